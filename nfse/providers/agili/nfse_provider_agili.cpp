// nfse/providers/agili/nfse_provider_agili.cpp — Agili's settings, code tables, messages, reply
// readers and client.
#include "nfse/providers/agili/nfse_provider_agili.h"

#include <array>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/agili/nfse_r_agili.h"
#include "nfse/providers/agili/nfse_w_agili.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr const char* kVersaoAgili = "<Versao>1.00</Versao>";

// ---- Code tables: the first entry is what an unknown code reads as ----------------------------

using RetAgili = TnfseRegimeEspecialTributacao;
constexpr std::array kRegimesAgili{RetAgili::retNenhum, RetAgili::retEstimativa, RetAgili::retCooperativa,
                                   RetAgili::retMicroempresarioIndividual, RetAgili::retMicroempresarioEmpresaPP};
constexpr std::array<std::string_view, 5> kCodigosRegimeAgili{"-1", "-2", "-4", "-5", "-6"};
constexpr std::array<std::string_view, 5> kDescricoesRegimeAgili{
    "", "2 - Estimativa", "4 - Cooperativa", "5 - Microempresário Individual (MEI)",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"};

using RtAgili = TnfseResponsavelRetencao;
constexpr std::array kResponsaveisAgili{RtAgili::rtTomador, RtAgili::rtIntermediario, RtAgili::rtPrestador};
constexpr std::array<std::string_view, 3> kCodigosResponsavelAgili{"-1", "-2", "-3"};

using ExiAgili = TnfseExigibilidadeISS;
// Written and read alike: the fixed ISS written "-8" reads back as the fixed ISS.
constexpr std::array kExigibilidadesAgili{ExiAgili::exiExigivel,
                                          ExiAgili::exiNaoIncidencia,
                                          ExiAgili::exiIsencao,
                                          ExiAgili::exiExportacao,
                                          ExiAgili::exiImunidade,
                                          ExiAgili::exiSuspensaDecisaoJudicial,
                                          ExiAgili::exiSuspensaProcessoAdministrativo,
                                          ExiAgili::exiISSFixo};
constexpr std::array<std::string_view, 8> kCodigosExigibilidadeAgili{"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8"};

constexpr std::array kTiposRpsAgili{TTipoRPS::trRPS, TTipoRPS::trNFConjugada, TTipoRPS::trCupom};
constexpr std::array<std::string_view, 3> kCodigosTipoRpsAgili{"-2", "-4", "-5"};

constexpr std::array kSimNaoAgili{TnfseSimNao::snNao, TnfseSimNao::snSim};
constexpr std::array<std::string_view, 2> kCodigosSimNaoAgili{"0", "1"};

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceAgili::Enviar(const std::string& AMSG) {
  MsgOrig = AMSG;
  const std::string resposta = EnviarRequisicao("", AMSG, {}, {});
  // Agili answers every operation with an XML document: anything else (the text of a request its
  // server refused) is told with its status and its words, not as a document that does not parse.
  if (resposta.find('<') == std::string::npos) FalharRespostaSemXml(resposta, 300);
  return resposta;
}

std::string TOrvoNFSeXWebserviceAgili::Recepcionar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }
std::string TOrvoNFSeXWebserviceAgili::GerarNFSe(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }
std::string TOrvoNFSeXWebserviceAgili::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceAgili::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceAgili::ConsultarNFSePorFaixa(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceAgili::Cancelar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }
std::string TOrvoNFSeXWebserviceAgili::SubstituirNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}

// ---- Settings and factories ----------------------------------------------------------------------

void TOrvoNFSeProviderAgili::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  // No query by number follows a cancellation: the city offers none.
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.NumMinRpsEnviar = 2;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse =
      s.CancelarNfse = s.SubstituirNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  UsarNameSpaceUnico(kAgiliNameSpace);
  ConfigMsgDados().XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  ConfigMsgDados().XmlRps.DocElemento = "Rps";
  UsarSchemaUnico("nfse_v_1.00.xsd");
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderAgili::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Agili>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderAgili::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Agili>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderAgili::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAgili>(*this, Owner(), AMetodo, "application/xml");
}

// ---- Code tables -----------------------------------------------------------------------------------

std::string TOrvoNFSeProviderAgili::SimNaoToStr(TnfseSimNao t) {
  return dfe::BuscarTextoPorEnumerado(t, kCodigosSimNaoAgili, kSimNaoAgili);
}
TnfseSimNao TOrvoNFSeProviderAgili::StrToSimNao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kCodigosSimNaoAgili, kSimNaoAgili);
}

std::string TOrvoNFSeProviderAgili::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return t == RetAgili::retNenhum ? "" : dfe::BuscarTextoPorEnumerado(t, kCodigosRegimeAgili, kRegimesAgili);
}
TnfseRegimeEspecialTributacao TOrvoNFSeProviderAgili::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kCodigosRegimeAgili, kRegimesAgili);
}
std::string TOrvoNFSeProviderAgili::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  for (std::size_t i = 0; i < kRegimesAgili.size(); ++i)
    if (kRegimesAgili[i] == t) return std::string(kDescricoesRegimeAgili[i]);
  return {};
}

std::string TOrvoNFSeProviderAgili::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return dfe::BuscarTextoPorEnumerado(t, kCodigosResponsavelAgili, kResponsaveisAgili);
}
TnfseResponsavelRetencao TOrvoNFSeProviderAgili::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kCodigosResponsavelAgili, kResponsaveisAgili);
}

std::string TOrvoNFSeProviderAgili::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) {
  return dfe::BuscarTextoPorEnumerado(t, kCodigosExigibilidadeAgili, kExigibilidadesAgili);
}
TnfseExigibilidadeISS TOrvoNFSeProviderAgili::StrToExigibilidadeISS(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kCodigosExigibilidadeAgili, kExigibilidadesAgili);
}

std::string TOrvoNFSeProviderAgili::TipoRPSToStr(TTipoRPS t) {
  return dfe::BuscarTextoPorEnumerado(t, kCodigosTipoRpsAgili, kTiposRpsAgili);
}
TTipoRPS TOrvoNFSeProviderAgili::StrToTipoRPS(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kCodigosTipoRpsAgili, kTiposRpsAgili);
}

// ---- Messages --------------------------------------------------------------------------------------

std::string TOrvoNFSeProviderAgili::BlocoPrestador() const {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string documento = foundation::FiltrarDigitos(emitente.CNPJ);
  const char* tag = documento.size() == 14 ? "Cnpj" : "Cpf";
  return "<IdentificacaoPrestador>" + ElementoComValor("ChaveDigital", emitente.WSChaveAcesso) + "<CpfCnpj>" +
         ElementoComValor(tag, documento) + "</CpfCnpj>" + ElementoComValor("InscricaoMunicipal", emitente.InscMun) +
         "</IdentificacaoPrestador>";
}

std::string TOrvoNFSeProviderAgili::AberturaComUnidadeGestora(const std::string& ARaiz,
                                                             const std::string& ANameSpace) const {
  const std::string ns = ANameSpace.empty() ? "" : " xmlns=\"" + ANameSpace + "\"";
  return "<" + ARaiz + ns + ">" +
         ElementoComValor("UnidadeGestora", Owner().Configuracoes().Geral().CNPJPrefeitura);
}

std::string TOrvoNFSeProviderAgili::AjustarTagRps(const std::string& AXml) {
  return "<DeclaracaoPrestacaoServico>" + foundation::ConteudoDaTagXmlComPrefixo(AXml, "InfDeclaracaoPrestacaoServico") +
         "</DeclaracaoPrestacaoServico>";
}

void TOrvoNFSeProviderAgili::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const TConfigMsgDados& m = ConfigMsgDados();
  const bool unitario = Response.ModoEnvio == TmodoEnvio::meUnitario;
  const std::string raiz = unitario ? "GerarNfseEnvio" : "EnviarLoteRpsEnvio";
  const std::string& ns = unitario ? m.GerarNFSe.xmlns : m.LoteRps.xmlns;
  std::string corpo = Params.Xml;
  if (!unitario)
    corpo = "<LoteRps>" + ElementoComValor("NumeroLote", Response.NumeroLote) + BlocoPrestador() +
            ElementoComValor("QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) + "<ListaRps>" + corpo +
            "</ListaRps></LoteRps>" + kVersaoAgili;
  Params.TagEnvio = raiz;
  Params.NameSpace = ns.empty() ? "" : " xmlns=\"" + ns + "\"";
  Response.ArquivoEnvio = AberturaComUnidadeGestora(raiz, ns) + corpo + "</" + raiz + ">";
}

void TOrvoNFSeProviderAgili::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = AberturaComUnidadeGestora("ConsultarLoteRpsEnvio", ConfigMsgDados().ConsultarLote.xmlns) +
                          BlocoPrestador() + ElementoComValor("Protocolo", Response.Protocolo) + kVersaoAgili +
                          "</ConsultarLoteRpsEnvio>";
}

void TOrvoNFSeProviderAgili::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102},
                                 {Response.SerieRps.empty(), Cod103, Desc103},
                                 {Response.TipoRps.empty(), Cod104, Desc104}}))
    return;
  Response.ArquivoEnvio =
      AberturaComUnidadeGestora("ConsultarNfseRpsEnvio", ConfigMsgDados().ConsultarNFSeRps.xmlns) +
      "<IdentificacaoRps>" + ElementoComValor("Numero", Response.NumeroRps) +
      ElementoComValor("Serie", Response.SerieRps) + ElementoComValor("Tipo", Response.TipoRps) +
      "</IdentificacaoRps>" + BlocoPrestador() + kVersaoAgili + "</ConsultarNfseRpsEnvio>";
}

void TOrvoNFSeProviderAgili::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (!ConferirPedido(Response, {{inf.NumeroIniNFSe.empty(), Cod105, Desc105},
                                 {inf.NumeroFinNFSe.empty(), Cod106, Desc106}}))
    return;
  Response.ArquivoEnvio = AberturaComUnidadeGestora("ConsultarNfseFaixaEnvio", ConfigMsgDados().ConsultarNFSe.xmlns) +
                          BlocoPrestador() + ElementoComValor("NumeroNfseInicial", inf.NumeroIniNFSe) +
                          ElementoComValor("NumeroNfseFinal", inf.NumeroFinNFSe) + kVersaoAgili +
                          "</ConsultarNfseFaixaEnvio>";
}

void TOrvoNFSeProviderAgili::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.CodCancelamento.empty(), Cod109, Desc109},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio = AberturaComUnidadeGestora("CancelarNfseEnvio", ConfigMsgDados().CancelarNFSe.xmlns) +
                          "<PedidoCancelamento><IdentificacaoNfse>" + ElementoComValor("Numero", inf.NumeroNFSe) +
                          BlocoPrestador() + "</IdentificacaoNfse>" +
                          ElementoComValor("CodigoCancelamento", inf.CodCancelamento) +
                          ElementoComValor("JustificativaCancelamento", inf.MotCancelamento) + kVersaoAgili +
                          "</PedidoCancelamento></CancelarNfseEnvio>";
}

void TOrvoNFSeProviderAgili::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = "<SubstituirNfseEnvio" + Params.NameSpace + ">" + Response.PedCanc + Params.Xml +
                          "</SubstituirNfseEnvio>";
}

// ---- Replies -----------------------------------------------------------------------------------------

void TOrvoNFSeProviderAgili::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                               const std::string& AListTag, const std::string& AMessageTag) {
  LerListaMensagensProprias(RootNode, Response.Erros, AListTag, AMessageTag, {"Codigo", "Mensagem", "Correcao"});
}

bool TOrvoNFSeProviderAgili::GuardarNotas(
    const dfe::TOrvoXmlNodeArray& ANotas, bool ASemIdentificacaoEncerra,
    const std::function<void(const TOrvoXmlNode*, const std::string&)>& AAntes) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (const TOrvoXmlNode* nfse : ANotas) {
    const TOrvoXmlNode* declaracao = Filho(nfse, "DeclaracaoPrestacaoServico");
    const TOrvoXmlNode* id = Filho(Filho(declaracao, "Rps"), "IdentificacaoRps");
    const std::string numeroRps = Texto(id, "Numero");
    if (AAntes) AAntes(nfse, numeroRps);
    if (!declaracao || !Filho(declaracao, "Rps")) return false;
    if (!id) {
      if (ASemIdentificacaoEncerra) return false;
      continue;
    }
    TNotaFiscal* guardada = GuardarXmlNfse(notas.FindByRps(numeroRps), XmlDoNoComNameSpaces(nfse));
    if (guardada) GravarArquivoNfse(*guardada);
  }
  return true;
}

void TOrvoNFSeProviderAgili::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento");
    Response.Protocolo = Texto(raiz, "Protocolo");
    const TNFSeResumoCollectionItem* ultimo = nullptr;
    GuardarNotas(raiz->Childrens().FindAllAnyNs("Nfse"), true, [&](const TOrvoXmlNode* nfse, const std::string&) {
      const TOrvoXmlNode* id = Filho(Filho(Filho(nfse, "DeclaracaoPrestacaoServico"), "Rps"), "IdentificacaoRps");
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroRps = Texto(id, "Numero");
      resumo->SerieRps = Texto(id, "Serie");
      resumo->NumeroNota = Texto(nfse, "Numero");
      resumo->CodigoVerificacao = Texto(nfse, "CodigoAutenticidade");
      resumo->Situacao = Texto(Filho(nfse, "SituacaoNfse"), "Codigo");
      resumo->DescSituacao = resumo->Situacao == "-8" ? "EMITIDO" : resumo->Situacao == "-2" ? "CANCELADO" : "";
      ultimo = resumo;
    });
    if (Response.ModoEnvio == TmodoEnvio::meUnitario && ultimo) {
      Response.NumeroRps = ultimo->NumeroRps;
      Response.NumeroNota = ultimo->NumeroNota;
      Response.CodigoVerificacao = ultimo->CodigoVerificacao;
      Response.SerieRps = ultimo->SerieRps;
      Response.Situacao = ultimo->Situacao;
      Response.DescSituacao = ultimo->DescSituacao;
    }
  });
}

void TOrvoNFSeProviderAgili::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Situacao = Texto(raiz, "Situacao");
    const dfe::TOrvoXmlNodeArray lista = Filho(raiz, "ListaNfse")
                                             ? Filho(raiz, "ListaNfse")->Childrens().FindAllAnyNs("Nfse")
                                             : dfe::TOrvoXmlNodeArray{};
    if (lista.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    GuardarNotas(lista, false);
  });
}

void TOrvoNFSeProviderAgili::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const dfe::TOrvoXmlNodeArray lista = raiz->Childrens().FindAllAnyNs("Nfse");
    if (lista.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    GuardarNotas(lista, false, [&](const TOrvoXmlNode*, const std::string& numeroRps) {
      if (!numeroRps.empty()) Response.NumeroRps = numeroRps;
    });
  });
}

void TOrvoNFSeProviderAgili::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) return;
    const dfe::TOrvoXmlNodeArray notas = lista->Childrens().FindAllAnyNs("Nfse");
    if (notas.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    GuardarNotas(notas, false);
  });
}

void TOrvoNFSeProviderAgili::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Data = dfe::resposta::DataHora(raiz, "DataHora");
    Response.Protocolo = Texto(raiz, "ProtocoloRequerimentoCancelamento");
    if (Response.Erros.Count() > 0) return;
    // The city's acceptance is the request it took back ("PedidoCancelamento"), naming the note
    // asked for; a reply without it, or naming another note, confirms nothing.
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    const std::string nomeada =
        rtl::Trim(Texto(Filho(Filho(raiz, "PedidoCancelamento"), "IdentificacaoNfse"), "Numero"));
    if (nomeada.empty()) {
      CancelamentoNaoConfirmado(Response, pedida, "o seu pedido de cancelamento (PedidoCancelamento)");
      return;
    }
    if (!MesmoNumeroDeNota(nomeada, pedida)) {
      AdicionarErroProprio(Response, Cod204,
                           std::string(Desc204) + " A resposta é sobre a NFS-e " + nomeada + ", não a NFS-e " +
                               rtl::Trim(pedida) + " pedida.");
      return;
    }
    Response.NumeroNota = nomeada;
    Response.SucessoCanc = true;
    Response.DataCanc = Response.Data;
  });
}

void TOrvoNFSeProviderAgili::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* ret = Filho(raiz, "RetSubstituicao");
    Response.RetCancelamento().DataHora = dfe::resposta::DataHora(Filho(ret, "NfseSubstituida"), "DataHora");
    const TOrvoXmlNode* substituidora = Filho(ret, "NfseSubstituidora");
    const dfe::TOrvoXmlNodeArray notas =
        substituidora ? substituidora->Childrens().FindAllAnyNs("Nfse") : dfe::TOrvoXmlNodeArray{};
    if (notas.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    GuardarNotas(notas, false);
  });
}

}  // namespace orvo::nfse
