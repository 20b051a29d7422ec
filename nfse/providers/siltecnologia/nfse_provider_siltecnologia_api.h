// nfse/providers/siltecnologia/nfse_provider_siltecnologia_api.h — SilTecnologia municipalities on
// SilTecnologia's own API of the national standard, over SOAP 1.1 in XML.
//
// The note travels as a whole national "NFSe" (its number 0, the DPS inside), signed on "infNFSe",
// in CDATA in "nfse:NotaFiscalNacionalGerar/xml"; a cancellation or substitution as an "evento"
// around the national "pedRegEvento", always signed on "infEvento", to
// "NotaFiscalNacionalSubstituir" (a substitution) or "NotaFiscalNacionalCancelar". Replies are
// XML with a "listaMensagens" list: a code holding "L000" with a text is an alert, another code
// with a text an error, a code without text or correction nothing; a filled "MensagemErro" is an
// error; a reply beginning with a plain "return" text is "X201" with that text. No schema check;
// the files are saved as XML.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::dfe {
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfse {

// The scheme and host of SilTecnologia's namespace.
inline constexpr const char* kBaseSilTecnologia = "http://nfse.siltecnologia.com.br";

class TNFSeW_SilTecnologiaAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void AjustarOpcoesGravacao() override;
  // The national "NFSe" (with its "infNFSe" and the DPS) as the document root.
  bool GerarXml() override;
};

// The national reader; after the NFS-e form, its issuer copied into the note's issuer.
using TNFSeR_SilTecnologiaAPIPropria = TNFSeR_PadraoNacional;
void AjustarLeituraSilTecnologiaAPIPropria(TNFSeR_PadraoNacional& ALeitor);

class TOrvoNFSeXWebserviceSilTecnologiaAPIPropria : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The Body's content, line breaks and markers out, entities decoded, the declaration and the
  // usual prefixes out.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  // The operation AOperacao holding the message (without its declaration) in CDATA in "xml".
  std::string EnviarEmCDATA(const std::string& AOperacao, const std::string& AMSG);
  // A national query as its builder made it.
  std::string EnviarConsulta(const std::string& AMSG);
};

class TOrvoNFSeProviderSilTecnologiaAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The message without line breaks; no JSON, no compression.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;
  // The national request (the NFS-e documents signed), then no path and "POST".
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The messages, "dhRecebimento", "protocolo", "Status", "nNFSe" and "chaveAcesso".
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X004" without the note's key; else the "evento" around the national "pedRegEvento", Id
  // "EVT" + key + code + "001".
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // Always signed on "infEvento"; a failure is "X801".
  void AssinarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // The messages, "dhRecebimento", "protocolo", "status".
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;

 private:
  // The reply's messages under ARaiz (see the file's head).
  void LerListaMensagensSil(const dfe::TOrvoXmlNode* ARaiz, TNFSeWebserviceResponse& Response);
};

}  // namespace orvo::nfse
