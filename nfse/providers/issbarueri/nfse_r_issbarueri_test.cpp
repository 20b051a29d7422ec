// Barueri's NFS-e read back: the returned file of a processed remittance (Windows-1252 lines by
// type, a cut line or a value that is none refused naming it) and the two XML forms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/providers/issbarueri/nfse_r_issbarueri.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issbarueri_leitura {

// A line of blanks of the width with the values at their 1-based positions (ASCII values).
std::string LinhaRetorno(size_t largura, std::initializer_list<std::pair<size_t, std::string>> campos) {
  std::string l(largura, ' ');
  for (const auto& [pos, valor] : campos) l.replace(pos - 1, valor.size(), valor);
  return l;
}

// The NFS-e line of the returned file: NFS-e 4567 of 2026-12-14 09:30:15, RPS A/123, a taker.
std::string LinhaNfse(std::initializer_list<std::pair<size_t, std::string>> extra = {}) {
  std::string l = LinhaRetorno(1628, {{1, "2"},
                                      {7, "004567"},
                                      {13, "20261214"},
                                      {21, "093015"},
                                      {27, "ABCD1234"},
                                      {51, "A"},
                                      {55, "0000000123"},
                                      {65, "1"},
                                      {66, "N"},
                                      {67, "E"},
                                      {94, "12345678000195"},
                                      {108, "Cliente Exemplo"},
                                      {629, "Linha um|Linha dois"}});
  for (const auto& [pos, valor] : extra) l.replace(pos - 1, valor.size(), valor);
  return l;
}

// A service line: quantity, description, code, unit value in cents, rate in hundredths.
std::string LinhaServico(const std::string& qtd, const std::string& descricao, const std::string& codigo,
                         const std::string& centavos, const std::string& aliquota) {
  return LinhaRetorno(95, {{1, "3"}, {2, qtd}, {8, descricao}, {68, codigo}, {77, centavos}, {92, aliquota}});
}

class LeituraBarueri : public ::testing::Test {
 protected:
  TNFSe Ler(const std::string& arquivo) {
    TNFSe n;
    TNFSeR_ISSBarueri r(*provedor);
    provedor->ConfigGeral().QuebradeLinha = "|";
    r.NFSe = &n;
    r.Arquivo = arquivo;
    r.LerXml();
    return n;
  }
  // The lines in Windows-1252 bytes, each ended by CR LF.
  static std::string Arquivo(std::initializer_list<std::string> linhas) {
    std::string r;
    for (const std::string& l : linhas) r += rtl::Utf8ToCp1252(l) + "\r\n";
    return r;
  }

  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorDeTeste> provedor = TOrvoNFSeXProvider::Criar<TProvedorDeTeste>(&nfse);
};

TEST_F(LeituraBarueri, TheReturnedFileByLineType) {
  const std::string servico1 = LinhaServico("000002", "Suporte", "0107", "000000000010000", "0500");
  const std::string servico2 = LinhaServico("1", "Treinamento", "0802", "000000000005000", "0300");
  const struct {
    const char* nome;
    std::string arquivo;
    std::function<void(const TNFSe&)> conferir;
  } casos[] = {
      {"the NFS-e line", Arquivo({LinhaNfse()}),
       [](const TNFSe& n) {
         EXPECT_EQ(n.Numero, "004567");
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 9, 30, 15, 0));
         EXPECT_EQ(n.CodigoVerificacao, "ABCD1234");
         EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
         EXPECT_EQ(n.IdentificacaoRps.Numero, "0000000123");
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_FALSE(n.NfseCancelamento.Sucesso);
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
         EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente Exemplo");
         EXPECT_EQ(n.Servico.Discriminacao, "Linha um\r\nLinha dois");
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
       }},
      {"\"S\" at 66: the ISS withheld", Arquivo({LinhaNfse({{66, "S"}})}),
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao); }},
      {"\"C\" at 67 and a date: cancelled on that date", Arquivo({LinhaNfse({{67, "C"}, {68, "20261215"}})}),
       [](const TNFSe& n) {
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_TRUE(n.NfseCancelamento.Sucesso);
         EXPECT_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDate(2026, 12, 15));
       }},
      {"two service lines: two items, the second's data on the note", Arquivo({LinhaNfse(), servico1, servico2}),
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
         const TItemServicoCollectionItem& a = *n.Servico.ItemServico[0];
         EXPECT_EQ(a.Quantidade, 2);
         EXPECT_EQ(a.Descricao, "Suporte");
         EXPECT_EQ(a.CodServ, "0107");
         EXPECT_DOUBLE_EQ(a.ValorUnitario, 100);
         EXPECT_DOUBLE_EQ(a.ValorTotal, 200);
         EXPECT_DOUBLE_EQ(a.Aliquota, 5);
         EXPECT_EQ(n.Servico.ItemServico[1]->Quantidade, 1);
         EXPECT_EQ(n.Servico.Descricao, "Treinamento");
         EXPECT_EQ(n.Servico.CodigoMunicipio, "0802");
         EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 3);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0);
       }},
      {"the ISS withheld: the rate of each service line on its value",
       Arquivo({LinhaNfse({{66, "S"}}), servico1, servico2}),
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 10 + 1.5); }},
      {"an other value \"02\": PIS on the note and the first item",
       Arquivo({LinhaNfse(), servico1, servico2, "402000000000001050"}),
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, 10.5);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0]->ValorPIS, 10.5);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico[1]->ValorPIS, 0);
       }},
      {"an other value before any service line: the note only", Arquivo({LinhaNfse(), "401000000000002000", "4XX000000000000100"}),
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 20);
         EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
       }},
      {"a \"PMB004\" header: the whole line as RPS number until the NFS-e line",
       Arquivo({"11234567PMB00400000000057"}),
       [](const TNFSe& n) {
         EXPECT_EQ(n.IdentificacaoRps.Numero, "11234567PMB00400000000057");
         EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "1234567");
       }},
      {"a \"PMB004\" header and the NFS-e line", Arquivo({"11234567PMB00400000000057", LinhaNfse()}),
       [](const TNFSe& n) { EXPECT_EQ(n.IdentificacaoRps.Numero, "0000000123"); }},
      {"a \"PMB002\" header: what follows the version", Arquivo({"11234567PMB00200000000057"}),
       [](const TNFSe& n) { EXPECT_EQ(n.IdentificacaoRps.Numero, "00000000057"); }},
      {"Windows-1252 bytes read as text", Arquivo({LinhaNfse({{108, std::string(100, ' ')}, {108, "Constru"}}).replace(114, 4, "ção ")}),
       [](const TNFSe& n) { EXPECT_EQ(n.Tomador.RazaoSocial, "Construção"); }},
      {"blank amounts, quantity and dates: none given", Arquivo({LinhaNfse({{13, "        "}, {21, "      "}}),
                                                                   LinhaServico("", "Item", "0107", "", "")}),
       [](const TNFSe& n) {
         EXPECT_EQ(n.DataEmissao, 0);
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico[0]->Quantidade, 1);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0]->ValorUnitario, 0);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(Ler(c.arquivo));
  }
}

// The letters of the NFS-e line are the city's: withheld "S"/"N" at 66, issued "E" or cancelled
// "C" at 67; a line with another letter stops the reading naming it, where it read as not
// withheld or in force.
TEST_F(LeituraBarueri, ALetterOutsideItsListStopsTheReading) {
  const struct {
    size_t posicao;
    const char* letra;
    const char* mensagem;
  } casos[] = {
      {66, "X", "Campo <Registro 2/IssRetido> com conteúdo inválido: \"X\""},
      {66, "s", "Campo <Registro 2/IssRetido> com conteúdo inválido: \"s\""},
      {67, "A", "Campo <Registro 2/SituacaoNfse> com conteúdo inválido: \"A\""},
      {67, "1", "Campo <Registro 2/SituacaoNfse> com conteúdo inválido: \"1\""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(Arquivo({LinhaNfse({{c.posicao, c.letra}})})); }), c.mensagem)
        << c.posicao << c.letra;
  const TNFSe emitida = Ler(Arquivo({LinhaNfse({{66, "N"}, {67, "E"}})}));
  EXPECT_EQ(emitida.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(emitida.SituacaoNfse, TStatusNFSe::snNormal);
}

// A cut line, an amount or a date that is none stops the reading naming it: read as empty or 0
// the city's note would be kept with another number, date or value than the city's.
TEST_F(LeituraBarueri, ACutLineOrAnUnreadableValueStopsTheReading) {
  const std::string servico = LinhaServico("1", "Suporte", "0107", "000000000010000", "0500");
  const struct {
    std::string arquivo;
    const char* mensagem;
  } casos[] = {
      {Arquivo({"2004567"}), "Arquivo de retorno cortado na linha 1: registro 2 com 7 de 628 posições"},
      {Arquivo({LinhaNfse(), "3xx"}), "Arquivo de retorno cortado na linha 2: registro 3 com 3 de 95 posições"},
      {Arquivo({LinhaNfse(), servico, "4"}), "Arquivo de retorno cortado na linha 3: registro 4 com 1 de 18 posições"},
      {Arquivo({LinhaNfse({{13, "20261332"}})}), "Campo <Registro 2/DataEmissao> com conteúdo inválido: \"20261332\""},
      {Arquivo({LinhaNfse({{13, "2026-12-"}})}), "Campo <Registro 2/DataEmissao> com conteúdo inválido: \"2026-12-\""},
      {Arquivo({LinhaNfse({{21, "256015"}})}), "Campo <Registro 2/HoraEmissao> com conteúdo inválido: \"256015\""},
      {Arquivo({LinhaNfse({{67, "C"}, {68, "2026121X"}})}),
       "Campo <Registro 2/DataCancelamento> com conteúdo inválido: \"2026121X\""},
      {Arquivo({LinhaNfse(), LinhaServico("xx", "Item", "0107", "000000000010000", "0500")}),
       "Campo <Registro 3/Quantidade> com conteúdo inválido: \"xx\""},
      {Arquivo({LinhaNfse(), LinhaServico("1", "Item", "0107", "12,5", "0500")}),
       "Campo <Registro 3/ValorUnitario> com conteúdo inválido: \"12,5\""},
      {Arquivo({LinhaNfse(), LinhaServico("1", "Item", "0107", "000000000010000", "5%")}),
       "Campo <Registro 3/Aliquota> com conteúdo inválido: \"5%\""},
      {Arquivo({LinhaNfse(), servico, "40200000000001O500"}), "Campo <Registro 4/Valor> com conteúdo inválido: \"00000000001O500\""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(c.arquivo); }), c.mensagem) << c.arquivo;
}

constexpr const char* kNfeBarueri =
    "<NumeroNfe>%N%</NumeroNfe><SerieNfe>U</SerieNfe><CodigoVerificacao>CV%N%</CodigoVerificacao>"
    "<DataEmissao>2026-12-14T09:30:15</DataEmissao>"
    "<PrestadorServico><RazaoSocial>Prestador SA</RazaoSocial><IdentificacaoPrestador>"
    "<InscricaoMunicipal>1234567</InscricaoMunicipal><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
    "</IdentificacaoPrestador><Endereco><Endereco>Alameda Rio Negro</Endereco><NumeroEndereco>500</NumeroEndereco>"
    "<Bairro>Alphaville</Bairro><Cep>06454000</Cep><Uf>SP</Uf><Cidade>Barueri</Cidade></Endereco></PrestadorServico>"
    "<DeclaracaoServicoPrestado><InfDeclaracaoServicoPrestado><Competencia>2026-12-01</Competencia>"
    "<Rps><DataEmissao>2026-12-14T08:00:00</DataEmissao><IdentificacaoRps><Numero> 12 </Numero><Serie>A</Serie>"
    "</IdentificacaoRps></Rps><ServicoPrestado><CodigoServico>0107</CodigoServico>"
    "<DescricaoServico>Suporte</DescricaoServico><Discriminacao>Um|Dois</Discriminacao><IssRetido>2</IssRetido>"
    "<ValoresServicoPrestado><ValorServicos>1000.00</ValorServicos><Aliquota>2.00</Aliquota><ValorIss>20.00</ValorIss>"
    "<ValorPis>6.50</ValorPis><ValorIr>15.00</ValorIr></ValoresServicoPrestado>"
    "<Fatura><NumeroFatura>F1</NumeroFatura><ValorFatura>1000.00</ValorFatura><FormaPagamentoFatura>2"
    "</FormaPagamentoFatura></Fatura></ServicoPrestado>"
    "<TomadorServico><RazaoSocial>Cliente</RazaoSocial><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
    "</IdentificacaoTomador><Contato><Email>c@x.com</Email></Contato><Endereco><Endereco>Rua A</Endereco>"
    "<Cidade>Sao Paulo</Cidade></Endereco></TomadorServico></InfDeclaracaoServicoPrestado></DeclaracaoServicoPrestado>"
    "<ValoresNfe><BaseCalculo>1000.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>20.00</ValorIss>"
    "<ValorLiquidoNfe>978.50</ValorLiquidoNfe></ValoresNfe>";

std::string NfeBarueri(const std::string& numero) {
  std::string r = kNfeBarueri;
  for (size_t p; (p = r.find("%N%")) != std::string::npos;) r.replace(p, 3, numero);
  return r;
}

TEST_F(LeituraBarueri, TheXmlForms) {
  TNFSe n = Ler("<CompNfe><Nfe><InfNFe>" + NfeBarueri("88") +
                "<CancelamentoNFe><DataCancelamento>2026-12-15T10:00:00</DataCancelamento>"
                "<MotivoCancelamento>Erro</MotivoCancelamento></CancelamentoNFe></InfNFe></Nfe></CompNfe>");
  EXPECT_EQ(n.Numero, "88");
  EXPECT_EQ(n.SeriePrestacao, "U");
  EXPECT_EQ(n.CodigoVerificacao, "CV88");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 9, 30, 15, 0));
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "1234567");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.Cnpj(), "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Barueri");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDateTime(2026, 12, 14, 8, 0, 0, 0));
  EXPECT_EQ(n.Servico.Discriminacao, "Um\r\nDois");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 21.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 978.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 1000);
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas[0]->Parcela, "F1");
  EXPECT_EQ(n.FormaPagamento, 2);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.Contato.Email, "c@x.com");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_TRUE(n.NfseCancelamento.Sucesso);
  EXPECT_EQ(n.MotivoCancelamento, "Erro");

  const auto comp = [](const std::string& numero) {
    return "<CompNfeServPrestado><NfeServPrestado><InfNfeServPrestado>" + NfeBarueri(numero) +
           "</InfNfeServPrestado></NfeServPrestado></CompNfeServPrestado>";
  };
  n = Ler("<ConsultarNfeServPrestadoResposta xmlns=\"http://www.barueri.sp.gov.br/nfe\"><ListaNfeServPrestado>" +
          comp("101") + comp("102") + "</ListaNfeServPrestado></ConsultarNfeServPrestadoResposta>");
  EXPECT_EQ(n.Numero, "101");
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
}

TEST_F(LeituraBarueri, WhatTheReaderRefuses) {
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(""); }), "Arquivo XML não carregado.");
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { Ler("<CompNfe><Nfe>"); }), "");
}

}  // namespace issbarueri_leitura
}  // namespace
}  // namespace orvo::nfse::teste
