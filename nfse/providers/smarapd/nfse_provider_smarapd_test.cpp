// SmarAPD: the "nfd" document as the writer writes it and as the reader reads it back (the RPS and
// the dataset-style NFS-e with its letterhead lines), and the provider against a SmarAPD city on
// the loopback service (client-certificate port, SOAP 1.1 with an empty action): the user's digest
// recomputed by the openssl tool, the signed batch and cancellation verified by xmlsec1, the
// documents taken out of their escaped carriers, the replies the city gives and the checks that
// send nothing.
#include "nfse/providers/smarapd/nfse_provider_smarapd.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/providers/smarapd/nfse_provider_smarapd_v2.h"
#include "nfse/providers/smarapd/nfse_r_smarapd.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace smarapd {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using orvo::testing::AlgoritmoResumo;
using orvo::testing::FormaResumo;

// The city's side: the user and the password it keeps (it compares upper-cased passwords).
const std::string kUsuario = "12345678909";
const std::string kSenhaDaCidade = "ABC.12";

std::string Caminho(const std::string& chave) { return "/smarapd/" + chave; }

// A note of an issuer of registration 4455 to a company taker, two service items.
void PreencherNotaSmarAPD(TNFSe& n) {
  n.IdentificacaoRps.Numero = "31";
  n.IdentificacaoRps.Serie = "1";
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDate(2026, 12, 14);
  n.Competencia = rtl::EncodeDate(2026, 12, 1);
  n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4455";
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = "Cliente A & B";
  t.NomeFantasia = "Cliente";
  t.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  t.IdentificacaoTomador.InscricaoEstadual = "110.042.490.114";
  t.Endereco.Endereco = "Rua das Flores";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.xMunicipio = "Sao Paulo";
  t.Endereco.UF = "SP";
  t.Endereco.xPais = "Brasil";
  t.Endereco.CEP = "01001-000";
  t.Contato.Telefone = "1133334444";
  t.Contato.Email = "cliente@exemplo.com.br";
  n.OutrasInformacoes = "Pedido 7";
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.Valores.ValorPis = 12.5;
  for (const char* descricao : {"Suporte", "Treinamento"}) {
    TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
    item.Quantidade = 2;
    item.Descricao = descricao;
    item.CodServ = "107";
    item.ValorUnitario = 50.125;
    item.Aliquota = 2.5;
  }
}

const char* kNfdGolden =
    "<nfd><numeronfd>0</numeronfd><codseriedocumento>1</codseriedocumento>"
    "<codnaturezaoperacao>1</codnaturezaoperacao><codigocidade>3</codigocidade>"
    "<inscricaomunicipalemissor>4455</inscricaomunicipalemissor><dataemissao>14/12/2026</dataemissao>"
    "<razaotomador>Cliente A &amp; B</razaotomador><tppessoa>J</tppessoa>"
    "<nomefantasiatomador>Cliente</nomefantasiatomador><enderecotomador>Rua das Flores</enderecotomador>"
    "<numeroendereco>10</numeroendereco><cidadetomador>Sao Paulo</cidadetomador><estadotomador>SP</estadotomador>"
    "<paistomador>Brasil</paistomador><fonetomador>1133334444</fonetomador><ceptomador>01001000</ceptomador>"
    "<bairrotomador>Centro</bairrotomador><emailtomador>cliente@exemplo.com.br</emailtomador>"
    "<cpfcnpjtomador>12345678000195</cpfcnpjtomador><inscricaoestadualtomador>110042490114</inscricaoestadualtomador>"
    "<observacao>Pedido 7</observacao><tbservico>"
    "<servico><quantidade>2,00</quantidade><descricao>Suporte</descricao><codatividade>107</codatividade>"
    "<valorunitario>50,1250</valorunitario><aliquota>2,50</aliquota><impostoretido>false</impostoretido></servico>"
    "<servico><quantidade>2,00</quantidade><descricao>Treinamento</descricao><codatividade>107</codatividade>"
    "<valorunitario>50,1250</valorunitario><aliquota>2,50</aliquota><impostoretido>false</impostoretido></servico>"
    "</tbservico><tipofrete>2</tipofrete><pesoliquido>0</pesoliquido><pesobruto>0</pesobruto><pis>12,50</pis>"
    "<cofins>0,00</cofins><csll>0,00</csll><irrf>0,00</irrf><inss>0,00</inss>"
    "<tributadonomunicipio>true</tributadonomunicipio><numerort>31</numerort><codigoseriert>1</codigoseriert>"
    "<dataemissaort>14/12/2026</dataemissaort><fatorgerador>122026</fatorgerador></nfd>";

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteSmarAPD : public ::testing::Test {
 protected:
  LeiauteSmarAPD() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proSmarAPD, TVersaoNFSe::ve100);
  }
  std::string Nfd(TNFSe& n) {
    std::string xml, alertas;
    nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }

  TOrvoNFSeX nfse;
};

// No declaration, empty elements with both tags, decimal comma, the RPS fields at the end.
TEST_F(LeiauteSmarAPD, AnRpsToBeSentAsTheCityReadsIt) {
  TNFSe n;
  PreencherNotaSmarAPD(n);
  std::string nfd = Nfd(n);
  while (!nfd.empty() && nfd.back() == '\n') nfd.pop_back();
  // The RPS declares the service namespace; the batch carries it without (see the batch test).
  const std::string golden = kNfdGolden;
  EXPECT_EQ(nfd, std::string("<nfd xmlns=\"") + kSmarAPDNameSpace + "\">" + golden.substr(5));
  EXPECT_EQ(n.InfID.ID, "311");
  n.Tomador.NomeFantasia.clear();
  EXPECT_NE(Nfd(n).find("<nomefantasiatomador></nomefantasiatomador>"), std::string::npos);
}

// What each case of the note changes in the document.
TEST_F(LeiauteSmarAPD, EachCaseOfTheNote) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::string> presentes, ausentes;
  };
  const Caso casos[] = {
      {"a note numbered 125 carries its number and no RPS fields",
       [](TNFSe& n) { n.Numero = "125"; },
       {"<numeronfd>125</numeronfd>"},
       {"<numerort>", "<codigoseriert>", "<dataemissaort>"}},
      {"a number that is no whole number above zero goes as 0",
       [](TNFSe& n) { n.Numero = "0"; },
       {"<numeronfd>0</numeronfd>", "<numerort>31</numerort>"},
       {}},
      {"a taker abroad", [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "9999999"; }, {"<tppessoa>O</tppessoa>"}, {}},
      {"a taker abroad with a CPF is still abroad",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
       },
       {"<tppessoa>O</tppessoa>"},
       {}},
      {"a person", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; }, {"<tppessoa>F</tppessoa>"},
       {}},
      {"nature 400 marks every item", [](TNFSe& n) { n.NaturezaOperacao = TnfseNaturezaOperacao::no400; },
       {"<impostoretido>i</impostoretido></servico><servico>", "<impostoretido>i</impostoretido></servico></tbservico>"},
       {"<impostoretido>false"}},
      {"withheld", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {"<impostoretido>true</impostoretido>"}, {"<impostoretido>false"}},
      {"substitution is not withheld",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao; },
       {"<impostoretido>false</impostoretido>"}, {}},
      {"withheld elsewhere",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetidoForaMunicipio; },
       {"<impostoretido>true</impostoretido>"}, {}},
      {"no competence", [](TNFSe& n) { n.Competencia = 0; }, {}, {"<fatorgerador>"}},
      {"taxed elsewhere", [](TNFSe& n) { n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun; },
       {"<tributadonomunicipio>false</tributadonomunicipio>"}, {}},
      {"installments, deductions and a carrier",
       [](TNFSe& n) {
         TParcelasCollectionItem& p = *n.CondicaoPagamento.Parcelas.New();
         p.Parcela = "1";
         p.DataVencimento = rtl::EncodeDate(2027, 1, 10);
         p.Valor = 12.5;
         n.Servico.Valores.ValorDeducoes = 3;
         n.Servico.Valores.JustificativaDeducao = "Material";
         n.Transportadora.xNomeTrans = "Transportes";
         n.Transportadora.xCpfCnpjTrans = "11.222.333/0001-81";
       },
       {"</observacao><tbfatura><fatura><numfatura>1</numfatura><vencimentofatura>10/01/2027</vencimentofatura>"
        "<valorfatura>12,50</valorfatura></fatura></tbfatura><tbservico>",
        "</tbservico><razaotransportadora>Transportes</razaotransportadora>"
        "<cpfcnpjtransportadora>11222333000181</cpfcnpjtransportadora><tipofrete>",
        "<descdeducoesconstrucao>Material</descdeducoesconstrucao><totaldeducoesconstrucao>3,00"},
       {}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaSmarAPD(n);
    c.ajustar(n);
    const std::string nfd = Nfd(n);
    for (const std::string& p : c.presentes) EXPECT_NE(nfd.find(p), std::string::npos) << c.nome << "\n" << nfd;
    for (const std::string& a : c.ausentes) EXPECT_EQ(nfd.find(a), std::string::npos) << c.nome << "\n" << nfd;
  }
}

TEST_F(LeiauteSmarAPD, MoreThanTenItemsAreWrittenWithAnAlert) {
  TNFSe n;
  PreencherNotaSmarAPD(n);
  for (int i = 0; i < 9; ++i) *n.Servico.ItemServico.New() = *n.Servico.ItemServico.Items(0);
  std::string xml, alertas;
  nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 10"), std::string::npos)
      << alertas;
  EXPECT_EQ(std::regex_search(xml, std::regex("(<servico>.*){11}")), true);
}

TEST_F(LeiauteSmarAPD, TheRpsReadsBack) {
  TNFSe n;
  PreencherNotaSmarAPD(n);
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  const TNFSe lida = Ler(Nfd(n));
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "31");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(lida.NaturezaOperacao, TnfseNaturezaOperacao::no1);
  EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(lida.Competencia, rtl::EncodeDate(2026, 12, 1));
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente A & B");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "0");
  EXPECT_EQ(lida.Tomador.Endereco.CEP, "01001000");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(lida.Servico.ItemServico.Items(1)->Descricao, "Treinamento");
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(1)->ValorUnitario, 50.125);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(1)->ValorTotal, 100.25);
  EXPECT_EQ(lida.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorPis, 12.5);
}

// The series and the RPS number are whole numbers in the city's schema: a text with any other
// sign stops the reading naming its element.
TEST_F(LeiauteSmarAPD, AnRpsNumberOrSeriesThatIsNoDigitsIsRefused) {
  TNFSe n;
  PreencherNotaSmarAPD(n);
  const std::string nfd = Nfd(n);
  struct Caso {
    const char* escrito;
    const char* tag;
  };
  for (const Caso& c : {Caso{"<numerort>31<", "numerort"}, Caso{"<codseriedocumento>1<", "codseriedocumento"}}) {
    for (const char* valor : {"31A", "-31", "3.1", "3 1", "A"}) {
      SCOPED_TRACE(std::string(c.tag) + "=" + valor);
      std::string xml = nfd;
      const std::string escrito = c.escrito;
      xml.replace(xml.find(escrito), escrito.size(), "<" + std::string(c.tag) + ">" + valor + "<");
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(xml); }),
                std::string("Campo <nfd/") + c.tag + "> com conteúdo inválido: \"" + valor + "\"");
    }
  }
}

// The issuer's letterhead lines as the city prints them; a line without its separators leaves
// its parts empty.
TEST(TimbreSmarAPD, TheLinesCutIntoTheAddressParts) {
  struct Caso {
    const char* linha2;
    const char* linha3;
    const char* linha4;
    TTimbreSmarAPD esperado;
  };
  const Caso casos[] = {
      {"Rua das Flores , 100 - Centro", "Município - São José - SP",
       "Inscrição Municipal: 004455     CPF/CNPJ: 11.222.333/0001-81",
       {"Rua das Flores", "100", "Centro", "São José", "SP", "004455", "11.222.333/0001-81"}},
      {"Rua sem numero", "Sem cidade", "Inscrição Municipal: 004455", {"", "", "", "", "", "", ""}},
      {"Rua A, 5", "X - Cidade", "CPF/CNPJ: 11222333000181", {"Rua A", "", "", "", "", "", "11222333000181"}},
      {"", "", "Curta CPF/CNPJ:", {"", "", "", "", "", "", ""}},
  };
  for (const Caso& c : casos) {
    const TTimbreSmarAPD t = LerTimbreSmarAPD(c.linha2, c.linha3, c.linha4);
    SCOPED_TRACE(std::string(c.linha2) + " | " + c.linha3 + " | " + c.linha4);
    EXPECT_EQ(t.Endereco, c.esperado.Endereco);
    EXPECT_EQ(t.Numero, c.esperado.Numero);
    EXPECT_EQ(t.Bairro, c.esperado.Bairro);
    EXPECT_EQ(t.Municipio, c.esperado.Municipio);
    EXPECT_EQ(t.UF, c.esperado.UF);
    EXPECT_EQ(t.InscricaoMunicipal, c.esperado.InscricaoMunicipal);
    EXPECT_EQ(t.CpfCnpj, c.esperado.CpfCnpj);
  }
}

// An NFS-e as the city returns it inside "tbnfd", for the RPS and the situation given.
std::string TbnfdSmarAPD(const std::string& numero, const std::string& rps, const std::string& situacao = "Normal",
                         const std::string& linha4 = "Inscrição Municipal: 004455     CPF/CNPJ: 11.222.333/0001-81") {
  return "<tbnfd><nfdok><NewDataSet><NOTA_FISCAL><NumeroNota>" + numero +
         "</NumeroNota><ChaveValidacao>CV" + numero +
         "</ChaveValidacao><DataEmissao>2026-12-14</DataEmissao><NaturezaOperacao>1</NaturezaOperacao>"
         "<Observacao>Linha 1;Linha 2</Observacao><SituacaoNf>" + situacao + "</SituacaoNf><NumeroRps>" + rps +
         "</NumeroRps><TimbreContribuinteLinha1>Loja de Teste Ltda</TimbreContribuinteLinha1>"
         "<TimbreContribuinteLinha2>Rua A, 100 - Centro</TimbreContribuinteLinha2>"
         "<TimbreContribuinteLinha3>Municipio - Sao Jose - SP</TimbreContribuinteLinha3>"
         "<TimbreContribuinteLinha4>" + linha4 + "</TimbreContribuinteLinha4>"
         "<ClienteNomeRazaoSocial>Cliente A &amp; B</ClienteNomeRazaoSocial><ClienteCNPJCPF>12345678000195"
         "</ClienteCNPJCPF><ClienteCidade>Sao Paulo</ClienteCidade><ClienteUF>SP</ClienteUF>"
         "<CodigoAtividade>107</CodigoAtividade><Aliquota>2,5</Aliquota><ImpostoRetido>true</ImpostoRetido>"
         "<ISSQNCliente>5,00</ISSQNCliente><Pis>1,50</Pis><Cofins>3,00</Cofins>"
         "<ITENS><Quantidade>2</Quantidade><CodigoAtividade>107</CodigoAtividade><Servico>Suporte</Servico>"
         "<ValorUnitario>50</ValorUnitario><ValorTotal>100</ValorTotal><Aliquota>2,5</Aliquota>"
         "<ImpostoRetido>true</ImpostoRetido></ITENS>"
         "<ITENS><Quantidade>1</Quantidade><CodigoAtividade>107</CodigoAtividade><Servico>Treino</Servico>"
         "<ValorUnitario>100</ValorUnitario><ValorTotal>100</ValorTotal><Aliquota>2,5</Aliquota>"
         "<ImpostoRetido>true</ImpostoRetido></ITENS></NOTA_FISCAL></NewDataSet></nfdok></tbnfd>";
}

TEST_F(LeiauteSmarAPD, TheNfseReadsBackWithItsLetterhead) {
  struct Caso {
    const char* situacao;
    std::string linha4;
    TStatusNFSe status;
    std::string inscricao, documento;
  };
  const Caso casos[] = {
      {"Normal", "Inscrição Municipal: 004455     CPF/CNPJ: 11.222.333/0001-81", TStatusNFSe::snNormal, "004455",
       "11.222.333/0001-81"},
      {"Cancelada", "Inscrição Municipal: 004455", TStatusNFSe::snCancelado, "", ""},
  };
  for (const Caso& c : casos) {
    const TNFSe n = Ler(TbnfdSmarAPD("701", "31", c.situacao, c.linha4));
    SCOPED_TRACE(c.situacao);
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.SituacaoNfse, c.status);
    EXPECT_EQ(n.NfseCancelamento.DataHora, c.status == TStatusNFSe::snCancelado ? rtl::EncodeDate(2026, 12, 14) : 0);
    EXPECT_EQ(n.Numero, "701");
    EXPECT_EQ(n.CodigoVerificacao, "CV701");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
    EXPECT_EQ(n.Prestador.RazaoSocial, "Loja de Teste Ltda");
    EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua A");
    EXPECT_EQ(n.Prestador.Endereco.Numero, "100");
    EXPECT_EQ(n.Prestador.Endereco.Bairro, "Centro");
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Sao Jose");
    EXPECT_EQ(n.Prestador.Endereco.UF, "SP");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, c.inscricao);
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, c.documento);
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente A & B");
    EXPECT_EQ(n.OutrasInformacoes, "Linha 1\r\nLinha 2");
    EXPECT_EQ(n.Servico.Discriminacao, "Suporte\r\nTreino");
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_DOUBLE_EQ(v.ValorIssRetido, 5);
    EXPECT_DOUBLE_EQ(v.ValorServicos, 200);
    EXPECT_DOUBLE_EQ(v.ValorIss, 5);
    EXPECT_DOUBLE_EQ(v.RetencoesFederais, 4.5);
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 200 - 5 - 4.5);
  }
}

TEST_F(LeiauteSmarAPD, TextsThatAreNoDocumentAreRefused) {
  struct Caso {
    std::string texto;
    std::string mensagem;
  };
  const Caso casos[] = {{"", "Arquivo xml não carregado."}, {"texto sem elemento", "Arquivo xml vazio."}};
  for (const Caso& c : casos) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerXML(c.texto, n, tipo, tratado); }), c.mensagem);
  }
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  EXPECT_ANY_THROW(nfse.Provider()->LerXML("<nfd><numeronfd>", n, tipo, tratado));
}

// ---- The user's digest ---------------------------------------------------------------------------

// The password in any letter case gives the digest of its upper-case form, as the openssl tool
// computes it over the Windows-1252 bytes.
TEST(DadosUsuarioSmarAPD, ThePasswordInAnyCaseGivesTheSameDigest) {
  struct Caso {
    const char* senha;
    const char* maiuscula;
  };
  const Caso casos[] = {{"Abc.12", "ABC.12"}, {"ABC.12", "ABC.12"}, {"ação<&>", "AÇÃO<&>"}};
  for (const Caso& c : casos) {
    TEmitenteConfNFSe e;
    e.WSUser = "123<&>";
    e.WSSenha = c.senha;
    const std::string hash =
        orvo::testing::ResumoPeloOpenssl(rtl::Utf8ToCp1252(c.maiuscula), AlgoritmoResumo::SHA1, FormaResumo::Base64);
    EXPECT_EQ(DadosUsuarioSmarAPD(e), "<cpfUsuario>123&lt;&amp;&gt;</cpfUsuario><hashSenha>" + hash + "</hashSenha>")
        << c.senha;
  }
}

// ---- The provider and its city -------------------------------------------------------------------

class SmarAPDNaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 15, 9, 30, 0, 0); });
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  void Preparar(const std::string& senha = "Abc.12") {
    TabelaMunicipal t;
    t.provedor = "SmarAPD";
    t.codigoIBGE = "3549904";
    t.nome = "Sao Jose dos Campos";
    for (const char* chave : {"Recepcionar", "ConsultarLote", "ConsultarLinkNFSe", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.Url(Caminho(chave));
      t.producao[chave] = cidade.Url(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& emitente = nfse.Configuracoes().Geral().Emitente;
    emitente.InscMun = "44.55";
    emitente.WSUser = kUsuario;
    emitente.WSSenha = senha;
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }

  // The operation as the city reads it: "sil:<op>" declaring the service namespace on itself, an
  // empty action, the user and its digest (recomputed by the openssl tool) first unless
  // `semUsuario`, the document taken out of `filho` (escaped) or, without one, the operation's
  // content as it stands; the answer escaped in "return".
  void Oferecer(const std::string& chave, const std::string& operacao, const std::string& filho, bool assinada,
                bool semUsuario, std::vector<PrefeituraDeTeste::Resposta> respostas,
                std::function<std::string(const std::string&)> conferirDocumento = {}) {
    OperacaoPropria op;
    op.caminho = Caminho(chave);
    op.assinada = assinada;
    op.conferencias = {[operacao, semUsuario](const RecordedRequest& r) -> std::string {
      const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
      if (g.versaoSoap != 11) return "SOAP version " + std::to_string(g.versaoSoap);
      if (g.soapAction != std::optional<std::string>("")) return "a SOAP action where none is due";
      if (g.elemento != "sil:" + operacao || g.localNameSpace != orvo::testing::LocalDoNameSpace::NoElemento ||
          r.body.find(std::string("<sil:") + operacao + " xmlns:sil=\"" + kSmarAPDNameSpace + "\">") == std::string::npos)
        return "operation element " + g.elemento;
      static const std::regex reUsuario("<cpfUsuario>([^<]*)</cpfUsuario><hashSenha>([^<]*)</hashSenha>");
      std::smatch m;
      const bool temUsuario = std::regex_search(r.body, m, reUsuario);
      if (semUsuario) return temUsuario ? "user data where none is due" : "";
      if (!temUsuario) return "no user data";
      if (m[1].str() != kUsuario) return "unknown user " + m[1].str();
      return orvo::testing::ConferirResumo(rtl::Utf8ToCp1252(kSenhaDaCidade), AlgoritmoResumo::SHA1, FormaResumo::Base64,
                                           m[2].str());
    }};
    if (filho.empty())
      op.desempacotar = [operacao](const RecordedRequest& r, std::string& motivo) {
        const auto conteudo = ConteudoDoPrimeiroElemento(r.body, operacao);
        if (!conteudo) motivo = "no " + operacao;
        return conteudo.value_or("");
      };
    else
      op.desempacotar = [filho, conferirDocumento](const RecordedRequest& r, std::string& motivo) {
        const std::string documento = orvo::testing::Desempacotar(r, {filho, Embalagem::Escapado, ""}, motivo);
        if (motivo.empty() && conferirDocumento) motivo = conferirDocumento(documento);
        return documento;
      };
    std::vector<PrefeituraDeTeste::Resposta> envelopadas;
    for (auto& resposta : respostas)
      envelopadas.push_back([operacao, resposta](const std::string& msg) {
        return orvo::testing::RespostaSoap(11, "ns2:" + operacao + "Response",
                                           std::string("xmlns:ns2=\"") + kSmarAPDNameSpace + "\"", "return",
                                           resposta(msg), orvo::testing::Carga::Escapada);
      });
    cidade.OferecerProprio(op, std::move(envelopadas));
  }
  void OferecerLote(PrefeituraDeTeste::Resposta resposta) {
    Oferecer("Recepcionar", "nfdEntrada", "nfd", true, false, {std::move(resposta)}, ConferirLoteSmarAPD);
  }
  // What the city's batch schema holds of the batch it takes (the schema itself describes another
  // form of the document: no "tppessoa", a single "nfd", no signature): a "tbnfd" of "nfd"
  // documents, whole numbers where it takes them, dates as day/month/year, amounts with a decimal
  // comma.
  static std::string ConferirLoteSmarAPD(const std::string& lote) {
    if (lote.rfind("<tbnfd><nfd>", 0) != 0 || lote.size() < 8 || lote.compare(lote.size() - 8, 8, "</tbnfd>") != 0)
      return "no tbnfd of nfd documents";
    const std::regex inteiro("[0-9]+"), data("[0-9]{2}/[0-9]{2}/[0-9]{4}"), valor("[0-9]+(,[0-9]{1,9})?");
    const std::pair<const char*, const std::regex*> campos[] = {
        {"numeronfd", &inteiro},     {"codseriedocumento", &inteiro}, {"codnaturezaoperacao", &inteiro},
        {"codatividade", &inteiro},  {"dataemissao", &data},          {"dataemissaort", &data},
        {"vencimentofatura", &data}, {"quantidade", &valor},          {"valorunitario", &valor},
        {"aliquota", &valor},        {"valorfatura", &valor},         {"pis", &valor},
        {"cofins", &valor},          {"csll", &valor},                {"irrf", &valor},
        {"inss", &valor},            {"totaldeducoesconstrucao", &valor}};
    for (const auto& [campo, forma] : campos)
      for (const std::string& texto : TextosDe(lote, campo))
        if (!std::regex_match(texto, *forma)) return std::string(campo) + " \"" + texto + "\" out of its form";
    return "";
  }
  void Emitir(int notas = 1) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < notas; ++i) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaSmarAPD(n);
      n.IdentificacaoRps.Numero = std::to_string(31 + i);
    }
    nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }

  rtl::TLocalClock relogio;
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(SmarAPDNaPrefeitura, TheProvidersSettings) {
  Preparar();
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.Identificador, "id");
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_TRUE(g.Autenticacao.RequerLogin);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarLote);
  EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarLinkNfse);
  EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarUnitario);
  EXPECT_TRUE(Provedor().ConfigAssinar().LoteRps);
  EXPECT_TRUE(Provedor().ConfigAssinar().CancelarNFSe);
  EXPECT_FALSE(Provedor().ConfigAssinar().IncluirURI);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
  EXPECT_EQ(Provedor().ConfigSchemas().Recepcionar, "WSEntradaNfd.xsd");
}

// Two RPS in one signed "tbnfd", escaped in "nfd" after the user; the receipt read.
TEST_F(SmarAPDNaPrefeitura, ABatchIsSignedSentAndItsReceiptRead) {
  Preparar();
  OferecerLote([](const std::string&) {
    return "<nfd><recibo><codrecibo>R-77</codrecibo><datahora>14/12/2026</datahora></recibo></nfd>";
  });
  Emitir(2);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "R-77");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 14));
  const auto lotes = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& lote = lotes[0];
  const std::string primeiro = std::string(kNfdGolden).substr(0, std::string(kNfdGolden).find("<numerort>"));
  EXPECT_EQ(lote.rfind("<tbnfd><nfd><numeronfd>0</numeronfd>", 0), 0u) << lote;
  EXPECT_NE(lote.find(primeiro + "<numerort>31</numerort>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<numerort>32</numerort>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Reference URI=\"\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("</Signature></tbnfd>"), std::string::npos) << lote;
  // The user, then the batch escaped once; the digest only on the wire: the saved copy of the
  // request shows it masked.
  const std::string digest = orvo::testing::ResumoPeloOpenssl(kSenhaDaCidade, AlgoritmoResumo::SHA1, FormaResumo::Base64);
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find(std::string("<sil:nfdEntrada xmlns:sil=\"") + kSmarAPDNameSpace + "\"><cpfUsuario>" + kUsuario +
                       "</cpfUsuario><hashSenha>" + digest +
                       "</hashSenha><nfd>&lt;tbnfd&gt;&lt;nfd&gt;&lt;numeronfd&gt;0&lt;/numeronfd&gt;"),
            std::string::npos)
      << corpo;
  int pedidosSalvos = 0;
  for (const std::string& e : Salvos("-soap")) {
    EXPECT_EQ(e.find(digest), std::string::npos);
    if (e.find("<sil:nfdEntrada") == std::string::npos) continue;
    ++pedidosSalvos;
    EXPECT_NE(e.find("<cpfUsuario>" + kUsuario + "</cpfUsuario><hashSenha>********</hashSenha>"), std::string::npos);
  }
  EXPECT_EQ(pedidosSalvos, 1);
}

// The password in another letter case logs in all the same; a wrong one is refused by the city.
TEST_F(SmarAPDNaPrefeitura, TheCityRecomputesTheDigestOfThePassword) {
  struct Caso {
    const char* senha;
    bool aceita;
  };
  const Caso casos[] = {{"Abc.12", true}, {"ABC.12", true}, {"abc.12", true}, {"Abc.13", false}};
  OferecerLote([](const std::string&) { return "<nfd><recibo><codrecibo>R-1</codrecibo></recibo></nfd>"; });
  for (const Caso& c : casos) {
    Preparar(c.senha);
    const size_t antes = cidade.Findings().size();
    Emitir();
    EXPECT_EQ(cidade.Findings().size() == antes, c.aceita) << c.senha;
    EXPECT_EQ(nfse.WebService().Emite().Sucesso, c.aceita) << c.senha;
  }
}

// The batch replies: the receipt's "Sucesso" says "N" only for a refusal.
TEST_F(SmarAPDNaPrefeitura, TheBatchRepliesAsEachCaseSays) {
  struct Caso {
    const char* nome;
    std::string resposta;
    bool sucesso;
    Mensagens erros;
    std::string protocolo;
  };
  const Caso casos[] = {
      {"Sucesso S", "<nfd><recibo><codrecibo>R-1</codrecibo><Sucesso>S</Sucesso></recibo></nfd>", true, {}, "R-1"},
      {"no Sucesso", "<nfd><recibo><codrecibo>R-2</codrecibo></recibo></nfd>", true, {}, "R-2"},
      // Refused without a message of the city's: told as a batch taken without a protocol.
      {"Sucesso N without messages", "<nfd><recibo><codrecibo></codrecibo><Sucesso>N</Sucesso></recibo></nfd>", false,
       {{"X216", "Protocolo do lote não retornado."}}, ""},
      {"an error message", "<Codigo>E1</Codigo><Descricao>Lote invalido</Descricao>", false, {{"E1", "Lote invalido"}},
       ""},
      {"an error text", "Erro: inscricao nao encontrada", false, {{"", "Erro: inscricao nao encontrada"}}, ""},
      {"a name the city quotes in its message", "Erro: tag <nfd> invalida", false, {{"", "Erro: tag [nfd] invalida"}},
       ""},
  };
  Preparar();
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    OferecerLote([resposta](const std::string&) { return resposta; });
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(r.Sucesso, c.sucesso) << c.nome;
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Protocolo, c.protocolo) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// Replies that are no answer: an empty Body, a broken document, an empty transfer.
TEST_F(SmarAPDNaPrefeitura, RepliesThatAreNoAnswer) {
  Preparar();
  struct Caso {
    const char* nome;
    std::string corpo;
    std::string codigo, inicio;
  };
  const std::string envelope = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
  const Caso casos[] = {
      {"a Body of line breaks", envelope + "\r\n\r\n</soap:Body></soap:Envelope>", "X201", "WebService retornou um XML vazio."},
      {"a broken document", envelope + "&lt;nfd&gt;</soap:Body></soap:Envelope>", "X999", "Resposta do serviço ilegível: "},
      {"an empty transfer", "", "X201", "WebService retornou um XML vazio. (HTTP 200, Content-Type: text/xml)"},
  };
  for (const Caso& c : casos) {
    cidade.ResponderCru(Caminho("Recepcionar"), orvo::testing::RespostaCrua("text/xml", c.corpo));
    Emitir();
    const Mensagens erros = ErrosDaResposta(nfse.WebService().Emite());
    ASSERT_EQ(erros.size(), 1u) << c.nome;
    EXPECT_EQ(erros[0].first, c.codigo) << c.nome;
    EXPECT_EQ(erros[0].second.rfind(c.inicio, 0), 0u) << c.nome << ": " << erros[0].second;
    EXPECT_FALSE(nfse.WebService().Emite().Sucesso) << c.nome;
  }
}

// Three NFS-e of a batch: each stored in the note of its RPS (an unknown RPS a new note) and saved,
// in reply order.
TEST_F(SmarAPDNaPrefeitura, TheBatchQueryStoresEachNfseInReplyOrder) {
  Preparar();
  Oferecer("ConsultarLote", "nfdSaida", "recibo", false, false,
           {[](const std::string&) {
             return TbnfdSmarAPD("701", "31") + TbnfdSmarAPD("702", "32") + "<tbnfd><erro>x</erro></tbnfd>" +
                    TbnfdSmarAPD("703", "99");
           }});
  nfse.NotasFiscais().Clear();
  for (const char* rps : {"32", "31"}) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaSmarAPD(n);
    n.IdentificacaoRps.Numero = rps;
  }
  nfse.ConsultarLoteRps("R-77", "7");
  const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "703");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 3);
  const std::pair<const char*, const char*> porRps[] = {{"31", "701"}, {"32", "702"}, {"99", "703"}};
  for (const auto& [rps, numero] : porRps) {
    const TNotaFiscal* nota = nfse.NotasFiscais().FindByRps(rps);
    ASSERT_NE(nota, nullptr) << rps;
    EXPECT_EQ(nota->NFSe().Numero, numero) << rps;
  }
  for (const char* numero : {"701", "702", "703"}) EXPECT_FALSE(Salvos(std::string(numero) + "-nfse.xml").empty()) << numero;

  const auto mensagens = cidade.Mensagens(Caminho("ConsultarLote"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0], "<recibo><codrecibo>R-77</codrecibo></recibo>");
  EXPECT_NE(cidade.Servico.Requests().at(0).body.find("</hashSenha><inscricaoMunicipal>44.55</inscricaoMunicipal><recibo>"
                                                      "&lt;recibo&gt;"),
            std::string::npos);
}

// A batch query or link reply without its data.
TEST_F(SmarAPDNaPrefeitura, RepliesWithoutTheirData) {
  Preparar();
  Oferecer("ConsultarLote", "nfdSaida", "recibo", false, false, {[](const std::string&) { return "<outro/>"; }});
  Oferecer("ConsultarLinkNFSe", "urlNfd", "", false, true, {[](const std::string&) { return "<outro/>"; }});
  const Mensagens semNfse{{"X203", "Não foi retornado nenhuma NFSe."}};
  nfse.ConsultarLoteRps("R-77", "7");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), semNfse);
  EXPECT_FALSE(nfse.WebService().ConsultaLoteRps().Sucesso);
  TInfConsultaLinkNFSe inf;
  inf.NumeroNFSe = "701";
  inf.SerieNFSe = "U";
  nfse.ConsultarLinkNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLinkNFSe()), semNfse);
  EXPECT_FALSE(nfse.WebService().ConsultaLinkNFSe().Sucesso);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The link's key found in any letter case and copied as it stands.
TEST_F(SmarAPDNaPrefeitura, TheLinkAndItsKey) {
  struct Caso {
    std::string link;
    std::string protocolo;
  };
  const Caso casos[] = {
      {"https://sjc.test/nfd?numero=701&chave=QWERTYUIOPAS&x=1", "QWERTYUIOPAS"},
      {"https://sjc.test/nfd?CHAVE=X&Chave=abcDEF123456", "abcDEF123456"},
      {"https://sjc.test/nfd?numero=701", ""},
      {"https://sjc.test/São/nfd?a=1&Chave=ÁBCDEFGHIJKL-X", "ÁBCDEFGHIJKL"},
  };
  Preparar();
  for (const Caso& c : casos) {
    const std::string link = foundation::TraduzirEntidadesXml(c.link);
    Oferecer("ConsultarLinkNFSe", "urlNfd", "", false, true,
             {[link](const std::string&) { return "<util><urlAutenticidade>" + link + "</urlAutenticidade></util>"; }});
    TInfConsultaLinkNFSe inf;
    inf.NumeroNFSe = "701";
    inf.SerieNFSe = "U";
    nfse.ConsultarLinkNFSe(inf);
    const TNFSeConsultaLinkNFSeResponse& r = nfse.WebService().ConsultaLinkNFSe();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{}) << c.link;
    EXPECT_EQ(r.Link, c.link);
    EXPECT_EQ(r.Protocolo, c.protocolo) << c.link;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarLinkNFSe"));
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens[0],
            "<codigoMunicipio>3549904</codigoMunicipio><numeroNfd>701</numeroNfd><serieNfd>U</serieNfd>"
            "<inscricaoMunicipal>4455</inscricaoMunicipal>");
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find(std::string("<sil:urlNfd xmlns:sil=\"") + kSmarAPDNameSpace + "\">" + mensagens[0] +
                       "</sil:urlNfd>"),
            std::string::npos)
      << corpo;
}

// The cancellation: signed, the day of the request, the reason intact after one unescape.
TEST_F(SmarAPDNaPrefeitura, TheCancellationAsTheCityReadsIt) {
  Preparar();
  Oferecer("CancelarNFSe", "nfdEntradaCancelar", "nfd", true, false,
           {[](const std::string&) { return TbnfdSmarAPD("701", "31", "Cancelada"); }});
  TInfCancelamento inf;
  inf.NumeroNFSe = "701";
  inf.MotCancelamento = "Valor < devido & errado";
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_TRUE(r.SucessoCanc);
  EXPECT_EQ(r.NumeroNota, "701");
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string pedido =
      "<nfd><inscricaomunicipalemissor>4455</inscricaomunicipalemissor><numeronf>701</numeronf>"
      "<motivocancelamento>Valor &lt; devido &amp; errado</motivocancelamento>"
      "<datacancelamento>15/12/2026</datacancelamento>";
  EXPECT_EQ(mensagens[0].rfind(pedido, 0), 0u) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Signature"), std::string::npos) << mensagens[0];
  const std::vector<std::string> motivos = TextosDe(mensagens[0], "motivocancelamento");
  ASSERT_EQ(motivos.size(), 1u);
  std::string motivo;
  EXPECT_EQ(orvo::testing::DecodificarTextoXml(motivos[0], motivo), "Valor < devido & errado");
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find(std::string("<sil:nfdEntradaCancelar xmlns:sil=\"") + kSmarAPDNameSpace +
                       "\"><cpfUsuario>" + kUsuario + "</cpfUsuario><hashSenha>"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</hashSenha><nfd>&lt;nfd&gt;&lt;inscricaomunicipalemissor&gt;4455"), std::string::npos) << corpo;
}

// Only the note asked for, in the situation "Cancelada", confirms the cancellation: a reply
// without a refusal is none.
TEST_F(SmarAPDNaPrefeitura, OnlyTheNoteAskedForCancelledConfirmsTheCancellation) {
  const std::string naoConfirmada =
      "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 701 com a situação \"Cancelada\".";
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"the note asked for, cancelled", TbnfdSmarAPD("701", "31", "Cancelada"), {}},
      {"the note asked for, its number with leading zeros", TbnfdSmarAPD("000701", "31", "Cancelada"), {}},
      {"an empty answer", "", {{"X204", naoConfirmada}}},
      {"an answer holding nothing", "<ok/>", {{"X204", naoConfirmada}}},
      {"an HTML page", "<html><body><p>Servico indisponivel</p></body></html>", {{"X204", naoConfirmada}}},
      {"a refusal with its code", "<Codigo>E12</Codigo><Descricao>Nota inexistente</Descricao>",
       {{"E12", "Nota inexistente"}}},
      {"another note, cancelled", TbnfdSmarAPD("702", "32", "Cancelada"), {{"X204", naoConfirmada}}},
      {"the note asked for, still normal", TbnfdSmarAPD("701", "31", "Normal"), {{"X204", naoConfirmada}}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("CancelarNFSe", "nfdEntradaCancelar", "nfd", true, false,
             {[resposta](const std::string&) { return resposta; }});
    TInfCancelamento inf;
    inf.NumeroNFSe = "701";
    inf.MotCancelamento = "Erro";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
    EXPECT_EQ(r.SucessoCanc, c.erros.empty()) << c.nome;
  }
}

TEST_F(SmarAPDNaPrefeitura, ACancellationRefusedByTheCity) {
  Preparar();
  Oferecer("CancelarNFSe", "nfdEntradaCancelar", "nfd", true, false,
           {[](const std::string&) { return "<return>Erro: nota ja cancelada</return>"; }});
  TInfCancelamento inf;
  inf.NumeroNFSe = "701";
  inf.MotCancelamento = "Erro";
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"", "Erro: nota ja cancelada"}}));
  EXPECT_FALSE(nfse.WebService().CancelaNFSe().Sucesso);
}

// The first missing value of each request is reported and nothing is sent.
// The city takes the RPS series (and the RPS number of a note without its NFS-e number) as whole
// numbers only: a series such as the README's "A" is refused before anything is sent, naming the
// field, never written where the city refuses it nor turned into another number.
TEST_F(SmarAPDNaPrefeitura, ASeriesOrNumberTheCityCannotTakeSendsNothing) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"the README's series", [](TNFSe& n) { n.IdentificacaoRps.Serie = "A"; },
       {{"X800", "Erro de Validação: Série do RPS \"A\" não é um número inteiro, o único valor que a prefeitura "
                 "aceita em codseriedocumento."}}},
      {"no series", [](TNFSe& n) { n.IdentificacaoRps.Serie.clear(); },
       {{"X800", "Erro de Validação: Série do RPS \"\" não é um número inteiro, o único valor que a prefeitura "
                 "aceita em codseriedocumento."}}},
      {"an RPS number with a letter", [](TNFSe& n) { n.IdentificacaoRps.Numero = "31B"; },
       {{"X800", "Erro de Validação: Número do RPS \"31B\" não é um número inteiro, o único valor que a prefeitura "
                 "aceita em numerort."}}},
  };
  Preparar();
  OferecerLote([](const std::string&) { return "<nfd><recibo><codrecibo>R-9</codrecibo></recibo></nfd>"; });
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaSmarAPD(n);
    c.ajustar(n);
    nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), c.erros);
    EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_TRUE(cidade.NadaRecebido());
  // A note the city numbered goes without the RPS number, whatever that holds.
  nfse.NotasFiscais().Clear();
  TNFSe& numerada = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaSmarAPD(numerada);
  numerada.Numero = "125";
  numerada.IdentificacaoRps.Numero = "31B";
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(cidade.Mensagens(Caminho("Recepcionar")).size(), 1u);
}

TEST_F(SmarAPDNaPrefeitura, IncompleteRequestsSendNothing) {
  Preparar();
  nfse.ConsultarLoteRps("", "7");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  struct CasoLink {
    const char* numero;
    const char* serie;
    Mensagens erros;
  };
  const CasoLink links[] = {{"", "", {{"X108", "Número da NFSe não informado."}}},
                            {"701", "", {{"X112", "Série da NFSe não informada."}}}};
  for (const CasoLink& c : links) {
    TInfConsultaLinkNFSe inf;
    inf.NumeroNFSe = c.numero;
    inf.SerieNFSe = c.serie;
    nfse.ConsultarLinkNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLinkNFSe()), c.erros);
  }
  struct CasoCancelamento {
    const char* numero;
    const char* motivo;
    Mensagens erros;
  };
  const CasoCancelamento cancelamentos[] = {{"", "", {{"X108", "Número da NFSe não informado."}}},
                                            {"701", "", {{"X110", "Motivo do Cancelamento não informado."}}}};
  for (const CasoCancelamento& c : cancelamentos) {
    TInfCancelamento inf;
    inf.NumeroNFSe = c.numero;
    inf.MotCancelamento = c.motivo;
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}


// ---- ABRASF 2.03 and 2.04 -------------------------------------------------------------------------

const fs::path kEsquemasSmarAPD = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "SmarAPD";

// How a configuration of the municipality wraps its requests, as its city reads them.
struct FormaSmarAPD {
  const char* nome;
  const char* pasta;        // the configuration's own paths on the city
  const char* versao;
  const char* params;       // the municipality's Params ("" none)
  bool envoltorioA;         // "nfse:<operation>" with CDATA "xml", else "<Operation>Request"
  bool rpsAssinado;
  bool uriNaReferencia;     // the RPS signature's reference names the RPS
};

const FormaSmarAPD kFormasSmarAPD[] = {
    {"2.03", "203", "2.03", "", true, false, false},
    {"2.04 without SubVersao", "204", "2.04", "", false, true, true},
    {"2.04 SubVersao 0", "204-0", "2.04", "SubVersao:0", false, true, true},
    {"2.04 SubVersao 1", "204-1", "2.04", "SubVersao:1", true, false, false},
    {"2.04 SubVersao 2", "204-2", "2.04", "SubVersao:2", false, false, false},
    {"2.04 SubVersao not a number", "204-x", "2.04", "SubVersao:x", false, true, true},
};

std::string CaminhoDe(const FormaSmarAPD& f, const std::string& chave) { return "/" + std::string(f.pasta) + Caminho(chave); }

std::string ElementoSmarAPD(const FormaSmarAPD& f, const OperacaoAbrasf2& o) {
  std::string nome = o.operacao;
  if (f.envoltorioA) nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
  return "nfse:" + nome + (f.envoltorioA ? "" : "Request");
}

// The component of a shop of São José dos Campos on the configuration, every operation on its
// own path of the city (client-certificate port), validating with the layout's schema.
void PrepararSmarAPD2(TOrvoNFSeX& ANFSe, const fs::path& APasta, PrefeituraDeTeste& ACidade, const FormaSmarAPD& f) {
  TabelaMunicipal t;
  t.provedor = "SmarAPD";
  t.versao = f.versao;
  t.codigoIBGE = "3549904";
  t.nome = "Sao Jose dos Campos";
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
    t.homologacao[o.chave] = ACidade.Url(CaminhoDe(f, o.chave));
    t.producao[o.chave] = t.homologacao[o.chave];
  }
  if (*f.params) t.extras["Params"] = f.params;
  auto& c = ANFSe.Configuracoes();
  c.Arquivos().SetPathSchemas((APasta / "esquemas").string() + "/");
  c.Geral().MontarPathSchema = false;
  PrepararComponenteDaCidade(ANFSe, APasta, t, dfe::TOrvoTipoAmbiente::taHomologacao);
  c.Geral().Emitente.RazSocial = "Empresa de Teste";
  LigarEsquemaUnico(APasta / "esquemas", kEsquemasSmarAPD,
                    std::string("nfse_v2-") + (std::string(f.versao) == "2.03" ? "03" : "04") + ".xsd");
}

class SmarAPD2NaPrefeitura : public ::testing::Test {
 protected:
  // The operation as the city of the configuration reads it, answered with `resposta` in its
  // reply path; the message checked against `esquema` and its signatures when said.
  void Oferecer(const FormaSmarAPD& f, const OperacaoAbrasf2& o, PrefeituraDeTeste::Resposta resposta,
                bool assinada = false, const fs::path& esquema = {}) {
    OperacaoDaCidade op;
    op.caminho = CaminhoDe(f, o.chave);
    op.elemento = ElementoSmarAPD(f, o);
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kSmarAPDNameSpaceAbrasf;
    op.filhoCabecalho = f.envoltorioA ? "" : "nfseCabecMsg";
    op.carregador = f.envoltorioA ? Carregador{"xml", Embalagem::CDATA, ""}
                                  : Carregador{"nfseDadosMsg", Embalagem::Escapado, ""};
    op.esquema = esquema;
    op.assinada = assinada;
    op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
    op.declaracaoResposta = std::string("xmlns:nfse=\"") + kSmarAPDNameSpaceAbrasf + "\"";
    op.elementoResultado = f.envoltorioA ? "return" : "outputXML";
    cidade.Oferecer(op, {std::move(resposta)}, orvo::testing::Carga::Escapada);
  }
  TOrvoNFSeXProvider& ProvedorDe(TOrvoNFSeX& componente) {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
};

TEST_F(SmarAPD2NaPrefeitura, TheSettingsOfEachVersion) {
  for (const FormaSmarAPD& f : kFormasSmarAPD) {
    SCOPED_TRACE(f.nome);
    orvo::testing::TempDir p;
    TOrvoNFSeX nfse;
    PrepararSmarAPD2(nfse, p.path(), cidade, f);
    TOrvoNFSeXProvider& provedor = ProvedorDe(nfse);
    const bool v203 = std::string(f.versao) == "2.03";
    EXPECT_EQ(provedor.ConfigWebServices().VersaoDados, f.versao);
    EXPECT_EQ(provedor.ConfigWebServices().VersaoAtrib, f.versao);
    EXPECT_EQ(provedor.ConfigAssinar().Rps, f.rpsAssinado);
    EXPECT_EQ(provedor.ConfigAssinar().IncluirURI, f.uriNaReferencia);
    EXPECT_TRUE(provedor.ConfigAssinar().LoteRps);
    EXPECT_TRUE(provedor.ConfigAssinar().CancelarNFSe);
    EXPECT_TRUE(provedor.ConfigAssinar().RpsSubstituirNFSe);
    // Both write the range's last number (2.04's schema requires it); only 2.03's schema takes a
    // signature in the queries.
    EXPECT_TRUE(provedor.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal);
    EXPECT_EQ(provedor.ConfigAssinar().ConsultarLote, v203);
    EXPECT_EQ(provedor.ConfigAssinar().ConsultarNFSeRps, v203);
    EXPECT_EQ(provedor.ConfigMsgDados().GerarPrestadorLoteRps, !v203);
    EXPECT_EQ(provedor.ConfigMsgDados().DadosCabecalho.find(f.versao) != std::string::npos, !v203)
        << provedor.ConfigMsgDados().DadosCabecalho;
  }
}

// Each configuration's ten operations from a fixed header and message: the request element, the
// packing, the raw SOAP action, the answer taken out of its reply path.
TEST_F(SmarAPD2NaPrefeitura, EachOperationInTheWrapperOfItsConfiguration) {
  const std::string cabecalho = "<c versao=\"1\">x</c>";
  const std::string mensagem = "<m q=\"x\">A &amp; B ]]> C</m>";
  for (const FormaSmarAPD& f : kFormasSmarAPD) {
    SCOPED_TRACE(f.nome);
    orvo::testing::TempDir p;
    TOrvoNFSeX nfse;
    PrepararSmarAPD2(nfse, p.path(), cidade, f);
    for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
      const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
      SCOPED_TRACE(o.chave);
      // Every version answers under the layout's names, as SmarAPD's 2.03 and 2.04 schemas have
      // them (the services queries' "ConsultarNfseServicoPrestadoResposta"...).
      const std::string respostaEsperada = o.resposta;
      Oferecer(f, o, [respostaEsperada](const std::string&) {
        return "<" + respostaEsperada + " xmlns=\"x\"><a>ok</a></" + respostaEsperada + ">";
      });
      const size_t antes = cidade.Pedidos(CaminhoDe(f, o.chave)).size();
      auto cliente = ProvedorDe(nfse).InstanciarWebservice(kMetodosAbrasf2[i]);
      const std::string resposta = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], cabecalho, mensagem);
      EXPECT_EQ(resposta.rfind("<" + respostaEsperada, 0), 0u) << resposta;
      const auto pedidos = cidade.Pedidos(CaminhoDe(f, o.chave));
      ASSERT_EQ(pedidos.size(), antes + 1);
      const auto& pedido = pedidos.back();
      EXPECT_EQ(pedido.elemento, ElementoSmarAPD(f, o));
      EXPECT_EQ(pedido.soapAction, std::optional<std::string>(
                                       f.envoltorioA ? "" : std::string(kSmarAPDNameSpaceAbrasf) + "/" + o.operacao));
      const auto mensagens = cidade.Mensagens(CaminhoDe(f, o.chave));
      ASSERT_FALSE(mensagens.empty());
      EXPECT_EQ(mensagens.back(), mensagem);
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A batch of each configuration: valid against the layout's schema, its signatures verified by
// the city, the RPS signed or not and its reference naming it or not as the sub-version says.
TEST_F(SmarAPD2NaPrefeitura, ABatchSignedAsTheSubVersionSays) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  for (const FormaSmarAPD& f : kFormasSmarAPD) {
    SCOPED_TRACE(f.nome);
    orvo::testing::TempDir p;
    TOrvoNFSeX nfse;
    PrepararSmarAPD2(nfse, p.path(), cidade, f);
    const std::string xsd = std::string("nfse_v2-") + (std::string(f.versao) == "2.03" ? "03" : "04") + ".xsd";
    Oferecer(f, kOperacoesAbrasf2[0], [&](const std::string&) { return respostas.Recibo("3", "S-3"); }, true,
             kEsquemasSmarAPD / xsd);
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.RpsSubstituido = TIdentificacaoRps{};
    // The city's layouts have no NBS code.
    n.Servico.CodigoNBS.clear();
    nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(nfse.WebService().Emite().Protocolo, "S-3");
    const auto lotes = cidade.Mensagens(CaminhoDe(f, "Recepcionar"));
    ASSERT_FALSE(lotes.empty());
    const std::string& lote = lotes.back();
    const std::regex assinatura("<Signature xmlns=");
    const auto assinaturas = std::distance(std::sregex_iterator(lote.begin(), lote.end(), assinatura),
                                           std::sregex_iterator());
    EXPECT_EQ(assinaturas, f.rpsAssinado ? 2 : 1) << lote;
    EXPECT_EQ(lote.find("<Reference URI=\"#") != std::string::npos, f.uriNaReferencia) << lote;
    const bool v204 = std::string(f.versao) == "2.04";
    EXPECT_EQ(lote.find("<TomadorServico>") != std::string::npos, v204) << lote;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The services-taken query of each wrapper answered under the reply element SmarAPD's 2.03 and 2.04
// schemas name ("ConsultarNfseServicoTomadoResposta"), its NFS-e read.
TEST_F(SmarAPD2NaPrefeitura, TheServicesTakenReplyOfEachVersion) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  const struct {
    const FormaSmarAPD& forma;
    const char* resposta;
  } casos[] = {{kFormasSmarAPD[0], "ConsultarNfseServicoTomadoResposta"},
               {kFormasSmarAPD[1], "ConsultarNfseServicoTomadoResposta"},
               {kFormasSmarAPD[3], "ConsultarNfseServicoTomadoResposta"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma.nome);
    orvo::testing::TempDir p;
    TOrvoNFSeX nfse;
    PrepararSmarAPD2(nfse, p.path(), cidade, c.forma);
    const std::string elemento = c.resposta;
    Oferecer(c.forma, OperacaoAbrasf2DaChave("ConsultarNFSeServicoTomado"), [&](const std::string&) {
      return respostas.ListaNfse(elemento, {"42"}, 701, "11222333000181");
    });
    nfse.ConsultarNFSeServicoTomadoPorNumero("701");
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_TRUE(r.Sucesso);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "701");
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// Two components of municipalities with different sub-versions, configured one after the other,
// each keep their own wrapper.
TEST_F(SmarAPD2NaPrefeitura, EachComponentKeepsItsOwnSubVersion) {
  const FormaSmarAPD& b = kFormasSmarAPD[1];
  const FormaSmarAPD& a = kFormasSmarAPD[3];
  orvo::testing::TempDir pb, pa;
  TOrvoNFSeX componenteB, componenteA;
  PrepararSmarAPD2(componenteB, pb.path(), cidade, b);
  PrepararSmarAPD2(componenteA, pa.path(), cidade, a);
  const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave("ConsultarLote");
  for (const FormaSmarAPD* f : {&b, &a})
    Oferecer(*f, o, [](const std::string&) { return std::string("<ConsultarLoteRpsResposta/>"); });
  for (TOrvoNFSeX* componente : {&componenteB, &componenteA}) {
    auto cliente = ProvedorDe(*componente).InstanciarWebservice(TMetodo::tmConsultarLote);
    ChamarOperacaoAbrasf2(*cliente, TMetodo::tmConsultarLote, "<c/>", "<m/>");
  }
  EXPECT_EQ(dynamic_cast<TOrvoNFSeProviderSmarAPD204&>(ProvedorDe(componenteB)).SubVersao(), 0);
  EXPECT_EQ(dynamic_cast<TOrvoNFSeProviderSmarAPD204&>(ProvedorDe(componenteA)).SubVersao(), 1);
  const auto pedidosB = cidade.Pedidos(CaminhoDe(b, "ConsultarLote"));
  const auto pedidosA = cidade.Pedidos(CaminhoDe(a, "ConsultarLote"));
  ASSERT_EQ(pedidosB.size(), 1u);
  ASSERT_EQ(pedidosA.size(), 1u);
  EXPECT_EQ(pedidosB[0].elemento, "nfse:ConsultarLoteRpsRequest");
  EXPECT_EQ(pedidosA[0].elemento, "nfse:consultarLoteRps");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A range of one number carries its last number too, as SmarAPD's 2.04 schema requires: the city,
// which checks the request against that schema, takes it.
TEST(SmarAPD204NaCidade, ARangeOfOneNumberCarriesItsLastNumber) {
  orvo::testing::TempDir pasta;
  const auto [achados, pedido] = FaixaDeUmNumeroNaCidade(LinhaSmarAPD204(), pasta.path(), "7");
  EXPECT_EQ(achados, std::vector<std::string>{});
  EXPECT_NE(pedido.find("<NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7</NumeroNfseFinal>"),
            std::string::npos) << pedido;
}

// Each query its city offers goes unsigned, as SmarAPD's 2.04 schema has no signature in it, and the city,
// which checks it against that schema, takes it.
TEST(SmarAPD204NaCidade, TheQueriesGoUnsignedAsTheSchemaHasThem) {
  orvo::testing::TempDir pasta;
  const std::vector<ConsultaNaCidade> consultas = ConsultasNaCidade(LinhaSmarAPD204(), pasta.path());
  ASSERT_FALSE(consultas.empty());
  for (const ConsultaNaCidade& c : consultas) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(c.achados, std::vector<std::string>{});
    EXPECT_EQ(c.pedido.find("Signature"), std::string::npos) << c.pedido;
  }
}

// 2.03 signs the RPS (and a substitution's cancellation request) with a reference to no Id
// (URI="", the whole document), as its layout does: its city verifies each signature in the message
// it receives, so a unit send and a substitution carry signatures made over that message. Signed
// in a document of their own, as they were, neither verified.
TEST(SmarAPD203NaCidade, TheSignaturesOfAUnitSendAndOfASubstitutionVerifyInTheMessageSent) {
  orvo::testing::TempDir pasta;
  LinhaCidadeAbrasf2 linha = LinhaSmarAPD203();
  linha.operacoes.push_back("SubstituirNFSe");
  ComponenteNaCidadeAbrasf2 c(linha, pasta.path());
  TNFSe& n = c.nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.Servico.CodigoNBS.clear();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  const TNFSe enviada = n;
  c.nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& envio = c.nfse.WebService().Emite();
  EXPECT_EQ(ErrosDaResposta(envio), Mensagens{});
  EXPECT_NE(envio.ArquivoEnvio.find("<Reference URI=\"\">"), std::string::npos) << envio.ArquivoEnvio;
  ASSERT_EQ(c.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.nfse.NotasFiscais().Items(0)->NFSe().Numero, "1");

  c.nfse.NotasFiscais().Clear();
  TNFSe& nova = c.nfse.NotasFiscais().New()->NFSe();
  nova = enviada;
  nova.IdentificacaoRps.Numero = "43";
  TInfCancelamento inf;
  inf.NumeroNFSe = "1";
  inf.CodCancelamento = "4";
  inf.CodMunicipio = 3201308;
  inf.CodVerificacao = "SMARAPD1";
  c.nfse.SubstituirNFSe(inf);
  const TNFSeSubstituiNFSeResponse& r = c.nfse.WebService().SubstituiNFSe();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NumNotaSubstituida, "1");
  EXPECT_EQ(r.NumNotaSubstituidora, "2");
  const std::regex assinatura("<Signature xmlns=");
  EXPECT_EQ(std::distance(std::sregex_iterator(r.ArquivoEnvio.begin(), r.ArquivoEnvio.end(), assinatura),
                          std::sregex_iterator()),
            2)
      << r.ArquivoEnvio;
  EXPECT_EQ(c.cidade.Prefeitura().Findings(), std::vector<std::string>{});
}

}  // namespace smarapd
}  // namespace
}  // namespace orvo::nfse::teste
