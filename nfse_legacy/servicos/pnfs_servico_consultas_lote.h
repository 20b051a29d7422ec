// nfse_legacy/servicos/pnfs_servico_consultas_lote.h — the situation of a sent batch, asked again
// with the configured pauses while the municipality has not processed it, and turned into a
// result, a situation text for every note and the error texts.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_integrador.h"
#include "nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNFSeConsultarSituacaoLoteRPS : public TNFSeWebService {
 public:
  TNFSeConsultarSituacaoLoteRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeConsultarSituacaoLoteRPS() override;

  // The protocol of the batch (the base's) and its number: set by the caller, kept by Clear.
  void SetProtocolo(const std::string& AValue) { FProtocolo = AValue; }
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  // The situation code of the last answer.
  const std::string& Situacao() const { return FSituacao; }
  // The last answer as read.
  TretSitLote* RetSitLote() const { return FRetSitLote.get(); }
  void SetRetSitLote(std::unique_ptr<TretSitLote> AValue) { FRetSitLote = std::move(AValue); }

  // The pauses between the queries: real sleeps unless Dormir is set (tests count them).
  dfe::TEsperaIntegrador Espera;

  // Waits AguardarConsultaRet, asks, and while the batch is still waiting asks again after the
  // interval (one second at the least), at most Tentativas more times; the component is idle
  // again however the loop ends, and a failed query ends it with its exception. The result is
  // the evaluation of the last answer: true unless it carried errors that count. A stop of the
  // program (rtl::WaitsInterrupted) during a pause, or before a query, ends the loop at once: no
  // query goes out after it, the result is false and Msg says the batch was not confirmed.
  bool Executar() override;
  // Whether the last Executar was cut by a stop of the program.
  bool Interrompida() const { return FInterrompida; }
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // Reads one answer; true while the batch still waits to be processed.
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  std::string CarimboArquivo() override { return FProtocolo; }
  std::string NomeDaClasse() const override { return "TNFSeConsultarSituacaoLoteRPS"; }

  // Msg, aMsg and the notes' situation from the last answer; the result of Executar.
  bool AvaliarSituacao();

 private:
  std::string FNumeroLote;
  std::string FSituacao;
  // Why the last answer is none of the batch asked for (it names another); empty when it is.
  std::string FOutroLote;
  std::unique_ptr<TretSitLote> FRetSitLote;
  bool FInterrompida = false;
};

// A sent batch queried by its protocol and number: the NFS-e the reply carries are merged into
// the note list, and the batch situation is kept for the caller that polls on it.
class TNFSeConsultarLoteRPS : public TNFSeWebService {
 public:
  TNFSeConsultarLoteRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeConsultarLoteRPS() override;

  void SetProtocolo(const std::string& AValue) { FProtocolo = AValue; }
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  // The batch situation of the last reply.
  const std::string& Situacao() const { return FSituacao; }

  // Also forgets the previous run's "not processed" flag (LoteNaoProc).
  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  // The protocol without blanks and punctuation names the saved files.
  std::string CarimboArquivo() override;
  std::string NomeDaClasse() const override { return "TNFSeConsultarLoteRPS"; }

 private:
  std::string FNumeroLote;
  std::string FSituacao;
};

// The corrections every query of the batch and its NFS-e shares: Tinus's root (`Raiz`) renamed
// "Arg" but in the two municipalities that keep it, and its test host in the test environment;
// DSFSJC's ABRASF namespace written with one slash.
std::string CorrigirConsultaNFSe(std::string Msg, TnfseProvedor Provedor, int Municipio, bool Homologacao,
                                 const std::string& Raiz);
// The signature's Id attribute closed, as the signer writes it into the start tag: the queries'
// locator ends inside its open value ("Id=\"consultar"), which would leave the tag unparseable.
std::string AtributoAssinaturaConsultaNFSe(const std::string& Atributo);

// The situation text of a batch code as the provider names it.
std::string TextoSituacaoLoteNFSe(TnfseProvedor AProvedor, const std::string& ACodigo);

}  // namespace orvo::nfse_legacy
