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

std::string UndoubleQuotes(std::string text) {
  for (size_t p = text.find("\"\""); p != std::string::npos; p = text.find("\"\"", p + 1))
    text.erase(p, 1);
  return text;
}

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

  while (!w.empty()) {
    const size_t aspa = w.find('"');
    size_t corte = w.find(',');
    if (corte == std::string::npos) corte = w.find(')');
    if (corte == std::string::npos) corte = w.size();

    std::string param;
    if (aspa != std::string::npos && aspa < corte) {
      // A double quote closes the parameter only when the next character above a blank is
      // a comma or a closing parenthesis, or when nothing but blanks follows it.
      size_t fim = aspa;
      int proximo = ' ';
      while (proximo != -1 && proximo != ',' && proximo != ')') {
        if (proximo == '"') ++fim;  // second quote of a doubled pair
        const size_t outra = fim + 1 <= w.size() ? w.find('"', fim + 1) : std::string::npos;
        fim = outra != std::string::npos ? outra : fim + 1;
        const std::string resto = Trim(After(w, fim + 1));
        proximo = resto.empty() ? -1 : static_cast<unsigned char>(resto[0]);
      }
      if (fim >= w.size() || w[fim] != '"') {
        fsParams.Clear();
        throw EOrvoException("Parametro Inválido. String não terminada");
      }
      param = w.substr(aspa + 1, fim - aspa - 1);
      corte = w.find(',', fim + 1);
      if (corte == std::string::npos) corte = w.size();
    } else {
      param = w.substr(0, corte);
    }
    fsParams.Add(UndoubleQuotes(std::move(param)));
    w = After(w, corte + 1);
  }
}

std::string TOrvoNFeCTeCmd::Params(int index) const {
  if (index < 0 || index >= fsParams.Count()) return std::string();
  return fsParams[index];
}

}  // namespace orvo::monitor
