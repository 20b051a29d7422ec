#include "nfe/messages/nfe_adm_csc.h"

#include "dfe/qzd_conversao.h"
#include "nfe/messages/mensagens_comum.h"
#include "platform/rtl/format_float.h"

namespace orvo::nfe {

using namespace mensagens;

std::string TAdmCSCNFCe::GerarXML() const {
  std::string xml = AberturaDaRaiz("admCscNFCe", Versao) + Elemento("tpAmb", dfe::TipoAmbienteParaCodigo(tpAmb)) +
                    Elemento("indOp", IndOpToText(indOP)) + Elemento("raizCNPJ", raizCNPJ);
  if (indOP == TqzdIndOperacao::ioRevogaCSC)
    xml += "<dadosCsc>" + Elemento("idCsc", rtl::FormatFloat("000000", idCsc)) + Elemento("codigoCsc", codigoCsc) +
           "</dadosCsc>";
  return xml + "</admCscNFCe>";
}

std::string TAdmCSCNFCe::ObterNomeArquivo() const {
  const rtl::TDateTime agora = Relogio ? Relogio() : rtl::Now();
  return rtl::FormatDateTime("yyyymmddhhnnss", agora) + "-ped-csc.xml";
}

}  // namespace orvo::nfe
