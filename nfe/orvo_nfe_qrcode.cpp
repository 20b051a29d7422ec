// nfe/orvo_nfe_qrcode.cpp — the NFC-e QR-code texts (versions 1, 2 and 3), the state's
// consultation page and the contingency data key of the NF-e component.
#include <openssl/evp.h>

#include <cinttypes>
#include <cstdio>

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

// A value with two decimals and a point, no grouping ("10.50"), rounded from its four decimals
// with halves away from zero, as the layout's decimal fields are written.
std::string DuasCasas(rtl::Currency valor) {
  const int64_t escalado = valor.Escalado();
  const bool negativo = escalado < 0;
  const uint64_t absoluto = negativo ? 0 - static_cast<uint64_t>(escalado) : static_cast<uint64_t>(escalado);
  const uint64_t centavos = (absoluto + 50) / 100;
  char texto[40];
  std::snprintf(texto, sizeof texto, "%s%" PRIu64 ".%02" PRIu64, negativo && centavos ? "-" : "", centavos / 100,
                centavos % 100);
  return texto;
}

// The day of the month, two digits.
std::string Dia(rtl::TDateTime data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(data, ano, mes, dia);
  char texto[8];
  std::snprintf(texto, sizeof texto, "%02u", static_cast<unsigned>(dia));
  return texto;
}

// The bytes of a text in Windows-1252 as hexadecimal: lower-case for the states of codes 35,
// 41 and 50, upper-case for the others.
std::string HexaDoEstado(const std::string& texto, int CUF) {
  std::string hexa = foundation::BytesParaHexa(foundation::TextoParaAnsi(texto));
  if (CUF == 35 || CUF == 41 || CUF == 50)
    for (char& c : hexa) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
  return hexa;
}

// The issue date-time with the state's zone offset ("2024-05-06T10:20:30-03:00").
std::string DataHoraComFuso(rtl::TDateTime dataHora, int CUF) {
  uint16_t ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
  rtl::DecodeDateTime(dataHora, ano, mes, dia, hora, minuto, segundo, ms);
  char texto[64];
  std::snprintf(texto, sizeof texto, "%04u-%02u-%02uT%02u:%02u:%02u", static_cast<unsigned>(ano),
                static_cast<unsigned>(mes), static_cast<unsigned>(dia), static_cast<unsigned>(hora),
                static_cast<unsigned>(minuto), static_cast<unsigned>(segundo));
  return texto + foundation::TextoDoFusoHorario(foundation::CodigoParaSiglaUF(CUF), dataHora);
}

// The SHA-1 digest of the bytes as 40 upper-case hexadecimal digits.
std::string Sha1Hexa(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &tamanho, EVP_sha1(), nullptr) != 1)
    throw dfe::EOrvoDFeException("Erro ao calcular o hash SHA-1 do QR Code");
  return foundation::BytesParaHexa(std::string(reinterpret_cast<const char*>(digest), tamanho));
}

std::string TipoAmbienteTexto(dfe::TOrvoTipoAmbiente tpAmb) { return dfe::TipoAmbienteParaTexto(tpAmb); }

// The recipient written in the QR code of a document: the foreign id when set, else the
// digits of the CNPJ or CPF.
std::string DestinatarioDoDocumento(const TNFe& nfe) {
  const std::string estrangeiro = rtl::Trim(nfe.Dest.idEstrangeiro);
  return !estrangeiro.empty() ? estrangeiro : foundation::FiltrarDigitos(nfe.Dest.CNPJCPF);
}

bool Offline(const std::string& chave) { return dfe::TipoEmissaoDaChave(chave) == 9; }

}  // namespace

TqzdVersaoQrCode TOrvoNFe::AjustarVersaoQRCode(TqzdVersaoQrCode AVersaoQRCode, TqzdVersaoDF AVersaoXML) {
  if (AVersaoXML != TqzdVersaoDF::ve400) return TqzdVersaoQrCode::veqr000;
  return AVersaoQRCode >= TqzdVersaoQrCode::veqr200 ? AVersaoQRCode : TqzdVersaoQrCode::veqr100;
}

std::string TOrvoNFe::GetURLConsultaNFCe(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, double Versao) {
  bool ok = false;
  const TqzdVersaoQrCode versao = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, FloatToVersaoDFNFe(ok, Versao));
  return LerURLDeParams("NFCe", foundation::CodigoParaSiglaUF(CUF), TipoAmbiente, "URL-ConsultaNFCe",
                        VersaoQrCodeNFeToFloat(versao));
}

std::string TOrvoNFe::URLQRCode(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, TqzdVersaoQrCode versao) {
  return LerURLDeParams("NFCe", foundation::CodigoParaSiglaUF(CUF), TipoAmbiente, "URL-QRCode",
                        VersaoQrCodeNFeToFloat(versao));
}

std::string TOrvoNFe::TokenId(TqzdVersaoQrCode versao) {
  int32_t id = 0;
  if (!rtl::TryStrToInt(Configuracoes().Geral().IdCSC(), id)) id = 0;
  if (versao <= TqzdVersaoQrCode::veqr100) return foundation::PreencherComZeros(std::to_string(id), 6);
  return std::to_string(id);
}

std::string TOrvoNFe::CodigoCSC(const std::string& chave, const std::string& tokenId) {
  const std::string& csc = Configuracoes().Geral().CSC();
  if (!csc.empty()) return csc;
  // Without the taxpayer's code the hash is made with one built from the issuer's CNPJ root,
  // the year of issue and part of the token id: public data, which the state will refuse, so
  // the missing setting is told (never the codes themselves).
  bool tratado = false;
  FazerLog("AVISO: CSC da NFC-e não configurado; o QR Code foi gerado sem o código de segurança do contribuinte",
           tratado);
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(rtl::Now(), ano, mes, dia);
  const std::string seculo = std::to_string(ano / 100);
  return (chave.size() >= 14 ? chave.substr(6, 8) : std::string()) + seculo +
         (chave.size() >= 4 ? chave.substr(2, 2) : std::string()) +
         (tokenId.size() > 2 ? tokenId.substr(2, 4) : std::string());
}

std::string TOrvoNFe::HashQRCode(const std::string& parametros, const std::string& chave, TqzdVersaoQrCode versao) {
  const std::string token = TokenId(versao);
  return Sha1Hexa(foundation::TextoParaAnsi(parametros + token + CodigoCSC(chave, token)));
}

std::string TOrvoNFe::GetURLQRCodeV1(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, const std::string& chave,
                                     const std::string& destinatario, rtl::TDateTime dhEmi, rtl::Currency vNF,
                                     rtl::Currency vICMS, const std::string& digVal) {
  std::string parametros = "chNFe=" + chave + "&nVersao=100&tpAmb=" + TipoAmbienteTexto(TipoAmbiente);
  if (!destinatario.empty()) parametros += "&cDest=" + destinatario;
  parametros += "&dhEmi=" + HexaDoEstado(DataHoraComFuso(dhEmi, CUF), CUF) + "&vNF=" + DuasCasas(vNF) +
                "&vICMS=" + DuasCasas(vICMS) + "&digVal=" + HexaDoEstado(digVal, CUF) + "&cIdToken=";
  const std::string hash = HashQRCode(parametros, chave, TqzdVersaoQrCode::veqr100);
  const std::string url = URLQRCode(CUF, TipoAmbiente, TqzdVersaoQrCode::veqr100);
  return url + (url.find('?') == std::string::npos ? "?" : "&") + parametros + TokenId(TqzdVersaoQrCode::veqr100) +
         "&cHashQRCode=" + hash;
}

std::string TOrvoNFe::GetURLQRCodeV2(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, const std::string& chave,
                                     rtl::TDateTime dhEmi, rtl::Currency vNF, const std::string& digVal,
                                     TqzdVersaoQrCode versao) {
  std::string parametros = chave + "|" + VersaoQrCodeNFeToText(versao) + "|" + TipoAmbienteTexto(TipoAmbiente) + "|";
  if (Offline(chave)) parametros += Dia(dhEmi) + "|" + DuasCasas(vNF) + "|" + HexaDoEstado(digVal, CUF) + "|";
  const std::string hash = HashQRCode(parametros, chave, versao);
  const std::string url = URLQRCode(CUF, TipoAmbiente, versao);
  return url + (url.find("?p=") == std::string::npos ? "?p=" : "") + parametros + TokenId(versao) + "|" + hash;
}

std::string TOrvoNFe::GetURLQRCodeV3(const TNFe& FNFe) {
  const std::string chave = foundation::FiltrarDigitos(FNFe.infNFe.ID);
  std::string parametros = chave + "|3|" + TipoAmbienteTexto(FNFe.Ide.tpAmb);
  if (Offline(chave)) {
    const std::string estrangeiro = rtl::Trim(FNFe.Dest.idEstrangeiro);
    const std::string documento = foundation::FiltrarDigitos(FNFe.Dest.CNPJCPF);
    std::string tipo;
    if (!estrangeiro.empty()) tipo = "3";
    if (documento.size() == 11) tipo = "2";
    if (documento.size() == 14) tipo = "1";
    parametros += "|" + Dia(FNFe.Ide.dEmi) + "|" + DuasCasas(FNFe.Total.ICMSTot.vNF) + "|" + tipo + "|" +
                  (!estrangeiro.empty() ? estrangeiro : documento);
    parametros += "|" + SSL().CalcHash(foundation::TextoParaAnsi(parametros), dfe::dgstSHA1, dfe::outBase64, true);
  }
  const std::string url = URLQRCode(FNFe.Ide.cUF, FNFe.Ide.tpAmb, TqzdVersaoQrCode::veqr300);
  return url + (url.find("?p=") == std::string::npos ? "?p=" : "") + parametros;
}

std::string TOrvoNFe::GetURLQRCode(int CUF, dfe::TOrvoTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                                   const std::string& Destinatario, rtl::TDateTime DataHoraEmissao,
                                   rtl::Currency ValorTotalNF, rtl::Currency ValorTotalICMS,
                                   const std::string& DigestValue, double Versao) {
  bool ok = false;
  const TqzdVersaoQrCode versao =
      AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, FloatToVersaoDFNFe(ok, Versao));
  const std::string chave = foundation::FiltrarDigitos(AChaveNFe);
  if (versao < TqzdVersaoQrCode::veqr200)
    return GetURLQRCodeV1(CUF, TipoAmbiente, chave, rtl::Trim(Destinatario), DataHoraEmissao, ValorTotalNF,
                          ValorTotalICMS, DigestValue);
  return GetURLQRCodeV2(CUF, TipoAmbiente, chave, DataHoraEmissao, ValorTotalNF, DigestValue, versao);
}

std::string TOrvoNFe::GetURLQRCode(const TNFe& FNFe) {
  bool ok = false;
  const TqzdVersaoQrCode versao =
      AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, FloatToVersaoDFNFe(ok, FNFe.infNFe.Versao));
  const std::string chave = foundation::FiltrarDigitos(FNFe.infNFe.ID);
  switch (versao) {
    case TqzdVersaoQrCode::veqr200:
      return GetURLQRCodeV2(FNFe.Ide.cUF, FNFe.Ide.tpAmb, chave, FNFe.Ide.dEmi, FNFe.Total.ICMSTot.vNF,
                            FNFe.signature.DigestValue, versao);
    case TqzdVersaoQrCode::veqr300: return GetURLQRCodeV3(FNFe);
    default:
      return GetURLQRCodeV1(FNFe.Ide.cUF, FNFe.Ide.tpAmb, chave, DestinatarioDoDocumento(FNFe), FNFe.Ide.dEmi,
                            FNFe.Total.ICMSTot.vNF, FNFe.Total.ICMSTot.vICMS, FNFe.signature.DigestValue);
  }
}

// ---- Contingency data key ------------------------------------------------------------------------

std::string TOrvoNFe::GerarChaveContingencia(const TNFe& FNFe) {
  const bool exterior = FNFe.Dest.EnderDest.UF == "EX";
  std::string chave;
  if (exterior) {
    chave = "99";
  } else {
    const int cMun = FNFe.Ide.tpNF == TTipoNFe::tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
    chave = std::to_string(cMun).substr(0, 2);
  }
  switch (FNFe.Ide.tpEmis) {
    case dfe::TOrvoTipoEmissao::teContingencia: chave += "2"; break;
    case dfe::TOrvoTipoEmissao::teFSDA: chave += "5"; break;
    case dfe::TOrvoTipoEmissao::teSVCAN: chave += "6"; break;
    case dfe::TOrvoTipoEmissao::teSVCRS: chave += "7"; break;
    default: chave += "0";
  }
  chave += exterior ? std::string(14, '0') : foundation::PreencherComZeros(rtl::Trim(FNFe.Dest.CNPJCPF), 14);
  chave += foundation::PreencherComZeros(std::to_string(dfe::CentavosDoValor(FNFe.Total.ICMSTot.vNF)), 14);
  chave += FNFe.Total.ICMSTot.vICMS != rtl::Currency() ? "1" : "2";
  chave += FNFe.Total.ICMSTot.vST != rtl::Currency() ? "1" : "2";
  chave += Dia(FNFe.Ide.dEmi);
  return chave + std::to_string(CalcularDigitoChaveContingencia(chave));
}

int TOrvoNFe::CalcularDigitoChaveContingencia(const std::string& AChave) {
  return dfe::DigitoChaveContingencia(AChave);
}

}  // namespace orvo::nfe
