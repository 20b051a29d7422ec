// nfse/providers/speedgov/nfse_provider_speedgov_api.cpp — SpeedGov's own REST interface.
#include "nfse/providers/speedgov/nfse_provider_speedgov_api.h"

#include <exception>
#include <optional>

#include "foundation/json.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

namespace {

using foundation::TOrvoJSONObject;

void ErroSpeedGov(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

// The message of a web-server error page {"Message":"…"}; nothing when the text is not one.
std::optional<std::string> MensagemDaPaginaSpeedGov(const std::string& ATexto) {
  if (ATexto.find("{\"Message\"") == std::string::npos) return std::nullopt;
  try {
    auto pagina = TOrvoJSONObject::Parse(ATexto);
    if (!pagina->ValueExists("Message")) return std::nullopt;
    return pagina->GetAsString("Message");
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string EnvolverErrosSpeedGov(const std::string& AResposta) {
  if (AResposta.find("codigo_erro") == std::string::npos) return AResposta;
  return "{\"Erros\":" + AResposta + "}";
}

// ---- Client ------------------------------------------------------------------------------------

namespace {

std::string TratarRespostaSpeedGovAPI(TOrvoNFSeXWebservicePadraoNacional& ACliente, const std::string& AXml) {
  const std::string resposta = ACliente.TratamentoNacional(AXml);
  const auto mensagem = MensagemDaPaginaSpeedGov(resposta);
  if (!mensagem) return resposta;
  // The page is read as JSON and the error object built by the JSON library, so a message
  // holding quotes or braces arrives whole.
  return RespostaDeErroNacional(*mensagem);
}

}  // namespace

const TAjusteClienteNacional kClienteSpeedGovAPIPropria{.TratarResposta = &TratarRespostaSpeedGovAPI,
                                                        .ConsultaSituacao = true};

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderSpeedGovAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  ConfigGeral().ServicosDisponibilizados.ConsultarSituacao = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderSpeedGovAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_SpeedGovAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderSpeedGovAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_SpeedGovAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSpeedGovAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return CriarClienteNacional(
      kClienteSpeedGovAPIPropria, Owner(), AMetodo, url + Path, Method,
      AMetodo == TMetodo::tmGerar ? "application/xml; charset=utf-8" : "application/json");
}

std::string TOrvoNFSeProviderSpeedGovAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmEnviarEvento) return AXml;
  Path = AMetodo == TMetodo::tmGerar ? "/v101" : "";
  Method = "POST";
  return NormalizarQuebraLinha(AXml, "");
}

void TOrvoNFSeProviderSpeedGovAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  Response.ArquivoRetorno = EnvolverErrosSpeedGov(Response.ArquivoRetorno);
  TOrvoNFSeProviderPadraoNacional::LerRespostaEmissao(Response);
}

void TOrvoNFSeProviderSpeedGovAPIPropria::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (Response.Protocolo.empty()) {
    ErroSpeedGov(Response, Cod101, Desc101);
    return;
  }
  // The protocol is one path segment, percent-encoded: "12/../x" cannot reach another resource.
  Path = "/v101/protocolo/" + SegmentoDeCaminhoNFSe(Response.Protocolo);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderSpeedGovAPIPropria::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    ErroSpeedGov(Response, Cod201, Desc201);
    return;
  }
  try {
    auto json = TOrvoJSONObject::Parse(EnvolverErrosSpeedGov(Response.ArquivoRetorno));
    LerListaMensagensJson(*json, Response, "Erros");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!json->GetAsString("dataHoraProcessamento").empty())
      Response.Data = json->GetAsISODateTime("dataHoraProcessamento");
    Response.idNota = json->GetAsString("chaveAcesso");
  } catch (const std::exception& e) {
    ErroSpeedGov(Response, Cod999, DescricaoDaFalhaDoServico(e));
  }
}

void TOrvoNFSeProviderSpeedGovAPIPropria::LerListaMensagensJson(TOrvoJSONObject& AResposta,
                                                                TNFSeWebserviceResponse& Response,
                                                                const std::string& AListaErros) {
  LerMensagensJson(AResposta, Response, AListaErros,
                   {{"codigo_erro", "mensagem", "detalhes"}, {"codigo", "descricao", "complemento"}});
}

}  // namespace orvo::nfse
