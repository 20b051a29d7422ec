// The ABRASF 2.0x provider through a small municipal provider built on it (the layout's writer and
// reader, a SOAP 1.1 client carrying the messages as text in "nfseCabecMsg"/"nfseDadosMsg"): the
// emission checks, the batch and unit messages with their namespaces and prefixes, the emission
// against the loopback HTTPS tax service (schema and every RPS signature checked on the bytes
// received), the reply messages and returned NFS-e, and the services the layout does not offer.
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_soap_test_support.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "tests/support/driver_harness.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using St = TStatusOrvoNFSe;

constexpr const char* kNsWsdl = kNsWsdlAbrasf;
const std::string kCabecalho = std::string("<cabecalho versao=\"2.00\" xmlns=\"") + kNsAbrasf2 +
                               "\"><versaoDados>2.00</versaoDados></cabecalho>";

// A municipal provider as every ABRASF 2.0x municipality makes one: its settings (each RPS
// signed), the layout's writer and reader and its web-service client.
class TProvedorAbrasf2Municipal : public TProvedorAbrasf2SoEmissao {
 public:
  using TProvedorAbrasf2SoEmissao::TProvedorAbrasf2SoEmissao;
  using TProvedorAbrasf2SoEmissao::EnveloparPedidoEmissao;
  std::string Url;

  void ConfigurarProvedor() override {
    TProvedorAbrasf2SoEmissao::ConfigurarProvedor();
    ConfigAssinar().Rps = true;
    ConfigAssinar().RpsGerarNFSe = true;
  }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return std::make_unique<TClienteAbrasfMunicipal>(Owner(), AMetodo, Url);
  }
};

// A returned NFS-e; without an RPS number its declaration has no "Rps".
std::string CompNfse(const std::string& numero, const std::string& rps) {
  const std::string declaracaoRps =
      rps.empty() ? ""
                  : "<Rps><IdentificacaoRps><Numero>" + rps +
                        "</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-14"
                        "</DataEmissao><Status>1</Status></Rps>";
  return "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"nfse" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-12-14T10:31:00</DataEmissao><ValoresNfse><BaseCalculo>1000.00"
         "</BaseCalculo><ValorLiquidoNfse>1000.00</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico>" +
         declaracaoRps +
         "<Competencia>2026-12-01</Competencia><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
         "</Prestador></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

class ProvedorAbrasf2 : public ::testing::Test {
 protected:
  ProvedorAbrasf2() {
    PrepararComponenteAbrasf(nfse, pasta.path(), kEsquema, TVersaoNFSe::ve202, "11.222.333/0001-81");
    provedor = TOrvoNFSeXProvider::Criar<TProvedorAbrasf2Municipal>(&nfse);
    provedor->Url = servico.Url("/abrasf");
    nfse.DefinirProvider(provedor);
    nfse.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfse.Status()); };
  }

  // A filled note of the layout with its RPS number.
  TNotaFiscal& NovaNota(const std::string& rps) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNotaAbrasf2(nota.NFSe());
    nota.NFSe().Servico.CodigoNBS.clear();
    nota.NFSe().IdentificacaoRps.Numero = rps;
    return nota;
  }

  TNFSeEmiteResponse& Emissao(const std::string& lote, TmodoEnvio modo) {
    return NovaEmissaoAbrasf(nfse, *provedor, lote, modo);
  }

  static std::vector<std::pair<std::string, std::string>> Mensagens(const TNFSeEventoCollection& lista) {
    std::vector<std::pair<std::string, std::string>> m;
    for (const TNFSeEventoCollectionItem* item : lista) m.emplace_back(item->Codigo, item->Descricao);
    return m;
  }

  const fs::path kEsquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.02" / "nfse v2 02.xsd";
  TaxServiceStandIn servico;
  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorAbrasf2Municipal> provedor;
  std::vector<St> estados;
};

// ---- Settings --------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, TheLayoutsSettingsAndHeader) {
  const TConfigGeral& g = provedor->ConfigGeral();
  EXPECT_EQ(g.Layout, TLayout::loABRASF);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteSincrono);
  EXPECT_TRUE(g.ConsultaPorFaixa);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono && g.ServicosDisponibilizados.EnviarUnitario &&
              g.ServicosDisponibilizados.SubstituirNfse && g.ServicosDisponibilizados.ConsultarServicoTomado);
  EXPECT_FALSE(g.ServicosDisponibilizados.ConsultarSituacao || g.ServicosDisponibilizados.ConsultarNfse ||
               g.ServicosDisponibilizados.TestarEnvio);
  const TConfigMsgDados& m = provedor->ConfigMsgDados();
  EXPECT_EQ(m.DadosCabecalho, kCabecalho);
  EXPECT_EQ(m.XmlRps.DocElemento, "Rps");
  EXPECT_EQ(m.XmlRps.InfElemento, "InfDeclaracaoPrestacaoServico");
  for (const TDocElement* d : {&m.XmlRps, &m.LoteRps, &m.LoteRpsSincrono, &m.GerarNFSe, &m.CancelarNFSe})
    EXPECT_EQ(d->xmlns, kNsAbrasf2);
  EXPECT_EQ(provedor->ConfigWebServices().AtribVerLote, "versao");
  EXPECT_EQ(provedor->ConfigWebServices().VersaoDados, "2.00");
}

// ---- Emission checks -------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, TheEmissionChecksAreAllMadeAndNothingIsBuiltAfterOneFails) {
  struct Caso {
    const char* nome;
    std::string lote;
    int notas;
    TmodoEnvio modo;
    int minimo;
    std::vector<std::pair<std::string, std::string>> erros;
  } casos[] = {
      // The minimum of one RPS is checked too: none is fewer.
      {"no batch, no note", "", 0, TmodoEnvio::meLoteSincrono, 1,
       {{"X111", "Número do Lote não informado."},
        {"X002", "Nenhum RPS adicionado ao componente."},
        {"X005", "Conjunto de RPS transmitidos (mínimo de 1 RPS). Quantidade atual: 0"}}},
      {"unit mode with two notes", "7", 2, TmodoEnvio::meUnitario, 3,
       {{"X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"}}},
      {"fewer than the minimum", "7", 2, TmodoEnvio::meLoteSincrono, 3,
       {{"X005", "Conjunto de RPS transmitidos (mínimo de 3 RPS). Quantidade atual: 2"}}},
      {"more than the batch holds", "7", 51, TmodoEnvio::meLoteAssincrono, 1,
       {{"X003", "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < c.notas; ++i) NovaNota(std::to_string(i + 1));
    provedor->ConfigGeral().NumMinRpsEnviar = c.minimo;
    TNFSeEmiteResponse& r = Emissao(c.lote, c.modo);
    provedor->MontarPedidoEmissao(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(r.ArquivoEnvio, "");
    for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) EXPECT_EQ(nfse.NotasFiscais().Items(i)->XmlRps, "");
  }
}

// ---- Messages ----------------------------------------------------------------------------------------

// The envelope of the batch up to its RPS list, and what closes it, for each switch a municipal
// provider sets.
TEST_F(ProvedorAbrasf2, TheMessageElementsNamespacesAndPrefixes) {
  const std::string ns = kNsAbrasf2;
  struct Caso {
    const char* nome;
    std::function<void(TConfigMsgDados&)> ajustar;
    TmodoEnvio modo;
    std::string abertura;
    std::string fechamento;
  } casos[] = {
      {"defaults, synchronous", {}, TmodoEnvio::meLoteSincrono,
       "<EnviarLoteRpsSincronoEnvio xmlns=\"" + ns +
           "\"><LoteRps Id=\"Lote_12\" versao=\"2.00\"><NumeroLote>12</NumeroLote><CpfCnpj><Cnpj>11222333000181"
           "</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps>"
           "<ListaRps><Rps>",
       "</Rps></ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>"},
      {"asynchronous", {}, TmodoEnvio::meLoteAssincrono, "<EnviarLoteRpsEnvio xmlns=\"" + ns + "\"><LoteRps Id=",
       "</ListaRps></LoteRps></EnviarLoteRpsEnvio>"},
      {"unit generation", {}, TmodoEnvio::meUnitario, "<GerarNfseEnvio xmlns=\"" + ns + "\"><Rps>",
       "</Rps></GerarNfseEnvio>"},
      {"issuer in Prestador", [](TConfigMsgDados& m) { m.GerarPrestadorLoteRps = true; }, TmodoEnvio::meLoteSincrono,
       "<EnviarLoteRpsSincronoEnvio xmlns=\"" + ns +
           "\"><LoteRps Id=\"Lote_12\" versao=\"2.00\"><NumeroLote>12</NumeroLote><Prestador><CpfCnpj><Cnpj>"
           "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
           "<QuantidadeRps>1</QuantidadeRps>",
       "</ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>"},
      {"namespaces repeated on LoteRps", [](TConfigMsgDados& m) { m.GerarNSLoteRps = true; },
       TmodoEnvio::meLoteSincrono,
       "<EnviarLoteRpsSincronoEnvio xmlns=\"" + ns + "\"><LoteRps xmlns=\"" + ns + "\" Id=\"Lote_12\" versao=\"2.00\">",
       "</ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>"},
      {"message and types prefixes",
       [](TConfigMsgDados& m) {
         m.Prefixo = "ns1";
         m.PrefixoTS = "tipos";
         m.LoteRps.xmlns = m.LoteRpsSincrono.xmlns = "http://lote.teste";
         m.XmlRps.xmlns = "http://tipos.teste";
       },
       TmodoEnvio::meLoteSincrono,
       "<ns1:EnviarLoteRpsSincronoEnvio xmlns:ns1=\"http://lote.teste\" xmlns:tipos=\"http://tipos.teste\">"
       "<ns1:LoteRps Id=\"Lote_12\" versao=\"2.00\"><tipos:NumeroLote>12</tipos:NumeroLote><tipos:CpfCnpj>"
       "<tipos:Cnpj>11222333000181</tipos:Cnpj></tipos:CpfCnpj><tipos:InscricaoMunicipal>12345"
       "</tipos:InscricaoMunicipal><tipos:QuantidadeRps>1</tipos:QuantidadeRps><tipos:ListaRps><Rps>",
       "</Rps></tipos:ListaRps></ns1:LoteRps></ns1:EnviarLoteRpsSincronoEnvio>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor = TOrvoNFSeXProvider::Criar<TProvedorAbrasf2Municipal>(&nfse);
    provedor->ConfigAssinar().Rps = provedor->ConfigAssinar().RpsGerarNFSe = false;
    if (c.ajustar) c.ajustar(provedor->ConfigMsgDados());
    nfse.DefinirProvider(provedor);
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    TNFSeEmiteResponse& r = Emissao("12", c.modo);
    provedor->MontarPedidoEmissao(r);
    ASSERT_EQ(r.Erros.Count(), 0);
    EXPECT_EQ(r.ArquivoEnvio.substr(0, c.abertura.size()), c.abertura) << r.ArquivoEnvio;
    ASSERT_GE(r.ArquivoEnvio.size(), c.fechamento.size());
    EXPECT_EQ(r.ArquivoEnvio.substr(r.ArquivoEnvio.size() - c.fechamento.size()), c.fechamento) << r.ArquivoEnvio;
    EXPECT_EQ(r.ArquivoEnvio.find('\n'), std::string::npos);
    // The note keeps the RPS as it was built for the message: declared UTF-8, without line breaks.
    const std::string& rps = nfse.NotasFiscais().Items(0)->XmlRps;
    EXPECT_EQ(rps.rfind("<?xml", 0), 0u) << rps;
    EXPECT_EQ(rps.find('\n'), std::string::npos);
  }
}

// The caller's values go into the message as XML text; the message stays well formed.
TEST_F(ProvedorAbrasf2, CallerValuesAreEscapedInTheMessage) {
  provedor->ConfigAssinar().Rps = false;
  nfse.Configuracoes().Geral().Emitente.InscMun = "12<3&\"4\"";
  NovaNota("42");
  TNFSeEmiteResponse& r = Emissao("7</NumeroLote><X>", TmodoEnvio::meLoteSincrono);
  provedor->MontarPedidoEmissao(r);
  ASSERT_EQ(r.Erros.Count(), 0);
  EXPECT_NE(r.ArquivoEnvio.find("<LoteRps Id=\"Lote_7&lt;/NumeroLote&gt;&lt;X&gt;\""), std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("<NumeroLote>7&lt;/NumeroLote&gt;&lt;X&gt;</NumeroLote>"), std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("<InscricaoMunicipal>12&lt;3&amp;&quot;4&quot;</InscricaoMunicipal>"),
            std::string::npos)
      << r.ArquivoEnvio;
  dfe::TOrvoXmlDocument documento;
  EXPECT_NO_THROW(documento.LoadFromXml(r.ArquivoEnvio));
}

// ---- Emission against the tax service ----------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ASynchronousBatchGoesOutSignedValidAndItsNfseComeBack) {
  NovaNota("42");
  TNotaFiscal& conhecida = NovaNota("43");
  // The note whose NFS-e number is known is matched by it: the returned declaration has no RPS.
  conhecida.NFSe().Numero = "16";
  servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                            SoapDeResposta("<EnviarLoteRpsSincronoResposta xmlns=\"" + std::string(kNsAbrasf2) +
                                           "\"><NumeroLote>12</NumeroLote><DataRecebimento>2026-12-14T10:31:00"
                                           "</DataRecebimento><Protocolo>9001</Protocolo><ListaNfse>" +
                                           CompNfse("16", "") + CompNfse("17", "99") +
                                           "</ListaNfse></EnviarLoteRpsSincronoResposta>")});
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.NumeroLote = "12";
  r.ModoEnvio = TmodoEnvio::meAutomatico;

  nfse.Provider()->Emite();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  EXPECT_EQ(r.ModoEnvio, TmodoEnvio::meLoteSincrono);
  EXPECT_EQ(estados.back(), St::stNFSeIdle);
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest pedido = servico.Requests()[0];
  EXPECT_EQ(pedido.Header("SOAPAction"), std::string(kNsWsdl) + "/RecepcionarLoteRpsSincrono");
  EXPECT_EQ(TextoDoPedido(pedido, "nfseCabecMsg"), kCabecalho);
  // The tax service's checks on the bytes it received: the schema, and each RPS's signature.
  const RecordedRequest mensagem = MensagemDoPedido(pedido);
  EXPECT_EQ(servico.SchemaCheck("EnviarLoteRpsSincronoEnvio", kEsquema)(mensagem), "");
  EXPECT_NE(mensagem.body.find("<QuantidadeRps>2</QuantidadeRps><ListaRps><Rps><InfDeclaracaoPrestacaoServico"),
            std::string::npos)
      << mensagem.body;
  EXPECT_EQ(TaxServiceStandIn::Payloads(mensagem, "SignatureValue").size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(servico.SignatureCheck("EnviarLoteRpsSincronoEnvio", kNsAbrasf2, "InfDeclaracaoPrestacaoServico")(
                  SoComAssinatura(mensagem, i)),
              "")
        << "RPS " << i + 1;
  // The check does refuse an RPS changed after signing.
  RecordedRequest alterada = SoComAssinatura(mensagem, 0);
  alterada.body.replace(alterada.body.find("1000.00"), 7, "1001.00");
  EXPECT_NE(servico.SignatureCheck("EnviarLoteRpsSincronoEnvio", kNsAbrasf2, "InfDeclaracaoPrestacaoServico")(alterada),
            "");

  // The reply: protocol and date, two summaries, the known note confirmed, the unknown one added.
  EXPECT_EQ(r.Protocolo, "9001");
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[0]->NumeroNota, "16");
  EXPECT_EQ(r.Resumos[0]->NumeroRps, "");
  EXPECT_EQ(r.Resumos[1]->NumeroNota, "17");
  EXPECT_EQ(r.Resumos[1]->NumeroRps, "99");
  EXPECT_EQ(r.Resumos[1]->SerieRps, "B");
  EXPECT_EQ(r.NumeroNota, "17");
  EXPECT_EQ(r.CodigoVerificacao, "CV17");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 3);
  EXPECT_FALSE(nfse.NotasFiscais().Items(0)->Confirmada);
  EXPECT_TRUE(conhecida.Confirmada);
  EXPECT_NE(conhecida.XmlNfse().find("<Numero>16</Numero>"), std::string::npos);
  TNotaFiscal& nova = *nfse.NotasFiscais().Items(2);
  EXPECT_TRUE(nova.Confirmada);
  EXPECT_EQ(nova.NFSe().IdentificacaoRps.Numero, "99");
  for (const TNFSeResumoCollectionItem* resumo : r.Resumos) {
    EXPECT_TRUE(fs::exists(resumo->NomeArq)) << resumo->NomeArq;
    EXPECT_EQ(resumo->NomeArq.substr(resumo->NomeArq.size() - 9), "-nfse.xml");
  }
  EXPECT_EQ(r.Resumos[0]->NomeArq, conhecida.NomeArq);
}

// What the service answers inside the SOAP reply is read as the reply, garbage or nothing included.
TEST_F(ProvedorAbrasf2, AnUnreadableOrEmptyAnswerOfTheServiceFailsTheEmission) {
  struct Caso {
    std::string resposta, codigo, inicio;
  } casos[] = {
      {"garbage", "X999", "Resposta do serviço ilegível: "},
      {"", "X201", "WebService retornou um XML vazio."},
  };
  NovaNota("42");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"}, SoapDeResposta(c.resposta)});
    TNFSeEmiteResponse& r = nfse.WebService().Emite();
    r.NumeroLote = "12";
    r.ModoEnvio = TmodoEnvio::meLoteSincrono;
    nfse.Provider()->Emite();
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0]->Codigo, c.codigo);
    EXPECT_EQ(r.Erros[0]->Descricao.rfind(c.inicio, 0), 0u) << r.Erros[0]->Descricao;
    EXPECT_FALSE(nfse.NotasFiscais().Items(0)->Confirmada);
    EXPECT_EQ(nfse.Status(), St::stNFSeIdle);
  }
}

TEST_F(ProvedorAbrasf2, AUnitGenerationSendsTheSignedRpsAlone) {
  NovaNota("42");
  servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                            SoapDeResposta("<GerarNfseResposta><ListaNfse>" + CompNfse("18", "42") +
                                           "</ListaNfse></GerarNfseResposta>")});
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.NumeroLote = "1";
  r.ModoEnvio = TmodoEnvio::meUnitario;
  nfse.Provider()->Emite();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest mensagem = MensagemDoPedido(servico.Requests()[0]);
  EXPECT_EQ(servico.SchemaCheck("GerarNfseEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(servico.SignatureCheck("GerarNfseEnvio", kNsAbrasf2, "InfDeclaracaoPrestacaoServico")(mensagem), "");
  EXPECT_TRUE(nfse.NotasFiscais().Items(0)->Confirmada);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
}

// ---- Replies -------------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ReplyMessagesAreFiledAsErrorsOrAlerts) {
  struct Caso {
    const char* nome;
    std::string mensagens;
    std::vector<std::pair<std::string, std::string>> erros, alertas;
  } casos[] = {
      {"L000 with a text", "<MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>", {},
       {{"L000", "Aviso"}}},
      {"a code with a text", "<MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ inválido</Mensagem></MensagemRetorno>",
       {{"E160", "CNPJ inválido"}}, {}},
      {"an empty code with a text", "<MensagemRetorno><Codigo/><Mensagem>Falha</Mensagem></MensagemRetorno>",
       {{"", "Falha"}}, {}},
      {"a code alone", "<MensagemRetorno><Codigo>E1</Codigo></MensagemRetorno>", {}, {}},
      {"neither", "<MensagemRetorno/>", {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const std::string& resposta :
         {"<R><ListaMensagemRetorno>" + c.mensagens + "</ListaMensagemRetorno></R>",
          "<R><ListaMensagemRetornoLote>" + c.mensagens + "</ListaMensagemRetornoLote></R>"}) {
      TNFSeEmiteResponse r;
      r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
      r.ArquivoRetorno = resposta;
      provedor->LerRespostaEmissao(r);
      EXPECT_EQ(Mensagens(r.Erros), c.erros) << resposta;
      EXPECT_EQ(Mensagens(r.Alertas), c.alertas) << resposta;
    }
  }
  // An alert-list item is an alert whatever its code; a lone MensagemRetorno is read too.
  TNFSeEmiteResponse r;
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.ArquivoRetorno =
      "<R><MensagemRetorno><Codigo>E9</Codigo><Mensagem>Só</Mensagem><Correcao>Corrija</Correcao></MensagemRetorno>"
      "<ListaMensagemAlertaRetorno><MensagemRetorno><Codigo>E5</Codigo><Mensagem>Atenção</Mensagem>"
      "</MensagemRetorno><MensagemRetorno><Codigo>E6</Codigo></MensagemRetorno></ListaMensagemAlertaRetorno></R>";
  provedor->LerRespostaEmissao(r);
  EXPECT_EQ(Mensagens(r.Erros), (std::vector<std::pair<std::string, std::string>>{{"E9", "Só"}}));
  EXPECT_EQ(r.Erros[0]->Correcao, "Corrija");
  EXPECT_EQ(Mensagens(r.Alertas), (std::vector<std::pair<std::string, std::string>>{{"E5", "Atenção"}}));
}

TEST_F(ProvedorAbrasf2, BrokenOrIncompleteRepliesGiveTheirErrors) {
  struct Caso {
    const char* nome;
    TmodoEnvio modo;
    std::string resposta;
    std::string codigo, inicio;
  } casos[] = {
      {"empty", TmodoEnvio::meLoteSincrono, "", "X201", "WebService retornou um XML vazio."},
      {"not XML", TmodoEnvio::meLoteSincrono, "garbage", "X999", "Resposta do serviço ilegível: "},
      {"only alerts, no list", TmodoEnvio::meLoteSincrono,
       "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>"
       "</ListaMensagemRetorno></R>",
       "X202", "Lista de NFSe não encontrada! (ListaNfse)"},
      {"empty list", TmodoEnvio::meUnitario, "<R><ListaNfse/></R>", "X203", "Não foi retornado nenhuma NFSe."},
      // The city's refusal is the one reason: no missing list told after it.
      {"a refusal, no list", TmodoEnvio::meLoteSincrono,
       "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno></R>",
       "E10", "RPS ja informado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeEmiteResponse r;
    r.ModoEnvio = c.modo;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaEmissao(r);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0]->Codigo, c.codigo);
    EXPECT_EQ(r.Erros[0]->Descricao.rfind(c.inicio, 0), 0u) << r.Erros[0]->Descricao;
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
  // The parser's message follows the unreadable-reply text.
  TNFSeEmiteResponse r;
  r.ModoEnvio = TmodoEnvio::meLoteSincrono;
  r.ArquivoRetorno = "garbage";
  provedor->LerRespostaEmissao(r);
  EXPECT_GT(r.Erros[0]->Descricao.size(), std::string("Resposta do serviço ilegível: ").size());
}

TEST_F(ProvedorAbrasf2, AnAsynchronousReplyReadsOnlyTheReceipt) {
  TNFSeEmiteResponse r;
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.ArquivoRetorno = "<EnviarLoteRpsResposta><DataRecebimento>2026-12-14T10:31:00</DataRecebimento><Protocolo>55"
                     "</Protocolo><ListaNfse>" +
                     CompNfse("16", "42") + "</ListaNfse></EnviarLoteRpsResposta>";
  provedor->LerRespostaEmissao(r);
  EXPECT_EQ(r.Erros.Count(), 0);
  EXPECT_EQ(r.Protocolo, "55");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  EXPECT_EQ(r.Resumos.Count(), 0);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
}

// ---- Batch query by protocol --------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ABatchQueryGoesOutValidAndKeepsTheReturnedNfseInTheBatchsNotes) {
  TNotaFiscal& nota = NovaNota("42");
  servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                            SoapDeResposta("<ConsultarLoteRpsResposta xmlns=\"" + std::string(kNsAbrasf2) +
                                           "\"><Situacao>4</Situacao><ListaNfse>" + CompNfse("16", "42") +
                                           "</ListaNfse></ConsultarLoteRpsResposta>")});
  TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  r.Protocolo = "9001";

  nfse.Provider()->ConsultaLoteRps();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest mensagem = MensagemDoPedido(servico.Requests()[0]);
  EXPECT_EQ(servico.SchemaCheck("ConsultarLoteRpsEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(mensagem.body, "<ConsultarLoteRpsEnvio xmlns=\"" + std::string(kNsAbrasf2) +
                               "\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
                               "</InscricaoMunicipal></Prestador><Protocolo>9001</Protocolo></ConsultarLoteRpsEnvio>");
  EXPECT_EQ(r.Situacao, "4");
  EXPECT_EQ(r.NumeroNota, "16");
  EXPECT_EQ(r.CodigoVerificacao, "CV16");
  EXPECT_EQ(r.NumeroRps, "42");
  EXPECT_EQ(r.SerieRps, "B");
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos[0]->Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_EQ(r.Resumos[0]->NomeArq, nota.NomeArq);
  EXPECT_TRUE(fs::exists(nota.NomeArq)) << nota.NomeArq;
}

TEST_F(ProvedorAbrasf2, ABatchQueryWithoutProtocolSendsNothingAndTheBatchNumberFollowsTheProtocolWhenAsked) {
  TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  r.NumeroLote = "12";
  nfse.Provider()->ConsultaLoteRps();
  EXPECT_EQ(Mensagens(r.Erros),
            (std::vector<std::pair<std::string, std::string>>{{"X101", "Número do Protocolo não informado."}}));
  EXPECT_EQ(r.ArquivoEnvio, "");
  EXPECT_TRUE(servico.Requests().empty());

  provedor->ConfigMsgDados().UsarNumLoteConsLote = true;
  TNFSeConsultaLoteRpsResponse pedido;
  pedido.Protocolo = "9<1";
  pedido.NumeroLote = "12";
  provedor->MontarPedidoConsultaLoteRps(pedido);
  EXPECT_NE(pedido.ArquivoEnvio.find("<Protocolo>9&lt;1</Protocolo><NumeroLote>12</NumeroLote></ConsultarLoteRpsEnvio>"),
            std::string::npos)
      << pedido.ArquivoEnvio;
}

TEST_F(ProvedorAbrasf2, BatchQueryRepliesStopAtTheirFirstFault) {
  const std::string cancelada =
      "<CompNfse><Nfse><InfNfse><Numero>5</Numero></InfNfse></Nfse><NfseCancelamento><Confirmacao>"
      "<DataHora>2026-12-14T11:00:00</DataHora></Confirmacao></NfseCancelamento></CompNfse>";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::string situacao;
    std::vector<std::string> erros;
    int notas;
    std::string descSituacao;
  } casos[] = {
      {"empty", "", "", {"X201"}, 0, ""},
      {"not XML", "<R>", "3", {"X999"}, 0, ""},
      {"state only, no list", "<R><SituacaoLoteRps>2</SituacaoLoteRps></R>", "2", {"X202"}, 0, ""},
      {"empty list", "<R><Situacao>4</Situacao><ListaNfse/></R>", "4", {"X203"}, 0, ""},
      {"second CompNfse without Nfse", "<R><ListaNfse>" + CompNfse("16", "42") + "<CompNfse/></ListaNfse></R>", "4",
       {"X203"}, 1, ""},
      {"Nfse without InfNfse", "<R><Situacao>2</Situacao><ListaNfse><CompNfse><Nfse/></CompNfse></ListaNfse></R>",
       "2", {"X203"}, 0, ""},
      {"cancelled", "<R><ListaNfse>" + cancelada + "</ListaNfse></R>", "4", {}, 1, "Nota Cancelada"},
      {"cancelled then replaced",
       "<R><ListaNfse>" + cancelada.substr(0, cancelada.size() - 11) +
           "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>6</NfseSubstituidora></SubstituicaoNfse>"
           "</NfseSubstituicao></CompNfse></ListaNfse></R>",
       "4", {}, 1, "Nota Substituida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    TNFSeConsultaLoteRpsResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaLoteRps(r);
    std::vector<std::string> codigos;
    for (const auto& m : Mensagens(r.Erros)) codigos.push_back(m.first);
    EXPECT_EQ(codigos, c.erros);
    EXPECT_EQ(r.Situacao, c.situacao);
    EXPECT_EQ(nfse.NotasFiscais().Count(), c.notas);
    EXPECT_EQ(r.DescSituacao, c.descSituacao);
  }
}

// ---- NFS-e query by RPS ------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, AQueryByRpsGoesOutValidAndTheMatchingNoteReceivesItsNfse) {
  NovaNota("41");
  TNotaFiscal& nota = NovaNota("42");
  servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                            SoapDeResposta("<ConsultarNfseRpsResposta xmlns=\"" + std::string(kNsAbrasf2) + "\">" +
                                           CompNfse("16", "42") + "</ConsultarNfseRpsResposta>")});
  TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  r.NumeroRps = "42";
  r.SerieRps = "B&C";
  r.TipoRps = "1";

  nfse.Provider()->ConsultaNFSeporRps();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest mensagem = MensagemDoPedido(servico.Requests()[0]);
  EXPECT_EQ(servico.SchemaCheck("ConsultarNfseRpsEnvio", kEsquema)(mensagem), "");
  EXPECT_NE(mensagem.body.find("<IdentificacaoRps><Numero>42</Numero><Serie>B&amp;C</Serie><Tipo>1</Tipo>"
                               "</IdentificacaoRps><Prestador>"),
            std::string::npos)
      << mensagem.body;
  EXPECT_EQ(r.NumeroNota, "16");
  EXPECT_EQ(r.CodigoVerificacao, "CV16");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_FALSE(nfse.NotasFiscais().Items(0)->Confirmada);
  EXPECT_TRUE(fs::exists(nota.NomeArq)) << nota.NomeArq;
  EXPECT_EQ(r.Resumos.Count(), 0);
}

TEST_F(ProvedorAbrasf2, AQueryByRpsWithoutNumberOrWithoutNfseBackFails) {
  TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  nfse.Provider()->ConsultaNFSeporRps();
  EXPECT_EQ(Mensagens(r.Erros),
            (std::vector<std::pair<std::string, std::string>>{{"X102", "Número do RPS/DPS não informado."}}));
  EXPECT_TRUE(servico.Requests().empty());

  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<std::string> erros;
    int notas;
  } casos[] = {
      {"empty", "", {"X201"}, 0},
      {"no CompNfse", "<R><ListaNfse/></R>", {"X203"}, 0},
      {"CompNfse without Nfse", "<R><CompNfse/></R>", {"X203"}, 0},
      {"Nfse without InfNfse", "<R><CompNfse><Nfse/></CompNfse></R>", {}, 0},
      {"under ListaNfse, unknown RPS: a new note", "<R><ListaNfse>" + CompNfse("16", "77") + "</ListaNfse></R>", {}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    TNFSeConsultaNFSeporRpsResponse resposta;
    resposta.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaNFSePorRps(resposta);
    std::vector<std::string> codigos;
    for (const auto& m : Mensagens(resposta.Erros)) codigos.push_back(m.first);
    EXPECT_EQ(codigos, c.erros);
    EXPECT_EQ(nfse.NotasFiscais().Count(), c.notas);
  }
}

// The RPS's status and number in a returned NFS-e: a status outside its codes makes the reply
// unreadable, where it read as status 0; an RPS number that is no number too, where the NFS-e went
// to the note of its NFS-e number; one of fifteen digits still finds its note.
TEST_F(ProvedorAbrasf2, AStatusOrRpsNumberThatIsNoNumberMakesTheReplyUnreadable) {
  const std::string ilegivel = "Resposta do serviço ilegível: Campo <";
  const auto comStatus = [](const std::string& status) {
    std::string comp = CompNfse("16", "77");
    return comp.replace(comp.find("<Status>1</Status>"), 18, status);
  };
  const struct {
    const char* nome;
    std::string resposta;
    std::vector<std::pair<std::string, std::string>> erros;
    int status;
  } consultas[] = {
      {"status 2", "<R>" + comStatus("<Status>2</Status>") + "</R>", {}, 2},
      {"no status", "<R>" + comStatus("") + "</R>", {}, 0},
      {"a status that is no code", "<R>" + comStatus("<Status>ativo</Status>") + "</R>",
       {{"X999", ilegivel + "Rps/Status> com conteúdo inválido: \"ativo\""}}, 0},
      {"a status outside the codes", "<R>" + comStatus("<Status>3</Status>") + "</R>",
       {{"X999", ilegivel + "Rps/Status> com conteúdo inválido: \"3\""}}, 0},
  };
  for (const auto& c : consultas) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    TNFSeConsultaNFSeporRpsResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaNFSePorRps(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_EQ(nfse.NotasFiscais().Count(), c.erros.empty() ? 1 : 0);
  }

  const struct {
    const char* rps;
    std::vector<std::pair<std::string, std::string>> erros;
  } lotes[] = {
      {"123456789012345", {}},
      {"4x2", {{"X999", ilegivel + "IdentificacaoRps/Numero> com conteúdo inválido: \"4x2\""}}},
      {"1234567890123456789012", {{"X999", ilegivel + "IdentificacaoRps/Numero> com conteúdo inválido: "
                                                      "\"1234567890123456789012\""}}},
  };
  for (const auto& c : lotes) {
    SCOPED_TRACE(c.rps);
    nfse.NotasFiscais().Clear();
    TNotaFiscal& nota = NovaNota(c.rps);
    TNFSeConsultaLoteRpsResponse r;
    r.ArquivoRetorno = "<R><ListaNfse>" + CompNfse("16", c.rps) + "</ListaNfse></R>";
    provedor->LerRespostaConsultaLoteRps(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nota.Confirmada, c.erros.empty());
    EXPECT_EQ(r.Resumos.Count(), c.erros.empty() ? 1 : 0);
  }
}

// ---- NFS-e queries -----------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ARangeQueryGoesOutValidAndItsNfseBecomeTheNotes) {
  NovaNota("41");
  servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                            SoapDeResposta("<ConsultarNfseFaixaResposta xmlns=\"" + std::string(kNsAbrasf2) +
                                           "\"><ListaNfse>" + CompNfse("7", "") + CompNfse("8", "42") +
                                           "</ListaNfse></ConsultarNfseFaixaResposta>")});
  TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  r.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorFaixa;
  r.InfConsultaNFSe.NumeroIniNFSe = "7";
  r.InfConsultaNFSe.NumeroFinNFSe = "9";

  nfse.Provider()->ConsultaNFSe();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  EXPECT_EQ(r.Metodo, TMetodo::tmConsultarNFSePorFaixa);
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest mensagem = MensagemDoPedido(servico.Requests()[0]);
  EXPECT_EQ(servico.SchemaCheck("ConsultarNfseFaixaEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(mensagem.body, "<ConsultarNfseFaixaEnvio xmlns=\"" + std::string(kNsAbrasf2) +
                               "\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
                               "</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>7</NumeroNfseInicial>"
                               "<NumeroNfseFinal>9</NumeroNfseFinal></Faixa><Pagina>1</Pagina>"
                               "</ConsultarNfseFaixaEnvio>");
  // The list was emptied first: the notes are the two NFS-e returned.
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.NumeroNota, "8");
  EXPECT_EQ(r.CodigoVerificacao, "CV8");
  EXPECT_EQ(r.NumeroRps, "42");
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().IdentificacaoRps.Numero, "42");
}

TEST_F(ProvedorAbrasf2, NfseQueryRequestsFollowTheKindOfQuery) {
  const std::string emitente =
      "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
      "</Prestador>";
  struct Caso {
    const char* nome;
    TtpConsulta tipo;
    std::string ini, fin;
    bool preencherFinal;
    bool comDatas;
    TtpPeriodo periodo;
    TMetodo metodo;
    std::string corpo;  // between the issuer group and the page
  } casos[] = {
      {"same number", TtpConsulta::tcPorNumero, "7", "7", false, false, TtpPeriodo::tpEmissao,
       TMetodo::tmConsultarNFSePorFaixa, "<Faixa><NumeroNfseInicial>7</NumeroNfseInicial></Faixa>"},
      {"same number, final asked", TtpConsulta::tcPorFaixa, "7", "7", true, false, TtpPeriodo::tpEmissao,
       TMetodo::tmConsultarNFSePorFaixa,
       "<Faixa><NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7</NumeroNfseFinal></Faixa>"},
      {"leading zeros differ as text", TtpConsulta::tcPorFaixa, "7", "007", false, false, TtpPeriodo::tpEmissao,
       TMetodo::tmConsultarNFSePorFaixa,
       "<Faixa><NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>007</NumeroNfseFinal></Faixa>"},
      {"period goes as the range, no dates", TtpConsulta::tcPorPeriodo, "", "", false, true, TtpPeriodo::tpEmissao,
       TMetodo::tmConsultarNFSePorFaixa, "<Faixa><NumeroNfseInicial></NumeroNfseInicial></Faixa>"},
      {"services provided, period only", TtpConsulta::tcServicoPrestado, "", "", false, true,
       TtpPeriodo::tpCompetencia, TMetodo::tmConsultarNFSeServicoPrestado,
       "<PeriodoCompetencia><DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-14</DataFinal>"
       "</PeriodoCompetencia>"},
      {"services provided, number, no dates", TtpConsulta::tcServicoPrestado, "N-16", "", false, false,
       TtpPeriodo::tpEmissao, TMetodo::tmConsultarNFSeServicoPrestado, "<NumeroNfse>16</NumeroNfse>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor->ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = c.preencherFinal;
    TNFSeConsultaNFSeResponse r;
    r.InfConsultaNFSe.tpConsulta = c.tipo;
    r.InfConsultaNFSe.tpPeriodo = c.periodo;
    r.InfConsultaNFSe.NumeroIniNFSe = c.ini;
    r.InfConsultaNFSe.NumeroFinNFSe = c.fin;
    if (c.comDatas) {
      r.InfConsultaNFSe.DataInicial = rtl::EncodeDateTime(2026, 12, 1, 0, 0, 0, 0);
      r.InfConsultaNFSe.DataFinal = rtl::EncodeDateTime(2026, 12, 14, 0, 0, 0, 0);
    }
    provedor->MontarPedidoConsultaNFSe(r);
    EXPECT_EQ(r.Erros.Count(), 0);
    EXPECT_EQ(r.Metodo, c.metodo);
    const std::string raiz = c.metodo == TMetodo::tmConsultarNFSePorFaixa ? "ConsultarNfseFaixaEnvio"
                                                                          : "ConsultarNfseServicoPrestadoEnvio";
    EXPECT_EQ(r.ArquivoEnvio, "<" + raiz + " xmlns=\"" + kNsAbrasf2 + "\">" + emitente + c.corpo +
                                  "<Pagina>1</Pagina></" + raiz + ">");
  }

  // Services taken: the issuer is the "Consulente"; the parties in their order, escaped.
  TNFSeConsultaNFSeResponse tomado;
  tomado.InfConsultaNFSe.tpConsulta = TtpConsulta::tcServicoTomado;
  tomado.InfConsultaNFSe.Pagina = 2;
  tomado.InfConsultaNFSe.CNPJPrestador = "99.888.777/0001-66";
  tomado.InfConsultaNFSe.CNPJInter = "123.456.789-09";
  tomado.InfConsultaNFSe.IMInter = "A<B";
  provedor->MontarPedidoConsultaNFSe(tomado);
  EXPECT_EQ(tomado.Metodo, TMetodo::tmConsultarNFSeServicoTomado);
  EXPECT_EQ(tomado.ArquivoEnvio,
            "<ConsultarNfseServicoTomadoEnvio xmlns=\"" + std::string(kNsAbrasf2) +
                "\"><Consulente><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
                "</InscricaoMunicipal></Consulente><Prestador><CpfCnpj><Cnpj>99888777000166</Cnpj></CpfCnpj>"
                "</Prestador><Intermediario><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj><InscricaoMunicipal>A&lt;B"
                "</InscricaoMunicipal></Intermediario><Pagina>2</Pagina></ConsultarNfseServicoTomadoEnvio>");

  // By key or verification code: nothing to build.
  for (auto [tipo, metodo] : {std::pair{TtpConsulta::tcPorChave, TMetodo::tmConsultarNFSePorChave},
                              std::pair{TtpConsulta::tcPorCodigoVerificacao, TMetodo::tmConsultarNFSe}}) {
    TNFSeConsultaNFSeResponse r;
    r.InfConsultaNFSe.tpConsulta = tipo;
    provedor->MontarPedidoConsultaNFSe(r);
    EXPECT_EQ(r.Metodo, metodo);
    EXPECT_EQ(Mensagens(r.Erros),
              (std::vector<std::pair<std::string, std::string>>{{"X001", "Serviço não implementado pelo Provedor."}}));
    EXPECT_EQ(r.ArquivoEnvio, "");
  }
}

TEST_F(ProvedorAbrasf2, NfseQueryRepliesEmptyTheNotesAndStopAtTheirFirstFault) {
  struct Caso {
    const char* nome;
    TtpConsulta tipo;
    std::string resposta;
    std::vector<std::string> erros;
    int notas;
  } casos[] = {
      {"empty", TtpConsulta::tcPorFaixa, "", {"X201"}, 0},
      {"range without list", TtpConsulta::tcPorFaixa, "<R>" + CompNfse("7", "") + "</R>", {"X202"}, 0},
      {"provided without list", TtpConsulta::tcServicoPrestado, "<R/>", {"X202"}, 0},
      {"taken without list: the root", TtpConsulta::tcServicoTomado, "<R>" + CompNfse("7", "") + "</R>", {}, 1},
      {"empty list", TtpConsulta::tcServicoTomado, "<R><ListaNfse/></R>", {"X203"}, 0},
      {"CompNfse without Nfse stops quietly", TtpConsulta::tcPorFaixa,
       "<R><ListaNfse>" + CompNfse("7", "") + "<CompNfse/>" + CompNfse("9", "") + "</ListaNfse></R>", {}, 1},
      {"Nfse without InfNfse", TtpConsulta::tcPorFaixa,
       "<R><ListaNfse><CompNfse><Nfse/></CompNfse></ListaNfse></R>", {"X203"}, 0},
      {"not XML", TtpConsulta::tcPorFaixa, "<R", {"X999"}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    NovaNota("41");
    TNFSeConsultaNFSeResponse r;
    r.InfConsultaNFSe.tpConsulta = c.tipo;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaNFSe(r);
    std::vector<std::string> codigos;
    for (const auto& m : Mensagens(r.Erros)) codigos.push_back(m.first);
    EXPECT_EQ(codigos, c.erros);
    EXPECT_EQ(nfse.NotasFiscais().Count(), c.notas);
  }
}

// ---- Cancellation ------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ACancellationGoesOutSignedValidAndItsConfirmationIsSaved) {
  provedor->ConfigGeral().Identificador = "Id";
  provedor->ConfigAssinar().CancelarNFSe = true;
  const std::string ns = kNsAbrasf2;
  servico.Reply("/abrasf",
                {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                 SoapDeResposta("<CancelarNfseResposta xmlns=\"" + ns +
                                "\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento "
                                "Id=\"Canc_112223330001811234516\"><IdentificacaoNfse><Numero>16</Numero><CpfCnpj>"
                                "<Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                                "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
                                "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2026-12-14T11:00:00"
                                "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
                                "</CancelarNfseResposta>")});
  TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  r.InfCancelamento.NumeroNFSe = "16";
  r.InfCancelamento.CodCancelamento = "1";
  r.InfCancelamento.CodMunicipio = 3550308;

  nfse.Provider()->CancelaNFSe();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest mensagem = MensagemDoPedido(servico.Requests()[0]);
  EXPECT_EQ(servico.SchemaCheck("CancelarNfseEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(servico.SignatureCheck("CancelarNfseEnvio", kNsAbrasf2, "InfPedidoCancelamento")(mensagem), "");
  // As built: the Id, then the namespace again.
  TNFSeCancelaNFSeResponse montado;
  montado.InfCancelamento.NumeroNFSe = "16";
  montado.InfCancelamento.CodCancelamento = "1";
  montado.InfCancelamento.CodMunicipio = 3550308;
  provedor->MontarPedidoCancelaNFSe(montado);
  const std::string corpo =
      "><IdentificacaoNfse><Numero>16</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>"
      "12345</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
      "</CodigoCancelamento></InfPedidoCancelamento>";
  EXPECT_EQ(montado.ArquivoEnvio, "<CancelarNfseEnvio xmlns=\"" + ns +
                                      "\"><Pedido><InfPedidoCancelamento Id=\"Canc_112223330001811234516\" xmlns=\"" +
                                      ns + "\"" + corpo + "</Pedido></CancelarNfseEnvio>");
  // As the signer writes it back: the namespace declaration first.
  const std::string pedido =
      "<Pedido><InfPedidoCancelamento xmlns=\"" + ns + "\" Id=\"Canc_112223330001811234516\"" + corpo;
  EXPECT_EQ(mensagem.body.rfind("<CancelarNfseEnvio xmlns=\"" + ns + "\">" + pedido, 0), 0u) << mensagem.body;

  const TRetCancelamento& ret = r.RetCancelamento();
  EXPECT_EQ(ret.Sucesso, "Sim");
  EXPECT_EQ(ret.Situacao, "Cancelado");
  EXPECT_EQ(ret.DataHora, rtl::EncodeDateTime(2026, 12, 14, 11, 0, 0, 0));
  EXPECT_EQ(ret.Pedido.InfID.ID, "Canc_112223330001811234516");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.CodigoMunicipio, "3550308");
  EXPECT_EQ(ret.Pedido.CodigoCancelamento, "1");
  EXPECT_EQ(fs::path(r.PathNome).filename(), "Canc_112223330001811234516-procCancNFSe.xml");
  const std::string assinado = foundation::ConteudoDaTagXml(r.ArquivoEnvio, "Pedido", true);
  EXPECT_EQ(orvo::testing::ReadFileBytes(r.PathNome),
            "<Cancelamento xmlns=\"" + ns + "\">" + assinado + "<DataHora>2026-12-14T11:00:00</DataHora></Cancelamento>");
}

TEST_F(ProvedorAbrasf2, CancellationChecksStopTheRequestAndCallerTextsAreEscaped) {
  struct Caso {
    const char* nome;
    std::string numero, codigo, serie, motivo, verificacao;
    bool pedeSerie, pedeMotivo, pedeVerificacao;
    std::string erro;
  } casos[] = {
      {"no number", "", "1", "", "", "", false, false, false, "X108"},
      {"no code", "16", "", "", "", "", false, false, false, "X109"},
      {"series asked", "16", "1", "", "", "", true, false, false, "X112"},
      {"reason asked", "16", "1", "", "", "", false, true, false, "X110"},
      {"verification code asked", "16", "1", "", "", "", false, false, true, "X117"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor->ConfigGeral().CancPreencherSerieNfse = c.pedeSerie;
    provedor->ConfigGeral().CancPreencherMotivo = c.pedeMotivo;
    provedor->ConfigGeral().CancPreencherCodVerificacao = c.pedeVerificacao;
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento.NumeroNFSe = c.numero;
    r.InfCancelamento.CodCancelamento = c.codigo;
    provedor->MontarPedidoCancelaNFSe(r);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0]->Codigo, c.erro);
    EXPECT_EQ(r.ArquivoEnvio, "");
  }

  provedor->ConfigGeral().CancPreencherSerieNfse = true;
  provedor->ConfigGeral().CancPreencherMotivo = true;
  provedor->ConfigGeral().CancPreencherCodVerificacao = true;
  TNFSeCancelaNFSeResponse r;
  r.InfCancelamento.NumeroNFSe = "16";
  r.InfCancelamento.CodCancelamento = "2";
  r.InfCancelamento.SerieNFSe = " A&B ";
  r.InfCancelamento.MotCancelamento = " valor < 10 & juros ";
  r.InfCancelamento.CodVerificacao = "X<Y";
  provedor->MontarPedidoCancelaNFSe(r);
  ASSERT_EQ(r.Erros.Count(), 0);
  EXPECT_NE(r.ArquivoEnvio.find("<Numero>16</Numero><Serie>A&amp;B</Serie><CpfCnpj>"), std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("</CodigoMunicipio><CodigoVerificacao>X&lt;Y</CodigoVerificacao></IdentificacaoNfse>"
                                "<CodigoCancelamento>2</CodigoCancelamento><MotivoCancelamento>valor &lt; 10 &amp; "
                                "juros</MotivoCancelamento></InfPedidoCancelamento>"),
            std::string::npos)
      << r.ArquivoEnvio;
  dfe::TOrvoXmlDocument bemFormado;
  EXPECT_NO_THROW(bemFormado.LoadFromXml(r.ArquivoEnvio));

  // A municipality whose layout requires the reason: the escaped reason gives a valid request.
  provedor->ConfigGeral().CancPreencherSerieNfse = false;
  provedor->ConfigGeral().CancPreencherCodVerificacao = false;
  TNFSeCancelaNFSeResponse comMotivo;
  comMotivo.InfCancelamento.NumeroNFSe = "16";
  comMotivo.InfCancelamento.CodCancelamento = "2";
  comMotivo.InfCancelamento.CodMunicipio = 3550308;
  comMotivo.InfCancelamento.MotCancelamento = "valor < 10 & juros";
  provedor->MontarPedidoCancelaNFSe(comMotivo);
  RecordedRequest pedido;
  pedido.body = comMotivo.ArquivoEnvio;
  EXPECT_EQ(servico.SchemaCheck("CancelarNfseEnvio", orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                                         "ModernizacaoPublica" / "nfse v2 02.xsd")(pedido),
            "");
}

TEST_F(ProvedorAbrasf2, CancellationRepliesWithoutTheirPartsOrDateSaveNothing) {
  provedor->ConfigGeral().Identificador = "Id";
  const std::string sem = "<NfseCancelamento><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>16</Numero>"
                          "<Cnpj>11222333000181</Cnpj></IdentificacaoNfse></InfPedidoCancelamento></Pedido>";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<std::string> erros;
    std::string sucesso, cnpj;
    bool salvo;
  } casos[] = {
      {"no RetCancelamento", "<R><NfseCancelamento/></R>", {"X209"}, "", "", false},
      {"no NfseCancelamento", "<R><RetornoCancelamento/></R>", {"X210"}, "", "", false},
      // The city's refusal is the one reason, without X209 or X210 after it.
      {"a refusal", "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Ja cancelada</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno></R>", {"E79"}, "", "", false},
      {"a refusal inside the group", "<R><RetCancelamento><ListaMensagemRetorno><MensagemRetorno><Codigo>E78"
       "</Codigo><Mensagem>Inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno></RetCancelamento></R>",
       {"E78"}, "", "", false},
      // Without its date the confirmation confirms nothing: a failure.
      {"read from NfseCancelamento itself, no date", "<R><RetCancelamento>" + sem + "</NfseCancelamento>"
       "</RetCancelamento></R>", {"X204"}, "", "11222333000181", false},
      {"dated, of another note", "<R><RetCancelamento>" +
       std::regex_replace(sem, std::regex("<Numero>16</Numero>"), "<Numero>17</Numero>") +
       "<DataHora>2026-12-14T11:00:00</DataHora></NfseCancelamento></RetCancelamento></R>", {"X204"}, "",
       "11222333000181", false},
      {"no Id anywhere: the request's own", "<R><RetCancelamento>" + sem +
       "<DataHora>2026-12-14T11:00:00</DataHora></NfseCancelamento></RetCancelamento></R>", {}, "Sim",
       "11222333000181", true},
      {"an Id that keeps nothing: the request's own", "<R><RetCancelamento>" +
       std::regex_replace(sem, std::regex("<InfPedidoCancelamento>"), "<InfPedidoCancelamento Id=\"/ /\">") +
       "<DataHora>2026-12-14T11:00:00</DataHora></NfseCancelamento></RetCancelamento></R>", {}, "Sim",
       "11222333000181", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento.NumeroNFSe = "16";
    r.InfCancelamento.CodCancelamento = "1";
    provedor->MontarPedidoCancelaNFSe(r);
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaCancelaNFSe(r);
    std::vector<std::string> codigos;
    for (const auto& m : Mensagens(r.Erros)) codigos.push_back(m.first);
    EXPECT_EQ(codigos, c.erros);
    EXPECT_EQ(r.RetCancelamento().Sucesso, c.sucesso);
    // The response says the note is cancelled exactly when the city confirmed it with its date.
    EXPECT_EQ(r.SucessoCanc, c.sucesso == "Sim");
    EXPECT_EQ(r.RetCancelamento().Pedido.IdentificacaoNfse.Cnpj, c.cnpj);
    EXPECT_EQ(!r.PathNome.empty(), c.salvo);
    if (c.salvo) {
      EXPECT_EQ(fs::path(r.PathNome).filename(), "Canc_112223330001811234516-procCancNFSe.xml");
    }
  }
}

// ---- Substitution ------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ASubstitutionCarriesTheSignedCancellationAndTheRpsAndKeepsBothNfse) {
  provedor->ConfigGeral().Identificador = "Id";
  provedor->ConfigAssinar().CancelarNFSe = true;
  NovaNota("43");
  const std::string ns = kNsAbrasf2;
  servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"},
                            SoapDeResposta("<SubstituirNfseResposta xmlns=\"" + ns +
                                           "\"><RetSubstituicao><NfseSubstituida>" + CompNfse("16", "") +
                                           "</NfseSubstituida><NfseSubstituidora>" + CompNfse("17", "43") +
                                           "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>")});
  TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe();
  r.InfCancelamento.NumeroNFSe = "16";
  r.InfCancelamento.CodCancelamento = "1";
  r.InfCancelamento.CodMunicipio = 3550308;

  nfse.Provider()->SubstituiNFSe();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  ASSERT_EQ(servico.Requests().size(), 1u);
  const RecordedRequest mensagem = MensagemDoPedido(servico.Requests()[0]);
  EXPECT_EQ(servico.SchemaCheck("SubstituirNfseEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(servico.SignatureCheck("SubstituirNfseEnvio", kNsAbrasf2, "InfPedidoCancelamento")(mensagem), "");
  EXPECT_EQ(mensagem.body.rfind("<SubstituirNfseEnvio xmlns=\"" + ns +
                                    "\"><SubstituicaoNfse Id=\"Sub_43\"><Pedido><InfPedidoCancelamento",
                                0),
            0u)
      << mensagem.body;
  const size_t fimPedido = mensagem.body.find("</Pedido>");
  ASSERT_NE(fimPedido, std::string::npos);
  EXPECT_EQ(mensagem.body.compare(fimPedido, 14, "</Pedido><Rps>"), 0) << mensagem.body;
  EXPECT_EQ(r.NumNotaSubstituida, "16");
  EXPECT_EQ(r.NumNotaSubstituidora, "17");
  EXPECT_EQ(r.CodigoVerificacao, "CV16");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  // Both NFS-e are found by their numbers: neither is in a note yet, so each gets one of its own.
  ASSERT_EQ(nfse.NotasFiscais().Count(), 3);
  EXPECT_NE(nfse.NotasFiscais().Items(1)->XmlNfse().find("<Numero>16</Numero>"), std::string::npos);
  EXPECT_NE(nfse.NotasFiscais().Items(2)->XmlNfse().find("<Numero>17</Numero>"), std::string::npos);
  EXPECT_TRUE(fs::exists(nfse.NotasFiscais().Items(2)->NomeArq));
}

TEST_F(ProvedorAbrasf2, SubstitutionChecksAndIncompleteRepliesGiveTheirErrors) {
  struct Pedido {
    const char* nome;
    std::string pedCanc;
    int notas;
    std::pair<std::string, std::string> erro;
  } pedidos[] = {
      {"no cancellation request", "", 1, {"X107", "Pedido de Cancelamento não informado."}},
      {"no note", "<Pedido/>", 0, {"X002", "Nenhum RPS adicionado ao componente."}},
      {"two notes", "<Pedido/>", 2,
       {"X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"}},
  };
  for (const Pedido& c : pedidos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < c.notas; ++i) NovaNota(std::to_string(i + 1));
    TNFSeSubstituiNFSeResponse r;
    r.PedCanc = c.pedCanc;
    provedor->MontarPedidoSubstituiNFSe(r);
    EXPECT_EQ(Mensagens(r.Erros), (std::vector<std::pair<std::string, std::string>>{c.erro}));
    EXPECT_EQ(r.ArquivoEnvio, "");
  }
  // The driver's cancellation checks stop the substitution before anything is sent.
  nfse.NotasFiscais().Clear();
  NovaNota("1");
  nfse.Provider()->SubstituiNFSe();
  EXPECT_EQ(nfse.WebService().SubstituiNFSe().Erros[0]->Codigo, "X108");
  EXPECT_TRUE(servico.Requests().empty());

  struct Resposta {
    const char* nome;
    std::string resposta;
    std::vector<std::string> erros;
    std::string substituida, substituidora;
  } respostas[] = {
      {"no RetSubstituicao", "<R/>", {"X205"}, "", ""},
      {"no NfseSubstituida", "<R><RetSubstituicao/></R>", {"X206"}, "", ""},
      // One missing note told once.
      {"NfseSubstituida without CompNfse", "<R><RetSubstituicao><NfseSubstituida/></RetSubstituicao></R>",
       {"X203"}, "", ""},
      {"no NfseSubstituidora",
       "<R><RetSubstituicao><NfseSubstituida>" + CompNfse("16", "") + "</NfseSubstituida></RetSubstituicao></R>",
       {"X207"}, "16", ""},
  };
  for (const Resposta& c : respostas) {
    SCOPED_TRACE(c.nome);
    TNFSeSubstituiNFSeResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaSubstituiNFSe(r);
    std::vector<std::string> codigos;
    for (const auto& m : Mensagens(r.Erros)) codigos.push_back(m.first);
    EXPECT_EQ(codigos, c.erros);
    EXPECT_EQ(r.NumNotaSubstituida, c.substituida);
    EXPECT_EQ(r.NumNotaSubstituidora, c.substituidora);
  }
}

// ---- Services the layout does not offer -------------------------------------------------------------

TEST_F(ProvedorAbrasf2, ServicesNotOfferedRaiseAndLeaveTheComponentIdle) {
  EXPECT_EQ(ExceptionMessage([&] { nfse.Provider()->ConsultaSituacao(); }),
            "Serviço Preparar Consulta Situacao não implementado para este provedor.");
  EXPECT_EQ(nfse.Status(), St::stNFSeIdle);
  struct Caso {
    std::function<void()> chamar;
    const char* mensagem;
  } casos[] = {
      {[&] { nfse.Provider()->ConsultaLinkNFSe(); }, "Preparar Consulta Link NFSe"},
      {[&] { nfse.Provider()->GerarToken(); }, "Preparar Gerar Token"},
      {[&] { nfse.Provider()->ConsultarEvento(); }, "Preparar Consultar Evento"},
      {[&] { nfse.Provider()->ConsultarDFe(); }, "Preparar Consultar DFe"},
      {[&] { nfse.Provider()->ConsultarParam(); }, "Preparar Consultar Param"},
      {[&] { nfse.Provider()->ConsultarSeqRps(); }, "Preparar Consultar Seq Rps"},
      {[&] { nfse.Provider()->ObterDANFSE(); }, "Preparar Obter Danfse"},
      {[&] {
         TNFSeGerarTokenResponse r;
         provedor->EnveloparPedidoToken(r);
       },
       "Gerar MSG Dados Token"},
      {[&] {
         TNFSeConsultarEventoResponse r;
         provedor->EnveloparPedidoConsultaEvento(r);
       },
       "Gerar MSG DAdos Consultar Evento"},
  };
  for (const Caso& c : casos) {
    nfse.SetStatus(St::stNFSeEnvioWebService);
    EXPECT_EQ(ExceptionMessage(c.chamar), std::string("Serviço ") + c.mensagem + " não implementado para este provedor.");
    EXPECT_EQ(nfse.Status(), St::stNFSeIdle) << c.mensagem;
  }
}

// ---- Every registered member of the layout ------------------------------------------------------------

std::vector<std::string> CodigosDe(const TNFSeEventoCollection& lista) {
  std::vector<std::string> r;
  for (const TNFSeEventoCollectionItem* m : lista) r.push_back(m->Codigo);
  return r;
}

class ProvedorAbrasf2Registrado : public orvo::testing::TesteDeDriver {};

// Each ABRASF 2.0x class the program builds keeps the layout's four emission checks, all made and in their
// order, nothing built when one fails; and every service it does not offer is refused.
TEST_P(ProvedorAbrasf2Registrado, KeepsTheLayoutsSendChecksAndRefusals) {
  TOrvoNFSeX nfse;
  const auto provedor =
      std::dynamic_pointer_cast<TOrvoNFSeProviderABRASFv2>(FabricaDaClasseNFSe(GetParam())(nfse));
  ASSERT_TRUE(provedor) << GetParam();
  nfse.DefinirProvider(provedor);

  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.Clear();
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.MinRps = 1;
  r.MaxRps = 50;
  provedor->MontarPedidoEmissao(r);
  EXPECT_EQ(CodigosDe(r.Erros), (std::vector<std::string>{"X111", "X002", "X005"}));
  EXPECT_EQ(r.ArquivoEnvio, "");
  for (int i = 0; i < 3; ++i) nfse.NotasFiscais().New();
  r.Clear();
  r.NumeroLote = "1";
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.MinRps = 4;
  r.MaxRps = 2;
  provedor->MontarPedidoEmissao(r);
  EXPECT_EQ(CodigosDe(r.Erros), (std::vector<std::string>{"X003", "X005"}));
  EXPECT_EQ(r.ArquivoEnvio, "");

  const TOrvoNFSeXServicosDispobilizados& oferece = provedor->ConfigGeral().ServicosDisponibilizados;
  const struct {
    bool oferecido;
    std::function<void()> chamar;
  } servicos[] = {
      {oferece.ConsultarSituacao, [&] { provedor->ConsultaSituacao(); }},
      {oferece.ConsultarLinkNfse, [&] { provedor->ConsultaLinkNFSe(); }},
      {oferece.GerarToken, [&] { provedor->GerarToken(); }},
      {oferece.EnviarEvento, [&] { provedor->EnviarEvento(); }},
      {oferece.ConsultarEvento, [&] { provedor->ConsultarEvento(); }},
      {oferece.ConsultarDFe, [&] { provedor->ConsultarDFe(); }},
      {oferece.ConsultarParam, [&] { provedor->ConsultarParam(); }},
      {oferece.ConsultarSeqRps, [&] { provedor->ConsultarSeqRps(); }},
      {oferece.ObterDANFSE, [&] { provedor->ObterDANFSE(); }},
  };
  for (size_t i = 0; i < std::size(servicos); ++i) {
    if (servicos[i].oferecido) continue;
    const std::string texto = ExceptionMessage(servicos[i].chamar);
    EXPECT_TRUE(texto.starts_with("Serviço ") && texto.ends_with(" não implementado para este provedor."))
        << i << ": " << texto;
  }
}

// Only the classes of the layout.
bool EhProvedorAbrasf2(const std::string& nome) {
  TOrvoNFSeX nfse;
  return std::dynamic_pointer_cast<TOrvoNFSeProviderABRASFv2>(FabricaDaClasseNFSe(nome)(nfse)) != nullptr;
}

ORVO_TESTAR_CADA_DRIVER_QUE(ProvedorAbrasf2Registrado, RegistrarProvedoresNFSe, ClassesConstruidasNFSe{},
                            EhProvedorAbrasf2);

}  // namespace
}  // namespace orvo::nfse::teste
