// nfse_legacy/leitura/pnfs_nfse_r_lencois_test.cpp — the Lencois reader: the city's "Nota" (its
// number, date and code, the issuer, the PAS it converted, the taker, the amounts) read whole; the
// layout's RPS, a note without its number, or with a date or amount that cannot be read, is no note.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_lencois.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

std::string NotaLencois() {
  return "<Nota><Situacao>1</Situacao><Numero>7</Numero><EmissaoData>2026-12-14</EmissaoData>"
         "<CodigoValidacao>DV7X</CodigoValidacao><Prestador><Inscricao>11222333000181</Inscricao>"
         "<InscricaoMunicipal>4455</InscricaoMunicipal><RazaoSocial>Empresa Teste</RazaoSocial>"
         "<Endereco><Logradouro>Rua A</Logradouro><Numero>100</Numero><Bairro>Centro</Bairro>"
         "<CidadeIBGE>3513900</CidadeIBGE><Cidade>Divinolandia</Cidade><Estado>SP</Estado></Endereco></Prestador>"
         "<PAS><Numero>31</Numero><DataGeracao>2026-12-14</DataGeracao>"
         "<DataProcessamento>2026-12-14T10:20:30</DataProcessamento></PAS>"
         "<Descricao>Suporte tecnico &amp; rede</Descricao><Tomador><Inscricao>12345678909</Inscricao>"
         "<Nome>Cliente Teste</Nome><Email>cliente@example.com</Email><Endereco><CidadeIBGE>3513900</CidadeIBGE>"
         "<Logradouro>Rua B</Logradouro><Numero>5</Numero><Bairro>Centro</Bairro><Estado>SP</Estado>"
         "<Cep>13780000</Cep></Endereco></Tomador><BaseDeCalculo>100.00</BaseDeCalculo><ValorISS>2.00</ValorISS>"
         "<ValorTotal>100.00</ValorTotal><ValorDeducao>0.00</ValorDeducao><Aliquota>2.000000</Aliquota>"
         "<RetencaoIRRF>1.50</RetencaoIRRF><RetencaoINSS>0.00</RetencaoINSS><RetencaoPIS>0.65</RetencaoPIS>"
         "<RetencaoCOFINS>3.00</RetencaoCOFINS><RetencaoCSLL>1.00</RetencaoCSLL></Nota>";
}

std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  texto.replace(texto.find(de), de.size(), para);
  return texto;
}

TEST(LeitorLencois, TheCitysNoteReadsWhole) {
  TNFSe nota;
  TNFSeR leitor(nota);
  leitor.Provedor = proLencois;
  leitor.Leitor.Arquivo = NotaLencois();
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(nota.Numero, "7");
  EXPECT_EQ(nota.CodigoVerificacao, "DV7X");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", nota.DataEmissao), "14/12/2026");
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "31");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", nota.dhRecebimento), "14/12/2026 10:20:30");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(nota.Prestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(nota.PrestadorServico.RazaoSocial, "Empresa Teste");
  EXPECT_EQ(nota.PrestadorServico.Endereco.xMunicipio, "Divinolandia");
  EXPECT_EQ(nota.OrgaoGerador.CodigoMunicipio, "3513900");
  // The address's "Numero" and the PAS's are not the note's.
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente Teste");
  EXPECT_EQ(nota.Tomador.Endereco.Numero, "5");
  EXPECT_EQ(nota.Tomador.Endereco.CEP, "13780000");
  EXPECT_EQ(nota.Tomador.Contato.Email, "cliente@example.com");
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte tecnico & rede");
  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(100));
  EXPECT_EQ(v.ValorIss, Currency(2));
  EXPECT_DOUBLE_EQ(v.Aliquota, 2);
  EXPECT_EQ(v.ValorPis, Currency(0.65));
  EXPECT_EQ(v.ValorCofins, Currency(3));
  EXPECT_EQ(v.ValorIr, Currency(1.5));
  EXPECT_EQ(v.ValorCsll, Currency(1));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(100 - 0.65 - 3 - 1.5 - 1));
}

// A description the city wrote as a CDATA section is its text as written.
TEST(LeitorLencois, ACdataDescriptionIsItsText) {
  TNFSe nota;
  ASSERT_EQ(LerNfseLencois(Trocar(NotaLencois(), "<Descricao>Suporte tecnico &amp; rede</Descricao>",
                                  "<Descricao><![CDATA[Suporte <tecnico> & rede]]></Descricao>"),
                           nota),
            "");
  EXPECT_EQ(nota.Servico.Discriminacao, "Suporte <tecnico> & rede");
  EXPECT_EQ(nota.Numero, "7");
}

TEST(LeitorLencois, ACancelledNoteIsRead) {
  TNFSe nota;
  ASSERT_EQ(LerNfseLencois(Trocar(NotaLencois(), "<Situacao>1<", "<Situacao>0<"), nota), "");
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Status, srCancelado);
}

// What is no note the program can keep, each with why, naming the element.
TEST(LeitorLencois, WhatIsNoNoteSaysWhy) {
  const struct {
    const char* caso;
    std::string xml, motivo;
  } casos[] = {
      {"the layout's RPS", "<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><PASNF><Numero>31</Numero>"
                           "<Data>2026-12-14</Data></PASNF></Nota>",
       "RPS do Lencois (PASNF)"},
      {"no number", Trocar(NotaLencois(), "<Numero>7</Numero>", ""), "<Numero>"},
      {"a number that is none", Trocar(NotaLencois(), "<Numero>7<", "<Numero>7a<"), "'7a'"},
      {"a date that is none", Trocar(NotaLencois(), "2026-12-14</EmissaoData>", "31/02/2026</EmissaoData>"),
       "<EmissaoData> traz '31/02/2026'"},
      {"no date", Trocar(NotaLencois(), "<EmissaoData>2026-12-14</EmissaoData>", ""), "<EmissaoData>"},
      {"an amount that is none", Trocar(NotaLencois(), "<ValorTotal>100.00<", "<ValorTotal>abc<"),
       "<ValorTotal> traz 'abc'"},
      {"a cut note", NotaLencois().substr(0, 200), "cortada"},
      {"no note", "<Retorno><url>x</url></Retorno>", "não traz a NFS-e"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe nota;
    const std::string falha = LerNfseLencois(c.xml, nota);
    EXPECT_NE(falha.find(c.motivo), std::string::npos) << falha;
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
