// The element tables of every message class against the service's published schema: names, order, kinds,
// optionality, inheritance and array items, and the construction of each class through the registries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/RemClassRegistry.h"
#include "support/TempDir.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {
namespace {

struct ElementoXsd {
  std::string name, type;
  bool optional = false, repeated = false;
};

std::string_view SinPrefijo(std::string_view qname) {
  const std::size_t colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

class Esquema {
 public:
  explicit Esquema(const std::string& archivo) {
    EXPECT_TRUE(doc_.load_file(archivo.c_str())) << archivo;
    for (pugi::xml_node n : doc_.document_element().children()) {
      if (SinPrefijo(n.name()) == "complexType") complejos_[n.attribute("name").value()] = n;
      if (SinPrefijo(n.name()) == "element") elementos_[n.attribute("name").value()] = n.first_child();
    }
  }

  // Named complex types and global elements (their anonymous complex type), by name.
  std::map<std::string, pugi::xml_node> Tipos() const {
    std::map<std::string, pugi::xml_node> todos = complejos_;
    todos.insert(elementos_.begin(), elementos_.end());
    return todos;
  }

  // The elements of a complex type, those of its base types first.
  std::vector<ElementoXsd> Secuencia(pugi::xml_node tipo) const {
    std::vector<ElementoXsd> lista;
    pugi::xml_node secuencia;
    for (pugi::xml_node hijo : tipo.children()) {
      if (SinPrefijo(hijo.name()) == "sequence") secuencia = hijo;
      if (SinPrefijo(hijo.name()) == "complexContent") {
        const pugi::xml_node extension = hijo.first_child();
        lista = Secuencia(complejos_.at(std::string(SinPrefijo(extension.attribute("base").value()))));
        secuencia = extension.first_child();
      }
    }
    for (pugi::xml_node e : secuencia.children()) {
      lista.push_back({e.attribute("name").value(), e.attribute("type").value(),
                       std::string_view(e.attribute("minOccurs").value()) == "0",
                       std::string_view(e.attribute("maxOccurs").value()) == "unbounded"});
    }
    return lista;
  }

 private:
  pugi::xml_document doc_;
  std::map<std::string, pugi::xml_node> complejos_, elementos_;
};

std::string TipoXmlDe(const ClassDescriptor& clase) {
  const TypeRegistration* tipo = RemClassRegistry::Instance().FindByClass(clase.ClassName());
  return tipo == nullptr ? std::string("(sin registrar) ") + clase.ClassName() : tipo->xmlTypeName;
}

// The schema's type of an element as this system's tables state it.
std::string TipoDeTabla(const ElementDescriptor& e) {
  switch (e.kind) {
    case ElementKind::Int16:
      return "s:short";
    case ElementKind::Int32:
      return "s:int";
    case ElementKind::Int64:
      return "s:long";
    case ElementKind::Double:
      return "s:double";
    case ElementKind::String:
      return "s:string";
    case ElementKind::Object:
    case ElementKind::Array:
      return "tns:" + TipoXmlDe(e.classInfo());
  }
  return "?";
}

// The service as it runs today: 22 operations and the newer optional elements. The one element the tables
// keep stricter than the schema is FEDetRequest's MonCotiz, which the client always sends.
TEST(TablasXsd, EveryClassStatesTheElementsOfItsSchemaType) {
  RegistrarServicefev1();
  const Esquema esquema(test::AfipPath("wsfev1.xsd").string());
  const auto tipos = esquema.Tipos();
  ASSERT_FALSE(tipos.empty());
  for (const auto& [nombre, nodo] : tipos) {
    SCOPED_TRACE(nombre);
    const TypeRegistration* registro = RemClassRegistry::Instance().FindByXmlType(kNamespaceWSFEv1, nombre);
    ASSERT_NE(registro, nullptr) << "schema type without a class";
    ASSERT_NE(registro->table, nullptr) << registro->className << " cannot be built from its XML type";
    const auto objeto = registro->table->Create();
    ASSERT_NE(objeto, nullptr) << registro->className << " cannot be built from its XML type";
    EXPECT_STREQ(objeto->Descriptor().ClassName(), registro->className.c_str())
        << "Descriptor() not overridden";

    const std::vector<ElementoXsd> esperados = esquema.Secuencia(nodo);
    const std::vector<ElementDescriptor>& tabla = objeto->Descriptor().Elements();
    ASSERT_EQ(tabla.size(), esperados.size());
    for (std::size_t i = 0; i < tabla.size(); ++i) {
      SCOPED_TRACE(esperados[i].name);
      EXPECT_STREQ(tabla[i].name, esperados[i].name.c_str());
      EXPECT_EQ(TipoDeTabla(tabla[i]), esperados[i].type);
      const bool monCotiz = esperados[i].name == "MonCotiz" && i == 16;  // of FEDetRequest and its heirs
      EXPECT_EQ(tabla[i].optional, esperados[i].optional && !monCotiz);
      EXPECT_EQ(tabla[i].kind == ElementKind::Array, esperados[i].repeated);
    }
  }
}

TEST(TablasXsd, RequestWrappersStartingWithPAreRegisteredUnderTheOperationName) {
  RegistrarServicefev1();
  for (const char* operacion : {"FECAESolicitar", "FECompTotXRequest", "FEDummy", "FECompUltimoAutorizado"}) {
    const TypeRegistration* registro =
        RemClassRegistry::Instance().FindByXmlType(kNamespaceWSFEv1, operacion);
    ASSERT_NE(registro, nullptr) << operacion;
    EXPECT_EQ(registro->className, std::string("P") + operacion);
  }
  for (const char* arreglo : {"Array_Of_Err", "Array_Of_FECAEDetRequest", "Array_Of_DocTipo"}) {
    EXPECT_NE(RemClassRegistry::Instance().FindByXmlType(kNamespaceWSFEv1, arreglo), nullptr) << arreglo;
  }
}

}  // namespace
}  // namespace ocelar
