#include "nfse_legacy/escrita/pnfs_nfse_w_egoverneiss.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"

namespace orvo::nfse_legacy {
namespace {

constexpr const char* kEGoverneEnvolver =
    "xmlns:rgm=\"urn:rgm\" xmlns:rgm1=\"urn:rgm1\" xmlns:rgm2=\"urn:rgm2\"";

::testing::AssertionResult EGoverneContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the e-Governe writer as the note list sets them up; every value the
// layout writes is filled and fits.
struct TEscritaEGoverne {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaEGoverne() {
    teste::PreencherNotaCompleta(nota);
    nota.Prestador.ChaveAcesso = "a1b2c3d4-e5f6";
    nota.PrestadorServico.Endereco.CEP = "80010-000";
    nota.PrestadorServico.Endereco.xMunicipio = "Curitiba";
    nota.PrestadorServico.Endereco.Endereco = "Rua XV de Novembro, 100";
    nota.PrestadorServico.Endereco.UF = "PR";
    nota.OutrasInformacoes = "Pedido 77";
    nota.Tomador.Endereco.xMunicipio = "Sao Paulo";
    nota.Tomador.Endereco.xPais = "BRASIL";
    nota.Tomador.Endereco.TipoLogradouro = "Rua";
    nota.Tomador.Contato.Telefone = "(011) 3333-4444";
    facade.SetLayOutXML(loEGoverneISS);
    Escritor().Prefixo4 = "ns4:";  // the configured prefix never reaches this layout
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_EGoverneISS, FullNoteMatchesTheGoldenWithTheOneAlertOfTheTakersDocument) {
  TEscritaEGoverne e;
  // A taker's document always leaves one of CNPJ and CPF empty, and both are required.
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "TAG:<rgm:NotaFiscal><rgm1:Tomador> ID:/rgm2:CPF() - Nenhum valor informado.\r\n");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_egoverneiss.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml(), kEGoverneEnvolver), "");
  EXPECT_EQ(e.nota.InfID.ID, "123A1");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "1231.xml");
}

TEST(TNFSeW_EGoverneISS, TakersDocumentGoesToCnpjOrCpfByItsStoredLength) {
  struct Caso {
    const char* documento;
    const char* cnpj;
    const char* cpf;
    int alertas;  // the empty one, and a size alert for a document beyond 14 characters
  };
  for (const Caso& c : {Caso{"98765432100", "<rgm2:CNPJ/>", "<rgm2:CPF>98765432100</rgm2:CPF>", 1},
                        Caso{"00.112.233/0001-44", "<rgm2:CNPJ>00.112.233/0001-44</rgm2:CNPJ>", "<rgm2:CPF/>", 2},
                        Caso{"00112233000144", "<rgm2:CNPJ>00112233000144</rgm2:CNPJ>", "<rgm2:CPF/>", 1},
                        Caso{"987.654.321-00", "<rgm2:CNPJ>987.654.321-00</rgm2:CNPJ>", "<rgm2:CPF/>", 1}}) {
    SCOPED_TRACE(c.documento);
    TEscritaEGoverne e;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(EGoverneContem(xml, std::string("<rgm1:Tomador>") + c.cnpj + c.cpf + "<rgm2:DDD>"));
    EXPECT_EQ(e.Escritor().Gerador.ListaDeAlertas.Count(), c.alertas);
  }
}

TEST(TNFSeW_EGoverneISS, PhoneSplitsIntoAreaCodeAndTheLastEightDigits) {
  struct Caso {
    const char* fone;
    const char* ddd;
    const char* numero;
  };
  for (const Caso& c : {Caso{"021 2233 4455", "<rgm2:DDD>021</rgm2:DDD>", "22334455"},
                        Caso{"(41) 2233-4455", "<rgm2:DDD>41</rgm2:DDD>", "22334455"},
                        Caso{"2233-4455", "<rgm2:DDD/>", "22334455"},
                        Caso{"4455", "<rgm2:DDD/>", "4455"}}) {
    SCOPED_TRACE(c.fone);
    TEscritaEGoverne e;
    e.nota.Tomador.Contato.Telefone = c.fone;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(EGoverneContem(xml, std::string("<rgm2:CPF/>") + c.ddd + "<rgm2:Email>"));
    EXPECT_TRUE(EGoverneContem(xml, std::string("<rgm2:Telefone>") + c.numero + "</rgm2:Telefone>"));
  }
}

TEST(TNFSeW_EGoverneISS, ForeignTakerOnlyForANamedCountryOtherThanBRASIL) {
  struct Caso {
    const char* pais;
    const char* estrangeiro;
  };
  for (const Caso& c : {Caso{"Brasil", "true"}, Caso{"BRASIL", "false"}, Caso{"   ", "false"}, Caso{"", "false"},
                        Caso{"ARGENTINA", "true"}}) {
    SCOPED_TRACE(c.pais);
    TEscritaEGoverne e;
    e.nota.Tomador.Endereco.xPais = c.pais;
    EXPECT_TRUE(EGoverneContem(
        e.Gerar(), std::string("<rgm1:TomadorEstrangeiro>") + c.estrangeiro + "</rgm1:TomadorEstrangeiro>"));
  }
}

TEST(TNFSeW_EGoverneISS, NoteWithoutTakerDocumentHasNoTakerGroupAndNoAlert) {
  TEscritaEGoverne e;
  e.nota.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  e.nota.Tomador.Endereco.xPais = "PORTUGAL";
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_TRUE(EGoverneContem(e.Xml(), "<rgm1:SubstituicaoTributaria>false</rgm1:SubstituicaoTributaria>"
                                      "<rgm1:TomadorEstrangeiro>true</rgm1:TomadorEstrangeiro>"));
  EXPECT_EQ(e.Xml().find("Tomador>"), std::string::npos);
}

TEST(TNFSeW_EGoverneISS, TestNoteZeroAmountsAndIdentifier) {
  TEscritaEGoverne e;
  e.nota.Producao = snNao;
  e.nota.Servico.Valores.ValorCsll = 0;
  e.nota.Servico.Valores.ValorDeducoes = 0;
  e.nota.IdentificacaoRps.Numero = "RPS-0042";
  e.nota.IdentificacaoRps.Serie = "B";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(EGoverneContem(xml, "<rgm1:Homologacao>true</rgm1:Homologacao>"));
  EXPECT_EQ(xml.find("ValorCSLL"), std::string::npos);
  EXPECT_TRUE(EGoverneContem(xml, "<rgm1:ValorDeducao>0.00</rgm1:ValorDeducao>"));
  EXPECT_EQ(e.nota.InfID.ID, "0042B");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "0042.xml");
}

// The RPS's number goes as the receipt number the city refuses a second time; a note without one
// writes none.
TEST(TNFSeW_EGoverneISS, TheRpsNumberIsTheReceiptNumber) {
  TEscritaEGoverne e;
  e.nota.IdentificacaoRps.Numero = "41";
  EXPECT_TRUE(EGoverneContem(e.Gerar(), "</rgm1:NotificarTomadorPorEmail><rgm1:NumeroRecibo>41</rgm1:NumeroRecibo>"
                                        "<rgm1:SubstituicaoTributaria>"));
  e.nota.IdentificacaoRps.Numero.clear();
  EXPECT_EQ(e.Gerar().find("NumeroRecibo"), std::string::npos);
}

TEST(TNFSeW_EGoverneISS, CallerTextsAreEscapedAndMissingOrLongValuesAreAlerts) {
  TEscritaEGoverne e;
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  e.nota.Prestador.ChaveAcesso.clear();
  e.nota.Tomador.Endereco.xPais = "ESTADOS UNIDOS";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(EGoverneContem(e.Xml(), "<rgm2:Nome>Silva &amp; Filhos &lt;Ltda&gt;</rgm2:Nome>"));
  EXPECT_TRUE(EGoverneContem(e.Xml(), "<rgm1:ChaveAutenticacao/>"));
  EXPECT_TRUE(EGoverneContem(e.Xml(), "<rgm2:Pais>ESTADOS UNIDOS</rgm2:Pais>"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml(), kEGoverneEnvolver), "");
  const std::string alertas = e.Alertas();
  EXPECT_TRUE(EGoverneContem(alertas, "rgm1:ChaveAutenticacao() - Nenhum valor informado."));
  EXPECT_TRUE(EGoverneContem(alertas, "rgm2:Pais() - Tamanho maior que o máximo permitido [ESTADOS UNIDOS]."));
}

}  // namespace
}  // namespace orvo::nfse_legacy
