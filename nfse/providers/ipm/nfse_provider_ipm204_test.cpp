// The IPM provider of IPM's ABRASF 2.04 municipalities against an IPM city on the loopback
// service: each ABRASF message re-wrapped under "net" in a SOAP 1.1 envelope with an empty header,
// IPM's action, Basic credentials, the test marker only where and when it is due; the city checks
// the message it takes out against the ABRASF 2.04 schema. The replies: an NFS-e inside "item",
// IPM's "<retorno><msg>" and JSON failures, and the reply clean-up.
#include "nfse/providers/ipm/nfse_provider_ipm204.h"

#include <gtest/gtest.h>

#include "dfe/dfe_util.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ipm204 {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

Mensagens ListaIpm204(const TNFSeEventoCollection& l) {
  Mensagens r;
  for (int i = 0; i < l.Count(); ++i) r.emplace_back(l.Items(i)->Codigo, l.Items(i)->Descricao);
  return r;
}

constexpr const char* kMarcaIpm204 = "<EnvioTeste>1</EnvioTeste>";

// IPM's city as the tests know it: the operation element "net:<message>" bound to IPM's namespace
// on the envelope, the action "<namespace>#<message>", an empty SOAP header, Basic credentials of
// the shop; the message put back under its ABRASF root, with the test marker taken off where it is
// due and refused where it is not.
DesempacotadorProprio MensagemIpm204(const std::string& AElemento, bool AMarca) {
  return [AElemento, AMarca](const RecordedRequest& r, std::string& motivo) -> std::string {
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    const std::string ns = std::string("xmlns:net=\"") + kIpm204NameSpace + "\"";
    if (g.versaoSoap != 11) motivo = "SOAP 1.1 is due";
    else if (g.elemento != "net:" + AElemento) motivo = "operation element " + g.elemento;
    else if (g.soapAction != std::string(kIpm204NameSpace) + "#" + AElemento) motivo = "SOAP action " + g.soapAction.value_or("(none)");
    else if (std::find(g.declaracoesEnvelope.begin(), g.declaracoesEnvelope.end(), ns) == g.declaracoesEnvelope.end())
      motivo = "net not bound on the envelope";
    else if (r.body.find("<soapenv:Header/>") == std::string::npos) motivo = "the SOAP header is not empty";
    if (!motivo.empty()) return "";
    const orvo::testing::CredenciaisBasic c = orvo::testing::CredenciaisDoPedido(r, motivo);
    if (!motivo.empty()) return "";
    if (c.usuario != "loja.ç" || c.senha != "s3nha:ç") {
      motivo = "login refused";
      return "";
    }
    std::string m = orvo::testing::Desempacotar(
        r, {"", orvo::testing::Embalagem::SemRaiz, AElemento + " xmlns=\"" + kNsAbrasf2 + "\""}, motivo);
    if (!motivo.empty()) return "";
    const size_t inicio = m.find('>') + 1;
    const bool temMarca = m.compare(inicio, std::string_view(kMarcaIpm204).size(), kMarcaIpm204) == 0;
    if (temMarca != AMarca) {
      motivo = temMarca ? "a test marker where none is due" : "no test marker first";
      return "";
    }
    if (temMarca) m.erase(inicio, std::string_view(kMarcaIpm204).size());
    return m;
  };
}

// The answer `corpo` escaped inside "return" of IPM's response element.
std::string RespostaIpm204(const std::string& AElemento, const std::string& corpo) {
  return orvo::testing::RespostaSoap(11, "ns1:" + AElemento + "Response",
                                     std::string(" xmlns:ns1=\"") + kIpm204NameSpace + "\"", "return", corpo,
                                     orvo::testing::Carga::Escapada);
}

// An NFS-e of the reply for the RPS 42/B, inside IPM's "item"; its description holds IPM's line
// break (backslash and n).
std::string CompNfseIpm204(const std::string& numero) {
  return "<CompNfse><item><Nfse versao=\"2.04\"><InfNfse><Numero>" + numero +
         "</Numero><CodigoVerificacao>XYZ9</CodigoVerificacao><DataEmissao>2026-12-14T10:31:00</DataEmissao>"
         "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>42</Numero>"
         "<Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-14</DataEmissao><Status>1</Status>"
         "</Rps><Servico><Discriminacao>Linha 1\\nLinha 2</Discriminacao></Servico>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></item></CompNfse>";
}

class Ipm204NaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente ambiente) {
    pn = std::make_unique<TOrvoNFSeX>();
    TabelaMunicipal t;
    t.provedor = "IPM";
    t.versao = "2.04";
    t.codigoIBGE = "4101507";
    t.nome = "Arapongas";
    t.uf = "PR";
    auto& enderecos = ambiente == dfe::TOrvoTipoAmbiente::taProducao ? t.producao : t.homologacao;
    enderecos["Recepcionar"] = cidade.UrlSemCertificado("/ipm204/ws");
    enderecos["ObterDANFSE"] = cidade.Url("/ipm204");
    PrepararComponenteDaCidade(*pn, pasta.path(), t, ambiente);
    auto& e = pn->Configuracoes().Geral().Emitente;
    e.WSUser = "loja.ç";
    e.WSSenha = "s3nha:ç";
  }
  // The city's route for the message AElemento, answering `corpo` inside "return".
  void Oferecer(const std::string& AElemento, bool AMarca, const std::string& corpo, bool esquema = true) {
    OperacaoPropria op;
    op.caminho = "/ipm204/ws";
    op.desempacotar = MensagemIpm204(AElemento, AMarca);
    if (esquema)
      op.esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04" / "nfse_v2-04.xsd";
    const std::string resposta = RespostaIpm204(AElemento, corpo);
    cidade.OferecerProprio(op, {[resposta](const std::string&) { return resposta; }});
  }
  RecordedRequest Ultimo() { return cidade.Servico.Requests().back(); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> pn = std::make_unique<TOrvoNFSeX>();
};

TEST_F(Ipm204NaPrefeitura, TheVersionGetsItsProviderWithItsSettings) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  auto* p = dynamic_cast<TOrvoNFSeProviderIPM204*>(pn->Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ConfigGeral().QuebradeLinha, "\\n");
  EXPECT_EQ(p->ConfigGeral().Identificador, "");
  EXPECT_TRUE(p->ConfigGeral().Autenticacao.RequerLogin);
  EXPECT_FALSE(p->ConfigSchemas().Validar);
  EXPECT_EQ(p->ConfigSchemas().GerarNFSe, "nfse_rt.xsd");
}

// The unit send: the marker first in homologation only; the NFS-e IPM returns inside "item" kept
// in the note of its RPS, its line break read back as CR LF.
TEST_F(Ipm204NaPrefeitura, UnitSendWrapsTheMessageUnderNet) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    bool marca;
  } casos[] = {{dfe::TOrvoTipoAmbiente::taHomologacao, true}, {dfe::TOrvoTipoAmbiente::taProducao, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.marca ? "homologation" : "production");
    cidade.Servico.server().ClearRequests();
    Preparar(c.ambiente);
    Oferecer("GerarNfseEnvio", c.marca,
             "<GerarNfseResposta><ListaNfse>" + CompNfseIpm204("77") + "</ListaNfse></GerarNfseResposta>");
    PreencherNotaAbrasf2(pn->NotasFiscais().New()->NFSe());
    pn->Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = pn->WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaIpm204(r.Erros), Mensagens{});
    EXPECT_TRUE(r.Sucesso);
    ASSERT_FALSE(cidade.NadaRecebido());
    const std::string corpo = Ultimo().body;
    const std::string inicio = std::string("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                           "xmlns:net=\"") + kIpm204NameSpace + "\"><soapenv:Header/><soapenv:Body>"
                                           "<net:GerarNfseEnvio>" + (c.marca ? kMarcaIpm204 : "") + "<Rps>";
    EXPECT_EQ(corpo.substr(0, inicio.size()), inicio);
    EXPECT_EQ(orvo::testing::ValorDeCabecalho(Ultimo(), "SOAPAction"),
              std::optional<std::string>(std::string(kIpm204NameSpace) + "#GerarNfseEnvio"));
    EXPECT_EQ(orvo::testing::LerPedido(Ultimo()).sujeitoCertificado, "");
    EXPECT_EQ(r.NumeroNota, "77");
    EXPECT_EQ(r.CodigoVerificacao, "XYZ9");
    TNotaFiscal* nota = pn->NotasFiscais().Items(0);
    EXPECT_NE(nota->XmlNfse().find("<item><Nfse"), std::string::npos) << nota->XmlNfse();
    EXPECT_EQ(nota->NFSe().Numero, "77");
    EXPECT_EQ(nota->NFSe().Servico.Discriminacao, "Linha 1\r\nLinha 2");
  }
}

// The queries never carry the marker; IPM's failures read as ABRASF messages.
TEST_F(Ipm204NaPrefeitura, BatchQueryAndIpmsFailureForms) {
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"retorno msg", "<retorno><msg>Lote n&#227;o encontrado &amp; expirado</msg><code>E160</code></retorno>",
       {{"E160", "Lote não encontrado & expirado"}}},
      {"abrasf list",
       "<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Protocolo "
       "invalido</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>",
       {{"E4", "Protocolo invalido"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
    Oferecer("ConsultarLoteRpsEnvio", false, c.corpo);
    pn->ConsultarLoteRps("PROT-1");
    const TNFSeConsultaLoteRpsResponse& r = pn->WebService().ConsultaLoteRps();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ListaIpm204(r.Erros), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
  // A batch that came back with its NFS-e inside "item".
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  Oferecer("ConsultarLoteRpsEnvio", false,
           "<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + CompNfseIpm204("78") +
               "</ListaNfse></ConsultarLoteRpsResposta>");
  pn->ConsultarLoteRps("PROT-1");
  const TNFSeConsultaLoteRpsResponse& r = pn->WebService().ConsultaLoteRps();
  EXPECT_EQ(ListaIpm204(r.Erros), Mensagens{});
  EXPECT_EQ(r.Situacao, "4");
  EXPECT_EQ(r.NumeroNota, "78");
}

// The query by RPS and the cancellation go without the marker, each under its "net" element and
// valid against the ABRASF 2.04 schema once taken out; IPM answers the query by RPS under
// "ConsultarNFSePorRpsResposta".
TEST_F(Ipm204NaPrefeitura, QueryByRpsAndCancellationNeverCarryTheMarker) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  Oferecer("ConsultarNfseRpsEnvio", false,
           "<ConsultarNFSePorRpsResposta>" + CompNfseIpm204("79") + "</ConsultarNFSePorRpsResposta>");
  pn->ConsultarNFSePorRps("42", "B", "1");
  const TNFSeConsultaNFSeporRpsResponse& q = pn->WebService().ConsultaNFSeporRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaIpm204(q.Erros), Mensagens{});
  EXPECT_EQ(q.NumeroNota, "79");
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(Ultimo(), "SOAPAction"),
            std::optional<std::string>(std::string(kIpm204NameSpace) + "#ConsultarNfseRpsEnvio"));

  Oferecer("CancelarNfseEnvio", false,
           "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
           "<IdentificacaoNfse><Numero>79</Numero></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
           "</InfPedidoCancelamento></Pedido><DataHora>2026-12-14T11:00:00</DataHora></Confirmacao>"
           "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
  // The cancellation alone (no query of the NFS-e after it).
  pn->Configuracoes().Geral().ConsultaAposCancelar = false;
  TInfCancelamento inf;
  inf.NumeroNFSe = "79";
  inf.CodCancelamento = "1";
  inf.MotCancelamento = "Erro na emissao";
  pn->CancelarNFSe(inf);
  TNFSeCancelaNFSeResponse& c = pn->WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ListaIpm204(c.Erros), Mensagens{});
  EXPECT_TRUE(c.Sucesso);
  EXPECT_GT(c.RetCancelamento().DataHora, 0);
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(Ultimo(), "SOAPAction"),
            std::optional<std::string>(std::string(kIpm204NameSpace) + "#CancelarNfseEnvio"));
}

// The reply clean-up, on the Body's content as the client takes it.
TEST(LimparRetornoIpm204, EachForm) {
  const struct {
    const char* nome;
    std::string retorno;
    std::string esperado;
  } casos[] = {
      {"pdf", "%PDF-1.4\n&<x>\n%%EOF", "%PDF-1.4\n&<x>\n%%EOF"},
      {"json retorno", "{\"retorno\":{\"code\":1,\"msg\":\"Nota <ok> & salva\"}}",
       "<ListaMensagemRetorno><MensagemRetorno><Codigo>1</Codigo><Mensagem>Nota &lt;ok&gt; &amp; salva</Mensagem>"
       "<Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>"},
      {"other json", "{\"erros\":[{\"codigo\":\"E1\"}]}", "{\"erros\":[{\"codigo\":\"E1\"}]}"},
      {"escaped answer", "<r>&lt;a&gt;x &amp;amp; y&lt;/a&gt;</r>", "<r><a>x &amp; y</a></r>"},
      {"carriage return", "<a>Obs 1&amp;#13;Obs 2</a>", "<a>Obs 1&#13;\nObs 2</a>"},
      {"a text's entities in a plain answer stay for the reader", "<a>A &amp; B &lt;Filial&gt; &amp;lt;</a>",
       "<a>A &amp; B &lt;Filial&gt; &amp;lt;</a>"},
      {"a text's entities in an escaped answer are unpacked once",
       "<r>&lt;a&gt;A &amp;amp; B &amp;lt;Filial&amp;gt;&lt;/a&gt;</r>", "<r><a>A &amp; B &lt;Filial&gt;</a></r>"},
      {"html tail", "<retorno><x>1</x><codigo_html>&lt;p&gt;</codigo_html></retorno>", "<retorno><x>1</x></retorno>"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(LimparRetornoIpm204(c.retorno, [](const std::string& t) { return t; }), c.esperado) << c.nome;
}

}  // namespace ipm204
}  // namespace
}  // namespace orvo::nfse::teste
