// nfe/xml/nfe_xml_reader.h — fills a TNFe from the XML of an NF-e or NFC-e: the bare document
// (root NFe, or any root holding infNFe) or the processed file (root nfeProc or procNFe) with
// its authorisation protocol.
//
// Reading is lenient about what is missing: within a group that is present every element the
// reader knows is assigned (a missing or empty one gives the empty text, 0, the null date or the
// code its table gives for no text), and nothing is validated. The frame errors, and a number,
// date, time or code field holding text that is not one of its type or table raise; what was
// read before the failure stays in the model.
//
// The model is not cleared first: reading into a TNFe overwrites its groups and appends to
// most of its lists (items, referenced documents, authorised parties...), while some lists
// (payments, volumes, trailers, instalments, observations...) are emptied before they are read.
//
// The text goes to the XML parser as its UTF-8 bytes; dates and times are read as the
// wall-clock time written, the zone offset dropped.
#pragma once
#include <string>
#include <string_view>

#include "dfe/xml/xml_reader.h"

namespace orvo::nfe {

class TNFe;
struct TDetCollectionItem;
struct TProd;
struct TImposto;
struct TICMS;
struct TIBSCBS;
struct TgIS;
struct TTotal;
struct TTransp;
struct TLocal;
struct TEndereco;

class TNFeXmlReader : public dfe::TOrvoXmlReader {
 public:
  explicit TNFeXmlReader(TNFe* AOwner);

  TNFe* NFe;  // not owned

  // Reads Arquivo into NFe; true, or an exception (see the header comment).
  bool LerXml() override;

 private:
  using TNode = const dfe::TOrvoXmlNode*;

  // Frame
  void LerProtNFe(TNode ANode);
  // Whether the processed file carries, after its protocol, the registered cancellation of this
  // document (retEvento of type 110111 with status 135 or 155 naming its key).
  bool CancelamentoNoArquivo(TNode AProcessado);
  void LerInfNFe(TNode ANode);
  void LerInfNFeSupl(TNode ANode);
  void LerInfPAA(TNode ANode);

  // Identification, references and parties
  void LerIde(TNode ANode);
  void LerNFref(TNode ANode);
  void LerGCompraGov(TNode ANode);
  void LerGPagAntecipado(TNode ANode);
  void LerEmit(TNode ANode);
  void LerEnderEmit(TNode ANode);
  void LerAvulsa(TNode ANode);
  void LerDest(TNode ANode);
  void LerEnderDest(TNode ANode);
  void LerRetirada(TNode ANode);
  void LerEntrega(TNode ANode);
  void LerAgropecuario(TNode ANode);
  void LerEndereco(TNode ANode, TEndereco& Endereco);
  void LerLocal(TNode ANode, TLocal& Local);

  // Items and product details
  void LerDet(TNode ANode);
  void LerProd(TNode ANode, TProd& Prod);
  void LerDI(TNode ANode, TProd& Prod);
  void LerDetExport(TNode ANode, TProd& Prod);
  void LerRastro(TNode ANode, TProd& Prod);
  void LerVeicProd(TNode ANode, TProd& Prod);
  void LerMed(TNode ANode, TProd& Prod);
  void LerArma(TNode ANode, TProd& Prod);
  void LerComb(TNode ANode, TProd& Prod);
  void LerObsItem(TNode ANode, TDetCollectionItem& Item);
  void LerDFeReferenciado(TNode ANode, TDetCollectionItem& Item);

  // Item taxes
  void LerImposto(TNode ANode, TDetCollectionItem* Item);
  void LerGrupoICMS(TNode ANode, TICMS& ICMS);
  void LerIS(TNode ANode, TgIS& IS);
  void LerIBSCBS(TNode ANode, TIBSCBS& IBSCBS);

  // Totals
  void LerTotal(TNode ANode);
  void LerISTot(TNode ANode, TTotal& Total);
  void LerIBSCBSTot(TNode ANode, TTotal& Total);

  // Transport, billing, payment and closing groups
  void LerTransp(TNode ANode);
  void LerVol(TNode ANode, TTransp& Transp);
  void LerCobrPag(TNode ANode);
  void LerInfAdic(TNode ANode);
  void LerInfIntermed(TNode ANode);
  void LerExporta(TNode ANode);
  void LerCompra(TNode ANode);
  void LerCana(TNode ANode);
  void LerInfRespTec(TNode ANode);

  // The contents of the child named exactly `Nome` of a group, by kind (null group or
  // missing child: the empty value).
  static TNode Filho(TNode ANode, std::string_view Nome);
  static TNode FilhoAnyNs(TNode ANode, std::string_view Nome);
  std::string Texto(TNode ANode, std::string_view Nome);
  // A name that may still hold character references after parsing: decoded once more.
  std::string Nome(TNode ANode, std::string_view Nome);
  // Numbers, dates and times: a field whose text is not a value of its type raises
  // EOrvoNFeException naming the group, the field and the text.
  int Inteiro(TNode ANode, std::string_view Nome);
  // A postal code: an integer, or its eight digits written with the dash ("01001-000").
  int Cep(TNode ANode, std::string_view Nome);
  double Decimal(TNode ANode, std::string_view Nome);
  rtl::TDateTime Data(TNode ANode, std::string_view Nome);
  // The zone offset that closes a date-time field ("-03:00", or "Z"); empty without one.
  std::string Fuso(TNode ANode, std::string_view Nome);
  rtl::TDateTime Hora(TNode ANode, std::string_view Nome);
  double Versao() const;
  // A code through its table's converter (`bool& ok, text`): an empty or missing field gives
  // what the converter gives for no text; a text the table lacks raises EOrvoNFeException
  // naming the group, the field and the text.
  template <class TConversor>
  auto Codigo(TNode ANode, std::string_view Nome, TConversor&& Converter) {
    bool ok = false;
    const std::string texto = Texto(ANode, Nome);
    auto valor = Converter(ok, texto);
    if (!ok && !texto.empty()) CampoInvalido(ANode, Nome, Filho(ANode, Nome));
    return valor;
  }
  // The same readers over a field already found (`ACampo`, which may be null) of the group.
  [[noreturn]] static void CampoInvalido(TNode ANode, std::string_view Nome, TNode ACampo);
  static int InteiroDoCampo(TNode ANode, std::string_view Nome, TNode ACampo);
  double DecimalDoCampo(TNode ANode, std::string_view Nome, TNode ACampo, dfe::TOrvoTipoCampo Tipo);
};

}  // namespace orvo::nfe
