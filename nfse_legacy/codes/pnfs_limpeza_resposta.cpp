// nfse_legacy/codes/pnfs_limpeza_resposta.cpp — the text clean-up of provider replies.
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"

#include <regex>

#include <string>

#include "foundation/util_strings.h"

namespace orvo::nfse_legacy {

namespace {

// Every occurrence, case-exact, replaced texts never searched again.
std::string substituir_na_resposta(std::string_view texto, std::string_view padrao, std::string_view substituto) {
  return foundation::SubstituirTextoRapido(texto, padrao, substituto, true, false);
}

constexpr std::string_view kPrefixosRespostaNFSe[] = {
    "ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:", "ii:", "p1:", "env:", "nfse:",
    "soap:", "soap12:", "soapenv:", "SOAP-ENV:", "tin:", "a:", "b:", "s:", "p:", "tipos:",
};

// The default namespaces the component's replies declare, each as the attribute with its blank.
constexpr std::string_view kXmlnsRespostaNFSe[] = {
    R"( xmlns="")",
    R"( xmlns="http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd")",
    R"( xmlns="http://www.issnetonline.com.br/webserviceabrasf/vsd/servico_enviar_lote_rps_resposta.xsd")",
    R"( xmlns="http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_complexos.xsd")",
    R"( xmlns="http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd")",
    R"( xmlns="http://www.abrasf.org.br/nfse.xsd")",
    R"( xmlns="FISS-LEX")",
};

}  // namespace

std::string RetirarPrefixoNFSe(std::string_view xml, std::string_view prefixo) {
  std::string texto = substituir_na_resposta(xml, "<" + std::string(prefixo), "<");
  return substituir_na_resposta(texto, "</" + std::string(prefixo), "</");
}

std::string RetirarPrefixosXmlNFSe(std::string_view xml, TnfseProvedor provedor) {
  std::string texto(xml);
  for (std::string_view prefixo : kPrefixosRespostaNFSe) texto = RetirarPrefixoNFSe(texto, prefixo);
  switch (provedor) {
    case proNFSeBrasil:
    case proSigCorp:
    case proMegaSoft:
      texto = substituir_na_resposta(texto, "<![CDATA[", "");
      texto = substituir_na_resposta(texto, "]]>", "");
      texto = substituir_na_resposta(texto, "R$", "");
      break;
    case proGoverna:
      // Governa names its elements "tc..." and "ts...": the letters go from the element names
      // only, so content words, attribute names and "xmlns:ts" declarations stay whole.
      texto = RetirarPrefixoNFSe(texto, "tc");
      texto = RetirarPrefixoNFSe(texto, "ts");
      break;
    case proEgoverneISS:
      texto = substituir_na_resposta(texto, "http//", "https://");
      break;
    default:
      break;
  }
  return texto;
}

std::string RetirarXmlnsNFSe(std::string_view xml) {
  std::string texto(xml);
  for (std::string_view atributo : kXmlnsRespostaNFSe) texto = substituir_na_resposta(texto, atributo, "");
  return texto;
}

std::string RetirarXmlLangNFSe(std::string_view xml, TnfseProvedor /*provedor*/) {
  return substituir_na_resposta(xml, R"( xml:lang="pt-BR")", "");
}

std::string CompactarXmlNFSe(std::string_view xml) {
  // Taking one blank or carriage return off each side of every bracket until nothing changes
  // leaves exactly this: every run of blanks and carriage returns that ends at a "<" or starts
  // after a ">" is gone, and every other run stays. One walk over the reply gives that result
  // directly, so a reply with a long run of blanks between two tags costs no more than any other.
  std::string resultado;
  resultado.reserve(xml.size());
  std::size_t i = 0;
  while (i < xml.size()) {
    const char c = xml[i];
    if (c != ' ' && c != '\r') {
      resultado += c;
      ++i;
      continue;
    }
    std::size_t fim = i;
    while (fim < xml.size() && (xml[fim] == ' ' || xml[fim] == '\r')) ++fim;
    const bool depois_de_tag = !resultado.empty() && resultado.back() == '>';
    const bool antes_de_tag = fim < xml.size() && xml[fim] == '<';
    if (!depois_de_tag && !antes_de_tag) resultado.append(xml.substr(i, fim - i));
    i = fim;
  }
  return resultado;
}

std::string IndicadorTagCidadeNFSe(std::string_view xml) {
  return xml.find("<Cidade>") != std::string_view::npos ? "1" : "2";
}

std::string LimparRespostaNFSe(std::string_view xml, TnfseProvedor provedor, bool comLang) {
  if (provedor == proIssCuritiba) return RetirarXmlnsNFSe(xml);
  std::string texto = RetirarPrefixosXmlNFSe(xml, provedor);
  if (comLang) texto = RetirarXmlLangNFSe(texto, provedor);
  // WebFisco types every element of its answers (xsi:type="xsd:string", "tns:EnvNfe"): the types
  // tell the reader nothing, and a field is found by its bare tag.
  if (provedor == proWebFisco) {
    static const std::regex tipo(R"( (?:xsi:)?type="[^"]*")");
    texto = std::regex_replace(texto, tipo, "");
  }
  return RetirarXmlnsNFSe(texto);
}

std::string RetirarPrefixosDosElementosNFSe(std::string_view texto) {
  const auto nome = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  };
  std::string saida;
  saida.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    const size_t lt = texto.find('<', i);
    if (lt == std::string_view::npos) break;
    saida.append(texto.substr(i, lt - i));
    if (texto.substr(lt).starts_with("<![CDATA[")) {
      const size_t fim = texto.find("]]>", lt);
      const size_t ate = fim == std::string_view::npos ? texto.size() : fim + 3;
      saida.append(texto.substr(lt, ate - lt));
      i = ate;
      continue;
    }
    if (texto.substr(lt).starts_with("<!--")) {
      const size_t fim = texto.find("-->", lt);
      const size_t ate = fim == std::string_view::npos ? texto.size() : fim + 3;
      saida.append(texto.substr(lt, ate - lt));
      i = ate;
      continue;
    }
    size_t j = lt + 1;
    if (j < texto.size() && texto[j] == '/') ++j;
    size_t k = j;
    while (k < texto.size() && nome(texto[k])) ++k;
    saida.append(texto.substr(lt, j - lt));
    // A prefix: a name followed by ':' and the element's own name.
    i = k > j && k + 1 < texto.size() && texto[k] == ':' && nome(texto[k + 1]) ? k + 1 : j;
  }
  if (i < texto.size()) saida.append(texto.substr(i));
  return saida;
}


}  // namespace orvo::nfse_legacy
