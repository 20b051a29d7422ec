// nfse/providers/equiplano/nfse_provider_equiplano.cpp — Equiplano's settings, its messages, its
// reply readers, the stored form of its NFS-e and its client table.
#include "nfse/providers/equiplano/nfse_provider_equiplano.h"

#include <functional>
#include <optional>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/equiplano/nfse_r_equiplano.h"
#include "nfse/providers/equiplano/nfse_w_equiplano.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// Each operation: "ser:<operation>" holding the layout version in "ser:nrVersaoXml" and the
// message escaped in "ser:xml", "ser" declared on the envelope, the action "urn:<operation>", the
// answer escaped in "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteEquiplano() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ser:esRecepcionarLoteRps", TLocalNameSpace::Envelope, "esRecepcionarLoteRps",
     "ser:nrVersaoXml", "ser:xml", TEmpacotamento::Escapado, {"return", "esEnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ser:esConsultarSituacaoLoteRps", TLocalNameSpace::Envelope,
     "esConsultarSituacaoLoteRps", "ser:nrVersaoXml", "ser:xml", TEmpacotamento::Escapado,
     {"return", "esConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ser:esConsultarLoteRps", TLocalNameSpace::Envelope, "esConsultarLoteRps",
     "ser:nrVersaoXml", "ser:xml", TEmpacotamento::Escapado, {"return", "esConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ser:esConsultarNfsePorRps", TLocalNameSpace::Envelope,
     "esConsultarNfsePorRps", "ser:nrVersaoXml", "ser:xml", TEmpacotamento::Escapado,
     {"return", "esConsultarNfsePorRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ser:esConsultarNfse", TLocalNameSpace::Envelope, "esConsultarNfse",
     "ser:nrVersaoXml", "ser:xml", TEmpacotamento::Escapado, {"return", "esConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "ser:esCancelarNfse", TLocalNameSpace::Envelope, "esCancelarNfse", "ser:nrVersaoXml",
     "ser:xml", TEmpacotamento::Escapado, {"return", "esCancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content, line breaks and marks out, the escaped answer decoded (a bare "&" escaped
// again), the declaration out, blanks between tags and the usual prefixes out.
constexpr TPassoLimpeza kLimpezaEquiplano[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteEquiplano{OperacoesDoClienteEquiplano, "urn:", kLimpezaEquiplano};

// The batch states: code and description in the order of the layout.
struct SituacaoEquiplano {
  TSituacaoLoteRps valor;
  const char* codigo;
  const char* descricao;
};
constexpr SituacaoEquiplano kSituacoesEquiplano[] = {
    {TSituacaoLoteRps::sLoteNaoProcessado, "1", "Lote Não Processado"},
    {TSituacaoLoteRps::sLoteProcessadoErro, "2", "Lote Processado com Erro"},
    {TSituacaoLoteRps::sLoteProcessadoSucesso, "3", "Lote Processado com Aviso"},
    {TSituacaoLoteRps::sLoteProcessadoAviso, "4", "Lote Processado com Sucesso"},
};

// The element holding a returned NFS-e's own fields: the inner "nfse" of a list entry (where the
// city's schema puts them), else the element itself.
const TOrvoXmlNode* DadosDaNfseEquiplano(const TOrvoXmlNode* ANfse) {
  const TOrvoXmlNode* interno = Filho(ANfse, "nfse");
  return interno ? interno : ANfse;
}

// The NFS-e number, under either name the layout gives it.
std::string NumeroDaNfseEquiplano(const TOrvoXmlNode* ADados) {
  const std::string numero = Texto(ADados, "nrNfse");
  return numero.empty() ? Texto(ADados, "nrNfs") : numero;
}

// The reply read from its answer element. The city's schema names the batch answer
// "enviarLoteRpsResposta" where the client's path looks for "esEnviarLoteRpsResposta": when the
// path stops at "return", the answer is the element inside it.
void LerRespostaEquiplano(TNFSeWebserviceResponse& Response, const std::function<void(const TOrvoXmlNode*)>& ALer) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    if (raiz && raiz->LocalName() == "return" && raiz->Childrens().Count() > 0) raiz = raiz->Childrens().Item(0);
    ALer(raiz);
  });
}

// The entries of the root's "listaNfse": nothing without the list; "X203" (and no success) when it
// holds none.
std::optional<dfe::TOrvoXmlNodeArray> ListaDeNfseEquiplano(const TOrvoXmlNode* ARaiz, TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* lista = Filho(ARaiz, "listaNfse");
  if (!lista) return std::nullopt;
  dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("nfse");
  if (itens.empty()) {
    AdicionarErroProprio(Response, Cod203, Desc203);
    Response.Sucesso = false;
  }
  return itens;
}

}  // namespace

void TOrvoNFSeProviderEquiplano::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  FpCodigoCidade = g.Params.ValorParametro("CodigoCidade");
  g.DetalharServico = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse =
      s.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
  UsarNameSpaceUnico(kEquiplanoNameSpace);
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "es";
  m.UsarNumLoteConsLote = true;
  m.DadosCabecalho = "1";
  m.LoteRps.InfElemento = "lote";
  m.LoteRps.DocElemento = "enviarLoteRpsEnvio";
  m.ConsultarSituacao.InfElemento = "prestador";
  m.ConsultarSituacao.DocElemento = "esConsultarSituacaoLoteRpsEnvio";
  m.ConsultarLote.InfElemento = "prestador";
  m.ConsultarLote.DocElemento = "esConsultarLoteRpsEnvio";
  m.ConsultarNFSeRps.InfElemento = "rps";
  m.ConsultarNFSeRps.DocElemento = "esConsultarNfsePorRpsEnvio";
  m.ConsultarNFSe.InfElemento = "prestador";
  m.ConsultarNFSe.DocElemento = "esConsultarNfseEnvio";
  m.CancelarNFSe.InfElemento = "prestador";
  m.CancelarNFSe.DocElemento = "esCancelarNfseEnvio";
  UsarSchemaUnico("***");
  TConfigSchemas& e = ConfigSchemas();
  e.Recepcionar = "esRecepcionarLoteRpsEnvio_v01.xsd";
  e.ConsultarSituacao = "esConsultarSituacaoLoteRpsEnvio_v01.xsd";
  e.ConsultarLote = "esConsultarLoteRpsEnvio_v01.xsd";
  e.ConsultarNFSeRps = "esConsultarNfsePorRpsEnvio_v01.xsd";
  e.ConsultarNFSe = "esConsultarNfseEnvio_v01.xsd";
  e.CancelarNFSe = "esCancelarNfseEnvio_v01.xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderEquiplano::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Equiplano>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderEquiplano::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Equiplano>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderEquiplano::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      *this, Owner(), AMetodo, "text/xml",
      kClienteEquiplano, std::string(" xmlns:ser=\"") + kEquiplanoNameSpaceServico + "\"");
}

std::string TOrvoNFSeProviderEquiplano::AjustarTagRps(const std::string& AXml) {
  return "<rps>" + ConteudoDoPrimeiroElemento(AXml, "rps").value_or("") + "</rps>";
}

std::string TOrvoNFSeProviderEquiplano::IdentificacaoDoPrestador() {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return "<prestador>" + ElementoComValor("nrInscricaoMunicipal", foundation::FiltrarDigitos(emitente.InscMun)) +
         ElementoComValor("cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
         ElementoComValor("idEntidade", FpCodigoCidade) + "</prestador>";
}

std::string TOrvoNFSeProviderEquiplano::MensagemEquiplano(const std::string& ARaiz,
                                                          const std::string& AConteudo) const {
  return "<es:" + ARaiz + " xmlns:es=\"" + kEquiplanoNameSpace + "\">" + AConteudo + "</es:" + ARaiz + ">";
}

// ---- The batch -------------------------------------------------------------------------------------

void TOrvoNFSeProviderEquiplano::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  if (!ConferirPedido(Response, {{Response.NumeroLote.empty(), Cod111, Desc111}})) return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  TNotasFiscais& notas = Owner().NotasFiscais();
  const std::string optante = notas.Count() > 0 ? SimNaoToStr(notas.Items(0)->NFSe().OptanteSimplesNacional) : "";
  Response.ArquivoEnvio =
      "<es:enviarLoteRpsEnvio" + Params.NameSpace + "><lote>" + ElementoComValor("nrLote", Response.NumeroLote) +
      ElementoComValor("qtRps", std::to_string(notas.Count())) + "<nrVersaoXml>1</nrVersaoXml><prestador>" +
      ElementoComValor("nrCnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
      ElementoComValor("nrInscricaoMunicipal", foundation::FiltrarDigitos(emitente.InscMun)) +
      ElementoComValor("isOptanteSimplesNacional", optante) + ElementoComValor("idEntidade", FpCodigoCidade) +
      "</prestador><listaRps>" + Params.Xml + "</listaRps></lote></es:enviarLoteRpsEnvio>";
}

void TOrvoNFSeProviderEquiplano::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaEquiplano(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "listaErros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (const TOrvoXmlNode* protocolo = Filho(raiz, "protocolo")) {
      Response.Data = dfe::resposta::DataHora(protocolo, "dtRecebimento");
      Response.Protocolo = Texto(protocolo, "nrProtocolo");
    }
  });
}

// ---- Batch state and batch result --------------------------------------------------------------------

void TOrvoNFSeProviderEquiplano::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  MontarPedidoDeLote(Response, "esConsultarSituacaoLoteRpsEnvio");
}

void TOrvoNFSeProviderEquiplano::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaEquiplano(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "listaErros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.NumeroLote = Texto(raiz, "nrLoteRps");
    Response.Situacao = Texto(raiz, "stLote");
    bool ok = false;
    const TSituacaoLoteRps situacao = StrToSituacaoLoteRps(ok, Response.Situacao);
    Response.DescSituacao = ok ? SituacaoLoteRpsToDescr(situacao) : "";
  });
}

void TOrvoNFSeProviderEquiplano::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  MontarPedidoDeLote(Response, "esConsultarLoteRpsEnvio");
}

void TOrvoNFSeProviderEquiplano::MontarPedidoDeLote(TNFSeWebserviceResponse& Response, const std::string& ARaiz) {
  const bool semNada = Response.Protocolo.empty() && Response.NumeroLote.empty();
  if (!ConferirPedido(Response, {{semNada, Cod101, Desc101}, {semNada, Cod111, Desc111}}, TModoConferencia::Todas))
    return;
  Response.ArquivoEnvio = MensagemEquiplano(
      ARaiz, IdentificacaoDoPrestador() + (Response.Protocolo.empty()
                                               ? ElementoComValor("nrLoteRps", Response.NumeroLote)
                                               : ElementoComValor("nrProtocolo", Response.Protocolo)));
}

std::string TOrvoNFSeProviderEquiplano::MontarCompNfse(const std::string& ARps, const std::string& ANfse) const {
  const std::string rps = ConteudoDoPrimeiroElemento(ARps, "rps").value_or("");
  std::string nfse = ConteudoDoPrimeiroElemento(ANfse, "nfse").value_or("");
  // A list entry holds its fields in one more "nfse".
  if (nfse.rfind("<nfse", 0) == 0) nfse = ConteudoDoPrimeiroElemento(nfse, "nfse").value_or("");
  for (const char* corte : {"<nrEmissorRps", "<nrRps"}) {
    const size_t pos = nfse.find(corte);
    if (pos != std::string::npos) nfse.erase(pos);
  }
  return std::string("<compNfse xmlns=\"") + kEquiplanoNameSpace + "\"><nfse>" + nfse + rps + "</nfse></compNfse>";
}

void TOrvoNFSeProviderEquiplano::GuardarNfseEquiplano(const TOrvoXmlNode* ANfse, const std::string& AXml,
                                                      const std::string& ANumeroRps) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = nullptr;
  for (int i = 0; i < notas.Count() && !nota; ++i)
    if (notas.Items(i)->NFSe().IdentificacaoRps.Numero == ANumeroRps) nota = notas.Items(i);
  if (nota) {
    const std::string& fonteRps = nota->XmlRps.empty() ? nota->XmlNfse() : nota->XmlRps;
    nota->SetXmlNfse(MontarCompNfse(fonteRps, AXml));
  } else {
    // No note of this RPS here: a new one with what the reply gives, the NFS-e kept as it came.
    nota = notas.New();
    const TOrvoXmlNode* dados = DadosDaNfseEquiplano(ANfse);
    TNFSe& n = nota->NFSe();
    n.Numero = NumeroDaNfseEquiplano(dados);
    n.CodigoVerificacao = Texto(dados, "cdAutenticacao");
    n.DataEmissao = dfe::resposta::DataHora(dados, "dtEmissaoNfs");
    n.IdentificacaoRps.Numero = ANumeroRps;
    // Without the RPS's content the document is no note the layout reads back: it is kept, and
    // saved, as the city returned it.
    nota->XmlEspelho = AXml;
  }
  GravarArquivoNfse(*nota);
}

void TOrvoNFSeProviderEquiplano::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaEquiplano(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "listaErros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (const TOrvoXmlNode* nfse = Filho(raiz, "nfse")) {
      const TOrvoXmlNode* dados = DadosDaNfseEquiplano(nfse);
      Response.NumeroNota = NumeroDaNfseEquiplano(dados);
      Response.CodigoVerificacao = Texto(dados, "cdAutenticacao");
      Response.Data = dfe::resposta::DataHora(dados, "dtEmissaoNfs", TOrvoTipoCampo::tcDat);
      Response.NumeroRps = Texto(dados, "nrRps");
      GuardarNfseEquiplano(nfse, nfse->OuterXml(), Response.NumeroRps);
      return;
    }
    const auto itens = ListaDeNfseEquiplano(raiz, Response);
    if (!itens) return;
    for (const TOrvoXmlNode* nfse : *itens) {
      const TOrvoXmlNode* dados = DadosDaNfseEquiplano(nfse);
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroRps = Texto(dados, "nrRps");
      resumo->CodigoVerificacao = Texto(dados, "cdAutenticacao");
      resumo->NumeroNota = NumeroDaNfseEquiplano(dados);
      resumo->Data = dfe::resposta::DataHora(dados, "dtEmissaoNfs", TOrvoTipoCampo::tcDat);
      GuardarNfseEquiplano(nfse, nfse->OuterXml(), resumo->NumeroRps);
    }
  });
}

// ---- Query by RPS and by number -----------------------------------------------------------------------

void TOrvoNFSeProviderEquiplano::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  // The city numbers every RPS issuer "1".
  Response.ArquivoEnvio = MensagemEquiplano(
      "esConsultarNfsePorRpsEnvio", "<rps>" + ElementoComValor("nrRps", Response.NumeroRps) +
                                        "<nrEmissorRps>1</nrEmissorRps></rps>" + IdentificacaoDoPrestador());
}

void TOrvoNFSeProviderEquiplano::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaEquiplano(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "listaErros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* nfse = Filho(raiz, "nfse");
    if (!nfse) return;
    Response.NumeroNota = NumeroDaNfseEquiplano(nfse);
    Response.CodigoVerificacao = Texto(nfse, "cdAutenticacao");
    Response.Data = dfe::resposta::DataHora(nfse, "dtEmissaoNfs");
    Response.NumeroRps = Texto(nfse, "nrRps");
    if (const TOrvoXmlNode* c = Filho(nfse, "cancelamento")) {
      Response.Cancelamento.DataHora = dfe::resposta::DataHora(c, "dtCancelamento");
      Response.Cancelamento.Motivo = Texto(c, "dsCancelamento");
    }
    GuardarNfseEquiplano(nfse, nfse->OuterXml(), Response.NumeroRps);
  });
}

void TOrvoNFSeProviderEquiplano::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const std::string& numero = Response.InfConsultaNFSe.NumeroIniNFSe;
  if (!ConferirPedido(Response, {{numero.empty(), Cod108, Desc108}})) return;
  Response.Metodo = TMetodo::tmConsultarNFSe;
  Response.ArquivoEnvio =
      MensagemEquiplano("esConsultarNfseEnvio", IdentificacaoDoPrestador() + ElementoComValor("nrNfse", numero));
}

void TOrvoNFSeProviderEquiplano::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaEquiplano(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "listaErros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    const auto itens = ListaDeNfseEquiplano(raiz, Response);
    if (!itens) return;
    for (const TOrvoXmlNode* nfse : *itens) {
      const TOrvoXmlNode* dados = Filho(nfse, "nfse");
      if (!dados || !Filho(dados, "nrRps")) continue;
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroNota = NumeroDaNfseEquiplano(dados);
      resumo->CodigoVerificacao = Texto(dados, "cdAutenticacao");
      resumo->NumeroRps = Texto(dados, "nrRps");
      GuardarNfseEquiplano(nfse, nfse->OuterXml(), resumo->NumeroRps);
    }
  });
}

// ---- Cancellation -------------------------------------------------------------------------------------

void TOrvoNFSeProviderEquiplano::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108}, {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio =
      MensagemEquiplano("esCancelarNfseEnvio", IdentificacaoDoPrestador() + ElementoComValor("nrNfse", inf.NumeroNFSe) +
                                                   ElementoComValor("dsMotivoCancelamento", inf.MotCancelamento));
}

void TOrvoNFSeProviderEquiplano::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaEquiplano(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "listaErros", "erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    TRetCancelamento& ret = Response.RetCancelamento();
    ret.Situacao = Texto(raiz, "sucesso");
    ret.DataHora = dfe::resposta::DataHora(raiz, "dtCancelamento");
    if (Response.Erros.Count() > 0) return;
    // The city's answer to the request (it names no note): "sucesso" true with the cancellation's
    // date. Anything else, a reply without a refusal included, confirms nothing.
    const std::string sucesso = rtl::Trim(ret.Situacao);
    if ((sucesso != "true" && sucesso != "1") || ret.DataHora <= 0) {
      CancelamentoNaoConfirmado(Response, Response.InfCancelamento.NumeroNFSe,
                                "\"sucesso\" verdadeiro e a data do cancelamento (dtCancelamento)");
      Response.Sucesso = false;
      return;
    }
    Response.SucessoCanc = true;
    Response.DataCanc = ret.DataHora;
  });
}

// ---- Codes and messages -------------------------------------------------------------------------------

std::string TOrvoNFSeProviderEquiplano::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  for (const SituacaoEquiplano& s : kSituacoesEquiplano)
    if (s.valor == t) return s.codigo;
  return "";
}

TSituacaoLoteRps TOrvoNFSeProviderEquiplano::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  for (const SituacaoEquiplano& e : kSituacoesEquiplano)
    if (s == e.codigo) {
      ok = true;
      return e.valor;
    }
  ok = false;
  return kSituacoesEquiplano[0].valor;
}

std::string TOrvoNFSeProviderEquiplano::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  for (const SituacaoEquiplano& s : kSituacoesEquiplano)
    if (s.valor == t) return s.descricao;
  return "";
}

void TOrvoNFSeProviderEquiplano::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                   const std::string& AListTag, const std::string& AMessageTag) {
  const TOrvoXmlNode* mensagens = Filho(RootNode, "mensagemRetorno");
  if (!mensagens) return;
  LerListaMensagensProprias(mensagens, Response.Erros, AListTag, AMessageTag, {"cdMensagem", "dsMensagem", ""});
}

}  // namespace orvo::nfse
