// nfse_legacy/retorno/pnfs_subs_nfse_resposta.h — the reply to the substitution of an NFS-e
// (cancelled and issued again in its place), read into its messages. No service of the
// component uses it; callers create it, set Leitor.Arquivo and Provedor, call LerXml once.
#pragma once
#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

struct TMsgRetornoSubsCollectionItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
};

struct TNotaSubstituidoraCollectionItem {
  std::string NumeroNota;
  std::string CodigoVerficacao;  // spelled as the reply records have always spelled it
  std::string InscricaoMunicipalPrestador;
};

// Owning lists; assigning one copies its items into the field's own list, so no item has two
// owners.
using TMsgRetornoSubsCollection = TColecaoNFSe<TMsgRetornoSubsCollectionItem>;
using TNotaSubstituidoraCollection = TColecaoNFSe<TNotaSubstituidoraCollectionItem>;

class TretSubsNFSe {
 public:
  dfe::TLeitor Leitor;
  TMsgRetornoSubsCollection MsgRetorno;
  TNotaSubstituidoraCollection NotaSubstituidora;  // no reply fills it
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), empty when it read it whole.
  std::string Falha;

  // Cleans the reply (keeping its language attributes) and runs the reader of the provider's
  // layout; its result. Nothing is thrown.
  bool LerXml();

  // The ABRASF reply, then its SOAP faults.
  bool LerXml_ABRASF();
  // These providers' substitution replies are not read: no message and false.
  bool LerXml_proISSDSF();
  bool LerXML_proEquiplano();
  bool LerXML_proInfisc();
  bool LerXML_proEL();
  bool LerXml_proNFSeBrasil();
  bool LerXml_proSiat();
};

}  // namespace orvo::nfse_legacy
