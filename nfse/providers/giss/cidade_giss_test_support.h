// nfse/providers/giss/cidade_giss_test_support.h — a Giss city (Jundiai/SP) as strict as the
// service: every request unpacked from the ABRASF 2.0x carrier, checked against Giss's schemas
// with the tax-reform groups and its signatures verified by xmlsec1; every RPS of a synchronous
// batch, of an asynchronous batch or of a unit send issued as an NFS-e numbered after the last one,
// an RPS already issued (issuer, number, series) refused with "E10", what it issued kept in a
// folder across restarts; batches queried by protocol, NFS-e queried by RPS and by number range,
// and cancelled once. It is the Giss row of the ABRASF 2.0x cities
// (nfse/providers/cidades_abrasf2_linhas_test_support.h) on a loopback service of its own.
// Used by the local homologation service (`make sefaz-teste`) and its program tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeGissDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3525904";
  // The codes of its refusals.
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kNfseInexistente = "E78";
  static constexpr const char* kNfseJaCancelada = "E79";
  static constexpr const char* kProtocoloInexistente = "E86";

  // Listening on the loopback HTTPS port that demands the test client certificate; what it issued
  // is read back from ARegistros.
  explicit CidadeGissDeTeste(std::filesystem::path ARegistros) : FCidade(Linha(), std::move(ARegistros)) {}

  // Its row of the municipality table: the provider section with the homologation addresses, the
  // municipality.
  TabelaMunicipal Tabela() const { return FCidade.Tabela(); }

  // Giss's schemas as the component looks for them: <schemas>/Giss/2.04/.
  static void LigarEsquemas(const std::filesystem::path& AEsquemas) {
    const std::filesystem::path destino = AEsquemas / "Giss" / "2.04";
    const std::filesystem::path origem = EsquemasDeProvedoresNFSe() / "Giss" / "alt-sped-nfse-giss";
    std::filesystem::create_directories(destino);
    for (const auto& e : std::filesystem::directory_iterator(origem)) {
      if (e.path().extension() != ".xsd" || std::filesystem::exists(destino / e.path().filename())) continue;
      std::filesystem::create_symlink(e.path(), destino / e.path().filename());
    }
  }

  PrefeituraDeTeste& Prefeitura() { return FCidade.Prefeitura(); }

 private:
  static const LinhaCidadeAbrasf2& Linha() {
    static const LinhaCidadeAbrasf2 linha = LinhaGiss();
    return linha;
  }

  CidadeAbrasf2Propria FCidade;
};

}  // namespace orvo::nfse::teste
