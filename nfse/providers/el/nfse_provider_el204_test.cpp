// EL municipalities on ABRASF 2.04 against an EL 2.04 city on the loopback service (TLS with the
// client certificate): the batch as the city reads it (the action, the operation element around
// its request element, header and message in CDATA, the message valid against EL's 2.04 schema,
// every signature verified on the bytes received), the receipt read from "outputXML", the
// writer's options, and the missing address.
#include "nfse/providers/el/nfse_provider_el204.h"
#include "nfse/providers/el/cidade_el204_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace el204 {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kPastaEsquemasEL = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "EL";
const fs::path kEsquemaEL204 = kPastaEsquemasEL / "nfse_v2-04.xsd";

std::string CaminhoEL204(const std::string& chave) { return "/el204/" + chave; }

class EL204NaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(bool comEnderecos = true) {
    TabelaMunicipal t;
    t.provedor = "EL";
    t.versao = "2.04";
    t.codigoIBGE = "1100205";
    t.nome = "Porto Velho";
    t.uf = "RO";
    if (comEnderecos)
      for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) t.homologacao[o.chave] = cidade.Url(CaminhoEL204(o.chave));
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    LigarEsquemaUnico(pasta.path() / "esquemas", kPastaEsquemasEL, "nfse_v2-04.xsd");
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The city's batch operation: the request checked, the message against EL's 2.04 schema with
  // its signatures, answered with the receipt.
  void OferecerLote() {
    OperacaoPropria op;
    op.caminho = CaminhoEL204("Recepcionar");
    op.conferencias = {FormaEL204("RecepcionarLoteRps")};
    op.desempacotar = MensagemEL204("RecepcionarLoteRps");
    op.esquema = kEsquemaEL204;
    op.assinada = true;
    const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
    cidade.OferecerProprio(op, {[respostas](const std::string&) {
      std::string recibo = respostas.Recibo("7", "P-9");
      recibo.erase(0, recibo.find("?>") + 2);
      return orvo::testing::RespostaSoap(11, "ns2:RecepcionarLoteRpsResponse",
                                         std::string("xmlns:ns2=\"") + kNsAbrasf2 + "\"", "outputXML", recibo,
                                         Carga::Escapada);
    }});
  }
  std::string Rps(TNFSe& n) {
    std::string xml, alertas;
    nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(EL204NaPrefeitura, TheProvidersSettings) {
  Preparar();
  auto* p = dynamic_cast<TOrvoNFSeProviderEL204*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal);
  EXPECT_TRUE(p->ConfigAssinar().Rps);
  EXPECT_TRUE(p->ConfigAssinar().LoteRps);
  EXPECT_EQ(p->ConfigWebServices().VersaoDados, "2.04");
  EXPECT_EQ(p->ConfigWebServices().VersaoAtrib, "2.04");
  EXPECT_TRUE(p->ConfigMsgDados().GerarPrestadorLoteRps);
  EXPECT_NE(p->ConfigMsgDados().DadosCabecalho.find("<versaoDados>2.04</versaoDados>"), std::string::npos)
      << p->ConfigMsgDados().DadosCabecalho;
}

// A batch of one note: the city reads it in its shape, validates it, verifies each signature, and
// its receipt is read from "outputXML".
TEST_F(EL204NaPrefeitura, ABatchReachesTheCityValidAndSigned) {
  Preparar();
  OferecerLote();
  nfse.NotasFiscais().Clear();
  PreencherNotaAbrasf2(nfse.NotasFiscais().New()->NFSe());
  nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P-9");
  const auto lotes = cidade.Mensagens(CaminhoEL204("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  size_t assinaturas = 0;
  for (size_t p = lotes[0].find("<Signature "); p != std::string::npos; p = lotes[0].find("<Signature ", p + 1))
    ++assinaturas;
  EXPECT_EQ(assinaturas, 2u);
  EXPECT_EQ(orvo::testing::ConferirEsquema(lotes[0], kEsquemaEL204), "");
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(lotes[0]), "");
}

// The writer's options: rates with two decimals, the taker's Cep always, no taker country, the
// taker as "TomadorServico", the description written once (in its second place).
TEST_F(EL204NaPrefeitura, TheWritersOptions) {
  Preparar();
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.Servico.Valores.Aliquota = 3.5;
  n.Tomador.Endereco.CEP = "";
  const std::string rps = Rps(n);
  EXPECT_NE(rps.find("<Aliquota>3.50</Aliquota>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Cep"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<TomadorServico>"), std::string::npos) << rps;
  EXPECT_EQ(rps.find("<Tomador>"), std::string::npos) << rps;
  const std::string tomador = foundation::ConteudoDaTagXml(rps, "TomadorServico");
  EXPECT_EQ(tomador.find("CodigoPais"), std::string::npos) << tomador;
  EXPECT_EQ(TextosDe(rps, "Discriminacao").size(), 1u);
  const size_t discriminacao = rps.find("<Discriminacao>");
  EXPECT_GT(discriminacao, rps.find("<ItemListaServico>")) << rps;
}

// Without the homologation address the send is one connection error, and nothing is sent.
TEST_F(EL204NaPrefeitura, WithoutTheAddressNothingIsSent) {
  Preparar(false);
  nfse.NotasFiscais().Clear();
  PreencherNotaAbrasf2(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com "
                                "a Prefeitura ou Provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace el204
}  // namespace
}  // namespace orvo::nfse::teste
