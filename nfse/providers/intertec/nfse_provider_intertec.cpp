// nfse/providers/intertec/nfse_provider_intertec.cpp — Intertec's factories and its status 401.
#include "nfse/providers/intertec/nfse_provider_intertec.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderIntertec::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Intertec>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderIntertec::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Intertec>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderIntertec::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceIntertec>(*this, Owner(), AMetodo, "application/xml");
}

void TOrvoNFSeProviderIntertec::LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  TOrvoNFSeProviderGiap::LerListaMensagens(RootNode, Response, AListTag, AMessageTag);
  const dfe::TOrvoXmlNode* no = NoDeMensagensGiap(RootNode);
  if (StatusEmissaoGiap(no) == 401) AdicionarErroProprio(Response, "401", dfe::resposta::Texto(no, "messages"));
}

}  // namespace orvo::nfse
