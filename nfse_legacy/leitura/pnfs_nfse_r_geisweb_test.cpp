// nfse_legacy/leitura/pnfs_nfse_r_geisweb_test.cpp — the GeisWeb reader: the city's "Nfse" (its
// identification, its two dates "dd/mm/aaaa", the RPS's groups) read whole, the ISS worked out from
// the base and the rate; a note without its number or with a date that is no date is no note.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

std::string NfseGeisWeb(const std::string& numero = "501", const std::string& lancamento = "14/12/2026") {
  return "<Nfse><IdentificacaoNfse><NumeroNfse>" + numero +
         "</NumeroNfse><CodigoVerificacao>GW501CP</CodigoVerificacao><NumeroRps>61</NumeroRps></IdentificacaoNfse>"
         "<DataEmissao>13/12/2026</DataEmissao><DataLancamento>" + lancamento + "</DataLancamento>"
         "<Servico><Valores><ValorServicos>100.00</ValorServicos><BaseCalculo>100.00</BaseCalculo>"
         "<Aliquota>2.00</Aliquota></Valores><CodigoServico>0107</CodigoServico><TipoLancamento>P</TipoLancamento>"
         "<Discriminacao>Suporte tecnico</Discriminacao><MunicipioPrestacaoServico>3512407</MunicipioPrestacaoServico>"
         "</Servico><PrestadorServico><IdentificacaoPrestador><CnpjCpf>11222333000181</CnpjCpf>"
         "<InscricaoMunicipal>123456</InscricaoMunicipal><Regime>6</Regime></IdentificacaoPrestador></PrestadorServico>"
         "<TomadorServico><IdentificacaoTomador><CnpjCpf>12345678909</CnpjCpf></IdentificacaoTomador>"
         "<RazaoSocial>Cliente Teste</RazaoSocial><Endereco><Rua>Rua B</Rua><Numero>5</Numero><Bairro>Centro</Bairro>"
         "<Cidade>3512407</Cidade><Estado>SP</Estado><Cep>13490000</Cep></Endereco></TomadorServico>"
         "<OrgaoGerador><CodigoMunicipio>3512407</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
         "<OutrosImpostos><Pis>0.65</Pis><Cofins>3.00</Cofins><Csll>0.00</Csll><Irrf>0.00</Irrf><Inss>0.00</Inss>"
         "</OutrosImpostos><LinkConsulta>https://g.test/nfse.php?n=501&amp;amp;c=GW501CP</LinkConsulta></Nfse>";
}

bool GeisWebLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proGeisWeb;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

// GeisWeb's schema types the taker's city as text: a name is the city's name, a code names its
// municipality from the table.
TEST(LeitorGeisWeb, TheTakersCityIsACodeOrTheCitysName) {
  for (const auto& [cidade, nome] : {std::pair<std::string, std::string>{"Limeira", "Limeira"},
                                     {"3512407", CodigoIBGEParaCidadeNFSe(3512407)}}) {
    TNFSe nota;
    ASSERT_TRUE(GeisWebLer(nota, std::regex_replace(NfseGeisWeb(), std::regex("<Cidade>3512407</Cidade>"),
                                                    "<Cidade>" + cidade + "</Cidade>")))
        << cidade;
    EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, nome) << cidade;
    EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, cidade);
  }
}

TEST(LeitorGeisWeb, TheCitysNoteReadsWhole) {
  TNFSe nota;
  ASSERT_TRUE(GeisWebLer(nota, NfseGeisWeb()));
  EXPECT_EQ(nota.Numero, "501");
  EXPECT_EQ(nota.CodigoVerificacao, "GW501CP");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "61");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissao), "14/12/2026");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissaoRps), "13/12/2026");
  EXPECT_EQ(nota.Link, "https://g.test/nfse.php?n=501&c=GW501CP");
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "123456");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente Teste");
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua B");
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "3512407");
  EXPECT_EQ(nota.Tomador.Endereco.CEP, "13490000");
  EXPECT_EQ(nota.Servico.ItemListaServico, "0107");
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte tecnico");
  EXPECT_EQ(nota.OrgaoGerador.CodigoMunicipio, "3512407");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(100));
  EXPECT_EQ(v.BaseCalculo, Currency(100));
  EXPECT_DOUBLE_EQ(v.Aliquota, 2.0);
  EXPECT_EQ(v.ValorIss, Currency(2));
  EXPECT_EQ(v.ValorPis, Currency(0.65));
  EXPECT_EQ(v.ValorCofins, Currency(3));
}

// A cancelled note says so; a note without its number, or whose date is no date, is no note.
TEST(LeitorGeisWeb, WhatIsNoNoteOrACancelledOne) {
  TNFSe cancelada;
  std::string texto = NfseGeisWeb();
  texto.replace(texto.find("<TipoLancamento>P"), 17, "<TipoLancamento>C");
  ASSERT_TRUE(GeisWebLer(cancelada, texto));
  EXPECT_EQ(cancelada.Cancelada, snSim);

  const struct {
    const char* caso;
    std::string xml;
  } casos[] = {{"no number", NfseGeisWeb("")},
               {"an empty date", NfseGeisWeb("501", "")},
               {"an impossible date", NfseGeisWeb("501", "31/02/2026")},
               {"a date that is no date", NfseGeisWeb("501", "amanha")}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe nota;
    EXPECT_FALSE(GeisWebLer(nota, c.xml));
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
