#include "dfe/qzd_auxiliar.h"

#include <gtest/gtest.h>


#include "dfe/dfe_util.h"
#include "foundation/base.h"

using namespace orvo::dfe;

TEST(QzdAuxiliar, StatesTextsAndNumbers) {
  EXPECT_EQ(SiglaUFDoCodigoIBGE(35), "SP");
  EXPECT_EQ(SiglaUFDoCodigoIBGE(53), "DF");
  EXPECT_EQ(SiglaUFDoCodigoIBGE(90), "DF");
  EXPECT_EQ(SiglaUFDoCodigoIBGE(91), "DF");
  EXPECT_EQ(SiglaUFDoCodigoIBGE(99), "");
  EXPECT_TRUE(ConferirCodigoUF(17));
  EXPECT_FALSE(ConferirCodigoUF(10));
  EXPECT_TRUE(ConferirAnoMes("2412"));
  EXPECT_FALSE(ConferirSoDigitos(""));
  EXPECT_FALSE(ConferirSoDigitos("12 3"));
  EXPECT_EQ(InteiroEmCasasFixas(123, 2), "23");
  EXPECT_EQ(InteiroEmCasasFixas(7, 3), "007");
  EXPECT_EQ(FiltrarTextoXml(true, " Ação & <teste>   'fim' ", true, ";", true), "Acao &amp; &lt;teste&gt; &#39;fim&#39;");
  EXPECT_EQ(FiltrarTextoXml(false, "a  b\r\nc", false, "|", true), "a  b|c");
  EXPECT_EQ(PosicaoAPartirDe("a", "banana"), 2);
  EXPECT_EQ(PosicaoAPartirDe("a", "banana", 3), 4);
  EXPECT_EQ(PosicaoAPartirDe("a", "banana", 7), 0);
  EXPECT_EQ(PosicaoAPartirDe("ã", "maçã", 2), 4);
  EXPECT_EQ(EscolherVariant(true, 1, "b"), orvo::rtl::Variant(1));
  EXPECT_EQ(EscolherVariant(false, 1, "b"), orvo::rtl::Variant("b"));
  const std::string fuso = FusoHorarioDoSistemaComDoisPontos();
  ASSERT_EQ(fuso.size(), 6u);
  EXPECT_TRUE(fuso[0] == '+' || fuso[0] == '-');
  EXPECT_EQ(fuso[3], ':');
}

TEST(QzdAuxiliar, AccessKeysByTheirDigits) {
  const std::string chave = "35240311222333000181550010000000011123456785";
  EXPECT_TRUE(ConferirChaveAcesso(chave));
  EXPECT_TRUE(ConferirChaveAcesso("3524 0311 2223 3300 0181 5500 1000 0000 0111 2345 6785"));
  EXPECT_FALSE(ConferirChaveAcesso("3524 0311 2223 3300 0181 5500 1000 0000 0111 2345 6786"));
  EXPECT_FALSE(ConferirChaveAcesso(chave.substr(0, 43)));
  int digito = -1;
  EXPECT_TRUE(CalcularDigitoChaveAcesso("3524 0311 2223 3300 0181 5500 1000 0000 0111 2345 678", digito));
  EXPECT_EQ(digito, 5);
  EXPECT_FALSE(CalcularDigitoChaveAcesso(chave, digito));
  EXPECT_EQ(ExtrairModeloChave(chave), 55);
  EXPECT_EQ(ExtrairSerieChave(chave), 1);
  EXPECT_EQ(ExtrairTipoEmissaoChave(chave), 1);
  EXPECT_EQ(ExtrairCNPJCPFChave("NFe " + chave), "11222333000181");
}

TEST(QzdAuxiliar, SharedTimeZoneSettingOfItsOwn) {
  TTimeZoneConf& conf = TimeZoneConfCompartilhado();
  EXPECT_EQ(&conf, &TimeZoneConfCompartilhado());
  EXPECT_NE(&conf, &orvo::foundation::ObterTimeZoneConf());
  conf.SetModoDeteccao(tzSistema);
  conf.SetTimeZoneStr("-03:00");
  EXPECT_EQ(conf.TimeZoneStr(), "");
  conf.SetModoDeteccao(tzManual);
  EXPECT_FALSE(conf.TimeZoneStr().empty());  // the host's zone
  try {
    conf.SetTimeZoneStr("-03:60");
    FAIL();
  } catch (const orvo::foundation::EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Minuto deve estar entre 0 a 59. Ex: -03:00");
  }
  try {
    conf.SetTimeZoneStr("-0300");
    FAIL();
  } catch (const orvo::foundation::EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Tamanho de TimeZone deve ser 6. Ex: -03:00");
  }
  conf.SetTimeZoneStr("+05:30");
  EXPECT_EQ(conf.TimeZoneStr(), "+05:30");
  conf.SetModoDeteccao(tzSistema);
}
