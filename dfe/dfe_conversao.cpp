// dfe/dfe_conversao.cpp — the fixed conversions of the shared fiscal enumerations.
#include "dfe/dfe_conversao.h"

#include "dfe/internal/conversao_tabelas.h"

namespace orvo::dfe {

using namespace tabelas;

std::string TipoImpressaoParaTexto(TOrvoTipoImpressao valor) {
  return kTipoImpressao.Codigo(valor);
}
TOrvoTipoImpressao TextoParaTipoImpressao(std::string_view texto) {
  return kTipoImpressao.Valor(texto);
}
std::string TipoAmbienteParaTexto(TOrvoTipoAmbiente valor) {
  return kTipoAmbiente.Codigo(valor);
}
TOrvoTipoAmbiente TextoParaTipoAmbiente(std::string_view texto) {
  return kTipoAmbiente.Valor(texto);
}
TOrvoTipoEmissao TextoParaTipoEmissao(std::string_view texto) {
  return kTipoEmissao.Valor(texto);
}
std::string ProcessoEmissaoParaTexto(TOrvoProcessoEmissao valor) {
  return kProcessoEmissao.Codigo(valor);
}
TOrvoProcessoEmissao TextoParaProcessoEmissao(std::string_view texto) {
  return kProcessoEmissao.Valor(texto);
}
std::string ModalParaTexto(TModal valor) { return kModal.Codigo(valor); }
TModal TextoParaModal(std::string_view texto) { return kModal.Valor(texto); }
std::string IndicadorParaTexto(TIndicador valor) { return kIndicador.Codigo(valor); }
TIndicador TextoParaIndicador(std::string_view texto) {
  return kIndicador.Valor(texto);
}
std::string IndicadorExParaTexto(TIndicadorEx valor) { return kIndicadorEx.Codigo(valor); }
TIndicadorEx TextoParaIndicadorEx(std::string_view texto) {
  return kIndicadorEx.Valor(texto);
}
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
TCSTIcms TextoParaCSTIcms(std::string_view texto) {
  return kCSTIcms.Valor(texto);
}
std::string CSTIcmsParaTexto(TCSTIcms valor) { return kCSTIcms.Codigo(valor); }

std::string TipoRodadoParaTexto(TTipoRodado valor) { return kTipoRodado.Codigo(valor); }
TTipoRodado TextoParaTipoRodado(std::string_view texto) {
  return kTipoRodado.Valor(texto);
}
std::string TipoCarroceriaParaTexto(TTipoCarroceria valor) {
  return kTipoCarroceria.Codigo(valor);
}
TTipoCarroceria TextoParaTipoCarroceria(std::string_view texto) {
  return kTipoCarroceria.Valor(texto);
}
std::string TpIntegraParaTexto(TtpIntegra valor) { return kTpIntegra.Codigo(valor); }
std::string UnidTranspParaTexto(TUnidTransp valor) { return kUnidTransp.Codigo(valor); }
TUnidTransp TextoParaUnidTransp(std::string_view texto) {
  return kUnidTransp.Valor(texto);
}
std::string UnidCargaParaTexto(TUnidCarga valor) { return kUnidCarga.Codigo(valor); }
TUnidCarga TextoParaUnidCarga(std::string_view texto) {
  return kUnidCarga.Valor(texto);
}
std::string TpPropParaTexto(TtpProp valor) { return kTpProp.Codigo(valor); }
TtpProp TextoParaTpProp(std::string_view texto) { return kTpProp.Valor(texto); }
std::string UnidMedParaTexto(TUnidMed valor) { return kUnidMed.Codigo(valor); }
TUnidMed TextoParaUnidMed(std::string_view texto) {
  return kUnidMed.Valor(texto);
}
std::string TipoNavegacaoParaTexto(TTipoNavegacao valor) {
  return kTipoNavegacao.Codigo(valor);
}
TTipoNavegacao TextoParaTipoNavegacao(std::string_view texto) {
  return kTipoNavegacao.Valor(texto);
}
std::string IndIEDestParaTexto(TindIEDest valor) { return kIndIEDest.Codigo(valor); }
TindIEDest TextoParaIndIEDest(std::string_view texto) {
  return kIndIEDest.Valor(texto);
}
std::string RegTribISSQNParaTexto(TRegTribISSQN valor) {
  return kRegTribISSQN.Codigo(valor);
}
std::string IndIncentivoParaTexto(TindIncentivo valor) {
  return kIndIncentivo.Codigo(valor);
}
std::string TpEnteGovParaTexto(TtpEnteGov valor) { return kTpEnteGov.Codigo(valor); }
TtpEnteGov TextoParaTpEnteGov(std::string_view texto) {
  return kTpEnteGov.Valor(texto);
}
std::string TpOperGovParaTexto(TtpOperGov valor) { return kTpOperGov.Codigo(valor); }
TtpOperGov TextoParaTpOperGov(std::string_view texto) {
  return kTpOperGov.Valor(texto);
}
std::string CSTIBSCBSParaTexto(TCSTIBSCBS valor) { return kCSTIBSCBS.Codigo(valor); }
TCSTIBSCBS TextoParaCSTIBSCBS(std::string_view texto) {
  return kCSTIBSCBS.Valor(texto);
}
std::string CCredPresParaTexto(TcCredPres valor) { return kCCredPres.Codigo(valor); }
TcCredPres TextoParaCCredPres(std::string_view texto) {
  return kCCredPres.Valor(texto);
}
std::string IndAceitacaoParaTexto(TIndAceitacao valor) {
  return kIndAceitacao.Codigo(valor);
}
TIndAceitacao TextoParaIndAceitacao(std::string_view texto) {
  return kIndAceitacao.Valor(texto);
}
std::string TipoEventoParaTexto(TOrvoTipoEvento valor) { return kTipoEvento.Codigo(valor); }

}  // namespace orvo::dfe
