// nfse/providers/eiss/nfse_provider_eiss.cpp — eISS's settings, token, batch and reply reading.
#include "nfse/providers/eiss/nfse_provider_eiss.h"

#include <exception>

#include "dfe/xml/xml_base.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"
#include "nfse/providers/eiss/nfse_r_eiss.h"
#include "nfse/providers/eiss/nfse_w_eiss.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse {

namespace {

constexpr const char* kCaminhoTokeneISS = "/Api/Integracao/Token";
constexpr const char* kCaminhoNotaseISS = "/Api/Importacao/NotaFiscal/Prestador";
constexpr const char* kCod213eISS = "X213";
constexpr const char* kDesc213eISS = "Não foi retornado nenhum Token.";

// The "message" of a JSON object reply as an "X999" error (nothing when it is empty).
void LerMensagemeISS(const std::string& AResposta, TNFSeWebserviceResponse& Response) {
  auto json = foundation::TOrvoJSONObject::Parse(AResposta);
  const std::string mensagem = json->GetAsString("message");
  if (!mensagem.empty()) AdicionarErroProprio(Response, Cod999, mensagem);
}

void FalhaeISS(TNFSeWebserviceResponse& Response, const std::exception& E) {
  AdicionarErroProprio(Response, Cod999, DescricaoDaFalhaDoServico(E));
}

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceeISS::Enviar(TMetodo AMetodo, const std::string& AMSG) {
  FpMetodo = AMetodo;
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceeISS::Recepcionar(const std::string&, const std::string& AMSG) {
  return Enviar(TMetodo::tmRecepcionar, AMSG);
}

std::string TOrvoNFSeXWebserviceeISS::GerarToken(const std::string&, const std::string& AMSG) {
  return Enviar(TMetodo::tmGerarToken, AMSG);
}

void TOrvoNFSeXWebserviceeISS::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  if (FpMetodo == TMetodo::tmGerarToken) return;
  AHeaderReq.Add("Authorization: Bearer " + Owner().WebService().GerarToken().Token);
  AHeaderReq.Add("Connection: keep-alive");
  AHeaderReq.Add("Accept: */*");
}

std::string TOrvoNFSeXWebserviceeISS::TratarXmlRetornado(const std::string& AXml) {
  std::string texto = TOrvoNFSeXWebserviceRest::TratarXmlRetornado(AXml);
  if (!rtl::IsValidUtf8(texto)) return "";
  // The reply is JSON: its raw line breaks and tabs are formatting (a JSON text writes its own
  // breaks as "\n"), the "<br>" forms the city writes bare stand for ";", the carriage-return
  // references go.
  texto = foundation::TirarPrologoXml(texto);
  for (std::string_view fora : {"\r", "\n", "\t", "&#xD;", "&#xd;", "&#13;"})
    texto = foundation::SubstituirTextoRapido(texto, fora, "");
  for (std::string_view br : {"<br >", "<br>", "</br>"}) texto = foundation::SubstituirTextoRapido(texto, br, ";");
  return LimparRespostaJsonRest(texto);
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProvidereISS::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  ConfigurarProvedorJsonRest(*this);
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  // eISS answers no batch query: a follow-up query after a send could only fail.
  g.ConsultaLote = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.GerarToken = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProvidereISS::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_eISS>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProvidereISS::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeRNotaJson>(*this, kFormaLeitoreISS);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProvidereISS::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteRest<TOrvoNFSeXWebserviceeISS>(*this, Owner(), AMetodo, "application/json");
}

std::string TOrvoNFSeProvidereISS::AjustarTagRps(const std::string& AXml) { return AXml + ","; }

void TOrvoNFSeProvidereISS::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  std::string notas = Params.Xml;
  if (!notas.empty()) notas.pop_back();
  std::string documento = "{\"Notas\":[" + notas + "]}";
  documento = foundation::SubstituirTextoRapido(documento, "\r", "");
  documento = foundation::SubstituirTextoRapido(documento, "\n", "");
  Response.ArquivoEnvio = foundation::EncodeBase64(rtl::Utf8ToCp1252(documento));
  FpPath = kCaminhoNotaseISS;
  FpMimeType = "application/json";
  FpMethod = "POST";
}

void TOrvoNFSeProvidereISS::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroProprio(Response, Cod201, Desc201);
    return;
  }
  try {
    if (Response.ArquivoRetorno.front() == '{')
      LerMensagemeISS(Response.ArquivoRetorno, Response);
    else
      // An error page or any other text is not the service's acceptance ("{}").
      AdicionarErroProprio(Response, Cod999, Response.ArquivoRetorno);
  } catch (const std::exception& e) {
    FalhaeISS(Response, e);
  }
  Response.Sucesso = Response.Erros.Count() == 0;
}

void TOrvoNFSeProvidereISS::MontarPedidoToken(TNFSeGerarTokenResponse& Response) {
  const TGeralConfNFSe& geral = Owner().Configuracoes().Geral();
  // Built by the JSON writer: a key holding a quote or a backslash stays one string.
  foundation::TOrvoJSONObject corpo;
  corpo.AddPair("AccessKey", geral.Emitente.WSChaveAcesso, true);
  corpo.AddPair("Documento", geral.Emitente.CNPJ, true);
  corpo.AddPair("CodigoCidade", std::to_string(geral.CodigoMunicipio()), true);
  Response.ArquivoEnvio = corpo.ToJSON();
  FpPath = kCaminhoTokeneISS;
  FpMimeType = "application/json";
  FpMethod = "POST";
}

void TOrvoNFSeProvidereISS::LerRespostaToken(TNFSeGerarTokenResponse& Response) {
  try {
    const std::string& resposta = Response.ArquivoRetorno;
    if (resposta.empty())
      // No token is no success: a send with an empty bearer would only be refused later.
      AdicionarErroProprio(Response, kCod213eISS, kDesc213eISS);
    else if (resposta.front() != '{')
      Response.Token = resposta;
    else
      LerMensagemeISS(resposta, Response);
  } catch (const std::exception& e) {
    FalhaeISS(Response, e);
  }
  Response.Sucesso = Response.Erros.Count() == 0;
}

}  // namespace orvo::nfse
