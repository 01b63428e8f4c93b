#!/usr/bin/env python3
"""Writes WSFEv1's message layer from the service's published description.

    generar_wsfev1.py ESQUEMA.xsd SERVICIO.wsdl SERVICIO-19ops.wsdl CARPETA

ESQUEMA.xsd gives every message class: one class per complex type and per global element, its elements in
schema order, each element's kind and optionality, the base class of an extension and the array wrappers.
SERVICIO.wsdl gives the operations and what each does; SERVICIO-19ops.wsdl the order of the nineteen the
interface has always had, the operations added later following in the service's own order. Into CARPETA go
wsfev1/MensajesWsfev1.h, wsfev1/MensajesWsfev1.cpp and wsfev1/OperacionesWsfev1.h; a file is rewritten only
when its text changes, so that a build after an unrelated change compiles nothing again.

The build runs it; no output is kept in the repository. What the description cannot say is stated below, each
with its reason, and each name there must be found in the description: a schema that renames one of them
stops the build here, with the name.
"""

import os
import sys
import textwrap
import xml.etree.ElementTree as ET

XS = "{http://www.w3.org/2001/XMLSchema}"
WSDL = "{http://schemas.xmlsoap.org/wsdl/}"

# The request wrappers whose classes carry a P: the interface has named them so since the nineteen operations,
# and callers build them by these names.
CLASES_CON_P = {
    "FECAESolicitar": "PFECAESolicitar",
    "FECompTotXRequest": "PFECompTotXRequest",
    "FEDummy": "PFEDummy",
    "FECompUltimoAutorizado": "PFECompUltimoAutorizado",
}

# Elements the schema leaves optional that the client always sends: a voucher without MonCotiz is refused by
# the service, so the member has no flag to forget.
SIEMPRE_ESCRITOS = {("FEDetRequest", "MonCotiz")}

# What authorises, reports or requests something at AFIP: the transport never sends it twice, since a second
# copy of a batch whose first copy was authorised comes back rejected and its CAE would be lost to the caller.
CAMBIAN_ALGO_EN_AFIP = {
    "FECAESolicitar",
    "FECAEARegInformativo",
    "FECAEASolicitar",
    "FECAEASinMovimientoInformar",
}

ESCALARES = {
    "short": ("std::int16_t", "0"),
    "int": ("std::int32_t", "0"),
    "long": ("std::int64_t", "0"),
    "double": ("double", "0.0"),
    "string": ("std::string", None),
}

CABECERA = (
    "// Written by tools/generar_wsfev1.py at build time from {fuentes}:\n"
    "// change those, not this file.\n"
)


class Falla(Exception):
    pass


class Elemento:
    def __init__(self, nodo, tipo_dueno):
        self.nombre = nodo.get("name")
        tipo = nodo.get("type", "")
        prefijo, _, local = tipo.rpartition(":")
        if not self.nombre or not local:
            raise Falla(f"{tipo_dueno}: un elemento sin nombre o sin tipo")
        self.escalar = local if prefijo == "s" else None
        self.clase_xml = None if self.escalar else local
        if self.escalar and self.escalar not in ESCALARES:
            raise Falla(f"{tipo_dueno}.{self.nombre}: el tipo s:{self.escalar} no tiene forma en la capa SOAP")
        self.repetido = nodo.get("maxOccurs", "1") == "unbounded"
        self.opcional = nodo.get("minOccurs", "1") == "0" and (tipo_dueno, self.nombre) not in SIEMPRE_ESCRITOS
        self.clase = None  # the C++ class of a class-typed element, once every type is known


class Tipo:
    def __init__(self, nombre_xml, nodo_complejo, global_):
        self.xml = nombre_xml
        self.global_ = global_
        self.clase = CLASES_CON_P.get(nombre_xml, nombre_xml) if global_ else nombre_xml
        self.base_xml = None
        self.propios = []
        secuencia = None
        for hijo in nodo_complejo:
            if hijo.tag == XS + "sequence":
                secuencia = hijo
            elif hijo.tag == XS + "complexContent":
                extension = hijo.find(XS + "extension")
                if extension is None:
                    raise Falla(f"{nombre_xml}: complexContent sin extension")
                self.base_xml = extension.get("base").rpartition(":")[2]
                secuencia = extension.find(XS + "sequence")
            else:
                raise Falla(f"{nombre_xml}: {hijo.tag} no tiene forma en la capa SOAP")
        if secuencia is not None:
            for e in secuencia:
                if e.tag != XS + "element":
                    raise Falla(f"{nombre_xml}: {e.tag} dentro de la secuencia no tiene forma en la capa SOAP")
                self.propios.append(Elemento(e, nombre_xml))
        self.item = None  # the item's XML type when this is an array wrapper
        if (self.base_xml is None and len(self.propios) == 1 and self.propios[0].repetido
                and self.propios[0].clase_xml == self.propios[0].nombre and nombre_xml == "ArrayOf" + self.propios[0].nombre):
            self.item = self.propios[0].nombre
        for e in self.propios:
            if e.repetido and self.item is None:
                raise Falla(f"{nombre_xml}.{e.nombre}: un elemento repetido fuera de un ArrayOf de su tipo")
            if e.clase_xml and not e.opcional and not e.repetido:
                raise Falla(f"{nombre_xml}.{e.nombre}: un objeto requerido no tiene forma en la capa SOAP")
            if e.nombre == self.clase:
                raise Falla(f"{nombre_xml}.{e.nombre}: un miembro no puede llamarse como su clase")


class Operacion:
    def __init__(self, nombre, documentacion, entrada, salida):
        self.nombre = nombre
        self.documentacion = " ".join(documentacion.split())
        self.entrada = entrada
        self.salida = salida
        self.peticion = self.respuesta = self.resultado = self.elemento_resultado = None


def leer_esquema(archivo):
    raiz = ET.parse(archivo).getroot()
    tipos = {}
    orden = []
    for nodo in raiz:
        nombre = nodo.get("name")
        if nodo.tag == XS + "complexType":
            tipo = Tipo(nombre, nodo, False)
        elif nodo.tag == XS + "element":
            complejo = nodo.find(XS + "complexType")
            if complejo is None:
                raise Falla(f"el elemento global {nombre} no tiene un tipo complejo propio")
            tipo = Tipo(nombre, complejo, True)
        else:
            continue
        if nombre in tipos:
            raise Falla(f"{nombre} está dos veces en el esquema")
        tipos[nombre] = tipo
        orden.append(tipo)
    for tipo in orden:
        if tipo.base_xml and tipo.base_xml not in tipos:
            raise Falla(f"{tipo.xml}: su base {tipo.base_xml} no está en el esquema")
        for e in tipo.propios:
            if e.clase_xml:
                if e.clase_xml not in tipos or tipos[e.clase_xml].global_:
                    raise Falla(f"{tipo.xml}.{e.nombre}: el tipo {e.clase_xml} no está en el esquema")
                e.clase = tipos[e.clase_xml].clase
    return tipos, orden


def leer_operaciones(archivo):
    raiz = ET.parse(archivo).getroot()
    elemento_de_mensaje = {}
    for m in raiz.findall(WSDL + "message"):
        parte = m.find(WSDL + "part")
        elemento_de_mensaje[m.get("name")] = parte.get("element").rpartition(":")[2]
    tipo_puerto = raiz.find(WSDL + "portType")
    operaciones = []
    for op in tipo_puerto.findall(WSDL + "operation"):
        doc = op.findtext(WSDL + "documentation") or ""
        entrada = elemento_de_mensaje[op.find(WSDL + "input").get("message").rpartition(":")[2]]
        salida = elemento_de_mensaje[op.find(WSDL + "output").get("message").rpartition(":")[2]]
        operaciones.append(Operacion(op.get("name"), doc, entrada, salida))
    return operaciones


def ordenar_operaciones(operaciones, primeras):
    por_nombre = {op.nombre: op for op in operaciones}
    faltan = [n for n in primeras if n not in por_nombre]
    if faltan:
        raise Falla("operaciones de siempre que el servicio ya no tiene: " + ", ".join(faltan))
    return [por_nombre[n] for n in primeras] + [op for op in operaciones if op.nombre not in primeras]


def cadena(tipos, tipo):
    """The type and its bases, root first."""
    lista = []
    while tipo is not None:
        lista.insert(0, tipo)
        tipo = tipos[tipo.base_xml] if tipo.base_xml else None
    return lista


def en_orden_de_declaracion(tipos, orden):
    """Schema order, each type after its base and the classes of its members (C++ needs them complete)."""
    hecho, en_curso, lista = set(), set(), []

    def visitar(tipo):
        if tipo.xml in hecho:
            return
        if tipo.xml in en_curso:
            raise Falla(f"{tipo.xml} se contiene a sí mismo")
        en_curso.add(tipo.xml)
        if tipo.base_xml:
            visitar(tipos[tipo.base_xml])
        for e in tipo.propios:
            if e.clase_xml:
                visitar(tipos[e.clase_xml])
        en_curso.discard(tipo.xml)
        hecho.add(tipo.xml)
        lista.append(tipo)

    for tipo in orden:
        visitar(tipo)
    return lista


def nombre_de_tipo(e, nombres_en_clase):
    """The C++ type of a member; a class whose name a member of the same class also bears is qualified."""
    if e.escalar:
        return ESCALARES[e.escalar][0]
    clase = f"::ocelar::{e.clase}" if e.clase in nombres_en_clase else e.clase
    return f"std::unique_ptr<{clase}>"


def clase_cpp(tipos, tipo, documentacion):
    if tipo.item:
        return [f"OCELAR_ARRAY_WRAPPER({tipo.item});", ""]
    nombres_en_clase = {e.nombre for t in cadena(tipos, tipo) for e in t.propios}
    base = tipos[tipo.base_xml].clase if tipo.base_xml else "TRemotable"
    lineas = []
    if documentacion:
        lineas += textwrap.wrap(documentacion, 110, initial_indent="// ", subsequent_indent="// ")
    lineas += [
        f"class {tipo.clase} : public {base} {{",
        " public:",
        "  static const ClassDescriptor& ClassInfo();",
        "  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }",
    ]
    if tipo.propios:
        lineas.append("")
    accesos = []
    for e in tipo.propios:
        t = nombre_de_tipo(e, nombres_en_clase)
        inicial = ESCALARES[e.escalar][1] if e.escalar else None
        valor = f" = {inicial}" if inicial else ""
        if not e.opcional:
            lineas.append(f"  {t} {e.nombre}{valor};")
            continue
        lineas.append(f"  {t} F{e.nombre}{valor};")
        lineas.append(f"  bool F{e.nombre}_Specified = false;")
        if e.escalar == "string":
            accesos.append(f"  const std::string& {e.nombre}() const noexcept {{ return F{e.nombre}; }}")
            guardar = f"F{e.nombre} = std::move(v);"
        elif e.escalar:
            accesos.append(f"  {t} {e.nombre}() const noexcept {{ return F{e.nombre}; }}")
            guardar = f"F{e.nombre} = v;"
        else:
            puntero = t[len("std::unique_ptr<"):-1]
            accesos.append(f"  {puntero}* {e.nombre}() const noexcept {{ return F{e.nombre}.get(); }}")
            guardar = f"F{e.nombre} = std::move(v);"
        accesos += [
            f"  void Set{e.nombre}({t} v) {{",
            f"    {guardar}",
            f"    F{e.nombre}_Specified = true;",
            "  }",
        ]
    if accesos:
        lineas.append("")
        lineas += accesos
    lineas += ["};", ""]
    return lineas


def tabla_cpp(tipos, tipo):
    if tipo.item:
        return [f"OCELAR_ARRAY_WRAPPER_TABLE({tipo.item})", ""]
    base = f", {tipos[tipo.base_xml].clase}" if tipo.base_xml else ""
    lineas = [f"const ClassDescriptor& {tipo.clase}::ClassInfo() {{", f"  using C = {tipo.clase};"]
    if not tipo.propios:
        lineas.append(f'  static const ClassDescriptor d = DescribeClass<C{base}>("{tipo.clase}", {{}});')
    else:
        lineas.append(f'  static const ClassDescriptor d = DescribeClass<C{base}>("{tipo.clase}", {{')
        for e in tipo.propios:
            if e.opcional:
                lineas.append(f'      Optional<&C::F{e.nombre}, &C::F{e.nombre}_Specified>("{e.nombre}"),')
            else:
                lineas.append(f'      Required<&C::{e.nombre}>("{e.nombre}"),')
        lineas.append("  });")
    lineas += ["  return d;", "}", ""]
    return lineas


def macro(lineas_x):
    """A #define whose continuation backslashes stand in one column."""
    ancho = max(len(l) for l in lineas_x) + 1
    return [l.ljust(ancho) + "\\" for l in lineas_x[:-1]] + [lineas_x[-1]]


def generar(esquema, wsdl, wsdl19, carpeta):
    tipos, orden = leer_esquema(esquema)
    operaciones = ordenar_operaciones(leer_operaciones(wsdl), [o.nombre for o in leer_operaciones(wsdl19)])

    for nombre in list(CLASES_CON_P) + sorted(CAMBIAN_ALGO_EN_AFIP):
        if nombre not in {o.nombre for o in operaciones}:
            raise Falla(f"{nombre}, nombrada en el generador, no es una operación del servicio")
    for dueno, elemento in sorted(SIEMPRE_ESCRITOS):
        if dueno not in tipos or elemento not in {e.nombre for e in tipos[dueno].propios}:
            raise Falla(f"{dueno}.{elemento}, nombrado en el generador, no está en el esquema")

    documentacion = {}
    for op in operaciones:
        for nombre in (op.entrada, op.salida):
            if nombre not in tipos or not tipos[nombre].global_:
                raise Falla(f"{op.nombre}: el elemento {nombre} no está en el esquema")
        if op.entrada != op.nombre or op.salida != op.nombre + "Response":
            raise Falla(f"{op.nombre}: sus mensajes no se llaman {op.nombre} y {op.nombre}Response")
        respuesta = tipos[op.salida]
        if len(respuesta.propios) != 1 or respuesta.propios[0].nombre != op.nombre + "Result":
            raise Falla(f"{op.salida}: se esperaba un único elemento {op.nombre}Result")
        op.peticion = tipos[op.entrada].clase
        op.respuesta = respuesta.clase
        op.resultado = respuesta.propios[0].clase
        op.elemento_resultado = respuesta.propios[0].nombre
        documentacion[op.entrada] = f"Request of {op.nombre}: {op.documentacion}"
        documentacion[op.salida] = f"Response of {op.nombre}."

    fuentes = "{}, {} and {}".format(*(os.path.basename(a) for a in (esquema, wsdl, wsdl19)))
    declaraciones = en_orden_de_declaracion(tipos, orden)

    h = [
        "#pragma once",
        CABECERA.format(fuentes=fuentes).rstrip("\n"),
        "// WSFEv1's message types: a class for each complex type of the schema and for each operation's request",
        "// and response element, named after it (four request wrappers bear a P), each element a member in",
        "// schema order: a required one plain, an optional one as F<name> with F<name>_Specified, the getter",
        "// <name>() and the setter Set<name>(v), which flags it. Each class owns the objects its members hold.",
        "#include <cstdint>",
        "#include <memory>",
        "#include <string>",
        "#include <utility>",
        "#include <vector>",
        "",
        '#include "platform/soap/ArrayWrapper.h"',
        '#include "platform/soap/ClassDescriptor.h"',
        '#include "platform/soap/TRemotable.h"',
        "",
        "namespace ocelar {",
        "",
    ]
    for tipo in declaraciones:
        h += clase_cpp(tipos, tipo, documentacion.get(tipo.xml))
    h += [
        "// A message type as the registry takes it; an array type has no class of its own and no table.",
        "struct TipoMensajeWsfev1 {",
        "  const char* clase;",
        "  const char* tipoXml;",
        "  const ClassDescriptor& (*tabla)();",
        "};",
        "",
        "// Every message type but the operations' wrappers, in schema order, each array type just before its",
        "// wrapper.",
        "inline constexpr TipoMensajeWsfev1 kTiposMensajeWsfev1[] = {",
    ]
    for tipo in orden:
        if tipo.global_:
            continue
        if tipo.item:
            h.append(f'    {{"Array_Of_{tipo.item}", "Array_Of_{tipo.item}", nullptr}},')
        h.append(f'    {{"{tipo.clase}", "{tipo.xml}", &{tipo.clase}::ClassInfo}},')
    h += ["};", "", "}  // namespace ocelar", ""]

    cpp = [
        CABECERA.format(fuentes=fuentes).rstrip("\n"),
        '#include "wsfev1/MensajesWsfev1.h"',
        "",
        '#include "platform/soap/ElementTable.h"',
        "",
        "namespace ocelar {",
        "",
        "using element_table::DescribeClass;",
        "using element_table::Optional;",
        "using element_table::Required;",
        "",
    ]
    for tipo in declaraciones:
        cpp += tabla_cpp(tipos, tipo)
    cpp += ["}  // namespace ocelar", ""]

    ops = [
        "#pragma once",
        CABECERA.format(fuentes=fuentes).rstrip("\n"),
        "// Every operation of the service, stated once, in interface order (the nineteen, then those the service",
        "// added later): its name (the XML type of its request wrapper; its response wrapper's is the name with",
        '// "Response"), its request and response wrapper classes, the class of its Result element, and whether',
        "// the transport may send it a second time (Prohibido for what authorises, reports or requests something",
        "// at AFIP). Registration, the binding's calls, the facade's call steps, the fuzz target and the tests all",
        "// read this list.",
        "//",
    ]
    for op in operaciones:
        ops += textwrap.wrap(f"{op.nombre}: {op.documentacion}", 110, initial_indent="// ",
                             subsequent_indent="//   ")
    ops += [
        "#include <cstddef>",
        "",
        '#include "platform/HttpTransport.h"',
        '#include "platform/soap/ClassDescriptor.h"',
        '#include "wsfev1/MensajesWsfev1.h"',
        "",
        "// X(name, request class, response class, result class, Reenvio) for each operation.",
    ]
    filas = ["#define OCELAR_WSFEV1_OPERACIONES(X)"]
    for op in operaciones:
        reenvio = "Prohibido" if op.nombre in CAMBIAN_ALGO_EN_AFIP else "Permitido"
        filas.append(f"  X({op.nombre}, {op.peticion}, {op.respuesta}, {op.resultado}, {reenvio})")
    ops += macro(filas)
    ops += [
        "",
        "namespace ocelar {",
        "",
        "// One row of the list as data.",
        "struct OperacionWsfev1 {",
        "  const char* nombre;",
        "  const ClassDescriptor& (*peticion)();",
        "  const ClassDescriptor& (*respuesta)();",
        "  Reenvio reenvio;",
        "};",
        "",
        "// The list as data, in interface order.",
        "inline constexpr OperacionWsfev1 kOperacionesWsfev1[] = {",
    ]
    for op in operaciones:
        reenvio = "Prohibido" if op.nombre in CAMBIAN_ALGO_EN_AFIP else "Permitido"
        ops.append(f'    {{"{op.nombre}", &{op.peticion}::ClassInfo, &{op.respuesta}::ClassInfo,')
        ops.append(f"     Reenvio::{reenvio}}},")
    ops += [
        "};",
        "",
        "// What a caller needs to know of the operation whose request wrapper is Peticion: its name, its response",
        "// wrapper, its Result element's name and class, and that element read from a decoded response.",
        "template <class Peticion>",
        "struct Operacion;",
        "",
    ]
    for op in operaciones:
        ops += [
            "template <>",
            f"struct Operacion<{op.peticion}> {{",
            f'  static constexpr const char* kNombre = "{op.nombre}";',
            f'  static constexpr const char* kElementoResultado = "{op.elemento_resultado}";',
            f"  using Respuesta = {op.respuesta};",
            f"  using Resultado = {op.resultado};",
            "  static const Resultado* ResultadoDe(const Respuesta& r) noexcept {",
            f"    return r.{op.elemento_resultado}();",
            "  }",
            "};",
            "",
        ]
    ops += ["}  // namespace ocelar", ""]

    destino = os.path.join(carpeta, "wsfev1")
    os.makedirs(destino, exist_ok=True)
    for nombre, lineas in (("MensajesWsfev1.h", h), ("MensajesWsfev1.cpp", cpp), ("OperacionesWsfev1.h", ops)):
        texto = "\n".join(lineas)
        ruta = os.path.join(destino, nombre)
        try:
            with open(ruta, encoding="utf-8") as f:
                if f.read() == texto:
                    continue
        except FileNotFoundError:
            pass
        with open(ruta + ".tmp", "w", encoding="utf-8") as f:
            f.write(texto)
        os.replace(ruta + ".tmp", ruta)


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    try:
        generar(*argv[1:])
    except (Falla, ET.ParseError, OSError, KeyError, AttributeError) as e:
        sys.stderr.write(f"generar_wsfev1: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
