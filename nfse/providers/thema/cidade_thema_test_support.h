// nfse/providers/thema/cidade_thema_test_support.h — how a Thema city takes an operation: the
// lower-case element in the service namespace (declared on the element), the message escaped in
// "xml", checked against Thema's schema; the sends' and the cancellation's signatures verified
// (Thema signs only those); the answer escaped in "return". Shared by the provider's test and the
// city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste::thema_cidade {

// The city's own copy of Thema's namespaces.
inline const std::string kServico = "http://server.nfse.thema.inf.br";
inline const std::string kAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

inline OperacaoDaCidade DaCidade(const std::string& caminho, const std::string& chave, const std::string& elemento) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = elemento;
  op.nameSpace = kServico;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
  op.carregador = {"xml", Embalagem::Escapado, ""};
  op.esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Thema" / "nfse.xsd";
  op.assinada = chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "CancelarNFSe";
  op.elementoResposta = "ns2:" + elemento + "Response";
  op.declaracaoResposta = "xmlns:ns2=\"" + kServico + "\"";
  op.elementoResultado = "return";
  return op;
}

// The element of the municipality table's operation key for a batch of up to three RPS (Thema's
// limited send).
inline std::string ElementoLimitado(const std::string& chave) {
  for (const auto& [k, elemento] : {std::pair<const char*, const char*>{"Recepcionar", "recepcionarLoteRpsLimitado"},
                                    {"ConsultarSituacao", "consultarSituacaoLoteRps"},
                                    {"ConsultarLote", "consultarLoteRps"},
                                    {"ConsultarNFSeRps", "consultarNfsePorRps"},
                                    {"ConsultarNFSe", "consultarNfse"},
                                    {"CancelarNFSe", "cancelarNfse"}})
    if (chave == k) return elemento;
  throw std::logic_error(chave);
}

}  // namespace orvo::nfse::teste::thema_cidade
