// nfse/providers/assessorpublico/nfse_provider_assessorpublico.h — the AssessorPublico provider and
// its web service.
//
// AssessorPublico takes RPS batches asynchronously, answers batch and NFS-e queries and cancels
// NFS-e, all through one SOAP 1.1 operation, "Nfse.Execute": the operation number (1 send,
// 2 cancellation, 3 batch query, 4 NFS-e query), the web-service user, the lower-case hex MD5 of the
// password's Windows-1252 bytes and the request document escaped as text. Every request is a small
// "NFSE" document naming the emitter by its property code ("CodigoImobiliario") or, without one,
// its municipal registration. The replies are a "Mensagem" holding a protocol, "INCONSISTENCIA"
// messages or the NFS-e "NOTA" documents.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The SOAP action of every operation.
inline constexpr const char* kAssessorPublicoAcao = "nfseaction/ANFSE.Execute";
// The namespace the "nfse" prefix is bound to.
inline constexpr const char* kAssessorPublicoNameSpace = "nfse";

// The client is its table (nfse_provider_assessorpublico.cpp): each operation carries its number,
// "nfse:Usuario" (the user, escaped) and "nfse:Senha" (the password's digest) of the current
// configuration; the copy saved with the notes has the digest masked (the city takes the digest as
// the password).
const TTabelaCliente& TabelaAssessorPublico(TOrvoNFSeX& AOwner);
std::string DeclaracaoAssessorPublico(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceAssessorPublico = TClienteDaTabela<&TabelaAssessorPublico, &DeclaracaoAssessorPublico>;

class TOrvoNFSeProviderAssessorPublico : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The "NOTA" element of the RPS alone.
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "NFSE" with the identification (competence month and year of the first RPS, the inscription,
  // the layout version) and the "NOTAS".
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  // Every message element under the parent as an error without a code, its "ERRO" the text.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  // "CodigoImobiliario" of the emitter, or its "InscMun" without one.
  std::string Inscricao() const;
  // The identification of a request: the inscription followed by the given elements.
  std::string PedidoIdentificado(const std::string& AElementos) const;
  // The NFS-e of a batch or NFS-e query reply stored in their notes and saved.
  void LerNotasDaConsulta(TNFSeWebserviceResponse& Response);
};

}  // namespace orvo::nfse
