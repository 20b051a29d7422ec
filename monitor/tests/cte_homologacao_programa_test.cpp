// The CT-e road on one machine, as a new user walks it with the README: the local homologation
// service (the program of `make sefaz-teste`) and the monitor program on the settings the service
// prints; the README's CT-e sent, corrected, printed and cancelled; both programs restarted with
// what the service authorised kept. And the service's refusals, each answered with the CT-e
// authority's code: through the monitor where it can send the fault, else sent by hand (curl with
// the test company's client certificate, documents signed again by xmlsec1).
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cte/cte_web_services_test_support.h"
#include "cte/orvo_cte.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/homologacao_cte.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

namespace cteteste = orvo::cte::teste;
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

class CTeNaHomologacao : public ProgramasNaHomologacao {
 protected:
  void SetUp() override {
    // The README's dates are Brasília's; the machine may be kept in UTC.
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
    ProgramasNaHomologacao::SetUp();
  }
  // The monitor started again with saving on ("[Geral] Salvar=1"): it keeps the replies.
  void SalvarRespostas() {
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("Geral", "Salvar", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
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
  // The seconds from a "dd/mm/yyyy hh:nn:ss" of Brasília to the moment in Brasília (UTC-3).
  static long SegundosAteAgoraEmBrasilia(const std::string& data) {
    std::tm tm{};
    if (std::sscanf(data.c_str(), "%d/%d/%d %d:%d:%d", &tm.tm_mday, &tm.tm_mon, &tm.tm_year, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec) != 6)
      return 1L << 30;
    tm.tm_mon -= 1;
    tm.tm_year -= 1900;
    return static_cast<long>(std::time(nullptr) - 3 * 3600 - timegm(&tm));
  }
  // Today in Brasília, "yyyy-mm-dd".
  static std::string HojeEmBrasilia() {
    const std::time_t t = std::time(nullptr) - 3 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char texto[16];
    std::strftime(texto, sizeof texto, "%Y-%m-%d", &tm);
    return texto;
  }
  static std::string Agora() {
    const std::time_t t = std::time(nullptr) - 3 * 3600 - 60;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char texto[32];
    std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &tm);
    return texto;
  }

};

// The README's CT-e from the status query to the cancellation, the DACTE printed, and the same CT-e
// found again after both programs restart.
TEST_F(CTeNaHomologacao, TheReadmeExampleTravelsTheWholeRoad) {
  // The form the service writes is the guide's, dated at the moment the service wrote it (in
  // Brasília time): a user who sends it as it stands sends a CT-e of today.
  std::string exemplo;
  for (char c : ReadFileBytes(servico.Exemplo("cte-exemplo.ini"))) exemplo += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::regex data_de_emissao("\r\ndhEmi=([^\r]*)\r\n");
  std::smatch emitido;
  ASSERT_TRUE(std::regex_search(exemplo, emitido, data_de_emissao)) << exemplo;
  EXPECT_LE(std::abs(SegundosAteAgoraEmBrasilia(emitido.str(1))), 600) << emitido.str(1);
  EXPECT_EQ(std::regex_replace(exemplo, data_de_emissao, "\r\ndhEmi=\r\n"),
            std::regex_replace(FormularioDoLeiame("cte.ini"), data_de_emissao, "\r\ndhEmi=\r\n"));

  const std::string status = Executar("CTE.StatusServico");
  EXPECT_EQ(Valor(status, "CStat"), "107") << status;

  const std::string envio = Executar("CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)");
  ASSERT_TRUE(envio.starts_with("OK: Autorizado o uso do CT-e\r\n")) << envio;
  EXPECT_EQ(ComoResponde(envio, Valor(envio, "CStat")), RespostaDocumentada("CTE", "a CT-e authorised"));
  EXPECT_NE(envio.find("\r\n[CTE781]\r\n"), std::string::npos) << envio;
  const std::string chave = Valor(envio, "ChaveCTe"), nProt = Valor(envio, "NProt");
  ASSERT_TRUE(ConferenciaDFe::ChaveValida(chave)) << envio;
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(20, 2), "57");
  EXPECT_EQ(nProt.size(), 15u) << envio;
  const std::string arquivo = Valor(envio, "Arquivo");
  EXPECT_EQ(arquivo, (monitor / "Logs" / (chave + "-cte.xml")).string());
  EXPECT_NE(ReadFileBytes(arquivo).find("<nProt>" + nProt + "</nProt>"), std::string::npos) << arquivo;
  // The CT-e authorised is of today, with the shop's offset.
  EXPECT_NE(ReadFileBytes(arquivo).find("<dhEmi>" + HojeEmBrasilia()), std::string::npos) << arquivo;

  // Correction letters in turn: 1, the same again refused, then 2.
  EXPECT_NE(Corrigir(chave, "1").find("\r\ncStat=135\r\n"), std::string::npos);
  const std::string repetida = Corrigir(chave, "1");
  EXPECT_EQ(repetida, "ERRO: Rejeicao: Duplicidade de Evento");
  EXPECT_EQ(ComoResponde(repetida, Valor(repetida, "CStat")),
            RespostaDocumentada("CTE", "the same correction letter sent again"));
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

  // Every exchange file saved as ".xml" (the compressed send's among them) is XML a parser with
  // namespaces reads.
  size_t xmls = 0;
  for (const auto& e : fs::recursive_directory_iterator(monitor / "Logs")) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    ++xmls;
    const std::string bytes = ReadFileBytes(e.path());
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    EXPECT_TRUE(doc != nullptr && ctxt->wellFormed && ctxt->nsWellFormed) << e.path() << ": " << bytes.substr(0, 120);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
  }
  EXPECT_GE(xmls, 4u);

  // Both programs again: the service keeps what it authorised and registered.
  PararTudo();
  IniciarTudo();
  const std::string de_novo = Executar("CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)");
  EXPECT_EQ(Valor(de_novo, "CStat"), "204") << de_novo;
  EXPECT_EQ(ComoResponde(de_novo, Valor(de_novo, "CStat")),
            RespostaDocumentada("CTE", "the same CT-e sent again after its authorisation"));
  EXPECT_NE(Valor(de_novo, "XMotivo").find("[nProt:" + nProt + "]"), std::string::npos) << de_novo;
  const std::string outra_vez = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_TRUE(outra_vez.starts_with("ERRO: ")) << outra_vez;
  // Protocol numbers go on rising after the restart.
  const std::string seguinte = EnviarCTe({{"nCT", "782"}});
  EXPECT_EQ(Valor(seguinte, "CStat"), "100") << seguinte;
  EXPECT_GT(Valor(seguinte, "NProt"), Valor(cancelamento, "NProt")) << seguinte;
}

// The processed CT-e events the monitor kept in its documents folder, by file.
std::map<std::string, std::string> EventosGuardados(const fs::path& documentos) {
  std::map<std::string, std::string> eventos;
  if (!fs::exists(documentos)) return eventos;
  for (const auto& e : fs::recursive_directory_iterator(documentos))
    if (e.path().filename().string().ends_with("-procEventoCTe.xml")) eventos[e.path().string()] = ReadFileBytes(e.path());
  return eventos;
}

// Each registered event is kept in a file of its own, named after the event, in the documents
// folder: a letter and then the cancellation of one CT-e leave both, and the file the letter's
// answer names still holds the letter with its protocol after the cancellation.
TEST_F(CTeNaHomologacao, EachRegisteredEventIsKeptInAFileOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(SalvarRespostas());
  const std::string envio = EnviarCTe({{"nCT", "911"}});
  ASSERT_EQ(Valor(envio, "CStat"), "100") << envio;
  const std::string chave = Valor(envio, "ChaveCTe");

  const std::string carta = Corrigir(chave, "1");
  ASSERT_EQ(Valor(carta, "cStat"), "135") << carta;
  // The answer's first line names the file.
  ASSERT_TRUE(carta.starts_with("OK: Arquivo=")) << carta;
  const std::string arquivo_carta = carta.substr(12, carta.find("\r\n") - 12);
  EXPECT_TRUE(arquivo_carta.starts_with((monitor / "NFs").string())) << carta;
  EXPECT_TRUE(arquivo_carta.ends_with("110110" + chave + "001-procEventoCTe.xml") ||
              arquivo_carta.ends_with("110110" + chave + "01-procEventoCTe.xml"))
      << carta;

  const std::string cancelamento = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  ASSERT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;

  const std::map<std::string, std::string> eventos = EventosGuardados(monitor / "NFs");
  ASSERT_EQ(eventos.size(), 2u);
  ASSERT_TRUE(eventos.contains(arquivo_carta)) << arquivo_carta;
  const std::string& letra = eventos.at(arquivo_carta);
  EXPECT_NE(letra.find("<tpEvento>110110</tpEvento>"), std::string::npos) << letra;
  EXPECT_NE(letra.find("<nProt>" + Valor(carta, "nProt") + "</nProt>"), std::string::npos) << letra;
  EXPECT_NE(letra.find("<cStat>135</cStat>"), std::string::npos) << letra;
  EXPECT_NE(letra.find("<Signature"), std::string::npos) << letra;
  for (const auto& [arquivo, xml] : eventos) {
    if (arquivo == arquivo_carta) continue;
    EXPECT_NE(xml.find("<procEventoCTe"), std::string::npos) << arquivo;
    EXPECT_NE(xml.find("<tpEvento>110111</tpEvento>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<nProt>" + Valor(cancelamento, "NProt") + "</nProt>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<chCTe>" + chave + "</chCTe>"), std::string::npos) << xml;
  }
}

// A CT-e cancelled through the monitor prints as cancelled later from its authorised file, by the
// cancellation the monitor kept for its key; another CT-e prints valid, also with the first one's
// cancellation put under its own name. A kept file of its name that does not read leaves the print
// valid, and the answer says which file could not be looked at.
TEST_F(CTeNaHomologacao, ACTeCancelledThroughTheMonitorPrintsCancelledFromItsFile) {
  ASSERT_NO_FATAL_FAILURE(SalvarRespostas());
  const std::string cancelado = EnviarCTe({{"nCT", "941"}}), valido = EnviarCTe({{"nCT", "942"}});
  ASSERT_EQ(Valor(cancelado, "CStat"), "100") << cancelado;
  ASSERT_EQ(Valor(valido, "CStat"), "100") << valido;
  const std::string chave = Valor(cancelado, "ChaveCTe"), outra = Valor(valido, "ChaveCTe");
  const std::string cancelamento = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  ASSERT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;
  fs::path guardado;
  for (const auto& [arquivo, xml] : EventosGuardados(monitor / "NFs"))
    if (fs::path(arquivo).filename().string().starts_with("110111" + chave)) guardado = arquivo;
  ASSERT_FALSE(guardado.empty());

  const auto imprimir = [&](const std::string& arquivo) {
    const orvo::testing::CommandExchange r = monitor.Command("CTE.ImprimirDACTe(" + Aspas(arquivo) + ")");
    EXPECT_EQ(r.Previews.size(), 1u) << Texto(r.Answer);
    if (r.Previews.empty()) return std::make_pair(Texto(r.Answer), std::string());
    return std::make_pair(Texto(r.Answer), r.Previews[0].Pdf);
  };
  const auto [resposta, pdf] = imprimir(Valor(cancelado, "Arquivo"));
  if (const char* copia = std::getenv("ORVO_DACTE_CANCELADO_PDF")) WriteFileBytes(copia, pdf);
  const std::string dacte = TextoDoPdf(pdf);
  EXPECT_EQ(resposta, "OK: Dacte Impresso com sucesso");
  EXPECT_NE(dacte.find("CT-e CANCELADO"), std::string::npos) << dacte;

  const fs::path outro_nome = guardado.parent_path() / ("110111" + outra + "001-procEventoCTe.xml");
  const fs::path ilegivel = guardado.parent_path() / ("110111" + outra + "002-procEventoCTe.xml");
  const struct {
    const char* caso;
    std::function<void()> preparar;
    std::string aviso;  // what the answer says after its success
  } casos[] = {
      {"no kept cancellation", [] {}, ""},
      {"the other CT-e's cancellation under its name", [&] { fs::copy_file(guardado, outro_nome); }, ""},
      {"a kept file of its name cut short",
       [&] { WriteFileBytes(ilegivel, "<procEventoCTe><retEventoCTe><infEvento><tpEvento>110111"); },
       "\r\nAviso: Evento salvo do CT-e " + outra + " ilegível, a situação impressa não o considera: " +
           ilegivel.string() + ": "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    c.preparar();
    const auto [texto, pdf_valido] = imprimir(Valor(valido, "Arquivo"));
    const std::string impresso = TextoDoPdf(pdf_valido);
    if (c.aviso.empty())
      EXPECT_EQ(texto, "OK: Dacte Impresso com sucesso");
    else
      EXPECT_TRUE(texto.starts_with("OK: Dacte Impresso com sucesso" + c.aviso)) << texto;
    EXPECT_EQ(impresso.find("CANCELADO"), std::string::npos) << impresso;
    EXPECT_NE(impresso.find(Valor(valido, "NProt")), std::string::npos) << impresso;
  }
}

// An event goes by its own key whatever CT-e an earlier command left loaded: a letter for a CT-e
// sent before another, and its cancellation after another CT-e was read, are registered as on a
// new run.
TEST_F(CTeNaHomologacao, AnEventDoesNotDependOnTheCTeAnEarlierCommandLoaded) {
  const std::string a = EnviarCTe({{"nCT", "921"}});
  ASSERT_EQ(Valor(a, "CStat"), "100") << a;
  const std::string b = EnviarCTe({{"nCT", "922"}});
  ASSERT_EQ(Valor(b, "CStat"), "100") << b;
  const std::string chave = Valor(a, "ChaveCTe");

  const std::string carta = Corrigir(chave, "1");
  EXPECT_EQ(Valor(carta, "cStat"), "135") << carta;
  EXPECT_EQ(Valor(carta, "chCTe"), chave) << carta;

  ASSERT_TRUE(Executar("CTE.LerCTe(" + Aspas(Valor(b, "Arquivo")) + ")").starts_with("OK: [ide]"));
  const std::string cancelamento = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;
  EXPECT_EQ(Valor(cancelamento, "ChCTe"), chave) << cancelamento;

  // A cancellation by the event form without the issuer or the protocol, while a third CT-e is
  // loaded: the issuer comes from the key, the protocol from the authority.
  const std::string c = EnviarCTe({{"nCT", "923"}});
  ASSERT_EQ(Valor(c, "CStat"), "100") << c;
  const std::string outra = Valor(b, "ChaveCTe");
  const std::string formulario = "[EVENTO]\r\nidLote=1\r\n[EVENTO001]\r\nchCTe=" + outra +
                                 "\r\ncOrgao=35\r\ndhEvento=" + Agora() +
                                 "\r\ntpEvento=110111\r\nnSeqEvento=1\r\nxJust=Erro de digitacao no valor do frete\r\n";
  const std::string pelo_formulario = Executar("CTE.EnviarEvento(" + Formulario(formulario, "can-cte.ini") + ")");
  EXPECT_EQ(Valor(pelo_formulario, "cStat"), "135") << pelo_formulario;
  EXPECT_EQ(Valor(pelo_formulario, "chCTe"), outra) << pelo_formulario;
  EXPECT_EQ(Valor(pelo_formulario, "tpEvento"), "110111") << pelo_formulario;
}

// The INI "CTE.LerCTe" writes of an authorised CT-e goes back through "CTE.CriarEnviarCTe": the
// CEPs keep their eight digits and the issuer's tax regime is there, so another number of it is
// authorised.
TEST_F(CTeNaHomologacao, TheIniReadFromACTeIsSentBackAndAuthorised) {
  const std::string envio = EnviarCTe({{"nCT", "931"}});
  ASSERT_EQ(Valor(envio, "CStat"), "100") << envio;
  const std::string lido = Executar("CTE.LerCTe(" + Aspas(Valor(envio, "Arquivo")) + ")");
  ASSERT_TRUE(lido.starts_with("OK: [ide]")) << lido;
  const std::string ini = lido.substr(4);
  for (const char* trecho : {"\r\n[emit]\r\n", "\r\nCRT=3\r\n", "\r\nCEP=01302000\r\n", "\r\nCEP=01310100\r\n"})
    EXPECT_NE(ini.find(trecho), std::string::npos) << trecho << "\n" << ini;

  const std::string de_novo = Executar("CTE.CriarEnviarCTe(" + Formulario(Trocar(ini, {{"nCT", "932"}}), "lido.ini") + ",1)");
  ASSERT_EQ(Valor(de_novo, "CStat"), "100") << de_novo;
  const std::string xml = ReadFileBytes(Valor(de_novo, "Arquivo"));
  EXPECT_NE(xml.find("<CEP>01302000</CEP>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<CRT>3</CRT>"), std::string::npos) << xml;
}

// Each refusal the monitor can send, answered with the authority's code: in the answer's lines,
// or, where the answer is the reason alone ("ERRO: Rejeicao: ..."), in the reply the monitor saved.
// The cases follow the order of a day's work.
// An authority's reply with a field that is no value of its type is a failure naming the field in
// the reply's own group: the status, and a send whose authorisation reply does not read, answered
// as no success.
TEST_F(CTeNaHomologacao, AReplyWithAFieldThatDoesNotReadIsAFailureNamingIt) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const std::string ilegivel = "ERRO: Resposta do serviço ilegível: ";
  WriteFileBytes(alteradas, "/CTeStatusServico cStat 1O7\n");
  EXPECT_EQ(Executar("CTE.StatusServico"), ilegivel + R"(Campo <retConsStatServCTe/cStat> com conteúdo inválido: "1O7")");
  WriteFileBytes(alteradas, "/CTeRecepcaoSinc cStat 1O0\n");
  const std::string envio = Executar("CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)");
  EXPECT_TRUE(envio.starts_with(ilegivel)) << envio;
  // The field is named in the reply's own group.
  EXPECT_NE(envio.find(R"(Campo <retCTe/cStat> com conteúdo inválido: "1O0")"), std::string::npos) << envio;
  EXPECT_EQ(Valor(envio, "NProt"), "") << envio;
  // An authorisation that names no protocol number or no digest is none.
  const struct {
    const char* alteracao;
    const char* esperado;
  } casos[] = {
      {"/CTeRecepcaoSinc nProt ", R"(Campo <infProt/nProt> com conteúdo inválido: "")"},
      {"/CTeRecepcaoSinc digVal ", R"(Campo <infProt/digVal> com conteúdo inválido: "")"},
  };
  int nCT = 921;
  for (const auto& c : casos) {
    WriteFileBytes(alteradas, std::string(c.alteracao) + "\n");
    EXPECT_EQ(EnviarCTe({{"nCT", std::to_string(nCT++)}}), ilegivel + c.esperado) << c.alteracao;
  }
  // Another document's digest: the authorisation is of another content than the one sent.
  WriteFileBytes(alteradas, "/CTeRecepcaoSinc digVal QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUE=\n");
  const std::string outro = EnviarCTe({{"nCT", std::to_string(nCT++)}});
  EXPECT_TRUE(outro.starts_with("ERRO: DigestValue do documento ")) << outro;
  EXPECT_NE(outro.find(" não confere."), std::string::npos) << outro;
  EXPECT_EQ(Valor(outro, "NProt"), "") << outro;
  fs::remove(alteradas);
  EXPECT_EQ(Valor(Executar("CTE.StatusServico"), "CStat"), "107");
}

// A reply about another document or event is a failure naming both through the program as a user
// sends it: a CT-e sent again (the authority refuses the duplicate) whose refusal names another
// key, and the correction letter and the cancellation registered for another key. No answer gives
// the other's status or reason as this one's. A refusal that names no key (this service's event
// refusals) is the authority's answer to ours.
TEST_F(CTeNaHomologacao, AReplyAboutAnotherDocumentOrEventIsAFailureNamingBoth) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const std::string sobre = "ERRO: Resposta do serviço sobre ";
  const std::string primeiro = EnviarCTe({{"nCT", "911"}});
  ASSERT_EQ(Valor(primeiro, "CStat"), "100") << primeiro;
  const std::string chave = Valor(primeiro, "ChaveCTe");
  const std::string outra = ChaveCerta(chave.substr(0, 25) + "000000999" + chave.substr(34, 9));

  WriteFileBytes(alteradas, "/CTeRecepcaoSinc chCTe " + outra + "\n");
  EXPECT_EQ(EnviarCTe({{"nCT", "911"}}), sobre + "outro documento: chave " + outra + ", enviada " + chave);

  WriteFileBytes(alteradas, "/CTeRecepcaoEvento chCTe " + outra + "\n");
  EXPECT_EQ(Corrigir(chave, "1"), sobre + "outro evento: evento 110110 nº 1 da chave " + outra +
                                      ", enviado evento 110110 nº 1 da chave " + chave);
  EXPECT_EQ(Corrigir(chave, "1"), "ERRO: Rejeicao: Duplicidade de Evento") << "registered by the service all the same";
  const std::string cancelar = "CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)";
  EXPECT_EQ(Executar(cancelar), sobre + "outro evento: evento 110111 nº 1 da chave " + outra +
                                    ", enviado evento 110111 nº 1 da chave " + chave);
  EXPECT_EQ(Executar(cancelar), "ERRO: Rejeicao: CT-e ja esta cancelado na base de dados da SEFAZ");
  fs::remove(alteradas);
}

TEST_F(CTeNaHomologacao, RefusalsThroughTheMonitorCarryTheAuthorityCodes) {
  ASSERT_NO_FATAL_FAILURE(SalvarRespostas());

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

// The access key's check digit (modulo 11 of the first 43 characters, each weighing its code less
// that of '0'), and the capital letters a CNPJ may hold in its place in the key.
TEST(ChaveDeAcesso, CheckDigitOfDigitsAndOfAnAlphanumericCnpj) {
  const std::string numerica = ChaveCerta("3521021122233300018157001000000781174640125");
  const std::string alfanumerica = ChaveCerta("35210212ABC34501DE5700100000078117464012500");
  const std::string errada = numerica.substr(0, 43) + std::to_string((numerica[43] - '0' + 1) % 10);
  const struct {
    std::string chave;
    bool cnpj_alfanumerico, valida;
  } casos[] = {
      {numerica, false, true},
      {numerica, true, true},
      {errada, false, false},
      {numerica.substr(0, 43), false, false},
      {alfanumerica, true, true},
      {alfanumerica, false, false},
      // letters only where the CNPJ lies, and capitals only
      {ChaveCerta("3A21021122233300018157001000000781174640125"), true, false},
      {ChaveCerta("35210212abc34501DE5700100000078117464012500"), true, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ConferenciaDFe::ChaveValida(c.chave, c.cnpj_alfanumerico), c.valida) << c.chave << " " << c.cnpj_alfanumerico;
  // Digits worked by hand: weights 2 to 9 from the right, 'A' as 17 and 'B' as 18; a remainder
  // below 2 gives 0. And the key of the README's NF-e correction letter.
  EXPECT_EQ(ConferenciaDFe::DigitoDaChave("12"), 4);   // 2*2 + 1*3 = 7
  EXPECT_EQ(ConferenciaDFe::DigitoDaChave("AB"), 1);   // 18*2 + 17*3 = 87, 87 % 11 = 10
  EXPECT_EQ(ConferenciaDFe::DigitoDaChave("6"), 0);    // 6*2 = 12, 12 % 11 = 1
  EXPECT_TRUE(ConferenciaDFe::ChaveValida("35261211222333000181550010000000011000000018"));
}

// ---- Sent by hand: what the monitor never sends -----------------------------------------------

// The authority in the test's process on a stand-in of its own, sent documents and events by hand
// (curl with the test company's client certificate): documents of every model made and signed by
// the CT-e component, changed and signed again by xmlsec1 where a case needs a sound signature.
class CTeRecusadoAMao : public ::testing::Test {
 protected:
  // The document of that INI text of the test company, generated and signed by the component.
  std::string Assinado(const std::string& texto) {
    orvo::cte::TOrvoCTe componente;
    orvo::dfe::teste::PrepararAssinaturaDeTeste(componente.Configuracoes());
    EXPECT_TRUE(componente.Conhecimentos().LoadFromIni(cteteste::DaEmpresa(texto)));
    componente.Conhecimentos().GerarCTe();
    componente.Conhecimentos().Assinar();
    std::string xml = componente.Conhecimentos().Items(0)->XMLAssinado();
    if (xml.starts_with("<?xml")) xml = xml.substr(xml.find("?>") + 2);
    return xml;
  }

  // The document signed again by xmlsec1 over its element `elemento` (infCte, infEvento) with the
  // test company's key and certificate, or the key and certificate files given.
  std::string Reassinar(std::string xml, const std::string& elemento = "infCte",
                        const fs::path& chave = TestPkiDir() / "company.key",
                        const fs::path& certificado = TestPkiDir() / "company.pem") {
    return ReassinarComXmlsec(std::move(xml), "http://www.portalfiscal.inf.br/cte", elemento, dir.path(), chave, certificado);
  }

  // The status and reason the service answers to the payload, sent to the service as the monitor
  // sends it (compressed, gzip in Base64, where `comprimir`): those of the element `item` (the
  // protocol, the event's result) when the answer has one, else the answer's own.
  std::string Enviar(const std::string& servico, const std::string& wsdl, const std::string& dados,
                     const std::string& item = "", bool comprimir = false) {
    const std::string corpo = comprimir ? foundation::EncodeBase64(foundation::ComprimirTextoGZip(dados)) : dados;
    std::string resposta = PostarComCertificado(autoridade->Url(servico), "cteDadosMsg",
                                                "http://www.portalfiscal.inf.br/cte/wsdl/" + wsdl, corpo, dir.path());
    if (const size_t i = item.empty() ? std::string::npos : resposta.find("<" + item); i != std::string::npos)
      resposta = resposta.substr(i);
    std::smatch m;
    ultimo_nProt.clear();
    if (std::regex_search(resposta, m, std::regex("<nProt>(\\d+)</nProt>"))) ultimo_nProt = m.str(1);
    return std::regex_search(resposta, m, std::regex("<cStat>(\\d+)</cStat><xMotivo>([^<]*)<"))
               ? m.str(1) + " " + m.str(2)
               : "no answer";
  }
  std::string Autorizar(const std::string& documento, const std::string& servico = "CTeRecepcaoSinc",
                        const std::string& wsdl = "CTeRecepcaoSincV4") {
    return Enviar(servico, wsdl, documento, "protCTe", true);
  }
  std::string Consultar(const std::string& chave) {
    return Enviar("CTeConsultaProtocolo", "CTeConsultaV4",
                  "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                  "<xServ>CONSULTAR</xServ><chCTe>" + chave + "</chCTe></consSitCTe>");
  }

  // An event of the key signed by the test company: its type, sequence and detail (the element of
  // its kind), with those changes made before it is signed.
  std::string Evento(const std::string& chave, const std::string& tpEvento, int nSeq, const std::string& detalhe,
                     const std::vector<std::pair<std::string, std::string>>& trocas = {}) {
    char sequencia[4];
    std::snprintf(sequencia, sizeof sequencia, "%03d", nSeq);
    const std::string id = "ID" + tpEvento + chave + sequencia;
    std::string evento =
        "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento Id=\"" + id +
        "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" + chave +
        "</chCTe><dhEvento>2026-12-14T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>" +
        std::to_string(nSeq) + "</nSeqEvento><detEvento versaoEvento=\"4.00\">" + detalhe +
        "</detEvento></infEvento>" + AssinaturaAPreencher(id) + "</eventoCTe>";
    for (const auto& [de, para] : trocas) evento = std::regex_replace(evento, std::regex(de), para);
    return Reassinar(evento, "infEvento");
  }
  static std::string Cancelamento(const std::string& nProt) {
    return "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>" + nProt +
           "</nProt><xJust>Cancelamento de teste da homologacao</xJust></evCancCTe>";
  }
  static std::string Correcao() {
    return "<evCCeCTe><descEvento>Carta de Correcao</descEvento><infCorrecao><grupoAlterado>compl</grupoAlterado>"
           "<campoAlterado>xObs</campoAlterado><valorAlterado>Entrega pela manha</valorAlterado></infCorrecao>"
           "<xCondUso>A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a"
           " utilizacao de carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais"
           " relativos a prestacao de servico de transporte, desde que o erro nao esteja relacionado com: I - as"
           " variaveis que determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco,"
           " quantidade, valor da prestacao;II - a correcao de dados cadastrais que implique mudanca do emitente,"
           " tomador, remetente ou do destinatario;III - a data de emissao ou de saida.</xCondUso></evCCeCTe>";
  }
  std::string EnviarEvento(const std::string& evento) {
    return Enviar("CTeRecepcaoEvento", "CTeRecepcaoEventoV4", evento, "retEventoCTe");
  }
  static std::string Chave(const std::string& documento) {
    std::smatch m;
    return std::regex_search(documento, m, std::regex("Id=\"CTe(\\d{44})\"")) ? m.str(1) : std::string();
  }
  void Reiniciar() {
    autoridade.reset();
    autoridade = std::make_unique<HomologacaoCTe>(sefaz, registros.path());
  }

  TempDir dir, registros;
  TaxServiceStandIn sefaz;
  std::unique_ptr<HomologacaoCTe> autoridade = std::make_unique<HomologacaoCTe>(sefaz, registros.path());
  std::string ultimo_nProt;
};

// A CT-e changed by hand: each fault refused with the authority's code, nothing of it kept.
TEST_F(CTeRecusadoAMao, EachFaultOfTheDocumentHasItsCode) {
  const std::string base = Assinado(cteteste::TextoNormal(781));
  const std::string chave = Chave(base);
  ASSERT_TRUE(ConferenciaDFe::ChaveValida(chave)) << base;
  const std::string digito_errado = chave.substr(0, 43) + std::to_string((chave[43] - '0' + 1) % 10);
  // A certificate of its own, not issued by the test CA.
  const auto proprio = RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj '/CN=PROPRIO' -keyout '" +
                                  (dir / "proprio.key").string() + "' -out '" + (dir / "proprio.pem").string() + "'",
                                  true);
  ASSERT_EQ(proprio.status, 0) << proprio.output;
  // The issuer's address in another state than the document's (the state it is sent to).
  std::string outro_estado = base;
  const size_t uf = outro_estado.find("<UF>", outro_estado.find("<enderEmit>"));
  ASSERT_NE(uf, std::string::npos) << base;
  outro_estado.replace(uf + 4, 2, outro_estado.compare(uf + 4, 2, "PR") == 0 ? "SC" : "PR");

  const struct {
    const char* caso;
    std::string documento;
    std::string cStat;
  } casos[] = {
      {"sent to another state than that of its code",
       Reassinar(std::regex_replace(base, std::regex("<UFEnv>[A-Z]{2}</UFEnv>"), "<UFEnv>PR</UFEnv>")), "226"},
      {"the issuer's address in another state", Reassinar(outro_estado), "247"},
      {"changed after signing", std::regex_replace(base, std::regex("<xNome>[^<]*</xNome>"), "<xNome>OUTRO NOME</xNome>",
                                                  std::regex_constants::format_first_only),
       "297"},
      {"signed by a certificate of no trusted CA", Reassinar(base, "infCte", dir / "proprio.key", dir / "proprio.pem"),
       "297"},
      {"production environment", Reassinar(std::regex_replace(base, std::regex("<tpAmb>2</tpAmb>"), "<tpAmb>1</tpAmb>")),
       "252"},
      {"wrong check digit",
       Reassinar(std::regex_replace(std::regex_replace(base, std::regex(chave), digito_errado),
                                    std::regex("<cDV>\\d</cDV>"), "<cDV>" + digito_errado.substr(43) + "</cDV>")),
       "253"},
      {"key and number disagree", Reassinar(std::regex_replace(base, std::regex("<nCT>781</nCT>"), "<nCT>782</nCT>")),
       "502"},
      {"schema", Reassinar(std::regex_replace(base, std::regex("<CFOP>\\d+</CFOP>"), "")), "215"},
      {"the modal's data against its schema",
       Reassinar(std::regex_replace(base, std::regex("<RNTRC>\\d+</RNTRC>"), "<RNTRC>ABC</RNTRC>")), "215"},
      {"a CT-e to the CT-e OS service", "", "215"},
  };
  for (const auto& c : casos) {
    const std::string r = std::string(c.caso) == "a CT-e to the CT-e OS service"
                              ? Autorizar(base, "CTeRecepcaoOS", "CTeRecepcaoOSV4")
                              : Autorizar(c.documento);
    EXPECT_EQ(r.substr(0, 3), c.cStat) << c.caso << ": " << r;
  }
  // What is no CT-e at all: plain text, and Base64 that is no gzip.
  EXPECT_EQ(Enviar("CTeRecepcaoSinc", "CTeRecepcaoSincV4", "isto nao e um CT-e", "protCTe").substr(0, 3), "215");
  EXPECT_EQ(Enviar("CTeRecepcaoSinc", "CTeRecepcaoSincV4", "QUJDRA==", "protCTe").substr(0, 3), "215");
  // None was kept: the sound document is authorised afterwards, and the query finds it alone.
  EXPECT_EQ(Consultar(digito_errado).substr(0, 3), "236");
  EXPECT_EQ(Consultar(chave).substr(0, 3), "217");
  EXPECT_EQ(Autorizar(base).substr(0, 3), "100");
  EXPECT_EQ(Consultar(chave).substr(0, 3), "100");
}

// Every model of the CT-e authorised at its own service, protocol numbers distinct and rising,
// and found again after a restart, the numbering going on.
TEST_F(CTeRecusadoAMao, EveryModelIsAuthorisedAndKeptAcrossRestarts) {
  const struct {
    const char* modelo;
    std::string texto, servico, wsdl;
  } modelos[] = {
      {"CT-e", cteteste::TextoNormal(781), "CTeRecepcaoSinc", "CTeRecepcaoSincV4"},
      {"CT-e OS", cteteste::TextoCTeOS(), "CTeRecepcaoOS", "CTeRecepcaoOSV4"},
      {"GTV-e", cteteste::TextoGTVe(), "CTeRecepcaoGTVe", "CTeRecepcaoGTVeV4"},
      // (model 57 as the CT-e: another number, else the same key)
      {"simplified CT-e", std::regex_replace(cteteste::TextoSimplificado(), std::regex("\nnCT=781\n"), "\nnCT=785\n"),
       "CTeRecepcaoSimp", "CTeRecepcaoSimpV4"},
  };
  std::vector<std::string> chaves;
  std::string anterior;
  for (const auto& m : modelos) {
    const std::string documento = Assinado(m.texto);
    EXPECT_EQ(Autorizar(documento, m.servico, m.wsdl).substr(0, 3), "100") << m.modelo;
    EXPECT_GT(ultimo_nProt, anterior) << m.modelo;
    anterior = ultimo_nProt;
    chaves.push_back(Chave(documento));
  }
  Reiniciar();
  for (const std::string& chave : chaves) EXPECT_EQ(Consultar(chave).substr(0, 3), "100") << chave;
  EXPECT_EQ(Autorizar(Assinado(cteteste::TextoNormal(790))).substr(0, 3), "100");
  EXPECT_GT(ultimo_nProt, anterior);
}

// Events changed by hand, and the cancellation's term: a CT-e authorised more than 168 hours ago
// (its record changed on disk, read back at a restart) is no longer cancelled.
TEST_F(CTeRecusadoAMao, EachFaultOfAnEventHasItsCode) {
  const std::string documento = Assinado(cteteste::TextoNormal(781));
  const std::string chave = Chave(documento);
  ASSERT_EQ(Autorizar(documento).substr(0, 3), "100");
  const std::string nProt = ultimo_nProt;
  const std::string digito_errado = chave.substr(0, 43) + std::to_string((chave[43] - '0' + 1) % 10);

  const struct {
    const char* caso;
    std::string evento, cStat;
  } casos[] = {
      {"changed after signing",
       std::regex_replace(Evento(chave, "110110", 1, Correcao()), std::regex("Entrega pela manha"), "Entrega a tarde"),
       "297"},
      {"production environment", Evento(chave, "110110", 1, Correcao(), {{"<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>"}}), "252"},
      {"wrong check digit", Evento(digito_errado, "110110", 1, Correcao()), "236"},
      {"detail of no known kind", Evento(chave, "110110", 1, "<evDesconhecido><x>1</x></evDesconhecido>"), "215"},
      {"detail against its schema", Evento(chave, "110111", 1, Cancelamento("ABC")), "215"},
      {"cancellation with another protocol", Evento(chave, "110111", 1, Cancelamento("335260000009999")), "222"},
      {"correction letter 2 first", Evento(chave, "110110", 2, Correcao()), "636"},
      {"correction letter 1", Evento(chave, "110110", 1, Correcao()), "135"},
  };
  for (const auto& c : casos) EXPECT_EQ(EnviarEvento(c.evento).substr(0, 3), c.cStat) << c.caso;

  // Authorised eight days ago, as the record on disk says after a restart.
  autoridade.reset();
  for (const auto& e : fs::directory_iterator(registros.path())) {
    std::string registro = ReadFileBytes(e.path());
    if (registro.find("<nProt>" + nProt + "</nProt>") == std::string::npos) continue;
    const std::time_t oito_dias = std::time(nullptr) - 3 * 3600 - 8 * 24 * 3600;
    std::tm tm{};
    gmtime_r(&oito_dias, &tm);
    char quando[64];
    std::strftime(quando, sizeof quando, "<dhRecbto>%Y-%m-%dT%H:%M:%S-03:00</dhRecbto>", &tm);
    WriteFileBytes(e.path(), std::regex_replace(registro, std::regex("<dhRecbto>[^<]*</dhRecbto>"), quando));
  }
  Reiniciar();
  EXPECT_EQ(EnviarEvento(Evento(chave, "110111", 1, Cancelamento(nProt))).substr(0, 3), "220");
  EXPECT_EQ(Consultar(chave).substr(0, 3), "100");
}

}  // namespace
}  // namespace orvo::monitor::teste
