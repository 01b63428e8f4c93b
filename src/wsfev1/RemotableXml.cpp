/*
 * Converts between message objects and pugixml trees, guided by the element table that each object
 * returns from Descriptor(). Writing walks the table, so elements come out in table order; reading
 * walks the XML children and looks each one up by local name, so their incoming order does not
 * have to match the table. Both directions recurse through nested objects and array items. Text
 * that an element cannot parse ends the read with a ProtocolError, and the target keeps whatever
 * was read before it.
 */
#include "wsfev1/RemotableXml.h"

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Soap.h"
#include "wsfev1/ClassDescriptor.h"
#include "wsfev1/XmlValue.h"

namespace ocelar {

namespace {

// Declared ahead because WriteObject and WriteElements call each other.
void WriteElements(pugi::xml_node node, const TRemotable& obj, bool dropEmpty);

// A null object leaves no trace when dropEmpty is set; otherwise it becomes an element marked
// xsi:nil, which IsNil recognises on the way back.
void WriteObject(pugi::xml_node parent, const char* name, const TRemotable* obj, bool dropEmpty) {
  if (obj == nullptr) {
    if (dropEmpty) return;
    pugi::xml_node nil = parent.append_child(name);
    // The prefix is declared on the nil element itself, so xsi:nil resolves whatever the ancestors
    // declare.
    nil.append_attribute("xmlns:xsi") = kXsiNamespace;
    nil.append_attribute("xsi:nil") = "true";
    return;
  }
  WriteElements(parent.append_child(name), *obj, dropEmpty);
}

void WriteElements(pugi::xml_node node, const TRemotable& obj, bool dropEmpty) {
  ValueText buf;
  for (const ElementDescriptor& e : obj.Descriptor().Elements()) {
    // This test comes before the dropEmpty rules: an unspecified element is left out even when
    // empty nodes are wanted.
    if (!e.specified(obj)) continue;
    switch (e.kind) {
      case ElementKind::Object:
        WriteObject(node, e.name, e.object(obj), dropEmpty);
        break;
      case ElementKind::Array: {
        // The option belongs to the object that owns the array. Two items named X give two X
        // siblings directly under node when inline, or one X holder with two X children when not.
        const bool inlineItems = (obj.SerializationOptions() & xoInlineArrays) != 0;
        // The holder is created before the items are counted, so an empty array that is not inline
        // still writes an empty holder, even with dropEmpty.
        pugi::xml_node holder = inlineItems ? node : node.append_child(e.name);
        const std::size_t n = e.count(obj);
        for (std::size_t i = 0; i < n; ++i) WriteObject(holder, e.name, e.item(obj, i), dropEmpty);
        break;
      }
      default: {
        const std::string_view text = e.text(obj, buf);
        if (text.empty() && dropEmpty) break;
        pugi::xml_node child = node.append_child(e.name);
        // The length is passed along because a string_view need not end in a null character. Empty
        // text leaves the element without children.
        if (!text.empty()) child.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
        break;
      }
    }
  }
}

// "a:Id" gives "Id"; a name without a colon comes back whole.
std::string_view LocalNameOf(std::string_view qname) {
  const std::size_t colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// The namespace URI that prefix (empty: the default namespace) stands for at node; empty when undeclared.
std::string_view ResolvePrefix(pugi::xml_node node, std::string_view prefix) {
  // The XML namespaces standard binds this prefix without any declaration.
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  // Goes from the element outwards, so the nearest declaration wins, and stops at the document
  // node, which is not an element.
  for (; node && node.type() == pugi::node_element; node = node.parent()) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view name = a.name();
      // "xmlns:" has 6 characters, so prefix "xsi" can only match a name of 3 + 6 = 9 characters,
      // "xmlns:xsi".
      if (prefix.empty() ? name == "xmlns"
                         : (name.size() == prefix.size() + 6 && name.starts_with("xmlns:") &&
                            name.substr(6) == prefix)) {
        return a.value();
      }
    }
  }
  return {};
}

// An element without a prefix takes the default namespace in force at that point.
std::string_view NamespaceOf(pugi::xml_node element) {
  const std::string_view qname = element.name();
  const std::size_t colon = qname.find(':');
  return ResolvePrefix(element,
                       colon == std::string_view::npos ? std::string_view{} : qname.substr(0, colon));
}

bool IsNil(pugi::xml_node element) {
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    const std::string_view name = a.name();
    const std::size_t colon = name.find(':');
    // Unprefixed attributes belong to no namespace, so a plain "nil" does not count, even under a
    // default namespace.
    if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
    if (ResolvePrefix(element, name.substr(0, colon)) != kXsiNamespace) continue;
    const std::string_view value = xml_value::Trim(a.value());
    // Both spellings of true in XML Schema booleans are accepted; the first xsi:nil attribute
    // found decides.
    return value == "true" || value == "1";
  }
  return false;
}

// The element's character data (text and CDATA children, joined); child elements and comments are ignored.
std::string_view TextOf(pugi::xml_node element, std::string& scratch) {
  const pugi::xml_node first = element.first_child();
  if (!first) return {};
  const auto isText = [](pugi::xml_node n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
  };
  // A lone text child is returned as a view into the document, with no copy.
  if (!first.next_sibling() && isText(first)) return first.value();
  scratch.clear();
  for (pugi::xml_node n = first; n; n = n.next_sibling()) {
    if (isText(n)) scratch += n.value();
  }
  // This view points into scratch and lasts only until that string is changed, which the next call
  // sharing it may do.
  return scratch;
}

// The phrases complete the sentence built in Fail, after "que no es".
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
  // Steps back over UTF-8 continuation bytes. If a two-byte character fills bytes 59 and 60, byte
  // 60 is a continuation, cut moves to 59 and the whole character is dropped.
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
  return std::string(text.substr(0, cut)) + "…";
}

// Carries what the recursion shares: the root for error paths, the expected namespace and one text
// buffer.
class Reader {
 public:
  Reader(pugi::xml_node root, std::string_view ns) : root_(root), ns_(ns) {}

  void Read(pugi::xml_node element, TRemotable& obj) {
    const ClassDescriptor& table = obj.Descriptor();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      // Elements from other namespaces are skipped silently, as are unknown names and nil elements
      // below; the matching members keep the values they had.
      if (child.type() != pugi::node_element || NamespaceOf(child) != ns_) continue;
      const ElementDescriptor* e = table.Find(LocalNameOf(child.name()));
      if (e == nullptr || IsNil(child)) continue;
      switch (e->kind) {
        case ElementKind::Object: {
          std::unique_ptr<TRemotable> value = e->classInfo().Create();
          // The object is filled before it is attached, so a failure inside it never leaves a
          // half-read child in obj.
          Read(child, *value);
          e->setObject(obj, std::move(value));
          break;
        }
        case ElementKind::Array:
          if ((obj.SerializationOptions() & xoInlineArrays) != 0) {
            // Here the child is itself an item, so repeated siblings build up the array one append
            // at a time.
            ReadItem(child, *e, obj);
          } else {
            for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling()) {
              if (item.type() == pugi::node_element && NamespaceOf(item) == ns_ &&
                  LocalNameOf(item.name()) == e->name && !IsNil(item)) {
                ReadItem(item, *e, obj);
              }
            }
          }
          break;
        default: {
          const std::string_view text = TextOf(child, scratch_);
          // The text may sit in scratch_, so it is parsed or reported before the next TextOf call.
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
    // Climbs up to and including root_, whose parent is the stopping mark. The names are gathered
    // leaf first, hence the reversed walk below, which yields a path such as "A/B/C".
    for (pugi::xml_node n = element; n && n != root_.parent(); n = n.parent())
      names.push_back(LocalNameOf(n.name()));
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    throw ProtocolError("Respuesta no válida del servicio: el elemento " + path + " trae «" + Excerpt(text) +
                        "», que no es " + KindText(e.kind));
  }

  pugi::xml_node root_;
  // A view, not a copy: the caller's namespace text must last as long as the Reader.
  std::string_view ns_;
  std::string scratch_;
};

}  // namespace

// The element is created even if obj writes nothing into it. Names are written without prefixes,
// so descendants inherit defaultNamespace through the xmlns attribute set here.
pugi::xml_node WriteRemotable(pugi::xml_node parent, const char* name, const TRemotable& obj,
                              std::uint32_t converterOptions, std::string_view defaultNamespace) {
  pugi::xml_node element = parent.append_child(name);
  if (!defaultNamespace.empty()) {
    element.append_attribute("xmlns").set_value(defaultNamespace.data(), defaultNamespace.size());
  }
  WriteElements(element, obj, (converterOptions & soDontSendEmptyNodes) != 0);
  return element;
}

// The name of element itself is not checked; only its descendants are matched against ns. Throws
// ProtocolError on a value that does not parse.
void ReadRemotable(pugi::xml_node element, std::string_view ns, TRemotable& obj) {
  Reader(element, ns).Read(element, obj);
}

}  // namespace ocelar
