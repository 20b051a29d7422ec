// nfse/providers/fisslex/cidade_fisslex_test_support.h — how a FISSLex city on ABRASF 1.00 takes
// each operation and shapes its answers: "fiss:WS_<Operation>.Execute" with "fiss" declared on the
// envelope as "FISS-LEX", one data child holding the message (the batch and the cancellation
// escaped, the four queries as the bare content of their message's root, which the city puts back
// with the layout's namespace before it checks the schema); the answer escaped right inside the
// response element, as the output of the service's own lower-case element: the layout's answer
// whole for the batch and the cancellation, its members for the queries, the message list of a
// query beside it. Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <filesystem>
#include <regex>
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/nfse_cidade_abrasf1_test_support.h"

namespace orvo::nfse::teste::fisslex_cidade {

inline const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "fiss:WS_RecepcionarLoteRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute", {"Enviarloterpsenvio", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarSituacao, "fiss:WS_ConsultarSituacaoLoteRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "FISS-LEXaction/AWS_CONSULTARSITUACAOLOTERPS.Execute", {"Consultarsituacaoloterpsenvio", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarLote, "fiss:WS_ConsultaLoteRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "FISS-LEXaction/AWS_CONSULTALOTERPS.Execute", {"Consultarloterpsenvio", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarNFSePorRps, "fiss:WS_ConsultaNfsePorRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "FISS-LEXaction/AWS_CONSULTANFSEPORRPS.Execute", {"Consultarnfserpsenvio", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarNFSe, "fiss:WS_ConsultaNfse.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "FISS-LEXaction/AWS_CONSULTANFSE.Execute", {"Consultarnfseenvio", Embalagem::Elementos, ""}},
    {TMetodo::tmCancelarNFSe, "fiss:WS_CancelarNfse.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "FISS-LEXaction/AWS_CANCELARNFSE.Execute", {"Cancelarnfseenvio", Embalagem::Escapado, ""}},
};

// The root of a query's message, which the query travels without; none for the batch and the
// cancellation, which travel whole.
inline const char* RaizDaConsulta(TMetodo metodo) {
  switch (metodo) {
    case TMetodo::tmConsultarSituacao: return "ConsultarSituacaoLoteRpsEnvio";
    case TMetodo::tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSe: return "ConsultarNfseEnvio";
    default: return nullptr;
  }
}

// The operation of the envelope on `caminho`: the message (a query with its root put back, in the
// layout's namespace) checked against `esquema` and, when `assinada`, its signatures; the answer
// right inside the response element.
inline OperacaoDaCidade DaCidade(const EnvelopeEsperado& e, const std::string& caminho,
                                 const std::filesystem::path& esquema, bool assinada) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = e.elemento;
  op.localNameSpace = e.local;
  op.nameSpace = "FISS-LEX";
  op.carregador = e.carregador;
  if (const char* raiz = RaizDaConsulta(e.metodo))
    op.carregador = {e.carregador.filhoDados, Embalagem::SemRaiz, std::string(raiz) + " xmlns=\"" + kNsAbrasf1 + "\""};
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = std::string(e.elemento).substr(5) + "Response";
  op.elementoResultado = "";
  return op;
}

// The city's answer of the operation of that key made of the layout's answer: inside the output
// element of the service ("Enviarloterpsresposta"...), whole for the batch and the cancellation,
// its members (unprefixed) for the queries, a query's message list beside that element.
inline std::string Resposta(const std::string& chave, std::string resposta) {
  if (resposta.starts_with("<?xml")) resposta.erase(0, resposta.find("?>") + 2);
  if (chave == "Recepcionar") return "<Enviarloterpsresposta>" + resposta + "</Enviarloterpsresposta>";
  if (chave == "CancelarNFSe") return "<Cancelarnfseresposta>" + resposta + "</Cancelarnfseresposta>";
  const char* saida = chave == "ConsultarSituacao" ? "Consultarsituacaoloterpsresposta"
                      : chave == "ConsultarLote"   ? "Consultarloterpsresposta"
                      : chave == "ConsultarNFSeRps" ? "Consultarnfserpsresposta"
                                                    : "Consultarnfseresposta";
  std::string membros = abrasf1_cidade::MembrosSemRaiz(resposta);
  static const std::regex lista("<ListaMensagemRetorno>[\\s\\S]*</ListaMensagemRetorno>");
  std::smatch m;
  std::string mensagens;
  if (std::regex_search(membros, m, lista)) {
    mensagens = m.str(0);
    membros = m.prefix().str() + m.suffix().str();
  }
  return mensagens + (membros.empty() ? "" : "<" + std::string(saida) + ">" + membros + "</" + saida + ">");
}

}  // namespace orvo::nfse::teste::fisslex_cidade
