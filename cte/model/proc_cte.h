// cte/model/proc_cte.h — the authorisation protocol of a CT-e and the builder of its processed
// file: the CT-e, CT-e OS, GTV-e or simplified CT-e element joined with its protCTe under
// cteProc, cteOSProc, GTVeProc or cteSimpProc, chosen by the model in the access key.
//
// As TCTe.procCTe it only carries the protocol data (filled from the tax authority's reply, or
// by the readers; written back by the writers). As a stand-alone worker it joins a document
// with its protocol through the older generator, from texts (memory mode), or from a CT-e file
// and a receipt reply, a status reply or the protocol fields (file mode). Findings (missing
// files, no key, no matching protocol) are alerts in the generator's list, never exceptions.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TGerador;
}

namespace orvo::cte {

class TProcCTe {
 public:
  TProcCTe();
  ~TProcCTe();
  TProcCTe(const TProcCTe&) = delete;
  TProcCTe& operator=(const TProcCTe&) = delete;

  // Receives the output text (ArquivoFormatoXML) and the alerts (ListaDeAlertas).
  dfe::TGerador& Gerador();
  const dfe::TGerador& Gerador() const;

  std::string PathCTe;             // file mode: the CT-e file
  std::string PathRetConsReciCTe;  // file mode: a saved receipt query reply with protCTe groups
  std::string PathRetConsSitCTe;   // file mode: a saved status query reply
  dfe::TOrvoTipoAmbiente tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chCTe;
  rtl::TDateTime dhRecbto = 0;
  // The zone offset dhRecbto carried in a protocol read from XML; empty otherwise.
  std::string dhRecbtoFuso;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Id;      // the Id attribute of infProt
  std::string Versao;  // layout version of the root and of protCTe, such as "4.00"
  int cMsg = 0;
  std::string xMsg;
  // Set by the XML reader when the processed file carries the registered cancellation of this
  // document's key; the DACTE then prints it as cancelled.
  bool CanceladoNoArquivo = false;
  std::string XML_CTe;   // memory mode: the signed CT-e text
  std::string XML_prot;  // memory mode: the whole protCTe element

  // Builds the processed file into Gerador().ArquivoFormatoXML. With XML_CTe and XML_prot
  // both empty the two parts are gathered first (file mode) and kept in them. The output and
  // the alert list are cleared first; true only when no alert stands, both parts are there and
  // the model's document element is found in XML_CTe, so a failed call never leaves an
  // earlier file in the output.
  bool GerarXML();

 private:
  std::unique_ptr<dfe::TGerador> FGerador;
};

}  // namespace orvo::cte
