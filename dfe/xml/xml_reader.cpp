#include "dfe/xml/xml_reader.h"

#include <istream>
#include <iterator>

#include "dfe/xml/xml_base.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"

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

}  // namespace orvo::dfe
