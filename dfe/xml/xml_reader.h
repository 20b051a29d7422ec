// dfe/xml/xml_reader.h — the base of the newer XML readers of every document family. It
// holds the document text to read and a document model to parse it into; the family's
// LerXml parses Arquivo (handing its UTF-8 bytes to Document().LoadFromXml) and walks the
// tree with FindAnyNs, FindAllAnyNs, ObterConteudo and ObterCNPJCPF.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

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

 private:
  std::unique_ptr<TOrvoXmlDocument> FDocument;
};

}  // namespace orvo::dfe
