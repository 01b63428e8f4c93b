#pragma once
// The XML object and the access tickets of the WSAA login.
#include "wsaa/FormatoFecha.h"
#include "wsaa/TRespTicketAcceso.h"
#include "wsaa/TTicketAcceso.h"
#include "wsaa/TTicketAccesoCustom.h"
#include "wsaa/TXmlObject.h"
