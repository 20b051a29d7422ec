// nfse/config/nfse_parametros_provedor.cpp — Params look-ups and the endpoint loaders.
#include "nfse/config/nfse_parametros_provedor.h"

#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

// ---- TOrvoNFSeXConfigParams ---------------------------------------------------------------

void TOrvoNFSeXConfigParams::SetAsString(std::string_view AValue) {
  const std::string texto = rtl::Trim(AValue);
  if (texto == FAsString) return;
  // The list is the text's alone: what an earlier municipality or provider gave goes.
  Clear();
  FAsString = texto;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t barra = texto.find('|', inicio);
    std::string parte = texto.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio);
    for (char& c : parte)
      if (c == ':') c = '=';
    // A flag written without its ":" ("NaoDividir100") is the same flag, with no value.
    if (!parte.empty() && parte.find('=') == std::string::npos) parte += '=';
    if (!parte.empty()) Add(std::move(parte));
    if (barra == std::string::npos) break;
    inicio = barra + 1;
  }
}

bool TOrvoNFSeXConfigParams::TemParametro(std::string_view AParam) const {
  return IndexOfName(rtl::Trim(AParam)) >= 0;
}

std::string TOrvoNFSeXConfigParams::ValorParametro(std::string_view AParam) const { return Values(AParam); }

bool TOrvoNFSeXConfigParams::ParamTemValor(std::string_view AParam, std::string_view AValor) const {
  return rtl::Utf8LowerCase(ValorParametro(AParam)).find(rtl::Utf8LowerCase(AValor)) != std::string::npos;
}

// ---- TConfigGeral -------------------------------------------------------------------------------

void TConfigGeral::LoadParams(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Params.SetAsString(AINI.ReadString(ASession, "Params", ""));
}

void TConfigGeral::LoadParams(const rtl::TMemIniFile& AINI, std::string_view AMunicipio, std::string_view AProvedor) {
  std::string texto = rtl::Trim(AINI.ReadString(AMunicipio, "Params", ""));
  const std::string provedor = rtl::Trim(AINI.ReadString(AProvedor, "Params", ""));
  if (!texto.empty() && !provedor.empty()) texto += '|';
  Params.SetAsString(texto + provedor);
}

// ---- TConfigWebServices ---------------------------------------------------------------------------

namespace {

// Every endpoint of an environment: "Recepcionar" first, the default of the others.
void CarregarUrls(TWebserviceInfo& info, const rtl::TMemIniFile& ini, std::string_view secao, const std::string& prefixo) {
  info.Recepcionar = ini.ReadString(secao, prefixo + "Recepcionar", "");
  const auto ler = [&](std::string& campo, const char* servico) {
    campo = ini.ReadString(secao, prefixo + servico, info.Recepcionar);
  };
  ler(info.ConsultarSituacao, "ConsultarSituacao");
  ler(info.ConsultarLote, "ConsultarLote");
  ler(info.ConsultarNFSeRps, "ConsultarNFSeRps");
  ler(info.ConsultarNFSe, "ConsultarNFSe");
  ler(info.ConsultarLinkNFSe, "ConsultarLinkNFSe");
  ler(info.CancelarNFSe, "CancelarNFSe");
  ler(info.GerarNFSe, "GerarNFSe");
  ler(info.RecepcionarSincrono, "RecepcionarSincrono");
  ler(info.SubstituirNFSe, "SubstituirNFSe");
  ler(info.AbrirSessao, "AbrirSessao");
  ler(info.FecharSessao, "FecharSessao");
  ler(info.GerarToken, "GerarToken");
  ler(info.EnviarEvento, "EnviarEvento");
  ler(info.ConsultarEvento, "ConsultarEvento");
  ler(info.ConsultarDFe, "ConsultarDFe");
  ler(info.ConsultarParam, "ConsultarParam");
  ler(info.ObterDANFSE, "ObterDANFSE");
  ler(info.ConsultarNFSePorChave, "ConsultarNFSePorChave");
  ler(info.ConsultarNFSePorFaixa, "ConsultarNFSePorFaixa");
  ler(info.ConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado");
  ler(info.ConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado");
  ler(info.TesteEnvio, "TesteEnvio");
  ler(info.ConsultarSeqRps, "ConsultarSeqRps");
}

// One national-standard service of a provider with its own API, from the "PadraoNacional"
// section; the name must be one of the seven services.
void CarregarUrlPadraoNacional(TWebserviceInfo& info, const rtl::TMemIniFile& ini, std::string_view servico,
                               const std::string& prefixo) {
  constexpr std::string_view kSecao = "PadraoNacional";
  switch (StrParaServicoAPIPadraoNacional(servico)) {
    case TServicoAPIPadraoNacional::sapnConsultarNFSeRPS:
      info.ConsultarNFSeRps = ini.ReadString(kSecao, prefixo + "ConsultarNFSeRps", "");
      break;
    case TServicoAPIPadraoNacional::sapnConsultarNFSePorChave:
      info.ConsultarNFSePorChave = ini.ReadString(kSecao, prefixo + "ConsultarNFSePorChave", "");
      break;
    case TServicoAPIPadraoNacional::sapnEnviarEvento:
      info.EnviarEvento = ini.ReadString(kSecao, prefixo + "EnviarEvento", "");
      break;
    case TServicoAPIPadraoNacional::sapnConsultarEvento:
      info.ConsultarEvento = ini.ReadString(kSecao, prefixo + "ConsultarEvento", "");
      break;
    case TServicoAPIPadraoNacional::sapnConsultarDFe:
      info.ConsultarDFe = ini.ReadString(kSecao, prefixo + "ConsultarDFe", "");
      break;
    case TServicoAPIPadraoNacional::sapnConsultarParam:
      info.ConsultarParam = ini.ReadString(kSecao, prefixo + "ConsultarParam", "");
      break;
    case TServicoAPIPadraoNacional::sapnObterDANFSE:
      info.ObterDANFSE = ini.ReadString(kSecao, prefixo + "ObterDANFSE", "");
      break;
  }
}

}  // namespace

void TConfigWebServices::LoadUrlProducao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  CarregarUrls(Producao, AINI, ASession, "Pro");
}
void TConfigWebServices::LoadUrlHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  CarregarUrls(Homologacao, AINI, ASession, "Hom");
}
void TConfigWebServices::LoadLinkUrlProducao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Producao.LinkURL = AINI.ReadString(ASession, "ProLinkURL", "");
}
void TConfigWebServices::LoadLinkUrlHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Homologacao.LinkURL = AINI.ReadString(ASession, "HomLinkURL", "");
}
void TConfigWebServices::LoadNameSpaceProducao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Producao.NameSpace = AINI.ReadString(ASession, "ProNameSpace", "");
}
void TConfigWebServices::LoadNameSpaceHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Homologacao.NameSpace = AINI.ReadString(ASession, "HomNameSpace", "");
}
void TConfigWebServices::LoadXMLNameSpaceProducao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Producao.XMLNameSpace = AINI.ReadString(ASession, "ProXMLNameSpace", "");
}
void TConfigWebServices::LoadXMLNameSpaceHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Homologacao.XMLNameSpace = AINI.ReadString(ASession, "HomXMLNameSpace", "");
}
void TConfigWebServices::LoadSoapActionProducao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Producao.SoapAction = AINI.ReadString(ASession, "ProSoapAction", "");
}
void TConfigWebServices::LoadSoapActionHomologacao(const rtl::TMemIniFile& AINI, std::string_view ASession) {
  Homologacao.SoapAction = AINI.ReadString(ASession, "HomSoapAction", "");
}
void TConfigWebServices::LoadUrlProducaoAPIPadraoNacional(const rtl::TMemIniFile& AINI, std::string_view AService) {
  CarregarUrlPadraoNacional(Producao, AINI, AService, "Pro");
}
void TConfigWebServices::LoadUrlHomologacaoAPIPadraoNacional(const rtl::TMemIniFile& AINI,
                                                             std::string_view AService) {
  CarregarUrlPadraoNacional(Homologacao, AINI, AService, "Hom");
}

}  // namespace orvo::nfse
