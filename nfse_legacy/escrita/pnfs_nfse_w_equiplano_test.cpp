#include "nfse_legacy/escrita/pnfs_nfse_w_equiplano.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult EquiplanoContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

size_t EquiplanoContar(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t pos = texto.find(parte); pos != std::string::npos; pos = texto.find(parte, pos + 1)) ++n;
  return n;
}

// A note, its facade and the Equiplano writer as the note list sets them up; every value the
// layout writes is filled (the series is the issuer number, a digit).
struct TEscritaEquiplano {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaEquiplano() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Serie = "1";
    nota.Servico.ItemListaServico = "09.05";
    nota.Servico.Valores.JustificativaDeducao = "Material aplicado";
    nota.Servico.Valores.AliquotaPis = 0.65;
    nota.Servico.Valores.AliquotaCofins = 3;
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "1234567";
    nota.Tomador.Endereco.xPais = "Brasil";
    facade.SetLayOutXML(loEquiplano);
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
  TItemServicoCollectionItem& NovoItem(const char* codigo, double valor) {
    TItemServicoCollectionItem& i = *nota.Servico.ItemServico.New();
    i.CodServ = codigo;
    i.ValorUnitario = valor;
    i.Aliquota = 2;
    i.BaseCalculo = valor;
    i.ValorIss = valor * 0.02;
    i.Discriminacao = std::string("Servico ") + codigo;
    return i;
  }
};

// The size alerts every note carries: the six rates, written with two decimals, against the
// layout's one to two characters.
constexpr const char* kEquiplanoAlertasTaxas =
    "TAG:<rps><listaServicos><servico> ID:/vlAliquota() - Tamanho maior que o máximo permitido [5].\r\n"
    "TAG:<rps><retencoes> ID:/vlAliquotaCofins() - Tamanho maior que o máximo permitido [3].\r\n"
    "TAG:<rps><retencoes> ID:/vlAliquotaCsll() - Tamanho maior que o máximo permitido [0].\r\n"
    "TAG:<rps><retencoes> ID:/vlAliquotaInss() - Tamanho maior que o máximo permitido [0].\r\n"
    "TAG:<rps><retencoes> ID:/vlAliquotaIrrf() - Tamanho maior que o máximo permitido [0].\r\n"
    "TAG:<rps><retencoes> ID:/vlAliquotaPis() - Tamanho maior que o máximo permitido [0,65].\r\n";

TEST(TNFSeW_Equiplano, FullNoteMatchesTheGoldenAndTheSchema) {
  TEscritaEquiplano e;
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), kEquiplanoAlertasTaxas);
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_equiplano.xml"));
  EXPECT_EQ(teste::ValidarRpsEquiplano(e.Xml()), "");
  EXPECT_EQ(e.nota.InfID.ID, "1231");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "1231.xml");
}

TEST(TNFSeW_Equiplano, ServiceCodeSplitsIntoItemAndSubItem) {
  struct Caso {
    const char* nota;
    const char* primeiro;
    const char* segundo;
    const char* esperado;
  };
  for (const Caso& c :
       {Caso{"09.05", "12.03", "", "<nrServicoItem>12</nrServicoItem><nrServicoSubItem>3</nrServicoSubItem>"},
        Caso{"09.05", "", "12.03", "<nrServicoItem>9</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem>"},
        Caso{"14.01", "7.09", "", "<nrServicoItem>7</nrServicoItem><nrServicoSubItem>9</nrServicoSubItem>"},
        Caso{"01.10", "1.01", "", "<nrServicoItem>1</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem>"}}) {
    SCOPED_TRACE(std::string(c.nota) + " " + c.primeiro + " " + c.segundo);
    TEscritaEquiplano e;
    e.nota.Servico.ItemListaServico = c.nota;
    e.NovoItem(c.primeiro, 600);
    e.NovoItem(c.segundo, 400);
    const std::string xml = e.Gerar();
    EXPECT_EQ(EquiplanoContar(xml, "<servico>"), 2u);
    EXPECT_TRUE(EquiplanoContem(xml, std::string("<listaServicos><servico>") + c.esperado));
    EXPECT_EQ(e.Alertas().find("inválido"), std::string::npos);
  }
  // The second service falls back to the note's code.
  TEscritaEquiplano e;
  e.NovoItem("12.03", 600);
  e.NovoItem("", 400);
  const std::string xml = e.Gerar();
  EXPECT_TRUE(EquiplanoContem(xml, "<servico><nrServicoItem>12</nrServicoItem><nrServicoSubItem>3</nrServicoSubItem>"
                                   "<vlServico>600.00</vlServico>"));
  EXPECT_TRUE(EquiplanoContem(xml, "<servico><nrServicoItem>9</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem>"
                                   "<vlServico>400.00</vlServico><vlAliquota>2.00</vlAliquota>"));
  EXPECT_TRUE(EquiplanoContem(xml, "<vlBaseCalculo>400.00</vlBaseCalculo><vlIssServico>8.00</vlIssServico>"
                                   "<dsDiscriminacaoServico>Servico</dsDiscriminacaoServico>"));
  EXPECT_EQ(teste::ValidarRpsEquiplano(xml), "");
}

TEST(TNFSeW_Equiplano, OneItemIsWrittenFromTheNotesTotals) {
  TEscritaEquiplano e;
  e.NovoItem("12.03", 600);
  const std::string xml = e.Gerar();
  EXPECT_EQ(EquiplanoContar(xml, "<servico>"), 1u);
  EXPECT_TRUE(EquiplanoContem(xml, "<servico><nrServicoItem>9</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem>"
                                   "<vlServico>1000.00</vlServico><vlAliquota>5.00</vlAliquota>"));
}

TEST(TNFSeW_Equiplano, RpsNumberAsAnIntegerWhileTheIdentifierKeepsTheText) {
  TEscritaEquiplano e;
  e.nota.IdentificacaoRps.Numero = "000456";
  EXPECT_TRUE(EquiplanoContem(e.Gerar(), "<rps><nrRps>456</nrRps>"));
  EXPECT_EQ(e.nota.InfID.ID, "0004561");
  EXPECT_EQ(e.nota.InfID.ID.rfind("000456", 0), 0u);

  e.nota.IdentificacaoRps.Numero = "98765432109";  // beyond 32 bits
  EXPECT_TRUE(EquiplanoContem(e.Gerar(), "<rps><nrRps>0</nrRps>"));
  EXPECT_EQ(e.nota.InfID.ID, "987654321091");
}

TEST(TNFSeW_Equiplano, DeductionRepeatedInEveryServiceOnlyWhenAboveZero) {
  TEscritaEquiplano e;
  e.nota.Servico.Valores.ValorDeducoes = 15;
  e.NovoItem("12.03", 600);
  e.NovoItem("07.02", 400);
  std::string xml = e.Gerar();
  EXPECT_EQ(EquiplanoContar(xml, "<deducao><vlDeducao>15.00</vlDeducao><dsJustificativaDeducao>Material aplicado"
                                 "</dsJustificativaDeducao></deducao>"),
            2u);
  e.nota.Servico.Valores.ValorDeducoes = 0;
  xml = e.Gerar();
  EXPECT_EQ(xml.find("deducao"), std::string::npos);
}

TEST(TNFSeW_Equiplano, TakerDocumentKindAndPresence) {
  struct Caso {
    const char* documento;
    const char* estrangeiro;
    const char* esperado;
  };
  for (const Caso& c :
       {Caso{"123.456.789-09", "", "<nrDocumento>12345678909</nrDocumento><tpDocumento>1</tpDocumento>"},
        Caso{"11.444.777/0001-61", "", "<nrDocumento>11444777000161</nrDocumento><tpDocumento>2</tpDocumento>"},
        // A foreign taker's number as written, also with letters or none at all.
        Caso{"AB-123456", "Passaporte",
             "<nrDocumento>AB-123456</nrDocumento><tpDocumento>3</tpDocumento>"
             "<dsDocumentoEstrangeiro>Passaporte</dsDocumentoEstrangeiro>"},
        Caso{"", "Passaporte", "<nrDocumento/><tpDocumento>3</tpDocumento>"},
        Caso{"123", " X9 ", "<nrDocumento>123</nrDocumento><tpDocumento>3</tpDocumento>"}}) {
    SCOPED_TRACE(c.documento);
    TEscritaEquiplano e;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    e.nota.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = c.estrangeiro;
    EXPECT_TRUE(EquiplanoContem(e.Gerar(), std::string("<tomador><documento>") + c.esperado));
  }
  TEscritaEquiplano semNome;
  semNome.nota.Tomador.RazaoSocial.clear();
  EXPECT_TRUE(EquiplanoContem(semNome.Gerar(), "<isIssRetido>2</isIssRetido><listaServicos>"));
  TEscritaEquiplano semDocumento;
  semDocumento.nota.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  EXPECT_TRUE(EquiplanoContem(semDocumento.Gerar(), "<isIssRetido>2</isIssRetido><listaServicos>"));
}

// Equiplano's yes/no (tsSimNao: 1 yes, 2 no): a substitution is the taker's withholding too, never
// a code the schema lacks.
TEST(TNFSeW_Equiplano, WithheldIssCode) {
  for (const auto& [retido, texto] : {std::pair{stRetencao, "1"}, std::pair{stNormal, "2"},
                                      std::pair{stSubstituicao, "1"}}) {
    SCOPED_TRACE(texto);
    TEscritaEquiplano e;
    e.nota.Servico.Valores.IssRetido = retido;
    EXPECT_TRUE(EquiplanoContem(e.Gerar(), std::string("<isIssRetido>") + texto + "</isIssRetido>"));
  }
}

// Equiplano's taxation (tsTpTributacao: 1 in the municipality, 2 in another one, 3 exempt or
// immune, 4 suspended) of each ABRASF nature.
TEST(TNFSeW_Equiplano, TaxationCodeOfEachNature) {
  for (const auto& [natureza, texto] : {std::pair{no1, "1"}, std::pair{no2, "2"}, std::pair{no3, "3"},
                                        std::pair{no4, "3"}, std::pair{no5, "4"}, std::pair{no6, "4"}}) {
    SCOPED_TRACE(texto);
    TEscritaEquiplano e;
    e.nota.NaturezaOperacao = natureza;
    EXPECT_TRUE(EquiplanoContem(e.Gerar(), std::string("<tpTributacao>") + texto + "</tpTributacao>"));
  }
}

// A code without an item and a sub-item number used to stop the writer with a bare conversion
// error; it is an alert naming the code, with both numbers empty and the rest of the RPS whole.
TEST(TNFSeW_Equiplano, InvalidServiceCodeIsAnAlertAndTheRpsStaysComplete) {
  TEscritaEquiplano vazio;
  vazio.nota.Servico.ItemListaServico.clear();
  EXPECT_FALSE(vazio.facade.GerarXml());
  std::string esperado = teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_equiplano.xml");
  const std::string numeros = "<nrServicoItem>9</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem>";
  esperado.replace(esperado.find(numeros), numeros.size(), "<nrServicoItem/><nrServicoSubItem/>");
  EXPECT_EQ(vazio.Xml(), esperado);
  EXPECT_EQ(vazio.Alertas(),
            std::string("TAG:<rps><listaServicos><servico> ID:/nrServicoItem() - Código de serviço inválido: .\r\n"
                        "TAG:<rps><listaServicos><servico> ID:/nrServicoItem() - Nenhum valor informado.\r\n"
                        "TAG:<rps><listaServicos><servico> ID:/nrServicoSubItem() - Nenhum valor informado.\r\n") +
                kEquiplanoAlertasTaxas);

  // A single digit has no sub-item; an item without a code falls back to an empty note code.
  TEscritaEquiplano itens;
  itens.nota.Servico.ItemListaServico.clear();
  itens.NovoItem("5", 600);
  itens.NovoItem("", 400);
  itens.NovoItem("14.01", 100);
  EXPECT_FALSE(itens.facade.GerarXml());
  const std::string xml = itens.Xml();
  EXPECT_EQ(EquiplanoContar(xml, "<servico><nrServicoItem/><nrServicoSubItem/><vlServico>"), 2u);
  EXPECT_TRUE(EquiplanoContem(xml, "<servico><nrServicoItem>14</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem>"));
  EXPECT_TRUE(EquiplanoContem(xml, "</listaServicos><vlTotalRps>1000.00</vlTotalRps>"));
  EXPECT_TRUE(EquiplanoContem(xml, "<vlAliquotaPis>0.65</vlAliquotaPis></retencoes></rps>"));
  const std::string alertas = itens.Alertas();
  EXPECT_TRUE(EquiplanoContem(alertas, "ID:/ItemListaServico() - Código de serviço inválido: ."));
  EXPECT_TRUE(EquiplanoContem(alertas, "ID:/nrServicoItem() - Código de serviço inválido: 5."));
  EXPECT_EQ(EquiplanoContar(alertas, "Código de serviço inválido"), 3u);

  // The note's code is required even when every item has its own.
  TEscritaEquiplano semCodigoDaNota;
  semCodigoDaNota.nota.Servico.ItemListaServico = "-";
  semCodigoDaNota.NovoItem("12.03", 600);
  semCodigoDaNota.NovoItem("07.02", 400);
  EXPECT_FALSE(semCodigoDaNota.facade.GerarXml());
  EXPECT_TRUE(EquiplanoContem(semCodigoDaNota.Alertas(),
                              "TAG:<rps><listaServicos> ID:/ItemListaServico() - Código de serviço inválido: -."));
  EXPECT_EQ(EquiplanoContar(semCodigoDaNota.Xml(), "<nrServicoItem/>"), 0u);
}

TEST(TNFSeW_Equiplano, PrefixOnEveryElementAndCallerTextsEscaped) {
  TEscritaEquiplano e;
  e.Escritor().Prefixo4 = "eq:";
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<eq:rps><eq:nrRps>123</eq:nrRps>", 0), 0u);
  EXPECT_TRUE(EquiplanoContem(xml, "<eq:nmTomador>Silva &amp; Filhos &lt;Ltda&gt;</eq:nmTomador>"));
  EXPECT_EQ(teste::XmlMalFormado(xml, "xmlns:eq=\"urn:eq\""), "");
}

// The RPS written is read back into the fields the writer wrote it from: the RPS's date and time,
// its taxation (the nature), a foreign taker with the name of its document and no number.
TEST(TNFSeW_Equiplano, WrittenRpsReadsBack) {
  TEscritaEquiplano e;
  e.nota.NaturezaOperacao = no2;
  e.nota.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  e.nota.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = "Passaporte";
  const std::string xml = e.Gerar();
  EXPECT_NE(xml.find("<dtEmissaoRps>2026-03-15T10:20:30</dtEmissaoRps>"), std::string::npos) << xml;
  EXPECT_EQ(teste::ValidarRpsEquiplano(xml), "");
  TNFSe lida;
  TNFSeR leitor(lida);
  leitor.Provedor = proEquiplano;
  leitor.Leitor.Arquivo = xml;
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0));
  EXPECT_EQ(lida.NaturezaOperacao, no2);
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro, "Passaporte");
  EXPECT_EQ(lida.Tomador.RazaoSocial, e.nota.Tomador.RazaoSocial);

  // Written again from what was read, the date, the nature and the taker stay.
  TNFSeW outra{&lida};
  outra.SetLayOutXML(loEquiplano);
  outra.GerarXml();
  const std::string de_novo = outra.NFSeWClass().Gerador.ArquivoFormatoXML;
  for (const char* trecho : {"<dtEmissaoRps>2026-03-15T10:20:30</dtEmissaoRps>", "<tpTributacao>2</tpTributacao>",
                             "<nrDocumento/><tpDocumento>3</tpDocumento>"})
    EXPECT_NE(de_novo.find(trecho), std::string::npos) << trecho << "\n" << de_novo;
}

}  // namespace
}  // namespace orvo::nfse_legacy
