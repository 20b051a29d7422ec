// nfse_legacy/leitura/pnfs_nfse_r_giap_test.cpp — the Giap reader: dates and period, the one
// service with its computed ISS, net value and base, the withheld ISS, the identifier, the
// provider without a made-up phone, and a text without its note.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;

bool GiapLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proGiap;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string GiapNota(const std::string& data, const std::string& retido, const std::string& item) {
  return "<notaFiscal><dadosPrestador>" + data +
         "<numeroNota>2022/31</numeroNota><numeroRps>45</numeroRps><codigoVerificacao>CV1</codigoVerificacao>"
         "<im>4455</im></dadosPrestador><dadosServico><logradouro>Rua A</logradouro><numero>120</numero>"
         "<bairro>Centro</bairro><cidade>Bauru</cidade><uf>SP</uf><pais>Brasil</pais><cep>17000000</cep>"
         "</dadosServico><dadosTomador><documento>12345678909</documento><nomeTomador>Ana Lima</nomeTomador>"
         "<logradouro>Rua B</logradouro><numero>9</numero><cidade>Bauru</cidade><email>ana@ex.com</email>"
         "</dadosTomador><detalheServico><pisPasep>0.65</pisPasep>" + retido +
         "<obs>Obs</obs>" + item + "</detalheServico></notaFiscal>";
}

const std::string kGiapItem =
    "<item><cnae>8599</cnae><codigo>0801</codigo><descricao>Aulas</descricao><aliquota>2</aliquota>"
    "<valor>400.00</valor></item>";

TEST(LeitorGiap, ReadsTheNoteAndWorksOutTheValues) {
  TNFSe nota;
  nota.PrestadorServico.Contato.Telefone = "antes";
  ASSERT_TRUE(GiapLer(nota, GiapNota("<dataEmissao>02/11/2022</dataEmissao>", "", kGiapItem)));
  EXPECT_EQ(nota.DataEmissao, EncodeDate(2022, 11, 2));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 11, 2));
  EXPECT_EQ(nota.Competencia, "11/2022");
  EXPECT_EQ(nota.Numero, "2022/31");
  EXPECT_EQ(nota.InfID.ID, "202231");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "45");
  EXPECT_EQ(nota.CodigoVerificacao, "CV1");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(nota.PrestadorServico.Endereco.Numero, "120");
  EXPECT_EQ(nota.PrestadorServico.Endereco.xPais, "Brasil");
  EXPECT_TRUE(nota.PrestadorServico.Contato.Telefone.empty());
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  // The taker's city named by its name ("Bauru", in SP) has its code from the municipality table.
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "3506003");
  EXPECT_EQ(nota.Tomador.Contato.Email, "ana@ex.com");
  EXPECT_EQ(nota.Servico.CodigoCnae, "8599");
  EXPECT_EQ(nota.Servico.ItemListaServico, "0801");
  EXPECT_EQ(nota.Servico.Discriminacao, "Aulas");
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(nota.OutrasInformacoes, "Obs");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(400.00));
  EXPECT_EQ(v.ValorIss, Currency(8.00));
  EXPECT_EQ(v.IssRetido, stNormal);
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(400.00));
  EXPECT_EQ(v.BaseCalculo, Currency(400.00));

  TNFSe retida;
  ASSERT_TRUE(GiapLer(retida, GiapNota("", "<issRetido>5.00</issRetido>", kGiapItem)));
  EXPECT_EQ(retida.DataEmissao, 0);
  EXPECT_EQ(retida.Competencia, "12/1899");
  EXPECT_EQ(retida.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(retida.Servico.Valores.ValorLiquidoNfse, Currency(395.00));
  EXPECT_EQ(retida.Servico.Valores.BaseCalculo, Currency(395.00));

  // The layout's code: "1" withholds the note's ISS, "0" nothing.
  for (const auto& [codigo, situacao, liquido] :
       {std::tuple{"1", stRetencao, Currency(392.00)}, std::tuple{"0", stNormal, Currency(400.00)}}) {
    TNFSe nota_codigo;
    ASSERT_TRUE(GiapLer(nota_codigo, GiapNota("", std::string("<issRetido>") + codigo + "</issRetido>", kGiapItem)));
    EXPECT_EQ(nota_codigo.Servico.Valores.IssRetido, situacao) << codigo;
    EXPECT_EQ(nota_codigo.Servico.Valores.ValorLiquidoNfse, liquido) << codigo;
  }

  // Without "item" the service keeps its values and the ISS is worked out from them.
  TNFSe semItem;
  semItem.Servico.Valores.ValorServicos = 100;
  semItem.Servico.Discriminacao = "antes";
  ASSERT_TRUE(GiapLer(semItem, GiapNota("", "<aliquota>5</aliquota>", "")));
  EXPECT_EQ(semItem.Servico.Discriminacao, "antes");
  EXPECT_EQ(semItem.Servico.Valores.ValorIss, Currency(5.00));
}

TEST(LeitorGiap, WithoutTheNoteNothingIsRead) {
  TNFSe nota;
  nota.Numero = "antes";
  EXPECT_FALSE(GiapLer(nota, "<Notas><numeroNota>9</numeroNota></Notas>"));
  EXPECT_EQ(nota.Numero, "antes");
  EXPECT_TRUE(nota.Competencia.empty());
}

}  // namespace
}  // namespace orvo::nfse_legacy
