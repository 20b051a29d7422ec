// nfse/providers/fisslex/nfse_provider_fisslex.h — the FISSLex provider (ABRASF 1.00) and its
// client.
//
// Ids named "id"; the batch signed; the RPS carries "OutrasInformacoes" when the note has one.
// Each operation "fiss:WS_<Operation>.Execute" holds one data child: the batch and the
// cancellation escaped, the four queries as the bare content of their message's root (the query
// is checked against its schema in its full form first, then reduced; a query whose root cannot be
// found is refused, nothing sent). "fiss" is declared on the envelope as "FISS-LEX"; the SOAP
// action is "FISS-LEXaction/AWS_<OPERATION>.Execute". The answers of the batch query and of the two
// NFS-e queries come unlocated, under lower-case wrappers, and are read by FISSLex's own readers.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The settings, the writer's options and the client table are the row's (nfse_provider_fisslex.cpp);
// the provider checks and reads the queries its own way.
using TNFSeW_FISSLex = TNFSeW_ABRASFv1;

using TNFSeR_FISSLex = TNFSeR_ABRASFv1;

using TOrvoNFSeXWebserviceFISSLex = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// The content of the root element ARaiz of the message (its start tag found by name, with or
// without a prefix); nothing when the message has no such element.
std::optional<std::string> ConteudoDaRaizFISSLex(const std::string& AMensagem, const std::string& ARaiz);

class TOrvoNFSeProviderFISSLex : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_FISSLex, TNFSeR_FISSLex> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The schema check of the full message, then the four queries reduced to their root's content;
  // a query whose root is missing: "X800", nothing sent.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  // The messages and, in either case, the notes of "Consultarloterpsresposta"/"ListaNfse".
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // The note of "Consultarnfserpsresposta"/"CompNfse", else of "ComplNfse" under the root.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // Every note of "Consultarnfseresposta"/"ListaNfse", kept by its NFS-e number; no summaries.
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
};
extern const TOrvoNFSeProviderFISSLex::TLinha kLinhaFISSLex;

}  // namespace orvo::nfse
