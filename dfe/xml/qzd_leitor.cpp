#include "dfe/xml/qzd_leitor.h"

#include <array>
#include <cstdint>
#include <istream>
#include <iterator>
#include <stdexcept>

#include "dfe/xml/xml_base.h"
#include "foundation/net/http_client.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

constexpr size_t npos = std::string::npos;

// Tags are ASCII: upper-casing only ASCII letters keeps every byte position of the text.
std::string MaiusculasAscii(std::string_view texto) {
  std::string s(texto);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

char MaiusculaAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The first position of `padrao` in `texto`; with `semCaixa` the ASCII letters of the text are
// taken in upper case (the pattern is given in upper case), so the positions are those of a
// search in an upper-cased copy, without making the copy. A skip table over the last
// character of each window (Horspool) passes over the many "<" of a group without comparing
// at each one; documents of hundreds of items are searched once per field.
size_t Procurar(std::string_view texto, std::string_view padrao, bool semCaixa = false) {
  const size_t m = padrao.size();
  const size_t n = texto.size();
  if (m == 0) return 0;
  if (m > n) return npos;
  const auto igual = [semCaixa](char a, char b) { return (semCaixa ? MaiusculaAscii(a) : a) == b; };
  if (m > 255) {
    for (size_t i = 0; i + m <= n; ++i) {
      size_t j = 0;
      while (j < m && igual(texto[i + j], padrao[j])) ++j;
      if (j == m) return i;
    }
    return npos;
  }
  std::array<uint8_t, 256> salto;
  salto.fill(static_cast<uint8_t>(m));
  for (size_t j = 0; j + 1 < m; ++j) {
    const auto c = static_cast<unsigned char>(padrao[j]);
    salto[c] = static_cast<uint8_t>(m - 1 - j);
    if (semCaixa && c >= 'A' && c <= 'Z') salto[c + 32] = static_cast<uint8_t>(m - 1 - j);
  }
  const char ultimo = padrao[m - 1];
  for (size_t i = m - 1; i < n; i += salto[static_cast<unsigned char>(texto[i])]) {
    if (!igual(texto[i], ultimo)) continue;
    const size_t inicio = i + 1 - m;
    size_t j = 0;
    while (j + 1 < m && igual(texto[inicio + j], padrao[j])) ++j;
    if (j + 1 == m) return inicio;
  }
  return npos;
}

size_t ProcurarSemCaixa(std::string_view texto, std::string_view padrao) { return Procurar(texto, padrao, true); }

// The first "</" + tag + ">" (or, when there is none, "</" + tag + ":") in the text.
size_t FimDoGrupo(std::string_view texto, const std::string& tag) {
  size_t p = Procurar(texto, "</" + tag + ">");
  if (p == npos) p = Procurar(texto, "</" + tag + ":");
  return p;
}

rtl::Variant Data(rtl::TDateTime valor) { return rtl::VarFromDateTime(valor); }

rtl::TDateTime DataEHora(std::string_view c, int dia, int mes, int ano, int hora, int minuto, int segundo) {
  const rtl::TDateTime data = rtl::EncodeDate(parte_numerica(c, ano, 4), parte_numerica(c, mes, 2),
                                              parte_numerica(c, dia, 2));
  if (hora == 0) return data;
  return data + rtl::EncodeTime(parte_numerica(c, hora, 2), parte_numerica(c, minuto, 2),
                                parte_numerica_ou_zero(c, segundo, 2), 0);
}

}  // namespace

TConversaoDeCampoLeitor& ConversaoDeCampoLeitor() {
  static TConversaoDeCampoLeitor conversao;
  return conversao;
}

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoArquivo);
  Arquivo = linhas.Text();
  return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream) {
  const std::string bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  Arquivo = rtl::InputToUtf8(bytes);
  return true;
}

std::string TLeitor::rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim, int item) {
  const std::string inicio = rtl::Trim(TagInicio);
  std::string fim = rtl::Trim(TagFim);
  if (fim.empty()) fim = inicio;
  Grupo.clear();
  if (nivel < 1 || nivel >= static_cast<int>(FNivel.size())) return {};

  // Level 0 is the whole document, read in place.
  std::string_view texto = nivel == 1 ? std::string_view(Arquivo) : std::string_view(FNivel[static_cast<size_t>(nivel - 1)]);
  const std::string fechamento = "</" + fim + ">";
  for (int i = 1; i < item; ++i) {
    const size_t p = Procurar(texto, fechamento);
    texto = p == npos ? std::string_view() : texto.substr(p + fechamento.size());
  }
  // Through the first end tag and one character more.
  const size_t p = FimDoGrupo(texto, fim);
  texto = texto.substr(0, (p == npos ? 0 : p) + fim.size() + 3);

  size_t comeco = Procurar(texto, "<" + inicio + ">");
  if (comeco == npos) comeco = Procurar(texto, "<" + inicio + " ");
  if (comeco == npos) comeco = Procurar(texto, "<" + inicio + ":");
  if (comeco == npos) return {};
  texto = texto.substr(comeco);
  const size_t final = FimDoGrupo(texto, fim);
  if (final == npos) return {};
  const std::string resultado = rtl::TrimRight(texto.substr(0, final + fim.size() + 3));
  FNivel[static_cast<size_t>(nivel)] = resultado;
  Grupo = resultado;
  return resultado;
}

rtl::Variant TLeitor::rCampo(TOrvoTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  using enum TOrvoTipoCampo;
  const std::string tag = MaiusculasAscii(rtl::Trim(TAG));
  // Tags are found without regard to case.
  const std::string_view grupo = Grupo;
  const std::string abertura = "<" + tag + ">";
  const std::string fechamento = "</" + tag + ">";
  // Without an end tag there is no content: the group is searched once. With one, the start
  // tag is first looked for before it (where it stands in a well-formed group), and after it
  // only when it is not there, so the positions are those of two whole-group searches.
  const size_t posFechamento = ProcurarSemCaixa(grupo, fechamento);
  if (posFechamento == npos) return ConverterCampo(Tipo, tag, std::string());
  size_t p = ProcurarSemCaixa(grupo.substr(0, posFechamento), abertura);
  if (p == npos) {
    const size_t depois = ProcurarSemCaixa(grupo.substr(posFechamento), abertura);
    if (depois != npos) p = posFechamento + depois;
  }
  size_t parada;
  if (!TAGparada.empty()) {
    parada = ProcurarSemCaixa(grupo, "<" + MaiusculasAscii(TAGparada) + ">");
    if (parada == npos) parada = p;
  } else {
    parada = posFechamento;
  }

  std::string conteudo;
  // npos stands for "not found" and sorts after every position, as 0 sorts before them.
  const auto antes = [](size_t a, size_t b) { return (a == npos ? 0 : a + 1) < (b == npos ? 0 : b + 1); };
  if (!antes(parada, p)) {
    const size_t fim = posFechamento;
    if (fim != npos) {
      size_t ini = npos;
      if (p != npos) {
        ini = p + abertura.size();
      } else {
        // A start tag with attributes: the content follows the last ">" before the end tag.
        const size_t gt = grupo.rfind('>', fim == 0 ? 0 : fim - 1);
        if (gt != npos) ini = gt + 1;
      }
      if (ini != npos && ini <= fim) conteudo = rtl::Trim(std::string_view(Grupo).substr(ini, fim - ini));
    }
  }
  return ConverterCampo(Tipo, tag, conteudo);
}

rtl::Variant TLeitor::ConverterCampo(TOrvoTipoCampo Tipo, const std::string& tag, const std::string& conteudo) const {
  using enum TOrvoTipoCampo;
  if (const auto& conversao = ConversaoDeCampoLeitor()) {
    rtl::Variant valor;
    if (conversao(Tipo, tag, conteudo, valor)) return valor;
  }

  const int casas = casas_decimais(Tipo);
  if (casas > 0) {
    return FloatIsIntString ? foundation::TextoEscaladoParaFloat(conteudo, casas)
                            : foundation::TextoParaFloatOuPadrao(conteudo, 0);
  }
  switch (Tipo) {
    case tcStr: return foundation::DecodificarEntidadesHtml(conteudo);
    case tcEsp: return conteudo;
    case tcInt:
    case tcInt64: {
      bool ok = false;
      const int64_t v = inteiro_dos_digitos(conteudo, Tipo == tcInt64, ok);
      return Tipo == tcInt ? rtl::Variant(static_cast<int32_t>(v)) : rtl::Variant(v);
    }
    case tcDat: case tcDatHor: case tcHor: case tcDatCFe: case tcHorCFe: case tcDatVcto: case tcDatHorCFe:
    case tcDatBol: {
      if (conteudo.empty()) return 0;
      const std::string_view c = conteudo;
      switch (Tipo) {
        case tcDat: return Data(DataEHora(c, 9, 6, 1, 0, 0, 0));
        case tcDatHor:
          if (c.find('/') == npos) return Data(DataEHora(c, 9, 6, 1, 12, 15, 18));
          if (rtl::Utf8Copy(c, 11, 1) == "T" || rtl::Utf8Copy(c, 11, 1) == " ") {
            return Data(DataEHora(c, 1, 4, 7, 12, 15, 18));
          }
          return Data(DataEHora(c, 1, 4, 7, 11, 14, 17));
        case tcHor:
          return Data(rtl::EncodeTime(parte_numerica(c, 1, 2), parte_numerica(c, 4, 2),
                                      parte_numerica_ou_zero(c, 7, 2), 0));
        case tcHorCFe:
          return Data(rtl::EncodeTime(parte_numerica(c, 1, 2), parte_numerica(c, 3, 2),
                                      parte_numerica_ou_zero(c, 5, 2), 0));
        case tcDatCFe: return Data(DataEHora(c, 7, 5, 1, 0, 0, 0));
        case tcDatVcto: return Data(DataEHora(c, 1, 4, 7, 0, 0, 0));
        case tcDatHorCFe: return Data(DataEHora(c, 7, 5, 1, 9, 11, 13));
        default: return Data(DataEHora(c, 1, 3, 5, 0, 0, 0));  // tcDatBol
      }
    }
    default:
      throw std::runtime_error("Tag <" + tag + "> com conteúdo inválido. " + conteudo);
  }
}

std::string TLeitor::rCampoCNPJCPF(std::string_view TAGparada) {
  std::string documento = rtl::VarToStr(rCampo(TOrvoTipoCampo::tcStr, "CNPJ", TAGparada));
  if (rtl::Trim(documento).empty()) documento = rtl::VarToStr(rCampo(TOrvoTipoCampo::tcStr, "CPF", TAGparada));
  return documento;
}

rtl::Variant TLeitor::rAtributo(std::string_view Atributo, std::string_view Tag) {
  const std::string nome = rtl::Trim(Atributo);
  if (nome.empty()) return std::string();
  const std::string tag = rtl::Trim(Tag);
  const size_t t = tag.empty() ? npos : Grupo.find(tag);

  const auto procurar = [&](size_t de) {
    if (!nome.empty() && nome.back() == '=') return Grupo.find(nome, de);
    size_t a = Grupo.find(nome + "=", de);
    if (a == npos) a = Grupo.find(nome + " ", de);
    return a;
  };
  size_t a = procurar(0);
  if (t != npos && (a == npos || a < t)) a = procurar(t);
  if (a == npos) return std::string();

  std::string_view resto = std::string_view(Grupo).substr(a + nome.size());
  const size_t dupla = resto.find('"');
  const size_t simples = resto.find('\'');
  if (dupla == npos && simples == npos) return std::string();
  const bool usaDupla = dupla != npos && (simples == npos || dupla < simples);
  const char aspas = usaDupla ? '"' : '\'';
  resto = resto.substr((usaDupla ? dupla : simples) + 1);
  while (!resto.empty() && static_cast<unsigned char>(resto.front()) <= ' ') resto.remove_prefix(1);
  const size_t fecha = resto.find(aspas);
  if (fecha == npos || fecha == 0) return std::string();
  return foundation::DecodificarTextoXml(resto.substr(0, fecha));
}

int TLeitor::PosLast(std::string_view SubStr, std::string_view S) { return foundation::UltimaPosicao(SubStr, S); }

void TLeitor::GroupStore() { FGroup.push_back(Grupo); }

void TLeitor::GroupRestore(bool ARemoveLast) {
  if (FGroup.empty()) {
    Grupo = Arquivo;
    return;
  }
  Grupo = FGroup.back();
  if (ARemoveLast) FGroup.pop_back();
}

}  // namespace orvo::dfe
