#include "nfse_legacy/escrita/pnfs_nfse_w_agili.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

// Agili's stored schema does not compile in libxml2, so its RPS is checked against hand-written
// goldens, for well-formedness, and by reading it back with the Agili reader.

::testing::AssertionResult AgiliContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note with every group the layout writes, its facade and the Agili writer set up as the note
// list does: namespace, send schema and identifier of the provider file, and the version.
struct TEscritaAgili {
  TNFSe nota;
  TNFSeW facade{&nota};

  explicit TEscritaAgili(TVersaoNFSe versao) {
    teste::PreencherNotaCompletaAbrasf2(nota);
    nota.IdentificacaoRps.Numero = "00034";
    nota.IdentificacaoRps.Serie = "Q";
    nota.Prestador.ChaveAcesso = "0123456789abcdef0123456789abcdef";
    nota.PrestadorServico.Endereco.CodigoMunicipio = "5103403";
    nota.Servico.CodigoCnae = "4751201";
    nota.Servico.NumeroProcesso = "PROC-7";
    nota.Tomador.Endereco.TipoLogradouro = "Rua";
    nota.Tomador.Endereco.xMunicipio = "Sao Paulo";
    nota.Tomador.Endereco.xPais = "Brasil";
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
    nota.OutrasInformacoes = "Pedido 77";
    for (const char* codigo : {"09.05", "1705"}) {
      TItemServicoCollectionItem& item = *nota.Servico.ItemServico.New();
      item.CodLCServ = codigo;
      item.Discriminacao = std::string("Servico ") + codigo + ";Mensal";
      item.Quantidade = 2;
      item.ValorUnitario = 250;
      item.DescontoIncondicionado = 1;
    }
    facade.SetLayOutXML(loAgili);
    TNFSeWClass& w = Escritor();
    w.VersaoNFSe = versao;
    w.URL = "http://x.test/ns";
    w.ServicoEnviar = "e.xsd";
    w.Identificador = "Id";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

// Layout 1.00 sizes its codes to one character while Agili's codes have two, so these alerts
// come with every 1.00 RPS of the full note (one CNAE alert per item: the masked CNAE has 11).
constexpr const char* kAgiliAlertasV1 =
    "TAG:<Rps xmlns=\"http://x.test/ns/e.xsd\"><InfDeclaracaoPrestacaoServico><Rps Id=\"rps00034Q\">"
    "<IdentificacaoRps> ID:#3/Tipo(Tipo do RPS) - Tamanho maior que o máximo permitido [-2].\r\n"
    "TAG:<Rps xmlns=\"http://x.test/ns/e.xsd\"><InfDeclaracaoPrestacaoServico>"
    "<ResponsavelISSQN> ID:/Codigo() - Tamanho maior que o máximo permitido [-1].\r\n"
    "TAG:<Rps xmlns=\"http://x.test/ns/e.xsd\"><InfDeclaracaoPrestacaoServico>"
    "<ExigibilidadeISSQN> ID:/Codigo() - Tamanho maior que o máximo permitido [-1].\r\n"
    "TAG:<Rps xmlns=\"http://x.test/ns/e.xsd\"><InfDeclaracaoPrestacaoServico>"
    "<ListaServico><DadosServico> ID:#30/CodigoCnae() - Tamanho maior que o máximo permitido [47.5.1-2.01].\r\n"
    "TAG:<Rps xmlns=\"http://x.test/ns/e.xsd\"><InfDeclaracaoPrestacaoServico>"
    "<ListaServico><DadosServico> ID:#30/CodigoCnae() - Tamanho maior que o máximo permitido [47.5.1-2.01].\r\n";

TEST(TNFSeW_Agili, FullNoteOfBothLayoutsMatchesTheGoldens) {
  TEscritaAgili v2(ve200);
  EXPECT_TRUE(v2.facade.GerarXml());
  EXPECT_EQ(v2.Alertas(), "");
  EXPECT_EQ(v2.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_agili_v2.xml"));
  EXPECT_EQ(teste::XmlMalFormado(v2.Xml()), "");
  EXPECT_EQ(v2.nota.InfID.ID, "00034Q");
  EXPECT_EQ(v2.Escritor().ObterNomeArquivo(), "00034.xml");

  TEscritaAgili v1(ve100);
  EXPECT_FALSE(v1.facade.GerarXml());
  EXPECT_EQ(v1.Alertas(), kAgiliAlertasV1);
  EXPECT_EQ(v1.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_agili_v1.xml"));
  EXPECT_EQ(teste::XmlMalFormado(v1.Xml()), "");
}

TEST(TNFSeW_Agili, RpsIdentifierAndFileName) {
  TEscritaAgili e(ve200);
  e.nota.IdentificacaoRps.Numero = "RPS-00034";
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<Rps Id=\"rps00034Q\"><IdentificacaoRps><Numero>00034</Numero>"));
  EXPECT_EQ(e.nota.InfID.ID, "00034Q");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "00034.xml");

  // Without an identifier the inner RPS opens plain.
  e.Escritor().Identificador.clear();
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"));

  // The caller's series never ends the attribute.
  e.Escritor().Identificador = "Id";
  e.nota.IdentificacaoRps.Serie = "A\"&";
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<Rps Id=\"rps00034A&quot;&amp;\">"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
}

TEST(TNFSeW_Agili, NamespaceFromUrlAndSendSchema) {
  struct Caso {
    const char* url;
    const char* servico;
    const char* raiz;
  };
  for (const Caso& c : {Caso{"http://x.test/ns", "e.xsd", "<Rps xmlns=\"http://x.test/ns/e.xsd\">"},
                        Caso{"http://x.test/ns/", "e.xsd", "<Rps xmlns=\"http://x.test/ns/e.xsd\">"},
                        Caso{"http://x.test/ns", "", "<Rps xmlns=\"http://x.test/ns\">"}}) {
    SCOPED_TRACE(std::string(c.url) + " + " + c.servico);
    TEscritaAgili e(ve200);
    e.Escritor().URL = c.url;
    e.Escritor().ServicoEnviar = c.servico;
    e.facade.GerarXml();
    // A second run starts again from the send schema: never a second "/".
    EXPECT_EQ(e.Gerar().rfind(c.raiz, 0), 0U) << e.Xml();
  }
}

TEST(TNFSeW_Agili, PrefixOnEveryElementIncludingTheRoot) {
  for (TVersaoNFSe versao : {ve100, ve200}) {
    SCOPED_TRACE(versao);
    TEscritaAgili e(versao);
    e.Escritor().Prefixo4 = "ns1:";
    const std::string xml = e.Gerar();
    EXPECT_EQ(xml.rfind("<ns1:Rps xmlns:ns1=\"http://x.test/ns/e.xsd\"><ns1:InfDeclaracaoPrestacaoServico>", 0), 0U)
        << xml;
    EXPECT_TRUE(AgiliContem(xml, "<ns1:Rps Id=\"rps00034Q\"><ns1:IdentificacaoRps><ns1:Numero>00034</ns1:Numero>"));
    EXPECT_TRUE(AgiliContem(xml, "<ns1:ValorDesconto>1.00</ns1:ValorDesconto></ns1:DadosServico>"));
    EXPECT_EQ(xml.size() - xml.rfind("</ns1:Rps>"), std::string("</ns1:Rps>").size());
    // Every element name carries the prefix.
    for (size_t p = xml.find('<'); p != std::string::npos; p = xml.find('<', p + 1)) {
      const size_t nome = xml[p + 1] == '/' ? p + 2 : p + 1;
      EXPECT_EQ(xml.compare(nome, 4, "ns1:"), 0) << xml.substr(p, 40);
    }
    EXPECT_EQ(teste::XmlMalFormado(xml), "");
  }
}

TEST(TNFSeW_Agili, LawItemOfTheServiceCode) {
  struct Caso {
    const char* codigo;
    const char* item;
  };
  for (const Caso& c : {Caso{"09.05", "9.05"}, Caso{"1705", "17.05"}, Caso{"01.07", "1.07"}, Caso{"14.01", "14.01"},
                        Caso{"", "0"}, Caso{"7", "7"}, Caso{"item", "0"}, Caso{"99999999999", "0"}}) {
    SCOPED_TRACE(c.codigo);
    for (TVersaoNFSe versao : {ve100, ve200}) {
      TEscritaAgili e(versao);
      e.nota.Servico.ItemServico[0]->CodLCServ = c.codigo;
      EXPECT_TRUE(AgiliContem(e.Gerar(), std::string("<ItemLei116>") + c.item + "</ItemLei116>"));
    }
  }
}

TEST(TNFSeW_Agili, CnaeMaskedInLayout100Only) {
  struct Caso {
    TVersaoNFSe versao;
    const char* cnae;
    const char* atividade;
  };
  for (const Caso& c : {Caso{ve100, "4751201", "47.5.1-2.01"}, Caso{ve100, "4751-2/01", "47.5.1-2.01"},
                        Caso{ve100, "475120", "475120"}, Caso{ve200, "4751-2/01", "4751-2/01"}}) {
    SCOPED_TRACE(c.cnae);
    TEscritaAgili e(c.versao);
    e.nota.Servico.CodigoTributacaoMunicipio.clear();
    e.nota.Servico.CodigoCnae = c.cnae;
    EXPECT_TRUE(AgiliContem(e.Gerar(), std::string("<CodigoAtividadeEconomica>") + c.atividade +
                                           "</CodigoAtividadeEconomica>"));
  }
  // The municipal code, when given, is the activity of both layouts.
  TEscritaAgili e(ve100);
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<CodigoAtividadeEconomica>0107</CodigoAtividadeEconomica>"));
}

TEST(TNFSeW_Agili, CnaeAfterTheActivityOnlyForVersion200) {
  struct Caso {
    TVersaoNFSe versao;
    bool cnae;
  };
  for (const Caso& c : {Caso{ve200, true}, Caso{ve110, false}, Caso{ve100, false}}) {
    SCOPED_TRACE(c.versao);
    TEscritaAgili e(c.versao);
    EXPECT_EQ(e.Gerar().find("</CodigoAtividadeEconomica><CodigoCnae>4751201</CodigoCnae>") != std::string::npos,
              c.cnae)
        << e.Xml();
  }
}

TEST(TNFSeW_Agili, ProviderMunicipalityNamesTheActivityAndShapesTheItems) {
  struct Caso {
    TVersaoNFSe versao;
    const char* municipio;
    const char* atividade;
    bool cnaeNaNota;      // CodigoCnae after the activity
    bool cnaeNoItem;      // CodigoCnae in each item (1.00)
    bool itemLei116;      // ItemLei116 in each item
  };
  for (const Caso& c : {
           Caso{ve200, "5103403", "CodigoAtividadeEconomica", true, false, true},
           Caso{ve200, "1505031", "CodigoCnaeAtividadeEconomica", true, false, true},
           Caso{ve200, "5104526", "CodigoCnaeAtividadeEconomica", true, false, true},
           Caso{ve200, "5105150", "ItemLei116AtividadeEconomica", false, false, false},
           Caso{ve200, "5107305", "ItemLei116AtividadeEconomica", true, false, true},
           Caso{ve100, "5103403", "CodigoAtividadeEconomica", false, true, true},
           Caso{ve100, "1505031", "CodigoCnaeAtividadeEconomica", false, false, false},
           Caso{ve100, "5104526", "CodigoCnaeAtividadeEconomica", false, false, true},
           Caso{ve100, "5105150", "ItemLei116AtividadeEconomica", false, false, false},
           Caso{ve100, "5107305", "ItemLei116AtividadeEconomica", false, true, true},
       }) {
    SCOPED_TRACE(std::string(c.municipio) + (c.versao == ve100 ? " 1.00" : " 2.00"));
    TEscritaAgili e(c.versao);
    e.nota.PrestadorServico.Endereco.CodigoMunicipio = c.municipio;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(AgiliContem(xml, std::string("<") + c.atividade + ">0107</" + c.atividade + ">"));
    EXPECT_EQ(xml.find("<CodigoCnae>4751201</CodigoCnae>") != std::string::npos, c.cnaeNaNota);
    EXPECT_EQ(xml.find("<CodigoCnae>47.5.1-2.01</CodigoCnae>") != std::string::npos, c.cnaeNoItem);
    EXPECT_EQ(xml.find("<ItemLei116>") != std::string::npos, c.itemLei116);
  }
}

// A provider municipality that is no number never stops the writing with a bare conversion error
// and a cut document: it is an alert naming it, and the document is complete.
TEST(TNFSeW_Agili, ProviderMunicipalityThatIsNoNumberIsAnAlert) {
  for (const char* municipio : {"", "abc", "51O5150"}) {
    for (TVersaoNFSe versao : {ve100, ve200}) {
      SCOPED_TRACE(std::string("[") + municipio + "] " + (versao == ve100 ? "1.00" : "2.00"));
      TEscritaAgili e(versao);
      e.nota.PrestadorServico.Endereco.CodigoMunicipio = municipio;
      bool ok = true;
      ASSERT_NO_THROW(ok = e.facade.GerarXml());
      EXPECT_FALSE(ok);
      const std::string& xml = e.Xml();
      EXPECT_TRUE(AgiliContem(xml, "<CodigoAtividadeEconomica/>"));
      EXPECT_TRUE(AgiliContem(e.Alertas(), std::string("ID:/CodigoMunicipio(Código do município do prestador) - "
                                                       "Código do município do prestador inválido: \"") +
                                               municipio + "\"."));
      // The items take the rows of any other municipality, and the document is whole.
      EXPECT_TRUE(AgiliContem(xml, "<ItemLei116>17.05</ItemLei116>"));
      EXPECT_EQ(xml.size() - xml.rfind("</InfDeclaracaoPrestacaoServico></Rps>"),
                std::string("</InfDeclaracaoPrestacaoServico></Rps>").size());
      EXPECT_EQ(teste::XmlMalFormado(xml), "");
    }
  }
}

TEST(TNFSeW_Agili, Layout100CodeTables) {
  struct Caso {
    const char* nome;
    void (*preparar)(TNFSe&);
    const char* esperado;
  };
  for (const Caso& c : {
           Caso{"trRPS", [](TNFSe& n) { n.IdentificacaoRps.Tipo = trRPS; }, "<Tipo>-2</Tipo>"},
           Caso{"trNFConjugada", [](TNFSe& n) { n.IdentificacaoRps.Tipo = trNFConjugada; }, "<Tipo>-4</Tipo>"},
           Caso{"trCupom", [](TNFSe& n) { n.IdentificacaoRps.Tipo = trCupom; }, "<Tipo>-5</Tipo>"},
           Caso{"trNone", [](TNFSe& n) { n.IdentificacaoRps.Tipo = trNone; }, "<Tipo/>"},
           Caso{"retEstimativa", [](TNFSe& n) { n.RegimeEspecialTributacao = retEstimativa; },
                "<RegimeEspecialTributacao><Codigo>-2</Codigo></RegimeEspecialTributacao>"},
           Caso{"retCooperativa", [](TNFSe& n) { n.RegimeEspecialTributacao = retCooperativa; },
                "<RegimeEspecialTributacao><Codigo>-4</Codigo></RegimeEspecialTributacao>"},
           Caso{"retMicroempresarioIndividual",
                [](TNFSe& n) { n.RegimeEspecialTributacao = retMicroempresarioIndividual; },
                "<RegimeEspecialTributacao><Codigo>-5</Codigo></RegimeEspecialTributacao>"},
           Caso{"retMicroempresarioEmpresaPP",
                [](TNFSe& n) { n.RegimeEspecialTributacao = retMicroempresarioEmpresaPP; },
                "<RegimeEspecialTributacao><Codigo>-6</Codigo></RegimeEspecialTributacao>"},
           Caso{"ptTomador", [](TNFSe& n) { n.Servico.ResponsavelRetencao = ptTomador; },
                "<ResponsavelISSQN><Codigo>-1</Codigo></ResponsavelISSQN>"},
           Caso{"rtIntermediario", [](TNFSe& n) { n.Servico.ResponsavelRetencao = rtIntermediario; },
                "<ResponsavelISSQN><Codigo>-2</Codigo></ResponsavelISSQN>"},
           Caso{"rtPrestador", [](TNFSe& n) { n.Servico.ResponsavelRetencao = rtPrestador; },
                "<ResponsavelISSQN><Codigo>-3</Codigo></ResponsavelISSQN>"},
           Caso{"exiExigivel", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiExigivel; },
                "<ExigibilidadeISSQN><Codigo>-1</Codigo>"},
           Caso{"exiNaoIncidencia", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiNaoIncidencia; },
                "<ExigibilidadeISSQN><Codigo>-2</Codigo>"},
           Caso{"exiIsencao", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiIsencao; },
                "<ExigibilidadeISSQN><Codigo>-3</Codigo>"},
           Caso{"exiExportacao", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiExportacao; },
                "<ExigibilidadeISSQN><Codigo>-4</Codigo>"},
           Caso{"exiImunidade", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiImunidade; },
                "<ExigibilidadeISSQN><Codigo>-5</Codigo>"},
           Caso{"exiSuspensaDecisaoJudicial", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiSuspensaDecisaoJudicial; },
                "<ExigibilidadeISSQN><Codigo>-6</Codigo>"},
           Caso{"exiSuspensaProcessoAdministrativo",
                [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiSuspensaProcessoAdministrativo; },
                "<ExigibilidadeISSQN><Codigo>-7</Codigo>"},
           Caso{"exiISSFixo", [](TNFSe& n) { n.Servico.ExigibilidadeISS = exiISSFixo; },
                "<ExigibilidadeISSQN><Codigo>-8</Codigo>"},
           Caso{"snSim", [](TNFSe& n) { n.OptanteSimplesNacional = snSim; n.OptanteMEISimei = snSim; },
                "<OptanteSimplesNacional>1</OptanteSimplesNacional><OptanteMEISimei>1</OptanteMEISimei>"},
           Caso{"retido", [](TNFSe& n) { n.Servico.Valores.IssRetido = stRetencao; },
                "<ISSQNRetido>1</ISSQNRetido>"},
           Caso{"substituicao", [](TNFSe& n) { n.Servico.Valores.IssRetido = stSubstituicao; },
                "<ISSQNRetido>0</ISSQNRetido>"},
       }) {
    SCOPED_TRACE(c.nome);
    TEscritaAgili e(ve100);
    c.preparar(e.nota);
    EXPECT_TRUE(AgiliContem(e.Gerar(), c.esperado));
  }
  // A regime without a code writes no regime group.
  for (const TnfseRegimeEspecialTributacao regime : {retNenhum, retMicroempresaMunicipal, retSimplesNacional}) {
    TEscritaAgili e(ve100);
    e.nota.RegimeEspecialTributacao = regime;
    EXPECT_EQ(e.Gerar().find("RegimeEspecialTributacao"), std::string::npos) << regime;
  }
}

TEST(TNFSeW_Agili, Layout200CodesAndWithholdingParty) {
  TEscritaAgili e(ve200);
  e.nota.RegimeEspecialTributacao = retEstimativa;
  e.nota.Servico.ExigibilidadeISS = exiIsencao;
  e.nota.IdentificacaoRps.Tipo = trCupom;
  e.nota.Servico.ResponsavelRetencao = rtIntermediario;
  std::string xml = e.Gerar();
  EXPECT_TRUE(AgiliContem(xml, "<Tipo>3</Tipo>"));
  EXPECT_TRUE(AgiliContem(xml, "<RegimeEspecialTributacao>2</RegimeEspecialTributacao>"));
  EXPECT_TRUE(AgiliContem(xml, "<ExigibilidadeIss>3</ExigibilidadeIss>"));
  // Not withheld: no withholding party.
  EXPECT_TRUE(AgiliContem(xml, "<IssRetido>0</IssRetido><CodigoAtividadeEconomica>"));

  e.nota.Servico.ResponsavelRetencao = rtPrestador;
  for (const TnfseSituacaoTributaria retido : {stRetencao, stSubstituicao}) {
    e.nota.Servico.Valores.IssRetido = retido;
    EXPECT_TRUE(AgiliContem(e.Gerar(), std::string("<IssRetido>") + (retido == stRetencao ? "1" : "0") +
                                           "</IssRetido><ResponsavelRetencao>2</ResponsavelRetencao>"
                                           "<CodigoAtividadeEconomica>"));
  }
  // The intermediary has no code in this layout: the optional element is left out.
  e.nota.Servico.ResponsavelRetencao = rtIntermediario;
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<IssRetido>0</IssRetido><CodigoAtividadeEconomica>"));
}

TEST(TNFSeW_Agili, ForeignTakerHasNoIdentificationAndAnAddressAbroad) {
  for (TVersaoNFSe versao : {ve100, ve200}) {
    SCOPED_TRACE(versao);
    TEscritaAgili e(versao);
    TEndereco& t = e.nota.Tomador.Endereco;
    t.UF = "EX";
    t.Endereco = "5th Avenue 100";
    t.CodigoPais = 2496;
    t.xPais = "Estados Unidos";
    const std::string xml = e.Gerar();
    EXPECT_TRUE(AgiliContem(xml, "<DadosTomador><RazaoSocial>Maria da Silva</RazaoSocial><LocalEndereco>2"
                                 "</LocalEndereco><EnderecoExterior><Descricao>5th Avenue 100</Descricao><Pais>"
                                 "<CodigoPaisBacen>2496</CodigoPaisBacen><Descricao>Estados Unidos</Descricao></Pais>"
                                 "</EnderecoExterior><Contato>"));
    EXPECT_EQ(xml.find("IdentificacaoTomador"), std::string::npos);
    EXPECT_EQ(xml.find("12345678909"), std::string::npos);
  }
}

TEST(TNFSeW_Agili, TakerWithoutDataIsAnEmptyElementWithoutAlert) {
  TEscritaAgili e(ve200);
  e.nota.Tomador = TDadosTomador();
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_TRUE(AgiliContem(e.Xml(), "</IdentificacaoPrestador><Tomador/><Intermediario>"));
  EXPECT_EQ(e.Xml().find("DadosTomador"), std::string::npos);

  // Any one of the five values makes it a taker.
  e.nota.Tomador.Contato.Email = "a@b.c";
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<DadosTomador><IdentificacaoTomador><CpfCnpj><Cpf/></CpfCnpj>"));
}

TEST(TNFSeW_Agili, IssToCollectOnlyForANonOptant) {
  TEscritaAgili e(ve100);
  e.nota.OptanteSimplesNacional = snNao;
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<ValorISSQNCalculado>49.50</ValorISSQNCalculado><ValorISSQNRecolher>49.50"
                                     "</ValorISSQNRecolher><ValorDeducaoConstCivil>"));
  e.nota.OptanteSimplesNacional = snSim;
  EXPECT_TRUE(AgiliContem(e.Gerar(), "<ValorISSQNCalculado>49.50</ValorISSQNCalculado><ValorDeducaoConstCivil>"));
}

TEST(TNFSeW_Agili, DigitalKeyNeverInTheAlerts) {
  TEscritaAgili e(ve200);
  e.nota.Prestador.ChaveAcesso = "segredo-curto";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(AgiliContem(e.Xml(), "<ChaveDigital>segredo-curto</ChaveDigital>"));
  EXPECT_TRUE(AgiliContem(e.Alertas(), "ChaveDigital() - Tamanho menor que o mínimo permitido [***]."));
  EXPECT_EQ(e.Alertas().find("segredo-curto"), std::string::npos);
}

TEST(TNFSeW_Agili, LineBreakMarkerAndSubstitutedNote) {
  TEscritaAgili e(ve100);
  e.Escritor().QuebradeLinha = "|";
  e.nota.NfseSubstituida = "NF-2026/15";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(AgiliContem(xml, "<Discriminacao>Servico 1705|Mensal</Discriminacao>"));
  EXPECT_TRUE(AgiliContem(xml, "</IdentificacaoPrestador><NfseSubstituida>202615</NfseSubstituida><Rps Id="));
}

// The Agili reader reads back what both sides carry.
TEST(TNFSeW_Agili, WrittenRpsReadsBack) {
  struct Caso {
    TVersaoNFSe versao;
    TnfseProvedor provedor;
  };
  for (const Caso& c : {Caso{ve100, proAgili}, Caso{ve200, proAgiliv2}}) {
    SCOPED_TRACE(c.provedor);
    TEscritaAgili e(c.versao);
    e.nota.IdentificacaoRps.Tipo = trNFConjugada;
    e.nota.OptanteSimplesNacional = snSim;
    e.nota.RegimeEspecialTributacao = retCooperativa;
    e.nota.Servico.ExigibilidadeISS = exiImunidade;
    e.facade.GerarXml();

    TNFSe lida;
    TNFSeR leitor(lida);
    leitor.Provedor = c.provedor;
    leitor.Leitor.Arquivo = e.Xml();
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "00034");
    EXPECT_EQ(lida.IdentificacaoRps.Serie, "Q");
    EXPECT_EQ(lida.IdentificacaoRps.Tipo, trNFConjugada);
    EXPECT_EQ(lida.InfID.ID, "00034Q");
    EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2026, 3, 15));
    EXPECT_EQ(lida.OptanteSimplesNacional, snSim);
    EXPECT_EQ(lida.RegimeEspecialTributacao, retCooperativa);
    EXPECT_EQ(lida.Servico.ExigibilidadeISS, exiImunidade);
    EXPECT_EQ(lida.Servico.MunicipioIncidencia, 3550308);
    EXPECT_EQ(lida.Servico.CodigoTributacaoMunicipio, "0107");
    EXPECT_EQ(lida.Servico.NumeroProcesso, c.versao == ve100 ? "PROC-7" : "");
    EXPECT_EQ(lida.Prestador.ChaveAcesso, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(lida.Prestador.Cnpj, "11222333000181");
    EXPECT_EQ(lida.Prestador.InscricaoMunicipal, "12345");
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.InscricaoMunicipal, "5566");
    EXPECT_EQ(lida.Tomador.RazaoSocial, "Maria da Silva");
    EXPECT_EQ(lida.Tomador.Endereco.Endereco, "Rua das Flores");
    EXPECT_EQ(lida.Tomador.Endereco.CEP, "01001000");
    EXPECT_EQ(lida.Tomador.Contato.Email, "maria@example.com");
    const TValores& v = lida.Servico.Valores;
    EXPECT_EQ(v.ValorServicos, Currency(1000));
    EXPECT_EQ(v.DescontoIncondicionado, Currency(2));
    EXPECT_EQ(v.ValorPis, Currency(6.5));
    EXPECT_EQ(v.ValorIr, Currency(15));
    EXPECT_EQ(v.BaseCalculo, Currency(990));
    EXPECT_EQ(v.Aliquota, 5.0);
    EXPECT_EQ(v.ValorIss, Currency(49.5));
    EXPECT_EQ(v.ValorLiquidoNfse, Currency(926.49));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.Servico.ItemServico[0]->CodLCServ, "09.05");
    EXPECT_EQ(lida.Servico.ItemServico[1]->CodLCServ, "17.05");
    EXPECT_EQ(lida.Servico.ItemServico[1]->Descricao, "Servico 1705;Mensal");
    EXPECT_EQ(lida.Servico.ItemServico[1]->Quantidade, Currency(2));
    EXPECT_EQ(lida.Servico.ItemServico[1]->ValorServicos, Currency(250));
    EXPECT_EQ(lida.Servico.ItemServico[1]->DescontoIncondicionado, Currency(1));
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
