#include "cte/messages/cte_ret_inut.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "platform/rtl/variant.h"

namespace orvo::cte {

using namespace dfe::resposta;

bool TRetInutCTe::LerXml() {
  return LerSemExcecao([this] {
    dfe::TLeitor& l = Leitor;
    if (!l.rExtrai(1, "inutCTe").empty()) Id = rtl::VarToStr(l.rAtributo("Id"));
    const bool resposta = !l.rExtrai(1, "retInutCTe").empty();
    if (!resposta && l.rExtrai(1, "infInut").empty()) return false;
    versao = resposta ? rtl::VarToStr(l.rAtributo("versao", "retInutCTe")) : std::string();
    tpAmb = Ambiente(l);
    verAplic = Texto(l, "verAplic");
    cStat = Inteiro(l, "cStat");
    xMotivo = Texto(l, "xMotivo");
    cUF = Inteiro(l, "cUF");
    if (cStat == 102) {
      ano = Inteiro(l, "ano");
      CNPJ = Texto(l, "CNPJ");
      Modelo = Inteiro(l, "mod");
      Serie = Inteiro(l, "serie");
      nCTIni = Inteiro(l, "nCTIni");
      nCTFin = Inteiro(l, "nCTFin");
      dhRecbto = DataHora(l, "dhRecbto");
      nProt = Texto(l, "nProt");
    }
    // In a processed voiding the first infInut is the request's, which holds the reason.
    if (!l.rExtrai(1, "infInut").empty()) xJust = Texto(l, "xJust");
    return true;
  });
}

}  // namespace orvo::cte
