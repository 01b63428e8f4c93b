#pragma once
// Base class of every SOAP message type: virtual destruction, the class's element table, and per-object
// serialization options.
#include <cstdint>

namespace ocelar {

class ClassDescriptor;

// Serialization options of one object, as bits of a set.
enum SerializationOption : std::uint32_t {
  xoInlineArrays = 1u << 0,  // array items are written directly inside the holder's element
};

class TRemotable {
 public:
  TRemotable() = default;
  virtual ~TRemotable() = default;
  TRemotable(const TRemotable&) = delete;
  TRemotable& operator=(const TRemotable&) = delete;

  // The element table of the object's own class (base elements first). The table also creates new objects
  // of that class, which is how the reader builds nested objects it only knows by their member's class.
  virtual const ClassDescriptor& Descriptor() const = 0;

  std::uint32_t SerializationOptions() const noexcept { return FSerializationOptions; }
  void SetSerializationOptions(std::uint32_t options) noexcept { FSerializationOptions = options; }

 protected:
  std::uint32_t FSerializationOptions = 0;
};

}  // namespace ocelar
