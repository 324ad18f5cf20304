#pragma once
// Areas: rectangular zones of the level that change the game while a figure's centre of mass is inside them.
// Nobody stands on them; each figure's area controller calls Activate when its centre of mass comes inside
// and Deactivate when it leaves. The kinds (trick, tutorial, catch) derive from the plain area, and the
// reaction filter reads them through ReactionInfo: a reaction bound to an area's name is offered only inside
// it and only under the kind's conditions.

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "character/animation/reaction_filter.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

class KeyVariables;
class ModelHuman;
class SpriteAtlasCache;

enum class AreaType { None = 0, Trick = 1, Help = 2, Catch = 3 };

class AreaRunner : public QuadRunner {
 public:
  // A plain area: corners (x, y), (x + width, y), (x + width, y + height), (x, y + height), not sticky, quad
  // type 1, runner kind Area, named `name`. `node` is the element the area was built from (may be empty).
  AreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node);

  // The kind the element's Type selects, by exact text: "Trick", "Help", "Catch", anything else a plain
  // area. Reads Type and Name (both required) and the kind's own attributes; throws ContentError. A trick
  // area's view takes its atlases from `atlases`.
  static std::unique_ptr<AreaRunner> Create(float x, float y, float width, float height, pugi::xml_node node,
                                            SpriteAtlasCache* atlases = nullptr);

  std::string_view ClassName() const override { return "AreaRunner"; }

  // The kind. (QuadRunner::Type is the slope kind, 1 for every area.)
  AreaType Type() const { return type_; }
  bool IsNone() const { return type_ == AreaType::None; }
  bool IsTrick() const { return type_ == AreaType::Trick; }
  bool IsHelp() const { return type_ == AreaType::Help; }
  bool IsCatch() const { return type_ == AreaType::Catch; }

  // A key the player gave while this area waits for one: true lets it through. The plain area lets every
  // key through.
  virtual bool OnKeyClick(const KeyVariables& key);
  // The centre of mass of `model` came inside / left. The plain area does nothing.
  virtual void Activate(ModelHuman& model);
  virtual void Deactivate(ModelHuman& model);
  // How the reaction filter sees this area: a plain area offers its reactions without a condition.
  virtual ReactionArea ReactionInfo(const ModelHuman& model) const;

  // The element the area was built from.
  pugi::xml_node Node;
  // The element's Type as written.
  std::string TypeName;

 protected:
  // The kinds' own.
  AreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node, AreaType type);

 private:
  AreaType type_;
};

}  // namespace freerun
