// The CT-e road on one machine, as a new user walks it with the README: the local homologation
// service (the program of `make sefaz-teste`) and the monitor program on the settings the service
// prints; the README's CT-e sent, corrected, printed and cancelled; both programs restarted with
// what the service authorised kept. And the service's refusals, each answered with the CT-e
// authority's code: through the monitor where it can send the fault, else sent by hand (curl with
// the test company's client certificate, documents signed again by xmlsec1).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/homologacao_cte.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ConferenciaDFe;
using orvo::testing::HomologacaoCTe;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// The form with each "key=value" line of `trocas` set to its new value.
std::string Trocar(std::string form, const std::vector<std::pair<std::string, std::string>>& trocas) {
  for (const auto& [chave, valor] : trocas)
    form = std::regex_replace(form, std::regex("(^|\r\n)" + chave + "=[^\r\n]*"), "$1" + chave + "=" + valor);
  return form;
}

// The key of a document with its check digit made right again.
std::string ChaveCerta(const std::string& chave43) {
  return chave43 + std::to_string(ConferenciaDFe::DigitoDaChave(chave43));
}

class CTeNaHomologacao : public ::testing::Test {
 protected:
  void SetUp() override { IniciarTudo(); }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }
  void IniciarTudo() {
    const auto ajustes = servico.Iniciar();
    ASSERT_FALSE(ajustes.empty());
    for (const auto& [secao, chave, valor] : ajustes) monitor.Set(secao, chave, valor);
    // The README's dates are Brasília's; the machine may be kept in UTC.
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void PararTudo() {
    EXPECT_EQ(monitor.Stop(), "");
    servico.Parar();
  }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }
  std::string Formulario(const std::string& texto, const std::string& nome) {
    WriteFileBytes(monitor / nome, texto);
    return Aspas((monitor / nome).string());
  }
  // The README's CT-e with those lines changed, sent; the answer.
  std::string EnviarCTe(const std::vector<std::pair<std::string, std::string>>& trocas = {}) {
    return Executar("CTE.CriarEnviarCTe(" + Formulario(Trocar(FormularioDoLeiame("cte.ini"), trocas), "cte.ini") + ",1)");
  }
  // The README's correction letter of that key with those lines changed, sent; the answer.
  std::string Corrigir(const std::string& chave, const std::string& nSeqEvento) {
    const std::string carta =
        Trocar(FormularioDoLeiame("cce-cte.ini"), {{"chCTe", chave}, {"nSeqEvento", nSeqEvento}, {"dhEvento", Agora()}});
    return Executar("CTE.CartaDeCorrecao(" + Formulario(carta, "cce-cte.ini") + ")");
  }
  // The reply file of that ending ("-eve.xml", "-sit.xml") the monitor saved last (with saving on:
  // "[Geral] Salvar=1").
  std::string UltimaResposta(const std::string& sufixo) const {
    fs::path ultima;
    for (const auto& e : fs::recursive_directory_iterator(monitor / "Logs"))
      if (e.path().filename().string().ends_with(sufixo) &&
          (ultima.empty() || fs::last_write_time(e.path()) > fs::last_write_time(ultima)))
        ultima = e.path();
    return ultima.empty() ? std::string() : ReadFileBytes(ultima);
  }
  static std::string Agora() {
    const std::time_t t = std::time(nullptr) - 3 * 3600 - 60;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char texto[32];
    std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &tm);
    return texto;
  }

  ServicoDeHomologacao servico;
  MonitorProgram monitor;
};

// The README's CT-e from the status query to the cancellation, the DACTE printed, and the same CT-e
// found again after both programs restart.
TEST_F(CTeNaHomologacao, TheReadmeExampleTravelsTheWholeRoad) {
  // The form the service writes is the README's.
  std::string exemplo;
  for (char c : ReadFileBytes(servico.Exemplo("cte-exemplo.ini"))) exemplo += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(exemplo, FormularioDoLeiame("cte.ini"));

  const std::string status = Executar("CTE.StatusServico");
  EXPECT_EQ(Valor(status, "CStat"), "107") << status;

  const std::string envio = Executar("CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)");
  ASSERT_TRUE(envio.starts_with("OK: Autorizado o uso do CT-e\r\n")) << envio;
  EXPECT_NE(envio.find("\r\n[CTE781]\r\n"), std::string::npos) << envio;
  const std::string chave = Valor(envio, "ChaveCTe"), nProt = Valor(envio, "NProt");
  ASSERT_TRUE(ConferenciaDFe::ChaveValida(chave)) << envio;
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(20, 2), "57");
  EXPECT_EQ(nProt.size(), 15u) << envio;
  const std::string arquivo = Valor(envio, "Arquivo");
  EXPECT_EQ(arquivo, (monitor / "Logs" / (chave + "-cte.xml")).string());
  EXPECT_NE(ReadFileBytes(arquivo).find("<nProt>" + nProt + "</nProt>"), std::string::npos) << arquivo;

  // Correction letters in turn: 1, the same again refused, then 2.
  EXPECT_NE(Corrigir(chave, "1").find("\r\ncStat=135\r\n"), std::string::npos);
  EXPECT_EQ(Corrigir(chave, "1"), "ERRO: Rejeicao: Duplicidade de Evento");
  EXPECT_NE(Corrigir(chave, "2").find("\r\ncStat=135\r\n"), std::string::npos);

  // The DACTE, for the screen: a PDF with the protocol.
  const orvo::testing::CommandExchange impressao = monitor.Command("CTE.ImprimirDACTe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Texto(impressao.Answer), "OK: Dacte Impresso com sucesso");
  ASSERT_EQ(impressao.Previews.size(), 1u);
  const std::string dacte = TextoDoPdf(impressao.Previews[0].Pdf);
  EXPECT_NE(dacte.find(nProt), std::string::npos) << dacte;
  EXPECT_NE(dacte.find("EMPRESA DE TESTE"), std::string::npos) << dacte;

  const std::string cancelamento = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;
  EXPECT_GT(Valor(cancelamento, "NProt"), nProt) << cancelamento;

  // Both programs again: the service keeps what it authorised and registered.
  PararTudo();
  IniciarTudo();
  const std::string de_novo = Executar("CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)");
  EXPECT_EQ(Valor(de_novo, "CStat"), "204") << de_novo;
  EXPECT_NE(Valor(de_novo, "XMotivo").find("[nProt:" + nProt + "]"), std::string::npos) << de_novo;
  const std::string outra_vez = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_TRUE(outra_vez.starts_with("ERRO: ")) << outra_vez;
  // Protocol numbers go on rising after the restart.
  const std::string seguinte = EnviarCTe({{"nCT", "782"}});
  EXPECT_EQ(Valor(seguinte, "CStat"), "100") << seguinte;
  EXPECT_GT(Valor(seguinte, "NProt"), Valor(cancelamento, "NProt")) << seguinte;
}

// Each refusal the monitor can send, answered with the authority's code: in the answer's lines,
// or, where the answer is the reason alone ("ERRO: Rejeicao: ..."), in the reply the monitor saved.
// The component sends events only for the CT-e it holds (the last one sent), so the cases follow
// the order of a day's work.
TEST_F(CTeNaHomologacao, RefusalsThroughTheMonitorCarryTheAuthorityCodes) {
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("Geral", "Salvar", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string primeiro = EnviarCTe({{"nCT", "901"}});
  ASSERT_EQ(Valor(primeiro, "CStat"), "100") << primeiro;
  const std::string chave = Valor(primeiro, "ChaveCTe"), nProt = Valor(primeiro, "NProt");
  // A key of the test company never sent, its check digit right.
  const std::string desconhecida = ChaveCerta(chave.substr(0, 25) + "000000999" + chave.substr(34, 9));
  const std::string cancelar = "CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete";

  const struct {
    const char* caso;
    std::function<std::string()> enviar;
    const char* sufixo;  // of the reply file the monitor saved
    std::string cStat;
  } casos[] = {
      {"the same number under another key", [&] { return EnviarCTe({{"nCT", "901"}, {"cCT", "12345678"}}); }, "", "539"},
      {"the same CT-e again", [&] { return EnviarCTe({{"nCT", "901"}}); }, "", "204"},
      {"correction letter 1", [&] { return Corrigir(chave, "1"); }, "", "135"},
      {"correction letter 3 after 1", [&] { return Corrigir(chave, "3"); }, "-eve.xml", "636"},
      {"correction letter 1 again", [&] { return Corrigir(chave, "1"); }, "-eve.xml", "573"},
      {"correction letter 2", [&] { return Corrigir(chave, "2"); }, "", "135"},
      {"cancellation by another company than the issuer", [&] { return Executar(cancelar + ",33000167000101)"); },
       "-eve.xml", "574"},
      {"cancellation", [&] { return Executar(cancelar + ")"); }, "", "135"},
      {"cancellation of a cancelled CT-e", [&] { return Executar(cancelar + ")"); }, "-eve.xml", "218"},
      {"correction letter of a cancelled CT-e", [&] { return Corrigir(chave, "3"); }, "-eve.xml", "218"},
  };
  for (const auto& c : casos) {
    const std::string r = c.enviar();
    if (std::string(c.sufixo).empty()) {
      EXPECT_TRUE(r.find("\r\nCStat=" + c.cStat + "\r\n") != std::string::npos ||
                  r.find("\r\ncStat=" + c.cStat + "\r\n") != std::string::npos)
          << c.caso << "\n" << r;
    } else {
      EXPECT_TRUE(r.starts_with("ERRO: Rejeicao: ")) << c.caso << "\n" << r;
      const std::string resposta = UltimaResposta(c.sufixo);
      EXPECT_NE(resposta.find("<cStat>" + c.cStat + "</cStat>"), std::string::npos) << c.caso << "\n" << resposta;
    }
    // A duplicate names the earlier protocol (and key).
    if (c.cStat == "539") {
      EXPECT_NE(Valor(r, "XMotivo").find("[chCTe:" + chave + "][nProt:" + nProt + "]"), std::string::npos) << r;
    } else if (c.cStat == "204") {
      EXPECT_NE(Valor(r, "XMotivo").find("[nProt:" + nProt + "]"), std::string::npos) << r;
    }
  }

  // With no CT-e held (a new run), the cancellation of a key never authorised: the protocol query
  // finds nothing.
  EXPECT_EQ(monitor.Stop(), "");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string r = Executar("CTE.CancelarCTe(" + desconhecida + ",Erro de digitacao no valor do frete)");
  EXPECT_TRUE(r.starts_with("ERRO: ")) << r;
  EXPECT_NE(UltimaResposta("-sit.xml").find("<cStat>217</cStat>"), std::string::npos) << r;
}

}  // namespace
}  // namespace orvo::monitor::teste
