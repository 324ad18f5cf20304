#pragma once
// The shared loops of the templates file "LevelXmls/TriggerTemplates.xml": a root Templates whose every
// child is a template named by its Name (a later template of the same name replaces an earlier one), whose
// Loop children are loops written as in a level file, each named by its Name. Level content refers to a
// template loop by "template.loop" (Door.Open). The file is read once, on the first lookup, and kept;
// nothing is written back. What is wrong in the file is logged through the log budget of the script whose
// lookup read it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace freerun {

class ScriptLog;

class TemplateModule {
 public:
  using Loader = std::function<std::unique_ptr<pugi::xml_document>()>;

  static constexpr std::string_view kFolder = "LevelXmls";
  static constexpr std::string_view kFile = "TriggerTemplates.xml";

  // Reads the templates file of the content root on first use.
  TemplateModule();
  // Reads what `loader` gives on first use (none: a file that could not be read); `file` names it in
  // messages.
  TemplateModule(Loader loader, std::string file);
  TemplateModule(const TemplateModule&) = delete;
  TemplateModule& operator=(const TemplateModule&) = delete;

  // The template element of that name, or none. `log` (may be null) bounds the lines of a first read.
  pugi::xml_node getTemplateXmlNode(std::string_view name, ScriptLog* log = nullptr);
  // The first Loop of the template named before the reference's first point whose Name is the piece after
  // it. Throws ContentError for a reference without a point, an unknown template or an unknown loop.
  pugi::xml_node getTemplateLoopXML(std::string_view reference, ScriptLog* log = nullptr);

  // `node` lies in the templates file.
  bool Holds(pugi::xml_node node) const;
  const std::string& File() const { return file_; }
  // How many times the file was read: 0 before the first lookup, then 1.
  int Reads() const { return reads_; }
  // What made the file read unusable (missing, not well-formed, another root than Templates); empty when it
  // was read whole or not yet.
  const std::string& Fault() const { return fault_; }

 private:
  void Load(ScriptLog* log);

  Loader loader_;
  std::string file_;
  int reads_ = 0;
  std::string fault_;
  struct Template {
    pugi::xml_node node;
    // The first Loop of each Name, so a reference costs a lookup however many loops the template holds.
    std::map<std::string, pugi::xml_node, std::less<>> loops;
  };

  std::unique_ptr<pugi::xml_document> document;
  std::map<std::string, Template, std::less<>> templates;
};

}  // namespace freerun
