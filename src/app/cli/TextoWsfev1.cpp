/*
 * Turns a decoded object into text by walking its class descriptor, so which elements appear and
 * in what order comes from there. TextoDe starts with an empty list of lines, Lineas fills it,
 * calling itself with two more spaces of indent for nested objects, and EnUnaLinea condenses list
 * items and flat objects. The list is local to each call, so nothing is kept between calls.
 */
#include "app/cli/TextoWsfev1.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/soap/ClassDescriptor.h"
#include "platform/soap/TRemotable.h"

namespace ocelar {

bool EsLista(const TRemotable& objeto) {
  const auto& elementos = objeto.Descriptor().Elements();
  // An object with a single array but without the inline option is no list: Lineas then writes its
  // name alone, because it skips bare arrays.
  return elementos.size() == 1 && elementos[0].kind == ElementKind::Array &&
         (objeto.SerializationOptions() & xoInlineArrays) != 0;
}

namespace {

std::string Escalar(const ElementDescriptor& e, const TRemotable& objeto) {
  // The text may be a view into buf, so it is copied into a string before buf goes away.
  ValueText buf;
  return std::string(e.text(objeto, buf));
}

// "Tipo 1, PtoVta 2, Nro 3" of an object's plain values; "Obs 10217: text" for an Err, Evt or Obs.
std::string EnUnaLinea(const char* nombre, const TRemotable& objeto) {
  const auto& elementos = objeto.Descriptor().Elements();
  if (elementos.size() == 2 && std::strcmp(elementos[0].name, "Code") == 0 &&
      std::strcmp(elementos[1].name, "Msg") == 0) {
    return std::string(nombre) + " " + Escalar(elementos[0], objeto) + ": " + Escalar(elementos[1], objeto);
  }
  std::string linea = std::string(nombre) + ":";
  bool primero = true;
  for (const ElementDescriptor& e : elementos) {
    // With no plain value present, the line is just the name and its colon.
    if (!e.specified(objeto) || e.kind == ElementKind::Object || e.kind == ElementKind::Array) continue;
    linea += (primero ? " " : ", ") + std::string(e.name) + " " + Escalar(e, objeto);
    primero = false;
  }
  return linea;
}

void Lineas(const TRemotable& objeto, const std::string& sangria, std::vector<std::string>& lineas) {
  for (const ElementDescriptor& e : objeto.Descriptor().Elements()) {
    if (!e.specified(objeto)) continue;
    if (e.kind != ElementKind::Object && e.kind != ElementKind::Array) {
      lineas.push_back(sangria + e.name + ": " + Escalar(e, objeto));
      continue;
    }
    if (e.kind == ElementKind::Array) continue;  // only inside wrappers, handled below
    const TRemotable* hijo = e.object(objeto);
    if (hijo == nullptr) continue;
    if (EsLista(*hijo)) {
      // Index 0 is valid because EsLista has just checked that there is exactly one element.
      const ElementDescriptor& item = hijo->Descriptor().Elements()[0];
      lineas.push_back(sangria + e.name + ":");
      for (std::size_t i = 0; i < item.count(*hijo); ++i) {
        if (const TRemotable* x = item.item(*hijo, i))
          lineas.push_back(sangria + "  " + EnUnaLinea(item.name, *x));
      }
    } else {
      // An object holding objects of its own (a result's ResultGet) is written out below its name.
      bool anidado = false;
      // This looks at the descriptor, not at the values: a child whose type declares nested
      // elements gets a block even when they are absent.
      for (const ElementDescriptor& h : hijo->Descriptor().Elements()) {
        anidado = anidado || h.kind == ElementKind::Object || h.kind == ElementKind::Array;
      }
      if (anidado) {
        lineas.push_back(sangria + e.name + ":");
        Lineas(*hijo, sangria + "  ", lineas);
      } else {
        lineas.push_back(sangria + EnUnaLinea(e.name, *hijo));
      }
    }
  }
}

}  // namespace

std::string TextoDe(const TRemotable& objeto) {
  std::vector<std::string> lineas;
  Lineas(objeto, "", lineas);
  std::string texto;
  for (const std::string& l : lineas) texto += (texto.empty() ? "" : "\n") + l;
  return texto;
}

}  // namespace ocelar
