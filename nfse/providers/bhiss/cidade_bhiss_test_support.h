// nfse/providers/bhiss/cidade_bhiss_test_support.h — how a BHISS city takes each operation:
// "ws:<Operation>Request" with "ws" (BHISS's namespace) declared on the envelope, the action the
// namespace + the operation, header and message in CDATA ("nfseCabecMsg", "nfseDadosMsg"), the
// message valid against BHISS's schema (signatures verified where said); the answer escaped in
// "outputXML" of "ws:<Operation>Response". Shared by the provider's test and the city of the local
// homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::bhiss_cidade {

inline const std::string kNsServico = "http://ws.bhiss.pbh.gov.br";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "ws:RecepcionarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://ws.bhiss.pbh.gov.br/RecepcionarLoteRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarSituacao, "ws:ConsultarSituacaoLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://ws.bhiss.pbh.gov.br/ConsultarSituacaoLoteRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarLote, "ws:ConsultarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://ws.bhiss.pbh.gov.br/ConsultarLoteRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSePorRps, "ws:ConsultarNfsePorRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://ws.bhiss.pbh.gov.br/ConsultarNfsePorRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSe, "ws:ConsultarNfsePorFaixaRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://ws.bhiss.pbh.gov.br/ConsultarNfse", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmCancelarNFSe, "ws:CancelarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://ws.bhiss.pbh.gov.br/CancelarNfse", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
};

inline fs::path Esquema() { return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "BHISS" / "nfse.xsd"; }

// The operation `operacao` ("RecepcionarLoteRps") on the path given.
inline OperacaoDaCidade DaCidade(const std::string& caminho, const std::string& operacao, bool assinada) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = "ws:" + operacao + "Request";
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsServico;
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::CDATA, ""};
  op.esquema = Esquema();
  op.assinada = assinada;
  op.elementoResposta = "ws:" + operacao + "Response";
  op.declaracaoResposta = "xmlns:ws=\"" + kNsServico + "\"";
  op.elementoResultado = "outputXML";
  return op;
}

// The operation of the municipality table's key: its envelope's operation, the batch, the unit
// send's batch and the cancellation signed (BHISS signs those).
inline OperacaoDaCidade DaCidadeDaChave(const std::string& caminho, const std::string& chave) {
  if (chave == "GerarNFSe") return DaCidade(caminho, "GerarNfse", true);
  for (const OperacaoAbrasf1& o : kOperacoesAbrasf1)
    if (chave == o.chave)
      for (const EnvelopeEsperado& e : kEnvelopes)
        if (e.metodo == o.metodo) {
          std::string operacao = std::string(e.elemento).substr(3);
          operacao = operacao.substr(0, operacao.size() - std::string("Request").size());
          return DaCidade(caminho, operacao, chave == "Recepcionar" || chave == "CancelarNFSe");
        }
  throw std::logic_error(chave);
}

}  // namespace orvo::nfse::teste::bhiss_cidade
