// The DSF provider in its three layouts against a DSF city on the loopback service: the ABRASF
// 1.00 operations with the header and the message in CDATA and the message's namespace in DSF's
// single-slash form, its signature verified on the bytes received; the 2.00 batch inline without
// the default namespace declaration, its signatures verified, a reply with a bare "&" read; the
// 2.03 queries signed and without namespace; which versions get a provider.
#include "nfse/providers/dsf/nfse_provider_dsf.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/dsf/cidade_dsf_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace dsf {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNs1 = kDSFNameSpaceAbrasf1;
const std::string kNs1UmaBarra = kDSFNameSpaceAbrasf1UmaBarra;
const std::string kCnpj = "11222333000181";

// An answer as DSF sends it in the reply: without its XML declaration.
std::string SemPrologo(const std::string& AResposta) {
  return AResposta.rfind("<?xml", 0) == 0 ? AResposta.substr(AResposta.find("?>") + 2) : AResposta;
}

size_t Ocorrencias(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + parte.size())) ++n;
  return n;
}

// ---- ABRASF 1.00 -----------------------------------------------------------------------------------

class DSFNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararDSF(const std::string& esquemas = "") {
    Opcoes o;
    o.provedor = "DSF";
    o.esquemas = esquemas;
    Preparar(o);
  }
  // The batch as DSF reads it: the header in "arg0", the message in "arg1", both CDATA; a message
  // with the namespace's two-slash form is refused (the city does not read it); the signature on
  // the bytes received. (DSF's own schema is checked by its city of the local homologation
  // service; this one checks the carrier.)
  void OferecerLote(PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho("Recepcionar");
    op.elemento = "nfse:RecepcionarLoteRpsV3";
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNs1;
    op.filhoCabecalho = "arg0";
    op.carregador = {"arg1", Embalagem::CDATA, ""};
    op.assinada = true;
    op.elementoResposta = "ns2:RecepcionarLoteRpsV3Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNs1 + "\"";
    op.conferirMensagem = [](std::string& paraEsquema) -> std::string {
      if (paraEsquema.find(kNs1) != std::string::npos) return "namespace with two slashes";
      if (paraEsquema.find(kNs1UmaBarra) == std::string::npos) return "no namespace";
      return "";
    };
    cidade.Oferecer(op, {std::move(resposta)});
  }
};

// Each operation's element, the empty action, the header and the message in CDATA; a message
// holding the namespace twice travels with both in the single-slash form, while the operation
// element's declaration on the envelope keeps two slashes.
TEST_F(DSFNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararDSF();
  ConferirEnvelopes(dsf_cidade::kEnvelopes, "xmlns:nfse=\"" + kNs1 + "\"");

  const std::string mensagem = "<m xmlns=\"" + kNs1 + "\"><t:x xmlns:t=\"" + kNs1 + "\"/></m>";
  const auto pedido = Enviar(TMetodo::tmConsultarLote, "<c/>", mensagem);
  std::string motivo;
  const std::string enviada = orvo::testing::Desempacotar(pedido, {"arg1", Embalagem::CDATA, ""}, motivo);
  EXPECT_EQ(enviada, "<m xmlns=\"" + kNs1UmaBarra + "\"><t:x xmlns:t=\"" + kNs1UmaBarra + "\"/></m>");
  EXPECT_NE(pedido.body.find("<arg1><![CDATA[<m xmlns=\"" + kNs1UmaBarra), std::string::npos) << pedido.body;
  EXPECT_EQ(Ocorrencias(pedido.body, kNs1UmaBarra), 2u) << pedido.body;
  EXPECT_EQ(Ocorrencias(pedido.body, "\"" + kNs1 + "\""), 1u) << pedido.body;
}

// The batch through the component: DSF's fixed header, the message in the single-slash form,
// its signature verified by xmlsec1 on the bytes received.
TEST_F(DSFNaPrefeitura, TheSignedBatchVerifiesOnTheBytesReceived) {
  PrepararDSF();
  OferecerLote([](const std::string&) {
    return SemPrologo(RespostaAbrasf1("EnviarLoteRpsResposta", kNs1, kNs1,
                                      "<ns3:NumeroLote>7</ns3:NumeroLote><ns3:DataRecebimento>2026-12-14T10:31:00"
                                      "</ns3:DataRecebimento><ns3:Protocolo>554433</ns3:Protocolo>"));
  });
  NovaNota();
  nfse().Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "554433");
  // The send comes first (the batch query follows it).
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_FALSE(pedidos.empty());
  ASSERT_EQ(pedidos[0].target, Caminho("Recepcionar"));
  std::string motivo;
  EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedidos[0], "arg0", Embalagem::CDATA, motivo),
            "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + kNs1UmaBarra + "\"><versaoDados>3</versaoDados></ns2:cabecalho>");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("xmlns=\"" + kNs1UmaBarra + "\""), std::string::npos) << mensagens[0];
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(mensagens[0]), "");
}

// The namespace rewritten after the signature breaks it (xmlsec1 refuses the message); rewritten
// before, the signature covers the bytes sent.
TEST_F(DSFNaPrefeitura, RewritingTheNamespaceAfterSigningBreaksTheSignature) {
  PrepararDSF();
  NovaNota();
  auto& p = dynamic_cast<TOrvoNFSeProviderDSF&>(Provedor());
  const auto montado = [&](TNFSeEmiteResponse& r) {
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.NumeroLote = "7";
    r.MaxRps = 50;
    p.MontarPedidoEmissao(r);
  };
  // The old order: signed with the schema's form, then rewritten.
  TNFSeEmiteResponse velho;
  montado(velho);
  p.TOrvoNFSeProviderABRASFv1::AssinarPedidoEmissao(velho);
  ASSERT_EQ(Erros(velho), Mensagens{});
  ASSERT_NE(velho.ArquivoEnvio.find(kNs1), std::string::npos);
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(velho.ArquivoEnvio), "");
  EXPECT_NE(orvo::testing::ConferirAssinaturas(AlterarNameSpace(velho.ArquivoEnvio)), "");
  // Rewritten before the signature: the bytes sent verify.
  TNFSeEmiteResponse novo;
  montado(novo);
  p.AssinarPedidoEmissao(novo);
  ASSERT_EQ(Erros(novo), Mensagens{});
  EXPECT_EQ(novo.ArquivoEnvio.find(kNs1), std::string::npos);
  EXPECT_EQ(AlterarNameSpace(novo.ArquivoEnvio), novo.ArquivoEnvio);
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(novo.ArquivoEnvio), "");
}

// ---- ABRASF 2.00 and 2.03 --------------------------------------------------------------------------

const RespostasAbrasf2 kRespostasDSF{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};

class DSF2NaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& versao) {
    TabelaMunicipal t;
    t.provedor = "DSF";
    t.versao = versao;
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(Caminho(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    nfse.Provider()->ConfigSchemas().Validar = false;
  }
  static std::string Caminho(const std::string& chave) { return "/dsf/" + chave; }
  // The operation inline in "nfse:<Op>", signed; DSF refuses the ABRASF default declaration on
  // the message (2.00) and checks the schema with it put back.
  void Oferecer(const std::string& chave, const std::string& elemento, std::vector<PrefeituraDeTeste::Resposta> r,
                Carga carga, const fs::path& esquema = {}) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "nfse:" + elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kBaseServicoAbrasf2;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.esquema = esquema;
    op.assinada = true;
    op.nameSpaceRecusado = kNsAbrasf2;
    op.elementoResposta = "ns2:" + elemento + "Response";
    op.declaracaoResposta = std::string("xmlns:ns2=\"") + kBaseServicoAbrasf2 + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, std::move(r), carga);
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The 2.00 synchronous batch inline, the RPS and the batch signatures verified on the bytes
// received, no default declaration; the answer inline with a text holding "&amp;" (a bare "&"
// once the entities are decoded) read whole.
TEST_F(DSF2NaPrefeitura, TheBatchOf200AndAReplyWithABareAmpersand) {
  Preparar("2.00");
  Oferecer("RecepcionarSincrono", "RecepcionarLoteRpsSincrono", {[](const std::string&) {
             return SemPrologo(kRespostasDSF.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, kCnpj));
           }},
           Carga::Inline);
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.Servico.Valores.Aliquota = 2.5;
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "901");
  const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find("xmlns=\"" + std::string(kNsAbrasf2) + "\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Aliquota>2.50</Aliquota>"), std::string::npos) << mensagens[0];
  EXPECT_EQ(Ocorrencias(mensagens[0], "<Signature "), 2u) << mensagens[0];
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(mensagens[0]), "");
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<nfse:RecepcionarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio"), std::string::npos)
      << pedidos[0].body;
  EXPECT_EQ(orvo::testing::LerPedido(pedidos[0]).soapAction, std::optional<std::string>(""));
}

// The declaration taken out after the batch's signature breaks it (xmlsec1 refuses the message):
// the provider takes it out before signing.
TEST_F(DSF2NaPrefeitura, RemovingTheDeclarationAfterSigningBreaksTheSignature) {
  Preparar("2.00");
  PreencherNotaAbrasf2(nfse.NotasFiscais().New()->NFSe());
  auto& p = dynamic_cast<TOrvoNFSeProviderDSF200&>(*nfse.Provider());
  const auto montado = [&](TNFSeEmiteResponse& r) {
    r.ModoEnvio = TmodoEnvio::meLoteSincrono;
    r.NumeroLote = "7";
    r.MaxRps = 50;
    p.MontarPedidoEmissao(r);
  };
  TNFSeEmiteResponse velho, novo;
  montado(velho);
  montado(novo);
  ASSERT_NE(velho.ArquivoEnvio.find("xmlns=\"" + std::string(kNsAbrasf2) + "\""), std::string::npos);
  p.TOrvoNFSeProviderABRASFv2::AssinarPedidoEmissao(velho);
  ASSERT_EQ(Erros(velho), Mensagens{});
  EXPECT_NE(orvo::testing::ConferirAssinaturas(RetirarNameSpacePadraoDSF(velho.ArquivoEnvio)), "");
  p.AssinarPedidoEmissao(novo);
  ASSERT_EQ(Erros(novo), Mensagens{});
  EXPECT_EQ(novo.ArquivoEnvio.find("xmlns=\"" + std::string(kNsAbrasf2) + "\""), std::string::npos);
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(novo.ArquivoEnvio), "");
}

// Only the first default declaration leaves, exact case only.
TEST(DSFDeclaracaoPadrao, OnlyTheFirstDeclarationLeaves) {
  const std::string d = std::string(" xmlns=\"") + kNsAbrasf2 + "\"";
  const struct {
    std::string pedido, esperado;
  } casos[] = {
      {"<a" + d + "><b" + d + "/></a>", "<a><b" + d + "/></a>"},
      {"<a><b/></a>", "<a><b/></a>"},
      {"<a XMLNS=\"" + std::string(kNsAbrasf2) + "\"/>", "<a XMLNS=\"" + std::string(kNsAbrasf2) + "\"/>"},
      {"<a xmlns=\"http://www.abrasf.org.br/outro.xsd\"/>", "<a xmlns=\"http://www.abrasf.org.br/outro.xsd\"/>"},
  };
  for (const auto& c : casos) EXPECT_EQ(RetirarNameSpacePadraoDSF(c.pedido), c.esperado) << c.pedido;
}

// 2.03: the batch query signed, no namespace on the message, versions "2.03".
TEST_F(DSF2NaPrefeitura, The203QueriesAreSignedWithoutNamespace) {
  Preparar("2.03");
  Oferecer("ConsultarLote", "ConsultarLoteRps", {[](const std::string&) {
             return SemPrologo(kRespostasDSF.Mensagens("ConsultarLoteRpsResposta", {{"E10", "Lote inexistente"}}));
           }},
           Carga::Inline);
  nfse.ConsultarLoteRps("998877", "15");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarLote"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos) << mensagens[0];
  EXPECT_EQ(mensagens[0].find("abrasf"), std::string::npos) << mensagens[0];
  const Mensagens erros = Erros(nfse.WebService().ConsultaLoteRps());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E10", "Lote inexistente"}));
  const TConfigAssinar& a = nfse.Provider()->ConfigAssinar();
  EXPECT_TRUE(a.ConsultarNFSeRps && a.ConsultarNFSePorFaixa && a.CancelarNFSe && a.RpsSubstituirNFSe);
  EXPECT_EQ(nfse.Provider()->ConfigWebServices().VersaoDados, "2.03");
  EXPECT_EQ(nfse.Provider()->ConfigGeral().QuebradeLinha, "\\s\\n");
}

TEST(DSFNoGerenciador, EachVersionItsClassAndNoneForTheOthers) {
  const struct {
    TVersaoNFSe versao;
    const char* classe;
  } casos[] = {
      {TVersaoNFSe::ve100, "TOrvoNFSeProviderDSF"},
      {TVersaoNFSe::ve200, "TOrvoNFSeProviderDSF200"},
      {TVersaoNFSe::ve203, "TOrvoNFSeProviderDSF203"},
      {TVersaoNFSe::ve201, ""},
      {TVersaoNFSe::ve204, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proDSF, c.versao, false), c.classe);
    TOrvoNFSeX nfse;
    nfse.SetProvedor(TnfseProvedor::proDSF, c.versao);
    EXPECT_EQ(nfse.Provider() != nullptr, *c.classe != '\0');
  }
}

// The 2.00 cancellation goes without the layout's declaration, also where its
// InfPedidoCancelamento repeats it: the city, which refuses a request declaring it and checks the
// rest against the ABRASF 2.01 model, takes it.
TEST(DSF200NaCidade, TheCancellationGoesWithoutTheLayoutsDeclaration) {
  orvo::testing::TempDir pasta;
  const auto [achados, pedido] = PedidoNaCidade(LinhaDSF200(), pasta.path(), [](TOrvoNFSeX& n) {
    TInfCancelamento inf;
    inf.NumeroNFSe = "1";
    inf.CodCancelamento = "2";
    inf.MotCancelamento = "Emitida em duplicidade";
    inf.CodMunicipio = 2700805;
    n.CancelarNFSe(inf);
    return n.WebService().CancelaNFSe().ArquivoEnvio;
  });
  EXPECT_EQ(achados, std::vector<std::string>{});
  EXPECT_EQ(pedido.find(std::string("xmlns=\"") + kDSFNameSpaceAbrasf2 + "\""), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<InfPedidoCancelamento"), std::string::npos) << pedido;
}

}  // namespace dsf
}  // namespace
}  // namespace orvo::nfse::teste
