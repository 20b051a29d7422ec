// The service steps every provider runs and the own-layout base: an emission against the
// loopback HTTPS service (statuses, saved files, the returned NFS-e kept in its note), a
// transport failure, the send modes, the batch saved without sending, the NFS-e query's file
// prefixes and query kinds, the substitution's cancellation phase, the batch checks and
// namespaces of the own layout and its services left unimplemented.
#include "nfse/provider/nfse_provider_proprio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "nfse/nfse_notas_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
namespace fs = std::filesystem;
using St = TStatusOrvoNFSe;

// The reply of the service: a protocol and the NFS-e returned for RPS 3.
const std::string kRespostaEmissao =
    "<Resposta><Protocolo>77</Protocolo>" + CompNfseDeTeste("15", "3") + "</Resposta>";

// Files of the folder whose names begin with the prefix.
std::vector<std::string> ArquivosComPrefixo(const fs::path& pasta, const std::string& prefixo) {
  std::vector<std::string> nomes;
  if (!fs::exists(pasta)) return nomes;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    const std::string nome = e.path().filename().string();
    if (e.is_regular_file() && nome.rfind(prefixo, 0) == 0) nomes.push_back(nome);
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

// ---- Emission ------------------------------------------------------------------------------------

TEST_F(ServicoNFSe, EmissionSendsTheBatchAndKeepsTheReturnedNfseInItsNote) {
  servico->ReplySoap("/nfse", kRespostaEmissao);
  NovaNota("3");
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.NumeroLote = "22";
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;

  nfse.Provider()->Emite();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  EXPECT_EQ(estados, (std::vector<St>{St::stNFSeRecepcao, St::stNFSeEnvioWebService, St::stNFSeAguardaProcesso,
                                      St::stNFSeIdle}));
  EXPECT_EQ(provedor->Operacoes, std::vector<std::string>{"Recepcionar"});
  EXPECT_EQ(r.Protocolo, "77");
  // What went out is the batch with the RPS inside, inside the SOAP envelope.
  ASSERT_EQ(servico->Requests().size(), 1u);
  const std::string corpo = servico->Requests().front().body;
  EXPECT_NE(corpo.find("<EnviarLoteRpsEnvio><LoteRps Id=\"Lote_22\"><NumeroLote>22</NumeroLote><Rps>"),
            std::string::npos)
      << corpo;
  EXPECT_NE(r.EnvelopeEnvio.find("Envelope"), std::string::npos);
  EXPECT_NE(r.EnvelopeRetorno.find("<Protocolo>77</Protocolo>"), std::string::npos);
  // Request and reply files under the batch number.
  EXPECT_GE(ArquivosComPrefixo(pasta.path(), "22-").size(), 2u);
  // The returned NFS-e went into the note of RPS 3, confirmed and saved.
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  TNotaFiscal& nota = *nfse.NotasFiscais().Items(0);
  EXPECT_EQ(nota.NFSe().Numero, "15");
  EXPECT_NE(nota.XmlNfse().find("<Numero>15</Numero>"), std::string::npos);
  EXPECT_TRUE(nota.Confirmada);
  // Named by the issuer (the configured CNPJ) and the number.
  EXPECT_EQ(fs::path(nota.NomeArq).filename(), "12345678000195-15-nfse.xml");
  EXPECT_TRUE(fs::exists(nota.NomeArq));
  // The RPS was saved before sending, and the note took the response's batch number.
  EXPECT_TRUE(fs::exists(nota.NomeArqRps)) << nota.NomeArqRps;
  EXPECT_EQ(nota.NFSe().NumeroLote, "22");
}

TEST_F(ServicoNFSe, AServiceThatCannotBeReachedGivesOneConnectionErrorAndReadsNoReply) {
  NovaNota("3");
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.NumeroLote = "22";
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  servico.reset();
  orvo::testing::RefusingPort recusa;  // the closed service's port could be taken by another test's server
  provedor->Url = recusa.Url("https", "/nfse");

  nfse.Provider()->Emite();

  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0)->Descricao.rfind("Erro de Conexão: ", 0), 0u) << r.Erros.Items(0)->Descricao;
  EXPECT_TRUE(provedor->Fases.empty());
  EXPECT_EQ(estados.back(), St::stNFSeIdle);
  EXPECT_EQ(nfse.Status(), St::stNFSeIdle);
}

// A reply read with an error turns the emission into a failure although it was transmitted.
TEST_F(ServicoNFSe, AnErrorReadFromTheReplyEndsTheEmissionUnsuccessful) {
  servico->ReplySoap("/nfse", "<Resposta><Erro>Lote recusado</Erro></Resposta>");
  NovaNota("3");
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.NumeroLote = "5";
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  nfse.Provider()->Emite();
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Codigos(r.Erros), std::vector<std::string>{"E1"});
  EXPECT_EQ(estados.back(), St::stNFSeIdle);
}

// The send mode picks the operation; automatic in both places means one NFS-e generated, with
// the batch limit and the HTML part of the reply.
TEST_F(ServicoNFSe, TheSendModeChoosesTheOperationAndTheLimits) {
  struct Caso {
    TmodoEnvio pedido, provedor;
    const char* operacao;
    int maxRps;
    bool html;
  } casos[] = {
      {TmodoEnvio::meAutomatico, TmodoEnvio::meAutomatico, "GerarNFSe", 50, true},
      {TmodoEnvio::meAutomatico, TmodoEnvio::meLoteSincrono, "RecepcionarSincrono", 50, false},
      {TmodoEnvio::meLoteAssincrono, TmodoEnvio::meAutomatico, "Recepcionar", 50, false},
      {TmodoEnvio::meUnitario, TmodoEnvio::meAutomatico, "GerarNFSe", 1, true},
      {TmodoEnvio::meTeste, TmodoEnvio::meAutomatico, "TesteEnvio", 50, false},
  };
  servico->ReplySoap("/nfse", "<Resposta><Protocolo>1</Protocolo><codigo_html>ok</codigo_html></Resposta>");
  NovaNota("3");
  for (const Caso& c : casos) {
    provedor->Operacoes.clear();
    provedor->ConfigGeral().ModoEnvio = c.provedor;
    TNFSeEmiteResponse& r = nfse.WebService().Emite();
    r.NumeroLote = "8";
    r.ModoEnvio = c.pedido;
    r.HtmlRetorno.clear();
    nfse.Provider()->Emite();
    EXPECT_EQ(provedor->Operacoes, std::vector<std::string>{c.operacao}) << c.operacao;
    EXPECT_EQ(r.MaxRps, c.maxRps) << c.operacao;
    EXPECT_EQ(r.MinRps, 1) << c.operacao;
    EXPECT_EQ(!r.HtmlRetorno.empty(), c.html) << c.operacao << " " << r.HtmlRetorno;
  }
}

// The batch built, checked and saved as a file instead of being sent; MinRps stays the caller's.
TEST_F(ServicoNFSe, GeraLoteSavesTheBatchInTheSaveFolderWithoutSending) {
  struct Caso {
    const char* lote;
    const char* arquivo;
  } casos[] = {{"22", "22-env-lot.xml"}, {"../../fora", "fora-env-lot.xml"}};
  NovaNota("3");
  nfse.Configuracoes().Arquivos().Salvar = false;
  for (const Caso& c : casos) {
    estados.clear();
    TNFSeEmiteResponse& r = nfse.WebService().Gerar();
    r.NumeroLote = c.lote;
    r.MinRps = 7;
    r.ModoEnvio = TmodoEnvio::meUnitario;
    nfse.Provider()->GeraLote();
    EXPECT_TRUE(r.Sucesso) << c.lote;
    EXPECT_EQ(r.MinRps, 7);
    EXPECT_EQ(r.NomeArq, (pasta.path() / c.arquivo).string());
    ASSERT_TRUE(fs::exists(r.NomeArq)) << c.lote;
    EXPECT_NE(ReadFileBytes(r.NomeArq).find("<GerarNfseEnvio>"), std::string::npos);
    EXPECT_EQ(estados, (std::vector<St>{St::stNFSeRecepcao, St::stNFSeIdle}));
  }
  EXPECT_FALSE(fs::exists(pasta.path().parent_path() / "fora-env-lot.xml"));
  EXPECT_TRUE(servico->Requests().empty());
}

// ---- NFS-e query ------------------------------------------------------------------------------------

TEST_F(ServicoNFSe, TheNfseQueryNamesItsFilesByDatesOrByNumbersAndPage) {
  struct Caso {
    TtpConsulta tipo;
    double inicio, fim;
    const char *numIni, *numFim;
    int pagina;
    const char* prefixo;
    const char* operacao;
    TtpConsulta tipoDepois;
  } casos[] = {
      {TtpConsulta::tcPorFaixa, rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 31), "", "", 1,
       "2026030120260331", "ConsultarNFSePorFaixa", TtpConsulta::tcPorFaixa},
      {TtpConsulta::tcPorNumero, 0, 0, "7", "9", 2, "000000000000007000000000000009000002", "ConsultarNFSe",
       TtpConsulta::tcPorNumero},
      {TtpConsulta::tcPorNumero, 0, 0, "A7", "9", 1, "000000000000000000000000000009000001", "ConsultarNFSe",
       TtpConsulta::tcPorNumero},
      // A period query is sent as a range: the query kind left after the call is the range's.
      {TtpConsulta::tcPorPeriodo, rtl::EncodeDate(2026, 1, 2), 0, "10", "20", 1,
       "000000000000010000000000000020000001", "ConsultarNFSePorFaixa", TtpConsulta::tcPorFaixa},
  };
  servico->ReplySoap("/nfse", "<Resposta><Lista/></Resposta>");
  for (const Caso& c : casos) {
    provedor->Operacoes.clear();
    TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
    r.Clear();
    r.InfConsultaNFSe = TInfConsultaNFSe{};
    r.InfConsultaNFSe.tpConsulta = c.tipo;
    r.InfConsultaNFSe.DataInicial = c.inicio;
    r.InfConsultaNFSe.DataFinal = c.fim;
    r.InfConsultaNFSe.NumeroIniNFSe = c.numIni;
    r.InfConsultaNFSe.NumeroFinNFSe = c.numFim;
    r.InfConsultaNFSe.Pagina = c.pagina;
    nfse.Provider()->ConsultaNFSe();
    EXPECT_TRUE(r.Sucesso) << c.prefixo;
    EXPECT_EQ(provedor->Operacoes, std::vector<std::string>{c.operacao}) << c.prefixo;
    EXPECT_FALSE(ArquivosComPrefixo(pasta.path(), std::string(c.prefixo) + "-").empty()) << c.prefixo;
    EXPECT_EQ(r.InfConsultaNFSe.tpConsulta, c.tipoDepois) << c.prefixo;
  }
}

TEST_F(ServicoNFSe, AQueryByVerificationCodeIsRefusedAndNeverSent) {
  TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  r.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
  nfse.Provider()->ConsultaNFSe();
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X001");
  EXPECT_EQ(r.Erros.Items(0)->Descricao, "Serviço não implementado pelo Provedor.");
  EXPECT_TRUE(servico->Requests().empty());
  EXPECT_EQ(estados, (std::vector<St>{St::stNFSeConsulta, St::stNFSeIdle}));
}

// ---- Substitution -------------------------------------------------------------------------------------

TEST_F(ServicoNFSe, ACancellationErrorEndsTheSubstitutionWithItsCodeAndText) {
  NovaNota("3");
  TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe();
  r.InfCancelamento.NumeroNFSe = "";
  nfse.Provider()->SubstituiNFSe();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X108");
  EXPECT_EQ(r.Erros.Items(0)->Descricao, "Número da NFSe não informado.");
  EXPECT_EQ(r.Erros.Items(0)->Correcao, "");
  EXPECT_EQ(r.Alertas.Count(), 0);
  EXPECT_EQ(provedor->Fases, std::vector<std::string>{"MontarPedidoCancelaNFSe"});
  EXPECT_EQ(estados, (std::vector<St>{St::stNFSeSubstituicao, St::stNFSeIdle}));
  EXPECT_TRUE(servico->Requests().empty());
}

TEST_F(ServicoNFSe, TheSubstitutionCarriesTheCancellationRequestAndTheOneRps) {
  servico->ReplySoap("/nfse", "<Resposta><Ok/></Resposta>");
  NovaNota("31");
  TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe();
  r.InfCancelamento.NumeroNFSe = "15";
  r.InfCancelamento.MotCancelamento = "Valor errado";
  nfse.Provider()->SubstituiNFSe();
  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  // The cancellation element's content, without its own tags.
  EXPECT_EQ(r.PedCanc, "<Pedido><Numero>15</Numero><Motivo>Valor errado</Motivo></Pedido>");
  EXPECT_EQ(provedor->UltimosParams.IdAttr, " Id=\"Sub_31\"");
  EXPECT_EQ(provedor->Operacoes, std::vector<std::string>{"SubstituirNFSe"});
  ASSERT_EQ(servico->Requests().size(), 1u);
  EXPECT_NE(servico->Requests().front().body.find("<SubstituirNfseEnvio><SubstituicaoNfse Id=\"Sub_31\"><Pedido><Pedido>"
                                                  "<Numero>15</Numero>"),
            std::string::npos);
  EXPECT_EQ(provedor->Fases.back(), "LerRespostaSubstituiNFSe");
  EXPECT_EQ(estados, (std::vector<St>{St::stNFSeSubstituicao, St::stNFSeEnvioWebService, St::stNFSeAguardaProcesso,
                                      St::stNFSeIdle}));
}

// ---- Own-layout checks -------------------------------------------------------------------------------

TEST_F(ServicoNFSe, TheBatchChecksReportEveryMissingPieceTogether) {
  struct Caso {
    const char* nome;
    const char* lote;
    int notas;
    TmodoEnvio modo;
    int minRps;
    std::vector<std::string> codigos;
  } casos[] = {
      {"no batch number and no notes", "", 0, TmodoEnvio::meUnitario, 1, {"X111", "X002"}},
      {"one note, two needed, batch", "4", 1, TmodoEnvio::meLoteAssincrono, 2, {"X005"}},
      {"one note, two needed, single", "4", 1, TmodoEnvio::meUnitario, 2, {}},
      {"two notes, one allowed", "4", 2, TmodoEnvio::meUnitario, 1, {"X003"}},
  };
  for (const Caso& c : casos) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < c.notas; ++i) NovaNota(std::to_string(i + 1));
    TNFSeEmiteResponse& r = nfse.WebService().Gerar();
    r.NumeroLote = c.lote;
    r.ModoEnvio = c.modo;
    r.MinRps = c.minRps;
    nfse.Provider()->GeraLote();
    EXPECT_EQ(Codigos(r.Erros), c.codigos) << c.nome;
  }
  TNFSeEmiteResponse& r = nfse.WebService().Gerar();
  EXPECT_EQ(r.Erros.Items(0)->Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_TRUE(servico->Requests().empty());
}

TEST_F(ServicoNFSe, TheBatchMessagesOfTooFewRpsNameTheMinimum) {
  NovaNota("1");
  TNFSeEmiteResponse& r = nfse.WebService().Gerar();
  r.NumeroLote = "4";
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.MinRps = 2;
  nfse.Provider()->GeraLote();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Descricao, "Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1");
}

TEST_F(ServicoNFSe, ANoteWithItsOwnBatchNumberKeepsIt) {
  NovaNota("1").NFSe().NumeroLote = "9";
  NovaNota("2");
  TNFSeEmiteResponse& r = nfse.WebService().Gerar();
  r.NumeroLote = "4";
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  nfse.Provider()->GeraLote();
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().NumeroLote, "9");
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().NumeroLote, "4");
  // Each RPS in the batch, its opening tag made plain.
  EXPECT_NE(r.ArquivoEnvio.find("<Rps><InfRps Id=\"rps1\">"), std::string::npos) << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("<Lote>9</Lote>"), std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("<Lote>4</Lote>"), std::string::npos);
}

// The message namespace and the RPS namespace: the RPS one is declared only when it differs and
// a prefix is in use; its prefix is used whenever PrefixoTS is set.
TEST_F(ServicoNFSe, TheBatchDeclaresTheRpsNamespaceOnlyWhenItDiffers) {
  struct Caso {
    const char *xmlnsLote, *xmlnsRps, *prefixo, *prefixoTS;
    const char *nameSpace, *pfx, *pfx2;
  } casos[] = {
      {"http://a", "http://a", "", "ts", " xmlns=\"http://a\"", "", "ts:"},
      {"http://a", "http://b", "", "ts", " xmlns=\"http://a\" xmlns:ts=\"http://b\"", "", "ts:"},
      {"http://a", "http://b", "p", "", " xmlns:p=\"http://a\" xmlns=\"http://b\"", "p:", ""},
      {"http://a", "http://b", "", "", " xmlns=\"http://a\"", "", ""},
      {"", "", "p", "ts", "", "", ""},
  };
  NovaNota("1");
  for (const Caso& c : casos) {
    TConfigMsgDados& m = provedor->ConfigMsgDados();
    m.LoteRps.xmlns = c.xmlnsLote;
    m.XmlRps.xmlns = c.xmlnsRps;
    m.Prefixo = c.prefixo;
    m.PrefixoTS = c.prefixoTS;
    TNFSeEmiteResponse& r = nfse.WebService().Gerar();
    r.NumeroLote = "4";
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    nfse.Provider()->GeraLote();
    const TNFSeParamsResponse& p = provedor->UltimosParams;
    EXPECT_EQ(p.NameSpace, c.nameSpace) << c.xmlnsRps << c.prefixo << c.prefixoTS;
    EXPECT_EQ(p.Prefixo, c.pfx) << c.xmlnsRps << c.prefixo << c.prefixoTS;
    EXPECT_EQ(p.Prefixo2, c.pfx2) << c.xmlnsRps << c.prefixo << c.prefixoTS;
    EXPECT_EQ(p.TagEnvio, "EnviarLoteRpsEnvio");
    EXPECT_EQ(p.IdAttr, " Id=\"Lote_4\"");
  }
}

// Each RPS is signed on its own when the mode and the settings ask; the signature verifies.
TEST_F(ServicoNFSe, EachRpsIsSignedWhenTheModeAndTheSettingsAsk) {
  struct Caso {
    TmodoEnvio modo;
    bool rps, rpsGerar, assinado;
  } casos[] = {
      {TmodoEnvio::meLoteAssincrono, true, false, true},
      {TmodoEnvio::meTeste, true, false, true},
      {TmodoEnvio::meUnitario, true, false, false},
      {TmodoEnvio::meUnitario, false, true, true},
      {TmodoEnvio::meLoteSincrono, false, true, false},
  };
  nfse.Configuracoes().Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  for (const Caso& c : casos) {
    nfse.NotasFiscais().Clear();
    TNotaFiscal& nota = NovaNota("3");
    provedor->ConfigAssinar().Rps = c.rps;
    provedor->ConfigAssinar().RpsGerarNFSe = c.rpsGerar;
    TNFSeEmiteResponse& r = nfse.WebService().Gerar();
    r.NumeroLote = "4";
    r.ModoEnvio = c.modo;
    nfse.Provider()->GeraLote();
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0)->Descricao;
    EXPECT_EQ(nota.XmlRps.find("<Reference URI=\"#rps3\">") != std::string::npos, c.assinado) << nota.XmlRps;
    EXPECT_EQ(r.ArquivoEnvio.find("<SignatureValue>") != std::string::npos, c.assinado);
    if (!c.assinado) continue;
    const fs::path arquivo = pasta / "rps-assinado.xml";
    orvo::testing::WriteFileBytes(arquivo, nota.XmlRps);
    const auto v = orvo::testing::RunCommand(std::string("xmlsec1 --verify --id-attr:Id ") + kNsRpsTeste +
                                                 ":InfRps --trusted-pem " +
                                                 (orvo::testing::TestPkiDir() / "ca.pem").string() + " " +
                                                 arquivo.string(),
                                             true);
    EXPECT_EQ(v.status, 0) << v.output;
  }
}

TEST_F(ServicoNFSe, ASubstitutionOfTwoNotesIsRefusedNamingTheCount) {
  NovaNota("1");
  NovaNota("2");
  TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe();
  r.InfCancelamento.NumeroNFSe = "15";
  nfse.Provider()->SubstituiNFSe();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X003");
  EXPECT_EQ(r.Erros.Items(0)->Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_TRUE(servico->Requests().empty());
}

TEST_F(ServicoNFSe, TheOwnLayoutIsMarkedAndTakesEveryVersion) {
  EXPECT_EQ(provedor->ConfigGeral().Layout, TLayout::loProprio);
  EXPECT_TRUE(provedor->SuportaVersao(TVersaoNFSe::ve100));
  EXPECT_TRUE(provedor->SuportaVersao(TVersaoNFSe::ve204));
  EXPECT_EQ(provedor->NormalizarQuebraLinha("a\r\nb\rc\nd", "|"), "a|b|c|d");
}

// A service the provider does not offer raises, naming it, after the status went back to idle.
TEST_F(ServicoNFSe, ServicesTheProviderDoesNotOfferRaiseNamingThem) {
  struct Caso {
    const char* servico;
    std::function<void()> chamar;
  } casos[] = {
      {"Consulta Situação", [&] { nfse.Provider()->ConsultaSituacao(); }},
      {"Consulta Lote RPS", [&] { nfse.Provider()->ConsultaLoteRps(); }},
      {"ConsultaNFSe Por RPS", [&] { nfse.Provider()->ConsultaNFSeporRps(); }},
      {"Preparar Consulta Link NFSe", [&] { nfse.Provider()->ConsultaLinkNFSe(); }},
      {"Preparar Cancela NFSe", [&] { provedor->TOrvoNFSeProviderProprio::MontarPedidoCancelaNFSe(nfse.WebService().CancelaNFSe()); }},
      {"Preparar Gerar Token", [&] { nfse.Provider()->GerarToken(); }},
      {"Gerar Msg Dados Gerar Token", [&] { provedor->EnveloparPedidoToken(nfse.WebService().GerarToken()); }},
      {"Preparar Enviar Evento", [&] { nfse.Provider()->EnviarEvento(); }},
      {"Preparar Consultar Evento", [&] { nfse.Provider()->ConsultarEvento(); }},
      {"Preparar Consultar DFe", [&] { nfse.Provider()->ConsultarDFe(); }},
      {"Preparar Consultar Param", [&] { nfse.Provider()->ConsultarParam(); }},
      {"Preparar Consultar Seq RPS", [&] { nfse.Provider()->ConsultarSeqRps(); }},
      {"Preparar Obter Danfse", [&] { nfse.Provider()->ObterDANFSE(); }},
      {"Gerar MSG Dados Substitui NFSe",
       [&] { provedor->TOrvoNFSeProviderProprio::EnveloparPedidoSubstituiNFSe(nfse.WebService().SubstituiNFSe()); }},
      {"Prepara Consulta NFSe por Chave",
       [&] {
         nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorChave;
         nfse.Provider()->ConsultaNFSe();
       }},
      {"Preparar Consulta NFSe Servico Tomado",
       [&] {
         nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpConsulta = TtpConsulta::tcServicoTomado;
         nfse.Provider()->ConsultaNFSe();
       }},
  };
  for (const Caso& c : casos) {
    estados.clear();
    EXPECT_EQ(ExceptionMessage(c.chamar),
              std::string("Serviço ") + c.servico + " não implementado para este provedor.");
    EXPECT_EQ(nfse.Status(), St::stNFSeIdle) << c.servico;
  }
  EXPECT_TRUE(servico->Requests().empty());
}

}  // namespace
}  // namespace orvo::nfse::teste
