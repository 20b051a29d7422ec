// ecf/fiscnet/fiscnet_test_support.h — for tests only: a FiscNET fiscal printer on the other side
// of a pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It takes only
// frames {counter;Name;params;length} whose length field counts the bytes from "{" through the
// parameters (anything else is refused with "ErroProtTamanho"), answers with the same counter,
// reads its named registers (a name it does not hold: "ErroProtNomeRegistrador"), refuses a
// command it does not know ("ComandoInexistente"), and answers the next commands of a name with
// given return codes, error names and circumstances on request. A watcher sees each command.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/orvo_ecf.h"

namespace orvo::ecf::testing {

// One command as the printer read it: its name and its parameters with the values as sent.
struct ComandoFiscNET {
  std::string nome;
  std::map<std::string, std::string> params;
  std::string quadro;
};

// The value of a parameter as sent (texts without their quotes, escapes kept); "-" when absent.
inline std::string Param(const ComandoFiscNET& c, const std::string& nome) {
  const auto p = c.params.find(nome);
  return p == c.params.end() ? "-" : p->second;
}

class ImpressoraFiscNET {
 public:
  ImpressoraFiscNET() : F(std::make_shared<Dados>()) {
    F->textos = {{"VersaoSW", "01.02.03"}, {"TextoLivre", "PAF-ECF 1.0"}, {"Marca", "Elgin "},
                 {"Modelo", "X5"},         {"NumeroSerieECF", " EL0123456789 "}, {"CNPJ", "12345678000195"}};
    F->inteiros = {{"EstadoFiscal", "1"}, {"Indicadores", "0"}, {"COO", "1234"}, {"ECF", "7"}, {"Loja", "12"}};
    F->datas = {{"Data", "15/12/2026"}};
    F->horas = {{"Hora", "10:30:45"}};
  }

  std::string operator()(const std::string& recebido) {
    std::function<void(const ComandoFiscNET&)> observador;
    std::vector<ComandoFiscNET> vistos;
    std::string saida;
    {
      std::lock_guard<std::mutex> trava(F->mutex);
      F->entrada += recebido;
      for (size_t fim; (fim = F->entrada.find('}')) != std::string::npos;) {
        const std::string quadro = F->entrada.substr(0, fim + 1);
        F->entrada.erase(0, fim + 1);
        ComandoFiscNET c;
        c.quadro = quadro;
        std::string cont;
        if (!Ler(quadro, cont, c)) {
          saida += Erro(cont.empty() ? "0" : cont, 1002, "ErroProtTamanho", "quadro mal formado");
          continue;
        }
        F->comandos.push_back(c);
        vistos.push_back(c);
        saida += Responde(cont, c);
      }
      observador = F->observador;
    }
    if (observador)
      for (const auto& c : vistos) observador(c);
    return saida;
  }

  // ---- Setting the printer up ----
  void Texto(const std::string& nome, std::string valor) { Com([&] { F->textos[nome] = std::move(valor); }); }
  void Inteiro(const std::string& nome, std::string valor) { Com([&] { F->inteiros[nome] = std::move(valor); }); }
  void Moeda(const std::string& nome, std::string valor) { Com([&] { F->moedas[nome] = std::move(valor); }); }
  void Data(const std::string& nome, std::string valor) { Com([&] { F->datas[nome] = std::move(valor); }); }
  void Hora(const std::string& nome, std::string valor) { Com([&] { F->horas[nome] = std::move(valor); }); }
  void Indicador(const std::string& nome, std::string numerico, std::string texto = "") {
    Com([&] { F->indicadores[nome] = {std::move(numerico), std::move(texto)}; });
  }
  void SemRegistrador(const std::string& nome) {
    Com([&] {
      F->textos.erase(nome);
      F->inteiros.erase(nome);
      F->moedas.erase(nome);
    });
  }
  // The next command named `nome` (or reading the register `nome`) is answered with this code.
  void Falha(const std::string& nome, int codigo, std::string nomeErro, std::string circunstancia = "") {
    Com([&] { F->falhas.push_back({nome, codigo, std::move(nomeErro), std::move(circunstancia)}); });
  }
  // The printer refuses a department on an item (a model that does not take them: 8031), or does
  // not know the command VendeItem (older firmwares sell with VendaDeItem).
  void SemDepartamento() { Com([&] { F->semDepartamento = true; }); }
  void SemVendeItem() { Com([&] { F->semVendeItem = true; }); }
  // Linked vouchers printed at these COOs hold the coupon: it cannot be cancelled (8086) while
  // one of them is not reversed.
  void Vinculados(std::vector<int> coos) { Com([&] { F->vinculados = std::move(coos); }); }
  // The blocks of text the next serial reading gives back, one per LeImpressao.
  void Impressao(std::vector<std::string> blocos) { Com([&] { F->impressao.assign(blocos.begin(), blocos.end()); }); }
  // Every LeImpressao gives back this block: a reading that never ends.
  void ImpressaoSemFim(std::string bloco) { Com([&] { F->impressaoSemFim = std::move(bloco); }); }
  // The code a register the printer does not hold is answered with (by default 1003, the
  // printer's "ErroProtNomeRegistrador"; 11017 is how some firmwares answer a missing day total).
  void CodigoSemRegistrador(int codigo) { Com([&] { F->codigoSemRegistrador = codigo; }); }
  // The next command named `nome` (or reading `nome`) gets no answer at all.
  void Silencio(const std::string& nome) { Com([&] { F->silencios.push_back(nome); }); }
  // The next command named `nome` (or reading `nome`) is answered without its results.
  void SemResultado(const std::string& nome) { Com([&] { F->semResultado.push_back(nome); }); }
  // An entry of a table: "Aliquota" (tax rates), "MeioPagamento", "NaoFiscal", "Gerencial"; the
  // results of its reading command besides its code.
  void Entrada(const std::string& tabela, int posicao, std::map<std::string, std::string> resultados) {
    Com([&] { F->tabelas[tabela][posicao] = std::move(resultados); });
  }
  std::map<int, std::map<std::string, std::string>> Tabela(const std::string& tabela) const {
    std::lock_guard<std::mutex> trava(F->mutex);
    const auto t = F->tabelas.find(tabela);
    return t == F->tabelas.end() ? std::map<int, std::map<std::string, std::string>>{} : t->second;
  }
  // The next reply is these bytes, whatever the command.
  void RespostaCrua(std::string bytes) { Com([&] { F->crua = std::move(bytes); }); }
  void Observador(std::function<void(const ComandoFiscNET&)> o) { Com([&] { F->observador = std::move(o); }); }

  // ---- What the printer saw ----
  std::vector<ComandoFiscNET> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  std::vector<std::string> Nomes() const {
    std::vector<std::string> r;
    for (const auto& c : Comandos()) r.push_back(c.nome);
    return r;
  }
  void EsquecerComandos() { Com([&] { F->comandos.clear(); }); }

 private:
  struct Falhar {
    std::string nome;
    int codigo;
    std::string nomeErro, circunstancia;
  };
  struct Dados {
    std::mutex mutex;
    std::string entrada, crua;
    std::vector<ComandoFiscNET> comandos;
    std::deque<Falhar> falhas;
    std::vector<std::string> silencios, semResultado;
    int codigoSemRegistrador = 1003;
    bool semDepartamento = false, semVendeItem = false;
    std::vector<int> vinculados;
    std::deque<std::string> impressao;
    std::string impressaoSemFim;
    int itens = 0;
    std::map<std::string, std::map<int, std::map<std::string, std::string>>> tabelas;
    std::map<std::string, std::string> textos, inteiros, moedas, datas, horas;
    std::map<std::string, std::pair<std::string, std::string>> indicadores = {
        {"SensorGaveta", {"0", ""}}, {"SensorCheque", {"0", ""}}, {"SensorPoucoPapel", {"0", ""}},
        {"HorarioVerao", {"0", ""}}, {"DiaAberto", {"0", "0"}},   {"DiaFechado", {"0", "0"}}};
    std::function<void(const ComandoFiscNET&)> observador;
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  // Splits {cont;Name;params;length}, checks the length and reads the parameters: a value is
  // bare up to a blank, or between double quotes (with \" inside), or between "#".
  static bool Ler(const std::string& q, std::string& cont, ComandoFiscNET& c) {
    if (q.size() < 2 || q.front() != '{') return false;
    const size_t p1 = q.find(';'), p2 = q.find(';', p1 + 1), pu = q.rfind(';');
    if (p1 == std::string::npos || p2 == std::string::npos || pu <= p2) return false;
    cont = q.substr(1, p1 - 1);
    c.nome = q.substr(p1 + 1, p2 - p1 - 1);
    if (q.substr(pu + 1, q.size() - pu - 2) != std::to_string(pu)) return false;
    const std::string params = q.substr(p2 + 1, pu - p2 - 1);
    size_t i = 0;
    while (i < params.size()) {
      const size_t igual = params.find('=', i);
      if (igual == std::string::npos) return false;
      const std::string nome = params.substr(i, igual - i);
      std::string valor;
      size_t j = igual + 1;
      if (j < params.size() && (params[j] == '"' || params[j] == '#')) {
        const char d = params[j++];
        while (j < params.size() && params[j] != d) {
          if (params[j] == '\\' && j + 1 < params.size()) valor += params[j++];
          valor += params[j++];
        }
        if (j >= params.size()) return false;
        ++j;
      } else {
        while (j < params.size() && params[j] != ' ') valor += params[j++];
      }
      c.params[nome] = valor;
      if (j < params.size() && params[j] != ' ') return false;
      i = j + 1;
    }
    return true;
  }

  static std::string Quadro(const std::string& corpo) {
    return "{" + corpo + ";" + std::to_string(corpo.size() + 1) + "}";
  }
  static std::string Erro(const std::string& cont, int codigo, const std::string& nome, const std::string& circ) {
    return Quadro(cont + ";" + std::to_string(codigo) + ";NomeErro=\"" + nome + "\" Circunstancia=\"" + circ + "\"");
  }
  static std::string Ok(const std::string& cont, const std::string& resultados = "") {
    return Quadro(cont + ";0;" + resultados);
  }
  // A text value as the printer sends it: quotes escaped, control and non-ASCII bytes and the
  // backslash as "\xNN".
  static std::string Aspas(const std::string& v) {
    static const char* hexa = "0123456789ABCDEF";
    std::string r;
    for (char ch : v) {
      const auto b = static_cast<unsigned char>(ch);
      if (ch == '"')
        r += "\\\"";
      else if (b < 0x20 || b >= 0x80 || ch == '\\')
        r += std::string("\\x") + hexa[b >> 4] + hexa[b & 15];
      else
        r += ch;
    }
    return "\"" + r + "\"";
  }

  std::string Responde(const std::string& cont, const ComandoFiscNET& c) {
    if (!F->crua.empty()) {
      std::string r;
      r.swap(F->crua);
      return r;
    }
    auto casa = [&c](const std::string& nome) {
      bool sim = nome == c.nome;
      for (const auto& [n, v] : c.params) sim = sim || (n.rfind("Nome", 0) == 0 && Sem(v) == nome);
      return sim;
    };
    for (auto it = F->silencios.begin(); it != F->silencios.end(); ++it)
      if (casa(*it)) {
        F->silencios.erase(it);
        return {};
      }
    for (auto it = F->semResultado.begin(); it != F->semResultado.end(); ++it)
      if (casa(*it)) {
        F->semResultado.erase(it);
        return Ok(cont);
      }
    for (auto it = F->falhas.begin(); it != F->falhas.end(); ++it) {
      if (casa(it->nome)) {
        const Falhar f = *it;
        F->falhas.erase(it);
        return Erro(cont, f.codigo, f.nomeErro, f.circunstancia);
      }
    }
    auto le = [&](const std::map<std::string, std::string>& m, const char* param, const char* resultado,
                  char aspas) {
      const auto p = c.params.find(param);
      if (p == c.params.end()) return Erro(cont, 1001, "ErroProtParametro", param);
      const auto r = m.find(Sem(p->second));
      if (r == m.end()) return Erro(cont, F->codigoSemRegistrador, "ErroProtNomeRegistrador", Sem(p->second));
      const std::string v = aspas == '"' ? Aspas(r->second) : aspas ? aspas + r->second + aspas : r->second;
      return Ok(cont, std::string(resultado) + "=" + v);
    };
    if (c.nome == "LeTexto") return le(F->textos, "NomeTexto", "ValorTexto", '"');
    if (c.nome == "LeInteiro") return le(F->inteiros, "NomeInteiro", "ValorInteiro", 0);
    if (c.nome == "LeMoeda") return le(F->moedas, "NomeDadoMonetario", "ValorMoeda", 0);
    if (c.nome == "LeData") return le(F->datas, "NomeData", "ValorData", '#');
    if (c.nome == "LeHora") return le(F->horas, "NomeHora", "ValorHora", '#');
    if (c.nome == "LeIndicador") {
      const auto p = c.params.find("NomeIndicador");
      if (p == c.params.end()) return Erro(cont, 1001, "ErroProtParametro", "NomeIndicador");
      const auto r = F->indicadores.find(Sem(p->second));
      if (r == F->indicadores.end()) return Erro(cont, 1003, "ErroProtNomeRegistrador", Sem(p->second));
      return Ok(cont, "ValorNumericoIndicador=" + r->second.first + " ValorTextoIndicador=" + Aspas(r->second.second));
    }
    if (const std::string t = Leitura(c.nome); !t.empty()) return LeTabela(cont, c, t);
    if (const std::string t = Definicao(c.nome); !t.empty()) return DefineTabela(cont, c, t);
    if (const std::string r = Documento(cont, c); !r.empty()) return r;
    for (const char* sem : {"AbreGaveta", "ReinicializaEquipamento", "ChancelaCheque"})
      if (c.nome == sem) return c.params.empty() ? Ok(cont) : Erro(cont, 1001, "ErroProtParametro", c.nome);
    const std::map<std::string, std::string> umInteiro = {
        {"AvancaPapel", "Avanco"}, {"CortaPapel", "TipoCorte"}, {"AcertaHorarioVerao", "EntradaHV"}};
    if (const auto u = umInteiro.find(c.nome); u != umInteiro.end()) {
      const auto p = c.params.find(u->second);
      if (c.params.size() != 1 || p == c.params.end() || p->second.empty() ||
          p->second.find_first_not_of("0123456789") != std::string::npos)
        return Erro(cont, 1001, "ErroProtParametro", u->second);
      return Ok(cont);
    }
    return Erro(cont, 1004, "ComandoInexistente", c.nome);
  }
  // ---- Documents: the fiscal state moves as the printer's does ----
  int EstadoAtual() {
    int e = 0;
    Inteiro(F->inteiros["EstadoFiscal"], e);
    return e;
  }
  void MudaEstado(int e) { F->inteiros["EstadoFiscal"] = std::to_string(e); }
  void AvancaCOO() {
    int coo = 0;
    Inteiro(F->inteiros["COO"], coo);
    F->inteiros["COO"] = std::to_string(coo + 1);
  }
  bool Tem(const ComandoFiscNET& c, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
      if (!c.params.count(n)) return false;
    return true;
  }
  // The answer to a document command; empty for any other command.
  std::string Documento(const std::string& cont, const ComandoFiscNET& c) {
    const int estado = EstadoAtual();
    auto recusa = [&] { return Erro(cont, 8001, "ErroCMDEstadoInvalido", c.nome); };
    auto falta = [&] { return Erro(cont, 1001, "ErroProtParametro", c.nome); };
    const std::string& n = c.nome;
    if (n == "AbreCupomFiscal" || n == "AbreCupomNaoFiscal" || n == "AbreGerencial" || n == "AbreCreditoDebito") {
      if (estado != 1) return recusa();
      if (n == "AbreGerencial" && !Tem(c, {"CodGerencial"})) return falta();
      if (n == "AbreCreditoDebito" && !Tem(c, {"CodMeioPagamento", "COO", "Valor"})) return falta();
      F->itens = 0;
      MudaEstado(n == "AbreCupomFiscal" ? 2 : n == "AbreCupomNaoFiscal" ? 128 : 32);
      if (n == "AbreCreditoDebito") F->inteiros["TipoUltimoDocEmitido"] = "13";
      return Ok(cont);
    }
    if (n == "VendeItem" || n == "VendaDeItem") {
      if (n == "VendeItem" && F->semVendeItem) return Erro(cont, 1004, "ComandoInexistente", n);
      if (estado != 2) return recusa();
      if (!Tem(c, {"CodAliquota", "CodProduto", "NomeProduto", "PrecoUnitario", "Quantidade"})) return falta();
      if (F->semDepartamento && c.params.count("CodDepartamento"))
        return Erro(cont, 8031, "ErroCMDDepartamentoInvalido", n);
      ++F->itens;
      return Ok(cont);
    }
    if (n == "AcresceItemFiscal" || n == "CancelaItemFiscal") {
      if (estado != 2 || F->itens == 0) return recusa();
      return Ok(cont);
    }
    if (n == "AcresceSubtotal" || n == "PagaCupom") {
      if (estado != 2 && estado != 4 && estado != 128) return recusa();
      if (n == "PagaCupom" && !Tem(c, {"CodMeioPagamento", "Valor"})) return falta();
      if (estado != 128) MudaEstado(4);
      return Ok(cont);
    }
    if (n == "EmiteItemNaoFiscal") {
      if (estado != 128) return recusa();
      return Tem(c, {"CodNaoFiscal", "Valor"}) ? Ok(cont) : falta();
    }
    const bool documentoAberto = estado == 2 || estado == 4 || estado == 32 || estado == 64 || estado == 128;
    if (n == "ImprimeTexto" || n == "IdentificaConsumidor") {
      if (!documentoAberto) return recusa();
      if (n == "ImprimeTexto" && !c.params.count("TextoLivre")) return falta();
      return Ok(cont);
    }
    if (n == "EncerraDocumento") {
      if (!documentoAberto) return recusa();
      MudaEstado(1);
      AvancaCOO();
      return Ok(cont);
    }
    if (n == "CancelaCupom") {
      if (!F->vinculados.empty()) return Erro(cont, 8086, "ErroCMDCancelamentoComVinculados", n);
      MudaEstado(1);
      AvancaCOO();
      return Ok(cont);
    }
    if (n == "EstornaCreditoDebito") {
      int coo = 0;
      if (!c.params.count("COO") || !Inteiro(c.params.at("COO"), coo)) return falta();
      const auto v = std::find(F->vinculados.begin(), F->vinculados.end(), coo);
      if (v == F->vinculados.end()) return Erro(cont, 8090, "ErroCMDCOOInvalido", c.params.at("COO"));
      F->vinculados.erase(v);
      MudaEstado(32);
      return Ok(cont);
    }
    if (n == "EmiteLeituraX" || n == "EmiteLeituraMF" || n == "EmiteLeituraFitaDetalhe" || n == "EmiteReducaoZ") {
      if (estado != 1) return recusa();
      if (n != "EmiteReducaoZ" && !Tem(c, {"Destino"})) return falta();
      if (n == "EmiteReducaoZ") AvancaCOO();
      return Ok(cont);
    }
    if (n == "LeImpressao") {
      if (!c.params.empty()) return falta();
      std::string bloco = F->impressaoSemFim;
      if (!F->impressao.empty()) {
        bloco = F->impressao.front();
        F->impressao.pop_front();
      }
      return Ok(cont, "TextoImpressao=" + Aspas(bloco));
    }
    if (n == "EscreveTexto") {
      if (!Tem(c, {"NomeTexto", "ValorTexto"})) return falta();
      F->textos[Sem(c.params.at("NomeTexto"))] = Sem(c.params.at("ValorTexto"));
      return Ok(cont);
    }
    return {};
  }

  // The tables: their reading and defining commands, the parameter of the code, the error name
  // of a free position and the highest position.
  struct Tabelas {
    const char *tabela, *le, *define, *codigo, *livre;
    int ultima;
  };
  static const std::vector<Tabelas>& TodasAsTabelas() {
    static const std::vector<Tabelas> t = {
        {"Aliquota", "LeAliquota", "DefineAliquota", "CodAliquotaProgramavel", "ErroCMDAliquotaNaoCarregada", 15},
        {"MeioPagamento", "LeMeioPagamento", "DefineMeioPagamento", "CodMeioPagamentoProgram",
         "ErroCMDFormaPagamentoIndefinida", 14},
        {"NaoFiscal", "LeNaoFiscal", "DefineNaoFiscal", "CodNaoFiscal", "ErroCMDNaoFiscalIndefinido", 14},
        {"Gerencial", "LeGerencial", "DefineGerencial", "CodGerencial", "ErroCMDGerencialNaoDefinido", 19},
    };
    return t;
  }
  static std::string Leitura(const std::string& comando) {
    for (const auto& t : TodasAsTabelas())
      if (comando == t.le) return t.tabela;
    return {};
  }
  static std::string Definicao(const std::string& comando) {
    for (const auto& t : TodasAsTabelas())
      if (comando == t.define) return t.tabela;
    return {};
  }
  static const Tabelas& DadosDaTabela(const std::string& tabela) {
    for (const auto& t : TodasAsTabelas())
      if (tabela == t.tabela) return t;
    throw std::logic_error(tabela);
  }
  static bool Inteiro(const std::string& v, int& n) {
    try {
      size_t usados = 0;
      n = std::stoi(v, &usados);
      return usados == v.size();
    } catch (const std::exception&) {
      return false;
    }
  }
  std::string LeTabela(const std::string& cont, const ComandoFiscNET& c, const std::string& tabela) {
    const Tabelas& t = DadosDaTabela(tabela);
    const auto p = c.params.find(t.codigo);
    int n = 0;
    if (p == c.params.end() || c.params.size() != 1 || !Inteiro(p->second, n))
      return Erro(cont, 1001, "ErroProtParametro", t.codigo);
    const auto& entradas = F->tabelas[tabela];
    const auto e = entradas.find(n);
    if (e == entradas.end()) return Erro(cont, 8010, t.livre, p->second);
    std::string r = std::string(t.codigo) + "=" + std::to_string(n);
    for (const auto& [nome, valor] : e->second) r += " " + nome + "=" + Aspas(valor);
    return Ok(cont, r);
  }
  // A definition goes to the position given (a free one from 0 when absent or -1); its texts and
  // reals must be present and the position within the table.
  std::string DefineTabela(const std::string& cont, const ComandoFiscNET& c, const std::string& tabela) {
    const Tabelas& t = DadosDaTabela(tabela);
    auto& entradas = F->tabelas[tabela];
    int n = -1;
    if (const auto p = c.params.find(t.codigo); p != c.params.end() && !Inteiro(p->second, n))
      return Erro(cont, 1001, "ErroProtParametro", t.codigo);
    if (n < 0)
      for (n = 0; n <= t.ultima && entradas.count(n); ++n) {
      }
    if (n > t.ultima) return Erro(cont, 8011, "ErroCMDTabelaCheia", tabela);
    std::map<std::string, std::string> e;
    for (const auto& [nome, valor] : c.params)
      if (nome != t.codigo) e[nome] = Sem(valor);
    entradas[n] = e;
    return Ok(cont, std::string(t.codigo) + "=" + std::to_string(n));
  }

  // A text value with its escapes decoded: \" and \\ stand for the character, "\xNN" for the byte.
  static std::string Sem(const std::string& v) {
    auto h = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    std::string r;
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i] == '\\' && i + 3 < v.size() && v[i + 1] == 'x' && h(v[i + 2]) >= 0 && h(v[i + 3]) >= 0) {
        r += static_cast<char>(h(v[i + 2]) << 4 | h(v[i + 3]));
        i += 3;
        continue;
      }
      if (v[i] == '\\' && i + 1 < v.size()) ++i;
      r += v[i];
    }
    return r;
  }
};

using BancadaFiscNET = BancadaECF<ImpressoraFiscNET, TOrvoECFFiscNET, ecfFiscNET>;

}  // namespace orvo::ecf::testing
