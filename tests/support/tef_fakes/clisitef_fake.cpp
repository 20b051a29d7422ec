// The SiTef client library of the tests: the exports of "CliSiTef32I.dll" with the C calling
// convention, replaying a dialogue script set with fake_control(json) and keeping a journal of
// every call and its arguments, read with fake_calls(). It refuses what the real library refuses
// out of sequence or with bad parameters: a function before the configuration (-1), a continue
// call with no function started (-9), a function started while another runs (-12), dates,
// times, buffer sizes and flags out of form (-20).
//
// Script keys: "configura" (status of the configuration), "inicia" (status of the start, 10000
// opens the dialogue), "passos" (the dialogue: each step "comando", "tipo", "min", "max",
// "buffer", "sts" (10000 by default) and optionally "exige" — the answer the step demands of
// the call that fetches it; another answer ends the dialogue with -41), "funcoes" (a list of
// step lists, one per function started, the last serving the rest), "configurada" (sets the
// configured state; kept as it is when absent), "pendentes", "versao" [two texts, status],
// "direto" {"resultado", "dados", "codigo"}, "pinpad" (text written in the 23-byte output),
// "pinpad_sts", "digito", "sim_nao", "info_pinpad", "presenca", "mensagem".
#include <algorithm>
#include <cstring>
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
bool g_configurada = false;
bool g_em_dialogo = false;
size_t g_passo = 0;
size_t g_funcao = 0;  // functions started under this script
std::string g_exige;  // the answer the step handed out last demands


void Registrar(const char* funcao, json args) { g_calls.push_back({{"f", funcao}, {"args", std::move(args)}}); }

bool SoDigitos(const char* s, size_t n) {
  if (!s || std::strlen(s) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Writes the text into a buffer of `tamanho` bytes, zero-terminated when it fits.
void Escrever(char* destino, size_t tamanho, const std::string& texto) {
  const size_t n = texto.size() < tamanho ? texto.size() : tamanho;
  std::memcpy(destino, texto.data(), n);
  if (n < tamanho) destino[n] = '\0';
}

int32_t Inteiro(const char* chave, int32_t padrao) {
  return g_script.contains(chave) ? g_script[chave].get<int32_t>() : padrao;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t fake_control(const char* script) {
  g_script = json::parse(script ? script : "{}", nullptr, false);
  if (g_script.is_discarded()) {
    g_script = json::object();
    return -1;
  }
  g_calls = json::array();
  // The configuration is the library's own state: a new script keeps it unless it says.
  if (g_script.contains("configurada")) g_configurada = g_script["configurada"].get<bool>();
  g_em_dialogo = false;
  g_passo = 0;
  g_funcao = 0;
  g_exige.clear();
  return 0;
}

__attribute__((visibility("default"))) const char* fake_calls() {
  g_calls_text = g_calls.dump(-1, ' ', false, json::error_handler_t::replace);
  return g_calls_text.c_str();
}

__attribute__((visibility("default"))) int32_t ConfiguraIntSiTefInterativoEx(const char* ip, const char* loja,
                                                                           const char* terminal, int16_t resultado,
                                                                           const char* adicionais) {
  Registrar("ConfiguraIntSiTefInterativoEx", {Texto(ip), Texto(loja), Texto(terminal), resultado, Texto(adicionais)});
  if (!ip || !loja || !terminal || !adicionais || (resultado != 0 && resultado != 1)) return 11;
  const int32_t sts = Inteiro("configura", 0);
  g_configurada = sts == 0;
  return sts;
}

__attribute__((visibility("default"))) int32_t IniciaFuncaoSiTefInterativo(int32_t funcao, const char* valor,
                                                                         const char* cupom, const char* data,
                                                                         const char* hora, const char* operador,
                                                                         const char* restricoes) {
  Registrar("IniciaFuncaoSiTefInterativo",
            {funcao, Texto(valor), Texto(cupom), Texto(data), Texto(hora), Texto(operador), Texto(restricoes)});
  if (!g_configurada) return -1;
  if (g_em_dialogo) return -12;
  if (!valor || !cupom || !operador || !restricoes || !SoDigitos(data, 8) || !SoDigitos(hora, 6)) return -20;
  const int32_t sts = Inteiro("inicia", 10000);
  g_em_dialogo = sts == 10000;
  g_passo = 0;
  ++g_funcao;
  g_exige.clear();
  return sts;
}

__attribute__((visibility("default"))) int32_t ContinuaFuncaoSiTefInterativo(int32_t* comando, int32_t* tipo,
                                                                           int16_t* minimo, int16_t* maximo,
                                                                           char* buffer, int32_t tamanho,
                                                                           int32_t continua) {
  const std::string recebido = buffer ? Texto(buffer) : "<null>";
  Registrar("ContinuaFuncaoSiTefInterativo", {recebido, tamanho, continua});
  if (!g_em_dialogo) return -9;
  if (!comando || !tipo || !minimo || !maximo || !buffer || tamanho < 20000 || continua < -1 || continua > 1)
    return -20;
  if (!g_exige.empty() && recebido != g_exige) {
    g_em_dialogo = false;
    return -41;
  }
  // "funcoes" gives each started function its own steps (the last list serves the rest).
  static const json nenhum = json::array();
  const json* lista = &nenhum;
  if (g_script.contains("funcoes") && !g_script["funcoes"].empty())
    lista = &g_script["funcoes"][std::min(g_funcao, g_script["funcoes"].size()) - 1];
  else if (g_script.contains("passos"))
    lista = &g_script["passos"];
  const json& passos = *lista;
  if (g_passo >= passos.size()) {
    g_em_dialogo = false;
    return 0;
  }
  const json& p = passos[g_passo++];
  const int32_t sts = p.value("sts", 10000);
  *comando = p.value("comando", 0);
  *tipo = p.value("tipo", 0);
  *minimo = static_cast<int16_t>(p.value("min", 0));
  *maximo = static_cast<int16_t>(p.value("max", 0));
  Escrever(buffer, static_cast<size_t>(tamanho), Bytes(p.value("buffer", "")));
  g_exige = p.value("exige", "");
  if (sts != 10000) g_em_dialogo = false;
  return sts;
}

__attribute__((visibility("default"))) void FinalizaFuncaoSiTefInterativo(int16_t confirma, const char* cupom,
                                                                        const char* data, const char* hora,
                                                                        const char* adicionais) {
  const bool valido = (confirma == 0 || confirma == 1) && cupom && adicionais && SoDigitos(data, 8) &&
                      SoDigitos(hora, 6) && g_configurada && !g_em_dialogo;
  Registrar("FinalizaFuncaoSiTefInterativo",
            {confirma, Texto(cupom), Texto(data), Texto(hora), Texto(adicionais), valido ? "aceita" : "recusada"});
}

__attribute__((visibility("default"))) int32_t EscreveMensagemPermanentePinPad(const char* msg) {
  Registrar("EscreveMensagemPermanentePinPad", {Texto(msg)});
  return g_configurada ? Inteiro("mensagem", 0) : -1;
}

__attribute__((visibility("default"))) int32_t EscreveMensagemPinPad(const char* msg) {
  Registrar("EscreveMensagemPinPad", {Texto(msg)});
  return g_configurada ? Inteiro("mensagem", 0) : -1;
}

__attribute__((visibility("default"))) int32_t ObtemQuantidadeTransacoesPendentes(const char* data,
                                                                                const char* cupom) {
  Registrar("ObtemQuantidadeTransacoesPendentes", {Texto(data), Texto(cupom)});
  if (!g_configurada) return -1;
  if (!SoDigitos(data, 8) || !cupom) return -20;
  return Inteiro("pendentes", 0);
}

__attribute__((visibility("default"))) int32_t ValidaCampoCodigoEmBarras(const char* dados, int16_t* tipo) {
  Registrar("ValidaCampoCodigoEmBarras", {Texto(dados)});
  if (!dados || !tipo) return -20;
  *tipo = static_cast<int16_t>(Inteiro("tipo_barras", 0));
  return Inteiro("barras", 0);
}

__attribute__((visibility("default"))) int32_t EnviaRecebeSiTefDireto(
    int16_t rede, int16_t funcao, int16_t offset, const char* dados, int16_t tamDados, char* recebe,
    int16_t tamRecebe, int16_t* codigo, int16_t espera, const char* cupom, const char* data, const char* hora,
    const char* operador, int16_t tipoTransacao) {
  Registrar("EnviaRecebeSiTefDireto", {rede, funcao, offset, Texto(dados), tamDados, tamRecebe, espera, Texto(cupom),
                                       Texto(data), Texto(hora), Texto(operador), tipoTransacao});
  if (!g_configurada) return -1;
  if (!dados || !recebe || !codigo || !cupom || !operador || !SoDigitos(data, 8) || !SoDigitos(hora, 6) ||
      tamDados != static_cast<int16_t>(std::strlen(dados) + 1) || (tipoTransacao != 0 && tipoTransacao != 1))
    return -20;
  const json d = g_script.value("direto", json::object());
  Escrever(recebe, static_cast<uint16_t>(tamRecebe), Bytes(d.value("dados", "")));
  *codigo = static_cast<int16_t>(d.value("codigo", 0));
  return d.value("resultado", 0);
}

__attribute__((visibility("default"))) int32_t VerificaPresencaPinPad() {
  Registrar("VerificaPresencaPinPad", json::array());
  return Inteiro("presenca", 1);
}

#ifndef CLISITEF_SEM_OBTEM_VERSAO
__attribute__((visibility("default"))) int32_t ObtemVersao(char* versao, char* versaoI) {
  Registrar("ObtemVersao", json::array());
  if (!versao || !versaoI) return -20;
  const json v = g_script.value("versao", json::array({"", "", 0}));
  Escrever(versao, 64, Bytes(v[0].get<std::string>()));
  Escrever(versaoI, 64, Bytes(v[1].get<std::string>()));
  return v[2].get<int32_t>();
}

#endif

__attribute__((visibility("default"))) int32_t KeepAlivePinPad() {
  Registrar("KeepAlivePinPad", json::array());
  return Inteiro("presenca", 1);
}

__attribute__((visibility("default"))) int32_t ObtemDadoPinPadDiretoEx(const char* chave, const char* identificador,
                                                                     const char* formato, char* saida) {
  Registrar("ObtemDadoPinPadDiretoEx", {Texto(chave), Texto(identificador), Texto(formato)});
  if (!chave || !identificador || !formato || !saida) return -20;
  Escrever(saida, 23, Bytes(g_script.value("pinpad", "")));
  return Inteiro("pinpad_sts", 0);
}

__attribute__((visibility("default"))) int32_t LeDigitoPinPad(const char* mensagem, char* saida) {
  Registrar("LeDigitoPinPad", {Texto(mensagem)});
  if (!mensagem || !saida) return -20;
  Escrever(saida, 6, Bytes(g_script.value("digito", "")));
  return Inteiro("digito_sts", 0);
}

#ifndef CLISITEF_SEM_LE_SIM_NAO
__attribute__((visibility("default"))) int32_t LeSimNaoPinPad(const char* mensagem) {
  Registrar("LeSimNaoPinPad", {Texto(mensagem)});
  if (!mensagem) return -20;
  return Inteiro("sim_nao", 0);
}
#endif

__attribute__((visibility("default"))) int32_t ObtemInformacoesPinPad(char* saida) {
  Registrar("ObtemInformacoesPinPad", json::array());
  if (!saida) return -20;
  Escrever(saida, 1025, Bytes(g_script.value("info_pinpad", "")));
  return Inteiro("info_sts", 0);
}

}  // extern "C"
