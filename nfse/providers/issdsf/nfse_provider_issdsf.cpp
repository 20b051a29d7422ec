// nfse/providers/issdsf/nfse_provider_issdsf.cpp — ISSDSF's settings, its messages and reply
// readers, its deduction types, the note's signed text and its client table.
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"

#include <functional>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/issdsf/nfse_r_issdsf.h"
#include "nfse/providers/issdsf/nfse_w_issdsf.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr std::string_view kTipoDeducaoCodigosISSDSF[] = {"",
                                                          "Servicos",
                                                          "Mapa de Const. Civil",
                                                          "Despesas com Materiais",
                                                          "Despesas com Subempreitada",
                                                          "Despesas com Mercadorias",
                                                          "Servicos de Veiculacao e Divulgacao",
                                                          "Deducao de Valor",
                                                          "Deducao de Valor por Decisao Judicial",
                                                          "Deducao de Valor por Incentivo Fiscal"};
constexpr TTipoDeducao kTipoDeducaoValoresISSDSF[] = {
    TTipoDeducao::tdNenhum,       TTipoDeducao::tdServicos,     TTipoDeducao::tdConstrucaoCivil,
    TTipoDeducao::tdMateriais,    TTipoDeducao::tdSubEmpreitada, TTipoDeducao::tdMercadorias,
    TTipoDeducao::tdVeiculacao,   TTipoDeducao::tdDeducaoVal,   TTipoDeducao::tdDecisJudicial,
    TTipoDeducao::tdDeducaoIncentivoFiscal};

// Each operation: "lot:<op>" (declared on the envelope) with the message in CDATA inside
// "mensagemXml", no action; the answer under "<op>Return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSDSF() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "lot:enviar", TLocalNameSpace::Envelope, "", "", "mensagemXml", TEmpacotamento::CDATA,
     {"enviarReturn", "RetornoEnvioLoteRPS"}},
    {TMetodo::tmRecepcionarSincrono, "lot:enviarSincrono", TLocalNameSpace::Envelope, "", "", "mensagemXml",
     TEmpacotamento::CDATA, {"enviarSincronoReturn", "RetornoEnvioLoteRPS"}},
    {TMetodo::tmTeste, "lot:testeEnviar", TLocalNameSpace::Envelope, "", "", "mensagemXml", TEmpacotamento::CDATA,
     {"testeEnviarReturn", "RetornoEnvioLoteRPS"}},
    {TMetodo::tmConsultarLote, "lot:consultarLote", TLocalNameSpace::Envelope, "", "", "mensagemXml",
     TEmpacotamento::CDATA, {"consultarLoteReturn"}},
    {TMetodo::tmConsultarNFSePorRps, "lot:consultarNFSeRps", TLocalNameSpace::Envelope, "", "", "mensagemXml",
     TEmpacotamento::CDATA, {"consultarNFSeRpsReturn"}},
    {TMetodo::tmConsultarSeqRps, "lot:consultarSequencialRps", TLocalNameSpace::Envelope, "", "", "mensagemXml",
     TEmpacotamento::CDATA, {"consultarSequencialRpsReturn"}},
    {TMetodo::tmConsultarNFSe, "lot:consultarNota", TLocalNameSpace::Envelope, "", "", "mensagemXml",
     TEmpacotamento::CDATA, {"consultarNotaReturn"}},
    {TMetodo::tmCancelarNFSe, "lot:cancelar", TLocalNameSpace::Envelope, "", "", "mensagemXml", TEmpacotamento::CDATA,
     {"cancelarReturn"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaISSDSF[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::Aparar},
};

const TTabelaCliente kClienteISSDSF{OperacoesDoClienteISSDSF, "", kLimpezaISSDSF};

// "#0.00" with "." whatever the program's settings, then the first ".00" out: 150 for 150.00,
// 150.50 as it is.
std::string TotalDoCabecalhoISSDSF(double AValor) {
  std::string t = rtl::FormatFloatDecimals(AValor, 2, ".");
  if (const auto p = t.find(".00"); p != std::string::npos) t.erase(p, 3);
  return t;
}

std::string DataISSDSF(rtl::TDateTime AData) { return rtl::FormatDateTime("yyyy-mm-dd", AData); }

bool SemErrosNemAlertasISSDSF(const TNFSeWebserviceResponse& Response) {
  return Response.Erros.Count() == 0 && Response.Alertas.Count() == 0;
}

// The header's city (TOM code of the component's municipality) and sender (the emitter's CNPJ
// digits), which every message but the last-RPS query opens with.
std::string InicioDoCabecalhoISSDSF(TOrvoNFSeX& AComponente) {
  return "<Cabecalho><CodCidade>" + CodigoIBGEParaTOMNFSeX(AComponente.Configuracoes().Geral().CodigoMunicipio()) +
         "</CodCidade><CPFCNPJRemetente>" +
         foundation::FiltrarDigitos(AComponente.Configuracoes().Geral().Emitente.CNPJ) + "</CPFCNPJRemetente>";
}

// The emitter's municipal registration (digits) as the messages name it.
std::string InscricaoDoPrestadorISSDSF(TOrvoNFSeX& AComponente) {
  return "<InscricaoMunicipalPrestador>" +
         foundation::FiltrarDigitos(AComponente.Configuracoes().Geral().Emitente.InscMun) +
         "</InscricaoMunicipalPrestador>";
}

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

const TTabelaCliente& TabelaISSDSF(TOrvoNFSeX&) { return kClienteISSDSF; }
std::string DeclaracaoISSDSF(TOrvoNFSeX& AOwner, TMetodo) {
  return " xmlns:lot=\"" + NameSpaceExigidoDaTabela(AOwner) + "\"";
}

// ---- Settings and factories --------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "Id";
  g.QuebradeLinha = "<br >";
  g.ModoEnvio = TmodoEnvio::meLoteSincrono;
  g.DetalharServico = true;
  g.CancPreencherMotivo = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse =
      s.ConsultarSeqRps = s.CancelarNfse = s.TestarEnvio = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;

  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
  a.ConsultarLote = false;

  ConfigWebServices().VersaoDados = "1.00";
  ConfigWebServices().VersaoAtrib = "1.00";
  UsarNameSpaceUnico(kISSDSFNameSpaceLote);
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "ns1";
  m.PrefixoTS = "tipos";
  m.UsarNumLoteConsLote = true;
  m.XmlRps.xmlns = kISSDSFNameSpaceTipos;
  m.LoteRps.InfElemento = m.LoteRpsSincrono.InfElemento = "Lote";
  m.LoteRps.DocElemento = m.LoteRpsSincrono.DocElemento = "ReqEnvioLoteRPS";
  m.ConsultarLote.InfElemento.clear();
  m.ConsultarLote.DocElemento = "ReqConsultaLote";
  m.ConsultarNFSeRps.InfElemento = "Lote";
  m.ConsultarNFSeRps.DocElemento = "ReqConsultaNFSeRPS";
  // The period query has no "Lote" (its header alone): the whole request is signed (URI=""), as
  // the batch-situation query's is.
  m.ConsultarNFSe.InfElemento.clear();
  m.ConsultarNFSe.DocElemento = "ReqConsultaNotas";
  m.CancelarNFSe.InfElemento = "Lote";
  m.CancelarNFSe.DocElemento = "ReqCancelamentoNFSe";

  UsarSchemaUnico("***");
  TConfigSchemas& e = ConfigSchemas();
  e.Recepcionar = e.RecepcionarSincrono = e.Teste = "ReqEnvioLoteRPS.xsd";
  e.ConsultarLote = "ReqConsultaLote.xsd";
  e.ConsultarNFSeRps = "ReqConsultaNFSeRPS.xsd";
  e.ConsultarNFSe = "ReqConsultaNotas.xsd";
  e.CancelarNFSe = "ReqCancelamentoNFSe.xsd";
  e.ConsultarSeqRps = "ConsultaSeqRps.xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSDSF::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ISSDSF>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSDSF::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ISSDSF>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSDSF::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceISSDSF>(*this, AMetodo);
}

std::string TOrvoNFSeProviderISSDSF::TipoDeducaoToStr(TTipoDeducao t) {
  return dfe::BuscarTextoPorEnumerado(t, kTipoDeducaoCodigosISSDSF, kTipoDeducaoValoresISSDSF);
}

TTipoDeducao TOrvoNFSeProviderISSDSF::StrToTipoDeducao(bool& ok, std::string_view s) {
  const TTipoDeducao t = dfe::BuscarEnumeradoPorTexto(ok, s, kTipoDeducaoCodigosISSDSF, kTipoDeducaoValoresISSDSF);
  return ok ? t : TTipoDeducao::tdNenhum;
}

// ---- The note's signed text --------------------------------------------------------------------

std::string TOrvoNFSeProviderISSDSF::MontarTextoAssinadoRps(const TNFSe& ANFSe, const std::string& ATributacao,
                                                            const std::string& ATomador) {
  const TValores& v = ANFSe.Servico.Valores;
  std::string situacao;
  if (ANFSe.SituacaoNfse == TStatusNFSe::snNormal) situacao = "N";
  else if (ANFSe.SituacaoNfse == TStatusNFSe::snCancelado) situacao = "C";
  std::string retencao;
  if (v.IssRetido == TnfseSituacaoTributaria::stNormal) retencao = "N";
  else if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) retencao = "S";
  return foundation::PreencherComZeros(ANFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11) +
         foundation::CompletarADireita(ANFSe.IdentificacaoRps.Serie, 5) +
         foundation::PreencherComZeros(ANFSe.IdentificacaoRps.Numero, 12) +
         rtl::FormatDateTime("yyyymmdd", ANFSe.DataEmissao) + foundation::CompletarADireita(ATributacao, 2) +
         situacao + retencao + ValorDoTextoRpsISSDSF(v.ValorServicos) + ValorDoTextoRpsISSDSF(v.ValorDeducoes) +
         foundation::PreencherComZeros(foundation::FiltrarDigitos(ANFSe.Servico.CodigoCnae), 10) + ATomador;
}

std::string TOrvoNFSeProviderISSDSF::TextoAssinadoRps(const TNFSe& ANFSe) {
  return MontarTextoAssinadoRps(
      ANFSe, TributacaoToStr(ANFSe.Servico.Tributacao),
      foundation::PreencherComZeros(foundation::FiltrarDigitos(ANFSe.Tomador.IdentificacaoTomador.CpfCnpj), 14));
}

void TOrvoNFSeProviderISSDSF::GerarAssinaturaRps(TNotaFiscal& ANota) {
  TNFSe& n = ANota.NFSe();
  n.Assinatura = Owner().SSL().CalcHash(rtl::Utf8ToCp1252(TextoAssinadoRps(n)), dfe::dgstSHA1, dfe::outBase64, true);
}

// ---- Messages ----------------------------------------------------------------------------------

std::string TOrvoNFSeProviderISSDSF::AberturaDaMensagem(const std::string& AMensagem, const std::string& AEsquema) {
  const TConfigMsgDados& m = ConfigMsgDados();
  std::string prefixo, atributos;
  if (!m.LoteRps.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      prefixo = m.Prefixo + ":";
      atributos = " xmlns:" + m.Prefixo + "=\"" + m.LoteRps.xmlns + "\"";
    } else {
      atributos = " xmlns=\"" + m.LoteRps.xmlns + "\"";
    }
  }
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.LoteRps.xmlns)
    atributos += (m.PrefixoTS.empty() ? std::string(" xmlns=\"") : " xmlns:" + m.PrefixoTS + "=\"") + m.XmlRps.xmlns +
                 "\"";
  atributos += std::string(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"") +
               kISSDSFNameSpaceLote + " " + kISSDSFBaseEsquemas + AEsquema + "\"";
  return "<" + prefixo + AMensagem + atributos + ">";
}

std::string TOrvoNFSeProviderISSDSF::FechamentoDaMensagem(const std::string& AMensagem) {
  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string prefixo = !m.LoteRps.xmlns.empty() && !m.Prefixo.empty() ? m.Prefixo + ":" : "";
  return "</" + prefixo + AMensagem + ">";
}

bool TOrvoNFSeProviderISSDSF::TransacaoDoLote() {
  TNotasFiscais& notas = Owner().NotasFiscais();
  return notas.Count() > 0 && notas.Items(0)->NFSe().Transacao == TnfseSimNao::snSim;
}

void TOrvoNFSeProviderISSDSF::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (quantidade == 0) AdicionarErroProprio(Response, Cod002, Desc002);
  if (quantidade > Response.MaxRps)
    AdicionarErroProprio(Response, Cod003,
                         "Conjunto de RPS transmitidos (máximo de " + std::to_string(Response.MaxRps) + " RPS)" +
                             " excedido. Quantidade atual: " + std::to_string(quantidade));
  if (Response.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TConfigAssinar& a = ConfigAssinar();
  const std::string idAttr = a.IncluirURI ? ConfigGeral().Identificador : "ID";
  std::string corpo;
  rtl::TDateTime inicio = 0, fim = 0;
  double servicos = 0, deducoes = 0;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    GerarAssinaturaRps(nota);
    nota.GerarXML();
    nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    if (a.Rps || a.RpsGerarNFSe)
      nota.XmlRps = AssinarTexto(nota.XmlRps, m.XmlRps.DocElemento, m.XmlRps.DocElemento, m.XmlRps.InfElemento, idAttr);
    GravarArquivoRps(nota);
    corpo += foundation::TirarPrologoXml(nota.XmlRps);

    const TNFSe& n = nota.NFSe();
    if (i == 0 || n.DataEmissao < inicio) inicio = n.DataEmissao;
    if (i == 0 || n.DataEmissao > fim) fim = n.DataEmissao;
    const TItemServicoCollection& itens = n.Servico.ItemServico;
    for (int j = 0; j < itens.Count(); ++j) {
      servicos += itens.Items(j)->ValorTotal;
      deducoes += itens.Items(j)->ValorDeducoes;
    }
  }
  corpo = NormalizarQuebraLinha(corpo, "");

  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string cabecalho =
      InicioDoCabecalhoISSDSF(Owner()) +
      ElementoComValor("RazaoSocialRemetente", foundation::RemoverAcentuacao(rtl::Trim(emitente.RazSocial))) +
      "<transacao>" + (TransacaoDoLote() ? "true" : "false") + "</transacao><dtInicio>" + DataISSDSF(inicio) +
      "</dtInicio><dtFim>" + DataISSDSF(fim) + "</dtFim><QtdRPS>" + std::to_string(quantidade) +
      "</QtdRPS><ValorTotalServicos>" + TotalDoCabecalhoISSDSF(servicos) +
      "</ValorTotalServicos><ValorTotalDeducoes>" + TotalDoCabecalhoISSDSF(deducoes) +
      "</ValorTotalDeducoes><Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho>";
  const std::string lote = "Lote_" + foundation::TraduzirEntidadesXml(Response.NumeroLote);
  Response.ArquivoEnvio = AberturaDaMensagem("ReqEnvioLoteRPS", "ReqEnvioLoteRPS.xsd") + cabecalho + "<Lote " +
                          ConfigGeral().Identificador + "=\"" + lote + "\">" + corpo + "</Lote>" +
                          FechamentoDaMensagem("ReqEnvioLoteRPS");
}

void TOrvoNFSeProviderISSDSF::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConfigAssinar().LoteRps) return;
  const TConfigMsgDados& m = ConfigMsgDados();
  const TDocElement& doc = Response.ModoEnvio == TmodoEnvio::meLoteSincrono ? m.LoteRpsSincrono : m.LoteRps;
  const std::string prefixo = m.Prefixo.empty() ? "" : m.Prefixo + ":";
  try {
    Response.ArquivoEnvio = AssinarTexto(Response.ArquivoEnvio, doc.DocElemento, prefixo + doc.DocElemento,
                                         doc.InfElemento, ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID");
  } catch (const std::exception& e) {
    AdicionarErroProprio(Response, Cod801, std::string(Desc801) + e.what());
  }
}

// ---- Reply messages ----------------------------------------------------------------------------

std::string TOrvoNFSeProviderISSDSF::ExtrairNumeroRps(const TOrvoXmlNode* ANo) {
  return Texto(Filho(ANo, "ChaveRPS"), "NumeroRPS");
}

std::string TOrvoNFSeProviderISSDSF::ExtrairNumeroNFe(const TOrvoXmlNode* ANo) {
  return Texto(Filho(ANo, "ChaveNFe"), "NumeroNFe");
}

void TOrvoNFSeProviderISSDSF::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  const TOrvoXmlNode* lista = Filho(RootNode, AListTag);
  if (!lista) lista = RootNode;
  for (const TOrvoXmlNode* erro : lista->Childrens().FindAllAnyNs(AMessageTag)) {
    const std::string codigo = Texto(erro, "Codigo");
    std::string descricao = Texto(erro, "Descricao");
    if (descricao.empty()) descricao = TextoInteiro(erro);
    if (codigo.empty() && descricao.empty()) continue;
    const TOrvoXmlNode* chave = Filho(erro, "ChaveRPS");
    AdicionarErroProprio(Response, codigo, descricao, chave ? "RPS " + Texto(chave, "NumeroRPS") : "");
  }
  const TOrvoXmlNode* alertas = Filho(RootNode, "Alertas");
  if (!alertas) alertas = RootNode;
  for (const TOrvoXmlNode* alerta : alertas->Childrens().FindAllAnyNs("Alerta")) {
    const std::string codigo = Texto(alerta, "Codigo");
    std::string descricao = Texto(alerta, "Descricao");
    if (codigo.empty() && descricao.empty()) continue;
    if (descricao.empty()) descricao = TextoInteiro(alerta);
    auto* a = Response.Alertas.New();
    a->Codigo = codigo;
    a->Descricao = descricao;
  }
}

// ---- Send --------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Erros", "Erro");
    Response.Sucesso = SemErrosNemAlertasISSDSF(Response);
    if (const TOrvoXmlNode* cabecalho = Filho(raiz, "Cabecalho")) {
      Response.Protocolo = Texto(cabecalho, "NumeroLote");
      LerListaMensagens(cabecalho, Response, "Erros", "Erro");
      Response.Sucesso = SemErrosNemAlertasISSDSF(Response);
    }
    const TOrvoXmlNode* chave = Filho(Filho(raiz, "ChavesNFSeRPS"), "ChaveNFSeRPS");
    if (!chave) return;
    const TOrvoXmlNode* rps = Filho(chave, "ChaveRPS");
    Response.SerieRps = Texto(rps, "SerieRPS");
    Response.NumeroRps = Texto(rps, "NumeroRPS");
    const TOrvoXmlNode* nfe = Filho(chave, "ChaveNFe");
    Response.NumeroNota = Texto(nfe, "NumeroNFe");
    Response.CodigoVerificacao = Texto(nfe, "CodigoVerificacao");
  });
}

// ---- Batch query ---------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (Response.NumeroLote.empty()) {
    AdicionarErroProprio(Response, Cod111, Desc111);
    return;
  }
  Response.ArquivoEnvio = AberturaDaMensagem("ReqConsultaLote", "ReqConsultaLote.xsd") +
                          InicioDoCabecalhoISSDSF(Owner()) + "<Versao>1</Versao>" +
                          ElementoComValor("NumeroLote", Response.Protocolo) +
                          "</Cabecalho>" + FechamentoDaMensagem("ReqConsultaLote");
}

void TOrvoNFSeProviderISSDSF::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* resultado = raiz->LocalName() == "RetornoConsultaLote" ? raiz : Filho(raiz, "RetornoConsultaLote");
    if (!resultado) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    LerListaMensagens(resultado, Response, "Erros", "Erro");
    if (const TOrvoXmlNode* cabecalho = Filho(resultado, "Cabecalho")) {
      LerListaMensagens(cabecalho, Response, "Erros", "Erro");
      Response.Protocolo = Texto(cabecalho, "NumeroLote");
      Response.Data = dfe::resposta::DataHora(cabecalho, "DataEnvioLote");
    }
    Response.Sucesso = SemErrosNemAlertasISSDSF(Response);
    const TOrvoXmlNode* lista = Filho(resultado, "ListaNFSe");
    if (!lista) return;
    const auto consultas = lista->Childrens().FindAllAnyNs("ConsultaNFSe");
    if (consultas.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* c : consultas) {
      auto* resumo = Response.Resumos.New();
      resumo->NumeroNota = Texto(c, "NumeroNFe");
      resumo->CodigoVerificacao = Texto(c, "CodigoVerificacao");
      resumo->NumeroRps = Texto(c, "NumeroRPS");
      resumo->SerieRps = Texto(c, "SerieRPS");
      resumo->Link = foundation::SubstituirTextoRapido(Texto(c, "URLNotaFiscal"), "&amp;", "&");
      Response.NumeroNota = resumo->NumeroNota;
      Response.CodigoVerificacao = resumo->CodigoVerificacao;
      Response.NumeroRps = resumo->NumeroRps;
      Response.SerieRps = resumo->SerieRps;
    }
  });
}

// ---- Returned notes ------------------------------------------------------------------------------

const TOrvoXmlNode* TOrvoNFSeProviderISSDSF::ResultadoDaResposta(const TOrvoXmlNode* ARaiz, const char* AResultado,
                                                                 bool ACabecalho, TNFSeWebserviceResponse& Response,
                                                                 const char* ACodigo, const char* ADescricao) {
  const TOrvoXmlNode* resultado = Filho(ARaiz, AResultado);
  if (!resultado) {
    AdicionarErroProprio(Response, ACodigo, ADescricao);
    return nullptr;
  }
  LerListaMensagens(resultado, Response, "Erros", "Erro");
  if (const TOrvoXmlNode* cabecalho = ACabecalho ? Filho(resultado, "Cabecalho") : nullptr)
    LerListaMensagens(cabecalho, Response, "Erros", "Erro");
  Response.Sucesso = SemErrosNemAlertasISSDSF(Response);
  return resultado;
}

void TOrvoNFSeProviderISSDSF::GuardarNotasDaLista(const TOrvoXmlNode* AResultado, const char* ALista,
                                                  TNFSeWebserviceResponse& Response,
                                                  const std::function<TNotaFiscal*(const TOrvoXmlNode*)>& AAchar) {
  const TOrvoXmlNode* lista = Filho(AResultado, ALista);
  if (!lista) return;
  const auto notas = lista->Childrens().FindAllAnyNs("Nota");
  if (notas.empty()) {
    AdicionarErroProprio(Response, Cod203, Desc203);
    return;
  }
  for (const TOrvoXmlNode* nota : notas) GravarArquivoNfse(*GuardarXmlNfse(AAchar(nota), XmlDoNoComNameSpaces(nota)));
}

void TOrvoNFSeProviderISSDSF::LerNotasRetornadas(TNFSeWebserviceResponse& Response, const char* AResultado,
                                                 const char* AListaTag) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* resultado = ResultadoDaResposta(raiz, AResultado, false, Response, Cod203, Desc203);
    if (!resultado) return;
    TNotasFiscais& notas = Owner().NotasFiscais();
    GuardarNotasDaLista(resultado, AListaTag, Response, [&](const TOrvoXmlNode* nota) -> TNotaFiscal* {
      std::string rps = ExtrairNumeroRps(nota);
      std::string numero = ExtrairNumeroNFe(nota);
      // The city's notes carry their numbers as children of their own, without the keys.
      if (rps.empty()) rps = Texto(nota, "NumeroRPS");
      if (numero.empty()) numero = Texto(nota, "NumeroNota");
      TNotaFiscal* achada = rps.empty() ? nullptr : notas.FindByRps(rps);
      if (!achada && !numero.empty()) achada = notas.FindByNFSe(numero);
      return achada;
    });
  });
}

// ---- Query by RPS --------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102},
                                 {Response.SerieRps.empty(), Cod103, Desc103}}))
    return;
  Response.ArquivoEnvio =
      AberturaDaMensagem("ReqConsultaNFSeRPS", "ReqConsultaNFSeRPS.xsd") + InicioDoCabecalhoISSDSF(Owner()) +
      "<transacao>false</transacao><Versao>1</Versao></Cabecalho><Lote><RPSConsulta><RPS>" +
      InscricaoDoPrestadorISSDSF(Owner()) + ElementoComValor("NumeroRPS", Response.NumeroRps) + ElementoComValor("SeriePrestacao", Response.SerieRps) +
      "</RPS></RPSConsulta></Lote>" + FechamentoDaMensagem("ReqConsultaNFSeRPS");
}

void TOrvoNFSeProviderISSDSF::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerNotasRetornadas(Response, "RetornoConsultaNFSeRPS", "NotasConsultadas");
}

// ---- Notes of a period ---------------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (!ConferirPedido(Response, {{inf.DataInicial == 0, Cod115, Desc115}, {inf.DataFinal == 0, Cod116, Desc116}}))
    return;
  Response.Metodo = TMetodo::tmConsultarNFSe;
  Response.ArquivoEnvio = AberturaDaMensagem("ReqConsultaNotas", "ReqConsultaNotas.xsd") +
                          InicioDoCabecalhoISSDSF(Owner()) + InscricaoDoPrestadorISSDSF(Owner()) + "<dtInicio>" +
                          DataISSDSF(inf.DataInicial) + "</dtInicio><dtFim>" + DataISSDSF(inf.DataFinal) +
                          "</dtFim><Versao>1</Versao></Cabecalho>" + FechamentoDaMensagem("ReqConsultaNotas");
}

void TOrvoNFSeProviderISSDSF::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerNotasRetornadas(Response, "RetornoConsultaNotas", "Notas");
}

// ---- Cancellation --------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.CodVerificacao.empty(), Cod117, Desc117},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio =
      AberturaDaMensagem("ReqCancelamentoNFSe", "ReqCancelamentoNFSe.xsd") + InicioDoCabecalhoISSDSF(Owner()) +
      "<transacao>false</transacao><Versao>1</Versao></Cabecalho><Lote><Nota>" + InscricaoDoPrestadorISSDSF(Owner()) +
      ElementoComValor("NumeroNota", inf.NumeroNFSe) + ElementoComValor("CodigoVerificacao", inf.CodVerificacao) +
      ElementoComValor("MotivoCancelamento", inf.MotCancelamento) + "</Nota></Lote>" +
      FechamentoDaMensagem("ReqCancelamentoNFSe");
}

void TOrvoNFSeProviderISSDSF::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    // A reply without the city's result confirms nothing.
    const TOrvoXmlNode* resultado =
        ResultadoDaResposta(raiz, "RetornoCancelamentoNFSe", true, Response, Cod209, Desc209);
    if (!resultado) return;
    TNotasFiscais& notas = Owner().NotasFiscais();
    GuardarNotasDaLista(resultado, "NotasCanceladas", Response, [&](const TOrvoXmlNode* nota) {
      return Filho(nota, "NumeroNota") ? notas.FindByNFSe(Texto(nota, "NumeroNota"))
                                       : notas.FindByRps(Texto(nota, "NumeroRPS"));
    });
    if (Response.Erros.Count() > 0 || !Response.Sucesso) {
      Response.Sucesso = false;
      return;
    }
    // The confirmation is the note asked for among the cancelled notes: a result without it (no
    // list, or another note's number) confirms nothing.
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    std::string outra;
    if (const TOrvoXmlNode* lista = Filho(resultado, "NotasCanceladas")) {
      for (const TOrvoXmlNode* nota : lista->Childrens().FindAllAnyNs("Nota")) {
        const std::string numero = rtl::Trim(Texto(nota, "NumeroNota"));
        if (MesmoNumeroDeNota(numero, pedida)) {
          Response.NumeroNota = numero;
          Response.SucessoCanc = true;
          return;
        }
        if (outra.empty()) outra = numero;
      }
    }
    CancelamentoNaoConfirmado(Response, pedida,
                              outra.empty() ? std::string("a lista das notas canceladas (NotasCanceladas)")
                                            : "a lista das notas canceladas: a lista é da NFS-e " + outra);
    Response.Sucesso = false;
  });
}

// ---- Last RPS number -----------------------------------------------------------------------------

void TOrvoNFSeProviderISSDSF::MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  if (!ConferirPedido(Response, {{emitente.InscMun.empty(), Cod129, Desc129}, {emitente.CNPJ.empty(), Cod130, Desc130}}))
    return;
  Response.ArquivoEnvio = AberturaDaMensagem("ConsultaSeqRps", "ConsultaSeqRps.xsd") + "<Cabecalho><CodCid>" +
                          CodigoIBGEParaTOMNFSeX(Owner().Configuracoes().Geral().CodigoMunicipio()) + "</CodCid>" +
                          ElementoComValor("IMPrestador", emitente.InscMun) + "<CPFCNPJRemetente>" +
                          foundation::FiltrarDigitos(emitente.CNPJ) +
                          "</CPFCNPJRemetente><Versao>1</Versao></Cabecalho>" + FechamentoDaMensagem("ConsultaSeqRps");
}

void TOrvoNFSeProviderISSDSF::LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    // A reply without the city's result tells no number.
    const TOrvoXmlNode* resultado = ResultadoDaResposta(raiz, "RetornoConsultaSeqRps", true, Response, Cod203, Desc203);
    if (!resultado) return;
    // The number is the answer: a result without it, or with one that is no number, tells none
    // (never "0", which would make the next RPS number 1).
    const TOrvoXmlNode* cabecalho = Filho(resultado, "Cabecalho");
    const std::string ultimo = rtl::Trim(Texto(cabecalho, "NroUltimoRps"));
    int32_t numero = 0;
    if (!rtl::TryStrToInt(ultimo, numero) || numero < 0) {
      AdicionarErroProprio(Response, Cod203,
                           ultimo.empty() ? std::string("A resposta não traz o número do último RPS (NroUltimoRps).")
                                          : "O número do último RPS (NroUltimoRps) da resposta não é um número: \"" +
                                                ultimo + "\".");
      Response.Sucesso = false;
      return;
    }
    Response.CodCid = Texto(cabecalho, "CodCid");
    Response.CPFCNPJRemetente = Texto(cabecalho, "CPFCNPJRemetente");
    Response.IMPrestador = Texto(cabecalho, "IMPrestador");
    Response.NroUltimoRps = numero;
  });
}

}  // namespace orvo::nfse
