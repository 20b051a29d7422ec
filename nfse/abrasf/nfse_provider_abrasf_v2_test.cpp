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
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using St = TStatusOrvoNFSe;

constexpr const char* kNsWsdl = "http://nfse.abrasf.org.br";
const std::string kCabecalho = std::string("<cabecalho versao=\"2.00\" xmlns=\"") + kNsAbrasf2 +
                               "\"><versaoDados>2.00</versaoDados></cabecalho>";

// The municipality's SOAP 1.1 client: each operation's request element holds the header and the
// message as text; the reply's message is the text of "outputXML".
class TClienteAbrasf2Municipal : public TOrvoNFSeXWebserviceSoap11 {
 public:
  TClienteAbrasf2Municipal(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL)
      : TOrvoNFSeXWebserviceSoap11(AOwner, AMetodo, AURL, "POST", "text/xml; charset=utf-8") {
    UseOuterXml = false;
  }
  std::string Recepcionar(const std::string& C, const std::string& M) override {
    return Chamar("RecepcionarLoteRps", C, M);
  }
  std::string RecepcionarSincrono(const std::string& C, const std::string& M) override {
    return Chamar("RecepcionarLoteRpsSincrono", C, M);
  }
  std::string GerarNFSe(const std::string& C, const std::string& M) override { return Chamar("GerarNfse", C, M); }

 private:
  std::string Chamar(const std::string& AOperacao, const std::string& ACabecalho, const std::string& AMSG) {
    const std::string pedido = "<nfse:" + AOperacao + "Request><nfseCabecMsg>" +
                               foundation::TraduzirEntidadesXml(ACabecalho) + "</nfseCabecMsg><nfseDadosMsg>" +
                               foundation::TraduzirEntidadesXml(AMSG) + "</nfseDadosMsg></nfse:" + AOperacao +
                               "Request>";
    return EnviarRequisicao(std::string(kNsWsdl) + "/" + AOperacao, pedido, {"outputXML"},
                            {std::string("xmlns:nfse=\"") + kNsWsdl + "\""});
  }
};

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
    return std::make_unique<TClienteAbrasf2Municipal>(Owner(), AMetodo, Url);
  }
};

// The text of the first element of that name in the request body, unescaped (the municipality's
// messages travel as text).
std::string TextoDoPedido(const RecordedRequest& pedido, const std::string& elemento) {
  const std::smatch m = [&] {
    std::smatch r;
    std::regex_search(pedido.body, r, std::regex("<" + elemento + ">([\\s\\S]*?)</" + elemento + ">"));
    return r;
  }();
  return m.empty() ? "" : foundation::TraduzirEntidadesXml(m[1].str(), true);
}

// The request as the tax service reads it: the body is the message carried in "nfseDadosMsg".
RecordedRequest MensagemDoPedido(const RecordedRequest& pedido) {
  RecordedRequest r = pedido;
  r.body = TextoDoPedido(pedido, "nfseDadosMsg");
  return r;
}

// The message with only its n-th signature kept, so each RPS's signature is verified on its own
// over the bytes received.
RecordedRequest SoComAssinatura(const RecordedRequest& mensagem, size_t n) {
  RecordedRequest r = mensagem;
  r.body.clear();
  size_t pos = 0, indice = 0;
  for (size_t inicio; (inicio = mensagem.body.find("<Signature", pos)) != std::string::npos; ++indice) {
    const size_t fim = mensagem.body.find("</Signature>", inicio) + std::string("</Signature>").size();
    r.body += mensagem.body.substr(pos, inicio - pos);
    if (indice == n) r.body += mensagem.body.substr(inicio, fim - inicio);
    pos = fim;
  }
  r.body += mensagem.body.substr(pos);
  return r;
}

std::string SoapDeResposta(const std::string& resposta) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<ns2:RecepcionarLoteRpsSincronoResponse xmlns:ns2=\"http://nfse.abrasf.org.br\"><outputXML>" +
         foundation::TraduzirEntidadesXml(resposta) +
         "</outputXML></ns2:RecepcionarLoteRpsSincronoResponse></soap:Body></soap:Envelope>";
}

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
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSalvar(pasta.path().string());
    c.Arquivos().PathNFSe = (pasta / "notas").string();
    c.Geral().Salvar = true;
    c.Geral().SetVersao(TVersaoNFSe::ve202);
    c.Geral().Emitente.CNPJ = "11.222.333/0001-81";
    c.Geral().Emitente.InscMun = "12345";
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().Salvar = true;
    c.WebServices().SetTimeOut(3000);
    c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
    c.Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
    // The schemas folder names the layout's schema as the provider's "nfse.xsd".
    const fs::path esquemas = pasta / "esquemas";
    fs::create_directories(esquemas);
    fs::create_symlink(kEsquema, esquemas / "nfse.xsd");
    fs::create_symlink(kEsquema.parent_path() / "xmldsig-core-schema20020212.xsd",
                       esquemas / "xmldsig-core-schema20020212.xsd");
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;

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
    TNFSeEmiteResponse& r = nfse.WebService().Emite();
    r.Clear();
    r.NumeroLote = lote;
    r.ModoEnvio = modo;
    r.MinRps = provedor->ConfigGeral().NumMinRpsEnviar;
    r.MaxRps = modo == TmodoEnvio::meUnitario ? provedor->ConfigGeral().NumMaxRpsGerar
                                              : provedor->ConfigGeral().NumMaxRpsEnviar;
    return r;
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
      {"garbage", "X999", "Erro de Conexão: "},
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
      {"not XML", TmodoEnvio::meLoteSincrono, "garbage", "X999", "Erro de Conexão: "},
      {"only alerts, no list", TmodoEnvio::meLoteSincrono,
       "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>"
       "</ListaMensagemRetorno></R>",
       "X202", "Lista de NFSe não encontrada! (ListaNfse)"},
      {"empty list", TmodoEnvio::meUnitario, "<R><ListaNfse/></R>", "X203", "Não foi retornado nenhuma NFSe."},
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
  // The parser's message follows the connection-error text.
  TNFSeEmiteResponse r;
  r.ModoEnvio = TmodoEnvio::meLoteSincrono;
  r.ArquivoRetorno = "garbage";
  provedor->LerRespostaEmissao(r);
  EXPECT_GT(r.Erros[0]->Descricao.size(), std::string("Erro de Conexão: ").size());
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

}  // namespace
}  // namespace orvo::nfse::teste
