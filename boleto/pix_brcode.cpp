// boleto/pix_brcode.cpp — the PIX BR Code payload.
#include "boleto/pix_brcode.h"

#include "boleto/boleto_texto.h"

#include <cstdio>

#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

constexpr int kTamanhoMaximo = 99;

std::string dois_digitos(int valor) { return foundation::InteiroComZeros(valor, 2); }

bool numero_de(std::string_view texto, int32_t& valor) {
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return !texto.empty() && rtl::TryStrToInt(texto, valor);
}

void exigir_id(int AId) {
  if (AId < 0 || AId > kTamanhoMaximo) throw EOrvoPixException("O ID máximo para EMV é 99");
}

}  // namespace

// ---- TLV ---------------------------------------------------------------------------------

void TOrvoTLV::SetV(const std::string& AValue) {
  if (AValue != FV) FV = rtl::Utf8Copy(AValue, 1, kTamanhoMaximo);
}

int TOrvoTLV::L() const { return rtl::Utf8Length(FV); }

std::string TOrvoTLV::AsString() const { return dois_digitos(T) + dois_digitos(L()) + FV; }

void TOrvoTLV::SetAsString(std::string_view AValue) {
  Clear();
  int32_t id = 0, tamanho = 0;
  const std::string valor = rtl::Utf8Copy(AValue, 5, rtl::Utf8Length(AValue));
  if (!numero_de(rtl::Utf8Copy(AValue, 1, 2), id) || !numero_de(rtl::Utf8Copy(AValue, 3, 2), tamanho) ||
      tamanho != rtl::Utf8Length(valor) || tamanho > kTamanhoMaximo)
    throw EOrvoPixException("String TLV inválida");
  T = static_cast<uint8_t>(id);
  FV = valor;
}

void TOrvoTLV::Clear() {
  T = 0;
  FV.clear();
}

void TOrvoTLV::Assign(const TOrvoTLV& Source) {
  T = Source.T;
  FV = Source.FV;
}

// ---- EMV list ----------------------------------------------------------------------------

std::string TOrvoEMVList::GetValueID(int AId) const {
  exigir_id(AId);
  const auto item = FItens.find(AId);
  return item == FItens.end() ? std::string() : item->second;
}

void TOrvoEMVList::SetValueID(int AId, const std::string& AValue) {
  exigir_id(AId);
  if (AValue.empty()) {
    FItens.erase(AId);
    return;
  }
  if (rtl::Utf8Length(AValue) > kTamanhoMaximo) throw EOrvoPixException("O tamanho máximo para conteúdo EMV é 99");
  FItens[AId] = AValue;
}

std::string TOrvoEMVList::AsString() {
  std::string texto;
  TOrvoTLV tlv;
  for (const auto& [id, valor] : FItens) {
    const std::string aparado = rtl::Trim(valor);
    if (aparado.empty()) continue;
    tlv.T = static_cast<uint8_t>(id);
    tlv.SetV(aparado);
    texto += tlv.AsString();
  }
  return texto;
}

void TOrvoEMVList::SetAsString(std::string_view AValue) {
  Clear();
  const std::string texto = rtl::Trim(AValue);
  const int tamanho = rtl::Utf8Length(texto);
  if (tamanho <= 1) return;
  int posicao = 1;
  while (posicao < tamanho) {
    int32_t id = 0, largura = 0;
    if (!numero_de(rtl::Utf8Copy(texto, posicao, 2), id)) throw EOrvoPixException("String EMV inválida");
    if (!numero_de(rtl::Utf8Copy(texto, posicao + 2, 2), largura)) largura = 0;
    // A length outside 1 to 99, or one that runs past the end of the text, is no payload.
    if (largura < 1 || largura > kTamanhoMaximo || posicao + 3 + largura > tamanho)
      throw EOrvoPixException("String EMV inválida");
    SetValueID(id, rtl::Utf8Copy(texto, posicao + 4, largura));
    posicao += largura + 4;
  }
}

// ---- BR Code -----------------------------------------------------------------------------

TOrvoBRCode::TOrvoBRCode() { TOrvoBRCode::Clear(); }

int TOrvoBRCode::Numero(int AId) const {
  int32_t valor = 0;
  return numero_de(GetValueID(AId), valor) ? valor : 0;
}

void TOrvoBRCode::SetPayloadFormatIndicator(uint8_t AValue) { SetValueID(0, dois_digitos(AValue)); }
void TOrvoBRCode::SetPointOfInformationMethod(uint8_t AValue) { SetValueID(1, dois_digitos(AValue)); }
void TOrvoBRCode::SetMerchantAccountInformationCards(const std::string& AValue) {
  SetValueID(14, rtl::Utf8Copy(AValue, 1, 14));
}

void TOrvoBRCode::SetMerchantCategoryCode(int AValue) {
  if (AValue != 0 && (AValue < 100 || AValue > 9999)) throw EOrvoPixException("MCC fora da Faixa, 0100-9999");
  SetValueID(52, foundation::InteiroComZeros(AValue, 4));
}

void TOrvoBRCode::SetTransactionCurrency(int AValue) { SetValueID(53, foundation::InteiroComZeros(AValue, 3)); }

Currency TOrvoBRCode::TransactionAmount() const {
  const std::string texto = GetValueID(54);
  if (texto.empty()) return Currency();
  // A payload read from elsewhere whose amount is no number has no amount to give: 0 would be a
  // charge of any value.
  const std::string digitos = foundation::FiltrarDigitos(texto);
  const std::size_t ponto = texto.find('.');
  if (digitos.empty() || texto.size() - digitos.size() > 1 || (texto.size() != digitos.size() && ponto == std::string::npos))
    throw EOrvoPixException("Valor da transação (ID 54) inválido: \"" + texto + "\"");
  return Currency(foundation::ConverterTextoEmFloat(texto));
}

void TOrvoBRCode::SetTransactionAmount(Currency AValue) {
  SetValueID(54, AValue > Currency() ? ValorPIXParaTexto(AValue) : std::string());
}

void TOrvoBRCode::SetCountryCode(const std::string& AValue) {
  SetValueID(58, rtl::Utf8UpperCase(foundation::CompletarADireita(AValue, 2)));
}

void TOrvoBRCode::SetMerchantName(const std::string& AValue) {
  SetValueID(59, rtl::Utf8Copy(foundation::RemoverAcentuacao(rtl::Trim(AValue)), 1, 25));
}

void TOrvoBRCode::SetMerchantCity(const std::string& AValue) {
  SetValueID(60, rtl::Utf8Copy(foundation::RemoverAcentuacao(rtl::Trim(AValue)), 1, 15));
}

void TOrvoBRCode::SetPostalCode(const std::string& AValue) { SetValueID(61, foundation::FiltrarDigitos(AValue)); }

void TOrvoBRCode::SetTxId(const std::string& AValue) {
  const std::string txid = rtl::Trim(AValue);
  if (txid.empty() || txid == "***") {
    FAdditionalDataField.SetValueID(5, "***");
    return;
  }
  VerificarTxId(txid);
  FAdditionalDataField.SetValueID(5, txid);
}

void TOrvoBRCode::SetCRC16(const std::string& AValue) { SetValueID(63, foundation::CompletarAEsquerda(AValue, 4, U'0')); }

void TOrvoBRCode::Clear() {
  TOrvoEMVList::Clear();
  FAdditionalDataField.Clear();
  FMerchantAccountInformation.Clear();
  FOtherMerchantAccountInformation.Clear();
  FUnreservedTemplates.Clear();
  AddDefaultValues();
}

void TOrvoBRCode::AddDefaultValues() {
  SetPayloadFormatIndicator(1);
  SetMerchantCategoryCode(0);
  SetTransactionCurrency(986);
  SetCountryCode("BR");
  SetTxId("***");
}

// A static payload's TxId: up to 25 letters and digits, as the BR Code manual sets it (a longer
// one is refused by the paying bank's app).
void TOrvoBRCode::VerificarTxId(const std::string& ATxId) {
  const std::string erro = MensagemErroTxId(ATxId, 25, 1);
  if (!erro.empty()) ReportarErro(erro);
}

void TOrvoBRCode::ReportarErro(const std::string& AMensagem) const {
  if (!IgnoreErrors) throw EOrvoPixException(AMensagem);
}

std::string TOrvoBRCode::AsString() {
  const auto obrigatorio = [this](bool falta, const char* campo) {
    if (falta) ReportarErro(std::string("Campo obrigatório, não informado: ") + campo);
  };
  obrigatorio(PayloadFormatIndicator() == 0, "PayloadFormatIndicator");
  obrigatorio(GetValueID(52).empty(), "MerchantCategoryCode");
  obrigatorio(TransactionCurrency() == 0, "TransactionCurrency");
  obrigatorio(rtl::Trim(CountryCode()).empty(), "CountryCode");
  obrigatorio(MerchantName().empty(), "MerchantName");
  obrigatorio(MerchantCity().empty(), "MerchantCity");

  const auto modelo = [this](int id, TOrvoEMVList& lista, const char* identificador) {
    if (lista.Empty()) {
      SetValueID(id, {});
      return;
    }
    if (identificador) lista.SetValueID(0, identificador);
    SetValueID(id, lista.AsString());
  };
  modelo(26, FMerchantAccountInformation, "br.gov.bcb.pix");
  modelo(27, FOtherMerchantAccountInformation, "br.com.other");
  modelo(62, FAdditionalDataField, nullptr);
  modelo(80, FUnreservedTemplates, "br.com.other");

  // The CRC closes the payload: computed over everything before it, its own ID and length included.
  SetValueID(63, {});
  const std::string payload = TOrvoEMVList::AsString() + "6304";
  const std::string crc = CRC16PIX(payload);
  SetValueID(63, crc);
  return payload + crc;
}

void TOrvoBRCode::SetAsString(std::string_view AValue) {
  TOrvoEMVList::SetAsString(AValue);
  FMerchantAccountInformation.SetAsString(GetValueID(26));
  FOtherMerchantAccountInformation.SetAsString(GetValueID(27));
  FAdditionalDataField.SetAsString(GetValueID(62));
  FUnreservedTemplates.SetAsString(GetValueID(80));
}

void TOrvoBRCode::Assign(const TOrvoBRCode& Source) {
  TOrvoEMVList::Assign(Source);
  IgnoreErrors = Source.IgnoreErrors;
  FAdditionalDataField.Assign(Source.FAdditionalDataField);
  FMerchantAccountInformation.Assign(Source.FMerchantAccountInformation);
  FOtherMerchantAccountInformation.Assign(Source.FOtherMerchantAccountInformation);
  FUnreservedTemplates.Assign(Source.FUnreservedTemplates);
}

// ---- dynamic form ------------------------------------------------------------------------

void TOrvoPIXQRCodeDinamico::SetURL(const std::string& AValue) {
  std::string url = rtl::Trim(AValue);
  if (url.rfind("https://", 0) == 0) url.erase(0, 8);
  MerchantAccountInformation().SetValueID(25, url);
}

std::string TOrvoPIXQRCodeDinamico::AsString() {
  if (URL().empty()) ReportarErro("Campo obrigatório, não informado: URL");
  return TOrvoBRCode::AsString();
}

void TOrvoPIXQRCodeDinamico::VerificarTxId(const std::string& ATxId) {
  const std::string erro = MensagemErroTxId(ATxId, 35, 26);
  if (!erro.empty()) ReportarErro(erro);
}

void TOrvoPIXQRCodeDinamico::AddDefaultValues() {
  TOrvoBRCode::AddDefaultValues();
  SetPointOfInformationMethod(12);
}

// ---- helpers -----------------------------------------------------------------------------

std::string MensagemErroTxId(const std::string& ATxId, int AMaximo, int AMinimo) {
  const std::string txid = rtl::Trim(ATxId);
  const int tamanho = rtl::Utf8Length(txid);
  if (tamanho < AMinimo) return "Chave TxId inferior a " + std::to_string(AMinimo) + " Caracteres";
  if (tamanho > AMaximo) return "Chave TxId excede " + std::to_string(AMaximo) + " Caracteres";
  for (char c : txid)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return "Caracteres inválidos no TxId";
  return {};
}

std::string ValorPIXParaTexto(Currency AValor) {
  // A half cent goes to the even cent, as the slip's own amount is rounded: the payload and the bar
  // code of one slip never differ by a cent.
  const int64_t centavos = EmCentavosPar(AValor);
  const int64_t absoluto = centavos < 0 ? -centavos : centavos;
  return (centavos < 0 ? "-" : "") + std::to_string(absoluto / 100) + "." + foundation::InteiroComZeros(absoluto % 100, 2);
}

std::string CRC16PIX(std::string_view ATexto) {
  const uint16_t crc = foundation::CalcularCrc16Polinomio(rtl::Utf8ToCp1252(ATexto), 0xFFFF, 0x1021);
  char hex[5];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(crc));
  return hex;
}

}  // namespace orvo::boleto
