// monitor/nfse/cidade_anterior_registrada_test_support.h — what a city of the older NFS-e component
// on one address of the local homologation service keeps: what it issued (read back from its
// records folder when it starts), the requests it refused, the lock its answers take, and the
// service it answers on, last so that it stops answering before anything its answers read goes.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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
