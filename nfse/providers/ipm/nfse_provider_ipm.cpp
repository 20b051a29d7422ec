// nfse/providers/ipm/nfse_provider_ipm.cpp — IPM's settings, its requests built as text, its
// reply clean-up and readers, and the clients of versions 1.00 and 1.01.
#include "nfse/providers/ipm/nfse_provider_ipm.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/ipm/nfse_ipm_codigos.h"
#include "nfse/providers/ipm/nfse_r_ipm.h"
#include "nfse/providers/ipm/nfse_w_ipm.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr const char* kMimeJsonIpm = "application/json";
constexpr const char* kEmitirIpm = "?eletron=1";
constexpr const char* kConsultarIpm = "?formato_saida=2";
// The JSON text of a DANFSE that does not exist.
constexpr const char* kDanfseNaoEncontradoIpm = "\"title\":\"Not Found\",\"status\":404";
// The start of the error of a DANFSE that came and could not be saved.
constexpr const char* kFalhaAoGravarDanfseIpm = "Erro ao gravar o DANFSE: ";

bool ContemIpm(std::string_view ATexto, std::string_view AParte) { return ATexto.find(AParte) != std::string_view::npos; }

bool SoDigitosIpm(std::string_view ATexto) {
  return !ATexto.empty() && std::all_of(ATexto.begin(), ATexto.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool SoLetrasEDigitosIpm(std::string_view ATexto) {
  return !ATexto.empty() &&
         std::all_of(ATexto.begin(), ATexto.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string EscaparIpm(std::string_view ATexto) { return foundation::TraduzirEntidadesXml(ATexto); }

// One message document of IPM's own reply form.
std::string MensagemIpm(const std::string& ACodigo, const std::string& ATexto) {
  return "<retorno><mensagem><codigo>" + EscaparIpm(ACodigo) + "</codigo><Mensagem>" + EscaparIpm(ATexto) +
         "</Mensagem><Correcao></Correcao></mensagem></retorno>";
}

// The JSON value as text (a number as written).
std::string TextoJsonIpm(const nlohmann::json& AValor) {
  if (AValor.is_string()) return AValor.get<std::string>();
  if (AValor.is_null()) return "";
  return AValor.dump();
}

// A JSON reply's "retorno" as one message, its code left-filled to five digits; any other JSON
// stays as it came, for the reader that knows its members (the DANFSE's errors).
std::string MensagemJsonIpm(const std::string& ATexto) {
  std::string codigo, mensagem;
  if (!RetornoJsonIpm(ATexto, codigo, mensagem)) return ATexto;
  codigo = rtl::Trim(codigo);
  if (codigo.size() < 5) codigo.insert(0, 5 - codigo.size(), '0');
  return MensagemIpm(codigo, mensagem);
}

// The "DD/MM/YYYY" of ATagData with the "hh:nn:ss" of ATagHora (none: the date alone) as one
// date-time: no date is none; a date or an hour that does not read makes the reply unreadable,
// naming its field.
rtl::TDateTime DataIpm(const TOrvoXmlNode* G, const char* ATagData, const char* ATagHora = nullptr) {
  const std::string data = Texto(G, ATagData);
  if (data.empty()) return 0;
  const std::string hora = ATagHora ? Texto(G, ATagHora) : std::string();
  try {
    return foundation::TextoParaDataHora(hora.empty() ? data : data + " " + hora, "DD/MM/YYYY hh:nn:ss");
  } catch (const rtl::EConvertError&) {
    if (!hora.empty()) {
      try {
        foundation::TextoParaDataHora(data, "DD/MM/YYYY");
      } catch (const rtl::EConvertError&) {
        dfe::resposta::CampoInvalido(G, ATagData, data);
      }
      dfe::resposta::CampoInvalido(G, ATagHora, hora);
    }
    dfe::resposta::CampoInvalido(G, ATagData, data);
  }
}

// Where a group of an NFS-e is read from, with the other names a query by RPS may use.
struct TLeituraGrupoIpm {
  bool ComAlternativas = false;
};

// The group G into the response and a summary entry.
TNFSeResumoCollectionItem* LerGrupoIpm(const TOrvoXmlNode* G, TNFSeWebserviceResponse& Response,
                                       TLeituraGrupoIpm ALeitura = {}) {
  const auto valor = [&](const char* ATag, const char* AAlternativa) {
    std::string v = Texto(G, ATag);
    if (v.empty() && ALeitura.ComAlternativas && AAlternativa) v = Texto(G, AAlternativa);
    return v;
  };
  Response.NumeroNota = valor("numero_nfse", "numero_nfe");
  Response.SerieNota = valor("serie_nfse", "serie_nfe");
  Response.Data = DataIpm(G, "data_nfse", "hora_nfse");
  if (Response.Data == 0 && ALeitura.ComAlternativas) Response.Data = DataIpm(G, "data_hora_conversao");
  Response.Situacao = Texto(G, "situacao_codigo_nfse");
  Response.DescSituacao = valor("situacao_descricao_nfse", "situacao");
  Response.Link = foundation::SubstituirTextoRapido(Texto(G, "link_nfse"), "&amp;", "&");
  Response.Protocolo = valor("cod_verificador_autenticidade", "codigo_autenticidade");
  Response.CodigoVerificacao = Response.Protocolo;
  TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
  resumo->NumeroNota = Response.NumeroNota;
  resumo->SerieNota = Response.SerieNota;
  resumo->Data = Response.Data;
  resumo->Link = Response.Link;
  resumo->Protocolo = Response.Protocolo;
  resumo->CodigoVerificacao = Response.CodigoVerificacao;
  resumo->Situacao = Response.Situacao;
  resumo->DescSituacao = Response.DescSituacao;
  return resumo;
}

std::string NumeroRpsIpm(const TOrvoXmlNode* E) { return Texto(Filho(E, "rps"), "nro_recibo_provisorio"); }

}  // namespace

// ---- Reply clean-up ------------------------------------------------------------------------------

std::string AjustarRetornoIpm(const std::string& ATexto) {
  const auto html = ATexto.find("<codigo_html>");
  if (html != std::string::npos) return ATexto.substr(0, html) + "</retorno>";
  if (ContemIpm(ATexto, "<")) return ATexto;
  return MensagemIpm("999", ATexto);
}

bool RetornoJsonIpm(const std::string& ATexto, std::string& ACodigo, std::string& AMensagem) {
  const nlohmann::json json = nlohmann::json::parse(ATexto, nullptr, false);
  if (!json.is_object() || !json.contains("retorno") || !json["retorno"].is_object()) return false;
  const nlohmann::json& r = json["retorno"];
  ACodigo = r.contains("code") ? TextoJsonIpm(r["code"]) : "";
  AMensagem = r.contains("msg") ? TextoJsonIpm(r["msg"]) : "";
  return true;
}

std::string CarriageReturnIpm(const std::string& ATexto) {
  return foundation::SubstituirTextoRapido(ATexto, "&amp;#13;", "&#13;");
}

std::string LimparRetornoIpm(const std::string& ARetorno) {
  if (ARetorno.rfind("%PDF-", 0) == 0) return ARetorno;
  std::string t = foundation::TirarPrologoXml(foundation::ReescreverXmlUtf8(ARetorno));
  if (ContemIpm(t, "{\"") && ContemIpm(t, "\":\"")) return MensagemJsonIpm(t);
  t = AjustarRetornoIpm(t);
  if (!foundation::PareceXml(t)) t = MensagemIpm("", t);
  // An answer IPM sends escaped is unpacked once; every other text keeps its entities for the
  // reader, which decodes them once (a taker "A &amp; B &lt;Filial&gt;" reads "A & B <Filial>").
  t = AplicarPassoLimpeza({TTipoPassoLimpeza::TraduzirEntidades}, t);
  t = CarriageReturnIpm(t);
  for (const TTipoPassoLimpeza passo : {TTipoPassoLimpeza::TirarPrologo, TTipoPassoLimpeza::CompactarEspacos,
                                        TTipoPassoLimpeza::LimparQuebrasEMarcas, TTipoPassoLimpeza::EscaparEComercial})
    t = AplicarPassoLimpeza({passo}, t);
  return rtl::Trim(t);
}

std::string CabecalhoBasicIpm(const TEmitenteConfNFSe& AEmitente) {
  return "Authorization: Basic " + foundation::EncodeBase64(rtl::Utf8ToCp1252(AEmitente.WSUser + ":" + AEmitente.WSSenha));
}

void CabecalhosBasicIpm(TConfiguracoesNFSe& AConfiguracoes, const TConfigGeral& AGeral, rtl::TStringList& AHeaderReq) {
  if (AGeral.UseAuthorizationHeader) AHeaderReq.Add(CabecalhoBasicIpm(AConfiguracoes.Geral().Emitente));
}

// ---- Settings and factories -------------------------------------------------------------------

void TOrvoNFSeProviderIPM::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  const std::string assinar = g.Params.ValorParametro("Assinar");
  ConfigAssinar().RpsGerarNFSe = ContemIpm(assinar, "AssRpsGerarNfse");
  ConfigAssinar().CancelarNFSe = ContemIpm(assinar, "AssCancelarNfse");
  const bool certificado = ConfigAssinar().RpsGerarNFSe || ConfigAssinar().CancelarNFSe;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.FormatoArqEnvioSoap = TFormatoArq::tfaTxt;
  g.ImprimirOptanteSN = false;
  g.UseCertificateHTTP = certificado;
  g.CancPreencherMotivo = true;
  g.Autenticacao.RequerCertificado = certificado;
  g.Autenticacao.RequerLogin = true;
  TServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = s.ObterDANFSE = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  UsarNameSpaceUnico("");
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = m.XmlRps.DocElemento = "nfse";
  m.CancelarNFSe.InfElemento = m.CancelarNFSe.DocElemento = "nfse";
  ConfigSchemas().Validar = false;
  if (Versao101()) g.UseCertificateHTTP = false;
}

bool TOrvoNFSeProviderIPM::Versao101() const {
  return const_cast<TOrvoNFSeProviderIPM*>(this)->ConfigGeral().Versao == TVersaoNFSe::ve101;
}

bool TOrvoNFSeProviderIPM::SerieNfseNaConsulta() const { return Versao101(); }

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderIPM::InstanciarGravadorXml(TNFSe& ANFSe) {
  // The layout's writer made for the version served (1.01's options after the layout's).
  auto escritor = TNFSeWClass::Criar<TNFSeW_IPM>(*this, Versao101());
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderIPM::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_IPM>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::string TOrvoNFSeProviderIPM::SimNaoToStr(TnfseSimNao t) { return SimNaoParaStrIpm(t); }
TnfseSimNao TOrvoNFSeProviderIPM::StrToSimNao(bool& ok, std::string_view s) { return StrParaSimNaoIpm(ok, s); }
std::string TOrvoNFSeProviderIPM::SimNaoOpcToStr(TnfseSimNaoOpc t) { return SimNaoOpcParaStrIpm(t); }
TnfseSimNaoOpc TOrvoNFSeProviderIPM::StrToSimNaoOpc(bool& ok, std::string_view s) {
  return StrParaSimNaoOpcIpm(ok, s);
}
std::string TOrvoNFSeProviderIPM::CondicaoPagToStr(TnfseCondicaoPagamento t) { return CondicaoPagParaStrIpm(t); }
TnfseCondicaoPagamento TOrvoNFSeProviderIPM::StrToCondicaoPag(bool& ok, std::string_view s) {
  return StrParaCondicaoPagIpm(ok, s);
}

void TOrvoNFSeProviderIPM::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderProprio::ReiniciarCamposDaChamada();
  FpParametro.clear();
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderIPM::InstanciarWebservice(TMetodo AMetodo) {
  std::string url = URLExigidaDoMetodo(*this, AMetodo);
  TConfigGeral& g = ConfigGeral();
  if (AMetodo == TMetodo::tmObterDANFSE) {
    g.UseCertificateHTTP = true;
    g.FormatoArqEnvioSoap = TFormatoArq::tfaJson;
    g.UseAuthorizationHeader = false;
    return CriarCliente(AMetodo, url + FpPath, kMimeJsonIpm);
  }
  g.UseCertificateHTTP = false;
  g.FormatoArqEnvioSoap = TFormatoArq::tfaXml;
  g.UseAuthorizationHeader = true;
  FpMethod = "POST";
  if (!ContemIpm(url, "?pg=rest")) url += FpParametro;
  return CriarCliente(AMetodo, url, "text/xml");
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderIPM::CriarCliente(TMetodo AMetodo, const std::string& AURL,
                                                                        const std::string& AMimeType) {
  if (Versao101()) {
    auto cliente = std::make_unique<TClienteIpm<TOrvoNFSeXWebserviceMisto4>>(Owner(), AMetodo, AURL, FpMethod, AMimeType);
    cliente->CabecalhosHttp = &CabecalhosBasicIpm;
    return cliente;
  }
  return std::make_unique<TOrvoNFSeXWebserviceIPM>(Owner(), AMetodo, AURL, FpMethod, AMimeType);
}

std::string TOrvoNFSeProviderIPM::TextoDaConsulta(const char* APadrao, bool AConsulta) const {
  const std::string extra = const_cast<TOrvoNFSeProviderIPM*>(this)->ConfigGeral().Params.ValorParametro("ParametroExtra");
  if (AConsulta && ContemIpm(extra, "eletron=1")) return kEmitirIpm;
  if (ContemIpm(extra, "nenhum")) return "";
  return APadrao;
}

// ---- Messages ----------------------------------------------------------------------------------

void TOrvoNFSeProviderIPM::LerMensagensIpm(const TOrvoXmlNode* E, TNFSeWebserviceResponse& Response,
                                           const std::string& AMensagem, const std::string& AContainer) {
  if (!E) return;
  const TOrvoXmlNode* container = AContainer.empty() ? E : Filho(E, AContainer);
  if (!container) container = E;
  for (const TOrvoXmlNode* m : container->Childrens().FindAllAnyNs(AMensagem)) {
    std::string texto = Texto(m, "Mensagem");
    std::string codigo = Texto(m, "codigo");
    if (texto.empty()) {
      texto = codigo;
      if (texto.size() > 5) {
        if (texto.rfind("XSD Error", 0) == 0) {
          codigo = foundation::FiltrarDigitos(texto.substr(std::min<size_t>(10, texto.size()), 5));
          texto = rtl::Trim(texto.size() > 15 ? texto.substr(15) : "");
        } else {
          codigo = rtl::Trim(texto.substr(0, 5));
          if (SoDigitosIpm(codigo))
            texto = rtl::Trim(texto.size() > 7 ? texto.substr(7) : "");
          else if (Texto(container, "situacao_codigo_nfse") == "1")
            codigo = "00000";
        }
      }
    }
    TNFSeEventoCollectionItem* item =
        codigo == "00000" || codigo == "00001" ? Response.Alertas.New() : Response.Erros.New();
    item->Codigo = codigo;
    item->Descricao = texto;
    item->Correcao = "";
  }
}

// ---- Completing the stored note ------------------------------------------------------------------

namespace {

// The note of the reply: by RPS number, else by NFS-e number, else (optionally) the first one.
TNotaFiscal* NotaDaRespostaIpm(TOrvoNFSeX& AOwner, const std::string& ARps, const std::string& ANumero,
                               bool APrimeira) {
  TNotasFiscais& notas = AOwner.NotasFiscais();
  TNotaFiscal* nota = !ARps.empty() ? notas.FindByRps(ARps) : notas.FindByNFSe(ANumero);
  if (!nota && APrimeira && notas.Count() > 0) nota = notas.Items(0);
  return nota;
}

}  // namespace

// After a reply without NFS-e: the stored note's RPS completed with what the reply said, saved as
// its NFS-e. A reply that names its RPS (number and series) completes only the note of that RPS: a
// reply about another RPS completes none, and the emission's reply keeps the RPS it names for the
// caller's check of the RPS sent; only a reply naming none completes the send's first note.
static void CompletarNotaIpm(TOrvoNFSeXProvider& AProvedor, TOrvoNFSeX& AOwner, const TOrvoXmlNode* ARaiz,
                             TNFSeWebserviceResponse& Response, TNFSeResumoCollectionItem* AResumo) {
  const std::string numeroRps = NumeroRpsIpm(ARaiz);
  const std::string serieRps = Texto(Filho(ARaiz, "rps"), "serie_recibo_provisorio");
  if (auto* emissao = dynamic_cast<TNFSeEmiteResponse*>(&Response); emissao && !numeroRps.empty()) {
    emissao->NumeroRps = numeroRps;
    emissao->SerieRps = serieRps;
  }
  TNotaFiscal* nota = NotaDaRespostaIpm(AOwner, numeroRps, Response.NumeroNota, numeroRps.empty());
  if (nota && !serieRps.empty() && !rtl::Trim(nota->NFSe().IdentificacaoRps.Serie).empty() &&
      foundation::RemoverZerosIniciais(rtl::Trim(serieRps)) !=
          foundation::RemoverZerosIniciais(rtl::Trim(nota->NFSe().IdentificacaoRps.Serie)))
    nota = nullptr;
  if (!nota) return;
  const std::string origem = !nota->XmlRps.empty() ? nota->XmlRps : nota->XmlNfse();
  if (origem.empty()) return;
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(origem);
  if (!doc.Root()) return;
  TOrvoXmlNode* nf = const_cast<TOrvoXmlNode*>(doc.Root()->Childrens().FindAnyNs("nf"));
  if (!nf) return;
  const std::string data = foundation::DataHoraParaTexto(Response.Data, "DD/MM/YYYY hh:nn:ss");
  const std::pair<const char*, std::string> campos[] = {
      {"cod_verificador_autenticidade", Response.Protocolo},
      {"link_nfse", Response.Link},
      {"numero_nfse", Response.NumeroNota},
      {"serie_nfse", Response.SerieNota},
      {"data_nfse", data.substr(0, 10)},
      {"hora_nfse", data.size() > 11 ? data.substr(11) : ""},
  };
  for (const auto& [nome, valor] : campos) nf->AddChild(nome)->SetText(valor);
  nota->SetXmlNfse(doc.Xml());
  AProvedor.GravarArquivoNfse(*nota);
  if (AResumo) AResumo->NomeArq = nota->NomeArq;
}

// The common shape of IPM's XML replies: the messages of the root, then, without "<nfse>" in the
// reply, the group (the root, or what AGrupo picks) read and the stored note completed; with it,
// AComNfse reads the NFS-e.
static void LerRespostaIpm(TOrvoNFSeProviderIPM& AProvedor, TOrvoNFSeX& AOwner, TNFSeWebserviceResponse& Response,
                           bool AListaAbrasf, TLeituraGrupoIpm ALeitura,
                           const std::function<void(const TOrvoXmlNode*)>& AComNfse,
                           const std::function<const TOrvoXmlNode*(const TOrvoXmlNode*)>& AGrupo = {}) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    AProvedor.LerMensagensIpm(raiz, Response, "mensagem");
    if (AListaAbrasf) AProvedor.LerMensagensIpm(raiz, Response, "MensagemRetorno", "ListaMensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (ContemIpm(Response.ArquivoRetorno, "<nfse>")) {
      AComNfse(raiz);
      return;
    }
    const TOrvoXmlNode* g = AGrupo ? AGrupo(raiz) : nullptr;
    TNFSeResumoCollectionItem* resumo = LerGrupoIpm(g ? g : raiz, Response, ALeitura);
    CompletarNotaIpm(AProvedor, AOwner, raiz, Response, resumo);
  });
}

// ---- Emission --------------------------------------------------------------------------------

void TOrvoNFSeProviderIPM::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = Params.Xml;
  FpParametro = TextoDaConsulta(kEmitirIpm, false);
}

void TOrvoNFSeProviderIPM::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaIpm(*this, Owner(), Response, false, {}, [&](const TOrvoXmlNode* raiz) {
    const auto notas = raiz->Childrens().FindAllAnyNs("nfse");
    if (notas.empty() && Response.Sucesso) AdicionarErroProprio(Response, Cod203, Desc203);
    for (const TOrvoXmlNode* e : notas) {
      const std::string rps = NumeroRpsIpm(e);
      LerGrupoIpm(Filho(e, "nf"), Response);
      TNotaFiscal* nota = NotaDaRespostaIpm(Owner(), rps, Response.NumeroNota, false);
      nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(e));
      if (nota) GravarArquivoNfse(*nota);
    }
  });
}

// ---- Batch query ----------------------------------------------------------------------------

void TOrvoNFSeProviderIPM::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = "<nfse><pesquisa>" + ElementoComValor("codigo_autenticidade", Response.Protocolo) +
                          "</pesquisa></nfse>";
  FpParametro = TextoDaConsulta(kConsultarIpm, true);
}

// A query reply with an NFS-e: the root's "nf" read, the root's XML stored in the note of its RPS
// (or, when ANumeroTambem, of its NFS-e number).
static void GuardarConsultaIpm(TOrvoNFSeXProvider& AProvedor, TOrvoNFSeX& AOwner, const TOrvoXmlNode* ARaiz,
                               TNFSeWebserviceResponse& Response, bool ANumeroTambem) {
  const std::string rps = NumeroRpsIpm(ARaiz);
  LerGrupoIpm(Filho(ARaiz, "nf"), Response);
  TNotaFiscal* nota = NotaDaRespostaIpm(AOwner, rps, ANumeroTambem ? Response.NumeroNota : "", false);
  nota = AProvedor.GuardarXmlNfse(nota, XmlDoNoComNameSpaces(ARaiz));
  if (nota) AProvedor.GravarArquivoNfse(*nota);
}

void TOrvoNFSeProviderIPM::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaIpm(*this, Owner(), Response, true, {},
                 [&](const TOrvoXmlNode* raiz) { GuardarConsultaIpm(*this, Owner(), raiz, Response, true); });
}

// ---- Query by RPS -----------------------------------------------------------------------------

void TOrvoNFSeProviderIPM::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102},
                                 {Response.SerieRps.empty(), Cod103, Desc103}}))
    return;
  const int32_t municipio = Owner().Configuracoes().Geral().CodigoMunicipio();
  Response.ArquivoEnvio = "<consulta_rps>" + ElementoComValor("cidade", CodigoIBGEParaTOMNFSeX(municipio)) +
                          ElementoComValor("serie_rps", foundation::FiltrarDigitos(Response.SerieRps)) +
                          ElementoComValor("numero_rps", foundation::FiltrarDigitos(Response.NumeroRps)) +
                          "</consulta_rps>";
  FpParametro = TextoDaConsulta(kConsultarIpm, true);
}

void TOrvoNFSeProviderIPM::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaIpm(
      *this, Owner(), Response, false, {true},
      [&](const TOrvoXmlNode* raiz) { GuardarConsultaIpm(*this, Owner(), raiz, Response, false); },
      [](const TOrvoXmlNode* raiz) { return Filho(raiz, "rps"); });
}

// ---- Query of NFS-e ---------------------------------------------------------------------------

void TOrvoNFSeProviderIPM::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  FpParametro = TextoDaConsulta(kConsultarIpm, true);
  if (inf.tpConsulta == TtpConsulta::tcPorNumero) {
    if (!ConferirPedido(Response, {{inf.NumeroIniNFSe.empty(), Cod108, Desc108},
                                   {inf.SerieNFSe.empty(), Cod112, Desc112},
                                   {inf.CadEconomico.empty(), Cod121, Desc121}}))
      return;
    const char* serie = SerieNfseNaConsulta() ? "serie_nfse" : "serie";
    Response.ArquivoEnvio = "<nfse><pesquisa>" + ElementoComValor("numero", foundation::FiltrarDigitos(inf.NumeroIniNFSe)) +
                            ElementoComValor(serie, foundation::FiltrarDigitos(inf.SerieNFSe)) +
                            ElementoComValor("cadastro", foundation::FiltrarDigitos(inf.CadEconomico)) +
                            "</pesquisa></nfse>";
  } else if (inf.tpConsulta == TtpConsulta::tcPorCodigoVerificacao) {
    if (!ConferirPedido(Response, {{inf.CodVerificacao.empty(), Cod117, Desc117}})) return;
    Response.ArquivoEnvio =
        "<nfse><pesquisa>" + ElementoComValor("codigo_autenticidade", inf.CodVerificacao) + "</pesquisa></nfse>";
  }
}

void TOrvoNFSeProviderIPM::AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  if (Response.InfConsultaNFSe.tpConsulta != TtpConsulta::tcPorCodigoVerificacao)
    TOrvoNFSeProviderProprio::AssinarPedidoConsultaNFSe(Response);
}

void TOrvoNFSeProviderIPM::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaIpm(*this, Owner(), Response, false, {}, [&](const TOrvoXmlNode* raiz) {
    Response.idNota = Texto(Filho(raiz, "nf"), "chave_acesso_nfse_nacional");
    GuardarConsultaIpm(*this, Owner(), raiz, Response, false);
  });
}

// ---- Cancellation ------------------------------------------------------------------------------

void TOrvoNFSeProviderIPM::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.SerieNFSe.empty(), Cod112, Desc112},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string prestador =
      "<prestador>" + ElementoComValor("cpfcnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
      ElementoComValor("cidade", CodigoIBGEParaTOMNFSeX(Owner().Configuracoes().Geral().CodigoMunicipio())) +
      "</prestador>";
  if (ConfigGeral().Params.TemParametro("SolicitarCancelamento")) {
    const std::string substituta =
        inf.NumeroNFSeSubst.empty()
            ? ""
            : "<substituta>" + ElementoComValor("numero", inf.NumeroNFSeSubst) +
                  ElementoComValor("serie", inf.SerieNFSeSubst) + "</substituta>";
    Response.ArquivoEnvio = "<solicitacao_cancelamento>" + prestador + "<documentos><nfse>" +
                            ElementoComValor("numero", inf.NumeroNFSe) + ElementoComValor("serie", inf.SerieNFSe) +
                            ElementoComValor("observacao", inf.MotCancelamento) + substituta +
                            "</nfse></documentos></solicitacao_cancelamento>";
  } else {
    const std::string id = ConfigAssinar().CancelarNFSe ? " Id=\"nota\"" : "";
    const std::string serie = SerieNfseNaConsulta() ? ElementoComValor("serie_nfse", inf.SerieNFSe) : "";
    Response.ArquivoEnvio = "<nfse" + id + "><nf>" + ElementoComValor("numero", inf.NumeroNFSe) + serie +
                            "<situacao>C</situacao>" + ElementoComValor("observacao", inf.MotCancelamento) +
                            "</nf>" + prestador + "</nfse>";
  }
  FpParametro = TextoDaConsulta(kEmitirIpm, false);
}

void TOrvoNFSeProviderIPM::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* container = raiz->Childrens().Find("documentos");
    if (!container) container = raiz;
    LerMensagensIpm(container, Response, "mensagem");
    const bool comNfse = ContemIpm(Response.ArquivoRetorno, "<nfse>");
    if (comNfse) LerMensagensIpm(Filho(container, "nfse"), Response, "mensagem");
    Response.Sucesso = Response.Erros.Count() == 0;
    // The confirmation is the note asked for in the cancelled situation (code "2", or "C" in its
    // "nf"): a reply without a refusal and without it, or about another note, confirms nothing.
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    std::string nomeada;
    bool confirmada = false;
    const auto conferir = [&](const TOrvoXmlNode* grupo) {
      const std::string numero = rtl::Trim(Response.NumeroNota);
      if (numero.empty()) return;
      if (nomeada.empty()) nomeada = numero;
      const bool cancelada = rtl::Trim(Response.Situacao) == "2" || rtl::Trim(Texto(grupo, "situacao")) == "C";
      if (cancelada && MesmoNumeroDeNota(numero, pedida)) confirmada = true;
    };
    if (!comNfse) {
      TNFSeResumoCollectionItem* resumo = LerGrupoIpm(container, Response);
      conferir(container);
      CompletarNotaIpm(*this, Owner(), raiz, Response, resumo);
    } else {
      const auto notas = container->Childrens().FindAllAnyNs("nfse");
      if (notas.empty() && Response.Sucesso) AdicionarErroProprio(Response, Cod203, Desc203);
      for (const TOrvoXmlNode* e : notas) {
        const std::string rps = NumeroRpsIpm(e);
        if (const TOrvoXmlNode* nf = Filho(e, "nf")) {
          LerGrupoIpm(nf, Response);
          conferir(nf);
        }
        TNotaFiscal* nota = NotaDaRespostaIpm(Owner(), rps, Response.NumeroNota, false);
        nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(e));
        if (nota) GravarArquivoNfse(*nota);
      }
    }
    if (Response.Erros.Count() > 0) {
      Response.Sucesso = false;
      return;
    }
    if (!confirmada) {
      CancelamentoNaoConfirmado(Response, pedida,
                                nomeada.empty() || MesmoNumeroDeNota(nomeada, pedida)
                                    ? std::string("a situação cancelada (situacao_codigo_nfse 2)")
                                    : "a situação cancelada: a resposta é da NFS-e " + nomeada);
      Response.Sucesso = false;
      return;
    }
    Response.SucessoCanc = true;
  });
}

// ---- DANFSE ----------------------------------------------------------------------------------

bool MontarPedidoDanfseIpm(TNFSeObterDANFSEResponse& Response, std::string& APath, std::string& AMethod) {
  // The key goes into the address and the file name: letters and digits only.
  if (!ConferirPedido(Response, {{!SoLetrasEDigitosIpm(Response.ChaveNFSe), Cod118, Desc118}})) return false;
  APath = "/danfse/" + Response.ChaveNFSe;
  Response.Metodo = TMetodo::tmObterDANFSE;
  Response.ArquivoEnvio = APath;
  AMethod = "GET";
  return true;
}

void TOrvoNFSeProviderIPM::MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) {
  MontarPedidoDanfseIpm(Response, FpPath, FpMethod);
}

void TOrvoNFSeProviderIPM::EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse&) {}

void TOrvoNFSeProviderIPM::LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) { LerRespostaDanfseIpm(*this, Response); }

void LerRespostaDanfseIpm(TOrvoNFSeXProvider& AProvedor, TNFSeObterDANFSEResponse& Response) {
  const std::string& r = Response.ArquivoRetorno;
  if (r.empty()) {
    AdicionarErroProprio(Response, Cod201, Desc201);
    return;
  }
  try {
    // A PDF is told by its header at the very start, never by those bytes anywhere in a reply.
    if (r.rfind("%PDF-", 0) != 0) {
      // Errors and alerts of a JSON reply; whatever it is, a reply that is no PDF saves nothing.
      const nlohmann::json json = nlohmann::json::parse(r, nullptr, false);
      if (json.is_object() && !ContemIpm(r, kDanfseNaoEncontradoIpm)) {
        const auto ler = [&](const char* AMembro, TNFSeEventoCollection& ALista) {
          if (!json.contains(AMembro)) return;
          const nlohmann::json& v = json[AMembro];
          std::vector<nlohmann::json> itens = v.is_array() ? v.get<std::vector<nlohmann::json>>()
                                                            : std::vector<nlohmann::json>{v};
          for (const nlohmann::json& o : itens) {
            if (!o.is_object()) continue;
            const bool maiuscula = o.contains("Codigo");
            const auto campo = [&](const char* AMaiuscula, const char* AMinuscula) {
              const char* nome = maiuscula ? AMaiuscula : AMinuscula;
              return o.contains(nome) ? TextoJsonIpm(o[nome]) : "";
            };
            if (!maiuscula && !o.contains("codigo")) continue;
            TNFSeEventoCollectionItem* item = ALista.New();
            item->Codigo = campo("Codigo", "codigo");
            item->Descricao = campo("Descricao", "descricao");
            item->Correcao = campo("Complemento", "complemento");
          }
        };
        for (const char* m : {"Erros", "erros", "erro"}) ler(m, Response.Erros);
        for (const char* m : {"Alertas", "alertas"}) ler(m, Response.Alertas);
      }
      if (Response.Erros.Count() == 0) AdicionarErroProprio(Response, Cod214, Desc214);
      Response.Sucesso = false;
      return;
    }
  } catch (const std::exception& e) {
    Response.Sucesso = false;
    AdicionarErroProprio(Response, Cod999, DescricaoDaRespostaIlegivel(e));
    return;
  }
  // The PDF came: a file that cannot be written is the save's failure, with the file and the
  // system's cause, never a failure of the connection that brought it.
  try {
    AProvedor.GravarPdfNfse(foundation::NomeArquivoSeguro(Response.ChaveNFSe), r);
    Response.Sucesso = true;
  } catch (const std::exception& e) {
    Response.Sucesso = false;
    AdicionarErroProprio(Response, Cod999, std::string(kFalhaAoGravarDanfseIpm) + e.what());
  }
}

}  // namespace orvo::nfse
