#pragma once
// The XML name rules every reader of SOAP and WSAA documents shares: local names, the namespace a prefix
// stands for, xsi:nil and the character data of an element. Namespaces are matched by URI, prefixes are free.
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace ocelar::soap {

inline constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// The name without its prefix ("ns1:Foo" gives "Foo", "Foo" stays).
std::string_view LocalName(std::string_view qualifiedName) noexcept;
// The local name of a node.
std::string_view LocalName(const pugi::xml_node& node) noexcept;

// The URI that prefix (empty: the default namespace) stands for at node, found on node or its nearest
// ancestor element that declares it; "xml" is always the XML namespace; empty when undeclared.
std::string_view NamespaceOfPrefix(pugi::xml_node node, std::string_view prefix) noexcept;
// The namespace URI of an element (its prefix's, or the default namespace in scope).
std::string_view NamespaceUri(const pugi::xml_node& node) noexcept;

// True when the element carries nil="true" (or "1", blanks around allowed) in the XML Schema instance
// namespace, under whatever prefix.
bool IsNil(pugi::xml_node element) noexcept;

// True for a text or CDATA node.
bool IsText(const pugi::xml_node& node) noexcept;
// The element's character data (text and CDATA children, joined); child elements and comments are ignored.
// A single text child is returned in place; several are joined into scratch.
std::string_view TextOf(pugi::xml_node element, std::string& scratch);
// The same, as a string of its own.
std::string TextOf(const pugi::xml_node& element);

}  // namespace ocelar::soap
