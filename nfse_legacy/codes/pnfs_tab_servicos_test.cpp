// nfse_legacy/codes/pnfs_tab_servicos_test.cpp — the services table a user keeps beside the
// program: its codings, its line ends, which line answers a code, and that every call reads it.
#include "nfse_legacy/codes/pnfs_tab_servicos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

void GravarTabServicos(const std::filesystem::path& arquivo, std::string_view bytes) {
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TabServicosNFSe : public ::testing::Test {
 protected:
  void GravarTabela(std::string_view utf8, rtl::TTextEncoding codificacao = rtl::TTextEncoding::Utf8) {
    GravarTabServicos(pasta / "TabServicos.txt", rtl::EncodeTextFile(utf8, codificacao));
  }
  std::string Descricao(std::string_view codigo) { return DescricaoTabServicosNFSe(codigo, pasta.path().string()); }

  testing::TempDir pasta;
};

TEST_F(TabServicosNFSe, MissingFileOrCodeGivesNothing) {
  EXPECT_EQ(Descricao("101"), "");
  GravarTabela("101 Analise de sistemas\n");
  EXPECT_EQ(Descricao(""), "");
  EXPECT_EQ(Descricao("102"), "");
  // the folder given with its bar works as well
  EXPECT_EQ(DescricaoTabServicosNFSe("101", pasta.path().string() + "/"), "Analise de sistemas");
}

// Every call reads the file: an edit between two calls changes the answer.
TEST_F(TabServicosNFSe, ReadAtEveryCall) {
  GravarTabela("101 Primeira redacao\n");
  EXPECT_EQ(Descricao("101"), "Primeira redacao");
  GravarTabela("101 Segunda redacao\n");
  EXPECT_EQ(Descricao("101"), "Segunda redacao");
}

// The same lines in the three codings a user's editor writes come back in UTF-8 with their accents.
TEST_F(TabServicosNFSe, Codings) {
  const std::string linhas = "0101 Análise e desenvolvimento de sistemas.\r\n0102 Programação.\r\n";
  for (auto codificacao : {rtl::TTextEncoding::Utf8Bom, rtl::TTextEncoding::Utf16LE, rtl::TTextEncoding::Cp1252}) {
    GravarTabela(linhas, codificacao);
    EXPECT_EQ(Descricao("101"), "Análise e desenvolvimento de sistemas.") << static_cast<int>(codificacao);
    EXPECT_EQ(Descricao("0102"), "Programação.") << static_cast<int>(codificacao);
  }
  // the Windows-1252 bytes really are single bytes in the file
  GravarTabela(linhas, rtl::TTextEncoding::Cp1252);
  EXPECT_NE(rtl::LoadFileBytes((pasta / "TabServicos.txt").string()).find("Programa\xE7\xE3o"), std::string::npos);
}

TEST_F(TabServicosNFSe, LineEnds) {
  GravarTabela("101 Um\r102 Dois\n103 Tres\r\n104 Quatro");
  EXPECT_EQ(Descricao("101"), "Um");
  EXPECT_EQ(Descricao("102"), "Dois");
  EXPECT_EQ(Descricao("103"), "Tres");
  EXPECT_EQ(Descricao("104"), "Quatro");
}

// A line answers by its leading code only: "1010 ..." and a description holding "101" do not
// answer "101"; a line with the code and nothing else is skipped; the first answer wins.
TEST_F(TabServicosNFSe, WhichLineAnswers) {
  GravarTabela(
      "1010 Servicos de 1010\n"
      "1401 Lubrificacao, limpeza (ver 101)\n"
      "101\n"
      "   101   \t\n"
      "  01.01 \t Analise e desenvolvimento de sistemas. \n"
      "0101 Segunda linha de 101\n"
      "00 Zero\n");
  EXPECT_EQ(Descricao("101"), "Analise e desenvolvimento de sistemas.");
  EXPECT_EQ(Descricao("0101"), "Analise e desenvolvimento de sistemas.");
  EXPECT_EQ(Descricao("1010"), "Servicos de 1010");
  EXPECT_EQ(Descricao("10"), "");
  EXPECT_EQ(Descricao("0"), "Zero");
  EXPECT_EQ(Descricao("abc"), "");
}

// The name is found without regard to letter case, as a file copied from Windows may be named.
TEST_F(TabServicosNFSe, FileNameInAnotherCase) {
  GravarTabServicos(pasta / "TABSERVICOS.TXT", "101 Em maiusculas\n");
  EXPECT_EQ(Descricao("101"), "Em maiusculas");
  GravarTabServicos(pasta / "TabServicos.txt", "101 Nome exato\n");
  EXPECT_EQ(Descricao("101"), "Nome exato");
}

}  // namespace
}  // namespace orvo::nfse_legacy
