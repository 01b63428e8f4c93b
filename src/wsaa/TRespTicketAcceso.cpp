/*
 * Reads the two credentials of a login ticket response by fixed dotted paths.
 */
#include "wsaa/TRespTicketAcceso.h"

namespace ocelar {

std::string TRespTicketAcceso::token() { return LeeTexto("loginTicketResponse.credentials.token"); }

std::string TRespTicketAcceso::sign() { return LeeTexto("loginTicketResponse.credentials.sign"); }

}  // namespace ocelar
