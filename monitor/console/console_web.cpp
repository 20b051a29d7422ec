// monitor/console/console_web.cpp — the monitor's local web console.
#include "monitor/console/console_web.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "dfe/security/dfe_ssl.h"
#include "foundation/util_xmlhtml.h"
#include "monitor/console/paineis_console.h"
#include "monitor/console/recursos_console.h"
#include "monitor/console/regras_console.h"
#include "monitor/console/seletor_arquivos.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/acoes_teste_nfe.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/descritor_io.h"
#include "platform/rtl/format.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

using orvo::web::JsonString;
using orvo::web::WebRequest;
using orvo::web::WebResponse;
namespace fs = std::filesystem;

namespace {

// Text made safe inside HTML text and attribute values.
std::string EscapeHtml(std::string_view texto) { return orvo::foundation::TraduzirEntidadesXml(texto); }

constexpr const char* kCookieSessao = "orvo_sessao";

std::string SegredoAleatorio() {
  unsigned char bytes[32];
  size_t lidos = 0;
  while (lidos < sizeof bytes) {
    const ssize_t n = getrandom(bytes + lidos, sizeof bytes - lidos, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("Fonte aleatória do sistema indisponível");
    }
    lidos += static_cast<size_t>(n);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool IguaisSemPressa(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char d = 0;
  for (size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}

WebResponse JsonErro(int status, const std::string& mensagem) {
  WebResponse r = WebResponse::Json("{\"erro\":" + JsonString(mensagem) + "}");
  r.status = status;
  return r;
}

std::string JsonLista(const std::vector<std::string>& itens) {
  std::string out = "[";
  for (size_t i = 0; i < itens.size(); ++i) out += (i ? "," : "") + JsonString(itens[i]);
  return out + "]";
}

// The folders the pickers may show: the program folder, the folders the settings name and
// the NF-e component's save folder.
std::vector<std::string> PastasPermitidas(TfrmOrvoNfeMonitor& m) {
  std::vector<std::string> out = {PastaDoPrograma()};
  for (const auto& painel : PaineisConsole())
    for (const auto& grupo : painel.Grupos)
      for (const auto& campo : grupo.Campos)
        if (campo.Tipo == TTipoCampo::Pasta) out.push_back(m.Controles.*std::get<std::string TControlesConfiguracao::*>(campo.Membro));
  // (the NF-e component's folder only when the NFE handler is registered)
  if (const TMonitorNFe* nfe = m.Parte<TMonitorNFe>())
    out.push_back(nfe->ComponenteNFe->Configuracoes().Arquivos().PathSalvar());
  return out;
}

std::string TipoPergunta(TPerguntaAcao::TTipo t) {
  switch (t) {
    case TPerguntaAcao::TTipo::Arquivo: return "arquivo";
    case TPerguntaAcao::TTipo::SimNao: return "simnao";
    default: return "texto";
  }
}

// ---- Page parts ---------------------------------------------------------------------------

struct TEstadoPagina {
  std::string status, processando;
  bool visivel = true;
};

std::string Layout(const std::string& token, const std::string& atual, const std::string& titulo,
                   const std::string& corpo, const TEstadoPagina& estado) {
  std::ostringstream h;
  h << "<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><meta name=\"token\" content=\""
    << EscapeHtml(token) << "\"><title>" << EscapeHtml(kLegendaJanela) << "</title>"
    << "<link rel=\"stylesheet\" href=\"/console.css\"></head><body><header><span id=\"legenda\">"
    << EscapeHtml(kLegendaJanela) << "</span><span>";
  for (const auto& [acao, legenda] : {std::pair{"restaurar", "Restaurar"}, std::pair{"ocultar", "Ocultar"},
                                      std::pair{"encerrar", "Encerrar Monitor"}}) {
    h << "<form method=\"post\" action=\"/janela/" << acao << "\"><input type=\"hidden\" name=\"_token\" value=\""
      << EscapeHtml(token) << "\"><button>" << legenda << "</button></form>";
  }
  h << "</span></header><main><nav>";
  for (const auto& p : PaineisConsole())
    h << "<a href=\"/painel/" << p.Id << "\"" << (atual == p.Id ? " class=\"atual\"" : "") << ">" << EscapeHtml(p.Titulo)
      << "</a>";
  h << "</nav><section><h2>" << EscapeHtml(titulo) << "</h2>" << corpo << "</section></main><footer><span id=\"status1\">"
    << EscapeHtml(estado.status) << "</span><span id=\"status2\">" << EscapeHtml(estado.processando)
    << "</span><span id=\"janela\">" << (estado.visivel ? "Janela visível" : "Janela oculta") << "</span></footer>"
    << "<dialog id=\"seletor\"><div id=\"pasta\"></div><div class=\"aviso\"></div><div id=\"lista\"></div>"
       "<label>Arquivo <input id=\"nome\"></label> <label>Tipo <select></select></label><br>"
       "<button id=\"ok\">OK</button><button id=\"cancelar\">Cancelar</button></dialog>"
       "<dialog id=\"simnao\"><h3></h3><p></p><button id=\"sim\">Sim</button><button id=\"nao\">Não</button>"
       "<button id=\"snCancelar\">Cancelar</button></dialog>"
       "<script src=\"/console.js\"></script></body></html>";
  return h.str();
}

// A field of the page as its errors name it: the group's title and the field's caption, as the page
// shows them ("[ECF] TimeOut", "[Método de Monitoramento] Conexões Simultâneas").
std::string NomeDoCampo(const TGrupoConsole& grupo, const TCampoConsole& campo) {
  std::string legenda = orvo::rtl::Trim(campo.Legenda);
  while (!legenda.empty() && legenda.back() == ':') legenda.pop_back();
  return "[" + std::string(grupo.Titulo) + "] " + orvo::rtl::Trim(legenda);
}

std::string ErroDoCampo(const TGrupoConsole& grupo, const TCampoConsole& campo, const std::string& valor,
                        const char* motivo) {
  return NomeDoCampo(grupo, campo) + "=\"" + valor + "\": " + motivo;
}

// The whole number a spin box sends: decimal digits, a "-" before them for a negative, blanks
// around them; nothing else ("", "12a", "+3", one too large for the setting).
std::optional<int32_t> InteiroDoFormulario(const std::string& valor) {
  const std::string texto = orvo::rtl::Trim(valor);
  int32_t lido = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), lido);
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) return std::nullopt;
  return lido;
}

// The items of a choice: its own, or those found at run time (the serial ports).
std::vector<std::string> ItensDoCampo(const TCampoConsole& c, TfrmOrvoNfeMonitor& m) {
  if (std::string(c.Fonte) == "impressoras") return m.ImpressorasInstaladas();
  if (std::string(c.Fonte) == "portas") return m.PortasSeriais();
  return c.Itens;
}

// A choice among what the machine has now (the serial ports) keeps a saved item it lacks at this
// start: the page offers it as it is, and a page sent back with it leaves it unchanged.
bool EscolhaGuardada(const TCampoConsole& c) { return std::string(c.Fonte) == "portas"; }
std::string RotuloDaEscolhaAusente(int32_t indice) {
  return "Porta salva nº " + std::to_string(indice) + " (não encontrada)";
}

std::string CampoHtml(const TCampoConsole& c, TfrmOrvoNfeMonitor& m, bool desabilitado) {
  const auto& ctl = m.Controles;
  std::ostringstream h;
  const std::string nome = c.Nome;
  const std::string dis = desabilitado ? " disabled" : "";
  h << "<div class=\"l\"><label class=\"c\" for=\"" << nome << "\">" << EscapeHtml(c.Legenda) << "</label>";
  auto texto = [&]() -> std::string { return ctl.*std::get<std::string TControlesConfiguracao::*>(c.Membro); };
  switch (c.Tipo) {
    case TTipoCampo::Texto:
    case TTipoCampo::Digitos:
    case TTipoCampo::Numero:
    case TTipoCampo::Margem: {
      const char* regra = c.Tipo == TTipoCampo::Margem ? " data-regra=\"margem\""
                          : c.Tipo == TTipoCampo::Texto ? ""
                                                        : " data-regra=\"digitos\"";
      const bool so_leitura = nome == "edtEmitUF";
      const bool aplicar = nome == "edtNumSerie";
      h << "<input id=\"" << nome << "\" name=\"" << nome << "\" value=\"" << EscapeHtml(texto()) << "\"" << regra << dis
        << (so_leitura ? " readonly" : "") << (aplicar ? " data-aplicar=\"1\"" : "") << ">";
      if (nome == "edtNumSerie") h << " <button type=\"button\" id=\"btnCertificados\">...</button>";
      break;
    }
    case TTipoCampo::Inteiro:
      h << "<input id=\"" << nome << "\" name=\"" << nome << "\" data-regra=\"digitos\" value=\""
        << ctl.*std::get<int32_t TControlesConfiguracao::*>(c.Membro) << "\"" << dis << ">";
      break;
    case TTipoCampo::Senha:
      // The secret never reaches the page: a placeholder says one is set; an empty field keeps it.
      h << "<input type=\"password\" autocomplete=\"new-password\" id=\"" << nome << "\" name=\"" << nome << "\" value=\"\""
        << (texto().empty() ? "" : " placeholder=\"********\"") << dis << ">";
      if (nome != "edSenha" && !texto().empty())
        h << " <label><input type=\"checkbox\" name=\"" << nome << "__apagar\" value=\"1\"> apagar</label>";
      break;
    case TTipoCampo::Marca: {
      const bool marcado = ctl.*std::get<bool TControlesConfiguracao::*>(c.Membro);
      h << "<input type=\"checkbox\" id=\"" << nome << "\" name=\"" << nome << "\" value=\"1\"" << (marcado ? " checked" : "")
        << dis;
      if (nome == "cbMonitorarPasta")
        h << " data-pergunta=\"" << EscapeHtml(kPerguntaMonitorarPasta) << "\"><input type=\"hidden\" id=\""
          << nome << "_confirmado\" name=\"" << nome << "_confirmado\" value=\"\"";
      h << ">";
      break;
    }
    case TTipoCampo::Indice:
    case TTipoCampo::Escolha: {
      const std::vector<std::string> itens = ItensDoCampo(c, m);
      const bool aplicar = nome == "cbSSLLib" || nome == "cbCryptLib" || nome == "cbHttpLib" || nome == "cbXmlSignLib";
      h << "<select id=\"" << nome << "\" name=\"" << nome << "\"" << dis << (aplicar ? " data-aplicar=\"1\"" : "") << ">";
      if (c.Tipo == TTipoCampo::Indice) {
        const int32_t atual = ctl.*std::get<int32_t TControlesConfiguracao::*>(c.Membro);
        if (atual >= static_cast<int32_t>(itens.size()) && EscolhaGuardada(c))
          h << "<option value=\"" << atual << "\" selected>" << EscapeHtml(RotuloDaEscolhaAusente(atual)) << "</option>";
        else if (atual < 0 || atual >= static_cast<int32_t>(itens.size()))
          h << "<option value=\"-1\" selected></option>";
        for (size_t i = 0; i < itens.size(); ++i)
          h << "<option value=\"" << i << "\"" << (static_cast<int32_t>(i) == atual ? " selected" : "") << ">"
            << EscapeHtml(itens[i]) << "</option>";
      } else {
        const std::string atual = texto();
        bool achou = false;
        for (const auto& i : itens) achou = achou || i == atual;
        if (!achou) h << "<option value=\"" << EscapeHtml(atual) << "\" selected>" << EscapeHtml(atual) << "</option>";
        for (const auto& i : itens)
          h << "<option value=\"" << EscapeHtml(i) << "\"" << (i == atual ? " selected" : "") << ">" << EscapeHtml(i)
            << "</option>";
      }
      h << "</select>";
      break;
    }
    case TTipoCampo::Pasta:
    case TTipoCampo::Arquivo:
      h << "<input id=\"" << nome << "\" name=\"" << nome << "\" size=\"50\" value=\"" << EscapeHtml(texto()) << "\"" << dis
        << "> <button type=\"button\" data-seletor=\"" << (c.Tipo == TTipoCampo::Pasta ? "pasta" : "arquivo")
        << "\" data-campo=\"" << nome << "\" data-filtro=\"" << EscapeHtml(c.Filtro) << "\" data-inicio=\""
        << EscapeHtml(PastaDoPrograma()) << "\"" << dis << ">...</button>";
      break;
    case TTipoCampo::Linhas: {
      std::string texto_linhas;
      for (const auto& l : ctl.*std::get<std::vector<std::string> TControlesConfiguracao::*>(c.Membro)) texto_linhas += l + "\n";
      h << "<textarea id=\"" << nome << "\" name=\"" << nome << "\" rows=\"5\" cols=\"60\"" << dis << ">"
        << EscapeHtml(texto_linhas) << "</textarea>";
      break;
    }
    case TTipoCampo::Modo:
      h << "<label><input type=\"radio\" id=\"modo_txt\" name=\"modo\" value=\"txt\"" << (ctl.rbTXT ? " checked" : "") << "> "
        << EscapeHtml(c.Itens[0]) << "</label> <label><input type=\"radio\" id=\"modo_tcp\" name=\"modo\" value=\"tcp\""
        << (ctl.rbTCP && !ctl.rbTXT ? " checked" : "") << "> " << EscapeHtml(c.Itens[1]) << "</label>";
      break;
  }
  h << "</div>";
  return h.str();
}

// The page's values into the settings, by the input rules; the controls the boxes disable
// keep their values. A value the field cannot hold (a spin box's "abc", a choice's index it has
// no item for, a margin that is no number) is never taken for anything: the settings stay as
// they were and every such field is named, in the answer's list.
std::vector<std::string> AplicarFormulario(const TPainelConsole& painel, const WebRequest& r, TfrmOrvoNfeMonitor& m) {
  TControlesConfiguracao& c = m.Controles;
  const TControlesConfiguracao antes = c;
  std::vector<std::string> erros;
  // The boxes first: the enabling of the other controls follows their new state.
  TControlesConfiguracao caixas = c;
  for (const auto& g : painel.Grupos)
    for (const auto& campo : g.Campos) {
      if (campo.Tipo == TTipoCampo::Marca) {
        // A ticked box sends "1", an unticked one nothing.
        const std::string valor = r.Field(campo.Nome);
        if (r.HasField(campo.Nome) && valor != "1" && !valor.empty())
          erros.push_back(ErroDoCampo(g, campo, valor, "não é 1 (marcado) nem vazio (desmarcado)"));
        caixas.*std::get<bool TControlesConfiguracao::*>(campo.Membro) = valor == "1";
      }
      if (campo.Tipo == TTipoCampo::Modo && r.HasField("modo")) {
        const std::string modo = r.Field("modo");
        if (modo != "txt" && modo != "tcp") erros.push_back(ErroDoCampo(g, campo, modo, "não é txt nem tcp"));
        caixas.rbTXT = modo != "tcp";
        caixas.rbTCP = !caixas.rbTXT;
      }
    }
  const auto fora = ControlesDesabilitados(caixas);
  for (const auto& g : painel.Grupos)
    for (const auto& campo : g.Campos) {
      const std::string nome = campo.Nome;
      if (fora.count(nome) || nome == "edtEmitUF") continue;
      const bool presente = r.HasField(nome);
      const std::string valor = r.Field(nome);
      switch (campo.Tipo) {
        case TTipoCampo::Texto:
        case TTipoCampo::Pasta:
        case TTipoCampo::Arquivo:
          if (presente) c.*std::get<std::string TControlesConfiguracao::*>(campo.Membro) = valor;
          break;
        case TTipoCampo::Escolha: {
          if (!presente) break;
          std::string& destino = c.*std::get<std::string TControlesConfiguracao::*>(campo.Membro);
          // A fixed list takes one of its items, or the text it shows already (one the list lacks);
          // the printers are names of the print service, taken as they come.
          if (campo.Itens.empty() || valor == antes.*std::get<std::string TControlesConfiguracao::*>(campo.Membro) ||
              std::find(campo.Itens.begin(), campo.Itens.end(), valor) != campo.Itens.end())
            destino = valor;
          else
            erros.push_back(ErroDoCampo(g, campo, valor, "não é um item da lista"));
          break;
        }
        // The page drops other keys as they are typed; what arrives is judged here all the same:
        // "58a7" is no port, and never becomes 587.
        case TTipoCampo::Digitos:
        case TTipoCampo::Numero: {
          if (!presente) break;
          // Blank is left to the save, which knows whether its key may be.
          const std::string numero = orvo::rtl::Trim(valor);
          if (numero.find_first_not_of("0123456789") == std::string::npos)
            c.*std::get<std::string TControlesConfiguracao::*>(campo.Membro) = numero;
          else
            erros.push_back(ErroDoCampo(g, campo, valor, "não é um número inteiro"));
          break;
        }
        case TTipoCampo::Margem: {
          if (!presente) break;
          // Blank is no margin given: the settings' own, as for a blank key of the file. Any
          // character but digits and the decimal separator makes it no number, never the digits
          // around it ("1a5" is not 15).
          const std::string margem = MargemDigitada(valor);
          try {
            if (orvo::rtl::Trim(valor).find_first_not_of("0123456789,.") != std::string::npos)
              throw orvo::rtl::EConvertError("margem");
            if (!margem.empty()) DecimalDoCampo(margem);
            c.*std::get<std::string TControlesConfiguracao::*>(campo.Membro) = margem;
          } catch (const orvo::rtl::EConvertError&) {
            erros.push_back(ErroDoCampo(g, campo, valor, "não é um número"));
          }
          break;
        }
        case TTipoCampo::Inteiro: {
          if (!presente) break;
          if (const std::optional<int32_t> lido = InteiroDoFormulario(valor))
            c.*std::get<int32_t TControlesConfiguracao::*>(campo.Membro) = *lido;
          else
            erros.push_back(ErroDoCampo(g, campo, valor, "não é um número inteiro"));
          break;
        }
        case TTipoCampo::Indice: {
          if (!presente) break;
          // -1 is the page's empty item: nothing selected.
          const std::optional<int32_t> indice = InteiroDoFormulario(valor);
          if (!indice)
            erros.push_back(ErroDoCampo(g, campo, valor, "não é um número inteiro"));
          else if (*indice < -1 || (*indice >= static_cast<int32_t>(ItensDoCampo(campo, m).size()) &&
                                    !(EscolhaGuardada(campo) &&
                                      *indice == antes.*std::get<int32_t TControlesConfiguracao::*>(campo.Membro))))
            erros.push_back(ErroDoCampo(g, campo, valor, "não é um item da lista"));
          else
            c.*std::get<int32_t TControlesConfiguracao::*>(campo.Membro) = *indice;
          break;
        }
        case TTipoCampo::Senha:
          if (r.Field(nome + "__apagar") == "1")
            c.*std::get<std::string TControlesConfiguracao::*>(campo.Membro) = "";
          else if (!valor.empty())
            c.*std::get<std::string TControlesConfiguracao::*>(campo.Membro) = valor;
          break;
        case TTipoCampo::Marca:
          c.*std::get<bool TControlesConfiguracao::*>(campo.Membro) = caixas.*std::get<bool TControlesConfiguracao::*>(campo.Membro);
          break;
        case TTipoCampo::Linhas: {
          if (!presente) break;
          orvo::rtl::TStringList linhas;
          linhas.SetText(valor);
          auto& destino = c.*std::get<std::vector<std::string> TControlesConfiguracao::*>(campo.Membro);
          destino.clear();
          for (int i = 0; i < linhas.Count(); ++i) destino.push_back(linhas[i]);
          break;
        }
        case TTipoCampo::Modo:
          c.rbTXT = caixas.rbTXT;
          c.rbTCP = caixas.rbTCP;
          break;
      }
    }
  if (!erros.empty()) {
    c = antes;
    return erros;
  }
  for (const auto& g : painel.Grupos)
    for (const auto& campo : g.Campos) {
      const std::string nome = campo.Nome;
      if (nome == "modo") AplicarModoComando(c);
      // Folder mode is switched on only once the user said yes to the question.
      if (nome == "cbMonitorarPasta" && c.cbMonitorarPasta && !antes.cbMonitorarPasta &&
          r.Field("cbMonitorarPasta_confirmado") != "S")
        c.cbMonitorarPasta = false;
      if (nome == "cbSenha") {
        if (!c.cbSenha)
          DesmarcarSenha(c);
        else if (c.edSenha.empty() && antes.fsHashSenha > 0)
          c.edSenha = kSenhaOculta;  // the password in force stays
      }
      if (nome == "cbLog") AplicarLogComandos(c);
      if (nome == "cbCidades" && c.cbCidades != antes.cbCidades) AplicarCidade(c);
    }
  return erros;
}

}  // namespace

int LerPortaConsole(const std::string& arquivo_ini) {
  std::error_code ec;
  if (!fs::exists(arquivo_ini, ec)) return kPortaConsolePadrao;
  orvo::rtl::TMemIniFile ini(arquivo_ini);
  const int32_t porta = InteiroDaConfiguracao(ini, "VestrelNFe", kChavePortaConsole, kPortaConsolePadrao);
  if (porta < 0 || porta > 65535)
    throw orvo::foundation::EOrvoException(std::string("[VestrelNFe] ") + kChavePortaConsole + "=\"" +
                                           std::to_string(porta) + "\": fora de 0 a 65535");
  return porta;
}

std::string CarregarSegredoConsole(const std::string& arquivo) {
  // Only a regular file of this user that no other account can read or write holds the code
  // (O_NONBLOCK: a pipe put under the name is replaced, never waited on).
  const int fd = open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    std::string lido;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0 &&
        st.st_size <= 1024) {
      char buf[1024];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) lido.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    lido = orvo::rtl::Trim(lido);
    if (lido.size() >= 32) return lido;
  }
  // Missing, or not to be trusted: a new code, in a file made owner-only from the start.
  unlink(arquivo.c_str());
  const std::string segredo = SegredoAleatorio();
  const int novo = open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (novo < 0) throw std::runtime_error("Não foi possível criar " + arquivo + ": " + CausaDaFalha(errno));
  // Not flushed: a code lost or cut short by a power cut is not trusted at the next start, which
  // makes a new one (as for a deleted file).
  const std::string linha = segredo + "\n";
  const bool gravado = orvo::rtl::WriteAll(novo, linha);
  const int erro = errno;
  close(novo);
  if (!gravado) throw std::runtime_error("Não foi possível gravar " + arquivo + ": " + CausaDaFalha(erro));
  return segredo;
}

TConsoleWeb::TConsoleWeb(TfrmOrvoNfeMonitor& monitor, TEventLoop& loop)
    : GerarSegredo(SegredoAleatorio), FMonitor(monitor), FLoop(loop) {
  Registrar();
}

TConsoleWeb::~TConsoleWeb() { Parar(); }

int TConsoleWeb::Iniciar(int porta) {
  FToken = GerarSegredo();
  FSegredo = CarregarSegredoConsole(PastaDoPrograma() + kArquivoSegredoConsole);
  // The port is held from now on; the server's threads start with its first client, heard by
  // the main loop, so an idle monitor whose page nobody opens runs none of them.
  const int aberta = FServidor.Bind(porta);
  FEscuta = FServidor.ListeningSocket();
  FLoop.WatchReadable(FEscuta, [this] {
    FLoop.Unwatch(FEscuta);
    FEscuta = -1;
    FServidor.Serve();
  });
  return aberta;
}

void TConsoleWeb::Parar() {
  if (FEscuta >= 0) {
    FLoop.Unwatch(FEscuta);
    FEscuta = -1;
  }
  FServidor.Stop();
}

template <class F>
auto TConsoleWeb::NoLaco(F&& f) {
  using R = std::invoke_result_t<F&>;
  // A job the loop never started is dropped when the monitor ends; one it started is awaited.
  struct TEstado {
    std::mutex mutex;
    bool iniciado = false;
    bool desistiu = false;
    std::promise<R> promessa;
  };
  auto estado = std::make_shared<TEstado>();
  auto futuro = estado->promessa.get_future();
  FLoop.Post([this, estado, f = std::forward<F>(f)]() mutable {
    {
      std::lock_guard lock(estado->mutex);
      if (estado->desistiu) return;
      estado->iniciado = true;
    }
    try {
      if constexpr (std::is_void_v<R>) {
        f();
        estado->promessa.set_value();
      } else {
        estado->promessa.set_value(f());
      }
    } catch (...) {
      estado->promessa.set_exception(std::current_exception());
    }
    FTravado = FMonitor.Controles.fsHashSenha > 0 || FMonitor.Inicio;
  });
  while (futuro.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (!FLoop.Terminated()) continue;
    std::lock_guard lock(estado->mutex);
    if (!estado->iniciado) {
      estado->desistiu = true;
      throw std::runtime_error("O monitor foi encerrado");
    }
  }
  return futuro.get();
}

// The page's token comes in the body's form only, never in an address.
bool TConsoleWeb::TokenValido(const WebRequest& r) const { return IguaisSemPressa(r.FormField("_token"), FToken); }

std::optional<bool> TConsoleWeb::Sessao(const WebRequest& r) const {
  const std::string sessao = r.Cookie(kCookieSessao);
  if (sessao.empty()) return std::nullopt;
  std::lock_guard lock(FMutex);
  auto it = FSessoes.find(sessao);
  if (it == FSessoes.end()) return std::nullopt;
  return it->second;
}

std::string TConsoleWeb::NovaSessao(bool senha_dada) {
  std::string s = GerarSegredo();
  std::lock_guard lock(FMutex);
  FSessoes[s] = senha_dada;
  return s;
}

namespace {

std::string CookieDeSessao(const std::string& sessao) {
  return std::string(kCookieSessao) + "=" + sessao + "; Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace

// A wrong code or password is answered only after a pause, on the connection that gave it:
// guesses come slowly, while the right one is heard at once whatever others have tried
// (every client of the machine has the same address, so nothing is counted per address). The
// server holds the answer back by its clock, so a flood of guesses holds none of its workers.
WebResponse TConsoleWeb::EntradaFalhou(WebResponse resposta) const {
  resposta.pause = PausaPorFalha(kEsperaPorFalha);
  return resposta;
}

namespace {

// Where a sign-in goes on to: the console's page that asked for it, never another site.
std::string PaginaDeVolta(const std::string& pagina) {
  if (!pagina.starts_with('/') || pagina.starts_with("//") ||
      pagina.find_first_of("\\\r\n") != std::string::npos)
    return "/";
  return pagina;
}

}  // namespace

std::optional<WebResponse> TConsoleWeb::Barrar(const WebRequest& r, bool altera) {
  const std::optional<bool> sessao = Sessao(r);
  if (!sessao) return PaginaEntrar("", 401, false, r.method == "GET" ? r.path : "/");
  if (altera && !TokenValido(r)) return WebResponse::Text(403, "Requisição sem o código da página");
  struct TTrava {
    bool iniciando;
    bool travado;
  };
  const TTrava trava = NoLaco([this] { return TTrava{FMonitor.Inicio, FMonitor.Controles.fsHashSenha > 0}; });
  if (trava.iniciando) return WebResponse::Text(503, "O monitor está iniciando; tente novamente em instantes.");
  if (trava.travado && !*sessao) return PaginaEntrar("", 401, true, r.method == "GET" ? r.path : "/");
  return std::nullopt;
}

WebResponse TConsoleWeb::PaginaEntrar(const std::string& aviso, int status, bool pede_senha, const std::string& volta) {
  WebResponse r;
  r.status = status;
  // Outside a session the page carries no token: the access code is the way in.
  const std::string campo =
      pede_senha ? "<input type=\"hidden\" name=\"_token\" value=\"" + EscapeHtml(FToken) +
                       "\"><label>Senha <input type=\"password\" name=\"senha\" autofocus></label>"
                 : std::string("<label>Código de acesso <input type=\"password\" name=\"segredo\" autofocus></label>"
                               "<p>O código está no arquivo ") + kArquivoSegredoConsole +
                       " da pasta do programa.</p>";
  r.body = "<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + EscapeHtml(kLegendaJanela) +
           "</title><link rel=\"stylesheet\" href=\"/console.css\"></head><body><header>" + EscapeHtml(kLegendaJanela) +
           "</header><section><h2>" + (pede_senha ? "Configurações protegidas" : "Acesso ao monitor") +
           "</h2><p class=\"aviso\">" + EscapeHtml(aviso) + "</p><form method=\"post\" action=\"/entrar\">" + campo +
           "<input type=\"hidden\" name=\"pagina\" value=\"" + EscapeHtml(PaginaDeVolta(volta)) + "\">" +
           " <button>Entrar</button></form></section></body></html>";
  return r;
}

// Sign-in by the form alone: the access code never travels in an address (a saved address
// would hand it to whatever holds the port next).
WebResponse TConsoleWeb::Entrar(const WebRequest& r) {
  const std::string volta = PaginaDeVolta(r.FormField("pagina"));
  if (r.HasFormField("segredo")) {
    if (!IguaisSemPressa(r.FormField("segredo"), FSegredo)) {
      return EntradaFalhou(PaginaEntrar("Código de acesso inválido", 403, false, volta));
    }
    WebResponse resp = WebResponse::Redirect(volta);
    resp.headers.emplace_back("Set-Cookie", CookieDeSessao(NovaSessao(false)));
    return resp;
  }
  const std::optional<bool> sessao = Sessao(r);
  if (!sessao) return PaginaEntrar("", 401, false, volta);
  if (!TokenValido(r)) return WebResponse::Text(403, "Requisição sem o código da página");
  const std::string senha = r.FormField("senha");
  const bool ok = NoLaco([this, senha] {
    const int32_t hash = FMonitor.Controles.fsHashSenha;
    return hash <= 0 || HashDaSenha(senha) == hash;
  });
  if (!ok) {
    return EntradaFalhou(PaginaEntrar("Senha inválida", 403, true, volta));
  }
  {
    std::lock_guard lock(FMutex);
    FSessoes[r.Cookie(kCookieSessao)] = true;
  }
  return WebResponse::Redirect(volta);
}

void TConsoleWeb::Registrar() {
  auto& s = FServidor;
  s.Handle("GET", "/console.css", [](const WebRequest&) {
    WebResponse r;
    r.content_type = "text/css; charset=utf-8";
    r.body = kCssConsole;
    return r;
  });
  s.Handle("GET", "/console.js", [](const WebRequest&) {
    WebResponse r;
    r.content_type = "text/javascript; charset=utf-8";
    r.body = kJsConsole;
    return r;
  });
  s.Handle("GET", "/", [this](const WebRequest& r) {
    if (r.path != "/") return WebResponse::Text(404, "Não encontrado");
    return Painel(r);
  });
  s.Handle("GET", "/painel/", [this](const WebRequest& r) { return Painel(r); });
  s.Handle("POST", "/painel/", [this](const WebRequest& r) { return FecharPainel(r); });
  s.Handle("POST", "/entrar", [this](const WebRequest& r) { return Entrar(r); });
  s.Handle("POST", "/aplicar", [this](const WebRequest& r) { return Aplicar(r); });
  s.Handle("POST", "/comando", [this](const WebRequest& r) { return Comando(r); });
  s.Handle("GET", "/api/pasta", [this](const WebRequest& r) { return ListarPasta(r); });
  s.Handle("GET", "/api/certificados", [this](const WebRequest& r) { return Certificados(r); });
  s.Handle("POST", "/certificado", [this](const WebRequest& r) { return EscolherCertificado(r); });
  s.Handle("POST", "/acao/", [this](const WebRequest& r) { return ExecutarAcao(r); });
  s.Handle("GET", "/pdf/", [this](const WebRequest& r) { return Pdf(r); });
  s.Handle("GET", "/xml", [this](const WebRequest& r) { return Xml(r); });
  s.Handle("GET", "/estado", [this](const WebRequest& r) { return Estado(r); });
  s.Handle("POST", "/janela/", [this](const WebRequest& r) { return Janela(r); });
}

WebResponse TConsoleWeb::Painel(const WebRequest& r) {
  if (auto barrado = Barrar(r, false)) return *barrado;
  std::string id = r.path.starts_with("/painel/") ? r.path.substr(8) : "pComandos";
  const TPainelConsole* painel = PainelConsole(id);
  if (painel == nullptr) return WebResponse::Text(404, "Painel não encontrado");
  WebResponse resp;
  resp.headers.emplace_back("Content-Security-Policy",
                            "default-src 'self'; style-src 'self'; script-src 'self'; frame-ancestors 'self'");
  resp.body = NoLaco([this, painel] {
    auto& m = FMonitor;
    std::ostringstream corpo;
    if (std::string(painel->Id) == "pComandos") {
      corpo << "<form id=\"formComando\"><label for=\"mCmd\">Comando</label><br><textarea id=\"mCmd\" rows=\"4\" "
               "cols=\"80\"></textarea><br><button>Processar</button></form>";
    } else {
      const auto fora = ControlesDesabilitados(m.Controles);
      corpo << "<form method=\"post\" action=\"/painel/" << painel->Id << "/fechar\"><input type=\"hidden\" name=\"_token\" value=\""
            << EscapeHtml(FToken) << "\">";
      for (const auto& g : painel->Grupos) {
        corpo << "<fieldset><legend>" << EscapeHtml(g.Titulo) << "</legend>";
        for (const auto& c : g.Campos) corpo << CampoHtml(c, m, fora.count(c.Nome) > 0);
        corpo << "</fieldset>";
      }
      corpo << "<button id=\"fechar\">Fechar e salvar</button></form>";
    }
    // The test actions of this panel (and, on the command panel, those of no known panel).
    std::ostringstream dados;
    dados << "[";
    bool primeira = true;
    corpo << "<div class=\"acoes\">";
    for (const auto& a : m.Acoes) {
      const bool daqui = a.Painel == painel->Id ||
                         std::find(painel->SubPaginas.begin(), painel->SubPaginas.end(), a.Painel) != painel->SubPaginas.end();
      bool conhecido = false;
      for (const auto& p : PaineisConsole())
        conhecido = conhecido || a.Painel == p.Id ||
                    std::find(p.SubPaginas.begin(), p.SubPaginas.end(), a.Painel) != p.SubPaginas.end();
      if (!daqui && !(std::string(painel->Id) == "pComandos" && !conhecido)) continue;
      corpo << "<button type=\"button\" data-acao=\"" << EscapeHtml(a.Id) << "\">" << EscapeHtml(a.Legenda) << "</button>";
      dados << (primeira ? "" : ",") << "{\"id\":" << JsonString(a.Id) << ",\"perguntas\":[";
      primeira = false;
      for (size_t i = 0; i < a.Perguntas.size(); ++i) {
        const auto& p = a.Perguntas[i];
        const std::string pasta = p.PastaInicial ? p.PastaInicial(m) : PastaDoPrograma();
        // A default that depends on the moment (the month) is taken when the page asks.
        const std::string padrao = p.PadraoAtual ? p.PadraoAtual(m) : p.Padrao;
        dados << (i ? "," : "") << "{\"tipo\":\"" << TipoPergunta(p.Tipo) << "\",\"titulo\":" << JsonString(p.Titulo)
              << ",\"prompt\":" << JsonString(p.Prompt) << ",\"padrao\":" << JsonString(padrao)
              << ",\"filtro\":" << JsonString(p.Filtro) << ",\"pasta\":" << JsonString(pasta) << "}";
      }
      dados << "]}";
    }
    dados << "]";
    corpo << "</div><script type=\"application/json\" id=\"acoes\">" << dados.str() << "</script>";
    if (std::string(painel->Id) == "pWebservices") {
      // Opening the web-service page reloads the archive's log grid.
      TResultadoAcao log;
      try {
        log = CarregarLogNFP(m);
      } catch (const std::exception& e) {
        m.TratarExcecao(e);
      }
      corpo << "<h3>NFP - Agendador/Logs</h3><table class=\"grade\" id=\"gradeLog\"><thead><tr>";
      for (const auto& c : log.Colunas) corpo << "<th>" << EscapeHtml(c) << "</th>";
      corpo << "</tr></thead><tbody>";
      for (const auto& linha : log.Linhas) {
        corpo << "<tr>";
        for (const auto& v : linha) corpo << "<td>" << EscapeHtml(v) << "</td>";
        corpo << "</tr>";
      }
      corpo << "</tbody></table>";
    }
    corpo << "<div id=\"resultado\"></div><h3>Resposta</h3><textarea id=\"mResp\" class=\"resp\" readonly>"
          << EscapeHtml(m.mResp.Text()) << "</textarea>";
    if (std::string(painel->Id) == "pComandos")
      corpo << "<h3>XML</h3><iframe id=\"xmlView\" src=\"/xml\" width=\"100%\" height=\"300\"></iframe>";
    if (std::string(painel->Id) == "pCertificados")
      corpo << "<dialog id=\"certificados\"><div class=\"aviso\"></div><table class=\"grade\"><thead><tr><th "
               "style=\"width:220px\">Num.Série</th><th style=\"width:250px\">Razão Social</th><th "
               "style=\"width:120px\">CNPJ</th><th style=\"width:80px\">Validade</th><th "
               "style=\"width:150px\">Certificadora</th></tr></thead><tbody></tbody></table>"
               "<button id=\"certOk\">OK</button><button id=\"certCancelar\">Cancelar</button></dialog>";
    TEstadoPagina estado{m.StatusBar1(), m.sbProcessando(), m.Visivel()};
    return Layout(FToken, painel->Id, painel->Titulo, corpo.str(), estado);
  });
  return resp;
}

WebResponse TConsoleWeb::FecharPainel(const WebRequest& r) {
  if (auto barrado = Barrar(r, true)) return *barrado;
  std::string id = r.path.substr(8);
  if (!id.ends_with("/fechar")) return WebResponse::Text(404, "Não encontrado");
  id.resize(id.size() - 7);
  const TPainelConsole* painel = PainelConsole(id);
  if (painel == nullptr) return WebResponse::Text(404, "Painel não encontrado");
  struct TFim {
    bool encerrado;
    std::string resposta;
    bool nova_trava;
  };
  const TFim fim = NoLaco([this, painel, r]() -> TFim {
    auto& m = FMonitor;
    const int32_t hash_antes = m.Controles.fsHashSenha;
    const TControlesConfiguracao antes = m.Controles;
    try {
      // Every field of the page is checked before anything is saved.
      if (const std::vector<std::string> erros = AplicarFormulario(*painel, r, m); !erros.empty())
        throw EConfiguracaoIlegivel::NaGravacao(erros);
      // Closing a panel saves the settings and reads them back.
      m.SalvarIni();
      if (!m.Encerrando()) m.LerIni();
    } catch (const EConfiguracaoIlegivel& e) {
      // A field the settings cannot hold: nothing was saved, the settings in force stay.
      m.Controles = antes;
      m.TratarExcecao(e);
    } catch (const std::exception& e) {
      m.TratarExcecao(e);
    }
    const bool nova = m.Controles.fsHashSenha > 0 && m.Controles.fsHashSenha != hash_antes;
    return {m.Encerrando(), m.mResp.Text(), nova};
  });
  if (fim.encerrado) {
    WebResponse resp;
    resp.body = "<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>" + EscapeHtml(kLegendaJanela) +
                "</title></head><body><pre>" + EscapeHtml(fim.resposta) + "</pre></body></html>";
    return resp;
  }
  WebResponse resp = WebResponse::Redirect("/painel/pComandos");
  // Whoever set the new password knows it: the page stays open for them.
  if (fim.nova_trava) resp.headers.emplace_back("Set-Cookie", CookieDeSessao(NovaSessao(true)));
  return resp;
}

WebResponse TConsoleWeb::Aplicar(const WebRequest& r) {
  if (auto barrado = Barrar(r, true)) return *barrado;
  const std::string campo = r.Field("campo"), valor = r.Field("valor");
  // The choices applied at once are library choices of the certificate page: an index of their list.
  static const std::map<std::string, TEscolhaBiblioteca> kEscolhas = {
      {"cbSSLLib", TEscolhaBiblioteca::SSLLib},
      {"cbCryptLib", TEscolhaBiblioteca::SSLCryptLib},
      {"cbHttpLib", TEscolhaBiblioteca::SSLHttpLib},
      {"cbXmlSignLib", TEscolhaBiblioteca::SSLXmlSignLib}};
  const TGrupoConsole* grupo = nullptr;
  const TCampoConsole* escolha = nullptr;
  for (const auto& g : PainelConsole("pCertificados")->Grupos)
    for (const auto& c : g.Campos)
      if (c.Nome == campo && (campo == "edtNumSerie" || kEscolhas.count(campo))) {
        grupo = &g;
        escolha = &c;
      }
  if (escolha == nullptr) return JsonErro(400, "Campo desconhecido");
  std::optional<int32_t> indice;
  if (campo != "edtNumSerie") {
    indice = InteiroDoFormulario(valor);
    if (!indice) return JsonErro(400, ErroDoCampo(*grupo, *escolha, valor, "não é um número inteiro"));
    if (*indice < -1 || *indice >= static_cast<int32_t>(escolha->Itens.size()))
      return JsonErro(400, ErroDoCampo(*grupo, *escolha, valor, "não é um item da lista"));
  }
  NoLaco([this, campo, valor, escolha, indice] {
    auto& m = FMonitor;
    try {
      if (!indice) {
        m.Controles.edtNumSerie = valor;
        m.edtNumSerieChange();
      } else {
        m.Controles.*std::get<int32_t TControlesConfiguracao::*>(escolha->Membro) = *indice;
        m.AplicarEscolhaBiblioteca(kEscolhas.at(campo));
      }
    } catch (const std::exception& e) {
      m.TratarExcecao(e);
    }
  });
  return WebResponse::Json("{}");
}

namespace {

std::string ResultadoJson(TfrmOrvoNfeMonitor& m, const TResultadoAcao& res, const std::string& pdf,
                          const std::optional<std::string>& painel = std::nullopt) {
  std::ostringstream j;
  j << "{\"resposta\":" << JsonString(painel ? *painel : m.mResp.Text()) << ",\"status\":" << JsonString(m.StatusBar1())
    << ",\"colunas\":" << JsonLista(res.Colunas) << ",\"linhas\":[";
  for (size_t i = 0; i < res.Linhas.size(); ++i) j << (i ? "," : "") << JsonLista(res.Linhas[i]);
  j << "],\"pdf\":" << JsonString(pdf) << "}";
  return j.str();
}

}  // namespace

WebResponse TConsoleWeb::Comando(const WebRequest& r) {
  if (auto barrado = Barrar(r, true)) return *barrado;
  const std::string texto = r.Field("texto");
  // A command whose prints wait for the print service waits off the loop, as a terminal's does:
  // the intake and the console go on meanwhile. This request waits for it, and the console's next
  // command waits behind it, so the console's commands run and answer in the order typed.
  const auto esperar = [this](const auto& pronto) {
    for (;;) {
      if (auto r = NoLaco(pronto)) return *r;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  struct TInicio {
    uint64_t numero = 0;
    std::string json;
  };
  const TInicio inicio = esperar([this, &texto]() -> std::optional<TInicio> {
    auto& m = FMonitor;
    if (m.ConsoleAguardando()) return std::nullopt;
    uint64_t numero = 0;
    try {
      orvo::rtl::TStringList linhas;
      linhas.SetText(texto);
      m.mCmd.AddStrings(linhas);
      numero = m.ProcessarDoConsole();
    } catch (const std::exception& e) {
      m.TratarExcecao(e);
    }
    return TInicio{numero, numero == 0 ? ResultadoJson(m, {}, "") : std::string()};
  });
  if (inicio.numero == 0) return WebResponse::Json(inicio.json);
  try {
    return WebResponse::Json(esperar([this, numero = inicio.numero]() -> std::optional<std::string> {
      const std::optional<std::string> painel = FMonitor.PainelDoConsole(numero);
      if (!painel) return std::nullopt;
      return ResultadoJson(FMonitor, {}, "", painel);
    }));
  } catch (const std::exception&) {
    if (!FLoop.Terminated()) throw;
    // The monitor is ending while the command's print waits: the print is answered as interrupted
    // on the pane and in the log as the monitor ends, and the page is told so, as an answer.
    std::ostringstream j;
    j << "{\"resposta\":" << JsonString(MascararSenhas(texto) + "\r\n" + kImpressaoInterrompida)
      << ",\"status\":\"\",\"colunas\":[],\"linhas\":[],\"pdf\":\"\"}";
    return WebResponse::Json(j.str());
  }
}

WebResponse TConsoleWeb::ListarPasta(const WebRequest& r) {
  if (auto barrado = Barrar(r, false)) return *barrado;
  const std::string caminho = r.Field("caminho"), mascara = r.Field("mascara");
  const auto permitidas = NoLaco([this] {
    auto pastas = PastasPermitidas(FMonitor);
    for (const auto& a : FMonitor.Acoes)
      for (const auto& p : a.Perguntas)
        if (p.PastaInicial) pastas.push_back(p.PastaInicial(FMonitor));
    return pastas;
  });
  try {
    const auto l = orvo::monitor::ListarPasta(caminho.empty() ? PastaDoPrograma() : caminho, mascara, permitidas);
    return WebResponse::Json("{\"pasta\":" + JsonString(l.Pasta) + ",\"acima\":" + JsonString(l.Acima) +
                             ",\"pastas\":" + JsonLista(l.Pastas) + ",\"arquivos\":" + JsonLista(l.Arquivos) + "}");
  } catch (const std::exception& e) {
    return JsonErro(403, e.what());
  }
}

WebResponse TConsoleWeb::Certificados(const WebRequest& r) {
  if (auto barrado = Barrar(r, false)) return *barrado;
  return WebResponse::Json(NoLaco([this] {
    std::ostringstream j;
    try {
      auto& ssl = ParteNFe(FMonitor).ComponenteNFe->SSL();
      ssl.LerCertificadosStore();
      auto& lista = ssl.ListaCertificados();
      j << "{\"colunas\":[\"Num.Série\",\"Razão Social\",\"CNPJ\",\"Validade\",\"Certificadora\"],\"linhas\":[";
      bool primeira = true;
      for (int i = 0; i < lista.Count(); ++i) {
        const auto* c = lista[i];
        if (c->CNPJ.empty()) continue;  // only certificates of a company or person with a document
        j << (primeira ? "" : ",")
          << JsonLista({c->NumeroSerie, c->RazaoSocial, c->CNPJ, orvo::rtl::FormatDateTime("dd/mm/yyyy", c->DataVenc),
                        c->Certificadora});
        primeira = false;
      }
      j << "]}";
    } catch (const std::exception& e) {
      return "{\"erro\":" + JsonString(e.what()) + ",\"linhas\":[]}";
    }
    return j.str();
  }));
}

WebResponse TConsoleWeb::EscolherCertificado(const WebRequest& r) {
  if (auto barrado = Barrar(r, true)) return *barrado;
  const std::string serie = r.Field("serie");
  if (serie.empty()) return JsonErro(400, "Nenhum certificado escolhido");
  NoLaco([this, serie] {
    FMonitor.Controles.edtNumSerie = serie;
    try {
      FMonitor.edtNumSerieChange();
    } catch (const std::exception& e) {
      FMonitor.TratarExcecao(e);
    }
  });
  return WebResponse::Json("{}");
}

WebResponse TConsoleWeb::ExecutarAcao(const WebRequest& r) {
  if (auto barrado = Barrar(r, true)) return *barrado;
  const std::string id = r.path.substr(6);
  const std::vector<std::string> respostas = r.Fields("r");
  return NoLaco([this, id, respostas]() -> WebResponse {
    auto& m = FMonitor;
    const TAcaoTeste* acao = nullptr;
    for (const auto& a : m.Acoes)
      if (a.Id == id) acao = &a;
    if (acao == nullptr) return JsonErro(404, "Ação não encontrada");
    // Every question answered, or nothing runs.
    if (respostas.size() != acao->Perguntas.size()) return JsonErro(400, "Ação cancelada");
    const auto permitidas = PastasPermitidas(m);
    for (size_t i = 0; i < respostas.size(); ++i) {
      const auto& p = acao->Perguntas[i];
      if (p.Tipo != TPerguntaAcao::TTipo::Arquivo) continue;
      auto pastas = permitidas;
      if (p.PastaInicial) pastas.push_back(p.PastaInicial(m));
      if (!PastaPermitida(respostas[i], pastas)) return JsonErro(403, "Arquivo fora das pastas permitidas");
    }
    TResultadoAcao res;
    try {
      res = acao->Executar(m, respostas);
    } catch (const std::exception& e) {
      // An action has no command entry in the log for its failure to follow: its line is dated,
      // as the card payment's own lines are.
      m.TratarExcecao(e, true);
    }
    std::string link;
    if (!res.ArquivoPDF.empty()) {
      std::lock_guard lock(FMutex);
      const std::string chave = std::to_string(FProximoPdf++);
      FPdfs[chave] = res.ArquivoPDF;
      link = "/pdf/" + chave;
    }
    return WebResponse::Json(ResultadoJson(m, res, link));
  });
}

WebResponse TConsoleWeb::Pdf(const WebRequest& r) {
  if (auto barrado = Barrar(r, false)) return *barrado;
  std::string arquivo;
  {
    std::lock_guard lock(FMutex);
    auto it = FPdfs.find(r.path.substr(5));
    if (it == FPdfs.end()) return WebResponse::Text(404, "PDF não encontrado");
    arquivo = it->second;
  }
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return WebResponse::Text(404, "PDF não encontrado");
  WebResponse resp;
  resp.content_type = "application/pdf";
  resp.body.assign(std::istreambuf_iterator<char>(in), {});
  return resp;
}

WebResponse TConsoleWeb::Xml(const WebRequest& r) {
  if (auto barrado = Barrar(r, false)) return *barrado;
  // The newest file the answer pane's XML view writes: "<control>-temp.xml" or "temp.xml".
  fs::path escolhido;
  fs::file_time_type quando{};
  std::error_code ec;
  for (fs::directory_iterator it(PastaDoPrograma(), ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    std::error_code ec2;
    if (!(nome == "temp.xml" || nome.ends_with("-temp.xml")) || !it->is_regular_file(ec2) || it->is_symlink(ec2)) continue;
    const auto t = it->last_write_time(ec2);
    if (!ec2 && (escolhido.empty() || t > quando)) {
      escolhido = it->path();
      quando = t;
    }
  }
  WebResponse resp;
  // Shown as text: a document's XML is never run as a page.
  resp.content_type = "text/plain; charset=windows-1252";
  if (escolhido.empty()) return resp;
  std::ifstream in(escolhido, std::ios::binary);
  resp.body.assign(std::istreambuf_iterator<char>(in), {});
  return resp;
}

WebResponse TConsoleWeb::Estado(const WebRequest& r) {
  // The status bar is read while a command runs, without waiting for the main loop; with the
  // lock on, only a session sees it.
  const std::optional<bool> sessao = Sessao(r);
  if (!sessao || (FTravado && !*sessao)) return JsonErro(401, "Senha necessária");
  return WebResponse::Json("{\"status\":" + JsonString(FMonitor.StatusBar1()) +
                           ",\"processando\":" + JsonString(FMonitor.sbProcessando()) + "}");
}

WebResponse TConsoleWeb::Janela(const WebRequest& r) {
  if (auto barrado = Barrar(r, true)) return *barrado;
  const std::string acao = r.path.substr(8);
  const bool ok = NoLaco([this, acao] {
    if (acao == "restaurar")
      FMonitor.Restaurar1Click();
    else if (acao == "ocultar")
      FMonitor.Ocultar1Click();
    else if (acao == "encerrar")
      FMonitor.FormClose();
    else
      return false;
    return true;
  });
  if (!ok) return WebResponse::Text(404, "Não encontrado");
  return WebResponse::Redirect("/painel/pComandos");
}

}  // namespace orvo::monitor
