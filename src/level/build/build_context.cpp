/*
 * Keeps the state shared by one level build: where nodes come from, which definitions are open,
 * and running totals that refuse an oversized level. Lookups walk from a node to its document and
 * from there to a file name, which goes into the errors thrown about that node. The Count methods
 * only add up, so one context has to serve the whole level. SetFigures has to precede the zones
 * and areas, whose limits depend on the number of figures.
 */
#include "level/build/build_context.h"

#include <algorithm>

#include "engine/log.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "foundation/xml/xml_utils.h"
#include "level/runtime/grid.h"

namespace freerun {

void BuildContext::AddFile(const pugi::xml_document& document, std::string file) {
  // The key is the address of the document's own root structure, which FileOf reaches from a node
  // through root(). The document therefore has to stay alive and unmoved while its nodes are
  // looked up.
  files_[document.internal_object()] = std::move(file);
}

const std::string& BuildContext::FileOf(pugi::xml_node node) const {
  static const std::string unknown;
  auto it = files_.find(node.root().internal_object());
  return it == files_.end() ? unknown : it->second;
}

ContentError BuildContext::Locate(const ContentError& error, pugi::xml_node where) const {
  // An error caught at several levels keeps the location it was given first.
  if (!error.File().empty()) return error;
  ContentError located = error.InFile(FileOf(where), where.root());
  if (!located.Element().empty()) return located;
  return ContentError(located.Detail(), ElementPath(where), located.Attribute(), located.File());
}

void BuildContext::Fail(pugi::xml_node node, std::string detail, std::string attribute) const {
  throw ContentError(std::move(detail), ElementPath(node), std::move(attribute), FileOf(node));
}

pugi::xml_attribute BuildContext::Require(pugi::xml_node node, const char* name) const {
  pugi::xml_attribute attr = node.attribute(name);
  if (!attr) Fail(node, "required attribute is missing", name);
  return attr;
}

std::string_view BuildContext::RequireName(pugi::xml_node node, const char* name) const {
  const pugi::xml_attribute attr = Require(node, name);
  // NameOf sees only the attribute, so its error is raised again with the node's path and file.
  // Require stays outside the try because its error already has them.
  try {
    return XmlUtils::NameOf(attr);
  } catch (const ContentError& e) {
    Fail(node, e.Detail(), name);
  }
}

bool BuildContext::Selected(pugi::xml_node node) const {
  // A missing child gives an empty handle whose own lookups are empty too, so a node lacking any
  // of the three levels counts as selected.
  pugi::xml_node selection = node.child("Properties").child("Static").child("Selection");
  if (!selection) return true;
  const std::string_view choice = RequireName(selection, "Choice");
  const std::string_view variant = RequireName(selection, "Variant");
  auto it = choices.find(choice);
  if (it == choices.end()) Fail(selection, "no level choice is named " + Quoted(choice), "Choice");
  return it->second == variant;
}

pugi::xml_node BuildContext::ObjectNode(std::string_view name) const {
  auto it = definitions.find(name);
  if (it == definitions.end()) {
    ScriptLog::Write(log, engine::LogLevel::Error, "Object not find: " + ShortText(name));
    return {};
  }
  return it->second;
}

void BuildContext::Enter(const std::string& name, pugi::xml_node where) {
  // The open names form a stack, so Enter and Leave have to nest. If A holds B and B holds A, the
  // second Enter of A fails with the chain "A -> B -> A". The name is pushed only after the check,
  // so a failed Enter needs no Leave.
  if (std::find(instantiating_.begin(), instantiating_.end(), name) != instantiating_.end()) {
    std::string chain;
    for (const std::string& entered : instantiating_) chain += entered + " -> ";
    Fail(where, "object definition " + Quoted(name) + " contains itself (" + chain + name + ")", "Name");
  }
  instantiating_.push_back(name);
}

void BuildContext::CountElement() {
  // Element 20000 still passes; 20001 is refused.
  if (++elements_ > kMaxElements) {
    throw ContentError("the level builds more than " + std::to_string(kMaxElements) + " elements and objects");
  }
}

void BuildContext::CountGridCells(long long cells, pugi::xml_node quad) {
  gridCells_ += cells;
  // Element handles only: a path is made for the few named, once the level is refused.
  const auto later = std::upper_bound(largestQuads_.begin(), largestQuads_.end(), cells,
                                      [](long long c, const LargeQuad& q) { return c > q.cells; });
  if (later - largestQuads_.begin() < static_cast<std::ptrdiff_t>(kLargestNamed)) {
    largestQuads_.insert(later, {cells, quad});
    if (largestQuads_.size() > kLargestNamed) largestQuads_.pop_back();
  }
  if (gridCells_ <= Grid::kMaxEntries) return;
  std::string largest;
  for (const LargeQuad& q : largestQuads_) {
    largest += largest.empty() ? "" : ", ";
    largest += "element " + Quoted(ElementPath(q.element)) + " in file " + Quoted(FileOf(q.element)) + " (" +
               std::to_string(q.cells) + " cells)";
  }
  throw ContentError("the level's platforms, trapezoids, trigger zones and areas cover more than " +
                     std::to_string(Grid::kMaxEntries) + " cells of the level's grid together (200 x 200 units "
                     "each; a quad counts once for every cell it covers); the quads that cover the most: " + largest,
                     {}, {}, FileOf(quad));
}

void BuildContext::CountZone() { CountPairs(zones_, kMaxFigureZones, "trigger zones", "a zone", "zones"); }

void BuildContext::CountArea() { CountPairs(areas_, kMaxFigureAreas, "areas", "an area", "areas"); }

void BuildContext::CountPairs(std::size_t& count, std::size_t bound, std::string_view kinds, std::string_view one,
                              std::string_view unit) const {
  // With 64 figures the 64th zone makes 4096 pairs and passes, and the 65th makes 4160 and is
  // refused. With 0 figures the product stays 0, so the division in the message is never by zero.
  if (++count * figures_ <= bound) return;
  const std::string figures = std::to_string(figures_) + (figures_ == 1 ? " figure" : " figures");
  throw ContentError("the level's " + figures + " and its " + std::string(kinds) + " make more than " +
                     std::to_string(bound) + " pairs of a figure and " + std::string(one) +
                     " (object files and definition instances expanded): with " + figures + " it may hold " +
                     std::to_string(bound / figures_) + " " + std::string(unit));
}

void BuildContext::CountCopies(long long own, std::size_t moves, std::size_t runners) {
  const long long room = kMaxTransformationCopies - copies_;
  // Dividing the room instead of multiplying moves by runners avoids overflow. The tests depend on
  // their order: `own` within the room keeps the difference from going negative before the cast,
  // and zero moves skips the division. With room 100, own 10 and 4 moves, 90 / 4 lets 22 runners
  // through and refuses 23.
  const bool fits = own <= room && (moves == 0 || runners <= static_cast<std::size_t>(room - own) / moves);
  if (!fits) {
    throw ContentError("the level's transformations would move its elements more than " +
                       std::to_string(kMaxTransformationCopies) +
                       " times a step (each element once for each move of every transformation on it and on the "
                       "objects above it; object files and definition instances expanded)");
  }
  // Reached only when the sum fits, so copies_ never passes the limit and the room above is never
  // negative.
  copies_ += own + static_cast<long long>(moves * runners);
}

}  // namespace freerun
