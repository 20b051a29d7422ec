// The CF-e SAT readers on any bytes a SAT device, its library or a point-of-sale program may
// hand over: the sale's XML and its cancellation's XML (as the device returns them), the
// sale's INI form (with its write-back to INI and XML), and the library's reply strings
// ("<session>|<code>|...|<message>|..."). The first byte picks the reader.
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/qzd_cfe_canc_r.h"
#include "sat/qzd_cfe_ini.h"
#include "sat/qzd_cfe_r.h"
#include "sat/sat_class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 4) {
      case 0: LerComLeitor<orvo::sat::TCFe, orvo::sat::TCFeR>(texto); break;
      case 1: LerComLeitor<orvo::sat::TCFeCanc, orvo::sat::TCFeCancR>(texto); break;
      case 2: {
        // Always INI text, never a file name: a line break comes first.
        orvo::sat::TCFe cfe;
        if (cfe.LoadFromIni("\r\n" + texto)) {
          (void)orvo::sat::GerarCFeIni(cfe);
          (void)cfe.GerarXML();
        }
        break;
      }
      default: {
        orvo::sat::TOrvoSATResposta resposta;
        resposta.SetRetornoStr(texto);
        break;
      }
    }
  } catch (const std::exception&) {
    // A text that cannot be read is reported with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      std::string(1, '\0') + std::string("<CFe><infCFe versaoDadosEnt=\"0.07\"><ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT</signAC>"
                  "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>14200166000166</CNPJ><IE>111111111111</IE>"
                  "<indRatISSQN>N</indRatISSQN></emit><dest/><det nItem=\"1\"><prod><cProd>1</cProd><xProd>Teste</xProd>"
                  "<NCM>22021000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom>"
                  "<indRegra>A</indRegra></prod><imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS>"
                  "</ICMS00></ICMS></imposto></det><total/><pgto><MP><cMP>01</cMP><vMP>1.00</vMP></MP></pgto></infCFe>"
                  "</CFe>"),
      "\x01<CFeCanc><infCFe chCanc=\"CFe35150814200166000166599000108160001324252883\" versao=\"0.07\"><dEmi>20150801"
      "</dEmi><ide><cUF>35</cUF><CNPJ>16716114000172</CNPJ><signAC>SGR</signAC><numeroCaixa>001</numeroCaixa></ide>"
      "<emit><CNPJ>14200166000166</CNPJ></emit><dest/><total><vCFe>1.00</vCFe></total></infCFe></CFeCanc>",
      "\x02[Identificacao]\r\nCNPJ=16716114000172\r\nsignAC=SGR\r\nnumeroCaixa=1\r\n[Emitente]\r\nCNPJ=14200166000166\r\n"
      "IE=111111111111\r\n[Produto001]\r\ncProd=1\r\nxProd=Teste\r\nqCom=1\r\nvUnCom=1,00\r\nCFOP=5102\r\n"
      "[ICMS001]\r\nOrig=0\r\nCST=00\r\npICMS=18\r\n[pag001]\r\ncMP=01\r\nvMP=1,00\r\n",
      "\x03" "123|06000|0000|Emitido com sucesso + conteudo notas.|||PENGZT48L0NGZT4=|20150801120000|CFe351508|1.00|"
      "|assinatura",
      "\x03" "99|01000|1111|velha|9|velha|x",
  };
}
