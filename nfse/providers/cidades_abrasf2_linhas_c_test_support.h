// nfse/providers/cidades_abrasf2_linhas_c_test_support.h — the rows of the ABRASF 2.0x cities of
// the local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) for
// provider-versions the built-in municipality table gives no municipality: each city sits in a
// municipality of Tocantins the built-in table serves with no provider, its section in the
// service's table naming the provider, the version and the addresses — what a shop whose
// municipality the table lacks writes in its own table file.
#pragma once
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"

namespace orvo::nfse::teste {

// The layout's own carrier, every operation offered, the sends and the cancellation signed, the
// answers in the layout's namespace: the row of a member that differs from the layout only in its
// provider, version and published schema (APasta/AArquivo of the providers' schemas).
inline LinhaCidadeAbrasf2 LinhaAbrasf2SemMunicipio(const char* AProvedor, const char* AVersao, const char* ACodigoIBGE,
                                                  const char* ANome, const char* ARegistros, const char* ACodigo,
                                                  const char* ACaminho, const std::string& APasta,
                                                  const std::string& AArquivo) {
  LinhaCidadeAbrasf2 l{
      AProvedor, AVersao, ACodigoIBGE, ANome, "TO", ARegistros, ACodigo, ACaminho,
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2(APasta, AArquivo),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.provedorNoMunicipio = true;
  return l;
}

// The answer with every date of the layout ("2026-12-14", "2026-12-14T10:31:00") written day first
// ("14/12/2026 10:31:00"), or month first when AMesPrimeiro, as the provider's reader takes them;
// with ASoComHora only the dates with a time (the reader takes the others as the layout writes them).
inline std::function<std::string(const std::string&)> DatasDiaMesAno(bool AMesPrimeiro, bool ASoComHora = false) {
  return [AMesPrimeiro, ASoComHora](const std::string& resposta) {
    static const std::regex reData("([0-9]{4})-([0-9]{2})-([0-9]{2})(T([0-9]{2}:[0-9]{2}:[0-9]{2}))?");
    std::string r;
    auto fim = resposta.cbegin();
    for (auto it = std::sregex_iterator(resposta.begin(), resposta.end(), reData); it != std::sregex_iterator();
         ++it) {
      const std::smatch& m = *it;
      if (ASoComHora && !m[5].matched) continue;
      r.append(fim, m[0].first);
      r += (AMesPrimeiro ? m[2].str() + "/" + m[3].str() : m[3].str() + "/" + m[2].str()) + "/" + m[1].str();
      if (m[5].matched) r += " " + m[5].str();
      fim = m[0].second;
    }
    return r.append(fim, resposta.cend());
  };
}

// ADPM on ABRASF 2.03 (Almas/TO, which the built-in table gives no provider): the layout's own
// carrier bound to the layout's service namespace, every operation on the ABRASF 2.03 schema.
inline LinhaCidadeAbrasf2 LinhaADPM203() {
  return LinhaAbrasf2SemMunicipio("ADPM", "2.03", "1700400", "Almas", "nfse-adpm", "ADPM", "/adpm/", "abrasf-2.03",
                                  "nfse_v2-03 2016.xsd");
}

// ISSCamacari on ABRASF 2.01 (Alianca do Tocantins/TO, which the built-in table gives no
// provider): the layout's own carrier, every operation on the ABRASF 2.01 schema.
inline LinhaCidadeAbrasf2 LinhaISSCamacari201() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("ISSCamacari", "2.01", "1700350", "Alianca do Tocantins",
                                                  "nfse-isscamacari", "ISSCAMACARI", "/isscamacari/", "abrasf-2.01",
                                                  "nfse v2 01.xsd");
  // Its client takes the escaped answer as it comes, without taking a declaration out.
  l.respostaSemDeclaracao = true;
  return l;
}

// GestaoISS on ABRASF 2.02 (Alvorada/TO, which the built-in table gives no provider): the
// layout's own carrier, every operation on the ABRASF 2.02 schema.
inline LinhaCidadeAbrasf2 LinhaGestaoISS202() {
  return LinhaAbrasf2SemMunicipio("GestaoISS", "2.02", "1700707", "Alvorada", "nfse-gestaoiss", "GESTAOISS",
                                  "/gestaoiss/", "abrasf-2.02", "nfse v2 02.xsd");
}

// DeISS on ABRASF 2.03 (Angico/TO, which the built-in table gives no provider): "tns:<Operation>
// Request" bound to the service namespace of the municipality's section (its SOAP action base
// there too), every operation on the ABRASF 2.03 schema.
inline LinhaCidadeAbrasf2 LinhaDeISS203() {
  static const std::string nameSpace = "http://nfse.deiss.cidade.test/ws";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("DeISS", "2.03", "1701051", "Angico", "nfse-deiss", "DEISS",
                                                  "/deiss/", "abrasf-2.03", "nfse_v2-03 2016.xsd");
  l.carregador = CarregadorComPrefixo("tns", nameSpace);
  l.extras = {{"HomNameSpace", nameSpace}, {"ProNameSpace", nameSpace},
              {"HomSoapAction", nameSpace + "/"}, {"ProSoapAction", nameSpace + "/"}};
  return l;
}

// GovDigital on ABRASF 2.01 (Aragominas/TO, which the built-in table gives no provider): the
// layout's own carrier, every operation on the ABRASF 2.01 schema.
inline LinhaCidadeAbrasf2 LinhaGovDigital201() {
  return LinhaAbrasf2SemMunicipio("GovDigital", "2.01", "1701309", "Aragominas", "nfse-govdigital201", "GOVDIGITAL",
                                  "/govdigital201/", "abrasf-2.01", "nfse v2 01.xsd");
}

// The operation "ws:<its name>" bound to ANameSpace, no header, the message in "xml" (in CDATA
// where ACDATA says), the answer escaped in AResultado of "ws:<its name>Response" ("%" the name).
inline auto CarregadorWs(const std::string& ANameSpace, std::map<std::string, std::string> ANomes,
                         std::function<bool(const std::string&)> ACDATA, const std::string& AResultado) {
  return [=](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    const std::string nome = ANomes.count(o.chave) ? ANomes.at(o.chave) : std::string(o.operacao);
    op.elemento = "ws:" + nome;
    op.nameSpace = ANameSpace;
    op.filhoCabecalho = "";
    op.carregador = {"xml", ACDATA(o.chave) ? Embalagem::CDATA : Embalagem::Escapado, ""};
    op.elementoResposta = "ws:" + nome + "Response";
    op.declaracaoResposta = "xmlns:ws=\"" + ANameSpace + "\"";
    std::string resultado = AResultado;
    if (const size_t p = resultado.find('%'); p != std::string::npos) resultado.replace(p, 1, nome);
    op.elementoResultado = resultado;
    return op;
  };
}

// ISSe on ABRASF 2.01 (Araguacema/TO, which the built-in table gives no provider): "ws:<its name>"
// bound to the SOAP action base of the municipality's section, no header, the sends in CDATA in
// "xml" and every other operation escaped there, the answer in "return"; every operation on the
// ABRASF 2.01 schema, the batch, the unit send and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaISSe201() {
  static const std::string nameSpace = "http://nfse.isse.cidade.test/ws";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("ISSe", "2.01", "1701903", "Araguacema", "nfse-isse", "ISSE",
                                                  "/isse/", "abrasf-2.01", "nfse v2 01.xsd");
  l.carregador = CarregadorWs(nameSpace,
                              {{"Recepcionar", "EnviarLoteRps"},
                               {"RecepcionarSincrono", "EnviarLoteRpsSincrono"},
                               {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa"},
                               {"ConsultarNFSeRps", "ConsultarNfseRps"}},
                              [](const std::string& chave) {
                                return chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "GerarNFSe";
                              },
                              "return");
  l.assinada = [](const std::string& chave) {
    return chave == "Recepcionar" || chave == "GerarNFSe" || chave == "CancelarNFSe";
  };
  l.extras = {{"HomSoapAction", nameSpace}, {"ProSoapAction", nameSpace}};
  return l;
}

// Etherium on ABRASF 2.04 (Araguatins/TO, which the built-in table gives no provider):
// "ws:<Operation>" bound to the service namespace of the municipality's section, no header, the
// message escaped in "xml", the answer in "<Operation>Result"; every operation on the ABRASF 2.04
// schema, the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaEtherium204() {
  static const std::string nameSpace = "http://nfse.etherium.cidade.test/ws";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("Etherium", "2.04", "1702208", "Araguatins", "nfse-etherium204",
                                                  "ETHERIUM", "/etherium204/", "abrasf-2.04", "nfse_v2-04.xsd");
  l.carregador = CarregadorWs(nameSpace, {{"ConsultarNFSePorFaixa", "ConsultarNfseFaixa"}},
                              [](const std::string&) { return false; }, "%Result");
  l.extras = {{"HomNameSpace", nameSpace}, {"ProNameSpace", nameSpace}};
  return l;
}

// Futurize on ABRASF 2.02 (Arapoema/TO, which the built-in table gives no provider): one note per
// request, the layout's own carrier, the answer in CDATA in "outputXML"; every operation on the
// ABRASF 2.02 schema, the RPS and the cancellation signed; reached without a client certificate,
// as Futurize's client sends none.
inline LinhaCidadeAbrasf2 LinhaFuturize202() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("Futurize", "2.02", "1702307", "Arapoema", "nfse-futurize",
                                                  "FUTURIZE", "/futurize/", "abrasf-2.02", "nfse v2 02.xsd");
  l.operacoes = {"GerarNFSe", "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"};
  l.assinada = [](const std::string& chave) { return chave == "GerarNFSe" || chave == "CancelarNFSe"; };
  l.carga = Carga::CDATA;
  l.semCertificado = true;
  return l;
}

// Fisco on ABRASF 2.03 (Arraias/TO, which the built-in table gives no provider): SOAP 1.2,
// "nfse:<operation>" in lower camel case bound to Fisco's homologation service, no header, the
// message in CDATA in "xml" without a namespace declaration (a message declaring the layout's is
// refused; the schema is checked with it put back), the answer escaped in "<operation>Result", its
// dates day first; every operation on the ABRASF 2.03 schema, nothing signed.
inline LinhaCidadeAbrasf2 LinhaFisco203() {
  static const std::string nameSpace = "http://www.fisco.net.br/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("Fisco", "2.03", "1702406", "Arraias", "nfse-fisco", "FISCO",
                                                  "/fisco/", "abrasf-2.03", "nfse_v2-03 2016.xsd");
  l.operacoes = {"Recepcionar", "RecepcionarSincrono", "GerarNFSe",   "ConsultarLote",
                 "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"};
  // Its synchronous batch answered under the batch's answer element, as its client reads it.
  l.respostaSincrono = "EnviarLoteRpsResposta";
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    std::string nome = o.operacao;
    nome[0] = static_cast<char>(nome[0] - 'A' + 'a');
    op.elemento = "nfse:" + nome;
    op.nameSpace = nameSpace;
    op.filhoCabecalho = "";
    op.carregador = {"xml", Embalagem::CDATA, ""};
    op.elementoResposta = "nfse:" + nome + "Response";
    op.declaracaoResposta = "xmlns:nfse=\"" + nameSpace + "\"";
    op.elementoResultado = nome + "Result";
    op.versaoSoap = 12;
    op.nameSpaceRecusado = kNameSpaceAbrasf2;
    return op;
  };
  l.assinada = [](const std::string&) { return false; };
  l.formaDaResposta = DatasDiaMesAno(false);
  return l;
}

// Isaneto on ABRASF 2.03 (Caseara/TO, which the built-in table gives no provider): the children
// of the message's root right inside "nfse:<Operation>Request", no header, the root (in the
// layout's namespace, the signature's under "ns2") put back by the city, the answer element right
// inside the SOAP Body; every operation on the ABRASF 2.03 schema, the batches and the cancellation
// signed.
inline LinhaCidadeAbrasf2 LinhaIsaneto203() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("Isaneto", "2.03", "1703909", "Caseara", "nfse-isaneto", "ISANETO",
                                                  "/isaneto/", "abrasf-2.03", "nfse_v2-03 2016.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    static const std::map<std::string, std::string> raizes = {
        {"Recepcionar", "EnviarLoteRpsEnvio"},         {"RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio"},
        {"GerarNFSe", "GerarNfseEnvio"},               {"ConsultarLote", "ConsultarLoteRpsEnvio"},
        {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio"}, {"ConsultarNFSePorFaixa", "ConsultarNfseFaixaEnvio"},
        {"CancelarNFSe", "CancelarNfseEnvio"},         {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestadoEnvio"},
        {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomadoEnvio"}, {"SubstituirNFSe", "SubstituirNfseEnvio"}};
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.filhoCabecalho = "";
    op.carregador = {"", Embalagem::SemRaiz,
                     raizes.at(o.chave) + " xmlns=\"" + kNameSpaceAbrasf2 +
                         "\" xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\""};
    // The answer element itself right inside the SOAP Body.
    op.elementoResposta = o.resposta;
    op.declaracaoResposta =
        std::string("xmlns=\"") + kNameSpaceAbrasf2 + "\" xmlns:ns4=\"" + kNameSpaceAbrasf2 + "\"";
    op.elementoResultado = "";
    return op;
  };
  l.assinada = [](const std::string& chave) {
    return chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "CancelarNFSe" ||
           chave == "SubstituirNFSe";
  };
  l.carga = Carga::Inline;
  l.respostaSemRaiz = true;
  return l;
}

// GovDigital on ABRASF 2.00 (Combinado/TO, which the built-in table gives no provider): the
// layout's own carrier, every operation on GovDigital's own schema.
inline LinhaCidadeAbrasf2 LinhaGovDigital200() {
  return LinhaAbrasf2SemMunicipio("GovDigital", "2.00", "1705557", "Combinado", "nfse-govdigital200", "GOVDIGITAL",
                                  "/govdigital200/", "GovDigital", "nfse.xsd");
}

// Etherium on ABRASF 2.03 (Lajeado/TO, which the built-in table gives no provider):
// "<Operation>" in the default namespace the envelope declares ("http://tempuri.org/"), the header
// in "nfseCabecMsg", the message escaped in "nfseDadosMsg", the answer escaped in
// "<Operation>Result", its dates with a time month first; asynchronous batches (its synchronous
// answer is named as the batch's, its range answer as the operation, "ConsultarNfsePorFaixa"),
// every operation on the ABRASF 2.03 schema, the batch and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaEtherium203() {
  static const std::string nameSpace = "http://tempuri.org/";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2SemMunicipio("Etherium", "2.03", "1712009", "Lajeado", "nfse-etherium203",
                                                  "ETHERIUM", "/etherium203/", "abrasf-2.03", "nfse_v2-03 2016.xsd");
  l.operacoes = {"Recepcionar", "RecepcionarSincrono", "GerarNFSe",   "ConsultarLote",
                 "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"};
  // Its synchronous batch answered under the batch's answer element, as its client reads it.
  l.respostaSincrono = "EnviarLoteRpsResposta";
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = o.operacao;
    op.nameSpace = nameSpace;
    op.elementoResposta = std::string(o.operacao) + "Response";
    op.declaracaoResposta = "xmlns=\"" + nameSpace + "\"";
    op.elementoResultado = std::string(o.operacao) + "Result";
    return op;
  };
  l.formaDaResposta = DatasDiaMesAno(true, true);
  l.respostaFaixa = "ConsultarNfsePorFaixa";
  return l;
}

// Every row of the group.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2C() {
  return {
      LinhaADPM203(),
      LinhaISSCamacari201(),
      LinhaGestaoISS202(),
      LinhaDeISS203(),
      LinhaGovDigital201(),
      LinhaISSe201(),
      LinhaEtherium204(),
      LinhaFuturize202(),
      LinhaFisco203(),
      LinhaIsaneto203(),
      LinhaGovDigital200(),
      LinhaEtherium203(),
  };
}

}  // namespace orvo::nfse::teste
