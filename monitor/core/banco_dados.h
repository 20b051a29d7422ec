// monitor/core/banco_dados.h — the monitor's local database: one SQLite file beside the
// program ("DB/Vestrel.db" under the program folder) with the documents the NF-e handler
// records (`nfe`), the log of the monthly archive (`log`) and the queue of NF-e issued in
// contingency (`nfe_contingencia`), which the resend timer of the main window sends once the
// NF-e component works normally again.
//
// Every statement takes its values as bound parameters ("?" in the text), never joined into
// the text; each change is committed to the disk before the statement returns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/variant.h"

struct sqlite3;

namespace orvo::monitor {

// The database file, relative to the program folder.
inline constexpr std::string_view kArquivoBD = "DB/Vestrel.db";

// The statement that creates the contingency table, as the file keeps it (one line, tabs
// before each column and its type).
inline constexpr std::string_view kCriarTabelaContingencia =
    "CREATE TABLE IF NOT EXISTS \"nfe_contingencia\" (\t\"CH_NFE\"\tTEXT,\t\"DATA\"\tTEXT,\t\"HORA\"\tTEXT,"
    "\t\"XML\"\tTEXT,\t\"ENVIADA\"\tTEXT,\tPRIMARY KEY(\"CH_NFE\"));";
// The documents table: the in-flight rows of the NF-e handler and the month's documents of the
// archive share it (SQLite names ignore case: `NNF` and `nNF` are one column).
inline constexpr std::string_view kCriarTabelaNFe =
    "CREATE TABLE IF NOT EXISTS \"nfe\" (\"Refer\" TEXT, \"cUF\" INTEGER, \"natOp\" TEXT, \"indPag\" INTEGER, "
    "\"mod\" INTEGER, \"serie\" INTEGER, \"nNF\" INTEGER, \"dEmi\" TEXT, \"tpNF\" INTEGER, \"tpEmis\" INTEGER, "
    "\"dest_cnpj\" TEXT, \"dest_nome\" TEXT, \"dest_cid\" TEXT, \"dest_uf\" TEXT, \"vBC\" REAL, \"vICMS\" REAL, "
    "\"vST\" REAL, \"vIPI\" REAL, \"vPIS\" REAL, \"vCOFINS\" REAL, \"vProd\" REAL, \"vDesc\" REAL, \"vNF\" REAL, "
    "\"chNfe\" TEXT, \"caminho_arquivo\" TEXT, \"cStatus\" TEXT, \"xStatus\" TEXT, \"caminho_cancelado\" TEXT);";
// The monthly archive's log, one row per dispatch outcome.
inline constexpr std::string_view kCriarTabelaLog =
    "CREATE TABLE IF NOT EXISTS \"log\" (\"id\" INTEGER PRIMARY KEY, \"mesano\" TEXT, "
    "\"transacao\" TEXT, \"datahora\" TEXT, \"descricao\" TEXT, \"status\" TEXT);";

// One row of a query: the columns' values in the order of the statement (null, whole number,
// floating-point number or text).
using TLinhaBD = std::vector<orvo::rtl::Variant>;

// The connection to the database file (`ConexaoDB`). Failures raise EOrvoException with the
// database's message.
class TConexaoDB {
 public:
  TConexaoDB() = default;
  ~TConexaoDB();
  TConexaoDB(const TConexaoDB&) = delete;
  TConexaoDB& operator=(const TConexaoDB&) = delete;

  // The file the next Abrir opens.
  std::string Database;

  // Opens the file, creating it when missing (never through a symbolic link); nothing when
  // already open. Changes reach the disk before each statement returns (synchronous FULL); a
  // file held by another program is waited for up to five seconds.
  void Abrir();
  void Fechar();
  bool Conectado() const { return FBD != nullptr; }
  // Whether the file under the name is still the one open: false once it was removed, moved
  // away or replaced (a backup put back), when the connection would write where nobody reads.
  bool ArquivoAindaEOMesmo() const;

  // Runs one statement, its "?" bound to the values in order (empty and null bind null, a
  // date-time binds its text); answers how many rows it changed. Opens the connection first
  // when it is closed.
  int Executar(std::string_view sql, const std::vector<orvo::rtl::Variant>& parametros = {});
  // Runs one statement as Executar does, but where a command's collector of flushes is active
  // (and the database keeps a write-ahead log) its commit reaches the disk with the command's
  // other files, at the collector's next flush (before anything leaves for a tax service),
  // instead of on its own.
  int ExecutarComAsDescargasDoComando(std::string_view sql, const std::vector<orvo::rtl::Variant>& parametros = {});
  // Runs one query the same way; answers its rows.
  std::vector<TLinhaBD> Consultar(std::string_view sql, const std::vector<orvo::rtl::Variant>& parametros = {});

 private:
  [[noreturn]] void Falhar(std::string_view contexto) const;

  sqlite3* FBD = nullptr;
  // The file opened, by device and node.
  unsigned long long FDispositivo = 0, FNo = 0;
  // Whether the database keeps a write-ahead log (a file system without shared memory keeps
  // the rollback journal).
  bool FModoWal = false;
};

}  // namespace orvo::monitor
