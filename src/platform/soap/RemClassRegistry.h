#pragma once
// The registry of message types: class name -> XML type name and namespace, and the class's element table,
// which builds an object known only by its XML type.
#include <cstddef>
#include <map>
#include <string>

namespace ocelar {

class ClassDescriptor;

struct TypeRegistration {
  std::string className;
  std::string nameSpace;
  std::string xmlTypeName;
  const ClassDescriptor* table = nullptr;  // null for an array type, which has no class of its own
};

class RemClassRegistry {
 public:
  static RemClassRegistry& Instance();
  // Refuses a second registration of a class name already taken (ProtocolError).
  void RegisterXSClass(const std::string& className, const std::string& nameSpace,
                       const std::string& xmlTypeName, const ClassDescriptor* table = nullptr);
  const TypeRegistration* FindByClass(const std::string& className) const;
  const TypeRegistration* FindByXmlType(const std::string& nameSpace, const std::string& xmlTypeName) const;
  std::size_t Count() const noexcept { return byClass_.size(); }

 private:
  std::map<std::string, TypeRegistration> byClass_;
};

}  // namespace ocelar
