// nfse_legacy/servicos/pnfs_servico_cancelar.h — the cancellation of an NFS-e at the municipality:
// the request (its identifier, the note groups some providers want, São Paulo's RSA signature of
// the registration and number, the municipality code by provider), signed as the provider file
// asks, and the reply read into the cancellation time, the provider's success mark and the
// municipality's messages.
#pragma once
#include <memory>
#include <string>

#include "nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNFSeCancelarNFSe : public TNFSeWebService {
 public:
  TNFSeCancelarNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeCancelarNFSe() override;

  // The NFS-e to cancel; when empty, the first note of the list gives it.
  const std::string& NumeroNFSe() const { return FNumeroNFSe; }
  void SetNumeroNFSe(const std::string& AValue) { FNumeroNFSe = AValue; }
  const std::string& CodigoVerificacao() const { return FCodigoVerificacao; }
  void SetCodigoVerificacao(const std::string& AValue) { FCodigoVerificacao = AValue; }
  const std::string& CodigoCancelamento() const { return FCodigoCancelamento; }
  void SetCodigoCancelamento(const std::string& AValue) { FCodigoCancelamento = AValue; }
  const std::string& MotivoCancelamento() const { return FMotivoCancelamento; }
  void SetMotivoCancelamento(const std::string& AValue) { FMotivoCancelamento = AValue; }
  // Used when the note list carries no batch number.
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  const std::string& SerieNFSe() const { return FSerieNFSe; }
  void SetSerieNFSe(const std::string& AValue) { FSerieNFSe = AValue; }
  const std::string& SerieRps() const { return FSerieRps; }
  void SetSerieRps(const std::string& AValue) { FSerieRps = AValue; }
  const std::string& NumeroRps() const { return FNumeroRps; }
  void SetNumeroRps(const std::string& AValue) { FNumeroRps = AValue; }
  double ValorNFSe() const { return FValorNFSe; }
  void SetValorNFSe(double AValue) { FValorNFSe = AValue; }
  // When the municipality cancelled the note (0 when the reply gives no time).
  rtl::TDateTime DataHora() const { return FDataHora; }
  // The number of the note the last reply confirmed cancelled; empty when it confirmed none. Of a
  // request that names several notes (Infisc's keys), the one the reply names.
  std::string NumeroNFSeCancelada() const { return FCancelada ? FNumeroConfirmado : std::string(); }
  // The reply read from the last exchange.
  TretCancNFSe* RetCancNFSe() const { return FRetCancNFSe.get(); }

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // True when the reply carries a cancellation time or the provider's success mark.
  bool TratarResposta() override;
  // The base's copies, then the extracted reply once more in the NFS-e folder, which keeps the
  // document of a cancellation the city confirmed: a refused one (a retry after a success
  // included) writes neither that copy nor over an earlier "<n>-can.xml" of the save folder.
  void GravarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  // The NFS-e number as a file name that stays in its folder (a number may carry "/").
  std::string CarimboArquivo() override;
  std::string NomeDaClasse() const override { return "TNFSeCancelarNFSe"; }

 private:
  // The note groups of the providers that list the notes to cancel in the request.
  void GerarNotasCancelamento();
  // São Paulo's signature of the registration and the NFS-e number, in Base64.
  std::string AssinaturaCancelamento(const std::string& AIM) const;

  std::string FNumeroNFSe, FCodigoVerificacao, FCodigoCancelamento, FMotivoCancelamento, FNumeroLote;
  std::string FSerieNFSe, FSerieRps, FNumeroRps;
  double FValorNFSe = 0;
  rtl::TDateTime FDataHora = 0;
  bool FCancelada = false;
  std::string FNumeroConfirmado;  // FNumeroNFSe, or the note of the request Infisc's reply names
  std::unique_ptr<TretCancNFSe> FRetCancNFSe;
};

}  // namespace orvo::nfse_legacy
