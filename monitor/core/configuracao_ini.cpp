// monitor/core/configuracao_ini.cpp — reading and saving the configuration file
// "Vestrel_DFe.ini" of the main window: the order of the blocks, the paths of the intake,
// and the restart a new intake mode needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "monitor/core/arquivos_comando.h"
#include "monitor/core/componente_nfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::TMemIniFile;

// The file holds the certificate password and the scrambled ones: only its owner may read
// it. An existing file (of an older install, or copied by hand) is narrowed too before the
// new content is written, and the save keeps that mode.
void GravarArquivoPrivado(TMemIniFile& ini) {
  const int fd = ::open(ini.FileName().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  ini.UpdateFile();
}

}  // namespace

void TfrmOrvoNfeMonitor::LerIni() {
  const TMemIniFile ini(OrvoNFeMonitorINI);
  // One folder serves the documents of every family.
  const std::string pasta_documentos = PastaDoPrograma() + "NFs";

  Controles.LerTrava(ini);

  Controles.LerMonitor(ini);
  MonitorarPasta = false;
  ArqEntTXT = CompletarCaminho(Controles.edEntTXT);
  ArqEntOrig = ArqEntTXT;
  ArqSaiTXT = CompletarCaminho(Controles.edSaiTXT);
  ArqSaiOrig = ArqSaiTXT;
  // The answer to the standard command file, named as the intake names it (SAINFE.TXT).
  DefinirArquivosDeResposta(NomeDe(ArqEntTXT));
  ArqLogTXT = CompletarCaminho(Controles.edLogArq);
  ArqLogCompTXT = CompletarCaminho(Controles.edLogComp);
  DescartarComandoPendente();

  Controles.LerGeral(ini, PastaDoPrograma());
  AplicarGeralNFe(Controles, ConfiguracoesNFe());
  Controles.LerWebService(ini);
  AplicarWebServiceNFe(Controles, ConfiguracoesNFe());
  Controles.LerArquivos(ini, pasta_documentos);
  AplicarArquivosNFe(ConfiguracoesNFe(), pasta_documentos);
  Controles.LerCertificado(ini);
  AplicarCertificadoNFe(Controles, ConfiguracoesNFe());
  AplicarSchemasNFe(ConfiguracoesNFe(), PastaDoPrograma());
  AplicarBibliotecasNFe(Controles, ConfiguracoesNFe());
}

void TfrmOrvoNfeMonitor::SalvarIni() {
  Controles.AtualizarHashSenha();
  TMemIniFile ini(OrvoNFeMonitorINI);
  const bool tcp_antes = ini.ReadBool("VestrelNFe", "Modo_TCP", false);
  const bool txt_antes = ini.ReadBool("VestrelNFe", "Modo_TXT", false);
  const bool pasta_antes = ini.ReadBool("VestrelNFe", "MonitorarPasta", false);
  // What was written before a failure reaches the file, as each key would on its own.
  try {
    Controles.Gravar(ini);
  } catch (...) {
    GravarArquivoPrivado(ini);
    throw;
  }
  GravarArquivoPrivado(ini);

  if (Controles.rbTXT != txt_antes || Controles.rbTCP != tcp_antes || Controles.cbMonitorarPasta != pasta_antes) {
    AdicionarAoPainel(
        "O Método de Monitoramento do KL-VORN foi modificado\r\nSerá necessário reinicar o KL-VORN.");
    FReiniciar = true;
    Encerrar();
  }
}

}  // namespace orvo::monitor
