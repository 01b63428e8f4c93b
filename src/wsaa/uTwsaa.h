#pragma once
// The CMS signing through the openssl tool and the WSAA login client.
#include "wsaa/TOpenSSL.h"
#include "wsaa/Twsaa.h"
