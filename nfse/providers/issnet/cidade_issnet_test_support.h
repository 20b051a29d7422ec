// nfse/providers/issnet/cidade_issnet_test_support.h — an ISSNet city on ABRASF 2.04 (Campo
// Grande/MS, ISSNet's own homologation city) as strict as the service: every request taken from
// "nfse:<Operation>" with the header and the message as plain elements, checked against ISSNet's
// 2.04 schema; every RPS of a synchronous batch, of an asynchronous batch or of a unit send issued
// as an NFS-e numbered after the last one, an RPS already issued (issuer, number, series) refused
// with "E10"; NFS-e cancelled once, the cancellation signed and verified with xmlsec1 and naming
// the homologation city. What it issued is kept in a folder across restarts.
//
// It is the ISSNet row of the ABRASF 2.0x cities (nfse/providers/cidades_abrasf2_linhas_test_support.h)
// on a loopback service of its own; the row says why the RPS signatures are not verified.
// Used by the local homologation service (`make sefaz-teste`) and its program tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeISSNetDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "5002704";
  // The codes of its refusals.
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kNfseInexistente = "E78";
  static constexpr const char* kNfseJaCancelada = "E79";
  static constexpr const char* kMunicipioErrado = "E80";

  // Listening on the loopback HTTPS port that demands the test client certificate; what it issued
  // is read back from ARegistros.
  explicit CidadeISSNetDeTeste(std::filesystem::path ARegistros) : FCidade(Linha(), std::move(ARegistros)) {}

  // Its row of the municipality table: the provider section of version 2.04 with the homologation
  // addresses, the municipality.
  TabelaMunicipal Tabela() const { return FCidade.Tabela(); }

  // ISSNet's 2.04 schema as the component looks for it: <schemas>/ISSNet/2.04/nfse.xsd.
  static void LigarEsquemas(const std::filesystem::path& AEsquemas) {
    const std::filesystem::path destino = AEsquemas / "ISSNet" / "2.04";
    const std::filesystem::path origem = EsquemasDeProvedoresNFSe() / "ISSNet";
    std::filesystem::create_directories(destino);
    for (const auto& [arquivo, nome] : {std::pair<const char*, const char*>{"nfse_v2-04.xsd", "nfse.xsd"},
                                        {"xmldsig-core-schema20020212.xsd", "xmldsig-core-schema20020212.xsd"}})
      if (!std::filesystem::exists(destino / nome)) std::filesystem::create_symlink(origem / arquivo, destino / nome);
  }

  PrefeituraDeTeste& Prefeitura() { return FCidade.Prefeitura(); }

 private:
  static const LinhaCidadeAbrasf2& Linha() {
    static const LinhaCidadeAbrasf2 linha = LinhaISSNet204();
    return linha;
  }

  CidadeAbrasf2Propria FCidade;
};

}  // namespace orvo::nfse::teste
