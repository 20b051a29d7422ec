// nfse/model/nfse_parametros.cpp — the INI forms of the request parameters.
#include "nfse/model/nfse_parametros.h"

#include "foundation/util_filesio.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {

namespace {

// A date-time day first; 0 (no date) when missing or blank. One that is no date stops the reading
// naming its key, never no date in its place: the request would go for another period.
rtl::TDateTime LerDataHora(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  return ini::DataDoIni(ini, secao, chave);
}

int32_t LerInteiro(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave, int32_t padrao) {
  return foundation::InteiroDoFormularioIni(ini, secao, chave, padrao);
}

}  // namespace

bool TInfConsultaNFSe::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "ConsultarNFSe";
  tpConsulta = ini::CodigoDoIni(ini, s, "tpConsulta", "1", StrParatpConsulta);
  tpPeriodo = ini::CodigoDoIni(ini, s, "tpPeriodo", "1", StrParatpPeriodo);
  tpRetorno = ini::CodigoDoIni(ini, s, "tpRetorno", "XML", StrParatpRetorno);
  NumeroIniNFSe = ini.ReadString(s, "NumeroIniNFSe", "");
  NumeroFinNFSe = ini.ReadString(s, "NumeroFinNFSe", "");
  SerieNFSe = ini.ReadString(s, "SerieNFSe", "");
  NumeroLote = ini.ReadString(s, "NumeroLote", "");
  DataInicial = LerDataHora(ini, s, "DataInicial");
  DataFinal = LerDataHora(ini, s, "DataFinal");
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
  Pagina = LerInteiro(ini, s, "Pagina", 1);
  NumeroRps = ini.ReadString(s, "NumeroRps", "");
  DataRecibo = LerDataHora(ini, s, "DataRecibo");
  return true;
}

bool TInfConsultaLinkNFSe::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "ConsultarLinkNFSe";
  Competencia = LerDataHora(ini, s, "Competencia");
  DtEmissao = LerDataHora(ini, s, "DtEmissao");
  NumeroRps = LerInteiro(ini, s, "NumeroRps", 0);
  NumeroNFSe = ini.ReadString(s, "NumeroNFSe", "");
  SerieNFSe = ini.ReadString(s, "SerieNFSe", "");
  SerieRps = ini.ReadString(s, "SerieRps", "");
  TipoRps = ini.ReadString(s, "TipoRps", "");
  CnpjCpfToma = ini.ReadString(s, "CnpjCpfToma", "");
  Pagina = LerInteiro(ini, s, "Pagina", 0);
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
  NumeroRps = LerInteiro(ini, s, "NumeroRps", 0);
  SerieRps = ini.ReadString(s, "SerieRps", "");
  ValorNFSe = foundation::DecimalDoFormularioIni(ini, s, "ValorNFSe", 0);
  CodVerificacao = ini.ReadString(s, "CodVerificacao", "");
  email = ini.ReadString(s, "email", "");
  NumeroNFSeSubst = ini.ReadString(s, "NumeroNFSeSubst", "");
  SerieNFSeSubst = ini.ReadString(s, "SerieNFSeSubst", "");
  CodServ = ini.ReadString(s, "CodServ", "");
  CodMunicipio = LerInteiro(ini, s, "CodMunicipio", 0);
  CNPJCPFTomador = ini.ReadString(s, "CNPJCPFTomador", "");
  return true;
}

bool TInfEvento::LerFromIni(std::string_view AIniStr) {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniStr, ini);
  constexpr std::string_view s = "Evento";
  TpedRegEvento& p = pedRegEvento;
  p.tpAmb = LerInteiro(ini, s, "tpAmb", 0);
  p.verAplic = ini.ReadString(s, "verAplic", "");
  p.dhEvento = LerDataHora(ini, s, "dhEvento");
  p.chNFSe = ini.ReadString(s, "chNFSe", "");
  p.nPedRegEvento = LerInteiro(ini, s, "nPedRegEvento", 0);
  p.tpEvento = ini::CodigoDoIni(ini, s, "tpEvento", "e101101", StrParatpEvento);
  p.cMotivo = LerInteiro(ini, s, "cMotivo", 0);
  p.xMotivo = ini.ReadString(s, "xMotivo", "");
  p.chSubstituta = ini.ReadString(s, "chSubstituta", "");
  return true;
}

}  // namespace orvo::nfse
