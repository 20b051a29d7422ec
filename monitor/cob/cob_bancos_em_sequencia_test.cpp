// monitor/cob/cob_bancos_em_sequencia_test.cpp — the COB INI of every bank layout after every other
// in one component, as one monitor run meets them: each slip and each remittance equals the one a
// fresh component makes, whichever bank the command before chose.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/reports/boleto_relatorio.h"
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

// What one slip command and one remittance command answer: the slip's answer with the fields its
// form prints, the remittance's file name in the folder and its bytes; an error's message in place
// of either.
struct Resultado {
  std::string boleto, remessa;
  bool operator==(const Resultado&) const = default;
};

// One component kept for a run, as the COB handler keeps it: every command reads its INI, makes
// its slip or its remittance, and its titles go.
class Componente {
 public:
  explicit Componente(const fs::path& pasta) : FPasta(pasta) {}

  // The INI of the case is `ini`, a file of the folder written once.
  Resultado Executar(const std::string& ini) {
    Resultado r;
    r.boleto = Tentar([&] {
      std::string texto = LerIniBoletoOuFalhar(FDestino, ini);
      TOrvoTitulo& t = *FBoleto.ListadeBoletos().GetObject(0);
      texto += "Impresso=" + FBoleto.Banco().MontarCampoNossoNumero(t) + "|" +
               FBoleto.Banco().MontarCampoCodigoCedente(t) + "|" + t.LocalPagamento + "|" + t.Carteira();
      return texto;
    });
    r.remessa = Tentar([&] {
      LerIniBoletoOuFalhar(FDestino, ini);
      // The bytes as GerarRemessa writes them, kept in memory: the name is the one it would take.
      std::string bytes;
      const fs::path nome = FBoleto.GerarRemessaStream(FBoleto.NumeroArquivo, bytes);
      return fs::relative(nome, FPasta).string() + "\n" + bytes;
    });
    return r;
  }
  TOrvoTipoCobranca TipoCobranca() { return FBoleto.Banco().TipoCobranca(); }

 private:
  template <class Passo>
  std::string Tentar(Passo passo) {
    std::string texto;
    try {
      texto = passo();
    } catch (const std::exception& e) {
      texto = std::string("erro: ") + e.what();
    }
    FBoleto.ListadeBoletos().Clear();
    return texto;
  }
  fs::path FPasta;
  TOrvoBoleto FBoleto;
  TOrvoBoletoFCFortes FImpresso{&FBoleto};
  TDestinoIniBoleto FDestino{FBoleto, FImpresso, FPasta.string()};
};

// The first line where two results part, for the report.
std::string Onde(const std::string& esperado, const std::string& obtido) {
  size_t i = 0;
  while (i < esperado.size() && i < obtido.size() && esperado[i] == obtido[i]) ++i;
  const size_t inicio = esperado.rfind('\n', i) == std::string::npos ? 0 : esperado.rfind('\n', i) + 1;
  return "byte " + std::to_string(i) + ":\n  fresh: " + esperado.substr(inicio, i - inicio + 60) +
         "\n  after: " + obtido.substr(inicio, i - inicio + 60);
}

class CobBancosEmSequencia : public ::testing::Test {
 protected:
  TBancosNumMomento FMomento;
};

TEST_F(CobBancosEmSequencia, EveryLayoutAfterEveryOtherAsAFreshComponent) {
  std::vector<CasoDeBanco> casos = Casos();
  for (CasoDeBanco& c : OutrosLayouts()) casos.push_back(std::move(c));
  TempDir pasta;

  std::vector<std::string> inis;
  for (size_t i = 0; i < casos.size(); ++i) {
    inis.push_back(std::string(casos[i].nome) + ".ini");
    WriteFileBytes(pasta / inis.back(), casos[i].ini + Titulo(casos[i].titulo));
  }

  std::vector<Resultado> novo;
  std::set<TOrvoTipoCobranca> tipos;
  for (const std::string& ini : inis) {
    Componente c(pasta.path());
    novo.push_back(c.Executar(ini));
    tipos.insert(c.TipoCobranca());
  }
  std::string faltam;
  for (int i = 1; i < kQuantidadeTiposCobranca; ++i)
    if (tipos.count(static_cast<TOrvoTipoCobranca>(i)) == 0) faltam += " " + NomeTipoCobranca(static_cast<TOrvoTipoCobranca>(i));
  EXPECT_EQ(faltam, "") << "every layout but cobNenhum has its case";
  EXPECT_EQ(tipos.count(cobNenhum), 0u);

  // Each row: one component runs its layout, then every other, then its own again, and so on, so
  // every ordered pair of layouts meets in one component.
  std::vector<std::string> diferencas;
  for (size_t a = 0; a < casos.size(); ++a) {
    Componente c(pasta.path());
    std::string antes = "nothing";
    for (size_t b = 0; b < casos.size(); ++b) {
      if (b == a) continue;
      for (const size_t agora : {a, b}) {
        const Resultado r = c.Executar(inis[agora]);
        const std::string nome = casos[agora].nome;
        if (r.boleto != novo[agora].boleto)
          diferencas.push_back(nome + " slip after " + antes + ", " + Onde(novo[agora].boleto, r.boleto));
        if (r.remessa != novo[agora].remessa)
          diferencas.push_back(nome + " remittance after " + antes + ", " + Onde(novo[agora].remessa, r.remessa));
        antes = nome;
      }
    }
  }
  std::string relatorio;
  for (size_t i = 0; i < diferencas.size() && i < 40; ++i) relatorio += diferencas[i] + "\n";
  EXPECT_TRUE(diferencas.empty()) << diferencas.size() << " differences, the first:\n" << relatorio;
}

}  // namespace
}  // namespace orvo::monitor::teste
