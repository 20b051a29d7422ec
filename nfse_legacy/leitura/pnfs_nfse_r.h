// nfse_legacy/leitura/pnfs_nfse_r.h — the older NFS-e XML reader: recognises an RPS or NFS-e
// text of any older provider, finds its provider when none is given (from the city list or the
// text itself), reads the NFS-e header, cancellation and substitution every layout shares, and
// hands the rest of the text to the reader of the provider's layout family.
//
// Use: construct bound to the note to fill, put the text into Leitor.Arquivo, set Provedor,
// ProvedorConf, PathIniCidades, TabServicosExt, VersaoXML and Producao, call LerXml. The note is
// filled in place, never cleared first. The text is only searched as text: no entity is
// expanded and no DTD is loaded, whatever a remote reply carries.
#pragma once
#include <string>
#include <string_view>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

// Reading options kept for the callers that set them; the reading itself does not consult them.
struct TLeitorOpcoes {
  std::string PathArquivoMunicipios;
  std::string PathArquivoTabServicos;
};

class TNFSeR {
 public:
  explicit TNFSeR(TNFSe& ANFSe) : NFSe(ANFSe) {}
  virtual ~TNFSeR() = default;
  TNFSeR(const TNFSeR&) = delete;
  TNFSeR& operator=(const TNFSeR&) = delete;

  // Reads Leitor.Arquivo into the note. True when a layout reader ran and reported success;
  // false when the text carries no NFS-e or RPS marker (the note is then untouched), when the
  // provider's layout has no reader, or when the layout reader reported failure. Raises what
  // the reading raises: "Arquivo de Parâmetro não encontrado: " + path when the city list is
  // needed and missing, rtl::EConvertError for a date or a municipality code that does not read;
  // what was stored before stays.
  bool LerXml();

  dfe::TLeitor Leitor;
  TLeitorOpcoes Opcoes;
  std::string VersaoXML;
  TnfseProvedor Provedor = proNenhum;  // given, or found by the previous call and kept
  bool TabServicosExt = false;         // item descriptions from "TabServicos.txt"
  TnfseProvedor ProvedorConf = proNenhum;  // the configured provider: the search's last fallback
  std::string PathIniCidades;              // folder of "Cidades.ini"
  TVersaoNFSe VersaoNFSe = ve100;          // recomputed from Provedor at every call
  TLayOutXML LayoutXML = loNone;           // recomputed from Provedor at every call
  TnfseSimNao Producao = snSim;            // copied into every NFS-e read
  // The configured municipality (IBGE code; 0 none): the one a note of the configured provider's
  // layout that names no municipality of its provider was issued in.
  int32_t MunicipioConf = 0;

 protected:
  TNFSe& NFSe;
  // Level of the NFS-e information group in the group stack (0 none, 1 or 2), set by the NFS-e
  // header; the NFS-e layout readers extract their own groups below it.
  int FNivel = 0;

  // Stores the service-list item code of the current group, normalised the provider's way, and
  // its description. Called by the layout readers with their service group current.
  void AjustarItemListaServico();

 private:
  bool LerDocumentoRps();
  bool LerDocumentoNfse();
  void LerCabecalhoNfse();
  void LerCancelamentoESubstituicao();
  // The municipalities of the note's provider and taker completed from the municipality table:
  // the name of a code, the code of a name; the provider's, where the note names none, the
  // municipality the note was issued in (the configured one for a note of its layout, else the
  // place of the service where the city list gives it the note's layout).
  void CompletarMunicipios();
  // The provider of the municipality from "Cidades.ini" (read anew at every call).
  TnfseProvedor ProvedorPelaCidade(const std::string& codigo) const;
  // One step of the provider search: the group at level 1 and its municipality code looked up.
  void ProvedorPeloGrupo(const char* grupo, const char* campo);
  void ProvedorPeloPrestador();

  // The layout readers. Each family's reader lives in its own source; a family whose reader is
  // not part of the program yet answers false, as a layout without a reader does.
  virtual bool LerRpsLayoutABRASFv1();
  virtual bool LerRpsLayoutABRASFv2();
  virtual bool LerRpsLayoutEL();
  virtual bool LerRpsLayoutEquiplano();
  virtual bool LerRpsLayoutISSDSF();
  virtual bool LerRpsLayoutGoverna();
  virtual bool LerRpsLayoutSP();
  virtual bool LerRpsLayoutAgili();
  virtual bool LerRpsLayoutSMARAPD();
  virtual bool LerRpsLayoutAssessorPublico();
  virtual bool LerRpsLayoutSiat();
  virtual bool LerRpsLayoutWebFisco();
  virtual bool LerNfseLayoutABRASFv1();
  virtual bool LerNfseLayoutABRASFv2();
  virtual bool LerNfseLayoutEL();
  virtual bool LerNfseLayoutEquiplano();
  virtual bool LerNfseLayoutInfisc();
  bool LerNfseLayoutInfiscv10();  // the two versions of the Infisc layout, chosen by the provider
  bool LerNfseLayoutInfiscv11();
  virtual bool LerNfseLayoutISSDSF();
  virtual bool LerNfseLayoutGoverna();
  virtual bool LerNfseLayoutSP();
  virtual bool LerNfseLayoutCONAM();
  virtual bool LerNfseLayoutAgili();
  virtual bool LerNfseLayoutSMARAPD();
  virtual bool LerNfseLayoutIPM();
  virtual bool LerNfseLayoutGiap();
  virtual bool LerNfseLayoutSigIss();
  virtual bool LerNfseLayoutSiat();
  virtual bool LerNfseLayoutEGoverneISS();
  virtual bool LerNfseLayoutWebFisco();
  virtual bool LerNfseLayoutAssessorPublico();
  virtual bool LerNfseLayoutGeisWeb();
  virtual bool LerNfseLayoutLencois();

  using TLeitorDeLayout = bool (TNFSeR::*)();
  struct TEntradaLayout {
    TLayOutXML layout;
    TLeitorDeLayout leitor;
  };
  static const TEntradaLayout kLeitoresRps[12];
  static const TEntradaLayout kLeitoresNfse[20];
};

// The provider whose own layout an NFS-e text is written in, told by its namespace and root (and
// the elements only that layout has): a note of another municipality's layout, or of one naming no
// municipality, is read with the layout it is written in, never taken for the configured one's.
// proNenhum for a text of a layout many providers share (ABRASF's) or none of these: its
// municipality tells its provider. The DSF family's notes (DSF, CTA, Siat) answer proIssDSF.
TnfseProvedor ProvedorPelaFormaNFSe(std::string_view texto);

// Whether the text holds an Assessor Público NFS-e: a "NOTA" carrying the note's number ("COD"),
// where the RPS sent has none.
bool NotaDaCidadeAssessorPublico(std::string_view texto);

}  // namespace orvo::nfse_legacy
