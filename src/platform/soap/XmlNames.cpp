/*
 * Resolves names, namespaces and text on pugixml nodes, which keep prefixes and xmlns declarations
 * as plain names and attributes. NamespaceUri and IsNil split off a prefix and let
 * NamespaceOfPrefix look it up through the ancestors. The views returned point into the argument,
 * the document, a constant or the scratch string, and live no longer than those.
 */
#include "platform/soap/XmlNames.h"

#include "platform/soap/XmlValue.h"

namespace ocelar::soap {

std::string_view LocalName(std::string_view qualifiedName) noexcept {
  const std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view LocalName(const pugi::xml_node& node) noexcept {
  return LocalName(std::string_view(node.name()));
}

std::string_view NamespaceOfPrefix(pugi::xml_node node, std::string_view prefix) noexcept {
  if (prefix == "xml") return kXmlNamespace;
  for (; node && node.type() == pugi::node_element; node = node.parent()) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view name = a.name();
      // The 6 is the length of "xmlns:", so prefix "ns1" matches only a name of 9 characters.
      if (prefix.empty() ? name == "xmlns"
                         : (name.size() == prefix.size() + 6 && name.starts_with("xmlns:") &&
                            name.substr(6) == prefix)) {
        // The nearest declaration wins even when its value is empty, so xmlns="" cancels an outer
        // default namespace.
        return a.value();
      }
    }
  }
  return {};
}

std::string_view NamespaceUri(const pugi::xml_node& node) noexcept {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return NamespaceOfPrefix(node,
                           colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon));
}

bool IsNil(pugi::xml_node element) noexcept {
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view name = a.name();
    const std::size_t colon = name.find(':');
    // An unprefixed nil is passed over, since a default namespace does not apply to attributes.
    if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
    if (NamespaceOfPrefix(element, name.substr(0, colon)) != kXsiNamespace) continue;
    const std::string_view value = xml_value::Trim(a.value());
    return value == "true" || value == "1";
  }
  return false;
}

bool IsText(const pugi::xml_node& node) noexcept {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

std::string_view TextOf(pugi::xml_node element, std::string& scratch) {
  const pugi::xml_node first = element.first_child();
  if (!first) return {};
  // The usual case avoids a copy: the view points into the document and scratch is left untouched.
  if (!first.next_sibling() && IsText(first)) return first.value();
  scratch.clear();
  for (pugi::xml_node n = first; n; n = n.next_sibling()) {
    if (IsText(n)) scratch += n.value();
  }
  return scratch;
}

std::string TextOf(const pugi::xml_node& element) {
  std::string scratch;
  return std::string(TextOf(element, scratch));
}

}  // namespace ocelar::soap
