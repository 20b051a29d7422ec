// nfse/providers/publica/cidade_publica_test_support.h — how a Publica city takes an operation:
// "ns2:<Operation>" bound to its service namespace on the envelope, the message in CDATA in "XML",
// valid by Publica's schema (but for the cancellation, which its published schema predates), its
// signatures verified when signed; the answer escaped in "return". Shared by
// the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/publica/nfse_provider_publica.h"

namespace orvo::nfse::teste::publica_cidade {

// The element of each operation key of the municipality table.
inline std::string Operacao(const std::string& chave) {
  for (const auto& [k, operacao] : {std::pair<const char*, const char*>{"Recepcionar", "RecepcionarLoteRps"},
                                    {"GerarNFSe", "GerarNfse"},
                                    {"ConsultarSituacao", "ConsultarSituacaoLoteRps"},
                                    {"ConsultarLote", "ConsultarLoteRps"},
                                    {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
                                    {"ConsultarNFSe", "ConsultarNfseFaixa"},
                                    {"CancelarNFSe", "CancelarNfse"}})
    if (chave == k) return operacao;
  throw std::logic_error(chave);
}

// The operation `operacao` of the key `chave` on the path given, Publica's schema file `esquema`.
inline OperacaoDaCidade DaCidade(const std::string& caminho, const std::string& chave, const std::string& operacao,
                                 bool assinada, const fs::path& esquema) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = "ns2:" + operacao;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kPublicaNameSpaceServico;
  op.carregador = {"XML", Embalagem::CDATA, ""};
  if (chave != "CancelarNFSe") op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = "ns2:" + operacao + "Response";
  op.declaracaoResposta = std::string("xmlns:ns2=\"") + kPublicaNameSpaceServico + "\"";
  return op;
}

}  // namespace orvo::nfse::teste::publica_cidade
