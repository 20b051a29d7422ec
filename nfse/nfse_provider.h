// nfse/nfse_provider.h — the face of an NFS-e provider the component sees: its five parameter
// sets and its layout versions. A provider is held through std::shared_ptr and lives as long as a
// holder keeps it.
#pragma once
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_parametros_provedor.h"

namespace orvo::nfse {

class IOrvoNFSeXProvider {
 public:
  virtual ~IOrvoNFSeXProvider() = default;

  virtual TConfigGeral& ConfigGeral() = 0;
  virtual TConfigWebServices& ConfigWebServices() = 0;
  virtual TConfigMsgDados& ConfigMsgDados() = 0;
  virtual TConfigAssinar& ConfigAssinar() = 0;
  virtual TConfigSchemas& ConfigSchemas() = 0;
  // Told of a change of the layout version.
  virtual void AlteraVersao(TVersaoNFSe AVersao) = 0;
  // Whether the provider writes that layout version.
  virtual bool SuportaVersao(TVersaoNFSe AVersao) = 0;
};

}  // namespace orvo::nfse
