#pragma once
// The element table of one message class: each element's name, kind, optionality and type-erased accessors,
// the base class's elements first. The one XML writer and the one XML reader walk these tables.
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/soap/TRemotable.h"

namespace ocelar {

enum class ElementKind : std::uint8_t {
  Int16,
  Int32,
  Int64,
  Double,
  String,
  Object,  // one owned object of another message class
  Array,   // the repeated items of an array wrapper
};

// Room for the text of any number the writer formats.
using ValueText = std::array<char, 512>;

// One element. Only the accessors of the element's kind are set: the scalar ones (text, parse), the object
// ones (object, setObject) or the array ones (count, item, append).
struct ElementDescriptor {
  const char* name = nullptr;
  ElementKind kind = ElementKind::Int32;
  bool optional = false;
  // Object and Array: the table of the member's class or of the items.
  const ClassDescriptor& (*classInfo)() = nullptr;
  // Required elements: always true; optional ones: the _Specified flag.
  bool (*specified)(const TRemotable&) = nullptr;
  // The value as element text (strings as they are, numbers formatted into the buffer).
  std::string_view (*text)(const TRemotable&, ValueText&) = nullptr;
  // Stores the value the text stands for, as the setter does; false when the text does not convert.
  bool (*parse)(TRemotable&, std::string_view) = nullptr;
  const TRemotable* (*object)(const TRemotable&) = nullptr;
  // Takes ownership of an object made by classInfo().Create(), as the setter does.
  void (*setObject)(TRemotable&, std::unique_ptr<TRemotable>) = nullptr;
  std::size_t (*count)(const TRemotable&) = nullptr;
  const TRemotable* (*item)(const TRemotable&, std::size_t) = nullptr;  // may be null
  // Adds an item at the end and sets the wrapper's flag.
  void (*append)(TRemotable&, std::unique_ptr<TRemotable>) = nullptr;
};

class ClassDescriptor {
 public:
  using Factory = std::unique_ptr<TRemotable> (*)();

  // own: the class's own elements; the base's (when base is not null) come before them.
  ClassDescriptor(const char* className, const ClassDescriptor* base, Factory create,
                  std::vector<ElementDescriptor> own);
  ClassDescriptor(const ClassDescriptor&) = delete;
  ClassDescriptor& operator=(const ClassDescriptor&) = delete;

  const char* ClassName() const noexcept { return className_; }
  const ClassDescriptor* Base() const noexcept { return base_; }
  // A new object of the class with every member at 0, empty or null and every flag false.
  std::unique_ptr<TRemotable> Create() const { return create_(); }
  // Every element of the class, the base's first, in message order.
  const std::vector<ElementDescriptor>& Elements() const noexcept { return elements_; }
  // The element of that name (case-sensitive), or nullptr.
  const ElementDescriptor* Find(std::string_view name) const noexcept;

 private:
  const char* className_;
  const ClassDescriptor* base_;
  Factory create_;
  std::vector<ElementDescriptor> elements_;
};

}  // namespace ocelar
