#pragma once
// Turns the raw text of one FECompConsultar response into one posted row of the table: walks child positions
// 1, 0, 0, 0, 0 from the document to the voucher record, appends a row, and fills every column whose name is
// the first ten characters of a child element's name, converting the text by the column's reported type.
#include <memory>
#include <string>

#include "platform/DataSet.h"

namespace ocelar {

class TProcesadorFactura {
 public:
  // The loader keeps the data set but never owns, opens or closes it.
  static std::unique_ptr<TProcesadorFactura> Create(DataSet& aDataSet);
  explicit TProcesadorFactura(DataSet& aDataSet) noexcept : FDataSet(aDataSet) {}

  // Text that is not XML or a document without the expected positions raises XmlError before any row is
  // appended; a value the table refuses (DataError) or a mapped element without a single text (XmlError)
  // leaves the new row appended and partly filled. A complete row is posted to the file.
  void Procesa(const std::string& aXmlR);

 private:
  DataSet& FDataSet;
};

}  // namespace ocelar
