// nfse/providers/bwsistemas/nfse_provider_bwsistemas.cpp — BWSistemas's settings, writer, envelopes,
// regime codes and client.
#include "nfse/providers/bwsistemas/nfse_provider_bwsistemas.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

constexpr const char* kSenhaMascaradaBWSistemas = "********";

const TTabelaCodigosMembro<TnfseRegimeEspecialTributacao, 7> kRegimesBWSistemas{
    {TnfseRegimeEspecialTributacao::retNenhum, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal,
     TnfseRegimeEspecialTributacao::retEstimativa, TnfseRegimeEspecialTributacao::retSociedadeProfissionais,
     TnfseRegimeEspecialTributacao::retCooperativa, TnfseRegimeEspecialTributacao::retMicroempresarioIndividual,
     TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP},
    {"0", "1", "2", "3", "4", "5", "6"},
    {"Nenhum", "Microempresa municipal", "Estimativa", "Sociedade de profissionais", "Cooperativa",
     "Microempresário Individual (MEI)", "Microempresário e Empresa de Pequeno Porte (ME EPP)"}};

std::string CredenciaisBWSistemas(const std::string& AUsuario, const std::string& ASenhaEscapada) {
  return "<Credenciais><UserName>" + EscaparValorAbrasf(AUsuario) + "</UserName><Password>" + ASenhaEscapada +
         "</Password></Credenciais>";
}

std::string ElementoSenhaBWSistemas(const std::string& ASenhaEscapada) {
  return "<Password>" + ASenhaEscapada + "</Password>";
}

}  // namespace

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceBWSistemas200::DadosUsuario() const {
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  return CredenciaisBWSistemas(emitente.WSUser, EscaparValorAbrasf(emitente.WSSenha));
}

std::string TOrvoNFSeXWebserviceBWSistemas200::Enviar(const std::string& AAcao, const std::string& AMsg,
                                                     const std::string& ACorpo, const std::string& AResposta) {
  MsgOrig = AMsg;
  return EnviarRequisicao(AAcao, ACorpo, {AResposta},
                          {std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\""});
}

std::string TOrvoNFSeXWebserviceBWSistemas200::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar("/GerarNfse", AMSG, AMSG, "GerarNfseResposta");
}

std::string TOrvoNFSeXWebserviceBWSistemas200::ConsultarNFSePorFaixa(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarNfseFaixa", AMSG, DadosUsuario() + AMSG, "ConsultarNfseFaixaResposta");
}

std::string TOrvoNFSeXWebserviceBWSistemas200::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarNfsePorRps", AMSG,
                DadosUsuario() + "<ConsultarNfseRpsEnvio>" + AMSG + "</ConsultarNfseRpsEnvio>",
                "ConsultarNfseRpsResposta");
}

std::string TOrvoNFSeXWebserviceBWSistemas200::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar("/CancelarNfse", AMSG, "<CancelarNfseEnvio>" + DadosUsuario() + AMSG + "</CancelarNfseEnvio>",
                "CancelarNfseResposta");
}

std::string TOrvoNFSeXWebserviceBWSistemas200::SubstituirNFSe(const std::string&, const std::string& AMSG) {
  return Enviar("/SubstituirNfse", AMSG, "<SubstituirNfseEnvio>" + DadosUsuario() + AMSG + "</SubstituirNfseEnvio>",
                "SubstituirNfseResposta");
}

std::string TOrvoNFSeXWebserviceBWSistemas200::MontarEnvelope(const std::string& AMessage,
                                                             const std::string& ASoapAction,
                                                             const std::string& ASoapHeader,
                                                             const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string senha = EscaparValorAbrasf(Configuracoes().Geral().Emitente.WSSenha);
  if (!senha.empty()) {
    const std::string enviado = ElementoSenhaBWSistemas(senha);
    const std::string mascarado = ElementoSenhaBWSistemas(kSenhaMascaradaBWSistemas);
    EnvioParaArquivo = CopiaComCredencialMascarada(envelope, enviado, mascarado);
    const std::string msg = CopiaComCredencialMascarada(MsgOrig, enviado, mascarado);
    if (!msg.empty()) MsgOrig = msg;
  }
  return envelope;
}

// The answer comes inline or escaped: the entities decoded, then every "&" left bare by the decoding
// of an inline text ("A &amp; B") escaped again, so the answer still parses.
std::string TOrvoNFSeXWebserviceBWSistemas200::TratarXmlRetornado(const std::string& AXml) {
  const std::string decodificado =
      AplicarPassoLimpeza({TTipoPassoLimpeza::TraduzirEntidades}, TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml));
  return AplicarPassoLimpeza({TTipoPassoLimpeza::EscaparEComercial}, decodificado);
}

// ---- Provider ------------------------------------------------------------------------------------

namespace {

void ConfigurarBWSistemas200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaLote = false;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = false;
  s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarRps = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.00";
  ws.AtribVerLote = "versao";
  p.ConfigSchemas().Validar = false;
}

// Every value and the special regime always written; the "Servico" group as BWSistemas's: the
// PIS/COFINS codes before "IssRetido", the NBS code after the municipal tax code, fewer of the
// layout's elements.
void AjustarEscritaBWSistemas200(TNFSeW_ABRASFv2& w) {
  for (int32_t* o : {&w.NrOcorrValorDeducoes, &w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorInss,
                     &w.NrOcorrValorCsll, &w.NrOcorrOutrasRet, &w.NrOcorrValorIss, &w.NrOcorrAliquota,
                     &w.NrOcorrDescIncond, &w.NrOcorrDescCond, &w.NrOcorrValorIr, &w.NrOcorrRegimeEspecialTributacao})
    *o = 1;
  using enum TOrvoTipoCampo;
  w.CamposServico.InserirAntes(
      "IssRetido", {.Chave = "CodSitTribPisCofins", .Tag = "CodSitTribPisCofins", .Id = "#39", .Max = 2, .Ocorrencia = 1,
                    .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant { return CSTPisParaStr(e.NFSe->Servico.Valores.CSTPis); },
                    .Descricao = "Situacao Tributaria do PIS/COFINS"});
  w.CamposServico.InserirAntes(
      "IssRetido", {.Chave = "TipoRetPisCofins", .Tag = "TipoRetPisCofins", .Id = "#40", .Max = 1, .Ocorrencia = 1,
                    .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
                      return tpRetPisCofinsParaStr(e.NFSe->Servico.Valores.tpRetPisCofins);
                    },
                    .Descricao = "Tipo de Retencao do PIS/COFINS"});
  w.CamposServico.MoverApos("CodigoNbs", "CodigoTributacaoMunicipio");
  w.CamposServico.Remover({"CodigoNbsAposTributacao", "CodigoTributacaoMunicipio_2", "CodigoServicoNacional",
                           "Discriminacao_2", "CodigoMunicipio_2", "OutrasInformacoes", "InfAdicional",
                           "GrupoAposInfAdicional", "ListaItensServico"});
}

// The cancellation is only the layout's "Pedido": the client wraps it with the credentials.
constexpr TAjustePedido kAjustesBWSistemas[] = {
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Extrair, "Pedido"},
};

}  // namespace

const TOrvoNFSeProviderBWSistemas200::TLinha kLinhaBWSistemas200{
    .Configurar = &ConfigurarBWSistemas200,
    .AjustarEscrita = &AjustarEscritaBWSistemas200,
    .Declaracao = {}, .AjustesPedido = kAjustesBWSistemas};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderBWSistemas200::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceBWSistemas200>(*this, Owner(), AMetodo, "text/xml");
}

void TOrvoNFSeProviderBWSistemas200::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string elemento = Params.Prefixo + Params.TagEnvio;
  Response.ArquivoEnvio = "<" + elemento + ">" +
                          CredenciaisBWSistemas(emitente.WSUser, EscaparValorAbrasf(emitente.WSSenha)) + Params.Xml +
                          "</" + elemento + ">";
}

std::string TOrvoNFSeProviderBWSistemas200::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimesBWSistemas.Codigo(t);
}

TnfseRegimeEspecialTributacao TOrvoNFSeProviderBWSistemas200::StrToRegimeEspecialTributacao(bool& ok,
                                                                                          std::string_view s) {
  return kRegimesBWSistemas.Valor(ok, s);
}

}  // namespace orvo::nfse
