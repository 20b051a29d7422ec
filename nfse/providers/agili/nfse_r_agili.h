// nfse/providers/agili/nfse_r_agili.h — reading Agili documents into the note: the RPS the writer
// makes (root "Rps" holding "InfDeclaracaoPrestacaoServico", or a bare "DeclaracaoPrestacaoServico")
// and the NFS-e the city returns (root "Nfse" holding the declaration), and the INI form of the
// NFS-e commands (the NFS-e form when "TipoXML" is exactly "NFSE", the RPS form otherwise).
//
// The service's CNAE and item code come from the last item read (the items themselves get none);
// the codes go through the provider's Agili tables, an unknown code reading as its table's first value.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Agili : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Agili"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;
  bool LerIni() override;

  std::string FpCodCNAE;
  std::string FpCodLCServ;
  std::string FpTipoXML;

 protected:
  void LerNfse(TNode ANode);
  void LerDeclaracao(TNode ANode);
  void LerItem(TNode ANode);
  void LerEndereco(TNode ANode, TEndereco& AEndereco, bool ALerPais);

  void LerIniIdentificacaoNFSe(const rtl::TMemIniFile& AIni);
  void LerIniOrgaoGerador(const rtl::TMemIniFile& AIni);
  void LerIniDadosPrestador(const rtl::TMemIniFile& AIni);
  void LerIniPrestador(const rtl::TMemIniFile& AIni);
  void LerIniIdentificacaoRps(const rtl::TMemIniFile& AIni);
  void LerIniTomador(const rtl::TMemIniFile& AIni);
  void LerIniIntermediario(const rtl::TMemIniFile& AIni);
  void LerIniConstrucaoCivil(const rtl::TMemIniFile& AIni);
  void LerIniServico(const rtl::TMemIniFile& AIni);
  void LerIniValores(const rtl::TMemIniFile& AIni);
  void LerIniItens(const rtl::TMemIniFile& AIni);

 private:
  std::string ComQuebras(const std::string& ATexto) const;
};

// Agili's service-list number made "II.SS": a number up to 99 is an item (sub-item 01), a larger
// one item and sub-item ("1.07" gives "01.07", "14" gives "14.01"); empty stays empty.
std::string NormalizarItemLei116Agili(std::string_view ACodigo);

}  // namespace orvo::nfse
