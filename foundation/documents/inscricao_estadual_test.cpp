// foundation/documents/inscricao_estadual_test.cpp
//
// Every state's check digits are computed here the way the state describes them (weights from
// the number's first digit, modulus, what 10 and 11 become), independently of the engine's
// field-position table, and a run of generated numbers must pass; the same numbers with a
// wrong check digit, a wrong length or a wrong fixed digit must fail.
#include "foundation/documents/inscricao_estadual.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvo::foundation {
namespace {

struct Resultado {
  std::string mensagem, digito, documento;
};

Resultado Validar(std::string documento, std::string_view uf, bool ajustar = false, bool exibir = false) {
  Resultado r;
  validar_inscricao_estadual(documento, uf, ajustar, exibir, r.mensagem, r.digito);
  r.documento = documento;
  return r;
}

std::string Erro(const std::string& documento, std::string_view uf) { return Validar(documento, uf).mensagem; }

// ---- The states' rules, written from their descriptions -------------------------------

int Soma(std::string_view digitos, const std::vector<int>& pesos) {
  int soma = 0;
  for (size_t i = 0; i < pesos.size(); ++i) soma += (digitos[i] - '0') * pesos[i];
  return soma;
}

// 11 minus the remainder by 11; 10 and 11 replaced.
char Modulo11(int soma, int para10 = 0, int para11 = 0) {
  int d = 11 - soma % 11;
  if (d == 10) d = para10;
  if (d == 11) d = para11;
  return static_cast<char>('0' + d);
}

const std::vector<int> k9a2 = {9, 8, 7, 6, 5, 4, 3, 2};

std::string ComDigito(std::string n, const std::vector<int>& pesos, int para10 = 0, int para11 = 0) {
  return n + Modulo11(Soma(n, pesos), para10, para11);
}

// The remainder itself (times ten first) by 11, 10 counting 0: AL and RN.
std::string ComRestoDoDecuplo(std::string n, const std::vector<int>& pesos) {
  const int r = Soma(n, pesos) * 10 % 11;
  return n + static_cast<char>('0' + (r == 10 ? 0 : r));
}

// A deterministic run of digits.
class Digitos {
 public:
  std::string operator()(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
      s += static_cast<char>('0' + (estado_ >> 33) % 10);
    }
    return s;
  }
  char Um(std::string_view escolhas) { return escolhas[(*this)(1)[0] % escolhas.size()]; }

 private:
  uint64_t estado_ = 20240501;
};

struct Estado {
  const char* uf;
  std::function<std::string(Digitos&)> gerar;
  // Positions of the first and second check digits, counted from 0 (-1: none).
  int primeiro, segundo;
  // A fixed position and a character it can never hold (-1: none).
  int fixo;
  char errado;
};

std::string AP(Digitos& g) {
  // Numbers below, within and above the middle band, in turn.
  static int vez = 0;
  const char* faixas[] = {"0301", "03017", "03018", "030190", "0302", "0399"};
  std::string n = faixas[vez++ % 6];
  n += g(static_cast<int>(8 - n.size()));
  int p = 0, para11 = 0;
  if (n < "03017001") {
    p = 5;
  } else if (n <= "03019022") {
    p = 9;
    para11 = 1;
  }
  return n + Modulo11(Soma(n, k9a2) + p, 0, para11);
}

std::string BA(Digitos& g) {
  const std::string n = g(7);
  const int m = std::string_view("0123458").find(n[1]) != std::string_view::npos ? 10 : 11;
  const auto digito = [m](int soma) {
    const int d = m - soma % m;
    return static_cast<char>('0' + (d >= 10 ? 0 : d));
  };
  const char x = digito(Soma(n, {8, 7, 6, 5, 4, 3, 2}));
  const char y = digito(Soma(n + x, {9, 8, 7, 6, 5, 4, 3, 2}));
  return n + y + x;
}

std::string GO(Digitos& g) {
  static int vez = 0;
  const char* prefixos[] = {"10", "11", "20", "25", "29", "101031", "10110", "101199"};
  std::string n = prefixos[vez++ % 8];
  n += g(static_cast<int>(8 - n.size()));
  const bool faixa = n >= "10103105" && n <= "10119997";
  return ComDigito(n, k9a2, faixa ? 1 : 0);
}

std::string MG(Digitos& g) {
  std::string n = g(11);
  const int pesos[] = {1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2};
  int soma = 0;
  for (int i = 0; i < 11; ++i) {
    const int p = (n[i] - '0') * pesos[i];
    soma += p / 10 + p % 10;
  }
  n += static_cast<char>('0' + (10 - soma % 10) % 10);
  return ComDigito(n, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

std::string SP(Digitos& g, bool rural) {
  std::string corpo = g(8);
  const int r1 = Soma(corpo, {1, 3, 4, 5, 6, 7, 8, 10}) % 11;
  corpo += static_cast<char>('0' + r1 % 10);
  if (rural) return "P" + corpo + g(3);
  corpo += g(2);
  const int r2 = Soma(corpo, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  return corpo + static_cast<char>('0' + r2 % 10);
}

const std::vector<Estado>& Estados() {
  static const std::vector<Estado> estados = {
      {"AC", [](Digitos& g) { return ComDigito("01" + g(6), k9a2); }, 8, -1, 1, '2'},
      {"AC",
       [](Digitos& g) {
         return ComDigito(ComDigito("01" + g(9), {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}),
                          {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
       },
       11, 12, 0, '1'},
      {"AL", [](Digitos& g) { return ComRestoDoDecuplo("24" + g(6), k9a2); }, 8, -1, 1, '5'},
      {"AP", AP, 8, -1, 1, '4'},
      {"AM", [](Digitos& g) { return ComDigito(g(8), k9a2); }, 8, -1, -1, 0},
      {"BA", BA, 8, 7, -1, 0},
      {"CE", [](Digitos& g) { return ComDigito("0" + g(7), k9a2); }, 8, -1, 0, '1'},
      {"DF",
       [](Digitos& g) {
         std::string n = std::string("0") + g.Um("78") + g(9);
         return ComDigito(ComDigito(n, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
       },
       11, 12, 1, '9'},
      {"ES", [](Digitos& g) { return ComDigito(g(8), k9a2); }, 8, -1, -1, 0},
      {"GO", GO, 8, -1, 0, '3'},
      {"MA", [](Digitos& g) { return ComDigito("12" + g(6), k9a2); }, 8, -1, 0, '2'},
      {"MT", [](Digitos& g) { return ComDigito(g(10), {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}); }, 10, -1, -1, 0},
      {"MS",
       [](Digitos& g) { return ComDigito(std::string(1, g.Um("25")) + g.Um("08") + g(6), k9a2); }, 8, -1, 1, '1'},
      {"MG", MG, 11, 12, -1, 0},
      {"PA",
       [](Digitos& g) { return ComDigito(std::string(1, g.Um("17")) + g.Um("56789") + g(6), k9a2); }, 8, -1, 0,
       '2'},
      {"PB", [](Digitos& g) { return ComDigito("16" + g(6), k9a2); }, 8, -1, 1, '5'},
      {"PR",
       [](Digitos& g) { return ComDigito(ComDigito(g(8), {3, 2, 7, 6, 5, 4, 3, 2}), {4, 3, 2, 7, 6, 5, 4, 3, 2}); }, 8,
       9, -1, 0},
      {"PE",
       [](Digitos& g) {
         return ComDigito("18" + std::string(1, g.Um("123456789")) + g(10), {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2},
                          0, 1);
       },
       13, -1, 2, '0'},
      {"PE", [](Digitos& g) { return ComDigito(ComDigito(g(7), {8, 7, 6, 5, 4, 3, 2}), k9a2); }, 7, 8, -1, 0},
      {"PI", [](Digitos& g) { return ComDigito("19" + g(6), k9a2); }, 8, -1, 1, '8'},
      {"RJ",
       [](Digitos& g) { return ComDigito(std::string(1, g.Um("1789")) + g(6), {2, 7, 6, 5, 4, 3, 2}); }, 7, -1, 0,
       '2'},
      {"RN", [](Digitos& g) { return ComRestoDoDecuplo("20" + g(6), k9a2); }, 8, -1, 1, '1'},
      {"RN", [](Digitos& g) { return ComRestoDoDecuplo("20" + g(7), {10, 9, 8, 7, 6, 5, 4, 3, 2}); }, 9, -1, 0, '3'},
      {"RS", [](Digitos& g) { return ComDigito(g(9), {2, 9, 8, 7, 6, 5, 4, 3, 2}); }, 9, -1, -1, 0},
      {"RO",
       [](Digitos& g) {
         return ComDigito(std::string(1, g.Um("123456789")) + g(7), {0, 0, 0, 6, 5, 4, 3, 2}, 0, 1);
       },
       8, -1, 0, '0'},
      {"RO", [](Digitos& g) { return ComDigito(g(13), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, 0, 1); }, 13, -1, -1,
       0},
      {"RR",
       [](Digitos& g) {
         const std::string n = "24" + g(6);
         return n + static_cast<char>('0' + Soma(n, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
       },
       8, -1, 0, '1'},
      {"SC", [](Digitos& g) { return ComDigito(g(8), k9a2); }, 8, -1, -1, 0},
      {"SE", [](Digitos& g) { return ComDigito(g(8), k9a2); }, 8, -1, -1, 0},
      {"SP", [](Digitos& g) { return SP(g, false); }, 8, 11, -1, 0},
      {"SP", [](Digitos& g) { return SP(g, true); }, 9, -1, -1, 0},
      {"TO",
       [](Digitos& g) {
         return ComDigito(std::string("29") + g.Um("09") + g.Um("1239") + g(6), {9, 8, 0, 0, 7, 6, 5, 4, 3, 2});
       },
       10, -1, 3, '4'},
      {"TO", [](Digitos& g) { return ComDigito(g(8), k9a2); }, 8, -1, -1, 0},
  };
  return estados;
}

TEST(InscricaoEstadual, GeneratedNumbersOfEveryState) {
  Digitos g;
  for (const auto& estado : Estados()) {
    for (int vez = 0; vez < 60; ++vez) {
      const std::string valido = estado.gerar(g);
      const std::string caso = std::string(estado.uf) + " " + valido;
      const Resultado r = Validar(valido, estado.uf);
      EXPECT_EQ(r.mensagem, "") << caso;
      EXPECT_EQ(r.documento, valido) << caso;
      const int ultimo = estado.segundo >= 0 ? estado.segundo : estado.primeiro;
      EXPECT_EQ(r.digito, std::string(1, valido[ultimo])) << caso;

      const std::string prefixo = std::string("Insc.Estadual inválida para ") + estado.uf + " ";
      for (int posicao : {estado.primeiro, estado.segundo}) {
        if (posicao < 0) continue;
        std::string errado = valido;
        errado[posicao] = static_cast<char>('0' + (errado[posicao] - '0' + 1 + vez % 9) % 10);
        const Resultado e = Validar(errado, estado.uf, false, true);
        EXPECT_EQ(e.mensagem, prefixo + "Dígito verificador inválido... Calculado: " + valido[posicao]) << caso;
        EXPECT_EQ(e.digito, std::string(1, valido[posicao])) << caso;
      }
      if (estado.fixo >= 0) {
        std::string errado = valido;
        errado[estado.fixo] = estado.errado;
        EXPECT_TRUE(Erro(errado, estado.uf).starts_with(prefixo + "Dígito " + std::to_string(estado.fixo + 1) +
                                                         " deveria ser "))
            << caso << " " << Erro(errado, estado.uf);
      }
    }
  }
}

TEST(InscricaoEstadual, LengthOfEveryState) {
  Digitos g;
  for (const auto& estado : Estados()) {
    const std::string valido = estado.gerar(g);
    // A 10-digit RN number is the newer form of the state.
    if (std::string_view(estado.uf) == "RN" && valido.size() == 9) continue;
    const std::string longo = valido + "0";
    const std::string erro = Erro(longo, estado.uf);
    const std::string inicio =
        std::string("Insc.Estadual inválida para ") + estado.uf + " Tamanho inválido: Esperado ";
    const std::string fim = "caracteres, mas foram digitados somente " + std::to_string(longo.size()) + " caracteres.";
    EXPECT_TRUE(erro.starts_with(inicio) && erro.ends_with(fim)) << estado.uf << " " << longo << ": " << erro;
  }
}

TEST(InscricaoEstadual, ExamplesAndMessages) {
  struct {
    const char* documento;
    const char* uf;
    const char* mensagem;
  } casos[] = {
      {"110042490114", "SP", ""},
      {"P011004243002", "SP", ""},
      {"0623079040081", "MG", ""},
      {"181001000000049", "PE", "Insc.Estadual inválida para PE Tamanho inválido: Esperado 9 caracteres, mas foram "
                                "digitados somente 15 caracteres."},
      {"18100100000049", "PE", ""},
      {"ISENTO", "SP", ""},
      {"ISENTO", "", ""},
      {"ISENTO", "xx", ""},
      {"11004249011", "SP",
       "Insc.Estadual inválida para SP Tamanho inválido: Esperado 12 caracteres, mas foram digitados somente 11 "
       "caracteres."},
      {"0912345678901", "DF", "Insc.Estadual inválida para DF Dígito 2 deveria ser 7,8 "},
      {"110042490114", "", "Informe a UF no campo Complemento"},
      {"110042490114", "sp", "UF inválido: sp"},
      {"110042490114", "XX", "UF inválido: XX"},
      {"110042490114", "SP ", "UF inválido: SP "},
      {"1", "SP", "Caracteres inválidos na Inscrição Estadual"},
      {"", "SP", "Caracteres inválidos na Inscrição Estadual"},
      {"A10042490114", "SP", "Caracteres inválidos na Inscrição Estadual"},
      {"1100424901P4", "SP", "Caracteres inválidos na Inscrição Estadual"},
      {"110042490114", "EX",
       "Insc.Estadual inválida para EX Tamanho inválido: Esperado 0 caracteres, mas foram digitados somente 12 "
       "caracteres."},
      {"P110042490114", "RJ",
       "Insc.Estadual inválida para RJ Tamanho inválido: Esperado 8 caracteres, mas foram digitados somente 13 "
       "caracteres."},
      {"P1004249", "RJ", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
      {"110042490115", "SP", "Insc.Estadual inválida para SP Dígito verificador inválido."},
      // RO's first position is a range.
      {"012345678", "RO", "Insc.Estadual inválida para RO Dígito 1 deveria ser 1-9 "},
      // GO: a computed 10 counts 1 within 101031050..101199979, 0 elsewhere.
      {"101031051", "GO", ""},
      {"101031050", "GO", "Insc.Estadual inválida para GO Dígito verificador inválido."},
      {"102000000", "GO", ""},
      {"102000001", "GO", "Insc.Estadual inválida para GO Dígito verificador inválido."},
      // GO checks its prefix apart: the message stays when nothing else fails...
      {"301234560", "GO", "Insc.Estadual inválida para GO Dígito 1 deveria ser 1,2 "},
      {"123456789", "GO", "Insc.Estadual inválida para GO Prefixo IE Inválido 10 ou 11 / 20 a 29"},
      // ...and gives way to a later failure.
      {"123456780", "GO", "Insc.Estadual inválida para GO Dígito verificador inválido."},
  };
  for (const auto& c : casos) EXPECT_EQ(Erro(c.documento, c.uf), c.mensagem) << c.uf << " " << c.documento;
}

TEST(InscricaoEstadual, StatesThatFillShortNumbers) {
  // BA fills to 9 before anything else: 123456-63 is 012345663.
  Resultado r = Validar("12345663", "BA");
  EXPECT_EQ(r.mensagem, "");
  EXPECT_EQ(r.documento, "012345663");
  // MT fills a 9-digit number to 11.
  Digitos g;
  const std::string mt = ComDigito("00" + g(8), {3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  r = Validar(mt.substr(2), "MT");
  EXPECT_EQ(r.mensagem, "") << mt;
  EXPECT_EQ(r.documento, mt);
  // A 10-digit MT number is not filled.
  EXPECT_TRUE(Erro(mt.substr(1), "MT").find("Esperado 11 caracteres, mas foram digitados somente 10") !=
              std::string::npos);
}

TEST(InscricaoEstadual, AjustarTamanho) {
  // Filled to the state's length...
  Resultado r = Validar("10042490114", "SP", true);
  EXPECT_EQ(r.documento, "010042490114");
  EXPECT_TRUE(r.mensagem.find("Dígito verificador inválido.") != std::string::npos) << r.mensagem;
  // ...or cut to its first characters.
  r = Validar("1100424901149", "SP", true);
  EXPECT_EQ(r.documento, "110042490114");
  EXPECT_EQ(r.mensagem, "");
  // A 7-digit RJ number gets a leading 0, which the first position of RJ does not allow.
  r = Validar("1234567", "RJ", true);
  EXPECT_EQ(r.documento, "01234567");
  EXPECT_EQ(r.mensagem, "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 ");
  // Abroad has no length to fill to: the number is left as typed.
  r = Validar("123", "EX", true);
  EXPECT_EQ(r.documento, "123");
  EXPECT_EQ(r.mensagem,
            "Insc.Estadual inválida para EX Tamanho inválido: Esperado 0 caracteres, mas foram digitados somente 3 "
            "caracteres.");
}

TEST(InscricaoEstadual, APAddsByBand) {
  // Weighted sums with 9..2: 03000000 gives 24, 03017001 gives 67, 03019022 gives 85,
  // 03019023 gives 87; below the band 5 is added, within it 9 (and 11 counts 1), above nothing.
  const char* validos[] = {
      "030000004",  // 29 mod 11 = 7 → 4
      "030170011",  // 76 mod 11 = 10 → 1
      "030190225",  // 94 mod 11 = 6 → 5
      "030190231",  // 87 mod 11 = 10 → 1
      "030170071",  // within the band, a computed 11 counts 1
      "030170020",  // a computed 10 counts 0
  };
  for (const char* v : validos) EXPECT_EQ(Erro(v, "AP"), "") << v;
}

}  // namespace
}  // namespace orvo::foundation
