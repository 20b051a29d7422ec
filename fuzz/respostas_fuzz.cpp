// The readers of the tax services' replies on any bytes a server (or anyone between) may send:
// service status, batch receipt, taxpayer register, number voiding, CSC administration, event
// and protocol query replies of the NF-e, and the CT-e's and MDF-e's own (voiding, protocol
// query, event, manifests not closed). The first byte picks the reader.
#include <stdexcept>
#include <string>

#include "dfe/xml/dfe_comum_ret_cons_cad.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "cte/messages/cte_ret_cons_sit.h"
#include "cte/messages/cte_ret_env_evento.h"
#include "cte/messages/cte_ret_inut.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "fuzz/alvo_fuzz.h"
#include "mdfe/messages/mdfe_ret_cons_nao_enc.h"
#include "mdfe/messages/mdfe_ret_cons_sit.h"
#include "mdfe/messages/mdfe_ret_env_evento.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/messages/nfe_ret_adm_csc.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "nfe/messages/nfe_ret_inut.h"

namespace {

template <class T>
void Ler(T&& leitor, const std::string& xml) {
  leitor.XmlRetorno = xml;
  leitor.LerXml();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string xml(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 13) {
      case 0: Ler(orvo::dfe::TRetConsStatServ("NFe"), xml); break;
      case 1: {
        orvo::dfe::TRetConsReciDFe ret("NFe");
        ret.Leitor.Arquivo = xml;
        ret.LerXML();
        break;
      }
      case 2: {
        orvo::dfe::TRetConsCad ret;
        ret.XmlRetorno = xml;
        ret.LerXML();
        break;
      }
      case 3: Ler(orvo::nfe::TRetInutNFe(), xml); break;
      case 4: Ler(orvo::nfe::TRetAdmCSCNFCe(), xml); break;
      case 5: Ler(orvo::nfe::TRetEventoNFe(), xml); break;
      case 6: Ler(orvo::nfe::TRetConsSitNFe("4.00"), xml); break;
      case 7: {
        orvo::cte::TRetInutCTe ret;
        ret.Leitor.Arquivo = xml;
        ret.LerXml();
        break;
      }
      case 8: Ler(orvo::cte::TRetConsSitCTe("4.00"), xml); break;
      case 9: Ler(orvo::cte::TRetEventoCTe(), xml); break;
      case 10: Ler(orvo::mdfe::TRetConsSitMDFe("3.00"), xml); break;
      case 11: Ler(orvo::mdfe::TRetConsMDFeNaoEnc(), xml); break;
      default: Ler(orvo::mdfe::TRetEventoMDFe(), xml); break;
    }
  } catch (const std::exception&) {
    // A reply that cannot be read is reported with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "\x00<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat><xMotivo>Servico em "
      "Operacao</xMotivo><cUF>35</cUF><dhRecbto>2024-03-05T10:00:00-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>",
      "\x01<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><nRec>351000000000001</nRec><cStat>104</cStat><protNFe versao="
      "\"4.00\"><infProt><chNFe>35240311222333000181550010000000101123456780</chNFe><cStat>100</cStat></infProt></protNFe>"
      "</retConsReciNFe>",
      "\x02<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><UF>SP</UF><infCad><IE>1</IE><CNPJ>11222333000181</CNPJ>"
      "<ender><xLgr>R</xLgr></ender></infCad></infCons></retConsCad>",
      "\x03<retInutNFe versao=\"4.00\"><infInut Id=\"ID1\"><cStat>102</cStat><ano>24</ano><nNFIni>1</nNFIni></infInut></retInutNFe>",
      "\x04<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat><dadosCsc><idCsc>1</idCsc>"
      "<codigoCsc>ABC</codigoCsc></dadosCsc></retAdmCscNFCe>",
      "\x05<retEnvEvento versao=\"1.00\"><idLote>1</idLote><cStat>128</cStat><retEvento versao=\"1.00\"><infEvento><cStat>135"
      "</cStat><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2024-03-05T10:00:00-03:00</dhRegEvento>"
      "</infEvento></retEvento></retEnvEvento>",
      "\x06<retConsSitNFe versao=\"4.00\"><cStat>100</cStat><chNFe>1</chNFe><protNFe versao=\"4.00\"><infProt><cStat>100"
      "</cStat></infProt></protNFe><procEventoNFe versao=\"1.00\"><evento><infEvento><tpEvento>110111</tpEvento></infEvento>"
      "</evento><retEvento><infEvento><cStat>135</cStat></infEvento></retEvento></procEventoNFe></retConsSitNFe>",
      "\x07<retInutCTe versao=\"4.00\"><infInut><cStat>102</cStat><nCTIni>1</nCTIni></infInut></retInutCTe>",
      "\x08<retConsSitCTe versao=\"4.00\"><cStat>100</cStat><protCTe versao=\"4.00\"><infProt><cStat>100</cStat></infProt>"
      "</protCTe><procEventoCTe versao=\"4.00\"><eventoCTe><infEvento><tpEvento>110111</tpEvento></infEvento></eventoCTe>"
      "</procEventoCTe></retConsSitCTe>",
      "\x09<retEventoCTe versao=\"4.00\"><infEvento><cStat>135</cStat><tpEvento>110110</tpEvento></infEvento></retEventoCTe>",
      "\x0A<retConsSitMDFe versao=\"3.00\"><cStat>100</cStat><protMDFe versao=\"3.00\"><infProt><cStat>100</cStat>"
      "</infProt></protMDFe></retConsSitMDFe>",
      "\x0B<retConsMDFeNaoEnc versao=\"3.00\"><tpAmb>2</tpAmb><cStat>111</cStat><infMDFe><chMDFe>1</chMDFe><nProt>1</nProt>"
      "</infMDFe></retConsMDFeNaoEnc>",
      "\x0C<retEventoMDFe versao=\"3.00\"><infEvento><cStat>135</cStat><tpEvento>110112</tpEvento></infEvento></retEventoMDFe>",
  };
}
