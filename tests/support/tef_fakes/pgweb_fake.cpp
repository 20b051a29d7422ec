// The PayGo Web library of the tests: the 41 exports of "PGWebLib.dll" with the C calling
// convention, replaying a script set with fake_control(json) and keeping a journal of every call
// and its arguments, read with fake_calls(). It refuses what the real library refuses out of
// sequence: any call before PW_iInit (PWRET_DLLNOTINIT), a transaction other than installation
// on a library never installed (PWRET_NOTINST), a parameter or a transaction step with no
// transaction open (PWRET_TRNNOTINIT), a parameter under an unknown information code or a menu
// answer that is none of the menu's values (PWRET_INVPARAM), a step after a data request whose
// data were not all given (PWRET_NOMANDATORY), a PIN-pad step for a record of another kind
// (PWRET_INVPARAM), an event loop with no PIN-pad step running (PWRET_INVCALL), and a
// confirmation of a transaction that is not awaiting one or with other references
// (PWRET_INVALIDTRN).
//
// Script keys: "init" (code of PW_iInit), "instalada", "versao" (the result text of the version
// transaction), "ambiente" (code of PW_iSetEnvironment), "transacoes" (one per PW_iNewTransac of
// an operation other than the version and the null one, the last serving the rest): each
// {"passos": [{"ret", "capturas": [records]}], "resultado": {code: value}, "pendente": bool};
// "eventloop" (codes the PIN-pad wait answers in turn, then 0), "display" (its text),
// "pinpad_ret" (code of the PIN-pad steps), "abort", "getuserdata" {"ret", "texto"},
// "commtest" {"ret", "porta"}, "showmenu" {"ret", "sel"}, "endmenu", "display_ret",
// "imagens" (the list text), "idle" (the PWINFO_IDLEPROCTIME value of every result),
// "aguardando" (references of transactions of an earlier run still awaiting confirmation).
// A capture record: "id", "tipo", "prompt", "menu" [[text, value]...], "mascara", "tipos",
// "min", "max", "vmin", "vmax", "oculto", "validacao", "inicial", "atalho", "msgValidacao",
// "msgConfirmacao", "msgMaior", "msgMenor", "vencimento", "entradaCartao", "item",
// "capturas", "previa", "barras".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fake_textos.h"

namespace {

using json = nlohmann::json;
using orvo_fake::Bytes;
using orvo_fake::Texto;

// The capture record as the library lays it out, 12,500 bytes.
#pragma pack(push, 1)
struct RegistroCaptura {
  uint16_t id;
  uint8_t tipo;
  char prompt[84];
  uint8_t nOpcoes;
  char textoMenu[40][41];
  char valorMenu[40][256];
  char mascara[41];
  uint8_t tipos, tamMin, tamMax;
  uint32_t valMin, valMax;
  uint8_t oculto, validacao, aceitaNulo;
  char inicial[41];
  uint8_t atalho;
  char msgValidacao[84], msgConfirmacao[84], msgMaior[84], msgMenor[84];
  uint8_t vencimento;
  uint8_t pad1[2];
  uint32_t entradaCartao;
  uint8_t item, capturas;
  char previa[84];
  uint8_t barras, omite, esquerda, notificar, direita;
  uint8_t pad2;
};
#pragma pack(pop)
static_assert(sizeof(RegistroCaptura) == 12500);
static_assert(offsetof(RegistroCaptura, valorMenu) == 1728);
static_assert(offsetof(RegistroCaptura, mascara) == 11968);
static_assert(offsetof(RegistroCaptura, valMin) == 12012);
static_assert(offsetof(RegistroCaptura, inicial) == 12023);
static_assert(offsetof(RegistroCaptura, msgValidacao) == 12065);
static_assert(offsetof(RegistroCaptura, vencimento) == 12401);
static_assert(offsetof(RegistroCaptura, entradaCartao) == 12404);
static_assert(offsetof(RegistroCaptura, previa) == 12410);
static_assert(offsetof(RegistroCaptura, barras) == 12494);

constexpr int16_t kOK = 0, kNOMANDATORY = -2483, kINVALIDTRN = -2482, kDLLNOTINIT = -2487,
                  kTRNNOTINIT = -2488, kNODATA = -2496, kNOTINST = -2498, kINVPARAM = -2499, kINVCALL = -2494,
                  kBUFOVFLW = -2492, kMOREDATA = -2497, kCANCEL = -2491;
constexpr uint8_t kOperInstall = 1, kOperVersion = 252, kOperNull = 0;

json g_script = json::object();
json g_calls = json::array();
std::string g_calls_text;
bool g_iniciada = false;
bool g_instalada = true;
bool g_aberta = false;        // a transaction open (between PW_iNewTransac and its end)
// The references (ReqNum, LocRef, ExtRef, VirtMerch, AuthSyst) of the transactions awaiting a
// confirmation, oldest first.
std::vector<std::vector<std::string>> g_aguardandoCnf;
size_t g_transacao = 0;       // transactions started under this script
size_t g_passo = 0;
json g_atual = json::object();        // the script of the open transaction
std::map<uint16_t, std::string> g_resultado;
std::map<uint16_t, std::string> g_parametros;  // parameters of the open transaction
std::set<uint16_t> g_pendentesDeDado;          // data asked and not yet given
json g_capturasPedidas = json::array();        // the records of the last data request
int g_pinpadEmCurso = -1;                      // index of the PIN-pad step running
size_t g_evento = 0;

void Registrar(const char* funcao, json args) { g_calls.push_back({{"f", funcao}, {"args", std::move(args)}}); }

int16_t Codigo(const char* chave, int16_t padrao) {
  return g_script.contains(chave) ? g_script[chave].get<int16_t>() : padrao;
}

// The information codes the library knows (those with names).
bool CodigoConhecido(uint16_t c) {
  static const std::set<uint16_t> kCodigos = {
      0, 2, 3, 9, 10, 11, 12, 17, 21, 22, 23, 27, 28, 36, 37, 38, 39, 40, 41, 42, 49, 50, 53, 54, 56, 58, 59, 60,
      61, 62, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 82, 83, 84, 85, 87, 88, 89, 96, 98, 108,
      111, 114, 115, 116, 117, 120, 135, 192, 193, 194, 196, 197, 200, 207, 214, 216, 233, 234, 240, 241, 242, 243,
      244, 245, 246, 250, 251, 252, 253, 254, 7969, 7990, 7991, 7992, 7993, 8000, 8001, 8002, 8003, 8004, 8005,
      8006, 8025, 8055, 8065, 8081, 32513, 32514, 32516, 32517, 32518, 32519, 32520, 32521, 32522, 32523, 32533,
      32534, 32535, 32536, 32537, 32538, 32539, 32540, 32541, 32542, 32543, 32544, 32545, 32560, 32562, 32563,
      32564, 32565, 32566, 32567, 32568, 32569, 32576, 32577, 32578, 32579, 32580, 32581, 32582, 32583, 32584,
      32585, 32586, 32587, 32588, 32589, 32590, 32591, 32592, 32593, 40722, 40727, 48902, 48905, 48909, 48910,
      49040, 65500};
  return kCodigos.count(c) > 0;
}

template <size_t N>
void Copiar(char (&campo)[N], const json& j, const char* chave) {
  std::memset(campo, 0, N);
  if (!j.contains(chave)) return;
  const std::string b = Bytes(j[chave].get<std::string>());
  // The library fills a field to the brim when the text is that long: no terminator then.
  std::memcpy(campo, b.data(), std::min(b.size(), N));
}

uint32_t Numero(const json& j, const char* chave, uint32_t padrao = 0) {
  return j.contains(chave) ? j[chave].get<uint32_t>() : padrao;
}

void MontarRegistro(RegistroCaptura& r, const json& j) {
  std::memset(&r, 0, sizeof r);
  r.id = static_cast<uint16_t>(Numero(j, "id"));
  r.tipo = static_cast<uint8_t>(Numero(j, "tipo"));
  Copiar(r.prompt, j, "prompt");
  if (j.contains("menu")) {
    const json& m = j["menu"];
    r.nOpcoes = static_cast<uint8_t>(j.contains("nOpcoes") ? Numero(j, "nOpcoes") : m.size());
    for (size_t k = 0; k < m.size() && k < 40; ++k) {
      json t = {{"t", m[k][0]}, {"v", m[k][1]}};
      Copiar(r.textoMenu[k], t, "t");
      Copiar(r.valorMenu[k], t, "v");
    }
  }
  Copiar(r.mascara, j, "mascara");
  r.tipos = static_cast<uint8_t>(Numero(j, "tipos"));
  r.tamMin = static_cast<uint8_t>(Numero(j, "min"));
  r.tamMax = static_cast<uint8_t>(Numero(j, "max"));
  r.valMin = Numero(j, "vmin");
  r.valMax = Numero(j, "vmax");
  r.oculto = static_cast<uint8_t>(Numero(j, "oculto"));
  r.validacao = static_cast<uint8_t>(Numero(j, "validacao"));
  Copiar(r.inicial, j, "inicial");
  r.atalho = static_cast<uint8_t>(Numero(j, "atalho"));
  Copiar(r.msgValidacao, j, "msgValidacao");
  Copiar(r.msgConfirmacao, j, "msgConfirmacao");
  Copiar(r.msgMaior, j, "msgMaior");
  Copiar(r.msgMenor, j, "msgMenor");
  r.vencimento = static_cast<uint8_t>(Numero(j, "vencimento", 1));
  r.entradaCartao = Numero(j, "entradaCartao");
  r.item = static_cast<uint8_t>(Numero(j, "item"));
  r.capturas = static_cast<uint8_t>(Numero(j, "capturas"));
  Copiar(r.previa, j, "previa");
  r.barras = static_cast<uint8_t>(Numero(j, "barras"));
}

// Kinds answered by a parameter; the others by a PIN-pad step or by nothing.
bool PedeParametro(uint8_t tipo) { return tipo == 1 || tipo == 2 || tipo == 3 || tipo == 12 || tipo == 17 || tipo == 18 || tipo == 20; }

void Escrever(char* destino, size_t tamanho, const std::string& texto) {
  if (tamanho == 0) return;
  const size_t n = std::min(texto.size(), tamanho - 1);
  std::memcpy(destino, texto.data(), n);
  destino[n] = '\0';
}

void Encerrar(const json& passo) {
  g_aberta = false;
  g_resultado.clear();
  for (const auto& [k, v] : g_parametros) g_resultado[k] = v;
  if (g_atual.contains("resultado"))
    for (auto it = g_atual["resultado"].begin(); it != g_atual["resultado"].end(); ++it)
      g_resultado[static_cast<uint16_t>(std::stoul(it.key()))] = Bytes(it.value().get<std::string>());
  if (passo.contains("resultado"))
    for (auto it = passo["resultado"].begin(); it != passo["resultado"].end(); ++it)
      g_resultado[static_cast<uint16_t>(std::stoul(it.key()))] = Bytes(it.value().get<std::string>());
  if (g_script.contains("idle")) g_resultado[32516] = g_script["idle"].get<std::string>();
  if (g_resultado.count(67) && g_resultado[67] == "1") {
    auto ref = [](uint16_t c) { return g_resultado.count(c) ? g_resultado[c] : std::string(); };
    g_aguardandoCnf.push_back({ref(50), ref(68), ref(69), ref(54), ref(53)});
  }
}

}  // namespace

#define EXPORTA extern "C" __attribute__((visibility("default")))

EXPORTA int32_t fake_control(const char* script) {
  g_script = json::parse(script ? script : "{}", nullptr, false);
  if (g_script.is_discarded()) {
    g_script = json::object();
    return -1;
  }
  g_calls = json::array();
  if (g_script.contains("instalada")) g_instalada = g_script["instalada"].get<bool>();
  g_transacao = 0;
  g_evento = 0;
  if (g_script.contains("aguardando"))
    g_aguardandoCnf = g_script["aguardando"].get<std::vector<std::vector<std::string>>>();
  return 0;
}

EXPORTA const char* fake_calls() {
  g_calls_text = g_calls.dump();
  return g_calls_text.c_str();
}

EXPORTA int16_t PW_iInit(const char* pszWorkingDir) {
  Registrar("PW_iInit", {Texto(pszWorkingDir)});
  const int16_t r = Codigo("init", kOK);
  if (r == kOK && g_iniciada) return kINVCALL;
  // Answering "already initialised" leaves it initialised all the same.
  if (r == kOK || r == kINVCALL) g_iniciada = true;
  return r;
}

EXPORTA int16_t PW_End() {
  Registrar("PW_End", json::array());
  g_iniciada = false;
  g_aberta = false;
  return kOK;
}

EXPORTA int16_t PW_iNewTransac(uint8_t bOper) {
  Registrar("PW_iNewTransac", {bOper});
  if (!g_iniciada) return kDLLNOTINIT;
  if (bOper == kOperNull) return g_instalada ? kOK : kNOTINST;
  if (!g_instalada && bOper != kOperInstall && bOper != kOperVersion) return kNOTINST;
  g_aberta = true;
  g_parametros.clear();
  g_pendentesDeDado.clear();
  g_passo = 0;
  g_pinpadEmCurso = -1;
  if (bOper == kOperVersion) {
    g_atual = {{"passos", json::array({{{"ret", 0}}})},
               {"resultado", {{"66", g_script.value("versao", std::string("0004.0000.0082.0003"))}}}};
  } else {
    // One transaction may be given alone instead of in a list.
    const json ts = g_script.contains("transacoes") ? g_script["transacoes"] : json::array();
    if (ts.is_object()) g_atual = ts;
    else if (ts.empty()) g_atual = {{"passos", json::array({{{"ret", 0}}})}};
    else g_atual = ts[std::min(g_transacao, ts.size() - 1)];
    if (!g_atual.contains("passos") || !g_atual["passos"].is_array()) g_atual["passos"] = json::array();
    ++g_transacao;
  }
  return kOK;
}

EXPORTA int16_t PW_iAddParam(uint16_t wParam, const char* pszValue) {
  Registrar("PW_iAddParam", {wParam, Texto(pszValue)});
  if (!g_iniciada) return kDLLNOTINIT;
  if (!g_aberta) return kTRNNOTINIT;
  if (!CodigoConhecido(wParam)) return kINVPARAM;
  const std::string valor = pszValue ? pszValue : "";
  // A menu's answer must be one of its values.
  for (const auto& c : g_capturasPedidas)
    if (c.value("id", 0u) == wParam && c.contains("menu")) {
      bool achou = false;
      for (const auto& o : c["menu"]) achou = achou || Bytes(o[1].get<std::string>()) == valor;
      if (!achou) return kINVPARAM;
    }
  g_parametros[wParam] = valor;
  g_pendentesDeDado.erase(wParam);
  return kOK;
}

namespace {
int16_t ExecTransac(RegistroCaptura* vstGetData, int16_t* piNumParam);
}

// A script the fake cannot read ends the step with an invalid call: nothing is thrown across.
EXPORTA int16_t PW_iExecTransac(RegistroCaptura* vstGetData, int16_t* piNumParam) {
  try {
    return ExecTransac(vstGetData, piNumParam);
  } catch (const std::exception&) {
    return kINVCALL;
  }
}

namespace {
int16_t ExecTransac(RegistroCaptura* vstGetData, int16_t* piNumParam) {
  Registrar("PW_iExecTransac", {piNumParam ? *piNumParam : -1});
  if (!g_iniciada) return kDLLNOTINIT;
  if (!g_aberta) return kTRNNOTINIT;
  if (!g_pendentesDeDado.empty() || g_pinpadEmCurso >= 0) return kNOMANDATORY;
  const json& passos = g_atual["passos"];
  if (g_passo >= passos.size()) return kINVCALL;
  const json& passo = passos[g_passo++];
  const int16_t ret = passo.value("ret", int16_t{0});
  if (ret == kMOREDATA) {
    const json& caps = passo["capturas"];
    if (static_cast<int>(caps.size()) > *piNumParam) return kBUFOVFLW;
    g_capturasPedidas = caps;
    for (size_t i = 0; i < caps.size(); ++i) {
      MontarRegistro(vstGetData[i], caps[i]);
      const uint8_t tipo = vstGetData[i].tipo;
      const uint16_t id = vstGetData[i].id;
      if (PedeParametro(tipo)) {
        // A card typed only must come as its number; a card read comes through the PIN-pad.
        if (tipo == 3) {
          if (vstGetData[i].entradaCartao == 1) g_pendentesDeDado.insert(193);
        }
        else if (tipo == 12) g_pendentesDeDado.insert(234);
        else g_pendentesDeDado.insert(id);
      }
    }
    *piNumParam = static_cast<int16_t>(caps.size());
    return ret;
  }
  *piNumParam = 0;
  if (ret != -2493) Encerrar(passo);
  return ret;
}
}  // namespace

EXPORTA int16_t PW_iGetResult(uint16_t iInfo, char* pszData, uint32_t ulDataSize) {
  Registrar("PW_iGetResult", {iInfo, ulDataSize});
  if (!g_iniciada) return kDLLNOTINIT;
  const auto& fonte = g_aberta ? g_parametros : g_resultado;
  auto it = fonte.find(iInfo);
  if (it == fonte.end()) {
    auto r = g_resultado.find(iInfo);
    if (!g_aberta || r == g_resultado.end()) return kNODATA;
    it = r;
  }
  if (it->second.size() + 1 > ulDataSize) return kBUFOVFLW;
  Escrever(pszData, ulDataSize, it->second);
  return kOK;
}

EXPORTA int16_t PW_iConfirmation(uint32_t ulResult, const char* pszReqNum, const char* pszLocRef,
                                 const char* pszExtRef, const char* pszVirtMerch, const char* pszAuthSyst) {
  Registrar("PW_iConfirmation", {ulResult, Texto(pszReqNum), Texto(pszLocRef), Texto(pszExtRef), Texto(pszVirtMerch),
                                 Texto(pszAuthSyst)});
  if (!g_iniciada) return kDLLNOTINIT;
  auto campo = [](uint16_t c) {
    auto it = g_resultado.find(c);
    return it == g_resultado.end() ? std::string() : it->second;
  };
  auto texto = [](const char* b) { return std::string(b ? b : ""); };
  const std::vector<std::string> refs = {texto(pszReqNum), texto(pszLocRef), texto(pszExtRef), texto(pszVirtMerch),
                                         texto(pszAuthSyst)};
  // A transaction awaiting its confirmation, told by its references.
  auto it = std::find(g_aguardandoCnf.begin(), g_aguardandoCnf.end(), refs);
  if (it != g_aguardandoCnf.end()) {
    g_aguardandoCnf.erase(it);
    return kOK;
  }
  // The pending transaction the library reported, by its own references.
  if (g_resultado.count(32519) &&
      refs == std::vector<std::string>{campo(32519), campo(32520), campo(32521), campo(32518), campo(32517)}) {
    g_resultado.erase(32519);
    return kOK;
  }
  return kINVALIDTRN;
}

EXPORTA int16_t PW_iWaitConfirmation() { return kOK; }
EXPORTA int16_t PW_iGetOperations() { return kOK; }
EXPORTA int16_t PW_iTransactionInquiry() { return kOK; }
EXPORTA int16_t PW_iPPWaitEvent() { return kOK; }
EXPORTA int16_t PW_iPPGetPINBlock() { return kOK; }
EXPORTA int16_t PW_iPPKeepDisplayImage() { return kOK; }

EXPORTA int16_t PW_iIdleProc() {
  Registrar("PW_iIdleProc", {std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())), g_aberta});
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iGetOperationsEx(uint8_t, void*, int16_t*, int16_t) { return kOK; }

namespace {
// A PIN-pad step of a record of the last request: the record must be of that kind.
int16_t PassoPinPad(const char* nome, uint16_t indice, std::initializer_list<int> tipos) {
  Registrar(nome, {indice});
  if (!g_iniciada) return kDLLNOTINIT;
  if (indice >= g_capturasPedidas.size()) return kINVPARAM;
  const int tipo = g_capturasPedidas[indice].value("tipo", 0);
  if (std::find(tipos.begin(), tipos.end(), tipo) == tipos.end()) return kINVPARAM;
  const int16_t r = Codigo("pinpad_ret", kOK);
  if (r == kOK) g_pinpadEmCurso = indice;
  return r;
}
}  // namespace

EXPORTA int16_t PW_iPPGetCard(uint16_t i) { return PassoPinPad("PW_iPPGetCard", i, {3}); }
EXPORTA int16_t PW_iPPGetPIN(uint16_t i) { return PassoPinPad("PW_iPPGetPIN", i, {6}); }
EXPORTA int16_t PW_iPPGetData(uint16_t i) { return PassoPinPad("PW_iPPGetData", i, {5}); }
EXPORTA int16_t PW_iPPGoOnChip(uint16_t i) { return PassoPinPad("PW_iPPGoOnChip", i, {9}); }
EXPORTA int16_t PW_iPPFinishChip(uint16_t i) { return PassoPinPad("PW_iPPFinishChip", i, {10}); }
EXPORTA int16_t PW_iPPConfirmData(uint16_t i) { return PassoPinPad("PW_iPPConfirmData", i, {11}); }
EXPORTA int16_t PW_iPPGenericCMD(uint16_t i) { return PassoPinPad("PW_iPPGenericCMD", i, {14}); }
EXPORTA int16_t PW_iPPDataConfirmation(uint16_t i) { return PassoPinPad("PW_iPPDataConfirmation", i, {16}); }
EXPORTA int16_t PW_iPPTestKey(uint16_t i) { return PassoPinPad("PW_iPPTestKey", i, {19}); }

EXPORTA int16_t PW_iPPRemoveCard() {
  Registrar("PW_iPPRemoveCard", json::array());
  if (!g_iniciada) return kDLLNOTINIT;
  g_pinpadEmCurso = 0;
  return kOK;
}

EXPORTA int16_t PW_iPPEventLoop(char* pszDisplay, uint32_t ulDisplaySize) {
  Registrar("PW_iPPEventLoop", {ulDisplaySize});
  if (!g_iniciada) return kDLLNOTINIT;
  if (g_pinpadEmCurso < 0) return kINVCALL;
  const json& eventos = g_script.contains("eventloop") ? g_script["eventloop"] : json::array();
  const int16_t r = g_evento < eventos.size() ? eventos[g_evento++].get<int16_t>() : kOK;
  if (r == -2495) Escrever(pszDisplay, ulDisplaySize, Bytes(g_script.value("display", std::string("INSIRA O CARTAO"))));
  if (r == kOK || r == kCANCEL || r == -2490 || r == -2486) g_pinpadEmCurso = -1;
  return r;
}

EXPORTA int16_t PW_iPPAbort() {
  Registrar("PW_iPPAbort", json::array());
  if (!g_iniciada) return kDLLNOTINIT;
  g_pinpadEmCurso = -1;
  return Codigo("abort", kOK);
}

EXPORTA int16_t PW_iPPDisplay(const char* pszMsg) {
  Registrar("PW_iPPDisplay", {Texto(pszMsg)});
  if (!g_iniciada) return kDLLNOTINIT;
  return Codigo("display_ret", kOK);
}

EXPORTA int16_t PW_iPPGetUserData(uint16_t uiMessageId, uint8_t bMinLen, uint8_t bMaxLen, int16_t iToutSec,
                                  char* pszData) {
  Registrar("PW_iPPGetUserData", {uiMessageId, bMinLen, bMaxLen, iToutSec});
  if (!g_iniciada) return kDLLNOTINIT;
  if (uiMessageId < 1 || uiMessageId > 14 || bMinLen > bMaxLen) return kINVPARAM;
  const json g = g_script.value("getuserdata", json::object());
  const int16_t r = g.value("ret", int16_t{0});
  if (r == kOK) {
    const std::string t = Bytes(g.value("texto", std::string()));
    if (t.size() < bMinLen || t.size() > bMaxLen) return kINVPARAM;
    Escrever(pszData, size_t{bMaxLen} + 1, t);
  }
  return r;
}

#ifndef PGWEB_SEM_COMMTEST
EXPORTA int16_t PW_iPPCommTest(char* pszMsg, uint32_t ulMsgSize, uint8_t* pbPort) {
  Registrar("PW_iPPCommTest", {ulMsgSize});
  if (!g_iniciada) return kDLLNOTINIT;
  const json c = g_script.value("commtest", json::object());
  Escrever(pszMsg, ulMsgSize, Bytes(c.value("texto", std::string("PIN-PAD OK"))));
  *pbPort = c.value("porta", uint8_t{0});
  return c.value("ret", int16_t{0});
}
#endif

EXPORTA int16_t PW_iPPLoadImage(const char* pszPath, const char* pszName) {
  Registrar("PW_iPPLoadImage", {Texto(pszPath), Texto(pszName)});
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iPPListImages(char* pszList, uint32_t ulSize) {
  Registrar("PW_iPPListImages", {ulSize});
  if (!g_iniciada) return kDLLNOTINIT;
  Escrever(pszList, ulSize, g_script.value("imagens", std::string()));
  return kOK;
}

EXPORTA int16_t PW_iPPDeleteImage(const char* pszName) {
  Registrar("PW_iPPDeleteImage", {Texto(pszName)});
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iPPDisplayLoadedImage(const char* pszName, int16_t iTout, uint8_t bWait) {
  Registrar("PW_iPPDisplayLoadedImage", {Texto(pszName), iTout, bWait});
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iPPEndDisplayImage() {
  Registrar("PW_iPPEndDisplayImage", json::array());
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iPPSetIdleImage(const char* pszMsg, const char* pszName) {
  Registrar("PW_iPPSetIdleImage", {Texto(pszMsg), Texto(pszName)});
  if (!g_iniciada) return kDLLNOTINIT;
  // An image name is 8 characters or none.
  const size_t n = pszName ? std::strlen(pszName) : 0;
  return n == 0 || n == 8 ? kOK : kINVPARAM;
}

EXPORTA int16_t PW_iPPStartMenu(const char* pszTitle, int16_t iTout) {
  Registrar("PW_iPPStartMenu", {Texto(pszTitle), iTout});
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iPPAddMenuOption(const char* pszOption) {
  Registrar("PW_iPPAddMenuOption", {Texto(pszOption)});
  return g_iniciada ? kOK : kDLLNOTINIT;
}

EXPORTA int16_t PW_iPPShowMenu(int16_t* piSel) {
  Registrar("PW_iPPShowMenu", json::array());
  if (!g_iniciada) return kDLLNOTINIT;
  const json m = g_script.value("showmenu", json::object());
  *piSel = m.value("sel", int16_t{0});
  return m.value("ret", int16_t{0});
}

EXPORTA int16_t PW_iPPEndMenu() {
  Registrar("PW_iPPEndMenu", json::array());
  if (!g_iniciada) return kDLLNOTINIT;
  return Codigo("endmenu", kOK);
}

#ifndef PGWEB_SEM_SETENVIRONMENT
EXPORTA int16_t PW_iSetEnvironment(int16_t iEnvironment) {
  Registrar("PW_iSetEnvironment", {iEnvironment});
  if (!g_iniciada) return kDLLNOTINIT;
  if (g_instalada) return kINVCALL;
  return Codigo("ambiente", kOK);
}
#endif
