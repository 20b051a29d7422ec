// The INI forms of the query, link query, cancellation and event parameters.
#include "nfse/model/nfse_parametros.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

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
      {"tpRetorno=\ntpPeriodo= \ntpConsulta=", TtpConsulta::tcPorNumero, TtpPeriodo::tpEmissao, TtpRetorno::trXml},
  };
  for (const auto& c : casos) {
    TInfConsultaNFSe q;
    q.LerFromIni(std::string("[ConsultarNFSe]\n") + c.ini + "\n");
    EXPECT_EQ(q.tpConsulta, c.consulta) << c.ini;
    EXPECT_EQ(q.tpPeriodo, c.periodo) << c.ini;
    EXPECT_EQ(q.tpRetorno, c.retorno) << c.ini;
  }
}

// A value of a request's form that is none of its kind stops the reading naming its section, key
// and text: a code its table lacks, a date, a whole number or an amount, never the table's first
// code, no date or a 0 in its place (the request would go for another note or period).
TEST(ParametrosNFSe, AnUnreadableValueOfARequestFormIsRefused) {
  const struct {
    std::function<bool(const std::string&)> ler;
    const char* ini;
    const char* erro;
  } casos[] = {
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\ntpConsulta=8\n",
       "[ConsultarNFSe] tpConsulta=\"8\": não é um código da tabela"},
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\ntpPeriodo=3\n",
       "[ConsultarNFSe] tpPeriodo=\"3\": não é um código da tabela"},
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\ntpRetorno=HTML\n",
       "[ConsultarNFSe] tpRetorno=\"HTML\": não é um código da tabela"},
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\nDataFinal=31/13/2024\n",
       "[ConsultarNFSe] DataFinal=\"31/13/2024\": não é uma data válida"},
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\nDataInicial=ontem\n",
       "[ConsultarNFSe] DataInicial=\"ontem\": não é uma data válida"},
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\nDataRecibo=32/01/2024\n",
       "[ConsultarNFSe] DataRecibo=\"32/01/2024\": não é uma data válida"},
      {[](const std::string& i) { return TInfConsultaNFSe().LerFromIni(i); }, "[ConsultarNFSe]\nPagina=2a\n",
       "[ConsultarNFSe] Pagina=\"2a\": não é um número inteiro"},
      {[](const std::string& i) { return TInfConsultaLinkNFSe().LerFromIni(i); }, "[ConsultarLinkNFSe]\nDtEmissao=xx\n",
       "[ConsultarLinkNFSe] DtEmissao=\"xx\": não é uma data válida"},
      {[](const std::string& i) { return TInfConsultaLinkNFSe().LerFromIni(i); }, "[ConsultarLinkNFSe]\nNumeroRps=12,0\n",
       "[ConsultarLinkNFSe] NumeroRps=\"12,0\": não é um número inteiro"},
      {[](const std::string& i) { return TInfCancelamento().LerFromIni(i); }, "[CancelarNFSe]\nValorNFSe=abc\n",
       "[CancelarNFSe] ValorNFSe=\"abc\": não é um número"},
      {[](const std::string& i) { return TInfCancelamento().LerFromIni(i); }, "[CancelarNFSe]\nDataEmissaoNFSe=05/13/2024\n",
       "[CancelarNFSe] DataEmissaoNFSe=\"05/13/2024\": não é uma data válida"},
      {[](const std::string& i) { return TInfCancelamento().LerFromIni(i); }, "[CancelarNFSe]\nCodMunicipio=Curitiba\n",
       "[CancelarNFSe] CodMunicipio=\"Curitiba\": não é um número inteiro"},
      {[](const std::string& i) { return TInfEvento().LerFromIni(i); }, "[Evento]\ntpEvento=e999999\n",
       "[Evento] tpEvento=\"e999999\": não é um código da tabela"},
      {[](const std::string& i) { return TInfEvento().LerFromIni(i); }, "[Evento]\ndhEvento=05/03/2024 25:00:00\n",
       "[Evento] dhEvento=\"05/03/2024 25:00:00\": não é uma data válida"},
      {[](const std::string& i) { return TInfEvento().LerFromIni(i); }, "[Evento]\ntpAmb=homologacao\n",
       "[Evento] tpAmb=\"homologacao\": não é um número inteiro"},
      {[](const std::string& i) { return TInfEvento().LerFromIni(i); }, "[Evento]\ncMotivo=2x\n",
       "[Evento] cMotivo=\"2x\": não é um número inteiro"},
  };
  for (const auto& c : casos) EXPECT_EQ(testing::ExceptionMessage([&] { c.ler(c.ini); }), c.erro) << c.ini;
}

TEST(ParametrosNFSe, AQueryReadsEveryKey) {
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
}

TEST(ParametrosNFSe, LinkQueryAndCancellation) {
  TInfConsultaLinkNFSe l;
  l.LerFromIni(
      "[ConsultarLinkNFSe]\nCompetencia=01/02/2024\nDtEmissao=\nNumeroRps=12\nNumeroNFSe=9\nSerieNFSe=S\nSerieRps=R\n"
      "TipoRps=1\nCnpjCpfToma=123\nPagina=2\n");
  EXPECT_EQ(l.Competencia, rtl::EncodeDate(2024, 2, 1));
  EXPECT_EQ(l.DtEmissao, 0) << "a blank date is none";
  EXPECT_EQ(l.NumeroRps, 12);
  EXPECT_EQ(l.NumeroNFSe + l.SerieNFSe + l.SerieRps + l.TipoRps + l.CnpjCpfToma, "9SR1123");
  EXPECT_EQ(l.Pagina, 2);

  struct {
    const char* valor;
    double esperado;
  } const valores[] = {{"1234.56", 1234.56}, {"1234,56", 1234.56}, {"", 0}, {" ", 0}};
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
  semTipo.pedRegEvento.tpEvento = TtpEvento::teRejeicaoTomador;
  semTipo.LerFromIni("[Evento]\ntpEvento=\n");
  EXPECT_EQ(semTipo.pedRegEvento.tpEvento, TtpEvento::teCancelamento) << "a blank type is the default";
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
