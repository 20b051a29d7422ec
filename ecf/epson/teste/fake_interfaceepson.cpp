// ecf/epson/teste/fake_interfaceepson.cpp — for tests only: a library with the exports of the
// maker's Epson library, answering from the Epson printer model of the tests. Its port must be
// opened before commands are taken (a closed port refuses them, as the maker's library does), it
// writes the text and binary files the exports ask for, and it keeps every call for the test,
// which opens the same library file and so shares this state: fake_control(json) sets it up,
// fake_calls() gives the calls as JSON.
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "ecf/epson/epson_test_support.h"
#include "ecf/escecf/escecf_test_support.h"

namespace {

using orvo::ecf::testing::ComandoEpsonRecebido;
using orvo::ecf::testing::ImpressoraEpsonModelo;

struct EstadoFake {
  std::mutex mutex;
  ImpressoraEpsonModelo modelo;
  bool portaAberta = false;
  bool eadHabilitado = true;
  int retAbrir = 0;
  int retDados = 0;
  bool naoGerar = false;
  nlohmann::json chamadas = nlohmann::json::array();
  std::string saida;
  // The printer behind the ESC/ECF texts ("1A|15|0|": two hexadecimal digits of the command,
  // then each parameter followed by "|"), and an answer that replaces the next one.
  orvo::ecf::testing::ImpressoraEscECFModelo escecf;
  std::string respostaEscECF;
};

EstadoFake& Estado() {
  static EstadoFake e;
  return e;
}

void Registrar(const char* funcao, nlohmann::json args) {
  Estado().chamadas.push_back({{"funcao", funcao}, {"args", std::move(args)}});
}

std::string Texto(const char* t) { return t ? std::string(t) : std::string(); }

void Gravar(const std::string& arquivo, const std::string& conteudo) {
  std::ofstream f(arquivo, std::ios::binary);
  f << conteudo;
}

// "CCCC|EEEE|field…" through the model: the status text (20 characters) and the fields.
int Executar(const std::string& texto, std::string& status, std::string& resposta) {
  EstadoFake& e = Estado();
  if (!e.portaAberta) {
    status = "00000001000000000000";
    return 1;
  }
  ComandoEpsonRecebido c;
  size_t inicio = 0;
  std::vector<std::string> partes;
  for (;;) {
    const size_t barra = texto.find('|', inicio);
    partes.push_back(texto.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio));
    if (barra == std::string::npos) break;
    inicio = barra + 1;
  }
  if (partes.size() < 2 || partes[0].size() != 4 || partes[1].size() != 4) {
    status = "00000000000000000201";
    return 0;
  }
  c.comando = partes[0];
  c.extensao = partes[1];
  c.campos.assign(partes.begin() + 2, partes.end());
  const auto r = e.modelo.Executar(c);
  char buf[32];
  std::snprintf(buf, sizeof buf, "00000000%04X%04X%04X", r.statusImpressora, r.statusFiscal, r.retorno);
  status = buf;
  resposta.clear();
  for (size_t i = 0; i < r.campos.size(); ++i) resposta += (i ? "|" : "") + r.campos[i];
  return 0;
}

bool TextoEscECF(const std::string& t) {
  return t.size() >= 3 && std::isxdigit(static_cast<unsigned char>(t[0])) &&
         std::isxdigit(static_cast<unsigned char>(t[1])) && t[2] == '|';
}

// An ESC/ECF text through its model: "CAT|ECF|Fisco|SPR|Fabricante|field|...".
int ExecutarEscECF(const std::string& texto, std::string& resposta) {
  EstadoFake& e = Estado();
  if (!e.portaAberta) return 1;
  if (!e.respostaEscECF.empty()) {
    resposta = e.respostaEscECF;
    e.respostaEscECF.clear();
    return 0;
  }
  orvo::ecf::testing::ComandoEscECFRecebido c;
  c.cmd = static_cast<uint8_t>(std::stoi(texto.substr(0, 2), nullptr, 16));
  c.quadro = texto;
  c.params = orvo::ecf::testing::Parametros(texto.substr(3));
  const auto r = e.escecf.Executar(c);
  resposta = std::to_string(r.cat) + "|" + std::to_string(r.ecf) + "|" + std::to_string(r.fisco) + "|" +
             std::to_string(r.spr) + "|" + std::to_string(r.fabricante);
  for (const auto& campo : r.campos) resposta += "|" + campo;
  return 0;
}

}  // namespace

#define EXPORTA extern "C" __attribute__((visibility("default")))

EXPORTA int EPSON_Serial_Abrir_Porta(int baud, int porta) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Serial_Abrir_Porta", {baud, porta});
  if (e.retAbrir != 0) return e.retAbrir;
  e.portaAberta = true;
  return 0;
}

EXPORTA int EPSON_Serial_Fechar_Porta() {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Serial_Fechar_Porta", nlohmann::json::array());
  if (!e.portaAberta) return 1;
  e.portaAberta = false;
  return 0;
}

EXPORTA int EPSON_Send_From_FileEXX(const char* comando, char* status21, char* resposta4097) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Send_From_FileEXX", {Texto(comando)});
  std::string status, resposta;
  const int ret = Executar(Texto(comando), status, resposta);
  std::snprintf(status21, 21, "%s", status.c_str());
  std::snprintf(resposta4097, 4097, "%s", resposta.c_str());
  return ret;
}

EXPORTA int EPSON_Send_From_FileEX(const char* comando, char* saida65537) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Send_From_FileEX", {Texto(comando)});
  if (TextoEscECF(Texto(comando))) {
    std::string resposta;
    const int ret = ExecutarEscECF(Texto(comando), resposta);
    std::snprintf(saida65537, 65537, "%s", resposta.c_str());
    return ret;
  }
  std::string status, resposta;
  const int ret = Executar(Texto(comando), status, resposta);
  std::snprintf(saida65537, 65537, "%s|:|%s", status.c_str(), resposta.c_str());
  return ret;
}

EXPORTA int EPSON_Obter_Dados_MF_MFD(const char* inicio, const char* fim, int faixa, int mascara, int tipo,
                                     int complemento, const char* prefixo) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Obter_Dados_MF_MFD", {Texto(inicio), Texto(fim), faixa, mascara, tipo, complemento, Texto(prefixo)});
  if (!e.portaAberta) return 1;
  if (e.retDados != 0) return e.retDados;
  if (!e.naoGerar)
    Gravar(Texto(prefixo) + (tipo == 0 ? "_ESP.txt" : "_CTP.txt"),
           "ARQUIVO " + std::to_string(tipo) + " DE " + Texto(inicio) + " A " + Texto(fim) + "\n");
  return 0;
}

EXPORTA int EPSON_Obter_Arquivos_Binarios(const char* inicio, const char* fim, int faixa, const char* mf,
                                          const char* mfd) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Obter_Arquivos_Binarios", {Texto(inicio), Texto(fim), faixa, Texto(mf), Texto(mfd)});
  if (!e.portaAberta) return 1;
  if (!e.naoGerar) {
    Gravar(Texto(mf), std::string("MF\0\1", 4));
    Gravar(Texto(mfd), std::string("MFD\0\1", 5));
  }
  return 0;
}

EXPORTA int EPSON_Obter_Arquivo_Binario_MF(const char* nome) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Obter_Arquivo_Binario_MF", {Texto(nome)});
  if (!e.portaAberta) return 1;
  if (!e.naoGerar) Gravar(Texto(nome), std::string("MF\0\1", 4));
  return 0;
}

EXPORTA int EPSON_Obter_Arquivo_Binario_MFD(const char* nome) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Obter_Arquivo_Binario_MFD", {Texto(nome)});
  if (!e.portaAberta) return 1;
  if (!e.naoGerar) Gravar(Texto(nome), std::string("MFD\0\1", 5));
  return 0;
}

#ifndef FAKE_SEM_HABILITA_EAD
EXPORTA int EPSON_Config_Habilita_EAD(int habilitar) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  Registrar("EPSON_Config_Habilita_EAD", {habilitar});
  if (!e.portaAberta) return 1;
  e.eadHabilitado = habilitar != 0;
  return 0;
}
#endif

// {"reinicia": true} back to a fresh printer with the port closed; "ret_abrir", "ret_dados": the
// results of those calls; "nao_gerar": the exports write nothing. Returns 0, or 1 for bad JSON.
EXPORTA int fake_control(const char* json) {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  const nlohmann::json j = nlohmann::json::parse(Texto(json), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return 1;
  if (j.value("reinicia", false)) {
    e.modelo = ImpressoraEpsonModelo{};
    e.portaAberta = false;
    e.eadHabilitado = true;
    e.retAbrir = e.retDados = 0;
    e.naoGerar = false;
    e.chamadas = nlohmann::json::array();
    e.escecf = orvo::ecf::testing::ImpressoraEscECFModelo{};
    e.respostaEscECF.clear();
  }
  e.respostaEscECF = j.value("escecf_resposta", e.respostaEscECF);
  e.retAbrir = j.value("ret_abrir", e.retAbrir);
  e.retDados = j.value("ret_dados", e.retDados);
  e.naoGerar = j.value("nao_gerar", e.naoGerar);
  return 0;
}

// {"porta_aberta": bool, "ead": bool, "chamadas": [{"funcao": name, "args": [...]}, ...]}.
EXPORTA const char* fake_calls() {
  EstadoFake& e = Estado();
  std::lock_guard<std::mutex> trava(e.mutex);
  e.saida = nlohmann::json{{"porta_aberta", e.portaAberta}, {"ead", e.eadHabilitado}, {"chamadas", e.chamadas}}.dump();
  return e.saida.c_str();
}
