#include "dfe/xml/dfe_comum_cons_cad.h"

namespace orvo::dfe {

std::string TConsCad::GerarXML() const {
  std::string xml = "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + Versao + "\">" +
                    "<infCons><xServ>CONS-CAD</xServ><UF>" + UF + "</UF>";
  if (!IE.empty())
    xml += "<IE>" + IE + "</IE>";
  else if (!CNPJ.empty())
    xml += "<CNPJ>" + CNPJ + "</CNPJ>";
  else
    xml += "<CPF>" + CPF + "</CPF>";
  return xml + "</infCons></ConsCad>";
}

}  // namespace orvo::dfe
