// nfse/providers/cidades_abrasf2_linhas_e_test_support.h — more rows of the ABRASF 2.0x cities of
// the local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h) for
// provider-versions the built-in municipality table gives no municipality. Each city is put in a
// municipality of Paraiba the built-in table serves with no provider, and its section of the
// service's table file names the provider, the version, the addresses and the provider's keys, as a
// shop of a municipality the table lacks does with a table file of its own.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_b_test_support.h"  // OperacaoSemCabecalhoB
#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"

namespace orvo::nfse::teste {

// A row of the group: the layout's seven operations, every operation on the schema of the shared
// data's APasta/AArquivo, the sends and the cancellation signed, answers in the layout's namespace.
inline LinhaCidadeAbrasf2 LinhaAbrasf2DaParaiba(const char* AProvedor, const char* AVersao, const char* ACodigoIBGE,
                                               const char* ANome, const char* ARegistros, const char* ACodigo,
                                               const char* ACaminho, const std::string& APasta,
                                               const std::string& AArquivo) {
  return LinhaCidadeAbrasf2{
      AProvedor, AVersao, ACodigoIBGE, ANome, "PB", ARegistros, ACodigo, ACaminho,
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      EsquemaUnicoAbrasf2(APasta, AArquivo),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// DSF's ABRASF 2.03 carrier (DSF and ISSDSF): each operation "nfse:<Operation>" bound on the
// envelope to the layout's service namespace, no header, the message's elements right inside it,
// the answer inline in "nfse:<Operation>Response".
inline OperacaoDaCidade OperacaoDSF203(const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema,
                                       bool assinada) {
  static const std::map<std::string, std::string> nomes = {
      {"Recepcionar", "RecepcionarLoteRps"}, {"RecepcionarSincrono", "RecepcionarLoteRpsSincrono"},
      {"GerarNFSe", "GerarNfse"},            {"ConsultarLote", "ConsultarLoteRps"},
      {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa"}, {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
      {"CancelarNFSe", "CancelarNfse"},      {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado"},
      {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado"}, {"SubstituirNFSe", "SubstituirNfse"}};
  const std::string nome = "nfse:" + nomes.at(o.chave);
  OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
  op.elemento = nome;
  op.nameSpace = kBaseServicoAbrasf2Cidade;
  op.filhoCabecalho = "";
  op.carregador = {"", Embalagem::Elementos, ""};
  op.elementoResposta = nome + "Response";
  op.elementoResultado = "";
  return op;
}

// A city of DSF's 2.03 layout: DSF's carrier, every operation on DSF's published 2.03 schema (its
// messages in no namespace, the service's CNAE required in every RPS), the sends and the
// cancellation signed, the answers inline.
inline LinhaCidadeAbrasf2 LinhaDSF203(const char* AProvedor, const char* ACodigoIBGE, const char* ANome,
                                      const char* ARegistros, const char* ACodigo, const char* ACaminho) {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DaParaiba(AProvedor, "2.03", ACodigoIBGE, ANome, ARegistros, ACodigo, ACaminho,
                                               "ISSDSF/2.03", "nfse_v2-03_ima.xsd");
  l.carregador = OperacaoDSF203;
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.codigoCnae = kCnaeDesenvolvimentoDeSistemas;
  return l;
}

// DSF 2.03 (Aparecida/PB), ISSDSF 2.03 (Arara/PB) and ISSCampinas 2.03 (Areia/PB, ISSDSF's client).
inline LinhaCidadeAbrasf2 LinhaDSF203() {
  return LinhaDSF203("DSF", "2500775", "Aparecida", "nfse-dsf203", "DSF", "/dsf203/");
}
inline LinhaCidadeAbrasf2 LinhaISSDSF203() {
  return LinhaDSF203("ISSDSF", "2500908", "Arara", "nfse-issdsf203", "ISSDSF", "/issdsf203/");
}
inline LinhaCidadeAbrasf2 LinhaISSCampinas203() {
  return LinhaDSF203("ISSCampinas", "2501104", "Areia", "nfse-isscampinas203", "CAMPINAS", "/isscampinas203/");
}

// Actcon on ABRASF 2.01 (Aguiar/PB): "nfse:<Operation>Request" declaring the service namespace of
// the municipality's section itself, the SOAP action from the section's base, header and message
// escaped, the answer escaped in "outputXML"; the messages in the namespace of Actcon's 2.01 schema
// (the section's message namespace), every operation on that schema, the batch, the unit send and
// the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaActcon201() {
  static const std::string servico = "http://nfevaladares.portalfacil.com.br/nfseserv/webservice/nfse.wsdl";
  static const std::string acao = "http://nfevaladares.portalfacil.com.br/homologacao/webservice/servicos#";
  static const std::string mensagens = "http://nfevaladares.portalfacil.com.br/homologacao/schema/nfse_v201.xsd";
  LinhaCidadeAbrasf2 l{
      "Actcon", "2.01", "2500205", "Aguiar", "PB", "nfse-actcon201", "ACTCON201", "/actcon201/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", servico)(o, caminho, esquema, assinada);
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        return op;
      },
      EsquemaUnicoAbrasf2("Actcon", "nfse_v201.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(mensagens),
  };
  l.extras = {{"HomNameSpace", servico},      {"ProNameSpace", servico},      {"HomSoapAction", acao},
              {"ProSoapAction", acao},        {"HomXMLNameSpace", mensagens}, {"ProXMLNameSpace", mensagens}};
  return l;
}

// Infisc's carrier: each operation unprefixed in the envelope's default namespace (the layout's
// service namespace), the header in "nfseCabecMsg" and the message in "nfseDadosMsg" as elements,
// the answer escaped right in "<Operation>Response" (Infisc's client walks from there to the answer
// document, no result element between).
inline OperacaoDaCidade OperacaoInfisc(const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema,
                                       bool assinada) {
  static const std::map<std::string, std::string> nomes = {
      {"Recepcionar", "RecepcionarLoteRps"}, {"RecepcionarSincrono", "RecepcionarLoteRpsSincrono"},
      {"GerarNFSe", "GerarNfse"},            {"ConsultarLote", "ConsultarLoteRps"},
      {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa"}, {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
      {"CancelarNFSe", "CancelarNfse"},      {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado"},
      {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado"}, {"SubstituirNFSe", "SubstituirNfse"}};
  const std::string nome = nomes.at(o.chave);
  OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
  op.elemento = nome;
  op.nameSpace = kBaseServicoAbrasf2Cidade;
  op.carregador = {"nfseDadosMsg", Embalagem::Elementos, ""};
  op.elementoResposta = nome + "Response";
  op.declaracaoResposta = std::string("xmlns=\"") + kBaseServicoAbrasf2Cidade + "\"";
  op.elementoResultado = "";
  return op;
}

// Infisc on ABRASF 2.01 (Alagoinha/PB): Infisc's carrier, the messages in no namespace (the city
// checks them against the ABRASF 2.01 schema with the layout's namespace put back on their root),
// the RPS, the batches and the cancellation signed (the schema has no signature in the queries).
inline LinhaCidadeAbrasf2 LinhaInfisc201() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DaParaiba("Infisc", "2.01", "2500502", "Alagoinha", "nfse-infisc201",
                                               "INFISC201", "/infisc201/", "abrasf-2.01", "nfse v2 01.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    OperacaoDaCidade op = OperacaoInfisc(o, caminho, esquema, assinada);
    op.nameSpaceRecusado = kNameSpaceAbrasf2;
    return op;
  };
  return l;
}

// Infisc on ABRASF 2.03 (Alcantil/PB): Infisc's carrier, every operation on the ABRASF 2.03 model in
// the layout's service namespace, where Infisc writes its messages; the RPS, the batches and the
// cancellation signed (the model has no signature in the queries).
inline LinhaCidadeAbrasf2 LinhaInfisc203() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DaParaiba("Infisc", "2.03", "2500536", "Alcantil", "nfse-infisc203",
                                               "INFISC203", "/infisc203/", "abrasf-2.03", "nfse_v2-03 2016.xsd");
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    OperacaoDaCidade op = OperacaoInfisc(o, caminho, esquema, assinada);
    ModeloNoNameSpaceDaCidade(op, kBaseServicoAbrasf2Cidade);
    return op;
  };
  return l;
}

// The login the TcheInfo city gave the test company: the issuer's CNPJ and its token, both in the
// header of every request.
inline constexpr const char* kUsuarioTcheInfo = "11222333000181";
inline constexpr const char* kTokenTcheInfo = "token-tcheinfo-7c21";

// TcheInfo on ABRASF 2.04 (Alhandra/PB): one note at a time; each operation
// "nfse:NfseWebService.<NAME>" bound on the envelope to the layout's namespace, the header
// (carrying the issuer's CNPJ and token, checked on every request) escaped in "Nfsecabecmsg" and
// the message in "Nfsedadosmsg", the answer escaped in "Outputxml"; every operation on the ABRASF
// 2.04 schema, the unit send and the cancellation signed; reached without a client certificate.
inline LinhaCidadeAbrasf2 LinhaTcheInfo204() {
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DaParaiba("TcheInfo", "2.04", "2500601", "Alhandra", "nfse-tcheinfo",
                                               "TCHEINFO", "/tcheinfo/", "abrasf-2.04", "nfse_v2-04.xsd");
  l.operacoes = {"GerarNFSe", "ConsultarNFSeRps", "CancelarNFSe"};
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    static const std::map<std::string, std::string> nomes = {
        {"GerarNFSe", "GERARNFSE"}, {"ConsultarNFSeRps", "CONSULTARNFSERPS"}, {"CancelarNFSe", "CANCELARNFSE"}};
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = "nfse:NfseWebService." + nomes.at(o.chave);
    op.nameSpace = kNameSpaceAbrasf2;
    op.filhoCabecalho = "Nfsecabecmsg";
    op.carregador = {"Nfsedadosmsg", Embalagem::Escapado, ""};
    op.elementoResposta = op.elemento + "Response";
    op.declaracaoResposta = std::string("xmlns:nfse=\"") + kNameSpaceAbrasf2 + "\"";
    op.elementoResultado = "Outputxml";
    op.conferencias = {
        orvo::testing::ExigirValor(orvo::testing::DoElemento("CpfCnpj", true), kUsuarioTcheInfo, "CpfCnpj"),
        orvo::testing::ExigirValor(orvo::testing::DoElemento("Token", true), kTokenTcheInfo, "Token")};
    return op;
  };
  l.semCertificado = true;
  l.usuarioWeb = kUsuarioTcheInfo;
  l.senhaWeb = kTokenTcheInfo;
  return l;
}

// ISSGoiania on its 2.00 layout (Amparo/PB): one note at a time and its query by RPS, each
// operation "ws:<Operation>" declaring ISSGoiania's service namespace itself, no header, the
// message escaped in "ws:ArquivoXML", the answer escaped in "<Operation>Result"; both on
// ISSGoiania's published schema, the unit send signed; the answers in that schema's namespace.
inline LinhaCidadeAbrasf2 LinhaISSGoiania200() {
  static const std::string servico = "http://nfse.goiania.go.gov.br/ws/";
  static const std::string mensagens = "http://nfse.goiania.go.gov.br/xsd/nfse_gyn_v02.xsd";
  LinhaCidadeAbrasf2 l = LinhaAbrasf2DaParaiba("ISSGoiania", "2.00", "2500734", "Amparo", "nfse-issgoiania",
                                               "GOIANIA", "/issgoiania/", "ISSGoiania", "nfse_gyn_v02.xsd");
  l.operacoes = {"GerarNFSe", "ConsultarNFSeRps"};
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    const std::string nome = o.chave == std::string("GerarNFSe") ? "GerarNfse" : "ConsultarNfseRps";
    OperacaoDaCidade op = OperacaoSemCabecalhoB(caminho, "ws:" + nome, servico, {"ArquivoXML", Embalagem::Escapado, ""},
                                                nome + "Result", esquema, assinada);
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
    return op;
  };
  l.assinada = [](const std::string& chave) { return chave == "GerarNFSe"; };
  l.respostas = RespostasNoNameSpace(mensagens);
  return l;
}

// SigCorp on ABRASF 2.04 (Araruna/PB): SigCorp 2.03's carrier ("ws:<operation>" bound to the
// service namespace of the municipality's section, the message in CDATA in "xml", the answer
// escaped in "<operation>Result", the receipt's date month first), every operation on the ABRASF
// 2.04 schema (the shared data holds no SigCorp 2.04 schema), the sends and the cancellation signed;
// reached without a client certificate.
inline LinhaCidadeAbrasf2 LinhaSigCorp204() {
  LinhaCidadeAbrasf2 l = LinhaSigCorp203();
  l.versao = "2.04";
  l.codigoIBGE = "2501005";
  l.nome = "Araruna";
  l.uf = "PB";
  l.registros = "nfse-sigcorp204";
  l.codigo = "SIGCORP204";
  l.caminho = "/sigcorp204/";
  l.esquema = EsquemaUnicoAbrasf2("abrasf-2.04", "nfse_v2-04.xsd");
  return l;
}

// Every ABRASF 2.0x city of the group, each municipality's section of the service's table naming
// its provider, version and addresses.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2E() {
  std::vector<LinhaCidadeAbrasf2> linhas = {
      LinhaDSF203(), LinhaISSDSF203(), LinhaISSCampinas203(), LinhaActcon201(), LinhaInfisc201(), LinhaInfisc203(), LinhaTcheInfo204(), LinhaISSGoiania200(), LinhaSigCorp204(),
  };
  // The version, the addresses and the keys in the municipality's section (the first address also
  // as the table's default where the city takes no asynchronous batch).
  for (LinhaCidadeAbrasf2& l : linhas) l.provedorNoMunicipio = l.noMunicipio = true;
  return linhas;
}

}  // namespace orvo::nfse::teste
