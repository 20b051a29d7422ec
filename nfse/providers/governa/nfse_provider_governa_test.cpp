// The Governa provider against a Governa city on the loopback service (plain TLS, no client
// certificate), the component reading the municipality table that names it: the batch, the query
// by RPS and the cancellation as the city reads them, the request checks that send nothing, the
// replies a broken service gives, the missing address, and the provider's settings.
#include "nfse/providers/governa/nfse_provider_governa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"
#include "nfse/providers/governa/nfse_governa_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace governa {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using Cidade = CidadeGovernaDeTeste;

class GovernaNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of Uberlândia served by Governa, in homologation, its registration
  // written with a dot and a dash, on the city's table (ATabela adjusts it first).
  void Preparar(const std::function<void(TabelaMunicipal&)>& ATabela = {}, bool comEnderecos = true) {
    TabelaMunicipal t = cidade.Tabela(comEnderecos);
    if (ATabela) ATabela(t);
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t),
                                std::stoi(Cidade::kCodigoMunicipio), "98.765-4", dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = Cidade::kChaveAcesso;
  }
  void NovaNota(const std::string& rps) { PreencherNotaGoverna(nfse.NotasFiscais().New()->NFSe(), rps); }
  void Emitir(const std::vector<std::string>& rps, const std::string& lote = "7") {
    nfse.NotasFiscais().Clear();
    for (const std::string& r : rps) NovaNota(r);
    nfse.Emitir(lote, TmodoEnvio::meAutomatico, false);
  }
  std::vector<std::string> Enviadas(const char* chave) { return cidade.Prefeitura().Mensagens(Cidade::Caminho(chave)); }
  TInfCancelamento Cancelamento(const std::string& numero, const std::string& codigo, const std::string& motivo) {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.CodVerificacao = codigo;
    inf.MotCancelamento = motivo;
    return inf;
  }

  orvo::testing::TempDir pasta;
  Cidade cidade;
  TOrvoNFSeX nfse;
};

TEST_F(GovernaNaPrefeitura, TheProvidersSettings) {
  Preparar();
  auto* p = dynamic_cast<TOrvoNFSeProviderGoverna*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  const TConfigGeral& g = p->ConfigGeral();
  EXPECT_EQ(g.Identificador, "");
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_FALSE(g.ConsultaLote);
  EXPECT_FALSE(g.ConsultaNFSe);
  EXPECT_TRUE(g.DetalharServico);
  EXPECT_EQ(g.Layout, TLayout::loProprio);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarRps);
  EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteSincrono);
  EXPECT_TRUE(g.Particularidades.PermiteTagOutrasInformacoes);
  EXPECT_TRUE(g.Particularidades.PermiteMaisDeUmServico);
  EXPECT_FALSE(p->ConfigSchemas().Validar);
  EXPECT_EQ(p->VersaoArquivo(), Cidade::kVersaoArquivo);
  EXPECT_EQ(p->ConfigMsgDados().LoteRps.xmlns, kGovernaNameSpace);
  EXPECT_EQ(p->ConfigMsgDados().CancelarNFSe.xmlns, kGovernaNameSpace);
  EXPECT_EQ(p->DefaultNameSpaceURI, kGovernaNameSpace);
}

// Batch "7" of two notes: the action, the emitter's identification (the registration's digits,
// the file version, the key), each RPS without its namespace, comma amounts, the taxation form
// of a note without collection regime; the city issues both and the reply gives two summaries.
TEST_F(GovernaNaPrefeitura, ABatchOfTwoNotes) {
  Preparar();
  Emitir({"12", "13"});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);

  const auto pedidos = cidade.Prefeitura().Pedidos(Cidade::Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://tempuri.org/RecepcionarLoteRps"));
  EXPECT_EQ(pedidos[0].contentType.rfind("text/xml", 0), 0u) << pedidos[0].contentType;
  EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
  EXPECT_EQ(pedidos[0].elemento, "tem:RecepcionarLoteRps");
  // The message travels escaped in "tem:pArquivoXML".
  const std::string envelope = cidade.Prefeitura().Servico.Requests().at(0).body;
  EXPECT_NE(envelope.find("<tem:RecepcionarLoteRps><tem:pArquivoXML>&lt;tcLoteRps&gt;&lt;tsCodCadBic&gt;987654"),
            std::string::npos)
      << envelope;

  const auto mensagens = Enviadas("Recepcionar");
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m, r.ArquivoEnvio);
  EXPECT_EQ(m.rfind(std::string("<tcLoteRps><tsCodCadBic>987654</tsCodCadBic><tsVrsArq>2</tsVrsArq><tsChvAcs>") +
                        Cidade::kChaveAcesso + "</tsChvAcs><tcRps><tcInfRps><tsNumRps>12</tsNumRps>",
                    0),
            0u)
      << m;
  EXPECT_EQ(TextosDe(m, "tsNumRps"), (std::vector<std::string>{"12", "13"}));
  EXPECT_EQ(m.find("xmlns"), std::string::npos) << m;
  EXPECT_EQ(TextosDe(m, "tsVlrDed"), (std::vector<std::string>{"2750,25", "2750,25"}));
  EXPECT_EQ(TextosDe(m, "tsFrmTrb"), (std::vector<std::string>{"11", "11"}));
  EXPECT_EQ(m.find("tsDatEmsRps"), std::string::npos);
  EXPECT_EQ(m.find("NumeroLote"), std::string::npos);

  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroRps, "12");
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "501");
  EXPECT_EQ(r.Resumos.Items(1)->NumeroNota, "502");
  EXPECT_EQ(r.Resumos.Items(1)->CodigoVerificacao, "GV502");
  EXPECT_EQ(r.Resumos.Items(1)->Situacao, "V");
  // The last entry's values stay in the response.
  EXPECT_EQ(r.NumeroNota, "502");
  EXPECT_EQ(r.NumeroRps, "13");

  // The saved RPS keeps the document's namespace; only the sent one leaves it out.
  bool salvoComNameSpace = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path())) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    if (s.str().find("<tcRps xmlns=\"http://tempuri.org/\"><tcInfRps><tsNumRps>12<") != std::string::npos)
      salvoComNameSpace = true;
  }
  EXPECT_TRUE(salvoComNameSpace);
}

// The city refuses an RPS sent twice and a wrong key: the entry's flag is the error's code.
TEST_F(GovernaNaPrefeitura, TheCitysRefusalsBecomeErrorsWithTheFlagAsCode) {
  Preparar();
  Emitir({"12"});
  ASSERT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  Emitir({"12"});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"E", "RPS já informado na NFS-e 501."}}));
  EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  ASSERT_EQ(nfse.WebService().Emite().Resumos.Count(), 1);
  EXPECT_EQ(nfse.WebService().Emite().Resumos.Items(0)->Situacao, "E");

  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = "outra-chave";
  Emitir({"14"});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"E", "Chave de acesso inválida."}}));
}

// The layout version 1.01 of the city takes the competence before the issue date.
TEST_F(GovernaNaPrefeitura, TheCityOnVersion101TakesItsOrder) {
  Cidade cidade101("1.01");
  TabelaMunicipal t = cidade101.Tabela();
  PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t),
                              std::stoi(Cidade::kCodigoMunicipio), "98.765-4", dfe::TOrvoTipoAmbiente::taHomologacao);
  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = Cidade::kChaveAcesso;
  nfse.NotasFiscais().Clear();
  NovaNota("20");
  nfse.NotasFiscais().Items(0)->NFSe().RegRec = TRegRec::regMovimento;
  nfse.Emitir("9", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade101.Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  const auto m = cidade101.Prefeitura().Mensagens(Cidade::Caminho("Recepcionar"));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("<tsMesCmp>11</tsMesCmp><tsAnoCmp>2026</tsAnoCmp><tsDatEmsRps>20261214</tsDatEmsRps>"),
            std::string::npos);
}

// The checks of the batch stop it before anything is sent.
TEST_F(GovernaNaPrefeitura, TheBatchsChecksSendNothing) {
  Preparar();
  std::vector<std::string> cinquentaEUma;
  for (int i = 1; i <= 51; ++i) cinquentaEUma.push_back(std::to_string(i));
  Emitir(cinquentaEUma);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X003", "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51"}}));
  Emitir({"12"}, "");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"X111", "Número do Lote não informado."}}));
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

// Without the homologation address the send is one connection error, and nothing is sent.
TEST_F(GovernaNaPrefeitura, WithoutTheAddressNothingIsSent) {
  Preparar({}, false);
  Emitir({"12"});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com "
                                "a Prefeitura ou Provedor."}}));
  EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

// ---- Replies a service may give ---------------------------------------------------------------

TEST_F(GovernaNaPrefeitura, TheBatchsRepliesAsTheyCome) {
  const auto soap = [](const std::string& documento) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        orvo::testing::RespostaSoap(11, "RecepcionarLoteRpsResponse", "xmlns=\"http://tempuri.org/\"",
                                    "RecepcionarLoteRpsResult", documento, orvo::testing::Carga::Escapada));
  };
  const std::string entrada12 =
      "<tcInfRetRps><tsNumRps>12</tsNumRps><tsNumNot>501</tsNumNot><tsCodVer>A1</tsCodVer><tsFlgRet>V</tsFlgRet>"
      "<tsDesOco>ok</tsDesOco></tcInfRetRps>";
  const std::string entrada13 =
      "<tcInfRetRps><tsNumRps>13</tsNumRps><tsNumNot>502</tsNumNot><tsCodVer>A2</tsCodVer><tsFlgRet>V</tsFlgRet>"
      "<tsDesOco>ok</tsDesOco></tcInfRetRps>";
  const struct {
    const char* caso;
    orvo::testing::CannedResponse resposta;
    Mensagens erros;
    int resumos;
  } casos[] = {
      {"two accepted entries",
       soap("<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt><tsDesOco>ok</tsDesOco></tcValidaLoteRps>"
            "<tcRetRps>" + entrada12 + entrada13 + "</tcRetRps></tcRetornoLoteRps>"),
       {}, 2},
      {"a refused entry without a description",
       soap("<tcRetornoLoteRps><tcRetRps><tcInfRetRps><tsNumRps>12</tsNumRps><tsFlgRet>E</tsFlgRet>"
            "<tsDesOco></tsDesOco></tcInfRetRps></tcRetRps></tcRetornoLoteRps>"),
       {{"E", "12E"}}, 1},
      {"a validation entry refused", 
       soap("<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>X</tsFlgEtt><tsDesOco>Lote invalido</tsDesOco>"
            "</tcValidaLoteRps></tcRetornoLoteRps>"),
       {{"X", "Lote invalido"}}, 0},
      {"a result without entries", soap("<tcRetornoLoteRps><tcRetRps></tcRetRps></tcRetornoLoteRps>"),
       {{"X203", "Não foi retornado nenhuma NFSe."}}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar([&](TabelaMunicipal& t) { t.homologacao["Recepcionar"] = cidade.Url("Bruto"); });
    cidade.Prefeitura().ResponderCru(Cidade::Caminho("Bruto"), c.resposta);
    Emitir({"12", "13"});
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << r.ArquivoRetorno;
    EXPECT_EQ(r.Resumos.Count(), c.resumos);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

// Only an entry naming the note asked for, flagged cancelled, confirms the cancellation.
TEST_F(GovernaNaPrefeitura, OnlyTheNoteAskedForFlaggedCancelledConfirmsTheCancellation) {
  const auto soap = [](const std::string& documento) {
    return orvo::testing::RespostaCrua(
        "text/xml; charset=utf-8",
        orvo::testing::RespostaSoap(11, "RecepcionarLoteNotasCanceladasResponse", "xmlns=\"http://tempuri.org/\"",
                                    "RecepcionarLoteNotasCanceladasResult", documento, orvo::testing::Carga::Escapada));
  };
  const auto entrada = [](const std::string& numero, const std::string& flag) {
    return "<tcRetNotCan><tcInfRetNotCan><tsNumNot>" + numero + "</tsNumNot><tsCodVer>GV" + numero +
           "</tsCodVer><tsFlgRet>" + flag + "</tsFlgRet><tsDesOco>x</tsDesOco></tcInfRetNotCan></tcRetNotCan>";
  };
  const Mensagens naoConfirmada{{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e "
                                         "501 com a situação cancelada (tsFlgRet \"C\")."}};
  const struct {
    const char* caso;
    std::string documento;
    Mensagens erros;
  } casos[] = {
      {"the note asked for, cancelled", "<tcRetornoLoteCancelamento>" + entrada("501", "C") +
                                            "</tcRetornoLoteCancelamento>", {}},
      {"a reply without the result", "<tcRetornoLoteCancelamento></tcRetornoLoteCancelamento>", naoConfirmada},
      {"another note, cancelled", "<tcRetornoLoteCancelamento>" + entrada("502", "C") +
                                      "</tcRetornoLoteCancelamento>", naoConfirmada},
      {"the note asked for, not flagged cancelled", "<tcRetornoLoteCancelamento>" + entrada("501", "V") +
                                                        "</tcRetornoLoteCancelamento>", naoConfirmada},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar([&](TabelaMunicipal& t) { t.homologacao["CancelarNFSe"] = cidade.Url("Bruto"); });
    cidade.Prefeitura().ResponderCru(Cidade::Caminho("Bruto"), soap(c.documento));
    TInfCancelamento inf = Cancelamento("501", "GV501", "Duplicada");
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << r.ArquivoRetorno;
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

// An empty reply is one "X201" and nothing else is read; an empty HTTP reply never gets that far:
// the transport refuses it as a connection error.
TEST_F(GovernaNaPrefeitura, AnEmptyReplyIsOneErrorOnly) {
  Preparar([&](TabelaMunicipal& t) { t.homologacao["Recepcionar"] = cidade.Url("Bruto"); });
  auto& p = dynamic_cast<TOrvoNFSeProviderGoverna&>(*nfse.Provider());
  TNFSeEmiteResponse emissao;
  p.LerRespostaEmissao(emissao);
  TNFSeConsultaNFSeporRpsResponse consulta;
  p.LerRespostaConsultaNFSePorRps(consulta);
  TNFSeCancelaNFSeResponse cancelamento;
  p.LerRespostaCancelaNFSe(cancelamento);
  for (const TNFSeWebserviceResponse* r : std::initializer_list<const TNFSeWebserviceResponse*>{
           &emissao, &consulta, &cancelamento})
    EXPECT_EQ(ErrosDaResposta(*r), (Mensagens{{"X201", "WebService retornou um XML vazio."}}));

  cidade.Prefeitura().ResponderCru(Cidade::Caminho("Bruto"), orvo::testing::RespostaCrua("text/xml", ""));
  Emitir({"12"});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  ASSERT_EQ(r.Erros.Count(), 1);
  // Told as an empty reply, not as a connection failure.
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X201");
}

// A reply whose document does not parse is one connection error with the parser's words.
TEST_F(GovernaNaPrefeitura, AMalformedReplyIsUnreadable) {
  Preparar([&](TabelaMunicipal& t) { t.homologacao["Recepcionar"] = cidade.Url("Bruto"); });
  cidade.Prefeitura().ResponderCru(
      Cidade::Caminho("Bruto"),
      orvo::testing::RespostaCrua("text/xml", orvo::testing::RespostaSoap(
                                                  11, "RecepcionarLoteRpsResponse", "xmlns=\"http://tempuri.org/\"",
                                                  "RecepcionarLoteRpsResult", "<tcRetornoLoteRps><tcRetRps>",
                                                  orvo::testing::Carga::Escapada)));
  Emitir({"12"});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
  const std::string prefixo = "Resposta do serviço ilegível: ";
  EXPECT_EQ(r.Erros.Items(0)->Descricao.rfind(prefixo, 0), 0u);
  EXPECT_GT(r.Erros.Items(0)->Descricao.size(), prefixo.size());
  EXPECT_FALSE(r.Sucesso);
}

// ---- Query by RPS and cancellation -----------------------------------------------------------

TEST_F(GovernaNaPrefeitura, AnIssuedRpsIsQueriedAndItsNoteCancelled) {
  Preparar();
  Emitir({"12"});
  ASSERT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});

  nfse.ConsultarNFSePorRps("12", "", "", "GV501");
  const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(q), Mensagens{});
  EXPECT_EQ(q.NumeroNota, "501");
  EXPECT_EQ(q.Situacao, "V");
  const auto pq = cidade.Prefeitura().Pedidos(Cidade::Caminho("ConsultarNFSeRps"));
  ASSERT_EQ(pq.size(), 1u);
  EXPECT_EQ(pq[0].soapAction, std::optional<std::string>("http://tempuri.org/RecepcionarConsultaRPS"));
  EXPECT_EQ(Enviadas("ConsultarNFSeRps"),
            std::vector<std::string>{std::string("<tcConsultaRPS><tsCodCadBic>987654</tsCodCadBic><tsVrsArq>2</tsVrsArq>"
                                                 "<tsChvAcs>") +
                                     Cidade::kChaveAcesso +
                                     "</tsChvAcs><tcInfConsultaRPS><tsNumRPS>12</tsNumRPS><tsCodVer>GV501</tsCodVer>"
                                     "</tcInfConsultaRPS></tcConsultaRPS>"});

  // The reason reaches the city exactly as given, whatever markup characters it holds.
  const std::string motivo = "Valor A & B <errado> ]]> e \"aspas\" 'simples'";
  TInfCancelamento inf = Cancelamento("501", "GV501", motivo);
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& c = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(c), Mensagens{});
  EXPECT_EQ(cidade.Motivos(), (std::map<std::string, std::string>{{"501", motivo}}));
  // The flag of the cancelled note is its situation, not an error.
  ASSERT_EQ(c.Resumos.Count(), 1);
  EXPECT_EQ(c.Resumos.Items(0)->Situacao, "C");
  EXPECT_EQ(c.NumeroNota, "501");
  const auto pc = cidade.Prefeitura().Pedidos(Cidade::Caminho("CancelarNFSe"));
  ASSERT_EQ(pc.size(), 1u);
  EXPECT_EQ(pc[0].soapAction, std::optional<std::string>("http://tempuri.org/RecepcionarLoteNotasCanceladas"));

  // Once cancelled, the city refuses it again.
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"E", "NFS-e já cancelada."}}));
}

// A city that starts again over its records still knows what it issued and cancelled.
TEST(CidadeGoverna, KeepsWhatItIssuedAcrossRestarts) {
  orvo::testing::TempDir pasta;
  const std::string motivo = "A & B <c> \"d\"";
  {
    Cidade cidade("1.00", pasta.path() / "registros");
    TOrvoNFSeX nfse;
    PrepararComponenteMunicipal(nfse, pasta.path(),
                                GravarTabelaMunicipal(pasta.path() / "municipios.ini", cidade.Tabela()),
                                std::stoi(Cidade::kCodigoMunicipio), "987654", dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = Cidade::kChaveAcesso;
    PreencherNotaGoverna(nfse.NotasFiscais().New()->NFSe(), "12");
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
    ASSERT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    TInfCancelamento inf;
    inf.NumeroNFSe = "501";
    inf.CodVerificacao = "GV501";
    inf.MotCancelamento = motivo;
    nfse.CancelarNFSe(inf);
    ASSERT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
  }
  Cidade outra("1.00", pasta.path() / "registros");
  EXPECT_EQ(outra.Motivos(), (std::map<std::string, std::string>{{"501", motivo}}));
}

// Each builder reports only the first missing value, and sends nothing.
TEST_F(GovernaNaPrefeitura, TheRequestChecksReportTheFirstMissingValueOnly) {
  Preparar();
  const struct {
    const char* numero;
    const char* codigo;
    Mensagens erros;
  } consultas[] = {
      {"", "", {{"X102", "Número do RPS/DPS não informado."}}},
      {"12", "", {{"X117", "Código de Verificação/Validação não informado."}}},
  };
  for (const auto& q : consultas) {
    nfse.ConsultarNFSePorRps(q.numero, "", "", q.codigo);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), q.erros) << q.numero;
  }
  const struct {
    const char* numero;
    const char* codigo;
    const char* motivo;
    Mensagens erros;
  } cancelamentos[] = {
      {"", "", "", {{"X108", "Número da NFSe não informado."}}},
      {"501", "", "", {{"X117", "Código de Verificação/Validação não informado."}}},
      {"501", "GV501", "", {{"X110", "Motivo do Cancelamento não informado."}}},
  };
  for (const auto& c : cancelamentos) {
    TInfCancelamento inf = Cancelamento(c.numero, c.codigo, c.motivo);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros) << c.numero << "/" << c.codigo;
    EXPECT_EQ(nfse.WebService().CancelaNFSe().ArquivoEnvio, "");
  }
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

TEST_F(GovernaNaPrefeitura, OperationsGovernaDoesNotOfferAreRefused) {
  Preparar();
  try {
    nfse.ConsultarLoteRps("123", "7");
    ADD_FAILURE() << "the batch query was accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Serviço Consulta Lote RPS não implementado para este provedor.");
  }
  EXPECT_TRUE(cidade.Prefeitura().NadaRecebido());
}

}  // namespace governa
}  // namespace
}  // namespace orvo::nfse::teste
