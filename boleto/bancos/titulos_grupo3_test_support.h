// boleto/bancos/titulos_grupo3_test_support.h — the titles the layout tests of the later banks share,
// over the beneficiary and title of titulo_test_support.h: a plain trade bill (DM); a rich title that
// fills what a record may carry (fine, three discounts, an interest kind, protest in 120 days, seven
// message lines, a guarantor with CPF, a payer with an accented name and a hyphenated CEP); and a
// title collecting four NF-e. Each is due 05/03/2025 and issued 01/02/2025.
#pragma once
#include <array>
#include <string>

#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto::teste {

// Every interest kind a title may carry, for the tables of cases by kind.
inline constexpr std::array<TOrvoCodigoJuros, 5> kTodosOsJuros = {cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal,
                                                                   cjTaxaDiaria};

// The rich title's payer and guarantor, as the records may carry them.
inline constexpr const char* kPagadorAcentuado = "José da Conceição";
inline constexpr const char* kCpfPagador = "529.982.247-25";
inline constexpr const char* kCepHifenizado = "12345-678";
inline constexpr const char* kNomeAvalista = "Maria Avalista";
inline constexpr const char* kCpfAvalista = "111.444.777-35";

// A plain trade bill: what TituloPaulista gives, issued 01/02/2025.
inline TOrvoTitulo& TituloSimplesDM(TOrvoBoleto& b, const std::string& carteira, const std::string& nosso_numero,
                                    double valor = 150.50) {
  return TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
}

// The rich title: a fine of 2% from 06/03/2025; discounts of 5.00 to 25/02, 3.00 to 28/02 and 1.00
// to 03/03/2025 (fixed values); interest of the kind given, 0.15 from 06/03/2025; protest 120 days
// after the due date; seven message lines "Mensagem 1" to "Mensagem 7"; the guarantor Maria Avalista
// (CPF 111.444.777-35) at Rua B 20; the payer José da Conceição (CPF 529.982.247-25), Rua das Flores
// 123, apto 4, Jardim, CEP 12345-678, Campinas SP.
inline TOrvoTitulo& TituloCompleto(TOrvoBoleto& b, const std::string& carteira, const std::string& nosso_numero,
                                   double valor = 150.50, TOrvoCodigoJuros juros = cjValorDia) {
  TOrvoTitulo& t = TituloSimplesDM(b, carteira, nosso_numero, valor);
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 5.00;
  t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
  t.TipoDesconto2 = tdValorFixoAteDataInformada;
  t.ValorDesconto2 = 3.00;
  t.DataDesconto2 = rtl::EncodeDate(2025, 2, 28);
  t.TipoDesconto3 = tdValorFixoAteDataInformada;
  t.ValorDesconto3 = 1.00;
  t.DataDesconto3 = rtl::EncodeDate(2025, 3, 3);
  t.CodigoMoraJuros = juros;
  t.ValorMoraJuros = 0.15;
  t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  t.SetDiasDeProtesto(120);
  for (int i = 1; i <= 7; ++i) t.Mensagem().Add("Mensagem " + std::to_string(i));
  TOrvoSacadoAvalista& avalista = t.Sacado().SacadoAvalista();
  avalista.Pessoa = pFisica;
  avalista.NomeAvalista = kNomeAvalista;
  avalista.CNPJCPF = kCpfAvalista;
  avalista.Logradouro = "Rua B";
  avalista.Numero = "20";
  avalista.Bairro = "Vila Nova";
  avalista.CEP = "13010-000";
  avalista.Cidade = "Campinas";
  avalista.UF = "SP";
  TOrvoSacado& s = t.Sacado();
  s.Pessoa = pFisica;
  s.CNPJCPF = kCpfPagador;
  s.NomeSacado = kPagadorAcentuado;
  s.Logradouro = "Rua das Flores";
  s.Numero = "123";
  s.Complemento = "apto 4";
  s.Bairro = "Jardim";
  s.CEP = kCepHifenizado;
  s.Cidade = "Campinas";
  s.UF = "SP";
  return t;
}

// The NF-e number, value, issue date and access key of the i-th (from 1) NF-e of TituloComNFe:
// "nf" + i, i × 100.00, issued 0i/02/2025, the key of 44 digits "3525..." ending in i.
inline std::string NumeroNFeDeTeste(int i) { return "nf" + std::to_string(i); }
inline std::string ChaveNFeDeTeste(int i) {
  const std::string fim = std::to_string(i);
  return "35250211222333000181550010000000" + std::string(12 - fim.size(), '0') + fim;
}

// A plain trade bill collecting `quantas` NF-e (four by default). The NF-e numbers are in lower case,
// so a record that upper-cases them shows it.
inline TOrvoTitulo& TituloComNFe(TOrvoBoleto& b, const std::string& carteira, const std::string& nosso_numero,
                                 int quantas = 4, double valor = 150.50) {
  TOrvoTitulo& t = TituloSimplesDM(b, carteira, nosso_numero, valor);
  for (int i = 1; i <= quantas; ++i) {
    TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
    nfe.NumNFe = NumeroNFeDeTeste(i);
    nfe.ValorNFe = 100.00 * i;
    nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, i);
    nfe.ChaveNFe = ChaveNFeDeTeste(i);
  }
  return t;
}

}  // namespace orvo::boleto::teste
