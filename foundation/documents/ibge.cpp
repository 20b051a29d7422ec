#include "foundation/documents/ibge.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace fs = std::filesystem;
namespace {

constexpr const char* kEstados = "/api/v1/localidades/estados/";
constexpr const char* kMunicipios = "/api/v1/localidades/municipios";
constexpr const char* kIndicadores = "/api/v1/pesquisas/indicadores/";

std::vector<std::string> SplitBar(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t bar = line.find('|', start);
    fields.emplace_back(line.substr(start, bar == std::string_view::npos ? line.npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

int32_t ToInt(std::string_view text) {
  return rtl::StrToIntWith<int32_t>(rtl::TrimView(text), [](std::string_view t, int32_t& value) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
  });
}

std::string DoisDigitos(int32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", code);
  return buf;
}

[[noreturn]] void Ilegivel(const std::string& what) {
  throw EOrvoIBGEException("Resposta do serviço ilegível: " + what);
}

// The figure of one period as the service writes it: digits with an optional "." and decimals.
// Its table marks: "-" is a zero, and "..", "..." (not applicable, not available) and "X"
// (withheld) are no figure, as a blank or null is.
std::optional<double> Figure(const std::string& text, const std::string& where) {
  const std::string t = rtl::Trim(text);
  if (t == "-") return 0.0;
  if (t.empty() || t == ".." || t == "..." || t == "X" || t == "x") return std::nullopt;
  const size_t point = t.find('.');
  const auto digits = [](std::string_view d) { return !d.empty() && d.find_first_not_of("0123456789") == d.npos; };
  if (!digits(std::string_view(t).substr(0, point)) ||
      (point != std::string::npos && !digits(std::string_view(t).substr(point + 1))))
    Ilegivel(where + ": \"" + text + "\" não é um número");
  return ConverterTextoEmFloat(t);
}

// Calls `each(place, indicator, value)` for every result of an indicator answer: the value is
// the latest period's (the last member of the element's "res"), none when there is no period or
// the service marks the figure as not given.
template <class Each>
void ForEachStat(std::string_view json, Each each) {
  auto indicators = TOrvoJSONArray::Parse(json);
  for (int i = 0; i < indicators->Count(); ++i) {
    TOrvoJSONObject* indicator = indicators->GetItemAsJSONObject(i);
    int32_t id = indicator->GetAsInteger("id");
    TOrvoJSONArray* results = indicator->GetAsJSONArray("res");
    for (int j = 0; j < results->Count(); ++j) {
      TOrvoJSONObject* result = results->GetItemAsJSONObject(j);
      const std::string place = result->GetAsString("localidade");
      const std::string where = "indicador " + std::to_string(id) + ", localidade " + place;
      int32_t code = 0;
      auto [end, ec] = std::from_chars(place.data(), place.data() + place.size(), code);
      if (place.empty() || ec != std::errc() || end != place.data() + place.size() || code < 0)
        Ilegivel("indicador " + std::to_string(id) + ": localidade \"" + place + "\" não é um número");
      TOrvoJSONObject* periods = result->GetAsJSONObject("res");
      std::optional<double> value;
      if (periods && periods->Count() > 0) {
        const int last = periods->Count() - 1;
        value = Figure(periods->GetItemAsJSONValue(last), where);
      }
      each(code, id, value, where);
    }
  }
}

// A population figure: its whole part, which must fit the record.
std::optional<int32_t> Population(std::optional<double> value, const std::string& where) {
  if (!value) return std::nullopt;
  if (*value >= 2147483648.0) Ilegivel(where + ": população " + FloatParaTextoComSeparador(*value, U'.') + " fora da faixa");
  return static_cast<int32_t>(*value);
}

// A cache field of an area or population: empty for none.
std::string CacheField(std::optional<double> area) { return area ? FloatParaTextoComSeparador(*area, U'.') : ""; }
std::string CacheField(std::optional<int32_t> population) { return population ? std::to_string(*population) : ""; }
std::optional<double> AreaField(std::string_view text) {
  if (rtl::TrimView(text).empty()) return std::nullopt;
  return ConverterTextoEmFloat(text);
}
std::optional<int32_t> PopulationField(std::string_view text) {
  if (rtl::TrimView(text).empty()) return std::nullopt;
  return ToInt(text);
}

}  // namespace

// ---- Records --------------------------------------------------------------------------

std::string TOrvoIBGEUF::AsString() const {
  return std::to_string(CodUF) + "|" + UF + "|" + Nome + "|" + CodRegiao + "|" + Regiao + "|" +
         CacheField(Area) + "|" + CacheField(Populacao);
}

void TOrvoIBGEUF::SetAsString(std::string_view Value) {
  auto f = SplitBar(Value);
  if (f.size() != 7) throw EOrvoIBGEException("Linha de UF inválida: " + std::string(Value));
  CodUF = ToInt(f[0]);
  UF = f[1];
  Nome = f[2];
  CodRegiao = f[3];
  Regiao = f[4];
  Area = AreaField(f[5]);
  Populacao = PopulationField(f[6]);
}

std::string TOrvoIBGECidade::AsString() const {
  return std::to_string(CodMunicipio) + "|" + Municipio + "|" + std::to_string(CodUF) + "|" + UF + "|" +
         CacheField(Area) + "|" + CacheField(Populacao);
}

void TOrvoIBGECidade::SetAsString(std::string_view Value) {
  auto f = SplitBar(Value);
  if (f.size() != 6) throw EOrvoIBGEException("Linha de Cidade inválida: " + std::string(Value));
  CodMunicipio = ToInt(f[0]);
  Municipio = f[1];
  CodUF = ToInt(f[2]);
  UF = f[3];
  Area = AreaField(f[4]);
  Populacao = PopulationField(f[5]);
}

void TOrvoIBGECidade::Assign(const TOrvoIBGECidade& CidadeOrigem) {
  CodMunicipio = CidadeOrigem.CodMunicipio;
  Municipio = CidadeOrigem.Municipio;
  CodUF = CidadeOrigem.CodUF;
  UF = CidadeOrigem.UF;
  Area = CidadeOrigem.Area;
  Populacao = CidadeOrigem.Populacao;
}

// ---- State list -----------------------------------------------------------------------

TOrvoIBGEUF* TOrvoIBGEUFs::New() {
  auto uf = std::make_unique<TOrvoIBGEUF>();
  TOrvoIBGEUF* raw = uf.get();
  Add(std::move(uf));
  return raw;
}

void TOrvoIBGEUFs::Clear() {
  TOrvoObjectList<TOrvoIBGEUF>::Clear();
  FOrdem = TOrvoIBGEOrdem::Nenhuma;
}

void TOrvoIBGEUFs::SortCodUF() {
  if (Ordem() == TOrvoIBGEOrdem::Codigo) return;
  Sort([](const TOrvoIBGEUF* a, const TOrvoIBGEUF* b) { return a->CodUF < b->CodUF ? -1 : a->CodUF > b->CodUF; });
  FOrdem = TOrvoIBGEOrdem::Codigo;
}

void TOrvoIBGEUFs::SortNome() {
  if (Ordem() == TOrvoIBGEOrdem::Nome) return;
  Sort([](const TOrvoIBGEUF* a, const TOrvoIBGEUF* b) { return a->Nome.compare(b->Nome) < 0 ? -1 : a->Nome != b->Nome; });
  FOrdem = TOrvoIBGEOrdem::Nome;
}

int TOrvoIBGEUFs::Find(int32_t ACodUF) {
  SortCodUF();
  TOrvoIBGEUF key;
  key.CodUF = ACodUF;
  return FindObject(&key, [](const TOrvoIBGEUF* a, const TOrvoIBGEUF* b) {
    return a->CodUF < b->CodUF ? -1 : a->CodUF > b->CodUF;
  });
}

int TOrvoIBGEUFs::Find(std::string_view AUF) const {
  std::string uf = rtl::Utf8UpperCase(AUF);
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->UF == uf) return i;
  return -1;
}

int32_t TOrvoIBGEUFs::UFToCodUF(std::string_view AUF) const {
  int i = Find(AUF);
  return i < 0 ? -1 : Items(i)->CodUF;
}

void TOrvoIBGEUFs::AddFromJSonStr(std::string_view AJSonStr) {
  auto states = TOrvoJSONArray::Parse(AJSonStr);
  Clear();
  for (int i = 0; i < states->Count(); ++i) {
    TOrvoJSONObject* o = states->GetItemAsJSONObject(i);
    TOrvoIBGEUF* uf = New();
    uf->CodUF = o->GetAsInteger("id");
    uf->UF = o->GetAsString("sigla");
    uf->Nome = o->GetAsString("nome");
    if (TOrvoJSONObject* regiao = o->GetAsJSONObject("regiao")) {
      uf->CodRegiao = regiao->GetAsString("sigla");
      uf->Regiao = regiao->GetAsString("nome");
    }
  }
}

void TOrvoIBGEUFs::ParseJSonStat(std::string_view AJSonStr) {
  ForEachStat(AJSonStr, [&](int32_t code, int32_t indicator, std::optional<double> value, const std::string& where) {
    for (auto* uf : *this) {
      if (uf->CodUF != code) continue;
      if (indicator == 48980) uf->Area = value;
      if (indicator == 48985) uf->Populacao = Population(value, where);
    }
  });
}

// ---- Municipality list ----------------------------------------------------------------

TOrvoIBGECidade* TOrvoIBGECidades::New() {
  auto cidade = std::make_unique<TOrvoIBGECidade>();
  TOrvoIBGECidade* raw = cidade.get();
  Add(std::move(cidade));
  return raw;
}

void TOrvoIBGECidades::Clear() {
  TOrvoObjectList<TOrvoIBGECidade>::Clear();
  FOrdem = TOrvoIBGEOrdem::Nenhuma;
}

namespace {
int CompareCodigo(const TOrvoIBGECidade* a, const TOrvoIBGECidade* b) {
  return a->CodMunicipio < b->CodMunicipio ? -1 : a->CodMunicipio > b->CodMunicipio;
}
int CompareNome(const TOrvoIBGECidade* a, const TOrvoIBGECidade* b) {
  int c = a->MunicipioIdx.compare(b->MunicipioIdx);
  return c < 0 ? -1 : c > 0;
}
}  // namespace

void TOrvoIBGECidades::SortByCodMunicipio() {
  if (Ordem() == TOrvoIBGEOrdem::Codigo) return;
  Sort(CompareCodigo);
  FOrdem = TOrvoIBGEOrdem::Codigo;
}

void TOrvoIBGECidades::SortByMunicipio() {
  if (Ordem() == TOrvoIBGEOrdem::Nome) return;
  Sort(CompareNome);
  FOrdem = TOrvoIBGEOrdem::Nome;
}

int TOrvoIBGECidades::Find(int32_t ACodMunicipio, bool Exact) {
  SortByCodMunicipio();
  TOrvoIBGECidade key;
  key.CodMunicipio = ACodMunicipio;
  return FindObject(&key, CompareCodigo, !Exact);
}

int TOrvoIBGECidades::Find(std::string_view AMunicipio, bool Exact) {
  if (Count() == 0 || AMunicipio.empty()) return -1;
  SortByMunicipio();
  TOrvoIBGECidade key;
  key.MunicipioIdx = std::string(AMunicipio);
  return FindObject(&key, CompareNome, !Exact);
}

TOrvoIBGECidade* TOrvoIBGECidades::Copy(const TOrvoIBGECidade& Obj) {
  TOrvoIBGECidade* cidade = New();
  cidade->Assign(Obj);
  cidade->MunicipioIdx = Obj.MunicipioIdx;
  return cidade;
}

void TOrvoIBGECidades::AddFromJSonStr(std::string_view AJSonStr) {
  auto list = TOrvoJSONArray::Parse(AJSonStr);
  for (int i = 0; i < list->Count(); ++i) {
    TOrvoJSONObject* o = list->GetItemAsJSONObject(i);
    auto cidade = std::make_unique<TOrvoIBGECidade>();
    cidade->CodMunicipio = o->GetAsInteger("id");
    cidade->Municipio = o->GetAsString("nome");
    cidade->MunicipioIdx = IBGE ? IBGE->NomeDeBusca(cidade->Municipio) : cidade->Municipio;
    auto state = [&](std::initializer_list<const char*> path) {
      TOrvoJSONObject* node = o;
      for (const char* name : path) {
        node = node->IsJSONObject(name) ? node->GetAsJSONObject(name) : nullptr;
        if (!node) return;
      }
      cidade->CodUF = node->GetAsInteger("id");
      cidade->UF = node->GetAsString("sigla");
    };
    state({"microrregiao", "mesorregiao", "UF"});
    if (cidade->CodUF == 0) state({"regiao-imediata", "regiao-intermediaria", "UF"});
    Add(std::move(cidade));
  }
}

void TOrvoIBGECidades::ParseJSonStat(std::string_view AJSonStr) {
  std::unordered_map<int32_t, TOrvoIBGECidade*> byPlace;
  for (auto* cidade : *this) byPlace.emplace(cidade->CodMunicipio / 10, cidade);
  ForEachStat(AJSonStr, [&](int32_t code, int32_t indicator, std::optional<double> value, const std::string& where) {
    auto it = byPlace.find(code);
    if (it == byPlace.end()) return;
    if (indicator == 29167) it->second->Area = value;
    if (indicator == 29171) it->second->Populacao = Population(value, where);
  });
}

// ---- Component ------------------------------------------------------------------------

TOrvoIBGE::TOrvoIBGE(TOrvoComponent* AOwner)
    : TOrvoHTTP(AOwner),
      FListaUFs(std::make_unique<TOrvoIBGEUFs>(this)),
      FListaCidades(std::make_unique<TOrvoIBGECidades>(this)),
      FCidades(std::make_unique<TOrvoIBGECidades>(this)) {
  HTTPSend().TLS.version = net::TlsVersion::TLSv1_2;
}

TOrvoIBGE::~TOrvoIBGE() = default;

std::string TOrvoIBGE::CacheArquivo() {
  if (!FCacheArquivo.empty() && FCacheArquivo.find_first_of("/\\") == std::string::npos &&
      !(FCacheArquivo.size() > 1 && FCacheArquivo[1] == ':'))
    FCacheArquivo = PastaDoPrograma() + FCacheArquivo;
  return FCacheArquivo;
}

std::string TOrvoIBGE::NomeDeBusca(std::string_view Municipio) const {
  if (!FIgnorarCaixaEAcentos) return std::string(Municipio);
  return rtl::Utf8LowerCase(RemoverAcentuacao(Municipio));
}

void TOrvoIBGE::SetIgnorarCaixaEAcentos(bool Value) {
  if (Value == FIgnorarCaixaEAcentos) return;
  FIgnorarCaixaEAcentos = Value;
  FCacheLido = false;
  // The records in memory get their new search names at once, also when there is no cache.
  for (auto* cidade : *FListaCidades) cidade->MunicipioIdx = NomeDeBusca(cidade->Municipio);
  FListaCidades->SortByCodMunicipio();  // the name order of the old search names is gone
}

std::string TOrvoIBGE::Baixar(const std::string& APath) {
  HTTPGet(URLBase + APath);
  std::string body = HTTPResponse();
  if (body.size() >= 4 && DetectarCompressao(body) != tcNenhum) body = DescomprimirTexto(body);
  return DecodificarAnsiOuUtf8(body, RespIsUTF8());
}

void TOrvoIBGE::Buscou() {
  if (OnBuscaEfetuada) OnBuscaEfetuada(*this);
}

void TOrvoIBGE::ObterUFs() {
  if (!FCacheLido) CarregarCache();
  if (FListaUFs->Count() >= 27) return;
  std::vector<std::string> present;
  for (auto* uf : *FListaUFs) present.push_back(uf->UF);
  FListaUFs->AddFromJSonStr(Baixar(kEstados));
  if (present.empty()) return;
  for (auto* uf : *FListaUFs) uf->CidadesCarregadas = std::find(present.begin(), present.end(), uf->UF) != present.end();
}

void TOrvoIBGE::ObterCidades() {
  ObterUFs();
  bool all = true;
  for (auto* uf : *FListaUFs) all = all && uf->CidadesCarregadas;
  if (all) return;
  FListaCidades->Clear();
  FListaCidades->AddFromJSonStr(Baixar(kMunicipios));
  for (auto* uf : *FListaUFs) uf->CidadesCarregadas = true;
  SalvarCache();
}

void TOrvoIBGE::ObterCidades(int32_t ACodUF) {
  ObterUFs();
  int i = FListaUFs->Find(ACodUF);
  if (i < 0) throw EOrvoIBGEException("Código da UF: " + std::to_string(ACodUF) + " inválido");
  TOrvoIBGEUF* uf = FListaUFs->Objects(i);
  if (uf->CidadesCarregadas) return;
  FListaCidades->AddFromJSonStr(Baixar(std::string(kEstados) + DoisDigitos(ACodUF) + "/municipios"));
  uf->CidadesCarregadas = true;
  SalvarCache();
}

void TOrvoIBGE::ObterCidades(const std::string& AUF) {
  int32_t code = UFToCodUF(AUF);
  if (code <= 0) throw EOrvoIBGEException("UF: " + AUF + " inválida");
  ObterCidades(code);
}

int32_t TOrvoIBGE::UFToCodUF(const std::string& AUF) {
  if (FListaUFs->Count() == 0) ObterUFs();
  return FListaUFs->UFToCodUF(AUF);
}

int TOrvoIBGE::BuscarPorCodigo(int32_t ACodMun) {
  FCidades->Clear();
  if (ACodMun == 0) throw EOrvoIBGEException("Código do Município deve ser informado");
  std::string digits = std::to_string(ACodMun);
  ObterCidades(ToInt(digits.substr(0, std::min<size_t>(2, digits.size()))));
  int i = FListaCidades->Find(ACodMun, true);
  if (i >= 0) FCidades->Copy(*FListaCidades->Objects(i));
  Buscou();
  return FCidades->Count();
}

int TOrvoIBGE::BuscarPorcUF(int32_t AcUF) {
  FCidades->Clear();
  ObterCidades(AcUF);
  FListaCidades->SortByCodMunicipio();
  for (auto* cidade : *FListaCidades)
    if (cidade->CodUF == AcUF) FCidades->Copy(*cidade);
  Buscou();
  return FCidades->Count();
}

int TOrvoIBGE::BuscarPorUF(const std::string& AUF) { return BuscarPorcUF(UFToCodUF(rtl::Trim(AUF))); }

int TOrvoIBGE::BuscarPorNome(const std::string& ACidade, const std::string& AUF, bool Exata) {
  FCidades->Clear();
  if (rtl::Trim(ACidade).empty()) throw EOrvoIBGEException("Nome do Município deve ser informado");
  int32_t codUF = -1;
  if (!rtl::Trim(AUF).empty()) {
    codUF = UFToCodUF(rtl::Trim(AUF));
    if (codUF < 0) throw EOrvoIBGEException("UF " + AUF + " não encontrada");
    ObterCidades(codUF);
  } else {
    ObterCidades();
  }
  std::string key = NomeDeBusca(ACidade);
  int i = FListaCidades->Find(key, Exata);
  if (i >= 0) {
    for (; i < FListaCidades->Count(); ++i) {
      TOrvoIBGECidade* cidade = FListaCidades->Objects(i);
      bool matches = Exata ? cidade->MunicipioIdx == key : cidade->MunicipioIdx.compare(0, key.size(), key) == 0;
      if (!matches) break;
      if (codUF < 0 || cidade->CodUF == codUF) {
        FCidades->Copy(*cidade);
        if (Exata) break;
      }
    }
  }
  Buscou();
  return FCidades->Count();
}

void TOrvoIBGE::ObterEstatisticasUF() {
  std::string ids;
  for (auto* uf : *FListaUFs) ids += DoisDigitos(uf->CodUF) + "|";
  FListaUFs->ParseJSonStat(Baixar(std::string(kIndicadores) + "48980|48985/resultados/" + ids));
}

void TOrvoIBGE::ObterEstatisticasCidades(const std::string& ListaMunicipios) {
  FListaCidades->ParseJSonStat(Baixar(std::string(kIndicadores) + "29167|29171/resultados/" + ListaMunicipios));
  SalvarCache();
}

void TOrvoIBGE::ObterEstatisticasCidade(int32_t ACodMunicipio) {
  ObterEstatisticasCidades(std::to_string(ACodMunicipio));
}

void TOrvoIBGE::ObterEstatisticasCidadesUF(int32_t ACodUF) {
  ObterCidades(ACodUF);
  std::vector<int32_t> codes;
  for (auto* cidade : *FListaCidades)
    if (cidade->CodUF == ACodUF) codes.push_back(cidade->CodMunicipio);
  std::string saved = FCacheArquivo;
  FCacheArquivo.clear();
  struct Restore {
    std::string& target;
    std::string value;
    ~Restore() { target = value; }
  } restore{FCacheArquivo, saved};
  for (size_t start = 0; start < codes.size(); start += 25) {
    std::string group;
    for (size_t i = start; i < std::min(codes.size(), start + 25); ++i) group += std::to_string(codes[i]) + "|";
    ObterEstatisticasCidades(group);
  }
  FCacheArquivo = saved;
  SalvarCache();
}

void TOrvoIBGE::ObterEstatisticasCidadesUF(const std::string& AUF) {
  int32_t code = UFToCodUF(AUF);
  if (code > 0) ObterEstatisticasCidadesUF(code);
}

void TOrvoIBGE::CarregarCache() {
  FCacheLido = true;
  std::string arquivo = CacheArquivo();
  if (arquivo.empty() && !OnLerCache) return;
  rtl::TStringList lines;
  bool Tratado = false;
  if (OnLerCache) OnLerCache(lines, Tratado);
  std::error_code ec;
  if (!Tratado && !arquivo.empty() && fs::is_regular_file(arquivo, ec)) {
    auto age = fs::file_time_type::clock::now() - fs::last_write_time(arquivo, ec);
    double days = std::chrono::duration<double, std::ratio<86400>>(age).count();
    if (CacheDiasValidade > 0 && days > CacheDiasValidade) {
      fs::remove(arquivo, ec);
    } else {
      lines.LoadFromFile(arquivo);
    }
  }
  if (lines.Count() == 0) return;
  FListaUFs->Clear();
  FListaCidades->Clear();
  for (const auto& line : lines) {
    try {
      if (line.find('|') == 2) {
        auto uf = std::make_unique<TOrvoIBGEUF>();
        uf->SetAsString(line);
        uf->CidadesCarregadas = true;
        FListaUFs->Add(std::move(uf));
      } else {
        auto cidade = std::make_unique<TOrvoIBGECidade>();
        cidade->SetAsString(line);
        cidade->MunicipioIdx = NomeDeBusca(cidade->Municipio);
        FListaCidades->Add(std::move(cidade));
      }
    } catch (const std::exception&) {
      // A line that cannot be read is left out.
    }
  }
}

void TOrvoIBGE::SalvarCache() {
  std::string arquivo = CacheArquivo();
  if (arquivo.empty() && !OnGravarCache) return;
  rtl::TStringList lines;
  SalvarCidades(lines);
  bool Tratado = false;
  if (OnGravarCache) OnGravarCache(lines, Tratado);
  if (!Tratado && !arquivo.empty()) lines.SaveToFile(arquivo, rtl::TTextEncoding::Cp1252);
}

void TOrvoIBGE::SalvarCidades(rtl::TStringList& AStringList) {
  if (FListaUFs->Count() == 0) throw EOrvoIBGEException("Tabelas de UF não está na memória");
  if (FListaCidades->Count() == 0) throw EOrvoIBGEException("Tabelas de Cidades não está na memória");
  AStringList.Clear();
  FListaCidades->SortByCodMunicipio();
  int32_t lastUF = -1;
  for (auto* cidade : *FListaCidades) {
    if (cidade->CodUF != lastUF) {
      int i = FListaUFs->Find(cidade->CodUF);
      if (i >= 0) AStringList.Add(FListaUFs->Objects(i)->AsString());
      lastUF = cidade->CodUF;
    }
    AStringList.Add(cidade->AsString());
  }
}

void TOrvoIBGE::SalvarCidades(std::string& AStream) {
  rtl::TStringList lines;
  SalvarCidades(lines);
  AStream += rtl::EncodeTextFile(lines.Text(), rtl::TTextEncoding::Cp1252);
}

void TOrvoIBGE::SalvarCidades(const std::string& AFile, bool Overwrite) {
  std::string arquivo = rtl::Trim(AFile);
  if (arquivo.empty()) throw EOrvoIBGEException("Nome do Arquivo não informado");
  std::error_code ec;
  if (!Overwrite && fs::exists(arquivo, ec)) throw EOrvoIBGEException("Arquivo " + arquivo + " já existente");
  rtl::TStringList lines;
  SalvarCidades(lines);
  lines.SaveToFile(arquivo, rtl::TTextEncoding::Cp1252);
}

}  // namespace orvo::foundation
