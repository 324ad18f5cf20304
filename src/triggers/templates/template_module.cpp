/*
 * Finds trigger templates and their loops by name in an XML file that is read on demand. Both
 * lookups go through Load, which parses the document once and indexes it by template name, then by
 * loop name. The index holds pugi nodes, which are handles into the document, so they and the
 * nodes handed out are usable only while this module lives. After a failed read the index stays
 * empty, and later lookups find nothing instead of trying the file again.
 */
#include "triggers/templates/template_module.h"

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/file_fault.h"

namespace freerun {
namespace {

std::string TemplatesFile() { return std::string(TemplateModule::kFolder) + "/" + std::string(TemplateModule::kFile); }

// ContentError serves here only to word the message; nothing is thrown. Asking for an open log
// first spares building the element path and the text for a line that would be dropped.
void LogError(ScriptLog* log, const std::string& detail, pugi::xml_node where, const std::string& file) {
  if (!ScriptLog::Open(log)) return;
  ScriptLog::Write(log, engine::LogLevel::Error,
                   "[TemplateModule]: " + std::string(ContentError(detail, ElementPath(where), {}, file).what()));
}

}  // namespace

TemplateModule::TemplateModule()
    : TemplateModule(
          [] {
            return XmlUtils::OpenXMLDocument(kFolder, kFile, XmlUtils::OpenXmlType::Normal, true);
          },
          TemplatesFile()) {}

TemplateModule::TemplateModule(Loader loader, std::string file) : loader_(std::move(loader)), file_(std::move(file)) {}

void TemplateModule::Load(ScriptLog* log) {
  if (reads_ > 0) return;
  // Counted before the loader runs, so a read that fails is not repeated by the next lookup and
  // its error is logged once.
  ++reads_;
  document = loader_();
  if (!document) {
    fault_ = UnreadXmlReason(file_);
    ScriptLog::Write(log, engine::LogLevel::Error,
                     "[TemplateModule]: the trigger templates file " + Quoted(file_) +
                         " cannot be read; every template reference fails");
    return;
  }
  const pugi::xml_node root = document->document_element();
  if (std::string_view(root.name()) != "Templates") {
    fault_ = "lacks the root element Templates";
    LogError(log, "the root element is not Templates; no template is read", root, file_);
    return;
  }
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute name = child.attribute("Name");
    if (!name || !*name.value()) {
      LogError(log, "a template needs a Name; it is skipped", child, file_);
      continue;
    }
    Template& entry = templates[name.value()];
    // Assigning a new entry also empties the loops of an earlier template with this name, so the
    // two are never merged.
    entry = {child, {}};
    for (pugi::xml_node loop : child.children("Loop")) {
      if (const pugi::xml_attribute loopName = loop.attribute("Name")) {
        // emplace leaves an existing key alone, which is what keeps the first of several loops
        // with one Name.
        entry.loops.emplace(loopName.value(), loop);
      } else {
        LogError(log, "a template loop needs a Name; no reference can reach it", loop, file_);
      }
    }
  }
}

pugi::xml_node TemplateModule::getTemplateXmlNode(std::string_view name, ScriptLog* log) {
  Load(log);
  auto it = templates.find(name);
  return it == templates.end() ? pugi::xml_node() : it->second.node;
}

pugi::xml_node TemplateModule::getTemplateLoopXML(std::string_view reference, ScriptLog* log) {
  const std::size_t point = reference.find('.');
  if (point == std::string_view::npos) {
    throw ContentError("template reference " + Quoted(reference) + " lacks the point between template and loop");
  }
  const std::string_view templateName = reference.substr(0, point);
  std::string_view loopName = reference.substr(point + 1);
  // A second point and what follows it are dropped: Door.Open.Fast looks up the loop Open of the
  // template Door.
  loopName = loopName.substr(0, loopName.find('.'));
  Load(log);
  const auto found = templates.find(templateName);
  if (found == templates.end()) {
    throw ContentError("no template is named " + Quoted(templateName) + " in " + Quoted(file_));
  }
  if (const auto loop = found->second.loops.find(loopName); loop != found->second.loops.end()) return loop->second;
  throw ContentError("template " + Quoted(templateName) + " has no loop named " + Quoted(loopName));
}

bool TemplateModule::Holds(pugi::xml_node node) const {
  // Compares the identity of the document, not content, so an equal element of another document is
  // not held.
  return document && node && node.root() == *document;
}

}  // namespace freerun
