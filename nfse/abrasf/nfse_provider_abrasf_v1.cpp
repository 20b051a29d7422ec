// nfse/abrasf/nfse_provider_abrasf_v1.cpp — the ABRASF 1.00 provider: settings, batch send,
// queries, cancellation and the reading of their replies.
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"

#include <utility>
#include <vector>

#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

namespace {

using dfe::TOrvoXmlNode;

// The namespace of the ABRASF 1.00 layout.
constexpr const char* kNameSpaceAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// The element <AFmt>ANome> with its text (already XML) and its closing tag.
std::string Elemento(const std::string& APrefixo, const char* ANome, const std::string& AConteudo) {
  return "<" + APrefixo + ANome + ">" + AConteudo + "</" + APrefixo + ANome + ">";
}

// The NFS-e elements of a list item: its "tcCompNfse" children when it has any, else the item.
std::vector<const TOrvoXmlNode*> ElementosDoItem(const TOrvoXmlNode* AItem) {
  std::vector<const TOrvoXmlNode*> elementos;
  for (const TOrvoXmlNode* filho : AItem->Childrens().FindAllAnyNs("tcCompNfse")) elementos.push_back(filho);
  if (elementos.empty()) elementos.push_back(AItem);
  return elementos;
}

}  // namespace

// ---- Settings -------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::ConfigurarProvedor() {
  TOrvoNFSeXProvider::ConfigurarProvedor();
  FpFormatoDataRecebimento = dfe::TOrvoTipoCampo::tcDatHor;
  FpFormatoDataEmissao = dfe::TOrvoTipoCampo::tcDatHor;
  FpFormatoDataHora = dfe::TOrvoTipoCampo::tcDatHor;

  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loABRASF;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaSitLote = true;
  g.ConsultaPorFaixa = false;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = true;
  s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;

  UsarNameSpaceUnico(kNameSpaceAbrasf1);

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "1.00";
  ws.VersaoAtrib = "1.00";

  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSePorFaixa.InfElemento.clear();
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  // The header declares the RPS namespace, set above.
  m.DadosCabecalho = MontarCabecalho();
}

void TOrvoNFSeProviderABRASFv1::AlteraVersao(TVersaoNFSe) {}

bool TOrvoNFSeProviderABRASFv1::SuportaVersao(TVersaoNFSe) { return true; }

// ---- Shared pieces of the messages -----------------------------------------------------------------

TNFSeParamsResponse TOrvoNFSeProviderABRASFv1::ParametrosDaMensagem(const TDocElement& ADoc) {
  TNFSeParamsResponse params;
  // The RPS namespace is declared besides the message's own only when the two differ.
  MontarNameSpaces(ADoc, ADoc.xmlns, params);
  return params;
}

std::string TOrvoNFSeProviderABRASFv1::MontarPrestador(const std::string& AGrupo, const TNFSeParamsResponse& Params) {
  const std::string& t = Params.Prefixo2;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return "<" + Params.Prefixo + AGrupo + ">" + Elemento(t, "Cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
         MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) + "</" + Params.Prefixo + AGrupo + ">";
}

std::string TOrvoNFSeProviderABRASFv1::MensagemDoProtocolo(const std::string& AElemento, const std::string& AProtocolo,
                                                           const TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  return "<" + p + AElemento + Params.NameSpace + ">" + MontarPrestador("Prestador", Params) +
         Elemento(p, "Protocolo", EscaparValorAbrasf(AProtocolo)) + "</" + p + AElemento + ">";
}

// ---- Reply messages ------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::LerListaMensagens(const TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  if (LerMensagensDaCidade)
    LerMensagensDaCidade(*this, ARoot, Response, AListTag, AMessageTag);
  else
    LerListaMensagensDoLayout(ARoot, Response, AListTag, AMessageTag);
}

void TOrvoNFSeProviderABRASFv1::LerListaMensagensDoLayout(const TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                                          const std::string& AListTag,
                                                          const std::string& AMessageTag) {
  if (!ARoot) return;
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ARoot, AListTag);
  if (!lista) lista = dfe::resposta::Filho(ARoot, "ListaMensagemRetornoLote");
  if (!lista) lista = dfe::resposta::Filho(ARoot, "Listamensagemretorno");
  if (!lista) lista = ARoot;
  dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs(AMessageTag);
  if (itens.empty()) itens = lista->Childrens().FindAllAnyNs("tcMensagemRetorno");
  for (const TOrvoXmlNode* item : itens) {
    const TNFSeEventoCollectionItem mensagem = LerMensagemRetorno(item);
    if (!mensagem.Descricao.empty()) GuardarMensagemRetorno(Response.Erros, mensagem);
  }
}

// ---- Batch send ------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  const TmodoEnvio modo = Response.ModoEnvio;
  if (modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meUnitario || modo == TmodoEnvio::meTeste)
    AdicionarErroAbrasf(Response, Cod001, Desc001);
  ConferirQuantidadeRps(Response);
  if (Response.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params = ParametrosDaMensagem(m.LoteRps);
  params.TagEnvio = m.LoteRps.DocElemento;

  TNotasFiscais& notas = Owner().NotasFiscais();
  // Each RPS's writer takes its names where the RPS before left them; where the layout's writer
  // allows, one writer writes them all.
  const dfe::TNomesDeDocumentos nomes;
  const TEscritorDoLote escritor(*this);
  std::string lista = ListaDeRpsDaMensagem(notas, params.Prefixo2, ConfigAssinar().Rps, false);
  CompletarLote(params, MontarIdLote(EscaparValorAbrasf(Response.NumeroLote)), std::move(lista));
  EnveloparPedidoEmissao(Response, params);
}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoEmissao(TNFSeEmiteResponse&) {}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const std::string abertura = "<" + p + Params.TagEnvio + Params.NameSpace + ">";
  const std::string fechamento = "</" + p + Params.TagEnvio + ">";
  if (Response.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
    Response.ArquivoEnvio = abertura + Params.Xml + fechamento;
    return;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  std::string cabecalho = abertura + "<" + p + "LoteRps" + Params.NameSpace2 + Params.IdAttr + Params.Versao + ">" +
                          Elemento(t, "NumeroLote", EscaparValorAbrasf(Response.NumeroLote)) +
                          Elemento(t, "Cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
                          MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) +
                          Elemento(t, "QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) + "<" + t +
                          "ListaRps>";
  const std::string rodape = "</" + t + "ListaRps></" + p + "LoteRps>" + fechamento;
  // The list of RPS (the bulk of the batch) is copied once, into room made for the whole.
  std::string& envio = Response.ArquivoEnvio;
  envio.clear();
  envio.reserve(cabecalho.size() + Params.Xml.size() + rodape.size());
  envio += cabecalho;
  envio += Params.Xml;
  envio += rodape;
}

void TOrvoNFSeProviderABRASFv1::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensDaResposta(raiz, Response);
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
  });
}

// ---- Batch situation -------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (Response.Protocolo.empty()) {
    AdicionarErroAbrasf(Response, Cod101, Desc101);
    return;
  }
  TNFSeParamsResponse params = ParametrosDaMensagem(ConfigMsgDados().ConsultarSituacao);
  EnveloparPedidoConsultaSituacao(Response, params);
}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response,
                                                                TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = MensagemDoProtocolo("ConsultarSituacaoLoteRpsEnvio", Response.Protocolo, Params);
}

void TOrvoNFSeProviderABRASFv1::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensDaResposta(raiz, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.NumeroLote = dfe::resposta::Texto(raiz, "NumeroLote");
    // A reply without refusal says where the batch stands by a number: one missing, empty or
    // that does not read makes the reply unreadable, naming the field.
    const std::string situacao = dfe::resposta::Texto(raiz, "Situacao");
    if (Response.Sucesso && !dfe::InteiroExigidoDoTexto(situacao))
      dfe::resposta::CampoInvalido(raiz, "Situacao", situacao);
    Response.Situacao = situacao;
    if (!Response.Sucesso) Response.Situacao = "3";
    // The description comes from the provider the component uses (a municipality may have its own
    // table).
    IOrvoNFSeXProvider* provedor = Owner().Provider() ? Owner().Provider().get() : this;
    bool ok = false;
    Response.DescSituacao =
        provedor->SituacaoLoteRpsToDescr(provedor->StrToSituacaoLoteRps(ok, Response.Situacao));
  });
}

// ---- Batch query -----------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (Response.Protocolo.empty()) {
    AdicionarErroAbrasf(Response, Cod101, Desc101);
    return;
  }
  TNFSeParamsResponse params = ParametrosDaMensagem(ConfigMsgDados().ConsultarLote);
  EnveloparPedidoConsultaLoteRps(Response, params);
}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                               TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = MensagemDoProtocolo("ConsultarLoteRpsEnvio", Response.Protocolo, Params);
}

template <class TResposta>
void TOrvoNFSeProviderABRASFv1::LerListaNfse(const TOrvoXmlNode* ARoot, TResposta& Response) {
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ARoot, "ListaNfse");
  if (!lista) {
    AdicionarErroAbrasf(Response, Cod202, Desc202);
    return;
  }
  dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("CompNfse");
  if (itens.empty()) itens = lista->Childrens().FindAllAnyNs("ComplNfse");
  if (itens.empty()) {
    AdicionarErroAbrasf(Response, Cod203, Desc203);
    return;
  }
  for (const TOrvoXmlNode* item : itens)
    for (const TOrvoXmlNode* elemento : ElementosDoItem(item)) {
      LerConfirmacaoCancelamento(elemento, Response);
      LerNfseSubstituicao(elemento, Response);
      if (!LerIdentificacaoNfse(dfe::resposta::Filho(elemento, "Nfse"), elemento, Response)) {
        AdicionarErroAbrasf(Response, Cod203, Desc203);
        return;
      }
      Response.Situacao = "4";
    }
}

void TOrvoNFSeProviderABRASFv1::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  // A reply came: the batch counts as processed with errors until the reply says otherwise.
  if (!Response.ArquivoRetorno.empty()) Response.Situacao = "3";
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensDaResposta(raiz, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    Response.Situacao = dfe::resposta::Texto(raiz, "SituacaoLoteRps");
    LerListaNfse(raiz, Response);
  });
}

// ---- NFS-e by RPS ----------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) {
    AdicionarErroAbrasf(Response, Cod102, Desc102);
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params = ParametrosDaMensagem(m.ConsultarNFSeRps);
  params.TagEnvio = m.ConsultarNFSeRps.DocElemento;
  EnveloparPedidoConsultaNFSePorRps(Response, params);
}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) {}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                  TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  Response.ArquivoEnvio =
      "<" + p + Params.TagEnvio + Params.NameSpace + ">" +
      Elemento(p, "IdentificacaoRps",
               Elemento(t, "Numero", EscaparValorAbrasf(Response.NumeroRps)) +
                   Elemento(t, "Serie", EscaparValorAbrasf(Response.SerieRps)) +
                   Elemento(t, "Tipo", EscaparValorAbrasf(Response.TipoRps))) +
      MontarPrestador("Prestador", Params) + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderABRASFv1::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  // The notes become the NFS-e the query returns, none after a failure.
  Owner().NotasFiscais().Clear();
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensDaResposta(raiz, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    const TOrvoXmlNode* item = dfe::resposta::Filho(raiz, "CompNfse");
    if (!item) item = dfe::resposta::Filho(raiz, "ComplNfse");
    if (!item) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    const TOrvoXmlNode* elemento = dfe::resposta::Filho(item, "tcCompNfse");
    if (!elemento) elemento = item;
    LerConfirmacaoCancelamento(elemento, Response);
    LerNfseSubstituicao(elemento, Response);
    const TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(elemento, "Nfse"), "InfNfse");
    if (!infNfse) return;
    Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
    Response.idNota = dfe::resposta::Atributo(infNfse, "Id");
    Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);
    TNotaFiscal* nota = GuardarXmlNfse(nullptr, XmlDoNoComNameSpaces(item));
    GravarArquivoNfse(*nota);
  });
}

// ---- NFS-e query -----------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  switch (inf.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
      Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
      break;
    case TtpConsulta::tcServicoPrestado:
      Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
      break;
    case TtpConsulta::tcServicoTomado:
      Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
      break;
    case TtpConsulta::tcPorChave:
      Response.Metodo = TMetodo::tmConsultarNFSePorChave;
      break;
    default:
      Response.Metodo = TMetodo::tmConsultarNFSe;
      break;
  }
  // The layout queries by number or by period only.
  if (inf.tpConsulta != TtpConsulta::tcPorNumero && inf.tpConsulta != TtpConsulta::tcPorPeriodo) {
    AdicionarErroAbrasf(Response, Cod001, Desc001);
    return;
  }

  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params = ParametrosDaMensagem(m.ConsultarNFSe);
  params.TagEnvio = m.ConsultarNFSe.DocElemento;
  const std::string& p = params.Prefixo;
  const std::string& t = params.Prefixo2;
  // The document of a party: "Cnpj" or "Cpf" by its digits, nothing inside without digits.
  const auto documento = [&](const std::string& ADoc) { return Elemento(t, "CpfCnpj", MontarTagCnpjCpf(ADoc, t)); };

  std::string corpo;
  const std::string numero = foundation::FiltrarDigitos(inf.NumeroIniNFSe);
  if (!numero.empty()) corpo += Elemento(p, "NumeroNfse", numero);
  if (inf.DataInicial > 0 && inf.DataFinal > 0)
    corpo += Elemento(p, "PeriodoEmissao",
                      Elemento(p, "DataInicial", rtl::FormatDateTime("yyyy-mm-dd", inf.DataInicial)) +
                          Elemento(p, "DataFinal", rtl::FormatDateTime("yyyy-mm-dd", inf.DataFinal)));
  if (!inf.CNPJTomador.empty())
    corpo += Elemento(p, "Tomador",
                      documento(inf.CNPJTomador) + MontarTagInscricaoMunicipal(EscaparValorAbrasf(inf.IMTomador), t));
  if (!inf.CNPJInter.empty())
    corpo += Elemento(p, "IntermediarioServico",
                      (inf.RazaoInter.empty() ? "" : Elemento(t, "RazaoSocial", EscaparValorAbrasf(inf.RazaoInter))) +
                          documento(inf.CNPJInter) + MontarTagInscricaoMunicipal(EscaparValorAbrasf(inf.IMInter), t));
  params.Xml = corpo;
  EnveloparPedidoConsultaNFSe(Response, params);
}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" + MontarPrestador("Prestador", Params) +
                          Params.Xml + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderABRASFv1::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  // The notes become the NFS-e the query returns.
  Owner().NotasFiscais().Clear();
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensDaResposta(raiz, Response);
    // The list is read also after messages: a municipality may send both. Without a list, the
    // city's own message is the reason, not a missing list on top of it.
    if (Response.Erros.Count() > 0 && !dfe::resposta::Filho(raiz, "ListaNfse")) return;
    LerListaNfse(raiz, Response);
  });
}

// ---- Returned NFS-e --------------------------------------------------------------------------------

namespace {

// One returned NFS-e of a batch or NFS-e query, as the two overloads read it.
bool IdentificarNfse(TOrvoNFSeXProvider& AProvedor, TNotasFiscais& ANotas, const TOrvoXmlNode* ANota,
                     const TOrvoXmlNode* AItem, TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* infNfse = dfe::resposta::Filho(ANota, "InfNfse");
  if (!infNfse) return false;
  TNfseRetornadaAbrasf nfse;
  nfse.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
  nfse.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
  if (const TOrvoXmlNode* rps = dfe::resposta::Filho(infNfse, "IdentificacaoRps")) {
    nfse.NumeroRps = dfe::resposta::Texto(rps, "Numero");
    nfse.SerieRps = dfe::resposta::Texto(rps, "Serie");
  }
  GuardarNfseRetornadaAbrasf(AProvedor, ANotas, nfse, AItem, Response);
  return true;
}

}  // namespace

bool TOrvoNFSeProviderABRASFv1::LerIdentificacaoNfse(const TOrvoXmlNode* ANota, const TOrvoXmlNode* AItem,
                                                     TNFSeConsultaLoteRpsResponse& Response) {
  return IdentificarNfse(*this, Owner().NotasFiscais(), ANota, AItem, Response);
}

bool TOrvoNFSeProviderABRASFv1::LerIdentificacaoNfse(const TOrvoXmlNode* ANota, const TOrvoXmlNode* AItem,
                                                     TNFSeConsultaNFSeResponse& Response) {
  return IdentificarNfse(*this, Owner().NotasFiscais(), ANota, AItem, Response);
}

void TOrvoNFSeProviderABRASFv1::LerNfseSubstituicao(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response) {
  LerNfseSubstituicaoAbrasf(ANode, Response);
}

void TOrvoNFSeProviderABRASFv1::LerConfirmacaoCancelamento(const TOrvoXmlNode* ANode,
                                                           TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* cancelamento = dfe::resposta::Filho(ANode, "NfseCancelamento");
  if (!cancelamento) return;
  const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(cancelamento, "Confirmacao");
  if (!confirmacao) confirmacao = dfe::resposta::Filho(cancelamento, "ConfirmacaoCancelamento");
  if (const TOrvoXmlNode* inf = dfe::resposta::Filho(confirmacao, "InfConfirmacaoCancelamento")) {
    Response.DataCanc = dfe::resposta::DataHora(inf, "DataHora", FpFormatoDataHora);
    if (Response.DataCanc <= 0) Response.DataCanc = dfe::resposta::DataHora(inf, "DataHoraCancelamento", FpFormatoDataHora);
    Response.SucessoCanc = dfe::resposta::Conteudo(inf, "Sucesso", dfe::TOrvoTipoCampo::tcBool).Boolean();
  }
  Response.DescSituacao.clear();
  if (Response.DataCanc > 0 && Response.SucessoCanc) Response.DescSituacao = "Nota Cancelada";
}

// ---- Cancellation ----------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (inf.NumeroNFSe.empty()) {
    AdicionarErroAbrasf(Response, Cod108, Desc108);
    return;
  }
  if (inf.CodCancelamento.empty()) {
    AdicionarErroAbrasf(Response, Cod109, Desc109);
    return;
  }
  const bool comMotivo = ConfigGeral().CancPreencherMotivo;
  if (comMotivo && inf.MotCancelamento.empty()) {
    AdicionarErroAbrasf(Response, Cod110, Desc110);
    return;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  TNFSeParamsResponse params = ParametrosDaMensagem(ConfigMsgDados().CancelarNFSe);
  params.IdAttr = MontarIdCancelamento(foundation::FiltrarDigitos(emitente.CNPJ),
                                       foundation::FiltrarDigitos(emitente.InscMun),
                                       EscaparValorAbrasf(inf.NumeroNFSe));
  if (comMotivo)
    params.Motivo = Elemento(params.Prefixo2, "MotivoCancelamento", EscaparValorAbrasf(rtl::Trim(inf.MotCancelamento)));
  EnveloparPedidoCancelaNFSe(Response, params);
}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                           TNFSeParamsResponse& Params) {
  if (PedidoCancelamentoDaCidade) {
    PedidoCancelamentoDaCidade(*this, Response, Params);
    return;
  }
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string identificacao =
      Elemento(t, "IdentificacaoNfse",
               Elemento(t, "Numero", EscaparValorAbrasf(inf.NumeroNFSe)) +
                   Elemento(t, "Cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
                   MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) +
                   Elemento(t, "CodigoMunicipio", ConfigGeral().CodIBGE));
  Response.ArquivoEnvio = "<" + p + "CancelarNfseEnvio" + Params.NameSpace + "><" + p + "Pedido><" + t +
                          "InfPedidoCancelamento" + Params.IdAttr + ">" + identificacao +
                          Elemento(t, "CodigoCancelamento", EscaparValorAbrasf(inf.CodCancelamento)) + Params.Motivo +
                          "</" + t + "InfPedidoCancelamento></" + p + "Pedido></" + p + "CancelarNfseEnvio>";
}

void TOrvoNFSeProviderABRASFv1::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerMensagensDaResposta(raiz, Response);
    const TOrvoXmlNode* grupo = dfe::resposta::Filho(raiz, "Cancelamento");
    if (!grupo) grupo = dfe::resposta::Filho(raiz, "RetCancelamento");
    // A refusal the city gave is the reason: the missing confirmation is no further error.
    if (!grupo) {
      if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod209, Desc209);
      return;
    }
    const TOrvoXmlNode* nfseCanc = dfe::resposta::Filho(grupo, "NfseCancelamento");
    const TOrvoXmlNode* confirmacao = dfe::resposta::Filho(nfseCanc ? nfseCanc : grupo, "Confirmacao");
    if (!confirmacao) {
      if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod204, Desc204);
      return;
    }
    TRetCancelamento& ret = Response.RetCancelamento();
    ret.DataHora = dfe::resposta::DataHora(confirmacao, "DataHoraCancelamento", FpFormatoDataHora);
    if (ret.DataHora <= 0) ret.DataHora = dfe::resposta::DataHora(confirmacao, "DataHora", FpFormatoDataHora);
    ret.Situacao = ret.DataHora > 0 ? "Cancelado" : "";
    // The response itself says whether the city confirmed the cancellation (with its date).
    Response.SucessoCanc = ret.DataHora > 0;
    Response.DataCanc = ret.DataHora;

    const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
    const TOrvoXmlNode* infPedido =
        dfe::resposta::Filho(dfe::resposta::Filho(confirmacao, "Pedido"), "InfPedidoCancelamento");
    if (!infPedido) return;
    ret.Pedido.InfID.ID = dfe::resposta::Atributo(infPedido, idAttr);
    ret.Pedido.CodigoCancelamento = dfe::resposta::Texto(infPedido, "CodigoCancelamento");
    const TOrvoXmlNode* identificacao = dfe::resposta::Filho(infPedido, "IdentificacaoNfse");
    if (!identificacao) return;
    TIdentificacaoNfse& id = ret.Pedido.IdentificacaoNfse;
    id.Numero = dfe::resposta::Texto(identificacao, "Numero");
    id.Cnpj = dfe::resposta::Texto(identificacao, "Cnpj");
    id.InscricaoMunicipal = dfe::resposta::Texto(identificacao, "InscricaoMunicipal");
    id.CodigoMunicipio = dfe::resposta::Texto(identificacao, "CodigoMunicipio");

    const TOrvoXmlNode* infConfirmacao = dfe::resposta::Filho(confirmacao, "InfConfirmacaoCancelamento");
    if (!infConfirmacao) return;
    ret.Sucesso = dfe::resposta::Texto(infConfirmacao, "Sucesso");
    ret.DataHora = dfe::resposta::DataHora(infConfirmacao, "DataHora", FpFormatoDataHora);
    if (ret.DataHora <= 0) {
      ret.Situacao.clear();
      return;
    }
    ret.Situacao = "Cancelado";
    // The cancellation document is saved only for the note asked for, confirmed.
    ConferirConfirmacaoCancelamentoAbrasf(Response);
    if (!Response.SucessoCanc) {
      ret.Situacao.clear();
      return;
    }
    const std::string documento = DocumentoCancelamentoAbrasf(
        Response.ArquivoEnvio, RecortarElementoXml(Response.ArquivoRetorno, "InfConfirmacaoCancelamento", true, true));
    // Named safely, by the request's own Id when the reply's gives no name.
    const std::string nome = NomeDocumentoCancelamentoAbrasf(ret.Pedido.InfID.ID, Response.ArquivoEnvio, idAttr);
    Response.PathNome = GravarArquivoCancelamento(nome, documento);
  });
  ConferirConfirmacaoCancelamentoAbrasf(Response);
}

// ---- Services the layout does not offer --------------------------------------------------------------

void TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta Link NFSe");
}
void TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}
void TOrvoNFSeProviderABRASFv1::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv1::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  AdicionarErroAbrasf(Response, Cod001, Desc001);
  ServicoSemImplementacao("Preparar Substituir NFSe");
}
void TOrvoNFSeProviderABRASFv1::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {
  ServicoSemImplementacao("Gerar MSG Dados Substituir NFSe", false);
}
void TOrvoNFSeProviderABRASFv1::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {
  ServicoSemImplementacao("Tratar Retorno Substitui NFSe", false);
}

}  // namespace orvo::nfse
