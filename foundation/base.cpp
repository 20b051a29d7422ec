#include "foundation/base.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <charconv>
#include <cmath>

#include "foundation/resposta_ilegivel.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "platform/rtl/main_loop.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

// ---- TOrvoComponent ----------------------------------------------------------------------

void TOrvoComponent::FreeNotification(TOrvoComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FAvisar.begin(), FAvisar.end(), AComponent) == FAvisar.end()) FAvisar.push_back(AComponent);
  auto& outro = AComponent->FAvisar;
  if (std::find(outro.begin(), outro.end(), this) == outro.end()) outro.push_back(this);
}

void TOrvoComponent::RemoveFreeNotification(TOrvoComponent* AComponent) {
  if (!AComponent) return;
  std::erase(FAvisar, AComponent);
  std::erase(AComponent->FAvisar, this);
}

void TOrvoComponent::AvisarRemocao() {
  // Untied before the calls, so a handler that unlinks (or ties anew) works on a settled list.
  const std::vector<TOrvoComponent*> avisar = std::move(FAvisar);
  FAvisar.clear();
  for (TOrvoComponent* outro : avisar) std::erase(outro->FAvisar, this);
  for (TOrvoComponent* outro : avisar) outro->Notification(this);
}

// ---- TOrvoThreadTimer ------------------------------------------------------------------

struct TOrvoThreadTimer::State {
  std::atomic<int32_t> interval{100};
  std::atomic<bool> enabled{false};
  std::atomic<bool> terminated{false};
  std::atomic<bool> finished{false};
  // The manual-reset wake-up event.
  std::mutex mutex;
  std::condition_variable cv;
  bool signalled = false;
  std::thread thread;

  void Signal() {
    std::lock_guard lock(mutex);
    signalled = true;
    cv.notify_all();
  }
  void Reset() {
    std::lock_guard lock(mutex);
    signalled = false;
  }
  void Wait(int32_t ms) {
    std::unique_lock lock(mutex);
    if (ms < 0)
      cv.wait(lock, [&] { return signalled; });
    else
      cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return signalled; });
  }
};

TOrvoThreadTimer::TOrvoThreadTimer() : fState(std::make_unique<State>()) {
  State& st = *fState;
  st.thread = std::thread([this, &st] {
    while (!st.terminated) {
      st.Reset();
      if (st.enabled) {
        st.Wait(st.interval);
        if (st.enabled && !st.terminated) {
          try {
            // Enabled and the handler are looked at again on the main thread: the timer may
            // have been disabled while the tick waited for its turn.
            rtl::RunOnMainThread([this, &st] {
              if (st.enabled && !st.terminated && OnTimer) OnTimer(*this);
            });
          } catch (...) {
            // A failing handler must not end the timer: the next tick runs as usual.
          }
        }
      } else {
        st.Wait(-1);
      }
    }
    st.finished = true;
  });
}

TOrvoThreadTimer::~TOrvoThreadTimer() {
  State& st = *fState;
  st.enabled = false;
  st.terminated = true;
  st.Signal();
  if (rtl::IsMainThread()) {
    while (!st.finished) {
      rtl::ProcessMainThreadCalls();
      rtl::WaitForMainThreadCalls(std::chrono::milliseconds(5));
    }
  }
  st.thread.join();
}

int32_t TOrvoThreadTimer::Interval() const { return fState->interval; }

void TOrvoThreadTimer::SetInterval(int32_t Value) {
  fState->interval = Value;
  if (Value == 0) SetEnabled(false);
}

bool TOrvoThreadTimer::Enabled() const { return fState->enabled; }

void TOrvoThreadTimer::SetEnabled(bool Value) {
  if (fState->enabled.exchange(Value) != Value) fState->Signal();
}

}  // namespace orvo::foundation

namespace orvo::foundation {
namespace {

// The digits of the trimmed text, in order.
std::string DigitsOf(std::string_view text) {
  std::string out;
  for (char c : rtl::Trim(text))
    if (c >= '0' && c <= '9') out.push_back(c);
  return out;
}

int Number(std::string_view digits, size_t at, size_t n) { return std::stoi(std::string(digits.substr(at, n))); }

uint16_t CurrentYear() {
  uint16_t y, m, d;
  rtl::DecodeDate(rtl::Now(), y, m, d);
  return y;
}

rtl::TDateTime DateOrZero(int y, int m, int d) {
  rtl::TDateTime out = 0;
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  return rtl::TryEncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), out) ? out
                                                                                                             : 0;
}

rtl::TDateTime TimeOrZero(int h, int n, int s) {
  rtl::TDateTime out = 0;
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59) return 0;
  return rtl::TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(n), static_cast<uint16_t>(s), 0, out)
             ? out
             : 0;
}

// A date and a time of day read together; zero when either part is invalid.
rtl::TDateTime DateTimeOrZero(int y, int m, int d, int h, int n, int s) {
  rtl::TDateTime date = DateOrZero(y, m, d);
  rtl::TDateTime time = TimeOrZero(h, n, s);
  if (date == 0 || (time == 0 && (h || n || s))) return 0;
  return date + time;
}

std::string FormatOrEmpty(const char* mask, rtl::TDateTime value) {
  return value == 0 ? std::string() : rtl::FormatDateTime(mask, value);
}

}  // namespace

// ---- TOrvoInformacao -------------------------------------------------------------------

void TOrvoInformacao::Store(std::string text, TOrvoInformacaoTipo tipo) {
  fInfo = std::move(text);
  Tipo = tipo;
}

void TOrvoInformacao::SetAsString(std::string_view Value) { Store(std::string(Value), tiString); }

std::string TOrvoInformacao::AsBinary() const { return DesescaparBytes(fInfo); }
void TOrvoInformacao::SetAsBinary(std::string_view Value) { Store(EscaparBytes(Value), tiAnsiString); }

bool TOrvoInformacao::AsBoolean() const { return fInfo == "1"; }
void TOrvoInformacao::SetAsBoolean(bool Value) { Store(Value ? "1" : "0", tiBoolean); }

int32_t TOrvoInformacao::AsInteger() const {
  int64_t v = AsInt64();
  return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int32_t>(v);
}
void TOrvoInformacao::SetAsInteger(int32_t Value) {
  Store(Value == 0 ? std::string() : std::to_string(Value), tiInteger);
}

int64_t TOrvoInformacao::AsInt64() const {
  std::string t = rtl::Trim(fInfo);
  int64_t v = 0;
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? v : 0;
}
void TOrvoInformacao::SetAsInt64(int64_t Value) {
  Store(Value == 0 ? std::string() : std::to_string(Value), tiInt64);
}

double TOrvoInformacao::AsFloat() const {
  std::string t;
  for (char c : rtl::Trim(fInfo))
    if (c != ',' && c != '.') t.push_back(c);
  double v = 0;
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return 0;
  return v / std::pow(10.0, fFloatDecimalDigits);
}

void TOrvoInformacao::SetAsFloat(double Value) {
  if (Value == 0) {
    Store("", tiFloat);
    return;
  }
  const double scaled = ArredondarSimples(Value * std::pow(10.0, fFloatDecimalDigits), 0);
  const std::string digits = std::to_string(static_cast<uint64_t>(std::fabs(std::trunc(scaled))));
  // The sign stays in front of the zero fill.
  Store((scaled < 0 ? "-" : "") + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits, tiFloat);
}

rtl::TDateTime TOrvoInformacao::AsDate() const {
  std::string d = DigitsOf(fInfo);
  if (d.size() == 6) return DateOrZero(CurrentYear() / 100 * 100 + Number(d, 4, 2), Number(d, 2, 2), Number(d, 0, 2));
  if (d.size() == 8) return DateOrZero(Number(d, 4, 4), Number(d, 2, 2), Number(d, 0, 2));
  return 0;
}
void TOrvoInformacao::SetAsDate(rtl::TDateTime Value) { Store(FormatOrEmpty("ddmmyyyy", Value), tiDate); }

rtl::TDateTime TOrvoInformacao::AsTime() const {
  std::string d = DigitsOf(fInfo);
  return d.size() == 6 ? TimeOrZero(Number(d, 0, 2), Number(d, 2, 2), Number(d, 4, 2)) : 0;
}
void TOrvoInformacao::SetAsTime(rtl::TDateTime Value) { Store(FormatOrEmpty("hhnnss", Value), tiTime); }

rtl::TDateTime TOrvoInformacao::AsTimeStamp() const {
  std::string d = DigitsOf(fInfo);
  if (d.size() != 10) return 0;
  return DateTimeOrZero(CurrentYear(), Number(d, 2, 2), Number(d, 0, 2), Number(d, 4, 2), Number(d, 6, 2),
                        Number(d, 8, 2));
}
void TOrvoInformacao::SetAsTimeStamp(rtl::TDateTime Value) {
  Store(FormatOrEmpty("ddmmhhnnss", Value), tiDateTime);
}

rtl::TDateTime TOrvoInformacao::AsTimeStampSQL() const {
  std::string d = DigitsOf(fInfo);
  if (d.size() != 14) return 0;
  return DateTimeOrZero(Number(d, 0, 4), Number(d, 4, 2), Number(d, 6, 2), Number(d, 8, 2), Number(d, 10, 2),
                        Number(d, 12, 2));
}
void TOrvoInformacao::SetAsTimeStampSQL(rtl::TDateTime Value) {
  Store(FormatOrEmpty("yyyymmddhhnnss", Value), tiDateTime);
}

EOrvoInformacaoInvalida::EOrvoInformacaoInvalida(std::string ACampo, std::string ATexto)
    : std::runtime_error("Campo " + ACampo + " com conteúdo inválido: \"" + TrechoDaRespostaIlegivel(ATexto) + "\""),
      fCampo(std::move(ACampo)),
      fTexto(std::move(ATexto)) {}

EOrvoInformacaoInvalida::EOrvoInformacaoInvalida(std::string ACampo, std::string ATexto, const std::string& AMensagem)
    : std::runtime_error(AMensagem), fCampo(std::move(ACampo)), fTexto(std::move(ATexto)) {}

void TOrvoInformacao::Invalido(std::string_view ACampo) const {
  throw EOrvoInformacaoInvalida(std::string(ACampo.empty() ? std::string_view(Nome) : ACampo), rtl::Trim(fInfo));
}

int64_t TOrvoInformacao::LerInt64(std::string_view ACampo) const {
  const std::string t = rtl::Trim(fInfo);
  if (t.empty()) return 0;
  int64_t v = 0;
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || first == end) Invalido(ACampo);
  return v;
}

int32_t TOrvoInformacao::LerInteiro(std::string_view ACampo) const {
  const int64_t v = LerInt64(ACampo);
  if (v < INT32_MIN || v > INT32_MAX) Invalido(ACampo);
  return static_cast<int32_t>(v);
}

double TOrvoInformacao::LerValor(std::string_view ACampo) const {
  const std::string t = rtl::Trim(fInfo);
  if (t.empty()) return 0;
  // Only a sign, digits and the marks AsFloat drops: from_chars alone would also take an
  // exponent, "inf" or "nan".
  size_t digitos = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') ++digitos;
    else if (!(c == ',' || c == '.' || (i == 0 && (c == '+' || c == '-')))) Invalido(ACampo);
  }
  if (digitos == 0) Invalido(ACampo);
  return AsFloat();
}

bool TOrvoInformacao::DigitosDeDataHora(std::string& digitos) const {
  digitos.clear();
  for (char c : rtl::Trim(fInfo)) {
    if (c >= '0' && c <= '9') digitos.push_back(c);
    else if (c != '/' && c != '-' && c != '.' && c != ':' && c != ' ') return false;
  }
  return true;
}

namespace {
bool SoZeros(const std::string& d) { return d.find_first_not_of('0') == std::string::npos; }
}  // namespace

rtl::TDateTime TOrvoInformacao::LerData(std::string_view ACampo) const {
  std::string d;
  if (!DigitosDeDataHora(d)) Invalido(ACampo);
  if (rtl::Trim(fInfo).empty()) return 0;
  if (d.size() != 6 && d.size() != 8) Invalido(ACampo);
  // Some managers write a date they do not have as zeros.
  if (SoZeros(d)) return 0;
  const rtl::TDateTime v = AsDate();
  if (v == 0) Invalido(ACampo);
  return v;
}

rtl::TDateTime TOrvoInformacao::LerHora(std::string_view ACampo) const {
  std::string d;
  if (!DigitosDeDataHora(d)) Invalido(ACampo);
  if (rtl::Trim(fInfo).empty()) return 0;
  if (d.size() != 6) Invalido(ACampo);
  if (SoZeros(d)) return 0;
  const rtl::TDateTime v = AsTime();
  if (v == 0) Invalido(ACampo);
  return v;
}

rtl::TDateTime TOrvoInformacao::LerDataHora(std::string_view ACampo) const {
  std::string d;
  if (!DigitosDeDataHora(d)) Invalido(ACampo);
  if (rtl::Trim(fInfo).empty()) return 0;
  if (d.size() != 10) Invalido(ACampo);
  if (SoZeros(d)) return 0;
  const rtl::TDateTime v = AsTimeStamp();
  if (v == 0) Invalido(ACampo);
  return v;
}

rtl::TDateTime TOrvoInformacao::LerDataHoraSQL(std::string_view ACampo) const {
  std::string d;
  if (!DigitosDeDataHora(d)) Invalido(ACampo);
  if (rtl::Trim(fInfo).empty()) return 0;
  if (d.size() != 14) Invalido(ACampo);
  if (SoZeros(d)) return 0;
  const rtl::TDateTime v = AsTimeStampSQL();
  if (v == 0) Invalido(ACampo);
  return v;
}

// ---- TOrvoInformacoes ------------------------------------------------------------------

TOrvoInformacao* TOrvoInformacoes::New() {
  auto field = std::make_unique<TOrvoInformacao>();
  TOrvoInformacao* raw = field.get();
  Add(std::move(field));
  return raw;
}

TOrvoInformacao* TOrvoInformacoes::AddField(std::string_view AName, std::string_view AValue) {
  TOrvoInformacao* field = FindFieldByName(AName);
  if (!field) {
    field = New();
    field->Nome = std::string(AName);
  }
  field->SetAsString(AValue);
  return field;
}

TOrvoInformacao* TOrvoInformacoes::FindFieldByName(std::string_view AName) const {
  for (TOrvoInformacao* field : *this)
    if (rtl::SameText(field->Nome, AName)) return field;
  return nullptr;
}

TOrvoInformacao* TOrvoInformacoes::FieldByName(std::string_view AName) const {
  TOrvoInformacao* field = FindFieldByName(AName);
  if (!field) throw std::runtime_error("Campo \"" + std::string(AName) + "\" não encontrado.");
  return field;
}

void TOrvoInformacoes::SaveToFile(const std::string& AFileName) const {
  rtl::TStringList lines;
  for (TOrvoInformacao* field : *this)
    if (!field->AsString().empty()) lines.Add(field->Nome + "=" + field->AsString());
  lines.SaveToFile(AFileName);
}

void TOrvoInformacoes::LoadFromFile(const std::string& AFileName) {
  rtl::TStringList lines;
  lines.LoadFromFile(AFileName);
  Clear();
  for (const std::string& line : lines) {
    size_t eq = line.find('=');
    if (eq == std::string::npos)
      AddField(line, "");
    else
      AddField(std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1));
  }
}

// ---- THttpHeader -----------------------------------------------------------------------

int THttpHeader::GetHeaderIndex(std::string_view AHeader) const {
  for (int i = 0; i < Count(); ++i)
    if (std::string_view(Strings(i)).substr(0, AHeader.size()) == AHeader) return i;
  return -1;
}

std::string THttpHeader::GetHeaderValue(std::string_view AHeader) const {
  return GetHeaderValue(GetHeaderIndex(AHeader));
}

std::string THttpHeader::GetHeaderValue(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return "";
  const std::string& line = Strings(AIndex);
  size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : rtl::Trim(std::string_view(line).substr(colon + 1));
}

int THttpHeader::AddHeader(std::string_view AHeader, std::string_view AValue) {
  std::string line = std::string(AHeader) + ": " + std::string(AValue);
  int i = GetHeaderIndex(AHeader);
  if (i >= 0) {
    SetStrings(i, std::move(line));
    return i;
  }
  return Add(std::move(line));
}

}  // namespace orvo::foundation
