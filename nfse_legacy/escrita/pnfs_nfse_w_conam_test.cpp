#include "nfse_legacy/escrita/pnfs_nfse_w_conam.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: its RPS is checked against a hand-written golden and for
// well-formedness.

::testing::AssertionResult ConamContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the CONAM writer as the note list sets them up; every value the layout
// writes is filled and fits, with PIS and COFINS rates.
struct TEscritaConam {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaConam() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Serie = "A";
    nota.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5);
    nota.Servico.Valores.JustificativaDeducao = "Material;Frete";
    nota.Servico.Valores.ValorIssRetido = 0;
    nota.Servico.Valores.AliquotaPis = 0.65;
    nota.Servico.Valores.AliquotaCofins = 3;
    nota.Tomador.Endereco.TipoLogradouro = "Rua";
    nota.Tomador.Endereco.xMunicipio = "Sao Paulo";
    TEndereco& p = nota.PrestadorServico.Endereco;
    p.TipoLogradouro = "Av";
    p.Endereco = "Avenida Brasil";
    p.Numero = "50";
    p.Bairro = "Centro";
    p.xMunicipio = "Pau D'Alho";
    p.UF = "PE";
    p.CEP = "55825-000";
    facade.SetLayOutXML(loCONAM);
  }
  TNFSeW_CONAM& Escritor() { return dynamic_cast<TNFSeW_CONAM&>(facade.NFSeWClass()); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_CONAM, FullNoteMatchesTheGolden) {
  TEscritaConam e;
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_conam.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_EQ(e.Escritor().QtdReg30, 2);
  EXPECT_DOUBLE_EQ(e.Escritor().ValReg30, 36.5);
}

TEST(TNFSeW_CONAM, TakerDocumentAndAnonymousConsumer) {
  TEscritaConam e;
  e.nota.Tomador.IdentificacaoTomador.CpfCnpj = "987.654.321-00";
  EXPECT_TRUE(ConamContem(e.Gerar(), "<CpfCnpTom>98765432100</CpfCnpTom>"));
  EXPECT_TRUE(ConamContem(e.Xml(), "<MunTom>SAO PAULO</MunTom><SiglaUFTom>SP</SiglaUFTom>"));

  e.nota.Tomador.IdentificacaoTomador.CpfCnpj = "Consumidor";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(ConamContem(xml, "<CpfCnpTom>CONSUMIDOR</CpfCnpTom>"));
  EXPECT_TRUE(ConamContem(xml, "<MunTom>PAU D ALHO</MunTom><SiglaUFTom>PE</SiglaUFTom>"));
}

// A city the note names by its IBGE code alone (as the RPS form does) is written by that code's
// name, the state left out: the layout takes the name and refuses an empty one.
TEST(TNFSeW_CONAM, ACityGivenByItsCodeAloneIsWrittenByItsName) {
  TEscritaConam e;
  e.nota.Tomador.Endereco.xMunicipio.clear();
  e.nota.Tomador.Endereco.CodigoMunicipio = "3506102";
  e.nota.PrestadorServico.Endereco.xMunicipio.clear();
  e.nota.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
  e.nota.LogradouLocalPrestacaoServico = llpPrestador;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(ConamContem(xml, "<MunTom>BEBEDOURO</MunTom>"));
  EXPECT_TRUE(ConamContem(xml, "<MunLocPre>SAO PAULO</MunLocPre>"));
  // Neither a name nor a code: nothing to name it by, and the writer says the field is missing.
  e.nota.Tomador.Endereco.CodigoMunicipio.clear();
  EXPECT_FALSE(ConamContem(e.Gerar(), "BEBEDOURO"));
  EXPECT_NE(e.Alertas().find("MunTom"), std::string::npos) << e.Alertas();
}

TEST(TNFSeW_CONAM, CityApostropheSeriesTypeAndWithheldIss) {
  TEscritaConam e;
  e.nota.Tomador.Endereco.xMunicipio = "Sao Jorge D'Oeste";
  e.nota.IdentificacaoRps.Serie.clear();
  e.nota.IdentificacaoRps.Tipo = trCupom;
  e.nota.Servico.Valores.IssRetido = stSubstituicao;
  std::string xml = e.Gerar();
  EXPECT_TRUE(ConamContem(xml, "<MunTom>SAO JORGE D OESTE</MunTom>"));
  EXPECT_TRUE(ConamContem(xml, "<Reg20Item><TipoNFS>RPC</TipoNFS><NumRps>123</NumRps><SerRps>001</SerRps>"));
  EXPECT_TRUE(ConamContem(xml, "<RetFonte>SIM</RetFonte>"));
  e.nota.Servico.Valores.IssRetido = stRetencao;
  EXPECT_TRUE(ConamContem(e.Gerar(), "<RetFonte>SIM</RetFonte>"));
}

TEST(TNFSeW_CONAM, AmountsAlwaysPresentAndPhonesCut) {
  struct Caso {
    const char* fone;
    const char* esperado;
  };
  for (const Caso& c : {Caso{"21988776655", "<Telefone>88776655</Telefone>"},
                        Caso{"333-4444", "<Telefone>3334444</Telefone>"}, Caso{"", "<Telefone/>"}}) {
    SCOPED_TRACE(c.fone);
    TEscritaConam e;
    e.nota.Tomador.Contato.Telefone = c.fone;
    e.nota.Servico.Valores.ValorDeducoes = 0;
    e.nota.Servico.Valores.Aliquota = 0;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(ConamContem(xml, c.esperado));
    EXPECT_TRUE(ConamContem(xml, "<VlDed>0,00</VlDed>"));
    EXPECT_TRUE(ConamContem(xml, "<AlqIss>0,00</AlqIss>"));
    EXPECT_EQ(e.Alertas(), "");
  }
}

TEST(TNFSeW_CONAM, PlaceOfServiceOnlyAtTheProvidersAddress) {
  TEscritaConam e;
  EXPECT_EQ(e.Gerar().find("LocPre"), std::string::npos);
  e.nota.LogradouLocalPrestacaoServico = llpPrestador;
  EXPECT_TRUE(ConamContem(e.Gerar(), "<InscricaoMunicipal>5566</InscricaoMunicipal><TipoLogLocPre>Av</TipoLogLocPre>"
                                     "<LogLocPre>Avenida Brasil</LogLocPre><NumEndLocPre>50</NumEndLocPre>"
                                     "<BairroLocPre>Centro</BairroLocPre><MunLocPre>PAU D ALHO</MunLocPre>"
                                     "<SiglaUFLocpre>PE</SiglaUFLocpre><CepLocPre>55825000</CepLocPre><Email1>"));
}

TEST(TNFSeW_CONAM, ExtraEmailsAfterTheFirst) {
  TEscritaConam e;
  e.nota.email.New()->emailCC = "a@example.com";
  e.nota.email.New()->emailCC = "b@example.com";
  EXPECT_TRUE(ConamContem(e.Gerar(), "<Email1>maria@example.com</Email1><Email2>a@example.com</Email2>"
                                     "<Email3>b@example.com</Email3><Reg30>"));
}

// The counts of the tax records used to survive a run that wrote none; each run now starts them
// from zero.
TEST(TNFSeW_CONAM, TaxRecordsPerPositiveRateAndCountsOfEachRun) {
  TEscritaConam e;
  TValores& v = e.nota.Servico.Valores;
  v.AliquotaPis = 0;
  v.AliquotaCsll = 1;
  v.AliquotaIr = 1.5;
  std::string xml = e.Gerar();
  EXPECT_TRUE(ConamContem(xml, "<Reg30><Reg30Item><TributoSigla>COFINS</TributoSigla>"));
  EXPECT_TRUE(ConamContem(xml, "<Reg30Item><TributoSigla>CSLL</TributoSigla><TributoAliquota>1,00</TributoAliquota>"
                               "<TributoValor>10,00</TributoValor></Reg30Item>"));
  EXPECT_TRUE(ConamContem(xml, "<TributoSigla>IR</TributoSigla><TributoAliquota>1,50</TributoAliquota>"
                               "<TributoValor>15,00</TributoValor></Reg30Item></Reg30></Reg20Item>"));
  EXPECT_EQ(e.Escritor().QtdReg30, 3);
  EXPECT_DOUBLE_EQ(e.Escritor().ValReg30, 55);

  v.AliquotaCofins = 0;
  v.AliquotaCsll = 0;
  v.AliquotaIr = 0;
  xml = e.Gerar();
  EXPECT_EQ(xml.find("Reg30"), std::string::npos);
  EXPECT_EQ(e.Escritor().QtdReg30, 0);
  EXPECT_DOUBLE_EQ(e.Escritor().ValReg30, 0);
}

TEST(TNFSeW_CONAM, LineBreakMarkerInTextsAndEscaping) {
  TEscritaConam e;
  e.Escritor().QuebradeLinha = "|";
  e.nota.Servico.Discriminacao = "x;y";
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(ConamContem(xml, "<DiscrSrv>x|y</DiscrSrv>"));
  EXPECT_TRUE(ConamContem(xml, "<DiscrDed>Material|Frete</DiscrDed>"));
  EXPECT_TRUE(ConamContem(xml, "<RazSocTom>Silva &amp; Filhos &lt;Ltda&gt;</RazSocTom>"));
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
