// The MDF-e readers on any input: the XML reader and the INI form reader. The first byte picks.
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/xml/mdfe_xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LerIniOuXml<orvo::mdfe::TMDFe, orvo::mdfe::TMDFeIniReader, orvo::mdfe::TMDFeXmlReader>(data, size);
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      std::string("\x00", 1) +
          "<mdfeProc versao=\"3.00\"><MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe1\" versao=\"3.00\">"
          "<ide><cUF>35</cUF><tpAmb>2</tpAmb><mod>58</mod><serie>1</serie><nMDF>1</nMDF><modal>1</modal><dhEmi>2024-03-05T"
          "10:00:00-03:00</dhEmi><UFIni>SP</UFIni><UFFim>RJ</UFFim><infMunCarrega><cMunCarrega>3550308</cMunCarrega>"
          "</infMunCarrega></ide><emit><CNPJ>11222333000181</CNPJ></emit><infModal versaoModal=\"3.00\"><rodo><veicTracao>"
          "<placa>ABC1234</placa></veicTracao></rodo></infModal><infDoc><infMunDescarga><cMunDescarga>3304557</cMunDescarga>"
          "<infNFe><chNFe>1</chNFe></infNFe></infMunDescarga></infDoc><tot><qNFe>1</qNFe><vCarga>1.00</vCarga></tot>"
          "</infMDFe></MDFe><protMDFe versao=\"3.00\"><infProt><cStat>100</cStat></infProt></protMDFe></mdfeProc>",
      "\x01[ide]\r\ncUF=35\r\nmodal=1\r\nUFIni=SP\r\nUFFim=RJ\r\n[CARR001]\r\ncMunCarrega=3550308\r\n[emit]\r\n"
      "CNPJCPF=11222333000181\r\n[Rodo]\r\nRNTRC=1\r\n[veicTracao]\r\nplaca=ABC1234\r\n[DESC001]\r\ncMunDescarga=1\r\n"
      "[infNFe001001]\r\nchNFe=1\r\n[tot]\r\nqNFe=1\r\n",
  };
}
