// The CT-e readers on any input: the XML reader (documents from the tax service or a caller)
// and the INI form reader (commands of a point-of-sale program). The first byte picks.
#include <string>

#include "cte/ini/cte_ini_reader.h"
#include "cte/model/cte_classes.h"
#include "cte/xml/cte_xml_reader.h"
#include "fuzz/alvo_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LerIniOuXml<orvo::cte::TCTe, orvo::cte::TCTeIniReader, orvo::cte::TCTeXmlReader>(data, size);
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      std::string("\x00", 1) +
          "<cteProc versao=\"4.00\"><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe1\" versao=\"4.00\">"
          "<ide><cUF>35</cUF><CFOP>5353</CFOP><mod>57</mod><serie>1</serie><nCT>1</nCT><dhEmi>2024-03-05T10:00:00-03:00"
          "</dhEmi><tpCTe>0</tpCTe><modal>01</modal><toma3><toma>0</toma></toma3></ide><emit><CNPJ>11222333000181</CNPJ>"
          "</emit><vPrest><vTPrest>10.00</vTPrest><Comp><xNome>F</xNome><vComp>10.00</vComp></Comp></vPrest><imp><ICMS>"
          "<ICMS00><CST>00</CST></ICMS00></ICMS></imp><infCTeNorm><infCarga><vCarga>1</vCarga><infQ><cUnid>01</cUnid>"
          "</infQ></infCarga><infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal></infCTeNorm></infCte>"
          "</CTe><protCTe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protCTe></cteProc>",
      "\x01[infCte]\r\nversao=4.00\r\n[ide]\r\ncUF=35\r\nnCT=1\r\nmodal=01\r\ntpCTe=0\r\n[toma3]\r\ntoma=0\r\n[emit]\r\n"
      "CNPJ=11222333000181\r\n[Comp001]\r\nxNome=F\r\nvComp=10\r\n[infQ001]\r\ncUnid=01\r\n[Rodo]\r\nRNTRC=1\r\n",
      "\x01[ide]\r\nmodal=99\r\n[infNFe001]\r\nchave=x\r\n[infUnidTransp001001]\r\n",
  };
}
