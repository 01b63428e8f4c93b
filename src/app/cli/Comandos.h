#pragma once
// The subcommands of ocelar-cli. Each group registers its subcommands on the program's CLI::App; a
// subcommand's callback does its work through the ContextoCli (start-up, table, logged-in facade, messages)
// and sets the exit status with ctx.FijarSalida, or raises (ErrorComando, or any failure, which
// ContextoCli::Fracaso maps). Register with AgregarComando so that the help stays in Spanish.
#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "app/cli/ContextoCli.h"

namespace ocelar {

// A new subcommand with its Spanish description, in the "Comandos" group of the help.
CLI::App* AgregarComando(CLI::App& app, const std::string& nombre, const std::string& descripcion);

// The closing line of a query into FACTURAS.DBF: "Se agregó 1 comprobante a FACTURAS.DBF", "Se agregaron N
// …".
std::string LineaAgregados(std::int64_t filas);

// consultar: the voucher range query into FACTURAS.DBF.
void RegistrarComandoConsultar(CLI::App& app, ContextoCli& ctx);

// periodo: every voucher of a period (two dates) into FACTURAS.DBF.
void RegistrarComandoPeriodo(CLI::App& app, ContextoCli& ctx);

// The other queries and operations of the WSFEv1 client.
void RegistrarComandosWsfev1(CLI::App& app, ContextoCli& ctx);

}  // namespace ocelar
