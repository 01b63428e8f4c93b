/*
 * Copies the base's elements ahead of the class's own when a table is built, so walking or
 * searching it never has to visit the base.
 */
#include "platform/soap/ClassDescriptor.h"

#include <cstring>
#include <utility>

namespace ocelar {

ClassDescriptor::ClassDescriptor(const char* className, const ClassDescriptor* base, Factory create,
                                 std::vector<ElementDescriptor> own)
    : className_(className), base_(base), create_(create) {
  if (base_ != nullptr) elements_ = base_->Elements();
  elements_.insert(elements_.end(), own.begin(), own.end());
}

const ElementDescriptor* ClassDescriptor::Find(std::string_view name) const noexcept {
  for (const ElementDescriptor& e : elements_) {
    // If a name occurs twice, the first one wins, which puts the base's ahead.
    if (name == e.name) return &e;
  }
  return nullptr;
}

}  // namespace ocelar
