/*
 * Holds the exchange rate and the responses that carry one parameter table each. A response owns
 * three optional parts, namely the result, the errors and the events, each a unique_ptr with a
 * _Specified flag. The setters take ownership and raise the flag, and the getters lend a raw
 * pointer without looking at the flag. ClassInfo gives the static field table of a class, and
 * Descriptor gives the same table through a TRemotable. Data and flags are public, so code that
 * writes a field directly must set the flag itself.
 */
#pragma once
// The exchange rate and the results of the parameter-table queries.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wsfev1/MensajesTablas.h"

namespace ocelar {

// Exchange rate of a currency on a date.
class Cotizacion : public TRemotable {
 public:
  // Needs no instance, so the table can be had before any Cotizacion exists.
  static const ClassDescriptor& ClassInfo();
  // Lets code that has only a TRemotable reference reach the table of the actual class. A class
  // derived from this one would report Cotizacion's table unless it overrides this again.
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Currency identifier kept as text, like the Id of Moneda.
  std::string FMonId;
  // Tells a value that was never set from one set to empty text. After SetMonId("") the text is
  // still empty but the flag is true, while a new object has empty text and false.
  bool FMonId_Specified = false;
  // Has no flag because its table entry is Required. A new object holds 0.0, which cannot be told
  // apart from a rate that was set to zero.
  double MonCotiz = 0.0;
  // The date is plain text here: no format is checked and nothing is converted when it is stored.
  std::string FFchCotiz;
  bool FFchCotiz_Specified = false;

  // The reference points into this object, so it ends with the object and shows the new text after
  // a later SetMonId. It gives empty text when nothing was set; read the flag to know the
  // difference.
  const std::string& MonId() const noexcept { return FMonId; }
  // Takes the text by value, so a caller can pass a copy or move its own string in.
  void SetMonId(std::string v) {
    FMonId = std::move(v);
    FMonId_Specified = true;
  }
  const std::string& FchCotiz() const noexcept { return FFchCotiz; }
  void SetFchCotiz(std::string v) {
    FFchCotiz = std::move(v);
    // No setter here lowers a flag again. To withdraw the value, clear both the text and the flag
    // by hand.
    FFchCotiz_Specified = true;
  }
};

// Result of the exchange-rate query.
class FECotizacionResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  // Gives the response's own table, not that of the Cotizacion inside, which has its own
  // Descriptor().
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Sole owner of the rate. The unique_ptr members make the response movable at most, not
  // copyable, and the rate is destroyed with the response.
  std::unique_ptr<Cotizacion> FResultGet;
  // Separate from the pointer: a true flag does not prove that FResultGet is non-null, since
  // SetResultGet(nullptr) sets it too.
  bool FResultGet_Specified = false;
  // Errors have their own slot beside the result, and setting one leaves the other as it is. A
  // caller should look at both instead of taking a result as proof that there are no errors.
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  // Lends the rate without giving up ownership, and returns null when there is none. The method is
  // const but the pointer is not, so a caller can change the rate through a const response.
  Cotizacion* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<Cotizacion> v) {
    // The move assignment destroys the rate held before, so pointers taken earlier from
    // ResultGet() dangle after this line. The caller's unique_ptr is left null.
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    // Raised even when v is null, so the state after SetEvents(nullptr) is a null pointer with a
    // true flag.
    FEvents_Specified = true;
  }
};

// Result of the query of tax kinds.
class FETributoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Unlike the exchange-rate response, which holds a single object, this one holds a wrapper whose
  // vector carries the rows.
  std::unique_ptr<ArrayOfTributoTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  // Check for null before reading rows, and then check each row too, because the wrapper can hold
  // empty slots.
  ArrayOfTributoTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfTributoTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of currencies.
class MonedaResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // Presence is kept at two levels. FResultGet_Specified speaks of the wrapper, and
  // FMoneda_Specified inside it speaks of the row list. Setting one does not touch the other.
  std::unique_ptr<ArrayOfMoneda> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfMoneda* ResultGet() const noexcept { return FResultGet.get(); }
  // SetResultGet(std::make_unique<ArrayOfMoneda>()) leaves a non-null result, a true flag and no
  // rows. That differs from a new response, where the pointer is null and the flag false.
  void SetResultGet(std::unique_ptr<ArrayOfMoneda> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of VAT rates.
class IvaTipoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The rows identify a VAT rate by a text Id with its own flag, so a numeric comparison needs a
  // conversion first.
  std::unique_ptr<ArrayOfIvaTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  // The pointer stays good while this response lives and its result is not replaced. Moving the
  // response hands the wrapper over to the new response without relocating it.
  ArrayOfIvaTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfIvaTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of optional data kinds.
class OpcionalTipoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The row Id is text here as well, whereas the rows for concepts, voucher types and document
  // types use a 32-bit number.
  std::unique_ptr<ArrayOfOpcionalTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfOpcionalTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfOpcionalTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of concepts.
class ConceptoTipoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // A row's numeric Id has no flag and starts at 0, so a row that was never filled shows Id 0.
  std::unique_ptr<ArrayOfConceptoTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfConceptoTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfConceptoTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  // To take errors out of one response and put them in another, move FErrors itself, as Errors()
  // gives only a borrowed pointer. The source flag then stays true until it is reset by hand.
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of points of sale.
class FEPtoVentaResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The rows are keyed by Nro instead of an Id. Their Bloqueado and FchBaja fields are text, so
  // they cannot be tested as a bool or a date directly.
  std::unique_ptr<ArrayOfPtoVenta> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfPtoVenta* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfPtoVenta> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  // Null means that no error list is held. A non-null list may still have no entries, so its
  // presence alone does not show a failure.
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of voucher types.
class CbteTipoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The same shape as the other table responses. Only the wrapper type differs, and the classes
  // share no base beyond TRemotable, so code that handles several of them needs a template or one
  // version per class.
  std::unique_ptr<ArrayOfCbteTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfCbteTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfCbteTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of document types.
class DocTipoResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The pointer type is the document wrapper, so storing another table's wrapper here fails to
  // compile.
  std::unique_ptr<ArrayOfDocTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfDocTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfDocTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of VAT conditions of the receiver.
class CondicionIvaReceptorResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The rows carry Cmp_Clase, a text that may name several voucher classes at once, as in "A/M/C".
  // Code that looks for one class has to examine the parts instead of comparing the whole text.
  std::unique_ptr<ArrayOfCondicionIvaReceptor> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfCondicionIvaReceptor* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfCondicionIvaReceptor> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of countries.
class FEPaisResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The row Id is 16-bit, so a country code above 32767 would not fit in it.
  std::unique_ptr<ArrayOfPaisTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfPaisTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfPaisTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

// Result of the query of the taxpayer's activities.
class FEActividadesResponse : public TRemotable {
 public:
  static const ClassDescriptor& ClassInfo();
  const ClassDescriptor& Descriptor() const override { return ClassInfo(); }

  // The row Id is 64-bit, and copying it to a 32-bit variable can lose digits. The rows also carry
  // Orden, a separate 16-bit number.
  std::unique_ptr<ArrayOfActividadesTipo> FResultGet;
  bool FResultGet_Specified = false;
  std::unique_ptr<ArrayOfErr> FErrors;
  bool FErrors_Specified = false;
  std::unique_ptr<ArrayOfEvt> FEvents;
  bool FEvents_Specified = false;

  ArrayOfActividadesTipo* ResultGet() const noexcept { return FResultGet.get(); }
  void SetResultGet(std::unique_ptr<ArrayOfActividadesTipo> v) {
    FResultGet = std::move(v);
    FResultGet_Specified = true;
  }
  ArrayOfErr* Errors() const noexcept { return FErrors.get(); }
  void SetErrors(std::unique_ptr<ArrayOfErr> v) {
    FErrors = std::move(v);
    FErrors_Specified = true;
  }
  ArrayOfEvt* Events() const noexcept { return FEvents.get(); }
  // Passing a std::unique_ptr variable requires std::move at the call, which makes the change of
  // ownership visible there.
  void SetEvents(std::unique_ptr<ArrayOfEvt> v) {
    FEvents = std::move(v);
    FEvents_Specified = true;
  }
};

}  // namespace ocelar
