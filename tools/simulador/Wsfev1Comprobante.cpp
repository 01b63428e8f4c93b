/*
 * Turns one voucher between three forms: seeded JSON, the detail node of a request, and the XML of
 * a query result. DesdeJson is strict and stops with an Error at the first unknown, missing or
 * badly typed member, while DesdeDetalle leaves all reading of values to the Wsfev1Lector. Both
 * fill the same struct, which EscribirResultGet writes out. Optional fields carry the difference
 * between "absent" and "present but empty" from input to output, and the nuevos flag decides
 * whether some absent ones get a made-up value.
 */
#include "simulador/Wsfev1Comprobante.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Errors.h"
#include "simulador/Wsfev1Lector.h"

namespace ocelar::sim {
namespace {

using nlohmann::json;

// Common exit for all the JSON checks below. Being [[noreturn]], it lets Cadena end on a call to
// it without a return value.
[[noreturn]] void Invalido(const std::string& miembro, const std::string& que) {
  throw Error("comprobante sembrado: \"" + miembro + "\" " + que);
}

// Members of an object, refusing names it does not know.
void SoloConocidos(const json& objeto, const std::string& donde, const std::set<std::string>& nombres) {
  // Must come before the loop: it.key() is only valid on objects, so a list or a number has to be
  // refused here.
  if (!objeto.is_object()) Invalido(donde, "debe ser un objeto JSON");
  // A misspelled optional member would otherwise be ignored and leave its default in place. The
  // path joins donde and the key, so an unknown "Foo" in the first Iva item is reported as
  // "Iva[0].Foo", and at the top level as plain "Foo".
  for (auto it = objeto.begin(); it != objeto.end(); ++it) {
    if (!nombres.count(it.key()))
      Invalido(donde.empty() ? it.key() : donde + "." + it.key(), "no es un elemento conocido");
  }
}

// Takes a JSON integer or a string holding one, so 15 and "15" give the same result; 15.0 is
// refused because JSON holds it as a float. max must not be negative, since the unsigned check
// casts it to uint64.
std::int64_t Entero(const json& v, const std::string& miembro, std::int64_t min, std::int64_t max) {
  std::int64_t r = 0;
  if (v.is_number_integer()) {
    // Tested before the conversion to int64: 9223372036854775808 would wrap to the lowest int64
    // and then pass the final range check when min is that same value.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
      Invalido(miembro, "está fuera de rango");
    }
    r = v.get<std::int64_t>();
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // stoll stops at the first character it can't use, so usados tells whether the whole string
    // was a number: "12a" gives 12 with usados 2 against a size of 3, and is refused.
    std::size_t usados = 0;
    try {
      r = std::stoll(s, &usados);
    } catch (const std::exception&) {
      // Empty text, text without digits and values beyond long long all land here, and are
      // therefore reported as not being an integer rather than as out of range.
      usados = 0;
    }
    if (usados == 0 || usados != s.size()) Invalido(miembro, "debe ser un número entero");
  } else {
    Invalido(miembro, "debe ser un número entero");
  }
  // Applies the caller's narrower limits to both input kinds, for example 3000000000 for a 32-bit
  // member.
  if (r < min || r > max) Invalido(miembro, "está fuera de rango");
  return r;
}

// The member must exist, as at() throws otherwise; callers test contains() or the required list
// first. donde is glued on as it is, so a nested caller passes it with its final dot: "Iva[0]."
// plus "Id".
std::int32_t Int(const json& o, const char* nombre, const std::string& donde) {
  return static_cast<std::int32_t>(Entero(o.at(nombre), donde + nombre,
                                          std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()));
}

// Unlike Entero, this takes no strings: "10.5" in quotes is an error, while the integer 10 is
// accepted and becomes 10.0.
double Numero(const json& v, const std::string& miembro) {
  if (!v.is_number()) Invalido(miembro, "debe ser un número");
  return v.get<double>();
}

std::string Cadena(const json& v, const std::string& miembro) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();  // 20240115 as well as "20240115"
  Invalido(miembro, "debe ser un texto");
}

// A missing list gives nullopt and [] gives an empty vector; EscribirResultGet treats the two
// differently. leer receives each item with its indexed path, such as "Tributos[2]", for use in
// error messages. A null is not a list and raises an error.
template <typename T, typename F>
std::optional<std::vector<T>> Lista(const json& o, const char* nombre, F leer) {
  if (!o.contains(nombre)) return std::nullopt;
  const auto& a = o.at(nombre);
  if (!a.is_array()) Invalido(nombre, "debe ser una lista");
  std::vector<T> r;
  for (std::size_t i = 0; i < a.size(); ++i)
    r.push_back(leer(a[i], std::string(nombre) + "[" + std::to_string(i) + "]"));
  return r;
}

// Leaves destino untouched when the member is absent. An explicit null counts as present and is
// refused by Cadena.
void LeerTexto(std::optional<std::string>& destino, const json& o, const char* nombre) {
  if (o.contains(nombre)) destino = Cadena(o.at(nombre), nombre);
}

// Same rule as LeerTexto: an absent member keeps whatever destino already held, which is how
// MonCotiz gets its default.
void LeerReal(double& destino, const json& o, const char* nombre) {
  if (o.contains(nombre)) destino = Numero(o.at(nombre), nombre);
}

// Tests presence, not content: an empty string still produces its element.
void AgregarOpcional(pugi::xml_node padre, const char* nombre, const std::optional<std::string>& v) {
  if (v) AgregarTexto(padre, nombre, *v);
}

}  // namespace

// Builds a voucher from seed data. Only CbteTipo, PtoVta and CbteDesde are required; other absent
// members keep the struct's initial value or a default set here. Names are checked before any
// value is read.
Wsfev1Comprobante Wsfev1Comprobante::DesdeJson(const json& o) {
  SoloConocidos(o, "",
                {"Concepto",
                 "DocTipo",
                 "DocNro",
                 "CbteDesde",
                 "CbteHasta",
                 "CbteFch",
                 "ImpTotal",
                 "ImpTotConc",
                 "ImpNeto",
                 "ImpOpEx",
                 "ImpTrib",
                 "ImpIVA",
                 "FchServDesde",
                 "FchServHasta",
                 "FchVtoPago",
                 "MonId",
                 "MonCotiz",
                 "CbtesAsoc",
                 "Tributos",
                 "Iva",
                 "Opcionales",
                 "Resultado",
                 "CodAutorizacion",
                 "EmisionTipo",
                 "FchVto",
                 "FchProceso",
                 "Observaciones",
                 "PtoVta",
                 "CbteTipo",
                 "CanMisMonExt",
                 "CondicionIVAReceptorId",
                 "Compradores",
                 "PeriodoAsoc",
                 "Actividades"});
  for (const char* requerido : {"CbteTipo", "PtoVta", "CbteDesde"}) {
    if (!o.contains(requerido)) Invalido(requerido, "es obligatorio");
  }
  // constexpr locals passed by value can be used inside the lambdas below without being captured.
  constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
  Wsfev1Comprobante c;
  c.CbteTipo = Int(o, "CbteTipo", "");
  c.PtoVta = Int(o, "PtoVta", "");
  c.CbteDesde = Entero(o.at("CbteDesde"), "CbteDesde", kMin64, kMax64);
  // Without CbteHasta the voucher covers a single number: CbteDesde 15 alone gives the range 15 to
  // 15.
  c.CbteHasta =
      o.contains("CbteHasta") ? Entero(o.at("CbteHasta"), "CbteHasta", kMin64, kMax64) : c.CbteDesde;
  if (o.contains("Concepto")) c.Concepto = Int(o, "Concepto", "");
  if (o.contains("DocTipo")) c.DocTipo = Int(o, "DocTipo", "");
  if (o.contains("DocNro")) c.DocNro = Entero(o.at("DocNro"), "DocNro", kMin64, kMax64);
  LeerTexto(c.CbteFch, o, "CbteFch");
  LeerReal(c.ImpTotal, o, "ImpTotal");
  LeerReal(c.ImpTotConc, o, "ImpTotConc");
  LeerReal(c.ImpNeto, o, "ImpNeto");
  LeerReal(c.ImpOpEx, o, "ImpOpEx");
  LeerReal(c.ImpTrib, o, "ImpTrib");
  LeerReal(c.ImpIVA, o, "ImpIVA");
  LeerTexto(c.FchServDesde, o, "FchServDesde");
  LeerTexto(c.FchServHasta, o, "FchServHasta");
  LeerTexto(c.FchVtoPago, o, "FchVtoPago");
  LeerTexto(c.MonId, o, "MonId");
  // Set before LeerReal so that it survives when the seed gives no rate.
  c.MonCotiz = 1;
  LeerReal(c.MonCotiz, o, "MonCotiz");
  LeerTexto(c.CanMisMonExt, o, "CanMisMonExt");
  if (o.contains("CondicionIVAReceptorId")) c.CondicionIVAReceptorId = Int(o, "CondicionIVAReceptorId", "");
  c.CbtesAsoc = Lista<Asociado>(o, "CbtesAsoc", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"Tipo", "PtoVta", "Nro", "Cuit", "CbteFch"});
    Asociado a;
    if (e.contains("Tipo")) a.Tipo = Int(e, "Tipo", d + ".");
    if (e.contains("PtoVta")) a.PtoVta = Int(e, "PtoVta", d + ".");
    if (e.contains("Nro")) a.Nro = Entero(e.at("Nro"), d + ".Nro", kMin64, kMax64);
    if (e.contains("Cuit")) a.Cuit = Cadena(e.at("Cuit"), d + ".Cuit");
    if (e.contains("CbteFch")) a.CbteFch = Cadena(e.at("CbteFch"), d + ".CbteFch");
    return a;
  });
  c.Tributos = Lista<Tributo>(o, "Tributos", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"Id", "Desc", "BaseImp", "Alic", "Importe"});
    Tributo t;
    if (e.contains("Id")) {
      // The range is checked before narrowing; 40000 is refused instead of wrapping to -25536.
      t.Id = static_cast<std::int16_t>(Entero(e.at("Id"), d + ".Id", std::numeric_limits<std::int16_t>::min(),
                                              std::numeric_limits<std::int16_t>::max()));
    }
    if (e.contains("Desc")) t.Desc = Cadena(e.at("Desc"), d + ".Desc");
    if (e.contains("BaseImp")) t.BaseImp = Numero(e.at("BaseImp"), d + ".BaseImp");
    if (e.contains("Alic")) t.Alic = Numero(e.at("Alic"), d + ".Alic");
    if (e.contains("Importe")) t.Importe = Numero(e.at("Importe"), d + ".Importe");
    return t;
  });
  c.Iva = Lista<Alicuota>(o, "Iva", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"Id", "BaseImp", "Importe"});
    Alicuota a;
    if (e.contains("Id")) a.Id = Int(e, "Id", d + ".");
    if (e.contains("BaseImp")) a.BaseImp = Numero(e.at("BaseImp"), d + ".BaseImp");
    if (e.contains("Importe")) a.Importe = Numero(e.at("Importe"), d + ".Importe");
    return a;
  });
  c.Opcionales = Lista<Opcional>(o, "Opcionales", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"Id", "Valor"});
    Opcional op;
    if (e.contains("Id")) op.Id = Cadena(e.at("Id"), d + ".Id");
    if (e.contains("Valor")) op.Valor = Cadena(e.at("Valor"), d + ".Valor");
    return op;
  });
  c.Compradores = Lista<Comprador>(o, "Compradores", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"DocTipo", "DocNro", "Porcentaje"});
    Comprador x;
    if (e.contains("DocTipo")) x.DocTipo = Int(e, "DocTipo", d + ".");
    if (e.contains("DocNro")) x.DocNro = Entero(e.at("DocNro"), d + ".DocNro", kMin64, kMax64);
    if (e.contains("Porcentaje")) x.Porcentaje = Numero(e.at("Porcentaje"), d + ".Porcentaje");
    return x;
  });
  if (o.contains("PeriodoAsoc")) {
    const auto& e = o.at("PeriodoAsoc");
    SoloConocidos(e, "PeriodoAsoc", {"FchDesde", "FchHasta"});
    Periodo periodo;
    LeerTexto(periodo.FchDesde, e, "FchDesde");
    LeerTexto(periodo.FchHasta, e, "FchHasta");
    // Assigned even when both dates are missing, so "PeriodoAsoc": {} counts as a given period and
    // keeps EscribirResultGet from inventing one.
    c.PeriodoAsoc = periodo;
  }
  c.Actividades = Lista<std::int64_t>(o, "Actividades", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"Id"});
    // Items are objects with an Id, but only the number is stored. An item without Id becomes 0;
    // the explicit int64 keeps both branches of one type.
    return e.contains("Id") ? Entero(e.at("Id"), d + ".Id", kMin64, kMax64) : std::int64_t{0};
  });
  LeerTexto(c.Resultado, o, "Resultado");
  LeerTexto(c.CodAutorizacion, o, "CodAutorizacion");
  LeerTexto(c.EmisionTipo, o, "EmisionTipo");
  LeerTexto(c.FchVto, o, "FchVto");
  LeerTexto(c.FchProceso, o, "FchProceso");
  c.Observaciones = Lista<Wsfev1Aviso>(o, "Observaciones", [](const json& e, const std::string& d) {
    SoloConocidos(e, d, {"Code", "Msg"});
    Wsfev1Aviso a;
    if (e.contains("Code")) a.Code = Int(e, "Code", d + ".");
    if (e.contains("Msg")) a.Msg = Cadena(e.at("Msg"), d + ".Msg");
    return a;
  });
  return c;
}

// Reads the voucher from a request's detail node. The voucher type, point of sale, result,
// authorization data and observations are not read here and keep their initial values, so a caller
// that needs them must fill them in afterwards.
Wsfev1Comprobante Wsfev1Comprobante::DesdeDetalle(const Wsfev1Lector& l, pugi::xml_node d) {
  Wsfev1Comprobante c;
  c.Concepto = l.Int(d, "Concepto");
  c.DocTipo = l.Int(d, "DocTipo");
  c.DocNro = l.Long(d, "DocNro");
  c.CbteDesde = l.Long(d, "CbteDesde");
  c.CbteHasta = l.Long(d, "CbteHasta");
  c.CbteFch = l.Texto(d, "CbteFch");
  c.ImpTotal = l.Double(d, "ImpTotal");
  c.ImpTotConc = l.Double(d, "ImpTotConc");
  c.ImpNeto = l.Double(d, "ImpNeto");
  c.ImpOpEx = l.Double(d, "ImpOpEx");
  c.ImpTrib = l.Double(d, "ImpTrib");
  c.ImpIVA = l.Double(d, "ImpIVA");
  c.FchServDesde = l.Texto(d, "FchServDesde");
  c.FchServHasta = l.Texto(d, "FchServHasta");
  c.FchVtoPago = l.Texto(d, "FchVtoPago");
  c.MonId = l.Texto(d, "MonId");
  c.MonCotiz = l.Double(d, "MonCotiz");
  c.CanMisMonExt = l.Texto(d, "CanMisMonExt");
  // Assigned only when the child is found, so that an omitted condition stays distinct from one
  // sent as 0.
  if (const auto condicion = l.Hijo(d, "CondicionIVAReceptorId")) c.CondicionIVAReceptorId = l.Int(condicion);
  // A nil item of a list reads as an item with every element absent, as the service's reader leaves it.
  if (const auto lista = l.Hijo(d, "CbtesAsoc")) {
    // Creates the list before looking for items, so a list element without items is kept as an
    // empty list rather than as absent. The other lists below follow the same pattern.
    c.CbtesAsoc.emplace();
    for (const auto e : l.Hijos(lista, "CbteAsoc")) {
      // Values are matched to the struct by position here and in the lists below. Reordering the
      // fields of Asociado could swap Tipo and PtoVta without a compile error.
      c.CbtesAsoc->push_back({l.Int(e, "Tipo"), l.Int(e, "PtoVta"), l.Long(e, "Nro"), l.Texto(e, "Cuit"),
                              l.Texto(e, "CbteFch")});
    }
  }
  if (const auto lista = l.Hijo(d, "Tributos")) {
    c.Tributos.emplace();
    for (const auto e : l.Hijos(lista, "Tributo")) {
      c.Tributos->push_back({l.Short(e, "Id"), l.Texto(e, "Desc"), l.Double(e, "BaseImp"),
                             l.Double(e, "Alic"), l.Double(e, "Importe")});
    }
  }
  if (const auto lista = l.Hijo(d, "Iva")) {
    c.Iva.emplace();
    for (const auto e : l.Hijos(lista, "AlicIva")) {
      c.Iva->push_back({l.Int(e, "Id"), l.Double(e, "BaseImp"), l.Double(e, "Importe")});
    }
  }
  if (const auto lista = l.Hijo(d, "Opcionales")) {
    c.Opcionales.emplace();
    for (const auto e : l.Hijos(lista, "Opcional"))
      c.Opcionales->push_back({l.Texto(e, "Id"), l.Texto(e, "Valor")});
  }
  if (const auto lista = l.Hijo(d, "Compradores")) {
    c.Compradores.emplace();
    for (const auto e : l.Hijos(lista, "Comprador"))
      c.Compradores->push_back({l.Int(e, "DocTipo"), l.Long(e, "DocNro"), l.Double(e, "Porcentaje")});
  }
  if (const auto periodo = l.Hijo(d, "PeriodoAsoc")) {
    c.PeriodoAsoc = Periodo{l.Texto(periodo, "FchDesde"), l.Texto(periodo, "FchHasta")};
  }
  if (const auto lista = l.Hijo(d, "Actividades")) {
    c.Actividades.emplace();
    for (const auto e : l.Hijos(lista, "Actividad")) c.Actividades->push_back(l.Long(e, "Id"));
  }
  return c;
}

// Writes the voucher's fields under r. With nuevos, some elements the voucher lacks are filled
// from its other data or from constants; without it they are left out. Stored values take
// precedence, and the voucher itself is not changed.
void Wsfev1Comprobante::EscribirResultGet(pugi::xml_node r, bool nuevos, std::int64_t cuitEmisor) const {
  AgregarEntero(r, "Concepto", Concepto);
  AgregarEntero(r, "DocTipo", DocTipo);
  AgregarEntero(r, "DocNro", DocNro);
  AgregarEntero(r, "CbteDesde", CbteDesde);
  AgregarEntero(r, "CbteHasta", CbteHasta);
  AgregarOpcional(r, "CbteFch", CbteFch);
  AgregarDouble(r, "ImpTotal", ImpTotal);
  AgregarDouble(r, "ImpTotConc", ImpTotConc);
  AgregarDouble(r, "ImpNeto", ImpNeto);
  AgregarDouble(r, "ImpOpEx", ImpOpEx);
  AgregarDouble(r, "ImpTrib", ImpTrib);
  AgregarDouble(r, "ImpIVA", ImpIVA);
  AgregarOpcional(r, "FchServDesde", FchServDesde);
  AgregarOpcional(r, "FchServHasta", FchServHasta);
  AgregarOpcional(r, "FchVtoPago", FchVtoPago);
  AgregarOpcional(r, "MonId", MonId);
  AgregarDouble(r, "MonCotiz", MonCotiz);
  if (CanMisMonExt) {
    AgregarTexto(r, "CanMisMonExt", *CanMisMonExt);
  } else if (nuevos) {
    AgregarTexto(r, "CanMisMonExt", "N");
  }
  if (CondicionIVAReceptorId) {
    AgregarEntero(r, "CondicionIVAReceptorId", *CondicionIVAReceptorId);
  } else if (nuevos) {
    // 1 IVA Responsable Inscripto for a CUIT, 5 Consumidor Final otherwise.
    AgregarEntero(r, "CondicionIVAReceptorId", DocTipo == 80 ? 1 : 5);
  }
  if (CbtesAsoc) {
    auto lista = AgregarElemento(r, "CbtesAsoc");
    for (const auto& a : *CbtesAsoc) {
      auto e = AgregarElemento(lista, "CbteAsoc");
      AgregarEntero(e, "Tipo", a.Tipo);
      AgregarEntero(e, "PtoVta", a.PtoVta);
      AgregarEntero(e, "Nro", a.Nro);
      // The pair is filled in only when both are missing. If the voucher gave just a Cuit, the
      // date stays out even with nuevos; with neither, the issuer's CUIT and this voucher's own
      // date are used.
      if (a.Cuit || a.CbteFch) {
        AgregarOpcional(e, "Cuit", a.Cuit);
        AgregarOpcional(e, "CbteFch", a.CbteFch);
      } else if (nuevos) {
        AgregarTexto(e, "Cuit", std::to_string(cuitEmisor));
        AgregarOpcional(e, "CbteFch", CbteFch);
      }
    }
  }
  if (Tributos) {
    auto lista = AgregarElemento(r, "Tributos");
    for (const auto& t : *Tributos) {
      auto e = AgregarElemento(lista, "Tributo");
      AgregarEntero(e, "Id", t.Id);
      AgregarOpcional(e, "Desc", t.Desc);
      AgregarDouble(e, "BaseImp", t.BaseImp);
      AgregarDouble(e, "Alic", t.Alic);
      AgregarDouble(e, "Importe", t.Importe);
    }
  }
  if (Iva) {
    auto lista = AgregarElemento(r, "Iva");
    for (const auto& a : *Iva) {
      auto e = AgregarElemento(lista, "AlicIva");
      AgregarEntero(e, "Id", a.Id);
      AgregarDouble(e, "BaseImp", a.BaseImp);
      AgregarDouble(e, "Importe", a.Importe);
    }
  }
  if (Opcionales) {
    auto lista = AgregarElemento(r, "Opcionales");
    for (const auto& o : *Opcionales) {
      auto e = AgregarElemento(lista, "Opcional");
      AgregarOpcional(e, "Id", o.Id);
      AgregarOpcional(e, "Valor", o.Valor);
    }
  }
  // An empty stored list takes this branch and writes Compradores without items; the default buyer
  // is for an absent list only.
  if (Compradores) {
    auto lista = AgregarElemento(r, "Compradores");
    for (const auto& x : *Compradores) {
      auto e = AgregarElemento(lista, "Comprador");
      AgregarEntero(e, "DocTipo", x.DocTipo);
      AgregarEntero(e, "DocNro", x.DocNro);
      AgregarDouble(e, "Porcentaje", x.Porcentaje);
    }
  } else if (nuevos) {
    // The default is a single buyer, the voucher's own recipient, holding 100 percent.
    auto compradores = AgregarElemento(r, "Compradores");
    auto comprador = AgregarElemento(compradores, "Comprador");
    AgregarEntero(comprador, "DocTipo", DocTipo);
    AgregarEntero(comprador, "DocNro", DocNro);
    AgregarDouble(comprador, "Porcentaje", 100);
  }
  if (PeriodoAsoc) {
    auto periodo = AgregarElemento(r, "PeriodoAsoc");
    AgregarOpcional(periodo, "FchDesde", PeriodoAsoc->FchDesde);
    AgregarOpcional(periodo, "FchHasta", PeriodoAsoc->FchHasta);
  } else if (nuevos) {
    auto periodo = AgregarElemento(r, "PeriodoAsoc");
    // Each end falls back separately to the voucher date, so a voucher without service dates gets
    // a one-day period. If the voucher date is missing too, that end is omitted.
    AgregarOpcional(periodo, "FchDesde", FchServDesde ? FchServDesde : CbteFch);
    AgregarOpcional(periodo, "FchHasta", FchServHasta ? FchServHasta : CbteFch);
  }
  if (Actividades) {
    auto lista = AgregarElemento(r, "Actividades");
    // Rebuilds the Actividad wrapper around each bare number, the reverse of what both readers do.
    for (const auto id : *Actividades) AgregarEntero(AgregarElemento(lista, "Actividad"), "Id", id);
  } else if (nuevos) {
    auto actividades = AgregarElemento(r, "Actividades");
    // The same fixed Id serves every voucher that has no activity list.
    AgregarEntero(AgregarElemento(actividades, "Actividad"), "Id", 620100);
  }
  AgregarOpcional(r, "Resultado", Resultado);
  AgregarOpcional(r, "CodAutorizacion", CodAutorizacion);
  AgregarOpcional(r, "EmisionTipo", EmisionTipo);
  AgregarOpcional(r, "FchVto", FchVto);
  AgregarOpcional(r, "FchProceso", FchProceso);
  if (Observaciones) AgregarAvisos(r, "Observaciones", "Obs", *Observaciones);
  // Written unconditionally, so a voucher from DesdeDetalle needs both set before it gets here.
  AgregarEntero(r, "PtoVta", PtoVta);
  AgregarEntero(r, "CbteTipo", CbteTipo);
}

}  // namespace ocelar::sim
