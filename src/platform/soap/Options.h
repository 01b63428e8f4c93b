#pragma once
// The option sets of the SOAP layer: a proxy's converter options and an interface's invocation options.
#include <cstdint>

namespace ocelar {

// Converter options of a proxy, as bits of a set.
enum SoapConvertOption : std::uint32_t {
  soSendMultiRefObj = 1u << 0,
  soTryAllSchema = 1u << 1,
  soRootRefNodesToBody = 1u << 2,
  soSendUntyped = 1u << 3,
  soDontClearOutBoundHeaders = 1u << 4,
  soDocument = 1u << 5,
  soLiteralParams = 1u << 6,
  soUTF8InHeader = 1u << 7,
  soDontSendEmptyNodes = 1u << 8,
};

// Invocation options registered with an interface.
enum SoapInvokeOption : std::uint32_t {
  ioDefault = 0,
  ioDocument = 1u << 0,
  ioLiteral = 1u << 1,
};

}  // namespace ocelar
