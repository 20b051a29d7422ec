// The D-TEF client library of the tests: the exports of "DPOSDRV.DLL" with the C calling
// convention, scripted with fake_control(json) and keeping a journal of every call and its
// arguments, read with fake_calls(). A transaction is refused before InicializaDPOS (-1), and
// amounts and documents out of form (twelve and six digits) are refused (-20). A payment writes
// its receipt file "<pasta><control>.<terminal>"; a reprint writes "<pasta>ULTIMO.PRN".
//
// Script keys: "pasta" and "terminal" (where receipts go), "comprovante" (the receipt text),
// "ultimo" (the reprint text), "log" and "log_estendido" (the last transaction's logs),
// "controle" (the control number a cancellation hands back), "especial" (the PIN-pad text),
// "resultados" {entry point: result}.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fake_textos.h"

namespace {

using json = nlohmann::json;
using orvo_fake::Bytes;
using orvo_fake::Texto;

json g_script = json::object();
json g_calls = json::array();
std::string g_calls_text;
bool g_aberta = false;


void Registrar(const char* f, json args) { g_calls.push_back({{"f", f}, {"args", std::move(args)}}); }

int32_t Resultado(const char* f) {
  const json r = g_script.value("resultados", json::object());
  return r.contains(f) ? r[f].get<int32_t>() : 0;
}

bool Digitos(const char* s, size_t n) {
  if (!s || std::strlen(s) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

void Gravar(const std::string& nome, const std::string& texto) {
  std::ofstream f(g_script.value("pasta", "") + nome, std::ios::binary);
  f << Bytes(texto);
}

int32_t Pagamento(const char* f, const char* valor, const char* doc, char* controle) {
  Registrar(f, {Texto(valor), Texto(doc), Texto(controle)});
  if (!g_aberta) return -1;
  if (!Digitos(valor, 12) || !Digitos(doc, 6) || !controle || std::strlen(controle) != 6) return -20;
  const int32_t r = Resultado(f);
  if (r == 0) Gravar(std::string(controle) + "." + g_script.value("terminal", ""), g_script.value("comprovante", ""));
  return r;
}

// A confirmation or report by control number.
int32_t PorControle(const char* f, const char* controle) {
  Registrar(f, {Texto(controle)});
  if (!g_aberta) return -1;
  return Resultado(f);
}

}  // namespace

#define EXPORTA extern "C" __attribute__((visibility("default")))

EXPORTA int32_t fake_control(const char* script) {
  g_script = json::parse(script ? script : "{}", nullptr, false);
  if (g_script.is_discarded()) g_script = json::object();
  g_calls = json::array();
  return 0;
}

EXPORTA const char* fake_calls() {
  g_calls_text = g_calls.dump(-1, ' ', false, json::error_handler_t::replace);
  return g_calls_text.c_str();
}

EXPORTA int32_t IdentificacaoAutomacaoComercial(const char* nome, const char* versao, const char* nivel) {
  Registrar("IdentificacaoAutomacaoComercial", {Texto(nome), Texto(versao), Texto(nivel)});
  return 0;
}
EXPORTA int32_t InicializaDPOS() {
  Registrar("InicializaDPOS", json::array());
  g_aberta = true;
  return 0;
}
#ifndef DPOS_SEM_FINALIZA_DPOS
EXPORTA int32_t FinalizaDPOS() {
  Registrar("FinalizaDPOS", json::array());
  g_aberta = false;
  return 0;
}
#endif
EXPORTA int32_t TransacaoCartaoCredito(const char* v, const char* d, char* c) { return Pagamento("TransacaoCartaoCredito", v, d, c); }
EXPORTA int32_t TransacaoCartaoDebito(const char* v, const char* d, char* c) { return Pagamento("TransacaoCartaoDebito", v, d, c); }
EXPORTA int32_t TransacaoCartaoVoucher(const char* v, const char* d, char* c) { return Pagamento("TransacaoCartaoVoucher", v, d, c); }
EXPORTA int32_t TransacaoCartaoFrota(const char* v, const char* d, char* c) { return Pagamento("TransacaoCartaoFrota", v, d, c); }
EXPORTA int32_t TransacaoQRCode(const char* v, const char* d, char* c, const char*) { return Pagamento("TransacaoQRCode", v, d, c); }
EXPORTA int32_t TransacaoCheque(const char* v, const char* d, char* c, const char*, const char*, const char*, const char*) {
  return Pagamento("TransacaoCheque", v, d, c);
}
EXPORTA int32_t TransacaoCancelamentoPagamento(char* buffer) {
  Registrar("TransacaoCancelamentoPagamento", {Texto(buffer)});
  if (!g_aberta) return -1;
  const std::string controle = g_script.value("controle", "");
  std::memcpy(buffer, controle.data(), std::min<size_t>(controle.size(), 6));
  Gravar(controle.substr(0, 6) + "." + g_script.value("terminal", ""), g_script.value("comprovante", ""));
  return Resultado("TransacaoCancelamentoPagamento");
}
EXPORTA int32_t TransacaoCancelamentoPagamentoCompleta(char* b14, char* b8, char* controle, const char* s, const char* q) {
  Registrar("TransacaoCancelamentoPagamentoCompleta", {Texto(b14), Texto(b8), Texto(s), Texto(q)});
  if (!g_aberta) return -1;
  const std::string c = g_script.value("controle", "");
  std::memcpy(controle, c.data(), std::min<size_t>(c.size(), 8));
  Gravar(c.substr(0, 8) + "." + g_script.value("terminal", ""), g_script.value("comprovante", ""));
  return Resultado("TransacaoCancelamentoPagamentoCompleta");
}
EXPORTA int32_t TransacaoReimpressaoCupom() {
  Registrar("TransacaoReimpressaoCupom", json::array());
  if (!g_aberta) return -1;
  Gravar("ULTIMO.PRN", g_script.value("ultimo", ""));
  return Resultado("TransacaoReimpressaoCupom");
}
EXPORTA int32_t TransacaoResumoVendas(char* c) {
  const int32_t r = PorControle("TransacaoResumoVendas", c);
  if (r == 0) Gravar(std::string(c) + "." + g_script.value("terminal", ""), g_script.value("comprovante", ""));
  return r;
}
EXPORTA int32_t TransacaoConsultaParcelas(char* c) {
  const int32_t r = PorControle("TransacaoConsultaParcelas", c);
  if (r == 0) Gravar("ULTIMO.PRN", g_script.value("ultimo", ""));
  return r;
}
EXPORTA int32_t TransacaoResgatePremio(const char* d, char* c) {
  Registrar("TransacaoResgatePremio", {Texto(d), Texto(c)});
  return g_aberta ? Resultado("TransacaoResgatePremio") : -1;
}
EXPORTA int32_t TransacaoRecargaCelular(const char* a, const char* b, char* c) {
  Registrar("TransacaoRecargaCelular", {Texto(a), Texto(b), Texto(c)});
  if (!g_aberta) return -1;
  Gravar(std::string(c) + "." + g_script.value("terminal", ""), g_script.value("comprovante", ""));
  return Resultado("TransacaoRecargaCelular");
}
EXPORTA int32_t ConfirmaCartao(const char* n) { return PorControle("ConfirmaCartao", n); }
EXPORTA int32_t ConfirmaCartaoCredito(const char* n) { return PorControle("ConfirmaCartaoCredito", n); }
EXPORTA int32_t ConfirmaCartaoDebito(const char* n) { return PorControle("ConfirmaCartaoDebito", n); }
EXPORTA int32_t ConfirmaCartaoVoucher(const char* n) { return PorControle("ConfirmaCartaoVoucher", n); }
EXPORTA int32_t ConfirmaCartaoFrota(const char* n) { return PorControle("ConfirmaCartaoFrota", n); }
EXPORTA int32_t FinalizaTransacao() {
  Registrar("FinalizaTransacao", json::array());
  return g_aberta ? 0 : -1;
}
EXPORTA int32_t ObtemLogUltimaTransacao(char* buffer) {
  const std::string pedido = Texto(buffer);
  Registrar("ObtemLogUltimaTransacao", {pedido});
  const std::string log = Bytes(g_script.value(pedido == "LOGESTENDIDO" ? "log_estendido" : "log", ""));
  // The library fills the whole buffer: 258 bytes, without a closing zero when the log is long.
  std::memset(buffer, ' ', 258);
  std::memcpy(buffer, log.data(), std::min<size_t>(log.size(), 258));
  if (log.size() < 258) buffer[log.size()] = '\0';
  return 0;
}
EXPORTA int32_t TransacaoEspecial(int32_t codigo, char* buffer) {
  Registrar("TransacaoEspecial", {codigo, Texto(buffer)});
  if (!g_aberta || codigo != 121) return -1;
  const std::string t = Bytes(g_script.value("especial", ""));
  std::memcpy(buffer + 6, t.data(), std::min<size_t>(t.size(), 32));
  return Resultado("TransacaoEspecial");
}
EXPORTA int32_t TransacaoPreAutorizacaoCartaoCredito() {
  Registrar("TransacaoPreAutorizacaoCartaoCredito", json::array());
  return -1;
}
