// nfse/abrasf/nfse_provider_abrasf_v2.cpp — the ABRASF 2.0x provider: settings, emission and the
// reading of its replies.
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"

#include <exception>

#include "dfe/exceptions.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

namespace {

using dfe::TOrvoXmlNode;



// The namespace of the national layout, versions 2.00 to 2.04.
constexpr const char* kNameSpaceAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";
// The part of a reply message's code that marks it as an alert.
constexpr const char* kCodigoAlertaAbrasf2 = "L000";

void AdicionarErroAbrasf2(TNFSeWebserviceResponse& Response, const char* ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

// A caller's value as XML text: the markup characters as entities, every other byte as it is.
std::string EscaparValorAbrasf2(const std::string& AValor) { return foundation::TraduzirEntidadesXml(AValor); }

}  // namespace

[[noreturn]] void TOrvoNFSeProviderABRASFv2::NaoImplementado(const std::string& ANome, bool AOcioso) {
  if (AOcioso) Owner().SetStatus(TStatusOrvoNFSe::stNFSeIdle);
  throw dfe::EOrvoDFeException("Serviço " + ANome + " não implementado para este provedor.");
}

void TOrvoNFSeProviderABRASFv2::ConfigurarProvedor() {
  TOrvoNFSeXProvider::ConfigurarProvedor();
  FpFormatoDataRecebimento = dfe::TOrvoTipoCampo::tcDatHor;
  FpFormatoDataEmissao = dfe::TOrvoTipoCampo::tcDatHor;
  FpFormatoDataHora = dfe::TOrvoTipoCampo::tcDatHor;

  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loABRASF;
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  g.ConsultaPorFaixa = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = false;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = true;
  s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse = true;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = true;
  s.CancelarNfse = s.SubstituirNfse = true;

  UsarNameSpaceUnico(kNameSpaceAbrasf2);

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.00";
  ws.VersaoAtrib = "2.00";
  ws.AtribVerLote = "versao";

  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.XmlRps.DocElemento = "Rps";
  m.DadosCabecalho = MontarCabecalho();
  m.GerarNSLoteRps = false;
}

void TOrvoNFSeProviderABRASFv2::AlteraVersao(TVersaoNFSe) {}

bool TOrvoNFSeProviderABRASFv2::SuportaVersao(TVersaoNFSe) { return true; }

// ---- Emission ------------------------------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirQuantidadeRps(Response)) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TmodoEnvio modo = Response.ModoEnvio;
  const TDocElement& mensagem = modo == TmodoEnvio::meLoteSincrono ? m.LoteRpsSincrono
                                : modo == TmodoEnvio::meUnitario   ? m.GerarNFSe
                                                                   : m.LoteRps;
  TNFSeParamsResponse params;
  params.Clear();
  params.TagEnvio = mensagem.DocElemento;
  // The RPS namespace is compared with the batch's in every mode.
  MontarNameSpaces(mensagem, m.LoteRps.xmlns, params);

  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  const bool assinarRps =
      (ConfigAssinar().Rps &&
       (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meTeste)) ||
      (ConfigAssinar().RpsGerarNFSe && modo == TmodoEnvio::meUnitario);

  TNotasFiscais& notas = Owner().NotasFiscais();
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = foundation::TrocarQuebrasDeLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    // The signature goes in without line breaks, so the bytes sent are the bytes signed.
    if (assinarRps)
      nota.XmlRps = foundation::TrocarQuebrasDeLinha(
          AssinarTexto(nota.XmlRps, m.XmlRps.DocElemento, params.Prefixo2 + m.XmlRps.DocElemento,
                       m.XmlRps.InfElemento, idAttr),
          "");
    GravarArquivoRps(nota);
    lista += AjustarTagRps(foundation::TirarPrologoXml(nota.XmlRps));
  }

  params.NameSpace2 = m.GerarNSLoteRps ? params.NameSpace : "";
  const TConfigWebServices& ws = ConfigWebServices();
  params.Versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  params.IdAttr = MontarIdLote(EscaparValorAbrasf2(Response.NumeroLote));
  params.Xml = foundation::TrocarQuebrasDeLinha(lista, "");
  EnveloparPedidoEmissao(Response, params);
}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(TNFSeEmiteResponse&) {}

void TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TmodoEnvio modo = Response.ModoEnvio;
  if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste) {
    Response.ArquivoEnvio =
        "<" + p + Params.TagEnvio + Params.NameSpace + ">" + Params.Xml + "</" + p + Params.TagEnvio + ">";
    return;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  std::string prestador = "<" + t + "CpfCnpj>" + MontarTagCnpjCpf(emitente.CNPJ, t) + "</" + t + "CpfCnpj>" +
                          MontarTagInscricaoMunicipal(EscaparValorAbrasf2(emitente.InscMun), t);
  if (ConfigMsgDados().GerarPrestadorLoteRps) prestador = "<" + t + "Prestador>" + prestador + "</" + t + "Prestador>";
  Response.ArquivoEnvio = "<" + p + Params.TagEnvio + Params.NameSpace + ">" +
                          "<" + p + "LoteRps" + Params.NameSpace2 + Params.IdAttr + Params.Versao + ">" +
                          "<" + t + "NumeroLote>" + EscaparValorAbrasf2(Response.NumeroLote) + "</" + t + "NumeroLote>" + prestador +
                          "<" + t + "QuantidadeRps>" + std::to_string(Owner().NotasFiscais().Count()) + "</" + t +
                          "QuantidadeRps>" + "<" + t + "ListaRps>" + Params.Xml + "</" + t + "ListaRps>" + "</" + p +
                          "LoteRps>" + "</" + p + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderABRASFv2::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf2(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const TOrvoXmlNode* raiz = documento.Root();
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");

    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meUnitario) return;

    const TOrvoXmlNode* lista = dfe::resposta::Filho(raiz, "ListaNfse");
    if (!lista) {
      AdicionarErroAbrasf2(Response, Cod202, Desc202);
      return;
    }
    LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) {
      AdicionarErroAbrasf2(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* comp : comps) {
      const TOrvoXmlNode* infNfse = dfe::resposta::Filho(dfe::resposta::Filho(comp, "Nfse"), "InfNfse");
      if (!infNfse) return;
      Response.ChaveNotaNacional = dfe::resposta::Texto(infNfse, "ChaveAcesso");
      Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
      Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
      Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);

      const TOrvoXmlNode* declaracao = dfe::resposta::Filho(infNfse, "DeclaracaoPrestacaoServico");
      if (!declaracao) declaracao = dfe::resposta::Filho(infNfse, "Rps");
      const TOrvoXmlNode* infDeclaracao = dfe::resposta::Filho(declaracao, "InfDeclaracaoPrestacaoServico");
      if (!infDeclaracao) return;
      std::string numeroRps, serieRps;
      if (const TOrvoXmlNode* rps = dfe::resposta::Filho(infDeclaracao, "Rps")) {
        const TOrvoXmlNode* identificacao = dfe::resposta::Filho(rps, "IdentificacaoRps");
        if (!identificacao) return;
        numeroRps = dfe::resposta::Texto(identificacao, "Numero");
        serieRps = dfe::resposta::Texto(identificacao, "Serie");
      }

      TNotasFiscais& notas = Owner().NotasFiscais();
      TNotaFiscal* nota = !numeroRps.empty() ? notas.FindByRps(numeroRps) : notas.FindByNFSe(Response.NumeroNota);

      auto* resumo = Response.Resumos.New();
      resumo->NumeroNota = Response.NumeroNota;
      resumo->CodigoVerificacao = Response.CodigoVerificacao;
      resumo->NumeroRps = numeroRps;
      resumo->SerieRps = serieRps;
      resumo->ChaveDFe = Response.ChaveNotaNacional;

      nota = GuardarXmlNfse(nota, comp->OuterXml());
      GravarArquivoNfse(*nota);
      resumo->NomeArq = nota->NomeArq;
    }
  } catch (const std::exception& e) {
    AdicionarErroAbrasf2(Response, Cod999, std::string(Desc999) + e.what());
  }
}

// ---- Reply messages ----------------------------------------------------------------------------------

bool TOrvoNFSeProviderABRASFv2::CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                                                   const std::string& ACorrecao) {
  return (!AMensagem.empty() || !ACorrecao.empty()) && ACodigo.find(kCodigoAlertaAbrasf2) != std::string::npos;
}

bool TOrvoNFSeProviderABRASFv2::CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                                                 const std::string& ACorrecao) {
  return (!AMensagem.empty() || !ACorrecao.empty()) && ACodigo.find(kCodigoAlertaAbrasf2) == std::string::npos;
}

void TOrvoNFSeProviderABRASFv2::LerListaMensagens(const TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  // The items of a list, or the list itself when it holds none.
  const auto itens = [&](const TOrvoXmlNode* lista) {
    dfe::TOrvoXmlNodeArray encontrados = lista->Childrens().FindAllAnyNs(AMessageTag);
    if (encontrados.empty()) encontrados.push_back(const_cast<TOrvoXmlNode*>(lista));
    return encontrados;
  };
  const auto arquivar = [&](const TOrvoXmlNode* lista) {
    if (!lista) return;
    for (const TOrvoXmlNode* item : itens(lista)) {
      const std::string codigo = dfe::resposta::Texto(item, "Codigo");
      const std::string mensagem = dfe::resposta::Texto(item, "Mensagem");
      const std::string correcao = dfe::resposta::Texto(item, "Correcao");
      if (codigo.empty() && mensagem.empty()) continue;
      TNFSeEventoCollection* destino = CodigoIndicaAlerta(codigo, mensagem, correcao) ? &Response.Alertas
                                       : CodigoIndicaErro(codigo, mensagem, correcao) ? &Response.Erros
                                                                                      : nullptr;
      if (!destino) continue;
      auto* m = destino->New();
      m->Codigo = codigo;
      m->Descricao = mensagem;
      m->Correcao = correcao;
    }
  };
  if (!ANode) return;
  const TOrvoXmlNode* lista = dfe::resposta::Filho(ANode, AListTag);
  arquivar(lista ? lista : dfe::resposta::Filho(ANode, "MensagemRetorno"));
  arquivar(dfe::resposta::Filho(ANode, "ListaMensagemRetornoLote"));

  if (const TOrvoXmlNode* alertas = dfe::resposta::Filho(ANode, "ListaMensagemAlertaRetorno")) {
    for (const TOrvoXmlNode* item : itens(alertas)) {
      const std::string mensagem = dfe::resposta::Texto(item, "Mensagem");
      if (mensagem.empty()) continue;
      auto* m = Response.Alertas.New();
      m->Codigo = dfe::resposta::Texto(item, "Codigo");
      m->Descricao = mensagem;
      m->Correcao = dfe::resposta::Texto(item, "Correcao");
    }
  }
}

// ---- Services the layout does not offer ------------------------------------------------------------

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  NaoImplementado("Preparar Consulta Situacao");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  NaoImplementado("Gerar MSG Dados Consulta Situacao", false);
}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  NaoImplementado("Tratar Retorno Consulta Situacao", false);
}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {
  NaoImplementado("Preparar Consulta Link NFSe");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoToken(TNFSeGerarTokenResponse&) { NaoImplementado("Preparar Gerar Token"); }
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoToken(TNFSeGerarTokenResponse&) {
  NaoImplementado("Gerar MSG Dados Token");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaToken(TNFSeGerarTokenResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoEvento(TNFSeEnviarEventoResponse&) {
  NaoImplementado("Preparar Enviar Evento");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoEvento(TNFSeEnviarEventoResponse&) {
  NaoImplementado("Gerar MSG Dados Enviar Evento");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaEvento(TNFSeEnviarEventoResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse&) {
  NaoImplementado("Preparar Consultar Evento");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaEvento(TNFSeConsultarEventoResponse&) {
  NaoImplementado("Gerar MSG DAdos Consultar Evento");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaEvento(TNFSeConsultarEventoResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse&) {
  NaoImplementado("Preparar Consultar DFe");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaDFe(TNFSeConsultarDFeResponse&) {
  NaoImplementado("Gerar MSG Dados Consultar DFe");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaDFe(TNFSeConsultarDFeResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaParam(TNFSeConsultarParamResponse&) {
  NaoImplementado("Preparar Consultar Param");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaParam(TNFSeConsultarParamResponse&) {
  NaoImplementado("Gerar MSG Dados Consultar Param");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaParam(TNFSeConsultarParamResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) {
  NaoImplementado("Preparar Consultar Seq Rps");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) {
  NaoImplementado("Gerar MSG Dados Consultar Seq RPS");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) {}

void TOrvoNFSeProviderABRASFv2::MontarPedidoDANFSE(TNFSeObterDANFSEResponse&) {
  NaoImplementado("Preparar Obter Danfse");
}
void TOrvoNFSeProviderABRASFv2::EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse&) {
  NaoImplementado("Gerar MSG Dados Obter Danfse");
}
void TOrvoNFSeProviderABRASFv2::LerRespostaDANFSE(TNFSeObterDANFSEResponse&) {}

}  // namespace orvo::nfse
