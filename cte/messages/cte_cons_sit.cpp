#include "cte/messages/cte_cons_sit.h"

#include "cte/xml/cte_xml_writer.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/mensagem_texto.h"
#include "foundation/util_strings.h"

namespace orvo::cte {

std::string TConsSitCTe::GerarXML() const {
  return dfe::AberturaDaRaizDaMensagem("consSitCTe", kNamespaceCTe, Versao) +
         dfe::ElementoDaMensagem("tpAmb", dfe::TipoAmbienteParaCodigo(tpAmb)) + "<xServ>CONSULTAR</xServ>" +
         dfe::ElementoDaMensagem("chCTe", chCTe) + "</consSitCTe>";
}

std::string TConsSitCTe::ObterNomeArquivo() const { return foundation::FiltrarDigitos(chCTe) + "-ped-sit.xml"; }

}  // namespace orvo::cte
