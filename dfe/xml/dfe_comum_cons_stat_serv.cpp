#include "dfe/xml/dfe_comum_cons_stat_serv.h"

#include <utility>
#include "dfe/qzd_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

TConsStatServ::TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FGerarcUF(AGerarcUF) {}

std::string TConsStatServ::GerarXML() const {
  std::string xml = "<consStatServ" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" + FVersao + "\">" +
                    "<tpAmb>" + TipoAmbienteParaCodigo(tpAmb) + "</tpAmb>";
  if (FGerarcUF) xml += "<cUF>" + std::to_string(cUF) + "</cUF>";
  return xml + "<xServ>STATUS</xServ></consStatServ" + FtagGrupoMsg + ">";
}

std::string TConsStatServ::ObterNomeArquivo() const {
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-ped-sta.xml";
}

}  // namespace orvo::dfe
