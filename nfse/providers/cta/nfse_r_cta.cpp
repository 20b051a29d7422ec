// nfse/providers/cta/nfse_r_cta.cpp — CTA's documents into the note.
#include "nfse/providers/cta/nfse_r_cta.h"

#include <stdexcept>

#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse {

bool TNFSeR_CTA200::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = Arquivo.find("NOTA") != std::string::npos ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return ok;
}

bool TNFSeR_CTA200::LerXmlNfse(TNode) {
  LerCampoLink();
  return true;
}

bool TNFSeR_CTA200::LerXmlRps(TNode) { return true; }

}  // namespace orvo::nfse
