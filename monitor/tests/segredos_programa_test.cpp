// The real monitor program with what a command may carry that must not leak or mislead:
// secrets in INI text never reach the log or the console in clear, a NUL in a command is
// refused, what the monitor writes is its user's alone whatever mask it was started with, and
// temporary files an interrupted exchange left are removed at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/chaves_secretas.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/monitor_program.h"

namespace {

namespace fs = std::filesystem;

TEST(SegredosDoPrograma, SecretsInIniTextAreMaskedInTheLogAndOnTheOutput) {
  orvo::testing::MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct {
    const char* chave;
    const char* valor;
  } casos[] = {{"CSRT", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"}, {"CodAtivacao", "ativacaoSecreta123"},
               {"WSChaveAcesso", "chaveDeAcessoWS987"},         {"WSFraseSecr", "fraseSecretaWS456"},
               {"ChavePrivada", "MIIEvQIBADANBgkqhkiG9w0"},     {"idCSRT", "01"}};
  std::string ini = "[infRespTec]\r\n";
  for (const auto& c : casos) ini += std::string(c.chave) + "=" + c.valor + "\r\n";
  EXPECT_EQ(monitor.Command("NFE.Ativo(\"" + ini + "\")").Answer, "OK: Ativo\r\n");
  for (const auto& c : casos) {
    const bool secreto = std::string(c.chave) != "idCSRT";
    EXPECT_EQ(monitor.Log().find(c.valor) == std::string::npos, secreto) << c.chave;
    EXPECT_EQ(monitor.Output().find(c.valor) == std::string::npos, secreto) << c.chave;
    if (secreto) {
      EXPECT_NE(monitor.Log().find(std::string(c.chave) + "=********"), std::string::npos) << c.chave;
    }
  }
}

// Every secret key of the list the INI readers keep, planted in the INI text of a command of
// every family (NF-e, CT-e, MDF-e, NFS-e, SAT, bank slips), also under a component's prefix
// ("CedenteWS.KeyUser"): no value reaches the command log, the monitor's output or any file of its
// folder, as it is, XML- or JSON-escaped or in Base64 (FormasDoSegredo).
TEST(SegredosDoPrograma, EverySecretKeyOfEveryFamilyIsMaskedEverywhere) {
  orvo::testing::MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct Plantado {
    std::string chave, valor;
  };
  std::vector<Plantado> plantados;
  int n = 0;
  const auto plantar = [&](const std::string& chave) {
    plantados.push_back({chave, "Plantado" + std::to_string(++n) + "x&Q7<"});
  };
  for (const auto& c : orvo::foundation::ChavesSecretas()) {
    std::string chave(c.Chave);
    if (c.Forma == orvo::foundation::TChaveSecreta::Contem) chave = "Ws" + chave + "Web";
    if (c.Forma == orvo::foundation::TChaveSecreta::TerminaCom) chave = "Smtp" + chave;
    plantar(chave);
    // The key as the readers name it, in mixed case, and under a component's prefix.
    chave[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(chave[0])));
    plantar(chave);
    plantar("CedenteWS." + chave);
  }
  ASSERT_GE(plantados.size(), 30u);
  for (const char* comando : {"NFE.CriarNFe", "CTE.CriarCTe", "MDFE.CriarMDFe", "NFSE.CriarEnviar", "SAT.CriarEnviar",
                              "COB.Boleto", "NFE.Ativo"}) {
    std::string ini = "[WEBSERVICE]\r\n";
    for (const auto& p : plantados) ini += p.chave + "=" + p.valor + "\r\n";
    const auto troca = monitor.Run(std::string(comando) + "(\"" + ini + "\")");
    for (const auto& p : plantados)
      for (const std::string& forma : orvo::monitor::teste::FormasDoSegredo(p.valor))
        EXPECT_EQ(troca.Answer.find(forma), std::string::npos) << comando << " " << p.chave;
  }
  const std::string saida = monitor.Output();
  for (const auto& p : plantados) {
    for (const std::string& forma : orvo::monitor::teste::FormasDoSegredo(p.valor))
      EXPECT_EQ(saida.find(forma), std::string::npos) << p.chave;
    EXPECT_NE(monitor.Log().find(p.chave + "=********"), std::string::npos) << p.chave;
  }
  size_t lidos = 0;
  for (auto it = fs::recursive_directory_iterator(monitor.Folder()); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) ++lidos;
  }
  EXPECT_GE(lidos, 2u);
  for (const auto& p : plantados)
    for (const std::string& achado : orvo::monitor::teste::ArquivosComSegredo(monitor.Folder(), p.valor))
      ADD_FAILURE() << p.chave << " in " << achado;
}

// A password typed by hand into the settings file (where the file keeps it scrambled) is taken as
// typed, and the next save keeps it scrambled: never read as empty, never erased.
TEST(SegredosDoPrograma, APasswordTypedIntoTheSettingsIsKeptAndScrambledAtTheNextSave) {
  orvo::testing::MonitorProgram monitor;
  const struct {
    const char* secao;
    const char* chave;
    const char* valor;
  } casos[] = {{"Email", "Pass", "abc"},
               {"NFSe", "WSSenha", "senha da prefeitura"},
               {"Proxy", "Pass", "pr0xy-s3nha"},
               {"Agendador", "SmtpPass", "smtp;fiscal"}};
  for (const auto& c : casos) monitor.Set(c.secao, c.chave, c.valor);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.SetAmbiente(2)").Answer, "OK: \r\n");
  EXPECT_EQ(monitor.Stop(), "");
  orvo::rtl::TMemIniFile ini;
  ini.SetText(orvo::rtl::Cp1252ToUtf8(orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini")));
  for (const auto& c : casos) {
    const std::string gravado = ini.ReadString(c.secao, c.chave, "");
    EXPECT_NE(gravado, c.valor) << c.secao << " " << c.chave;
    EXPECT_EQ(orvo::monitor::LerIniEmbaralhado(ini, c.secao, c.chave, orvo::monitor::kChaveEmbaralhamentoPadrao), c.valor)
        << c.secao << " " << c.chave << " = " << gravado;
  }
}

// The certificate's password typed into the settings file is taken as typed, kept scrambled behind
// its mark at the next save (never in clear), and the certificate still opens after a restart.
TEST(SegredosDoPrograma, TheCertificatePasswordIsKeptScrambledAndStillOpensTheCertificate) {
  orvo::testing::MonitorProgram monitor;
  orvo::monitor::teste::UsarServicosDeTeste(monitor, "");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.SetAmbiente(2)").Answer, "OK: \r\n");
  EXPECT_EQ(monitor.Stop(), "");
  orvo::rtl::TMemIniFile ini;
  ini.SetText(orvo::rtl::Cp1252ToUtf8(orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini")));
  const std::string gravado = ini.ReadString("Certificado", "Senha", "");
  EXPECT_TRUE(gravado.starts_with(orvo::monitor::kMarcaEmbaralhado)) << gravado;
  EXPECT_EQ(gravado.find("1234"), std::string::npos) << gravado;
  EXPECT_EQ(orvo::monitor::LerIniEmbaralhadoComMarca(ini, "Certificado", "Senha",
                                                     orvo::monitor::kChaveEmbaralhamentoPadrao),
            "1234");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string vence = monitor.Command("NFE.CertificadoDataVencimento").Answer;
  EXPECT_TRUE(vence.starts_with("OK: ") && vence.find('/') != std::string::npos) << vence;
}

// A NUL byte in a command's text would cut a parameter short ("a\0b" checked as "a"): the
// command is refused with its reason and nothing of it runs.
TEST(SegredosDoPrograma, ANulInACommandIsRefused) {
  orvo::testing::MonitorProgram monitor;
  orvo::testing::WriteFileBytes(monitor / "a", "existe");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct {
    std::string comando;
    std::string resposta;
  } casos[] = {{std::string("NFE.FileExists(\"") + (monitor / "a").string() + std::string("\0b\")", 3),
                "ERRO: Comando cont\xe9m caractere nulo\r\n"},
               {std::string("NFE.Ati\0vo", 10), "ERRO: Comando cont\xe9m caractere nulo\r\n"},
               {"NFE.FileExists(\"" + (monitor / "a").string() + "\")", "OK: \r\n"}};
  for (const auto& c : casos) {
    const auto r = monitor.Run(c.comando);
    EXPECT_EQ(r.Answer, c.resposta) << r.Problem;  // as the answer file holds it (Windows-1252)
  }
}

// The paths of the folder (links not followed) that were not there at the start (`antes`), and how
// many of them others may read, write or enter; each such path fails the test.
size_t NovosSoDoDono(const fs::path& pasta, const std::set<fs::path>& antes) {
  size_t vistos = 0;
  for (auto it = fs::recursive_directory_iterator(pasta); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink() || antes.contains(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    ++vistos;
    EXPECT_EQ(it->status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << it->path();
  }
  return vistos;
}

std::set<fs::path> OQueHa(const fs::path& pasta) {
  std::set<fs::path> ha;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) ha.insert(e.path());
  return ha;
}

// Started with a mask that lets others read (as `make run` may be), every file and folder the
// monitor makes in its folder is still its user's alone.
TEST(SegredosDoPrograma, WhatTheMonitorWritesIsItsUsersAloneWhateverTheMask) {
  orvo::testing::MonitorProgram monitor;
  // What the test's fixture made (the schemas' folder) is not the monitor's.
  const std::set<fs::path> do_teste = OQueHa(monitor.Folder());
  const mode_t antes = umask(022);
  const bool iniciou = monitor.Start();
  umask(antes);
  ASSERT_TRUE(iniciou) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Command("NFE.SaveToFile(\"" + (monitor / "documento.xml").string() + "\",\"<a/>\")").Answer,
            "OK: \r\n");
  EXPECT_GE(NovosSoDoDono(monitor.Folder(), do_teste), 3u);
}

// The local homologation service, started with a mask that lets others read, writes the program
// folder's municipality table and city list, its examples and its records for its user alone.
TEST(SegredosDoPrograma, TheLocalHomologationServiceWritesForItsUserAlone) {
  orvo::testing::MonitorProgram monitor;
  std::set<fs::path> do_teste = OQueHa(monitor.Folder());
  // (The settings file is the test's, written before the service starts.)
  do_teste.insert(monitor / "Vestrel_DFe.ini");
  orvo::monitor::teste::ServicoDeHomologacao servico{monitor};
  const mode_t antes = umask(022);
  const bool iniciou = !servico.Iniciar().empty();
  umask(antes);
  ASSERT_TRUE(iniciou) << servico.Saida();
  servico.Parar();
  EXPECT_GE(NovosSoDoDono(monitor.Folder(), do_teste), 4u);
  for (const char* nome : {"OrvoNFSeXServicos.ini", "Cidades.ini"}) EXPECT_TRUE(fs::exists(monitor / nome)) << nome;
}

// The number of a process that has ended (the writer of a temporary a stop cut short); -1 when
// none could be started.
pid_t ProcessoTerminado() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return pid;
}

// Temporary files a stop cut short ("<name>.tmp<pid>-<n>", a PDF form's "<name>.pdf.tmp")
// wherever the monitor writes are removed at start once the process that wrote them is gone; a
// live process's stay. An XML document written whole under its temporary name (the NFS-e note
// the authority issued, the stop coming before its final rename) is put under its own name,
// never over a file already there.
TEST(SegredosDoPrograma, TemporaryFilesOfAnInterruptedExchangeAreRemovedAtStart) {
  const pid_t morto = ProcessoTerminado();
  ASSERT_GT(morto, 0);
  orvo::testing::MonitorProgram monitor;
  const std::string pid_morto = std::to_string(morto), pid_vivo = std::to_string(getpid());
  const std::string parcial = "<parcial", nota = "<CompNfse><Nfse><Numero>41</Numero></Nfse></CompNfse>\n",
                    outra = "<CompNfse><Nfse><Numero>40</Numero></Nfse></CompNfse>\n";
  const std::string notas = "NFs/202612/Notas/";
  enum Destino { Removido, Mantido, Recuperado };
  // Wherever the monitor writes: the exchanges, the notes of NFS-e, the slips' PDF forms, a
  // remittance folder.
  struct {
    std::string nome;
    std::string conteudo;
    Destino destino;
  } casos[] = {{"Logs/123-env-lot.xml.tmp" + pid_morto + "-0", parcial, Removido},
               {"Logs/123-rec.xml.tmp" + pid_morto + "-17", parcial, Removido},
               {"Logs/456-env-lot.xml.tmp" + pid_vivo + "-3", parcial, Mantido},
               {"Logs/notas.tmp", parcial, Mantido},
               {"Logs/789-rec.xml", parcial, Mantido},
               {notas + "35261211222333000181-nfse.xml.tmp" + pid_morto + "-4", parcial, Removido},
               {notas + "35261211222333000181-nfse.xml.tmp" + pid_vivo + "-5", parcial, Mantido},
               {notas + "35261211222333000182-nfse.xml", parcial, Mantido},
               // Issued and written whole, the final rename never made: the note is put in place.
               {notas + "35261211222333000183-nfse.xml.tmp" + pid_morto + "-6", nota, Recuperado},
               // Whole, but its name already holds another note: that note stays as it is.
               {notas + "35261211222333000184-nfse.xml", outra, Mantido},
               {notas + "35261211222333000184-nfse.xml.tmp" + pid_morto + "-7", nota, Removido},
               {"pdf/cob-3-69.pdf.tmp", parcial, Removido},
               {"pdf/cob-3-70.pdf.tmp" + pid_morto + "-0", parcial, Removido},
               {"pdf/cob-3-71.pdf", parcial, Mantido},
               {"remessas/e0701001.rem.tmp" + pid_morto + "-2", parcial, Removido},
               {"remessas/e0701001.rem.tmp" + pid_morto + "-", parcial, Mantido},
               {"remessas/e0701002.rem", parcial, Mantido}};
  for (const auto& c : casos) {
    fs::create_directories((monitor / c.nome).parent_path());
    orvo::testing::WriteFileBytes(monitor / c.nome, c.conteudo);
  }
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  // The sweep goes on beside the intake and says what it put in place and what it removed.
  ASSERT_TRUE(monitor.WaitForOutput("Arquivos temporários de gravações interrompidas removidos: 7")) << monitor.Output();
  EXPECT_NE(monitor.Output().find("Documentos de gravações interrompidas recuperados: 1"), std::string::npos)
      << monitor.Output();
  for (const auto& c : casos) EXPECT_EQ(fs::exists(monitor / c.nome), c.destino == Mantido) << c.nome;
  EXPECT_EQ(orvo::testing::ReadFileBytes(monitor / (notas + "35261211222333000183-nfse.xml")), nota);
  EXPECT_EQ(orvo::testing::ReadFileBytes(monitor / (notas + "35261211222333000184-nfse.xml")), outra);
}

// The sweep of a large tree goes on beside the intake: the first command is answered while the
// sweep is held (the monitor's pause point, let go by removing its file), and the temporary of an
// interrupted write is removed once it goes on.
TEST(SegredosDoPrograma, TheFirstCommandIsAnsweredWhileTheTreeIsSwept) {
  const pid_t morto = ProcessoTerminado();
  ASSERT_GT(morto, 0);
  orvo::testing::MonitorProgram monitor;
  orvo::testing::TempDir aparte;
  const fs::path pausa = aparte.path() / "pausa";
  orvo::testing::WriteFileBytes(pausa, "");
  monitor.SetEnvironment("ORVO_MONITOR_PAUSAR_EM", "varredura_temporarios");
  monitor.SetEnvironment("ORVO_MONITOR_PAUSA", pausa.string());
  const auto pasta = [](int i) { return "NFs/2026" + std::to_string(10 + i % 3) + "/Notas/" + std::to_string(i) + "/"; };
  for (int i = 0; i < 200; ++i) {
    fs::create_directories(monitor / pasta(i));
    orvo::testing::WriteFileBytes(monitor / (pasta(i) + "nota.xml"), "<nota/>");
  }
  const std::string interrompido = pasta(199) + "nota.xml.tmp" + std::to_string(morto) + "-1";
  orvo::testing::WriteFileBytes(monitor / interrompido, "<parcial");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_TRUE(fs::exists(monitor / interrompido));
  // A temporary the running monitor writes meanwhile (its own number in the name) is its own.
  const std::string em_curso = pasta(0) + "nota.xml.tmp" + std::to_string(monitor.Pid()) + "-9";
  orvo::testing::WriteFileBytes(monitor / em_curso, "<parcial");
  fs::remove(pausa);
  ASSERT_TRUE(monitor.WaitForOutput("Arquivos temporários de gravações interrompidas removidos: 1")) << monitor.Output();
  EXPECT_FALSE(fs::exists(monitor / interrompido));
  EXPECT_TRUE(fs::exists(monitor / (pasta(199) + "nota.xml")));
  EXPECT_TRUE(fs::exists(monitor / em_curso));
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
