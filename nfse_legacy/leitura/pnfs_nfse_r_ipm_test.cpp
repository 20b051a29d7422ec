// nfse_legacy/leitura/pnfs_nfse_r_ipm_test.cpp — the IPM reader: date and time joins, the note
// number from "numero" or "numero_nfse", the taker's document padded by its kind, the items with
// their ISS summed into the note, the withholding of the last item and the net value.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDateTime;

bool IpmLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proIPM;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string IpmLista(const std::string& codigo, const std::string& valor, const std::string& aliquota,
                     const std::string& issrf, const std::string& situacao) {
  return "<lista><tributa_municipio_prestador>1</tributa_municipio_prestador>"
         "<codigo_local_prestacao_servico>8327</codigo_local_prestacao_servico>" + situacao +
         "<codigo_item_lista_servico>" + codigo + "</codigo_item_lista_servico><unidade_codigo>2</unidade_codigo>"
         "<unidade_quantidade>1</unidade_quantidade><unidade_valor_unitario>" + valor +
         "</unidade_valor_unitario><descritivo>Servico</descritivo><aliquota_item_lista_servico>" + aliquota +
         "</aliquota_item_lista_servico><valor_tributavel>" + valor + "</valor_tributavel><valor_issrf>" + issrf +
         "</valor_issrf></lista>";
}

std::string IpmNota(const std::string& nf, const std::string& tomador, const std::string& itens) {
  return "<retorno><nfse><rps><nro_recibo_provisorio>45</nro_recibo_provisorio>"
         "<serie_recibo_provisorio>1</serie_recibo_provisorio>"
         "<data_emissao_recibo_provisorio>02/11/2022</data_emissao_recibo_provisorio>"
         "<hora_emissao_recibo_provisorio>08:30:00</hora_emissao_recibo_provisorio></rps><nf>" + nf +
         "<codigo_autenticidade>AUT1</codigo_autenticidade><situacao>E</situacao><valor_total>300.00</valor_total>"
         "<valor_pis>2.00</valor_pis><valor_cofins>9.00</valor_cofins><observacao>Obs</observacao></nf>"
         "<prestador><cpfcnpj>1222333000181</cpfcnpj><cidade>8327</cidade></prestador><tomador>" + tomador +
         "<nome_razao_social>Ana Lima</nome_razao_social><ddd_fone_comercial>47</ddd_fone_comercial>"
         "<fone_comercial>33334444</fone_comercial></tomador><itens>" + itens + "</itens></nfse></retorno>";
}

TEST(LeitorIpm, ReadsTheNoteAndSumsTheItems) {
  TNFSe nota;
  ASSERT_TRUE(IpmLer(nota, IpmNota("<numero>31</numero><data_nfse>01/01/2020</data_nfse>",
                                   "<cpfcnpj>987654321</cpfcnpj><tipo>F</tipo>",
                                   IpmLista("905", "200.00", "3.00", "0", "") +
                                       IpmLista("14.01", "80.00", "5.00", "4.00",
                                                "<situacao_tributaria>0</situacao_tributaria>"))));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDateTime(2022, 11, 2, 8, 30, 0, 0));
  EXPECT_EQ(nota.Numero, "31");
  EXPECT_EQ(nota.DataEmissao, 0);  // with a number the note's own date is not read
  EXPECT_EQ(nota.CodigoVerificacao, "AUT1");
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "01222333000181");
  EXPECT_EQ(nota.Prestador.Cnpj, "1222333000181");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "00987654321");
  EXPECT_EQ(nota.Tomador.Contato.Telefone, "4733334444");
  EXPECT_EQ(nota.NaturezaOperacao, no1);

  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.ItemServico[0]->ItemListaServico, "0905");
  EXPECT_EQ(nota.Servico.ItemServico[1]->ItemListaServico, "14.0");
  EXPECT_EQ(nota.Servico.ItemServico[0]->TipoUnidade, tuQtde);
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorIss, Currency(6.00));
  EXPECT_EQ(nota.Servico.ItemServico[1]->ValorIss, Currency(4.00));
  // The note's description is its items', one line each: the layout has no other.
  EXPECT_EQ(nota.Servico.Discriminacao, "Servico\nServico");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.BaseCalculo, Currency(280.00));
  EXPECT_EQ(v.ValorIss, Currency(10.00));
  EXPECT_EQ(v.ValorIssRetido, Currency(4.00));
  // The last item decides the withholding.
  EXPECT_EQ(v.IssRetido, stNormal);
  // The note's rate is its items' (the first one's): the DANFSe prints it.
  EXPECT_EQ(v.Aliquota, 3.0);
  // Net: total less PIS and COFINS, whatever the items withheld.
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(289.00));
}

// An item whose code or amount is none of the layout's is refused naming it, where it once read as
// the first code or 0.
TEST(LeitorIpm, AnItemFieldThatDoesNotReadIsRefusedNamingIt) {
  for (const auto& [de, para, erro] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"<tributa_municipio_prestador>1", "<tributa_municipio_prestador>X",
            "Campo <lista/tributa_municipio_prestador> com conteúdo inválido: \"X\""},
           {"<descritivo>", "<situacao_tributaria>A</situacao_tributaria><descritivo>",
            "Campo <lista/situacao_tributaria> com conteúdo inválido: \"A\""},
           {"<unidade_codigo>2", "<unidade_codigo>UN", "Campo <lista/unidade_codigo> com conteúdo inválido: \"UN\""},
           {"<valor_tributavel>200.00", "<valor_tributavel>2OO.00",
            "Campo <lista/valor_tributavel> com conteúdo inválido: \"2OO.00\""}}) {
    std::string lista = IpmLista("905", "200.00", "3.00", "0", "");
    lista.replace(lista.find(de), de.size(), para);
    TNFSe nota;
    EXPECT_EQ(testing::ExceptionMessage([&] { IpmLer(nota, IpmNota("<numero>31</numero>", "", lista)); }), erro);
  }
}

TEST(LeitorIpm, NumberDocumentsAndWithholdingCodes) {
  TNFSe nota;
  ASSERT_TRUE(IpmLer(nota, IpmNota("<numero></numero><numero_nfse>55</numero_nfse><serie_nfse>U</serie_nfse>"
                                   "<data_nfse>03/11/2022</data_nfse><hora_nfse>10:00:00</hora_nfse>",
                                   "<cpfcnpj>987654321</cpfcnpj><tipo>J</tipo>", "")));
  EXPECT_EQ(nota.Numero, "55");
  EXPECT_EQ(nota.SeriePrestacao, "U");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2022, 11, 3, 10, 0, 0, 0));
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "00000987654321");

  // IPM's situation: 1 the ISS withheld, 2 tax substitution; 0 (taxed in full), its other
  // situations (exempt, immune...) and none withhold nothing.
  struct Caso {
    const char* situacao;
    TnfseSituacaoTributaria retido;
  };
  for (const Caso& caso : {Caso{"<situacao_tributaria>2</situacao_tributaria>", stSubstituicao},
                           Caso{"<situacao_tributaria>9</situacao_tributaria>", stNormal},
                           Caso{"<situacao_tributaria>0</situacao_tributaria>", stNormal},
                           Caso{"<situacao_tributaria>1</situacao_tributaria>", stRetencao}, Caso{"", stNormal}}) {
    TNFSe n;
    ASSERT_TRUE(IpmLer(n, IpmNota("<numero>1</numero>", "", IpmLista("0702", "10.00", "2.00", "0", caso.situacao))));
    EXPECT_EQ(n.Servico.Valores.IssRetido, caso.retido) << caso.situacao;
  }

  // The "taxed in the provider's municipality" flag as IPM's own documents write it ("S"/"N") and
  // as this component wrote it before ("1"/"0"): nature 1 or 2.
  for (const auto& [flag, natureza] : {std::pair{"S", no1}, std::pair{"N", no2}, std::pair{"1", no1},
                                       std::pair{"0", no2}}) {
    std::string lista = IpmLista("0702", "10.00", "2.00", "0", "");
    const std::string de = "<tributa_municipio_prestador>1<";
    lista.replace(lista.find(de), de.size(), std::string("<tributa_municipio_prestador>") + flag + "<");
    TNFSe n;
    ASSERT_TRUE(IpmLer(n, IpmNota("<numero>1</numero>", "", lista)));
    EXPECT_EQ(n.NaturezaOperacao, natureza) << flag;
  }

  // Joins that do not read give the zero date; no "nfse" reads nothing.
  TNFSe semData;
  std::string texto = IpmNota("<numero>1</numero>", "", "");
  texto.replace(texto.find("08:30:00"), 8, "");
  texto.replace(texto.find("02/11/2022"), 10, "");
  ASSERT_TRUE(IpmLer(semData, texto));
  EXPECT_EQ(semData.DataEmissaoRps, 0);
}

}  // namespace
}  // namespace orvo::nfse_legacy
