// nfse/providers/dbseller/nfse_provider_dbseller_api.cpp — DBSeller's own API.
#include "nfse/providers/dbseller/nfse_provider_dbseller_api.h"

#include <exception>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

namespace resposta = dfe::resposta;

void ErroDBSellerAPI(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

// The reply parsed and handed to ALer; "X201" for an empty one, "X999" for one that cannot be read.
template <class F>
void LerRespostaDBSellerAPI(TNFSeWebserviceResponse& Response, F&& ALer) {
  if (Response.ArquivoRetorno.empty()) {
    ErroDBSellerAPI(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    ALer(documento.Root());
  } catch (const std::exception& e) {
    ErroDBSellerAPI(Response, Cod999, DescricaoDaFalhaDoServico(e));
  }
}

}  // namespace

// ---- Writer ----------------------------------------------------------------------------------------

namespace {

void AjustarEscritaDBSellerAPIPropria(TNFSeW_PadraoNacional& w) { w.GerarNFSeInteira = true; }

}  // namespace

// ---- Client ----------------------------------------------------------------------------------------

const TTabelaCliente& TabelaClienteDBSellerAPI() {
  static const TTabelaCliente tabela = [] {
    TTabelaCliente t = TabelaClienteDBSeller();
    t.LoteSemPrologo = true;
    return t;
  }();
  return tabela;
}

std::string DeclaracaoDBSellerAPI(TOrvoNFSeX& AOwner, const std::string& AURL) {
  return DeclaracaoDBSeller(AURL, AOwner.Configuracoes().WebServices().AmbienteCodigo());
}

// ---- Provider ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderDBSellerAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  ConfigMsgDados().XmlRps.InfElemento = "infNFSe";
  ConfigMsgDados().XmlRps.DocElemento = "NFSe";
  ConfigAssinar().RpsGerarNFSe = false;
  ConfigAssinar().EnviarEvento = false;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderDBSellerAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::CriarComAjuste<TNFSeW_DBSellerAPIPropria>(*this, &AjustarEscritaDBSellerAPIPropria);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderDBSellerAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_DBSellerAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderDBSellerAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  const bool json = AMetodo == TMetodo::tmConsultarEvento || AMetodo == TMetodo::tmConsultarDFe ||
                    AMetodo == TMetodo::tmConsultarParam || AMetodo == TMetodo::tmConsultarNFSePorChave ||
                    AMetodo == TMetodo::tmObterDANFSE;
  return std::make_unique<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceMisto1>>(
      Owner(), AMetodo, url + Path, Method, json ? "application/json" : "text/xml", TabelaClienteDBSellerAPI(),
      DeclaracaoDBSellerAPI(Owner(), url + Path));
}

std::string TOrvoNFSeProviderDBSellerAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento) return NormalizarQuebraLinha(AXml, "");
  return AXml;
}

void TOrvoNFSeProviderDBSellerAPIPropria::LerListaMensagens(const dfe::TOrvoXmlNode* RootNode,
                                                            TNFSeWebserviceResponse& Response,
                                                            const std::string& AListTag,
                                                            const std::string& AMessageTag) {
  if (!RootNode) return;
  if (LerMensagensComAvisoL000(RootNode, Response, AListTag, AMessageTag, {"Codigo", "Mensagem", "Correcao"})) {
    const auto alerta = [&](const dfe::TOrvoXmlNode* m, const char* texto) {
      const std::string t = resposta::Texto(m, texto);
      if (t.empty()) return;
      auto* item = Response.Alertas.New();
      item->Codigo = resposta::Texto(m, "Codigo");
      item->Descricao = t;
      item->Correcao = resposta::Texto(m, "Correcao");
    };
    if (const dfe::TOrvoXmlNode* alertas = resposta::Filho(RootNode, "ListaMensagemAlertaRetorno")) {
      bool algumAlerta = false;
      for (const dfe::TOrvoXmlNode* m : alertas->Childrens())
        if (m->LocalName() == AMessageTag) {
          algumAlerta = true;
          alerta(m, "Mensagem");
        }
      if (!algumAlerta) alerta(alertas, "Mensagem");
    } else {
      alerta(RootNode, "MensagemErro");
    }
    return;
  }
  if (const dfe::TOrvoXmlNode* erro = resposta::Filho(RootNode, "ErroWebServiceResposta")) {
    const std::string texto = resposta::Texto(erro, "MensagemErro");
    if (texto.empty()) return;
    ErroDBSellerAPI(Response, resposta::Texto(erro, "CodigoErro"), texto);
  }
}

// ---- Emission ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderDBSellerAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (quantidade == 0) ErroDBSellerAPI(Response, Cod002, Desc002);
  if (Response.MaxRps < quantidade)
    ErroDBSellerAPI(Response, Cod003,
                    "Conjunto de DPS transmitidos (máximo de " + std::to_string(Response.MaxRps) + " DPS)" +
                        " excedido. Quantidade atual: " + std::to_string(quantidade));
  if (Response.Erros.Count() > 0) return;
  std::string envio;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    GravarArquivoRps(nota);
    envio += nota.XmlRps;
  }
  Response.ArquivoEnvio = envio;
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderDBSellerAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaDBSellerAPI(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
  });
}

// ---- Situation of a batch ----------------------------------------------------------------------------

void TOrvoNFSeProviderDBSellerAPIPropria::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (Response.Protocolo.empty()) {
    ErroDBSellerAPI(Response, Cod101, Desc101);
    return;
  }
  Path.clear();
  Method = "POST";
  EnveloparPedidoConsultaSituacao(Response);
}

void TOrvoNFSeProviderDBSellerAPIPropria::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (Response.Protocolo.empty()) return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  const std::string inscricao = foundation::FiltrarDigitos(emitente.InscMun);
  Response.ArquivoEnvio = "<ConsultarSituacaoLoteRpsEnvio><Prestador><Cnpj>" +
                          foundation::FiltrarDigitos(emitente.CNPJ) + "</Cnpj>" +
                          (inscricao.empty() ? "" : "<InscricaoMunicipal>" + inscricao + "</InscricaoMunicipal>") +
                          "</Prestador><Protocolo>" + x(Response.Protocolo) + "</Protocolo></ConsultarSituacaoLoteRpsEnvio>";
}

void TOrvoNFSeProviderDBSellerAPIPropria::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaDBSellerAPI(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.NumeroLote = resposta::Texto(raiz, "NumeroLote");
    Response.Situacao = Response.Sucesso ? resposta::Texto(raiz, "Situacao") : "3";
    bool ok = false;
    Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
  });
}

// ---- Events -------------------------------------------------------------------------------------------

void TOrvoNFSeProviderDBSellerAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  MontarPedidoEventoEmEnvelope(Response);
}

void TOrvoNFSeProviderDBSellerAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  LerRespostaDBSellerAPI(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    if (const dfe::TOrvoXmlNode* cancelamento = resposta::Filho(resposta::Filho(raiz, "outputXML"), "CancelarNfseResposta")) {
      LerListaMensagens(cancelamento, Response, "ListaMensagemRetorno", "MensagemRetorno");
      if (const rtl::TDateTime recebimento = DataHoraIsoDaResposta(
              "<CancelarNfseResposta/dhRecebimento>", resposta::Texto(cancelamento, "dhRecebimento"));
          recebimento != 0)
        Response.Data = recebimento;
      Response.Protocolo = resposta::Texto(cancelamento, "protocolo");
      Response.Situacao = resposta::Texto(cancelamento, "status");
      // The receipt without a refusal is the city's only under its protocol.
      if (Response.Erros.Count() == 0 && rtl::Trim(Response.Protocolo).empty())
        ErroDBSellerAPI(Response, Cod211, std::string(Desc211) + " A resposta não traz o protocolo (protocolo).");
    } else if (const dfe::TOrvoXmlNode* adn = resposta::Filho(resposta::Filho(raiz, "respostaADN"), "RespostaADN")) {
      auto json = foundation::TOrvoJSONObject::Parse(resposta::Texto(adn, "resposta"));
      if (const rtl::TDateTime processamento =
              DataHoraIsoDaResposta("DataHoraProcessamento", json->GetAsString("DataHoraProcessamento"));
          processamento != 0)
        Response.Data = processamento;
      // The event registered for the note asked for: its key in the batch the environment answers.
      Response.Link = ChaveDoLoteNacional(*json, Response.InfEvento.pedRegEvento.chNFSe, Response);
    } else if (Response.Erros.Count() == 0) {
      ErroDBSellerAPI(Response, Cod211, Desc211);
    }
  });
}

}  // namespace orvo::nfse
