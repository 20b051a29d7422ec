// nfse_legacy/retorno/pnfs_subs_nfse_resposta.cpp — the substitution reply.
#include "nfse_legacy/retorno/pnfs_subs_nfse_resposta.h"

#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"

namespace orvo::nfse_legacy {

bool TretSubsNFSe::LerXml() {
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor, false);
    switch (Provedor) {
      case proIssDSF:
        return LerXml_proISSDSF();
      case proEquiplano:
        return LerXML_proEquiplano();
      case proEL:
        return LerXML_proEL();
      case proInfisc:
      case proInfiscv11:
        return LerXML_proInfisc();
      case proNFSeBrasil:
        return LerXml_proNFSeBrasil();
      case proSiat:
        return LerXml_proSiat();
      default:
        return LerXml_ABRASF();
    }
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSubsNFSe::LerXml_ABRASF() {
  try {
    auto adicionar = [this]() {
      TMsgRetornoSubsCollectionItem* item = MsgRetorno.New();
      item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
      item->Mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
      item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
    };
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "SubstituirNfseResposta")) {
      if (ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno"))
        for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "MensagemRetorno", i); ++i) adicionar();
      // The first list's first message once more, as the component's readers have always given it.
      if (ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetorno")) adicionar();
    }
    LerFalhasSoapNFSe(Leitor, [this](const TFalhaSoapNFSe& falha) {
      TMsgRetornoSubsCollectionItem* item = MsgRetorno.New();
      item->Codigo = falha.Codigo;
      item->Mensagem = falha.Mensagem;
    });
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSubsNFSe::LerXml_proISSDSF() { return false; }
bool TretSubsNFSe::LerXML_proEquiplano() { return false; }
bool TretSubsNFSe::LerXML_proInfisc() { return false; }
bool TretSubsNFSe::LerXML_proEL() { return false; }
bool TretSubsNFSe::LerXml_proNFSeBrasil() { return false; }
bool TretSubsNFSe::LerXml_proSiat() { return false; }

}  // namespace orvo::nfse_legacy
