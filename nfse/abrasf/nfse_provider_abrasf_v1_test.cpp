// The ABRASF 1.00 provider through a small municipal provider built on it (the layout's writer and
// reader, a SOAP 1.1 client carrying the messages as text): the send checks, the batch message
// and its namespaces, the batch, the queries and the cancellation against the loopback HTTPS tax
// service (the 1.00 schema and the signatures checked on the bytes received), the reply messages,
// the returned NFS-e, replies made by the Rio de Janeiro service, the saved cancellation document
// and the services the layout does not offer. Every registered ABRASF 1.00 provider runs the
// layout's own suite.
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dfe/exceptions.h"
#include "dfe/xml/xml_document.h"
#include "nfse/abrasf/nfse_abrasf_soap_test_support.h"
#include "nfse/abrasf/nfse_abrasf_v1_test_support.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "tests/support/driver_harness.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace abrasf1 {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using St = TStatusOrvoNFSe;
using Mensagem = std::pair<std::string, std::string>;

const std::string kNs = kNsAbrasf1;
const std::string kCabecalho =
    "<cabecalho versao=\"1.00\" xmlns=\"" + kNs + "\"><versaoDados>1.00</versaoDados></cabecalho>";
// The Rio de Janeiro service's replies on this layout, made by that service.
const fs::path kExemplosRio =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" / "exemplos-nota-carioca";

// A municipal provider as every ABRASF 1.00 municipality makes one: the layout's writer and
// reader, its web-service client, each RPS and the cancellation signed.
class TProvedorAbrasf1Municipal : public TOrvoNFSeProviderABRASFv1 {
 public:
  using TOrvoNFSeProviderABRASFv1::TOrvoNFSeProviderABRASFv1;
  std::string Url;

  void ConfigurarProvedor() override {
    TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
    ConfigAssinar().Rps = true;
    ConfigAssinar().CancelarNFSe = true;
  }
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv1>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TNFSeR_ABRASFv1>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return std::make_unique<TClienteAbrasfMunicipal>(Owner(), AMetodo, Url);
  }
};

// A returned NFS-e of the layout with its RPS number (none without one); `extra` goes after "Nfse".
std::string CompNfse1(const std::string& numero, const std::string& rps, const std::string& extra = "") {
  const std::string identificacao =
      rps.empty() ? "" : "<IdentificacaoRps><Numero>" + rps + "</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>";
  return "<CompNfse><Nfse><InfNfse Id=\"nfse" + numero + "\"><Numero>" + numero + "</Numero><CodigoVerificacao>CV" +
         numero + "</CodigoVerificacao><DataEmissao>2026-12-14T10:31:00</DataEmissao>" + identificacao +
         "<NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
         "<IncentivadorCultural>2</IncentivadorCultural><Competencia>2026-12-01T00:00:00</Competencia><Servico>"
         "<Valores><ValorServicos>1000.00</ValorServicos><IssRetido>2</IssRetido></Valores><ItemListaServico>0107"
         "</ItemListaServico><Discriminacao>Suporte</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
         "</Servico><PrestadorServico><IdentificacaoPrestador><Cnpj>12345678000195</Cnpj></IdentificacaoPrestador>"
         "</PrestadorServico></InfNfse></Nfse>" +
         extra + "</CompNfse>";
}

// What a returned NFS-e element holds, without the "CompNfse" tags.
std::string DentroDe(const std::string& comp) { return comp.substr(10, comp.size() - 21); }

std::vector<Mensagem> Mensagens(const TNFSeEventoCollection& lista) {
  std::vector<Mensagem> m;
  for (const TNFSeEventoCollectionItem* item : lista) m.emplace_back(item->Codigo, item->Descricao);
  return m;
}

// The errors a reader of the provider leaves in a new response of its kind holding the reply.
template <class TResposta>
std::vector<Mensagem> ErrosDaLeitura(TOrvoNFSeProviderABRASFv1& AProvedor,
                                     void (TOrvoNFSeProviderABRASFv1::*ALer)(TResposta&), const std::string& AResposta) {
  TResposta r;
  r.ArquivoRetorno = AResposta;
  (AProvedor.*ALer)(r);
  return Mensagens(r.Erros);
}

std::vector<std::string> Codigos(const TNFSeEventoCollection& lista) {
  std::vector<std::string> c;
  for (const TNFSeEventoCollectionItem* item : lista) c.push_back(item->Codigo);
  return c;
}

class ProvedorAbrasf1 : public ::testing::Test {
 protected:
  ProvedorAbrasf1() {
    PrepararComponenteAbrasf(nfse, pasta.path(), kEsquema, TVersaoNFSe::ve100, "12.345.678/0001-95");
    nfse.Configuracoes().Arquivos().PathCan = (pasta / "cancelamentos").string();
    provedor = NovoProvedor();
    nfse.DefinirProvider(provedor);
    nfse.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfse.Status()); };
  }

  std::shared_ptr<TProvedorAbrasf1Municipal> NovoProvedor() {
    auto p = TOrvoNFSeXProvider::Criar<TProvedorAbrasf1Municipal>(&nfse);
    p->Url = servico.Url("/abrasf");
    p->ConfigGeral().CodIBGE = "3550308";
    return p;
  }

  // A filled note of the layout with its RPS number.
  TNotaFiscal& NovaNota(const std::string& rps) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNotaAbrasf2(nota.NFSe());
    // The 1.00 model has no intermediary municipality.
    nota.NFSe().Intermediario.CodigoMunicipio.clear();
    nota.NFSe().IdentificacaoRps.Numero = rps;
    return nota;
  }

  TNFSeEmiteResponse& Envio(const std::string& lote, TmodoEnvio modo) {
    return NovaEmissaoAbrasf(nfse, *provedor, lote, modo);
  }

  // The municipality answers every request with this message.
  void Responder(const std::string& mensagem) {
    servico.Reply("/abrasf", {200, "OK", {"Content-Type: text/xml; charset=utf-8"}, SoapDeResposta(mensagem)});
  }

  // The one request the tax service received, as it reads it.
  RecordedRequest UnicaMensagem() {
    const auto pedidos = servico.Requests();
    EXPECT_EQ(pedidos.size(), 1u);
    return pedidos.empty() ? RecordedRequest{} : MensagemDoPedido(pedidos[0]);
  }

  const std::string Prestador = "<Prestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                                "</Prestador>";
  const fs::path kEsquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSNatal" / "nfse.xsd";
  TaxServiceStandIn servico;
  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorAbrasf1Municipal> provedor;
  std::vector<St> estados;
};

// ---- Settings --------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, TheLayoutsSettingsAndHeader) {
  const TConfigGeral& g = provedor->ConfigGeral();
  EXPECT_EQ(g.Layout, TLayout::loABRASF);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_TRUE(g.ConsultaSitLote);
  EXPECT_TRUE(g.ConsultaLote);
  EXPECT_FALSE(g.ConsultaPorFaixa);
  const TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  EXPECT_TRUE(s.EnviarLoteAssincrono && s.ConsultarSituacao && s.ConsultarLote && s.ConsultarRps &&
              s.ConsultarNfse && s.CancelarNfse);
  EXPECT_FALSE(s.EnviarLoteSincrono || s.EnviarUnitario || s.ConsultarFaixaNfse || s.ConsultarServicoPrestado ||
               s.ConsultarServicoTomado || s.SubstituirNfse || s.TestarEnvio);
  const TConfigMsgDados& m = provedor->ConfigMsgDados();
  EXPECT_EQ(m.DadosCabecalho, kCabecalho);
  EXPECT_EQ(m.XmlRps.InfElemento, "InfRps");
  EXPECT_EQ(m.ConsultarNFSePorFaixa.DocElemento, "ConsultarNfseEnvio");
  EXPECT_EQ(m.ConsultarNFSePorFaixa.InfElemento, "");
  EXPECT_EQ(m.CancelarNFSe.DocElemento, "Pedido");
  EXPECT_EQ(m.CancelarNFSe.InfElemento, "InfPedidoCancelamento");
  for (const TDocElement* d : {&m.XmlRps, &m.LoteRps, &m.ConsultarSituacao, &m.ConsultarLote, &m.ConsultarNFSeRps,
                               &m.ConsultarNFSe, &m.CancelarNFSe})
    EXPECT_EQ(d->xmlns, kNs);
  EXPECT_EQ(provedor->ConfigWebServices().VersaoDados, "1.00");
  EXPECT_EQ(provedor->ConfigWebServices().AtribVerLote, "");
  // One class serves every version of the layout.
  for (int v = 0; v < 10; ++v) EXPECT_TRUE(provedor->SuportaVersao(static_cast<TVersaoNFSe>(v))) << v;
  provedor->AlteraVersao(TVersaoNFSe::ve204);
  EXPECT_EQ(provedor->ConfigMsgDados().DadosCabecalho, kCabecalho);
}

// ---- Send checks -------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, TheSendChecksAreAllMadeInOrderAndNothingIsBuiltAfterOneFails) {
  struct Caso {
    const char* nome;
    std::string lote;
    int notas;
    TmodoEnvio modo;
    int maximo;
    std::vector<Mensagem> erros;
  } casos[] = {
      {"synchronous batch", "8", 1, TmodoEnvio::meLoteSincrono, 50, {{"X001", "Serviço não implementado pelo Provedor."}}},
      {"test mode", "8", 1, TmodoEnvio::meTeste, 50, {{"X001", "Serviço não implementado pelo Provedor."}}},
      {"above the maximum", "8", 4, TmodoEnvio::meLoteAssincrono, 3,
       {{"X003", "Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4"}}},
      {"no batch, no note", "", 0, TmodoEnvio::meLoteAssincrono, 50,
       {{"X111", "Número do Lote não informado."},
        {"X002", "Nenhum RPS adicionado ao componente."},
        {"X005", "Conjunto de RPS transmitidos (mínimo de 1 RPS). Quantidade atual: 0"}}},
      {"everything wrong", "", 2, TmodoEnvio::meLoteSincrono, 1,
       {{"X001", "Serviço não implementado pelo Provedor."},
        {"X111", "Número do Lote não informado."},
        {"X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < c.notas; ++i) NovaNota(std::to_string(i + 1));
    provedor->ConfigGeral().NumMaxRpsEnviar = c.maximo;
    TNFSeEmiteResponse& r = Envio(c.lote, c.modo);
    provedor->MontarPedidoEmissao(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(r.ArquivoEnvio, "");
    for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) EXPECT_EQ(nfse.NotasFiscais().Items(i)->XmlRps, "");
  }

  // Through the whole service: nothing reaches the tax service.
  nfse.NotasFiscais().Clear();
  NovaNota("1");
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.Clear();
  r.NumeroLote = "8";
  r.ModoEnvio = TmodoEnvio::meLoteSincrono;
  nfse.Provider()->Emite();
  EXPECT_EQ(Codigos(r.Erros), std::vector<std::string>{"X001"});
  EXPECT_FALSE(r.Sucesso);
  EXPECT_TRUE(servico.Requests().empty());
  EXPECT_EQ(nfse.Status(), St::stNFSeIdle);
}

// ---- The batch message ---------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, TheBatchMessageCarriesTheIdTheIssuerAndTheRps) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoNFSeProviderABRASFv1&)> ajustar;
    std::string inscricao;
    std::string abertura;
  } casos[] = {
      {"defaults, no registration", {}, "",
       "<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\"><LoteRps Id=\"Lote_8\"><NumeroLote>8</NumeroLote><Cnpj>"
       "12345678000195</Cnpj><QuantidadeRps>1</QuantidadeRps><ListaRps><Rps><InfRps Id=\"Rps_42B\">"},
      {"a version attribute", [](TOrvoNFSeProviderABRASFv1& p) { p.ConfigWebServices().AtribVerLote = "versao"; },
       "12345",
       "<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\"><LoteRps Id=\"Lote_8\" versao=\"1.00\"><NumeroLote>8</NumeroLote>"
       "<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps>"},
      {"no identifier attribute", [](TOrvoNFSeProviderABRASFv1& p) { p.ConfigGeral().Identificador.clear(); }, "",
       "<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\"><LoteRps><NumeroLote>8</NumeroLote>"},
      {"namespaces repeated on LoteRps", [](TOrvoNFSeProviderABRASFv1& p) { p.ConfigMsgDados().GerarNSLoteRps = true; },
       "", "<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\"><LoteRps xmlns=\"" + kNs + "\" Id=\"Lote_8\">"},
      {"message and types prefixes",
       [](TOrvoNFSeProviderABRASFv1& p) {
         TConfigMsgDados& m = p.ConfigMsgDados();
         m.Prefixo = "ns1";
         m.PrefixoTS = "tipos";
         m.LoteRps.xmlns = "http://lote.teste";
       },
       "",
       "<ns1:EnviarLoteRpsEnvio xmlns:ns1=\"http://lote.teste\" xmlns:tipos=\"" + kNs +
           "\"><ns1:LoteRps Id=\"Lote_8\"><tipos:NumeroLote>8</tipos:NumeroLote><tipos:Cnpj>12345678000195"
           "</tipos:Cnpj><tipos:QuantidadeRps>1</tipos:QuantidadeRps><tipos:ListaRps><tipos:Rps>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor = NovoProvedor();
    provedor->ConfigAssinar().Rps = false;
    if (c.ajustar) c.ajustar(*provedor);
    nfse.DefinirProvider(provedor);
    nfse.Configuracoes().Geral().Emitente.InscMun = c.inscricao;
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    TNFSeEmiteResponse& r = Envio("8", TmodoEnvio::meLoteAssincrono);
    provedor->MontarPedidoEmissao(r);
    ASSERT_EQ(r.Erros.Count(), 0);
    EXPECT_EQ(r.ArquivoEnvio.substr(0, c.abertura.size()), c.abertura) << r.ArquivoEnvio;
    EXPECT_EQ(r.ArquivoEnvio.find('\n'), std::string::npos);
    EXPECT_EQ(r.ArquivoEnvio.find("<?xml"), std::string::npos);
  }
}

// The caller's values go into the message as XML text; the message stays well formed.
TEST_F(ProvedorAbrasf1, CallerValuesAreEscapedInTheBatch) {
  provedor->ConfigAssinar().Rps = false;
  nfse.Configuracoes().Geral().Emitente.InscMun = "12<3&\"4\"";
  NovaNota("42");
  TNFSeEmiteResponse& r = Envio("8</NumeroLote><X>", TmodoEnvio::meLoteAssincrono);
  provedor->MontarPedidoEmissao(r);
  ASSERT_EQ(r.Erros.Count(), 0);
  EXPECT_NE(r.ArquivoEnvio.find("<LoteRps Id=\"Lote_8&lt;/NumeroLote&gt;&lt;X&gt;\"><NumeroLote>8&lt;/NumeroLote&gt;"
                                "&lt;X&gt;</NumeroLote><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>12&lt;3&amp;"
                                "&quot;4&quot;</InscricaoMunicipal>"),
            std::string::npos)
      << r.ArquivoEnvio;
  dfe::TOrvoXmlDocument documento;
  EXPECT_NO_THROW(documento.LoadFromXml(r.ArquivoEnvio));
}

// ---- The batch against the tax service ------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, ABatchGoesOutSignedAndValidAndItsReceiptIsRead) {
  NovaNota("42");
  NovaNota("43");
  // The receipt as the Rio de Janeiro service writes it (a byte-order mark and line breaks included).
  Responder(orvo::testing::ReadFileBytes(kExemplosRio / "EnviarLoteRpsResposta.xml"));
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.NumeroLote = "8";
  r.ModoEnvio = TmodoEnvio::meAutomatico;

  nfse.Provider()->Emite();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  EXPECT_EQ(r.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_EQ(estados.back(), St::stNFSeIdle);
  const auto pedidos = servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), std::string(kNsWsdlAbrasf) + "/RecepcionarLoteRps");
  EXPECT_EQ(TextoDoPedido(pedidos[0], "nfseCabecMsg"), kCabecalho);
  const RecordedRequest mensagem = MensagemDoPedido(pedidos[0]);
  EXPECT_EQ(servico.SchemaCheck("EnviarLoteRpsEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(mensagem.body.rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNs +
                                    "\"><LoteRps Id=\"Lote_8\"><NumeroLote>8</NumeroLote><Cnpj>12345678000195</Cnpj>"
                                    "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
                                    "<ListaRps><Rps><InfRps Id=\"Rps_42B\">",
                                0),
            0u)
      << mensagem.body;
  ASSERT_EQ(TaxServiceStandIn::Payloads(mensagem, "SignatureValue").size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(servico.SignatureCheck("EnviarLoteRpsEnvio", kNs, "InfRps")(SoComAssinatura(mensagem, i)), "")
        << "RPS " << i + 1;
  RecordedRequest alterada = SoComAssinatura(mensagem, 0);
  alterada.body.replace(alterada.body.find("1000.00"), 7, "1001.00");
  EXPECT_NE(servico.SignatureCheck("EnviarLoteRpsEnvio", kNs, "InfRps")(alterada), "");

  EXPECT_EQ(r.Protocolo, "00000000000000000000000000000000000000000000000001");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2010, 1, 1, 21, 0, 35, 0));
  // No NFS-e comes back with the receipt; each note keeps its signed RPS.
  EXPECT_EQ(r.Resumos.Count(), 0);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_FALSE(nfse.NotasFiscais().Items(0)->Confirmada);
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlRps.find("<SignatureValue>"), std::string::npos);
}

// ---- Reply messages -------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, EveryReplyMessageIsAnError) {
  const std::string m1 = "<MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ inválido</Mensagem><Correcao>Corrija"
                         "</Correcao></MensagemRetorno>";
  const std::string m2 = "<MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>";
  const std::string vazia = "<MensagemRetorno><Codigo>E1</Codigo><Mensagem> </Mensagem></MensagemRetorno>";
  const std::vector<Mensagem> duas = {{"E160", "CNPJ inválido"}, {"L000", "Aviso"}};
  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<Mensagem> erros;
  } casos[] = {
      {"standard list", "<R><ListaMensagemRetorno>" + m1 + m2 + "</ListaMensagemRetorno></R>", duas},
      {"batch list", "<R><ListaMensagemRetornoLote>" + m1 + m2 + "</ListaMensagemRetornoLote></R>", duas},
      {"list in lower case", "<R><Listamensagemretorno>" + m1 + "</Listamensagemretorno></R>", {duas[0]}},
      {"messages under the root", "<R>" + m1 + "</R>", {duas[0]}},
      {"tcMensagemRetorno items",
       "<R><ListaMensagemRetorno><tcMensagemRetorno><Codigo>A1</Codigo><Mensagem>Falha</Mensagem>"
       "</tcMensagemRetorno></ListaMensagemRetorno></R>",
       {{"A1", "Falha"}}},
      {"a blank text adds nothing", "<R><ListaMensagemRetorno>" + vazia + m2 + "</ListaMensagemRetorno></R>",
       {duas[1]}},
      {"prefixed", ComPrefixo("<R xmlns=\"" + kNs + "\"><ListaMensagemRetorno>" + m1 + "</ListaMensagemRetorno></R>",
                              "ns2"),
       {duas[0]}},
      {"no message", "<R><Protocolo>1</Protocolo></R>", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaEmissao(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(r.Alertas.Count(), 0);
  }
  TNFSeEmiteResponse r;
  r.ArquivoRetorno = "<R><ListaMensagemRetorno>" + m1 + "</ListaMensagemRetorno><Protocolo>77</Protocolo></R>";
  provedor->LerRespostaEmissao(r);
  EXPECT_EQ(r.Erros[0]->Correcao, "Corrija");
  // The receipt is read whatever the messages said.
  EXPECT_EQ(r.Protocolo, "77");
}

TEST_F(ProvedorAbrasf1, AnEmptyOrUnreadableReplyFailsEveryService) {
  using P = TOrvoNFSeProviderABRASFv1;
  const std::function<std::vector<Mensagem>(const std::string&)> leitores[] = {
      [&](const std::string& x) { return ErrosDaLeitura(*provedor, &P::LerRespostaEmissao, x); },
      [&](const std::string& x) { return ErrosDaLeitura(*provedor, &P::LerRespostaConsultaSituacao, x); },
      [&](const std::string& x) { return ErrosDaLeitura(*provedor, &P::LerRespostaConsultaLoteRps, x); },
      [&](const std::string& x) { return ErrosDaLeitura(*provedor, &P::LerRespostaConsultaNFSePorRps, x); },
      [&](const std::string& x) { return ErrosDaLeitura(*provedor, &P::LerRespostaConsultaNFSe, x); },
      [&](const std::string& x) { return ErrosDaLeitura(*provedor, &P::LerRespostaCancelaNFSe, x); },
  };
  int servico = 0;
  for (const auto& ler : leitores) {
    SCOPED_TRACE(servico++);
    EXPECT_EQ(ler(""), (std::vector<Mensagem>{{"X201", "WebService retornou um XML vazio."}}));
    const std::vector<Mensagem> lixo = ler("garbage");
    ASSERT_EQ(lixo.size(), 1u);
    EXPECT_EQ(lixo[0].first, "X999");
    EXPECT_EQ(lixo[0].second.rfind("Resposta do serviço ilegível: ", 0), 0u);
    EXPECT_GT(lixo[0].second.size(), std::string("Resposta do serviço ilegível: ").size());
  }
}

// ---- Batch situation ------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, ASituationQueryGoesOutValidAndItsStateIsDescribed) {
  Responder("<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kNs +
            "\"><NumeroLote>8</NumeroLote><Situacao>2</Situacao></ConsultarSituacaoLoteRpsResposta>");
  TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
  r.Protocolo = "9001";
  nfse.Provider()->ConsultaSituacao();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  const RecordedRequest mensagem = UnicaMensagem();
  EXPECT_EQ(mensagem.body, "<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + kNs + "\">" + Prestador +
                               "<Protocolo>9001</Protocolo></ConsultarSituacaoLoteRpsEnvio>");
  EXPECT_EQ(servico.SchemaCheck("ConsultarSituacaoLoteRpsEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(r.NumeroLote, "8");
  EXPECT_EQ(r.Situacao, "2");
  EXPECT_EQ(r.DescSituacao, "Lote Não Processado");

  const std::string erro = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Falhou</Mensagem>"
                           "</MensagemRetorno></ListaMensagemRetorno>";
  // A reply without refusal whose state does not read says nothing of the batch: "X999" naming the
  // field and its text, and no state.
  const auto ilegivel = [](const std::string& texto) {
    return "Resposta do serviço ilegível: Campo <R/Situacao> com conteúdo inválido: \"" + texto + "\"";
  };
  struct Caso {
    const char* nome;
    std::string resposta, situacao, descricao;
    bool sucesso;
    std::string falha;  // the X999 text; empty: none
  } casos[] = {
      {"made by the Rio service", orvo::testing::ReadFileBytes(kExemplosRio / "ConsultarSituacaoLoteRpsResposta.xml"),
       "4", "Lote Processado com Sucesso", true, ""},
      {"a message makes it an error", "<R><Situacao>4</Situacao>" + erro + "</R>", "3", "Lote Processado com Erro",
       false, ""},
      {"a message with no state", "<R>" + erro + "</R>", "3", "Lote Processado com Erro", false, ""},
      {"an unknown state reads as the first", "<R><Situacao>9</Situacao></R>", "9", "Lote Não Recebido", true, ""},
      {"no state", "<R/>", "", "", false, ilegivel("")},
      {"an empty state", "<R><Situacao> </Situacao></R>", "", "", false, ilegivel("")},
      {"a state that is text", "<R><Situacao>PROCESSADO</Situacao></R>", "", "", false, ilegivel("PROCESSADO")},
      {"a state cut", "<R><Situacao>4a</Situacao></R>", "", "", false, ilegivel("4a")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeConsultaSituacaoResponse s;
    s.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaSituacao(s);
    EXPECT_EQ(s.Situacao, c.situacao);
    EXPECT_EQ(s.DescSituacao, c.descricao);
    EXPECT_EQ(s.Sucesso, c.sucesso);
    if (c.falha.empty()) continue;
    ASSERT_EQ(s.Erros.Count(), 1);
    EXPECT_EQ(s.Erros.Items(0)->Codigo, "X999");
    EXPECT_EQ(s.Erros.Items(0)->Descricao, c.falha);
  }
}

// The situation reply names its batch's number: asked with the number of the batch sent (as the
// queries after a send are), a reply about another batch is no situation of ours.
TEST_F(ProvedorAbrasf1, ASituationOfAnotherBatchIsNoAnswer) {
  const struct {
    const char* lote;
    std::vector<std::string> erros;
  } casos[] = {{"8", {}}, {"0008", {}}, {"9", {"X217"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lote);
    Responder("<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kNs +
              "\"><NumeroLote>8</NumeroLote><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>");
    TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
    r.Clear();
    r.Protocolo = "9001";
    r.NumeroLote = c.lote;
    nfse.Provider()->ConsultaSituacao();
    EXPECT_EQ(Codigos(r.Erros), c.erros);
    if (c.erros.empty()) {
      EXPECT_EQ(r.Situacao, "4");
      continue;
    }
    EXPECT_EQ(r.Erros.Items(0)->Descricao, "Resposta de outro lote. A resposta traz o lote 8, não o 9 pedido.");
    EXPECT_EQ(r.Situacao, "");
    EXPECT_EQ(r.NumeroLote, "9");
  }
}

TEST_F(ProvedorAbrasf1, QueriesWithoutTheirKeySendNothing) {
  nfse.Provider()->ConsultaSituacao();
  EXPECT_EQ(Mensagens(nfse.WebService().ConsultaSituacao().Erros),
            (std::vector<Mensagem>{{"X101", "Número do Protocolo não informado."}}));
  nfse.Provider()->ConsultaLoteRps();
  EXPECT_EQ(Mensagens(nfse.WebService().ConsultaLoteRps().Erros),
            (std::vector<Mensagem>{{"X101", "Número do Protocolo não informado."}}));
  nfse.Provider()->ConsultaNFSeporRps();
  EXPECT_EQ(Mensagens(nfse.WebService().ConsultaNFSeporRps().Erros),
            (std::vector<Mensagem>{{"X102", "Número do RPS/DPS não informado."}}));
  EXPECT_TRUE(servico.Requests().empty());
  EXPECT_EQ(nfse.Status(), St::stNFSeIdle);
}

// ---- Batch query ----------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, ABatchQueryGoesOutValidAndKeepsEachNfseInItsNote) {
  TNotaFiscal& primeira = NovaNota("42");
  TNotaFiscal& segunda = NovaNota("43");
  Responder("<ConsultarLoteRpsResposta xmlns=\"" + kNs + "\"><ListaNfse>" + CompNfse1("16", "42") +
            CompNfse1("17", "43") + "</ListaNfse></ConsultarLoteRpsResposta>");
  TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  r.Protocolo = "9001";
  nfse.Provider()->ConsultaLoteRps();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  const RecordedRequest mensagem = UnicaMensagem();
  EXPECT_EQ(servico.SchemaCheck("ConsultarLoteRpsEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(mensagem.body, "<ConsultarLoteRpsEnvio xmlns=\"" + kNs + "\">" + Prestador +
                               "<Protocolo>9001</Protocolo></ConsultarLoteRpsEnvio>");
  EXPECT_EQ(r.Situacao, "4");
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[0]->NumeroNota, "16");
  EXPECT_EQ(r.Resumos[0]->NumeroRps, "42");
  EXPECT_EQ(r.Resumos[1]->NumeroNota, "17");
  EXPECT_EQ(r.Resumos[1]->SerieRps, "B");
  EXPECT_EQ(r.Resumos[1]->CodigoVerificacao, "CV17");
  // The last NFS-e read is the response's.
  EXPECT_EQ(r.NumeroNota, "17");
  EXPECT_EQ(r.CodigoVerificacao, "CV17");
  EXPECT_EQ(r.NumeroRps, "43");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_TRUE(primeira.Confirmada);
  EXPECT_TRUE(segunda.Confirmada);
  EXPECT_EQ(primeira.NFSe().Numero, "16");
  EXPECT_EQ(segunda.NFSe().Numero, "17");
  EXPECT_EQ(r.Resumos[0]->NomeArq, primeira.NomeArq);
  EXPECT_TRUE(fs::exists(segunda.NomeArq)) << segunda.NomeArq;

  // The protocol is the caller's text: XML-escaped in both queries that carry it.
  TNFSeConsultaLoteRpsResponse lote;
  lote.Protocolo = "9<1";
  provedor->MontarPedidoConsultaLoteRps(lote);
  EXPECT_NE(lote.ArquivoEnvio.find("<Protocolo>9&lt;1</Protocolo>"), std::string::npos) << lote.ArquivoEnvio;
  TNFSeConsultaSituacaoResponse situacao;
  situacao.Protocolo = "9<1";
  provedor->MontarPedidoConsultaSituacao(situacao);
  EXPECT_NE(situacao.ArquivoEnvio.find("<Protocolo>9&lt;1</Protocolo>"), std::string::npos) << situacao.ArquivoEnvio;
}

TEST_F(ProvedorAbrasf1, BatchQueryRepliesInEveryShape) {
  const std::string erro = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Falhou</Mensagem>"
                           "</MensagemRetorno></ListaMensagemRetorno>";
  const std::string cancelada =
      "<NfseCancelamento><Confirmacao><InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>"
      "2026-12-14T11:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>";
  const std::string substituida =
      "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>18</NfseSubstituidora></SubstituicaoNfse>"
      "</NfseSubstituicao>";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<std::string> erros;
    std::string situacao;
    int notas, resumos;
    std::string descricao;
  } casos[] = {
      {"a message: nothing more read", "<R>" + erro + "<SituacaoLoteRps>4</SituacaoLoteRps><ListaNfse>" +
       CompNfse1("16", "42") + "</ListaNfse></R>", {"E4"}, "3", 1, 0, ""},
      {"no list and no message", "<R><SituacaoLoteRps>2</SituacaoLoteRps></R>", {"X202"}, "2", 1, 0, ""},
      {"an empty list", "<R><ListaNfse/></R>", {"X203"}, "", 1, 0, ""},
      {"wrapped in tcCompNfse", "<R><ListaNfse><CompNfse><tcCompNfse>" + DentroDe(CompNfse1("16", "42")) +
       "</tcCompNfse><tcCompNfse>" + DentroDe(CompNfse1("17", "43")) + "</tcCompNfse></CompNfse></ListaNfse></R>",
       {}, "4", 2, 2, ""},
      {"ComplNfse items", "<R><ListaNfse><ComplNfse>" + DentroDe(CompNfse1("16", "42")) +
       "</ComplNfse></ListaNfse></R>", {}, "4", 1, 1, ""},
      {"a second one unidentified", "<R><ListaNfse>" + CompNfse1("16", "42") +
       "<CompNfse><Nfse/></CompNfse></ListaNfse></R>", {"X203"}, "4", 1, 1, ""},
      {"an unknown RPS: a new note", "<R><ListaNfse>" + CompNfse1("16", "99") + "</ListaNfse></R>", {}, "4", 2, 1,
       ""},
      {"cancelled", "<R><ListaNfse>" + CompNfse1("16", "42", cancelada) + "</ListaNfse></R>", {}, "4", 1, 1,
       "Nota Cancelada"},
      {"cancelled and replaced", "<R><ListaNfse>" + CompNfse1("16", "42", cancelada + substituida) +
       "</ListaNfse></R>", {}, "4", 1, 1, "Nota Substituida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    TNFSeConsultaLoteRpsResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaLoteRps(r);
    EXPECT_EQ(Codigos(r.Erros), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty() || c.erros[0][0] == 'X');
    EXPECT_EQ(r.Situacao, c.situacao);
    EXPECT_EQ(nfse.NotasFiscais().Count(), c.notas);
    EXPECT_EQ(r.Resumos.Count(), c.resumos);
    EXPECT_EQ(r.DescSituacao, c.descricao);
  }
}

// A batch query answered by the Rio de Janeiro service: its two NFS-e go into the notes of RPS 1
// and 2.
TEST_F(ProvedorAbrasf1, ABatchQueryReplyOfTheRioServiceIsRead) {
  TNotaFiscal& primeira = NovaNota("1");
  TNotaFiscal& segunda = NovaNota("2");
  TNFSeConsultaLoteRpsResponse r;
  r.ArquivoRetorno = orvo::testing::ReadFileBytes(kExemplosRio / "ConsultarLoteRpsResposta.xml");
  provedor->LerRespostaConsultaLoteRps(r);
  EXPECT_EQ(r.Erros.Count(), 0) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  EXPECT_EQ(r.Situacao, "4");
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[0]->NumeroNota, "20");
  EXPECT_EQ(r.Resumos[0]->CodigoVerificacao, "AWA5-PGCP");
  EXPECT_EQ(r.NumeroNota, "21");
  EXPECT_EQ(r.CodigoVerificacao, "FJEA-TEJA");
  EXPECT_EQ(r.SerieRps, "ABC");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_TRUE(primeira.Confirmada && segunda.Confirmada);
  EXPECT_EQ(primeira.NFSe().Numero, "20");
  EXPECT_EQ(segunda.NFSe().Numero, "21");
  EXPECT_EQ(primeira.NFSe().Prestador.RazaoSocial, "TIPLAN - CONSULTORIA E SERVICOS EM INFORMATICA LTDA");
}

// ---- NFS-e by RPS ---------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, AQueryByRpsGoesOutValidAndItsNfseBecomesTheOnlyNote) {
  NovaNota("41");
  Responder("<ConsultarNfseRpsResposta xmlns=\"" + kNs + "\">" + CompNfse1("16", "42") + "</ConsultarNfseRpsResposta>");
  TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  r.NumeroRps = "42";
  r.SerieRps = "B&C";
  r.TipoRps = "1";
  nfse.Provider()->ConsultaNFSeporRps();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  const RecordedRequest mensagem = UnicaMensagem();
  EXPECT_EQ(mensagem.body, "<ConsultarNfseRpsEnvio xmlns=\"" + kNs +
                               "\"><IdentificacaoRps><Numero>42</Numero><Serie>B&amp;C</Serie><Tipo>1</Tipo>"
                               "</IdentificacaoRps>" +
                               Prestador + "</ConsultarNfseRpsEnvio>");
  EXPECT_EQ(servico.SchemaCheck("ConsultarNfseRpsEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(r.NumeroNota, "16");
  EXPECT_EQ(r.idNota, "nfse16");
  EXPECT_EQ(r.CodigoVerificacao, "CV16");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  EXPECT_EQ(r.Resumos.Count(), 0);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  TNotaFiscal& nota = *nfse.NotasFiscais().Items(0);
  EXPECT_TRUE(nota.Confirmada);
  EXPECT_EQ(nota.NFSe().IdentificacaoRps.Numero, "42");
  EXPECT_TRUE(fs::exists(nota.NomeArq)) << nota.NomeArq;
}

// A query answers only with the note asked for: the NFS-e of the RPS asked (by its number), the
// note of the number asked. A reply that brings only another one is no answer, and no file is
// saved under a note's name for it.
TEST_F(ProvedorAbrasf1, AQueryAnsweredWithAnotherNoteIsNoAnswer) {
  const std::string outroRps = "Não foi retornado nenhuma NFSe. A resposta traz a NFS-e 16 do RPS 43, série B, tipo 1, "
                               "não a do RPS 42 pedido.";
  const struct {
    const char* nome;
    std::string notas;
    std::string erro;
  } porRps[] = {
      {"the RPS asked for", CompNfse1("16", "42"), ""},
      {"the RPS asked for with leading zeros", CompNfse1("16", "0042"), ""},
      {"another RPS", CompNfse1("16", "43"), outroRps},
  };
  for (const auto& c : porRps) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Responder("<ConsultarNfseRpsResposta xmlns=\"" + kNs + "\">" + c.notas + "</ConsultarNfseRpsResposta>");
    nfse.ConsultarNFSePorRps("42", "B", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(r.Erros.Count() > 0 ? r.Erros.Items(0)->Codigo + " " + r.Erros.Items(0)->Descricao : "",
              c.erro.empty() ? "" : "X203 " + c.erro);
    EXPECT_EQ(r.Sucesso, c.erro.empty());
    for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
      const TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
      EXPECT_EQ(nota.NomeArq.empty(), nota.NFSe().IdentificacaoRps.Numero == "43") << nota.NFSe().Numero;
    }
  }
  EXPECT_TRUE(nfse.RpsEnviados().empty());

  const struct {
    const char* nome;
    std::string notas;
    std::string erro;
  } porNumero[] = {
      {"the note asked for", CompNfse1("16", "42"), ""},
      {"another note", CompNfse1("17", "42"),
       "X203 Não foi retornado nenhuma NFSe. A resposta traz a NFS-e 17, não a NFS-e 16 pedida."},
  };
  for (const auto& c : porNumero) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Responder("<ConsultarNfseResposta xmlns=\"" + kNs + "\"><ListaNfse>" + c.notas + "</ListaNfse></ConsultarNfseResposta>");
    nfse.ConsultarNFSePorNumero("16");
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
    EXPECT_EQ(r.Erros.Count() > 0 ? r.Erros.Items(0)->Codigo + " " + r.Erros.Items(0)->Descricao : "", c.erro);
    EXPECT_EQ(r.Sucesso, c.erro.empty());
  }
}

TEST_F(ProvedorAbrasf1, QueryByRpsRepliesEmptyTheNotesFirst) {
  const std::string erro = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Falhou</Mensagem>"
                           "</MensagemRetorno></ListaMensagemRetorno>";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<std::string> erros;
    int notas;
    std::string numero;
  } casos[] = {
      {"empty", "", {"X201"}, 0, ""},
      {"a message", "<R>" + erro + CompNfse1("16", "42") + "</R>", {"E4"}, 0, ""},
      {"no CompNfse", "<R/>", {"X203"}, 0, ""},
      {"no InfNfse", "<R><CompNfse><Nfse/></CompNfse></R>", {}, 0, ""},
      {"ComplNfse wrapping tcCompNfse", "<R><ComplNfse><tcCompNfse>" + DentroDe(CompNfse1("16", "42")) +
       "</tcCompNfse></ComplNfse></R>", {}, 1, "16"},
      {"made by the Rio service", orvo::testing::ReadFileBytes(kExemplosRio / "ConsultarNfseRpsResposta.xml"), {}, 1,
       "20"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    TNFSeConsultaNFSeporRpsResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaNFSePorRps(r);
    EXPECT_EQ(Codigos(r.Erros), c.erros);
    EXPECT_EQ(r.NumeroNota, c.numero);
    ASSERT_EQ(nfse.NotasFiscais().Count(), c.notas);
    if (c.notas) {
      EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, c.numero);
    }
  }
}

// ---- NFS-e query ----------------------------------------------------------------------------------------

TEST_F(ProvedorAbrasf1, OnlyQueriesByNumberOrPeriodAreServed) {
  struct Caso {
    TtpConsulta tipo;
    TMetodo metodo;
  } casos[] = {
      {TtpConsulta::tcPorFaixa, TMetodo::tmConsultarNFSePorFaixa},
      {TtpConsulta::tcServicoPrestado, TMetodo::tmConsultarNFSeServicoPrestado},
      {TtpConsulta::tcServicoTomado, TMetodo::tmConsultarNFSeServicoTomado},
      {TtpConsulta::tcPorChave, TMetodo::tmConsultarNFSePorChave},
      {TtpConsulta::tcPorCodigoVerificacao, TMetodo::tmConsultarNFSe},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.tipo));
    TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
    r.Clear();
    r.InfConsultaNFSe.tpConsulta = c.tipo;
    r.InfConsultaNFSe.NumeroIniNFSe = "42";
    nfse.Provider()->ConsultaNFSe();
    EXPECT_EQ(Mensagens(r.Erros), (std::vector<Mensagem>{{"X001", "Serviço não implementado pelo Provedor."}}));
    EXPECT_EQ(r.Metodo, c.metodo);
    EXPECT_EQ(r.ArquivoEnvio, "");
  }
  EXPECT_TRUE(servico.Requests().empty());
}

TEST_F(ProvedorAbrasf1, TheNfseQueryCarriesWhatIsGiven) {
  const std::string abertura = "<ConsultarNfseEnvio xmlns=\"" + kNs + "\">" + Prestador;
  struct Caso {
    const char* nome;
    std::function<void(TInfConsultaNFSe&)> preencher;
    std::string corpo;
  } casos[] = {
      {"nothing set", {}, ""},
      {"a number with leading zeros", [](TInfConsultaNFSe& i) { i.NumeroIniNFSe = "00042"; },
       "<NumeroNfse>00042</NumeroNfse>"},
      {"a period",
       [](TInfConsultaNFSe& i) {
         i.tpConsulta = TtpConsulta::tcPorPeriodo;
         i.DataInicial = rtl::EncodeDate(2026, 12, 1);
         i.DataFinal = rtl::EncodeDate(2026, 12, 14);
       },
       "<PeriodoEmissao><DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-14</DataFinal></PeriodoEmissao>"},
      {"one date is no period", [](TInfConsultaNFSe& i) { i.DataInicial = rtl::EncodeDate(2026, 12, 1); }, ""},
      {"a taker with a CPF", [](TInfConsultaNFSe& i) { i.CNPJTomador = "111.444.777-35"; },
       "<Tomador><CpfCnpj><Cpf>11144477735</Cpf></CpfCnpj></Tomador>"},
      {"a taker with a CNPJ and a registration",
       [](TInfConsultaNFSe& i) {
         i.CNPJTomador = "11.444.777/0001-61";
         i.IMTomador = "99<8";
       },
       "<Tomador><CpfCnpj><Cnpj>11444777000161</Cnpj></CpfCnpj><InscricaoMunicipal>99&lt;8</InscricaoMunicipal>"
       "</Tomador>"},
      {"a taker document without digits", [](TInfConsultaNFSe& i) { i.CNPJTomador = "isento"; },
       "<Tomador><CpfCnpj></CpfCnpj></Tomador>"},
      {"an intermediary",
       [](TInfConsultaNFSe& i) {
         i.CNPJInter = "11444777000161";
         i.IMInter = "5555";
         i.RazaoInter = "Souza & Filhos <Ltda>";
       },
       "<IntermediarioServico><RazaoSocial>Souza &amp; Filhos &lt;Ltda&gt;</RazaoSocial><CpfCnpj><Cnpj>"
       "11444777000161</Cnpj></CpfCnpj><InscricaoMunicipal>5555</InscricaoMunicipal></IntermediarioServico>"},
      {"an intermediary's name without its CNPJ", [](TInfConsultaNFSe& i) { i.RazaoInter = "Agencia"; }, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeConsultaNFSeResponse r;
    if (c.preencher) c.preencher(r.InfConsultaNFSe);
    provedor->MontarPedidoConsultaNFSe(r);
    ASSERT_EQ(r.Erros.Count(), 0);
    EXPECT_EQ(r.Metodo, TMetodo::tmConsultarNFSe);
    EXPECT_EQ(r.ArquivoEnvio, abertura + c.corpo + "</ConsultarNfseEnvio>");
  }
}

TEST_F(ProvedorAbrasf1, AnNfseQueryGoesOutValidAndItsNfseBecomeTheNotes) {
  NovaNota("41");
  // Two NFS-e of one RPS become one note; one without RPS is found by its number.
  Responder("<ConsultarNfseResposta xmlns=\"" + kNs + "\"><ListaNfse>" + CompNfse1("16", "42") +
            CompNfse1("17", "42") + CompNfse1("18", "") + "</ListaNfse></ConsultarNfseResposta>");
  TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  TInfConsultaNFSe& inf = r.InfConsultaNFSe;
  inf.tpConsulta = TtpConsulta::tcPorPeriodo;
  inf.NumeroIniNFSe = "16";
  inf.DataInicial = rtl::EncodeDate(2026, 12, 1);
  inf.DataFinal = rtl::EncodeDate(2026, 12, 14);
  inf.CNPJTomador = "11444777000161";
  inf.IMTomador = "998877";
  inf.CNPJInter = "11144477735";
  inf.RazaoInter = "Agencia";
  nfse.Provider()->ConsultaNFSe();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  EXPECT_EQ(r.Metodo, TMetodo::tmConsultarNFSe);
  const RecordedRequest mensagem = UnicaMensagem();
  EXPECT_EQ(servico.SchemaCheck("ConsultarNfseEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(r.Situacao, "4");
  EXPECT_EQ(r.Resumos.Count(), 3);
  EXPECT_EQ(r.NumeroNota, "18");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "17");
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().Numero, "18");
}

TEST_F(ProvedorAbrasf1, NfseQueryRepliesEmptyTheNotesAndReadTheListAfterMessages) {
  const std::string erro = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Falhou</Mensagem>"
                           "</MensagemRetorno></ListaMensagemRetorno>";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<std::string> erros;
    int notas;
  } casos[] = {
      {"a message and the list", "<R>" + erro + "<ListaNfse>" + CompNfse1("16", "42") + "</ListaNfse></R>", {"E4"}, 1},
      {"no list", "<R/>", {"X202"}, 0},
      // The city's refusal is the reason: no missing list told on top of it.
      {"a message and no list", "<R>" + erro + "</R>", {"E4"}, 0},
      {"an empty list", "<R><ListaNfse/></R>", {"X203"}, 0},
      {"the second unidentified", "<R><ListaNfse>" + CompNfse1("16", "42") + "<CompNfse/></ListaNfse></R>",
       {"X203"}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    TNFSeConsultaNFSeResponse r;
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaConsultaNFSe(r);
    EXPECT_EQ(Codigos(r.Erros), c.erros);
    EXPECT_EQ(nfse.NotasFiscais().Count(), c.notas);
  }
}

// ---- Cancellation -----------------------------------------------------------------------------------------

const std::string kIdCanc = "Canc_123456780001951234516";

// A cancellation reply whose confirmation holds `pedido` and `extra`.
std::string RespostaCancelamento(const std::string& pedido, const std::string& extra) {
  return "<CancelarNfseResposta xmlns=\"" + kNs + "\"><Cancelamento><Confirmacao>" + pedido + extra +
         "</Confirmacao></Cancelamento></CancelarNfseResposta>";
}

const std::string kPedidoNaResposta =
    "<Pedido><InfPedidoCancelamento Id=\"" + kIdCanc + "\"><IdentificacaoNfse><Numero>16</Numero><Cnpj>"
    "12345678000195</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
    "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
const std::string kConfirmada = "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2026-12-14T11:00:00"
                                "</DataHora></InfConfirmacaoCancelamento>";

TEST_F(ProvedorAbrasf1, ACancellationGoesOutSignedAndValidAndItsConfirmationIsSaved) {
  Responder(RespostaCancelamento(kPedidoNaResposta, kConfirmada));
  TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  r.InfCancelamento.NumeroNFSe = "16";
  r.InfCancelamento.CodCancelamento = "1";
  nfse.Provider()->CancelaNFSe();

  EXPECT_TRUE(r.Sucesso) << (r.Erros.Count() ? r.Erros.Items(0)->Descricao : "");
  const RecordedRequest mensagem = UnicaMensagem();
  EXPECT_EQ(servico.SchemaCheck("CancelarNfseEnvio", kEsquema)(mensagem), "");
  EXPECT_EQ(servico.SignatureCheck("CancelarNfseEnvio", kNs, "InfPedidoCancelamento")(mensagem), "");
  // As built, before signing.
  TNFSeCancelaNFSeResponse montado;
  montado.InfCancelamento.NumeroNFSe = "16";
  montado.InfCancelamento.CodCancelamento = "1";
  provedor->MontarPedidoCancelaNFSe(montado);
  EXPECT_EQ(montado.ArquivoEnvio,
            "<CancelarNfseEnvio xmlns=\"" + kNs + "\"><Pedido><InfPedidoCancelamento Id=\"" + kIdCanc +
                "\"><IdentificacaoNfse><Numero>16</Numero><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>12345"
                "</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
                "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");

  const TRetCancelamento& ret = r.RetCancelamento();
  EXPECT_EQ(ret.Situacao, "Cancelado");
  EXPECT_EQ(ret.Sucesso, "true");
  EXPECT_EQ(ret.DataHora, rtl::EncodeDateTime(2026, 12, 14, 11, 0, 0, 0));
  EXPECT_EQ(ret.Pedido.InfID.ID, kIdCanc);
  EXPECT_EQ(ret.Pedido.CodigoCancelamento, "1");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.Numero, "16");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.Cnpj, "12345678000195");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.InscricaoMunicipal, "12345");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.CodigoMunicipio, "3550308");
  EXPECT_EQ(fs::path(r.PathNome).filename(), kIdCanc + "-procCancNFSe.xml");
  // The document: the request's namespace, its signed Pedido as sent and the reply's confirmation.
  EXPECT_EQ(orvo::testing::ReadFileBytes(r.PathNome),
            "<Cancelamento xmlns=\"" + kNs + "\">" + TaxServiceStandIn::Payload(mensagem, "Pedido") + kConfirmada +
                "</Cancelamento>");
}

TEST_F(ProvedorAbrasf1, CancellationChecksStopTheRequestAndCallerTextsAreEscaped) {
  struct Caso {
    const char* nome;
    std::string numero, codigo, motivo;
    bool pedeMotivo;
    std::vector<Mensagem> erros;
  } casos[] = {
      {"no number, no code", "", "", "", false, {{"X108", "Número da NFSe não informado."}}},
      {"no code", "16", "", "", false, {{"X109", "Código de Cancelamento não informado."}}},
      {"reason asked", "16", "1", "", true, {{"X110", "Motivo do Cancelamento não informado."}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor->ConfigGeral().CancPreencherMotivo = c.pedeMotivo;
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento.NumeroNFSe = c.numero;
    r.InfCancelamento.CodCancelamento = c.codigo;
    provedor->MontarPedidoCancelaNFSe(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(r.ArquivoEnvio, "");
  }

  // The reason trimmed, in the types prefix; the caller's texts as XML text.
  provedor->ConfigGeral().CancPreencherMotivo = true;
  provedor->ConfigMsgDados().PrefixoTS = "tipos";
  nfse.Configuracoes().Geral().Emitente.InscMun = "1&2";
  TNFSeCancelaNFSeResponse r;
  r.InfCancelamento.NumeroNFSe = "16\"";
  r.InfCancelamento.CodCancelamento = "E<1";
  r.InfCancelamento.MotCancelamento = " \t valor < 10 & juros \r\n";
  provedor->MontarPedidoCancelaNFSe(r);
  ASSERT_EQ(r.Erros.Count(), 0);
  EXPECT_EQ(r.ArquivoEnvio,
            "<CancelarNfseEnvio xmlns=\"" + kNs + "\"><Pedido><tipos:InfPedidoCancelamento Id=\"Canc_12345678000195"
            "1216&quot;\"><tipos:IdentificacaoNfse><tipos:Numero>16&quot;</tipos:Numero><tipos:Cnpj>12345678000195"
            "</tipos:Cnpj><tipos:InscricaoMunicipal>1&amp;2</tipos:InscricaoMunicipal><tipos:CodigoMunicipio>3550308"
            "</tipos:CodigoMunicipio></tipos:IdentificacaoNfse><tipos:CodigoCancelamento>E&lt;1"
            "</tipos:CodigoCancelamento><tipos:MotivoCancelamento>valor &lt; 10 &amp; juros</tipos:MotivoCancelamento>"
            "</tipos:InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");
}

TEST_F(ProvedorAbrasf1, CancellationRepliesInEveryShape) {
  const std::string semId = "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>16</Numero>"
                            "</IdentificacaoNfse></InfPedidoCancelamento></Pedido>";
  const std::string idPerigoso = "<Pedido><InfPedidoCancelamento Id=\"../../fora/x\"><IdentificacaoNfse><Numero>16"
                                 "</Numero></IdentificacaoNfse></InfPedidoCancelamento></Pedido>";
  std::string idVazio = idPerigoso;
  idVazio.replace(idVazio.find("../../fora/x"), 12, "/ /");
  struct Caso {
    const char* nome;
    std::string resposta;
    std::vector<Mensagem> erros;
    std::string situacao;
    std::string arquivo;  // the saved file's name, empty when nothing is saved
  } casos[] = {
      {"no group", "<R><Outro/></R>", {{"X209", "Retorno do Cancelamento não encontrado."}}, "", ""},
      // A refusal the city gave is the one reason: the missing confirmation is no second error.
      {"a refusal", "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Ja cancelada</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno></R>", {{"E79", "Ja cancelada"}}, "", ""},
      {"no confirmation", "<R><Cancelamento/></R>", {{"X204", "Confirmação do Cancelamento não encontrada."}}, "",
       ""},
      {"under RetCancelamento and NfseCancelamento",
       "<R><RetCancelamento><NfseCancelamento><Confirmacao>" + kPedidoNaResposta + kConfirmada +
           "</Confirmacao></NfseCancelamento></RetCancelamento></R>",
       {}, "Cancelado", kIdCanc + "-procCancNFSe.xml"},
      {"a date without confirmation group", RespostaCancelamento(kPedidoNaResposta,
       "<DataHoraCancelamento>2026-12-14T11:00:00</DataHoraCancelamento>"), {}, "Cancelado", ""},
      // A confirmation without its date, or naming another note, confirms nothing: a failure.
      {"a confirmation without a date", RespostaCancelamento(kPedidoNaResposta,
       "<InfConfirmacaoCancelamento><Sucesso>false</Sucesso></InfConfirmacaoCancelamento>"),
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 16 com a data do "
                 "cancelamento."}}, "", ""},
      {"a confirmation of another note",
       RespostaCancelamento("<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>17</Numero>"
                            "</IdentificacaoNfse></InfPedidoCancelamento></Pedido>", kConfirmada),
       {{"X204", "Confirmação do Cancelamento não encontrada. A confirmação é da NFS-e 17, não da NFS-e 16 "
                 "pedida."}}, "", ""},
      {"no Id in the reply: the request's own", RespostaCancelamento(semId, kConfirmada), {}, "Cancelado",
       kIdCanc + "-procCancNFSe.xml"},
      {"an Id that names another folder", RespostaCancelamento(idPerigoso, kConfirmada), {}, "Cancelado",
       "forax-procCancNFSe.xml"},
      {"an Id with nothing a name may hold: the request's own", RespostaCancelamento(idVazio, kConfirmada), {},
       "Cancelado", kIdCanc + "-procCancNFSe.xml"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento.NumeroNFSe = "16";
    r.InfCancelamento.CodCancelamento = "1";
    provedor->MontarPedidoCancelaNFSe(r);
    r.ArquivoRetorno = c.resposta;
    provedor->LerRespostaCancelaNFSe(r);
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_EQ(r.RetCancelamento().Situacao, c.situacao);
    // The response itself says the note is cancelled exactly when the city confirmed it.
    EXPECT_EQ(r.SucessoCanc, c.situacao == "Cancelado");
    EXPECT_EQ(r.DataCanc > 0, c.situacao == "Cancelado");
    EXPECT_EQ(fs::path(r.PathNome).filename().string(), c.arquivo);
    if (!c.arquivo.empty()) {
      EXPECT_TRUE(fs::exists(r.PathNome));
      EXPECT_EQ(r.PathNome.rfind((pasta / "cancelamentos").string(), 0), 0u) << r.PathNome;
    }
  }
  EXPECT_FALSE(fs::exists(pasta.path().parent_path() / "fora"));
}

// A cancellation answered by the Rio de Janeiro service: cancelled, without a confirmation group to
// save.
TEST_F(ProvedorAbrasf1, ACancellationReplyOfTheRioServiceIsRead) {
  TNFSeCancelaNFSeResponse r;
  r.ArquivoRetorno = orvo::testing::ReadFileBytes(kExemplosRio / "CancelarNfseResposta.xml");
  provedor->LerRespostaCancelaNFSe(r);
  EXPECT_EQ(r.Erros.Count(), 0);
  const TRetCancelamento& ret = r.RetCancelamento();
  EXPECT_EQ(ret.Situacao, "Cancelado");
  EXPECT_EQ(ret.DataHora, rtl::EncodeDateTime(2010, 7, 1, 14, 6, 14, 0));
  EXPECT_EQ(ret.Pedido.InfID.ID, "2994275_21");
  EXPECT_EQ(ret.Pedido.CodigoCancelamento, "3230");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.Numero, "21");
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.CodigoMunicipio, "3304557");
  EXPECT_EQ(r.PathNome, "");
}

// ---- Services the layout does not offer -----------------------------------------------------------------

TEST_F(ProvedorAbrasf1, ServicesNotOfferedRaiseAndLeaveTheComponentIdle) {
  // The substitution reports "X001" before it raises.
  nfse.SetStatus(St::stNFSeRecepcao);
  TNFSeSubstituiNFSeResponse substituicao;
  EXPECT_EQ(ExceptionMessage([&] { provedor->MontarPedidoSubstituiNFSe(substituicao); }),
            "Serviço Preparar Substituir NFSe não implementado para este provedor.");
  EXPECT_EQ(Codigos(substituicao.Erros), std::vector<std::string>{"X001"});
  EXPECT_EQ(nfse.Status(), St::stNFSeIdle);

  TNFSeGerarTokenResponse token;
  TNFSeEnviarEventoResponse evento;
  TNFSeConsultarEventoResponse consultaEvento;
  TNFSeConsultarDFeResponse dfe;
  TNFSeConsultarParamResponse param;
  TNFSeConsultarSeqRpsResponse seq;
  TNFSeObterDANFSEResponse danfse;
  TNFSeConsultaLinkNFSeResponse link;
  struct Caso {
    std::string servico;
    bool ocioso;
    std::function<void()> chamar;
  } casos[] = {
      {"Preparar Consulta Link NFSe", true, [&] { provedor->MontarPedidoConsultaLinkNFSe(link); }},
      {"Gerar MSG Dados Substituir NFSe", false, [&] { provedor->EnveloparPedidoSubstituiNFSe(substituicao); }},
      {"Tratar Retorno Substitui NFSe", false, [&] { provedor->LerRespostaSubstituiNFSe(substituicao); }},
      {"Preparar Gerar Token", true, [&] { provedor->MontarPedidoToken(token); }},
      {"Gerar MSG Dados Token", true, [&] { provedor->EnveloparPedidoToken(token); }},
      {"Preparar Enviar Evento", true, [&] { provedor->MontarPedidoEvento(evento); }},
      {"Gerar MSG Dados Enviar Evento", true, [&] { provedor->EnveloparPedidoEvento(evento); }},
      {"Preparar Consultar Evento", true, [&] { provedor->MontarPedidoConsultaEvento(consultaEvento); }},
      {"Gerar MSG Dados Consultar Evento", true, [&] { provedor->EnveloparPedidoConsultaEvento(consultaEvento); }},
      {"Preparar Consultar DFe", true, [&] { provedor->MontarPedidoConsultaDFe(dfe); }},
      {"Gerar MSG Dados Consultar DFe", true, [&] { provedor->EnveloparPedidoConsultaDFe(dfe); }},
      {"Preparar Consultar Param", true, [&] { provedor->MontarPedidoConsultaParam(param); }},
      {"Gerar MSG Dados Consultar Param", true, [&] { provedor->EnveloparPedidoConsultaParam(param); }},
      {"Preparar Consultar Seq RPS", true, [&] { provedor->MontarPedidoConsultaSeqRps(seq); }},
      {"Gerar MSG Dados Consultar Seq RPS", true, [&] { provedor->EnveloparPedidoConsultaSeqRps(seq); }},
      {"Preparar Obter Danfse", true, [&] { provedor->MontarPedidoDANFSE(danfse); }},
      {"Gerar MSG Dados Obter Danfse", true, [&] { provedor->EnveloparPedidoDANFSE(danfse); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.servico);
    nfse.SetStatus(St::stNFSeRecepcao);
    EXPECT_EQ(ExceptionMessage(c.chamar), "Serviço " + c.servico + " não implementado para este provedor.");
    EXPECT_EQ(nfse.Status(), c.ocioso ? St::stNFSeIdle : St::stNFSeRecepcao);
  }
  // The readers of those services, and the link's envelope, do nothing.
  EXPECT_NO_THROW(provedor->EnveloparPedidoConsultaLinkNFSe(link));
  EXPECT_NO_THROW(provedor->LerRespostaConsultaLinkNFSe(link));
  EXPECT_NO_THROW(provedor->LerRespostaToken(token));
  EXPECT_NO_THROW(provedor->LerRespostaDANFSE(danfse));
}

// ---- Every registered ABRASF 1.00 provider ------------------------------------------------------------

// A municipality's class keeps what the layout gives unless it says otherwise: the asynchronous
// batch with its checks, the situation query after a send, and the services of the layout.
class ProvedorAbrasf1Registrado : public orvo::testing::TesteDeDriver {};

// Whether the provider class of that name is on the ABRASF 1.00 layout.
bool EhAbrasf1(const std::string& nome) {
  TOrvoNFSeX nfse;
  return std::dynamic_pointer_cast<TOrvoNFSeProviderABRASFv1>(FabricaDaClasseNFSe(nome)(nfse)) != nullptr;
}

TEST_P(ProvedorAbrasf1Registrado, KeepsTheLayoutsSendChecksAndServices) {
  TOrvoNFSeX nfse;
  const auto fabrica = FabricaDaClasseNFSe(GetParam());
  ASSERT_TRUE(fabrica) << GetParam();
  const auto provedor = std::dynamic_pointer_cast<TOrvoNFSeProviderABRASFv1>(fabrica(nfse));
  ASSERT_TRUE(provedor) << GetParam() << " is not an ABRASF 1.00 provider";
  nfse.DefinirProvider(provedor);
  // A municipality that does not offer the cancellation says so and refuses it when asked.
  if (!provedor->ConfigGeral().ServicosDisponibilizados.CancelarNfse) {
    TNFSeCancelaNFSeResponse cancelamento;
    cancelamento.InfCancelamento.NumeroNFSe = "1";
    cancelamento.InfCancelamento.CodCancelamento = "1";
    provedor->MontarPedidoCancelaNFSe(cancelamento);
    ASSERT_FALSE(cancelamento.Erros.Count() == 0);
    EXPECT_EQ(Codigos(cancelamento.Erros).front(), "X001");
    EXPECT_EQ(cancelamento.ArquivoEnvio, "");
  }
  EXPECT_FALSE(provedor->ConfigGeral().ServicosDisponibilizados.SubstituirNfse);
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.Clear();
  r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  r.MinRps = provedor->ConfigGeral().NumMinRpsEnviar;
  r.MaxRps = provedor->ConfigGeral().NumMaxRpsEnviar;
  provedor->MontarPedidoEmissao(r);
  // NFSeBrasil's city numbers the batch itself: a batch without number is no error there.
  const bool semNumeroDeLote = GetParam() == "TOrvoNFSeProviderNFSeBrasil";
  EXPECT_EQ(Codigos(r.Erros).front(), semNumeroDeLote ? "X002" : "X111");
  EXPECT_EQ(r.ArquivoEnvio, "");
  TNFSeSubstituiNFSeResponse substituicao;
  EXPECT_THROW(provedor->MontarPedidoSubstituiNFSe(substituicao), dfe::EOrvoDFeException);
}

ORVO_TESTAR_CADA_DRIVER_QUE(ProvedorAbrasf1Registrado, RegistrarProvedoresNFSe, ClassesConstruidasNFSe{}, EhAbrasf1);

}  // namespace abrasf1
}  // namespace
}  // namespace orvo::nfse::teste
