// The Infisc note as the writer writes it in each version: the golden documents of a filled note,
// the reference key, the pieces of the additional information, the taker's document and address,
// the item and total ISS, the long lists and the paper RPS date.
#include <gtest/gtest.h>

#include <regex>

#include "nfse/providers/infisc/nfse_infisc_test_support.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::teste {
namespace {
namespace infisc_escrita {

using enum TVersaoNFSe;

// How many times the element occurs in the document.
int Ocorrencias(const std::string& doc, const std::string& tag) {
  const std::regex abre("<" + tag + "[ >]");
  return static_cast<int>(std::distance(std::sregex_iterator(doc.begin(), doc.end(), abre), std::sregex_iterator()));
}

// The lines of the alerts that hold the text.
int AlertasCom(const std::string& alertas, const std::string& texto) {
  int n = 0;
  for (size_t p = alertas.find(texto); p != std::string::npos; p = alertas.find(texto, p + 1)) ++n;
  return n;
}

TEST_F(LeiauteInfisc, TheGoldenDocumentOfEachVersion) {
  const struct {
    TVersaoNFSe versao;
    const char* golden;
    const char* alertas;
  } casos[] = {
      {ve100, "nfse_infisc_100.xml",
       "TAG:<xServ> ID:#1/xServ() - Tamanho maior que o máximo permitido [Reforma (Class.: 7.02)].\n"
       "TAG:<vUnit> ID:#1/vUnit() - Numero máximo de casas decimais permitidas 3 [700,1234]."},
      {ve101, "nfse_infisc_101.xml",
       "TAG:<dataEmissaoRpsPapel> ID:#1/dataEmissaoRpsPapel() - Tamanho maior que o máximo permitido [2024-03-04].\n"
       "TAG:<xServ> ID:#1/xServ() - Tamanho maior que o máximo permitido [Reforma (Class.: 7.02)].\n"
       "TAG:<localTributacao> ID:#1/localTributacao() - Tamanho maior que o máximo permitido [4305108].\n"
       "TAG:<localTributacao> ID:#1/localTributacao() - Tamanho maior que o máximo permitido [4305108]."},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaInfisc(n);
    EXPECT_EQ(Escrever(n, c.versao), Golden(c.golden)) << c.golden;
    EXPECT_EQ(AlertasSemFim(), c.alertas) << c.golden;
    EXPECT_EQ(n.InfID.ID, "7");
  }
}

// Each version writes only its own elements.
TEST_F(LeiauteInfisc, TheElementsOfOneVersionOnly) {
  const std::vector<std::string> so100 = {"natOp", "cMunFG", "anulada", "Praca", "vReemb", "vOutro", "cobr",
                                          "Observacoes", "emit", "vRetIRF"};
  const std::vector<std::string> so101 = {"despesas", "faturas", "infAdic", "infAdicLT", "infAdicAT", "cancelada",
                                          "vDed", "prest", "vRedBCST", "cLCServ"};
  TNFSe n;
  PreencherNotaInfisc(n);
  n.Servico.Valores.OutrosDescontos = 5;
  n.Servico.ItemServico.Items(0)->ValorDeducoes = 3;
  const std::string v100 = Escrever(n, ve100);
  const std::string v101 = Escrever(n, ve101);
  for (const std::string& tag : so100) {
    EXPECT_GT(Ocorrencias(v100, tag), 0) << tag;
    EXPECT_EQ(Ocorrencias(v101, tag), 0) << tag;
  }
  for (const std::string& tag : so101) {
    EXPECT_EQ(Ocorrencias(v100, tag), 0) << tag;
    EXPECT_GT(Ocorrencias(v101, tag), 0) << tag;
  }
}

TEST_F(LeiauteInfisc, TheReferenceKeyIsWrittenAndKeptInTheNote) {
  const struct {
    const char* uf;
    const char* documento;
    const char* modelo;
    const char* serie;
    const char* numero;
    int codigo;
    const char* chave;
  } casos[] = {
      {"SP", "12.345.678/0001-95", "55", "b", "7", 89, "35123456780001955500B000000007000000089"},
      {"RS", "12345678000195", "99", "a", "12", 345, "43123456780001959900A000000012000000345"},
      // A CPF is left-filled to 14 digits; a state outside the table gives -1.
      {"XX", "123.456.789-09", "55", "1", "3", 4, "-1000123456789095500100000000300000000" "4"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaInfisc(n);
    n.Prestador.Endereco.UF = c.uf;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = c.documento;
    n.ModeloNFSe = c.modelo;
    n.SeriePrestacao = c.serie;
    n.Numero = c.numero;
    n.cNFSe = c.codigo;
    const std::string doc = Escrever(n, ve101);
    EXPECT_EQ(foundation::ConteudoDaTagXml(doc, "refNF"), c.chave) << c.uf;
    EXPECT_EQ(n.refNF, c.chave) << c.uf;
  }
}

TEST_F(LeiauteInfisc, TheAdditionalInformationInPiecesOf250) {
  TNFSe n;
  PreencherNotaInfisc(n);
  std::string texto;
  for (int i = 0; i < 530; ++i) texto += static_cast<char>('a' + i % 26);
  n.OutrasInformacoes = texto;
  const std::string doc = Escrever(n, ve101);
  const std::regex peca("<infAdic>([^<]*)</infAdic>");
  std::vector<size_t> tamanhos;
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), peca); it != std::sregex_iterator(); ++it)
    tamanhos.push_back((*it)[1].length());
  EXPECT_EQ(tamanhos, (std::vector<size_t>{250, 250, 30}));
  EXPECT_EQ(AlertasCom(alertas, "TAG:<infAdic> ID:#1/infAdic() - Tamanho maior que o máximo permitido"), 2);

  TNFSe lida;
  LerDocumento(doc, lida);
  EXPECT_EQ(lida.OutrasInformacoes, texto);

  // 1.00 keeps the first 100 characters as its observation; an empty text gives no infAdic.
  EXPECT_EQ(foundation::ConteudoDaTagXml(Escrever(n, ve100), "xinf"), texto.substr(0, 100));
  n.OutrasInformacoes.clear();
  EXPECT_EQ(Ocorrencias(Escrever(n, ve101), "infAdic"), 0);
  EXPECT_EQ(Ocorrencias(Escrever(n, ve100), "Observacoes"), 0);
}

TEST_F(LeiauteInfisc, TheTakersDocumentAndAddress) {
  const struct {
    const char* documento;
    const char* esperado;
  } casos[] = {
      {"12345678909", "<CPF>12345678909</CPF>"},
      {"123.456.789-09", "<CNPJ>123.456.789-09</CNPJ>"},
      {"98765432000198", "<CNPJ>98765432000198</CNPJ>"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaInfisc(n);
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    EXPECT_NE(Escrever(n, ve100).find("<TomS>" + std::string(c.esperado) + "<xNome>"), std::string::npos)
        << c.documento;
  }
  // The taker without a country is in Brazil; the provider's own address is written as it is.
  TNFSe n;
  PreencherNotaInfisc(n);
  n.Tomador.Endereco.CodigoPais = 0;
  n.Tomador.Endereco.xPais.clear();
  n.Prestador.Endereco.CodigoPais = 0;
  n.Prestador.Endereco.xPais.clear();
  const std::string doc = Escrever(n, ve101);
  EXPECT_NE(doc.find("<CEP>90160000</CEP><cPais>1058</cPais><xPais>Brasil</xPais></ender>"), std::string::npos);
  EXPECT_NE(doc.find("<CEP>95020000</CEP><cPais>0</cPais><xPais></xPais></end>"), std::string::npos);
}

TEST_F(LeiauteInfisc, TheIssOfItemsAndTotal) {
  const struct {
    const char* nome;
    TnfseSituacaoTributaria situacao;
    TnfseRegimeEspecialTributacao regime;
    double valorISS;
    const char* servico;  // what the first item's serv holds from its base on
    const char* iss;
  } casos[] = {
      {"normal", TnfseSituacaoTributaria::stNormal, TnfseRegimeEspecialTributacao::retLucroPresumido, 21,
       "<vBCISS>700.00</vBCISS><pISS>3.00</pISS><vISS>21.00</vISS><vBCINSS>",
       "<ISS><vBCISS>1000.00</vBCISS><vISS>21.00</vISS></ISS>"},
      {"retained", TnfseSituacaoTributaria::stRetencao, TnfseRegimeEspecialTributacao::retLucroPresumido, 21,
       "<vBCISS>700.00</vBCISS><pISS>3.00</pISS><vISS>21.00</vISS><vBCINSS>",
       "<ISS><vBCSTISS>1000.00</vBCSTISS><vSTISS>30.00</vSTISS></ISS>"},
      {"substitution", TnfseSituacaoTributaria::stSubstituicao, TnfseRegimeEspecialTributacao::retLucroPresumido, 21,
       "<vBCISS>700.00</vBCISS><pISS>3.00</pISS><vISS>21.00</vISS><vBCINSS>", "<ISS></ISS>"},
      // A Simples Nacional issuer writes the item's zero ISS; any other leaves it out. The total's
      // zero ISS is left out either way.
      {"simples", TnfseSituacaoTributaria::stNormal, TnfseRegimeEspecialTributacao::retSimplesNacional, 0,
       "<vBCISS>700.00</vBCISS><pISS>3.00</pISS><vISS>0.00</vISS><vBCINSS>", "<ISS><vBCISS>1000.00</vBCISS></ISS>"},
      {"zero", TnfseSituacaoTributaria::stNormal, TnfseRegimeEspecialTributacao::retLucroPresumido, 0,
       "<vBCISS>700.00</vBCISS><pISS>3.00</pISS><vBCINSS>", "<ISS><vBCISS>1000.00</vBCISS></ISS>"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaInfisc(n);
    n.Servico.Valores.IssRetido = c.situacao;
    n.Servico.Valores.ValorIssRetido = 30;
    n.RegimeEspecialTributacao = c.regime;
    n.Servico.ItemServico.Items(0)->ValorISS = c.valorISS;
    const std::string doc = Escrever(n, ve101);
    EXPECT_NE(doc.find(c.servico), std::string::npos) << c.nome << "\n" << doc;
    EXPECT_NE(doc.find(c.iss + std::string("</total>")), std::string::npos) << c.nome << "\n" << doc;
    // The item with substitute ISS has no base of its own but the substitute group.
    EXPECT_NE(doc.find("<uTrib>UN</uTrib><qTrib>2.00</qTrib><vUnit>150.0000</vUnit><vServ>300.00</vServ><pISS>3.00</pISS>"),
              std::string::npos)
        << c.nome;
    EXPECT_NE(doc.find("<ISSST><vRedBCST>0.00</vRedBCST><vBCST>300.00</vBCST><pISSST>3.00</pISSST>"
                       "<vISSST>9.00</vISSST></ISSST>"),
              std::string::npos)
        << c.nome;
  }
}

TEST_F(LeiauteInfisc, ThousandItemsAreAllWrittenWithOneOccurrenceAlert) {
  for (const TVersaoNFSe versao : {ve100, ve101}) {
    TNFSe n;
    PreencherNotaInfisc(n);
    for (int i = n.Servico.ItemServico.Count(); i < 1000; ++i) {
      TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
      item.CodServ = "1";
      item.Descricao = "Item";
      item.Quantidade = 1;
    }
    const std::string doc = Escrever(n, versao);
    EXPECT_EQ(Ocorrencias(doc, "det"), 1000);
    EXPECT_EQ(AlertasCom(alertas, "Número de ocorrências maior que o máximo permitido - Máximo 999"), 1);
    EXPECT_EQ(AlertasCom(alertas, "<det>"), 1) << alertas;
    // From the 100th item on the position takes three digits, with the size alert.
    EXPECT_NE(doc.find("<det><nItem>100</nItem>"), std::string::npos);
    EXPECT_EQ(AlertasCom(alertas, "TAG:<nItem> ID:#1/nItem() - Tamanho maior que o máximo permitido [100]"), 1);
  }
}

TEST_F(LeiauteInfisc, ThePaperRpsDateOnlyWhenSet) {
  TNFSe n;
  PreencherNotaInfisc(n);
  EXPECT_EQ(foundation::ConteudoDaTagXml(Escrever(n, ve101), "dataEmissaoRpsPapel"), "2024-03-04");
  n.DataEmissaoRps = 0;
  EXPECT_EQ(Ocorrencias(Escrever(n, ve101), "dataEmissaoRpsPapel"), 0);
}

}  // namespace infisc_escrita
}  // namespace
}  // namespace orvo::nfse::teste
