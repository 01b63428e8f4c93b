#pragma once
// Exit statuses of ocelar-cli.
namespace ocelar {

enum class CodigoSalida : int {
  Ok = 0,           // the command did all it was asked
  Fallo = 1,        // login failure, an error the service reported, transport, fault, table or loader failure
  Uso = 2,          // wrong command line, or a value or setting refused before anything was sent
  Cancelada = 130,  // stopped by the user (Ctrl+C); what was done before stays
};

}  // namespace ocelar
