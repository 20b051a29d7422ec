// nfse/providers/cidades_abrasf2_linhas_se_test_support.h — rows of the ABRASF 2.0x cities of the
// local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) for
// provider-versions the built-in municipality table gives no municipality, each in a municipality
// of Sergipe the built-in table serves with no provider, its section of the service's table file
// naming the provider, the version and the addresses.
#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"
#include "nfse/providers/link3/nfse_provider_link3.h"

namespace orvo::nfse::teste {

// Link3 (Campo do Brito/SE): the ABRASF 2.00 messages under the version its municipalities' table
// gives ("1.00"), each operation the lower-case "tns:<operation>" bound on the envelope to Link3's
// service namespace holding the message escaped, no header, the answer's elements in "outputXML"
// inside "return"; every operation on the ABRASF 2.01 model, the first published, whose requests
// the 2.00 messages fit; the RPS, the batches, the unit send and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaLink3() {
  LinhaCidadeAbrasf2 l{
      "Link3", "1.00", "2801009", "Campo do Brito", "SE", "nfse-link3", "LINK3", "/link3/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        std::string nome = o.operacao;
        nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = "tns:" + nome;
        op.nameSpace = kNameSpaceLink3;
        op.filhoCabecalho = "";
        op.carregador = {"", Embalagem::Escapado, ""};
        op.elementoResposta = "tns:" + nome + "Response";
        op.declaracaoResposta = std::string("xmlns:tns=\"") + kNameSpaceLink3 + "\"";
        op.elementoResultado = "return";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.01", "nfse v2 01.xsd"),
      [](const std::string& chave) {
        return chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "GerarNFSe" ||
               chave == "CancelarNFSe";
      },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  // The answer's elements as they are in "outputXML" inside "return" (Link3's client reads the path
  // of elements, decoding nothing).
  l.carga = Carga::Inline;
  l.respostaDaOperacao = [](const std::string&, const std::string& resposta) {
    return "<outputXML>" + SemDeclaracaoXml(resposta) + "</outputXML>";
  };
  l.respostaFaixa = "ConsultarNfsePorFaixaResposta";
  l.provedorNoMunicipio = l.noMunicipio = true;
  return l;
}

// VersaTecnologia on ABRASF 2.00 (Pirambu/SE), 2.02 (Porto da Folha/SE) and 2.04 (Propria/SE):
// "ns1:<Operation>Request" bound to the service address its Params give ("URLHomologacao", with
// the version's path) followed by "/nfse.wsdl", the header and the message escaped; no XML namespace
// in the table, so the messages go in the layout's; every operation on the ABRASF model of the
// version (2.00: the 2.01 model, the first published), which the program folder links where
// VersaTecnologia looks for it (2.02 and 2.04: the municipality's folder); the RPS, the batches,
// the unit send, the cancellation and the substitution signed (2.04 signs neither of the last two).
inline LinhaCidadeAbrasf2 LinhaVersaTecnologia(const char* versao, const char* codigoIBGE, const char* nome,
                                               const char* registros, const char* codigo, const char* caminho,
                                               const char* pastaModelo, const char* modelo) {
  static const std::string endereco = "versa.sefaz-teste.local";
  const std::string v = versao;
  const std::string servico =
      "http://" + endereco + (v == "2.02" ? "/webservices/2.02" : v == "2.04" ? "/webservices/2.04" : "");
  LinhaCidadeAbrasf2 l{
      "VersaTecnologia", versao, codigoIBGE, nome, "SE", registros, codigo, caminho,
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      CarregadorComPrefixo("ns1", servico + "/nfse.wsdl"),
      EsquemaUnicoAbrasf2(pastaModelo, modelo),
      [v](const std::string& chave) {
        return chave == "CancelarNFSe" || chave == "SubstituirNFSe" ? v != "2.04" : EnvioECancelamentoAssinados(chave);
      },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.extras = {{"HomNameSpace", servico + "/nfse.wsdl"},
              {"ProNameSpace", servico + "/nfse.wsdl"},
              {"Params", "URLHomologacao:" + endereco + "|URLProducao:" + endereco}};
  l.provedorNoMunicipio = l.noMunicipio = true;
  return l;
}

// Every ABRASF 2.0x city of the group.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2SE() {
  return {LinhaLink3(),
          LinhaVersaTecnologia("2.00", "2805307", "Pirambu", "nfse-versa200", "VERSA200", "/versa200/", "abrasf-2.01",
                               "nfse v2 01.xsd"),
          LinhaVersaTecnologia("2.02", "2805604", "Porto da Folha", "nfse-versa202", "VERSA202", "/versa202/",
                               "abrasf-2.02", "nfse v2 02.xsd"),
          LinhaVersaTecnologia("2.04", "2805703", "Propria", "nfse-versa204", "VERSA204", "/versa204/", "abrasf-2.04",
                               "nfse_v2-04.xsd")};
}

}  // namespace orvo::nfse::teste
