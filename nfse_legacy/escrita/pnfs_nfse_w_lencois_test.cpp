#include "nfse_legacy/escrita/pnfs_nfse_w_lencois.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: its RPS is checked against a hand-written golden and for
// well-formedness.

::testing::AssertionResult LencoisContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the Lencois writer as the note list sets them up; every value the layout
// writes is filled and fits, for a provider that does not opt for Simples Nacional and a service
// rendered in another municipality than the provider's, its ISS withheld by the taker.
struct TEscritaLencois {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaLencois() {
    teste::PreencherNotaCompleta(nota);
    nota.Numero = "42";
    nota.Servico.Descricao = "Manutencao de sistemas";
    nota.Servico.MunicipioIncidencia = 3526902;
    nota.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    nota.Servico.ResponsavelRetencao = ptTomador;
    nota.Servico.Valores.IssRetido = stRetencao;
    facade.SetLayOutXML(loLencois);
    Escritor().URL = "http://x.test/ns/";
    Escritor().ServicoEnviar = "lote.xsd";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_Lencois, FullNoteMatchesTheGolden) {
  TEscritaLencois e;
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_lencois.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_EQ(e.nota.InfID.ID, "123A1");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "1231.xml");
}

TEST(TNFSeW_Lencois, NamespaceFromTheUrlAndTheSendSchema) {
  struct Caso {
    const char* url;
    const char* servico;
    const char* raiz;
  };
  for (const Caso& c : {Caso{"http://x.test/ns/", "lote.xsd", "<Nota xmlns=\"http://x.test/ns/lote.xsd\">"},
                        Caso{"http://x.test/ns", "lote.xsd", "<Nota xmlns=\"http://x.test/ns/lote.xsd\">"},
                        Caso{"http://x.test/ns", "", "<Nota xmlns=\"http://x.test/ns\">"}}) {
    SCOPED_TRACE(std::string(c.url) + " " + c.servico);
    TEscritaLencois e;
    e.Escritor().URL = c.url;
    e.Escritor().ServicoEnviar = c.servico;
    e.Escritor().DefTipos = "antigo.xsd";  // rebuilt by every run
    EXPECT_EQ(e.Gerar().rfind(c.raiz, 0), 0u);
    // A second run gives the same root.
    EXPECT_EQ(e.Gerar().rfind(c.raiz, 0), 0u);
  }
  TEscritaLencois e;
  e.Escritor().Prefixo4 = "ns1:";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<ns1:Nota xmlns:ns1=\"http://x.test/ns/lote.xsd\"><ns1:Versao>1.1</ns1:Versao>", 0), 0u);
  EXPECT_TRUE(LencoisContem(xml, "<ns1:Tomador><ns1:CPF_CNPJ>"));
  EXPECT_TRUE(LencoisContem(xml, "</ns1:RecolhimentoFora></ns1:Nota>"));
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
}

TEST(TNFSeW_Lencois, TakerGroupEmptyElementOrWithoutDocumentAbroad) {
  TEscritaLencois vazio;
  vazio.nota.Tomador = TDadosTomador();
  vazio.nota.Tomador.Endereco.Numero = "10";  // not among the taker data that count
  EXPECT_TRUE(vazio.facade.GerarXml());
  EXPECT_TRUE(LencoisContem(vazio.Xml(), "</PASNF><Tomador/><CidadeExecucao>"));
  EXPECT_EQ(vazio.Alertas(), "");

  TEscritaLencois exterior;
  exterior.nota.Tomador.Endereco.UF = "EX";
  EXPECT_TRUE(LencoisContem(exterior.Gerar(), "<Tomador><Nome>Maria da Silva</Nome>"));

  TEscritaLencois soEmail;
  soEmail.nota.Tomador = TDadosTomador();
  soEmail.nota.Tomador.Contato.Email = "a@example.com";
  EXPECT_FALSE(soEmail.facade.GerarXml());
  EXPECT_TRUE(LencoisContem(soEmail.Xml(), "<Tomador><CPF_CNPJ/><Endereco><Logradouro/><Numero/><Complemento/>"
                                           "<Bairro/><Municipio/></Endereco><Email>a@example.com</Email>"));
  EXPECT_TRUE(LencoisContem(soEmail.Alertas(), "CPF_CNPJ() - Nenhum valor informado."));
}

TEST(TNFSeW_Lencois, PrivateFlagByTheProvidersDocument) {
  for (const auto& [cnpj, particular] :
       {std::pair{"11.222.333/0001-81", "<Particular>0</Particular>"},
        std::pair{"123.456.789-09", "<Particular>1</Particular>"}}) {
    SCOPED_TRACE(cnpj);
    TEscritaLencois e;
    e.nota.Prestador.Cnpj = cnpj;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = "11444777000161";
    EXPECT_TRUE(LencoisContem(e.Gerar(), particular));
  }
}

TEST(TNFSeW_Lencois, FederalValuesForNonOptantsAndTaxDueElsewhere) {
  TEscritaLencois e;
  e.nota.OptanteSimplesNacional = snSim;
  e.nota.Servico.MunicipioIncidencia = 0;
  std::string xml = e.Gerar();
  EXPECT_EQ(xml.find("<ValorPIS>"), std::string::npos);
  EXPECT_EQ(xml.find("<ValorCOFINS>"), std::string::npos);
  EXPECT_TRUE(LencoisContem(xml, "<Aliquota>5.000000</Aliquota><RetencaoIRRF>15.00</RetencaoIRRF>"));
  EXPECT_TRUE(LencoisContem(xml, "<RetencaoPIS>6.50</RetencaoPIS><RetencaoCOFINS>30.00</RetencaoCOFINS>"));
  EXPECT_TRUE(LencoisContem(xml, "<TributacaoISS>0</TributacaoISS></Nota>"));

  e.nota.Servico.MunicipioIncidencia = -1;
  EXPECT_EQ(e.Gerar().find("RecolhimentoFora"), std::string::npos);
  e.nota.Servico.MunicipioIncidencia = 3526902;
  e.nota.Servico.Valores.IssRetido = stNormal;
  EXPECT_TRUE(LencoisContem(e.Gerar(), "<RecolhimentoFora><Aliquota>5.000000</Aliquota><Obrigacao>0</Obrigacao>"));
  // A service of the provider's own municipality, or one whose provider names none, collects
  // nothing elsewhere.
  e.nota.Servico.MunicipioIncidencia = 3550308;
  EXPECT_EQ(e.Gerar().find("RecolhimentoFora"), std::string::npos);
  e.nota.Servico.MunicipioIncidencia = 3526902;
  e.nota.PrestadorServico.Endereco.CodigoMunicipio.clear();
  EXPECT_EQ(e.Gerar().find("RecolhimentoFora"), std::string::npos);
}

TEST(TNFSeW_Lencois, CallerTextsAreEscapedAndDataProblemsAreAlerts) {
  TEscritaLencois e;
  e.nota.Servico.Descricao = "Pecas & <servicos>";
  e.nota.Prestador.InscricaoMunicipal = "1234567";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(LencoisContem(e.Xml(), "<Descricao>Pecas &amp; &lt;servicos&gt;</Descricao>"));
  EXPECT_TRUE(LencoisContem(e.Xml(), "<InscricaoMunicipal>1234567</InscricaoMunicipal>"));
  EXPECT_TRUE(LencoisContem(e.Alertas(), "InscricaoMunicipal() - Tamanho maior que o máximo permitido [1234567]"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
