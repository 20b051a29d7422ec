// boleto/pix_brcode.h — the PIX BR Code of a bank slip: the central bank's profile of the EMV
// merchant-presented QR code, a flat list of TLV objects (two-digit ID, two-digit length, value)
// in which some objects are templates holding further TLV objects, closed by the CRC-16 object
// 63. TOrvoBRCode holds a payload by object ID, writes it and reads it back; the dynamic form
// TOrvoPIXQRCodeDinamico points to the payload location URL of a charge.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "platform/rtl/currency.h"

namespace orvo::boleto {

using rtl::Currency;

class EOrvoPixException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// One object: ID and value; AsString is the two-digit ID, the two-digit length and the value.
class TOrvoTLV {
 public:
  TOrvoTLV() { Clear(); }
  uint8_t T = 0;
  const std::string& V() const { return FV; }
  void SetV(const std::string& AValue);  // keeps the first 99 characters
  int L() const;
  std::string AsString() const;
  // Raises "String TLV inválida" (and leaves the object clear) when the text is no TLV.
  void SetAsString(std::string_view AValue);
  void Clear();
  void Assign(const TOrvoTLV& Source);

 private:
  std::string FV;
};

// Objects by ID (0 to 99), written in ascending ID order.
class TOrvoEMVList {
 public:
  virtual ~TOrvoEMVList() = default;
  std::string GetValueID(int AId) const;
  // An empty value removes the object; a value of 100 or more characters is refused.
  void SetValueID(int AId, const std::string& AValue);
  virtual std::string AsString();
  virtual void SetAsString(std::string_view AValue);
  virtual void Clear() { FItens.clear(); }
  bool Empty() const { return FItens.empty(); }
  const std::map<int, std::string>& Itens() const { return FItens; }
  void Assign(const TOrvoEMVList& Source) { FItens = Source.FItens; }

 private:
  std::map<int, std::string> FItens;
};

class TOrvoBRCode : public TOrvoEMVList {
 public:
  TOrvoBRCode();
  bool IgnoreErrors = false;

  TOrvoEMVList& AdditionalDataField() { return FAdditionalDataField; }
  TOrvoEMVList& MerchantAccountInformation() { return FMerchantAccountInformation; }
  TOrvoEMVList& OtherMerchantAccountInformation() { return FOtherMerchantAccountInformation; }
  TOrvoEMVList& UnreservedTemplates() { return FUnreservedTemplates; }

  int PayloadFormatIndicator() const { return Numero(0); }
  void SetPayloadFormatIndicator(uint8_t AValue);
  int PointOfInformationMethod() const { return Numero(1); }
  void SetPointOfInformationMethod(uint8_t AValue);
  std::string MerchantAccountInformationCards() const { return GetValueID(14); }
  void SetMerchantAccountInformationCards(const std::string& AValue);
  int MerchantCategoryCode() const { return Numero(52); }
  // 0 or 100 to 9999; anything else raises "MCC fora da Faixa, 0100-9999".
  void SetMerchantCategoryCode(int AValue);
  int TransactionCurrency() const { return Numero(53); }
  void SetTransactionCurrency(int AValue);
  Currency TransactionAmount() const;
  void SetTransactionAmount(Currency AValue);  // 0 or less removes the object
  std::string CountryCode() const { return GetValueID(58); }
  void SetCountryCode(const std::string& AValue);
  std::string MerchantName() const { return GetValueID(59); }
  void SetMerchantName(const std::string& AValue);  // accents removed, 25 characters
  std::string MerchantCity() const { return GetValueID(60); }
  void SetMerchantCity(const std::string& AValue);  // accents removed, 15 characters
  std::string PostalCode() const { return GetValueID(61); }
  void SetPostalCode(const std::string& AValue);  // digits only
  std::string TxId() const { return FAdditionalDataField.GetValueID(5); }
  void SetTxId(const std::string& AValue);
  std::string CRC16() const { return GetValueID(63); }
  void SetCRC16(const std::string& AValue);

  void Clear() override;
  // The payload: the templates written into their objects, the CRC object last.
  std::string AsString() override;
  // Reads a payload: its objects replace the defaults and the templates are read into their
  // lists. The CRC is kept as read, not checked.
  void SetAsString(std::string_view AValue) override;
  virtual void VerificarTxId(const std::string& ATxId);
  virtual void AddDefaultValues();
  void Assign(const TOrvoBRCode& Source);

 protected:
  // A fault of the payload: raised unless IgnoreErrors.
  void ReportarErro(const std::string& AMensagem) const;

 private:
  int Numero(int AId) const;
  TOrvoEMVList FAdditionalDataField, FMerchantAccountInformation, FOtherMerchantAccountInformation,
      FUnreservedTemplates;
};

class TOrvoPIXQRCodeDinamico : public TOrvoBRCode {
 public:
  TOrvoPIXQRCodeDinamico() { Clear(); }
  std::string URL() { return MerchantAccountInformation().GetValueID(25); }
  void SetURL(const std::string& AValue);  // trimmed, a leading "https://" dropped
  std::string AsString() override;
  void VerificarTxId(const std::string& ATxId) override;
  void AddDefaultValues() override;
};

// Why a TxId does not fit (shorter than the minimum, longer than the maximum, or holding anything
// but ASCII letters and digits), or empty.
std::string MensagemErroTxId(const std::string& ATxId, int AMaximo, int AMinimo);
// The amount with two decimals, "." as separator, no grouping.
std::string ValorPIXParaTexto(Currency AValor);
// CRC-16/CCITT-FALSE of the Windows-1252 bytes of the text, four upper-case hexadecimal digits.
std::string CRC16PIX(std::string_view ATexto);

}  // namespace orvo::boleto
