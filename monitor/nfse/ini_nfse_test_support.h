// monitor/nfse/ini_nfse_test_support.h — the multi-provider NFS-e component of the NFSE
// handler's tests: its provider chosen as the monitor chooses it, by the municipality, from a
// municipality table of the test's own, and the local clock pinned.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// Municipalities of the table: one per provider family the form tells apart.
constexpr int32_t kMunicipioNacional = 3550308;  // the national standard
constexpr int32_t kMunicipioIPM = 3107406;
constexpr int32_t kMunicipioThema = 4205902;
constexpr int32_t kMunicipioAbrasf = 4205407;  // Betha, ABRASF 2.02
constexpr int32_t kMunicipioEL = 1100205;       // EL's own layout 1.00
constexpr int32_t kMunicipioEloTech = 4102109;  // EloTech, ABRASF 2.03 with a list of service items
constexpr int32_t kMunicipioSmarAPD = 3201308;  // SmarAPD's own layout 1.00
constexpr int32_t kMunicipioCTAConsult = 5208707;  // CTAConsult's own layout 1.00
constexpr int32_t kMunicipioWebFisco = 3505302;
constexpr int32_t kMunicipioRLZ = 3524808;      // RLZ's own layout 1.00
constexpr int32_t kMunicipioHM2 = 2601102;      // HM2, ABRASF 2.03 closed by the national tax code

// 14/12/2026 15:42:07, a Monday.
inline const orvo::rtl::TDateTime kAgora = orvo::rtl::EncodeDateTime(2026, 12, 14, 15, 42, 7, 0);

class ComponenteNFSeXTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    orvo::nfse::RegistrarProvedoresNFSe();
    relogio_anterior = orvo::rtl::SetLocalClock([] { return kAgora; });
    std::ofstream(pasta.path() / "municipios.ini", std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.00\r\n"
        << "[IPM]\r\nVersao=1.01\r\n"
        << "[Thema]\r\nVersao=1.00\r\n"
        << "[Betha]\r\nVersao=2.02\r\n"
        << "[EL]\r\nVersao=1.00\r\n"
        << "[EloTech]\r\nVersao=2.03\r\n"
        << "[SmarAPD]\r\nVersao=1.00\r\n"
        << "[CTAConsult]\r\nVersao=1.00\r\n"
        << "[WebFisco]\r\nVersao=1.00\r\n"
        << "[RLZ]\r\nVersao=1.00\r\n"
        << "[HM2]\r\nVersao=1.00\r\n"
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n"
        << "[3107406]\r\nNome=Bom Despacho\r\nUF=MG\r\nProvedor=IPM\r\n"
        << "[4205902]\r\nNome=Gaspar\r\nUF=SC\r\nProvedor=Thema\r\n"
        << "[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\nProvedor=Betha\r\n"
        << "[1100205]\r\nNome=Porto Velho\r\nUF=RO\r\nProvedor=EL\r\n"
        << "[4102109]\r\nNome=Astorga\r\nUF=PR\r\nProvedor=EloTech\r\n"
        << "[3201308]\r\nNome=Cariacica\r\nUF=ES\r\nProvedor=SmarAPD\r\n"
        << "[5208707]\r\nNome=Goiania\r\nUF=GO\r\nProvedor=CTAConsult\r\n"
        << "[3505302]\r\nNome=Barra Bonita\r\nUF=SP\r\nProvedor=WebFisco\r\n"
        << "[3524808]\r\nNome=Jales\r\nUF=SP\r\nProvedor=RLZ\r\n"
        << "[2601102]\r\nNome=Araripina\r\nUF=PE\r\nProvedor=HM2\r\n";
    nfse.Configuracoes().Arquivos().SetIniServicos((pasta.path() / "municipios.ini").string());
  }
  void TearDown() override { orvo::rtl::SetLocalClock(relogio_anterior); }

  void Municipio(int32_t codigo) { nfse.Configuracoes().Geral().SetCodigoMunicipio(codigo); }

  orvo::testing::TempDir pasta;
  orvo::nfse::TOrvoNFSeX nfse;
  orvo::rtl::TLocalClock relogio_anterior;
};

}  // namespace orvo::monitor::teste
