// nfse/providers/nfse_cidade_inputxml_test_support.h — how a city of the "inputXML" service (ISSRio,
// ISSRecife, Tiplan on ABRASF 1.00) takes an operation: "<Operation>Request" with the service
// namespace as its default, the message escaped in "inputXML"; the answer escaped in "outputXML" of
// "<Operation>Response". Shared by the providers' tests and the cities of the local homologation
// service.
#pragma once
#include <stdexcept>
#include <string>

#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

struct OperacaoInputXml {
  const char* chave;
  const char* operacao;
  const char* resposta;
};
inline const OperacaoInputXml kOperacoesInputXmlCidade[] = {
    {"Recepcionar", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {"GerarNFSe", "GerarNfse", "GerarNfseResposta"},
    {"ConsultarLote", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {"ConsultarSituacao", "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta"},
    {"ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {"ConsultarNFSe", "ConsultarNfse", "ConsultarNfseResposta"},
    {"CancelarNFSe", "CancelarNfse", "CancelarNfseResposta"},
};
inline const OperacaoInputXml& OpInputXml(const std::string& chave) {
  for (const auto& o : kOperacoesInputXmlCidade)
    if (chave == o.chave) return o;
  throw std::logic_error(chave);
}

// The operation of the key on the path given, in the service namespace `servico`, its message
// checked against `esquema` (and its signature when `assinada`).
inline OperacaoDaCidade OperacaoInputXmlDaCidade(const std::string& caminho, const std::string& chave,
                                                 const std::string& servico, const fs::path& esquema, bool assinada) {
  const OperacaoInputXml& o = OpInputXml(chave);
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = std::string(o.operacao) + "Request";
  op.nameSpace = servico;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
  op.carregador = {"inputXML", Embalagem::Escapado, ""};
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = std::string(o.operacao) + "Response";
  op.declaracaoResposta = "xmlns=\"" + servico + "\"";
  op.elementoResultado = "outputXML";
  return op;
}

}  // namespace orvo::nfse::teste
