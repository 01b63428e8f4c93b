#pragma once
// A pugixml writer that appends what a document or node prints to a string.
#include <cstddef>
#include <string>

#include <pugixml.hpp>

namespace ocelar {

class XmlStringWriter : public pugi::xml_writer {
 public:
  explicit XmlStringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

}  // namespace ocelar
