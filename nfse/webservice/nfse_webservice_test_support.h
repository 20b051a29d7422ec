// nfse/webservice/nfse_webservice_test_support.h — what the tests of the NFS-e web-service
// clients share: a component set up against a loopback HTTPS service that demands the test
// PKI's client certificate, with the files saved into a scratch folder, the clock pinned to
// 2026-12-14 10:11:12, the numeric random source pinned, the log lines kept, and a provider of
// its own whose general settings the test changes.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "nfse/xml/nfse_xml_writer.h"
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

// A provider of the tests: the base's defaults and codes, phases that do nothing, every layout
// version, and no web-service client of its own (a test makes the client it needs).
class TProvedorDeTeste : public TProvedorSemFases {
 public:
  using TProvedorSemFases::TProvedorSemFases;
  // The bases themselves: a test that converts notes gives its provider a layout of its own.
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeWClass>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TNFSeRClass>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
  using TOrvoNFSeXProvider::AssinarPedido;
};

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

class ClienteNFSe : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    sorteio = dfe::DefinirSorteioNumerico([](int64_t) { return int64_t{0x1A2B3C}; });
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSalvar(pasta.path().string());
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    c.WebServices().SetTimeOut(2000);
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    UsarCertificado("company.pfx");
    c.Geral().Emitente.WSUser = "usuario";
    c.Geral().Emitente.WSSenha = "s3nha";
    nfse.OnGerarLog = [this](const std::string& linha, bool& tratado) {
      log.push_back(linha);
      tratado = marcarTratado;
    };
    nfse.DefinirProvider(provedor);
    servidor.Route("/ws", CannedResponse::Text("<EnviarLoteRpsResposta><Protocolo>77</Protocolo></EnviarLoteRpsResposta>",
                                               "text/xml; charset=utf-8"));
  }
  void TearDown() override {
    rtl::SetLocalClock(relogio);
    dfe::DefinirSorteioNumerico(sorteio);
  }

  void UsarCertificado(const std::string& arquivo) {
    nfse.Configuracoes().Certificados().SetArquivoPFX((TestPkiDir() / arquivo).string());
    nfse.Configuracoes().Certificados().SetSenha("1234");
  }

  std::string Url(LoopbackPort porta = LoopbackPort::HttpsClientCert) const { return servidor.Url(porta, "/ws"); }

  template <class Transporte>
  std::unique_ptr<TClienteDeTeste<Transporte>> Cliente(const std::string& mime, TMetodo metodo = TMetodo::tmRecepcionar,
                                                       LoopbackPort porta = LoopbackPort::HttpsClientCert) {
    return std::make_unique<TClienteDeTeste<Transporte>>(nfse, metodo, Url(porta), "POST", mime);
  }

  RecordedRequest UnicoPedido() const {
    auto pedidos = servidor.Requests();
    EXPECT_EQ(pedidos.size(), 1u);
    return pedidos.empty() ? RecordedRequest{} : pedidos.front();
  }

  LoopbackHttpServer servidor;
  TempDir pasta;
  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorDeTeste> provedor = TOrvoNFSeXProvider::Criar<TProvedorDeTeste>(&nfse);
  std::vector<std::string> log;
  bool marcarTratado = false;
  rtl::TLocalClock relogio;
  dfe::TSorteioNumerico sorteio;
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
