// dfe/dfe_conversao.cpp — the fixed conversions of the shared fiscal enumerations.
#include "dfe/dfe_conversao.h"

#include "dfe/conversao_tabelas.h"
#include "foundation/base.h"

namespace orvo::dfe {

namespace tabelas {
void ValorInvalido(std::string_view tipo, std::string_view texto) {
  std::string mensagem = "Valor string inválido para ";
  mensagem.append(tipo).append(": ").append(texto);
  throw foundation::EOrvoConversaoEnumeradoException(mensagem);
}
}  // namespace tabelas

namespace detail {
namespace {

// Reads one code point of UTF-8 at `i` and moves past it; a byte that starts no valid
// sequence stands for itself, so any byte text can be compared.
char32_t LerCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t extra = b0 >= 0xF0 && b0 <= 0xF4  ? 3
                            : b0 >= 0xE0 && b0 < 0xF0 ? 2
                            : b0 >= 0xC2 && b0 < 0xE0 ? 1
                                                      : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b0;
  }
  char32_t cp = b0 & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Lower case of the letters Portuguese texts use: ASCII and Latin-1 (À-Þ but the sign ×).
char32_t Minuscula(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

}  // namespace

bool MesmoTextoSemCaixa(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Minuscula(LerCodePoint(a, i)) != Minuscula(LerCodePoint(b, j))) return false;
  return i == a.size() && j == b.size();
}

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
