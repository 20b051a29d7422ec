// nfse/providers/pronim/nfse_provider_pronim_api.cpp — Pronim's own national-layout API.
#include "nfse/providers/pronim/nfse_provider_pronim_api.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "dfe/xml/xml_document.h"
#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

void ErroPronim(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

void ExcecaoPronim(TNFSeWebserviceResponse& Response, const std::exception& E) {
  ErroPronim(Response, Cod999, DescricaoDaFalhaDoServico(E));
}

std::string EmpacotarPronim(const std::string& AXml) {
  return foundation::EncodeBase64(foundation::ComprimirTextoGZip(AXml));
}

// The items of an array member, in order; nothing when the member is not an array.
template <class F>
void ParaCadaItemPronim(TOrvoJSONObject& AObjeto, std::string_view ANome, F&& AFazer) {
  if (!AObjeto.IsJSONArray(ANome)) return;
  TOrvoJSONArray* lista = AObjeto.GetAsJSONArray(ANome);
  for (int i = 0; i < lista->Count(); ++i) AFazer(*lista->GetItemAsJSONObject(i));
}

rtl::TDateTime DataIsoPronim(TOrvoJSONObject& AObjeto, std::string_view ANome) {
  return AObjeto.GetAsString(ANome).empty() ? 0 : AObjeto.GetAsISODateTime(ANome);
}

}  // namespace

void TOrvoNFSeProviderPronimAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderPronimAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_PronimAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderPronimAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_PronimAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderPronimAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebservicePronimAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                                "application/json");
}

std::string TOrvoNFSeProviderPronimAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmEnviarEvento) return AXml;
  const std::string texto = NormalizarQuebraLinha(AXml, "");
  std::vector<std::string> lote;
  if (AMetodo == TMetodo::tmEnviarEvento) {
    lote.push_back(EmpacotarPronim(texto));
  } else {
    // Each DPS is one element of the batch: joined into one element their Base64 texts would
    // no longer decode. The packed texts are those of the request being sent.
    std::string juntos;
    for (const std::string& dps : FDpsEmpacotados) juntos += dps;
    if (!FDpsEmpacotados.empty() && juntos == texto)
      lote = FDpsEmpacotados;
    else
      lote.push_back(texto);
  }
  Path = "/EnviarSincrono";
  Method = "POST";
  TOrvoJSONObject corpo;
  corpo.AddPair("loteXmlGZipB64", lote);
  return corpo.ToJSON();
}

// ---- Issue ------------------------------------------------------------------------------------

void TOrvoNFSeProviderPronimAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  FDpsEmpacotados.clear();
  Response.MaxRps = kMaxDps;
  // The national step checks the count, then signs and saves each DPS plain.
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEmissao(Response);
  if (Response.Erros.Count() > 0) return;
  TNotasFiscais& notas = Owner().NotasFiscais();
  std::string envio;
  for (int i = 0; i < notas.Count(); ++i) {
    FDpsEmpacotados.push_back(EmpacotarPronim(notas.Items(i)->XmlRps));
    envio += FDpsEmpacotados.back();
  }
  Response.ArquivoEnvio = envio;
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderPronimAPIPropria::LerNfseDoItem(const std::string& AXml, TNFSeWebserviceResponse& Response,
                                                      bool AEmissao) {
  if (AEmissao) {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(AXml);
    dfe::TOrvoXmlNode* inf = documento.Root() ? documento.Root()->Childrens().FindAnyNs("infNFSe") : nullptr;
    const dfe::TOrvoXmlAttribute* id = inf ? inf->Attributes().GetItem("Id") : nullptr;
    if (id) {
      Response.idNota = id->Content();
      Response.CodigoVerificacao = foundation::FiltrarDigitos(Response.idNota);
    }
  }
  GuardarNfseRetornada(AXml, Response);
}

// A batch reply ("lote"): for each item its messages, success so far and a summary with the id,
// the key and the document it carries, then ADocumento with that document when there is one.
void TOrvoNFSeProviderPronimAPIPropria::LerLote(TNFSeWebserviceResponse& Response,
                                                const std::function<void(const std::string&)>& ADocumento) {
  if (Response.ArquivoRetorno.empty()) {
    ErroPronim(Response, Cod201, Desc201);
    return;
  }
  try {
    auto json = TOrvoJSONObject::Parse(Response.ArquivoRetorno);
    Response.Data = DataIsoPronim(*json, "dataHoraProcessamento");
    ParaCadaItemPronim(*json, "lote", [&](TOrvoJSONObject& item) {
      try {
        LerListaMensagensJson(item, Response, "Erros");
        Response.Sucesso = Response.Erros.Count() == 0;
        auto* resumo = Response.Resumos.New();
        resumo->idNota = item.GetAsString("id");
        resumo->Link = item.GetAsString("chaveAcesso");
        resumo->XmlRetorno = DesempacotarXmlNacional(item.GetAsString("xmlGZipB64"));
        if (!resumo->XmlRetorno.empty()) ADocumento(resumo->XmlRetorno);
      } catch (const std::exception& e) {
        ExcecaoPronim(Response, e);
      }
    });
  } catch (const std::exception& e) {
    ExcecaoPronim(Response, e);
  }
}

void TOrvoNFSeProviderPronimAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerLote(Response, [&](const std::string& AXml) { LerNfseDoItem(AXml, Response, true); });
}

// ---- Queries ------------------------------------------------------------------------------------

void TOrvoNFSeProviderPronimAPIPropria::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) ErroPronim(Response, Cod102, Desc102);
  if (Response.SerieRps.empty()) ErroPronim(Response, Cod103, Desc103);
  if (Response.Erros.Count() > 0) return;
  const std::string cnpj = foundation::FiltrarLetrasEDigitos(Owner().Configuracoes().Geral().Emitente.CNPJ);
  // Series and number percent-encoded as the national paths are: a value never changes which
  // resource is reached.
  Path = "/ConsultarDPS/" + SegmentoDeCaminhoNFSe(cnpj) + "/" + SegmentoDeCaminhoNFSe(Response.SerieRps) + "/" +
         SegmentoDeCaminhoNFSe(Response.NumeroRps);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderPronimAPIPropria::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    ErroPronim(Response, Cod201, Desc201);
    return;
  }
  try {
    auto json = TOrvoJSONObject::Parse(Response.ArquivoRetorno);
    LerListaMensagensJson(*json, Response, "Erros");
    Response.Sucesso = Response.Erros.Count() == 0;
    ParaCadaItemPronim(*json, "notas", [&](TOrvoJSONObject& item) {
      auto* resumo = Response.Resumos.New();
      resumo->Link = item.GetAsString("chave");
      if (item.GetAsString("xmlGZipB64").empty()) return;
      resumo->XmlRetorno = DesempacotarXmlNacional(item.GetAsString("xmlGZipB64"));
      LerNfseDoItem(resumo->XmlRetorno, Response, false);
    });
  } catch (const std::exception& e) {
    ExcecaoPronim(Response, e);
  }
}

void TOrvoNFSeProviderPronimAPIPropria::MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  const std::string& chave = Response.InfConsultaNFSe.ChaveNFSe;
  if (chave.empty()) {
    ErroPronim(Response, Cod118, Desc118);
    return;
  }
  Path = "/ConsultarNFSe/" + SegmentoDeCaminhoNFSe(chave);
  Response.ArquivoEnvio = Path;
  Response.Metodo = TMetodo::tmConsultarNFSePorChave;
  Method = "GET";
}

void TOrvoNFSeProviderPronimAPIPropria::LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    ErroPronim(Response, Cod201, Desc201);
    return;
  }
  try {
    if (Response.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF) {
      GravarPdfNfse(Response.InfConsultaNFSe.ChaveNFSe, Response.ArquivoRetorno);
      return;
    }
    auto json = TOrvoJSONObject::Parse(Response.ArquivoRetorno);
    LerListaMensagensJson(*json, Response, "Erros");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!json->IsJSONArray("notas")) {
      ErroPronim(Response, Cod202, Desc202);
      return;
    }
    TOrvoJSONArray* notas = json->GetAsJSONArray("notas");
    // "total" says how many notes the reply holds; the array holds what there is.
    const int total = std::min(json->GetAsInteger("total"), notas->Count());
    for (int i = 0; i < total; ++i) {
      try {
        TOrvoJSONObject& item = *notas->GetItemAsJSONObject(i);
        const std::string xml = DesempacotarXmlNacional(item.GetAsString("xmlGZipB64"));
        if (xml.empty()) {
          ErroPronim(Response, Cod203, Desc203);
          return;
        }
        Response.Situacao = item.GetAsString("situacao");
        auto* resumo = Response.Resumos.New();
        resumo->XmlRetorno = xml;
        resumo->Situacao = Response.Situacao;
        LerNfseDoItem(xml, Response, false);
      } catch (const std::exception& e) {
        ExcecaoPronim(Response, e);
      }
    }
  } catch (const std::exception& e) {
    ExcecaoPronim(Response, e);
  }
}

// ---- Events -------------------------------------------------------------------------------------

void TOrvoNFSeProviderPronimAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  if (Response.InfEvento.pedRegEvento.chNFSe.empty()) {
    ErroPronim(Response, Cod004, Desc004);
    return;
  }
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEvento(Response);
  Chave.clear();
}

void TOrvoNFSeProviderPronimAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  // Only the registered event of the note and type asked for confirms it; a reply without a
  // refusal and without it registers nothing.
  const TpedRegEvento& pedido = Response.InfEvento.pedRegEvento;
  bool registrado = false;
  LerLote(Response, [&](const std::string& AXml) {
    if (registrado) return;
    if (const std::string outro = EventoDeOutroPedidoNacional(AXml, pedido.chNFSe, pedido.tpEvento, 0);
        !outro.empty()) {
      ErroPronim(Response, Cod211, Desc211 + outro);
      return;
    }
    LerXmlEvento(AXml, Response);
    registrado = true;
    Response.SucessoCanc = Response.tpEvento == TtpEvento::teCancelamento;
    Response.DescSituacao = Response.SucessoCanc ? "Nota Cancelada" : "";
  });
  if (!registrado && Response.Erros.Count() == 0) ErroPronim(Response, Cod211, Desc211);
  if (Response.Erros.Count() > 0) {
    Response.SucessoCanc = false;
    Response.DescSituacao.clear();
  }
}

void TOrvoNFSeProviderPronimAPIPropria::MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse& Response) {
  if (Response.ChaveNFSe.empty()) {
    ErroPronim(Response, Cod118, Desc118);
    return;
  }
  Path = "/ConsultarEventos/" + SegmentoDeCaminhoNFSe(Response.ChaveNFSe);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderPronimAPIPropria::LerRespostaConsultaEvento(TNFSeConsultarEventoResponse& Response) {
  const std::string resposta = rtl::Trim(Response.ArquivoRetorno);
  if (resposta.empty() || resposta == "[]") {
    ErroPronim(Response, Cod201, Desc201);
    return;
  }
  try {
    auto lista = TOrvoJSONArray::Parse(resposta);
    for (int i = 0; i < lista->Count(); ++i) {
      TOrvoJSONObject& item = *lista->GetItemAsJSONObject(i);
      if (i == 0) {
        LerListaMensagensJson(item, Response, "Erros");
        Response.Sucesso = Response.Erros.Count() == 0;
      }
      try {
        Response.Data = DataIsoPronim(item, "dataInclusao");
        auto* resumo = Response.Resumos.New();
        resumo->TipoEvento = "e" + item.GetAsString("tipo");
        bool ok = false;
        resumo->TipoDoc = "Evento de " + tpEventoParaDescricao(StrParatpEvento(ok, resumo->TipoEvento));
        const std::string xml = DesempacotarXmlNacional(item.GetAsString("xmlGZipB64"));
        if (xml.empty()) {
          ErroPronim(Response, Cod203, Desc203);
          return;
        }
        resumo->XmlRetorno = xml;
        // An event of another note is no event of the one asked for.
        if (const std::string outro = EventoDeOutroPedidoNacional(xml, Response.ChaveNFSe, TtpEvento::teNenhum, 0);
            !outro.empty()) {
          ErroPronim(Response, Cod211, Desc211 + outro);
          return;
        }
        LerXmlEvento(xml, Response);
        Response.SucessoCanc = Response.tpEvento == TtpEvento::teCancelamento;
        resumo->NomeArq = Response.PathNome;
      } catch (const std::exception& e) {
        ExcecaoPronim(Response, e);
      }
    }
  } catch (const std::exception& e) {
    ExcecaoPronim(Response, e);
  }
}

}  // namespace orvo::nfse
