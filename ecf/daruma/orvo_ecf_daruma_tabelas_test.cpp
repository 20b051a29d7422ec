// ecf/daruma/orvo_ecf_daruma_tabelas_test.cpp — the Daruma driver's tables, rate codes,
// configuration string and tags, against a Daruma printer of each family on a pseudo-terminal.
#include <gtest/gtest.h>

#include "ecf/daruma/daruma_test_support.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaDaruma;
using orvo::ecf::testing::BytesDaruma;
using orvo::ecf::testing::FamiliaDaruma;
using orvo::testing::ExceptionMessage;

std::string Descreve(TOrvoECFAliquotas& lista) {
  std::string r;
  for (TOrvoECFAliquota* a : lista) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s=%.2f%c ", a->Indice.c_str(), a->Aliquota, a->Tipo());
    r += buf;
  }
  return r;
}

TEST(DarumaTabelas, TaxRatesOfEachFamily) {
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    b.impressora.Resposta(BytesDaruma({0x1B, 0xE7}), "x" + std::string("A1800b0500"));
    b.D().CarregaAliquotas();
    EXPECT_EQ(Descreve(b.D().Aliquotas()), "TA=18.00T TB=5.00S ");
    std::string codigo = "Ta";
    EXPECT_NE(b.D().AchaICMSAliquota(codigo), nullptr);
    EXPECT_EQ(codigo, "TA");
  }
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(125, "01800" "01200" "10500" + std::string(65, ' '));
    b.D().CarregaAliquotas();
    EXPECT_EQ(Descreve(b.D().Aliquotas()), "01=18.00T 02=12.00T 03=5.00S ");
    std::string codigo = "T1";
    TOrvoECFAliquota* a = b.D().AchaICMSAliquota(codigo);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Indice, "01");
    std::string nt = "N1";
    b.D().AchaICMSAliquota(nt);
    EXPECT_EQ(nt, "21");
    // Register 003: sixteen rate totals of 13 digits, then the twelve non-taxed totals.
    std::string totais = "0000000001000" "0000000002050" + std::string(13 * 14, '0');
    totais += std::string(13 * 4, '0') + "0000000000300" + std::string(13 * 7, '0');
    b.impressora.Registrador(3, totais);
    b.D().LerTotaisAliquota();
    EXPECT_DOUBLE_EQ(b.D().AchaICMSIndice("01")->Total, 10.00);
    EXPECT_DOUBLE_EQ(b.D().AchaICMSIndice("02")->Total, 20.50);
    EXPECT_DOUBLE_EQ(b.D().TotalNaoTributado(), 3.00);  // N1 is the fifth totalizer
    // Nothing programmed: all sixteen entries looked at, none listed.
    b.impressora.Registrador(125, std::string(80, ' '));
    b.D().CarregaAliquotas();
    EXPECT_EQ(Descreve(b.D().Aliquotas()), "");
  }
}

TEST(DarumaTabelas, PaymentMethodsAndReceiptTypes) {
  {
    BancadaDaruma b(FamiliaDaruma::FS2000);
    b.Ativar();
    std::string r = "x" + std::string(1500, ' ');  // position 2 onwards of the reply
    auto entrada = [&](size_t posicao, const std::string& texto) { r.replace(posicao - 2, texto.size(), texto); };
    entrada(721, "VDINHEIRO");
    entrada(721 + 22 * 16, "XCARTAO");  // the 17th method
    entrada(33, "SANGRIA");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEA}), r);
    b.D().CarregaFormasPagamento();
    ASSERT_NE(b.D().AchaFPGIndice("01"), nullptr);
    EXPECT_TRUE(b.D().AchaFPGIndice("01")->PermiteVinculado);
    ASSERT_NE(b.D().AchaFPGIndice("51"), nullptr);
    EXPECT_EQ(b.D().AchaFPGIndice("51")->Descricao, "CARTAO");
    ASSERT_NE(b.D().AchaCNFIndice("A"), nullptr);
    EXPECT_EQ(b.D().AchaCNFIndice("A")->Descricao, "SANGRIA");
  }
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    std::string r = "x" + std::string(1000, ' ');
    auto entrada = [&](size_t posicao, const std::string& texto) { r.replace(posicao - 2, texto.size(), texto); };
    entrada(710, "VVISA");
    entrada(710 + 18, "XPAGAMENTO TIPO B");
    entrada(710 + 36, "XDINHEIRO");
    entrada(374, "VISA");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEE}), r);
    b.D().CarregaFormasPagamento();
    EXPECT_EQ(b.D().FormasPagamento().Count(), 2);
    EXPECT_EQ(b.D().AchaFPGIndice("B"), nullptr);
    EXPECT_EQ(b.D().AchaFPGIndice("C")->Descricao, "DINHEIRO");
    ASSERT_NE(b.D().AchaCNFVincDescricao(" visa "), nullptr);
    EXPECT_EQ(b.D().AchaCNFVincDescricao(" visa ")->Indice, "A");
    EXPECT_EQ(b.D().AchaCNFVincIndice("B"), nullptr);
  }
}

TEST(DarumaTabelas, ALinkableFS345PaymentGetsItsLinkedReceiptType) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  std::string r = "x" + std::string(1000, ' ');
  r.replace(710 - 2, 9, "XDINHEIRO");
  b.impressora.Resposta(BytesDaruma({0x1B, 0xEE}), r);
  const std::string programa = BytesDaruma({0x1B, 0xDA}) + "PGVB" + "VISA             ";
  const std::string tipo = BytesDaruma({0x1B, 0xE2}) + "V" + "VISA                 ";
  b.impressora.Resposta(programa, "");
  b.impressora.Resposta(tipo, "");
  std::string visa = "VISA";
  b.D().ProgramaFormaPagamento(visa, true);
  EXPECT_EQ(b.impressora.Quantos(programa), 1);
  EXPECT_EQ(b.impressora.Quantos(tipo), 1);
  std::string repetida = "dinheiro";
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaFormaPagamento(repetida); }), "Forma de Pagamento já cadastrada");
  std::string invalido = "TROCO";
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaComprovanteNaoFiscal(invalido, "x"); }),
            "Os Tipos válidos para Daruma são:\r\nV  Comprovante Vinculado\r\n+  Entrada de Recursos\r\n"
            "-  Saida de Recursos");
}

TEST(DarumaTabelas, TheConfigurationStringChangesOneSetting) {
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    b.impressora.Resposta(BytesDaruma({0x1B, 0xE5}), "xxxxx1");  // daylight saving on (position 7)
    const std::string desliga = BytesDaruma({0x1B, 0xE4}) + "XXXXX0" + std::string(34, 'X');
    b.impressora.Resposta(desliga, "");
    b.D().MudaHorarioVerao();
    EXPECT_EQ(b.impressora.Comandos().back(), desliga);
    const std::string arredonda = BytesDaruma({0x1B, 0xE4}) + "XXXX1" + std::string(35, 'X');
    b.impressora.Resposta(arredonda, "");
    b.D().MudaArredondamento(true);
    EXPECT_EQ(b.impressora.Comandos().back(), arredonda);
  }
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Resposta(BytesDaruma({0x1C, 'C', 0xC8, '1'}), "");
  b.D().MudaHorarioVerao(true);
  EXPECT_EQ(b.impressora.Comandos().back(), BytesDaruma({0x1C, 'C', 0xC8, '1'}));
}

TEST(DarumaTags, FormattingAndBarcodeTags) {
  const struct {
    const char* tag;
    std::string bytes;
  } tags[] = {{"<e>", BytesDaruma({0x1B, 'W', 1})}, {"</n>", BytesDaruma({0x1B, 'G', 0})}, {"<s>", BytesDaruma({0x1B, '-', 1})},
              {"<c>", BytesDaruma({0x1B, 0x0F})},   {"</c>", BytesDaruma({0x12})},         {"<i>", ""}};
  for (const auto& t : tags) EXPECT_EQ(TraduzirTagDaruma(t.tag), t.bytes) << t.tag;

  TOrvoECF ecf;
  RegistrarModelosECF();
  ecf.SetModelo(ecfDaruma);
  devices::TOrvoECFConfigBarras& cfg = ecf.ConfigBarras();
  const struct {
    const char* tag;
    const char* conteudo;
    int largura, altura;
    bool mostrar;
    std::string bloco;
  } barras[] = {
      {"<code39>", "AB", 7, 0, false, BytesDaruma({0x1B, 0x62, 0x30, 0x36, 0x35, 0x30, 0x35, 0x30, 0x30, 0x41, 0x42, 0x00})},
      {"<ean13>", "789", 3, 0, true, BytesDaruma({0x1B, 'b', '0', '1', '3', '0', '5', '0', '1', '7', '8', '9', 0})},
      {"<code128>", "1", 1, 120, true, BytesDaruma({0x1B, 'b', '0', '5', '2', '9', '9', '0', '1', '1', 0})},
      {"<qrcode>", "ABC", 3, 0, true, "ABC"},
  };
  for (const auto& c : barras) {
    cfg.LarguraLinha = c.largura;
    cfg.Altura = c.altura;
    cfg.MostrarCodigo = c.mostrar;
    EXPECT_EQ(TraduzirTagBlocoDaruma(c.tag, c.conteudo, ecf.ECF()), c.bloco) << c.tag;
  }
}

}  // namespace
}  // namespace orvo::ecf
