// eReceita and Etherium against their cities on the loopback service: every operation as the city
// reads it (request element, namespace, SOAP action, header and message escaped, answer path);
// eReceita's bases switching with the environment on one provider object; Etherium 2.03's
// synchronous answer found under its renamed element and its month-first dates; Etherium 2.04's
// actions from the table's namespace and its RPS with the IBS/CBS group and "cNBS".
#include "nfse/providers/ereceita/nfse_provider_ereceita.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/etherium/nfse_provider_etherium.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ereceita {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
const std::string kNsProducao = "http://pro.ereceita.cidade.test/soap/NfseWebService";
const std::string kNsHomologacao = "http://hom.ereceita.cidade.test/soap/NfseWebService";
const std::string kAcaoProducao = "https://pro.ereceita.cidade.test/";
const std::string kAcaoHomologacao = "https://hom.ereceita.cidade.test/rpp/";
const std::string kNsEtherium204Producao = "http://pro.etherium.cidade.test/ws";
const std::string kNsEtherium204Homologacao = "http://hom.etherium.cidade.test/ws";
const std::string kTempuri = "http://tempuri.org/";

std::string Caminho(const std::string& chave) { return "/ws/" + chave; }

// How one provider's city takes an operation of the layout.
struct FormaDaCidade {
  std::string elemento;       // the request element
  std::string nameSpace;      // bound to its prefix (or the default) on the envelope
  std::string acao;           // the raw SOAP action
  std::string cabecalho;      // the header child; empty: no header
  std::string dados;          // the message child
  std::string resposta;       // the response element
  std::string resultado;      // the result element holding the answer
  std::string interno = {};   // the answer element the reply path ends in
};

class ProvedoresNaCidade : public ::testing::Test {
 protected:
  // The component on the provider and version, every operation on its own plain TLS path, the
  // table's namespaces and actions per environment; the schema AEsquema (folder, file) linked, else
  // validation off.
  void Preparar(const char* provedor, const char* versao, const char* pastaEsquema = "",
                const char* arquivoEsquema = "") {
    TabelaMunicipal t;
    t.provedor = provedor;
    t.versao = versao;
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    const bool etherium = std::string(provedor) == "Etherium";
    t.extras = {{"ProNameSpace", etherium ? kNsEtherium204Producao : kNsProducao},
                {"HomNameSpace", etherium ? kNsEtherium204Homologacao : kNsHomologacao},
                {"ProSoapAction", kAcaoProducao},
                {"HomSoapAction", kAcaoHomologacao}};
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    c.Geral().Emitente.RazSocial = "Empresa de Teste";
    if (*pastaEsquema) {
      esquema = kEsquemas / pastaEsquema / arquivoEsquema;
      LigarEsquemaUnico(pasta.path() / "esquemas", kEsquemas / pastaEsquema, arquivoEsquema);
    } else {
      Provedor().ConfigSchemas().Validar = false;
    }
  }
  // The city serving the operation in the form given, its signatures verified when `assinada`,
  // its schema checked when linked, answering `resposta` of the message.
  void Oferecer(const std::string& chave, const FormaDaCidade& f, std::function<std::string(const std::string&)> resposta,
                bool assinada = false) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = f.elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = f.nameSpace;
    op.filhoCabecalho = f.cabecalho;
    op.carregador = {f.dados, Embalagem::Escapado, ""};
    op.assinada = assinada;
    if (assinada) op.esquema = esquema;
    op.elementoResposta = f.resposta;
    op.declaracaoResposta = "xmlns=\"" + f.nameSpace + "\"";
    op.elementoResultado = f.resultado;
    cidade.Oferecer(op, {[resposta](const std::string& m) { return SemDeclaracaoXml(resposta(m)); }}, Carga::Escapada);
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
    return n;
  }
  const RecordedRequest& UltimoPedido() {
    const auto pedidos = cidade.Servico.Requests();
    if (pedidos.empty()) throw std::logic_error("nothing reached the city");
    ultimo = pedidos.back();
    return ultimo;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  fs::path esquema;
  RecordedRequest ultimo;
};

// One operation of a provider: its client method, the city's form, whether the provider offers it.
struct OperacaoDoProvedor {
  const char* chave;
  TMetodo metodo;
  FormaDaCidade forma;
  bool oferecida = true;
};

std::vector<OperacaoDoProvedor> OperacoeseReceita(const std::string& ns, const std::string& acao) {
  const auto f = [&](const char* chave, TMetodo m, const std::string& op, const std::string& resposta) {
    return OperacaoDoProvedor{chave, m,
                              {"nfs:" + op + "Request", ns, acao + op, "nfseCabecMsg", "nfseDadosMsg",
                               "nfs:" + op + "Response", "outputXML", resposta}};
  };
  std::vector<OperacaoDoProvedor> r = {
      f("Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
      f("RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
        "EnviarLoteRpsSincronoResposta"),
      f("GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"),
      f("ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
      f("ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
      f("ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
      f("CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
      f("SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
  };
  r.push_back({"ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, {}, false});
  r.push_back({"ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, {}, false});
  return r;
}

std::vector<OperacaoDoProvedor> OperacoesEtherium203() {
  const auto f = [](const char* chave, TMetodo m, const std::string& op, const std::string& resposta) {
    return OperacaoDoProvedor{chave, m,
                              {op, kTempuri, kTempuri + op, "nfseCabecMsg", "nfseDadosMsg", op + "Response",
                               op + "Result", resposta}};
  };
  return {
      f("Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
      f("RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
        "RecepcionarLoteRpsSincrono"),
      f("GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"),
      f("ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
      f("ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixa"),
      f("ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
      f("CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
      f("SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
      {"ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, {}, false},
      {"ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, {}, false},
  };
}

std::vector<OperacaoDoProvedor> OperacoesEtherium204(const std::string& ns) {
  const auto f = [&](const char* chave, TMetodo m, const std::string& op, const std::string& resposta) {
    return OperacaoDoProvedor{
        chave, m, {"ws:" + op, ns, ns + "#" + op, "", "xml", "ws:" + op + "Response", op + "Result", resposta}};
  };
  return {
      f("Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
      f("RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
        "EnviarLoteRpsSincronoResposta"),
      f("GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"),
      f("ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
      f("ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
      f("ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
      f("ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
        "ConsultarNfseServicoPrestadoResposta"),
      f("ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
        "ConsultarNfseServicoTomadoResposta"),
      f("CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
      f("SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
  };
}

struct CasoDeProvedor {
  const char* nome;
  const char* provedor;
  const char* versao;
  std::vector<OperacaoDoProvedor> operacoes;
  const char* prefixo;  // of the request element's namespace declaration ("" for the default)
};
void PrintTo(const CasoDeProvedor& c, std::ostream* os) { *os << c.nome; }

const CasoDeProvedor kCasos[] = {
    {"eReceita", "eReceita", "2.02", OperacoeseReceita(kNsHomologacao, kAcaoHomologacao), "nfs"},
    {"Etherium203", "Etherium", "2.03", OperacoesEtherium203(), ""},
    {"Etherium204", "Etherium", "2.04", OperacoesEtherium204(kNsEtherium204Homologacao), "ws"},
};

class OperacoesNaCidade : public ProvedoresNaCidade, public ::testing::WithParamInterface<CasoDeProvedor> {};

// Every operation from a fixed header and message: the request element, the envelope's
// declarations, the raw SOAP action, the message unpacked byte for byte (an "&" kept), the answer
// taken out of its path; the operations the provider does not offer refused with nothing sent.
TEST_P(OperacoesNaCidade, EachOperationAsTheCityReadsIt) {
  const CasoDeProvedor& caso = GetParam();
  Preparar(caso.provedor, caso.versao);
  for (const OperacaoDoProvedor& o : caso.operacoes)
    if (o.oferecida)
      Oferecer(o.chave, o.forma, [o](const std::string&) {
        return "<" + o.forma.interno + " xmlns=\"x\"><a>ok</a></" + o.forma.interno + ">";
      });
  const std::string cabecalho = "<c versao=\"1\">x</c>";
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (const OperacaoDoProvedor& o : caso.operacoes) {
    SCOPED_TRACE(o.chave);
    auto cliente = Provedor().InstanciarWebservice(o.metodo);
    if (!o.oferecida) {
      EXPECT_NE(orvo::testing::ExceptionMessage([&] { ChamarOperacaoAbrasf2(*cliente, o.metodo, cabecalho, mensagem); })
                    .find("não implementado para este provedor"),
                std::string::npos);
      EXPECT_TRUE(cidade.Pedidos(Caminho(o.chave)).empty());
      continue;
    }
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, o.metodo, cabecalho, mensagem);
    EXPECT_NE(resposta.find("<a>ok</a>"), std::string::npos) << resposta;
    const auto pedidos = cidade.Pedidos(Caminho(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(o.forma.acao));
    const std::string declaracao =
        std::string(*caso.prefixo ? "xmlns:" + std::string(caso.prefixo) : "xmlns") + "=\"" + o.forma.nameSpace + "\"";
    EXPECT_EQ(pedidos[0].declaracoesEnvelope,
              (std::vector<std::string>{"xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"", declaracao}));
    EXPECT_EQ(pedidos[0].elemento, o.forma.elemento);
    const auto mensagens = cidade.Mensagens(Caminho(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Provedores, OperacoesNaCidade, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoDeProvedor>& i) { return std::string(i.param.nome); });

// ---- eReceita ----------------------------------------------------------------------------------------

// One provider object sends in homologation, then in production, then in homologation again: each
// request goes with the namespace and action base of its environment, to the same paths; the
// batch signed and valid against the city's schema; the first request byte for byte.
TEST_F(ProvedoresNaCidade, eReceitaSwitchesItsBasesWithTheEnvironment) {
  Preparar("eReceita", "2.02", "eReceita", "nfse v2 02.xsd");
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    std::string ns, acao;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao, kNsHomologacao, kAcaoHomologacao},
      {dfe::TOrvoTipoAmbiente::taProducao, kNsProducao, kAcaoProducao},
      {dfe::TOrvoTipoAmbiente::taHomologacao, kNsHomologacao, kAcaoHomologacao},
  };
  TOrvoNFSeXProvider* primeiro = &Provedor();
  int lote = 0;
  for (const auto& c : casos) {
    ++lote;
    SCOPED_TRACE(lote);
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    Oferecer("Recepcionar",
             {"nfs:RecepcionarLoteRpsRequest", c.ns, c.acao + "RecepcionarLoteRps", "nfseCabecMsg",
              "nfseDadosMsg", "nfs:RecepcionarLoteRpsResponse", "outputXML"},
             [&](const std::string&) { return respostas.Recibo(std::to_string(lote), "P-" + std::to_string(lote)); },
             true);
    nfse.NotasFiscais().Clear();
    // The layout of 2.02 has no NBS code.
    NovaNota(std::to_string(40 + lote)).Servico.CodigoNBS.clear();
    nfse.Emitir(std::to_string(lote), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P-" + std::to_string(lote));
    EXPECT_EQ(&Provedor(), primeiro);
    const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
    ASSERT_EQ(pedidos.size(), static_cast<size_t>(lote));
    EXPECT_EQ(pedidos.back().soapAction, std::optional<std::string>(c.acao + "RecepcionarLoteRps"));
    EXPECT_EQ(pedidos.back().declaracoesEnvelope.back(), "xmlns:nfs=\"" + c.ns + "\"");
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string lote1 = cidade.Mensagens(Caminho("Recepcionar")).front();
  // The batch: two-decimal rate, the item code without its leading zero, signed RPS and batch.
  EXPECT_NE(lote1.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << lote1;
  EXPECT_NE(lote1.find("<ItemListaServico>1.07</ItemListaServico>"), std::string::npos) << lote1;
  EXPECT_NE(lote1.find("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps"), std::string::npos)
      << lote1;
}

// The request of a fixed header and message, byte for byte: the escaped carriers inside the
// prefixed operation element.
TEST_F(ProvedoresNaCidade, eReceitaBatchRequestByteForByte) {
  Preparar("eReceita", "2.02");
  Oferecer("Recepcionar",
           {"nfs:RecepcionarLoteRpsRequest", kNsHomologacao, kAcaoHomologacao + "RecepcionarLoteRps",
            "nfseCabecMsg", "nfseDadosMsg", "nfs:RecepcionarLoteRpsResponse", "outputXML"},
           [](const std::string&) { return std::string("<EnviarLoteRpsResposta/>"); });
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmRecepcionar);
  cliente->Recepcionar("<cabecalho versao=\"2.02\"/>", "<m>A &amp; 'B' \"C\"</m>");
  EXPECT_EQ(CorpoSoapDoPedido(UltimoPedido()),
            "<nfs:RecepcionarLoteRpsRequest><nfs:nfseCabecMsg>&lt;cabecalho versao=&quot;2.02&quot;/&gt;"
            "</nfs:nfseCabecMsg><nfs:nfseDadosMsg>&lt;m&gt;A &amp;amp; &#39;B&#39; &quot;C&quot;&lt;/m&gt;"
            "</nfs:nfseDadosMsg></nfs:RecepcionarLoteRpsRequest>");
}

// A municipality whose table gives no namespace: an envelope with the "nfs" prefix bound to
// nothing is no XML the city can read, so the send is refused before anything leaves, naming the
// key the table lacks, and reports an error instead of a receipt.
TEST_F(ProvedoresNaCidade, eReceitaWithoutTheTableNamespaceSendsNothing) {
  Preparar("eReceita", "2.02");
  Provedor().ConfigWebServices().Homologacao.NameSpace.clear();
  Oferecer("Recepcionar",
           {"nfs:RecepcionarLoteRpsRequest", kNsHomologacao, kAcaoHomologacao + "RecepcionarLoteRps",
            "nfseCabecMsg", "nfseDadosMsg", "nfs:RecepcionarLoteRpsResponse", "outputXML"},
           [](const std::string&) { return std::string("<EnviarLoteRpsResposta/>"); });
  NovaNota("7");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const auto erros = ErrosDaResposta(nfse.WebService().Emite());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_EQ(erros[0].second.rfind("Erro de Conexão: Namespace do serviço não informado: a tabela de municípios não "
                                  "tem a chave \"HomNameSpace\" do município ",
                                  0),
            0u)
      << erros[0].second;
  EXPECT_TRUE(nfse.WebService().Emite().Protocolo.empty());
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- Etherium 2.03 -----------------------------------------------------------------------------------

// The synchronous answer the city names "EnviarLoteRpsResposta" inside
// "RecepcionarLoteRpsSincronoResult" is found (renamed in its tags alone: a description naming it
// keeps its words); its month-first receipt date is read as such. The
// batch is signed and valid against the layout's 2.03 schema; the header carries the service's
// namespace.
TEST_F(ProvedoresNaCidade, Etherium203FindsTheRenamedSynchronousAnswerAndReadsMonthFirstDates) {
  Preparar("Etherium", "2.03", "abrasf-2.03", "nfse_v2-03 2016.xsd");
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  const struct {
    const char* data;
    rtl::TDateTime esperada;
  } casos[] = {
      {"08/17/2025", rtl::EncodeDate(2025, 8, 17)},
      {"12/01/2026", rtl::EncodeDate(2026, 12, 1)},
  };
  int lote = 0;
  for (const auto& c : casos) {
    ++lote;
    SCOPED_TRACE(c.data);
    Oferecer("RecepcionarSincrono",
             {"RecepcionarLoteRpsSincrono", kTempuri, kTempuri + "RecepcionarLoteRpsSincrono", "nfseCabecMsg",
              "nfseDadosMsg", "RecepcionarLoteRpsSincronoResponse", "RecepcionarLoteRpsSincronoResult"},
             [&](const std::string&) {
               std::string nfse = respostas.CompNfse("9" + std::to_string(lote), std::to_string(50 + lote),
                                                     "11222333000181");
               const std::string data = "<ns4:DataEmissao>2026-12-14T10:31:00</ns4:DataEmissao>";
               nfse.replace(nfse.find(data), data.size(), std::string("<ns4:DataEmissao>") + c.data + "</ns4:DataEmissao>");
               const std::string descricao = "Suporte A &amp; B";
               nfse.replace(nfse.find(descricao), descricao.size(), "Suporte EnviarLoteRpsResposta");
               return respostas.Raiz("EnviarLoteRpsResposta", "<NumeroLote>" + std::to_string(lote) +
                                                                  "</NumeroLote><DataRecebimento>" + c.data +
                                                                  "</DataRecebimento><Protocolo>E-" +
                                                                  std::to_string(lote) + "</Protocolo><ListaNfse>" +
                                                                  nfse + "</ListaNfse>");
             },
             true);
    nfse.NotasFiscais().Clear();
    // The layout of 2.03 has no NBS code.
    NovaNota(std::to_string(50 + lote)).Servico.CodigoNBS.clear();
    nfse.Emitir(std::to_string(lote), TmodoEnvio::meLoteSincrono, false);
    const auto& emite = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(emite), Mensagens{});
    EXPECT_EQ(emite.Protocolo, "E-" + std::to_string(lote));
    EXPECT_EQ(emite.NumeroNota, "9" + std::to_string(lote));
    EXPECT_EQ(emite.Data, c.esperada);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find(">Suporte EnviarLoteRpsResposta<"), std::string::npos)
        << nfse.NotasFiscais().Items(0)->XmlNfse();
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  std::string motivo;
  const std::string cabecalho = orvo::testing::DesempacotarCabecalho(UltimoPedido(), "nfseCabecMsg",
                                                                     Embalagem::Escapado, motivo);
  EXPECT_NE(cabecalho.find("xmlns=\"" + kTempuri + "\""), std::string::npos) << cabecalho;
}

// ---- Etherium 2.04 -----------------------------------------------------------------------------------

// The batch goes to the table's namespace of the environment with the action "#RecepcionarLoteRps";
// the RPS closes its declaration with the IBS/CBS group and its service with "cNBS" after the items,
// never "CodigoNbs"; the issuer in "Prestador", the taker as "TomadorServico".
TEST_F(ProvedoresNaCidade, Etherium204SendsToTheTableNamespaceWithTheTaxReformGroups) {
  Preparar("Etherium", "2.04");
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    std::string ns;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao, kNsEtherium204Homologacao},
      {dfe::TOrvoTipoAmbiente::taProducao, kNsEtherium204Producao},
  };
  int lote = 0;
  for (const auto& c : casos) {
    ++lote;
    SCOPED_TRACE(c.ns);
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    Oferecer("Recepcionar",
             {"ws:RecepcionarLoteRps", c.ns, c.ns + "#RecepcionarLoteRps", "", "xml", "ws:RecepcionarLoteRpsResponse",
              "RecepcionarLoteRpsResult"},
             [&](const std::string&) {
               return std::string("<EnviarLoteRpsResposta xmlns=\"") + kNsAbrasf2 + "\"><NumeroLote>" +
                      std::to_string(lote) + "</NumeroLote><Protocolo>W-" + std::to_string(lote) +
                      "</Protocolo></EnviarLoteRpsResposta>";
             },
             true);
    nfse.NotasFiscais().Clear();
    NovaNota(std::to_string(60 + lote));
    nfse.Emitir(std::to_string(lote), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(nfse.WebService().Emite().Protocolo, "W-" + std::to_string(lote));
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string lote1 = cidade.Mensagens(Caminho("Recepcionar")).front();
  EXPECT_NE(lote1.find("<NumeroProcesso>123/2026</NumeroProcesso><cNBS>115021000</cNBS></Servico>"), std::string::npos)
      << lote1;
  EXPECT_EQ(lote1.find("CodigoNbs"), std::string::npos) << lote1;
  EXPECT_NE(lote1.find("</IBSCBS></InfDeclaracaoPrestacaoServico>"), std::string::npos) << lote1;
  EXPECT_NE(lote1.find("<Prestador><CpfCnpj>"), std::string::npos) << lote1;
  EXPECT_NE(lote1.find("<TomadorServico>"), std::string::npos) << lote1;
  EXPECT_NE(lote1.find("<DataEmissao>2026-12-14</DataEmissao>"), std::string::npos) << lote1;
}

// The provider manager: eReceita at every version; Etherium only at 2.03 and 2.04.
TEST(ProvedoresEReceitaEtherium, TheManagerGivesTheClassOfEachVersion) {
  ConferirProvedorEmTodasAsVersoes<TOrvoNFSeProvidereReceita202>(TnfseProvedor::proeReceita);
  const struct {
    TVersaoNFSe versao;
    const char* classe;
  } casos[] = {
      {TVersaoNFSe::ve203, "Etherium203"},
      {TVersaoNFSe::ve204, "Etherium204"},
      {TVersaoNFSe::ve202, ""},
      {TVersaoNFSe::ve200, ""},
  };
  for (const auto& c : casos) {
    TOrvoNFSeX nfse;
    nfse.SetProvedor(TnfseProvedor::proEtherium, c.versao);
    const std::string classe = std::dynamic_pointer_cast<TOrvoNFSeProviderEtherium203>(nfse.Provider())
                                   ? "Etherium203"
                               : std::dynamic_pointer_cast<TOrvoNFSeProviderEtherium204>(nfse.Provider())
                                   ? "Etherium204"
                                   : "";
    EXPECT_EQ(classe, c.classe) << static_cast<int>(c.versao);
    if (!*c.classe) {
      EXPECT_EQ(nfse.Provider(), nullptr);
    }
  }
}

}  // namespace ereceita
}  // namespace
}  // namespace orvo::nfse::teste
