// nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.cpp — the cancellation reply: clean-up, the
// reader of each provider's layout, and the ABRASF layout with the branches of the providers that
// deviate from it and its SOAP fault step.
#include "nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.h"

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using TipoCampoCanc = dfe::TOrvoTipoCampo;

// The roots of the generic ABRASF cancellation reply, in the order they are tried (two of them
// in the spelling some providers write).
constexpr const char* kRaizesCancAbrasf[] = {"CancelarNfseResposta", "Cancelarnfseresposta", "CancelarNfseReposta",
                                             "CancelarNfseResult", "GerarNfseResposta"};

bool ContemSemCaixaCanc(std::string_view texto, std::string_view trecho) {
  return rtl::Utf8LowerCase(texto).find(trecho) != std::string::npos;
}

// The opening of every reply read that confirms no cancellation of the note asked.
constexpr const char* kNaoEncontrada = "Confirmação do Cancelamento não encontrada.";

}  // namespace

bool TretCancNFSe::LerXml() {
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor);
    switch (Provedor) {
      case proIssDSF:
      case proCTA:
        return LerXml_proISSDSF();
      case proSiat:
        return LerXml_proSiat();
      case proEquiplano:
        return LerXML_proEquiplano();
      case proInfisc:
      case proInfiscv11:
        return LerXml_proInfisc();
      case proEL:
        return LerXml_proEL();
      case proEgoverneISS:
        return LerXML_proEGoverneISS();
      case proNFSeBrasil:
        return LerXml_proNFSeBrasil();
      case proCONAM:
        return LerXml_proCONAM();
      case proGoverna:
        return LerXml_proGoverna();
      case proSP:
      case proNotaBlu:
        return LerXml_proSP();
      case proSMARAPD:
        return LerXml_proSMARAPD();
      case proIPM:
        return LerXml_proIPM();
      case proGiap:
        return LerXml_proGIAP();
      case proAssessorPublico:
        return LerXml_proAssessorPublico();
      case proSigIss:
        return LerXml_proSigISS();
      case proGeisWeb:
        return LerXml_proGeisWeb();
      default:
        return LerXml_ABRASF();
    }
  } catch (...) {
    // a reader that lets an error pass still ends here: false, what it read kept
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

void TretCancNFSe::LerIdentificacaoNfseCanc() {
  TIdentificacaoNfse& id = InfCanc.Pedido.IdentificacaoNfse;
  id.Numero = LerTextoRespostaNFSe(Leitor, "Numero");
  id.Cnpj = LerTextoRespostaNFSe(Leitor, "Cnpj");
  id.InscricaoMunicipal = LerTextoRespostaNFSe(Leitor, "InscricaoMunicipal");
  id.CodigoMunicipio = LerTextoRespostaNFSe(Leitor, "CodigoMunicipio");
}

void TretCancNFSe::LerMensagensAbrasfCanc(int nivel) {
  for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, nivel, "MensagemRetorno", i); ++i) {
    TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
    item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
    item->Mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
    item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
  }
}

bool TretCancNFSe::LerXml_ABRASF() {
  try {
    switch (Provedor) {
      case proISSNet:
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta") &&
            ExtrairGrupoRespostaNFSe(Leitor, 2, "Confirmacao")) {
          if (ExtrairGrupoRespostaNFSe(Leitor, 3, "Pedido") &&
              ExtrairGrupoRespostaNFSe(Leitor, 4, "InfPedidoCancelamento") &&
              ExtrairGrupoRespostaNFSe(Leitor, 5, "IdentificacaoNfse")) {
            TIdentificacaoNfse& id = InfCanc.Pedido.IdentificacaoNfse;
            id.Numero = LerTextoRespostaNFSe(Leitor, "Numero");
            // "CpfCnpj" holds a "Cnpj" or "Cpf" element: its text is the document
            id.Cnpj = TextoSemTagsRespostaNFSe(LerTextoRespostaNFSe(Leitor, "CpfCnpj"));
            id.InscricaoMunicipal = LerTextoRespostaNFSe(Leitor, "InscricaoMunicipal");
          }
          if (ExtrairGrupoRespostaNFSe(Leitor, 3, "InfConfirmacaoCancelamento")) {
            InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
            InfCanc.DataHora = LerDataRespostaNFSe(Leitor, TipoCampoCanc::tcDatHor, "DataHora");
          }
        }
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta") &&
            ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno"))
          LerMensagensAbrasfCanc(3);
        break;

      case proGINFES:
      case proSpeedGov:
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta")) {
          // GINFES writes its success mark in any letter case.
          if (rtl::SameText(LerTextoRespostaNFSe(Leitor, "Sucesso"), "true")) {
            InfCanc.DataHora = LerDataRespostaNFSe(Leitor, TipoCampoCanc::tcDatHor, "DataHora");
            InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
            if (Provedor == proGINFES) InfCanc.MsgCanc = LerTextoRespostaNFSe(Leitor, "Mensagem");
          } else {
            InfCanc.DataHora = 0;
          }
          InfCanc.Pedido.InfID.ID.clear();
          InfCanc.Pedido.CodigoCancelamento.clear();
          // The confirmation of the schema's layout names the note of the request it confirms; the
          // older reply of GINFES's cancellation (its mark and time) names none.
          if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Cancelamento") && ExtrairGrupoRespostaNFSe(Leitor, 3, "Confirmacao") &&
              ExtrairGrupoRespostaNFSe(Leitor, 4, "Pedido") &&
              ExtrairGrupoRespostaNFSe(Leitor, 5, "InfPedidoCancelamento") &&
              ExtrairGrupoRespostaNFSe(Leitor, 6, "IdentificacaoNfse"))
            LerIdentificacaoNfseCanc();
          // The confirmation text itself is no message to report.
          if (ExtrairGrupoRespostaNFSe(Leitor, 1, "MensagemRetorno") &&
              !ContemSemCaixaCanc(LerTextoRespostaNFSe(Leitor, "Mensagem"), "cancelada com sucesso")) {
            TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
            item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
            item->Mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
            item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
          }
        }
        break;

      case proElotech:
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta") &&
            ExtrairGrupoRespostaNFSe(Leitor, 2, "tcRetCancelamento") &&
            ExtrairGrupoRespostaNFSe(Leitor, 3, "NfseCancelamento") &&
            ExtrairGrupoRespostaNFSe(Leitor, 4, "ConfirmacaoCancelamento")) {
          if (ExtrairGrupoRespostaNFSe(Leitor, 5, "Pedido") &&
              ExtrairGrupoRespostaNFSe(Leitor, 6, "InfPedidoCancelamento") &&
              ExtrairGrupoRespostaNFSe(Leitor, 7, "IdentificacaoNfse"))
            LerIdentificacaoNfseCanc();
          // the date-time of the confirmation group, written as 14 digits
          ExtrairGrupoRespostaNFSe(Leitor, 4, "ConfirmacaoCancelamento");
          InfCanc.DataHora = LerDataRespostaNFSe(Leitor, TipoCampoCanc::tcDatHorCFe, "DataHora");
          if (InfCanc.DataHora > 0) InfCanc.Sucesso = "S";
        }
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta")) {
          int nivel = 1;
          if (ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno") ||
              ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetornoLote"))
            nivel = 3;
          else if (ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetorno") ||
                   ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetornoLote"))
            nivel = 2;
          for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, nivel, "MensagemRetorno", i); ++i) {
            TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
            item->IdentificacaoRps.Numero = LerTextoRespostaNFSe(Leitor, "Numero");
            item->IdentificacaoRps.Serie = LerTextoRespostaNFSe(Leitor, "Serie");
            item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
            item->Mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
            item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
          }
        }
        break;

      case proDSFSJC:
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta") &&
            ExtrairGrupoRespostaNFSe(Leitor, 2, "RetCancelamento")) {
          if (ExtrairGrupoRespostaNFSe(Leitor, 3, "NfseCancelamento") &&
              ExtrairGrupoRespostaNFSe(Leitor, 4, "Confirmacao") && ExtrairGrupoRespostaNFSe(Leitor, 5, "Pedido") &&
              ExtrairGrupoRespostaNFSe(Leitor, 6, "InfPedidoCancelamento") &&
              ExtrairGrupoRespostaNFSe(Leitor, 7, "IdentificacaoNfse"))
            LerIdentificacaoNfseCanc();
          if (ExtrairGrupoRespostaNFSe(Leitor, 4, "Confirmacao")) {
            InfCanc.DataHora = LerDataRespostaNFSe(Leitor, TipoCampoCanc::tcDatHor, "DataHoraCancelamento");
            if (InfCanc.DataHora > 0) InfCanc.Sucesso = "S";
          }
        }
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseResposta") &&
            ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno"))
          LerMensagensAbrasfCanc(3);
        break;

      case proAdm:
        if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarNfseEnvioResposta")) {
          InfCanc.DataHora = 0;
          InfCanc.Pedido.InfID.ID.clear();
          InfCanc.Pedido.CodigoCancelamento.clear();
          if (ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno")) {
            for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "MensagemRetorno", i); ++i) {
              const std::string codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
              const std::string mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
              if (codigo == "5" || codigo == "05") InfCanc.Sucesso = "S";
              if (ContemSemCaixaCanc(mensagem, "nota cancelada com sucesso")) continue;
              TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
              item->Codigo = codigo;
              item->Mensagem = mensagem;
              item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
            }
          }
        }
        break;

      default:
        LerRamoAbrasfGenerico();
        break;
    }

    LerFalhasSoapNFSe(Leitor, [this](const TFalhaSoapNFSe& falha) {
      TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
      item->Codigo = falha.Codigo;
      item->Mensagem = falha.Mensagem;
    });
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

void TretCancNFSe::LerRamoAbrasfGenerico() {
  bool raiz = false;
  for (const char* nome : kRaizesCancAbrasf)
    if ((raiz = ExtrairGrupoRespostaNFSe(Leitor, 1, nome))) break;
  if (!raiz) return;

  InfCanc.DataHora = LerDataRespostaNFSe(Leitor, TipoCampoCanc::tcDatHor, "DataHora");
  if (InfCanc.DataHora == 0) {
    if (Provedor == proSigCorp)
      // SigCorp writes the month first.
      InfCanc.DataHora =
          foundation::TextoParaDataHora(LerTextoRespostaNFSe(Leitor, "DataHoraCancelamento"), "MM/DD/YYYY hh:nn:ss");
    else
      InfCanc.DataHora = LerDataRespostaNFSe(Leitor, TipoCampoCanc::tcDatHor, "DataHoraCancelamento");
  }

  // The attribute as written: "Confirmacao Id=" with one blank.
  InfCanc.Confirmacao = rtl::VarToStr(Leitor.rAtributo("Confirmacao Id="));

  if (Provedor == proCenti) {
    if (LerTextoRespostaNFSe(Leitor, "Status") == "3") InfCanc.Sucesso = "S";
  } else {
    InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
  }

  if (Provedor == proAgili) InfCanc.Protocolo = LerTextoRespostaNFSe(Leitor, "ProtocoloRequerimentoCancelamento");

  InfCanc.Pedido.InfID.ID = rtl::VarToStr(Leitor.rAtributo("InfPedidoCancelamento Id="));
  if (InfCanc.Pedido.InfID.ID.empty())
    InfCanc.Pedido.InfID.ID = rtl::VarToStr(Leitor.rAtributo("InfPedidoCancelamento id="));

  InfCanc.Pedido.CodigoCancelamento = LerTextoRespostaNFSe(Leitor, "CodigoCancelamento");
  if (Provedor == proSimplISS || Provedor == proTcheInfov2) InfCanc.Sucesso = InfCanc.Pedido.CodigoCancelamento;

  if (ExtrairGrupoRespostaNFSe(Leitor, 2, "IdentificacaoNfse")) LerIdentificacaoNfseCanc();

  if (ExtrairGrupoRespostaNFSe(Leitor, 2, "ListaMensagemRetorno") || ExtrairGrupoRespostaNFSe(Leitor, 2, "MensagemRetorno"))
    LerMensagensAbrasfCanc(3);

  // The list's first message once more (kept as the providers' clients have always seen it).
  if (ExtrairGrupoRespostaNFSe(Leitor, 1, "ListaMensagemRetorno")) {
    TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
    item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
    item->Mensagem = LerTextoRespostaNFSe(Leitor, "Mensagem");
    item->Correcao = LerTextoRespostaNFSe(Leitor, "Correcao");
  }
}

std::string TretCancNFSe::ConfirmacaoDeOutraNota(std::string* AConfirmada) const {
  const std::string nomeada = rtl::Trim(InfCanc.Pedido.IdentificacaoNfse.Numero);
  if (Provedor == proInfisc || Provedor == proInfiscv11) {
    std::string pedidas;
    for (const TNotaDaChave& nota : ChavesNFSe) {
      const std::string aparada = rtl::Trim(nota.Chave);
      if (aparada.empty()) continue;
      if (aparada == nomeada) {
        // A note without a number cannot be told apart from the others, nor its confirmation
        // kept under its name.
        if (rtl::Trim(nota.Numero).empty())
          return std::string(kNaoEncontrada) + " A NFS-e de chave " + nomeada + " pedida não tem número.";
        if (AConfirmada != nullptr) *AConfirmada = nota.Numero;
        return "";
      }
      pedidas += (pedidas.empty() ? "" : ", ") + aparada;
    }
    // A confirmation that names no key is of no note the request can be matched to; a refusal
    // (or any reply that confirms nothing) names none either and needs no such word.
    if (nomeada.empty())
      return InfCanc.Sucesso == "100" ? std::string(kNaoEncontrada) +
                                            " A resposta não traz a chave (chvAcessoNFS-e) da NFS-e cancelada."
                                      : "";
    if (pedidas.empty())
      return std::string(kNaoEncontrada) + " A resposta é sobre a NFS-e de chave " + nomeada +
             ", e o pedido não levou chave de NFS-e.";
    const bool varias = pedidas.find(',') != std::string::npos;
    return std::string(kNaoEncontrada) + " A resposta é sobre a NFS-e de chave " + nomeada +
           (varias ? ", não as de chave " : ", não a de chave ") + pedidas + (varias ? " pedidas." : " pedida.");
  }
  const std::string pedida = rtl::Trim(NumeroNFSe);
  if (pedida.empty()) return "";
  if (!nomeada.empty()) {
    if (MesmoNumeroRespostaNFSe(nomeada, pedida)) return "";
    return std::string(kNaoEncontrada) + " A resposta é sobre a NFS-e " + nomeada + ", não a NFS-e " + pedida +
           " pedida.";
  }
  if (Leitor.Arquivo.find("InfPedidoCancelamento") != std::string::npos)
    return std::string(kNaoEncontrada) + " A resposta não traz a NFS-e " + pedida +
           " com o seu pedido de cancelamento (InfPedidoCancelamento).";
  if (InfCanc.NotasCanceladas.Count() == 0) return "";
  // DSF's request writes the number's digits alone ("2026/0001" goes as 20260001).
  const std::string digitos = foundation::FiltrarDigitos(pedida);
  for (int i = 0; i < InfCanc.NotasCanceladas.Count(); ++i) {
    const std::string& cancelada = InfCanc.NotasCanceladas.GetItem(i)->NumeroNota;
    if (MesmoNumeroRespostaNFSe(cancelada, pedida) || (!digitos.empty() && MesmoNumeroRespostaNFSe(cancelada, digitos)))
      return "";
  }
  return std::string(kNaoEncontrada) + " A resposta é sobre a NFS-e " +
         rtl::Trim(InfCanc.NotasCanceladas.GetItem(0)->NumeroNota) + ", não a NFS-e " + pedida + " pedida.";
}

}  // namespace orvo::nfse_legacy
