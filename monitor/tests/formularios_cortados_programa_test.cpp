// A caller's form whose writer stopped in the middle of a key ("vPag=35,50" left as "v"), through
// the program against the local homologation service: every family's form is refused naming the
// section and the line, and nothing is signed, sent, sold, printed or written for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

// Every file below the folder with its size but the command log: what a command wrote, sent (the
// service's records and the SAT device's state live below the program folder) or printed shows here.
std::map<std::string, uintmax_t> Arquivos(const fs::path& pasta) {
  std::map<std::string, uintmax_t> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file() && e.path() != pasta / "LOG.TXT") arquivos[e.path().string()] = e.file_size();
  return arquivos;
}

// What changed between the two listings, one path a line.
std::string Diferencas(const std::map<std::string, uintmax_t>& antes, const std::map<std::string, uintmax_t>& depois) {
  std::string d;
  for (const auto& [nome, tamanho] : depois) {
    const auto a = antes.find(nome);
    if (a == antes.end() || a->second != tamanho) d += nome + "\n";
  }
  for (const auto& [nome, tamanho] : antes)
    if (!depois.contains(nome)) d += nome + " (removed)\n";
  return d;
}

// The message of a form whose line `onde` ("[pag001] \"v\"") is no key.
std::string Cortado(const std::string& onde) { return onde + ": linha sem \"=\": o formulário está cortado ou malformado"; }

class FormulariosCortados : public ProgramasNaHomologacao {};

TEST_F(FormulariosCortados, AFormCutInsideAKeyIsRefusedInEveryFamilyAndNothingGoesOut) {
  const struct {
    const char* familia;
    const char* formulario;  // the guide's form, saved under this name in the program folder
    const char* chave;       // the key the cut falls in, after its first letters
    size_t letras;
    std::string comando;     // "<form>" stands for the form's quoted path
    std::string resposta;
  } casos[] = {
      {"NFC-e", "nfce.ini", "vPag", 1, "NFE.CriarEnviarNFe(<form>,1)",
       "ERRO: " + Cortado("[pag001] \"v\"")},
      {"NF-e event", "cce.ini", "xCorrecao", 4, "NFE.CartaDeCorrecao(<form>)",
       "ERRO: " + Cortado("[EVENTO001] \"xCor\"")},
      {"CT-e", "cte.ini", "chave", 2, "CTE.CriarEnviarCTe(<form>,1)",
       "ERRO: " + Cortado("[infNFe001] \"ch\"")},
      {"CT-e event", "cce-cte.ini", "valorAlterado", 5, "CTE.CartaDeCorrecao(<form>)",
       "ERRO: " + Cortado("[DETEVENTO001] \"valor\"")},
      {"MDF-e", "mdfe.ini", "infCpl", 3, "MDFE.CriarEnviarMDFe(<form>,1)",
       "ERRO: " + Cortado("[infAdic] \"inf\"")},
      {"SAT sale", "venda-sat.ini", "vMP", 1, "SAT.CriarEnviar(venda-sat.ini)",
       "ERRO: " + Cortado("[Pagto001] \"v\"")},
      // Cut before its titles: the slip form was read as one without titles, its cut unseen.
      {"COB slip", "boleto.ini", "Agencia", 2, "COB.boleto(boleto.ini)",
       "[Erro]\r\nMensagem=boleto.ini, linha 19: \"Ag\" em [Conta] não é chave=valor"},
      {"store receipt", "RECIBO.INI", "Hora", 1, "CPE.recibopdf(<pdf>)",
       "Erro:" + Cortado("[titulo] \"H\"")},
  };
  const std::string pdf = Aspas((monitor / "recibo.pdf").string());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.familia);
    const std::string inteiro = FormularioDoLeiame(c.formulario);
    const size_t linha = inteiro.find(std::string("\r\n") + c.chave + "=");
    ASSERT_NE(linha, std::string::npos) << c.chave;
    const std::string caminho = Formulario(inteiro.substr(0, linha + 2 + c.letras), c.formulario);
    std::string comando = c.comando;
    for (const auto& [marca, valor] : {std::pair<std::string, std::string>{"<form>", caminho}, {"<pdf>", pdf}})
      if (const size_t p = comando.find(marca); p != std::string::npos) comando.replace(p, marca.size(), valor);
    const auto antes = Arquivos(monitor.Folder());
    const orvo::testing::CommandExchange r = monitor.Command(comando);
    EXPECT_EQ(Texto(r.Answer), c.resposta);
    EXPECT_TRUE(r.Jobs.empty());
    EXPECT_TRUE(r.Previews.empty());
    EXPECT_EQ(Diferencas(antes, Arquivos(monitor.Folder())), "");
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
