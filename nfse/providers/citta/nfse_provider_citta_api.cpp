// nfse/providers/citta/nfse_provider_citta_api.cpp — Citta's own national-layout API.
#include "nfse/providers/citta/nfse_provider_citta_api.h"

#include <exception>
#include <functional>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::nfse {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

void ErroCittaAPI(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

// The UTF-8 text as it is, compressed and encoded: a taker named "João" arrives as it was written.
std::string EmpacotarCitta(const std::string& AXml) {
  return foundation::EncodeBase64(foundation::ComprimirTextoGZip(AXml));
}

std::string DesempacotarCitta(const std::string& AValor) {
  return AValor.empty() ? std::string() : foundation::DescomprimirTexto(foundation::DecodeBase64(AValor));
}

// The reply parsed and handed to ALer; "X201" for an empty one, "X999" for one that cannot be read.
void LerJsonCitta(TNFSeWebserviceResponse& Response, const std::function<void(TOrvoJSONObject&)>& ALer) {
  if (Response.ArquivoRetorno.empty()) {
    ErroCittaAPI(Response, Cod201, Desc201);
    return;
  }
  try {
    auto json = TOrvoJSONObject::Parse(Response.ArquivoRetorno);
    if (!json->GetAsString("DataHoraProcessamento").empty())
      Response.Data = json->GetAsISODateTime("DataHoraProcessamento");
    ALer(*json);
  } catch (const std::exception& e) {
    ErroCittaAPI(Response, Cod999, DescricaoDaFalhaDoServico(e));
  }
}

}  // namespace

// The messages of the reply itself (a reply that was no JSON arrives as one "E9999"), then the
// items of the "Lote" array in order, each with its own failure kept to itself.
void TOrvoNFSeProviderCittaAPIPropria::LerLoteCitta(TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                                                    const std::function<void(TOrvoJSONObject&)>& AFazer) {
  LerListaMensagensJson(AResposta, Response, "Erros");
  Response.Sucesso = Response.Erros.Count() == 0;
  if (!AResposta.IsJSONArray("Lote")) return;
  TOrvoJSONArray* lote = AResposta.GetAsJSONArray("Lote");
  for (int i = 0; i < lote->Count(); ++i) {
    try {
      AFazer(*lote->GetItemAsJSONObject(i));
    } catch (const std::exception& e) {
      // An item that cannot be read is no success, whatever came before it.
      ErroCittaAPI(Response, Cod999, DescricaoDaFalhaDoServico(e));
      Response.Sucesso = false;
    }
  }
}

// ---- Writer ----------------------------------------------------------------------------------------

namespace {

void AjustarEscritaCittaAPIPropria(TNFSeW_PadraoNacional& w) {
  w.GerarNFSeInteira = true;
  // The DPS inside the note keeps its "tpAmb": the national schema of the NFS-e requires it.
  w.GerarNSRps = false;
}

}  // namespace

// ---- Provider ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderCittaAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.EnviarEvento = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "infNFSe";
  m.XmlRps.DocElemento = "NFSe";
  m.EnviarEvento.InfElemento = "infEvento";
  m.EnviarEvento.DocElemento = "evento";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderCittaAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::CriarComAjuste<TNFSeW_CittaAPIPropria>(*this, &AjustarEscritaCittaAPIPropria);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderCittaAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_CittaAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderCittaAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  // The path of the call reaches the service: the query by key and the events have their own.
  return std::make_unique<TOrvoNFSeXWebserviceCittaAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                               "application/json");
}

std::string TOrvoNFSeProviderCittaAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmEnviarEvento) return AXml;
  std::vector<std::string> lote;
  if (AMetodo == TMetodo::tmEnviarEvento) {
    lote.push_back(EmpacotarCitta(NormalizarQuebraLinha(AXml, "")));
    Path = "/eventos";
  } else {
    // One element per note: joined into one element their Base64 texts would no longer decode.
    std::string juntos;
    for (const std::string& n : FNotasEmpacotadas) juntos += n;
    if (!FNotasEmpacotadas.empty() && juntos == AXml)
      lote = FNotasEmpacotadas;
    else
      lote.push_back(AXml);
  }
  Method = "POST";
  TOrvoJSONObject corpo;
  corpo.AddPair("LoteXmlGZipB64", lote);
  return corpo.ToJSON();
}

// ---- Emission ------------------------------------------------------------------------------------------

void TOrvoNFSeProviderCittaAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  FNotasEmpacotadas.clear();
  Response.MaxRps = kMaxNotas;
  // The national step checks the count, then writes, signs and saves each note plain.
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEmissao(Response);
  if (Response.Erros.Count() > 0) return;
  TNotasFiscais& notas = Owner().NotasFiscais();
  std::string envio;
  for (int i = 0; i < notas.Count(); ++i) {
    FNotasEmpacotadas.push_back(EmpacotarCitta(notas.Items(i)->XmlRps));
    envio += FNotasEmpacotadas.back();
  }
  Response.ArquivoEnvio = envio;
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderCittaAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerJsonCitta(Response, [&](TOrvoJSONObject& json) {
    LerLoteCitta(json, Response, [&](TOrvoJSONObject& item) {
      LerListaMensagensJson(item, Response, "Erros");
      Response.Sucesso = Response.Erros.Count() == 0;
      auto* resumo = Response.Resumos.New();
      resumo->idNota = item.GetAsString("id");
      resumo->Link = item.GetAsString("ChaveAcesso");
      const std::string xml = DesempacotarCitta(item.GetAsString("xmlGZipB64"));
      if (xml.empty()) return;
      resumo->XmlRetorno = xml;
      GuardarNfseRetornada(xml, Response);
    });
  });
}

// ---- Query by DPS key ------------------------------------------------------------------------------------

void TOrvoNFSeProviderCittaAPIPropria::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.NumeroRps.empty()) {
    ErroCittaAPI(Response, Cod126, Desc126);
    return;
  }
  // The key percent-encoded: a value never changes which resource is reached.
  Path = "/" + SegmentoDeCaminhoNFSe(Response.NumeroRps);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderCittaAPIPropria::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerJsonCitta(Response, [&](TOrvoJSONObject& json) {
    LerListaMensagensJson(json, Response, "Erros");
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Link = json.GetAsString("url");
    Response.Situacao = json.GetAsString("status");
  });
}

// ---- Events ----------------------------------------------------------------------------------------------

void TOrvoNFSeProviderCittaAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) ErroCittaAPI(Response, Cod004, Desc004);
  if (Response.Erros.Count() > 0) return;
  // The document number: the 13 characters of the key from its 24th (0 when not a number).
  const std::string numero = ped.chNFSe.size() >= 36 ? ped.chNFSe.substr(23, 13) : std::string();
  const std::string nDFe = !numero.empty() && foundation::FiltrarDigitos(numero) == numero
                               ? std::to_string(std::stoll(numero))
                               : std::string("0");
  std::string dataHora;
  // The national request (every text escaped, the request number after the key, as the national
  // schema wants it), inside Citta's "evento".
  ped.nPedRegEvento = 1;
  const std::string pedido = MontarPedRegEventoNacional(*this, Owner().Configuracoes(), ped, dataHora);
  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  const std::string evento = "<evento xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
                             ConfigWebServices().VersaoAtrib + "\"><infEvento Id=\"EVT" + x(ped.ID) +
                             foundation::NumeroComZeros(ped.nPedRegEvento, 3) + "\"><verAplic>" + x(ped.verAplic) +
                             "</verAplic><ambGer>" + std::to_string(ped.tpAmb) +
                             "</ambGer><nSeqEvento>1</nSeqEvento><dhProc>" + dataHora + "</dhProc><nDFe>" + nDFe +
                             "</nDFe>" + pedido + "</infEvento></evento>";
  Response.ArquivoEnvio = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(evento), "");
  Chave = ped.chNFSe;
  Response.PathNome = GravarArquivoEvento(ped.ID + "-pedRegEvento", Response.ArquivoEnvio);
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderCittaAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  // The event registered is the lot's item whose id ("EVT" and the note's key) names the note asked
  // for: a reply without a refusal and without it registers nothing.
  const std::string pedida = foundation::FiltrarDigitos(Response.InfEvento.pedRegEvento.chNFSe);
  LerJsonCitta(Response, [&](TOrvoJSONObject& json) {
    bool registrado = false;
    std::string outro;
    LerLoteCitta(json, Response, [&](TOrvoJSONObject& item) {
      LerListaMensagensJson(item, Response, "Erros");
      Response.Sucesso = Response.Erros.Count() == 0;
      const std::string id = rtl::Trim(item.GetAsString("id"));
      if (!pedida.empty() && foundation::FiltrarDigitos(id).starts_with(pedida))
        registrado = true;
      else if (outro.empty() && !id.empty())
        outro = id;
    });
    if (Response.Erros.Count() > 0 || registrado) return;
    ErroCittaAPI(Response, Cod211,
                 std::string(Desc211) + (outro.empty() ? std::string()
                                                       : " A resposta traz o evento " + outro + ", não o da NFS-e " +
                                                             Response.InfEvento.pedRegEvento.chNFSe + " pedida."));
    Response.Sucesso = false;
  });
}

}  // namespace orvo::nfse
