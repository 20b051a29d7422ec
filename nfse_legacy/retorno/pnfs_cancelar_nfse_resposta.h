// nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.h — the answer to an NFS-e cancellation: when
// it was cancelled, the provider's success mark, the confirmation and protocol, the request it
// confirms, the messages and, for some providers, the notes cancelled.
//
// The cancellation service counts a cancellation as done when DataHora is after 0, or Sucesso is
// "S", or Sucesso is "true" in any letter case; the readers translate each layout's own marks
// into those. One reader per reply: set Leitor.Arquivo, Provedor and VersaoXML, call LerXml
// once, read InfCanc. LerXml never throws.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

struct TMsgRetornoCancCollectionItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
  TMsgRetornoIdentificacaoRps IdentificacaoRps;  // trRPS at start
  TChaveNFeRPS ChaveNFeRPS;
};

struct TNotasCanceladasCollectionItem {
  std::string NumeroNota;
  std::string CodigoVerficacao;  // spelled as the reply records have always spelled it
  std::string InscricaoMunicipalPrestador;
};

// Owning lists; assigning one copies the items, so no item has two owners.
using TMsgRetornoCancCollection = TColecaoNFSe<TMsgRetornoCancCollectionItem>;
using TNotasCanceladasCollection = TColecaoNFSe<TNotasCanceladasCollectionItem>;

struct TInfCanc {
  TPedidoCancelamento Pedido;  // the request the reply confirms
  rtl::TDateTime DataHora = 0;  // when the note was cancelled; 0 when the reply gives none
  std::string Confirmacao;      // the Id of the confirmation element
  std::string Sucesso;          // the provider's success mark as the layout gives it
  std::string Protocolo;
  std::string MsgCanc;  // a cancellation message that is no list item
  TMsgRetornoCancCollection MsgRetorno;
  TNotasCanceladasCollection NotasCanceladas;
  TInformacoesLote InformacoesLote;  // São Paulo's layout only
};

class TretCancNFSe {
 public:
  dfe::TLeitor Leitor;
  TInfCanc InfCanc;
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), or why a reply read whole
  // confirms nothing and says nothing either; empty otherwise.
  std::string Falha;
  std::string VersaoXML;  // the layout version; no reader depends on it
  // The number of the note the request cancels. The layouts whose reply has no success mark
  // (SMARAPD, Assessor Público) confirm a cancellation only by returning that note cancelled.
  std::string NumeroNFSe;
  // The access key of each note the request cancels, beside that note's number (Infisc's layout
  // names each note by its key, and one request may carry several; its reply confirms one of them).
  struct TNotaDaChave {
    std::string Chave;
    std::string Numero;
  };
  std::vector<TNotaDaChave> ChavesNFSe;

  // Cleans the reply and runs the reader of the provider's layout; its result. A reader stopped
  // by an error gives false and keeps what it had read; nothing is thrown.
  bool LerXml();

  // ABRASF, with the branches of the providers that deviate from it, then the SOAP faults.
  bool LerXml_ABRASF();

  bool LerXml_proISSDSF();  // also proCTA
  bool LerXml_proSiat();
  bool LerXML_proEquiplano();
  bool LerXml_proInfisc();  // also proInfiscv11
  bool LerXml_proEL();
  bool LerXML_proEGoverneISS();
  // NFSeBrasil's cancellation reply is not read: nothing is set and the result is false, so the
  // service reports the cancellation as failed.
  bool LerXml_proNFSeBrasil();
  bool LerXml_proCONAM();
  bool LerXml_proGoverna();
  bool LerXml_proSP();  // also proNotaBlu
  bool LerXml_proSMARAPD();
  bool LerXml_proIPM();
  bool LerXml_proGIAP();
  bool LerXml_proAssessorPublico();
  bool LerXml_proSigISS();
  bool LerXml_proGeisWeb();

  // Why a reply read is no confirmation of the note asked for: it names another note (the number
  // of its request's identification, a key Infisc's request did not carry, the notes DSF lists as
  // cancelled), it holds the request it confirms ("InfPedidoCancelamento") without the note's
  // number, or it is Infisc's confirmation naming no key or the key of a note without a number.
  // Empty when it names that note, or names none where its layout carries none; `AConfirmada`
  // (when given) then takes the number of the note of the key Infisc's reply named.
  std::string ConfirmacaoDeOutraNota(std::string* AConfirmada = nullptr) const;

 private:
  bool LerCancelamentoDSF();  // ISSDSF's and Siat's shared layout
  // Why a reply confirms no cancellation of NumeroNFSe: it lacks the note with `situacao`.
  std::string FaltaDaNotaCancelada(std::string_view situacao) const;
  void LerIdentificacaoNfseCanc();  // the four fields of the current IdentificacaoNfse group
  void LerMensagensAbrasfCanc(int nivel);  // each "MensagemRetorno" group at that level
  void LerRamoAbrasfGenerico();
};

}  // namespace orvo::nfse_legacy
