// nfe/messages/nfe_ret_adm_csc.h — the reply to the CSC administration request
// (retAdmCscNFCe) with the codes it returns.
#pragma once
#include <string>

#include "nfe/model/nfe_classes.h"

namespace orvo::nfe {

struct TRetdadosCscCollectionItem : TGrupoNFe<TRetdadosCscCollectionItem> {
  int idCsc = 0;
  std::string codigoCsc;
};
using TRetdadosCscCollection = TNFeCollection<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
 public:
  std::string versao;
  dfe::TOrvoTipoAmbiente tpAmb{};
  TqzdIndOperacao indOP{};
  int cStat = 0;
  std::string xMotivo;
  TRetdadosCscCollection dadosCsc;  // one item per dadosCsc group, in document order
  std::string XmlRetorno;           // the text to read

  // Reads XmlRetorno, replacing the codes held before: false for an empty text (the codes
  // stay) or anything that fails while reading; true also for a text without a root.
  bool LerXml();
};

}  // namespace orvo::nfe
