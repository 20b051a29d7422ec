#include "nfse_legacy/escrita/pnfs_nfse_w_el.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult ElContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note, its facade and the EL writer as the note list sets them up; every value the layout
// writes is filled and fits (no intermediary and no replaced RPS, which the published schema
// names otherwise).
struct TEscritaEL {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaEL() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Serie = "B";
    nota.RpsSubstituido = TIdentificacaoRps();
    nota.IntermediarioServico = TIdentificacaoIntermediarioServico();
    nota.OutrasInformacoes = "Pedido 77";
    nota.Servico.CodigoCnae = "6201501";
    TDadosPrestador& p = nota.PrestadorServico;
    p.RazaoSocial = "Empresa Exemplo Ltda";
    p.NomeFantasia = "Exemplo";
    p.Endereco.TipoLogradouro = "Rua";
    p.Endereco.Endereco = "Rua XV de Novembro";
    p.Endereco.Numero = "100";
    p.Endereco.Bairro = "Centro";
    p.Endereco.CodigoMunicipio = "4106902";
    p.Endereco.UF = "PR";
    p.Endereco.CEP = "80010-000";
    p.Contato.Telefone = "(41) 3333-4444";
    p.Contato.Email = "contato@example.com";
    nota.Tomador.Endereco.xMunicipio = "Sao Paulo";
    TItemServicoCollectionItem& i = *nota.Servico.ItemServico.New();
    i.CodLCServ = "01.07";
    i.CodServ = "0107";
    i.Quantidade = 2;
    i.Unidade = "UN";
    i.Discriminacao = "Suporte mensal";
    i.Aliquota = 5;
    i.ValorServicos = 1000;
    i.ValorIss = 50;
    i.ValorDeducoes = 10;
    facade.SetLayOutXML(loEL);
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_EL, FullNoteMatchesTheGoldenAndTheSchema) {
  TEscritaEL e;
  e.Escritor().Prefixo4 = "";
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_el.xml"));
  EXPECT_EQ(teste::ValidarRpsEL(e.Xml()), "");
  EXPECT_EQ(e.Escritor().Identificador, "Id");
}

TEST(TNFSeW_EL, IdentifierIsFifteenCharactersOfZerosDigitsAndSeries) {
  struct Caso {
    const char* numero;
    const char* serie;
    const char* id;
    const char* arquivo;
  };
  for (const Caso& c : {Caso{"45", "B", "00000000000045B", "00000000000045.xml"},
                        Caso{"123", "A", "00000000000123A", "00000000000123.xml"},
                        Caso{"98765432109876543210", "B", "32109876543210B", "32109876543210.xml"},
                        Caso{"RPS-7", "", "000000000000007", "000000000000007.xml"}}) {
    SCOPED_TRACE(c.numero);
    TEscritaEL e;
    e.nota.IdentificacaoRps.Numero = c.numero;
    e.nota.IdentificacaoRps.Serie = c.serie;
    EXPECT_TRUE(ElContem(e.Gerar(), std::string("<Rps><Id>") + c.id + "</Id>"));
    EXPECT_EQ(e.nota.InfID.ID, c.id);
    EXPECT_EQ(e.Escritor().ObterNomeArquivo(), c.arquivo);
  }
}

TEST(TNFSeW_EL, PlaceOfServiceWithheldIssAndDocumentIndicators) {
  struct Caso {
    TnfseNaturezaOperacao natureza;
    TnfseSituacaoTributaria retido;
    const char* tomador;
    const char* inicio;
    const char* documento;
  };
  for (const Caso& c :
       {Caso{no1, stNormal, "123.456.789-09", "<LocalPrestacao>2</LocalPrestacao><IssRetido>2</IssRetido>",
             "<CpfCnpj>12345678909</CpfCnpj><IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>"},
        Caso{no2, stRetencao, "11.444.777/0001-61", "<LocalPrestacao>1</LocalPrestacao><IssRetido>1</IssRetido>",
             "<CpfCnpj>11444777000161</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"},
        Caso{no3, stSubstituicao, "11444777000161", "<LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido>",
             "<CpfCnpj>11444777000161</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"}}) {
    SCOPED_TRACE(c.tomador);
    TEscritaEL e;
    e.nota.NaturezaOperacao = c.natureza;
    e.nota.Servico.Valores.IssRetido = c.retido;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.tomador;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(ElContem(xml, c.inicio));
    EXPECT_TRUE(ElContem(xml, std::string("<IdentificacaoTomador>") + c.documento));
  }
  // The provider is always declared by CNPJ, even for a CPF.
  TEscritaEL e;
  e.nota.Prestador.Cnpj = "123.456.789-09";
  EXPECT_TRUE(ElContem(e.Gerar(), "<IdentificacaoPrestador><CpfCnpj>12345678909</CpfCnpj>"
                                  "<IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"));
}

TEST(TNFSeW_EL, CityNameFromTheIbgeCodeWhenLeftBlank) {
  TEscritaEL e;
  e.nota.Tomador.Endereco.xMunicipio = "  ";
  e.nota.Tomador.Endereco.CodigoMunicipio = "4106902";
  EXPECT_TRUE(ElContem(e.Gerar(), "<CodigoMunicipio>4106902</CodigoMunicipio><Municipio>CURITIBA</Municipio>"
                                  "<Uf>SP</Uf>"));
  e.nota.Tomador.Endereco.CodigoMunicipio = "3304557";
  EXPECT_TRUE(ElContem(e.Gerar(), "<Municipio>RIO DE JANEIRO</Municipio>"));

  // A code without a row, or no number at all: no city name, and the element left out.
  for (const char* codigo : {"9999999", "abc"}) {
    SCOPED_TRACE(codigo);
    e.nota.Tomador.Endereco.CodigoMunicipio = codigo;
    const std::string xml = e.Gerar();
    const size_t tomador = xml.find("<DadosTomador>");
    ASSERT_NE(tomador, std::string::npos);
    EXPECT_EQ(xml.find("<Municipio>", tomador), std::string::npos);
  }
}

TEST(TNFSeW_EL, ItemsWithRateAsAFractionAndSizeAlertsKept) {
  TEscritaEL e;
  TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico[0];
  item.Aliquota = 3;
  item.ValorDeducoes = 0;
  std::string xml = e.Gerar();
  EXPECT_TRUE(ElContem(xml, "<Aliquota>0.0300</Aliquota>"));
  EXPECT_TRUE(ElContem(xml, "<ValorIssqn>50.0000</ValorIssqn></Servico>"));  // no zero discount

  // Quantities from 10 on and two-digit natures exceed the layout's sizes: alerts, values whole.
  item.Quantidade = 12;
  e.nota.NaturezaOperacao = no17;
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(ElContem(e.Xml(), "<Quantidade>12.0000</Quantidade>"));
  EXPECT_TRUE(ElContem(e.Xml(), "<NaturezaOperacao>17</NaturezaOperacao>"));
  EXPECT_TRUE(ElContem(e.Alertas(), "Quantidade() - Tamanho maior que o máximo permitido"));
  EXPECT_TRUE(ElContem(e.Alertas(), "NaturezaOperacao() - Tamanho maior que o máximo permitido [17]"));

  // No items: an empty list.
  e.nota.Servico.ItemServico.Clear();
  EXPECT_TRUE(ElContem(e.Gerar(), "<Servicos></Servicos><Valores>"));
}

TEST(TNFSeW_EL, OptionalGroupsOnlyWithData) {
  TEscritaEL e;
  e.nota.Servico.Valores.ValorDeducoes = 0;
  e.nota.Servico.Valores.ValorServicos = 0;
  std::string xml = e.Gerar();
  EXPECT_EQ(xml.find("IntermediarioServico"), std::string::npos);
  EXPECT_EQ(xml.find("RpsSubstituido"), std::string::npos);
  EXPECT_EQ(xml.find("<ValorDeducoes>"), std::string::npos);
  EXPECT_TRUE(ElContem(xml, "<Valores><ValorServicos>0.00</ValorServicos>"));

  e.nota.IntermediarioServico.RazaoSocial = "Agencia Intermediaria Ltda";
  e.nota.IntermediarioServico.CpfCnpj = "11.444.777/0001-61";
  e.nota.RpsSubstituido.Numero = "R122";
  e.nota.RpsSubstituido.Serie = "B";
  e.nota.RpsSubstituido.Tipo = trRPS;
  xml = e.Gerar();
  EXPECT_TRUE(ElContem(xml, "</Servicos>") && xml.find("<IntermediarioServico>") < xml.find("<Servicos>"));
  EXPECT_TRUE(ElContem(xml, "<IntermediarioServico><RazaoSocial>Agencia Intermediaria Ltda</RazaoSocial>"
                            "<CpfCnpj>11444777000161</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"
                            "</IntermediarioServico>"));
  EXPECT_TRUE(ElContem(xml, "</Valores><RpsSubstituido><Numero>122</Numero><Serie>B</Serie><Tipo>1</Tipo>"
                            "</RpsSubstituido><Observacao>"));

  // An intermediary by CPF is shorter than the layout's 14 digits: an alert.
  e.nota.IntermediarioServico.CpfCnpj = "123.456.789-09";
  EXPECT_FALSE(e.facade.GerarXml());
  EXPECT_TRUE(ElContem(e.Alertas(), "CpfCnpj() - Tamanho menor que o mínimo permitido [12345678909]"));
}

TEST(TNFSeW_EL, PrefixOnEveryElementAndCallerTextsEscaped) {
  TEscritaEL e;
  e.Escritor().Prefixo4 = "el:";
  e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<el:Rps><el:Id>", 0), 0u);
  EXPECT_TRUE(ElContem(xml, "<el:RazaoSocial>Silva &amp; Filhos &lt;Ltda&gt;</el:RazaoSocial>"));
  EXPECT_TRUE(ElContem(xml, "</el:Rps>"));
  EXPECT_EQ(teste::XmlMalFormado(xml, "xmlns:el=\"urn:el\""), "");
}

// The RPS written is read back by the layout's reader into the fields the writer wrote it from:
// the issuer's document and registration, the street kind, the activity and each service's
// codes and rate.
TEST(TNFSeW_EL, WrittenRpsReadsBack) {
  TEscritaEL e;
  const std::string xml = e.Gerar();
  TNFSe lida;
  TNFSeR leitor(lida);
  leitor.Provedor = proEL;
  leitor.Leitor.Arquivo = xml;
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(lida.Prestador.Cnpj, foundation::FiltrarDigitos(e.nota.Prestador.Cnpj));
  EXPECT_EQ(lida.Prestador.InscricaoMunicipal, e.nota.Prestador.InscricaoMunicipal);
  EXPECT_EQ(lida.PrestadorServico.Endereco.TipoLogradouro, "Rua");
  EXPECT_EQ(lida.Servico.CodigoCnae, "6201501");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  const TItemServicoCollectionItem& item = *lida.Servico.ItemServico[0];
  EXPECT_EQ(item.CodLCServ, "01.07");
  EXPECT_EQ(item.CodServ, "0107");
  EXPECT_DOUBLE_EQ(item.Aliquota, 5);
  EXPECT_EQ(item.Discriminacao, "Suporte mensal");
  EXPECT_EQ(item.ValorServicos, Currency(1000));

  // Written again from what was read, the RPS is the same.
  TNFSeW outra{&lida};
  outra.SetLayOutXML(loEL);
  outra.GerarXml();
  EXPECT_EQ(outra.NFSeWClass().Gerador.ArquivoFormatoXML, xml);
}

}  // namespace
}  // namespace orvo::nfse_legacy
