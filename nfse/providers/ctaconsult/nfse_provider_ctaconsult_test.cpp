// CTAConsult: the note document as the writer writes it (parties, service, deductions, items,
// totals, federal taxes), and the provider against a CTAConsult city on the loopback service
// (SOAP 1.1, "wsn:executar" with the header in "arg0" and the message in "arg1", the plain TLS
// port): the send and the cancellation as the city reads them and checks them against its
// published schemas, its answers, the city refusing a wrong token, and the checks that send nothing;
// the local homologation service's CTAConsult city through the provider.
#include "nfse/providers/ctaconsult/nfse_provider_ctaconsult.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <regex>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/ctaconsult/cidade_ctaconsult_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ctaconsult {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemasCTAConsult = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "CTAConsult";
// The city's tokens are 32 characters long.
const std::string kToken = "0123456789abcdef0123456789ABCDEF";

std::string CaminhoCTAConsult(const std::string& chave) { return "/ctaconsult/" + chave; }

// A note of a company in Florianópolis (IBGE 4205407, TOM 8105) to a company taker in São Paulo
// (IBGE 3550308, TOM 7107), two items and one federal tax.
void PreencherNotaCTAConsult(TNFSe& n) {
  n.IdentificacaoRps.Numero = "12";
  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  p.IdentificacaoPrestador.InscricaoMunicipal = "4455";
  p.RazaoSocial = "Loja de Teste Ltda";
  p.Endereco.Endereco = "Rua A";
  p.Endereco.Numero = "100";
  p.Endereco.Complemento = "Loja 1";
  p.Endereco.Bairro = "Centro";
  p.Endereco.CEP = "88010000";
  p.Endereco.CodigoMunicipio = "4205407";
  p.Endereco.xMunicipio = "Florianopolis";
  p.Endereco.UF = "SC";
  p.Contato.Email = "loja@exemplo.com.br";
  p.Contato.DDD = "48";
  p.Contato.Telefone = "32223333";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "12345678000195";
  t.RazaoSocial = "Cliente A & B";
  t.Endereco.Endereco = "Av. Paulista";
  t.Endereco.Numero = "1000";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.Bairro = "Bela Vista";
  t.Endereco.CEP = "01310100";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.xMunicipio = "Sao Paulo";
  t.Endereco.UF = "SP";
  TDadosServico& s = n.Servico;
  s.ItemListaServico = "01.07";
  s.Discriminacao = "Suporte|remoto";
  s.CodigoCnae = "620910000";
  s.Descricao = "Suporte tecnico";
  s.UFPrestacao = "SC";
  s.CodigoMunicipio = "4205407";
  s.MunicipioPrestacaoServico = "Florianopolis";
  s.Tributacao = TTributacao::ttTributavel;
  n.TipoRecolhimento = "1";
  s.Valores.Aliquota = 2.5;
  s.Valores.TipoDeducao = TTipoDeducao::tdNenhum;
  s.Valores.ValorServicos = 1500;
  s.Valores.ValorDeducoes = 100;
  s.Valores.ValorIss = 35;
  s.Valores.ValorLiquidoNfse = 1465;
  for (const auto& [descricao, quantidade, unitario] :
       {std::tuple{"Visita", 2.0, 500.0}, std::tuple{"Relatorio", 1.0, 500.0}}) {
    TItemServicoCollectionItem* item = s.ItemServico.New();
    item->Descricao = descricao;
    item->Tributavel = TnfseSimNao::snSim;
    item->Quantidade = quantidade;
    item->ValorUnitario = unitario;
    item->ValorTotal = quantidade * unitario;
  }
  TImpostoCollectionItem* imposto = s.Imposto.New();
  imposto->Codigo = 1;
  imposto->Descricao = "IRRF";
  imposto->Aliquota = 1.5;
  imposto->Valor = 22.5;
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteCTAConsult : public ::testing::Test {
 protected:
  LeiauteCTAConsult() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proCTAConsult, TVersaoNFSe::ve100);
  }
  std::string Nota(TNFSe& n) { return DocumentoDoEscritor(nfse, n, &alertas); }

  TOrvoNFSeX nfse;
  std::string alertas;
};

TEST_F(LeiauteCTAConsult, TheNoteInTheCitysOrderWithTomCodes) {
  TNFSe n;
  PreencherNotaCTAConsult(n);
  const std::string endereco =
      "<endereco><logradouro>Rua A, 100</logradouro><complemento>Loja 1</complemento><bairro>Centro</bairro>"
      "<cep>88010000</cep><codigoMunipio>8105</codigoMunipio><descricaoMunicipio>Florianopolis</descricaoMunicipio>"
      "<codigoEstado>SC</codigoEstado><descricaoEstado>SC</descricaoEstado></endereco>";
  EXPECT_EQ(Nota(n),
            "<nfse><prestador><tipoPessoa>2</tipoPessoa><cnpj>11222333000181</cnpj>"
            "<inscricaoMunicipal>4455</inscricaoMunicipal><razaoSocial>Loja de Teste Ltda</razaoSocial>" +
                endereco +
                "<email>loja@exemplo.com.br</email><telefoneDdd>48</telefoneDdd><telefoneNumero>32223333</telefoneNumero>"
                "</prestador><tomador><tomadorIdentificado>1</tomadorIdentificado><tipoPessoa>2</tipoPessoa>"
                "<cnpj>12345678000195</cnpj><razaoSocial>Cliente A &amp; B</razaoSocial><endereco>"
                "<logradouro>Av. Paulista, 1000</logradouro><complemento>Sala 2</complemento><bairro>Bela Vista</bairro>"
                "<cep>01310100</cep><codigoMunipio>7107</codigoMunipio><descricaoMunicipio>Sao Paulo"
                "</descricaoMunicipio><codigoEstado>SP</codigoEstado><descricaoEstado>SP</descricaoEstado></endereco>"
                "</tomador><atividadeExecutada><codigoServico>0107</codigoServico>"
                "<descricaoServico>Suporte;remoto</descricaoServico><codigoAtividade>620910000</codigoAtividade>"
                "<descricaoAtividade>Suporte tecnico</descricaoAtividade><localPrestacao><codigoEstado>SC"
                "</codigoEstado><descricaoEstado>SC</descricaoEstado><codigoMunipio>8105</codigoMunipio>"
                "<descricaoMunicipio>Florianopolis</descricaoMunicipio></localPrestacao>"
                "<tipoTributacao>4</tipoTributacao><tipoRecolhimento>1</tipoRecolhimento>"
                "<aliquota>2.5000</aliquota></atividadeExecutada><deducoes><tipo>1</tipo></deducoes>"
                "<detalhamentoNota><descricaoNota>Suporte;remoto</descricaoNota><itensServico>"
                "<item nItem=\"1\"><tributavel>1</tributavel><descricao>Visita</descricao><quantidade>2</quantidade>"
                "<valorUnitario>500.00</valorUnitario><valorTotal>1000.00</valorTotal></item>"
                "<item nItem=\"2\"><tributavel>1</tributavel><descricao>Relatorio</descricao>"
                "<quantidade>1</quantidade><valorUnitario>500.00</valorUnitario><valorTotal>500.00</valorTotal></item>"
                "</itensServico><totais><valotTotalNota>1465.00</valotTotalNota>"
                "<valorTotalServico>1500.00</valorTotalServico><valorTotalDeducao>100.00</valorTotalDeducao>"
                "<valorTotalISS>35.00</valorTotalISS><valorReducaoBC>100.00</valorReducaoBC></totais>"
                "<impostosFederais><imposto nItem=\"1\"><codigoImposto>1</codigoImposto>"
                "<descricaoImposto>IRRF</descricaoImposto><aliquota>1.5000</aliquota>"
                "<valorImposto>22.50</valorImposto></imposto></impostosFederais></detalhamentoNota></nfse>");
  EXPECT_EQ(alertas, "");
}

// The parts of the document each case of the note changes.
TEST_F(LeiauteCTAConsult, PartiesAndGroupsAsEachCaseMakesThem) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
    const char* alerta = "";  // a text the alerts hold; empty: no alert; none: not looked at
  };
  const Caso casos[] = {
      {"a taker without document is only not identified",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
       {"<tomador><tomadorIdentificado>2</tomadorIdentificado></tomador>"},
       {}},
      {"a provider's CPF",
       [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678909"; },
       {"<prestador><tipoPessoa>1</tipoPessoa><cpf>12345678909</cpf>"},
       {}},
      {"thirteen characters are a CPF too long for its field",
       [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.CpfCnpj = "1234567890123"; },
       {"<prestador><tipoPessoa>1</tipoPessoa><cpf>1234567890123</cpf>"},
       {},
       "cpf"},
      {"the taker's optional fields written when given",
       [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "778";
         n.Tomador.NomeFantasia = "Cliente";
         n.Tomador.Contato.DDD = "11";
       },
       {"<cnpj>12345678000195</cnpj><inscricaoMunicipal>778</inscricaoMunicipal>",
        "</endereco><telefoneDdd>11</telefoneDdd><apelido>Cliente</apelido></tomador>"},
       {}},
      {"an intermediary after the taker",
       [](TNFSe& n) {
         n.Intermediario.Identificacao.CpfCnpj = "98765432000110";
         n.Intermediario.RazaoSocial = "Agencia";
       },
       {"</tomador><intermediador><tipoPessoa>2</tipoPessoa><cnpj>98765432000110</cnpj><inscricaoMunicipal>"
        "</inscricaoMunicipal><razaoSocial>Agencia</razaoSocial><endereco><logradouro>,</logradouro>",
        "<telefoneNumero></telefoneNumero></intermediador><atividadeExecutada>"},
       {},
       "TAG:<codigoMunipio> ID:#1/codigoMunipio() - Nenhum valor informado."},
      {"no intermediary group without one", [](TNFSe&) {}, {}, {"<intermediador>"}},
      {"no federal taxes: no group",
       [](TNFSe& n) { n.Servico.Imposto.Clear(); },
       {"</totais></detalhamentoNota>"},
       {"<impostosFederais>"}},
      {"a deduction by value",
       [](TNFSe& n) { n.Servico.Valores.TipoDeducao = TTipoDeducao::tdValor; },
       {"<deducoes><tipo>4</tipo></deducoes>"},
       {}},
      {"a taxation outside the city's table is empty",
       [](TNFSe& n) { n.Servico.Tributacao = static_cast<TTributacao>(200); },
       {"<tipoTributacao></tipoTributacao>"},
       {},
       "TAG:<tipoTributacao> ID:#1/tipoTributacao() - Nenhum valor informado."},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaCTAConsult(n);
    c.ajustar(n);
    const std::string nota = Nota(n);
    for (const char* p : c.presentes) EXPECT_NE(nota.find(p), std::string::npos) << c.nome << "\n" << nota;
    for (const char* a : c.ausentes) EXPECT_EQ(nota.find(a), std::string::npos) << c.nome << "\n" << nota;
    if (*c.alerta)
      EXPECT_NE(alertas.find(c.alerta), std::string::npos) << c.nome << ": " << alertas;
    else
      EXPECT_EQ(alertas, "") << c.nome;
  }
}

TEST_F(LeiauteCTAConsult, MoreThanNinetyNineItemsAreAllWrittenWithAnAlert) {
  TNFSe n;
  PreencherNotaCTAConsult(n);
  for (int i = 0; i < 98; ++i) *n.Servico.ItemServico.New() = *n.Servico.ItemServico.Items(0);
  const std::string nota = Nota(n);
  EXPECT_NE(nota.find("<item nItem=\"100\">"), std::string::npos);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 99"), std::string::npos)
      << alertas;
}

TEST_F(LeiauteCTAConsult, TheCitysTaxationCodes) {
  IOrvoNFSeXProvider& p = *nfse.Provider();
  const std::tuple<TTributacao, const char*, const char*> casos[] = {
      {TTributacao::ttIsentaISS, "1", "1 - Isenta de ISS"},
      {TTributacao::ttImune, "2", "2 - Imune"},
      {TTributacao::ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
      {TTributacao::ttTributavel, "4", "4 - Tributável"},
      {TTributacao::ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
      {TTributacao::ttTributavelSN, "6", "6 - Tributável S.N."},
      {TTributacao::ttTributavelFixo, "7", "7 - Tributável Fixo"},
      {TTributacao::ttNaoTributavel, "8", "8 - Não Tributável"},
      {TTributacao::ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"},
  };
  for (const auto& [valor, codigo, descricao] : casos) {
    EXPECT_EQ(p.TributacaoToStr(valor), codigo);
    EXPECT_EQ(p.TributacaoDescricao(valor), descricao);
    bool ok = false;
    EXPECT_EQ(p.StrToTributacao(ok, codigo), valor);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(p.StrToTributacao(ok, "T"), TTributacao::ttIsentaISS);
  EXPECT_FALSE(ok);
}

// ---- The provider and its city -------------------------------------------------------------------

// What the city answers to a send: its error when the token is not the issuer's, else a protocol,
// the note's number and key and its PDF link.
std::string RespostaEmissaoCTAConsult(const std::string& mensagem) {
  if (mensagem.find("<token>" + kToken + "</token>") == std::string::npos)
    return "<retornoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><codigoMunicipio>8105</codigoMunicipio>"
           "<protocolo>0</protocolo><autenticacao><token>0</token></autenticacao><codigoStatus>401</codigoStatus>"
           "<erros><erro><codigo>401</codigo><descricao>Token invalido</descricao></erro></erros>"
           "</retornoNfseLote>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retornoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\">"
         "<codigoMunicipio>8105</codigoMunicipio><protocolo>445566</protocolo><autenticacao><token>1</token>"
         "</autenticacao><codigoStatus>100</codigoStatus><numeroNota>2026000077</numeroNota>"
         "<chaveSeguranca>AB12CD34</chaveSeguranca><linkPdfNota>https://nfse.test/pdf?n=77&amp;k=AB12</linkPdfNota>"
         "</retornoNfseLote>";
}

class CTAConsultNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    TabelaMunicipal t;
    t.provedor = "CTAConsult";
    t.codigoIBGE = "4205407";
    t.nome = "Florianopolis";
    t.uf = "SC";
    for (const char* chave : {"GerarNFSe", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(CaminhoCTAConsult(chave));
      t.producao[chave] = cidade.UrlSemCertificado(CaminhoCTAConsult(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, ambiente);
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = kToken;
    nfse.Configuracoes().Arquivos().SetPathSchemas(kEsquemasCTAConsult.string() + "/");
    nfse.Configuracoes().Geral().MontarPathSchema = false;
  }
  // The operation as the city reads it: "wsn:executar" bound on the envelope, the header escaped
  // in "arg0", the message escaped in "arg1" and checked against the city's schema, the answer
  // escaped in "return".
  void Oferecer(const std::string& chave, const char* esquema, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = CaminhoCTAConsult(chave);
    op.elemento = "wsn:executar";
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kCTAConsultNameSpaceServico;
    op.filhoCabecalho = "arg0";
    op.carregador = {"arg1", Embalagem::Escapado, ""};
    op.esquema = kEsquemasCTAConsult / esquema;
    op.elementoResposta = "ns2:executarResponse";
    op.declaracaoResposta = std::string("xmlns:ns2=\"") + kCTAConsultNameSpaceServico + "\"";
    cidade.Oferecer(op, {std::move(resposta)});
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaCTAConsult(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "2026000077";
    inf.ChaveNFSe = "AB12CD34";
    inf.DataEmissaoNFSe = rtl::EncodeDateTime(2026, 12, 14, 9, 8, 7, 0);
    return inf;
  }
  // The header the request carried in "arg0".
  std::string Cabecalho(size_t pedido) {
    std::string motivo;
    const std::string c = orvo::testing::DesempacotarCabecalho(cidade.Servico.Requests().at(pedido), "arg0",
                                                               Embalagem::Escapado, motivo);
    EXPECT_EQ(motivo, "");
    return c;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(CTAConsultNaPrefeitura, TheProvidersSettings) {
  Preparar();
  IOrvoNFSeXProvider& p = *nfse.Provider();
  const TConfigGeral& g = p.ConfigGeral();
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meUnitario);
  EXPECT_TRUE(g.DetalharServico);
  EXPECT_FALSE(g.ConsultaLote);
  EXPECT_FALSE(g.ConsultaNFSe);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAutorizacao);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarUnitario);
  EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_FALSE(g.ServicosDisponibilizados.ConsultarNfse);
  EXPECT_TRUE(p.ConfigMsgDados().UsarNumLoteConsLote);
  EXPECT_EQ(p.ConfigSchemas().GerarNFSe, "RecepcaoNFSe_v1.00.xsd");
  EXPECT_EQ(p.ConfigSchemas().CancelarNFSe, "CancelamentoNFSe_v1.00.xsd");
  EXPECT_TRUE(p.ConfigSchemas().Validar);
}

// One note: the header of the environment in "arg0", "nfseLote" with the TOM code, the moment, the
// token and the note's groups in "arg1" (valid by the city's schema); the answer read.
TEST_F(CTAConsultNaPrefeitura, OneNoteIsSentAndItsNumberKeyAndLinkRead) {
  Preparar();
  Oferecer("GerarNFSe", "RecepcaoNFSe_v1.00.xsd", RespostaEmissaoCTAConsult);
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "445566");
  EXPECT_EQ(r.Situacao, "100");
  EXPECT_EQ(r.NumeroNota, "2026000077");
  EXPECT_EQ(r.CodigoVerificacao, "AB12CD34");
  EXPECT_EQ(r.Link, "https://nfse.test/pdf?n=77&k=AB12");

  const auto pedidos = cidade.Pedidos(CaminhoCTAConsult("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
  EXPECT_EQ(Cabecalho(0),
            "<cabecalhoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao><ambiente>2</ambiente>"
            "</cabecalhoNfseLote>");
  const auto mensagens = cidade.Mensagens(CaminhoCTAConsult("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  static const std::regex inicio(
      "^<nfseLote xmlns=\"http://www\\.ctaconsult\\.com/nfse\"><codigoMunicipio>8105</codigoMunicipio>"
      "<dtEmissao>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d</dtEmissao><notaIntermediada>2</notaIntermediada>"
      "<autenticacao><token>0123456789abcdef0123456789ABCDEF</token></autenticacao><prestador><tipoPessoa>2"
      "</tipoPessoa>.*</detalhamentoNota></nfseLote>$");
  EXPECT_TRUE(std::regex_match(mensagens[0], inicio)) << mensagens[0];
}

// The layout writes the moment of the send in UTC: the same instant whatever zone the machine is
// set to (Brasília's, one east of UTC, UTC itself), never the machine's wall clock.
TEST_F(CTAConsultNaPrefeitura, TheMomentOfTheSendIsWrittenInUtcWhateverTheMachinesZone) {
  Preparar();
  Oferecer("GerarNFSe", "RecepcaoNFSe_v1.00.xsd", RespostaEmissaoCTAConsult);
  const auto utc = [] {
    char texto[32];
    const std::time_t agora = std::time(nullptr);
    std::tm partes{};
    gmtime_r(&agora, &partes);
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &partes);
    return std::string(texto);
  };
  std::size_t enviadas = 0;
  for (const char* fuso : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    SCOPED_TRACE(fuso);
    std::string antes, depois;
    orvo::testing::WithTimeZone(fuso, [&] {
      antes = utc();
      Emitir();
      depois = utc();
    });
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    const auto mensagens = cidade.Mensagens(CaminhoCTAConsult("GerarNFSe"));
    ASSERT_EQ(mensagens.size(), ++enviadas);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(mensagens.back(), m, std::regex("<dtEmissao>([^<]*)</dtEmissao>"))) << mensagens.back();
    EXPECT_TRUE(m.str(1) >= antes && m.str(1) <= depois) << m.str(1) << " not between " << antes << " and " << depois;
  }
}

TEST_F(CTAConsultNaPrefeitura, InProductionTheHeaderSaysSo) {
  Preparar(dfe::TOrvoTipoAmbiente::taProducao);
  Oferecer("GerarNFSe", "RecepcaoNFSe_v1.00.xsd", RespostaEmissaoCTAConsult);
  Emitir();
  EXPECT_TRUE(nfse.WebService().Emite().Sucesso);
  EXPECT_NE(Cabecalho(0).find("<ambiente>1</ambiente>"), std::string::npos) << Cabecalho(0);
}

// The replies of the send that are failures: the city's errors in order, an empty answer, an answer
// without errors that does not name the note by its number and key.
TEST_F(CTAConsultNaPrefeitura, TheCitysErrorsAreFailures) {
  Preparar();
  nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = "ffffffffffffffffffffffffffffffff";
  Oferecer("GerarNFSe", "RecepcaoNFSe_v1.00.xsd", RespostaEmissaoCTAConsult);
  Emitir();
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (Mensagens{{"401", "Token invalido"}}));
  EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  EXPECT_EQ(nfse.WebService().Emite().Situacao, "401");

  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  // The city's answer of a note taken, with what follows its status.
  const auto Aceita = [](const std::string& nota) {
    return "<retornoNfseLote><codigoMunicipio>8105</codigoMunicipio><protocolo>445566</protocolo><autenticacao>"
           "<token>1</token></autenticacao><codigoStatus>100</codigoStatus>" + nota + "</retornoNfseLote>";
  };
  const Mensagens semNota{{"X203", "Não foi retornado nenhuma NFSe. A resposta não traz o número (numeroNota) e a "
                                   "chave de segurança (chaveSeguranca) da nota emitida."}};
  const Caso casos[] = {
      {"two errors, in order",
       "<retornoNfseLote><protocolo>1</protocolo><codigoStatus>500</codigoStatus><erros><erro><codigo>10</codigo>"
       "<descricao>CNPJ invalido</descricao></erro><erro><codigo>11</codigo><descricao>Aliquota invalida</descricao>"
       "</erro></erros></retornoNfseLote>",
       {{"10", "CNPJ invalido"}, {"11", "Aliquota invalida"}}},
      {"an empty error still counts", "<retornoNfseLote><erros><erro/></erros></retornoNfseLote>", {{"", ""}}},
      {"no answer in the reply", "", {{"X201", "WebService retornou um XML vazio."}}},
      {"an answer of another operation", "<retornoCancelamentoNfseLote><codigoStatus>100</codigoStatus>"
       "</retornoCancelamentoNfseLote>", {{"X201", "WebService retornou um XML vazio."}}},
      // A note taken but not named (its number and key are what the shop keeps of it).
      {"no error and no number", Aceita("<chaveSeguranca>AB12CD34</chaveSeguranca>"), semNota},
      {"no error and no key", Aceita("<numeroNota>2026000077</numeroNota>"), semNota},
      {"both empty", Aceita("<numeroNota> </numeroNota><chaveSeguranca/>"), semNota},
  };
  nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = kToken;
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("GerarNFSe", "RecepcaoNFSe_v1.00.xsd", [resposta](const std::string&) { return resposta; });
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
  }
}

// A note the city's schema refuses (its activity code has nine digits) is "X800" and is not sent.
TEST_F(CTAConsultNaPrefeitura, ANoteTheSchemaRefusesIsNotSent) {
  Preparar();
  Oferecer("GerarNFSe", "RecepcaoNFSe_v1.00.xsd", RespostaEmissaoCTAConsult);
  nfse.NotasFiscais().Clear();
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaCTAConsult(n);
  n.Servico.CodigoCnae = "6209100";
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X800");
  EXPECT_NE(r.Erros.Items(0)->Descricao.find("codigoAtividade"), std::string::npos) << r.Erros.Items(0)->Descricao;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The city's answer to a cancellation it took: its protocol, status 100, the note's number and key.
constexpr const char* kCancelamentoAceito =
    "<retornoCancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><codigoMunicipio>8105"
    "</codigoMunicipio><protocolo>778899</protocolo><autenticacao><token>t</token></autenticacao>"
    "<codigoStatus>100</codigoStatus><numeroNota>2026000077</numeroNota><chaveSeguranca>AB12CD34"
    "</chaveSeguranca></retornoCancelamentoNfseLote>";

// The cancellation: the header with its own element name, "cancelamentoNfseLote" with the note's
// issue moment, number and key (valid by the city's schema), the protocol read back.
TEST_F(CTAConsultNaPrefeitura, TheCancellationAsTheCityReadsIt) {
  Preparar();
  Oferecer("CancelarNFSe", "CancelamentoNFSe_v1.00.xsd", [](const std::string&) { return kCancelamentoAceito; });
  TInfCancelamento inf = Cancelamento();
  // The note's issue moment on a machine on Brasília's clock, written on the UTC clock.
  orvo::testing::WithTimeZone("America/Sao_Paulo", [&] { nfse.CancelarNFSe(inf); });
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "778899");
  EXPECT_EQ(r.Situacao, "100");
  EXPECT_EQ(Cabecalho(0),
            "<cabecalhoCancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><versao>1.00</versao>"
            "<ambiente>2</ambiente></cabecalhoCancelamentoNfseLote>");
  const auto mensagens = cidade.Mensagens(CaminhoCTAConsult("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0],
            "<cancelamentoNfseLote xmlns=\"http://www.ctaconsult.com/nfse\"><codigoMunicipio>8105</codigoMunicipio>"
            "<dtEmissao>2026-12-14T12:08:07</dtEmissao><autenticacao><token>" + kToken +
                "</token></autenticacao><numeroNota>2026000077</numeroNota><chaveSeguranca>AB12CD34"
                "</chaveSeguranca></cancelamentoNfseLote>");
}

// The cancellation's "dtEmissao" is on the UTC clock, as the send's: the note's issue moment the
// caller gives, read on the machine's clock, the same instant whatever zone the machine is set to.
TEST_F(CTAConsultNaPrefeitura, TheCancellationWritesTheNotesIssueMomentInUtc) {
  Preparar();
  Oferecer("CancelarNFSe", "CancelamentoNFSe_v1.00.xsd", [](const std::string&) { return kCancelamentoAceito; });
  const struct {
    const char* fuso;
    rtl::TDateTime dada;  // on the machine's clock
    const char* escrita;
  } casos[] = {
      {"America/Sao_Paulo", rtl::EncodeDateTime(2026, 12, 14, 9, 8, 7, 0), "2026-12-14T12:08:07"},
      {"America/Sao_Paulo", rtl::EncodeDateTime(2026, 12, 31, 22, 30, 0, 0), "2027-01-01T01:30:00"},
      {"Asia/Tokyo", rtl::EncodeDateTime(2026, 12, 14, 9, 8, 7, 0), "2026-12-14T00:08:07"},
      {"Asia/Tokyo", rtl::EncodeDateTime(2026, 12, 1, 3, 0, 0, 0), "2026-11-30T18:00:00"},
      {"UTC", rtl::EncodeDateTime(2026, 12, 14, 9, 8, 7, 0), "2026-12-14T09:08:07"},
  };
  std::size_t enviadas = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.fuso) + " " + caso.escrita);
    TInfCancelamento inf = Cancelamento();
    inf.DataEmissaoNFSe = caso.dada;
    orvo::testing::WithTimeZone(caso.fuso, [&] { nfse.CancelarNFSe(inf); });
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
    const auto mensagens = cidade.Mensagens(CaminhoCTAConsult("CancelarNFSe"));
    ASSERT_EQ(mensagens.size(), ++enviadas);
    EXPECT_NE(mensagens.back().find(std::string("<dtEmissao>") + caso.escrita + "</dtEmissao>"), std::string::npos)
        << mensagens.back();
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// An answer without a refusal confirms the cancellation only when it names the note asked for.
TEST_F(CTAConsultNaPrefeitura, OnlyTheNoteAskedForConfirmsTheCancellation) {
  const Mensagens naoConfirmada{{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e "
                                         "2026000077 com o seu número (numeroNota)."}};
  const struct {
    const char* caso;
    std::string numero;  // empty: no "numeroNota"
    Mensagens erros;
  } casos[] = {
      {"the note asked for", "<numeroNota>2026000077</numeroNota>", {}},
      {"another note", "<numeroNota>2026000078</numeroNota>", naoConfirmada},
      {"no note named", "", naoConfirmada},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string numero = c.numero;
    Oferecer("CancelarNFSe", "CancelamentoNFSe_v1.00.xsd", [numero](const std::string&) {
      return "<retornoCancelamentoNfseLote><protocolo>778899</protocolo><codigoStatus>100</codigoStatus>" + numero +
             "</retornoCancelamentoNfseLote>";
    });
    TInfCancelamento inf = Cancelamento();
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.caso;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.caso;
  }
}

TEST_F(CTAConsultNaPrefeitura, ARefusedCancellationIsAFailure) {
  Preparar();
  Oferecer("CancelarNFSe", "CancelamentoNFSe_v1.00.xsd", [](const std::string&) {
    return "<retornoCancelamentoNfseLote><protocolo>0</protocolo><codigoStatus>300</codigoStatus><erros><erro>"
           "<codigo>31</codigo><descricao>Nota ja cancelada</descricao></erro></erros></retornoCancelamentoNfseLote>";
  });
  TInfCancelamento inf = Cancelamento();
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"31", "Nota ja cancelada"}}));
  EXPECT_FALSE(r.Sucesso);
}

// The first missing value of the cancellation is reported and nothing is sent.
TEST_F(CTAConsultNaPrefeitura, AnIncompleteCancellationSendsNothing) {
  struct Caso {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.ChaveNFSe.clear(); }, {{"X118", "Chave da NFSe não informada."}}},
      {[](TInfCancelamento& i) { i.DataEmissaoNFSe = 0; }, {{"X122", "Data Emissão da NFSe não informada."}}},
      {[](TInfCancelamento& i) { i = TInfCancelamento{}; }, {{"X108", "Número da NFSe não informado."}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The local homologation service's CTAConsult city through the provider: it issues only to the
// issuer its token was given for, answers in the published reply's order with the municipality
// sent, refuses a token of the layout's size it did not give and another issuer of the right
// token, each with its own status and no note, and numbers on from what it kept after a restart.
TEST(CTAConsultDaHomologacao, IssuesToTheTokensIssuerOnlyAndNumbersOnAcrossRestarts) {
  using C = CidadeCTAConsultDeTeste;
  orvo::testing::TempDir registros;
  const struct {
    const char* caso;
    std::string token, inscricao;
    Mensagens erros;
    const char* numero;  // the note issued; empty: none
  } casos[] = {
      {"the issuer the token was given for", C::kToken, C::kInscricao, {}, "2026000001"},
      {"a token it did not give", "ffffffffffffffffffffffffffffffff", C::kInscricao, {{"401", "Token invalido"}}, ""},
      {"another issuer with the token", C::kToken, "4455", {{"403", "Prestador nao corresponde ao token"}}, ""},
      {"the issuer again, a new note", C::kToken, C::kInscricao, {}, "2026000002"},
  };
  const auto emitir = [](C& cidade, const orvo::testing::TempDir& pasta, const std::string& token,
                         const std::string& inscricao, TOrvoNFSeX& nfse) {
    PrepararComponenteDaCidade(nfse, pasta.path(), cidade.Tabela(), dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = token;
    nfse.Configuracoes().Arquivos().SetPathSchemas(kEsquemasCTAConsult.string() + "/");
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaCTAConsult(n);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = inscricao;
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    return &nfse.WebService().Emite();
  };
  {
    C cidade(registros.path());
    for (const auto& c : casos) {
      SCOPED_TRACE(c.caso);
      orvo::testing::TempDir pasta;
      TOrvoNFSeX nfse;
      const TNFSeEmiteResponse& r = *emitir(cidade, pasta, c.token, c.inscricao, nfse);
      EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
      EXPECT_EQ(ErrosDaResposta(r), c.erros);
      EXPECT_EQ(r.Sucesso, c.erros.empty());
      EXPECT_EQ(r.NumeroNota, c.numero);
      EXPECT_EQ(r.CodigoVerificacao.empty(), !c.erros.empty());
    }
  }
  C reiniciada(registros.path());
  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  const TNFSeEmiteResponse& r = *emitir(reiniciada, pasta, C::kToken, C::kInscricao, nfse);
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "2026000003");
  EXPECT_EQ(r.CodigoVerificacao, "CTA3K");
}

}  // namespace ctaconsult
}  // namespace
}  // namespace orvo::nfse::teste
