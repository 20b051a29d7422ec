// nfse/providers/ginfes/nfse_w_ginfes.h — the Ginfes RPS writer: the ABRASF 1.00 RPS with every
// element under the prefix "ns4" (the root binds it to the types namespace), the six tax values
// always written, the rate divided by 100 unless the municipality says "NaoDividir100", an empty
// "Tomador" for a note without taker; and Ginfes's own groups: the NBS code and the foreign trade
// after the service, the approximate and federal taxes ("trib") and the tax reform (IBS/CBS) after
// the values, the address of a taker abroad ("EnderecoExterior").
//
// A Simples Nacional issuer has "Aliquota" written also at zero; the choice is made for each note
// written, never carried to the next.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  bool GerarXml() override;
  // The layout's GerarXml clears the document and the alerts; the rate's occurrence, the one
  // option a note changes, is given back after each note.
  bool EscreveNotasSeguidas() const override { return true; }
  // The family's options, then Ginfes's: "Servico" closed by "CodigoNbs" and, with an amount in
  // foreign currency, "comExt"; "Valores" closed by "trib" (with a percentage of the approximate
  // taxes) and the IBS/CBS group (when the note holds any of its data); in "Tomador", "Endereco"
  // for a taker in Brazil (country 1058, or none given), "EnderecoExterior" for one abroad with a
  // street, nothing for one abroad without.
  void AjustarOpcoesGravacao() override;
  // The IBS/CBS "valores" followed by "cLocalidadeIncid", "pRedutor" and "vBC" of the NFS-e's group.
  TNode GravarValoresIBSCBS(const Tvalorestrib& Valores) override;

  // Whether the note holds IBS/CBS data of the DPS (recipient name, property CIB or postal codes,
  // a tax situation).
  static bool TemIBSCBS(const TNFSe& ANota);
  // Whether the last note was written with its groups as text (see below).
  bool EscritaEmTexto() const { return FEscritaEmTexto; }
  // With SomenteTexto, a note none of whose groups is an element comes as its text alone.
  bool TextoEscrito(std::string& AXml) override;

 private:
  // The RPS written with its groups as text (GerarXml, when EscreveEmTexto): the same document
  // and the same alerts as the groups made as elements, in a fraction of the time. The "Rps" and
  // "InfRps" elements stay elements, and so do "Servico" and "Valores" around the IBS/CBS group,
  // written by the family's hooks; every other group and field is markup. A field that cannot be
  // markup has the note written again as a tree.
  bool EscreveEmTexto();
  bool GerarXmlEmTexto();
  // AInfRps null when the note is written without a document (no group of it an element).
  void ServicoEmTexto(dfe::TOrvoXmlNode* AInfRps);
  // The note's whole text, as the document would serialise it, into FTextoDaNota; false when
  // something in the root's or "InfRps"'s tags would need the serialiser's escaping.
  bool MontarTextoDaNota(const std::string& AIdentificador);
  void ValoresEmTexto();
  // Whether the IBS/CBS group holds only what is written as text here: no recipient, property or
  // reimbursement documents (those go as the family's elements).
  bool IBSCBSCabeNoTexto() const;
  void IBSCBSEmTexto();
  void TribEmTexto();
  void PrestadorEmTexto();
  void TomadorEmTexto();
  void EnderecoEmTexto();
  void CpfCnpjEmTexto(std::string_view ACpfCnpj);
  void CnpjEmTexto(std::string_view ACnpj);
  void IntermediarioEmTexto();
  void ConstrucaoCivilEmTexto();
  void RpsEmTexto(std::string_view AGrupo, const TIdentificacaoRps& ARps, std::string_view ADoQue);
  // One field into the text being written; a failure marks the note for the tree.
  void Texto(std::string_view AId, std::string_view ATag, int16_t AMin, int16_t AMax, int32_t AOcorrencia,
             std::string_view AValor, std::string_view ADescricao);
  void Campo(TOrvoTipoCampo ATipo, std::string_view AId, std::string_view ATag, int16_t AMin, int16_t AMax,
             int32_t AOcorrencia, const rtl::Variant& AValor, std::string_view ADescricao);
  void Dinheiro(std::string_view ATag, std::string_view AId, int32_t AOcorrencia, double AValor,
                std::string_view ADescricao);
  void Decimal(std::string_view ATag, int16_t AMax, int32_t AOcorrencia, double AValor, std::string_view ADescricao);
  // The text written so far appended to the element as its markup, and emptied.
  void DescarregarTexto(dfe::TOrvoXmlNode& ANo);

  std::string FTexto;          // the markup being written, its room kept from note to note
  bool FTextoFalhou = false;   // a field of this note could not be markup
  bool FEscritaEmTexto = false;
  std::string FTextoDaNota;    // the last note's text when written without a document
  bool FSemDocumento = false;
};

}  // namespace orvo::nfse
