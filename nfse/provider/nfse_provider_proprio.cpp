// nfse/provider/nfse_provider_proprio.cpp — the own-layout provider base.
#include "nfse/provider/nfse_provider_proprio.h"

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {

namespace {

void AdicionarErroProprio(TNFSeWebserviceResponse& Response, const char* ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

std::string ValorEntreAspasProprio(const std::string& valor) { return "\"" + valor + "\""; }

}  // namespace

auto TOrvoNFSeProviderProprio::NomesSemServico() const -> const TNomesSemServico& {
  static const TNomesSemServico nomes = [] {
    TNomesSemServico n;
    n.EnveloparToken = "Gerar Msg Dados Gerar Token";
    return n;
  }();
  return nomes;
}

void TOrvoNFSeProviderProprio::ConfigurarProvedor() {
  TOrvoNFSeXProvider::ConfigurarProvedor();
  ConfigGeral().Layout = TLayout::loProprio;
}

void TOrvoNFSeProviderProprio::AlteraVersao(TVersaoNFSe) {}

bool TOrvoNFSeProviderProprio::SuportaVersao(TVersaoNFSe) { return true; }

void TOrvoNFSeProviderProprio::ReiniciarCamposDaChamada() {
  FpPath.clear();
  FpMethod = "POST";
  FpMimeType.clear();
}

std::string TOrvoNFSeProviderProprio::NormalizarQuebraLinha(const std::string& AXml, const std::string& AReplacement) {
  return foundation::TrocarQuebrasDeLinha(AXml, AReplacement);
}

void TOrvoNFSeProviderProprio::LerListaMensagens(const dfe::TOrvoXmlNode*, TNFSeWebserviceResponse&,
                                                 const std::string&, const std::string&) {}

// ---- Emission ------------------------------------------------------------------------------------

void TOrvoNFSeProviderProprio::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (!ConferirQuantidadeRps(Response)) return;

  for (int i = 0; i < quantidade; ++i) {
    TNFSe& nfse = notas.Items(i)->NFSe();
    if (nfse.NumeroLote.empty()) nfse.NumeroLote = Response.NumeroLote;
  }

  const TConfigMsgDados& m = ConfigMsgDados();
  const TDocElement& mensagem = Response.ModoEnvio == TmodoEnvio::meLoteSincrono ? m.LoteRpsSincrono
                                : Response.ModoEnvio == TmodoEnvio::meUnitario   ? m.GerarNFSe
                                                                                 : m.LoteRps;
  TNFSeParamsResponse params;
  params.Clear();
  params.TagEnvio = mensagem.DocElemento;
  MontarNameSpaces(mensagem, m.LoteRps.xmlns, params);

  std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  const TmodoEnvio modo = Response.ModoEnvio;
  const bool assinarRps =
      (ConfigAssinar().Rps &&
       (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meTeste)) ||
      (ConfigAssinar().RpsGerarNFSe && modo == TmodoEnvio::meUnitario);

  std::string lote;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    if (assinarRps)
      nota.XmlRps = AssinarTexto(nota.XmlRps, m.XmlRps.DocElemento, params.Prefixo2 + m.XmlRps.DocElemento,
                                 m.XmlRps.InfElemento, idAttr);
    GravarArquivoRps(nota);
    lote += AjustarTagRps(foundation::TirarPrologoXml(nota.XmlRps));
  }

  params.NameSpace2 = m.GerarNSLoteRps ? params.NameSpace : "";
  const TConfigWebServices& ws = ConfigWebServices();
  params.Versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=" + ValorEntreAspasProprio(ws.VersaoDados);
  params.IdAttr = MontarIdLote(Response.NumeroLote);
  params.Xml = NormalizarQuebraLinha(lote, "");
  EnveloparPedidoEmissao(Response, params);
}

void TOrvoNFSeProviderProprio::EnveloparPedidoEmissao(TNFSeEmiteResponse&) {}

void TOrvoNFSeProviderProprio::EnveloparPedidoEmissao(TNFSeEmiteResponse&, TNFSeParamsResponse&) {}

void TOrvoNFSeProviderProprio::LerRespostaEmissao(TNFSeEmiteResponse&) {}

// ---- Services this base leaves to the concrete provider -----------------------------------------

void TOrvoNFSeProviderProprio::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  ServicoSemImplementacao("Consulta Situação");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {
  ServicoSemImplementacao("Consulta Lote RPS");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) {
  ServicoSemImplementacao("ConsultaNFSe Por RPS");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta Link NFSe");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) {
  ServicoSemImplementacao("Preparar Cancela NFSe");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse&) {}

// ---- Substitution ------------------------------------------------------------------------------------

void TOrvoNFSeProviderProprio::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  if (Response.PedCanc.empty()) {
    AdicionarErroProprio(Response, Cod107, Desc107);
    return;
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (notas.Count() == 0) AdicionarErroProprio(Response, Cod002, Desc002);
  if (notas.Count() > 1)
    AdicionarErroProprio(Response, Cod003,
                  "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                      std::to_string(notas.Count()));
  if (Response.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  params.Clear();
  MontarNameSpaces(m.SubstituirNFSe, m.SubstituirNFSe.xmlns, params);

  TNotaFiscal& nota = *notas.Items(0);
  std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  nota.GerarXML();
  nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
  if (ConfigAssinar().RpsSubstituirNFSe)
    nota.XmlRps = AssinarTexto(nota.XmlRps, m.XmlRps.DocElemento, params.Prefixo2 + m.XmlRps.DocElemento,
                               m.XmlRps.InfElemento, idAttr);
  GravarArquivoRps(nota);
  const std::string numeroRps = nota.NFSe().IdentificacaoRps.Numero;
  const std::string rps = AjustarTagRps(foundation::TirarPrologoXml(nota.XmlRps));

  const std::string& identificador = ConfigGeral().Identificador;
  params.IdAttr = identificador.empty()
                      ? ""
                      : " " + identificador + "=" + ValorEntreAspasProprio("Sub_" + foundation::FiltrarDigitos(numeroRps));
  params.Xml = rps;
  params.TagEnvio = m.SubstituirNFSe.DocElemento;
  params.NameSpace2.clear();
  EnveloparPedidoSubstituiNFSe(Response, params);
}

void TOrvoNFSeProviderProprio::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {
  ServicoSemImplementacao("Gerar MSG Dados Substitui NFSe");
}

void TOrvoNFSeProviderProprio::EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&) {
  ServicoSemImplementacao("Gerar MSG Dados Substitui NFSe");
}

void TOrvoNFSeProviderProprio::LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {}

// ---- NFS-e query -----------------------------------------------------------------------------------

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
      Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
      MontarPedidoConsultaNFSePorFaixa(Response);
      break;
    case TtpConsulta::tcServicoPrestado:
      Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
      MontarPedidoConsultaNFSeServicoPrestado(Response);
      break;
    case TtpConsulta::tcServicoTomado:
      Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
      MontarPedidoConsultaNFSeServicoTomado(Response);
      break;
    case TtpConsulta::tcPorChave:
      Response.Metodo = TMetodo::tmConsultarNFSePorChave;
      MontarPedidoConsultaNFSePorChave(Response);
      break;
    case TtpConsulta::tcPorCodigoVerificacao:
      Response.Metodo = TMetodo::tmConsultarNFSe;
      AdicionarErroProprio(Response, Cod001, Desc001);
      break;
    default:
      Response.Metodo = TMetodo::tmConsultarNFSe;
      MontarPedidoConsultaNFSePorNumero(Response);
  }
}

void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderProprio::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorChave: AssinarPedidoConsultaNFSePorChave(Response); break;
    case TtpConsulta::tcPorCodigoVerificacao: AdicionarErroProprio(Response, Cod001, Desc001); break;
    default: TOrvoNFSeXProvider::AssinarPedidoConsultaNFSe(Response);
  }
}

void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo: LerRespostaConsultaNFSePorFaixa(Response); break;
    case TtpConsulta::tcServicoPrestado: LerRespostaConsultaNFSeServicoPrestado(Response); break;
    case TtpConsulta::tcServicoTomado: LerRespostaConsultaNFSeServicoTomado(Response); break;
    case TtpConsulta::tcPorChave: LerRespostaConsultaNFSePorChave(Response); break;
    case TtpConsulta::tcPorCodigoVerificacao: break;
    default: LerRespostaConsultaNFSePorNumero(Response);
  }
}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) {
  ServicoSemImplementacao("Prepara Consulta NFSe por Chave");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) {}
void TOrvoNFSeProviderProprio::AssinarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  AssinarPedido(Response, ConfigAssinar().ConsultarNFSePorChave, ConfigMsgDados().ConsultarNFSePorChave);
}
void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta NFSe por Numero");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta NFSe por Faixa");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta NFSe Servico Prestado");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {}

void TOrvoNFSeProviderProprio::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {
  ServicoSemImplementacao("Preparar Consulta NFSe Servico Tomado");
}
void TOrvoNFSeProviderProprio::EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {}
void TOrvoNFSeProviderProprio::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {}

}  // namespace orvo::nfse
