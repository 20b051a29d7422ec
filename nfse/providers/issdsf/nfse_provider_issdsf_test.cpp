// ISSDSF and ISSCampinas against their city on the loopback service (SOAP 1.1, the client
// certificate port): each message taken out of the CDATA of "mensagemXml", checked against the
// city's schema and signatures, each RPS's digest recomputed; the replies the city gives, and the
// checks that send nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/util_bytes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas.h"
#include "nfse/providers/issdsf/nfse_issdsf_test_support.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issdsf_prefeitura {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using orvo::testing::Embalagem;

enum class Cidade { ISSDSF, ISSCampinas };

const std::string kNameSpaceDaCidade = "http://issdigital.teste/WsNFe2/LoteRps.jws";

std::filesystem::path PastaEsquemas() { return orvo::testing::SharedDataDir() / "schemas/nfse-providers/ISSDSF"; }

std::string Caminho(const std::string& op) { return "/issdsf/" + op; }

// A reply document of the city: the element of the batch namespace holding its content.
std::string Retorno(const std::string& elemento, const std::string& conteudo) {
  return "<ns2:" + elemento + " xmlns:ns2=\"http://localhost:8080/WsNFe2/lote\" "
         "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\">" + conteudo + "</ns2:" + elemento + ">";
}

// The send's reply: the header of batch 4321, the messages given, the key of RPS 33 as NFS-e 901.
std::string RetornoEnvio(const std::string& mensagens, bool comChave = true) {
  return Retorno("RetornoEnvioLoteRPS",
                 "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso><NumeroLote>4321</NumeroLote>"
                 "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><DataEnvioLote>2024-06-21T10:31:00"
                 "</DataEnvioLote><QtdNotasProcessadas>1</QtdNotasProcessadas><TempoProcessamento>1"
                 "</TempoProcessamento><ValorTotalServicos>1000</ValorTotalServicos><ValorTotalDeducoes>150.25"
                 "</ValorTotalDeducoes><Versao>1</Versao><Assincrono>N</Assincrono></Cabecalho>" +
                     mensagens +
                     (comChave ? "<ChavesNFSeRPS><ChaveNFSeRPS><ChaveNFe><InscricaoPrestador>123456</InscricaoPrestador>"
                                 "<NumeroNFe>901</NumeroNFe><CodigoVerificacao>AB12CD</CodigoVerificacao>"
                                 "<RazaoSocialPrestador>Empresa de Teste Ltda</RazaoSocialPrestador></ChaveNFe>"
                                 "<ChaveRPS><InscricaoPrestador>123456</InscricaoPrestador><SerieRPS>NF</SerieRPS>"
                                 "<NumeroRPS>33</NumeroRPS><DataEmissaoRPS>2024-06-21T10:30:00</DataEmissaoRPS>"
                                 "<RazaoSocialPrestador>Empresa de Teste Ltda</RazaoSocialPrestador></ChaveRPS>"
                                 "</ChaveNFSeRPS></ChavesNFSeRPS>"
                               : ""));
}

// A returned NFS-e of the city: number, RPS number, situation.
std::string NotaDaCidade(const std::string& numero, const std::string& rps, const std::string& situacao = "N") {
  return "<Nota><NumeroNota>" + numero + "</NumeroNota><DataProcessamento>2024-06-21T10:31:00</DataProcessamento>"
         "<NumeroLote>4321</NumeroLote><CodigoVerificacao>CV" + numero + "</CodigoVerificacao>"
         "<NumeroRPS>" + rps + "</NumeroRPS><SerieRPS>NF</SerieRPS><DataEmissaoRPS>2024-06-21</DataEmissaoRPS>"
         "<SituacaoRPS>" + situacao + "</SituacaoRPS><RazaoSocialTomador>Cliente</RazaoSocialTomador>"
         "<CodigoAtividade>620150100</CodigoAtividade><AliquotaAtividade>5</AliquotaAtividade>"
         "<TipoRecolhimento>A</TipoRecolhimento><Operacao>A</Operacao><Tributacao>T</Tributacao></Nota>";
}

class ISSDSFNaPrefeitura : public ::testing::TestWithParam<Cidade> {
 protected:
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = GetParam() == Cidade::ISSDSF ? "ISSDSF" : "ISSCampinas";
    t.codigoIBGE = "3509502";
    t.nome = "Campinas";
    for (const char* op : {"Recepcionar", "RecepcionarSincrono", "TesteEnvio", "ConsultarLote", "ConsultarNFSeRps",
                           "ConsultarNFSe", "CancelarNFSe", "ConsultarSeqRps"})
      t.homologacao[op] = cidade.Url(Caminho(op));
    t.extras["HomNameSpace"] = kNameSpaceDaCidade;
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(PastaEsquemas().string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    c.Geral().Emitente.RazSocial = "Empresa de Teste Ltda";
    c.Geral().Emitente.InscMun = "123456";
  }
  TOrvoNFSeProviderISSDSF& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderISSDSF*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no ISSDSF provider");
    return *p;
  }
  // The operation as the city reads it: "lot:<op>" bound on the envelope to the table's namespace,
  // the message in CDATA in "mensagemXml", checked against its schema (and signature when signed);
  // the answer escaped in "<op>Return".
  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& esquema, bool assinada,
                PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "lot:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpaceDaCidade;
    op.carregador = {"mensagemXml", Embalagem::CDATA, ""};
    op.esquema = PastaEsquemas() / esquema;
    op.assinada = assinada;
    op.elementoResposta = "ns1:" + operacao + "Response";
    op.declaracaoResposta = "xmlns:ns1=\"" + kNameSpaceDaCidade + "\"";
    op.elementoResultado = operacao + "Return";
    cidade.Oferecer(op, {std::move(resposta)});
  }
  // The send of the mode: the batch checked, each RPS's digest recomputed; a digest the city does
  // not find is answered with its error.
  void OferecerEnvio(const std::string& chave, const std::string& operacao, const std::string& respostaBoa) {
    Oferecer(chave, operacao, "ReqEnvioLoteRPS.xsd", true, [respostaBoa](const std::string& msg) {
      const std::string achado = ConferirResumosDoLote(msg);
      if (achado.empty()) return respostaBoa;
      return RetornoEnvio("<Erros><Erro><Codigo>601</Codigo><Descricao>Assinatura do RPS invalida</Descricao>"
                          "</Erro></Erros>",
                          false);
    });
  }
  // Notes issued on the days given, each with one item of the value given.
  void NotasEmitidas(const std::vector<std::pair<int, double>>& notas) {
    nfse.NotasFiscais().Clear();
    int numero = 33;
    for (const auto& [dia, valor] : notas) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaISSDSF(n);
      n.IdentificacaoRps.Numero = std::to_string(numero++);
      n.DataEmissao = rtl::EncodeDateTime(2024, 6, static_cast<uint16_t>(dia), 9, 0, 0, 0);
      n.DataEmissaoRps = n.DataEmissao;
      n.Servico.Deducao.Clear();
      n.Servico.Valores.ValorDeducoes = 0;
      n.Servico.ItemServico.Clear();
      TItemServicoCollectionItem& i = *n.Servico.ItemServico.New();
      i.Descricao = "Suporte";
      i.Quantidade = 1;
      i.ValorUnitario = valor;
      i.ValorTotal = valor;
      n.Servico.Valores.ValorServicos = valor;
    }
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

std::string NomeDaCidade(const ::testing::TestParamInfo<Cidade>& i) {
  return i.param == Cidade::ISSDSF ? "ISSDSF" : "ISSCampinas";
}

TEST_P(ISSDSFNaPrefeitura, TheProvidersSettings) {
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.Identificador, "Id");
  EXPECT_EQ(g.QuebradeLinha, "<br >");
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteSincrono);
  EXPECT_TRUE(g.UseCertificateHTTP);
  EXPECT_TRUE(g.CancPreencherMotivo);
  const auto& s = g.ServicosDisponibilizados;
  EXPECT_TRUE(s.EnviarLoteAssincrono && s.EnviarLoteSincrono && s.ConsultarLote && s.ConsultarRps &&
              s.ConsultarNfse && s.ConsultarSeqRps && s.CancelarNfse && s.TestarEnvio);
  EXPECT_FALSE(s.EnviarUnitario);
  const TConfigAssinar& a = Provedor().ConfigAssinar();
  EXPECT_TRUE(a.LoteRps && a.ConsultarNFSeRps && a.ConsultarNFSe && a.CancelarNFSe);
  EXPECT_FALSE(a.ConsultarLote || a.Rps || a.ConsultarSeqRps);
  EXPECT_EQ(Provedor().ConfigMsgDados().Prefixo, "ns1");
  EXPECT_EQ(Provedor().ConfigMsgDados().PrefixoTS, "tipos");
  EXPECT_EQ(Provedor().ConfigSchemas().ConsultarSeqRps, "ConsultaSeqRps.xsd");
  EXPECT_EQ(Provedor().ConfigSchemas().ConsultarSituacao, "***");
}

// Three notes issued on the 21st, the 4th and the 12th: the period runs from the earliest to the
// latest whatever the order; the totals come from the items, whole ones without decimals; the
// batch validates and its signature verifies; each RPS's digest is the city's; each note keeps its
// signed text, which the company certificate verifies.
TEST_P(ISSDSFNaPrefeitura, ASynchronousBatchAsTheCityReadsIt) {
  struct Caso {
    std::vector<std::pair<int, double>> notas;
    std::string servicos;
  };
  for (const Caso& c : {Caso{{{21, 50}, {4, 20}, {12, 17}}, "87"}, Caso{{{21, 50}, {4, 20.25}, {12, 17}}, "87.25"}}) {
    SCOPED_TRACE(c.servicos);
    OferecerEnvio("RecepcionarSincrono", "enviarSincrono", RetornoEnvio(""));
    NotasEmitidas(c.notas);
    nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Protocolo, "4321");
    EXPECT_EQ(r.NumeroNota, "901");
    EXPECT_EQ(r.CodigoVerificacao, "AB12CD");
    EXPECT_EQ(r.NumeroRps, "33");
    EXPECT_EQ(r.SerieRps, "NF");

    const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
    ASSERT_FALSE(mensagens.empty());
    const std::string& msg = mensagens.back();
    const std::string transacao = GetParam() == Cidade::ISSDSF ? "true" : "false";
    EXPECT_NE(msg.find("<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
                       "<RazaoSocialRemetente>Empresa de Teste Ltda</RazaoSocialRemetente><transacao>" +
                       transacao + "</transacao><dtInicio>2024-06-04</dtInicio><dtFim>2024-06-21</dtFim>"
                                   "<QtdRPS>3</QtdRPS><ValorTotalServicos>" +
                       c.servicos +
                       "</ValorTotalServicos><ValorTotalDeducoes>0</ValorTotalDeducoes><Versao>1</Versao>"
                       "<MetodoEnvio>WS</MetodoEnvio></Cabecalho><Lote Id=\"Lote_7\"><RPS Id=\"Rps_33\">"),
              std::string::npos)
        << msg;
    EXPECT_EQ(msg.rfind("<ns1:ReqEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" "
                        "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"",
                        0),
              0u)
        << msg;
    const std::string corpo = cidade.Servico.Requests().back().body;
    EXPECT_NE(corpo.find("<lot:enviarSincrono><mensagemXml><![CDATA[<ns1:ReqEnvioLoteRPS"), std::string::npos)
        << corpo.substr(0, 400);
    EXPECT_NE(corpo.find("xmlns:lot=\"" + kNameSpaceDaCidade + "\""), std::string::npos);
    EXPECT_FALSE(cidade.Pedidos(Caminho("RecepcionarSincrono")).back().sujeitoCertificado.empty());

    // The first note's signed text (issued on the 21st).
    const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
    const std::string valor = c.servicos == "87" ? "000000000005000" : "000000000005000";
    std::string texto = "00000123456NF   00000000003320240621T NN" + valor + "000000000000000" + "0006201501";
    texto += GetParam() == Cidade::ISSDSF ? "12345678000195" : "212345678000195";
    EXPECT_EQ(orvo::testing::ConferirAssinaturaRsaSha1(rtl::Utf8ToCp1252(texto),
                                                       foundation::DecodeBase64(n.Assinatura),
                                                       orvo::testing::TestPkiDir() / "company.pem"),
              "");
  }
}

// Each send mode goes to its own operation.
TEST_P(ISSDSFNaPrefeitura, EachSendModeItsOperation) {
  struct Caso {
    TmodoEnvio modo;
    const char* chave;
    const char* operacao;
  };
  for (const Caso& c : {Caso{TmodoEnvio::meLoteAssincrono, "Recepcionar", "enviar"},
                        Caso{TmodoEnvio::meTeste, "TesteEnvio", "testeEnviar"},
                        Caso{TmodoEnvio::meAutomatico, "RecepcionarSincrono", "enviarSincrono"}}) {
    SCOPED_TRACE(c.operacao);
    OferecerEnvio(c.chave, c.operacao, RetornoEnvio(""));
    NotasEmitidas({{21, 100}});
    nfse.Emitir("8", c.modo, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(cidade.Mensagens(Caminho(c.chave)).size(), 1u);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The city recomputes each digest: a tampered RPS is refused.
TEST_P(ISSDSFNaPrefeitura, TheCityRefusesADigestThatIsNotTheRps) {
  NotasEmitidas({{21, 100}});
  std::string xml, alertas;
  TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
  Provedor().GerarXml(n, xml, alertas);
  const std::string lote = "<ns1:ReqEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Lote>" +
                           foundation::TirarPrologoXml(xml) + "</Lote></ns1:ReqEnvioLoteRPS>";
  EXPECT_EQ(ConferirResumosDoLote(lote), "");
  std::string outro = lote;
  const auto p = outro.find("<NumeroRPS>33<");
  ASSERT_NE(p, std::string::npos);
  outro.replace(p, 14, "<NumeroRPS>34<");
  EXPECT_NE(ConferirResumosDoLote(outro), "");
}

TEST_P(ISSDSFNaPrefeitura, FiftyOneNotesAreRefusedBeforeAnythingIsBuilt) {
  std::vector<std::pair<int, double>> notas(51, {21, 10});
  NotasEmitidas(notas);
  nfse.Emitir("9", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"X003", "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. "
                                                    "Quantidade atual: 51"}}));
  EXPECT_TRUE(cidade.NadaRecebido());
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
    EXPECT_EQ(nfse.NotasFiscais().Items(i)->NFSe().Assinatura, "");
    EXPECT_EQ(nfse.NotasFiscais().Items(i)->XmlRps, "");
  }
}

TEST_P(ISSDSFNaPrefeitura, WithoutACertificateTheSendRaisesBeforeAnyRequest) {
  nfse.Configuracoes().Certificados().SetArquivoPFX("");
  NotasEmitidas({{21, 100}});
  EXPECT_ANY_THROW(nfse.Emitir("10", TmodoEnvio::meLoteSincrono, false));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The send's replies: errors and alerts of the list and of the header.
TEST_P(ISSDSFNaPrefeitura, TheSendReplies) {
  struct Caso {
    const char* nome;
    std::string mensagens;
    Mensagens erros, alertas;
    std::vector<std::string> correcoes;
  };
  const Caso casos[] = {
      {"an alert only: a success with its alert",
       "<Alertas><Alerta><Codigo>205</Codigo><Descricao>Endereco incompleto</Descricao></Alerta></Alertas>",
       {},
       {{"205", "Endereco incompleto"}},
       {}},
      {"an error naming its RPS, without description",
       "<Erros><Erro><Codigo>620</Codigo><ChaveRPS><InscricaoPrestador>123456</InscricaoPrestador><SerieRPS>NF"
       "</SerieRPS><NumeroRPS>33</NumeroRPS><DataEmissaoRPS>2024-06-21T10:30:00</DataEmissaoRPS>"
       "<RazaoSocialPrestador>Empresa</RazaoSocialPrestador></ChaveRPS></Erro></Erros>",
       {{"620", "620123456NF332024-06-21T10:30:00Empresa"}},
       {},
       {"RPS 33"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string resposta = RetornoEnvio(c.mensagens);
    EXPECT_EQ(orvo::testing::ConferirEsquema(resposta, PastaEsquemas() / "RetornoEnvioLoteRPS.xsd"), "");
    Oferecer("RecepcionarSincrono", "enviarSincrono", "ReqEnvioLoteRPS.xsd", true,
             [resposta](const std::string&) { return resposta; });
    NotasEmitidas({{21, 100}});
    nfse.Emitir("11", TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    Mensagens alertas;
    for (const auto* a : r.Alertas) alertas.emplace_back(a->Codigo, a->Descricao);
    EXPECT_EQ(alertas, c.alertas);
    std::vector<std::string> correcoes;
    for (const auto* e : r.Erros) correcoes.push_back(e->Correcao);
    EXPECT_EQ(correcoes, c.correcoes);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

TEST_P(ISSDSFNaPrefeitura, TheBatchQuery) {
  Oferecer("ConsultarLote", "consultarLote", "ReqConsultaLote.xsd", false, [](const std::string&) {
    return Retorno("RetornoConsultaLote",
                   "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso><NumeroDeLote>4321</NumeroDeLote>"
                   "<NumeroLote>4321</NumeroLote><DataEnvioLote>2024-06-21T10:31:00</DataEnvioLote></Cabecalho>"
                   "<ListaNFSe><ConsultaNFSe><InscricaoPrestador>123456</InscricaoPrestador><NumeroNFe>901</NumeroNFe>"
                   "<CodigoVerificacao>AB12CD</CodigoVerificacao><SerieRPS>NF</SerieRPS><NumeroRPS>33</NumeroRPS>"
                   "<URLNotaFiscal>https://nfse.teste/nota?n=901&amp;c=AB12CD</URLNotaFiscal></ConsultaNFSe>"
                   "</ListaNFSe>");
  });
  nfse.ConsultarLoteRps("4321", "");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), (Mensagens{{"X111", "Número do Lote não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());

  nfse.ConsultarLoteRps("4321", "7");
  const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarLote"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Versao>1</Versao><NumeroLote>4321</NumeroLote></Cabecalho>"), std::string::npos)
      << mensagens[0];
  EXPECT_EQ(mensagens[0].find("Signature"), std::string::npos);
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos[0]->NumeroNota, "901");
  EXPECT_EQ(r.Resumos[0]->Link, "https://nfse.teste/nota?n=901&c=AB12CD");
  EXPECT_EQ(r.NumeroRps, "33");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 6, 21, 10, 31, 0, 0));
}

TEST_P(ISSDSFNaPrefeitura, TheQueryByRps) {
  Oferecer("ConsultarNFSeRps", "consultarNFSeRps", "ReqConsultaNFSeRPS.xsd", true, [](const std::string& msg) {
    if (msg.find("<NumeroRPS>40</NumeroRPS>") != std::string::npos) return Retorno("Outro", "");
    return Retorno("RetornoConsultaNFSeRPS",
                   "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso></Cabecalho><NotasConsultadas>" +
                       NotaDaCidade("901", "33") + "</NotasConsultadas>");
  });
  struct Caso {
    std::string numero, serie;
    Mensagens erros;
  };
  for (const Caso& c : {Caso{"", "99", {{"X102", "Número do RPS/DPS não informado."}}},
                        Caso{"33", "", {{"X103", "Série do Rps não informada."}}}}) {
    nfse.ConsultarNFSePorRps(c.numero, c.serie, "1");
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());

  NotasEmitidas({{21, 100}});
  nfse.ConsultarNFSePorRps("33", "99", "1");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSeRps"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Lote><RPSConsulta><RPS><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
                              "<NumeroRPS>33</NumeroRPS><SeriePrestacao>99</SeriePrestacao></RPS></RPSConsulta></Lote>"),
            std::string::npos)
      << mensagens[0];
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "901");
  EXPECT_FALSE(Salvos("-nfse.xml").empty());

  // A reply without its result is no note.
  nfse.ConsultarNFSePorRps("40", "99", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()),
            (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
}

// The notes of a period: only the dates go; each returned note is stored, an unknown one added.
TEST_P(ISSDSFNaPrefeitura, TheNotesOfAPeriod) {
  Oferecer("ConsultarNFSe", "consultarNota", "ReqConsultaNotas.xsd", true, [](const std::string&) {
    return Retorno("RetornoConsultaNotas", "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso></Cabecalho>"
                                           "<Notas>" +
                                               NotaDaCidade("901", "33") + NotaDaCidade("950", "90", "C") +
                                               "</Notas>");
  });
  TInfConsultaNFSe& inf = nfse.WebService().ConsultaNFSe().InfConsultaNFSe;
  inf.tpConsulta = TtpConsulta::tcPorNumero;
  inf.DataInicial = 0;
  inf.DataFinal = 0;
  nfse.ConsultarNFSe();
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), (Mensagens{{"X115", "Data Inicial não informada."}}));
  EXPECT_TRUE(cidade.NadaRecebido());

  NotasEmitidas({{21, 100}});
  inf.tpConsulta = TtpConsulta::tcPorNumero;
  inf.DataInicial = rtl::EncodeDate(2024, 6, 1);
  inf.DataFinal = rtl::EncodeDate(2024, 6, 30);
  inf.NumeroIniNFSe = "901";
  nfse.ConsultarNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><dtInicio>2024-06-01"
                              "</dtInicio><dtFim>2024-06-30</dtFim><Versao>1</Versao></Cabecalho>"),
            std::string::npos)
      << mensagens[0];
  // The number is looked for in the request itself: the signature's values and certificate come
  // from the test PKI made for each run, where any three digits may turn up.
  const std::string pedido = mensagens[0].substr(0, mensagens[0].find("<Signature"));
  EXPECT_EQ(pedido.find("901"), std::string::npos) << pedido;
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "901");
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().Numero, "950");
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().StatusRps, TStatusRPS::srCancelado);
}

TEST_P(ISSDSFNaPrefeitura, TheCancellation) {
  Oferecer("CancelarNFSe", "cancelar", "ReqCancelamentoNFSe.xsd", true, [](const std::string& msg) {
    if (msg.find("<NumeroNota>902</NumeroNota>") != std::string::npos) return Retorno("Outro", "");
    return Retorno("RetornoCancelamentoNFSe",
                   "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso></Cabecalho><NotasCanceladas>" +
                       NotaDaCidade("901", "33", "C") + "</NotasCanceladas>");
  });
  struct Caso {
    std::string numero, codigo, motivo;
    Mensagens erros;
  };
  for (const Caso& c : {Caso{"", "AB12CD", "Erro", {{"X108", "Número da NFSe não informado."}}},
                        Caso{"901", "", "Erro", {{"X117", "Código de Verificação/Validação não informado."}}},
                        Caso{"901", "AB12CD", "", {{"X110", "Motivo do Cancelamento não informado."}}}}) {
    TInfCancelamento inf;
    inf.NumeroNFSe = c.numero;
    inf.CodVerificacao = c.codigo;
    inf.MotCancelamento = c.motivo;
    inf.CodCancelamento = "1";
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros) << c.numero << c.codigo << c.motivo;
  }
  EXPECT_TRUE(cidade.NadaRecebido());

  TInfCancelamento inf;
  inf.NumeroNFSe = "901";
  inf.CodVerificacao = "AB12CD";
  inf.MotCancelamento = "Valor <errado> & ]]> fim";
  inf.CodCancelamento = "1";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<NumeroNota>901</NumeroNota><CodigoVerificacao>AB12CD</CodigoVerificacao>"
                              "<MotivoCancelamento>Valor &lt;errado&gt; &amp; ]]&gt; fim</MotivoCancelamento>"),
            std::string::npos)
      << mensagens[0];
  EXPECT_FALSE(Salvos("-nfse.xml").empty());

  // A reply without the cancellation's result confirms nothing.
  inf.NumeroNFSe = "902";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()),
            (Mensagens{{"X209", "Retorno do Cancelamento não encontrado."}}));
  EXPECT_FALSE(nfse.WebService().CancelaNFSe().Sucesso);
}

// The cancellation is confirmed only by the note asked for among the cancelled notes.
TEST_P(ISSDSFNaPrefeitura, OnlyTheNoteAskedForAmongTheCancelledConfirmsTheCancellation) {
  const std::string semLista = "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 901 com a lista "
                               "das notas canceladas (NotasCanceladas).";
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"the note asked for", "<NotasCanceladas>" + NotaDaCidade("901", "33", "C") + "</NotasCanceladas>", {}},
      {"no list of cancelled notes", "", {{"X204", semLista}}},
      {"another note cancelled", "<NotasCanceladas>" + NotaDaCidade("950", "90", "C") + "</NotasCanceladas>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 901 com a lista das notas "
                 "canceladas: a lista é da NFS-e 950."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string corpo = c.corpo;
    Oferecer("CancelarNFSe", "cancelar", "ReqCancelamentoNFSe.xsd", true, [corpo](const std::string&) {
      return Retorno("RetornoCancelamentoNFSe",
                     "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso></Cabecalho>" + corpo);
    });
    TInfCancelamento inf;
    inf.NumeroNFSe = "901";
    inf.CodVerificacao = "AB12CD";
    inf.MotCancelamento = "Erro";
    inf.CodCancelamento = "1";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.SucessoCanc, c.erros.empty());
  }
}

// A last RPS number the reply does not give, or gives as no number, is no number (never 0).
TEST_P(ISSDSFNaPrefeitura, ALastRpsNumberThatDoesNotReadIsAnError) {
  const struct {
    const char* nome;
    std::string cabecalho;
    Mensagens erros;
  } casos[] = {
      {"no header", "", {{"X203", "A resposta não traz o número do último RPS (NroUltimoRps)."}}},
      {"no number", "<Cabecalho><CodCid>6291</CodCid></Cabecalho>",
       {{"X203", "A resposta não traz o número do último RPS (NroUltimoRps)."}}},
      {"not a number", "<Cabecalho><NroUltimoRps>5x</NroUltimoRps></Cabecalho>",
       {{"X203", "O número do último RPS (NroUltimoRps) da resposta não é um número: \"5x\"."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string cabecalho = c.cabecalho;
    Oferecer("ConsultarSeqRps", "consultarSequencialRps", "ConsultaSeqRps.xsd", false,
             [cabecalho](const std::string&) { return Retorno("RetornoConsultaSeqRps", cabecalho); });
    nfse.ConsultarSeqRps();
    const TNFSeConsultarSeqRpsResponse& r = nfse.WebService().ConsultarSeqRps();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

TEST_P(ISSDSFNaPrefeitura, TheLastRpsNumber) {
  Oferecer("ConsultarSeqRps", "consultarSequencialRps", "ConsultaSeqRps.xsd", false, [](const std::string& msg) {
    if (msg.find("<IMPrestador>999999</IMPrestador>") != std::string::npos) return Retorno("Outro", "");
    return Retorno("RetornoConsultaSeqRps", "<Cabecalho><CodCid>6291</CodCid><IMPrestador>123456</IMPrestador>"
                                            "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
                                            "<NroUltimoRps>57</NroUltimoRps></Cabecalho>");
  });
  auto& emitente = nfse.Configuracoes().Geral().Emitente;
  struct Caso {
    std::string inscricao, cnpj;
    Mensagens erros;
  };
  for (const Caso& c : {Caso{"", "11222333000181", {{"X129", "Emitente.InscMun não informada."}}},
                        Caso{"123456", "", {{"X130", "Emitente.CNPJ não informado."}}}}) {
    emitente.InscMun = c.inscricao;
    emitente.CNPJ = c.cnpj;
    nfse.ConsultarSeqRps();
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultarSeqRps()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());

  emitente.InscMun = "123456";
  emitente.CNPJ = "11.222.333/0001-81";
  nfse.ConsultarSeqRps();
  const TNFSeConsultarSeqRpsResponse& r = nfse.WebService().ConsultarSeqRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NroUltimoRps, 57);
  EXPECT_EQ(r.CodCid, "6291");
  EXPECT_EQ(r.IMPrestador, "123456");

  emitente.InscMun = "999999";
  nfse.ConsultarSeqRps();
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultarSeqRps()),
            (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
}

INSTANTIATE_TEST_SUITE_P(Cidades, ISSDSFNaPrefeitura, ::testing::Values(Cidade::ISSDSF, Cidade::ISSCampinas),
                         NomeDaCidade);

}  // namespace issdsf_prefeitura
}  // namespace
}  // namespace orvo::nfse::teste
