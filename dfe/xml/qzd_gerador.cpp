#include "dfe/xml/qzd_gerador.h"

#include <fstream>

#include "dfe/qzd_auxiliar.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kInvalido = "Conteúdo inválido";
constexpr std::string_view kMarcaCampo = "\u00A8";  // "¨", the end of a field marker of a TXT layout

bool ComecaCom(std::string_view texto, std::string_view inicio) { return texto.substr(0, inicio.size()) == inicio; }

// Printable ASCII without the XML special characters, without a blank at either end and
// without a run of blanks: the text treatment gives it back unchanged, so it is not run.
bool TextoJaTratado(std::string_view texto) {
  if (texto.empty()) return true;
  if (texto.front() == ' ' || texto.back() == ' ') return false;
  char anterior = 0;
  for (const char c : texto) {
    if (c < 0x20 || c > 0x7E) return false;
    switch (c) {
      case '&': case '<': case '>': case '"': case '\'': return false;
      case ' ':
        if (anterior == ' ') return false;
        break;
      default: break;
    }
    anterior = c;
  }
  return true;
}

std::vector<std::string> Linhas(std::string_view texto) {
  rtl::TStringList lista;
  lista.SetText(texto);
  return {lista.begin(), lista.end()};
}

}  // namespace

void TGerador::Escrever(std::string_view linha) {
  if (Opcoes.IdentarXML) {
    const int brancos = Opcoes.TamanhoIdentacao * Opcoes.FNivelIdentacao;
    if (brancos > 0) ArquivoFormatoXML.append(static_cast<size_t>(brancos), ' ');
    ArquivoFormatoXML.append(linha).append("\r\n");
  } else {
    ArquivoFormatoXML.append(linha);
  }
}

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  const bool fechamento = ComecaCom(TAG, "/");
  std::string nome = fechamento ? "/" + Prefixo + std::string(TAG.substr(1)) : Prefixo + std::string(TAG);
  gtNivel(ID);

  // The first attribute's value fills its TXT field (only a loaded layout has fields).
  if (LayoutArquivoTXT.Count() > 0 &&
      (nome.find("=\"") != std::string::npos || nome.find("= \"") != std::string::npos)) {
    const size_t branco = nome.find(' ');
    const size_t igual = nome.find('=', branco == std::string::npos ? 0 : branco);
    const std::string campo = branco == std::string::npos ? std::string() : nome.substr(branco + 1, igual - branco - 1);
    const size_t aspas1 = nome.find('"');
    const size_t aspas2 = nome.find('"', aspas1 + 1);
    if (aspas2 != std::string::npos) gtCampo(campo, nome.substr(aspas1 + 1, aspas2 - aspas1 - 1));
  }

  if (!foundation::ConstaNaListaDeBarras(nome, IgnorarTagNivel)) {
    if (!fechamento) {
      FTagNivel.append("<").append(nome).append(">");
    } else if (nome.compare(1, 3, "det") == 0) {
      const size_t p = FTagNivel.find("<det");
      if (p != std::string::npos) FTagNivel.erase(p);
    } else {
      const std::string marca = "<" + nome.substr(1) + ">";
      const size_t p = FTagNivel.find(marca);
      if (p != std::string::npos) {
        FTagNivel.erase(p, marca.size());
      } else {
        // A group opened with attributes ("RPS Id=\"…\"") is kept in the path with them: its
        // closing tag names the element alone, so the last opening of that element is taken out
        // up to its ">" outside quotes. Without this the closed group stayed in the path of every
        // later alert of the document and of the next one written by the same generator.
        const std::string abertura = "<" + nome.substr(1) + " ";
        const size_t q = FTagNivel.rfind(abertura);
        if (q != std::string::npos) {
          char aspas = 0;
          size_t fim = q + abertura.size();
          for (; fim < FTagNivel.size(); ++fim) {
            const char c = FTagNivel[fim];
            if (aspas != 0) {
              if (c == aspas) aspas = 0;
            } else if (c == '"' || c == '\'') {
              aspas = c;
            } else if (c == '>') {
              break;
            }
          }
          if (fim < FTagNivel.size()) FTagNivel.erase(q, fim - q + 1);
        }
      }
    }
  }

  if (Identar && fechamento) --Opcoes.FNivelIdentacao;
  if (foundation::ConstaNaListaDeBarras(nome, IgnorarTagIdentacao)) --Opcoes.FNivelIdentacao;
  nome.insert(nome.begin(), '<');
  nome.push_back('>');
  Escrever(nome);
  if (Identar && !fechamento) ++Opcoes.FNivelIdentacao;
}

void TGerador::wCampo(TOrvoTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min, int16_t max,
                      int16_t ocorrencias, const rtl::Variant& valor, std::string_view Descricao, bool ParseTextoXML,
                      std::string_view Atributo) {
  using enum TOrvoTipoCampo;
  if (ocorrencias < 0) return;
  const std::string id = rtl::Trim(ID);
  std::string atributo = rtl::Trim(Atributo);
  const std::string tag = Prefixo + rtl::Trim(TAG);
  const bool obrigatorio = ocorrencias == 1;
  int minimo = min;
  int maximo = max;

  const TCampoFormatado campo = formatar_campo(Tipo, valor, !obrigatorio, Opcoes.DecimalChar,
                                               Opcoes.SuprimirDecimais, minimo, maximo);
  const std::string& conteudo = campo.texto;
  const bool vazio = campo.vazio;
  if (campo.conteudoInvalido) wAlerta(id, tag, Descricao, kInvalido);

  std::string alerta;
  const int tamanho = rtl::Utf8Length(conteudo);
  if (obrigatorio && vazio && minimo > 0) alerta = kNenhumValor;
  if (!conteudo.empty() && tamanho < minimo && alerta.empty()) alerta = "Tamanho menor que o mínimo permitido";
  if (tamanho > maximo) alerta = "Tamanho maior que o máximo permitido";
  if (!alerta.empty() && alerta != kNenhumValor && !vazio) alerta += " [" + rtl::VarToStr(valor) + "]";
  wAlerta(id, tag, Descricao, alerta);

  if (Opcoes.SomenteValidar) return;
  gtCampo(tag, vazio ? std::string_view() : std::string_view(conteudo));
  if (!atributo.empty()) atributo.insert(0, " ");

  if (obrigatorio && vazio) {
    Escrever(Opcoes.TagVaziaNoFormatoResumido ? "<" + tag + atributo + "/>"
                                              : "<" + tag + atributo + "></" + tag + ">");
  } else if (!vazio) {
    const std::string texto = ParseTextoXML && !TextoJaTratado(conteudo)
                                  ? FiltrarTextoXml(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos,
                                                    Opcoes.QuebraLinha, true)
                                  : conteudo;
    std::string linha;
    linha.reserve(2 * tag.size() + atributo.size() + texto.size() + 5);
    linha.append("<").append(tag).append(atributo).append(">").append(texto).append("</").append(tag).append(">");
    Escrever(linha);
  }
}

void TGerador::wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF, bool obrigatorio,
                             bool PreencheZeros) {
  using enum TOrvoTipoCampo;
  std::string documento = foundation::FiltrarDigitos(rtl::Trim(CNPJCPF));
  size_t n = documento.size();
  const int16_t ocorrencias = obrigatorio ? 1 : 0;
  if (n > 11 || n == 0) {
    if (PreencheZeros && n != 14 && (obrigatorio || n > 0)) {
      documento = foundation::CompletarAEsquerda(documento, 14, U'0');
      n = 14;
    }
    wCampo(tcStr, ID1, "CNPJ", 0, 14, ocorrencias, documento);
    if (n > 0 && !ConferirCNPJ(documento)) wAlerta(ID1, "CNPJ", "CNPJ", kInvalido);
  } else {
    if (PreencheZeros && n != 11) {
      documento = completar_zeros_ate(documento, 11);
      n = 11;
    }
    wCampo(tcStr, ID2, "CPF", 0, 11, ocorrencias, documento);
    if (!ConferirCPF(documento)) wAlerta(ID2, "CPF", "CPF", kInvalido);
  }
  if (n != 0 && n != 11 && n != 14) {
    wAlerta(std::string(ID1) + "-" + std::string(ID2), "CNPJ-CPF", "CNPJ/CPF", kInvalido);
  }
}

// The document of a party of a country: checked for Brazil, an empty element elsewhere.
void TGerador::CampoDocumentoPorPais(std::string_view ID, std::string_view tag, int tamanho,
                                     std::string_view descricao, bool (*valido)(std::string_view),
                                     std::string_view documento, int cPais, bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(TOrvoTipoCampo::tcStr, ID, tag, 0, 0, 1, "");
    return;
  }
  const std::string digitos = foundation::FiltrarDigitos(rtl::Trim(documento));
  const auto t = static_cast<int16_t>(tamanho);
  wCampo(TOrvoTipoCampo::tcEsp, ID, tag, t, t, obrigatorio ? 1 : 0, digitos, descricao);
  if (!valido(digitos)) wAlerta(ID, tag, descricao, kInvalido);
}

void TGerador::wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio) {
  CampoDocumentoPorPais(ID, "CNPJ", 14, "CNPJ(MF)", ConferirCNPJ, CNPJ, cPais, obrigatorio);
}

void TGerador::wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio) {
  CampoDocumentoPorPais(ID, "CPF", 11, "CPF", ConferirCPF, CPF, cPais, obrigatorio);
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  if (rtl::Trim(Alerta).empty()) return;
  ListaDeAlertas.Add(preencher_alerta(Opcoes.FormatoAlerta, &FTagNivel, ID, TAG, Alerta, Descricao));
}

// ---- TXT layout ------------------------------------------------------------------------

void TGerador::gtNivel(std::string_view ID) {
  IDNivel = rtl::Utf8UpperCase(ID);
  if (LayoutArquivoTXT.Count() == 0 || ID.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  for (const std::string& linha : LayoutArquivoTXT) {
    if (rtl::Utf8UpperCase(linha).find(marca) != std::string::npos) ArquivoFormatoTXT += linha + "\r";
  }
}

void TGerador::gtCampo(std::string_view Tag, std::string_view ConteudoProcessado) {
  if (LayoutArquivoTXT.Count() == 0) return;
  const std::string registro = "<" + IDNivel + ">";
  const std::string marca = "|" + rtl::Utf8UpperCase(rtl::Trim(Tag)) + std::string(kMarcaCampo);
  const std::string valor = "|" + std::string(ConteudoProcessado);
  std::string saida;
  size_t inicio = 0;
  while (inicio < ArquivoFormatoTXT.size()) {
    size_t fim = ArquivoFormatoTXT.find('\r', inicio);
    if (fim == std::string::npos) fim = ArquivoFormatoTXT.size();
    std::string linha = ArquivoFormatoTXT.substr(inicio, fim - inicio);
    if (linha.find(registro) != std::string::npos && rtl::Utf8UpperCase(linha).find(marca) != std::string::npos) {
      linha = foundation::SubstituirTextoRapido(linha, marca, valor, false, true);
    }
    saida += linha;
    if (fim < ArquivoFormatoTXT.size()) saida += '\r';
    inicio = fim + 1;
  }
  ArquivoFormatoTXT = std::move(saida);
}

void TGerador::gtAjustarRegistros(std::string_view ID) {
  if (LayoutArquivoTXT.Count() == 0) return;
  std::vector<std::string> resultado;
  for (std::string linha : Linhas(ArquivoFormatoTXT)) {
    // A record none of whose fields was written is dropped.
    if (linha.find(kMarcaCampo) != std::string::npos && LayoutArquivoTXT.IndexOf(linha) >= 0) continue;
    const size_t id = linha.find("^ID^");
    if (id != std::string::npos && id > 0) linha.replace(id, 4, ID);
    // Field markers still unfilled ("|NAME¨") become an empty field ("|").
    for (size_t barra = linha.find('|'); barra != std::string::npos; barra = linha.find('|', barra + 1)) {
      const size_t fimMarca = linha.find(kMarcaCampo, barra + 1);
      if (fimMarca == std::string::npos) break;
      if (linha.find('|', barra + 1) < fimMarca) continue;
      linha.erase(barra + 1, fimMarca + kMarcaCampo.size() - barra - 1);
    }
    const size_t fecha = linha.find('>');
    if (fecha != std::string::npos) {
      linha = rtl::Trim(linha.substr(fecha + 1));
      const std::string nome = linha.substr(0, linha.find('|'));
      const int tamanho = rtl::Utf8Length(nome);
      if (tamanho > 2 && nome != "NOTA FISCAL") {
        const std::string ultimo = rtl::Utf8Copy(nome, tamanho, 1);
        if (!foundation::EhDigito(static_cast<unsigned char>(ultimo[0]))) {
          linha = foundation::SubstituirTextoRapido(linha, ultimo, rtl::Utf8LowerCase(ultimo), false, true);
        }
      }
    }
    resultado.push_back(std::move(linha));
  }
  std::string texto;
  for (size_t i = 0; i < resultado.size(); ++i) {
    if (i > 0) texto += "\r\n";
    texto += resultado[i];
  }
  ArquivoFormatoTXT = std::move(texto);
}

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TFormatoGravacao FormatoGravacao) {
  const std::string& texto = FormatoGravacao == TFormatoGravacao::fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT;
  std::ofstream arquivo(CaminhoArquivo, std::ios::binary | std::ios::trunc);
  if (!arquivo) throw rtl::EFCreateError("Não foi possível criar o arquivo \"" + CaminhoArquivo + "\".");
  arquivo << rtl::Utf8ToCp1252(texto) << "\r\n";
  arquivo.close();
  if (!arquivo) throw rtl::EFCreateError("Não foi possível criar o arquivo \"" + CaminhoArquivo + "\".");
  return true;
}

}  // namespace orvo::dfe
