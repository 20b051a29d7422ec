// nfse/providers/simpliss/cidade_simpliss_test_support.h — how a SimplISS city on ABRASF 1.00 takes
// each operation: "sis:<Operation>" with "sis" declared on the envelope, the message inline under
// its outer element renamed "sis:<message>" (read with the envelope's "nfse" in scope and checked
// against "nfse_3.xsd"), then "sis:pParam" with the web-service user ("sis1:P1") and password
// ("sis1:P2"), only the login the city gave the issuer taken; nothing signed; the answer's members
// as elements in "<Operation>Result", without a root of their own. Shared by the provider's test and
// the city of the local homologation service.
#pragma once
#include <filesystem>
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::simpliss_cidade {

// The city's own copies of its namespaces.
inline const std::string kBase = "http://www.sistema.com.br";
inline const std::string kNs = kBase + "/Nfse/arquivos/nfse_3.xsd";
inline const std::string kServico = kBase + "/Sistema.Ws.Nfse";

// One operation: the client method, the operation element's local name and the message's element.
struct OperacaoSimplISS {
  TMetodo metodo;
  const char* elemento;
  const char* documento;
};
inline const OperacaoSimplISS kOperacoes[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio"},
};

// The operation on `caminho` as SimplISS serves it, the message checked against `esquema`, the
// login `usuario`/`senha` required.
inline OperacaoDaCidade DaCidade(const std::string& caminho, const std::string& elemento, const std::string& documento,
                                 const std::filesystem::path& esquema, const std::string& usuario,
                                 const std::string& senha) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = "sis:" + elemento;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kServico;
  op.carregador = {documento, Embalagem::SemRaiz, "nfse:" + documento + " xmlns:nfse=\"" + kNs + "\""};
  op.esquema = esquema;
  op.elementoResposta = elemento + "Response";
  op.declaracaoResposta = "xmlns=\"" + kServico + "\"";
  op.elementoResultado = elemento + "Result";
  op.conferencias = {orvo::testing::ExigirValor(orvo::testing::DoElemento("P1"), usuario, "user"),
                     orvo::testing::ExigirValor(orvo::testing::DoElemento("P2"), senha, "password")};
  return op;
}

// The operation of the method on `caminho`; none (an empty path) for a method SimplISS lacks.
inline OperacaoDaCidade DaCidade(TMetodo metodo, const std::string& caminho, const std::filesystem::path& esquema,
                                 const std::string& usuario, const std::string& senha) {
  for (const OperacaoSimplISS& o : kOperacoes)
    if (o.metodo == metodo) return DaCidade(caminho, o.elemento, o.documento, esquema, usuario, senha);
  return {};
}

}  // namespace orvo::nfse::teste::simpliss_cidade
