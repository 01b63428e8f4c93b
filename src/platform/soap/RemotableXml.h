#pragma once
// The one writer and the one reader of message objects as pugixml elements, driven by the classes' element
// tables. Neither knows any message class.
#include <cstdint>
#include <string_view>

#include <pugixml.hpp>

#include "platform/soap/TRemotable.h"

namespace ocelar {

// Appends to parent an element called name holding obj's elements in table order: required ones always,
// optional ones while flagged; array items inline when the wrapper asks for it, else inside one element named
// after the item. Child elements are unprefixed, so they take the namespace in scope; a non-empty
// defaultNamespace is declared on the new element. Under soDontSendEmptyNodes (converterOptions) an empty
// string and a null object are left out even when flagged; otherwise they are written as an empty element and
// as xsi:nil="true".
pugi::xml_node WriteRemotable(pugi::xml_node parent, const char* name, const TRemotable& obj,
                              std::uint32_t converterOptions, std::string_view defaultNamespace = {});

// Stores into obj, through its table's setters, the child elements of element that are in namespace ns and
// that the table names; elements of other namespaces or unknown names are skipped, an element marked
// xsi:nil="true" reads as absent, nested objects and array items are created from their class's table.
// Raises ProtocolError naming the element's path and its text when a value does not convert to its kind.
void ReadRemotable(pugi::xml_node element, std::string_view ns, TRemotable& obj);

}  // namespace ocelar
