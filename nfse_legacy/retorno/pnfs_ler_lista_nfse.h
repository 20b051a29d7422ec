// nfse_legacy/retorno/pnfs_ler_lista_nfse.h — the NFS-e list reply of the older NFS-e component:
// the replies to generating an NFS-e, to the synchronous send, to the batch, RPS and NFS-e
// queries and to substitution (and, for some providers, to the batch send and cancellation)
// become note items with their batch data, the reply's messages and the few provider replies
// that carry a key, a success mark or a single note.
//
// One reader per reply: put the reply (out of its SOAP envelope) into Leitor.Arquivo, set
// Provedor, TabServicosExt and PathIniCidades, call LerXml once, read ListaNFSe. LerXml never
// throws: an error ends the reading with false and keeps what was read.
#pragma once
#include <functional>
#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// One note of the reply, with the cancellation and substitution records the services fill.
struct TLerListaNFSeCollectionItem {
  TNFSe NFSe;
  TConfirmacaoCancelamento NFSeCancelamento;
  TSubstituicaoNfse NFSeSubstituicao;
};

// One message of the reply: an error, an alert or a confirmation.
struct TMsgRetornoNFSeCollectionItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
  TMsgRetornoIdentificacaoRps IdentificacaoRps;  // never filled by this reader (trRPS at start)
  TChaveNFeRPS ChaveNFeRPS;
};

// Owning lists: New and Add append an item and return it, GetItem raises the list error outside
// 0 to Count - 1; assigning a list (or Assign) fills this one with copies of the other's items,
// so no item ever has two owners.
using TLerListaNFSeCollection = TColecaoNFSe<TLerListaNFSeCollectionItem>;
using TMsgRetornoNFSeCollection = TColecaoNFSe<TMsgRetornoNFSeCollectionItem>;

struct TListaNFSe {
  TLerListaNFSeCollection CompNFSe;
  TMsgRetornoNFSeCollection MsgRetorno;
  std::string Sucesso;
  TChaveNFeRPS ChaveNFeRPS;
};

class TRetornoNFSe {
 public:
  dfe::TLeitor Leitor;
  TListaNFSe ListaNFSe;
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), empty when it read it whole.
  std::string Falha;
  bool TabServicosExt = false;
  std::string Protocolo;  // the reply's protocol ("0" when it gives none)
  std::string Situacao;   // the reply's situation ("4" when it gives none)
  std::string PathIniCidades;
  // The verification code a query by that code asked for (Giap's): the reply's note is the one
  // asked for only when it names that code.
  std::string CodigoVerificacaoPedido;
  // Today's date where a reply is dated "today" (Governa's note, the cancellation query).
  std::function<rtl::TDateTime()> Hoje = [] { return rtl::Date(); };

  // Cleans the reply, reads the batch data and every note, then the message lists and the
  // provider replies in their fixed order. The result is the last step's: the last note read
  // decides, and a provider block may set it again. Never throws.
  bool LerXml();

 private:
  // The batch data of the reply's root group.
  struct TDadosLoteListaNFSe {
    std::string NumeroLote;
    rtl::TDateTime DataRecebimento = 0;
    std::string Protocolo;
    std::string Situacao;
  };

  // The batch receipt date as the notes left it (IPM's note falls back on it).
  rtl::TDateTime FDataRecebimentoLote = 0;

  void LerNotas(bool& Resultado);
  void LerNota(int Nivel, const std::string& GrupoNota, const std::string& Indicador, TDadosLoteListaNFSe& Lote,
               bool& Resultado);
  void LerMensagens(bool& Resultado);
  TMsgRetornoNFSeCollectionItem& NovaMensagem(std::string Codigo, std::string Mensagem, std::string Correcao = {});
  TLerListaNFSeCollectionItem& PrimeiraNota();
};

}  // namespace orvo::nfse_legacy
