// boleto/pix_brcode_test.cpp — the PIX BR Code payload: the dynamic payload of a slip object by
// object, reading it back, the CRC against a CRC-16/CCITT-FALSE written here from its published
// parameters, and the refusals.
#include "boleto/pix_brcode.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "boleto/boleto.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

// CRC-16/CCITT-FALSE bit by bit: polynomial 1021, initial FFFF, most significant bit first, no
// reflection, no final XOR; over bytes (the payloads here are ASCII).
std::string CrcCcittFalse(const std::string& bytes) {
  unsigned crc = 0xFFFF;
  for (unsigned char byte : bytes) {
    crc ^= static_cast<unsigned>(byte) << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "%04X", crc);
  return hex;
}

TEST(CrcPix, AgreesWithTheIndependentCrc) {
  EXPECT_EQ(CrcCcittFalse("123456789"), "29B1") << "the published check value";
  for (const char* texto : {"123456789", "", "6304", "00020101021226340014br.gov.bcb.pix6304"})
    EXPECT_EQ(CRC16PIX(texto), CrcCcittFalse(texto)) << texto;
}

TOrvoPIXQRCodeDinamico PayloadDoBoleto() {
  TOrvoPIXQRCodeDinamico pix;
  pix.IgnoreErrors = true;
  pix.SetMerchantName("José Ção");
  pix.SetMerchantCity("Brasília");
  pix.SetPostalCode("70000-000");
  pix.SetURL("https://pix.x/qr/abc");
  return pix;
}

TEST(PixDinamico, PayloadOfASlipObjectByObjectWithTheCrcLast) {
  TOrvoPIXQRCodeDinamico pix = PayloadDoBoleto();
  const std::string payload = pix.AsString();
  const std::string corpo = "000201" "010212" "26340014br.gov.bcb.pix2512pix.x/qr/abc" "52040000" "5303986" "5802BR"
                            "5908Jose Cao" "6008Brasilia" "610870000000" "62070503***" "6304";
  ASSERT_EQ(payload.size(), corpo.size() + 4);
  EXPECT_EQ(payload.substr(0, corpo.size()), corpo);
  EXPECT_EQ(payload.substr(corpo.size()), CrcCcittFalse(corpo));
  EXPECT_EQ(pix.AsString(), payload) << "reading it twice gives the same text";

  // with an amount and an unreserved template, the CRC object is still last
  pix.SetTransactionAmount(10.5);
  pix.UnreservedTemplates().SetValueID(1, "x");
  const std::string outro = pix.AsString();
  EXPECT_NE(outro.find("540510.50"), std::string::npos);
  EXPECT_NE(outro.find("80210012br.com.other0101x6304"), std::string::npos) << outro;
  EXPECT_EQ(outro.substr(outro.size() - 4), CrcCcittFalse(outro.substr(0, outro.size() - 4)));
  pix.SetTransactionAmount(0);
  EXPECT_EQ(pix.GetValueID(54), "") << "0 removes the amount";

  // One rounding rule for a slip's amount: a half cent goes to the even cent in the payload as in
  // the title's own amount (and so in its bar code).
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  for (const auto& [valor, texto] : {std::pair{12.345, "12.34"}, std::pair{12.355, "12.36"}}) {
    pix.SetTransactionAmount(valor);
    titulo.SetValorDocumento(valor);
    EXPECT_EQ(pix.GetValueID(54), texto) << valor;
    EXPECT_EQ(ValorPIXParaTexto(titulo.ValorDocumento()), texto) << valor;
  }
}

TEST(PixDinamico, ReadsBackToTheSameObjects) {
  TOrvoPIXQRCodeDinamico pix = PayloadDoBoleto();
  pix.AdditionalDataField().SetValueID(50, "extra");
  const std::string payload = pix.AsString();
  TOrvoPIXQRCodeDinamico lido;
  lido.SetAsString(payload);
  EXPECT_EQ(lido.Itens(), pix.Itens());
  EXPECT_EQ(lido.MerchantAccountInformation().Itens(), pix.MerchantAccountInformation().Itens());
  EXPECT_EQ(lido.AdditionalDataField().Itens(), pix.AdditionalDataField().Itens());
  EXPECT_EQ(lido.URL(), "pix.x/qr/abc");
  EXPECT_EQ(lido.MerchantName(), "Jose Cao");
  EXPECT_EQ(lido.AsString(), payload);
}

TEST(PixDinamico, TheAmountOfAPayloadReadBack) {
  const struct {
    const char* valor;
    double lido;
    const char* erro;
  } casos[] = {
      {"10.50", 10.5, nullptr},
      {"7", 7, nullptr},
      {"", 0, nullptr},
      {"1O.50", 0, "Valor da transação (ID 54) inválido: \"1O.50\""},
      {"10,50", 0, "Valor da transação (ID 54) inválido: \"10,50\""},
      {"1.000.00", 0, "Valor da transação (ID 54) inválido: \"1.000.00\""},
  };
  for (const auto& c : casos) {
    TOrvoBRCode br;
    br.SetValueID(54, c.valor);
    if (c.erro)
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { (void)br.TransactionAmount(); }), c.erro) << c.valor;
    else
      EXPECT_EQ(br.TransactionAmount(), Currency(c.lido)) << c.valor;
  }
}

TEST(PixDinamico, FieldsAreCutAndCleaned) {
  TOrvoBRCode br;
  br.SetMerchantName("  Ação Comércio de Alimentos Ltda  ");
  br.SetMerchantCity("São José dos Campos");
  br.SetCountryCode("b");
  br.SetMerchantCategoryCode(0);
  EXPECT_EQ(br.MerchantName(), "Acao Comercio de Alimento");
  EXPECT_EQ(br.MerchantCity(), "Sao Jose dos Ca");
  EXPECT_EQ(br.CountryCode(), "B ");
  EXPECT_EQ(br.GetValueID(52), "0000");
  br.SetTxId("ABC");
  EXPECT_EQ(br.TxId(), "ABC") << "the static form takes a short TxId";
  br.SetTxId(std::string(25, 'A'));
  EXPECT_EQ(br.TxId(), std::string(25, 'A')) << "up to 25 characters";
  br.SetTxId("  ");
  EXPECT_EQ(br.TxId(), "***");
}

TEST(PixDinamico, Refusals) {
  const struct {
    const char* caso;
    std::function<void()> acao;
    const char* mensagem;
  } casos[] = {
      {"MCC 50", [] { TOrvoBRCode().SetMerchantCategoryCode(50); }, "MCC fora da Faixa, 0100-9999"},
      {"MCC 99 even ignoring errors",
       [] {
         TOrvoBRCode br;
         br.IgnoreErrors = true;
         br.SetMerchantCategoryCode(99);
       },
       "MCC fora da Faixa, 0100-9999"},
      {"short TxId", [] { TOrvoPIXQRCodeDinamico().SetTxId("ABCDEF123456"); }, "Chave TxId inferior a 26 Caracteres"},
      {"long TxId", [] { TOrvoPIXQRCodeDinamico().SetTxId(std::string(36, 'A')); }, "Chave TxId excede 35 Caracteres"},
      {"TxId with a dash", [] { TOrvoPIXQRCodeDinamico().SetTxId(std::string(26, 'A') + "-"); }, "Caracteres inválidos no TxId"},
      // The BR Code manual limits a static payload's TxId to 25 letters and digits.
      {"static TxId of 26", [] { TOrvoBRCode().SetTxId(std::string(26, 'A')); }, "Chave TxId excede 25 Caracteres"},
      {"static TxId with a dash", [] { TOrvoBRCode().SetTxId("PEDIDO-1"); }, "Caracteres inválidos no TxId"},
      {"no URL",
       [] {
         TOrvoPIXQRCodeDinamico pix;
         pix.SetMerchantName("Loja");
         pix.SetMerchantCity("Recife");
         (void)pix.AsString();
       },
       "Campo obrigatório, não informado: URL"},
      {"no name",
       [] {
         TOrvoPIXQRCodeDinamico pix;
         pix.SetURL("pix.x/1");
         (void)pix.AsString();
       },
       "Campo obrigatório, não informado: MerchantName"},
      {"length past the end", [] { TOrvoBRCode().SetAsString("000201" "5909abc"); }, "String EMV inválida"},
      {"ID not a number", [] { TOrvoBRCode().SetAsString("AB0201"); }, "String EMV inválida"},
      {"length 0", [] { TOrvoBRCode().SetAsString("000001"); }, "String EMV inválida"},
      {"bad TLV", [] { TOrvoTLV().SetAsString("0003ab"); }, "String TLV inválida"},
      {"ID 100", [] { TOrvoEMVList().SetValueID(100, "x"); }, "O ID máximo para EMV é 99"},
      {"value of 100", [] { TOrvoEMVList().SetValueID(1, std::string(100, 'x')); }, "O tamanho máximo para conteúdo EMV é 99"},
  };
  for (const auto& c : casos) EXPECT_EQ(ExceptionMessage(c.acao), c.mensagem) << c.caso;

  // with IgnoreErrors the payload is built all the same
  TOrvoPIXQRCodeDinamico pix;
  pix.IgnoreErrors = true;
  pix.SetTxId("CURTO");
  EXPECT_EQ(pix.TxId(), "CURTO");
  EXPECT_NO_THROW((void)pix.AsString());
}

TEST(PixDinamico, TlvObject) {
  TOrvoTLV tlv;
  tlv.SetAsString("2512pix.x/qr/abc");
  EXPECT_EQ(tlv.T, 25);
  EXPECT_EQ(tlv.V(), "pix.x/qr/abc");
  EXPECT_EQ(tlv.AsString(), "2512pix.x/qr/abc");
  tlv.SetV(std::string(120, 'y'));
  EXPECT_EQ(tlv.L(), 99);
}

}  // namespace
}  // namespace orvo::boleto
