#pragma once
// The unit servicefev1: WSFEv1's message types, request and response wrappers, the interface Iwsfev1Soap, its
// factory GetServiceSoap and the start-up registration RegistrarServicefev1.
#include "wsfev1/Iwsfev1Soap.h"
