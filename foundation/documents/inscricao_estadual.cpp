// foundation/documents/inscricao_estadual.cpp — the state registration rules.
//
// The number is right-aligned in a field of 14 positions. A state's record gives the pattern
// every position must match and, for each check digit, the row of weights by field position,
// the modulus and flags for the variations between states:
//   "A" adds the tens of each product to the sum (the digit sum of the products),
//   "B" multiplies the sum by 10 (when there is no "A"),
//   "C" adds 5 + 4 × (value for 11) to the sum (when there is neither "A" nor "B"),
//   "E" makes the digit the modulus minus the remainder, instead of the remainder ("D").
#include "foundation/documents/inscricao_estadual.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvo::foundation {

namespace {

constexpr int kCampo = 14;

// What one position of the field may hold, classified once when the tables are built.
enum class TipoDePadrao : uint8_t { Branco, DVX, DVY, Faixa, Lista, Caractere };

constexpr TipoDePadrao classificar(std::string_view padrao) {
  if (padrao.empty()) return TipoDePadrao::Branco;
  if (padrao == "DVX") return TipoDePadrao::DVX;
  if (padrao == "DVY") return TipoDePadrao::DVY;
  if (padrao.size() == 3 && padrao[1] == '-') return TipoDePadrao::Faixa;
  if (padrao.size() == 1) return TipoDePadrao::Caractere;
  return TipoDePadrao::Lista;
}

struct Padrao {
  std::string_view texto;
  TipoDePadrao tipo = TipoDePadrao::Branco;
};
using Mascara = std::array<Padrao, kCampo>;

// The patterns of the number's own positions, from its first character to its last, written
// as blank-separated tokens; "6*0-9" stands for six positions "0-9". The result is
// right-aligned in the field, the positions before the number left empty (they must be blank).
constexpr Mascara montar_mascara(std::string_view tokens) {
  std::array<std::string_view, kCampo> lidos{};
  int n = 0;
  size_t i = 0;
  while (i < tokens.size()) {
    size_t fim = tokens.find(' ', i);
    if (fim == std::string_view::npos) fim = tokens.size();
    std::string_view token = tokens.substr(i, fim - i);
    int repeticoes = 1;
    if (size_t estrela = token.find('*'); estrela != std::string_view::npos) {
      repeticoes = 0;
      for (char c : token.substr(0, estrela)) repeticoes = repeticoes * 10 + (c - '0');
      token = token.substr(estrela + 1);
    }
    for (int r = 0; r < repeticoes; ++r) lidos[n++] = token;
    i = fim + 1;
  }
  Mascara mascara{};
  for (int k = 0; k < n; ++k) mascara[kCampo - n + k] = Padrao{lidos[k], classificar(lidos[k])};
  return mascara;
}

// How one check digit is computed: the flags (see the top of the file), the modulus and the
// row of weights.
struct CalculoDigito {
  constexpr CalculoDigito() = default;
  constexpr CalculoDigito(std::string_view flags, int modulo_, int linha_)
      : modulo(modulo_), linha(linha_), a(tem(flags, 'A')), b(tem(flags, 'B')), c(tem(flags, 'C')),
        e(tem(flags, 'E')) {}
  int modulo = 0;
  int linha = 0;  // 0: no such digit
  bool a = false, b = false, c = false, e = false;

 private:
  static constexpr bool tem(std::string_view flags, char flag) { return flags.find(flag) != std::string_view::npos; }
};

struct Regra {
  int tamanho = 0;
  Mascara mascara{};
  CalculoDigito primeiro{"E", 11, 1};
  CalculoDigito segundo{};
  int valor_para_10 = 0;
  int valor_para_11 = 0;
};

constexpr Regra regra(int tamanho, std::string_view mascara, CalculoDigito primeiro, CalculoDigito segundo = {},
                      int valor_para_10 = 0, int valor_para_11 = 0) {
  return Regra{tamanho, montar_mascara(mascara), primeiro, segundo, valor_para_10, valor_para_11};
}

// Weights by field position 1 to 14 (position 14 holds the number's last character).
constexpr int kPesos[14][kCampo] = {
    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0},   // 1
    {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0, 0},   // 2
    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 0, 2},   // 3
    {0, 0, 0, 0, 0, 0, 0, 0, 6, 5, 4, 3, 2, 0},   // 4
    {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0},   // 5
    {0, 0, 0, 9, 8, 0, 0, 7, 6, 5, 4, 3, 2, 0},   // 6
    {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2, 0},   // 7
    {8, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0},   // 8
    {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0, 0},   // 9
    {0, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2, 0, 0},   // 10
    {0, 3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0},  // 11
    {0, 0, 1, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0, 0},  // 12
    {0, 0, 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0},  // 13
    {7, 6, 5, 4, 3, 8, 7, 6, 5, 4, 3, 2, 0, 0},   // 14
};

constexpr CalculoDigito E11(int linha) { return {"E", 11, linha}; }

// The records of the states, chosen in regra_do_estado.
constexpr Regra kAC9 = regra(9, "0 1 6*0-9 DVX", E11(1));
constexpr Regra kAC13 = regra(13, "0 1 9*0-9 DVX DVY", E11(2), E11(1));
constexpr Regra kAL = regra(9, "2 4 6*0-9 DVX", {"BD", 11, 1});
constexpr Regra kAPAte030170009 = regra(9, "0 3 6*0-9 DVX", {"CE", 11, 1});
constexpr Regra kAPAte030190229 = regra(9, "0 3 6*0-9 DVX", {"CE", 11, 1}, {}, 0, 1);
constexpr Regra kAPDemais = regra(9, "0 3 6*0-9 DVX", E11(1));
constexpr Regra kAM = regra(9, "8*0-9 DVX", E11(1));
constexpr Regra kBAModulo10 = regra(9, "7*0-9 DVY DVX", {"E", 10, 2}, {"E", 10, 3});
constexpr Regra kBAModulo11 = regra(9, "7*0-9 DVY DVX", E11(2), E11(3));
constexpr Regra kCE = regra(9, "0 7*0-9 DVX", E11(1));
constexpr Regra kDF = regra(13, "0 7,8 9*0-9 DVX DVY", E11(2), E11(1));
constexpr Regra kES = regra(9, "8*0-9 DVX", E11(1));
constexpr Regra kGOFaixa = regra(9, "1,2 7*0-9 DVX", E11(1), {}, 1, 0);
constexpr Regra kGO = regra(9, "1,2 7*0-9 DVX", E11(1));
constexpr Regra kMA = regra(9, "1 2 6*0-9 DVX", E11(1));
constexpr Regra kMT = regra(11, "10*0-9 DVX", E11(1));
constexpr Regra kMS = regra(9, "2,5 0,8 6*0-9 DVX", E11(1));
constexpr Regra kMG = regra(13, "11*0-9 DVX DVY", {"AE", 10, 10}, E11(11));
constexpr Regra kPA = regra(9, "1,7 5,6,7,8,9 6*0-9 DVX", E11(1));
constexpr Regra kPB = regra(9, "1 6 6*0-9 DVX", E11(1));
constexpr Regra kPR = regra(10, "8*0-9 DVX DVY", E11(9), E11(8));
constexpr Regra kPE14 = regra(14, "1 8 1-9 10*0-9 DVX", E11(7), {}, 0, 1);
constexpr Regra kPE9 = regra(9, "7*0-9 DVX DVY", E11(14), E11(7));
constexpr Regra kPI = regra(9, "1 9 6*0-9 DVX", E11(1));
constexpr Regra kRJ = regra(8, "1,7,8,9 6*0-9 DVX", E11(8));
constexpr Regra kRN9 = regra(9, "2 0 6*0-9 DVX", {"BD", 11, 1});
constexpr Regra kRN10 = regra(10, "2 0 7*0-9 DVX", {"BD", 11, 11});
constexpr Regra kRS = regra(10, "9*0-9 DVX", E11(1));
constexpr Regra kRO9 = regra(9, "1-9 7*0-9 DVX", E11(4), {}, 0, 1);
constexpr Regra kRO14 = regra(14, "13*0-9 DVX", E11(1), {}, 0, 1);
constexpr Regra kRR = regra(9, "2 4 6*0-9 DVX", {"D", 9, 5});
constexpr Regra kSC = regra(9, "8*0-9 DVX", E11(1));
constexpr Regra kSE = regra(9, "8*0-9 DVX", E11(1));
constexpr Regra kSPRural = regra(13, "P 8*0-9 DVX 3*0-9", {"D", 11, 12});
constexpr Regra kSP = regra(12, "8*0-9 DVX 2*0-9 DVY", {"D", 11, 12}, {"D", 11, 13});
constexpr Regra kTO11 = regra(11, "2 9 0,9 1,2,3,9 6*0-9 DVX", E11(6));
constexpr Regra kTO9 = regra(9, "8*0-9 DVX", E11(1));

constexpr std::string_view kMsgPrefixoGO = "Prefixo IE Inválido 10 ou 11 / 20 a 29";

void preencher_a_esquerda(std::string& d, size_t tamanho) {
  if (d.size() < tamanho) d.insert(0, tamanho - d.size(), '0');
}

// A state abbreviation as one number, for switching on it; 0 for any other text.
constexpr uint16_t sigla(std::string_view uf) {
  if (uf.size() != 2) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(uf[0]) << 8 | static_cast<unsigned char>(uf[1]));
}

// The record of the state for the number; fills the number where the state's record does
// and leaves the message of a wrong GO prefix. A state without a record (EX) gets the default.
const Regra& regra_do_estado(std::string_view uf, std::string& d, std::string& mensagem) {
  static constexpr Regra kPadrao{};
  const size_t n = d.size();
  switch (sigla(uf)) {
    case sigla("AC"): return n == 9 ? kAC9 : kAC13;
    case sigla("AL"): return kAL;
    case sigla("AP"):
      if (d < std::string_view("030170010")) return kAPAte030170009;
      if (d <= std::string_view("030190229")) return kAPAte030190229;
      return kAPDemais;
    case sigla("AM"): return kAM;
    case sigla("BA"):
      preencher_a_esquerda(d, 9);
      return std::string_view("0123458").find(d[1]) != std::string_view::npos ? kBAModulo10 : kBAModulo11;
    case sigla("CE"): return kCE;
    case sigla("DF"): return kDF;
    case sigla("ES"): return kES;
    case sigla("GO"): {
      const bool faixa = d >= std::string_view("101031050") && d <= std::string_view("101199979");
      const int prefixo = (d[0] >= '0' && d[0] <= '9') ? (d[0] - '0') * 10 + (d[1] - '0') : 0;
      if (!(prefixo == 10 || prefixo == 11 || (prefixo >= 20 && prefixo <= 29))) mensagem = kMsgPrefixoGO;
      return faixa ? kGOFaixa : kGO;
    }
    case sigla("MA"): return kMA;
    case sigla("MT"):
      if (n == 9) preencher_a_esquerda(d, 11);
      return kMT;
    case sigla("MS"): return kMS;
    case sigla("MG"): return kMG;
    case sigla("PA"): return kPA;
    case sigla("PB"): return kPB;
    case sigla("PR"): return kPR;
    case sigla("PE"): return n == 14 ? kPE14 : kPE9;
    case sigla("PI"): return kPI;
    case sigla("RJ"): return kRJ;
    case sigla("RN"): return n == 9 ? kRN9 : kRN10;
    case sigla("RS"): return kRS;
    case sigla("RO"): return n == 9 ? kRO9 : kRO14;
    case sigla("RR"): return kRR;
    case sigla("SC"): return kSC;
    case sigla("SE"): return kSE;
    case sigla("SP"): return d[0] == 'P' ? kSPRural : kSP;
    case sigla("TO"): return n == 11 ? kTO11 : kTO9;
    default: return kPadrao;
  }
}

// Whether the character of the field matches the position's pattern.
bool casa_com_padrao(char c, const Padrao& padrao) {
  const std::string_view t = padrao.texto;
  switch (padrao.tipo) {
    case TipoDePadrao::Branco: return c == ' ';
    case TipoDePadrao::DVX:
    case TipoDePadrao::DVY: return c >= '0' && c <= '9';
    case TipoDePadrao::Faixa: return c >= t[0] && c <= t[2];
    case TipoDePadrao::Caractere: return c == t[0];
    case TipoDePadrao::Lista:
      // Characters separated by commas.
      for (size_t i = 0; i < t.size(); i += 2)
        if (t[i] == c) return true;
      return false;
  }
  return false;
}

int calcular_digito(const char (&campo)[kCampo], const CalculoDigito& calculo, const Regra& r) {
  const bool a = calculo.a;
  const int* pesos = kPesos[calculo.linha - 1];
  int soma = 0;
  for (int i = 0; i < kCampo; ++i) {
    if (campo[i] < '0' || campo[i] > '9') continue;  // blanks and the "P" of rural producers
    const int produto = pesos[i] * (campo[i] - '0');
    soma += produto;
    if (a) soma += produto / 10;
  }
  if (!a && calculo.b) {
    soma *= 10;
  } else if (!a && calculo.c) {
    soma += 5 + 4 * r.valor_para_11;
  }
  const int resto = soma % calculo.modulo;
  int digito = calculo.e ? calculo.modulo - resto : resto;
  if (digito == 10) digito = r.valor_para_10;
  if (digito == 11) digito = r.valor_para_11;
  return digito;
}

}  // namespace

bool uf_valida(std::string_view uf) {
  switch (sigla(uf)) {
    case sigla("AC"): case sigla("AL"): case sigla("AP"): case sigla("AM"): case sigla("BA"): case sigla("CE"):
    case sigla("DF"): case sigla("ES"): case sigla("GO"): case sigla("MA"): case sigla("MT"): case sigla("MS"):
    case sigla("MG"): case sigla("PA"): case sigla("PB"): case sigla("PR"): case sigla("PE"): case sigla("PI"):
    case sigla("RJ"): case sigla("RN"): case sigla("RS"): case sigla("RO"): case sigla("RR"): case sigla("SC"):
    case sigla("SP"): case sigla("SE"): case sigla("TO"): case sigla("EX"):
      return true;
    default:
      return false;
  }
}

void validar_inscricao_estadual(std::string& d, std::string_view uf, bool ajustar_tamanho, bool exibe_digito_correto,
                                std::string& mensagem, std::string& digito) {
  mensagem.clear();
  digito.clear();
  if (d == "ISENTO") return;
  if (uf.empty()) {
    mensagem = "Informe a UF no campo Complemento";
    return;
  }
  if (!uf_valida(uf)) {
    mensagem = "UF inválido: ";
    mensagem += uf;
    return;
  }
  bool caracteres_validos = d.size() >= 2 && ((d[0] >= '0' && d[0] <= '9') || d[0] == 'P');
  for (size_t i = 1; caracteres_validos && i < d.size(); ++i) caracteres_validos = d[i] >= '0' && d[i] <= '9';
  if (!caracteres_validos) {
    mensagem = "Caracteres inválidos na Inscrição Estadual";
    return;
  }

  const Regra& r = regra_do_estado(uf, d, mensagem);
  // A state without a length (abroad) has nothing to fill to.
  if (ajustar_tamanho && r.tamanho > 0) {
    if (d.size() > static_cast<size_t>(r.tamanho)) d.resize(r.tamanho);
    preencher_a_esquerda(d, r.tamanho);
  }

  const int n = static_cast<int>(d.size());
  if (r.tamanho == 0 || n != r.tamanho) {
    mensagem = "Tamanho inválido: Esperado " + std::to_string(r.tamanho) +
               " caracteres, mas foram digitados somente " +
               std::to_string(n) + " caracteres.";
  } else {
    char campo[kCampo];
    const int inicio = kCampo - n;
    for (int i = 0; i < inicio; ++i) campo[i] = ' ';
    for (int i = 0; i < n; ++i) campo[inicio + i] = d[i];

    int informado_x = -1, informado_y = -1;
    bool posicoes_validas = true;
    for (int i = 0; i < kCampo && posicoes_validas; ++i) {
      const Padrao& padrao = r.mascara[i];
      if (!casa_com_padrao(campo[i], padrao)) {
        mensagem = "Dígito " + std::to_string(i - inicio + 1) + " deveria ser ";
        mensagem += padrao.texto;
        mensagem += ' ';
        posicoes_validas = false;
      } else if (padrao.tipo == TipoDePadrao::DVX) {
        informado_x = campo[i] - '0';
      } else if (padrao.tipo == TipoDePadrao::DVY) {
        informado_y = campo[i] - '0';
      }
    }

    if (posicoes_validas) {
      const auto conferir = [&](const CalculoDigito& calculo, int informado) {
        const int calculado = calcular_digito(campo, calculo, r);
        digito = std::to_string(calculado);
        if (calculado == informado) return true;
        mensagem = "Dígito verificador inválido.";
        if (exibe_digito_correto) mensagem += ".. Calculado: " + digito;
        return false;
      };
      if (conferir(r.primeiro, informado_x) && r.segundo.linha != 0) conferir(r.segundo, informado_y);
    }
  }

  if (!mensagem.empty()) mensagem = "Insc.Estadual inválida para " + std::string(uf) + " " + mensagem;
}

}  // namespace orvo::foundation
