/*
 * Turns message objects into XML elements and back, taking names, kinds and accessors from each
 * class's element table. WriteRemotable adds the outer element, then WriteElements and WriteObject
 * call each other down the object tree. ReadRemotable runs a Reader whose Read recurses into
 * nested objects directly and into array items through ReadItem. The first value that does not
 * parse ends the read with an exception, and members already stored in the caller's object stay
 * set.
 */
#include "platform/soap/RemotableXml.h"

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/Options.h"
#include "platform/soap/XmlNames.h"

namespace ocelar {

namespace {

void WriteElements(pugi::xml_node node, const TRemotable& obj, bool dropEmpty);

void WriteObject(pugi::xml_node parent, const char* name, const TRemotable* obj, bool dropEmpty) {
  if (obj == nullptr) {
    if (dropEmpty) return;
    pugi::xml_node nil = parent.append_child(name);
    // The xsi prefix is declared on the nil element itself, so the attribute resolves wherever
    // parent sits in the document.
    nil.append_attribute("xmlns:xsi") = soap::kXsiNamespace;
    nil.append_attribute("xsi:nil") = "true";
    return;
  }
  WriteElements(parent.append_child(name), *obj, dropEmpty);
}

void WriteElements(pugi::xml_node node, const TRemotable& obj, bool dropEmpty) {
  ValueText buf;
  for (const ElementDescriptor& e : obj.Descriptor().Elements()) {
    if (!e.specified(obj)) continue;
    switch (e.kind) {
      case ElementKind::Object:
        WriteObject(node, e.name, e.object(obj), dropEmpty);
        break;
      case ElementKind::Array: {
        const bool inlineItems = (obj.SerializationOptions() & xoInlineArrays) != 0;
        // Two items of an element named X give two X children of node when inline, else one X
        // holding two X children. That holder is added even for zero items, dropEmpty or not.
        pugi::xml_node holder = inlineItems ? node : node.append_child(e.name);
        const std::size_t n = e.count(obj);
        for (std::size_t i = 0; i < n; ++i) WriteObject(holder, e.name, e.item(obj, i), dropEmpty);
        break;
      }
      default: {
        const std::string_view text = e.text(obj, buf);
        if (text.empty() && dropEmpty) break;
        pugi::xml_node child = node.append_child(e.name);
        // The text may lie in buf, which the next element reuses; set_value copies the bytes into
        // the document first.
        if (!text.empty()) child.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
        break;
      }
    }
  }
}

const char* KindText(ElementKind kind) {
  switch (kind) {
    case ElementKind::Int16:
      return "un entero de 16 bits";
    case ElementKind::Int32:
      return "un entero de 32 bits";
    case ElementKind::Int64:
      return "un entero de 64 bits";
    case ElementKind::Double:
      return "un número";
    default:
      return "un valor de su tipo";
  }
}

// At most 60 bytes of text, cut at a character boundary.
std::string Excerpt(std::string_view text) {
  constexpr std::size_t kMax = 60;
  if (text.size() <= kMax) return std::string(text);
  // text[cut] is the first byte left out; while it is a UTF-8 continuation byte the cut moves
  // back. With a two-byte character at 59 and 60, the cut goes from 60 to 59 and the whole
  // character is dropped.
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
  return std::string(text.substr(0, cut)) + "…";
}

class Reader {
 public:
  Reader(pugi::xml_node root, std::string_view ns) : root_(root), ns_(ns) {}

  void Read(pugi::xml_node element, TRemotable& obj) {
    const ClassDescriptor& table = obj.Descriptor();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element || soap::NamespaceUri(child) != ns_) continue;
      const ElementDescriptor* e = table.Find(soap::LocalName(child.name()));
      // A nil element calls no setter, so the member keeps whatever it held before the read.
      if (e == nullptr || soap::IsNil(child)) continue;
      switch (e->kind) {
        case ElementKind::Object: {
          // The nested object is filled before the parent receives it, so a failure inside frees
          // it and leaves the parent's member alone.
          std::unique_ptr<TRemotable> value = e->classInfo().Create();
          Read(child, *value);
          e->setObject(obj, std::move(value));
          break;
        }
        case ElementKind::Array:
          // The layout comes from the object's own options, not from the XML, so they must be set
          // before its children are read. Inline, each matching child is one item; otherwise the
          // child is a holder and its children of the same name are the items.
          if ((obj.SerializationOptions() & xoInlineArrays) != 0) {
            ReadItem(child, *e, obj);
          } else {
            for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling()) {
              if (item.type() == pugi::node_element && soap::NamespaceUri(item) == ns_ &&
                  soap::LocalName(item.name()) == e->name && !soap::IsNil(item)) {
                ReadItem(item, *e, obj);
              }
            }
          }
          break;
        default: {
          // One scratch_ serves all nesting levels because the text is parsed or reported before
          // another TextOf call can overwrite it.
          const std::string_view text = soap::TextOf(child, scratch_);
          if (!e->parse(obj, text)) Fail(child, *e, text);
          break;
        }
      }
    }
  }

 private:
  void ReadItem(pugi::xml_node element, const ElementDescriptor& e, TRemotable& wrapper) {
    std::unique_ptr<TRemotable> item = e.classInfo().Create();
    Read(element, *item);
    e.append(wrapper, std::move(item));
  }

  [[noreturn]] void Fail(pugi::xml_node element, const ElementDescriptor& e, std::string_view text) const {
    std::vector<std::string_view> names;
    // Stopping at the parent of root_ keeps root_ itself in the path but leaves out the envelope
    // around it. Names are gathered from the inside out, then joined in reverse.
    for (pugi::xml_node n = element; n && n != root_.parent(); n = n.parent())
      names.push_back(soap::LocalName(n.name()));
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    throw ProtocolError("Respuesta no válida del servicio: el elemento " + path + " trae «" + Excerpt(text) +
                        "», que no es " + KindText(e.kind));
  }

  pugi::xml_node root_;
  // Only a view: the caller's namespace text must outlive the Reader, which ReadRemotable ensures
  // by using it within a single call.
  std::string_view ns_;
  std::string scratch_;
};

}  // namespace

pugi::xml_node WriteRemotable(pugi::xml_node parent, const char* name, const TRemotable& obj,
                              std::uint32_t converterOptions, std::string_view defaultNamespace) {
  pugi::xml_node element = parent.append_child(name);
  if (!defaultNamespace.empty()) {
    element.append_attribute("xmlns").set_value(defaultNamespace.data(), defaultNamespace.size());
  }
  WriteElements(element, obj, (converterOptions & soDontSendEmptyNodes) != 0);
  return element;
}

void ReadRemotable(pugi::xml_node element, std::string_view ns, TRemotable& obj) {
  Reader(element, ns).Read(element, obj);
}

}  // namespace ocelar
