// boleto/bancos/tabelas_ocorrencias_banco_test.cpp — the banks' lists kept without pointers: each
// row read back with its own texts whatever their lengths (an empty text, accented letters), in
// order, through the list and through its view; and a list the build wrote from a bank's file.
#include "boleto/bancos/tabelas_ocorrencias_banco.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/textos/banco_sicoob.h"

namespace orvo::boleto {
namespace {

// Texts as the build writes them: one literal, "\0" between texts, the last one's NUL the
// literal's own; the size counts each text's bytes and its NUL.
constexpr TMotivosCompactos<4, 28> kMotivos({{0}, {7}, {12}, {99}},
                                            "Outros\0"
                                            "\0"
                                            "Código\0"
                                            "Não aceito");
constexpr TTextosCompactos<3, 14> kTextos("AA\0"
                                          "Um\0"
                                          "P5\0"
                                          "\0"
                                          "06\0"
                                          "");
constexpr TOcorrenciasCompactas<2, 6> kOcorrencias({{2, toRetornoRegistroConfirmado}, {6, toRetornoLiquidado}},
                                                   "\0"
                                                   "Pago");

TEST(ListasCompactas, CadaLinhaLeSeusTextos) {
  const std::vector<std::pair<int, std::string>> motivos = {{0, "Outros"}, {7, ""}, {12, "Código"}, {99, "Não aceito"}};
  ASSERT_EQ(kMotivos.size(), motivos.size());
  const TListaMotivos vista = kMotivos;
  ASSERT_EQ(vista.size(), motivos.size());
  std::size_t i = 0;
  for (const TMotivoBanco m : kMotivos) {
    EXPECT_EQ(m.codigo, motivos[i].first) << i;
    EXPECT_EQ(std::string(m.texto), motivos[i].second) << i;
    EXPECT_EQ(std::string(vista[i].texto), motivos[i].second) << i;
    ++i;
  }
  EXPECT_EQ(i, motivos.size());
  EXPECT_STREQ(TextoDoCodigo(kMotivos, 12), "Código");
  EXPECT_STREQ(TextoDoCodigo(kMotivos, 7), "");
  EXPECT_EQ(TextoDoCodigo(kMotivos, 8), nullptr);

  const std::vector<std::pair<std::string, std::string>> textos = {{"AA", "Um"}, {"P5", ""}, {"06", ""}};
  ASSERT_EQ(kTextos.size(), textos.size());
  for (std::size_t j = 0; j < textos.size(); ++j) {
    EXPECT_EQ(std::string(kTextos[j].codigo), textos[j].first) << j;
    EXPECT_EQ(std::string(kTextos[j].texto), textos[j].second) << j;
  }

  ASSERT_EQ(kOcorrencias.size(), 2u);
  EXPECT_EQ(kOcorrencias[0].codigo, 2);
  EXPECT_EQ(kOcorrencias[0].tipo, toRetornoRegistroConfirmado);
  EXPECT_STREQ(kOcorrencias[0].descricao, "");
  EXPECT_EQ(kOcorrencias[1].tipo, toRetornoLiquidado);
  EXPECT_STREQ(kOcorrencias[1].descricao, "Pago");
}

// A list of a bank's file: all its rows, the first, a middle one and the last with their texts.
TEST(ListasCompactas, ListaEscritaDoArquivoDoBanco) {
  const TListaMotivos lista = textos::banco_sicoob::kRejeicoesSicoob;
  ASSERT_EQ(lista.size(), 113u);
  EXPECT_EQ(lista[0].codigo, 0);
  EXPECT_STREQ(lista[0].texto, "Outros Motivos");
  EXPECT_STREQ(TextoDoCodigo(lista, 105), "Registro Rejeitado – Título já Liquidado");
  EXPECT_EQ(lista[112].codigo, 205);
  EXPECT_STREQ(lista[112].texto, "Valor Mínimo/Percentual Inválido");
}

}  // namespace
}  // namespace orvo::boleto
