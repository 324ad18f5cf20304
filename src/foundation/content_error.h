#pragma once
// The error every content reader throws while reading a file and catches at its entry point, which logs it
// and fails that load. It names the file, the element (as a path from the root) and the attribute.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include <pugixml.hpp>

namespace freerun {

// The path of an element from the document's root, e.g. "Level/Layer[2]/Object". A 1-based index is added
// where the element has siblings of the same name, so the path names exactly one element.
inline std::string ElementPath(pugi::xml_node node) {
  std::string path;
  for (; node && node.type() == pugi::node_element; node = node.parent()) {
    std::string step = node.name();
    std::size_t index = 1;
    for (pugi::xml_node s = node.previous_sibling(node.name()); s; s = s.previous_sibling(node.name())) ++index;
    if (index > 1 || node.next_sibling(node.name())) step += "[" + std::to_string(index) + "]";
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(std::string detail, std::string element = {}, std::string attribute = {},
                        std::string file = {})
      : std::runtime_error(Compose(file, element, attribute, detail)),
        detail_(std::move(detail)),
        element_(std::move(element)),
        attribute_(std::move(attribute)),
        file_(std::move(file)) {}

  // An error about one attribute. The attribute's handle is kept (never dereferenced later) so that the entry
  // point can find the element that holds it: an attribute alone does not know its element.
  static ContentError ForAttribute(pugi::xml_attribute attr, std::string detail) {
    ContentError e(std::move(detail), {}, attr.name());
    e.source_ = attr;
    return e;
  }

  // The same error as the entry point reports it: with the file named and, when the failing attribute is known
  // and the document that holds it is given, with the element's path filled in.
  ContentError InFile(std::string file, pugi::xml_node document = {}) const {
    std::string element = element_;
    if (element.empty() && source_ && document) element = ElementPath(FindOwner(document, source_));
    ContentError e(detail_, std::move(element), attribute_, std::move(file));
    e.source_ = source_;
    return e;
  }

  const std::string& Detail() const { return detail_; }
  const std::string& Element() const { return element_; }
  const std::string& Attribute() const { return attribute_; }
  const std::string& File() const { return file_; }

 private:
  static std::string Compose(const std::string& file, const std::string& element, const std::string& attribute,
                             const std::string& detail) {
    std::string where;
    auto add = [&where](const char* what, const std::string& name) {
      if (name.empty()) return;
      where += where.empty() ? " in " : ", ";
      where += what;
      where += " \"" + name + "\"";
    };
    add("file", file);
    add("element", element);
    add("attribute", attribute);
    return "Content error" + where + ": " + detail;
  }

  // Walks the document without recursion (content may nest deeply) looking for the element holding `attr`.
  static pugi::xml_node FindOwner(pugi::xml_node root, pugi::xml_attribute attr) {
    pugi::xml_node node = root;
    while (node) {
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (a == attr) return node;
      }
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && node != root && !node.next_sibling()) node = node.parent();
      if (!node || node == root) break;
      node = node.next_sibling();
    }
    return {};
  }

  std::string detail_;
  std::string element_;
  std::string attribute_;
  std::string file_;
  pugi::xml_attribute source_;
};

}  // namespace freerun
