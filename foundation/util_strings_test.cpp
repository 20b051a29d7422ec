#include "foundation/util_strings.h"

#include <gtest/gtest.h>

#include "platform/rtl/string_list.h"

namespace orvo::foundation {
namespace {

TEST(Preenchimento, FillsAndCutsKeepingTheFirstCharacters) {
  struct {
    const char* nome;
    std::string resultado;
    const char* esperado;
  } casos[] = {
      {"direita curta", CompletarADireita("ab", 5, U'*'), "ab***"},
      {"direita longa", CompletarADireita("abcdef", 3, U'*'), "abc"},
      {"direita igual", CompletarADireita("abc", 3, U'*'), "abc"},
      {"direita largura 0", CompletarADireita("abc", 0, U'*'), ""},
      {"direita largura negativa", CompletarADireita("abc", -2, U'*'), ""},
      {"direita vazio", CompletarADireita("", 2, U'-'), "--"},
      {"esquerda curta", CompletarAEsquerda("12", 5, U'0'), "00012"},
      {"esquerda longa corta à direita", CompletarAEsquerda("12345", 3, U'0'), "123"},
      {"centro lacuna ímpar", CompletarAoCentro("ab", 7, U'*'), "**ab***"},
      {"centro lacuna par", CompletarAoCentro("ab", 6, U'*'), "**ab**"},
      {"centro longo", CompletarAoCentro("abcdef", 4, U'*'), "abcd"},
      {"acentos contam um caractere", CompletarADireita("Ação", 6, U'.'), "Ação.."},
      {"corte no meio de acentos", CompletarADireita("çãéíóú", 3, U'.'), "çãé"},
      {"preenchimento acentuado", CompletarAEsquerda("x", 3, U'é'), "ééx"},
      {"zeros aparam antes", PreencherComZeros(" 7 ", 3), "007"},
      {"zeros de 12 entre brancos", PreencherComZeros("  12  ", 5), "00012"},
      {"zeros cortam à direita", PreencherComZeros("123456", 4), "1234"},
      {"compat", CompletarAEsquerdaCompat("9", 2, U'0'), "09"},
      {"espaços", TextoDeEspacos(3), "   "},
      {"espaços negativos", TextoDeEspacos(-1), ""},
      {"primeiros", PrimeirosCaracteres("Ação", 2), "Aç"},
      {"primeiros mais que o texto", PrimeirosCaracteres("ab", 9), "ab"},
      {"primeiros zero", PrimeirosCaracteres("ab", 0), ""},
      {"últimos", UltimosCaracteres("Ação", 2), "ão"},
      {"últimos mais que o texto", UltimosCaracteres("ab", 9), "ab"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.resultado, c.esperado) << c.nome;
  EXPECT_EQ(TamanhoDoTexto("Ação"), 4);
  EXPECT_EQ(CaractereDoByte(0xE7), U'ç');
}

TEST(Preenchimento, JustifiesAtTheSeparators) {
  EXPECT_EQ(JustificarNosSeparadores("Total|12,50", 20), "Total          12,50");
  // Five spare places over two separators: the left one gets two, the right one three.
  EXPECT_EQ(JustificarNosSeparadores("a|b|c", 8), "a  b   c");
  EXPECT_EQ(JustificarNosSeparadores("sem separador", 15), "sem separador  ");
  EXPECT_EQ(JustificarNosSeparadores("  Item|1,00  ", 12), "Item    1,00");
  // Cut to the width first.
  EXPECT_EQ(JustificarNosSeparadores("Descrição longa|9,99", 10), "Descrição ");
  // A separator equal to the fill character: the inserted blanks are not taken for separators.
  EXPECT_EQ(JustificarNosSeparadores("a b", 6, " ", true, U' '), "a    b");
  EXPECT_EQ(JustificarNosSeparadores("Qtd|3", 8, "|", true, U'.'), "Qtd....3");
}

TEST(Filtros, KeepTheirClassOfCharacters) {
  struct {
    const char* nome;
    std::string resultado;
    const char* esperado;
  } casos[] = {
      {"CNPJ formatado", FiltrarDigitos("12.345.678/0001-95"), "12345678000195"},
      {"acentos e dígitos largos", FiltrarDigitos("1é２3"), "13"},
      {"vazio", FiltrarDigitos(""), ""},
      {"compat", FiltrarDigitosCompat("a1b2"), "12"},
      {"letras ASCII apenas", FiltrarLetras("Ação 12 b"), "Aob"},
      {"letras e dígitos", FiltrarLetrasEDigitos("R$ 1,5-X"), "R15X"},
      {"alfanumérico maiúsculo", AlfanumericoMaiusculo("ab-12 çz"), "AB12Z"},
      {"pontuação", RemoverPontuacao("(11) 3.4/5-6,7;x"), "1134567;x"},
      {"zeros 000", RemoverZerosIniciais("000"), "0"},
      {"zeros 0000", RemoverZerosIniciais("0000"), "0"},
      {"zeros 0012", RemoverZerosIniciais("0012"), "12"},
      {"zeros vazio", RemoverZerosIniciais(""), ""},
      {"zeros no meio ficam", RemoverZerosIniciais("00102"), "102"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.resultado, c.esperado) << c.nome;

  TConjuntoDeBytes conjunto;
  for (unsigned char c : std::string("0123456789")) conjunto.set(c);
  conjunto.set(0xE9);  // é
  EXPECT_EQ(FiltrarPorConjunto("a1é2€ê", conjunto), "1é2");
  EXPECT_EQ(FiltrarPorConjunto("x9y", conjunto), "9");
}

TEST(Testes, CharacterAndWholeTextClasses) {
  EXPECT_TRUE(EhDigito(U'7'));
  EXPECT_FALSE(EhDigito(U'٧'));
  EXPECT_TRUE(EhLetra(U'z'));
  EXPECT_FALSE(EhLetra(U'é'));
  EXPECT_TRUE(EhLetraOuDigito(U'Q'));
  EXPECT_TRUE(EhDigitoHexa(U'f'));
  EXPECT_FALSE(EhDigitoHexa(U'g'));
  EXPECT_TRUE(EhCaractereBase64(U'/'));
  EXPECT_FALSE(EhCaractereBase64(U'='));

  EXPECT_FALSE(ContemSoDigitos(""));
  EXPECT_TRUE(ContemSoDigitos("0123"));
  EXPECT_FALSE(ContemSoDigitos("12a"));
  EXPECT_TRUE(ContemSoLetras(""));
  EXPECT_FALSE(ContemSoLetras("ação"));
  EXPECT_TRUE(ContemSoLetrasEDigitos(""));
  EXPECT_TRUE(ContemSoLetrasEDigitos("abc123"));
  EXPECT_TRUE(ContemSoHexa(""));
  EXPECT_TRUE(ContemSoHexa("0aF9"));
  EXPECT_FALSE(ContemSoHexa("0aG9"));

  struct {
    const char* texto;
    bool esperado;
  } base64[] = {
      {"", false}, {"ab==", true}, {"a===", false}, {"abc", false}, {"abcd", true},
      {"ab=c", false}, {"ab+/", true}, {"====", false}, {"abc=", true}, {"abcdé", false},
  };
  for (const auto& c : base64) EXPECT_EQ(PareceBase64(c.texto), c.esperado) << c.texto;

  EXPECT_TRUE(TextoEstaEm("55", {"55", "65"}));
  EXPECT_FALSE(TextoEstaEm("nfe", {"NFe"}));
  EXPECT_FALSE(TextoEstaEm("x", std::vector<std::string>{}));

  EXPECT_TRUE(ConstaNaListaDeBarras("abc", "|ab|"));
  EXPECT_TRUE(ConstaNaListaDeBarras("x|cd", "|zz|cd|"));
  EXPECT_FALSE(ConstaNaListaDeBarras("xcd", "|cd|"));
  EXPECT_FALSE(ConstaNaListaDeBarras("abc", "||"));
  EXPECT_FALSE(ConstaNaListaDeBarras("abc", ""));
}

TEST(Substituicao, RemovesAndReplaces) {
  EXPECT_EQ(RemoverOcorrencias("ab", "xabyabab"), "xy");
  EXPECT_EQ(RemoverOcorrencias("", "abc"), "abc");
  // Longest first; the join at the same place is removed too.
  EXPECT_EQ(RemoverVariasOcorrencias("xaabbx", {"ab"}), "xabx");
  EXPECT_EQ(RemoverVariasOcorrencias("xaabby", {"b", "ab"}), "xay");
  EXPECT_EQ(RemoverVariasOcorrencias("x<<a>>y", {"<a>", "<>"}), "xy");
  EXPECT_EQ(CompactarEspacos("  a   b  c  "), "a b c");
  EXPECT_EQ(RemoverTerminador("linha\r\n"), "linha");
  EXPECT_EQ(RemoverTerminador("linha\n"), "linha\n");
  EXPECT_EQ(RemoverTerminador("a;", ";"), "a");
  EXPECT_EQ(ValorOuPadrao("", "x"), "x");
  EXPECT_EQ(ValorOuPadrao("  ", "x", true), "x");
  EXPECT_EQ(ValorOuPadrao("  ", "x", false), "  ");
  EXPECT_EQ(ValorOuPadrao(" a ", "x", true), " a ");
}

TEST(Substituicao, FastReplacement) {
  struct {
    const char* texto;
    const char* padrao;
    const char* substituto;
    bool todas;
    bool ignorar;
    const char* esperado;
  } casos[] = {
      {"", "a", "b", true, false, ""},
      {"abcabc", "b", "X", true, false, "aXcaXc"},
      {"abcabc", "b", "X", false, false, "aXcabc"},
      {"abcabc", "bc", "", true, false, "aa"},
      {"abcabc", "c", "xyz", true, false, "abxyzabxyz"},
      {"aaaa", "aa", "b", true, false, "bb"},
      {"AbcaBc", "B", "x", true, true, "Axcaxc"},
      {"AbcaBc", "B", "x", true, false, "Abcaxc"},
      {"Ação AÇÃO", "ção", "cao", true, true, "Acao Acao"},
      {"a.b.c", ".", ",", true, true, "a,b,c"},
      {"abc", "", "x", true, false, "abc"},
      {"abc", "z", "x", true, false, "abc"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(SubstituirTextoRapido(c.texto, c.padrao, c.substituto, c.todas, c.ignorar), c.esperado)
        << c.texto << " / " << c.padrao;
}

TEST(Acentos, GoThroughAnsiAndTheTable) {
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"Ação\tº", "Acao  "},
      {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"},
      {"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", "aaaaaaaceeeeiiiionooooo/0uuuuyby"},
      {"nº 5 ª 30°\u00A0x", "n  5   30  x"},
      {"a\bb\nc\rd\x01", "a\bb\nc\rd "},
      {"preço € Ω", "preco   ?"},  // € is in ANSI (not a letter): blank; Ω is not: "?"
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(RemoverAcentuacao(c.texto), c.esperado) << c.texto;
  EXPECT_EQ(RemoverAcentuacaoCompat("é"), "e");

  EXPECT_EQ(FiltrarPelaPaginaAnsi("Ação € Ω 😀"), "Ação € ? ?");
}

// A long text (a remittance of thousands of lines with one accented name) filters as its pieces
// do, wherever in it the characters ANSI lacks, an accent or a byte that is no UTF-8 fall: the
// plain stretches between them go through in blocks.
TEST(Acentuacao, ALongTextFiltersAsItsPiecesDo) {
  const std::string linha(37, 'x');
  for (const std::string_view peca : {"Ω", "Brasília", "\xE9", "😀", "€"}) {
    for (size_t antes = 0; antes < 18; ++antes) {
      const std::string prefixo = linha.substr(0, antes), resto = linha + "\r\n" + linha;
      EXPECT_EQ(FiltrarPelaPaginaAnsi(prefixo + std::string(peca) + resto + std::string(peca)),
                prefixo + FiltrarPelaPaginaAnsi(peca) + resto + FiltrarPelaPaginaAnsi(peca))
          << peca << " after " << antes;
    }
  }
}

TEST(QuebrasDeLinha, AreNormalised) {
  EXPECT_EQ(TrocarQuebrasDeLinha("a\r\nb\rc", "|"), "a|b|c");
  EXPECT_EQ(TrocarQuebrasDeLinha("a\nb\r\r\nc", "\r\n"), "a\r\nb\r\n\r\nc");
  EXPECT_EQ(TrocarQuebrasDeLinha("a\r\nb", "\n"), "a\nb");
  EXPECT_EQ(TrocarQuebrasDeLinha(" \r\n ", "|"), " \r\n ");
}

TEST(Fatiar, SlicesIntoPrinterLines) {
  struct {
    const char* texto;
    int colunas;
    int maximo;
    bool preencher;
    const char* esperado;
  } casos[] = {
      {"abcdef", 4, 0, false, "abcd\nef\n"},
      {"abcdef", 4, 0, true, "abcd\nef  \n"},
      {"", 4, 0, false, "\n"},
      {"", 4, 0, true, "    \n"},
      {"ab\r\ncd", 4, 0, false, "ab\ncd\n"},
      {"ab\n\ncd", 4, 0, false, "ab\n\ncd\n"},
      {"abcdefghij", 3, 2, false, "abc\ndef\n"},
      {"abc<b>def", 4, 0, false, "abc<b>\ndef\n"},  // the tag is not split
      {"abc</b>x", 5, 0, false, "abc</b>\nx\n"},
      {"abc<b>def", 4, 0, true, "abc<\ndef \n"},  // a line lengthened by the tag is cut back
      {"Ação ok", 4, 0, false, "Ação\n ok\n"},
      {"a\rb", 9, 0, false, "a\rb\n"},
      {"abc", 0, 0, false, "a\nb\nc\n"},  // a width of 0 still ends
  };
  for (const auto& c : casos)
    EXPECT_EQ(FatiarEmLinhas(c.texto, c.colunas, c.maximo, c.preencher), c.esperado) << c.texto << " @" << c.colunas;
}

TEST(Dobrar, WrapsAtWords) {
  struct {
    const char* texto;
    int colunas;
    const char* esperado;
  } casos[] = {
      {"abc def", 4, "abc \r\ndef"},
      {"abc def", 3, "abc \r\ndef"},
      {"abcdefgh", 3, "abc\r\ndef\r\ngh"},
      {"um dois tres", 7, "um dois \r\ntres"},
      {"ab\r\ncd", 10, "ab\r\ncd"},
      {"ab\n\ncd ef", 10, "ab\r\n\r\ncd ef"},
      {"linha\nx", 0, "linha\r\nx"},
      {"Ω ação", 10, "? ação"},
      {"", 5, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(DobrarTextoPorPalavras(c.texto, c.colunas), c.esperado) << c.texto << " @" << c.colunas;
}

TEST(Divisao, SplitsDelimitedText) {
  rtl::TStringList lista;
  lista.Add("já estava");
  EXPECT_EQ(DividirTextoDelimitado("a;;b;", U';', lista), 4);
  ASSERT_EQ(lista.Count(), 5);
  EXPECT_EQ(lista[1], "a");
  EXPECT_EQ(lista[2], "");
  EXPECT_EQ(lista[3], "b");
  EXPECT_EQ(lista[4], "");
  EXPECT_EQ(DividirTextoDelimitado("", U';', lista), 0);

  EXPECT_EQ(SepararEmVetor("x,,y", U','), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_EQ(SepararEmVetor("\"a,\"\"b\", c", U','), (std::vector<std::string>{"a,\"b", " c"}));

  DividirComAspas("a,  \"b, c\",\t d,", lista);
  EXPECT_EQ(std::vector<std::string>(lista.begin(), lista.end()),
            (std::vector<std::string>{"a", "b, c", "d", ""}));
  DividirComAspas("'x''y';z", lista, U'\'', U';');
  EXPECT_EQ(std::vector<std::string>(lista.begin(), lista.end()), (std::vector<std::string>{"x'y", "z"}));

  EXPECT_EQ(DetectarSeparador("a,b;c"), U';');
  EXPECT_EQ(DetectarSeparador("a|b,c"), U',');
  EXPECT_EQ(DetectarSeparador("abc"), U' ');
  EXPECT_EQ(DetectarSeparador("a|b,c", "|,"), U'|');
  EXPECT_EQ(DetectarSeparador("a§b", "§"), U'§');
}

TEST(Busca, FindsMarkersAndOccurrences) {
  EXPECT_EQ(TrechoEntreMarcas("x<a>1</a>", "<a>", "</a>"), "1");
  EXPECT_EQ(TrechoEntreMarcas("x<a>1</a>", "<a>", "</a>", true), "<a>1</a>");
  EXPECT_EQ(TrechoEntreMarcas("x<a>1", "<a>", "</a>"), "");
  EXPECT_EQ(TrechoEntreMarcas("x<a>1", "<a>", "</a>", true), "");
  EXPECT_EQ(TrechoEntreMarcas("x1</a>", "<a>", "</a>"), "");

  EXPECT_EQ(ContarOcorrencias("aaaa", "aa"), 3);
  EXPECT_EQ(ContarOcorrencias("aaaa", ""), 0);
  EXPECT_EQ(UltimaPosicao("aa", "aaaa"), 3);
  EXPECT_EQ(UltimaPosicao("b", "çãb"), 3);  // characters, not bytes
  EXPECT_EQ(UltimaPosicao("", "abc"), 0);
  EXPECT_EQ(UltimaPosicao("z", "abc"), 0);

  EXPECT_EQ(PosicaoDaOcorrencia("aa", "aaaa", 0), 1);
  EXPECT_EQ(PosicaoDaOcorrencia("aa", "aaaa", 1), 1);
  EXPECT_EQ(PosicaoDaOcorrencia("aa", "aaaa", 3), 3);
  EXPECT_EQ(PosicaoDaOcorrencia("aa", "aaaa", 4), 0);
  EXPECT_EQ(PosicaoDaOcorrencia("", "aaaa", 1), 0);

  EXPECT_EQ(PosicaoAnsiDesde("b", "abcb", 1), 2);
  EXPECT_EQ(PosicaoAnsiDesde("b", "abcb", 3), 4);
  EXPECT_EQ(PosicaoAnsiDesde("b", "abcb", 5), 0);
  EXPECT_EQ(PosicaoAnsiDesde("b", "abcb", 0), 0);
}

}  // namespace
}  // namespace orvo::foundation
