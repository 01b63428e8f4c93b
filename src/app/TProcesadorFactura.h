#pragma once
// Turns the raw text of one FECompConsultar response into one posted row of the table: finds the voucher
// record by local names (Envelope, Body, FECompConsultarResponse, FECompConsultarResult, ResultGet, whatever
// their prefixes, a SOAP Header and sibling elements such as Events passed over), appends a row, and fills
// every column whose name is the first ten characters of a child element's local name, converting the text by
// the column's reported type. A row is either posted whole or not at all. With a table of rates (ALICUOTAS),
// each AlicIva of the voucher's Iva list becomes one row of it too, after the voucher's.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/DataSet.h"

namespace ocelar {

class TProcesadorFactura {
 public:
  // The loader keeps the data set but never owns, opens or closes it.
  static std::unique_ptr<TProcesadorFactura> Create(DataSet& aDataSet, DataSet* aAlicuotas = nullptr);
  explicit TProcesadorFactura(DataSet& aDataSet, DataSet* aAlicuotas = nullptr) noexcept
      : FDataSet(aDataSet), FAlicuotas(aAlicuotas) {}

  // Text that is not XML, or a document without the path to ResultGet, raises XmlError; a result with
  // Errors and no ResultGet raises ProtocolError with the service's messages. A value the table refuses
  // (DataError), a mapped element without a single text (XmlError) or a failed write leaves no row: the new
  // row is dropped and the table is as it was before the call. A complete row is posted to the file.
  void Procesa(const std::string& aXmlR);
  // A record that fills a column from more than one element (an element repeated, or two that share their
  // first ten characters) raises ProtocolError and appends nothing.
  // As above, after checking that the record is the voucher asked for: its CbteTipo and PtoVta those asked,
  // and aCbteNro within CbteDesde..CbteHasta (a voucher for a range answers each of its numbers). A record
  // for another voucher, or one that does not say which it is, raises ProtocolError and appends nothing.
  void Procesa(const std::string& aXmlR, std::int32_t aCbteTipo, std::int32_t aPtoVta, std::int64_t aCbteNro);

 private:
  struct Pedido;
  void Cargar(const std::string& aXmlR, const Pedido* pedido);

  DataSet& FDataSet;
  DataSet* FAlicuotas;  // not owned either; null: the rates are not kept
};

}  // namespace ocelar
