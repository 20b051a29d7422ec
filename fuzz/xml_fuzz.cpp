// The XML document loader on any bytes a tax service or a caller may hand over; a document
// that loads is written out and loads again.
#include <cstdlib>
#include <string>

#include "dfe/xml/xml_document.h"
#include "fuzz/alvo_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  orvo::dfe::TOrvoXmlDocument doc;
  try {
    doc.LoadFromXml(bytes);
  } catch (const std::exception&) {
    return 0;
  }
  const std::string escrito = doc.Xml();
  orvo::dfe::TOrvoXmlDocument relido;
  try {
    relido.LoadFromXml(escrito);
  } catch (const std::exception&) {
    std::abort();  // what the model wrote must read back
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe Id=\"NFe1\" versao=\"4.00\"><ide><cUF>35</cUF></ide></infNFe></NFe>",
      "<a><b x=\"1\">t&amp;x</b><![CDATA[<c>]]><!-- c --></a>",
      "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cStat>107</cStat></retConsStatServ>",
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      "<p:a xmlns:p=\"urn:x\"><p:b/></p:a>",
  };
}
