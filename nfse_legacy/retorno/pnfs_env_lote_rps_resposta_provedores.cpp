// nfse_legacy/retorno/pnfs_env_lote_rps_resposta_provedores.cpp — the batch receipts of the
// providers with a layout of their own: protocol, keys and messages as each layout writes them.
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"
#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using TipoCampoEnvLoteProv = dfe::TOrvoTipoCampo;

// A text read as a whole number, or `padrao` when it is none.
int64_t InteiroOuPadraoEnvLoteProv(const std::string& texto, int64_t padrao) {
  if (texto.empty()) return padrao;
  size_t i = (texto[0] == '-' || texto[0] == '+') ? 1 : 0;
  if (i == texto.size()) return padrao;
  for (size_t j = i; j < texto.size(); ++j)
    if (texto[j] < '0' || texto[j] > '9') return padrao;
  try {
    return std::stoll(texto);
  } catch (...) {
    return padrao;
  }
}

}  // namespace

// ---- ISSDSF, Siat and CTA ----------------------------------------------------------------

void TretEnvLote::LerCabecalhoDSF() {
  if (!ExtrairGrupoRespostaNFSe(Leitor, 2, "Cabecalho")) return;
  InfRec.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
  // only "true" as written marks an accepted batch
  if (InfRec.Sucesso == "true") {
    InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
    InfRec.Protocolo = InfRec.NumeroLote;
    InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatHor, "DataEnvioLote");
  }
}

void TretEnvLote::LerEventosDSF(const char* nome, bool erroComoTexto) {
  for (const std::string& elemento : ElementosRespostaNFSe(Leitor.Grupo, nome)) {
    dfe::TLeitor evento;
    evento.Arquivo = elemento;
    evento.Grupo = elemento;
    TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
    item->Codigo = LerTextoRespostaNFSe(evento, "Codigo");
    item->Mensagem = LerTextoRespostaNFSe(evento, "Descricao");
    if (erroComoTexto && item->Mensagem.empty()) item->Mensagem = LerTextoRespostaNFSe(evento, "Erro");
  }
}

bool TretEnvLote::LerRetornoDSF() {
  if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoEnvioLoteRPS")) return false;
  LerCabecalhoDSF();
  if (ExtrairGrupoRespostaNFSe(Leitor, 1, "Alertas")) LerEventosDSF("Alerta", false);
  if (ExtrairGrupoRespostaNFSe(Leitor, 1, "Erros")) LerEventosDSF("Erro", false);
  return true;
}

bool TretEnvLote::LerXml_proISSDSF() {
  try {
    if (!LerRetornoDSF() && ExtrairGrupoRespostaNFSe(Leitor, 1, "enviarResponse") &&
        ExtrairGrupoRespostaNFSe(Leitor, 2, "enviarReturn"))
      InfRec.MsgRetorno.New()->Mensagem = Leitor.Grupo;  // the whole answer, its tags included
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXML_proSiat() {
  try {
    // Without the receipt one empty message says the reply was not understood.
    if (!LerRetornoDSF()) InfRec.MsgRetorno.New();
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXml_proCTA() {
  try {
    Leitor.Arquivo = RetirarPrefixosXmlNFSe(Leitor.Arquivo, Provedor);
    Leitor.Grupo = Leitor.Arquivo;
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoEnvioLoteRPS") &&
        !ExtrairGrupoRespostaNFSe(Leitor, 1, "ReqEnvioLoteRPS"))
      return true;
    LerCabecalhoDSF();
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "ChaveNFSeRPS", i); ++i) {
      TChaveNFeRPS& chave = InfRec.ListaChaveNFeRPS.New()->ChaveNFeRPS;
      chave.Numero = LerTextoRespostaNFSe(Leitor, "NumeroNFe");
      chave.CodigoVerificacao = LerTextoRespostaNFSe(Leitor, "CodigoVerificacao");
      chave.NumeroRPS = LerTextoRespostaNFSe(Leitor, "NumeroRPS");
    }
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "Alertas")) LerEventosDSF("Alerta", false);
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "Erros")) LerEventosDSF("Erro", true);
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

// ---- São Paulo and Blumenau --------------------------------------------------------------

bool TretEnvLote::LerXml_proSP() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoEnvioLoteRPS")) return true;
    if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Cabecalho")) {
      // kept as written: the service compares it ignoring case
      InfRec.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
      if (ExtrairGrupoRespostaNFSe(Leitor, 3, "InformacoesLote")) {
        InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
        InfRec.Protocolo = InfRec.NumeroLote == "0" ? "" : InfRec.NumeroLote;
        InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatHor, "DataEnvioLote");
        LerInformacoesLoteSPRespostaNFSe(Leitor, InfRec.InformacoesLote, "QtdNotasProcessadas");
      }
    }
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "ChaveNFeRPS", i); ++i) {
      TChaveNFeRPS& chave = InfRec.ListaChaveNFeRPS.New()->ChaveNFeRPS;
      if (ExtrairGrupoRespostaNFSe(Leitor, 3, "ChaveNFe")) {
        chave.InscricaoPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoPrestador");
        chave.Numero = LerTextoRespostaNFSe(Leitor, "NumeroNFe");
        chave.CodigoVerificacao = LerTextoRespostaNFSe(Leitor, "CodigoVerificacao");
      }
      if (ExtrairGrupoRespostaNFSe(Leitor, 3, "ChaveRPS")) {
        chave.InscricaoPrestador = LerTextoRespostaNFSe(Leitor, "InscricaoPrestador");
        chave.SerieRPS = LerTextoRespostaNFSe(Leitor, "SerieRPS");
        chave.NumeroRPS = LerTextoRespostaNFSe(Leitor, "NumeroRPS");
      }
    }
    for (const char* grupo : {"Alerta", "Erro"}) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, grupo, i); ++i) {
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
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

// ---- Equiplano, EL, Friburgo, Infisc, Assessor Público -----------------------------------

bool TretEnvLote::LerXml_proEquiplano() {
  try {
    InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "nrLote");
    InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatHor, "dtRecebimento");
    InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "nrProtocolo");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagemRetorno")) {
      for (const auto& [lista, grupo] : {std::pair{"listaErros", "erro"}, std::pair{"listaAlertas", "alerta"}}) {
        if (!ExtrairGrupoRespostaNFSe(Leitor, 2, lista)) continue;
        for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, grupo, i); ++i) {
          TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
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

bool TretEnvLote::LerXml_proEL() {
  try {
    InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "numeroLote");
    InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatHor, "dataRecebimento");
    InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "numeroProtocolo");
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "mensagens", i); ++i) {
        std::string codigo, mensagem;
        if (!DividirMensagemELNFSe(LerTextoRespostaNFSe(Leitor, "mensagens"), codigo, mensagem)) break;
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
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

bool TretEnvLote::LerXML_proFriburgo() {
  try {
    InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "Protocolo");
    InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
    InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatHor, "DataRecebimento");
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "Erro", i); ++i) {
      TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
      item->Codigo = LerTextoRespostaNFSe(Leitor, "ErroID");
      item->Mensagem = LerTextoRespostaNFSe(Leitor, "ErroMensagem");
      item->Correcao = LerTextoRespostaNFSe(Leitor, "ErroSolucao");
    }
    // a batch with an error has no protocol
    if (InfRec.MsgRetorno.Count() > 0) InfRec.Protocolo.clear();
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXml_proInfisc() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "confirmaLote")) return true;
    InfRec.Sucesso = LerTextoRespostaNFSe(Leitor, "sit");
    if (InfRec.Sucesso == "100") {
      InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "cLote");
      InfRec.Protocolo = InfRec.NumeroLote;
      InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatHor, "dhRecbto");
    } else if (InfRec.Sucesso == "200") {
      const std::string motivo = LerTextoRespostaNFSe(Leitor, "mot");
      TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
      item->Codigo = CodigoMotivoInfiscNFSe(motivo);
      item->Mensagem =
          motivo + " CNPJ " + LerTextoRespostaNFSe(Leitor, "CNPJ") + " DATA " + LerTextoRespostaNFSe(Leitor, "dhRecbto");
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXML_proAssessorPublica() {
  try {
    const std::string protocolo = rtl::Trim(LerTextoRespostaNFSe(Leitor, "Mensagem"));
    const std::string erro = rtl::Trim(Leitor.rExtrai(1, "ERRO"));
    if (!erro.empty()) {
      InfRec.MsgRetorno.New()->Mensagem = LerTextoRespostaNFSe(Leitor, "ERRO");
      return false;
    }
    if (InteiroOuPadraoEnvLoteProv(protocolo, -1) > 0) {
      InfRec.Protocolo = protocolo;
      InfRec.Sucesso = "Sim";
      InfRec.DataRecebimento = rtl::Now();
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

// ---- NFSeBrasil, Governa, CONAM, SMARAPD -------------------------------------------------

bool TretEnvLote::LerXml_proNFSeBrasil() {
  try {
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "RespostaLoteRps")) {
      InfRec.Sucesso = LerTextoRespostaNFSe(Leitor, "Sucesso");
      if (!InfRec.Sucesso.empty()) InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "NumeroLote");
      InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "Protocolo");
      // the provider's sentence for "no protocol", in any letter case
      if (rtl::Utf8UpperCase(InfRec.Protocolo) == "NAO FOI GERADO NUMERO DE PROTOCOLO PARA ESSA TRANSACAO.")
        InfRec.Protocolo.clear();
    }
    for (const auto& [lista, nome] : {std::pair{"erros", "erro"}, std::pair{"confirmacoes", "confirmacao"}}) {
      if (!ExtrairGrupoRespostaNFSe(Leitor, 1, lista)) continue;
      for (const std::string& elemento : ElementosRespostaNFSe(Leitor.Grupo, nome)) {
        dfe::TLeitor mensagem;
        mensagem.Arquivo = elemento;
        mensagem.Grupo = elemento;
        InfRec.MsgRetorno.New()->Mensagem = LerTextoRespostaNFSe(mensagem, nome) + "\r";
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXml_proGoverna() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoLoteRps")) return true;
    for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "RetornoLoteRps", i); ++i) {
      for (int j = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "DesOco", j); ++j) {
        const std::string ocorrencia = LerTextoRespostaNFSe(Leitor, "DesOco");
        if (ocorrencia.find("OK!") == std::string::npos && ocorrencia.find("Importado com sucesso") == std::string::npos)
          InfRec.MsgRetorno.New()->Mensagem = ocorrencia;
      }
      for (int j = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "InfRetRps", j); ++j) {
        if (LerTextoRespostaNFSe(Leitor, "FlgRet") != "V") continue;
        InfRec.DataRecebimento = rtl::Now();
        InfRec.Protocolo = "0";
        InfRec.Sucesso = LerTextoRespostaNFSe(Leitor, "FlgRet");
        TChaveNFeRPS& chave = InfRec.ListaChaveNFeRPS.New()->ChaveNFeRPS;
        chave.Numero = LerTextoRespostaNFSe(Leitor, "NumNot");
        chave.CodigoVerificacao = LerTextoRespostaNFSe(Leitor, "CodVer");
        // The RPS as the layout's note names it ("NumRps"), or as older replies spell it.
        chave.NumeroRPS = LerTextoRespostaNFSe(Leitor, "NumRps");
        if (chave.NumeroRPS.empty()) chave.NumeroRPS = LerTextoRespostaNFSe(Leitor, "NumRPS");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXml_proCONAM() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "Sdt_processarpsout")) return true;
    InfRec.Sucesso = LerTextoRespostaNFSe(Leitor, "Id");
    if (InfRec.Sucesso == "Arquivo Aceito") {
      InfRec.NumeroLote = LerTextoRespostaNFSe(Leitor, "Protocolo");
      InfRec.Protocolo = InfRec.NumeroLote;
    }
    if (ExtrairGrupoRespostaNFSe(Leitor, 2, "Messages")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "Message", i); ++i) {
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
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

bool TretEnvLote::LerXML_proSmarapd() {
  try {
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "recibo") && LerTextoRespostaNFSe(Leitor, "Erro") != "false") {
      InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "codrecibo");
      InfRec.DataRecebimento = LerDataRespostaNFSe(Leitor, TipoCampoEnvLoteProv::tcDatVcto, "datahora");
    }
    // any error is reported with the whole reply
    if (Leitor.Arquivo.find("Erro") != std::string::npos) InfRec.MsgRetorno.New()->Mensagem = Leitor.Arquivo;
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

// ---- IPM, GeisWeb, Giap, SigIss ----------------------------------------------------------

bool TretEnvLote::LerXML_proIPM() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "retorno")) {
      // IPM's answer to a login it does not know is that text alone, with no code: the failure says
      // so. Any other reply without "retorno" holds nothing the component can take, and is told as
      // such (with the start of what came back), never as a code no city gave.
      if (Leitor.Arquivo.find("Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario:") != std::string::npos)
        InfRec.MsgRetorno.New()->Mensagem = "Usuário e/ou senha informados são inválidos";
      return false;
    }
    if (!ExtrairGrupoRespostaNFSe(Leitor, 2, "mensagem")) return false;
    if (rtl::Utf8Copy(LerTextoRespostaNFSe(Leitor, "codigo"), 1, 5) != "00001") {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "codigo", i); ++i) {
        const std::string texto = LerTextoRespostaNFSe(Leitor, "codigo");
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
        item->Codigo = rtl::Utf8Copy(texto, 1, 5);
        item->Mensagem = texto;
      }
      return false;
    }
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "retorno")) return false;
    // IPM answers with the note it issued, never with a batch: its number is the note's (the key's
    // below), and the batch keeps the number it was sent with.
    InfRec.Protocolo = LerTextoRespostaNFSe(Leitor, "cod_verificador_autenticidade");
    const rtl::TFormatSettings& formato = rtl::BrazilianFormatSettings();
    // A moment it writes that is none is no moment of the note: the reply does not read.
    const auto momento = [&](const char* tag, auto converter) -> rtl::TDateTime {
      const std::string texto = LerTextoRespostaNFSe(Leitor, tag);
      if (texto.empty()) return 0;
      return leitura::ConversaoDaLeitura(Leitor, tag, texto, [&] { return converter(texto, formato); });
    };
    InfRec.DataRecebimento =
        momento("data_nfse", [](const std::string& t, const rtl::TFormatSettings& f) { return rtl::StrToDate(t, f); }) +
        momento("hora_nfse", [](const std::string& t, const rtl::TFormatSettings& f) { return rtl::StrToTime(t, f); });
    const std::string numero = LerTextoRespostaNFSe(Leitor, "numero_nfse");
    TChaveNFeRPS& chave = InfRec.ListaChaveNFeRPS.New()->ChaveNFeRPS;
    chave.Numero = numero;
    chave.CodigoVerificacao = InfRec.Protocolo;
    chave.SerieRPS = LerTextoRespostaNFSe(Leitor, "serie_nfse");
    chave.NumeroRPS = numero;
    chave.Link = LerTextoRespostaNFSe(Leitor, "link_nfse");
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretEnvLote::LerXML_proGeisWeb() {
  try {
    // The inner search finds the group itself, from its own start tag.
    if (ExtrairGrupoRespostaNFSe(Leitor, 1, "EnviaLoteRpsResposta") &&
        ExtrairGrupoRespostaNFSe(Leitor, 2, "EnviaLoteRpsResposta")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 3, "Msg", i); ++i) {
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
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

bool TretEnvLote::LerXML_proGiap() {
  // An error here ends the reader with false in LerXml, like every other reader.
  if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "nfeResposta")) return false;
  bool resultado = false;
  for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 2, "notaFiscal", i); ++i) {
    resultado = LerTextoRespostaNFSe(Leitor, "statusEmissao") == "200";
    InfRec.Sucesso = resultado ? "True" : "False";
    if (resultado) {
      // Giap's batch has no protocol: "200" is the status of the note, which its own keys identify.
      InfRec.DataRecebimento = rtl::Now();
      TChaveNFeRPS& chave = InfRec.ListaChaveNFeRPS.New()->ChaveNFeRPS;
      chave.CodigoVerificacao = LerTextoRespostaNFSe(Leitor, "codigoVerificacao");
      chave.Numero = LerTextoRespostaNFSe(Leitor, "numeroNota");
      chave.NumeroRPS = LerTextoRespostaNFSe(Leitor, "numeroRps");
      chave.Link = LerTextoRespostaNFSe(Leitor, "link");
    } else {
      std::string codigo, mensagem, correcao;
      const bool atributos = MensagemGiapRespostaNFSe(Leitor.Grupo, codigo, mensagem, correcao) &&
                             !(codigo.empty() && mensagem.empty() && correcao.empty());
      if (!atributos) {
        // The refusal told as the text of "messages" (no code and message attributes): the
        // status is its code, so a refused note always says why.
        codigo = LerTextoRespostaNFSe(Leitor, "statusEmissao");
        mensagem = LerTextoRespostaNFSe(Leitor, "messages");
        correcao.clear();
      }
      if (!codigo.empty() || !mensagem.empty()) {
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
        item->Codigo = codigo;
        item->Mensagem = mensagem;
        item->Correcao = correcao;
      }
    }
  }
  return resultado;
}

bool TretEnvLote::LerXML_proSigIss() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "GerarNotaResponse")) return true;
    // The type attributes of the reply's elements taken out before reading.
    std::string limpa = Leitor.Arquivo;
    for (std::string_view atributo : {std::string_view(" xsi:type=\"xsd:int\""), std::string_view(" xsi:type=\"xsd:string\"")})
      for (size_t p = limpa.find(atributo); p != std::string::npos; p = limpa.find(atributo, p)) limpa.erase(p, atributo.size());
    dfe::TLeitor leitor;
    leitor.Arquivo = limpa;
    leitor.Grupo = limpa;
    InfRec.Sucesso = LerTextoRespostaNFSe(leitor, "Resultado");
    const bool aceito = InfRec.Sucesso == "1";
    if (aceito) {
      InfRec.DataRecebimento = rtl::Now();
      InfRec.Protocolo = LerTextoRespostaNFSe(leitor, "Nota");
    }
    if (ExtrairGrupoRespostaNFSe(leitor, 1, "DescricaoErros")) {
      for (int i = 1; ExtrairGrupoRespostaNFSe(leitor, 1, "DescricaoErros", i); ++i) {
        TMsgRetornoEnvCollectionItem* item = InfRec.MsgRetorno.New();
        item->Codigo = LerTextoRespostaNFSe(leitor, "id");
        item->Mensagem = LerTextoRespostaNFSe(leitor, aceito ? "DescricaoProcesso" : "DescricaoErro");
      }
    }
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

}  // namespace orvo::nfse_legacy
