// nfse_legacy/codes/pnfs_conversao_test.cpp
#include "nfse_legacy/codes/pnfs_conversao.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvo::nfse_legacy {
namespace {

// The codes a forward routine gives for the ordinals 0..quantidade-1, in order.
template <class E, class F>
std::vector<std::string> CodigosConversaoEmOrdem(int quantidade, F para) {
  std::vector<std::string> codigos;
  for (int i = 0; i < quantidade; ++i) codigos.push_back(para(static_cast<E>(i)));
  return codigos;
}

// Every code each forward routine writes, value by value in declaration order.
TEST(PnfsConversaoCodigos, EveryValueWritesItsLayoutCode) {
  using V = std::vector<std::string>;
  struct Caso {
    const char* rotina;
    V obtidos;
    V esperados;
  } casos[] = {
      {"StatusRPS", CodigosConversaoEmOrdem<TnfseStatusRPS>(2, StatusRPSNFSeParaTexto), {"1", "2"}},
      {"ExigibilidadeISS", CodigosConversaoEmOrdem<TnfseExigibilidadeISS>(8, ExigibilidadeISSNFSeParaTexto),
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"RegimeEspecial", CodigosConversaoEmOrdem<TnfseRegimeEspecialTributacao>(15, RegimeEspecialNFSeParaTexto),
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
      {"SimNao", CodigosConversaoEmOrdem<TnfseSimNao>(2, SimNaoNFSeParaTexto), {"1", "2"}},
      {"SimNaoLetra", CodigosConversaoEmOrdem<TnfseSimNao>(2, SimNaoNFSeParaLetra), {"S", "N"}},
      {"TipoRPS", CodigosConversaoEmOrdem<TnfseTipoRPS>(4, TipoRPSNFSeParaTexto), {"1", "2", "3", "0"}},
      {"CondicaoPagamento texto", CodigosConversaoEmOrdem<TnfseCondicaoPagamento>(5, CondicaoPagamentoNFSeParaTexto),
       {"A_VISTA", "NA_APRESENTACAO", "A_PRAZO", "CARTAO_CREDITO", "CARTAO_DEBITO"}},
      // The card conditions' number codes do not follow their declaration order.
      {"CondicaoPagamento número", CodigosConversaoEmOrdem<TnfseCondicaoPagamento>(5, CondicaoPagamentoNFSeParaCodigo),
       {"1", "2", "3", "5", "4"}},
      {"SituacaoTributaria", CodigosConversaoEmOrdem<TnfseSituacaoTributaria>(3, [](TnfseSituacaoTributaria t) {
         return SituacaoTributariaNFSeParaTexto(t);
       }),
       {"1", "2", "3"}},
      // The intermediary is written as no code.
      {"ResponsavelRetencao", CodigosConversaoEmOrdem<TnfseResponsavelRetencao>(3, ResponsavelRetencaoNFSeParaTexto),
       {"1", "2", ""}},
      {"TipoEmissao", CodigosConversaoEmOrdem<TnfseTEmissao>(2, TipoEmissaoNFSeParaLetra), {"N", "C"}},
      {"EmpreitadaGlobal", CodigosConversaoEmOrdem<TnfseTEmpreitadaGlobal>(2, EmpreitadaGlobalNFSeParaTexto), {"1", "2"}},
      {"Frete", CodigosConversaoEmOrdem<TnfseFrete>(2, FreteNFSeParaTexto), {"0", "1"}},
      {"TributacaoRPS", CodigosConversaoEmOrdem<TnfseTTributacaoRPS>(9, TributacaoRPSNFSeParaLetra),
       {"T", "F", "A", "B", "M", "N", "X", "V", "P"}},
      {"Canhoto", CodigosConversaoEmOrdem<TnfseCanhoto>(3, CanhotoNFSeParaTexto), {"0", "1", "2"}},
      {"RegRec", CodigosConversaoEmOrdem<TnfseRegRec>(10, RegRecNFSeParaCodigo),
       {"", "00", "02", "03", "04", "07", "08", "09", "11", "12"}},
      {"FrmRec", CodigosConversaoEmOrdem<TnfseFrmRec>(8, FrmRecNFSeParaCodigo), {"", "00", "01", "03", "04", "05", "06", "07"}},
      {"Operacao", CodigosConversaoEmOrdem<TOperacao>(5, OperacaoNFSeParaLetra), {"A", "B", "C", "D", "J"}},
      {"Tributacao", CodigosConversaoEmOrdem<TTributacao>(9, TributacaoNFSeParaLetra),
       {"C", "E", "F", "K", "N", "T", "G", "H", "M"}},
      {"Unidade", CodigosConversaoEmOrdem<TUnidade>(2, UnidadeNFSeParaTexto), {"1", "2"}},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtidos, c.esperados) << c.rotina;

  // A value outside its enumeration has no code.
  EXPECT_EQ(StatusRPSNFSeParaTexto(static_cast<TnfseStatusRPS>(2)), "");
  EXPECT_EQ(NaturezaOperacaoNFSeParaTexto(static_cast<TnfseNaturezaOperacao>(95)), "");
}

// The code of a nature of the operation is the number ending its name, not its ordinal.
TEST(PnfsConversaoCodigos, NatureCodesAreTheNumbersEndingTheNames) {
  const int numeros[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
                         17,  18,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,
                         64,  65,  66,  67,  68,  69,  70,  71,  72,  78,  79,  101, 102, 103, 104, 105,
                         106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 121, 201, 301,
                         501, 511, 512, 515, 521, 522, 539, 541, 549, 551, 601, 611, 612, 613, 615, 621,
                         622, 701, 711, 712, 901, 902, 911, 912, 921, 931, 951, 952, 971, 981, 991};
  ASSERT_EQ(std::size(numeros), 95u);
  for (int i = 0; i < 95; ++i)
    EXPECT_EQ(NaturezaOperacaoNFSeParaTexto(static_cast<TnfseNaturezaOperacao>(i)), std::to_string(numeros[i]))
        << "ordinal " << i;
  EXPECT_EQ(static_cast<int>(no78), 41);
  EXPECT_EQ(static_cast<int>(no991), 94);
}

// Value -> code -> value gives the value back with ok set, and code -> value -> code the code,
// for every pair; `naoVoltam` lists the codes that do not come back (a value written as the empty
// text, which reads as another value).
template <class Tabela, class Para, class De>
void ConfereIdaEVoltaConversao(const char* par, int quantidade, const Tabela& leitura, Para para, De de,
                      const std::set<std::string>& naoVoltam = {}) {
  using E = std::remove_cvref_t<decltype(leitura.Linhas()[0].valor)>;
  for (int i = 0; i < quantidade; ++i) {
    const auto valor = static_cast<E>(i);
    const std::string codigo = para(valor);
    if (naoVoltam.count(codigo)) continue;
    bool ok = false;
    EXPECT_EQ(de(ok, codigo), valor) << par << " ordinal " << i << " code \"" << codigo << '"';
    EXPECT_TRUE(ok) << par << " ordinal " << i;
  }
  for (const auto& linha : leitura.Linhas()) {
    const std::string codigo(linha.codigo);
    if (naoVoltam.count(codigo)) continue;
    bool ok = false;
    EXPECT_EQ(para(de(ok, codigo)), codigo) << par << " code \"" << codigo << '"';
    EXPECT_TRUE(ok) << par << " code \"" << codigo << '"';
  }
}

TEST(PnfsConversaoIdaEVolta, EveryPairReadsBackWhatItWrites) {
  ConfereIdaEVoltaConversao("StatusRPS", 2, kStatusRPSNFSe, StatusRPSNFSeParaTexto, TextoParaStatusRPSNFSe);
  ConfereIdaEVoltaConversao("NaturezaOperacao", 95, kNaturezaOperacaoNFSe, NaturezaOperacaoNFSeParaTexto,
                   TextoParaNaturezaOperacaoNFSe);
  ConfereIdaEVoltaConversao("ExigibilidadeISS", 8, kExigibilidadeISSNFSe, ExigibilidadeISSNFSeParaTexto,
                   TextoParaExigibilidadeISSNFSe);
  ConfereIdaEVoltaConversao("RegimeEspecial", 15, kRegimeEspecialNFSe, RegimeEspecialNFSeParaTexto,
                   TextoParaRegimeEspecialNFSe);
  ConfereIdaEVoltaConversao("SimNao", 2, kSimNaoNFSe, SimNaoNFSeParaTexto, TextoParaSimNaoNFSe);
  ConfereIdaEVoltaConversao("SimNaoLetra", 2, kSimNaoLetraNFSe, SimNaoNFSeParaLetra, LetraParaSimNaoNFSe);
  ConfereIdaEVoltaConversao("TipoRPS", 4, kTipoRPSNFSe, TipoRPSNFSeParaTexto, TextoParaTipoRPSNFSe);
  ConfereIdaEVoltaConversao("CondicaoPagamento", 5, kCondicaoPagamentoNFSe, CondicaoPagamentoNFSeParaTexto,
                   TextoParaCondicaoPagamentoNFSe);
  ConfereIdaEVoltaConversao("TributacaoRPS", 9, kTributacaoRPSNFSe, TributacaoRPSNFSeParaLetra, LetraParaTributacaoRPSNFSe);
  ConfereIdaEVoltaConversao("Operacao", 5, kOperacaoNFSe, OperacaoNFSeParaLetra, LetraParaOperacaoNFSe);
  ConfereIdaEVoltaConversao("Tributacao", 9, kTributacaoNFSe, TributacaoNFSeParaLetra, LetraParaTributacaoNFSe);
  ConfereIdaEVoltaConversao("Unidade", 2, kUnidadeNFSe, UnidadeNFSeParaTexto, TextoParaUnidadeNFSe);
  for (TnfseProvedor provedor : {proNenhum, proThema, proPublica, proAbacov2}) {
    ConfereIdaEVoltaConversao(
        "SituacaoTributaria", 3, kSituacaoTributariaNFSe,
        [provedor](TnfseSituacaoTributaria t) { return SituacaoTributariaNFSeParaTexto(t, provedor); },
        [provedor](bool& ok, std::string_view s) { return TextoParaSituacaoTributariaNFSe(ok, s, provedor); });
  }
  // The empty element reads as the provider withholding, which is written "2".
  ConfereIdaEVoltaConversao("ResponsavelRetencao", 3, kResponsavelRetencaoLeituraNFSe, ResponsavelRetencaoNFSeParaTexto,
                   TextoParaResponsavelRetencaoNFSe, {""});
}

// Adm's "IssRetido" is a yes/no field of its layout ("1" withheld, "2" not withheld): both
// directions agree, and a substitution is written as not withheld.
TEST(PnfsConversaoSituacaoTributaria, AdmWritesAndReadsTheSameYesNoCodes) {
  struct {
    TnfseSituacaoTributaria valor;
    const char* codigo;
    TnfseSituacaoTributaria lido;
  } casos[] = {
      {stRetencao, "1", stRetencao},
      {stNormal, "2", stNormal},
      {stSubstituicao, "2", stNormal},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(SituacaoTributariaNFSeParaTexto(c.valor, proAdm), c.codigo) << c.valor;
    bool ok = false;
    EXPECT_EQ(TextoParaSituacaoTributariaNFSe(ok, SituacaoTributariaNFSeParaTexto(c.valor, proAdm), proAdm), c.lido)
        << c.valor;
    EXPECT_TRUE(ok) << c.valor;
  }
  // "0" is no code of the field any more: it reads as not withheld, unrecognised.
  bool ok = true;
  EXPECT_EQ(TextoParaSituacaoTributariaNFSe(ok, "0", proAdm), stNormal);
  EXPECT_FALSE(ok);
}

// Centi writes the common codes but reads its notes' own: "0" not withheld, "1" withheld,
// "2" substitution, so its reading is not the inverse of its writing.
TEST(PnfsConversaoSituacaoTributaria, CentiReadsItsOwnCodes) {
  struct {
    TnfseProvedor provedor;
    const char* codigo;
    TnfseSituacaoTributaria esperado;
    bool ok;
  } casos[] = {
      {proCenti, "0", stNormal, true},       {proCenti, "1", stRetencao, true},
      {proCenti, "2", stSubstituicao, true}, {proCenti, "3", stNormal, false},
      {proNenhum, "3", stSubstituicao, true}, {proNenhum, "0", stRetencao, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(TextoParaSituacaoTributariaNFSe(ok, c.codigo, c.provedor), c.esperado) << c.provedor << ' ' << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.provedor << ' ' << c.codigo;
  }
  EXPECT_EQ(SituacaoTributariaNFSeParaTexto(stNormal, proCenti), "2");
}

// A reading as an ordinal with its ok flag, so one table can hold every reverse routine.
using LeitorConversao = std::function<int(bool&, std::string_view)>;
template <class F>
LeitorConversao ComoOrdinalConversao(F de) {
  return [de](bool& ok, std::string_view s) { return static_cast<int>(de(ok, s)); };
}

// A text that matches no code gives the value of the table's first row, which is not the same
// value in every table, with ok false. Whole texts are compared: blanks and leading zeros miss;
// texts outside ASCII (a broken one included) miss without raising.
TEST(PnfsConversaoLeitura, AMissGivesTheFirstRowValueWithOkFalse) {
  struct Caso {
    const char* rotina;
    LeitorConversao ler;
    int primeiraLinha;
    bool vazioEhCodigo = false;
  } casos[] = {
      {"TextoParaStatusRPSNFSe", ComoOrdinalConversao(TextoParaStatusRPSNFSe), srNormal},
      {"TextoParaNaturezaOperacaoNFSe", ComoOrdinalConversao(TextoParaNaturezaOperacaoNFSe), no0},
      {"TextoParaExigibilidadeISSNFSe", ComoOrdinalConversao(TextoParaExigibilidadeISSNFSe), exiExigivel},
      {"TextoParaRegimeEspecialNFSe", ComoOrdinalConversao(TextoParaRegimeEspecialNFSe), retNenhum},
      {"TextoParaSimNaoNFSe", ComoOrdinalConversao(TextoParaSimNaoNFSe), snSim},
      {"LetraParaSimNaoNFSe", ComoOrdinalConversao(LetraParaSimNaoNFSe), snNao},
      {"TextoParaTipoRPSNFSe", ComoOrdinalConversao(TextoParaTipoRPSNFSe), trRPS},
      {"TextoParaSituacaoLoteNFSe", ComoOrdinalConversao(TextoParaSituacaoLoteNFSe), slNaoRecebido},
      {"TextoParaCondicaoPagamentoNFSe", ComoOrdinalConversao(TextoParaCondicaoPagamentoNFSe), cpAVista},
      {"TextoParaSituacaoTributariaNFSe", ComoOrdinalConversao([](bool& ok, std::string_view s) {
         return TextoParaSituacaoTributariaNFSe(ok, s);
       }),
       stRetencao},
      {"TextoParaSituacaoTributariaNFSe Centi", ComoOrdinalConversao([](bool& ok, std::string_view s) {
         return TextoParaSituacaoTributariaNFSe(ok, s, proCenti);
       }),
       stNormal},
      {"TextoParaSituacaoTributariaNFSe Adm", ComoOrdinalConversao([](bool& ok, std::string_view s) {
         return TextoParaSituacaoTributariaNFSe(ok, s, proAdm);
       }),
       stNormal},
      {"TextoParaResponsavelRetencaoNFSe", ComoOrdinalConversao(TextoParaResponsavelRetencaoNFSe), ptTomador, true},
      {"LetraParaTributacaoRPSNFSe", ComoOrdinalConversao(LetraParaTributacaoRPSNFSe), ttTribnoMun},
      {"LetraParaOperacaoNFSe", ComoOrdinalConversao(LetraParaOperacaoNFSe), toSemDeducao},
      {"LetraParaTributacaoNFSe", ComoOrdinalConversao(LetraParaTributacaoNFSe), ttIsentaISS},
      {"TextoParaUnidadeNFSe", ComoOrdinalConversao(TextoParaUnidadeNFSe), tuHora},
  };
  const char* fora[] = {"", "99", " 1", "1 ", "01", " 2", "2 ", "02", "\xC3\xA7", "\xFF", "\xC3"};
  for (const Caso& c : casos)
    for (const char* texto : fora) {
      if (c.vazioEhCodigo && *texto == '\0') continue;
      bool ok = true;
      EXPECT_EQ(c.ler(ok, texto), c.primeiraLinha) << c.rotina << " \"" << texto << '"';
      EXPECT_FALSE(ok) << c.rotina << " \"" << texto << '"';
    }
}

// Letter case is ignored; each table reads only its own codes.
TEST(PnfsConversaoLeitura, CodesMatchWholeIgnoringLetterCase) {
  struct Caso {
    const char* rotina;
    const char* texto;
    int obtido;
    bool ok;
    int esperado;
    bool okEsperado;
  };
  std::vector<Caso> casos;
  auto caso = [&casos](const char* rotina, const char* texto, auto de, int esperado, bool okEsperado) {
    bool ok = !okEsperado;
    const int obtido = static_cast<int>(de(ok, texto));
    casos.push_back({rotina, texto, obtido, ok, esperado, okEsperado});
  };
  caso("CondicaoPagamento", "a_prazo", TextoParaCondicaoPagamentoNFSe, cpAPrazo, true);
  caso("CondicaoPagamento", "Cartao_Debito", TextoParaCondicaoPagamentoNFSe, cpCartaoDebito, true);
  caso("CondicaoPagamento", "4", TextoParaCondicaoPagamentoNFSe, cpAVista, false);
  caso("TributacaoRPS", "t", LetraParaTributacaoRPSNFSe, ttTribnoMun, true);
  caso("TributacaoRPS", "p", LetraParaTributacaoRPSNFSe, ttExpServicos, true);
  caso("Operacao", "j", LetraParaOperacaoNFSe, toIntermediacao, true);
  caso("Tributacao", "h", LetraParaTributacaoNFSe, ttTributavelSN, true);
  caso("SimNao número", "N", TextoParaSimNaoNFSe, snSim, false);
  caso("SimNao número", "S", TextoParaSimNaoNFSe, snSim, false);
  caso("SimNao número", "2", TextoParaSimNaoNFSe, snNao, true);
  caso("SimNao letra", "1", LetraParaSimNaoNFSe, snNao, false);
  caso("SimNao letra", "n", LetraParaSimNaoNFSe, snNao, true);
  caso("SimNao letra", "s", LetraParaSimNaoNFSe, snSim, true);
  caso("TipoRPS", "0", TextoParaTipoRPSNFSe, trNone, true);
  caso("TipoRPS", "", TextoParaTipoRPSNFSe, trRPS, false);
  caso("Natureza", "16", TextoParaNaturezaOperacaoNFSe, no0, false);
  caso("Natureza", "100", TextoParaNaturezaOperacaoNFSe, no0, false);
  caso("Natureza", "078", TextoParaNaturezaOperacaoNFSe, no0, false);
  caso("Natureza", "78", TextoParaNaturezaOperacaoNFSe, no78, true);
  caso("Natureza", "991", TextoParaNaturezaOperacaoNFSe, no991, true);
  caso("RegimeEspecial", "15", TextoParaRegimeEspecialNFSe, retNenhum, false);
  caso("RegimeEspecial", "14", TextoParaRegimeEspecialNFSe, retOutros, true);
  caso("Exigibilidade", "0", TextoParaExigibilidadeISSNFSe, exiExigivel, false);
  caso("Exigibilidade", "9", TextoParaExigibilidadeISSNFSe, exiExigivel, false);
  caso("SituacaoLote", "4", TextoParaSituacaoLoteNFSe, slProcessadoComSucesso, true);
  caso("SituacaoLote", "5", TextoParaSituacaoLoteNFSe, slNaoRecebido, false);
  caso("Unidade", "2", TextoParaUnidadeNFSe, tuQtde, true);
  caso("Unidade", "3", TextoParaUnidadeNFSe, tuHora, false);
  caso("ResponsavelRetencao", "", TextoParaResponsavelRetencaoNFSe, rtPrestador, true);
  caso("ResponsavelRetencao", "3", TextoParaResponsavelRetencaoNFSe, ptTomador, false);
  for (const Caso& c : casos) {
    EXPECT_EQ(c.obtido, c.esperado) << c.rotina << " \"" << c.texto << '"';
    EXPECT_EQ(c.ok, c.okEsperado) << c.rotina << " \"" << c.texto << '"';
  }
}

// ---- DANFSe captions ---------------------------------------------------------------------

// The DANFSe's caption of each nature of the operation that has one, as it is printed.
const std::pair<TnfseNaturezaOperacao, const char*> kLegendasNatureza[] = {
    {no1, "1 - Tributação no município"},
    {no2, "2 - Tributação fora do município"},
    {no3, "3 - Isenção"},
    {no4, "4 - Imune"},
    {no5, "5 - Exigibilidade susp. por decisão judicial"},
    {no6, "6 - Exigibilidade susp. por proced. adm."},
    {no51, "5.1 - Tributacao No Municipio com retenção de ISS"},
    {no52, "9 - Tributacao No Municipio Sem Retenção de ISS"},
    {no58, "5.8 - Não tributável"},
    {no59, "7 - Simples Nacional (Dentro Estado)"},
    {no61, "6.1 - Tributacao No Municipio Com Retenção de ISS"},
    {no62, "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
    {no63, "6.3 - Tributação fora do municipio com retenção de ISS"},
    {no64, "6.4 - Tributacao fora do municipio sem retenção de ISS"},
    {no68, "6.8 - Não tributável"},
    {no69, "8 - Simples Nacional (Fora Estado)"},
    {no78, "7.8 - Não tributável"},
    {no79, "7.9 - Imposto recolhido pelo regime único de arrecadação"},
    {no101, "101 - ISS devido no município"},
    {no103, "103 - ISENTO"},
    {no106, "106 - ISS FIXO"},
    {no107, "107 - ISS devido para o Municipio (Simples Nacional)"},
    {no108, "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
    {no110, "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
    {no111, "111 - ISS RECOLHIDO NO PROJETO"},
    {no112, "112 - ISS NÃO TRIBUTÁVEL"},
    {no113, "113 - Nota Eletronica Avulsa"},
    {no114, "104 - ISS devido para origem prestado outro Município"},
    {no115, "115 - ISS devido para municipio, prestado em outro municipio"},
    {no121, "121 - ISS Fixo (Sociedade de Profissionais)"},
    {no201, "201 - ISS retido pelo tomador ou intermediário do serviço"},
    {no301, "301 - Operação imune, isenta ou não tributada"},
    {no501, "501 - ISS devido no município (Simples Nacional)"},
    {no511, "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
    {no512, "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
    {no515, "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
    {no521, "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
    {no522, "522 - Construção civil - no município - iss mensal com retenção na fonte"},
    {no539, "539 - Prestacao de serviço - recolhimento antecipado"},
    {no541, "541 - MEI (Simples Nacional)"},
    {no549, "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
    {no601, "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
    {no611, "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
    {no612, "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
    {no613, "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo"},
    {no615, "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte"},
    {no621, "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
    {no622, "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
    {no701, "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
    {no711, "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
    {no712, "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
    {no901, "901 - ISS retido ou sujeito à substituição tributária devido no município"},
    {no902, "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
    {no911, "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
    {no912, "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
    {no921, "921 - ISS a ser recolhido pelo prestador do serviço"},
    {no931, "931 - Serviço imune, isento ou não tributado"},
    {no951, "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo Simples "
            "Nacional)"},
    {no952, "952 - ISS retido ou sujeito à substituição tributária, devido para outro município (prestador "
            "optante pelo Simples"},
    {no971, "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)"},
    {no981, "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)"},
    {no991, "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"},
};

std::string LegendaNaturezaEsperada(TnfseNaturezaOperacao valor) {
  for (const auto& [v, texto] : kLegendasNatureza)
    if (v == valor) return texto;
  return "";
}

// The text with every "com" turned into "sem" and back.
std::string TrocaComSemNatureza(std::string texto) {
  for (std::size_t i = 0; i + 3 <= texto.size(); ++i) {
    if (texto.compare(i, 3, "com") == 0) texto.replace(i, 3, "sem");
    else if (texto.compare(i, 3, "sem") == 0) texto.replace(i, 3, "com");
  }
  return texto;
}

TEST(PnfsConversaoDescricao, NatureCaptionsArePrintedAsTheyStandForEveryProvider) {
  ASSERT_EQ(std::size(kLegendasNatureza), 62u);
  for (int p = 0; p < kQuantidadeProvedores; ++p) {
    const auto provedor = static_cast<TnfseProvedor>(p);
    for (int i = 0; i < 95; ++i) {
      const auto valor = static_cast<TnfseNaturezaOperacao>(i);
      std::string esperada = LegendaNaturezaEsperada(valor);
      if (provedor == proThema && (valor == no63 || valor == no64)) esperada = TrocaComSemNatureza(esperada);
      if (provedor == proPublica && valor == no511) esperada = "511 - ISS devido para outro município (Simples Nacional)";
      EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(valor, provedor), esperada) << "provider " << p << " ordinal " << i;
    }
  }
}

// The printed bytes, irregular ones included: U+00E2 in "prestaçâo", the misspelt "Muinicipio",
// "semretenção", a leading number that is not the code, a missing closing parenthesis.
TEST(PnfsConversaoDescricao, IrregularCaptionsKeepTheirExactBytes) {
  EXPECT_TRUE(NaturezaOperacaoNFSeParaDescricao(no613, proNenhum).ends_with("no local da presta\xC3\xA7\xC3\xA2o"));
  EXPECT_NE(NaturezaOperacaoNFSeParaDescricao(no108, proNenhum).find("Muinicipio"), std::string::npos);
  EXPECT_NE(NaturezaOperacaoNFSeParaDescricao(no615, proNenhum).find("semreten\xC3\xA7\xC3\xA3o"), std::string::npos);
  EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(no114, proNenhum).substr(0, 6), "104 - ");
  EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(no104, proNenhum), "");
  EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(no0, proThema), "");
  EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(no952, proNenhum).back(), 's');
  EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(no64, proThema), "6.4 - Tributacao fora do municipio com reten\xC3\xA7\xC3\xA3o de ISS");
  EXPECT_EQ(NaturezaOperacaoNFSeParaDescricao(static_cast<TnfseNaturezaOperacao>(95), proNenhum), "");
}

TEST(PnfsConversaoDescricao, RegimeWithholdingAndYesNoCaptions) {
  const char* regimes[] = {
      "0 - Nenhum",
      "1 - Microempresa municipal",
      "2 - Estimativa",
      "3 - Sociedade de profissionais",
      "4 - Cooperativa",
      "5 - Microempresário Individual (MEI)",
      "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)",
      "7 - Lucro Real",
      "8 - Lucro Presumido",
      "9 - Simples Nacional",
      "10 - Imune",
      "11 - Empresa Individual de Resp. Limitada (EIRELI)",
      "12 - Empresa de Pequeno Porte (EPP)",
      "13 - Microempresário",
      "14 - Outros/Sem Vinculo",
  };
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(RegimeEspecialNFSeParaDescricao(static_cast<TnfseRegimeEspecialTributacao>(i)), regimes[i]) << i;
  EXPECT_EQ(RegimeEspecialNFSeParaDescricao(static_cast<TnfseRegimeEspecialTributacao>(15)), "");

  EXPECT_EQ(SituacaoTributariaNFSeParaDescricao(stRetencao), "1 - Sim");
  EXPECT_EQ(SituacaoTributariaNFSeParaDescricao(stNormal), "2 - N\xC3\xA3o");
  EXPECT_EQ(SituacaoTributariaNFSeParaDescricao(stSubstituicao), "3 - Substitui\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(SimNaoNFSeParaDescricao(snSim), "Sim");
  EXPECT_EQ(SimNaoNFSeParaDescricao(snNao), "N\xC3\xA3o");
}

}  // namespace
}  // namespace orvo::nfse_legacy
