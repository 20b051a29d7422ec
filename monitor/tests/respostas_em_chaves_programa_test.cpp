// A send's answer read as a point-of-sale program reads it, key by key, through both programs (the
// local homologation service and the monitor): after its first line ("OK: " or "ERRO: " and the
// message) every line is a section's name, a key and its value, or empty. The NF-e sent for later
// processing (its receipt polled), the NF-e sent synchronously, the CT-e and the MDF-e, each
// authorised and then sent again (the authority's duplicate, whose batch message names the document
// on a line of its own).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

// The lines after the first that are neither "[Section]", "Key=value" nor empty, each with its
// number.
std::vector<std::string> LinhasSemChave(const std::string& resposta) {
  static const std::regex linha_de_chave(R"(\[[^\]\r\n]+\]|[A-Za-z][A-Za-z0-9_]*=.*|)");
  std::vector<std::string> soltas;
  size_t inicio = resposta.find("\r\n");
  for (int n = 2; inicio != std::string::npos && inicio + 2 < resposta.size(); ++n) {
    inicio += 2;
    const size_t fim = resposta.find("\r\n", inicio);
    const std::string l = resposta.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    if (!std::regex_match(l, linha_de_chave)) soltas.push_back(std::to_string(n) + ": " + l);
    inicio = fim;
  }
  return soltas;
}

class RespostasEmChaves : public ProgramasNaHomologacao {
 protected:
  void SetUp() override {
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
    ProgramasNaHomologacao::SetUp();
  }
  // The command sent twice: the first answer authorises (the line `autorizada` in it), the second
  // is the duplicate's (`duplicada` found in it); both read key by key.
  void DuasVezes(const std::string& caso, const std::string& comando, const std::string& autorizada,
                 const std::string& duplicada) {
    SCOPED_TRACE(caso);
    const std::string primeira = Executar(comando);
    EXPECT_NE(primeira.find("\r\n" + autorizada + "\r\n"), std::string::npos) << primeira;
    EXPECT_EQ(LinhasSemChave(primeira), std::vector<std::string>{}) << primeira;
    const std::string segunda = Executar(comando);
    EXPECT_TRUE(std::regex_search(segunda, std::regex(duplicada))) << segunda;
    EXPECT_EQ(LinhasSemChave(segunda), std::vector<std::string>{}) << segunda;
  }
};

TEST_F(RespostasEmChaves, EveryLineAfterTheFirstOfASendsAnswerIsAKeyASectionOrEmpty) {
  // The NF-e of the guide made under a number of its own, then sent for later processing: the
  // receipt's answer follows the send's, and the duplicate's batch message names the document.
  const std::string form =
      std::regex_replace(FormularioDoLeiame("nfe.ini"), std::regex("\r\nNumero=1\r\n"), "\r\nNumero=7\r\n",
                         std::regex_constants::format_first_only);
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(form, "nfe-7.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  const std::string arquivo = criada.substr(4, criada.find("\r\n") - 4);
  DuasVezes("NF-e for later processing", "NFE.EnviarNFe(" + Aspas(arquivo) + ",5)", "CStat=100",
            "\r\n\\[RETORNO\\]\r\n(.*\r\n)*Msg=Nota\\(s\\) não confirmadas: 7->204-[^\r\n]+\r\n");
  // Sent again synchronously, the NF-e is answered with its earlier authorisation.
  DuasVezes("NF-e synchronously", "NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ",2)",
            "CStat=100", "\r\nNProt=\\d{15}\r\n");
  DuasVezes("CT-e", "CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)", "CStat=100",
            "\r\nCStat=204\r\n");
  DuasVezes("MDF-e", "MDFE.CriarEnviarMDFe(" + Formulario(FormularioDoLeiame("mdfe.ini"), "mdfe.ini") + ",1)",
            "CStat=100", "^ERRO: Rejeicao: Duplicidade de MDF-e");
}

}  // namespace
}  // namespace orvo::monitor::teste
