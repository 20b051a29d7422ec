// nfse/providers/kalana/cidade_kalana_test_support.h — how a Kalana city on ABRASF 1.00 takes each
// operation, "wsn" declared on the envelope as Kalana's service namespace: the batch and the three
// queries by protocol or RPS as "wsn:<Message>" holding the issuer's access key ("Chave") and the
// content of the message's root (the key last in the situation query), the root put back in the
// layout's namespace before the schema is checked, the answer escaped right inside the response
// element; the NFS-e query and the cancellation as "wsn:<Operation>Request" with header and message
// escaped in "nfseCabecMsg" and "nfseDadosMsg", the answer escaped in "outputXML". Shared by the
// provider's test and the city of the local homologation service.
#pragma once
#include <filesystem>
#include <regex>
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::kalana_cidade {

inline const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
inline const std::string kNsServico = "http://www.kalana.com.br/wsnfe";

// The access key the city of the local homologation service gave the issuer (the settings'
// WSChaveAcesso).
inline constexpr const char* kChaveAcesso = "kalana-acesso-7c2e";

inline const EnvelopeEsperado kEnvelopesEscapados[] = {
    {TMetodo::tmConsultarNFSe, "wsn:ConsultarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmCancelarNFSe, "wsn:CancelarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
};

// The operations that carry the key: the client method and the message's root, which is also the
// operation element's local name.
struct OperacaoComChave {
  TMetodo metodo;
  const char* elemento;
  const char* raiz;
};
inline const OperacaoComChave kOperacoesComChave[] = {
    {TMetodo::tmRecepcionar, "wsn:EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "wsn:ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsEnvio", "ConsultarNfseRpsEnvio"},
};

// The operation of the method on `caminho`, its message checked against `esquema`; the key
// operations take only `chave`. None (an empty path) for a method Kalana lacks.
inline OperacaoDaCidade DaCidade(TMetodo metodo, const std::string& caminho, const std::filesystem::path& esquema,
                                 const std::string& chave) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsServico;
  op.esquema = esquema;
  op.declaracaoResposta = "xmlns:wsn=\"" + kNsServico + "\"";
  for (const EnvelopeEsperado& e : kEnvelopesEscapados) {
    if (e.metodo != metodo) continue;
    op.elemento = e.elemento;
    op.filhoCabecalho = e.filhoCabecalho;
    op.carregador = e.carregador;
    op.elementoResposta = op.elemento.substr(0, op.elemento.size() - 7) + "Response";
    op.elementoResultado = "outputXML";
    return op;
  }
  for (const OperacaoComChave& o : kOperacoesComChave) {
    if (o.metodo != metodo) continue;
    op.elemento = o.elemento;
    op.carregador = {"", Embalagem::SemRaiz, std::string(o.raiz) + " xmlns=\"" + kNsAbrasf1 + "\""};
    // The key is no part of the layout's message: checked, then taken out of what the schema sees.
    op.conferirMensagem = [chave](std::string& paraEsquema) -> std::string {
      static const std::regex reChave("<Chave>([^<]*)</Chave>");
      std::smatch m;
      if (!std::regex_search(paraEsquema, m, reChave)) return "no access key";
      std::string motivo;
      if (orvo::testing::DecodificarTextoXml(m[1].str(), motivo) != chave || !motivo.empty())
        return "access key refused";
      paraEsquema.erase(static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)));
      return "";
    };
    op.elementoResposta = op.elemento + "Response";
    op.elementoResultado = "";
    return op;
  }
  return {};
}

// The city's answer of the operation of that key made of the layout's answer: the query by RPS
// answered under Kalana's own name of it.
inline std::string Resposta(const std::string& chave, const std::string& resposta) {
  if (chave != "ConsultarNFSeRps") return resposta;
  static const std::regex raiz("(</?(?:[A-Za-z0-9_]+:)?)ConsultarNfseRpsResposta\\b");
  return std::regex_replace(resposta, raiz, "$1ConsultarNfsePorRpsResposta");
}

}  // namespace orvo::nfse::teste::kalana_cidade
