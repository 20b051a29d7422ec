// nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta.cpp — the batch situation: clean-up, the
// reader of each provider's layout and the ABRASF code rule.
#include "nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta.h"

#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

// The roots of the ABRASF situation reply, in the order they are tried; the second is the
// letter case one provider writes.
constexpr const char* kRaizesSitLoteAbrasf[] = {"ConsultarSituacaoLoteRpsResposta", "Consultarsituacaoloterpsresposta",
                                                "ConsultarLoteRpsResposta", "ConsultarSituacaoLoteRpsResult"};

}  // namespace

bool TretSitLote::LerXml() {
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor);
    switch (Provedor) {
      case proIssDSF:
        return LerXml_proISSDSF();
      case proNFSeBrasil:
        return LerXml_proNFSeBrasil();
      case proSiat:
        return LerXML_proSiat();
      case proEquiplano:
        return LerXML_proEquiplano();
      case proEL:
        return LerXML_proEL();
      case proInfisc:
      case proInfiscv11:
        return LerXML_proInfisc();
      case proCONAM:
        return LerXml_proCONAM();
      case proSP:
      case proNotaBlu:
        return LerXml_proSP();
      case proAssessorPublico:
        return LerXML_proAssessorPublico();
      default:
        return LerXml_ABRASF();
    }
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXml_ABRASF() {
  try {
    bool raiz = false;
    for (const char* nome : kRaizesSitLoteAbrasf)
      if ((raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, nome))) break;

    if (raiz) {
      InfSit.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
      InfSit.Situacao = LerTextoRespostaNFSe(Leitor, "Situacao");
      if (ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno")) {
        for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "MensagemRetorno", i); ++i) {
          TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
          item->IdentificacaoRps.Numero = LerTextoRespostaNFSe(Leitor, "Numero");
          item->IdentificacaoRps.Serie = LerTextoRespostaNFSe(Leitor, "Serie");
          item->IdentificacaoRps.Tipo = TipoRPSRespostaNFSe(Leitor, Provedor);
          item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
          item->Mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
          item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
          // "E92": the batch is still being processed, so the service asks again; any other
          // code is an error; the last message decides.
          const std::string codigo = rtl::Trim(item->Codigo);
          if (codigo == "E92")
            InfSit.Situacao = "2";
          else if (!codigo.empty())
            InfSit.Situacao = "Erro";
        }
      }
    }

    LerFalhasSoapNFSe(Leitor, [this](const TFalhaSoapNFSe& falha) {
      TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
      item->Codigo = falha.Codigo;
      item->Mensagem = falha.Mensagem;
      InfSit.Situacao = "Erro";
    });
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXML_proAssessorPublico() {
  try {
    InfSit.NumeroLote = LerTextoRespostaNFSe(Leitor, "LOTE");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "NFSE") && ExtrairGrupoRespostaNFSe(Leitor, 2, "INCONSISTENCIA")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "STATUS", i); ++i) {
        TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
        item->Correcao = LerTextoRespostaNFSe(Leitor, "STATUS");
        if (ExtrairGrupoRespostaNFSe(Leitor, 3, "CHAVE", i)) item->Codigo = LerTextoRespostaNFSe(Leitor, "CHAVE");
        if (ExtrairGrupoRespostaNFSe(Leitor, 3, "ERRO", i)) item->Mensagem = LerTextoRespostaNFSe(Leitor, "ERRO");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXml_proCONAM() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "Sdt_consultaprotocoloout") &&
        !ExtrairGrupoRespostaNFSe(Leitor, 1, "Sdt_consultanotasprotocoloout"))
      return true;
    InfSit.Situacao = LerTextoRespostaNFSe(Leitor, "PrtXSts");
    InfSit.Sucesso = LerTextoRespostaNFSe(Leitor, "Id");
    if (InfSit.Sucesso == "Arquivo Aceito") InfSit.NumeroLote = LerTextoRespostaNFSe(Leitor, "Protocolo");
    // Situation 5 carries no messages to read.
    if (InfSit.Situacao != "5" && ExtrairGrupoRespostaNFSe(Leitor, 2, "Messages")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "Message", i); ++i) {
        TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
        item->Codigo = LerTextoRespostaNFSe(Leitor, "Id");
        item->Mensagem = LerTextoRespostaNFSe(Leitor, "Description");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXML_proEquiplano() {
  try {
    InfSit.NumeroLote = LerTextoRespostaNFSe(Leitor, "nrLoteRps");
    InfSit.Situacao = LerTextoRespostaNFSe(Leitor, "stLote");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagemRetorno")) {
      auto lerLista = [this](const char* lista, const char* grupo) {
        if (!ExtrairGrupoRespostaNFSe(Leitor, 2, lista)) return;
        for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, grupo, i); ++i) {
          TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
          item->Codigo = LerTextoRespostaNFSe(Leitor, "cdMensagem");
          item->Mensagem = LerTextoRespostaNFSe(Leitor, "dsMensagem");
          item->Correcao = LerTextoRespostaNFSe(Leitor, "dsCorrecao");
        }
      };
      lerLista("listaErros", "erro");
      lerLista("listaAlertas", "alerta");
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXML_proInfisc() {
  try {
    InfSit.NumeroLote = LerTextoRespostaNFSe(Leitor, "cLote");
    const std::string sitResposta = LerTextoRespostaNFSe(Leitor, "sit");
    InfSit.Situacao = sitResposta;
    if (InfSit.Situacao == "217") InfSit.Situacao = "1";
    if (InfSit.Situacao == "100") {
      InfSit.Situacao = "4";
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "NFSe", i); ++i) {
        const std::string chave = LerTextoRespostaNFSe(Leitor, "chvAcessoNFSe");
        const std::string sitNota = LerTextoRespostaNFSe(Leitor, "sit");
        InfSit.Notas.push_back({rtl::Trim(chave), rtl::Trim(sitNota.empty() ? sitResposta : sitNota)});
        if (!sitNota.empty()) {
          InfSit.Situacao = sitNota;
          if (InfSit.Situacao == "100")
            InfSit.Situacao = "4";
          else if (InfSit.Situacao == "217")
            InfSit.Situacao = "2";
        }
        // The reasons are those of the reply's first "motivos", repeated for every NFS-e.
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "motivos")) {
          for (int j = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "mot", j); ++j) {
            TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
            item->Mensagem = LerTextoRespostaNFSe(Leitor, "mot");
            item->Codigo = CodigoMotivoInfiscNFSe(item->Mensagem);
            item->chvAcessoNFSe = chave;
            item->sit = sitResposta;
          }
        }
      }
    }
    if (InfSit.Situacao == "200") {
      InfSit.Situacao = "3";
      // Read from the current group: the whole reply when no NFS-e walk ran, nothing after one.
      const std::string motivo = LerTextoRespostaNFSe(Leitor, "mot");
      if (!motivo.empty()) {
        TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
        item->Codigo = CodigoMotivoInfiscNFSe(motivo);
        item->Mensagem = motivo;
        item->sit = sitResposta;
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXML_proEL() {
  try {
    InfSit.NumeroLote = LerTextoRespostaNFSe(Leitor, "numeroLote");
    InfSit.Situacao = LerTextoRespostaNFSe(Leitor, "situacaoLoteRps");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens", i); ++i) {
        std::string codigo, mensagem;
        if (!DividirMensagemELNFSe(LerTextoRespostaNFSe(Leitor, "mensagens"), codigo, mensagem)) break;
        TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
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

bool TretSitLote::LerXml_proSP() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoInformacoesLote")) return false;
    if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Cabecalho")) {
      InfSit.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
      // Only "false" exactly means the batch is still waiting.
      InfSit.Situacao = InfSit.Sucesso == "false" ? "2" : "4";
      if (ExtrairGrupoRespostaNFSe(Leitor, 3, "InformacoesLote"))
        LerInformacoesLoteSPRespostaNFSe(Leitor, InfSit.InformacoesLote, "QtdeNotasProcessadas");
    }
    for (const char* grupo : {"Alerta", "Erro"}) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, grupo, i); ++i) {
        TMsgRetornoSitCollectionItem* item = InfSit.MsgRetorno.New();
        item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
        item->Mensagem = LerTextoRespostaNFSe(Leitor, "Descricao");
        LerChaveSPRespostaNFSe(Leitor, item->ChaveNFeRPS);
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretSitLote::LerXml_proISSDSF() { return false; }
bool TretSitLote::LerXml_proNFSeBrasil() { return false; }
bool TretSitLote::LerXML_proSiat() { return false; }

std::string SituacaoDeOutroLoteNFSe(const TInfSit& ASit, TnfseProvedor AProvedor, const std::string& ALote,
                                    const std::string& AProtocolo) {
  const bool por_protocolo = AProvedor == proInfisc || AProvedor == proInfiscv11 || AProvedor == proCONAM;
  return OutroNumeroRespostaNFSe(ASit.NumeroLote, por_protocolo ? AProtocolo : ALote,
                                 por_protocolo ? "protocolo" : "lote", "consultado");
}

}  // namespace orvo::nfse_legacy
