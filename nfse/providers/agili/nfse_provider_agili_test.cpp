// The Agili provider against an Agili city on the loopback service (bare XML posts on the plain TLS
// port, each request checked against the layout's schema): the single and batch sends, the queries,
// the cancellation and the substitution as the city receives them, the checks that send nothing,
// the replies read, and the built-in table's homologation without addresses.
#include "nfse/providers/agili/nfse_provider_agili.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/agili/cidade_agili_test_support.h"
#include "nfse/providers/agili/nfse_agili_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace agili_provedor {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAgili = "http://www.agili.com.br/nfse_v_1.00.xsd";
// A digital key holding "&" (32 characters) and a registration holding "<": each must arrive
// escaped once.
const std::string kChaveAgili = "0123456789abcdef0123456789ABCD&E";
const std::string kInscricaoAgili = "12<34";
const std::string kUnidadeGestora = "03533064000146";
const std::string kPrestadorAgili =
    "<IdentificacaoPrestador><ChaveDigital>0123456789abcdef0123456789ABCD&amp;E</ChaveDigital><CpfCnpj><Cnpj>"
    "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12&lt;34</InscricaoMunicipal></IdentificacaoPrestador>";

// The city's paths, one per operation.
const std::map<std::string, std::string> kCaminhosAgili = {
    {"Recepcionar", "/api/EnviarLoteRps"},         {"GerarNFSe", "/api/GerarNfse"},
    {"ConsultarLote", "/api/ConsultarLoteRps"},    {"ConsultarNFSeRps", "/api/ConsultarNfseRps"},
    {"CancelarNFSe", "/api/CancelarNfse"},         {"SubstituirNFSe", "/api/SubstituirNfse"}};

// The city reads a bare XML body posted as application/xml with an empty "SOAPAction" line.
std::string PostagemAgili(const RecordedRequest& r) {
  if (r.Header("Content-Type").rfind("application/xml", 0) != 0) return "content type " + r.Header("Content-Type");
  const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
  if (!g.soapAction) return "no SOAPAction line";
  if (!g.soapAction->empty()) return "SOAPAction " + *g.soapAction;
  return "";
}

// A returned NFS-e of RPS `rps` with the situation group `situacao` (none when empty).
std::string NfseDevolvida(const std::string& rps, const std::string& numero, const std::string& situacao) {
  return "<Nfse><Numero>" + numero + "</Numero><CodigoAutenticidade>CA" + numero +
         "</CodigoAutenticidade><DataEmissao>2026-12-15T10:00:00</DataEmissao>" + situacao +
         "<DeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>B</Serie><Tipo>-2</Tipo></IdentificacaoRps><DataEmissao>2026-12-14</DataEmissao></Rps>"
         "</DeclaracaoPrestacaoServico></Nfse>";
}
std::string Situacao(const std::string& codigo) { return "<SituacaoNfse><Codigo>" + codigo + "</Codigo></SituacaoNfse>"; }

class AgiliNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(bool esquemaCorrigido = true) {
    TabelaMunicipal t;
    t.provedor = "Agili";
    t.codigoIBGE = "5107602";
    t.nome = "Rondonopolis";
    t.uf = "MT";
    for (const auto& [chave, caminho] : kCaminhosAgili) t.homologacao[chave] = cidade.UrlSemCertificado(caminho);
    auto& c = nfse.Configuracoes();
    const std::filesystem::path esquemas = pasta.path() / "esquemas";
    esquema = esquemaCorrigido ? EsquemaAgiliCorrigido() : EsquemaAgiliPublicado();
    std::filesystem::create_directories(esquemas);
    std::filesystem::create_symlink(esquema, esquemas / "nfse_v_1.00.xsd");
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    c.Geral().Emitente.InscMun = kInscricaoAgili;
    c.Geral().Emitente.WSChaveAcesso = kChaveAgili;
    c.Geral().CNPJPrefeitura = kUnidadeGestora;
  }
  // The city's operation of the key answering `resposta`; the request checked against the schema.
  void Oferecer(const std::string& chave, PrefeituraDeTeste::Resposta resposta) {
    OperacaoPropria op;
    op.caminho = kCaminhosAgili.at(chave);
    op.desempacotar = DoCorpoInteiro();
    op.conferencias = {PostagemAgili};
    op.esquema = esquema;
    op.contentType = "application/xml; charset=utf-8";
    cidade.OferecerProprio(op, {std::move(resposta)});
  }
  // Notes of RPS 31, 32... (series "B").
  void Notas(int quantas) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < quantas; ++i) PreencherNotaAgili(nfse.NotasFiscais().New()->NFSe(), std::to_string(31 + i));
  }
  // The declaration of the note of RPS `rps` as the city receives it.
  std::string Declaracao(const std::string& rps) {
    TNFSe n;
    PreencherNotaAgili(n, rps);
    return "<DeclaracaoPrestacaoServico>" +
           foundation::ConteudoDaTagXmlComPrefixo(DocumentoDoEscritor(nfse, n), "InfDeclaracaoPrestacaoServico") +
           "</DeclaracaoPrestacaoServico>";
  }
  TOrvoNFSeProviderAgili& Provedor() { return dynamic_cast<TOrvoNFSeProviderAgili&>(*nfse.Provider()); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::filesystem::path esquema;
};

TEST_F(AgiliNaPrefeitura, OneRpsIsNoBatchButGoesAloneAsGerarNfse) {
  Preparar();
  Oferecer("GerarNFSe", [](const std::string&) {
    return "<GerarNfseResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora + "</UnidadeGestora>" +
           NfseDevolvida("31", "88", Situacao("-8")) + "</GerarNfseResposta>";
  });
  Notas(1);
  nfse.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X005", "Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1"}}));
  EXPECT_TRUE(cidade.NadaRecebido());

  nfse.Emitir("12", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  const auto mensagens = cidade.Mensagens(kCaminhosAgili.at("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0], "<GerarNfseEnvio xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
                              "</UnidadeGestora>" + Declaracao("31") + "</GerarNfseEnvio>");
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.NumeroRps, "31");
  EXPECT_EQ(r.DescSituacao, "EMITIDO");
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<Numero>88</Numero>"), std::string::npos);
  EXPECT_FALSE(ArquivosSalvos(pasta.path(), "-nfse.xml").empty());
}

TEST_F(AgiliNaPrefeitura, ABatchOfThreeWithTheIssuerEscapedOnce) {
  Preparar();
  Oferecer("Recepcionar", [](const std::string&) {
    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora><NumeroLote>12</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
           "<Protocolo>P-12</Protocolo><Versao>1.00</Versao></EnviarLoteRpsResposta>";
  });
  Notas(3);
  nfse.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "P-12");
  const auto mensagens = cidade.Mensagens(kCaminhosAgili.at("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0], "<EnviarLoteRpsEnvio xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
                              "</UnidadeGestora><LoteRps><NumeroLote>12</NumeroLote>" + kPrestadorAgili +
                              "<QuantidadeRps>3</QuantidadeRps><ListaRps>" + Declaracao("31") + Declaracao("32") +
                              Declaracao("33") + "</ListaRps></LoteRps><Versao>1.00</Versao></EnviarLoteRpsEnvio>");
  EXPECT_EQ(mensagens[0].find("&amp;amp;"), std::string::npos);
  EXPECT_EQ(mensagens[0].find("<Rps xmlns"), std::string::npos);
}

TEST_F(AgiliNaPrefeitura, TheQueriesAsTheCityReceivesThem) {
  Preparar();
  const std::string lista = "<ListaNfse>" + NfseDevolvida("31", "88", Situacao("-8")) + "</ListaNfse>";
  Oferecer("ConsultarLote", [lista](const std::string&) {
    return "<ConsultarLoteRpsResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora><Situacao>-4</Situacao>" + lista + "</ConsultarLoteRpsResposta>";
  });
  Oferecer("ConsultarNFSeRps", [](const std::string&) {
    return "<ConsultarNfseRpsResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora>" + NfseDevolvida("31", "88", Situacao("-8")) + "</ConsultarNfseRpsResposta>";
  });
  // The range query goes to the batch address: the table gives it none of its own.
  Oferecer("Recepcionar", [lista](const std::string&) {
    return "<ConsultarNfseFaixaResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora>" + lista + "</ConsultarNfseFaixaResposta>";
  });
  Notas(1);
  nfse.ConsultarLoteRps("P-12", "12");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), Mensagens{});
  EXPECT_EQ(nfse.WebService().ConsultaLoteRps().Situacao, "-4");
  nfse.ConsultarNFSePorRps("31", "B", "-2");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps().NumeroRps, "31");
  nfse.ConsultarNFSePorFaixa("80", "90");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});

  const std::string abre = "xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora + "</UnidadeGestora>";
  EXPECT_EQ(cidade.Mensagens(kCaminhosAgili.at("ConsultarLote")),
            std::vector<std::string>{"<ConsultarLoteRpsEnvio " + abre + kPrestadorAgili +
                                     "<Protocolo>P-12</Protocolo><Versao>1.00</Versao></ConsultarLoteRpsEnvio>"});
  EXPECT_EQ(cidade.Mensagens(kCaminhosAgili.at("ConsultarNFSeRps")),
            std::vector<std::string>{"<ConsultarNfseRpsEnvio " + abre +
                                     "<IdentificacaoRps><Numero>31</Numero><Serie>B</Serie><Tipo>-2</Tipo>"
                                     "</IdentificacaoRps>" + kPrestadorAgili +
                                     "<Versao>1.00</Versao></ConsultarNfseRpsEnvio>"});
  EXPECT_EQ(cidade.Mensagens(kCaminhosAgili.at("Recepcionar")),
            std::vector<std::string>{"<ConsultarNfseFaixaEnvio " + abre + kPrestadorAgili +
                                     "<NumeroNfseInicial>80</NumeroNfseInicial><NumeroNfseFinal>90</NumeroNfseFinal>"
                                     "<Versao>1.00</Versao></ConsultarNfseFaixaEnvio>"});
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<Numero>88</Numero>"), std::string::npos);
}

// Only the city's request taken back, naming the note asked for, confirms the cancellation.
TEST_F(AgiliNaPrefeitura, OnlyTheRequestTakenBackForTheNoteAskedForConfirmsTheCancellation) {
  const auto resposta = [](const std::string& AConteudo) {
    return "<CancelarNfseResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora>" + AConteudo + "</CancelarNfseResposta>";
  };
  const auto pedido = [](const std::string& ANumero) {
    return "<PedidoCancelamento><IdentificacaoNfse><Numero>" + ANumero + "</Numero>" + kPrestadorAgili +
           "</IdentificacaoNfse><CodigoCancelamento>-1</CodigoCancelamento><JustificativaCancelamento>x"
           "</JustificativaCancelamento><Versao>1.00</Versao></PedidoCancelamento>";
  };
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"the note asked for", resposta(pedido("88") + "<DataHora>2026-12-15T11:00:00</DataHora>"), {}},
      {"a reply holding nothing", resposta(""),
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 88 com o seu pedido de "
                 "cancelamento (PedidoCancelamento)."}}},
      {"a protocol alone", resposta("<ProtocoloRequerimentoCancelamento>C-1</ProtocoloRequerimentoCancelamento>"),
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 88 com o seu pedido de "
                 "cancelamento (PedidoCancelamento)."}}},
      {"another note", resposta(pedido("89")),
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e 89, não a NFS-e 88 "
                 "pedida."}}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string texto = c.resposta;
    Oferecer("CancelarNFSe", [texto](const std::string&) { return texto; });
    TInfCancelamento inf;
    inf.NumeroNFSe = "88";
    inf.CodCancelamento = "-1";
    inf.MotCancelamento = "Nota emitida em duplicidade";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
}

TEST_F(AgiliNaPrefeitura, TheCancellationAndTheSubstitution) {
  Preparar();
  Oferecer("CancelarNFSe", [](const std::string&) {
    return "<CancelarNfseResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora><PedidoCancelamento><IdentificacaoNfse><Numero>88</Numero>" + kPrestadorAgili +
           "</IdentificacaoNfse><CodigoCancelamento>-1</CodigoCancelamento><JustificativaCancelamento>x"
           "</JustificativaCancelamento><Versao>1.00</Versao></PedidoCancelamento>"
           "<DataHora>2026-12-15T11:00:00</DataHora><ProtocoloRequerimentoCancelamento>C-1"
           "</ProtocoloRequerimentoCancelamento></CancelarNfseResposta>";
  });
  Oferecer("SubstituirNFSe", [](const std::string&) {
    return "<SubstituirNfseResposta xmlns=\"" + kNsAgili + "\"><UnidadeGestora>" + kUnidadeGestora +
           "</UnidadeGestora><RetSubstituicao><NfseSubstituida><DataHora>2026-12-15T12:00:00</DataHora>"
           "</NfseSubstituida><NfseSubstituidora>" +
           NfseDevolvida("31", "90", Situacao("-8")) + "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>";
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "88";
  inf.CodCancelamento = "-1";
  inf.MotCancelamento = "Valor <errado> & corrigido";
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& c = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(ErrosDaResposta(c), Mensagens{});
  EXPECT_EQ(c.Protocolo, "C-1");
  const std::string pedido = "<UnidadeGestora>" + kUnidadeGestora +
                             "</UnidadeGestora><PedidoCancelamento><IdentificacaoNfse><Numero>88</Numero>" +
                             kPrestadorAgili +
                             "</IdentificacaoNfse><CodigoCancelamento>-1</CodigoCancelamento>"
                             "<JustificativaCancelamento>Valor &lt;errado&gt; &amp; corrigido"
                             "</JustificativaCancelamento><Versao>1.00</Versao></PedidoCancelamento>";
  EXPECT_EQ(cidade.Mensagens(kCaminhosAgili.at("CancelarNFSe")),
            std::vector<std::string>{"<CancelarNfseEnvio xmlns=\"" + kNsAgili + "\">" + pedido + "</CancelarNfseEnvio>"});

  Notas(1);
  nfse.SubstituirNFSe(inf);
  const TNFSeSubstituiNFSeResponse& s = nfse.WebService().SubstituiNFSe();
  EXPECT_EQ(ErrosDaResposta(s), Mensagens{});
  EXPECT_EQ(s.RetCancelamento().DataHora, rtl::EncodeDateTime(2026, 12, 15, 12, 0, 0, 0));
  EXPECT_EQ(cidade.Mensagens(kCaminhosAgili.at("SubstituirNFSe")),
            std::vector<std::string>{"<SubstituirNfseEnvio xmlns=\"" + kNsAgili + "\">" + pedido + Declaracao("31") +
                                     "</SubstituirNfseEnvio>"});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<Numero>90</Numero>"), std::string::npos);
}

// Each missing input of each request: its one code, and nothing reaches the city.
TEST_F(AgiliNaPrefeitura, TheChecksSendNothing) {
  Preparar();
  TOrvoNFSeProviderAgili& p = Provedor();
  const struct Caso {
    const char* nome;
    std::function<void(Mensagens&)> montar;
    Mensagens esperado;
  } casos[] = {
      {"batch query without protocol",
       [&](Mensagens& e) {
         TNFSeConsultaLoteRpsResponse r;
         p.MontarPedidoConsultaLoteRps(r);
         e = ErrosDaResposta(r);
         EXPECT_EQ(r.ArquivoEnvio, "");
       },
       {{"X101", "Número do Protocolo não informado."}}},
      {"RPS query without number", [&](Mensagens& e) {
         TNFSeConsultaNFSeporRpsResponse r;
         p.MontarPedidoConsultaNFSePorRps(r);
         e = ErrosDaResposta(r);
       },
       {{"X102", "Número do RPS/DPS não informado."}}},
      {"RPS query without series", [&](Mensagens& e) {
         TNFSeConsultaNFSeporRpsResponse r;
         r.NumeroRps = "31";
         p.MontarPedidoConsultaNFSePorRps(r);
         e = ErrosDaResposta(r);
       },
       {{"X103", "Série do Rps não informada."}}},
      {"RPS query without type", [&](Mensagens& e) {
         TNFSeConsultaNFSeporRpsResponse r;
         r.NumeroRps = "31";
         r.SerieRps = "B";
         p.MontarPedidoConsultaNFSePorRps(r);
         e = ErrosDaResposta(r);
       },
       {{"X104", "Tipo do Rps não informado."}}},
      {"range without start", [&](Mensagens& e) {
         TNFSeConsultaNFSeResponse r;
         p.MontarPedidoConsultaNFSePorFaixa(r);
         e = ErrosDaResposta(r);
       },
       {{"X105", "Número Inicial da NFSe não informado."}}},
      {"range without end", [&](Mensagens& e) {
         TNFSeConsultaNFSeResponse r;
         r.InfConsultaNFSe.NumeroIniNFSe = "1";
         p.MontarPedidoConsultaNFSePorFaixa(r);
         e = ErrosDaResposta(r);
       },
       {{"X106", "Número Final da NFSe não informado."}}},
      {"cancellation without number", [&](Mensagens& e) {
         TNFSeCancelaNFSeResponse r;
         p.MontarPedidoCancelaNFSe(r);
         e = ErrosDaResposta(r);
       },
       {{"X108", "Número da NFSe não informado."}}},
      {"cancellation without code", [&](Mensagens& e) {
         TNFSeCancelaNFSeResponse r;
         r.InfCancelamento.NumeroNFSe = "88";
         p.MontarPedidoCancelaNFSe(r);
         e = ErrosDaResposta(r);
       },
       {{"X109", "Código de Cancelamento não informado."}}},
      {"cancellation without reason", [&](Mensagens& e) {
         TNFSeCancelaNFSeResponse r;
         r.InfCancelamento.NumeroNFSe = "88";
         r.InfCancelamento.CodCancelamento = "-1";
         p.MontarPedidoCancelaNFSe(r);
         e = ErrosDaResposta(r);
       },
       {{"X110", "Motivo do Cancelamento não informado."}}},
      {"substitution without the cancellation part", [&](Mensagens& e) {
         TNFSeSubstituiNFSeResponse r;
         p.MontarPedidoSubstituiNFSe(r);
         e = ErrosDaResposta(r);
       },
       {{"X107", "Pedido de Cancelamento não informado."}}},
  };
  for (const Caso& c : casos) {
    Mensagens erros;
    c.montar(erros);
    EXPECT_EQ(erros, c.esperado) << c.nome;
  }
  // Through the component: a cancellation without its reason and an empty batch.
  TInfCancelamento inf;
  inf.NumeroNFSe = "88";
  inf.CodCancelamento = "-1";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()),
            (Mensagens{{"X110", "Motivo do Cancelamento não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

TEST_F(AgiliNaPrefeitura, TheRepliesRead) {
  Preparar();
  TOrvoNFSeProviderAgili& p = Provedor();
  const std::string mensagens =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Primeiro erro</Mensagem><Correcao>Corrija"
      "</Correcao><Versao>1.00</Versao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>Segundo erro"
      "</Mensagem><Versao>1.00</Versao></MensagemRetorno></ListaMensagemRetorno>";
  {
    SCOPED_TRACE("two messages and two NFS-e: two errors, both stored, the summaries by situation");
    Notas(2);
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = "<EnviarLoteRpsResposta xmlns=\"" + kNsAgili + "\">" + mensagens +
                       NfseDevolvida("31", "88", Situacao("-2")) + NfseDevolvida("32", "89", "") +
                       "</EnviarLoteRpsResposta>";
    p.LerRespostaEmissao(r);
    EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"E1", "Primeiro erro"}, {"E2", "Segundo erro"}}));
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Alertas.Count(), 0);
    ASSERT_EQ(r.Resumos.Count(), 2);
    EXPECT_EQ(r.Resumos.Items(0)->DescSituacao, "CANCELADO");
    EXPECT_EQ(r.Resumos.Items(1)->Situacao, "");
    EXPECT_EQ(r.Resumos.Items(1)->DescSituacao, "");
    EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<Numero>88</Numero>"), std::string::npos);
    EXPECT_NE(nfse.NotasFiscais().Items(1)->XmlNfse().find("<Numero>89</Numero>"), std::string::npos);
  }
  {
    SCOPED_TRACE("an NFS-e of no note of the component becomes a new note");
    Notas(1);
    TNFSeConsultaNFSeporRpsResponse r;
    r.ArquivoRetorno = "<ConsultarNfseRpsResposta>" + NfseDevolvida("77", "91", Situacao("-8")) +
                       "</ConsultarNfseRpsResposta>";
    p.LerRespostaConsultaNFSePorRps(r);
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.NumeroRps, "77");
    EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
  }
  const struct Caso {
    const char* nome;
    std::string resposta;
    std::string codigo;
  } casos[] = {
      {"a batch query without NFS-e", "<ConsultarLoteRpsResposta><Situacao>-2</Situacao></ConsultarLoteRpsResposta>",
       "X203"},
      {"an empty reply", "", "X201"},
      {"a reply that is not XML", "Servico indisponivel <b>", "X999"},
  };
  for (const Caso& c : casos) {
    TNFSeConsultaLoteRpsResponse r;
    r.ArquivoRetorno = c.resposta;
    p.LerRespostaConsultaLoteRps(r);
    const Mensagens erros = ErrosDaResposta(r);
    ASSERT_EQ(erros.size(), 1u) << c.nome;
    EXPECT_EQ(erros[0].first, c.codigo) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
    if (c.codigo == "X999") {
      EXPECT_EQ(erros[0].second.rfind("Resposta do serviço ilegível: ", 0), 0u) << erros[0].second;
    }
  }
}

// The published schema does not load: the provider refuses the send at its schema step.
TEST_F(AgiliNaPrefeitura, WithThePublishedSchemaTheSendIsRefusedAndNothingSent) {
  Preparar(false);
  Notas(2);
  nfse.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  const Mensagens erros = ErrosDaResposta(nfse.WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// A municipality's section that names Agili and no address (as the sources gave Rondonópolis
// before the national standard took it): homologation reports the missing address.
TEST(AgiliSemEnderecos, HomologationWithoutAddressesSendsNothing) {
  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  auto& c = nfse.Configuracoes();
  c.Arquivos().SetPathSalvar(pasta.path().string());
  std::ofstream(pasta.path() / "municipios.ini", std::ios::binary)
      << "[5107602]\r\nNome=Rondonopolis\r\nUF=MT\r\nProvedor=Agili\r\n";
  c.Arquivos().SetIniServicos((pasta.path() / "municipios.ini").string());
  c.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  c.Geral().SetCodigoMunicipio(5107602);
  c.Geral().Emitente.CNPJ = "11222333000181";
  c.Geral().Emitente.WSChaveAcesso = kChaveAgili;
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderAgili*>(nfse.Provider().get()), nullptr);
  nfse.Provider()->ConfigSchemas().Validar = false;
  for (int i = 0; i < 2; ++i) PreencherNotaAgili(nfse.NotasFiscais().New()->NFSe(), std::to_string(31 + i));
  nfse.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com a "
                                "Prefeitura ou Provedor."}}));
}

// The service's Agili city through the component: one RPS issued alone, a batch of two issued at
// its reception and queried by its protocol, the query by RPS; an RPS issued before, a key it did
// not give, another managing unit and an issuer it does not know refused with its codes and nothing
// issued; every reply one Agili's schema takes; what it issued kept across restarts.
TEST(AgiliNaCidadeDaHomologacao, IssuesOnceRefusesWhatItDoesNotKnowAndKeepsItAcrossRestarts) {
  using C = CidadeAgiliDeTeste;
  orvo::testing::TempDir registros;
  orvo::testing::TempDir pasta;
  const std::filesystem::path esquemas = pasta.path() / "esquemas";
  std::filesystem::create_directories(esquemas);
  std::filesystem::create_symlink(EsquemaAgiliCorrigido(), esquemas / "nfse_v_1.00.xsd");
  const auto preparar = [&](TOrvoNFSeX& nfse, C& cidade) {
    PrepararComponenteDaCidade(nfse, pasta.path(), cidade.Tabela(), dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    c.Geral().Emitente.WSChaveAcesso = C::kChaveDigital;
    c.Geral().CNPJPrefeitura = C::kUnidadeGestora;
  };
  // The RPS given sent in the mode, the settings adjusted first: the errors, the note numbers the
  // component took, and the reply as the city wrote it (checked against the schema).
  struct Envio {
    Mensagens erros;
    std::vector<std::string> numeros;
  };
  const auto enviar = [&](C& cidade, const std::vector<std::string>& rps, TmodoEnvio modo,
                          const std::function<void(TOrvoNFSeX&)>& ajuste = {}) {
    TOrvoNFSeX nfse;
    preparar(nfse, cidade);
    if (ajuste) ajuste(nfse);
    for (const std::string& numero : rps) PreencherNotaAgili(nfse.NotasFiscais().New()->NFSe(), numero);
    nfse.Emitir("9", modo, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(orvo::testing::ConferirEsquema(r.ArquivoRetorno, C::Esquema()), "") << r.ArquivoRetorno;
    Envio e{ErrosDaResposta(r), {}};
    if (modo == TmodoEnvio::meLoteAssincrono && e.erros.empty()) {
      EXPECT_FALSE(r.Protocolo.empty());
      nfse.ConsultarLoteRps(r.Protocolo, "9");
      const TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
      EXPECT_EQ(orvo::testing::ConferirEsquema(lote.ArquivoRetorno, C::Esquema()), "") << lote.ArquivoRetorno;
      e.erros = ErrosDaResposta(lote);
    }
    for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) e.numeros.push_back(nfse.NotasFiscais().Items(i)->NFSe().Numero);
    return e;
  };
  const auto codigo = [](const Envio& e) { return e.erros.size() == 1 ? e.erros[0].first : "?"; };
  {
    C cidade(registros.path());
    const Envio unico = enviar(cidade, {"701"}, TmodoEnvio::meUnitario);
    EXPECT_EQ(unico.erros, Mensagens{});
    EXPECT_EQ(unico.numeros, std::vector<std::string>{"1"});
    const Envio lote = enviar(cidade, {"702", "703"}, TmodoEnvio::meLoteAssincrono);
    EXPECT_EQ(lote.erros, Mensagens{});
    EXPECT_EQ(lote.numeros, (std::vector<std::string>{"2", "3"}));
    const struct {
      const char* caso;
      std::vector<std::string> rps;
      TmodoEnvio modo;
      std::function<void(TOrvoNFSeX&)> ajuste;
      const char* codigo;
    } recusados[] = {
        {"the RPS issued alone, again", {"701"}, TmodoEnvio::meUnitario, {}, C::kRpsJaInformado},
        {"an RPS of the batch, again in a batch", {"704", "703"}, TmodoEnvio::meLoteAssincrono, {}, C::kRpsJaInformado},
        {"another key", {"705"}, TmodoEnvio::meUnitario,
         [](TOrvoNFSeX& n) { n.Configuracoes().Geral().Emitente.WSChaveAcesso = std::string(32, 'x'); },
         C::kChaveInvalida},
        {"another managing unit", {"705"}, TmodoEnvio::meUnitario,
         [](TOrvoNFSeX& n) { n.Configuracoes().Geral().CNPJPrefeitura = "11111111000191"; },
         C::kUnidadeGestoraInvalida},
        {"an issuer the city does not know", {"705", "706"}, TmodoEnvio::meLoteAssincrono,
         [](TOrvoNFSeX& n) { n.Configuracoes().Geral().Emitente.InscMun = "654321"; }, C::kPrestadorDesconhecido},
    };
    for (const auto& r : recusados) {
      SCOPED_TRACE(r.caso);
      const Envio e = enviar(cidade, r.rps, r.modo, r.ajuste);
      EXPECT_EQ(codigo(e), r.codigo) << (e.erros.empty() ? "" : e.erros[0].second);
      for (const std::string& numero : e.numeros) EXPECT_EQ(numero, "");
    }
    // A declaration Agili's schema refuses (the component's own check off): refused before the
    // city's rules, with the schema's reason, and nothing issued.
    {
      TOrvoNFSeX nfse;
      preparar(nfse, cidade);
      nfse.Provider()->ConfigSchemas().Validar = false;
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaAgili(n, "705");
      n.Servico.ItemServico.Items(0)->Descricao = std::string(2001, 'x');
      nfse.Emitir("9", TmodoEnvio::meUnitario, false);
      const Mensagens erros = ErrosDaResposta(nfse.WebService().Emite());
      ASSERT_EQ(erros.size(), 1u);
      EXPECT_EQ(erros[0].second.rfind("Resposta do serviço ilegível: a resposta não é XML (HTTP 400, ", 0), 0u)
          << erros[0].second;
      EXPECT_NE(erros[0].second.find("Discriminacao"), std::string::npos) << erros[0].second;
      EXPECT_EQ(n.Numero, "");
    }
    EXPECT_EQ(cidade.RpsEmitidos(), (std::vector<std::string>{"701", "702", "703"}));
    // The refusals spent no number.
    EXPECT_EQ(enviar(cidade, {"705"}, TmodoEnvio::meUnitario).numeros, std::vector<std::string>{"4"});
  }
  C cidade(registros.path());
  TOrvoNFSeX nfse;
  preparar(nfse, cidade);
  nfse.ConsultarNFSePorRps("702", "B", "-2");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "2");
  EXPECT_EQ(codigo(enviar(cidade, {"701"}, TmodoEnvio::meUnitario)), C::kRpsJaInformado);
  EXPECT_EQ(enviar(cidade, {"706"}, TmodoEnvio::meUnitario).numeros, std::vector<std::string>{"5"});
}

}  // namespace agili_provedor
}  // namespace
}  // namespace orvo::nfse::teste
