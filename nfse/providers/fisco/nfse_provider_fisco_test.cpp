// The Fisco provider (ABRASF 2.03 over SOAP 1.2) against a Fisco city on the loopback service: the
// action in the content type of the environment's service and no "SOAPAction" line, the message in
// CDATA under "nfse:xml" sent without namespace declarations after its validation (a message the
// schema refuses is not sent), the answer found under "<operation>Result"; the dates of its NFS-e
// read as DD/MM/YYYY; the rates with two decimals; the provider's place in the table.
#include "nfse/providers/fisco/nfse_provider_fisco.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace fisco {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Fisco offers.
const std::string kServicoHomologacao = "http://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx";
const std::string kServicoProducao = "http://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasf.asmx";
const std::string kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const fs::path kEsquemas203 = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.03";
const RespostasAbrasf2 kRespostas{[](const std::string&) { return kNsAbrasf; }, kNsAbrasf};
const std::string kCnpj = "11222333000181";

std::string Caminho(const std::string& chave) { return "/fisco/" + chave; }

class FiscoNaPrefeitura : public ::testing::Test {
 protected:
  FiscoNaPrefeitura() { LigarEsquemaUnico(esquemas, kEsquemas203, "nfse_v2-03 2016.xsd"); }
  void Preparar(dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    TabelaMunicipal t;
    t.provedor = "Fisco";
    t.versao = "2.03";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(Caminho(o.chave));
    }
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, ambiente);
  }
  TOrvoNFSeProviderFisco203& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderFisco203*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Fisco provider");
    return *p;
  }
  // The operation as the city reads it: SOAP 1.2, "nfse:<op>" bound to the environment's service
  // on the envelope, the message in CDATA under "nfse:xml", the answer escaped in "<op>Result".
  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& servico,
                PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "nfse:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = servico;
    op.carregador = {"xml", Embalagem::CDATA, ""};
    op.elementoResposta = operacao + "Response";
    op.declaracaoResposta = "xmlns=\"" + servico + "\"";
    op.elementoResultado = operacao + "Result";
    op.versaoSoap = 12;
    cidade.Oferecer(op, {std::move(resposta)});
  }
  // The homologation service's receipt of batch 7 (Fisco dates it DD/MM/YYYY).
  void OferecerReciboDoLote() {
    Oferecer("Recepcionar", "recepcionarLoteRps", kServicoHomologacao, [](const std::string&) {
      return std::regex_replace(kRespostas.Recibo("7", "PROT-FISCO"),
                                std::regex("<DataRecebimento>[^<]*</DataRecebimento>"),
                                "<DataRecebimento>14/12/2026</DataRecebimento>");
    });
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.Valores.Aliquota = 2.5;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }

  orvo::testing::TempDir pasta;
  fs::path esquemas = pasta.path() / "esquemas";
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// In homologation: the action of the homologation service in the content type, no "SOAPAction"
// line; the batch validated, then sent without the layout's namespace declaration, in CDATA; the
// receipt found under "recepcionarLoteRpsResult" and read.
TEST_F(FiscoNaPrefeitura, ABatchInHomologationGoesToTheHomologationServiceWithoutNamespaces) {
  Preparar();
  OferecerReciboDoLote();
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PROT-FISCO");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 14));

  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::nullopt);
  EXPECT_EQ(pedidos[0].contentType,
            "application/soap+xml;action=\"" + kServicoHomologacao + "/recepcionarLoteRps\"");
  EXPECT_EQ(pedidos[0].acaoNoConteudo, kServicoHomologacao + "/recepcionarLoteRps");
  bool emCData = false;
  for (const auto& p : cidade.Servico.Requests())
    emCData |= p.body.find("<nfse:recepcionarLoteRps><nfse:xml><![CDATA[<EnviarLoteRpsEnvio>") !=
               std::string::npos;
  EXPECT_TRUE(emCData);
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.find("xmlns"), std::string::npos) << m;
  EXPECT_EQ(m.rfind("<EnviarLoteRpsEnvio><LoteRps", 0), 0u) << m;
  // With the declaration put back the message is what the schema accepted.
  std::string comDeclaracao = m;
  comDeclaracao.insert(std::string("<EnviarLoteRpsEnvio").size(), " xmlns=\"" + kNsAbrasf + "\"");
  EXPECT_EQ(orvo::testing::ConferirEsquema(comDeclaracao, esquemas / "nfse.xsd"), "");
  EXPECT_NE(m.find("<Aliquota>2.50</Aliquota>"), std::string::npos) << m;
}

// The layout's declaration goes from the tags alone: a description that quotes it keeps its words.
TEST_F(FiscoNaPrefeitura, ADescriptionQuotingTheDeclarationKeepsItsWords) {
  Preparar();
  OferecerReciboDoLote();
  NovaNota("42");
  const std::string discriminacao = "Integracao xmlns=\"" + kNsAbrasf + "\" conforme contrato";
  nfse.NotasFiscais().Items(0)->NFSe().Servico.Discriminacao = discriminacao;
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<EnviarLoteRpsEnvio><LoteRps", 0), 0u) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Discriminacao>" + discriminacao + "</Discriminacao>"), std::string::npos)
      << mensagens[0];
}

// In production the actions and the namespace are the production service's.
TEST_F(FiscoNaPrefeitura, ProductionUsesTheProductionService) {
  Preparar(dfe::TOrvoTipoAmbiente::taProducao);
  Oferecer("ConsultarLote", "consultarLoteRps", kServicoProducao, [](const std::string&) {
    return kRespostas.ListaNfse("ConsultarLoteRpsResposta", {"42"}, 901, kCnpj);
  });
  nfse.ConsultarLoteRps("PROT-1", "7");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Pedidos(Caminho("ConsultarLote"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].acaoNoConteudo, kServicoProducao + "/consultarLoteRps");
  EXPECT_EQ(pedidos[0].soapAction, std::nullopt);
}

// A message the layout's schema refuses is "X800" and goes nowhere.
TEST_F(FiscoNaPrefeitura, AMessageTheSchemaRefusesIsNotSent) {
  Preparar();
  Oferecer("Recepcionar", "recepcionarLoteRps", kServicoHomologacao,
           [](const std::string&) { return kRespostas.Recibo("7", "P"); });
  NovaNota("42");
  nfse.NotasFiscais().Items(0)->NFSe().Servico.ItemListaServico = "123456789012345";
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const auto erros = Erros(nfse.WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The dates of a returned NFS-e as DD/MM/YYYY: the issue and competence dates read, an empty one
// reads as 0.
TEST_F(FiscoNaPrefeitura, RepliedDatesAreReadAsDayMonthYear) {
  Preparar();
  const struct {
    const char* dataEmissao;
    rtl::TDateTime esperada;
  } casos[] = {{"17/08/2025", rtl::EncodeDate(2025, 8, 17)}, {"05/03/2024", rtl::EncodeDate(2024, 3, 5)}, {"", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dataEmissao);
    std::string nfseXml = kRespostas.CompNfse("901", "42", kCnpj);
    nfseXml = std::regex_replace(nfseXml, std::regex("<ns4:DataEmissao>[^<]*</ns4:DataEmissao>"),
                                 std::string("<ns4:DataEmissao>") + c.dataEmissao + "</ns4:DataEmissao>");
    nfseXml = std::regex_replace(nfseXml, std::regex("<ns4:Competencia>[^<]*</ns4:Competencia>"),
                                 "<ns4:Competencia>01/12/2026</ns4:Competencia>");
    nfseXml = "<ns4:CompNfse xmlns:ns4=\"" + kNsAbrasf + "\"" + nfseXml.substr(std::string("<ns4:CompNfse").size());
    TNFSe nota;
    TtpXML tipo{};
    std::string tratado;
    ASSERT_TRUE(Provedor().LerXML(nfseXml, nota, tipo, tratado));
    EXPECT_EQ(nota.DataEmissao, c.esperada);
    EXPECT_EQ(nota.Competencia, rtl::EncodeDate(2026, 12, 1));
  }
}

}  // namespace fisco
}  // namespace
}  // namespace orvo::nfse::teste
