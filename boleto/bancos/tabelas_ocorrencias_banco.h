// boleto/bancos/tabelas_ocorrencias_banco.h — the occurrence tables of banks whose return codes
// come in a table of the layout (CNAB 400 or CNAB 240) tried before a table both layouts share:
// reading a code, writing a value back and describing it, the same way for every such bank.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// A reason text by number, as read from its list.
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

// A reason text by a code of letters or digits, as the file carries it ("AA", "P5", "06").
struct TTextoDoCodigo {
  const char* codigo;
  const char* texto;
};

// The lists of the banks' texts are kept without pointers: in a position-independent program a
// pointer a row is a word the loader rewrites at every start, copying each page of the lists
// before `main` runs. A list holds its rows' fixed fields with the offsets of their texts in one
// block of characters of its own (each text ended by a NUL, so a row read gives C strings), and
// is plain constant data read only when a lookup reads it.
namespace detail {

struct TPosicaoMotivo {
  static constexpr int kTextos = 1;
  int codigo = 0;
  std::uint32_t texto = 0;
  constexpr void Guardar(const std::uint32_t* inicios) { texto = inicios[0]; }
  constexpr TMotivoBanco Em(const char* textos) const { return {codigo, textos + texto}; }
};

struct TPosicaoOcorrencia {
  static constexpr int kTextos = 1;
  int codigo = 0;
  TOrvoTipoOcorrencia tipo{};
  std::uint32_t descricao = 0;
  constexpr void Guardar(const std::uint32_t* inicios) { descricao = inicios[0]; }
  constexpr TOcorrenciaDoNumero Em(const char* textos) const { return {codigo, tipo, textos + descricao}; }
};

// The code, then its text.
struct TPosicaoTexto {
  static constexpr int kTextos = 2;
  std::uint32_t codigo = 0;
  std::uint32_t texto = 0;
  constexpr void Guardar(const std::uint32_t* inicios) {
    codigo = inicios[0];
    texto = inicios[1];
  }
  constexpr TTextoDoCodigo Em(const char* textos) const { return {textos + codigo, textos + texto}; }
};

}  // namespace detail

// A list seen without its sizes, as a function or a group takes it; each row is made when read
// (a value, its texts in the list's block). Valid while the list is.
template <class Posicao>
class TListaCompacta {
 public:
  using value_type = decltype(Posicao{}.Em(nullptr));

  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TListaCompacta::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;

    constexpr iterator() = default;
    constexpr iterator(const Posicao* posicao, const char* textos) : FPosicao(posicao), FTextos(textos) {}
    constexpr value_type operator*() const { return FPosicao->Em(FTextos); }
    constexpr iterator& operator++() { ++FPosicao; return *this; }
    constexpr iterator operator++(int) { iterator antes = *this; ++FPosicao; return antes; }
    constexpr difference_type operator-(const iterator& o) const { return FPosicao - o.FPosicao; }
    constexpr bool operator==(const iterator& o) const { return FPosicao == o.FPosicao; }

   private:
    const Posicao* FPosicao = nullptr;
    const char* FTextos = nullptr;
  };

  constexpr TListaCompacta() = default;
  constexpr TListaCompacta(const Posicao* posicoes, std::size_t n, const char* textos)
      : FPosicoes(posicoes), FN(n), FTextos(textos) {}

  constexpr std::size_t size() const { return FN; }
  constexpr bool empty() const { return FN == 0; }
  constexpr value_type operator[](std::size_t i) const { return FPosicoes[i].Em(FTextos); }
  constexpr iterator begin() const { return iterator(FPosicoes, FTextos); }
  constexpr iterator end() const { return iterator(FPosicoes + FN, FTextos); }

 private:
  const Posicao* FPosicoes = nullptr;
  std::size_t FN = 0;
  const char* FTextos = nullptr;
};

// A list of N rows whose texts, each ended by its NUL, take T characters: written from the rows'
// fixed fields (in order) and one literal of every row's texts in order, "\0" between them. A
// literal whose texts are not the rows' count of texts fails the compilation.
template <class Posicao, std::size_t N, std::size_t T>
class TListaCompactaGuardada {
 public:
  constexpr TListaCompactaGuardada(const Posicao (&linhas)[N], const char (&textos)[T]) {
    for (std::size_t i = 0; i < N; ++i) FPosicoes[i] = linhas[i];
    Guardar(textos);
  }
  // Rows with no field but their texts.
  constexpr explicit TListaCompactaGuardada(const char (&textos)[T]) { Guardar(textos); }

  constexpr TListaCompacta<Posicao> Vista() const { return {FPosicoes, N, FTextos}; }
  constexpr operator TListaCompacta<Posicao>() const { return Vista(); }

  constexpr std::size_t size() const { return N; }
  constexpr auto operator[](std::size_t i) const { return FPosicoes[i].Em(FTextos); }
  constexpr auto begin() const { return Vista().begin(); }
  constexpr auto end() const { return Vista().end(); }

 private:
  constexpr void Guardar(const char (&textos)[T]) {
    std::uint32_t inicios[Posicao::kTextos]{};
    std::size_t linha = 0, texto = 0, inicio = 0;
    for (std::size_t j = 0; j < T; ++j) {
      FTextos[j] = textos[j];
      if (textos[j] != '\0') continue;
      if (linha == N) throw "mais textos que linhas na lista";  // fails the compilation
      inicios[texto++] = static_cast<std::uint32_t>(inicio);
      inicio = j + 1;
      if (texto == Posicao::kTextos) {
        FPosicoes[linha++].Guardar(inicios);
        texto = 0;
      }
    }
    if (linha != N || texto != 0) throw "menos textos que linhas na lista";  // fails the compilation
  }

  Posicao FPosicoes[N]{};
  char FTextos[T]{};
};

using TListaMotivos = TListaCompacta<detail::TPosicaoMotivo>;
using TListaOcorrencias = TListaCompacta<detail::TPosicaoOcorrencia>;
using TListaTextos = TListaCompacta<detail::TPosicaoTexto>;
template <std::size_t N, std::size_t T>
using TMotivosCompactos = TListaCompactaGuardada<detail::TPosicaoMotivo, N, T>;
template <std::size_t N, std::size_t T>
using TOcorrenciasCompactas = TListaCompactaGuardada<detail::TPosicaoOcorrencia, N, T>;
template <std::size_t N, std::size_t T>
using TTextosCompactos = TListaCompactaGuardada<detail::TPosicaoTexto, N, T>;

// The text a list gives a code, or none when it does not list it.
inline const char* TextoDoCodigo(TListaMotivos lista, int codigo) {
  for (const TMotivoBanco m : lista)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

// The reason texts of banks that describe a reason code by the layout and the occurrence it came
// with: a group holds the occurrence types it describes under one layout, its texts by code and
// the text of a code it does not list (none: the bank's rule for an unlisted code applies).
struct TGrupoMotivosBanco {
  TOrvoLayoutRemessa layout;
  std::vector<TOrvoTipoOcorrencia> tipos;
  TListaMotivos motivos;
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
