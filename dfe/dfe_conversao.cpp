// dfe/dfe_conversao.cpp — the fixed conversions of the shared fiscal enumerations.
#include "dfe/dfe_conversao.h"

#include "dfe/conversao_tabelas.h"
#include "foundation/base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace tabelas {
void ValorInvalido(std::string_view tipo, std::string_view texto) {
  std::string mensagem = "Valor string inválido para ";
  mensagem.append(tipo).append(": ").append(texto);
  throw foundation::EOrvoConversaoEnumeradoException(mensagem);
}
}  // namespace tabelas

namespace detail {

bool MesmoTextoSemCaixa(std::string_view a, std::string_view b) { return orvo::rtl::SameText(a, b); }

}  // namespace detail

using namespace tabelas;

std::string TipoImpressaoParaTexto(TOrvoTipoImpressao valor) {
  return CodigoNaOrdem(kTipoImpressao, valor);
}
TOrvoTipoImpressao TextoParaTipoImpressao(std::string_view texto) {
  return ValorExato(kTipoImpressao, texto, "TOrvoTipoImpressao");
}
std::string TipoAmbienteParaTexto(TOrvoTipoAmbiente valor) {
  return CodigoNaOrdem(kTipoAmbiente, valor);
}
TOrvoTipoAmbiente TextoParaTipoAmbiente(std::string_view texto) {
  return ValorExato(kTipoAmbiente, texto, "TOrvoTipoAmbiente");
}
TOrvoTipoEmissao TextoParaTipoEmissao(std::string_view texto) {
  return ValorExato(kTipoEmissao, texto, "TOrvoTipoEmissao");
}
std::string ProcessoEmissaoParaTexto(TOrvoProcessoEmissao valor) {
  return CodigoNaOrdem(kProcessoEmissao, valor);
}
TOrvoProcessoEmissao TextoParaProcessoEmissao(std::string_view texto) {
  return ValorExato(kProcessoEmissao, texto, "TOrvoProcessoEmissao");
}
std::string ModalParaTexto(TModal valor) { return CodigoNaOrdem(kModal, valor); }
TModal TextoParaModal(std::string_view texto) { return ValorExato(kModal, texto, "TModal"); }
std::string IndicadorParaTexto(TIndicador valor) { return CodigoNaOrdem(kIndicador, valor); }
TIndicador TextoParaIndicador(std::string_view texto) {
  return ValorExato(kIndicador, texto, "TIndicador");
}
std::string IndicadorExParaTexto(TIndicadorEx valor) { return CodigoNaOrdem(kIndicadorEx, valor); }
TIndicadorEx TextoParaIndicadorEx(std::string_view texto) {
  return ValorExato(kIndicadorEx, texto, "TIndicadorEx");
}
std::string TipoNFeParaTexto(TTipoNFe valor) { return CodigoNaOrdem(kTipoNFe, valor); }
std::string OrigemMercadoriaParaTexto(TOrigemMercadoria valor) {
  return CodigoNaOrdem(kOrigemMercadoria, valor);
}
std::string CSOSNIcmsParaTexto(TCSOSNIcms valor) { return CodigoNaOrdem(kCSOSNIcms, valor); }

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

std::string CSTPisParaTexto(TCSTPis valor) { return CodigoNaOrdem(kCSTPis, valor); }
std::string CSTCofinsParaTexto(TCSTCofins valor) { return CodigoNaOrdem(kCSTCofins, valor); }

std::string CSTIcmsParaTag(TCSTIcms valor) {
  return CodigoNaOrdem(kCSTIcms, valor, &TEntradaCSTIcms::tag);
}
TCSTIcms TextoParaCSTIcms(std::string_view texto) {
  return ValorExato(kCSTIcms, texto, "TCSTIcms", &TEntradaCSTIcms::texto);
}

std::string TipoRodadoParaTexto(TTipoRodado valor) { return CodigoNaOrdem(kTipoRodado, valor); }
TTipoRodado TextoParaTipoRodado(std::string_view texto) {
  return ValorExato(kTipoRodado, texto, "TTipoRodado");
}
std::string TipoCarroceriaParaTexto(TTipoCarroceria valor) {
  return CodigoNaOrdem(kTipoCarroceria, valor);
}
TTipoCarroceria TextoParaTipoCarroceria(std::string_view texto) {
  return ValorExato(kTipoCarroceria, texto, "TTipoCarroceria");
}
std::string TpIntegraParaTexto(TtpIntegra valor) { return CodigoNaOrdem(kTpIntegra, valor); }
std::string UnidTranspParaTexto(TUnidTransp valor) { return CodigoNaOrdem(kUnidTransp, valor); }
TUnidTransp TextoParaUnidTransp(std::string_view texto) {
  return ValorExato(kUnidTransp, texto, "TUnidTransp");
}
std::string UnidCargaParaTexto(TUnidCarga valor) { return CodigoNaOrdem(kUnidCarga, valor); }
TUnidCarga TextoParaUnidCarga(std::string_view texto) {
  return ValorExato(kUnidCarga, texto, "TUnidCarga");
}
std::string TpPropParaTexto(TtpProp valor) { return CodigoNaOrdem(kTpProp, valor); }
TtpProp TextoParaTpProp(std::string_view texto) { return ValorExato(kTpProp, texto, "TtpProp"); }
std::string UnidMedParaTexto(TUnidMed valor) { return CodigoNaOrdem(kUnidMed, valor); }
TUnidMed TextoParaUnidMed(std::string_view texto) {
  return ValorExato(kUnidMed, texto, "TUnidMed");
}
std::string TipoNavegacaoParaTexto(TTipoNavegacao valor) {
  return CodigoNaOrdem(kTipoNavegacao, valor);
}
TTipoNavegacao TextoParaTipoNavegacao(std::string_view texto) {
  return ValorExato(kTipoNavegacao, texto, "TTipoNavegacao");
}
std::string IndIEDestParaTexto(TindIEDest valor) { return CodigoNaOrdem(kIndIEDest, valor); }
TindIEDest TextoParaIndIEDest(std::string_view texto) {
  return ValorExato(kIndIEDest, texto, "TindIEDest");
}
std::string RegTribISSQNParaTexto(TRegTribISSQN valor) {
  return CodigoNaOrdem(kRegTribISSQN, valor);
}
std::string IndIncentivoParaTexto(TindIncentivo valor) {
  return CodigoNaOrdem(kIndIncentivo, valor);
}
std::string TpEnteGovParaTexto(TtpEnteGov valor) { return CodigoNaOrdem(kTpEnteGov, valor); }
TtpEnteGov TextoParaTpEnteGov(std::string_view texto) {
  return ValorExato(kTpEnteGov, texto, "TtpEnteGov");
}
std::string TpOperGovParaTexto(TtpOperGov valor) { return CodigoNaOrdem(kTpOperGov, valor); }
TtpOperGov TextoParaTpOperGov(std::string_view texto) {
  return ValorExato(kTpOperGov, texto, "TtpOperGov");
}
std::string CSTIBSCBSParaTexto(TCSTIBSCBS valor) { return CodigoNaOrdem(kCSTIBSCBS, valor); }
TCSTIBSCBS TextoParaCSTIBSCBS(std::string_view texto) {
  return ValorExato(kCSTIBSCBS, texto, "TCSTIBSCBS");
}
std::string CCredPresParaTexto(TcCredPres valor) { return CodigoNaOrdem(kCCredPres, valor); }
TcCredPres TextoParaCCredPres(std::string_view texto) {
  return ValorExato(kCCredPres, texto, "TcCredPres");
}
std::string IndAceitacaoParaTexto(TIndAceitacao valor) {
  return CodigoNaOrdem(kIndAceitacao, valor);
}
TIndAceitacao TextoParaIndAceitacao(std::string_view texto) {
  return ValorExato(kIndAceitacao, texto, "TIndAceitacao");
}
std::string TipoEventoParaTexto(TOrvoTipoEvento valor) { return CodigoNaOrdem(kTipoEvento, valor); }

}  // namespace orvo::dfe
