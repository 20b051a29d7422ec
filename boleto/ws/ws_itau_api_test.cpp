// boleto/ws/ws_itau_api_test.cpp — Itaú's slip API against a stand-in bank over HTTPS with a
// client certificate: the token, the registration body, changes, write-off and queries, and the
// reading of the bank's replies.
#include "boleto/ws/ws_itau_api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kTokenItau = "/api/oauth/token";
constexpr const char* kIdItau = "150000123457";

// The registration reply in the bank's shape, naming the slip it registered.
constexpr const char* kRegistroItau =
    R"({"data":{"dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":"12345678",)"
    R"("numero_linha_digitavel":"34191090080012345678901234567890100000000009807"}]}}})";

CannedResponse JsonRespostaItau(int status, std::string corpo) {
  CannedResponse r = CannedResponse::Text(std::move(corpo), "application/json");
  r.status = status;
  return r;
}

// The JSON texts equal, members in the same order.
void MesmoJsonItau(const std::string& obtido, const std::string& esperado) {
  EXPECT_EQ(nlohmann::ordered_json::parse(obtido).dump(), nlohmann::ordered_json::parse(esperado).dump()) << obtido;
}

struct ItauAPIFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoItauAPI antes = EnderecoItauAPI();
  TOrvoBoleto boleto;
  int tokens = 0;
  std::vector<std::string> tokenCorpos, tokenBasic, tokenTipos, tokenCertificados;

  ItauAPIFixture() {
    std::string host = server.Url(LoopbackPort::HttpsClientCert, "");
    TEnderecoItauAPI& e = EnderecoItauAPI();
    e.HostCobranca = e.HostPix = e.HostConsulta = e.HostMovimentacao = e.HostToken = host;
    e.HostSandBox = e.HostTokenSandBox = host + "/sandbox";
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobItau);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Beneficiario Itau";
    c.SetAgencia("1500");
    c.SetConta("12345");
    c.ContaDigito = "7";
    c.AgenciaDigito = "0";
    c.CedenteWS().ClientID = "cli-itau";
    c.CedenteWS().ClientSecret = "segredo-itau";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.VersaoDF = "V2";
    w.Ambiente = tawsHomologacao;
    w.Operacao = tpInclui;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.UseCertificateHTTP = true;
    w.ArquivoCRT = (testing::TestPkiDir() / "company.pem").string();
    w.ArquivoKEY = (testing::TestPkiDir() / "company.key").string();
    RotaToken(kTokenItau);
  }
  ~ItauAPIFixture() override { EnderecoItauAPI() = antes; }

  void RotaToken(const std::string& caminho) {
    server.Route(caminho, [this](const RecordedRequest& r) {
      ++tokens;
      tokenCorpos.push_back(r.method + " " + r.body);
      tokenBasic.push_back(r.Header("Authorization"));
      tokenTipos.push_back(r.Header("Content-Type"));
      tokenCertificados.push_back(r.client_certificate_subject);
      return JsonRespostaItau(200, R"({"access_token":"T1","expires_in":3600})");
    });
  }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("109");
    t.SetNossoNumero("12345678");
    t.SeuNumero = "DOC-1";
    t.DataDocumento = rtl::EncodeDate(2025, 5, 2);
    t.SetVencimento(rtl::EncodeDate(2025, 5, 10));
    t.SetValorDocumento(98.07);
    TOrvoSacado& s = t.Sacado();
    s.NomeSacado = "Maria Pagadora";
    s.CNPJCPF = "12.345.678/0001-95";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.Cidade = "Sao Paulo";
    s.UF = "SP";
    s.CEP = "01001000";
    return t;
  }

  // The request body the writer builds for the title, without sending it.
  std::string Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(TOrvoTipoCobranca::cobItau);
    ws.BoletoWSClass().FTitulo = &t;
    return ws.BoletoWSClass().GerarRemessa();
  }
  nlohmann::ordered_json DadoBoleto(TOrvoTitulo& t) { return nlohmann::ordered_json::parse(Corpo(t))["data"]["dado_boleto"]; }

  std::vector<RecordedRequest> Negocio() const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : server.Requests())
      if (p.Path() != kTokenItau && p.Path() != "/sandbox/api/jwt") r.push_back(p);
    return r;
  }
};

TEST_F(ItauAPIFixture, RegistrationSendsTheBodyWithOneTokenAndTheClientCertificate) {
  server.Route("/cash_management/v2/boletos", JsonRespostaItau(200, kRegistroItau));
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 1.5;
  t.DataMulta = t.Vencimento() + 3;
  t.ValorMoraJuros = 0.05;
  t.CodigoMoraJuros = cjTaxaMensal;
  t.DataMoraJuros = t.Vencimento() + 1;
  t.DataDesconto = rtl::EncodeDate(2025, 5, 5);
  t.ValorDesconto = 2.5;
  t.TipoDesconto = tdValorFixoAteDataInformada;
  Titulo();
  Titulo();
  ASSERT_TRUE(boleto.Enviar());

  EXPECT_EQ(tokens, 1);
  EXPECT_EQ(tokenCorpos.at(0), "POST grant_type=client_credentials&client_id=cli-itau&client_secret=segredo-itau");
  EXPECT_EQ(tokenBasic.at(0), "Basic " + foundation::EncodeBase64("cli-itau:segredo-itau"));
  EXPECT_EQ(tokenTipos.at(0), "application/x-www-form-urlencoded");
  EXPECT_NE(tokenCertificados.at(0), "");

  std::vector<RecordedRequest> pedidos = Negocio();
  ASSERT_EQ(pedidos.size(), 3u);
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.target, "/cash_management/v2/boletos");
  EXPECT_NE(p.client_certificate_subject, "");
  EXPECT_EQ(p.Header("Authorization"), "Bearer T1");
  EXPECT_EQ(p.Header("x-itau-apikey"), "cli-itau");
  EXPECT_EQ(p.Header("x-itau-correlationID"), "cli-itau");
  EXPECT_EQ(p.Header("Accept"), "");
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  MesmoJsonItau(p.body, R"({"data":{"etapa_processo_boleto":"validacao","codigo_canal_operacao":"API",
    "beneficiario":{"id_beneficiario":"150000123457"},
    "dado_boleto":{"descricao_instrumento_cobranca":"boleto","tipo_boleto":"a vista","codigo_carteira":109,
      "valor_total_titulo":"00000000000009807","codigo_especie":"01","valor_abatimento":"00000000000000000",
      "data_emissao":"2025-05-02","indicador_pagamento_parcial":false,"quantidade_maximo_parcial":0,
      "desconto_expresso":"False",
      "pagador":{"pessoa":{"nome_pessoa":"Maria Pagadora","tipo_pessoa":{"codigo_tipo_pessoa":"J",
        "numero_cadastro_nacional_pessoa_juridica":"12345678000195"}},
        "endereco":{"nome_logradouro":"Rua A 10","nome_bairro":"Centro","nome_cidade":"Sao Paulo","sigla_UF":"SP",
        "numero_CEP":"01001000"}},
      "dados_individuais_boleto":[{"numero_nosso_numero":"12345678","data_vencimento":"2025-05-10",
        "valor_titulo":"00000000000009807","texto_uso_beneficiario":"0","texto_seu_numero":"DOC-1"}],
      "multa":{"codigo_tipo_multa":"02","percentual_multa":"000000150000","quantidade_dias_multa":3},
      "juros":{"codigo_tipo_juros":"90","quantidade_dias_juros":1,"percentual_juros":"000000005000"},
      "desconto":{"codigo_tipo_desconto":"01","descontos":[{"data_desconto":"2025-05-05",
        "valor_desconto":"00000000000000250"}]},
      "recebimento_divergente":{"codigo_tipo_autorizacao":"03","codigo_tipo_recebimento":"P"}}}})");
  // The writer chose the interest code and left it on the title.
  EXPECT_EQ(t.CodigoMora(), "90");

  std::ifstream arq(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << arq.rdbuf();
  EXPECT_NE(log.str().find("client_secret=***"), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("segredo-itau"), std::string::npos);
  EXPECT_EQ(log.str().find("T1"), std::string::npos);
}

TEST_F(ItauAPIFixture, RegistrationMembersFollowTheTitle) {
  struct Caso {
    const char* nome;
    std::function<void(TOrvoTitulo&)> preparar;
    const char* membro;
    const char* esperado;
  } casos[] = {
      {"no fine", [](TOrvoTitulo&) {}, "multa", R"({"codigo_tipo_multa":"03"})"},
      {"fine date without percentage", [](TOrvoTitulo& t) { t.DataMulta = t.Vencimento() + 2; }, "multa",
       R"({"codigo_tipo_multa":"03","quantidade_dias_multa":2})"},
      {"fixed fine", [](TOrvoTitulo& t) {
         t.PercentualMulta = 1.5;
         t.MultaValorFixo = true;
         t.DataMulta = t.Vencimento() + 1;
       },
       "multa", R"({"codigo_tipo_multa":"01","valor_multa":"00000000000000150","quantidade_dias_multa":1})"},
      {"value 1234.56", [](TOrvoTitulo& t) { t.SetValorDocumento(1234.56); }, "valor_total_titulo",
       R"("00000000000123456")"},
      {"protest instruction with its own days", [](TOrvoTitulo& t) {
         t.Instrucao1 = "0105";
         t.SetDataProtesto(t.Vencimento() + 10);
       },
       "instrucao_cobranca",
       R"([{"codigo_instrucao_cobranca":"01","quantidade_dias_instrucao_cobranca":5,"dia_util":false}])"},
      {"protest instruction with the protest date", [](TOrvoTitulo& t) {
         t.Instrucao1 = " 01";
         t.Instrucao2 = "08";
         t.Instrucao3 = "45";
         t.SetDataProtesto(t.Vencimento() + 10);
         t.DataBaixa = t.Vencimento() + 30;
       },
       "instrucao_cobranca",
       R"([{"codigo_instrucao_cobranca":"01","quantidade_dias_instrucao_cobranca":10,"dia_util":false},
           {"codigo_instrucao_cobranca":"08","quantidade_dias_instrucao_cobranca":30},
           {"codigo_instrucao_cobranca":"45"}])"},
      {"payer with a CPF", [](TOrvoTitulo& t) { t.Sacado().CNPJCPF = "111.444.777-35"; }, "pagador",
       R"({"pessoa":{"nome_pessoa":"Maria Pagadora","tipo_pessoa":{"codigo_tipo_pessoa":"F",
           "numero_cadastro_pessoa_fisica":"11144477735"}},"endereco":{"nome_logradouro":"Rua A 10",
           "nome_bairro":"Centro","nome_cidade":"Sao Paulo","sigla_UF":"SP","numero_CEP":"01001000"}})"},
      {"partial payment accepted", [](TOrvoTitulo& t) {
         t.TipoPagamento = tpAceita_Valores_entre_Minimo_Maximo;
         t.QtdePagamentoParcial = 3;
         t.ValorMinPagamento = 10;
         t.PercentualMaxPagamento = 2.5;
       },
       "recebimento_divergente",
       R"({"codigo_tipo_autorizacao":"02","valor_minimo":"00000000000001000","percentual_maximo":"000000250000"})"},
      {"amounts on both ends", [](TOrvoTitulo& t) {
         t.TipoPagamento = tpAceita_Qualquer_Valor;
         t.QtdePagamentoParcial = 1;
         t.ValorMinPagamento = 10;
         t.ValorMaxPagamento = 200;
       },
       "recebimento_divergente",
       R"({"codigo_tipo_autorizacao":"01","codigo_tipo_recebimento":"V","valor_minimo":"00000000000001000",
           "valor_maximo":"00000000000020000"})"},
      {"second discount without its date", [](TOrvoTitulo& t) {
         t.DataDesconto = t.Vencimento() - 5;
         t.TipoDesconto = tdPercentualAteDataInformada;
         t.ValorDesconto = 1.25;
         t.ValorDesconto2 = 3;
       },
       "desconto",
       R"({"codigo_tipo_desconto":"02","descontos":[{"data_desconto":"2025-05-05",
           "percentual_desconto":"000000125000"},{}]})"},
      {"interest per day", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.33;
         t.CodigoMoraJuros = cjValorDia;
         t.DataMoraJuros = t.Vencimento() + 1;
       },
       "juros", R"({"codigo_tipo_juros":"93","quantidade_dias_juros":1,"valor_juros":"00000000000000033"})"},
      {"protest and negativation", [](TOrvoTitulo& t) {
         t.SetDiasDeProtesto(5);
         t.SetDiasDeNegativacao(7);
       },
       "protesto", R"({"protesto":"True","quantidade_dias_protesto":5})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    nlohmann::ordered_json dado = DadoBoleto(t);
    ASSERT_TRUE(dado.contains(c.membro)) << dado.dump();
    EXPECT_EQ(dado[c.membro].dump(), nlohmann::ordered_json::parse(c.esperado).dump());
  }
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t = Titulo();
  t.Instrucao2 = "01";  // without a first instruction no instruction goes
  t.SetDiasDeNegativacao(7);
  nlohmann::ordered_json dado = DadoBoleto(t);
  EXPECT_FALSE(dado.contains("instrucao_cobranca"));
  EXPECT_FALSE(dado.contains("juros"));
  EXPECT_FALSE(dado.contains("desconto"));
  EXPECT_FALSE(dado.contains("sacador_avalista"));
  EXPECT_EQ(dado["negativacao"].dump(), R"({"negativacao":"True","quantidade_dias_negativacao":7})");
}

TEST_F(ItauAPIFixture, RefusalsComeBeforeAnyRequest) {
  struct Caso {
    const char* nome;
    TOperacao operacao;
    std::function<void(TOrvoTitulo&)> preparar;
    std::string mensagem;
  } casos[] = {
      {"partial payment without a count", tpInclui,
       [](TOrvoTitulo& t) { t.TipoPagamento = tpAceita_Qualquer_Valor; },
       "TBoletoW_Itau_API\r\nQuando TipoPagamento aceitar pagamento parcial,\r\ninformar QtdePagamentoParcial maior "
       "que zero !"},
      {"interest per month in value", tpInclui,
       [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 1;
         t.CodigoMoraJuros = cjValorMensal;
       },
       "TBoletoW_Itau_APINão é permitido cjValorMensal na propriedade ValorMoraJuros para este Banco"},
      {"no agency", tpAltera,
       [this](TOrvoTitulo& t) {
         boleto.Cedente().SetAgencia("");
         t.OcorrenciaOriginal().Tipo = toRemessaAlterarVencimento;
       },
       "TBoletoW_Itau_API Obrigatório informar o agenciaBeneficiario. "},
      {"no check digit", tpBaixa,
       [this](TOrvoTitulo&) { boleto.Cedente().ContaDigito.clear(); },
       "TBoletoW_Itau_API Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. "},
      {"protest without days", tpAltera,
       [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaProtestar; }, "DiasDeProtesto obrigatório !"},
      {"empty seu numero", tpAltera,
       [](TOrvoTitulo& t) {
         t.SeuNumero.clear();
         t.OcorrenciaOriginal().Tipo = toRemessaAlterarSeuNumero;
       },
       "Seu número é a identificação do boleto que poderá \r\n ter letras e números e OBRIGATÓRIAMENTE 10 "
       "posições\r\n"},
      {"PIX creation", tpPIXCriar, [](TOrvoTitulo&) {},
       "TBoletoW_Itau_APIOperação PIX_CRIAR nao Implementado para este Banco"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().SetAgencia("1500");
    boleto.Cedente().ContaDigito = "7";
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    c.preparar(t);
    TBoletoWS ws(boleto);
    EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), c.mensagem);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ItauAPIFixture, ATokenFailureStopsBeforeTheSlipRequest) {
  server.Route(kTokenItau, JsonRespostaItau(401, R"({"error_description":"invalid_client"})"));
  Titulo();
  {
    TBoletoWS ws(boleto);
    EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), "Falha na Autenticação: HTTP_Code=401 Erro=invalid_client");
  }
  EXPECT_TRUE(Negocio().empty());
  // The host supplies tokens and has none: no request at all.
  server.ClearRequests();
  boleto.OnPrecisaAutenticar = [](std::string& token, rtl::TDateTime& validade) {
    token.clear();
    validade = 0;
  };
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }), "TBoletoW_Itau_APIErro ao gerar token de Autenticação: ");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ItauAPIFixture, EnvironmentsChooseTheStepAndTheAddresses) {
  struct Caso {
    TTipoAmbienteWS ambiente;
    bool pix;
    std::string caminho, etapa, token;
  } casos[] = {
      {tawsProducao, false, "/cash_management/v2/boletos", "efetivacao", kTokenItau},
      {tawsHomologacao, true, "/pix_recebimentos_conciliacoes/v2/boletos_pix", "simulacao", kTokenItau},
      {tawsProducao, true, "/pix_recebimentos_conciliacoes/v2/boletos_pix", "efetivacao", kTokenItau},
      {tawsSandBox, false, "/sandbox/itau-ep9-gtw-cash-management-ext-v2/v2/boletos", "validacao",
       "/sandbox/api/jwt"},
      {tawsSandBox, true, "/sandbox/itau-ep9-gtw-pix-recebimentos-conciliacoes-v2-ext/v2/boletos_pix", "simulacao",
       "/sandbox/api/jwt"},
  };
  RotaToken("/sandbox/api/jwt");
  server.Route("/*", JsonRespostaItau(200, kRegistroItau));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho + " " + c.etapa);
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Ambiente = c.ambiente;
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    boleto.Cedente().PIX().Chave = "  chave@pix.com ";
    Titulo();
    ASSERT_TRUE(boleto.Enviar());
    std::vector<RecordedRequest> pedidos = server.Requests();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].Path(), c.token);
    EXPECT_EQ(pedidos[1].target, c.caminho);
    nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(pedidos[1].body);
    if (c.pix) {
      EXPECT_EQ(corpo["etapa_processo_boleto"], c.etapa);
      EXPECT_FALSE(corpo.contains("codigo_canal_operacao"));
      EXPECT_EQ(corpo["dado_boleto"]["descricao_instrumento_cobranca"], "boleto_pix");
      EXPECT_EQ(corpo["dados_qrcode"].dump(), R"({"chave":"chave@pix.com"})");
      EXPECT_EQ(corpo.begin().key(), "etapa_processo_boleto");
    } else {
      EXPECT_EQ(corpo["data"]["etapa_processo_boleto"], c.etapa);
    }
  }
}

TEST_F(ItauAPIFixture, ChangesAndWriteOffGoToTheSlipsField) {
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    std::function<void(TOrvoTitulo&)> preparar;
    std::string caminho, corpo;
  } casos[] = {
      {tpAltera, toRemessaAlterarVencimento, [](TOrvoTitulo&) {}, "data_vencimento",
       R"({"data_vencimento":"2025-05-10"})"},
      {tpAltera, toRemessaConcederAbatimento, [](TOrvoTitulo& t) { t.ValorAbatimento = 12.5; }, "abatimento",
       R"({"valor_abatimento":"12.50"})"},
      {tpAltera, toRemessaCancelarAbatimento, [](TOrvoTitulo&) {}, "abatimento", R"({"valor_abatimento":"0.00"})"},
      {tpAltera, toRemessaAlterarDesconto,
       [](TOrvoTitulo& t) {
         t.TipoDesconto = tdPercentualAteDataInformada;
         t.ValorDesconto = 1.5;
         t.DataDesconto = t.Vencimento() - 3;
       },
       "desconto",
       R"({"desconto":{"codigo_tipo_desconto":"02","descontos":[{"quantidade_dias_desconto":3,
           "percentual_desconto":"1.50000"}]}})"},
      {tpAltera, toRemessaCancelarDesconto, [](TOrvoTitulo&) {}, "desconto",
       R"({"desconto":{"codigo_tipo_desconto":"00"}})"},
      {tpAltera, toRemessaProtestar, [](TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, "protesto",
       R"({"protesto":{"codigo_tipo_protesto":1,"quantidade_dias_protesto":5}})"},
      {tpAltera, toRemessaSustarProtesto, [](TOrvoTitulo&) {}, "protesto", R"({"protesto":{"codigo_tipo_protesto":4}})"},
      {tpAltera, toRemessaAlterarSeuNumero, [](TOrvoTitulo& t) { t.SeuNumero = "A12"; }, "seu_numero",
       R"({"texto_seu_numero":"0000000A12"})"},
      {tpAltera, toRemessaCobrarJurosMora,
       [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 2;
         t.CodigoMoraJuros = cjTaxaMensal;
         t.DataMoraJuros = t.Vencimento() + 1;
       },
       "juros", R"({"juros":{"codigo_tipo_juros":"90","quantidade_dias_juros":1,"percentual_juros":"2.00000"}})"},
      {tpAltera, toRemessaAlterarMulta,
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 10;
         t.MultaValorFixo = true;
         t.DataMulta = t.Vencimento() + 2;
       },
       "multa", R"({"multa":{"codigo_tipo_multa":"01","valor_multa":"10.00","quantidade_dias_multa":2}})"},
      {tpAltera, toRemessaDispensarMulta, [](TOrvoTitulo&) {}, "multa", R"({"multa":{"codigo_tipo_multa":"03"}})"},
      {tpAltera, toRemessaAlteracaoValorNominal, [](TOrvoTitulo&) {}, "valor_nominal", R"({"valor_titulo":"98.07"})"},
      {tpAltera, toRemessaAlterarValorTitulo, [](TOrvoTitulo&) {}, "valor_nominal", R"({"valor_titulo":"98.07"})"},
      {tpAltera, toRemessaRegistrar, [](TOrvoTitulo&) {}, "", "{}"},
      {tpBaixa, toRemessaBaixar, [](TOrvoTitulo&) {}, "baixa", "{}"},
  };
  CannedResponse semConteudo;
  semConteudo.status = 204;
  semConteudo.reason = "No Content";
  server.Route("/cash_management/v2/*", semConteudo);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho + " " + c.corpo);
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    TOrvoTitulo& t = Titulo();
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    c.preparar(t);
    EXPECT_TRUE(boleto.Enviar());
    std::vector<RecordedRequest> pedidos = Negocio();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, "PATCH");
    EXPECT_EQ(pedidos[0].target, "/cash_management/v2/boletos/" + std::string(kIdItau) + "10912345678/" + c.caminho);
    MesmoJsonItau(pedidos[0].body, c.corpo);
    // A 204 carries no rejection.
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 204);
  }
}

TEST_F(ItauAPIFixture, QueriesBuildTheirAddressFromTheFilter) {
  struct Caso {
    const char* nome;
    TOperacao operacao;
    TOrvoIndicadorSituacaoBoleto situacao;
    bool pix;
    double pagina;
    bool comTitulo;
    std::string alvo;  // or the refusal
  } casos[] = {
      {"slip list", tpConsulta, isbNenhum, false, 2, false,
       "/boletoscash/v2/boletos?id_beneficiario=150000123457&data_inclusao=2025-05-01&view=full&page=2"},
      {"paid", tpConsulta, isbBaixado, false, 0, true,
       "/boletos/v3/francesas/150000123457/movimentacoes?data=2025-05-03&numero_carteira=109&"
       "tipo_movimentacao=liquidacoes"},
      {"paid bolecode", tpConsulta, isbBaixado, true, 3.7, false,
       "/boletos/v3/francesas/150000123457/movimentacoes?data=2025-05-03&tipo_cobranca=bolecode&"
       "tipo_movimentacao=baixas&page=3"},
      {"written off", tpConsulta, isbCancelado, true, 0, false,
       "/boletos/v3/francesas/150000123457/movimentacoes?data=2025-05-03&tipo_movimentacao=baixas"},
      {"detail", tpConsultaDetalhe, isbNenhum, false, 0, true,
       "/boletoscash/v2/boletos?id_beneficiario=150000123457&codigo_carteira=109&nosso_numero=12345678&view=specific"},
      {"open slips", tpConsulta, isbAberto, false, 0, false,
       "Desabilitado consulta titulos Abertos \r\nAPI banco não estava devolvendo corretamente a consulta.\r\nVocê "
       "pode optar para utilizar a consulta antiga, use o filtro isbNenhum"},
  };
  server.Route("/*", JsonRespostaItau(200, R"({"data":[]})"));
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    server.ClearRequests();
    boleto.ListadeBoletos().Clear();
    w.Operacao = c.operacao;
    w.Filtro().indicadorSituacao = c.situacao;
    w.Filtro().indiceContinuidade = c.pagina;
    w.Filtro().dataRegistro().DataInicio = rtl::EncodeDate(2025, 5, 1);
    w.Filtro().dataMovimento().DataInicio = rtl::EncodeDate(2025, 5, 3);
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    if (c.comTitulo) Titulo();
    TBoletoWS ws(boleto);
    std::string erro = testing::ExceptionMessage([&] { ws.Enviar(); });
    if (c.alvo[0] != '/') {
      EXPECT_EQ(erro, c.alvo);
      EXPECT_TRUE(server.Requests().empty());
      continue;
    }
    EXPECT_EQ(erro, "");
    std::vector<RecordedRequest> pedidos = Negocio();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, "GET");
    EXPECT_EQ(pedidos[0].target, c.alvo);
    EXPECT_EQ(pedidos[0].body, "");
  }
  w.Operacao = tpConsulta;
  w.Filtro().indicadorSituacao = isbNenhum;
  w.Filtro().dataRegistro().DataInicio = 0;
  boleto.ListadeBoletos().Clear();
  TBoletoWS ws(boleto);
  EXPECT_EQ(testing::ExceptionMessage([&] { ws.Enviar(); }),
            "Para consultas isbNenhum, utilizar filtro: \r\ndataRegistro DataInicio");
}

// ---- Replies ----------------------------------------------------------------------------------

struct ItauRespostaFixture : ItauAPIFixture {
  // The reply of one title, read as the reader reads it after the request.
  bool LerTitulo(TOrvoTitulo& t, TOperacao operacao, int status, const std::string& corpo) {
    boleto.Configuracoes().WebService().Operacao = operacao;
    TRetornoEnvio_Itau_API leitor(boleto);
    leitor.FOrvoTitulo = &t;
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerRetorno(t.RetornoWeb());
  }
  bool LerLista(TOrvoIndicadorSituacaoBoleto situacao, int status, const std::string& corpo) {
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Operacao = tpConsulta;
    w.Filtro().indicadorSituacao = situacao;
    boleto.ListaConsultaRetornoWeb().Clear();
    TRetornoEnvio_Itau_API leitor(boleto);
    leitor.FHTTPResultCode = status;
    leitor.DefinirRetornoWS(corpo);
    return leitor.LerListaRetorno();
  }
  TOrvoBoletoRetornoWS& Lista(int i) { return *boleto.ListaConsultaRetornoWeb().GetObject(i); }
};

TEST_F(ItauRespostaFixture, RegistrationErrorsBecomeRejections) {
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(LerTitulo(t, tpInclui, 422, R"({"codigo":"1","mensagem":"Campos inválidos","campos":[
      {"codigo":"A1","versao":"v2","mensagem":"data inválida","ocorrencia":"o1","valor":"2025-13-01"},
      {"codigo":"A2","mensagem":"CEP inválido","valor":"x"}],
      "data":{"dado_boleto":{"codigo_carteira":"109"}}})"));
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.CodRetorno, "1");
  EXPECT_EQ(r.MsgRetorno, "Campos inválidos");
  ASSERT_EQ(r.ListaRejeicao().Count(), 3);
  EXPECT_EQ(r.ListaRejeicao().GetObject(0)->Codigo, "1");
  const TOrvoBoletoRejeicao& campo = *r.ListaRejeicao().GetObject(1);
  EXPECT_EQ(campo.Codigo + "|" + campo.Versao + "|" + campo.Mensagem + "|" + campo.Ocorrencia + "|" + campo.Valor,
            "A1|v2|data inválida|o1|2025-13-01");
  EXPECT_EQ(r.DadosRet().TituloRet().Carteira, "");
  EXPECT_EQ(r.HTTPResultCode, 422);
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "12345678");

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t1 = Titulo();
  ASSERT_TRUE(LerTitulo(t1, tpInclui, 400, R"({"codigo":"0","codigo_erro":"300","mensagem_erro":"Beneficiário inválido"})"));
  ASSERT_EQ(t1.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(t1.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, "300");
  EXPECT_EQ(t1.RetornoWeb().CodRetorno, "0");

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& t2 = Titulo();
  ASSERT_TRUE(LerTitulo(t2, tpInclui, 400,
                        R"({"codigo":"0","codigo_erro":"300","mensagem_erro":"Beneficiário inválido",
                            "error":{"codigo":"E9","mensagem":"geral"}})"));
  ASSERT_EQ(t2.RetornoWeb().ListaRejeicao().Count(), 2);
  EXPECT_EQ(t2.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, "E9");
  EXPECT_EQ(t2.RetornoWeb().ListaRejeicao().GetObject(1)->Codigo, "300");
  EXPECT_EQ(t2.RetornoWeb().ListaRejeicao().GetObject(1)->Mensagem, "Beneficiário inválido");

  // A reply that cannot be read is no success: a rejection says why.
  struct Ilegivel {
    int status;
    const char* corpo;
    const char* causa;
  } ilegiveis[] = {
      {502, "<html>Bad gateway</html>", "Resposta do Webservices não é um JSON Válido"},
      {200, R"({"data":{"dado_boleto":{"dados_individuais_boleto":[)", "Resposta do Webservices não é um JSON Válido"},
      {200, R"({"data":{"id":1}})", "Objeto ausente na resposta: dado_boleto"},
  };
  for (const Ilegivel& c : ilegiveis) {
    SCOPED_TRACE(c.corpo);
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t3 = Titulo();
    EXPECT_FALSE(LerTitulo(t3, tpInclui, c.status, c.corpo));
    ASSERT_EQ(t3.RetornoWeb().ListaRejeicao().Count(), 1);
    EXPECT_EQ(t3.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, std::to_string(c.status));
    EXPECT_EQ(t3.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem, c.causa);
  }
}

TEST_F(ItauRespostaFixture, RegistrationReplyFillsTheSlip) {
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(LerTitulo(t, tpInclui, 200, R"({"data":{"dado_boleto":{"codigo_carteira":109,
      "valor_total_titulo":"00000000000009807","codigo_especie":"01","data_emissao":"2025-05-02",
      "descricao_instrumento_cobranca":"boleto_pix",
      "pagador":{"pessoa":{"nome_pessoa":"Maria","tipo_pessoa":{"codigo_tipo_pessoa":"F",
        "numero_cadastro_pessoa_fisica":"11144477735"}},"endereco":{"nome_logradouro":"Rua A 10","nome_bairro":"Centro",
        "nome_cidade":"Sao Paulo","sigla_UF":"SP","numero_CEP":"01001000"}},
      "dados_individuais_boleto":[{"id_boleto_individual":"ID-1","codigo_barras":"34191000",
        "numero_linha_digitavel":"34190.00","numero_nosso_numero":"","data_vencimento":"2025-05-10",
        "texto_seu_numero":"DOC-1","valor_titulo":"98.07","valor_desconto":"1.50","local_pagamento":"Qualquer banco"}]},
      "dados_qrcode":{"emv":"000201X","txid":"TX1","location":"pix.itau/loc/1"}}})"));
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  const TOrvoBoletoTituloRet& ret = r.DadosRet().TituloRet();
  EXPECT_EQ(ret.Carteira, "109");
  EXPECT_EQ(ret.ValorDocumento, Currency(98.07));
  EXPECT_EQ(ret.ValorDesconto, Currency(1.5));
  EXPECT_EQ(ret.Sacado().NomeSacado, "Maria");
  EXPECT_EQ(ret.Sacado().CNPJCPF, "11144477735");
  EXPECT_EQ(ret.Vencimento, rtl::EncodeDate(2025, 5, 10));
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "ID-1");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "12345678");  // the title's when the bank leaves it out
  EXPECT_EQ(ret.NossoNumero, "12345678");
  EXPECT_EQ(ret.CodBarras, "34191000");
  EXPECT_EQ(ret.Mensagem().Text(), "Qualquer banco\r\n");
  EXPECT_EQ(ret.EMV, "000201X");
  EXPECT_EQ(ret.TxId, "TX1");
  EXPECT_EQ(ret.UrlPix, "pix.itau/loc/1");
  EXPECT_EQ(ret.CodigoCanalTituloCobranca, "boleto_pix");
}

TEST_F(ItauRespostaFixture, DetailReadsTheLastSlipItsPaymentAndWriteOff) {
  TOrvoTitulo& t = Titulo();
  auto item = [](const std::string& id) {
    return R"({"id_boleto":")" + id + R"(","dado_boleto":{"data_emissao":"2025-05-02","valor_abatimento":1.5,
      "dados_individuais_boleto":[{"situacao_geral_boleto":"Baixada","numero_nosso_numero":"12345678",
        "data_vencimento":"2025-05-10","valor_titulo":150.5,"codigo_barras":"CB","numero_linha_digitavel":"LD"}],
      "pagamentos_cobranca":[{"data_inclusao_pagamento":"2025-05-09T10:20:30","valor_pago_total_cobranca":"160.75",
        "valor_pago_abatimento_cobranca":"0.50"}],
      "historico":[{"operacao":"Titulo Liquidado","data":"2025-05-11"}],
      "baixa":{"data_inclusao_alteracao_baixa":"2025-05-12T08:00:00","motivo_baixa":"Baixa por ter sido liquidado"}}})";
  };
  ASSERT_TRUE(LerTitulo(t, tpConsultaDetalhe, 200, R"({"data":[)" + item("1") + "," + item("2") + "," + item("3") + "]}"));
  const TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  const TOrvoBoletoTituloRet& ret = r.DadosRet().TituloRet();
  EXPECT_EQ(r.DadosRet().IDBoleto().IDBoleto, "3");
  EXPECT_EQ(ret.DataDocumento, rtl::EncodeDate(2025, 5, 2));
  EXPECT_EQ(ret.ValorAbatimento, Currency(0.5));  // the payment's, read after the slip's 1.5
  EXPECT_EQ(ret.ValorDocumento, Currency(150.5));
  EXPECT_EQ(ret.ValorPago, Currency(160.75));
  EXPECT_EQ(ret.ValorOutrasDespesas, Currency(10.25));
  EXPECT_EQ(ret.DataMovimento, rtl::EncodeDate(2025, 5, 9) + rtl::EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(ret.DataCredito, rtl::EncodeDate(2025, 5, 11));
  EXPECT_EQ(ret.DataBaixa, rtl::EncodeDate(2025, 5, 12) + rtl::EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(ret.EstadoTituloCobranca, "BAIXA POR TER SIDO LIQUIDADO");
  EXPECT_EQ(ret.CodigoEstadoTituloCobranca, "10");
  EXPECT_EQ(r.DadosRet().IDBoleto().LinhaDig, "LD");

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& vazio = Titulo();
  ASSERT_TRUE(LerTitulo(vazio, tpConsultaDetalhe, 200, R"({"data":[]})"));
  ASSERT_EQ(vazio.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(vazio.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem, "Lista de retorno vazia!");
}

TEST_F(ItauRespostaFixture, DetailRefusesAPaymentAmountOrDateThatDoesNotRead) {
  const std::string corpo = R"({"data":[{"id_boleto":"1","dado_boleto":{"data_emissao":"2025-05-02",
      "dados_individuais_boleto":[{"numero_nosso_numero":"12345678","data_vencimento":"2025-05-10","valor_titulo":150.5}],
      "pagamentos_cobranca":[{"data_inclusao_pagamento":"2025-05-09T10:20:30","valor_pago_total_cobranca":"160.75"}],
      "historico":[{"operacao":"Titulo Liquidado","data":"2025-05-11"}]}}]})";
  // a payment read as 0 or undated would be another payment: the reply is a failure naming the member
  const struct {
    const char* caso;
    std::string antes, depois, mensagem;
  } casos[] = {
      {"amount paid no number", "\"160.75\"", "\"cento e sessenta\"",
       "Campo valor_pago_total_cobranca com conteúdo inválido: \"cento e sessenta\""},
      {"payment date no date", "2025-05-09T10:20:30", "ontem",
       "Campo data_inclusao_pagamento com conteúdo inválido: \"ontem\""},
      {"credit date of no calendar", "2025-05-11", "2025-13-11", "Campo data com conteúdo inválido: \"2025-13-11\""},
      {"issue date with a letter", "\"2025-05-02\"", "\"2025-05-0x\"",
       "Campo data_emissao com conteúdo inválido: \"2025-05-0x\""},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    std::string texto = corpo;
    texto.replace(texto.find(c.antes), c.antes.size(), c.depois);
    EXPECT_FALSE(LerTitulo(t, tpConsultaDetalhe, 200, texto)) << c.caso;
    ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1) << c.caso;
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Codigo, "200") << c.caso;
    EXPECT_EQ(t.RetornoWeb().ListaRejeicao().GetObject(0)->Mensagem, c.mensagem) << c.caso;
  }
  // an amount left empty is no amount
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& vazio = Titulo();
  std::string texto = corpo;
  texto.replace(texto.find("\"160.75\""), 8, "\"\"");
  EXPECT_TRUE(LerTitulo(vazio, tpConsultaDetalhe, 200, texto));
  EXPECT_EQ(vazio.RetornoWeb().DadosRet().TituloRet().ValorPago, Currency());
  EXPECT_EQ(vazio.RetornoWeb().DadosRet().TituloRet().DataCredito, rtl::EncodeDate(2025, 5, 11));
}

TEST_F(ItauRespostaFixture, MovementListsKeepTheMatchingStatusesAndPage) {
  auto mov = [](const char* status, const char* nn) {
    return std::string(R"({"codigo_status":")") + status + R"(","nosso_numero":")" + nn +
           R"(","seu_numero":"S","data_vencimento":"2025-05-10","valor_titulo":98.07,
             "data_movimentacao":"2025-05-12","data_inclusao_titulo_cobranca":"2025-05-02",
             "operacoes_cobranca":[{"descricao":"Tarifa de cobrança","valor":-2.5},{"descricao":"Juros","valor":1.2}],
             "valor_liquido_lancado":96.77})";
  };
  std::string corpo =
      R"({"pagination":{"page":1,"total_pages":3},"data":[)" + mov("L", "1") + "," + mov("X", "2") + "," + mov("b", "3") + "]}";
  ASSERT_TRUE(LerLista(isbBaixado, 200, corpo));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  EXPECT_TRUE(Lista(0).indicadorContinuidade);
  EXPECT_EQ(Lista(0).proximoIndice, 2);
  const TOrvoBoletoTituloRet& primeiro = Lista(0).DadosRet().TituloRet();
  EXPECT_EQ(primeiro.NossoNumero, "1");
  EXPECT_EQ(primeiro.EstadoTituloCobranca, "Liquidado");
  EXPECT_EQ(primeiro.CodigoEstadoTituloCobranca, "06");
  EXPECT_DOUBLE_EQ(primeiro.ValorTarifa, 2.5);
  EXPECT_EQ(primeiro.ValorMoraJuros, Currency(1.2));
  EXPECT_EQ(primeiro.ValorPago, Currency(99.27));
  EXPECT_EQ(primeiro.DataCredito, rtl::EncodeDate(2025, 5, 12));
  EXPECT_EQ(Lista(1).DadosRet().TituloRet().NossoNumero, "3");
  EXPECT_EQ(Lista(1).DadosRet().TituloRet().EstadoTituloCobranca, "Baixado");

  struct Paginas {
    const char* paginacao;
    bool continua;
    int proximo;
  } paginas[] = {
      {R"({"page":2,"total_pages":3})", false, 0},
      {R"({"page":"abc","total_pages":3})", false, 0},
      {R"({"page":99999999999999999999999,"total_pages":3})", false, 0},
      {R"({"page":1,"total_pages":"999999999999999999999999999"})", false, 0},
  };
  for (const Paginas& p : paginas) {
    SCOPED_TRACE(p.paginacao);
    ASSERT_TRUE(LerLista(isbBaixado, 200, std::string(R"({"pagination":)") + p.paginacao + R"(,"data":[)" + mov("L", "1") + "]}"));
    EXPECT_EQ(Lista(0).indicadorContinuidade, p.continua);
    EXPECT_EQ(Lista(0).proximoIndice, p.proximo);
  }

  ASSERT_TRUE(LerLista(isbBaixado, 200, R"({"data":[)" + mov("X", "2") + "]}"));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Codigo, "00");

  ASSERT_TRUE(LerLista(isbCancelado, 200, R"({"data":[)" + mov("L", "1") + "," + mov("BAIXADO", "2") + "]}"));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  EXPECT_EQ(Lista(0).DadosRet().TituloRet().NossoNumero, "2");

  ASSERT_TRUE(LerLista(isbBaixado, 400, R"({"messages":[{"codigo":"M1","mensagem":"m","campos":[{"codigo":"C1",
      "mensagem":"c"}]}],"codigo":"400","mensagem":"Requisição inválida","campos":[{"campo":"data","mensagem":"inválida",
      "valor":"x"}]})"));
  const TOrvoBoletoRetornoWS& erro = Lista(0);
  ASSERT_EQ(erro.ListaRejeicao().Count(), 4);
  EXPECT_EQ(erro.ListaRejeicao().GetObject(3)->Codigo, "400");
  EXPECT_EQ(erro.ListaRejeicao().GetObject(3)->Mensagem, "Campo: data, Mensagem inválida, Valor x");
  EXPECT_EQ(erro.MsgRetorno, "Requisição inválida");
}

TEST_F(ItauRespostaFixture, SlipListPagesAndEmptyReplies) {
  std::string slip = R"({"id_boleto":"B1","dado_boleto":{"data_emissao":"2025-05-02",
      "dados_individuais_boleto":[{"situacao_geral_boleto":"Em Aberto","numero_nosso_numero":"12345678",
        "data_vencimento":"2025-05-10","valor_titulo":98.07,"data_processamento":"2025-05-03","valor_desconto":1}],
      "pagador":{"pessoa":{"nome_pessoa":"Maria","tipo_pessoa":{"codigo_tipo_pessoa":"J",
        "numero_cadastro_nacional_pessoa_juridica":"12345678000195"}},"endereco":{}},
      "pagamentos_cobranca":[{"data_inclusao_pagamento":"2025-05-09","valor_pago_total_cobranca":98.07}],
      "qrcode_pix":{"emv":"EMV1"}}})";
  ASSERT_TRUE(LerLista(isbNenhum, 200, R"({"page":{"page":2,"total_pages":3},"data":[)" + slip + "," + slip + "]}"));
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 2);
  EXPECT_TRUE(Lista(0).indicadorContinuidade);
  EXPECT_EQ(Lista(0).proximoIndice, 3);
  const TOrvoBoletoTituloRet& t = Lista(1).DadosRet().TituloRet();
  EXPECT_EQ(Lista(1).DadosRet().IDBoleto().IDBoleto, "B1");
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "01");
  EXPECT_EQ(t.Sacado().CNPJCPF, "12345678000195");
  EXPECT_EQ(t.ValorPago, Currency(98.07));
  EXPECT_EQ(t.DataMovimento, rtl::EncodeDate(2025, 5, 9));
  EXPECT_EQ(t.EMV, "EMV1");

  ASSERT_TRUE(LerLista(isbNenhum, 404, R"({"codigo":"x7","mensagem":"Não encontrado"})"));
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Codigo, "0");
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Mensagem, "Não encontrado");

  ASSERT_TRUE(LerLista(isbNenhum, 503, ""));
  const TOrvoBoletoRejeicao& indisponivel = *Lista(0).ListaRejeicao().GetObject(0);
  EXPECT_EQ(indisponivel.Codigo, "503");
  EXPECT_EQ(indisponivel.Versao, "ERRO INTERNO ITAU");
  EXPECT_EQ(indisponivel.Mensagem,
            "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais "
            "tarde.");
  EXPECT_EQ(indisponivel.Ocorrencia, "ERRO INTERNO nos servidores do Banco do Itaú.");
  ASSERT_TRUE(LerLista(isbNenhum, 401, ""));
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Mensagem, "Usuário não autenticado.");
  ASSERT_TRUE(LerLista(isbNenhum, 204, ""));
  EXPECT_EQ(Lista(0).ListaRejeicao().Count(), 0);
  EXPECT_FALSE(LerLista(isbNenhum, 200, "[1,2]"));
  EXPECT_EQ(Lista(0).ListaRejeicao().GetObject(0)->Mensagem, "Resposta do Webservices não é um JSON Válido");
}

TEST_F(ItauAPIFixture, ACompressedListReplyReachesTheReader) {
  CannedResponse r = JsonRespostaItau(200, R"({"page":{"page":1,"total_pages":1},"data":[{"id_boleto":"Z9",
      "dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":"00000077","valor_titulo":"10.00"}]}}]})");
  r.gzip = true;
  server.Route("/boletoscash/v2/boletos", r);
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  w.Filtro().dataRegistro().DataInicio = rtl::EncodeDate(2025, 5, 1);
  ASSERT_TRUE(boleto.Enviar());
  ASSERT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  EXPECT_EQ(Negocio().at(0).client_certificate_subject.empty(), false);
  const TOrvoBoletoRetornoWS& ret = *boleto.ListaConsultaRetornoWeb().GetObject(0);
  EXPECT_EQ(ret.DadosRet().IDBoleto().IDBoleto, "Z9");
  EXPECT_EQ(ret.DadosRet().TituloRet().ValorDocumento, Currency(10));
  EXPECT_FALSE(ret.indicadorContinuidade);
}

TEST(ItauAPITabelas, SpeciesAndSituationCodes) {
  EXPECT_EQ(EspecieItauAPI("dm"), "01");
  EXPECT_EQ(EspecieItauAPI("LC"), "09");
  EXPECT_EQ(EspecieItauAPI("BDP"), "18");
  EXPECT_EQ(EspecieItauAPI("XX"), "99");
  EXPECT_EQ(CodigoSituacaoItauAPI("BAIXA POR TER SIDO LIQUIDADO"), "10");
  EXPECT_EQ(CodigoSituacaoItauAPI("EA"), "99");
  EXPECT_EQ(DescricaoSituacaoItauAPI("TS"), "Tarifa Sustação Protesto");
  EXPECT_EQ(DescricaoSituacaoItauAPI("Z"), "");
}

TEST_F(ItauAPIFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  RotaToken(kTokenItau);
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& r) { server.Route("/*", r); },
                                      {teste::RespostaComNossoNumeroDeOutroTipo(R"({"data":{"dado_boleto":{"dados_individuais_boleto":[{"numero_nosso_numero":true,"numero_linha_digitavel":"34190"}]}}})")});
}

}  // namespace
}  // namespace orvo::boleto
