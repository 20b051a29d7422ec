// monitor/core/command_intake.cpp — the command timer's tick, the router and the answer
// writer.
//
// What survives a crash (kill -9 or power loss) at any moment of a command:
// - until the command file is taken, it stays under its own name;
// - taking it renames it to its name + ".processando" (one atomic step: the command is
//   always under one of the two names) and only then is it read;
// - the answer goes to the ".tmp" file, reaches the disk, and is renamed into place, so the
//   answer file is never seen half-written; only then is the ".processando" file removed;
// - at the next start a ".processando" file left behind is answered "Erro: Timeout" and its
//   text written to the command log; it is not run again.
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "foundation/util_filesio.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/nfe_monitor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::TTextEncoding;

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

std::string TrocarExtensao(const std::string& caminho, const char* extensao) {
  return std::filesystem::path(caminho).replace_extension(extensao).string();
}

bool ComecaSemCaixa(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() &&
         orvo::rtl::SameText(texto.substr(0, prefixo.size()), prefixo);
}

// Objects whose answer the router writes behind "OK: ".
bool RespostaComOK(const std::string& objeto) {
  return objeto == "NFE" || objeto == "CTE" || objeto == "MDFE" || objeto == "BAL" || objeto == "ETQ";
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

void TfrmOrvoNfeMonitor::DoOrvoTimer() {
  PararTimer1();
  if (Inicio) {
    IniciarMonitoramento();
    return;
  }
  try {
    if (ProcurarComando() && TomarComando()) {
      Processar();
      if (!FArqEmProcessamento.empty()) {
        // The answer is in place: the held command file has served its purpose.
        orvo::foundation::ApagarArquivoComEspera(FArqEmProcessamento, 2000);
        FArqEmProcessamento.clear();
      }
    } else {
      Processar();
    }
  } catch (const std::exception& e) {
    TratarExcecao(e);
  }
  if (!Encerrando()) ArmarTimer1(FIntervaloTimer1);
}

// Looks for a command file; when one is found, sets the command, answer and ".tmp" paths.
bool TfrmOrvoNfeMonitor::ProcurarComando() {
  const std::string pasta = PastaDe(ArqEntOrig);
  std::string achado;
  if (MonitorarPasta) {
    orvo::rtl::TStringList entradas;
    orvo::foundation::ListarArquivosDaMascara(pasta + "*", entradas, false);
    for (const std::string& nome : entradas) {
      struct stat st {};
      if (nome.ends_with(kSufixoEmProcessamento) || stat((pasta + nome).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        continue;
      achado = nome;
      break;
    }
  } else {
    // Linux names are case-sensitive; the point-of-sale program may write ENTNFE.TXT or
    // entnfe_12.txt alike, so the mask matches without regard to case.
    achado = NomeDe(PrimeiroArquivoDaMascara(pasta + NomeBase(ArqEntOrig) + "*" + ExtensaoDe(ArqEntOrig)));
  }
  if (achado.empty()) return false;
  ArqEntTXT = pasta + achado;
  DefinirArquivosDeResposta(achado);
  return true;
}

void TfrmOrvoNfeMonitor::DefinirArquivosDeResposta(const std::string& nome_encontrado) {
  const std::string pasta_saida = PastaDe(ArqSaiOrig);
  if (MonitorarPasta) {
    // pedido.txt answers in pedido-resp.txt
    ArqSaiTXT = pasta_saida + NomeBase(nome_encontrado) + "-resp" + ExtensaoDe(nome_encontrado);
  } else {
    // The answer takes the configured answer name in the case it was configured, followed by
    // what the found name holds after the command base name: ENTNFE.TXT answers in
    // SAINFE.TXT, ENTNFE_12.TXT in SAINFE_12.TXT. Windows matched these names without regard
    // to case; on Linux the caller looks for the documented name, so the case is kept.
    const std::string base_entrada = NomeBase(ArqEntOrig);
    const std::string resto = ComecaSemCaixa(nome_encontrado, base_entrada)
                                  ? nome_encontrado.substr(base_entrada.size())
                                  : ExtensaoDe(nome_encontrado);
    ArqSaiTXT = pasta_saida + NomeBase(ArqSaiOrig) + resto;
  }
  ArqSaiTMP = TrocarExtensao(ArqSaiTXT, ".tmp");
}

// Takes the command file: renames it aside and reads it into the command pane. A file its
// writer still holds open is left for a later tick.
bool TfrmOrvoNfeMonitor::TomarComando() {
  struct stat st {};
  if (stat(ArqEntTXT.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (AbertoParaEscrita(ArqEntTXT)) return false;
  const std::string retido = ArqEntTXT + std::string(kSufixoEmProcessamento);
  if (std::rename(ArqEntTXT.c_str(), retido.c_str()) != 0)
    throw std::runtime_error("Erro ao apagar: " + ArqEntTXT);
  orvo::rtl::TStringList linhas;
  try {
    linhas.LoadFromFile(retido);
  } catch (...) {
    // Not readable now: back under its own name, for the next tick to try again.
    std::rename(retido.c_str(), ArqEntTXT.c_str());
    throw;
  }
  FArqEmProcessamento = retido;
  mCmd.AddStrings(linhas);
  return true;
}

void TfrmOrvoNfeMonitor::Processar() {
  if (!NewLines.empty()) {
    orvo::rtl::TStringList novas;
    novas.SetText(NewLines);
    mCmd.AddStrings(novas);
    NewLines.clear();
  }
  while (mCmd.Count() > 0) {
    std::string t = orvo::rtl::Trim(mCmd.Text());
    mCmd.Clear();
    mResp.Clear();
    if (t.empty()) continue;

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
        if (Controles.cbModoXML) {
          orvo::rtl::TStringList arquivo;
          arquivo.LoadFromFile(Cmd.Resposta());
          resposta = arquivo.Text();
        } else {
          resposta = (RespostaComOK(Cmd.Objeto()) ? "OK: " : "") + Cmd.Resposta();
        }
        EscreverResposta(t, resposta);
      } else {
        CmdXML.Comando = t;
        EscreverResposta(t, CmdXML.Resposta);
      }
    } catch (const std::exception& e) {
      EscreverResposta(t, std::string("ERRO: ") + e.what());
    }
  }
}

void TfrmOrvoNfeMonitor::EscreverResposta(const std::string& comando, const std::string& resposta) {
  if (Controles.rbTCP && Conexao != nullptr) {
    // The byte 3 ends an answer on the connection, so it cannot appear inside one.
    std::string texto = resposta;
    std::erase(texto, '\x03');
    EnviarParaConexao(Ansi(texto) + '\x03');
  }
  if (Controles.rbTXT) {
    orvo::foundation::ApagarArquivoComEspera(ArqSaiTMP, 1000);
    // An answer the calling program has not taken yet stays ahead of the new one.
    if (!ArqSaiTXT.empty() && std::filesystem::exists(ArqSaiTXT)) RenomearSemSubstituir(ArqSaiTXT, ArqSaiTMP);
    orvo::foundation::GravarDadosEmArquivo(ArqSaiTMP, Ansi(resposta), true, false, true);
    SincronizarArquivo(ArqSaiTMP);
    RenomearSemSubstituir(ArqSaiTMP, ArqSaiTXT);
    SincronizarPastaDe(ArqSaiTXT);
  }
  AdicionarAoPainel(comando);
  AdicionarAoPainel(resposta);
  if (Controles.cbLog) {
    const auto& fs = orvo::rtl::FormatSettings();
    GravarNoLog(orvo::rtl::FormatDateTime(fs.ShortDateFormat + " " + fs.LongTimeFormat, orvo::rtl::Now()) +
                " - " + comando + "\r\n" + resposta);
  }
}

void TfrmOrvoNfeMonitor::GravarNoLog(const std::string& texto) {
  orvo::foundation::GravarDadosEmArquivo(ArqLogTXT, Ansi(texto), true, false, true);
}

bool TfrmOrvoNfeMonitor::DescartarComandoPendente() {
  if (ArqEntTXT.empty()) return false;
  const std::string pendente = PrimeiroArquivoDaMascara(ArqEntTXT);
  if (pendente.empty()) return false;
  ArqEntTXT = pendente;
  orvo::foundation::ApagarArquivoComEspera(ArqEntTXT, 1000);
  orvo::foundation::ApagarArquivoComEspera(ArqSaiTMP, 1000);
  orvo::foundation::SobrescreverArquivo(ArqSaiTMP, "Erro: Timeout\r\n", false);
  SincronizarArquivo(ArqSaiTMP);
  if (!std::filesystem::exists(ArqSaiTMP)) return false;
  const bool posto = RenomearSemSubstituir(ArqSaiTMP, ArqSaiTXT);
  SincronizarPastaDe(ArqSaiTXT);
  return posto;
}

void TfrmOrvoNfeMonitor::AjustarLogs() {
  if (Controles.sedLogLinhas > 0 && Controles.cbLog) AjustarTamanhoArquivo(ArqLogTXT, Controles.sedLogLinhas);
  if (Controles.sedLogLinhasComp >= 1 && Controles.cbLogComp)
    AjustarTamanhoArquivo(ArqLogCompTXT, Controles.sedLogLinhasComp);
}

void TfrmOrvoNfeMonitor::AjustarTamanhoArquivo(const std::string& arquivo, int linhas) {
  if (!std::filesystem::exists(arquivo)) return;
  orvo::rtl::TStringList lista;
  lista.LoadFromFile(arquivo);
  const int atual = lista.Count();
  if (atual <= linhas) return;
  AdicionarAoPainel("Ajustando o tamanho do arquivo: " + arquivo);
  AdicionarAoPainel("Numero de Linhas atual: " + std::to_string(atual));
  AdicionarAoPainel("Reduzindo para: " + std::to_string(linhas) + " linhas");
  const int manter = linhas < 0 ? 0 : linhas;
  orvo::rtl::TStringList mantidas;
  for (int i = atual - manter; i < atual; ++i) mantidas.Add(lista[i]);
  mantidas.SaveToFile(arquivo, TTextEncoding::Cp1252);
}

}  // namespace orvo::monitor
