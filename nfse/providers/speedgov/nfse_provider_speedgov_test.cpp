// The SpeedGov provider on ABRASF 1.00 against a SpeedGov city on the loopback service's plain TLS
// port (the city takes no client certificate; an expired certificate is configured and still
// signs): each operation's request as the city reads it (header and message in CDATA, "]]>" split),
// the messages of the five kinds with the empty declaration where the city reads unqualified
// children, the batch and the cancellation signed and verified by the city, the NFS-e query's
// criteria, the checks that stop a request before anything is sent, and the replies read from
// "return".
#include "nfse/providers/speedgov/nfse_provider_speedgov.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/speedgov/cidade_speedgov_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace speedgov {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const std::string kBase = "http://ws.speedgov.com.br";
const std::string kTipos = " xmlns:tipos=\"" + kBase + "/tipos_v1.xsd\"";
const std::string kCabecalho = "<cabecalho xmlns=\"" + kBase +
                               "/cabecalho_v1.xsd\" versao=\"1\"><versaoDados xmlns=\"\">1</versaoDados></cabecalho>";


class SpeedGovNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  // The city on its plain TLS port; the shop's certificate (an expired one when the request goes
  // unsigned: the transport does not present it). The city's published v1 schemas qualify every
  // child in the message's namespace, where its service reads the children unqualified: the
  // messages are checked here by their exact text instead.
  void PrepararSpeedGov(const std::string& APfx = "company.pfx") {
    Opcoes o;
    o.provedor = "SpeedGov";
    o.semCertificado = true;
    o.pfx = APfx;
    Preparar(o);
  }
  // The operation as the local SpeedGov city offers it, on this test's path, answering with the
  // queue; the batch and the cancellation must carry valid signatures.
  void Oferecer(TMetodo AMetodo, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op = speedgov_cidade::DaCidade(ChaveAbrasf1(AMetodo));
    op.caminho = Caminho(ChaveAbrasf1(AMetodo));
    cidade.Oferecer(op, std::move(respostas));
  }
  // An answer element of the layout holding AConteudo, with its declaration.
  static PrefeituraDeTeste::Resposta Responder(const std::string& AElemento, const std::string& AConteudo) {
    return [=](const std::string&) { return RespostaAbrasf1(AElemento, kNsAbrasf1, kNsAbrasf1, AConteudo); };
  }
  // The one message the city took at the operation's path.
  std::string Mensagem(TMetodo AMetodo) {
    const auto m = cidade.Mensagens(Caminho(ChaveAbrasf1(AMetodo)));
    if (m.size() != 1) throw std::logic_error("expected one message at " + Caminho(ChaveAbrasf1(AMetodo)));
    return m[0];
  }
  // The header the city took with the request to the operation.
  std::string CabecalhoRecebido(TMetodo AMetodo) {
    for (const auto& p : cidade.Servico.Requests())
      if (p.Path() == Caminho(ChaveAbrasf1(AMetodo))) {
        std::string motivo;
        return orvo::testing::DesempacotarCabecalho(p, "header", Embalagem::CDATA, motivo);
      }
    return "(none)";
  }
  // The NFS-e query of the fields as filled.
  void ConsultarNFSe(const std::function<void(TInfConsultaNFSe&)>& APreencher) {
    TNFSeConsultaNFSeResponse& r = nfse().WebService().ConsultaNFSe();
    r.Clear();
    r.InfConsultaNFSe.tpRetorno = TtpRetorno::trXml;
    APreencher(r.InfConsultaNFSe);
    nfse().ConsultarNFSe();
  }
};

// Each operation: "nfse:<Operation>" bound to the layout's namespace on the envelope, an empty
// SOAP action, no client certificate, header and message each in CDATA ("]]>" split).
TEST_F(SpeedGovNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararSpeedGov("expired.pfx");
  std::vector<EnvelopeEsperado> esperados;
  for (const OperacaoAbrasf1& o : kOperacoesAbrasf1)
    esperados.push_back({o.metodo, nullptr, LocalDoNameSpace::NoEnvelope, "", {"parameters", Embalagem::CDATA, ""},
                         "header"});
  const std::string elementos[] = {"nfse:RecepcionarLoteRps", "nfse:ConsultarSituacaoLoteRps", "nfse:ConsultarLoteRps",
                                   "nfse:ConsultarNfsePorRps", "nfse:ConsultarNfse",      "nfse:CancelarNfse"};
  for (size_t i = 0; i < esperados.size(); ++i) esperados[i].elemento = elementos[i].c_str();
  ConferirEnvelopes(esperados, "xmlns:nfse=\"" + kNsAbrasf1 + "\"");
}

// The messages of the five kinds through the component, each as the city takes it.
TEST_F(SpeedGovNaPrefeitura, TheMessagesCarryTheEmptyDeclarationWhereTheCityReadsUnqualifiedChildren) {
  PrepararSpeedGov();
  const std::string nsSituacao = kBase + "/consultar_situacao_lote_rps_envio_v1.xsd";
  Oferecer(TMetodo::tmConsultarSituacao, {Responder("ConsultarSituacaoLoteRpsResposta",
                                                    "<NumeroLote>6</NumeroLote><Situacao>4</Situacao>")});
  nfse().ConsultarSituacao("P&1", "6");
  EXPECT_EQ(Mensagem(TMetodo::tmConsultarSituacao),
            "<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + nsSituacao + "\"" + kTipos +
                "><Prestador xmlns=\"\"><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
                "</Prestador><Protocolo xmlns=\"\">P&amp;1</Protocolo></ConsultarSituacaoLoteRpsEnvio>");
  EXPECT_EQ(nfse().WebService().ConsultaSituacao().Situacao, "4");

  Oferecer(TMetodo::tmConsultarLote,
           {Responder("ConsultarLoteRpsResposta", "<ListaNfse>" + CompNfseAbrasf1("", "701", "15", "11222333000181") +
                                                      "</ListaNfse>")});
  nfse().ConsultarLoteRps("P1", "6");
  EXPECT_EQ(Mensagem(TMetodo::tmConsultarLote),
            "<ConsultarLoteRpsEnvio xmlns=\"" + kBase + "/consultar_lote_rps_envio_v1.xsd\"" + kTipos +
                "><Prestador xmlns=\"\"><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
                "</Prestador><Protocolo xmlns=\"\">P1</Protocolo></ConsultarLoteRpsEnvio>");

  Oferecer(TMetodo::tmConsultarNFSePorRps,
           {Responder("ConsultarNfseRpsResposta", CompNfseAbrasf1("", "701", "15", "11222333000181"))});
  nfse().ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(Mensagem(TMetodo::tmConsultarNFSePorRps),
            "<ConsultarNfseRpsEnvio xmlns=\"" + kBase +
                "/consultar_nfse_rps_envio_v1.xsd\"><IdentificacaoRps xmlns=\"\"><Numero>15</Numero><Serie>A</Serie>"
                "<Tipo>1</Tipo></IdentificacaoRps><Prestador xmlns=\"\"><Cnpj>11222333000181</Cnpj>"
                "<InscricaoMunicipal>123456</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>");
  EXPECT_EQ(nfse().WebService().ConsultaNFSeporRps().NumeroNota, "701");

  // The cancellation: the empty declaration on "Pedido" only, the information signed.
  Oferecer(TMetodo::tmCancelarNFSe,
           {[](const std::string& m) {
             const std::string pedido = m.substr(m.find("<Pedido"), m.find("</Pedido>") + 9 - m.find("<Pedido"));
             return CancelamentoAbrasf1(kNsAbrasf1, kNsAbrasf1, pedido, "2026-12-15T10:00:00");
           }});
  Cancelar("701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string cancelamento = Mensagem(TMetodo::tmCancelarNFSe);
  EXPECT_EQ(cancelamento.substr(0, cancelamento.find("<Signature")),
            "<CancelarNfseEnvio xmlns=\"" + kBase +
                "/cancelar_nfse_envio_v1.xsd\"><Pedido xmlns=\"\"><InfPedidoCancelamento Id=\"Canc_11222333000181123456701\">"
                "<IdentificacaoNfse><Numero>701</Numero><Cnpj>11222333000181</Cnpj>"
                "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
                "</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento>");
  EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()), Mensagens{});
  EXPECT_TRUE(nfse().WebService().CancelaNFSe().Sucesso);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The batch: "LoteRps" with the empty declaration ahead of its Id, the RPS unqualified like the
// batch's other children and unsigned, the batch signed and verified by the city; the protocol read from
// "return".
TEST_F(SpeedGovNaPrefeitura, TheBatchIsSignedAndTheRpsIsNot) {
  PrepararSpeedGov();
  Oferecer(TMetodo::tmRecepcionar,
           {Responder("EnviarLoteRpsResposta", "<NumeroLote>6</NumeroLote><DataRecebimento>2026-12-15T09:00:00"
                                               "</DataRecebimento><Protocolo>S-6</Protocolo>")});
  Oferecer(TMetodo::tmConsultarSituacao, {Responder("ConsultarSituacaoLoteRpsResposta",
                                                    "<NumeroLote>6</NumeroLote><Situacao>4</Situacao>")});
  NovaNota("15");
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "S-6") << nfse().WebService().Emite().ArquivoRetorno;
  const std::string m = Mensagem(TMetodo::tmRecepcionar);
  EXPECT_EQ(m.substr(0, m.find("<Rps")),
            "<EnviarLoteRpsEnvio xmlns=\"" + kBase +
                "/enviar_lote_rps_envio_v1.xsd\"><LoteRps xmlns=\"\" Id=\"Lote_6\"><NumeroLote>6</NumeroLote>"
                "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
                "<QuantidadeRps>1</QuantidadeRps><ListaRps>");
  EXPECT_NE(m.find("<ListaRps><Rps><InfRps Id=\"Rps_15B\">"), std::string::npos) << m;
  const std::regex assinatura("<Signature ");
  EXPECT_EQ(std::distance(std::sregex_iterator(m.begin(), m.end(), assinatura), std::sregex_iterator()), 1) << m;
  EXPECT_NE(m.find("</LoteRps><Signature "), std::string::npos) << m;
  // The fixed header whatever the data version configured.
  EXPECT_EQ(CabecalhoRecebido(TMetodo::tmRecepcionar), kCabecalho);
}

// An issuer without municipal registration: no "InscricaoMunicipal" in any message.
TEST_F(SpeedGovNaPrefeitura, AnIssuerWithoutRegistrationWritesNone) {
  PrepararSpeedGov();
  nfse().Configuracoes().Geral().Emitente.InscMun.clear();
  Oferecer(TMetodo::tmConsultarSituacao, {Responder("ConsultarSituacaoLoteRpsResposta",
                                                    "<NumeroLote>6</NumeroLote><Situacao>4</Situacao>")});
  Oferecer(TMetodo::tmConsultarNFSe, {Responder("ConsultarNfseResposta", "<ListaNfse/>")});
  Oferecer(TMetodo::tmCancelarNFSe, {Responder("CancelarNfseResposta", "<Cancelamento/>")});
  nfse().ConsultarSituacao("P1", "6");
  nfse().ConsultarNFSePorNumero("77");
  Cancelar("701");
  for (TMetodo metodo : {TMetodo::tmConsultarSituacao, TMetodo::tmConsultarNFSe, TMetodo::tmCancelarNFSe}) {
    const auto mensagens = cidade.Mensagens(Caminho(ChaveAbrasf1(metodo)));
    ASSERT_FALSE(mensagens.empty()) << ChaveAbrasf1(metodo);
    for (const std::string& m : mensagens) {
      EXPECT_NE(m.find("<Cnpj>11222333000181</Cnpj>"), std::string::npos) << m;
      EXPECT_EQ(m.find("InscricaoMunicipal"), std::string::npos) << m;
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The header is SpeedGov's fixed text whatever data version the settings hold.
TEST_F(SpeedGovNaPrefeitura, TheHeaderIsFixedWhateverTheDataVersion) {
  PrepararSpeedGov();
  Provedor().ConfigWebServices().VersaoDados = "2.04";
  Oferecer(TMetodo::tmConsultarSituacao, {Responder("ConsultarSituacaoLoteRpsResposta",
                                                    "<NumeroLote>6</NumeroLote><Situacao>4</Situacao>")});
  nfse().ConsultarSituacao("P1", "6");
  EXPECT_EQ(CabecalhoRecebido(TMetodo::tmConsultarSituacao), kCabecalho);
}

// The NFS-e query: its criteria after "Prestador", unprefixed, each with the empty declaration.
TEST_F(SpeedGovNaPrefeitura, TheNFSeQueryCriteria) {
  PrepararSpeedGov();
  const std::string raiz = "<ConsultarNfseEnvio xmlns=\"" + kBase + "/consultar_nfse_envio_v1.xsd\"" + kTipos +
                           "><Prestador xmlns=\"\"><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>123456"
                           "</InscricaoMunicipal></Prestador>";
  struct Caso {
    const char* nome;
    std::function<void(TInfConsultaNFSe&)> preencher;
    std::string criterios;
  };
  const Caso casos[] = {
      {"by number", [](TInfConsultaNFSe& i) { i.NumeroIniNFSe = "77"; }, "<NumeroNfse xmlns=\"\">77</NumeroNfse>"},
      {"by period",
       [](TInfConsultaNFSe& i) {
         i.tpConsulta = TtpConsulta::tcPorPeriodo;
         i.DataInicial = rtl::EncodeDate(2026, 12, 1);
         i.DataFinal = rtl::EncodeDate(2026, 12, 14);
       },
       "<PeriodoEmissao xmlns=\"\"><DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-14</DataFinal>"
       "</PeriodoEmissao>"},
      {"one period date alone writes no period",
       [](TInfConsultaNFSe& i) {
         i.tpConsulta = TtpConsulta::tcPorPeriodo;
         i.DataInicial = rtl::EncodeDate(2026, 12, 1);
         i.NumeroIniNFSe = "77";
       },
       "<NumeroNfse xmlns=\"\">77</NumeroNfse>"},
      {"a taker with 11 digits as Cpf, the registration escaped",
       [](TInfConsultaNFSe& i) {
         i.NumeroIniNFSe = "77";
         i.CNPJTomador = "111.444.777-35";
         i.IMTomador = "A<1>&";
       },
       "<NumeroNfse xmlns=\"\">77</NumeroNfse><Tomador xmlns=\"\"><CpfCnpj><Cpf>11144477735</Cpf></CpfCnpj>"
       "<InscricaoMunicipal>A&lt;1&gt;&amp;</InscricaoMunicipal></Tomador>"},
      {"the intermediary's name as its digits",
       [](TInfConsultaNFSe& i) {
         i.NumeroIniNFSe = "77";
         i.CNPJInter = "11444777000161";
         i.IMInter = "55&5";
         i.RazaoInter = "Agencia <2> & Filhos 3";
       },
       "<NumeroNfse xmlns=\"\">77</NumeroNfse><IntermediarioServico xmlns=\"\"><RazaoSocial>23</RazaoSocial>"
       "<CpfCnpj><Cnpj>11444777000161</Cnpj></CpfCnpj><InscricaoMunicipal>55&amp;5</InscricaoMunicipal>"
       "</IntermediarioServico>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.Servico.ClearRequests();
    const auto antes = cidade.Mensagens(Caminho("ConsultarNFSe")).size();
    Oferecer(TMetodo::tmConsultarNFSe,
             {Responder("ConsultarNfseResposta",
                        "<ListaNfse>" + CompNfseAbrasf1("", "77", "15", "11222333000181") + "</ListaNfse>")});
    ConsultarNFSe(c.preencher);
    const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSe"));
    ASSERT_EQ(mensagens.size(), antes + 1);
    EXPECT_EQ(mensagens.back(), raiz + c.criterios + "</ConsultarNfseEnvio>");
    EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), Mensagens{});
    // The answer found under "return"/"ConsultarNfseResposta" once decoded.
    ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "77");
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// What stops a request before anything is sent: nothing reaches the operation's path.
TEST_F(SpeedGovNaPrefeitura, ChecksStopTheRequestBeforeAnythingIsSent) {
  PrepararSpeedGov();
  struct Caso {
    const char* nome;
    TMetodo metodo;
    std::function<const TNFSeWebserviceResponse&()> chamar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"a query of services taken", TMetodo::tmConsultarNFSe,
       [this]() -> const TNFSeWebserviceResponse& {
         nfse().ConsultarNFSeServicoTomadoPorNumero("77");
         return nfse().WebService().ConsultaNFSe();
       },
       {{"X001", "Serviço não implementado pelo Provedor."}}},
      {"a range query", TMetodo::tmConsultarNFSe,
       [this]() -> const TNFSeWebserviceResponse& {
         nfse().ConsultarNFSePorFaixa("1", "9");
         return nfse().WebService().ConsultaNFSe();
       },
       {{"X001", "Serviço não implementado pelo Provedor."}}},
      {"a situation query without protocol", TMetodo::tmConsultarSituacao,
       [this]() -> const TNFSeWebserviceResponse& {
         nfse().ConsultarSituacao("", "6");
         return nfse().WebService().ConsultaSituacao();
       },
       {{"X101", "Número do Protocolo não informado."}}},
      {"a cancellation without number", TMetodo::tmCancelarNFSe,
       [this]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf;
         inf.CodCancelamento = "2";
         nfse().CancelarNFSe(inf);
         return nfse().WebService().CancelaNFSe();
       },
       {{"X108", "Número da NFSe não informado."}}},
      {"a cancellation without code", TMetodo::tmCancelarNFSe,
       [this]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf;
         inf.NumeroNFSe = "701";
         nfse().CancelarNFSe(inf);
         return nfse().WebService().CancelaNFSe();
       },
       {{"X109", "Código de Cancelamento não informado."}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.Servico.ClearRequests();
    const TNFSeWebserviceResponse& r = c.chamar();
    EXPECT_EQ(Erros(r), c.erros);
    EXPECT_EQ(r.ArquivoEnvio, "");
    // (the component's NFS-e query after a cancellation may follow)
    for (const auto& p : cidade.Servico.Requests()) EXPECT_NE(p.Path(), Caminho(ChaveAbrasf1(c.metodo)));
  }
}

// A purpose code outside its list in a returned NFS-e: "X999" with the conversion's message.
TEST_F(SpeedGovNaPrefeitura, AnUnknownPurposeCodeInAReplyIsX999) {
  PrepararSpeedGov();
  std::string nota = CompNfseAbrasf1("", "77", "15", "11222333000181");
  nota.insert(nota.find("</InfNfse>"), "<ControleIBSCBS><FinNFSe>9</FinNFSe><IndDest>0</IndDest>"
                                       "<CIndOp>100301</CIndOp></ControleIBSCBS>");
  Oferecer(TMetodo::tmConsultarNFSe, {Responder("ConsultarNfseResposta", "<ListaNfse>" + nota + "</ListaNfse>")});
  nfse().ConsultarNFSePorNumero("77");
  const Mensagens erros = Erros(nfse().WebService().ConsultaNFSe());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_NE(erros[0].second.find("Valor string inválido para TfinNFSe: 9"), std::string::npos) << erros[0].second;
}

}  // namespace speedgov
}  // namespace
}  // namespace orvo::nfse::teste
