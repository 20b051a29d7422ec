// nfse/nfse_dono_notas.h — what the note list (nfse_notas_fiscais.h) asks of the component that
// owns it: the configuration, the provider in use, the linked DANFSe and mail components, saving
// a file, a note's identifier and file name, and sending an e-mail. The NFS-e component
// (TOrvoNFSeX) is that owner; the list knows it only through this interface, so it stands below
// the component and includes nothing of it.
#pragma once
#include <memory>
#include <string>

namespace orvo::foundation {
class TOrvoMail;
}
namespace orvo::rtl {
class TStringList;
}

namespace orvo::nfse {

struct TNFSe;
class TConfiguracoesNFSe;
class IOrvoNFSeXProvider;
class TOrvoNFSeXDANFSeClass;

class IDonoNotasNFSe {
 public:
  virtual TConfiguracoesNFSe& Configuracoes() = 0;
  // The provider in use; empty when none is selected.
  virtual const std::shared_ptr<IOrvoNFSeXProvider>& Provider() const = 0;
  // The linked DANFSe and mail components; null when none is linked.
  virtual TOrvoNFSeXDANFSeClass* DANFSE() const = 0;
  virtual foundation::TOrvoMail* MAIL() const = 0;
  // Saves a document into the file's own folder, aPath, or the configured folder; true when written.
  virtual bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath,
                      bool ConteudoEhUTF8) = 0;
  // The identifier of a note and the name its files are saved under.
  virtual std::string GetNumID(const TNFSe* ANFSe) = 0;
  virtual std::string NomeArquivoNota(const TNFSe* ANFSe) = 0;
  // The name an earlier version saved the note under (empty when it is NomeArquivoNota's), and the
  // name an RPS is saved under.
  virtual std::string NomeAnteriorDaNota(const TNFSe* ANFSe) = 0;
  virtual std::string NomeArquivoRps(const TNFSe* ANFSe) = 0;
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                           const rtl::TStringList* sCC, const rtl::TStringList* Anexos, const std::string* StreamNFSe,
                           const std::string& NomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) = 0;

 protected:
  ~IDonoNotasNFSe() = default;
};

}  // namespace orvo::nfse
