// receipts/arquivo_comprovante_test.cpp — the receipt files as the forms read them: names in
// any case, raw and trimmed values, the strict numbers, integer flags, the codings, and the
// numbered lists with their sentinels.
#include "receipts/arquivo_comprovante.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/base.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "tests/support/test_support.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The reader of a file holding `bytes`.
TArquivoComprovante Ler(const std::string& bytes) {
  TempDir dir;
  WriteFileBytes(dir / "COMPROVANTE.INI", bytes);
  return TArquivoComprovante((dir / "COMPROVANTE.INI").string());
}

const char* kComprovante =
    "[empresa]\r\n"
    "nome=  Loja S\xE3o Jo\xE3o  \r\n"
    "fone=\r\n"
    "; comentario=1\r\n"
    "[COMPRA]\r\n"
    "SUBTOTAL=1234,5\r\n"
    "Desconto= 2,50 \r\n"
    "Vazio=\r\n"
    "Milhar=1.234,56\r\n"
    "Letras=12,5x\r\n"
    "Termo=5\r\n"
    "Assinatura=S\r\n"
    "Entrega= 1\r\n"
    "Contrato=$10\r\n"
    "Obs=a=b\r\n"
    "[compra]\r\n"
    "Termo=0\r\n";

TEST(TArquivoComprovante, ValuesByKind) {
  const TArquivoComprovante ini = Ler(kComprovante);
  struct {
    const char* secao;
    const char* chave;
    const char* bruto;  // LerBruto with the default "?"
    const char* texto;  // LerTexto with an empty default
  } textos[] = {
      {"EMPRESA", "NOME", "  Loja São João  ", "Loja São João"},
      {"empresa", "fone", "", ""},
      {"empresa", "comentario", "?", ""},
      {"compra", "obs", "a=b", "a=b"},  // the value is everything after the first "="
      {"cliente", "Nome", "?", ""},
  };
  for (const auto& c : textos) {
    EXPECT_EQ(ini.LerBruto(c.secao, c.chave, "?"), c.bruto) << c.secao << "." << c.chave;
    EXPECT_EQ(ini.LerTexto(c.secao, c.chave), c.texto) << c.secao << "." << c.chave;
  }

  struct {
    const char* chave;
    const char* formatado;  // nullptr: no number
    const char* erro;
  } numeros[] = {
      {"SubTotal", "1.234,50", nullptr},
      {"Desconto", "2,50", nullptr},
      {"Abatimento", "0,00", nullptr},  // absent: "0,00"
      {"Vazio", nullptr, "[compra] Vazio=\"\": não é um número"},
      {"Milhar", nullptr, "[compra] Milhar=\"1.234,56\": não é um número"},
      {"Letras", nullptr, "[compra] Letras=\"12,5x\": não é um número"},
  };
  for (const auto& c : numeros) {
    if (c.formatado != nullptr) {
      EXPECT_EQ(ini.LerNumeroFormatado("compra", c.chave), c.formatado) << c.chave;
    } else {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ini.LerNumero("compra", c.chave); }), c.erro) << c.chave;
      EXPECT_THROW(ini.LerNumero("compra", c.chave), foundation::EOrvoException) << c.chave;
    }
  }

  struct {
    const char* chave;
    bool padrao;
    bool esperado;
  } flags[] = {
      {"Termo", false, true},  // any integer but 0; the second [compra] is not read
      {"Entrega", false, true},
      {"Ausente", true, true},
      {"Vazio", true, true},  // blank: the default
  };
  for (const auto& c : flags) EXPECT_EQ(ini.LerFlag("compra", c.chave, c.padrao), c.esperado) << c.chave;
  // A letter is no integer, nor is a number in hexadecimal ("$10" is no 16): refused naming where,
  // never the default in its place.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ini.LerInteiro("compra", "Contrato", 0); }),
            "[compra] Contrato=\"$10\": não é um número inteiro");
  for (bool padrao : {false, true})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ini.LerFlag("compra", "Assinatura", padrao); }),
              "[compra] Assinatura=\"S\": não é um número inteiro");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ini.LerInteiro("compra", "Assinatura", 7); }),
            "[compra] Assinatura=\"S\": não é um número inteiro");
}

// On a workstation whose decimal separator is the point, a comma number (the default "0,00"
// included) is no number.
TEST(TArquivoComprovante, NumbersFollowTheProgramsDecimalSeparator) {
  rtl::TFormatSettings& settings = rtl::FormatSettings();
  const rtl::TFormatSettings salvo = settings;
  settings.DecimalSeparator = '.';
  const TArquivoComprovante ini = Ler("[compra]\r\nTotal=12.5\r\n");
  EXPECT_DOUBLE_EQ(ini.LerNumero("compra", "Total"), 12.5);
  EXPECT_THROW(ini.LerNumero("compra", "SubTotal"), foundation::EOrvoException);
  settings = salvo;
}

TEST(TArquivoComprovante, CodingsAndMissingFile) {
  struct {
    const char* nome;
    std::string bytes;
  } casos[] = {
      {"Windows-1252", "[empresa]\nnome=A\xE7\xFA" "car\n"},
      {"UTF-8", "[empresa]\nnome=A\xC3\xA7\xC3\xBA" "car\n"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF[empresa]\rnome=A\xC3\xA7\xC3\xBA" "car\r"},
  };
  for (const auto& c : casos) EXPECT_EQ(Ler(c.bytes).LerTexto("empresa", "nome"), "Açúcar") << c.nome;

  TempDir dir;
  const TArquivoComprovante ausente((dir / "NAOEXISTE.INI").string());
  EXPECT_EQ(ausente.LerBruto("empresa", "nome", "x"), "x");
  EXPECT_EQ(ausente.LerNumeroFormatado("compra", "Total"), "0,00");
  EXPECT_EQ(ausente.ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat), 0);
}

TEST(TArquivoComprovante, ListsEndAtTheSentinel) {
  struct {
    const char* caso;
    std::string texto;
    int itens;
  } casos[] = {
      {"a gap: Prod005 is never read",
       "[Prod001]\nCodigo=1\n[Prod002]\nCodigo=2\n[prod003]\nCODIGO=3\n[Prod005]\nCodigo=5\n", 3},
      {"FIM ends the list", "[Prod001]\nCodigo=1\n[Prod002]\nCodigo=FIM\n[Prod003]\nCodigo=3\n", 1},
      {"an empty code is an item", "[Prod001]\nCodigo=\n[Prod002]\nCodigo=2\n", 2},
      {"a blank before FIM is no sentinel", "[Prod001]\nCodigo= FIM\n", 1},
      {"a section without the key ends it", "[Prod001]\nCodigo=1\n[Prod002]\nDescricao=x\n", 1},
      {"no list", "[compra]\nTotal=1\n", 0},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Ler(c.texto).ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat), c.itens) << c.caso;
}

// A list filling every three-digit name stops at section 999: the number after it would name
// an earlier section again and the reading would never end.
TEST(TArquivoComprovante, ListsStopAtTheLastThreeDigitSection) {
  std::string texto;
  for (int n = 1; n <= 999; ++n) texto += "[Fatura" + std::to_string(1000 + n).substr(1) + "]\nParcela=x\n";
  const TArquivoComprovante ini = Ler(texto);
  EXPECT_EQ(ini.ContarLista("Fatura", "Parcela", TNumeracaoSecao::ZerosCompat), 999);
  EXPECT_EQ(ini.ContarLista("Fatura", "Parcela", TNumeracaoSecao::CasasFixas), 999);
}

TEST(TArquivoComprovante, SectionNames) {
  struct {
    int n;
    TNumeracaoSecao numeracao;
    const char* esperado;
  } casos[] = {
      {1, TNumeracaoSecao::ZerosCompat, "Prod001"},   {42, TNumeracaoSecao::CasasFixas, "Prod042"},
      {999, TNumeracaoSecao::ZerosCompat, "Prod999"}, {1000, TNumeracaoSecao::ZerosCompat, "Prod100"},
      {1000, TNumeracaoSecao::CasasFixas, "Prod000"},
  };
  for (const auto& c : casos) EXPECT_EQ(TArquivoComprovante::NomeDaSecao("Prod", c.n, c.numeracao), c.esperado) << c.n;
}

// The file is read again when it is another file or changed on disk, and only then.
TEST(TLeitorDeComprovante, ReadsAgainOnlyWhenTheFileChanged) {
  TempDir dir;
  const std::filesystem::path arquivo = dir / "COMPROVANTE.INI";
  TLeitorDeComprovante leitor(arquivo.string());
  const auto nome = [&leitor] { return leitor.Ler()->LerTexto("empresa", "nome", "(nada)"); };
  // Puts the modification time back, so that only the size or the file itself tells.
  const auto mesma_hora = [&arquivo](const struct stat& antes) {
    const timespec tempos[2] = {antes.st_atim, antes.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, arquivo.c_str(), tempos, 0), 0);
  };
  struct stat st {};

  EXPECT_EQ(nome(), "(nada)");
  WriteFileBytes(arquivo, "[empresa]\nnome=Loja A\n");
  EXPECT_EQ(nome(), "Loja A");
  const auto primeiro = leitor.Ler();
  EXPECT_EQ(leitor.Ler(), primeiro) << "unchanged: not read again";

  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  WriteFileBytes(arquivo, "[empresa]\nnome=Loja AB\n");
  mesma_hora(st);
  EXPECT_EQ(nome(), "Loja AB") << "another size";

  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  WriteFileBytes(dir / "novo.ini", "[empresa]\nnome=Loja CD\n");
  std::filesystem::rename(dir / "novo.ini", arquivo);
  mesma_hora(st);
  EXPECT_EQ(nome(), "Loja CD") << "another file of the same size and time";

  std::filesystem::remove(arquivo);
  EXPECT_EQ(nome(), "(nada)");
}

}  // namespace
}  // namespace orvo::receipts
