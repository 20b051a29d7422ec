// nfse/providers/assessorpublico/nfse_r_assessorpublico.h — reading AssessorPublico documents into
// the note: the NFS-e "NOTA" the city returns (any text holding "RPS" or "PRESTCPFCNPJ"), the RPS
// "NOTA" the writer writes (anything else), and the INI form of a note (NFS-e or RPS).
//
// In the NFS-e, "DATA"/"HORA" and "DATACANCEL"/"HORACANCEL" are "dd/mm/yyyy hh:nn:ss": a text that
// holds digits but no such date stops the reading with the conversion error. A cancellation date,
// reason or justification makes the note cancelled.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_AssessorPublico : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_AssessorPublico"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;
  bool LerIni() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairCancelamento(TNode ANode);
  void LerIniNfse(const rtl::TMemIniFile& AINIRec) override;
  void LerIniRps(const rtl::TMemIniFile& AINIRec) override;
  void LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec);
  void LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec);
  void LerSecaoServico(const rtl::TMemIniFile& AINIRec);
  void LerSecaoValores(const rtl::TMemIniFile& AINIRec);
  void LerSecaoTomador(const rtl::TMemIniFile& AINIRec);
  void LerSecaoItens(const rtl::TMemIniFile& AINIRec);
  void LerSecaoNFSeCancelamento(const rtl::TMemIniFile& AINIRec);
  void LerSecaoDadosPrestador(const rtl::TMemIniFile& AINIRec);

 private:
  // The cancellation is successful when it has a date, a reason or a justification; the note is
  // then cancelled.
  void ConcluirCancelamento();
  std::string ComQuebras(const std::string& ATexto) const;
};

}  // namespace orvo::nfse
