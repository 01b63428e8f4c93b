#pragma once
// The registry of invokable interfaces: namespace, encoding, default SOAP action, options, parameter names.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/soap/Options.h"

namespace ocelar {

struct InterfaceRegistration {
  std::string name;
  std::string nameSpace;
  std::string encoding;
  std::string defaultSoapAction;  // may hold "%operationName%"
  std::uint32_t invokeOptions = ioDefault;
  std::map<std::string, std::pair<std::string, std::string>>
      externalParamNames;  // method -> (internal, external)
};

class InvRegistry {
 public:
  static InvRegistry& Instance();
  void RegisterInterface(const std::string& name, const std::string& nameSpace, const std::string& encoding);
  void RegisterDefaultSOAPAction(const std::string& name, const std::string& action);
  void RegisterInvokeOptions(const std::string& name, std::uint32_t options);  // ORed into what is there
  void RegisterExternalParamName(const std::string& name, const std::string& method,
                                 const std::string& internal, const std::string& external);
  // nullptr when the interface was not registered.
  const InterfaceRegistration* Find(const std::string& name) const;
  // The SOAP action of an operation: the default action with "%operationName%" replaced.
  std::string SoapAction(const std::string& name, const std::string& operation) const;

 private:
  std::map<std::string, InterfaceRegistration> interfaces_;
};

}  // namespace ocelar
