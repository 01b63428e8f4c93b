#pragma once
// An XML document owned by the object and addressed by dotted element paths ("a.b.c").
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace ocelar {

class TXmlObject {
 public:
  // Parses aXMLContent (UTF-8). An empty or blank text gives an empty document; text that is not well-formed
  // XML raises XmlError with the parser's message.
  explicit TXmlObject(const std::string& aXMLContent);
  virtual ~TXmlObject();
  TXmlObject(const TXmlObject&) = delete;
  TXmlObject& operator=(const TXmlObject&) = delete;

  pugi::xml_document& XMLDoc() noexcept { return *FXmlDoc; }
  // The document's current XML text, without indentation; a declaration appears only when the document has
  // one.
  std::string XMLContent() const;

  // Walks path from the document: each segment is the first child element of that name (case-sensitive). A
  // missing child is created empty; at the document level a root is created only when there is none, and a
  // root of another name raises XmlError `Node "<segment>" not found`.
  pugi::xml_node BuscaNodo(std::string_view path);
  // The same walk from start (an empty handle gives an empty handle).
  pugi::xml_node BuscaNodo(pugi::xml_node start, std::string_view path);

 protected:
  // The element's text: its single text or character-data child, "" without children; other content raises
  // XmlError `Element "<name>" does not contain a single text node`.
  std::string LeeTexto(std::string_view path);
  // Replaces the element's text (an empty element gets a text child); other content raises as LeeTexto does.
  void EscribeTexto(std::string_view path, const std::string& texto);

 private:
  std::unique_ptr<pugi::xml_document> FXmlDoc;
};

}  // namespace ocelar
