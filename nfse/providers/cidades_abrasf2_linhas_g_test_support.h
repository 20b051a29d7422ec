// nfse/providers/cidades_abrasf2_linhas_g_test_support.h — more rows of the ABRASF 2.0x cities of
// the local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) for
// provider-versions the built-in municipality table gives no municipality. Each city is put in a
// municipality of Alagoas the built-in table serves with no provider, and its section of the
// service's table file names the provider, the version and the addresses, as a shop of a
// municipality the table lacks does with a table file of its own.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_e_test_support.h"  // OperacaoDSF203
#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"

namespace orvo::nfse::teste {

// The operations' names where a member's service names the range query and the query by RPS as
// the layout's messages do ("ConsultarNfseFaixa", "ConsultarNfsePorRps").
inline std::string OperacaoDoMembroAbrasf2(const std::string& chave) {
  static const std::map<std::string, std::string> nomes = {
      {"Recepcionar", "RecepcionarLoteRps"}, {"RecepcionarSincrono", "RecepcionarLoteRpsSincrono"},
      {"GerarNFSe", "GerarNfse"},            {"ConsultarLote", "ConsultarLoteRps"},
      {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa"}, {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
      {"CancelarNFSe", "CancelarNfse"},      {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado"},
      {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado"}, {"SubstituirNFSe", "SubstituirNfse"}};
  return nomes.at(chave);
}

// A row of the group: the layout's seven operations on the schema of the shared data's
// APasta/AArquivo, the sends and the cancellation signed, answers in the layout's namespace, the
// version and addresses in the municipality's section.
inline LinhaCidadeAbrasf2 LinhaAbrasf2DeAlagoas(const char* AProvedor, const char* AVersao, const char* ACodigoIBGE,
                                                const char* ANome, const char* ARegistros, const char* ACodigo,
                                                const char* ACaminho, const std::string& APasta,
                                                const std::string& AArquivo) {
  LinhaCidadeAbrasf2 l{
      AProvedor, AVersao, ACodigoIBGE, ANome, "AL", ARegistros, ACodigo, ACaminho,
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2(APasta, AArquivo),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.provedorNoMunicipio = l.noMunicipio = true;
  return l;
}

// fintelISS on its 2.00 layout (Agua Branca/AL): fintelISS's own operations ("web:<Operation>"
// bound on the envelope to fintelISS's base + "/WebService", the header escaped in "web:cabecalho",
// the message escaped in "web:xml", the answer escaped in "<Operation>Result"); every operation on
// fintelISS's published 2.02 schema, the one its 2.00 messages are checked against (in the
// municipality's own folder of the program folder), the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhafintelISS200() {
  static const std::string web = "http://iss.fintel.com.br/WebService";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DeAlagoas("fintelISS", "2.00", "2700102", "Agua Branca", "nfse-finteliss200",
                                               "FINTEL200", "/finteliss200/", "fintelISS", "nfse v2 02.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    const std::string nome = OperacaoDoMembroAbrasf2(o.chave);
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = "web:" + nome;
    op.nameSpace = web;
    op.filhoCabecalho = "cabecalho";
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.elementoResposta = "web:" + nome + "Response";
    op.declaracaoResposta = "xmlns:web=\"" + web + "\"";
    op.elementoResultado = nome + "Result";
    return op;
  };
  return l;
}

// fintelISS on ABRASF 2.04 (Anadia/AL): the layout's service shape with the operation named without
// "Request" ("nfse:<Operation>", the header and the message escaped, the answer escaped in
// "outputXML"), the asynchronous batch's receipt named "RecepcionarLoteRpsResposta"; every
// operation on the ABRASF 2.04 model, the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhafintelISS204() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DeAlagoas("fintelISS", "2.04", "2700201", "Anadia", "nfse-finteliss204",
                                               "FINTEL204", "/finteliss204/", "abrasf-2.04", "nfse_v2-04.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    const std::string nome = OperacaoDoMembroAbrasf2(o.chave);
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = "nfse:" + nome;
    op.nameSpace = kBaseServicoAbrasf2Cidade;
    op.elementoResposta = "nfse:" + nome + "Response";
    return op;
  };
  l.formaDaResposta = [](const std::string& resposta) {
    std::string r = resposta;
    using Troca = std::pair<std::string, std::string>;
    for (const auto& [de, para] : {Troca{"<EnviarLoteRpsResposta", "<RecepcionarLoteRpsResposta"},
                                   Troca{"</EnviarLoteRpsResposta", "</RecepcionarLoteRpsResposta"}})
      if (const size_t i = r.find(de); i != std::string::npos) r.replace(i, de.size(), para);
    return r;
  };
  return l;
}

// NEAInformatica on ABRASF 2.00 (Arapiraca/AL): "nfse:<Operation>" bound on the envelope to the
// layout's service base, no header, the message in CDATA inside an element named after it
// ("EnviarLoteRpsEnvio"...), no SOAP action, the answer inline in "outputXML" under the root
// "<Operation>Response"; every operation on the ABRASF 2.01 model, the sends and the cancellation
// signed.
inline LinhaCidadeAbrasf2 LinhaNEAInformatica200() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DeAlagoas("NEAInformatica", "2.00", "2700300", "Arapiraca", "nfse-neainformatica",
                                               "NEA", "/neainformatica/", "abrasf-2.01", "nfse v2 01.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    const std::string operacao = o.operacao;
    const std::string interno = operacao == "RecepcionarLoteRps"           ? "EnviarLoteRpsEnvio"
                                : operacao == "RecepcionarLoteRpsSincrono" ? "EnviarLoteRpsSincronoEnvio"
                                                                           : operacao + "Envio";
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = "nfse:" + operacao;
    op.nameSpace = kBaseServicoAbrasf2Cidade;
    op.filhoCabecalho = "";
    op.carregador = {interno, Embalagem::CDATA, ""};
    op.elementoResposta = "nfse:" + operacao + "Response";
    return op;
  };
  l.carga = Carga::Inline;
  // The answer's root renamed "<Operation>Response", as NEAInformatica's client looks for it.
  l.respostaDaOperacao = [](const std::string& chave, const std::string& resposta) {
    std::string r = SemDeclaracaoXml(resposta);
    const std::string nome = std::string(OperacaoAbrasf2DaChave(chave).operacao) + "Response";
    const size_t abre = r.find('<') + 1, fimAbre = r.find_first_of(" >", abre);
    const std::string raiz = r.substr(abre, fimAbre - abre);
    r.replace(abre, raiz.size(), nome);
    const size_t fecha = r.rfind("</" + raiz + ">");
    r.replace(fecha + 2, raiz.size(), nome);
    return r;
  };
  return l;
}

// SiapNet on ABRASF 2.00 (Atalaia/AL): the layout's recipe, every operation on the ABRASF 2.01
// model; the RPS, the batches and the unit send signed.
inline LinhaCidadeAbrasf2 LinhaSiapNet200() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DeAlagoas("SiapNet", "2.00", "2700409", "Atalaia", "nfse-siapnet", "SIAPNET",
                                               "/siapnet/", "abrasf-2.01", "nfse v2 01.xsd");
  l.assinada = [](const std::string& chave) {
    return chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "GerarNFSe";
  };
  return l;
}

// DSF on ABRASF 2.00 (Belem/AL): DSF's carrier (each operation "nfse:<Operation>" bound on the
// envelope to the layout's service namespace, no header, the message's elements right inside it,
// the answer inline); the messages without the layout's default declaration (a message declaring
// it refused), checked against the ABRASF 2.01 model with it put back on their root; the RPS and
// the batches signed.
inline LinhaCidadeAbrasf2 LinhaDSF200() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DeAlagoas("DSF", "2.00", "2700805", "Belem", "nfse-dsf200", "DSF200", "/dsf200/",
                                               "abrasf-2.01", "nfse v2 01.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    OperacaoDaCidade op = OperacaoDSF203(o, caminho, esquema, assinada);
    op.nameSpaceRecusado = kNameSpaceAbrasf2;
    return op;
  };
  l.assinada = [](const std::string& chave) { return chave == "Recepcionar" || chave == "RecepcionarSincrono"; };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  return l;
}

// Every ABRASF 2.0x city of the group.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2G() {
  return {LinhafintelISS200(), LinhafintelISS204(), LinhaNEAInformatica200(), LinhaSiapNet200(), LinhaDSF200()};
}

}  // namespace orvo::nfse::teste
