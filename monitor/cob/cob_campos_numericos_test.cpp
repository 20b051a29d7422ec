// monitor/cob/cob_campos_numericos_test.cpp — every number a COB INI gives reaches the bank whole
// or not at all: for each bank layout and each numeric key it writes, values one digit wider each
// time are either written whole or refused naming the key, never cut to their first digits (the
// bank would read another number and answer success).
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/reports/boleto_relatorio.h"
#include "boleto/cnab_test_support.h"
#include "monitor/cob/cob_bancos_test_support.h"
#include "monitor/cob/leitor_ini_cob.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using namespace orvo::boleto;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// A numeric key of the INI, the section it goes in, the widest value tried (in digits) and how its
// digits are written in the INI: days and counts as they are, amounts and rates with two decimals
// (the record carries them in hundredths).
struct Chave {
  const char* nome;
  bool no_banco;  // [Banco] instead of [Titulo1]
  int digitos;
  bool centesimos;
  const char* junto;  // keys the value needs to be written at all
};

const Chave kChaves[] = {
    {"DiasDeProtesto", false, 4, false, ""},
    {"NumeroRemessa", true, 10, false, ""},
    {"ValorDocumento", false, 12, true, ""},
    {"ValorAbatimento", false, 16, true, ""},
    {"ValorDesconto", false, 16, true, "TipoDesconto=1\r\nDataDesconto=01/03/2025\r\n"},
    {"ValorIOF", false, 16, true, ""},
    {"ValorMoraJuros", false, 16, true, "CodigoMoraJuros=0\r\nDataMoraJuros=06/03/2025\r\n"},
    {"PercentualMulta", false, 8, true, "DataMulta=06/03/2025\r\n"},
};

// The first `n` digits of a value no record holds by chance.
std::string Digitos(int n) { return std::string("9786543210123456789").substr(0, static_cast<std::size_t>(n)); }

std::string NoIni(const std::string& digitos, bool centesimos) {
  if (!centesimos) return digitos;
  const std::string inteiro = digitos.size() > 2 ? digitos.substr(0, digitos.size() - 2) : "0";
  return inteiro + "," + std::string(2 - std::min<std::size_t>(2, digitos.size()), '0') +
         digitos.substr(digitos.size() > 2 ? digitos.size() - 2 : 0);
}

// The INI of the case with the key set: in its section, after the keys of the case (the later one
// is read).
std::string ComChave(const CasoDeBanco& caso, const Chave& chave, const std::string& valor) {
  const std::string linha = std::string(chave.nome) + "=" + valor + "\r\n";
  std::string ini = caso.ini;
  if (chave.no_banco) {
    const std::size_t conta = ini.find("[Conta]");
    ini.insert(conta == std::string::npos ? ini.size() : conta, linha);
    return ini + Titulo(caso.titulo);
  }
  return ini + Titulo(caso.titulo + chave.junto + linha);
}

// The remittance of a fresh component (as each command gets), or "erro: " and the refusal.
std::string Remessa(const fs::path& pasta, const std::string& ini) {
  WriteFileBytes(pasta / "caso.ini", ini);
  TOrvoBoleto boleto;
  TOrvoBoletoFCFortes impresso{&boleto};
  TDestinoIniBoleto destino{boleto, impresso, pasta.string()};
  try {
    LerIniBoletoOuFalhar(destino, "caso.ini");
    std::string bytes;
    boleto.GerarRemessaStream(boleto.NumeroArquivo, bytes);
    return bytes;
  } catch (const std::exception& e) {
    return std::string("erro: ") + e.what();
  }
}

class CobCamposNumericos : public ::testing::Test {
 protected:
  TBancosNumMomento FMomento;
};

TEST_F(CobCamposNumericos, EveryLayoutWritesEachNumberWholeOrRefusesItNamingTheKey) {
  TempDir pasta;
  std::vector<std::string> falhas;
  std::vector<std::string> semRemessa;
  int recusas = 0, inteiros = 0;
  for (const CasoDeBanco& caso : TodosOsLayouts()) {
    // (a layout whose case makes no remittance of its own, a web-service layout's, has none to check)
    if (Remessa(pasta.path(), caso.ini + Titulo(caso.titulo)).rfind("erro: ", 0) == 0) {
      semRemessa.push_back(caso.nome);
      continue;
    }
    for (const Chave& chave : kChaves) {
      // From one digit up, each value one digit wider: once refused, every wider value is too.
      bool recusado = false;
      for (int n = 1; n <= chave.digitos; ++n) {
        const std::string digitos = Digitos(n);
        const std::string valor = NoIni(digitos, chave.centesimos);
        const std::string r = Remessa(pasta.path(), ComChave(caso, chave, valor));
        const std::string onde = std::string(caso.nome) + " " + chave.nome + "=" + valor + ": ";
        if (r.rfind("erro: ", 0) == 0) {
          // A number that does not fit is refused naming the key (the value as the record would
          // carry it, and the width). Other refusals are the layouts' own rules (a range of days, a
          // kind of interest).
          if (r.find("não cabe") != std::string::npos && r.find(chave.nome) == std::string::npos)
            falhas.push_back(onde + "refused without naming the key: " + r);
          recusado = true;
          ++recusas;
          continue;
        }
        if (recusado) falhas.push_back(onde + "written after a narrower value was refused");
        // Written: whole, or not at all (a layout without the field); never its first digits alone.
        if (r.find(digitos) != std::string::npos) {
          ++inteiros;
          continue;
        }
        for (int corte = n - 1; corte >= 3; --corte)
          if (r.find(Digitos(corte)) != std::string::npos) {
            falhas.push_back(onde + "written cut to its first " + std::to_string(corte) + " digits");
            break;
          }
      }
    }
  }
  std::string relatorio;
  for (std::size_t i = 0; i < falhas.size() && i < 60; ++i) relatorio += falhas[i] + "\n";
  EXPECT_TRUE(falhas.empty()) << falhas.size() << " faults, the first:\n" << relatorio;
  // (the table reaches both ends: values written whole and values refused)
  EXPECT_GT(recusas, 0);
  EXPECT_GT(inteiros, 0);
  // (the layouts of the bank APIs: no remittance file of the case, the API's nosso número)
  EXPECT_EQ(semRemessa, (std::vector<std::string>{"brasil_api", "cora", "vortx", "asaas"})) << "the layouts left out";
}

// A fixed fine (MultaValorFixo=1) of 2,00 on a title of 150,50 reaches each layout that writes
// fines as 2,00: its code and amount, or, where the layout takes a percentage only, the percentage
// that gives 2,00 (1,33 or 1,3289); never the 2 % the same figure would be as a percentage. On a
// title of 1,50 the same 2,00 is 133,33 %: written whole or refused, never cut to 13,33.
TEST_F(CobCamposNumericos, AFixedFineReachesTheBankAsItsAmount) {
  TempDir pasta;
  std::vector<std::string> falhas;
  int escritas = 0;
  for (const CasoDeBanco& caso : TodosOsLayouts()) {
    const auto com = [&](const std::string& valor, const std::string& multa) {
      std::string titulo = caso.titulo;
      const std::size_t p = titulo.find("ValorDocumento=");
      if (p != std::string::npos) titulo.replace(p, titulo.find("\r\n", p) - p, "ValorDocumento=" + valor);
      return Remessa(pasta.path(), caso.ini + Titulo(titulo + "DataMulta=11/03/2025\r\nCodigoMulta=0\r\n" + multa));
    };
    const std::string fixa = com("150,50", "MultaValorFixo=1\r\nPercentualMulta=2\r\n");
    const std::string percentual = com("150,50", "MultaValorFixo=0\r\nPercentualMulta=2\r\n");
    const std::string sem = com("150,50", "MultaValorFixo=0\r\nPercentualMulta=0\r\n");
    // (a layout that writes no fine, or whose case makes no file, has nothing to check here)
    if (sem.rfind("erro: ", 0) == 0 || percentual == sem) continue;
    const std::string nome = caso.nome;
    if (fixa.rfind("erro: ", 0) != 0) {
      ++escritas;
      if (fixa == percentual) {
        falhas.push_back(nome + ": the fixed 2,00 is written as 2 %");
      } else {
        // Where the two files part, the fixed one carries the amount or its percentage.
        const std::vector<std::string> lf = orvo::boleto::teste::LinhasCrLf(fixa), lp = orvo::boleto::teste::LinhasCrLf(percentual);
        bool achou = false;
        for (std::size_t l = 0; l < lf.size() && l < lp.size(); ++l) {
          std::size_t primeiro = std::string::npos, ultimo = 0;
          for (std::size_t i = 0; i < lf[l].size() && i < lp[l].size(); ++i)
            if (lf[l][i] != lp[l][i]) {
              if (primeiro == std::string::npos) primeiro = i;
              ultimo = i;
            }
          if (primeiro == std::string::npos) continue;
          const std::size_t de = primeiro > 8 ? primeiro - 8 : 0;
          const std::string trecho = lf[l].substr(de, ultimo + 24 - de);
          for (const char* valor : {"0200", "0133", "01329", "013289"})
            if (trecho.find(valor) != std::string::npos) achou = true;
        }
        if (!achou) falhas.push_back(nome + ": no 2,00 nor 1,33 % where the fixed fine's file parts from the 2 % one");
      }
    }
    const std::string grande = com("1,50", "MultaValorFixo=1\r\nPercentualMulta=2\r\n");
    if (grande.rfind("erro: ", 0) != 0 && grande.find("1333") != std::string::npos && grande.find("13333") == std::string::npos)
      falhas.push_back(nome + ": 133,33 % written cut to 13,33");
  }
  std::string relatorio;
  for (const std::string& f : falhas) relatorio += f + "\n";
  EXPECT_TRUE(falhas.empty()) << relatorio;
  EXPECT_GT(escritas, 30);
}

}  // namespace
}  // namespace orvo::monitor::teste
