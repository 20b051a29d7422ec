// cte/xml/cte_xml_reader.h — fills a TCTe from the XML of a CT-e, CT-e OS, GTV-e or simplified
// CT-e: the document alone (any root holding infCte) or the processed file (root cteProc,
// cteOSProc, cteSimpProc or GTVeProc) with its authorisation protocol, read only when it names
// the document's key, and the cancellation the file may carry.
// The kind of document is told by ide (tpCTe, then the model), never by the root.
//
// Elements are found by their local name whatever their namespace prefix, except in the
// groups read by their exact name (gCompraGov, IBSCBS, pgtoVinc). A group that is absent leaves
// its part of the model as it was; inside a group that is present every element the reader
// knows is assigned, an absent or empty one giving the empty text, 0 or no date (a few codes are kept
// when absent: retira, indIEToma, indAlteraToma, tpNav). Lists are emptied before they are read,
// so reading the same document twice gives the same lists. The model is never cleared as a
// whole.
//
// A number, date, time or code field holding text that is not a value of its type, or a code its
// CT-e table lacks, raises EOrvoCTeException "Campo <group/tag> com conteúdo inválido: "<text>""
// (CFOP, mod and serie of ide raise so when empty too); an empty or absent one gives 0, no date
// or what its table gives for no text. The shared codes of the fiscal core raise EOrvoException
// "Valor string inválido para <type>: <code>"; the nPag of a payment and a cUnid outside
// "00".."05" raise rtl::EConvertError. Date-times keep the wall-clock time written; the zone
// offset is dropped without converting. What was read before an exception stays in the model.
//
// The text goes to the XML parser as its UTF-8 bytes, through the one safe parser set-up (no
// DTD, no entity, no network).
//
// The group readers are private members, one source file per family of groups:
//   cte_xml_reader.cpp             frame, protocol, dispatch by kind, closing groups, helpers
//   cte_xml_reader_ide.cpp         ide, gCompraGov, compl, emit, the parties and addresses
//   cte_xml_reader_impostos.cpp    vPrest, imp (ICMS, ICMSUFFim, infTribFed, IBSCBS), pgtoVinc,
//                                  total, cobr, infCteSub
//   cte_xml_reader_documentos.cpp  infCTeNorm, cargo, carried and previous documents, units,
//                                  infCteComp, infCteAnu
//   cte_xml_reader_modais.cpp      the group of each transport mode
//   cte_xml_reader_gtve.cpp        GTV-e places and values, the simplified CT-e's det
#pragma once
#include <string>
#include <string_view>

#include "cte/cte_exceptions.h"
#include "cte/model/cte_classes.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/xml_reader.h"

namespace orvo::cte {

class TCTeXmlReader : public dfe::TOrvoXmlReader {
 public:
  explicit TCTeXmlReader(TCTe* AOwner);

  TCTe* CTe;  // not owned

  // Reads Arquivo into CTe; true, or an exception (see the header comment).
  bool LerXml() override;

 private:
  using TNode = const dfe::TOrvoXmlNode*;

  // ---- Frame and closing groups ----------------------------------------------------------
  void LerProtCTe(TNode ANode);
  // Whether the processed file carries the registered cancellation of this document: a reply
  // to event 110111 with status 135 or 155 naming its key, beside the protocol or in procCancCTe.
  bool CancelamentoNoArquivo(TNode AProcessado);
  void LerInfCte(TNode ANode);
  void LerAutXML(TNode infCte);
  void LerInfRespTec(TNode ANode);
  void LerInfCTeSupl(TNode ANode);

  // ---- Identification, complement, issuer and parties --------------------------------------
  void LerIde(TNode ANode);
  void LerTomadores(TNode ide);
  void LerGCompraGov(TNode ANode);
  void LerCompl(TNode ANode);
  void LerEntrega(TNode ANode);
  void LerObsCont(TNode grupo, std::string_view nome, TObsContCollection& lista);
  void LerEmit(TNode ANode);
  void LerRem(TNode ANode);
  void LerExped(TNode ANode);
  void LerReceb(TNode ANode);
  void LerDest(TNode ANode);
  void LerToma(TNode ANode);
  void LerEndereco(TNode ANode, TEndereco& ender);
  void LerEnderEmit(TNode ANode, TEnderEmit& ender);

  // ---- Values, taxes, payments and billing ---------------------------------------------------
  void LerVPrest(TNode ANode);
  void LerComp(TNode pai, TCompCollection& lista);
  void LerImp(TNode ANode);
  void LerICMS(TNode ANode);
  void LerIBSCBS(TNode ANode, TIBSCBS& IBSCBS);
  void LerPgtoVinc(TNode ANode);
  void LerTotal(TNode ANode);
  void LerCobr(TNode ANode, TCobr& cobr);
  void LerInfCteSub(TNode ANode, TInfCteSub& sub);

  // ---- Contents, documents carried and previous documents ------------------------------------
  void LerInfCTeNorm(TNode ANode);
  void LerInfCarga(TNode ANode, TInfCarga& carga);
  void LerInfDoc(TNode ANode);
  void LerInfNFe(TNode pai, TInfNFeCollection& lista);
  void LerUnidades(TNode documento, TinfUnidTranspCollection& transp, TinfUnidCargaCollection& carga);
  void LerInfUnidCarga(TNode pai, TinfUnidCargaCollection& lista);
  void LerDocAnt(TNode ANode);
  void LerInfCteComp(TNode infCte);
  void LerInfCteAnu(TNode ANode);

  // ---- Transport modes ------------------------------------------------------------------------
  void LerRodo(TNode ANode, TRodo& rodo);
  void LerRodoOS(TNode ANode);
  void LerAereo(TNode ANode, TAereo& aereo);
  void LerAquav(TNode ANode, TAquav& aquav);
  void LerFerrov(TNode ANode);
  void LerDuto(TNode ANode);
  void LerMultimodal(TNode ANode);

  // ---- GTV-e and simplified CT-e ----------------------------------------------------------------
  void LerDetGTV(TNode ANode);
  void LerDet(TNode infCte);
  void LerInfModalSimp(TNode ANode);

  // ---- Field helpers: the child `nome` of a group (by local name, or by the whole name when
  // `exato`), read by kind; a null group or an absent child gives the empty value. ---------------
  static TNode Filho(TNode ANode, std::string_view nome, bool exato = false);
  static dfe::TOrvoXmlNodeArray Filhos(TNode ANode, std::string_view nome, bool exato = false);
  std::string Texto(TNode ANode, std::string_view nome, bool exato = false);
  int Inteiro(TNode ANode, std::string_view nome);
  // The trimmed text read whole as an integer: an empty or absent field raises too.
  int TextoInteiro(TNode ANode, std::string_view nome);
  double Decimal(TNode ANode, std::string_view nome, bool exato = false);
  TDateTime Data(TNode ANode, std::string_view nome);
  TDateTime DataHora(TNode ANode, std::string_view nome);
  // The zone offset that closes a date-time field ("-03:00"); empty without one.
  std::string Fuso(TNode ANode, std::string_view nome);
  TDateTime Hora(TNode ANode, std::string_view nome);
  // A code through its table's converter (`bool& ok, text`): an empty or absent field gives what
  // the converter gives for no text; a text the table lacks raises (see the header comment).
  template <class F>
  auto Codigo(F converter, TNode ANode, std::string_view nome) {
    TNode campo = Filho(ANode, nome);
    return Campos::Codigo(ANode, nome, campo, Texto(ANode, nome), converter);
  }
  // The same over a field already found and its text.
  template <class F>
  static auto CodigoDoCampo(F converter, TNode ANode, std::string_view nome, TNode campo, const std::string& texto) {
    return Campos::Codigo(ANode, nome, campo, texto, converter);
  }
  using Campos = dfe::TCamposEstritos<EOrvoCTeException>;
};

}  // namespace orvo::cte
