// The auxiliary ciphered file: its text closed by the CRC line, the sections it requires, the
// grand totals of the store's printers, the ".bak" copy; and the fiscal printer component
// refusing documents on the virtual printer when the file does not vouch for it.
#include "ecf/paf/aac.h"

#include <gtest/gtest.h>

#include <string>

#include "ecf/orvo_ecf.h"
#include "ecf/virtual/orvo_ecf_virtual.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

constexpr const char* kChave = "chave-da-aplicacao";

// A file with the software house, the PAF and the given printers.
void Preencher(TOrvoAAC& aac, const std::string& arquivo) {
  aac.NomeArquivoAux = arquivo;
  aac.OnGetChave = [](std::string& chave) { chave = kChave; };
  aac.IdentPAF.Empresa.RazaoSocial = "SOFTWARE HOUSE LTDA";
  aac.IdentPAF.Empresa.SetCNPJ("11.222.333/0001-81");
  aac.IdentPAF.Empresa.Cidade = "São Paulo";
  aac.IdentPAF.Paf.Nome = "CAIXA";
  aac.IdentPAF.Paf.SetVersao("1.0");
  aac.IdentPAF.Paf.RealizaDAVECF = true;
}

void AddECF(TOrvoAAC& aac, const std::string& serie, double gt) {
  TOrvoAACECF* e = aac.IdentPAF.ECFsAutorizados.New();
  e->NumeroSerie = serie;
  e->CRO = 1;
  e->SetValorGT(gt);
}

std::string Claro(const std::string& arquivo) {
  return foundation::EmbaralharComChave(rtl::LoadFileBytes(arquivo), kChave);
}
void GravarClaro(const std::string& arquivo, const std::string& texto) {
  rtl::SaveFileBytesAtomically(arquivo, foundation::EmbaralharComChave(texto, kChave));
}

TEST(ArquivoAuxiliar, SavedTextOpensBackAndAnEditBeforeItsCrcLineIsRefused) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "paf.aac").string();
  {
    TOrvoAAC aac;
    Preencher(aac, arquivo);
    AddECF(aac, "BE0000000001", 1234.56);
    aac.Params.Add("CAIXA=01");
    aac.SalvarArquivo();
    EXPECT_FALSE(aac.ArquivoInvalido());
  }
  const std::string texto = Claro(arquivo);
  EXPECT_EQ(texto.rfind("[SH]\r\nCNPJ=11222333000181\r\nNome=SOFTWARE HOUSE LTDA\r\n", 0), 0u) << texto;
  const size_t crc = texto.rfind("CRC:");
  ASSERT_NE(crc, std::string::npos);
  EXPECT_EQ(texto.substr(crc + 4), std::to_string(foundation::CalcularCrc16(texto.substr(0, crc))));
  EXPECT_NE(texto.find("[CHK]\r\nCRC16="), std::string::npos);
  EXPECT_NE(texto.find("Cidade=S\xE3o Paulo\r\n"), std::string::npos) << "the text is ANSI";

  TOrvoAAC lido;
  Preencher(lido, arquivo);
  lido.IdentPAF.Paf.RealizaDAVECF = false;
  lido.AbrirArquivo();
  ASSERT_EQ(lido.IdentPAF.ECFsAutorizados.Count(), 1);
  EXPECT_EQ(lido.IdentPAF.ECFsAutorizados[0]->NumeroSerie, "BE0000000001");
  EXPECT_DOUBLE_EQ(lido.IdentPAF.ECFsAutorizados[0]->ValorGT(), 1234.56);
  EXPECT_TRUE(lido.IdentPAF.Paf.RealizaDAVECF);
  EXPECT_EQ(lido.IdentPAF.Empresa.Cidade, "São Paulo");
  ASSERT_EQ(lido.Params.Count(), 1);
  EXPECT_EQ(lido.Params[0], "CAIXA=01");

  // One changed byte before the CRC line, or the line taken away: the file is not accepted.
  const std::string sem = texto.substr(0, crc);
  std::string editado = texto;
  editado[editado.find("CAIXA")] = 'K';
  for (const std::string& conteudo : {editado, sem}) {
    GravarClaro(arquivo, conteudo);
    TOrvoAAC x;
    Preencher(x, arquivo);
    EXPECT_EQ(ExceptionMessage([&] { x.AbrirArquivo(); }), "Arquivo: " + arquivo + " inválido");
    EXPECT_TRUE(x.ArquivoInvalido());
  }
}

// A printer's register that does not read (here a serial number holding the separator, which
// shifts the counters) fails the opening naming the file, the line and the field: the counters
// are never taken as 0.
TEST(ArquivoAuxiliar, APrinterRegisterThatDoesNotReadIsRefusedNamingItsField) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "paf.aac").string();
  {
    TOrvoAAC aac;
    Preencher(aac, arquivo);
    AddECF(aac, "BE0000000001", 10);
    AddECF(aac, "BE02|l0", 20);
    aac.SalvarArquivo();
  }
  TOrvoAAC lido;
  Preencher(lido, arquivo);
  EXPECT_EQ(ExceptionMessage([&] { lido.AbrirArquivo(); }),
            "Arquivo: " + arquivo + " inválido: [ECFs] ECF_0001: Campo CRO com conteúdo inválido: \"l0\"");
  EXPECT_TRUE(lido.ArquivoInvalido());
  EXPECT_EQ(lido.IdentPAF.ECFsAutorizados.Count(), 0);
}

TEST(ArquivoAuxiliar, RequiredSectionsFollowWhatTheApplicationStores) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "paf.aac").string();
  TOrvoAAC sem;
  Preencher(sem, arquivo);
  sem.GravarDadosSH = false;
  AddECF(sem, "X1", 1);
  sem.SalvarArquivo();
  EXPECT_EQ(Claro(arquivo).find("[SH]"), std::string::npos);

  struct Caso {
    bool gravarSH;
    bool valido;
  };
  for (const Caso& caso : {Caso{false, true}, Caso{true, false}}) {
    TOrvoAAC aac;
    Preencher(aac, arquivo);
    aac.GravarDadosSH = caso.gravarSH;
    const std::string erro = ExceptionMessage([&] { aac.AbrirArquivo(); });
    EXPECT_EQ(erro.empty(), caso.valido) << erro;
  }

  // What cannot be saved or deciphered.
  TOrvoAAC aac;
  aac.NomeArquivoAux = arquivo;
  EXPECT_EQ(ExceptionMessage([&] { aac.SalvarArquivo(); }), "SH_RazaoSocial e/ou SH_CNPJ não informados");
  aac.GravarDadosSH = false;
  EXPECT_EQ(ExceptionMessage([&] { aac.SalvarArquivo(); }), "PAF_Nome e/ou PAF_Versao não informados");
  aac.GravarDadosPAF = false;
  EXPECT_EQ(ExceptionMessage([&] { aac.SalvarArquivo(); }),
            "Chave não informada ou Evento OrvoAAC.OnGetChave não programado");
  aac.OnCrypt = [](const std::string&, std::string&) {};
  EXPECT_EQ(ExceptionMessage([&] { aac.SalvarArquivo(); }), "Evento OrvoACC.OnCrypt não informou a resposta");
  aac.NomeArquivoAux = (pasta.path() / "outro.aac").string();
  EXPECT_EQ(ExceptionMessage([&] { aac.AbrirArquivo(); }),
            "Arquivo Auxiliar Criptografado\r\n\"" + aac.NomeArquivoAux + "\"\r\nnão encontrado");
  aac.NomeArquivoAux.clear();
  EXPECT_EQ(ExceptionMessage([&] { aac.AbrirArquivo(); }), "Nome do Arquivo não Informado em: OrvoAAC.NomeArquivoAux");
}

TEST(ArquivoAuxiliar, GrandTotalsAreComparedAtCentsAndStoredOnUpdate) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "paf.aac").string();
  TOrvoAAC aac;
  Preencher(aac, arquivo);
  AddECF(aac, "A1", 100.00);
  AddECF(aac, "A2", 200.00);
  AddECF(aac, "A3", 300.00);
  aac.SalvarArquivo();

  struct Caso {
    std::string serie;
    double gt;
    int resultado;
    double depois;
  };
  for (const Caso& c : {Caso{"A2", 200.004, 0, 200.004}, Caso{"A2", 200.01, -2, 200.00}, Caso{"ZZ", 5, -1, 5}}) {
    double gt = c.gt;
    EXPECT_EQ(aac.VerificarGTECF(c.serie, gt), c.resultado) << c.serie << " " << c.gt;
    EXPECT_DOUBLE_EQ(gt, c.depois);
  }

  // The application corrects a diverging total, or adds a printer it knows.
  aac.IdentPAF.Paf.RecompoeGT = true;
  aac.IdentPAF.Paf.RecompoeNumSerie = true;
  aac.VerificarRecomporValorGT = [](const std::string&, double& v) { v = 250.00; };
  aac.VerificarRecomporNumSerie = [](const std::string& s, double, int32_t& cro, int32_t&) { cro = s == "B1" ? 3 : 0; };
  double gt = 250.00;
  EXPECT_EQ(aac.VerificarGTECF("A2", gt), 0);
  EXPECT_DOUBLE_EQ(aac.AchaECF("A2")->ValorGT(), 250.00);
  gt = 10;
  EXPECT_EQ(aac.VerificarGTECF("ZZ", gt), -1);
  EXPECT_EQ(aac.AchaIndiceECF("ZZ"), -1);
  EXPECT_EQ(aac.VerificarGTECF("B1", gt), 0);
  EXPECT_EQ(aac.AchaIndiceECF("B1"), 3);

  EXPECT_EQ(ExceptionMessage([&] { aac.AtualizarValorGT("ZZ", 1); }),
            "Erro ao atualivar Valor do G.T.\r\n ECF: ZZ não encontrado");
  aac.GravarTodosECFs = false;
  aac.AtualizarValorGT("A3", 301.50);
  TOrvoAAC lido;
  Preencher(lido, arquivo);
  lido.AbrirArquivo();
  ASSERT_EQ(lido.IdentPAF.ECFsAutorizados.Count(), 1);
  EXPECT_EQ(lido.IdentPAF.ECFsAutorizados[0]->NumeroSerie, "A3");
  EXPECT_DOUBLE_EQ(lido.IdentPAF.ECFsAutorizados[0]->ValorGT(), 301.50);
}

TEST(ArquivoAuxiliar, ASaveKeepsThePreviousFileAndAChangeOnDiskIsReadAgain) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "paf.aac").string();
  TOrvoAAC aac;
  Preencher(aac, arquivo);
  AddECF(aac, "A1", 1.00);
  aac.SalvarArquivo();
  const std::string primeiro = rtl::LoadFileBytes(arquivo);
  aac.Params.Add("x");
  aac.SalvarArquivo();
  EXPECT_EQ(rtl::LoadFileBytes((pasta.path() / "paf.bak").string()), primeiro);
  EXPECT_NE(rtl::LoadFileBytes(arquivo), primeiro);

  // Another program writes the file: the next lookup sees its printers.
  TOrvoAAC outro;
  Preencher(outro, arquivo);
  outro.AbrirArquivo();
  AddECF(outro, "A2", 2.00);
  outro.SalvarArquivo();
  EXPECT_EQ(aac.AchaIndiceECF("A2"), 1);

  TOrvoAAC cancelado;
  Preencher(cancelado, (pasta.path() / "novo.aac").string());
  cancelado.OnAntesGravarArquivo = [](bool& continua) { continua = false; };
  cancelado.SalvarArquivo();
  EXPECT_FALSE(std::filesystem::exists(pasta.path() / "novo.aac"));
}

// The component on the virtual printer, with the file as its auxiliary file.
struct CaixaComAAC {
  TempDir pasta;
  rtl::TDateTime agora = rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0);
  rtl::TLocalClock relogioAntigo = rtl::SetLocalClock([this] { return agora; });
  TOrvoECFVirtual impressora;
  TOrvoECF ecf;
  std::string arquivo = (pasta.path() / "paf.aac").string();

  CaixaComAAC() {
    impressora.SetPastaDados(pasta.path().string());
    impressora.SetECF(&ecf);
    ecf.SetModelo(ecfECFVirtual);
    ecf.SetPorta("virtual");
  }
  ~CaixaComAAC() {
    ecf.Desativar();
    rtl::SetLocalClock(relogioAntigo);
  }
};

TEST(ArquivoAuxiliarNoECF, DocumentsOpenOnlyWhenTheFileVouchesForThePrinter) {
  CaixaComAAC c;
  TOrvoAAC aac;
  Preencher(aac, c.arquivo);
  AddECF(aac, "OUTRA", 0);
  aac.SalvarArquivo();
  c.ecf.SetAAC(&aac);
  c.ecf.Ativar();
  const std::string serie = c.ecf.NumSerie();
  const std::string coo = c.ecf.NumCupom();
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.AbreCupom(); }),
            "ECF de Número de série " + serie + " não encontrado no Arquivo Auxiliar Criptografado.");
  EXPECT_EQ(c.ecf.NumCupom(), coo);

  {
    TOrvoAAC outro;
    Preencher(outro, c.arquivo);
    outro.AbrirArquivo();
    AddECF(outro, serie, c.ecf.GrandeTotal() + 5);
    outro.SalvarArquivo();
  }
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.AbreCupom(); }), "Divergência no Valor do Grande Total.");
  EXPECT_EQ(c.ecf.NumCupom(), coo);

  aac.AtualizarValorGT(serie, c.ecf.GrandeTotal());
  c.ecf.AbreCupom();
  c.ecf.VendeItem("001", "PRODUTO", "FF", 2, 1.25);
  TOrvoAAC lido;
  Preencher(lido, c.arquivo);
  lido.AbrirArquivo();
  EXPECT_DOUBLE_EQ(lido.AchaECF(serie)->ValorGT(), c.ecf.GrandeTotal());
  c.ecf.CancelaCupom();
}

TEST(ArquivoAuxiliarNoECF, AFileThatGoesAwayLeavesNoLink) {
  CaixaComAAC c;
  auto aac = std::make_unique<TOrvoAAC>();
  c.ecf.SetAAC(aac.get());
  EXPECT_EQ(c.ecf.AAC(), aac.get());
  aac.reset();
  EXPECT_EQ(c.ecf.AAC(), nullptr);
  c.ecf.Ativar();
  c.ecf.AbreCupom();  // nothing left to check against
  c.ecf.CancelaCupom();
}

}  // namespace
}  // namespace orvo::ecf
