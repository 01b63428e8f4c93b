/*
 * Keeps one record per interface name in a process-wide map and answers lookups from it. Each
 * registering call creates the record if it is missing and touches only its own fields, so the
 * calls for one interface can come in any order. SoapAction goes through Find and builds the
 * action text from a copy of the stored default.
 */
#include "platform/soap/InvRegistry.h"

#include <string_view>

namespace ocelar {

InvRegistry& InvRegistry::Instance() {
  static InvRegistry registry;
  return registry;
}

void InvRegistry::RegisterInterface(const std::string& name, const std::string& nameSpace,
                                    const std::string& encoding) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.nameSpace = nameSpace;
  r.encoding = encoding;
}

void InvRegistry::RegisterDefaultSOAPAction(const std::string& name, const std::string& action) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.defaultSoapAction = action;
}

void InvRegistry::RegisterInvokeOptions(const std::string& name, std::uint32_t options) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.invokeOptions |= options;
}

void InvRegistry::RegisterExternalParamName(const std::string& name, const std::string& method,
                                            const std::string& internal, const std::string& external) {
  InterfaceRegistration& r = interfaces_[name];
  r.name = name;
  r.externalParamNames[method] = {internal, external};
}

const InterfaceRegistration* InvRegistry::Find(const std::string& name) const {
  const auto it = interfaces_.find(name);
  return it == interfaces_.end() ? nullptr : &it->second;
}

std::string InvRegistry::SoapAction(const std::string& name, const std::string& operation) const {
  const InterfaceRegistration* r = Find(name);
  // An unregistered interface gives an empty action, the same result as one registered without a
  // default action.
  if (r == nullptr) return {};
  std::string action = r->defaultSoapAction;
  static constexpr std::string_view kPlaceholder = "%operationName%";
  // The search resumes behind the inserted text, so an operation that itself holds the placeholder
  // cannot loop forever: "urn:%operationName%" with "Foo" is replaced at 4 and searched again from
  // 7.
  for (std::size_t at = action.find(kPlaceholder); at != std::string::npos;
       at = action.find(kPlaceholder, at + operation.size())) {
    action.replace(at, kPlaceholder.size(), operation);
  }
  return action;
}

}  // namespace ocelar
