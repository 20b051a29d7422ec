#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v1.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using teste::kNsAbrasf1;

::testing::AssertionResult AbrasfV1Contem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

std::string AbrasfV1Alertas(const TNFSeWClass& w) { return w.Gerador.ListaDeAlertas.Text(); }

// A note, its facade and the ABRASF 1.00 writer set up as the note list sets it up.
struct TEscritaAbrasfV1 {
  TNFSe nota;
  TNFSeW facade{&nota};

  explicit TEscritaAbrasfV1(TnfseProvedor provedor, bool completa = true) {
    if (completa) teste::PreencherNotaCompleta(nota);
    facade.SetLayOutXML(loABRASFv1);
    TNFSeWClass& w = Escritor();
    w.Provedor = provedor;
    w.URL = kNsAbrasf1;
    w.Identificador = "id";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_ABRASFv1, FullNoteMatchesTheGoldenRpsAndTheSchema) {
  TEscritaAbrasfV1 e(proABRASFv1);
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(AbrasfV1Alertas(e.Escritor()), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_abrasf_v1.xml"));
  EXPECT_EQ(teste::ValidarRpsAbrasf1(e.Xml(), "abrasf-1.00", "id"), "");
  EXPECT_EQ(e.nota.InfID.ID, "123A1");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "1231.xml");  // the digits of "123A1"
  EXPECT_EQ(e.Escritor().Atributo, std::string(" xmlns=\"") + kNsAbrasf1 + "\"");
}

TEST(TNFSeW_ABRASFv1, EmptyRequiredValueIsAnAlertAndTheXmlStaysComplete) {
  TEscritaAbrasfV1 e(proABRASFv1);
  e.nota.Prestador.Cnpj.clear();
  EXPECT_FALSE(e.facade.GerarXml());
  std::string esperado = teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_abrasf_v1.xml");
  esperado = std::regex_replace(esperado, std::regex("<Cnpj>11222333000181</Cnpj>"), "<Cnpj/>");
  EXPECT_EQ(e.Xml(), esperado);
  EXPECT_EQ(AbrasfV1Alertas(e.Escritor()),
            std::string("TAG:<Rps xmlns=\"") + kNsAbrasf1 +
                "\"><InfRps id=\"123A1\"><Prestador> ID:#34/Cnpj(CNPJ(MF)) - Nenhum valor informado.\r\n");
}

TEST(TNFSeW_ABRASFv1, TooLongValueIsNeverCut) {
  TEscritaAbrasfV1 e(proABRASFv1);
  const std::string longo(120, 'x');
  e.nota.Tomador.RazaoSocial = longo;
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(AbrasfV1Contem(e.Xml(), "<RazaoSocial>" + longo + "</RazaoSocial>"));
  EXPECT_TRUE(AbrasfV1Contem(AbrasfV1Alertas(e.Escritor()),
                             "ID:#38/RazaoSocial(Razão Social ou Nome) - Tamanho maior que o máximo permitido [" +
                                 longo + "]."));
}

TEST(TNFSeW_ABRASFv1, BethaRootWithoutNamespaceAndCashPayment) {
  TEscritaAbrasfV1 e(proBetha);
  e.nota.OutrasInformacoes = "Obs";
  e.nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "778899";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<Rps><InfRps id=\"123A1\">", 0), 0U) << xml;
  EXPECT_TRUE(AbrasfV1Contem(xml, "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento></InfRps>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "<Status>1</Status><OutrasInformacoes>Obs</OutrasInformacoes>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "<InscricaoMunicipal>5566</InscricaoMunicipal><InscricaoEstadual>778899"));
  // The withheld ISS moves after the net value; the discounts follow, the conditional one first, as
  // Betha's types order them.
  e.nota.Servico.Valores.ValorIssRetido = 7;
  EXPECT_TRUE(AbrasfV1Contem(e.Gerar(),
                             "<ValorLiquidoNfse>926.49</ValorLiquidoNfse><ValorIssRetido>7.00</ValorIssRetido>"
                             "<DescontoCondicionado>1.00</DescontoCondicionado>"
                             "<DescontoIncondicionado>2.00</DescontoIncondicionado></Valores>"));
}

TEST(TNFSeW_ABRASFv1, BethaInstalmentsAndPublicaInstalments) {
  TEscritaAbrasfV1 betha(proBetha);
  TCondicaoPagamento& c = betha.nota.CondicaoPagamento;
  c.Condicao = cpAPrazo;
  c.QtdParcela = 2;
  for (int i = 1; i <= 2; ++i) {
    TParcelasCollectionItem* p = c.Parcelas.New();
    p->Condicao = cpCartaoCredito;
    p->Parcela = i;
    p->DataVencimento = rtl::EncodeDate(2026, 4 + i, 10);
    p->Valor = 500;
  }
  EXPECT_TRUE(AbrasfV1Contem(betha.Gerar(),
                             "<CondicaoPagamento><Condicao>A_PRAZO</Condicao><QtdParcela>2</QtdParcela>"
                             "<Parcelas><Parcela>1</Parcela><DataVencimento>10/05/2026</DataVencimento>"
                             "<Valor>500.00</Valor></Parcelas><Parcelas><Parcela>2</Parcela>"
                             "<DataVencimento>10/06/2026</DataVencimento><Valor>500.00</Valor></Parcelas>"
                             "</CondicaoPagamento></InfRps>"));

  TEscritaAbrasfV1 publica(proPublica);
  publica.nota.CondicaoPagamento.Parcelas.Assign(c.Parcelas);
  EXPECT_FALSE(AbrasfV1Contem(publica.Gerar(), "CondicaoPagamento"));  // no instalment count: left out
  publica.nota.CondicaoPagamento.QtdParcela = 2;
  const std::string xml = publica.Gerar();
  EXPECT_TRUE(AbrasfV1Contem(xml,
                             "<CondicaoPagamento><Parcelas><Condicao>5</Condicao><Parcela>1</Parcela>"
                             "<Valor>500.00</Valor><DataVencimento>2026-05-10</DataVencimento></Parcelas>"));
  EXPECT_FALSE(AbrasfV1Contem(xml, "CodigoCnae"));
  EXPECT_FALSE(AbrasfV1Contem(xml, "CodigoTributacaoMunicipio"));
  EXPECT_FALSE(AbrasfV1Contem(xml, "RegimeEspecialTributacao"));
}

TEST(TNFSeW_ABRASFv1, ISSNetNamesAndSchema) {
  TEscritaAbrasfV1 e(proISSNet);
  TNFSeWClass& w = e.Escritor();
  w.URL = "http://www.issnetonline.com.br/webserviceabrasf/vsd";
  w.DefTipos = "tipos_complexos.xsd";
  w.Prefixo4 = "tc:";
  EXPECT_TRUE(e.facade.GerarXml()) << AbrasfV1Alertas(w);
  const std::string& xml = e.Xml();
  EXPECT_EQ(xml.rfind("<Rps xmlns:tc=\"http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_complexos.xsd\">"
                      "<tc:InfRps id=\"123A1\">",
                      0),
            0U)
      << xml;
  EXPECT_TRUE(AbrasfV1Contem(xml, "<tc:MunicipioPrestacaoServico>3550308</tc:MunicipioPrestacaoServico>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "<tc:Cidade>3550308</tc:Cidade><tc:Estado>SP</tc:Estado>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "<tc:Prestador><tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "<tc:ItemListaServico>0107</tc:ItemListaServico>"));
  EXPECT_EQ(teste::ValidarRpsISSNet(xml), "");
}

TEST(TNFSeW_ABRASFv1, NatalTakesTheSendSchemaAndValidatesWithId) {
  TEscritaAbrasfV1 e(proNatal);
  TNFSeWClass& w = e.Escritor();
  w.URL = "http://www.abrasf.org.br/ABRASF/arquivos";
  w.DefTipos = "tipos.xsd";
  w.ServicoEnviar = "nfse.xsd";
  w.Identificador = "Id";
  e.nota.Servico.Valores.BaseCalculo = 0;
  EXPECT_TRUE(e.facade.GerarXml()) << AbrasfV1Alertas(w);
  EXPECT_EQ(w.DefTipos, "/nfse.xsd");
  EXPECT_TRUE(AbrasfV1Contem(e.Xml(), std::string("<Rps xmlns=\"") + kNsAbrasf1 + "\"><InfRps Id=\"123A1\">"));
  EXPECT_TRUE(AbrasfV1Contem(e.Xml(), "<BaseCalculo>0.00</BaseCalculo>"));  // required for this provider
  EXPECT_EQ(teste::ValidarRpsAbrasf1(e.Xml(), "ISSNatal", "Id"), "");
  // The writer the note keeps writes its next RPS with the same namespace (no "//nfse.xsd").
  EXPECT_TRUE(e.facade.GerarXml()) << AbrasfV1Alertas(w);
  EXPECT_EQ(w.DefTipos, "/nfse.xsd");
}

TEST(TNFSeW_ABRASFv1, RootAttributeByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    const char* url;
    const char* defTipos;
    const char* numeroLote;
    const char* raiz;
  };
  const std::vector<Caso> casos = {
      {proABRASFv1, "http://x/a/", "tipos.xsd", "", "<Rps xmlns=\"http://x/a/tipos.xsd\">"},
      {proABRASFv1, "http://x/a", "tipos.xsd", "", "<Rps xmlns=\"http://x/a/tipos.xsd\">"},
      {proABRASFv1, "http://x/a", "", "", "<Rps xmlns=\"http://x/a\">"},
      {proWebISS, "http://x/a", "tipos.xsd", "", "<Rps xmlns=\"http://x/a\">"},
      {proISSDigital, "http://x/a", "", "", "<Rps xmlns=\"http://x/a\">"},
      {proISSDigital, "http://x/a", "", "7", "<Rps Id=\"123\">"},
      {proNFSeBrasil, "http://x/a", "", "", "<Rps>"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(c.provedor);
    e.Escritor().URL = c.url;
    e.Escritor().DefTipos = c.defTipos;
    e.nota.NumeroLote = c.numeroLote;
    SCOPED_TRACE(c.provedor);
    EXPECT_EQ(e.Gerar().rfind(c.raiz, 0), 0U) << e.Xml();
  }
}

TEST(TNFSeW_ABRASFv1, RateByProviderScale) {
  struct Caso {
    TnfseProvedor provedor;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {proGINFES, "<Aliquota>0.0200</Aliquota>"},    {proISSNet, "<Aliquota>2.0000</Aliquota>"},
      {proThema, "<Aliquota>0.0200</Aliquota>"},     {proBHISS, "<Aliquota>0.0200</Aliquota>"},
      {proRJ, "<Aliquota>0.0200</Aliquota>"},        {proRecife, "<Aliquota>2.0000</Aliquota>"},
      {proNFSeBrasil, "<Aliquota>2.00</Aliquota>"},  {proABRASFv1, "<Aliquota>2.0000</Aliquota>"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(c.provedor);
    e.nota.Servico.Valores.Aliquota = 2;
    SCOPED_TRACE(c.provedor);
    EXPECT_TRUE(AbrasfV1Contem(e.Gerar(), c.esperado));
  }
}

// A zero rate is written only where the provider requires the rate.
TEST(TNFSeW_ABRASFv1, ZeroRateByProviderOccurrence) {
  struct Caso {
    TnfseProvedor provedor;
    TnfseSimNao optante;
    const char* esperado;  // empty: left out
  };
  const std::vector<Caso> casos = {
      {proGINFES, snSim, "<Aliquota>0.0000</Aliquota>"}, {proGINFES, snNao, ""},
      {proRecife, snNao, "<Aliquota>0.0000</Aliquota>"}, {proRecife, snSim, ""},
      {proWebISS, snNao, "<Aliquota>0.0000</Aliquota>"}, {proThema, snSim, "<Aliquota>0.0000</Aliquota>"},
      {proNFSeBrasil, snNao, "<Aliquota>0.00</Aliquota>"}, {proAbaco, snNao, ""},
      {proABRASFv1, snNao, ""},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(c.provedor);
    e.nota.Servico.Valores.Aliquota = 0;
    e.nota.OptanteSimplesNacional = c.optante;
    const std::string xml = e.Gerar();
    SCOPED_TRACE(c.provedor);
    if (*c.esperado) {
      EXPECT_TRUE(AbrasfV1Contem(xml, c.esperado));
    } else {
      EXPECT_FALSE(AbrasfV1Contem(xml, "Aliquota>"));
    }
  }
}

TEST(TNFSeW_ABRASFv1, IdentifierAndFileNameByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    const char* id;
    const char* arquivo;
  };
  const std::vector<Caso> casos = {
      {proABRASFv1, "79", "79.xml"}, {proGINFES, "79", "79.xml"},       {proRecife, "rps7", "7.xml"},
      {proSalvador, "rps7", "7.xml"}, {proSmarAPDv1, "rps7", "7.xml"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(c.provedor);
    e.nota.IdentificacaoRps.Numero = "B-7";
    e.nota.IdentificacaoRps.Serie = "9";
    e.Gerar();
    SCOPED_TRACE(c.provedor);
    EXPECT_EQ(e.nota.InfID.ID, c.id);
    EXPECT_EQ(e.Escritor().ObterNomeArquivo(), c.arquivo);
    EXPECT_TRUE(AbrasfV1Contem(e.Xml(), std::string("<InfRps id=\"") + c.id + "\"><IdentificacaoRps><Numero>7<"));
  }
  // NFSeBrasil identifies the RPS information by the RPS number as given.
  TEscritaAbrasfV1 brasil(proNFSeBrasil);
  brasil.nota.IdentificacaoRps.Numero = "B-7";
  EXPECT_TRUE(AbrasfV1Contem(brasil.Gerar(), "<InfRps id=\"B-7\">"));
}

TEST(TNFSeW_ABRASFv1, EmptyTakerIsAnEmptyElementWithoutAlert) {
  for (const char* prefixo : {"", "ns4:"}) {
    TEscritaAbrasfV1 e(proABRASFv1);
    e.Escritor().Prefixo4 = prefixo;
    e.nota.Tomador = TDadosTomador();
    e.nota.Tomador.IdentificacaoTomador.InscricaoMunicipal = "1";  // not one of the five taker values
    EXPECT_TRUE(e.facade.GerarXml()) << AbrasfV1Alertas(e.Escritor());
    EXPECT_TRUE(AbrasfV1Contem(e.Xml(), std::string("<") + prefixo + "Tomador/>"));
  }
  TEscritaAbrasfV1 e(proABRASFv1);
  e.nota.Tomador = TDadosTomador();
  e.Gerar();
  EXPECT_EQ(teste::ValidarRpsAbrasf1(e.Xml(), "abrasf-1.00", "id"), "");
}

TEST(TNFSeW_ABRASFv1, TakerIdentificationAndContactByProvider) {
  // A foreign taker has no identification, except for the providers that always write it.
  TEscritaAbrasfV1 exterior(proABRASFv1);
  exterior.nota.Tomador.Endereco.UF = "EX";
  EXPECT_FALSE(AbrasfV1Contem(exterior.Gerar(), "IdentificacaoTomador"));
  TEscritaAbrasfV1 lexsom(proLexsom);
  lexsom.nota.Tomador.Endereco.UF = "EX";
  lexsom.nota.Tomador.IdentificacaoTomador = TIdentificacaoTomador();
  EXPECT_TRUE(AbrasfV1Contem(lexsom.Gerar(), "<Tomador><IdentificacaoTomador></IdentificacaoTomador><RazaoSocial>"));

  // NFSeBrasil: e-mail and phone straight inside the taker, required; a CNPJ taker.
  TEscritaAbrasfV1 brasil(proNFSeBrasil);
  brasil.nota.Tomador.IdentificacaoTomador.CpfCnpj = "11.444.777/0001-61";
  brasil.nota.Tomador.Contato.Telefone.clear();
  const std::string xml = brasil.Gerar();
  EXPECT_TRUE(AbrasfV1Contem(xml, "<CpfCnpj><Cnpj>11444777000161</Cnpj></CpfCnpj>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "</Endereco><Email>maria@example.com</Email><Telefone/></Tomador>"));
  EXPECT_TRUE(AbrasfV1Contem(AbrasfV1Alertas(brasil.Escritor()), "ID:#46/Telefone(Telefone) - Nenhum valor informado."));
}

TEST(TNFSeW_ABRASFv1, ZeroAmountsLeftOutOrWrittenByOccurrence) {
  TEscritaAbrasfV1 e(proABRASFv1);
  e.nota.Servico.Valores = TValores();
  e.nota.Servico.Valores.IssRetido = stNormal;
  e.nota.Servico.Valores.Aliquota = 5;
  std::string xml = e.Gerar();
  EXPECT_TRUE(AbrasfV1Contem(xml, "<Valores><ValorServicos>0.00</ValorServicos><IssRetido>2</IssRetido>"
                                  "<Aliquota>5.0000</Aliquota></Valores>"));
  EXPECT_EQ(teste::ValidarRpsAbrasf1(xml, "abrasf-1.00", "id"), "");

  TEscritaAbrasfV1 ginfes(proGINFES);
  ginfes.nota.Servico.Valores = TValores();
  ginfes.nota.Servico.Valores.IssRetido = stNormal;
  xml = ginfes.Gerar();
  EXPECT_TRUE(AbrasfV1Contem(xml, "<ValorServicos>0.00</ValorServicos><ValorDeducoes>0.00</ValorDeducoes>"
                                  "<ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorInss>0.00</ValorInss>"
                                  "<ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll><IssRetido>2</IssRetido>"
                                  "<ValorIss>0.00</ValorIss></Valores>"));
}

TEST(TNFSeW_ABRASFv1, WithheldIssPlaceByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {proABRASFv1, "<ValorIss>49.50</ValorIss><ValorIssRetido>7.00</ValorIssRetido>"},
      {proGovBR, "<ValorLiquidoNfse>926.49</ValorLiquidoNfse><ValorIssRetido>7.00</ValorIssRetido>"},
      {proPronim, "<ValorLiquidoNfse>926.49</ValorLiquidoNfse><ValorIssRetido>7.00</ValorIssRetido>"},
      {proNFSeBrasil, ""},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(c.provedor);
    e.nota.Servico.Valores.ValorIssRetido = 7;
    const std::string xml = e.Gerar();
    SCOPED_TRACE(c.provedor);
    if (*c.esperado) {
      EXPECT_TRUE(AbrasfV1Contem(xml, c.esperado));
      EXPECT_EQ(xml.find("<ValorIssRetido>"), xml.rfind("<ValorIssRetido>"));  // in one place only
    } else {
      EXPECT_FALSE(AbrasfV1Contem(xml, "ValorIssRetido"));
    }
  }
}

TEST(TNFSeW_ABRASFv1, DescriptionSemicolonsBecomeTheProvidersLineBreak) {
  struct Caso {
    const char* quebra;
    const char* texto;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {"|", "a;b", "<Discriminacao>a|b</Discriminacao>"},
      {";", "a;b", "<Discriminacao>a;b</Discriminacao>"},
      {"|", "a\r\nb;c", "<Discriminacao>a|b|c</Discriminacao>"},
      {"\\s\\n", "a;b", "<Discriminacao>a\\s\\nb</Discriminacao>"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(proABRASFv1);
    e.Escritor().QuebradeLinha = c.quebra;
    e.nota.Servico.Discriminacao = c.texto;
    SCOPED_TRACE(c.texto);
    EXPECT_TRUE(AbrasfV1Contem(e.Gerar(), c.esperado));
  }
}

TEST(TNFSeW_ABRASFv1, PrefixOnEveryContentElementButTheRoot) {
  TEscritaAbrasfV1 e(proABRASFv1);
  e.Escritor().Prefixo4 = "ns4:";
  EXPECT_TRUE(e.facade.GerarXml());
  const std::string& xml = e.Xml();
  EXPECT_EQ(xml.rfind(std::string("<Rps xmlns:ns4=\"") + kNsAbrasf1 + "\"><ns4:InfRps id=\"123A1\">", 0), 0U) << xml;
  EXPECT_TRUE(xml.ends_with("</ns4:InfRps></Rps>")) << xml;
  // Every start and end tag inside the root carries the prefix.
  const std::string conteudo = xml.substr(xml.find('>') + 1, xml.size() - xml.find('>') - 1 - 6);
  const std::regex semPrefixo("</?(?!ns4:)[A-Za-z]");
  EXPECT_FALSE(std::regex_search(conteudo, semPrefixo)) << conteudo;
  EXPECT_EQ(teste::ValidarRpsAbrasf1(xml, "abrasf-1.00", "id"), "");
}

TEST(TNFSeW_ABRASFv1, CallerTextsAreEscaped) {
  TEscritaAbrasfV1 e(proABRASFv1);
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda> D'Avila";
  e.nota.IdentificacaoRps.Serie = "A\"1";
  e.Gerar();
  EXPECT_TRUE(AbrasfV1Contem(e.Xml(), "<RazaoSocial>Silva &amp; Filhos &lt;Ltda&gt; D&#39;Avila</RazaoSocial>"));
  EXPECT_TRUE(AbrasfV1Contem(e.Xml(), "<InfRps id=\"123A&quot;1\">"));
  e.nota.IdentificacaoRps.Serie = "A1";
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(teste::ValidarRpsAbrasf1(e.Xml(), "abrasf-1.00", "id"), "");

  // The municipality that takes the description as typed still gets the XML characters escaped.
  TEscritaAbrasfV1 rio(proABRASFv1);
  rio.nota.PrestadorServico.Endereco.CodigoMunicipio = "3304557";
  rio.nota.Servico.Discriminacao = "Manutenção  <urgente> & revisão";
  EXPECT_TRUE(rio.facade.GerarXml());
  EXPECT_TRUE(AbrasfV1Contem(rio.Xml(), "<Discriminacao>Manutenção  &lt;urgente&gt; &amp; revisão</Discriminacao>"));
  EXPECT_EQ(teste::ValidarRpsAbrasf1(rio.Xml(), "abrasf-1.00", "id"), "");
}

TEST(TNFSeW_ABRASFv1, ServiceListItemAndOptionalGroupsByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {proBetha, "<ItemListaServico>0107</ItemListaServico>"},
      {proSimplISS, "<ItemListaServico>1.07</ItemListaServico>"},
      {proGINFES, "<ItemListaServico>01.07</ItemListaServico>"},
      {proNFSeBrasil, "</Valores><CodigoTributacaoMunicipio>0107</CodigoTributacaoMunicipio>"
                      "<CodigoCnae>6201501</CodigoCnae><Discriminacao>"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV1 e(c.provedor);
    SCOPED_TRACE(c.provedor);
    EXPECT_TRUE(AbrasfV1Contem(e.Gerar(), c.esperado));
  }

  TEscritaAbrasfV1 obra(proABRASFv1);
  obra.nota.ConstrucaoCivil.CodigoObra = "OB1";
  obra.nota.ConstrucaoCivil.Art = "ART9";
  EXPECT_TRUE(AbrasfV1Contem(obra.Gerar(), "</IntermediarioServico><ConstrucaoCivil><CodigoObra>OB1</CodigoObra>"
                                           "<Art>ART9</Art></ConstrucaoCivil></InfRps>"));
  TEscritaAbrasfV1 sem(proABRASFv1);
  sem.nota.IntermediarioServico = TIdentificacaoIntermediarioServico();
  sem.nota.RpsSubstituido = TIdentificacaoRps();
  sem.nota.RegimeEspecialTributacao = retNenhum;
  const std::string xml = sem.Gerar();
  EXPECT_FALSE(AbrasfV1Contem(xml, "IntermediarioServico"));
  EXPECT_FALSE(AbrasfV1Contem(xml, "RpsSubstituido"));
  EXPECT_FALSE(AbrasfV1Contem(xml, "RegimeEspecialTributacao"));
}

TEST(TNFSeW_ABRASFv1, SimplISSWritesEveryItemAndWarnsAboveTen) {
  TEscritaAbrasfV1 e(proSimplISS);
  for (int i = 0; i < 11; ++i) {
    TItemServicoCollectionItem* item = e.nota.Servico.ItemServico.New();
    item->Descricao = "Item " + std::to_string(i);
    item->Quantidade = 1;
    item->ValorUnitario = 2.5;
  }
  EXPECT_FALSE(e.facade.GerarXml());
  const std::string& xml = e.Xml();
  EXPECT_TRUE(AbrasfV1Contem(xml, "</CodigoMunicipio><ItensServico><Descricao>Item 0</Descricao>"
                                  "<Quantidade>1.00</Quantidade><ValorUnitario>2.5000</ValorUnitario></ItensServico>"));
  EXPECT_TRUE(AbrasfV1Contem(xml, "<Descricao>Item 10</Descricao>"));
  EXPECT_TRUE(AbrasfV1Contem(AbrasfV1Alertas(e.Escritor()),
                             "ID:#33a/ItensServico(Quantidade de Itens na lista) - Número de ocorrências maior "
                             "que o máximo permitido - Máximo 10."));
  e.nota.Servico.ItemServico.Delete(10);
  EXPECT_TRUE(e.facade.GerarXml()) << AbrasfV1Alertas(e.Escritor());
}

TEST(TNFSeW_ABRASFv1, EachRunStartsFromAnEmptyTextAndAlertList) {
  TEscritaAbrasfV1 e(proABRASFv1);
  e.nota.Prestador.Cnpj.clear();
  EXPECT_FALSE(e.facade.GerarXml());
  e.nota.Prestador.Cnpj = "11222333000181";
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_abrasf_v1.xml"));
}

}  // namespace
}  // namespace orvo::nfse_legacy
