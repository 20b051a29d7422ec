// boleto/bancos/banco_brasil_retorno_test.cpp — the Banco do Brasil return readers on small
// hand-built files (CNAB 400 of a short and of a 7-character convênio, CNAB 240 with segments T and
// U), their refusals, and the occurrence and reason tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;

class RetornoBB : public ::testing::Test {
 protected:
  void Ler(const std::vector<std::string>& linhas) {
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    boleto.LerRetorno(&bytes);
  }
  TOrvoTitulo& Titulo(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  TOrvoBancoBrasil& Banco() { return dynamic_cast<TOrvoBancoBrasil&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

std::string Header400(const std::string& convenio6, const std::string& convenio7 = "") {
  return Linha(400, {{1, "02RETORNO"}, {27, "12345000567890"}, {41, convenio6}, {47, "EMPRESA X"}, {77, "001"},
                     {95, "100125"}, {101, "0000007"}, {150, convenio7}});
}

std::string Detalhe400(std::initializer_list<std::pair<int, std::string>> campos) {
  std::string linha = Linha(400, {{107, "17"}, {111, "060325"}, {117, "DOC1"}, {147, "050325"},
                                  {153, "0000000015050"}, {176, "070325"}, {182, "0000250"}, {189, "0000000000100"},
                                  {254, "0000000015100"}, {267, "0000000000050"}});
  for (const auto& [pos, texto] : campos) linha.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return linha;
}

const std::string kTrailer400 = Linha(400, {{1, "9"}});

TEST_F(RetornoBB, Cnab400ShortConvenio) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  Ler({Header400("123456"),
       Detalhe400({{1, "1"}, {38, "SEU1"}, {63, "12345600012"}, {81, "00"}, {109, "06"}}),
       Detalhe400({{1, "7"}, {109, "06"}}),  // the form of a 7-character convênio: not this file's
       Detalhe400({{1, "1"}, {63, "12345600013"}, {81, "33"}, {109, "03"}}), kTrailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  TOrvoTitulo& pago = Titulo(0);
  EXPECT_EQ(rtl::Trim(pago.SeuNumero), "SEU1");
  EXPECT_EQ(pago.NossoNumero(), "00012");
  EXPECT_EQ(pago.Carteira(), "17");
  EXPECT_EQ(pago.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(pago.CodigoLiquidacao, "6");
  EXPECT_EQ(pago.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(pago.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(pago.ValorRecebido, Currency(151));
  EXPECT_EQ(pago.ValorMoraJuros, 0.5);
  EXPECT_EQ(pago.ValorDespesaCobranca, Currency(2.5));
  EXPECT_EQ(pago.ValorOutrasDespesas, Currency(1));
  EXPECT_EQ(pago.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(pago.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  ASSERT_EQ(pago.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(pago.MotivoRejeicaoComando()[0], "00");
  TOrvoTitulo& recusado = Titulo(1);
  EXPECT_EQ(recusado.OcorrenciaOriginal().Tipo, toRetornoComandoRecusado);
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando()[0], "33-Nosso número já existente");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(RetornoBB, Cnab400SevenCharacterConvenio) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "1234567");
  Ler({Header400("000000", "1234567"),
       Detalhe400({{1, "7"}, {39, "SEU7"}, {71, "0000000001"}, {81, "2"}, {87, "00"}, {109, "06"}}),
       Detalhe400({{1, "1"}, {71, "0000000002"}, {87, "XX"}, {109, "03"}}), kTrailer400});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(rtl::Trim(Titulo(0).SeuNumero), "SEU7");
  EXPECT_EQ(Titulo(0).NossoNumero(), "0000000001");
  EXPECT_EQ(Titulo(0).CodigoLiquidacao, "06");
  EXPECT_EQ(Titulo(0).CaracTitulo, tcVinculada);
  EXPECT_EQ(Titulo(1).CaracTitulo, tcSimples) << "a record 1 carries no kind";
  EXPECT_EQ(Titulo(1).MotivoRejeicaoComando()[0], "XX");
  EXPECT_EQ(Titulo(1).DescricaoMotivoRejeicaoComando()[0], "") << "reason 0 of a refused command has no text";
}

TEST_F(RetornoBB, Cnab400ReadsTheBeneficiaryWhenAsked) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "");
  boleto.Cedente().SetAgencia("9999");
  boleto.LeCedenteRetorno = true;
  Ler({Header400("123456"), Detalhe400({{1, "1"}, {63, "12345600012"}, {81, "00"}, {109, "02"}}), kTrailer400});
  EXPECT_EQ(boleto.Cedente().Convenio, "123456");
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "123456");
  EXPECT_EQ(boleto.Cedente().Agencia(), "1234");
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X");
  EXPECT_EQ(Titulo(0).DescricaoMotivoRejeicaoComando()[0], "00 - Outros Motivos");
}

TEST_F(RetornoBB, RefusalsNameTheProblem) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  const std::string detalhe = Detalhe400({{1, "1"}, {63, "12345600012"}, {81, "00"}, {109, "06"}});
  std::string outro_banco = Header400("123456");
  outro_banco.replace(76, 3, "237");
  const auto lista = [](std::initializer_list<std::string> linhas) {
    rtl::TStringList l;
    for (const std::string& x : linhas) l.Add(x);
    return l;
  };
  boleto.NomeArqRetorno = "RET.TXT ";
  {
    rtl::TStringList l = lista({outro_banco, detalhe, kTrailer400});
    EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(l); }),
              "RET.TXT não é um arquivo de retorno do Banco do Brasil");
  }
  std::string header240 = Linha(240, {{1, "237"}, {143, "2"}});
  {
    rtl::TStringList l = lista({header240, Linha(240, {}), Linha(240, {})});
    EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno240(l); }),
              "RET.TXT nãoé um arquivo de retorno do Banco do Brasil");
  }
  boleto.NomeArqRetorno.clear();
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"header only", {Header400("123456")}, "Arquivo de retorno incompleto: 1 linha(s), esperados o header e ao menos o trailer."},
      {"short detail", {Header400("123456"), "1" + std::string(99, ' '), kTrailer400},
       "Linha 2 do arquivo de retorno com 100 caracteres, esperados 400."},
      {"letters for the occurrence",
       {Header400("123456"), Detalhe400({{1, "1"}, {109, "X1"}}), kTrailer400},
       "Linha 2 do arquivo de retorno: código de ocorrência \"X1\" inválido."},
      {"letters for the reason",
       {Header400("123456"), Detalhe400({{1, "1"}, {81, "A1"}, {109, "03"}}), kTrailer400},
       "Linha 2 do arquivo de retorno: motivo \"A1\" inválido."},
      {"another agency",
       {Linha(400, {{1, "02RETORNO"}, {27, "43215000567890"}, {77, "001"}}), detalhe, kTrailer400},
       "Agencia: 4321 \\ Conta: 00056789 do arquivo não correspondem aos dados do Cedente!"},
  };
  for (const auto& c : casos) {
    rtl::TStringList l;
    for (const std::string& x : c.linhas) l.Add(x);
    EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(l); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), c.linhas.size() < 2 ? 0 : 10) << c.caso;
  }
}

std::string Header240() {
  return Linha(240, {{1, "00100000"}, {18, "211222333000181000123456"}, {53, "0123450000000567890"},
                     {73, "EMPRESA X"}, {143, "2"}, {144, "10012025"}, {158, "000007"}});
}

TEST_F(RetornoBB, Cnab240SegmentsTAndU) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  Ler({Header240(), Linha(240, {{1, "00100011"}}),
       Linha(240, {{1, "0010001300002T 06"}, {38, "12345600012"}, {58, "7DOC1"}, {74, "05032025000000000015050"},
                   {106, "SEU1"}, {199, "000000000000250"}}),
       Linha(240, {{1, "0010001300003U 06"}, {18, "000000000000050"}, {33, "000000000000100"},
                   {48, "000000000000200"}, {63, "000000000000010"}, {78, "000000000015100"},
                   {93, "000000000015000"}, {108, "000000000000300"}, {123, "000000000000400"},
                   {138, "0603202507032025"}}),
       Linha(240, {{1, "0010001300004T 03"}, {38, "12345600013"}, {58, "7"}, {214, "A300  "}}),
       Linha(240, {{1, "0010001300005U 03"}}), Linha(240, {{1, "00100015"}}), Linha(240, {{1, "00199999"}})});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  TOrvoTitulo& pago = Titulo(0);
  // the carteira code of position 58 becomes carteira "07", on which the number is 11 digits
  EXPECT_EQ(pago.Carteira(), "07");
  EXPECT_EQ(pago.NossoNumero(), "00000000012");
  EXPECT_EQ(rtl::Trim(pago.NumeroDocumento), "DOC1");
  EXPECT_EQ(rtl::Trim(pago.SeuNumero), "SEU1");
  EXPECT_EQ(pago.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(pago.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(pago.ValorDespesaCobranca, Currency(2.5));
  EXPECT_EQ(pago.CodigoLiquidacao, "06");
  EXPECT_EQ(pago.ValorMoraJuros, 0.5);
  EXPECT_EQ(pago.ValorDesconto, Currency(1));
  EXPECT_EQ(pago.ValorAbatimento, Currency(2));
  EXPECT_EQ(pago.ValorIOF, Currency(0.1));
  EXPECT_EQ(pago.ValorPago, Currency(151));
  EXPECT_EQ(pago.ValorRecebido, Currency(150));
  EXPECT_EQ(pago.ValorOutrasDespesas, Currency(3));
  EXPECT_EQ(pago.ValorOutrosCreditos, Currency(4));
  EXPECT_EQ(pago.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(pago.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(pago.MotivoRejeicaoComando().Count(), 0);
  TOrvoTitulo& recusado = Titulo(1);
  ASSERT_EQ(recusado.MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(recusado.MotivoRejeicaoComando()[0], "A3");
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando()[0], "Rejeição da alteração dos dados do Sacador/avalista");
  EXPECT_EQ(recusado.MotivoRejeicaoComando()[1], "00");
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando()[1], "");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(RetornoBB, Cnab240NossoNumeroByConvenioAndItsLimit) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  const std::string linha = Linha(240, {{38, "12345678901234567890"}});
  const struct {
    const char *convenio, *numero;
  } casos[] = {{"1234", "5678901"}, {"12345", "78901"}, {"123456", "78901"}, {"1234567", "8901234567"},
               {"12345678", "12345678901234567890"}};
  for (const auto& c : casos) EXPECT_EQ(Banco().LerNossoNumeroSegmentoT(c.convenio, "17", linha), c.numero) << c.convenio;
  EXPECT_EQ(Banco().LerNossoNumeroSegmentoT("123456", "17", Linha(240, {{38, "12345678901234567"}})),
            "12345678901234567");

  // a number longer than the convênio allows stops the reading; the maximum is restored
  boleto.Cedente().Convenio = "12345678";
  EXPECT_EQ(ExceptionMessage([&] {
              Ler({Header240(), Linha(240, {{1, "0010001300001T 06"}, {38, "12345678901234567890"}, {58, "7"}}),
                   Linha(240, {{1, "00199999"}})});
            }),
            "Tamanho Máximo do Nosso Número é: 10");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(RetornoBB, OccurrenceTablesBothWays) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  TOrvoBanco& banco = boleto.Banco();
  const struct {
    TOrvoLayoutRemessa layout;
    int codigo;
    TOrvoTipoOcorrencia tipo;
    const char *volta, *descricao;
  } casos[] = {
      {c240, 2, toRetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
      {c400, 2, toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
      {c240, 99, toRetornoOutrasOcorrencias, "02", "02 – Entrada confirmada"},
      {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Confirmação de Entrada de Título"},
      {c240, 3, toRetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"},
      {c400, 3, toRetornoComandoRecusado, "03", "03-Comando recusado"},
      {c240, 23, toRetornoEntradaEmCartorio, "23", "23 – Remessa a Cartório"},
      {c400, 23, toRetornoEncaminhadoACartorio, "23", "23-Indicação de encaminhamento a cartório"},
      {c240, 50, toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
      {c400, 46, toRetornoChequePendenteCompensacao, "02", "02-Confirmação de Entrada de Título"},
      {c400, 21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "02", "02-Confirmação de Entrada de Título"},
      {c400, 85, toRetornoInclusaoNegativacao, "85", "85 – Inclusão de Negativação"},
      {c240, 17, toRetornoLiquidadoSemRegistro, "17", "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
      {c400, 5, toRetornoLiquidadoSemRegistro, "05", "05-Liquidado sem registro"},
  };
  for (const auto& c : casos) {
    boleto.LayoutRemessa = c.layout;
    const char* layout = c.layout == c240 ? "240" : "400";
    EXPECT_EQ(banco.CodOcorrenciaToTipo(c.codigo), c.tipo) << layout << " " << c.codigo;
    EXPECT_EQ(banco.TipoOcorrenciaToCod(c.tipo), c.volta) << layout << " " << c.codigo;
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(c.tipo), c.descricao) << layout << " " << c.codigo;
  }
  // every type, remittance types included, has a code with a description in both layouts
  for (TOrvoLayoutRemessa layout : {c240, c400}) {
    boleto.LayoutRemessa = layout;
    for (int i = 0; i < kQuantidadeTiposOcorrencia; ++i)
      EXPECT_NE(banco.TipoOcorrenciaToDescricao(static_cast<TOrvoTipoOcorrencia>(i)), "") << i;
  }
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(40), toRemessaAlterarModalidade);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(99), toRemessaRegistrar);
}

TEST_F(RetornoBB, ReasonTexts) {
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  const struct {
    TOrvoLayoutRemessa layout;
    TOrvoTipoOcorrencia tipo;
    int motivo;
    const char* texto;
  } casos[] = {
      {c240, toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
      {c240, toRetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
      {c400, toRetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
      {c240, toRetornoBaixaAutomatica, 1, "01-Por saldo"},
      {c240, toRetornoBaixaAutomatica, 15, "15-Título Excluído"},
      {c240, toRetornoBaixaAutomatica, 20, ""},
      {c240, toRetornoBaixaSolicitada, 20, "20 - Outros Motivos"},
      {c240, toRetornoRegistroRecusado, 29, "29-Valor do desconto maior ou igual ao valor do titulo "},
      {c240, toRetornoRegistroRecusado, 88, "88-Arquivo em duplicidade"},
      {c240, toRetornoRegistroRecusado, 109, "Não autoriza pagamento parcial"},
      {c240, toRetornoRegistroRecusado, 70, ""},
      {c240, toRetornoExclusaoNegativacao, 15, "09-Exclusão negativação recusada - motivos diversos"},
      {c400, toRetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB"},
      {c240, toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
      {c400, toRetornoComandoRecusado, 73, "73–Numero do controle do participante inválido"},
      {c400, toRetornoComandoRecusado, 99, "99-Outros motivos"},
      {c400, toRetornoComandoRecusado, 78, ""},
      {c400, toRetornoLiquidado, 9, "09-Liquidação em cartório"},
      {c400, toRetornoLiquidado, 6, ""},
      {c400, toRetornoTipoCobrancaAlterado, 52, "52-Reembolso de título vendor ou descontado"},
  };
  for (const auto& c : casos) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), c.texto)
        << (c.layout == c240 ? "240 " : "400 ") << static_cast<int>(c.tipo) << " " << c.motivo;
  }
}

}  // namespace
}  // namespace orvo::boleto
