// nfse/providers/issbarueri/nfse_issbarueri_test_support.h — what Barueri's tests share: the
// record table of the remittance file as the city checks it (record widths in characters, the
// slices it adds up, the trailer's count of the lines of types 1, 2, 3 and 9 and its totals), and
// a note with a CNPJ taker, a service in Barueri and a description of two lines.
#pragma once
#include <string>

#include "nfse/model/nfse_classes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_independente.h"

namespace orvo::nfse::teste {

// The remittance file as the city reads it: UTF-8, widths in characters, CR LF after every line,
// the trailer's count and totals recomputed from the records.
inline orvo::testing::LeiautePosicional LeiauteRemessaBarueri() {
  orvo::testing::LeiautePosicional l;
  l.registros = {
      {"1", 1, 25, {{"inscricao", 2, 7}, {"versao", 9, 6}, {"remessa", 15, 11}}},
      {"2", 1, 1970, {{"situacao", 40, 1}, {"valor", 464, 15}, {"retidos", 484, 15}}},
      {"3", 1, 18, {{"codigo", 2, 2}, {"valor", 4, 15}}},
      {"4", 1, 531, {}},
      {"5", 1, 697, {}},
      {"9", 1, 38, {{"linhas", 2, 7}, {"servicos", 9, 15}, {"outros", 24, 15}}},
  };
  l.rodapes = {{"9", "linhas", {"1", "2", "3", "9"}, {{"servicos", {"2", "valor"}}, {"outros", {"3", "valor"}}}}};
  l.windows1252 = false;
  l.medida = orvo::testing::MedidaDaLargura::Caracteres;
  return l;
}

// An RPS of the tests: series A, issued 2026-12-14 14:07:09, a CNPJ taker in São Paulo.
inline void PreencherNotaBarueri(TNFSe& n, const std::string& rps = "123") {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 14, 14, 7, 9, 0);
  n.Servico.CodigoTributacaoMunicipio = "12345";
  n.Servico.Endereco.Endereco = "Alameda Rio Negro";
  n.Servico.Endereco.Numero = "500";
  n.Servico.Endereco.Bairro = "Alphaville";
  n.Servico.Endereco.xMunicipio = "Barueri";
  n.Servico.Endereco.UF = "SP";
  n.Servico.Endereco.CEP = "06454000";
  n.Servico.CodigoMunicipio = "3505708";
  n.Servico.Discriminacao = "Suporte tecnico;Treinamento";
  n.Servico.Valores.ValorServicos = 1234.56;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente Exemplo Ltda";
  n.Tomador.Endereco.Endereco = "Rua Augusta";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Consolacao";
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01305000";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
}

}  // namespace orvo::nfse::teste
