// The monitor killed (SIGKILL, as a power cut would end it) after a city of the older NFS-e
// component issued the note, in every layout the local homologation service serves: at the step
// where the note's files are written but neither flushed nor answered, and where the answer is
// written but not yet delivered. Started again, the command is answered with its note or "Erro:
// Timeout" (never a failure saying no note was issued); the notes folder keeps one well-formed note
// file, the one the answer names; the same RPS sent again issues nothing and keeps that file as it
// was; the next RPS issues the city's next note.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;

struct Morte {
  std::string municipio;  // the row of LinhasCidadesAnteriores()
  std::string nome;       // its layout, for the test's name
  const char* passo;      // the step the monitor is killed at (ORVO_MONITOR_FALHAR_EM)
};

void PrintTo(const Morte& m, std::ostream* os) { *os << m.nome << " " << m.passo; }

std::vector<Morte> Mortes() {
  std::vector<Morte> mortes;
  for (const LinhaCidadeAnterior& l : LinhasCidadesAnteriores())
    for (const char* passo : {"antes_das_descargas", "resposta_gravada"}) mortes.push_back({l.municipio, l.leiaute, passo});
  return mortes;
}

// The note files under the program's NFs folder (the DANFSe PDFs aside).
std::vector<fs::path> NotasGuardadas(const fs::path& pasta) {
  std::vector<fs::path> notas;
  if (!fs::exists(pasta / "NFs")) return notas;
  for (const auto& e : fs::recursive_directory_iterator(pasta / "NFs"))
    if (e.is_regular_file() && e.path().string().ends_with("-nfse.xml")) notas.push_back(e.path());
  return notas;
}

// The form under another RPS number: the first "Numero=" of its [ide] section.
std::string ComOutroRps(const std::string& formulario, int acrescimo) {
  std::smatch m;
  if (!std::regex_search(formulario, m, std::regex("(^|\r\n)\\[ide\\]\r\n(([^\\[][^\r\n]*\r\n)*?)Numero=([0-9]+)\r\n")))
    return {};
  const size_t posicao = static_cast<size_t>(m.position(4));
  return formulario.substr(0, posicao) + std::to_string(std::stoll(m.str(4)) + acrescimo) +
         formulario.substr(posicao + static_cast<size_t>(m.length(4)));
}

class NFSeAnteriorMorteDoLeiaute : public ::testing::TestWithParam<Morte> {
 protected:
  void TearDown() override { local.Parar(); }

  std::string Enviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_P(NFSeAnteriorMorteDoLeiaute, AKillAfterTheCityIssuedLosesNoNoteNorIssuesItTwice) {
  const LinhaCidadeAnterior* linha = CidadeAnteriorDoMunicipio(GetParam().municipio);
  ASSERT_NE(linha, nullptr);
  const std::string seguinte = ComOutroRps(linha->formulario, 1);
  ASSERT_FALSE(seguinte.empty()) << "no [ide] Numero= in the example form\n" << linha->formulario;

  local.servico.MunicipioDaCidadeAnterior(linha->municipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", linha->metodoEnvio);
  monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", GetParam().passo);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  orvo::testing::WriteFileBytes(monitor / "rps.ini", linha->formulario);
  monitor.Send("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",5)");
  const int situacao = monitor.WaitForExit(std::chrono::seconds(120));
  ASSERT_TRUE(situacao != -1 && WIFSIGNALED(situacao) && WTERMSIG(situacao) == SIGKILL) << situacao << monitor.Output();

  monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", "");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = Texto(monitor.TakeAnswer("", std::chrono::seconds(30)));
  const bool respondida = resposta.starts_with("Sucesso   = 1\r\n");
  EXPECT_TRUE(resposta.starts_with("Erro: Timeout") || respondida) << resposta;

  // One note kept, whole, and the one the answer names when it names one.
  const std::vector<fs::path> notas = NotasGuardadas(monitor.Folder());
  ASSERT_EQ(notas.size(), 1u) << resposta;
  const auto bem_formada = orvo::testing::RunCommand("xmllint --noout --nonet '" + notas[0].string() + "'", true);
  EXPECT_EQ(bem_formada.status, 0) << bem_formada.output;
  if (respondida) {
    EXPECT_FALSE(Campo(resposta, "Numero").empty()) << resposta;
    EXPECT_EQ(monitor / ArquivoDaNota(resposta), notas[0]) << resposta;
  }
  const std::string guardada = ReadFileBytes(notas[0]);

  // The same RPS again issues nothing and leaves the note as it was.
  const std::string recusa = Enviar(linha->formulario, "6");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  EXPECT_EQ(ReadFileBytes(notas[0]), guardada);

  // The next RPS issues the city's next note, beside the first.
  const std::string proxima = Enviar(seguinte, "7");
  EXPECT_TRUE(proxima.starts_with("Sucesso   = 1\r\n")) << proxima;
  EXPECT_EQ(NotasGuardadas(monitor.Folder()).size(), 2u) << proxima;
  EXPECT_EQ(ReadFileBytes(notas[0]), guardada);
}

INSTANTIATE_TEST_SUITE_P(CadaLeiauteEPasso, NFSeAnteriorMorteDoLeiaute, ::testing::ValuesIn(Mortes()),
                         [](const ::testing::TestParamInfo<Morte>& i) {
                           std::string nome = i.param.nome + "_" + i.param.municipio + "_" + i.param.passo;
                           for (char& c : nome)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return nome;
                         });

}  // namespace
}  // namespace orvo::monitor::teste
