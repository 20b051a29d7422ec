// nfse/providers/cidades_abrasf2_linhas_f_test_support.h — rows of the ABRASF 2.0x cities of the
// local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) whose clients
// speak a carrier of their own: a REST post with a bearer token (Elmar), the message as the whole
// body with a token header line (PublicSoft), a SOAP-encoded call whose message is a sibling it
// points at (DataSmart), the message one element deeper than the layout's (EL 2.04), the message
// as the SOAP Body's own child under names of its own (Citta 2.03). Each city is put in a
// municipality of Piaui the built-in table serves with no provider, its section of the service's
// table naming the provider, the version and the addresses, as a shop of a municipality the table
// lacks does with a table file of its own.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"
#include "nfse/providers/datasmart/cidade_datasmart_test_support.h"
#include "nfse/providers/datasmart/nfse_provider_datasmart.h"
#include "nfse/providers/el/cidade_el204_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/servico_municipal_corpos.h"
#include "tests/support/servico_municipal_rotas.h"

namespace orvo::nfse::teste {

// ---- Elmar 2.02 -----------------------------------------------------------------------------------------

// The login the Elmar city gave the test company: its user (a segment of the emission's path) and
// its access key (the bearer token of every request).
inline constexpr const char* kUsuarioElmar = "loja-elmar";
inline constexpr const char* kChaveElmar = "elmar-chave-3f9a";

// The RPS of an Elmar batch ("<LoteRps>" holding them without a namespace), each whole as it came
// (its own "Rps" inside the declaration counted in); none when the text is no such batch.
inline std::vector<std::string> RpsDoLoteElmar(const std::string& lote) {
  std::vector<std::string> r;
  if (lote.rfind("<LoteRps>", 0) != 0) return r;
  const auto abre = [&](size_t p) {
    return lote.compare(p, 4, "<Rps") == 0 && p + 4 < lote.size() && (lote[p + 4] == '>' || lote[p + 4] == ' ');
  };
  int nivel = 0;
  size_t inicio = 0;
  for (size_t p = 0; (p = lote.find('<', p)) != std::string::npos; ++p) {
    if (abre(p)) {
      if (nivel++ == 0) inicio = p;
    } else if (lote.compare(p, 6, "</Rps>") == 0 && nivel > 0 && --nivel == 0) {
      r.push_back(lote.substr(inicio, p + 6 - inicio));
    }
  }
  return r;
}

// Each RPS of the batch checked against the ABRASF 2.02 model (the shared data holds no schema of
// Elmar's own), the one RPS the model's unit send carries, in the model's namespace: the first
// refusal, or empty.
inline std::string ConferirLoteElmar(const std::string& lote, const fs::path& esquema) {
  const std::vector<std::string> rps = RpsDoLoteElmar(lote);
  if (rps.empty()) return "no RPS in a LoteRps";
  for (const std::string& um : rps) {
    const std::string motivo = orvo::testing::ConferirEsquema(
        std::string("<GerarNfseEnvio xmlns=\"") + kNameSpaceAbrasf2 + "\">" + um + "</GerarNfseEnvio>", esquema);
    if (!motivo.empty()) return motivo;
  }
  return "";
}

// What the Elmar city checks of every request: the bearer token the city gave the issuer, XML.
inline std::string ConferirPedidoElmar(const RecordedRequest& r) {
  if (r.Header("Authorization") != std::string("Bearer ") + kChaveElmar) return "authorization refused";
  if (r.Header("Content-Type").rfind("application/xml", 0) != 0) return "content type " + r.Header("Content-Type");
  return "";
}

// Elmar 2.02 (Acaua/PI): the emission posted as a bare "<LoteRps>" to the operation's address
// followed by "/<user>/api/Rps/Xml/<CNPJ>" (the user the city gave the issuer, the CNPJ of the
// batch's issuer), the synchronous batch in its "nfse:RecepcionarLoteRpsSincronoRequest" wrapper at
// the same path, the queries in their ABRASF wrappers at their own addresses, none in a SOAP
// envelope; every request with the issuer's bearer token. The RPS are checked one by one against
// the ABRASF 2.02 model, the queries against it whole; the emission answered as it is, the wrapped
// operations escaped in "outputXML" of "nfse:<Operation>Response".
inline LinhaCidadeAbrasf2 LinhaElmar202() {
  LinhaCidadeAbrasf2 l{
      "Elmar", "2.02", "2200053", "Acaua", "PI", "nfse-elmar", "ELMAR", "/elmar/",
      {"Recepcionar", "RecepcionarSincrono", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"),
      [](const std::string&) { return false; },  // Elmar signs nothing of the layout's
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.usuarioWeb = kUsuarioElmar;
  l.carregadorProprio = [](PrefeituraDeTeste&, const std::string&) -> LinhaCidadeAbrasf2::OperacoesProprias {
    return [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool) {
      const std::string chave = o.chave;
      const bool emissao = chave == "Recepcionar" || chave == "RecepcionarSincrono";
      OperacaoPropria op;
      // The emission's path: the operation's address, the user, "api/Rps/Xml", the issuer's CNPJ.
      op.caminho = emissao ? caminho + "/*" : caminho;
      op.conferencias = {ConferirPedidoElmar};
      if (emissao)
        op.conferencias.push_back([caminho, escapada = chave == "RecepcionarSincrono"](
                                      const RecordedRequest& r) -> std::string {
          const std::vector<std::string> s = orvo::testing::SegmentosDoCaminho(r);
          const size_t base = std::count(caminho.begin(), caminho.end(), '/');
          if (s.size() != base + 5 || s[base] != kUsuarioElmar || s[base + 1] != "api" || s[base + 2] != "Rps" ||
              s[base + 3] != "Xml")
            return "path " + r.Path();
          std::string cnpj;
          for (const char c : s[base + 4])
            if (c >= '0' && c <= '9') cnpj += c;
          std::string motivo;
          const std::string doLote = orvo::testing::DoElemento("Cnpj", escapada)(r, motivo).value_or("");
          if (cnpj != doLote) return "CNPJ of the path " + s[base + 4] + " is not the batch's issuer " + doLote;
          return "";
        });
      if (chave == "Recepcionar") {
        op.desempacotar = [esquema](const RecordedRequest& r, std::string& motivo) {
          motivo = ConferirLoteElmar(r.body, esquema);
          return r.body;
        };
      } else {
        // The message escaped in "nfseDadosMsg" of the wrapper; a batch checked RPS by RPS.
        op.desempacotar = [esquema, emissao](const RecordedRequest& r, std::string& motivo) -> std::string {
          const size_t i = r.body.find("<nfseDadosMsg>"), f = r.body.find("</nfseDadosMsg>");
          if (i == std::string::npos || f == std::string::npos || f < i) {
            motivo = "no nfseDadosMsg";
            return "";
          }
          const std::string msg = orvo::testing::DecodificarTextoXml(r.body.substr(i + 14, f - i - 14), motivo);
          if (motivo.empty() && emissao) motivo = ConferirLoteElmar(msg, esquema);
          return msg;
        };
        if (!emissao) op.esquema = esquema;
      }
      op.contentType = "application/xml; charset=utf-8";
      return op;
    };
  };
  l.respostaDaOperacao = [](const std::string& chave, const std::string& resposta) {
    if (chave == "Recepcionar") return resposta;
    return orvo::testing::EscapadaEm({std::string("nfse:") + OperacaoAbrasf2DaChave(chave).operacao +
                                          "Response xmlns:nfse=\"" + kBaseServicoAbrasf2Cidade + "\"",
                                      "outputXML"},
                                     SemDeclaracaoXml(resposta));
  };
  return l;
}

// ---- PublicSoft 2.03 ------------------------------------------------------------------------------------

// The login the PublicSoft city gave the test company: its user, the city's code (which PublicSoft's
// client sends from the web-service password) and the access key its token route takes.
inline constexpr const char* kUsuarioPublicSoft = "loja-publicsoft";
inline constexpr const char* kCodigoCidadePublicSoft = "2200103";
inline constexpr const char* kChavePublicSoft = "publicsoft-chave-8d1c";

// PublicSoft 2.03 (Agricolandia/PI): each operation posted without SOAP to its address followed by
// its own path under "/api/", the message as the whole body ("application/xml", the XML declaration
// allowed), reached without a client certificate; every request names the city by "codigoCidade"
// and carries in "token" the latest token of the city's token route ("/api/gerar-token", which
// takes the access key the city gave the issuer in that header and answers the token in
// "Mensagem"); no "producao" line in homologation. The sends and the cancellation signed (checked
// on the bytes received), every message on PublicSoft's published schema (a unit request comes
// without the namespace on its root: the city reads it in its namespace); the answers as they are.
inline LinhaCidadeAbrasf2 LinhaPublicSoft203() {
  LinhaCidadeAbrasf2 l{
      "PublicSoft", "2.03", "2200103", "Agricolandia", "PI", "nfse-publicsoft", "PUBLICSOFT", "/publicsoft/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2("PublicSoft", "nfse.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.usuarioWeb = kUsuarioPublicSoft;
  l.senhaWeb = kCodigoCidadePublicSoft;
  l.semCertificado = true;
  l.outrosEnderecos = {"GerarToken"};
  l.carregadorProprio = [](PrefeituraDeTeste& prefeitura,
                           const std::string& base) -> LinhaCidadeAbrasf2::OperacoesProprias {
    // What the city demands of every request: POST of XML, its code, no production flag.
    const auto cabecalhos = [](const RecordedRequest& r) -> std::string {
      if (r.method != "POST") return "method " + r.method;
      if (r.Header("Content-Type").rfind("application/xml", 0) != 0) return "content type " + r.Header("Content-Type");
      if (r.Header("codigoCidade") != kCodigoCidadePublicSoft) return "city code refused";
      for (const std::string& linha : r.header_lines)
        if (linha.rfind("producao:", 0) == 0) return "\"producao\" in homologation";
      return "";
    };
    const auto rotas = std::make_shared<orvo::testing::RotasDaPrefeitura>(prefeitura.Servico.server());
    rotas->Token(
        base + "GerarToken/api/gerar-token",
        [cabecalhos](const RecordedRequest& r) {
          const std::string motivo = cabecalhos(r);
          return motivo.empty() && r.Header("token") != kChavePublicSoft ? "access key refused" : motivo;
        },
        orvo::testing::RotasDaPrefeitura::FormaDoToken::Xml, "Mensagem");
    return [rotas, cabecalhos](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema,
                               bool assinada) {
      static const std::map<std::string, std::string> apis = {
          {"Recepcionar", "enviar-lote-rps-envio"},     {"RecepcionarSincrono", "enviar-lote-rps-sincrono-envio"},
          {"GerarNFSe", "gerar-nfse-envio"},            {"ConsultarLote", "consultar-lote-rps-envio"},
          {"ConsultarNFSeRps", "consultar-nfse-rps-envio"}, {"CancelarNFSe", "cancelar-nfse-envio"},
          {"ConsultarNFSeServicoPrestado", "consultar-nfse-servico-prestado-envio"},
          {"ConsultarNFSeServicoTomado", "consultar-nfse-servico-tomado-envio"},
          {"SubstituirNFSe", "substituir-nfse-envio"}};
      const bool unitario = o.chave == std::string("GerarNFSe");
      OperacaoPropria op;
      op.caminho = caminho + "/api/" + apis.at(o.chave);
      op.conferencias = {cabecalhos, [rotas](const RecordedRequest& r) -> std::string {
                           const std::vector<std::string> emitidos = rotas->Tokens();
                           if (emitidos.empty() || r.Header("token") != emitidos.back()) return "token refused";
                           return "";
                         }};
      if (assinada)
        op.conferencias.push_back([](const RecordedRequest& r) {
          return orvo::testing::ConferirAssinaturas(foundation::TirarPrologoXml(r.body));
        });
      op.desempacotar = [unitario](const RecordedRequest& r, std::string& motivo) {
        std::string msg = foundation::TirarPrologoXml(r.body);
        if (msg.empty()) motivo = "empty body";
        return unitario ? ComDeclaracaoPadraoNaRaiz(msg, kNameSpaceAbrasf2) : msg;
      };
      op.esquema = esquema;
      op.contentType = "application/xml; charset=utf-8";
      return op;
    };
  };
  return l;
}

// ---- DataSmart 2.02 -------------------------------------------------------------------------------------

// The login the DataSmart city gave the test company (user, password), sent after the message.
inline constexpr const char* kUsuarioDataSmart = "loja-datasmart";
inline constexpr const char* kSenhaDataSmart = "datasmart-senha-4e7b";

// DataSmart 2.02 (Agua Branca/PI): one note at a time; each operation a SOAP-encoded call, the
// Body's "dat:<Operation>" holding only "parameters" that points at its sibling "nfse:<Message>" of
// id "1", which holds the header and the message escaped, then the login the city gave the issuer
// and the alias of DataSmart's homologation service; reached without a client certificate. Every
// message checked against the ABRASF 2.02 model (the shared data holds no schema of DataSmart's
// own); the answers escaped in "outputXML" inside "return" of "dat:<Operation>Response".
inline LinhaCidadeAbrasf2 LinhaDataSmart202() {
  LinhaCidadeAbrasf2 l{
      "DataSmart", "2.02", "2200202", "Agua Branca", "PI", "nfse-datasmart", "DATASMART", "/datasmart/",
      {"GerarNFSe", "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"),
      [](const std::string&) { return false; },  // DataSmart signs nothing of the layout's
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  // The call ("dat:<O>") and its message element ("nfse:<E>") of each operation.
  static const std::map<std::string, std::pair<std::string, std::string>> nomes = {
      {"GerarNFSe", {"GerarNfse", "GerarNfseEnvio"}},
      {"ConsultarNFSeRps", {"ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio"}},
      {"ConsultarNFSePorFaixa", {"ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio"}},
      {"CancelarNFSe", {"CancelarNfse", "CancelarNfseEnvio"}}};
  l.usuarioWeb = kUsuarioDataSmart;
  l.senhaWeb = kSenhaDataSmart;
  l.semCertificado = true;
  l.carregadorProprio = [](PrefeituraDeTeste&, const std::string&) -> LinhaCidadeAbrasf2::OperacoesProprias {
    return [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool) {
      const auto& [O, E] = nomes.at(o.chave);
      OperacaoPropria op;
      op.caminho = caminho;
      op.conferencias = {[O = O](const RecordedRequest& r) -> std::string {
        const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
        if (g.soapAction != std::optional<std::string>(std::string(kBaseDataSmart) + "/" + O)) return "SOAP action";
        return "";
      }};
      op.desempacotar = [O = O, E = E](const RecordedRequest& r, std::string& motivo) -> std::string {
        PedidoDataSmart p;
        motivo = LerCorpoDataSmart(r.body, O, E, p);
        if (motivo.empty() && (p.usuario != kUsuarioDataSmart || p.senha != kSenhaDataSmart)) motivo = "login refused";
        if (motivo.empty() && p.prefeitura != kPrefeituraHomologacaoDataSmart) motivo = "municipality " + p.prefeitura;
        return p.mensagem;
      };
      op.esquema = esquema;
      return op;
    };
  };
  // DataSmart's "outputXML" holds the returned NFS-e themselves, each "CompNfse" right inside it
  // (its namespace declared on it; those of a range query inside "gerarNfseResponse" and its
  // "GerarNfseResposta"), or a refusal's messages in "GerarNfseResposta" inside the
  // "gerarNfseResponse" wrapper, whatever the operation; a cancellation's answer as the layout
  // writes it, inside "cancelarNfseResponse".
  l.respostaDaOperacao = [](const std::string& chave, const std::string& resposta) {
    std::string conteudo = SemDeclaracaoXml(resposta);
    const size_t primeira = conteudo.find("<ns4:CompNfse>"), ultima = conteudo.rfind("</ns4:CompNfse>");
    if (conteudo.find("ListaMensagemRetorno") != std::string::npos) {
      // The answer's root renamed "GerarNfseResposta", whatever the operation.
      const std::string raiz = conteudo.substr(1, conteudo.find_first_of(" >") - 1);
      const size_t doisPontos = raiz.find(':');
      conteudo = RenomearTags(conteudo, raiz,
                              (doisPontos == std::string::npos ? "" : raiz.substr(0, doisPontos + 1)) +
                                  "GerarNfseResposta");
      conteudo = "<gerarNfseResponse>" + conteudo + "</gerarNfseResponse>";
    } else if (chave != "CancelarNFSe" && primeira != std::string::npos && ultima != std::string::npos) {
      conteudo = std::regex_replace(conteudo.substr(primeira, ultima + 15 - primeira), std::regex("<ns4:CompNfse>"),
                                    std::string("<ns4:CompNfse xmlns:ns4=\"") + kNameSpaceAbrasf2 + "\">");
      if (chave == "ConsultarNFSePorFaixa")
        conteudo = "<gerarNfseResponse><GerarNfseResposta>" + conteudo + "</GerarNfseResposta></gerarNfseResponse>";
    } else if (chave == "CancelarNFSe") {
      conteudo = "<cancelarNfseResponse>" + conteudo + "</cancelarNfseResponse>";
    }
    const std::string& O = nomes.at(chave).first;
    return orvo::testing::RespostaSoap(11, "dat:" + O + "Response",
                                       std::string("xmlns:dat=\"") + kBaseDataSmart + "/\"", "return",
                                       "<outputXML>" + EscaparMensagem(conteudo) + "</outputXML>", Carga::Inline);
  };
  return l;
}

// ---- EL 2.04 ------------------------------------------------------------------------------------------

// EL on ABRASF 2.04 (Alagoinha do Piaui/PI): each operation "nfse:<Operation>" holding one more
// element, "nfse:<Operation>Request", with the header (data version 2.04) and the message each in
// CDATA, the ABRASF namespace bound on the envelope and in front of the SOAP action; every message
// on EL's published 2.04 schema, the RPS and the batches signed; the answers escaped in "outputXML"
// of "ns2:<Operation>Response".
inline LinhaCidadeAbrasf2 LinhaEL204() {
  LinhaCidadeAbrasf2 l{
      "EL", "2.04", "2200251", "Alagoinha do Piaui", "PI", "nfse-el204", "EL204", "/el204/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2("EL", "nfse_v2-04.xsd"),
      [](const std::string& chave) { return chave == "Recepcionar" || chave == "RecepcionarSincrono"; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carregadorProprio = [](PrefeituraDeTeste&, const std::string&) -> LinhaCidadeAbrasf2::OperacoesProprias {
    return [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
      OperacaoPropria op;
      op.caminho = caminho;
      op.conferencias = {FormaEL204(o.operacao)};
      op.desempacotar = MensagemEL204(o.operacao);
      op.esquema = esquema;
      op.assinada = assinada;
      return op;
    };
  };
  l.respostaDaOperacao = [](const std::string& chave, const std::string& resposta) {
    return orvo::testing::RespostaSoap(11, std::string("ns2:") + OperacaoAbrasf2DaChave(chave).operacao + "Response",
                                       std::string("xmlns:ns2=\"") + kNameSpaceAbrasfEL204 + "\"", "outputXML",
                                       SemDeclaracaoXml(resposta), Carga::Escapada);
  };
  return l;
}

// ---- Citta 2.03 ---------------------------------------------------------------------------------------

// Citta's service namespace, bound to "nfse" on the envelope, and in front of its SOAP actions.
inline constexpr const char* kServicoCitta = "http://nfse.abrasf.org.br";

// Each operation of Citta's 2.03 service: its action, Citta's name of the message (the Body's own
// child, "nfse:" in Citta's service namespace), the layout's name of that message, and whether it is
// a batch (its RPS wrappers written "rps").
struct OperacaoCitta {
  const char* acao;
  const char* mensagem;
  const char* mensagemDoLeiaute;
  bool lote;
};
inline const OperacaoCitta& OperacaoCittaDaChave(const std::string& chave) {
  static const std::map<std::string, OperacaoCitta> operacoes = {
      {"Recepcionar", {"RecepcionarLoteRps", "RecepcionarLoteRpsEnvio", "EnviarLoteRpsEnvio", true}},
      {"RecepcionarSincrono",
       {"RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoEnvio", true}},
      {"GerarNFSe", {"GerarNfse", "GerarNfseEnvio", "GerarNfseEnvio", false}},
      {"ConsultarLote", {"ConsultarLoteRps", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", false}},
      {"ConsultarNFSeRps", {"ConsultarNfsePorRps", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsEnvio", false}},
      {"ConsultarNFSePorFaixa",
       {"ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaEnvio", "ConsultarNfseFaixaEnvio", false}},
      {"CancelarNFSe", {"CancelarNfse", "CancelarNfseEnvio", "CancelarNfseEnvio", false}},
      {"ConsultarNFSeServicoPrestado",
       {"ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestadoEnvio",
        false}},
      {"ConsultarNFSeServicoTomado",
       {"ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicoTomadoEnvio", false}},
      {"SubstituirNFSe", {"SubstituirNfse", "SubstituirNfseEnvio", "SubstituirNfseEnvio", false}}};
  return operacoes.at(chave);
}

// Citta 2.03 (Alegrete do Piaui/PI): each message inline as the SOAP Body's own child under Citta's
// name ("nfse:RecepcionarLoteRpsEnvio"...), without the layout's namespace, a batch's RPS wrappers
// written "rps", no header, the plain ABRASF action. The city reads each message in the layout's
// terms (its names put back, the layout's namespace on its root) and checks it against the ABRASF
// 2.03 model (the shared data holds no schema of Citta's own); the answers inline in the Body.
inline LinhaCidadeAbrasf2 LinhaCitta203() {
  LinhaCidadeAbrasf2 l{
      "Citta", "2.03", "2200277", "Alegrete do Piaui", "PI", "nfse-citta203", "CITTA", "/citta203/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2("abrasf-2.03", "nfse_v2-03 2016.xsd"),
      [](const std::string&) { return false; },  // Citta signs nothing of the layout's
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carregadorProprio = [](PrefeituraDeTeste&, const std::string&) -> LinhaCidadeAbrasf2::OperacoesProprias {
    return [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool) {
      const OperacaoCitta& c = OperacaoCittaDaChave(o.chave);
      OperacaoPropria op;
      op.caminho = caminho;
      op.conferencias = {[c](const RecordedRequest& r) -> std::string {
        std::string acao = r.Header("SOAPAction");
        if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
        if (acao != std::string(kServicoCitta) + "/" + c.acao) return "SOAPAction " + acao;
        const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
        if (g.versaoSoap != 11) return "SOAP version " + std::to_string(g.versaoSoap);
        if (g.elemento != std::string("nfse:") + c.mensagem) return "message element " + g.elemento;
        if (r.body.find(std::string("xmlns:nfse=\"") + kServicoCitta + "\"") == std::string::npos)
          return "nfse not bound to " + std::string(kServicoCitta);
        return "";
      }};
      op.desempacotar = [c, esquema](const RecordedRequest& r, std::string& motivo) -> std::string {
        const std::string abre = std::string("<nfse:") + c.mensagem, fecha = std::string("</nfse:") + c.mensagem + ">";
        const size_t i = r.body.find(abre), f = r.body.find(fecha);
        if (i == std::string::npos || f == std::string::npos || f < i) {
          motivo = std::string("no nfse:") + c.mensagem + " in the Body";
          return "";
        }
        const std::string msg = r.body.substr(i, f + fecha.size() - i);
        if (msg.find(kNameSpaceAbrasf2) != std::string::npos) {
          motivo = "message in the layout's namespace";
          return msg;
        }
        // The message in the layout's terms, for its schema.
        std::string leiaute = std::string("<") + c.mensagemDoLeiaute +
                              msg.substr(abre.size(), msg.size() - abre.size() - fecha.size()) + "</" +
                              c.mensagemDoLeiaute + ">";
        if (c.lote) {
          leiaute = std::regex_replace(leiaute, std::regex("<rps>"), "<Rps>");
          leiaute = std::regex_replace(leiaute, std::regex("</rps>"), "</Rps>");
        }
        motivo = orvo::testing::ConferirEsquema(ComDeclaracaoPadraoNaRaiz(leiaute, kNameSpaceAbrasf2), esquema);
        return msg;
      };
      return op;
    };
  };
  l.respostaDaOperacao = [](const std::string&, const std::string& resposta) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           SemDeclaracaoXml(resposta) + "</soap:Body></soap:Envelope>";
  };
  return l;
}

// Every city of the group, each municipality's section of the service's table naming its provider,
// version and addresses.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2F() {
  std::vector<LinhaCidadeAbrasf2> linhas = {LinhaElmar202(), LinhaPublicSoft203(), LinhaDataSmart202(), LinhaEL204(),
                                            LinhaCitta203()};
  for (LinhaCidadeAbrasf2& l : linhas) l.provedorNoMunicipio = l.noMunicipio = true;
  return linhas;
}

}  // namespace orvo::nfse::teste
