/*
 * Turns member pointers, given as template arguments, into the type-erased accessors of an
 * ElementDescriptor. Required and Optional both go through Make, which picks the kind and the set
 * of accessors from the member's type at compile time. DescribeClass then joins the elements with
 * the base's table and a factory for the class. The accessors cast a TRemotable to the member's
 * class without a check, so a table may be used only with objects of the class it describes or of
 * one derived from it.
 */
#pragma once
// Builders of element tables from member pointers, for the message classes' .cpp files:
//   Required<&C::CantReg>("CantReg"), Optional<&C::FToken, &C::FToken_Specified>("Token"),
//   DescribeClass<C, Base>("FECAEDetRequest", {...}).
// The member's type gives the kind: int16_t, int32_t, int64_t, double, std::string, std::unique_ptr<X>
// (an object of message class X) or std::vector<std::unique_ptr<X>> (the items of an array wrapper).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/XmlValue.h"

namespace ocelar::element_table {

// Splits a member pointer's type into class and member type: std::string C::* gives Class = C and
// Type = std::string.
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Class = C;
  using Type = T;
};

// Tells an owned object from other members and gives its class as Item; List does the same for a
// vector of owned objects.
template <class T>
struct Owned : std::false_type {};
template <class X>
struct Owned<std::unique_ptr<X>> : std::true_type {
  using Item = X;
};

template <class T>
struct List : std::false_type {};
template <class X>
struct List<std::vector<std::unique_ptr<X>>> : std::true_type {
  using Item = X;
};

template <class T>
constexpr ElementKind ScalarKind() {
  // A member of another type stops the build here instead of being taken for a string by the last
  // return.
  static_assert(std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
                    std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> ||
                    std::is_same_v<T, std::string>,
                "member kind without an XML form");
  if (std::is_same_v<T, std::int16_t>) return ElementKind::Int16;
  if (std::is_same_v<T, std::int32_t>) return ElementKind::Int32;
  if (std::is_same_v<T, std::int64_t>) return ElementKind::Int64;
  if (std::is_same_v<T, double>) return ElementKind::Double;
  return ElementKind::String;
}

// Flag is a pointer to the bool _Specified member, or nullptr for a required element.
template <auto Value, auto Flag>
ElementDescriptor Make(const char* name) {
  using C = typename MemberOf<decltype(Value)>::Class;
  using T = typename MemberOf<decltype(Value)>::Type;
  // Required passes nullptr as Flag, whose type is then nullptr_t; a real flag has a member
  // pointer type.
  constexpr bool kOptional = !std::is_same_v<decltype(Flag), std::nullptr_t>;
  if constexpr (kOptional) {
    static_assert(std::is_same_v<typename MemberOf<decltype(Flag)>::Type, bool>,
                  "flag must be a bool member");
  }

  ElementDescriptor d;
  d.name = name;
  d.optional = kOptional;
  // Value and Flag are template arguments, so the lambdas capture nothing and convert to the plain
  // function pointers the descriptor holds.
  d.specified = [](const TRemotable& o) -> bool {
    if constexpr (kOptional) {
      return static_cast<const C&>(o).*Flag;
    } else {
      (void)o;
      return true;
    }
  };

  if constexpr (Owned<T>::value) {
    using X = typename Owned<T>::Item;
    static_assert(kOptional, "object members are optional elements");
    d.kind = ElementKind::Object;
    // The function's address is stored and not called, so building this table does not build that
    // of X, and classes may refer to one another.
    d.classInfo = &X::ClassInfo;
    d.object = [](const TRemotable& o) -> const TRemotable* {
      return (static_cast<const C&>(o).*Value).get();
    };
    // The object must be an X, as the cast is not checked. The one held before is freed, and a
    // null p leaves the member null with the flag set.
    d.setObject = [](TRemotable& o, std::unique_ptr<TRemotable> p) {
      C& c = static_cast<C&>(o);
      (c.*Value).reset(static_cast<X*>(p.release()));
      c.*Flag = true;
    };
  } else if constexpr (List<T>::value) {
    using X = typename List<T>::Item;
    static_assert(kOptional, "array items are an optional element");
    d.kind = ElementKind::Array;
    d.classInfo = &X::ClassInfo;
    d.count = [](const TRemotable& o) -> std::size_t { return (static_cast<const C&>(o).*Value).size(); };
    // The index is not checked: i must be below what count returns.
    d.item = [](const TRemotable& o, std::size_t i) -> const TRemotable* {
      return (static_cast<const C&>(o).*Value)[i].get();
    };
    d.append = [](TRemotable& o, std::unique_ptr<TRemotable> p) {
      C& c = static_cast<C&>(o);
      (c.*Value).emplace_back(static_cast<X*>(p.release()));
      c.*Flag = true;
    };
  } else {
    d.kind = ScalarKind<T>();
    d.text = [](const TRemotable& o, ValueText& buf) -> std::string_view {
      const T& v = static_cast<const C&>(o).*Value;
      if constexpr (std::is_same_v<T, std::string>) {
        (void)buf;
        // This view points into the object and not into buf, so it lasts only while the member is
        // unchanged.
        return v;
      } else if constexpr (std::is_same_v<T, double>) {
        return xml_value::FormatDouble(v, buf);
      } else {
        return xml_value::FormatInteger(v, buf);
      }
    };
    d.parse = [](TRemotable& o, std::string_view text) -> bool {
      C& c = static_cast<C&>(o);
      if constexpr (std::is_same_v<T, std::string>) {
        (c.*Value).assign(text);
      } else if constexpr (std::is_same_v<T, double>) {
        if (!xml_value::ParseDouble(text, c.*Value)) return false;
      } else {
        if (!xml_value::ParseInteger(text, c.*Value)) return false;
      }
      // Reached only when the text converted, so a failed parse leaves the flag as it was.
      if constexpr (kOptional) c.*Flag = true;
      return true;
    };
  }
  return d;
}

// A required element: a plain member, always written.
template <auto Value>
ElementDescriptor Required(const char* name) {
  return Make<Value, nullptr>(name);
}

// An optional element: the F-member and its _Specified flag.
template <auto Value, auto Flag>
ElementDescriptor Optional(const char* name) {
  return Make<Value, Flag>(name);
}

// The table of class C, whose base message class is Base (TRemotable at the root of a chain).
template <class C, class Base = TRemotable>
ClassDescriptor DescribeClass(const char* className, std::vector<ElementDescriptor> own) {
  static_assert(std::is_base_of_v<Base, C> && std::is_base_of_v<TRemotable, C>);
  const ClassDescriptor* base = nullptr;
  // Calling ClassInfo here makes sure the base's table exists before its elements are copied. At
  // the root of a chain base stays null.
  if constexpr (!std::is_same_v<Base, TRemotable>) base = &Base::ClassInfo();
  // ClassDescriptor cannot be copied; the returned temporary is built directly in the caller's
  // variable.
  return ClassDescriptor(
      className, base, []() -> std::unique_ptr<TRemotable> { return std::make_unique<C>(); }, std::move(own));
}

}  // namespace ocelar::element_table
