#include "nfse_legacy/escrita/pnfs_nfse_w_assessorpublico.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"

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

TEST(TNFSeW_AssesorPublico, FullNoteMatchesTheGoldenWithItsSizeAlertsKept) {
  TEscritaAssessor e;
  // The layout's one-character sizes make nearly every value an alert; the record is whole.
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_assessorpublico.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_TRUE(AssessorContem(e.Alertas(), "ID:/DATAEMISSAO() - Tamanho maior que o máximo permitido [15/03/2026]."));
  EXPECT_TRUE(AssessorContem(e.Alertas(), "ID:/RGIE() - Nenhum valor informado."));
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

}  // namespace
}  // namespace orvo::nfse_legacy
