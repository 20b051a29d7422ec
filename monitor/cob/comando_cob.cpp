// monitor/cob/comando_cob.cpp
#include "monitor/cob/comando_cob.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/cob/leitor_ini_cob.h"
#include "monitor/cob/monitor_cob.h"
#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/email_smtp.h"
#include "monitor/core/inicio_comando.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

namespace {

using orvo::boleto::TOrvoBolLayOut;

// The steps of a slip command inside one guard: any failure answers the error block in place of
// the title lines already read, and the PDF or remittance step runs only after a whole INI.
// Nothing the step writes is read again before the command ends, so a file it writes over an
// older one (a slip PDF or a remittance of a fixed name) reaches the disk with the answer, in place
// once flushed, instead of being flushed on its own before; and a new remittance is flushed with
// the answer too, given its name once on the disk.
template <class Passo>
void ComGuarda(TOrvoNFeCTeCmd& cmd, const TDestinoIniBoleto& destino, Passo passo) {
  const orvo::rtl::TSubstituicoesNoFim no_fim;
  try {
    std::string resposta = LerIniBoletoOuFalhar(destino, cmd.Params(0));
    passo();
    cmd.SetResposta(std::move(resposta));
  } catch (const std::exception& e) {
    cmd.SetResposta(RespostaDeErroBoleto(e.what()));
  }
}

// The free e-mail: the body lines of file p3 (placeholders filled) as the HTML part, the
// attachments of p5, the copies of p4 with the monitor's two copy addresses.
void EmailAvulso(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const auto preencher = [&monitor](const std::string& texto) {
    return monitor.PreencherCamposEmail ? monitor.PreencherCamposEmail(texto) : PreencherMarcadores(texto, {});
  };
  orvo::rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoNaPasta(PastaDoPrograma(), cmd.Params(2)));
  orvo::rtl::TStringList preenchidas;
  preenchidas.SetText(preencher(linhas.Text()));
  std::vector<std::string> corpo;
  for (int i = 0; i < preenchidas.Count(); ++i) corpo.push_back(preenchidas[i]);
  std::vector<std::string> anexos;
  const std::string texto = cmd.Params(4);
  size_t inicio = 0;
  for (size_t fim; inicio <= texto.size(); inicio = fim + 1) {
    fim = texto.find(';', inicio);
    if (fim == std::string::npos) fim = texto.size();
    if (fim > inicio) anexos.push_back(texto.substr(inicio, fim - inicio));
  }
  EnviarEmailSMTP(monitor, cmd.Params(0), preencher(cmd.Params(1)), anexos, &corpo, cmd.Params(3),
                  TFormatoCorpo::HTML);
}

}  // namespace

void ProcessarComandoBoleto(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TMonitorCOB* parte = monitor.Parte<TMonitorCOB>();
  if (parte == nullptr) throw orvo::foundation::EOrvoException("Componente de boletos não registrado");
  PrepararResposta(monitor, orvo::foundation::ApagarArquivoComEspera);
  // Every command starts from the components a fresh monitor has: a key or a section its INI
  // leaves out is the form's default, never what the command before set (another beneficiary's
  // name on the slip, another bank's remittance folder). The command before made them again
  // after its answer; one that could not is made again here.
  parte->Tomar();
  orvo::boleto::TOrvoBoleto& boleto = parte->Boleto();
  orvo::boleto::TOrvoBoletoFCFortes& impresso = parte->Impresso();
  const TDestinoIniBoleto destino{boleto, impresso, PastaDoPrograma()};
  // The titles of a command serve that command alone (the next one reads its own INI): a
  // remittance of ten thousand titles does not stay in memory until the next slip command. They
  // are freed once the answer is out, so the terminal does not wait for that.
  monitor.DepoisDaResposta([&boleto]() noexcept { SoltarTitulos(boleto); });
  const std::string& metodo = cmd.Metodo();
  if (metodo == "boleto") {
    ComGuarda(cmd, destino, [&] {
      impresso.MostrarPreview = false;
      impresso.GerarPDF();
    });
  } else if (metodo == "remessa") {
    // The file's records, as the titles, are freed once the answer is out: ten thousand titles'
    // take milliseconds to free.
    const auto registros = std::make_shared<orvo::rtl::TStringList>();
    monitor.DepoisDaResposta([registros]() noexcept { registros->Clear(); });
    ComGuarda(cmd, destino, [&] { boleto.GerarRemessa(boleto.NumeroArquivo, registros.get()); });
  } else if (metodo == "emailavulso") {
    EmailAvulso(cmd, monitor);
  } else if (metodo == "boletofaturamento") {
    // (before the INI: its LayoutBol wins)
    impresso.LayOut = TOrvoBolLayOut::lFaturaDetal;
    ComGuarda(cmd, destino, [&] {
      impresso.MostrarPreview = false;
      boleto.GerarPDF();
    });
  } else if (metodo == "pdf") {
    ComGuarda(cmd, destino, [&] { boleto.GerarPDF(); });
  } else {
    throw orvo::foundation::EOrvoException("Comando inválido (" + cmd.Comando() + ")");
  }
  // Made again for the next command once this one's answer is out (after its titles went). A
  // failure to make them leaves it to the next command's start.
  monitor.DepoisDaResposta([parte]() noexcept {
    try {
      parte->Renovar();
    } catch (const std::exception&) {
    }
  });
}

void RegistrarComandoCOB(TfrmOrvoNfeMonitor& monitor) {
  monitor.AdicionarParte(std::make_unique<TMonitorCOB>());
  monitor.RegistrarExecutor("COB", [&monitor](TOrvoNFeCTeCmd& cmd) { ProcessarComandoBoleto(cmd, monitor); });
}

}  // namespace orvo::monitor
