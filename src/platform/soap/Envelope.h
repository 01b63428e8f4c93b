#pragma once
// SOAP 1.1 envelopes over pugixml: writing one around a body, reading one into its body's first element or
// its fault.
#include <functional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace ocelar::soap {

inline constexpr const char* kSoapEnvNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// A SOAP 1.1 envelope (prefix "soap") whose Body holds what fill adds to the body node; UTF-8 bytes with an
// XML declaration.
std::string WriteEnvelope(const std::function<void(pugi::xml_node body)>& fill);

// Parses an envelope into doc and returns the Body's first child element (empty handle for an empty Body).
// Raises SoapFault for a Fault (fault code as written, prefix kept; fault string; detail text), ProtocolError
// for text that is not XML or not a SOAP envelope. Namespaces are matched by URI, prefixes are free.
pugi::xml_node ReadEnvelope(std::string_view bytes, pugi::xml_document& doc);

}  // namespace ocelar::soap
