// boleto/bancos/tabelas_ocorrencias_banco.h — the occurrence tables of banks whose return codes
// come in a table of the layout (CNAB 400 or CNAB 240) tried before a table both layouts share:
// reading a code, writing a value back and describing it, the same way for every such bank.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boleto/boleto_conversao.h"
#include "boleto/boleto_texto.h"
#include "boleto/ocorrencias.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

using TLinhaOcorrencia = dfe::TLinhaCodigo<TOrvoTipoOcorrencia>;

// The row of a table whose code reads as the integer given ("06" for 6), or none.
template <class Tabela>
std::optional<TLinhaOcorrencia> LinhaDoCodigoOcorrencia(const Tabela& tabela, int codigo) {
  for (const auto& linha : tabela.Linhas())
    if (InteiroOuZero(linha.codigo) == codigo) return linha;
  return std::nullopt;
}

// The value of a return code: the layout's table, then the shared one; a code in neither is
// toRetornoOutrasOcorrencias.
template <class Layout, class Comum>
TOrvoTipoOcorrencia TipoDoCodigoOcorrencia(const Layout& layout, const Comum& comum, int codigo) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(layout, codigo);
  if (!linha) linha = LinhaDoCodigoOcorrencia(comum, codigo);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

// The code written back for a value, searched in the same order; "02" for a value in neither.
template <class Layout, class Comum>
std::string CodigoDoTipoOcorrencia(const Layout& layout, const Comum& comum, TOrvoTipoOcorrencia tipo) {
  std::string codigo = layout.Codigo(tipo);
  if (codigo.empty()) codigo = comum.Codigo(tipo);
  return codigo.empty() ? std::string("02") : codigo;
}

// The description of a code: the layout's row when it has a text, else the shared row's; empty
// when neither has one.
template <class Layout, class Comum>
std::string DescricaoDoCodigoOcorrencia(const Layout& layout, const Comum& comum, int codigo) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(layout, codigo);
  if (!linha || linha->descricao.empty()) linha = LinhaDoCodigoOcorrencia(comum, codigo);
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

// The remittance instruction code of a value, "01" (register) for a value the table lacks.
template <class Tabela>
std::string CodigoRemessaOuRegistrar(const Tabela& tabela, TOrvoTipoOcorrencia tipo) {
  const std::string codigo = tabela.Codigo(tipo);
  return codigo.empty() ? std::string("01") : codigo;
}

// The remittance value of an instruction code, toRemessaRegistrar for a code the table lacks.
template <class Tabela>
TOrvoTipoOcorrencia TipoRemessaOuRegistrar(const Tabela& tabela, int codigo) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(tabela, codigo);
  return linha ? linha->valor : toRemessaRegistrar;
}

// The group of reasons that describes a value: the first of the groups whose types (`tipos`, the
// first `quantos_tipos` of them) hold it, or none.
template <class Grupo, std::size_t N>
const Grupo* GrupoDoTipoOcorrencia(const Grupo (&grupos)[N], TOrvoTipoOcorrencia tipo) {
  for (const Grupo& g : grupos)
    for (int i = 0; i < g.quantos_tipos; ++i)
      if (g.tipos[i] == tipo) return &g;
  return nullptr;
}

// The reason texts of banks that describe a reason code by the layout and the occurrence it came
// with: a group holds the occurrence types it describes under one layout, its texts by code and
// the text of a code it does not list (none: the bank's rule for an unlisted code applies).
struct TMotivoBanco {
  int codigo;
  const char* texto;
};

// A return code of a layout by number, the occurrence it reads as and the bank's description.
struct TOcorrenciaDoNumero {
  int codigo;
  TOrvoTipoOcorrencia tipo;
  const char* descricao;
};

// The text a list gives a code, or none when it does not list it.
inline const char* TextoDoCodigo(std::span<const TMotivoBanco> lista, int codigo) {
  for (const TMotivoBanco& m : lista)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

// A reason text by a code of letters or digits, as the file carries it ("AA", "P5", "06").
struct TTextoDoCodigo {
  const char* codigo;
  const char* texto;
};

struct TGrupoMotivosBanco {
  TOrvoLayoutRemessa layout;
  std::vector<TOrvoTipoOcorrencia> tipos;
  std::span<const TMotivoBanco> motivos;
  const char* outro = nullptr;
};

// The first group of the layout that describes the occurrence type, or none.
inline const TGrupoMotivosBanco* GrupoDeMotivos(std::span<const TGrupoMotivosBanco> grupos, TOrvoLayoutRemessa layout,
                                                TOrvoTipoOcorrencia tipo) {
  for (const TGrupoMotivosBanco& g : grupos) {
    if (g.layout != layout) continue;
    for (TOrvoTipoOcorrencia t : g.tipos)
      if (t == tipo) return &g;
  }
  return nullptr;
}

// The text the group gives a code, or none when it does not list it.
inline const char* TextoDoMotivo(const TGrupoMotivosBanco& grupo, int codigo) {
  for (const TMotivoBanco& m : grupo.motivos)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

}  // namespace orvo::boleto
