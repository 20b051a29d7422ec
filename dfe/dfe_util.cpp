#include "dfe/dfe_util.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "dfe/dfe.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl_base.h"
#include "dfe/xml/xml_base.h"
#include "foundation/crypto/openssl_utils.h"
#include "foundation/documents/ibge.h"
#include "foundation/documents/validador.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

constexpr std::array<int, 20> kTriviais8 = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                            77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                            56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
constexpr std::array<int, 20> kTriviais7 = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                                            7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                                            5678901, 6789012, 7890123, 8901234, 9012345, 123456};

// Municipality codes taken as they are (their check digit does not follow the rule), and
// the code of a municipality abroad.
constexpr std::array<int, 10> kMunicipiosExcecao = {2201919, 2202251, 2201988, 2611533, 3117836,
                                                    3152131, 4305871, 5203939, 5203962, 9999999};

// Country codes valid without their check digit.
constexpr std::array<int, 254> kPaises = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,
    809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015, 1058, 1082, 1112, 310,  1155, 1198,
    1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885,
    1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461,
    2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018,
    3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697,
    3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936,
    930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428,
    5487, 5568, 9970, 5665, 5738, 5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238,
    6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998,
    699,  7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803,
    7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508,
    8583, 8630, 8664, 8737, 8907, 6653, 8958};

// Items of the national service list, written without their point (101 = 1.01).
constexpr std::array<int, 193> kItensListaServico = {
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,  405,  406,
    407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,  422,  423,  501,  502,
    503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,  702,  703,  704,  705,  706,  707,
    708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,  721,  722,  801,  802,  901,  902,  903,  1001,
    1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1201, 1202, 1203, 1204, 1205, 1206,
    1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1302, 1303, 1304, 1305, 1401, 1402, 1403, 1404,
    1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510,
    1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702, 1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711,
    1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003, 2101,
    2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701, 2801, 2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701,
    3801, 3901, 4001};

template <typename T, size_t N, typename V>
bool Contem(const std::array<T, N>& tabela, const V& valor) {
  return std::find(tabela.begin(), tabela.end(), valor) != tabela.end();
}

// An integer read from a field of digits; false when the text is not only digits.
bool LerCampoNumerico(std::string_view texto, int64_t& valor) {
  if (texto.empty() || !foundation::ContemSoDigitos(texto)) return false;
  auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return ec == std::errc() && ptr == texto.data() + texto.size();
}

int64_t CampoNumericoOuZero(std::string_view texto) {
  int64_t v = 0;
  return LerCampoNumerico(texto, v) ? v : 0;
}

// Characters `inicio` (1-based) to `inicio + tamanho - 1` of a key (keys are ASCII).
std::string_view Trecho(std::string_view chave, size_t inicio, size_t tamanho) {
  if (inicio < 1 || inicio > chave.size()) return {};
  return chave.substr(inicio - 1, tamanho);
}

int64_t SorteioDoSistema(int64_t limite) {
  if (limite <= 1) return 0;
  // Rejection sampling keeps the draw uniform.
  const uint64_t faixa = static_cast<uint64_t>(limite);
  const uint64_t teto = UINT64_MAX - (UINT64_MAX % faixa);
  for (;;) {
    uint64_t bruto = 0;
    const ssize_t lidos = getrandom(&bruto, sizeof bruto, 0);
    if (lidos != static_cast<ssize_t>(sizeof bruto)) {
      if (lidos < 0 && errno == EINTR) continue;
      throw std::runtime_error("Gerador de números aleatórios indisponível");
    }
    if (bruto < teto) return static_cast<int64_t>(bruto % faixa);
  }
}

TSorteioNumerico& Sorteio() {
  static TSorteioNumerico sorteio;
  return sorteio;
}

int Pot10Menos1(int digitos) {
  int64_t limite = 1;
  for (int i = 0; i < digitos && limite < INT32_MAX; ++i) limite *= 10;
  return static_cast<int>(std::min<int64_t>(limite - 1, INT32_MAX));
}

// The check digit of a municipality code's first six digits: weights 1, 2, 1, 2, 1, 2, a
// product of 10 or more counting as the sum of its digits, 10 minus the remainder of 10.
int DigitoMunicipio(std::string_view seis) {
  int soma = 0;
  for (size_t i = 0; i < 6; ++i) {
    int produto = (seis[i] - '0') * ((i % 2 == 0) ? 1 : 2);
    if (produto >= 10) produto = produto / 10 + produto % 10;
    soma += produto;
  }
  const int resto = soma % 10;
  return resto == 0 ? 0 : 10 - resto;
}

int AnoAtualDoisDigitos() {
  uint16_t a, m, d;
  rtl::DecodeDate(rtl::Now(), a, m, d);
  return a % 100;
}

}  // namespace

// ---- Access key ----------------------------------------------------------------------

TSorteioNumerico DefinirSorteioNumerico(TSorteioNumerico sorteio) {
  TSorteioNumerico anterior = std::move(Sorteio());
  Sorteio() = std::move(sorteio);
  return anterior;
}

int64_t SortearNumero(int64_t limite) { return Sorteio() ? Sorteio()(limite) : SorteioDoSistema(limite); }

bool CodigoNumericoAceito(int codigo, int numero, int digitos) {
  if (codigo == numero) return false;
  if (digitos == 8) return !Contem(kTriviais8, codigo);
  if (digitos == 7) return !Contem(kTriviais7, codigo);
  return true;
}

int CodigoNumericoAleatorio(int numero, int digitos) {
  const int64_t limite = Pot10Menos1(digitos);
  for (;;) {
    const int codigo = static_cast<int>(SortearNumero(limite));
    if (CodigoNumericoAceito(codigo, numero, digitos)) return codigo;
  }
}

std::string MontarChaveDeAcesso(int cUF, rtl::TDateTime dataEmissao, std::string_view CNPJ, int serie, int numero,
                                int tpEmi, int codigo, int modelo, int digitoSite) {
  using foundation::NumeroComZeros;
  if (codigo == -1 || codigo == 0) {
    codigo = CodigoNumericoAleatorio(numero, 8);
  } else if (codigo < -1) {
    codigo = 0;
  }
  std::string chave;
  chave.reserve(44);
  chave += NumeroComZeros(cUF, 2);
  chave += rtl::FormatDateTime("yymm", foundation::DataHoraDaUFCodigo(cUF, dataEmissao));
  chave += foundation::CompletarAEsquerda(foundation::FiltrarLetrasEDigitos(CNPJ), 14, U'0');
  chave += NumeroComZeros(modelo, 2);
  chave += NumeroComZeros(serie, 3);
  chave += NumeroComZeros(numero, 9);
  chave += NumeroComZeros(tpEmi, 1);
  if (digitoSite == -1) {
    chave += NumeroComZeros(codigo, 8);
  } else {
    chave += NumeroComZeros(digitoSite, 1);
    chave += NumeroComZeros(codigo, 7);
  }
  chave += foundation::DigitoModulo11(chave, 2, 9);
  return chave;
}

std::string ChaveSemPrefixo(std::string_view chave) {
  for (size_t i = 0; i + 1 < chave.size(); ++i) {
    if (foundation::EhDigito(static_cast<unsigned char>(chave[i])) &&
        foundation::EhDigito(static_cast<unsigned char>(chave[i + 1]))) {
      return std::string(chave.substr(i));
    }
  }
  return {};
}

std::string FormatarChaveEmBlocos(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  std::string out;
  out.reserve(c.size() + c.size() / 4);
  for (size_t i = 0; i < c.size(); i += 4) {
    if (i > 0) out.push_back(' ');
    out.append(c, i, 4);
  }
  return out;
}

bool CalcularDigitoDaChave(std::string_view chave, int& digito) {
  static constexpr std::string_view kPesos = "4329876543298765432987654329876543298765432";
  const std::string c = ChaveSemPrefixo(chave);
  digito = 0;
  if (c.size() != 43) return false;
  int soma = 0;
  for (size_t i = 0; i < 43; ++i) {
    if (c[i] < '0' || c[i] > '9') return false;
    soma += (c[i] - '0') * (kPesos[i] - '0');
  }
  const int resto = soma % 11;
  digito = (resto == 0 || resto == 1) ? 0 : 11 - resto;
  return true;
}

bool ChaveAcessoValida(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  if (c.size() != 44) return false;
  int digito = 0;
  if (!CalcularDigitoDaChave(std::string_view(c).substr(0, 43), digito)) return false;
  if (c[43] != static_cast<char>('0' + digito)) return false;
  int64_t uf = 0;
  if (!LerCampoNumerico(Trecho(c, 1, 2), uf) || !CodigoUFValido(static_cast<int>(uf))) return false;
  if (!AnoMesValido(Trecho(c, 3, 4))) return false;
  const std::string documento = CNPJCPFDaChave(c);
  return documento.size() == 11 ? CPFValido(documento) : CNPJValido(documento);
}

int UFDaChave(std::string_view chave) {
  return static_cast<int>(CampoNumericoOuZero(Trecho(ChaveSemPrefixo(chave), 1, 2)));
}

std::string ModeloDaChave(std::string_view chave) { return std::string(Trecho(ChaveSemPrefixo(chave), 21, 2)); }

int64_t SerieDaChave(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  return CampoNumericoOuZero(Trecho(c, 23, Trecho(c, 21, 2) == "59" ? 9 : 3));
}

int TipoEmissaoDaChave(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  if (Trecho(c, 21, 2) == "59") return 0;
  return static_cast<int>(CampoNumericoOuZero(Trecho(c, 35, 1)));
}

int CodigoNumericoDaChave(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  const int64_t modelo = rtl::StrToIntWith<int64_t>(Trecho(c, 21, 2), LerCampoNumerico);
  if (modelo == 59) return static_cast<int>(CampoNumericoOuZero(Trecho(c, 38, 6)));
  if (modelo == 62 || modelo == 66 || modelo == 99) return static_cast<int>(CampoNumericoOuZero(Trecho(c, 37, 7)));
  return static_cast<int>(CampoNumericoOuZero(Trecho(c, 36, 8)));
}

int DigitoDaChave(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  return c.empty() ? 0 : static_cast<int>(CampoNumericoOuZero(std::string_view(c).substr(c.size() - 1)));
}

std::string CNPJCPFDaChave(std::string_view chave) {
  const std::string c = ChaveSemPrefixo(chave);
  const int64_t modelo = CampoNumericoOuZero(Trecho(c, 21, 2));
  const int64_t serie = CampoNumericoOuZero(Trecho(c, 23, 3));
  const int64_t tipo = CampoNumericoOuZero(Trecho(c, 35, 1));
  const bool cpf = [&] {
    switch (modelo) {
      case 55:
      case 65: return (tipo == 3 && Trecho(c, 30, 1) == "2") || (tipo != 3 && serie >= 910 && serie <= 969);
      case 57: return tipo == 3;
      case 58: return serie >= 920 && serie <= 969;
      default: return false;
    }
  }();
  return std::string(cpf ? Trecho(c, 10, 11) : Trecho(c, 7, 14));
}

// ---- Contingency data key ----------------------------------------------------------------

int DigitoChaveContingencia(std::string_view chave) {
  static constexpr std::string_view kPesos = "43298765432987654329876543298765432";
  const std::string digitos = foundation::FiltrarDigitos(chave);
  if (digitos.size() < kPesos.size()) return 0;
  int soma = 0;
  for (size_t i = 0; i < kPesos.size(); ++i) soma += (digitos[i] - '0') * (kPesos[i] - '0');
  const int resto = soma % 11;
  return resto <= 1 ? 0 : 11 - resto;
}

int64_t CentavosDoValor(rtl::Currency valor) {
  const int64_t escalado = valor.Escalado();
  int64_t centavos = escalado / 100;
  const int64_t resto = escalado % 100;
  if (resto > 50 || (resto == 50 && centavos % 2 != 0)) ++centavos;
  if (resto < -50 || (resto == -50 && centavos % 2 != 0)) --centavos;
  return centavos;
}

// ---- Document numbers and special codes ----------------------------------------------

std::string MascararNumeroNF(std::string_view numero) {
  const std::string n = foundation::CompletarAEsquerda(rtl::Trim(numero), 9, U'0');
  return rtl::Utf8Copy(n, 1, 3) + "." + rtl::Utf8Copy(n, 4, 3) + "." + rtl::Utf8Copy(n, 7, 3);
}

bool NumeroREValido(std::string_view numero) {
  if (numero.empty() || numero == "000000000000") return true;
  if (numero.size() != 12 || !foundation::ContemSoDigitos(numero)) return false;
  const int yy = AnoAtualDoisDigitos();
  const int64_t ano = CampoNumericoOuZero(numero.substr(0, 2));
  return ano >= yy - 1 && ano <= yy + 1 && numero.substr(9, 3) != "000";
}

bool NumeroDrawbackValido(std::string_view numero) {
  std::string n = foundation::FiltrarDigitos(numero);
  if (n.size() == 11) n = n.substr(2, 9);
  if (n.size() != 9) return false;
  const int yy = AnoAtualDoisDigitos();
  const int64_t ano = CampoNumericoOuZero(std::string_view(n).substr(0, 2));
  if (ano < yy - 2 || ano > yy + 2) return false;
  return n.substr(8, 1) == foundation::DigitoModulo11(n.substr(0, 8), 2, 9);
}

bool NumeroRecopiValido(std::string_view numero) {
  const std::string n = foundation::FiltrarDigitos(numero);
  if (n.size() != 20) return false;
  return n.substr(18, 1) == foundation::DigitoModulo11(n.substr(0, 18), 1, 18) &&
         n.substr(19, 1) == foundation::DigitoModulo11(n.substr(0, 19), 1, 18);
}

bool CodigoNVEValido(std::string_view codigo) {
  return codigo.size() == 6 && foundation::ContemSoLetras(codigo.substr(0, 2)) &&
         foundation::ContemSoDigitos(codigo.substr(2));
}

// ---- Codes and registrations ---------------------------------------------------------

bool CodigoUFValido(int codigo) { return !foundation::CodigoParaSiglaUF(codigo).empty(); }

bool SiglaUFValida(std::string_view sigla) { return sigla == "EX" || foundation::SiglaUFParaCodigo(sigla) != 0; }

bool CodigoMunicipioValido(int codigo) {
  if (codigo == 9999999) return true;
  const std::string s = std::to_string(codigo);
  if (s.size() != 7) return false;
  for (int excecao : kMunicipiosExcecao) {
    if (excecao / 10 == codigo / 10) return Contem(kMunicipiosExcecao, codigo);
  }
  if (!CodigoUFValido(codigo / 100000) || s.substr(2, 4) == "0000") return false;
  return DigitoMunicipio(s) == s[6] - '0';
}

std::string CompletarCodigoMunicipio(std::string_view codigo) {
  if (codigo == "9999999") return std::string(codigo);
  const std::string_view seis = codigo.substr(0, 6);
  if (seis.size() == 6 && foundation::ContemSoDigitos(seis)) {
    for (int excecao : kMunicipiosExcecao) {
      const std::string e = std::to_string(excecao);
      if (e.compare(0, 6, seis) == 0) return e;
    }
    int64_t uf = 0;
    if (LerCampoNumerico(seis.substr(0, 2), uf) && CodigoUFValido(static_cast<int>(uf)) &&
        seis.substr(2, 4) != "0000") {
      return std::string(seis) + std::to_string(DigitoMunicipio(seis));
    }
  }
  return "Codigo Invalido";
}

int CodigoPaisValido(int codigo) {
  std::string s = std::to_string(codigo);
  s = s.size() < 4 ? std::string(4 - s.size(), '0') + s : s.substr(s.size() - 4);
  if (!foundation::ContemSoDigitos(s)) return -1;
  if (Contem(kPaises, static_cast<int>(CampoNumericoOuZero(s)))) return 1;
  const int soma = (s[0] - '0') * 4 + (s[1] - '0') * 3 + (s[2] - '0') * 2;
  const int resto = soma % 11;
  if ((resto == 0 || resto == 1) && s[3] == '0') return 0;
  return std::to_string(11 - resto) == s.substr(3, 1) ? 0 : -1;
}

bool AnoMesValido(std::string_view anoMes) {
  if (anoMes.size() != 4 || !foundation::ContemSoDigitos(anoMes)) return false;
  const int64_t mes = CampoNumericoOuZero(anoMes.substr(2, 2));
  return mes >= 1 && mes <= 12;
}

bool ItemListaServicoValido(int item) { return Contem(kItensListaServico, item); }

std::string DigitosDoItemDeServico(std::string_view digitos) {
  if (digitos.empty() || digitos.size() > 18 || !foundation::ContemSoDigitos(digitos)) return {};
  int64_t n = 0;
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), n);
  if (n < 100) n = n * 100 + 1;
  std::string c = std::to_string(n);
  if (c.size() < 4) c.insert(0, 4 - c.size(), '0');
  return c;
}

bool ModeloNFReferenciadaValido(int modelo, double versao) {
  return versao < 4.0 ? modelo == 1 : (modelo == 1 || modelo == 2);
}

bool InscricaoSuframaValida(std::string_view inscricao) {
  const std::string d = foundation::FiltrarDigitos(inscricao);
  if (d.size() < 9) return false;
  int soma = 0;
  for (int i = 0; i < 8; ++i) soma += (d[static_cast<size_t>(i)] - '0') * (9 - i);
  int digito = 11 - soma % 11;
  if (digito >= 10) digito = 0;
  return d[8] - '0' == digito;
}

std::string PreencherNumeroEndereco(bool completar, std::string_view numero) {
  std::string n = rtl::Trim(numero);
  if (completar && foundation::ContemSoDigitos(n)) {
    if (n.size() == 1) return "00" + n;
    if (n.size() == 2) return "0" + n;
  }
  return n;
}

bool CNPJValido(std::string_view cnpj) { return foundation::ErroDoCNPJ(cnpj).empty(); }
bool CPFValido(std::string_view cpf) { return foundation::ErroDoCPF(cpf).empty(); }
bool CNPJouCPFValido(std::string_view documento) { return foundation::ErroDoCNPJouCPF(documento).empty(); }
bool InscricaoEstadualValida(std::string_view ie, std::string_view uf) {
  return foundation::ErroDaInscricaoEstadual(ie, uf).empty();
}
bool GTINValido(std::string_view gtin) { return foundation::ErroDoGTIN(gtin).empty(); }
bool PrefixoGTINValido(std::string_view gtin) { return foundation::ErroDoPrefixoGTIN(gtin).empty(); }

// ---- Municipalities ------------------------------------------------------------------

namespace {

// The shared table and the lock of its look-ups: documents may be built on more than one
// thread, and a look-up may load the cache file or download a state's municipalities.
std::unique_ptr<foundation::TOrvoIBGE>& IBGEDoProcesso() {
  static std::unique_ptr<foundation::TOrvoIBGE> ibge;
  return ibge;
}
std::recursive_mutex& TravaIBGE() {
  static std::recursive_mutex trava;
  return trava;
}

}  // namespace

foundation::TOrvoIBGE& IBGECompartilhado(const std::string& pasta) {
  std::lock_guard<std::recursive_mutex> trava(TravaIBGE());
  auto& ibge = IBGEDoProcesso();
  if (!ibge) {
    ibge = std::make_unique<foundation::TOrvoIBGE>();
    // Names typed on documents ("SAO PAULO") find their municipality ("São Paulo").
    ibge->SetIgnorarCaixaEAcentos(true);
  }
  std::string nome = std::filesystem::path(ibge->CacheArquivo()).filename().string();
  if (nome.empty()) nome = kArquivoIBGE;
  ibge->SetCacheArquivo(foundation::PastaComBarra(pasta.empty() ? foundation::PastaDoPrograma() : pasta) + nome);
  return *ibge;
}

std::string CidadeEUFPorCodigoIBGE(int codigo, std::string& UF, const std::string& pasta, bool DispararExcecao) {
  UF.clear();
  std::string cidade;
  const std::string texto = std::to_string(codigo);
  if (codigo <= 0 || texto.size() < 2 || !CodigoUFValido((texto[0] - '0') * 10 + (texto[1] - '0'))) return cidade;
  std::lock_guard<std::recursive_mutex> trava(TravaIBGE());
  try {
    foundation::TOrvoIBGE& ibge = IBGECompartilhado(pasta);
    if (ibge.BuscarPorCodigo(codigo) > 0) {
      cidade = ibge.Cidades()[0]->Municipio;
      UF = ibge.Cidades()[0]->UF;
    }
  } catch (const std::exception& e) {
    UF.clear();
    cidade.clear();
    if (DispararExcecao) throw EOrvoDFeException(e.what());
  }
  return cidade;
}

int CodigoIBGEPorCidadeUF(const std::string& cidade, const std::string& UF, const std::string& pasta) {
  std::lock_guard<std::recursive_mutex> trava(TravaIBGE());
  foundation::TOrvoIBGE& ibge = IBGECompartilhado(pasta);
  // The whole name: a name that only begins another one ("Mogi") would give that other
  // municipality's code.
  if (ibge.BuscarPorNome(cidade, UF, true) > 0) return ibge.Cidades()[0]->CodMunicipio;
  return 0;
}

// ---- XML and hashing -----------------------------------------------------------------

rtl::TDateTime AgoraNoFusoDoDFe(TOrvoDFe& componente) {
  const TWebServicesConf& ws = componente.Configuracoes().WebServices();
  if (ws.TimeZoneConf.ModoDeteccao() == foundation::tzSistema) return rtl::Now();
  foundation::ObterTimeZoneConf().Assign(ws.TimeZoneConf);
  const rtl::TDateTime agora = rtl::Now();
  const std::string fuso = foundation::TextoDoFusoHorario(ws.UF(), agora);
  const int minutos = foundation::MinutosDoFuso(fuso);
  return foundation::DataHoraLocalParaUtc(foundation::FusoHorarioDoSistema(), agora) - minutos / (24.0 * 60.0);
}

bool XmlContemAssinatura(std::string_view xml) {
  // Each "<" found by memchr's wide steps, then the name after it compared in either case.
  static constexpr std::string_view kNome = "signature";
  const char* p = xml.data();
  const char* const fim = p + xml.size();
  while (static_cast<std::size_t>(fim - p) > kNome.size()) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(fim - p - kNome.size())));
    if (!p) return false;
    ++p;
    bool igual = true;
    for (std::size_t i = 0; igual && i < kNome.size(); ++i) {
      const char c = p[i];
      igual = (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) == kNome[i];
    }
    if (igual) return true;
  }
  return false;
}

std::string MontarElementoAssinatura(std::string_view URI, bool comX509, std::string_view idSignature,
                                     TSSLDgst digest, std::string_view idSignatureValue,
                                     TSSLC14NMode canonicalizacao) {
  const std::string_view c14n = canonicalizacao == cmC14N_EXCLUSIVE ? kExcC14N : kC14N;
  const std::string_view metodo = digest == dgstSHA256 ? kRsaSha256 : digest == dgstSHA512 ? kRsaSha512 : kRsaSha1;
  const std::string_view resumo = digest == dgstSHA256 ? kSha256 : digest == dgstSHA512 ? kSha512 : kSha1;
  std::string t;
  t.reserve(1100);
  t.append("<Signature xmlns=\"").append(kXmlDsigNamespace).append("\"").append(idSignature).append(">");
  t.append("<SignedInfo><CanonicalizationMethod Algorithm=\"").append(c14n).append("\" />");
  t.append("<SignatureMethod Algorithm=\"").append(metodo).append("\" />");
  t.append("<Reference URI=\"").append(URI.empty() ? "" : "#").append(URI).append("\"><Transforms>");
  t.append("<Transform Algorithm=\"").append(kEnvelopedSignature).append("\" />");
  t.append("<Transform Algorithm=\"").append(c14n).append("\" /></Transforms>");
  t.append("<DigestMethod Algorithm=\"").append(resumo).append("\" />");
  t.append("<DigestValue></DigestValue></Reference></SignedInfo>");
  t.append("<SignatureValue").append(idSignatureValue).append("></SignatureValue>");
  t.append("<KeyInfo>");
  if (comX509) t.append("<X509Data><X509Certificate></X509Certificate></X509Data>");
  t.append("</KeyInfo></Signature>");
  return t;
}

// Reads the start tags of the text one by one (declarations, comments, CDATA sections and end
// tags skipped whole): the attribute is taken from the first start tag that carries it, from the
// element's own start tag on; a text that merely reads "Id=", or a longer name that starts like
// the element's, is never taken for it.
std::string LerURIDoElemento(std::string_view xml, std::string_view elemento, std::string_view atributo) {
  auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  auto pular_ate = [&](size_t de, std::string_view fim) {
    const size_t p = xml.find(fim, de);
    return p == std::string_view::npos ? xml.size() : p + fim.size();
  };
  bool dentro = elemento.empty();
  size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string_view::npos) {
    const std::string_view resto = xml.substr(pos);
    if (resto.starts_with("<!--")) {
      pos = pular_ate(pos + 4, "-->");
      continue;
    }
    if (resto.starts_with("<![CDATA[")) {
      pos = pular_ate(pos + 9, "]]>");
      continue;
    }
    if (resto.starts_with("<?")) {
      pos = pular_ate(pos + 2, "?>");
      continue;
    }
    if (resto.starts_with("</") || resto.starts_with("<!")) {
      pos = pular_ate(pos + 2, ">");
      continue;
    }
    size_t i = pos + 1;
    while (i < xml.size() && !branco(xml[i]) && xml[i] != '>' && xml[i] != '/') ++i;
    if (!dentro && xml.substr(pos + 1, i - pos - 1) == elemento) dentro = true;
    const bool procurado = dentro;
    // The attributes of this start tag, up to its end.
    while (i < xml.size()) {
      while (i < xml.size() && branco(xml[i])) ++i;
      if (i >= xml.size() || xml[i] == '>' || xml[i] == '/') break;
      const size_t nome = i;
      while (i < xml.size() && !branco(xml[i]) && xml[i] != '=' && xml[i] != '>' && xml[i] != '/') ++i;
      const std::string_view nome_atributo = xml.substr(nome, i - nome);
      while (i < xml.size() && branco(xml[i])) ++i;
      if (i >= xml.size() || xml[i] != '=') continue;
      ++i;
      while (i < xml.size() && branco(xml[i])) ++i;
      const bool eh_o_atributo = procurado && nome_atributo == atributo;
      if (i >= xml.size() || (xml[i] != '"' && xml[i] != '\'')) {
        if (eh_o_atributo) throw EOrvoDFeException("Não encontrei inicio do URI: aspas inicial");
        break;
      }
      const size_t fecha = xml.find(xml[i], i + 1);
      if (fecha == std::string_view::npos) {
        if (eh_o_atributo) throw EOrvoDFeException("Não encontrei inicio do URI: aspas final");
        return {};
      }
      if (eh_o_atributo) return std::string(xml.substr(i + 1, fecha - i - 1));
      i = fecha + 1;
    }
    pos = i;
  }
  return {};
}

std::string ExtrairGrupoComNamespace(std::string_view xml, std::string_view elemento, std::string_view namespaceUri) {
  const std::string el(elemento);
  std::string grupo = foundation::TrechoEntreMarcas(xml, "<" + el + " xmlns", "</" + el + ">", true);
  if (grupo.empty()) {
    const std::string conteudo = foundation::ConteudoDaTagXml(xml, el, false, true, true);
    if (!conteudo.empty()) {
      grupo = "<" + el + " xmlns=\"" + std::string(namespaceUri) + "\">" + conteudo + "</" + el + ">";
    }
  }
  if (grupo.empty()) return grupo;
  return foundation::PrologoXml(xml) + grupo;
}

std::string HashCSRTBase64(std::string_view CSRT, std::string_view chave) {
  foundation::TOrvoOpenSSLUtils openssl;
  const std::string dados = foundation::TextoParaAnsi(CSRT) + foundation::TextoParaAnsi(chave);
  return openssl.CalcHashFromString(dados, foundation::algSHA1, foundation::sttBase64, false);
}

}  // namespace orvo::dfe
