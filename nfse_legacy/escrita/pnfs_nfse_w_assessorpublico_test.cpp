#include "nfse_legacy/escrita/pnfs_nfse_w_assessorpublico.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: its record is checked against a hand-written golden and for
// well-formedness.

::testing::AssertionResult AssessorContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the Assessor Público writer as the note list sets them up, with one
// service item and the tax due elsewhere.
struct TEscritaAssessor {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaAssessor() {
    teste::PreencherNotaCompleta(nota);
    nota.NumeroLote = "7";
    nota.Situacao = "1";
    nota.Servico.UFPrestacao = "RJ";
    nota.Servico.MunicipioIncidencia = 3304557;
    nota.Servico.Valores.ValorPis = 0;
    nota.Servico.Valores.ValorCofins = 8;
    TItemServicoCollectionItem& i = *nota.Servico.ItemServico.New();
    i.Descricao = "Suporte";
    i.ValorUnitario = 500;
    i.Quantidade = 2;
    facade.SetLayOutXML(loAssessorPublico);
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

// Each field within the size the layout gives it: a full note raises no alert but for what it
// leaves empty (here the taker's state registration), a name beyond its 60 characters one; the
// record is whole either way. The quantity goes with two decimals, as the service takes it.
TEST(TNFSeW_AssesorPublico, FullNoteMatchesTheGoldenWithinTheLayoutsSizes) {
  TEscritaAssessor e;
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_assessorpublico.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_EQ(e.Alertas(), "TAG:<NOTA> ID:/RGIE() - Nenhum valor informado.\r\n");
  e.nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "123";
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  e.nota.Tomador.RazaoSocial = std::string(61, 'A');
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(AssessorContem(e.Alertas(), "NOMERAZAO() - Tamanho maior que o máximo permitido"));
  e.nota.InfID.ID = "R-9";
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "9.xml");
}

TEST(TNFSeW_AssesorPublico, PlaceOfTaxation) {
  TEscritaAssessor e;
  EXPECT_TRUE(AssessorContem(e.Gerar(), "<LOCAL>F</LOCAL><UFFORA>RJ</UFFORA><MUNICIPIOFORA>3304557</MUNICIPIOFORA>"
                                        "<SITUACAO>"));
  e.nota.Servico.MunicipioIncidencia = 3550308;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(AssessorContem(xml, "<LOCAL>D</LOCAL><SITUACAO>"));
  EXPECT_EQ(xml.find("FORA"), std::string::npos);
}

// The RPS's situation is a number the service requires: a note that states none is a normal one.
TEST(TNFSeW_AssesorPublico, ANoteWithoutSituationIsANormalOne) {
  TEscritaAssessor e;
  e.nota.Situacao = "";
  EXPECT_TRUE(AssessorContem(e.Gerar(), "<SITUACAO>0</SITUACAO>"));
  e.nota.Situacao = "2";
  EXPECT_TRUE(AssessorContem(e.Gerar(), "<SITUACAO>2</SITUACAO>"));
}

TEST(TNFSeW_AssesorPublico, WithheldFlags) {
  TEscritaAssessor e;
  std::string xml = e.Gerar();
  EXPECT_TRUE(AssessorContem(xml, "<PIS>0.00</PIS><COFINS>8.00</COFINS><RETCOFINS>S</RETCOFINS><INSS>"));
  for (const auto& [retido, texto] : {std::pair{stRetencao, "<RETIDO>S</RETIDO>"},
                                      std::pair{stNormal, "<RETIDO>N</RETIDO>"},
                                      std::pair{stSubstituicao, "<RETIDO>N</RETIDO>"}}) {
    SCOPED_TRACE(texto);
    e.nota.Servico.Valores.IssRetido = retido;
    EXPECT_TRUE(AssessorContem(e.Gerar(), texto));
  }
}

TEST(TNFSeW_AssesorPublico, ServicesListEmptyOrInOrderAndTextsEscaped) {
  TEscritaAssessor e;
  e.nota.Servico.ItemServico.New()->Descricao = "Frete & <taxa>";
  std::string xml = e.Gerar();
  EXPECT_TRUE(AssessorContem(xml, "<SERVICOS><SERVICO><DESCRICAO>Suporte</DESCRICAO>"));
  EXPECT_TRUE(AssessorContem(xml, "</SERVICO><SERVICO><DESCRICAO>Frete &amp; &lt;taxa&gt;</DESCRICAO>"));
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
  e.nota.Servico.ItemServico.Clear();
  EXPECT_TRUE(AssessorContem(e.Gerar(), "<RETCSLL>S</RETCSLL><SERVICOS></SERVICOS></NOTA>"));
}

// Written, then read by the layout's reader: the withheld ISS, the amounts and the services come
// back. The reader reaches a note through the "RPS" element the city's returned note carries (its
// RPS number), which the RPS itself lacks: it is put after "<NOTA>" as the returned note has it.
TEST(TNFSeW_AssesorPublico, WrittenNoteReadBackGivesTheWithheldIssAndTheValues) {
  for (const auto& [retido, lido] : {std::pair{stRetencao, stRetencao}, std::pair{stNormal, stNormal}}) {
    SCOPED_TRACE(retido);
    TEscritaAssessor e;
    TValores& v = e.nota.Servico.Valores;
    v.IssRetido = retido;
    v.ValorIssRetido = 49.5;
    v.valorOutrasRetencoes = 3.25;
    e.nota.Servico.ItemServico.New()->Descricao = "Frete";
    e.nota.Servico.ItemServico[1]->Quantidade = 3;
    e.nota.Servico.ItemServico[1]->DescontoIncondicionado = 1.5;
    std::string xml = e.Gerar();
    ASSERT_EQ(xml.rfind("<NOTA>", 0), 0u);
    xml.insert(6, "<RPS>123</RPS>");

    TNFSe lida;
    TNFSeR leitor(lida);
    leitor.Provedor = proAssessorPublico;
    leitor.Leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml());
    const TValores& r = lida.Servico.Valores;
    EXPECT_EQ(r.IssRetido, lido);
    EXPECT_EQ(lida.NumeroLote, "7");
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
    // The layout's names: "IMPOSTO" carries the other withholdings and is read as the ISS,
    // "RETENCAO" carries the withheld ISS and is read as the other withholdings.
    EXPECT_EQ(r.ValorIss, Currency(3.25));
    EXPECT_EQ(r.valorOutrasRetencoes, Currency(49.5));
    EXPECT_EQ(r.ValorDeducoes, Currency(10));
    EXPECT_EQ(r.ValorPis, Currency(0));
    EXPECT_EQ(r.ValorCofins, Currency(8));
    EXPECT_EQ(r.ValorInss, Currency(11));
    EXPECT_EQ(r.ValorIr, Currency(15));
    EXPECT_EQ(r.ValorCsll, Currency(10));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.Servico.ItemServico[0]->Descricao, "Suporte");
    EXPECT_EQ(lida.Servico.ItemServico[0]->Quantidade, Currency(2));
    EXPECT_EQ(lida.Servico.ItemServico[1]->Descricao, "Frete");
    EXPECT_EQ(lida.Servico.ItemServico[1]->Quantidade, Currency(3));
    EXPECT_EQ(lida.Servico.ItemServico[1]->DescontoIncondicionado, Currency(1.5));
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
