// nfse/providers/datasmart/cidade_datasmart_test_support.h — how a DataSmart city reads a request:
// the SOAP Body's operation "dat:<O>" holding only "parameters" pointing at "#1", its sibling
// "nfse:<E>" of id "1" holding the escaped header and message, then the login and the
// municipality's alias. Used by DataSmart's own tests and by its city of the local homologation
// service.
#pragma once
#include <regex>
#include <string>

#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {

// What the city reads of a request: the message, and the login beside it.
struct PedidoDataSmart {
  std::string mensagem, usuario, senha, prefeitura;
};

// The city's reading of the body: "dat:<O>" holding only "parameters" pointing at "#1", then the
// sibling "nfse:<E>" of id "1" holding the escaped header and message and the login; any other
// shape is refused with its reason.
inline std::string LerCorpoDataSmart(const std::string& corpo, const std::string& O, const std::string& E,
                                     PedidoDataSmart& p) {
  const std::regex forma("<soapenv:Body><dat:" + O + "><parameters href=\"#1\"/></dat:" + O + "><nfse:" + E +
                         " id=\"1\"><nfseCabecMsg>([^<]*)</nfseCabecMsg><nfseDadosMsg>([^<]*)</nfseDadosMsg>"
                         "<Username>([^<]*)</Username><Password>([^<]*)</Password><Prefeitura>([^<]*)</Prefeitura>"
                         "</nfse:" + E + "></soapenv:Body>");
  std::smatch m;
  if (!std::regex_search(corpo, m, forma)) return "the two siblings are not tied by #1";
  std::string motivo;
  if (orvo::testing::DecodificarTextoXml(m[1].str(), motivo).find("<cabecalho") == std::string::npos)
    return "no header";
  p.mensagem = orvo::testing::DecodificarTextoXml(m[2].str(), motivo);
  p.usuario = orvo::testing::DecodificarTextoXml(m[3].str(), motivo);
  p.senha = orvo::testing::DecodificarTextoXml(m[4].str(), motivo);
  p.prefeitura = orvo::testing::DecodificarTextoXml(m[5].str(), motivo);
  return motivo;
}

}  // namespace orvo::nfse::teste
