// monitor/sat/venda_ini.cpp — reading the CF-e sale INI file.
#include "monitor/sat/venda_ini.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "sat/qzd_cfe.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::TMemIniFile;

// A number of the file: "." or "," as decimal mark, 0 when empty. A text that is no number is
// refused naming its section and key ("[prod001] qCom="2x": não é um número"): sent as 0 it would
// sell an item for nothing.
double Numero(const TMemIniFile& ini, std::string_view secao, std::string_view chave, std::string_view padrao) {
  const std::string texto = orvo::rtl::Trim(ini.ReadString(secao, chave, std::string(padrao)));
  if (texto.empty()) return 0;
  try {
    return orvo::foundation::ConverterTextoEmFloat(texto);
  } catch (const std::exception&) {
    orvo::foundation::ErroDecimalDoIni(secao, chave, texto);
  }
}

// A code of the file through its table, `codigo` the part of the key's text the table knows: a
// code the table lacks, or a text with no code where the table looks ("0" has no 2nd and 3rd
// characters), is refused naming the key as written, never sent as the table's first value.
template <class T>
T Codigo(T (*conversao)(bool&, std::string_view), std::string_view secao, std::string_view chave,
         std::string_view texto, std::string_view codigo, std::string_view motivo) {
  bool ok = false;
  const T lido = conversao(ok, codigo);
  if (!ok || codigo.empty())
    throw orvo::foundation::EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" +
                                           std::string(texto) + "\": " + std::string(motivo));
  return lido;
}

// A code key's text, trimmed; `padrao` when the key is absent or blank.
std::string TextoDoCodigo(const TMemIniFile& ini, std::string_view secao, std::string_view chave,
                          std::string_view padrao) {
  const std::string texto = orvo::rtl::Trim(ini.ReadString(secao, chave, ""));
  return texto.empty() ? std::string(padrao) : texto;
}

// The general text of a number written in exponent form ("1,5E-5", "1,2E20") as plain decimal
// digits with the decimal comma ("0,000015", "120000000000000000000").
std::string SemExpoente(const std::string& texto) {
  const size_t e = texto.find('E');
  const int expoente = std::atoi(texto.c_str() + e + 1);
  std::string mantissa = texto.substr(0, e);
  std::string sinal;
  if (!mantissa.empty() && mantissa.front() == '-') {
    sinal = "-";
    mantissa.erase(0, 1);
  }
  const size_t virgula = mantissa.find(',');
  std::string digitos = mantissa;
  int inteiros = static_cast<int>(mantissa.size());
  if (virgula != std::string::npos) {
    digitos.erase(virgula, 1);
    inteiros = static_cast<int>(virgula);
  }
  inteiros += expoente;
  if (inteiros <= 0) return sinal + "0," + std::string(static_cast<size_t>(-inteiros), '0') + digitos;
  if (static_cast<size_t>(inteiros) >= digitos.size())
    return sinal + digitos + std::string(static_cast<size_t>(inteiros) - digitos.size(), '0');
  return sinal + digitos.substr(0, static_cast<size_t>(inteiros)) + "," + digitos.substr(static_cast<size_t>(inteiros));
}

}  // namespace

double TruncarCasasDecimais(int n, double x) {
  if (!std::isfinite(x)) return x;
  // The fixed Brazilian form, never the host's: the comma is the decimal mark the cut looks for.
  std::string texto = orvo::rtl::FloatToStr(x, orvo::rtl::BrazilianFormatSettings());
  if (texto.find('E') != std::string::npos) texto = SemExpoente(texto);
  const size_t virgula = texto.find(',');
  if (virgula != std::string::npos) texto = texto.substr(0, virgula + 1 + static_cast<size_t>(std::max(n, 0)));
  for (char& c : texto)
    if (c == ',') c = '.';
  double valor = 0;
  const char* fim = texto.data() + texto.size();
  // "12." (nothing after the mark) reads as 12.
  if (!texto.empty() && texto.back() == '.') --fim;
  std::from_chars(texto.data(), fim, valor);
  return valor;
}

std::string CaminhoDaVenda(const std::string& pasta_programa, const std::string& nome) {
  namespace fs = std::filesystem;
  if (orvo::rtl::Trim(nome).empty()) throw orvo::foundation::EOrvoException("Arquivo de venda não informado");
  const fs::path dado(nome);
  const fs::path arquivo = dado.is_absolute() ? dado : fs::path(pasta_programa) / dado;
  std::error_code erro;
  // Links and ".." resolved before the comparison, so neither leads out of the folder.
  const fs::path real = fs::weakly_canonical(arquivo, erro);
  const fs::path pasta = fs::canonical(fs::path(pasta_programa), erro);
  const auto fim_pasta = std::mismatch(pasta.begin(), pasta.end(), real.begin(), real.end()).first;
  if (real.empty() || pasta.empty() || fim_pasta != pasta.end())
    throw orvo::foundation::EOrvoException("Arquivo de venda fora da pasta do programa (" + pasta.string() +
                                           "): " + nome);
  if (!fs::exists(real, erro)) throw orvo::foundation::EOrvoException("Arquivo de venda não encontrado: " + nome);
  if (!fs::is_regular_file(real, erro))
    throw orvo::foundation::EOrvoException("Arquivo de venda não é um arquivo comum: " + nome);
  return real.string();
}

std::unique_ptr<TMemIniFile> AbrirIniDaVenda(const std::string& pasta_programa, const std::string& nome) {
  auto ini = std::make_unique<TMemIniFile>();
  if (nome.empty()) return ini;
  const std::string arquivo = CaminhoDaVenda(pasta_programa, nome);
  orvo::rtl::TTextEncoding achada;
  ini->SetText(orvo::rtl::DecodeTextFile(orvo::rtl::LoadFileBytes(arquivo), achada));
  orvo::foundation::RecusarLinhaSemChave(*ini);
  orvo::rtl::TStringList secoes;
  ini->ReadSections(secoes);
  if (secoes.Count() == 0) throw orvo::foundation::EOrvoException("Arquivo de venda vazio ou sem seções: " + nome);
  return ini;
}

void LerCFeDoIni(const TMemIniFile& ini, orvo::sat::TCFe& cfe, bool arredondar) {
  using namespace orvo::dfe;

  cfe.Dest.CNPJCPF = ini.ReadString("des", "CNPJCPF", "");
  cfe.Dest.xNome = ini.ReadString("des", "xNome", "");
  cfe.Entrega.xLgr = ini.ReadString("des", "xLgr", "");
  cfe.Entrega.nro = ini.ReadString("des", "nro", "");
  cfe.Entrega.xCpl = ini.ReadString("des", "xCpl", "");
  cfe.Entrega.xBairro = ini.ReadString("des", "xBairro", "");
  cfe.Entrega.xMun = ini.ReadString("des", "xMun", "");
  cfe.Entrega.UF = ini.ReadString("des", "UF", "");

  double total = 0;
  for (int i = 1; i <= 999; ++i) {
    char secao[16];
    std::snprintf(secao, sizeof secao, "prod%03d", i);
    const std::string cProd = ini.ReadString(secao, "cProd", "FIM");
    if (cProd == "FIM") break;
    auto& det = *cfe.Det.New();
    det.nItem = i;
    auto& prod = det.Prod;
    prod.cProd = cProd;
    prod.cEAN = ini.ReadString(secao, "cEAN", "");
    prod.xProd = ini.ReadString(secao, "xProd", "");
    prod.NCM = ini.ReadString(secao, "NCM", "99");
    prod.CFOP = ini.ReadString(secao, "CFOP", "5102");
    prod.uCom = ini.ReadString(secao, "uCom", "UN");
    prod.qCom = Numero(ini, secao, "qCom", "0");
    prod.vUnCom = Numero(ini, secao, "vUnCom", "0");
    prod.indRegra = arredondar ? TindRegra::irArredondamento : TindRegra::irTruncamento;

    auto& imposto = det.Imposto;
    imposto.vItem12741 = Numero(ini, secao, "vItem12741", "0");
    imposto.ICMS.orig = TOrigemMercadoria::oeNacional;
    // The situation is the 2nd and 3rd characters of the three-digit code ("041" gives "41"); a
    // text whose characters there are no situation ("41" gives "1") is refused.
    const std::string cst = TextoDoCodigo(ini, secao, "CST", "041");
    imposto.ICMS.CST = Codigo(CodigoParaCSTIcms, secao, "CST", cst, orvo::rtl::Utf8Copy(cst, 2, 2),
                              "não é uma situação tributária do ICMS (3 dígitos, como 041)");
    const std::string csosn = TextoDoCodigo(ini, secao, "CSOSN", "102");
    imposto.ICMS.CSOSN = Codigo(CodigoParaCSOSNIcms, secao, "CSOSN", csosn, csosn, "não é um CSOSN");
    imposto.ICMS.pICMS = Numero(ini, secao, "PIcms", "0");
    const std::string cst_pis = TextoDoCodigo(ini, secao, "CST_PIS", "49");
    imposto.PIS.CST = Codigo(CodigoParaCSTPis, secao, "CST_PIS", cst_pis, orvo::rtl::Utf8Copy(cst_pis, 1, 2),
                             "não é uma situação tributária do PIS");
    imposto.PIS.vBC = Numero(ini, secao, "vPIS_BC", "0");
    imposto.PIS.pPIS = Numero(ini, secao, "vPIS_P", "0");
    const std::string cst_cofins = TextoDoCodigo(ini, secao, "CST_COF", "49");
    imposto.COFINS.CST = Codigo(CodigoParaCSTCofins, secao, "CST_COF", cst_cofins,
                                orvo::rtl::Utf8Copy(cst_cofins, 1, 2), "não é uma situação tributária da COFINS");
    imposto.COFINS.vBC = Numero(ini, secao, "vCOFINS_BC", "0");
    imposto.COFINS.pCOFINS = Numero(ini, secao, "vCOFINS_P", "0");
    det.infAdProd = ini.ReadString(secao, "infAdProd", "");

    total += TruncarCasasDecimais(2, prod.qCom * prod.vUnCom);
  }

  cfe.Total.DescAcrEntr.vDescSubtot = Numero(ini, "tot", "vDescSubtot", "0");
  cfe.Total.DescAcrEntr.vAcresSubtot = Numero(ini, "tot", "vAcresSubtot", "0");
  cfe.Total.vCFeLei12741 = Numero(ini, "tot", "vCFeLei12741", "0");
  cfe.Total.vCFe = total;

  cfe.InfAdic.infCpl = ini.ReadString("InfAdic", "infCpl", "");

  for (int i = 1; i <= 999; ++i) {
    // Room for any int, so the compiler sees no truncation at any optimisation level.
    char secao[24];
    std::snprintf(secao, sizeof secao, "Pagto%03d", i);
    const std::string cMP = ini.ReadString(secao, "cMP", "FIM");
    if (cMP == "FIM") break;
    auto& pagamento = *cfe.Pagto.New();
    // The code as written: " 03" is no code the table knows, nor is an empty one.
    pagamento.cMP = Codigo(CodigoParaMeioPagamento, secao, "cMP", cMP, cMP, "não é um código de meio de pagamento");
    pagamento.vMP = Numero(ini, secao, "vMP", "");
  }
}

}  // namespace orvo::monitor
