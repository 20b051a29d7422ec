// ISSDSF and ISSCampinas on ABRASF 2.03 against their city on the loopback service: the message
// inside "nfse:<Operation>" as it is, no namespace on it, every request's signatures verified by
// xmlsec1 on the bytes received (ISSDSF's message also against its 2.03 schema, which has no
// namespace); replies in prefixed SOAP envelopes, with stray bytes, read as the plain response.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas203.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf203.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issdsf203 {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using orvo::testing::Embalagem;

enum class Cidade { ISSDSF, ISSCampinas };

const std::string kNsResposta = "http://www.abrasf.org.br/nfse.xsd";

std::string Caminho(const std::string& chave) { return "/issdsf203/" + chave; }

// "LimparXML": texts of the test's own.
TEST(LimpezaISSDSF203, OnlyThePredefinedEntitiesStayAndStrayControlCharactersGo) {
  struct Caso {
    std::string entrada, saida;
  };
  const Caso casos[] = {
      {"<a>A & B &amp; C</a>", "<a>A &amp; B &amp; C</a>"},
      {"<a>&lt;tag&gt; &quot;x&quot; &apos;y&apos;</a>", "<a>&lt;tag&gt; &quot;x&quot; &apos;y&apos;</a>"},
      {"<a>&#233;t&#xE9;</a>", "<a>&amp;#233;t&amp;#xE9;</a>"},
      {std::string("<a>um") + '\0' + "dois\vtres\fquatro</a>", "<a>umdoistresquatro</a>"},
      {"<a>fim &</a>", "<a>fim &amp;</a>"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TOrvoNFSeXWebserviceISSDSF203::LimparXML(c.entrada), c.saida) << c.entrada;
}

class ISSDSF203NaPrefeitura : public ::testing::TestWithParam<Cidade> {
 protected:
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = GetParam() == Cidade::ISSDSF ? "ISSDSF" : "ISSCampinas";
    t.versao = "2.03";
    t.codigoIBGE = "3509502";
    t.nome = "Campinas";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  TOrvoNFSeProviderABRASFv2& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderABRASFv2*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no ABRASF 2.0x provider");
    return *p;
  }
  // The operation as the city reads it: the message right inside "nfse:<element>" ("nfse" bound on
  // the envelope to the ABRASF host), signed; the answer element prefixed inside the prefixed
  // response element; `extra` put after the answer (stray bytes).
  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& resposta,
                bool comEsquema = true) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "nfse:" + elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kBaseServicoAbrasf2Cidade;
    op.carregador = {"", Embalagem::Elementos, ""};
    if (GetParam() == Cidade::ISSDSF && comEsquema)
      op.esquema = orvo::testing::SharedDataDir() / "schemas/nfse-providers/ISSDSF/nfse_v2-03_ima.xsd";
    op.assinada = true;
    op.elementoResposta = "ns2:" + elemento + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNsResposta + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, {[resposta](const std::string&) { return resposta; }}, Carga::Inline);
  }
  void Notas(int quantidade) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < quantidade; ++i) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaAbrasf2(n);
      n.IdentificacaoRps.Numero = std::to_string(42 + i);
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
    }
  }
  std::string UltimaMensagem(const std::string& chave) {
    const auto m = cidade.Mensagens(Caminho(chave));
    return m.empty() ? std::string() : m.back();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

std::string NomeDaCidade(const ::testing::TestParamInfo<Cidade>& i) {
  return i.param == Cidade::ISSDSF ? "ISSDSF" : "ISSCampinas";
}

const std::string kRecibo =
    "<ns2:EnviarLoteRpsResposta><ns2:NumeroLote>7</ns2:NumeroLote><ns2:DataRecebimento>2026-12-14T10:31:00"
    "</ns2:DataRecebimento><ns2:Protocolo>P-7&amp;1</ns2:Protocolo></ns2:EnviarLoteRpsResposta>";

// The batch: no namespace on any element of the message, the emitter directly in the batch or in
// its "Prestador" group, as the setting says; the batch and each RPS signature verify.
TEST_P(ISSDSF203NaPrefeitura, TheBatchAsTheCityReadsIt) {
  struct Caso {
    const char* nome;
    bool grupo;
    std::string cnpj, inscricao, trecho;
    bool esquema = true;  // the city's schema takes no "Prestador" group in the batch
  };
  const Caso casos[] = {
      {"the emitter in the batch", false, "11.222.333/0001-81", "123456",
       "<NumeroLote>7</NumeroLote><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456"
       "</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps><ListaRps>"},
      {"the emitter in its group", true, "11.222.333/0001-81", "123456",
       "<NumeroLote>7</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>"
       "123456</InscricaoMunicipal></Prestador><QuantidadeRps>2</QuantidadeRps>", false},
      {"no registration, a CPF", false, "123.456.789-09", "",
       "<NumeroLote>7</NumeroLote><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj><QuantidadeRps>2</QuantidadeRps>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Oferecer("Recepcionar", "RecepcionarLoteRps", kRecibo, c.esquema);
    Provedor().ConfigMsgDados().GerarPrestadorLoteRps = c.grupo;
    nfse.Configuracoes().Geral().Emitente.CNPJ = c.cnpj;
    nfse.Configuracoes().Geral().Emitente.InscMun = c.inscricao;
    Notas(2);
    nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.Protocolo, "P-7&1");
    const std::string msg = UltimaMensagem("Recepcionar");
    const std::string versao = GetParam() == Cidade::ISSDSF ? " versao=\"2.03\"" : "";
    EXPECT_EQ(msg.rfind("<EnviarLoteRpsEnvio><LoteRps Id=\"", 0), 0u) << msg.substr(0, 200);
    EXPECT_NE(msg.find(versao + ">" + c.trecho), std::string::npos) << msg.substr(0, 600);
    EXPECT_EQ(msg.find("abrasf"), std::string::npos) << msg;
    const auto pedido = cidade.Pedidos(Caminho("Recepcionar")).back();
    EXPECT_EQ(pedido.declaracoesEnvelope.size(), 2u);
    std::string corpo;
    for (const auto& pedidoRecebido : cidade.Servico.Requests())
      if (pedidoRecebido.Path() == Caminho("Recepcionar")) corpo = pedidoRecebido.body;
    EXPECT_NE(corpo.find("<nfse:RecepcionarLoteRps><EnviarLoteRpsEnvio>"), std::string::npos) << corpo.substr(0, 500);
  }
}

TEST_P(ISSDSF203NaPrefeitura, TheUnitSendHoldsOnlyTheSignedRps) {
  Oferecer("GerarNFSe", "GerarNfse", "<ns2:GerarNfseResposta><ns2:ListaMensagemRetorno/></ns2:GerarNfseResposta>");
  Notas(1);
  nfse.Emitir("8", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string msg = UltimaMensagem("GerarNFSe");
  EXPECT_EQ(msg.rfind("<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico", 0), 0u) << msg.substr(0, 200);
  EXPECT_NE(msg.find("</Rps></GerarNfseEnvio>"), std::string::npos);
  EXPECT_NE(msg.find("<Signature"), std::string::npos);
}

// Every query and the cancellation leave signed (the city refuses an unsigned one).
TEST_P(ISSDSF203NaPrefeitura, EveryQueryAndTheCancellationLeaveSigned) {
  struct Caso {
    const char* chave;
    const char* elemento;
    std::string resposta;
    std::function<void()> chamar;
    std::string raiz;
  };
  const Caso casos[] = {
      {"ConsultarLote", "ConsultarLoteRps", "<ns2:ConsultarLoteRpsResposta><ns2:Situacao>4</ns2:Situacao>"
                                            "</ns2:ConsultarLoteRpsResposta>",
       [&] { nfse.ConsultarLoteRps("P-7", "7"); }, "<ConsultarLoteRpsEnvio>"},
      {"ConsultarNFSeRps", "ConsultarNfsePorRps", "<ns2:ConsultarNfseRpsResposta/>",
       [&] { nfse.ConsultarNFSePorRps("42", "B", "1"); }, "<ConsultarNfseRpsEnvio>"},
      {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa", "<ns2:ConsultarNfseFaixaResposta/>",
       [&] { nfse.ConsultarNFSePorFaixa("10", "20"); }, "<ConsultarNfseFaixaEnvio>"},
      {"CancelarNFSe", "CancelarNfse", "<ns2:CancelarNfseResposta/>",
       [&] {
         TInfCancelamento inf;
         inf.NumeroNFSe = "901";
         inf.CodCancelamento = "1";
         inf.MotCancelamento = "Erro <de> & digitacao";
         inf.CodMunicipio = 3509502;
         nfse.CancelarNFSe(inf);
       },
       "<CancelarNfseEnvio>"},
  };
  nfse.Configuracoes().Geral().Emitente.InscMun = "123456";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    Oferecer(c.chave, c.elemento, c.resposta);
    c.chamar();
    const std::string msg = UltimaMensagem(c.chave);
    EXPECT_EQ(msg.rfind(c.raiz, 0), 0u) << msg.substr(0, 200);
    EXPECT_NE(msg.find("<Signature"), std::string::npos);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The send test has no operation: nothing is sent.
TEST_P(ISSDSF203NaPrefeitura, TheSendTestIsNotOffered) {
  Notas(1);
  nfse.Emitir("9", TmodoEnvio::meTeste, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Serviço Teste Envio não implementado para este provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// A reply with prefixed elements, and (for ISSDSF, which cleans them) stray control characters and
// a bare "&", reads as the plain response.
TEST_P(ISSDSF203NaPrefeitura, APrefixedReplyReadsAsThePlainResponse) {
  const bool sujo = GetParam() == Cidade::ISSDSF;
  const std::string resposta =
      "<ns2:EnviarLoteRpsResposta><ns2:NumeroLote>7</ns2:NumeroLote><ns2:DataRecebimento>2026-12-14T10:31:00"
      "</ns2:DataRecebimento><ns2:Protocolo>P" +
      std::string(sujo ? std::string("\f") + '\0' : "") + "-77</ns2:Protocolo><ns2:ListaMensagemRetornoLote>"
      "<ns2:MensagemRetorno><ns2:Codigo>A1</ns2:Codigo><ns2:Mensagem>Aviso " +
      (sujo ? "R & D" : "R &amp; D") + "</ns2:Mensagem></ns2:MensagemRetorno></ns2:ListaMensagemRetornoLote>"
      "</ns2:EnviarLoteRpsResposta>";
  Oferecer("Recepcionar", "RecepcionarLoteRps", resposta);
  Notas(1);
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(r.Protocolo, "P-77");
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"A1", "Aviso R & D"}}));
}

INSTANTIATE_TEST_SUITE_P(Cidades, ISSDSF203NaPrefeitura, ::testing::Values(Cidade::ISSDSF, Cidade::ISSCampinas),
                         NomeDaCidade);

// ISSCampinas 2.03: a line break of the description travels as the four characters "\s\n" and
// reads back as CR LF.
TEST(LeiauteISSCampinas203, ALineBreakTravelsAsBackslashSBackslashN) {
  TOrvoNFSeX nfse;
  nfse.Configuracoes().Arquivos().Salvar = false;
  nfse.SetProvedor(TnfseProvedor::proISSCampinas, TVersaoNFSe::ve203);
  ASSERT_TRUE(nfse.Provider());
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2";
  const std::string rps = DocumentoDoEscritor(nfse, n);
  EXPECT_NE(rps.find("<Discriminacao>Linha 1\\s\\nLinha 2</Discriminacao>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << rps;
  const TNFSe lida = NotaLidaPeloProvedor(nfse, rps);
  EXPECT_EQ(lida.Servico.Discriminacao, "Linha 1\r\nLinha 2");
}

}  // namespace issdsf203
}  // namespace
}  // namespace orvo::nfse::teste
