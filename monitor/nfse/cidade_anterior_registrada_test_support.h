// monitor/nfse/cidade_anterior_registrada_test_support.h — what a city of the older NFS-e component
// on one address of the local homologation service keeps: what it issued (read back from its
// records folder when it starts), the requests it refused, the lock its answers take, and the
// service it answers on, last so that it stops answering before anything its answers read goes;
// and the reading every such city does of a request before its layout's own checks (the SOAP 1.1
// envelope, its action, the document posted) with the fault that refuses what it cannot read.
#pragma once

#include <libxml/tree.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {

class CidadeAnteriorRegistrada {
 public:
  using Atendimento = std::function<orvo::testing::CannedResponse(const orvo::testing::RecordedRequest&)>;

  CidadeAnteriorRegistrada(const CidadeAnteriorRegistrada&) = delete;
  CidadeAnteriorRegistrada& operator=(const CidadeAnteriorRegistrada&) = delete;

  // The one address of every operation, on the TLS port without a client certificate.
  std::string Url() { return sefaz.server().Url(orvo::testing::LoopbackPort::Https, FCaminho); }

  // The requests the city refused and why.
  std::vector<std::string> Recusas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecusas;
  }

 protected:
  // The city answering on that path what `atender` answers (its lock taken by it).
  CidadeAnteriorRegistrada(std::filesystem::path ARegistros, std::string ACaminho, Atendimento AAtender)
      : FRegistros(std::move(ARegistros)), FCaminho(std::move(ACaminho)) {
    for (const auto& r : nfse::teste::LerRegistrosDaCidade(Arquivo())) FEmitidas.push_back(r);
    sefaz.server().Route(FCaminho, std::move(AAtender));
  }
  ~CidadeAnteriorRegistrada() = default;

  // What a request holds that the city cannot read or does not serve, with the reason.
  struct Ilegivel {
    std::string motivo;
  };

  // The namespace of an element ("" when it has none).
  static std::string Ns(const dfe::TOrvoXmlNode* no) {
    const xmlNode* h = no->Handle();
    return h->ns != nullptr && h->ns->href != nullptr ? reinterpret_cast<const char*>(h->ns->href) : std::string();
  }
  // The SOAP action as named, without the quotes SOAP 1.1 sends it in.
  static std::string AcaoSemAspas(std::string acao) {
    if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
    return acao;
  }
  // The document posted, read into `doc`; one that does not parse cannot be read.
  static void LerDocumento(const std::string& corpo, dfe::TOrvoXmlDocument& doc) {
    try {
      doc.LoadFromXml(corpo);
    } catch (const std::exception& e) {
      throw Ilegivel{std::string("the request does not parse: ") + e.what()};
    }
  }
  // The envelope of a SOAP 1.1 request read into `doc`: a POST of text/xml whose SOAPAction header
  // is `acao` (as sent, its quotes included; with `comOuSemAspas` with or without them), its root
  // an Envelope (in the namespace `ns` unless it is null). What is not is refused, in that order.
  static const dfe::TOrvoXmlNode* EnvelopeSoap11(const orvo::testing::RecordedRequest& r, const std::string& acao,
                                                bool comOuSemAspas, const char* ns, dfe::TOrvoXmlDocument& doc) {
    if (r.method != "POST" || r.Header("Content-Type").rfind("text/xml", 0) != 0)
      throw Ilegivel{"not SOAP 1.1: " + r.method + " " + r.Header("Content-Type")};
    const std::string dada = comOuSemAspas ? AcaoSemAspas(r.Header("SOAPAction")) : r.Header("SOAPAction");
    if (dada != acao) throw Ilegivel{"SOAP action " + r.Header("SOAPAction") + " not served"};
    LerDocumento(r.body, doc);
    const dfe::TOrvoXmlNode* raiz = doc.Root();
    if (raiz == nullptr || raiz->LocalName() != "Envelope" || (ns != nullptr && Ns(raiz) != ns))
      throw Ilegivel{"no SOAP 1.1 envelope"};
    return raiz;
  }
  // A request refused for `motivo`: kept among the refusals, answered with the SOAP 1.1 fault.
  orvo::testing::CannedResponse RecusarSoap11(const std::string& motivo) {
    FRecusas.push_back(motivo);
    return FalhaSoap11DaCidade(motivo);
  }

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.xml"; }
  // What it issued, written whole into its records file.
  void Guardar() { GuardarEmitidasDaCidade(Arquivo(), FEmitidas); }

  std::filesystem::path FRegistros;
  std::string FCaminho;
  mutable std::mutex FTrava;
  std::vector<std::map<std::string, std::string>> FEmitidas;
  std::vector<std::string> FRecusas;

 public:
  orvo::testing::TaxServiceStandIn sefaz;
};

}  // namespace orvo::monitor::teste
