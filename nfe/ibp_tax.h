// nfe/ibp_tax.h — the approximate-tax table published by IBPT: for each goods code (NCM),
// service code (NBS) or service-list item (LC 116) and exception code, the approximate
// percentages of federal tax on national and imported goods, of state tax and of municipal
// tax, which sales documents print in the approximate-tax notice.
//
// The component loads the table from its CSV text (a file, a stream, a string list or a
// download), finds entries by code, exports the table in five text formats, and asks the IBPT
// web API for the percentages of one product or one service. It is an HTTP client: proxy,
// time-out, certificate checking and the trace come from TOrvoHTTP.
//
// The API token travels in the query of every API request; the trace, the log file and the
// errors of a query show it as "***".
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base.h"
#include "foundation/net/http_client.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfe {

class EOrvoIBPTax : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// The kind of code of a row, written in the table as 0, 1 or 2.
enum TOrvoIBPTaxTabela : int32_t { tabNCM = 0, tabNBS = 1, tabLST = 2 };

enum TOrvoIBPTaxExporta { exTXT, exCSV, exDSV, exXML, exHTML };

// One entry of the table.
class TOrvoIBPTaxRegistro {
 public:
  std::string NCM;      // the NCM, NBS or LC 116 code as the table writes it
  std::string Excecao;  // the exception code ("EX"), empty when none
  TOrvoIBPTaxTabela Tabela = tabNCM;
  std::string Descricao;
  double FederalNacional = 0;
  double FederalImportado = 0;
  double Estadual = 0;
  double Municipal = 0;
};

// The rows of the table, owned by the list.
class TOrvoIBPTaxRegistros : public foundation::TOrvoObjectList<TOrvoIBPTaxRegistro> {
 public:
  // Appends an empty row and returns it.
  TOrvoIBPTaxRegistro* New();
  // The row at the index; rtl::EListError past the end.
  TOrvoIBPTaxRegistro* GetItem(int Index) const { return Items(Index); }
  // Replaces the row at the index (the old one is freed); rtl::EListError past the end.
  void SetItem(int Index, std::unique_ptr<TOrvoIBPTaxRegistro> Value) {
    foundation::TOrvoObjectList<TOrvoIBPTaxRegistro>::SetItem(Index, std::move(Value));
  }
};

// The reply of the product query.
struct TOrvoIBPTaxProdutoDTO {
  std::string Codigo;
  std::string UF;
  int32_t EX = 0;
  std::string Descricao;
  double Nacional = 0;
  double Estadual = 0;
  double Municipal = 0;
  double Importado = 0;
  rtl::TDateTime VigenciaInicio = 0;
  rtl::TDateTime VigenciaFim = 0;
  std::string Chave;
  std::string Versao;
  std::string Fonte;
  double Valor = 0;
  rtl::Currency ValorTributoNacional;
  rtl::Currency ValorTributoEstadual;
  rtl::Currency ValorTributoMunicipal;
  rtl::Currency ValorTributoImportado;
  std::string JSON;  // the reply's text
};

// The reply of the service query.
struct TOrvoIBPTaxServicoDTO {
  std::string Codigo;
  std::string UF;
  std::string Descricao;
  std::string Tipo;
  double Nacional = 0;
  double Estadual = 0;
  double Municipal = 0;
  double Importado = 0;
  rtl::TDateTime VigenciaInicio = 0;
  rtl::TDateTime VigenciaFim = 0;
  std::string Chave;
  std::string Versao;
  std::string Fonte;
  double Valor = 0;
  rtl::Currency ValorTributoNacional;
  rtl::Currency ValorTributoEstadual;
  rtl::Currency ValorTributoMunicipal;
  rtl::Currency ValorTributoImportado;
  std::string JSON;  // the reply's text
};

// A table line that cannot be read: the line as it stands in `Arquivo`, and the message.
using TOrvoIBPTaxErroImportacao = std::function<void(const std::string& ALinha, const std::string& AErro)>;

class TOrvoIBPTax : public foundation::TOrvoHTTP {
 public:
  explicit TOrvoIBPTax(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoIBPTax() override;

  // The lines of the table as last loaded, and the rows read from them.
  rtl::TStringList Arquivo;
  TOrvoIBPTaxRegistros Itens;
  // Taken from the first data line of the table when it has all 13 fields.
  std::string VersaoArquivo;
  std::string ChaveArquivo;
  std::string Fonte;
  rtl::TDateTime VigenciaInicio = 0;
  rtl::TDateTime VigenciaFim = 0;

  // Address of the CSV file for DownloadTabela.
  std::string URLDownload;
  // The access token of the API, sent with every query.
  std::string Token;
  // CNPJ of the company making the API queries.
  std::string CNPJEmpresa;
  // The IBPT web API (scheme and host, no trailing "/"); the queries add their paths.
  std::string URLBaseAPI = "https://apidoni.ibpt.org.br";

  TOrvoIBPTaxErroImportacao OnErroImportacao;

  // Loads and reads the named file; with an empty name and nothing loaded yet, downloads
  // the table from URLDownload; with an empty name and a table loaded, reads nothing again.
  // True when the table holds at least one row.
  bool AbrirTabela(const std::string& AFileName);
  // Loads the table from the stream's bytes (coding by byte-order mark) and reads it.
  bool AbrirTabela(std::istream& AConteudoArquivo);
  // Loads the table from the list's lines and reads it; no list raises rtl::EStreamError.
  bool AbrirTabela(const rtl::TStringList* AConteudoArquivo);
  // GET of URLDownload; the body (UTF-8 when the reply says so, else Windows-1252) becomes
  // `Arquivo` and is read.
  bool DownloadTabela();

  // The first row whose code matches (`ACodigo` inside the row's code with BuscaParcial,
  // else equal without regard to case), whose exception equals `AEX` without regard to case
  // and whose kind is `ATabela`; nullptr when none.
  TOrvoIBPTaxRegistro* Procurar(const std::string& ACodigo, const std::string& AEX, TOrvoIBPTaxTabela ATabela,
                                bool BuscaParcial);
  // The values of the first row whose code matches, whatever its exception and kind; false
  // (the out values untouched) when none.
  bool Procurar(const std::string& ACodigo, std::string& ex, std::string& descricao, TOrvoIBPTaxTabela& tabela,
                double& aliqFedNac, double& aliqFedImp, double& aliqEstadual, double& aliqMunicipal,
                bool BuscaParcial);

  // Replaces the file (Windows-1252; no folder is created) with the table in the format.
  void Exportar(const std::string& AArquivo, TOrvoIBPTaxExporta ATipo);
  // Each field (quoted when asked) followed by the delimiter, one row a line.
  void Exportar(const std::string& AArquivo, const std::string& ADelimitador, bool AQuoted);

  // The API's percentages and amounts for one product / one service. Checks the settings and
  // arguments before any request; HTTP failures raise the HTTP client's error.
  TOrvoIBPTaxProdutoDTO API_ConsultarProduto(const std::string& ANCM, const std::string& AUF, int32_t AExcecao,
                                             const std::string& ACodigoProprio,
                                             const std::string& ADescricaoProduto,
                                             const std::string& AUnidadeMedida, double AValorUnitario,
                                             const std::string& AGtin);
  TOrvoIBPTaxServicoDTO API_ConsultarServico(const std::string& ANBS_LC116, const std::string& AUF,
                                             const std::string& ADescricaoServico,
                                             const std::string& AUnidadeMedida, double AValorUnitario);

 private:
  // Reads `Arquivo` into the rows and the table's validity, key, version and source; the
  // number of rows.
  int LerTabela();
  void ReportarErro(const std::string& ALinha, const std::string& AErro);
  // Fails when the table holds no row.
  void VerificarItens() const;
  // The token, the company's CNPJ and its check.
  void VerificarConfiguracaoAPI() const;
  // GET of the API path with the query members; the reply as Windows-1252-safe text.
  std::string ConsultarAPI(const std::string& APath,
                           const std::vector<std::pair<std::string, std::string>>& AParametros);
  // The text with the token (as written and as sent in a URL) replaced by "***".
  std::string MascararToken(std::string ATexto) const;
  // The token travels in the query: every trace line reaches the log handler and the log
  // file with it masked.
  std::string LinhaParaLog(const std::string& ALinha) const override { return MascararToken(ALinha); }
};

}  // namespace orvo::nfe
