#include "dfe/xml/xml_reader.h"

#include <istream>
#include <iterator>

#include "dfe/xml/xml_base.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

TOrvoXmlReader::TOrvoXmlReader() : FDocument(std::make_unique<TOrvoXmlDocument>()) {}

TOrvoXmlReader::~TOrvoXmlReader() = default;

bool TOrvoXmlReader::CarregarArquivo(const std::string& CaminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoArquivo);
  Arquivo = linhas.Text();
  return true;
}

bool TOrvoXmlReader::CarregarArquivo(std::istream& Stream) {
  const std::string bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  Arquivo = rtl::InputToUtf8(bytes);
  return true;
}

rtl::Variant TOrvoXmlReader::ObterConteudo(const TOrvoXmlNode* ANode, TOrvoTipoCampo Tipo) {
  return ConteudoTipadoDoNo(ANode, Tipo);
}

std::string TOrvoXmlReader::ObterCNPJCPF(const TOrvoXmlNode* ANode) { return CNPJouCPFDoNo(ANode); }

std::string_view TOrvoXmlReader::TextoParaOAnalisador(const std::string& texto, std::string& ajustado) {
  if (!rtl::IsValidUtf8(texto)) return texto;
  size_t inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return texto;
  if (texto.compare(inicio, 3, "\xEF\xBB\xBF") == 0) inicio += 3;
  if (texto.compare(inicio, 5, "<?xml") != 0) return texto;
  const size_t fim = texto.find("?>", inicio);
  const size_t chave = texto.find("encoding", inicio);
  if (fim == std::string::npos || chave == std::string::npos || chave > fim) return texto;
  const size_t aspa = texto.find_first_of("\"'", chave);
  if (aspa == std::string::npos || aspa > fim) return texto;
  const size_t fecha = texto.find(texto[aspa], aspa + 1);
  if (fecha == std::string::npos || fecha > fim) return texto;
  if (rtl::SameText(std::string_view(texto).substr(aspa + 1, fecha - aspa - 1), "UTF-8")) return texto;
  ajustado = texto.substr(0, aspa + 1) + "UTF-8" + texto.substr(fecha);
  return ajustado;
}

void TOrvoXmlReader::AnalisarArquivo() {
  FDocument->Clear();
  std::string ajustado;
  const std::string_view texto = TextoParaOAnalisador(Arquivo, ajustado);
  if (FSoLeitura)
    FDocument->LoadFromXmlParaLeitura(texto);
  else
    FDocument->LoadFromXml(texto);
}

}  // namespace orvo::dfe
