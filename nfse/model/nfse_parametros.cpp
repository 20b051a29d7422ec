// nfse/model/nfse_parametros.cpp — the INI forms of the request parameters.
#include "nfse/model/nfse_parametros.h"

#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {

namespace {

// A date-time in the regional date format; 0 when missing or when it does not read.
rtl::TDateTime LerDataHora(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  return foundation::TextoParaDataHoraOuPadrao(ini.ReadString(secao, chave, ""), "", 0);
}

}  // namespace

bool TInfConsultaNFSe::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "ConsultarNFSe";
  bool ok = false;
  tpConsulta = StrParatpConsulta(ok, ini.ReadString(s, "tpConsulta", "1"));
  tpPeriodo = StrParatpPeriodo(ok, ini.ReadString(s, "tpPeriodo", "1"));
  tpRetorno = StrParatpRetorno(ok, ini.ReadString(s, "tpRetorno", "XML"));
  NumeroIniNFSe = ini.ReadString(s, "NumeroIniNFSe", "");
  NumeroFinNFSe = ini.ReadString(s, "NumeroFinNFSe", "");
  SerieNFSe = ini.ReadString(s, "SerieNFSe", "");
  NumeroLote = ini.ReadString(s, "NumeroLote", "");
  DataInicial = foundation::TextoParaDataHora(ini.ReadString(s, "DataInicial", "0"));
  DataFinal = foundation::TextoParaDataHora(ini.ReadString(s, "DataFinal", "0"));
  CNPJPrestador = ini.ReadString(s, "CNPJPrestador", "");
  IMPrestador = ini.ReadString(s, "IMPrestador", "");
  CNPJTomador = ini.ReadString(s, "CNPJTomador", "");
  IMTomador = ini.ReadString(s, "IMTomador", "");
  CNPJInter = ini.ReadString(s, "CNPJInter", "");
  IMInter = ini.ReadString(s, "IMInter", "");
  RazaoInter = ini.ReadString(s, "RazaoInter", "");
  CadEconomico = ini.ReadString(s, "CadEconomico", "");
  CodServ = ini.ReadString(s, "CodServ", "");
  CodVerificacao = ini.ReadString(s, "CodVerificacao", "");
  ChaveNFSe = ini.ReadString(s, "ChaveNFSe", "");
  Pagina = ini.ReadInteger(s, "Pagina", 1);
  NumeroRps = ini.ReadString(s, "NumeroRps", "");
  DataRecibo = foundation::TextoParaDataHora(ini.ReadString(s, "DataRecibo", "0"));
  return true;
}

bool TInfConsultaLinkNFSe::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "ConsultarLinkNFSe";
  Competencia = LerDataHora(ini, s, "Competencia");
  DtEmissao = LerDataHora(ini, s, "DtEmissao");
  NumeroRps = ini.ReadInteger(s, "NumeroRps", 0);
  NumeroNFSe = ini.ReadString(s, "NumeroNFSe", "");
  SerieNFSe = ini.ReadString(s, "SerieNFSe", "");
  SerieRps = ini.ReadString(s, "SerieRps", "");
  TipoRps = ini.ReadString(s, "TipoRps", "");
  CnpjCpfToma = ini.ReadString(s, "CnpjCpfToma", "");
  Pagina = ini.ReadInteger(s, "Pagina", 0);
  return true;
}

bool TInfCancelamento::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "CancelarNFSe";
  NumeroNFSe = ini.ReadString(s, "NumeroNFSe", "");
  SerieNFSe = ini.ReadString(s, "SerieNFSe", "");
  ChaveNFSe = ini.ReadString(s, "ChaveNFSe", "");
  DataEmissaoNFSe = LerDataHora(ini, s, "DataEmissaoNFSe");
  CodCancelamento = ini.ReadString(s, "CodCancelamento", "");
  MotCancelamento = ini.ReadString(s, "MotCancelamento", "");
  NumeroLote = ini.ReadString(s, "NumeroLote", "");
  NumeroRps = ini.ReadInteger(s, "NumeroRps", 0);
  SerieRps = ini.ReadString(s, "SerieRps", "");
  ValorNFSe = foundation::TextoParaFloatOuPadrao(ini.ReadString(s, "ValorNFSe", ""), 0);
  CodVerificacao = ini.ReadString(s, "CodVerificacao", "");
  email = ini.ReadString(s, "email", "");
  NumeroNFSeSubst = ini.ReadString(s, "NumeroNFSeSubst", "");
  SerieNFSeSubst = ini.ReadString(s, "SerieNFSeSubst", "");
  CodServ = ini.ReadString(s, "CodServ", "");
  CodMunicipio = ini.ReadInteger(s, "CodMunicipio", 0);
  CNPJCPFTomador = ini.ReadString(s, "CNPJCPFTomador", "");
  return true;
}

bool TInfEvento::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "Evento";
  TpedRegEvento& p = pedRegEvento;
  p.tpAmb = ini.ReadInteger(s, "tpAmb", 0);
  p.verAplic = ini.ReadString(s, "verAplic", "");
  p.dhEvento = LerDataHora(ini, s, "dhEvento");
  p.chNFSe = ini.ReadString(s, "chNFSe", "");
  p.nPedRegEvento = ini.ReadInteger(s, "nPedRegEvento", 0);
  bool ok = false;
  p.tpEvento = StrParatpEvento(ok, ini.ReadString(s, "tpEvento", "e101101"));
  p.cMotivo = ini.ReadInteger(s, "cMotivo", 0);
  p.xMotivo = ini.ReadString(s, "xMotivo", "");
  p.chSubstituta = ini.ReadString(s, "chSubstituta", "");
  return true;
}

}  // namespace orvo::nfse
