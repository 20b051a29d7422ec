// nfse/providers/agili/nfse_provider_agili.h — the Agili provider and its web service.
//
// Agili takes bare XML documents posted as "application/xml" (no SOAP envelope, an empty
// "SOAPAction" header) and answers with the reply document as the whole body. Seven services: the
// batch send (at least two RPS; one RPS goes alone as "GerarNfseEnvio"), the batch query, the NFS-e
// query by RPS and by number range, the cancellation and the substitution. Every request opens with
// the municipality's CNPJ ("UnidadeGestora") and identifies the issuer by its digital key
// ("ChaveDigital" = the web-service access key); nothing is signed, every request is checked
// against the one schema "nfse_v_1.00.xsd" before it goes. Every value a caller gives goes into the
// messages XML-escaped.
//
// The codes of the layout are negative numbers ("-1", "-2"...): the code tables below.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The layout's namespace.
inline constexpr const char* kAgiliNameSpace = "http://www.agili.com.br/nfse_v_1.00.xsd";

class TOrvoNFSeXWebserviceAgili : public TOrvoNFSeXWebserviceNoSoap {
 public:
  using TOrvoNFSeXWebserviceNoSoap::TOrvoNFSeXWebserviceNoSoap;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 private:
  std::string Enviar(const std::string& AMSG);
};

class TOrvoNFSeProviderAgili : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  // The declaration of the writer's "Rps" as "DeclaracaoPrestacaoServico".
  std::string AjustarTagRps(const std::string& AXml) override;

  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "GerarNfseEnvio" for one RPS sent alone, else "EnviarLoteRpsEnvio" with the batch.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X101" without the protocol.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // "X102", "X103", "X104": the first of number, series and type missing. The type goes as the
  // caller gives it (an Agili code: "-2", "-4" or "-5").
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X105", "X106": the first of the range's ends missing.
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  // "X108", "X109", "X110": the first of number, reason code and reason text missing.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoSubstituiNFSe;
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
  // Every "MensagemRetorno" of "ListaMensagemRetorno" (the node itself without one) is an error.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // ---- Agili's code tables ----------------------------------------------------------------------
  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, std::string_view s) override;
  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, std::string_view s) override;

 protected:
  // "IdentificacaoPrestador" of the emitter: digital key, CNPJ or CPF, municipal registration.
  std::string BlocoPrestador() const;
  // "<ARaiz xmlns=…>" + "UnidadeGestora" (the namespace left out when empty).
  std::string AberturaComUnidadeGestora(const std::string& ARaiz, const std::string& ANameSpace) const;
  // Each "Nfse" of the list into the note of its RPS (a new note when none), saved; false when an
  // element without its declaration or RPS ended the list. With ASemIdentificacaoEncerra, one
  // without "IdentificacaoRps" ends it too; otherwise it is skipped.
  bool GuardarNotas(const dfe::TOrvoXmlNodeArray& ANotas, bool ASemIdentificacaoEncerra,
                    const std::function<void(const dfe::TOrvoXmlNode*, const std::string&)>& AAntes = {});
};

}  // namespace orvo::nfse
