// The list of operations against the service's published description, and the rule it carries: what changes
// something at AFIP is never sent twice.
#include "wsfev1/OperacionesWsfev1.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/RemClassRegistry.h"
#include "platform/soap/XmlNames.h"
#include "support/TempDir.h"
#include "wsfev1/servicefev1.h"

namespace ocelar {
namespace {

// The operations of the description's port type, each with the elements of its input and output messages
// (prefix dropped).
struct OperacionWsdl {
  std::string nombre, entrada, salida;
};

// Works in two passes, since an operation refers to its messages by name: the first maps each
// message to its element and finds the port type, the second resolves the operations through that
// map. The order of messages and port type in the file therefore does not matter.
std::map<std::string, OperacionWsdl> OperacionesDelWsdl(const pugi::xml_document& doc) {
  std::map<std::string, std::string> elementoDeMensaje;
  pugi::xml_node tipoPuerto;
  for (pugi::xml_node n : doc.document_element().children()) {
    if (soap::LocalName(n) == "message") {
      // Takes the message's first child as its part, so further parts would be ignored.
      elementoDeMensaje[n.attribute("name").value()] =
          std::string(soap::LocalName(std::string_view(n.first_child().attribute("element").value())));
    }
    if (soap::LocalName(n) == "portType") tipoPuerto = n;
  }
  std::map<std::string, OperacionWsdl> lista;
  for (pugi::xml_node op : tipoPuerto.children()) {
    if (soap::LocalName(op) != "operation") continue;
    OperacionWsdl o{op.attribute("name").value(), {}, {}};
    for (pugi::xml_node m : op.children()) {
      const std::string mensaje(soap::LocalName(std::string_view(m.attribute("message").value())));
      // A message that is not in the map yields an empty name, left for the caller's comparison to
      // catch.
      if (soap::LocalName(m) == "input") o.entrada = elementoDeMensaje[mensaje];
      if (soap::LocalName(m) == "output") o.salida = elementoDeMensaje[mensaje];
    }
    lista[o.nombre] = o;
  }
  return lista;
}

TEST(OperacionesWsfev1, AreTheServicesOperationsWithTheirWrappersRegistered) {
  RegistrarServicefev1();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(test::AfipPath("wsfev1.wsdl").c_str()));
  const std::map<std::string, OperacionWsdl> wsdl = OperacionesDelWsdl(doc);
  // Equal sizes together with the lookup of each name below show that neither side has an
  // operation the other lacks, provided the table has no duplicates.
  ASSERT_EQ(wsdl.size(), std::size(kOperacionesWsfev1));
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    SCOPED_TRACE(op.nombre);
    ASSERT_EQ(wsdl.count(op.nombre), 1u);
    const OperacionWsdl& w = wsdl.at(op.nombre);
    const TypeRegistration* peticion = RemClassRegistry::Instance().FindByClass(op.peticion().ClassName());
    const TypeRegistration* respuesta = RemClassRegistry::Instance().FindByClass(op.respuesta().ClassName());
    ASSERT_NE(peticion, nullptr);
    ASSERT_NE(respuesta, nullptr);
    EXPECT_EQ(peticion->xmlTypeName, w.entrada);
    EXPECT_EQ(respuesta->xmlTypeName, w.salida);
    // Compares addresses: the registered table must be the very object the operation list returns,
    // not an equal copy.
    EXPECT_EQ(peticion->table, &op.peticion());
  }
}

TEST(OperacionesWsfev1, WhatChangesSomethingAtAfipIsNeverSentTwice) {
  // Written out by hand so the table is checked against an independent list: FECAESolicitar must
  // give Prohibido, FEDummy Permitido. An operation that changes something has to be added here
  // too.
  const std::set<std::string> cambianAlgo{"FECAESolicitar", "FECAEARegInformativo", "FECAEASolicitar",
                                          "FECAEASinMovimientoInformar"};
  for (const OperacionWsfev1& op : kOperacionesWsfev1) {
    const Reenvio esperado = cambianAlgo.count(op.nombre) != 0 ? Reenvio::Prohibido : Reenvio::Permitido;
    EXPECT_EQ(op.reenvio, esperado) << op.nombre;
    EXPECT_EQ(ReenvioDe(op.nombre), esperado) << op.nombre;
  }
  // A name outside the table falls back to Permitido, so a misspelt name gets no protection from
  // resending.
  EXPECT_EQ(ReenvioDe("Desconocida"), Reenvio::Permitido);
}

}  // namespace
}  // namespace ocelar
