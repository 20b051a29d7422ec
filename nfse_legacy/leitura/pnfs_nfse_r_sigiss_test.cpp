// nfse_legacy/leitura/pnfs_nfse_r_sigiss_test.cpp — the SigIss reader: the withheld ISS in its
// three forms, the values in both value sets, the status and Simples flags, the parties and a
// text without its note.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

bool SigIssLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proSigIss;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string SigIssNota(const std::string& extra) {
  return "<DadosNota><id_sis_legado>17</id_sis_legado><autenticidade>AB12</autenticidade><nota>88</nota>"
         "<dt_conversao>2022-11-02</dt_conversao><emissao_rps>2022-11-01</emissao_rps><valor>250.00</valor>"
         "<aliquota_atividade>3.00</aliquota_atividade><iss>7.50</iss><servico>0802</servico>"
         "<descricao>Aulas</descricao><prestador_razao>Escola Sol</prestador_razao><prestador_cidade>Sorocaba"
         "</prestador_cidade><prestador_email>sol@ex.com</prestador_email><cnpj_tomador>12345678909</cnpj_tomador>"
         "<razao_tomador>Ana Lima</razao_tomador><cidade_tomador>Itu</cidade_tomador>"
         "<LinkImpressao>http://nota/88</LinkImpressao>" + extra + "</DadosNota>";
}

TEST(LeitorSigIss, ReadsTheNoteAndBothValueSets) {
  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return EncodeDateTime(2022, 11, 5, 9, 15, 0, 0); });
  TNFSe nota;
  ASSERT_TRUE(SigIssLer(nota, SigIssNota("<StatusNFe>Normal</StatusNFe>")));
  rtl::SetLocalClock(anterior);
  EXPECT_EQ(nota.dhRecebimento, EncodeDateTime(2022, 11, 5, 9, 15, 0, 0));
  EXPECT_EQ(nota.id_sis_legado, 17);
  EXPECT_EQ(nota.CodigoVerificacao, "AB12");
  EXPECT_EQ(nota.Numero, "88");
  EXPECT_EQ(nota.DataEmissao, EncodeDate(2022, 11, 2));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 11, 1));
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.OptanteSimplesNacional, snSim);
  EXPECT_EQ(nota.Servico.ItemListaServico, "0802");
  EXPECT_EQ(nota.Servico.Discriminacao, "Aulas");
  EXPECT_EQ(nota.ValoresNfse.ValorLiquidoNfse, Currency(250.00));
  EXPECT_EQ(nota.ValoresNfse.BaseCalculo, Currency(250.00));
  EXPECT_DOUBLE_EQ(nota.ValoresNfse.Aliquota, 3);
  EXPECT_EQ(nota.ValoresNfse.ValorIss, Currency(7.50));
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(250.00));
  EXPECT_EQ(v.BaseCalculo, Currency(250.00));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(250.00));
  EXPECT_EQ(v.ValorIss, Currency(7.50));
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "Escola Sol");
  EXPECT_EQ(nota.PrestadorServico.Contato.Email, "sol@ex.com");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "Itu");
  EXPECT_EQ(nota.Link, "http://nota/88");
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 0);
}

TEST(LeitorSigIss, WithheldIssStatusAndSimples) {
  struct Caso {
    const char* extra;
    TnfseSituacaoTributaria retido;
    double valorRetido;
    double liquido;
  };
  for (const Caso& caso : {Caso{"<ISSRetido>NAO</ISSRetido>", stNormal, 1.00, 249.00},
                           Caso{"<ISSRetido>7.50</ISSRetido>", stRetencao, 7.50, 242.50},
                           Caso{"<ISSRetido>SIM</ISSRetido>", stRetencao, 0, 250.00},
                           // A note that does not say claims no withholding: the service's state stays.
                           Caso{"", stNormal, 1.00, 249.00},
                           Caso{"<ISSRetido></ISSRetido>", stNormal, 1.00, 249.00}}) {
    TNFSe nota;
    nota.Servico.Valores.ValorIssRetido = 1;
    ASSERT_TRUE(SigIssLer(nota, SigIssNota(caso.extra)));
    EXPECT_EQ(nota.Servico.Valores.IssRetido, caso.retido) << caso.extra;
    EXPECT_EQ(nota.Servico.Valores.ValorIssRetido, Currency(caso.valorRetido)) << caso.extra;
    EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, Currency(caso.liquido)) << caso.extra;
  }

  TNFSe cancelada;
  ASSERT_TRUE(SigIssLer(cancelada, SigIssNota("<StatusNFe>Cancelada</StatusNFe><OpcaoSimples>NAO</OpcaoSimples>")));
  EXPECT_EQ(cancelada.Status, srCancelado);
  EXPECT_EQ(cancelada.Cancelada, snSim);
  EXPECT_EQ(cancelada.OptanteSimplesNacional, snNao);

  // Neither flag said: a normal note of an optant, as the layout reads a note kept without them.
  TNFSe semFlags;
  ASSERT_TRUE(SigIssLer(semFlags, SigIssNota("")));
  EXPECT_EQ(semFlags.Status, srNormal);
  EXPECT_EQ(semFlags.OptanteSimplesNacional, snSim);
  TNFSe optante;
  ASSERT_TRUE(SigIssLer(optante, SigIssNota("<OpcaoSimples>SIM</OpcaoSimples>")));
  EXPECT_EQ(optante.OptanteSimplesNacional, snSim);

  TNFSe semNota;
  semNota.Numero = "antes";
  EXPECT_FALSE(SigIssLer(semNota, "<Retorno><nota>5</nota></autenticidade>"));
  EXPECT_EQ(semNota.Numero, "antes");
  EXPECT_EQ(semNota.dhRecebimento, 0);
}

// The note this component keeps of a GerarNota names its RPS and the provider's CNPJ; a note
// without them reads them empty.
TEST(LeitorSigIss, TheRpsAndTheProvidersCnpjWhereTheNoteNamesThem) {
  TNFSe nota;
  ASSERT_TRUE(SigIssLer(nota, SigIssNota("<rps_num>41</rps_num><rps_serie>1</rps_serie>"
                                         "<prestador_cnpj>11222333000181</prestador_cnpj>")));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  TNFSe sem;
  ASSERT_TRUE(SigIssLer(sem, SigIssNota("")));
  EXPECT_EQ(sem.IdentificacaoRps.Numero, "");
  EXPECT_EQ(sem.PrestadorServico.IdentificacaoPrestador.Cnpj, "");
}

// A flag holding another word than the layout's is no value of it: the note is refused naming the
// field, never read as valid, an optant or withheld.
TEST(LeitorSigIss, AnotherWordInAFlagIsRefusedNamingTheField) {
  const struct {
    const char* extra;
    const char* mensagem;
  } casos[] = {
      {"<StatusNFe>CANCELADA</StatusNFe>", "Campo <DadosNota/StatusNFe> com conteúdo inválido: \"CANCELADA\""},
      {"<StatusNFe>Substituida</StatusNFe>", "Campo <DadosNota/StatusNFe> com conteúdo inválido: \"Substituida\""},
      {"<OpcaoSimples>Nao</OpcaoSimples>", "Campo <DadosNota/OpcaoSimples> com conteúdo inválido: \"Nao\""},
      {"<OpcaoSimples>1</OpcaoSimples>", "Campo <DadosNota/OpcaoSimples> com conteúdo inválido: \"1\""},
      {"<ISSRetido>talvez</ISSRetido>", "Campo <DadosNota/ISSRetido> com conteúdo inválido: \"talvez\""},
      {"<ISSRetido>nao</ISSRetido>", "Campo <DadosNota/ISSRetido> com conteúdo inválido: \"nao\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.extra);
    TNFSe nota;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { SigIssLer(nota, SigIssNota(c.extra)); }), c.mensagem);
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
