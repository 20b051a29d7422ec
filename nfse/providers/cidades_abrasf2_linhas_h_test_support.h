// nfse/providers/cidades_abrasf2_linhas_h_test_support.h — rows of the ABRASF 2.0x cities of the local
// homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) for provider-versions
// the built-in municipality table gives no municipality. Each city sits in the municipality whose
// published schema its provider-version is checked against where there is one (the municipality's
// own system beside the national issuer the table gives it), else in one the built-in table serves
// with no provider; its section of the service's table file names the provider, the version and
// the addresses, as a shop of such a municipality does with a table file of its own.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_g_test_support.h"   // LinhafintelISS200
#include "nfse/providers/cidades_abrasf2_linhas_se_test_support.h"  // LinhaVersaTecnologia
#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"
#include "nfse/providers/tinus/cidade_tinus203_test_support.h"

namespace orvo::nfse::teste {

// The root of each operation's message, which ISSJoinville sends as the SOAP Body's content.
inline const std::string& RaizDaMensagemAbrasf2(const std::string& chave) {
  static const std::map<std::string, std::string> raizes = {
      {"Recepcionar", "EnviarLoteRpsEnvio"},         {"RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio"},
      {"GerarNFSe", "GerarNfseEnvio"},               {"ConsultarLote", "ConsultarLoteRpsEnvio"},
      {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio"}, {"ConsultarNFSePorFaixa", "ConsultarNfseFaixaEnvio"},
      {"CancelarNFSe", "CancelarNfseEnvio"},         {"SubstituirNFSe", "SubstituirNfseEnvio"}};
  return raizes.at(chave);
}

// ISSJoinville on its 2.04 layout (Joinville/SC, on the national issuer in the built-in table and
// running its own system besides): the asynchronous batch alone, queried by protocol and by RPS,
// and the cancellation; each message itself the SOAP Body's content in the namespace the table
// gives (the layout's: Joinville's schema in the form with the ABRASF 2.0x target namespace), the
// action that namespace, "/" and the message's root; the answer element itself right inside the
// Body; every message on Joinville's published 2.04 schema, the batch (and its RPS) and the
// cancellation signed.
inline LinhaCidadeAbrasf2 LinhaISSJoinville204() {
  LinhaCidadeAbrasf2 l{
      "ISSJoinville", "2.04", "4209102", "Joinville", "SC", "nfse-issjoinville", "JOINVILLE", "/issjoinville/",
      {"Recepcionar", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        const std::string& raiz = RaizDaMensagemAbrasf2(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = raiz;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = kNameSpaceAbrasf2;
        op.filhoCabecalho = "";
        op.carregador = {"", Embalagem::SemRaiz, raiz + " xmlns=\"" + kNameSpaceAbrasf2 + "\""};
        // The action names the message: a request under another action is refused.
        op.conferencias = {[acao = std::string(kNameSpaceAbrasf2) + "/" + raiz](const RecordedRequest& r) {
          return orvo::testing::LerPedido(r).soapAction == acao ? std::string() : "the SOAP action is not " + acao;
        }};
        op.elementoResposta = o.resposta;
        op.declaracaoResposta = std::string("xmlns=\"") + kNameSpaceAbrasf2 + "\"";
        op.elementoResultado = "";
        return op;
      },
      EsquemaUnicoAbrasf2("ISSJoinville/2.04-corrected", "nfse_v2_04.xsd"),
      [](const std::string& chave) { return chave == "Recepcionar" || chave == "CancelarNFSe"; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaSemRaiz = true;
  l.extras = {{"HomNameSpace", kNameSpaceAbrasf2}, {"ProNameSpace", kNameSpaceAbrasf2}};
  l.provedorNoMunicipio = l.noMunicipio = true;
  return l;
}

// VersaTecnologia on ABRASF 2.01 (Uba/MG, whose homologation host publishes the 2.01 schema; on the
// national issuer in the built-in table): VersaTecnologia's carrier ("ns1:<Operation>Request" bound
// to the service address its Params give, with 2.01's "/webservice", followed by "/nfse.wsdl", the
// header and the message escaped); the municipality's XML namespace (its schema's target) in the
// table, so every message is signed and sent in the web-service namespace without "/webservice",
// as VersaTecnologia's 2.01 client sends it; the city checks each message against Uba's published
// schema with its XML namespace put back (the signatures on the bytes received) and answers in
// that namespace; the RPS, the batches, the unit send and the cancellation signed.
inline constexpr const char* kNameSpaceXmlUba = "http://homologacaouba.versatecnologia.com.br/schema/nfse_v201.xsd";
inline LinhaCidadeAbrasf2 LinhaVersaTecnologia201() {
  LinhaCidadeAbrasf2 l = LinhaVersaTecnologia("2.01", "3169901", "Uba", "nfse-versa201", "VERSA201", "/versa201/",
                                              "VersaTecnologia/2.01", "nfse_v201.xsd");
  l.uf = "MG";
  // The table's web-service namespace (the service address with 2.01's path), and the one the
  // messages travel in, without that path.
  static const std::string wsdl = "http://versa.sefaz-teste.local/webservice/nfse.wsdl";
  static const std::string servico = "http://versa.sefaz-teste.local/nfse.wsdl";
  const auto carregador = CarregadorComPrefixo("ns1", wsdl);
  l.carregador = [carregador](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema,
                              bool assinada) {
    OperacaoDaCidade op = carregador(o, caminho, esquema, assinada);
    op.conferirMensagem = [](std::string& paraEsquema) {
      if (paraEsquema.find(" xmlns=\"" + servico + "\"") == std::string::npos)
        return "the message is not in the web-service namespace " + servico;
      paraEsquema = foundation::SubstituirTextoRapido(paraEsquema, "=\"" + servico + "\"",
                                                      std::string("=\"") + kNameSpaceXmlUba + "\"");
      return std::string();
    };
    return op;
  };
  l.respostas = RespostasNoNameSpace(kNameSpaceXmlUba);
  l.extras["HomNameSpace"] = l.extras["ProNameSpace"] = wsdl;
  l.extras["HomXMLNameSpace"] = l.extras["ProXMLNameSpace"] = kNameSpaceXmlUba;
  return l;
}

// fintelISS on its 2.02 layout (Barra de Santo Antonio/AL): the carrier of its 2.00 layout
// ("web:<Operation>" bound on the envelope to fintelISS's base + "/WebService", the header escaped
// in "web:cabecalho", the message escaped in "web:xml", the answer escaped in "<Operation>Result");
// every operation on fintelISS's published 2.02 revision with the IBS/CBS groups (one "Servico"),
// which the program folder links in the municipality's own folder; the sends and the cancellation
// signed.
inline LinhaCidadeAbrasf2 LinhafintelISS202() {
  LinhaCidadeAbrasf2 l = LinhafintelISS200();
  l.versao = "2.02";
  l.codigoIBGE = "2700508";
  l.nome = "Barra de Santo Antonio";
  l.registros = "nfse-finteliss202";
  l.codigo = "FINTEL202";
  l.caminho = "/finteliss202/";
  l.esquema = EsquemaUnicoAbrasf2("fintelISS/2.02-IBSCBS", "nfse v2 02.xsd");
  return l;
}

// Tinus on its 2.03 layout (Ceara-Mirim/RN, which the built-in table serves with no provider; no
// municipality of the table is on Tinus 2.03): each message itself the SOAP Body's content in the
// layout's namespace, "xmlns:nfse" declared on the envelope for every operation but the
// asynchronous batch, the action the ABRASF 2.0x service base + "/WSNFSE203.Service2.nfseSOAP." +
// the message's root; every message on Tinus's published 2.03 schema, the sends and the
// cancellation signed; the answer element as that schema has it, escaped in "outputXML" of
// "<root>Response" in the service namespace; each NFS-e the national standard's, composed from the
// RPS received.
inline constexpr const char* kServicoTinus203 = "http://nfse.abrasf.org.br";

// Tinus's published 2.03 schema in the shared data, and its text as the city reads it. That copy
// is a transcription that lost one byte: the pattern of its free-text types (TSMotivo, TSDesc150,
// TSDesc255, TSDesc600, TSLogradouro) reads "[!-%uFFFD]..." where the same types of every other
// schema of the model in the shared data (the national one, fintelISS 2.02, Giss 2.04, Digifred)
// read "[!-ÿ]...", any character from "!" to "ÿ". Taken as written, the class admits only "!" to
// "%", "u", "F" and "D", so no text in words (a cancellation's reason) could pass. The city reads
// that one pattern as the other schemas have it and the rest of the file as it is; the shared file
// itself is left untouched.
inline constexpr const char* kPadraoTextoTinus203Transcrito = "[!-%uFFFD]{1}[ -%uFFFD]{0,}[!-%uFFFD]{1}|[!-%uFFFD]{1}";
inline constexpr const char* kPadraoTextoAbrasf2 = "[!-\u00ff]{1}[ -\u00ff]{0,}[!-\u00ff]{1}|[!-\u00ff]{1}";
inline fs::path ArquivoEsquemaTinus203() {
  return EsquemasDeProvedoresNFSe() / "Tinus" / "2.03" / "WSNFSE203.IBSCBS.Service.Tinus.xsd";
}
inline const std::string& EsquemaTinus203DaCidade() {
  static const std::string texto = foundation::SubstituirTextoRapido(
      orvo::testing::ReadFileBytes(ArquivoEsquemaTinus203()), kPadraoTextoTinus203Transcrito, kPadraoTextoAbrasf2);
  return texto;
}
inline LinhaCidadeAbrasf2 LinhaTinus203() {
  LinhaCidadeAbrasf2 l{
      "Tinus", "2.03", "2402600", "Ceara-Mirim", "RN", "nfse-tinus203", "TINUS", "/tinus203/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        const std::string& raiz = RaizDaMensagemAbrasf2(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = raiz;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = kNameSpaceAbrasf2;
        op.filhoCabecalho = "";
        op.carregador = {"", Embalagem::SemRaiz, raiz + " xmlns=\"" + kNameSpaceAbrasf2 + "\""};
        const bool comNfse = o.chave != std::string("Recepcionar");
        op.conferencias = {[acao = std::string(kServicoTinus203) + "/WSNFSE203.Service2.nfseSOAP." + raiz,
                            comNfse](const RecordedRequest& r) {
          if (orvo::testing::LerPedido(r).soapAction != acao) return "the SOAP action is not " + acao;
          const bool temNfse = r.body.find(std::string("xmlns:nfse=\"") + kServicoTinus203 + "\"") != std::string::npos;
          if (temNfse != comNfse) return std::string(comNfse ? "no" : "an") + " xmlns:nfse on the envelope";
          return std::string();
        }};
        op.elementoResposta = raiz + "Response";
        op.declaracaoResposta = std::string("xmlns=\"") + kServicoTinus203 + "\"";
        op.elementoResultado = "outputXML";
        // The schema's text as the city reads it (above), its import found beside the file.
        op.conferirMensagem = [arquivo = esquema](std::string& paraEsquema) {
          return orvo::testing::ConferirEsquemaDoTexto(paraEsquema, EsquemaTinus203DaCidade(), arquivo);
        };
        op.esquema.clear();
        return op;
      },
      [](const std::string&) { return ArquivoEsquemaTinus203(); },
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  // Without its declaration: the client decodes the answer's entities in the whole Body.
  l.respostaSemDeclaracao = true;
  l.provedorNoMunicipio = l.noMunicipio = true;
  auto nacional = std::make_shared<NfseNacionalDaCidadeTinus203>(l.codigoIBGE);
  l.nfse = [nacional](const NotasDaCidadeAbrasf2::Emitida& e, const fs::path& registros) {
    return nacional->Nfse(e, registros);
  };
  return l;
}

// Every ABRASF 2.0x city of the group.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2H() {
  return {LinhaISSJoinville204(), LinhaVersaTecnologia201(), LinhafintelISS202(), LinhaTinus203()};
}

}  // namespace orvo::nfse::teste
