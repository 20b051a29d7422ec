// The Giss provider against a Giss city on the loopback service, the component reading the
// municipality table that names it: the envelopes of its ten operations, the batch, the unit send,
// the queries, the cancellation and the substitution (each message checked against Giss's schemas
// with the tax-reform groups and every signature verified by the city), the prefixes each request
// takes, the replies a broken service gives, the missing addresses; the writer's and the reader's
// own groups; the provider's place in the provider table.
#include "nfse/providers/giss/nfse_provider_giss.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/giss/nfse_r_giss.h"
#include "nfse/providers/giss/nfse_w_giss.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace giss {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Giss offers.
const std::string kBase = "http://www.giss.com.br";
const std::string kTipos = kBase + "/tipos-v2_04.xsd";
const fs::path kEsquemasGiss = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Giss";
// The schemas with the tax-reform groups; their substitution schema declares another namespace
// than its message's, so the substitution is checked against the plain ones.
const fs::path kEsquemas = kEsquemasGiss / "alt-sped-nfse-giss";
const std::string kCnpj = "11222333000181";

// Each operation's message schema.
const std::map<std::string, std::string> kEsquemaDaOperacao = {
    {"Recepcionar", "enviar-lote-rps-envio-v2_04.xsd"},
    {"RecepcionarSincrono", "enviar-lote-rps-sincrono-envio-v2_04.xsd"},
    {"GerarNFSe", "gerar-nfse-envio-v2_04.xsd"},
    {"ConsultarLote", "consultar-lote-rps-envio-v2_04.xsd"},
    {"ConsultarNFSePorFaixa", "consultar-nfse-faixa-envio-v2_04.xsd"},
    {"ConsultarNFSeRps", "consultar-nfse-rps-envio-v2_04.xsd"},
    {"ConsultarNFSeServicoPrestado", "consultar-nfse-servico-prestado-envio-v2_04.xsd"},
    {"ConsultarNFSeServicoTomado", "consultar-nfse-servico-tomado-envio-v2_04.xsd"},
    {"CancelarNFSe", "cancelar-nfse-envio-v2_04.xsd"},
    {"SubstituirNFSe", "substituir-nfse-envio-v2_04.xsd"},
};

// The namespaces of the answers.
const std::map<std::string, std::string> kArquivoDaResposta = {
    {"EnviarLoteRpsResposta", "enviar-lote-rps-resposta-v2_04.xsd"},
    {"EnviarLoteRpsSincronoResposta", "enviar-lote-rps-sincrono-resposta-v2_04.xsd"},
    {"GerarNfseResposta", "gerar-nfse-resposta-v2_04.xsd"},
    {"ConsultarLoteRpsResposta", "consultar-lote-rps-resposta-v2_04.xsd"},
    {"ConsultarNfseFaixaResposta", "consultar-nfse-faixa-resposta-v2_04.xsd"},
    {"ConsultarNfseRpsResposta", "consultar-nfse-rps-resposta-v2_04.xsd"},
    {"CancelarNfseResposta", "cancelar-nfse-reposta-v2_04.xsd"},
    {"SubstituirNfseResposta", "substituir-nfse-resposta-v2_04.xsd"},
    {"ConsultarNfseServicoTomadoResposta", "consultar-nfse-servico-tomado-resposta-v2_04.xsd"},
};
const RespostasAbrasf2 kRespostas{
    [](const std::string& elemento) { return kBase + "/" + kArquivoDaResposta.at(elemento); }, kTipos};

std::string Caminho(const std::string& chave) { return "/ws/nfse/" + chave; }

// A fully filled note with its own RPS number, of Giss's layout.
void PreencherNotaGiss(TNFSe& n, const std::string& rps) {
  PreencherNotaAbrasf2(n);
  n.IdentificacaoRps.Numero = rps;
  n.RpsSubstituido = TIdentificacaoRps{};
  n.Tomador.RazaoSocial = "A & B Consultoria";
}

// The message without its signatures.
std::string SemAssinaturas(const std::string& xml) {
  return std::regex_replace(xml, std::regex("<Signature[\\s\\S]*?</Signature>"), "");
}

size_t Contar(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

class GissNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of São Paulo served by Giss, in homologation, on the table naming the
  // city (every operation on its own path; without `comEnderecos`, none at all).
  void Preparar(bool comEnderecos = true, dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                const std::string& versao = "2.04") {
    TabelaMunicipal t;
    t.provedor = "Giss";
    t.versao = versao;
    if (comEnderecos)
      for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
        t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
        t.producao[o.chave] = cidade.Url(Caminho(o.chave));
      }
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(kEsquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, AAmbiente);
  }
  TOrvoNFSeProviderGiss204& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderGiss204*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Giss provider");
    return *p;
  }
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    const fs::path& pasta = chave == "SubstituirNFSe" ? kEsquemasGiss : kEsquemas;
    cidade.Oferecer(OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave(chave), Caminho(chave),
                                            pasta / kEsquemaDaOperacao.at(chave), true),
                    std::move(respostas));
  }
  void NovaNota(const std::string& rps) { PreencherNotaGiss(nfse.NotasFiscais().New()->NFSe(), rps); }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  static Mensagens Alertas(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Alertas) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  // The cancellation of NFS-e 601 (the data's municipality is not the configured one).
  TInfCancelamento Cancelamento(const std::string& numero = "601") {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3304557;
    return inf;
  }
  // The Pedido of a cancellation message.
  static std::string Pedido(const std::string& m) {
    const size_t a = m.find("<ns3:Pedido"), b = m.find("</ns3:Pedido>");
    return a == std::string::npos || b == std::string::npos ? "" : m.substr(a, b + 13 - a);
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The envelopes --------------------------------------------------------------------------------------

// Each operation's envelope from a fixed header and message: "xmlns:nfse" on the envelope, the
// request element holding the header and the message fully escaped, the SOAP action the service
// base + "/" + the operation; the answer taken out of "outputXML". A taker "A & B" arrives whole
// after the city's one decoding.
TEST_F(GissNaPrefeitura, EachOperationsEnvelopeAsTheCityReadsIt) {
  Preparar();
  static_assert(std::size(kMetodosAbrasf2) == std::size(kOperacoesAbrasf2));
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    SCOPED_TRACE(o.chave);
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(Caminho(o.chave),
                        orvo::testing::RespostaCrua(
                            "text/xml", orvo::testing::RespostaSoap(11, std::string("nfse:") + o.operacao + "Response",
                                                                    "xmlns:nfse=\"http://nfse.abrasf.org.br\"",
                                                                    "outputXML",
                                                                    std::string("<") + o.resposta + " xmlns=\"x\"><a>ok</a></" +
                                                                        o.resposta + ">",
                                                                    Carga::Escapada)));
    TOrvoNFSeXWebserviceGiss204 cliente(nfse, kMetodosAbrasf2[i], cidade.Url(Caminho(o.chave)), "POST", "text/xml");
    const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
    const std::string cabecalho = "<c/>";
    const std::string resposta = ChamarOperacaoAbrasf2(cliente, kMetodosAbrasf2[i], cabecalho, mensagem);
    EXPECT_EQ(resposta, std::string("<") + o.resposta + " xmlns=\"x\"><a>ok</a></" + o.resposta + ">");
    const std::string esperado =
        std::string("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                    "xmlns:nfse=\"http://nfse.abrasf.org.br\"><soapenv:Header/><soapenv:Body><nfse:") +
        o.operacao + "Request><nfseCabecMsg>&lt;c/&gt;</nfseCabecMsg><nfseDadosMsg>&lt;m q=&quot;x&quot;&gt;A " +
        "&amp;amp; B&lt;/m&gt;</nfseDadosMsg></nfse:" + o.operacao + "Request></soapenv:Body></soapenv:Envelope>";
    const auto pedidos = cidade.Servico.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, esperado);
    const auto g = orvo::testing::LerPedido(pedidos[0]);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(std::string("http://nfse.abrasf.org.br/") + o.operacao));
    EXPECT_EQ(g.contentType, "text/xml");
    EXPECT_FALSE(g.sujeitoCertificado.empty());
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedidos[0], {"nfseDadosMsg", Embalagem::Escapado, ""}, motivo), mensagem);
    EXPECT_EQ(motivo, "");
  }
}

// Operations outside the table are the base's refusals.
TEST_F(GissNaPrefeitura, OperationsOutsideTheTableAreRefused) {
  Preparar();
  TOrvoNFSeXWebserviceGiss204 cliente(nfse, TMetodo::tmConsultarSituacao, cidade.Url("/x"), "POST", "text/xml");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente.ConsultarSituacao("<c/>", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- Emission ----------------------------------------------------------------------------------------------

// An asynchronous batch of two RPS: the action, the escaped Giss header, the batch with its four
// groups declaring the types namespace, valid, its two RPS and the batch signed; the protocol of
// the city reaches the response.
TEST_F(GissNaPrefeitura, AnAsynchronousBatchOfTwoRps) {
  Preparar();
  Oferecer("Recepcionar", {[](const std::string&) { return kRespostas.Recibo("7", "PROT-4455"); }});
  NovaNota("42");
  NovaNota("43");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PROT-4455");

  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://nfse.abrasf.org.br/RecepcionarLoteRps"));
  std::vector<orvo::testing::RecordedRequest> brutos;
  for (const auto& pedido : cidade.Servico.Requests())
    if (pedido.Path() == Caminho("Recepcionar")) brutos.push_back(pedido);
  ASSERT_EQ(brutos.size(), 1u);
  EXPECT_NE(brutos[0].body.find("<nfseCabecMsg>&lt;cabecalho versao=&quot;2.04&quot; xmlns=&quot;" + kBase +
                                "/cabecalho-v2_04.xsd&quot;&gt;&lt;versaoDados&gt;2.04&lt;/versaoDados&gt;&lt;/"
                                "cabecalho&gt;</nfseCabecMsg>"),
            std::string::npos)
      << brutos[0].body;

  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  const std::string t = " xmlns=\"" + kTipos + "\"";
  const std::string inicio = "<EnviarLoteRpsEnvio xmlns=\"" + kBase +
                             "/enviar-lote-rps-envio-v2_04.xsd\"><LoteRps Id=\"Lote_7\" versao=\"2.04\"><NumeroLote" + t +
                             ">7</NumeroLote><Prestador" + t + "><CpfCnpj><Cnpj>" + kCnpj +
                             "</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal></Prestador><QuantidadeRps" +
                             t + ">2</QuantidadeRps><ListaRps" + t + "><Rps><InfDeclaracaoPrestacaoServico Id=\"";
  EXPECT_EQ(m.rfind(inicio, 0), 0u) << m;
  EXPECT_EQ(Contar(m, "<Signature "), 3u);
  EXPECT_EQ(Contar(m, "<Rps>"), 2u + 2u);  // each RPS and its inner identification group
  EXPECT_NE(m.find("</ListaRps></LoteRps><Signature "), std::string::npos);
  EXPECT_NE(m.find("<TomadorServico>"), std::string::npos);
  // The taker "A & B" escaped once inside the message.
  EXPECT_NE(m.find("<RazaoSocial>A &amp; B Consultoria</RazaoSocial>"), std::string::npos);
}

// The unit send: the declaration of service declares the types namespace, the message Giss's
// generation namespace; the RPS signed, valid.
TEST_F(GissNaPrefeitura, TheUnitSendDeclaresTheTypesOnTheDeclaration) {
  Preparar();
  Oferecer("GerarNFSe", {[](const std::string&) {
             return kRespostas.ListaNfse("GerarNfseResposta", {"42"}, 901, kCnpj);
           }});
  NovaNota("42");
  nfse.Emitir("8", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<GerarNfseEnvio xmlns=\"" + kBase + "/gerar-nfse-envio-v2_04.xsd\"><Rps><InfDeclaracaoPrestacaoServico"
                    " xmlns=\"" + kTipos + "\" Id=\"",
                    0),
            0u)
      << m;
  EXPECT_EQ(Contar(m, "<Signature "), 1u);
  EXPECT_EQ(r.NumeroNota, "901");
}

// The types declaration goes into the declaration's start tag alone: a description that names the
// declaration keeps its words, and the signature still verifies.
TEST_F(GissNaPrefeitura, ADescriptionNamingTheDeclarationKeepsItsWords) {
  Preparar();
  Oferecer("GerarNFSe", {[](const std::string&) {
             return kRespostas.ListaNfse("GerarNfseResposta", {"42"}, 901, kCnpj);
           }});
  NovaNota("42");
  const std::string discriminacao = "Conforme InfDeclaracaoPrestacaoServico do contrato";
  nfse.NotasFiscais().Items(0)->NFSe().Servico.Discriminacao = discriminacao;
  nfse.Emitir("8", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Discriminacao>" + discriminacao + "</Discriminacao>"), std::string::npos)
      << mensagens[0];
  EXPECT_EQ(Contar(mensagens[0], "xmlns=\"" + kTipos + "\""), 1u);
}

// A schema refusal is "X800" with the validator's text, and nothing is sent.
TEST_F(GissNaPrefeitura, ASchemaRefusalIsNotSent) {
  Preparar();
  Oferecer("Recepcionar", {[](const std::string&) { return kRespostas.Recibo("7", "P"); }});
  NovaNota("42");
  nfse.NotasFiscais().Items(0)->NFSe().Servico.ItemListaServico = "123456789012345";
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const auto erros = Erros(nfse.WebService().Emite());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_EQ(erros[0].second.rfind("Erro de Validação: ", 0), 0u);
  EXPECT_GT(erros[0].second.size(), std::string("Erro de Validação: ").size());
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- The prefixes each request takes ------------------------------------------------------------------------

// On one provider: a cancellation (golden, signed, under "ns3"/"ns4", the configured municipality),
// then an emission without those prefixes; then a cancellation that fails before anything is built
// and another emission, still without them.
TEST_F(GissNaPrefeitura, EachRequestTakesItsOwnPrefixes) {
  Preparar();
  Oferecer("CancelarNFSe", {[](const std::string& m) { return kRespostas.Cancelamento(Pedido(m), "2026-12-15T09:00:00"); }});
  Oferecer("Recepcionar", {[](const std::string&) { return kRespostas.Recibo("7", "P1"); }});

  TInfCancelamento inf = Cancelamento();
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(nfse.WebService().CancelaNFSe().RetCancelamento().Situacao, "Cancelado");
  const auto cancelamentos = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(cancelamentos.size(), 1u);
  EXPECT_EQ(SemAssinaturas(cancelamentos[0]),
            "<ns3:CancelarNfseEnvio xmlns:ns3=\"" + kBase + "/cancelar-nfse-envio-v2_04.xsd\" xmlns:ns4=\"" + kTipos +
                "\"><ns3:Pedido><ns4:InfPedidoCancelamento Id=\"Canc_" + kCnpj +
                "123456601\"><ns4:IdentificacaoNfse><ns4:Numero>601</ns4:Numero><ns4:CpfCnpj><ns4:Cnpj>" + kCnpj +
                "</ns4:Cnpj></ns4:CpfCnpj><ns4:InscricaoMunicipal>123456</ns4:InscricaoMunicipal>"
                "<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio></ns4:IdentificacaoNfse>"
                "<ns4:CodigoCancelamento>2</ns4:CodigoCancelamento></ns4:InfPedidoCancelamento></ns3:Pedido>"
                "</ns3:CancelarNfseEnvio>");
  EXPECT_NE(cancelamentos[0].find("</ns4:InfPedidoCancelamento><Signature "), std::string::npos);

  const auto emitir = [&](const std::string& rps) {
    nfse.NotasFiscais().Clear();
    NovaNota(rps);
    nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  };
  emitir("42");
  TInfCancelamento semNumero = Cancelamento("");
  nfse.CancelarNFSe(semNumero);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
  EXPECT_EQ(cidade.Mensagens(Caminho("CancelarNFSe")).size(), 1u);
  emitir("43");

  const auto lotes = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(lotes.size(), 2u);
  // A prefix declared or used is "ns3:"; the bare letters may turn up in the signature's base64.
  for (const std::string& lote : lotes) {
    EXPECT_EQ(lote.find("ns3:"), std::string::npos) << lote;
    EXPECT_EQ(lote.find("ns4:"), std::string::npos) << lote;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Provedor().ConfigMsgDados().Prefixo, "");
  EXPECT_EQ(Provedor().ConfigMsgDados().PrefixoTS, "");
}

// The queries: each under "ns3"/"ns4", signed and valid; the range's groups all under "ns3", with
// the final number even when it equals the first.
TEST_F(GissNaPrefeitura, TheQueriesAreSignedUnderTheirPrefixes) {
  Preparar();
  Oferecer("ConsultarLote",
           {[](const std::string&) { return kRespostas.ListaNfse("ConsultarLoteRpsResposta", {"42", "43"}, 501, kCnpj); }});
  Oferecer("ConsultarNFSeRps", {[](const std::string&) {
             return kRespostas.Raiz("ConsultarNfseRpsResposta", kRespostas.CompNfse("601", "15", kCnpj));
           }});
  Oferecer("ConsultarNFSePorFaixa",
           {[](const std::string&) { return kRespostas.ListaNfse("ConsultarNfseFaixaResposta", {"16"}, 701, kCnpj); }});

  nfse.ConsultarLoteRps("998877", "7");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaLoteRps()), Mensagens{});
  EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorFaixa("701", "701");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()), Mensagens{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});

  const auto lote = cidade.Mensagens(Caminho("ConsultarLote"));
  ASSERT_EQ(lote.size(), 1u);
  EXPECT_EQ(SemAssinaturas(lote[0]),
            "<ns3:ConsultarLoteRpsEnvio xmlns:ns3=\"" + kBase + "/consultar-lote-rps-envio-v2_04.xsd\" xmlns:ns4=\"" +
                kTipos + "\"><ns3:Prestador><ns4:CpfCnpj><ns4:Cnpj>" + kCnpj +
                "</ns4:Cnpj></ns4:CpfCnpj><ns4:InscricaoMunicipal>123456</ns4:InscricaoMunicipal></ns3:Prestador>"
                "<ns3:Protocolo>998877</ns3:Protocolo></ns3:ConsultarLoteRpsEnvio>");
  const auto faixa = cidade.Mensagens(Caminho("ConsultarNFSePorFaixa"));
  ASSERT_EQ(faixa.size(), 1u);
  EXPECT_NE(SemAssinaturas(faixa[0])
                .find("<ns3:Faixa><ns3:NumeroNfseInicial>701</ns3:NumeroNfseInicial><ns3:NumeroNfseFinal>701"
                      "</ns3:NumeroNfseFinal></ns3:Faixa><ns3:Pagina>1</ns3:Pagina></ns3:ConsultarNfseFaixaEnvio>"),
            std::string::npos)
      << faixa[0];
  for (const auto& chave : {"ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSePorFaixa"})
    EXPECT_EQ(Contar(cidade.Mensagens(Caminho(chave)).at(0), "<Signature "), 1u) << chave;
}

// The query of services taken goes unsigned and valid, as Giss's schema of it has no signature; its
// NFS-e is read.
TEST_F(GissNaPrefeitura, TheServicesTakenQueryGoesUnsignedAsItsSchemaHasIt) {
  Preparar();
  cidade.Oferecer(OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave("ConsultarNFSeServicoTomado"),
                                          Caminho("ConsultarNFSeServicoTomado"),
                                          kEsquemas / kEsquemaDaOperacao.at("ConsultarNFSeServicoTomado"), false),
                  {[](const std::string&) {
                    return kRespostas.ListaNfse("ConsultarNfseServicoTomadoResposta", {"42"}, 701, kCnpj);
                  }});
  nfse.ConsultarNFSeServicoTomadoPorPrestador(kCnpj, "123456", 1, rtl::EncodeDate(2026, 12, 1),
                                              rtl::EncodeDate(2026, 12, 31));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()), Mensagens{});
  const auto m = cidade.Mensagens(Caminho("ConsultarNFSeServicoTomado"));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(Contar(m[0], "<Signature "), 0u) << m[0];
}

// The substitution: the signed cancellation, then the RPS declaring the substitution namespace
// with its declaration of service declaring the types; signed, valid; both NFS-e kept.
TEST_F(GissNaPrefeitura, TheSubstitutionDeclaresItsNamespacesOnTheRps) {
  Preparar();
  Oferecer("SubstituirNFSe", {[](const std::string&) { return kRespostas.Substituicao("601", "602", "42", kCnpj, "B"); }});
  nfse.Configuracoes().Arquivos().SetPathSchemas(kEsquemasGiss.string() + "/");
  NovaNota("42");
  TInfCancelamento inf = Cancelamento();
  nfse.SubstituirNFSe(inf);
  const TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.NumNotaSubstituida, "601");
  EXPECT_EQ(r.NumNotaSubstituidora, "602");
  const auto mensagens = cidade.Mensagens(Caminho("SubstituirNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  // The cancellation's signature made inside the substitution, then the substitution's.
  EXPECT_EQ(Contar(mensagens[0], "<Signature "), 2u);
  EXPECT_NE(mensagens[0].find("</ns4:InfPedidoCancelamento><Signature "), std::string::npos);
  const std::string m = SemAssinaturas(mensagens[0]);
  EXPECT_EQ(m.rfind("<ns3:SubstituirNfseEnvio xmlns:ns3=\"" + kBase + "/substituir-nfse-envio-v2_04.xsd\" xmlns:ns4=\"" +
                        kTipos + "\"><ns3:SubstituicaoNfse Id=\"Sub_42\"><ns3:Pedido><ns4:InfPedidoCancelamento Id=\"Canc_",
                    0),
            0u)
      << m;
  EXPECT_NE(m.find("</ns3:Pedido><Rps xmlns=\"" + kBase + "/substituir-nfse-envio-v2_04.xsd\"><InfDeclaracaoPrestacaoServico"
                   " xmlns=\"" + kTipos + "\" Id=\""),
            std::string::npos)
      << m;
  EXPECT_EQ(Provedor().ConfigMsgDados().Prefixo, "");
}

// ---- Replies ---------------------------------------------------------------------------------------------

TEST_F(GissNaPrefeitura, TheRepliesMessagesAndBrokenReplies) {
  Preparar();
  Oferecer("Recepcionar", {[](const std::string&) {
             return kRespostas.Mensagens("EnviarLoteRpsResposta",
                                         {{"L000", "Lote recebido com ressalvas"}, {"E160", "Prestador sem permissao"}});
           }});
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Alertas(r), (Mensagens{{"L000", "Lote recebido com ressalvas"}}));
  EXPECT_EQ(Erros(r), (Mensagens{{"E160", "Prestador sem permissao"}}));
  EXPECT_FALSE(r.Sucesso);

  struct Caso {
    const char* nome;
    orvo::testing::CannedResponse resposta;
    std::string codigo, fimDoErro;
  };
  const Caso casos[] = {
      // The transport refuses an empty reply before any reader sees it, naming what came.
      {"empty body", orvo::testing::RespostaCrua("text/xml", ""), "X201",
       "WebService retornou um XML vazio. (HTTP 200, Content-Type: text/xml)"},
      // A fault is the city's refusal, with its code.
      {"SOAP 1.1 fault", orvo::testing::FalhaSoap(11, "soap:Server", "Lote inexistente", true), "soap:Server",
       "Lote inexistente"},
      {"text that is no XML", orvo::testing::RespostaCrua("text/html", "<html><body>Erro 502</b"), "X999", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.ResponderCru(Caminho("ConsultarLote"), c.resposta);
    EXPECT_NO_THROW(nfse.ConsultarLoteRps("998877", "7"));
    const auto erros = Erros(nfse.WebService().ConsultaLoteRps());
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0].first, c.codigo) << erros[0].second;
    EXPECT_TRUE(erros[0].second.ends_with(c.fimDoErro)) << erros[0].second;
    // A failure of the exchange is a connection error; a reply that came and is no XML is told
    // as unreadable.
    if (c.codigo == "X999") {
      const char* inicio = c.resposta.body.find("<html>") == 0 ? "Resposta do serviço ilegível: " : "Erro de Conexão: ";
      EXPECT_EQ(erros[0].second.rfind(inicio, 0), 0u) << erros[0].second;
    }
  }
}

TEST_F(GissNaPrefeitura, AnOperationWithoutAddressIsRefusedBeforeAnythingIsSent) {
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    Preparar(false, ambiente);
    const std::string texto = ambiente == dfe::TOrvoTipoAmbiente::taProducao ? kSemURLProducao : kSemURLHomologacao;
    for (const TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmGerar, TMetodo::tmConsultarLote,
                            TMetodo::tmCancelarNFSe, TMetodo::tmSubstituirNFSe})
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Provedor().InstanciarWebservice(m); }), texto);
    nfse.ConsultarLoteRps("998877", "7");
    EXPECT_EQ(Erros(nfse.WebService().ConsultaLoteRps()), (Mensagens{{"X999", "Erro de Conexão: " + texto}}));
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- The provider table ---------------------------------------------------------------------------------

TEST(GissNoGerenciador, EveryVersionAndOwnApiFlagGiveTheGissProvider) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    const auto versao = static_cast<TVersaoNFSe>(v);
    for (const bool propria : {false, true})
      EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proGiss, versao, propria), "TOrvoNFSeProviderGiss204") << v;
    nfse.SetProvedor(TnfseProvedor::proGiss, versao);
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoNFSeProviderGiss204>(nfse.Provider())) << v;
  }
}

}  // namespace giss
}  // namespace
}  // namespace orvo::nfse::teste
