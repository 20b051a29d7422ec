// monitor/core/cmd_unit_nfe.cpp — the command parser. Every mark the syntax uses (point,
// parentheses, comma, double quote, ":=") is ASCII, so byte offsets in the UTF-8 text stand
// for character positions here.
#include "monitor/core/cmd_unit_nfe.h"

#include <stdexcept>

#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

// The parser raises a plain exception carrying only its message.
using EOrvoException = std::runtime_error;
using orvo::rtl::Trim;

std::string After(std::string_view text, size_t pos) {
  return pos < text.size() ? std::string(text.substr(pos)) : std::string();
}

// Each doubled double quote becomes one, in one pass.
std::string UndoubleQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return out;
}

// The next position of a character at or after `from`, remembered between calls whose
// `from` only grows, so that scanning a whole parameter list stays linear.
class Proximo {
 public:
  Proximo(std::string_view text, char c) : text_(text), c_(c) {}
  size_t From(size_t from) {
    if (from < computed_from_ || (found_ != std::string_view::npos && found_ < from)) {
      found_ = from < text_.size() ? text_.find(c_, from) : std::string_view::npos;
      computed_from_ = from;
    } else if (from > computed_from_) {
      computed_from_ = from;
    }
    return found_;
  }

 private:
  std::string_view text_;
  char c_;
  size_t computed_from_ = std::string_view::npos;
  size_t found_ = std::string_view::npos;
};

std::string MensagemObjetoInvalido(const std::string& objeto) {
  std::string msg = "Objeto inválido: " + objeto + "\r\n Permitidos: ";
  bool first = true;
  for (std::string_view nome : kObjetosPermitidos) {
    if (!first) msg += ',';
    first = false;
    msg += '"';
    msg += nome;
    msg += '"';
  }
  return msg;
}

}  // namespace

void TOrvoNFeCTeCmd::SetComando(std::string_view value) {
  fsMetodo.clear();
  fsObjeto.clear();
  fsResposta.clear();
  fsParams.Clear();
  fsComando = std::string(value);
  std::string w = fsComando;

  const size_t ponto = w.find('.');
  if (ponto == std::string::npos) throw EOrvoException("Objeto nao definido");
  fsObjeto = orvo::rtl::Utf8UpperCase(Trim(std::string_view(w).substr(0, ponto)));
  bool permitido = false;
  for (std::string_view nome : kObjetosPermitidos) permitido = permitido || fsObjeto == nome;
  if (!permitido) throw EOrvoException(MensagemObjetoInvalido(fsObjeto));
  w = After(w, ponto + 1);

  size_t abre = w.find('(');
  if (abre == std::string::npos) {
    const size_t atribui = w.find(":=");
    if (atribui == std::string::npos) {
      abre = w.size();  // the whole text is the method; no parameters
    } else {
      // NFE.Ambiente := 2 stands for NFE.SetAmbiente(2).
      w = "Set" + Trim(std::string_view(w).substr(0, atribui)) + "(" + Trim(After(w, atribui + 2)) + ")";
      abre = w.find('(');
    }
  }
  fsMetodo = orvo::rtl::Utf8LowerCase(Trim(std::string_view(w).substr(0, abre)));
  if (fsMetodo.empty()) throw EOrvoException("Metodo não informado");
  w = After(w, abre + 1);

  // The parameter list is walked with positions into one text: every search goes forward
  // only, so the time is linear in the length of the command.
  const std::string_view t = w;
  Proximo aspas(t, '"'), virgulas(t, ','), fechas(t, ')');
  size_t nao_branco_de = std::string_view::npos, nao_branco = std::string_view::npos;
  // Position of the first character above a blank at or after `de` (npos when none).
  auto proximo_nao_branco = [&](size_t de) {
    if (nao_branco_de == std::string_view::npos || de < nao_branco_de ||
        (nao_branco != std::string_view::npos && nao_branco < de)) {
      nao_branco = std::string_view::npos;
      for (size_t i = de; i < t.size(); ++i)
        if (static_cast<unsigned char>(t[i]) > ' ') {
          nao_branco = i;
          break;
        }
    }
    nao_branco_de = de;
    return nao_branco;
  };
  size_t inicio = 0;
  while (inicio < t.size()) {
    const size_t aspa = aspas.From(inicio);
    size_t corte = virgulas.From(inicio);
    if (corte == std::string_view::npos) corte = fechas.From(inicio);
    if (corte == std::string_view::npos) corte = t.size();

    std::string param;
    if (aspa != std::string_view::npos && aspa < corte) {
      // A double quote closes the parameter only when the next character above a blank is
      // a comma or a closing parenthesis, or when nothing but blanks follows it.
      size_t fim = aspa;
      int proximo = ' ';
      while (proximo != -1 && proximo != ',' && proximo != ')') {
        if (proximo == '"') ++fim;  // second quote of a doubled pair
        const size_t outra = fim + 1 <= t.size() ? aspas.From(fim + 1) : std::string_view::npos;
        fim = outra != std::string_view::npos ? outra : fim + 1;
        const size_t p = fim + 1 < t.size() ? proximo_nao_branco(fim + 1) : std::string_view::npos;
        proximo = p == std::string_view::npos ? -1 : static_cast<unsigned char>(t[p]);
      }
      if (fim >= t.size() || t[fim] != '"') {
        fsParams.Clear();
        throw EOrvoException("Parametro Inválido. String não terminada");
      }
      param = UndoubleQuotes(t.substr(aspa + 1, fim - aspa - 1));
      corte = fim + 1 < t.size() ? virgulas.From(fim + 1) : std::string_view::npos;
      if (corte == std::string_view::npos) corte = t.size();
    } else {
      param = UndoubleQuotes(t.substr(inicio, corte - inicio));
    }
    fsParams.Add(std::move(param));
    inicio = corte + 1;
  }
}

std::string TOrvoNFeCTeCmd::Params(int index) const {
  if (index < 0 || index >= fsParams.Count()) return std::string();
  return fsParams[index];
}

}  // namespace orvo::monitor
