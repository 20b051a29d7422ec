// nfse/national/nfse_provider_padrao_nacional.cpp — the national-standard provider and its REST client.
#include "nfse/national/nfse_provider_padrao_nacional.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>
#include <regex>

#include "dfe/exceptions.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/xml_document.h"
#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr const char* kNameSpaceNacional = "http://www.sped.fazenda.gov.br/nfse";

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

void AdicionarErroNacional(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

void AdicionarExcecaoNacional(TNFSeWebserviceResponse& Response, const std::exception& E) {
  AdicionarErroNacional(Response, Cod999, DescricaoDaFalhaDoServico(E));
}

std::string ZerosNacional(long long AValor, int ALargura) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*lld", ALargura, AValor);
  return texto;
}

// The digits of an event code ("101101" of "e101101").
std::string DigitosDoEventoNacional(TtpEvento ATipo) { return foundation::FiltrarDigitos(tpEventoParaStr(ATipo)); }

// The first element of that local name under the node, or null.
dfe::TOrvoXmlNode* FilhoNacional(dfe::TOrvoXmlNode* ANo, std::string_view ANome) {
  return ANo ? ANo->Childrens().FindAnyNs(ANome) : nullptr;
}

std::string ConteudoNacional(dfe::TOrvoXmlNode* ANo) { return ANo ? ANo->Content() : std::string(); }

// A value of a reply that is no value of its kind: the reply does not read, naming the field.
[[noreturn]] void CampoIlegivelNacional(std::string_view ACampo, std::string_view ATexto) {
  throw ERespostaIlegivelNFSe("Campo " + std::string(ACampo) + " com conteúdo inválido: \"" + std::string(ATexto) +
                              "\"");
}

// The name of a child element as the messages give it: "<infEvento/nSeqEvento>".
std::string CampoXmlNacional(dfe::TOrvoXmlNode* APai, std::string_view ANome) {
  return "<" + (APai ? std::string(APai->LocalNameView()) + "/" : std::string()) + std::string(ANome) + ">";
}

// The whole number of a child element; 0 when it is absent or empty, a text that is none raising.
int32_t InteiroXmlNacional(dfe::TOrvoXmlNode* APai, std::string_view ANome) {
  const std::string texto = rtl::Trim(ConteudoNacional(FilhoNacional(APai, ANome)));
  const std::optional<int64_t> valor = dfe::InteiroEstritoDoTexto(texto);
  if (!valor) CampoIlegivelNacional(CampoXmlNacional(APai, ANome), texto);
  return static_cast<int32_t>(*valor);
}

// The ISO date-time of a child element; 0 when it is absent or empty, a text that is none raising.
rtl::TDateTime DataHoraXmlNacional(dfe::TOrvoXmlNode* APai, std::string_view ANome) {
  return DataHoraIsoDaResposta(CampoXmlNacional(APai, ANome), ConteudoNacional(FilhoNacional(APai, ANome)));
}

// The whole number of a JSON member (a number or a text of digits); 0 when absent or empty.
int32_t InteiroJsonNacional(foundation::TOrvoJSONObject& AObjeto, std::string_view ANome) {
  const std::string texto = rtl::Trim(AObjeto.GetAsString(ANome));
  const std::optional<int64_t> valor = dfe::InteiroEstritoDoTexto(texto);
  if (!valor) CampoIlegivelNacional(ANome, texto);
  return static_cast<int32_t>(*valor);
}

// An object member or each object of an array member, in order.
template <class F>
void ParaCadaObjetoJson(TOrvoJSONObject& AObjeto, std::string_view ANome, F&& AFazer) {
  if (AObjeto.IsJSONArray(ANome)) {
    TOrvoJSONArray* lista = AObjeto.GetAsJSONArray(ANome);
    for (int i = 0; i < lista->Count(); ++i) AFazer(*lista->GetItemAsJSONObject(i));
  } else if (AObjeto.IsJSONObject(ANome)) {
    AFazer(*AObjeto.GetAsJSONObject(ANome));
  }
}

// An ISO date-time member; 0 when absent or empty, a text that is none raising.
rtl::TDateTime DataHoraIsoJson(TOrvoJSONObject& AObjeto, std::string_view ANome) {
  return DataHoraIsoDaResposta(ANome, AObjeto.GetAsString(ANome));
}

// A "yyyy-mm-dd" date member shown as a date; an empty text when absent or empty, a text that is
// none raising.
std::string DataCurtaJson(TOrvoJSONObject& AObjeto, std::string_view ANome) {
  if (rtl::Trim(AObjeto.GetAsString(ANome)).empty()) return {};
  rtl::TDateTime d = 0;
  try {
    d = AObjeto.GetAsISODate(ANome);
  } catch (const std::exception&) {
    CampoIlegivelNacional(ANome, AObjeto.GetAsString(ANome));
  }
  return d == 0 ? std::string() : rtl::DateTimeToStr(d);
}

void LerHistoricoJson(TOrvoJSONObject& AObjeto, rtl::TStringList& ALinhas) {
  ParaCadaObjetoJson(AObjeto, "historico", [&](TOrvoJSONObject& h) {
    ALinhas.Add("Data Inicial: " + DataCurtaJson(h, "dataInicioVigencia"));
    ALinhas.Add("Data Final: " + DataCurtaJson(h, "dataFimVigencia"));
  });
}

}  // namespace

rtl::TDateTime DataHoraIsoDaResposta(std::string_view ACampo, std::string_view ATexto) {
  const std::string texto = rtl::Trim(ATexto);
  if (texto.empty()) return 0;
  // Every part a number where the form has it, so that no hour reads as midnight.
  static const std::regex forma(R"(\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}([.,]\d+)?)?(Z|[+-]\d{2}:?\d{2})?)?)");
  if (std::regex_match(texto, forma)) {
    try {
      return foundation::IsoParaDataHora(texto);
    } catch (const std::exception&) {
    }
  }
  CampoIlegivelNacional(ACampo, texto);
}

std::string SegmentoDeCaminhoNFSe(std::string_view AValor) {
  std::string saida;
  char hexa[4];
  for (unsigned char c : AValor) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      saida += static_cast<char>(c);
    } else {
      std::snprintf(hexa, sizeof hexa, "%%%02X", c);
      saida += hexa;
    }
  }
  return saida;
}

std::string CodigoServicoFormatadoNacional(std::string_view ACodigo) {
  const std::string d = foundation::FiltrarDigitos(ACodigo);
  const auto parte = [&](size_t inicio, size_t tamanho) {
    return inicio < d.size() ? d.substr(inicio, tamanho) : std::string();
  };
  return parte(0, 2) + "." + parte(2, 2) + "." + parte(4, 2) + "." + parte(6, 3);
}

std::string DesempacotarXmlNacional(std::string_view AValor, int AVezesBase64) {
  if (AValor.empty()) return {};
  std::string bytes(AValor);
  for (int i = 0; i < AVezesBase64; ++i) bytes = foundation::DecodeBase64(bytes);
  return foundation::DescomprimirTexto(bytes);
}

// ---- The REST client ----------------------------------------------------------------------------

std::string TOrvoNFSeXWebservicePadraoNacional::Enviar(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebservicePadraoNacional::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::ConsultarNFSePorChave(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::EnviarEvento(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::ConsultarEvento(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::ConsultarDFe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::ConsultarParam(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePadraoNacional::ObterDANFSE(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}

void TOrvoNFSeXWebservicePadraoNacional::Ajustar(const TAjusteClienteNacional& AAjuste) {
  FAjuste = &AAjuste;
  CabecalhosHttp = AAjuste.CabecalhosHttp;
}

std::string TOrvoNFSeXWebservicePadraoNacional::ConsultarSituacao(const std::string& ACabecalho,
                                                                 const std::string& AMSG) {
  if (FAjuste && FAjuste->ConsultaSituacao) return Enviar(AMSG);
  return TOrvoNFSeXWebserviceRest::ConsultarSituacao(ACabecalho, AMSG);
}

std::string TOrvoNFSeXWebservicePadraoNacional::TratarXmlRetornado(const std::string& AXml) {
  if (FAjuste && FAjuste->TratarResposta) return FAjuste->TratarResposta(*this, AXml);
  return TratamentoNacional(AXml);
}

namespace {

// What the error says of a reply that is no JSON: a reply begun as JSON and not ended (cut on the
// way) is said to be so; its text, as any long text, quoted only in its first characters.
std::string DescricaoDeRespostaNaoJson(const std::string& AResposta) {
  constexpr int kTrecho = 200;
  const std::string texto = rtl::Trim(AResposta);
  const auto trecho = [&](int tamanho) {
    return rtl::Utf8Length(texto) > tamanho ? rtl::Utf8Copy(texto, 1, tamanho) + "…" : texto;
  };
  if (texto.starts_with("{") || texto.starts_with("["))
    return "A resposta do provedor não é um JSON válido (incompleta ou cortada): " + trecho(kTrecho);
  return trecho(kTrecho * 5);
}

}  // namespace

std::string TOrvoNFSeXWebservicePadraoNacional::TratamentoNacional(const std::string& AXml) {
  std::string resposta = TOrvoNFSeXWebserviceRest::TratarXmlRetornado(AXml);
  if (foundation::PareceConteudoPdf(resposta)) return resposta;
  if (foundation::PareceJson(resposta)) return resposta;
  return RespostaDeErroNacional(DescricaoDeRespostaNaoJson(resposta));
}

std::string RespostaDeErroNacional(const std::string& ADescricao) {
  TOrvoJSONObject json;
  for (const char* membro :
       {"tipoAmbiente", "versaoAplicativo", "dataHoraProcessamento", "idDps", "chaveAcesso", "nfseXmlGZipB64"})
    json.AddPair(membro, "", true);
  auto erro = std::make_unique<TOrvoJSONObject>();
  erro->AddPair("mensagem", "", true);
  erro->AddPair("codigo", "E9999", true);
  erro->AddPair("descricao", ADescricao, true);
  erro->AddPair("complemento", "", true);
  TOrvoJSONArray erros;
  erros.AddElementJSON(std::move(erro));
  json.AddPairJSONArray("erros", erros.ToJSON());
  return json.ToJSON();
}

// ---- The provider ----------------------------------------------------------------------------

void TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  const std::string versao = VersaoNFSeParaStr(ConfigGeral().Versao);

  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loPadraoNacional;
  g.QuebradeLinha = "\\n";
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaJson;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarNfseChave = s.ConsultarRps = s.EnviarEvento = s.ConsultarEvento = s.ConsultarDFe =
      s.ConsultarParam = s.ObterDANFSE = true;
  g.Particularidades.AtendeReformaTributaria = true;

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = versao;
  ws.VersaoAtrib = versao;
  ws.AtribVerLote = "versao";

  UsarNameSpaceUnico(kNameSpaceNacional);

  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = false;
  m.DadosCabecalho = MontarCabecalho("");
  m.XmlRps.InfElemento = "infDPS";
  m.XmlRps.DocElemento = "DPS";
  m.EnviarEvento.InfElemento = "infPedReg";
  m.EnviarEvento.DocElemento = "pedRegEvento";

  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().EnviarEvento = true;

  UsarSchemaUnico("***");
  TConfigSchemas& sc = ConfigSchemas();
  const std::string dps = "DPS_v" + versao + ".xsd";
  sc.GerarNFSe = sc.ConsultarNFSe = sc.ConsultarNFSeRps = sc.ConsultarEvento = dps;
  sc.EnviarEvento = "pedRegEvento_v" + versao + ".xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderPadraoNacional::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderPadraoNacional::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_PadraoNacional>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderPadraoNacional::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebservicePadraoNacional>(Owner(), AMetodo, url + Path, Method,
                                                              "application/json");
}

void TOrvoNFSeProviderPadraoNacional::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento)
    TOrvoNFSeProviderProprio::ConferirSchema(Response, AMetodo);
}

std::string TOrvoNFSeProviderPadraoNacional::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmEnviarEvento) return AXml;
  const std::string compactado =
      foundation::EncodeBase64(foundation::ComprimirTextoGZip(NormalizarQuebraLinha(AXml, "")));
  const char* membro;
  if (AMetodo == TMetodo::tmGerar) {
    membro = "dpsXmlGZipB64";
    Path = "/nfse";
  } else {
    membro = "pedidoRegistroEventoXmlGZipB64";
    Path = "/nfse/" + SegmentoDeCaminhoNFSe(Chave) + "/eventos";
  }
  Method = "POST";
  return std::string("{\"") + membro + "\":\"" + compactado + "\"}";
}

void TOrvoNFSeProviderPadraoNacional::LerListaMensagensJson(TOrvoJSONObject& AResposta,
                                                            TNFSeWebserviceResponse& Response,
                                                            const std::string& AListaErros) {
  LerMensagensJson(AResposta, Response, AListaErros,
                   {{"Codigo", "Descricao", "Complemento"}, {"codigo", "descricao", "complemento"}});
}

void TOrvoNFSeProviderPadraoNacional::LerMensagensJson(TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                                                       const std::string& AListaErros,
                                                       std::initializer_list<TCamposMensagemJson> ACampos) {
  const auto ler = [&](TOrvoJSONObject& o, TNFSeEventoCollection& lista) {
    for (const TCamposMensagemJson& campos : ACampos) {
      const std::string valor = o.GetAsString(campos.Codigo);
      if (valor.empty()) continue;
      auto* m = lista.New();
      m->Codigo = valor;
      m->Descricao = o.GetAsString(campos.Descricao);
      m->Correcao = o.GetAsString(campos.Correcao);
      return;
    }
  };
  for (const std::string& nome : {AListaErros, std::string("erros"), std::string("erro")})
    ParaCadaObjetoJson(AResposta, nome, [&](TOrvoJSONObject& o) { ler(o, Response.Erros); });
  for (const char* nome : {"Alertas", "alertas"})
    ParaCadaObjetoJson(AResposta, nome, [&](TOrvoJSONObject& o) { ler(o, Response.Alertas); });
}

// ---- Issue --------------------------------------------------------------------------------------

void TOrvoNFSeProviderPadraoNacional::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (quantidade == 0) AdicionarErroNacional(Response, Cod002, Desc002);
  if (Response.MaxRps < quantidade)
    AdicionarErroNacional(Response, Cod003,
                  "Conjunto de DPS transmitidos (máximo de " + std::to_string(Response.MaxRps) + " DPS)" +
                      " excedido. Quantidade atual: " + std::to_string(quantidade));
  if (Response.Erros.Count() > 0) return;

  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  const bool assinar = AssinarDpsNoModo(Response.ModoEnvio);
  std::string envio;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    // The document the provider's layout signs ("DPS", or a whole "NFSe" for a provider that sends one).
    if (assinar)
      nota.XmlRps = AssinarTexto(nota.XmlRps, "", ConfigMsgDados().XmlRps.DocElemento,
                                 ConfigMsgDados().XmlRps.InfElemento, idAttr);
    GravarArquivoRps(nota);
    envio += nota.XmlRps;
  }
  Response.ArquivoEnvio = envio;
}

bool TOrvoNFSeProviderPadraoNacional::AssinarDpsNoModo(TmodoEnvio AModo) {
  return (ConfigAssinar().Rps && (AModo == TmodoEnvio::meLoteAssincrono || AModo == TmodoEnvio::meLoteSincrono)) ||
         (ConfigAssinar().RpsGerarNFSe && (AModo == TmodoEnvio::meAutomatico || AModo == TmodoEnvio::meUnitario));
}

void TOrvoNFSeProviderPadraoNacional::GuardarNfseRetornada(const std::string& AXml, TNFSeWebserviceResponse& Response,
                                                            const std::string& AChavePedida) {
  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(AXml);
  dfe::TOrvoXmlNode* inf = FilhoNacional(documento.Root(), "infNFSe");
  // The note asked for by its key is the one whose id ("NFS" and the key) carries it.
  if (const std::string pedida = rtl::Trim(AChavePedida); !pedida.empty()) {
    const dfe::TOrvoXmlAttribute* id = inf ? inf->Attributes().GetItem("Id") : nullptr;
    const std::string chave = foundation::FiltrarDigitos(id ? id->Content() : std::string());
    if (chave != pedida) {
      AdicionarErroNacional(Response, Cod203,
                            std::string(Desc203) + " A resposta traz a NFS-e " + (chave.empty() ? "?" : chave) +
                                ", não a NFS-e " + pedida + " pedida.");
      return;
    }
  }
  const rtl::TDateTime dhProc = DataHoraXmlNacional(inf, "dhProc");
  Response.NumeroNota = ConteudoNacional(FilhoNacional(inf, "nNFSe"));
  if (dhProc != 0) Response.Data = dhProc;
  const std::string nDps = ConteudoNacional(FilhoNacional(FilhoNacional(FilhoNacional(inf, "DPS"), "infDPS"), "nDPS"));
  Response.ArquivoRetorno = AXml;
  TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(nDps);
  nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(documento.Root()));
  if (nota) GravarArquivoNfse(*nota);
}

bool TOrvoNFSeProviderPadraoNacional::RespostaNaoVazia(TNFSeWebserviceResponse& Response) {
  if (!Response.ArquivoRetorno.empty()) return true;
  AdicionarErroNacional(Response, Cod201, Desc201);
  return false;
}

std::unique_ptr<TOrvoJSONObject> TOrvoNFSeProviderPadraoNacional::AbrirRespostaJson(TNFSeWebserviceResponse& Response) {
  auto json = TOrvoJSONObject::Parse(Response.ArquivoRetorno);
  LerListaMensagensJson(*json, Response);
  Response.Sucesso = Response.Erros.Count() == 0;
  return json;
}

void TOrvoNFSeProviderPadraoNacional::LerNfseRetornada(TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                                                       const std::string& AChavePedida) {
  const std::string empacotado = AResposta.GetAsString("nfseXmlGZipB64");
  if (empacotado.empty()) return;
  const std::string xml = DesempacotarXmlNacional(empacotado);
  if (xml.empty()) {
    AdicionarErroNacional(Response, Cod203, Desc203);
    return;
  }
  GuardarNfseRetornada(xml, Response, AChavePedida);
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (!RespostaNaoVazia(Response)) return;
  try {
    auto json = AbrirRespostaJson(Response);
    Response.Data = DataHoraIsoJson(*json, "dataHoraProcessamento");
    Response.idNota = json->GetAsString("idDPS");
    if (Response.idNota.empty()) Response.idNota = json->GetAsString("idDps");
    // A reply that names a DPS answers only for a DPS this send carried.
    if (!Response.idNota.empty()) {
      std::string enviada;
      TNotasFiscais& notas = Owner().NotasFiscais();
      for (int i = 0; i < notas.Count(); ++i) {
        const std::string id = rtl::Trim(notas.Items(i)->NFSe().InfID.ID);
        if (id == Response.idNota) {
          enviada.clear();
          break;
        }
        if (enviada.empty()) enviada = id;
      }
      if (!enviada.empty()) {
        AdicionarErroNacional(Response, Cod203,
                              std::string(Desc203) + " A resposta traz a " + Response.idNota + ", não a " + enviada +
                                  " enviada.");
        return;
      }
    }
    Response.Link = json->GetAsString("chaveAcesso");
    LerNfseRetornada(*json, Response);
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

// ---- NFS-e by DPS id and by access key ---------------------------------------------------------

void TOrvoNFSeProviderPadraoNacional::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) {
    AdicionarErroNacional(Response, Cod126, Desc126);
    return;
  }
  Path = "/dps/" + SegmentoDeCaminhoNFSe(Response.NumeroRps);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!RespostaNaoVazia(Response)) return;
  try {
    auto json = AbrirRespostaJson(Response);
    Response.Data = DataHoraIsoJson(*json, "dataHoraProcessamento");
    if (Response.Erros.Count() > 0) return;
    // The key answers the DPS asked for only: a reply about another DPS, or naming no key, is none.
    std::string idDps = json->GetAsString("idDps");
    if (idDps.empty()) idDps = json->GetAsString("idDPS");
    const std::string pedida = rtl::Trim(Response.NumeroRps);
    if (!idDps.empty() && idDps != pedida) {
      AdicionarErroNacional(Response, Cod203,
                            std::string(Desc203) + " A resposta traz a " + idDps + ", não a " + pedida + " pedida.");
      return;
    }
    Response.idNota = json->GetAsString("chaveAcesso");
    if (rtl::Trim(Response.idNota).empty()) AdicionarErroNacional(Response, Cod203, Desc203);
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

void TOrvoNFSeProviderPadraoNacional::MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  const std::string& chave = Response.InfConsultaNFSe.ChaveNFSe;
  if (chave.empty()) {
    AdicionarErroNacional(Response, Cod118, Desc118);
    return;
  }
  Path = "/nfse/" + SegmentoDeCaminhoNFSe(chave);
  Response.ArquivoEnvio = Path;
  Response.Metodo = TMetodo::tmConsultarNFSePorChave;
  Method = "GET";
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  if (!RespostaNaoVazia(Response)) return;
  try {
    if (Response.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF) {
      GravarPdfNfse(Response.InfConsultaNFSe.ChaveNFSe, Response.ArquivoRetorno);
      return;
    }
    auto json = AbrirRespostaJson(Response);
    Response.Data = DataHoraIsoJson(*json, "dataHoraProcessamento");
    LerNfseRetornada(*json, Response, Response.InfConsultaNFSe.ChaveNFSe);
    // A reply without a refusal and without the note answers nothing.
    if (Response.Erros.Count() == 0 && json->GetAsString("nfseXmlGZipB64").empty())
      AdicionarErroNacional(Response, Cod203, Desc203);
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

// ---- Events -------------------------------------------------------------------------------------

std::string DescricaoDoEventoNacional(TtpEvento ATipo) {
  // The schema's own texts: some with their accents, the cancellations' without.
  switch (ATipo) {
    case TtpEvento::teCancelamento: return "Cancelamento de NFS-e";
    case TtpEvento::teCancelamentoSubstituicao: return "Cancelamento de NFS-e por Substituicao";
    case TtpEvento::teAnaliseParaCancelamento: return "Solicitacao de Analise Fiscal para Cancelamento de NFS-e";
    case TtpEvento::teCancelamentoDeferido: return "Cancelamento de NFS-e Deferido por Análise Fiscal";
    case TtpEvento::teCancelamentoIndeferido: return "Cancelamento de NFS-e Indeferido por Análise Fiscal";
    case TtpEvento::teConfirmacaoPrestador: return "Confirmação do Prestador";
    case TtpEvento::teConfirmacaoTomador: return "Confirmação do Tomador";
    case TtpEvento::teConfirmacaoIntermediario: return "Confirmação do Intermediário";
    case TtpEvento::teConfirmacaoTacita: return "Confirmação Tácita";
    case TtpEvento::teRejeicaoPrestador: return "Rejeição do Prestador";
    case TtpEvento::teRejeicaoTomador: return "Rejeição do Tomador";
    case TtpEvento::teRejeicaoIntermediario: return "Rejeição do Intermediário";
    case TtpEvento::teAnulacaoRejeicao: return "Anulação da Rejeição";
    case TtpEvento::teCancelamentoPorOficio: return "Cancelamento de NFS-e por Ofício";
    case TtpEvento::teBloqueioPorOficio: return "Bloqueio de NFS-e por Ofício";
    case TtpEvento::teDesbloqueioPorOficio: return "Desbloqueio de NFS-e por Ofício";
    default: return tpEventoParaDescricao(ATipo);
  }
}

std::string MontarPedRegEventoNacional(TOrvoNFSeXProvider& AProvedor, const TConfiguracoesNFSe& AConfig,
                                       TpedRegEvento& APed, std::string& ADataHora) {
  // Every value escaped, so a reason holding "&" or "<" keeps the request well formed.
  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  const std::string documento = foundation::FiltrarLetrasEDigitos(AConfig.Geral().Emitente.CNPJ);
  const std::string autor = documento.size() > 13 ? "<CNPJAutor>" + x(documento) + "</CNPJAutor>"
                                                  : "<CPFAutor>" + x(documento) + "</CPFAutor>";
  const std::string codigo = tpEventoParaStr(APed.tpEvento);
  APed.ID = APed.chNFSe + foundation::FiltrarDigitos(codigo);
  if (APed.nPedRegEvento <= 0) APed.nPedRegEvento = 1;
  const std::string sequencia = foundation::NumeroComZeros(APed.nPedRegEvento, 3);

  const std::string motivo =
      "<cMotivo>" + std::to_string(APed.cMotivo) + "</cMotivo><xMotivo>" + x(APed.xMotivo) + "</xMotivo>";
  std::string carga;
  switch (APed.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento: carga = motivo; break;
    case TtpEvento::teCancelamentoSubstituicao:
      carga = "<cMotivo>" + foundation::NumeroComZeros(APed.cMotivo, 2) + "</cMotivo><xMotivo>" + x(APed.xMotivo) +
              "</xMotivo><chSubstituta>" + x(APed.chSubstituta) + "</chSubstituta>";
      break;
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario: carga = "<infRej>" + motivo + "</infRej>"; break;
    default: break;
  }
  ADataHora = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", APed.dhEvento) +
              foundation::TextoDoFusoHorario(AConfig.WebServices().UF(), APed.dhEvento);
  return "<pedRegEvento xmlns=\"" + AProvedor.ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
         AProvedor.ConfigWebServices().VersaoAtrib + "\"><infPedReg Id=\"PRE" + x(APed.ID) + sequencia + "\"><tpAmb>" +
         std::to_string(APed.tpAmb) + "</tpAmb><verAplic>" + x(APed.verAplic) + "</verAplic><dhEvento>" + ADataHora +
         "</dhEvento>" + autor + "<chNFSe>" + x(APed.chNFSe) + "</chNFSe><nPedRegEvento>" + sequencia +
         "</nPedRegEvento><" + codigo + "><xDesc>" + x(DescricaoDoEventoNacional(APed.tpEvento)) + "</xDesc>" + carga +
         "</" + codigo + "></infPedReg></pedRegEvento>";
}

void TOrvoNFSeProviderPadraoNacional::MontarPedidoEventoEmEnvelope(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) {
    AdicionarErroNacional(Response, Cod004, Desc004);
    return;
  }
  // The document number is read from the key: a key without one there is refused before
  // anything is built or saved.
  const std::string sequencia = ped.chNFSe.size() >= 36 ? ped.chNFSe.substr(27, 9) : std::string();
  if (sequencia.empty() || foundation::FiltrarDigitos(sequencia) != sequencia) {
    AdicionarErroNacional(Response, Cod999, "Chave da NFSe inválida: " + ped.chNFSe);
    return;
  }
  const std::string nDFe = std::to_string(std::stoll(sequencia));

  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  std::string data;
  const std::string pedido = MontarPedRegEventoNacional(*this, Owner().Configuracoes(), ped, data);
  ped.ID += foundation::NumeroComZeros(ped.nPedRegEvento, 3);
  const std::string evento = "<evento xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
                             ConfigWebServices().VersaoAtrib + "\"><infEvento Id=\"EVT" + x(ped.ID) + "\"><verAplic>" +
                             x(ped.verAplic) + "</verAplic><ambGer>1</ambGer><nSeqEvento>1</nSeqEvento><dhProc>" + data +
                             "</dhProc><nDFe>" + nDFe + "</nDFe>" + pedido + "</infEvento></evento>";
  Response.ArquivoEnvio = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(evento), "");
  Response.PathNome = GravarArquivoEvento(ped.ID + "-pedRegEvento", Response.ArquivoEnvio);
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderPadraoNacional::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) AdicionarErroNacional(Response, Cod118, Desc118);
  if (Response.Erros.Count() > 0) return;

  // The request numbered as the national schema wants ("nPedRegEvento", 1 for a cancellation),
  // its id carrying that number after the event code, every value escaped.
  std::string dhEvento;
  const std::string xml = MontarPedRegEventoNacional(*this, Owner().Configuracoes(), ped, dhEvento);
  ped.ID += ZerosNacional(ped.nPedRegEvento, 3);

  Response.ArquivoEnvio = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(xml), "");
  Chave = ped.chNFSe;
  Response.PathNome = GravarArquivoEvento(ped.ID + "-pedRegEvento", Response.ArquivoEnvio);
}

void TOrvoNFSeProviderPadraoNacional::LerXmlEvento(const std::string& AXml, TNFSeWebserviceResponse& Response) {
  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(AXml);
  dfe::TOrvoXmlNode* inf = FilhoNacional(documento.Root(), "infEvento");
  if (!inf) throw ERespostaIlegivelNFSe("o evento não tem o grupo infEvento");
  const dfe::TOrvoXmlAttribute* id = inf->Attributes().GetItem("Id");
  Response.idEvento = foundation::FiltrarDigitos(id ? id->Content() : std::string());
  Response.ArquivoRetorno = AXml;
  // The event the service registered is kept as it came before any of its values is read: one
  // that does not read fails the answer, never the record of what was registered.
  Response.PathNome = GravarArquivoEvento(Response.idEvento + "-procEveNFSe", AXml);
  bool ok = false;
  const std::string tipo = Response.idEvento.size() >= 56 ? Response.idEvento.substr(50, 6) : std::string();
  Response.tpEvento = StrParatpEvento(ok, "e" + tipo);
  if (!ok) Response.tpEvento = TtpEvento::teNenhum;
  Response.idNota = ConteudoNacional(FilhoNacional(FilhoNacional(FilhoNacional(inf, "pedRegEvento"), "infPedReg"), "chNFSe"));
  Response.nSeqEvento = InteiroXmlNacional(inf, "nSeqEvento");
  if (const rtl::TDateTime dhProc = DataHoraXmlNacional(inf, "dhProc"); dhProc != 0) Response.Data = dhProc;
}

std::string EventoDeOutroPedidoNacional(const std::string& AXml, const std::string& AChave, TtpEvento ATipo,
                                        int ASequencia) {
  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(AXml);
  dfe::TOrvoXmlNode* inf = FilhoNacional(documento.Root(), "infEvento");
  const dfe::TOrvoXmlAttribute* id = inf ? inf->Attributes().GetItem("Id") : nullptr;
  const std::string idEvento = foundation::FiltrarDigitos(id ? id->Content() : std::string());
  const std::string chave =
      ConteudoNacional(FilhoNacional(FilhoNacional(FilhoNacional(inf, "pedRegEvento"), "infPedReg"), "chNFSe"));
  // The id: "EVT", the note's key (50), the event's code (6), its sequence (3).
  const std::string tipo = idEvento.size() >= 56 ? idEvento.substr(50, 6) : std::string();
  const std::string sequencia = idEvento.size() >= 59 ? idEvento.substr(56, 3) : std::string();
  const std::string tipoPedido = DigitosDoEventoNacional(ATipo);
  const std::string sequenciaPedida = ASequencia > 0 ? ZerosNacional(ASequencia, 3) : std::string();
  if (chave == AChave && (tipoPedido.empty() || tipo == tipoPedido) &&
      (sequenciaPedida.empty() || sequencia == sequenciaPedida))
    return "";
  const auto evento = [](const std::string& t, const std::string& n) {
    return (t.empty() ? std::string("?") : t) + (n.empty() ? std::string() : " de sequência " + n);
  };
  return " A resposta traz o evento " + evento(tipo, sequenciaPedida.empty() ? "" : sequencia) + " da NFS-e " +
         (chave.empty() ? "?" : chave) + ", não " +
         (tipoPedido.empty() ? std::string("um evento pedido") : "o evento " + evento(tipoPedido, sequenciaPedida) + " pedido") +
         " da NFS-e " + AChave + ".";
}

std::string TOrvoNFSeProviderPadraoNacional::EventoRegistradoDoPedido(TOrvoJSONObject& AResposta,
                                                                  TNFSeEnviarEventoResponse& Response) {
  // The event registered is the answer: a reply without a refusal and without it registers
  // nothing.
  if (AResposta.GetAsString("eventoXmlGZipB64").empty()) {
    if (Response.Erros.Count() == 0) AdicionarErroNacional(Response, Cod211, Desc211);
    return "";
  }
  const std::string xml = DesempacotarXmlNacional(AResposta.GetAsString("eventoXmlGZipB64"));
  if (xml.empty()) {
    AdicionarErroNacional(Response, Cod211, Desc211);
    return "";
  }
  // Only the event asked for (its note's key and its type) is taken.
  const TpedRegEvento& pedido = Response.InfEvento.pedRegEvento;
  if (const std::string outro = EventoDeOutroPedidoNacional(xml, pedido.chNFSe, pedido.tpEvento, 0); !outro.empty()) {
    AdicionarErroNacional(Response, Cod211, Desc211 + outro);
    return "";
  }
  return xml;
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  if (!RespostaNaoVazia(Response)) return;
  try {
    auto json = AbrirRespostaJson(Response);
    Response.Data = DataHoraIsoJson(*json, "dataHoraProcessamento");
    const std::string xml = EventoRegistradoDoPedido(*json, Response);
    if (xml.empty()) return;
    LerXmlEvento(xml, Response);
    Response.SucessoCanc = Response.tpEvento == TtpEvento::teCancelamento;
    Response.DescSituacao = Response.SucessoCanc ? "Nota Cancelada" : "";
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

void TOrvoNFSeProviderPadraoNacional::MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) {
  if (Response.ChaveNFSe.empty()) {
    AdicionarErroNacional(Response, Cod118, Desc118);
    return;
  }
  const std::string base = "/nfse/" + SegmentoDeCaminhoNFSe(Response.ChaveNFSe) + "/eventos";
  const std::string codigo = DigitosDoEventoNacional(Response.tpEvento);
  if (Response.nSeqEvento != 0) {
    FpTipoConsultaEvento = 3;
    Path = base + "/" + codigo + "/" + ZerosNacional(Response.nSeqEvento, 3);
  } else if (Response.tpEvento == TtpEvento::teNenhum) {
    FpTipoConsultaEvento = 1;
    Path = base;
  } else {
    FpTipoConsultaEvento = 2;
    Path = base + "/" + codigo;
  }
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaConsultaEvento(TNFSeConsultarEventoResponse& Response) {
  if (!RespostaNaoVazia(Response)) return;
  try {
    auto json = AbrirRespostaJson(Response);
    Response.Data = DataHoraIsoJson(*json, "dataHoraProcessamento");
    // What was asked, kept: each event read gives the response its own type and sequence.
    const TtpEvento tipoPedido = FpTipoConsultaEvento == 1 ? TtpEvento::teNenhum : Response.tpEvento;
    const int sequenciaPedida = FpTipoConsultaEvento == 3 ? Response.nSeqEvento : 0;
    bool parar = false;
    int lidos = 0;
    ParaCadaObjetoJson(*json, "eventos", [&](TOrvoJSONObject& ev) {
      if (parar) return;
      auto* resumo = Response.Resumos.New();
      resumo->ChaveDFe = ev.GetAsString("chaveAcesso");
      resumo->TipoEvento = "e" + ev.GetAsString("tipoEvento");
      bool ok = false;
      resumo->TipoDoc = "Evento de " + tpEventoParaDescricao(StrParatpEvento(ok, resumo->TipoEvento));
      try {
        const std::string xml =
            DesempacotarXmlNacional(ev.GetAsString("arquivoXml"), FpTipoConsultaEvento == 3 ? 2 : 1);
        if (xml.empty()) {
          AdicionarErroNacional(Response, Cod203, Desc203);
          parar = true;
          return;
        }
        // Only an event of the note, type and sequence asked for answers the query: another is
        // neither read nor kept as this note's.
        if (const std::string outro =
                EventoDeOutroPedidoNacional(xml, Response.ChaveNFSe, tipoPedido, sequenciaPedida);
            !outro.empty()) {
          AdicionarErroNacional(Response, Cod211, Desc211 + outro);
          parar = true;
          return;
        }
        LerXmlEvento(xml, Response);
        ++lidos;
        Response.SucessoCanc = Response.tpEvento == TtpEvento::teCancelamento;
      } catch (const std::exception& e) {
        AdicionarExcecaoNacional(Response, e);
        parar = true;
      }
    });
    // A reply without a refusal and without an event answers nothing.
    if (lidos == 0 && Response.Erros.Count() == 0) AdicionarErroNacional(Response, Cod211, Desc211);
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

// ---- Distributed documents ----------------------------------------------------------------------

void TOrvoNFSeProviderPadraoNacional::MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse& Response) {
  if (!Response.ChaveNFSe.empty())
    Path = "/NFSe/" + SegmentoDeCaminhoNFSe(Response.ChaveNFSe) + "/Eventos";
  else if (!Response.Cnpj.empty())
    Path = "/DFe/" + std::to_string(Response.NSU) + "?cnpjConsulta=" + SegmentoDeCaminhoNFSe(Response.Cnpj);
  else
    Path = "/DFe/" + std::to_string(Response.NSU);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaConsultaDFe(TNFSeConsultarDFeResponse& Response) {
  if (!RespostaNaoVazia(Response)) return;
  try {
    auto json = AbrirRespostaJson(Response);
    Response.Data = DataHoraIsoJson(*json, "DataHoraProcessamento");
    Response.Situacao = json->GetAsString("StatusProcessamento");
    if (Response.Situacao != "DOCUMENTOS_LOCALIZADOS") return;
    bool parar = false;
    ParaCadaObjetoJson(*json, "LoteDFe", [&](TOrvoJSONObject& doc) {
      if (parar) return;
      auto* resumo = Response.Resumos.New();
      resumo->NSU = InteiroJsonNacional(doc, "NSU");
      resumo->ChaveDFe = doc.GetAsString("ChaveAcesso");
      resumo->TipoDoc = doc.GetAsString("TipoDocumento");
      resumo->TipoEvento = doc.GetAsString("TipoEvento");
      const std::string xml = DesempacotarXmlNacional(doc.GetAsString("ArquivoXml"));
      if (xml.empty()) {
        AdicionarErroNacional(Response, Cod203, Desc203);
        parar = true;
        return;
      }
      if (resumo->TipoDoc != "NFSE") {
        LerXmlEvento(xml, Response);
        resumo->nSeqEvento = Response.nSeqEvento;
        resumo->Data = Response.Data;
        resumo->idEvento = Response.idEvento;
        resumo->tpEvento = Response.tpEvento;
        resumo->idNota = Response.idNota;
        return;
      }
      dfe::TOrvoXmlDocument documento;
      documento.LoadFromXml(xml);
      dfe::TOrvoXmlNode* inf = FilhoNacional(documento.Root(), "infNFSe");
      dfe::TOrvoXmlNode* infDps = FilhoNacional(FilhoNacional(inf, "DPS"), "infDPS");
      dfe::TOrvoXmlNode* prest = FilhoNacional(infDps, "prest");
      std::string documentoPrestador = ConteudoNacional(FilhoNacional(prest, "CNPJ"));
      if (documentoPrestador.empty()) documentoPrestador = ConteudoNacional(FilhoNacional(prest, "CPF"));
      TNotaFiscal* nota = Owner().NotasFiscais().FindByCnpjCpfSerieRps(documentoPrestador, ConteudoNacional(FilhoNacional(infDps, "serie")),
                                                                       ConteudoNacional(FilhoNacional(infDps, "nDPS")));
      nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(documento.Root()));
      if (nota) GravarArquivoNfse(*nota);
    });
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

// ---- Municipal parameters -----------------------------------------------------------------------

void TOrvoNFSeProviderPadraoNacional::MontarPedidoConsultaParam(TNFSeConsultarParamResponse& Response) {
  std::string caminho = "/parametrizacao/" + std::to_string(Response.CodigoMunicipio);
  // Built from digits and dots only: nothing to encode.
  const std::string servico = CodigoServicoFormatadoNacional(Response.CodigoServico);
  const std::string competencia = rtl::FormatDateTime("mm-dd-yyyy", Response.Competencia);
  switch (Response.tpParamMunic) {
    case TParamMunic::pmAliquota: caminho += "/" + servico + "/" + competencia + "/aliquota"; break;
    case TParamMunic::pmHistoricoAliquota: caminho += "/" + servico + "/historicoaliquotas"; break;
    case TParamMunic::pmConvenio: caminho += "/convenio"; break;
    case TParamMunic::pmRegimesEspeciais: caminho += "/" + servico + "/" + competencia + "/regimes_especiais"; break;
    case TParamMunic::pmRetencoes: caminho += "/" + competencia + "/retencoes"; break;
    case TParamMunic::pmBeneficios:
      caminho += "/" + SegmentoDeCaminhoNFSe(Response.NumeroBeneficio) + "/" + competencia + "/beneficio";
      break;
  }
  Path = caminho;
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaConsultaParam(TNFSeConsultarParamResponse& Response) {
  Response.Parametros.Clear();
  if (!RespostaNaoVazia(Response)) return;
  try {
    auto json = AbrirRespostaJson(Response);
    if (const std::string data = json->GetAsString("dataHoraProcessamento"); !rtl::Trim(data).empty()) {
      try {
        Response.Data = json->GetAsDateTimeBr("dataHoraProcessamento");
      } catch (const std::exception&) {
        CampoIlegivelNacional("dataHoraProcessamento", data);
      }
    }
    rtl::TStringList& linhas = Response.Parametros;
    linhas.Add("Mensagem: " + json->GetAsString("mensagem"));

    if (json->IsJSONObject("aliquotas")) {
      TOrvoJSONObject& aliquotas = *json->GetAsJSONObject("aliquotas");
      ParaCadaObjetoJson(aliquotas, CodigoServicoFormatadoNacional(Response.CodigoServico), [&](TOrvoJSONObject& a) {
        linhas.Add("Insidencia: " + a.GetAsString("Incidencia"));
        linhas.Add("Alíquota: " + a.GetAsString("Aliq"));
        linhas.Add("Data Inicial: " + DataCurtaJson(a, "DtIni"));
        linhas.Add("Data Final: " + DataCurtaJson(a, "DtFim"));
      });
    }
    if (json->IsJSONObject("parametrosConvenio")) {
      TOrvoJSONObject& c = *json->GetAsJSONObject("parametrosConvenio");
      const auto simNao = [&](const char* membro) {
        const std::string v = c.GetAsString(membro);
        return v + (v == "1" ? " - Sim" : " - Não");
      };
      linhas.Add("Aderente ao Ambiente Nacional: " + simNao("aderenteAmbienteNacional"));
      linhas.Add("Aderente ao Emissor Nacional: " + simNao("aderenteEmissorNacional"));
      linhas.Add("Aderente ao MAN: " + simNao("aderenteMAN"));
      linhas.Add("orig Cad: " + c.GetAsString("origCad"));
      linhas.Add("Permite Aproveitameto de Créditos: " + c.GetAsString("permiteAproveitametoDeCreditos"));
    }
    if (json->IsJSONObject("retencoes")) {
      TOrvoJSONObject& r = *json->GetAsJSONObject("retencoes");
      ParaCadaObjetoJson(r, "artigoSexto", [&](TOrvoJSONObject& a) {
        linhas.Add("Habilitado: " + a.GetAsString("habilitado"));
        LerHistoricoJson(a, linhas);
      });
      ParaCadaObjetoJson(r, "retencoesMunicipais", [&](TOrvoJSONObject& m) {
        linhas.Add("Descrição: " + m.GetAsString("descricao"));
        linhas.Add("Data Inicial: " + DataCurtaJson(m, "dataInicioVigencia"));
        linhas.Add("Data Final: " + DataCurtaJson(m, "dataFimVigencia"));
        ParaCadaObjetoJson(m, "servicos", [&](TOrvoJSONObject& s) {
          linhas.Add("Código: " + s.GetAsString("codigoCompleto"));
          LerHistoricoJson(s, linhas);
        });
      });
      ParaCadaObjetoJson(r, "respTrib", [&](TOrvoJSONObject& t) {
        linhas.Add("Tipo Inscrição: " + t.GetAsString("tpInsc"));
        linhas.Add("Inscrição: " + t.GetAsString("insc"));
        LerHistoricoJson(t, linhas);
      });
    }
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
}

// ---- DANFSe ---------------------------------------------------------------------------------

void TOrvoNFSeProviderPadraoNacional::MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) {
  if (Response.ChaveNFSe.empty()) {
    AdicionarErroNacional(Response, Cod118, Desc118);
    return;
  }
  Path = "/danfse/" + SegmentoDeCaminhoNFSe(Response.ChaveNFSe);
  Response.ArquivoEnvio = Path;
  Response.Metodo = TMetodo::tmObterDANFSE;
  Method = "GET";
}

void TOrvoNFSeProviderPadraoNacional::LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) {
  const std::string& resposta = Response.ArquivoRetorno;
  if (resposta.empty()) {
    AdicionarErroNacional(Response, Cod201, Desc201);
    return;
  }
  if (resposta.find("\"title\":\"Not Found\",\"status\":404") != std::string::npos) {
    AdicionarErroNacional(Response, Cod214, Desc214);
    return;
  }
  if (foundation::PareceConteudoPdf(resposta)) {
    Response.Sucesso = true;
    GravarPdfNfse(Response.ChaveNFSe, resposta);
    return;
  }
  // Only a PDF is saved as the DANFSe: a JSON reply without errors carries no document.
  try {
    auto json = TOrvoJSONObject::Parse(resposta);
    LerListaMensagensJson(*json, Response);
  } catch (const std::exception& e) {
    AdicionarExcecaoNacional(Response, e);
  }
  if (Response.Erros.Count() == 0) AdicionarErroNacional(Response, Cod214, Desc214);
}

// ---- Special tax regime codes -----------------------------------------------------------------

namespace {
struct TRegimeNacional {
  TnfseRegimeEspecialTributacao valor;
  const char* codigo;
  const char* descricao;
};
constexpr TRegimeNacional kRegimes[] = {
    {TnfseRegimeEspecialTributacao::retNenhum, "0", "0 - Nenhum"},
    {TnfseRegimeEspecialTributacao::retCooperativa, "1", "1 - Cooperativa"},
    {TnfseRegimeEspecialTributacao::retEstimativa, "2", "2 - Estimativa"},
    {TnfseRegimeEspecialTributacao::retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
    {TnfseRegimeEspecialTributacao::retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
    {TnfseRegimeEspecialTributacao::retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
    {TnfseRegimeEspecialTributacao::retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
    {TnfseRegimeEspecialTributacao::retOutros, "9", "9 - Outros"},
};
}  // namespace

std::string TOrvoNFSeProviderPadraoNacional::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  for (const auto& r : kRegimes)
    if (r.valor == t) return r.codigo;
  return "";
}

TnfseRegimeEspecialTributacao TOrvoNFSeProviderPadraoNacional::StrToRegimeEspecialTributacao(bool& ok,
                                                                                             std::string_view s) {
  for (const auto& r : kRegimes)
    if (rtl::SameText(r.codigo, s)) {
      ok = true;
      return r.valor;
    }
  ok = false;
  return kRegimes[0].valor;
}

std::string TOrvoNFSeProviderPadraoNacional::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) {
  for (const auto& r : kRegimes)
    if (r.valor == t) return r.descricao;
  return "";
}

}  // namespace orvo::nfse
