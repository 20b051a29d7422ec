// nfse_legacy/leitura/pnfs_nfse_r_assessorpublico_test.cpp — the AssessorPublico readers: the
// city's NFS-e (its number, the RPS it names, the joined date, period and street, the summed other
// taxes, the withheld ISS as the layout writes it, its own services, its cancellation), read as an
// NFS-e wherever it stands, and a text without its note.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDateTime;

bool AssessorLer(TNFSe& nota, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = proAssessorPublico;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string AssessorNota(const std::string& extra, const std::string& servicos) {
  return "<NOTAS><NOTA><LINK>http://nota/1</LINK><LOTE>7</LOTE><COD>321</COD><RPS>45</RPS><SEQUENCIA>A</SEQUENCIA>"
         "<MESCOMP>11</MESCOMP><ANOCOMP>2022</ANOCOMP><DATA>02/11/2022</DATA><HORA>08:30:00</HORA>"
         "<OBSSERVICO>Manutencao</OBSSERVICO><ATIVCOD>1401</ATIVCOD><ATIVDESC>Lubrificacao</ATIVDESC>"
         "<BASECALC>90.00</BASECALC><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS><IMPOSTO>4.50</IMPOSTO>"
         "<DEDUCAO>10.00</DEDUCAO><RETENCAO>1.00</RETENCAO><PIS>0.65</PIS><COFINS>3.00</COFINS><INSS>11.00</INSS>"
         "<IR>1.50</IR><CSLL>1.00</CSLL><ICMS>2.00</ICMS><IOF>0.50</IOF><ALIQUOTA>5.0000</ALIQUOTA>"
         "<TOMMUNICIPIOCOD>4205407</TOMMUNICIPIOCOD><PRESTCODMOBILIARIO>555</PRESTCODMOBILIARIO>"
         "<PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><PRESTNOMERAZAO>Auto Center</PRESTNOMERAZAO>"
         "<PRESTPREFIXODESC>RUA</PRESTPREFIXODESC><PRESTLOGDESC>DAS FLORES</PRESTLOGDESC><PRESTNUMERO>10</PRESTNUMERO>"
         "<PRESTBAIRRODESC>Centro</PRESTBAIRRODESC><PRESTMUNICIPIOCOD>4205407</PRESTMUNICIPIOCOD>"
         "<PRESTMUNICIPIODESC>Florianopolis</PRESTMUNICIPIODESC><PRESTMUNICIPIOUF>SC</PRESTMUNICIPIOUF>"
         "<PRESTCEP>88000000</PRESTCEP><TOMCPFCNPJ>12345678909</TOMCPFCNPJ><TOMINSCRICAOMUN>9</TOMINSCRICAOMUN>"
         "<TOMNOMERAZAO>Ana Lima</TOMNOMERAZAO><TOMLOGDESC>Rua B</TOMLOGDESC><TOMNUMERO>20</TOMNUMERO>"
         "<TOMBAIRRODESC>Trindade</TOMBAIRRODESC><TOMMUNICIPIOUF>SC</TOMMUNICIPIOUF><TOMCEP>88040000</TOMCEP>" +
         extra + "<SERVICOS>" + servicos + "</SERVICOS></NOTA></NOTAS>";
}

const std::string kAssessorServicos =
    "<SERVICO><CODIGO>1401</CODIGO><DESCRICAO>Troca de oleo</DESCRICAO><QUANTIDADE>4</QUANTIDADE><VALOR>1.25</VALOR>"
    "<DESCONTO>0.50</DESCONTO></SERVICO><SERVICO><CODIGO>1402</CODIGO><DESCRICAO>Alinhamento</DESCRICAO>"
    "<QUANTIDADE>3</QUANTIDADE><VALOR>2.50</VALOR></SERVICO>";

TEST(LeitorAssessorPublico, ReadsTheNote) {
  TNFSe nota;
  nota.Tomador.Contato.Email = "antes";
  nota.Tomador.Endereco.Complemento = "antes";
  ASSERT_TRUE(AssessorLer(nota, AssessorNota("<RETIDO>N</RETIDO><PRESTSUPERSIMP>S</PRESTSUPERSIMP>", kAssessorServicos)));
  EXPECT_EQ(nota.Link, "http://nota/1");
  EXPECT_EQ(nota.NumeroLote, "7");
  EXPECT_EQ(nota.Numero, "321");
  // The RPS the note was issued from is its "SEQUENCIA" (the RPS's own element in the batch); the
  // element "RPS" is the city's verification code.
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "A");
  EXPECT_EQ(nota.CodigoVerificacao, "45");
  EXPECT_EQ(nota.Competencia, "11/2022");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2022, 11, 2, 8, 30, 0, 0));
  EXPECT_EQ(nota.Servico.Discriminacao, "Manutencao");
  EXPECT_EQ(nota.Servico.ItemListaServico, "1401");
  EXPECT_EQ(nota.Servico.xItemListaServico, "Lubrificacao");
  EXPECT_EQ(nota.Servico.CodigoMunicipio, "4205407");
  EXPECT_EQ(nota.Servico.MunicipioIncidencia, 4205407);

  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stNormal);
  EXPECT_EQ(v.BaseCalculo, Currency(90.00));
  EXPECT_EQ(v.ValorServicos, Currency(100.00));
  EXPECT_EQ(v.ValorIss, Currency(4.50));
  EXPECT_EQ(v.ValorDeducoes, Currency(10.00));
  EXPECT_EQ(v.valorOutrasRetencoes, Currency(1.00));
  EXPECT_EQ(v.ValorPis, Currency(0.65));
  EXPECT_EQ(v.ValorInss, Currency(11.00));
  EXPECT_EQ(v.OutrasRetencoes, Currency(2.50));
  EXPECT_DOUBLE_EQ(v.Aliquota, 5);
  // "RETENCAO" is the city's withheld ISS too, which the net value leaves out.
  EXPECT_EQ(v.ValorIssRetido, Currency(1.00));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(89.00));

  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(nota.Prestador.InscricaoMunicipal, "555");
  EXPECT_EQ(nota.Prestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.RazaoSocial, "Auto Center");
  EXPECT_EQ(p.NomeFantasia, "Auto Center");
  EXPECT_EQ(p.Endereco.Endereco, "RUA DAS FLORES");
  EXPECT_EQ(p.Endereco.Numero, "10");
  EXPECT_EQ(p.Endereco.xMunicipio, "Florianopolis");
  EXPECT_EQ(p.Endereco.CEP, "88000000");
  EXPECT_EQ(nota.OptanteSimplesNacional, snSim);
  const TDadosTomador& t = nota.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.RazaoSocial, "Ana Lima");
  EXPECT_EQ(t.Endereco.Numero, "20");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, "4205407");
  EXPECT_TRUE(t.Endereco.Complemento.empty());
  EXPECT_TRUE(t.Contato.Email.empty());

  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  const TItemServicoCollectionItem& item = *nota.Servico.ItemServico[0];
  EXPECT_EQ(item.Codigo, "1401");
  EXPECT_EQ(item.Descricao, "Troca de oleo");
  EXPECT_EQ(item.ValorTotal, Currency(5.00));
  EXPECT_EQ(item.DescontoIncondicionado, Currency(0.50));
  EXPECT_EQ(item.Tributavel, snSim);
  EXPECT_EQ(nota.Servico.ItemServico[1]->ValorTotal, Currency(7.50));
}

TEST(LeitorAssessorPublico, WithheldIssAndSimplesFlag) {
  struct Caso {
    const char* extra;
    TnfseSituacaoTributaria retido;
    TnfseSimNao simples;
  };
  for (const Caso& caso : {Caso{"<RETIDO>S</RETIDO>", stRetencao, snNao}, Caso{"<RETIDO>N</RETIDO>", stNormal, snNao},
                           Caso{"<RETIDO>X</RETIDO><PRESTSUPERSIMP>N</PRESTSUPERSIMP>", stRetencao, snNao}}) {
    TNFSe nota;
    nota.Servico.Valores.IssRetido = stRetencao;
    nota.OptanteSimplesNacional = snSim;
    ASSERT_TRUE(AssessorLer(nota, AssessorNota(caso.extra, "")));
    EXPECT_EQ(nota.Servico.Valores.IssRetido, caso.retido) << caso.extra;
    EXPECT_EQ(nota.OptanteSimplesNacional, caso.simples) << caso.extra;
  }
}

// Each note its own services; a text without a note reads nothing; a date that does not read
// stops the reading, naming it.
TEST(LeitorAssessorPublico, TwoNotesAndNoNote) {
  std::string duas = AssessorNota("", kAssessorServicos);
  duas.insert(duas.rfind("</NOTAS>"),
              "<NOTA><COD>999</COD><SERVICOS><SERVICO><CODIGO>0701</CODIGO><QUANTIDADE>1</QUANTIDADE><VALOR>9.00</VALOR>"
              "</SERVICO></SERVICOS></NOTA>");
  TNFSe nota;
  ASSERT_TRUE(AssessorLer(nota, duas));
  EXPECT_EQ(nota.Numero, "321");
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.ItemServico[1]->Codigo, "1402");

  TNFSe vazia;
  vazia.Numero = "antes";
  EXPECT_FALSE(AssessorLer(vazia, "<RPS>12</RPS>"));
  EXPECT_EQ(vazia.Numero, "antes");

  for (const char* data : {"32/11/2022", "02/11/22xx"}) {
    SCOPED_TRACE(data);
    TNFSe dataRuim;
    std::string texto = AssessorNota("", "");
    texto.replace(texto.find("02/11/2022"), 10, data);
    try {
      AssessorLer(dataRuim, texto);
      ADD_FAILURE() << "read";
    } catch (const rtl::EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("<DATA>"), std::string::npos) << e.what();
    }
  }
}

// The RPS sent: its issue date and time read as the moment; a date or a time that is none stops the
// reading naming its field, never no date in its place; no date is no moment.
TEST(LeitorAssessorPublico, TheRpsSentRefusesAnIssueDateOrTimeThatIsNone) {
  const auto rps = [](const std::string& AData, const std::string& AHora) {
    return "<NOTA><LOTE>7</LOTE><SEQUENCIA>41</SEQUENCIA><DATAEMISSAO>" + AData + "</DATAEMISSAO><HORAEMISSAO>" +
           AHora + "</HORAEMISSAO><SITUACAO>1</SITUACAO></NOTA>";
  };
  const struct {
    const char* data;
    const char* hora;
    const char* erro;
  } casos[] = {
      {"31/02/2024", "10:00:00", "Campo <NOTA/DATAEMISSAO> com conteúdo inválido: \"31/02/2024\""},
      {"ontem", "", "Campo <NOTA/DATAEMISSAO> com conteúdo inválido: \"ontem\""},
      {"20/05/2024", "25:00:00", "Campo <NOTA/HORAEMISSAO> com conteúdo inválido: \"25:00:00\""},
  };
  for (const auto& c : casos) {
    TNFSe nota;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { AssessorLer(nota, rps(c.data, c.hora)); }), c.erro) << c.data;
  }
  TNFSe nota;
  ASSERT_TRUE(AssessorLer(nota, rps("20/05/2024", "10:15:00")));
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2024, 5, 20, 10, 15, 0, 0));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  ASSERT_TRUE(AssessorLer(nota, rps("20/05/2024", "")));
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2024, 5, 20, 0, 0, 0, 0));
  ASSERT_TRUE(AssessorLer(nota, rps("", "")));
  EXPECT_EQ(nota.DataEmissao, 0);
}

// The city's note is an NFS-e, read as one also alone (the mark is its number), with no
// competence when it gives none and its cancellation; the RPS sent, without a number, is not.
TEST(LeitorAssessorPublico, TheCitysNoteIsAnNfseAndItsCancellationIsRead) {
  EXPECT_TRUE(NotaDaCidadeAssessorPublico(AssessorNota("", "")));
  EXPECT_FALSE(NotaDaCidadeAssessorPublico("<NOTA><LOTE>7</LOTE><SEQUENCIA>41</SEQUENCIA></NOTA>"));
  TNFSe nota;
  TNFSeR leitor(nota);
  leitor.Provedor = proAssessorPublico;
  leitor.Leitor.Arquivo =
      "<NOTA><COD>501</COD><LOTE>7</LOTE><SEQUENCIA>41</SEQUENCIA><RPS>AP501X</RPS><DATA>20/05/2024</DATA>"
      "<HORA></HORA><PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><PRESTINSCRICAOMUN>123456</PRESTINSCRICAOMUN>"
      "<DATACANCEL>21/05/2024</DATACANCEL><HORACANCEL>10:00:00</HORACANCEL><MOTIVOCANCEL>Erro</MOTIVOCANCEL></NOTA>";
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(nota.Numero, "501");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(nota.CodigoVerificacao, "AP501X");
  EXPECT_EQ(nota.Competencia, "");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2024, 5, 20, 0, 0, 0, 0));
  EXPECT_EQ(nota.Prestador.InscricaoMunicipal, "123456");
  EXPECT_EQ(nota.NfseCancelamento.DataHora, EncodeDateTime(2024, 5, 21, 10, 0, 0, 0));
  EXPECT_EQ(nota.MotivoCancelamento, "Erro");
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Status, srCancelado);
}

}  // namespace
}  // namespace orvo::nfse_legacy
