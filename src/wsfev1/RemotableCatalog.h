#pragma once
// Message classes by class name, filled by the start-up registration: the construction path for an object
// known only by its class name or by its registered XML type.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "wsfev1/TRemotable.h"

namespace ocelar {

class ClassDescriptor;

class RemotableCatalog {
 public:
  static RemotableCatalog& Instance();

  // Registering a class a second time keeps the first entry.
  void Register(const ClassDescriptor& table);
  // nullptr for a class never registered.
  const ClassDescriptor* Find(std::string_view className) const;
  // A new object of that class; nullptr for a class never registered.
  std::unique_ptr<TRemotable> Create(std::string_view className) const;
  // A new object of the class that RemClassRegistry binds to that XML type; nullptr when there is none.
  std::unique_ptr<TRemotable> CreateByXmlType(const std::string& nameSpace,
                                              const std::string& xmlTypeName) const;

 private:
  std::map<std::string, const ClassDescriptor*, std::less<>> classes_;
};

}  // namespace ocelar
