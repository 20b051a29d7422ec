// nfse/providers/simpliss/nfse_provider_simpliss.cpp — SimplISS 1.00: settings, the RPS's item
// list, the INI items, the special-regime codes, the renamed outer element and the client.
#include "nfse/providers/simpliss/nfse_provider_simpliss.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

const std::string kNameSpaceSimplISS = std::string(kBaseSimplISS) + "/Nfse/arquivos/nfse_3.xsd";
const std::string kAcaoBaseSimplISS = std::string(kBaseSimplISS) + "/Sistema.Ws.Nfse/INfseService/";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSimplISS() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "sis:RecepcionarLoteRps", TLocalNameSpace::Envelope, "RecepcionarLoteRps", "", "",
     TEmpacotamento::Elementos, {"RecepcionarLoteRpsResult"}},
    {TMetodo::tmConsultarSituacao, "sis:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope, "ConsultarSituacaoLoteRps",
     "", "", TEmpacotamento::Elementos, {"ConsultarSituacaoLoteRpsResult"}},
    {TMetodo::tmConsultarLote, "sis:ConsultarLoteRps", TLocalNameSpace::Envelope, "ConsultarLoteRps", "", "",
     TEmpacotamento::Elementos, {"ConsultarLoteRpsResult"}},
    {TMetodo::tmConsultarNFSePorRps, "sis:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "ConsultarNfsePorRps", "",
     "", TEmpacotamento::Elementos, {"ConsultarNfsePorRpsResult"}},
    {TMetodo::tmConsultarNFSe, "sis:ConsultarNfse", TLocalNameSpace::Envelope, "ConsultarNfse", "", "",
     TEmpacotamento::Elementos, {"ConsultarNfseResult"}},
    {TMetodo::tmCancelarNFSe, "sis:CancelarNfse", TLocalNameSpace::Envelope, "CancelarNfse", "", "",
     TEmpacotamento::Elementos, {"CancelarNfseResult"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaSimplISS[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparPrefixos},
};


// The envelope's declarations, in this order.
const std::string kDeclaracoesSimplISS = " xmlns:sis=\"" + std::string(kBaseSimplISS) + "/Sistema.Ws.Nfse\" xmlns:sis1=\"" +
                                         kBaseSimplISS + "/Sistema.Ws.Nfse.Cn\" xmlns:nfse=\"" + kNameSpaceSimplISS +
                                         "\"";

constexpr const char* kSenhaMascaradaSimplISS = "********";

std::string ElementoSimplISS(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                             const std::string& ACabecalho, const std::string& AMensagem) {
  const TEmitenteConfNFSe& emitente = AOwner.Configuracoes().Geral().Emitente;
  return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho,
                                AMensagem + "<sis:pParam>" + ElementoComValor("sis1:P1", emitente.WSUser) +
                                    ElementoComValor("sis1:P2", emitente.WSSenha) + "</sis:pParam>");
}

TCredencialDoEnvelope CredencialSimplISS(TOrvoNFSeX& AOwner) {
  const std::string& senha = AOwner.Configuracoes().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  return {ElementoComValor("sis1:P2", senha), ElementoComValor("sis1:P2", kSenhaMascaradaSimplISS)};
}

const TTabelaCliente kClienteSimplISS{OperacoesDoClienteSimplISS, kAcaoBaseSimplISS, kLimpezaSimplISS, &ElementoSimplISS,
                                      nullptr, &CredencialSimplISS};

// The message element of each request the outer element of which is renamed.
const struct {
  TMetodo metodo;
  const char* documento;
} kDocumentosSimplISS[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
};

using RetSimplISS = TnfseRegimeEspecialTributacao;
const TTabelaCodigosMembro<RetSimplISS, 13> kRegimeSimplISS{
    {RetSimplISS::retNenhum, RetSimplISS::retMicroempresaMunicipal, RetSimplISS::retEstimativa,
     RetSimplISS::retSociedadeProfissionais, RetSimplISS::retCooperativa, RetSimplISS::retMicroempresarioIndividual,
     RetSimplISS::retMicroempresarioEmpresaPP, RetSimplISS::retTribFaturamentoVariavel, RetSimplISS::retFixo,
     RetSimplISS::retIsencao, RetSimplISS::retImune, RetSimplISS::retExigibSuspensaJudicial,
     RetSimplISS::retExigibSuspensaAdm},
    {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
    {"", "Microempresa municipal", "Estimativa", "Sociedade de profissionais", "Cooperativa",
     "Microempresário Individual (MEI)", "Microempresário e Empresa de Pequeno Porte (ME EPP)",
     "Tributação por Faturamento (Variável)", "Fixo", "Isenção", "Imune",
     "Exigibilidade suspensa por decisão judicial", "Exigibilidade suspensa por procedimento administrativo"}};

constexpr int kMaximoItensSimplISS = 999;

// ---- 2.03 ----

const std::string kAcaoBaseSimplISS203 = std::string(kBaseServicoAbrasf2) + "/INfseService/";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSimplISS203() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRpsRequest", TLocalNameSpace::Envelope, "RecepcionarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmGerar, "nfse:GerarNfseRequest", TLocalNameSpace::Envelope, "GerarNfse", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"outputXML", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRpsRequest", TLocalNameSpace::Envelope, "ConsultarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "nfse:ConsultarNfseFaixaRequest", TLocalNameSpace::Envelope,
     "ConsultarNfseFaixa", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfseRpsRequest", TLocalNameSpace::Envelope, "ConsultarNfseRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "nfse:ConsultarNfseServicoPrestadoRequest", TLocalNameSpace::Envelope,
     "ConsultarNfseServicoPrestado", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "nfse:ConsultarNfseServicoTomadoRequest", TLocalNameSpace::Envelope,
     "ConsultarNfseServicoTomado", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfseRequest", TLocalNameSpace::Envelope, "CancelarNfse", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
    {TMetodo::tmSubstituirNFSe, "nfse:SubstituirNfseRequest", TLocalNameSpace::Envelope, "SubstituirNfse",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "SubstituirNfseResposta"}},
  };
  return linhas;
}

// The decoded answer made loadable again: a bare "&" escaped (every "&", as the city's own
// clean-up does, would also break the references that stayed).
constexpr TPassoLimpeza kLimpezaSimplISS203[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},      {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::EscaparEComercial},
};

const TTabelaCliente kClienteSimplISS203{OperacoesDoClienteSimplISS203, kAcaoBaseSimplISS203, kLimpezaSimplISS203};

using enum TOrvoTipoCampo;

}  // namespace

// ---- Writer and reader -----------------------------------------------------------------------------

namespace {

std::vector<TNFSeWClass::TNode> GravarItensServicoSimplISS(TNFSeW_ABRASFv1& w) {
  std::vector<TNFSeWClass::TNode> itens;
  const TItemServicoCollection& lista = w.NFSe->Servico.ItemServico;
  for (int i = 0; i < static_cast<int>(lista.Count()); ++i) {
    const TItemServicoCollectionItem& item = *lista.Items(i);
    TNFSeWClass::TNode no = w.NovoElemento("ItensServico");
    no->AppendChild(w.GerarCampo(tcStr, "#33", "Descricao", 1, 100, 1, item.Descricao, "Descrição do serviço"));
    no->AppendChild(w.GerarCampo(tcDe2, "#34", "Quantidade", 1, 15, 1, item.Quantidade, "Quantidade"));
    no->AppendChild(w.GerarCampo(tcDe2, "#35", "ValorUnitario", 1, 15, 1, item.ValorUnitario, "Valor Unitário"));
    itens.push_back(std::move(no));
  }
  if (static_cast<int>(lista.Count()) > kMaximoItensSimplISS)
    w.RegistrarAlerta("#54", "ItensServico", "",
                      "Número de ocorrências maior que o máximo permitido - Máximo " +
                          std::to_string(kMaximoItensSimplISS));
  return itens;
}

}  // namespace

void AjustarEscritaSimplISS(TNFSeW_ABRASFv1& AEscritor) {
  TNFSeW_ABRASFv1& w = AEscritor;
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  w.NrOcorrOutrasInformacoes = 0;
  w.NrOcorrInscEstTomador = 0;
  w.PrefixoPadrao = "nfse";
  w.CamposServico.Substituir("ItensServico",
                             {.Chave = "ItensServico", .Escrever = [](TNFSeW_ABRASFv1& e, dfe::TOrvoXmlNode& no) {
                                for (TNFSeWClass::TNode& item : GravarItensServicoSimplISS(e))
                                  no.AppendChild(std::move(item));
                              }});
}

void AjustarLeituraSimplISS(TNFSeR_ABRASFv1& ALeitor) {
  ALeitor.SecoesIni.TrocarLeitura("Itens", [](TNFSeR_ABRASFv1& l, const rtl::TMemIniFile& AINIRec) {
    const std::string& quebra = l.Owner().ConfigGeral().QuebradeLinha;
    for (int i = 1;; ++i) {
      const std::string secao = "Itens" + foundation::NumeroComZeros(i, 3);
      if (!AINIRec.SectionExists(secao)) return;
      TItemServicoCollectionItem& item = *l.NFSe->Servico.ItemServico.New();
      item.Descricao = foundation::TrocarQuebrasDeLinha(AINIRec.ReadString(secao, "Descricao", ""), quebra);
      // An amount that is no number stops the reading naming its key, never a 0 in its place.
      item.Quantidade = foundation::DecimalDoFormularioIni(AINIRec, secao, "Quantidade", 0);
      item.ValorUnitario = foundation::DecimalDoFormularioIni(AINIRec, secao, "ValorUnitario", 0);
    }
  });
}

// ---- Client -----------------------------------------------------------------------------------------

const TTabelaCliente& TabelaSimplISS(TOrvoNFSeX& /*AOwner*/) { return kClienteSimplISS; }

std::string DeclaracaoSimplISS(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) { return kDeclaracoesSimplISS; }

// ---- Provider ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderSimplISS::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.UseCertificateHTTP = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  UsarNameSpaceUnico(kNameSpaceSimplISS);
  ConfigMsgDados().Prefixo = "nfse";
  ConfigMsgDados().PrefixoTS = "nfse";
  UsarSchemaUnico("nfse_3.xsd");
}

void TOrvoNFSeProviderSimplISS::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  TProvedorDeClasses::ConferirSchema(Response, AMetodo);
  for (const auto& d : kDocumentosSimplISS) {
    if (d.metodo != AMetodo) continue;
    const std::string documento = d.documento;
    const std::string inicio = "<nfse:" + documento + " xmlns:nfse=\"" + kNameSpaceSimplISS + "\">";
    const std::string fim = "</nfse:" + documento + ">";
    const std::string& envio = Response.ArquivoEnvio;
    const size_t de = envio.find(inicio);
    const size_t ate = de == std::string::npos ? std::string::npos : envio.find(fim, de + inicio.size());
    if (ate == std::string::npos) {
      // Sending an empty message would only hide the fault from the user.
      AdicionarErroAbrasf(Response, Cod800, std::string(Desc800) + "o pedido não começa por " + inicio);
      return;
    }
    Response.ArquivoEnvio = "<sis:" + documento + ">" + envio.substr(de + inicio.size(), ate - de - inicio.size()) +
                            "</sis:" + documento + ">";
    return;
  }
}

// ---- 2.03 ------------------------------------------------------------------------------------------

namespace {

const std::string kDeclaracaoSimplISS203 = std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"";

void AjustarLeituraSimplISS203(TNFSeR_ABRASFv2& ALeitor) {
  ALeitor.CamposServico.Acrescentar({.Chave = "OutrasInformacoes", .Tag = "OutrasInformacoes",
                                     .Ocorrencia = TOcorrenciaLida::SeVazio,
                                     .Tratamento = TTratamentoTexto::Informacoes,
                                     .Texto = &CampoDaNota<&TNFSe::OutrasInformacoes>});
}

void ConfigurarSimplISS203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.QuebradeLinha = "&#xD;&#xA;";
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = true;
  p.ConfigWebServices().VersaoDados = "2.03";
  p.ConfigWebServices().VersaoAtrib = "2.03";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  p.ConfigMsgDados().GerarNSLoteRps = true;
}

void AjustarEscritaSimplISS203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = w.Owner().ConfigGeral().Params.TemParametro("Aliquota4Casas") ? TOrvoTipoCampo::tcDe4
                                                                                  : TOrvoTipoCampo::tcDe2;
  // The note's other information has no place in SimplISS's 2.03 declaration (its schema keeps it
  // for the NFS-e the city issues): written neither in the declaration nor in the service.
  w.NrOcorrOutrasInformacoes = w.NrOcorrOutrasInformacoes_2 = -1;
  for (int32_t* opcao : {&w.NrOcorrValorDeducoes, &w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorInss,
                         &w.NrOcorrValorIr, &w.NrOcorrValorCsll, &w.NrOcorrValorIss, &w.NrOcorrOutrasRet,
                         &w.NrOcorrValTotTrib, &w.NrOcorrAliquota, &w.NrOcorrDescIncond, &w.NrOcorrDescCond,
                         &w.NrOcorrCodigoPaisServico})
    *opcao = 1;
  w.GerarIDRps = true;
}

}  // namespace

const TOrvoNFSeProviderSimplISS203::TLinha kLinhaSimplISS203{
    .Configurar = &ConfigurarSimplISS203,
    .AjustarEscrita = &AjustarEscritaSimplISS203,
    .AjustarLeitura = &AjustarLeituraSimplISS203,
    .Cliente = &kClienteSimplISS203,
    .Declaracao = kDeclaracaoSimplISS203,
};

std::string TOrvoNFSeProviderSimplISS203::AjustarTagRps(const std::string& AXml) { return AXml; }

void TOrvoNFSeProviderSimplISS203::LerConfirmacaoCancelamento(const dfe::TOrvoXmlNode* ANode,
                                                             TNFSeWebserviceResponse& Response) {
  const dfe::TOrvoXmlNode* cancelamento = dfe::resposta::Filho(ANode, "NfseCancelamento");
  if (!cancelamento) return;
  if (const dfe::TOrvoXmlNode* confirmacao = dfe::resposta::Filho(cancelamento, "Confirmacao")) {
    Response.DataCanc = dfe::resposta::DataHora(confirmacao, "DataHoraCancelamento", FpFormatoDataHora);
    Response.SucessoCanc = Response.DataCanc > 0;
  }
  Response.DescSituacao.clear();
  if (Response.DataCanc > 0 && Response.SucessoCanc) Response.DescSituacao = "Nota Cancelada";
}

std::string TOrvoNFSeProviderSimplISS203::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimeSimplISS.Codigo(t);
}
TnfseRegimeEspecialTributacao TOrvoNFSeProviderSimplISS203::StrToRegimeEspecialTributacao(bool& ok,
                                                                                         std::string_view s) {
  return kRegimeSimplISS.Valor(ok, s);
}
std::string TOrvoNFSeProviderSimplISS203::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  return t == TnfseRegimeEspecialTributacao::retNenhum ? "" : kRegimeSimplISS.Descricao(t);
}

// ---- The special-regime codes of 1.00 --------------------------------------------------------------

std::string TOrvoNFSeProviderSimplISS::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return kRegimeSimplISS.Codigo(t);
}
TnfseRegimeEspecialTributacao TOrvoNFSeProviderSimplISS::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimeSimplISS.Valor(ok, s);
}
std::string TOrvoNFSeProviderSimplISS::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  return t == TnfseRegimeEspecialTributacao::retNenhum ? "" : kRegimeSimplISS.Descricao(t);
}

}  // namespace orvo::nfse
