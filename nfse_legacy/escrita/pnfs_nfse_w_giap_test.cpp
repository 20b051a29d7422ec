#include "nfse_legacy/escrita/pnfs_nfse_w_giap.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: its RPS is checked against a hand-written golden and for
// well-formedness.

::testing::AssertionResult GiapContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note not issued yet, its facade and the Giap writer as the note list sets them up; every value
// the layout writes is filled and fits.
struct TEscritaGiap {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaGiap() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Numero = "31";
    nota.IdentificacaoRps.Serie = "B";
    nota.DataEmissaoRps = rtl::EncodeDate(2022, 11, 2);
    TEndereco& p = nota.PrestadorServico.Endereco;
    p.Bairro = "Centro";
    p.CEP = "80010-000";
    p.xMunicipio = "Curitiba";
    p.Complemento = "Sala 1";
    p.Endereco = "Rua XV de Novembro";
    p.Numero = "100";
    p.xPais = "Brasil";
    p.UF = "PR";
    nota.Tomador.Endereco.CodigoMunicipio = "4106902";
    nota.Tomador.Endereco.xPais = "Brasil";
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "123.456-7";
    nota.Servico.CodigoCnae = "6201-5/01";
    nota.Servico.Valores.ValorIssRetido = 2345.6;
    nota.Servico.Valores.IssRetido = stRetencao;
    nota.OutrasInformacoes = "Pedido 77";
    facade.SetLayOutXML(loGiap);
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_Giap, FullNoteMatchesTheGolden) {
  TEscritaGiap e;
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_giap.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_EQ(e.nota.InfID.ID, "31B");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "31.xml");
}

// Whether the ISS is withheld goes as Giap's one-character code, never as the amount withheld.
TEST(TNFSeW_Giap, IssWithheldIsTheLayoutsCode) {
  TEscritaGiap e;
  EXPECT_TRUE(GiapContem(e.Gerar(), "<ir>15.00</ir><issRetido>1</issRetido><item>"));
  e.nota.Servico.Valores.IssRetido = stNormal;
  EXPECT_TRUE(GiapContem(e.Gerar(), "<ir>15.00</ir><issRetido>0</issRetido><item>"));
  EXPECT_EQ(e.Alertas(), "");
}

// A taker without a state registration writes none (an empty one is refused by the service).
TEST(TNFSeW_Giap, ATakerWithoutStateRegistrationWritesNone) {
  TEscritaGiap e;
  e.nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "";
  EXPECT_TRUE(GiapContem(e.Gerar(), "<email>maria@example.com</email><im>5566</im><logradouro>"));
  // Nor one without a municipal registration.
  e.nota.Tomador.IdentificacaoTomador.InscricaoMunicipal = "";
  EXPECT_TRUE(GiapContem(e.Gerar(), "<email>maria@example.com</email><logradouro>"));
  EXPECT_EQ(e.Alertas(), "");
}

TEST(TNFSeW_Giap, IssuedNoteCarriesItsNumberCodeAndLink) {
  TEscritaGiap e;
  e.nota.Numero = "   ";  // blanks count as not issued
  EXPECT_TRUE(GiapContem(e.Gerar(), "<numeroRps>31</numeroRps></dadosPrestador>"));

  e.nota.Numero = "2022000015";
  e.nota.CodigoVerificacao = "AB12CD";
  e.nota.Link = "http://x/n";
  EXPECT_TRUE(GiapContem(e.Gerar(), "<numeroRps>31</numeroRps><numeroNota>2022000015</numeroNota>"
                                    "<codigoVerificacao>AB12CD</codigoVerificacao><link>http://x/n</link>"
                                    "</dadosPrestador>"));
}

TEST(TNFSeW_Giap, TakersCityFromTheIbgeTableOrTypedForATakerAbroad) {
  TEscritaGiap e;
  e.nota.Tomador.Endereco.xMunicipio = "Miami";
  EXPECT_TRUE(GiapContem(e.Gerar(), "<cidade>Curitiba/PR</cidade>"));
  e.nota.Tomador.Endereco.CodigoMunicipio = "9999999";
  EXPECT_TRUE(GiapContem(e.Gerar(), "<cep>01001000</cep><cidade>Miami</cidade>"));
  // A code that is no number reads as 0, which has no city: an empty required element.
  e.nota.Tomador.Endereco.CodigoMunicipio = "abc";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(GiapContem(e.Xml(), "<cep>01001000</cep><cidade/>"));
  EXPECT_TRUE(GiapContem(e.Alertas(), "ID:/cidade() - Nenhum valor informado."));
}

TEST(TNFSeW_Giap, DocumentKind) {
  struct Caso {
    const char* documento;
    const char* tipo;
  };
  for (const Caso& c : {Caso{"123.456.789-09", "F"}, Caso{"11.444.777/0001-61", "J"}, Caso{"", "J"},
                        Caso{"1234", "J"}}) {
    SCOPED_TRACE(c.documento);
    TEscritaGiap e;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    EXPECT_TRUE(GiapContem(e.Gerar(), std::string("<tipoDoc>") + c.tipo + "</tipoDoc>"));
  }
}

TEST(TNFSeW_Giap, PointAmountsLineBreaksAndRepeatedRuns) {
  TEscritaGiap e;
  e.Escritor().QuebradeLinha = "|";
  e.nota.Servico.Valores.ValorServicos = 2345.6;
  e.nota.Servico.Valores.ValorCsll = 0;
  e.nota.Prestador.InscricaoMunicipal.clear();
  EXPECT_FALSE(e.facade.GerarXml());
  const std::string alertas = e.Alertas();
  EXPECT_TRUE(GiapContem(e.Xml(), "<valor>2345.60</valor>"));
  EXPECT_TRUE(GiapContem(e.Xml(), "<csll>0.00</csll>"));
  EXPECT_TRUE(GiapContem(e.Xml(), "<descricao>Manutencao de sistemas|Suporte mensal</descricao>"));
  EXPECT_EQ(alertas, "TAG:<notaFiscal><dadosPrestador> ID:/im() - Nenhum valor informado.\r\n");
  // The second run starts from an empty alert list.
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), alertas);
}

TEST(TNFSeW_Giap, CallerTextsAreEscaped) {
  TEscritaGiap e;
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(GiapContem(xml, "<nomeTomador>Silva &amp; Filhos &lt;Ltda&gt;</nomeTomador>"));
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
