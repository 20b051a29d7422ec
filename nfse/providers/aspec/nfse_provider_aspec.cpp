// nfse/providers/aspec/nfse_provider_aspec.cpp — Aspec's settings, send and reply reading.
#include "nfse/providers/aspec/nfse_provider_aspec.h"

#include <exception>

#include "foundation/json.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/aspec/nfse_r_aspec.h"
#include "nfse/providers/aspec/nfse_w_aspec.h"
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse {

namespace {

// One error whose text is AText (read as UTF-8, or as Windows-1252 when it is not UTF-8).
void ErroComTextoAspec(TNFSeWebserviceResponse& Response, const std::string& ATexto) {
  auto* e = Response.Erros.New();
  e->Descricao = rtl::IsValidUtf8(ATexto) ? ATexto : rtl::Cp1252ToUtf8(ATexto);
  Response.Sucesso = false;
}

}  // namespace

std::string TOrvoNFSeXWebserviceAspec::GerarNFSe(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceAspec::TratarXmlRetornado(const std::string& AXml) {
  return LimparRespostaJsonRest(TOrvoNFSeXWebserviceRest::TratarXmlRetornado(AXml));
}

void TOrvoNFSeProviderAspec::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  ConfigurarProvedorJsonRest(*this);
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  // The key the note carries ("tokenRPS") is the issuer's access key: that is the one the shop
  // must set, and the one missing before a send.
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderAspec::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Aspec>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderAspec::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeRNotaJson>(*this, kFormaLeitorAspec);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderAspec::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteRest<TOrvoNFSeXWebserviceAspec>(*this, Owner(), AMetodo, "application/json");
}

std::string TOrvoNFSeProviderAspec::AjustarTagRps(const std::string& AXml) { return AXml; }

void TOrvoNFSeProviderAspec::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = Params.Xml;
  FpMethod = "POST";
  FpPath.clear();
}

void TOrvoNFSeProviderAspec::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  const std::string& resposta = Response.ArquivoRetorno;
  if (resposta.empty()) {
    AdicionarErroProprio(Response, Cod201, Desc201);
    return;
  }
  if (resposta.front() == '[') {
    // A refusal: the array's one object and its "msg"; a reply that does not read so is itself
    // the refusal's text.
    try {
      std::string objeto = resposta;
      if (objeto.size() >= 2 && objeto.back() == ']') objeto = objeto.substr(1, objeto.size() - 2);
      auto json = foundation::TOrvoJSONObject::Parse(objeto);
      ErroComTextoAspec(Response, json->GetAsString("msg"));
    } catch (const std::exception&) {
      ErroComTextoAspec(Response, resposta);
    }
    return;
  }
  if (resposta.front() != '{') {
    // An error page or any other text is no NFS-e: the send failed, and the reply says why.
    ErroComTextoAspec(Response, resposta);
    return;
  }
  LerRespostaJsonComMensagem(Response, [&](foundation::TOrvoJSONObject& json) {
    Response.NumeroNota = json.GetAsString("numeroNFSe");
    Response.CodigoVerificacao = json.GetAsString("codigoVerificacao");
    RespostaDeAmbienteDeTesteJson(Response, json.GetAsString("msg"));
  });
}

}  // namespace orvo::nfse
