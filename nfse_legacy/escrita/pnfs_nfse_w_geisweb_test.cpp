#include "nfse_legacy/escrita/pnfs_nfse_w_geisweb.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult GeisWebContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

size_t GeisWebContar(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t pos = texto.find(parte); pos != std::string::npos; pos = texto.find(parte, pos + 1)) ++n;
  return n;
}

// A note, its facade and the GeisWeb writer as the note list sets them up; every value the layout
// writes is filled and fits.
struct TEscritaGeisWeb {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaGeisWeb() {
    teste::PreencherNotaCompleta(nota);
    nota.InfID.ID = "RPS-123";
    nota.Servico.ItemListaServico = "0107";
    nota.Servico.UFPrestacao = "SP";
    nota.Servico.Valores.ValorPis = 12.5;
    nota.Servico.Valores.ValorCsll = 0;
    nota.PrestadorServico.IdentificacaoPrestador.Cnpj = "11222333000181";
    nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = "12345";
    nota.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    facade.SetLayOutXML(loGeisWeb);
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_GeisWeb, FullNoteMatchesTheGoldenAndTheSchema) {
  TEscritaGeisWeb e;
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_geisweb.xml"));
  EXPECT_EQ(teste::ValidarRpsGeisWeb(e.Xml()), "");
  EXPECT_NE(teste::ValidarRpsGeisWeb("<Rps xmlns=\"http://www.geisweb.com.br/xsd/envio_lote_rps.xsd\"/>"), "");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "123.xml");
}

TEST(TNFSeW_GeisWeb, EachRunWritesOneRps) {
  TEscritaGeisWeb e;
  e.facade.GerarXml();
  const std::string primeiro = e.Xml();
  e.facade.GerarXml();
  EXPECT_EQ(e.Xml(), primeiro);
  EXPECT_EQ(GeisWebContar(e.Xml(), "<Rps "), 1u);
}

TEST(TNFSeW_GeisWeb, AmountsWithTwoDecimalsAndFixedCodes) {
  TEscritaGeisWeb e;
  e.nota.Servico.Valores.ValorCofins = 0;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(GeisWebContem(xml, "<OutrosImpostos><Pis>12.50</Pis><Cofins>0.00</Cofins><Csll>0.00</Csll>"));
  EXPECT_TRUE(GeisWebContem(xml, "<Regime>6</Regime>"));
  EXPECT_TRUE(GeisWebContem(xml, "<TipoLancamento>P</TipoLancamento>"));
  EXPECT_TRUE(GeisWebContem(xml, "<DataEmissao>15/03/2026</DataEmissao>"));
  EXPECT_EQ(e.Alertas(), "");
}

TEST(TNFSeW_GeisWeb, PrefixesSplitBetweenTheRpsAndItsContents) {
  TEscritaGeisWeb e;
  e.Escritor().Prefixo3 = "ns3:";
  e.Escritor().Prefixo4 = "ns4:";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<ns4:Rps xmlns=\"http://www.geisweb.com.br/xsd/envio_lote_rps.xsd\"><ns4:IdentificacaoRps>"
                      "<ns4:NumeroRps>123</ns4:NumeroRps></ns4:IdentificacaoRps><ns4:DataEmissao>15/03/2026"
                      "</ns4:DataEmissao><ns4:Servico><ns3:Valores><ns3:ValorServicos>",
                      0),
            0u);
  EXPECT_TRUE(GeisWebContem(xml, "<ns3:MunicipioPrestacaoServico>3550308</ns3:MunicipioPrestacaoServico>"
                                 "</ns4:Servico><ns3:PrestadorServico><ns3:IdentificacaoPrestador>"));
  EXPECT_TRUE(GeisWebContem(xml, "<ns3:Inss>11.00</ns3:Inss></ns3:OutrosImpostos></ns4:Rps>"));
  EXPECT_EQ(teste::XmlMalFormado(xml, "xmlns:ns3=\"urn:ns3\" xmlns:ns4=\"urn:ns4\""), "");
}

TEST(TNFSeW_GeisWeb, DocumentsAsStoredAndDataProblemsAsAlerts) {
  TEscritaGeisWeb e;
  e.nota.Tomador.IdentificacaoTomador.CpfCnpj = "11.444.777/0001-61";
  e.nota.IdentificacaoRps.Numero = "123456789";
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  e.nota.Servico.UFPrestacao.clear();
  EXPECT_FALSE(e.facade.GerarXml());
  const std::string& xml = e.Xml();
  EXPECT_TRUE(GeisWebContem(xml, "<CnpjCpf>11.444.777/0001-61</CnpjCpf>"));
  EXPECT_TRUE(GeisWebContem(xml, "<NumeroRps>123456789</NumeroRps>"));
  EXPECT_TRUE(GeisWebContem(xml, "<RazaoSocial>Silva &amp; Filhos &lt;Ltda&gt;</RazaoSocial>"));
  EXPECT_TRUE(GeisWebContem(xml, "<Uf/>"));
  const std::string alertas = e.Alertas();
  EXPECT_TRUE(GeisWebContem(alertas, "CnpjCpf() - Tamanho maior que o máximo permitido [11.444.777/0001-61]"));
  EXPECT_TRUE(GeisWebContem(alertas, "NumeroRps() - Tamanho maior que o máximo permitido"));
  EXPECT_TRUE(GeisWebContem(alertas, "Uf() - Nenhum valor informado"));
}

}  // namespace
}  // namespace orvo::nfse_legacy
