// nfse_legacy/servicos/pnfs_servico_substituir.h — the substitution of an issued NFS-e by the RPS
// of the note list in one request: the cancellation of the old NFS-e, signed as a cancellation,
// and the new RPS inside the substitution group; the reply's NFS-e are merged into the notes.
#pragma once
#include <string>

#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TretSubsNFSe;

class TNFSeSubstituirNFSe : public TNFSeWebService {
 public:
  TNFSeSubstituirNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeSubstituirNFSe() override;

  // The NFS-e being replaced.
  const std::string& NumeroNFSe() const { return FNumeroNFSe; }
  void SetNumeroNFSe(const std::string& AValue) { FNumeroNFSe = AValue; }
  const std::string& CodigoCancelamento() const { return FCodigoCancelamento; }
  void SetCodigoCancelamento(const std::string& AValue) { FCodigoCancelamento = AValue; }
  const std::string& MotivoCancelamento() const { return FMotivoCancelamento; }
  void SetMotivoCancelamento(const std::string& AValue) { FMotivoCancelamento = AValue; }
  // The number of the new RPS.
  const std::string& NumeroRps() const { return FNumeroRps; }
  void SetNumeroRps(const std::string& AValue) { FNumeroRps = AValue; }
  rtl::TDateTime DataHora() const { return FDataHora; }
  const std::string& Situacao() const { return FSituacao; }
  TretSubsNFSe* NFSeRetorno() const { return FNFSeRetorno; }

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // The result of merging the reply's NFS-e into the notes.
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  // The NFS-e number as a file name that stays in its folder (a number may carry "/").
  std::string CarimboArquivo() override;
  std::string NomeDaClasse() const override { return "TNFSeSubstituirNFSe"; }

 private:
  std::string FNumeroNFSe, FCodigoCancelamento, FMotivoCancelamento, FNumeroRps;
  rtl::TDateTime FDataHora = 0;
  std::string FSituacao;
  TretSubsNFSe* FNFSeRetorno = nullptr;  // not filled by this service
};

}  // namespace orvo::nfse_legacy
