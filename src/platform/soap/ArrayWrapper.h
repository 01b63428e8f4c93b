#pragma once
// The one shape of every array wrapper, stated once. OCELAR_ARRAY_WRAPPER(Item), in namespace ocelar after
// the class Item, declares
//   using Array_Of_Item = std::vector<std::unique_ptr<Item>>;
//   class ArrayOfItem : public TRemotable   // items written inline, one element each
// with the members
//   Array_Of_Item FItem; bool FItem_Specified;
//   Item() / SetItem(Array_Of_Item)          the items; setting replaces them (moved in) and sets the flag
//   Len() / SetLen(n)                        the length; SetLen keeps the items below n, new slots null, and
//   GetItemArrayLength() / SetItemArrayLength(n)   leaves the flag; the ...ArrayLength pair is the same
//   GetItemArray(index)                      nullptr for an empty slot or an index outside 0..Len-1
//   SetItemArray(index, item)                stores at 0..Len-1 (raises Error outside) and sets the flag
//   ItemType, Items(), ItemAt(i), SetItemAt(i, item)   the same under names every wrapper shares, for code
//                                            that handles any list
// and OCELAR_ARRAY_WRAPPER_TABLE(Item), in a .cpp that includes ElementTable.h, defines its element table:
// one optional array element named Item.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/soap/ArrayItems.h"
#include "platform/soap/TRemotable.h"

#define OCELAR_ARRAY_WRAPPER(Item)                                                                \
  using Array_Of_##Item = std::vector<std::unique_ptr<Item>>;                                     \
  class ArrayOf##Item : public TRemotable {                                                       \
   public:                                                                                        \
    ArrayOf##Item() noexcept { FSerializationOptions = xoInlineArrays; }                          \
    static const ClassDescriptor& ClassInfo();                                                    \
    const ClassDescriptor& Descriptor() const override { return ClassInfo(); }                    \
                                                                                                  \
    Array_Of_##Item F##Item;                                                                      \
    bool F##Item##_Specified = false;                                                             \
                                                                                                  \
    const Array_Of_##Item& Item() const noexcept { return F##Item; }                              \
    void Set##Item(Array_Of_##Item v) {                                                           \
      F##Item = std::move(v);                                                                     \
      F##Item##_Specified = true;                                                                 \
    }                                                                                             \
    std::int32_t Len() const noexcept { return array_items::Len(F##Item); }                       \
    void SetLen(std::int32_t n) { array_items::SetLen(F##Item, n); }                              \
    std::int32_t Get##Item##ArrayLength() const noexcept { return Len(); }                        \
    void Set##Item##ArrayLength(std::int32_t n) { SetLen(n); }                                    \
    ::ocelar::Item* Get##Item##Array(std::int32_t index) const noexcept {                         \
      return array_items::Get(F##Item, index);                                                    \
    }                                                                                             \
    void Set##Item##Array(std::int32_t index, std::unique_ptr<::ocelar::Item> item) {             \
      array_items::Set(F##Item, index, std::move(item), "ArrayOf" #Item);                         \
      F##Item##_Specified = true;                                                                 \
    }                                                                                             \
    using ItemType = ::ocelar::Item;                                                              \
    const Array_Of_##Item& Items() const noexcept { return F##Item; }                             \
    ::ocelar::Item* ItemAt(std::int32_t index) const noexcept { return Get##Item##Array(index); } \
    void SetItemAt(std::int32_t index, std::unique_ptr<::ocelar::Item> item) {                    \
      Set##Item##Array(index, std::move(item));                                                   \
    }                                                                                             \
  }

#define OCELAR_ARRAY_WRAPPER_TABLE(Item)                                                          \
  const ClassDescriptor& ArrayOf##Item::ClassInfo() {                                             \
    using C = ArrayOf##Item;                                                                      \
    static const ClassDescriptor d = element_table::DescribeClass<C>(                             \
        "ArrayOf" #Item, {element_table::Optional<&C::F##Item, &C::F##Item##_Specified>(#Item)}); \
    return d;                                                                                     \
  }
