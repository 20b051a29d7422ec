// The INI forms of the query, link query, cancellation and event parameters.
#include "nfse/model/nfse_parametros.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

TEST(ParametrosNFSe, AnEmptyQuerySectionGivesTheDefaults) {
  TInfConsultaNFSe q;
  q.Pagina = 7;
  q.CNPJPrestador = "antes";
  EXPECT_TRUE(q.LerFromIni("[ConsultarNFSe]\n[Outra]\nChave=1\n"));
  EXPECT_EQ(q.tpConsulta, TtpConsulta::tcPorNumero);
  EXPECT_EQ(q.tpPeriodo, TtpPeriodo::tpEmissao);
  EXPECT_EQ(q.tpRetorno, TtpRetorno::trXml);
  EXPECT_EQ(q.Pagina, 1);
  EXPECT_EQ(q.DataInicial, 0);
  EXPECT_EQ(q.DataFinal, 0);
  EXPECT_EQ(q.DataRecibo, 0);
  EXPECT_EQ(q.CNPJPrestador, "") << "a missing key gives its default";
}

TEST(ParametrosNFSe, EveryQueryKindPeriodAndReturnCode) {
  const TtpConsulta tipos[] = {TtpConsulta::tcPorNumero,       TtpConsulta::tcPorFaixa,
                               TtpConsulta::tcPorPeriodo,      TtpConsulta::tcServicoPrestado,
                               TtpConsulta::tcServicoTomado,   TtpConsulta::tcPorCodigoVerificacao,
                               TtpConsulta::tcPorChave};
  for (int codigo = 1; codigo <= 7; ++codigo) {
    TInfConsultaNFSe q;
    q.LerFromIni("[ConsultarNFSe]\ntpConsulta=" + std::to_string(codigo) + "\n");
    EXPECT_EQ(q.tpConsulta, tipos[codigo - 1]) << codigo;
  }
  struct {
    const char* ini;
    TtpConsulta consulta;
    TtpPeriodo periodo;
    TtpRetorno retorno;
  } const casos[] = {
      {"tpRetorno=pdf", TtpConsulta::tcPorNumero, TtpPeriodo::tpEmissao, TtpRetorno::trPDF},
      {"tpRetorno=PDF\ntpPeriodo=2", TtpConsulta::tcPorNumero, TtpPeriodo::tpCompetencia, TtpRetorno::trPDF},
      {"tpRetorno=HTML\ntpPeriodo=3\ntpConsulta=8", TtpConsulta::tcPorNumero, TtpPeriodo::tpEmissao, TtpRetorno::trXml},
  };
  for (const auto& c : casos) {
    TInfConsultaNFSe q;
    q.LerFromIni(std::string("[ConsultarNFSe]\n") + c.ini + "\n");
    EXPECT_EQ(q.tpConsulta, c.consulta) << c.ini;
    EXPECT_EQ(q.tpPeriodo, c.periodo) << c.ini;
    EXPECT_EQ(q.tpRetorno, c.retorno) << c.ini;
  }
}

TEST(ParametrosNFSe, AQueryReadsEveryKeyAndRefusesABadDate) {
  TInfConsultaNFSe q;
  q.LerFromIni(
      "[ConsultarNFSe]\nNumeroIniNFSe=10\nNumeroFinNFSe=20\nSerieNFSe=A\nNumeroLote=5\nDataInicial=01/03/2024\n"
      "DataFinal=31/03/2024\nCNPJPrestador=12345678000195\nIMPrestador=44\nCNPJTomador=1\nIMTomador=2\nCNPJInter=3\n"
      "IMInter=4\nRazaoInter=Inter\nCadEconomico=6\nCodServ=01.01\nCodVerificacao=AB\nChaveNFSe=K\nPagina=3\n"
      "NumeroRps=77\nDataRecibo=02/03/2024\n");
  EXPECT_EQ(q.NumeroIniNFSe + q.NumeroFinNFSe + q.SerieNFSe + q.NumeroLote, "1020A5");
  EXPECT_EQ(q.DataInicial, rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(q.DataFinal, rtl::EncodeDate(2024, 3, 31));
  EXPECT_EQ(q.DataRecibo, rtl::EncodeDate(2024, 3, 2));
  EXPECT_EQ(q.CNPJPrestador + q.IMPrestador + q.CNPJTomador + q.IMTomador + q.CNPJInter + q.IMInter, "123456780001954412"
                                                                                                     "34");
  EXPECT_EQ(q.RazaoInter + q.CadEconomico + q.CodServ + q.CodVerificacao + q.ChaveNFSe, "Inter601.01ABK");
  EXPECT_EQ(q.Pagina, 3);
  EXPECT_EQ(q.NumeroRps, "77");

  TInfConsultaNFSe ruim;
  EXPECT_THROW(ruim.LerFromIni("[ConsultarNFSe]\nDataFinal=31/13/2024\n"), std::exception);
  EXPECT_THROW(ruim.LerFromIni("[ConsultarNFSe]\nDataInicial=ontem\n"), std::exception);
}

TEST(ParametrosNFSe, LinkQueryAndCancellation) {
  TInfConsultaLinkNFSe l;
  l.LerFromIni(
      "[ConsultarLinkNFSe]\nCompetencia=01/02/2024\nDtEmissao=xx\nNumeroRps=12\nNumeroNFSe=9\nSerieNFSe=S\nSerieRps=R\n"
      "TipoRps=1\nCnpjCpfToma=123\nPagina=2\n");
  EXPECT_EQ(l.Competencia, rtl::EncodeDate(2024, 2, 1));
  EXPECT_EQ(l.DtEmissao, 0) << "a date that does not read is 0";
  EXPECT_EQ(l.NumeroRps, 12);
  EXPECT_EQ(l.NumeroNFSe + l.SerieNFSe + l.SerieRps + l.TipoRps + l.CnpjCpfToma, "9SR1123");
  EXPECT_EQ(l.Pagina, 2);

  struct {
    const char* valor;
    double esperado;
  } const valores[] = {{"1234.56", 1234.56}, {"1234,56", 1234.56}, {"", 0}, {"abc", 0}};
  for (const auto& v : valores) {
    TInfCancelamento c;
    c.LerFromIni(std::string("[CancelarNFSe]\nValorNFSe=") + v.valor + "\n");
    EXPECT_DOUBLE_EQ(c.ValorNFSe, v.esperado) << v.valor;
  }
  TInfCancelamento c;
  c.LerFromIni(
      "[CancelarNFSe]\nNumeroNFSe=1\nSerieNFSe=2\nChaveNFSe=3\nDataEmissaoNFSe=05/03/2024\nCodCancelamento=4\n"
      "MotCancelamento=Erro\nNumeroLote=5\nNumeroRps=6\nSerieRps=7\nCodVerificacao=8\nemail=a@b.c\nNumeroNFSeSubst=9\n"
      "SerieNFSeSubst=10\nCodServ=11\nCodMunicipio=4106902\nCNPJCPFTomador=12\n");
  EXPECT_EQ(c.NumeroNFSe + c.SerieNFSe + c.ChaveNFSe + c.CodCancelamento + c.MotCancelamento + c.NumeroLote,
            "1234Erro5");
  EXPECT_EQ(c.DataEmissaoNFSe, rtl::EncodeDate(2024, 3, 5));
  EXPECT_EQ(c.NumeroRps, 6);
  EXPECT_EQ(c.SerieRps + c.CodVerificacao + c.email + c.NumeroNFSeSubst + c.SerieNFSeSubst + c.CodServ +
                c.CNPJCPFTomador,
            "78a@b.c9101112");
  EXPECT_EQ(c.CodMunicipio, 4106902);
}

TEST(ParametrosNFSe, EventWithAndWithoutItsType) {
  TInfEvento e;
  e.LerFromIni(
      "[Evento]\ntpAmb=2\nverAplic=v1\ndhEvento=05/03/2024 10:20:30\nchNFSe=CH\nnPedRegEvento=1\ntpEvento=E105102\n"
      "cMotivo=2\nxMotivo=Substituida\nchSubstituta=CS\n");
  const TpedRegEvento& p = e.pedRegEvento;
  EXPECT_EQ(p.tpAmb, 2);
  EXPECT_EQ(p.verAplic, "v1");
  EXPECT_NEAR(p.dhEvento, rtl::EncodeDate(2024, 3, 5) + (10 * 3600 + 20 * 60 + 30) / 86400.0, 1e-9);
  EXPECT_EQ(p.chNFSe, "CH");
  EXPECT_EQ(p.nPedRegEvento, 1);
  EXPECT_EQ(p.tpEvento, TtpEvento::teCancelamentoSubstituicao);
  EXPECT_EQ(p.cMotivo, 2);
  EXPECT_EQ(p.xMotivo, "Substituida");
  EXPECT_EQ(p.chSubstituta, "CS");
  EXPECT_EQ(e.verAplic, "") << "only the request is read";

  TInfEvento semTipo;
  semTipo.pedRegEvento.tpEvento = TtpEvento::teRejeicaoTomador;
  semTipo.LerFromIni("[Evento]\nchNFSe=CH\n");
  EXPECT_EQ(semTipo.pedRegEvento.tpEvento, TtpEvento::teCancelamento);
  semTipo.LerFromIni("[Evento]\ntpEvento=e999999\n");
  EXPECT_EQ(semTipo.pedRegEvento.tpEvento, TtpEvento::teCancelamento);
}

TEST(ParametrosNFSe, AFileOrATextThatIsNeither) {
  testing::TempDir pasta;
  const std::string arquivo = (pasta / "consulta.ini").string();
  std::ofstream(arquivo) << "[ConsultarNFSe]\ntpConsulta=7\nChaveNFSe=K1\n";
  TInfConsultaNFSe q;
  EXPECT_TRUE(q.LerFromIni(arquivo));
  EXPECT_EQ(q.tpConsulta, TtpConsulta::tcPorChave);
  EXPECT_EQ(q.ChaveNFSe, "K1");

  const std::string faltando = (pasta / "faltando.ini").string();
  EXPECT_EQ(testing::ExceptionMessage([&] { TInfCancelamento().LerFromIni(faltando); }),
            "Arquivo: " + faltando + " não encontrado.");
  EXPECT_EQ(testing::ExceptionMessage([] { TInfEvento().LerFromIni("{\"Evento\": 1}"); }),
            "String INI informada não é válida.");
}

}  // namespace
}  // namespace orvo::nfse
