// nfse_legacy/servicos/pnfs_servico_enviar_sincrono.h — RPS sent to providers that answer at
// once: a batch of up to 50 to the synchronous batch service (the reply holds the NFS-e or a
// protocol to query later), or one RPS (three for a few providers) to the generate-NFS-e service,
// whose NFS-e land in the notes.
#pragma once
#include <memory>
#include <string>

#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNFSeEnviarSincrono : public TNFSeWebService {
 public:
  TNFSeEnviarSincrono(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeEnviarSincrono() override;

  // The batch number: set before Executar, replaced by the one a receipt carries.
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  // True when the reply carried the NFS-e themselves, merged into the notes; false when it was
  // a receipt with a protocol.
  bool NotaRetornada() const { return FNotaRetornada; }
  TretEnvLote* RetEnvLote() const { return FRetEnvLote.get(); }
  void SetRetEnvLote(std::unique_ptr<TretEnvLote> AValue) { FRetEnvLote = std::move(AValue); }

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  std::string CarimboArquivo() override { return FNumeroLote; }
  std::string NomeDaClasse() const override { return "TNFSeEnviarSincrono"; }

 private:
  std::string FNumeroLote;
  bool FNotaRetornada = false;
  std::unique_ptr<TretEnvLote> FRetEnvLote;
};

class TNFSeGerarNFSe : public TNFSeWebService {
 public:
  TNFSeGerarNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeGerarNFSe() override;

  const std::string& NumeroRps() const { return FNumeroRps; }
  void SetNumeroRps(const std::string& AValue) { FNumeroRps = AValue; }
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  const std::string& Situacao() const { return FSituacao; }

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  // The NFS-e of the reply merged into the notes; the provider's success rule.
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  std::string CarimboArquivo() override { return FNumeroRps; }
  std::string NomeDaClasse() const override { return "TNFSeGerarNFSe"; }

 private:
  std::string FNumeroRps;
  std::string FNumeroLote;
  std::string FSituacao;
};

}  // namespace orvo::nfse_legacy
