#include "sat/qzd_rede.h"

#include <array>

#include "dfe/dfe_conversao.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "sat/qzd_rede_r.h"
#include "sat/qzd_rede_w.h"

namespace orvo::sat {

namespace {

constexpr std::array<std::string_view, 2> kCodigosInterface = {"ETHE", "WIFI"};
constexpr std::array kInterfaces = {TTipoInterface::infETHE, TTipoInterface::infWIFI};
constexpr std::array<std::string_view, 6> kCodigosSeguranca = {"", "WEP", "WPA", "WPA2", "WPAPERSONAL", "WPAENTERPRISE"};
constexpr std::array kSeguranca = {TSegSemFio::segNONE, TSegSemFio::segWEP, TSegSemFio::segWPA,
                                   TSegSemFio::segWPA2, TSegSemFio::segWPA_PERSONAL, TSegSemFio::segWPA_ENTERPRISE};
constexpr std::array<std::string_view, 3> kCodigosLan = {"DHCP", "PPPoE", "IPFIX"};
constexpr std::array kLans = {TTipoLan::lanDHCP, TTipoLan::lanPPPoE, TTipoLan::lanIPFIX};

}  // namespace

std::string TipoInterfaceParaCodigo(TTipoInterface valor) {
  return dfe::ProcurarCodigoPorEnumerado(valor, kCodigosInterface, kInterfaces);
}
TTipoInterface CodigoParaTipoInterface(bool& ok, std::string_view codigo) {
  return dfe::ProcurarEnumeradoPorCodigo(ok, codigo, kCodigosInterface, kInterfaces);
}
std::string SegSemFioParaCodigo(TSegSemFio valor) {
  return dfe::ProcurarCodigoPorEnumerado(valor, kCodigosSeguranca, kSeguranca);
}
TSegSemFio CodigoParaSegSemFio(bool& ok, std::string_view codigo) {
  return dfe::ProcurarEnumeradoPorCodigo(ok, codigo, kCodigosSeguranca, kSeguranca);
}
std::string TipoLanParaCodigo(TTipoLan valor) { return dfe::ProcurarCodigoPorEnumerado(valor, kCodigosLan, kLans); }
TTipoLan CodigoParaTipoLan(bool& ok, std::string_view codigo) {
  return dfe::ProcurarEnumeradoPorCodigo(ok, codigo, kCodigosLan, kLans);
}

void TRede::Clear() { *this = TRede(); }

std::string TRede::GetXMLString() {
  TRedeW writer(*this);
  writer.Opcoes().IdentarXML = true;
  writer.Opcoes().TamanhoIdentacao = 3;
  writer.GerarXml();
  // The document declares UTF-8 and stays UTF-8, so keys and passwords reach the device as
  // they were typed.
  return writer.Gerador().ArquivoFormatoXML;
}

void TRede::SetXMLString(std::string_view AValue) {
  TRedeR reader(*this);
  reader.Leitor.Arquivo = rtl::InputToUtf8(AValue);
  reader.LerXml();
}

bool TRede::LoadFromFile(const std::string& AFileName) {
  SetXMLString(foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(AFileName)));
  return true;
}

bool TRede::SaveToFile(const std::string& AFileName, bool /*ApenasTagsAplicacao*/) {
  // The indented document ends each of its lines with CR LF already.
  foundation::SobrescreverArquivo(AFileName, AsXMLString(), false);
  return true;
}

}  // namespace orvo::sat
