// boleto/bancos/titulo_test_support.h — the title of the bank-layout tests: due 05/03/2025, paid by
// a company in São Paulo, its document and own numbers made from the nosso número.
#pragma once
#include <string>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto::teste {

inline TOrvoTitulo& TituloPaulista(TOrvoBoleto& b, const std::string& carteira, rtl::TDateTime data_documento,
                                   const std::string& especie, const std::string& nosso_numero, double valor) {
  TOrvoTitulo& t = *b.CriarTituloNaLista();
  t.SetCarteira(carteira);
  t.DataDocumento = data_documento;
  t.SetNossoNumero(nosso_numero);
  t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
  t.SetValorDocumento(valor);
  t.NumeroDocumento = "DOC" + nosso_numero;
  t.SeuNumero = "S" + nosso_numero;
  t.EspecieDoc = especie;
  TOrvoSacado& s = t.Sacado();
  s.Pessoa = pJuridica;
  s.CNPJCPF = "11.444.777/0001-61";
  s.NomeSacado = "Cliente Ltda";
  s.Logradouro = "Rua A";
  s.Numero = "10";
  s.Bairro = "Centro";
  s.CEP = "01310-100";
  s.Cidade = "Sao Paulo";
  s.UF = "SP";
  return t;
}

}  // namespace orvo::boleto::teste
