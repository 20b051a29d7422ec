// nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h — the receipt of a sent batch of RPS (batch
// send, test send and synchronous send): batch number, receipt time, protocol, the provider's
// success mark, every message of the reply and the keys of the NFS-e generated.
//
// One reader per reply: put the reply (out of its SOAP envelope) into Leitor.Arquivo, set
// Provedor, call LerXml once, read InfRec. LerXml never throws; the callers decide acceptance
// from the fields read, not from its result.
#pragma once
#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// One message of a reply: an error, an alert or a confirmation.
struct TMsgRetornoEnvCollectionItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
  TMsgRetornoIdentificacaoRps IdentificacaoRps;  // the RPS the message is about (trRPS at start)
  TChaveNFeRPS ChaveNFeRPS;                      // the NFS-e and RPS key it is about
};

// The key of one NFS-e generated for an RPS of the batch.
struct TChaveNFeRPSCollectionItem {
  TChaveNFeRPS ChaveNFeRPS;
};

// Owning lists: New and Add append an item and return it, GetItem and Items raise the list error
// outside 0 to Count - 1; assigning a list (or Assign) fills this one with copies of the other's
// items, so no item ever has two owners.
using TMsgRetornoEnvCollection = TColecaoNFSe<TMsgRetornoEnvCollectionItem>;
using TChaveNFeRPSCollection = TColecaoNFSe<TChaveNFeRPSCollectionItem>;

// What a batch receipt says.
struct TInfRec {
  std::string NumeroLote;
  rtl::TDateTime DataRecebimento = 0;  // 0 when the reply gives none
  std::string Protocolo;               // empty when the batch was not accepted
  std::string Sucesso;                 // the provider's success mark as the layout writes it
  TMsgRetornoEnvCollection MsgRetorno;
  TInformacoesLote InformacoesLote;  // batch statistics (São Paulo's layout only)
  TChaveNFeRPSCollection ListaChaveNFeRPS;
};

class TretEnvLote {
 public:
  dfe::TLeitor Leitor;
  TInfRec InfRec;
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), empty when it read it whole.
  std::string Falha;

  // Cleans the reply, runs the reader of the provider's layout, then adds one message per SOAP
  // fault (for every provider); the layout reader's result. Nothing is thrown: a reader stopped
  // by an error gives false and keeps what it had read.
  bool LerXml();

  // The ABRASF 1.00/2.0x receipt.
  bool LerXml_ABRASF();

  // The receipts of the providers with a layout of their own.
  bool LerXml_proISSDSF();
  bool LerXML_proSiat();
  bool LerXml_proCTA();
  bool LerXml_proSP();  // also proNotaBlu
  bool LerXml_proEquiplano();
  bool LerXml_proEL();
  bool LerXML_proFriburgo();
  bool LerXml_proInfisc();  // also proInfiscv11
  bool LerXML_proAssessorPublica();
  bool LerXml_proNFSeBrasil();
  bool LerXml_proGoverna();
  bool LerXml_proCONAM();
  bool LerXML_proSmarapd();
  bool LerXML_proIPM();
  bool LerXML_proGeisWeb();
  bool LerXML_proGiap();
  bool LerXML_proSigIss();

 private:
  // ISSDSF's, Siat's and CTA's header: the success mark, and with "true" the batch number,
  // protocol and receipt time.
  void LerCabecalhoDSF();
  // Each element `nome` ("Alerta", "Erro") of the current group read by itself.
  void LerEventosDSF(const char* nome, bool erroComoTexto);
  // The batch receipt of ISSDSF and Siat; false when there is no "RetornoEnvioLoteRPS".
  bool LerRetornoDSF();
  // The reader the provider's layout takes; the result of that reader.
  bool LerLayoutDoProvedor();
};

// Why a receipt is none of the batch sent with the number `ALoteEnviado`: it names another batch
// ("A resposta é sobre o lote 99, não o lote 22 enviado: o envio não foi confirmado"). Only the
// layouts whose receipt gives back the number sent are compared (ABRASF's, Equiplano's, EL's,
// Friburgo's, NFSeBrasil's); those whose receipt carries a number the city gives (DSF, Siat, CTA,
// São Paulo, NotaBlu, Infisc, CONAM) or none are not. Empty when the receipt is this batch's or
// names no batch.
std::string ReciboDeOutroLoteNFSe(const TInfRec& ARec, TnfseProvedor AProvedor, const std::string& ALoteEnviado);

}  // namespace orvo::nfse_legacy
