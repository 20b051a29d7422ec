// dfe/tabela_codigos.h — the code tables of the fiscal enumerations. Each enumeration has one
// list of rows (value, the code the layouts write for it, its printable description), and every
// conversion of that enumeration reads the same list, so a code can never drift away from its
// value. Every document family writes its code tables this way, and the two converters of an
// enumeration as one row over its table (ORVO_CONVERSAO_LENIENTE, ORVO_CONVERSAO_ESTRITA below).
//
// Writing: Codigo(valor) and Descricao(valor) read the row of the value (the row at the value's
// ordinal when the rows are in value order, else the last row holding the value); a value no
// row holds gives the empty text.
// Reading, two ways:
// - strict, Valor(texto): the first row whose code equals the text exactly (letter case counts,
//   nothing is trimmed, the empty text equals an empty code); any other text raises
//   foundation::EOrvoConversaoEnumeradoException "Valor string inválido para <type>: <text>".
// - lenient, Valor(ok, texto): the last row whose code equals the text ignoring letter case
//   (accented letters match their other case), with ok true; without one, the first row's value
//   with ok false. It never raises.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvo::dfe {

// One row of a code table. A value may have several rows (two codes read as the same value) and
// a code may be empty (the value written as no code).
template <class E>
struct TLinhaCodigo {
  E valor;
  std::string_view codigo;
  std::string_view descricao{};
};

namespace detail {

// Whether two texts are equal ignoring letter case (accented letters match their other case).
bool MesmoTextoSemCaixa(std::string_view a, std::string_view b);

// The same test, with the usual case answered here: a change of case keeps the byte length,
// so texts of other lengths differ, and ASCII codes are compared byte by byte; a text with
// other letters goes to MesmoTextoSemCaixa.
inline bool MesmoCodigoSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if ((x | y) >= 0x80) return MesmoTextoSemCaixa(a, b);
    if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
  }
  return true;
}

// Raises foundation::EOrvoConversaoEnumeradoException "Valor string inválido para <tipo>: <texto>".
[[noreturn]] void CodigoInvalido(std::string_view tipo, std::string_view texto);

template <class E>
constexpr std::size_t Ordinal(E valor) {
  return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(valor));
}

// Position of the first (or last) of n entries whose code, codigo(i), equals the text ignoring
// letter case; -1 when none does. The last one is searched from the end.
template <class CodigoEm>
std::ptrdiff_t PosicaoDoCodigo(std::string_view texto, std::size_t n, CodigoEm codigo, bool ultima) {
  if (ultima) {
    for (std::size_t i = n; i-- > 0;)
      if (MesmoCodigoSemCaixa(texto, codigo(i))) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (MesmoCodigoSemCaixa(texto, codigo(i))) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// The value at a found position with ok true; at no position, the first entry's value with ok
// false (a value-initialised one when there are no entries).
template <class ValorEm>
auto ValorNaPosicao(bool& ok, std::ptrdiff_t posicao, std::size_t n, ValorEm valor) {
  using E = std::decay_t<decltype(valor(std::size_t{}))>;
  ok = posicao >= 0;
  if (n == 0) return E{};
  return valor(ok ? static_cast<std::size_t>(posicao) : 0);
}

// Position of the last of n entries whose value, valor(i), is the given one; -1 when none.
template <class E, class ValorEm>
std::ptrdiff_t PosicaoDoUltimoValor(E procurado, std::size_t n, ValorEm valor) {
  for (std::size_t i = n; i-- > 0;)
    if (valor(i) == procurado) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

}  // namespace detail

// A code table of N rows of the enumeration E, named by the enumeration's type name (the name
// the strict reading's message gives). Built at compile time with TabelaDeCodigos.
template <class E, std::size_t N>
class TTabelaCodigos {
 public:
  using Enumeracao = E;
  using Linha = TLinhaCodigo<E>;

  constexpr TTabelaCodigos(std::string_view tipo, const Linha (&linhas)[N]) : FTipo(tipo) {
    for (std::size_t i = 0; i < N; ++i) {
      FLinhas[i] = linhas[i];
      FEmOrdem = FEmOrdem && detail::Ordinal(linhas[i].valor) == i;
    }
  }

  constexpr std::string_view Tipo() const { return FTipo; }
  constexpr const std::array<Linha, N>& Linhas() const { return FLinhas; }
  // Whether row i holds the value of ordinal i, for every row: writing is then a direct index.
  constexpr bool EmOrdem() const { return FEmOrdem; }

  // The code written for the value; empty for a value no row holds.
  std::string Codigo(E valor) const {
    const Linha* linha = LinhaDoValor(valor);
    return linha ? std::string(linha->codigo) : std::string();
  }

  // The printable description of the value; empty for a value no row holds.
  std::string Descricao(E valor) const {
    const Linha* linha = LinhaDoValor(valor);
    return linha ? std::string(linha->descricao) : std::string();
  }

  // Strict reading: the value of the first row whose code is exactly the text; raises otherwise.
  E Valor(std::string_view texto) const {
    for (const Linha& linha : FLinhas)
      if (linha.codigo == texto) return linha.valor;
    detail::CodigoInvalido(FTipo, texto);
  }

  // Lenient reading: the value of the last row whose code matches ignoring letter case, ok true;
  // else the first row's value, ok false.
  E Valor(bool& ok, std::string_view texto) const {
    const auto posicao = detail::PosicaoDoCodigo(
        texto, N, [this](std::size_t i) { return FLinhas[i].codigo; }, true);
    return detail::ValorNaPosicao(ok, posicao, N, [this](std::size_t i) { return FLinhas[i].valor; });
  }

  // The M rows, in table order, whose value the predicate accepts: a smaller table of the same
  // enumeration (an older layout that knows fewer values). M must be their exact count.
  template <std::size_t M, class Predicado>
  constexpr TTabelaCodigos<E, M> Selecao(Predicado aceita) const {
    Linha linhas[M]{};
    std::size_t m = 0;
    for (const Linha& linha : FLinhas)
      if (aceita(linha.valor)) {
        if (m == M) throw "a seleção tem mais linhas que o tamanho dado";  // fails the compilation
        linhas[m++] = linha;
      }
    if (m != M) throw "a seleção tem menos linhas que o tamanho dado";  // fails the compilation
    return TTabelaCodigos<E, M>(FTipo, linhas);
  }

 private:
  constexpr const Linha* LinhaDoValor(E valor) const {
    if (FEmOrdem) {
      const std::size_t i = detail::Ordinal(valor);
      return i < N ? &FLinhas[i] : nullptr;
    }
    const auto i = detail::PosicaoDoUltimoValor(valor, N, [this](std::size_t j) { return FLinhas[j].valor; });
    return i >= 0 ? &FLinhas[static_cast<std::size_t>(i)] : nullptr;
  }

  std::string_view FTipo;
  std::array<Linha, N> FLinhas{};
  bool FEmOrdem = true;
};

// The table of the enumeration E named `tipo`, with the rows as listed (their count gives N):
//   inline constexpr auto kModal = TabelaDeCodigos<TModal>("TModal", {
//       {TModal::mdRodoviario, "01", "RODOVIÁRIO"}, ...});
template <class E, std::size_t N>
constexpr TTabelaCodigos<E, N> TabelaDeCodigos(std::string_view tipo, const TLinhaCodigo<E> (&linhas)[N]) {
  return TTabelaCodigos<E, N>(tipo, linhas);
}

// The enumeration of a code table (of either form).
template <class Tabela>
using EnumeracaoDaTabela = typename std::remove_cvref_t<Tabela>::Enumeracao;

}  // namespace orvo::dfe

// The converters of an enumeration, both directions made from its one code table: a conversion
// unit writes one line an enumeration, naming the table and the two functions its header
// declares, so no pair of hand-written functions can read different tables.
//   ORVO_CONVERSAO_LENIENTE(kModal, ModalParaCodigo, CodigoParaModal)
// defines `std::string ModalParaCodigo(TModal valor)`, the code of the value (Codigo), and
// `TModal CodigoParaModal(bool& ok, std::string_view texto)`, the lenient reading (Valor(ok, texto));
//   ORVO_CONVERSAO_ESTRITA(kModal, ModalParaTexto, TextoParaModal)
// defines the same writer and `TModal TextoParaModal(std::string_view texto)`, the strict reading
// (Valor(texto), which raises on a text no row holds). Written at namespace scope, after the table.
#define ORVO_CONVERSAO_LENIENTE(tabela, ParaTexto, ParaValor)                                     \
  ORVO_CONVERSAO_ESCRITA_(tabela, ParaTexto)                                                     \
  ::orvo::dfe::EnumeracaoDaTabela<decltype(tabela)> ParaValor(bool& ok, std::string_view texto) { \
    return tabela.Valor(ok, texto);                                                              \
  }
#define ORVO_CONVERSAO_ESTRITA(tabela, ParaTexto, ParaValor)                                \
  ORVO_CONVERSAO_ESCRITA_(tabela, ParaTexto)                                                \
  ::orvo::dfe::EnumeracaoDaTabela<decltype(tabela)> ParaValor(std::string_view texto) {      \
    return tabela.Valor(texto);                                                             \
  }
// (the writer both make)
#define ORVO_CONVERSAO_ESCRITA_(tabela, ParaTexto)                                      \
  std::string ParaTexto(::orvo::dfe::EnumeracaoDaTabela<decltype(tabela)> valor) {       \
    return tabela.Codigo(valor);                                                        \
  }
