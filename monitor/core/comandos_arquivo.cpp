// monitor/core/comandos_arquivo.cpp — the file and settings commands every handler shares.
#include "monitor/core/comandos_arquivo.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "dfe/dfe_configuracoes.h"
#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"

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

std::string EsperarTextoDoArquivo(const std::string& arquivo, const std::string& segundos) {
  int32_t espera = 0;
  if (!orvo::rtl::TryStrToInt(segundos, espera)) espera = 1;
  const orvo::rtl::TDateTime limite = orvo::rtl::Now() + static_cast<double>(espera) * 1000.0 / orvo::rtl::MSecsPerDay;
  while (orvo::rtl::Now() <= limite) {
    if (ArquivoExiste(arquivo)) {
      orvo::rtl::TStringList linhas;
      linhas.LoadFromFile(arquivo);
      return linhas.Text();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::string();
}

void ConferirCertificadoInformado(const std::string& certificado) {
  if (certificado.empty()) throw EOrvoException("Certificado " + certificado + " Inválido.");
}

void AlterarFormaEmissao(const std::string& parametro, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor) {
  if (monitor.Controles.cbModoEmissao) return;
  const int32_t codigo = InteiroDoCampo(parametro);
  if (codigo < 1 || codigo > 9) throw EOrvoException("Forma de Emissão Inválida.");
  bool ok = false;
  geral.FormaEmissao = orvo::dfe::CodigoParaTipoEmissao(ok, std::to_string(codigo));
  monitor.Controles.rgFormaEmissao = geral.FormaEmissaoCodigo() - 1;
  monitor.SalvarIni();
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
