// nfse/webservice/nfse_webservice_test_support.h — what the tests of the NFS-e web-service
// clients share below any provider: a client over a transport whose batch send the test shapes,
// and the header lines of a recorded request. The component with a provider of its own that the
// clients run under is nfse/provider/nfse_cliente_test_support.h.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

using orvo::testing::CannedResponse;
using orvo::testing::LoopbackHttpServer;
using orvo::testing::LoopbackPort;
using orvo::testing::RecordedRequest;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;

// A provider's client over a transport: its batch send hands the message to the service as it
// is, with the action, header, tags and namespaces the test sets; the steps are reachable.
template <class Transporte>
class TClienteDeTeste : public Transporte {
 public:
  using Transporte::Transporte;
  std::string Acao = "http://nfse.teste/RecepcionarLoteRps";
  std::string Cabecalho;
  std::vector<std::string> Tags{"Protocolo"};
  std::vector<std::string> Namespaces;

  std::string Recepcionar(const std::string&, const std::string& AMSG) override {
    this->MsgOrig = AMSG;
    return this->EnviarRequisicaoComCabecalho(Acao, AMSG, Cabecalho, Tags, Namespaces);
  }
  void SemEnvelopeExterno(bool v) { this->UseOuterXml = !v; }
  using Transporte::LocalizarRespostaXml;
};

// The header lines of a request with that name (any letter case), as they came.
inline std::vector<std::string> LinhasDoCabecalho(const RecordedRequest& r, const std::string& nome) {
  std::vector<std::string> linhas;
  for (const std::string& l : r.header_lines)
    if (l.size() > nome.size() && l[nome.size()] == ':' && rtl::SameText(l.substr(0, nome.size()), nome))
      linhas.push_back(l);
  return linhas;
}

}  // namespace orvo::nfse::teste
