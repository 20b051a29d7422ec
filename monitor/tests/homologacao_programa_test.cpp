// The whole NF-e road on one machine, as a new user walks it with the README: the local
// homologation service (the program of `make sefaz-teste`) and the monitor program on the
// settings the service prints; the README's example forms sent, authorised, queried, corrected,
// cancelled and printed; the service restarted with what it authorised kept. And the service's
// refusals, each answered with the authority's code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "monitor/tests/descargas_programa_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/homologacao_nfe.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::HomologacaoNFe;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

class HomologacaoPrograma : public ProgramasNaHomologacao {};

// The README's example from the first status query to the cancellation, and the same documents
// found again after both programs restart.
TEST_F(HomologacaoPrograma, TheReadmeExampleTravelsTheWholeRoad) {
  const std::string status = Executar("NFE.StatusServico");
  EXPECT_EQ(Valor(status, "CStat"), "107") << status;

  // The NFC-e names its city without a code, and the program folder has no city lists.
  ASSERT_FALSE(fs::exists(monitor / "MunIBGE"));
  const orvo::testing::CommandExchange nfce =
      monitor.Command("NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfce.ini"), "nfce.ini") + ",1,1)");
  const std::string resposta_nfce = Texto(nfce.Answer);
  ASSERT_NE(resposta_nfce.find("\r\nCStat=100\r\n"), std::string::npos) << resposta_nfce;
  EXPECT_EQ(ComoResponde(resposta_nfce, Valor(resposta_nfce, "CStat")), RespostaDocumentada("NFE", "an NFC-e authorised"));
  const std::string chave_nfce = Valor(resposta_nfce, "ChNFe");
  ASSERT_EQ(chave_nfce.size(), 44u) << resposta_nfce;
  EXPECT_EQ(chave_nfce.substr(20, 2), "65");
  ASSERT_EQ(nfce.Jobs.size(), 1u) << "the NFC-e receipt printed";
  // (in homologation the first item's description is the environment's notice)
  EXPECT_NE(TextoDoPdf(nfce.Jobs[0].Pdf).find("ACUCAR CRISTAL"), std::string::npos);
  const fs::path xml_nfce = Procurar(monitor.Folder(), chave_nfce + "-nfe.xml");
  ASSERT_FALSE(xml_nfce.empty());
  EXPECT_NE(ReadFileBytes(xml_nfce).find("<cMun>3509502</cMun>"), std::string::npos) << "Campinas/SP";
  // The answer at once carries the protocol and digest the authorised document holds.
  const std::string nProt = Valor(resposta_nfce, "NProt"), digVal = Valor(resposta_nfce, "DigVal");
  EXPECT_EQ(nProt.size(), 15u) << resposta_nfce;
  EXPECT_FALSE(digVal.empty()) << resposta_nfce;
  EXPECT_NE(ReadFileBytes(xml_nfce).find("<nProt>" + nProt + "</nProt><digVal>" + digVal + "</digVal>"), std::string::npos);

  const std::string resposta_nfe =
      Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ",2)");
  ASSERT_NE(resposta_nfe.find("\r\nCStat=100\r\n"), std::string::npos) << resposta_nfe;
  const std::string chave_nfe = Valor(resposta_nfe, "ChNFe");
  ASSERT_EQ(chave_nfe.size(), 44u) << resposta_nfe;
  const fs::path xml_nfe = Procurar(monitor.Folder(), chave_nfe + "-nfe.xml");
  ASSERT_FALSE(xml_nfe.empty());
  // Its two instalments are the bill's duplicates.
  EXPECT_NE(ReadFileBytes(xml_nfe).find("<vDup>127.50</vDup></dup><dup><nDup>002</nDup>"), std::string::npos);

  // The DANFE and the NFC-e receipt as PDF files.
  for (const auto& [xml, trecho] : {std::pair{xml_nfe, std::string("DANFE")}, std::pair{xml_nfce, std::string("ACUCAR CRISTAL")}}) {
    const std::string pdf = Executar("NFE.ImprimirDANFePDF(" + Aspas(xml.string()) + ")");
    ASSERT_TRUE(pdf.starts_with("OK: Arquivo criado em: ")) << pdf;
    const std::string arquivo = pdf.substr(std::string("OK: Arquivo criado em: ").size());
    EXPECT_NE(TextoDoPdf(ReadFileBytes(arquivo)).find(trecho), std::string::npos) << arquivo;
  }

  const std::string consulta = Executar("NFE.ConsultarNFe(" + chave_nfe + ")");
  EXPECT_EQ(Valor(consulta, "CStat"), "100") << consulta;

  std::string carta = FormularioDoLeiame("cce.ini");
  carta = std::regex_replace(carta, std::regex("chNFe=\\d+"), "chNFe=" + chave_nfe);
  const std::string correcao = Executar("NFE.CartaDeCorrecao(" + Formulario(carta, "cce.ini") + ")");
  EXPECT_NE(correcao.find("\r\ncStat=135\r\n"), std::string::npos) << correcao;

  const std::string cancelamento = Executar("NFE.CancelarNFe(" + chave_nfce + ",\"Erro de digitacao no valor\")");
  EXPECT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;
  const std::string cancelada = Executar("NFE.ConsultarNFe(" + chave_nfce + ")");
  EXPECT_EQ(Valor(cancelada, "CStat"), "101") << cancelada;
  EXPECT_EQ(ComoResponde(cancelada, Valor(cancelada, "CStat")), RespostaDocumentada("NFE", "a cancelled NFC-e queried"));

  // Both programs again: the service keeps what it authorised and registered.
  PararTudo();
  IniciarTudo();
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave_nfe + ")"), "CStat"), "100");
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave_nfce + ")"), "CStat"), "101");
  // The same number again is a duplicate the service remembers.
  const std::string de_novo =
      Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ",3)");
  // It is answered with the document the service holds: its key, status and protocol.
  EXPECT_EQ(Valor(de_novo, "ChNFe"), chave_nfe) << de_novo;
  EXPECT_EQ(Valor(de_novo, "CStat"), "100") << de_novo;
  EXPECT_EQ(ComoResponde(de_novo, Valor(de_novo, "CStat")),
            RespostaDocumentada("NFE", "the same NF-e number sent again after its authorisation"));
}

// The guide's correction letter sent as it stands, its example key never authorised: the batch is
// accepted and the event refused by the authority, with the answer the guide shows.
TEST_F(HomologacaoPrograma, TheGuidesCorrectionLetterOfAnUnknownKeyIsAnsweredAsTheGuideShows) {
  const std::string resposta = Executar("NFE.CartaDeCorrecao(" + Formulario(FormularioDoLeiame("cce.ini"), "cce.ini") + ")");
  ASSERT_TRUE(resposta.starts_with("OK: ")) << resposta;
  const size_t evento = resposta.find("\r\n[EVENTO001]\r\n");
  ASSERT_NE(evento, std::string::npos) << resposta;
  const std::string secao = resposta.substr(evento);
  EXPECT_EQ(Valor(secao, "cStat"), "217") << resposta;
  EXPECT_EQ(ComoResponde(resposta, Valor(secao, "cStat")),
            RespostaDocumentada("NFE", "a correction letter of a key the authority does not hold"));
  const std::string guia = ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "nfe-nfce.md");
  EXPECT_NE(guia.find("`xMotivo=" + Valor(secao, "xMotivo") + "`"), std::string::npos)
      << "the guide shows the event's refusal as the program answers it: " << secao;
}

// An event goes by its own key whatever NF-e an earlier command loaded: after NF-e 2 is sent, a
// correction letter and a cancellation of NF-e 1 are registered as on a fresh monitor; the
// cancellation, without the issuer or the protocol in its form, takes the issuer from the key and
// the protocol from the authority.
TEST_F(HomologacaoPrograma, AnEventOfOneNFeIsSentAfterAnotherWasLoaded) {
  const auto enviar = [&](int numero) {
    const std::string form = std::regex_replace(FormularioDoLeiame("nfe.ini"), std::regex("\r\nNumero=1\r\n"),
                                                "\r\nNumero=" + std::to_string(numero) + "\r\n");
    const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(form, "nfe.ini") + "," + std::to_string(numero) + ")");
    EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
    return Valor(resposta, "ChNFe");
  };
  const std::string primeira = enviar(1);
  ASSERT_EQ(primeira.size(), 44u);
  const std::string segunda = enviar(2);
  ASSERT_EQ(segunda.size(), 44u);

  const std::string carta = std::regex_replace(FormularioDoLeiame("cce.ini"), std::regex("chNFe=\\d+"), "chNFe=" + primeira);
  const std::string correcao = Executar("NFE.CartaDeCorrecao(" + Formulario(carta, "cce.ini") + ")");
  EXPECT_NE(correcao.find("\r\ncStat=135\r\n"), std::string::npos) << correcao;

  // Printing the second loads it again.
  const fs::path xml_segunda = Procurar(monitor.Folder(), segunda + "-nfe.xml");
  ASSERT_FALSE(xml_segunda.empty());
  ASSERT_TRUE(Executar("NFE.ImprimirDANFePDF(" + Aspas(xml_segunda.string()) + ")").starts_with("OK: "));
  const std::string cancelamento = "[EVENTO]\r\nidLote=7\r\n[EVENTO001]\r\nchNFe=" + primeira +
                                   "\r\ncOrgao=35\r\ntpEvento=110111\r\nxJust=Erro de digitacao no valor\r\n";
  const std::string cancelada = Executar("NFE.EnviarEvento(" + Formulario(cancelamento, "cancelamento.ini") + ")");
  EXPECT_NE(cancelada.find("\r\ncStat=135\r\n"), std::string::npos) << cancelada;
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + primeira + ")"), "CStat"), "101");
}

// The other services through the program: a batch sent for later processing and its receipt,
// number voiding, the register query and the distribution of what the service holds.
TEST_F(HomologacaoPrograma, TheOtherServicesAnswerThroughTheProgram) {
  // The README's forms are sound: the writer finds nothing to alert about (a check digit...).
  const std::string nfce = Executar("NFE.CriarNFe(" + Formulario(FormularioDoLeiame("nfce.ini"), "nfce.ini") + ")");
  EXPECT_TRUE(nfce.starts_with("OK: ")) << nfce;
  EXPECT_EQ(nfce.find("Alertas:"), std::string::npos) << nfce;
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  EXPECT_EQ(criada.find("Alertas:"), std::string::npos) << criada;
  const std::string arquivo = criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos
                                                                                          : criada.find("\r\n") - 4);
  const std::string enviada = Executar("NFE.EnviarNFe(" + Aspas(arquivo) + ",5)");
  EXPECT_NE(enviada.find("\r\nCStat=100\r\n"), std::string::npos) << enviada;
  const std::string recibo = Valor(enviada, "NRec");
  ASSERT_FALSE(recibo.empty()) << enviada;
  const std::string pelo_recibo = Executar("NFE.ReciboNFe(" + recibo + ")");
  EXPECT_NE(pelo_recibo.find("\r\nCStat=100\r\n"), std::string::npos) << pelo_recibo;

  const std::string inutilizar = "NFE.InutilizarNFe(11222333000181,\"Numeracao pulada por falha no sistema\",26,55,1,50,60)";
  const std::string inutilizada = Executar(inutilizar);
  EXPECT_EQ(Valor(inutilizada, "CStat"), "102") << inutilizada;
  const std::string de_novo = Executar(inutilizar);
  EXPECT_EQ(de_novo, "ERRO: Rejeicao: Uma NF-e da faixa ja esta inutilizada na Base de dados da SEFAZ");
  EXPECT_EQ(ComoResponde(de_novo, Valor(de_novo, "CStat")), RespostaDocumentada("NFE", "a number range voided again"));
  // A range whose first number is above its last is refused, as the authority refuses it.
  const std::string invertida =
      Executar("NFE.InutilizarNFe(11222333000181,\"Numeracao pulada por falha no sistema\",26,55,1,80,70)");
  EXPECT_EQ(invertida, "ERRO: Rejeicao: A faixa inicial e maior que a faixa final");

  const std::string cadastro = Executar("NFE.ConsultaCadastro(SP,11222333000181)");
  EXPECT_EQ(Valor(cadastro, "cStat"), "111") << cadastro;
  EXPECT_EQ(Valor(cadastro, "CNPJ"), "11222333000181") << cadastro;

  const std::string distribuicao = Executar("NFE.PesquisarNFes(35,11222333000181,0)");
  // The document authorised above, distributed with its number.
  EXPECT_EQ(Valor(distribuicao, "chNFe"), Valor(enviada, "ChNFe")) << distribuicao;
  EXPECT_EQ(Valor(distribuicao, "NSU"), "000000000000001") << distribuicao;
}

// An NFC-e whose payments fall short of its total is refused, as the authority refuses it (767),
// and nothing is kept as authorised; paid in full, the same note is authorised.
TEST_F(HomologacaoPrograma, AnNFCePaidBelowItsTotalIsRefused) {
  const struct {
    const char* pagamento;
    const char* numero;
    const char* cstat;
  } casos[] = {{"vPag=30,00", "301", "767"}, {"vPag=35,50", "302", "100"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pagamento);
    std::string form = std::regex_replace(FormularioDoLeiame("nfce.ini"), std::regex("\r\nvPag=35,50"),
                                          std::string("\r\n") + c.pagamento);
    form = std::regex_replace(form, std::regex("\r\nNumero=1\r\n"), std::string("\r\nNumero=") + c.numero + "\r\n");
    const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(form, "nfce.ini") + ",1)");
    EXPECT_EQ(Valor(resposta, "CStat"), c.cstat) << resposta;
  }
}

// The README's NFC-e on a machine without a printer: sent with printing, it is authorised and the
// answer ends with the print error; sent without, it is authorised quietly, and its receipt is made
// as a PDF in "pdf".
TEST_F(HomologacaoPrograma, TheNFCeOnAMachineWithoutAPrinter) {
  EXPECT_EQ(monitor.Stop(), "");
  monitor.SetQueues({});
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const struct {
    const char* caso;
    const char* parametros;
    bool erro_de_impressao;
  } casos[] = {{"printing asked", ",1,1)", true}, {"no printing", ",1)", false}};
  int numero = 200;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string form = std::regex_replace(FormularioDoLeiame("nfce.ini"), std::regex("\r\nNumero=1\r\n"),
                                                "\r\nNumero=" + std::to_string(++numero) + "\r\n");
    const orvo::testing::CommandExchange r =
        monitor.Command("NFE.CriarEnviarNFe(" + Formulario(form, "nfce.ini") + c.parametros);
    const std::string resposta = Texto(r.Answer);
    EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("\r\nErro ao imprimir: Nenhuma impressora padrão definida") != std::string::npos,
              c.erro_de_impressao)
        << resposta;
    EXPECT_TRUE(r.Jobs.empty());
    const fs::path xml = Procurar(monitor.Folder(), Valor(resposta, "ChNFe") + "-nfe.xml");
    ASSERT_FALSE(xml.empty());
    const std::string pdf = Executar("NFE.ImprimirDANFePDF(" + Aspas(xml.string()) + ")");
    ASSERT_TRUE(pdf.starts_with("OK: Arquivo criado em: ")) << pdf;
    const fs::path arquivo = pdf.substr(std::string("OK: Arquivo criado em: ").size());
    EXPECT_EQ(arquivo.parent_path().filename(), "pdf") << arquivo;
    EXPECT_NE(TextoDoPdf(ReadFileBytes(arquivo)).find("ACUCAR CRISTAL"), std::string::npos) << arquivo;
  }
}

// The README's NF-e form: its instalments become the bill's duplicates only with "FormaPag=1"; a
// sale in cash (the default, or said so) leaves them out.
TEST_F(HomologacaoPrograma, TheInstalmentsBecomeDuplicatesOnlyWithFormaPag) {
  const struct {
    const char* caso;
    const char* forma;  // the line replacing "FormaPag=1"
    bool duplicatas;
  } casos[] = {{"in instalments", "FormaPag=1", true}, {"no FormaPag", "", false}, {"in cash", "FormaPag=0", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string form = std::regex_replace(FormularioDoLeiame("nfe.ini"), std::regex("\r\nFormaPag=1\r\n"),
                                                std::string("\r\n") + c.forma + (*c.forma != '\0' ? "\r\n" : ""));
    const std::string criada = Executar("NFE.CriarNFe(" + Formulario(form, "nfe.ini") + ")");
    ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
    const std::string xml = ReadFileBytes(criada.substr(4, criada.find("\r\n") == std::string::npos
                                                                ? std::string::npos
                                                                : criada.find("\r\n") - 4));
    EXPECT_EQ(xml.find("<dup><nDup>001</nDup>") != std::string::npos, c.duplicatas);
    EXPECT_EQ(xml.find("<dup><nDup>002</nDup>") != std::string::npos, c.duplicatas);
  }
}

// The CT-e the service wrote, sent as the README says on the settings the service wrote (nothing
// edited), from the program folder `make run` makes: the NF-e and CT-e schemas share one folder.
TEST_F(HomologacaoPrograma, TheCTeExampleIsAuthorised) {
  const std::string resposta = Executar("CTE.CriarEnviarCTe(" + Aspas(servico.Exemplo("cte-exemplo.ini").string()) + ",1)");
  EXPECT_TRUE(resposta.starts_with("OK: Autorizado o uso do CT-e\r\n")) << resposta;
  EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  ASSERT_FALSE(arquivo.empty()) << resposta;
  EXPECT_NE(ReadFileBytes(arquivo).find("<cteProc versao=\"4.00\""), std::string::npos) << arquivo;
}

// The document's dates carry the host zone's offset (TZ): a machine in UTC stamps "+00:00"
// unless the monitor is given the shop's zone. The service authorises each.
TEST_F(HomologacaoPrograma, DocumentDatesCarryTheHostZone) {
  EXPECT_EQ(monitor.Stop(), "");
  struct {
    const char* zona;
    const char* deslocamento;
  } casos[] = {{"America/Sao_Paulo", "-03:00"}, {"UTC", "+00:00"}, {"America/Manaus", "-04:00"}};
  int numero = 100;
  for (const auto& c : casos) {
    monitor.SetEnvironment("TZ", c.zona);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string form = std::regex_replace(FormularioDoLeiame("nfce.ini"), std::regex("\r\nNumero=1\r\n"),
                                                "\r\nNumero=" + std::to_string(++numero) + "\r\n");
    const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(form, "nfce.ini") + ",1)");
    EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << c.zona << ": " << resposta;
    const fs::path xml = Procurar(monitor.Folder(), Valor(resposta, "ChNFe") + "-nfe.xml");
    ASSERT_FALSE(xml.empty()) << c.zona;
    std::smatch m;
    const std::string texto = ReadFileBytes(xml);
    ASSERT_TRUE(std::regex_search(texto, m, std::regex("<dhEmi>[^<]*([+-]\\d\\d:\\d\\d)</dhEmi>"))) << c.zona;
    EXPECT_EQ(m.str(1), c.deslocamento) << c.zona;
    EXPECT_EQ(monitor.Stop(), "");
  }
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
}

// The EPEC road: the prior-issue event of an NF-e in EPEC emission is registered before the
// authority holds the document (136, with its protocol), not twice, and the document sent later
// is authorised.
TEST_F(HomologacaoPrograma, AnEpecIsRegisteredBeforeItsNFeAndTheNFeIsAuthorisedLater) {
  const std::string agora = orvo::rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", orvo::rtl::Now());
  const std::string form = std::regex_replace(
      FormularioDoLeiame("nfe.ini"), std::regex("\r\nNumero=1\r\n"),
      "\r\nNumero=4\r\ntpEmis=4\r\ndhCont=" + agora + "\r\nxJust=Falha de comunicacao com a SEFAZ autorizadora\r\n");
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(form, "nfe4.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  std::string arquivo = criada.substr(4);
  if (const size_t fim = arquivo.find("\r\n"); fim != std::string::npos) arquivo.resize(fim);
  std::smatch m;
  const std::string nome = fs::path(arquivo).filename().string();
  ASSERT_TRUE(std::regex_search(nome, m, std::regex("(\\d{44})-nfe\\.xml"))) << criada;
  const std::string chave = m.str(1);
  ASSERT_EQ(chave[34], '4') << "the EPEC emission in the key";

  const std::string epec = "[EVENTO]\r\nidLote=9\r\n[EVENTO001]\r\nchNFe=" + chave +
                           "\r\ncOrgao=91\r\ncOrgaoAutor=35\r\ntpAutor=1\r\nverAplic=1.0\r\ntpEvento=110140\r\n"
                           "tpNF=1\r\nIE=110042490114\r\nvNF=255.00\r\nvICMS=0\r\nvST=0\r\n"
                           "[DEST]\r\nUF=SP\r\nCNPJCPF=99888777000166\r\n";
  const std::string registrado = Executar("NFE.EnviarEvento(" + Formulario(epec, "epec.ini") + ")");
  const size_t evento = registrado.find("\r\n[EVENTO001]\r\n");
  ASSERT_NE(evento, std::string::npos) << registrado;
  EXPECT_EQ(Valor(registrado.substr(evento), "cStat"), "136") << registrado;
  const std::string kept = Valor(registrado.substr(evento), "Arquivo");
  ASSERT_FALSE(kept.empty()) << registrado;
  EXPECT_TRUE(std::regex_search(ReadFileBytes(monitor / kept), std::regex("<cStat>136</cStat>.*<nProt>\\d{15}</nProt>")))
      << "the registered EPEC kept with its protocol";
  const std::string de_novo = Executar("NFE.EnviarEvento(" + Formulario(epec, "epec.ini") + ")");
  EXPECT_EQ(Valor(de_novo.substr(de_novo.find("\r\n[EVENTO001]\r\n")), "cStat"), "573") << de_novo;

  const std::string enviada = Executar("NFE.EnviarNFe(" + Aspas(arquivo) + ",8)");
  EXPECT_NE(enviada.find("\r\nCStat=100\r\n"), std::string::npos) << enviada;
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave + ")"), "CStat"), "100");
}

// The NFC-e receipt shows its authorisation on the clock its emission is shown on, whatever the
// monitor's zone and the zone the authority answered in: the receipt printed with the send and
// the one printed again from the file.
TEST_F(HomologacaoPrograma, TheReceiptShowsTheAuthorisationOnTheEmissionsClock) {
  EXPECT_EQ(monitor.Stop(), "");
  const auto segundos = [](const std::string& texto, const std::string& antes) -> long {
    std::smatch m;
    if (!std::regex_search(texto, m, std::regex(antes + " *(\\d\\d)/(\\d\\d)/(\\d{4}) (\\d\\d):(\\d\\d):(\\d\\d)")))
      return -1;
    std::tm t{};
    t.tm_mday = std::stoi(m.str(1));
    t.tm_mon = std::stoi(m.str(2)) - 1;
    t.tm_year = std::stoi(m.str(3)) - 1900;
    t.tm_hour = std::stoi(m.str(4));
    t.tm_min = std::stoi(m.str(5));
    t.tm_sec = std::stoi(m.str(6));
    return static_cast<long>(timegm(&t));
  };
  int numero = 200;
  for (const char* zona : {"America/Noronha", "America/Manaus", "America/Sao_Paulo", "UTC"}) {
    monitor.SetEnvironment("TZ", zona);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string form = std::regex_replace(FormularioDoLeiame("nfce.ini"), std::regex("\r\nNumero=1\r\n"),
                                                "\r\nNumero=" + std::to_string(++numero) + "\r\n");
    const orvo::testing::CommandExchange envio = monitor.Command("NFE.CriarEnviarNFe(" + Formulario(form, "nfce.ini") + ",1,1)");
    const std::string resposta = Texto(envio.Answer);
    ASSERT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << zona << ": " << resposta;
    const fs::path xml = Procurar(monitor.Folder(), Valor(resposta, "ChNFe") + "-nfe.xml");
    ASSERT_FALSE(xml.empty()) << zona;
    const std::string impresso = Executar("NFE.ImprimirDANFePDF(" + Aspas(xml.string()) + ")");
    ASSERT_TRUE(impresso.starts_with("OK: Arquivo criado em: ")) << impresso;
    ASSERT_EQ(envio.Jobs.size(), 1u) << zona;
    for (const std::string& recibo : {TextoDoPdf(envio.Jobs[0].Pdf),
                                      TextoDoPdf(ReadFileBytes(impresso.substr(std::string("OK: Arquivo criado em: ").size())))}) {
      const long emissao = segundos(recibo, "rie \\d+");
      const long autorizacao = segundos(recibo, "Data de Autoriza[^ ]*");
      ASSERT_GT(emissao, 0) << zona << ": " << recibo;
      ASSERT_GT(autorizacao, 0) << zona << ": " << recibo;
      EXPECT_GE(autorizacao, emissao) << zona << ": authorised before it was issued";
      EXPECT_LT(autorizacao - emissao, 120) << zona << ": " << recibo;
    }
    // The answer's document section tells the same moment.
    const size_t secao = resposta.find("\r\n[NFE" + std::to_string(numero) + "]\r\n");
    ASSERT_NE(secao, std::string::npos) << resposta;
    EXPECT_EQ(segundos("DhRecbto=" + Valor(resposta.substr(secao), "DhRecbto"), "DhRecbto="),
              segundos(TextoDoPdf(envio.Jobs[0].Pdf), "Data de Autoriza[^ ]*"))
        << zona << ": " << resposta;
    EXPECT_EQ(monitor.Stop(), "");
  }
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
}

// ---- Refusals -------------------------------------------------------------------------------

// The service `make sefaz-teste CONFIGURAR=1` runs on the monitor's folder, reached by requests
// written by hand: a document the monitor signed, changed as each case says and signed again with
// the test company's certificate where the case needs a sound signature.
class RecusasDaHomologacao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(homologacao.Iniciar().empty());
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    homologacao.Parar();
  }

  // A signed NF-e of the README's form with that number, as the monitor writes it.
  std::string NFeAssinada(int numero) {
    std::string form = std::regex_replace(FormularioDoLeiame("nfe.ini"), std::regex("\r\nNumero=1\r\n"),
                                          "\r\nNumero=" + std::to_string(numero) + "\r\n");
    WriteFileBytes(monitor / "nfe.ini", form);
    const std::string r = Texto(monitor.Command("NFE.CriarNFe(" + Aspas((monitor / "nfe.ini").string()) + ")").Answer);
    EXPECT_TRUE(r.starts_with("OK: ")) << r;
    std::string caminho = r.substr(4);
    if (const size_t fim = caminho.find("\r\n"); fim != std::string::npos) caminho.resize(fim);
    return ReadFileBytes(caminho);
  }

  // The document signed again by xmlsec1 with the test company's key and certificate (or the
  // key and certificate files given), over its element `elemento` (infNFe, infEvento).
  std::string Reassinar(std::string xml, const std::string& elemento = "infNFe",
                        const fs::path& chave = TestPkiDir() / "company.key",
                        const fs::path& certificado = TestPkiDir() / "company.pem") {
    return ReassinarComXmlsec(std::move(xml), "http://www.portalfiscal.inf.br/nfe", elemento, dir.path(), chave, certificado);
  }

  // The status and reason of the first `resposta` element (protNFe, retEvento) of the service's
  // answer to the payload `dados`.
  std::string Enviar(const std::string& servico, const std::string& wsdl, const std::string& dados,
                     const std::string& resposta_elemento) {
    const std::string saida = PostarComCertificado(homologacao.Url(servico), "nfeDadosMsg",
                                                   "http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl, dados, dir.path());
    orvo::testing::RecordedRequest resposta;
    resposta.body = saida;
    const std::string item = TaxServiceStandIn::Payload(resposta, resposta_elemento);
    std::smatch m;
    return std::regex_search(item, m, std::regex("<cStat>(\\d+)</cStat><xMotivo>([^<]*)<"))
               ? m.str(1) + " " + m.str(2)
               : "no " + resposta_elemento + ": " + saida;
  }

  // The authorisation of one document, sent alone and synchronously.
  std::string Enviar(std::string nfe) {
    if (nfe.starts_with("<?xml")) nfe = nfe.substr(nfe.find("?>") + 2);
    return Enviar("NfeAutorizacao", "NFeAutorizacao4",
                  "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
                  "<indSinc>1</indSinc>" + nfe + "</enviNFe>",
                  "protNFe");
  }

  // A cancellation of the key, signed by the test company.
  std::string Cancelamento(const std::string& chave, const std::string& nProt) {
    const std::string id = "ID110111" + chave + "01";
    return Reassinar(
        "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"" + id +
            "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
            "</chNFe><dhEvento>2026-12-14T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
            "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
            "</descEvento><nProt>" + nProt + "</nProt><xJust>Cancelamento de teste da homologacao</xJust>"
            "</detEvento></infEvento>" + AssinaturaAPreencher(id) + "</evento>",
        "infEvento");
  }
  std::string EnviarEvento(const std::string& evento) {
    return Enviar("RecepcaoEvento", "NFeRecepcaoEvento4",
                  "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>" +
                      evento + "</envEvento>",
                  "retEvento");
  }

  // The instant `segundos` from now, written in the zone `horas` hours off UTC.
  static std::string DataHora(long segundos, int horas = -3) {
    const std::time_t t = std::time(nullptr) + segundos + horas * 3600L;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &tm);
    char fuso[16];
    std::snprintf(fuso, sizeof fuso, "%c%02d:00", horas < 0 ? '-' : '+', std::abs(horas));
    return std::string(texto) + fuso;
  }
  // The document issued at `dhEmi`, its first item's unit price `vUnCom`, signed again.
  std::string Alterada(const std::string& nfe, const std::string& dhEmi, const std::string& vUnCom = "") {
    std::string xml = std::regex_replace(nfe, std::regex("<dhEmi>[^<]*</dhEmi>"), "<dhEmi>" + dhEmi + "</dhEmi>");
    if (!vUnCom.empty())
      xml = std::regex_replace(xml, std::regex("<vUnCom>[^<]*</vUnCom>"), "<vUnCom>" + vUnCom + "</vUnCom>",
                               std::regex_constants::format_first_only);
    return Reassinar(xml);
  }

  // The key of a document with its check digit made right again.
  static std::string ChaveCerta(const std::string& chave43) {
    return chave43 + std::to_string(HomologacaoNFe::DigitoDaChave(chave43));
  }

  TempDir dir;
  MonitorProgram monitor;
  ServicoDeHomologacao homologacao{monitor};
};

TEST_F(RecusasDaHomologacao, EachRefusalIsAnsweredWithTheAuthorityCode) {
  const std::string base = NFeAssinada(1);
  std::smatch id;
  ASSERT_TRUE(std::regex_search(base, id, std::regex("Id=\"NFe(\\d{44})\"")));
  const std::string chave = id.str(1);
  ASSERT_EQ(chave.size(), 44u);
  const std::string outra = NFeAssinada(2);
  ASSERT_EQ(Enviar(outra).substr(0, 3), "100") << "a sound document is authorised";

  // The same number under another key: another security code, check digit right.
  const std::string cNF = chave.substr(35, 8);
  const std::string outro_cNF = cNF == "12345678" ? "87654321" : "12345678";
  const std::string outra_chave = ChaveCerta(chave.substr(0, 35) + outro_cNF);
  std::string mesmo_numero = std::regex_replace(base, std::regex("NFe" + chave), "NFe" + outra_chave);
  mesmo_numero = std::regex_replace(mesmo_numero, std::regex("<cNF>" + cNF + "</cNF>"), "<cNF>" + outro_cNF + "</cNF>");
  mesmo_numero = std::regex_replace(mesmo_numero, std::regex("<cDV>\\d</cDV>"), "<cDV>" + outra_chave.substr(43) + "</cDV>");

  std::string errado = chave.substr(0, 43) + std::to_string((chave[43] - '0' + 1) % 10);
  std::string digito = std::regex_replace(base, std::regex("NFe" + chave), "NFe" + errado);
  digito = std::regex_replace(digito, std::regex("<cDV>\\d</cDV>"), "<cDV>" + errado.substr(43) + "</cDV>");

  // One character of the signature value another, its length kept.
  std::string valor_trocado = base;
  const size_t valor = valor_trocado.find("<SignatureValue>") + std::string("<SignatureValue>").size() + 10;
  valor_trocado[valor] = valor_trocado[valor] == 'A' ? 'B' : 'A';

  struct {
    const char* caso;
    std::string nfe;
    const char* esperado;
  } casos[] = {
      {"content changed after signing", std::regex_replace(base, std::regex("CADERNO"), "CADERNA"),
       "297 Rejeicao: Assinatura difere do calculado"},
      {"signature value changed", valor_trocado,
       "297 Rejeicao: Assinatura difere do calculado"},
      {"production environment", Reassinar(std::regex_replace(base, std::regex("<tpAmb>2</tpAmb>"), "<tpAmb>1</tpAmb>")),
       "252 Rejeicao: Ambiente informado diverge do Ambiente de recebimento"},
      {"wrong check digit of the key", Reassinar(digito),
       "253 Rejeicao: Digito Verificador da chave de acesso composta invalida"},
      {"issued in 2018", Alterada(base, "2018-09-25T10:00:00-03:00"), "228 Rejeicao: Data de Emissao muito atrasada"},
      {"issued 31 days ago", Alterada(base, DataHora(-31L * 86400)), "228 Rejeicao: Data de Emissao muito atrasada"},
      {"issued ten minutes ahead", Alterada(base, DataHora(600)),
       "703 Rejeicao: Data-Hora de Emissao posterior ao horario de recebimento"},
      {"issued in 2099", Alterada(base, "2099-06-01T10:00:00-03:00"),
       "703 Rejeicao: Data-Hora de Emissao posterior ao horario de recebimento"},
      {"vProd is not qCom x vUnCom (2 x 100.50 against 200.00)", Alterada(base, DataHora(0), "100.5000000000"),
       "629 Rejeicao: Valor do Produto difere do produto Valor Unitario de Comercializacao e Quantidade Comercial"},
      {"within the tolerances: 29 days old, vProd 0.008 off", Alterada(NFeAssinada(3), DataHora(-29L * 86400),
                                                                       "100.0040000000"),
       "100 Autorizado o uso da NF-e"},
      {"within the tolerance: four minutes ahead, in Tokyo time", Alterada(NFeAssinada(4), DataHora(240, 9)),
       "100 Autorizado o uso da NF-e"},
      {"the document authorised", base, "100 Autorizado o uso da NF-e"},
      {"the same document again", base, "204 Rejeicao: Duplicidade de NF-e"},
      {"the same number under another key", Reassinar(mesmo_numero),
       "539 Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso"},
  };
  for (const auto& c : casos) {
    const std::string resposta = Enviar(c.nfe);
    EXPECT_TRUE(resposta.starts_with(c.esperado)) << c.caso << ": " << resposta;
  }

  // Cancellations: of a key the service never authorised, with another protocol than the
  // document's, the sound one, and once more.
  const std::string desconhecida = ChaveCerta(chave.substr(0, 25) + "000000999" + chave.substr(34, 9));
  std::smatch prot;
  const std::string consulta = Texto(monitor.Command("NFE.ConsultarNFe(" + chave + ")").Answer);
  ASSERT_TRUE(std::regex_search(consulta, prot, std::regex("NProt=(\\d{15})"))) << consulta;
  struct {
    const char* caso;
    std::string evento;
    const char* esperado;
  } cancelamentos[] = {
      {"unknown key", Cancelamento(desconhecida, prot.str(1)), "217 Rejeicao: NF-e nao consta na base de dados da SEFAZ"},
      {"another protocol", Cancelamento(chave, "135260000009999"),
       "222 Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado"},
      {"the document's protocol", Cancelamento(chave, prot.str(1)), "135 Evento registrado e vinculado a NF-e"},
      {"again", Cancelamento(chave, prot.str(1)), "573 Rejeicao: Duplicidade de Evento"},
  };
  for (const auto& c : cancelamentos) {
    const std::string resposta = EnviarEvento(c.evento);
    EXPECT_TRUE(resposta.starts_with(c.esperado)) << c.caso << ": " << resposta;
  }
  // Through the monitor, a cancellation of the unknown key stops at its query.
  const std::string pelo_monitor = Texto(monitor.Command("NFE.CancelarNFe(" + desconhecida + ",\"Cancelamento de teste\")").Answer);
  EXPECT_NE(pelo_monitor.find("NF-e nao consta na base de dados da SEFAZ"), std::string::npos) << pelo_monitor;
}

// A field that does not read as its type refuses the whole batch, as the authority's schema check
// does (225), and the refusal names the field; nothing is authorised.
TEST_F(RecusasDaHomologacao, AFieldThatDoesNotReadRefusesTheBatchNamingIt) {
  const std::string base = NFeAssinada(1);
  auto lote = [&](const std::string& nfe) {
    return Enviar("NfeAutorizacao", "NFeAutorizacao4",
                  "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
                  "<indSinc>1</indSinc>" + nfe + "</enviNFe>",
                  "retEnviNFe");
  };
  const struct {
    const char* caso;
    std::string nfe;
    const char* campo;
  } casos[] = {
      {"a unit price of letters", Alterada(base, DataHora(0), "abc"), "NFe/infNFe/det[1]/prod/vUnCom"},
      {"a unit price with an exponent", Alterada(base, DataHora(0), "1e2"), "NFe/infNFe/det[1]/prod/vUnCom"},
      {"issued on 30 February", Alterada(base, "2026-02-30T10:00:00-03:00"), "NFe/infNFe/ide/dhEmi"},
      {"issued at hour 25", Alterada(base, "2026-12-14T25:00:00-03:00"), "NFe/infNFe/ide/dhEmi"},
      {"issued without an offset", Alterada(base, "2026-12-14T10:00:00"), "NFe/infNFe/ide/dhEmi"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(lote(c.nfe), std::string("225 Rejeicao: Falha no Schema XML do lote de NFe [campo: ") + c.campo + "]")
        << c.caso;
  EXPECT_TRUE(Enviar(base).starts_with("100 ")) << "the document as it was made is authorised";
}

// The service remembers the certificates whose chain it verified: a document signed by another
// certificate, one of the same name outside the test CA or one of the test CA past its validity,
// is still refused after the company's was accepted, and a known certificate does not vouch for a
// signature its key did not make.
TEST_F(RecusasDaHomologacao, OnlyTheCertificateVerifiedVouchesForASignature) {
  // A certificate of the company's name issued by no one the service trusts.
  const auto feito = RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj '/C=BR/O=ICP-Brasil/"
                                "OU=Certificado PJ A1/CN=EMPRESA TESTE LTDA:11222333000181' -keyout '" +
                                    (dir / "estranho.key").string() + "' -out '" + (dir / "estranho.pem").string() + "'",
                                true);
  ASSERT_EQ(feito.status, 0) << feito.output;
  auto certificado = [](const std::string& nfe) {
    std::smatch m;
    return std::regex_search(nfe, m, std::regex("<X509Certificate>([^<]*)</X509Certificate>")) ? m.str(1) : "";
  };

  ASSERT_EQ(Enviar(NFeAssinada(1)).substr(0, 3), "100") << "the company's certificate is verified and kept";
  const std::string pelo_estranho = Reassinar(NFeAssinada(2), "infNFe", dir / "estranho.key", dir / "estranho.pem");
  // Signed by the outsider's key, carrying the company's certificate, which the service knows.
  std::string chave_alheia = Reassinar(NFeAssinada(3), "infNFe", dir / "estranho.key", dir / "estranho.pem");
  chave_alheia = std::regex_replace(chave_alheia, std::regex("<X509Certificate>[^<]*</X509Certificate>"),
                                    "<X509Certificate>" + certificado(NFeAssinada(4)) + "</X509Certificate>");
  struct {
    const char* caso;
    std::string nfe;
    const char* esperado;
  } casos[] = {
      {"a certificate of the same name outside the test CA", pelo_estranho, "297 Rejeicao: Assinatura difere do calculado"},
      {"the company's certificate over another key's signature", chave_alheia,
       "297 Rejeicao: Assinatura difere do calculado"},
      {"a certificate of the test CA past its validity",
       Reassinar(NFeAssinada(5), "infNFe", TestPkiDir() / "expired.key", TestPkiDir() / "expired.pem"),
       "297 Rejeicao: Assinatura difere do calculado"},
      {"the outsider once more", pelo_estranho, "297 Rejeicao: Assinatura difere do calculado"},
      {"the company's certificate again", NFeAssinada(6), "100 Autorizado o uso da NF-e"},
  };
  for (const auto& c : casos) {
    const std::string resposta = Enviar(c.nfe);
    EXPECT_TRUE(resposta.starts_with(c.esperado)) << c.caso << ": " << resposta;
  }
}

// A batch whose message declares namespaces of its own (as some senders write it): each document's
// signature is still checked over the document as it was signed, alone, and it is authorised.
TEST_F(RecusasDaHomologacao, EachDocumentOfABatchIsCheckedAsItWasSigned) {
  std::string nfe = NFeAssinada(1);
  if (nfe.starts_with("<?xml")) nfe = nfe.substr(nfe.find("?>") + 2);
  const std::string resposta =
      Enviar("NfeAutorizacao", "NFeAutorizacao4",
             "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:xsi=\"http://www.w3.org/2001/"
             "XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" versao=\"4.00\"><idLote>1"
             "</idLote><indSinc>1</indSinc>" + nfe + "</enviNFe>",
             "protNFe");
  EXPECT_TRUE(resposta.starts_with("100 Autorizado o uso da NF-e")) << resposta;
}

// The services without a document: the status and the CSC administration refuse the production
// environment; the CSC service answers a query, a new code and the revocation of a code that is
// not the active one.
TEST_F(RecusasDaHomologacao, StatusAndCscAnswerWithTheAuthorityCodes) {
  const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  auto csc = [&](const std::string& miolo) {
    return Enviar("AdministrarCSCNFCe", "CscNFCe", "<admCscNFCe " + ns + " versao=\"1.00\">" + miolo + "</admCscNFCe>",
                  "retAdmCscNFCe");
  };
  auto status = [&](const std::string& tpAmb) {
    return Enviar("NfeStatusServico", "NFeStatusServico4",
                  "<consStatServ " + ns + " versao=\"4.00\"><tpAmb>" + tpAmb +
                      "</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>",
                  "retConsStatServ");
  };
  struct {
    const char* caso;
    std::string resposta;
    const char* esperado;
  } casos[] = {
      {"status", status("2"), "107 Servico em Operacao"},
      {"status in production", status("1"), "252 Rejeicao: Ambiente informado diverge do Ambiente de recebimento"},
      {"CSC query", csc("<tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"), "150 "},
      {"new CSC", csc("<tpAmb>2</tpAmb><indOp>2</indOp><raizCNPJ>11222333</raizCNPJ>"), "151 "},
      {"revoking another than the active code",
       csc("<tpAmb>2</tpAmb><indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
           "<codigoCsc>X</codigoCsc></dadosCsc>"),
       "464 "},
      {"CSC in production", csc("<tpAmb>1</tpAmb><indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"),
       "252 Rejeicao: Ambiente informado diverge do Ambiente de recebimento"},
  };
  for (const auto& c : casos) EXPECT_TRUE(c.resposta.starts_with(c.esperado)) << c.caso << ": " << c.resposta;
}

// `make sefaz-teste CONFIGURAR=1` then `make run`: the service writes its settings into the
// program folder's settings file, keeping what else it holds, and the monitor started on that
// file as it stands answers the status at once.
TEST(HomologacaoConfigurada, TheSettingsItWritesAreEnoughForTheStatus) {
  MonitorProgram monitor;
  monitor.SetSettingsFile("");
  WriteFileBytes(monitor / "Vestrel_DFe.ini",
                 "[VestrelNFe]\r\nIntervalo=50\r\nPorta_Console=0\r\n[WebService]\r\nAmbiente=0\r\n"
                 "ArquivoCA=/outro/ca.pem\r\nTentativas=5\r\n");
  ServicoDeHomologacao servico(monitor.Folder());
  ASSERT_FALSE(servico.Iniciar().empty());
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  EXPECT_NE(ini.find("[VestrelNFe]\r\nIntervalo=50\r\nPorta_Console=0\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\r\nAmbiente=1\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Ambiente=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ArquivoCA=" + (monitor / "sefaz-teste" / "ca.pem").string() + "\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\r\nTentativas=5\r\n"), std::string::npos) << ini;
  EXPECT_EQ(fs::status(monitor / "Vestrel_DFe.ini").permissions() & fs::perms::others_all, fs::perms::none);
  if (monitor.Start()) {
    const std::string status = Texto(monitor.Command("NFE.StatusServico").Answer);
    EXPECT_TRUE(status.starts_with("OK: Servico em Operacao\r\n[STATUS]")) << status;
    EXPECT_EQ(monitor.Stop(), "");
  } else {
    ADD_FAILURE() << monitor.Output();
  }
  servico.Parar();
}

// `make sefaz-teste CONFIGURAR=1` then `make run` for the NFS-e: the service writes the
// municipality table that sends São Paulo's national-standard services to it into the program
// folder and the NFS-e settings beside the others, and the monitor started on them (in the folder
// `make run` makes, the national schemas linked into its schema folder) issues the printed
// example RPS: the result report, the NFS-e saved under the program folder.
TEST(HomologacaoConfigurada, TheNationalNFSeIssuesOnTheSettingsItWrites) {
  MonitorProgram monitor;
  monitor.SetSettingsFile("");
  WriteFileBytes(monitor / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\nPorta_Console=0\r\n");
  ServicoDeHomologacao servico(monitor.Folder());
  ASSERT_FALSE(servico.Iniciar().empty());
  const std::string console = servico.Saida();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  EXPECT_NE(ini.find("[NFSe]\r\nCodMunicipio=3550308\r\nUsarPadraoNac=1\r\nAmbiente=1\r\nMetodoEnvio=0\r\nSchemas=" +
                     (monitor / "schemas").string() + "\r\n"),
            std::string::npos)
      << ini;
  ASSERT_TRUE(fs::exists(monitor / "OrvoNFSeXServicos.ini")) << console;
  const fs::path exemplo = monitor / "sefaz-teste" / "nfse-exemplo.ini";
  EXPECT_NE(console.find("  NFSE.CriarEnviar(\"" + exemplo.string() + "\",1)\n"), std::string::npos) << console;
  if (monitor.Start()) {
    const std::string resposta = Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas(exemplo.string()) + ",1)").Answer);
    EXPECT_TRUE(resposta.starts_with("Requisição")) << resposta;
    EXPECT_NE(resposta.find("\r\nSucesso   = 1\r\n"), std::string::npos) << resposta;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(resposta, m, std::regex("Arquivo   = (NFs/[^\r\n]*-nfse\\.xml)"))) << resposta;
    EXPECT_TRUE(fs::exists(monitor / m.str(1))) << m.str(1);
    EXPECT_EQ(monitor.Stop(), "");
  } else {
    ADD_FAILURE() << monitor.Output();
  }
  servico.Parar();
}


// The service stopped and started again on another port rewrites its service list: the settings
// reload of each family ("NFE.LerIni", "CTE.LerIni") reads the list again, and the next command
// reaches the service without the monitor being restarted.
TEST(HomologacaoConfigurada, TheSettingsReloadReachesTheServiceOnItsNewPort) {
  MonitorProgram monitor;
  ServicoDeHomologacao servico(monitor);
  ASSERT_FALSE(servico.Iniciar().empty());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  auto status = [&](const std::string& familia) {
    return Valor(Texto(monitor.Command(familia + ".StatusServico").Answer), "CStat");
  };
  // The port of the service list the service wrote.
  auto Porta = [&] {
    std::smatch m;
    const std::string lista = ReadFileBytes(servico.Exemplo("servicos.ini"));
    return std::regex_search(lista, m, std::regex("https://127\\.0\\.0\\.1:(\\d+)/")) ? std::stoi(m.str(1)) : 0;
  };
  EXPECT_EQ(status("NFE"), "107");
  EXPECT_EQ(status("CTE"), "107");
  for (const char* familia : {"NFE", "CTE"}) {
    SCOPED_TRACE(familia);
    const int porta = Porta();
    ReiniciarNoutraPorta(servico);
    if (HasFatalFailure()) return;
    ASSERT_NE(Porta(), porta);
    EXPECT_EQ(Texto(monitor.Command(std::string(familia) + ".LerIni").Answer), "OK: ");
    EXPECT_EQ(status(familia), "107");
  }
  EXPECT_EQ(monitor.Stop(), "");
  servico.Parar();
}

// A record the service cannot write (its name taken by a folder) is answered as the service's own
// failure, nothing of the document kept; the service serves on, and the same NFC-e sent again
// once the record can be written is authorised.
TEST_F(HomologacaoPrograma, ARecordItCannotWriteIsAFailureAndTheServiceServesOn) {
  const fs::path tomado = servico.Registros() / "000000000000001-procNFe.xml";
  fs::create_directories(tomado / "ocupado");
  const std::string formulario = Formulario(FormularioDoLeiame("nfce.ini"), "nfce.ini");
  const std::string falha = Executar("NFE.CriarEnviarNFe(" + formulario + ",1,1)");
  EXPECT_TRUE(falha.starts_with("ERRO: ")) << falha;
  EXPECT_EQ(Valor(falha, "CStat"), "") << falha;
  EXPECT_NE(falha.find("cannot write " + tomado.string()), std::string::npos) << falha;
  fs::remove_all(tomado);
  const std::string resposta = Executar("NFE.CriarEnviarNFe(" + formulario + ",1,1)");
  EXPECT_EQ(Valor(resposta, "CStat"), "100") << resposta;
  EXPECT_TRUE(fs::is_regular_file(tomado));
  EXPECT_EQ(waitpid(servico.Pid(), nullptr, WNOHANG), 0) << "the service stays up";
}

// An authority's reply with a field that is no value of its type is a failure naming the field,
// never read as 0 or no date: the status; an NF-e sent for later processing whose receipt's
// reply does not read, and an NFC-e sent at once whose reply's date is cut, are not marked
// authorised, and a query once the replies read finds them authorised; a query's reply likewise.
TEST_F(HomologacaoPrograma, AReplyWithAFieldThatDoesNotReadIsAFailureNamingIt) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const auto alterar = [&](const std::string& linha) { WriteFileBytes(alteradas, linha + "\n"); };
  const std::string ilegivel = "ERRO: Resposta do serviço ilegível: ";

  alterar("/NfeStatusServico cStat 1O7");
  EXPECT_EQ(Executar("NFE.StatusServico"), ilegivel + R"(Campo <retConsStatServ/cStat> com conteúdo inválido: "1O7")");
  alterar("/NfeStatusServico tpAmb 7");
  EXPECT_EQ(Executar("NFE.StatusServico"), ilegivel + R"(Campo <retConsStatServ/tpAmb> com conteúdo inválido: "7")");
  // Broken markup: what is wrong and where the parser stopped, in our words first.
  alterar("/NfeStatusServico xMotivo Servico <");
  const std::string malformada = Executar("NFE.StatusServico");
  EXPECT_TRUE(malformada.starts_with(ilegivel + "nome de elemento ou atributo esperado na linha 1, coluna ")) << malformada;
  fs::remove(alteradas);
  EXPECT_EQ(Valor(Executar("NFE.StatusServico"), "CStat"), "107");

  // For later processing: the receipt's reply says 1O4 for 104.
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  const std::string arquivo = criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos
                                                                                        : criada.find("\r\n") - 4);
  const std::string chave = fs::path(arquivo).filename().string().substr(0, 44);
  alterar("/NfeRetAutorizacao cStat 1O4");
  EXPECT_EQ(Executar("NFE.EnviarNFe(" + Aspas(arquivo) + ",5)"),
            ilegivel + R"(Campo <retConsReciNFe/cStat> com conteúdo inválido: "1O4")");
  EXPECT_EQ(ReadFileBytes(arquivo).find("<protNFe"), std::string::npos);
  EXPECT_TRUE(Procurar(monitor.Folder(), chave + "-procNFe.xml").empty());
  alterar("/NfeConsultaProtocolo cStat 1OO");
  EXPECT_EQ(Executar("NFE.ConsultarNFe(" + chave + ")"),
            ilegivel + R"(Campo <retConsSitNFe/cStat> com conteúdo inválido: "1OO")");
  fs::remove(alteradas);
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave + ")"), "CStat"), "100");

  // At once: the reply's date of receipt is cut.
  alterar("/NfeAutorizacao dhRecbto 2026-12-3");
  const std::string nfce = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfce.ini"), "nfce.ini") + ",1)");
  EXPECT_EQ(nfce, ilegivel + R"(Campo <retEnviNFe/dhRecbto> com conteúdo inválido: "2026-12-3")");
  EXPECT_EQ(Valor(nfce, "NProt"), "");
  fs::remove(alteradas);
}

// An authorisation is known by its protocol: a reply of 100 whose protocol number is empty or not
// fifteen digits is a failure naming the field, at once and for later
// processing; the document takes no protocol. A query of the authorised document answered so is a
// failure too, and the stored document is not rewritten.
TEST_F(HomologacaoPrograma, AnAuthorisationWithoutItsProtocolIsAFailureNamingTheField) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const auto alterar = [&](const std::string& linha) { WriteFileBytes(alteradas, linha + "\n"); };
  const std::string ilegivel = "ERRO: Resposta do serviço ilegível: ";
  const std::string nfce = FormularioDoLeiame("nfce.ini");
  const size_t numero = nfce.find("\r\nNumero=1\r\n");
  ASSERT_NE(numero, std::string::npos);
  const struct {
    const char* alteracao;
    const char* esperado;
  } casos[] = {
      {"/NfeAutorizacao nProt ", R"(Campo <infProt/nProt> com conteúdo inválido: "")"},
      {"/NfeAutorizacao nProt 13526000000001", R"(Campo <infProt/nProt> com conteúdo inválido: "13526000000001")"},
      {"/NfeAutorizacao nProt 13526000000000A", R"(Campo <infProt/nProt> com conteúdo inválido: "13526000000000A")"},
  };
  int n = 40;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alteracao);
    std::string formulario = nfce;
    formulario.replace(numero, 12, "\r\nNumero=" + std::to_string(n++) + "\r\n");
    const std::string criada = Executar("NFE.CriarNFe(" + Formulario(formulario, "nfce.ini") + ")");
    ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
    alterar(c.alteracao);
    const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "nfce.ini") + ",1)");
    fs::remove(alteradas);
    EXPECT_EQ(resposta, ilegivel + c.esperado);
  }

  // For later processing: the receipt's protocol names no number.
  std::string nfe = FormularioDoLeiame("nfe.ini");
  const size_t numero_nfe = nfe.find("\r\nNumero=1\r\n");
  ASSERT_NE(numero_nfe, std::string::npos);
  nfe.replace(numero_nfe, 12, "\r\nNumero=41\r\n");
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(nfe, "nfe.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  const std::string arquivo = criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos
                                                                                        : criada.find("\r\n") - 4);
  const std::string chave = fs::path(arquivo).filename().string().substr(0, 44);
  alterar("/NfeRetAutorizacao nProt ");
  EXPECT_EQ(Executar("NFE.EnviarNFe(" + Aspas(arquivo) + ",5)"),
            ilegivel + R"(Campo <infProt/nProt> com conteúdo inválido: "")");
  EXPECT_EQ(ReadFileBytes(arquivo).find("<protNFe"), std::string::npos);
  EXPECT_TRUE(Procurar(monitor.Folder(), chave + "-procNFe.xml").empty());

  // The query of that document (the service authorised it) answered without its number.
  alterar("/NfeConsultaProtocolo nProt ");
  EXPECT_EQ(Executar("NFE.ConsultarNFe(" + chave + ")"), ilegivel + R"(Campo <infProt/nProt> com conteúdo inválido: "")");
  alterar("/NfeConsultaProtocolo nProt 1352");
  EXPECT_EQ(Executar("NFE.ConsultarNFeXML(" + Aspas(arquivo) + ")"),
            ilegivel + R"(Campo <infProt/nProt> com conteúdo inválido: "1352")");
  EXPECT_EQ(ReadFileBytes(arquivo).find("<protNFe"), std::string::npos);
  fs::remove(alteradas);
  const std::string consulta = Executar("NFE.ConsultarNFe(" + chave + ")");
  EXPECT_EQ(Valor(consulta, "CStat"), "100") << consulta;
  EXPECT_EQ(Valor(consulta, "NProt").size(), 15u) << consulta;
}

// An authorisation is of the document sent: a reply of 100 without the document's digest is a
// failure naming the field, and one with another digest says the digest does not match, at once
// and for later processing. The document takes no protocol; a query finds it authorised.
TEST_F(HomologacaoPrograma, AnAuthorisationWithoutTheDigestSentIsNotTaken) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const auto alterar = [&](const std::string& linha) { WriteFileBytes(alteradas, linha + "\n"); };
  const std::string sem_digest = R"(ERRO: Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo inválido: "")";
  const std::string outro_digest = "QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUE=";
  const auto numerado = [](std::string formulario, int n) {
    const size_t numero = formulario.find("\r\nNumero=1\r\n");
    if (numero != std::string::npos) formulario.replace(numero, 12, "\r\nNumero=" + std::to_string(n) + "\r\n");
    return formulario;
  };
  const struct {
    const char* servico;
    const char* formulario;
    int numero;
    std::string digest;
  } casos[] = {
      {"/NfeAutorizacao", "nfce.ini", 60, ""},
      {"/NfeAutorizacao", "nfce.ini", 61, outro_digest},
      {"/NfeRetAutorizacao", "nfe.ini", 62, ""},
      {"/NfeRetAutorizacao", "nfe.ini", 63, outro_digest},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.servico) + " " + c.digest);
    const std::string formulario = Formulario(numerado(FormularioDoLeiame(c.formulario), c.numero), c.formulario);
    alterar(std::string(c.servico) + " digVal " + c.digest);
    // At once the form is created and sent; for later processing the file created is sent.
    std::string resposta;
    if (std::string(c.servico) == "/NfeAutorizacao") {
      resposta = Executar("NFE.CriarEnviarNFe(" + formulario + ",1)");
    } else {
      const std::string criada = Executar("NFE.CriarNFe(" + formulario + ")");
      ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
      resposta = Executar("NFE.EnviarNFe(" + Aspas(criada.substr(4, criada.find("\r\n") - 4)) + ",5)");
    }
    fs::remove(alteradas);
    // The signed document, by its number in the key.
    fs::path arquivo;
    char numero[10];
    std::snprintf(numero, sizeof numero, "%09d", c.numero);
    for (const auto& e : fs::recursive_directory_iterator(monitor.Folder())) {
      const std::string nome = e.path().filename().string();
      if (nome.size() == 52 && nome.ends_with("-nfe.xml") && nome.substr(25, 9) == numero) arquivo = e.path();
    }
    ASSERT_FALSE(arquivo.empty());
    const std::string chave = arquivo.filename().string().substr(0, 44);
    if (c.digest.empty())
      EXPECT_EQ(resposta, sem_digest);
    else
      EXPECT_EQ(resposta, "ERRO: DigestValue do documento " + chave + " não confere.");
    EXPECT_EQ(ReadFileBytes(arquivo).find("<protNFe"), std::string::npos);
    EXPECT_TRUE(Procurar(monitor.Folder(), chave + "-procNFe.xml").empty());
    EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave + ")"), "CStat"), "100");
  }
}

// An event the service refuses without naming its type (a second cancellation, a second
// manifestation: 573) is answered with an empty tpEvento, never with a code of the program's own.
TEST_F(HomologacaoPrograma, AnEventRefusedWithoutItsTypeAnswersNoType) {
  const std::string enviada = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ",2)");
  const std::string chave = Valor(enviada, "ChNFe");
  ASSERT_EQ(Valor(enviada, "CStat"), "100") << enviada;
  const struct {
    const char* comando;
    std::string tipo;
  } eventos[] = {
      {"NFE.ManifestarNFe(11222333000181,", "210210"},
      {"NFE.CancelarNFe(", "110111"},
  };
  for (const auto& e : eventos) {
    const std::string comando =
        e.comando + chave + (e.tipo == "110111" ? ",\"Erro de digitacao no valor\")" : ",1)");
    const std::string primeira = Executar(comando);
    EXPECT_NE(primeira.find("\r\ntpEvento=" + e.tipo + "\r\n"), std::string::npos) << comando << ": " << primeira;
    const std::string segunda = Executar(comando);
    EXPECT_NE(segunda.find("=573\r\n"), std::string::npos) << comando << ": " << segunda;
    EXPECT_NE(segunda.find("\r\ntpEvento=\r\n"), std::string::npos) << comando << ": " << segunda;
    EXPECT_EQ(segunda.find("-99999"), std::string::npos) << comando << ": " << segunda;
  }
}

// An event reply that reads only partway is a failure naming the field, with no reason of the batch
// before it (the authority did register the cancellation: a query finds the note cancelled); the
// next cancellation is answered with its own reply alone.
TEST_F(HomologacaoPrograma, AnEventReplyThatDoesNotReadLeavesNothingForTheNextCommand) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  std::string chaves[2];
  for (int i = 0; i < 2; ++i) {
    std::string formulario = FormularioDoLeiame("nfe.ini");
    formulario.replace(formulario.find("\r\nNumero=1\r\n"), 12, "\r\nNumero=" + std::to_string(70 + i) + "\r\n");
    const std::string enviada = Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "nfe.ini") + ",2)");
    chaves[i] = Valor(enviada, "ChNFe");
    ASSERT_EQ(Valor(enviada, "CStat"), "100") << enviada;
  }
  WriteFileBytes(alteradas, "/RecepcaoEvento dhRegEvento 2026-12-3\n");
  EXPECT_EQ(Executar("NFE.CancelarNFe(" + chaves[0] + ",\"Erro de digitacao no valor\")"),
            R"(ERRO: Resposta do serviço ilegível: Campo <infEvento/dhRegEvento> com conteúdo inválido: "2026-12-3")");
  fs::remove(alteradas);
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chaves[0] + ")"), "CStat"), "101");

  const std::string cancelada = Executar("NFE.CancelarNFe(" + chaves[1] + ",\"Erro de digitacao no valor\")");
  EXPECT_EQ(Valor(cancelada, "CStat"), "135") << cancelada;
  EXPECT_EQ(Valor(cancelada, "ChNFe"), chaves[1]) << cancelada;
  EXPECT_EQ(cancelada.find(chaves[0]), std::string::npos) << cancelada;
}

// A reply about another document than the one asked, another receipt or another event batch is a
// failure naming both, through the program as a user sends it: the stored document is not
// rewritten and no protocol is written into a document not yet authorised.
TEST_F(HomologacaoPrograma, AReplyAboutAnotherDocumentIsAFailureNamingBoth) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const auto alterar = [&](const std::string& linha) { WriteFileBytes(alteradas, linha + "\n"); };
  const std::string sobre = "ERRO: Resposta do serviço sobre ";
  std::string formulario = FormularioDoLeiame("nfe.ini");
  const std::string autorizada = Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "nfe.ini") + ",2)");
  const std::string chave = Valor(autorizada, "ChNFe");
  ASSERT_EQ(chave.size(), 44u) << autorizada;
  const size_t numero = formulario.find("\r\nNumero=1\r\n");
  ASSERT_NE(numero, std::string::npos);
  formulario.replace(numero, 12, "\r\nNumero=7\r\n");
  const std::string outra = Valor(Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "outra.ini") + ",3)"), "ChNFe");
  ASSERT_EQ(outra.size(), 44u);
  ASSERT_NE(outra, chave);
  const fs::path arquivo = Procurar(monitor.Folder(), chave + "-nfe.xml");
  ASSERT_FALSE(arquivo.empty());
  const std::string guardado = ReadFileBytes(arquivo);

  // The situation of our key answered with the other one's.
  alterar("/NfeConsultaProtocolo chNFe " + outra);
  const std::string consulta = Executar("NFE.ConsultarNFe(" + chave + ")");
  EXPECT_EQ(consulta, sobre + "outro documento: chave " + outra + ", enviada " + chave);
  EXPECT_EQ(Valor(consulta, "CStat"), "");
  EXPECT_EQ(Executar("NFE.ConsultarNFeXML(" + Aspas(arquivo.string()) + ")"),
            sobre + "outro documento: chave " + outra + ", enviada " + chave);
  EXPECT_EQ(ReadFileBytes(arquivo), guardado);
  fs::remove(alteradas);
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave + ")"), "CStat"), "100");
  // (and loaded, for its event)
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFeXML(" + Aspas(arquivo.string()) + ")"), "CStat"), "100");

  // An event batch answered about another batch.
  std::string carta = FormularioDoLeiame("cce.ini");
  carta = std::regex_replace(carta, std::regex("chNFe=\\d+"), "chNFe=" + chave);
  alterar("/RecepcaoEvento idLote 999");
  const std::string correcao = Executar("NFE.CartaDeCorrecao(" + Formulario(carta, "cce.ini") + ")");
  EXPECT_TRUE(correcao.starts_with(sobre + "outro lote: lote 999, enviado ")) << correcao;
  fs::remove(alteradas);

  // The receipt of a batch answered about another receipt: the document takes no protocol.
  formulario.replace(numero, 12, "\r\nNumero=8\r\n");
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(formulario, "terceira.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  const std::string terceira = criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos
                                                                                          : criada.find("\r\n") - 4);
  alterar("/NfeRetAutorizacao nRec 351000000000999");
  const std::string envio = Executar("NFE.EnviarNFe(" + Aspas(terceira) + ",5)");
  EXPECT_NE(envio.find("Resposta do serviço sobre outro recibo: recibo 351000000000999, enviado "), std::string::npos)
      << envio;
  EXPECT_TRUE(envio.starts_with("ERRO: ")) << envio;
  EXPECT_EQ(ReadFileBytes(terceira).find("<protNFe"), std::string::npos);

  fs::remove(alteradas);
}

// A batch is a number (or the point-of-sale form "LOTE-0012"): a text that would make a path or
// another number is refused naming the parameter before any form is read or folder made, and a
// receipt that is no number is refused before it is asked about.
TEST_F(HomologacaoPrograma, ABatchIsANumberNeverAPath) {
  const fs::path fora = monitor.Folder().parent_path() / (monitor.Folder().filename().string() + "-fora");
  const std::string caminho = "1/../../../" + fora.filename().string();  // from Lotes/Lote1 to beside the folder
  const std::string form = Formulario(FormularioDoLeiame("nfce.ini"), "nfce.ini");
  const auto lote = [](const char* posicao, const std::string& texto) {
    return "ERRO: Parâmetro " + std::string(posicao) + " (lote)=\"" + texto + "\": não é um número inteiro";
  };
  const struct {
    std::string comando, resposta;
  } casos[] = {
      {"NFE.AdicionarNFe(" + form + "," + Aspas(caminho) + ")", lote("2", caminho)},
      {"NFE.AdicionarNFeSEFAZ(" + form + "," + Aspas(caminho) + ")", lote("2", caminho)},
      {"NFE.EnviarLoteNFe(" + Aspas(caminho) + ")", lote("1", caminho)},
      {"NFE.EnviarDPECNFe(" + Aspas(caminho) + ")", lote("1", caminho)},
      // Digits among other characters are no batch number either.
      {"NFE.AdicionarNFe(" + form + ",1e3)", lote("2", "1e3")},
      {"NFE.CriarEnviarNFe(" + form + ",1.5)", lote("2", "1.5")},
      {"NFE.ReciboNFe()", "ERRO: Parâmetro 1 (recibo)=\"\": não é um número inteiro"},
      {"NFE.ReciboNFe(abc)", "ERRO: Parâmetro 1 (recibo)=\"abc\": não é um número inteiro"},
      {"NFE.ReciboNFe(35100000000001x)", "ERRO: Parâmetro 1 (recibo)=\"35100000000001x\": não é um número inteiro"},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
  EXPECT_FALSE(fs::exists(fora));
  EXPECT_FALSE(fs::exists(monitor / "Lotes"));
  // Nor was a document signed and written for a send refused.
  for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
    EXPECT_FALSE(e.path().string().ends_with("-nfe.xml")) << e.path();

  // The point-of-sale form keeps its number's folder, and the batch is sent from there.
  const std::string adicionada = Executar("NFE.AdicionarNFe(" + form + ",LOTE-0012)");
  ASSERT_TRUE(adicionada.starts_with("OK: " + (monitor / "Lotes" / "Lote0012").string() + "/")) << adicionada;
  const std::string enviada = Executar("NFE.EnviarLoteNFe(0012)");
  EXPECT_NE(enviada.find("\r\nCStat=100\r\n"), std::string::npos) << enviada;
}

// A send gives its own batch number, also with the third parameter "0": never the one of the
// command before (the send client is kept for the run).
TEST_F(HomologacaoPrograma, EachSendGoesInItsOwnBatch) {
  std::string formulario = FormularioDoLeiame("nfe.ini");
  const auto criar = [&](const std::string& nome) {
    const std::string criada = Executar("NFE.CriarNFe(" + Formulario(formulario, nome) + ")");
    EXPECT_TRUE(criada.starts_with("OK: ")) << criada;
    return criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos : criada.find("\r\n") - 4);
  };
  const std::string primeira = criar("nfe.ini");
  const size_t numero = formulario.find("\r\nNumero=1\r\n");
  ASSERT_NE(numero, std::string::npos);
  formulario.replace(numero, 12, "\r\nNumero=7\r\n");
  const std::string segunda = criar("outra.ini");

  const std::string a = Executar("NFE.EnviarNFe(" + Aspas(primeira) + ",77)");
  ASSERT_NE(a.find("\r\nCStat=100\r\n"), std::string::npos) << a;
  const std::string b = Executar("NFE.EnviarNFe(" + Aspas(segunda) + ",5,0)");
  ASSERT_NE(b.find("\r\nCStat=100\r\n"), std::string::npos) << b;
  for (const auto& [lote, resposta] : {std::pair{"77", a}, std::pair{"5", b}}) {
    const fs::path pedido = Procurar(monitor.Folder(), std::string(lote) + "-env-lot.xml");
    ASSERT_FALSE(pedido.empty()) << lote;
    const std::string salvo = ReadFileBytes(pedido);
    EXPECT_NE(salvo.find("<idLote>" + std::string(lote) + "</idLote>"), std::string::npos) << salvo;
    EXPECT_NE(salvo.find("NFe" + Valor(resposta, "ChNFe")), std::string::npos) << lote;
  }
}

// The distribution's parameters that do not read are refused naming them, before anything is
// sent: an NSU that is no number never restarts the download from 0, a document is never cut
// into another, and a download by key names its key. An empty last NSU is the beginning.
TEST_F(HomologacaoPrograma, DistributionParametersThatDoNotReadAreRefused) {
  const std::string nsu = "ERRO: Parâmetro 3 (último NSU)=";
  const struct {
    const char* comando;
    std::string resposta;
  } casos[] = {
      {"NFE.PesquisarNFes(35,11222333000181,abc)", nsu + "\"abc\": não é um número inteiro"},
      {"NFE.PesquisarNFes(35,11222333000181, 12a)", nsu + "\" 12a\": não é um número inteiro"},
      {"NFE.PesquisarNFes(35,11222333000181,1.5)", nsu + "\"1.5\": não é um número inteiro"},
      {"NFE.PesquisarNFes(35,11222333000181,99999999999999999999)", nsu + "\"99999999999999999999\": não é um número inteiro"},
      {"NFE.PesquisarNFes(35,11222333000181,-1)", nsu + "\"-1\": fora de 0 a 999999999999999"},
      {"NFE.PesquisarNFes(35,11222333000181,1000000000000000)", nsu + "\"1000000000000000\": fora de 0 a 999999999999999"},
      {"NFE.PesquisarNFes(35,,0)", "ERRO: Parâmetro 2 (CNPJ ou CPF) não informado"},
      {"NFE.PesquisarNFes(35,1122233300018x,0)",
       "ERRO: Parâmetro 2 (CNPJ ou CPF)=\"1122233300018x\": não é um CNPJ nem um CPF"},
      {"NFE.PesquisarNFes(35,112223330001810,0)",
       "ERRO: Parâmetro 2 (CNPJ ou CPF)=\"112223330001810\": não é um CNPJ nem um CPF"},
      {"NFE.PesquisarNFes(35,11222333000182,0)",
       "ERRO: Parâmetro 2 (CNPJ ou CPF)=\"11222333000182\": não é um CNPJ nem um CPF"},
      {"NFE.BaixarXML(35,11222333000181,)", "ERRO: Parâmetro 3 (chave) não informado"},
      {"NFE.BaixarXML(35,11222333000181,abc)", "ERRO: Parâmetro 3 (chave)=\"abc\": não é uma chave de acesso"},
      {"NFE.BaixarXML(35,11222333000181,35261211222333000181550010000000011000000019)",
       "ERRO: Parâmetro 3 (chave)=\"35261211222333000181550010000000011000000019\": não é uma chave de acesso"},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;

  // A document authorised, then found from the beginning with an empty last NSU.
  const std::string autorizada =
      Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioDoLeiame("nfe.ini"), "nfe.ini") + ",2)");
  ASSERT_NE(autorizada.find("\r\nCStat=100\r\n"), std::string::npos) << autorizada;
  const std::string desde_o_inicio = Executar("NFE.PesquisarNFes(35,\"11.222.333/0001-81\",)");
  EXPECT_EQ(Valor(desde_o_inicio, "chNFe"), Valor(autorizada, "ChNFe")) << desde_o_inicio;
  EXPECT_EQ(Valor(desde_o_inicio, "NSU"), "000000000000001") << desde_o_inicio;
}

// Each register query asks about its own command's taxpayer alone, refused when the document
// does not read; a reply about another taxpayer or state is a failure naming both.
TEST_F(HomologacaoPrograma, TheRegisterQueryIsAboutEachCommandsOwnTaxpayer) {
  const std::string por_inscricao = Executar("NFE.ConsultaCadastro(SP,110042490114,1)");
  EXPECT_EQ(Valor(por_inscricao, "cStat"), "111") << por_inscricao;
  EXPECT_EQ(Valor(por_inscricao, "IE"), "110042490114") << por_inscricao;
  const std::string documento = "ERRO: Parâmetro 2 (CNPJ ou CPF)";
  const struct {
    const char* comando;
    std::string resposta;
  } casos[] = {
      // (the command before left its registration in the query client)
      {"NFE.ConsultaCadastro(SP,)", documento + " não informado"},
      {"NFE.ConsultaCadastro(SP, ,0)", documento + " não informado"},
      {"NFE.ConsultaCadastro(SP,,1)", "ERRO: Parâmetro 2 (inscrição estadual) não informado"},
      {"NFE.ConsultaCadastro(SP,abc)", documento + "=\"abc\": não é um CNPJ nem um CPF"},
      {"NFE.ConsultaCadastro(SP,1234567890)", documento + "=\"1234567890\": não é um CNPJ nem um CPF"},
      {"NFE.ConsultaCadastro(SP,112223330001810)", documento + "=\"112223330001810\": não é um CNPJ nem um CPF"},
      {"NFE.ConsultaCadastro(SP,123.456.789-00)", documento + "=\"123.456.789-00\": não é um CNPJ nem um CPF"},
      {"NFE.ConsultaCadastro(SP,\"<IE>1</IE>\",1)",
       "ERRO: Parâmetro 2 (inscrição estadual)=\"<IE>1</IE>\": não é uma inscrição estadual"},
      {"NFE.ConsultaCadastro(XX,11222333000181)", "ERRO: Parâmetro 1 (UF)=\"XX\": não é a sigla de um estado"},
      {"NFE.ConsultaCadastro(,11222333000181)", "ERRO: Parâmetro 1 (UF)=\"\": não é a sigla de um estado"},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;

  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const std::string sobre = "ERRO: Resposta do serviço sobre outro contribuinte: ";
  const struct {
    const char* alteracao;
    std::string resposta;
  } outras[] = {
      {"/NfeConsultaCadastro CNPJ 99888777000166", sobre + "CNPJ 99888777000166 de SP, enviado CNPJ 11222333000181 de SP"},
      {"/NfeConsultaCadastro CNPJ ", sobre + "sem contribuinte, enviado CNPJ 11222333000181 de SP"},
      {"/NfeConsultaCadastro UF RJ", sobre + "CNPJ 11222333000181 de RJ, enviado CNPJ 11222333000181 de SP"},
  };
  for (const auto& c : outras) {
    WriteFileBytes(alteradas, std::string(c.alteracao) + "\n");
    EXPECT_EQ(Executar("NFE.ConsultaCadastro(SP,11222333000181)"), c.resposta) << c.alteracao;
  }
  fs::remove(alteradas);
  const std::string por_cnpj = Executar("NFE.ConsultaCadastro(SP,11222333000181)");
  EXPECT_EQ(Valor(por_cnpj, "cStat"), "111") << por_cnpj;
  EXPECT_EQ(Valor(por_cnpj, "CNPJ"), "11222333000181") << por_cnpj;
}

// Every file under the folder with its bytes, by its path under the folder.
std::map<std::string, std::string> ArquivosDaPasta(const fs::path& pasta) {
  std::map<std::string, std::string> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) arquivos[fs::relative(e.path(), pasta).string()] = ReadFileBytes(e.path());
  return arquivos;
}

// An NFC-e whose amount does not read is refused naming the key, before anything is built: the
// service gets nothing, nothing of the note is saved, recorded or queued (the program folder holds
// the same files, its command log "LOG.TXT" and answer apart), and the same form with the amount mended is
// authorised under the number the refused one had.
TEST_F(HomologacaoPrograma, AnAmountThatDoesNotReadIsRefusedAndNothingIsSent) {
  const std::string formulario = FormularioDoLeiame("nfce.ini");
  ASSERT_NE(formulario.find("\r\nValorUnitario=15,00\r\n"), std::string::npos);
  Executar("NFE.StatusServico");
  const auto servicoAntes = ArquivosDaPasta(servico.Registros());
  const auto monitorAntes = ArquivosDaPasta(monitor.Folder());

  // A letter for a digit, and separators that group no thousands (read by the last one alone,
  // each would be another amount).
  for (const std::string valor : {"15,0O", "1,500,00", "1.5.00", "15,00,0"}) {
    std::string ruim = formulario;
    ruim.replace(ruim.find("\r\nValorUnitario=15,00\r\n"), 24, "\r\nValorUnitario=" + valor + "\r\n");
    EXPECT_EQ(Executar("NFE.CriarEnviarNFe(" + Formulario(ruim, "ruim.ini") + ",1,1)"),
              "ERRO: [Produto001] ValorUnitario=\"" + valor + "\": não é um número");
    EXPECT_EQ(ArquivosDaPasta(servico.Registros()), servicoAntes) << valor;
    auto monitorDepois = ArquivosDaPasta(monitor.Folder());
    monitorDepois.erase("ruim.ini");
    std::vector<std::string> mudados;
    for (const auto& [nome, bytes] : monitorDepois)
      if (!monitorAntes.contains(nome) || monitorAntes.at(nome) != bytes) mudados.push_back(nome);
    for (const auto& [nome, bytes] : monitorAntes)
      if (!monitorDepois.contains(nome)) mudados.push_back(nome);
    for (const std::string& nome : mudados) EXPECT_TRUE(nome == "LOG.TXT" || nome == "SAINFE.TXT") << nome;
  }

  const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "nfce.ini") + ",1,1)");
  EXPECT_EQ(Valor(resposta, "CStat"), "100") << resposta;
  EXPECT_TRUE(fs::is_regular_file(servico.Registros() / "000000000000001-procNFe.xml"));
}

// The exit time of an NF-e read back to the form (NFE.LerNFe) is the time it left at, for a
// document of another system as for one issued here, and the form sent back leaves at that same
// moment: a layout 4.00 document has its exit time in dhSaiEnt, not in the older hSaiEnt.
TEST_F(HomologacaoPrograma, TheExitTimeReadBackToTheFormLeavesAtTheSameMoment) {
  const std::string amostra = Executar("NFE.LerNFe(" + Aspas(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml")) + ")");
  EXPECT_NE(amostra.find("\r\nSaida=25/09/2018\r\nhSaiEnt=15:14:00\r\n"), std::string::npos) << amostra;

  const rtl::TDateTime amanha = rtl::Now() + 1;
  const std::string dia = rtl::FormatDateTime("dd/mm/yyyy", amanha);
  const std::string saida = "<dhSaiEnt>" + rtl::FormatDateTime("yyyy-mm-dd", amanha) + "T15:14:00";
  std::string formulario = FormularioDoLeiame("nfe.ini");
  formulario.insert(formulario.find("[Identificacao]\r\n") + 17, "Saida=" + dia + "\r\nhSaiEnt=15:14:00\r\n");
  const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "nfe.ini") + ",2)");
  ASSERT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
  const fs::path xml = Procurar(monitor.Folder(), Valor(resposta, "ChNFe") + "-nfe.xml");
  ASSERT_FALSE(xml.empty());
  EXPECT_NE(ReadFileBytes(xml).find(saida), std::string::npos) << ReadFileBytes(xml);

  // Read back and issued again under another number, it leaves at the time it was read with.
  const std::string lida = Executar("NFE.LerNFe(" + Aspas(xml.string()) + ")");
  ASSERT_TRUE(lida.starts_with("OK: ")) << lida;
  EXPECT_NE(lida.find("\r\nSaida=" + dia + "\r\nhSaiEnt=15:14:00\r\n"), std::string::npos) << lida;
  std::string de_novo = lida.substr(4);
  const size_t numero = de_novo.find("\r\nNumero=1\r\n");
  ASSERT_NE(numero, std::string::npos) << de_novo;
  de_novo.replace(numero, 12, "\r\nNumero=2\r\n");
  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(de_novo, "lida.ini") + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  const std::string arquivo = criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos
                                                                                          : criada.find("\r\n") - 4);
  EXPECT_NE(ReadFileBytes(arquivo).find(saida), std::string::npos) << ReadFileBytes(arquivo);
}

// A form of a model other than the NF-e's and the NFC-e's is refused naming the key, before anything
// is built or sent.
TEST_F(HomologacaoPrograma, AFormOfAnotherModelIsRefusedNamingTheKey) {
  std::string formulario = FormularioDoLeiame("nfe.ini");
  formulario.replace(formulario.find("\r\nModelo=55\r\n"), 12, "\r\nModelo=99\r\n");
  EXPECT_EQ(Executar("NFE.CriarEnviarNFe(" + Formulario(formulario, "nfe.ini") + ",2)"),
            R"(ERRO: [Identificacao] Modelo="99": não é um código da tabela)");
  EXPECT_FALSE(fs::exists(servico.Registros() / "000000000000001-procNFe.xml"));
}

// One service to a program folder: a second service on another folder serves beside the first, a
// second on the first's folder is refused naming the process that serves it, and one started while
// the first is still ending (held there) waits for it to end and then serves: the NFC-e sent to it
// is authorised and it keeps serving.
TEST(HomologacaoConfigurada, OneServiceToAFolderAndARestartWaitsForTheLastToEnd) {
  MonitorProgram monitor;
  ServicoDeHomologacao primeiro(monitor);
  ASSERT_FALSE(primeiro.Iniciar().empty());
  ServicoDeHomologacao outro;  // a folder of its own
  EXPECT_FALSE(outro.Iniciar().empty()) << outro.Saida();

  ServicoDeHomologacao segundo(monitor.Folder());
  const int estado = segundo.IniciarSemServir();
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 3) << estado << "\n" << segundo.Saida();
  EXPECT_NE(segundo.Saida().find("Another local homologation service (process " + std::to_string(primeiro.Pid()) +
                                 ") is serving the program folder " + monitor.Folder().string() +
                                 ": stop it (Ctrl+C) first, or start this one on another folder."),
            std::string::npos)
      << segundo.Saida();
  EXPECT_EQ(ReadFileBytes(primeiro.Trava()), std::to_string(primeiro.Pid()) + "\n");

  // The first held as it is while it ends: stopped while it holds the folder, with the mark its
  // ending writes first. (The mark is written here, in place: an ending on an idle machine can be
  // over before a signal could hold it. The mark the service writes itself is looked at last.)
  const pid_t saindo = primeiro.Pid();
  ASSERT_EQ(kill(saindo, SIGSTOP), 0);
  {
    const std::string marca = std::to_string(saindo) + " saindo\n";
    const int fd = ::open(primeiro.Trava().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0) << primeiro.Trava();
    EXPECT_EQ(::write(fd, marca.data(), marca.size()), static_cast<ssize_t>(marca.size()));
    ::close(fd);
  }
  ServicoDeHomologacao terceiro(monitor);
  ASSERT_TRUE(terceiro.Lancar());
  const std::string espera = "(process " + std::to_string(saindo) + ") is ending; waiting for it.";
  for (int i = 0; i < 2400 && terceiro.Saida().find(espera) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_NE(terceiro.Saida().find(espera), std::string::npos) << terceiro.Saida();
  kill(saindo, SIGCONT);
  primeiro.Parar();
  ASSERT_FALSE(terceiro.Servindo().empty()) << terceiro.Saida();
  EXPECT_EQ(ReadFileBytes(terceiro.Trava()), std::to_string(terceiro.Pid()) + "\n");

  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  WriteFileBytes(monitor / "nfce.ini", FormularioDoLeiame("nfce.ini"));
  const std::string nfce =
      Texto(monitor.Command("NFE.CriarEnviarNFe(" + Aspas((monitor / "nfce.ini").string()) + ",1,1)").Answer);
  EXPECT_EQ(Valor(nfce, "CStat"), "100") << nfce;
  EXPECT_EQ(Valor(Texto(monitor.Command("NFE.StatusServico").Answer), "CStat"), "107") << terceiro.Saida();
  EXPECT_EQ(waitpid(terceiro.Pid(), nullptr, WNOHANG), 0) << "the service stays up";
  EXPECT_EQ(monitor.Stop(), "");
  const pid_t ultimo = terceiro.Pid();
  terceiro.Parar();
  EXPECT_EQ(ReadFileBytes(terceiro.Trava()), std::to_string(ultimo) + " saindo\n") << "the mark its ending writes";
  outro.Parar();
}

// Ctrl+C ends the whole service (every authority and city it serves) at once, not one server
// after another; and an option it does not know is refused with its usage, never taken for the
// program folder (nothing is made under a folder named after it).
TEST(HomologacaoConfigurada, SigtermEndsItPromptlyAndAnUnknownOptionIsRefused) {
  ServicoDeHomologacao servico;
  ASSERT_FALSE(servico.Iniciar().empty()) << servico.Saida();
  const auto antes = std::chrono::steady_clock::now();
  servico.Parar();
  const auto levou = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - antes);
  // Its listeners are the three shared ports, so no city's server waits for another's to end; what
  // the stop still does (every city's own folder removed, its records let go) takes a moment on an
  // idle machine and seconds on one loaded many times over its cores (9 s at a load of 99 on 15).
  EXPECT_LT(levou.count(), 60000) << "it took " << levou.count() << " ms to end";

  TempDir pasta;
  const std::string programa = orvo::testing::MonitorProgramPath("orvo_sefaz_teste");
  for (const std::vector<std::string>& argumentos :
       {std::vector<std::string>{"--help"}, {"-h"}, {"run", "--porta", "1"}, {"run", "--municipio"}}) {
    std::vector<std::string> argv = {programa};
    argv.insert(argv.end(), argumentos.begin(), argumentos.end());
    const pid_t pid = orvo::testing::StartChild(argv, pasta.path(), pasta.path() / "saida.txt");
    ASSERT_GT(pid, 0);
    int estado = -1;
    for (int i = 0; i < 2400 && waitpid(pid, &estado, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (!WIFEXITED(estado)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    const std::string saida = ReadFileBytes(pasta.path() / "saida.txt");
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 2) << argumentos.back() << ": " << estado << "\n" << saida;
    EXPECT_NE(saida.find("Usage: "), std::string::npos) << saida;
    EXPECT_EQ(saida.find("Ctrl+C ends the service."), std::string::npos) << saida;
    EXPECT_FALSE(fs::exists(pasta.path() / argumentos.front())) << argumentos.front();
    EXPECT_FALSE(fs::exists(pasta.path() / "run")) << argumentos.back();
  }
}

// A record of an authority whose date of authorisation does not read (cut by a crash, or edited):
// the service does not start on it, and says which file and field stopped it, instead of taking
// the document for one authorised in 1970 (which no cancellation could reach in time).
TEST(RegistrosDaAutoridadeHomologacao, ARecordWhoseAuthorisationDateDoesNotReadStopsTheService) {
  const struct {
    const char* caso;
    const char* arquivo;  // under the service's folder
    const char* conteudo;
    const char* campo;
  } casos[] = {
      {"a CT-e's, cut", "autoridade-cte/000000000000001-procCTe.xml",
       "<cteProc><protCTe><infProt><chCTe>35261211222333000181570010000000011000000010</chCTe><nProt>135260000000001"
       "</nProt><dhRecbto>2026-12-14T10:0</dhRecbto></infProt></protCTe></cteProc>",
       "protCTe/infProt/dhRecbto=\"2026-12-14T10:0\""},
      {"an MDF-e's, on 31 April", "autoridade-mdfe/000000000000001-procMDFe.xml",
       "<mdfeProc><protMDFe><infProt><chMDFe>35261211222333000181580010000000011000000010</chMDFe><nProt>"
       "935260000000001</nProt><dhRecbto>2026-04-31T10:00:00-03:00</dhRecbto></infProt></protMDFe></mdfeProc>",
       "protMDFe/infProt/dhRecbto=\"2026-04-31T10:00:00-03:00\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string saida = SaidaSemIniciarSobre(c.arquivo, c.conteudo);
    EXPECT_NE(saida.find(std::string(c.arquivo) + ": " + c.campo), std::string::npos) << saida;
  }
}

// The service reads the elements of each request by hand: the element under any namespace
// prefix, never one whose name only begins with the name asked for, its closing tag matched
// with the same prefix.
TEST(ElementosDoPedido, PayloadFindsTheElementUnderAnyPrefix) {
  struct {
    const char* caso;
    const char* corpo;
    const char* raiz;
    const char* esperado;
  } casos[] = {
      {"no prefix", "<a><nNF>12</nNF></a>", "nNF", "<nNF>12</nNF>"},
      {"prefix", "<s:Body><ns2:nNF>7</ns2:nNF></s:Body>", "nNF", "<ns2:nNF>7</ns2:nNF>"},
      {"a longer name first", "<nNFIni>1</nNFIni><nNF>2</nNF>", "nNF", "<nNF>2</nNF>"},
      {"attributes", "<infNFe Id=\"NFe1\" versao=\"4.00\"><x/></infNFe>", "infNFe",
       "<infNFe Id=\"NFe1\" versao=\"4.00\"><x/></infNFe>"},
      {"line break after the name", "<infNFe\nId=\"1\">v</infNFe>", "infNFe", "<infNFe\nId=\"1\">v</infNFe>"},
      {"prefixed name that differs", "<ns:nNFx>1</ns:nNFx>", "nNF", ""},
      {"not closed", "<nNF>12", "nNF", ""},
      {"absent", "<a/>", "nNF", ""},
  };
  for (const auto& c : casos) {
    orvo::testing::RecordedRequest r;
    r.body = c.corpo;
    EXPECT_EQ(TaxServiceStandIn::Payload(r, c.raiz), c.esperado) << c.caso;
  }
  orvo::testing::RecordedRequest varios;
  varios.body = "<l><p:e>1</p:e><e>2</e><ex>3</ex></l>";
  EXPECT_EQ(TaxServiceStandIn::Payloads(varios, "e"), (std::vector<std::string>{"<p:e>1</p:e>", "<e>2</e>"}));
}

// ---- Disk flushes of one document ----------------------------------------------------------

// One NFC-e created, sent and authorised (the second of the day, so the database, its log and
// the folders exist already) reaches the disk with the flushes a crash-safe answer needs and no
// more: before the document leaves for the authority, together the in-flight record (the
// database's log), the signed document and its folder; at the end, grouped before the answer,
// together the authorised document and its folder, the new contents of the files the command
// replaced (the request log, the signed document's file now holding the authorised one, the
// reply log) and the answer itself, then the folder of the replaced files, then the program
// folder once (the command marked answered and the answer in place).
TEST_F(RecusasDaHomologacao, OneNfceSentReachesTheDiskWithTheFlushesItNeeds) {
  auto formulario = [&](int numero) {
    const std::string form = std::regex_replace(FormularioDoLeiame("nfce.ini"), std::regex("\r\nNumero=1\r\n"),
                                                "\r\nNumero=" + std::to_string(numero) + "\r\n");
    WriteFileBytes(monitor / "nfce.ini", form);
    return "NFE.CriarEnviarNFe(" + Aspas((monitor / "nfce.ini").string()) + ",1)";
  };
  const std::string primeira = Texto(monitor.Command(formulario(11)).Answer);
  ASSERT_NE(primeira.find("\r\nCStat=100\r\n"), std::string::npos) << primeira;

  std::set<std::string> conhecidos;  // the files there before the command
  for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
    if (e.is_regular_file()) conhecidos.insert(e.path().string());
  FlushesDoPrograma flushes(monitor.Pid());
  ASSERT_TRUE(flushes.Ativo()) << "strace (packages.txt) could not attach: " << flushes.Erros();
  const std::string segunda = Texto(monitor.Command(formulario(12)).Answer);
  const std::vector<std::string> feitos = flushes.Parar();
  ASSERT_NE(segunda.find("\r\nCStat=100\r\n"), std::string::npos) << segunda;

  std::string lista;
  for (const std::string& f : feitos) lista += "\n  " + f;
  EXPECT_LE(feitos.size(), 12u) << lista;
  // The answer is the last thing flushed: what it reports was on disk before it.
  ASSERT_FALSE(feitos.empty());
  EXPECT_NE(feitos.back().find("<" + monitor.Folder().string() + ">"), std::string::npos) << lista;
  // Each replaced file (the request and reply logs, the signed document now authorised) takes
  // its name only once its new content reached the disk, and its folder is flushed after. A
  // new file takes its name at once: nothing was there to lose.
  const std::vector<std::string>& ordem = flushes.Ordem();
  std::string passos;
  for (const std::string& o : ordem) passos += "\n  " + o;
  int substituidos = 0;
  for (size_t i = 0; i < ordem.size(); ++i) {
    if (!ordem[i].starts_with("rename ")) continue;
    const std::string de = ordem[i].substr(7, ordem[i].find(' ', 7) - 7), para = ordem[i].substr(8 + de.size());
    if (!de.starts_with(para + ".tmp") || conhecidos.insert(para).second) continue;
    ++substituidos;
    EXPECT_NE(std::find(ordem.begin(), ordem.begin() + static_cast<std::ptrdiff_t>(i), "fim " + de),
              ordem.begin() + static_cast<std::ptrdiff_t>(i))
        << para << passos;
    EXPECT_NE(std::find(ordem.begin() + static_cast<std::ptrdiff_t>(i), ordem.end(),
                        "inicio " + fs::path(para).parent_path().string()),
              ordem.end())
        << para << passos;
  }
  EXPECT_EQ(substituidos, 3) << passos;
}


// A command that writes no document reaches the disk with its answer's two flushes: the
// answer's file, then the program folder that holds the answer put in place (with the
// command's answered mark); and with three renames: the command file taken, the command marked
// answered, the answer put in place. The first command of the run opens the log and the folders.
TEST(FlushesDeComandoSemDocumento, TheStatusCommandFlushesTheAnswerAndItsFolderOnly) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  ASSERT_EQ(Texto(monitor.Command("NFE.Ativo").Answer), "OK: Ativo");

  FlushesDoPrograma flushes(monitor.Pid());
  ASSERT_TRUE(flushes.Ativo()) << "strace (packages.txt) could not attach: " << flushes.Erros();
  const std::string resposta = Texto(monitor.Command("NFE.Ativo").Answer);
  const std::vector<std::string> feitos = flushes.Parar();
  EXPECT_EQ(resposta, "OK: Ativo");
  std::string lista;
  for (const std::string& f : feitos) lista += "\n  " + f;
  ASSERT_EQ(feitos.size(), 2u) << lista;
  // The answer's own file, flushed before it takes its name (unnamed in the program folder) or
  // under its ".tmp" name where the folder cannot hold an unnamed file.
  EXPECT_TRUE(feitos[0].find("<" + monitor.Folder().string() + "/#") != std::string::npos ||
              feitos[0].find("SAINFE.tmp>") != std::string::npos)
      << lista;
  EXPECT_NE(feitos[1].find("<" + monitor.Folder().string() + ">"), std::string::npos) << lista;
  const std::vector<std::string>& renomeadas = flushes.Renomeacoes();
  std::string renomes;
  for (const std::string& r : renomeadas) renomes += "\n  " + r;
  ASSERT_EQ(renomeadas.size(), 3u) << renomes;
  EXPECT_NE(renomeadas[0].find("ENTNFE.TXT.processando\""), std::string::npos) << renomes;
  EXPECT_NE(renomeadas[1].find("ENTNFE.TXT.respondido\""), std::string::npos) << renomes;
  EXPECT_NE(renomeadas[2].find("SAINFE.TXT\""), std::string::npos) << renomes;
}

}  // namespace
}  // namespace orvo::monitor::teste
