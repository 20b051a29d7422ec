// The Tinus providers of versions 1.00/1.01 and 1.02 against a Tinus city on the loopback service's
// client-certificate port: the class each version selects, each operation's request as the city
// reads it, the host exchange and the root "Arg" made before signing (the city verifies the
// signatures over the bytes it took), the schema check of the request as built, and the Simples
// Nacional rule of the RPS.
#include "nfse/providers/tinus/nfse_provider_tinus.h"
#include "nfse/providers/tinus/nfse_provider_tinus203.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/tinus/cidade_tinus_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace tinus {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;
using Ambiente = dfe::TOrvoTipoAmbiente;

using tinus_cidade::kNsHomologacao;
using tinus_cidade::kNsProducao;
const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

class TinusNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararTinus(const std::string& versao, Ambiente ambiente, const std::string& params = "") {
    Opcoes o;
    o.provedor = "Tinus";
    o.versao = versao;
    o.ambiente = ambiente;
    o.params = params;
    Preparar(o);
  }
  // The provider's schema check on, against the city's schema under the name the provider gives it.
  void ValidarComOEsquemaDaCidade() {
    const auto origem = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Tinus";
    std::filesystem::create_symlink(origem / "nfsetempuri.xsd", esquemas.path() / "nfsetinus.xsd");
    std::filesystem::create_symlink(origem / "xmldsig-core-schema20020212.xsd",
                                    esquemas.path() / "xmldsig-core-schema20020212.xsd");
    nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.path().string() + "/");
    Provedor().ConfigSchemas().Validar = true;
  }
  // The city's operation "tin:<AOperacao>" at the table's key AChave: the message as elements, the
  // prefix bound to ANs on the envelope, the signatures verified, AResposta answered as elements
  // under "<AOperacao>Result".
  void OferecerOperacao(const std::string& AChave, const std::string& AOperacao, const std::string& ANs,
                        const std::string& AResposta, const std::filesystem::path& AEsquema = {}) {
    OperacaoDaCidade op;
    op.caminho = Caminho(AChave);
    op.elemento = "tin:" + AOperacao;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = ANs;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.esquema = AEsquema;
    op.assinada = true;
    op.elementoResposta = AOperacao + "Response";
    op.declaracaoResposta = "xmlns=\"" + ANs + "\"";
    op.elementoResultado = AOperacao + "Result";
    cidade.Oferecer(op, {[AResposta](const std::string&) { return AResposta; }}, Carga::Inline);
  }
  // The batch operation answering a protocol.
  void OferecerRecepcao(const std::string& ANs, const std::filesystem::path& AEsquema = {}) {
    OferecerOperacao("Recepcionar", "RecepcionarLoteRps", ANs,
                     "<EnviarLoteRpsResposta xmlns=\"" + ANs +
                         "\"><NumeroLote>6</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                         "<Protocolo>T-6</Protocolo></EnviarLoteRpsResposta>",
                     AEsquema);
  }
  // A note the city's schema takes (its construction group spelt "ContrucaoCivil", as the writer
  // writes it).
  TNFSe& NotaDaCidade() { return NovaNota(); }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
  orvo::testing::TempDir esquemas;
};

std::filesystem::path EsquemaTinus() {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Tinus" / "nfsetempuri.xsd";
}

TEST_F(TinusNaPrefeitura, TheVersionSelectsTheClass) {
  struct Caso {
    const char* versao;
    const char* classe;  // empty: no provider
  };
  const Caso casos[] = {
      {"1.00", "TOrvoNFSeProviderTinus"},
      {"1.01", "TOrvoNFSeProviderTinus"},
      {"1.02", "TOrvoNFSeProviderTinus102"},
      {"2.03", "TOrvoNFSeProviderTinus203"},
      {"2.04", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.versao);
    PrepararTinus(c.versao, Ambiente::taHomologacao);
    if (*c.classe == '\0') {
      ConferirSemProvedor();
      continue;
    }
    // The class of the catalogue's row the component's provider was made from (1.02 is Tinus's
    // class serving its own row).
    TOrvoNFSeXProvider& p = Provedor();
    const std::string classe = NomeClasseProvedorNFSe(TnfseProvedor::proTinus, p.ConfigGeral().Versao, false);
    EXPECT_EQ(classe, c.classe);
  }
}

// Each operation's element, the namespace bound to "tin" and the SOAP action by version and
// environment; the message travels as elements, the header nowhere.
TEST_F(TinusNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  struct Caso {
    const char* versao;
    Ambiente ambiente;
    std::string nsTin;
    std::string baseAcao;
  };
  const Caso casos[] = {
      {"1.00", Ambiente::taHomologacao, kNsHomologacao, kNsProducao + "/WSNFSE."},
      {"1.00", Ambiente::taProducao, kNsProducao, kNsProducao + "/WSNFSE."},
      {"1.01", Ambiente::taHomologacao, kNsHomologacao, kNsProducao + "/WSNFSE."},
      {"1.02", Ambiente::taHomologacao, kNsAbrasf2, kNsAbrasf2 + "/WSNFSE."},
      {"1.02", Ambiente::taProducao, kNsAbrasf2, kNsAbrasf2 + "/WSNFSE."},
  };
  const std::pair<TMetodo, const char*> operacoes[] = {
      {TMetodo::tmRecepcionar, "RecepcionarLoteRps"},
      {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRps"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps"},
      {TMetodo::tmConsultarNFSe, "ConsultarNfse"},
      {TMetodo::tmCancelarNFSe, "CancelarNfse"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + (c.ambiente == Ambiente::taProducao ? " production" : " homologation"));
    PrepararTinus(c.versao, c.ambiente);
    std::vector<EnvelopeEsperado> esperados;
    std::vector<std::string> elementos, acoes;
    for (const auto& [metodo, nome] : operacoes) {
      elementos.push_back(std::string("tin:") + nome);
      acoes.push_back(c.baseAcao + nome + "." + nome);
    }
    for (size_t i = 0; i < std::size(operacoes); ++i)
      esperados.push_back({operacoes[i].first, elementos[i].c_str(), LocalDoNameSpace::NoEnvelope, acoes[i].c_str(),
                           {"", Embalagem::Elementos, ""}});
    ConferirEnvelopes(esperados, "xmlns:tin=\"" + c.nsTin + "\"");
  }
}

// The answer is read under "<Operation>Result", its entities decoded and its prefixes out.
TEST_F(TinusNaPrefeitura, TheAnswerIsReadUnderTheResultElement) {
  PrepararTinus("1.00", Ambiente::taHomologacao);
  std::string resposta;
  Enviar(TMetodo::tmConsultarLote, "", kMensagemDeTeste, &resposta,
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<ConsultarLoteRpsResponse xmlns=\"" +
             kNsProducao +
             "\"><ConsultarLoteRpsResult><ns2:ConsultarLoteRpsResposta><ns2:Situacao>4</ns2:Situacao>"
             "</ns2:ConsultarLoteRpsResposta></ConsultarLoteRpsResult></ConsultarLoteRpsResponse></soap:Body>"
             "</soap:Envelope>");
  EXPECT_NE(resposta.find("<ConsultarLoteRpsResposta><Situacao>4</Situacao></ConsultarLoteRpsResposta>"),
            std::string::npos)
      << resposta;
}

// The request the city of each version and environment takes, from the request as built: the
// homologation host only in homologation, the root "Arg" only at 1.00, other elements untouched.
TEST_F(TinusNaPrefeitura, TheRequestAsTheCityTakesIt) {
  const std::string construido =
      "<ConsultarNfseEnvio xmlns=\"http://www.tinus.com.br\"><ConsultarNfseEnvioX/><Prestador>"
      "<Cnpj>1</Cnpj></Prestador></ConsultarNfseEnvio>";
  struct Caso {
    const char* versao;
    Ambiente ambiente;
    std::string esperado;
  };
  const Caso casos[] = {
      {"1.00", Ambiente::taHomologacao,
       "<Arg xmlns=\"http://www2.tinus.com.br\"><ConsultarNfseEnvioX/><Prestador><Cnpj>1</Cnpj></Prestador></Arg>"},
      {"1.00", Ambiente::taProducao,
       "<Arg xmlns=\"http://www.tinus.com.br\"><ConsultarNfseEnvioX/><Prestador><Cnpj>1</Cnpj></Prestador></Arg>"},
      {"1.01", Ambiente::taHomologacao,
       "<ConsultarNfseEnvio xmlns=\"http://www2.tinus.com.br\"><ConsultarNfseEnvioX/><Prestador><Cnpj>1</Cnpj>"
       "</Prestador></ConsultarNfseEnvio>"},
      {"1.01", Ambiente::taProducao, construido},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + (c.ambiente == Ambiente::taProducao ? " production" : " homologation"));
    PrepararTinus(c.versao, c.ambiente);
    TNFSeConsultaNFSeResponse r;
    r.ArquivoEnvio = construido;
    Provedor().ConferirSchema(r, TMetodo::tmConsultarNFSe);
    EXPECT_EQ(r.ArquivoEnvio, c.esperado);
    // An operation without a message root of the layout keeps its names.
    TNFSeEmiteResponse gerar;
    gerar.ArquivoEnvio = "<ConsultarNfseEnvio/>";
    Provedor().ConferirSchema(gerar, TMetodo::tmGerar);
    EXPECT_EQ(gerar.ArquivoEnvio, "<ConsultarNfseEnvio/>");
  }
}

// Version 1.00 in homologation: the batch goes out under "Arg" in the homologation namespace, the
// RPS and the batch signatures verify over the bytes the city took, and the request as built is
// valid against the city's schema (the provider checked it before sending).
TEST_F(TinusNaPrefeitura, TheBatchAt100InHomologationIsEditedBeforeSigning) {
  PrepararTinus("1.00", Ambiente::taHomologacao);
  ValidarComOEsquemaDaCidade();
  OferecerRecepcao(kNsHomologacao);
  NotaDaCidade();
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "T-6") << nfse().WebService().Emite().ArquivoRetorno;
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<Arg xmlns=\"" + kNsHomologacao + "\"", 0), 0u) << m;
  EXPECT_EQ(m.find("</Arg>"), m.size() - 6) << m;
  EXPECT_EQ(m.find("www.tinus.com.br"), std::string::npos) << m;
  EXPECT_NE(m.find("<LoteRps id=\"Lote_6\""), std::string::npos) << m;
  const std::regex assinatura("<Signature ");
  EXPECT_EQ(std::distance(std::sregex_iterator(m.begin(), m.end(), assinatura), std::sregex_iterator()), 2) << m;
  // Back as built, the message is the city's schema's.
  EXPECT_EQ(orvo::testing::ConferirEsquema(tinus_cidade::ComoConstruida(m, "EnviarLoteRpsEnvio"), EsquemaTinus()), "");
}

// Version 1.01 in production: nothing edited; the city checks its schema and the signatures.
TEST_F(TinusNaPrefeitura, TheBatchAt101InProductionGoesAsBuilt) {
  PrepararTinus("1.01", Ambiente::taProducao);
  ValidarComOEsquemaDaCidade();
  OferecerRecepcao(kNsProducao, EsquemaTinus());
  NotaDaCidade();
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "T-6") << nfse().WebService().Emite().ArquivoRetorno;
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNsProducao + "\"", 0), 0u) << mensagens[0];
}

// Version 1.02: Ids named "Id", the ABRASF 2.0x namespace, the root kept, even in homologation.
TEST_F(TinusNaPrefeitura, TheBatchAt102KeepsItsRootInTheAbrasf2NameSpace) {
  PrepararTinus("1.02", Ambiente::taHomologacao);
  OferecerRecepcao(kNsAbrasf2);
  NovaNota();
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNsAbrasf2 + "\"", 0), 0u) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<LoteRps Id=\"Lote_6\""), std::string::npos) << mensagens[0];
  EXPECT_EQ(mensagens[0].find("tinus"), std::string::npos) << mensagens[0];
}

// The cancellation at 1.00 in homologation: signed after the host exchange, root "Arg".
TEST_F(TinusNaPrefeitura, TheCancellationAt100IsSignedAsSent) {
  PrepararTinus("1.00", Ambiente::taHomologacao);
  OferecerOperacao("CancelarNFSe", "CancelarNfse", kNsHomologacao,
                   "<CancelarNfseResposta xmlns=\"" + kNsHomologacao +
                       "\"><Cancelamento><Confirmacao><DataHoraCancelamento>2026-12-15T10:00:00"
                       "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
  const auto mensagens = Cancelar("321");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<Arg xmlns=\"" + kNsHomologacao + "\"", 0), 0u) << mensagens[0];
  EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(nfse().WebService().CancelaNFSe().RetCancelamento().Situacao, "Cancelado") << nfse().WebService().CancelaNFSe().ArquivoRetorno;
}

// A request the schema refuses stops before anything is sent.
TEST_F(TinusNaPrefeitura, ARequestTheSchemaRefusesIsNotSent) {
  PrepararTinus("1.00", Ambiente::taHomologacao);
  ValidarComOEsquemaDaCidade();
  OferecerRecepcao(kNsHomologacao);
  TNFSe& nota = NovaNota();
  nota.Servico.Discriminacao = "";
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  const Mensagens erros = Erros(nfse().WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// Operations the 1.00/1.02 service does not offer are refused by the client.
TEST_F(TinusNaPrefeitura, OperationsTheServiceDoesNotOfferAreRefused) {
  PrepararTinus("1.00", Ambiente::taHomologacao);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Cliente(TMetodo::tmRecepcionar)->GerarNFSe("", "<m/>"); }),
            "Serviço Gerar NFSe não implementado para este provedor.");
  EXPECT_EQ(
      orvo::testing::ExceptionMessage([&] { Cliente(TMetodo::tmRecepcionar)->RecepcionarSincrono("", "<m/>"); }),
      "Serviço Recepcionar Síncrono não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The rate and the ISS value: divided by 100 unless "NaoDividir100"; the Simples Nacional issuer
// always writes the rate (even zero) and never the ISS value; any other always writes the ISS
// value and the rate only when not zero. A writer keeps no rule from one note to the next.
TEST_F(TinusNaPrefeitura, TheSimplesNacionalRuleOfTheRps) {
  struct Caso {
    const char* params;
    bool simples;
    double aliquota;
    const char* aliquotaEsperada;  // empty: no "Aliquota"
    bool valorIss;
  };
  const Caso casos[] = {
      {"", true, 5, "<Aliquota>0.0500</Aliquota>", false},
      {"", true, 0, "<Aliquota>0.0000</Aliquota>", false},
      {"", false, 5, "<Aliquota>0.0500</Aliquota>", true},
      {"", false, 0, "", true},
      {"NaoDividir100:", false, 5, "<Aliquota>5.0000</Aliquota>", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.params) + (c.simples ? " simples " : " ") + std::to_string(c.aliquota));
    PrepararTinus("1.00", Ambiente::taHomologacao, c.params);
    TNFSe& nota = NovaNota();
    nota.OptanteSimplesNacional = c.simples ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    nota.Servico.Valores.Aliquota = c.aliquota;
    nota.Servico.Valores.ValorIss = 0;
    const std::string rps = Rps(nota);
    if (*c.aliquotaEsperada)
      EXPECT_NE(rps.find(c.aliquotaEsperada), std::string::npos) << rps;
    else
      EXPECT_EQ(rps.find("<Aliquota>"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("<ValorIss>") != std::string::npos, c.valorIss) << rps;
  }
}

TEST_F(TinusNaPrefeitura, AWriterStartsEveryNoteFromItsSetUp) {
  PrepararTinus("1.00", Ambiente::taHomologacao);
  TNFSe simples, outra;
  PreencherNotaAbrasf2(simples);
  PreencherNotaAbrasf2(outra);
  simples.OptanteSimplesNacional = TnfseSimNao::snSim;
  outra.OptanteSimplesNacional = TnfseSimNao::snNao;
  outra.Servico.Valores.Aliquota = 0;
  auto escritor = Provedor().InstanciarGravadorXml(simples);
  ASSERT_TRUE(escritor->GerarXml());
  EXPECT_EQ(escritor->Document().Xml().find("<ValorIss>"), std::string::npos);
  escritor->NFSe = &outra;
  ASSERT_TRUE(escritor->GerarXml());
  const std::string xml = escritor->Document().Xml();
  EXPECT_NE(xml.find("<ValorIss>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<Aliquota>"), std::string::npos) << xml;
}

}  // namespace tinus
}  // namespace
}  // namespace orvo::nfse::teste
