// DataSmart against its city on the loopback service: the two body siblings tied by "#1" with the
// credentials and the municipality alias of the environment (a password with markup arriving
// intact, masked in the saved files), the writer's Id on "Rps", the "gerarNfseResponse" wrapper of
// messages, the query of a cancelled note, the cancellation's confirmation and the replies that
// lack what the reading needs.
#include "nfse/providers/datasmart/nfse_provider_datasmart.h"
#include "nfse/providers/datasmart/cidade_datasmart_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace datasmart {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kUsuario = "loja";
const std::string kSenha = "a&b<c";

std::string Caminho(const std::string& chave) { return "/datasmart/" + chave; }

class DataSmartNaCidade : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente AAmbiente, const std::string& AParams = "") {
    TabelaMunicipal t;
    t.provedor = "DataSmart";
    t.versao = "2.02";
    for (const char* chave : {"Recepcionar", "GerarNFSe", "ConsultarNFSePorFaixa", "ConsultarNFSeRps", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    if (!AParams.empty()) t.extras["Params"] = AParams;
    auto& c = nfse.Configuracoes();
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, AAmbiente);
    c.WebServices().Salvar = true;
    auto& e = c.Geral().Emitente;
    e.RazSocial = "Empresa de Teste";
    e.WSUser = kUsuario;
    e.WSSenha = kSenha;
    Provedor().ConfigSchemas().Validar = false;
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The city serving the operation O (its message element E), refusing a wrong login or alias,
  // answering `resposta` escaped in "return"/"outputXML".
  void Oferecer(const std::string& chave, const std::string& O, const std::string& E, const std::string& prefeitura,
                std::function<std::string(const std::string&)> resposta) {
    OperacaoPropria op;
    op.caminho = Caminho(chave);
    op.desempacotar = [O, E, prefeitura](const RecordedRequest& r, std::string& motivo) -> std::string {
      PedidoDataSmart p;
      motivo = LerCorpoDataSmart(r.body, O, E, p);
      if (motivo.empty() && (p.usuario != kUsuario || p.senha != kSenha)) motivo = "login refused";
      if (motivo.empty() && p.prefeitura != prefeitura) motivo = "municipality " + p.prefeitura;
      return p.mensagem;
    };
    op.conferencias = {[O](const RecordedRequest& r) -> std::string {
      const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
      if (g.soapAction != std::optional<std::string>(std::string(kBaseDataSmart) + "/" + O)) return "SOAP action";
      const std::vector<std::string> esperadas = {"xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                                                  std::string("xmlns:dat=\"") + kBaseDataSmart + "/\"",
                                                  "xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""};
      return g.declaracoesEnvelope == esperadas ? "" : "envelope declarations";
    }};
    cidade.OferecerProprio(op, {[O, resposta](const std::string& m) {
                             return orvo::testing::RespostaSoap(11, "dat:" + O + "Response",
                                                                std::string("xmlns:dat=\"") + kBaseDataSmart + "/\"",
                                                                "return",
                                                                "<outputXML>" + EscaparMensagem(SemDeclaracaoXml(resposta(m))) +
                                                                    "</outputXML>",
                                                                Carga::Inline);
                           }});
  }
  TNFSe& NovaNota() {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.RpsSubstituido = TIdentificacaoRps{};
    n.OutrasInformacoes = "Pedido 7";
    return n;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
};

// The unit send in each environment: the alias of homologation, the municipality's alias in
// production (empty without one); the login intact; the RPS with its Id on "Rps", its other
// information, no municipal tax code; the NFS-e read; the password masked in the saved files.
TEST_F(DataSmartNaCidade, TheUnitSendWithTheAliasOfTheEnvironment) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* params;
    const char* prefeitura;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao, "AliasCidade:CIDADE_X", kPrefeituraHomologacaoDataSmart},
      {dfe::TOrvoTipoAmbiente::taProducao, "AliasCidade:CIDADE_X", "CIDADE_X"},
  };
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao, "AliasCidade:CIDADE_X");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.prefeitura);
    nfse.NotasFiscais().Clear();
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    Oferecer("GerarNFSe", "GerarNfse", "GerarNfseEnvio", c.prefeitura, [&](const std::string&) {
      return respostas.CompNfse("900", "42", "11222333000181");
    });
    NovaNota();
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "900");
    EXPECT_EQ(nfse.WebService().Emite().Data, rtl::EncodeDate(2026, 12, 14));
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const std::string msg = cidade.Mensagens(Caminho("GerarNFSe")).back();
    EXPECT_NE(msg.find("<InfDeclaracaoPrestacaoServico><Rps Id=\"Rps_42B\">"), std::string::npos) << msg;
    EXPECT_NE(msg.find("<OutrasInformacoes>Pedido 7</OutrasInformacoes>"), std::string::npos) << msg;
    EXPECT_EQ(msg.find("CodigoTributacaoMunicipio"), std::string::npos) << msg;
    const auto soap = ArquivosSalvos(pasta.path(), "-soap");
    ASSERT_FALSE(soap.empty());
    for (const std::string& s : ArquivosSalvos(pasta.path(), "")) EXPECT_EQ(s.find("a&amp;b&lt;c"), std::string::npos);
    bool mascarada = false;
    for (const std::string& s : soap) mascarada = mascarada || s.find("<Password>********</Password>") != std::string::npos;
    EXPECT_TRUE(mascarada);
  }
}

// In production a municipality without "AliasCidade" sends an empty "Prefeitura".
TEST_F(DataSmartNaCidade, ProductionWithoutTheAliasSendsItEmpty) {
  Preparar(dfe::TOrvoTipoAmbiente::taProducao);
  Oferecer("GerarNFSe", "GerarNfse", "GerarNfseEnvio", "",
           [&](const std::string&) { return respostas.CompNfse("901", "42", "11222333000181"); });
  NovaNota();
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "901");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A reply wrapped in "gerarNfseResponse" gives only its messages: none is a success, an error is
// reported; a reply without an NFS-e is "X203"; an NFS-e without its data is "X999".
TEST_F(DataSmartNaCidade, TheWrapperOfMessagesAndTheRepliesWithoutAnNfse) {
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    bool sucesso;
  } casos[] = {
      {"wrapper without messages", "<gerarNfseResponse><GerarNfseResposta/></gerarNfseResponse>", {}, true},
      {"wrapper with an error",
       "<gerarNfseResponse><GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
       "<Mensagem>RPS ja informado</Mensagem></MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>"
       "</gerarNfseResponse>",
       {{"E10", "RPS ja informado"}},
       false},
      {"no NFS-e", "<Lista/>", {{"X203", "Não foi retornado nenhuma NFSe."}}, false},
      {"an NFS-e without its data", "<CompNfse><Nfse/></CompNfse>",
       {{"X999", "Resposta do serviço ilegível: NFS-e retornada sem InfNfse."}},
       false},
  };
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Oferecer("GerarNFSe", "GerarNfse", "GerarNfseEnvio", kPrefeituraHomologacaoDataSmart,
             [&c](const std::string&) { return c.resposta; });
    nfse.NotasFiscais().Clear();
    NovaNota();
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), c.erros);
    EXPECT_EQ(nfse.WebService().Emite().Sucesso, c.sucesso);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The query by RPS: a cancelled note is "Nota Cancelada" with the confirmation's date; the issue
// date read as a date; a note in force keeps no cancellation.
TEST_F(DataSmartNaCidade, TheQueryByRpsOfACancelledNote) {
  const struct {
    const char* nome;
    std::string cancelamento;
    const char* situacao;
    rtl::TDateTime dataCanc;
  } casos[] = {
      {"cancelled",
       "<NfseCancelamento><Confirmacao><DataHora>2026-12-15T09:00:00</DataHora></Confirmacao></NfseCancelamento>",
       "Nota Cancelada", rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0)},
      {"in force", "", "", 0},
  };
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Oferecer("ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio", kPrefeituraHomologacaoDataSmart,
             [&](const std::string&) {
               std::string comp = respostas.CompNfse("900", "42", "11222333000181");
               comp.insert(comp.rfind("</ns4:CompNfse>"), c.cancelamento);
               return comp;
             });
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSePorRps("42", "B", "1");
    const auto& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.DescSituacao, c.situacao);
    EXPECT_EQ(r.DataCanc, c.dataCanc);
    EXPECT_EQ(r.NumeroNota, "900");
    EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 14));
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The cancellation's answer: the confirmation read into the result; each missing level its code.
TEST_F(DataSmartNaCidade, TheCancellationAnswer) {
  const std::string confirmacao =
      "<Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cnpj>"
      "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308"
      "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento>"
      "</Pedido><DataHora>2026-12-15T09:00:00</DataHora></Confirmacao>";
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"confirmed",
       "<cancelarNfseResponse><CancelarNfseResposta><RetCancelamento><NfseCancelamento>" + confirmacao +
           "</NfseCancelamento></RetCancelamento></CancelarNfseResposta></cancelarNfseResponse>",
       {}},
      {"no answer element", "<Outra/>", {{"X209", "Retorno do Cancelamento não encontrado."}}},
      {"no cancellation", "<cancelarNfseResponse><CancelarNfseResposta/></cancelarNfseResponse>",
       {{"X210", "Nfse do Cancelamento não encontrada."}}},
      {"no confirmation",
       "<cancelarNfseResponse><CancelarNfseResposta><RetCancelamento><NfseCancelamento/></RetCancelamento>"
       "</CancelarNfseResposta></cancelarNfseResponse>",
       {{"X204", "Confirmação do Cancelamento não encontrada."}}},
  };
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Oferecer("CancelarNFSe", "CancelarNfse", "CancelarNfseEnvio", kPrefeituraHomologacaoDataSmart,
             [&c](const std::string&) { return c.resposta; });
    TInfCancelamento inf;
    inf.NumeroNFSe = "77";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3550308;
    nfse.CancelarNFSe(inf);
    const auto& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    if (c.erros.empty()) {
      EXPECT_EQ(r.RetCancelamento().DataHora, rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
      EXPECT_EQ(r.RetCancelamento().Pedido.CodigoCancelamento, "2");
      EXPECT_EQ(r.RetCancelamento().Pedido.IdentificacaoNfse.Numero, "77");
      EXPECT_EQ(r.RetCancelamento().Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The operations DataSmart does not offer are refused and nothing is sent.
TEST_F(DataSmartNaCidade, OperationsNotOfferedAreRefused) {
  Preparar(dfe::TOrvoTipoAmbiente::taHomologacao);
  for (const TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmConsultarLote, TMetodo::tmSubstituirNFSe,
                          TMetodo::tmConsultarNFSeServicoPrestado}) {
    auto cliente = Provedor().InstanciarWebservice(m);
    EXPECT_NE(orvo::testing::ExceptionMessage([&] { ChamarOperacaoAbrasf2(*cliente, m, "<c/>", "<m/>"); })
                  .find("não implementado para este provedor"),
              std::string::npos);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace datasmart
}  // namespace
}  // namespace orvo::nfse::teste
