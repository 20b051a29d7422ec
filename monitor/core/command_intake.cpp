// monitor/core/command_intake.cpp — the command timer's tick, the router and the answer
// writer.
//
// Every command reaches exactly one answer: its real one, or "Erro: Timeout" when it may
// not have run to its end. The steps, each one atomic, and what a crash after each leaves:
// 1. the command file is renamed to its name + ".processando" and only then read (a crash
//    leaves the command under one of the two names: answered "Erro: Timeout" at the next
//    start, as a command file present at start-up is);
// 2. the answer alone is written to the ".tmp" file and flushed to disk (a crash: the
//    ".tmp" file is discarded, the command answered "Erro: Timeout");
// 3. the command and its answer go to the command log;
// 4. the held file is renamed to its name + ".respondido": the command counts as answered
//    from here on (a crash: the next start puts the answer in place and never writes a
//    Timeout for it);
// 5. the answer is put in place behind any answer not taken yet (EntregarResposta) and the
//    folder flushed, which takes the marker of step 4 to the disk with it (journalled file
//    systems keep one folder's renames in order; a marker in another folder is flushed at 4);
// 6. the marker is removed.
// No file is ever opened through a symbolic link; answers and logs are created owner-only.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "foundation/chaves_secretas.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/nfe_monitor.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/process_memory.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::monitor {

// The answer of the command in hand is held until it can be written.
class ERespostaRetida : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace {

using orvo::rtl::TTextEncoding;

// How long the command thread goes without writing a document before it gives back the memory
// it keeps for the next one: a shop's commands come seconds apart, a quiet spell lasts longer.
constexpr std::chrono::minutes kOciosidadeDosDocumentos{1};

std::string Ansi(std::string_view texto) { return orvo::rtl::EncodeTextFile(texto, TTextEncoding::Cp1252); }

std::string SubstituirTodos(std::string texto, std::string_view de, std::string_view para) {
  if (de.empty()) return texto;
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
  return texto;
}

// The file name with every occurrence of its extension text removed (ENTNFE.TXT -> ENTNFE).
std::string NomeBase(std::string_view caminho) {
  return SubstituirTodos(NomeDe(caminho), ExtensaoDe(caminho), "");
}

bool ComecaSemCaixa(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() &&
         orvo::rtl::SameText(texto.substr(0, prefixo.size()), prefixo);
}

// The lines of a text joined by CR LF, as the command pane gives them back, kept as one entry
// of the pane: a command of millions of short lines costs a copy of its text, not an entry
// per line.
std::string ComLinhasCRLF(std::string_view texto) { return orvo::foundation::TrocarQuebrasDeLinha(texto, "\r\n"); }

// Objects whose answer the router writes behind "OK: ".
bool RespostaComOK(const std::string& objeto) {
  return objeto == "NFE" || objeto == "CTE" || objeto == "MDFE" || objeto == "BAL" || objeto == "ETQ";
}

// The answer of a command that failed with `mensagem`: a message that already says it is an
// error is not prefixed twice; the secrets an error repeating the command carries are masked.
std::string RespostaDeErro(const std::string& mensagem) {
  return MascararSenhas(mensagem.starts_with("ERRO: ") ? mensagem : "ERRO: " + mensagem);
}

bool TemPrefixoConhecido(std::string_view t) {
  static constexpr std::string_view quatro[] = {"NFE.", "CTE.", "BAL.", "SAT.", "CPE.", "COB.", "ETQ."};
  static constexpr std::string_view cinco[] = {"NFSE.", "MDFE."};
  for (std::string_view p : quatro)
    if (ComecaSemCaixa(t, p)) return true;
  for (std::string_view p : cinco)
    if (ComecaSemCaixa(t, p)) return true;
  return false;
}

}  // namespace

namespace {

// Where the line that begins at `inicio` ends, and where the next begins: INI text travels in a
// command with real line breaks or, in its one-line form, with the escapes "\x0D\x0A" / "\x0A".
std::pair<size_t, size_t> FimDaLinha(std::string_view texto, size_t inicio) {
  // The next real break, then the escapes before it: a line is looked at through the library's
  // searches, not byte by byte, as an answer of thousands of titles has a hundred thousand lines.
  size_t lf = texto.find('\n', inicio);
  if (lf == std::string_view::npos) lf = texto.size();
  const std::string_view ate_a_quebra = texto.substr(0, lf);
  for (size_t p = ate_a_quebra.find('\\', inicio); p != std::string_view::npos; p = ate_a_quebra.find('\\', p + 1)) {
    if (p + 1 < texto.size() && (texto[p + 1] == 'x' || texto[p + 1] == 'X')) {
      const std::string_view resto = texto.substr(p);
      for (std::string_view quebra : {"\\x0D\\x0A", "\\x0d\\x0a", "\\x0D\\x0a", "\\x0d\\x0A", "\\x0A", "\\x0a", "\\x0D", "\\x0d"})
        if (resto.starts_with(quebra)) return {p, p + quebra.size()};
    }
  }
  return lf < texto.size() ? std::pair{lf, lf + 1} : std::pair{texto.size(), texto.size()};
}

// The opening parenthesis of the first call of `metodo` (ASCII, lower case) in the text, the
// method in any case and blanks at most between it and the parenthesis; npos when there is
// none. Looked for from the parentheses, few in a long answer, not from every letter.
size_t ParenteseDoMetodo(std::string_view texto, std::string_view metodo) {
  for (size_t abre = texto.find('('); abre != std::string_view::npos; abre = texto.find('(', abre + 1)) {
    size_t fim = abre;
    while (fim > 0 && static_cast<unsigned char>(texto[fim - 1]) <= ' ') --fim;
    if (fim < metodo.size()) continue;
    const std::string_view antes = texto.substr(fim - metodo.size(), metodo.size());
    if (std::equal(antes.begin(), antes.end(), metodo.begin(), [](char a, char b) {
          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        }))
      return abre;
  }
  return std::string_view::npos;
}

}  // namespace

namespace {

// MascararSenhas's text, or nothing when no part of it is hidden (the text is then shown as it
// is, and not copied).
std::optional<std::string> SenhasMascaradas(const std::string& comando) {
  static constexpr std::string_view kMascara = "********";
  // (the text is copied only where a call below is cut: an answer of thousands of titles is
  // megabytes)
  std::string cortado;
  std::string_view texto = comando;
  // Object.SetCertificado(serial number, password), also where an error message repeats
  // the command: everything after the first comma of its parameters is hidden; every
  // parameter of Object.SetToken (the CSC) is hidden.
  for (std::string_view metodo : {"setcertificado", "settoken"}) {
    const size_t abre = ParenteseDoMetodo(texto, metodo);
    if (abre == std::string::npos) continue;
    const size_t corte = metodo == "settoken" ? abre : texto.find(',', abre);
    if (corte == std::string::npos) continue;
    std::string novo = std::string(texto.substr(0, corte + 1)) + std::string(kMascara) + ")";
    cortado = std::move(novo);
    texto = cortado;
  }
  // key=value lines of INI text carried inside a command: the text is copied as it stands
  // from one masked value to the next. An answer of thousands of titles repeats a few keys:
  // the verdict on the last keys seen is kept.
  struct Vista {
    std::string_view chave;
    bool secreta;
  };
  Vista vistas[8];
  size_t vistas_usadas = 0, proxima_vista = 0;
  const auto secreta = [&](std::string_view chave) {
    for (size_t i = 0; i < vistas_usadas; ++i)
      if (vistas[i].chave == chave) return vistas[i].secreta;
    const bool resposta = orvo::foundation::ChaveSecreta(chave);
    vistas[proxima_vista] = Vista{chave, resposta};
    proxima_vista = (proxima_vista + 1) % std::size(vistas);
    if (vistas_usadas < std::size(vistas)) ++vistas_usadas;
    return resposta;
  };
  std::string saida;
  size_t copiado = 0;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    const auto [fim_linha, proxima] = FimDaLinha(texto, inicio);
    std::string_view linha = texto.substr(inicio, fim_linha - inicio);
    const size_t igual = linha.find('=');
    if (igual != std::string_view::npos && secreta(linha.substr(0, igual))) {
      size_t corpo = linha.size();
      while (corpo > igual + 1 && linha[corpo - 1] == '\r') --corpo;
      if (corpo > igual + 1) {
        if (copiado == 0) saida.reserve(texto.size());
        saida.append(texto.substr(copiado, inicio + igual + 1 - copiado));
        saida.append(kMascara);
        copiado = inicio + corpo;
      }
    }
    inicio = proxima;
  }
  if (copiado == 0 && cortado.empty()) return std::nullopt;
  saida.append(texto.substr(copiado));
  return saida;
}

}  // namespace

std::string MascararSenhas(const std::string& comando) { return SenhasMascaradas(comando).value_or(comando); }

void TfrmOrvoNfeMonitor::DoOrvoTimer() {
  PararTimer1();
  if (Inicio) {
    IniciarMonitoramento();
    return;
  }
  // Whether the next tick comes at once rather than a whole interval later: this tick took a
  // command file, and more may be waiting behind it (a shop closing ten tills at once drops ten
  // files together), or it passed over one that others wait behind. The interval only paces the
  // looks at a folder where nothing waits.
  bool sem_intervalo = false;
  try {
    // A terminal waits for its answers in the order its commands were taken: no new command
    // file of a terminal is taken while an earlier answer of that terminal is still held; the
    // other terminals go on being answered.
    EntregarRespostasRetidas();
    EntregarRespostasAdiadas();
    const bool achou = ProcurarComando();
    if (achou && TomarComando()) {
      sem_intervalo = true;
      FComandosDesdeADevolucao = true;
      Processar();
      ConcluirComando();
    } else {
      if (achou && FOutrosEsperando) {
        // Found but not taken now (its writer still holds it, refused, gone) while other files
        // wait: they do not wait for it, the next tick looks past it at once.
        FNaoTomados.insert(NomeDe(ArqEntTXT));
        sem_intervalo = true;
      } else {
        // Nothing else waits: what was passed over is looked at again from the next tick on.
        FNaoTomados.clear();
      }
      if (!NewLines.empty()) FComandosDesdeADevolucao = true;
      Processar();
    }
    if (!sem_intervalo) {
      // No command waits: what a large job (a remittance of thousands of slips) left in the
      // allocator goes back to the system now, not at the next job; commands back to back
      // keep it for each other.
      if (std::exchange(FComandosDesdeADevolucao, false)) orvo::rtl::DevolverMemoriaAposTrabalhoGrande();
      // The nodes kept for the documents this thread writes go back once no command has
      // written one for a while, so an idle monitor holds no memory for the next big document.
      orvo::dfe::DevolverNosGuardadosDaThreadOciosa(kOciosidadeDosDocumentos);
    }
  } catch (const ERespostaRetida&) {
    // Held with its command's file, said once; written by a later tick.
  } catch (const std::exception& e) {
    // The held file stays where it is: the next start answers it (or puts its answer in
    // place when the marker says it was answered).
    FArqEmProcessamento.clear();
    FComandoConfirmado = false;
    TratarExcecao(e);
  }
  if (Encerrando()) return;
  ArmarTimer1(FIntervaloTimer1);
  // Armed for now, the tick still lets the loop serve the console, the TCP clients and the
  // folder watch before it runs.
  if (sem_intervalo) FLoop.ArmTimer(FTimer1, std::chrono::milliseconds(0));
}

// The command has its answer in place (or, outside file mode, needs none): the held file
// or its marker has served its purpose.
void TfrmOrvoNfeMonitor::ConcluirComando() {
  if (FArqEmProcessamento.empty()) return;
  PassoDoComando("resposta_entregue");
  RemoverEntrada(FArqEmProcessamento);
  FArqEmProcessamento.clear();
  FComandoConfirmado = false;
}

namespace {

// Whether a name is one of the command file names: the command base name, anything, the
// extension, without regard to case (ENTNFE.TXT, entnfe_12.txt).
bool NomeDeComando(std::string_view nome, std::string_view base, std::string_view extensao) {
  return nome.size() >= base.size() + extensao.size() && ComecaSemCaixa(nome, base) &&
         orvo::rtl::SameText(nome.substr(nome.size() - extensao.size()), extensao);
}

long long NanoSegundos(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

}  // namespace

// What the folder watch listens to: a file written and closed or moved in whole wakes the intake;
// a new name (a file created, still being written, or a link) joins the waiting files for the
// intake's next look. The watch's loss (the folder moved or removed) comes with IN_IGNORED.
constexpr uint32_t kEventosDaVigia = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF;

bool TfrmOrvoNfeMonitor::LerNotificacoes() {
  if (FInotify < 0) return false;
  const std::string base = NomeBase(ArqEntOrig), extensao = ExtensaoDe(ArqEntOrig);
  bool acordar = false;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t n; (n = read(FInotify, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(p);
      p += sizeof(inotify_event) + ev->len;
      if ((ev->mask & IN_Q_OVERFLOW) != 0) {
        // Notifications were lost: only the folder itself can say what waits in it now (and
        // no longer which files their writers closed).
        FListarPasta = acordar = true;
        FEmEscrita.clear();
        continue;
      }
      if (ev->wd != FVigiaDaPasta || FVigiaDaPasta < 0) continue;  // a watch given up before
      if ((ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
        // The folder went (or moved away with the watch): its name is watched again, and listed,
        // by the next look.
        if ((ev->mask & IN_IGNORED) == 0) inotify_rm_watch(FInotify, FVigiaDaPasta);
        FVigiaDaPasta = -1;
        FEmEscrita.clear();
        acordar = true;
        continue;
      }
      if (ev->len == 0) continue;
      const std::string nome(ev->name);
      if (MonitorarPasta) {
        acordar = true;
        continue;
      }
      // Only a command file wakes the intake: the monitor's own writes in the folder (answers,
      // their temporary files, the command log, held files) do not.
      if (!NomeDeComando(nome, base, extensao)) continue;
      if ((ev->mask & IN_CREATE) != 0) FEmEscrita[nome] = TEmEscrita{};
      if ((ev->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0) FEmEscrita.erase(nome);
      if (FChegadosNomes.insert(nome).second) FChegados.push_back(nome);
      if ((ev->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0) acordar = true;
    }
  }
  return acordar;
}

void TfrmOrvoNfeMonitor::EsquecerChegada(const std::string& nome) {
  FEmEscrita.erase(nome);
  if (FChegadosNomes.erase(nome) == 0) return;
  if (auto it = std::find(FChegados.begin(), FChegados.end(), nome); it != FChegados.end()) FChegados.erase(it);
}

void TfrmOrvoNfeMonitor::AtualizarChegados() {
  const std::string pasta = PastaDe(ArqEntOrig), nome = NomeDe(ArqEntOrig);
  if (FInotify >= 0) {
    // The watch comes before the listing: a file arriving between the two is both listed and
    // notified, never neither.
    const std::string vigiada = pasta.empty() ? PastaDoPrograma() : pasta;
    if (FVigiaDaPasta < 0 || vigiada != FPastaVigiada) {
      if (FVigiaDaPasta >= 0) inotify_rm_watch(FInotify, FVigiaDaPasta);
      FVigiaDaPasta = inotify_add_watch(FInotify, vigiada.c_str(), kEventosDaVigia);
      FPastaVigiada = vigiada;
      FListarPasta = true;
    }
    LerNotificacoes();
  }
  if (nome != FNomeVigiado) {
    FNomeVigiado = nome;
    FListarPasta = true;
  }
  if (FInotify >= 0 && FVigiaDaPasta >= 0 && !FListarPasta) return;
  FListarPasta = false;
  // Linux names are case-sensitive; the point-of-sale program may write ENTNFE.TXT or
  // entnfe_12.txt alike, so the mask matches without regard to case. Listed, the files that
  // wait are taken in the order they arrived under their command names (the status change
  // time: a rename changes it, the writing before it does not change it afterwards).
  const std::string base = NomeBase(ArqEntOrig), extensao = ExtensaoDe(ArqEntOrig);
  std::vector<std::pair<long long, std::string>> achados;
  for (std::string& achado : orvo::foundation::NomesNaPasta(pasta)) {
    struct stat st {};
    if (!NomeDeComando(achado, base, extensao) || lstat((pasta + achado).c_str(), &st) != 0) continue;
    achados.emplace_back(NanoSegundos(st.st_ctim), std::move(achado));
  }
  std::sort(achados.begin(), achados.end());
  FChegados.clear();
  FChegadosNomes.clear();
  for (auto& [chegada, achado] : achados) {
    FChegadosNomes.insert(achado);
    FChegados.push_back(std::move(achado));
  }
}

// Looks for a command file; when one is found, sets the command, answer and ".tmp" paths.
// Of several waiting command files (one per terminal) the one that arrived first is taken,
// so a busy terminal cannot keep the others waiting. Only the files that arrived are looked
// at, never the rest of the folder: what else lies there costs a command nothing.
bool TfrmOrvoNfeMonitor::ProcurarComando() {
  const std::string pasta = PastaDe(ArqEntOrig);
  std::string achado;
  FOutrosEsperando = false;
  if (MonitorarPasta) {
    orvo::rtl::TStringList entradas;
    orvo::foundation::ListarArquivosDaMascara(pasta + "*", entradas, false);
    for (const std::string& nome : entradas) {
      struct stat st {};
      if (nome.ends_with(kSufixoEmProcessamento) || nome.ends_with(kSufixoRespondido) ||
          FNaoTomados.contains(nome) || lstat((pasta + nome).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
          TerminalRetido(nome))
        continue;
      if (!achado.empty()) {
        FOutrosEsperando = true;
        break;
      }
      achado = nome;
      FEstadoDoComando = st;
    }
  } else {
    AtualizarChegados();
    const auto agora = std::chrono::steady_clock::now();
    for (auto it = FChegados.begin(); it != FChegados.end();) {
      const std::string& nome = *it;
      if (FNaoTomados.contains(nome) || TerminalRetido(nome)) {
        ++it;
        continue;
      }
      struct stat st {};
      if (lstat((pasta + nome).c_str(), &st) != 0) {
        if (errno == ENOENT) {
          // Gone (taken back by its writer, or an old notification of a file already taken).
          FChegadosNomes.erase(nome);
          FEmEscrita.erase(nome);
          it = FChegados.erase(it);
        } else {
          ++it;
        }
        continue;
      }
      if (auto r = FRecusados.find(nome); r != FRecusados.end()) {
        // Refused before: tried again only once it changed or after the pause.
        if (r->second.ino == st.st_ino && r->second.mtime_ns == NanoSegundos(st.st_mtim) && agora < r->second.proxima) {
          ++it;
          continue;
        }
      }
      if (!achado.empty()) {
        FOutrosEsperando = true;
        break;
      }
      achado = nome;
      FEstadoDoComando = st;
      ++it;
    }
  }
  if (achado.empty()) return false;
  ArqEntTXT = pasta + achado;
  DefinirArquivosDeResposta(achado);
  return true;
}

namespace {

// The temporary file of an answer, the answer's own: answer names that differ only in the case
// of their extension (SAINFE_2.TXT and SAINFE_2.txt, two terminals) never share one. An answer
// named in the configured extension as it was configured has "<name>.tmp" (SAINFE.tmp,
// SAINFE_2.tmp); any other has its whole name, ending in the configured extension in whatever
// case, followed by ".tmp" (SAINFE_2.txt.tmp). The name before ".tmp" ends in that extension in
// the second form only, so no two answers meet under one temporary.
std::string TemporarioDaResposta(const std::string& saida, std::string_view extensao) {
  const auto termina_sem_caixa = [&](std::string_view nome) {
    return nome.size() >= extensao.size() && orvo::rtl::SameText(nome.substr(nome.size() - extensao.size()), extensao);
  };
  if (!extensao.empty() && saida.ends_with(extensao)) {
    const std::string_view antes = std::string_view(saida).substr(0, saida.size() - extensao.size());
    if (!termina_sem_caixa(NomeDe(antes))) return std::string(antes) + ".tmp";
  }
  return (termina_sem_caixa(NomeDe(saida)) ? saida : saida + std::string(extensao)) + ".tmp";
}

}  // namespace

void TfrmOrvoNfeMonitor::DefinirArquivosDeResposta(const std::string& nome_encontrado) {
  ArqSaiTXT = ArquivoDeResposta(nome_encontrado);
  ArqSaiTMP = TemporarioDaResposta(ArqSaiTXT, ExtensaoDe(ArqSaiOrig));
}

namespace {

// The temporary older versions wrote an answer through: the answer's name with its extension
// replaced by ".tmp", whatever its case (SAINFE_2.TXT and SAINFE_2.txt both SAINFE_2.tmp).
std::string TemporarioAntigoDaResposta(const std::string& saida) {
  return saida.substr(0, saida.size() - ExtensaoDe(saida).size()) + ".tmp";
}

}  // namespace

void TfrmOrvoNfeMonitor::AdotarTemporarioDeVersaoAnterior(const std::string& nome_comando,
                                                          const std::vector<std::string>& retidos) {
  const std::string antigo = TemporarioAntigoDaResposta(ArqSaiTXT);
  if (antigo == ArqSaiTMP || ExisteEntrada(ArqSaiTMP)) return;
  struct stat st {};
  if (lstat(antigo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Another held command whose answer goes, or went, through that name may have written it (the
  // case variant of this terminal, in either version): whose answer it holds cannot be told.
  const std::string extensao = ExtensaoDe(ArqSaiOrig);
  for (const std::string& outro : retidos) {
    if (outro == nome_comando) continue;
    const std::string saida = ArquivoDeResposta(outro);
    if (TemporarioDaResposta(saida, extensao) == antigo || TemporarioAntigoDaResposta(saida) == antigo) return;
  }
  if (RenomearSemSubstituir(antigo, ArqSaiTMP)) SincronizarPastaDe(ArqSaiTMP);
}

// Whether the terminal that writes this command file still has an answer held: its commands
// wait behind it.
bool TfrmOrvoNfeMonitor::TerminalRetido(const std::string& nome_comando) const {
  if (FRespostasRetidas.empty() && FRespostasAdiadas.empty()) return false;
  const std::string saida = ArquivoDeResposta(nome_comando);
  return std::any_of(FRespostasRetidas.begin(), FRespostasRetidas.end(), [&](const TRespostaRetida& r) { return r.saida == saida; }) ||
         std::any_of(FRespostasAdiadas.begin(), FRespostasAdiadas.end(), [&](const auto& a) { return a->saida == saida; });
}

std::string TfrmOrvoNfeMonitor::ArquivoDeResposta(const std::string& nome_encontrado) const {
  const std::string pasta_saida = PastaDe(ArqSaiOrig);
  if (MonitorarPasta) {
    // pedido.txt answers in pedido-resp.txt
    return pasta_saida + NomeBase(nome_encontrado) + "-resp" + ExtensaoDe(nome_encontrado);
  } else {
    // The answer takes the configured answer name in the case it was configured, followed by
    // what the found name holds after the command base name: ENTNFE.TXT answers in
    // SAINFE.TXT, ENTNFE_12.TXT in SAINFE_12.TXT. Windows matched these names without regard
    // to case; on Linux the caller looks for the documented name, so the case is kept.
    const std::string base_entrada = NomeBase(ArqEntOrig);
    const std::string resto = ComecaSemCaixa(nome_encontrado, base_entrada)
                                  ? nome_encontrado.substr(base_entrada.size())
                                  : ExtensaoDe(nome_encontrado);
    return pasta_saida + NomeBase(ArqSaiOrig) + resto;
  }
}

// A command file that cannot be taken is logged once and left alone for a while (or until
// it changes), so that a file that can never be taken does not keep the monitor busy.
void TfrmOrvoNfeMonitor::RecusarArquivo(const std::string& nome, const struct stat& st, const std::string& motivo) {
  TArquivoRecusado& r = FRecusados[nome];
  const bool novo = r.ino != st.st_ino || r.mtime_ns != NanoSegundos(st.st_mtim);
  r.ino = st.st_ino;
  r.mtime_ns = NanoSegundos(st.st_mtim);
  r.proxima = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  if (novo) AvisarUmaVez("recusado:" + nome + ":" + std::to_string(r.ino) + ":" + std::to_string(r.mtime_ns),
                         "Arquivo de comando recusado: " + ArqEntTXT + " (" + motivo + ")");
}

void TfrmOrvoNfeMonitor::AvisarUmaVez(const std::string& chave, const std::string& aviso) {
  if (FAvisados.size() > 1000) FAvisados.clear();
  if (!FAvisados.emplace(chave, true).second) return;
  RegistrarAviso(aviso);
}

// Answers the held command file with an error about the file itself (not a regular file,
// too large, empty): the caller gets a clear answer instead of waiting for one.
void TfrmOrvoNfeMonitor::ResponderErroDeArquivo(const std::string& mensagem) {
  EscreverResposta("", "ERRO: " + mensagem + " (" + NomeDe(ArqEntTXT) + ")");
}

// Takes the command file: renames it aside and reads it into the command pane. A file its
// writer still holds open is left for a later tick. Nothing is read through a symbolic
// link: a link under a command name is answered with an error and removed (the link only).
bool TfrmOrvoNfeMonitor::TomarComando() {
  const std::string nome = NomeDe(ArqEntTXT);
  // The command file as the search saw it (lstat) a moment ago.
  const struct stat& st = FEstadoDoComando;
  const std::string retido = ArqEntTXT + std::string(kSufixoEmProcessamento);
  const bool comum = S_ISREG(st.st_mode);
  if (!comum && !S_ISLNK(st.st_mode)) {
    RecusarArquivo(nome, st, "não é um arquivo comum");
    return false;
  }
  if (comum) {
    switch (EscritorDoArquivo(ArqEntTXT)) {
      case TEscritor::Presente:
        return false;
      case TEscritor::Nenhum:
        FEmEscrita.erase(nome);
        break;
      case TEscritor::Desconhecido:
        if (AindaEmEscrita(nome, st)) return false;
        break;
    }
  }
  if (!RenomearSemSubstituir(ArqEntTXT, retido)) {
    // A file gone since the search is not refused: there is nothing left to take.
    if (errno != ENOENT) RecusarArquivo(nome, st, orvo::rtl::DescricaoErroDoSistema(errno));
    else EsquecerChegada(nome);
    return false;
  }
  // Taken: a file written later under the same name arrives anew.
  EsquecerChegada(nome);
  FArqEmProcessamento = retido;
  FComandoConfirmado = false;
  PassoDoComando("comando_tomado");
  std::string bytes;
  switch (comum ? LerArquivoComum(retido, kLimiteArquivoComando, bytes) : TLeituraArquivo::NaoComum) {
    case TLeituraArquivo::Lido:
      break;
    case TLeituraArquivo::NaoComum:
      ResponderErroDeArquivo("Arquivo de comando não é um arquivo comum");
      return true;
    case TLeituraArquivo::GrandeDemais:
      ResponderErroDeArquivo("Arquivo de comando maior que o limite de 16 MiB");
      return true;
    case TLeituraArquivo::Ausente:
    case TLeituraArquivo::Ilegivel: {
      const int erro = errno;
      // A file the monitor may not read (written by another account without read access for
      // it) stays so however often it is tried: its caller gets the cause now instead of
      // waiting for an answer that never comes.
      if (erro == EACCES || erro == EPERM) {
        ResponderErroDeArquivo("Arquivo de comando ilegível (" + CausaDaFalha(erro) + ")");
        return true;
      }
      // Not readable now: back under its own name, for a later try.
      if (RenomearSemSubstituir(retido, ArqEntTXT)) {
        FArqEmProcessamento.clear();
        RecusarArquivo(nome, st, CausaDaFalha(erro));
        return false;
      }
      ResponderErroDeArquivo("Arquivo de comando ilegível (" + CausaDaFalha(erro) + ")");
      return true;
    }
  }
  orvo::rtl::TTextEncoding coding;
  std::optional<size_t> byte;
  std::string texto = orvo::rtl::DecodeTextFile(bytes, coding, byte);
  if (byte) {
    // A character the file's byte-order mark does not allow (a file cut in the middle of
    // one): the command is not run with something else in its place.
    ResponderErroDeArquivo("Arquivo de comando ilegível (texto que não é " +
                           std::string(coding == TTextEncoding::Utf8Bom ? "UTF-8" : "UTF-16") +
                           " válido no byte " + std::to_string(*byte + 1) + ")");
    return true;
  }
  if (orvo::rtl::TrimView(texto).empty()) {
    // Nothing to run, but the caller waits for an answer.
    ResponderErroDeArquivo("Arquivo de comando vazio");
    return true;
  }
  mCmd.Add(ComLinhasCRLF(texto));
  return true;
}

// Whether a command file the watch saw made, whose writer the system cannot name, may still
// be being written: not closed since it was made, and changed within kQuietudeDoComando.
bool TfrmOrvoNfeMonitor::AindaEmEscrita(const std::string& nome, const struct stat& st) {
  const auto it = FEmEscrita.find(nome);
  if (it == FEmEscrita.end()) return false;
  TEmEscrita& e = it->second;
  const auto agora = std::chrono::steady_clock::now();
  if (e.tamanho != static_cast<long long>(st.st_size) || e.mtime_ns != NanoSegundos(st.st_mtim)) {
    e = TEmEscrita{static_cast<long long>(st.st_size), NanoSegundos(st.st_mtim), agora};
    return true;
  }
  if (agora - e.desde < kQuietudeDoComando) return true;
  FEmEscrita.erase(it);
  return false;
}

void TfrmOrvoNfeMonitor::Processar() {
  if (!NewLines.empty()) {
    mCmd.Add(ComLinhasCRLF(NewLines));
    NewLines.clear();
  }
  while (mCmd.Count() > 0) {
    std::string t = orvo::rtl::Trim(mCmd.Text());
    mCmd.Clear();
    mResp.Clear();
    if (t.empty()) continue;
    // What the command leaves for after its answer runs here, once the answer is out (or held),
    // before the next command.
    std::vector<std::function<void()>> depois_da_resposta;
    auto* const fora = std::exchange(FDepoisDaResposta, &depois_da_resposta);
    const orvo::rtl::ScopeExit apos_a_resposta([this, fora, &depois_da_resposta]() noexcept {
      FDepoisDaResposta = fora;
      for (auto& trabalho : depois_da_resposta) trabalho();
    });
    // A NUL byte would cut a parameter short where it reaches the system (a file name): the
    // command is refused, shown with the byte written out.
    if (t.find('\0') != std::string::npos) {
      EscreverResposta(SubstituirTodos(t, std::string_view("\0", 1), "\\0"), "ERRO: Comando contém caractere nulo");
      continue;
    }
    {
      std::lock_guard lock(FStatusMutex);
      FProcessando = MascararSenhas(t);
    }
    // The files this command writes reach the disk together, once each, before its answer.
    orvo::rtl::TDescargasPendentes descargas;
    // A terminal's command, or one typed on the console while the command files are watched,
    // hands its prints to the print service after it, off the intake: the other terminals are
    // answered while the service takes its time (AdiarResposta), and the intake's tick gives the
    // answer once the prints end.
    orvo::rtl::TTrabalhosAdiados impressoes;
    std::optional<orvo::rtl::TTrabalhosAdiados::TAtivo> coleta;
    if (Controles.rbTXT && (!FArqEmProcessamento.empty() || FComandoDoConsole)) coleta.emplace(impressoes);
    const auto responder = [&](const std::string& comando, const std::string& resposta, const std::string& prefixo, bool erro) {
      coleta.reset();
      if (impressoes.Vazio())
        EscreverResposta(comando, resposta);
      else
        AdiarResposta(comando, resposta, prefixo, erro, impressoes);
    };

    try {
      const bool conhecido = TemPrefixoConhecido(t);
      bool embrulhado = false;
      if (!conhecido) {
        if (t.starts_with("NOTAFISCAL") || t.starts_with("NOTA FISCAL")) {
          // A document in the TXT layout becomes the single parameter of the create command.
          t = "NFE.CriarNFeSEFAZ(\"" + t + "\")";
          embrulhado = true;
        } else if (!Controles.cbModoXML) {
          t = "NFE." + t;
        }
      }
      if (!Controles.cbModoXML || embrulhado || conhecido) {
        Cmd.SetComando(t);
        auto executor = FExecutores.find(Cmd.Objeto());
        if (executor == FExecutores.end() || !executor->second)
          throw std::runtime_error("Comando inválido (" + t + ")");
        executor->second(Cmd);
        std::string resposta;
        const std::string prefixo = !Controles.cbModoXML && RespostaComOK(Cmd.Objeto()) ? "OK: " : "";
        if (Controles.cbModoXML) {
          orvo::rtl::TStringList arquivo;
          arquivo.LoadFromFile(Cmd.TomarResposta());
          resposta = arquivo.Text();
        } else {
          resposta = Cmd.TomarResposta();
          if (!prefixo.empty()) resposta.insert(0, prefixo);
        }
        responder(t, resposta, prefixo, false);
      } else {
        CmdXML.Comando = t;
        responder(t, CmdXML.Resposta, "", false);
      }
    } catch (const ERespostaRetida&) {
      throw;  // the command's answer is held, not replaced by an error
    } catch (const std::exception& e) {
      // A message that already says it is an error is not prefixed twice. An error may repeat
      // the command: the secrets it carries are masked in the answer file too.
      responder(t, RespostaDeErro(e.what()), "", true);
    }
  }
}

uint64_t TfrmOrvoNfeMonitor::ProcessarDoConsole() {
  const uint64_t antes = FUltimaDoConsole;
  FComandoDoConsole = true;
  orvo::rtl::ScopeExit fim([this]() noexcept { FComandoDoConsole = false; });
  Processar();
  return FUltimaDoConsole != antes ? FUltimaDoConsole : 0;
}

bool TfrmOrvoNfeMonitor::ConsoleAguardando() const {
  return std::any_of(FRespostasAdiadas.begin(), FRespostasAdiadas.end(), [](const auto& a) { return a->console != 0; });
}

std::optional<std::string> TfrmOrvoNfeMonitor::PainelDoConsole(uint64_t numero) {
  const auto it = FPaineisDoConsole.find(numero);
  if (it == FPaineisDoConsole.end()) return std::nullopt;
  std::string painel = std::move(it->second);
  FPaineisDoConsole.erase(it);
  return painel;
}

void TfrmOrvoNfeMonitor::AdiarResposta(const std::string& comando, const std::string& resposta, const std::string& prefixo,
                                       bool erro, orvo::rtl::TTrabalhosAdiados& trabalhos) {
  auto adiada = std::make_unique<TRespostaAdiada>();
  adiada->arquivo = FArqEmProcessamento;
  if (adiada->arquivo.empty()) {
    // Typed on the console: answered on the pane and in the log, never in a terminal's file.
    adiada->console = ++FUltimaDoConsole;
  } else {
    adiada->saida = ArqSaiTXT;
    adiada->saida_tmp = ArqSaiTMP;
  }
  adiada->comando = comando;
  adiada->resposta = resposta;
  adiada->prefixo = prefixo;
  adiada->erro = erro;
  // What the command wrote reaches the disk now, as it would before its answer.
  adiada->falha_das_descargas = orvo::rtl::DescarregarPendentes();
  adiada->trabalhos = std::move(trabalhos);
  // Prints that only add to a done command's answer: that answer waits on disk beside the held
  // file, for a restart to give should the monitor stop before the prints end (a console's answer
  // has no file: what its command did is on disk already).
  if (!adiada->arquivo.empty() && !erro && adiada->falha_das_descargas.empty() && adiada->trabalhos.SoDeGrupos()) {
    const std::string aguardando = RespostaAguardandoDe(adiada->arquivo);
    try {
      RegravarArquivo(aguardando, resposta + adiada->trabalhos.AcrescimoSemConclusao(kImpressaoSemConclusao));
      adiada->aguardando = aguardando;
    } catch (const std::exception& e) {
      // A restart would answer the command "Erro: Timeout", as any command taken and not answered.
      RegistrarAviso(std::string("Resposta aguardando a impressão não gravada: ") + e.what());
    }
  }
  TRespostaAdiada* r = adiada.get();
  {
    // The stop signals stay with the loop: the printing thread never takes one.
    sigset_t mascara;
    pthread_sigmask(SIG_SETMASK, nullptr, &mascara);
    TEventLoop::BlockTerminationSignals();
    orvo::rtl::ScopeExit restaurar([&mascara]() noexcept { pthread_sigmask(SIG_SETMASK, &mascara, nullptr); });
    r->executor = std::thread([this, r] {
      auto resultado = r->trabalhos.Executar();
      std::lock_guard trava(r->trava);
      // Given up at the end of the run: the monitor is gone or going, nothing of it is touched.
      if (r->abandonada) return;
      r->resultado = std::move(resultado);
      r->terminou = true;
      // The intake writes the answer at once rather than at its next look.
      FLoop.Post([this] {
        if (FTimer1Ativo && !Encerrando()) FLoop.ArmTimer(FTimer1, std::chrono::milliseconds(0));
      });
    });
  }
  FRespostasAdiadas.push_back(std::move(adiada));
  FArqEmProcessamento.clear();
  FComandoConfirmado = false;
}

void TfrmOrvoNfeMonitor::EntregarRespostasAdiadas(bool todas) {
  if (FRespostasAdiadas.empty()) return;
  // At the end of the run a print still waiting ends now, answered as interrupted. A print held
  // in a call that does not hear the stop is given a grace time, then answered as interrupted and
  // left behind (its jobs carry copies of what they need): the end never waits on it.
  if (todas) {
    orvo::net::InterruptWaits();
    const auto limite = std::chrono::steady_clock::now() + kTempoDeGracaNaParada;
    const auto terminaram = [this] {
      return std::all_of(FRespostasAdiadas.begin(), FRespostasAdiadas.end(), [](const auto& a) { return a->terminou.load(); });
    };
    while (!terminaram() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string sai = ArqSaiTXT, tmp = ArqSaiTMP, em_processamento = FArqEmProcessamento;
  const bool confirmado = FComandoConfirmado;
  for (auto it = FRespostasAdiadas.begin(); it != FRespostasAdiadas.end();) {
    if (!todas && !(*it)->terminou) {
      ++it;
      continue;
    }
    std::unique_ptr<TRespostaAdiada> a = std::move(*it);
    it = FRespostasAdiadas.erase(it);
    bool abandonada = false;
    {
      std::lock_guard trava(a->trava);
      abandonada = a->abandonada = !a->terminou;
    }
    if (abandonada) {
      MarcarTrabalhoPreso();
      a->executor.detach();
    } else {
      a->executor.join();
    }
    std::string resposta;
    if (abandonada && !a->erro && a->falha_das_descargas.empty()) {
      const std::string falha = kImpressaoInterrompida;
      resposta = a->trabalhos.SoDeGrupos()       ? a->resposta + a->trabalhos.AcrescimoSemConclusao(falha)
                 : a->trabalhos.FormaDaFalha ? a->prefixo + a->trabalhos.FormaDaFalha(falha)
                                             : RespostaDeErro(falha);
    } else if (!a->falha_das_descargas.empty())
      resposta = "ERRO: " + a->falha_das_descargas;
    else if (a->erro)
      resposta = a->resposta;
    else if (a->resultado.falhou)
      resposta = a->trabalhos.FormaDaFalha ? a->prefixo + a->trabalhos.FormaDaFalha(a->resultado.falha)
                                           : RespostaDeErro(a->resultado.falha);
    else
      resposta = a->resposta + a->resultado.acrescimo;
    FArqEmProcessamento = a->arquivo;
    FComandoConfirmado = false;
    ArqSaiTXT = a->saida;
    ArqSaiTMP = a->saida_tmp;
    try {
      orvo::rtl::TDescargasPendentes descargas;
      // The pane holds the console command's own outcome, not what the terminals were answered
      // while it printed.
      if (a->console != 0) mResp.Clear();
      EscreverResposta(a->comando, resposta);
      if (a->console != 0) FPaineisDoConsole[a->console] = mResp.Text();
      ConcluirComando();
      if (!a->aguardando.empty()) RemoverEntrada(a->aguardando);
    } catch (const ERespostaRetida&) {
      // Held with its command's file (its terminal waits behind it), written by a later tick.
    } catch (const std::exception& e) {
      // The held file stays where it is: the next start answers it.
      FArqEmProcessamento.clear();
      FComandoConfirmado = false;
      TratarExcecao(e);
    }
    // Its thread may still come back to it: what it holds stays for the rest of the run.
    if (abandonada) (void)a.release();
  }
  ArqSaiTXT = sai;
  ArqSaiTMP = tmp;
  FArqEmProcessamento = em_processamento;
  FComandoConfirmado = confirmado;
}

std::string TfrmOrvoNfeMonitor::RegistrarResultado(const std::string& comando, const std::string& resposta) {
  const std::string mostrado = MascararSenhas(comando);
  // An error answer may repeat the command, password included.
  const std::string resposta_mostrada = MascararSenhas(resposta);
  AdicionarAoPainel(mostrado);
  AdicionarAoPainel(resposta_mostrada);
  return RegistrarNoLog(mostrado, resposta_mostrada);
}

std::string LinhaDatadaDoLog(const std::string& linha) {
  const auto& fs = orvo::rtl::FormatSettings();
  return orvo::rtl::FormatDateTime(fs.ShortDateFormat + " " + fs.LongTimeFormat, orvo::rtl::Now()) + " - " + linha;
}

namespace {

// The head of a command's log entry: when, and the command as shown.
std::string CabecalhoDoLog(const std::string& mostrado) { return LinhaDatadaDoLog(mostrado) + "\r\n"; }

// The text in the answer file's and the log's bytes (Windows-1252), its line end after it.
std::string AnsiComFimDeLinha(std::string_view texto) {
  std::string bytes;
  bytes.reserve(texto.size() + 2);
  orvo::rtl::AppendUtf8AsCp1252(bytes, texto);
  bytes += "\r\n";
  return bytes;
}

}  // namespace

std::string TfrmOrvoNfeMonitor::RegistrarNoLog(const std::string& mostrado, const std::string& resposta_mostrada) {
  const std::string registro = CabecalhoDoLog(mostrado) + resposta_mostrada;
  if (Controles.cbLog) GravarNoLog(registro);
  return registro;
}

void TfrmOrvoNfeMonitor::RegistrarBytesNoLog(const std::string& mostrado, std::string_view bytes_da_resposta) {
  if (!Controles.cbLog) return;
  std::string entrada = Ansi(CabecalhoDoLog(mostrado));
  entrada.reserve(entrada.size() + bytes_da_resposta.size());
  entrada += bytes_da_resposta;
  GravarBytesNoLog(entrada);
}

void TfrmOrvoNfeMonitor::EscreverResposta(const std::string& comando, const std::string& resposta_comando) {
  // Only the command of a terminal's command file is answered in a file, that terminal's: a
  // command typed on the console or the outcome of the contingency resend goes to the pane
  // and the log only, never into the answer file of whichever terminal was served last.
  const bool para_terminal = Controles.rbTXT && !FArqEmProcessamento.empty();
  // The command's answer, or the error that replaces it when a flush fails (the answer of a
  // large job is not copied for that).
  std::string resposta_de_erro;
  const std::string* resposta = &resposta_comando;
  std::string falha_da_resposta;
  // The answer's bytes as its file holds them: the log's entry takes them too.
  std::string bytes_da_resposta;
  if (para_terminal) {
    // The new answer alone, written now and flushed with the documents and folders the
    // command wrote, all at once; when the command left nothing waiting for the flush, the
    // answer is flushed as it is written, as the flush would do it alone.
    bytes_da_resposta = AnsiComFimDeLinha(*resposta);
    try {
      const orvo::rtl::TDescargasPendentes* descargas = orvo::rtl::DescargasAtivas();
      if (descargas != nullptr && descargas->Vazia())
        falha_da_resposta = RegravarArquivoDescarregado(ArqSaiTMP, bytes_da_resposta);
      else
        RegravarArquivo(ArqSaiTMP, bytes_da_resposta, true);
    } catch (const std::exception& e) {
      orvo::rtl::DescarregarPendentes();
      ReterResposta(comando, *resposta, false, e);
    }
    // The answer's folder is flushed once, after the answer took its name (EntregarResposta):
    // that one flush also takes the names of the files the command made or replaced there,
    // renamed before it, to the disk.
    if (orvo::rtl::TDescargasPendentes* descargas = orvo::rtl::DescargasAtivas())
      descargas->PastaDescarregadaDepois(PastaDe(ArqSaiTXT));
  }
  // What the answer reports is on disk before anyone can read the answer. A flush that fails
  // makes the answer an error, never a success the disk may not keep.
  PassoDoComando("antes_das_descargas");
  std::string falha = orvo::rtl::DescarregarPendentes();
  if (falha.empty()) falha = falha_da_resposta;
  if (!falha.empty()) {
    resposta_de_erro = "ERRO: " + falha;
    resposta = &resposta_de_erro;
    if (para_terminal) {
      bytes_da_resposta = AnsiComFimDeLinha(*resposta);
      try {
        RegravarArquivo(ArqSaiTMP, bytes_da_resposta);
      } catch (const std::exception& e) {
        ReterResposta(comando, *resposta, false, e);
      }
    }
  }
  if (Controles.rbTCP && Conexao != nullptr) {
    // The byte 3 ends an answer on the connection, so it cannot appear inside one.
    std::string texto = *resposta;
    std::erase(texto, '\x03');
    EnviarParaConexao(Ansi(texto) + '\x03');
  }
  if (!para_terminal) {
    RegistrarResultado(comando, *resposta);
    return;
  }
  PassoDoComando("resposta_gravada");
  // The log line comes before the command is marked answered, as the steps above require; the
  // pane shows the command and its answer once the answer is in place (or held): a line on the
  // pane wakes whoever reads the monitor's output, and the terminal's answer need not wait for
  // that.
  // (an answer with nothing to hide, a remittance's megabytes, is logged as its file's bytes,
  // neither copied to be shown nor converted again)
  const std::string mostrado = MascararSenhas(comando);
  const std::optional<std::string> mascarada = SenhasMascaradas(*resposta);
  const std::string& resposta_mostrada = mascarada ? *mascarada : *resposta;
  if (mascarada)
    RegistrarNoLog(mostrado, resposta_mostrada);
  else
    RegistrarBytesNoLog(mostrado, bytes_da_resposta);
  std::string().swap(bytes_da_resposta);
  try {
    ConfirmarEEntregar(true);
  } catch (const std::exception& e) {
    AdicionarAoPainel(mostrado);
    AdicionarAoPainel(resposta_mostrada);
    ReterResposta(comando, *resposta, true, e);
  }
  AdicionarAoPainel(mostrado);
  AdicionarAoPainel(resposta_mostrada);
}

void TfrmOrvoNfeMonitor::ConfirmarEEntregar(bool temporario_novo) {
  if (!FComandoConfirmado) {
    // One atomic rename marks the command answered: after a crash from here on, the next
    // start puts this answer in place instead of answering "Erro: Timeout".
    const std::string marca =
        FArqEmProcessamento.substr(0, FArqEmProcessamento.size() - kSufixoEmProcessamento.size()) +
        std::string(kSufixoRespondido);
    if (!RenomearSemSubstituir(FArqEmProcessamento, marca))
      throw std::runtime_error("Erro ao renomear: " + FArqEmProcessamento + " (" + orvo::rtl::DescricaoErroDoSistema(errno) + ")");
    // The marker and the answer in one folder share the folder's flush after the answer is put
    // in place: the file system's journal keeps the renames of one folder in their order, so
    // the answer never reaches the disk before its marker does. In two folders, the marker's
    // folder is flushed now.
    if (PastaDe(marca) != PastaDe(ArqSaiTMP)) {
      SincronizarPastaDe(ArqSaiTMP);
      SincronizarPastaDe(marca);
    }
    FArqEmProcessamento = marca;
    FComandoConfirmado = true;
    PassoDoComando("resposta_confirmada");
  }
  EntregarResposta(temporario_novo);
}

void TfrmOrvoNfeMonitor::GuardarRespostaRetida(const std::string& comando, const std::string& resposta,
                                               bool registrada, const std::exception& e) {
  FRespostasRetidas.push_back({FArqEmProcessamento, FComandoConfirmado, ArqSaiTXT, ArqSaiTMP, comando, resposta, registrada});
  AvisarUmaVez("retida:" + ArqSaiTXT, "Resposta retida até poder ser gravada: " + ArqSaiTXT + " (" + e.what() + ")");
  FArqEmProcessamento.clear();
  FComandoConfirmado = false;
}

void TfrmOrvoNfeMonitor::ReterResposta(const std::string& comando, const std::string& resposta, bool registrada,
                                       const std::exception& e) {
  GuardarRespostaRetida(comando, resposta, registrada, e);
  throw ERespostaRetida(e.what());
}

// Each held answer through the steps it had not passed: its ".tmp" file written (unless its
// command was already marked answered), shown and logged once, marked answered, put in place.
// An answer that still cannot be written keeps the later answers of its terminal behind it;
// the other terminals' answers go on in their order.
void TfrmOrvoNfeMonitor::EntregarRespostasRetidas() {
  if (FRespostasRetidas.empty()) return;
  const std::string sai = ArqSaiTXT, tmp = ArqSaiTMP;
  std::set<std::string> presos;
  for (auto it = FRespostasRetidas.begin(); it != FRespostasRetidas.end();) {
    TRespostaRetida& r = *it;
    if (presos.contains(r.saida)) {
      ++it;
      continue;
    }
    FArqEmProcessamento = r.arquivo;
    FComandoConfirmado = r.confirmada;
    ArqSaiTXT = r.saida;
    ArqSaiTMP = r.saida_tmp;
    try {
      if (!FComandoConfirmado) {
        RegravarArquivo(ArqSaiTMP, Ansi(r.resposta) + "\r\n");
      }
      if (!r.registrada) {
        RegistrarResultado(r.comando, r.resposta);
        r.registrada = true;
      }
      ConfirmarEEntregar();
    } catch (const std::exception&) {
      r.arquivo = FArqEmProcessamento;
      r.confirmada = FComandoConfirmado;
      FArqEmProcessamento.clear();
      FComandoConfirmado = false;
      presos.insert(r.saida);
      ++it;
      continue;
    }
    FAvisados.erase("retida:" + r.saida);
    ConcluirComando();
    it = FRespostasRetidas.erase(it);
  }
  ArqSaiTXT = sai;
  ArqSaiTMP = tmp;
}

namespace {

// The error opening a file for reading gives (0 when it opens); a symbolic link is not followed.
int ErroDeLeitura(const std::string& caminho) {
  const int fd = open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

std::string ArquivoDeRespostaNaoRemovido(const std::string& caminho, int erro) {
  return "Arquivo de resposta não é um arquivo comum e não pode ser removido: " + caminho + " (" +
         orvo::rtl::DescricaoErroDoSistema(erro) + ")";
}

}  // namespace

// Puts the answer waiting in the ".tmp" file into the answer file. An answer the calling
// program has not taken yet stays ahead of the new one: it is moved aside (".anterior"),
// both are joined in a new file (".juntando") that reaches the disk, and only then do the
// two parts go. Every step can be repeated after a crash and gives the same result, so
// the start-up calls this again for a command whose marker is still there.
void TfrmOrvoNfeMonitor::EntregarResposta(bool temporario_novo) {
  const std::string anterior = ArqSaiTMP + ".anterior", juntando = ArqSaiTMP + ".juntando";
  // Only this delivery makes the ".anterior" and ".juntando" files of this answer name, and every
  // delivery that ends without an exception leaves neither behind: after one such delivery in
  // this run, the next one knows they are not there without looking (a crash forgets it, and an
  // exception below leaves the name out, so that the next delivery looks again).
  const bool sem_restos = FEntregasSemRestos.erase(ArqSaiTMP) > 0;
  const auto concluida = [this] {
    if (FEntregasSemRestos.size() >= 1000) FEntregasSemRestos.clear();
    FEntregasSemRestos.insert(ArqSaiTMP);
  };
  // Only regular files this monitor wrote are ever moved into the answer name: anything else
  // put under one of these names (a symbolic link) is removed, never followed. What is left
  // under each name is what the first round below starts from. The ".tmp" file the command
  // wrote a moment ago was created by this monitor, as a new regular file.
  bool tmp_presente = temporario_novo, juntando_presente = false;
  for (auto [nome, presente] : {std::pair{&std::as_const(ArqSaiTMP), &tmp_presente}, std::pair{&juntando, &juntando_presente}}) {
    if (nome == &ArqSaiTMP ? temporario_novo : sem_restos) continue;
    struct stat st {};
    if (lstat(nome->c_str(), &st) != 0) continue;
    *presente = true;
    if (!S_ISREG(st.st_mode)) {
      AvisarUmaVez("temporario:" + *nome, "Arquivo temporário não é um arquivo comum e foi removido: " + *nome);
      *presente = !RemoverEntrada(*nome);
    }
  }
  // An earlier answer moved aside that cannot go back under the answer name (the folder no
  // longer writable, an entry put under the name meanwhile) stays under ".anterior", said once
  // with its cause: nothing but a delivery of this answer name touches that file, and the next
  // one (the held answer's, or the next start's) gives it ahead of the new answer.
  const auto anterior_retida = [&](int erro) {
    const std::string aviso = "Resposta anterior não voltou para " + ArqSaiTXT + " (" +
                              orvo::rtl::DescricaoErroDoSistema(erro) + ") e aguarda em " + anterior +
                              ", à frente da nova";
    AvisarUmaVez("anterior:" + anterior, aviso);
    return aviso;
  };
  // Whether the earlier answer is back under the answer name.
  const auto devolver_anterior = [&] {
    if (RenomearSemSubstituir(anterior, ArqSaiTXT)) return true;
    anterior_retida(errno);
    return false;
  };
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    // The first round starts from what was seen above: in it, nothing renames or removes the
    // temporary file before it is looked at.
    if (tentativa == 0 ? juntando_presente : ExisteEntrada(juntando)) {
      if (ExisteEntrada(anterior)) {
        RemoverEntrada(juntando);  // not finished: made again below
      } else {
        RemoverEntrada(ArqSaiTMP);  // its answer is in the joined file
        if (RenomearSemSubstituir(juntando, ArqSaiTXT)) {
          SincronizarPastaDe(ArqSaiTXT);
          concluida();
          return;
        }
        if (!RenomearSemSubstituir(juntando, ArqSaiTMP))
          throw std::runtime_error("Erro ao renomear: " + juntando + " (" + orvo::rtl::DescricaoErroDoSistema(errno) + ")");
        continue;
      }
    }
    if (!(tentativa == 0 ? tmp_presente : ExisteEntrada(ArqSaiTMP))) {
      // Nothing waits (already delivered); an earlier answer moved aside goes back, or, with
      // the answer name taken meanwhile, waits behind what took it.
      if (!ExisteEntrada(anterior) || RenomearSemSubstituir(anterior, ArqSaiTXT)) {
        concluida();
        return;
      }
      if (!RenomearSemSubstituir(anterior, ArqSaiTMP))
        throw std::runtime_error(anterior_retida(errno));
      continue;
    }
    if ((tentativa == 0 && sem_restos) || !ExisteEntrada(anterior)) {
      if (RenomearSemSubstituir(ArqSaiTMP, ArqSaiTXT)) {
        SincronizarPastaDe(ArqSaiTXT);
        concluida();
        return;
      }
      if (errno != EEXIST)
        throw std::runtime_error("Erro ao renomear: " + ArqSaiTMP + " (" + orvo::rtl::DescricaoErroDoSistema(errno) + ")");
      // A folder under the answer name is not the monitor's to move or remove: the answer
      // waits until it is gone.
      if (struct stat st {}; lstat(ArqSaiTXT.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw std::runtime_error(ArquivoDeRespostaNaoRemovido(ArqSaiTXT, EISDIR));
      // Nor is an answer not taken yet that the monitor may not read (left by a run under
      // another account): moved aside it could not be joined, and its caller would no longer
      // find it. The new answer waits until it is taken.
      if (const int erro = ErroDeLeitura(ArqSaiTXT); erro == EACCES || erro == EPERM)
        throw std::runtime_error("Erro ao ler: " + ArqSaiTXT + " (" + CausaDaFalha(erro) + ")");
      // An answer not taken yet: moved aside in one step, so the caller either took it
      // before or finds it again, ahead of the new one.
      if (!RenomearSemSubstituir(ArqSaiTXT, anterior)) continue;
      PassoDoComando("resposta_anterior_retirada");
    }
    std::string bytes_anterior, bytes_nova;
    switch (LerArquivoComum(anterior, SIZE_MAX, bytes_anterior)) {
      case TLeituraArquivo::Lido:
        break;
      case TLeituraArquivo::NaoComum:
        // Not an answer this monitor wrote (a link or other entry put under the answer
        // name): it is removed, never followed. One that cannot be removed goes back under
        // the answer name, and the answer waits until it is gone.
        if (!RemoverEntrada(anterior)) {
          const int erro = errno;
          throw std::runtime_error(ArquivoDeRespostaNaoRemovido(devolver_anterior() ? ArqSaiTXT : anterior, erro));
        }
        AvisarUmaVez("resposta:" + ArqSaiTXT, "Arquivo de resposta não é um arquivo comum e foi removido: " + ArqSaiTXT);
        continue;
      case TLeituraArquivo::Ausente:
        continue;
      default: {
        // An answer not taken yet that cannot be read now (an input/output error) is kept
        // where its caller looks for it: the new answer is held behind it, named by its cause.
        const int erro = errno;
        throw std::runtime_error("Erro ao ler: " + (devolver_anterior() ? ArqSaiTXT : anterior) + " (" + CausaDaFalha(erro) + ")");
      }
    }
    if (LerArquivoComum(ArqSaiTMP, SIZE_MAX, bytes_nova) != TLeituraArquivo::Lido)
      throw std::runtime_error("Erro ao ler: " + ArqSaiTMP + " (" + CausaDaFalha(errno) + ")");
    RegravarArquivo(juntando, bytes_anterior + bytes_nova);
    SincronizarPastaDe(juntando);
    PassoDoComando("respostas_juntadas");
    RemoverEntrada(anterior);
  }
  throw std::runtime_error("Erro ao gravar a resposta: " + ArqSaiTXT);
}

void TfrmOrvoNfeMonitor::GravarNoLog(const std::string& texto) { GravarBytesNoLog(AnsiComFimDeLinha(texto)); }

void TfrmOrvoNfeMonitor::GravarBytesNoLog(std::string_view bytes) {
  if (!FLogDeComandos.Acrescentar(ArqLogTXT, bytes)) {
    // Named by its cause: a full disk, a refused access, an entry that is not a file.
    AvisarUmaVez("log:" + ArqLogTXT, "Log de comandos não pode ser gravado (" + CausaDaFalha(errno) + "): " + ArqLogTXT);
  }
}

// A command file present while the configuration is read was left by an earlier run or
// written while the monitor was down: it is not run. It is taken (renamed to its held
// name) before anything else, so that a crash from then on leaves it under that name,
// and answered "Erro: Timeout" through the same steps as any answer. Commands an earlier
// run held or had answered come first.
bool TfrmOrvoNfeMonitor::DescartarComandoPendente() {
  if (ArqEntTXT.empty()) return false;
  RecuperarComandosInterrompidos();
  std::string pendente;
  {
    orvo::rtl::TStringList achados;
    ListarDaPartida(ArqEntTXT, achados, true);
    for (const std::string& caminho : achados) {
      struct stat st {};
      if (lstat(caminho.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        pendente = caminho;
        break;
      }
    }
  }
  if (pendente.empty()) return false;
  ArqEntTXT = pendente;
  const std::string retido = pendente + std::string(kSufixoEmProcessamento);
  if (!RenomearSemSubstituir(pendente, retido)) return false;
  PassoDoComando("pendente_tomado");
  std::string bytes;
  orvo::rtl::TTextEncoding coding;
  const std::string texto = LerArquivoComum(retido, kLimiteArquivoComando, bytes) == TLeituraArquivo::Lido
                                ? orvo::rtl::Trim(orvo::rtl::DecodeTextFile(bytes, coding))
                                : std::string();
  FArqEmProcessamento = retido;
  FComandoConfirmado = false;
  EscreverResposta(texto, "Erro: Timeout");
  ConcluirComando();
  return ExisteEntrada(ArqSaiTXT);
}

void TfrmOrvoNfeMonitor::AjustarLogs() {
  if (Controles.sedLogLinhas > 0 && Controles.cbLog) AjustarTamanhoArquivo(ArqLogTXT, Controles.sedLogLinhas);
  if (Controles.sedLogLinhasComp >= 1 && Controles.cbLogComp)
    AjustarTamanhoArquivo(ArqLogCompTXT, Controles.sedLogLinhasComp);
}

void TfrmOrvoNfeMonitor::AjustarTamanhoArquivo(const std::string& arquivo, int linhas) {
  std::string bytes;
  switch (LerArquivoComum(arquivo, SIZE_MAX, bytes)) {
    case TLeituraArquivo::Lido:
      break;
    case TLeituraArquivo::Ausente:
      return;
    default:
      // A link or anything else under the log's name is neither read nor rewritten; a log that
      // cannot be read is left as it is, the cause named.
      AvisarUmaVez("ajuste:" + arquivo, "Arquivo não foi ajustado (" + CausaDaFalha(errno) + "): " + arquivo);
      return;
  }
  orvo::rtl::TTextEncoding coding;
  orvo::rtl::TStringList lista;
  lista.SetText(orvo::rtl::DecodeTextFile(bytes, coding));
  const int atual = lista.Count();
  if (atual <= linhas) return;
  AdicionarAoPainel("Ajustando o tamanho do arquivo: " + arquivo);
  AdicionarAoPainel("Numero de Linhas atual: " + std::to_string(atual));
  AdicionarAoPainel("Reduzindo para: " + std::to_string(linhas) + " linhas");
  const int manter = linhas < 0 ? 0 : linhas;
  orvo::rtl::TStringList mantidas;
  for (int i = atual - manter; i < atual; ++i) mantidas.Add(lista[i]);
  // Written beside the log and renamed over it: the rename replaces the name, never a
  // file a link would point to.
  const std::string novo = arquivo + ".ajuste";
  RegravarArquivo(novo, Ansi(mantidas.Text()));
  if (std::rename(novo.c_str(), arquivo.c_str()) != 0) RemoverEntrada(novo);
}

}  // namespace orvo::monitor
