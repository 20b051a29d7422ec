#include "nfe/messages/nfe_cons_sit.h"

#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"
#include "nfe/messages/mensagens_comum.h"

namespace orvo::nfe {

using namespace mensagens;

std::string TConsSitNFe::GerarXML() const {
  return AberturaDaRaiz("consSitNFe", Versao) + Elemento("tpAmb", dfe::TipoAmbienteParaCodigo(tpAmb)) +
         "<xServ>CONSULTAR</xServ>" + Elemento("chNFe", chNFe) + "</consSitNFe>";
}

std::string TConsSitNFe::ObterNomeArquivo() const { return foundation::FiltrarDigitos(chNFe) + "-ped-sit.xml"; }

}  // namespace orvo::nfe
