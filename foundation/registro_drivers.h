// foundation/registro_drivers.h — the registry of a family of drivers chosen by a name or code
// from the configuration (NFS-e providers, bank layouts, fiscal-printer models, card-payment
// back ends, SAT models, event converters): name → factory, with the list of known names for
// error messages and configuration pages.
//
// Each family fills its registry in one explicit Registrar<Família>() call made at start-up
// (and, for library users, on first use through std::call_once). Drivers never register
// themselves from static objects: the linker drops such objects from static libraries.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/base.h"

namespace orvo::foundation {

// How a registry compares names: exactly (bank numbers, provider names) or ignoring the letter
// case of ASCII letters (family names such as "NFe", "nfe" and "NFE").
enum class TNomeDeDriver { ndExato, ndSemCaixaAscii };

template <class Fabrica>
class TRegistroDeDrivers {
 public:
  // `familia` names the family in messages, e.g. "conversores de evento".
  explicit TRegistroDeDrivers(std::string familia, TNomeDeDriver comparacao = TNomeDeDriver::ndExato)
      : FFamilia(std::move(familia)), FComparacao(comparacao) {}

  TRegistroDeDrivers(const TRegistroDeDrivers&) = delete;
  TRegistroDeDrivers& operator=(const TRegistroDeDrivers&) = delete;

  const std::string& Familia() const { return FFamilia; }

  // Adds a driver under its name (upper-cased when the registry ignores letter case). A name
  // already registered raises EOrvoException "Nome já registrado em <família>: <nome>".
  void Registrar(std::string_view nome, Fabrica fabrica) {
    if (!RegistrarSeAusente(nome, std::move(fabrica)))
      throw EOrvoException("Nome já registrado em " + FFamilia + ": " + Normalizado(nome));
  }

  // Adds a driver unless its name is registered already; true when it was added. The first
  // registration of a name stays in force.
  bool RegistrarSeAusente(std::string_view nome, Fabrica fabrica) {
    std::string chave = Normalizado(nome);
    std::lock_guard trava(FTrava);
    for (const auto& entrada : FEntradas)
      if (entrada.first == chave) return false;
    FEntradas.emplace_back(std::move(chave), std::move(fabrica));
    return true;
  }

  // Puts a factory under the name in place of the one registered (a test's stand-in for a real
  // driver); returns the one it replaced, if any, so that it can be put back.
  std::optional<Fabrica> Substituir(std::string_view nome, Fabrica fabrica) {
    std::string chave = Normalizado(nome);
    std::lock_guard trava(FTrava);
    for (auto& entrada : FEntradas)
      if (entrada.first == chave) return std::exchange(entrada.second, std::move(fabrica));
    FEntradas.emplace_back(std::move(chave), std::move(fabrica));
    return std::nullopt;
  }

  bool Contem(std::string_view nome) const { return Procurar(nome).has_value(); }

  // The factory registered under the name; nothing for an unknown name.
  std::optional<Fabrica> Procurar(std::string_view nome) const {
    const std::string chave = Normalizado(nome);
    std::lock_guard trava(FTrava);
    for (const auto& entrada : FEntradas)
      if (entrada.first == chave) return entrada.second;
    return std::nullopt;
  }

  // The factory registered under the name; an unknown name raises EOrvoException
  // "Nome não registrado em <família>: <nome>. Registrados: <nomes separados por ", ">".
  Fabrica Obter(std::string_view nome) const {
    if (auto fabrica = Procurar(nome)) return *std::move(fabrica);
    std::string conhecidos;
    for (const std::string& n : Nomes()) conhecidos += (conhecidos.empty() ? "" : ", ") + n;
    throw EOrvoException("Nome não registrado em " + FFamilia + ": " + std::string(nome) +
                         ". Registrados: " + (conhecidos.empty() ? "nenhum" : conhecidos));
  }

  // The registered names, in registration order (as stored: upper-cased when letter case is ignored).
  std::vector<std::string> Nomes() const {
    std::lock_guard trava(FTrava);
    std::vector<std::string> nomes;
    nomes.reserve(FEntradas.size());
    for (const auto& entrada : FEntradas) nomes.push_back(entrada.first);
    return nomes;
  }

 private:
  std::string Normalizado(std::string_view nome) const {
    std::string chave(nome);
    if (FComparacao == TNomeDeDriver::ndSemCaixaAscii)
      for (char& c : chave)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return chave;
  }

  std::string FFamilia;
  TNomeDeDriver FComparacao;
  mutable std::mutex FTrava;
  std::vector<std::pair<std::string, Fabrica>> FEntradas;
};

}  // namespace orvo::foundation
