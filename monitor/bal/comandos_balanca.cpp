// monitor/bal/comandos_balanca.cpp — the BAL and ETQ commands.
#include "monitor/bal/comandos_balanca.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::monitor {

namespace {

// How long the BAL command waits for the scale.
constexpr int32_t kTempoLeituraBalancaMs = 1000;

// The label file of the program folder, found without regard to case, read whole. A file that
// is missing or cannot be read raises the input/output error.
std::string LerArquivoEtiqueta() {
  rtl::TStringList achados;
  foundation::ListarArquivosDaMascara(PastaDoPrograma() + kArquivoEtiqueta, achados, true);
  const std::string caminho = achados.Count() > 0 ? achados[0] : PastaDoPrograma() + kArquivoEtiqueta;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) throw foundation::EOrvoException("Erro de E/S ao abrir " + caminho + ": " + orvo::rtl::DescricaoErroDoSistema(errno));
  std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  if (arquivo.bad()) throw foundation::EOrvoException("Erro de E/S ao ler " + caminho + ": " + orvo::rtl::DescricaoErroDoSistema(errno));
  return bytes;
}

}  // namespace

TComandosBalancaEtiqueta::TComandosBalancaEtiqueta(TfrmOrvoNfeMonitor& monitor,
                                                   std::shared_ptr<devices::TOrvoBAL> balanca)
    : ApagarArquivoComEspera(foundation::ApagarArquivoComEspera), FMonitor(monitor), FBalanca(std::move(balanca)) {}

void TComandosBalancaEtiqueta::PrepararArquivoResposta() {
  FMonitor.mResp.Clear();
  ApagarArquivoComEspera(FMonitor.ArqSaiTMP, 1000);
}

void TComandosBalancaEtiqueta::ProcessarComandoBAL(TOrvoNFeCTeCmd& cmd) {
  PrepararArquivoResposta();
  // The scale does nothing but weigh: another method did nothing and is no success.
  if (cmd.Metodo() != "lerpeso") throw foundation::EOrvoException("Comando inválido (" + cmd.Comando() + ")");
  try {
    FBalanca->LePeso(kTempoLeituraBalancaMs);
    const double peso = FBalanca->UltimoPesoLido();
    // A scale that did not answer, or whose answer makes no sense, gave no weight: that is told
    // as the failure it is, never as a weight of 0. The scale's own states (still unstable, a
    // negative weight, an overload) are answered "0", as the point-of-sale program expects.
    // A frame begun and not ended is an answer cut short, not a silent scale.
    if (peso == devices::kPesoErroLeitura) {
      const std::string& quadro = FBalanca->UltimaRespostaIlegivel();
      switch (FBalanca->UltimaFalha()) {
        case devices::TFalhaQuadroBAL::SemResposta:
          cmd.SetResposta("Erro:A balança não respondeu em " + std::to_string(kTempoLeituraBalancaMs) + " ms");
          break;
        case devices::TFalhaQuadroBAL::SemSentido:
          cmd.SetResposta("Erro:Resposta da balança ilegível: \"" + quadro + "\"");
          break;
        case devices::TFalhaQuadroBAL::Cortado:
          cmd.SetResposta("Erro:Resposta da balança ilegível: \"" + quadro + "\" (quadro interrompido antes do ETX)");
          break;
        case devices::TFalhaQuadroBAL::GrandeDemais:
          cmd.SetResposta("Erro:Resposta da balança ilegível: \"" + quadro + "\" (mais de " +
                          std::to_string(devices::kTamanhoMaximoDaRespostaBAL) + " bytes sem o ETX)");
          break;
      }
      return;
    }
    cmd.SetResposta(std::trunc(peso) < 0 ? "0" : rtl::FloatToStr(peso, rtl::BrazilianFormatSettings()));
  } catch (const std::exception& e) {
    cmd.SetResposta(std::string("Erro:") + e.what());
  }
}

void TComandosBalancaEtiqueta::ProcessarComandoETQ(TOrvoNFeCTeCmd& cmd) {
  const std::string etiqueta = LerArquivoEtiqueta();
  PrepararArquivoResposta();
  // Nothing but the label's printing is done here: another method printed nothing and is no
  // success.
  if (cmd.Metodo() != "imprime") throw foundation::EOrvoException("Comando inválido (" + cmd.Comando() + ")");
  try {
    // An empty file (one the point-of-sale program has not written yet) is no label: a job of
    // nothing would be answered as printed.
    if (etiqueta.empty())
      throw foundation::EOrvoException(std::string("Arquivo ") + kArquivoEtiqueta + " vazio: nenhuma etiqueta foi impressa");
    const rtl::TMemIniFile ini(FMonitor.OrvoNFeMonitorINI);
    const std::string fila = ini.ReadString("Geral", "ImpressoraETQ", "0");
    // The queue and the bytes go to the print service as they are, never through a shell; the
    // answer says whether the service took the job. A terminal's command hands the job over to be
    // sent after it, off the command intake: its answer waits for the service, the other
    // terminals do not.
    if (rtl::TTrabalhosAdiados* adiados = rtl::TTrabalhosAdiados::DaThread()) {
      adiados->Aceitar([](const std::string& falha) { return "Erro:" + falha; });
      adiados->Adiar([fila, etiqueta] {
        const print::RawJobResult job = print::SubmitRawBytes(fila, etiqueta, kArquivoEtiqueta);
        return job.ok() ? std::string() : job.error;
      });
      cmd.SetResposta("OK!");
      return;
    }
    const print::RawJobResult job = print::SubmitRawBytes(fila, etiqueta, kArquivoEtiqueta);
    cmd.SetResposta(job.ok() ? std::string("OK!") : "Erro:" + job.error);
  } catch (const std::exception& e) {
    cmd.SetResposta(std::string("Erro:") + e.what());
  }
}

std::shared_ptr<TComandosBalancaEtiqueta> RegistrarComandosBalancaEtiqueta(TfrmOrvoNfeMonitor& monitor) {
  auto balanca = std::make_shared<devices::TOrvoBAL>();
  monitor.Balanca = std::make_unique<TBalancaMonitor>(balanca);
  auto comandos = std::make_shared<TComandosBalancaEtiqueta>(monitor, balanca);
  monitor.RegistrarExecutor("BAL", [comandos](TOrvoNFeCTeCmd& cmd) { comandos->ProcessarComandoBAL(cmd); });
  monitor.RegistrarExecutor("ETQ", [comandos](TOrvoNFeCTeCmd& cmd) { comandos->ProcessarComandoETQ(cmd); });
  return comandos;
}

}  // namespace orvo::monitor
