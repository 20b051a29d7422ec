// platform/rtl/trabalhos_adiados.cpp
#include "platform/rtl/trabalhos_adiados.h"

#include <exception>
#include <set>
#include <utility>

namespace orvo::rtl {

namespace {
thread_local TTrabalhosAdiados* trabalhos_ativos = nullptr;
}

TTrabalhosAdiados::TAtivo::TAtivo(TTrabalhosAdiados& trabalhos) : FAnterior(trabalhos_ativos) {
  trabalhos_ativos = &trabalhos;
}

TTrabalhosAdiados::TAtivo::~TAtivo() { trabalhos_ativos = FAnterior; }

TTrabalhosAdiados* TTrabalhosAdiados::DaThread() { return trabalhos_ativos; }

TTrabalhosAdiados* TTrabalhosAdiados::Aceitando() {
  return trabalhos_ativos != nullptr && trabalhos_ativos->Aceita() ? trabalhos_ativos : nullptr;
}

void TTrabalhosAdiados::Aceitar(std::function<std::string(const std::string&)> forma) {
  FAceita = true;
  FormaDaFalha = std::move(forma);
}

void TTrabalhosAdiados::Adiar(TTrabalhoAdiado trabalho) { FTrabalhos.push_back({std::move(trabalho), FGrupoAtual}); }

TTrabalhosAdiados::TResultado TTrabalhosAdiados::Executar() const {
  TResultado r;
  std::set<int> falhos;
  for (const TTrabalho& t : FTrabalhos) {
    if (falhos.contains(t.grupo)) continue;
    std::string falha;
    try {
      falha = t.executar();
    } catch (const std::exception& e) {
      falha = e.what();
      if (falha.empty()) falha = "falha sem descrição";
    }
    if (falha.empty()) continue;
    if (t.grupo == 0) {
      r.falhou = true;
      r.falha = std::move(falha);
      return r;
    }
    falhos.insert(t.grupo);
    r.acrescimo += FGrupos[static_cast<size_t>(t.grupo - 1)](falha);
  }
  return r;
}

bool TTrabalhosAdiados::SoDeGrupos() const {
  for (const TTrabalho& t : FTrabalhos)
    if (t.grupo == 0) return false;
  return true;
}

std::string TTrabalhosAdiados::AcrescimoSemConclusao(const std::string& falha) const {
  std::string acrescimo;
  std::set<int> vistos;
  for (const TTrabalho& t : FTrabalhos)
    if (t.grupo > 0 && vistos.insert(t.grupo).second) acrescimo += FGrupos[static_cast<size_t>(t.grupo - 1)](falha);
  return acrescimo;
}

TTrabalhosAdiados::TGrupo::TGrupo(std::function<std::string(const std::string&)> texto) : FDono(trabalhos_ativos) {
  if (FDono == nullptr) return;
  FDono->FGrupos.push_back(std::move(texto));
  FAnterior = FDono->FGrupoAtual;
  FDono->FGrupoAtual = static_cast<int>(FDono->FGrupos.size());
}

TTrabalhosAdiados::TGrupo::~TGrupo() {
  if (FDono != nullptr) FDono->FGrupoAtual = FAnterior;
}

}  // namespace orvo::rtl
