// ecf/escecf/orvo_ecf_escecf_rz.cpp — the ESC/ECF driver's Z-reduction record, filled from the
// printer's Z register (with Epson's extension register, and on Bematech from the printed
// fiscal-memory reading when the register holds another reduction), and the formatting tags
// translated by the brand's own translator with the bytes ESC/ECF treats as control escaped.
#include <cmath>
#include "ecf/ecf_utils.h"
#include <map>
#include <memory>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/ecf_dados_rz.h"
#include "ecf/epson/orvo_ecf_epson.h"
#include "ecf/escecf/orvo_ecf_escecf.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr char kEscRZ = '\x1B';

// Money of a register field: the number (0 when not one) / 100, rounded to 2 decimals.
double DinheiroRZEscECF(const std::string& texto) {
  return foundation::ArredondarNBR5891(NumeroDaResposta(rtl::Trim(texto)) / 100.0, 2);
}

// T := (T when above 0, else 0) + v.
void SomarRZEscECF(double& total, double v) { total = (total > 0 ? total : 0) + v; }

// A printed value: trimmed, thousands points removed, "," or "." as the decimal separator; -1
// when blank (not printed); a text that is no number is the reading's error, naming `Campo`.
double ValorImpressoRZEscECF(const std::string& texto, const std::string& Campo) {
  std::string t;
  for (char c : rtl::Trim(texto))
    if (c != '.') t += c == ',' ? '.' : c;
  if (t.empty()) return -1;
  const auto ilegivel = [&] { RespostaIlegivel(Campo, rtl::Trim(texto)); };
  size_t i = t[0] == '-' ? 1 : 0;
  bool digito = false, ponto = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digito = true;
    } else if (t[i] == '.' && !ponto) {
      ponto = true;
    } else {
      ilegivel();
    }
  }
  if (!digito) ilegivel();
  return foundation::TextoParaFloatOuPadrao(t, -1);
}

// Characters `inicio`..`fim` (from 1) of the line; shorter lines give what they have.
std::string TrechoRZEscECF(const std::string& linha, size_t inicio, size_t fim) {
  if (linha.size() < inicio) return {};
  return linha.substr(inicio - 1, fim - inicio + 1);
}

// "ddmmyyyy" or "ddmmyyyyhhnnss" of a register; anything else raises, naming `Campo`.
rtl::TDateTime DataRZEscECF(const std::string& texto, bool ComHora, const char* Campo) {
  const std::string t = rtl::Trim(texto);
  auto parte = [&](size_t i, size_t n) {
    const std::string parte = t.size() >= i + n ? t.substr(i, n) : std::string();
    if (parte.size() != n || !foundation::ContemSoDigitos(parte)) RespostaIlegivel(Campo, t);
    return static_cast<uint16_t>(std::stoi(parte));
  };
  rtl::TDateTime d = 0;
  const bool ok = ComHora ? rtl::TryEncodeDateTime(parte(4, 4), parte(2, 2), parte(0, 2), parte(8, 2), parte(10, 2),
                                                   parte(12, 2), 0, d)
                          : rtl::TryEncodeDate(parte(4, 4), parte(2, 2), parte(0, 2), d);
  if (!ok) RespostaIlegivel(Campo, t);
  return d;
}

// The non-taxed totalizers of the record by their printer indexes: the first sets, the next
// two add.
struct TotalizadorRZEscECF {
  const char* prefixo;
  double TOrvoECFDadosRZ::* campo;
};
constexpr TotalizadorRZEscECF kTotalizadoresRZEscECF[] = {
    {"F", &TOrvoECFDadosRZ::SubstituicaoTributariaICMS},  {"N", &TOrvoECFDadosRZ::NaoTributadoICMS},
    {"I", &TOrvoECFDadosRZ::IsentoICMS},                  {"FS", &TOrvoECFDadosRZ::SubstituicaoTributariaISSQN},
    {"NS", &TOrvoECFDadosRZ::NaoTributadoISSQN},          {"IS", &TOrvoECFDadosRZ::IsentoISSQN},
};

// Each totalizer's three indexes looked up by `procurar` (negative: not found, nothing changes).
template <class Procurar>
void PreencherNaoTributadosRZEscECF(TOrvoECFDadosRZ& rz, Procurar procurar) {
  for (const auto& t : kTotalizadoresRZEscECF)
    for (int n = 1; n <= 3; ++n) {
      const double v = procurar(std::string(t.prefixo) + std::to_string(n));
      if (v < 0) continue;
      if (n == 1)
        rz.*t.campo = v;
      else
        SomarRZEscECF(rz.*t.campo, v);
    }
}

}  // namespace

double TOrvoECFEscECF::ProcurarTotal(const rtl::TStringList& Campos, const std::string& Id, double Aliquota) const {
  for (int i = 0; i + 2 < Campos.Count(); ++i) {
    if (Campos[i] != Id) continue;
    std::string total;
    if (IsDaruma() && Aliquota == 0) {
      total = Campos[i + 1];
    } else {
      const std::string taxa = rtl::Trim(Campos[i + 1]);
      const double lida = taxa.find_first_of(".,") == std::string::npos
                              ? static_cast<double>(InteiroDaResposta(taxa, "Aliquota " + Id)) / 100.0
                              : NumeroDaResposta(taxa, "Aliquota " + Id);
      if (std::llround(lida * 100) != std::llround(Aliquota * 100)) continue;
      total = Campos[i + 2];
    }
    // A blank total is none given: what was loaded stays.
    if (rtl::Trim(total).empty()) return -1;
    return foundation::ArredondarNBR5891(NumeroDaResposta(total, Id) / 100.0, 2);
  }
  return -1;
}

std::string TOrvoECFEscECF::DadosUltimaReducaoZ() {
  return LerDadosRZOuLimpar(DadosReducaoZClass(), [this] { return LerDadosUltimaReducaoZ(); });
}

std::string TOrvoECFEscECF::LerDadosUltimaReducaoZ() {
  PrepararDadosRZ();
  if (!FAliquotas) CarregaAliquotas();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  const std::string atual = ecf ? ecf->NumCRZ() : NumCRZ();
  int64_t crz = -1;
  try {
    crz = InteiroDaResposta(atual, "CRZ", std::nullopt);
  } catch (const EOrvoECFErro&) {
    crz = -1;
  }
  if (crz < 0) throw EOrvoECFErro("Erro ao obter CRZ atual");

  fsEscECFResposta->BRS.clear();
  for (int tentativa = 0; tentativa < 3 && fsEscECFResposta->BRS.empty(); ++tentativa) {
    RetornaInfoECF("17|" + std::to_string(crz));
    std::string texto;
    for (int i = 0; i < fsEscECFResposta->Params().Count(); ++i)
      texto += (i ? "\r\n" : "") + fsEscECFResposta->Params()[i];
    if (rtl::Utf8UpperCase(texto.substr(0, 5)) == "ERRO:") throw EOrvoECFErro(texto);
  }
  if (fsEscECFResposta->BRS.empty()) throw EOrvoECFErro("Erro ao obter Dados da Redução Z: " + std::to_string(crz));
  const rtl::TStringList campos = fsEscECFResposta->Params();
  auto campo = [&campos](int n) { return n >= 1 && n <= campos.Count() ? campos[n - 1] : std::string(); };

  if (IsBematech() && InteiroDaResposta(campo(1), "CRZ", std::nullopt) != crz) {
    LerDadosRZPelaLeituraMF(static_cast<int32_t>(crz));
    RetornaInfoECF("8");
    rz.ValorGrandeTotal = DinheiroRZEscECF(fsEscECFResposta->Param(3));
  } else {
    rz.CRZ = static_cast<int32_t>(InteiroDaResposta(campo(1), "CRZ", std::nullopt));
    rz.SetDataDoMovimento(DataRZEscECF(campo(2), false, "DataDoMovimento"));
    rz.DataHoraEmissao = DataRZEscECF(campo(3), true, "DataHoraEmissao");
    rz.CRO = static_cast<int32_t>(InteiroDaResposta(campo(4), "CRO", std::nullopt));
    rz.NumeroCOOInicial = campo(5);
    rz.COO = static_cast<int32_t>(InteiroDaResposta(campo(6), "COO", std::nullopt));
    rz.ValorVendaBruta = DinheiroRZEscECF(campo(8));
    rz.DescontoICMS = DinheiroRZEscECF(campo(9));
    rz.AcrescimoICMS = DinheiroRZEscECF(campo(10));
    rz.CancelamentoICMS = DinheiroRZEscECF(campo(11));
    rz.DescontoISSQN = DinheiroRZEscECF(campo(12));
    rz.AcrescimoISSQN = DinheiroRZEscECF(campo(13));
    rz.CancelamentoISSQN = DinheiroRZEscECF(campo(14));

    for (TOrvoECFAliquota* a : Aliquotas()) {
      auto copia = std::make_unique<TOrvoECFAliquota>();
      copia->Assign(*a);
      const double total = ProcurarTotal(campos, std::string(1, a->Tipo()), a->Aliquota);
      if (total >= 0) copia->Total = total;
      rz.AdicionaAliquota(copia.release());
    }
    PreencherNaoTributadosRZEscECF(rz, [&](const std::string& id) { return ProcurarTotal(campos, id, 0); });

    if (IsEpson()) {
      LerExtensaoRZEpson(static_cast<int32_t>(crz));
    } else {
      RetornaInfoECF("8");
      rz.ValorGrandeTotal = DinheiroRZEscECF(fsEscECFResposta->Param(3));
    }
  }
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

// Epson's register of the reduction: groups of varying length, each count giving the size of
// what follows; the counters, the grand total and the non-taxed totalizers are read on the way.
void TOrvoECFEscECF::LerExtensaoRZEpson(int32_t crz) {
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  RetornaInfoECF("99|30&" + std::to_string(crz));
  const rtl::TStringList campos = fsEscECFResposta->Params();
  auto texto = [&campos](int64_t p) { return p >= 0 && p < campos.Count() ? campos[static_cast<int>(p)] : std::string(); };
  // Every field the walk reads is a count or a counter the printer always fills.
  auto numero = [&](int64_t p) {
    return InteiroDaResposta(texto(p), "99|30 posição " + std::to_string(p), std::nullopt);
  };
  int64_t p = 3 * numero(4) + 5;
  p += 3 * numero(p) + 2;
  p += 3 * numero(p) + 2;
  p += 2 * numero(p) + 2;
  rz.GNF = static_cast<int32_t>(numero(p));
  rz.CCF = static_cast<int32_t>(numero(p + 3));
  rz.CFD = static_cast<int32_t>(numero(p + 4));
  p += 5;
  rz.CCDC = static_cast<int32_t>(numero(p));
  rz.GRG = static_cast<int32_t>(numero(p + 1));
  p += 3;
  rz.CFC = static_cast<int32_t>(numero(p));
  rz.ValorGrandeTotal = DinheiroRZEscECF(texto(p + 3));
  p += 3 * numero(p + 17) + 19;
  p += 3 * numero(p) + 3;
  const int64_t w = numero(p);
  for (int64_t k = 1; k <= w; ++k) {
    const std::string indice = texto(p + k);
    const double v = DinheiroRZEscECF(texto(p + k + w));
    if (indice.empty()) continue;
    if (indice[0] == 'F') SomarRZEscECF(rz.SubstituicaoTributariaICMS, v);
    if (indice[0] == 'N') SomarRZEscECF(rz.NaoTributadoICMS, v);
    if (indice[0] == 'I') SomarRZEscECF(rz.IsentoICMS, v);
  }
  p += 2 * w + 1;
  const int64_t x = numero(p);
  for (int64_t k = 1; k <= x; ++k) {
    const std::string indice = texto(p + k).substr(0, 2);
    const double v = DinheiroRZEscECF(texto(p + k + x));
    if (indice == "FS") SomarRZEscECF(rz.SubstituicaoTributariaISSQN, v);
    if (indice == "NS") SomarRZEscECF(rz.NaoTributadoISSQN, v);
    if (indice == "IS") SomarRZEscECF(rz.IsentoISSQN, v);
  }
}

void TOrvoECFEscECF::LerDadosRZPelaLeituraMF(int32_t crz) {
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  rtl::TStringList linhas;
  LeituraMemoriaFiscalSerial(crz, crz, linhas, false);
  int i = 0;
  while (i < linhas.Count() && linhas[i].rfind("CRZ", 0) != 0) ++i;
  const std::string numero = foundation::PreencherComZeros(std::to_string(crz), 4);
  while (i < linhas.Count() && linhas[i].rfind(numero, 0) != 0) ++i;
  if (i >= linhas.Count()) return;

  const std::string& linha = linhas[i];
  rz.CRZ = static_cast<int32_t>(InteiroDaResposta(TrechoRZEscECF(linha, 1, 4), "CRZ", std::nullopt));
  rz.CRO = static_cast<int32_t>(InteiroDaResposta(TrechoRZEscECF(linha, 12, 14), "CRO", std::nullopt));
  rz.COO = static_cast<int32_t>(InteiroDaResposta(TrechoRZEscECF(linha, 17, 25), "COO", std::nullopt));
  const std::string data = rtl::Trim(TrechoRZEscECF(linha, 28, 46));
  rtl::TDateTime movimento = 0;
  const std::string dia = TrechoRZEscECF(data, 1, 2), mes = TrechoRZEscECF(data, 4, 5), ano = TrechoRZEscECF(data, 7, 10);
  if (data.size() != 10 || !foundation::ContemSoDigitos(dia + mes + ano) ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(std::stoi(ano)), static_cast<uint16_t>(std::stoi(mes)),
                          static_cast<uint16_t>(std::stoi(dia)), movimento))
    RespostaIlegivel("DataDoMovimento", data);
  rz.SetDataDoMovimento(movimento);

  i += 2;
  if (i >= linhas.Count()) return;
  rz.CFC = static_cast<int32_t>(InteiroDaResposta(TrechoRZEscECF(linhas[i], 1, 6), "CFC", std::nullopt));
  rz.ValorVendaBruta = ValorImpressoRZEscECF(linhas[i].size() >= 8 ? linhas[i].substr(7) : std::string(), "VendaBruta");
  if (rz.ValorVendaBruta < 0) RespostaIlegivel("VendaBruta", "");

  std::map<std::string, double> pares;
  for (++i; i < linhas.Count() && linhas[i].find(std::string(40, '-')) == std::string::npos; ++i) {
    for (const std::string& par : {TrechoRZEscECF(linhas[i], 1, 24), TrechoRZEscECF(linhas[i], 25, 48)}) {
      const size_t igual = par.find('=');
      if (igual == std::string::npos) continue;
      const std::string chave = rtl::Trim(par.substr(0, igual));
      pares.emplace(chave, ValorImpressoRZEscECF(par.substr(igual + 1), chave));
    }
  }
  // A pair is consumed when used; a missing pair or a blank value changes nothing.
  auto tomar = [&pares](const std::string& chave) {
    const auto par = pares.find(chave);
    if (par == pares.end()) return -1.0;
    const double v = par->second;
    pares.erase(par);
    return v;
  };
  auto atribuir = [&](double& campo, const std::string& chave) {
    const double v = tomar(chave);
    if (v >= 0) campo = v;
  };
  atribuir(rz.DescontoICMS, "DT");
  atribuir(rz.DescontoISSQN, "DS");
  atribuir(rz.AcrescimoICMS, "AT");
  atribuir(rz.AcrescimoISSQN, "AS");
  atribuir(rz.CancelamentoICMS, "CT");
  atribuir(rz.CancelamentoISSQN, "CS");
  for (TOrvoECFAliquota* a : Aliquotas()) {
    std::string taxa = foundation::FloatParaTextoEscalado(a->Aliquota, 2);
    const size_t ponto = taxa.find_first_of(".,");
    taxa = foundation::PreencherComZeros(taxa.substr(0, ponto), 2) + rtl::FormatSettings().DecimalSeparator +
           (ponto == std::string::npos ? std::string("00") : taxa.substr(ponto + 1));
    const double v = tomar(std::string(1, a->Tipo()) + taxa + "%");
    if (v < 0) continue;
    auto copia = std::make_unique<TOrvoECFAliquota>();
    copia->Assign(*a);
    copia->Total = v;
    rz.AdicionaAliquota(copia.release());
  }
  PreencherNaoTributadosRZEscECF(rz, tomar);
}

// ---- Formatting tags ----

std::string TOrvoECFEscECF::TraduzirTag(const std::string& ATag) {
  switch (Marca()) {
    case TOrvoECFEscECFMarca::Bematech:
      return BematechTraduzirTag(ATag);
    case TOrvoECFEscECFMarca::Epson:
      return TraduzirTagEpson(ATag, *this);
    case TOrvoECFEscECFMarca::Daruma:
      return TraduzirTagDaruma(ATag);
    default:
      return TOrvoECFClass::TraduzirTag(ATag);
  }
}

std::string TOrvoECFEscECF::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
  std::string bytes;
  switch (Marca()) {
    case TOrvoECFEscECFMarca::Bematech:
      bytes = BematechTraduzirTagBloco(ATag, Conteudo, *this);
      break;
    case TOrvoECFEscECFMarca::Epson:
      bytes = TraduzirTagBlocoEpson(ATag, Conteudo, *this);
      break;
    case TOrvoECFEscECFMarca::Daruma:
      return TraduzirTagBlocoDaruma(ATag, Conteudo, *this);
    default:
      bytes = TOrvoECFClass::TraduzirTagBloco(ATag, Conteudo);
      break;
  }
  // NUL and LF (and CR on Epson) are the text handling's own: escaped, they print as bytes.
  std::string escapado;
  for (char c : bytes) {
    if (c == '\0' || c == '\n' || (c == '\r' && IsEpson())) escapado += kEscRZ;
    escapado += c;
  }
  return escapado;
}

}  // namespace orvo::ecf
