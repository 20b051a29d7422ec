// legacy_readers/qzd_nfe_rtxt.cpp — the TXT reader: loading, the header and version checks,
// the preparation of the lines and of the layout, and the typed reading of a field by name.
#include "legacy_readers/qzd_nfe_rtxt.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "foundation/base.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "legacy_readers/internal/nfe_rtxt_regras.h"
#include "legacy_readers/qzd_layout_txt.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::legacy_readers {

namespace {

// "§" (U+00A7) opens every prepared line; "¨" (U+00A8) closes every field name of the layout.
constexpr std::string_view kMarca = "\xC2\xA7";
constexpr std::string_view kFimDoNome = "\xC2\xA8";

bool Branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view SemBrancosAEsquerda(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && Branco(s[i])) ++i;
  return s.substr(i);
}

std::string_view SemBrancos(std::string_view s) {
  s = SemBrancosAEsquerda(s);
  while (!s.empty() && Branco(s.back())) s.remove_suffix(1);
  return s;
}

char MaiusculaAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string EmMaiusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MaiusculaAscii(c);
  return r;
}

// Whether a definition's field ("VBC¨", upper case) is the name asked for, in any case.
bool MesmoCampo(std::string_view definido, std::string_view nome) {
  if (definido.size() != nome.size() + kFimDoNome.size() || !definido.ends_with(kFimDoNome)) return false;
  for (size_t i = 0; i < nome.size(); ++i)
    if (definido[i] != MaiusculaAscii(nome[i])) return false;
  return true;
}

// A number made of digits only (no sign, no blank), within the type's range.
template <class T>
bool LerDigitos(std::string_view s, T& valor) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), valor);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The characters from the 1-based position `inicio`, `tamanho` of them at most.
std::string_view Trecho(std::string_view s, size_t inicio, size_t tamanho) {
  if (inicio - 1 >= s.size()) return {};
  return s.substr(inicio - 1, tamanho);
}

bool LerData(std::string_view s, rtl::TDateTime& data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  return LerDigitos(Trecho(s, 1, 4), ano) && LerDigitos(Trecho(s, 6, 2), mes) && LerDigitos(Trecho(s, 9, 2), dia) &&
         rtl::TryEncodeDate(ano, mes, dia, data);
}

// The time of day whose hour, minute and second start at the 1-based positions given.
bool LerHora(std::string_view s, size_t h, size_t m, size_t seg, rtl::TDateTime& hora) {
  uint16_t hh = 0, mm = 0, ss = 0;
  return LerDigitos(Trecho(s, h, 2), hh) && LerDigitos(Trecho(s, m, 2), mm) && LerDigitos(Trecho(s, seg, 2), ss) &&
         rtl::TryEncodeTime(hh, mm, ss, 0, hora);
}

// The number the digits of a text make, every other character dropped (an empty text or one
// without digits makes 0); false when it passes `limite`.
bool DigitosDoTexto(std::string_view s, int64_t limite, int64_t& valor) {
  valor = 0;
  for (char c : s) {
    if (c < '0' || c > '9') continue;
    const int d = c - '0';
    if (valor > (limite - d) / 10) return false;
    valor = valor * 10 + d;
  }
  return true;
}

// A decimal written with digits, "." and "," only (the common case), read as the general
// decimal conversion reads "0" + the text: the last separator is the decimal point, the others
// are grouping marks. False for any other text, which takes the general conversion.
bool DecimalSimples(std::string_view s, double& valor) {
  s = rtl::TrimView(s);
  char c[64];
  if (s.size() + 2 > sizeof c) return false;
  const size_t ultimo = s.find_last_of(".,");
  size_t n = 0;
  c[n++] = '0';
  for (size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch >= '0' && ch <= '9')
      c[n++] = ch;
    else if (ch == '.' || ch == ',') {
      if (i == ultimo) c[n++] = '.';
    } else {
      return false;
    }
  }
  const auto r = std::from_chars(c, c + n, valor);
  return r.ec == std::errc() && r.ptr == c + n;
}

[[noreturn]] void ErroDeCampo(std::string_view TAG, std::string_view bruto) {
  throw foundation::EOrvoException("Erro ao ler o campo " + std::string(TAG) + ". Conteúdo inválido = " +
                                   std::string(bruto));
}

}  // namespace

TNFeRTXT::TNFeRTXT(nfe::TNFe& AOwner) : FNFe(AOwner) {}

bool TNFeRTXT::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::error_code erro;
  if (!std::filesystem::is_regular_file(CaminhoArquivo, erro)) return false;
  ConteudoArquivo.LoadFromFile(CaminhoArquivo);
  return true;
}

bool TNFeRTXT::LerTxt() {
  if (ConteudoArquivo.Count() == 0) return false;
  const std::string& cabecalho = ConteudoArquivo[0];
  if (!cabecalho.starts_with("NOTAFISCAL") && !cabecalho.starts_with("NOTA FISCAL") &&
      cabecalho.find("NOTAFISCAL|") == std::string::npos)
    return false;
  // A text of the header alone holds no document (and no version to read).
  if (ConteudoArquivo.Count() < 2) return false;
  const std::string linhaA = ConteudoArquivo[1];
  const std::string_view versao = Trecho(linhaA, 3, 4);
  if (versao != "1.10" && versao != "2.00" && versao != "3.10" && versao != "4.00") return false;

  LayoutArquivoTXT.SetText(ObterLayoutTXT(versao));
  FNFe.infNFe.ID = linhaA.size() > 7 ? linhaA.substr(7) : std::string();

  for (int i = 0; i < ConteudoArquivo.Count(); ++i) {
    std::string linha;
    linha.reserve(ConteudoArquivo[i].size() + kMarca.size() + 1);
    linha.append(kMarca).append(ConteudoArquivo[i]).append("|");
    ConteudoArquivo.SetStrings(i, std::move(linha));
  }
  for (int i = 0; i < LayoutArquivoTXT.Count(); ++i) {
    std::string_view definicao = LayoutArquivoTXT[i];
    if (size_t p = definicao.find('>'); p != std::string_view::npos) definicao.remove_prefix(p + 1);
    LayoutArquivoTXT.SetStrings(i, std::string(kMarca) + std::string(SemBrancos(definicao)));
  }
  IndexarLayout();

  // The version with "." as decimal separator, whatever the program's number settings.
  FNFe.infNFe.Versao = (versao[0] - '0') + (versao[2] - '0') / 10.0 + (versao[3] - '0') / 100.0;

  for (int i = 1; i < ConteudoArquivo.Count(); ++i) LerRegistro(ConteudoArquivo[i]);
  return true;
}

void TNFeRTXT::IndexarLayout() {
  FLayout.clear();
  for (const std::string& linha : LayoutArquivoTXT) {
    std::string_view definicao = linha;
    if (definicao.starts_with(kMarca)) definicao.remove_prefix(kMarca.size());
    const size_t barra = definicao.find('|');
    const std::string_view id = definicao.substr(0, barra);
    // The first definition of an identifier is the one a look-up finds.
    auto [it, novo] = FLayout.try_emplace(std::string(id));
    if (!novo || barra == std::string_view::npos) continue;
    std::string_view campos = definicao.substr(barra + 1);
    for (size_t fim = campos.find('|');; fim = campos.find('|')) {
      it->second.emplace_back(campos.substr(0, fim));
      if (fim == std::string_view::npos) break;
      campos.remove_prefix(fim + 1);
    }
  }
}

void TNFeRTXT::LerRegistro(const std::string& Registro) {
  FRegistro = Registro;
  std::string_view resto = FRegistro;
  if (resto.starts_with(kMarca)) resto.remove_prefix(kMarca.size());
  const size_t barra = resto.find('|');
  FID = EmMaiusculasAscii(resto.substr(0, barra));
  FCampos.clear();
  FDefinicao = nullptr;
  if (FID.empty()) return;

  if (auto it = FLayout.find(FID); it != FLayout.end()) FDefinicao = &it->second;
  if (barra != std::string_view::npos) {
    resto.remove_prefix(barra + 1);
    for (size_t fim = resto.find('|'); fim != std::string_view::npos; fim = resto.find('|')) {
      FCampos.push_back(resto.substr(0, fim));
      resto.remove_prefix(fim + 1);
    }
    // What follows the last "|" is no field: the preparation ends every line with "|".
  }

  internal::RegraTXT regra = internal::RegraDoDocumento(FID);
  if (!regra) regra = internal::RegraDoItem(FID);
  if (regra) regra(*this);
}

int TNFeRTXT::LocalizarPosicaoTAG(std::string_view TAG, std::string_view Conteudo) {
  const std::string procurado = "|" + std::string(SemBrancos(TAG)) + std::string(kFimDoNome);
  const size_t p = Conteudo.find(procurado);
  if (p == std::string_view::npos) return 0;
  int barras = 0;
  for (size_t i = 0; i <= p; ++i)
    if (Conteudo[i] == '|') ++barras;
  return barras;
}

std::string TNFeRTXT::RetornarConteudoTag(std::string_view TAG) {
  const std::string_view nome = SemBrancos(TAG);
  if (FDefinicao) {
    for (size_t i = 0; i < FDefinicao->size(); ++i) {
      if (!MesmoCampo((*FDefinicao)[i], nome)) continue;
      return i < FCampos.size() ? std::string(FCampos[i]) : std::string();
    }
  }
  // No position: the text before the record's first "|" (the marker and the identifier as written).
  return FRegistro.substr(0, FRegistro.find('|'));
}

std::string_view TNFeRTXT::CampoBruto(std::string_view TAG) const {
  if (!FDefinicao) return {};
  const std::string_view nome = SemBrancos(TAG);
  for (size_t i = 0; i < FDefinicao->size(); ++i) {
    if (!MesmoCampo((*FDefinicao)[i], nome)) continue;
    if (i >= FCampos.size()) return {};
    const std::string_view bruto = SemBrancosAEsquerda(FCampos[i]);
    // A value that begins with the marker reads as empty, as a field the definition lacks does.
    return bruto.starts_with(kMarca) ? std::string_view() : bruto;
  }
  return {};
}

std::string TNFeRTXT::CampoStr(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  // Most values hold neither an entity nor a CDATA section: decoding them is trimming them.
  if (bruto.find('&') == std::string_view::npos && bruto.find("<![CDATA[") == std::string_view::npos)
    return std::string(rtl::TrimView(bruto));
  return foundation::DecodificarTextoXml(bruto);
}

std::string TNFeRTXT::CampoEsp(std::string_view TAG) { return std::string(CampoBruto(TAG)); }

int32_t TNFeRTXT::CampoInt(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  int64_t valor = 0;
  if (!DigitosDoTexto(bruto, std::numeric_limits<int32_t>::max(), valor)) ErroDeCampo(TAG, bruto);
  return static_cast<int32_t>(valor);
}

int64_t TNFeRTXT::CampoInt64(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  int64_t valor = 0;
  if (!DigitosDoTexto(bruto, std::numeric_limits<int64_t>::max(), valor)) ErroDeCampo(TAG, bruto);
  return valor;
}

rtl::TDateTime TNFeRTXT::CampoDat(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  if (SemBrancos(bruto).empty()) return 0;
  rtl::TDateTime data = 0;
  if (!LerData(bruto, data)) ErroDeCampo(TAG, bruto);
  return data;
}

rtl::TDateTime TNFeRTXT::CampoDatHor(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  if (bruto.empty()) return 0;
  rtl::TDateTime data = 0, hora = 0;
  // Whatever follows the seconds (a zone offset such as "-03:00") is not read.
  if (!LerData(bruto, data) || !LerHora(bruto, 12, 15, 18, hora)) ErroDeCampo(TAG, bruto);
  return data + hora;
}

rtl::TDateTime TNFeRTXT::CampoHor(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  if (bruto.empty()) return 0;
  rtl::TDateTime hora = 0;
  if (!LerHora(bruto, 1, 4, 7, hora)) ErroDeCampo(TAG, bruto);
  return hora;
}

double TNFeRTXT::CampoDe(std::string_view TAG) {
  const std::string_view bruto = CampoBruto(TAG);
  double valor = 0;
  if (DecimalSimples(bruto, valor)) return valor;
  // A "0" in front: an empty field reads 0, and a sign makes the text no number.
  try {
    return foundation::ConverterTextoEmFloat("0" + std::string(bruto));
  } catch (const rtl::EConvertError&) {
    ErroDeCampo(TAG, bruto);
  }
}

rtl::Variant TNFeRTXT::LerCampo(dfe::TOrvoTipoCampo Tipo, std::string_view TAG) {
  using enum dfe::TOrvoTipoCampo;
  switch (Tipo) {
    case tcStr: return CampoStr(TAG);
    case tcEsp: return CampoEsp(TAG);
    case tcInt: return CampoInt(TAG);
    case tcInt64: return CampoInt64(TAG);
    case tcDat: return rtl::VarFromDateTime(CampoDat(TAG));
    case tcDatHor: return rtl::VarFromDateTime(CampoDatHor(TAG));
    case tcHor: return rtl::VarFromDateTime(CampoHor(TAG));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe10: return CampoDe(TAG);
    default: ErroDeCampo(TAG, CampoBruto(TAG));
  }
}

}  // namespace orvo::legacy_readers
