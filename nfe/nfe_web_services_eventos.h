// nfe/nfe_web_services_eventos.h — the NF-e web-service clients that send the component's event
// batch, administer the NFC-e security code (CSC), fetch the documents the national
// distribution service holds for a taxpayer, and send a caller's XML to a caller's address.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_web_services_base.h"
#include "nfe/nfe_web_services.h"
#include "platform/rtl/string_list.h"

namespace orvo::dfe {
class TRetDistDFeInt;
}  // namespace orvo::dfe

namespace orvo::nfe {

class TEventoNFe;
class TRetEventoNFe;
class TRetAdmCSCNFCe;

// The answers that register an event: registered and linked to the note (135), registered but
// not linked (136), and a cancellation registered out of time (155).
bool EventoVinculado(int cStat);

// The event batch of the component sent to the authority that receives its first event's kind:
// every event signed on its own, the batch and each event's detail checked against their
// schemas before sending; each registered event gets its processed document, saved as the
// configuration asks and kept in the event's answer.
class TNFeEnvEvento : public TNFeWebService {
 public:
  TNFeEnvEvento(TOrvoNFe* AOwner, TEventoNFe& AEvento);
  ~TNFeEnvEvento() override;
  void Clear() override;

  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  dfe::TOrvoTipoAmbiente TpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  // The authority's answer with one item per event.
  TRetEventoNFe& EventoRetorno() { return *FEventoRetorno; }

 protected:
  std::string NomeDaClasse() const override { return "TNFeEnvEvento"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  // The folder of the event files: the first event's kind, its author and registration.
  std::string PastaEventos();
  // Raises naming both when the reply is about another batch or one of its answers about
  // another event, or when a processed batch leaves an event of ours unanswered.
  void ExigirRespostaDoLote(const TRetEventoNFe& ret, const std::vector<dfe::TEventoEnviado>& enviados,
                            const std::vector<dfe::TRespostaAoEvento>& respostas) const;

  TEventoNFe& FEvento;
  std::string FCNPJ;
  std::string FIE;
  std::unique_ptr<TRetEventoNFe> FEventoRetorno;
  // Each event of the batch as it was signed, in batch order.
  std::vector<std::string> FEventosAssinados;
};

// Consults, creates or revokes the NFC-e security code of a taxpayer; the request always
// carries the SOAP header.
class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TOrvoNFe* AOwner);
  ~TAdministrarCSCNFCe() override;
  void Clear() override;

  std::string RaizCNPJ;  // the first eight digits of the taxpayer's CNPJ
  TqzdIndOperacao indOP = TqzdIndOperacao::ioConsultaCSC;
  int idCsc = 0;          // the code to revoke: its identifier
  std::string codigoCsc;  // and the code itself
  // The reply with its list of codes.
  TRetAdmCSCNFCe& retAdmCSCNFCe() { return *FretAdmCSCNFCe; }

 protected:
  std::string NomeDaClasse() const override { return "TAdministrarCSCNFCe"; }
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string MontarMsgErro(const std::exception& E) override;

 private:
  std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};

// The documents and events the national environment holds for a taxpayer, asked from the last
// NSU received, for one NSU or for one access key; each returned document is listed and saved
// under the name and folder the reply reader gives it.
class TDistribuicaoDFe : public dfe::TDistribuicaoDFeComum<TNFeWebService> {
 public:
  explicit TDistribuicaoDFe(TOrvoNFe* AOwner);
  ~TDistribuicaoDFe() override;
  void Clear() override;

  int cUFAutor = 0;     // the author's state (written when positive)
  std::string CNPJCPF;  // the interested taxpayer
  std::string ultNSU;   // the last NSU already received
  std::string NSU;      // one NSU to fetch
  std::string chNFe;    // one access key to fetch

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

// The caller's XML sent unchanged to the caller's address with the caller's SOAP action; the
// answer is the content of the reply's "soap:Body".
class TNFeEnvioWebService : public dfe::TEnvioWebServiceComum<TNFeWebService> {
 public:
  explicit TNFeEnvioWebService(TOrvoNFe* AOwner);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TNFeEnvioWebService"; }
};

}  // namespace orvo::nfe
