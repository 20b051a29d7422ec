// nfse/providers/cidades_abrasf2_receitas_test_support.h — the recipes the rows of the ABRASF 2.0x
// cities of the local homologation service are written with (the rows themselves in
// nfse/providers/cidades_abrasf2_linhas_test_support.h and its parts A to G and SE): the
// providers' schemas in the shared data, which requests are signed, the answers' namespaces, an
// operation with a member's own prefix, a model read in a city's own namespace.
#pragma once
#include <functional>
#include <string>

#include "foundation/util_strings.h"
#include "nfse/providers/cidade_abrasf2_generica_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

// The providers' published schemas in the shared data.
inline fs::path EsquemasDeProvedoresNFSe() { return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers"; }

// A layout's one schema for every operation.
inline std::function<fs::path(const std::string&)> EsquemaUnicoAbrasf2(const std::string& APasta,
                                                                       const std::string& AArquivo) {
  return [p = EsquemasDeProvedoresNFSe() / APasta / AArquivo](const std::string&) { return p; };
}

// The sends and the cancellation signed (the RPS, the batch, the cancellation request), and the
// substitution, which carries an RPS and a cancellation.
inline bool EnvioECancelamentoAssinados(const std::string& chave) {
  return chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "GerarNFSe" || chave == "CancelarNFSe" ||
         chave == "SubstituirNFSe";
}

// Answers whose elements are all in one namespace.
inline RespostasAbrasf2 RespostasNoNameSpace(const std::string& ANameSpace) {
  return RespostasAbrasf2{[ANameSpace](const std::string&) { return ANameSpace; }, ANameSpace};
}

// The operation "<prefix>:<Operation>Request" bound on the envelope to ANameSpace, the header in
// "nfseCabecMsg", the message escaped in "nfseDadosMsg", the answer in "outputXML" of
// "<prefix>:<Operation>Response" (the layout's recipe with a member's own prefix and namespace).
inline auto CarregadorComPrefixo(const std::string& APrefixo, const std::string& ANameSpace) {
  return [APrefixo, ANameSpace](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema,
                                bool assinada) {
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = APrefixo + ":" + o.operacao + "Request";
    op.nameSpace = ANameSpace;
    op.elementoResposta = APrefixo + ":" + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:" + APrefixo + "=\"" + ANameSpace + "\"";
    return op;
  };
}

inline constexpr const char* kNameSpaceAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// A city whose service reads the layout's model in a namespace of its own, of which no schema is
// published: each message is checked against the layout's published schema with that namespace
// read as the layout's (the signatures on the bytes received).
inline void ModeloNoNameSpaceDaCidade(OperacaoDaCidade& AOperacao, const std::string& ANameSpace) {
  AOperacao.conferirMensagem = [ANameSpace](std::string& paraEsquema) {
    paraEsquema = foundation::SubstituirTextoRapido(paraEsquema, "=\"" + ANameSpace + "\"",
                                                    std::string("=\"") + kNameSpaceAbrasf2 + "\"");
    return std::string();
  };
}

}  // namespace orvo::nfse::teste
