// nfse/providers/cidades_abrasf2_linhas_test_support.h — the rows of the ABRASF 2.0x cities of the
// local homologation service (nfse/providers/cidade_abrasf2_generica_test_support.h): for each
// provider-version, the municipality the built-in table gives it, its path on the shared loopback
// server, the carrier its client writes and reads, and the published schema its requests are
// checked against (the same file the program folder links for the component).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/util_strings.h"
#include "nfse/providers/cidade_abrasf2_generica_test_support.h"
#include "nfse/providers/cidades_abrasf1_linhas_test_support.h"  // ABRASF 1.00 cities: SH3's row
#include "nfse/providers/cidades_abrasf2_linhas_a_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_b_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_c_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_d_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_e_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_f_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_g_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_se_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_h_test_support.h"
#include "nfse/providers/cidades_abrasf2_receitas_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

// ---- The rows ------------------------------------------------------------------------------------------

// Giss (Jundiai/SP, ABRASF 2.04 with the tax-reform groups): the layout's own carrier, every
// operation on its own schema of Giss's tree, every one signed but the query of services taken
// (its schema has no signature); the answers
// each in the namespace of its own schema.
inline LinhaCidadeAbrasf2 LinhaGiss() {
  static const std::string base = "http://www.giss.com.br";
  return LinhaCidadeAbrasf2{
      "Giss", "2.04", "3525904", "Jundiai", "SP", "nfse-giss", "GISS", "/giss/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      OperacaoAbrasf2DaCidade,
      [](const std::string& chave) {
        static const std::map<std::string, std::string> esquemas = {
            {"Recepcionar", "enviar-lote-rps-envio-v2_04.xsd"},
            {"RecepcionarSincrono", "enviar-lote-rps-sincrono-envio-v2_04.xsd"},
            {"GerarNFSe", "gerar-nfse-envio-v2_04.xsd"},
            {"ConsultarLote", "consultar-lote-rps-envio-v2_04.xsd"},
            {"ConsultarNFSeRps", "consultar-nfse-rps-envio-v2_04.xsd"},
            {"ConsultarNFSePorFaixa", "consultar-nfse-faixa-envio-v2_04.xsd"},
            {"CancelarNFSe", "cancelar-nfse-envio-v2_04.xsd"},
            {"ConsultarNFSeServicoPrestado", "consultar-nfse-servico-prestado-envio-v2_04.xsd"},
            {"ConsultarNFSeServicoTomado", "consultar-nfse-servico-tomado-envio-v2_04.xsd"}};
        // The substitution's schema is the one of Giss's own tree (the other tree's has no root for it).
        if (chave == "SubstituirNFSe") return EsquemasDeProvedoresNFSe() / "Giss" / "substituir-nfse-envio-v2_04.xsd";
        return EsquemasDeProvedoresNFSe() / "Giss" / "alt-sped-nfse-giss" / esquemas.at(chave);
      },
      [](const std::string& chave) { return chave != "ConsultarNFSeServicoTomado"; },
      RespostasAbrasf2{[](const std::string& elemento) {
                         static const std::map<std::string, std::string> arquivos = {
                             {"EnviarLoteRpsResposta", "enviar-lote-rps-resposta-v2_04.xsd"},
                             {"EnviarLoteRpsSincronoResposta", "enviar-lote-rps-sincrono-resposta-v2_04.xsd"},
                             {"GerarNfseResposta", "gerar-nfse-resposta-v2_04.xsd"},
                             {"ConsultarLoteRpsResposta", "consultar-lote-rps-resposta-v2_04.xsd"},
                             {"ConsultarNfseRpsResposta", "consultar-nfse-rps-resposta-v2_04.xsd"},
                             {"ConsultarNfseFaixaResposta", "consultar-nfse-faixa-resposta-v2_04.xsd"},
                             {"CancelarNfseResposta", "cancelar-nfse-resposta-v2_04.xsd"},
                             {"SubstituirNfseResposta", "substituir-nfse-resposta-v2_04.xsd"},
                             {"ConsultarNfseServicoPrestadoResposta", "consultar-nfse-servico-prestado-resposta-v2_04.xsd"},
                             {"ConsultarNfseServicoTomadoResposta", "consultar-nfse-servico-tomado-resposta-v2_04.xsd"}};
                         return base + "/" + arquivos.at(elemento);
                       },
                       base + "/tipos-v2_04.xsd"},
  };
}

// DBSeller on ABRASF 2.04 (Alegria/RS, which the built-in table serves with no provider; no
// municipality of the table is on DBSeller 2.04): GISS 2.04's messages, DBSeller's published ones,
// each operation on its GISS schema and answered in GISS's namespaces as Giss's city does; DBSeller's
// client ("e:<Operation>" bound on the envelope to the namespace the table gives, no header, an empty
// SOAP action, the message escaped in "xml", the answer escaped in "return"), which offers the
// asynchronous batch alone, its queries by protocol, by RPS and by range, and the cancellation (the
// queries of services provided and taken and the substitution below, as Giss's city).
inline constexpr const char* kNameSpaceDBSeller204 = "http://nfse.dbseller.sefaz-teste.local/webservice/index";
inline LinhaCidadeAbrasf2 LinhaDBSeller204() {
  LinhaCidadeAbrasf2 l = LinhaGiss();
  l.provedor = "DBSeller";
  l.codigoIBGE = "4300455";
  l.nome = "Alegria";
  l.uf = "RS";
  l.registros = "nfse-dbseller204";
  l.codigo = "DBSELLER";
  l.caminho = "/dbseller204/";
  l.operacoes = {"Recepcionar", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"};
  l.carregador = [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
    static const std::map<std::string, std::string> nomes = {
        {"Recepcionar", "RecepcionarLoteRps"},     {"ConsultarLote", "ConsultarLoteRps"},
        {"ConsultarNFSeRps", "ConsultarNfsePorRps"}, {"ConsultarNFSePorFaixa", "ConsultarNfsePorFaixa"},
        {"CancelarNFSe", "CancelarNfse"},          {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado"},
        {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado"}, {"SubstituirNFSe", "SubstituirNfse"}};
    const std::string nome = "e:" + nomes.at(o.chave);
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
    op.elemento = nome;
    op.nameSpace = kNameSpaceDBSeller204;
    op.filhoCabecalho = "";
    op.carregador = {"xml", Embalagem::Escapado, ""};
    // DBSeller's client sends an empty SOAP action.
    op.conferencias = {[](const RecordedRequest& r) {
      return orvo::testing::LerPedido(r).soapAction == std::optional<std::string>("") ? std::string()
                                                                                      : "a SOAP action that is not empty";
    }};
    op.elementoResposta = nome + "Response";
    op.declaracaoResposta = std::string("xmlns:e=\"") + kNameSpaceDBSeller204 + "\"";
    op.elementoResultado = "return";
    return op;
  };
  l.extras = {{"HomNameSpace", kNameSpaceDBSeller204}, {"ProNameSpace", kNameSpaceDBSeller204}};
  l.provedorNoMunicipio = l.noMunicipio = true;
  return l;
}

// ISSNet on ABRASF 2.04 (Campo Grande/MS, ISSNet's own homologation city): "nfse:<Operation>"
// with the header and the message as plain elements, the answer inline, the substitution's as
// ISSNet's service gives it, the answer's content right in "SubstituirNfseResult" (the typed result
// of its operation, as ISSNet's layout reads it); only the cancellation's signature verified and
// only cancellations of the city itself taken.
//
// The RPS signatures are not verified: ISSNet's layout signs each RPS without naming its Id (the
// "ID" attribute it looks for is absent), so the reference is URI="", the RPS as a document by
// itself, which cannot verify once the RPS sits inside its batch.
inline LinhaCidadeAbrasf2 LinhaISSNet204() {
  LinhaCidadeAbrasf2 l{
      "ISSNet", "2.04", "5002704", "Campo Grande", "MS", "nfse-issnet", "ISSNET", "/issnet/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op;
        op.caminho = caminho;
        op.elemento = std::string("nfse:") + o.operacao;
        op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
        op.nameSpace = kBaseServicoAbrasf2Cidade;
        op.filhoCabecalho = "nfseCabecMsg";
        op.carregador = {"nfseDadosMsg", Embalagem::Elementos, ""};
        op.esquema = esquema;
        op.assinada = assinada;
        op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
        op.declaracaoResposta = std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2Cidade + "\"";
        op.elementoResultado = "";
        return op;
      },
      EsquemaUnicoAbrasf2("ISSNet", "nfse_v2-04.xsd"),
      [](const std::string& chave) { return chave == "CancelarNFSe"; },
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.municipioErrado = "E80";
  // The city keeps a text's line break (ISSNet's "\\s\\n") as a line break and writes it back as
  // references, a carriage return and a line feed.
  l.formaDaResposta = [](const std::string& resposta) {
    return foundation::SubstituirTextoRapido(resposta, "\\s\\n", "&#13;&#10;");
  };
  l.respostaDaOperacao = [](const std::string& chave, const std::string& resposta) {
    const std::string semDeclaracao = SemDeclaracaoXml(resposta);
    return chave == "SubstituirNFSe" ? RenomearTags(semDeclaracao, "SubstituirNfseResposta", "SubstituirNfseResult")
                                     : semDeclaracao;
  };
  return l;
}

// Prodata on ABRASF 2.01 (Catalao/GO): the layout's recipe under its own prefix "ser" and service
// namespace, every operation on the ABRASF 2.01 schema, the sends and the cancellation signed; its
// range query answered as "ConsultarNfsePorFaixaResposta".
inline LinhaCidadeAbrasf2 LinhaProdata201() {
  LinhaCidadeAbrasf2 l{
      "Prodata", "2.01", "5205109", "Catalao", "GO", "nfse-prodata", "PRODATA", "/prodata/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      CarregadorComPrefixo("ser", "http://services.nfse.prodata.com.br"),
      EsquemaUnicoAbrasf2("abrasf-2.01", "nfse v2 01.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.respostaFaixa = "ConsultarNfsePorFaixaResposta";
  return l;
}

// Tiplan on ABRASF 2.03 (Angra dos Reis/RJ): the layout's recipe with the service namespace
// written with its final slash, every operation on Tiplan's 2.03 schema, the batch, the unit send
// and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaTiplan203() {
  return LinhaCidadeAbrasf2{
      "Tiplan", "2.03", "3300100", "Angra dos Reis", "RJ", "nfse-tiplan", "TIPLAN", "/tiplan/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      CarregadorComPrefixo("nfse", std::string(kBaseServicoAbrasf2Cidade) + "/"),
      EsquemaUnicoAbrasf2("Tiplan", "nfse_v2-03.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// WebISS on ABRASF 2.02 (Vilhena/RO): the layout's own carrier, the three sends with header and
// message in CDATA and every other operation escaped, every operation on WebISS's 2.02 schema, the
// sends and the cancellation signed.
inline LinhaCidadeAbrasf2 LinhaWebISS202() {
  return LinhaCidadeAbrasf2{
      "WebISS", "2.02", "1100304", "Vilhena", "RO", "nfse-webiss", "WEBISS", "/webiss/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        const std::string chave = o.chave;
        if (chave == "Recepcionar" || chave == "RecepcionarSincrono" || chave == "GerarNFSe")
          op.carregador.embalagem = Embalagem::CDATA;
        return op;
      },
      EsquemaUnicoAbrasf2("WebISS", "nfse_v2_02.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
}

// MegaSoft on ABRASF 2.00 (Mairipotaba/GO): one note per request, the layout's recipe under its own
// prefix "ws" and service namespace, the unit send and the query by RPS on MegaSoft's schema, the
// unit send signed; the answers in MegaSoft's namespace.
inline LinhaCidadeAbrasf2 LinhaMegaSoft200() {
  return LinhaCidadeAbrasf2{
      "MegaSoft", "2.00", "5212600", "Mairipotaba", "GO", "nfse-megasoft", "MEGASOFT", "/megasoft/",
      {"GerarNFSe", "ConsultarNFSeRps"},
      CarregadorComPrefixo("ws", "http://ws.megasoftarrecadanet.com.br"),
      EsquemaUnicoAbrasf2("MegaSoft", "nfse_v01.xsd"),
      [](const std::string& chave) { return chave == "GerarNFSe"; },
      RespostasNoNameSpace("http://megasoftarrecadanet.com.br/xsd/nfse_v01.xsd"),
  };
}

// Libre on ABRASF 2.04 (Sete Lagoas/MG): asynchronous batches only, "nfse:<Operation>" bound to the
// service namespace of the municipality table, no header, the message escaped in "xml", an empty
// SOAP action, the answer inline in "return"; every operation on the ABRASF 2.04 schema, the batch
// and the cancellation signed; the answers in Libre's namespace.
inline LinhaCidadeAbrasf2 LinhaLibre204() {
  static const std::string nameSpace = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
  LinhaCidadeAbrasf2 l{
      "Libre", "2.04", "3167202", "Sete Lagoas", "MG", "nfse-libre", "LIBRE", "/libre/",
      {"Recepcionar", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa", "CancelarNFSe"},
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = OperacaoAbrasf2DaCidade(o, caminho, esquema, assinada);
        op.elemento = std::string("nfse:") + o.operacao;
        op.nameSpace = nameSpace;
        op.filhoCabecalho = "";
        op.carregador = {"xml", Embalagem::Escapado, ""};
        op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
        op.declaracaoResposta = "xmlns:nfse=\"" + nameSpace + "\"";
        op.elementoResultado = "return";
        return op;
      },
      EsquemaUnicoAbrasf2("abrasf-2.04", "nfse_v2-04.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(nameSpace),
  };
  l.carga = Carga::Inline;
  l.respostaSemDeclaracao = true;
  l.extras = {{"HomNameSpace", nameSpace}, {"ProNameSpace", nameSpace}};
  return l;
}

// eReceita on ABRASF 2.02 (Itamogi/MG): the layout's recipe under the prefix "nfs" bound to the
// service namespace of the municipality table (its SOAP action base there too), every operation on
// eReceita's 2.02 schema, the sends and the cancellation signed; reached without a client
// certificate, as eReceita's client sends none.
inline LinhaCidadeAbrasf2 LinhaeReceita202() {
  static const std::string nameSpace = "http://www.ereceita.net.br/nfse";
  LinhaCidadeAbrasf2 l{
      "eReceita", "2.02", "3132909", "Itamogi", "MG", "nfse-ereceita", "ERECEITA", "/ereceita/",
      {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa",
       "CancelarNFSe"},
      // Its range query is the operation "ConsultarNfseFaixa" ("nfs:ConsultarNfseFaixaRequest").
      [](const OperacaoAbrasf2& o, const std::string& caminho, const fs::path& esquema, bool assinada) {
        OperacaoDaCidade op = CarregadorComPrefixo("nfs", nameSpace)(o, caminho, esquema, assinada);
        if (std::string_view(o.chave) == "ConsultarNFSePorFaixa") {
          op.elemento = "nfs:ConsultarNfseFaixaRequest";
          op.elementoResposta = "nfs:ConsultarNfseFaixaResponse";
        }
        return op;
      },
      EsquemaUnicoAbrasf2("eReceita", "nfse v2 02.xsd"),
      EnvioECancelamentoAssinados,
      RespostasNoNameSpace(kNameSpaceAbrasf2),
  };
  l.semCertificado = true;
  l.extras = {{"HomNameSpace", nameSpace}, {"ProNameSpace", nameSpace},
              {"HomSoapAction", nameSpace + "/"}, {"ProSoapAction", nameSpace + "/"}};
  return l;
}

// Every ABRASF 2.0x city of the service: the rows above, then each group's rows.
// The cities that also substitute a note and answer the queries of the services provided and
// taken, by "<provider> <version>": the operations each offers besides its row's, as its provider's
// service does (a city whose carrier names each operation of its own names these too, in its
// row). Left out (for now): SSInformatica's services taken (its login is the asking party's CNPJ,
// which the city knows of the issuer alone); iiBrasil 2.04 (its published schema, which its city
// checks, has the batches alone).
inline const std::map<std::string, std::vector<std::string>>& OperacoesAlemDasDaLinha() {
  static const std::vector<std::string> kTodas = {"ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado",
                                                  "SubstituirNFSe"};
  static const std::vector<std::string> kConsultas = {"ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado"};
  static const std::map<std::string, std::vector<std::string>> operacoes = {
      {"Actcon 2.01", kTodas},
      {"Actcon 2.02", kTodas},
      {"ADPM 2.03", kTodas},
      {"AEG 2.02", kTodas},
      {"Asten 2.02", kTodas},
      {"Betha 2.02", kTodas},
      {"DeISS 2.03", kTodas},
      {"EL 2.04", kTodas},
      {"Elmar 2.02", kTodas},
      {"Etherium 2.04", kTodas},
      {"Fiorilli 2.00", kTodas},
      {"Fisco 2.03", kTodas},
      {"Futurize 2.02", kTodas},
      {"GestaoISS 2.02", kTodas},
      {"Giss 2.04", kTodas},
      {"GovDigital 2.00", kTodas},
      {"GovDigital 2.01", kTodas},
      {"ISSCamacari 2.01", kTodas},
      {"ISSe 2.01", kTodas},
      {"ISSLegal 2.03", kTodas},
      {"ISSPortoVelho 2.00", kTodas},
      {"ISSVitoria 2.00", kTodas},
      {"Libre 2.04", kTodas},
      {"Link3 1.00", kTodas},
      {"ModernizacaoPublica 2.02", kTodas},
      {"NEAInformatica 2.00", kTodas},
      {"Prodata 2.01", kTodas},
      {"PRODAUB 2.04", kTodas},
      {"RLZ 2.03", kTodas},
      {"Saatri 2.01", kTodas},
      {"Saatri 2.03", kTodas},
      {"SH3 2.00", kTodas},
      {"SiapNet 2.00", kTodas},
      {"SigCorp 2.03", kTodas},
      {"SigCorp 2.04", kTodas},
      {"SimplISS 2.03", kTodas},
      {"SilTecnologia 2.03", kTodas},
      {"SisPMJP 2.02", kTodas},
      {"SmarAPD 2.03", kTodas},
      {"SmarAPD 2.04", kTodas},
      {"Sudoeste 2.02", kTodas},
      {"Tiplan 2.03", kTodas},
      {"Tributus 2.04", kTodas},
      {"VersaTecnologia 2.00", kTodas},
      {"VersaTecnologia 2.01", kTodas},
      {"VersaTecnologia 2.02", kTodas},
      {"VersaTecnologia 2.04", kTodas},
      {"Virtual 2.02", kTodas},
      {"WebISS 2.02", kTodas},
      {"Adm 2.01", kTodas},
      {"ISSNet 2.04", kTodas},
      {"SSInformatica 2.03", {"ConsultarNFSeServicoPrestado", "SubstituirNFSe"}},
      {"eReceita 2.02", {"SubstituirNFSe"}},
      // The cities whose carriers name each operation of their own.
      {"Coplan 2.01", kTodas},
      {"Abaco 2.04", kTodas},
      {"EloTech 2.03", kTodas},
      {"SystemPro 2.01", {"SubstituirNFSe"}},  // SystemPro's service has no services queries
      {"Isaneto 2.03", kTodas},
      {"Sintese 2.04", kTodas},
      {"SysISS 2.02", kTodas},
      {"Pronim 2.02", kTodas},
      {"Pronim 2.03", kTodas},
      {"DSF 2.00", kTodas},
      {"DSF 2.03", kTodas},
      {"ISSDSF 2.03", kTodas},
      {"ISSCampinas 2.03", kTodas},
      {"Infisc 2.01", kTodas},
      {"Infisc 2.03", kTodas},
      {"PublicSoft 2.03", kTodas},
      {"Citta 2.03", kTodas},
      {"fintelISS 2.00", kTodas},
      {"fintelISS 2.02", kTodas},
      {"DBSeller 2.04", kTodas},
      {"fintelISS 2.04", kTodas},
      {"Etherium 2.03", {"SubstituirNFSe"}},
  };
  return operacoes;
}

inline const std::vector<LinhaCidadeAbrasf2>& LinhasCidadesAbrasf2() {
  static const std::vector<LinhaCidadeAbrasf2> linhas = [] {
    std::vector<LinhaCidadeAbrasf2> l = {
        LinhaGiss(),
        LinhaDBSeller204(),
        LinhaISSNet204(),
        LinhaProdata201(),
        LinhaTiplan203(),
        LinhaWebISS202(),
        LinhaMegaSoft200(),
        LinhaLibre204(),
        LinhaeReceita202(),
        LinhaSH3(),  // ABRASF 1.00 cities (group "ABRASF 1.00"): SH3's class is on ABRASF 2.00
    };
    const auto grupo = [&l](const std::vector<LinhaCidadeAbrasf2>& linhas) {
      l.insert(l.end(), linhas.begin(), linhas.end());
    };
    grupo(LinhasCidadesAbrasf2A());  // ABRASF 2.0x A cities
    grupo(LinhasCidadesAbrasf2B());  // ABRASF 2.0x B cities
    grupo(LinhasCidadesAbrasf2C());  // ABRASF 2.0x C cities
    grupo(LinhasCidadesAbrasf2D());  // ABRASF 2.0x D cities
    grupo(LinhasCidadesAbrasf2E());  // ABRASF 2.0x E cities
    grupo(LinhasCidadesAbrasf2F());  // ABRASF 2.0x F cities
    grupo(LinhasCidadesAbrasf2G());  // ABRASF 2.0x G cities
    grupo(LinhasCidadesAbrasf2SE());  // ABRASF 2.0x cities of Sergipe
    grupo(LinhasCidadesAbrasf2H());  // ABRASF 2.0x cities of schemas published for one municipality
    for (LinhaCidadeAbrasf2& linha : l)
      if (const auto a = OperacoesAlemDasDaLinha().find(std::string(linha.provedor) + " " + linha.versao);
          a != OperacoesAlemDasDaLinha().end())
        linha.operacoes.insert(linha.operacoes.end(), a->second.begin(), a->second.end());
    return l;
  }();
  return linhas;
}

}  // namespace orvo::nfse::teste
