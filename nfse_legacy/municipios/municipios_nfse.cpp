#include "nfse_legacy/municipios/municipios_nfse.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dfe/municipios_tom.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/integer_text.h"
#include "resources/resources.h"

namespace orvo::nfse_legacy {
namespace {

// The range of one state's table: its lowest and highest IBGE code, both included. Fixed here,
// in the order they are tested; a row outside its state's range would never be reached, so the
// tables refuse one when they load.
struct FaixaMunicipiosUF {
  int32_t UF;
  int32_t Menor;
  int32_t Maior;
};

constexpr FaixaMunicipiosUF kFaixasMunicipiosUF[] = {
    {11, 1100015, 1101807}, {12, 1200013, 1200807}, {13, 1300029, 1304401},
    {14, 1400027, 1400704}, {15, 1500107, 1508407}, {16, 1600055, 1600808},
    {17, 1700251, 1722107}, {21, 2100055, 2114007}, {22, 2200053, 2211704},
    {23, 2300101, 2314102}, {24, 2400109, 2415008}, {25, 2500106, 2517407},
    {26, 2600054, 2616506}, {27, 2700102, 2709400}, {28, 2800100, 2807600},
    {29, 2900108, 2933604}, {31, 3100104, 3172202}, {32, 3200102, 3205309},
    {33, 3300100, 3306305}, {35, 3500105, 3557303}, {41, 4100103, 4128807},
    {42, 4200051, 4219853}, {43, 4300034, 4323804}, {50, 5000203, 5008404},
    {51, 5100102, 5108956}, {52, 5200050, 5222302},
};
constexpr int32_t kMaiorCodigoEspecialMunicipio = 1100014;
constexpr int32_t kUFEspeciaisMunicipio = 0;  // the table of the four special codes
constexpr int32_t kUFDistritoFederalMunicipio = 53;  // every code no other range takes

// The table that holds the code: kUFEspeciaisMunicipio, a state's IBGE code, or the DF's.
int32_t UFDaFaixaMunicipio(int32_t codigo) {
  if (codigo >= 0 && codigo <= kMaiorCodigoEspecialMunicipio) return kUFEspeciaisMunicipio;
  for (const auto& faixa : kFaixasMunicipiosUF)
    if (codigo >= faixa.Menor && codigo <= faixa.Maior) return faixa.UF;
  return kUFDistritoFederalMunicipio;
}

// A row of a state table belongs to the state whose code begins it.
int32_t UFDaLinhaMunicipio(int32_t codigo) { return codigo / 100000; }

bool NaFaixaDaUFMunicipio(int32_t codigo) {
  const int32_t uf = UFDaLinhaMunicipio(codigo);
  if (uf == kUFDistritoFederalMunicipio) return UFDaFaixaMunicipio(codigo) == kUFDistritoFederalMunicipio;
  return UFDaFaixaMunicipio(codigo) == uf;
}

// The special codes: names (with their accents) and no TOM code.
constexpr std::pair<int32_t, std::string_view> kMunicipiosEspeciais[] = {
    {25300, "Goiânia/GO"},
    {28800, "Trindade/GO"},
    {33800, "Aparecida de Goiânia/GO"},
    {530020, "Brazlandia/DF"},
};

using NomeMunicipio = std::pair<int32_t, std::string>;

// Where each state's rows lie in a table sorted by code: [first, last) by the state's IBGE code.
using LinhasDasUFsMunicipios = std::array<std::pair<size_t, size_t>, 100>;

struct TabelasMunicipiosNFSe {
  std::vector<NomeMunicipio> Nomes;      // ascending IBGE code
  std::vector<dfe::MunicipioTOM> TOMs;   // ascending IBGE code
  LinhasDasUFsMunicipios NomesDasUFs{};  // each state's rows of Nomes
  LinhasDasUFsMunicipios TOMsDasUFs{};   // each state's rows of TOMs
  std::array<int32_t, dfe::kMaiorNumeroTOM + 1> IBGEPorTOM{};  // 0: no municipality
};

template <class Linha, class Codigo>
LinhasDasUFsMunicipios SepararUFsMunicipios(const std::vector<Linha>& linhas, Codigo codigoDe) {
  LinhasDasUFsMunicipios ufs{};
  for (size_t i = 0; i < linhas.size(); ++i) {
    auto& faixa = ufs[static_cast<size_t>(UFDaLinhaMunicipio(codigoDe(linhas[i])))];
    if (faixa.second == 0) faixa.first = i;
    faixa.second = i + 1;
  }
  return ufs;
}

[[noreturn]] void RecusarTabelaMunicipios(std::string_view tabela, std::string_view linha) {
  throw std::logic_error("tabela de municípios danificada (" + std::string(tabela) + "): " +
                         std::string(linha));
}

// Calls `linha` with every line of the resource that is neither empty nor a "#" comment.
template <class F>
void LinhasDoRecursoMunicipios(std::string_view nome, F&& linha) {
  const auto texto = resources::FindResource(nome);
  if (!texto) throw std::logic_error("tabela de municípios ausente do programa: " + std::string(nome));
  std::string_view resto = *texto;
  while (!resto.empty()) {
    const size_t fim = resto.find('\n');
    std::string_view atual = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
    if (!atual.empty() && atual.back() == '\r') atual.remove_suffix(1);
    if (!atual.empty() && atual.front() != '#') linha(atual);
  }
}

// "IBGE;Name/UF" lines, ascending code, each inside its state's range.
std::vector<NomeMunicipio> LerNomesMunicipios() {
  constexpr std::string_view kRecurso = "nfse_legacy/MunicipiosNomes.txt";
  std::vector<NomeMunicipio> nomes;
  LinhasDoRecursoMunicipios(kRecurso, [&](std::string_view linha) {
    const size_t sep = linha.find(';');
    int32_t codigo = 0;
    if (sep == std::string_view::npos || !rtl::TryStrToInt(linha.substr(0, sep), codigo) ||
        codigo <= kMaiorCodigoEspecialMunicipio || !NaFaixaDaUFMunicipio(codigo) ||
        linha.size() == sep + 1 || (!nomes.empty() && nomes.back().first >= codigo))
      RecusarTabelaMunicipios(kRecurso, linha);
    nomes.emplace_back(codigo, std::string(linha.substr(sep + 1)));
  });
  return nomes;
}

int32_t NumeroTOMDoDeltaMunicipios(std::string_view texto, std::string_view linha) {
  int32_t tom = 0;
  if (!rtl::TryStrToInt(texto, tom) || tom < 1 || tom > dfe::kMaiorNumeroTOM)
    RecusarTabelaMunicipios("nfse_legacy/MunicipiosTOM-delta.txt", linha);
  return tom;
}

// The shared IBGE <-> TOM table with the older table's changes. Each change must change the row
// it names ("IBGE;TOM" a row that stands, to another code; "IBGE;" a row that stands; ";TOM" a
// code some row writes), so a stale line of the list is a build fault, never silently nothing.
void LerCodigosTOMMunicipios(TabelasMunicipiosNFSe& tabelas) {
  constexpr std::string_view kDelta = "nfse_legacy/MunicipiosTOM-delta.txt";
  std::map<int32_t, int32_t> porIBGE;
  for (const auto& linha : dfe::TabelaMunicipiosTOM()) porIBGE.emplace(linha.IBGE, linha.TOM);
  std::vector<std::pair<int32_t, std::string_view>> semMunicipio;  // ";TOM" lines
  LinhasDoRecursoMunicipios(kDelta, [&](std::string_view linha) {
    const size_t sep = linha.find(';');
    if (sep == std::string_view::npos) RecusarTabelaMunicipios(kDelta, linha);
    if (sep == 0) {
      semMunicipio.emplace_back(NumeroTOMDoDeltaMunicipios(linha.substr(1), linha), linha);
      return;
    }
    int32_t ibge = 0;
    if (!rtl::TryStrToInt(linha.substr(0, sep), ibge)) RecusarTabelaMunicipios(kDelta, linha);
    const auto it = porIBGE.find(ibge);
    if (it == porIBGE.end()) RecusarTabelaMunicipios(kDelta, linha);
    if (sep + 1 == linha.size()) {
      porIBGE.erase(it);
      return;
    }
    const int32_t tom = NumeroTOMDoDeltaMunicipios(linha.substr(sep + 1), linha);
    if (tom == it->second) RecusarTabelaMunicipios(kDelta, linha);
    it->second = tom;
  });
  for (const auto& [ibge, tom] : porIBGE) {
    if (tom < 1 || !NaFaixaDaUFMunicipio(ibge) || tabelas.IBGEPorTOM[static_cast<size_t>(tom)] != 0)
      RecusarTabelaMunicipios(kDelta, std::to_string(ibge) + ";" + std::to_string(tom));
    tabelas.TOMs.push_back({ibge, tom});
    tabelas.IBGEPorTOM[static_cast<size_t>(tom)] = ibge;
  }
  for (const auto& [tom, linha] : semMunicipio) {
    if (tabelas.IBGEPorTOM[static_cast<size_t>(tom)] == 0) RecusarTabelaMunicipios(kDelta, linha);
    tabelas.IBGEPorTOM[static_cast<size_t>(tom)] = 0;
  }
}

const TabelasMunicipiosNFSe& TabelasMunicipios() {
  static const TabelasMunicipiosNFSe tabelas = [] {
    TabelasMunicipiosNFSe lidas;
    lidas.Nomes = LerNomesMunicipios();
    LerCodigosTOMMunicipios(lidas);
    lidas.NomesDasUFs = SepararUFsMunicipios(lidas.Nomes, [](const NomeMunicipio& l) { return l.first; });
    lidas.TOMsDasUFs = SepararUFsMunicipios(lidas.TOMs, [](const dfe::MunicipioTOM& l) { return l.IBGE; });
    return lidas;
  }();
  return tabelas;
}

// The table of one state: its rows, ascending code.
template <class Linha>
std::span<const Linha> TabelaDaUFMunicipios(const std::vector<Linha>& linhas,
                                            const LinhasDasUFsMunicipios& ufs, int32_t uf) {
  const auto [primeira, fim] = ufs[static_cast<size_t>(uf)];
  return std::span<const Linha>(linhas).subspan(primeira, fim - primeira);
}

std::span<const NomeMunicipio> TabelaNomesDaUF(int32_t uf) {
  const auto& tabelas = TabelasMunicipios();
  return TabelaDaUFMunicipios(tabelas.Nomes, tabelas.NomesDasUFs, uf);
}

std::span<const dfe::MunicipioTOM> TabelaTOMDaUF(int32_t uf) {
  const auto& tabelas = TabelasMunicipios();
  return TabelaDaUFMunicipios(tabelas.TOMs, tabelas.TOMsDasUFs, uf);
}

// The row of `codigo` in a state's table, or nullptr.
template <class Linha, class Codigo>
const Linha* LinhaDoMunicipio(std::span<const Linha> tabela, int32_t codigo, Codigo codigoDe) {
  const auto it = std::lower_bound(tabela.begin(), tabela.end(), codigo,
                                   [&](const Linha& l, int32_t c) { return codigoDe(l) < c; });
  return it == tabela.end() || codigoDe(*it) != codigo ? nullptr : &*it;
}

}  // namespace

std::string CodigoIBGEParaCidadeNFSe(int32_t ACodigo) {
  if (UFDaFaixaMunicipio(ACodigo) == kUFEspeciaisMunicipio) {
    for (const auto& [codigo, nome] : kMunicipiosEspeciais)
      if (codigo == ACodigo) return std::string(nome);
    return "";
  }
  const auto* linha = LinhaDoMunicipio(TabelaNomesDaUF(UFDaFaixaMunicipio(ACodigo)), ACodigo,
                                       [](const NomeMunicipio& l) { return l.first; });
  return linha ? linha->second : std::string();
}

std::string CodigoIBGEParaTOMNFSe(int32_t ACodigo) {
  // The special codes have no TOM code, and no table holds a code of at most 9999.
  if (const int32_t uf = UFDaFaixaMunicipio(ACodigo); uf != kUFEspeciaisMunicipio) {
    const auto* linha = LinhaDoMunicipio(TabelaTOMDaUF(uf), ACodigo,
                                         [](const dfe::MunicipioTOM& l) { return l.IBGE; });
    if (linha) {
      char tom[8];
      std::snprintf(tom, sizeof tom, "%04d", static_cast<int>(linha->TOM));
      return tom;
    }
  }
  return ACodigo <= 9999 ? std::to_string(ACodigo) : std::string();
}

std::string CodigoTOMParaIBGENFSe(std::string_view ACodigo) {
  const int64_t tom = rtl::StrToInt64(ACodigo);
  if (tom < 1 || tom > dfe::kMaiorNumeroTOM) return "-1";
  const int32_t ibge = TabelasMunicipios().IBGEPorTOM[static_cast<size_t>(tom)];
  return ibge == 0 ? "-1" : std::to_string(ibge);
}

namespace {

// A municipality's name as compared: without accents, in upper case, its blanks single.
std::string NomeComparavelMunicipio(std::string_view nome) {
  const std::string sem = rtl::Utf8UpperCase(foundation::RemoverAcentuacao(rtl::Trim(std::string(nome))));
  std::string texto;
  for (const char c : sem) {
    if (c == ' ' && (texto.empty() || texto.back() == ' ')) continue;
    texto += c;
  }
  while (!texto.empty() && texto.back() == ' ') texto.pop_back();
  return texto;
}

}  // namespace

int32_t CidadeNFSeParaCodigoIBGE(std::string_view ANome, std::string_view AUF) {
  std::string nome(ANome), uf(AUF);
  if (const size_t barra = nome.rfind('/'); barra != std::string::npos && nome.size() - barra == 3) {
    uf = nome.substr(barra + 1);
    nome.resize(barra);
  }
  const std::string procurado = NomeComparavelMunicipio(nome);
  if (procurado.empty()) return 0;
  const std::string sigla = rtl::Utf8UpperCase(rtl::Trim(uf));
  const int codigo_uf = sigla.empty() ? 0 : dfe::CodigoUFPorSigla(sigla);
  if (!sigla.empty() && codigo_uf <= 0) return 0;
  int32_t achado = 0;
  for (const auto& [codigo, linha] : TabelasMunicipios().Nomes) {
    if (codigo_uf > 0 && UFDaLinhaMunicipio(codigo) != codigo_uf) continue;
    const size_t barra = linha.rfind('/');
    if (NomeComparavelMunicipio(std::string_view(linha).substr(0, barra)) != procurado) continue;
    if (achado != 0) return 0;  // two municipalities of that name: none is told
    achado = codigo;
  }
  return achado;
}

}  // namespace orvo::nfse_legacy
