#include "dfe/dfe_integrador.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "dfe/dfe.h"
#include "dfe/dfe_web_service.h"
#include "dfe/qzd_vfpe_w.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::dfe {

namespace fs = std::filesystem;

namespace {

constexpr int kIntervaloDeReenvioMs = 5000;
constexpr int kIntervaloDeEsperaMs = 100;
constexpr int kPausaDaListagemMs = 50;
constexpr int kPausaDeReleituraMs = 500;
constexpr int kTentativasDeLeitura = 5;
constexpr int32_t kTimeoutMinimo = 25;

bool Existe(const std::string& arquivo) {
  std::error_code ec;
  return fs::exists(arquivo, ec);
}

void Apagar(const std::string& arquivo) {
  std::error_code ec;
  fs::remove(arquivo, ec);
}

// The file's bytes; raises when it cannot be opened or read.
std::string LerBytes(const std::string& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw std::runtime_error("leitura");
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) throw std::runtime_error("leitura");
  return bytes;
}

}  // namespace

// ---- TComandoIntegrador ------------------------------------------------------------------------

TComandoIntegrador::TComandoIntegrador(TOrvoIntegrador* AOwner)
    : FOwner(AOwner), FLeitor(std::make_unique<TLeitor>()) {}

TComandoIntegrador::~TComandoIntegrador() = default;

void TComandoIntegrador::SetPastaInput(const std::string& AValue) {
  if (AValue != FPastaInput) FPastaInput = foundation::PastaComBarra(AValue);
}

void TComandoIntegrador::SetPastaOutput(const std::string& AValue) {
  if (AValue != FPastaOutput) FPastaOutput = foundation::PastaComBarra(AValue);
}

rtl::TDateTime TComandoIntegrador::Agora() const { return Espera.Agora ? Espera.Agora() : rtl::Now(); }

void TComandoIntegrador::Dormir(int ms) const {
  if (Espera.Dormir)
    Espera.Dormir(ms);
  else
    rtl::PauseUnlessInterrupted(ms);
}

void TComandoIntegrador::DoLog(const std::string& AString) {
  if (FOwner) FOwner->DoLog(AString);
}

void TComandoIntegrador::Falhar(const std::string& Mensagem) {
  DoLog("EComandoIntegradorException: " + Mensagem);
  throw EComandoIntegradorException(Mensagem);
}

void TComandoIntegrador::Clear() {
  FErro.clear();
  FErroTimeout = false;
  FResposta.clear();
  FIntegradorResposta.Clear();
}

std::string TComandoIntegrador::EnviaComando(int32_t numeroSessao, const std::string& Nome,
                                             const std::string& Comando, int32_t TimeOutComando) {
  Clear();
  // A program on its way out hands the integrator nothing new.
  if (rtl::WaitsInterrupted()) Falhar(std::string("Comando não enviado ao Integrador: ") + kMonitorSendoEncerrado);
  const std::string sessao = std::to_string(numeroSessao);
  const std::string nomeBase = FPastaInput + rtl::Utf8LowerCase(Nome) + "-" + sessao;
  std::string arquivo = CriarArquivo(nomeBase, Comando);

  rtl::TDateTime agora = Agora();
  rtl::TDateTime reenvio = rtl::IncMilliSecond(agora, kIntervaloDeReenvioMs);
  int32_t segundos = TimeOutComando <= 0 ? Timeout : TimeOutComando;
  if (segundos < kTimeoutMinimo) segundos = kTimeoutMinimo;
  const rtl::TDateTime limite = rtl::IncSecond(agora, segundos);

  // A stop of the program ends the wait as the deadline does: the command not taken yet is
  // deleted, so the integrator never runs it after the answer said it failed.
  bool interrompida = false;
  std::string resposta = AguardaArqResposta(numeroSessao);
  // An answer already there when the stop comes is still taken.
  while (resposta.empty() && agora <= limite && !(interrompida = rtl::WaitsInterrupted())) {
    Dormir(kIntervaloDeEsperaMs);
    resposta = AguardaArqResposta(numeroSessao);
    agora = Agora();
    // A command the integrator has not taken is written again; never once it is answered,
    // so an answered command is not executed twice.
    if (resposta.empty() && agora > reenvio && !rtl::WaitsInterrupted()) {
      reenvio = rtl::IncMilliSecond(reenvio, kIntervaloDeReenvioMs);
      if (Existe(arquivo)) {
        DoLog("Apagando arquivo não processado: " + arquivo);
        Apagar(arquivo);
        arquivo = CriarArquivo(nomeBase + "-" + rtl::FormatDateTime("hhnnss", agora), Comando);
      }
    }
  }

  if (Existe(arquivo)) {
    DoLog("Apagando arquivo: " + arquivo);
    Apagar(arquivo);
  }

  if (resposta.empty() && interrompida)
    Falhar(std::string("Espera pela resposta do Integrador interrompida: ") + kMonitorSendoEncerrado);
  if (resposta.empty()) {
    FErroTimeout = true;
    Falhar("Sem Resposta do Integrador");
  }

  FazerBackup(Nome + "-resposta-" + sessao + ".xml", resposta);
  DoLog("RespostaIntegrador: " + resposta);
  FResposta = resposta;
  FIntegradorResposta.LerResposta(resposta);

  if (FIntegradorResposta.Codigo == "EE") return resposta;
  TLeitor& l = *FLeitor;
  l.Arquivo = resposta;
  l.Grupo = resposta;
  std::string carga = resposta::Texto(l, "retorno");
  if (carga.empty()) carga = resposta::Texto(l, "Resposta");
  FErro = l.rExtrai(1, "Erro");
  if (carga.empty() && FErro.empty()) return resposta;
  return carga;
}

std::string TComandoIntegrador::CriarArquivo(const std::string& NomeBase, const std::string& Comando) {
  const std::string temporario = NomeBase + ".tmp";
  const std::string definitivo = NomeBase + ".xml";
  DoLog("Criando arquivo: " + temporario);
  try {
    foundation::SobrescreverArquivo(temporario, Comando, false);
  } catch (const std::exception&) {
    // Reported below: the file is not there.
  }
  if (!Existe(temporario)) Falhar("Erro ao criar o arquivo: " + temporario);
  FazerBackup(temporario, Comando);
  DoLog("Renomeando arquivo: " + temporario + " para: " + definitivo);
  std::error_code ec;
  fs::rename(temporario, definitivo, ec);
  if (ec) Falhar("Erro ao renomear o arquivo: " + temporario + " para: " + definitivo);
  return definitivo;
}

std::string TComandoIntegrador::AguardaArqResposta(int32_t numeroSessao) {
  DoLog(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", Agora()) +
        " - AguardaArqResposta, sessao: " + std::to_string(numeroSessao));
  rtl::TStringList arquivos;
  foundation::ListarArquivosDaMascara(FPastaOutput + "*.xml", arquivos, true);
  Dormir(kPausaDaListagemMs);
  TLeitor leitor;
  for (const std::string& arquivo : arquivos) {
    std::string texto;
    for (int tentativa = 1; tentativa <= kTentativasDeLeitura; ++tentativa) {
      // A file another client has already taken is simply gone.
      if (!Existe(arquivo)) break;
      try {
        texto = rtl::InputToUtf8(LerBytes(arquivo));
        break;
      } catch (const std::exception&) {
        Dormir(kPausaDeReleituraMs);
      }
    }
    leitor.Arquivo = texto;
    // Only a file that carries a session number can be this session's answer.
    if (leitor.rExtrai(1, "Identificador").empty()) continue;
    if (rtl::VarToInt64(leitor.rCampo(TOrvoTipoCampo::tcInt, "Valor")) != numeroSessao) continue;
    Apagar(arquivo);
    return rtl::Trim(texto);
  }
  return "";
}

void TComandoIntegrador::FazerBackup(const std::string& NomeArquivo, const std::string& Texto) {
  if (PastaBackup.empty()) return;
  const std::string nome = fs::path(NomeArquivo).filename().replace_extension(".xml").string();
  const std::string destino =
      foundation::PastaComBarra(PastaBackup) + rtl::FormatDateTime("yyyymmdd", Agora()) + "/" + nome;
  try {
    foundation::GravarDadosEmArquivo(destino, Texto, false, true, false);
  } catch (const std::exception&) {
    // The copy is a courtesy: failing to keep it must not lose the command or its answer.
  }
}

// ---- TOrvoIntegrador ---------------------------------------------------------------------------

TOrvoIntegrador::TOrvoIntegrador(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), FComandoIntegrador(this), FGerador(std::make_unique<TGerador>()) {}

// The components that link this integrator are told while it is still whole.
TOrvoIntegrador::~TOrvoIntegrador() { AvisarRemocao(); }

void TOrvoIntegrador::DoLog(const std::string& AString) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(AString, tratado);
  if (tratado || ArqLOG.empty()) return;
  foundation::GravarLinhaDeLog(ArqLOG, rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " - " + AString,
                               false);
}

void TOrvoIntegrador::Falhar(const std::string& Mensagem) {
  DoLog("EIntegradorException: " + Mensagem);
  throw EIntegradorException(Mensagem);
}

int32_t TOrvoIntegrador::GerarNumeroSessao() {
  static thread_local std::mt19937 gerador{std::random_device{}()};
  int32_t numero = std::uniform_int_distribution<int32_t>(0, 999998)(gerador);
  if (OnGetNumeroSessao) {
    int32_t escolhido = numero;
    OnGetNumeroSessao(escolhido);
    if (escolhido > 0) numero = escolhido;
  }
  FNumeroSessao = numero;
  return numero;
}

void TOrvoIntegrador::Clear() {
  FNumeroSessao = 0;
  NomeMetodo.clear();
  NomeComponente.clear();
  Parametros.Clear();
}

void TOrvoIntegrador::SetNomeMetodo(const std::string& ANomeMetodo, bool Homologacao) {
  NomeMetodo = Homologacao ? "H" + ANomeMetodo : ANomeMetodo;
}

std::string TOrvoIntegrador::Enviar(bool AdicionarNumeroSessao) {
  FRespostas.Clear();
  FComandoIntegrador.Clear();
  const int32_t sessao = GerarNumeroSessao();
  const std::string textoSessao = std::to_string(sessao);
  if (AdicionarNumeroSessao) {
    // A command sent again (a retried transmission) carries only its new session number.
    const int anterior = Parametros.IndexOfName("numeroSessao");
    if (anterior >= 0) Parametros.Delete(anterior);
    Parametros.Insert(0, "numeroSessao=" + textoSessao);
  }

  TGerador& g = *FGerador;
  g.ArquivoFormatoXML.clear();
  g.ListaDeAlertas.Clear();
  TMetodo metodo(g);
  metodo.GerarMetodo(textoSessao, NomeComponente, NomeMetodo);
  TParametro parametro(g);
  for (int i = 0; i < Parametros.Count(); ++i) {
    const std::string valor = Parametros.ValueFromIndex(i);
    parametro.GerarParametro(Parametros.Names(i), valor, TOrvoTipoCampo::tcStr,
                             valor.find("<![CDATA[") == std::string::npos);
  }
  metodo.FinalizarMetodo();
  const std::string xml = g.ArquivoFormatoXML;

  if (NomeMetodo.empty()) Falhar("NomeMetodo não definido");
  const std::string nome = NomeMetodo + "-" + rtl::FormatDateTime("yyyymmddhhnnss", FComandoIntegrador.Agora());
  DoLog("Sessão: " + textoSessao + ", Dados: " + xml);
  std::string resposta = FComandoIntegrador.EnviaComando(sessao, nome, xml, 0);
  DoLog("Sessão: " + textoSessao + ", Resposta: " + resposta);
  if (resposta.empty())
    Falhar(FComandoIntegrador.Erro().empty() ? "Sem resposta do Integrador" : FComandoIntegrador.Erro());

  if (resposta.starts_with("\\\"")) resposta.erase(0, 2);
  size_t inicio = 0;
  for (size_t barra = resposta.find('|'); barra != std::string::npos; barra = resposta.find('|', inicio)) {
    FRespostas.Add(resposta.substr(inicio, barra - inicio));
    inicio = barra + 1;
  }
  FRespostas.Add(resposta.substr(inicio));
  return resposta;
}

std::string TOrvoIntegrador::ConsultarNumeroSessaoIntegrador(int32_t ANumeroSessao) {
  DoLog("ConsultarNumeroSessaoIntegrador( " + std::to_string(ANumeroSessao) + " )");
  Clear();
  NomeComponente = "ConsultaNumeroSessao";
  NomeMetodo = "numeroSessao";
  Parametros.SetValues("numeroSessao", std::to_string(ANumeroSessao));
  return Enviar(false);
}

template <class TResposta, class TPedido>
std::unique_ptr<TResposta> TOrvoIntegrador::EnviarVFPe(TPedido& Pedido, const std::string& Metodo) {
  const int32_t sessao = GerarNumeroSessao();
  Pedido.Identificador = sessao;
  const std::string xml = Pedido.AsXMLString();
  DoLog(Metodo + "( " + xml + " )");
  FComandoIntegrador.EnviaComando(sessao, Metodo, xml, 0);
  auto resposta = std::make_unique<TResposta>();
  resposta->SetXML(FComandoIntegrador.Resposta());
  return resposta;
}

std::unique_ptr<TRespostaPagamento> TOrvoIntegrador::EnviarPagamento(TEnviarPagamento& Pagamento) {
  return EnviarVFPe<TRespostaPagamento>(Pagamento, "EnviarPagamento");
}

std::unique_ptr<TRespostaStatusPagamento> TOrvoIntegrador::EnviarStatusPagamento(TStatusPagamento& StatusPagamento) {
  return EnviarVFPe<TRespostaStatusPagamento>(StatusPagamento, "EnviarStatusPagamento");
}

std::unique_ptr<TRespostaVerificarStatusValidador> TOrvoIntegrador::VerificarStatusValidador(
    TVerificarStatusValidador& AVerificarStatusValidador) {
  return EnviarVFPe<TRespostaVerificarStatusValidador>(AVerificarStatusValidador, "VerificarStatusValidador");
}

std::unique_ptr<TRetornoRespostaFiscal> TOrvoIntegrador::RespostaFiscal(TRespostaFiscal& ARespostaFiscal) {
  return EnviarVFPe<TRetornoRespostaFiscal>(ARespostaFiscal, "RespostaFiscal");
}

}  // namespace orvo::dfe
