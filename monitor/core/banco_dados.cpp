// monitor/core/banco_dados.cpp — the connection to the local database, the opening of the
// database by the main window, the contingency queue and its resend timer.
#include "monitor/core/banco_dados.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "foundation/base.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::monitor {

using orvo::foundation::EOrvoException;
using orvo::rtl::Variant;

namespace {

struct FinalizarComando {
  void operator()(sqlite3_stmt* comando) const noexcept { sqlite3_finalize(comando); }
};
using TComandoBD = std::unique_ptr<sqlite3_stmt, FinalizarComando>;

void Vincular(sqlite3* bd, sqlite3_stmt* comando, const std::vector<Variant>& parametros) {
  for (size_t i = 0; i < parametros.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const Variant& v = parametros[i];
    int rc = SQLITE_OK;
    switch (v.Kind()) {
      case orvo::rtl::TVarKind::varEmpty:
      case orvo::rtl::TVarKind::varNull: rc = sqlite3_bind_null(comando, n); break;
      case orvo::rtl::TVarKind::varBoolean: rc = sqlite3_bind_int(comando, n, v.Boolean() ? 1 : 0); break;
      case orvo::rtl::TVarKind::varInteger: rc = sqlite3_bind_int64(comando, n, v.Integer()); break;
      case orvo::rtl::TVarKind::varDouble: rc = sqlite3_bind_double(comando, n, v.Double()); break;
      case orvo::rtl::TVarKind::varDate:
      case orvo::rtl::TVarKind::varString: {
        const std::string texto = orvo::rtl::VarToStr(v);
        rc = sqlite3_bind_text(comando, n, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) throw EOrvoException(std::string("Erro no banco de dados: ") + sqlite3_errmsg(bd));
  }
}

Variant Coluna(sqlite3_stmt* comando, int i) {
  switch (sqlite3_column_type(comando, i)) {
    case SQLITE_INTEGER: return Variant(static_cast<int64_t>(sqlite3_column_int64(comando, i)));
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(comando, i));
    case SQLITE_NULL: return Variant::Null();
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(comando, i));
      const int tamanho = sqlite3_column_bytes(comando, i);
      return Variant(bytes == nullptr ? std::string() : std::string(bytes, static_cast<size_t>(tamanho)));
    }
  }
}

}  // namespace

// ---- The connection ----------------------------------------------------------------------------

TConexaoDB::~TConexaoDB() { Fechar(); }

void TConexaoDB::Falhar(std::string_view contexto) const {
  throw EOrvoException("Erro no banco de dados " + std::string(contexto) + ": " +
                       (FBD != nullptr ? sqlite3_errmsg(FBD) : "sem conexão"));
}

void TConexaoDB::Abrir() {
  if (FBD != nullptr) return;
  sqlite3* bd = nullptr;
  // The program folder is writable by the point-of-sale user: a link planted under the
  // database's name is never followed.
  const int rc = sqlite3_open_v2(Database.c_str(), &bd,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    const std::string mensagem = bd != nullptr ? sqlite3_errmsg(bd) : sqlite3_errstr(rc);
    sqlite3_close(bd);
    throw EOrvoException("Erro ao abrir o banco de dados " + Database + ": " + mensagem);
  }
  FBD = bd;
  struct stat st {};
  if (::stat(Database.c_str(), &st) == 0) {
    FDispositivo = st.st_dev;
    FNo = st.st_ino;
  }
  sqlite3_busy_timeout(FBD, 5000);
  try {
    // A document queued for the resend, or recorded in flight before its send, must survive a
    // power cut once its statement returned: every commit reaches the disk (synchronous FULL).
    // In write-ahead-log mode that is one flush of the log a commit, where the rollback
    // journal takes four; the log is folded into the file as it grows, not at each close
    // (a connection may be closed after a failed statement or a file that was replaced).
    Executar("PRAGMA synchronous = FULL");
    const std::vector<TLinhaBD> modo = Consultar("PRAGMA journal_mode = WAL");
    FModoWal = !modo.empty() && !modo.front().empty() &&
               orvo::rtl::Utf8LowerCase(orvo::rtl::VarToStr(modo.front().front())) == "wal";
    sqlite3_db_config(FBD, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  } catch (...) {
    Fechar();
    throw;
  }
}

bool TConexaoDB::ArquivoAindaEOMesmo() const {
  struct stat st {};
  return FBD != nullptr && ::stat(Database.c_str(), &st) == 0 && st.st_dev == FDispositivo && st.st_ino == FNo;
}

void TConexaoDB::Fechar() {
  if (FBD == nullptr) return;
  sqlite3_close_v2(FBD);
  FBD = nullptr;
}

int TConexaoDB::Executar(std::string_view sql, const std::vector<Variant>& parametros) {
  Abrir();
  sqlite3_stmt* bruto = nullptr;
  if (sqlite3_prepare_v2(FBD, sql.data(), static_cast<int>(sql.size()), &bruto, nullptr) != SQLITE_OK)
    Falhar(sql);
  TComandoBD comando(bruto);
  Vincular(FBD, comando.get(), parametros);
  int rc;
  while ((rc = sqlite3_step(comando.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Falhar(sql);
  return sqlite3_changes(FBD);
}

int TConexaoDB::ExecutarComAsDescargasDoComando(std::string_view sql, const std::vector<Variant>& parametros) {
  Abrir();
  orvo::rtl::TDescargasPendentes* descargas = orvo::rtl::DescargasAtivas();
  if (descargas == nullptr || !FModoWal) return Executar(sql, parametros);
  // The commit is written to the log without its own flush; the log file then waits in the
  // command's collector, whose flush comes before the document leaves (a log made new now
  // has its folder flushed as well).
  const std::string log = Database + "-wal";
  struct stat st {};
  const bool log_novo = ::stat(log.c_str(), &st) != 0;
  Executar("PRAGMA synchronous = NORMAL");
  int linhas = 0;
  try {
    linhas = Executar(sql, parametros);
  } catch (...) {
    Executar("PRAGMA synchronous = FULL");
    throw;
  }
  Executar("PRAGMA synchronous = FULL");
  const int fd = ::open(log.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  bool ok = fd >= 0 && (descargas->AdiarArquivo(fd, log) || ::fdatasync(fd) == 0);
  const int erro = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) throw EOrvoException("Erro ao gravar: " + log + " (" + orvo::rtl::DescricaoErroDoSistema(erro) + ")");
  if (log_novo) descargas->AdiarPasta(log.substr(0, log.rfind('/')));
  return linhas;
}

std::vector<TLinhaBD> TConexaoDB::Consultar(std::string_view sql, const std::vector<Variant>& parametros) {
  Abrir();
  sqlite3_stmt* bruto = nullptr;
  if (sqlite3_prepare_v2(FBD, sql.data(), static_cast<int>(sql.size()), &bruto, nullptr) != SQLITE_OK)
    Falhar(sql);
  TComandoBD comando(bruto);
  Vincular(FBD, comando.get(), parametros);
  std::vector<TLinhaBD> linhas;
  const int colunas = sqlite3_column_count(comando.get());
  int rc;
  while ((rc = sqlite3_step(comando.get())) == SQLITE_ROW) {
    TLinhaBD linha;
    linha.reserve(static_cast<size_t>(colunas));
    for (int i = 0; i < colunas; ++i) linha.push_back(Coluna(comando.get(), i));
    linhas.push_back(std::move(linha));
  }
  if (rc != SQLITE_DONE) Falhar(sql);
  return linhas;
}

// ---- The main window's database --------------------------------------------------------------

TConexaoDB& TfrmOrvoNfeMonitor::AbrirBD() {
  // The connection stays open between commands; a file removed or replaced meanwhile is
  // opened again (and made again with its tables when it is gone).
  if (ConexaoDB.Conectado() && !ConexaoDB.ArquivoAindaEOMesmo()) ConexaoDB.Fechar();
  if (!ConexaoDB.Conectado()) {
    const std::string caminho = PastaDoPrograma() + std::string(kArquivoBD);
    const std::string pasta = caminho.substr(0, caminho.rfind('/'));
    if (::mkdir(pasta.c_str(), 0755) != 0 && errno != EEXIST)
      throw EOrvoException("Erro ao criar a pasta " + pasta + ": " + orvo::rtl::DescricaoErroDoSistema(errno));
    ConexaoDB.Database = caminho;
    ConexaoDB.Abrir();
    // A new file gets the three tables; an existing one keeps its tables and rows.
    try {
      ConexaoDB.Executar(kCriarTabelaContingencia);
      ConexaoDB.Executar(kCriarTabelaNFe);
      ConexaoDB.Executar(kCriarTabelaLog);
    } catch (...) {
      ConexaoDB.Fechar();
      throw;
    }
  }
  return ConexaoDB;
}

void TfrmOrvoNfeMonitor::AtivarBD() { AbrirBD(); }

bool TfrmOrvoNfeMonitor::BancoPresente() {
  // A folder or a link where the database belongs counts as present: opening it says why it
  // cannot serve.
  struct stat st {};
  return lstat((PastaDoPrograma() + std::string(kArquivoBD)).c_str(), &st) == 0 || errno != ENOENT;
}

bool TfrmOrvoNfeMonitor::tContingenciaAtivo() const { return FContingenciaAtivo; }

void TfrmOrvoNfeMonitor::ArmarContingencia() {
  FContingenciaAtivo = true;
  FLoop.ArmTimer(FContingencia, std::chrono::milliseconds(1000));
}

void TfrmOrvoNfeMonitor::PararContingencia() {
  FContingenciaAtivo = false;
  FLoop.DisarmTimer(FContingencia);
}

void TfrmOrvoNfeMonitor::HabilitarContingencia() {
  // No database yet: nothing was ever queued, and none is made just to find that out.
  if (!ConexaoDB.Conectado() && !BancoPresente()) return;
  const auto pendentes = AbrirBD().Consultar("SELECT 1 FROM NFE_CONTINGENCIA WHERE ENVIADA = ? LIMIT 1", {"N"});
  // Armed again also when a later retry was waiting: the next look is a second from now.
  if (!pendentes.empty()) ArmarContingencia();
}

bool TfrmOrvoNfeMonitor::IncluirNFeContingencia(const std::string& chave, const std::string& arquivo_xml,
                                                orvo::rtl::TDateTime quando) {
  const orvo::rtl::TDateTime agora = quando != 0 ? quando : orvo::rtl::Now();
  // The row names the document's file: the file reaches the disk before the row does, so a
  // power cut never leaves a queued document without its file.
  if (const std::string falha = orvo::rtl::DescarregarPendentes(); !falha.empty()) throw EOrvoException(falha);
  // A key queued twice (a duplicate recovered after its first send was queued) keeps the row
  // it has: the document was already sent, and its sender must not see the error.
  const bool incluida =
      AbrirBD().Executar(
          "INSERT OR IGNORE INTO NFE_CONTINGENCIA (CH_NFE, DATA, HORA, XML, ENVIADA) VALUES (?, ?, ?, ?, ?)",
          {chave, orvo::rtl::FormatDateTime("dd/mm/yyyy", agora), orvo::rtl::FormatDateTime("hh:nn:ss", agora),
           arquivo_xml, "N"}) > 0;
  if (!incluida) {
    const std::string aviso = "NF-e " + chave + " já está na fila de contingência; registro mantido.";
    RegistrarAviso(aviso);
  }
  HabilitarContingencia();
  return incluida;
}

void TfrmOrvoNfeMonitor::tContingenciaTimer() {
  // In contingency nothing can reach the authority: look again a second later.
  for (const auto& parte : FPartes) {
    if (parte->AguardarContingencia()) {
      ArmarContingencia();
      return;
    }
  }
  // One pass, and the timer stays off after it: the next insert (or the next start) enables
  // it again.
  PararContingencia();
  bool nova_tentativa = false;
  for (const auto& parte : FPartes) {
    try {
      nova_tentativa = !parte->ReenviarContingencia() || nova_tentativa;
    } catch (const std::exception& e) {
      TratarExcecao(e);
      nova_tentativa = true;
    }
  }
  if (nova_tentativa && !FContingenciaAtivo) {
    FContingenciaAtivo = true;
    FLoop.ArmTimer(FContingencia, kIntervaloNovaTentativaContingencia);
  }
}

}  // namespace orvo::monitor
