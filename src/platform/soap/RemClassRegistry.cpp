/*
 * Keeps the message types in one process-wide map keyed by class name, filled through
 * RegisterXSClass. FindByClass uses that key, while FindByXmlType compares namespace and type name
 * entry by entry.
 */
#include "platform/soap/RemClassRegistry.h"

#include "platform/Errors.h"

namespace ocelar {

RemClassRegistry& RemClassRegistry::Instance() {
  static RemClassRegistry registry;
  return registry;
}

void RemClassRegistry::RegisterXSClass(const std::string& className, const std::string& nameSpace,
                                       const std::string& xmlTypeName, const ClassDescriptor* table) {
  // Checked first because emplace on a taken key would silently keep the old entry and drop the
  // new one.
  if (byClass_.count(className) != 0) {
    throw ProtocolError("El tipo " + className + " ya está registrado en la capa SOAP");
  }
  byClass_.emplace(className, TypeRegistration{className, nameSpace, xmlTypeName, table});
}

const TypeRegistration* RemClassRegistry::FindByClass(const std::string& className) const {
  const auto it = byClass_.find(className);
  return it == byClass_.end() ? nullptr : &it->second;
}

const TypeRegistration* RemClassRegistry::FindByXmlType(const std::string& nameSpace,
                                                        const std::string& xmlTypeName) const {
  // Entries come in class name order, so if two classes share an XML type the first by name is
  // returned.
  for (const auto& [name, registration] : byClass_) {
    if (registration.nameSpace == nameSpace && registration.xmlTypeName == xmlTypeName) return &registration;
  }
  return nullptr;
}

}  // namespace ocelar
