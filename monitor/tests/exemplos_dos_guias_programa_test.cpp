// The worked examples of the guides through the program, against the local homologation service,
// as a newcomer types them. The command tables of docs/guides/nfe-nfce.md, cte.md, mdfe.md and
// sat.md: each row's command is the guide's own text, its placeholders ("<key>", "<save
// folder>"...) filled with what the earlier rows answered, and the answer is held against the lines
// the row quotes before its first ";" (what follows may be another case, run too: "again: ..." the
// same command once more, "a later `<command>` answers ..." another one after it, "(before: ...)" the
// row's command before the row above it): "OK: ..." is the first line,
// "[SECTION]" and "Key=value" are lines of the answer (or what follows the first line's "OK: "), a
// bare "Key" a line "Key=..."; a row that quotes no line answers "OK: ". The NFS-e guides' sends
// whose whole answer the guide shows: every line of the block, in order; the steps and the cities a
// guide tells in sentences, with the lines they quote; and the answers the pages quote in a
// sentence about a command (the invalid methods, the closing words, a form that is not there,
// the receipt of the store-receipt guide, the status of the service page). What changes on every run
// is a pattern: "…" and "<...>" stand for any text, "run/" for the program folder, the note's month
// and the long numbers of its key for any.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

struct Exemplo {
  std::string comando;  // the first cell's command, as the guide writes it
  std::string resto;    // what the first cell says after the command ("once more", "with `nMDF=2`")
  std::string resposta;  // the answer cell
};

// A case the answer cell adds after a ";" or in a parenthesis: "the same range again: `ERRO: ...`"
// (the row's command once more), "a later `NFE.ConsultarNFe(<key>)` answers `CStat=101`" (another
// command after the row's), "(before: `ERRO: ...`)" (the row's command before the row above it).
struct CasoAdicional {
  enum Tipo { DeNovo, Depois, Antes } tipo;
  std::string comando;  // the other command of a Depois case
  std::string citado;   // the text that quotes its answer's lines
};

std::vector<CasoAdicional> CasosAdicionais(const std::string& celula) {
  std::vector<CasoAdicional> casos;
  // The cell's parts split at the ";" outside quotes and parentheses.
  std::vector<std::string> partes(1);
  int nivel = 0;
  bool citando = false;
  for (const char c : celula) {
    if (c == '`') citando = !citando;
    if (!citando && c == '(') ++nivel;
    if (!citando && c == ')' && nivel > 0) --nivel;
    if (!citando && nivel == 0 && c == ';')
      partes.emplace_back();
    else
      partes.back() += c;
  }
  static const std::regex antes(R"(\(before: ((?:`[^`]+`[^()`]*)+)\))");
  for (std::sregex_iterator it(celula.begin(), celula.end(), antes), fim; it != fim; ++it)
    casos.push_back({CasoAdicional::Antes, "", it->str(1)});
  static const std::regex de_novo(R"(^[^`]*\bagain: (.*)$)");
  static const std::regex depois(R"(^\s*(?:a later )?`([A-Z]+\.[^`]*)` answers (.*)$)");
  for (size_t i = 1; i < partes.size(); ++i) {
    std::smatch m;
    if (std::regex_match(partes[i], m, de_novo))
      casos.push_back({CasoAdicional::DeNovo, "", m.str(1)});
    else if (std::regex_match(partes[i], m, depois))
      casos.push_back({CasoAdicional::Depois, m.str(1), m.str(2)});
  }
  return casos;
}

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
    for (size_t i = 0; i < exemplos.size(); ++i) {
      const Exemplo& e = exemplos[i];
      // The next row's "(before: ...)": its command run now, before this row changes what it meets.
      if (i + 1 < exemplos.size())
        for (const CasoAdicional& caso : CasosAdicionais(exemplos[i + 1].resposta))
          if (caso.tipo == CasoAdicional::Antes) {
            SCOPED_TRACE(guia + ": " + exemplos[i + 1].comando + " " + exemplos[i + 1].resto + ", before");
            antes(exemplos[i + 1]);
            ConferirCitadas(Executar(Preencher(exemplos[i + 1].comando)), caso.citado);
          }
      SCOPED_TRACE(guia + ": " + e.comando + " " + e.resto);
      antes(e);
      const std::string comando = Preencher(e.comando);
      const std::string resposta = Executar(comando);
      ConferirCitadas(resposta, e.resposta);
      depois(e, resposta);
      for (const CasoAdicional& caso : CasosAdicionais(e.resposta)) {
        if (caso.tipo == CasoAdicional::Antes) continue;
        const std::string outro = caso.tipo == CasoAdicional::DeNovo ? comando : Preencher(caso.comando);
        SCOPED_TRACE(caso.tipo == CasoAdicional::DeNovo ? "again" : outro);
        const std::string linhas = caso.citado;
        EXPECT_FALSE(LinhasCitadas(linhas).empty()) << "a case that quotes no line: " << linhas;
        ConferirCitadas(Executar(outro), linhas);
      }
    }
  }
  // The lines the cell quotes (before its first ";") held against the answer; a cell that quotes
  // none means an answer "OK: ".
  static void ConferirCitadas(const std::string& resposta, const std::string& celula) {
    bool alguma = false;
    for (const std::string& c : LinhasCitadas(celula)) {
      EXPECT_EQ(Confere(resposta, c), "") << resposta;
      alguma = alguma || !c.empty();
    }
    if (!alguma) {
      EXPECT_TRUE(resposta.starts_with("OK: ")) << resposta;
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
        if (e.comando.starts_with("NFE.EnviarNFe(")) valores["<NRec>"] = Valor(resposta, "NRec");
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
      "cte.md",
      [&](const Exemplo& e) {
        // The letter is of the CT-e sent above: its key holds the month of the send (the guide says
        // to put the answer's key there).
        if (e.comando.starts_with("CTE.CartaDeCorrecao(") && valores.contains("<key>"))
          orvo::testing::WriteFileBytes(monitor / "cce-cte.ini",
                                        std::regex_replace(FormularioDoLeiame("cce-cte.ini"), std::regex("chCTe=\\d{44}"),
                                                           "chCTe=" + valores["<key>"]));
      },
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

// The answers the pages quote in their sentences: a command the sentence names (or the row gives,
// where the sentence names only the object or a placeholder) run through the program, and the
// answer held against the text the sentence quotes. The sentence is found by its own words, so a
// page that no longer says it fails here as one whose answer differs. In the quote, "(...)" and
// "(…)" stand for the command as it was sent and "(name)" for its command file; "<...>" for any.
struct RespostaCitada {
  const char* pagina;  // under docs/
  // Over the page's text with its lines joined: with two groups the command, then the quoted
  // answer; with one the answer (the row's command); a third group is the text of the line
  // `terceira` names ("XMotivo=").
  const char* frase;
  std::string comando;  // the command when the sentence gives only the answer
  const char* prefixo = "";  // what the answer puts before the quote ("ERRO: " before a raised message)
  const char* terceira = "";
  std::function<void(const fs::path& pasta)> preparar = nullptr;
};

std::string PaginaEmUmaLinha(const std::string& pagina) {
  const std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / pagina);
  return std::regex_replace(texto, std::regex("\n *"), " ");
}

TEST_F(ExemplosDosGuiasPrograma, TheAnswersThePagesQuoteInTheirSentences) {
  const auto Etiqueta = [](const fs::path& pasta) { orvo::testing::WriteFileBytes(pasta / "ETIQUETA.TXT", "^XA^FDteste^FS^XZ"); };
  const auto SemEtiqueta = [](const fs::path& pasta) { fs::remove(pasta / "ETIQUETA.TXT"); };
  const RespostaCitada citadas[] = {
      {"commands.md", R"re(for example `(NFE\.Ativo)`; the answer appears in `run/SAINFE\.TXT` \("([^"]+)"\))re", ""},
      {"commands.md", R"re(The closing words `(NFE\.Sair)`.*? the answer is "([^"]+)")re", ""},
      {"commands.md", R"re(\(under `CTE` "([^"]+)" alone\))re", "CTE.Sair"},
      {"commands.md", R"re(A command file that is empty, blank or holds only NUL bytes is answered "([^"]+)")re", "   "},
      {"commands.md", R"re(the monitor has none of \(`(ECF\.Ativar)`\) is answered `([^`]+)`)re", ""},
      {"commands.md", R"re(`NFSE` names the method in small letters, "([^"]+)")re", "NFSE.Cancelar"},
      {"commands.md", R"re(a method the object does not know prints nothing and is answered `([^`]+)`)re", "CPE.naoexiste"},
      {"commands.md", R"re(another method of either object is `([^`]+)`)re", "BAL.tara"},
      {"commands.md", R"re(another method of either object is `([^`]+)`)re", "ETQ.configura", "", "", Etiqueta},
      {"guides/scale-labels.md", R"re(Any other BAL method reads nothing and is no success: "([^"]+)")re", "BAL.tara"},
      {"guides/scale-labels.md", R"re(Any other ETQ method prints nothing and is no success: "([^"]+)")re", "ETQ.configura", "", "", Etiqueta},
      {"guides/scale-labels.md", R"re(Without a readable label file every ETQ command answers "([^"]+)")re", "ETQ.Imprime", "", "", SemEtiqueta},
      {"guides/store-receipts.md", R"re(a method the list below lacks prints nothing and is answered "([^"]+)")re", "CPE.naoexiste"},
      {"guides/store-receipts.md", R"re(`(CPE\.recibopdf)` and `CPE\.recibounicopdf` without a file name answer "([^"]+)")re", ""},
      {"guides/store-receipts.md", R"re(`CPE\.recibopdf` and `(CPE\.recibounicopdf)` without a file name answer "([^"]+)")re", ""},
      {"guides/store-receipts.md", R"re(and sends `CPE\.recibopdf\("/full/path/of/run/recibo\.pdf"\)`\. The monitor answers `([^`]+)`)re",
       "CPE.recibopdf(\"" + (monitor / "recibo.pdf").string() + "\")", "", "",
       [](const fs::path& pasta) { orvo::testing::WriteFileBytes(pasta / "RECIBO.INI", FormularioDoLeiame("RECIBO.INI")); }},
      {"guides/bank-slips.md", R"re(Any other method does nothing and answers "([^"]+)")re", "COB.naoexiste"},
      {"guides/nfse-national.md", R"re(any other method \(`(NFSE\.Cancelar)` among them\) answers "([^"]+)")re", ""},
      {"troubleshooting.md", R"re(a form parameter of one line without any section that names no file \(a typo in the name\): "([^"]+)")re",
       "MDFE.CriarEnviarMDFe(semsecao.ini,1)"},
      {"troubleshooting.md", R"re(a form parameter of one line without any section that names no file \(a typo in the name\): "([^"]+)")re",
       "NFSE.CriarEnviar(semsecao.ini,1)"},
      {"troubleshooting.md", R"re(the CT-e event INI answers "([^"]+)")re", "CTE.EnviarEvento(semsecao.ini)"},
      {"guides/nfe-nfce.md", R"re(any other is refused and nothing sent: "(ERRO: Parâmetro 3 \(tipo de manifestação\)="x": [^"]+)")re",
       "NFE.ManifestarNFe(11222333000181,35270111222333000181550010000000011695157889,x)"},
      {"guides/nfe-nfce.md", R"re(batch \(blank: 1; not a number: "(ERRO: Parâmetro 4 \(lote\)="x": [^"]+)")re",
       "NFE.CancelarNFe(35270111222333000181550010000000011695157889,Justificativa de teste,11222333000181,x)"},
      {"guides/nfe-nfce.md", R"re(\("(ERRO: Parâmetro 3 \(ano\)="2x": [^"]+)", "ERRO: Parâmetro 1)re",
       "NFE.InutilizarNFe(11222333000181,Justificativa de teste,2x,55,1,10,12)"},
      {"guides/nfe-nfce.md", R"re(, "(ERRO: Parâmetro 1 \(código da UF\)="SP": [^"]+)"\))re", "NFE.PesquisarNFes(SP,11222333000181,0)"},
      {"guides/sat.md", R"re(without a file nothing is printed and the answer is "([^"]+)")re", "SAT.imprimir"},
      {"guides/sat.md", R"re(Other methods do nothing and answer "(ERRO: Comando inválido \(SAT\.<method>\))")re", "SAT.naoexiste"},
      {"guides/cte.md", R"re("enviaremail\(, XML\)": loads the CT-e, sends no e-mail and answers so: "([^"]+)")re",
       "CTE.EnviarEmail(," + Aspas((orvo::testing::SharedDataDir() / "samples/cte/sped-da/cte_hom_com_prot.xml").string()) + ")"},
      {"guides/cte.md", R"re(Sent as it stands, with a key the authority never authorised, the letter is answered `([^`]+)`)re",
       "CTE.CartaDeCorrecao(\"cce-cte.ini\")", "", "",
       [](const fs::path& pasta) { orvo::testing::WriteFileBytes(pasta / "cce-cte.ini", FormularioDoLeiame("cce-cte.ini")); }},
      {"guides/cte.md", R"re("2"; else "Ambiente Inválido\.", a non-number "(Parâmetro 1 \(ambiente\)="x": [^"]+)")re", "CTE.SetAmbiente(x)", "ERRO: "},
      {"guides/cte.md", R"re(\("1" or "2"; else "(Ambiente Inválido\.)")re", "CTE.SetAmbiente(3)", "ERRO: "},
      {"guides/mdfe.md", R"re(and "gerarchave" do nothing and answer so: "([^"]+)")re", "MDFE.InutilizarMDFe(1,2)"},
      {"guides/nfe-nfce.md", R"re(each answers so, without its parameters: "([^"]+)")re", "NFE.SetToken(abc123)"},
      {"guides/cte.md", R"re("setcertificado" and "versao" do nothing and answer so \("([^"]+)"\))re", "CTE.Versao"},
      {"guides/nfe-nfce.md", R"re(`NFE\.NFeToTxt\(file\)` loads the NF-e, writes no text file and answers so \("([^"]+)"\))re",
       "NFE.NFeToTxt(" + Aspas(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml")) + ")"},
      {"guides/mdfe.md", R"re("mdfetotxt\(file\)" loads the file, writes no text file and answers so \("([^"]+)"\))re",
       "MDFE.MDFeToTxt(" +
           Aspas((orvo::testing::SharedDataDir() / "samples/mdfe/sped-da/41211022545265000108580260000004081908511405.xml").string()) +
           ")"},
      {"guides/homologation-service.md", R"re(`(NFE\.StatusServico)` answers `([^`]+)` \("([^"]+)"\))re", "", "", "XMotivo="},
  };
  for (const RespostaCitada& c : citadas) {
    SCOPED_TRACE(std::string(c.pagina) + ": " + c.frase);
    const std::string texto = PaginaEmUmaLinha(c.pagina);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(texto, m, std::regex(c.frase))) << "the page no longer says it";
    const bool com_comando = m.size() > 2;
    const std::string comando = com_comando ? m.str(1) : c.comando;
    std::string citado = c.prefixo + m.str(com_comando ? 2 : 1);
    for (const char* reticencias : {"(...)", "(…)"})
      if (const size_t p = citado.find(reticencias); p != std::string::npos)
        citado.replace(p, std::string(reticencias).size(), "(" + comando + ")");
    if (const size_t p = citado.find("(name)"); p != std::string::npos) citado.replace(p, 6, "(ENTNFE.TXT)");
    // A quote the answer is held against: a first line, or a line of a section.
    EXPECT_TRUE(citado.starts_with("OK") || citado.starts_with("ERRO: ") || citado.starts_with("Erro:") ||
                citado.find('=') != std::string::npos)
        << citado;
    if (c.preparar) c.preparar(monitor.Folder());
    const std::string resposta = Executar(comando);
    EXPECT_EQ(Confere(resposta, citado), "") << comando << "\n" << resposta;
    if (m.size() > 3) {
      EXPECT_EQ(Confere(resposta, c.terceira + m.str(3)), "") << comando << "\n" << resposta;
    }
  }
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

// With the printing settings of its step 1, the note saved and its DANFSe carry the form's further
// information where the step says.
TEST_F(ExemplosDosGuiasPrograma, TheNationalNFSeGuidesSendAnswersItsBlock) {
  const std::vector<RespostaCompleta> blocos = RespostasCompletasDoGuia("nfse-national.md");
  ASSERT_EQ(blocos.size(), 1u);
  ASSERT_EQ(blocos[0].formulario, "nfse.ini");
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  monitor.WriteSettings();
  ASSERT_TRUE(Executar("NFE.LerIni").starts_with("OK: "));
  const std::string resposta =
      Executar("NFSE.CriarEnviar(" + Formulario(FormularioDoLeiame("nfse.ini"), "nfse.ini") + ",1)");
  ConferirBloco(resposta, blocos[0]);

  const std::string guia =
      std::regex_replace(orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "nfse-national.md"),
                         std::regex("\n +"), " ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(guia, m,
                                std::regex(R"re(further information, `OutrasInformacoes=([^`]+)`, as the DPS's complementary )re"
                                           R"re(information \(`(<xInfComp>[^`]+</xInfComp>)`\), which its DANFSe prints )re"
                                           R"re(once under "([^"]+)")re")))
      << "the step no longer says it";
  EXPECT_NE(FormularioDoLeiame("nfse.ini").find("\r\nOutrasInformacoes=" + m.str(1) + "\r\n"), std::string::npos);
  std::smatch arquivo;
  ASSERT_TRUE(std::regex_search(resposta, arquivo, std::regex("Arquivo *= *(NFs/[^\r\n]+/([0-9]{50})-nfse\\.xml)")))
      << resposta;
  EXPECT_NE(orvo::testing::ReadFileBytes(monitor / arquivo.str(1)).find(m.str(2)), std::string::npos);
  const std::string danfse = TextoDoPdf(orvo::testing::ReadFileBytes(monitor / "NFs" / "PDF" / (arquivo.str(2) + "-nfse.pdf")));
  const size_t titulo = danfse.find(m.str(3));
  ASSERT_NE(titulo, std::string::npos) << danfse;
  const size_t texto = danfse.find(m.str(1), titulo);
  EXPECT_NE(texto, std::string::npos) << danfse;
  EXPECT_EQ(danfse.find(m.str(1), texto + 1), std::string::npos) << "printed twice:\n" << danfse;
}

// Some line of the answer like each quoted one, "Código  : E0014" as "Numero    = 2".
void ConferirLinhasSoltas(const std::string& resposta, const std::vector<std::string>& citadas) {
  std::vector<std::string> linhas;
  for (size_t i = 0; i <= resposta.size();) {
    size_t f = resposta.find("\r\n", i);
    if (f == std::string::npos) f = resposta.size();
    std::string l = resposta.substr(i, f - i);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    linhas.push_back(l);
    i = f + 2;
  }
  for (const std::string& c : citadas) {
    const std::regex r(PadraoDaLinha(c));
    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const std::string& l) { return std::regex_match(l, r); }))
        << "no line like: " << c << "\n" << resposta;
  }
}

// The step after the national guide's first note, told in sentences: the next RPS number gets the
// issuer's next note, and the same RPS again the service's refusal with the key of the first.
TEST_F(ExemplosDosGuiasPrograma, TheNationalNFSeGuidesNextAndRepeatedRPSAnswerAsItsStepSays) {
  std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "nfse-national.md");
  texto = std::regex_replace(texto, std::regex("\n +"), " ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(texto, m,
                                std::regex("The next RPS \\(`Numero=([0-9]+)` in `\\[ide\\]`\\) gets the next number of the "
                                           "issuer, `([^`]+)`\\. The same RPS again [^`]* answers ((?:[^`.]*`[^`]+`)+)")));
  const std::string primeira = Executar("NFSE.CriarEnviar(" + Formulario(FormularioDoLeiame("nfse.ini"), "nfse.ini") + ",1)");
  ASSERT_NE(primeira.find("Sucesso   = 1"), std::string::npos) << primeira;
  const std::string proximo = std::regex_replace(FormularioDoLeiame("nfse.ini"), std::regex("\r\nNumero=[0-9]+\r\n"),
                                                 "\r\nNumero=" + m.str(1) + "\r\n", std::regex_constants::format_first_only);
  ASSERT_NE(proximo, FormularioDoLeiame("nfse.ini"));
  const std::string segunda = Executar("NFSE.CriarEnviar(" + Formulario(proximo, "nfse-2.ini") + ",1)");
  ConferirLinhasSoltas(segunda, {m.str(2)});
  std::vector<std::string> recusa;
  const std::string citado = m.str(3);
  static const std::regex citacao("`([^`]+)`");
  for (std::sregex_iterator it(citado.begin(), citado.end(), citacao), fim; it != fim; ++it) recusa.push_back(it->str(1));
  ASSERT_GE(recusa.size(), 3u) << citado;
  ConferirLinhasSoltas(Executar("NFSE.CriarEnviar(" + Formulario(proximo, "nfse-2.ini") + ",1)"), recusa);
}

// The national guide's cities, each told in a paragraph: the settings it names (`CodMunicipio=...`,
// `MetodoEnvio=...`), the service configured for that municipality (`make sefaz-teste CONFIGURAR=1
// MUNICIPIO=<IBGE>`), the paragraph's command, and the lines it quotes after "...: " up to the end
// of that sentence.
struct PassoDeCidade {
  std::string municipio;
  std::string metodo;      // MetodoEnvio, empty when the paragraph names none
  std::string formulario;  // the example form under run/sefaz-teste/
  std::string citado;      // the sentence quoting the answer; empty when the paragraph quotes none
  // The sends the paragraph tells before that one: without a key of the settings ("Without the key
  // the monitor refuses the RPS before sending it (...)", "without `[NFSe]` `CNPJPrefeitura` ...
  // the answer names the key (X133 "...")") and with a key the city does not know ("a key the city
  // does not know is its refusal (...)"): the key, its value then, and the texts quoted.
  struct Recusa {
    std::string chave;
    std::string valor;
    std::vector<std::string> citadas;  // "`Key=value`" a line of the answer, "\"text\"" in it
  };
  std::vector<Recusa> recusas;
};

// The parenthesis opened at `abre` up to the first ";" outside quotes, or its end.
std::string DentroDoParentese(const std::string& texto, size_t abre) {
  int nivel = 0;
  char aspa = 0;
  std::string dentro;
  for (size_t i = abre; i < texto.size(); ++i) {
    const char c = texto[i];
    if (aspa != 0) {
      if (c == aspa) aspa = 0;
    } else if (c == '`' || c == '"') {
      aspa = c;
    } else if (c == '(') {
      if (nivel++ == 0) continue;
    } else if (c == ')') {
      if (--nivel == 0) break;
    } else if (c == ';' && nivel == 1) {
      break;
    }
    dentro += c;
  }
  return dentro;
}

std::vector<std::string> CitacoesComAspas(const std::string& texto) {
  std::vector<std::string> citadas;
  static const std::regex citacao("`[^`]+`|\"[^\"]+\"");
  for (std::sregex_iterator it(texto.begin(), texto.end(), citacao), fim; it != fim; ++it) citadas.push_back(it->str(0));
  return citadas;
}

// The refusals a city's paragraph tells, after its command.
std::vector<PassoDeCidade::Recusa> RecusasDoParagrafo(const std::string& resto) {
  std::vector<PassoDeCidade::Recusa> recusas;
  std::string chave;
  const std::string sem_chave = "Without the key the monitor refuses the RPS before sending it (";
  if (const size_t p = resto.find(sem_chave); p != std::string::npos) {
    const std::string dentro = DentroDoParentese(resto, p + sem_chave.size() - 1);
    std::smatch m;
    if (std::regex_search(dentro, m, std::regex("Emitente\\.(\\w+) não informada"))) chave = m.str(1);
    recusas.push_back({chave, "", CitacoesComAspas(dentro)});
  }
  std::smatch m;
  if (std::regex_search(resto, m,
                        std::regex("without `\\[NFSe\\]` `(\\w+)`.* nothing is sent and the answer names the key \\((X[0-9]+) "
                                   "(\"[^\"]+\")")))
    recusas.push_back({m.str(1), "", {"\"" + m.str(2) + "\"", m.str(3)}});
  const std::string desconhecida = "a key the city does not know is its refusal (";
  if (const size_t p = resto.find(desconhecida); p != std::string::npos && !chave.empty()) {
    std::string dentro = DentroDoParentese(resto, p + desconhecida.size() - 1);
    recusas.push_back({chave, "chave-que-a-cidade-nao-conhece", CitacoesComAspas(dentro)});
  }
  return recusas;
}

std::vector<PassoDeCidade> PassosDeCidades(const std::string& guia) {
  std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / guia);
  texto = std::regex_replace(texto, std::regex("\n(?!\n)"), " ");
  std::vector<PassoDeCidade> passos;
  static const std::regex comando(R"re(`NFSE\.CriarEnviar\("<full path of run/sefaz-teste/([^>]+)>",1\)`(?:([^`:.]{0,40}): )?)re");
  for (std::sregex_iterator it(texto.begin(), texto.end(), comando), fim; it != fim; ++it) {
    const size_t inicio = static_cast<size_t>(it->position(0));
    const size_t paragrafo = texto.rfind("\n", inicio);
    const std::string antes = texto.substr(paragrafo == std::string::npos ? 0 : paragrafo, inicio - paragrafo);
    PassoDeCidade p;
    p.formulario = it->str(1);
    std::smatch m;
    static const std::regex municipio("`CodMunicipio=([0-9]{7})`");
    for (std::sregex_iterator k(antes.begin(), antes.end(), municipio), f; k != f; ++k) p.municipio = k->str(1);
    static const std::regex metodo("`MetodoEnvio=([01])`");
    for (std::sregex_iterator k(antes.begin(), antes.end(), metodo), f; k != f; ++k) p.metodo = k->str(1);
    // The sentence: up to the first ". " outside quotes and parentheses.
    const size_t depois = static_cast<size_t>(it->position(0) + it->length(0));
    int nivel = 0;
    bool citando = false;
    size_t fim_frase = depois;
    for (; fim_frase < texto.size(); ++fim_frase) {
      const char c = texto[fim_frase];
      if (c == '`') citando = !citando;
      if (citando) continue;
      if (c == '(') ++nivel;
      if (c == ')' && nivel > 0) --nivel;
      if (nivel == 0 && c == '.' && (fim_frase + 1 == texto.size() || texto[fim_frase + 1] == ' ' || texto[fim_frase + 1] == '\n'))
        break;
    }
    if ((*it)[2].matched) p.citado = texto.substr(depois, fim_frase - depois);
    const size_t fim_paragrafo = texto.find("\n", depois);
    p.recusas = RecusasDoParagrafo(texto.substr(depois, fim_paragrafo == std::string::npos ? std::string::npos
                                                                                            : fim_paragrafo - depois));
    if (!p.municipio.empty()) passos.push_back(std::move(p));
  }
  return passos;
}

TEST(ExemplosDasCidadesPrograma, EachCityOfTheNationalGuideAnswersAsItsParagraphSays) {
  const std::vector<PassoDeCidade> passos = PassosDeCidades("nfse-national.md");
  ASSERT_GE(passos.size(), 6u);
  for (const PassoDeCidade& p : passos) {
    SCOPED_TRACE(p.municipio + " " + p.formulario + ": " + p.citado);
    ServicoEMonitor local;
    local.servico.Municipio(p.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    local.monitor.Set("NFSe", "CodMunicipio", p.municipio);
    if (!p.metodo.empty()) local.monitor.Set("NFSe", "MetodoEnvio", p.metodo);
    ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
    const std::string comando = "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(p.formulario).string()) + ",1)";
    const auto Enviar = [&] {
      return std::regex_replace(Texto(local.monitor.Command(comando).Answer), std::regex(" *= "), "=");
    };
    // The refusals first: none of them lets the RPS reach the city's records.
    for (const PassoDeCidade::Recusa& r : p.recusas) {
      SCOPED_TRACE("[NFSe] " + r.chave + "=" + r.valor);
      ASSERT_FALSE(r.chave.empty());
      const orvo::rtl::TMemIniFile ajustes((local.monitor / "Vestrel_DFe.ini").string());
      const std::string antes = ajustes.ReadString("NFSe", r.chave, "");
      local.monitor.Set("NFSe", r.chave, r.valor);
      local.monitor.WriteSettings();
      ASSERT_TRUE(Texto(local.monitor.Command("NFE.LerIni").Answer).starts_with("OK: "));
      const std::string resposta = Enviar();
      ASSERT_FALSE(r.citadas.empty());
      for (const std::string& c : r.citadas) {
        if (c.starts_with("`")) {
          EXPECT_EQ(Confere(resposta, c.substr(1, c.size() - 2)), "") << resposta;
        } else {
          EXPECT_NE(resposta.find(c.substr(1, c.size() - 2)), std::string::npos) << c << "\n" << resposta;
        }
      }
      local.monitor.Set("NFSe", r.chave, antes);
      local.monitor.WriteSettings();
      ASSERT_TRUE(Texto(local.monitor.Command("NFE.LerIni").Answer).starts_with("OK: "));
    }
    const std::string resposta = Enviar();
    for (const std::string& c : LinhasCitadas(p.citado)) {
      EXPECT_EQ(Confere(resposta, c), "") << resposta;
    }
  }
}

// The municipal guide's worked examples, step by step as the guide tells them: the settings of step 1,
// the send of step 4 and the lines its text quotes ("Sucesso   = 1", "Numero    = 1"), the same RPS
// again (step 5, its first sentence); and, where step 1 says so, the synchronous send refused first.
struct ExemploMunicipal {
  std::string titulo, municipio, metodo, formulario;
  std::string passo1, passo4, passo5;
};

std::vector<ExemploMunicipal> ExemplosMunicipais() {
  const std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "nfse-municipal.md");
  std::vector<ExemploMunicipal> exemplos;
  const std::string marca = "\n## A worked example: ";
  for (size_t p = texto.find(marca); p != std::string::npos;) {
    const size_t proxima = texto.find("\n## ", p + 1);
    std::string secao = texto.substr(p, proxima == std::string::npos ? std::string::npos : proxima - p);
    secao = std::regex_replace(secao, std::regex("\n +"), " ");
    ExemploMunicipal e;
    e.titulo = secao.substr(marca.size(), secao.find('\n', marca.size()) - marca.size());
    const auto Passo = [&](int n) {
      const size_t i = secao.find("\n" + std::to_string(n) + ". ");
      if (i == std::string::npos) return std::string();
      const size_t f = secao.find("\n" + std::to_string(n + 1) + ". ", i);
      return secao.substr(i + 1, f == std::string::npos ? std::string::npos : f - i - 1);
    };
    e.passo1 = Passo(1);
    e.passo4 = Passo(4);
    e.passo5 = Passo(5);
    std::smatch m;
    if (std::regex_search(e.passo1, m, std::regex("`CodMunicipio=([0-9]{7})`"))) e.municipio = m.str(1);
    if (std::regex_search(e.passo1, m, std::regex("`MetodoEnvio=([01])`"))) e.metodo = m.str(1);
    if (std::regex_search(e.passo4, m, std::regex(R"re(`NFSE\.CriarEnviar\("<full path of run/([^>]+)>",1\)`)re")))
      e.formulario = m.str(1);
    exemplos.push_back(std::move(e));
    p = proxima == std::string::npos ? std::string::npos : texto.find(marca, proxima);
  }
  return exemplos;
}

// The answer lines a text quotes in double quotes ("Codigo    = E10"), outside parentheses, up to
// the end of its first sentence when `frase`.
std::vector<std::string> LinhasEntreAspas(const std::string& texto, bool frase) {
  std::vector<std::string> linhas;
  int nivel = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '"') {
      const size_t f = texto.find('"', i + 1);
      if (f == std::string::npos) break;
      const std::string citado = texto.substr(i + 1, f - i - 1);
      if (nivel == 0 && std::regex_match(citado, std::regex("[A-Za-z]+ *= .*"))) linhas.push_back(citado);
      i = f;
    } else if (c == '(') {
      ++nivel;
    } else if (c == ')' && nivel > 0) {
      --nivel;
    } else if (frase && nivel == 0 && c == '.' && i + 1 < texto.size() && texto[i + 1] == ' ') {
      break;
    }
  }
  return linhas;
}

TEST(ExemplosMunicipaisPrograma, EachWorkedExampleOfTheMunicipalGuideAnswersAsItsStepsSay) {
  const std::vector<ExemploMunicipal> exemplos = ExemplosMunicipais();
  ASSERT_GE(exemplos.size(), 3u);
  for (const ExemploMunicipal& e : exemplos) {
    SCOPED_TRACE(e.titulo);
    ASSERT_FALSE(e.municipio.empty());
    ASSERT_FALSE(e.formulario.empty());
    ServicoEMonitor local;
    ASSERT_FALSE(local.servico.Iniciar().empty());
    local.monitor.SetEnvironment("TZ", "America/Sao_Paulo");
    local.monitor.Set("NFSe", "CodMunicipio", e.municipio);
    if (!e.metodo.empty()) local.monitor.Set("NFSe", "MetodoEnvio", e.metodo);
    ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
    orvo::testing::WriteFileBytes(local.monitor / e.formulario, FormularioDoLeiame(e.formulario));
    const std::string comando = "NFSE.CriarEnviar(" + Aspas((local.monitor / e.formulario).string()) + ",1)";
    std::smatch m;
    if (std::regex_search(e.passo1, m, std::regex(R"re(a synchronous send is refused before anything is sent, with "([^"]+)" "([^"]+)")re"))) {
      SCOPED_TRACE("MetodoEnvio=0");
      local.monitor.Set("NFSe", "MetodoEnvio", "0");
      local.monitor.WriteSettings();
      ASSERT_TRUE(Texto(local.monitor.Command("NFE.LerIni").Answer).starts_with("OK: "));
      const std::string recusa = Texto(local.monitor.Command(comando).Answer);
      EXPECT_NE(recusa.find(m.str(1)), std::string::npos) << recusa;
      EXPECT_NE(recusa.find(m.str(2)), std::string::npos) << recusa;
      local.monitor.Set("NFSe", "MetodoEnvio", e.metodo);
      local.monitor.WriteSettings();
      ASSERT_TRUE(Texto(local.monitor.Command("NFE.LerIni").Answer).starts_with("OK: "));
    }
    const std::vector<std::string> enviada = LinhasEntreAspas(e.passo4, false);
    const std::string primeira = Texto(local.monitor.Command(comando).Answer);
    ConferirLinhasSoltas(primeira, enviada);
    ASSERT_TRUE(e.passo5.starts_with("5. The same RPS again")) << e.passo5;
    const std::vector<std::string> de_novo = LinhasEntreAspas(e.passo5.substr(3), true);  // after "5. "
    EXPECT_FALSE(de_novo.empty()) << e.passo5;
    ConferirLinhasSoltas(Texto(local.monitor.Command(comando).Answer), de_novo);
  }
}

// The older component's guide lists, a row a layout, the city the service serves, its example RPS,
// its send mode and what an RPS issued before answers: each row's example sent (with the service set
// up for that city, `make sefaz-teste CONFIGURAR=1 MUNICIPIO=<code>`) issues a note, and sent again
// is refused with the row's code in `Codigo` (or its text in the answer).
TEST(ExemplosAnterioresPrograma, EachCityOfTheOlderComponentsTableRefusesARepeatAsTheRowSays) {
  const std::string texto =
      orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "nfse-older-component.md");
  static const std::regex linha(
      R"re(\n\| [^|]+ \| [^|(]*\(([0-9]{7})[^|]*\| `([^`]+)` \| [^|]+ \| `MetodoEnvio=([01])`[^|]*\| ([^|]+) \|)re");
  int linhas = 0;
  for (std::sregex_iterator it(texto.begin(), texto.end(), linha), fim; it != fim; ++it) {
    ++linhas;
    const std::string municipio = it->str(1), exemplo = it->str(2), modo = it->str(3);
    const std::string repetido = orvo::rtl::Trim(it->str(4));
    SCOPED_TRACE(municipio + " " + exemplo + " " + repetido);
    ServicoEMonitor local;
    // MUNICIPIO as the user gives it (São Paulo's code names the older component's city here).
    local.servico.MunicipioDaCidadeAnterior(municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    local.monitor.Set("NFSe", "MetodoEnvio", modo);
    ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
    const std::string comando = "NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(exemplo).string()) + ",1)";
    const std::string primeira = Texto(local.monitor.Command(comando).Answer);
    EXPECT_TRUE(primeira.starts_with("Sucesso   = 1\r\n")) << primeira;
    const std::string segunda = Texto(local.monitor.Command(comando).Answer);
    EXPECT_TRUE(segunda.starts_with("Sucesso   = 0\r\n")) << segunda;
    if (repetido.starts_with("`")) {
      std::smatch m;
      EXPECT_TRUE(std::regex_search(segunda, m, std::regex("(^|\r\n)Codigo *= ([^\r\n]*)")) &&
                  m.str(2) == repetido.substr(1, repetido.size() - 2))
          << segunda;
    } else {
      EXPECT_NE(segunda.find(repetido.substr(1, repetido.size() - 2)), std::string::npos) << segunda;
    }
  }
  EXPECT_GE(linhas, 3);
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
