// boleto/bancos/titulo_test_support.h — the beneficiary and the title of the bank-layout tests: the
// company "Empresa x" at the agency and account given, files dated 10/01/2025; the title due
// 05/03/2025, paid by a company in São Paulo, its document and own numbers made from the nosso
// número.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto::teste {

// The bank chosen and its beneficiary; the caller adds what its bank needs besides.
inline TOrvoCedente& CedenteDeTeste(TOrvoBoleto& b, TOrvoTipoCobranca tipo, const std::string& agencia,
                                    const std::string& agencia_digito, const std::string& conta,
                                    const std::string& conta_digito) {
  RegistrarBancos();
  b.Banco().SetTipoCobranca(tipo);
  TOrvoCedente& c = b.Cedente();
  c.Nome = "Empresa x";
  c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
  c.SetCNPJCPF("11222333000181");
  c.SetAgencia(agencia);
  c.AgenciaDigito = agencia_digito;
  c.SetConta(conta);
  c.ContaDigito = conta_digito;
  b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  return c;
}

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
