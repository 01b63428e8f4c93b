/*
 * Maps class names to their descriptors in one process-wide catalog and builds message objects
 * from them. A request by XML type is first turned into a class name by RemClassRegistry and then
 * takes the same path as a request by name.
 */
#include "wsfev1/RemotableCatalog.h"

#include "platform/Soap.h"
#include "wsfev1/ClassDescriptor.h"

namespace ocelar {

RemotableCatalog& RemotableCatalog::Instance() {
  static RemotableCatalog catalog;
  return catalog;
}

// Only the address is kept, so a descriptor has to outlive every later lookup; the function-local
// statics behind the ClassInfo methods do.
void RemotableCatalog::Register(const ClassDescriptor& table) { classes_.emplace(table.ClassName(), &table); }

const ClassDescriptor* RemotableCatalog::Find(std::string_view className) const {
  const auto it = classes_.find(className);
  return it == classes_.end() ? nullptr : it->second;
}

std::unique_ptr<TRemotable> RemotableCatalog::Create(std::string_view className) const {
  const ClassDescriptor* table = Find(className);
  return table == nullptr ? nullptr : table->Create();
}

std::unique_ptr<TRemotable> RemotableCatalog::CreateByXmlType(const std::string& nameSpace,
                                                              const std::string& xmlTypeName) const {
  const TypeRegistration* type = RemClassRegistry::Instance().FindByXmlType(nameSpace, xmlTypeName);
  return type == nullptr ? nullptr : Create(type->className);
}

}  // namespace ocelar
