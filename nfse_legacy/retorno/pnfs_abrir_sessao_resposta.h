// nfse_legacy/retorno/pnfs_abrir_sessao_resposta.h — the reply to opening a session with the
// provider: the session hash and the messages. Only EL's replies are read; the session counts as
// opened when there is no message.
#pragma once
#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

struct TMsgRetornoAbreSessaoCollectionItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
};

// Owning list; assigning one copies the items.
using TMsgRetornoAbreSessaoCollection = TColecaoNFSe<TMsgRetornoAbreSessaoCollectionItem>;

struct TInfAbrirSessao {
  std::string HashIdent;  // the session hash the provider returned
  TMsgRetornoAbreSessaoCollection MsgRetorno;
};

class TretAbrirSessao {
 public:
  dfe::TLeitor Leitor;
  TInfAbrirSessao InfAbrirSessao;
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), empty when it read it whole.
  std::string Falha;

  // Cleans the reply; EL's is read, every other provider's gives false. Nothing is thrown.
  bool LerXml();
  bool LerXML_proEL();
};

}  // namespace orvo::nfse_legacy
