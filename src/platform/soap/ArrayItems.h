#pragma once
// The item storage operations that every array wrapper shares: length, resize, indexed read and store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ocelar::array_items {

[[noreturn]] void IndexOutOfRange(const char* wrapper, std::int32_t index, std::size_t length);

template <class T>
std::int32_t Len(const std::vector<std::unique_ptr<T>>& items) noexcept {
  return static_cast<std::int32_t>(items.size());
}

// Keeps the items below n; new slots are null; a negative n empties the array.
template <class T>
void SetLen(std::vector<std::unique_ptr<T>>& items, std::int32_t n) {
  items.resize(n < 0 ? 0u : static_cast<std::size_t>(n));
}

// The item at index, or nullptr for an empty slot or an index outside 0..Len-1.
template <class T>
T* Get(const std::vector<std::unique_ptr<T>>& items, std::int32_t index) noexcept {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

// Stores item at index (the item held there before is freed); raises Error for an index outside 0..Len-1.
template <class T>
void Set(std::vector<std::unique_ptr<T>>& items, std::int32_t index, std::unique_ptr<T> item,
         const char* wrapper) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    IndexOutOfRange(wrapper, index, items.size());
  items[static_cast<std::size_t>(index)] = std::move(item);
}

}  // namespace ocelar::array_items
