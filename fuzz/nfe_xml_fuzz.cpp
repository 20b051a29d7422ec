// The NF-e XML reader on any bytes a caller or a tax service may hand over.
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvo::nfe::TNFe nfe;
  orvo::nfe::TNFeXmlReader leitor(&nfe);
  leitor.Arquivo.assign(reinterpret_cast<const char*>(data), size);
  try {
    leitor.LerXml();
  } catch (const std::exception&) {
    // A malformed document is refused with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe352403112223330001815500"
      "10000000101123456780\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><mod>55</mod>"
      "<serie>1</serie><nNF>10</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181"
      "</CNPJ><xNome>E</xNome><enderEmit><xLgr>R</xLgr></enderEmit><CRT>3</CRT></emit><det nItem=\"1\"><prod><cProd>1</cProd>"
      "<qCom>1.5000</qCom><vUnCom>10.00</vUnCom></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST></ICMS00></ICMS>"
      "</imposto></det><total><ICMSTot><vNF>15.00</vNF></ICMSTot></total><pag><detPag><tPag>01</tPag><vPag>15.00</vPag>"
      "</detPag></pag></infNFe></NFe><protNFe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protNFe></nfeProc>",
      "<NFe><infNFe versao=\"x\"><det nItem=\"a\"/><det/></infNFe></NFe>",
      "<NFe><infNFe><ide><dhEmi>2024-13-45T99:99:99</dhEmi></ide></infNFe></NFe>",
  };
}
