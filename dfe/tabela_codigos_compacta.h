// dfe/tabela_codigos_compacta.h — a code table kept without pointers. A table of
// TTabelaCodigos holds two string_views a row; in a position-independent program every one of
// them is a pointer the loader rewrites at start, which copies each page of the table before
// `main` runs. The compact form holds the same rows as offsets into one block of characters of
// its own, so it is plain constant data, read only when a lookup reads it.
//
// Written from the same rows as any code table, inside a lambda that returns it:
//   constexpr auto kModal = TabelaCompacta([] { return TabelaDeCodigos<TModal>("TModal", {
//       {TModal::mdRodoviario, "01", "RODOVIÁRIO"}, ...}); });
// Every lookup (Codigo, Descricao, both readings, Tipo, EmOrdem) answers as the table it was
// made from; Linhas() gives the rows in order, each made on the fly with its texts viewing the
// table's own characters.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "dfe/tabela_codigos.h"

namespace orvo::dfe {

namespace detail {

// Where a row's texts lie in the table's characters: the code from `inicio`, its description
// right after it.
template <class E>
struct TPosicaoCodigo {
  E valor{};
  std::uint32_t inicio = 0;
  std::uint16_t tamanho_codigo = 0;
  std::uint16_t tamanho_descricao = 0;
};

// The characters a compact table needs for the rows of `tabela`: its type name and every
// code and description.
template <class Tabela>
constexpr std::size_t TamanhoDosTextos(const Tabela& tabela) {
  std::size_t total = tabela.Tipo().size();
  for (const auto& linha : tabela.Linhas()) total += linha.codigo.size() + linha.descricao.size();
  return total;
}

// Whether two tables hold the same type name, order flag and rows, row by row.
template <class A, class B>
constexpr bool MesmasLinhas(const A& a, const B& b) {
  if (a.Tipo() != b.Tipo() || a.EmOrdem() != b.EmOrdem() || a.Linhas().size() != b.Linhas().size()) return false;
  for (std::size_t i = 0; i < a.Linhas().size(); ++i) {
    const auto x = a.Linhas()[i];
    const auto y = b.Linhas()[i];
    if (x.valor != y.valor || x.codigo != y.codigo || x.descricao != y.descricao) return false;
  }
  return true;
}

}  // namespace detail

// The rows of a compact table, in order; each row is made when read (a value, not a reference
// into the table), its texts viewing the table's characters.
template <class E>
class TLinhasDeCodigos {
 public:
  using value_type = TLinhaCodigo<E>;

  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TLinhaCodigo<E>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TLinhaCodigo<E>;

    constexpr iterator() = default;
    constexpr iterator(const detail::TPosicaoCodigo<E>* posicao, const char* texto) : FPosicao(posicao), FTexto(texto) {}
    constexpr TLinhaCodigo<E> operator*() const { return LinhaEm(*FPosicao, FTexto); }
    constexpr iterator& operator++() { ++FPosicao; return *this; }
    constexpr iterator operator++(int) { iterator antes = *this; ++FPosicao; return antes; }
    constexpr iterator& operator--() { --FPosicao; return *this; }
    constexpr iterator& operator+=(difference_type n) { FPosicao += n; return *this; }
    constexpr iterator operator+(difference_type n) const { iterator r = *this; return r += n; }
    constexpr difference_type operator-(const iterator& o) const { return FPosicao - o.FPosicao; }
    constexpr bool operator==(const iterator& o) const { return FPosicao == o.FPosicao; }

   private:
    const detail::TPosicaoCodigo<E>* FPosicao = nullptr;
    const char* FTexto = nullptr;
  };

  constexpr TLinhasDeCodigos(const detail::TPosicaoCodigo<E>* posicoes, std::size_t n, const char* texto)
      : FPosicoes(posicoes), FN(n), FTexto(texto) {}

  constexpr std::size_t size() const { return FN; }
  constexpr bool empty() const { return FN == 0; }
  constexpr TLinhaCodigo<E> operator[](std::size_t i) const { return LinhaEm(FPosicoes[i], FTexto); }
  constexpr iterator begin() const { return iterator(FPosicoes, FTexto); }
  constexpr iterator end() const { return iterator(FPosicoes + FN, FTexto); }

 private:
  static constexpr TLinhaCodigo<E> LinhaEm(const detail::TPosicaoCodigo<E>& p, const char* texto) {
    return {p.valor, std::string_view(texto + p.inicio, p.tamanho_codigo),
            std::string_view(texto + p.inicio + p.tamanho_codigo, p.tamanho_descricao)};
  }

  const detail::TPosicaoCodigo<E>* FPosicoes;
  std::size_t FN;
  const char* FTexto;
};

// A compact table seen without its sizes: every lookup of the table, for a caller that cannot
// name the table's type (a table defined in another unit). Valid while the table is.
template <class E>
class TVistaTabelaCodigos {
 public:
  using Enumeracao = E;
  using Linha = TLinhaCodigo<E>;

  constexpr TVistaTabelaCodigos(const detail::TPosicaoCodigo<E>* posicoes, std::size_t n, const char* texto,
                                std::uint16_t tamanho_tipo, bool em_ordem)
      : FPosicoes(posicoes), FN(n), FTexto(texto), FTamanhoTipo(tamanho_tipo), FEmOrdem(em_ordem) {}

  constexpr std::string_view Tipo() const { return std::string_view(FTexto, FTamanhoTipo); }
  constexpr TLinhasDeCodigos<E> Linhas() const { return TLinhasDeCodigos<E>(FPosicoes, FN, FTexto); }
  constexpr bool EmOrdem() const { return FEmOrdem; }

  // The code written for the value; empty for a value no row holds.
  std::string Codigo(E valor) const {
    const detail::TPosicaoCodigo<E>* p = PosicaoDoValor(valor);
    return p ? std::string(FTexto + p->inicio, p->tamanho_codigo) : std::string();
  }

  // The printable description of the value; empty for a value no row holds.
  std::string Descricao(E valor) const {
    const detail::TPosicaoCodigo<E>* p = PosicaoDoValor(valor);
    return p ? std::string(FTexto + p->inicio + p->tamanho_codigo, p->tamanho_descricao) : std::string();
  }

  // Strict reading: the value of the first row whose code is exactly the text; raises otherwise.
  E Valor(std::string_view texto) const {
    for (std::size_t i = 0; i < FN; ++i)
      if (CodigoEm(i) == texto) return FPosicoes[i].valor;
    detail::CodigoInvalido(Tipo(), texto);
  }

  // Lenient reading: the value of the last row whose code matches ignoring letter case, ok true;
  // else the first row's value, ok false.
  E Valor(bool& ok, std::string_view texto) const {
    const auto posicao = detail::PosicaoDoCodigo(texto, FN, [this](std::size_t i) { return CodigoEm(i); }, true);
    return detail::ValorNaPosicao(ok, posicao, FN, [this](std::size_t i) { return FPosicoes[i].valor; });
  }

 private:
  constexpr std::string_view CodigoEm(std::size_t i) const {
    return std::string_view(FTexto + FPosicoes[i].inicio, FPosicoes[i].tamanho_codigo);
  }

  constexpr const detail::TPosicaoCodigo<E>* PosicaoDoValor(E valor) const {
    if (FEmOrdem) {
      const std::size_t i = detail::Ordinal(valor);
      return i < FN ? &FPosicoes[i] : nullptr;
    }
    const auto i = detail::PosicaoDoUltimoValor(valor, FN, [this](std::size_t j) { return FPosicoes[j].valor; });
    return i >= 0 ? &FPosicoes[static_cast<std::size_t>(i)] : nullptr;
  }

  const detail::TPosicaoCodigo<E>* FPosicoes;
  std::size_t FN;
  const char* FTexto;
  std::uint16_t FTamanhoTipo;
  bool FEmOrdem;
};

// A code table of N rows of E whose texts take T characters, made by TabelaCompacta.
template <class E, std::size_t N, std::size_t T>
class TTabelaCodigosCompacta {
 public:
  using Enumeracao = E;
  using Linha = TLinhaCodigo<E>;

  constexpr explicit TTabelaCodigosCompacta(const TTabelaCodigos<E, N>& tabela) : FEmOrdem(tabela.EmOrdem()) {
    std::size_t fim = 0;
    const auto guardar = [this, &fim](std::string_view texto) {
      if (texto.size() > 0xFFFF) throw "texto longo demais para uma tabela compacta";  // fails the compilation
      for (char c : texto) FTexto[fim++] = c;
      return static_cast<std::uint16_t>(texto.size());
    };
    FTamanhoTipo = guardar(tabela.Tipo());
    for (std::size_t i = 0; i < N; ++i) {
      const Linha& linha = tabela.Linhas()[i];
      FPosicoes[i].valor = linha.valor;
      FPosicoes[i].inicio = static_cast<std::uint32_t>(fim);
      FPosicoes[i].tamanho_codigo = guardar(linha.codigo);
      FPosicoes[i].tamanho_descricao = guardar(linha.descricao);
    }
    if (fim != T) throw "os textos não ocupam o tamanho dado";  // fails the compilation
  }

  constexpr std::string_view Tipo() const { return std::string_view(FTexto.data(), FTamanhoTipo); }
  constexpr TLinhasDeCodigos<E> Linhas() const { return TLinhasDeCodigos<E>(FPosicoes.data(), N, FTexto.data()); }
  // Whether row i holds the value of ordinal i, for every row: writing is then a direct index.
  constexpr bool EmOrdem() const { return FEmOrdem; }

  // The table of string_view rows these were made from (for compile-time use: a selection of
  // rows to make a smaller compact table of).
  constexpr TTabelaCodigos<E, N> Expandida() const {
    Linha linhas[N]{};
    for (std::size_t i = 0; i < N; ++i) linhas[i] = Linhas()[i];
    return TTabelaCodigos<E, N>(Tipo(), linhas);
  }

  constexpr TVistaTabelaCodigos<E> Vista() const {
    return TVistaTabelaCodigos<E>(FPosicoes.data(), N, FTexto.data(), FTamanhoTipo, FEmOrdem);
  }

  // The code written for the value; empty for a value no row holds.
  std::string Codigo(E valor) const { return Vista().Codigo(valor); }
  // The printable description of the value; empty for a value no row holds.
  std::string Descricao(E valor) const { return Vista().Descricao(valor); }
  // Strict reading: the value of the first row whose code is exactly the text; raises otherwise.
  E Valor(std::string_view texto) const { return Vista().Valor(texto); }
  // Lenient reading: the value of the last row whose code matches ignoring letter case, ok true;
  // else the first row's value, ok false.
  E Valor(bool& ok, std::string_view texto) const { return Vista().Valor(ok, texto); }

 private:
  std::array<detail::TPosicaoCodigo<E>, N> FPosicoes{};
  std::array<char, T == 0 ? 1 : T> FTexto{};
  std::uint16_t FTamanhoTipo = 0;
  bool FEmOrdem = true;
};

// The compact table of the code table the lambda returns (a lambda without captures, so its
// table is known at compile time and the texts' size can be taken from it).
template <class Fonte>
constexpr auto TabelaCompacta(Fonte) {
  constexpr auto tabela = Fonte{}();
  using E = std::remove_cvref_t<decltype(tabela.Linhas()[0].valor)>;
  constexpr std::size_t n = tabela.Linhas().size();
  constexpr std::size_t t = detail::TamanhoDosTextos(tabela);
  static_assert(detail::MesmasLinhas(tabela, TTabelaCodigosCompacta<E, n, t>(tabela)),
                "the compact table must hold the rows it was made from");
  return TTabelaCodigosCompacta<E, n, t>(tabela);
}

}  // namespace orvo::dfe
