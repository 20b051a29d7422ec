// nfse/providers/isscampinas/nfse_provider_isscampinas.cpp — what ISSCampinas does otherwise than
// ISSDSF.
#include "nfse/providers/isscampinas/nfse_provider_isscampinas.h"

#include "foundation/util_strings.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/isscampinas/nfse_r_isscampinas.h"
#include "nfse/providers/isscampinas/nfse_w_isscampinas.h"

namespace orvo::nfse {

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSCampinas::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ISSCampinas>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSCampinas::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ISSCampinas>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSCampinas::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceISSCampinas>(*this, AMetodo);
}

bool TOrvoNFSeProviderISSCampinas::TransacaoDoLote() { return Owner().NotasFiscais().Transacao; }

std::string TOrvoNFSeProviderISSCampinas::TipoDeducaoToStr(TTipoDeducao t) {
  return TOrvoNFSeProviderProprio::TipoDeducaoToStr(t);
}

TTipoDeducao TOrvoNFSeProviderISSCampinas::StrToTipoDeducao(bool& ok, std::string_view s) {
  return TOrvoNFSeProviderProprio::StrToTipoDeducao(ok, s);
}

std::string TOrvoNFSeProviderISSCampinas::TextoAssinadoRps(const TNFSe& ANFSe) {
  const std::string documento = foundation::FiltrarDigitos(ANFSe.Tomador.IdentificacaoTomador.CpfCnpj);
  const char* tipo = documento.size() == 11 ? "1" : documento.size() == 14 ? "2" : "3";
  return MontarTextoAssinadoRps(ANFSe, TipoTributacaoRPSToStr(ANFSe.TipoTributacaoRPS),
                                tipo + foundation::PreencherComZeros(documento, 14));
}

}  // namespace orvo::nfse
