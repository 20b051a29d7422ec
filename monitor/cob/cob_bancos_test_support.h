// monitor/cob/cob_bancos_test_support.h — one COB INI per bank layout: the beneficiary, the bank
// and the account of the layout and the title keys that differ from bank to bank, with the bar
// code the layout builds laid out by hand from the bank's rule. The program's tests compare each
// remittance with the bank's reviewed file; the component's tests run them in every order.
#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "boleto/banco.h"
#include "boleto/bancos/asbace_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::monitor::teste {

using orvo::boleto::teste::DigitoGeralFebraban;
using orvo::boleto::teste::DigitoModulo10Febraban;
using orvo::boleto::teste::FatorFebraban;

// The bar code of 150,50 due 05/03/2025 in a bank's currency 9, the free field given.
inline std::string Barras(const std::string& banco, const std::string& campo_livre, const std::string& valor = "0000015050",
                   const std::string& fator = FatorFebraban(2025, 3, 5)) {
  const std::string sem_digito = banco + "9" + fator + valor + campo_livre;
  return sem_digito.substr(0, 4) + DigitoGeralFebraban(sem_digito) + sem_digito.substr(4);
}

// The bank rows registered and one moment for every command while it lives: the headers carry the
// time they are written.
class TBancosNumMomento {
 public:
  TBancosNumMomento() {
    orvo::boleto::RegistrarBancos();
    FRelogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2025, 2, 3, 10, 20, 30, 0); });
  }
  ~TBancosNumMomento() { rtl::SetLocalClock(FRelogio); }
  TBancosNumMomento(const TBancosNumMomento&) = delete;
  TBancosNumMomento& operator=(const TBancosNumMomento&) = delete;

 private:
  rtl::TLocalClock FRelogio;
};

struct CasoDeBanco {
  const char* nome;       // also the golden file's name
  std::string ini;        // [Cedente], [Banco] and [Conta] of the bank
  std::string titulo;     // the keys of [Titulo1] that differ from bank to bank
  std::string barras;     // the bar code the layout builds, laid out by hand; empty: only the rule
};

inline void PrintTo(const CasoDeBanco& caso, std::ostream* os) { *os << caso.nome; }

inline const std::string kCedente =
    "[Cedente]\r\nNome=Empresa x\r\nCNPJCPF=11222333000181\r\nLogradouro=Rua B\r\nNumero=20\r\n"
    "Bairro=Centro\r\nCidade=S\xE3o Paulo\r\nUF=SP\r\nCEP=01310100\r\n";

// A title issued 01/02/2025 and paid by a company in São Paulo; the case gives its carteira,
// nosso número, due date and value.
inline std::string Titulo(const std::string& proprio) {
  return "[Titulo1]\r\nNumeroDocumento=DOC1\r\nSeuNumero=SEU1\r\n"
         "DataDocumento=01/02/2025\r\nDataProcessamento=01/02/2025\r\nEspecie=DM\r\n"
         "SacadoNome=Cliente Ltda\r\nSacadoCNPJCPF=11.444.777/0001-61\r\nSacadoLogradouro=Rua A\r\n"
         "SacadoNumero=10\r\nSacadoBairro=Centro\r\nSacadoCEP=01310-100\r\nSacadoCidade=S\xE3o Paulo\r\n"
         "SacadoUF=SP\r\nMensagem=N\xE3o receber ap\xF3s 30 dias\r\n" +
         proprio;
}

inline std::string Banco(const std::string& numero, const std::string& cnab, const std::string& agencia,
                  const std::string& digito_agencia, const std::string& conta, const std::string& digito_conta) {
  return "[Banco]\r\nNumero=" + numero + "\r\nCNAB=" + cnab + "\r\nNumeroRemessa=7\r\nDirRemessa=remessas\r\n" +
         "[Conta]\r\nConta=" + conta + "\r\nDigitoConta=" + digito_conta + "\r\nAgencia=" + agencia +
         "\r\nDigitoAgencia=" + digito_agencia + "\r\n";
}

// The [Banco] section of a layout that shares its bank's number, with the layout's index.
inline std::string ComIndice(std::string banco, const std::string& indice) {
  return banco.replace(0, 9, "[Banco]\r\nIndice=" + indice + "\r\n");
}

// 150,50 due 05/03/2025.
inline const std::string kDia5 = "Vencimento=05/03/2025\r\nValorDocumento=150,50\r\n";

inline std::vector<CasoDeBanco> Casos() {
  return {
      // agency, carteira, nosso número (11), account (7) and a zero
      {"bradesco_cnab400", kCedente + "CodigoCedente=4567890\r\n" + Banco("237", "1", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("237", "1234" "09" "00000000016" "0056789" "0")},
      // carteira, nosso número (8) and its digit over agency, account, carteira and number, agency,
      // account and their digit, three zeros
      {"itau_cnab240", kCedente + Banco("341", "0", "1234", "", "56789", "7"), "Carteira=109\r\nNossoNumero=777\r\n" + kDia5,
       Barras("341", std::string("109" "00000777") + DigitoModulo10Febraban("1234" "56789" "109" "00000777") + "1234" +
                         "56789" + DigitoModulo10Febraban("1234" "56789") + "000")},
      {"sicredi_cnab400", kCedente + "CodigoCedente=12345\r\n" + Banco("748", "1", "0100", "02", "54321", "0"),
       "Carteira=1\r\nNossoNumero=123\r\n" + kDia5, ""},
      {"banestes_cnab400", kCedente + Banco("21", "1", "123", "", "1234567", "8"), "Carteira=11\r\nNossoNumero=1\r\n" + kDia5, ""},
      {"amazonia_cnab240",
       kCedente + "CodigoCedente=987654\r\nConvenio=1234\r\n" + Banco("3", "0", "123", "4", "1234567", "8"),
       "Carteira=001\r\nNossoNumero=123\r\n" + kDia5, ""},
      // the Caixa and Banrisul titles are those whose bar codes the banks' own examples give
      {"caixa_cnab240",
       kCedente + "CodigoCedente=654321\r\nRespEmis=0\r\n" + Banco("104", "0", "04321", "", "123456", "0"),
       "Carteira=RG\r\nNossoNumero=25\r\nVencimento=10/03/2025\r\nValorDocumento=150,00\r\n",
       "10494101600000150006543219000100040000000254"},
      {"banrisul_cnab400",
       kCedente + "CodigoCedente=123456789\r\nRespEmis=0\r\n" + Banco("41", "1", "1234", "", "123456789", "0"),
       "Carteira=1\r\nNossoNumero=456\r\nVencimento=10/03/2025\r\nValorDocumento=150,00\r\n",
       "04196101600000150002112341234567000004564057"},
      // "9", beneficiary code, the nosso número (12) and its digit, "0", modality
      {"santander_cnab240",
       kCedente + "CodigoCedente=1234567\r\nMODALIDADE=101\r\nCODTRANSMISSAO=123456789012345\r\n" +
           Banco("33", "0", "1234", "5", "123456789", "0"),
       "Carteira=101\r\nNossoNumero=789\r\nVencimento=10/03/2025\r\nValorDocumento=150,00\r\n",
       "03391101600000150009123456700000000078970101"},
      // carteira, agency, modality, beneficiary code, nosso número and its digit (8), parcel
      {"sicoob_cnab400", kCedente + "CodigoCedente=12345\r\nMODALIDADE=01\r\n" + Banco("756", "1", "4321", "5", "123456", "7"),
       "Carteira=1\r\nNossoNumero=28\r\nVencimento=10/03/2025\r\nValorDocumento=150,00\r\n",
       "75694101600000150001432101001234500000288001"},
      // Safra through Bradesco (chosen by its index: 237 alone is Bradesco): agency, carteira,
      // year of issue, nosso número (9), account (7) and a zero
      {"safra_bradesco_cnab400",
       kCedente + "CodigoCedente=12340123456708\r\n" +
           ComIndice(Banco("237", "1", "1234", "5", "1234567", "8"), "18"),
       "Carteira=09\r\nNossoNumero=1\r\n" + kDia5, Barras("237", "1234" "09" "25" "000000001" "1234567" "0")},
      // Caixa SICOB (by its index: 104 alone is the registered collection): carteira "SR" gives
      // "82" and the number's last 8 digits, then agency and the beneficiary code of 11 digits
      {"caixa_sicob_cnab400",
       kCedente + "CodigoCedente=12345678901\r\n" + ComIndice(Banco("104", "1", "1234", "5", "45678901", "2"), "4"),
       "Carteira=SR\r\nNossoNumero=12345678\r\n" + kDia5, Barras("104", "8212345678" "1234" "12345678901")},
      // HSBC, carteira CSB: convênio and number with its digit (modulo 11, weights 2 to 7), agency,
      // account, its digit in two places, "00" and the product
      {"hsbc_cnab400",
       kCedente + "CodigoCedente=1234567\r\nConvenio=67890\r\n" + Banco("399", "1", "4321", "0", "54321", "7"),
       "Carteira=CSB\r\nNossoNumero=42\r\n" + kDia5, Barras("399", "67890000425" "4321" "54321" "07" "00" "1")},
      // agency, account and its digit, nosso número (7) and its digit (weights 2 to 8), the
      // operation type of carteira 01 and "000"
      {"nordeste_cnab400", kCedente + Banco("4", "1", "1234", "0", "1234567", "8"),
       "Carteira=1\r\nNossoNumero=42\r\n" + kDia5, Barras("004", "1234" "1234567" "8" "0000042" "6" "21" "000")},
      // Bic (by its index: 237 alone is Bradesco): agency, carteira, modality code, beneficiary
      // code, nosso número (6), account (7) and a zero
      {"bic_cnab400",
       kCedente + "CodigoCedente=456\r\nMODALIDADE=123\r\nCODTRANSMISSAO=1234567890\r\n" +
           ComIndice(Banco("237", "1", "1234", "5", "1234567", "8"), "15"),
       "Carteira=09\r\nNossoNumero=42\r\n" + kDia5, Barras("237", "1234" "09" "23" "456" "000042" "1234567" "0")},
      // the ASBACE key: "000", agency, account and digit, modality, nosso número (6), "070" and
      // its two control digits
      {"brb_cnab400", kCedente + "MODALIDADE=2\r\n" + Banco("70", "1", "110", "0", "123456", "1"),
       "NossoNumero=123\r\n" + kDia5,
       Barras("070", orvo::boleto::teste::ChaveAsbace("000" "110" "123456" "1" "2" "000123" "070"))},
      // Sicoob through Bradesco (chosen by its index): agency, carteira, year of issue, convênio
      // (3), nosso número (6), account (7) and a zero
      {"bradesco_sicoob_cnab400",
       kCedente + "CodigoCedente=1234567\r\nConvenio=7\r\n" +
           ComIndice(Banco("237", "1", "1234", "5", "12345", "6"), "16"),
       "Carteira=09\r\nNossoNumero=45\r\n" + kDia5, Barras("237", "1234" "09" "25" "007" "000045" "0012345" "0")},
      // "7", agency (5), account (8) and its digit, nosso número (9) and "2"
      {"safra_cnab400", kCedente + "CodigoCedente=01234012345678\r\n" + Banco("422", "1", "1234", "0", "1234567", "8"),
       "Carteira=1\r\nNossoNumero=1\r\n" + kDia5, Barras("422", "7" "01234" "01234567" "8" "000000001" "2")},
      // convênio (6), account and digit (8), sequence (9) and carteira
      {"ailos_cnab400", kCedente + "Convenio=123456\r\n" + Banco("85", "1", "202", "3", "7654321", "0"),
       "Carteira=1\r\nNossoNumero=9\r\n" + kDia5, Barras("085", "123456" "76543210" "000000009" "01")},
      // Sicoob through Banco do Brasil (chosen by its index: 1 alone is Banco do Brasil): six
      // zeros, convênio (10), nosso número (7) and carteira
      {"brasil_sicoob_cnab240",
       kCedente + "Convenio=3\r\nCODTRANSMISSAO=4321\r\n" + ComIndice(Banco("1", "0", "1234", "5", "56789", "0"), "21"),
       "Carteira=17\r\nNossoNumero=5\r\n" + kDia5, Barras("001", "000000" "0000000003" "0000005" "17")},
      // agency, carteira, nosso número (11), account (7) and a zero
      {"uniprime_cnab400", kCedente + "CodigoCedente=4567890\r\n" + Banco("99", "1", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("099", "1234" "09" "00000000016" "0056789" "0")},
      // Cresol SC/RS (by its index: 237 alone is Bradesco): Uniprime's free field under 237
      {"cresol_scrs_cnab400",
       kCedente + "Convenio=4567890\r\n" + ComIndice(Banco("237", "1", "1234", "5", "56789", "0"), "27"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("237", "1234" "09" "00000000016" "0056789" "0")},
      // "00000", then the printed nosso número: "097", its digit, agency, convênio (6) and number (6)
      {"credisis_cnab400", kCedente + "Convenio=654321\r\n" + Banco("97", "1", "0202", "5", "12345", "6"),
       "Carteira=1\r\nNossoNumero=321\r\n" + kDia5, Barras("097", "00000" "097" "2" "0202" "654321" "000321")},
      // agency, the last ten of account and digit, nosso número and its digit over carteira "09"
      // and the number
      {"unicred_rs_cnab400", kCedente + "CodigoCedente=987654\r\n" + Banco("91", "1", "1234", "5", "1234567", "8"),
       "Carteira=109\r\nNossoNumero=1234\r\n" + kDia5, Barras("091", "1234" "0012345678" "0000001234" "4")},
      // the same free field over Unicred ES's digit (the number alone, weights 2 to 9)
      {"unicred_es_cnab240", kCedente + "CodigoCedente=987654\r\n" + Banco("136", "0", "1234", "5", "1234567", "8"),
       "Carteira=11\r\nNossoNumero=1234\r\n" + kDia5, Barras("136", "1234" "0012345678" "0000001234" "3")},
      // the ASBACE key: agency, account (8) and digit, printed nosso número (number and its digit
      // over agency and number), "047" and its two control digits
      {"banese_cnab400", kCedente + Banco("47", "1", "12", "", "12345678", "9"), "Carteira=12\r\nNossoNumero=678\r\n" + kDia5,
       Barras("047", orvo::boleto::teste::ChaveAsbace("12" "123456789" "000006789" "047"))},
      // "3", carteira, the account's digits 2 to 10 (with its digit), the nosso número (11) and its
      // digit (modulo 11)
      {"citibank_cnab240", kCedente + "CodigoCedente=1234567890\r\n" + Banco("745", "0", "123", "", "12345", "6"),
       "Carteira=1\r\nNossoNumero=12345\r\n" + kDia5, Barras("745", "3" "001" "000000123" "00000012345" "5")},
      // agency, carteira, operation (7: none in the COB INI), nosso número (10) and its digit
      // (modulo 10 over agency, carteira and number)
      {"abc_brasil_cnab400",
       kCedente + "CodigoCedente=123456\r\nCODTRANSMISSAO=00011101234567\r\n" +
           Banco("246", "1", "1", "5", "12345678", "9"),
       "Carteira=110\r\nNossoNumero=1\r\n" + kDia5, Barras("246", "0001" "110" "0000000" "0000000001" "4")},
      {"abc_brasil_cnab240",
       kCedente + "CodigoCedente=123456\r\nConvenio=987654\r\nMODALIDADE=121\r\n" +
           Banco("246", "0", "1", "5", "12345678", "9"),
       "Carteira=110\r\nNossoNumero=1\r\n" + kDia5, Barras("246", "0001" "110" "0000000" "0000000001" "4")},
      // Sisprime (bank 84 selects it): agency, carteira, nosso número (11), account (7) and a zero
      {"sisprime_cnab400", kCedente + "CodigoCedente=4567890\r\n" + Banco("84", "1", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("084", "1234" "09" "00000000016" "0056789" "0")},
      // BMP Money Plus: agency, carteira, nosso número (11), account (7) and a zero, in both layouts
      {"moneyplus_cnab400", kCedente + "CodigoCedente=4567890\r\n" + Banco("274", "1", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("274", "1234" "09" "00000000016" "0056789" "0")},
      {"moneyplus_cnab240", kCedente + Banco("274", "0", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("274", "1234" "09" "00000000016" "0056789" "0")},
      // Cresol under its own number: Cresol SC/RS's free field under 133
      {"cresol_cnab240", kCedente + "Convenio=4567890\r\n" + Banco("133", "0", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("133", "1234" "09" "00000000016" "0056789" "0")},
      // Inter: agency, carteira, beneficiary code (7), nosso número (10) and its digit over agency,
      // carteira and number
      {"inter_cnab400", kCedente + "CodigoCedente=1234567\r\n" + Banco("77", "1", "0001", "9", "123456", "7"),
       "Carteira=110\r\nNossoNumero=123\r\n" + kDia5, Barras("077", "0001" "110" "1234567" "0000000123" "6")},
      // BS2: "001", beneficiary code (10), nosso número printed without its first digit, its digit, "8"
      {"bs2_cnab400", kCedente + "CodigoCedente=1234567\r\n" + Banco("218", "1", "1234", "0", "12345678", "9"),
       "Carteira=11\r\nNossoNumero=123\r\n" + kDia5, Barras("218", "001" "0001234567" "00000001236" "8")},
      // BTG Pactual: agency, carteira (2), nosso número (11), account (7) and a zero
      {"btg_pactual_cnab240",
       kCedente + "CodigoCedente=9876543\r\nConvenio=CONV1\r\n" + Banco("208", "0", "1234", "", "1234567", ""),
       "Carteira=09\r\nNossoNumero=45\r\n" + kDia5, Barras("208", "1234" "09" "00000000045" "1234567" "0")},
      // agency, carteira, operação (the COB INI has none: zeros), nosso número (10) and its digit
      // over agency, carteira and number
      {"daycoval_cnab400",
       kCedente + "CodigoCedente=12345678\r\n" + Banco("707", "1", "1234", "5", "1234567", "8"),
       "Carteira=112\r\nNossoNumero=777\r\n" + kDia5,
       Barras("707", "1234" "112" "0000000" "0000000777" + std::string(1, DigitoModulo10Febraban("1234" "112" "0000000777")))},
      // Pine (by its index: 643 alone needs the carteira): agency, carteira, operação (zeros), nosso
      // número (10) and its digit over agency, carteira and number
      {"pine_cnab400",
       kCedente + "CodigoCedente=12345678\r\n" +
           ComIndice(Banco("643", "1", "0002", "5", "123456", "7"), "32"),
       "Carteira=110\r\nNossoNumero=555\r\n" + kDia5,
       Barras("643", "0002" "110" "0000000" "0000000555" + std::string(1, DigitoModulo10Febraban("0002" "110" "0000000555")))},
      // Pine through Bradesco (by its index): agency, carteira, nosso número (11), account (7) and a zero
      {"pine_bradesco_cnab400",
       kCedente + "CodigoCedente=12345678\r\n" + ComIndice(Banco("237", "1", "0002", "5", "123456", "7"), "33"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("237", "0002" "09" "00000000016" "0123456" "0")},
      // agency (4), carteira, nosso número (10) and its digit over "00" and the number (carteira 21),
      // account and digit (7) and a zero
      {"alfa_cnab400",
       kCedente + "CodigoCedente=4567890\r\n" + Banco("25", "1", "1234", "5", "56789", "0"),
       "Carteira=21\r\nNossoNumero=777\r\n" + kDia5, Barras("025", "1234" "21" "0000000777" "3" "0567890" "0")},
      // agency, carteira, operação (zeros), nosso número (10) and its digit over agency, carteira and
      // number; the company code of the files is "090", agency, its digit and the operação
      {"original_cnab400",
       kCedente + "CodigoCedente=12345\r\n" + Banco("212", "1", "4321", "5", "1234567", "8"),
       "Carteira=112\r\nNossoNumero=123\r\n" + kDia5, Barras("212", "4321" "112" "0000000" "0000000123" "7")},
      // agency, the bank's carteira code, operação (zeros), nosso número (10) and its digit over
      // agency, carteira and number
      {"industrial_brasil_cnab400", kCedente + "CodigoCedente=4567\r\n" + Banco("604", "1", "0001", "5", "1234567", "8"),
       "Carteira=110\r\nNossoNumero=456\r\n" + kDia5,
       Barras("604", "0001" "110" "0000000" "0000000456" + std::string(1, DigitoModulo10Febraban("0001" "110" "0000000456")))},
      // Sofisa through Itaú (by its index: 341 alone is Itaú): Itaú's free field, the detail of 444
      // characters
      {"sofisa_itau_cnab400",
       kCedente + "CodTransmissao=12345678901234567890\r\n" + ComIndice(Banco("341", "1", "1234", "", "56789", "0"), "51"),
       "Carteira=109\r\nNossoNumero=777\r\n" + kDia5, Barras("341", "109" "00000777" "5" "1234" "56789" "0" "000")},
      {"rendimento_cnab400", kCedente + "CodigoCedente=4567890\r\n" + Banco("633", "1", "1234", "5", "56789", "0"),
       "Carteira=09\r\nNossoNumero=16\r\nPercentualMulta=2\r\nValorMoraJuros=0,15\r\n"
       "SacadoAvalistaNomeAvalista=Avalista SA\r\n" + kDia5,
       Barras("633", "1234" "09" "00000000016" "0056789" "0")},
      // agency, the carteira's characters 2 and 3, nosso número (11), account (7) and a zero
      {"unicred_sc_cnab400", kCedente + "CodigoCedente=987654\r\n" + ComIndice(Banco("237", "1", "1234", "5", "1234567", "8"), "34"),
       "Carteira=109\r\nNossoNumero=16\r\nPercentualMulta=2\r\n" + kDia5,
       Barras("237", "1234" "09" "00000000016" "1234567" "0")},
      // Bradesco's free field: agency, carteira, nosso número (11), account (7) and a zero
      {"athena_cnab400", kCedente + "CodigoCedente=4567890\r\n" + ComIndice(Banco("237", "1", "1234", "5", "56789", "0"), "53"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("237", "1234" "09" "00000000016" "0056789" "0")},
      {"qitech_cnab400", kCedente + "CodigoCedente=4567890\r\n" + ComIndice(Banco("329", "1", "1234", "5", "56789", "0"), "54"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("329", "1234" "09" "00000000016" "0056789" "0")},
      {"uy3_cnab400", kCedente + "CodigoCedente=4567890\r\n" + ComIndice(Banco("457", "1", "1234", "5", "56789", "0"), "55"),
       "Carteira=09\r\nNossoNumero=16\r\n" + kDia5, Barras("457", "1234" "09" "00000000016" "0056789" "0")},
      {"bocom_bbm_cnab400", kCedente + "CodigoCedente=4567890\r\n" + ComIndice(Banco("237", "1", "1234", "5", "56789", "0"), "56"),
       "Carteira=09\r\nNossoNumero=16\r\nMultaValorFixo=1\r\nPercentualMulta=3,01\r\n"
       "SacadoAvalistaNomeAvalista=Avalista SA\r\nSacadoAvalistaLogradouro=Rua B\r\nSacadoAvalistaNumero=20\r\n"
       "SacadoAvalistaBairro=Vila Nova\r\nSacadoAvalistaCEP=13010-000\r\nSacadoAvalistaCidade=Campinas\r\n"
       "SacadoAvalistaUF=SP\r\n" + kDia5,
       Barras("237", "1234" "09" "00000000016" "0056789" "0")},
      // the CNAB 240 of the same layout: the nosso número (11) and its digit at 38-49 of segment P
      {"unicred_sc_cnab240", kCedente + "CodigoCedente=987654\r\n" + ComIndice(Banco("237", "0", "1234", "5", "1234567", "8"), "34"),
       "Carteira=109\r\nNossoNumero=124\r\n" + kDia5, Barras("237", "1234" "09" "00000000124" "1234567" "0")},
      // Banco do Brasil, convênio of 6 digits: convênio, nosso número (5), agency, account (8), carteira
      {"brasil_cnab400", kCedente + "Convenio=123456\r\nMODALIDADE=19\r\n" + Banco("1", "1", "1234", "5", "56789", "0"),
       "Carteira=17\r\nNossoNumero=12\r\n" + kDia5, Barras("001", "123456" "00012" "1234" "00056789" "17")},
      // "01" and the printed nosso número without its hyphen: convênio (7), "9", nosso número (11), digit
      {"sulcredi_cnab240", kCedente + "Convenio=765\r\n" + Banco("322", "0", "1234", "5", "12345", "6"),
       "Carteira=1\r\nNossoNumero=42\r\n" + kDia5, Barras("322", "01" "000" "0000765" "9" "00000000042" "1")},
      // C6: beneficiary code (12), nosso número (10), carteira and "4" (the beneficiary prints)
      {"c6_cnab400", kCedente + "CodigoCedente=123456\r\n" + Banco("336", "1", "0001", "0", "1234567", "8"),
       "Carteira=20\r\nNossoNumero=13\r\n" + kDia5, Barras("336", "000000123456" "0000000013" "20" "4")},
      // Pefisa: C6's free field under 174; the detail carries the transmission code
      {"pefisa_cnab400",
       kCedente + "CodigoCedente=123456\r\nCODTRANSMISSAO=000012345678\r\n" +
           Banco("174", "1", "0001", "", "1234567", "8"),
       "Carteira=20\r\nNossoNumero=13\r\n" + kDia5, Barras("174", "000000123456" "0000000013" "20" "4")},
      // Fibra: agency, carteira 110, operation (7: none in the COB INI), nosso número (10) and its
      // digit (modulo 10 over agency, carteira and number)
      {"fibra_cnab400", kCedente + "CodigoCedente=123456\r\n" + Banco("224", "1", "0001", "", "123456789", ""),
       "Carteira=110\r\nNossoNumero=123\r\n" + kDia5, Barras("224", "0001" "110" "0000000" "0000000123" "6")},
      // Votorantim: convênio (10), "500", "0" and the nosso número's last nine digits, "00"
      {"votorantim_cnab400",
       kCedente + "CodigoCedente=123456\r\nConvenio=9876543210\r\n" + Banco("655", "1", "1234", "0", "1234567", "8"),
       "Carteira=1\r\nNossoNumero=6\r\n" + kDia5, Barras("655", "9876543210" "500" "0000000006" "00")},
      // Sofisa (by its index: 637 alone is told apart by the carteira): agency, carteira, operation
      // (7: none in the COB INI), nosso número (10) and its digit (modulo 10 over agency, carteira and
      // number)
      {"sofisa_cnab400",
       kCedente + "CodigoCedente=123456\r\nCODTRANSMISSAO=12345678901234567890\r\n" +
           ComIndice(Banco("637", "1", "4321", "0", "1234567", "8"), "63"),
       "Carteira=121\r\nNossoNumero=55\r\n" + kDia5, Barras("637", "4321" "121" "0000000" "0000000055" "2")},
      // Sofisa under bank 33 (by its index: 33 alone is Santander): "9", beneficiary code (7), nosso
      // número and its digit (13), "0" and the modality
      {"sofisa_santander_cnab400",
       kCedente + "CodigoCedente=1234567\r\nMODALIDADE=101\r\nCODTRANSMISSAO=12345678901234567890\r\n" +
           ComIndice(Banco("33", "1", "123", "4", "1234567", "8"), "43"),
       "Carteira=101\r\nNossoNumero=456\r\n" + kDia5, Barras("033", "9" "1234567" "0000000004561" "0" "101")},
  };
}

// The layouts the program's table leaves out (its own tests or no CNAB file of theirs), each
// chosen by its index, with keys of the kind its bank reads.
inline std::vector<CasoDeBanco> OutrosLayouts() {
  const auto bradesco = [](const std::string& indice, const std::string& numero = "237") {
    return kCedente + "CodigoCedente=4567890\r\nConvenio=1234567\r\nMODALIDADE=01\r\n" +
           ComIndice(Banco(numero, "1", "1234", "5", "56789", "0"), indice);
  };
  const std::string titulo = "Carteira=09\r\nNossoNumero=16\r\n" + kDia5;
  return {
      {"mercantil", bradesco("7", "389"), titulo, ""},
      {"cecred", kCedente + "Convenio=123456\r\n" + ComIndice(Banco("85", "1", "202", "3", "7654321", "0"), "19"),
       "Carteira=1\r\nNossoNumero=9\r\n" + kDia5, ""},
      {"sisprime_58", bradesco("58", "84"), titulo, ""},
      {"brasil_api", kCedente + "Convenio=1234567\r\n" + ComIndice(Banco("1", "1", "1234", "5", "56789", "0"), "36"),
       "Carteira=17\r\nNossoNumero=12\r\n" + kDia5, ""},
      {"brasil_ws", kCedente + "Convenio=1234567\r\n" + ComIndice(Banco("1", "0", "1234", "5", "56789", "0"), "37"),
       "Carteira=17\r\nNossoNumero=12\r\n" + kDia5, ""},
      {"pensebank", kCedente + "Convenio=1234567\r\n" + ComIndice(Banco("1", "1", "1234", "5", "56789", "0"), "45"),
       "Carteira=17\r\nNossoNumero=12\r\n" + kDia5, ""},
      {"sicoob_57", kCedente + "CodigoCedente=12345\r\nMODALIDADE=01\r\n" +
                        ComIndice(Banco("756", "0", "4321", "5", "123456", "7"), "57"),
       "Carteira=1\r\nNossoNumero=28\r\n" + kDia5, ""},
      {"ailos_59", kCedente + "Convenio=123456\r\n" + ComIndice(Banco("85", "0", "202", "3", "7654321", "0"), "59"),
       "Carteira=1\r\nNossoNumero=9\r\n" + kDia5, ""},
      {"cora", bradesco("60", "403"), titulo, ""},
      {"credisan", kCedente + "Convenio=123456\r\nMODALIDADE=03\r\n" + Banco("89", "1", "1234", "5", "12345", "6"),
       "Carteira=2\r\nNossoNumero=123\r\nCodigoMora=2\r\nCodigoMulta=1\r\n" + kDia5, ""},
      {"vortx", kCedente + "CodigoCedente=1234567\r\n" + Banco("310", "1", "0001", "0", "12345", "6"),
       "Carteira=110\r\nNossoNumero=7\r\nCodigoMoraJuros=0\r\n" + kDia5, ""},
      {"asaas", bradesco("65", "461"), titulo, ""},
  };
}

// Every layout: the program's table and the others.
inline std::vector<CasoDeBanco> TodosOsLayouts() {
  std::vector<CasoDeBanco> casos = Casos();
  for (CasoDeBanco& c : OutrosLayouts()) casos.push_back(std::move(c));
  return casos;
}

}  // namespace orvo::monitor::teste
