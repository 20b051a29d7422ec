#include "dfe/xml/qzd_cons_reci_dfe.h"

#include <utility>
#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"

namespace orvo::dfe {

TConsReciDFe::TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TConsReciDFe::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.wGrupo("consReci" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" + FVersao + "\"");
  Gerador.wCampo(TOrvoTipoCampo::tcStr, "BP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(TOrvoTipoCampo::tcEsp, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
  Gerador.wGrupo("/consReci" + FtagGrupoMsg);
  return Gerador.ListaDeAlertas.Count() == 0;
}

std::string TConsReciDFe::ObterNomeArquivo() const { return foundation::FiltrarDigitos(nRec) + "-ped-rec.xml"; }

}  // namespace orvo::dfe
