// nfse_legacy/servicos/pnfs_servico_consultas_nfse.h — the NFS-e the company issued, asked by
// issue period, number, taker, intermediary, series, batch and page as far as the provider's
// layout takes each criterion, and merged into the note list. One page per run.
#pragma once
#include <cstdint>
#include <string>

#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNFSeConsultarNFSe : public TNFSeWebService {
 public:
  TNFSeConsultarNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFSeConsultarNFSe() override;

  // The criteria: kept from one run to the next until the caller sets them again.
  rtl::TDateTime DataInicial = 0;
  rtl::TDateTime DataFinal = 0;
  std::string NumeroNFSe;
  int32_t Pagina = 0;
  std::string CNPJTomador, IMTomador;
  std::string NomeInter, CNPJInter, IMInter;
  std::string Serie;
  std::string NumeroLote;

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override { return FaMsg; }
  // The two dates as "yyyymmdd", joined.
  std::string CarimboArquivo() override;
  std::string NomeDaClasse() const override { return "TNFSeConsultarNFSe"; }
};

}  // namespace orvo::nfse_legacy
