// nfse/providers/tinus/nfse_provider_tinus203.h — the Tinus provider on ABRASF 2.03, its RPS writer,
// its reader and its web-service client.
//
// The RPS is the ABRASF 2.0x one with a reduced declaration group (RPS, competence, service,
// provider, taker, intermediary, construction work, special regime, Simples Nacional, fiscal
// incentive, the Simples Nacional assessment regime and the IBS/CBS group), a values group of its
// own (the PIS/COFINS base, rates, retention kind and CST among them) and, when the note names a
// place where IBS/CBS is due, the NFS-e IBS/CBS group after the declaration. The replies carry the
// NFS-e in the national-standard layout ("infNFSe", "DPS"), read by the national reader. The
// cancellation carries the national data environment's key, motive code and motive.
//
// The client speaks SOAP 1.1: the message itself is the Body's child (no wrapper, no escaping, no
// header); the SOAP action is the ABRASF 2.0x service base + "/WSNFSE203.Service2.nfseSOAP." + the
// message name; "xmlns:nfse" is declared on the envelope except for the asynchronous batch; the
// answer is under "outputXML".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

class TNFSeW_Tinus203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // The family's options, then Tinus's: its declaration holds the RPS, the competence, the
  // groups, the special regime, Simples and incentive, then "regApTribSN" and the IBS/CBS group
  // when the note has its data.
  void AjustarOpcoesGravacao() override;
  bool GerarXml() override;
  TNode GravarValores() override;
};

// The national reader; an RPS INI then has its NFS-e IBS/CBS section read into infNFSe.IBSCBS
// (an NFS-e INI is read exactly as the national reader reads it).
void AjustarLeituraTinus203(TNFSeR_PadraoNacional& ALeitor);

// The reader by its name: the national one with the edit above (the provider makes it so).
class TNFSeR_Tinus203 : public TNFSeR_PadraoNacional {
 public:
  explicit TNFSeR_Tinus203(IOrvoNFSeXProvider& AOwner) : TNFSeR_PadraoNacional(AOwner) { AjustarLeituraTinus203(*this); }
};

// The client's table (the message itself, unchanged: no operation element around it) and its
// request elements' declaration.
const TTabelaCliente& TabelaTinus203(TOrvoNFSeX& AOwner);
std::string DeclaracaoTinus203(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceTinus203 = TClienteDaTabela<&TabelaTinus203, &DeclaracaoTinus203>;

class TOrvoNFSeProviderTinus203
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Tinus203,
                                TLeitorAjustado<TNFSeR_PadraoNacional, &AjustarLeituraTinus203>,
                                TOrvoNFSeXWebserviceTinus203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The NFS-e of a synchronous or single send, each "CompNfse" a summary: the digits of the
  // "infNFSe" Id as verification code and key, the note found by its RPS ("nDPS") else by its
  // number.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The NFS-e of the batch query, each "CompNfse" the national standard's NFS-e as the send's
  // reply carries it: summarised, kept in the note of its RPS ("nDPS"), else of its number.
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // The NFS-e of the query by RPS, under "ListaNfse" or right under the root; the "Nfse" element
  // stored.
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // A 2.03 note is the national standard's NFS-e: its cancellation names the note's access key
  // ("ADNChave"), and one without it is "X118" with nothing built, never an empty key.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The layout's cancellation with "ADNChave", "ADNCodMotivo" and "ADNMotivo" after
  // "CodigoCancelamento", escaped (the table of the .cpp).
  void AjustarPedido(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
};

}  // namespace orvo::nfse
