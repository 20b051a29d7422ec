// nfse_legacy/servicos/pnfs_servico_consultas_rps.h — the NFS-e of one RPS (number, series and
// type), or of the notes held in the list for the providers that ask by them, queried and merged
// into the note list.
#pragma once
#include <cstdint>
#include <string>

#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNFSeConsultarNFSeRPS : public TNFSeWebService {
 public:
  TNFSeConsultarNFSeRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeConsultarNFSeRPS() override;

  const std::string& NumeroRps() const { return FNumeroRps; }
  void SetNumeroRps(const std::string& AValue) { FNumeroRps = AValue; }
  const std::string& Serie() const { return FSerie; }
  void SetSerie(const std::string& AValue) { FSerie = AValue; }
  const std::string& Tipo() const { return FTipo; }
  void SetTipo(const std::string& AValue) { FTipo = AValue; }
  const std::string& NumeroLote() const { return FNumeroLote; }
  void SetNumeroLote(const std::string& AValue) { FNumeroLote = AValue; }
  int32_t CodMunicipioTOM() const { return FCodMunicipioTOM; }
  void SetCodMunicipioTOM(int32_t AValue) { FCodMunicipioTOM = AValue; }

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  // The RPS asked for, when the query names one by its number.
  const TIdentificacaoRps* RpsPedido() const override;
  std::string MontarMsgLog() override { return FaMsg; }
  std::string CarimboArquivo() override { return FNumeroRps + FSerie; }
  std::string NomeDaClasse() const override { return "TNFSeConsultarNFSeRPS"; }
  // The query's body as the generator writes it for the provider; empty where the provider's
  // layout has no such request, and the query is then refused before anything is sent.
  virtual std::string CorpoDaConsulta(TNFSeG& AGerador);

 private:
  // The note groups of the providers that ask by the notes of the list.
  std::string GruposDasNotas();

  std::string FNumeroRps, FSerie, FTipo, FNumeroLote;
  TIdentificacaoRps FRpsPedido;
  int32_t FCodMunicipioTOM = 0;
};

}  // namespace orvo::nfse_legacy
