// nfse_legacy/leitura/pnfs_nfse_r_smarapd_test.cpp — the SMARAPD readers: the RPS with its
// services, deductions replaced per service, withheld flag, instalments and totals; the NFS-e
// with its letterhead taken apart, cancellation, items and totals.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

bool SmarapdLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proSMARAPD;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

bool SmarapdValido(const std::string& xml) {
  const std::string schema =
      (testing::SharedDataDir() / "schemas" / "nfse-providers" / "SmarAPD" / "WSEntradaNfd.xsd").string();
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schema.c_str());
  xmlSchemaPtr compilado = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!compilado) return false;
  xmlSchemaValidCtxtPtr contexto = xmlSchemaNewValidCtxt(compilado);
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  const bool valido = doc && contexto && xmlSchemaValidateDoc(contexto, doc) == 0;
  xmlFreeDoc(doc);
  if (contexto) xmlSchemaFreeValidCtxt(contexto);
  xmlSchemaFree(compilado);
  return valido;
}

std::string SmarapdServico(const std::string& quantidade, const std::string& valor, const std::string& descricao,
                           const std::string& retido = "N") {
  return "<servico><unidade>UN</unidade><quantidade>" + quantidade + "</quantidade><descricao>" + descricao +
         "</descricao><codatividade>1401</codatividade><valorunitario>" + valor +
         "</valorunitario><aliquota>2,50</aliquota><impostoretido>" + retido + "</impostoretido></servico>";
}

std::string SmarapdRps(const std::string& servicos, const std::string& deducao = "",
                       const std::string& fatura = "<numfatura>1</numfatura>") {
  return "<tbnfd><nfd><numeronfd>0</numeronfd><codseriedocumento>7</codseriedocumento>"
         "<codnaturezaoperacao>1</codnaturezaoperacao><codigocidade>3</codigocidade>"
         "<inscricaomunicipalemissor>4455</inscricaomunicipalemissor><dataemissao>02/11/2022</dataemissao>"
         "<razaotomador>Ana Lima</razaotomador><nomefantasiatomador>Ana</nomefantasiatomador>"
         "<enderecotomador>Rua B</enderecotomador><cidadetomador>Esteio</cidadetomador><estadotomador>RS</estadotomador>"
         "<paistomador>Brasil</paistomador><fonetomador>5133334444</fonetomador><faxtomador></faxtomador>"
         "<ceptomador>93260000</ceptomador><bairrotomador>Centro</bairrotomador><emailtomador>ana@ex.com</emailtomador>"
         "<cpfcnpjtomador>12345678909</cpfcnpjtomador><inscricaoestadualtomador>ISENTO</inscricaoestadualtomador>"
         "<inscricaomunicipaltomador>77</inscricaomunicipaltomador><observacao>Obs</observacao>"
         "<tbfatura><fatura>" + fatura + "<vencimentofatura>02/12/2022</vencimentofatura><valorfatura>150,00</valorfatura>"
         "</fatura></tbfatura><tbservico>" + servicos + "</tbservico>"
         "<razaotransportadora>Leva</razaotransportadora><cpfcnpjtransportadora>55444333000122</cpfcnpjtransportadora>"
         "<enderecotransportadora>Rua C</enderecotransportadora><tipofrete>1</tipofrete><quantidade>1</quantidade>"
         "<especie>cx</especie><pesoliquido>1</pesoliquido><pesobruto>1</pesobruto><pis>0,65</pis><cofins>3,00</cofins>"
         "<csll>1,00</csll><irrf>1,50</irrf><inss>0</inss><descdeducoesconstrucao>Material</descdeducoesconstrucao>"
         "<totaldeducoesconstrucao>20,00</totaldeducoesconstrucao>" + deducao +
         "<tributadonomunicipio>S</tributadonomunicipio><numerort>45</numerort><codigoseriert>1</codigoseriert>"
         "<dataemissaort>01/11/2022</dataemissaort></nfd></tbnfd>";
}

TEST(LeitorSmarapd, RpsServicesAndTotals) {
  const std::string texto = SmarapdRps(SmarapdServico("3", "40,00", "Aula") + SmarapdServico("2", "15,00", "Apostila"));
  ASSERT_TRUE(SmarapdValido(texto));
  TNFSe nota;
  ASSERT_TRUE(SmarapdLer(nota, texto));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "7");
  EXPECT_EQ(nota.InfID.ID, "45");
  EXPECT_EQ(nota.DataEmissao, EncodeDate(2022, 11, 2));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 11, 1));
  EXPECT_EQ(nota.OutrasInformacoes, "Obs");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Ana Lima");
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "Esteio");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "Esteio");
  EXPECT_EQ(nota.Prestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(nota.Transportadora.xNomeTrans, "Leva");
  EXPECT_EQ(nota.Transportadora.xCpfCnpjTrans, "55444333000122");

  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorTotal, Currency(120.00));
  EXPECT_EQ(nota.Servico.ItemServico[0]->CodLCServ, "1401");
  EXPECT_EQ(nota.Servico.ItemServico[1]->ValorTotal, Currency(30.00));
  EXPECT_EQ(nota.Servico.Discriminacao, "Aula");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(150.00));
  // Each service replaces the note's deduction: none in the services, none left.
  EXPECT_EQ(v.ValorDeducoes, Currency(0));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(150.00));
  EXPECT_EQ(v.BaseCalculo, Currency(150.00));
  EXPECT_EQ(v.ValorIss, Currency(3.75));  // each item at its own rate
  EXPECT_EQ(v.IssRetido, stNormal);
  ASSERT_EQ(nota.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[0]->Parcela, 1);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[0]->DataVencimento, EncodeDate(2022, 12, 2));
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[0]->Valor, Currency(150.00));
}

TEST(LeitorSmarapd, RpsDeductionWithheldFlagAndInstalmentNumber) {
  // The deduction in the last service decides.
  std::string servicos = SmarapdServico("3", "40,00", "") + SmarapdServico("2", "15,00", "Apostila");
  servicos.insert(servicos.rfind("</servico>"), "<totaldeducoesconstrucao>20,00</totaldeducoesconstrucao>");
  TNFSe nota;
  ASSERT_TRUE(SmarapdLer(nota, SmarapdRps(servicos)));
  EXPECT_EQ(nota.Servico.Valores.ValorDeducoes, Currency(20.00));
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, Currency(130.00));
  EXPECT_EQ(nota.Servico.Discriminacao, "Apostila");  // the first non-empty description

  struct Caso {
    const char* primeiro;
    const char* ultimo;
    TnfseSituacaoTributaria retido;
  };
  for (const Caso& caso : {Caso{"true", "false", stNormal}, Caso{"false", "true", stRetencao},
                           Caso{"N", "True", stNormal}}) {
    TNFSe n;
    ASSERT_TRUE(SmarapdLer(n, SmarapdRps(SmarapdServico("1", "1,00", "a", caso.primeiro) +
                                         SmarapdServico("1", "1,00", "b", caso.ultimo))));
    EXPECT_EQ(n.Servico.Valores.IssRetido, caso.retido) << caso.ultimo;
  }

  TNFSe fatura;
  EXPECT_THROW(SmarapdLer(fatura, SmarapdRps(SmarapdServico("1", "1,00", "a"), "", "<numfatura>1a</numfatura>")),
               rtl::EConvertError);
}

// The series and the RPS number, whole numbers in the city's schema, are digits only: any other
// text stops the reading naming its element, where it used to be kept as written.
TEST(LeitorSmarapd, RpsNumberOrSeriesThatIsNoDigitsIsRefused) {
  const std::string rps = SmarapdRps(SmarapdServico("1", "1,00", "a"));
  struct Caso {
    const char* escrito;
    const char* tag;
  };
  for (const Caso& c : {Caso{"<numerort>45<", "numerort"}, Caso{"<codseriedocumento>7<", "codseriedocumento"}}) {
    for (const char* valor : {"45A", "-45", "4.5", "A"}) {
      SCOPED_TRACE(std::string(c.tag) + "=" + valor);
      std::string xml = rps;
      const std::string escrito = c.escrito;
      xml.replace(xml.find(escrito), escrito.size(), "<" + std::string(c.tag) + ">" + valor + "<");
      TNFSe n;
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { SmarapdLer(n, xml); }),
                std::string("Campo <tbnfd/") + c.tag + "> com conteúdo inválido: \"" + valor + "\"");
    }
  }
}

std::string SmarapdNfse(const std::string& linha2, const std::string& linha3, const std::string& extra) {
  return "<tbnfd><nfdok><NumeroNota>321</NumeroNota><ChaveValidacao>K9</ChaveValidacao>"
         "<DataEmissao>2022-11-02T08:30:00</DataEmissao><NaturezaOperacao>1</NaturezaOperacao>"
         "<Observacao>Obs</Observacao><NumeroRps>45</NumeroRps>"
         "<TimbreContribuinteLinha1> Escola Sol </TimbreContribuinteLinha1>"
         "<TimbreContribuinteLinha2>" + linha2 + "</TimbreContribuinteLinha2>"
         "<TimbreContribuinteLinha3>" + linha3 + "</TimbreContribuinteLinha3>"
         "<TimbreContribuinteLinha4>INSCRICAO MUNICIPAL : 98765 CPF/CNPJ: 00112233000144</TimbreContribuinteLinha4>"
         "<ClienteNomeRazaoSocial>Ana Lima</ClienteNomeRazaoSocial><ClienteCNPJCPF>12345678909</ClienteCNPJCPF>"
         "<ClienteCidade>Canoas</ClienteCidade><ClienteFone>51</ClienteFone><CodigoAtividade>0802</CodigoAtividade>"
         "<Aliquota>2.5</Aliquota>" + extra +
         "<ITENS><Servico>Aula</Servico><Quantidade>2</Quantidade><ValorUnitario>400.00</ValorUnitario>"
         "<ValorTotal>1000.00</ValorTotal><Aliquota>3</Aliquota></ITENS></nfdok></tbnfd>";
}

TEST(LeitorSmarapd, NfseLetterheadItemsAndTotals) {
  TNFSe nota;
  ASSERT_TRUE(SmarapdLer(nota, SmarapdNfse("Av. Brasil, 45 - Vila Nova", "Vila Nova - Esteio - RS",
                                           "<SituacaoNf>Normal</SituacaoNf><ImpostoRetido>true</ImpostoRetido>"
                                           "<ISSQNCliente>25.00</ISSQNCliente><TelefoneTomador>77</TelefoneTomador>")));
  EXPECT_EQ(nota.Numero, "321");
  EXPECT_EQ(nota.CodigoVerificacao, "K9");
  EXPECT_EQ(nota.Protocolo, "K9");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2022, 11, 2, 8, 30, 0, 0));
  EXPECT_EQ(nota.dhRecebimento, nota.DataEmissao);
  EXPECT_EQ(nota.Competencia, "2022-11-02T08:30:00");
  EXPECT_EQ(nota.InfID.ID, "321");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(nota.Status, srNormal);

  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(p.RazaoSocial, "Escola Sol");
  EXPECT_EQ(p.Endereco.Endereco, "Av. Brasil");
  EXPECT_EQ(p.Endereco.Numero, "45");
  EXPECT_EQ(p.Endereco.Bairro, "Vila Nova");
  EXPECT_EQ(p.Endereco.xMunicipio, "Esteio");
  EXPECT_EQ(p.Endereco.UF, "RS");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "98765");
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "00112233000144");
  EXPECT_TRUE(p.Contato.Telefone.empty());

  EXPECT_EQ(nota.Tomador.Contato.Telefone, "5177");
  // The taker's city named by its name has its code from the municipality table.
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "4304606");
  EXPECT_EQ(nota.Servico.CodigoTributacaoMunicipio, "0802");
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorTotal, Currency(1000.00));  // as read
  EXPECT_DOUBLE_EQ(nota.Servico.ItemServico[0]->Aliquota, 3);
  EXPECT_EQ(nota.Servico.Discriminacao, "Aula");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(1000.00));
  EXPECT_EQ(v.ValorIss, Currency(25.00));
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(v.ValorIssRetido, Currency(25.00));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(975.00));
  EXPECT_EQ(v.BaseCalculo, Currency(975.00));
}

TEST(LeitorSmarapd, NfseCancellationAndShortLetterhead) {
  struct Caso {
    const char* situacao;
    bool cancelada;
  };
  for (const Caso& caso : {Caso{"Cancelada", true}, Caso{"cancelada", false}, Caso{"Normal", false}}) {
    TNFSe nota;
    ASSERT_TRUE(SmarapdLer(nota, SmarapdNfse("Rua A, 120 - Centro", "Centro - Canoas - RS",
                                             std::string("<SituacaoNf>") + caso.situacao + "</SituacaoNf>")));
    EXPECT_EQ(nota.Status, caso.cancelada ? srCancelado : srNormal) << caso.situacao;
    EXPECT_EQ(nota.Cancelada, caso.cancelada ? snSim : snNao) << caso.situacao;
    if (caso.cancelada) {
      EXPECT_EQ(nota.NfseCancelamento.DataHora, nota.DataEmissao);
    }
    EXPECT_EQ(nota.PrestadorServico.Endereco.xMunicipio, "Canoas");
    EXPECT_EQ(nota.Tomador.Contato.Telefone, "51");
  }

  // A street line without "-": no number, the district the line without its last character.
  TNFSe curta;
  ASSERT_TRUE(SmarapdLer(curta, SmarapdNfse("Rua A, 120", "Canoas", "")));
  EXPECT_EQ(curta.PrestadorServico.Endereco.Endereco, "Rua A");
  EXPECT_TRUE(curta.PrestadorServico.Endereco.Numero.empty());
  EXPECT_EQ(curta.PrestadorServico.Endereco.Bairro, "Rua A, 12");
}

}  // namespace
}  // namespace orvo::nfse_legacy
