// The SimplISS 1.00 provider against the city on the loopback service's plain TLS port (SimplISS
// takes no client certificate): each request "sis:<Operation>" with the message inline under its
// renamed outer element, read with the envelope's declarations as the city's parser sees them and
// checked against "nfse_3.xsd", then "sis:pParam" with the escaped credentials; the item list of
// the RPS and of the INI form; the special-regime codes.
#include "nfse/providers/simpliss/nfse_provider_simpliss.h"

#include <gtest/gtest.h>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/simpliss/cidade_simpliss_test_support.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse::teste {
namespace {
namespace simpliss {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

using simpliss_cidade::kBase;
using simpliss_cidade::kNs;

class SimplISSNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararSimplISS() {
    Opcoes o;
    o.provedor = "SimplISS";
    o.semCertificado = true;
    o.esquemas = "SimplISS";
    Preparar(o);
    auto& emitente = nfse().Configuracoes().Geral().Emitente;
    emitente.WSUser = "user";
    emitente.WSSenha = "a&b<";
  }
  // The operation as SimplISS serves it (its city's own copy), the login given above required.
  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& documento,
                PrefeituraDeTeste::Resposta resposta) {
    const OperacaoDaCidade op =
        simpliss_cidade::DaCidade(Caminho(chave), elemento, documento, PastaEsquemas() / "nfse_3.xsd", "user", "a&b<");
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Inline);
  }
  TNFSe& NotaSimplISS(const std::string& ANumero) {
    TNFSe& n = NovaNota(ANumero);
    n.IdentificacaoRps.Serie = "1";
    n.ConstrucaoCivil = {};
    n.Intermediario = {};
    return n;
  }
  std::string Rps(TNFSe& ANota, std::string* alertas = nullptr) {
    std::string xml, a;
    Provedor().GerarXml(ANota, xml, a);
    if (alertas) *alertas = a;
    return xml;
  }
};

// The batch: "sis:RecepcionarLoteRps" holding the renamed message inline, then the credentials
// (the password escaped); the envelope declares "sis", "sis1" and "nfse" in this order; the
// message valid against "nfse_3.xsd"; the protocol read.
TEST_F(SimplISSNaPrefeitura, TheBatchAsTheCityReadsIt) {
  PrepararSimplISS();
  Oferecer("Recepcionar", "RecepcionarLoteRps", "EnviarLoteRpsEnvio", [](const std::string&) {
    // The service's result holds the answer's members themselves.
    return std::string("<NumeroLote>4</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                       "<Protocolo>S-4</Protocolo>");
  });
  TNFSe& nota = NotaSimplISS("41");
  nota.Tomador.RazaoSocial = "A & B";
  for (const char* d : {"Suporte", "Treinamento"}) {
    auto& item = *nota.Servico.ItemServico.New();
    item.Descricao = d;
    item.Quantidade = 2;
    item.ValorUnitario = 10.5;
  }
  nfse().Emitir("4", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "S-4");
  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction,
            std::optional<std::string>(kBase + "/Sistema.Ws.Nfse/INfseService/RecepcionarLoteRps"));
  EXPECT_TRUE(pedidos[0].sujeitoCertificado.empty());
  EXPECT_EQ(pedidos[0].declaracoesEnvelope,
            (std::vector<std::string>{"xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                                      "xmlns:sis=\"" + kBase + "/Sistema.Ws.Nfse\"",
                                      "xmlns:sis1=\"" + kBase + "/Sistema.Ws.Nfse.Cn\"", "xmlns:nfse=\"" + kNs + "\""}));
  const std::string corpo = cidade.Servico.Requests()[0].body;
  const size_t inicio = corpo.find("<sis:RecepcionarLoteRps><sis:EnviarLoteRpsEnvio><nfse:LoteRps");
  ASSERT_NE(inicio, std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</sis:EnviarLoteRpsEnvio><sis:pParam><sis1:P1>user</sis1:P1><sis1:P2>a&amp;b&lt;</sis1:P2>"
                       "</sis:pParam></sis:RecepcionarLoteRps>",
                       inicio),
            std::string::npos)
      << corpo;
  // Two items, each with its three values, at the end of "Servico".
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<nfse:ItensServico><nfse:Descricao>Suporte</nfse:Descricao><nfse:Quantidade>2.00"
                              "</nfse:Quantidade><nfse:ValorUnitario>10.50</nfse:ValorUnitario></nfse:ItensServico>"
                              "<nfse:ItensServico><nfse:Descricao>Treinamento</nfse:Descricao>"),
            std::string::npos)
      << mensagens[0];
  // The password never reaches the saved envelope.
  for (const auto& arquivo : std::filesystem::recursive_directory_iterator(pasta.path())) {
    if (!arquivo.is_regular_file()) continue;
    EXPECT_EQ(orvo::testing::ReadFileBytes(arquivo.path()).find("a&amp;b&lt;"), std::string::npos) << arquivo.path();
  }
}

// A batch sent with another password is refused by the city.
TEST_F(SimplISSNaPrefeitura, AWrongPasswordIsRefused) {
  PrepararSimplISS();
  Oferecer("Recepcionar", "RecepcionarLoteRps", "EnviarLoteRpsEnvio", [](const std::string&) {
    return std::string("<NumeroLote>4</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                       "<Protocolo>S-4</Protocolo>");
  });
  nfse().Configuracoes().Geral().Emitente.WSSenha = "outra";
  auto& item = *NotaSimplISS("41").Servico.ItemServico.New();
  item.Descricao = "Suporte";
  item.Quantidade = 1;
  item.ValorUnitario = 10;
  nfse().Emitir("4", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{Caminho("Recepcionar") + ": password refused"})
      << ::testing::PrintToString(Erros(nfse().WebService().Emite()));
}

// An empty password still sends an empty "sis1:P2"; the user is escaped too.
TEST_F(SimplISSNaPrefeitura, TheCredentialsAreEscapedAndAlwaysSent) {
  PrepararSimplISS();
  auto& emitente = nfse().Configuracoes().Geral().Emitente;
  emitente.WSUser = "u<1>";
  emitente.WSSenha = "";
  const auto pedido = Enviar(TMetodo::tmConsultarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_NE(pedido.body.find("<sis:ConsultarNfse>" + kMensagemDeTeste +
                             "<sis:pParam><sis1:P1>u&lt;1&gt;</sis1:P1><sis1:P2></sis1:P2></sis:pParam>"
                             "</sis:ConsultarNfse>"),
            std::string::npos)
      << pedido.body;
  EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos);
}

// A query renamed the same way, valid against the schema.
TEST_F(SimplISSNaPrefeitura, TheSituationQueryIsRenamed) {
  PrepararSimplISS();
  Oferecer("ConsultarSituacao", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio", [](const std::string&) {
    return std::string("<NumeroLote>4</NumeroLote><Situacao>4</Situacao>");
  });
  nfse().ConsultarSituacao("S-4", "4");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(nfse().WebService().ConsultaSituacao().Situacao, "4");
}

// A request that does not begin as the layout writes it is refused ("X800") and nothing is sent,
// never replaced by an empty element.
TEST_F(SimplISSNaPrefeitura, ARequestOfAnotherShapeIsNotSent) {
  PrepararSimplISS();
  Provedor().ConfigSchemas().Validar = false;
  TNFSeConsultaSituacaoResponse r;
  r.ArquivoEnvio = "<nfse:ConsultarSituacaoLoteRpsEnvio xmlns:nfse=\"outro\"><x/></nfse:ConsultarSituacaoLoteRpsEnvio>";
  Provedor().ConferirSchema(r, TMetodo::tmConsultarSituacao);
  const auto erros = Erros(r);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X800");
}

// The RPS: the special regime in SimplISS's codes (none outside its table), the item list with an
// alert from the thousandth item on, every element under "nfse".
TEST_F(SimplISSNaPrefeitura, TheRpsAsSimplISSWritesIt) {
  PrepararSimplISS();
  const struct {
    TnfseRegimeEspecialTributacao regime;
    const char* esperado;
  } casos[] = {
      {TnfseRegimeEspecialTributacao::retMicroempresaMunicipal, "<nfse:RegimeEspecialTributacao>1<"},
      {TnfseRegimeEspecialTributacao::retExigibSuspensaAdm, "<nfse:RegimeEspecialTributacao>12<"},
      {TnfseRegimeEspecialTributacao::retLucroReal, nullptr},
      {TnfseRegimeEspecialTributacao::retNenhum, nullptr},
  };
  for (const auto& c : casos) {
    TNFSe& nota = NotaSimplISS("5");
    nota.RegimeEspecialTributacao = c.regime;
    const std::string rps = Rps(nota);
    if (c.esperado)
      EXPECT_NE(rps.find(c.esperado), std::string::npos) << rps;
    else
      EXPECT_EQ(rps.find("RegimeEspecialTributacao"), std::string::npos) << rps;
  }
  TNFSe& nota = NotaSimplISS("6");
  for (int i = 0; i < 1000; ++i) {
    auto& item = *nota.Servico.ItemServico.New();
    item.Descricao = "Item";
    item.Quantidade = 1;
    item.ValorUnitario = 1;
  }
  std::string alertas;
  const std::string rps = Rps(nota, &alertas);
  size_t itens = 0;
  for (size_t p = rps.find("<nfse:ItensServico>"); p != std::string::npos; p = rps.find("<nfse:ItensServico>", p + 1))
    ++itens;
  EXPECT_EQ(itens, 1000u);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 999"), std::string::npos)
      << alertas;
}

// The regime codes both ways and their descriptions.
TEST_F(SimplISSNaPrefeitura, TheSpecialRegimeCodes) {
  PrepararSimplISS();
  auto& p = Provedor();
  bool ok = false;
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "11"), TnfseRegimeEspecialTributacao::retExigibSuspensaJudicial);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "13"), TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retMicroempresarioIndividual),
            "5 - Microempresário Individual (MEI)");
  EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retNenhum), "");
  EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retLucroReal), "");
}

// The INI items: numbered sections read until the first missing one, three keys each.
TEST_F(SimplISSNaPrefeitura, TheIniItemsStopAtTheFirstMissingSection) {
  PrepararSimplISS();
  const std::string ini =
      "[IdentificacaoRps]\r\nNumero=9\r\nSerie=1\r\nTipo=1\r\n"
      "[Itens001]\r\nDescricao=Primeiro\r\nQuantidade=3\r\nValorUnitario=1,25\r\n"
      "[Itens003]\r\nDescricao=Terceiro\r\nQuantidade=1\r\nValorUnitario=9\r\n";
  nfse().NotasFiscais().Clear();
  nfse().NotasFiscais().LoadFromIni(ini);
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  const TNFSe& nota = nfse().NotasFiscais()[0]->NFSe();
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(nota.Servico.ItemServico[0]->Descricao, "Primeiro");
  EXPECT_EQ(nota.Servico.ItemServico[0]->Quantidade, 3);
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorUnitario, 1.25);
}

// An item's quantity or unit value that is no number stops the reading naming its section, key
// and text, and no note is left behind; a blank one is 0.
TEST_F(SimplISSNaPrefeitura, AnUnreadableAmountOfAnIniItemIsRefused) {
  PrepararSimplISS();
  const struct {
    const char* chaves;
    const char* erro;
  } casos[] = {
      {"Quantidade=3x\r\nValorUnitario=1,25", "[Itens001] Quantidade=\"3x\": não é um número"},
      {"Quantidade=3\r\nValorUnitario=um real", "[Itens001] ValorUnitario=\"um real\": não é um número"},
  };
  const std::string rps = "[IdentificacaoRps]\r\nNumero=9\r\nSerie=1\r\nTipo=1\r\n[Itens001]\r\nDescricao=Primeiro\r\n";
  for (const auto& c : casos) {
    nfse().NotasFiscais().Clear();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse().NotasFiscais().LoadFromIni(rps + c.chaves + "\r\n"); }),
              c.erro)
        << c.chaves;
    EXPECT_EQ(nfse().NotasFiscais().Count(), 0) << c.chaves;
  }
  nfse().NotasFiscais().Clear();
  nfse().NotasFiscais().LoadFromIni(rps + "Quantidade=\r\nValorUnitario= \r\n");
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  const TNFSe& nota = nfse().NotasFiscais()[0]->NFSe();
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(nota.Servico.ItemServico[0]->Quantidade, 0);
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorUnitario, 0);
}

// ---- 2.03 --------------------------------------------------------------------------------------------

class SimplISS203NaPrefeitura : public SimplISSNaPrefeitura {
 protected:
  void Preparar203(const std::string& params = "") {
    Opcoes o;
    o.provedor = "SimplISS";
    o.versao = "2.03";
    o.params = params;
    o.outrasOperacoes = {"GerarNFSe", "ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado",
                         "ConsultarNFSeServicoTomado", "SubstituirNFSe"};
    Preparar(o);
  }
  TOrvoNFSeProviderSimplISS203& Provedor203() { return dynamic_cast<TOrvoNFSeProviderSimplISS203&>(Provedor()); }
};

// Each operation "nfse:<R>" with the header and message escaped, the action under "INfseService".
TEST_F(SimplISS203NaPrefeitura, EachOperationAsTheCityReadsIt) {
  Preparar203();
  const struct {
    TMetodo metodo;
    const char* chave;
    const char* elemento;
    const char* acao;
  } casos[] = {
      {TMetodo::tmRecepcionar, "Recepcionar", "nfse:RecepcionarLoteRpsRequest", "RecepcionarLoteRps"},
      {TMetodo::tmGerar, "GerarNFSe", "nfse:GerarNfseRequest", "GerarNfse"},
      {TMetodo::tmConsultarLote, "ConsultarLote", "nfse:ConsultarLoteRpsRequest", "ConsultarLoteRps"},
      {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSePorFaixa", "nfse:ConsultarNfseFaixaRequest",
       "ConsultarNfseFaixa"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSeRps", "nfse:ConsultarNfseRpsRequest", "ConsultarNfseRps"},
      {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado",
       "nfse:ConsultarNfseServicoPrestadoRequest", "ConsultarNfseServicoPrestado"},
      {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado", "nfse:ConsultarNfseServicoTomadoRequest",
       "ConsultarNfseServicoTomado"},
      {TMetodo::tmCancelarNFSe, "CancelarNFSe", "nfse:CancelarNfseRequest", "CancelarNfse"},
      {TMetodo::tmSubstituirNFSe, "SubstituirNFSe", "nfse:SubstituirNfseRequest", "SubstituirNfse"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(Caminho(c.chave), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
    ChamarOperacaoAbrasf2(*Cliente(c.metodo), c.metodo, kCabecalhoDeTeste, kMensagemDeTeste);
    const auto pedidos = cidade.Servico.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedidos[0]);
    EXPECT_EQ(g.elemento, c.elemento);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(std::string("http://nfse.abrasf.org.br/INfseService/") + c.acao));
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedidos[0], {"nfseDadosMsg", Embalagem::Escapado, ""}, motivo),
              kMensagemDeTeste);
    EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedidos[0], "nfseCabecMsg", Embalagem::Escapado, motivo),
              kCabecalhoDeTeste);
    EXPECT_EQ(motivo, "");
  }
  // The synchronous batch is not offered.
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { Cliente(TMetodo::tmRecepcionarSincrono)->RecepcionarSincrono("", ""); })
                .find("não implementado para este provedor"),
            std::string::npos);
}

// The rate with two decimals, four with "Aliquota4Casas"; the values and the service's country
// always written.
TEST_F(SimplISS203NaPrefeitura, TheRateDecimals) {
  const struct {
    const char* params;
    const char* aliquota;
  } casos[] = {{"", "<Aliquota>2.00</Aliquota>"}, {"Aliquota4Casas:", "<Aliquota>2.0000</Aliquota>"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params);
    Preparar203(c.params);
    TNFSe& nota = NovaNota("3");
    nota.Servico.Valores.Aliquota = 2;
    nota.Servico.Valores.ValorPis = 0;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find(c.aliquota), std::string::npos) << rps;
    EXPECT_NE(rps.find("<ValorPis>0.00</ValorPis>"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<CodigoPais>"), std::string::npos) << rps;
  }
}

// The note's other information is written nowhere in the RPS, which stays valid against SimplISS's
// 2.03 schema (it has no place for it in the declaration).
TEST_F(SimplISS203NaPrefeitura, TheRpsCarriesNoOtherInformation) {
  Preparar203();
  TNFSe& nota = NovaNota("4");
  nota.OutrasInformacoes = "Pedido 55";
  nota.Servico.CodigoNBS.clear();
  const std::string rps = foundation::TirarPrologoXml(Rps(nota));
  EXPECT_EQ(rps.find("OutrasInformacoes"), std::string::npos) << rps;
  EXPECT_EQ(ValidarRpsAbrasf2(rps, "SimplISS/v2.03", "nfse_v2.0.3.xsd"), "") << rps;
}

// Only "NfseCancelamento/Confirmacao/DataHoraCancelamento" confirms a cancellation.
TEST_F(SimplISS203NaPrefeitura, OnlyTheLayoutsConfirmationCancels) {
  Preparar203();
  const struct {
    const char* grupo;
    const char* situacao;
  } casos[] = {
      {"<Confirmacao><DataHoraCancelamento>2026-12-15T10:00:00</DataHoraCancelamento></Confirmacao>", "Nota Cancelada"},
      {"<ConfirmacaoCancelamento><DataHora>2026-12-15T10:00:00</DataHora></ConfirmacaoCancelamento>", ""},
      {"<Confirmacao><DataHora>2026-12-15T10:00:00</DataHora></Confirmacao>", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.grupo);
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(std::string("<r><NfseCancelamento>") + c.grupo + "</NfseCancelamento></r>");
    TNFSeConsultaNFSeporRpsResponse r;
    r.DescSituacao = "antes";
    Provedor203().LerConfirmacaoCancelamento(doc.Root(), r);
    EXPECT_EQ(r.DescSituacao, c.situacao);
  }
}

// The service's "OutrasInformacoes" read with its "&lt;br&gt;" as CR LF.
TEST_F(SimplISS203NaPrefeitura, TheServicesOtherInformationBreaksLines) {
  Preparar203();
  const std::string xml =
      "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.03\"><InfNfse Id=\"n1\"><Numero>7"
      "</Numero><CodigoVerificacao>AB</CodigoVerificacao><DataEmissao>2026-12-15T10:00:00</DataEmissao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Competencia>2026-12-01</Competencia><Servico>"
      "<Valores><ValorServicos>10.00</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>0107"
      "</ItemListaServico><Discriminacao>X</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
      "<OutrasInformacoes>a&amp;lt;br&amp;gt;b</OutrasInformacoes></Servico></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(Provedor().LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.OutrasInformacoes, "a\r\nb");
}

}  // namespace simpliss
}  // namespace
}  // namespace orvo::nfse::teste
