#include "monitor/nfe/componente_nfe.h"

#include "dfe/dfe.h"
#include "dfe/qzd_conversao.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {


TAjustesWebServiceNFe LerWebServiceNFe(const TControlesConfiguracao& controles) {
  return {LerConexaoDFe(controles), controles.cbVersaoWS, orvo::rtl::Trim(controles.edtToken),
          orvo::rtl::Trim(controles.edtIdToken)};
}

void AplicarWebServiceNFe(const TAjustesWebServiceNFe& a, orvo::nfe::TConfiguracoesNFe& conf,
                          TControlesConfiguracao* campos) {
  AplicarConexaoDFe(a.Conexao, conf, campos);
  // A layout version outside the list keeps the configured one.
  bool ok = false;
  const auto versao = orvo::nfe::TextToVersaoDFNFe(ok, a.VersaoWS);
  if (ok) conf.Geral().SetVersaoDF(versao);

  conf.Geral().SetCSC(a.CSC);
  conf.Geral().SetIdCSC(a.IdCSC);
}

void AplicarWebServiceNFe(TControlesConfiguracao& controles, orvo::nfe::TConfiguracoesNFe& conf) {
  AplicarWebServiceNFe(LerWebServiceNFe(controles), conf, &controles);
}

void AplicarArquivosNFe(orvo::nfe::TConfiguracoesNFe& conf, const std::string& pasta_documentos) {
  auto& arquivos = conf.Arquivos();
  arquivos.PathNFe = pasta_documentos;
  arquivos.PathInu = pasta_documentos;
  arquivos.PathEvento = pasta_documentos;
  arquivos.Salvar = true;
  arquivos.SetSepararPorMes(true);
  arquivos.AdicionarLiteral = true;
  arquivos.EmissaoPathNFe = true;
  arquivos.SalvarEvento = true;
  arquivos.SepararPorCNPJ = false;
  arquivos.SepararPorModelo = false;
  arquivos.SalvarApenasNFeProcessadas = true;
}

void AplicarSchemasNFe(orvo::nfe::TConfiguracoesNFe& conf, const std::string& pasta_programa) {
  conf.Arquivos().SetPathSchemas(pasta_programa + "schemas");
}


}  // namespace orvo::monitor
