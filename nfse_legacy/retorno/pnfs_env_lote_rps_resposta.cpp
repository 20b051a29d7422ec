// nfse_legacy/retorno/pnfs_env_lote_rps_resposta.cpp — the batch receipt: clean-up, the reader of
// each provider's layout, the SOAP faults, and the ABRASF layout.
#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"

#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

// The six values of an ABRASF message, read from the current group (the RPS type by the
// provider's codes).
void LerMensagemAbrasfEnvLote(dfe::TLeitor& leitor, TnfseProvedor provedor, TMsgRetornoEnvCollectionItem& item) {
  item.IdentificacaoRps.Numero = LerTextoRespostaNFSe(leitor, "Numero");
  item.IdentificacaoRps.Serie = LerTextoRespostaNFSe(leitor, "Serie");
  item.IdentificacaoRps.Tipo = TipoRPSRespostaNFSe(leitor, provedor);
  item.Codigo = LerTextoRespostaNFSe(leitor, "Codigo");
  item.Mensagem = LerTextoRespostaNFSe(leitor, "Mensagem");
  item.Correcao = LerTextoRespostaNFSe(leitor, "Correcao");
}

}  // namespace

bool TretEnvLote::LerXml() {
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor);
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
  bool resultado = false;
  try {
    resultado = LerLayoutDoProvedor();
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    resultado = false;  // a reader that lets an error pass (Giap's) ends here; what it read stays
  }
  // A SOAP fault is reported whatever the layout, after the layout's own messages.
  try {
    LerFalhasSoapNFSe(Leitor, [this](const TFalhaSoapNFSe& falha) {
      TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
      item->Codigo = falha.Codigo;
      item->Mensagem = falha.Mensagem;
      item->Correcao = falha.Detalhe;
    });
  } catch (...) {
    // a fault that cannot be read adds nothing
  }
  return resultado;
}

bool TretEnvLote::LerLayoutDoProvedor() {
  switch (Provedor) {
    case proIssDSF:
      return LerXml_proISSDSF();
    case proSiat:
      return LerXML_proSiat();
    case proCTA:
      return LerXml_proCTA();
    case proSP:
    case proNotaBlu:
      return LerXml_proSP();
    case proEquiplano:
      return LerXml_proEquiplano();
    case proEL:
      return LerXml_proEL();
    case proFriburgo:
      return LerXML_proFriburgo();
    case proInfisc:
    case proInfiscv11:
      return LerXml_proInfisc();
    case proAssessorPublico:
      return LerXML_proAssessorPublica();
    case proNFSeBrasil:
      return LerXml_proNFSeBrasil();
    case proGoverna:
      return LerXml_proGoverna();
    case proCONAM:
      return LerXml_proCONAM();
    case proSMARAPD:
      return LerXML_proSmarapd();
    case proIPM:
      return LerXML_proIPM();
    case proGeisWeb:
      return LerXML_proGeisWeb();
    case proGiap:
      return LerXML_proGiap();
    case proSigIss:
      return LerXML_proSigIss();
    default:
      return LerXml_ABRASF();
  }
}

bool TretEnvLote::LerXml_ABRASF() {
  try {
    InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
    InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "Protocolo");
    // A date without time (ten characters) is that day at midnight.
    const std::string recebimento = LerTextoRespostaNFSe(Leitor, "DataRecebimento");
    InfRec.DataRecebimento =
        LerDataRespostaNFSe(Leitor, recebimento.size() > 10 ? dfe::TOrvoTipoCampo::tcDatHor : dfe::TOrvoTipoCampo::tcDat, "DataRecebimento");

    // With a message list the messages are taken from inside it, otherwise from anywhere.
    int nivel = 1;
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetorno") ||
        ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetornoLote"))
      nivel = 2;

    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, nivel, "MensagemRetorno", i); ++i)
      LerMensagemAbrasfEnvLote(Leitor, Provedor, *InfRec.MsgRetorno.New());

    if (Provedor == proISSDigital || Provedor == proElotech) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetorno", i) ||
                      ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetornoLote", i);
           ++i)
        LerMensagemAbrasfEnvLote(Leitor, Provedor, *InfRec.MsgRetorno.New());
    }

    if (Provedor == proABase && ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetornoLote"))
      LerMensagemAbrasfEnvLote(Leitor, Provedor, *InfRec.MsgRetorno.New());

    if (Provedor == proElotech) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "InfNfse", i); ++i)
        InfRec.ListaChaveNFeRPS.New()->ChaveNFeRPS.Numero = LerTextoRespostaNFSe(Leitor, "ChaveAcesso");
    }

    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, nivel, "ErroWebServiceResposta", i); ++i) {
      TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
      item->Codigo = LerTextoRespostaNFSe(Leitor, "CodigoErro");
      item->Mensagem = LerTextoRespostaNFSe(Leitor, "MensagemErro");
    }

    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, nivel, "Erro", i); ++i) {
      TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
      item->Codigo = LerTextoRespostaNFSe(Leitor, "ErroID");
      item->Mensagem = LerTextoRespostaNFSe(Leitor, "ErroMensagem");
      item->Correcao = LerTextoRespostaNFSe(Leitor, "ErroSolucao");
    }

    if (Provedor == proAEG && Leitor.Arquivo.find("ResultadoErro") != std::string::npos) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, nivel, "Resultado", i); ++i) {
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
        item->Codigo = LerTextoRespostaNFSe(Leitor, "ResultadoCodigo");
        item->Mensagem = LerTextoRespostaNFSe(Leitor, "ResultadoErro");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

std::string ReciboDeOutroLoteNFSe(const TInfRec& ARec, TnfseProvedor AProvedor, const std::string& ALoteEnviado) {
  switch (AProvedor) {
    case proIssDSF:
    case proSiat:
    case proCTA:
    case proSP:
    case proNotaBlu:
    case proInfisc:
    case proInfiscv11:
    case proCONAM:
      return "";  // the batch number of these receipts is the city's own
    default:
      break;
  }
  const std::string outro = OutroNumeroRespostaNFSe(ARec.NumeroLote, ALoteEnviado, "lote", "enviado");
  return outro.empty() ? outro : outro + ": o envio não foi confirmado";
}

}  // namespace orvo::nfse_legacy
