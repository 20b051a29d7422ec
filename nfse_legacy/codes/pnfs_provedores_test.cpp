// nfse_legacy/codes/pnfs_provedores_test.cpp — provider names from the city list, each provider's
// layout family and version, and the version texts of the provider files.
#include "nfse_legacy/codes/pnfs_provedores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

namespace orvo::nfse_legacy {
namespace {

std::string EmCaixaProvedor(std::string_view texto, bool alta) {
  std::string r(texto);
  for (char& c : r) c = static_cast<char>(alta ? std::toupper(static_cast<unsigned char>(c))
                                               : std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Every name of the table reads back as its own provider, as written and in either letter case;
// a name shadowed by a later row equal in another case would fail here.
TEST(TextoParaProvedorNFSe, EveryNameReadsAsItsOwnProvider) {
  const auto& tabela = TabelaProvedoresNFSe();
  for (std::size_t i = 0; i < tabela.size(); ++i) {
    const auto& linha = tabela[i];
    EXPECT_EQ(static_cast<std::size_t>(linha.provedor), i);
    for (const std::string& nome : {std::string(linha.nome), EmCaixaProvedor(linha.nome, true), EmCaixaProvedor(linha.nome, false)}) {
      bool ok = false;
      EXPECT_EQ(TextoParaProvedorNFSe(ok, nome), linha.provedor) << nome;
      EXPECT_TRUE(ok) << nome;
    }
  }
}

// The names spelt otherwise than their identifiers, and names close to one another.
TEST(TextoParaProvedorNFSe, NamedCases) {
  struct Caso {
    const char* texto;
    TnfseProvedor provedor;
    bool ok;
  } casos[] = {
      {"Nenhum", proNenhum, true},
      {"nenhum", proNenhum, true},
      {"", proNenhum, false},
      {"Ginfes", proGINFES, true},
      {"GINFES", proGINFES, true},
      {"ginfes", proGINFES, true},
      {"Ginfes ", proNenhum, false},
      {" Ginfes", proNenhum, false},
      {"ISSFortaleza", proNenhum, false},
      {"ISSCuritiba", proIssCuritiba, true},
      {"Tecnos", ProTecnos, true},
      {"ProTecnos", proNenhum, false},
      {"Infisc", proInfisc, true},
      {"Infisc-v11", proInfiscv11, true},
      {"Infiscv11", proNenhum, false},
      {"Smarapd", proSMARAPD, true},
      {"SMARAPD", proSMARAPD, true},
      {"SmarAPDv1", proSmarAPDv1, true},
      {"SmarAPDv23", proSmarAPDv23, true},
      {"SmarAPDABRASF", proSmarAPDABRASF, true},
      {"WEBFISCO", proWebFisco, true},
      {"WebFisco", proWebFisco, true},
      {"ABRASFv1", proABRASFv1, true},
      {"ABRASFv2", proABRASFv2, true},
      {"Abacov2", proAbacov2, true},
      {"fintelISS", profintelISS, true},
      {"geNFe", progeNFe, true},
      {"4R", pro4R, true},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(TextoParaProvedorNFSe(ok, c.texto), c.provedor) << '"' << c.texto << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.texto << '"';
  }
}

TEST(TabelaProvedoresNFSe, NamesSpeltOtherwiseThanTheirIdentifiers) {
  struct Caso {
    TnfseProvedor provedor;
    const char* nome;
  } casos[] = {
      {proGINFES, "Ginfes"},     {proIssCuritiba, "ISSCuritiba"}, {ProTecnos, "Tecnos"},
      {proInfiscv11, "Infisc-v11"}, {proSMARAPD, "Smarapd"},     {proWebFisco, "WEBFISCO"},
      {proNenhum, "Nenhum"},     {proAbacov2, "Abacov2"},
  };
  for (const auto& c : casos) EXPECT_EQ(TabelaProvedoresNFSe()[c.provedor].nome, c.nome);
}

// How many providers speak each layout family and each version: a row copied one line off
// changes these counts.
TEST(ProvedorParaLayOutXMLNFSe, ProvidersPerFamilyAndVersion) {
  std::map<TLayOutXML, int> por_layout;
  std::map<TVersaoNFSe, int> por_versao;
  for (int i = 0; i < kQuantidadeProvedores; ++i) {
    const auto p = static_cast<TnfseProvedor>(i);
    ++por_layout[ProvedorParaLayOutXMLNFSe(p)];
    ++por_versao[ProvedorParaVersaoNFSe(p)];
  }
  const std::map<TLayOutXML, int> layouts = {
      {loNone, 4},      {loABRASFv1, 34}, {loABRASFv2, 64},       {loEGoverneISS, 1}, {loEL, 1},
      {loEquiplano, 1}, {loInfisc, 2},    {loISSDSF, 2},          {loGoverna, 1},     {loSP, 2},
      {loCONAM, 1},     {loAgili, 2},     {loSMARAPD, 1},         {loIPM, 1},         {loGiap, 1},
      {loAssessorPublico, 1}, {loSigIss, 1}, {loWebFisco, 1},     {loLencois, 1},     {loSiat, 1},
      {loGeisWeb, 1},
  };
  EXPECT_EQ(por_layout, layouts);  // loElotech absent: no provider speaks it
  EXPECT_EQ(por_layout.count(loElotech), 0u);
  const std::map<TVersaoNFSe, int> versoes = {{ve100, 56}, {ve110, 2}, {ve200, 66}};
  EXPECT_EQ(por_versao, versoes);
}

// The rows the readers and writers branch on, regular and irregular.
TEST(ProvedorParaLayOutXMLNFSe, RowsTheDispatchReliesOn) {
  struct Caso {
    TnfseProvedor provedor;
    TLayOutXML layout;
    TVersaoNFSe versao;
  } casos[] = {
      {proNenhum, loNone, ve100},          {proProdam, loNone, ve100},
      {proBetim, loNone, ve100},           {proFreire, loNone, ve100},
      {proGINFES, loABRASFv1, ve100},      {proWebISSv2, loABRASFv2, ve200},
      {proElotech, loABRASFv2, ve200},     {proiiBrasilv2, loABRASFv2, ve100},
      {proNFSeBrasil, loABRASFv1, ve200},  {proGiap, loGiap, ve200},
      {proInfisc, loInfisc, ve100},        {proInfiscv11, loInfisc, ve110},
      {proLencois, loLencois, ve110},      {proAgili, loAgili, ve100},
      {proAgiliv2, loAgili, ve200},        {proCTA, loISSDSF, ve100},
      {proIssDSF, loISSDSF, ve100},        {proNotaBlu, loSP, ve100},
      {proSMARAPD, loSMARAPD, ve100},      {proSmarAPDv1, loABRASFv1, ve100},
      {proSmarAPDABRASF, loABRASFv2, ve200}, {proEgoverneISS, loEGoverneISS, ve100},
      {proGoverna, loGoverna, ve100},      {proWebFisco, loWebFisco, ve100},
      {proGeisWeb, loGeisWeb, ve100},      {proAbacov2, loABRASFv2, ve200},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ProvedorParaLayOutXMLNFSe(c.provedor), c.layout) << TabelaProvedoresNFSe()[c.provedor].nome;
    EXPECT_EQ(ProvedorParaVersaoNFSe(c.provedor), c.versao) << TabelaProvedoresNFSe()[c.provedor].nome;
  }
  // ve110 belongs to exactly these two.
  for (int i = 0; i < kQuantidadeProvedores; ++i) {
    const auto p = static_cast<TnfseProvedor>(i);
    EXPECT_EQ(ProvedorParaVersaoNFSe(p) == ve110, p == proInfiscv11 || p == proLencois) << i;
  }
}

TEST(ProvedorParaLayOutXMLNFSe, ValueOutsideTheEnumerationReadsAsNoProvider) {
  const auto fora = static_cast<TnfseProvedor>(kQuantidadeProvedores);
  EXPECT_EQ(ProvedorParaLayOutXMLNFSe(fora), loNone);
  EXPECT_EQ(ProvedorParaVersaoNFSe(fora), ve100);
}

// Only the three exact texts are versions; the later 2.0x texts of provider files read as ve100.
TEST(TextoParaVersaoNFSe, ExactTextsOnly) {
  struct Caso {
    const char* texto;
    TVersaoNFSe versao;
    bool ok;
  } casos[] = {
      {"1.00", ve100, true}, {"1.10", ve110, true}, {"2.00", ve200, true}, {"2.0", ve100, false},
      {"2.02", ve100, false}, {"2.04", ve100, false}, {"1.1", ve100, false}, {" 2.00", ve100, false},
      {"2,00", ve100, false}, {"", ve100, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(TextoParaVersaoNFSe(ok, c.texto), c.versao) << '"' << c.texto << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.texto << '"';
  }
}

TEST(VersaoNFSeParaNumero, Numbers) {
  EXPECT_EQ(VersaoNFSeParaNumero(ve100), 1.0);
  EXPECT_EQ(VersaoNFSeParaNumero(ve110), 1.1);
  EXPECT_EQ(VersaoNFSeParaNumero(ve200), 2.0);
}

}  // namespace
}  // namespace orvo::nfse_legacy
