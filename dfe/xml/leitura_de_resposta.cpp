#include "dfe/xml/leitura_de_resposta.h"

#include <exception>
#include <optional>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe::resposta {

using enum TOrvoTipoCampo;

namespace {

// The cause of the last read of this thread that gave false.
thread_local std::string tCausa;

bool Digitos(std::string_view t, size_t inicio, size_t quantos) {
  if (inicio + quantos > t.size()) return false;
  for (size_t i = inicio; i < inicio + quantos; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

bool SoDigitos(std::string_view t) { return !t.empty() && Digitos(t, 0, t.size()); }

// Three letters in a row: a month's name, which the lenient date reading translates.
bool TemNomeDeMes(std::string_view t) {
  size_t seguidas = 0;
  for (char c : t) {
    const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    seguidas = letra ? seguidas + 1 : 0;
    if (seguidas >= 3) return true;
  }
  return false;
}

// A time of day from `p`: hh:mm, then optionally :ss with a fraction, then optionally Z or an
// offset ±hh:mm (±hhmm); true when that is all of the text.
bool HoraInteira(std::string_view t, size_t p) {
  if (!Digitos(t, p, 2) || p + 2 >= t.size() || t[p + 2] != ':' || !Digitos(t, p + 3, 2)) return false;
  p += 5;
  if (p < t.size() && t[p] == ':') {
    if (!Digitos(t, p + 1, 2)) return false;
    p += 3;
    if (p < t.size() && t[p] == '.') {
      const size_t q = ++p;
      while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
      if (p == q) return false;
    }
  }
  if (p == t.size()) return true;
  if (t[p] == 'Z' || t[p] == 'z') return p + 1 == t.size();
  if (t[p] != '+' && t[p] != '-') return false;
  const std::string_view fuso = t.substr(p + 1);
  return (fuso.size() == 5 && Digitos(fuso, 0, 2) && fuso[2] == ':' && Digitos(fuso, 3, 2)) ||
         (fuso.size() == 4 && SoDigitos(fuso)) || (fuso.size() == 2 && SoDigitos(fuso));
}

// Whether a date or date-time text is whole: year, month and day (YYYY-MM-DD, YYYY/MM/DD,
// DD/MM/YYYY, YYYYMMDD), then nothing or a time (see HoraInteira) after 'T' or a blank; also the
// fourteen digits of a date-time written without separators. A date-only field also takes a
// year and month (YYYY-MM, MM/YYYY, YYYYMM), as a period is written.
bool DataInteira(std::string_view t, bool soData) {
  if (TemNomeDeMes(t)) return true;
  if (t.size() == 14 && SoDigitos(t)) return true;
  if (soData && ((t.size() == 6 && SoDigitos(t)) ||
                 (t.size() == 7 && Digitos(t, 0, 4) && (t[4] == '-' || t[4] == '/') && Digitos(t, 5, 2)) ||
                 (t.size() == 7 && Digitos(t, 0, 2) && t[2] == '/' && Digitos(t, 3, 4))))
    return true;
  size_t p = 0;
  if (Digitos(t, 0, 4) && t.size() >= 10 && (t[4] == '-' || t[4] == '/') && t[7] == t[4] && Digitos(t, 5, 2) &&
      Digitos(t, 8, 2))
    p = 10;
  else if (Digitos(t, 0, 2) && t.size() >= 10 && (t[2] == '/' || t[2] == '-') && t[5] == t[2] && Digitos(t, 3, 2) &&
           Digitos(t, 6, 4))
    p = 10;
  else if (Digitos(t, 0, 8) && (t.size() == 8 || t[8] < '0' || t[8] > '9'))
    p = 8;
  else
    return false;
  if (p == t.size()) return true;
  if (t[p] != 'T' && t[p] != 't' && t[p] != ' ') return false;
  return HoraInteira(t, p + 1);
}

// A text the lenient reading gives the zero date for on purpose (a year of zeros).
bool DataZerada(std::string_view t) { return t.find("0000") != std::string_view::npos; }

// Whether the text suits the shape of a date or time type; the value itself is the lenient
// conversion's, which must also not raise.
bool FormaDeDataOuHora(std::string_view t, TOrvoTipoCampo tipo) {
  switch (tipo) {
    case tcHor:
      return t.size() == 5 ? HoraInteira(t, 0) : t.size() >= 8 && Digitos(t, 0, 2) && t[2] == ':' &&
                                                     Digitos(t, 3, 2) && t[5] == ':' && Digitos(t, 6, 2);
    case tcHorCFe: return (t.size() == 4 || t.size() == 6) && SoDigitos(t);
    case tcDatBol: return t.size() == 8 && SoDigitos(t);
    case tcDatCFe: return t.size() == 8 && SoDigitos(t);
    case tcDatHorCFe: return t.size() == 14 && SoDigitos(t);
    case tcDat: case tcDatVcto: case tcDatUSA: return DataInteira(t, true);
    default: return DataInteira(t, false);
  }
}

bool TipoDeDataOuHora(TOrvoTipoCampo tipo) {
  switch (tipo) {
    case tcDat: case tcDatHor: case tcHor: case tcDatCFe: case tcHorCFe: case tcDatVcto: case tcDatHorCFe:
    case tcDatBol: case tcDatUSA:
      return true;
    default:
      return false;
  }
}

[[noreturn]] void Invalido(std::string_view grupo, std::string_view tag, std::string_view texto) {
  throw EOrvoDFeException(MensagemDeCampoInvalido(grupo, tag, texto));
}

// The field's value of the type, from its trimmed text (not empty) and `lenient`, the
// conversion the reply's reader has always used for it, which may raise; raises naming the
// field when the text is no value of the type.
template <class FLeniente>
rtl::Variant Estrito(std::string_view grupo, std::string_view tag, const std::string& texto, TOrvoTipoCampo tipo,
                     FLeniente&& leniente) {
  if (casas_decimais(tipo) > 0) {
    double valor = 0;
    try {
      valor = rtl::VarToDouble(leniente());
    } catch (const std::exception&) {
      Invalido(grupo, tag, texto);
    }
    // The services write a decimal in the layouts' one form: a comma or thousands marks, which
    // the lenient conversion takes, are none.
    if (!DecimalXmlValido(texto, valor)) Invalido(grupo, tag, texto);
    return valor;
  }
  switch (tipo) {
    case tcInt:
    case tcInt64: {
      const std::optional<int64_t> valor = InteiroEstritoDoTexto(texto, tipo == tcInt64);
      if (!valor) Invalido(grupo, tag, texto);
      return tipo == tcInt ? rtl::Variant(static_cast<int32_t>(*valor)) : rtl::Variant(*valor);
    }
    case tcBool:
    case tcBoolStr:
      if (rtl::CompareText(texto, "true") != 0 && rtl::CompareText(texto, "false") != 0) Invalido(grupo, tag, texto);
      return rtl::CompareText(texto, "true") == 0;
    default: break;
  }
  if (!TipoDeDataOuHora(tipo)) return leniente();
  rtl::Variant valor;
  try {
    valor = leniente();
  } catch (const std::exception&) {
    Invalido(grupo, tag, texto);
  }
  if (!FormaDeDataOuHora(texto, tipo) || (rtl::VarToDateTime(valor) == 0 && !DataZerada(texto) &&
                                          tipo != tcHor && tipo != tcHorCFe))
    Invalido(grupo, tag, texto);
  return valor;
}

// The local name of the first element of a group's text ("" when it has none).
std::string NomeDoGrupo(std::string_view grupo) {
  for (size_t p = grupo.find('<'); p != std::string_view::npos; p = grupo.find('<', p + 1)) {
    if (p + 1 >= grupo.size() || grupo[p + 1] == '?' || grupo[p + 1] == '!' || grupo[p + 1] == '/') continue;
    size_t fim = p + 1;
    while (fim < grupo.size() && grupo[fim] != ' ' && grupo[fim] != '>' && grupo[fim] != '/' && grupo[fim] != '\t' &&
           grupo[fim] != '\r' && grupo[fim] != '\n')
      ++fim;
    std::string_view nome = grupo.substr(p + 1, fim - p - 1);
    if (const size_t dois = nome.find(':'); dois != std::string_view::npos) nome.remove_prefix(dois + 1);
    return std::string(nome);
  }
  return {};
}

TOrvoTipoAmbiente AmbienteDoTexto(std::string_view grupo, const std::string& texto) {
  bool ok = false;
  const TOrvoTipoAmbiente valor = CodigoParaTipoAmbiente(ok, texto);
  if (!ok && !texto.empty()) Invalido(grupo, "tpAmb", texto);
  return valor;
}

}  // namespace

bool LerSemExcecao(const std::function<bool()>& ler) {
  bool lida = false;
  std::string causa;
  try {
    lida = ler();
    if (!lida) causa = "resposta sem o conteúdo esperado";
  } catch (const std::exception& e) {
    causa = e.what();
    if (causa.empty()) causa = "erro sem descrição ao ler a resposta";
  }
  // Set after the reader ran: a read nested in it leaves its own cause behind.
  tCausa = lida ? std::string() : causa;
  return lida;
}

bool LerResposta(std::string_view xml, const std::function<bool(const TOrvoXmlNode*)>& ler) {
  if (rtl::TrimView(xml).empty()) {
    tCausa = "resposta vazia";
    return false;
  }
  return LerSemExcecao([&] {
    // The reply's UTF-8 bytes go to the parser as they are.
    TOrvoXmlDocument documento;
    documento.LoadFromXml(xml);
    return ler(documento.Root());
  });
}

const std::string& CausaDaFalha() { return tCausa; }

void ExigirLeitura(bool lida) {
  if (lida) return;
  throw EOrvoDFeException("Resposta do serviço ilegível: " +
                          (tCausa.empty() ? std::string("resposta sem o conteúdo esperado") : tCausa));
}

rtl::TDateTime DiaDoEvento(std::string_view dhEvento) {
  const std::string texto(rtl::TrimView(dhEvento));
  // Four digits, a dash, two digits, a dash, two digits forming a date; the time, if any, after them.
  if (texto.size() >= 10 && texto[4] == '-' && texto[7] == '-' &&
      foundation::FiltrarDigitos(texto.substr(0, 10)).size() == 8) {
    try {
      return foundation::IsoParaDataHora(std::string_view(texto).substr(0, 10));
    } catch (const rtl::EConvertError&) {
    }
  }
  throw EOrvoDFeException("Resposta do serviço ilegível: " + MensagemDeCampoInvalido("infEvento", "dhEvento", texto));
}

const TOrvoXmlNode* Filho(const TOrvoXmlNode* pai, std::string_view tag) {
  return pai ? pai->Childrens().FindAnyNs(tag) : nullptr;
}

rtl::Variant Conteudo(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo) {
  const TOrvoXmlNode* no = Filho(pai, tag);
  if (!no || tipo == tcStr || tipo == tcEsp || tipo == tcStrOrig || tipo == tcNumStr)
    return ConteudoTipadoDoNo(no, tipo);
  const std::string texto = rtl::Trim(no->Content());
  if (texto.empty()) return ConteudoTipadoDoNo(no, tipo);
  return Estrito(pai->LocalNameView(), tag, texto, tipo, [&] { return ConteudoTipadoDoNo(no, tipo); });
}

std::string Texto(const TOrvoXmlNode* pai, std::string_view tag) { return rtl::VarToStr(Conteudo(pai, tag, tcStr)); }

int32_t Inteiro(const TOrvoXmlNode* pai, std::string_view tag) {
  return static_cast<int32_t>(rtl::VarToInt64(Conteudo(pai, tag, tcInt)));
}

double Decimal(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDouble(Conteudo(pai, tag, tipo));
}

rtl::TDateTime DataHora(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDateTime(Conteudo(pai, tag, tipo));
}

TOrvoTipoAmbiente Ambiente(const TOrvoXmlNode* pai) {
  return AmbienteDoTexto(pai ? pai->LocalNameView() : std::string_view(), Texto(pai, "tpAmb"));
}

TOrvoTipoAmbiente AmbienteExigido(const TOrvoXmlNode* pai) {
  const std::string texto = Texto(pai, "tpAmb");
  bool ok = false;
  const TOrvoTipoAmbiente valor = CodigoParaTipoAmbiente(ok, texto);
  if (!ok) CampoInvalido(pai, "tpAmb", texto);
  return valor;
}

void CampoInvalido(const TOrvoXmlNode* pai, std::string_view tag, std::string_view texto) {
  Invalido(pai ? pai->LocalNameView() : std::string_view(), tag, texto);
}

namespace {

// Whether a protocol of that status fails to identify an authorisation: its number is not
// fifteen digits.
bool FaltaNaAutorizacao(int32_t cStat, std::string_view nProt) {
  return (cStat == 100 || cStat == 150) && (nProt.size() != 15 || !SoDigitos(nProt));
}

}  // namespace

void ExigirProtocoloDeAutorizacao(const TOrvoXmlNode* inf, int32_t cStat, std::string_view nProt) {
  if (FaltaNaAutorizacao(cStat, nProt)) CampoInvalido(inf, "nProt", nProt);
}

std::string Atributo(const TOrvoXmlNode* no, std::string_view nome) {
  return no ? ConteudoDoAtributo(no->Attributes().GetItem(nome)) : std::string();
}

namespace {

rtl::Variant CampoDoLeitor(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo) {
  const std::string texto = rtl::Trim(rtl::VarToStr(leitor.rCampo(tcEsp, tag)));
  if (texto.empty()) return leitor.rCampo(tipo, tag);
  return Estrito(NomeDoGrupo(leitor.Grupo), tag, texto, tipo, [&] { return leitor.rCampo(tipo, tag); });
}

}  // namespace

std::string Texto(TLeitor& leitor, std::string_view tag) { return rtl::VarToStr(leitor.rCampo(tcStr, tag)); }

int32_t Inteiro(TLeitor& leitor, std::string_view tag) {
  return static_cast<int32_t>(rtl::VarToInt64(CampoDoLeitor(leitor, tag, tcInt)));
}

double Decimal(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDouble(CampoDoLeitor(leitor, tag, tipo));
}

rtl::TDateTime DataHora(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDateTime(CampoDoLeitor(leitor, tag, tipo));
}

TOrvoTipoAmbiente Ambiente(TLeitor& leitor) {
  return AmbienteDoTexto(NomeDoGrupo(leitor.Grupo), Texto(leitor, "tpAmb"));
}

void ExigirProtocoloDeAutorizacao(TLeitor& leitor, int32_t cStat, std::string_view nProt) {
  if (FaltaNaAutorizacao(cStat, nProt)) Invalido(NomeDoGrupo(leitor.Grupo), "nProt", nProt);
}

}  // namespace orvo::dfe::resposta
