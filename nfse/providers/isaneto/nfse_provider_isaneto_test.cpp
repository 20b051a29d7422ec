// The Isaneto provider against an Isaneto city on the loopback service: each operation's request
// element holding only the children of the message's root, with no header and an empty SOAP
// action, the envelope's declarations in order; the signed batch verified by the city once it puts
// the root back; the whole cleaned reply read, with plain letters for accented ones.
#include "nfse/providers/isaneto/nfse_provider_isaneto.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace isaneto {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kLayoutIsaneto = kNameSpaceLayoutIsaneto;
const std::string kDsigIsaneto = "http://www.w3.org/2000/09/xmldsig#";
// The two declarations of every message root.
const std::string kDeclaracoesRaizIsaneto =
    " xmlns=\"" + kLayoutIsaneto + "\" xmlns:ns2=\"" + kDsigIsaneto + "\"";

// Each operation, in the order of kOperacoesAbrasf2: its request element and the root of its
// message.
struct OperacaoIsaneto {
  const char* elemento;
  const char* raiz;
};
const OperacaoIsaneto kOperacoesIsanetoTeste[] = {
    {"nfse:RecepcionarLoteRpsRequest", "EnviarLoteRpsEnvio"},
    {"nfse:RecepcionarLoteRpsSincronoRequest", "EnviarLoteRpsSincronoEnvio"},
    {"nfse:GerarNfseRequest", "GerarNfseEnvio"},
    {"nfse:ConsultarLoteRpsRequest", "ConsultarLoteRpsEnvio"},
    {"nfse:ConsultarNfsePorFaixaRequest", "ConsultarNfseFaixaEnvio"},
    {"nfse:ConsultarNfsePorRpsRequest", "ConsultarNfseRpsEnvio"},
    {"nfse:ConsultarNfseServicoPrestadoRequest", "ConsultarNfseServicoPrestadoEnvio"},
    {"nfse:ConsultarNfseServicoTomadoRequest", "ConsultarNfseServicoTomadoEnvio"},
    {"nfse:CancelarNfseRequest", "CancelarNfseEnvio"},
    {"nfse:SubstituirNfseRequest", "SubstituirNfseEnvio"},
};
static_assert(std::size(kOperacoesIsanetoTeste) == std::size(kMetodosAbrasf2));

// The receipt of the batch 7, inside the answer element.
constexpr const char* kReciboIsaneto =
    "<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento><Protocolo>P-7</Protocolo>";

// The layout's schema of version 2.03: Isaneto's messages are the layout's own once their root is
// put back.
const fs::path kEsquemaIsaneto =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.03" / "nfse_v2-03 2016.xsd";

std::string CaminhoIsaneto(const std::string& chave) { return "/isaneto/" + chave; }

// The envelope's declarations the city expects: the batch binds the layout under "nfse1" and the
// signature's under "xd", the others the layout as default namespace.
std::vector<std::string> DeclaracoesEnvelopeIsaneto(bool lote) {
  std::vector<std::string> d = {"xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                                std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\""};
  if (lote) {
    d.push_back("xmlns:nfse1=\"" + kLayoutIsaneto + "\"");
    d.push_back("xmlns:xd=\"" + kDsigIsaneto + "\"");
  } else {
    d.push_back("xmlns=\"" + kLayoutIsaneto + "\"");
  }
  return d;
}

class IsanetoNaPrefeitura : public ::testing::Test {
 protected:
  IsanetoNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "Isaneto";
    t.versao = "2.03";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(CaminhoIsaneto(o.chave));
      t.producao[o.chave] = cidade.Url(CaminhoIsaneto(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.RazSocial = "Empresa de Teste";
    // No schema is published for Isaneto's messages: the requests are pinned here instead.
    Provedor().ConfigSchemas().Validar = false;
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The city's operation i: the request element with the root's children, the root put back with
  // its two declarations before the signatures (and the schema, when given) are checked; the answer element of the operation
  // directly in the SOAP Body, in the layout namespace, holding `resposta` of the message.
  void Oferecer(size_t i, std::function<std::string(const std::string&)> resposta, bool assinada = false,
                const fs::path& esquema = {}) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    OperacaoDaCidade op;
    op.caminho = CaminhoIsaneto(o.chave);
    op.elemento = kOperacoesIsanetoTeste[i].elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kBaseServicoAbrasf2;
    op.filhoCabecalho = "";
    op.carregador = {"", Embalagem::SemRaiz, std::string(kOperacoesIsanetoTeste[i].raiz) + kDeclaracoesRaizIsaneto};
    op.assinada = assinada;
    op.esquema = esquema;
    op.elementoResposta = o.resposta;
    op.declaracaoResposta = "xmlns=\"" + kLayoutIsaneto + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, {resposta}, Carga::Inline);
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// Each of the ten operations from a fixed message: the request element bound on the envelope, the
// envelope's declarations in order, an empty SOAP action, the root's children alone inside the
// request element (the batch's element declaring the root's two namespaces again); the whole
// cleaned reply is the answer.
TEST_F(IsanetoNaPrefeitura, EachOperationSendsTheContentOfTheMessageRoot) {
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    Oferecer(i, [](const std::string&) { return std::string("<a>ok</a>"); });
  }
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    const OperacaoIsaneto& oi = kOperacoesIsanetoTeste[i];
    SCOPED_TRACE(o.chave);
    const bool lote = kMetodosAbrasf2[i] == TMetodo::tmRecepcionar;
    const std::string raiz = std::string(oi.raiz) + kDeclaracoesRaizIsaneto;
    const std::string mensagem =
        "<" + raiz + "><a q=\"x\">A &amp; B</a><b/></" + oi.raiz + ">";
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], "<c versao=\"1\">x</c>", mensagem);
    EXPECT_NE(resposta.find(std::string("<") + o.resposta), std::string::npos) << resposta;
    EXPECT_NE(resposta.find("<a>ok</a>"), std::string::npos) << resposta;
    const auto pedidos = cidade.Pedidos(CaminhoIsaneto(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(""));
    EXPECT_EQ(pedidos[0].declaracoesEnvelope, DeclaracoesEnvelopeIsaneto(lote));
    EXPECT_EQ(pedidos[0].elemento, oi.elemento);
    const std::string corpo = cidade.Servico.Requests().back().body;
    const std::string abre = "<" + std::string(oi.elemento) + (lote ? kDeclaracoesRaizIsaneto : "") + ">";
    EXPECT_NE(corpo.find(abre + "<a q=\"x\">A &amp; B</a><b/></" + oi.elemento + ">"), std::string::npos)
        << corpo;
    EXPECT_EQ(corpo.find("nfseCabecMsg"), std::string::npos) << corpo;
    const auto mensagens = cidade.Mensagens(CaminhoIsaneto(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The batch goes signed with "LoteRps" and "Signature" directly inside the request element, no
// "EnviarLoteRpsEnvio"; the city puts the root back, the signature verifies and the batch is valid
// against the layout's schema; the receipt's
// protocol is read from the whole reply.
TEST_F(IsanetoNaPrefeitura, SendsTheSignedBatchWithoutItsRoot) {
  Oferecer(0, [](const std::string&) { return std::string(kReciboIsaneto); }, true, kEsquemaIsaneto);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P-7");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  // The batch is the first request (the batch query follows the receipt).
  const std::string corpo = cidade.Servico.Requests().front().body;
  EXPECT_EQ(corpo.find("EnviarLoteRpsEnvio"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRpsRequest" + kDeclaracoesRaizIsaneto + "><LoteRps "), std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</LoteRps><Signature"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</Signature></nfse:RecepcionarLoteRpsRequest>"), std::string::npos) << corpo;
  const auto lotes = cidade.Mensagens(CaminhoIsaneto("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<LoteRps Id=\"Lote_7\" versao=\"2.03\">"), std::string::npos) << lotes[0];
}

// The cancellation goes signed with "Pedido" directly inside the request element (the layout
// namespace declared as default on the envelope); its signature verifies once the city puts the
// root back, and the confirmation is read.
TEST_F(IsanetoNaPrefeitura, SendsTheSignedCancellationWithoutItsRoot) {
  Oferecer(8, [](const std::string& m) {
    const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
    return "<RetCancelamento><NfseCancelamento><Confirmacao>" + m.substr(a, b + 9 - a) +
           "<DataHora>2026-12-14T11:00:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>";
  }, true, kEsquemaIsaneto);
  TInfCancelamento inf;
  inf.NumeroNFSe = "601";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 3304557;
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string corpo = cidade.Servico.Requests().front().body;
  EXPECT_EQ(corpo.find("CancelarNfseEnvio"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<nfse:CancelarNfseRequest><Pedido><InfPedidoCancelamento "), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</InfPedidoCancelamento><Signature"), std::string::npos) << corpo;
}

// The substitution goes with its RPS and its request both signed, "SubstituicaoNfse" directly
// inside the request element: the RPS, signed as a document of its own that declares both the
// layout's and the signature's namespaces, as every message root does, verifies inside the
// message once the city puts the root back, and the message is valid against the layout's schema.
TEST_F(IsanetoNaPrefeitura, SendsTheSubstitutionWithItsRpsSignedWithoutItsRoot) {
  Oferecer(9, [](const std::string&) {
    return std::string("<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Ja cancelada</Mensagem>"
                       "</MensagemRetorno></ListaMensagemRetorno>");
  }, true, kEsquemaIsaneto);
  NovaNota("43");
  TInfCancelamento inf;
  inf.NumeroNFSe = "601";
  inf.CodCancelamento = "4";
  inf.CodMunicipio = 3304557;
  nfse.SubstituirNFSe(inf);
  const Mensagens erros = ErrosDaResposta(nfse.WebService().SubstituiNFSe());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros.front(), (std::pair<std::string, std::string>{"E79", "Ja cancelada"}));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(CaminhoIsaneto("SubstituirNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << mensagens[0];
}

// The city takes no batch without its signature (the stand-in proves the signature, it does not
// take any).
TEST_F(IsanetoNaPrefeitura, TheCityRefusesAnUnsignedBatch) {
  Oferecer(0, [](const std::string&) { return std::string(kReciboIsaneto); }, true);
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmRecepcionar);
  const std::string semAssinatura = "<EnviarLoteRpsEnvio" + kDeclaracoesRaizIsaneto +
                                    "><LoteRps Id=\"L1\" versao=\"2.03\"><NumeroLote>1</NumeroLote></LoteRps>"
                                    "</EnviarLoteRpsEnvio>";
  try {
    cliente->Recepcionar("", semAssinatura);
  } catch (const std::exception&) {
  }
  EXPECT_NE(cidade.Findings(), std::vector<std::string>{});
}

// Accented texts of the reply come back with plain letters (one query of the table per case).
TEST_F(IsanetoNaPrefeitura, AnAccentedReplyComesBackWithPlainLetters) {
  const struct {
    size_t operacao;  // in kOperacoesAbrasf2
    const char* texto;
    const char* esperado;
  } casos[] = {
      {3, "Número do lote inválido: ação", "Numero do lote invalido: acao"},
      {5, "NÃO CONFORME Ç", "NAO CONFORME C"},
  };
  for (const auto& c : casos) {
    const OperacaoAbrasf2 o = kOperacoesAbrasf2[c.operacao];
    SCOPED_TRACE(o.chave);
    const std::string texto = c.texto;
    Oferecer(c.operacao, [texto](const std::string&) {
      return "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>" + texto +
             "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
    });
    const TMetodo metodo = kMetodosAbrasf2[c.operacao];
    const std::string raiz = kOperacoesIsanetoTeste[c.operacao].raiz;
    auto cliente = Provedor().InstanciarWebservice(metodo);
    const std::string resposta =
        ChamarOperacaoAbrasf2(*cliente, metodo, "", "<" + raiz + kDeclaracoesRaizIsaneto + "><x>1</x></" + raiz + ">");
    EXPECT_NE(resposta.find(std::string("<Mensagem>") + c.esperado + "</Mensagem>"), std::string::npos) << resposta;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The reply's texts keep their references through the clean-up and are decoded once, by the
// reader: an escaped "&" or "<" in a message reads as the character it stands for.
TEST_F(IsanetoNaPrefeitura, AnEscapedTextOfTheReplyIsDecodedOnceByTheReader) {
  const struct {
    const char* texto;
    const char* lido;
  } casos[] = {
      {"Tomador Maria &amp; Filhos", "Tomador Maria & Filhos"},
      {"Campo &lt;Filial&gt; inválido", "Campo <Filial> invalido"},
      {"Texto &amp;amp; e &amp;lt;", "Texto &amp; e &lt;"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::string texto = c.texto;
    Oferecer(3, [texto](const std::string&) {
      return "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>" + texto +
             "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
    });
    nfse.ConsultarLoteRps("P-7", "7");
    Mensagens erros;
    for (const TNFSeEventoCollectionItem* e : nfse.WebService().ConsultaLoteRps().Erros)
      erros.emplace_back(e->Codigo, e->Descricao);
    EXPECT_EQ(erros, (Mensagens{{"E10", c.lido}}));
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

}  // namespace isaneto
}  // namespace
}  // namespace orvo::nfse::teste
