#pragma once
// The folders the start-up settles for the run, handed to whatever reads or writes files there.
#include <string>

namespace ocelar {

struct Carpetas {
  // The program folder, ending in "/": Ocelar.ini, FACTURAS.DBF and the certificate and key given by bare
  // names.
  std::string programa;
  // The programs' own folder, ending in "/": a signing tool "openssl" there is used when the settings name
  // none.
  std::string ejecutable;
};

}  // namespace ocelar
