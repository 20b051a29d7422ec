// mdfe/mdfe_web_services_test.cpp — the MDF-e status service, the synchronous authorisation and
// the polling of a receipt, against the tax-service stand-in on loopback HTTPS: what the requests
// carry, how the replies change the manifests, and the failures.
#include "mdfe/mdfe_web_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_web_services_test_support.h"

namespace orvo::mdfe::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;

// The reply fixtures themselves follow the official layout.
TEST_F(ClientesMDFe, ReplyFixturesFollowTheLayout) {
  const std::string chave = Chave();
  EXPECT_EQ(ValidarEsquema(RetMDFe(100, "Autorizado o uso do MDF-e",
                                   ProtMDFe(chave, 100, "Autorizado o uso do MDF-e", "QUJDREVGR0hJSktMTU5PUFFSU1Q=")),
                           PastaDeSchemas() / "retMDFe_v3.00.xsd"),
            0);
  EXPECT_EQ(ValidarEsquema(RetConsReci(104, "Arquivo processado",
                                       ProtMDFe(chave, 100, "Autorizado", "QUJDREVGR0hJSktMTU5PUFFSU1Q=")),
                           PastaDeSchemas() / "retConsReciMDFe_v3.00.xsd"),
            0);
  EXPECT_EQ(ValidarEsquema(RetConsSit(100, "Autorizado o uso do MDF-e",
                                      ProtMDFe(chave, 100, "Autorizado", "QUJDREVGR0hJSktMTU5PUFFSU1Q=") +
                                          "<procInfraSA><nProtDTe>123456789012345</nProtDTe>"
                                          "<dhProt>2025-03-02T10:00:00-03:00</dhProt></procInfraSA>"),
                           PastaDeSchemas() / "retConsSitMDFe_v3.00.xsd"),
            0);
  // The events a situation reply carries are processed events of their own layout.
  for (TOrvoTipoEvento tipo : {TOrvoTipoEvento::teEncerramento, TOrvoTipoEvento::teCancelamento})
    EXPECT_EQ(ValidarEsquema(EventoProcessado(mdfe.SSL(), tipo, chave, "941250000000077"),
                             PastaDeSchemas() / "procEventoMDFe_v3.00.xsd"),
              0);
}

TEST_F(ClientesMDFe, StatusCarriesTheConfiguredStateAndVersion) {
  sefaz.ReplySoap("/H/MDFeStatusServico",
                  Resultado("mdfeStatusServicoMDFResult", "MDFeStatusServico",
                            "<retConsStatServMDFe " + kNSMDFe + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS20250301"
                            "</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>41</cUF>"
                            "<dhRecbto>2025-03-01T10:00:00-03:00</dhRecbto><tMed>3</tMed></retConsStatServMDFe>"));
  mdfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
  TMDFeStatusServico& status = mdfe.WebServices().StatusServico();
  EXPECT_TRUE(status.Executar()) << status.Msg();
  EXPECT_EQ(status.cStat, 107);
  EXPECT_EQ(status.xMotivo, "Servico em Operacao");
  EXPECT_EQ(status.TMed, 3);
  EXPECT_EQ(mdfe.Configuracoes().WebServices().AguardarConsultaRet, 3000u);

  const auto pedidos = PedidosPara("/H/MDFeStatusServico");
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string& corpo = pedidos[0].body;
  EXPECT_NE(corpo.find("<mdfeCabecMsg"), std::string::npos);
  EXPECT_NE(corpo.find("<cUF>41</cUF><versaoDados>3.00</versaoDados>"), std::string::npos) << corpo;
  const std::string pedido = TaxServiceStandIn::Payload(pedidos[0], "consStatServMDFe");
  EXPECT_EQ(pedido.find("<cUF>"), std::string::npos) << pedido;
  EXPECT_EQ(Acao(pedidos[0]), kWsdlMDFe + "MDFeStatusServico/mdfeStatusServicoMDF");
  EXPECT_EQ(ValidarEsquema(pedido, PastaDeSchemas() / "consStatServMDFe_v3.00.xsd"), 0);
  EXPECT_EQ(estados, (std::vector<TStatusOrvoMDFe>{TStatusOrvoMDFe::stMDFeStatusServico, TStatusOrvoMDFe::stMDFeIdle}));
}

class EnvioMDFe : public ClientesMDFe {
 protected:
  // The authority answers the send with the protocol of the manifest it received.
  void Autoridade(int cStatProtocolo, const std::string& xMotivo = "Autorizado o uso do MDF-e") {
    sefaz.ReplyScripted("/H/MDFeRecepcaoSinc", {[cStatProtocolo, xMotivo](const RecordedRequest& r) {
                          const Documento d = DoPedido(r);
                          return Resultado("mdfeRecepcaoResult", "MDFeRecepcaoSinc",
                                           RetMDFe(100, "Autorizado o uso do MDF-e",
                                                   ProtMDFe(d.chave, cStatProtocolo, xMotivo, d.digest)));
                        }});
  }
};

TEST_F(EnvioMDFe, TheManifestGoesZippedAndComesBackAuthorised) {
  Autoridade(100);
  mdfe.Configuracoes().Geral().Salvar = true;
  mdfe.Configuracoes().Arquivos().Salvar = true;
  mdfe.Configuracoes().Geral().ValidarDigest = true;
  mdfe.Configuracoes().Geral().RetirarAcentos = false;
  TManifesto& m = NovoManifesto();
  m.MDFe().emit.xNome = "TRANSPORTES SÃO JOSÉ LTDA";
  ASSERT_TRUE(mdfe.Enviar("1", false));

  const auto pedidos = PedidosPara("/H/MDFeRecepcaoSinc");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(Acao(pedidos[0]), kWsdlMDFe + "MDFeRecepcaoSinc/mdfeRecepcao");
  // Unzipped, the request is exactly the signed manifest, accents intact.
  const std::string& assinado = mdfe.WebServices().Enviar().MsgUnZip();
  EXPECT_EQ(Dados(pedidos[0]), assinado);
  EXPECT_EQ(assinado.rfind("<MDFe", 0), 0u);
  EXPECT_NE(assinado.find("TRANSPORTES SÃO JOSÉ LTDA"), std::string::npos);
  EXPECT_TRUE(PedidosPara("RetRecepcao").empty());  // a synchronous answer is never polled

  EXPECT_EQ(m.cStat(), 100);
  EXPECT_TRUE(m.Confirmado());
  EXPECT_EQ(m.MDFe().procMDFe.nProt, "941250000000001");
  EXPECT_EQ(mdfe.WebServices().Retorno().cStat, 100);
  EXPECT_EQ(mdfe.WebServices().Retorno().Protocolo(), "941250000000001");
  EXPECT_EQ(m.XMLOriginal().find("<mdfeProc"), m.XMLOriginal().find('<', 2));
  EXPECT_EQ(ValidarEsquema(m.XMLOriginal(), PastaDeSchemas() / "procMDFe_v3.00.xsd"), 0);
  // Saved processed, and the request and reply under the batch number.
  EXPECT_EQ(ReadFileBytes(m.CalcularNomeArquivoCompleto()), m.XMLOriginal());
  EXPECT_TRUE(fs::exists(dir / "1-env-lot.xml"));
  EXPECT_TRUE(fs::exists(dir / "1-pro-lot.xml"));
}

TEST_F(EnvioMDFe, ASendAskedAsynchronousIsStillAnsweredAtOnceAndNotPolled) {
  Autoridade(100);
  TManifesto& m = NovoManifesto();
  // Not yet signed: the send signs it on demand.
  EXPECT_TRUE(mdfe.WebServices().Envia("1", false));
  EXPECT_TRUE(m.Confirmado());
  EXPECT_TRUE(PedidosPara("RetRecepcao").empty());
  EXPECT_EQ(mdfe.WebServices().Retorno().cStat, 100);
}

TEST_F(EnvioMDFe, Refusals) {
  // A rejected protocol: its reason raised, the manifest untouched.
  Autoridade(204, "Rejeicao: Duplicidade de MDF-e");
  TManifesto& m = NovoManifesto();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Enviar("1", false); }), "Rejeicao: Duplicidade de MDF-e");
  EXPECT_EQ(m.cStat(), 0);
  EXPECT_EQ(m.XMLOriginal().find("<mdfeProc"), std::string::npos);
  EXPECT_EQ(mdfe.WebServices().Retorno().cStat, 204);

  // Two manifests fail before anything is signed.
  sefaz.ClearRequests();
  TManifesto& outro = NovoManifesto();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Enviar("1", false); }),
            "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
  EXPECT_EQ(outro.XMLOriginal(), "");
  EXPECT_TRUE(sefaz.Requests().empty());

  // No manifest.
  mdfe.Manifestos().Clear();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Enviar(7, false); }), "ERRO: Nenhum MDF-e adicionado ao Lote");

  // The layout 1.00 has no synchronous send.
  mdfe.Configuracoes().Geral().SetVersaoDF(TVersaoMDFe::ve100);
  TManifesto& antigo = NovoManifesto();
  antigo.MDFe().infMDFe.versao = 1.0;
  antigo.GerarXML();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.WebServices().Envia("1"); }), "URL não definida para: TMDFeRecepcao");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// The protocol of another key, whatever it says, is a reply about another document, a refusal's
// too: a failure naming both keys, and the manifest takes nothing.
TEST_F(EnvioMDFe, AProtocolOfAnotherKeyIsAFailure) {
  mdfe.Configuracoes().Arquivos().Salvar = true;
  for (const auto& [raiz, cStat] : {std::pair{100, 100}, std::pair{100, 204}, std::pair{204, 204}}) {
    SCOPED_TRACE(std::to_string(raiz) + " " + std::to_string(cStat));
    mdfe.Manifestos().Clear();
    TManifesto& m = NovoManifesto();
    m.Assinar();
    const std::string outra = m.NumID().substr(0, 25) + "000000999" + m.NumID().substr(34);
    sefaz.ReplyScripted("/H/MDFeRecepcaoSinc", {[outra, raiz, cStat](const RecordedRequest& r) {
                          return Resultado("mdfeRecepcaoResult", "MDFeRecepcaoSinc",
                                           RetMDFe(raiz, raiz == 100 ? "Autorizado o uso do MDF-e" : "Rejeicao: Duplicidade de MDF-e",
                                                   ProtMDFe(outra, cStat, "Situacao", DoPedido(r).digest)));
                        }});
    EXPECT_EQ(ExceptionMessage([&] { mdfe.Enviar("1", false); }),
              "Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + m.NumID());
    EXPECT_EQ(m.cStat(), 0);
    EXPECT_EQ(m.XMLOriginal().find("<mdfeProc"), std::string::npos);
    EXPECT_FALSE(fs::exists(m.CalcularNomeArquivoCompleto()) &&
                 ReadFileBytes(m.CalcularNomeArquivoCompleto()).find("<mdfeProc") != std::string::npos);
  }
}

TEST_F(EnvioMDFe, AConfirmedManifestIsPrintedOnlyWithAPrinter) {
  Autoridade(100);
  NovoManifesto();
  ImpressoraDeTeste impressora;
  mdfe.SetDAMDFE(&impressora);
  ASSERT_TRUE(mdfe.Enviar("1", true));
  EXPECT_EQ(impressora.impressos, 1);
  mdfe.SetDAMDFE(nullptr);
}

TEST_F(EnvioMDFe, ADigestThatDiffersIsRefused) {
  sefaz.ReplyScripted("/H/MDFeRecepcaoSinc", {[](const RecordedRequest& r) {
                        const Documento d = DoPedido(r);
                        return Resultado("mdfeRecepcaoResult", "MDFeRecepcaoSinc",
                                         RetMDFe(100, "Autorizado o uso do MDF-e",
                                                 ProtMDFe(d.chave, 100, "Autorizado", "b3V0cm8gZGlnZXN0")));
                      }});
  mdfe.Configuracoes().Geral().ValidarDigest = true;
  TManifesto& m = NovoManifesto();
  m.Assinar();
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Enviar("1", false); }),
            "DigestValue do documento " + m.NumID() + " não confere.");
  EXPECT_EQ(m.cStat(), 0);
}

// ---- Polling a receipt ------------------------------------------------------------------------

class PollingMDFe : public ClientesMDFe {
 protected:
  void SetUp() override {
    ClientesMDFe::SetUp();
    TManifesto& m = NovoManifesto();
    m.Assinar();
    chave = m.NumID();
    digest = m.MDFe().signature.DigestValue;
    mdfe.Configuracoes().WebServices().AguardarConsultaRet = 2500;
    mdfe.Configuracoes().WebServices().SetIntervaloTentativas(500);
  }
  std::string Resposta(int cStat, const std::string& protocolo) {
    return Resultado("mdfeRetRecepcaoResult", "MDFeRetRecepcao",
                     RetConsReci(cStat, cStat == 105 ? "Lote em processamento" : "Arquivo processado", protocolo));
  }
  std::string chave, digest;
};

TEST_F(PollingMDFe, ProcessingThenProcessedWaitsAndAppliesTheProtocol) {
  const std::string processado = Resposta(104, ProtMDFe(chave, 100, "Autorizado o uso do MDF-e", digest));
  const std::string emProcesso = Resposta(105, "");
  sefaz.ReplyScripted("/H/MDFeRetRecepcao", {[&](const RecordedRequest&) { return emProcesso; },
                                             [&](const RecordedRequest&) { return processado; }});
  TMDFeRetRecepcao& retorno = mdfe.WebServices().Retorno();
  retorno.SetRecibo("411000000000001");
  ASSERT_TRUE(retorno.Executar()) << retorno.Msg();
  EXPECT_EQ(PedidosPara("/H/MDFeRetRecepcao").size(), 2u);
  EXPECT_EQ(esperas, (std::vector<int>{2500, 1000}));
  EXPECT_EQ(retorno.Protocolo(), "941250000000001");
  EXPECT_EQ(retorno.ChaveMDFe(), chave);
  const TManifesto& m = *mdfe.Manifestos().Items(0);
  EXPECT_TRUE(m.Confirmado());
  EXPECT_EQ(ValidarEsquema(m.XMLOriginal(), PastaDeSchemas() / "procMDFe_v3.00.xsd"), 0);
  const std::string pedido = TaxServiceStandIn::Payload(PedidosPara("/H/MDFeRetRecepcao")[0], "consReciMDFe");
  EXPECT_EQ(ValidarEsquema(pedido, PastaDeSchemas() / "consReciMDFe_v3.00.xsd"), 0);
}

TEST_F(PollingMDFe, AnUnconfirmedManifestIsReported) {
  const std::string rejeitado = Resposta(104, ProtMDFe(chave, 204, "Rejeicao: Duplicidade de MDF-e", digest, ""));
  sefaz.ReplyScripted("/H/MDFeRetRecepcao", {[&](const RecordedRequest&) { return rejeitado; }});
  TMDFeRetRecepcao& retorno = mdfe.WebServices().Retorno();
  retorno.SetRecibo("411000000000001");
  EXPECT_FALSE(retorno.Executar());
  EXPECT_EQ(retorno.Msg(), "Manifesto(s) não confirmado(s):\r\n408->204-Rejeicao: Duplicidade de MDF-e\r\n");
  EXPECT_EQ(mdfe.Manifestos().Items(0)->XMLOriginal().find("<mdfeProc"), std::string::npos);
}

TEST_F(PollingMDFe, TheReceiptQueryLeavesTheManifestsAlone) {
  const std::string processado = Resposta(104, ProtMDFe(chave, 100, "Autorizado o uso do MDF-e", digest));
  sefaz.ReplyScripted("/H/MDFeRetRecepcao", {[&](const RecordedRequest&) { return processado; }});
  TMDFeRecibo& recibo = mdfe.WebServices().Recibo();
  recibo.SetRecibo("411000000000001");
  EXPECT_TRUE(recibo.Executar());
  EXPECT_EQ(recibo.cStat, 104);
  EXPECT_EQ(recibo.MDFeRetorno().ProtDFe().Count(), 1);
  EXPECT_EQ(mdfe.Manifestos().Items(0)->cStat(), 0);
}

}  // namespace
}  // namespace orvo::mdfe::teste
