// nfse/providers/cidades_abrasf2_linhas_f_test_support.h — rows of the ABRASF 2.0x cities of the
// local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) whose clients
// speak a carrier of their own: a REST post with a bearer token (Elmar), the message as the whole
// body with a token header line (PublicSoft). Each city is put in a municipality of Piaui the
// built-in table serves with no provider, its section of the service's table naming the provider,
// the version and the addresses, as a shop of a municipality the table lacks does with a table file
// of its own.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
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
        op.conferencias.push_back([caminho, escapada = chave == "RecepcionarSincrono"](const RecordedRequest& r) -> std::string {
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

// Every city of the group, each municipality's section of the service's table naming its provider,
// version and addresses.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2F() {
  std::vector<LinhaCidadeAbrasf2> linhas = {LinhaElmar202()};
  for (LinhaCidadeAbrasf2& l : linhas) l.provedorNoMunicipio = l.noMunicipio = true;
  return linhas;
}

}  // namespace orvo::nfse::teste
