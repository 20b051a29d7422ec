// nfse/providers/cidades_abrasf2_linhas_b_test_support.h — more rows of the ABRASF 2.0x cities of
// the local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h): ISSVitoria,
// ModernizacaoPublica, SigCorp, Sistemas4R, SmarAPD, SystemPro and Tributus, each in a municipality
// the built-in table gives that provider-version, its version, addresses and keys in the
// municipality's own section (SmarAPD serves two versions), its requests checked against the
// published schema the program folder links for it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/net/http_client.h"
#include "nfse/providers/cidade_abrasf2_generica_test_support.h"

namespace orvo::nfse::teste {
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2B();
}  // namespace orvo::nfse::teste

#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"

namespace orvo::nfse::teste {

// The operation's name on a member's service: the layout's, the range query under the member's
// own name where it gives one.
inline std::string NomeDaOperacaoB(const OperacaoAbrasf2& o, const char* AFaixa = nullptr) {
  return AFaixa && std::string(o.chave) == "ConsultarNFSePorFaixa" ? AFaixa : o.operacao;
}

// An operation without a header: its element AElemento ("ws:GerarNfse", or unprefixed in its own
// default namespace) bound to ANameSpace, the message in ACarregador, the answer under AResultado
// of "<element>Response" bound the same way.
inline OperacaoDaCidade OperacaoSemCabecalhoB(const std::string& caminho, const std::string& AElemento,
                                             const std::string& ANameSpace, const Carregador& ACarregador,
                                             const std::string& AResultado, const fs::path& esquema, bool assinada) {
  const size_t dois = AElemento.find(':');
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = AElemento;
  op.localNameSpace = dois == std::string::npos ? orvo::testing::LocalDoNameSpace::NoElemento
                                                : orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = ANameSpace;
  op.carregador = ACarregador;
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = AElemento + "Response";
  op.declaracaoResposta = (dois == std::string::npos ? std::string("xmlns") : "xmlns:" + AElemento.substr(0, dois)) +
                          "=\"" + ANameSpace + "\"";
  op.elementoResultado = AResultado;
  return op;
}

// The operation "<name>" in the default namespace ANameSpace, no header, the message escaped in
// AFilho, the answer escaped in "<name>Result" (ISSVitoria's ASP.NET service).
inline auto CarregadorSemPrefixoB(const std::string& ANameSpace, const std::string& AFilho, const char* AFaixa) {
  return [ANameSpace, AFilho, AFaixa](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema,
                                      bool assinada) {
    const std::string nome = NomeDaOperacaoB(o, AFaixa);
    return OperacaoSemCabecalhoB(caminho, nome, ANameSpace, {AFilho, Embalagem::Escapado, ""}, nome + "Result",
                                 esquema, assinada);
  };
}

// The city checks the key the provider puts in the address's query ("?tokenAuth=<key>").
inline orvo::testing::ConferenciaDoPedido ExigirChaveNaConsultaB(const std::string& AParametro,
                                                                 const std::string& AChave) {
  return orvo::testing::ExigirValor(
      [AParametro](const RecordedRequest& r, std::string& motivo) -> std::optional<std::string> {
        const size_t pos = r.target.find("?" + AParametro + "=");
        if (pos == std::string::npos) {
          motivo = "no " + AParametro + " in the address";
          return std::nullopt;
        }
        // Its value as a web server reads it, percent-decoded (a client may escape any character).
        const size_t inicio = pos + AParametro.size() + 2;
        return foundation::DecodificarDeUrl(r.target.substr(inicio, r.target.find('&', inicio) - inicio));
      },
      AChave, AParametro);
}

// Every operation of the layout but the service queries and the substitution.
inline std::vector<std::string> OperacoesDoLeiauteB() {
  return {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps",
          "ConsultarNFSePorFaixa", "CancelarNFSe"};
}

// ISSVitoria (Vitoria/ES, the table's version 2.00 on the 2.01 layout): each operation its own
// element with the layout's namespace as default, the message escaped in "mensagemXML" without a
// header, the answer escaped in "<operation>Result"; every operation on ISSVitoria's schema, the
// sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaISSVitoria200() {
  LinhaCidadeAbrasf2 l{
      "ISSVitoria", "2.00", "3205309", "Vitoria", "ES", "nfse-issvitoria", "ISSVITORIA", "/issvitoria/",
      OperacoesDoLeiauteB(),
      CarregadorSemPrefixoB(kNameSpaceAbrasf2, "mensagemXML", "ConsultarNfseFaixa"),
      EsquemaUnicoAbrasf2("ISSVitoria", "nfse v2 01.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.noMunicipio = true;
  return l;
}

// ModernizacaoPublica on ABRASF 2.02 (Eunapolis/BA): "def:<Operation>" in its service namespace,
// header and message escaped, the answer escaped in "<Operation>Return", its refusals as "Erro"
// items ("ErroID", "ErroMensagem"); every operation on ModernizacaoPublica's 2.02 schema, the sends
// and the cancellation signed; reached without a client certificate, as its client sends none.
inline LinhaCidadeAbrasf2 LinhaModernizacaoPublica202() {
  LinhaCidadeAbrasf2 l{
      "ModernizacaoPublica", "2.02", "2910727", "Eunapolis", "BA", "nfse-modernizacaopublica", "MODERNIZACAO",
      "/modernizacaopublica/",
      OperacoesDoLeiauteB(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        return OperacaoDefDaCidade(o, caminho, "http://DefaultNamespace", esquema, assinada);
      },
      EsquemaUnicoAbrasf2("ModernizacaoPublica", "nfse v2 02.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.noMunicipio = true;
  l.mensagens = [](const RespostasAbrasf2& r, const std::string& elemento,
                   const std::vector<std::pair<std::string, std::string>>& mensagens) {
    std::string lista;
    for (const auto& [codigo, texto] : mensagens)
      lista += "<Erro><ErroID>" + codigo + "</ErroID><ErroMensagem>" + texto + "</ErroMensagem></Erro>";
    return r.Raiz(elemento, "<ListaMensagemRetorno>" + lista + "</ListaMensagemRetorno>");
  };
  return l;
}

// SigCorp on ABRASF 2.03 (Nova Serrana/MG): "ws:<operation>" bound to the service namespace of
// the municipality's section, the message in CDATA in "xml" without a header, the answer escaped in
// "<operation>Result", the receipt's date month first (as its client reads it); every operation on
// SigCorp's 2.03 schema, the sends (their RPS) and the cancellation signed; reached without a client
// certificate, as its client sends none.
inline LinhaCidadeAbrasf2 LinhaSigCorp203() {
  static const std::string nameSpace = "http://tempuri.org/";
  LinhaCidadeAbrasf2 l{
      "SigCorp", "2.03", "3145208", "Nova Serrana", "MG", "nfse-sigcorp", "SIGCORP", "/sigcorp/",
      OperacoesDoLeiauteB(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        const std::string nome = NomeDaOperacaoB(o, "ConsultarNfseFaixa");
        return OperacaoSemCabecalhoB(caminho, "ws:" + nome, nameSpace, {"xml", Embalagem::CDATA, ""}, nome + "Result",
                                     esquema, assinada);
      },
      EsquemaUnicoAbrasf2("SigCorp", "nfse_v2-03.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.noMunicipio = true;
  l.extras = {{"HomNameSpace", nameSpace}, {"HomSoapAction", nameSpace}};
  l.formatoRecebimento = "%m/%d/%Y %H:%M:%S";
  return l;
}

// Sistemas4R on ABRASF 2.00 (Andradina/SP): synchronous batches only; each operation its
// homologation element ("hRecepcionarLoteRpsSincrono.Execute"...) in its service's default
// namespace, the message escaped in "Entrada", the answer escaped in "Resposta"; every operation on
// Sistemas4R's schema, the batch and the cancellation signed; the answer without its declaration.
inline LinhaCidadeAbrasf2 LinhaSistemas4R200() {
  LinhaCidadeAbrasf2 l{
      "Sistemas4R", "2.00", "3502101", "Andradina", "SP", "nfse-sistemas4r", "SISTEMAS4R", "/sistemas4r/",
      {"RecepcionarSincrono", "ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::pair<std::string, std::string>> elementos = {
            {"RecepcionarSincrono", {"hRecepcionarLoteRpsSincrono.Execute", "Abrasf2"}},
            {"ConsultarLote", {"hConsultarLoteRps.Execute", "AbrasfNFSe"}},
            {"ConsultarNFSeRps", {"hConsultarNfsePorRps.Execute", "Abrasf2"}},
            {"CancelarNFSe", {"hCancelarNfse.Execute", "Abrasf2"}},
        };
        const auto& [elemento, nameSpace] = elementos.at(o.chave);
        return OperacaoSemCabecalhoB(caminho, elemento, nameSpace, {"Entrada", Embalagem::Escapado, ""}, "Resposta",
                                     esquema, assinada);
      },
      EsquemaUnicoAbrasf2("Sistemas4R", "nfsev20.xsd"),
      [](const std::string& chave) { return chave == "RecepcionarSincrono" || chave == "CancelarNFSe"; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.respostaSemDeclaracao = true;
  l.noMunicipio = true;
  return l;
}

// SmarAPD on ABRASF 2.03 (Cariacica/ES): "nfse:<operation>" with its first letter in lower case,
// the message in CDATA in "xml" without a header, the answer escaped in "return"; every operation
// on SmarAPD's 2.03 schema, the batch, the unit send, the queries of the batch and by RPS, the
// cancellation and the substitution signed (the queries of services go unsigned, as SmarAPD's
// layout sends them and its schema allows).
inline LinhaCidadeAbrasf2 LinhaSmarAPD203() {
  static const std::string nameSpace = kBaseServicoAbrasf2Cidade;
  LinhaCidadeAbrasf2 l{
      "SmarAPD", "2.03", "3201308", "Cariacica", "ES", "nfse-smarapd203", "SMARAPD", "/smarapd203/",
      OperacoesDoLeiauteB(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        std::string nome = o.operacao;
        nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = "nfse:" + nome;
        op.nameSpace = nameSpace;
        op.filhoCabecalho = "";
        op.carregador = {"xml", Embalagem::CDATA, ""};
        op.elementoResultado = "return";
        return op;
      },
      EsquemaUnicoAbrasf2("SmarAPD", "nfse_v2-03.xsd"),
      [](const std::string& chave) {
        return chave != "RecepcionarSincrono" && chave != "ConsultarNFSePorFaixa" &&
               chave != "ConsultarNFSeServicoPrestado" && chave != "ConsultarNFSeServicoTomado";
      },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.noMunicipio = true;
  return l;
}

// SmarAPD on ABRASF 2.04 (Sertaozinho/SP): the layout's recipe under "nfse" bound to the service
// namespace, every operation on SmarAPD's 2.04 schema, the sends and the cancellation signed (the
// schema has no signature in the queries).
inline LinhaCidadeAbrasf2 LinhaSmarAPD204() {
  LinhaCidadeAbrasf2 l{
      "SmarAPD", "2.04", "3551702", "Sertaozinho", "SP", "nfse-smarapd204", "SMARAPD", "/smarapd204/",
      OperacoesDoLeiauteB(),
      CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade),
      EsquemaUnicoAbrasf2("SmarAPD", "nfse_v2-04.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.noMunicipio = true;
  return l;
}

// SystemPro on ABRASF 2.01 (Barao de Cotegipe/RS): the synchronous batch and the unit send only,
// "ns2:<element>" bound to its service namespace with the header, the sends in CDATA, the range
// query and the cancellation escaped, the answer escaped in "return"; every operation on SystemPro's
// schema, the sends and the cancellation signed. The municipality's section asks for the RPS group
// ("Params=GerarGrupoRps:"): without it SystemPro's declarations carry no RPS number, so the city
// could neither refuse an RPS sent twice nor name the RPS of the NFS-e it returns.
inline LinhaCidadeAbrasf2 LinhaSystemPro201() {
  static const std::string nameSpace = "http://service.nfse.integracao.systempro.com.br/";
  LinhaCidadeAbrasf2 l{
      "SystemPro", "2.01", "4301701", "Barao de Cotegipe", "RS", "nfse-systempro", "SYSTEMPRO", "/systempro/",
      {"RecepcionarSincrono", "GerarNFSe", "ConsultarNFSePorFaixa", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::pair<std::string, Embalagem>> elementos = {
            {"RecepcionarSincrono", {"EnviarLoteRpsSincrono", Embalagem::CDATA}},
            {"GerarNFSe", {"GerarNfse", Embalagem::CDATA}},
            {"ConsultarNFSePorFaixa", {"ConsultarNfseFaixa", Embalagem::Escapado}},
            {"CancelarNFSe", {"CancelarNfse", Embalagem::Escapado}},
            {"SubstituirNFSe", {"SubstituirNfse", Embalagem::CDATA}},
        };
        const auto& [elemento, embalagem] = elementos.at(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = "ns2:" + elemento;
        op.nameSpace = nameSpace;
        op.carregador = {"nfseDadosMsg", embalagem, ""};
        op.elementoResposta = "ns2:" + elemento + "Response";
        op.declaracaoResposta = "xmlns:ns2=\"" + nameSpace + "\"";
        op.elementoResultado = "return";
        return op;
      },
      EsquemaUnicoAbrasf2("SystemPro", "nfse_v2_01.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.noMunicipio = true;
  l.extras = {{"Params", "GerarGrupoRps:"}};
  return l;
}

// Tributus on ABRASF 2.04 (Gravata/PE): the issuer's authorisation key in the address's query,
// checked on every request; "api:<Operation>Request" bound to its API namespace with header and
// message in CDATA, the answer inline in "outputXML"; every operation on Tributus's published 2.04
// schema (its identifier attributes "id"), the sends and the cancellation signed.
inline constexpr const char* kChaveAutorizacaoTributusB = "tributus-homologacao-3f9a";
inline LinhaCidadeAbrasf2 LinhaTributus204() {
  static const std::string nameSpace = "http://api.tributus.com.br/nfse/api/";
  LinhaCidadeAbrasf2 l{
      "Tributus", "2.04", "2606408", "Gravata", "PE", "nfse-tributus", "TRIBUTUS", "/tributus/",
      OperacoesDoLeiauteB(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("api", nameSpace)(o, caminho, esquema, assinada);
        op.carregador.embalagem = Embalagem::CDATA;
        op.conferencias = {ExigirChaveNaConsultaB("tokenAuth", kChaveAutorizacaoTributusB)};
        return op;
      },
      EsquemaUnicoAbrasf2("Tributus/2.04", "nfse v2-04.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.noMunicipio = true;
  return l;
}

// The rows of this file.
// iiBrasil on ABRASF 2.04 (Limeira/SP): the layout's carrier ("nfse:<operation>Request", header and
// message escaped, the answer escaped in "outputXML"), the synchronous and the asynchronous batch and
// the batch query, each on iiBrasil's published schema (schema_nfse_v1_IIBR.xsd, whose batches carry
// neither a signature nor the integrity digest, nor any login); reached without a client
// certificate, as iiBrasil's client sends none.
inline LinhaCidadeAbrasf2 LinhaIiBrasil204() {
  LinhaCidadeAbrasf2 l{
      "iiBrasil", "2.04", "3526902", "Limeira", "SP", "nfse-iibrasil", "IIBRASIL", "/iibrasil/",
      {"Recepcionar", "RecepcionarSincrono", "ConsultarLote"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2("iiBrasil", "schema_nfse_v1_IIBR.xsd"),
      [](const std::string&) { return false; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.noMunicipio = true;
  return l;
}

inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2B() {
  return {LinhaISSVitoria200(), LinhaModernizacaoPublica202(), LinhaSigCorp203(),    LinhaSistemas4R200(),
          LinhaSmarAPD203(),    LinhaSmarAPD204(),             LinhaSystemPro201(),  LinhaTributus204(),
          LinhaIiBrasil204()};
}

}  // namespace orvo::nfse::teste
