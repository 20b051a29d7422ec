// nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta.h — the situation of a sent batch: its
// number, the situation code the batch-situation service polls on, and the messages.
//
// Situation codes written: "1" to "4" as the provider's layout numbers them ("2" means still
// processing for ABRASF; Infisc and São Paulo are translated into the ABRASF codes), or "Erro".
// One reader per reply, as the batch receipt's; LerXml never throws.
#pragma once
#include <string>
#include <vector>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

struct TMsgRetornoSitCollectionItem {
  std::string Codigo;
  std::string Mensagem;
  std::string Correcao;
  TMsgRetornoIdentificacaoRps IdentificacaoRps;  // trRPS at start
  TChaveNFeRPS ChaveNFeRPS;
  std::string chvAcessoNFSe;  // the NFS-e access key the message is about
  std::string sit;            // the provider's situation code the message came with
};

// Owning list; assigning one copies the items (no item has two owners).
using TMsgRetornoSitCollection = TColecaoNFSe<TMsgRetornoSitCollectionItem>;

// A note the situation names by its access key, with its own situation code as the reply gave it
// (Infisc's "NFSe" groups).
struct TNotaSitLote {
  std::string chvAcessoNFSe;
  std::string sit;
};

struct TInfSit {
  std::string NumeroLote;
  std::string Situacao;
  std::string Sucesso;  // CONAM's and São Paulo's success mark
  TMsgRetornoSitCollection MsgRetorno;
  TInformacoesLote InformacoesLote;  // São Paulo's layout only
  std::vector<TNotaSitLote> Notas;   // Infisc's layout only
};

class TretSitLote {
 public:
  dfe::TLeitor Leitor;
  TInfSit InfSit;
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), empty when it read it whole.
  std::string Falha;

  // Cleans the reply and runs the reader of the provider's layout; its result. SOAP faults are
  // read by the ABRASF reader only. Nothing is thrown.
  bool LerXml();

  bool LerXml_ABRASF();
  bool LerXML_proAssessorPublico();
  bool LerXml_proCONAM();
  bool LerXML_proEquiplano();
  bool LerXML_proInfisc();  // also proInfiscv11
  bool LerXML_proEL();
  bool LerXml_proSP();  // also proNotaBlu
  // These providers' situation replies are not read: nothing is set and the result is false.
  bool LerXml_proISSDSF();
  bool LerXml_proNFSeBrasil();
  bool LerXML_proSiat();
};

// Why a situation reply is none of the batch asked for by `ALote` and `AProtocolo`: it names
// another batch ("A resposta é sobre o lote 99, não o lote 22 consultado"), or, on the layouts
// whose situation names the batch by its protocol (Infisc's, CONAM's), another protocol. Empty
// when it is that batch's, or when the reply or the question names none to compare.
std::string SituacaoDeOutroLoteNFSe(const TInfSit& ASit, TnfseProvedor AProvedor, const std::string& ALote,
                                    const std::string& AProtocolo);

}  // namespace orvo::nfse_legacy
