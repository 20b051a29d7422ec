// nfse/providers/cidades_abrasf2_linhas_d_test_support.h — the rows of the ABRASF 2.0x cities of
// the local homologation service for provider-versions the built-in municipality table gives no
// municipality. Each city is put in a municipality the built-in table serves with no provider, and
// its section of the service's table file names the provider and the version, as a shop of a
// municipality the table lacks does with a table file of its own.
#pragma once
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_bytes.h"
#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"

namespace orvo::nfse::teste {

// The layout's seven operations, the three sends, the queries and the cancellation.
inline std::vector<std::string> OperacoesAbrasf2Completas() {
  return {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps",
          "ConsultarNFSePorFaixa", "CancelarNFSe"};
}

// The batches signed (asynchronous and synchronous), nothing else.
inline bool LotesAssinados(const std::string& chave) {
  return chave == "Recepcionar" || chave == "RecepcionarSincrono";
}

// ISSPortoVelho on ABRASF 2.00 (Guadalupe/PI, a municipality the built-in table serves with no
// provider): the layout's recipe with the service namespace bound to "nfse", every operation on
// ISSPortoVelho's published 2.00 schema, the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaISSPortoVelho200() {
  return LinhaCidadeAbrasf2{
      "ISSPortoVelho", "2.00", "2204501", "Guadalupe", "PI", "nfse-issportovelho", "PVH", "/issportovelho/",
      OperacoesAbrasf2Completas(),
      CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade),
      EsquemaUnicoAbrasf2("ISSPortoVelho", "nfse_v2.0.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// The issuer's authorisation key the ISSLegal city gave the test company.
inline constexpr const char* kChaveAutorizISSLegal = "chave-isslegal-11222333000181";

// ISSLegal on ABRASF 2.03 (Guaribas/PI, a municipality the built-in table serves with no provider):
// the layout's recipe with the service namespace bound to "nfse", every request carrying the
// issuer's authorisation key as its "Authorization" header line, every operation on the ABRASF
// 2.03 schema; ISSLegal signs nothing.
inline LinhaCidadeAbrasf2 LinhaISSLegal203() {
  return LinhaCidadeAbrasf2{
      "ISSLegal", "2.03", "2204550", "Guaribas", "PI", "nfse-isslegal", "LEGAL", "/isslegal/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade)(o, caminho, esquema, assinada);
        op.conferencias.push_back(orvo::testing::ExigirValor(orvo::testing::DoCabecalho("Authorization"),
                                                             kChaveAutorizISSLegal, "Authorization"));
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.03", "nfse_v2-03 2016.xsd"),
      [](const std::string&) { return false; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// PRODAUB on ABRASF 2.04 (Ilha Grande/PI, a municipality the built-in table serves with no
// provider): the layout's recipe with the service namespace bound to "nfse", every operation on the
// ABRASF 2.04 schema, the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaPRODAUB204() {
  return LinhaCidadeAbrasf2{
      "PRODAUB", "2.04", "2204659", "Ilha Grande", "PI", "nfse-prodaub", "PRODAUB", "/prodaub/",
      OperacoesAbrasf2Completas(),
      CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade),
      EsquemaUnicoAbrasf2("abrasf-2.04", "nfse_v2-04.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// Sintese on ABRASF 2.04 (Inhuma/PI, a municipality the built-in table serves with
// no provider): "nfse:<message element>" (EnviarLoteRpsEnvio, GerarNfseEnvio...) bound to the
// service namespace, header and message escaped, the answer in "outputXML"; every operation on the
// ABRASF 2.04 schema, the sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaSintese204() {
  return LinhaCidadeAbrasf2{
      "Sintese", "2.04", "2204709", "Inhuma", "PI", "nfse-sintese", "SINTESE", "/sintese/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::string> elementos = {
            {"Recepcionar", "EnviarLoteRpsEnvio"},        {"RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio"},
            {"GerarNFSe", "GerarNfseEnvio"},              {"ConsultarLote", "ConsultarLoteRpsEnvio"},
            {"ConsultarNFSePorFaixa", "ConsultarNfseFaixaEnvio"}, {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio"},
            {"CancelarNFSe", "CancelarNfseEnvio"},
            {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestadoEnvio"},
            {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomadoEnvio"},
            {"SubstituirNFSe", "SubstituirNfseEnvio"}};
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade)(o, caminho, esquema, assinada);
        op.elemento = "nfse:" + elementos.at(o.chave);
        op.elementoResposta = op.elemento + "Response";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.04", "nfse_v2-04.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// SisPMJP on ABRASF 2.02 (Itaueira/PI, a municipality the built-in table serves
// with no provider): the layout's recipe with the service namespace bound to "nfse", every
// operation on SisPMJP's published 2.02 schema, the batches signed; the answers without their XML
// declaration (SisPMJP's client decodes the escaped answer and reads it as it stands).
inline LinhaCidadeAbrasf2 LinhaSisPMJP202() {
  LinhaCidadeAbrasf2 l{
      "SisPMJP", "2.02", "2205102", "Itaueira", "PI", "nfse-sispmjp", "SISPMJP", "/sispmjp/",
      OperacoesAbrasf2Completas(),
      CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade),
      EsquemaUnicoAbrasf2("SisPMJP", "nfse v2 02.xsd"),
      LotesAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.respostaSemDeclaracao = true;
  return l;
}

// SysISS on ABRASF 2.02 (Jardim do Mulato/PI, a municipality the built-in table serves with no provider):
// "ws:ws.<NAME>" bound to the namespace "ws" holding the message escaped in "<Name>in", no header,
// the answer in "<Name>out"; every operation on the ABRASF 2.02 schema, the batches signed.
inline LinhaCidadeAbrasf2 LinhaSysISS202() {
  return LinhaCidadeAbrasf2{
      "SysISS", "2.02", "2205250", "Jardim do Mulato", "PI", "nfse-sysiss", "SYSISS", "/sysiss/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        static const std::map<std::string, std::pair<std::string, std::string>> nomes = {
            {"Recepcionar", {"ENVIARLOTERPS", "Enviarloterps"}},
            {"RecepcionarSincrono", {"ENVIARLOTERPSSINCRONO", "Enviarloterpssincrono"}},
            {"GerarNFSe", {"GERARNFSE", "Gerarnfse"}},
            {"ConsultarLote", {"CONSULTARLOTERPS", "Consultarloterps"}},
            {"ConsultarNFSePorFaixa", {"CONSULTARNFSEFAIXA", "Consultarnfsefaixa"}},
            {"ConsultarNFSeRps", {"CONSULTARNFSERPS", "Consultarnfserps"}},
            {"CancelarNFSe", {"CANCELARNFSE", "Cancelarnfse"}},
            {"ConsultarNFSeServicoPrestado", {"CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestado"}},
            {"ConsultarNFSeServicoTomado", {"CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomado"}},
            {"SubstituirNFSe", {"SUBSTITUIRNFSE", "Substituirnfse"}}};
        const auto& [nome, filho] = nomes.at(o.chave);
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = "ws:ws." + nome;
        op.nameSpace = "ws";
        op.filhoCabecalho = "";
        op.carregador = {filho + "in", Embalagem::Escapado, ""};
        op.elementoResposta = "ws:ws." + nome + "Response";
        op.declaracaoResposta = "xmlns:ws=\"ws\"";
        op.elementoResultado = filho + "out";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"),
      LotesAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// The WS-Security login of the request's SOAP header ("wsse:Username", "wsse:Password") must be
// the one the city gave the issuer; with no password given, only the user is checked.
inline void ExigirLoginWsse(OperacaoDaCidade& op, const std::string& AUsuario, const std::string& ASenha = "") {
  op.conferencias.push_back(
      orvo::testing::ExigirValor(orvo::testing::DoElemento("Username"), AUsuario, "wsse:Username"));
  if (!ASenha.empty())
    op.conferencias.push_back(
        orvo::testing::ExigirValor(orvo::testing::DoElemento("Password"), ASenha, "wsse:Password"));
}

// The login the SSInformatica city gave the test company: its user, and as the password the
// issuer's CNPJ in Base64 (what SSInformatica's client sends).
inline constexpr const char* kUsuarioSSInformatica = "loja-ssinformatica";

// SSInformatica on ABRASF 2.03 (Joaquim Pires/PI, a municipality the built-in table serves with
// no provider): the layout's recipe with the service namespace bound to "nfse" and the
// WS-Security login in the SOAP header, the batches on the ABRASF 2.03 schema, the RPS signed. The
// city takes the batches (asynchronous and synchronous) and the queries the component makes of
// them; its unit send answers inside one more element, which the shared city does not write. The
// answers without their XML declaration, as its client reads them.
inline LinhaCidadeAbrasf2 LinhaSSInformatica203() {
  LinhaCidadeAbrasf2 l{
      "SSInformatica", "2.03", "2205409", "Joaquim Pires", "PI", "nfse-ssinformatica", "SSINF", "/ssinformatica/",
      {"Recepcionar", "RecepcionarSincrono", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade)(o, caminho, esquema, assinada);
        ExigirLoginWsse(op, kUsuarioSSInformatica, foundation::EncodeBase64("11222333000181"));
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.03", "nfse_v2-03 2016.xsd"),
      LotesAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.usuarioWeb = kUsuarioSSInformatica;
  l.respostaSemDeclaracao = true;
  return l;
}

// The login the Saatri city gave the test company (user and password, in the WS-Security header).
inline constexpr const char* kUsuarioSaatri = "loja-saatri";
inline constexpr const char* kSenhaSaatri = "senha-saatri-1";

// Saatri on ABRASF 2.01 and 2.03: the layout's recipe with the service namespace bound to "nfse"
// and the WS-Security login in the SOAP header, reached without a client certificate; every
// operation on the ABRASF model of the version, the sends and the cancellation signed; the
// synchronous batch answered as the asynchronous one, the range query as
// "ConsultarNfsePorFaixaResposta"; the answers without their XML declaration, as its client reads
// them.
inline LinhaCidadeAbrasf2 LinhaSaatri(const char* AVersao, const char* ACodigoIBGE, const char* ANome,
                                      const char* ARegistros, const char* ACaminho, const char* APastaEsquema,
                                      const char* AEsquema) {
  LinhaCidadeAbrasf2 l{
      "Saatri", AVersao, ACodigoIBGE, ANome, "PI", ARegistros, "SAATRI", ACaminho,
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade)(o, caminho, esquema, assinada);
        ExigirLoginWsse(op, kUsuarioSaatri, kSenhaSaatri);
        return op;
      },
      EsquemaUnicoAbrasf2(APastaEsquema, AEsquema),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.respostaFaixa = "ConsultarNfsePorFaixaResposta";
  l.respostaSincrono = "EnviarLoteRpsResposta";
  l.respostaSemDeclaracao = true;
  l.usuarioWeb = kUsuarioSaatri;
  l.senhaWeb = kSenhaSaatri;
  return l;
}

// Saatri 2.01 (Joca Marques/PI) and 2.03 (Jurema/PI), municipalities the built-in table serves with
// no provider.
inline LinhaCidadeAbrasf2 LinhaSaatri201() {
  return LinhaSaatri("2.01", "2205458", "Joca Marques", "nfse-saatri201", "/saatri201/", "abrasf-2.01",
                     "nfse v2 01.xsd");
}
inline LinhaCidadeAbrasf2 LinhaSaatri203() {
  return LinhaSaatri("2.03", "2205532", "Jurema", "nfse-saatri203", "/saatri203/", "abrasf-2.03",
                     "nfse_v2-03 2016.xsd");
}

// Pronim on ABRASF 2.02 and 2.03: "tem:<Operation>" bound to Pronim's SOAP namespace, the header
// in the SOAP header, the message in CDATA in "tem:xmlEnvio" written without its namespace (put
// back for the schema, the signatures verified on the bytes received), the answer escaped in the
// operation's result element; reached without a client certificate; the batches, the unit send
// and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaPronim(const char* AVersao, const char* ACodigoIBGE, const char* ANome,
                                      const char* ARegistros, const char* ACaminho,
                                      std::function<fs::path(const std::string&)> AEsquema) {
  static const std::string tem = "http://tempuri.org/";
  LinhaCidadeAbrasf2 l{
      "Pronim", AVersao, ACodigoIBGE, ANome, "PI", ARegistros, "PRONIM", ACaminho,
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        // The operation's element and its result element, by the table's key.
        static const std::map<std::string, std::pair<std::string, std::string>> nomes = {
            {"Recepcionar", {"RecepcionarLoteRps", "RecepcionarLoteRpsResult"}},
            {"RecepcionarSincrono", {"EnviarLoteRpsSincrono", "EnviarLoteRpsSincronoResult"}},
            {"GerarNFSe", {"GerarNfse", "GerarNfseResponseResult"}},
            {"ConsultarLote", {"ConsultarLoteRps", "ConsultarLoteRpsResult"}},
            {"ConsultarNFSeRps", {"ConsultarNfsePorRps", "ConsultarNfsePorRpsResult"}},
            {"ConsultarNFSePorFaixa", {"ConsultarNfsePorFaixa", "ConsultarNfseResult"}},
            {"CancelarNFSe", {"CancelarNfse", "CancelarNfseResult"}},
            {"ConsultarNFSeServicoPrestado", {"ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResult"}},
            {"ConsultarNFSeServicoTomado", {"ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResult"}},
            {"SubstituirNFSe", {"SubstituirNfse", "SubstituirNfseResult"}}};
        const auto& [operacao, resultado] = nomes.at(o.chave);
        OperacaoDaCidade op;
        op.caminho = caminho;
        op.elemento = "tem:" + operacao;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
        op.nameSpace = tem;
        op.carregador = {"xmlEnvio", Embalagem::CDATA, ""};
        op.esquema = esquema;
        op.assinada = assinada;
        op.nameSpaceRecusado = kNameSpaceAbrasf2;
        op.elementoResposta = operacao + "Response";
        op.declaracaoResposta = "xmlns=\"" + tem + "\"";
        op.elementoResultado = resultado;
        return op;
      },
      std::move(AEsquema),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  return l;
}

// Pronim 2.02 (Lagoa Alegre/PI) on the ABRASF 2.02 model and 2.03 (Landri Sales/PI) on Pronim's
// published 2.03 schema (what the program folder links for each), municipalities the built-in table
// serves with no provider.
inline LinhaCidadeAbrasf2 LinhaPronim202() {
  return LinhaPronim("2.02", "2205557", "Lagoa Alegre", "nfse-pronim202", "/pronim202/",
                     EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"));
}
inline LinhaCidadeAbrasf2 LinhaPronim203() {
  return LinhaPronim("2.03", "2205607", "Landri Sales", "nfse-pronim203", "/pronim203/",
                     EsquemaUnicoAbrasf2("Pronim", "nfse_v2-03.xsd"));
}

// SimplISS on ABRASF 2.03 (Madeiro/PI, a municipality the built-in table serves with no provider):
// asynchronous batches and unit sends, the layout's recipe with the service namespace bound to
// "nfse" (the queries by RPS and by range as "ConsultarNfseRpsRequest" and
// "ConsultarNfseFaixaRequest"), every operation on SimplISS's published 2.03 schema, the batch and
// the unit send signed.
inline LinhaCidadeAbrasf2 LinhaSimplISS203() {
  LinhaCidadeAbrasf2 l{
      "SimplISS", "2.03", "2205854", "Madeiro", "PI", "nfse-simpliss203", "SIMPLISS", "/simpliss203/",
      {"Recepcionar", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade)(o, caminho, esquema, assinada);
        const std::string chave = o.chave;
        const std::string operacao = chave == "ConsultarNFSeRps"        ? "ConsultarNfseRps"
                                     : chave == "ConsultarNFSePorFaixa" ? "ConsultarNfseFaixa"
                                                                        : o.operacao;
        op.elemento = "nfse:" + operacao + "Request";
        op.elementoResposta = "nfse:" + operacao + "Response";
        return op;
      },
      EsquemaUnicoAbrasf2("SimplISS/v2.03", "nfse_v2.0.3.xsd"),
      [](const std::string& chave) { return chave == "Recepcionar" || chave == "GerarNFSe"; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  return l;
}

// RLZ on ABRASF 2.03 (Marcos Parente/PI, a municipality the built-in table serves with no
// provider): the layout's recipe with the service namespace bound to "nfse", reached without a
// client certificate, every operation on the ABRASF 2.03 schema, the batches signed.
inline LinhaCidadeAbrasf2 LinhaRLZ203() {
  LinhaCidadeAbrasf2 l{
      "RLZ", "2.03", "2206001", "Marcos Parente", "PI", "nfse-rlz203", "RLZ", "/rlz203/",
      OperacoesAbrasf2Completas(),
      CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade),
      EsquemaUnicoAbrasf2("abrasf-2.03", "nfse_v2-03 2016.xsd"),
      LotesAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  return l;
}

// SilTecnologia on ABRASF 2.03 (Miguel Alves/PI, a municipality the built-in table serves with no
// provider): "nfse:<operation>" (its first letter lower-case) bound to the service namespace,
// without a header, the message in CDATA in "xml", the answer in "return", both queries of services
// answered as "ConsultarNfseResposta", as SilTecnologia's layout names them (no SilTecnologia schema
// is published to say otherwise); every operation on the ABRASF 2.03 schema; the batches, the unit
// send, the cancellation and the substitution signed over the whole message (the schema has no
// signature in the queries).
inline LinhaCidadeAbrasf2 LinhaSilTecnologia203() {
  LinhaCidadeAbrasf2 l{
      "SilTecnologia", "2.03", "2206209", "Miguel Alves", "PI", "nfse-siltecnologia203", "SIL", "/siltecnologia203/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", kBaseServicoAbrasf2Cidade)(o, caminho, esquema, assinada);
        std::string operacao = o.operacao;
        operacao[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(operacao[0])));
        op.elemento = "nfse:" + operacao;
        op.elementoResposta = "nfse:" + operacao + "Response";
        op.filhoCabecalho = "";
        op.carregador = {"xml", Embalagem::CDATA, ""};
        op.elementoResultado = "return";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.03", "nfse_v2-03 2016.xsd"),
      [](const std::string& chave) {
        return chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "GerarNFSe" ||
               chave == "CancelarNFSe" || chave == "SubstituirNFSe";
      },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.respostaServicos = "ConsultarNfseResposta";
  return l;
}

// Virtual on ABRASF 2.02 (Monsenhor Gil/PI, a municipality the built-in table serves with no
// provider): the layout's recipe bound to Virtual's namespace "http://www.abrasf.org.br/", reached
// without a client certificate, the answer itself in "return", the range query's named
// "ConsultarNfsePorFaixaResposta"; every operation on the ABRASF 2.02 schema; Virtual signs nothing.
inline LinhaCidadeAbrasf2 LinhaVirtual202() {
  LinhaCidadeAbrasf2 l{
      "Virtual", "2.02", "2206407", "Monsenhor Gil", "PI", "nfse-virtual", "VIRTUAL", "/virtual/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfse", "http://www.abrasf.org.br/")(o, caminho, esquema, assinada);
        op.elementoResultado = "return";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"),
      [](const std::string&) { return false; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.respostaFaixa = "ConsultarNfsePorFaixaResposta";
  return l;
}

// Sudoeste on ABRASF 2.02 (Jerumenha/PI, a municipality the built-in table serves with no
// provider): "def:<Operation>" bound to Sudoeste's service namespace, the header in "Nfsecabecmsg"
// and the message in "Nfsedadosmsg" escaped, the answer in "<Operation>Return"; every operation on
// the ABRASF 2.02 schema; Sudoeste signs nothing.
inline LinhaCidadeAbrasf2 LinhaSudoeste202() {
  return LinhaCidadeAbrasf2{
      "Sudoeste", "2.02", "2205300", "Jerumenha", "PI", "nfse-sudoeste", "SUDOESTE", "/sudoeste/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        return OperacaoDefDaCidade(o, caminho, "http://DefaultNamespace", esquema, assinada);
      },
      EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"),
      [](const std::string&) { return false; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// AEG's city knows the issuer by the access and authorisation keys it gave it.
inline constexpr const char* kChaveAcessoAEG = "aeg-acesso-3b71";
inline constexpr const char* kChaveAutorizAEG = "aeg-autoriz-9e05";

// The answer as AEG's client reads it: its root element named "DocumentElement", without the XML
// declaration.
inline std::string ComoDocumentElement(const std::string& resposta) {
  std::string r = resposta;
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  const size_t inicio = r.find('<');
  if (inicio == std::string::npos) return r;
  const size_t fimNome = r.find_first_of(" \t\r\n/>", inicio + 1);
  const std::string nome = r.substr(inicio + 1, fimNome - inicio - 1);
  r.replace(inicio + 1, nome.size(), "DocumentElement");
  const size_t fecho = r.rfind("</" + nome + ">");
  if (fecho != std::string::npos) r.replace(fecho + 2, nome.size(), "DocumentElement");
  return r;
}

// AEG on ABRASF 2.02 (Arame/MA, a municipality the built-in table serves with no provider):
// "urn:<Operation>" declaring AEG's operations namespace itself, the message escaped in
// "nfseDadosMsg" without a header, the answer as elements in "return" under a root named
// "DocumentElement", its refusals as "Resultado" entries ("ResultadoCodigo", "ResultadoErro"). Each
// request ends with "MetodoInfo" (the issuer's access and authorisation keys, version "2.02" and the
// request's own name): the city refuses a request without it or with other keys, then checks the
// rest against the ABRASF 2.02 schema, which does not know it. AEG signs nothing and sends no client
// certificate.
inline LinhaCidadeAbrasf2 LinhaAEG202() {
  static const std::string nameSpace = "urn:uWSPortalInteg-IWSPortalInteg";
  LinhaCidadeAbrasf2 l{
      "AEG", "2.02", "2100956", "Arame", "MA", "nfse-aeg", "AEG", "/aeg/",
      OperacoesAbrasf2Completas(),
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = std::string("urn:") + o.operacao;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
        op.nameSpace = nameSpace;
        op.filhoCabecalho = "";
        op.elementoResposta = std::string("urn:") + o.operacao + "Response";
        op.declaracaoResposta = "xmlns:urn=\"" + nameSpace + "\"";
        op.elementoResultado = "return";
        op.conferirMensagem = [](std::string& paraEsquema) -> std::string {
          static const std::regex info(
              "<MetodoInfo><Seguranca><ChaveAcesso>([^<]*)</ChaveAcesso><ChaveAutorizacao>([^<]*)</ChaveAutorizacao>"
              "</Seguranca><Versao><VersaoNumero>2\\.02</VersaoNumero><VersaoMetodo>([^<]*)</VersaoMetodo></Versao>"
              "</MetodoInfo>");
          std::smatch m;
          if (!std::regex_search(paraEsquema, m, info)) return "no method info";
          if (m[1].str() != kChaveAcessoAEG || m[2].str() != kChaveAutorizAEG) return "keys refused";
          if (paraEsquema.rfind("<" + m[3].str() + " ", 0) != 0) return "method info of another request";
          paraEsquema = std::regex_replace(paraEsquema, info, "");
          return "";
        };
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.02", "nfse v2 02.xsd"),
      [](const std::string&) { return false; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.formaDaResposta = ComoDocumentElement;
  l.mensagens = [](const RespostasAbrasf2& r, const std::string& elemento,
                   const std::vector<std::pair<std::string, std::string>>& mensagens) {
    std::string lista;
    for (const auto& [codigo, texto] : mensagens)
      lista += "<Resultado><ResultadoCodigo>" + codigo + "</ResultadoCodigo><ResultadoErro>" + texto +
               "</ResultadoErro></Resultado>";
    return r.Raiz(elemento, lista);
  };
  l.semCertificado = true;
  return l;
}

// Every ABRASF 2.0x city of the group, each municipality's section of the service's table naming
// its provider, version and addresses.
inline std::vector<LinhaCidadeAbrasf2> LinhasCidadesAbrasf2D() {
  std::vector<LinhaCidadeAbrasf2> linhas = {
      LinhaISSPortoVelho200(), LinhaISSLegal203(), LinhaPRODAUB204(), LinhaSintese204(), LinhaSisPMJP202(),
      LinhaSysISS202(), LinhaSudoeste202(), LinhaSSInformatica203(),
      LinhaSaatri201(), LinhaSaatri203(), LinhaPronim202(), LinhaPronim203(),
      LinhaSimplISS203(), LinhaRLZ203(), LinhaSilTecnologia203(),
      LinhaVirtual202(), LinhaAEG202(),
  };
  for (LinhaCidadeAbrasf2& l : linhas) l.provedorNoMunicipio = true;
  return linhas;
}

}  // namespace orvo::nfse::teste
