// legacy_readers/qzd_nfe_rtxt.h — reads one NF-e or NFC-e written in the pipe-separated TXT
// layout (versions 1.10 to 4.00) into the NF-e model.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

namespace orvo::legacy_readers {

// Fills the document it is given (not owned) from a TXT text: load the text (assign it to
// ConteudoArquivo, or CarregarArquivo), call LerTxt once, then free the reader. The reader
// neither clears nor validates the document; records add to what it already holds.
class TNFeRTXT {
 public:
  explicit TNFeRTXT(nfe::TNFe& AOwner);

  nfe::TNFe& NFe() const { return FNFe; }

  // The lines of the document text; LerTxt turns each into "§" + line + "|".
  rtl::TStringList ConteudoArquivo;
  // The layout of the document's version; LerTxt turns each definition into "§" + the
  // definition without its group.
  rtl::TStringList LayoutArquivoTXT;

  // The record being read (prepared) and its identifier in upper case.
  const std::string& Registro() const { return FRegistro; }
  const std::string& ID() const { return FID; }

  // False when no file is at the path; otherwise loads its lines (a byte-order mark selects
  // UTF-8 or UTF-16; without one, well-formed UTF-8 is kept and anything else is read as
  // Windows-1252) and returns true.
  bool CarregarArquivo(const std::string& CaminhoArquivo);

  // Reads the loaded text into the document. False, with the document untouched, for a text
  // that is no TXT-layout document: empty, a first line without "NOTAFISCAL" / "NOTA FISCAL",
  // fewer than two lines, or a version other than 1.10, 2.00, 3.10 and 4.00. True once every
  // record is read. A field that does not convert raises EOrvoException ("Erro ao ler o campo
  // ..."), and a record of an element not yet opened raises rtl::EListError; the records read
  // before it stay in the document.
  bool LerTxt();

  // Reads one prepared line into the document.
  void LerRegistro(const std::string& Registro);

  // The field TAG of the current record converted by its kind: text (tcStr, tcEsp), 32-bit or
  // 64-bit integer (tcInt, tcInt64), date-time (tcDat, tcDatHor, tcHor) or floating-point
  // number (tcDe2, tcDe3, tcDe4, tcDe10). A field the record's definition does not name
  // reads as empty. Raises EOrvoException "Erro ao ler o campo <TAG>. Conteúdo inválido =
  // <text>" when the text does not convert or the kind is not one of those.
  rtl::Variant LerCampo(dfe::TOrvoTipoCampo Tipo, std::string_view TAG);

  // The raw text of the field TAG of the current record; "§" and the identifier when the
  // record's definition does not name the field.
  std::string RetornarConteudoTag(std::string_view TAG);

  // The position (from 1) of the field TAG in a prepared definition, or 0.
  static int LocalizarPosicaoTAG(std::string_view TAG, std::string_view Conteudo);

  // ---- Typed reading of the current record's fields (the rules of each record use these) ----
  std::string CampoStr(std::string_view TAG);
  std::string CampoEsp(std::string_view TAG);
  int32_t CampoInt(std::string_view TAG);
  int64_t CampoInt64(std::string_view TAG);
  rtl::TDateTime CampoDat(std::string_view TAG);
  rtl::TDateTime CampoDatHor(std::string_view TAG);
  rtl::TDateTime CampoHor(std::string_view TAG);
  double CampoDe(std::string_view TAG);

 private:
  // The raw text of a field for the typed reading: leading blanks gone, empty for a field the
  // definition does not name.
  std::string_view CampoBruto(std::string_view TAG) const;
  void IndexarLayout();

  nfe::TNFe& FNFe;
  std::string FRegistro;
  std::string FID;
  // The definitions by record identifier, each the field names of its definition in upper
  // case with their closing "¨" ("VBC¨"); built once per document.
  std::unordered_map<std::string, std::vector<std::string>> FLayout;
  const std::vector<std::string>* FDefinicao = nullptr;
  // The fields of the current record: the text between the "|" of rank n and the next one is
  // field n (FCampos[n - 1]).
  std::vector<std::string_view> FCampos;
};

}  // namespace orvo::legacy_readers
