// nfe/nfe_json_writer.h — writes one NF-e or NFC-e (TNFe) as its JSON form: the object "NFe"
// holding "infNFe" and, for a document with a QR-code text, "infNFeSupl"; every group of the
// layout as an object under its tag name, every repeated group as an array of objects. The
// JSON form reader (nfe/nfe_json_reader.h) reads back every key written here.
//
// Writing rules:
// - Compact text, members in the order of the layout. Every key of a group that is written is
//   written, empty texts as "", zeros as 0, unset dates as ""; groups, arrays and a few keys
//   are left out by the tests of the form (a party without name, a list without entries...).
// - Amounts, quantities and rates held with four decimals are written as the value they
//   stand for, unit values and the tax-reform values as held, all in the general number form:
//   10.5, 3, -2.25, 1E-6 (foundation::JSONGeneralNumberText).
// - Dates "yyyy-MM-dd"; date-times "yyyy-MM-ddThh:nn:ss.zzzZ" as held, with no zone
//   conversion (the Z is a fixed letter); "" for a value of zero or below.
// - Codes are the layout codes of the NF-e code tables.
// The writer only reads the document: it checks and computes nothing and raises no error of
// its own.
#pragma once
#include <string>

namespace orvo::nfe {

class TNFe;

class TNFeJSONWriter {
 public:
  // Binds the writer to the document (not owned).
  explicit TNFeJSONWriter(TNFe* AOwner);

  TNFe* NFe;  // not owned

  // The JSON text of the document; every call builds it afresh from the model.
  std::string GerarJSON() const;
};

}  // namespace orvo::nfe
