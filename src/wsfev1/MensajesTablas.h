#pragma once
// Every message class now stands in the header generated from the schema; this name stays for the code
// that includes it.
#include "wsfev1/MensajesWsfev1.h"
