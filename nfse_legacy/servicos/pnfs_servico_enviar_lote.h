// nfse_legacy/servicos/pnfs_servico_enviar_lote.h — the batch of RPS of the note list sent to the
// municipality as one signed and schema-checked message, only generated and saved, or sent to the
// provider's test service; the receipt fills protocol, receipt time and, for some providers, the
// NFS-e keys of every note.
#pragma once
#include <memory>
#include <string>

#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNotasFiscais;

// The figures of a batch over its first `quantidade` notes: the earliest and latest issue dates
// (both from the first note on), the sums of the services, deductions, ISS, retained ISS and
// retained taxes, and how many of the retained taxes' rates are above zero. The batch header of
// a synchronous send carries them as the asynchronous batch's does.
struct TFigurasDoLote {
  rtl::TDateTime DataInicial = 0, DataFinal = 0;
  rtl::Currency Servicos, Deducoes, Iss, IssRetido, Tributos;
  int Aliquotas = 0;
};
TFigurasDoLote FigurasDoLote(TNotasFiscais& ANotas, int AQuantidade);

struct TParamEnvelope;

class TNFSeEnviarLoteRPS : public TNFSeWebService {
 public:
  TNFSeEnviarLoteRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeEnviarLoteRPS() override;

  // The batch number: set before Executar, replaced by the one the receipt carries.
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  // The most RPS one batch may hold.
  int32_t qMaxRps() const { return FqMaxRps; }
  void SetqMaxRps(int32_t AValue) { FqMaxRps = AValue; }
  // The receipt read from the last reply.
  TretEnvLote* RetEnvLote() const { return FRetEnvLote.get(); }
  void SetRetEnvLote(std::unique_ptr<TretEnvLote> AValue) { FRetEnvLote = std::move(AValue); }

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  // Checks the count, collects the RPS, writes the body between the provider's tags, signs and
  // validates it when the provider has an envelope for it, and applies the provider corrections.
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  std::string CarimboArquivo() override { return FNumeroLote; }
  std::string NomeDaClasse() const override { return "TNFSeEnviarLoteRPS"; }

  // The batch message from the group's options; `Teste` for the test send's variant.
  void MontarLote(const TParamEnvelope& AParam, const std::string& AServico, int32_t AMaximo, bool Teste);

  std::string FNumeroLote;
  int32_t FqMaxRps = 50;
  std::unique_ptr<TretEnvLote> FRetEnvLote;
};

// Builds and saves the batch as the send would, without sending it.
class TNFSeGerarLoteRPS : public TNFSeEnviarLoteRPS {
 public:
  using TNFSeEnviarLoteRPS::TNFSeEnviarLoteRPS;

  // Rename the batch element to its synchronous form (after signing).
  bool Sincrono() const { return FSincrono; }
  void SetSincrono(bool AValue) { FSincrono = AValue; }

  // Prepares, builds, wraps and saves the batch; never transmits. True once the batch is built.
  bool Executar() override;
  void Clear() override;

 protected:
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string NomeDaClasse() const override { return "TNFSeGerarLoteRPS"; }

 private:
  bool FSincrono = false;
};

// The batch sent to the provider's test service.
class TNFSeTesteEnvioLoteRPS : public TNFSeEnviarLoteRPS {
 public:
  using TNFSeEnviarLoteRPS::TNFSeEnviarLoteRPS;

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string NomeDaClasse() const override { return "TNFSeTesteEnvioLoteRPS"; }
};

}  // namespace orvo::nfse_legacy
