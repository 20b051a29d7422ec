// monitor/nfse/cidades_estradas_homologacao_test_support.h — the cities of the local homologation
// service whose providers' sends reach the note by a road of the monitor's own (their cities in
// nfse/providers/cidades_estradas_test_support.h, the own-API rows among the generic own-API
// city's): Centi's unit send, and its example RPS. Included by cidades_homologacao_nfse_test_support.h
// after the row's type.
#pragma once
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "nfse/providers/cidades_estradas_test_support.h"

namespace orvo::monitor::teste {

// An RPS of the test company in the Centi city of the service (Itumbiara/GO): the web-service
// login the city gave it (the JSON object of every request carries it), the company's RPS of
// Jundiai moved there, without the free text Centi's service group has no place for.
inline std::string FormularioCenti() {
  using C = nfse::teste::CidadeCentiDeTeste;
  std::string f = std::regex_replace(std::string(kFormularioGiss), std::regex("CodMun=3525904"),
                                     std::string("CodMun=") + C::kCodigoMunicipio);
  f = std::regex_replace(f, std::regex("xMun=Jundiai\r\nUF=SP"), "xMun=Itumbiara\r\nUF=GO");
  f = std::regex_replace(f, std::regex("OutrasInformacoes=Pedido 56\r\n"), "");
  f.insert(f.find("[pre]\r\n"), std::string("UsuarioWeb=") + C::kUsuario + "\r\nSenhaWeb=" + C::kSenha + "\r\n");
  return f;
}

inline std::vector<CidadeNFSeDaHomologacao> CidadesEstradas() {
  // Centi: one RPS at a time (the unit send), in Itumbiara/GO, which the built-in table gives Centi 2.02
  // with no provider.
  return {{nfse::TnfseProvedor::proCenti, nfse::TVersaoNFSe::ve202, false, nfse::teste::CidadeCentiDeTeste::kCodigoMunicipio,
           "Itumbiara/GO", "nfse-centi-exemplo.ini", "nfse-centi", "0",
           nfse::teste::CidadeCentiDeTeste::kRpsJaInformado}};
}

}  // namespace orvo::monitor::teste
