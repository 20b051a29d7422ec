// nfse_legacy/leitura/pnfs_nfse_r_egoverneiss_test.cpp — the e-Governe ISS reader: the note kept
// after an emission (the city's number, authenticator, link and time, then the note sent) read
// whole, the base and ISS worked out from the rate; a document without the note sent reads nothing.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

constexpr const char* kNotaEGoverne =
    "<Nfse><Numero>3001</Numero><Autenticador>OSA3001EGV</Autenticador>"
    "<Link>https://nfe.example/nota?numero=3001&amp;c=OSA3001EGV</Link><DataEmissao>2026-12-30T14:05:09</DataEmissao>"
    "<Prestador><CNPJ>11222333000181</CNPJ><InscricaoMunicipal>4321</InscricaoMunicipal><RazaoSocial>Loja &amp; Cia"
    "</RazaoSocial><NomeFantasia>Loja</NomeFantasia><Telefone>1134610000</Telefone><Email>nf@loja.com.br</Email>"
    "</Prestador><NotaFiscal><Aliquota>2.0000</Aliquota><Atividade>0107</Atividade><CEPPrestacaoServico>06020010</CEPPrestacaoServico>"
    "<CidadePrestacaoServico>Osasco</CidadePrestacaoServico>"
    "<EnderecoPrestacaoServico>Avenida dos Autonomistas</EnderecoPrestacaoServico><EstadoPrestacaoServico>SP</EstadoPrestacaoServico>"
    "<Homologacao>true</Homologacao><InformacoesAdicionais>Suporte tecnico</InformacoesAdicionais>"
    "<NotificarTomadorPorEmail>true</NotificarTomadorPorEmail><NumeroRecibo>41</NumeroRecibo>"
    "<SubstituicaoTributaria>false</SubstituicaoTributaria><Tomador><CNPJ/><CPF>12345678909</CPF><DDD>11</DDD>"
    "<Email>cliente@example.com</Email><Endereco><Bairro>Centro</Bairro><CEP>06010000</CEP><Cidade>Osasco</Cidade>"
    "<Estado>SP</Estado><Logradouro>Rua B</Logradouro><Numero>5</Numero><Pais>BRASIL</Pais><TipoLogradouro/></Endereco>"
    "<Nome>Cliente Teste</Nome><Telefone>33334444</Telefone></Tomador><TomadorEstrangeiro>false</TomadorEstrangeiro>"
    "<Valor>100.00</Valor><ValorCOFINS>3.00</ValorCOFINS><ValorDeducao>10.00</ValorDeducao><ValorIR>1.50</ValorIR>"
    "</NotaFiscal></Nfse>";

bool EGoverneLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.ProvedorConf = proEgoverneISS;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

TEST(LeitorEGoverne, TheNoteKeptAfterTheEmissionReadsWhole) {
  TNFSe nota;
  ASSERT_TRUE(EGoverneLer(nota, kNotaEGoverne));
  EXPECT_EQ(nota.Numero, "3001");
  EXPECT_EQ(nota.Autenticador, "OSA3001EGV");
  EXPECT_EQ(nota.CodigoVerificacao, "OSA3001EGV");
  EXPECT_EQ(nota.Link, "https://nfe.example/nota?numero=3001&c=OSA3001EGV");
  EXPECT_EQ(nota.DataEmissao, rtl::EncodeDateTime(2026, 12, 30, 14, 5, 9, 0));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(nota.Producao, snNao);
  EXPECT_EQ(nota.OutrasInformacoes, "Suporte tecnico");
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte tecnico");
  EXPECT_EQ(nota.Servico.CodigoTributacaoMunicipio, "0107");
  // The provider of the RPS sent, kept beside the city's fields; never the taker's document.
  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "4321");
  EXPECT_EQ(nota.Prestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.RazaoSocial, "Loja & Cia");
  EXPECT_EQ(p.NomeFantasia, "Loja");
  EXPECT_EQ(p.Contato.Telefone, "1134610000");
  EXPECT_EQ(p.Contato.Email, "nf@loja.com.br");
  EXPECT_EQ(nota.PrestadorServico.Endereco.Endereco, "Avenida dos Autonomistas");
  EXPECT_EQ(nota.PrestadorServico.Endereco.xMunicipio, "Osasco");
  EXPECT_EQ(nota.PrestadorServico.Endereco.UF, "SP");
  EXPECT_EQ(nota.PrestadorServico.Endereco.CEP, "06020010");
  const TDadosTomador& t = nota.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.RazaoSocial, "Cliente Teste");
  EXPECT_EQ(t.Contato.Telefone, "1133334444");
  EXPECT_EQ(t.Contato.Email, "cliente@example.com");
  EXPECT_EQ(t.Endereco.Endereco, "Rua B");
  EXPECT_EQ(t.Endereco.Numero, "5");
  EXPECT_EQ(t.Endereco.xMunicipio, "Osasco");
  EXPECT_EQ(t.Endereco.CEP, "06010000");
  // The city works out the base and the ISS, which its answer does not carry.
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.Aliquota, 2.0);
  EXPECT_EQ(v.ValorServicos, Currency(100.0));
  EXPECT_EQ(v.ValorDeducoes, Currency(10.0));
  EXPECT_EQ(v.BaseCalculo, Currency(90.0));
  EXPECT_EQ(v.ValorIss, Currency(1.8));
  EXPECT_EQ(v.IssRetido, stNormal);
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(95.5));
}

// A note kept without its provider (as the program kept them before) still reads, the taker's
// document never standing in for the provider's.
TEST(LeitorEGoverne, ANoteKeptWithoutItsProviderStillReads) {
  const std::string antiga = std::regex_replace(kNotaEGoverne, std::regex("<Prestador>.*</Prestador>"), "");
  ASSERT_EQ(antiga.find("<Prestador>"), std::string::npos);
  TNFSe nota;
  ASSERT_TRUE(EGoverneLer(nota, antiga));
  EXPECT_EQ(nota.Numero, "3001");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "");
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
}

// The city's part alone is no note of this layout: nothing of the note sent is there to read.
TEST(LeitorEGoverne, WithoutTheNoteSentNothingIsRead) {
  TNFSe nota;
  EXPECT_FALSE(EGoverneLer(nota, "<Nfse><Numero>3001</Numero><Autenticador>A</Autenticador></Nfse>"));
}

}  // namespace
}  // namespace orvo::nfse_legacy
