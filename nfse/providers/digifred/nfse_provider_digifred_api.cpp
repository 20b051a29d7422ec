// nfse/providers/digifred/nfse_provider_digifred_api.cpp — Digifred's own API: the NFS-e writer,
// the SOAP client, the emission and the event with their readers.
#include "nfse/providers/digifred/nfse_provider_digifred_api.h"

#include <exception>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
namespace resp = dfe::resposta;

constexpr const char* kNameSpaceNacionalDigifred = "http://www.sped.fazenda.gov.br/nfse";

std::string DeclaracaoTnsDigifred() { return std::string("xmlns:tns=\"") + kNameSpaceNacionalDigifred + "/wsdl\""; }

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------------

namespace {

void AjustarEscritaDigifredAPIPropria(TNFSeW_PadraoNacional& w) {
  w.GerarNFSeInteira = true;
  w.NrOcorrtpAmb = -1;
  w.IDNFSeVazio = w.IDDPSVazio = true;
  w.GerarIBSCBSNFSe = false;
}

}  // namespace

// ---- Client ---------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceDigifredAPIPropria::EnviarTns(const std::string& AOperacao, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao(AOperacao,
                          "<tns:" + AOperacao + "><tns:param>" + EnvolverMensagemEmCDATA(AMSG) + "</tns:param></tns:" +
                              AOperacao + ">",
                          {}, {DeclaracaoTnsDigifred()});
}

std::string TOrvoNFSeXWebserviceDigifredAPIPropria::EnviarComoEsta(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceDigifredAPIPropria::GerarNFSe(const std::string&, const std::string& AMSG) {
  return EnviarTns("GerarNfse", AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::EnviarEvento(const std::string&, const std::string& AMSG) {
  return EnviarTns(AMSG.find("e105102") != std::string::npos ? "SubstituirNfse" : "CancelarNfse", AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return EnviarComoEsta(AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::ConsultarNFSePorChave(const std::string&, const std::string& AMSG) {
  return EnviarComoEsta(AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::ConsultarEvento(const std::string&, const std::string& AMSG) {
  return EnviarComoEsta(AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::ConsultarDFe(const std::string&, const std::string& AMSG) {
  return EnviarComoEsta(AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::ConsultarParam(const std::string&, const std::string& AMSG) {
  return EnviarComoEsta(AMSG);
}
std::string TOrvoNFSeXWebserviceDigifredAPIPropria::ObterDANFSE(const std::string&, const std::string& AMSG) {
  return EnviarComoEsta(AMSG);
}

std::string TOrvoNFSeXWebserviceDigifredAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  std::string texto = TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml);
  static constexpr TPassoLimpeza kPassos[] = {
      {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},  {TTipoPassoLimpeza::TirarPrologo},
      {TTipoPassoLimpeza::CompactarEspacos},  {TTipoPassoLimpeza::RemoverCDATA}, {TTipoPassoLimpeza::LimparPrefixos},
  };
  for (const TPassoLimpeza& passo : kPassos) texto = AplicarPassoLimpeza(passo, texto);
  return texto;
}

// ---- Provider -------------------------------------------------------------------------------------

void TOrvoNFSeProviderDigifredAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "infNFSe";
  m.XmlRps.DocElemento = "NFSe";
  ConfigAssinar().RpsGerarNFSe = ConfigAssinar().EnviarEvento = false;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderDigifredAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::CriarComAjuste<TNFSeW_DigifredAPIPropria>(*this, &AjustarEscritaDigifredAPIPropria);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderDigifredAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_DigifredAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderDigifredAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceDigifredAPIPropria>(Owner(), AMetodo, url + Path, Method, "text/xml");
}

void TOrvoNFSeProviderDigifredAPIPropria::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderPadraoNacional::ReiniciarCamposDaChamada();
  Path.clear();
  Method = "POST";
}

std::string TOrvoNFSeProviderDigifredAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento) return foundation::TrocarQuebrasDeLinha(AXml, "");
  return AXml;
}

void TOrvoNFSeProviderDigifredAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  if (notas.Count() == 0) AdicionarErroAbrasf(Response, Cod002, Desc002);
  if (Response.MaxRps < notas.Count())
    AdicionarErroAbrasf(Response, Cod003,
                         "Conjunto de DPS transmitidos (máximo de " + std::to_string(Response.MaxRps) +
                             " DPS) excedido. Quantidade atual: " + std::to_string(notas.Count()));
  if (Response.Erros.Count() > 0) return;
  std::string pedido;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = foundation::TrocarQuebrasDeLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    GravarArquivoRps(nota);
    pedido += nota.XmlRps;
  }
  Response.ArquivoEnvio = pedido;
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderDigifredAPIPropria::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                            const std::string& AListTag, const std::string& AMessageTag) {
  const auto cadaItem = [&](const TOrvoXmlNode* ALista, auto&& ALer) {
    const dfe::TOrvoXmlNodeArray itens = ALista->Childrens().FindAllAnyNs(AMessageTag);
    if (itens.empty()) ALer(ALista);
    for (const TOrvoXmlNode* item : itens) ALer(item);
  };
  if (const TOrvoXmlNode* lista = resp::Filho(RootNode, AListTag)) {
    cadaItem(lista, [&](const TOrvoXmlNode* item) {
      const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
      if (m.Descricao.empty() && m.Correcao.empty()) return;
      GuardarMensagemRetorno(m.Codigo.find("L000") != std::string::npos ? Response.Alertas : Response.Erros, m);
    });
  }
  if (const TOrvoXmlNode* alertas = resp::Filho(RootNode, "ListaMensagemAlertaRetorno")) {
    cadaItem(alertas, [&](const TOrvoXmlNode* item) {
      const TNFSeEventoCollectionItem m = LerMensagemRetorno(item);
      if (!m.Descricao.empty()) GuardarMensagemRetorno(Response.Alertas, m);
    });
    return;
  }
  // The service's own failure text: a failed call, never a success with an alert.
  const std::string erro = resp::Texto(RootNode, "MensagemErro");
  if (!erro.empty())
    GuardarMensagemRetorno(Response.Erros, {resp::Texto(RootNode, "Codigo"), erro, resp::Texto(RootNode, "Correcao")});
}

void TOrvoNFSeProviderDigifredAPIPropria::LerRespostaDigifred(TNFSeWebserviceResponse& Response,
                                                              const std::string& ARespostaTag, bool AGuardarNfse) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* saida = resp::Filho(raiz, "outputXML");
    if (const TOrvoXmlNode* resposta = resp::Filho(saida, ARespostaTag)) {
      LerListaMensagens(resposta, Response, "ListaMensagemRetorno", "MensagemRetorno");
      Response.Data = resp::DataHora(resposta, "dhRecebimento", dfe::TOrvoTipoCampo::tcDatHor);
      Response.Protocolo = resp::Texto(resposta, "protocolo");
      Response.Situacao = resp::Texto(resposta, "status");
      // An event's receipt without a refusal is the city's only under its protocol.
      if (!AGuardarNfse && Response.Erros.Count() == 0 && rtl::Trim(Response.Protocolo).empty())
        AdicionarErroAbrasf(Response, Cod211, std::string(Desc211) + " A resposta não traz o protocolo (protocolo).");
    }
    if (const TOrvoXmlNode* nfse = resp::Filho(saida, "NFSe"); nfse && AGuardarNfse) {
      TNotasFiscais& notas = Owner().NotasFiscais();
      TNotaFiscal* nota = GuardarXmlNfse(notas.Count() > 0 ? notas.Items(0) : nullptr, XmlDoNoComNameSpaces(nfse));
      GravarArquivoNfse(*nota);
    }
    const TOrvoXmlNode* adn = resp::Filho(resp::Filho(resp::Filho(raiz, "respostaADN"), "RespostaADN"), "resposta");
    if (!adn) {
      // An event's reply of neither form registers nothing.
      if (!AGuardarNfse && !resp::Filho(saida, ARespostaTag) && Response.Erros.Count() == 0)
        AdicionarErroAbrasf(Response, Cod211, Desc211);
      return;
    }
    auto json = foundation::TOrvoJSONObject::Parse(adn->Content());
    Response.Data = DataHoraIsoDaResposta("DataHoraProcessamento", json->GetAsString("DataHoraProcessamento"));
    // An event's batch answers only for the note asked for.
    if (!AGuardarNfse) {
      auto& evento = dynamic_cast<TNFSeEnviarEventoResponse&>(Response);
      Response.Link = ChaveDoLoteNacional(*json, evento.InfEvento.pedRegEvento.chNFSe, Response);
      return;
    }
    try {
      if (foundation::TOrvoJSONArray* lote = json->GetAsJSONArray("Lote"))
        for (int i = 0; i < lote->Count(); ++i)
          if (foundation::TOrvoJSONObject* item = lote->GetItemAsJSONObject(i))
            Response.Link = item->GetAsString("ChaveAcesso");
    } catch (const std::exception& e) {
      AdicionarErroAbrasf(Response, Cod999, DescricaoDaFalhaDoServico(e));
    }
  });
}

void TOrvoNFSeProviderDigifredAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaDigifred(Response, "GerarNfseResposta", true);
}

void TOrvoNFSeProviderDigifredAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  MontarPedidoEventoEmEnvelope(Response);
}

void TOrvoNFSeProviderDigifredAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  LerRespostaDigifred(Response, "CancelarNfseResposta", false);
}

}  // namespace orvo::nfse
