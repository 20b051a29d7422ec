// dfe/xml/xml_reader.h — the base of the newer XML readers of every document family. It
// holds the document text to read and a document model to parse it into; the family's
// LerXml parses Arquivo (AnalisarArquivo hands its UTF-8 bytes to Document().LoadFromXml)
// and walks the tree with FindAnyNs, FindAllAnyNs, ObterConteudo and ObterCNPJCPF.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

class TOrvoXmlReader {
 public:
  TOrvoXmlReader();
  virtual ~TOrvoXmlReader();
  TOrvoXmlReader(const TOrvoXmlReader&) = delete;
  TOrvoXmlReader& operator=(const TOrvoXmlReader&) = delete;

  std::string Arquivo;  // the document to read (text)
  TOrvoXmlDocument& Document() { return *FDocument; }

  virtual bool LerXml() = 0;

  // The file's lines, each followed by CR LF (a byte order mark decides the coding; other
  // bytes are UTF-8 when they are, else Windows-1252). EFOpenError when it cannot be read.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  // The stream's bytes from its current position, read as UTF-8 (else Windows-1252).
  bool CarregarArquivo(std::istream& Stream);
  // The node's content as a value of the field type (ConteudoTipadoDoNo).
  rtl::Variant ObterConteudo(const TOrvoXmlNode* ANode, TOrvoTipoCampo Tipo);
  // The text of the child named exactly "CNPJ", or of "CPF" when that is blank.
  std::string ObterCNPJCPF(const TOrvoXmlNode* ANode);

  // The text handed to the parser. Text in Arquivo is UTF-8 (a file loaded from disk has been
  // converted already), while its declaration may still name the file's original encoding,
  // which would make the parser decode the accents a second time: the declaration is then
  // made to name UTF-8 (in `ajustado`, which the result then views). Bytes that are not UTF-8
  // are the file's own and go as they are, to be read by their declaration.
  static std::string_view TextoParaOAnalisador(const std::string& texto, std::string& ajustado);

 protected:
  // Empties Document() and parses Arquivo into it (TextoParaOAnalisador, then the safe
  // parser set-up of LoadFromXml, or of LoadFromXmlParaLeitura for a reader that says so);
  // parse errors propagate.
  void AnalisarArquivo();
  // The family's reader only looks its fields up by name and reads their texts, never walking a
  // group's children by position, serialising a part of the tree or changing it: the tree is
  // parsed without the blanks between tags (LoadFromXmlParaLeitura).
  bool FSoLeitura = false;

 private:
  std::unique_ptr<TOrvoXmlDocument> FDocument;
};

}  // namespace orvo::dfe
