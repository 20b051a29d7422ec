// nfse_legacy/retorno/pnfs_abrir_sessao_resposta.cpp — EL's session opening reply.
#include "nfse_legacy/retorno/pnfs_abrir_sessao_resposta.h"

#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"

namespace orvo::nfse_legacy {

bool TretAbrirSessao::LerXml() {
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor);
    return Provedor == proEL ? LerXML_proEL() : false;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretAbrirSessao::LerXML_proEL() {
  try {
    InfAbrirSessao.HashIdent = LerTextoRespostaNFSe(Leitor, "return");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens")) {
      // "E105 - Senha expirada": four characters of code, three of separator, then the text; a
      // blank text ends the list.
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens", i); ++i) {
        std::string codigo, mensagem;
        if (!DividirMensagemELNFSe(LerTextoRespostaNFSe(Leitor, "mensagens"), codigo, mensagem)) break;
        TMsgRetornoAbreSessaoCollectionItem* item = InfAbrirSessao.MsgRetorno.New();
        item->Codigo = codigo;
        item->Mensagem = mensagem;
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

}  // namespace orvo::nfse_legacy
