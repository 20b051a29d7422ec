// nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica_api.cpp — ModernizacaoPublica's
// own REST interface.
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica_api.h"

#include <exception>

#include "foundation/json.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

namespace {

using foundation::TOrvoJSONObject;

void MensagemModernizacaoPublica(TNFSeEventoCollection& ALista, const std::string& ACodigo,
                                 const std::string& ADescricao) {
  auto* m = ALista.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

namespace {

void CabecalhosModernizacaoPublicaAPI(TConfiguracoesNFSe& AConfiguracoes, const TConfigGeral&,
                                      rtl::TStringList& AHeaderReq) {
  AHeaderReq.Add(CabecalhoBasicIpm(AConfiguracoes.Geral().Emitente));
}

std::string TratarRespostaModernizacaoPublicaAPI(TOrvoNFSeXWebservicePadraoNacional& ACliente,
                                                 const std::string& AXml) {
  if (AXml.find("%PDF-") != std::string::npos) return AXml;
  std::string resposta = AXml;
  if (foundation::PareceJson(resposta) && resposta.find("\"sucesso\":\"false\"") != std::string::npos) {
    try {
      resposta = TOrvoJSONObject::Parse(resposta)->GetAsString("mensagem");
    } catch (const std::exception&) {
      // Not an object after all: the text goes on as it came and is made an error below.
    }
  }
  return ACliente.TratamentoNacional(resposta);
}

}  // namespace

const TAjusteClienteNacional kClienteModernizacaoPublicaAPIPropria{
    .TratarResposta = &TratarRespostaModernizacaoPublicaAPI, .CabecalhosHttp = &CabecalhosModernizacaoPublicaAPI};

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderModernizacaoPublicaAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  ConfigGeral().Autenticacao.RequerLogin = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderModernizacaoPublicaAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ModernizacaoPublicaAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderModernizacaoPublicaAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ModernizacaoPublicaAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderModernizacaoPublicaAPIPropria::InstanciarWebservice(
    TMetodo AMetodo) {
  return CriarClienteNacional(kClienteModernizacaoPublicaAPIPropria, Owner(), AMetodo,
                              URLExigidaDoMetodo(*this, AMetodo), Method, "application/json");
}

std::string TOrvoNFSeProviderModernizacaoPublicaAPIPropria::MontarCorpoEnvio(const std::string& AXml,
                                                                               TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmEnviarEvento) return AXml;
  Method = "POST";
  return NormalizarQuebraLinha(AXml, "");
}

void TOrvoNFSeProviderModernizacaoPublicaAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    MensagemModernizacaoPublica(Response.Erros, Cod201, Desc201);
    return;
  }
  try {
    auto json = TOrvoJSONObject::Parse(Response.ArquivoRetorno);
    LerListaMensagensJson(*json, Response, "Erros");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (const rtl::TDateTime processamento =
            DataHoraIsoDaResposta("dataHoraProcessamento", json->GetAsString("dataHoraProcessamento"));
        processamento != 0)
      Response.Data = processamento;
    std::string chave = json->GetAsString("chave_acesso");
    if (chave.empty()) chave = json->GetAsString("chaveAcesso");
    Response.Link = chave;
    Response.CodigoVerificacao = chave;
    const std::string xml = json->GetAsString("xml");
    if (xml.empty()) return;
    // A note that came and does not read is no note issued for the shop: the send fails with why.
    try {
      GuardarNfseRetornada(xml, Response);
    } catch (const std::exception& e) {
      MensagemModernizacaoPublica(Response.Erros, Cod203,
                                  std::string(Desc203) + " O XML retornado não pôde ser lido: " + e.what());
    }
  } catch (const std::exception& e) {
    MensagemModernizacaoPublica(Response.Erros, Cod999, DescricaoDaFalhaDoServico(e));
  }
}

void TOrvoNFSeProviderModernizacaoPublicaAPIPropria::LerListaMensagensJson(TOrvoJSONObject& AResposta,
                                                                           TNFSeWebserviceResponse& Response,
                                                                           const std::string& AListaErros) {
  TOrvoNFSeProviderPadraoNacional::LerListaMensagensJson(AResposta, Response, AListaErros);
  const auto texto = [&](const std::string& nome, TNFSeEventoCollection& lista) {
    if (!AResposta.ValueExists(nome) || AResposta.IsJSONArray(nome) || AResposta.IsJSONObject(nome)) return;
    const std::string codigo = AResposta.GetAsString(nome);
    if (!codigo.empty()) MensagemModernizacaoPublica(lista, codigo, AResposta.GetAsString("mensagem"));
  };
  for (const std::string& nome : {AListaErros, std::string("erros"), std::string("erro")}) texto(nome, Response.Erros);
  for (const std::string& nome : {std::string("Alertas"), std::string("alertas")}) texto(nome, Response.Alertas);
}

}  // namespace orvo::nfse
