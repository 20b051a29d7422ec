// nfse/providers/cidades_abrasf1_linhas_test_support.h — the rows of the ABRASF 1.00 cities of the
// local homologation service (nfse/providers/cidade_abrasf1_generica_test_support.h) for the
// members whose provider-version the built-in municipality table gives municipalities: how each
// provider offers the layout's operations (its envelopes, shared with the provider's own test),
// the published schema its requests are checked against (the same file the program folder links
// for the component), what it signs, and what its example RPS changes in the layout's form.
//
// Included by cidade_abrasf1_generica_test_support.h after the row type; the municipality of each
// row is its row of the registry (monitor/nfse/cidades_homologacao_nfse_test_support.h).
#pragma once
#include <functional>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/providers/abaco/cidade_abaco_test_support.h"
#include "nfse/providers/betha/cidade_betha_test_support.h"
#include "nfse/providers/cidade_abrasf1_generica_test_support.h"
#include "nfse/providers/cidade_abrasf2_generica_test_support.h"
#include "nfse/providers/dsf/cidade_dsf_test_support.h"
#include "nfse/providers/dsf/nfse_provider_dsf.h"
#include "nfse/providers/ciga/cidade_ciga_test_support.h"
#include "nfse/providers/fisslex/cidade_fisslex_test_support.h"
#include "nfse/providers/genfe/cidade_genfe_test_support.h"
#include "nfse/providers/govbr/cidade_govbr_test_support.h"
#include "nfse/providers/issnet/cidade_issnet100_test_support.h"
#include "nfse/providers/issnatal/cidade_issnatal_test_support.h"
#include "nfse/providers/isssalvador/cidade_isssalvador_test_support.h"
#include "nfse/providers/isssjp/cidade_isssjp_test_support.h"
#include "nfse/providers/kalana/cidade_kalana_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/lexsom/cidade_lexsom_test_support.h"
#include "nfse/providers/metropolisweb/cidade_metropolisweb_test_support.h"
#include "nfse/providers/nfse_cidade_inputxml_test_support.h"
#include "nfse/providers/publica/cidade_publica_test_support.h"
#include "nfse/providers/siltecnologia/cidade_siltecnologia_test_support.h"
#include "nfse/providers/simpliss/cidade_simpliss_test_support.h"
#include "nfse/providers/tinus/cidade_tinus_test_support.h"
#include "nfse/providers/webiss/cidade_webiss100_test_support.h"

namespace orvo::nfse::teste {

namespace abrasf1_linhas {

// Where an answer travels when it is "<Operation>Result" (the operation's local name, without a
// "Request" ending).
inline const std::string kResultadoDaOperacao = "<Operation>Result";

// The operation a provider's envelope describes, on the path given: the message checked against
// `esquema` (and its signature when `assinada`); the answer in `resultado` of the operation
// element's response, its prefix bound to `ns` (the default namespace when unprefixed).
inline OperacaoDaCidade DoEnvelope(const EnvelopeEsperado& e, const std::string& caminho, const std::string& ns,
                                   const fs::path& esquema, bool assinada, const std::string& resultado) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = e.elemento;
  op.localNameSpace = e.local;
  op.nameSpace = ns;
  if (e.filhoCabecalho) op.filhoCabecalho = e.filhoCabecalho;
  op.carregador = e.carregador;
  op.esquema = esquema;
  op.assinada = assinada;
  std::string resposta = e.elemento;
  if (resposta.ends_with("Request")) resposta.resize(resposta.size() - 7);
  op.elementoResposta = resposta + "Response";
  const size_t dois = op.elemento.find(':');
  op.declaracaoResposta = dois == std::string::npos ? "xmlns=\"" + ns + "\""
                                                    : "xmlns:" + op.elemento.substr(0, dois) + "=\"" + ns + "\"";
  op.elementoResultado = resultado;
  if (resultado == kResultadoDaOperacao) op.elementoResultado = resposta.substr(dois == std::string::npos ? 0 : dois + 1) + "Result";
  return op;
}

// What a row's city makes of the provider's envelopes: each operation on "/<provider>/1.00/<key>",
// one the envelopes lack not offered.
struct Envelopes {
  std::string provedor;
  std::span<const EnvelopeEsperado> envelopes;
  std::string ns;                                          // the service namespace of the elements
  std::function<fs::path(const std::string& chave)> esquema;
  std::function<bool(const std::string& chave)> assinada;
  std::string resultado;                                   // where the answer travels

  OperacaoDaCidade operator()(const std::string& chave) const {
    const TMetodo metodo = abrasf1_generica::MetodoAbrasf1(chave);
    for (const EnvelopeEsperado& e : envelopes)
      if (e.metodo == metodo)
        return DoEnvelope(e, "/" + provedor + "/1.00/" + chave, ns, esquema(chave), assinada(chave), resultado);
    return {};
  }
};

// The one schema file of the provider's folder for every operation.
inline std::function<fs::path(const std::string&)> EsquemaUnico(const std::string& pasta, const std::string& arquivo) {
  return [p = abrasf1_generica::PastaDoProvedor(pasta) / arquivo](const std::string&) { return p; };
}
// The web-service login the SimplISS city gave the issuer (the example's [ide] UsuarioWeb and
// SenhaWeb).
inline const std::string kUsuarioSimplISS = "11222333000181";
inline const std::string kSenhaSimplISS = "simpliss&<pi>";

// Only the batch signed; the batch and the cancellation signed.
inline bool SoOLote(const std::string& chave) { return chave == "Recepcionar"; }
inline bool LoteECancelamento(const std::string& chave) { return chave == "Recepcionar" || chave == "CancelarNFSe"; }

}  // namespace abrasf1_linhas

// The rows of the group, in the order of the registry.
inline std::vector<LinhaCidadeAbrasf1> LinhasCidadesAbrasf1Membros() {
  using namespace abrasf1_linhas;
  std::vector<LinhaCidadeAbrasf1> l;
  {
    // Abaco (Manaus/AM): "e:<Operation>.Execute", header and message escaped, the batch signed by
    // its "id" references, Abaco's schema; the answer escaped in "Outputxml".
    PerfilCidadeAbrasf1 p;
    p.provedor = "Abaco";
    p.prefixoVerificacao = "ABC";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = Envelopes{"Abaco", abaco_cidade::kEnvelopes, abaco_cidade::kBase,
                           EsquemaUnico("Abaco", "nfse_v2010.xsd"), SoOLote, "Outputxml"};
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    p.respostaSemDeclaracao = true;
    l.push_back({TnfseProvedor::proAbaco, TVersaoNFSe::ve100, p, {{"[ser]ValorLiquidoNfse", "1000"}}});
  }
  {
    // ISSNet (Barcarena/PA): the element under the service namespace, the message escaped in "xml",
    // each operation on its own schema of ISSNet's tree, the batch and the cancellation signed; each
    // answer escaped in "<Operation>Result", in its reply schema's namespace.
    PerfilCidadeAbrasf1 p;
    p.provedor = "ISSNet";
    p.prefixoVerificacao = "ISN";
    p.tipos = issnet100_cidade::kVsd + "tipos_complexos.xsd";
    p.operacao = [](const std::string& chave) {
      const auto& o = issnet100_cidade::Operacao(abrasf1_generica::MetodoAbrasf1(chave));
      const EnvelopeEsperado e{o.metodo, o.elemento, orvo::testing::LocalDoNameSpace::NoElemento, "",
                               {"xml", Embalagem::Escapado, ""}};
      return DoEnvelope(e, "/ISSNet/1.00/" + chave, issnet100_cidade::kServico,
                        abrasf1_generica::PastaDoProvedor("ISSNet/v1.00-libxml2") / o.esquema,
                        LoteECancelamento(chave), std::string(o.elemento) + "Result");
    };
    p.nsResposta = [](const std::string& chave) {
      return issnet100_cidade::NameSpaceDaResposta(issnet100_cidade::Operacao(abrasf1_generica::MetodoAbrasf1(chave)));
    };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proISSNet, TVersaoNFSe::ve100, p, {}});
  }
  {
    // WebISS (Cacoal/RO): the element under the service namespace, header and message escaped in
    // "cabec" and "msg", each operation on its own schema of WebISS's folder, the batch signed; the
    // answer escaped in "<Operation>Result".
    PerfilCidadeAbrasf1 p;
    p.provedor = "WebISS";
    p.prefixoVerificacao = "WIS";
    p.tipos = webiss100_cidade::kNs;
    p.operacao = [](const std::string& chave) {
      const TMetodo metodo = abrasf1_generica::MetodoAbrasf1(chave);
      for (const EnvelopeEsperado& e : webiss100_cidade::kEnvelopes)
        if (e.metodo == metodo)
          return DoEnvelope(e, "/WebISS/1.00/" + chave, webiss100_cidade::kServico,
                            abrasf1_generica::PastaDoProvedor("WebISS") / webiss100_cidade::Esquema(metodo),
                            SoOLote(chave), std::string(e.elemento) + "Result");
      return OperacaoDaCidade{};
    };
    p.nsResposta = [](const std::string&) { return webiss100_cidade::kNs; };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proWebISS, TVersaoNFSe::ve100, p, {}});
  }
  {
    // ISSSalvador (Salvador/BA): "tem:<Operation>", the message in CDATA, no cancellation offered,
    // every RPS and the batch signed, ISSSalvador's published schema (the provider checks none
    // itself); the answer escaped in "<Operation>Result".
    PerfilCidadeAbrasf1 p;
    p.provedor = "ISSSalvador";
    p.prefixoVerificacao = "SSA";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = Envelopes{"ISSSalvador", isssalvador_cidade::kEnvelopes, isssalvador_cidade::kNsServico,
                           EsquemaUnico("ISSSalvador", "nfse_salvador.xsd"), SoOLote, kResultadoDaOperacao};
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    p.respostaSemDeclaracao = true;
    l.push_back({TnfseProvedor::proISSSalvador, TVersaoNFSe::ve100, p, {}});
  }
  {
    // MetropolisWeb (Ilheus/BA, plain TLS without a client certificate): "end:<Operation>" holding
    // header and message escaped, every RPS, the batch and the cancellation signed, MetropolisWeb's
    // schema; the answer escaped in "outputXML" inside "<Operation>Response".
    PerfilCidadeAbrasf1 p;
    p.provedor = "MetropolisWeb";
    p.prefixoVerificacao = "MTW";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.semCertificado = true;
    p.operacao = [](const std::string& chave) {
      OperacaoDaCidade op = Envelopes{"MetropolisWeb", metropolisweb_cidade::kEnvelopes,
                                      metropolisweb_cidade::kNsEndpoint, EsquemaUnico("MetropolisWeb", "nfse.xsd"),
                                      LoteECancelamento, ""}(chave);
      if (!op.caminho.empty()) op.elementoResultado = op.elemento.substr(4) + "Response";
      return op;
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.carga = orvo::testing::Carga::Inline;
    p.respostaEscapadaEm = "outputXML";
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proMetropolisWeb, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Tinus (Parnamirim/RN): "tin:<Operation>" in the homologation host's namespace, the message
    // as elements, every RPS, the batch and the cancellation signed over the bytes sent (host and
    // root edited), Tinus's schema checked on the message as built; the answer escaped in
    // "<Operation>Result" (the client decodes it).
    PerfilCidadeAbrasf1 p;
    p.provedor = "Tinus";
    p.prefixoVerificacao = "TIN";
    p.tipos = tinus_cidade::kNsHomologacao;
    p.operacao = [](const std::string& chave) {
      const TMetodo metodo = abrasf1_generica::MetodoAbrasf1(chave);
      for (const tinus_cidade::OperacaoTinus& o : tinus_cidade::kOperacoes) {
        if (o.metodo != metodo) continue;
        const std::string elemento = std::string("tin:") + o.operacao;
        const EnvelopeEsperado e{o.metodo, elemento.c_str(), orvo::testing::LocalDoNameSpace::NoEnvelope, "",
                                 {"", Embalagem::Elementos, ""}};
        OperacaoDaCidade op = DoEnvelope(e, "/Tinus/1.00/" + chave, tinus_cidade::kNsHomologacao, {},
                                         LoteECancelamento(chave), kResultadoDaOperacao);
        const fs::path esquema = abrasf1_generica::PastaDoProvedor("Tinus") / "nfsetempuri.xsd";
        op.esquema = esquema;
        op.conferirMensagem = [raiz = std::string(o.raiz)](std::string& paraEsquema) {
          paraEsquema = tinus_cidade::ComoConstruida(paraEsquema, raiz);
          return std::string();
        };
        return op;
      }
      return OperacaoDaCidade{};
    };
    p.nsResposta = [](const std::string&) { return tinus_cidade::kNsHomologacao; };
    p.respostaSemDeclaracao = true;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proTinus, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Publica (Alto Bela Vista/SC, plain TLS without a client certificate): "ns2:<Operation>", the message in
    // CDATA in "XML", every message signed, Publica's schema (which predates the cancellation);
    // the answer escaped in "return".
    PerfilCidadeAbrasf1 p;
    p.provedor = "Publica";
    p.prefixoVerificacao = "PUB";
    p.tipos = kPublicaNameSpace;
    p.semCertificado = true;
    p.operacao = [](const std::string& chave) {
      return publica_cidade::DaCidade("/Publica/1.00/" + chave, chave, publica_cidade::Operacao(chave), true,
                                      abrasf1_generica::PastaDoProvedor("Publica") / "schema_nfse_v03.xsd");
    };
    p.nsResposta = [](const std::string&) { return std::string(kPublicaNameSpace); };
    // Publica answers the query by RPS, the one by number (a range) and the unit send as its schema
    // describes them: "ConsultarNfseResposta", "ConsultarNfseFaixaResposta" and "GerarNfseResposta",
    // the NFS-e in "ListaNfse" (but the range's), its
    // "id", its fifteen-digit number, the competence as a year and month, the issuer with the name
    // and address the city has registered; an answer its own schema would refuse is never given (the
    // query is answered with the reason instead).
    p.formaDaResposta = [](const std::string& chave, const std::string& resposta) {
      if ((chave != "ConsultarNFSeRps" && chave != "ConsultarNFSe" && chave != "GerarNFSe") ||
          resposta.find("<ns4:CompNfse>") == std::string::npos)
        return resposta;
      const std::string raiz = chave == "ConsultarNFSe"   ? "ConsultarNfseFaixaResposta"
                               : chave == "GerarNFSe"     ? "GerarNfseResposta"
                                                          : "ConsultarNfseResposta";
      std::string r;
      if (chave != "ConsultarNFSe") {
        r = chave == "GerarNFSe" ? resposta : RenomearTags(resposta, "ns3:ConsultarNfseRpsResposta", "ns3:" + raiz);
        const std::string fecha = "</ns4:CompNfse>";
        r.insert(r.rfind(fecha) + fecha.size(), "</ns3:ListaNfse>");
        r.insert(r.find("<ns4:CompNfse>"), "<ns3:ListaNfse>");
      } else {
        r = RenomearTags(resposta, "ns3:ConsultarNfseResposta", "ns3:" + raiz);
      }
      r = foundation::SubstituirTextoRapido(r, "<ns4:InfNfse Id=", "<ns4:InfNfse id=");
      const size_t numero = r.find("<ns4:Numero>", r.find("<ns4:InfNfse")) + std::string("<ns4:Numero>").size();
      const size_t fimNumero = r.find("</ns4:Numero>", numero);
      r.replace(numero, fimNumero - numero, std::string(15 - std::min<size_t>(15, fimNumero - numero), '0') +
                                                r.substr(numero, fimNumero - numero));
      r = std::regex_replace(r, std::regex("<ns4:Competencia>([0-9]{4}-[0-9]{2})[^<]*</ns4:Competencia>"),
                             "<ns4:Competencia>$1</ns4:Competencia>");
      r = foundation::SubstituirTextoRapido(
          r, "</ns4:IdentificacaoPrestador></ns4:PrestadorServico>",
          "</ns4:IdentificacaoPrestador><ns4:RazaoSocial>Empresa de Teste Ltda</ns4:RazaoSocial><ns4:Endereco>"
          "<ns4:Endereco>Rua Um</ns4:Endereco><ns4:Numero>1</ns4:Numero><ns4:Bairro>Centro</ns4:Bairro>"
          "<ns4:CodigoMunicipio>4200754</ns4:CodigoMunicipio><ns4:Uf>SC</ns4:Uf><ns4:Cep>89730000</ns4:Cep>"
          "</ns4:Endereco></ns4:PrestadorServico>");
      const std::string motivo = orvo::testing::ConferirEsquema(
          r, abrasf1_generica::PastaDoProvedor("Publica") / "schema_nfse_v03.xsd");
      if (motivo.empty()) return r;
      return "<ns3:" + raiz + " xmlns:ns3=\"" + std::string(kPublicaNameSpace) +
             "\"><ns3:ListaMensagemRetorno><ns3:MensagemRetorno><ns3:Codigo>E999</ns3:Codigo><ns3:Mensagem>" +
             foundation::TraduzirEntidadesXml("the city's answer breaks Publica's schema: " + motivo) +
             "</ns3:Mensagem></ns3:MensagemRetorno></ns3:ListaMensagemRetorno></ns3:" + raiz + ">";
    };
    // Publica numbers its NFS-e with the year of issue before the number in the year (eleven
    // digits): its cancellation names a note by that year and number.
    p.numeroDaNota = [](int sequencia, const std::string& emissao) {
      const std::string n = std::to_string(sequencia);
      return emissao.substr(0, 4) + std::string(11 - std::min<size_t>(11, n.size()), '0') + n;
    };
    p.enderecosNoMunicipio = true;
    // Publica also issues the RPS of a short batch at once ("GerarNfse"), as the unit send uses it.
    p.envioUnitario = true;
    // The example without the federal PIS/COFINS group, which Publica's schema does not have.
    l.push_back({TnfseProvedor::proPublica, TVersaoNFSe::ve100, p, {{"[ser]CSTPISCOFINS", ""}}});
  }
  {
    // Tiplan (Macae/RJ): "<Operation>Request" under Tiplan's service namespace, the message escaped
    // in "inputXML", the batch signed, Tiplan's types schema (the one the program folder links for
    // Tiplan 1.00); the answer escaped in "outputXML".
    PerfilCidadeAbrasf1 p;
    p.provedor = "Tiplan";
    p.prefixoVerificacao = "TPL";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = [](const std::string& chave) {
      return OperacaoInputXmlDaCidade("/Tiplan/1.00/" + chave, chave, "http://www.nfe.com.br/",
                                      abrasf1_generica::PastaDoProvedor("Tiplan") / "Tipos_NFSe_v01.xsd", SoOLote(chave));
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    p.respostaSemDeclaracao = true;
    l.push_back({TnfseProvedor::proTiplan, TVersaoNFSe::ve100, p, {}});
  }
  {
    // ISSRio (Rio de Janeiro/RJ): "<Operation>Request" under Rio's service namespace, the message
    // escaped in "inputXML"; one RPS per request ("GerarNfse", checked against Rio's own schema in
    // its namespace), every other message against Rio's types, the cancellation signed; the answer
    // escaped in "outputXML".
    PerfilCidadeAbrasf1 p;
    p.provedor = "ISSRio";
    p.prefixoVerificacao = "RIO";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = [](const std::string& chave) {
      const fs::path pasta = abrasf1_generica::PastaDoProvedor("ISSRio");
      return OperacaoInputXmlDaCidade("/ISSRio/1.00/" + chave, chave, "http://notacarioca.rio.gov.br/",
                                      chave == "GerarNFSe" ? pasta / "nfse_pcrj_v01.xsd" : pasta / "tipos_nfse_v01.xsd",
                                      chave == "CancelarNFSe");
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    p.respostaSemDeclaracao = true;
    p.envioUnitario = true;
    l.push_back({TnfseProvedor::proISSRio, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Betha (Xambioa/TO, a municipality the built-in table serves with no provider; Betha 1.00 has
    // none of its own): the message element itself as the SOAP body's first child,
    // "ns3:<Message>" in Betha's namespace, each message on its own schema of Betha's v01 folder,
    // every RPS, the batch and the cancellation signed; the answer as elements right inside
    // "ns2:<Message>Response".
    PerfilCidadeAbrasf1 p;
    p.provedor = "Betha";
    p.prefixoVerificacao = "BTH";
    p.tipos = betha_cidade::kNs;
    p.operacao = [](const std::string& chave) {
      const TMetodo metodo = abrasf1_generica::MetodoAbrasf1(chave);
      for (const betha_cidade::MensagemBetha& m : betha_cidade::kMensagens) {
        if (m.metodo != metodo) continue;
        OperacaoDaCidade op;
        op.caminho = "/Betha/1.00/" + chave;
        op.elemento = std::string("ns3:") + m.elemento;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = betha_cidade::kNs;
        op.carregador = {"", Embalagem::SemRaiz, op.elemento + " xmlns:ns3=\"" + betha_cidade::kNs + "\""};
        op.esquema = abrasf1_generica::PastaDoProvedor("Betha") / m.esquema;
        op.assinada = LoteECancelamento(chave);
        op.elementoResposta = "ns2:" + std::string(m.elemento) + "Response";
        op.declaracaoResposta = "xmlns:ns2=\"" + betha_cidade::kNs + "\"";
        op.elementoResultado = "";
        return op;
      }
      return OperacaoDaCidade{};
    };
    p.nsResposta = [](const std::string&) { return betha_cidade::kNs; };
    p.carga = orvo::testing::Carga::Inline;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proBetha, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Pronim (Wanderlandia/TO, a municipality the built-in table serves with no provider; Pronim
    // 1.00 has none of its own; plain TLS without a client certificate): "tem:<Operation>" with
    // "tem" on the envelope, the message escaped in "tem:xmlEnvio" without the layout's namespace
    // (refused on it), checked against Pronim's schema with it put back, only the batch signed; the
    // answer escaped in "<Operation>Result".
    PerfilCidadeAbrasf1 p;
    p.provedor = "Pronim";
    p.prefixoVerificacao = "PRN";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.semCertificado = true;
    p.operacao = [](const std::string& chave) {
      static const std::pair<TMetodo, const char*> kOperacoes[] = {
          {TMetodo::tmRecepcionar, "RecepcionarLoteRps"}, {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps"},
          {TMetodo::tmConsultarLote, "ConsultarLoteRps"},   {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps"},
          {TMetodo::tmConsultarNFSe, "ConsultarNfse"},      {TMetodo::tmCancelarNFSe, "CancelarNfse"},
      };
      const std::string tem = "http://tempuri.org/";
      const TMetodo metodo = abrasf1_generica::MetodoAbrasf1(chave);
      for (const auto& [m, operacao] : kOperacoes) {
        if (m != metodo) continue;
        OperacaoDaCidade op;
        op.caminho = "/Pronim/1.00/" + chave;
        op.elemento = std::string("tem:") + operacao;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
        op.nameSpace = tem;
        op.carregador = {"xmlEnvio", Embalagem::Escapado, ""};
        op.esquema = abrasf1_generica::PastaDoProvedor("Pronim") / "nfse.xsd";
        op.assinada = SoOLote(chave);
        op.nameSpaceRecusado = abrasf1_generica::kNsAbrasf1;
        op.elementoResposta = std::string(operacao) + "Response";
        op.declaracaoResposta = "xmlns=\"" + tem + "\"";
        op.elementoResultado = std::string(operacao) + "Result";
        return op;
      }
      return OperacaoDaCidade{};
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proPronim, TVersaoNFSe::ve100, p, {}});
  }
  {
    // GovBR (Tocantinopolis/TO, a municipality the built-in table serves with no provider; GovBR 1.00 has none of its own; plain TLS without a
    // client certificate): "tem:<Operation>" with the message in a CDATA section in "tem:xmlEnvio",
    // each operation on GovBR's published schema of it, every RPS and the cancellation signed (the
    // batch element not); the answer as elements in "outputXML", in its reply schema's namespace.
    PerfilCidadeAbrasf1 p;
    p.provedor = "GovBR";
    p.prefixoVerificacao = "GBR";
    p.tipos = govbr_cidade::kTipos;
    p.semCertificado = true;
    p.operacao = Envelopes{"GovBR", govbr_cidade::kEnvelopes, govbr_cidade::kNsServico,
                           [](const std::string& chave) {
                             return abrasf1_generica::PastaDoProvedor("GovBR") /
                                    govbr_cidade::EsquemaDoPedido(abrasf1_generica::MetodoAbrasf1(chave));
                           },
                           LoteECancelamento, "outputXML"};
    p.nsResposta = [](const std::string& chave) {
      return govbr_cidade::NameSpaceDaResposta(abrasf1_generica::MetodoAbrasf1(chave));
    };
    p.carga = orvo::testing::Carga::Inline;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proGovBR, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Lexsom (Taguatinga/TO, a municipality the built-in table serves with no provider; Lexsom 1.00
    // has none of its own; plain TLS without a client certificate): a wrapper of its own name under
    // Lexsom's service namespace holding "xml" with the message's elements, Lexsom's schema, the
    // batch and the cancellation signed; the answer as elements in "<Operation>Result".
    PerfilCidadeAbrasf1 p;
    p.provedor = "Lexsom";
    p.prefixoVerificacao = "LXS";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.semCertificado = true;
    p.operacao = Envelopes{"Lexsom", lexsom_cidade::kEnvelopes, lexsom_cidade::kNsServico,
                           EsquemaUnico("Lexsom", "NFSE.xsd"), LoteECancelamento, kResultadoDaOperacao};
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.carga = orvo::testing::Carga::Inline;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proLexsom, TVersaoNFSe::ve100, p, {}});
  }
  {
    // ISSNatal (Natal/RN): "wsn:<Operation>Request" under the homologation host, header and message
    // escaped in "nfseCabecMsg" and "nfseDadosMsg", ISSNatal's schema, every RPS, the batch and the
    // cancellation signed; the answer escaped in "outputXML".
    PerfilCidadeAbrasf1 p;
    p.provedor = "ISSNatal";
    p.prefixoVerificacao = "NAT";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = Envelopes{"ISSNatal", issnatal_cidade::kEnvelopes, issnatal_cidade::kHomologacao,
                           EsquemaUnico("ISSNatal", "nfse.xsd"), LoteECancelamento, "outputXML"};
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proISSNatal, TVersaoNFSe::ve100, p, {}});
  }
  {
    // ISSSJP (Taipas do Tocantins/TO, a municipality the built-in table serves with no provider;
    // ISSSJP 1.00 has none of its own): "nfse:nfse_<Operation>V3", header in "arg0", the message in
    // "arg1" (CDATA or escaped), each message on its own v03 schema of ISSSJP's folder, every one
    // but the cancellation signed; the answer escaped in "return", in its reply schema's namespace.
    PerfilCidadeAbrasf1 p;
    p.provedor = "ISSSJP";
    p.prefixoVerificacao = "SJP";
    p.tipos = isssjp_cidade::kBase + "/tipos_v03.xsd";
    p.operacao = [](const std::string& chave) {
      const ginfes_cidade::OperacaoGinfes& o = ginfes_cidade::Op(chave);
      return Envelopes{"ISSSJP", isssjp_cidade::kEnvelopes, isssjp_cidade::kBase,
                       EsquemaUnico("ISSSJP", o.esquema),
                       [](const std::string& c) { return c != "CancelarNFSe"; }, "return"}(chave);
    };
    p.nsResposta = [](const std::string& chave) {
      return isssjp_cidade::kBase + "/" + ginfes_cidade::Op(chave).resposta;
    };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proISSSJP, TVersaoNFSe::ve100, p, {}});
  }
  {
    // ISSRecife (Talisma/TO, a municipality the built-in table serves with no provider; ISSRecife
    // 1.00 has none of its own): "<Operation>Request" under Recife's service namespace, the message
    // escaped in "inputXML", checked against Recife's types (the layout's namespace); the answer
    // escaped in "outputXML".
    PerfilCidadeAbrasf1 p;
    p.provedor = "ISSRecife";
    p.prefixoVerificacao = "REC";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = [](const std::string& chave) {
      return OperacaoInputXmlDaCidade("/ISSRecife/1.00/" + chave, chave, "http://nfse.recife.pe.gov.br/",
                                      abrasf1_generica::PastaDoProvedor("ISSRecife") / "tipos_nfse_v01.xsd", false);
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    p.respostaSemDeclaracao = true;
    l.push_back({TnfseProvedor::proISSRecife, TVersaoNFSe::ve100, p, {}});
  }
  {
    // SilTecnologia (Afonso Cunha/MA, a municipality the built-in table serves with no provider;
    // SilTecnologia 1.00 has none of its own; plain TLS without a client certificate):
    // "ns2:<operation>" under the service namespace, the message in CDATA in "xml", the layout's
    // schema, only the batch signed; the answer as elements in "return".
    PerfilCidadeAbrasf1 p;
    p.provedor = "SilTecnologia";
    p.prefixoVerificacao = "SIL";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.semCertificado = true;
    p.operacao = Envelopes{"SilTecnologia", siltecnologia_cidade::kEnvelopes, siltecnologia_cidade::kServico,
                           EsquemaUnico("abrasf-1.00", "nfse.xsd"), SoOLote, "return"};
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.carga = orvo::testing::Carga::Inline;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve100, p, {}});
  }
  {
    // DSF (Anajatuba/MA, a municipality the built-in table serves with no provider; DSF 1.00 has
    // none of its own): "nfse:<Operation>V3", DSF's header in "arg0", the message in "arg1", both in
    // CDATA, the batch and the cancellation signed; the message's namespace (the ABRASF 2.0x one, as
    // DSF's ABRASF 1.00 schema declares it) in DSF's single-slash form (refused with two slashes),
    // DSF's own schema (São José dos Campos's) checked with the two slashes put back; the answer
    // escaped in "return", without its declaration.
    PerfilCidadeAbrasf1 p;
    p.provedor = "DSF";
    p.prefixoVerificacao = "DSF";
    p.tipos = kDSFNameSpaceAbrasf1;
    p.operacao = [](const std::string& chave) {
      OperacaoDaCidade op = Envelopes{"DSF", dsf_cidade::kEnvelopes, kDSFNameSpaceAbrasf1,
                                      EsquemaUnico("ISSDSF/SJCSP", "nfse.xsd"), LoteECancelamento, "return"}(chave);
      op.conferirMensagem = [](std::string& paraEsquema) -> std::string {
        const std::string duasBarras = kDSFNameSpaceAbrasf1;
        const std::string umaBarra = "http:/" + duasBarras.substr(std::string("http://").size());
        if (paraEsquema.find("\"" + duasBarras + "\"") != std::string::npos) return "the namespace with two slashes";
        if (paraEsquema.find("\"" + umaBarra + "\"") == std::string::npos) return "no namespace";
        for (size_t pos = paraEsquema.find(umaBarra); pos != std::string::npos;
             pos = paraEsquema.find(umaBarra, pos + duasBarras.size()))
          paraEsquema.replace(pos, umaBarra.size(), duasBarras);
        return "";
      };
      return op;
    };
    p.nsResposta = [](const std::string&) { return std::string(kDSFNameSpaceAbrasf1); };
    p.enderecosNoMunicipio = true;
    p.respostaSemDeclaracao = true;
    l.push_back({TnfseProvedor::proDSF, TVersaoNFSe::ve100, p, {}});
  }
  {
    // SimplISS (Patrocinio/MG, a municipality the built-in table gives SimplISS 1.00, the version
    // and addresses in its own section; plain TLS without a client certificate): "sis:<Operation>"
    // holding the renamed message inline and the login in "sis:pParam", only the login the city
    // gave the issuer taken, SimplISS's "nfse_3.xsd", nothing signed; the answer's members as
    // elements in "<Operation>Result", without a root.
    PerfilCidadeAbrasf1 p;
    p.provedor = "SimplISS";
    p.prefixoVerificacao = "SIS";
    p.tipos = simpliss_cidade::kNs;
    p.semCertificado = true;
    p.operacao = [](const std::string& chave) {
      return simpliss_cidade::DaCidade(abrasf1_generica::MetodoAbrasf1(chave), "/SimplISS/1.00/" + chave,
                                       abrasf1_generica::PastaDoProvedor("SimplISS") / "nfse_3.xsd", kUsuarioSimplISS,
                                       kSenhaSimplISS);
    };
    p.nsResposta = [](const std::string&) { return simpliss_cidade::kNs; };
    p.carga = orvo::testing::Carga::Inline;
    p.respostaSemRaiz = true;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proSimplISS, TVersaoNFSe::ve100, p,
                 {{"[ide]UsuarioWeb", kUsuarioSimplISS}, {"[ide]SenhaWeb", kSenhaSimplISS}}});
  }
  {
    // FISSLex (Nazaria/PI, a municipality the built-in table serves with no provider; FISSLex 1.00
    // has none of its own): "fiss:WS_<Operation>.Execute", the batch and the cancellation escaped,
    // the queries as the bare content of their message's root, FISSLex's schema, the batch signed;
    // the answer escaped right inside the response element, in the service's lower-case output
    // elements.
    PerfilCidadeAbrasf1 p;
    p.provedor = "FISSLex";
    p.prefixoVerificacao = "FLX";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = [](const std::string& chave) {
      const TMetodo metodo = abrasf1_generica::MetodoAbrasf1(chave);
      for (const EnvelopeEsperado& e : fisslex_cidade::kEnvelopes)
        if (e.metodo == metodo)
          return fisslex_cidade::DaCidade(e, "/FISSLex/1.00/" + chave,
                                          abrasf1_generica::PastaDoProvedor("FISSLex") / "nfse.xsd", SoOLote(chave));
      return OperacaoDaCidade{};
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.formaDaResposta = fisslex_cidade::Resposta;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proFISSLex, TVersaoNFSe::ve100, p, {}});
  }
  {
    // CIGA (Nossa Senhora de Nazare/PI, a municipality the built-in table serves with no provider;
    // CIGA 1.00 has none of its own): "nfse:<Operation>Request" under the layout's service
    // namespace, header and message in CDATA, CIGA's schema (the ABRASF 1.00 messages in the ABRASF
    // 2.0x namespace), nothing signed; the answer escaped in "outputXML".
    PerfilCidadeAbrasf1 p;
    p.provedor = "CIGA";
    p.prefixoVerificacao = "CIG";
    p.tipos = ciga_cidade::kNsAbrasf2;
    p.operacao = Envelopes{"CIGA", ciga_cidade::kEnvelopes, ciga_cidade::kNsServico, EsquemaUnico("CIGA", "nfse.xsd"),
                           [](const std::string&) { return false; }, "outputXML"};
    p.nsResposta = [](const std::string&) { return ciga_cidade::kNsAbrasf2; };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proCIGA, TVersaoNFSe::ve100, p, {}});
  }
  {
    // geNFe (Nossa Senhora dos Remedios/PI, a municipality the built-in table serves with no
    // provider; geNFe 1.00 has none of its own; plain TLS without a client certificate):
    // "ns1:<Operation>Request" declaring "urn:NFSE" itself, the message escaped in "inputXML", the
    // layout's schema, every message but the NFS-e query signed; the answer as elements in
    // "outputXML".
    PerfilCidadeAbrasf1 p;
    p.provedor = "geNFe";
    p.prefixoVerificacao = "GNF";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.semCertificado = true;
    p.operacao = Envelopes{"geNFe", genfe_cidade::kEnvelopes, genfe_cidade::kNsServico,
                           EsquemaUnico("abrasf-1.00", "nfse.xsd"),
                           [](const std::string& chave) {
                             return genfe_cidade::Assinada(abrasf1_generica::MetodoAbrasf1(chave));
                           },
                           "outputXML"};
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.carga = orvo::testing::Carga::Inline;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::progeNFe, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Kalana (Novo Santo Antonio/PI, a municipality the built-in table serves with no provider;
    // Kalana 1.00 has none of its own; plain TLS without a client certificate): the batch and the
    // queries by protocol or RPS as "wsn:<Message>" holding the access key and the root's content,
    // only the key the city gave the issuer taken; the NFS-e query and the cancellation with header
    // and message escaped; the layout's schema, nothing signed.
    PerfilCidadeAbrasf1 p;
    p.provedor = "Kalana";
    p.prefixoVerificacao = "KLN";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.semCertificado = true;
    p.operacao = [](const std::string& chave) {
      return kalana_cidade::DaCidade(abrasf1_generica::MetodoAbrasf1(chave), "/Kalana/1.00/" + chave,
                                     abrasf1_generica::PastaDoProvedor("abrasf-1.00") / "nfse.xsd",
                                     kalana_cidade::kChaveAcesso);
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.respostaSemDeclaracao = true;
    p.formaDaResposta = kalana_cidade::Resposta;
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proKalana, TVersaoNFSe::ve100, p, {}});
  }
  {
    // Contass (Itaubal/AP, a municipality the built-in table serves with no provider; the table
    // gives Contass none): DBSeller's service under Contass's name, so DBSeller's city on paths of
    // its own: its envelopes, the batch signed, every message valid against DBSeller's schema, the
    // RPS carrying the net value; the provider, version and addresses in the municipality's section.
    PerfilCidadeAbrasf1 p;
    p.provedor = "Contass";
    p.prefixoVerificacao = "CTS";
    p.tipos = abrasf1_generica::kNsAbrasf1;
    p.operacao = [](const std::string& chave) {
      return dbseller_cidade::DaCidade(dbseller_cidade::Envelope(abrasf1_generica::MetodoAbrasf1(chave)),
                                       "/Contass/1.00/" + chave, chave == "Recepcionar",
                                       abrasf1_generica::PastaDoProvedor("DBSeller") / "nfse.xsd");
    };
    p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
    p.enderecosNoMunicipio = true;
    l.push_back({TnfseProvedor::proContass, TVersaoNFSe::ve100, p, {{"[ser]ValorLiquidoNfse", "1000"}}});
  }
  // Abaco 1.01 and Tinus 1.01 (municipalities of Tocantins the built-in table serves with no
  // provider; it gives neither version one of its own): their 1.00 city on paths of their own,
  // Abaco's messages without any namespace (refused on them, checked against its schema with it put
  // back), Tinus's as at 1.00 but for the root, which keeps its name.
  const std::vector<LinhaCidadeAbrasf1> de100 = l;
  for (const LinhaCidadeAbrasf1& base : de100) {
    if (base.provedor != TnfseProvedor::proAbaco && base.provedor != TnfseProvedor::proTinus) continue;
    LinhaCidadeAbrasf1 linha = base;
    linha.versao = TVersaoNFSe::ve101;
    const bool abaco = base.provedor == TnfseProvedor::proAbaco;
    linha.perfil.operacao = [operacao = base.perfil.operacao, abaco](const std::string& chave) {
      OperacaoDaCidade op = operacao(chave);
      if (op.caminho.empty()) return op;
      op.caminho = std::regex_replace(op.caminho, std::regex("/1\\.00/"), "/1.01/");
      if (abaco) op.nameSpaceRecusado = abrasf1_generica::kNsAbrasf1;
      return op;
    };
    l.push_back(std::move(linha));
  }
  return l;
}

// SH3 (Barroso/MG): one class for every version the table gives it, on the ABRASF 2.00 layout, so
// its city is a row of the ABRASF 2.0x cities (nfse/providers/cidade_abrasf2_generica_test_support.h):
// the layout's own carrier, the answer in CDATA in "outputXML", every operation on SH3's schema,
// only the batch signed.
inline LinhaCidadeAbrasf2 LinhaSH3() {
  LinhaCidadeAbrasf2 l{
      "SH3", "2.00", "3105905", "Barroso", "MG", "nfse-sh3", "SH3", "/sh3/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      [](const std::string&) { return abrasf1_generica::PastaDoProvedor("SH3") / "nfse_v202.xsd"; },
      [](const std::string& chave) { return chave == "Recepcionar"; },
      RespostasAbrasf2{[](const std::string&) { return std::string("http://www.abrasf.org.br/nfse.xsd"); },
                       "http://www.abrasf.org.br/nfse.xsd"},
  };
  l.carga = Carga::CDATA;
  l.extras = {{"Params", "ResponseTag:outputXML"}};
  return l;
}

}  // namespace orvo::nfse::teste
