#include "monitor/core/cmd_unit_nfe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace orvo::monitor {
namespace {

const char* const kInvalido =
    "Objeto inválido: ABC\r\n Permitidos: "
    "\"NFE\",\"CTE\",\"MDFE\",\"NFSE\",\"SAT\",\"CPE\",\"COB\",\"ECF\",\"BAL\",\"ETQ\"";

std::vector<std::string> ParamsOf(const TOrvoNFeCTeCmd& cmd) {
  std::vector<std::string> out;
  for (int i = 0; i < cmd.ParamsCount(); ++i) out.push_back(cmd.Params(i));
  return out;
}

TEST(TOrvoNFeCTeCmd, SplitsObjectMethodAndParameters) {
  struct Caso {
    const char* texto;
    const char* objeto;
    const char* metodo;
    std::vector<std::string> params;
  } casos[] = {
      {"NFE.StatusServico", "NFE", "statusservico", {}},
      {"NFE.StatusServico()", "NFE", "statusservico", {""}},
      {"nfe . StatusServico ( 1 , 2 )", "NFE", "statusservico", {" 1 ", " 2 "}},
      {"NFE.Metodo(1,2,)", "NFE", "metodo", {"1", "2", ""}},
      {"NFE.Metodo(a)b", "NFE", "metodo", {"a", "b"}},
      {"NFE.Ambiente := 2", "NFE", "setambiente", {"2"}},
      {"sat.Ambiente:=  x y ", "SAT", "setambiente", {"x y"}},
      {"NFE.Metodo(\"a,b\",c)", "NFE", "metodo", {"a,b", "c"}},
      {"NFE.Metodo(\"a\"\"b\",c)", "NFE", "metodo", {"a\"b", "c"}},
      {"NFE.Metodo(\"\",c)", "NFE", "metodo", {"", "c"}},
      {"NFE.Metodo(\"a\"b\",c)", "NFE", "metodo", {"a\"b", "c"}},
      // Text before the opening quote and blanks after the closing one are dropped.
      {"NFE.Metodo(x \"a\"  , c)", "NFE", "metodo", {"a", " c"}},
      // Line breaks stay inside a parameter.
      {"NFE.CriarNFe(\"[infNFe]\r\nversao=4.00\r\n\", 1)", "NFE", "criarnfe", {"[infNFe]\r\nversao=4.00\r\n", " 1"}},
      {"NFE.Metodo(\"a\")", "NFE", "metodo", {"a"}},
      {"MDFE.Metodo(\"a\"", "MDFE", "metodo", {"a"}},
      {"ETQ.Imprimir(Ação)", "ETQ", "imprimir", {"Ação"}},
      {"NFE.Metodo.Sub(1)", "NFE", "metodo.sub", {"1"}},
  };
  for (const auto& c : casos) {
    TOrvoNFeCTeCmd cmd;
    ASSERT_NO_THROW(cmd.SetComando(c.texto)) << c.texto;
    EXPECT_EQ(cmd.Comando(), c.texto);
    EXPECT_EQ(cmd.Objeto(), c.objeto) << c.texto;
    EXPECT_EQ(cmd.Metodo(), c.metodo) << c.texto;
    EXPECT_EQ(ParamsOf(cmd), c.params) << c.texto;
  }
}

TEST(TOrvoNFeCTeCmd, RefusesMalformedTexts) {
  struct Caso {
    const char* texto;
    const char* mensagem;
    const char* objeto;  // what Objeto holds after the failure
  } casos[] = {
      {"ABC.Metodo()", kInvalido, "ABC"},
      {"StatusServico", "Objeto nao definido", ""},
      {"NFE.(1)", "Metodo não informado", "NFE"},
      {"NFE.", "Metodo não informado", "NFE"},
      {".Metodo", "Objeto inválido: \r\n Permitidos: "
                  "\"NFE\",\"CTE\",\"MDFE\",\"NFSE\",\"SAT\",\"CPE\",\"COB\",\"ECF\",\"BAL\",\"ETQ\"", ""},
      {"NFE.Metodo(\"abc)", "Parametro Inválido. String não terminada", "NFE"},
      {"NFE.Metodo(1, \"abc", "Parametro Inválido. String não terminada", "NFE"},
  };
  for (const auto& c : casos) {
    TOrvoNFeCTeCmd cmd;
    cmd.SetComando("NFE.Anterior(1)");
    cmd.SetResposta("resposta anterior");
    try {
      cmd.SetComando(c.texto);
      ADD_FAILURE() << "no exception for " << c.texto;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.mensagem) << c.texto;
    }
    EXPECT_EQ(cmd.Comando(), c.texto);
    EXPECT_EQ(cmd.Objeto(), c.objeto) << c.texto;
    EXPECT_EQ(cmd.Resposta(), "") << c.texto;
    EXPECT_EQ(cmd.ParamsCount(), 0) << c.texto;
  }
}

TEST(TOrvoNFeCTeCmd, ParamsPastTheLastReadEmpty) {
  TOrvoNFeCTeCmd cmd;
  cmd.SetComando("NFE.Metodo(a)");
  EXPECT_EQ(cmd.Params(0), "a");
  EXPECT_EQ(cmd.Params(1), "");
  EXPECT_EQ(cmd.Params(7), "");
  EXPECT_EQ(cmd.Params(-1), "");
}

}  // namespace
}  // namespace orvo::monitor

namespace orvo::monitor {
namespace {

// Long texts of the shapes that once took quadratic time parse to the same parameters as
// short ones: many doubled quotes, many parameters, parameters closed by parentheses only.
TEST(TOrvoNFeCTeCmd, LongParameterListsKeepTheirParameters) {
  const int n = 3000;
  std::string aspas, virgulas, parenteses;
  for (int i = 0; i < n; ++i) {
    aspas += "\"\"";
    virgulas += "a,";
    parenteses += "b)";
  }
  struct Caso {
    std::string texto;
    std::vector<std::string> params;
  } casos[] = {
      {"NFE.M(\"" + aspas + "\")", {std::string(n, '"')}},
      {"NFE.M(" + virgulas + "z)", [&] {
         std::vector<std::string> p(n, "a");
         p.push_back("z");
         return p;
       }()},
      {"NFE.M(" + parenteses, std::vector<std::string>(n, "b")},
      {"NFE.M(\"" + std::string(n, ' ') + "x" + std::string(n, ' ') + "\" , 1)", {std::string(n, ' ') + "x" + std::string(n, ' '), " 1"}},
  };
  for (const auto& c : casos) {
    TOrvoNFeCTeCmd cmd;
    ASSERT_NO_THROW(cmd.SetComando(c.texto));
    EXPECT_EQ(ParamsOf(cmd), c.params) << c.texto.substr(0, 40);
  }
  TOrvoNFeCTeCmd cmd;
  EXPECT_THROW(cmd.SetComando("NFE.M(\"" + std::string(n, ' ') + "abc"), std::runtime_error);
}

}  // namespace
}  // namespace orvo::monitor
