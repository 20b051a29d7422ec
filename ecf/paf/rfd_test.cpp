// The daily record file on the virtual printer: a day of coupons ends in a signed day file with
// the records in their lengths; the pending lines and their checks; the layouts of the lines.
#include "ecf/paf/rfd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "ecf/paf/ead_test_support.h"
#include "ecf/virtual/orvo_ecf_virtual.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TempDir;
using orvo::testing::TextLines;
using orvo::testing::WriteFileBytes;

const testing::ParDeChavesRSA& Chaves() { return testing::ChavesDeTeste(); }

// The virtual printer whose answer to its number can be set (none: its own).
struct ImpressoraDeNumero : TOrvoECFVirtual {
  struct Driver : TOrvoECFVirtualClass {
    using TOrvoECFVirtualClass::TOrvoECFVirtualClass;
    std::optional<std::string> numero;
    std::string NumECF() override { return numero ? *numero : TOrvoECFVirtualClass::NumECF(); }
  };
  ImpressoraDeNumero() { Iniciar(); }
  std::unique_ptr<TOrvoECFVirtualClass> CriarECFVirtualClass() override { return std::make_unique<Driver>(this); }
  std::optional<std::string>& Numero() { return static_cast<Driver&>(ECFVirtualClass()).numero; }
};

// The virtual printer, its component and the record file, everything set for a day of sales.
struct DiaDeVendas {
  TempDir pasta;
  rtl::TDateTime agora = rtl::EncodeDate(2026, 3, 5) + rtl::EncodeTime(10, 0, 0, 0);
  rtl::TLocalClock relogioAntigo = rtl::SetLocalClock([this] { return agora; });
  ImpressoraDeNumero impressora;
  TOrvoECF ecf;
  TOrvoRFD rfd;

  DiaDeVendas() {
    impressora.SetPastaDados(pasta.path().string());
    impressora.SetECF(&ecf);
    ecf.SetModelo(ecfECFVirtual);
    ecf.SetPorta("virtual");
    rfd.SetDirRFD((pasta.path() / "RFD").string());
    rfd.IgnoraEcfMfd = false;
    rfd.SetECF(&ecf);
    rfd.SetOnGetKeyRSA([](std::string& c) { c = Chaves().privada; });
    rfd.SH_RazaoSocial = "SOFTWARE HOUSE LTDA";
    rfd.SH_CNPJ = "11.222.333/0001-81";
    rfd.SH_NomeAplicativo = "CAIXA";
    rfd.SH_VersaoAplicativo = "1.0";
    ecf.Ativar();
    rfd.ECF_RFDID = "BE1";
    rfd.ECF_CROAtual = 1;
    rfd.CONT_RazaoSocial = "LOJA EXEMPLO";
    rfd.CONT_CNPJ = "12345678000195";
    rfd.CONT_Endereco = "RUA A, 1";
    rfd.CONT_NumUsuario = 1;
    rfd.CONT_DataHoraCadastro = rtl::EncodeDate(2026, 1, 2);
    rfd.CONT_CROCadastro = 1;
    rfd.GravarINI();
    // Activated again, the record file takes its settings from the file.
    rfd.Desativar();
    rfd.Ativar();
  }
  ~DiaDeVendas() {
    ecf.Desativar();
    rtl::SetLocalClock(relogioAntigo);
  }
  std::string Log(const char* nome) const { return rfd.DirECFLog() + "/" + nome; }
};

TEST(ArquivoRFD, ADayOfSalesEndsInASignedDayFileWithEveryRecordInItsLength) {
  DiaDeVendas d;
  ASSERT_TRUE(d.rfd.Ativo());
  EXPECT_EQ(ExceptionMessage([&] { d.ecf.SetRFD(nullptr); }), "Não é possível mudar OrvoECF.RFD com o componente ativo");
  d.ecf.AbreCupom();
  d.ecf.VendeItem("001", "PRODUTO UM", "FF", 1.5, 2.99);
  d.ecf.VendeItem("002", "PRODUTO DOIS", "FF", 1, 10.00);
  d.ecf.SubtotalizaCupom(0);
  d.ecf.EfetuaPagamento("01", 20.00);
  d.ecf.FechaCupom();
  EXPECT_TRUE(fs::exists(d.Log("cupom.ini")));
  const std::string arquivoRFD = d.rfd.ArqRFD();
  const std::string serie = rtl::Trim(d.ecf.NumSerie());
  EXPECT_EQ(arquivoRFD.rfind((d.pasta.path() / "RFD").string() + "/" + PastaDoECFRFD(serie) + "/202603/", 0), 0u)
      << arquivoRFD << " " << serie;
  EXPECT_EQ(arquivoRFD.substr(arquivoRFD.size() - 13), "/BE1" + serie.substr(serie.size() - 5) + ".53Q");
  d.ecf.ReducaoZ();

  const std::string conteudo = ReadFileBytes(arquivoRFD);
  std::vector<std::string> linhas = TextLines(conteudo);
  ASSERT_GE(linhas.size(), 2u);
  const std::string ead = linhas.back();
  linhas.pop_back();
  std::vector<std::string> tipos;
  for (const std::string& l : linhas) {
    const std::string tipo = l.substr(0, 3);
    if (tipos.empty() || tipos.back() != tipo) tipos.push_back(tipo);
    const std::map<std::string, size_t> tamanhos = {{"E00", 297}, {"E01", 166}, {"E02", 272}, {"E12", 101},
                                                    {"E13", 72},  {"E14", 191}, {"E15", 267}, {"E16", 90},
                                                    {"E21", 106}};
    ASSERT_TRUE(tamanhos.count(tipo)) << l;
    EXPECT_EQ(l.size(), tamanhos.at(tipo)) << l;
  }
  EXPECT_EQ(tipos, (std::vector<std::string>{"E00", "E01", "E02", "E12", "E13", "E14", "E15", "E16", "E21"}));
  EXPECT_EQ(ead.substr(0, 3), "EAD");

  // E13 sorted; the items with their decimals.
  std::vector<std::string> e13;
  for (const std::string& l : linhas)
    if (l.rfind("E13", 0) == 0) e13.push_back(l);
  EXPECT_TRUE(std::is_sorted(e13.begin(), e13.end()));
  bool achou = false;
  for (const std::string& l : linhas)
    if (l.rfind("E15", 0) == 0 && l.find("PRODUTO UM") != std::string::npos) {
      achou = true;
      EXPECT_NE(l.find("0000150UN 00000299"), std::string::npos) << l;
    }
  EXPECT_TRUE(achou);

  TOrvoEAD verificador;
  verificador.OnGetChavePublica = [](std::string& c) { c = Chaves().publica; };
  EXPECT_TRUE(verificador.VerificarEADArquivo(arquivoRFD));
  for (const char* p : {"e14.txt", "e15.txt", "e16.txt", "e21.txt", "cupom.ini", "rfd.tmp"})
    EXPECT_FALSE(fs::exists(d.Log(p))) << p;
  EXPECT_TRUE(fs::exists(d.rfd.ArqReducaoZ()));
}

// A printer's number that is no number of at most three digits is the printer's unreadable answer
// naming it: never printer 001 in its place, nor a record one digit too long. No file is written
// (the day's earlier file stays whole), and the lines still to be written stay for the next try.
TEST(ArquivoRFD, APrinterNumberThatDoesNotReadWritesNoFile) {
  for (const char* numero : {"", "0O2", "+1", "0x1", "1234"}) {
    DiaDeVendas d;
    d.ecf.AbreCupom();
    d.ecf.VendeItem("001", "PRODUTO UM", "FF", 1, 2.99);
    d.ecf.SubtotalizaCupom(0);
    d.ecf.EfetuaPagamento("01", 5.00);
    d.ecf.FechaCupom();
    d.rfd.ReducaoZ("[ECF]\r\nNumCRZ=41\r\nNumCOO=7\r\n");
    const std::string arquivoRFD = d.rfd.ArqRFD();
    const std::string antes = ReadFileBytes(arquivoRFD);
    ASSERT_FALSE(antes.empty()) << numero;
    EXPECT_NE(antes.find("\r\nE01"), std::string::npos);

    d.ecf.AbreCupom();
    d.ecf.VendeItem("002", "PRODUTO DOIS", "FF", 1, 1.00);
    d.ecf.SubtotalizaCupom(0);
    d.ecf.EfetuaPagamento("01", 1.00);
    d.ecf.FechaCupom();
    d.impressora.Numero() = numero;
    EXPECT_EQ(ExceptionMessage([&] { d.rfd.ReducaoZ("[ECF]\r\nNumCRZ=42\r\nNumCOO=9\r\n"); }),
              "Resposta da impressora ilegível: Campo NumECF com conteúdo inválido: \"" + std::string(numero) + "\"")
        << numero;
    EXPECT_EQ(ReadFileBytes(arquivoRFD), antes) << numero;
    EXPECT_FALSE(fs::exists(d.Log("rfd.tmp"))) << numero;
    EXPECT_TRUE(fs::exists(d.Log("e14.txt"))) << numero;
    d.impressora.Numero().reset();
  }
}

TEST(ArquivoRFD, ANonFiscalReceiptIsOneDocumentLineAndItsPayment) {
  DiaDeVendas d;
  d.ecf.AbreNaoFiscal();
  d.ecf.RegistraItemNaoFiscal("02", 10.00);
  d.ecf.SubtotalizaNaoFiscal();
  d.ecf.EfetuaPagamentoNaoFiscal("01", 10.00);
  d.ecf.FechaNaoFiscal();
  d.ecf.NaoFiscalCompleto("02", 5.00, "01");
  const auto e16 = TextLines(ReadFileBytes(d.Log("e16.txt")));
  ASSERT_EQ(e16.size(), 2u);
  for (const std::string& l : e16) EXPECT_EQ(l.substr(28, 2), "CN") << l;
  EXPECT_EQ(TextLines(ReadFileBytes(d.Log("e21.txt"))).size(), 2u);
}

TEST(ArquivoRFD, ReadingsReportsAndLinkedVouchersAreDocumentLines) {
  DiaDeVendas d;
  std::string cartao = "CARTAO";
  d.ecf.ProgramaFormaPagamento(cartao, true);
  const TOrvoECFFormaPagamento* forma = d.ecf.AchaFPGDescricao("CARTAO");
  ASSERT_NE(forma, nullptr);
  const std::string indice = forma->Indice;
  d.ecf.AbreCupom();
  d.ecf.VendeItem("1", "PRODUTO", "FF", 1, 10);
  d.ecf.SubtotalizaCupom();
  d.ecf.EfetuaPagamento(indice, 10);
  d.ecf.FechaCupom();
  d.ecf.AbreCupomVinculado(d.ecf.NumCupom(), indice, 10);
  d.ecf.LinhaCupomVinculado("VIA DO CLIENTE");
  d.ecf.FechaRelatorio();
  d.ecf.AbreRelatorioGerencial();
  d.ecf.LinhaRelatorioGerencial("CONFERENCIA");
  d.ecf.FechaRelatorio();
  d.ecf.LeituraX();
  std::vector<std::string> tipos;
  for (const std::string& l : TextLines(ReadFileBytes(d.Log("e16.txt")))) tipos.push_back(l.substr(28, 2));
  EXPECT_EQ(tipos, (std::vector<std::string>{"CC", "RG", "LX"}));
}

TEST(ArquivoRFD, AHandEditedPendingLineComesOutMarked) {
  DiaDeVendas d;
  d.rfd.EfetuaPagamento("DINHEIRO", 5.00);  // no coupon in progress: written at once
  d.rfd.EfetuaPagamento("CHEQUE", 7.00);
  std::string pendente = ReadFileBytes(d.Log("e21.txt"));
  ASSERT_EQ(TextLines(pendente).size(), 2u);
  EXPECT_EQ(TextLines(pendente)[0].size(), 60u + 3 + 8);
  pendente.replace(pendente.find("DINHEIRO"), 8, "DINHEIRX");
  WriteFileBytes(d.Log("e21.txt"), pendente);
  d.ecf.ReducaoZ();
  std::vector<std::string> e21;
  for (const std::string& l : TextLines(ReadFileBytes(d.rfd.ArqRFD())))
    if (l.rfind("E21", 0) == 0) e21.push_back(l);
  ASSERT_EQ(e21.size(), 2u);
  EXPECT_EQ(e21[0].substr(24, 20), "ECF-IF?MP-20?FI?????");
  EXPECT_EQ(e21[1].substr(24, 20), "ECF-IF MP-20 FI     ");
}

TEST(ArquivoRFD, ParametersAreCheckedInOrder) {
  DiaDeVendas d;
  d.rfd.SH_VersaoAplicativo.clear();
  EXPECT_EQ(ExceptionMessage([&] { d.ecf.AbreCupom(); }),
            "Dados da Software House incompletos. \r\n\r\nFavor informar ao OrvoRFD os campos: \r\n"
            "SH_RazaoSocial, SH_CNPJ, \r\nSH_NomeAplicativo, SH_VersaoAplicativo");
  d.rfd.SH_VersaoAplicativo = "1.0";
  d.rfd.ECF_RFDID = "BE";
  d.rfd.CONT_Endereco.clear();
  EXPECT_EQ(ExceptionMessage([&] { d.rfd.VerificaParametros(); }),
            "Arquivo \"OrvoRFD.ini\" não configurado corretamente\r\n" + d.rfd.ArqINI() +
                "\r\n\r\nRFDID (BE) não especifica o modelo.Consulte o arquivo:\r\n" + d.rfd.ArqRFDID() +
                "\r\n\r\nEndereço, \r\ndo Contribuinte, não definido(s).\r\n(Obtenha esses dados no Cabeçalho da "
                "Leitura X)\r\n\r\n");
  d.rfd.IgnoraEcfMfd = true;
  EXPECT_EQ(ExceptionMessage([&] { d.rfd.VerificaParametros(); }),
            "ECFs com MFD devem gerar arquivo conforme CAT 17/04");
}

TEST(ArquivoRFD, TheReductionCountsOneMoreThanItsDataAndOnlyTheMatchingCouponIsFlagged) {
  DiaDeVendas d;
  d.rfd.CancelaCupom(999999);  // nothing written yet: nothing to flag
  d.rfd.AbreCupom();
  const int32_t coo = d.rfd.Cupom().COO;
  d.rfd.VendeItem("1", "X", 1, 1, "", 0, "FF");
  d.rfd.Documento("CN");  // writes the coupon out
  d.rfd.CancelaCupom(coo + 100);
  const std::string e14 = d.Log("e14.txt");
  EXPECT_EQ(TextLines(ReadFileBytes(e14))[0][76], 'N');
  d.rfd.CancelaCupom(coo);
  const std::string linha = TextLines(ReadFileBytes(e14))[0];
  EXPECT_EQ(linha[76], 'S');
  EXPECT_EQ(linha.substr(linha.find("|$|") + 3),
            DigitosRFD(foundation::CalcularCrc16(linha.substr(0, linha.find("|$|")) + d.rfd.CONT_CNPJ), 8));

  d.rfd.ReducaoZ("[ECF]\r\nNumCRZ=41\r\nNumCOO=7\r\n");
  const rtl::TMemIniFile z(d.rfd.ArqReducaoZ());
  EXPECT_EQ(z.ReadInteger("ECF", "NumCRZ", 0), 42);
  EXPECT_EQ(z.ReadInteger("ECF", "NumCOO", 0), 8);
  EXPECT_EQ(z.ReadString("ECF", "DataHoraEmissao", ""), "20260305100000");
}

TEST(LayoutsRFD, FieldsNamesAndTheMakeTable) {
  struct Decimais {
    double valor;
    int casas;
  };
  for (const Decimais& c : {Decimais{1.5, 2}, Decimais{2.99, 2}, Decimais{0.125, 3}, Decimais{3, 2}})
    EXPECT_EQ(CasasDecimaisRFD(c.valor), c.casas) << c.valor;
  EXPECT_EQ(CentavosRFD(0.125, 6), "000012");  // half to even
  EXPECT_EQ(CentavosRFD(0.135, 6), "000014");

  TOrvoRFDCupom cupom;
  TOrvoRFDItemCupom* item = cupom.Itens.New();
  item->Qtd = 0.125;
  item->ValorUnitario = 10.005;
  for (char modo : {'A', 'T'}) {
    const std::string l = LinhaPendenteItem(cupom, 0, modo);
    EXPECT_EQ(l.size(), 221u);
    EXPECT_EQ(l.substr(129, 7), "0000125");
    EXPECT_EQ(l.substr(136, 3), "UN ");
    EXPECT_EQ(l.substr(163, 14), "00000000000125");
    EXPECT_EQ(l.substr(218), std::string(1, modo) + "33");
  }
  EXPECT_EQ(LinhaPendenteCupom(cupom).size(), 145u);
  EXPECT_EQ(LinhaPendenteDocumento(1, 2, 0, 0, 0, "rz", 0).size(), 44u);

  struct Pasta {
    std::string serie, nome;
  };
  for (const Pasta& p : {Pasta{"BE090910", "BE090910"}, Pasta{"BE0909100A", "BE090910.0A"},
                         Pasta{"XXBE09091000123", "09091000.123"}})
    EXPECT_EQ(PastaDoECFRFD(p.serie), p.nome);
  EXPECT_EQ(NomeArquivoRFD("/r", "BE", "AB12345", rtl::EncodeDate(2026, 12, 31)), "/r/202612/BE112345.VCQ");
  EXPECT_EQ(LetraMemoriaAdicional("BE0001A"), 'A');
  EXPECT_EQ(LetraMemoriaAdicional("BE00011"), ' ');

  TempDir pasta;
  const std::string tabela = (pasta.path() / "rfdid.ini").string();
  EXPECT_EQ(AchaRFDIDEm(tabela, "BE1"), "BEMATECH | ECF-IF MP-20 FI");
  EXPECT_EQ(AchaRFDIDEm(tabela, "BEZ"), "BEMATECH");
  EXPECT_EQ(AchaRFDIDEm(tabela, "B"), "");
  const rtl::TMemIniFile ini(tabela);
  rtl::TStringList marcas, modelos;
  ini.ReadSection("Marcas", marcas);
  ini.ReadSection("Modelos", modelos);
  EXPECT_EQ(marcas.Count(), 40);
  EXPECT_EQ(modelos.Count(), 183);
}

}  // namespace
}  // namespace orvo::ecf
