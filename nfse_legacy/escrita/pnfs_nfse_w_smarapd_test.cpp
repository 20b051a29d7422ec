#include "nfse_legacy/escrita/pnfs_nfse_w_smarapd.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "tests/support/test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

// The RPS is checked against the stored entry schema, whose revision of the layout differs from
// the one written here in five fixed places: it has no person type ("tppessoa"), no address
// number ("numeroendereco") and no competence ("fatorgerador"), wants a unit first in each
// service and a one-letter withholding flag. The check bridges exactly those five places and
// validates everything else: order, dates, decimal commas, codes and sizes.
std::string SmarapdNaFormaDoEsquema(const std::string& xml) {
  const std::regex semNoEsquema("<(tppessoa|numeroendereco|fatorgerador)(/>|>[^<]*</\\1>)");
  std::string texto = std::regex_replace(xml, semNoEsquema, "");
  texto = std::regex_replace(texto, std::regex("<servico>"), "<servico><unidade/>");
  texto = std::regex_replace(texto, std::regex("<impostoretido>true<"), "<impostoretido>S<");
  return std::regex_replace(texto, std::regex("<impostoretido>false<"), "<impostoretido>N<");
}

::testing::AssertionResult SmarapdContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

size_t SmarapdQuantas(const std::string& xml, const std::string& parte) {
  size_t n = 0;
  for (size_t p = xml.find(parte); p != std::string::npos; p = xml.find(parte, p + 1)) ++n;
  return n;
}

// A note with two instalments and three services, its facade and the SMARAPD writer.
struct TEscritaSmarapd {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaSmarapd() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Numero = "31";
    nota.IdentificacaoRps.Serie = "7";
    nota.DataEmissaoRps = rtl::EncodeDate(2026, 3, 14);
    nota.Competencia = "03/2026";
    nota.OutrasInformacoes = "Pedido 77";
    nota.PrestadorServico.Endereco.CodigoMunicipio = "4106902";
    nota.Tomador.Endereco.CodigoMunicipio = "4106902";
    nota.Tomador.Endereco.xPais = "Brasil";
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "123.456-7";
    nota.Servico.Valores.JustificativaDeducao = "Materiais";
    nota.Servico.Valores.ValorDeducoes = 2345.6;
    nota.Transportadora.xNomeTrans = "Transportes Sul";
    nota.Transportadora.xCpfCnpjTrans = "11.444.777/0001-61";
    nota.Transportadora.xEndTrans = "Rua C, 5";
    for (int i = 1; i <= 2; ++i) {
      TParcelasCollectionItem& p = *nota.CondicaoPagamento.Parcelas.New();
      p.Parcela = i;
      p.DataVencimento = rtl::EncodeDate(2026, 3 + i, 10);
      p.Valor = 500;
    }
    for (const char* codigo : {"1401", "1402", "0107"}) {
      TItemServicoCollectionItem& item = *nota.Servico.ItemServico.New();
      item.Descricao = std::string("Servico ") + codigo;
      item.CodLCServ = codigo;
      item.Quantidade = 2;
      item.ValorUnitario = 7.5;
      item.Aliquota = 2.5;
    }
    facade.SetLayOutXML(loSMARAPD);
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

// Three fields are always empty and six amounts are sized to two characters: every RPS of the
// layout carries these alerts, and no other for a full note.
constexpr const char* kSmarapdAlertas =
    "TAG:<tbnfd><nfd> ID:/faxtomador() - Nenhum valor informado.\r\n"
    "TAG:<tbnfd><nfd> ID:/quantidade() - Nenhum valor informado.\r\n"
    "TAG:<tbnfd><nfd> ID:/especie() - Nenhum valor informado.\r\n"
    "TAG:<tbnfd><nfd> ID:/pis() - Tamanho maior que o máximo permitido [6,5].\r\n"
    "TAG:<tbnfd><nfd> ID:/cofins() - Tamanho maior que o máximo permitido [30].\r\n"
    "TAG:<tbnfd><nfd> ID:/csll() - Tamanho maior que o máximo permitido [10].\r\n"
    "TAG:<tbnfd><nfd> ID:/irrf() - Tamanho maior que o máximo permitido [15].\r\n"
    "TAG:<tbnfd><nfd> ID:/inss() - Tamanho maior que o máximo permitido [11].\r\n"
    "TAG:<tbnfd><nfd> ID:/totaldeducoesconstrucao() - Tamanho maior que o máximo permitido [2345,6].\r\n";

TEST(TNFSeW_SMARAPD, FullNoteMatchesTheGoldenAndTheSchemaWithItsAlerts) {
  TEscritaSmarapd e;
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), kSmarapdAlertas);
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_smarapd.xml"));
  EXPECT_EQ(teste::ValidarRpsSmarapd(SmarapdNaFormaDoEsquema(e.Xml())), "");
  EXPECT_EQ(e.nota.InfID.ID, "317");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "317.xml");
  // A second run starts from an empty alert list.
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), kSmarapdAlertas);
}

TEST(TNFSeW_SMARAPD, PersonTypeAndCityOfTheTaker) {
  struct Caso {
    const char* municipio;
    const char* documento;
    const char* tipo;
    const char* cidade;
  };
  for (const Caso& c : {Caso{"9999999", "123.456.789-09", "O", "Miami"},
                        Caso{"4106902", "123.456.789-09", "F", "Curitiba/PR"},
                        Caso{"4106902", "11.444.777/0001-61", "J", "Curitiba/PR"},
                        Caso{"4106902", "", "J", "Curitiba/PR"},
                        // Without a code, the city typed.
                        Caso{"", "123.456.789-09", "F", "Miami"}}) {
    SCOPED_TRACE(std::string(c.municipio) + " " + c.documento);
    TEscritaSmarapd e;
    e.nota.Tomador.Endereco.CodigoMunicipio = c.municipio;
    e.nota.Tomador.Endereco.xMunicipio = "Miami";
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    const std::string xml = e.Gerar();
    EXPECT_EQ(SmarapdQuantas(xml, "<tppessoa>"), 1U);
    EXPECT_TRUE(SmarapdContem(xml, std::string("<tppessoa>") + c.tipo + "</tppessoa>"));
    EXPECT_TRUE(SmarapdContem(xml, std::string("<cidadetomador>") + c.cidade + "</cidadetomador>"));
  }
  // A code that is no number names no city: the RPS is refused, never sent as another city's.
  TEscritaSmarapd e;
  e.nota.Tomador.Endereco.CodigoMunicipio = "abc";
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { e.Gerar(); }),
            "Código do município do tomador inválido: 'abc' não é um código do IBGE");
}

// Taxed in the municipality unless the note says the tax is due to another one (nature 2); the
// taker's city, in the provider's or another one, says nothing of it.
TEST(TNFSeW_SMARAPD, TaxedInTheMunicipalityUnlessTheNatureSaysElsewhere) {
  struct Caso {
    TnfseNaturezaOperacao natureza;
    const char* tomador;
    const char* tributado;
  };
  for (const Caso& c : {Caso{no1, "4106902", "true"}, Caso{no1, "3550308", "true"}, Caso{no2, "4106902", "false"},
                        Caso{no3, "", "true"}}) {
    SCOPED_TRACE(std::string(c.tomador) + " / " + c.tributado);
    TEscritaSmarapd e;
    e.nota.NaturezaOperacao = c.natureza;
    e.nota.Tomador.Endereco.CodigoMunicipio = c.tomador;
    e.nota.PrestadorServico.Endereco.CodigoMunicipio = "4106902";
    EXPECT_TRUE(SmarapdContem(e.Gerar(), std::string("<tributadonomunicipio>") + c.tributado +
                                             "</tributadonomunicipio>"));
  }
}

TEST(TNFSeW_SMARAPD, InstalmentsAndServicesRepeatedEachWithTheNotesWithholding) {
  TEscritaSmarapd e;
  e.nota.Servico.Valores.IssRetido = stRetencao;
  std::string xml = e.Gerar();
  EXPECT_EQ(SmarapdQuantas(xml, "<fatura>"), 2U);
  EXPECT_EQ(SmarapdQuantas(xml, "<servico>"), 3U);
  EXPECT_EQ(SmarapdQuantas(xml, "<impostoretido>true</impostoretido></servico>"), 3U);
  EXPECT_TRUE(SmarapdContem(xml, "<fatura><numfatura>2</numfatura><vencimentofatura>10/05/2026</vencimentofatura>"
                                 "<valorfatura>500,00</valorfatura></fatura></tbfatura>"));
  EXPECT_EQ(teste::ValidarRpsSmarapd(SmarapdNaFormaDoEsquema(xml)), "");

  // No instalments and no services: both lists are written empty.
  e.nota.CondicaoPagamento.Parcelas.Clear();
  e.nota.Servico.ItemServico.Clear();
  xml = e.Gerar();
  EXPECT_TRUE(SmarapdContem(xml, "<observacao>Pedido 77</observacao><tbfatura></tbfatura><tbservico></tbservico>"
                                 "<razaotransportadora>"));
}

TEST(TNFSeW_SMARAPD, CommaDecimalsAndCompetence) {
  struct Caso {
    double deducao;
    const char* escrito;
  };
  for (const Caso& c : {Caso{2345.6, "2345,60"}, Caso{1234.5, "1234,50"}, Caso{0, "0,00"}}) {
    TEscritaSmarapd e;
    e.nota.Servico.Valores.ValorDeducoes = c.deducao;
    EXPECT_TRUE(SmarapdContem(e.Gerar(), std::string("<totaldeducoesconstrucao>") + c.escrito +
                                             "</totaldeducoesconstrucao>"));
  }
  TEscritaSmarapd e;
  EXPECT_TRUE(SmarapdContem(e.Gerar(), "<dataemissaort>14/03/2026</dataemissaort><fatorgerador>03/2026"
                                       "</fatorgerador></nfd>"));
  e.nota.Competencia.clear();
  const std::string xml = e.Gerar();
  EXPECT_TRUE(SmarapdContem(xml, "<dataemissaort>14/03/2026</dataemissaort></nfd>"));
  EXPECT_EQ(xml.find("fatorgerador"), std::string::npos);
  EXPECT_EQ(teste::ValidarRpsSmarapd(SmarapdNaFormaDoEsquema(xml)), "");
}

TEST(TNFSeW_SMARAPD, PrefixOnTheRootOnly) {
  TEscritaSmarapd e;
  e.Escritor().Prefixo4 = "ns1:";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<ns1:tbnfd><nfd><numeronfd>0</numeronfd>", 0), 0U) << xml;
  EXPECT_EQ(xml.size() - xml.rfind("</nfd></ns1:tbnfd>"), std::string("</nfd></ns1:tbnfd>").size());
  EXPECT_EQ(SmarapdQuantas(xml, "ns1:"), 2U);
  EXPECT_EQ(teste::XmlMalFormado(xml, "xmlns:ns1=\"http://x.test/ns\""), "");
}

TEST(TNFSeW_SMARAPD, CallerTextsAreEscaped) {
  TEscritaSmarapd e;
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(SmarapdContem(xml, "<razaotomador>Silva &amp; Filhos &lt;Ltda&gt;</razaotomador>"));
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
}

// The SMARAPD reader reads back what both sides carry.
TEST(TNFSeW_SMARAPD, WrittenRpsReadsBack) {
  TEscritaSmarapd e;
  e.nota.Servico.Valores.IssRetido = stRetencao;
  e.facade.GerarXml();
  TNFSe lida;
  TNFSeR leitor(lida);
  leitor.Provedor = proSMARAPD;
  leitor.Leitor.Arquivo = e.Xml();
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "7");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "31");
  EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2026, 3, 15));
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDate(2026, 3, 14));
  EXPECT_EQ(lida.NaturezaOperacao, no1);
  EXPECT_EQ(lida.Competencia, "03/2026");
  EXPECT_EQ(lida.OutrasInformacoes, "Pedido 77");
  EXPECT_EQ(lida.Prestador.InscricaoMunicipal, "12345");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Maria da Silva");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.InscricaoEstadual, "1234567");
  EXPECT_EQ(lida.Tomador.Endereco.Endereco, "Rua das Flores");
  EXPECT_EQ(lida.Tomador.Endereco.Bairro, "Centro");
  EXPECT_EQ(lida.Tomador.Endereco.CEP, "01001000");
  EXPECT_EQ(lida.Tomador.Contato.Email, "maria@example.com");
  EXPECT_EQ(lida.Transportadora.xNomeTrans, "Transportes Sul");
  EXPECT_EQ(lida.Transportadora.xCpfCnpjTrans, "11444777000161");
  const TValores& v = lida.Servico.Valores;
  EXPECT_EQ(v.ValorPis, Currency(6.5));
  EXPECT_EQ(v.ValorIr, Currency(15));
  // The reader takes the deduction from each service (this layout writes it once, for the note),
  // so the deduction is not compared.
  EXPECT_EQ(v.IssRetido, stRetencao);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(lida.Servico.ItemServico[2]->Descricao, "Servico 0107");
  EXPECT_EQ(lida.Servico.ItemServico[2]->CodLCServ, "0107");
  EXPECT_EQ(lida.Servico.ItemServico[2]->Quantidade, Currency(2));
  EXPECT_EQ(lida.Servico.ItemServico[2]->ValorUnitario, Currency(7.5));
  EXPECT_EQ(lida.Servico.ItemServico[2]->Aliquota, 2.5);
  ASSERT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas[1]->Parcela, 2);
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas[1]->DataVencimento, rtl::EncodeDate(2026, 5, 10));
  EXPECT_EQ(lida.CondicaoPagamento.Parcelas[1]->Valor, Currency(500));
}

}  // namespace
}  // namespace orvo::nfse_legacy
