// nfse/provider/nfse_cliente_test_support.h — the component the tests of the NFS-e web-service
// clients run their clients under: set up against a loopback HTTPS service that demands the test
// PKI's client certificate, with the files saved into a scratch folder, the clock pinned to
// 2026-12-14 10:11:12, the numeric random source pinned, the log lines kept, and a provider of
// its own whose general settings the test changes (a client reads its provider's settings, so the
// fixture stands above the provider base).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

class ClienteNFSe : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    sorteio = dfe::DefinirSorteioNumerico([](int64_t) { return int64_t{0x1A2B3C}; });
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSalvar(pasta.path().string());
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    // The loopback city answers at once; a busy machine may not run it at once.
    c.WebServices().SetTimeOut(60000);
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

}  // namespace orvo::nfse::teste
