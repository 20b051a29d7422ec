// cte/xml/cte_xml_writer.h — the writer of one document of the CT-e family in the official XML
// layout (2.00, 3.00 and 4.00): the CT-e (model 57), the simplified CT-e (model 57 of a
// simplified type), the CT-e OS (model 67) and the GTV-e (model 64), with infCte, the QR-code
// supplement and the enveloped signature, inside the processed wrapper with protCTe when the
// document has been authorised.
//
// Every field goes through GerarCampo of the writer base, which checks it against the layout;
// findings become alert texts in ListaDeAlertas and never stop the writer. Writing changes the
// document: infCTe.Id, ide.cDV and ide.cCT (from the access key), signature.URI (when the
// signature is written) and a country code of 0 in the takers' and parties' addresses, which
// becomes 1058 (Brazil). A second write thus keeps the random numeric code the first one drew.
//
// The group writers are private members, one source file per family of groups:
//   cte_xml_writer.cpp           frame, key, root, signature, protocol, address, IE, municipality
//   cte_xml_writer_ide.cpp       ide, gCompraGov, compl, emit and the takers
//   cte_xml_writer_impostos.cpp  vPrest, imp (ICMS, ICMSUFFim, infTribFed, IBSCBS), cobr,
//                                infCteSub, pgtoVinc, total, autXML, infRespTec
//   cte_xml_writer_partes.cpp    rem, exped, receb, dest, infCTeNorm, infCarga, infCteComp,
//                                infCteAnu
//   cte_xml_writer_documentos.cpp  infDoc with its documents and units, docAnt
//   cte_xml_writer_modais.cpp      infModal and the group of each transport mode
//   cte_xml_writer_gtve.cpp        origem, destino, detGTV (GTV-e) and det (simplified CT-e)
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/model/cte_classes.h"
#include "dfe/xml/xml_writer.h"

namespace orvo::cte {

using dfe::TOrvoTagAssinatura;
using dfe::TOrvoTipoCampo;

inline constexpr const char* kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";

// Detached elements in document order (empty entries for items that give nothing), appended by
// the caller.
using TCTeXmlNodes = std::vector<std::unique_ptr<dfe::TOrvoXmlNode>>;

class TCTeXmlWriterOptions : public dfe::TOrvoXmlWriterOptions {
 public:
  // Street numbers of one or two digits left-padded with zeros to three.
  bool AjustarTagNro = false;
  // Carried with the other families' options; the CT-e has no IPI.
  bool GerarTagIPIparaNaoTributado = true;
  // Addresses get the municipality code from its name, or the name and state from the code,
  // through the shared municipality table, whose cache file is in PathArquivoMunicipios (the
  // program folder when empty). The document itself is not changed.
  bool NormatizarMunicipios = false;
  std::string PathArquivoMunicipios;
  TOrvoTagAssinatura GerarTagAssinatura = TOrvoTagAssinatura::taSomenteSeAssinada;
  // The state registrations and the SUFRAMA registration are checked, with an alert each.
  bool ValidarInscricoes = false;
  // Carried with the other families' options; the CT-e has no service list.
  bool ValidarListaServicos = false;
};

class TCTeXmlWriter : public dfe::TOrvoXmlWriter {
 public:
  // The writer keeps the document (not owned) and changes it while writing.
  explicit TCTeXmlWriter(TCTe& AOwner);
  ~TCTeXmlWriter() override;

  TCTeXmlWriterOptions& Opcoes();
  TCTe& CTe() { return FCTe; }
  // The layout version and the kind of document of the last write.
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;
  TModeloCTe ModeloDF = TModeloCTe::moCTe;
  // Kept for the caller; the writer reads the environment and the emission type from ide.
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  TOrvoTipoEmissao tpEmis = TOrvoTipoEmissao::teNormal;
  // The technical responsible's code and its identifier (0 or empty: none), for infRespTec.
  int IdCSRT = 0;
  std::string CSRT;

  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // Builds the whole document into Document(); the alert list holds the findings. Returns
  // false, always: the result is the document and its alerts.
  bool GerarXml() override;
  // The digits of infCTe.Id followed by "-cte.xml".
  std::string ObterNomeArquivo() override;

 private:
  using TNode = std::unique_ptr<dfe::TOrvoXmlNode>;

  // ---- Frame and shared helpers ---------------------------------------------------------
  TNode GerarInfCte();
  void GerarInfCTeSupl(dfe::TOrvoXmlNode& CTeNode);
  bool EscreverAssinatura();
  // The groups after infCte: the supplement and the signature in CTeNode, the protocol in the
  // processed wrapper.
  void GerarGruposAposOAssinado(dfe::TOrvoXmlNode& CTeNode) override;
  bool DocumentoProcessado() const override;
  TNode GerarProtCTe();
  TNode GerarEndereco(std::string_view tag, const TEndereco& ender);
  TNode GerarIE(const std::string& IE, const std::string& UF);
  // The municipality code, name and state as written for an address.
  struct TMunicipioUF {
    int cMun = 0;
    std::string xMun;
    std::string UF;
  };
  TMunicipioUF NormatizarMunicipio(int cMun, const std::string& xMun, const std::string& UF, int cPais);
  // "Número de ocorrências maior que o máximo permitido - Máximo <limite>" when the list has
  // more than `maximo` items.
  void AlertarOcorrencias(int quantidade, int maximo, std::string_view limite, std::string_view ID,
                          std::string_view TAG, std::string_view Descricao = "");
  // A key of another document as written: its digits.
  static std::string Chave(const std::string& chave);
  // "Conteúdo inválido" for a key (already reduced) that is not empty and not a valid key.
  void ValidarChave(const std::string& chave, std::string_view ID, std::string_view TAG,
                    std::string_view Descricao = "Chave de acesso das NF-e referenciadas");
  // Appends every element of the list in order; empty entries give nothing.
  static void Anexar(dfe::TOrvoXmlNode& pai, TCTeXmlNodes&& filhos);
  // The version as written in versao attributes ("4.00").
  std::string TextoVersao() const;
  // A date-time of the document: with the zone of the issuer's state from 3.00 on, without in
  // 2.00 (19 characters).
  // The date-time with the zone it was read with, else the zone of the issuer's state (by the
  // time-zone setting) on that date; layout 2.00 writes no zone.
  std::string DataHoraDoDocumento(TDateTime dataHora, const std::string& fuso) const;
  // Always with a zone: the one read, else the state's date-time and zone.
  std::string DataHoraComFuso(TDateTime dataHora, const std::string& fuso) const;
  std::string SiglaUF() const;
  // The name every party carries in the homologation environment.
  std::string NomeHomologacao() const;
  // Field values: money as its number, a date-time as a date.
  static rtl::Variant Valor(Currency c) { return c.ToDouble(); }
  static rtl::Variant Data(TDateTime d) { return rtl::Variant::FromDateTime(d); }

  // ---- Identification, complement, issuer and takers -------------------------------------
  TNode GerarIde();
  TCTeXmlNodes GerarInfPercurso();
  TNode GerarGCompraGov(const TgCompraGovReduzido& gCompraGov);
  TNode GerarCompl();
  TNode GerarFluxo();
  TNode GerarEntrega();
  TCTeXmlNodes GerarObsCont(const TObsContCollection& lista, const char* elemento, const char* descricaoLimite);
  TNode GerarEmit();
  TNode GerarEnderEmit();
  TNode GerarToma3();
  TNode GerarToma4();
  TNode GerarToma();

  // ---- Values, taxes and closing groups ---------------------------------------------------
  TNode GerarVPrest();
  TCTeXmlNodes GerarComp(const TCompCollection& comp);
  TNode GerarImp();
  TNode GerarICMS();
  TNode GerarICMSUFFim();
  TNode GerarInfTribFed();
  TNode GerarIBSCBS(const TIBSCBS& IBSCBS);
  TNode GerarGIBSCBS(const TgIBSCBS& g);
  // gIBSUF, gIBSMun and gCBS: rate, optional deferral, refund and reduction, value.
  TNode GerarGrupoIBSCBS(const char* grupo, const char* tagAliquota, const char* IDAliquota,
                         const char* descAliquota, double aliquota, const TgDif& gDif, const TgDevTrib& gDevTrib,
                         const TgRed& gRed, const char* tagValor, const char* IDValor, const char* descValor,
                         double valor);
  TNode GerarGTribRegular(const TgTribRegular& g);
  TNode GerarGTribCompraGov(const TgTribCompraGov& g);
  TNode GerarGEstornoCred(const TgEstornoCred& g);
  TNode GerarCobr(const TCobr& cobr);
  TNode GerarInfCteSub(const TInfCteSub& sub);
  TNode GerarTomaICMS(const TTomaICMS& toma);
  TNode GerarPgtoVinc();
  TNode GerarTotal();
  TCTeXmlNodes GerarAutXML();
  TNode GerarInfRespTec();

  // ---- Parties and contents of the normal CT-e -------------------------------------------
  // One party: rem, exped, receb or dest (xFant only for rem, ISUF only for dest).
  TNode GerarParte(const char* tag, const std::string& CNPJCPF, const std::string& IE, const std::string& xNome,
                   const std::string* xFant, const std::string& fone, const std::string* ISUF, const char* tagEnder,
                   TEndereco& ender, const std::string& email);
  TNode GerarRem();
  TNode GerarExped();
  TNode GerarReceb();
  TNode GerarDest();
  TNode GerarInfCTeNorm();
  TNode GerarInfCarga(const TInfCarga& infCarga);
  TCTeXmlNodes GerarSeg();
  TCTeXmlNodes GerarVeicNovos();
  TNode GerarInfGlobalizado();
  TNode GerarInfServVinc();
  TNode GerarInfServico();
  TCTeXmlNodes GerarInfDocRef();
  TCTeXmlNodes GerarInfGTVe();
  TNode GerarInfCteComp();
  TCTeXmlNodes GerarInfCteComp10();
  TNode GerarInfCteAnu();

  // ---- Documents carried and previous documents --------------------------------------------
  TNode GerarInfDoc();
  TCTeXmlNodes GerarInfNF();
  // The NF-e keys: under chave, or chNFe in the simplified CT-e.
  TCTeXmlNodes GerarInfNFe(const TInfNFeCollection& infNFe);
  TCTeXmlNodes GerarInfOutros();
  TCTeXmlNodes GerarInfDCe();
  // The units of a document: its cargo units, then its transport units.
  void GerarUnidades(dfe::TOrvoXmlNode& pai, const TinfUnidCargaCollection& carga,
                     const TinfUnidTranspCollection& transp);
  TCTeXmlNodes GerarInfUnidCarga(const TinfUnidCargaCollection& lista);
  TCTeXmlNodes GerarInfUnidTransp(const TinfUnidTranspCollection& lista);
  TNode GerarQtdRat(double qtdRat);
  void ValidarPIN(const std::string& PIN, std::string_view ID);
  TNode GerarDocAnt();
  TNode GerarEmiDocAnt(const TEmiDocAntCollectionItem& emi);
  TNode GerarIdDocAnt(const TIdDocAntCollectionItem& id);

  // ---- Transport modes ----------------------------------------------------------------------
  TNode GerarInfModal();
  TNode GerarInfModalSimp();
  TNode NovoInfModal();
  // RNTRC kept when exactly "ISENTO", otherwise reduced to its eight digits.
  TNode GerarRNTRC(std::string_view ID, const std::string& RNTRC);
  TNode GerarRodo(const TRodo& rodo);
  TNode GerarOcc(const TOccCollectionItem& occ);
  TNode GerarValePed(const TValePedCollectionItem& vale);
  TNode GerarVeic(const TVeicCollectionItem& veic);
  TNode GerarRodoOS();
  TNode GerarVeicOS(const TVeicOS& veic);
  TNode GerarInfFretamento(const TinfFretamento& fretamento);
  TNode GerarAereo(const TAereo& aereo);
  TNode GerarNatCarga(const TNatCarga& natCarga);
  TNode GerarTarifa(const TTarifa& tarifa);
  TCTeXmlNodes GerarPeri(const TPeriCollection& peri);
  TNode GerarAquav(const TAquav& aquav);
  TNode GerarDetCont(const TdetContCollectionItem& cont);
  TNode GerarFerrov();
  TNode GerarTrafMut(const TFerrov& ferrov);
  TNode GerarFerroEnv(const TFerroEnvCollectionItem& ferroEnv);
  TNode GerarDuto();
  TNode GerarMultimodal();

  // ---- GTV-e and simplified CT-e ------------------------------------------------------------
  TNode GerarOrigem();
  TNode GerarDestino();
  TNode GerarEnderGTVe(const char* tag, const TEnderEmit& ender);
  TNode GerarDetGTV();
  TCTeXmlNodes GerarDet();
  TNode GerarInfDocAnt(const TinfDocAntCollectionItem& doc);

  TCTe& FCTe;
  std::string FChave;  // the access key of the last write
};

}  // namespace orvo::cte
