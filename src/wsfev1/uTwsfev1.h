#pragma once
// The unit uTwsfev1: the WSFEv1 client interface and its implementation.
#include "wsfev1/IClienteWsfev1.h"
#include "wsfev1/Twsfev1.h"
