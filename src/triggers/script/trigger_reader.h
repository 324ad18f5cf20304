#pragma once
// Reads a trigger's Content element into its script: the Init declarations, the reserved variables, the
// loops of the Content's Template, then the Content's own loops, each loop's Events, Conditions and
// Actions with every template reference and block spliced in as if written in place.
//
// Renaming: a ConditionBlock or ActionBlock with a Prefix P reads its template loop's conditions or
// actions with the names of that loop's Using list (those with a ComplexName) renamed from N to P + N, for
// the "_name" references of its direct children only.
//
// Every fault is logged with its file (the level file, or the templates file for what comes from there),
// its element path and the attribute, through the level's log budget (ScriptLog). An unknown element is
// skipped and the rest kept. A known condition or action is kept whatever is wrong in it: a value that
// cannot be built reads as 0 (an undeclared operand or argument inside one, and a function without its
// getter, read as 0 in their place); only a SetVariable or AppendValue naming no variable to write is
// dropped. A loop with any fault in its conditions (an unknown element, a Not or a value that does not
// read, a template or block that cannot be followed, an operator nested too deep) never fires: what is read
// in place of the faulty part could turn true under a Not or an Or above it. A declaration whose value
// cannot be built declares 0; a second declaration of a name sets its current value only. Template
// references that form a cycle are refused naming the chain; nesting and the number of elements one zone
// reads (a block counting as one beside what it brings) are bounded.
//
// What a level gives is bounded where it is read, so that no unit of work or memory is large, and past
// each bound the level is refused with one ContentError naming the file and the element: every name the
// scripts give (variables, templates and their loops, loops, prefixes, "_name" references and the names an
// action's literal gives: figures, moves, spawn points, transformations, sounds, keys, Activate ids) is at
// most content_limits::kNameBytes; and the level's budget (ScriptLoadBudget) counts every element read or
// skipped (an unknown element, a child a part does not read, a text between elements), every value an
// expression or a function is made of, and every byte of text kept, in every copy.
//
// A content check also hears (through the fault sink only; the game reads on without a word) of each child
// of a Loop that the loop does not read: a misspelt Conditions leaves the loop firing unguarded.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "triggers/script/trigger_loop.h"

namespace freerun {

class ContentError;
class ScriptLoadBudget;
class TemplateModule;
class TriggerScript;

class TriggerScriptReader {
 public:
  using FaultSink = std::function<void(const ContentError& error, pugi::xml_node where)>;

  // `faults` (may be empty) also gets every fault, located in its file and element. `budget` (may be null:
  // no bound on the level) counts the elements read for the whole level.
  TriggerScriptReader(TriggerScript& script, TemplateModule& templates, std::string file, FaultSink faults = {},
                      ScriptLoadBudget* budget = nullptr);

  // A ContentError, naming the element that passed it, once the level's scripts read more than its budget.
  void ReadContent(pugi::xml_node content);

 private:
  using RenameMap = std::map<std::string, std::string, std::less<>>;
  using Conditions = std::vector<std::unique_ptr<TriggerCondition>>;
  class Nesting;
  // The zone's element bound is passed at `where` (not a ContentError, so no reader of one part stops it).
  struct ElementLimit {
    pugi::xml_node where;
  };
  // A bound of the whole level passed at `where` (its `attribute`, when one): the level is refused. Not a
  // ContentError, so no reader of one part reads past it.
  struct LevelRefusal {
    std::string detail;
    pugi::xml_node where;
    std::string attribute;
  };
  struct Reference {
    pugi::xml_node target;
    std::string text;
  };

  void ReadParts(pugi::xml_node content);
  // Visits every child element of `node`; every other child (a text, a CDATA section) is skipped, and
  // counted.
  template <class Visit>
  void ForEachElement(pugi::xml_node node, Visit visit);
  // The children of a loop element that it does not read (`read` the parts it does), counted and heard of
  // by a content check.
  void SkipUnreadLoopChildren(pugi::xml_node loop, std::initializer_list<pugi::xml_node> read,
                              std::string_view why);
  void ReadDeclarations(pugi::xml_node init);
  std::unique_ptr<Variable> DeclaredValue(pugi::xml_node declaration, const std::string& name);
  void Redeclare(Variable& declared, pugi::xml_node declaration);
  void ReadTemplateLoops(pugi::xml_node reference);
  void ReadLoopElement(pugi::xml_node node);

  void ParseEvents(pugi::xml_node node, TriggerLoop& loop);
  std::unique_ptr<TriggerEvent> CreateEvent(pugi::xml_node node, TriggerLoop& loop);
  void ParseConditions(pugi::xml_node node, Conditions& target, const RenameMap& map);
  void ParseConditionChildren(pugi::xml_node node, Conditions& target, const RenameMap& map);
  std::unique_ptr<TriggerCondition> CreateCondition(pugi::xml_node node, const RenameMap& map);
  void ParseActions(pugi::xml_node node, std::vector<TriggerActionSpec>& target, const RenameMap& map);
  std::optional<TriggerActionSpec> CreateAction(pugi::xml_node node, const RenameMap& map);

  // Reads the `kind` part of the template loop a block names, renamed by the block's Prefix when `renames`.
  template <class Read>
  void ReadBlock(pugi::xml_node block, const char* kind, bool renames, Read read);
  // Follows `node`'s Template references to the `kind` child of each named template loop.
  pugi::xml_node Follow(pugi::xml_node node, const char* kind, Nesting& nesting);
  RenameMap BuildRenameMap(pugi::xml_node templateLoop, pugi::xml_attribute prefix);

  // The values of conditions and actions. Each fault is reported at `node`; a value that cannot be built
  // reads as 0.
  template <class Read>
  ValueRef OrZero(pugi::xml_node node, const char* attribute, Read read);
  // "_name" is the zone's variable after `map`'s renaming, else a literal; "" only when `mayBeEmpty`.
  ValueRef RenamedValue(pugi::xml_node node, const char* attribute, const RenameMap& map, bool mayBeEmpty = false);
  // "_name" is the zone's variable of exactly that key (`undeclared` + the text names one that is not).
  ValueRef ExactValue(pugi::xml_node node, const char* attribute, std::string_view undeclared);
  // What SetVariable and AppendValue write: the zone's "_" + Name, or a "?" function; a ContentError
  // (`undeclared` + the name) when the zone declares no such variable.
  ValueRef TargetVariable(pugi::xml_node node, const char* attribute, std::string_view undeclared);
  // The value `text` makes, its faults that can be read past reported at `node` and `attribute`.
  std::unique_ptr<Variable> MadeReadingPast(std::string_view text, std::string_view name, const char* attribute,
                                            pugi::xml_node node);
  // A literal made so.
  ValueRef LiteralReadingPast(std::string_view text, const char* attribute, pugi::xml_node node);

  // For events and defaults, where nothing is read past. "_name" is the zone's variable of exactly that
  // key; a ContentError (`undeclared`, when given) when the zone declares none.
  ValueRef ExactReference(std::string_view text, const char* attribute, std::string_view undeclared);
  ValueRef Literal(std::string_view text, TriggerScope* scope, const char* attribute) const;

  // Names: `text`, read from `attribute` of `node`, is a name; the level is refused past kNameBytes.
  void CheckName(std::string_view text, pugi::xml_node node, const char* attribute) const;
  // The required attribute as a name (a ContentError when missing or empty).
  std::string_view RequiredName(pugi::xml_node node, const char* attribute) const;

  // The level's budget, each refusal naming `node`: one more element read or skipped; the values a value
  // read is made of and the text it keeps (Variable::Held); `bytes` more bytes of text kept.
  static std::string LevelElementsPassed();
  void CountElement(pugi::xml_node node);
  void CountHeld(const Variable::Holding& held, pugi::xml_node node);
  void CountText(std::size_t bytes, pugi::xml_node node);
  void Report(const ContentError& error, pugi::xml_node where);
  // `error` to the fault sink alone (a content check); the game logs nothing of it.
  void Notice(const ContentError& error, pugi::xml_node where);
  void ReportLimit(const ElementLimit& limit);
  const std::string& FileOf(pugi::xml_node node) const;

  TriggerScript& script_;
  TemplateModule& templates_;
  std::string file_;
  FaultSink faults_;
  ScriptLoadBudget* budget_;
  // The template references being read, innermost last.
  std::vector<Reference> chain_;
  int depth_ = 0;
  int elements_ = 0;
  // Faults reported so far (a loop whose conditions add one never fires).
  int faultsReported_ = 0;
};

}  // namespace freerun
