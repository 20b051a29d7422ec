// nfse/providers/betha/nfse_provider_betha.cpp — Betha's ABRASF 1.00 settings, the two forms of its
// requests, its payment-condition group (written, read back and read from the INI form) and its
// client.
#include "nfse/providers/betha/nfse_provider_betha.h"

#include <charconv>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "foundation/util_filesio.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

const std::string kNameSpaceBetha = std::string(kBethaBaseNameSpace) + "/e-nota-contribuinte-ws";

// The prefix of the messages in the prefixed form.
constexpr const char* kPrefixoBetha = "ns3";

// Betha's codes of the payment condition; a text that matches none is a payment in cash.
constexpr TTabelaCodigosMembro<TnfseCondicaoPagamento, 5> kCondicaoPagBetha{
    {TnfseCondicaoPagamento::cpAVista, TnfseCondicaoPagamento::cpNaApresentacao, TnfseCondicaoPagamento::cpAPrazo,
     TnfseCondicaoPagamento::cpCartaoDebito, TnfseCondicaoPagamento::cpCartaoCredito},
    {"A_VISTA", "NA_APRESENTACAO", "A_PRAZO", "CARTAO_DEBITO", "CARTAO_CREDITO"},
    {"", "", "", "", ""}};

// The most instalments Betha's schema takes.
constexpr int kMaximoParcelasBetha = 10;

// The reply's body; the escaped answer unpacked (an "&amp;" of a text stays the "&" it stands for);
// prefixes, line breaks and markers out; the misspelt cancellation answer renamed.
constexpr TPassoLimpeza kLimpezaBetha[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::RenomearTags, "CancelarNfseReposta", "CancelarNfseResposta"},
};

bool FormaSimplesBetha(const TConfigGeral& AConfig) { return ObterSubVersao(AConfig) == 1; }

void AnexarBethaV1(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) {
  if (AFilho) ANo.AppendChild(std::move(AFilho));
}

}  // namespace

int ObterSubVersao(const TConfigGeral& AConfig) {
  const std::string texto = rtl::Trim(AConfig.Params.ValorParametro("SubVersao"));
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return erro == std::errc{} && fim == texto.data() + texto.size() ? valor : 0;
}

// ---- Writer -----------------------------------------------------------------------------------------

void TNFSeW_Betha::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  // OutrasInformacoes before Status and the payment group after the construction works, where
  // Betha's schema takes them.
  NrOcorrOutrasInformacoes = 0;
  CamposInfRps.MoverAntes("OutrasInformacoes", "Status");
  CamposInfRps.MoverApos("CondicaoPagamento", "ConstrucaoCivil");
  // The conditional discount before the unconditional one, as Betha's schema orders them.
  CamposValores.MoverAntes("DescontoCondicionado", "DescontoIncondicionado");
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
  NrOcorrInscEstTomador = 0;
}

bool TNFSeW_Betha::GerarXml() {
  if (NFSe->OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}

TNFSeWClass::TNode TNFSeW_Betha::GravarCondicaoPagamento() {
  using dfe::TOrvoTipoCampo;
  const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  TNode no = NovoElemento("CondicaoPagamento");
  if (c.QtdParcela <= 0 || c.Condicao != TnfseCondicaoPagamento::cpAPrazo) {
    AnexarBethaV1(*no, GerarCampo(TOrvoTipoCampo::tcStr, "#53", "Condicao", 1, 15, 1, "A_VISTA", "Forma de Pagamento"));
    return no;
  }
  AnexarBethaV1(*no, GerarCampo(TOrvoTipoCampo::tcStr, "#53", "Condicao", 1, 15, 1, Owner().CondicaoPagToStr(c.Condicao),
                              "Forma de Pagamento"));
  AnexarBethaV1(*no, GerarCampo(TOrvoTipoCampo::tcInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela,
                              "Quantidade de Parcelas"));
  for (TNode& parcela : GravarParcelas()) AnexarBethaV1(*no, std::move(parcela));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_Betha::GravarParcelas() {
  using dfe::TOrvoTipoCampo;
  const TParcelasCollection& parcelas = NFSe->CondicaoPagamento.Parcelas;
  std::vector<TNode> r;
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = *parcelas.Items(i);
    TNode no = NovoElemento("Parcelas");
    AnexarBethaV1(*no, GerarCampo(TOrvoTipoCampo::tcStr, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela"));
    AnexarBethaV1(*no, GerarCampo(TOrvoTipoCampo::tcDatVcto, "#56", "DataVencimento", 10, 10, 1,
                                rtl::VarFromDateTime(p.DataVencimento), "Data de vencimento"));
    AnexarBethaV1(*no, GerarCampo(TOrvoTipoCampo::tcDe2, "#57", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela"));
    r.push_back(std::move(no));
  }
  if (parcelas.Count() > kMaximoParcelasBetha)
    RegistrarAlerta("#54", "Parcelas", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoParcelasBetha));
  return r;
}

// ---- Reader -----------------------------------------------------------------------------------------

namespace {

using LeitorBetha = TNFSeR_ABRASFv1;

void ExtrairCondicaoPagamentoBetha(LeitorBetha& l, LeitorBetha::TNode ANode) {
  if (!ANode) return;
  const LeitorBetha::TNode grupo = ANode->Childrens().FindAnyNs("CondicaoPagamento");
  if (!grupo) return;
  TCondicaoPagamento& c = l.NFSe->CondicaoPagamento;
  bool ok = false;
  c.Condicao = l.Owner().StrToCondicaoPag(ok, rtl::VarToStr(l.ConteudoDe(grupo, "Condicao", dfe::TOrvoTipoCampo::tcStr)));
  c.QtdParcela = static_cast<int32_t>(rtl::VarToInt64(l.ConteudoDe(grupo, "QtdParcela", dfe::TOrvoTipoCampo::tcInt)));
  for (const dfe::TOrvoXmlNode* no : grupo->Childrens().FindAllAnyNs("Parcelas")) {
    TParcelasCollectionItem& p = *c.Parcelas.New();
    p.Parcela = rtl::VarToStr(l.ConteudoDe(no, "Parcela", dfe::TOrvoTipoCampo::tcStr));
    p.DataVencimento = rtl::VarToDateTime(l.ConteudoDe(no, "DataVencimento", dfe::TOrvoTipoCampo::tcDatVcto));
    p.Valor = rtl::VarToDouble(l.ConteudoDe(no, "Valor", dfe::TOrvoTipoCampo::tcDe2));
  }
}

void LerSecaoCondicaoPagamentoBetha(LeitorBetha& l, const rtl::TMemIniFile& AINIRec) {
  if (!AINIRec.SectionExists("CondicaoPagamento")) return;
  TCondicaoPagamento& c = l.NFSe->CondicaoPagamento;
  c.QtdParcela = foundation::InteiroDoFormularioIni(AINIRec, "CondicaoPagamento", "QtdParcela", 0);
  c.Condicao = ini::CodigoDoIni(AINIRec, "CondicaoPagamento", "Condicao", "A_VISTA",
                                [&l](bool& ok, std::string_view t) { return l.Owner().StrToCondicaoPag(ok, t); });
}

}  // namespace

void AjustarLeituraBetha(TNFSeR_ABRASFv1& ALeitor) {
  ALeitor.CamposInfRps.TrocarLeitura("CondicaoPagamento", &ExtrairCondicaoPagamentoBetha);
  ALeitor.SecoesIni.TrocarLeitura("CondicaoPagamento", &LerSecaoCondicaoPagamentoBetha);
  ALeitor.SecoesIni.TrocarLeitura("Parcelas", [](LeitorBetha& l, const rtl::TMemIniFile& AINIRec) {
    l.LerParcelasNumeradas(AINIRec);
  });
}

// ---- Client -----------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceBetha::Enviar(const std::string& AMSG, const std::string& AResposta,
                                              bool AComReturn) {
  MsgOrig = AMSG;
  std::vector<std::string> tags;
  if (AComReturn && FormaSimplesBetha(ConfigGeral())) tags.push_back("return");
  tags.push_back(AResposta);
  return EnviarRequisicao("", AMSG, tags);
}

std::string TOrvoNFSeXWebserviceBetha::Recepcionar(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "EnviarLoteRpsResposta", false);
}
std::string TOrvoNFSeXWebserviceBetha::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "ConsultarLoteRpsResposta", true);
}
std::string TOrvoNFSeXWebserviceBetha::ConsultarSituacao(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "ConsultarSituacaoLoteRpsResposta", true);
}
std::string TOrvoNFSeXWebserviceBetha::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "ConsultarNfseRpsResposta", true);
}
std::string TOrvoNFSeXWebserviceBetha::ConsultarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "ConsultarNfseResposta", false);
}
std::string TOrvoNFSeXWebserviceBetha::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, "CancelarNfseResposta", false);
}

std::string TOrvoNFSeXWebserviceBetha::TratarXmlRetornado(const std::string& AXml) {
  return AplicarLimpeza(kLimpezaBetha, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(t); });
}

// ---- Provider ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderBetha::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.DetalharServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  UsarNameSpaceUnico(kNameSpaceBetha);
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfsePorRpsEnvio";
  if (FormaSimplesBetha(g)) {
    // In the plain form the RPS keeps the namespace it is in once inside the message: it is
    // signed before it is put there, and a namespace gained afterwards would break its signature.
    UsarSchemaUnico("nfse_betha_v01.xsd");
    return;
  }
  m.XmlRps.xmlns.clear();
  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "servico_enviar_lote_rps_envio_v01.xsd";
  s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v01.xsd";
  s.ConsultarLote = "servico_consultar_lote_rps_envio_v01.xsd";
  s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v01.xsd";
  s.ConsultarNFSe = "servico_consultar_nfse_envio_v01.xsd";
  s.CancelarNFSe = "servico_cancelar_nfse_envio_v01.xsd";
}

std::string TOrvoNFSeProviderBetha::CondicaoPagToStr(TnfseCondicaoPagamento t) { return kCondicaoPagBetha.Codigo(t); }

TnfseCondicaoPagamento TOrvoNFSeProviderBetha::StrToCondicaoPag(bool& ok, std::string_view s) {
  return kCondicaoPagBetha.Valor(ok, s);
}

void TOrvoNFSeProviderBetha::ReconstruirMensagem(TNFSeWebserviceResponse& Response, const std::string& AElemento,
                                                 const std::string& AElementoSimples,
                                                 const std::string& AElementoPrefixado) {
  const std::string abertura = "<" + AElemento + " xmlns=\"" + kNameSpaceBetha + "\">";
  const std::string fechamento = "</" + AElemento + ">";
  if (Response.Erros.Count() > 0 || Response.ArquivoEnvio.find(abertura) == std::string::npos) return;
  const std::string conteudo = foundation::TrechoEntreMarcas(Response.ArquivoEnvio, abertura, fechamento);
  if (FormaSimplesBetha(ConfigGeral())) {
    Response.ArquivoEnvio = "<" + AElementoSimples + " xmlns=\"" + kNameSpaceBetha + "\">" + conteudo + "</" +
                            AElementoSimples + ">";
    return;
  }
  const std::string p = std::string(kPrefixoBetha) + ":";
  Response.ArquivoEnvio = AElementoPrefixado.empty()
                              ? conteudo
                              : "<" + p + AElementoPrefixado + " xmlns:" + kPrefixoBetha + "=\"" + kNameSpaceBetha +
                                    "\">" + conteudo + "</" + p + AElementoPrefixado + ">";
  ConfigMsgDados().Prefixo = kPrefixoBetha;
}

std::string TOrvoNFSeProviderBetha::AssinarTexto(const std::string& AXml, const std::string& AIdDoc,
                                                const std::string& ADocElemento, const std::string& AInf,
                                                const std::string& AIdAttr) {
  const std::string& rps = ConfigMsgDados().XmlRps.DocElemento;
  if (FormaSimplesBetha(ConfigGeral()) || AIdDoc != rps)
    return TOrvoNFSeProviderABRASFv1::AssinarTexto(AXml, AIdDoc, ADocElemento, AInf, AIdAttr);
  const std::string p = std::string(kPrefixoBetha) + ":";
  const std::string assinado = TOrvoNFSeProviderABRASFv1::AssinarTexto(
      "<" + p + "EnviarLoteRpsEnvio xmlns:" + kPrefixoBetha + "=\"" + kNameSpaceBetha + "\">" +
          foundation::TirarPrologoXml(AXml) + "</" + p + "EnviarLoteRpsEnvio>",
      AIdDoc, ADocElemento, AInf, AIdAttr);
  const size_t inicio = assinado.find("<" + rps);
  const size_t fim = assinado.rfind("</" + rps + ">");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio)
    throw dfe::EOrvoDFeException("RPS assinado não encontrado");
  return assinado.substr(inicio, fim + rps.size() + 3 - inicio);
}

void TOrvoNFSeProviderBetha::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(Response);
  ReconstruirMensagem(Response, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio");
}

void TOrvoNFSeProviderBetha::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaSituacao(Response);
  ReconstruirMensagem(Response, "ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
                      "ConsultarSituacaoLoteRpsEnvio");
}

void TOrvoNFSeProviderBetha::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaLoteRps(Response);
  ReconstruirMensagem(Response, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio");
}

void TOrvoNFSeProviderBetha::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaNFSePorRps(Response);
  ReconstruirMensagem(Response, "ConsultarNfsePorRpsEnvio", "ConsultarNfseRpsEnvio", "ConsultarNfsePorRpsEnvio");
}

void TOrvoNFSeProviderBetha::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TOrvoNFSeProviderABRASFv1::MontarPedidoConsultaNFSe(Response);
  ReconstruirMensagem(Response, "ConsultarNfseEnvio", "ConsultarNfseEnvio", "ConsultarNfseEnvio");
}

void TOrvoNFSeProviderBetha::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TOrvoNFSeProviderABRASFv1::MontarPedidoCancelaNFSe(Response);
  ReconstruirMensagem(Response, "CancelarNfseEnvio", "CancelarNfseEnvio", "");
}

void TOrvoNFSeProviderBetha::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  // The request element goes around the "Pedido" before the signature: under inclusive
  // canonicalisation its namespace declaration is part of what the signature covers, so put
  // afterwards it would break the signature the city verifies.
  if (!FormaSimplesBetha(ConfigGeral()) && Response.ArquivoEnvio.rfind("<Pedido", 0) == 0) {
    const std::string p = std::string(kPrefixoBetha) + ":";
    Response.ArquivoEnvio = "<" + p + "CancelarNfseEnvio xmlns:" + kPrefixoBetha + "=\"" + kNameSpaceBetha + "\">" +
                            Response.ArquivoEnvio + "</" + p + "CancelarNfseEnvio>";
  }
  TOrvoNFSeProviderABRASFv1::AssinarPedidoCancelaNFSe(Response);
}

}  // namespace orvo::nfse
