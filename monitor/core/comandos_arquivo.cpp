// monitor/core/comandos_arquivo.cpp — the file and settings commands every handler shares.
#include "monitor/core/comandos_arquivo.h"

#include <filesystem>
#include <system_error>

#include "dfe/dfe_configuracoes.h"
#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::monitor {

namespace fs = std::filesystem;
using orvo::foundation::EOrvoException;

bool ArquivoExiste(const std::string& caminho) {
  std::error_code erro;
  return !caminho.empty() && fs::is_regular_file(caminho, erro);
}

std::string ResolverArquivoDocumento(const std::string& parametro, const std::string& pasta_salvar) {
  if (ArquivoExiste(parametro)) return parametro;
  const std::string salvo = pasta_salvar + parametro;
  if (ArquivoExiste(salvo)) return salvo;
  throw EOrvoException("Arquivo " + parametro + " não encontrado.");
}

void UsarPastaLogsSeNaoSalva(orvo::dfe::TConfiguracoes& conf) {
  if (conf.Geral().Salvar) return;
  const std::string pasta = PastaDoPrograma() + "Logs";
  std::filesystem::create_directories(pasta);
  conf.Arquivos().SetPathSalvar(pasta);
}

void GravarTextoEmArquivo(const std::string& arquivo, const std::string& texto) {
  orvo::rtl::TStringList linhas;
  linhas.SetText(ConverterEscapesHex(texto));
  linhas.SaveToFile(arquivo, orvo::rtl::TTextEncoding::Cp1252);
}

void ConferirArquivoExiste(const std::string& arquivo) {
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Arquivo " + arquivo + " não encontrado");
}

bool EsperarTextoDoArquivo(const std::string& arquivo, const std::string& segundos, std::string& texto,
                           const TDormir& dormir) {
  // No wait given waits one second; a wait that is no number is refused.
  const int32_t espera =
      orvo::rtl::TrimView(segundos).empty() ? 1 : orvo::foundation::InteiroDoParametro(segundos, "2 (segundos)");
  const orvo::rtl::TDateTime limite = orvo::rtl::Now() + static_cast<double>(espera) * 1000.0 / orvo::rtl::MSecsPerDay;
  while (orvo::rtl::Now() <= limite) {
    if (ArquivoExiste(arquivo)) {
      orvo::rtl::TStringList linhas;
      linhas.LoadFromFile(arquivo);
      texto = linhas.Text();
      return true;
    }
    // A stop of the program ends the wait: the file did not come, and the answer says why.
    if (orvo::rtl::WaitsInterrupted())
      throw EOrvoException("Espera pelo arquivo " + arquivo + " interrompida: o monitor está sendo encerrado");
    dormir(100);
  }
  return false;
}

std::string EsperarTextoDoArquivo(const std::string& arquivo, const std::string& segundos) {
  std::string texto;
  // A file that never came is no empty file: the answer says it was not found (as the MDF-e's).
  if (!EsperarTextoDoArquivo(arquivo, segundos, texto, [](int ms) { orvo::rtl::PauseUnlessInterrupted(ms); }))
    throw EOrvoException("Arquivo " + arquivo + " não encontrado");
  return texto;
}

void ConferirCertificadoInformado(const std::string& certificado) {
  if (certificado.empty()) throw EOrvoException("Certificado " + certificado + " Inválido.");
}

void DefinirFormaEmissao(const std::string& parametro, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor) {
  const int32_t codigo = orvo::foundation::InteiroDoParametro(parametro, "1 (forma de emissão)");
  if (codigo < 1 || codigo > 9) throw EOrvoException("Forma de Emissão Inválida.");
  bool ok = false;
  GravarFormaEmissao(orvo::dfe::CodigoParaTipoEmissao(ok, std::to_string(codigo)), geral, monitor);
}

void GravarFormaEmissao(orvo::dfe::TOrvoTipoEmissao forma, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor) {
  TAlteracaoDaConfiguracao alteracao(monitor);
  alteracao.Lembrar(geral.FormaEmissao);
  geral.FormaEmissao = forma;
  // The save writes the settings fields: the form goes there too, or the file keeps the old one
  // and the next load puts it back into the component.
  monitor.Controles.rgFormaEmissao = geral.FormaEmissaoCodigo() - 1;
  alteracao.Salvar();
}

void DefinirAmbienteDFe(const std::string& parametro, orvo::dfe::TConfiguracoes& conf, TfrmOrvoNfeMonitor& monitor) {
  const int32_t codigo = orvo::foundation::InteiroDoParametro(parametro, "1 (ambiente)");
  if (codigo < 1 || codigo > 2) throw EOrvoException("Ambiente Inválido.");
  bool ok = false;
  auto& ws = conf.WebServices();
  TAlteracaoDaConfiguracao alteracao(monitor);
  alteracao.Lembrar(ws.Ambiente);
  ws.Ambiente = orvo::dfe::CodigoParaTipoAmbiente(ok, std::to_string(codigo));
  monitor.Controles.rgTipoAmb = ws.AmbienteCodigo() - 1;
  alteracao.Salvar();
}

void AlterarFormaEmissao(const std::string& parametro, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor) {
  if (monitor.Controles.cbModoEmissao) return;
  DefinirFormaEmissao(parametro, geral, monitor);
  // Documents queued in contingency go out a second from now (the form may have left
  // contingency, the service be back), not after the wait of a pass that found it down.
  // The form is saved whatever the database says; a database that cannot be opened is
  // reported.
  try {
    monitor.HabilitarContingencia();
  } catch (const std::exception& e) {
    monitor.TratarExcecao(e);
  }
}

TAlteracaoDaConfiguracao::TAlteracaoDaConfiguracao(TfrmOrvoNfeMonitor& monitor)
    : FMonitor(monitor), FAntes(std::make_unique<TControlesConfiguracao>(monitor.Controles)) {}

TAlteracaoDaConfiguracao::~TAlteracaoDaConfiguracao() = default;

void TAlteracaoDaConfiguracao::Salvar() {
  try {
    FMonitor.SalvarIni();
  } catch (const EConfiguracaoIlegivel&) {
    FMonitor.Controles = *FAntes;
    for (auto desfazer = FDesfazer.rbegin(); desfazer != FDesfazer.rend(); ++desfazer) (*desfazer)();
    throw;
  }
}

TGuardaPastaDeTrabalho::TGuardaPastaDeTrabalho() {
  std::error_code erro;
  FPasta = fs::current_path(erro);
}

TGuardaPastaDeTrabalho::~TGuardaPastaDeTrabalho() {
  if (FPasta.empty()) return;
  std::error_code erro;
  if (fs::current_path(erro) != FPasta) fs::current_path(FPasta, erro);
}

}  // namespace orvo::monitor
