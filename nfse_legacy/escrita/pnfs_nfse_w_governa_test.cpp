#include "nfse_legacy/escrita/pnfs_nfse_w_governa.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: its RPS is checked against a hand-written golden and for
// well-formedness.

::testing::AssertionResult GovernaContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the Governa writer as the note list sets them up; every value the layout
// writes is filled and fits, the note has a collection regime and two items.
struct TEscritaGoverna {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaGoverna() {
    teste::PreencherNotaCompleta(nota);
    nota.Prestador.ChaveAcesso = "ABCDEFGHIJ0123456789abcdefghij";
    nota.PrestadorServico.Endereco.CodigoMunicipio = "3106200";
    nota.CodigoVerificacao = "X1Y2";
    nota.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
    nota.Tomador.Contato.Telefone = "1133334444";
    nota.Tomador.Endereco.xMunicipio = "Sao Paulo";
    nota.Tomador.Endereco.CEP = "01001000";
    nota.RegRec = regMovimento;
    nota.FrmRec = frmNormal;
    nota.Competencia = "01/02/2026";
    nota.Servico.UFPrestacao = "MG";
    nota.Servico.CodigoMunicipio = "3106200";
    nota.Servico.Valores.valorOutrasRetencoes = 2345.6;
    nota.Servico.Valores.DescricaoOutrasRetencoes = "ISS outro mun.";
    nota.Servico.Valores.ValorRepasse = 12;
    nota.OutrasInformacoes = "Pedido 77";
    for (const auto& [qtde, valor, descricao] :
         {std::tuple{2.0, 400.0, "Suporte"}, std::tuple{1.5, 200.0, "Treinamento"}}) {
      TItemServicoCollectionItem& i = *nota.Servico.ItemServico.New();
      i.Quantidade = qtde;
      i.ValorUnitario = valor;
      i.Descricao = descricao;
    }
    facade.SetLayOutXML(loGoverna);
    Escritor().Prefixo4 = "g4:";
    Escritor().Prefixo3 = "g3:";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

constexpr const char* kGovernaEnvolver = "xmlns:g3=\"urn:g3\" xmlns:g4=\"urn:g4\"";

// A complete note is written without alerts: the NFS-e date no RPS has yet goes as the empty
// element, never as a missing value that would refuse every note of the layout.
TEST(TNFSeW_Governa, FullNoteMatchesTheGoldenWithoutAlerts) {
  TEscritaGoverna e;
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_TRUE(GovernaContem(e.Xml(), "<g3:DatEmsNFSe/>"));
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_governa.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml(), kGovernaEnvolver), "");

  // A second run on the same writer gives the same document and alerts.
  const std::string primeiro = e.Xml();
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Xml(), primeiro);
  EXPECT_EQ(e.Escritor().Gerador.ListaDeAlertas.Count(), 0);

  // A value the layout requires and the note lacks is still a missing value.
  TEscritaGoverna falta;
  falta.nota.Tomador.RazaoSocial.clear();
  EXPECT_FALSE(falta.facade.GerarXml());
  EXPECT_NE(falta.Alertas().find("NomTmd() - Nenhum valor informado"), std::string::npos) << falta.Alertas();

  // The writer leaves the identifier as the note holds it.
  e.nota.InfID.ID = "R-77";
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "77.xml");
}

TEST(TNFSeW_Governa, AmountsWithACommaAndRequiredZeros) {
  TEscritaGoverna e;
  e.nota.Servico.Valores.ValorDeducoes = 1234.5;
  e.nota.Servico.Valores.ValorPis = 0;
  e.nota.Servico.Valores.ValorRepasse = 0;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(GovernaContem(xml, "<g3:VlrDed>1234,50</g3:VlrDed>"));
  EXPECT_TRUE(GovernaContem(xml, "<g3:VlrPIS>0,00</g3:VlrPIS>"));
  EXPECT_TRUE(GovernaContem(xml, "<g3:VlrRep>0,00</g3:VlrRep>"));
  EXPECT_TRUE(GovernaContem(xml, "<g3:VlrOtrRtn>2345,60</g3:VlrOtrRtn>"));
}

TEST(TNFSeW_Governa, VersionsByTheProvidersMunicipality) {
  struct Caso {
    const char* municipio;
    const char* arquivo;
    const char* impressao;
  };
  for (const Caso& c : {Caso{"3104007", "4", "5"}, Caso{"3106200", "1", "3"}, Caso{" 3104007", "1", "3"}}) {
    SCOPED_TRACE(c.municipio);
    TEscritaGoverna e;
    e.nota.PrestadorServico.Endereco.CodigoMunicipio = c.municipio;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(GovernaContem(xml, std::string("<g4:VrsArq>") + c.arquivo + "</g4:VrsArq>"));
    EXPECT_TRUE(GovernaContem(xml, std::string("<g3:VrsImp>") + c.impressao + "</g3:VrsImp>"));
  }
}

TEST(TNFSeW_Governa, RegimeOrTaxationFormFieldsInTheirPlaces) {
  TEscritaGoverna e;
  std::string xml = e.Gerar();
  EXPECT_TRUE(GovernaContem(xml, "<g3:PerAlq>5,00</g3:PerAlq><g3:RegRec>00</g3:RegRec><g3:FrmRec>00</g3:FrmRec>"
                                 "<g3:AnoCpt>2026</g3:AnoCpt><g3:MesCpt>02</g3:MesCpt><g3:DatEmsRps>"));
  EXPECT_TRUE(GovernaContem(xml, "</g3:DesOtrRtn><g3:EstServ>MG</g3:EstServ><g3:MunSvc>3106200</g3:MunSvc>"
                                 "<g3:VlrRep>12,00</g3:VlrRep><g3:Obs>"));

  e.nota.RegRec = regNenhum;
  e.nota.TipoRecolhimento = "A";
  xml = e.Gerar();
  EXPECT_TRUE(GovernaContem(xml, "<g3:PerAlq>5,00</g3:PerAlq><g3:FrmTrb>11</g3:FrmTrb><g3:TipRec>A</g3:TipRec>"
                                 "<g3:DatEmsRps>"));
  EXPECT_TRUE(GovernaContem(xml, "</g3:DesOtrRtn><g3:Obs>"));
  for (const char* ausente : {"RegRec", "FrmRec", "AnoCpt", "MesCpt", "EstServ", "MunSvc", "VlrRep"}) {
    EXPECT_EQ(xml.find(std::string("<g3:") + ausente + ">"), std::string::npos) << ausente;
  }
  EXPECT_EQ(e.Escritor().Gerador.ListaDeAlertas.Count(), 0) << e.Alertas();
}

TEST(TNFSeW_Governa, CompetenceAndPlaceOfServiceFallBacks) {
  TEscritaGoverna e;
  e.nota.Competencia = "abc";
  e.nota.Servico.UFPrestacao.clear();
  e.nota.Servico.CodigoMunicipio.clear();
  const std::string xml = e.Gerar();
  // The emission's year and month (15/03/2026), and the taker's state and municipality.
  EXPECT_TRUE(GovernaContem(xml, "<g3:AnoCpt>2026</g3:AnoCpt><g3:MesCpt>03</g3:MesCpt>"));
  EXPECT_TRUE(GovernaContem(xml, "<g3:EstServ>SP</g3:EstServ><g3:MunSvc>3550308</g3:MunSvc>"));
  EXPECT_EQ(e.Escritor().Gerador.ListaDeAlertas.Count(), 0) << e.Alertas();
}

TEST(TNFSeW_Governa, ItemsNumberedInOrderAndAnEmptyList) {
  TEscritaGoverna e;
  e.nota.Servico.ItemServico.New()->Descricao = "Terceiro";
  std::string xml = e.Gerar();
  EXPECT_TRUE(GovernaContem(xml, "<g3:SeqItem>1</g3:SeqItem><g3:QdeSvc>2,00</g3:QdeSvc>"));
  EXPECT_TRUE(GovernaContem(xml, "<g3:SeqItem>2</g3:SeqItem><g3:QdeSvc>1,50</g3:QdeSvc>"));
  EXPECT_TRUE(GovernaContem(xml, "<g3:SeqItem>3</g3:SeqItem><g3:QdeSvc>0,00</g3:QdeSvc><g3:VlrUnt>0,00</g3:VlrUnt>"
                                 "<g3:DesSvc>Terceiro</g3:DesSvc>"));
  e.nota.Servico.ItemServico.Clear();
  xml = e.Gerar();
  EXPECT_TRUE(GovernaContem(xml, "<g3:Obs>Pedido 77</g3:Obs><g4:ItensRps></g4:ItensRps></g4:InfRps>"));
}

TEST(TNFSeW_Governa, CallerTextsAreEscaped) {
  TEscritaGoverna e;
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(GovernaContem(xml, "<g3:NomTmd>Silva &amp; Filhos &lt;Ltda&gt;</g3:NomTmd>"));
  EXPECT_EQ(teste::XmlMalFormado(xml, kGovernaEnvolver), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
