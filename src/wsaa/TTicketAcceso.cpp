/*
 * Reads and writes the service name of a login ticket request through one shared path.
 */
#include "wsaa/TTicketAcceso.h"

namespace ocelar {
namespace {

constexpr const char* kService = "loginTicketRequest.service";

}  // namespace

std::string TTicketAcceso::service() { return LeeTexto(kService); }

void TTicketAcceso::service(const std::string& valor) { EscribeTexto(kService, valor); }

}  // namespace ocelar
