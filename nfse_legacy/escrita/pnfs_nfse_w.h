// nfse_legacy/escrita/pnfs_nfse_w.h — the RPS writer of the older NFS-e component: the facade a
// note owns (TNFSeW) and the base of the layout writers (TNFSeWClass).
//
// The facade holds exactly one layout writer, chosen by LayOutXML from a table of writer makers.
// Setting the layout it already has keeps the writer and all its state; any other layout gives a
// fresh writer with its defaults, so the caller copies the provider's settings into the writer
// after setting the layout, every time. The base writer writes nothing: its GerarXml and
// ObterNomeArquivo raise "<class>.GerarXml, não implementado" (the object's own class name), so a
// layout without a writer never pretends to have written an RPS.
//
// A layout writer writes through its own older XML generator (Gerador); problems of the data are
// alert lines of that generator, never exceptions, and the XML is complete either way.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/qzd_gerador.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

// Whether a writer writes the signature group (the writers of this component never consult it).
using TnfseTagAssinatura = dfe::TOrvoTagAssinatura;

// The writer's own options, kept for the callers that set them; the generator's options are
// Gerador.Opcoes, another class.
class TGeradorOpcoes {
 public:
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  TnfseTagAssinatura GerarTagAssinatura = TnfseTagAssinatura::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
};

class TNFSeW;

// The base of the layout writers. The base itself writes nothing (see the header comment).
class TNFSeWClass {
 public:
  explicit TNFSeWClass(TNFSeW& AOwner);
  virtual ~TNFSeWClass();
  TNFSeWClass(const TNFSeWClass&) = delete;
  TNFSeWClass& operator=(const TNFSeWClass&) = delete;

  // The name of the object's actual class, used in the "não implementado" messages.
  virtual std::string ClassName() const { return "TNFSeWClass"; }
  // The name under which the RPS is saved. The base raises EOrvoDFeException.
  virtual std::string ObterNomeArquivo();
  // Writes the RPS into Gerador.ArquivoFormatoXML; true when no alert was raised. The base raises
  // EOrvoDFeException.
  virtual bool GerarXml();

  TNFSeW& Owner() const { return *FOwner; }

  dfe::TGerador Gerador;
  TGeradorOpcoes Opcoes;
  TNFSe* NFSe = nullptr;  // the note to write; not owned
  TnfseProvedor Provedor = proNenhum;
  std::string Atributo;       // attribute text of the root element, built by the writer
  std::string Prefixo3;       // namespace prefix of the service messages
  std::string Prefixo4;       // namespace prefix of the RPS contents (may end with ":")
  std::string Identificador;  // identifier attribute of the RPS information; empty: none
  std::string URL;            // namespace of the provider's layout
  TVersaoNFSe VersaoNFSe = ve100;
  std::string DefTipos;       // the provider's types schema, appended to URL by some writers
  std::string ServicoEnviar;  // the provider's send-service schema
  std::string QuebradeLinha = ";";  // the provider's line-break marker
  std::string VersaoDados = "1.0";
  dfe::TOrvoTipoAmbiente Ambiente = dfe::TOrvoTipoAmbiente::taProducao;

 protected:
  // The note to write; EOrvoDFeException when the writer has none.
  TNFSe& Nota() const;

 private:
  TNFSeW* FOwner;
};

// The writer facade of one note.
class TNFSeW {
 public:
  // The note's model is not owned (the note list owns it).
  explicit TNFSeW(TNFSe* ANFSe);
  ~TNFSeW();
  TNFSeW(const TNFSeW&) = delete;
  TNFSeW& operator=(const TNFSeW&) = delete;

  // Back to loNone with a base writer.
  void Clear();

  TLayOutXML LayOutXML() const { return FLayOutXML; }
  // The layout factory: the same layout keeps the writer; another one replaces it with a fresh
  // writer of that layout, bound to this facade's note.
  void SetLayOutXML(TLayOutXML Value);

  // The current layout writer; never null.
  TNFSeWClass& NFSeWClass() const { return *FNFSeWClass; }

  TNFSe* NFSe() const { return FNFSe; }
  // The current writer writes the new note too, so it never keeps a note the caller let go.
  void SetNFSe(TNFSe* Value);

  // The current writer's GerarXml; its exception passes through.
  bool GerarXml();

 private:
  TLayOutXML FLayOutXML = loNone;
  std::unique_ptr<TNFSeWClass> FNFSeWClass;
  TNFSe* FNFSe;
};

// A maker of the writer of one layout.
using TCriadorEscritorNFSe = std::unique_ptr<TNFSeWClass> (*)(TNFSeW& AOwner);
// The maker the factory uses for a layout (the base writer's for a layout that has no writer).
TCriadorEscritorNFSe CriadorDoLayout(TLayOutXML Layout);

}  // namespace orvo::nfse_legacy
