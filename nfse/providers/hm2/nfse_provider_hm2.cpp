// nfse/providers/hm2/nfse_provider_hm2.cpp — HM2's writer and reader, JSON requests, replies and
// REST client.
#include "nfse/providers/hm2/nfse_provider_hm2.h"

#include <exception>
#include <regex>
#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr const char* kSufixoUrlHM2 = "?sys=TRB";

// A JSON string member's text in a template: the value as it is, between quotes.
std::string MembroPorModeloHM2(const char* ANome, const std::string& AValor) {
  return std::string("\"") + ANome + "\": \"" + AValor + "\"";
}

// A date as the services queries take it.
std::string DataHM2(rtl::TDateTime AData) { return AData == 0 ? std::string() : foundation::DataParaTexto(AData, "YYYY-MM-DD"); }

// An object member or each object of an array member, in order.
template <class F>
void ParaCadaMensagemHM2(foundation::TOrvoJSONObject& AObjeto, std::string_view ANome, F&& AFazer) {
  if (AObjeto.IsJSONArray(ANome)) {
    foundation::TOrvoJSONArray* lista = AObjeto.GetAsJSONArray(ANome);
    for (int i = 0; i < lista->Count(); ++i)
      if (foundation::TOrvoJSONObject* o = lista->GetItemAsJSONObject(i)) AFazer(*o);
  } else if (AObjeto.IsJSONObject(ANome)) {
    AFazer(*AObjeto.GetAsJSONObject(ANome));
  }
}

}  // namespace

// ---- Writer and reader ---------------------------------------------------------------------------

bool TNFSeR_HM2203::LerXml() {
  // The national document by its root, "NFSe" (with any prefix), after any declaration.
  static const std::regex raizNacional("(\xEF\xBB\xBF)?\\s*(<\\?xml[^>]*\\?>\\s*)?<([A-Za-z_][\\w.-]*:)?NFSe[\\s>/]");
  if (!std::regex_search(Arquivo, raizNacional, std::regex_constants::match_continuous))
    return TNFSeR_ABRASFv2::LerXml();
  TNFSeR_PadraoNacional nacional(Owner());
  return LerComOLeitor(nacional);
}

namespace {

void AjustarLeituraHM2203(TNFSeR_HM2203& ALeitor) {
  using L = TNFSeR_ABRASFv2;
  TListaDeLeitura<L>& campos = ALeitor.CamposServico;
  campos.Acrescentar({.Chave = "cTribNac", .Tag = "cTribNac",
                      .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoTributacaoNacional>});
  campos.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Texto = &CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoNBS>});
  // An absent code, or one outside the table, is the table's first value.
  campos.Acrescentar({.Chave = "tribISSQN", .Ler = [](L& l, L::TNode s) {
                        bool ok = true;
                        const TtribISSQN trib = StrParatribISSQN(ok, l.Texto(s, "tribISSQN"));
                        l.NFSe->Servico.Valores.tribMun.tribISSQN = ok ? trib : TtribISSQN::tiOperacaoTributavel;
                      }});
  campos.Acrescentar({.Chave = "tpImunidade", .Ler = [](L& l, L::TNode s) {
                        bool ok = true;
                        const TtpImunidade imunidade = StrParatpImunidade(ok, l.Texto(s, "tpImunidade"));
                        l.NFSe->Servico.Valores.tribMun.tpImunidade = ok ? imunidade : TtpImunidade::timNenhum;
                      }});
}

}  // namespace

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceHM2203::Enviar(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceHM2203::Recepcionar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }
std::string TOrvoNFSeXWebserviceHM2203::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceHM2203::ConsultarNFSeServicoPrestado(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceHM2203::ConsultarNFSeServicoTomado(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebserviceHM2203::Cancelar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }

void TOrvoNFSeXWebserviceHM2203::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  if (ConfigGeral().UseAuthorizationHeader) AHeaderReq.Add(CabecalhoBasicIpm(Configuracoes().Geral().Emitente));
}

std::string TOrvoNFSeXWebserviceHM2203::TratarXmlRetornado(const std::string& AXml) {
  std::string recebido = TOrvoNFSeXWebserviceRest::TratarXmlRetornado(AXml);
  std::string texto = foundation::ReescreverXmlUtf8(recebido);
  if (texto.find("%PDF-") != std::string::npos) return texto;
  // The reply's bytes as text: UTF-8 when they are, else read as Windows-1252.
  if (!rtl::IsValidUtf8(texto)) texto = rtl::Cp1252ToUtf8(texto);
  if (foundation::PareceJson(texto)) return texto;
  // The error holds the reply as it came, without a declaration the rewrite put in front of it.
  if (!rtl::IsValidUtf8(recebido)) recebido = rtl::Cp1252ToUtf8(recebido);
  // Any other reply (an error page...) is the service's answer of one error holding its text.
  foundation::TOrvoJSONObject resposta;
  for (const char* membro :
       {"tipoAmbiente", "versaoAplicativo", "dataHoraProcessamento", "idDps", "chaveAcesso", "nfseXmlGZipB64"})
    resposta.AddPair(membro, "", true);
  auto erro = std::make_unique<foundation::TOrvoJSONObject>();
  erro->AddPair("mensagem", "", true);
  erro->AddPair("código", "E9999", true);
  erro->AddPair("descrição", recebido, true);
  erro->AddPair("complemento", "", true);
  auto erros = std::make_unique<foundation::TOrvoJSONArray>();
  erros->AddElementJSON(std::move(erro));
  resposta.AddPair("erros", std::move(erros), true);
  return resposta.ToJSON();
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderHM2203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  // The REST client serves no batch query: a follow-up query after a send could only fail. The
  // reception answers the DPS's id, never a protocol to query a batch by.
  g.ConsultaLote = false;
  g.ServicosDisponibilizados.ConsultarLote = false;
  g.ServicosDisponibilizados.ConsultarSituacao = false;
  // Its one reception takes the batch: the REST client has no synchronous batch nor unit send.
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  g.FormatoArqRetorno = TFormatoArq::tfaJson;
  g.FormatoArqRetornoSoap = TFormatoArq::tfaJson;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  ConfigAssinar().Rps = true;
  UsarSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;
}

namespace {

void AjustarEscritaHM2203(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoPaisTomador = 0;
  w.NrOcorrCodigoNBS = -1;
  w.NrOcorrDiscriminacao_1 = -1;
  w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = 1;
  w.NrOcorrCodigoMunic_2 = 1;
  w.CamposServico.Acrescentar({.Chave = "cTribNac", .Tag = "cTribNac", .Id = "#1", .Min = 6, .Max = 6, .Ocorrencia = 1,
                               .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
                                 return e.NFSe->Servico.CodigoTributacaoNacional;
                               },
                               .Descricao = "Codigo de Tributacao Nacional"});
  w.CamposServico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Id = "#2", .Min = 9, .Max = 9,
                               .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; },
                               .Descricao = "Codigo NBS"});
  w.CamposServico.Acrescentar({.Chave = "tribISSQN", .Tag = "tribISSQN", .Id = "#3", .Max = 1, .Ocorrencia = 1,
                               .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
                                 return tribISSQNParaStr(e.NFSe->Servico.Valores.tribMun.tribISSQN);
                               },
                               .Descricao = "Tributacao do ISSQN"});
  w.CamposServico.Acrescentar({.Chave = "tpImunidade", .Tag = "tpImunidade", .Id = "#4", .Max = 1,
                               .OcorrenciaDe = [](const TNFSeW_ABRASFv2& e) -> int16_t {
                                 return e.NFSe->Servico.Valores.tribMun.tribISSQN == TtribISSQN::tiImunidade ? 0 : -1;
                               },
                               .Valor = [](TNFSeW_ABRASFv2& e) -> rtl::Variant {
                                 return tpImunidadeParaStr(e.NFSe->Servico.Valores.tribMun.tpImunidade);
                               },
                               .Descricao = "Tipo de Imunidade"});
}

}  // namespace

// The client is the provider's.
const TOrvoNFSeProviderHM2203::TLinha kLinhaHM2203{.AjustarEscrita = &AjustarEscritaHM2203,
                                                  .AjustarLeitura = &AjustarLeituraHM2203};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderHM2203::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  Method = "POST";
  return std::make_unique<TOrvoNFSeXWebserviceHM2203>(Owner(), AMetodo, url + kSufixoUrlHM2, Method,
                                                      "application/json");
}

void TOrvoNFSeProviderHM2203::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmRecepcionar) return;
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
  Response.ArquivoEnvio = ObjetoJsonHM2({{"xml", Response.ArquivoEnvio}});
}

std::string TOrvoNFSeProviderHM2203::ObjetoJsonHM2(
    std::initializer_list<std::pair<const char*, std::string>> AMembros) const {
  if (JsonPorModelo) {
    std::string texto;
    for (const auto& [nome, valor] : AMembros) texto += (texto.empty() ? "" : ", ") + MembroPorModeloHM2(nome, valor);
    return "{" + texto + "}";
  }
  foundation::TOrvoJSONObject objeto;
  for (const auto& [nome, valor] : AMembros) objeto.AddPair(nome, valor, true);
  return objeto.ToJSON();
}

void TOrvoNFSeProviderHM2203::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) {
    AdicionarErroAbrasf(Response, Cod102, Desc102);
    return;
  }
  Response.ArquivoEnvio = ObjetoJsonHM2({{"numeroRPS", Response.NumeroRps}});
}

void TOrvoNFSeProviderHM2203::MontarConsultaServicosHM2(TNFSeConsultaNFSeResponse& Response, TMetodo AMetodo) {
  Response.Metodo = AMetodo;
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (inf.CodServ.empty()) {
    AdicionarErroAbrasf(Response, Cod123, Desc123);
    return;
  }
  Response.ArquivoEnvio = ObjetoJsonHM2(
      {{"itemlistaservico", inf.CodServ}, {"datainicial", DataHM2(inf.DataInicial)}, {"datafinal", DataHM2(inf.DataFinal)}});
}

void TOrvoNFSeProviderHM2203::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  MontarConsultaServicosHM2(Response, TMetodo::tmConsultarNFSeServicoPrestado);
}

void TOrvoNFSeProviderHM2203::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  MontarConsultaServicosHM2(Response, TMetodo::tmConsultarNFSeServicoTomado);
}

void TOrvoNFSeProviderHM2203::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (inf.NumeroNFSe.empty()) {
    AdicionarErroAbrasf(Response, Cod108, Desc108);
    return;
  }
  if (inf.MotCancelamento.empty()) {
    AdicionarErroAbrasf(Response, Cod110, Desc110);
    return;
  }
  if (inf.CodCancelamento.empty()) {
    AdicionarErroAbrasf(Response, Cod109, Desc109);
    return;
  }
  Response.ArquivoEnvio = ObjetoJsonHM2({{"numeronotacancelamento", inf.NumeroNFSe},
                                         {"motivocancelamento", inf.MotCancelamento},
                                         {"descricaocancelamento", inf.CodCancelamento}});
}

void TOrvoNFSeProviderHM2203::LerListaMensagensJson(foundation::TOrvoJSONObject& AResposta,
                                                    TNFSeWebserviceResponse& Response,
                                                    const std::string& AListaErros) {
  const auto ler = [](foundation::TOrvoJSONObject& o, TNFSeEventoCollection& lista) {
    const std::string codigo = o.GetAsString("código");
    const std::string descricao = o.GetAsString("descrição");
    if (codigo.empty() && descricao.empty()) return;
    auto* m = lista.New();
    m->Codigo = codigo;
    m->Descricao = descricao;
    m->Correcao = o.GetAsString("complemento");
  };
  for (const std::string& nome : {AListaErros, std::string("erros"), std::string("erro")})
    ParaCadaMensagemHM2(AResposta, nome, [&](foundation::TOrvoJSONObject& o) { ler(o, Response.Erros); });
  for (const char* nome : {"Alertas", "alertas"})
    ParaCadaMensagemHM2(AResposta, nome, [&](foundation::TOrvoJSONObject& o) { ler(o, Response.Alertas); });
}

void TOrvoNFSeProviderHM2203::LerRespostaJsonHM2(TNFSeWebserviceResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    Response.Sucesso = false;
    return;
  }
  try {
    auto json = foundation::TOrvoJSONObject::Parse(Response.ArquivoRetorno);
    LerListaMensagensJson(*json, Response, "Erros");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!json->GetAsString("dataHoraProcessamento").empty())
      Response.Data = json->GetAsISODateTime("dataHoraProcessamento");
    Response.idNota = json->GetAsString("idDPS");
    if (Response.idNota.empty()) Response.idNota = json->GetAsString("idDps");
    Response.Link = json->GetAsString("chaveAcesso");
    if (const std::string nota = json->GetAsString("nfseXmlGZipB64"); !nota.empty())
      LerNfseRetornadaHM2(nota, Response);
  } catch (const std::exception& e) {
    AdicionarErroAbrasf(Response, Cod999, DescricaoDaRespostaIlegivel(e));
    Response.Sucesso = false;
  }
}

void TOrvoNFSeProviderHM2203::LerNfseRetornadaHM2(const std::string& AEmpacotada, TNFSeWebserviceResponse& Response) {
  const std::string xml = DesempacotarXmlNacional(AEmpacotada);
  if (xml.empty()) {
    AdicionarErroAbrasf(Response, Cod203, Desc203);
    Response.Sucesso = false;
    return;
  }
  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(xml);
  using dfe::resposta::Filho;
  using dfe::resposta::Texto;
  const dfe::TOrvoXmlNode* inf = documento.Root() ? Filho(documento.Root(), "infNFSe") : nullptr;
  if (!inf) throw std::runtime_error("NFS-e sem o grupo infNFSe");
  Response.NumeroNota = Texto(inf, "nNFSe");
  const dfe::TOrvoXmlNode* dps = Filho(Filho(inf, "DPS"), "infDPS");
  const std::string rps = dps ? Texto(dps, "nDPS") : std::string();
  TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByRps(rps), XmlDoNoComNameSpaces(documento.Root()));
  if (nota) GravarArquivoNfse(*nota);
}

void TOrvoNFSeProviderHM2203::LerRespostaEmissao(TNFSeEmiteResponse& Response) { LerRespostaJsonHM2(Response); }
void TOrvoNFSeProviderHM2203::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaJsonHM2(Response);
}
void TOrvoNFSeProviderHM2203::LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaJsonHM2(Response);
}
void TOrvoNFSeProviderHM2203::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaJsonHM2(Response);
}
void TOrvoNFSeProviderHM2203::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaJsonHM2(Response);
  if (Response.Erros.Count() > 0) return;
  // The confirmation names the note cancelled: by the NFS-e it returns, else by its access key
  // (the note's number is the key's characters 24 to 36). A reply without a refusal that names no
  // note, or another, confirms nothing.
  const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
  std::string nomeada = rtl::Trim(Response.NumeroNota);
  const std::string chave = rtl::Trim(Response.Link);
  if (nomeada.empty() && chave.size() == 50 && chave.find_first_not_of("0123456789") == std::string::npos)
    nomeada = chave.substr(23, 13);
  if (!MesmoNumeroDeNota(nomeada, pedida)) {
    CancelamentoNaoConfirmado(Response, pedida,
                              nomeada.empty() ? std::string("a sua chave de acesso (chaveAcesso)")
                                              : "a sua chave de acesso: a resposta é da NFS-e " + nomeada);
    Response.Sucesso = false;
    return;
  }
  Response.SucessoCanc = true;
  Response.DataCanc = Response.Data;
}

}  // namespace orvo::nfse
