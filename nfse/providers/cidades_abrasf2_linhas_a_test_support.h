// nfse/providers/cidades_abrasf2_linhas_a_test_support.h — more rows of the ABRASF 2.0x cities of
// the local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h): the
// members whose provider-version the built-in municipality table gives municipalities, each in one
// of them, with the carrier its client writes and reads and the published schema its requests are
// checked against (the same file the program folder links for the component). Included by
// nfse/providers/cidades_abrasf2_linhas_test_support.h; the rows use the recipes of
// nfse/providers/cidades_abrasf2_receitas_test_support.h.
#pragma once
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"

namespace orvo::nfse::teste {

// The operation as a member's city reads it under the member's own element "<prefix>:<name>"
// bound on the envelope to ANameSpace (header and message as the layout's recipe carries them),
// the answer in AResultado of "<prefix>:<name>Response" (the answer's own prefix when given).
inline OperacaoDaCidade OperacaoComElementoProprio(const OperacaoAbrasf2& o, const std::string& caminho,
                                                  const fs::path& esquema, bool assinada,
                                                  const std::string& APrefixo, const std::string& ANome,
                                                  const std::string& ANameSpace, const std::string& AResultado,
                                                  const std::string& APrefixoResposta = "") {
  const std::string prefixoResposta = APrefixoResposta.empty() ? APrefixo : APrefixoResposta;
  OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
  op.elemento = APrefixo + ":" + ANome;
  op.nameSpace = ANameSpace;
  op.elementoResposta = prefixoResposta + ":" + ANome + "Response";
  op.declaracaoResposta = "xmlns:" + prefixoResposta + "=\"" + ANameSpace + "\"";
  op.elementoResultado = AResultado;
  return op;
}

// Betha on ABRASF 2.02 (Cruzeiro do Sul/AC): "tns:<Operation>" bound on the envelope to Betha's
// service namespace (the range query named "ConsultarNfseFaixa"), header and message escaped, the
// answer escaped in "return"; every operation on Betha's 2.02 schema, the RPS, the batch and the
// cancellation signed; the answers in Betha's namespace; reached without a client certificate, as
// Betha's client sends none.
inline LinhaCidadeAbrasf2 LinhaBetha202() {
  static const std::string nameSpace = "http://www.betha.com.br/e-nota-contribuinte-ws";
  LinhaCidadeAbrasf2 l{
      "Betha", "2.02", "1200203", "Cruzeiro do Sul", "AC", "nfse-betha", "BETHA", "/betha/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        const std::string operacao =
            std::string(o.chave) == "ConsultarNFSePorFaixa" ? "ConsultarNfseFaixa" : std::string(o.operacao);
        return OperacaoComElementoProprio(o, caminho, esquema, assinada, "tns", operacao, nameSpace, "return", "ns2");
      },
      EsquemaUnicoAbrasf2("Betha", "nfse_v202.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(nameSpace),
  };
  l.semCertificado = true;
  return l;
}

// Fiorilli on ABRASF 2.00 (Itacoatiara/AM, which the table serves on 2.01, the same provider):
// "ws:<operation>" with its first letter in lower case bound on the envelope to Fiorilli's service
// namespace, the message inline and the web-service login after it in "username" and "password",
// the answer inline in "ns2:<operation>Response"; every operation on Fiorilli's schema, the sends
// and the cancellation signed; the answers in the layout's namespace.
inline LinhaCidadeAbrasf2 LinhaFiorilli200() {
  static const std::string nameSpace = "http://ws.issweb.fiorilli.com.br/";
  static constexpr const char* kUsuario = "01001001000113";
  static constexpr const char* kSenha = "fiorilli-homologacao-3b8e";
  LinhaCidadeAbrasf2 l{
      "Fiorilli", "2.00", "1301902", "Itacoatiara", "AM", "nfse-fiorilli", "FIORILLI", "/fiorilli/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        std::string operacao = o.operacao;
        operacao[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(operacao[0])));
        OperacaoDaCidade op =
            OperacaoComElementoProprio(o, caminho, esquema, assinada, "ws", operacao, nameSpace, "", "ns2");
        op.filhoCabecalho = "";
        op.carregador = {"", Embalagem::Elementos, ""};
        op.login = std::make_pair(std::string(kUsuario), std::string(kSenha));
        return op;
      },
      EsquemaUnicoAbrasf2("Fiorilli", "nfse_v201.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.usuarioWeb = kUsuario;
  l.senhaWeb = kSenha;
  return l;
}

// Coplan on ABRASF 2.01 (Juscimeira/MT): its toolkit's "trib:nfse_web_service.<OPERATION>"
// bound on the envelope to "Tributario", holding "trib:<Operation>request" with the header and the
// message in CDATA, the answer in CDATA in "outputXML" of "trib:<Operation>response"; every
// operation on the layout's 2.01 schema (Coplan publishes none of its own for 2.01; the program
// folder links the same file), the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaCoplan201() {
  LinhaCidadeAbrasf2 l{
      "Coplan", "2.01", "5105200", "Juscimeira", "MT", "nfse-coplan", "COPLAN", "/coplan/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::pair<std::string, std::string>> operacoes = {
            {"Recepcionar", {"RECEPCIONARLOTERPS", "Recepcionarloterps"}},
            {"RecepcionarSincrono", {"RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincrono"}},
            {"GerarNFSe", {"GERARNFSE", "Gerarnfse"}},
            {"ConsultarLote", {"CONSULTARLOTERPS", "Consultarloterps"}},
            {"ConsultarNFSePorFaixa", {"CONSULTARNFSEFAIXA", "Consultarnfseporfaixa"}},
            {"ConsultarNFSeRps", {"CONSULTARNFSEPORRPS", "Consultarnfseporrps"}},
            {"CancelarNFSe", {"CANCELARNFSE", "Cancelarnfse"}},
            {"ConsultarNFSeServicoPrestado", {"CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestado"}},
            {"ConsultarNFSeServicoTomado", {"CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomado"}},
            {"SubstituirNFSe", {"SUBSTITUIRNFSE", "Substituirnfse"}}};
        const auto& [operacao, resposta] = operacoes.at(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = "trib:nfse_web_service." + operacao;
        op.nameSpace = "Tributario";
        op.carregador.embalagem = Embalagem::CDATA;
        op.elementoResposta = "trib:" + resposta + "response";
        op.declaracaoResposta = "xmlns:trib=\"Tributario\"";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.01", "nfse v2 01.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::CDATA;
  l.respostaSemDeclaracao = true;
  return l;
}

// ABase on ABRASF 2.01 (Caibate/RS): asynchronous batches only, each of its four operations under
// its own name ("nfs:ConsultaLoteRps"...) declaring ABase's service namespace itself, the header
// and the message escaped in "nfs:" children, the answer escaped in "<name>Result"; every
// operation on ABase's schema, the batch, its RPS and the cancellation signed; the answers in
// ABase's schema namespace; reached without a client certificate, as ABase's client sends none.
inline LinhaCidadeAbrasf2 LinhaABase201() {
  static const std::string servico = "http://nfse.abase.com.br/NFSeWS";
  LinhaCidadeAbrasf2 l{
      "ABase", "2.01", "4303301", "Caibate", "RS", "nfse-abase", "ABASE", "/abase/",
      {"Recepcionar", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::string> nomes = {{"Recepcionar", "RecepcionarLoteRps"},
                                                                 {"ConsultarLote", "ConsultaLoteRps"},
                                                                 {"ConsultarNFSeRps", "ConsultaNfseRps"},
                                                                 {"CancelarNFSe", "CancelaNfse"}};
        const std::string& nome = nomes.at(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = "nfs:" + nome;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = servico;
        op.elementoResposta = nome + "Response";
        op.declaracaoResposta = "xmlns=\"" + servico + "\"";
        op.elementoResultado = nome + "Result";
        return op;
      },
      EsquemaUnicoAbrasf2("ABase", "nfse.xsd"),
      [](const std::string& chave) { return chave == "Recepcionar" || chave == "CancelarNFSe"; },
      RespostasNoNameSpace("http://nfse.abase.com.br/nfse.xsd"),
  };
  l.semCertificado = true;
  return l;
}

// Adm's city knows the issuer by the web-service user and the two keys it gave it.
inline constexpr const char* kUsuarioAdm = "11222333000181";
inline constexpr const char* kChaveAcessoAdm = "adm-acesso-51c0";
inline constexpr const char* kChaveAutorizAdm = "adm-autoriz-8f2a";

// Adm on ABRASF 2.01 (Itaberaba/BA): "nfse:<Operation>Request" declaring the service namespace of
// the municipality table itself (the query by RPS "nfse:ConsultarNfseRpsRequest"), header and
// message escaped, an empty SOAP action, the answer inline in "<Operation>Result". Every request
// but the unit send and the substitution carries the issuer's credentials ("Key", "Auth" and
// "RequestId": the access key, the authorisation key and the user), inside the signed batch and
// cancellation: the city refuses a request without them or with others, then checks the rest
// against Adm's schema, which does not know them. The unit send and the substitution go without
// them, as Adm's layout sends them (its schema, which has no credentials anywhere, names no place
// for them in either); the sends, the cancellation and the substitution signed.
inline LinhaCidadeAbrasf2 LinhaAdm201() {
  LinhaCidadeAbrasf2 l{
      "Adm", "2.01", "2914703", "Itaberaba", "BA", "nfse-adm", "ADM", "/adm/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        const std::string chave = o.chave;
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = chave == "ConsultarNFSeRps" ? "nfse:ConsultarNfseRpsRequest" : op.elemento;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = kBaseServicoAbrasf2Cidade;
        op.elementoResultado = std::string(o.operacao) + "Result";
        op.conferirMensagem = [chave](std::string& paraEsquema) -> std::string {
          static const std::regex credenciais("<Key>([^<]*)</Key><Auth>([^<]*)</Auth><RequestId>([^<]*)</RequestId>");
          std::smatch m;
          if (!std::regex_search(paraEsquema, m, credenciais))
            return chave == "GerarNFSe" || chave == "SubstituirNFSe" ? "" : "no credentials";
          if (m[1].str() != kChaveAcessoAdm || m[2].str() != kChaveAutorizAdm || m[3].str() != kUsuarioAdm)
            return "credentials refused";
          paraEsquema = std::regex_replace(paraEsquema, credenciais, "");
          paraEsquema = std::regex_replace(paraEsquema, std::regex("<Resposta>1</Resposta>"), "");
          return "";
        };
        return op;
      },
      EsquemaUnicoAbrasf2("Adm", "nfse v2 01.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.respostaFaixa = "ConsultarNfsePorFaixaResposta";
  l.respostaRps = "ConsultarNfsePorRpsResposta";
  l.usuarioWeb = kUsuarioAdm;
  l.extras = {{"HomNameSpace", kBaseServicoAbrasf2Cidade}, {"ProNameSpace", kBaseServicoAbrasf2Cidade}};
  return l;
}

// Actcon on ABRASF 2.02 (Alem Paraiba/MG): "nfse:<Operation>Request" declaring the service
// namespace of the municipality table itself, the SOAP action from the table's base, header and
// message escaped, the answer escaped in "outputXML"; the messages in the namespace of Actcon's
// 2.02 schema (the table's message namespace), every operation on that schema, the batch, the unit
// send and the cancellation signed. Its provider section names the parameter "DataEmissao:Date":
// Actcon's 2.02 schema takes the RPS's issue as a date, which its writer writes only with that
// parameter (a date and time without it).
inline LinhaCidadeAbrasf2 LinhaActcon202() {
  static const std::string servico = "http://nfse-mg-alemparaiba.portalfacil.com.br/nfseserv/webservice/nfse.wsdl";
  static const std::string acao = "http://nfse-mg-alemparaiba.portalfacil.com.br/homologacao/webservice/servicos#";
  static const std::string mensagens = "http://nfejf.portalfacil.com.br/nfseserv/schema/nfse_v202.xsd";
  LinhaCidadeAbrasf2 l{
      "Actcon", "2.02", "3101508", "Alem Paraiba", "MG", "nfse-actcon", "ACTCON", "/actcon/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", servico)(o, caminho, esquema, assinada);
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        return op;
      },
      EsquemaUnicoAbrasf2("Actcon", "nfse_v202.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(mensagens),
  };
  l.extras = {{"HomNameSpace", servico},      {"ProNameSpace", servico},      {"HomSoapAction", acao},
              {"ProSoapAction", acao},        {"HomXMLNameSpace", mensagens}, {"ProXMLNameSpace", mensagens},
              {"Params", "DataEmissao:Date"}};
  return l;
}

// Abaco on ABRASF 2.04 (Nova Lima/MG): asynchronous batches only, each operation the procedure
// "e:A24_<Operation>.Execute" bound on the envelope to Abaco's namespace, header and message
// escaped in "Nfsecabecmsg" and "Nfsedadosmsg", the answer escaped in "Outputxml"; every operation
// on Abaco's 2.04 schema, the batch and the cancellation signed; the range query answered as
// "ConsultarNfsePorFaixaResposta".
inline LinhaCidadeAbrasf2 LinhaAbaco204() {
  static const std::string nameSpace = "http://www.e-nfs.com.br";
  LinhaCidadeAbrasf2 l{
      "Abaco", "2.04", "3144805", "Nova Lima", "MG", "nfse-abaco", "ABACO", "/abaco/",
      {"Recepcionar", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::string> procedimentos = {
            {"Recepcionar", "A24_RecepcionarLoteRPS"},
            {"ConsultarLote", "A24_ConsultarLoteRps"},
            {"ConsultarNFSeRps", "A24_ConsultarNfsePorRps"},
            {"ConsultarNFSePorFaixa", "A24_ConsultarNfsePorFaixa"},
            {"CancelarNFSe", "A24_CancelarNfse"},
            {"ConsultarNFSeServicoPrestado", "A24_ConsultarNfseServicoPrestado"},
            {"ConsultarNFSeServicoTomado", "A24_ConsultarNfseServicoTomado"},
            {"SubstituirNFSe", "A24_SubstituirNfse"}};
        OperacaoDaCidade op = OperacaoComElementoProprio(o, caminho, esquema, assinada, "e",
                                                         procedimentos.at(o.chave) + ".Execute", nameSpace,
                                                         "Outputxml");
        op.filhoCabecalho = "Nfsecabecmsg";
        op.carregador = {"Nfsedadosmsg", Embalagem::Escapado, ""};
        return op;
      },
      EsquemaUnicoAbrasf2("Abaco", "schema-nfse-v2-04.xsd"),
      [](const std::string& chave) { return chave == "Recepcionar" || chave == "CancelarNFSe"; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.respostaFaixa = "ConsultarNfsePorFaixaResposta";
  l.respostaSemDeclaracao = true;
  return l;
}

// Desenvolve on ABRASF 2.03 (Paragominas/PA): "tns:<operation>Envio" with its first letter in lower
// case bound on the envelope to Desenvolve's service namespace, no header, the message escaped in
// "xml", the answer escaped in "return"; no range query; every operation on Desenvolve's 2.03
// schema, the sends and the cancellation signed (its schema has no signature in the queries);
// reached without a client certificate, as Desenvolve's client sends none.
inline LinhaCidadeAbrasf2 LinhaDesenvolve203() {
  static const std::string nameSpace = "http://ws.integracao.nfsd.desenvolve/";
  LinhaCidadeAbrasf2 l{
      "Desenvolve", "2.03", "1505502", "Paragominas", "PA", "nfse-desenvolve", "DESENVOLVE", "/desenvolve/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::string> elementos = {
            {"Recepcionar", "enviarLoteRpsEnvio"},     {"RecepcionarSincrono", "enviarLoteRpsSincronoEnvio"},
            {"GerarNFSe", "gerarNfseEnvio"},           {"ConsultarLote", "consultarLoteRpsEnvio"},
            {"ConsultarNFSeRps", "consultarNfseRpsEnvio"}, {"CancelarNFSe", "cancelarNfseEnvio"}};
        const std::string& elemento = elementos.at(o.chave);
        OperacaoDaCidade op =
            OperacaoComElementoProprio(o, caminho, esquema, assinada, "tns", elemento, nameSpace, "return", "ns2");
        op.filhoCabecalho = "";
        op.carregador = {"xml", Embalagem::Escapado, ""};
        return op;
      },
      EsquemaUnicoAbrasf2("Desenvolve", "nfsev203.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  return l;
}

// Asten's city knows the issuer by the authorisation key it gave it.
inline constexpr const char* kChaveAutorizAsten = "asten-token-6d14";

// Asten on ABRASF 2.02 (Pelotas/RS): "nfse:<Operation>" declaring the layout's service namespace
// (with its final slash) itself, header and message escaped, the answer escaped in "outputXML"
// inside "return"; the issuer's authorisation key as "Token" in the provider group of each RPS
// and query (Asten's schema has no other place for it): the city refuses a request whose tokens
// are missing or another's; every operation on Asten's schema, the sends and the cancellation signed;
// reached without a client certificate, as Asten's client sends none.
inline LinhaCidadeAbrasf2 LinhaAsten202() {
  static const std::string servico = std::string(kBaseServicoAbrasf2Cidade) + "/";
  LinhaCidadeAbrasf2 l{
      "Asten", "2.02", "4314407", "Pelotas", "RS", "nfse-asten", "ASTEN", "/asten/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op =
            OperacaoComElementoProprio(o, caminho, esquema, assinada, "nfse", o.operacao, servico, "return");
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        // The token wherever Asten's schema has a place for it (the provider group); the
        // cancellation, whose schema has none, is known by its signature.
        op.conferirMensagem = [](std::string& paraEsquema) -> std::string {
          const std::vector<std::string> tokens = TextosDe(paraEsquema, "Token");
          if (tokens.empty() && paraEsquema.find("CancelarNfseEnvio") == std::string::npos) return "no token";
          for (const std::string& t : tokens)
            if (t != kChaveAutorizAsten) return "token refused";
          return "";
        };
        return op;
      },
      EsquemaUnicoAbrasf2("Asten", "nfse.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaNoElemento = "outputXML";
  l.semCertificado = true;
  return l;
}

// EloTech's city knows the issuer by the password of its requester block.
inline constexpr const char* kSenhaEloTech = "elotech-homologacao-2c9a";

// EloTech on ABRASF 2.03 (Astorga/PR): no operation element, the message itself the SOAP body in
// EloTech's schema namespace, no SOAP action, the answer element itself the reply's body; no unit
// send; the requester block (the issuer, its password, the environment) in every request, the city
// refusing another password; every request on EloTech's 2.03 schema; reached without a client
// certificate, as EloTech's client sends none.
inline LinhaCidadeAbrasf2 LinhaEloTech203() {
  static const std::string nameSpace = "http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd";
  LinhaCidadeAbrasf2 l{
      "EloTech", "2.03", "4102109", "Astorga", "PR", "nfse-elotech", "ELOTECH", "/elotech/",
      {"Recepcionar", "RecepcionarSincrono", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::string> mensagens = {
            {"Recepcionar", "EnviarLoteRpsEnvio"},       {"RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio"},
            {"ConsultarLote", "ConsultarLoteRpsEnvio"},  {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio"},
            {"ConsultarNFSePorFaixa", "ConsultarNfseFaixaEnvio"}, {"CancelarNFSe", "CancelarNfseEnvio"},
            {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestadoEnvio"},
            {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomadoEnvio"},
            {"SubstituirNFSe", "SubstituirNfseEnvio"}};
        const std::string& mensagem = mensagens.at(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = mensagem;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = nameSpace;
        op.filhoCabecalho = "";
        op.carregador = {"", Embalagem::SemRaiz, mensagem + " xmlns=\"" + nameSpace + "\""};
        op.elementoResposta = o.resposta;
        op.declaracaoResposta = "xmlns=\"" + nameSpace + "\" xmlns:ns4=\"" + nameSpace + "\"";
        op.elementoResultado = "";
        op.conferencias = {[](const RecordedRequest& r) -> std::string {
          return r.body.find(std::string("<Senha>") + kSenhaEloTech + "</Senha>") == std::string::npos
                     ? "requester refused"
                     : "";
        }};
        return op;
      },
      EsquemaUnicoAbrasf2("EloTech", "nfse_v2_03.xsd"),
      [](const std::string&) { return false; },
      RespostasNoNameSpace(nameSpace),
  };
  l.carga = Carga::Inline;
  l.respostaSemRaiz = true;
  l.semCertificado = true;
  l.usuarioWeb = "11222333000181";
  l.senhaWeb = kSenhaEloTech;
  // EloTech's schema requires each service item's CNAE; its batch query names the batch by number.
  l.codigoCnae = kCnaeDesenvolvimentoDeSistemas;
  l.lotePeloNumero = true;
  l.requerente = "IdentificacaoRequerente";
  // EloTech's schema answers a cancellation with its confirmation in "tcRetCancelamento".
  l.cancelamento = [](const RespostasAbrasf2& r, const std::string& pedido, const std::string& dataHora) {
    return r.Raiz("CancelarNfseResposta",
                  "<tcRetCancelamento><NfseCancelamento versao=\"2.03\"><ConfirmacaoCancelamento>" + pedido +
                      "<DataHora>" + dataHora + "</DataHora></ConfirmacaoCancelamento></NfseCancelamento>"
                      "</tcRetCancelamento>");
  };
  return l;
}

// The rows of this group, in the order the service serves them.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2A() {
  return {
      LinhaBetha202(),
      LinhaFiorilli200(),
      LinhaCoplan201(),
      LinhaABase201(),
      LinhaAdm201(),
      LinhaActcon202(),
      LinhaAbaco204(),
      LinhaDesenvolve203(),
      LinhaAsten202(),
      LinhaEloTech203(),
  };
}

}  // namespace orvo::nfse::teste
