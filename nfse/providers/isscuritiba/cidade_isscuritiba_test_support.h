// nfse/providers/isscuritiba/cidade_isscuritiba_test_support.h — how an ISSCuritiba city takes an
// operation: SOAP 1.2, the element named after the operation with the service namespace as its
// default, the message inside it as elements, valid against ISSCuritiba's schema (the batch's
// signature verified); the answer as elements in "<Operation>Result" of "<Operation>Response".
// Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste::isscuritiba_cidade {

inline const std::string kNsServico = "http://isscuritiba.curitiba.pr.gov.br/";
inline const std::string kNsEsquema = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";

inline fs::path PastaEsquemas() { return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSCuritiba"; }

// The operation `elemento` ("RecepcionarLoteRps") on the path given.
inline OperacaoDaCidade DaCidade(const std::string& caminho, const std::string& elemento, bool assinada) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = elemento;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
  op.carregador = {"", Embalagem::Elementos, ""};
  op.esquema = PastaEsquemas() / "nfse.xsd";
  op.assinada = assinada;
  op.versaoSoap = 12;
  op.elementoResposta = elemento + "Response";
  op.declaracaoResposta = "xmlns=\"" + kNsServico + "\"";
  op.elementoResultado = elemento + "Result";
  return op;
}

// The operation of the municipality table's key; only the batch is signed.
inline OperacaoDaCidade DaCidadeDaChave(const std::string& caminho, const std::string& chave) {
  for (const auto& [k, elemento] : {std::pair<const char*, const char*>{"Recepcionar", "RecepcionarLoteRps"},
                                    {"ConsultarSituacao", "ConsultarSituacaoLoteRps"},
                                    {"ConsultarLote", "ConsultarLoteRps"},
                                    {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
                                    {"ConsultarNFSe", "ConsultarNfse"},
                                    {"CancelarNFSe", "CancelarNfse"}})
    if (chave == k) return DaCidade(caminho, elemento, chave == std::string("Recepcionar"));
  throw std::logic_error(chave);
}

}  // namespace orvo::nfse::teste::isscuritiba_cidade
