// nfse/providers/tecnos/nfse_r_tecnos.cpp — the Tecnos NFS-e as the service returns it.
#include "nfse/providers/tecnos/nfse_r_tecnos.h"

#include "nfse/providers/tecnos/nfse_ini_tecnos.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse {

bool TNFSeR_Tecnos201::LerXmlNfse(TNode ANode) {
  if (!ANode) return true;
  LerXmlNfseNoInvolucro(ANode, "tcCompNfse");
  // Tecnos's returned NFS-e is read with the Simples Nacional option inverted ("1" read as not an
  // option holder, anything else as one), and the writer does not invert it back. This stays as
  // the service is described until a real Tecnos reply shows otherwise.
  NFSe->OptanteSimplesNacional =
      NFSe->OptanteSimplesNacional == TnfseSimNao::snSim ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  return true;
}

void TNFSeR_Tecnos201::ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) {
  TNode nivel = ANode ? Filho(ANode, "tcDeclaracaoPrestacaoServico") : nullptr;
  TNFSeR_ABRASFv2::ExtrairInfDeclaracaoPrestacaoServico(nivel ? nivel : ANode);
}

void TNFSeR_Tecnos201::ExtrairConstrucaoCivil(TNode ANode) {
  TNode obra = Filho(ANode, "ConstrucaoCivil");
  if (!obra) return;
  TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  cc.LocalConstrucao = Texto(obra, "LocalConstrucao");
  cc.CodigoObra = Texto(obra, "CodigoObra");
  cc.Art = Texto(obra, "Art");
  cc.ReformaCivil = LerCodigoDoProvedor(obra, "ReformaCivil", &IOrvoNFSeXProvider::StrToSimNao);
  cc.Cib = Inteiro(obra, "Cib");
  cc.Endereco.UF = Texto(obra, "EstadoObra");
  cc.Endereco.CodigoMunicipio = Texto(obra, "CidadeObra");
  cc.Endereco.Endereco = Texto(obra, "EnderecoObra");
  cc.Endereco.Numero = Texto(obra, "NumeroObra");
  cc.Endereco.Bairro = Texto(obra, "BairroObra");
  cc.Endereco.CEP = Texto(obra, "CepObra");
  cc.Endereco.Complemento = Texto(obra, "ComplementoObra");
}

void TNFSeR_Tecnos201::LerSecaoConstrucaoCivil(const rtl::TMemIniFile& AINIRec) {
  ini::LerSecaoDoIniSeHouver(AINIRec, "ConstrucaoCivil", CamposConstrucaoCivilTecnos(*NFSe, Owner()));
}

void TNFSeR_Tecnos201::LerSecaoServico(const rtl::TMemIniFile& AINIRec) {
  ini::LerSecaoDoIniSeHouver(AINIRec, "Servico", CamposServicoTecnos(*NFSe, Owner()));
}

void TNFSeR_Tecnos201::LerSecaoIBSCBSDPS(const rtl::TMemIniFile& AINIRec, TIBSCBSDPS&) {
  ini::LerSecaoDoIniSeHouver(AINIRec, "IBSCBSValores", CamposIBSCBSValoresTecnos(*NFSe));
}

}  // namespace orvo::nfse
