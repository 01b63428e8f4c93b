#pragma once
// The voucher table's rows as text to copy and as files for other programs: tab-separated text for the
// clipboard, CSV for programs and XLSX for people. Each takes the rows to write, by index, in their order,
// and writes every field of the table in the table's order, the header naming the fields as the table reports
// them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DataSet.h"

namespace ocelar {

enum class FormatoExportacion { Xlsx, Csv };

// Csv for a name ending in ".csv" (any case), Xlsx otherwise.
FormatoExportacion FormatoDeArchivo(const std::string& archivo);

// The header line and one line per row, fields between tabs, lines ending in "\n", values as the grid shows
// them (TextoDeCampo); a tab or line break inside a value becomes a blank.
std::string TextoTabulado(const DataSet& tabla, const std::vector<std::int64_t>& filas);

// RFC 4180: a header line, fields between ",", every line ending in CRLF, UTF-8 without a byte-order mark;
// a field holding ",", '"', CR or LF is quoted with its quotes doubled. Numbers with "." (DOCNRO as a whole
// number), dates as AFIP writes them, an absent value empty.
std::string TextoCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas);

// Writes the file whole or not at all, through the platform's atomic replace (ReemplazarArchivo): a file
// made exclusively beside it, which replaces the file only when complete. Raises ErrorExportacion naming the
// file.
void ExportarCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo);

// One worksheet "Comprobantes" with the header row bold and frozen and a filter on it: amounts as numbers
// shown with two decimals, voucher numbers and MONCOTIZ as numbers, dates (yyyymmdd) as dates and FCHPROCESO
// (yyyymmddhhmmss) as date and time, CAE, DOCNRO, CUIT and codes as text; a date that does not read as one
// stays text. The book is built in a private folder (CarpetaPrivada) and its bytes replace the file as
// ExportarCsv's do; raises ErrorExportacion naming the file.
// With the table of rates (ALICUOTAS): a column SIGNO after the table's (1, or -1 for a credit note) and a
// second worksheet "Alicuotas" with the rates of the rows written (TextoAlicuotasCsv's columns).
void ExportarXlsx(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo,
                  const DataSet* alicuotas = nullptr);

// The rates of the voucher rows filas, in the rates table's order, as CSV (RFC 4180 as TextoCsv): CBTETIPO,
// PTOVTA, CBTENRO, IVAID, ALICUOTA ("21 %"), BASEIMP, IMPORTE and SIGNO.
std::string TextoAlicuotasCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                              const DataSet& alicuotas);
// The second file of a CSV export: beside archivo, "-alicuotas" before its extension.
std::string ArchivoAlicuotasCsv(const std::string& archivo);
// Writes TextoAlicuotasCsv to archivo whole or not at all, as ExportarCsv.
void ExportarAlicuotasCsv(const DataSet& tabla, const std::vector<std::int64_t>& filas,
                          const DataSet& alicuotas, const std::string& archivo);

// ExportarCsv or ExportarXlsx, as FormatoDeArchivo says.
void Exportar(const DataSet& tabla, const std::vector<std::int64_t>& filas, const std::string& archivo,
              const DataSet* alicuotas = nullptr);

}  // namespace ocelar
