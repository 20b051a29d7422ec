// dfe/dfe_conversao_test.cpp — the layout codes of the shared enumerations, both directions.
#include "dfe/dfe_conversao.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/base.h"

namespace orvo::dfe {
namespace {

using foundation::EOrvoConversaoEnumeradoException;

// The message a rejected text raises, or "" when it raised none.
template <class F>
std::string MensagemDe(F&& f) {
  try {
    f();
  } catch (const EOrvoConversaoEnumeradoException& e) {
    return e.what();
  }
  return "";
}

// Checks one enumeration against the codes the layouts give, in value order: each value
// writes its code and each code reads back its value; a value past the last has no code; an
// unknown text raises naming the type.
template <class E>
void ConfereCodigos(const std::string& tipo, const std::vector<std::string>& codigos,
                    std::string (*para_texto)(E), E (*texto_para)(std::string_view)) {
  SCOPED_TRACE(tipo);
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    const auto valor = static_cast<E>(i);
    if (para_texto) {
      EXPECT_EQ(para_texto(valor), codigos[i]) << "value " << i;
    }
    if (texto_para) {
      EXPECT_EQ(texto_para(codigos[i]), valor) << "code \"" << codigos[i] << '"';
    }
  }
  if (para_texto) {
    EXPECT_EQ(para_texto(static_cast<E>(codigos.size())), "");
    EXPECT_EQ(para_texto(static_cast<E>(255)), "");
  }
  if (texto_para) {
    EXPECT_EQ(MensagemDe([&] { texto_para("?"); }), "Valor string inválido para " + tipo + ": ?");
    EXPECT_NE(MensagemDe([&] { texto_para(" " + codigos.back()); }), "");
  }
}

std::vector<std::string> Sequencia(int de, int ate, int largura) {
  std::vector<std::string> codigos;
  for (int n = de; n <= ate; ++n) {
    std::string codigo = std::to_string(n);
    codigos.push_back(std::string(largura - codigo.size(), '0') + codigo);
  }
  return codigos;
}

TEST(Conversao, EveryEnumerationWritesAndReadsItsLayoutCodes) {
  ConfereCodigos<TOrvoTipoImpressao>("TOrvoTipoImpressao", Sequencia(0, 5, 1),
                                     TipoImpressaoParaTexto, TextoParaTipoImpressao);
  ConfereCodigos<TOrvoTipoAmbiente>("TOrvoTipoAmbiente", {"1", "2"}, TipoAmbienteParaTexto,
                                    TextoParaTipoAmbiente);
  ConfereCodigos<TOrvoTipoEmissao>("TOrvoTipoEmissao", Sequencia(1, 9, 1), nullptr,
                                   TextoParaTipoEmissao);
  ConfereCodigos<TOrvoProcessoEmissao>("TOrvoProcessoEmissao", Sequencia(0, 4, 1),
                                       ProcessoEmissaoParaTexto, TextoParaProcessoEmissao);
  ConfereCodigos<TModal>("TModal", Sequencia(1, 6, 2), ModalParaTexto, TextoParaModal);
  ConfereCodigos<TIndicador>("TIndicador", {"1", "0"}, IndicadorParaTexto, TextoParaIndicador);
  ConfereCodigos<TIndicadorEx>("TIndicadorEx", {"", "1", "0"}, IndicadorExParaTexto,
                               TextoParaIndicadorEx);
  ConfereCodigos<TTipoNFe>("TTipoNFe", {"0", "1"}, TipoNFeParaTexto, nullptr);
  auto origens = Sequencia(0, 9, 1);
  origens.push_back("");
  ConfereCodigos<TOrigemMercadoria>("TOrigemMercadoria", origens, OrigemMercadoriaParaTexto,
                                    nullptr);
  ConfereCodigos<TCSOSNIcms>(
      "TCSOSNIcms", {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"},
      CSOSNIcmsParaTexto, nullptr);
  auto cst_pis = Sequencia(1, 9, 2);
  for (const auto& faixa :
       {Sequencia(49, 56, 2), Sequencia(60, 67, 2), Sequencia(70, 75, 2), Sequencia(98, 99, 2)})
    cst_pis.insert(cst_pis.end(), faixa.begin(), faixa.end());
  ASSERT_EQ(cst_pis.size(), 33u);
  ConfereCodigos<TCSTPis>("TCSTPis", cst_pis, CSTPisParaTexto, nullptr);
  ConfereCodigos<TCSTCofins>("TCSTCofins", cst_pis, CSTCofinsParaTexto, nullptr);
  ConfereCodigos<TTipoRodado>("TTipoRodado", Sequencia(0, 6, 2), TipoRodadoParaTexto,
                              TextoParaTipoRodado);
  ConfereCodigos<TTipoCarroceria>("TTipoCarroceria", Sequencia(0, 5, 2), TipoCarroceriaParaTexto,
                                  TextoParaTipoCarroceria);
  ConfereCodigos<TtpIntegra>("TtpIntegra", {"", "1", "2"}, TpIntegraParaTexto, nullptr);
  ConfereCodigos<TUnidTransp>("TUnidTransp", Sequencia(1, 7, 1), UnidTranspParaTexto,
                              TextoParaUnidTransp);
  ConfereCodigos<TUnidCarga>("TUnidCarga", Sequencia(1, 4, 1), UnidCargaParaTexto,
                             TextoParaUnidCarga);
  ConfereCodigos<TtpProp>("TtpProp", Sequencia(0, 2, 1), TpPropParaTexto, TextoParaTpProp);
  ConfereCodigos<TUnidMed>("TUnidMed", Sequencia(0, 5, 2), UnidMedParaTexto, TextoParaUnidMed);
  ConfereCodigos<TTipoNavegacao>("TTipoNavegacao", {"0", "1"}, TipoNavegacaoParaTexto,
                                 TextoParaTipoNavegacao);
  ConfereCodigos<TindIEDest>("TindIEDest", {"1", "2", "9"}, IndIEDestParaTexto, TextoParaIndIEDest);
  ConfereCodigos<TRegTribISSQN>("TRegTribISSQN", {"1", "2", "3", "4", "5", "6", "0"},
                                RegTribISSQNParaTexto, nullptr);
  ConfereCodigos<TindIncentivo>("TindIncentivo", {"1", "2"}, IndIncentivoParaTexto, nullptr);
  ConfereCodigos<TtpEnteGov>("TtpEnteGov", {"", "1", "2", "3", "4", "5", "6"}, TpEnteGovParaTexto,
                             TextoParaTpEnteGov);
  ConfereCodigos<TtpOperGov>("TtpOperGov", {"", "1", "2", "3", "4"}, TpOperGovParaTexto,
                             TextoParaTpOperGov);
  ConfereCodigos<TCSTIBSCBS>("TCSTIBSCBS",
                             {"", "000", "010", "011", "200", "220", "221", "222", "400", "410",
                              "510", "515", "550", "620", "800", "810", "811", "820", "830"},
                             CSTIBSCBSParaTexto, TextoParaCSTIBSCBS);
  auto creditos = Sequencia(1, 13, 2);
  creditos.insert(creditos.begin(), "");
  ConfereCodigos<TcCredPres>("TcCredPres", creditos, CCredPresParaTexto, TextoParaCCredPres);
  ConfereCodigos<TIndAceitacao>("TIndAceitacao", {"0", "1"}, IndAceitacaoParaTexto,
                                TextoParaIndAceitacao);
}

TEST(Conversao, CstIcmsWritesPlainCodesAndReadsItsOwnCodes) {
  const std::vector<std::string> escrita = {"",   "00", "10", "20", "30", "40", "41", "45", "50",
                                            "51", "60", "70", "80", "81", "90", "90", "SN", "10",
                                            "90", "41", "60", "02", "15", "53", "61", "01", "12",
                                            "13", "14", "21", "72", "73", "74", "20"};
  const std::vector<std::string> leitura = {
      "",   "00", "10", "20", "30", "40",     "41",     "45",    "50",    "51",    "60", "70",
      "80", "81", "90", "91", "SN", "10part", "90part", "41rep", "60rep", "02",    "15", "53",
      "61", "01", "12", "13", "14", "21",     "72",     "73",    "74",    "20part"};
  ConfereCodigos<TCSTIcms>("TCSTIcms", escrita, CSTIcmsParaTag, nullptr);
  ConfereCodigos<TCSTIcms>("TCSTIcms", leitura, nullptr, TextoParaCSTIcms);
  ConfereCodigos<TCSTIcms>("TCSTIcms", leitura, CSTIcmsParaTexto, nullptr);  // the own codes, written
  EXPECT_EQ(MensagemDe([] { TextoParaCSTIcms("sn"); }), "Valor string inválido para TCSTIcms: sn");
}

TEST(Conversao, SimplesNacionalSituationsNameTheirGroup) {
  const std::array<const char*, 11> grupos = {"",    "101", "102", "102", "201", "202",
                                              "202", "102", "102", "500", "900"};
  for (std::size_t i = 0; i < grupos.size(); ++i)
    EXPECT_EQ(CSOSNIcmsParaGrupo(static_cast<TCSOSNIcms>(i)), grupos[i]) << i;
  EXPECT_EQ(CSOSNIcmsParaGrupo(static_cast<TCSOSNIcms>(255)), "");
}

TEST(Conversao, EventTypesWriteTheirSixDigitCode) {
  EXPECT_EQ(TipoEventoParaTexto(TOrvoTipoEvento::teNaoMapeado), "-99999");
  EXPECT_EQ(TipoEventoParaTexto(TOrvoTipoEvento::teCTeAutorizado), "000000");
  EXPECT_EQ(TipoEventoParaTexto(TOrvoTipoEvento::teCancVinculoPgto), "110301");
  EXPECT_EQ(TipoEventoParaTexto(static_cast<TOrvoTipoEvento>(96)), "");
}

enum class Regime { Normal, Simples };

TEST(GenericLookUps, FirstMatchReadsLastMatchWrites) {
  const std::array<std::string_view, 3> codigos = {"0", "1", "3"};
  const std::array<Regime, 3> valores = {Regime::Normal, Regime::Simples, Regime::Normal};
  bool ok = true;
  EXPECT_EQ(BuscarTextoPorEnumerado(Regime::Normal, codigos, valores), "3");
  EXPECT_EQ(ProcurarCodigoPorEnumerado(Regime::Simples, codigos, valores), "1");
  EXPECT_EQ(BuscarEnumeradoPorTexto(ok, "9", codigos, valores), Regime::Normal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ProcurarEnumeradoPorCodigo(ok, "1", codigos, valores), Regime::Simples);
  EXPECT_TRUE(ok);

  // "0" twice: the newer look-up stops at the first, the older one keeps the last.
  const std::vector<std::string> repetidos = {"0", "00", "0"};
  const std::vector<Regime> donos = {Regime::Normal, Regime::Normal, Regime::Simples};
  EXPECT_EQ(BuscarEnumeradoPorTexto(ok, "0", repetidos, donos), Regime::Normal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ProcurarEnumeradoPorCodigo(ok, "0", repetidos, donos), Regime::Simples);
  EXPECT_TRUE(ok);
}

TEST(GenericLookUps, CodesCompareIgnoringCaseOfAccentedLettersToo) {
  const std::array<std::string_view, 3> codigos = {"Ação", "ÉPOCA", "x"};
  const std::array<int, 3> valores = {10, 20, 30};
  struct {
    const char* texto;
    int valor;
    bool ok;
  } casos[] = {{"AÇÃO", 10, true},  {"época", 20, true}, {"X", 30, true},
               {"acao", 10, false}, {"Açã", 10, false},  {"", 10, false}};
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(BuscarEnumeradoPorTexto(ok, c.texto, codigos, valores), c.valor) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
}

TEST(GenericLookUps, EmptyOrUnevenListsAreSafe) {
  const std::vector<std::string> codigos = {"a", "b", "c"};
  const std::vector<int> valores = {1, 2};
  bool ok = true;
  EXPECT_EQ(ProcurarEnumeradoPorCodigo(ok, "c", codigos, valores), 1);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ProcurarCodigoPorEnumerado(2, codigos, valores), "b");
  EXPECT_EQ(ProcurarCodigoPorEnumerado(7, codigos, valores), "");
  EXPECT_EQ(BuscarEnumeradoPorTexto(ok, "a", std::vector<std::string>{}, std::vector<int>{}), 0);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace orvo::dfe
