// tests/support/sat_stub/sat_stub.cpp — a SAT library for the tests: the sixteen exports a SAT
// device maker's library offers, with their names and parameter orders, answering from a script
// the test pushes and writing every call into a journal.
//
// Each export returns a buffer the library owns, valid until the next call. Without a script an
// export answers a well-formed reply that echoes the session it received: the success code of
// the operation, a status of 28 fields, a log in Base64; the operations whose success carries a
// document (sale, cancellation, end-to-end test, session queries) answer "unknown error" instead,
// as this library holds no document to give.
//
// The test reaches the script and the journal through exports the drivers never bind (the
// "SatStub_" ones), opening the same file with dlopen. Loads and unloads are counted in the
// process environment ("ORVO_SAT_STUB_CARGAS_<variant>", "ORVO_SAT_STUB_DESCARGAS_<variant>"),
// which outlives the library.
//
// A scripted reply may keep the call waiting first, as a device that hangs inside its library:
// "@espera=<ms>|" in front of it waits that long before answering the rest, "@espera=-1|" never
// answers. Calls may come from a thread other than the test's: the script and the journal are
// kept under a lock, never held through the wait.
//
// Two modes from the process environment: ORVO_SAT_STUB_ESPERA_NA_CARGA=<ms> (-1: for ever) keeps
// the library's start-up code waiting that long at each load, and ORVO_SAT_STUB_FALHA_NO_FIM set
// makes its end code abort the process when a call is still waiting inside it.
//
// Built three times: whole, without "ConsultarUltimaSessaoFiscal" (SAT_STUB_SEM_ULTIMA_SESSAO)
// and without "AssociarAssinatura" (SAT_STUB_SEM_ASSOCIAR).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/sat_stub/aparelho_sat.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"

#ifndef SAT_STUB_VARIANTE
#define SAT_STUB_VARIANTE "COMPLETO"
#endif

#define SAT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// How a scripted reply is given: behind the session received, behind another session, or as a
// null pointer.
enum Modo { kSessaoRecebida = 0, kOutraSessao = 1, kNulo = 2 };

struct Resposta {
  Modo modo;
  int32_t sessao;
  std::string resto;  // what follows "<session>|"
};

struct Estado {
  std::mutex trava;
  std::map<std::string, std::deque<Resposta>> roteiro;
  std::string diario;
  std::string resposta;  // the buffer the last call returned
};

Estado& estado() {
  static Estado e;
  return e;
}

void contar(const char* evento) {
  const std::string nome = std::string("ORVO_SAT_STUB_") + evento + "_" + SAT_STUB_VARIANTE;
  const char* atual = std::getenv(nome.c_str());
  const long n = atual ? std::strtol(atual, nullptr, 10) : 0;
  setenv(nome.c_str(), std::to_string(n + 1).c_str(), 1);
}

// The calls kept waiting inside the library now.
std::atomic<int> chamadas_dentro{0};

// Milliseconds from an environment variable, -1 for ever, 0 when it is not set.
long espera_do_ambiente(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor ? std::strtol(valor, nullptr, 10) : 0;
}

void esperar(long ms) {
  if (ms < 0)
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

__attribute__((constructor)) void ao_carregar() {
  // A library whose start-up code hangs, as a device that does not answer the load.
  if (const long ms = espera_do_ambiente(orvo::testing::kVariavelEsperaNaCargaSatStub); ms != 0) esperar(ms);
  contar("CARGAS");
}
__attribute__((destructor)) void ao_descarregar() {
  // A library whose end code faults when a call is still inside it, as a real one may.
  if (chamadas_dentro.load() > 0 && std::getenv(orvo::testing::kVariavelFalhaNoFimSatStub) != nullptr) {
    static const char aviso[] = "SAT stub: fim da biblioteca com uma chamada dentro\n";
    [[maybe_unused]] const auto n = ::write(2, aviso, sizeof aviso - 1);
    std::abort();
  }
  contar("DESCARGAS");
}

std::string texto(const char* s) { return s ? std::string(s) : std::string("(null)"); }

// A base-64 text of the bytes (the log the default ExtrairLogs reply carries).
std::string base64(const std::string& bytes) {
  static const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string saida;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) saida += alfabeto[(v >> k) & 63];
  }
  if (i + 1 == bytes.size()) {
    const uint32_t v = uint8_t(bytes[i]) << 16;
    saida += alfabeto[(v >> 18) & 63];
    saida += alfabeto[(v >> 12) & 63];
    saida += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    saida += alfabeto[(v >> 18) & 63];
    saida += alfabeto[(v >> 12) & 63];
    saida += alfabeto[(v >> 6) & 63];
    saida += '=';
  }
  return saida;
}

// The reply to a call without a script: what follows "<session>|".
std::string padrao(const std::string& funcao) {
  static const std::map<std::string, std::string> respostas = {
      {"AssociarAssinatura", "13000|0000|Assinatura do AC registrada|0|"},
      {"AtivarSAT", "04000|0000|Ativado corretamente|0|"},
      {"AtualizarSoftwareSAT", "14000|0000|Software atualizado com sucesso|0|"},
      {"BloquearSAT", "16000|0000|Equipamento SAT bloqueado com sucesso|0|"},
      {"CancelarUltimaVenda", "07099|1999|Erro desconhecido|0|"},
      {"ComunicarCertificadoICPBRASIL", "05000|0000|Certificado transmitido com sucesso|0|"},
      {"ConfigurarInterfaceDeRede", "12000|0000|Rede configurada com sucesso|0|"},
      {"ConsultarNumeroSessao", "11003|0000|Sessão não existe|0|"},
      {"ConsultarSAT", "08000|0000|SAT em operação|0|"},
      {"ConsultarStatusOperacional",
       "10000|Resposta com Sucesso|0||900004019|DHCP|192.168.0.10|00:11:22:33:44:55|255.255.255.0|"
       "192.168.0.1|8.8.8.8|8.8.4.4|CONECTADO|ALTO|2 GB|100 MB|20240503143015|01.00.00|00.08|"
       "CFe35240511222333000181590009000040190000127|CFe35240511222333000181590009000040010000015|"
       "CFe35240511222333000181590009000040190000127|20240503143015|20240503143000|20230101000000|20280101000000|0"},
      {"DesbloquearSAT", "17000|0000|Equipamento SAT desbloqueado com sucesso|0|"},
      {"EnviarDadosVenda", "06099|1999|Erro desconhecido|0|"},
      {"ExtrairLogs", "15000|Transferência completa|0||" + base64("20240503143015|SAT|info|Log do SAT\r\n")},
      {"TesteFimAFim", "09099|1999|Erro desconhecido|0|"},
      {"TrocarCodigoDeAtivacao", "18000|0000|Código de ativação alterado com sucesso|0|"},
      {"ConsultarUltimaSessaoFiscal", "19099|1999|Erro desconhecido|0|"},
  };
  const auto it = respostas.find(funcao);
  return it == respostas.end() ? "99999|1999|Função desconhecida|0|" : it->second;
}

// The folder through which a test in another process scripts and reads this library
// (ORVO_SAT_STUB_PASTA; the monitor program loads it in its own process): "<function>.txt" holds
// the next replies of the function, one line each (what follows "<session>|"), taken in order;
// "diario.txt" gets every call. Empty when not set.
std::string pasta_do_roteiro() {
  const char* pasta = std::getenv("ORVO_SAT_STUB_PASTA");
  return pasta != nullptr && *pasta != '\0' ? std::string(pasta) + "/" : std::string();
}

// Takes the first line of the function's script file, leaving the others; false when none.
bool proxima_da_pasta(const std::string& pasta, const std::string& funcao, std::string& resto) {
  const std::string arquivo = pasta + funcao + ".txt";
  std::string conteudo;
  {
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) return false;
    conteudo.assign(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
  }
  if (conteudo.empty()) return false;
  const size_t fim = conteudo.find('\n');
  resto = conteudo.substr(0, fim);
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << (fim == std::string::npos ? "" : conteudo.substr(fim + 1));
  return true;
}

// Writes the call into the journal ("function|arg|arg..."), then answers it: from the test's script,
// else as the device of the library's folder when it holds one (aparelho_sat.h), else with the
// well-formed default reply.
// The wait a scripted reply asks for ("@espera=<ms>|" in front, taken off): milliseconds, -1 for
// ever, 0 without one.
long espera_pedida(std::string& resto) {
  static const std::string marca = "@espera=";
  if (resto.rfind(marca, 0) != 0) return 0;
  const size_t fim = resto.find('|');
  const long ms = std::strtol(resto.substr(marca.size(), fim - marca.size()).c_str(), nullptr, 10);
  resto.erase(0, fim == std::string::npos ? resto.size() : fim + 1);
  return ms;
}

const char* responder(const std::string& funcao, int32_t sessao, const std::vector<std::string>& valores) {
  Estado& e = estado();
  std::unique_lock<std::mutex> trava(e.trava);
  std::string argumentos;
  for (const std::string& v : valores) argumentos += "|" + v;
  const std::string linha = funcao + "|" + std::to_string(sessao) + argumentos + "\n";
  e.diario += linha;
  const std::string pasta = pasta_do_roteiro();
  if (!pasta.empty()) std::ofstream(pasta + "diario.txt", std::ios::binary | std::ios::app) << linha;
  Resposta r{kSessaoRecebida, 0, {}};
  auto& fila = e.roteiro[funcao];
  if (fila.empty() && !pasta.empty() && proxima_da_pasta(pasta, funcao, r.resto)) {
    // scripted by the test's folder; "@sessao=<n>|" in front answers behind that session
    static const std::string marca = "@sessao=";
    if (r.resto.rfind(marca, 0) == 0) {
      const size_t fim = r.resto.find('|');
      r.modo = kOutraSessao;
      r.sessao = static_cast<int32_t>(std::strtol(r.resto.substr(marca.size(), fim - marca.size()).c_str(), nullptr, 10));
      r.resto.erase(0, fim == std::string::npos ? r.resto.size() : fim + 1);
    }
  } else if (fila.empty()) {
    if (!orvo::testing::sat_teste::ResponderComoAparelho(funcao, valores, r.resto)) r.resto = padrao(funcao);
  } else {
    r = fila.front();
    fila.pop_front();
  }
  if (const long ms = espera_pedida(r.resto); ms != 0) {
    trava.unlock();
    ++chamadas_dentro;
    esperar(ms);
    --chamadas_dentro;
    trava.lock();
  }
  if (r.modo == kNulo) return nullptr;
  e.resposta = std::to_string(r.modo == kOutraSessao ? r.sessao : sessao) + "|" + r.resto;
  return e.resposta.c_str();
}

std::string arg(const char* s) { return texto(s); }
std::string arg(int32_t n) { return std::to_string(n); }

}  // namespace

// ---- The exports of a SAT library ------------------------------------------------------

#ifndef SAT_STUB_SEM_ASSOCIAR
SAT_EXPORT const char* AssociarAssinatura(int32_t numeroSessao, const char* codigoDeAtivacao, const char* CNPJvalue,
                                          const char* assinaturaCNPJs) {
  return responder("AssociarAssinatura", numeroSessao, {arg(codigoDeAtivacao), arg(CNPJvalue), arg(assinaturaCNPJs)});
}
#endif

SAT_EXPORT const char* AtivarSAT(int32_t numeroSessao, int32_t subComando, const char* codigoDeAtivacao,
                                 const char* CNPJ, int32_t cUF) {
  return responder("AtivarSAT", numeroSessao, {arg(subComando), arg(codigoDeAtivacao), arg(CNPJ), arg(cUF)});
}

SAT_EXPORT const char* AtualizarSoftwareSAT(int32_t numeroSessao, const char* codigoDeAtivacao) {
  return responder("AtualizarSoftwareSAT", numeroSessao, {arg(codigoDeAtivacao)});
}

SAT_EXPORT const char* BloquearSAT(int32_t numeroSessao, const char* codigoDeAtivacao) {
  return responder("BloquearSAT", numeroSessao, {arg(codigoDeAtivacao)});
}

SAT_EXPORT const char* CancelarUltimaVenda(int32_t numeroSessao, const char* codigoDeAtivacao, const char* chave,
                                           const char* dadosCancelamento) {
  return responder("CancelarUltimaVenda", numeroSessao, {arg(codigoDeAtivacao), arg(chave), arg(dadosCancelamento)});
}

SAT_EXPORT const char* ComunicarCertificadoICPBRASIL(int32_t numeroSessao, const char* codigoDeAtivacao,
                                                     const char* certificado) {
  return responder("ComunicarCertificadoICPBRASIL", numeroSessao, {arg(codigoDeAtivacao), arg(certificado)});
}

SAT_EXPORT const char* ConfigurarInterfaceDeRede(int32_t numeroSessao, const char* codigoDeAtivacao,
                                                 const char* dadosConfiguracao) {
  return responder("ConfigurarInterfaceDeRede", numeroSessao, {arg(codigoDeAtivacao), arg(dadosConfiguracao)});
}

SAT_EXPORT const char* ConsultarNumeroSessao(int32_t numeroSessao, const char* codigoDeAtivacao,
                                             int32_t cNumeroDeSessao) {
  return responder("ConsultarNumeroSessao", numeroSessao, {arg(codigoDeAtivacao), arg(cNumeroDeSessao)});
}

SAT_EXPORT const char* ConsultarSAT(int32_t numeroSessao) { return responder("ConsultarSAT", numeroSessao, {}); }

SAT_EXPORT const char* ConsultarStatusOperacional(int32_t numeroSessao, const char* codigoDeAtivacao) {
  return responder("ConsultarStatusOperacional", numeroSessao, {arg(codigoDeAtivacao)});
}

SAT_EXPORT const char* DesbloquearSAT(int32_t numeroSessao, const char* codigoDeAtivacao) {
  return responder("DesbloquearSAT", numeroSessao, {arg(codigoDeAtivacao)});
}

SAT_EXPORT const char* EnviarDadosVenda(int32_t numeroSessao, const char* codigoDeAtivacao, const char* dadosVenda) {
  return responder("EnviarDadosVenda", numeroSessao, {arg(codigoDeAtivacao), arg(dadosVenda)});
}

SAT_EXPORT const char* ExtrairLogs(int32_t numeroSessao, const char* codigoDeAtivacao) {
  return responder("ExtrairLogs", numeroSessao, {arg(codigoDeAtivacao)});
}

SAT_EXPORT const char* TesteFimAFim(int32_t numeroSessao, const char* codigoDeAtivacao, const char* dadosVenda) {
  return responder("TesteFimAFim", numeroSessao, {arg(codigoDeAtivacao), arg(dadosVenda)});
}

SAT_EXPORT const char* TrocarCodigoDeAtivacao(int32_t numeroSessao, const char* codigoDeAtivacao, int32_t opcao,
                                              const char* novoCodigo, const char* confNovoCodigo) {
  return responder("TrocarCodigoDeAtivacao", numeroSessao,
                   {arg(codigoDeAtivacao), arg(opcao), arg(novoCodigo), arg(confNovoCodigo)});
}

#ifndef SAT_STUB_SEM_ULTIMA_SESSAO
SAT_EXPORT const char* ConsultarUltimaSessaoFiscal(int32_t numeroSessao, const char* codigoDeAtivacao) {
  return responder("ConsultarUltimaSessaoFiscal", numeroSessao, {arg(codigoDeAtivacao)});
}
#endif

// ---- The test's side -----------------------------------------------------------------------

// Queues the next reply of a function: modo 0 behind the session received, 1 behind `sessao`,
// 2 a null pointer. `resto` is what follows "<session>|".
SAT_EXPORT void SatStub_Programar(const char* funcao, int32_t modo, int32_t sessao, const char* resto) {
  const std::lock_guard<std::mutex> trava(estado().trava);
  estado().roteiro[texto(funcao)].push_back(Resposta{static_cast<Modo>(modo), sessao, resto ? resto : ""});
}

// Every call since the last reset, one "function|session|arg|..." line each, ended by "\n".
SAT_EXPORT const char* SatStub_Diario() {
  const std::lock_guard<std::mutex> trava(estado().trava);
  return estado().diario.c_str();
}

// Forgets the script and the journal.
SAT_EXPORT void SatStub_Reiniciar() {
  const std::lock_guard<std::mutex> trava(estado().trava);
  estado().roteiro.clear();
  estado().diario.clear();
}
