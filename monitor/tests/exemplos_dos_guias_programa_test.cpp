// The worked examples of the guides through the program, against the local homologation service,
// as a newcomer types them. The command tables of docs/guides/nfe-nfce.md, cte.md, mdfe.md and
// sat.md: each row's command is the guide's own text, its placeholders ("<key>", "<save
// folder>"...) filled with what the earlier rows answered, and the answer is held against the lines
// the row quotes before its first ";" (what follows is another case): "OK: ..." is the first line,
// "[SECTION]" and "Key=value" are lines of the answer (or what follows the first line's "OK: "), a
// bare "Key" a line "Key=..."; a row that quotes no line answers "OK: ". The NFS-e guides' sends
// whose whole answer the guide shows: every line of the block, in order. What changes on every run
// is a pattern: "…" and "<...>" stand for any text, "run/" for the program folder, the note's month
// and the long numbers of its key for any.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

struct Exemplo {
  std::string comando;  // the first cell's command, as the guide writes it
  std::string resto;    // what the first cell says after the command ("once more", "with `nMDF=2`")
  std::string resposta;  // the answer cell
};

// The rows of the guide's tables "| command | answer |" whose command is a monitor command.
std::vector<Exemplo> ExemplosDoGuia(const std::string& guia) {
  const std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / guia);
  std::vector<Exemplo> exemplos;
  static const std::regex linha(R"(^\| `([A-Z]+\.[^`]*)`([^|]*)\| (.*) \|$)");
  bool na_tabela = false;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string l = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (l == "| command | answer |") na_tabela = true;
    else if (!l.starts_with("|")) na_tabela = false;
    std::smatch m;
    if (na_tabela && std::regex_match(l, m, linha)) exemplos.push_back({m.str(1), orvo::rtl::Trim(m.str(2)), m.str(3)});
  }
  return exemplos;
}

// A quoted text of the guide as a pattern of the answer's line.
std::string Padrao(const std::string& citado) {
  std::string p;
  for (size_t i = 0; i < citado.size(); ++i) {
    const char c = citado[i];
    if (citado.compare(i, 3, "…") == 0) {
      p += ".*";
      i += 2;
    } else if (c == '<') {
      const size_t f = citado.find('>', i);
      p += ".+";
      i = f == std::string::npos ? citado.size() : f;
    } else if (citado.compare(i, 4, "run/") == 0 && (i == 0 || citado[i - 1] == ' ')) {
      p += "(.*/)?";
      i += 3;
    } else {
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) p += '\\';
      p += c;
    }
  }
  return p;
}

// The lines the row quotes for its command's answer: the quoted texts before the first ";" that
// stand outside parentheses.
std::vector<std::string> LinhasCitadas(const std::string& celula) {
  std::string antes;
  int nivel = 0;
  bool citando = false;
  for (size_t i = 0; i < celula.size(); ++i) {
    const char c = celula[i];
    if (c == '`') citando = !citando;
    if (!citando && c == ';') break;
    if (!citando && c == '(') ++nivel;
    if (nivel == 0) antes += c;
    if (!citando && c == ')' && nivel > 0) --nivel;
  }
  std::vector<std::string> citadas;
  static const std::regex citacao("`([^`]+)`");
  for (std::sregex_iterator it(antes.begin(), antes.end(), citacao), fim; it != fim; ++it) citadas.push_back(it->str(1));
  return citadas;
}

// Why the answer does not hold the line the guide quotes; empty when it does.
std::string Confere(const std::string& resposta, const std::string& citado) {
  std::vector<std::string> linhas;
  for (size_t i = 0; i <= resposta.size();) {
    size_t f = resposta.find("\r\n", i);
    if (f == std::string::npos) f = resposta.size();
    linhas.push_back(resposta.substr(i, f - i));
    i = f + 2;
  }
  const bool primeira = citado.starts_with("OK") || citado.starts_with("ERRO:") || citado.starts_with("Erro:");
  std::string padrao;
  if (primeira || citado.starts_with("[") || (citado.find('=') != std::string::npos && !citado.ends_with("=")))
    padrao = Padrao(citado);
  else if (citado.ends_with("="))
    padrao = Padrao(citado) + ".*";
  else if (std::regex_match(citado, std::regex("[A-Za-z]+")))
    padrao = citado + "=.+";
  else
    return "";  // a file name or a setting the row names, not a line of the answer
  const std::regex r(padrao);
  if (primeira) return !linhas.empty() && std::regex_match(linhas[0], r) ? "" : "the first line is not `" + citado + "`";
  // A line may also follow the "OK: " of the first one ("OK: Arquivo=...").
  if (!linhas.empty() && linhas[0].starts_with("OK: ")) linhas.push_back(linhas[0].substr(4));
  for (const std::string& l : linhas)
    if (std::regex_match(l, r)) return "";
  return "no line `" + citado + "`";
}

class ExemplosDosGuiasPrograma : public ProgramasNaHomologacao {
 protected:
  void SetUp() override {
    monitor.Set("Geral", "Salvar", "1");
    ProgramasNaHomologacao::SetUp();
  }
  // The guide's forms written into the program folder under their names.
  void Formularios(std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes) orvo::testing::WriteFileBytes(monitor / nome, FormularioDoLeiame(nome));
  }
  // The row's command with its placeholders filled; a placeholder the test does not know fails.
  std::string Preencher(std::string comando) {
    for (const auto& [marca, valor] : valores) {
      for (size_t p; (p = comando.find(marca)) != std::string::npos;) comando.replace(p, marca.size(), valor);
    }
    EXPECT_EQ(comando.find('<'), std::string::npos) << "a placeholder the test does not fill: " << comando;
    return comando;
  }
  // Runs the rows in order; `antes` prepares a row (by its command's start and what follows it),
  // `depois` takes what the answer gives the later rows.
  void Percorrer(const std::string& guia,
                 const std::function<void(const Exemplo&)>& antes,
                 const std::function<void(const Exemplo&, const std::string&)>& depois) {
    const std::vector<Exemplo> exemplos = ExemplosDoGuia(guia);
    ASSERT_GE(exemplos.size(), 3u) << guia;
    for (const Exemplo& e : exemplos) {
      SCOPED_TRACE(guia + ": " + e.comando + " " + e.resto);
      antes(e);
      const std::string resposta = Executar(Preencher(e.comando));
      const std::vector<std::string> citadas = LinhasCitadas(e.resposta);
      bool alguma = false;
      for (const std::string& c : citadas) {
        const std::string falta = Confere(resposta, c);
        EXPECT_EQ(falta, "") << resposta;
        alguma = alguma || !c.empty();
      }
      if (!alguma) {
        EXPECT_TRUE(resposta.starts_with("OK: ")) << resposta;
      }
      depois(e, resposta);
    }
  }
  std::map<std::string, std::string> valores;
};

TEST_F(ExemplosDosGuiasPrograma, TheNFeGuideAnswersAsItsTableSays) {
  Formularios({"nfce.ini", "nfe.ini", "cce.ini"});
  valores["<save folder>"] = (monitor / "Logs").string();
  Percorrer(
      "nfe-nfce.md",
      [&](const Exemplo& e) {
        if (e.comando.starts_with("NFE.EnviarNFe(")) {
          // "<file>": an NF-e made, not sent, with a number of its own.
          const std::string form =
              std::regex_replace(FormularioDoLeiame("nfe.ini"), std::regex("\r\nNumero=1\r\n"), "\r\nNumero=7\r\n",
                                 std::regex_constants::format_first_only);
          const std::string criada = Executar("NFE.CriarNFe(" + Formulario(form, "nfe-7.ini") + ")");
          ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
          valores["<file>"] = criada.substr(4, criada.find("\r\n") - 4);
        }
        if (e.comando.starts_with("NFE.CartaDeCorrecao(")) {
          // The letter is of the NF-e sent above.
          orvo::testing::WriteFileBytes(
              monitor / "cce.ini",
              std::regex_replace(FormularioDoLeiame("cce.ini"), std::regex("chNFe=\\d{44}"), "chNFe=" + valores["<key>"]));
        }
      },
      [&](const Exemplo& e, const std::string& resposta) {
        const std::string chave = Valor(resposta, "ChNFe");
        if (e.comando.starts_with("NFE.CriarEnviarNFe(") && !chave.empty()) {
          valores["<key>"] = chave;
          if (e.comando.find("nfce.ini") != std::string::npos) valores["<NFC-e key>"] = chave;
        }
      });
}

TEST_F(ExemplosDosGuiasPrograma, TheCTeGuideAnswersAsItsTableSays) {
  Formularios({"cce-cte.ini"});
  const std::string exemplo = servico.Exemplo("cte-exemplo.ini").string();
  valores["<full path of run/sefaz-teste/cte-exemplo.ini>"] = exemplo;
  valores["…cte-exemplo.ini…"] = Aspas(exemplo);
  Percorrer(
      "cte.md", [](const Exemplo&) {},
      [&](const Exemplo& e, const std::string& resposta) {
        if (e.comando.starts_with("CTE.CriarEnviarCTe(") && e.resto.empty()) {
          valores["<key>"] = Valor(resposta, "ChaveCTe");
          valores["<full path of the authorised CT-e>"] = Valor(resposta, "Arquivo");
        }
      });
}

TEST_F(ExemplosDosGuiasPrograma, TheMDFeGuideAnswersAsItsTableSays) {
  Formularios({"mdfe.ini"});
  valores["<save folder>"] = (monitor / "Logs").string();
  int enviados = 0;
  Percorrer(
      "mdfe.md",
      [&](const Exemplo& e) {
        if (e.resto.find("`nMDF=2`") != std::string::npos)
          orvo::testing::WriteFileBytes(monitor / "mdfe.ini",
                                        std::regex_replace(FormularioDoLeiame("mdfe.ini"), std::regex("\r\nnMDF=\\d+\r\n"),
                                                           "\r\nnMDF=2\r\n"));
        else if (e.comando.starts_with("MDFE.CriarEnviarMDFe("))
          orvo::testing::WriteFileBytes(monitor / "mdfe.ini", FormularioDoLeiame("mdfe.ini"));
      },
      [&](const Exemplo& e, const std::string& resposta) {
        const std::string chave = Valor(resposta, "chDFe");
        if (!e.comando.starts_with("MDFE.CriarEnviarMDFe(") || chave.empty()) return;
        valores[++enviados == 1 ? "<key>" : "<key 2>"] = chave;
      });
  EXPECT_EQ(enviados, 2);
}

TEST_F(ExemplosDosGuiasPrograma, TheSATGuideAnswersAsItsTableSays) {
  Formularios({"venda-sat.ini"});
  Percorrer(
      "sat.md", [](const Exemplo&) {},
      [&](const Exemplo& e, const std::string& resposta) {
        if (!e.comando.starts_with("SAT.CriarEnviar(")) return;
        const fs::path salvo = Procurar(monitor.Folder(), "AD" + Valor(resposta, "ChaveCFe") + ".xml");
        ASSERT_FALSE(salvo.empty()) << resposta;
        valores["<full path of that AD<key>.xml>"] = salvo.string();
      });
}

// The NFS-e guides' worked examples give the whole answer of their send as a block: the command
// `NFSE.CriarEnviar("<full path of run/<form>>",1)` of a step, then the block fenced below it.
struct RespostaCompleta {
  std::string formulario;  // the form the command names
  std::vector<std::string> linhas;
};

std::vector<RespostaCompleta> RespostasCompletasDoGuia(const std::string& guia) {
  const std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / guia);
  std::vector<RespostaCompleta> respostas;
  static const std::regex comando(R"re(`NFSE\.CriarEnviar\("<full path of run/([^>]+)>",1\)`)re");
  for (std::sregex_iterator it(texto.begin(), texto.end(), comando), fim; it != fim; ++it) {
    const size_t depois = static_cast<size_t>(it->position(0) + it->length(0));
    const size_t cerca = texto.find("\n```\n", depois);
    const size_t passo = texto.find("\n", depois);
    // Only a block that follows in the same step (before any other paragraph's command).
    if (cerca == std::string::npos || texto.find("\n\n", passo) + 1 < cerca) continue;
    const size_t fecho = texto.find("\n```\n", cerca + 5);
    RespostaCompleta r{it->str(1), {}};
    std::string bloco = texto.substr(cerca + 5, fecho - cerca - 5);
    for (size_t i = 0; i <= bloco.size();) {
      size_t f = bloco.find('\n', i);
      if (f == std::string::npos) f = bloco.size();
      std::string l = bloco.substr(i, f - i);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      if (!l.empty()) r.linhas.push_back(l);
      i = f + 1;
    }
    respostas.push_back(std::move(r));
  }
  return respostas;
}

// A line of such a block as a pattern: the month of the note ("202612") and the long numbers of its
// key stand for any; "<full path of run>" for the program folder.
std::string PadraoDaLinha(const std::string& linha) {
  std::string p = Padrao(linha);
  p = std::regex_replace(p, std::regex("NFs/\\d{6}/|NFs/20[0-9]{4}/"), "NFs/[0-9]{6}/");
  return std::regex_replace(p, std::regex("[0-9]{20,}"), "[0-9]+");
}

// Each line of the block, in order, among the answer's lines.
void ConferirBloco(const std::string& resposta, const RespostaCompleta& esperada) {
  std::vector<std::string> linhas;
  for (size_t i = 0; i <= resposta.size();) {
    size_t f = resposta.find("\r\n", i);
    if (f == std::string::npos) f = resposta.size();
    std::string l = resposta.substr(i, f - i);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    linhas.push_back(l);
    i = f + 2;
  }
  size_t k = 0;
  for (const std::string& l : esperada.linhas) {
    const std::regex r(PadraoDaLinha(l));
    while (k < linhas.size() && !std::regex_match(linhas[k], r)) ++k;
    EXPECT_LT(k, linhas.size()) << "no line, after the ones before it, like: " << l << "\n" << resposta;
    if (k == linhas.size()) return;
    ++k;
  }
}

TEST_F(ExemplosDosGuiasPrograma, TheNationalNFSeGuidesSendAnswersItsBlock) {
  const std::vector<RespostaCompleta> blocos = RespostasCompletasDoGuia("nfse-national.md");
  ASSERT_EQ(blocos.size(), 1u);
  ASSERT_EQ(blocos[0].formulario, "nfse.ini");
  const std::string resposta =
      Executar("NFSE.CriarEnviar(" + Formulario(FormularioDoLeiame("nfse.ini"), "nfse.ini") + ",1)");
  ConferirBloco(resposta, blocos[0]);
}

class ExemplosNFSeMunicipalPrograma : public LoteAbrasf1NaHomologacao {};

TEST_F(ExemplosNFSeMunicipalPrograma, TheGinfesSendAnswersTheGuidesBlock) {
  const std::vector<RespostaCompleta> blocos = RespostasCompletasDoGuia("nfse-municipal.md");
  ASSERT_EQ(blocos.size(), 1u);
  ASSERT_EQ(blocos[0].formulario, "nfse-ginfes.ini");
  Iniciar(nfse::teste::CidadeGinfes::kCodigoIBGE);  // the service's Ginfes city (Amparo/SP)
  orvo::testing::WriteFileBytes(monitor / "nfse-ginfes.ini", FormularioDoLeiame("nfse-ginfes.ini"));
  const std::string resposta =
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "nfse-ginfes.ini").string()) + ",1)").Answer);
  ConferirBloco(resposta, blocos[0]);
}

}  // namespace
}  // namespace orvo::monitor::teste
