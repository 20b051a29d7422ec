// mdfe/xml/mdfe_xml_writer.h — the writer of one MDF-e in the official XML layout (1.00 and
// 3.00): the MDFe element with infMDFe, the QR-code supplement and the enveloped signature,
// inside mdfeProc with the protocol when the document has been authorised.
//
// Every field goes through GerarCampo of the writer base, which checks it against the layout;
// findings become alert texts in ListaDeAlertas and never stop the writer. Writing changes the
// document in four places only: infMDFe.Id, Ide.cDV and Ide.cMDF (from the access key) and
// signature.URI (when the signature is written). A second write thus keeps the random numeric
// code the first one drew.
//
// The frame (key, root, infMDFe with ide and emit, infMDFeSupl, Signature, protMDFe) is in
// mdfe_xml_writer.cpp; the group of the transport mode inside infModal (rodo, aereo, aquav,
// ferrov) in mdfe_xml_writer_modais.cpp; infDoc with the documents carried and their cargo
// units, and seg, prodPred, tot, lacres, autXML, infAdic and infRespTec in
// mdfe_xml_writer_documentos.cpp.
//
// The technical responsible's security code (CSRT) is a secret: only its hash is written, and
// it never reaches an alert text.
#pragma once
#include <memory>
#include <string>

#include "dfe/xml/xml_writer.h"
#include "mdfe/model/mdfe_classes.h"

namespace orvo::mdfe {

using dfe::TOrvoTagAssinatura;
using dfe::TOrvoTipoCampo;

class TMDFeXmlWriterOptions : public dfe::TOrvoXmlWriterOptions {
 public:
  // The issuer's street number of one or two digits left-padded with zeros to three.
  bool AjustarTagNro = false;
  // The issuer's address gets the city code from the city name, or the name and state from the
  // code, through the shared municipality table, whose cache file is in PathArquivoMunicipios
  // (the program folder when empty). The document itself is not changed.
  bool NormatizarMunicipios = false;
  std::string PathArquivoMunicipios;
  TOrvoTagAssinatura GerarTagAssinatura = TOrvoTagAssinatura::taSomenteSeAssinada;
  // The state registrations are checked, with an alert each.
  bool ValidarInscricoes = false;
};

class TMDFeXmlWriter : public dfe::TOrvoXmlWriter {
 public:
  // The writer keeps the document (not owned) and changes it while writing.
  explicit TMDFeXmlWriter(TMDFe& AOwner);
  ~TMDFeXmlWriter() override;

  TMDFeXmlWriterOptions& Opcoes();
  TMDFe& MDFe() { return FMDFe; }
  // The layout variant of the last write: ve300 for a version of exactly 3.00, else ve100.
  TVersaoMDFe VersaoDF = TVersaoMDFe::ve100;
  // The technical responsible's code and its identifier (0 and empty: none).
  int IdCSRT = 0;
  std::string CSRT;

  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // Builds the whole document into Document(); the alert list holds the findings. Raises only
  // when Ide.modelo is not a number (EConvertError) or, with NormatizarMunicipios, when the
  // municipality table fails (EOrvoDFeException).
  bool GerarXml() override;
  // The digits of infMDFe.Id followed by "-MDFe.xml".
  std::string ObterNomeArquivo() override;

 private:
  using TNode = std::unique_ptr<dfe::TOrvoXmlNode>;

  TNode GerarInfMDFe();
  void GerarInfMDFeSupl(dfe::TOrvoXmlNode& MDFeNode);
  bool EscreverAssinatura();
  // The groups after infMDFe: the supplement and the signature in MDFeNode, the protocol in the
  // processed wrapper.
  void GerarGruposAposOAssinado(dfe::TOrvoXmlNode& MDFeNode) override;
  bool DocumentoProcessado() const override;
  TNode GerarProtMDFe();
  TNode GerarIde();
  TNode GerarInfModal();
  TNode GerarEmit();
  TNode GerarEnderEmit();

  // Road mode, its vehicles and the freight-registry group.
  TNode GerarRodo();
  TNode GerarInfANTT();
  TNode GerarValePed();
  TNode GerarVeicTracao();
  TNode GerarVeicReboque(const TveicReboqueCollectionItem& reboque);
  TNode GerarProp(const Tprop& prop);
  TNode GerarInfContratante(const TinfContratanteCollectionItem& contratante);
  TNode GerarInfPag(const TinfPagCollectionItem& pag);
  TNode GerarInfBanc(const TinfBanc& banc);
  // Air, waterway and rail modes.
  TNode GerarAereo();
  TNode GerarAquav();
  TNode GerarFerrov();

  // Documents carried, per unloading municipality, and their cargo units.
  TNode GerarInfDoc();
  TNode GerarInfMunDescarga(const TinfMunDescargaCollectionItem& mun);
  TNode GerarInfCTe(const TinfCTeCollectionItem& cte);
  TNode GerarInfCT(const TinfCTCollectionItem& ct);
  TNode GerarInfNFe(const TinfNFeCollectionItem& nfe);
  TNode GerarInfNF(const TinfNFCollectionItem& nf);
  TNode GerarInfMDFeTransp(const TinfMDFeTranspCollectionItem& mdfeTransp);
  void GerarInfUnidTransp(dfe::TOrvoXmlNode& pai, const TinfUnidTranspCTeCollection& unidades);
  void GerarPeri(dfe::TOrvoXmlNode& pai, const TPeriCTeCollection& peri);
  // A key of a document carried: its digits, and an alert when the check digit is wrong.
  TNode GerarChave(const char* TAG, const std::string& chave, const char* Descricao);

  // Insurance, predominant product, totals and the closing groups.
  void GerarSeg(dfe::TOrvoXmlNode& infMDFe);
  TNode GerarProdPred();
  TNode GerarInfLocal(const char* TAG, const TinfLocal& local);
  TNode GerarTot();
  void GerarLacres(dfe::TOrvoXmlNode& infMDFe);
  void GerarAutXML(dfe::TOrvoXmlNode& infMDFe);
  TNode GerarInfAdic();
  TNode GerarInfRespTec();

  // The issuer's city code, city name and state as written.
  struct TMunicipioUF {
    int cMun = 0;
    std::string xMun;
    std::string UF;
  };
  TMunicipioUF AjustarMunicipioUF(int cMun, const std::string& xMun, const std::string& UF);
  // "Número de ocorrências maior que o máximo permitido - Máximo N" when the list is longer.
  void AlertarOcorrencias(int quantidade, int maximo, const char* ID, const char* TAG);
  // The version as written in versao attributes ("3.00").
  std::string TextoVersao() const;
  // A date-time of the document: with the zone of the issuer's state at 3.00, without at 1.00;
  // the value itself is never converted.
  // The date-time with the zone it was read with, else the zone of the issuer's state (by the
  // time-zone setting) on that date; layouts before 3.00 write no zone.
  std::string DataHoraDoDocumento(TDateTime dataHora, const std::string& fuso) const;
  std::string SiglaUF() const;

  TMDFe& FMDFe;
  std::string FChave;  // the access key of the last write
  int FModelo = 0;     // Ide.modelo as a number
};

}  // namespace orvo::mdfe
