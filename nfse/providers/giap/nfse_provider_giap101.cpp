// nfse/providers/giap/nfse_provider_giap101.cpp — Giap 1.01's settings, messages and replies.
#include "nfse/providers/giap/nfse_provider_giap101.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/giap/nfse_w_giap101.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// A field of a message element: its attribute, else its child (trimmed; empty without either).
std::string CampoDaMensagemGiap101(const dfe::TOrvoXmlNode* AMensagem, const char* ANome) {
  const std::string atributo = dfe::resposta::Atributo(AMensagem, ANome);
  if (!atributo.empty()) return rtl::Trim(atributo);
  return rtl::Trim(dfe::resposta::Texto(AMensagem, ANome));
}

}  // namespace

void TOrvoNFSeProviderGiap101::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "\\n";
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ServicosDisponibilizados.ConsultarSituacao = false;
  g.ServicosDisponibilizados.ConsultarLote = false;
  g.ServicosDisponibilizados.ConsultarNfse = false;
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  UsarMensagensV03(*this, kGiap101BaseEsquemas);
  ConfigAssinar().LoteRps = true;
  UsarSchemaUnico("***");
  ConfigSchemas().Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderGiap101::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Giap101>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderGiap101::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Giap101>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderGiap101::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceGiap101>(*this, Owner(), AMetodo, "application/xml");
}

void TOrvoNFSeProviderGiap101::LerListaMensagens(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                                                 const std::string&, const std::string&) {
  const dfe::TOrvoXmlNode* no = NoDeMensagensGiap(ARoot);
  if (StatusEmissaoGiap(no) == 200) return;
  const std::string status = dfe::resposta::Texto(no, "statusEmissao");
  const std::string texto = dfe::resposta::Texto(no, "messages");
  if (!texto.empty()) {
    AdicionarErroProprio(Response, status, texto);
    return;
  }
  for (const dfe::TOrvoXmlNode* mensagem : no->Childrens().FindAll("messages"))
    AdicionarErroProprio(Response, CampoDaMensagemGiap101(mensagem, "code"),
                         CampoDaMensagemGiap101(mensagem, "message"));
}

void TOrvoNFSeProviderGiap101::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirCabecalhosGiap(Owner().Configuracoes().Geral().Emitente, Response)) return;
  TOrvoNFSeProviderABRASFv1::MontarPedidoEmissao(Response);
}

void TOrvoNFSeProviderGiap101::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    LerNotasDaEmissaoGiap(raiz, Response, Owner().NotasFiscais(), [this](TNotaFiscal& nota) {
      const std::string documento = nota.GerarXML();
      nota.LerXML(documento);
      GuardarXmlNfse(&nota, documento);
      GravarArquivoNfse(nota);
    });
  });
}

void TOrvoNFSeProviderGiap101::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  PedidoConsultaGiap(Owner().Configuracoes().Geral().Emitente, Response);
}

void TOrvoNFSeProviderGiap101::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    LerConsultaGiap(raiz, Response, "codigoVerificacao", false);
  });
}

void TOrvoNFSeProviderGiap101::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  if (!ConferirCabecalhosGiap(Owner().Configuracoes().Geral().Emitente, Response)) return;
  PedidoCancelamentoGiap(Response);
}

void TOrvoNFSeProviderGiap101::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    LerCancelamentoGiap(raiz, Response);
  });
}

}  // namespace orvo::nfse
