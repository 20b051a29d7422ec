// nfse_legacy/retorno/pnfs_cancelar_nfse_resposta_provedores.cpp — the cancellation replies of the
// providers with a layout of their own, each success mark turned into a date-time or a success
// text the cancellation service understands.
#include "nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.h"
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {


bool TretCancNFSe::LerCancelamentoDSF() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoCancelamentoNFSe")) return false;
    if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Cabecalho")) {
      InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
      // Only "S" and "true" as written confirm it.
      if (InfCanc.Sucesso == "S" || InfCanc.Sucesso == "true") InfCanc.DataHora = rtl::Date();
    }
    if (ExtrairGrupoRespostaNFSe(Leitor, 2, "NotasCanceladas")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "Nota", i); ++i) {
        TNotasCanceladasCollectionItem* nota = InfCanc.NotasCanceladas.New();
        nota->InscricaoMunicipalPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoMunicipalPrestador");
        nota->NumeroNota = LerTextoRespostaNFSe(Leitor, "NumeroNota");
        nota->CodigoVerficacao = LerTextoRespostaNFSe(Leitor, "CodigoVerificacao");
      }
    }
    for (const auto& [lista, grupo] : {std::pair{"Alertas", "Alerta"}, std::pair{"Erros", "Erro"}}) {
      if (!ExtrairGrupoRespostaNFSe(Leitor, 2, lista)) continue;
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, grupo, i); ++i) {
        TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
        item->Codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
        item->Mensagem = LerTextoRespostaNFSe(Leitor, "Descricao");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proISSDSF() { return LerCancelamentoDSF(); }
bool TretCancNFSe::LerXml_proSiat() { return LerCancelamentoDSF(); }

bool TretCancNFSe::LerXML_proEquiplano() {
  try {
    InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
    InfCanc.DataHora = LerDataRespostaNFSe(Leitor, dfe::TOrvoTipoCampo::tcDatHor, "dtCancelamento");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagemRetorno")) {
      for (const auto& [lista, grupo] : {std::pair{"listaErros", "erro"}, std::pair{"listaAlertas", "alerta"}}) {
        if (!ExtrairGrupoRespostaNFSe(Leitor, 2, lista)) continue;
        for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, grupo, i); ++i) {
          TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
          item->Codigo = LerTextoRespostaNFSe(Leitor, "cdMensagem");
          item->Mensagem = LerTextoRespostaNFSe(Leitor, "dsMensagem");
          item->Correcao = LerTextoRespostaNFSe(Leitor, "dsCorrecao");
        }
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proInfisc() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "resCancelaNFSe")) return false;
    InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "sit");
    if (InfCanc.Sucesso == "100") {
      InfCanc.Pedido.IdentificacaoNfse.Cnpj = LerTextoRespostaNFSe(Leitor, "CNPJ");
      InfCanc.Pedido.IdentificacaoNfse.Numero = LerTextoRespostaNFSe(Leitor, "chvAcessoNFS-e");
      InfCanc.DataHora = LerDataRespostaNFSe(Leitor, dfe::TOrvoTipoCampo::tcDatHor, "dhRecbto");
      InfCanc.Protocolo = LerTextoRespostaNFSe(Leitor, "nProt");
    } else if (InfCanc.Sucesso == "200") {
      InfCanc.Protocolo = LerTextoRespostaNFSe(Leitor, "nProt");
      const std::string motivo = LerTextoRespostaNFSe(Leitor, "mot");
      TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
      item->Codigo = CodigoMotivoInfiscNFSe(motivo);
      item->Mensagem = motivo + " CNPJ " + LerTextoRespostaNFSe(Leitor, "CNPJ") + " DATA " +
                       LerTextoRespostaNFSe(Leitor, "dhRecbto");
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proEL() {
  try {
    InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "situacao");
    if (InfCanc.Sucesso == "C") InfCanc.DataHora = rtl::Now();
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens", i); ++i)
      InfCanc.MsgRetorno.New()->Mensagem = LerTextoRespostaNFSe(Leitor, "mensagens");
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXML_proEGoverneISS() {
  // An error here ends the reader with false in LerXml, like every other reader.
  if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelarResponse")) {
    if (LerTextoRespostaNFSe(Leitor, "Erro") != "false") {
      TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
      item->Codigo = "Erro";
      item->Mensagem = LerTextoRespostaNFSe(Leitor, "MensagemErro");
    } else {
      InfCanc.Sucesso = "true";
    }
  }
  return true;
}

bool TretCancNFSe::LerXml_proNFSeBrasil() { return false; }

bool TretCancNFSe::LerXml_proCONAM() {
  try {
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "Sdt_retornocancelanfe")) {
      InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Retorno");
      // A refusal ("false"), or no status at all (a reply cut short), is no cancellation: it would
      // otherwise be dated and so reported done.
      if (!InfCanc.Sucesso.empty() && !rtl::SameText(InfCanc.Sucesso, "false")) InfCanc.DataHora = rtl::Now();
      if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Messages")) {
        for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "Message", i); ++i) {
          TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
          item->Codigo = LerTextoRespostaNFSe(Leitor, "Id");
          item->Mensagem = LerTextoRespostaNFSe(Leitor, "Description");
        }
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proGoverna() {
  try {
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoLoteCancelamento")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "InfRetNotCan", i); ++i) {
        // An entry naming another note than the one asked for confirms nothing of it (the note it
        // names is listed, for the answer to say so).
        const std::string numero = rtl::Trim(LerTextoRespostaNFSe(Leitor, "NumNot"));
        if (!numero.empty()) InfCanc.NotasCanceladas.New()->NumeroNota = numero;
        const bool desta = numero.empty() || rtl::Trim(NumeroNFSe).empty() || MesmoNumeroRespostaNFSe(numero, NumeroNFSe);
        InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "FlgRet");
        if (InfCanc.Sucesso == "V" && desta) InfCanc.DataHora = rtl::Now();
        for (int j = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "DesOco", j); ++j) {
          const std::string ocorrencia = LerTextoRespostaNFSe(Leitor, "DesOco");
          if (ocorrencia.find("ja cancelada") != std::string::npos) {
            // already cancelled counts as cancelled, and is said
            if (desta) InfCanc.DataHora = rtl::Now();
            InfCanc.MsgRetorno.New()->Mensagem = ocorrencia;
          } else if (ocorrencia.find("OK!") == std::string::npos && ocorrencia.find("cancelada") == std::string::npos) {
            InfCanc.MsgRetorno.New()->Mensagem = ocorrencia;
          }
        }
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proSP() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoCancelamentoNFe")) return false;
    if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Cabecalho")) {
      InfCanc.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
      if (InfCanc.Sucesso == "true") InfCanc.DataHora = rtl::Now();
      if (ExtrairGrupoRespostaNFSe(Leitor, 3, "InformacoesLote"))
        LerInformacoesLoteSPRespostaNFSe(Leitor, InfCanc.InformacoesLote, "QtdeNotasProcessadas");
    }
    for (const char* grupo : {"Alerta", "Erro"}) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, grupo, i); ++i) {
        TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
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

namespace {

// Two note numbers name the same note when they are written alike, or are both numbers that
// differ only in leading zeros.
bool MesmaNotaCanc(std::string_view numero, std::string_view pedido) {
  const std::string a = rtl::Trim(numero);
  const std::string b = rtl::Trim(pedido);
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  auto numerico = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
  if (!numerico(a) || !numerico(b)) return false;
  auto semZeros = [](const std::string& s) {
    const size_t p = s.find_first_not_of('0');
    return p == std::string::npos ? std::string("0") : s.substr(p);
  };
  return semZeros(a) == semZeros(b);
}

}  // namespace

std::string TretCancNFSe::FaltaDaNotaCancelada(std::string_view situacao) const {
  if (rtl::Trim(NumeroNFSe).empty()) return "o pedido não nomeia a NFS-e cancelada; a resposta não a confirma";
  return "a resposta não traz a NFS-e " + rtl::Trim(NumeroNFSe) + " com " + std::string(situacao);
}

// SMARAPD: the city's refusals are its "return" elements (an "Erro:" text, or a code with its
// description); the confirmation is the note itself, under the number asked for, in the
// situation "Cancelada". A reply holding neither is no confirmation.
bool TretCancNFSe::LerXml_proSMARAPD() {
  try {
    InfCanc.DataHora = 0;
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "return", i); ++i) {
      const std::string grupo = Leitor.Grupo;
      if (grupo.find("Erro:") != std::string::npos) {
        InfCanc.MsgRetorno.New()->Mensagem = TextoSemTagsRespostaNFSe(grupo);
        continue;
      }
      const std::string codigo = LerTextoRespostaNFSe(Leitor, "Codigo");
      const std::string descricao = LerTextoRespostaNFSe(Leitor, "Descricao");
      if (codigo.empty() || descricao.empty()) continue;
      TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
      item->Codigo = codigo;
      item->Mensagem = descricao;
    }
    bool confirmada = false;
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "NOTA_FISCAL", i); ++i) {
      const std::string numero = LerTextoRespostaNFSe(Leitor, "NumeroNota");
      if (!MesmaNotaCanc(numero, NumeroNFSe) || LerTextoRespostaNFSe(Leitor, "SituacaoNf") != "Cancelada") continue;
      confirmada = true;
      TNotasCanceladasCollectionItem* nota = InfCanc.NotasCanceladas.New();
      nota->NumeroNota = numero;
      nota->CodigoVerficacao = LerTextoRespostaNFSe(Leitor, "ChaveValidacao");
    }
    if (confirmada && InfCanc.MsgRetorno.Count() == 0) {
      InfCanc.Sucesso = "S";
      return true;
    }
    if (InfCanc.MsgRetorno.Count() == 0) Falha = FaltaDaNotaCancelada("a situação \"Cancelada\"");
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

// Assessor Público: the refusals are the "INCONSISTENCIA" elements of its answer (each with its
// "ERRO" text); the confirmation is the cancelled "NOTA", under the number asked for ("COD"),
// with its cancellation date ("DATACANCEL", "HORACANCEL").
bool TretCancNFSe::LerXml_proAssessorPublico() {
  try {
    InfCanc.DataHora = 0;
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "INCONSISTENCIA", i); ++i) {
      TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
      item->Mensagem = LerTextoRespostaNFSe(Leitor, "ERRO");
      if (item->Mensagem.empty()) item->Mensagem = TextoSemTagsRespostaNFSe(Leitor.Grupo);
    }
    rtl::TDateTime cancelamento = 0;
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "NOTA", i); ++i) {
      const std::string numero = LerTextoRespostaNFSe(Leitor, "COD");
      if (!MesmaNotaCanc(numero, NumeroNFSe)) continue;
      const std::string data = rtl::Trim(LerTextoRespostaNFSe(Leitor, "DATACANCEL"));
      if (data.empty()) continue;
      const std::string hora = rtl::Trim(LerTextoRespostaNFSe(Leitor, "HORACANCEL"));
      // An unreadable date stops the reading with the conversion's own error.
      cancelamento = foundation::TextoParaDataHora(hora.empty() ? data + " 00:00:00" : data + " " + hora,
                                                   "DD/MM/YYYY hh:nn:ss");
      InfCanc.NotasCanceladas.New()->NumeroNota = numero;
    }
    if (cancelamento > 0 && InfCanc.MsgRetorno.Count() == 0) {
      InfCanc.DataHora = cancelamento;
      InfCanc.Sucesso = "S";
      return true;
    }
    if (InfCanc.MsgRetorno.Count() == 0) Falha = FaltaDaNotaCancelada("a sua data de cancelamento (DATACANCEL)");
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proIPM() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "retorno") || !ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagem"))
      return false;
    const std::string texto = LerTextoRespostaNFSe(Leitor, "codigo");
    std::string codigo, mensagem;
    const size_t traco = texto.find('-');
    if (traco == std::string::npos) {
      mensagem = rtl::Trim(texto);
    } else {
      codigo = rtl::Trim(std::string_view(texto).substr(0, traco));
      mensagem = rtl::Trim(std::string_view(texto).substr(traco + 1));
    }
    int numero = 0;
    try {
      size_t lidos = 0;
      numero = codigo.empty() ? 0 : std::stoi(codigo, &lidos);
      if (lidos != codigo.size()) numero = 0;
    } catch (...) {
      numero = 0;
    }
    if (numero == 1) {
      InfCanc.Sucesso = "True";
      InfCanc.DataHora = rtl::Now();
      InfCanc.MsgCanc = mensagem;
      return true;
    }
    InfCanc.Sucesso = "False";
    TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
    item->Codigo = codigo;
    item->Mensagem = mensagem;
    return false;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proGIAP() {
  // An error here ends the reader with false in LerXml, like every other reader.
  if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "nfeResposta")) return false;
  bool resultado = false;
  for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "notaFiscal", i); ++i) {
    resultado = LerTextoRespostaNFSe(Leitor, "statusEmissao") == "200";
    if (resultado) {
      InfCanc.DataHora = rtl::Now();
      InfCanc.Protocolo = LerTextoRespostaNFSe(Leitor, "statusEmissao");
      InfCanc.Sucesso = "True";
      InfCanc.MsgCanc = rtl::VarToStr(Leitor.rAtributo("message", "messages"));
      if (InfCanc.MsgCanc.empty()) InfCanc.MsgCanc = "Nota Fiscal Cancelada com Sucesso!";
      InfCanc.NotasCanceladas.New()->NumeroNota = LerTextoRespostaNFSe(Leitor, "numeroNota");
    } else {
      std::string codigo, mensagem, correcao;
      if (MensagemGiapRespostaNFSe(Leitor.Grupo, codigo, mensagem, correcao)) {
        TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
        item->Codigo = codigo;
        item->Mensagem = mensagem;
        item->Correcao = correcao;
      }
    }
  }
  return resultado;
}

bool TretCancNFSe::LerXml_proSigISS() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoNota")) return false;
    if (LerTextoRespostaNFSe(Leitor, "Resultado") == "1") {
      InfCanc.NotasCanceladas.New();
      InfCanc.Sucesso = "True";
      InfCanc.DataHora = rtl::Now();
      InfCanc.MsgCanc =
          LerTextoRespostaNFSe(Leitor, "DescricaoProcesso") + ": " + LerTextoRespostaNFSe(Leitor, "DescricaoErro");
      return true;
    }
    TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "DescricaoErros")) {
      item->Codigo = LerTextoRespostaNFSe(Leitor, "id");
      item->Mensagem =
          LerTextoRespostaNFSe(Leitor, "DescricaoProcesso") + ": " + LerTextoRespostaNFSe(Leitor, "DescricaoErro");
    } else {
      item->Codigo = "0";
      item->Mensagem = "Nota Não Existe";
    }
    return false;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretCancNFSe::LerXml_proGeisWeb() {
  try {
    // The inner search finds the group itself, from its own start tag.
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "CancelaNfseResposta") &&
        ExtrairGrupoRespostaNFSe(Leitor, 2, "CancelaNfseResposta")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "Msg", i); ++i) {
        TMsgRetornoCancCollectionItem* item = InfCanc.MsgRetorno.New();
        item->Codigo = LerTextoRespostaNFSe(Leitor, "Erro");
        item->Mensagem = LerTextoRespostaNFSe(Leitor, "Status");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

}  // namespace orvo::nfse_legacy
