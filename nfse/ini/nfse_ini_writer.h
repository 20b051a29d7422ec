// nfse/ini/nfse_ini_writer.h — the INI form of an NFS-e note, the plain text a point-of-sale
// program exchanges with the monitor: an RPS or DPS to be issued, or an NFS-e as issued. One
// writer serves every provider; the provider lends its codes of the enumerations and its
// line-break token.
//
// The text: CR LF line ends; each section that holds keys followed by one empty line; comment
// lines ("; ") only when documenting, and then an optional section left out still shows its
// header with the comment that says what it holds.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

namespace ini {
struct Campo;
struct Lista;
}  // namespace ini

class TNFSeIniWriter : public TNFSeWClass {
 public:
  // Binds the note (not owned) and the provider (which must outlive the writer); both options
  // start false.
  TNFSeIniWriter(TNFSe& AOwner, IOrvoNFSeXProvider& AIOwner);

  std::string ClassName() const override { return "TNFSeIniWriter"; }

  // Write optional sections also when the data that marks them present is empty.
  bool GerarSecaoOpcional = false;
  // Write the comment lines.
  bool Documentar = false;

  // The INI text of the note: the RPS form for an RPS, the NFS-e form otherwise.
  virtual std::string GerarArquivoIni();

 private:
  void GravarSecoesRps(rtl::TMemIniFile& ini);
  void GravarSecoesNFSe(rtl::TMemIniFile& ini);
  // From "IdentificacaoRps" on; the NFS-e form puts "OrgaoGerador" after the items.
  void GravarSecoesComuns(rtl::TMemIniFile& ini, bool formaNFSe);

  // Sets the current section and, when documenting, writes its optional-section comment; true
  // when the section is to be written.
  bool SecaoOpcional(rtl::TMemIniFile& ini, std::string_view secao, std::string_view descricao, bool presente);
  // The keys of the writer's side into the current section, then the end of the section.
  void GravarSecao(rtl::TMemIniFile& ini, const std::vector<ini::Campo>& campos);
  void FecharSecao(rtl::TMemIniFile& ini);
  // The index comment of a list, into its first entry's section.
  void ComentarIndice(rtl::TMemIniFile& ini, const ini::Lista& lista);

  void GravarItens(rtl::TMemIniFile& ini);
  void GravarItemDoServico(rtl::TMemIniFile& ini);
  void GravarEnderecoServico(rtl::TMemIniFile& ini, TEndereco& endereco, int numero);
  void GravarAtividades(rtl::TMemIniFile& ini);
  void GravarListasPequenas(rtl::TMemIniFile& ini);
  void GravarPagamento(rtl::TMemIniFile& ini);

  // Each entry of a list in its numbered section, after the list's index comment.
  template <class Colecao, class Tabela>
  void GravarLista(rtl::TMemIniFile& ini, const ini::Lista& lista, Colecao& colecao, Tabela tabela);
};

}  // namespace orvo::nfse
