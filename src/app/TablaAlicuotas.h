#pragma once
// The companion table ALICUOTAS: one row per VAT rate of each voucher loaded into FACTURAS (the voucher's
// Iva list), made, emptied and locked with it, in the same dBASE IV format.
#include <memory>
#include <string>
#include <vector>

#include "platform/DbfTable.h"

namespace ocelar {

inline constexpr const char* kArchivoAlicuotas = "ALICUOTAS.DBF";

// CbteTipo, PtoVta, CbteNro (the voucher's number), IvaId (AFIP's rate code: 3 is 0 %, 4 10.5 %, 5 21 %,
// 6 27 %, 8 5 %, 9 2.5 %), BaseImp (taxable amount) and Importe (the VAT), as declared.
const std::vector<ColumnDef>& ColumnasAlicuotas();

// Deletes carpeta + "ALICUOTAS.DBF". 0 when it is gone (deleted, or not there), else the errno of the
// failure: the table that stays then holds the rates of an earlier run.
int BorrarTablaAlicuotas(const std::string& carpeta);

// Creates carpeta + "ALICUOTAS.DBF" when it does not exist, and opens it. Raises DataError naming the file.
std::unique_ptr<DbfTable> AbrirTablaAlicuotas(const std::string& carpeta);

// The rate's share of VAT as text ("21 %", "10.5 %"); the code itself for one AFIP does not list.
std::string DescripcionAlicuota(int ivaId);

}  // namespace ocelar
