// The GestaoISS provider (ABRASF 2.02): its writer (the rate of the Simples Nacional optants, the
// IBS/CBS group closing the declaration of service, the description and the municipality at their
// second places, the item code without formatting) and a batch against a GestaoISS city on the
// loopback service (the ABRASF 2.0x envelope, the 2.02 header, the batch and its RPS signed and
// valid, a reply spread over lines read); the provider's place in the table.
#include "nfse/providers/gestaoiss/nfse_provider_gestaoiss.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace gestaoiss {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const fs::path kEsquemas202 = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.02";
const RespostasAbrasf2 kRespostas{[](const std::string&) { return kNsAbrasf; }, kNsAbrasf};

std::string Caminho(const std::string& chave) { return "/ws/gestaoiss/" + chave; }

class GestaoISSNaPrefeitura : public ::testing::Test {
 protected:
  GestaoISSNaPrefeitura() { LigarEsquemaUnico(esquemas, kEsquemas202, "nfse v2 02.xsd"); }
  void Preparar() {
    TabelaMunicipal t;
    t.provedor = "GestaoISS";
    t.versao = "2.02";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(Caminho(o.chave));
    }
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  TOrvoNFSeProviderGestaoISS202& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderGestaoISS202*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no GestaoISS provider");
    return *p;
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    return n;
  }
  std::string Rps(TNFSe& nota) {
    std::string xml, alertas;
    Provedor().GerarXml(nota, xml, alertas);
    return xml;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }

  orvo::testing::TempDir pasta;
  fs::path esquemas = pasta.path() / "esquemas";
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The writer --------------------------------------------------------------------------------------

// A rate of 0 is written for a Simples Nacional optant and left out otherwise, decided for each
// RPS in turn.
TEST_F(GestaoISSNaPrefeitura, TheRateIsAlwaysWrittenForASimplesNacionalOptant) {
  Preparar();
  const struct {
    TnfseSimNao optante;
    bool comAliquota;
  } casos[] = {{TnfseSimNao::snSim, true}, {TnfseSimNao::snNao, false}, {TnfseSimNao::snSim, true},
               {TnfseSimNao::snNao, false}};
  for (const auto& c : casos) {
    TNFSe& n = NovaNota("42");
    n.OptanteSimplesNacional = c.optante;
    n.Servico.Valores.Aliquota = 0;
    const std::string xml = Rps(n);
    EXPECT_EQ(xml.find("<Aliquota>") != std::string::npos, c.comAliquota) << xml;
  }
}

// With IBS/CBS data the group is the declaration's last child, not part of "Valores"; without it
// there is none. The item code goes without formatting, the description and the municipality at
// their second places.
TEST_F(GestaoISSNaPrefeitura, TheIbsCbsGroupClosesTheDeclaration) {
  Preparar();
  TNFSe& n = NovaNota("42");
  n.Servico.ItemListaServico = "01.07";
  EXPECT_EQ(Rps(n).find("IBSCBS"), std::string::npos);
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  const std::string xml = Rps(n);
  EXPECT_NE(xml.find("</IBSCBS></InfDeclaracaoPrestacaoServico>"), std::string::npos) << xml;
  const size_t valores = xml.find("</Valores>");
  ASSERT_NE(valores, std::string::npos);
  EXPECT_GT(xml.find("<IBSCBS>"), valores);
  EXPECT_NE(xml.find("<ItemListaServico>0107</ItemListaServico>"), std::string::npos) << xml;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<Servico>[\\s\\S]*</Servico>")));
  const std::string s = m.str();
  EXPECT_LT(s.find("<ItemListaServico>"), s.find("<Discriminacao>"));
  EXPECT_LT(s.find("<Discriminacao>"), s.find("<CodigoMunicipio>"));
}

// ---- The city ------------------------------------------------------------------------------------------

// A batch of two RPS: the ABRASF 2.0x envelope and action, the header of version 2.02, the RPS and
// the batch signed and valid against the layout's 2.02 schema; the receipt, spread over lines
// with blanks between its tags, read.
TEST_F(GestaoISSNaPrefeitura, ABatchOfTwoRpsSignedAndValid) {
  Preparar();
  cidade.Oferecer(OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave("Recepcionar"), Caminho("Recepcionar"),
                                          esquemas / "nfse.xsd", true),
                  {[](const std::string&) {
                    return std::regex_replace(kRespostas.Recibo("7", "PROT-202"), std::regex("><"), ">\n   <");
                  }});
  // The layout's 2.02 schema has no NBS code.
  NovaNota("42").Servico.CodigoNBS.clear();
  NovaNota("43").Servico.CodigoNBS.clear();
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PROT-202");

  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://nfse.abrasf.org.br/RecepcionarLoteRps"));
  bool comCabecalho = false;
  for (const auto& p : cidade.Servico.Requests())
    comCabecalho |= p.body.find("<nfseCabecMsg>&lt;cabecalho versao=&quot;2.02&quot;") != std::string::npos &&
                    p.body.find("&lt;versaoDados&gt;2.02&lt;/versaoDados&gt;") != std::string::npos;
  EXPECT_TRUE(comCabecalho);
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  size_t assinaturas = 0;
  for (size_t p = mensagens[0].find("<Signature "); p != std::string::npos; p = mensagens[0].find("<Signature ", p + 1))
    ++assinaturas;
  EXPECT_EQ(assinaturas, 3u);
}

}  // namespace gestaoiss
}  // namespace
}  // namespace orvo::nfse::teste
