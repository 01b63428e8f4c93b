#pragma once
// The failures that leave a layer. Each carries a message a person can act on; messages are built where the
// failure is detected, once.
#include <stdexcept>
#include <string>

namespace ocelar {

// Root of every failure raised by Ocelar's own code.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// XML layer: a text that does not parse, a path that does not resolve, an element without a single text.
class XmlError : public Error {
 public:
  using Error::Error;
};

// Data layer: the local table cannot be created, opened, written, or a value does not fit a column.
class DataError : public Error {
 public:
  using Error::Error;
};

// Settings file: a file that is there but cannot be read, or a write that did not reach the file.
class SettingsError : public Error {
 public:
  using Error::Error;
};

// Transport: no connection, TLS failure, time-out, HTTP error status, oversized or cut response.
// The message names the host and what failed.
class TransportError : public Error {
 public:
  using Error::Error;
};

// A failure of the exchange that a later try may well not meet: the connection refused, reset or cut, no
// complete answer in time, an HTTP 5xx without a SOAP fault, HTTP 429. Status() is the HTTP status when one
// came (503, 429, ...), else 0.
class TransientTransportError : public TransportError {
 public:
  explicit TransientTransportError(const std::string& message, long status = 0)
      : TransportError(message), status_(status) {}
  long Status() const noexcept { return status_; }

 private:
  long status_;
};

// A SOAP fault returned by a service. what() is the fault string.
class SoapFault : public Error {
 public:
  SoapFault(std::string faultCode, std::string faultString, std::string detail = {})
      : Error(faultString),
        faultCode_(std::move(faultCode)),
        faultString_(std::move(faultString)),
        detail_(std::move(detail)) {}
  const std::string& FaultCode() const noexcept { return faultCode_; }
  const std::string& FaultString() const noexcept { return faultString_; }
  const std::string& Detail() const noexcept { return detail_; }

 private:
  std::string faultCode_;
  std::string faultString_;
  std::string detail_;
};

// A server fault (fault code whose local part is "Server") answered with HTTP 500: the service could not
// process the request, and a later try may well pass.
class TransientSoapFault : public SoapFault {
 public:
  using SoapFault::SoapFault;
};

// A response that is not what the protocol promises (not an envelope, a value of the wrong kind, a missing
// result element).
class ProtocolError : public Error {
 public:
  using Error::Error;
};

// An external program that could not be run to its end (time-out, spawn failure other than "not found").
class ProcessError : public Error {
 public:
  using Error::Error;
};

// The user stopped the operation (a TokenCancelacion was set): the call in flight was abandoned and nothing
// more was sent.
class CancelledError : public Error {
 public:
  using Error::Error;
};

}  // namespace ocelar
