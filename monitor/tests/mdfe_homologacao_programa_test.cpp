// The MDF-e road on one machine, as a new user walks it with the README: the local homologation
// service (the program of `make sefaz-teste`) and the monitor program on the settings the service
// prints; the README's manifest sent, queried, closed, another cancelled, the DAMDFE printed; the
// service restarted with what it authorised kept. The service's refusals through the monitor,
// each answered with the authority's code; and the faults the monitor never sends (a broken
// signature, a wrong check digit), sent to the authority by hand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>

#include "mdfe/mdfe_web_services.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/orvo_mdfe.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/homologacao_mdfe.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ConferenciaDFe;
using orvo::testing::HomologacaoMDFe;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

std::string Trecho(const std::string& texto, const std::string& expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m.str(1) : std::string();
}

// The key of an authorised manifest in an answer of the send ("chDFe=").
std::string ChaveDaResposta(const std::string& resposta) { return Valor(resposta, "chDFe"); }

// The README's manifest with another number (and, given, another random code or plate).
std::string ManifestoDoLeiame(int nMDF, const std::string& cMDF = "12345678", const std::string& placa = "ABC1D23") {
  std::string form = FormularioDoLeiame("mdfe.ini");
  form = std::regex_replace(form, std::regex("\r\nnMDF=\\d+\r\n"), "\r\nnMDF=" + std::to_string(nMDF) + "\r\n");
  form = std::regex_replace(form, std::regex("\r\ncMDF=\\d+\r\n"), "\r\ncMDF=" + cMDF + "\r\n");
  return std::regex_replace(form, std::regex("\r\nplaca=ABC1D23\r\n"), "\r\nplaca=" + placa + "\r\n");
}

class MDFeHomologacaoPrograma : public ProgramasNaHomologacao {
 protected:
  // The monitor keeps the authority's replies.
  void SetUp() override {
    monitor.Set("Geral", "Salvar", "1");
    ProgramasNaHomologacao::SetUp();
  }
  // The status of the authority's decisive reply to a command: the monitor answers a refusal by
  // its reason alone, and keeps each reply in its save folder. A command may ask the situation or
  // the status first; the event's or the send's reply decides.
  // The replies the command wrote are the files of the save folder new or replaced since before it
  // (another inode, time or size). A file's time against a reading of the clock before the command
  // does not tell them: the kernel stamps files with its coarse clock, which stands before that
  // reading when the whole command runs within one of its ticks.
  std::string UltimoCStat(const std::string& comando, std::string& resposta) {
    const std::map<std::string, std::tuple<ino_t, int64_t, off_t>> antes = Marcas();
    resposta = Executar(comando);
    const std::map<std::string, std::tuple<ino_t, int64_t, off_t>> depois = Marcas();
    for (const char* tipo : {"-eve.xml", "-pro-lot.xml", "-sit.xml", "-sta.xml"})
      for (const auto& [caminho, marca] : depois) {
        const std::string nome = fs::path(caminho).filename().string();
        const auto anterior = antes.find(caminho);
        if (!nome.ends_with(tipo) || nome.find("-ped-") != std::string::npos ||
            (anterior != antes.end() && anterior->second == marca))
          continue;
        const fs::path e = caminho;
        std::smatch m;
        // The reply's own status comes first (a situation's events and their statuses follow it).
        const std::string xml = ReadFileBytes(e);
        return std::regex_search(xml, m, std::regex("<cStat>(\\d+)</cStat>")) ? m.str(1) : "no status";
      }
    return "no reply";
  }
  // Each file of the save folder with its inode, time of change and size.
  std::map<std::string, std::tuple<ino_t, int64_t, off_t>> Marcas() {
    std::map<std::string, std::tuple<ino_t, int64_t, off_t>> marcas;
    if (!fs::exists(monitor / "Logs")) return marcas;
    for (const auto& e : fs::recursive_directory_iterator(monitor / "Logs")) {
      struct stat s {};
      if (::stat(e.path().c_str(), &s) != 0) continue;
      marcas[e.path().string()] = {s.st_ino, int64_t{s.st_mtim.tv_sec} * 1000000000 + s.st_mtim.tv_nsec, s.st_size};
    }
    return marcas;
  }
  // The manifest sent (created and sent by the monitor): the answer.
  std::string Enviar(const std::string& form) {
    return Executar("MDFE.CriarEnviarMDFe(" + Formulario(form, "mdfe.ini") + ",1)");
  }

  // The MDF-e component as a point-of-sale program's own would be set up with the settings the
  // service printed: for the services the monitor has no command for (the query of the manifests
  // not closed, a driver's inclusion).
  void PrepararComponente(orvo::mdfe::TOrvoMDFe& mdfe) {
    auto& conf = mdfe.Configuracoes();
    conf.Geral().Salvar = false;
    conf.Geral().SetSSLCryptLib(orvo::dfe::cryOpenSSL);
    conf.Geral().SetSSLHttpLib(orvo::dfe::httpOpenSSL);
    conf.Geral().SetSSLXmlSignLib(orvo::dfe::xsLibXml2);
    conf.Arquivos().SetPathSchemas((monitor / "schemas").string());
    conf.Arquivos().SetPathSalvar(dir.path().string());
    conf.Arquivos().Salvar = false;
    conf.Arquivos().SetIniServicos(servico.Exemplo("servicos.ini").string());
    conf.WebServices().SetArquivoCA(servico.Exemplo("ca.pem").string());
    conf.WebServices().SetUF("SP");
    conf.WebServices().Ambiente = orvo::mdfe::TOrvoTipoAmbiente::taHomologacao;
    conf.Certificados().SetArquivoPFX(servico.Exemplo("empresa-teste.pfx").string());
    conf.Certificados().SetSenha("1234");
  }
  // The keys of the issuer's manifests not closed, as the service answers them, and its status.
  std::vector<std::string> NaoEncerrados(int& cStat) {
    orvo::mdfe::TOrvoMDFe mdfe;
    PrepararComponente(mdfe);
    std::vector<std::string> chaves;
    cStat = 0;
    try {
      mdfe.ConsultarMDFeNaoEnc("11222333000181");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    auto& consulta = mdfe.WebServices().ConsMDFeNaoEnc();
    cStat = consulta.cStat;
    for (int i = 0; i < consulta.InfMDFe().Count(); ++i) chaves.push_back(consulta.InfMDFe().Items(i)->chMDFe);
    return chaves;
  }
  // A driver included in the manifest of the key: the status of the service's registration.
  int IncluirCondutor(const std::string& chave, int nSeqEvento) {
    orvo::mdfe::TOrvoMDFe mdfe;
    PrepararComponente(mdfe);
    auto& e = mdfe.EventoMDFe().Evento.New()->InfEvento;
    e.SetcOrgao(35);
    e.tpAmb = orvo::mdfe::TOrvoTipoAmbiente::taHomologacao;
    e.CNPJCPF = "11222333000181";
    e.chMDFe = chave;
    e.dhEvento = orvo::rtl::Now();
    e.tpEvento = orvo::mdfe::TOrvoTipoEvento::teInclusaoCondutor;
    e.nSeqEvento = nSeqEvento;
    e.detEvento.xNome = "MARIA DE SOUZA";
    e.detEvento.CPF = "11144477735";
    try {
      mdfe.EnviarEvento(1);
    } catch (const std::exception&) {
      // a refusal: its status below
    }
    return mdfe.WebServices().EnvEvento().EventoRetorno().cStat;
  }

  TempDir dir;
};

// The README's example: status, the manifest sent and queried, a driver included, the manifests
// not closed before and after the closing, another manifest cancelled, the DAMDFE; and the same
// documents found again after both programs restart.
TEST_F(MDFeHomologacaoPrograma, TheReadmeExampleTravelsTheWholeRoad) {
  EXPECT_EQ(ReadFileBytes(servico.Exemplo("mdfe-exemplo.ini")),
            std::regex_replace(FormularioDoLeiame("mdfe.ini"), std::regex("\r\n"), "\n"))
      << "the service's example is the README's form";
  const std::string status = Executar("MDFE.StatusServico");
  EXPECT_EQ(Valor(status, "CStat"), "107") << status;

  const std::string enviado = Enviar(FormularioDoLeiame("mdfe.ini"));
  ASSERT_EQ(Valor(enviado, "CStat"), "100") << enviado;
  EXPECT_EQ(ComoResponde(enviado, Valor(enviado, "CStat")), RespostaDocumentada("MDFE", "a manifest authorised"));
  const std::string chave = ChaveDaResposta(enviado);
  ASSERT_TRUE(ConferenciaDFe::ChaveValida(chave)) << enviado;
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(20, 2), "58");
  const std::string nProt = Valor(enviado, "NProt");
  const std::string arquivo = Valor(enviado, "Arquivo");
  ASSERT_TRUE(fs::exists(arquivo)) << enviado;
  EXPECT_NE(ReadFileBytes(arquivo).find("<mdfeProc"), std::string::npos) << arquivo;

  const std::string consulta = Executar("MDFE.ConsultarMDFe(" + chave + ")");
  EXPECT_EQ(Valor(consulta, "CStat"), "100") << consulta;
  EXPECT_EQ(Valor(consulta, "NProt"), nProt) << consulta;

  EXPECT_EQ(IncluirCondutor(chave, 1), 135);
  EXPECT_EQ(IncluirCondutor(chave, 1), 631) << "the same sequence again";
  EXPECT_EQ(IncluirCondutor(chave, 2), 135);
  int cStat = 0;
  EXPECT_EQ(NaoEncerrados(cStat), std::vector<std::string>{chave});
  EXPECT_EQ(cStat, 111);

  const std::string encerrado = Executar("MDFE.EncerrarMDFe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Valor(encerrado, "CStat"), "135") << encerrado;
  EXPECT_EQ(Valor(encerrado, "tpEvento"), "110112") << encerrado;
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + chave + ")"), "CStat"), "132");
  EXPECT_TRUE(NaoEncerrados(cStat).empty());
  EXPECT_EQ(cStat, 112);

  // Another manifest of the same vehicle, now that the first is closed; then cancelled.
  const std::string outro = Enviar(ManifestoDoLeiame(2));
  ASSERT_EQ(Valor(outro, "CStat"), "100") << outro;
  const std::string outra_chave = ChaveDaResposta(outro);
  const std::string cancelado =
      Executar("MDFE.CancelarMDFe(" + Aspas(Valor(outro, "Arquivo")) + ",\"Viagem desfeita pelo cliente\")");
  EXPECT_EQ(Valor(cancelado, "CStat"), "135") << cancelado;
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + outra_chave + ")"), "CStat"), "101");

  const std::string pdf = Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(arquivo) + ")");
  ASSERT_TRUE(pdf.starts_with("OK: Arquivo criado em: ")) << pdf;
  const std::string caminho_pdf = pdf.substr(std::string("OK: Arquivo criado em: ").size());
  const std::string texto_pdf = TextoDoPdf(ReadFileBytes(caminho_pdf));
  EXPECT_NE(texto_pdf.find(nProt), std::string::npos) << texto_pdf;
  EXPECT_NE(texto_pdf.find("ABC-1D23"), std::string::npos) << texto_pdf;
  if (const char* copia = std::getenv("ORVO_DAMDFE_PDF")) fs::copy_file(caminho_pdf, copia, fs::copy_options::overwrite_existing);

  // Both programs again: the service keeps what it authorised and registered.
  PararTudo();
  IniciarTudo();
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + chave + ")"), "CStat"), "132");
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + outra_chave + ")"), "CStat"), "101");
  std::string de_novo;
  EXPECT_EQ(UltimoCStat("MDFE.CriarEnviarMDFe(" + Formulario(FormularioDoLeiame("mdfe.ini"), "mdfe.ini") + ",1)", de_novo), "204");
  EXPECT_NE(de_novo.find("[nProt:" + nProt + "]"), std::string::npos) << "the earlier protocol: " << de_novo;
  EXPECT_EQ(ComoResponde(de_novo, Valor(de_novo, "CStat")),
            RespostaDocumentada("MDFE", "the same manifest sent again after its authorisation"));
  // Queried after that refusal, the manifest is compared as the authority authorised it, not as
  // the refused attempt was signed.
  const std::string depois = Executar("MDFE.ConsultarMDFe(" + chave + ")");
  EXPECT_EQ(Valor(depois, "CStat"), "132") << depois;
}

// An event answered for another manifest, registered or refused, is a failure naming both through
// the program as a user sends it: the answer never gives the other's status or reason as this
// closing's.
TEST_F(MDFeHomologacaoPrograma, AnEventAnsweredForAnotherManifestIsAFailureNamingBoth) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const std::string enviado = Enviar(ManifestoDoLeiame(9101, "87654321", "QWE4R57"));
  ASSERT_EQ(Valor(enviado, "CStat"), "100") << enviado;
  const std::string chave = ChaveDaResposta(enviado);
  const std::string outra = chave.substr(0, 25) + "000000999" + chave.substr(34);
  const std::string encerrar = "MDFE.EncerrarMDFe(" + Aspas(Valor(enviado, "Arquivo")) + ")";
  const std::string sobre = "ERRO: Resposta do serviço sobre outro evento: ";
  const std::string evento_enviado = ", enviado evento 110112 nº 1 da chave " + chave;
  WriteFileBytes(alteradas, "/MDFeRecepcaoEvento chMDFe " + outra + "\n");
  EXPECT_EQ(Executar(encerrar), sobre + "evento 110112 nº 1 da chave " + outra + evento_enviado);
  // (the service's refusal of a closed manifest names its key alone)
  EXPECT_EQ(Executar(encerrar), sobre + "evento nº 0 da chave " + outra + evento_enviado);
  fs::remove(alteradas);
  EXPECT_EQ(Executar(encerrar), "ERRO: Rejeicao: MDF-e ja esta encerrado na base de dados da SEFAZ");
}

// A manifest's file whose protocol names another manifest's key (a file mended by hand, another
// system's export) is closed under its own key: the other manifest stays open.
TEST_F(MDFeHomologacaoPrograma, AFileIsClosedUnderItsOwnKeyWhateverItsProtocolNames) {
  const std::string primeiro = Enviar(ManifestoDoLeiame(9201, "87654321", "QWE4R58"));
  const std::string segundo = Enviar(ManifestoDoLeiame(9202, "87654321", "QWE4R59"));
  ASSERT_EQ(Valor(primeiro, "CStat"), "100") << primeiro;
  ASSERT_EQ(Valor(segundo, "CStat"), "100") << segundo;
  const std::string chave = ChaveDaResposta(primeiro), outra = ChaveDaResposta(segundo);
  const std::string arquivo = Valor(primeiro, "Arquivo");
  std::string xml = ReadFileBytes(arquivo);
  const size_t protocolo = xml.find("<chMDFe>" + chave + "</chMDFe>", xml.find("<protMDFe"));
  ASSERT_NE(protocolo, std::string::npos) << xml;
  xml.replace(protocolo + 8, 44, outra);
  WriteFileBytes(arquivo, xml);

  const std::string encerrado = Executar("MDFE.EncerrarMDFe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Valor(encerrado, "CStat"), "135") << encerrado;
  EXPECT_EQ(Valor(encerrado, "ChMDFe"), chave) << encerrado;
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + chave + ")"), "CStat"), "132");
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + outra + ")"), "CStat"), "100") << "the other manifest stays open";
}

// Each registered event is kept in a file of its own in the documents folder, and an event goes
// by its own manifest whatever an earlier command left loaded: a manifest closed after another was
// sent and read, then the other one closed and a third cancelled, leave three files, each holding
// its own event and protocol.
TEST_F(MDFeHomologacaoPrograma, EachRegisteredEventIsKeptInAFileOfItsOwn) {
  const std::string primeiro = Enviar(ManifestoDoLeiame(9301, "87654321", "QWE4R61"));
  const std::string segundo = Enviar(ManifestoDoLeiame(9302, "87654321", "QWE4R62"));
  const std::string terceiro = Enviar(ManifestoDoLeiame(9303, "87654321", "QWE4R63"));
  for (const std::string* r : {&primeiro, &segundo, &terceiro}) ASSERT_EQ(Valor(*r, "CStat"), "100") << *r;
  ASSERT_TRUE(Executar("MDFE.LerMDFe(" + Aspas(Valor(segundo, "Arquivo")) + ")").starts_with("OK: "));

  const struct {
    std::string comando, chave, tpEvento;
  } eventos[] = {
      {"MDFE.EncerrarMDFe(" + Aspas(Valor(primeiro, "Arquivo")) + ")", ChaveDaResposta(primeiro), "110112"},
      {"MDFE.EncerrarMDFe(" + Aspas(Valor(segundo, "Arquivo")) + ")", ChaveDaResposta(segundo), "110112"},
      {"MDFE.CancelarMDFe(" + Aspas(Valor(terceiro, "Arquivo")) + ",\"Viagem desfeita pelo cliente\")",
       ChaveDaResposta(terceiro), "110111"},
  };
  std::map<std::string, std::string> protocolos;
  for (const auto& e : eventos) {
    const std::string r = Executar(e.comando);
    ASSERT_EQ(Valor(r, "CStat"), "135") << e.comando << "\n" << r;
    EXPECT_EQ(Valor(r, "ChMDFe"), e.chave) << r;
    protocolos[e.chave] = Valor(r, "NProt");
  }

  std::map<std::string, std::string> guardados;
  for (const auto& f : fs::recursive_directory_iterator(monitor / "NFs"))
    if (f.path().filename().string().ends_with("-procEventoMDFe.xml")) guardados[f.path().filename().string()] = ReadFileBytes(f.path());
  ASSERT_EQ(guardados.size(), 3u);
  for (const auto& e : eventos) {
    const auto achado = std::find_if(guardados.begin(), guardados.end(), [&](const auto& g) {
      return g.first.starts_with(e.tpEvento + e.chave) && g.first.ends_with("-procEventoMDFe.xml");
    });
    ASSERT_NE(achado, guardados.end()) << e.tpEvento << e.chave;
    const std::string& xml = achado->second;
    EXPECT_NE(xml.find("<procEventoMDFe"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<chMDFe>" + e.chave + "</chMDFe>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<nProt>" + protocolos[e.chave] + "</nProt>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<cStat>135</cStat>"), std::string::npos) << xml;
  }
}

// A manifest closed or cancelled through the monitor prints so later from its authorised file, by
// the event the monitor kept for its key, on the screen and in the PDF; one without a kept event
// prints as authorised, also with another manifest's cancellation put under its own name; the
// marks of one print are not the next one's.
TEST_F(MDFeHomologacaoPrograma, AManifestClosedOrCancelledThroughTheMonitorPrintsSoFromItsFile) {
  const std::string encerrado = Enviar(ManifestoDoLeiame(9401, "87654321", "QWE4R71"));
  const std::string cancelado = Enviar(ManifestoDoLeiame(9402, "87654321", "QWE4R72"));
  const std::string valido = Enviar(ManifestoDoLeiame(9403, "87654321", "QWE4R73"));
  for (const std::string* r : {&encerrado, &cancelado, &valido}) ASSERT_EQ(Valor(*r, "CStat"), "100") << *r;
  ASSERT_EQ(Valor(Executar("MDFE.EncerrarMDFe(" + Aspas(Valor(encerrado, "Arquivo")) + ")"), "CStat"), "135");
  ASSERT_EQ(Valor(Executar("MDFE.CancelarMDFe(" + Aspas(Valor(cancelado, "Arquivo")) + ",\"Viagem desfeita pelo cliente\")"),
                  "CStat"),
            "135");
  fs::path guardado;
  for (const auto& f : fs::recursive_directory_iterator(monitor / "NFs"))
    if (f.path().filename().string().starts_with("110111" + ChaveDaResposta(cancelado))) guardado = f.path();
  ASSERT_FALSE(guardado.empty());

  const auto pdf = [&](const std::string& resposta) {
    const std::string r = Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(Valor(resposta, "Arquivo")) + ")");
    EXPECT_TRUE(r.starts_with("OK: Arquivo criado em: ")) << r;
    const std::string caminho = r.substr(std::min(r.size(), std::string("OK: Arquivo criado em: ").size()));
    if (const char* pasta = std::getenv("ORVO_DAMDFE_MARCADO_PDF"))
      fs::copy_file(caminho, fs::path(pasta) / (ChaveDaResposta(resposta) + ".pdf"), fs::copy_options::overwrite_existing);
    return fs::exists(caminho) ? TextoDoPdf(ReadFileBytes(caminho)) : std::string();
  };
  const struct {
    const char* caso;
    const std::string& manifesto;
    const char* marca;  // none: neither mark
  } casos[] = {
      {"closed", encerrado, "MDF-e ENCERRADO"},
      {"cancelled", cancelado, "MDF-e CANCELADO"},
      {"neither", valido, nullptr},
      {"closed again after the others", encerrado, "MDF-e ENCERRADO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string texto = pdf(c.manifesto);
    EXPECT_NE(texto.find(Valor(c.manifesto, "NProt")), std::string::npos) << texto;
    for (const char* marca : {"MDF-e ENCERRADO", "MDF-e CANCELADO"})
      EXPECT_EQ(texto.find(marca) != std::string::npos, c.marca != nullptr && std::string(c.marca) == marca)
          << marca << "\n" << texto;
  }

  // The print for the printer's road marks it as the PDF does.
  const orvo::testing::CommandExchange impresso =
      monitor.Command("MDFE.ImprimirDAMDFe(" + Aspas(Valor(cancelado, "Arquivo")) + ")");
  EXPECT_EQ(Texto(impresso.Answer), "OK: DAMDFe Impresso com sucesso");
  const std::string impressao = !impresso.Jobs.empty()       ? TextoDoPdf(impresso.Jobs[0].Pdf)
                                : !impresso.Previews.empty() ? TextoDoPdf(impresso.Previews[0].Pdf)
                                                             : std::string();
  EXPECT_NE(impressao.find("MDF-e CANCELADO"), std::string::npos) << impressao;

  // Another manifest's cancellation under the name of this one's is not this one's; a kept file of
  // its name that does not read leaves it as authorised, and the answer names the file.
  fs::copy_file(guardado, guardado.parent_path() / ("110111" + ChaveDaResposta(valido) + "001-procEventoMDFe.xml"));
  std::string texto = pdf(valido);
  EXPECT_EQ(texto.find("CANCELADO"), std::string::npos) << texto;
  const fs::path ilegivel = guardado.parent_path() / ("110111" + ChaveDaResposta(valido) + "002-procEventoMDFe.xml");
  WriteFileBytes(ilegivel, "");
  const std::string r = Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(Valor(valido, "Arquivo")) + ")");
  EXPECT_TRUE(r.starts_with("OK: Arquivo criado em: ")) << r;
  EXPECT_NE(r.find("\r\nAviso: Evento salvo do MDF-e " + ChaveDaResposta(valido) +
                   " ilegível, a situação impressa não o considera: " + ilegivel.string() + ": "),
            std::string::npos)
      << r;
}

// The service's refusals of what the monitor sends, each with the authority's code.
// An authority's reply with a field that is no value of its type is a failure naming the field:
// the status, a send whose reply does not read (named in the reply's own group), and the query of
// a manifest whose reply's date of receipt is cut.
TEST_F(MDFeHomologacaoPrograma, AReplyWithAFieldThatDoesNotReadIsAFailureNamingIt) {
  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  const std::string ilegivel = "ERRO: Resposta do serviço ilegível: ";
  WriteFileBytes(alteradas, "/MDFeStatusServico cStat 1O7\n");
  EXPECT_EQ(Executar("MDFE.StatusServico"), ilegivel + R"(Campo <retConsStatServMDFe/cStat> com conteúdo inválido: "1O7")");
  // A send whose authorisation reply does not read: the field named in the reply's own group, no
  // protocol.
  WriteFileBytes(alteradas, "/MDFeRecepcaoSinc cStat 1O0\n");
  const std::string ilegido = Enviar(ManifestoDoLeiame(9001, "87654321", "QWE4R56"));
  EXPECT_TRUE(ilegido.starts_with(ilegivel)) << ilegido;
  EXPECT_NE(ilegido.find(R"(Campo <retMDFe/cStat> com conteúdo inválido: "1O0")"), std::string::npos) << ilegido;
  EXPECT_EQ(Valor(ilegido, "NProt"), "") << ilegido;
  // An authorisation that names no protocol number or no digest is none.
  const struct {
    const char* alteracao;
    int numero;
    const char* placa;  // the service keeps one open manifest a vehicle
    const char* esperado;
  } casos[] = {
      {"/MDFeRecepcaoSinc nProt ", 9002, "QWE4R57", R"(Campo <infProt/nProt> com conteúdo inválido: "")"},
      {"/MDFeRecepcaoSinc digVal ", 9003, "QWE4R58", R"(Campo <infProt/digVal> com conteúdo inválido: "")"},
  };
  for (const auto& c : casos) {
    WriteFileBytes(alteradas, std::string(c.alteracao) + "\n");
    EXPECT_EQ(Enviar(ManifestoDoLeiame(c.numero, "87654321", c.placa)), ilegivel + c.esperado) << c.alteracao;
  }
  // Another document's digest: the authorisation is of another content than the one sent.
  WriteFileBytes(alteradas, "/MDFeRecepcaoSinc digVal QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUE=\n");
  const std::string outro = Enviar(ManifestoDoLeiame(9004, "87654321", "QWE4R59"));
  EXPECT_TRUE(outro.starts_with("ERRO: DigestValue do documento ")) << outro;
  EXPECT_NE(outro.find(" não confere."), std::string::npos) << outro;
  EXPECT_EQ(Valor(outro, "NProt"), "") << outro;
  fs::remove(alteradas);
  const std::string enviado = Enviar(FormularioDoLeiame("mdfe.ini"));
  ASSERT_EQ(Valor(enviado, "CStat"), "100") << enviado;
  const std::string chave = ChaveDaResposta(enviado);
  WriteFileBytes(alteradas, "/MDFeConsulta dhRecbto 2026-12-31T1\n");
  EXPECT_EQ(Executar("MDFE.ConsultarMDFe(" + chave + ")"),
            ilegivel + R"(Campo <infProt/dhRecbto> com conteúdo inválido: "2026-12-31T1")");
  fs::remove(alteradas);
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + chave + ")"), "CStat"), "100");
}

TEST_F(MDFeHomologacaoPrograma, RefusalsAreAnsweredWithTheAuthorityCodes) {
  const std::string primeiro = Enviar(ManifestoDoLeiame(10));
  ASSERT_EQ(Valor(primeiro, "CStat"), "100") << primeiro;
  const std::string chave = ChaveDaResposta(primeiro);
  // The authorised files aside: a manifest of the same key created again takes their place in the
  // save folder.
  const std::string arquivo = (monitor / "autorizado-10.xml").string();
  fs::copy_file(Valor(primeiro, "Arquivo"), arquivo);
  const std::string segundo = Enviar(ManifestoDoLeiame(11, "12345678", "DEF4G56"));
  ASSERT_EQ(Valor(segundo, "CStat"), "100") << segundo;
  const std::string arquivo_segundo = (monitor / "autorizado-11.xml").string();
  fs::copy_file(Valor(segundo, "Arquivo"), arquivo_segundo);
  const std::string outra = chave.substr(0, 25) + "000000999" + chave.substr(34, 9);
  const std::string desconhecida = outra + std::to_string(ConferenciaDFe::DigitoDaChave(outra));
  const std::string cancelar = ",\"Viagem desfeita pelo cliente\"";

  const struct {
    const char* caso;
    std::string comando;
    const char* cStat;
  } casos[] = {
      {"the same manifest again", "MDFE.CriarEnviarMDFe(" + Formulario(ManifestoDoLeiame(10), "a.ini") + ",1)", "204"},
      {"the same number under another key",
       "MDFE.CriarEnviarMDFe(" + Formulario(ManifestoDoLeiame(10, "87654321", "GHI7J89"), "b.ini") + ",1)", "539"},
      {"a second open manifest of the vehicle",
       "MDFE.CriarEnviarMDFe(" + Formulario(ManifestoDoLeiame(12), "c.ini") + ",1)", "611"},
      {"cancelling a key the service never authorised", "MDFE.CancelarMDFeAntigo(" + desconhecida + cancelar + ")",
       "217"},
      {"cancelling another issuer's manifest", "MDFE.CancelarMDFeAntigo(" + chave + cancelar + ",11444777000161)",
       "632"},
      {"closing", "MDFE.EncerrarMDFe(" + Aspas(arquivo) + ")", "135"},
      {"closing again", "MDFE.EncerrarMDFe(" + Aspas(arquivo) + ")", "609"},
      {"cancelling a closed manifest", "MDFE.CancelarMDFe(" + Aspas(arquivo) + cancelar + ")", "609"},
      {"cancelling", "MDFE.CancelarMDFe(" + Aspas(arquivo_segundo) + cancelar + ")", "135"},
      {"cancelling again", "MDFE.CancelarMDFe(" + Aspas(arquivo_segundo) + cancelar + ")", "218"},
      {"in production", "MDFE.SetAmbiente(1)", "no reply"},
      {"a manifest sent in production", "MDFE.CriarEnviarMDFe(" + Formulario(ManifestoDoLeiame(13), "d.ini") + ",1)",
       "252"},
  };
  for (const auto& c : casos) {
    std::string resposta;
    EXPECT_EQ(UltimoCStat(c.comando, resposta), c.cStat) << c.caso << ": " << resposta;
    // A refusal is an error with the authority's reason.
    if (std::string(c.cStat) != "135" && std::string(c.cStat) != "no reply") {
      EXPECT_TRUE(resposta.starts_with("ERRO: Rejeicao: ")) << c.caso << ": " << resposta;
    }
  }
}

// ---- The authority, sent by hand what the monitor never sends -------------------------------

// The authority in this test program, reached by requests written by hand: a manifest the monitor
// signed, changed as each case says and signed again with the test company's certificate where
// the case needs a sound signature.
class RecusasDaHomologacaoMDFe : public ::testing::Test {
 protected:
  void SetUp() override {
    UsarServicosDeTeste(monitor, autoridade.ListaDeServicos());
    monitor.Set("WebService", "UF", "SP");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }

  // A signed manifest of the README's form with that number, as the monitor writes it.
  std::string Assinado(int nMDF) {
    WriteFileBytes(monitor / "mdfe.ini", ManifestoDoLeiame(nMDF));
    std::string r = Texto(monitor.Command("MDFE.CriarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ")").Answer);
    EXPECT_TRUE(r.starts_with("OK: ")) << r;
    r = Texto(monitor.Command("MDFE.AssinarMDFe(" + Aspas(r.substr(4)) + ")").Answer);
    EXPECT_TRUE(r.starts_with("OK: ")) << r;
    std::string xml = ReadFileBytes(r.substr(4));
    if (xml.starts_with("<?xml")) xml = xml.substr(xml.find("?>") + 2);
    return std::regex_replace(xml, std::regex("[\r\n]"), "");
  }

  // The document signed again with the test company's key and certificate, over its element
  // `elemento` (infMDFe, infEvento).
  std::string Reassinar(const std::string& xml, const std::string& elemento = "infMDFe") {
    return ReassinarComXmlsec(xml, "http://www.portalfiscal.inf.br/mdfe", elemento, dir.path());
  }

  // The status and reason of the first `resposta` element of the answer of `sefaz`'s service to
  // the payload `dados`.
  std::string Pedir(TaxServiceStandIn& servidor, const std::string& servico, const std::string& dados,
                    const std::string& resposta) {
    const std::string r = PostarComCertificado(servidor.Url("/" + servico), "mdfeDadosMsg",
                                               "http://www.portalfiscal.inf.br/mdfe/wsdl/" + servico, dados, dir.path());
    std::smatch m;
    return std::regex_search(r, m, std::regex("<" + resposta + "[^>]*>.*?<cStat>(\\d+)</cStat><xMotivo>([^<]*)<"))
               ? m.str(1) + " " + m.str(2)
               : "no " + resposta + ": " + r;
  }
  // The synchronous send of the manifest (compressed, as it travels).
  std::string Enviar(const std::string& mdfe) {
    return Pedir(sefaz, "MDFeRecepcaoSinc", orvo::testing::Base64(orvo::testing::Gzip(mdfe)), "retMDFe");
  }
  std::string EnviarEvento(TaxServiceStandIn& servidor, const std::string& evento) {
    return Pedir(servidor, "MDFeRecepcaoEvento", evento, "retEventoMDFe");
  }
  std::string Consultar(TaxServiceStandIn& servidor, const std::string& chave) {
    return Pedir(servidor, "MDFeConsulta",
                 "<consSitMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                 "<xServ>CONSULTAR</xServ><chMDFe>" + chave + "</chMDFe></consSitMDFe>",
                 "retConsSitMDFe");
  }

  // An event of the test company on the key, of that type and detail, signed (or not).
  std::string Evento(const std::string& chave, const std::string& detalhe, const std::string& tpEvento = "110111",
                     const std::string& tpAmb = "2") {
    const std::string id = "ID" + tpEvento + chave + "01";
    return Reassinar(
        "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento Id=\"" + id +
            "\"><cOrgao>35</cOrgao><tpAmb>" + tpAmb + "</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + chave +
            "</chMDFe><dhEvento>2026-12-14T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
            "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\">" + detalhe +
            "</detEvento></infEvento>" + AssinaturaAPreencher(id) + "</eventoMDFe>",
        "infEvento");
  }
  // The authority's record of the manifest of the key.
  fs::path Registro(const std::string& chave) const {
    for (const auto& e : fs::directory_iterator(registros.path()))
      if (e.path().string().ends_with("-procMDFe.xml") && ReadFileBytes(e.path()).find("<chMDFe>" + chave) != std::string::npos)
        return e.path();
    return {};
  }
  static std::string Cancelamento(const std::string& nProt, const std::string& xJust = "Viagem desfeita pelo cliente") {
    return "<evCancMDFe><descEvento>Cancelamento</descEvento><nProt>" + nProt + "</nProt><xJust>" + xJust +
           "</xJust></evCancMDFe>";
  }

  TempDir dir, registros;
  TaxServiceStandIn sefaz;
  HomologacaoMDFe autoridade{sefaz, registros.path()};
  MonitorProgram monitor;
};

TEST_F(RecusasDaHomologacaoMDFe, FaultsTheMonitorNeverSendsAreRefused) {
  const std::string base = Assinado(20);
  std::smatch id;
  ASSERT_TRUE(std::regex_search(base, id, std::regex("Id=\"MDFe(\\d{44})\"")));
  const std::string chave = id.str(1);

  const std::string errado = chave.substr(0, 43) + std::to_string((chave[43] - '0' + 1) % 10);
  std::string digito = std::regex_replace(base, std::regex("MDFe" + chave), "MDFe" + errado);
  digito = std::regex_replace(digito, std::regex("<cDV>\\d</cDV>"), "<cDV>" + errado.substr(43) + "</cDV>");
  // The key of another number than the document's, its check digit right.
  const std::string outra = chave.substr(0, 25) + "000000999" + chave.substr(34, 9);
  const std::string chave_outra = outra + std::to_string(ConferenciaDFe::DigitoDaChave(outra));
  std::string desacordo = std::regex_replace(base, std::regex("MDFe" + chave), "MDFe" + chave_outra);
  desacordo = std::regex_replace(desacordo, std::regex("<cDV>\\d</cDV>"), "<cDV>" + chave_outra.substr(43) + "</cDV>");

  struct {
    const char* caso;
    std::string mdfe;
    const char* esperado;
  } casos[] = {
      {"content changed after signing", std::regex_replace(base, std::regex("JOAO DA SILVA"), "JOAO DA SILVO"),
       "297 Rejeicao: Assinatura difere do calculado"},
      {"production environment", Reassinar(std::regex_replace(base, std::regex("<tpAmb>2</tpAmb>"), "<tpAmb>1</tpAmb>")),
       "252 "},
      {"wrong check digit of the key", Reassinar(digito), "253 "},
      {"the key of another number", Reassinar(desacordo), "227 "},
      {"a modal its schema refuses", Reassinar(std::regex_replace(base, std::regex("<RNTRC>12345678</RNTRC>"), "<RNTRC>X</RNTRC>")),
       "580 "},
      {"not the layout", Reassinar(std::regex_replace(base, std::regex("<UFIni>SP</UFIni>"), "<UFIni>XX</UFIni>")),
       "215 "},
      {"an air manifest carrying road data",
       Reassinar(std::regex_replace(base, std::regex("<modal>1</modal>"), "<modal>2</modal>")), "580 "},
      {"the sound manifest", base, "100 Autorizado o uso do MDF-e"},
      {"the same manifest again", base, "204 "},
  };
  for (const auto& c : casos) {
    const std::string resposta = Enviar(c.mdfe);
    EXPECT_TRUE(resposta.starts_with(c.esperado)) << c.caso << ": " << resposta;
  }
}

// Events written by hand: each refusal with its code; and a manifest authorised more than a day
// ago, read back from the records by an authority started over them, is no longer cancelled.
TEST_F(RecusasDaHomologacaoMDFe, EventsAreCheckedAsTheAuthorityChecksThem) {
  const std::string base = Assinado(30);
  ASSERT_TRUE(Enviar(base).starts_with("100 ")) << "a sound manifest is authorised";
  const std::string chave = Trecho(base, "Id=\"MDFe(\\d{44})\"");
  const std::string nProt = Trecho(ReadFileBytes(Registro(chave)), "<nProt>(\\d{15})</nProt>");
  ASSERT_EQ(nProt.size(), 15u);
  const std::string errado = chave.substr(0, 43) + std::to_string((chave[43] - '0' + 1) % 10);
  std::string assinatura_quebrada = Evento(chave, Cancelamento(nProt));
  assinatura_quebrada = std::regex_replace(assinatura_quebrada, std::regex("desfeita"), "desfeito");

  const struct {
    const char* caso;
    std::string evento;
    const char* esperado;
  } casos[] = {
      {"content changed after signing", assinatura_quebrada, "297 "},
      {"production environment", Evento(chave, Cancelamento(nProt), "110111", "1"), "252 "},
      {"wrong check digit of the key", Evento(errado, Cancelamento(nProt)), "236 "},
      {"a detail out of its schema (a justification too short)", Evento(chave, Cancelamento(nProt, "curta")), "630 "},
      {"an unknown event type", Evento(chave, Cancelamento(nProt), "110199"), "629 "},
      {"another protocol", Evento(chave, Cancelamento("943260000009999")), "222 "},
      {"a driver included", Evento(chave, "<evIncCondutorMDFe><descEvento>Inclusao Condutor</descEvento><condutor>"
                                          "<xNome>MARIA DE SOUZA</xNome><CPF>11144477735</CPF></condutor>"
                                          "</evIncCondutorMDFe>", "110114"),
       "135 "},
      {"the cancellation", Evento(chave, Cancelamento(nProt)), "135 "},
      {"the cancellation again", Evento(chave, Cancelamento(nProt)), "218 "},
  };
  for (const auto& c : casos) {
    const std::string resposta = EnviarEvento(sefaz, c.evento);
    EXPECT_TRUE(resposta.starts_with(c.esperado)) << c.caso << ": " << resposta;
  }
  EXPECT_TRUE(Consultar(sefaz, chave).starts_with("101 "));

  // Another manifest, its authorisation recorded 25 hours ago: an authority started over the
  // records finds it, and refuses its cancellation.
  const std::string outro = Assinado(31);
  ASSERT_TRUE(Enviar(outro).starts_with("100 "));
  const std::string outra_chave = Trecho(outro, "Id=\"MDFe(\\d{44})\"");
  const fs::path registro = Registro(outra_chave);
  ASSERT_FALSE(registro.empty());
  std::string xml = ReadFileBytes(registro);
  const std::time_t antes = std::time(nullptr) - 25 * 3600 - 3 * 3600;  // Brasilia time
  std::tm tm{};
  gmtime_r(&antes, &tm);
  char dh[40];
  std::strftime(dh, sizeof dh, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  xml = std::regex_replace(xml, std::regex("<dhRecbto>[^<]*</dhRecbto>"), std::string("<dhRecbto>") + dh + "</dhRecbto>");
  WriteFileBytes(registro, xml);
  const std::string outro_nProt = Trecho(xml, "<nProt>(\\d{15})</nProt>");
  TaxServiceStandIn de_novo;
  HomologacaoMDFe reaberta(de_novo, registros.path());
  EXPECT_TRUE(Consultar(de_novo, outra_chave).starts_with("100 "));
  EXPECT_TRUE(Consultar(de_novo, chave).starts_with("101 "));
  const std::string tarde = EnviarEvento(de_novo, Evento(outra_chave, Cancelamento(outro_nProt)));
  EXPECT_TRUE(tarde.starts_with("220 ")) << tarde;
  // Its protocols go on rising from the ones it read back.
  const std::string encerrado = EnviarEvento(
      de_novo, Evento(outra_chave,
                      "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>" + outro_nProt +
                          "</nProt><dtEnc>2026-12-14</dtEnc><cUF>35</cUF><cMun>3550308</cMun></evEncMDFe>",
                      "110112"));
  EXPECT_TRUE(encerrado.starts_with("135 ")) << encerrado;
}

}  // namespace
}  // namespace orvo::monitor::teste
