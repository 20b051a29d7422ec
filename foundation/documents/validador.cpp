// foundation/documents/validador.cpp — the rules of each kind of document.
#include "foundation/documents/validador.h"

#include <stdexcept>

#include "foundation/documents/inscricao_estadual.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

namespace {

constexpr std::string_view kFuncaoNaoChamada = "Função Validar não foi chamada";

std::string_view rotulo(TOrvoValTipoDocto tipo) {
  switch (tipo) {
    case docCPF: return "CPF";
    case docCNPJ: return "CNPJ";
    case docUF: return "UF";
    case docInscEst: return "Inscrição Estadual";
    case docNumCheque: return "Número de Cheque";
    case docPIS: return "PIS";
    case docCEP: return "CEP";
    case docCartaoCredito: return "Número de Cartão";
    case docSuframa: return "SUFRAMA";
    case docGTIN: return "GTIN";
    case docRenavam: return "Renavam";
    case docEmail: return "E-Mail";
    case docCNH: return "Carteira Nacional de Habilitação";
    case docPrefixoGTIN: return "Prefixo do Código GTIN";
    case docCAEPF: return "CAEPF";
    case docPlacaMercosul: return "Placa";
    case docCNS: return "Número Cartão Nacional do SUS";
  }
  return "";
}

bool digitos_com_tamanho(std::string_view d, size_t tamanho) { return d.size() == tamanho && ContemSoDigitos(d); }

bool um_so_algarismo_repetido(std::string_view d) { return d.find_first_not_of(d[0]) == std::string_view::npos; }

// The document without the ignored characters, upper-cased and trimmed; an e-mail address is
// only trimmed. Written into `d`, whose storage is reused.
void normalizar(TOrvoValTipoDocto tipo, std::string_view documento, std::string_view ignorar, std::string& d) {
  d.clear();
  if (tipo == docEmail) {
    d = rtl::Trim(documento);
    return;
  }
  // The ASCII characters to ignore, as bits, so that each character costs one test.
  uint64_t ignorados[2] = {0, 0};
  for (char c : ignorar) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) ignorados[byte >> 6] |= uint64_t{1} << (byte & 63);
  }
  size_t pos = 0;
  while (pos < documento.size()) {
    const unsigned char byte = static_cast<unsigned char>(documento[pos]);
    if (byte < 0x80) {
      ++pos;
      if ((ignorados[byte >> 6] >> (byte & 63) & 1) == 0)
        d += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 32) : static_cast<char>(byte);
      continue;
    }
    const size_t inicio = pos;
    const char32_t c = rtl::NextCodePoint(documento, pos);
    if (ignorar.find(documento.substr(inicio, pos - inicio)) == std::string_view::npos)
      rtl::AppendUtf8(d, rtl::UpperCodePoint(c));
  }
  size_t fim = d.size();
  while (fim > 0 && static_cast<unsigned char>(d[fim - 1]) <= ' ') --fim;
  d.resize(fim);
  size_t inicio = 0;
  while (inicio < d.size() && static_cast<unsigned char>(d[inicio]) <= ' ') ++inicio;
  d.erase(0, inicio);
}

// The postal-code ranges of the states.
struct FaixaCEP {
  std::string_view de, ate, uf;
};
constexpr FaixaCEP kFaixasCEP[] = {
    {"01000000", "19999999", "SP"}, {"20000000", "28999999", "RJ"}, {"29000000", "29999999", "ES"},
    {"30000000", "39999999", "MG"}, {"40000000", "48999999", "BA"}, {"49000000", "49999999", "SE"},
    {"50000000", "56999999", "PE"}, {"57000000", "57999999", "AL"}, {"58000000", "58999999", "PB"},
    {"59000000", "59999999", "RN"}, {"60000000", "63999999", "CE"}, {"64000000", "64999999", "PI"},
    {"65000000", "65999999", "MA"}, {"66000000", "68899999", "PA"}, {"68900000", "68999999", "AP"},
    {"69000000", "69299999", "AM"}, {"69300000", "69399999", "RR"}, {"69400000", "69899999", "AM"},
    {"69900000", "69999999", "AC"}, {"70000000", "72799999", "DF"}, {"72800000", "72999999", "GO"},
    {"73000000", "73699999", "DF"}, {"73700000", "76799999", "GO"}, {"76800000", "76999999", "RO"},
    {"77000000", "77999999", "TO"}, {"78000000", "78899999", "MT"}, {"79000000", "79999999", "MS"},
    {"80000000", "87999999", "PR"}, {"88000000", "89999999", "SC"}, {"90000000", "99999999", "RS"},
};

// GS1 company-prefix ranges (the first three digits of a GTIN).
constexpr struct {
  int de, ate;
} kPrefixosGS1[] = {
    {0, 139},   {200, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 389}, {400, 440}, {450, 471},
    {474, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 549}, {560, 560}, {569, 579}, {590, 590},
    {594, 594}, {599, 601}, {603, 604}, {608, 609}, {611, 611}, {613, 613}, {615, 616}, {618, 629},
    {640, 649}, {690, 709}, {729, 746}, {750, 750}, {754, 755}, {759, 771}, {773, 773}, {775, 775},
    {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850}, {858, 860}, {865, 865}, {867, 880},
    {884, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896}, {899, 919}, {930, 951}, {955, 955},
    {958, 958}, {960, 969}, {977, 984}, {990, 999},
};

// Characters an e-mail address may not hold.
constexpr std::u32string_view kProibidosNoEmail =
    U" àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*,;:\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³";

bool email_valido(std::string_view e) {
  const size_t arroba = e.find('@');
  if (arroba == std::string_view::npos || e.find('@', arroba + 1) != std::string_view::npos) return false;
  if (e.find('.') == std::string_view::npos || e.find("..") != std::string_view::npos) return false;
  const auto ponta = [](char c) { return c == '.' || c == '@'; };
  if (ponta(e.front()) || ponta(e.back())) return false;
  if (e[arroba - 1] == '.' || e[arroba + 1] == '.') return false;
  if (e.find('.', arroba + 1) == std::string_view::npos) return false;
  size_t pos = 0;
  while (pos < e.size())
    if (kProibidosNoEmail.find(rtl::NextCodePoint(e, pos)) != std::u32string_view::npos) return false;
  return true;
}

// One validation: the document as typed and as normalised (`d`), and where the results go.
class Regras {
 public:
  Regras(std::string_view documento, std::string& d, std::string& complemento, bool ajustar, bool exibir,
         TOrvoCalcDigito& calc, std::string& msg, std::string& digito)
      : documento_(documento), d_(d), complemento_(complemento), ajustar_(ajustar), exibir_(exibir), calc_(calc),
        msg_(msg), digito_(digito) {}

  void Aplicar(TOrvoValTipoDocto tipo) {
    switch (tipo) {
      case docCPF: CPF(); break;
      case docCNPJ: CNPJ(); break;
      case docUF: UF(d_); break;
      case docInscEst:
        validar_inscricao_estadual(d_, complemento_, ajustar_, exibir_, msg_, digito_);
        break;
      case docNumCheque: Cheque(); break;
      case docPIS: PIS(); break;
      case docCEP: CEP(); break;
      case docCartaoCredito: Cartao(); break;
      case docSuframa: Suframa(); break;
      case docGTIN: GTIN(); break;
      case docRenavam: Renavam(); break;
      case docEmail: Email(); break;
      case docCNH: CNH(); break;
      case docPrefixoGTIN: PrefixoGTIN(); break;
      case docCAEPF: CAEPF(); break;
      case docPlacaMercosul: Placa(); break;
      case docCNS: CNS(); break;
    }
  }

 private:
  void Preencher(int tamanho) {
    if (ajustar_) d_ = CompletarAEsquerda(d_, tamanho, U'0');
  }

  // The check digit of the calculator over the first `n` characters of the document.
  int Digito(size_t n, int32_t inicial = 2, int32_t final_ = 9, TOrvoCalcDigFormula formula = frModulo11) {
    calc_.Documento.assign(d_, 0, n);
    return DigitoDe(inicial, final_, formula);
  }
  int DigitoDe(int32_t inicial = 2, int32_t final_ = 9, TOrvoCalcDigFormula formula = frModulo11) {
    calc_.CalculoPadrao();
    calc_.MultiplicadorInicial = inicial;
    calc_.MultiplicadorFinal = final_;
    calc_.FormulaDigito = formula;
    calc_.Calcular();
    return calc_.DigitoFinal();
  }
  // Two check digits: the second over the same characters followed by the first.
  void DoisDigitos(size_t n, int& d1, int& d2, int32_t final_ = 9) {
    d1 = Digito(n, 2, final_);
    calc_.Documento += static_cast<char>('0' + d1);
    d2 = DigitoDe(2, final_);
  }

  void Digitos(int d1) { digito_.assign(1, static_cast<char>('0' + d1)); }
  void Digitos(int d1, int d2) {
    Digitos(d1);
    digito_ += static_cast<char>('0' + d2);
  }

  // The message of a wrong check digit; with ExibeDigitoCorreto followed by the suffix and
  // the computed digits.
  void DigitoErrado(std::string_view mensagem, std::string_view sufixo) {
    msg_ = mensagem;
    if (exibir_) {
      msg_ += sufixo;
      msg_ += digito_;
    }
  }

  void CPF() {
    Preencher(11);
    if (!digitos_com_tamanho(d_, 11)) {
      msg_ = "CPF deve ter 11 dígitos. (Apenas números)";
    } else if (um_so_algarismo_repetido(d_)) {
      msg_ = "CPF inválido !";
    } else {
      int d1, d2;
      DoisDigitos(9, d1, d2, 11);
      Digitos(d1, d2);
      if (d_.compare(9, 2, digito_) != 0) DigitoErrado("CPF inválido.", ".. Dígito calculado: ");
    }
  }

  void CNPJ() {
    Preencher(14);
    if (d_.size() != 14 || !ContemSoLetrasEDigitos(d_)) {
      msg_ = "CNPJ deve ter 14 dígitos. (Apenas letras e números)";
    } else if (d_ == "00000000000000") {
      msg_ = "CNPJ inválido.";
    } else {
      int d1, d2;
      DoisDigitos(12, d1, d2);
      Digitos(d1, d2);
      if (d_.compare(12, 2, digito_) != 0) DigitoErrado("CNPJ inválido.", ".. Digito calculado: ");
    }
  }

  void CAEPF() {
    Preencher(14);
    if (!digitos_com_tamanho(d_, 14)) {
      msg_ = "CAEPF deve ter 14 dígitos. (Apenas números)";
    } else if (d_ == "00000000000000") {
      msg_ = "CAEPF inválido.";
    } else {
      int d1, d2;
      DoisDigitos(12, d1, d2);
      int v = d1 * 10 + d2 + 12;
      if (v >= 100) v -= 100;
      Digitos(v / 10, v % 10);
      if (d_.compare(12, 2, digito_) != 0) DigitoErrado("CAEPF inválido.", ".. Digito calculado: ");
    }
  }

  void PIS() {
    Preencher(11);
    if (!digitos_com_tamanho(d_, 11)) {
      msg_ = "PIS deve ter 11 dígitos. (Apenas números)";
      return;
    }
    Digitos(Digito(10, 2, 9, frModulo10PIS));
    if (d_[10] != digito_[0]) DigitoErrado("PIS inválido.", ".. Dígito calculado: ");
  }

  void Cheque() {
    if (!ContemSoDigitos(d_)) {
      msg_ = "Digite apenas os números do Cheque";
      return;
    }
    Digitos(Digito(d_.size() - 1));
    if (d_.back() != digito_[0]) DigitoErrado("Número de Cheque inválido.", ".. Dígito correto: ");
  }

  void Suframa() {
    if (d_.size() < 9 || !ContemSoDigitos(d_)) {
      msg_ = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
      return;
    }
    Digitos(Digito(8));
    if (d_[8] != digito_[0]) DigitoErrado("Número SUFRAMA inválido.", " Dígito calculado: ");
  }

  void Renavam() {
    Preencher(11);
    if (!digitos_com_tamanho(d_, 11)) {
      msg_ = "RENAVAM deve ter 11 dígitos. (Apenas números)";
      return;
    }
    // Weights 3, 2, 9 ... 2 from the left are the common cycle 2 to 9 from the right.
    Digito(10);
    const int d = calc_.SomaDigitos() * 10 % 11;
    Digitos(d == 10 ? 0 : d);
    if (d_[10] != digito_[0]) DigitoErrado("RENAVAM inválido.", ".. Dígito calculado: ");
  }

  bool GTIN() {
    if (!ContemSoDigitos(d_)) {
      msg_ = "Código GTIN inválido, o código GTIN deve conter somente números.";
      return false;
    }
    const size_t n = d_.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) {
      msg_ = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
      return false;
    }
    // Weights 3 and 1 alternately from the digit before the check digit leftwards.
    int soma = 0;
    for (size_t i = 0; i + 1 < n; ++i) soma += (d_[n - 2 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    Digitos((10 - soma % 10) % 10);
    if (d_.back() != digito_[0]) {
      DigitoErrado("Código GTIN inválido.", " Dígito calculado: ");
      return false;
    }
    return true;
  }

  void PrefixoGTIN() {
    if (!GTIN()) return;
    const std::string gtin = CompletarAEsquerda(d_, 14, U'0');
    // A GTIN-8 has zeros in the first six places; its prefix comes after them.
    const bool oito = gtin.compare(0, 6, "000000") == 0;
    const std::string_view prefixo = std::string_view(gtin).substr(oito ? 6 : 1, 3);
    const int numero = (prefixo[0] - '0') * 100 + (prefixo[1] - '0') * 10 + (prefixo[2] - '0');
    for (const auto& faixa : kPrefixosGS1)
      if (numero >= faixa.de && numero <= faixa.ate) return;
    msg_ = "Prefixo \"" + std::to_string(numero) + "\" do GTIN \"" + std::string(documento_) + "\" informado inválido";
  }

  void Email() {
    if (rtl::Utf8Length(documento_) < 8)
      msg_ = "e-mail não pode conter menos do que 8 caracteres!";
    else if (!email_valido(documento_))
      msg_ = "e-mail inválido!";
  }

  void CNH() {
    if (!digitos_com_tamanho(d_, 11)) {
      msg_ = "C.N.H. deve ter 11 dígitos. (Apenas números)";
      return;
    }
    if (um_so_algarismo_repetido(d_)) {
      msg_ = "C.N.H. não deve conter números repetidos !";
      return;
    }
    // Weights 9 ... 1 from the left, then 1 ... 9.
    Digito(9, 1, 9);
    int d1 = calc_.SomaDigitos() % 11;
    int correcao = 0;
    if (d1 == 10) {
      d1 = 0;
      correcao = 2;
    }
    DigitoDe(9, 1);
    int d2 = calc_.SomaDigitos() % 11 - correcao;
    if (d2 < 0) d2 += 11;
    if (d2 >= 10) d2 = 0;
    if (d_[9] - '0' != d1 || d_[10] - '0' != d2) msg_ = "C.N.H. Inválida !!";
  }

  void Placa() {
    if (d_.size() != 7 || !ContemSoLetrasEDigitos(d_)) msg_ = "Placa deve ter 7 dígitos. (Somente letras e números)";
  }

  void CNS() {
    Preencher(15);
    if (rtl::Utf8Length(d_) != 15) {
      msg_ = "O número do Cartão Nacional do SUS deve ter 15 dígitos";
      return;
    }
    bool valido = ContemSoDigitos(d_);
    if (valido && (d_[0] == '1' || d_[0] == '2')) {
      // Definitive card: weights 15 ... 5 over the first 11 digits.
      Digito(11, 5, 15);
      const int soma = calc_.SomaDigitos();
      const int resto = calc_.ModuloFinal();
      if (resto == 1)
        valido = d_.compare(11, 3, "001") == 0 && d_[14] - '0' == 11 - (soma + 2) % 11;
      else
        valido = d_.compare(11, 3, "000") == 0 && d_[14] - '0' == calc_.DigitoFinal();
    } else if (valido && d_[0] >= '7') {
      // Provisional card: weights 15 ... 1 over all digits, a multiple of 11.
      Digito(15, 1, 15);
      valido = calc_.SomaDigitos() % 11 == 0;
    } else {
      valido = false;
    }
    if (!valido) msg_ = "O número do Cartão Nacional do SUS informado é inválido!";
  }

  bool UF(std::string_view uf) {
    if (uf_valida(uf)) return true;
    msg_ = "UF inválido: ";
    msg_ += uf;
    return false;
  }

  void CEP() {
    Preencher(8);
    if (!digitos_com_tamanho(d_, 8)) {
      msg_ = "CEP deve ter 8 dígitos. (Apenas números)";
      return;
    }
    complemento_ = rtl::Trim(complemento_);
    if (!complemento_.empty() && !UF(complemento_)) return;
    for (const auto& faixa : kFaixasCEP)
      if ((complemento_.empty() || faixa.uf == complemento_) && d_ >= faixa.de && d_ <= faixa.ate) return;
    msg_ = complemento_.empty() ? "CEP inválido !" : "CEP inválido para " + complemento_ + " !";
  }

  void Cartao() {
    if (!ContemSoDigitos(d_)) {
      msg_ = "Cartão deve ter apenas Números";
      return;
    }
    // Luhn: weights 2, 1, 2, 1 ... from the right, the digits of each product added.
    calc_.Documento.assign(d_, 0, d_.size() - 1);
    calc_.CalculoPadrao();
    calc_.MultiplicadorInicial = 1;
    calc_.MultiplicadorFinal = 2;
    calc_.MultiplicadorAtual = 2;
    calc_.FormulaDigito = frModulo10;
    calc_.Calcular();
    Digitos(calc_.DigitoFinal());
    if (d_.back() != digito_[0]) DigitoErrado("Numero do Cartão Inválido.", ".. Dígito calculado: ");
  }

  std::string_view documento_;
  std::string& d_;
  std::string& complemento_;
  bool ajustar_, exibir_;
  TOrvoCalcDigito& calc_;
  std::string& msg_;
  std::string& digito_;
};

struct Configuracao {
  std::string_view ignorar = "./-";
  bool ajustar = false;
  bool exibir = false;
  bool permite_vazio = false;
};

// Steps shared by the component and the free routines: normalise, then the empty test or the
// rule of the kind. Leaves the message in `msg` (empty when valid).
void validar(TOrvoValTipoDocto tipo, std::string_view documento, std::string& complemento, const Configuracao& cfg,
             TOrvoCalcDigito& calc, std::string& d, std::string& msg, std::string& digito) {
  msg.clear();
  digito.clear();
  normalizar(tipo, documento, cfg.ignorar, d);
  if (d.empty()) {
    if (!cfg.permite_vazio) {
      msg = rotulo(tipo);
      msg += " não pode ser vazio.";
    }
    return;
  }
  Regras(documento, d, complemento, cfg.ajustar, cfg.exibir, calc, msg, digito).Aplicar(tipo);
}

}  // namespace

// ---- TOrvoValidador --------------------------------------------------------------------

TOrvoValidador::TOrvoValidador(TOrvoComponent* AOwner)
    : TOrvoComponent(AOwner), FModulo(std::make_unique<TOrvoCalcDigito>()) {}
TOrvoValidador::~TOrvoValidador() = default;

void TOrvoValidador::SetDocumento(std::string_view valor) {
  if (valor == FDocumento) return;
  FDocumento = valor;
  FMsgErro = kFuncaoNaoChamada;
  FDigitoCalculado.clear();
  normalizar(TipoDocto, FDocumento, IgnorarChar, FDoctoValidado);
}

bool TOrvoValidador::Validar() {
  const Configuracao cfg{IgnorarChar, AjustarTamanho, ExibeDigitoCorreto, PermiteVazio};
  validar(TipoDocto, FDocumento, Complemento, cfg, *FModulo, FDoctoValidado, FMsgErro, FDigitoCalculado);
  if (FMsgErro.empty()) return true;
  if (OnMsgErro) OnMsgErro(FMsgErro);
  if (RaiseExcept) throw std::runtime_error(FMsgErro);
  return false;
}

std::string TOrvoValidador::Formatar() const {
  const std::string& d = FDoctoValidado;
  switch (TipoDocto) {
    case docCPF: return MascararCPF(d);
    case docCNPJ: return MascararCNPJ(d);
    case docInscEst: return MascararInscricaoEstadual(d, Complemento);
    case docNumCheque: return MascararNumeroCheque(d);
    case docPIS: return MascararPIS(d);
    case docCEP: return MascararCEP(d);
    case docSuframa: return MascararSuframa(d);
    case docCAEPF: return MascararCAEPF(d);
    case docPlacaMercosul: return MascararPlaca(d);
    default: return d;
  }
}

// ---- Free routines ---------------------------------------------------------------------

std::string ErroDoDocumento(TOrvoValTipoDocto tipo, std::string_view documento, std::string_view complemento) {
  TOrvoCalcDigito calc;
  std::string uf(complemento), d, msg, digito;
  validar(tipo, documento, uf, Configuracao{}, calc, d, msg, digito);
  return msg;
}

std::string ErroDoCPF(std::string_view documento) { return ErroDoDocumento(docCPF, documento); }
std::string ErroDoCNPJ(std::string_view documento) { return ErroDoDocumento(docCNPJ, documento); }
std::string ErroDaInscricaoEstadual(std::string_view inscricao, std::string_view uf) {
  return ErroDoDocumento(docInscEst, inscricao, uf);
}
std::string ErroDoGTIN(std::string_view codigo) { return ErroDoDocumento(docGTIN, codigo); }
std::string ErroDoPrefixoGTIN(std::string_view codigo) { return ErroDoDocumento(docPrefixoGTIN, codigo); }

std::string ErroDosEmails(std::string_view emails) {
  const char32_t separador = DetectarSeparador(emails, ";,|");
  if (separador == U' ') return ErroDoDocumento(docEmail, emails);
  for (const std::string& email : SepararEmVetor(emails, separador)) {
    std::string msg = ErroDoDocumento(docEmail, email);
    if (!msg.empty()) return msg;
  }
  return "";
}

namespace {

// The modulo-11 check digit of the digits, weighted 2, 3... up to `ultimo_peso` from the right
// (back to 2 after it), as the calculator computes it for a CPF (up to 11) and a CNPJ (up to 9).
int DigitoModulo11DosAlgarismos(std::string_view algarismos, int ultimo_peso) {
  int soma = 0, peso = 2;
  for (size_t i = algarismos.size(); i > 0; --i) {
    soma += (algarismos[i - 1] - '0') * peso;
    if (++peso > ultimo_peso) peso = 2;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// A CPF of 11 digits or a CNPJ of 14, digits only, that the rules take: its two check digits
// right, and not one digit repeated (a CPF) or all zeros (a CNPJ). Any other text, and these
// when wrong, the rules read to say what is wrong with them.
bool CPFouCNPJDeAlgarismosCertos(std::string_view d) {
  if ((d.size() != 11 && d.size() != 14) || !ContemSoDigitos(d) || um_so_algarismo_repetido(d)) return false;
  const int ultimo_peso = d.size() == 11 ? 11 : 9;
  const size_t n = d.size() - 2;
  const int d1 = DigitoModulo11DosAlgarismos(d.substr(0, n), ultimo_peso);
  if (d[n] != '0' + d1) return false;
  return d[n + 1] == '0' + DigitoModulo11DosAlgarismos(d.substr(0, n + 1), ultimo_peso);
}

}  // namespace

std::string ErroDoCNPJouCPF(std::string_view documento) {
  // (the usual document of a form, its digits alone, told right at once)
  if (CPFouCNPJDeAlgarismosCertos(documento)) return {};
  return FiltrarLetrasEDigitos(documento).size() > 11 ? ErroDoCNPJ(documento) : ErroDoCPF(documento);
}

std::string DocumentoValidoOuVazio(std::string_view documento) {
  std::string letras_e_digitos = FiltrarLetrasEDigitos(documento);
  if (!ErroDoCNPJouCPF(letras_e_digitos).empty()) letras_e_digitos.clear();
  return letras_e_digitos;
}

std::string DigitoModulo11(std::string_view texto, int32_t pesoInicial, int32_t pesoFinal) {
  TOrvoCalcDigito calc;
  calc.Documento = texto;
  calc.MultiplicadorInicial = pesoInicial;
  calc.MultiplicadorFinal = pesoFinal;
  calc.MultiplicadorAtual = 0;
  calc.FormulaDigito = frModulo11;
  calc.Calcular();
  return std::to_string(calc.DigitoFinal());
}

}  // namespace orvo::foundation
