// nfse/providers/ipm/nfse_w_ipm.h — the IPM RPS: one flat document "nfse" per note, lower-case
// element names, dates "DD/MM/YYYY", decimal commas and municipality codes in the TOM table.
//
// Two versions: 1.00 (TNFSeW_IPM) writes no identifier attribute and no activity code; 1.01
// (TNFSeW_IPM101) puts the RPS number in the root's identifier attribute, writes the activity
// code in each line when the Param "GerarTag" names "codigo_atividade", and ends a normal note
// with its payment terms. Neither carries the recipient of the tax-reform group.
//
// Sizes and missing values only add alerts; the element is written all the same.
#pragma once
#include <span>
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

namespace detail_ipm {
struct CampoIpm;
}

// Whether the note's DPS tax-reform group is written: a recipient name, a property CIB, a
// property CEP or foreign postal code, or a CST of the taxation.
bool GerarGrupoIBSCBSIpm(const TIBSCBSDPS& AIBSCBS);
// IPM's IBS/CBS result group "IBSCBS" (reducer, bases and rates, totals), every value with two
// decimals and always written.
std::unique_ptr<dfe::TOrvoXmlNode> GravarResultadoIBSCBSIpm(TNFSeWClass& AEscritor, const TIBSCBSNfse& AResultado);

class TNFSeW_IPM : public TNFSeWClass {
 public:
  // ALeiaute101: version 1.01's options (see TNFSeW_IPM101) after the layout's.
  explicit TNFSeW_IPM(IOrvoNFSeXProvider& AOwner, bool ALeiaute101 = false)
      : TNFSeWClass(AOwner), FLeiaute101(ALeiaute101) {}
  void AjustarOpcoesGravacao() override;
  bool GerarXml() override;

 protected:
  bool FpGerarID = false;
  int FpNrOcorrTagsTomador = 1;
  int FpNrOcorrCodigoAtividade = -1;
  bool FpNaoGerarGrupoRps = false;
  // Version 1.01 writes the payment terms of a normal note.
  bool FpGerarFormaPagamento = false;

 private:
  const bool FLeiaute101;
  TNode GravarRps();
  TNode GravarNf();
  TNode GravarPisCofins();
  TNode GravarPrestador();
  TNode GravarTomador();
  TNode GravarItens();
  TNode GravarGenericos();
  TNode GravarFormaPagamento();
  // The rows of a table written into ANo, in order (AItem: the line of the "lista" rows).
  void GravarCampos(dfe::TOrvoXmlNode& ANo, std::span<const detail_ipm::CampoIpm> ACampos,
                    const TItemServicoCollectionItem* AItem = nullptr);
  static void Anexar(dfe::TOrvoXmlNode& ANo, TNode AFilho);
  // The alert of a list longer than the layout's ten entries.
  void ConferirMaximo(int AQuantidade, const char* ATag);
};

// Version 1.01: the layout's writer made with its options.
class TNFSeW_IPM101 : public TNFSeW_IPM {
 public:
  explicit TNFSeW_IPM101(IOrvoNFSeXProvider& AOwner) : TNFSeW_IPM(AOwner, true) {}
};

}  // namespace orvo::nfse
