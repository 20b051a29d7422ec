// dfe/dfe_conversao.cpp — the fixed conversions of the shared fiscal enumerations.
#include "dfe/dfe_conversao.h"

#include "dfe/internal/conversao_tabelas.h"

namespace orvo::dfe {

using namespace tabelas;

// The converters of the enumerations, each a line over its table: the code, the strict reading.
ORVO_CONVERSAO_ESTRITA(kTipoImpressao, TipoImpressaoParaTexto, TextoParaTipoImpressao)
ORVO_CONVERSAO_ESTRITA(kTipoAmbiente, TipoAmbienteParaTexto, TextoParaTipoAmbiente)
TOrvoTipoEmissao TextoParaTipoEmissao(std::string_view texto) {
  return kTipoEmissao.Valor(texto);
}
ORVO_CONVERSAO_ESTRITA(kProcessoEmissao, ProcessoEmissaoParaTexto, TextoParaProcessoEmissao)
ORVO_CONVERSAO_ESTRITA(kModal, ModalParaTexto, TextoParaModal)
ORVO_CONVERSAO_ESTRITA(kIndicador, IndicadorParaTexto, TextoParaIndicador)
ORVO_CONVERSAO_ESTRITA(kIndicadorEx, IndicadorExParaTexto, TextoParaIndicadorEx)
std::string TipoNFeParaTexto(TTipoNFe valor) { return kTipoNFe.Codigo(valor); }
std::string OrigemMercadoriaParaTexto(TOrigemMercadoria valor) {
  return kOrigemMercadoria.Codigo(valor);
}
std::string CSOSNIcmsParaTexto(TCSOSNIcms valor) { return kCSOSNIcms.Codigo(valor); }

std::string CSOSNIcmsParaGrupo(TCSOSNIcms valor) {
  switch (valor) {
    case TCSOSNIcms::csosn101:
      return "101";
    case TCSOSNIcms::csosn102:
    case TCSOSNIcms::csosn103:
    case TCSOSNIcms::csosn300:
    case TCSOSNIcms::csosn400:
      return "102";
    case TCSOSNIcms::csosn201:
      return "201";
    case TCSOSNIcms::csosn202:
    case TCSOSNIcms::csosn203:
      return "202";
    case TCSOSNIcms::csosn500:
      return "500";
    case TCSOSNIcms::csosn900:
      return "900";
    default:
      return "";
  }
}

std::string CSTPisParaTexto(TCSTPis valor) { return kCSTPis.Codigo(valor); }
std::string CSTCofinsParaTexto(TCSTCofins valor) { return kCSTCofins.Codigo(valor); }

std::string CSTIcmsParaTag(TCSTIcms valor) {
  return kCSTIcmsTag.Codigo(valor);
}
ORVO_CONVERSAO_ESTRITA(kCSTIcms, CSTIcmsParaTexto, TextoParaCSTIcms)

ORVO_CONVERSAO_ESTRITA(kTipoRodado, TipoRodadoParaTexto, TextoParaTipoRodado)
ORVO_CONVERSAO_ESTRITA(kTipoCarroceria, TipoCarroceriaParaTexto, TextoParaTipoCarroceria)
std::string TpIntegraParaTexto(TtpIntegra valor) { return kTpIntegra.Codigo(valor); }
ORVO_CONVERSAO_ESTRITA(kUnidTransp, UnidTranspParaTexto, TextoParaUnidTransp)
ORVO_CONVERSAO_ESTRITA(kUnidCarga, UnidCargaParaTexto, TextoParaUnidCarga)
ORVO_CONVERSAO_ESTRITA(kTpProp, TpPropParaTexto, TextoParaTpProp)
ORVO_CONVERSAO_ESTRITA(kUnidMed, UnidMedParaTexto, TextoParaUnidMed)
ORVO_CONVERSAO_ESTRITA(kTipoNavegacao, TipoNavegacaoParaTexto, TextoParaTipoNavegacao)
ORVO_CONVERSAO_ESTRITA(kIndIEDest, IndIEDestParaTexto, TextoParaIndIEDest)
std::string RegTribISSQNParaTexto(TRegTribISSQN valor) {
  return kRegTribISSQN.Codigo(valor);
}
std::string IndIncentivoParaTexto(TindIncentivo valor) {
  return kIndIncentivo.Codigo(valor);
}
ORVO_CONVERSAO_ESTRITA(kTpEnteGov, TpEnteGovParaTexto, TextoParaTpEnteGov)
ORVO_CONVERSAO_ESTRITA(kTpOperGov, TpOperGovParaTexto, TextoParaTpOperGov)
ORVO_CONVERSAO_ESTRITA(kCSTIBSCBS, CSTIBSCBSParaTexto, TextoParaCSTIBSCBS)
ORVO_CONVERSAO_ESTRITA(kCCredPres, CCredPresParaTexto, TextoParaCCredPres)
ORVO_CONVERSAO_ESTRITA(kIndAceitacao, IndAceitacaoParaTexto, TextoParaIndAceitacao)
std::string TipoEventoParaTexto(TOrvoTipoEvento valor) { return kTipoEvento.Codigo(valor); }

}  // namespace orvo::dfe
