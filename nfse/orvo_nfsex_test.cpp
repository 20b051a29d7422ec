// The NFS-e component: the provider check and what each operation writes into its response, the
// emission's follow-up queries and printing, the cancellation and substitution, the file
// identifier, the integrity hash, the public link, the DANFSe link and e-mail.
#include "nfse/orvo_nfsex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/net/mail.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/wait_interrupt.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

using orvo::testing::ExceptionMessage;

// A provider that records each service it is asked for, with what the component wrote into the
// service's response, and answers as the test scripts it.
class ProvedorGravador : public teste::TProvedorDeTeste {
 public:
  using teste::TProvedorDeTeste::TProvedorDeTeste;

  std::vector<std::string> Chamadas;
  // The emission's reply: its protocol and, when set, an error.
  std::string ProtocoloRetornado;
  std::string ErroDaEmissao;
  // The situation each situation query answers, in order (the last one repeats), and the error
  // text each one reports ("X999"; empty: none), the same way.
  std::vector<std::string> Situacoes{"4"};
  std::vector<std::string> ErrosDaSituacao{""};
  // What the batch query carried.
  std::string ProtocoloConsultado, LoteConsultado;

  void Emite() override {
    TNFSeEmiteResponse& r = Owner().WebService().Emite();
    Chamadas.push_back("Emite " + r.NumeroLote);
    r.Protocolo = ProtocoloRetornado;
    if (!ErroDaEmissao.empty()) r.Erros.New()->Codigo = ErroDaEmissao;
  }
  void GeraLote() override { Chamadas.push_back("GeraLote " + Owner().WebService().Gerar().NumeroLote); }
  void ConsultaSituacao() override {
    TNFSeConsultaSituacaoResponse& r = Owner().WebService().ConsultaSituacao();
    const size_t i = FSituacao++;
    Chamadas.push_back("ConsultaSituacao " + r.Protocolo + "/" + r.NumeroLote);
    r.Situacao = Situacoes[std::min(i, Situacoes.size() - 1)];
    // Each query's reply alone, as the provider's service leaves it.
    r.Erros.Clear();
    const std::string& erro = ErrosDaSituacao[std::min(i, ErrosDaSituacao.size() - 1)];
    if (!erro.empty()) {
      r.Erros.New()->Codigo = erro.starts_with(Desc201) ? Cod201 : erro.starts_with(Desc217) ? Cod217 : "X999";
      r.Erros.Items(0)->Descricao = erro;
    }
    r.Sucesso = erro.empty();
  }
  void ConsultaLoteRps() override {
    TNFSeConsultaLoteRpsResponse& r = Owner().WebService().ConsultaLoteRps();
    Chamadas.push_back("ConsultaLoteRps " + r.Protocolo + "/" + r.NumeroLote);
  }
  void ConsultaNFSeporRps() override { Chamadas.push_back("ConsultaNFSeporRps"); }
  void ConsultaNFSe() override {
    const TInfConsultaNFSe& i = Owner().WebService().ConsultaNFSe().InfConsultaNFSe;
    Chamadas.push_back("ConsultaNFSe " + i.NumeroIniNFSe + "-" + i.NumeroFinNFSe + " lote " + i.NumeroLote);
  }
  void ConsultaLinkNFSe() override { Chamadas.push_back("ConsultaLinkNFSe"); }
  void CancelaNFSe() override {
    Chamadas.push_back("CancelaNFSe");
    TNFSeCancelaNFSeResponse& r = Owner().WebService().CancelaNFSe();
    if (!ErroDoCancelamento.empty()) r.Erros.New()->Codigo = ErroDoCancelamento;
    if (CancelamentoEnviado) r.EnvelopeEnvio = "<CancelarNfseEnvio/>";
  }
  // The cancellation's refusal (its code) and whether the request went out before it.
  std::string ErroDoCancelamento;
  bool CancelamentoEnviado = true;
  void SubstituiNFSe() override { Chamadas.push_back("SubstituiNFSe"); }
  void GerarToken() override { Chamadas.push_back("GerarToken"); }
  void EnviarEvento() override { Chamadas.push_back("EnviarEvento"); }
  void ConsultarEvento() override { Chamadas.push_back("ConsultarEvento"); }
  void ConsultarDFe() override { Chamadas.push_back("ConsultarDFe"); }
  void ConsultarParam() override { Chamadas.push_back("ConsultarParam"); }
  void ConsultarSeqRps() override { Chamadas.push_back("ConsultarSeqRps"); }
  void ObterDANFSE() override { Chamadas.push_back("ObterDANFSE"); }

 private:
  size_t FSituacao = 0;
};

// A DANFSe printer that keeps the RPS number of each note it is asked to print.
class DANFSeContador : public TOrvoNFSeXDANFSeClass {
 public:
  using TOrvoNFSeXDANFSeClass::TOrvoNFSeXDANFSeClass;
  std::vector<std::string> Impressas;
  void ImprimirDANFSe(const TNFSe* NFSe) override { Impressas.push_back(NFSe ? NFSe->IdentificacaoRps.Numero : "*"); }
  void ImprimirDANFSePDF(const TNFSe*) override {}
  void ImprimirDANFSePDF(std::string&, const TNFSe*) override {}
};

class ComponenteNFSe : public ::testing::Test {
 protected:
  ComponenteNFSe() {
    provedor = TOrvoNFSeXProvider::Criar<ProvedorGravador>(&nfse);
    nfse.DefinirProvider(provedor);
    nfse.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfse.Status()); };
    nfse.Espera.Dormir = [this](int ms) { esperas.push_back(ms); };
    nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
      log.push_back(linha);
      tratado = tratarErros;
    };
  }

  TNotaFiscal& NovaNota(const std::string& rps, bool confirmada = false) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    nota.NFSe().IdentificacaoRps.Numero = rps;
    nota.Confirmada = confirmada;
    return nota;
  }

  TOrvoNFSeX nfse;
  std::shared_ptr<ProvedorGravador> provedor;
  std::vector<TStatusOrvoNFSe> estados;
  std::vector<int> esperas;
  std::vector<std::string> log;
  bool tratarErros = false;
};

// ---- The provider check --------------------------------------------------------------------------

TEST_F(ComponenteNFSe, WithoutAProviderNothingIsClearedButTheNFSeQueryVariantsFillTheirQueryFirst) {
  nfse.DefinirProvider(nullptr);
  TWebServices& ws = nfse.WebService();
  // Each operation with the response field that must keep its marker.
  struct {
    const char* nome;
    std::function<void()> chamar;
    std::string* marcador;
  } const intactas[] = {
      {"ConsultarSituacao", [&] { nfse.ConsultarSituacao("P1", "1"); }, &ws.ConsultaSituacao().Protocolo},
      {"ConsultarLoteRps", [&] { nfse.ConsultarLoteRps("P1", "1"); }, &ws.ConsultaLoteRps().Protocolo},
      {"Emitir", [&] { nfse.Emitir("7"); }, &ws.Emite().NumeroLote},
      {"GerarLote", [&] { nfse.GerarLote("7"); }, &ws.Gerar().NumeroLote},
      {"ConsultarNFSePorRps", [&] { nfse.ConsultarNFSePorRps("1", "A", "1"); }, &ws.ConsultaNFSeporRps().NumeroRps},
      {"ConsultarDFe", [&] { nfse.ConsultarDFe("123", 1); }, &ws.ConsultarDFe().Cnpj},
      {"ConsultarEvento", [&] { nfse.ConsultarEvento("K"); }, &ws.ConsultarEvento().ChaveNFSe},
      {"ObterDANFSE", [&] { nfse.ObterDANFSE("K"); }, &ws.ObterDANFSE().ChaveNFSe},
      {"CancelarNFSe", [&] { TInfCancelamento c; nfse.CancelarNFSe(c); }, &ws.CancelaNFSe().InfCancelamento.NumeroNFSe},
      {"LinkNFSe", [&] { nfse.LinkNFSe("1", "V"); }, &ws.Emite().NumeroLote},
  };
  for (const auto& c : intactas) {
    *c.marcador = "antes";
    EXPECT_EQ(ExceptionMessage(c.chamar), "Nenhum provedor selecionado") << c.nome;
    EXPECT_EQ(*c.marcador, "antes") << c.nome;
  }

  ws.ConsultaNFSe().InfConsultaNFSe.CNPJTomador = "antes";
  EXPECT_EQ(ExceptionMessage([&] { nfse.ConsultarNFSePorPeriodo(46000, 46030, 2, "L9"); }),
            "Nenhum provedor selecionado");
  const TInfConsultaNFSe& inf = ws.ConsultaNFSe().InfConsultaNFSe;
  EXPECT_EQ(inf.tpConsulta, TtpConsulta::tcPorPeriodo);
  EXPECT_EQ(inf.DataInicial, 46000);
  EXPECT_EQ(inf.DataFinal, 46030);
  EXPECT_EQ(inf.Pagina, 2);
  EXPECT_EQ(inf.NumeroLote, "L9");
  EXPECT_EQ(inf.CNPJTomador, "") << "the variant cleared the query first";

  EXPECT_EQ(ExceptionMessage([&] { nfse.ConsultarNFSePorNumero("15"); }), "Nenhum provedor selecionado");
  EXPECT_EQ(inf.tpConsulta, TtpConsulta::tcPorNumero);
  EXPECT_EQ(inf.NumeroIniNFSe, "15");
  EXPECT_EQ(inf.NumeroFinNFSe, "15");
}

TEST_F(ComponenteNFSe, ABadCnpjIsRefusedBeforeTheDFeResponseIsCleared) {
  nfse.WebService().ConsultarDFe().ChaveNFSe = "antes";
  for (const char* cnpj : {"123456789012345", "1234567890123"})
    EXPECT_EQ(ExceptionMessage([&] { nfse.ConsultarDFe(cnpj, 5); }), "Cnpj inválido") << cnpj;
  EXPECT_EQ(nfse.WebService().ConsultarDFe().ChaveNFSe, "antes");
  EXPECT_TRUE(provedor->Chamadas.empty());

  nfse.ConsultarDFe("", 5);  // no CNPJ: by NSU
  EXPECT_EQ(nfse.WebService().ConsultarDFe().NSU, 5);
  EXPECT_EQ(nfse.WebService().ConsultarDFe().Cnpj, "");
  EXPECT_EQ(nfse.WebService().ConsultarDFe().ChaveNFSe, "");
  nfse.ConsultarDFe(std::string("chave"));
  EXPECT_EQ(nfse.WebService().ConsultarDFe().NSU, -1);
  EXPECT_EQ(nfse.WebService().ConsultarDFe().ChaveNFSe, "chave");
}

// ---- What the operations write ---------------------------------------------------------------------

TEST_F(ComponenteNFSe, EventQueriesAndRequests) {
  struct {
    std::function<void()> chamar;
    TtpEvento tipo;
    int32_t sequencia;
  } const casos[] = {
      {[&] { nfse.ConsultarEvento("K1"); }, TtpEvento::teNenhum, 0},
      {[&] { nfse.ConsultarEvento("K1", TtpEvento::teCancelamento); }, TtpEvento::teCancelamento, 0},
      {[&] { nfse.ConsultarEvento("K1", TtpEvento::teConfirmacaoTomador, 0); }, TtpEvento::teConfirmacaoTomador, 1},
      {[&] { nfse.ConsultarEvento("K1", TtpEvento::teConfirmacaoTomador, -5); }, TtpEvento::teConfirmacaoTomador, 1},
      {[&] { nfse.ConsultarEvento("K1", TtpEvento::teRejeicaoTomador, 3); }, TtpEvento::teRejeicaoTomador, 3},
  };
  for (const auto& c : casos) {
    c.chamar();
    EXPECT_EQ(nfse.WebService().ConsultarEvento().ChaveNFSe, "K1");
    EXPECT_EQ(nfse.WebService().ConsultarEvento().tpEvento, c.tipo);
    EXPECT_EQ(nfse.WebService().ConsultarEvento().nSeqEvento, c.sequencia);
  }

  TInfEvento evento;
  evento.ID = "ID-do-chamador";
  evento.pedRegEvento.ID = "PRE1";
  evento.pedRegEvento.chNFSe = "K2";
  evento.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  evento.pedRegEvento.cMotivo = 2;
  evento.pedRegEvento.xMotivo = "Serviço\r\nnão prestado";
  nfse.EnviarEvento(evento);
  const TpedRegEvento& enviado = nfse.WebService().EnviarEvento().InfEvento.pedRegEvento;
  EXPECT_EQ(enviado.chNFSe, "K2");
  EXPECT_EQ(enviado.cMotivo, 2);
  EXPECT_EQ(enviado.xMotivo, "Servico;nao prestado");
  EXPECT_EQ(enviado.ID, "") << "the identifier is the reply's";
  EXPECT_EQ(nfse.WebService().EnviarEvento().InfEvento.ID, "");
}

TEST_F(ComponenteNFSe, QueriesByRpsAndDpsAndTheGenericQuery) {
  nfse.ConsultarNFSePorRps("10", "A", "1", "CV", "12345678000195", "L1");
  TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(r.NumeroRps + r.SerieRps + r.TipoRps + r.CodigoVerificacao + r.CNPJCPFTomador + r.NumeroLote,
            "10A1CV12345678000195L1");
  nfse.ConsultarDPSPorChave("DPS123");
  EXPECT_EQ(r.NumeroRps, "DPS123");
  EXPECT_EQ(r.idRps, "DPS123");
  EXPECT_EQ(r.SerieRps, "");
  nfse.ConsultarDPSPorNumero("11", "B");
  EXPECT_EQ(r.NumeroRps + r.SerieRps, "11B");

  TInfConsultaNFSe generica;
  generica.tpConsulta = TtpConsulta::tcServicoTomado;
  generica.tpRetorno = TtpRetorno::trPDF;
  generica.RazaoInter = "Intermediario";
  generica.Pagina = 4;
  nfse.ConsultarNFSeGenerico(generica);
  const TInfConsultaNFSe& inf = nfse.WebService().ConsultaNFSe().InfConsultaNFSe;
  EXPECT_EQ(inf.tpConsulta, TtpConsulta::tcServicoTomado);
  EXPECT_EQ(inf.tpRetorno, TtpRetorno::trPDF) << "the generic query keeps the caller's return form";
  EXPECT_EQ(inf.RazaoInter, "Intermediario");
  EXPECT_EQ(inf.Pagina, 4);

  nfse.ConsultarNFSeServicoTomadoPorIntermediario("11222333000181", "IM9", 2, 46000, 46001,
                                                  TtpPeriodo::tpCompetencia);
  EXPECT_EQ(inf.tpRetorno, TtpRetorno::trXml);
  EXPECT_EQ(inf.CNPJInter + "/" + inf.IMInter, "11222333000181/IM9");
  EXPECT_EQ(inf.RazaoInter, "");
  EXPECT_EQ(inf.tpPeriodo, TtpPeriodo::tpCompetencia);

  nfse.WebService().ConsultarParam().CodigoServico = "antes";
  nfse.ConsultarParametros(TParamMunic::pmRetencoes, "01.07", 46000, "B1");
  EXPECT_EQ(nfse.WebService().ConsultarParam().tpParamMunic, TParamMunic::pmRetencoes);
  EXPECT_EQ(nfse.WebService().ConsultarParam().CodigoServico, "01.07");
}

TEST_F(ComponenteNFSe, EachNFSeQueryVariantFillsItsOwnFields) {
  using T = TtpConsulta;
  const TInfConsultaNFSe& inf = nfse.WebService().ConsultaNFSe().InfConsultaNFSe;
  // What a variant wrote, in one line: type, numbers, parties, page, dates, period kind.
  const auto escrito = [&] {
    return std::to_string(static_cast<int>(inf.tpConsulta)) + "|" + inf.NumeroIniNFSe + "-" + inf.NumeroFinNFSe +
           "|P" + inf.CNPJPrestador + "/" + inf.IMPrestador + "|T" + inf.CNPJTomador + "/" + inf.IMTomador + "|I" +
           inf.CNPJInter + "/" + inf.IMInter + "|" + std::to_string(inf.Pagina) + "|" +
           std::to_string(static_cast<int>(inf.DataInicial)) + "-" + std::to_string(static_cast<int>(inf.DataFinal)) +
           "|" + std::to_string(static_cast<int>(inf.tpPeriodo)) + "|" + inf.ChaveNFSe;
  };
  const auto c = [](T t) { return std::to_string(static_cast<int>(t)); };
  const auto competencia = TtpPeriodo::tpCompetencia;
  struct {
    std::function<void()> chamar;
    std::string esperado;
  } const casos[] = {
      {[&] { nfse.ConsultarNFSePorNumero("15", 2); }, c(T::tcPorNumero) + "|15-15|P/|T/|I/|2|0-0|0|"},
      {[&] { nfse.ConsultarNFSePorFaixa("15", "19", 3); }, c(T::tcPorFaixa) + "|15-19|P/|T/|I/|3|0-0|0|"},
      {[&] { nfse.ConsultarNFSePorChave("K9"); }, c(T::tcPorChave) + "|-|P/|T/|I/|1|0-0|0|K9"},
      {[&] { nfse.ConsultarNFSeServicoPrestadoPorNumero("7", 2, 10, 20, competencia); },
       c(T::tcServicoPrestado) + "|7-7|P/|T/|I/|2|10-20|1|"},
      {[&] { nfse.ConsultarNFSeServicoPrestadoPorPeriodo(10, 20, 4); },
       c(T::tcServicoPrestado) + "|-|P/|T/|I/|4|10-20|0|"},
      {[&] { nfse.ConsultarNFSeServicoPrestadoPorTomador("C1", "M1", 2, 10, 20); },
       c(T::tcServicoPrestado) + "|-|P/|TC1/M1|I/|2|10-20|0|"},
      {[&] { nfse.ConsultarNFSeServicoPrestadoPorIntermediario("C2", "M2", 2, 10, 20); },
       c(T::tcServicoPrestado) + "|-|P/|T/|IC2/M2|2|10-20|0|"},
      {[&] { nfse.ConsultarNFSeServicoTomadoPorNumero("8", 1, 10, 20); },
       c(T::tcServicoTomado) + "|8-8|P/|T/|I/|1|10-20|0|"},
      {[&] { nfse.ConsultarNFSeServicoTomadoPorPeriodo(10, 20, 5, competencia); },
       c(T::tcServicoTomado) + "|-|P/|T/|I/|5|10-20|1|"},
      {[&] { nfse.ConsultarNFSeServicoTomadoPorPrestador("C3", "M3", 1, 10, 20); },
       c(T::tcServicoTomado) + "|-|PC3/M3|T/|I/|1|10-20|0|"},
      {[&] { nfse.ConsultarNFSeServicoTomadoPorTomador("C4", "M4", 1, 10, 20); },
       c(T::tcServicoTomado) + "|-|P/|TC4/M4|I/|1|10-20|0|"},
      {[&] { nfse.ConsultarNFSeServicoTomadoPorIntermediario("C5", "M5", 1, 10, 20); },
       c(T::tcServicoTomado) + "|-|P/|T/|IC5/M5|1|10-20|0|"},
  };
  for (const auto& caso : casos) {
    nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpRetorno = TtpRetorno::trPDF;
    caso.chamar();
    EXPECT_EQ(escrito(), caso.esperado);
    EXPECT_EQ(inf.tpRetorno, TtpRetorno::trXml) << caso.esperado;
  }
  EXPECT_EQ(provedor->Chamadas.size(), std::size(casos));
}

// ---- Emission --------------------------------------------------------------------------------------

TEST_F(ComponenteNFSe, SituationPollingAfterAnAsynchronousBatch) {
  struct {
    std::vector<std::string> situacoes;
    int32_t tentativas;
    uint32_t intervalo;
    int consultas;
    // The wait before the first query, then one between queries; none before the batch query,
    // since the polling waited already.
    std::vector<int> esperas;
  } const casos[] = {
      {{"2", "2", "2"}, 3, 200, 3, {500, 1000, 1000}},
      {{"4"}, 3, 200, 1, {500}},
      {{"3"}, 3, 200, 1, {500}},
      {{"1", "2", "5"}, 9, 1500, 3, {500, 1500, 1500}},
      {{"2"}, 1, 200, 1, {500}},
  };
  for (const auto& c : casos) {
    provedor = TOrvoNFSeXProvider::Criar<ProvedorGravador>(&nfse);
    provedor->ConfigGeral().ConsultaSitLote = true;
    provedor->ProtocoloRetornado = "P1";
    provedor->Situacoes = c.situacoes;
    nfse.DefinirProvider(provedor);
    esperas.clear();
    dfe::TWebServicesConf& ws = nfse.Configuracoes().WebServices();
    ws.SetTentativas(c.tentativas);
    ws.AguardarConsultaRet = 500;
    ws.SetIntervaloTentativas(c.intervalo);

    nfse.Emitir("22", TmodoEnvio::meLoteAssincrono, false);

    std::vector<std::string> esperadas{"Emite 22"};
    for (int i = 0; i < c.consultas; ++i) esperadas.push_back("ConsultaSituacao P1/22");
    esperadas.push_back("ConsultaLoteRps P1/");  // the batch number only when the provider asks for it
    EXPECT_EQ(provedor->Chamadas, esperadas) << c.situacoes.front();
    EXPECT_EQ(esperas, c.esperas) << c.situacoes.front();
  }
}

// A reply whose situation does not read (none, text, a number cut or out of range, a reply its
// reader could not read, an empty one or one about another batch) ends the polling at once: the situation query fails naming why, the
// batch stays sent and not confirmed with its protocol, and it is not queried on the strength of
// that reply. A query that did not reach the service is only a try: the polling goes on. The next
// emission starts afresh.
TEST_F(ComponenteNFSe, AnUnreadableSituationEndsThePollingWithTheBatchNotConfirmed) {
  const std::string ilegivel = "Resposta do serviço ilegível: ";
  const struct {
    const char* caso;
    std::string situacao;
    std::string erro;       // the reader's
    std::string descricao;  // the situation query's failure
    std::string codigo = "X999";
  } casos[] = {
      {"text", "x", "", ilegivel + "Campo <Situacao> com conteúdo inválido: \"x\""},
      {"none", "", "", ilegivel + "Campo <Situacao> com conteúdo inválido: \"\""},
      {"blank", "  ", "", ilegivel + "Campo <Situacao> com conteúdo inválido: \"\""},
      {"a number cut", "4x", "", ilegivel + "Campo <Situacao> com conteúdo inválido: \"4x\""},
      {"a number out of range", "99999999999", "", ilegivel + "Campo <Situacao> com conteúdo inválido: \"99999999999\""},
      {"a reply its reader could not read", "", ilegivel + "Campo <R/Situacao> com conteúdo inválido: \"abc\"",
       ilegivel + "Campo <R/Situacao> com conteúdo inválido: \"abc\""},
      {"an empty reply", "", "WebService retornou um XML vazio.", "WebService retornou um XML vazio.", "X201"},
      {"a reply about another batch", "", "Resposta de outro lote.", "Resposta de outro lote.", "X217"},
  };
  const std::string correcao = "O lote 22 (protocolo P1) foi enviado e não foi confirmado: consulte-o depois.";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    provedor = TOrvoNFSeXProvider::Criar<ProvedorGravador>(&nfse);
    provedor->ConfigGeral().ConsultaSitLote = true;
    provedor->ProtocoloRetornado = "P1";
    provedor->Situacoes = {"2", c.situacao};
    provedor->ErrosDaSituacao = {"", c.erro};
    nfse.DefinirProvider(provedor);
    nfse.Configuracoes().WebServices().SetTentativas(5);

    nfse.Emitir("22", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(provedor->Chamadas,
              (std::vector<std::string>{"Emite 22", "ConsultaSituacao P1/22", "ConsultaSituacao P1/22"}));
    EXPECT_TRUE(nfse.SituacaoIlegivel());
    EXPECT_FALSE(nfse.EsperaInterrompida());
    const TNFSeConsultaSituacaoResponse& situacao = nfse.WebService().ConsultaSituacao();
    ASSERT_EQ(situacao.Erros.Count(), 1);
    EXPECT_EQ(situacao.Erros.Items(0)->Codigo, c.codigo);
    EXPECT_EQ(situacao.Erros.Items(0)->Descricao, c.descricao);
    EXPECT_EQ(situacao.Erros.Items(0)->Correcao, correcao);
    EXPECT_FALSE(situacao.Sucesso);
    EXPECT_EQ(situacao.Protocolo, "P1");
    const TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
    ASSERT_EQ(lote.Erros.Count(), 1);
    EXPECT_EQ(lote.Erros.Items(0)->Descricao, c.descricao);
    EXPECT_EQ(lote.Erros.Items(0)->Correcao, correcao);
    EXPECT_FALSE(lote.Sucesso);
    EXPECT_EQ(lote.Protocolo, "P1");

    provedor->Chamadas.clear();
    provedor->Situacoes = {"4"};
    provedor->ErrosDaSituacao = {""};
    nfse.Emitir("23", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.SituacaoIlegivel());
    EXPECT_EQ(provedor->Chamadas.back(), "ConsultaLoteRps P1/");
    EXPECT_EQ(nfse.WebService().ConsultaSituacao().Erros.Count(), 0);
  }

  // The service not reached at the first two tries (the connection refused, the request refused
  // before it went), then the batch processed.
  provedor = TOrvoNFSeXProvider::Criar<ProvedorGravador>(&nfse);
  provedor->ConfigGeral().ConsultaSitLote = true;
  provedor->ProtocoloRetornado = "P1";
  provedor->Situacoes = {"", "", "4"};
  provedor->ErrosDaSituacao = {"Erro de Conexão: recusada", "Erro de Validação: Signature", ""};
  nfse.DefinirProvider(provedor);
  nfse.Emitir("24", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_FALSE(nfse.SituacaoIlegivel());
  EXPECT_EQ(provedor->Chamadas, (std::vector<std::string>{"Emite 24", "ConsultaSituacao P1/24", "ConsultaSituacao P1/24",
                                                          "ConsultaSituacao P1/24", "ConsultaLoteRps P1/"}));
}

TEST_F(ComponenteNFSe, TheBatchQueryAloneWaitsOnceAndCarriesTheBatchNumberWhenAsked) {
  provedor->ProtocoloRetornado = "P9";
  provedor->ConfigMsgDados().UsarNumLoteConsLote = true;
  nfse.Configuracoes().WebServices().AguardarConsultaRet = 700;
  nfse.Emitir("31", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(provedor->Chamadas, (std::vector<std::string>{"Emite 31", "ConsultaLoteRps P9/31"}));
  EXPECT_EQ(esperas, std::vector<int>{700});
}

// A stop of the program during a pause of the follow-up ends it at once: no query goes out after
// it, the query that was next (and the batch query, never made) holds "X218" naming the batch sent,
// and the batch response carries this batch, not the last one's. The next emission starts afresh.
TEST_F(ComponenteNFSe, AStopDuringAPauseEndsTheFollowUpWithoutAnotherQuery) {
  struct {
    const char* caso;
    bool situacao;      // the provider polls the situation
    size_t pausaCortada;  // the pause (from 1) during which the stop comes
    std::vector<std::string> chamadas;
    std::vector<std::string> erros;  // codes in the situation's and the batch query's responses
  } const casos[] = {
      {"before the first situation query", true, 1, {"Emite 22"}, {"X218", "X218"}},
      {"between two situation queries", true, 2, {"Emite 22", "ConsultaSituacao P1/22"}, {"X218", "X218"}},
      {"before the batch query alone", false, 1, {"Emite 22"}, {"", "X218"}},
  };
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  rtl::InterruptWaitsWhileReadable(parada[0]);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TOrvoNFSeX componente;
    auto p = TOrvoNFSeXProvider::Criar<ProvedorGravador>(&componente);
    p->ConfigGeral().ConsultaSitLote = c.situacao;
    p->ProtocoloRetornado = "P1";
    p->Situacoes = {"2"};
    componente.DefinirProvider(p);
    // The last command's batch query, left in its response.
    componente.WebService().ConsultaLoteRps().Protocolo = "P0";
    componente.WebService().ConsultaLoteRps().NumeroLote = "21";
    size_t pausas = 0;
    componente.Espera.Dormir = [&](int) {
      if (++pausas == c.pausaCortada) [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1);
    };
    componente.Configuracoes().WebServices().SetTentativas(5);
    componente.Configuracoes().WebServices().AguardarConsultaRet = 500;

    componente.Emitir("22", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(p->Chamadas, c.chamadas);
    EXPECT_TRUE(componente.EsperaInterrompida());
    const auto codigo = [](const TNFSeWebserviceResponse& r) {
      return r.Erros.Count() > 0 ? r.Erros.Items(0)->Codigo : std::string();
    };
    EXPECT_EQ(codigo(componente.WebService().ConsultaSituacao()), c.erros[0]);
    const TNFSeConsultaLoteRpsResponse& lote = componente.WebService().ConsultaLoteRps();
    EXPECT_EQ(codigo(lote), c.erros[1]);
    ASSERT_GT(lote.Erros.Count(), 0);
    EXPECT_EQ(lote.Erros.Items(0)->Correcao, "O lote 22 (protocolo P1) foi enviado e não foi confirmado: consulte-o depois.");
    EXPECT_EQ(lote.Protocolo, "P1");
    EXPECT_FALSE(lote.Sucesso);

    // The stop over (as for a program that was not stopped): the next emission queries as ever.
    char lido;
    ASSERT_EQ(read(parada[0], &lido, 1), 1);
    p->Chamadas.clear();
    p->Situacoes = {"4"};
    componente.Emitir("23", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(componente.EsperaInterrompida());
    EXPECT_EQ(p->Chamadas.back(), "ConsultaLoteRps P1/");
    EXPECT_EQ(componente.WebService().ConsultaLoteRps().Erros.Count(), 0);
  }
  rtl::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);
}

// The follow-up responses of an emission hold that emission's batch only: a provider without a
// batch query (or an emission with no follow-up) leaves neither the last command's batch reply nor
// its situation to be read as this one's, as a component made for the command would.
TEST_F(ComponenteNFSe, AnEmissionNeverKeepsTheLastCommandsBatchReply) {
  struct {
    const char* caso;
    bool situacao, lote;  // the provider's follow-up queries
    TmodoEnvio modo;
    std::vector<std::string> chamadas;
  } const casos[] = {
      {"situation query alone", true, false, TmodoEnvio::meLoteAssincrono, {"Emite 22", "ConsultaSituacao P1/22"}},
      {"no follow-up query", false, false, TmodoEnvio::meLoteAssincrono, {"Emite 22"}},
      {"synchronous send", true, true, TmodoEnvio::meLoteSincrono, {"Emite 22"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    provedor->Chamadas.clear();
    provedor->ProtocoloRetornado = "P1";
    provedor->ConfigGeral().ConsultaSitLote = c.situacao;
    provedor->ConfigGeral().ConsultaLote = c.lote;
    // The last command's batch query and situation, as they were left.
    TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
    lote.Protocolo = "P0";
    lote.NumeroLote = "21";
    lote.NumeroNota = "900";
    lote.Situacao = "4";
    lote.Erros.New()->Codigo = "E10";
    lote.Sucesso = true;
    nfse.WebService().ConsultaSituacao().Protocolo = "P0";
    nfse.WebService().ConsultaSituacao().Situacao = "4";

    nfse.Emitir("22", c.modo, false);
    EXPECT_EQ(provedor->Chamadas, c.chamadas);
    EXPECT_EQ(lote.Protocolo, "");
    EXPECT_EQ(lote.NumeroLote, "");
    EXPECT_EQ(lote.NumeroNota, "");
    EXPECT_EQ(lote.Situacao, "");
    EXPECT_EQ(lote.Erros.Count(), 0);
    EXPECT_FALSE(lote.Sucesso);
    if (!c.situacao || c.modo == TmodoEnvio::meLoteSincrono) {
      EXPECT_EQ(nfse.WebService().ConsultaSituacao().Protocolo, "");
    }
  }
}

TEST_F(ComponenteNFSe, WhenTheEmissionIsFollowedByQueries) {
  rtl::TMemIniFile comAPIPropria;
  comAPIPropria.WriteBool("NFSe", "APIPropria", true);
  struct {
    const char* caso;
    TmodoEnvio modo;
    bool apiPropria;
    bool consultaAposEnvio;
    const char* protocolo;
    const char* lote;
    const char* erro;
    bool consulta;
  } const casos[] = {
      {"asynchronous", TmodoEnvio::meLoteAssincrono, false, true, "P1", "5", "", true},
      {"batch number only", TmodoEnvio::meLoteAssincrono, false, true, "", "5", "", true},
      {"neither protocol nor batch", TmodoEnvio::meLoteAssincrono, false, true, "", "", "", false},
      {"synchronous", TmodoEnvio::meLoteSincrono, false, true, "P1", "5", "", false},
      {"unit", TmodoEnvio::meUnitario, false, true, "P1", "5", "", false},
      {"synchronous, own API", TmodoEnvio::meLoteSincrono, true, true, "P1", "5", "", true},
      {"switched off", TmodoEnvio::meLoteAssincrono, false, false, "P1", "5", "", false},
      {"refused", TmodoEnvio::meLoteAssincrono, false, true, "P1", "5", "E160", false},
  };
  for (const auto& c : casos) {
    TOrvoNFSeX componente;
    auto p = TOrvoNFSeXProvider::Criar<ProvedorGravador>(&componente);
    componente.DefinirProvider(p);
    componente.Espera.Dormir = [](int) {};
    if (c.apiPropria) componente.Configuracoes().Geral().LerIni(comAPIPropria);
    ASSERT_EQ(componente.Configuracoes().Geral().APIPropria(), c.apiPropria);
    componente.Configuracoes().Geral().ConsultaLoteAposEnvio = c.consultaAposEnvio;
    p->ProtocoloRetornado = c.protocolo;
    p->ErroDaEmissao = c.erro;
    componente.Emitir(c.lote, c.modo, false);
    EXPECT_EQ(p->Chamadas.size() > 1, c.consulta) << c.caso;
  }
}

TEST_F(ComponenteNFSe, PrintingAfterTheEmission) {
  DANFSeContador danfse;
  nfse.SetDANFSE(&danfse);
  NovaNota("1", true);
  NovaNota("2", false);
  NovaNota("3", true);
  nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;

  nfse.Emitir("1", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(estados, (std::vector{TStatusOrvoNFSe::stNFSeImprimir, TStatusOrvoNFSe::stNFSeIdle}));
  EXPECT_TRUE(danfse.Impressas.empty());

  estados.clear();
  nfse.Emitir("2", TmodoEnvio::meLoteSincrono, true);
  EXPECT_EQ(danfse.Impressas, (std::vector<std::string>{"1", "3"})) << "only the confirmed notes";
  EXPECT_EQ(estados, (std::vector{TStatusOrvoNFSe::stNFSeImprimir, TStatusOrvoNFSe::stNFSeIdle}));

  // A refused emission: no query, no print, no status event.
  estados.clear();
  danfse.Impressas.clear();
  provedor->Chamadas.clear();
  nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
  provedor->ProtocoloRetornado = "P1";
  provedor->ErroDaEmissao = "E4";
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, true);
  EXPECT_EQ(provedor->Chamadas, std::vector<std::string>{"Emite 3"});
  EXPECT_TRUE(danfse.Impressas.empty());
  EXPECT_TRUE(estados.empty());

  // Without a DANFSe there is no printing step at all.
  nfse.SetDANFSE(nullptr);
  provedor->ErroDaEmissao.clear();
  nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  nfse.Emitir("4", TmodoEnvio::meLoteSincrono, true);
  EXPECT_TRUE(estados.empty());
}

TEST_F(ComponenteNFSe, GerarLoteWritesItsRequestAndNeverFollowsUp) {
  nfse.WebService().Gerar().Protocolo = "antes";
  nfse.GerarLote("40", 7, TmodoEnvio::meLoteSincrono);
  EXPECT_EQ(provedor->Chamadas, std::vector<std::string>{"GeraLote 40"});
  EXPECT_EQ(nfse.WebService().Gerar().MaxRps, 7);
  EXPECT_EQ(nfse.WebService().Gerar().ModoEnvio, TmodoEnvio::meLoteSincrono);
  EXPECT_EQ(nfse.WebService().Gerar().Protocolo, "");
}

// ---- Cancellation and substitution -----------------------------------------------------------------

TEST_F(ComponenteNFSe, CancellationByKeyTakesTheNumberFromTheKeyAndTheMunicipalityFromTheSettings) {
  provedor->ConfigGeral().ConsultaNFSe = true;
  TInfCancelamento canc;
  canc.ChaveNFSe = "431490221122233300018100000000001234567891";
  canc.MotCancelamento = "Valor errado\r\nnão cobrar";
  canc.NumeroLote = "L3";
  canc.ValorNFSe = 12.5;
  nfse.CancelarNFSe(canc);
  const TInfCancelamento& enviado = nfse.WebService().CancelaNFSe().InfCancelamento;
  EXPECT_EQ(enviado.NumeroNFSe, "100000000");
  EXPECT_EQ(enviado.MotCancelamento, "Valor errado;nao cobrar");
  EXPECT_EQ(enviado.ValorNFSe, 12.5);
  EXPECT_EQ(enviado.CodMunicipio, nfse.Configuracoes().Geral().CodigoMunicipio());
  EXPECT_EQ(canc.MotCancelamento, "Valor errado\r\nnão cobrar") << "the caller's reason stays";
  // The query that follows asks for the cancelled note.
  EXPECT_EQ(provedor->Chamadas, (std::vector<std::string>{"CancelaNFSe", "ConsultaNFSe 100000000-100000000 lote L3"}));
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpConsulta, TtpConsulta::tcPorNumero);

  provedor->Chamadas.clear();
  provedor->ConfigGeral().ConsultaPorFaixa = true;
  canc.NumeroNFSe = "77";
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(nfse.WebService().CancelaNFSe().InfCancelamento.NumeroNFSe, "77") << "a number given is kept";
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpConsulta, TtpConsulta::tcPorFaixa);

  // A cancellation refused before it went out (a check, the signature, the schema) changed nothing
  // at the city: no query follows it; one the city refused is followed as any other.
  provedor->ErroDoCancelamento = "X108";
  provedor->CancelamentoEnviado = false;
  provedor->Chamadas.clear();
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(provedor->Chamadas, std::vector<std::string>{"CancelaNFSe"});
  provedor->ErroDoCancelamento = "E79";
  provedor->CancelamentoEnviado = true;
  provedor->Chamadas.clear();
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(provedor->Chamadas, (std::vector<std::string>{"CancelaNFSe", "ConsultaNFSe 77-77 lote L3"}));
  provedor->ErroDoCancelamento.clear();

  provedor->Chamadas.clear();
  nfse.Configuracoes().Geral().ConsultaAposCancelar = false;
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(provedor->Chamadas, std::vector<std::string>{"CancelaNFSe"});
}

TEST_F(ComponenteNFSe, TheMunicipalityCodeZeroIsWrittenBackIntoTheCallersObject) {
  // The configured municipality comes from a table of our own.
  orvo::testing::TempDir pasta;
  std::ofstream(pasta.path() / "municipios.ini", std::ios::binary)
      << "[Betha]\r\nVersao=2.02\r\n[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\nProvedor=Betha\r\n";
  nfse.Configuracoes().Arquivos().SetIniServicos((pasta.path() / "municipios.ini").string());
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4205407);
  nfse.DefinirProvider(provedor);

  for (bool substituicao : {false, true}) {
    TInfCancelamento canc;
    canc.NumeroNFSe = "5";
    canc.CodCancelamento = "1";
    if (substituicao) {
      NovaNota("9");
      nfse.SubstituirNFSe(canc);
    } else {
      nfse.CancelarNFSe(canc);
    }
    EXPECT_EQ(canc.CodMunicipio, 4205407) << substituicao;
    canc.CodMunicipio = 3550308;  // a code given is kept
    if (substituicao)
      nfse.SubstituirNFSe(canc);
    else
      nfse.CancelarNFSe(canc);
    EXPECT_EQ((substituicao ? nfse.WebService().SubstituiNFSe() : nfse.WebService().CancelaNFSe())
                  .InfCancelamento.CodMunicipio,
              3550308)
        << substituicao;
  }
}

TEST_F(ComponenteNFSe, SubstitutionChecksGoThroughTheLogFirst) {
  struct {
    const char* numero;
    const char* codigo;
    bool comNota;
    const char* mensagem;
  } const casos[] = {
      {"", "1", true, "Numero da NFS-e não informada"},
      {"5", "", true, "Código de Cancelamento não informado"},
      {"5", "1", false, "Nenhum RPS adicionado ao Lote"},
  };
  for (const auto& c : casos) {
    nfse.NotasFiscais().Clear();
    if (c.comNota) NovaNota("9");
    log.clear();
    EXPECT_EQ(ExceptionMessage([&] { nfse.SubstituirNFSe(c.numero, "", c.codigo); }), c.mensagem);
    EXPECT_EQ(log, std::vector<std::string>{std::string("ERRO: ") + c.mensagem});
  }
  // The checks come before the provider check.
  nfse.DefinirProvider(nullptr);
  nfse.NotasFiscais().Clear();
  EXPECT_EQ(ExceptionMessage([&] { nfse.SubstituirNFSe("5", "", "1"); }), "Nenhum RPS adicionado ao Lote");

  // A log handler that marks the error handled lets the substitution go on to the provider.
  nfse.DefinirProvider(provedor);
  tratarErros = true;
  log.clear();
  nfse.SubstituirNFSe("5", "A", "1", "Erro\ndigitado", "L2", "CV", "6");
  EXPECT_EQ(log, std::vector<std::string>{"ERRO: Nenhum RPS adicionado ao Lote"});
  EXPECT_EQ(provedor->Chamadas, std::vector<std::string>{"SubstituiNFSe"});
  const TInfCancelamento& inf = nfse.WebService().SubstituiNFSe().InfCancelamento;
  EXPECT_EQ(inf.NumeroNFSe + inf.SerieNFSe + inf.CodCancelamento + inf.NumeroLote + inf.CodVerificacao +
                inf.NumeroNFSeSubst,
            "5A1L2CV6");
  EXPECT_EQ(inf.MotCancelamento, "Erro;digitado");

  // The object form copies only what a substitution uses: the note as its cancellation names it
  // (number, access key, issue date), not the mail address.
  TInfCancelamento canc;
  canc.NumeroNFSe = "8";
  canc.CodCancelamento = "2";
  canc.ChaveNFSe = "K";
  canc.DataEmissaoNFSe = rtl::EncodeDate(2026, 12, 14);
  canc.email = "a@b";
  nfse.SubstituirNFSe(canc);
  EXPECT_EQ(inf.NumeroNFSe, "8");
  EXPECT_EQ(inf.ChaveNFSe, "K");
  EXPECT_EQ(inf.DataEmissaoNFSe, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(inf.email, "");
}

// ---- File identifier, integrity hash and public link -------------------------------------------------

TEST_F(ComponenteNFSe, TheFileIdentifierOfANote) {
  EXPECT_EQ(ExceptionMessage([&] { nfse.GetNumID(nullptr); }), "Não foi informado o objeto TNFSe para gerar a chave!");

  TNFSe nota;
  nota.IdentificacaoRps.Numero = "15";
  nota.IdentificacaoRps.Serie = "A";
  nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
  nota.DataEmissao = rtl::EncodeDate(2026, 3, 9);
  nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proBetha;
  EXPECT_EQ(nfse.GetNumID(&nota), "15A");

  nfse.Configuracoes().Arquivos().NomeLongoNFSe = true;
  const std::string longo = nfse.GetNumID(&nota);
  EXPECT_EQ(longo.size(), 2u + 4 + 14 + 2 + 15) << longo;
  EXPECT_EQ(longo.substr(0, 6), std::to_string(nfse.Configuracoes().WebServices().UFCodigo()) + "2603");
  EXPECT_EQ(longo.substr(6, 16), "1234567800019556");
  EXPECT_EQ(longo.substr(longo.size() - 15), "000000000000015");

  // The NFS-e number takes the RPS's place once the note has one.
  nota.Numero = "abc";
  EXPECT_EQ(nfse.GetNumID(&nota).substr(longo.size() - 15), "000000000000000") << "not a number";

  // The national standard: the digits of the note's identifier, else the composed one.
  nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional;
  nfse.Configuracoes().Arquivos().NomeLongoNFSe = false;
  nota.Numero.clear();
  EXPECT_EQ(nfse.GetNumID(&nota), "15A");
  nota.infNFSe.ID = "NFS43149022112223330001810000000000123456";
  EXPECT_EQ(nfse.GetNumID(&nota), "43149022112223330001810000000000123456");
}

// The names a note's and an RPS's files take: the issuer, the configured municipality and the
// document's own number (the RPS's series after the RPS number), each part a plain name, so two
// cities', issuers' or series' documents of one number never share one; a key of 44 digits or more
// names a note alone; an earlier version's name (number and series written together) is known.
TEST_F(ComponenteNFSe, TheNamesOfANotesAndAnRpssFiles) {
  nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proBetha;
  nfse.Configuracoes().Geral().Emitente.CNPJ = "11.222.333/0001-81";
  nfse.Configuracoes().Geral().SetCodigoMunicipio(3505302);
  TNFSe nota;
  nota.IdentificacaoRps.Numero = "426";
  nota.IdentificacaoRps.Serie = "A";
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "11222333000181-3505302-426-A");
  nota.IdentificacaoRps.Serie.clear();
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "11222333000181-3505302-426");
  nota.IdentificacaoRps.Serie = "1";
  nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678909";
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "12345678909-3505302-426-1");
  nota.IdentificacaoRps.Numero = "../42";
  nota.IdentificacaoRps.Serie = "/x";
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "12345678909-3505302-42-x");

  nota.Numero = "701";
  nota.SeriePrestacao = "1";
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "12345678909-3505302-701");
  EXPECT_EQ(nfse.NomeAnteriorDaNota(&nota), "12345678909-3505302-7011");
  nota.SeriePrestacao.clear();
  EXPECT_EQ(nfse.NomeAnteriorDaNota(&nota), "");
  nota.infNFSe.ID = "NFS35053021211222333000181000000000070127010000000011";
  nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional;
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "35053021211222333000181000000000070127010000000011");
  EXPECT_EQ(ExceptionMessage([&] { nfse.NomeArquivoRps(nullptr); }), "Não foi informado o objeto TNFSe para gerar a chave!");
}

TEST_F(ComponenteNFSe, TheIntegrityHashIsTheSha512OfTheFilteredTextAndTheKey) {
  nfse.Configuracoes().Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-secreta-é";
  const std::string xml = "<Rps>\r\n\t<Numero> 15 </Numero>\r\n</Rps>";
  const std::string hash = nfse.GerarIntegridade(xml);

  // The same bytes through openssl: the text without blanks, tabs and line breaks, then the key
  // in Windows-1252 ("é" is one byte, E9).
  orvo::testing::TempDir pasta;
  const auto arquivo = pasta.path() / "texto";
  std::ofstream(arquivo, std::ios::binary) << "<Rps><Numero>15</Numero></Rps>chave-secreta-\xE9";
  const auto saida = orvo::testing::RunCommand("openssl dgst -sha512 -r " + arquivo.string());
  ASSERT_EQ(saida.status, 0) << saida.output;
  EXPECT_EQ(hash, saida.output.substr(0, 128));
  EXPECT_EQ(hash.size(), 128u);
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;

  const std::string variantes[] = {
      "<Rps><Numero>15</Numero></Rps>",
      "  <Rps>\n<Numero>15</Numero>\n</Rps>\n",
      "<Rps>\t<Numero>1 5</Numero>\x7f</Rps>",
      "<Rps><Numero>15</Numero></Rps>\xC2\xA0",  // a non-breaking space is outside printable ASCII
  };
  for (const std::string& v : variantes) EXPECT_EQ(nfse.GerarIntegridade(v), hash) << v;
  EXPECT_NE(nfse.GerarIntegridade("<Rps><Numero>16</Numero></Rps>"), hash);

  // Neither the key nor the text reaches the log.
  for (const std::string& linha : log) {
    EXPECT_EQ(linha.find("chave-secreta"), std::string::npos) << linha;
    EXPECT_EQ(linha.find("Numero"), std::string::npos) << linha;
  }
}

TEST_F(ComponenteNFSe, ThePublicLinkUsesTheTemplateOfTheEnvironment) {
  provedor->ConfigWebServices().Producao.LinkURL = "https://pro.test/%NumeroNFSe%/%CodVerif%";
  provedor->ConfigWebServices().Homologacao.LinkURL = "https://hom.test/%NumeroNFSe%/%CodVerif%";
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_EQ(nfse.LinkNFSe("15", "AB12"), "https://hom.test/15/AB12") << "a blank note serves an empty list";
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  NovaNota("3");
  EXPECT_EQ(nfse.LinkNFSe("16", "CD34"), "https://pro.test/16/CD34");
}

// ---- Provider selection ----------------------------------------------------------------------------

TEST_F(ComponenteNFSe, NoProviderNameKeepsTheProviderInUse) {
  nfse.SetProvedor(TnfseProvedor::proNenhum, TVersaoNFSe::ve203);
  EXPECT_EQ(nfse.Provider(), provedor);
  EXPECT_EQ(nfse.Configuracoes().Geral().Provedor, TnfseProvedor::proNenhum);
  EXPECT_EQ(nfse.Configuracoes().Geral().Versao(), TVersaoNFSe::ve203);

  // A combination without a class leaves none.
  nfse.SetProvedor(TnfseProvedor::proAbaco, TVersaoNFSe::ve203);
  EXPECT_FALSE(nfse.Provider());
}

// ---- DANFSe link and e-mail ------------------------------------------------------------------------

TEST_F(ComponenteNFSe, TheDANFSeLinkTiesBothWays) {
  auto primeiro = std::make_unique<DANFSeContador>();
  DANFSeContador segundo;
  nfse.SetDANFSE(primeiro.get());
  EXPECT_EQ(primeiro->OrvoNFSe(), &nfse);

  nfse.SetDANFSE(&segundo);
  EXPECT_EQ(primeiro->OrvoNFSe(), nullptr) << "the previous printer lets go";
  EXPECT_EQ(segundo.OrvoNFSe(), &nfse);

  // Another printer going away leaves the link; the linked one going away clears it.
  primeiro.reset();
  EXPECT_EQ(nfse.DANFSE(), &segundo);
  {
    DANFSeContador terceiro;
    terceiro.SetOrvoNFSe(&nfse);
    EXPECT_EQ(nfse.DANFSE(), &terceiro);
    EXPECT_EQ(segundo.OrvoNFSe(), nullptr);
  }
  EXPECT_EQ(nfse.DANFSE(), nullptr);

  // The component going away clears the printer's back reference.
  auto outro = std::make_unique<TOrvoNFSeX>();
  outro->SetDANFSE(&segundo);
  outro.reset();
  EXPECT_EQ(segundo.OrvoNFSe(), nullptr);
}

TEST_F(ComponenteNFSe, EMailReachesTheServerWithItsAttachmentAndTheStatusComesBack) {
  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(smtp.port()));
  mail.From = "loja@orvo.test";
  mail.TimeOut = 5000;
  nfse.SetMAIL(&mail);
  rtl::TStringList mensagem;
  mensagem.Add("Segue a NFS-e.");
  const std::string xml = "<CompNfse><Numero>15</Numero></CompNfse>";
  nfse.EnviarEmail("cliente@orvo.test", "NFS-e 15", &mensagem, nullptr, nullptr, &xml, "15-nfse.xml");
  EXPECT_EQ(estados, (std::vector{TStatusOrvoNFSe::stNFSeEmail, TStatusOrvoNFSe::stNFSeIdle}));
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_NE(recebidas[0].data.find("15-nfse.xml"), std::string::npos);
  EXPECT_NE(recebidas[0].envelope_json.find("cliente@orvo.test"), std::string::npos);

  // A send that fails raises and still brings the status back.
  estados.clear();
  nfse.SetMAIL(nullptr);
  EXPECT_EQ(ExceptionMessage([&] { nfse.EnviarEmail("cliente@orvo.test", "NFS-e", &mensagem); }),
            "Componente OrvoMail não associado");
  EXPECT_EQ(estados, (std::vector{TStatusOrvoNFSe::stNFSeEmail, TStatusOrvoNFSe::stNFSeIdle}));
}

}  // namespace
}  // namespace orvo::nfse
