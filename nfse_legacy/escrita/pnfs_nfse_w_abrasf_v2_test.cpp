#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v2.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfse_legacy {
namespace {

using teste::kNsAbrasf2;

::testing::AssertionResult AbrasfV2Contem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the ABRASF 2.0x writer set up as the note list sets it up.
struct TEscritaAbrasfV2 {
  TNFSe nota;
  TNFSeW facade{&nota};

  explicit TEscritaAbrasfV2(TnfseProvedor provedor) {
    teste::PreencherNotaCompletaAbrasf2(nota);
    facade.SetLayOutXML(loABRASFv2);
    TNFSeWClass& w = Escritor();
    w.Provedor = provedor;
    w.URL = kNsAbrasf2;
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

TEST(TNFSeW_ABRASFv2, FullNoteMatchesTheGoldenRpsAndTheModelSchemas) {
  TEscritaAbrasfV2 e(proABase);
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_abrasf_v2_abase.xml"));
  EXPECT_EQ(teste::ValidarRpsAbrasf2(e.Xml(), "abrasf-2.02/nfse v2 02.xsd", "2.02"), "");
  EXPECT_EQ(e.nota.InfID.ID, "Rps123");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "123.xml");
  // From 2.03 on the intermediary also carries its municipality, which this layout does not write.
  e.nota.IntermediarioServico = TIdentificacaoIntermediarioServico();
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_EQ(teste::ValidarRpsAbrasf2(e.Xml(), "abrasf-2.03/nfse_v2-03 2016.xsd", "2.03"), "");
}

// The provider with an enclosing declaration group, a fixed-width identifier and its own flags.
TEST(TNFSeW_ABRASFv2, TecnosMatchesItsGoldenRps) {
  TEscritaAbrasfV2 e(ProTecnos);
  TNFSe& n = e.nota;
  n.Servico.NumeroProcesso = "P-1";
  n.PrestadorServico.RazaoSocial = "Prestadora Ltda";
  n.PrestadorServico.Endereco.UF = "SP";
  n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
  n.ConstrucaoCivil.CodigoObra = "OB1";
  n.ConstrucaoCivil.Art = "ART9";
  n.PercentualCargaTributaria = 13.45;
  n.ValorCargaTributaria = 134.5;
  n.PercentualCargaTributariaMunicipal = 5;
  n.ValorCargaTributariaMunicipal = 50;
  n.OutrasInformacoes = "Obs";
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_abrasf_v2_tecnos.xml"));
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "1112223330001810000000000000123.xml");
}

// The 2.04 schema names the taker "TomadorServico" and has no country in a Brazilian address.
TEST(TNFSeW_ABRASFv2, TakerServiceProviderValidatesAgainstTheLatestModelSchema) {
  TEscritaAbrasfV2 e(proAbacov2);
  // This provider writes the conditional discount first, which the model schema orders last.
  e.nota.Servico.Valores.DescontoCondicionado = 0;
  e.nota.IntermediarioServico = TIdentificacaoIntermediarioServico();  // 2.04 asks its municipality
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<TomadorServico><IdentificacaoTomador>"));
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<Uf>SP</Uf><Cep>01001000</Cep>"));
  EXPECT_EQ(teste::ValidarRpsAbrasf2(e.Xml(), "abrasf-2.04/nfse_v2-04.xsd", "2.04"), "");
}

// The providers whose own schema is kept: the full note, each with its namespace, validates. The
// note leaves out what those schemas place or name otherwise than this layout writes it: the
// intermediary (its municipality), the discounts (their order) and the calculation base.
TEST(TNFSeW_ABRASFv2, ProvidersOwnSchemas) {
  struct Caso {
    TnfseProvedor provedor;
    const char* esquema;
    const char* versao;
    const char* ns;
    const char* competencia;  // as the provider takes it
  };
  const std::vector<Caso> casos = {
      {proDesenvolve, "Desenvolve/nfsev203.xsd", "2.03", kNsAbrasf2, "01/03/2026"},
      {proBethav2, "Betha/nfse_v202.xsd", "2.02", "http://www.betha.com.br/e-nota-contribuinte-ws", "01/03/2026"},
      {proGiss, "Giss/nfse_v2-04.xsd", "2.04", kNsAbrasf2, "01/03/2026"},
      {proActcon, "Actcon/nfse_v201.xsd", "2.01",
       "http://nfevaladares.portalfacil.com.br/homologacao/schema/nfse_v201.xsd", "2026-03-01"},
      {proTiplanv2, "Tiplan/nfse_v2-03.xsd", "2.03", kNsAbrasf2, "01/03/2026"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV2 e(c.provedor);
    e.Escritor().URL = c.ns;
    e.nota.Competencia = c.competencia;
    e.nota.IntermediarioServico = TIdentificacaoIntermediarioServico();
    e.nota.Servico.Valores.DescontoCondicionado = 0;
    e.nota.Servico.Valores.DescontoIncondicionado = 0;
    e.nota.Servico.Valores.BaseCalculo = 0;
    SCOPED_TRACE(c.esquema);
    EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
    EXPECT_EQ(teste::ValidarRpsAbrasf2(e.Xml(), c.esquema, c.versao, c.ns), "");
  }
}

TEST(TNFSeW_ABRASFv2, EmptyRequiredValueIsAnAlertAndTheXmlStaysComplete) {
  TEscritaAbrasfV2 e(proABase);
  e.nota.Prestador.Cnpj.clear();
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<Prestador><CpfCnpj><Cpf/></CpfCnpj>"));
  EXPECT_TRUE(e.Xml().ends_with("</InfDeclaracaoPrestacaoServico></Rps>"));
  EXPECT_TRUE(AbrasfV2Contem(e.Alertas(), "ID:#34/Cpf(CPF) - Nenhum valor informado."));
}

TEST(TNFSeW_ABRASFv2, IdentifierTable) {
  struct Caso {
    TnfseProvedor provedor;
    const char* numero;
    const char* serie;
    const char* id;
  };
  const std::vector<Caso> casos = {
      {proFiorilli, "55", "Z", "rps55Z"},
      {proSaatri, "55", "Z", "RPS55Z1"},
      {proISSDigital, "55", "Z", "11222333000181123457755"},
      {proGovDigital, "55", "Z", "Rps55"},
      {proVirtual, "55", "Z", ""},
      {proPronimv2, "55", "Z", ""},
      {ProTecnos, "55", "Z", "1112223330001810000000000000055"},
      {ProTecnos, "abc", "Z", "1112223330001810000000000000001"},
      {proNotaInteligente, "N-55", "Z", "55"},
      {proBethav2, "55", "Z", "rps55"},
      {proABRASFv2, "N-55", "Z", "55Z"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV2 e(c.provedor);
    e.nota.IdentificacaoRps.Numero = c.numero;
    e.nota.IdentificacaoRps.Serie = c.serie;
    e.nota.Prestador.InscricaoMunicipal = "12345";
    e.nota.NumeroLote = "77";
    e.Gerar();
    SCOPED_TRACE(c.provedor);
    EXPECT_EQ(e.nota.InfID.ID, c.id);
  }
}

TEST(TNFSeW_ABRASFv2, DeclarationAndInnerRpsOpenings) {
  struct Caso {
    TnfseProvedor provedor;
    std::string esperado;
  };
  const std::string ns = std::string("xmlns=\"") + abrasf_v2::kNamespaceAbrasf.data() + "\"";
  const std::vector<Caso> casos = {
      {proFiorilli, "<InfDeclaracaoPrestacaoServico Id=\"rps123A1\"><Rps><IdentificacaoRps>"},
      {proVirtual, "<InfDeclaracaoPrestacaoServico Id=\"\"><Rps Id=\"\"><IdentificacaoRps>"},
      {proSaatri, "<InfDeclaracaoPrestacaoServico Id=\"Declaracao_11222333000181\"><Rps Id=\"RPS123A11\">"},
      {proISSDigital, "<InfDeclaracaoPrestacaoServico Id=\"112223330001811234577123\" " + ns + "><Rps Id=\"77123\">"},
      {ProTecnos, "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><tcDeclaracaoPrestacaoServico>"
                   "<InfDeclaracaoPrestacaoServico Id=\"1112223330001810000000000000123\" " +
                   ns + "><Rps>"},
      {proTiplanv2, "<Rps><InfDeclaracaoPrestacaoServico " + ns + " Id=\"123A1\"><Rps>"},
      {proSmarAPDABRASF, "<InfDeclaracaoPrestacaoServico Id=\"declaracao_123A1\"><Rps Id=\"rps123A1\">"},
      {proSigCorp, "<InfDeclaracaoPrestacaoServico Id=\"dec123A1\"><Rps Id=\"rps123A1\">"},
      {proGiss, "<InfDeclaracaoPrestacaoServico><Rps Id=\"rps123A1\">"},
      // The generic model's RPS signature references the declaration by its identifier.
      {proABRASFv2, "<InfDeclaracaoPrestacaoServico Id=\"123A1\"><Rps Id=\"rps123A1\">"},
      {proSiapSistemas, "<InfDeclaracaoPrestacaoServico Id=\"123A1\"><Id>123A1</Id><Rps>"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV2 e(c.provedor);
    e.nota.Prestador.InscricaoMunicipal = "12345";
    e.nota.NumeroLote = "77";
    SCOPED_TRACE(c.provedor);
    EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), c.esperado));
  }
  // iiBrasil's municipality takes the digits of the identifier; without an Identificador the
  // inner RPS opens plain.
  TEscritaAbrasfV2 ii(proiiBrasilv2);
  ii.nota.Servico.CodigoMunicipio = "3550704";
  EXPECT_TRUE(AbrasfV2Contem(ii.Gerar(), "<Rps><InfDeclaracaoPrestacaoServico Id=\"1231\"><Rps Id=\"rps123A1\">"));
  TEscritaAbrasfV2 semId(proABRASFv2);
  semId.Escritor().Identificador.clear();
  EXPECT_TRUE(AbrasfV2Contem(semId.Gerar(), "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"));
}

TEST(TNFSeW_ABRASFv2, RpsOfTypeNoneHasNoInnerRps) {
  TEscritaAbrasfV2 e(proABase);
  e.nota.IdentificacaoRps.Tipo = trNone;
  EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), "<InfDeclaracaoPrestacaoServico Id=\"Rps123\"><Competencia>"));
  EXPECT_FALSE(AbrasfV2Contem(e.Xml(), "IdentificacaoRps"));
}

TEST(TNFSeW_ABRASFv2, CompetenceByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    const char* competencia;
    const char* esperado;
  };
  const std::vector<Caso> casos = {
      {proGiss, "01/09/2023", "<Competencia>2023-09-01</Competencia>"},
      {proGiss, "", "<Competencia>2026-03-15</Competencia>"},
      {proCenti, "01/09/2023 08:30:00", "<Competencia>2023-09-01T08:30:00</Competencia>"},
      {proPVH, "2023-09-01", "<Competencia>2023-09-01</Competencia>"},
      {proABRASFv2, "2023-09-01T00:00:00", "<Competencia>2023-09-01T00:00:00</Competencia>"},
      {proABRASFv2, "", "<Competencia>2026-03-15</Competencia>"},
      {pro4R, "", "<Competencia>2026-03-15T10:20:30</Competencia>"},
      {profintelISS, "2023-09", "</ListaServicos><Competencia>2023-09</Competencia>"},
  };
  for (const Caso& c : casos) {
    TEscritaAbrasfV2 e(c.provedor);
    e.nota.Competencia = c.competencia;
    SCOPED_TRACE(c.provedor);
    EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), c.esperado));
  }
  // The competence as the layout writes it, which the reader keeps as read from a document, is the
  // same date: a document read and written again keeps it.
  for (const char* competencia : {"2026-03-01", "2026-03-01T10:20:30"}) {
    TEscritaAbrasfV2 e(proWebISSv2);
    e.nota.Competencia = competencia;
    SCOPED_TRACE(competencia);
    EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), "<Competencia>2026-03-01</Competencia>"));
  }
  // A competence the provider takes as a date and that is none (in neither form, or no day of the
  // calendar) stops the writing with an error naming the field, its text and the format.
  for (const auto& [provedor, competencia] : {std::pair{proGiss, "2023-09"}, std::pair{proWebISSv2, "2026-02-30"},
                                              std::pair{proAdm, "31/02/2026"}, std::pair{proWebISSv2, "março"}}) {
    TEscritaAbrasfV2 e(provedor);
    e.nota.Competencia = competencia;
    SCOPED_TRACE(competencia);
    try {
      e.facade.GerarXml();
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EConvertError& erro) {
      EXPECT_EQ(std::string(erro.what()),
                "Competência inválida: '" + std::string(competencia) + "' não é uma data no formato dd/mm/aaaa");
    }
  }
}

TEST(TNFSeW_ABRASFv2, PronimSuppressesDecimalsForTheWritersLife) {
  TEscritaAbrasfV2 e(proPronimv2);
  e.nota.OptanteSimplesNacional = snSim;
  e.nota.Servico.Valores.Aliquota = 3;
  EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), "<Aliquota>3</Aliquota>"));
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<ValorServicos>1000</ValorServicos>"));
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<ValorPis>6.50</ValorPis>"));
  // The same writer, now for another provider, keeps the suppression.
  e.Escritor().Provedor = proABRASFv2;
  EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), "<Aliquota>3</Aliquota>"));
  // A fresh writer does not.
  e.facade.SetLayOutXML(loABRASFv1);
  e.facade.SetLayOutXML(loABRASFv2);
  e.Escritor().Provedor = proABRASFv2;
  EXPECT_TRUE(AbrasfV2Contem(e.Gerar(), "<Aliquota>3.0000</Aliquota>"));
}

TEST(TNFSeW_ABRASFv2, DiscountOrderByProvider) {
  TEscritaAbrasfV2 padrao(proABRASFv2);
  EXPECT_TRUE(AbrasfV2Contem(padrao.Gerar(), "<DescontoCondicionado>1.00</DescontoCondicionado>"
                                             "<DescontoIncondicionado>2.00</DescontoIncondicionado></Valores>"));
  TEscritaAbrasfV2 centi(proCenti);
  EXPECT_TRUE(AbrasfV2Contem(centi.Gerar(), "<DescontoIncondicionado>2.00</DescontoIncondicionado></Valores>"));
}

TEST(TNFSeW_ABRASFv2, AdmOptantAndGissEmptyTaker) {
  TEscritaAbrasfV2 adm(proAdm);
  adm.nota.OptanteSimplesNacional = snSim;
  adm.nota.IncentivadorCultural = snNao;
  EXPECT_TRUE(AbrasfV2Contem(adm.Gerar(), "<OptanteSimplesNacional>0</OptanteSimplesNacional>"
                                          "<IncentivadorCultural>1</IncentivadorCultural>"));
  EXPECT_TRUE(AbrasfV2Contem(adm.Xml(),
                             "<IssRetido>" + SituacaoTributariaNFSeParaTexto(stNormal, proAdm) + "</IssRetido>"));

  TEscritaAbrasfV2 giss(proGiss);
  giss.nota.Tomador = TDadosTomador();
  const std::string xml = giss.Gerar();
  EXPECT_FALSE(AbrasfV2Contem(xml, "Tomador"));
  EXPECT_TRUE(AbrasfV2Contem(xml, "</Prestador><Intermediario>"));
}

TEST(TNFSeW_ABRASFv2, SigepCodesAreWrittenWholeWithTheirSizeAlerts) {
  TEscritaAbrasfV2 e(proSigep);
  e.nota.Servico.ExigibilidadeISS = exiNaoIncidencia;
  EXPECT_FALSE(e.facade.GerarXml());
  const std::string& xml = e.Xml();
  EXPECT_TRUE(AbrasfV2Contem(xml, "<Tipo>R1</Tipo>"));
  EXPECT_TRUE(AbrasfV2Contem(xml, "<Status>CO</Status>"));
  EXPECT_TRUE(AbrasfV2Contem(xml, "<ExigibilidadeISS>02</ExigibilidadeISS>"));
  EXPECT_FALSE(AbrasfV2Contem(xml, "IssRetido"));
  EXPECT_FALSE(AbrasfV2Contem(xml, "MunicipioIncidencia"));
  EXPECT_FALSE(AbrasfV2Contem(xml, "<CodigoPais>1058</CodigoPais><Exigibilidade"));
  EXPECT_TRUE(AbrasfV2Contem(e.Alertas(), "ID:#35/ExigibilidadeISS(Indicador da Exigibilidade do ISS) - Tamanho "
                                          "maior que o máximo permitido [02]."));
}

TEST(TNFSeW_ABRASFv2, ItemListsOfTheirProviders) {
  TEscritaAbrasfV2 system(proSystemPro);
  TItemServicoCollectionItem* item = system.nota.Servico.ItemServico.New();
  item->ValorServicos = 100;
  item->Aliquota = 2;
  item->Discriminacao = "Hospedagem;diaria";
  system.Escritor().QuebradeLinha = "|";
  const std::string xml = system.Gerar();
  EXPECT_TRUE(AbrasfV2Contem(xml, "<Competencia>01/03/2026</Competencia><Servico><Valores><ValorServicos>100.00"));
  EXPECT_TRUE(AbrasfV2Contem(xml, "<Discriminacao>Hospedagem|diaria</Discriminacao>"));
  EXPECT_FALSE(AbrasfV2Contem(xml, "ListaServicos"));

  // Elotech's items carry the note's CNAE as its seven digits (the service types it as a number).
  TEscritaAbrasfV2 elotech(proElotech);
  item = elotech.nota.Servico.ItemServico.New();
  item->ItemListaServico = "01.07";
  item->ValorTotal = 50;
  EXPECT_TRUE(AbrasfV2Contem(elotech.Gerar(),
                             "<ListaItensServico><ItemServico><ItemListaServico>01.07</ItemListaServico>"
                             "<CodigoCnae>6201501</CodigoCnae><Tributavel>1</Tributavel>"
                             "<ValorDesconto>0.00</ValorDesconto><ValorLiquido>50.00</ValorLiquido></ItemServico>"
                             "</ListaItensServico></Servico>"));

  TEscritaAbrasfV2 fintel(profintelISS);
  fintel.nota.Servico.ItemServico.Assign(system.nota.Servico.ItemServico);
  EXPECT_TRUE(AbrasfV2Contem(fintel.Gerar(), "</Rps><ListaServicos><Servico>"));
  EXPECT_TRUE(AbrasfV2Contem(fintel.Xml(), "<IncentivoFiscal>2</IncentivoFiscal><ValoresServico><ValorPis>6.50"));
}

TEST(TNFSeW_ABRASFv2, CredentialsGoIntoTheRpsButNeverIntoTheAlerts) {
  TEscritaAbrasfV2 e(proISSDigital);
  const std::string senha = "S3nh@" + std::string(300, 'x');
  e.nota.Prestador.Senha = senha;
  e.nota.Prestador.FraseSecreta = "frase";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<Senha>" + senha + "</Senha>"));  // never cut
  EXPECT_TRUE(AbrasfV2Contem(e.Alertas(), "ID:#36/Senha(Senha) - Tamanho maior que o máximo permitido [***]."));
  EXPECT_EQ(e.Alertas().find("S3nh@"), std::string::npos);
  EXPECT_TRUE(AbrasfV2Contem(e.Xml(), "<FraseSecreta>frase</FraseSecreta>"));

  TEscritaAbrasfV2 adm(proAdm);
  adm.nota.Prestador.Key = "k1";
  adm.nota.Prestador.Auth.clear();
  adm.nota.Prestador.RequestId = "r1";
  adm.Gerar();
  EXPECT_TRUE(AbrasfV2Contem(adm.Xml(), "<Key>k1</Key><Auth/><RequestId>r1</RequestId></Prestador>"));
  EXPECT_TRUE(AbrasfV2Contem(adm.Alertas(), "ID:#37/Auth(Auth) - Nenhum valor informado."));
}

// One row per provider set of the writer: a provider of the set, what the row changes and what
// the set's rule writes (or leaves out).
struct TCasoConjuntoAbrasfV2 {
  std::string_view conjunto;
  TnfseProvedor provedor;
  void (*ajustar)(TNFSe&, TNFSeWClass&);
  const char* trecho;
  bool presente;
};

void AbrasfV2SemAjuste(TNFSe&, TNFSeWClass&) {}
void AbrasfV2ValoresZerados(TNFSe& n, TNFSeWClass&) {
  n.Servico.Valores = TValores();
  n.Servico.Valores.IssRetido = stNormal;
}

const std::vector<TCasoConjuntoAbrasfV2>& CasosConjuntosAbrasfV2() {
  static const std::vector<TCasoConjuntoAbrasfV2> casos = {
      {"kDefTiposDoServicoEnviar", proABase,
       [](TNFSe&, TNFSeWClass& w) {
         w.URL = "http://x/a";
         w.ServicoEnviar = "envio.xsd";
         w.DefTipos = "tipos.xsd";
       },
       "<Rps xmlns=\"http://x/a/envio.xsd\">", true},
      {"kRaizComIdDoLote", proISSDigital, [](TNFSe& n, TNFSeWClass&) { n.NumeroLote = "7"; }, "<Rps Id=\"123\">",
       true},
      {"kRaizSemAtributo", proElotech, AbrasfV2SemAjuste, "<Rps><InfDeclaracaoPrestacaoServico>", true},
      {"kIdRpsNumeroSerie", proMitra, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"rps123A1\">", true},
      {"kIdRpsMaiusculoNumero", proABase, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"Rps123\">", true},
      {"kIdVazio", proVirtual, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"\">", true},
      {"kIdRpsNumero", proSIAPNet, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"rps123\">", true},
      {"kDeclaracaoComId", proWebISSv2, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"123A1\">", true},
      {"kDeclaracaoComId", proABRASFv2, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"123A1\">", true},
      {"kDeclaracaoComIdCnpj", proSiam, AbrasfV2SemAjuste,
       "<InfDeclaracaoPrestacaoServico Id=\"Declaracao_11222333000181\"><Rps Id=\"Rps123\">", true},
      {"kDeclaracaoComIdDeclaracao", proSmarAPDv23, AbrasfV2SemAjuste, "Id=\"declaracao_123A1\"", true},
      {"kDeclaracaoComIdDec", proRLZ, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico Id=\"dec123A1\">", true},
      {"kRpsInternoSemAtributo", proCenti, AbrasfV2SemAjuste, "<InfDeclaracaoPrestacaoServico><Rps><Ident", true},
      {"kRpsInternoComId", proSaatri, AbrasfV2SemAjuste, "<Rps Id=\"RPS123A11\">", true},
      {"kDataEmissaoData", proGiss, AbrasfV2SemAjuste, "<DataEmissao>2026-03-15</DataEmissao>", true},
      {"kDataEmissaoData", proABRASFv2, AbrasfV2SemAjuste, "<DataEmissao>2026-03-15</DataEmissao>", true},
      {"kCompetenciaData", proAdm, AbrasfV2SemAjuste, "<Competencia>2026-03-01</Competencia>", true},
      {"kCompetenciaDataHora", ProTecnos, AbrasfV2SemAjuste, "<Competencia>2026-03-01T00:00:00</Competencia>", true},
      {"kCompetenciaTextoOuDataHora", proSafeWeb, [](TNFSe& n, TNFSeWClass&) { n.Competencia.clear(); },
       "<Competencia>2026-03-15T10:20:30</Competencia>", true},
      {"kSemCompetencia", proMegaSoft, AbrasfV2SemAjuste, "Competencia", false},
      {"kCompetenciaTexto10", proEReceita, AbrasfV2SemAjuste, "<Competencia>01/03/2026</Competencia>", true},
      {"kSemRegimeEspecial", proSiapSistemas, AbrasfV2SemAjuste, "RegimeEspecialTributacao", false},
      {"kSemOptanteEIncentivo", proGoiania, AbrasfV2SemAjuste, "OptanteSimplesNacional", false},
      {"kInformacoesComplementares", proELv2, [](TNFSe& n, TNFSeWClass&) { n.InformacoesComplementares = "Info"; },
       "<IncentivoFiscal>2</IncentivoFiscal><InformacoesComplementares>Info</InformacoesComplementares>", true},
      {"kProducaoESenha", proAgili,
       [](TNFSe& n, TNFSeWClass&) {
         n.Prestador.Senha = "s3";
         n.Prestador.FraseSecreta = "f";
       },
       "<Senha>s3</Senha><FraseSecreta>f</FraseSecreta></Prestador>", true},
      {"kTomadorServicoVazio", proSmarAPDABRASF, [](TNFSe& n, TNFSeWClass&) { n.Tomador = TDadosTomador(); },
       "</Prestador><TomadorServico/>", true},
      {"kTomadorServico", proAbacov2, AbrasfV2SemAjuste, "<TomadorServico><IdentificacaoTomador>", true},
      {"kIdentificacaoTomadorSemUF", proMegaSoft, [](TNFSe& n, TNFSeWClass&) { n.Tomador.Endereco.UF.clear(); },
       "<Tomador><IdentificacaoTomador>", true},
      {"kTomadorExterior", proISSJoinville,
       [](TNFSe& n, TNFSeWClass&) {
         n.Tomador.Endereco.UF = "EX";
         n.Tomador.NifTomador = "N1";
         n.Tomador.Endereco.CodigoPais = 249;
       },
       "<TomadorServico><NifTomador>N1</NifTomador><RazaoSocial>Maria da Silva</RazaoSocial><EnderecoExterior>"
       "<CodigoPais>0249</CodigoPais><EnderecoCompletoExterior>Rua das Flores</EnderecoCompletoExterior>",
       true},
      {"kEnderecoSemCodigoPais", proTcheInfov2, AbrasfV2SemAjuste, "<Uf>SP</Uf><Cep>01001000</Cep>", true},
      {"kEnderecoCodigoPaisExterior", proModernizacaoPublica,
       [](TNFSe& n, TNFSeWClass&) { n.Tomador.Endereco.CodigoMunicipio = "9999999"; },
       "<Uf>SP</Uf><CodigoPais>1058</CodigoPais>", true},
      {"kEnderecoCodigoPaisExterior", proPronimv2, AbrasfV2SemAjuste, "<Uf>SP</Uf><Cep>01001000</Cep>", true},
      {"kCepObrigatorio", proActconv204, [](TNFSe& n, TNFSeWClass&) { n.Tomador.Endereco.CEP.clear(); }, "<Cep/>",
       true},
      {"kRazaoIntermediarioObrigatoria", proVersaTecnologia,
       [](TNFSe& n, TNFSeWClass&) { n.IntermediarioServico.RazaoSocial.clear(); },
       "</IdentificacaoIntermediario><RazaoSocial/></Intermediario>", true},
      {"kRetencoesGrupoA", proSigCorp, AbrasfV2ValoresZerados,
       "<ValorDeducoes>0.00</ValorDeducoes><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorInss>0.00"
       "</ValorInss><ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll><OutrasRetencoes>0.00</OutrasRetencoes>",
       true},
      {"kRetencoesObrigatorias", proNEAInformatica, AbrasfV2ValoresZerados,
       "<ValorServicos>0.00</ValorServicos><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorInss>0.00"
       "</ValorInss><ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll><ValorIss>0.00</ValorIss>",
       true},
      {"kRetencoesSemOutras", proMegaSoft, AbrasfV2SemAjuste,
       "<ValorCsll>10.00</ValorCsll><Aliquota>5.0000</Aliquota>", true},
      {"kSemValorIss", proCenti, AbrasfV2SemAjuste, "<OutrasRetencoes>1.50</OutrasRetencoes><Aliquota>5.00</Aliquota>",
       true},
      {"kValorIssObrigatorio", proSH3, AbrasfV2ValoresZerados, "<ValorIss>0.00</ValorIss>", true},
      {"kBaseCalculo", proActcon, AbrasfV2SemAjuste,
       "<OutrasRetencoes>1.50</OutrasRetencoes><BaseCalculo>990.00</BaseCalculo><ValorIss>49.50</ValorIss>", true},
      {"kValorIssAdianteOpcional", proDeISS, [](TNFSe& n, TNFSeWClass&) { n.Servico.Valores.ValorTotalTributos = 100; },
       "<OutrasRetencoes>1.50</OutrasRetencoes><ValTotTributos>100.00</ValTotTributos><ValorIss>49.50</ValorIss>",
       true},
      {"kValorIssAdianteObrigatorio", proSimplISSv2,
       [](TNFSe& n, TNFSeWClass&) { n.Servico.Valores.ValorTotalTributos = 100; },
       "<ValorCsll>10.00</ValorCsll><OutrasRetencoes>1.50</OutrasRetencoes><ValTotTributos>100.00</ValTotTributos>"
       "<ValorIss>49.50</ValorIss>",
       true},
      {"kAliquotaDe2Opcional", proGiss, AbrasfV2SemAjuste, "<Aliquota>5.00</Aliquota>", true},
      {"kAliquotaDe4Obrigatoria", proVirtual, AbrasfV2ValoresZerados, "<Aliquota>0.0000</Aliquota>", true},
      {"kAliquotaDe2Obrigatoria", proDesenvolve, AbrasfV2ValoresZerados, "<Aliquota>0.00</Aliquota>", true},
      {"kDescontosObrigatorios", proCoplan, AbrasfV2ValoresZerados,
       "<DescontoIncondicionado>0.00</DescontoIncondicionado><DescontoCondicionado>0.00</DescontoCondicionado>", true},
      {"kDescontosOpcionais", proFiorilli, AbrasfV2SemAjuste,
       "<DescontoIncondicionado>2.00</DescontoIncondicionado><DescontoCondicionado>1.00</DescontoCondicionado>", true},
      {"kSoDescontoIncondicionado", proProdata, AbrasfV2SemAjuste,
       "<DescontoIncondicionado>2.00</DescontoIncondicionado></Valores>", true},
      {"kResponsavelRetencaoSempre", proVirtual, AbrasfV2SemAjuste,
       "<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>", true},
      {"kSemResponsavelRetencao", proElotech,
       [](TNFSe& n, TNFSeWClass&) { n.Servico.Valores.IssRetido = stRetencao; }, "ResponsavelRetencao", false},
      {"kSemItemListaServico", proGoiania, AbrasfV2SemAjuste, "ItemListaServico", false},
      {"kItemListaDigitos", proBethav2, AbrasfV2SemAjuste, "<ItemListaServico>0107</ItemListaServico>", true},
      {"kItemListaSemZero", proVitoria, AbrasfV2SemAjuste, "<ItemListaServico>1.07</ItemListaServico>", true},
      {"kCnaeObrigatorio", proDesenvolve, [](TNFSe& n, TNFSeWClass&) { n.Servico.CodigoCnae.clear(); },
       "<CodigoCnae/>", true},
      {"kTributacaoDigitosObrigatoria", proVirtual,
       [](TNFSe& n, TNFSeWClass&) { n.Servico.CodigoTributacaoMunicipio.clear(); }, "<CodigoTributacaoMunicipio/>",
       true},
      {"kTributacaoSemFiltro", proSIAPNet,
       [](TNFSe& n, TNFSeWClass&) { n.Servico.CodigoTributacaoMunicipio = "01.07"; },
       "<CodigoTributacaoMunicipio>01.07</CodigoTributacaoMunicipio>", true},
      {"kServicoSemCodigoPais", proDigifred, AbrasfV2SemAjuste,
       "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>", true},
      {"kServicoCodigoPaisObrigatorio", proAdm, [](TNFSe& n, TNFSeWClass&) { n.Servico.CodigoPais = 0; },
       "<CodigoPais>0000</CodigoPais>", true},
      {"kServicoSemCodigoPais", proAbacov2, AbrasfV2SemAjuste,
       "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>", true},
      {"proAbacov2 export", proAbacov2,
       [](TNFSe& n, TNFSeWClass&) { n.Servico.ExigibilidadeISS = exiExportacao; },
       "<CodigoMunicipio>3550308</CodigoMunicipio><CodigoPais>1058</CodigoPais><ExigibilidadeISS>4<", true},
      {"taker without UF", proABRASFv2, [](TNFSe& n, TNFSeWClass&) { n.Tomador.Endereco.UF.clear(); },
       "IdentificacaoTomador", false},
      {"kSemExigibilidade", proMegaSoft, AbrasfV2SemAjuste, "ExigibilidadeISS", false},
      {"kIncidenciaObrigatoria", proProdata, [](TNFSe& n, TNFSeWClass&) { n.Servico.MunicipioIncidencia = 0; },
       "<MunicipioIncidencia>0000000</MunicipioIncidencia>", true},
  };
  return casos;
}

TEST(TNFSeW_ABRASFv2, EveryProviderSetRule) {
  for (const TCasoConjuntoAbrasfV2& c : CasosConjuntosAbrasfV2()) {
    TEscritaAbrasfV2 e(c.provedor);
    c.ajustar(e.nota, e.Escritor());
    const std::string xml = e.Gerar();
    SCOPED_TRACE(std::string(c.conjunto) + " / provider " + std::to_string(c.provedor));
    if (c.presente) {
      EXPECT_TRUE(AbrasfV2Contem(xml, c.trecho));
    } else {
      EXPECT_FALSE(AbrasfV2Contem(xml, c.trecho)) << xml;
    }
  }
}

// Every set of the writer has a row above, with a provider of that set (a row whose provider is
// outside its set shows the default the set departs from).
TEST(TNFSeW_ABRASFv2, EveryProviderSetHasACase) {
  std::set<std::string_view> cobertos;
  for (const TCasoConjuntoAbrasfV2& c : CasosConjuntosAbrasfV2()) {
    for (const abrasf_v2::TConjuntoNomeado& n : abrasf_v2::kConjuntos) {
      if (n.Nome == c.conjunto && n.Conjunto->Contem(c.provedor)) cobertos.insert(n.Nome);
    }
  }
  for (const abrasf_v2::TConjuntoNomeado& n : abrasf_v2::kConjuntos) {
    EXPECT_TRUE(cobertos.count(n.Nome)) << n.Nome << " has no case";
  }
}

// Every provider of the layout writes a well-formed RPS, with the identifier's attribute name its
// provider file gives and without one (a file that names none opens the groups plain).
TEST(TNFSeW_ABRASFv2, EveryProviderWritesWellFormedWithOrWithoutTheIdentifierName) {
  for (int p = 0; p < kQuantidadeProvedores; ++p) {
    const auto provedor = static_cast<TnfseProvedor>(p);
    if (ProvedorParaLayOutXMLNFSe(provedor) != loABRASFv2) continue;
    for (const char* identificador : {"Id", ""}) {
      TEscritaAbrasfV2 e(provedor);
      e.Escritor().Identificador = identificador;
      const std::string xml = e.Gerar();
      SCOPED_TRACE(std::string(TabelaProvedoresNFSe()[p].nome) + " Identificador=\"" + identificador + "\"");
      xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "rps.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
      EXPECT_NE(doc, nullptr) << xml;
      if (doc != nullptr) xmlFreeDoc(doc);
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
