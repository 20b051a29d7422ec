// nfe/model/proc_nfe.h — the authorisation protocol of an NF-e and the builder of its
// processed file: the root nfeProc holding the signed NFe element and its protNFe.
//
// As TNFe.procNFe it only carries the protocol data (filled after authorisation or a query,
// or by the reader from a protNFe group; written back by the writer). As a stand-alone worker
// it joins a document with its protocol through the older generator, from texts, from files
// in folders, or from the protocol fields. Findings (missing files, no key, no matching
// protocol) are alerts in the generator's list, never exceptions.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TGerador;
}

namespace orvo::nfe {

class TProcNFe {
 public:
  TProcNFe();
  ~TProcNFe();
  // A copy takes every field but has its own generator; an assignment keeps the target's.
  TProcNFe(const TProcNFe& Source) = default;
  TProcNFe& operator=(const TProcNFe& Source) = default;
  // Every field but the generator.
  void Assign(const TProcNFe& Source) { *this = Source; }

  // Receives the output text (ArquivoFormatoXML) and the alerts (ListaDeAlertas); callers
  // copy their formatting options into its Opcoes before GerarXML.
  dfe::TGerador& Gerador();
  const dfe::TGerador& Gerador() const;

  std::string PathNFe;             // file mode: the NF-e file
  std::string PathRetConsReciNFe;  // file mode: a saved batch-receipt query reply
  std::string PathRetConsSitNFe;   // file mode: a saved situation query reply
  dfe::TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chNFe;
  rtl::TDateTime dhRecbto = 0;
  // The zone offset dhRecbto carried in a protocol read from XML; empty otherwise.
  std::string dhRecbtoFuso;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Versao;  // layout version of the protocol and of nfeProc, such as "4.00"
  int cMsg = 0;
  std::string xMsg;
  std::string XML_NFe;   // the document part
  std::string XML_prot;  // the protocol part
  // The Id attribute of infProt in a protocol read from XML ("ID135..."); empty otherwise.
  std::string IdProt;
  // Set by the reader when the processed file carries, after protNFe, the registered
  // cancellation event of this document's key; the forms then print it as cancelled.
  bool CanceladaNoArquivo = false;

  // Builds the processed file into Gerador().ArquivoFormatoXML. With XML_NFe and XML_prot
  // both empty the two parts are gathered first: the document from PathNFe (its key goes to
  // chNFe), the protocol from the batch reply, the situation reply, or the fields. The output
  // and the alert list are cleared first; true only when no alert stands and both parts are
  // there, so a failed call never leaves an earlier file in the output.
  bool GerarXML();

 private:
  // Owns the generator; a copy makes a fresh one and an assignment leaves it alone, so the
  // implicit copy of TProcNFe (and of the document holding it) copies the data only.
  class GeradorProprio {
   public:
    GeradorProprio();
    GeradorProprio(const GeradorProprio&);
    GeradorProprio& operator=(const GeradorProprio&) { return *this; }
    ~GeradorProprio();
    dfe::TGerador& operator*() const { return *FGerador; }

   private:
    std::unique_ptr<dfe::TGerador> FGerador;
  };
  GeradorProprio FGerador;
};

}  // namespace orvo::nfe
