// tef/ecf_simulado_test_support.h — the fiscal printer the card-payment tests host the component
// with.
#pragma once
#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef::teste {

// The message of what the call raised; empty when it raised nothing.
template <class F>
std::string MensagemDeErro(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The start of the stand-in managers' clocks: 09/12/2025 12:00:00.
inline constexpr double kInicio = 46000.5;

// A fiscal printer as the component's host drives it: states L (free), V (sale), P (payment),
// N (non-fiscal), C (linked receipt), G (managerial report), with a journal of every command it
// took. It refuses what a printer refuses: closing an unpaid receipt, a payment outside the
// payment step, a linked receipt without a payment of that method, printing with no document
// open. Scripted failures answer 0 once; the operator's yes/no answers come from a queue
// (No when empty).
class ECFSimulado {
 public:
  char estado = 'L';
  double total = 0, pago = 0;
  std::vector<std::string> diario;
  std::multiset<std::string> falhas;  // "Via", "Pagamento", an operation's name
  std::deque<int> respostas;
  std::vector<std::string> mensagens;
  std::set<std::string> indicesPagos;

  void Ligar(TOrvoTEFD& tef) {
    tef.OnInfoECF = [this](TOrvoTEFDInfoECF op, std::string& r) {
      if (op == TOrvoTEFDInfoECF::ineEstadoECF) r = std::string(1, estado);
      else if (op == TOrvoTEFDInfoECF::ineSubTotal) r = FormatarValorTEF(total - pago);
      else r = "0,00";
    };
    tef.OnExibeMsg = [this](TOrvoTEFDOperacaoMensagem op, const std::string& m, int& modal) {
      mensagens.push_back(NomeDaOperacao(op) + ": " + m);
      if (op == TOrvoTEFDOperacaoMensagem::opmDestaqueVia) diario.push_back(m);
      if (op == TOrvoTEFDOperacaoMensagem::opmYesNo) {
        modal = respostas.empty() ? 7 : respostas.front();
        if (!respostas.empty()) respostas.pop_front();
      }
    };
    tef.OnComandaECF = [this](TOrvoTEFDOperacaoECF op, TOrvoTEFDResp&, int& ret) {
      const std::string nome = NomeDaOperacao(op);
      if (Falhar(nome)) return void(ret = 0);
      using E = TOrvoTEFDOperacaoECF;
      bool ok = true;
      switch (op) {
        case E::opeSubTotalizaCupom: ok = estado == 'V'; if (ok) estado = 'P'; break;
        case E::opeFechaCupom: ok = (estado == 'P' || estado == 'N') && pago + 0.005 >= total; if (ok) estado = 'L'; break;
        case E::opeCancelaCupom: estado = 'L'; pago = 0; break;
        case E::opeAbreGerencial: ok = estado == 'L'; if (ok) estado = 'G'; break;
        case E::opeFechaGerencial: ok = estado == 'G'; if (ok) estado = 'L'; break;
        case E::opeFechaVinculado: ok = estado == 'C'; if (ok) estado = 'L'; break;
        case E::opePulaLinhas: ok = estado == 'C' || estado == 'G'; break;
        case E::opeImprimePagamentos: break;
      }
      diario.push_back(nome);
      ret = ok ? 1 : 0;
    };
    tef.OnComandaECFPagamento = [this](const std::string& idx, double valor, int& ret) {
      if (Falhar("Pagamento") || estado != 'P') return void(ret = 0);
      pago += valor;
      indicesPagos.insert(idx);
      diario.push_back("Pagamento " + idx + " " + FormatarValorTEF(valor));
      ret = 1;
    };
    tef.OnComandaECFAbreVinculado = [this](const std::string& coo, const std::string& idx, double valor, int& ret) {
      if (Falhar("AbreVinculado") || estado != 'L' || !indicesPagos.count(idx)) return void(ret = 0);
      estado = 'C';
      diario.push_back("AbreVinculado " + coo + " " + idx + " " + FormatarValorTEF(valor));
      ret = 1;
    };
    tef.OnComandaECFImprimeVia = [this](TOrvoTEFDTipoRelatorio tipo, int via, const rtl::TStringList& linhas,
                                        int& ret) {
      if (Falhar("Via") || (estado != 'C' && estado != 'G') || linhas.Count() == 0) return void(ret = 0);
      diario.push_back("Via " + NomeDaOperacao(tipo) + " " + std::to_string(via) + " " + linhas[0]);
      ret = 1;
    };
    tef.OnAntesFinalizarRequisicao = [this](TOrvoTEFDReq& req) {
      if (req.Header() != "ATV") diario.push_back("REQ " + req.Header());
    };
  }
  // A sale of that total in the state given.
  void Venda(double t, char e = 'V') {
    total = t;
    pago = 0;
    estado = e;
    indicesPagos.clear();
  }
  std::vector<std::string> Diario(const std::vector<std::string>& sem = {}) const {
    std::vector<std::string> d;
    for (const auto& l : diario)
      if (std::none_of(sem.begin(), sem.end(), [&](const std::string& s) { return l.starts_with(s); })) d.push_back(l);
    return d;
  }

 private:
  bool Falhar(const std::string& nome) {
    auto it = falhas.find(nome);
    if (it == falhas.end()) return false;
    falhas.erase(it);
    return true;
  }
};

}  // namespace orvo::tef::teste
