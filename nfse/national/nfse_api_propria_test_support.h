// nfse/national/nfse_api_propria_test_support.h — what the tests of the municipal providers' own
// national-layout REST APIs share: the findings a stand-in keeps, and a fixture of the component
// set up for São Paulo on a provider whose section turns the own API on, beside the national
// stand-in (whose loopback server the provider's own stand-in routes on), the clock fixed.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "nfse/national/nfse_padrao_nacional_test_support.h"

namespace orvo::nfse::teste {

// What a stand-in found wrong in the requests it received, one line each; empty when nothing.
class TAchadosDoServico {
 public:
  void Achado(const std::string& ATexto) {
    std::lock_guard<std::mutex> t(FTrava);
    FTexto += ATexto + "\n";
  }
  std::string Texto() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FTexto;
  }

 private:
  mutable std::mutex FTrava;
  std::string FTexto;
};

class TesteDeApiPropria : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  // The component of a shop of São Paulo whose municipality table gives AProvedor version 1.01 with
  // the own API, every service at AEndereco.
  void PrepararApiPropria(const std::string& AProvedor, const std::string& AEndereco) {
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[" << AProvedor << "]\r\nVersao=1.01\r\nParams=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n"
        << "Provedor=" << AProvedor << "\r\nHomRecepcionar=" << AEndereco << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
  }

  // "<code> <description>\n" of each message.
  static std::string Descricoes(const TNFSeEventoCollection& ALista) {
    std::string texto;
    for (int i = 0; i < ALista.Count(); ++i) texto += ALista.Items(i)->Codigo + " " + ALista.Items(i)->Descricao + "\n";
    return texto;
  }
  // The requests the loopback server received under the path APrefixo, in order.
  std::vector<RecordedRequest> PedidosSob(const std::string& APrefixo) {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : nacional.Servidor.Requests())
      if (p.Path().starts_with(APrefixo)) r.push_back(p);
    return r;
  }
  // An event request of the national layout for the note of key AChave: request 1, reason 2 with a
  // text that needs escaping, a substitute key, homologation.
  static TInfEvento EventoDeTeste(const std::string& AChave, TtpEvento ATipo) {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = AChave;
    ev.pedRegEvento.tpEvento = ATipo;
    ev.pedRegEvento.nPedRegEvento = 1;
    ev.pedRegEvento.cMotivo = 2;
    ev.pedRegEvento.xMotivo = "Erro & correcao <valor>";
    ev.pedRegEvento.chSubstituta = "35503081211222333000181000000000007826120000000013";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Orvo-1.0";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    return ev;
  }

  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  rtl::TLocalClock relogio;
};

}  // namespace orvo::nfse::teste
