// foundation/documents/ibge.h — the Brazilian states and municipalities with their IBGE
// codes: downloaded on demand from the IBGE locality service, kept in memory, stored in a
// cache file so that later runs need no network, and searched by municipality code, by
// state and by name (optionally ignoring case and accents). Area and population come from
// the service's indicator results; a place the service has no figure for has none (an empty
// optional), never 0.
//
// Cache file: one record per line, fields separated by "|", in ANSI (Windows-1252).
//   state:        CodUF|UF|Nome|CodRegiao|Regiao|Area|Populacao
//   municipality: CodMunicipio|Municipio|CodUF|UF|Area|Populacao
// An area or population with no figure is an empty field.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "foundation/net/http_client.h"
#include "platform/rtl/string_list.h"

namespace orvo::foundation {

class EOrvoIBGEException : public EOrvoException {
 public:
  using EOrvoException::EOrvoException;
};

class TOrvoIBGE;

class TOrvoIBGEUF {
 public:
  int32_t CodUF = 0;
  std::string UF;
  std::string Nome;
  std::string CodRegiao;
  std::string Regiao;
  // 0 until the statistics are read (as the cache has always written them); none when the
  // service gives no figure for the place.
  std::optional<double> Area = 0.0;
  std::optional<int32_t> Populacao = 0;
  bool CidadesCarregadas = false;

  // The record as one cache line; writing parses a line (7 fields, else
  // "Linha de UF inválida: <line>"; a field that is not a number raises too).
  std::string AsString() const;
  void SetAsString(std::string_view Value);
};

class TOrvoIBGECidade {
 public:
  int32_t CodMunicipio = 0;
  std::string Municipio;
  // The name searches use: Municipio, or without accents and in lower case when the
  // component ignored case and accents as the record was loaded.
  std::string MunicipioIdx;
  int32_t CodUF = 0;
  std::string UF;
  // As the state's: 0 until read, none when the service has no figure.
  std::optional<double> Area = 0.0;
  std::optional<int32_t> Populacao = 0;

  std::string AsString() const;
  // 6 fields, else "Linha de Cidade inválida: <line>".
  void SetAsString(std::string_view Value);
  // Every field but MunicipioIdx.
  void Assign(const TOrvoIBGECidade& CidadeOrigem);
};

enum class TOrvoIBGEOrdem { Nenhuma, Codigo, Nome };

class TOrvoIBGEUFs : public TOrvoObjectList<TOrvoIBGEUF> {
 public:
  explicit TOrvoIBGEUFs(TOrvoIBGE* AIBGE) : IBGE(AIBGE) {}
  TOrvoIBGE* IBGE;

  TOrvoIBGEUF* New();
  TOrvoIBGEUF* Objects(int Index) const { return Items(Index); }
  void Clear();
  // Sorts by code and searches by halving; -1 when absent.
  int Find(int32_t ACodUF);
  // The upper-cased abbreviation compared with each state in list order; -1 when absent.
  int Find(std::string_view AUF) const;
  int32_t UFToCodUF(std::string_view AUF) const;
  void SortCodUF();
  void SortNome();
  // Replaces the list with the states of the service's answer.
  void AddFromJSonStr(std::string_view AJSonStr);
  // Area (48980) and population (48985) from the indicator results. The latest period's figure is
  // read; the service's marks for a figure it does not give ("..", "...", "X", a blank or null,
  // or no period at all) leave the place without one, and its "-" is the figure 0. Any other text,
  // or a place that is no number, raises EOrvoIBGEException "Resposta do serviço ilegível: …"
  // naming the indicator, the place and the period.
  void ParseJSonStat(std::string_view AJSonStr);

 private:
  TOrvoIBGEOrdem Ordem() const { return IsSorted() ? FOrdem : TOrvoIBGEOrdem::Nenhuma; }
  TOrvoIBGEOrdem FOrdem = TOrvoIBGEOrdem::Nenhuma;
};

class TOrvoIBGECidades : public TOrvoObjectList<TOrvoIBGECidade> {
 public:
  explicit TOrvoIBGECidades(TOrvoIBGE* AIBGE) : IBGE(AIBGE) {}
  TOrvoIBGE* IBGE;

  TOrvoIBGECidade* New();
  TOrvoIBGECidade* Objects(int Index) const { return Items(Index); }
  void SetObjects(int Index, std::unique_ptr<TOrvoIBGECidade> Value) { SetItem(Index, std::move(Value)); }
  void Clear();
  // Sorted by code / by MunicipioIdx, then searched by halving: the first equal record; when
  // absent -1 with `Exact`, else the place where the key would go.
  int Find(int32_t ACodMunicipio, bool Exact = true);
  int Find(std::string_view AMunicipio, bool Exact = true);
  void SortByCodMunicipio();
  void SortByMunicipio();
  // Appends a new record assigned from the one given.
  TOrvoIBGECidade* Copy(const TOrvoIBGECidade& Obj);
  // Appends the municipalities of the service's answer.
  void AddFromJSonStr(std::string_view AJSonStr);
  // Area (29167) and population (29171) from the indicator results, read as the states' are.
  void ParseJSonStat(std::string_view AJSonStr);

 private:
  TOrvoIBGEOrdem Ordem() const { return IsSorted() ? FOrdem : TOrvoIBGEOrdem::Nenhuma; }
  TOrvoIBGEOrdem FOrdem = TOrvoIBGEOrdem::Nenhuma;
};

using TOrvoIBGELerGravarCache = std::function<void(rtl::TStringList& ConteudoCache, bool& Tratado)>;
using TOrvoIBGENotifyEvent = std::function<void(TOrvoIBGE& Sender)>;

class TOrvoIBGE : public TOrvoHTTP {
 public:
  explicit TOrvoIBGE(TOrvoComponent* AOwner = nullptr);
  ~TOrvoIBGE() override;

  // The IBGE locality service (scheme and host, no trailing "/").
  std::string URLBase = "https://servicodados.ibge.gov.br";
  // The cache file; a name without a folder is taken in the program's folder.
  std::string CacheArquivo();
  void SetCacheArquivo(const std::string& Value) { FCacheArquivo = Value; }
  // Age in days after which the cache file is deleted instead of read; 0: never.
  int32_t CacheDiasValidade = 0;
  bool IgnorarCaixaEAcentos() const { return FIgnorarCaixaEAcentos; }
  // Changing it makes the next query read the cache again (rebuilding the search names).
  void SetIgnorarCaixaEAcentos(bool Value);
  TOrvoIBGENotifyEvent OnBuscaEfetuada;
  TOrvoIBGELerGravarCache OnLerCache;
  TOrvoIBGELerGravarCache OnGravarCache;

  TOrvoIBGEUFs& ListaUFs() { return *FListaUFs; }
  TOrvoIBGECidades& ListaCidades() { return *FListaCidades; }
  // The result of the last search (copies).
  TOrvoIBGECidades& Cidades() { return *FCidades; }

  // Searches: each returns the number of municipalities found (in Cidades).
  int BuscarPorCodigo(int32_t ACodMun);
  int BuscarPorcUF(int32_t AcUF);
  int BuscarPorUF(const std::string& AUF);
  int BuscarPorNome(const std::string& ACidade, const std::string& AUF = "", bool Exata = false);

  void ObterUFs();
  void ObterCidades();
  void ObterCidades(int32_t ACodUF);
  void ObterCidades(const std::string& AUF);
  int32_t UFToCodUF(const std::string& AUF);

  void ObterEstatisticasUF();
  void ObterEstatisticasCidades(const std::string& ListaMunicipios);
  void ObterEstatisticasCidade(int32_t ACodMunicipio);
  void ObterEstatisticasCidadesUF(int32_t ACodUF);
  void ObterEstatisticasCidadesUF(const std::string& AUF);

  void CarregarCache();
  void SalvarCache();
  void SalvarCidades(std::string& AStream);
  void SalvarCidades(rtl::TStringList& AStringList);
  void SalvarCidades(const std::string& AFile, bool Overwrite);

  // The search name of a municipality name under the current setting.
  std::string NomeDeBusca(std::string_view Municipio) const;

 private:
  // A GET of the service path; the answer as text.
  std::string Baixar(const std::string& APath);
  void Buscou();

  std::unique_ptr<TOrvoIBGEUFs> FListaUFs;
  std::unique_ptr<TOrvoIBGECidades> FListaCidades;
  std::unique_ptr<TOrvoIBGECidades> FCidades;
  std::string FCacheArquivo = "OrvoIBGE.txt";
  bool FIgnorarCaixaEAcentos = false;
  bool FCacheLido = false;
};

}  // namespace orvo::foundation
