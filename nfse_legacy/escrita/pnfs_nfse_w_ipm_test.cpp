#include "nfse_legacy/escrita/pnfs_nfse_w_ipm.h"

#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

// No schema of this layout is stored: its RPS is checked against a hand-written golden, for
// well-formedness, and by reading it back with the IPM reader.

::testing::AssertionResult IpmContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note in production with two items (the second without description and rate) and two
// instalments, its facade and the IPM writer with the identifier a provider file gives.
struct TEscritaIpm {
  TNFSe nota;
  TNFSeW facade{&nota};

  TEscritaIpm() {
    teste::PreencherNotaCompleta(nota);
    nota.IdentificacaoRps.Numero = "45";
    nota.IdentificacaoRps.Serie = "1";
    nota.DataEmissaoRps = rtl::EncodeDateTime(2026, 3, 14, 8, 30, 5, 0);
    nota.OutrasInformacoes = "Pedido 77";
    nota.PrestadorServico.Endereco.CodigoMunicipio = "8327";
    nota.Servico.MunicipioIncidencia = 8327;
    nota.Servico.CodigoTributacaoMunicipio.clear();
    nota.Tomador.Endereco.EnderecoInformado = true;
    nota.Tomador.Contato.DDD = "11";
    nota.Tomador.Contato.Telefone = "33334444";
    nota.Tomador.IdentificacaoTomador.InscricaoEstadual = "123.456-7";
    struct Item {
      const char* codigo;
      const char* descricao;
      double aliquota;
    };
    for (const Item& i : {Item{"14.01", "Reparo", 0}, Item{"01.07", "", 2}}) {
      TItemServicoCollectionItem& item = *nota.Servico.ItemServico.New();
      item.ItemListaServico = i.codigo;
      item.Descricao = i.descricao;
      item.Aliquota = i.aliquota;
      item.TipoUnidade = tuQtde;
      item.Quantidade = 3;
      item.ValorUnitario = 7.5;
      item.ValorServicos = 22.5;
      item.ValorIss = 1.125;
    }
    nota.CondicaoPagamento.Condicao = cpAPrazo;
    nota.CondicaoPagamento.QtdParcela = 2;
    for (int i = 1; i <= 2; ++i) {
      TParcelasCollectionItem& p = *nota.CondicaoPagamento.Parcelas.New();
      p.Parcela = i;
      p.DataVencimento = rtl::EncodeDate(2026, 3 + i, 10);
      p.Valor = 500;
    }
    facade.SetLayOutXML(loIPM);
    Escritor().Identificador = "id";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_IPM, FullNoteMatchesTheGolden) {
  TEscritaIpm e;
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_ipm.xml"));
  EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
  EXPECT_EQ(e.nota.InfID.ID, "45");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "45.xml");
}

TEST(TNFSeW_IPM, TestNoteFlagComesFirst) {
  TEscritaIpm e;
  e.nota.Producao = snNao;
  EXPECT_EQ(e.Gerar().rfind("<nfse id=\"45\"><nfse_teste>1</nfse_teste><rps>", 0), 0U) << e.Xml();
  e.nota.Producao = snSim;
  EXPECT_EQ(e.Gerar().find("nfse_teste"), std::string::npos);
}

TEST(TNFSeW_IPM, RpsGroupOnlyForAPositiveNumber) {
  struct Caso {
    const char* numero;
    const char* raiz;
    bool rps;
  };
  for (const Caso& c : {Caso{"45", "<nfse id=\"45\"><rps>", true}, Caso{"0", "<nfse id=\"0\"><nf>", false},
                        Caso{"", "<nfse id=\"\"><nf>", false}, Caso{"A-45", "<nfse id=\"A-45\"><nf>", false},
                        Caso{"-3", "<nfse id=\"-3\"><nf>", false},
                        // The number text is carried as given, escaped.
                        Caso{"4\"5&", "<nfse id=\"4&quot;5&amp;\"><nf>", false}}) {
    SCOPED_TRACE(c.numero);
    TEscritaIpm e;
    e.nota.IdentificacaoRps.Numero = c.numero;
    const std::string xml = e.Gerar();
    EXPECT_EQ(xml.rfind(c.raiz, 0), 0U) << xml;
    EXPECT_EQ(xml.find("<rps>") != std::string::npos, c.rps);
    EXPECT_EQ(e.nota.InfID.ID, c.numero);
    EXPECT_EQ(teste::XmlMalFormado(xml), "");
  }
}

// An empty identifier must never give the root an attribute without a name (a malformed document).
TEST(TNFSeW_IPM, EmptyIdentifierWritesNoAttributeAndAnAlert) {
  for (const char* identificador : {"", "  "}) {
    TEscritaIpm e;
    e.Escritor().Identificador = identificador;
    EXPECT_FALSE(e.facade.GerarXml());
    EXPECT_EQ(e.Xml().rfind("<nfse><rps>", 0), 0U) << e.Xml();
    EXPECT_EQ(teste::XmlMalFormado(e.Xml()), "");
    EXPECT_EQ(e.Alertas(),
              "TAG: ID:/nfse(Identificador) - Identificador não informado na configuração do provedor: a raiz "
              "segue sem o atributo.\r\n");
  }
}

TEST(TNFSeW_IPM, CancelledNote) {
  TEscritaIpm e;
  e.nota.Status = srCancelado;
  e.nota.Numero = "2026015";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(IpmContem(xml, "<nf><situacao>C</situacao><numero>2026015</numero><valor_total>"));
  EXPECT_TRUE(IpmContem(xml, "<tomador><tipo>F</tipo>"));
  EXPECT_EQ(xml.find("endereco_informado"), std::string::npos);
  EXPECT_EQ(xml.find("forma_pagamento"), std::string::npos);
  EXPECT_TRUE(IpmContem(xml, "</itens></nfse>"));

  // A note in its normal status has neither situation nor number.
  e.nota.Status = srNormal;
  e.nota.Tomador.Endereco.EnderecoInformado = false;
  const std::string normal = e.Gerar();
  EXPECT_TRUE(IpmContem(normal, "<nf><valor_total>"));
  EXPECT_TRUE(IpmContem(normal, "<tomador><endereco_informado>N</endereco_informado><tipo>F</tipo>"));
}

TEST(TNFSeW_IPM, TakerKind) {
  struct Caso {
    const char* documento;
    const char* tipo;
    const char* esperado;
  };
  for (const Caso& c : {Caso{"11.444.777/0001-61", "", "<tipo>J</tipo><cpfcnpj>11444777000161</cpfcnpj>"},
                        Caso{"123.456.789-09", "", "<tipo>F</tipo><cpfcnpj>12345678909</cpfcnpj>"},
                        Caso{"", "", "<tipo>F</tipo><cpfcnpj/>"},
                        Caso{"11.444.777/0001-61", " F ", "<tipo>F</tipo><cpfcnpj>11444777000161</cpfcnpj>"}}) {
    SCOPED_TRACE(c.documento);
    TEscritaIpm e;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    e.nota.Tomador.IdentificacaoTomador.Tipo = c.tipo;
    EXPECT_TRUE(IpmContem(e.Gerar(), c.esperado));
  }

  TEscritaIpm e;
  TDadosTomador& t = e.nota.Tomador;
  t.IdentificacaoTomador.DocTomadorEstrangeiro = " P1234567 ";
  t.IdentificacaoTomador.CpfCnpj.clear();
  t.IdentificacaoTomador.Tipo = "J";
  t.Endereco.UF = "FL";
  t.Endereco.xPais = "Estados Unidos";
  EXPECT_TRUE(IpmContem(e.Gerar(), "<tomador><endereco_informado>S</endereco_informado><identificador>P1234567"
                                   "</identificador><tipo>E</tipo><estado>FL</estado><pais>Estados Unidos</pais>"
                                   "<cpfcnpj/><ie>"));
}

TEST(TNFSeW_IPM, ItemsTakeTheServicesTextAndRateAndCommaDecimals) {
  TEscritaIpm e;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(IpmContem(xml, "<unidade_quantidade>3,000</unidade_quantidade>"
                             "<unidade_valor_unitario>7,500000</unidade_valor_unitario>"));
  // The first item has its description and no rate; the second no description and its rate.
  EXPECT_TRUE(IpmContem(xml, "<descritivo>Reparo</descritivo><aliquota_item_lista_servico>5,0000"));
  EXPECT_TRUE(IpmContem(xml, "<descritivo>Manutencao de sistemas;Suporte mensal</descritivo>"
                             "<aliquota_item_lista_servico>2,0000"));

  e.nota.Servico.ItemServico[0]->Quantidade = 2;
  e.nota.Servico.ItemServico[0]->ValorUnitario = 10;
  EXPECT_TRUE(IpmContem(e.Gerar(), "<unidade_quantidade>2,000</unidade_quantidade>"
                                   "<unidade_valor_unitario>10,000000</unidade_valor_unitario>"));

  // No items: an empty list.
  e.nota.Servico.ItemServico.Clear();
  EXPECT_TRUE(IpmContem(e.Gerar(), "<itens></itens><forma_pagamento>"));
}

TEST(TNFSeW_IPM, WithheldIssOnlyWhenTheNoteWithholds) {
  TEscritaIpm e;
  EXPECT_EQ(e.Gerar().find("valor_issrf"), std::string::npos);
  e.nota.Servico.Valores.ValorIssRetido = 2.25;
  EXPECT_TRUE(IpmContem(e.Gerar(), "<valor_tributavel>22,50</valor_tributavel>"
                                   "<valor_issrf>1,1250</valor_issrf></lista>"));
}

// "S" where the tax is due to the provider's municipality, "N" where it is due to another one (nature
// 2) or the service was rendered in another one, as IPM's own documents write the flag; a flag
// given in IPM's older "1"/"0" goes as those.
TEST(TNFSeW_IPM, TaxedAtTheProvidersMunicipality) {
  struct Caso {
    const char* codigoTributacao;
    const char* municipio;
    TnfseNaturezaOperacao natureza;
    const char* tributa;
  };
  for (const Caso& c : {Caso{"", "8327", no1, "S"}, Caso{"", "4205", no1, "N"}, Caso{"", "8327", no2, "N"},
                        Caso{"0", "8327", no1, "N"}, Caso{"1", "4205", no1, "S"}}) {
    SCOPED_TRACE(std::string(c.codigoTributacao) + "/" + c.municipio);
    TEscritaIpm e;
    e.nota.Servico.CodigoTributacaoMunicipio = c.codigoTributacao;
    e.nota.PrestadorServico.Endereco.CodigoMunicipio = c.municipio;
    e.nota.NaturezaOperacao = c.natureza;
    EXPECT_TRUE(IpmContem(e.Gerar(), std::string("<lista><tributa_municipio_prestador>") + c.tributa +
                                         "</tributa_municipio_prestador>"));
  }
}

// IPM's tax situation of each item comes from the withholding, never from the nature of the
// operation: "0" taxed in full, "1" with the ISS withheld, "2" under tax substitution.
TEST(TNFSeW_IPM, TaxSituationOfTheWithholding) {
  for (const auto& [retido, codigo] : {std::pair{stNormal, "0"}, std::pair{stRetencao, "1"},
                                       std::pair{stSubstituicao, "2"}}) {
    SCOPED_TRACE(codigo);
    TEscritaIpm e;
    e.nota.NaturezaOperacao = no2;
    e.nota.Servico.Valores.IssRetido = retido;
    EXPECT_TRUE(IpmContem(e.Gerar(), std::string("<situacao_tributaria>") + codigo + "</situacao_tributaria>"));
  }
}

TEST(TNFSeW_IPM, PaymentCodesAndInstalments) {
  struct Caso {
    TnfseCondicaoPagamento condicao;
    const char* codigo;
  };
  for (const Caso& c : {Caso{cpAVista, "1"}, Caso{cpAPrazo, "2"}, Caso{cpNaApresentacao, "3"},
                        Caso{cpCartaoDebito, "4"}, Caso{cpCartaoCredito, "5"}}) {
    TEscritaIpm e;
    e.nota.CondicaoPagamento.Condicao = c.condicao;
    EXPECT_TRUE(IpmContem(e.Gerar(), std::string("<tipo_pagamento>") + c.codigo + "</tipo_pagamento>")) << c.codigo;
  }
  // The count only decides whether the instalments are written; the list gives them.
  TEscritaIpm e;
  e.nota.CondicaoPagamento.QtdParcela = 0;
  EXPECT_TRUE(IpmContem(e.Gerar(), "<forma_pagamento><tipo_pagamento>2</tipo_pagamento></forma_pagamento>"));
  e.nota.CondicaoPagamento.QtdParcela = 1;
  const std::string xml = e.Gerar();
  EXPECT_TRUE(IpmContem(xml, "<parcela><numero>2</numero><data_vencimento>10/05/2026</data_vencimento>"
                             "<valor>500,00</valor></parcela></parcelas>"));
}

// The IPM reader reads back what both sides carry.
TEST(TNFSeW_IPM, WrittenNoteReadsBack) {
  TEscritaIpm e;
  e.nota.Servico.Valores.ValorIssRetido = 2.25;
  e.nota.Status = srCancelado;
  e.nota.Numero = "2026015";
  e.facade.GerarXml();
  TNFSe lida;
  TNFSeR leitor(lida);
  leitor.Provedor = proIPM;
  leitor.Leitor.Arquivo = e.Xml();
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDateTime(2026, 3, 14, 8, 30, 5, 0));
  EXPECT_EQ(lida.Numero, "2026015");
  EXPECT_EQ(lida.Status, srCancelado);
  const TValores& v = lida.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(1000));
  EXPECT_EQ(v.DescontoIncondicionado, Currency(2));
  EXPECT_EQ(v.ValorIr, Currency(15));
  EXPECT_EQ(v.ValorCsll, Currency(10));
  EXPECT_EQ(v.ValorPis, Currency(6.5));
  EXPECT_EQ(v.ValorCofins, Currency(30));
  EXPECT_EQ(v.ValorIssRetido, Currency(2.25));
  EXPECT_EQ(lida.OutrasInformacoes, "Pedido 77");
  EXPECT_EQ(lida.Prestador.Cnpj, "11222333000181");
  // IPM's municipality codes are TOM codes: the note's IBGE codes go out as such and come back as
  // IBGE codes (the provider's TOM code 8327 is Santa Catarina's 4216602).
  EXPECT_EQ(lida.PrestadorServico.Endereco.CodigoMunicipio, "4216602");
  const TDadosTomador& t = lida.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoEstadual, "1234567");
  EXPECT_EQ(t.RazaoSocial, "Maria da Silva");
  EXPECT_EQ(t.Endereco.Endereco, "Rua das Flores");
  EXPECT_EQ(t.Endereco.Numero, "100");
  EXPECT_EQ(t.Endereco.Complemento, "Sala 2");
  EXPECT_EQ(t.Endereco.Bairro, "Centro");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(t.Endereco.CEP, "01001000");
  EXPECT_EQ(t.Contato.Email, "maria@example.com");
  EXPECT_EQ(t.Contato.Telefone, "1133334444");
  EXPECT_EQ(lida.Servico.CodigoMunicipio, "3550308");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  const TItemServicoCollectionItem& item = *lida.Servico.ItemServico[1];
  EXPECT_EQ(item.ItemListaServico, "0107");
  EXPECT_EQ(item.TipoUnidade, tuQtde);
  EXPECT_EQ(item.Quantidade, Currency(3));
  EXPECT_EQ(item.ValorUnitario, Currency(7.5));
  EXPECT_EQ(item.Descricao, "Manutencao de sistemas;Suporte mensal");
  EXPECT_EQ(item.Aliquota, 2.0);
  EXPECT_EQ(item.ValorServicos, Currency(22.5));
}

}  // namespace
}  // namespace orvo::nfse_legacy
