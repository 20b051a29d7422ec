// boleto/bancos/banco_brasil_test_support.h — a Banco do Brasil beneficiary and titles for the CNAB
// tests, the remittance written to a real file and read back as its lines, and the refusal of one
// that must not be written.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto::teste {

// The beneficiary: agency 1234-5, account 56789-0 (stored 000000056789), CNPJ 11.222.333/0001-81.
inline void CedenteBB(TOrvoBoleto& boleto, TOrvoTipoCobranca tipo, const std::string& convenio) {
  RegistrarBancos();
  boleto.Banco().SetTipoCobranca(tipo);
  TOrvoCedente& c = boleto.Cedente();
  c.Nome = "Empresa x";
  c.SetCNPJCPF("11222333000181");
  c.SetAgencia("1234");
  c.AgenciaDigito = "5";
  c.SetConta("56789");
  c.ContaDigito = "0";
  c.Convenio = convenio;
  c.Modalidade = "19";
  boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
}

// A title of 150.50 due 05/03/2025, carteira 17, paid by a company in Brasília.
inline TOrvoTitulo& TituloBB(TOrvoBoleto& boleto, const std::string& numero, const std::string& carteira = "17") {
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  t.SetCarteira(carteira);
  t.SetNossoNumero(numero);
  t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
  t.SetValorDocumento(150.50);
  t.NumeroDocumento = "DOC" + numero;
  t.SeuNumero = "SEU" + numero;
  t.DataDocumento = rtl::EncodeDate(2025, 2, 1);
  t.EspecieDoc = "DM";
  t.Aceite = atNao;
  TOrvoSacado& s = t.Sacado();
  s.Pessoa = pJuridica;
  s.CNPJCPF = "11.444.777/0001-61";
  s.NomeSacado = "Cliente Ltda";
  s.Logradouro = "Rua A";
  s.Numero = "10";
  s.Complemento = "Sala 2";
  s.Bairro = "Centro";
  s.CEP = "70000-000";
  s.Cidade = "Brasília";
  s.UF = "DF";
  s.Email = "cliente@example.com";
  return t;
}

// The remittance the component writes into a temporary folder, as its lines (bytes, Windows-1252),
// each checked for the layout's width.
inline std::vector<std::string> GerarEmArquivo(TOrvoBoleto& boleto, int numero, std::size_t largura) {
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string nome = boleto.GerarRemessa(numero);
  const std::vector<std::string> linhas = LinhasCrLf(orvo::testing::ReadFileBytes(nome));
  EsperarLargura(linhas, largura);
  return linhas;
}

// The refusal of a remittance the component must not write: its message, the remittance folder
// left empty.
inline std::string RecusaDaRemessa(TOrvoBoleto& boleto) {
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string mensagem = orvo::testing::ExceptionMessage([&] { boleto.GerarRemessa(1); });
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path())) << mensagem;
  return mensagem;
}

}  // namespace orvo::boleto::teste
