// nfe/model/nfe_classes.cpp — the document's defaults and the fuel label of a vehicle.
#include "nfe/model/nfe_classes.h"

#include <array>
#include <string_view>

#include "foundation/util_datetime.h"

namespace orvo::nfe {

namespace {

constexpr int kCodigoBrasil = 1058;
constexpr std::string_view kNomeBrasil = "BRASIL";

// The fuel labels of the vehicle block, for the codes 1 to 18.
constexpr std::array<std::string_view, 18> kCombustiveis{
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO"};

}  // namespace

TNFe::TNFe() {
  Emit.EnderEmit.xPais = kNomeBrasil;
  Emit.EnderEmit.cPais = kCodigoBrasil;
  Dest.EnderDest.xPais = kNomeBrasil;
  Dest.EnderDest.cPais = kCodigoBrasil;
}
TNFe::~TNFe() = default;
TNFe::TNFe(const TNFe&) = default;
TNFe::TNFe(TNFe&&) = default;
TNFe& TNFe::operator=(const TNFe&) = default;
TNFe& TNFe::operator=(TNFe&&) = default;

std::string TveicProd::CombDescricao() const {
  const int codigo = detail::TextoParaInteiroOuZero(tpComb);
  if (codigo >= 1 && codigo <= static_cast<int>(kCombustiveis.size()))
    return std::string(kCombustiveis[static_cast<std::size_t>(codigo - 1)]);
  return tpComb;
}

rtl::TDateTime AutorizacaoNoFusoDaEmissao(const TNFe& nota) {
  const TProcNFe& p = nota.procNFe;
  if (p.dhRecbto == 0 || !foundation::TemFusoHorario(p.dhRecbtoFuso)) return p.dhRecbto;
  const std::string destino =
      foundation::TemFusoHorario(nota.Ide.dEmiFuso) ? nota.Ide.dEmiFuso : foundation::FusoHorarioDoSistema(p.dhRecbto);
  const rtl::TDateTime utc = rtl::IncMinute(p.dhRecbto, foundation::MinutosDoFuso(p.dhRecbtoFuso));
  return rtl::IncMinute(utc, -foundation::MinutosDoFuso(destino));
}

}  // namespace orvo::nfe
