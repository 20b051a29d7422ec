// AssessorPublico: the "NOTA" as the writer writes it and as the reader reads it back (NFS-e, RPS and
// the INI form), and the provider against an AssessorPublico city on the loopback service (SOAP 1.1,
// the plain TLS port): the one operation with its number, the user, the password's MD5 as the city
// recomputes it with the openssl tool, the request document escaped; the replies it gives and the
// checks that send nothing.
#include "nfse/providers/assessorpublico/nfse_provider_assessorpublico.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace assessorpublico {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// A note of a company in Araçatuba (3502804) to a company taker.
void PreencherNotaAssessor(TNFSe& n, rtl::TDateTime AEmissao = rtl::EncodeDateTime(2024, 5, 17, 9, 8, 7, 0)) {
  n.NumeroLote = "12";
  n.IdentificacaoRps.Numero = "31";
  n.DataEmissao = AEmissao;
  n.Situacao = 1;
  n.Servico.CodigoMunicipio = "3502804";
  n.Servico.MunicipioIncidencia = 3502804;
  n.Servico.LocalPrestacao = TLocalPrestacao::lpMunicipio;
  n.Servico.CodigoCnae = "6201500";
  n.Servico.Discriminacao = "Suporte tecnico";
  n.Servico.Valores.Aliquota = 2.5;
  n.Servico.Valores.ValorDeducoes = 10;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente A & B";
  n.Tomador.Endereco.CodigoMunicipio = "3502804";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CEP = "16010000";
  n.Tomador.Endereco.TipoLogradouro = "RUA";
  n.Tomador.Endereco.Endereco = "das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  auto* item = n.Servico.ItemServico.New();
  item->Descricao = "Hora tecnica";
  item->ValorUnitario = 150;
  item->Quantidade = 2;
}

// The city's NFS-e with the given extra elements.
std::string NotaDaCidade(const std::string& cod, const std::string& extra = "") {
  return "<NOTA><COD>" + cod + "</COD><LOTE>12</LOTE><SEQUENCIA>31</SEQUENCIA><RPS>AB12CD</RPS>"
         "<DATA>17/05/2024</DATA><HORA>09:08:07</HORA><MESCOMP>5</MESCOMP><ANOCOMP>2024</ANOCOMP>"
         "<PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><PRESTPREFIXODESC>AV</PRESTPREFIXODESC>"
         "<PRESTLOGDESC>Brasil</PRESTLOGDESC><VALORTOTALSERVICOS>300.00</VALORTOTALSERVICOS>"
         "<PIS>1.50</PIS><COFINS>3.00</COFINS><RETIDO>N</RETIDO>"
         "<SERVICOS><SERVICO><CODIGO>0107</CODIGO><DESCRICAO>Hora tecnica</DESCRICAO><QUANTIDADE>2</QUANTIDADE>"
         "<VALOR>150.00</VALOR></SERVICO></SERVICOS>" +
         extra + "</NOTA>";
}

const std::string kNotaComDataInvalida = "<NOTA><COD>705</COD><RPS>X</RPS><DATA>31/02/2024</DATA></NOTA>";

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteAssessorPublico : public ::testing::Test {
 protected:
  LeiauteAssessorPublico() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proAssessorPublico, TVersaoNFSe::ve100);
  }
  std::string Nota(TNFSe& n) {
    std::string xml;
    alertas.clear();
    nfse.Provider()->GerarXml(n, xml, alertas);
    std::string nota = foundation::TirarPrologoXml(xml);
    while (!nota.empty() && (nota.back() == '\n' || nota.back() == '\r')) nota.pop_back();
    return nota;
  }
  TNFSe Ler(const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(nfse.Provider()->LerXML(xml, n, tipo, tratado));
    return n;
  }

  TOrvoNFSeX nfse;
  std::string alertas;
};

TEST_F(LeiauteAssessorPublico, TheNoteWithEveryElementInItsOrder) {
  TNFSe n;
  PreencherNotaAssessor(n);
  n.Vencimento = rtl::EncodeDate(2024, 6, 10);
  EXPECT_EQ(Nota(n),
            "<NOTA><LOTE>12</LOTE><SEQUENCIA>31</SEQUENCIA><DATAEMISSAO>17/05/2024</DATAEMISSAO>"
            "<HORAEMISSAO>09:08:07</HORAEMISSAO><LOCAL>D</LOCAL><SITUACAO>1</SITUACAO><RETIDO>N</RETIDO>"
            "<ATIVIDADE>6201500</ATIVIDADE><ALIQUOTAAPLICADA>2.50</ALIQUOTAAPLICADA><DEDUCAO>10.00</DEDUCAO>"
            "<IMPOSTO>0.00</IMPOSTO><RETENCAO>0.00</RETENCAO><OBSERVACAO>Suporte tecnico</OBSERVACAO>"
            "<CPFCNPJ>12345678000195</CPFCNPJ><RGIE></RGIE><NOMERAZAO>Cliente A &amp; B</NOMERAZAO>"
            "<NOMEFANTASIA></NOMEFANTASIA><MUNICIPIO>3502804</MUNICIPIO><BAIRRO>Centro</BAIRRO><CEP>16010000</CEP>"
            "<PREFIXO>RUA</PREFIXO><LOGRADOURO>das Flores</LOGRADOURO><COMPLEMENTO></COMPLEMENTO>"
            "<NUMERO>10</NUMERO><EMAIL>cliente@exemplo.com.br</EMAIL><DENTROPAIS>S</DENTROPAIS>"
            "<DATAVENCIMENTO>10/06/2024</DATAVENCIMENTO><PIS>0.00</PIS><COFINS>0.00</COFINS><INSS>0.00</INSS>"
            "<IR>0.00</IR><CSLL>0.00</CSLL><SERVICOS><SERVICO><DESCRICAO>Hora tecnica</DESCRICAO>"
            "<VALORUNIT>150.00</VALORUNIT><QUANTIDADE>2.00</QUANTIDADE><DESCONTO>0.00</DESCONTO></SERVICO>"
            "</SERVICOS></NOTA>");
}

TEST_F(LeiauteAssessorPublico, PlaceFederalValuesDueDateAndServices) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
    std::vector<const char*> alertasEsperados;
  };
  const Caso casos[] = {
      {"equal municipalities are D whatever the place says",
       [](TNFSe& n) { n.Servico.LocalPrestacao = TLocalPrestacao::lpForaMunicipio; },
       {"<LOCAL>D</LOCAL><SITUACAO>"},
       {"<UFFORA>", "<MUNICIPIOFORA>"},
       {}},
      {"different municipalities in the municipality are D",
       [](TNFSe& n) { n.Servico.MunicipioIncidencia = 3550308; },
       {"<LOCAL>D</LOCAL><SITUACAO>"},
       {"<UFFORA>"},
       {}},
      {"different municipalities outside are F with the state and the municipality whole",
       [](TNFSe& n) {
         n.Servico.MunicipioIncidencia = 3550308;
         n.Servico.UFPrestacao = "SP";
         n.Servico.LocalPrestacao = TLocalPrestacao::lpForaMunicipio;
       },
       {"<LOCAL>F</LOCAL><UFFORA>SP</UFFORA><MUNICIPIOFORA>3550308</MUNICIPIOFORA><SITUACAO>"},
       {},
       {"UFFORA", "MUNICIPIOFORA"}},
      {"a PIS of 2.25 is withheld", [](TNFSe& n) { n.Servico.Valores.ValorPis = 2.25; },
       {"<PIS>2.25</PIS><RETPIS>S</RETPIS><COFINS>0.00</COFINS><INSS>"}, {"<RETCOFINS>"}, {}},
      {"a zero PIS is not withheld", [](TNFSe&) {}, {"<PIS>0.00</PIS><COFINS>"}, {"<RETPIS>"}, {}},
      {"the other federal values", [](TNFSe& n) {
         n.Servico.Valores.ValorCofins = 1;
         n.Servico.Valores.ValorInss = 2;
         n.Servico.Valores.ValorIr = 3;
         n.Servico.Valores.ValorCsll = 4;
       },
       {"<COFINS>1.00</COFINS><RETCOFINS>S</RETCOFINS><INSS>2.00</INSS><RETINSS>S</RETINSS><IR>3.00</IR>"
        "<RETIR>S</RETIR><CSLL>4.00</CSLL><RETCSLL>S</RETCSLL><SERVICOS>"},
       {}, {}},
      {"a zero due date leaves the element out", [](TNFSe&) {}, {"<DENTROPAIS>S</DENTROPAIS><PIS>"},
       {"<DATAVENCIMENTO>"}, {}},
      {"ISS withheld", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {"<RETIDO>S</RETIDO>"}, {}, {}},
      {"eleven services are all written with the alert",
       [](TNFSe& n) {
         for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New()->Descricao = "Item " + std::to_string(i);
       },
       {"<DESCRICAO>Item 9</DESCRICAO>", "<DESCRICAO>Hora tecnica</DESCRICAO>"},
       {},
       {"Número de ocorrências maior que o máximo permitido - Máximo 10"}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaAssessor(n);
    c.ajustar(n);
    const std::string nota = Nota(n);
    for (const char* p : c.presentes) EXPECT_NE(nota.find(p), std::string::npos) << c.nome << ": " << p << "\n" << nota;
    for (const char* a : c.ausentes) EXPECT_EQ(nota.find(a), std::string::npos) << c.nome << ": " << a;
    for (const char* a : c.alertasEsperados) EXPECT_NE(alertas.find(a), std::string::npos) << c.nome << ": " << alertas;
    if (c.alertasEsperados.empty()) {
      EXPECT_EQ(alertas.find("MUNICIPIOFORA"), std::string::npos) << c.nome;
    }
  }
  TNFSe n;
  PreencherNotaAssessor(n);
  for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New();
  const std::string nota = Nota(n);
  size_t servicos = 0;
  for (size_t p = nota.find("<SERVICO>"); p != std::string::npos; p = nota.find("<SERVICO>", p + 1)) ++servicos;
  EXPECT_EQ(servicos, 11u);
}

TEST_F(LeiauteAssessorPublico, TheWrittenRpsReadsBack) {
  TNFSe n;
  PreencherNotaAssessor(n);
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.UFPrestacao = "SP";
  n.Servico.LocalPrestacao = TLocalPrestacao::lpForaMunicipio;
  n.Servico.Valores.ValorPis = 2.25;
  const TNFSe r = Ler(Nota(n));
  EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(r.NumeroLote, "12");
  EXPECT_EQ(r.IdentificacaoRps.Numero, "31");
  EXPECT_EQ(r.DataEmissao, rtl::EncodeDateTime(2024, 5, 17, 9, 8, 7, 0));
  EXPECT_EQ(r.Servico.LocalPrestacao, TLocalPrestacao::lpForaMunicipio);
  EXPECT_EQ(r.Servico.UFPrestacao, "SP");
  EXPECT_EQ(r.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(r.Tomador.RazaoSocial, "Cliente A & B");
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorPis, 2.25);
  ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico.Items(0)->ValorTotal, 300);
}

TEST_F(LeiauteAssessorPublico, TheCitysNfse) {
  struct Caso {
    const char* nome;
    std::string xml;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso casos[] = {
      {"the whole note", NotaDaCidade("701"),
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "701");
         EXPECT_EQ(n.InfID.ID, "701");
         EXPECT_EQ(n.CodigoVerificacao, "AB12CD");
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 5, 17, 9, 8, 7, 0));
         EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 5, 1));
         EXPECT_EQ(n.Prestador.Endereco.Endereco, "AV Brasil");
         EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 4.5);
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->CodServ, "0107");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorTotal, 300);
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
       }},
      {"RPS inside a value makes an NFS-e",
       "<NOTA><COD>9</COD><OBSSERVICO>Ref. RPS 31</OBSSERVICO></NOTA>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "9");
       }},
      {"an empty street prefix leaves the blank", "<NOTA><COD>702</COD><RPS>X</RPS><PRESTPREFIXODESC></PRESTPREFIXODESC><PRESTLOGDESC>Brasil</PRESTLOGDESC></NOTA>",
       [](const TNFSe& n) { EXPECT_EQ(n.Prestador.Endereco.Endereco, " Brasil"); }},
      {"a zero competence month leaves the competence",
       "<NOTA><COD>703</COD><RPS>X</RPS><MESCOMP>0</MESCOMP><ANOCOMP>2024</ANOCOMP></NOTA>",
       [](const TNFSe& n) { EXPECT_EQ(n.Competencia, 0); }},
      {"a cancellation makes the note cancelled",
       NotaDaCidade("704", "<DATACANCEL>20/05/2024</DATACANCEL><HORACANCEL>10:00:00</HORACANCEL>"
                           "<MOTIVOCANCEL>Erro</MOTIVOCANCEL>"),
       [](const TNFSe& n) {
         EXPECT_TRUE(n.NfseCancelamento.Sucesso);
         EXPECT_EQ(n.NfseCancelamento.DataHora, rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0));
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.MotivoCancelamento, "Erro");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(Ler(c.xml));
  }
}

TEST_F(LeiauteAssessorPublico, TextsThatAreNoNoteAreRefused) {
  const struct {
    std::string xml;
    const char* mensagem;
  } casos[] = {{"", "Arquivo xml não carregado."}, {"RPS sem elemento", "Arquivo xml vazio."}};
  for (const auto& c : casos) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    try {
      nfse.Provider()->LerXML(c.xml, n, tipo, tratado);
      ADD_FAILURE() << c.mensagem;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
  // A date that is no date stops the reading.
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  EXPECT_ANY_THROW(nfse.Provider()->LerXML(kNotaComDataInvalida, n, tipo, tratado));

  // A yes/no or place field holds "S"/"N" or "D"/"F": any other text stops the reading naming
  // it, in the city's note as in the RPS, where it read as the other answer.
  TNFSe rps;
  PreencherNotaAssessor(rps);
  const std::string escrito = Nota(rps);
  const auto trocar = [](std::string texto, const std::string& de, const std::string& para) {
    texto.replace(texto.find(de), de.size(), para);
    return texto;
  };
  const struct {
    std::string xml;
    const char* mensagem;
  } codigos[] = {
      {NotaDaCidade("705", "<PRESTSUPERSIMP>Sim</PRESTSUPERSIMP>"),
       "Campo <NOTA/PRESTSUPERSIMP> com conteúdo inválido: \"Sim\""},
      {trocar(NotaDaCidade("706"), "<RETIDO>N</RETIDO>", "<RETIDO>X</RETIDO>"),
       "Campo <NOTA/RETIDO> com conteúdo inválido: \"X\""},
      {trocar(escrito, "<RETIDO>N</RETIDO>", "<RETIDO>s</RETIDO>"), "Campo <NOTA/RETIDO> com conteúdo inválido: \"s\""},
      {trocar(escrito, "<LOCAL>D</LOCAL>", "<LOCAL>X</LOCAL>"), "Campo <NOTA/LOCAL> com conteúdo inválido: \"X\""},
      // The RPS's issue date and time, where a date that is none read as no date.
      {trocar(escrito, "<DATAEMISSAO>17/05/2024<", "<DATAEMISSAO>31/02/2024<"),
       "Campo <NOTA/DATAEMISSAO> com conteúdo inválido: \"31/02/2024\""},
      {trocar(escrito, "<DATAEMISSAO>17/05/2024<", "<DATAEMISSAO><"), "Campo <NOTA/DATAEMISSAO> com conteúdo inválido: \"\""},
      {trocar(escrito, "<HORAEMISSAO>09:08:07<", "<HORAEMISSAO>9h08<"),
       "Campo <NOTA/HORAEMISSAO> com conteúdo inválido: \"9h08\""},
  };
  for (const auto& c : codigos) {
    TNFSe lida;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerXML(c.xml, lida, tipo, tratado); }), c.mensagem)
        << c.xml;
  }
  EXPECT_EQ(Ler(NotaDaCidade("707", "<PRESTSUPERSIMP>S</PRESTSUPERSIMP>")).OptanteSimplesNacional, TnfseSimNao::snSim);
  EXPECT_EQ(Ler(trocar(NotaDaCidade("708"), "<RETIDO>N</RETIDO>", "<RETIDO>S</RETIDO>")).Servico.Valores.IssRetido,
            TnfseSituacaoTributaria::stRetencao);
}

TEST_F(LeiauteAssessorPublico, TheIniForm) {
  struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso casos[] = {
      {"the items end at FIM",
       "[IdentificacaoRps]\nNumero=31\n[Itens001]\nDescricao=Primeiro\nValorUnitario=10\nQuantidade=2\n"
       "[Itens002]\nDescricao=FIM\n[Itens003]\nDescricao=Depois\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Primeiro");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorUnitario, 10);
         EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
       }},
      {"an empty cancellation is none",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=701\nStatusNFSe=1\n[NFSeCancelamento]\n",
       [](const TNFSe& n) {
         EXPECT_FALSE(n.NfseCancelamento.Sucesso);
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(n.Numero, "701");
       }},
      {"a cancellation date without a status keeps the note cancelled",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=701\n[NFSeCancelamento]\nDataHora=20/05/2024 10:00:00\n",
       [](const TNFSe& n) {
         EXPECT_TRUE(n.NfseCancelamento.Sucesso);
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
       }},
      {"status 2 is cancelled",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=701\nStatusNFSe=2\n[NFSeCancelamento]\nDataHora=20/05/2024 10:00:00\n",
       [](const TNFSe& n) { EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado); }},
      {"an NFS-e form's withheld ISS and totals",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\n[Valores]\nISSRetido=1\nValorServicos=100\nValorIss=5\n"
       "[Itens001]\nDescricao=Um\nValorUnitario=50\nQuantidade=2\nCodServico=0107\n",
       [](const TNFSe& n) {
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 5);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 95);
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorTotal, 100);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->CodServ, "0107");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    ASSERT_TRUE(nfse.Provider()->LerIni(c.ini, n));
    c.conferir(n);
  }
}

// An amount, a date, a whole number or a code of the form that is none stops the reading naming its
// section, key and text, never a 0, no date or the table's first code in its place.
TEST_F(LeiauteAssessorPublico, AnUnreadableValueOfTheIniFormIsRefused) {
  const struct {
    const char* ini;
    const char* erro;
  } casos[] = {
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[Valores]\nValorServicos=1O0\n", "[Valores] ValorServicos=\"1O0\": não é um número"},
      {"[Itens001]\nDescricao=Um\nValorUnitario=10\nQuantidade=dois\n",
       "[Itens001] Quantidade=\"dois\": não é um número"},
      {"[IdentificacaoRps]\nNumero=31\nDataEmissao=17/13/2024\n",
       "[IdentificacaoRps] DataEmissao=\"17/13/2024\": não é uma data válida"},
      {"[IdentificacaoRps]\nNumero=31\nVencimento=amanha\n", "[IdentificacaoRps] Vencimento=\"amanha\": não é uma data válida"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=701\n[NFSeCancelamento]\nDataHora=20/05/2024 25:00:00\n",
       "[NFSeCancelamento] DataHora=\"20/05/2024 25:00:00\": não é uma data válida"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nStatusNFSe=9\n", "[IdentificacaoNFSe] StatusNFSe=\"9\": não é um código da tabela"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[IdentificacaoRps]\nNumero=31\nSituacao=ativa\n",
       "[IdentificacaoRps] Situacao=\"ativa\": não é um número inteiro"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[Servico]\nMunicipioIncidencia=Aracatuba\n",
       "[Servico] MunicipioIncidencia=\"Aracatuba\": não é um número inteiro"},
      {"[Valores]\nISSRetido=talvez\n", "[Valores] ISSRetido=\"talvez\": não é um código da tabela"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[DadosPrestador]\nOptanteSN=sim\n",
       "[DadosPrestador] OptanteSN=\"sim\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerIni(c.ini, n); }), c.erro) << c.ini;
  }
}

// ---- The provider and its city -------------------------------------------------------------------

const std::string kCaminhoAssessor = "/issonline/servlet/anfse";
const std::string kSenhaAssessor = "Pr0va!";
const std::string kUsuarioAssessor = "usuario&1";

class AssessorPublicoNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar() {
    TabelaMunicipal t;
    t.provedor = "AssessorPublico";
    t.codigoIBGE = "3502804";
    t.nome = "Aracatuba";
    for (const char* chave : {"Recepcionar", "ConsultarLote", "ConsultarNFSe", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(kCaminhoAssessor);
      t.producao[chave] = cidade.UrlSemCertificado(kCaminhoAssessor);
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente;
    e.InscMun = "4455";
    e.WSUser = kUsuarioAssessor;
    e.WSSenha = kSenhaAssessor;
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
  }
  // The city: SOAP 1.1 "nfse:Nfse.Execute" bound to "nfse", the one action, an operation number,
  // the user and the MD5 of the password as the openssl tool computes it; the document unescaped
  // from "Webxml" must be an "NFSE" naming the expected inscription. The answer goes escaped in
  // "Mensagem".
  void Oferecer(std::function<std::string(const std::string&)> resposta, std::string inscricao = "4455") {
    OperacaoPropria op;
    op.caminho = kCaminhoAssessor;
    op.conferencias.push_back([](const RecordedRequest& r) -> std::string {
      const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
      if (g.versaoSoap != 11) return "SOAP version " + std::to_string(g.versaoSoap);
      if (g.elemento != "nfse:Nfse.Execute") return "operation element " + g.elemento;
      if (r.body.find("xmlns:nfse=\"nfse\"") == std::string::npos) return "nfse prefix unbound";
      if (!g.soapAction || (*g.soapAction != "nfseaction/ANFSE.Execute" && *g.soapAction != "\"nfseaction/ANFSE.Execute\""))
        return "SOAPAction";
      static const std::regex re(
          "<nfse:Operacao>([1-4])</nfse:Operacao><nfse:Usuario>([^<]*)</nfse:Usuario><nfse:Senha>([0-9a-f]{32})"
          "</nfse:Senha><nfse:Webxml>");
      std::smatch m;
      if (!std::regex_search(r.body, m, re)) return "credentials";
      std::string motivo;
      if (orvo::testing::DecodificarTextoXml(m[2].str(), motivo) != kUsuarioAssessor) return "user refused";
      if (m[3].str() != orvo::testing::ResumoPeloOpenssl(rtl::Utf8ToCp1252(kSenhaAssessor),
                                                         orvo::testing::AlgoritmoResumo::MD5,
                                                         orvo::testing::FormaResumo::Hex))
        return "password refused";
      return "";
    });
    op.desempacotar = [inscricao](const RecordedRequest& r, std::string& motivo) {
      const std::string msg = orvo::testing::Desempacotar(r, {"Webxml", orvo::testing::Embalagem::Escapado, ""}, motivo);
      if (motivo.empty() && msg.rfind("<NFSE><IDENTIFICACAO>", 0) != 0) motivo = "no NFSE/IDENTIFICACAO";
      if (motivo.empty() && msg.find("<INSCRICAO>" + inscricao + "</INSCRICAO>") == std::string::npos)
        motivo = "inscription";
      return msg;
    };
    cidade.OferecerProprio(op, {[resposta](const std::string& msg) {
      return orvo::testing::RespostaSoap(11, "Nfse.ExecuteResponse", "xmlns=\"nfse\"", "Mensagem", resposta(msg),
                                         orvo::testing::Carga::Escapada);
    }});
  }
  std::vector<std::string> Operacoes() const {
    std::vector<std::string> r;
    static const std::regex re("<nfse:Operacao>([0-9])</nfse:Operacao>");
    for (const RecordedRequest& p : cidade.Servico.Requests()) {
      std::smatch m;
      if (std::regex_search(p.body, m, re)) r.push_back(m[1].str());
    }
    return r;
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaAssessor(nfse.NotasFiscais().New()->NFSe());
    TNFSe& segunda = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAssessor(segunda, rtl::EncodeDateTime(2024, 6, 2, 8, 0, 0, 0));
    segunda.IdentificacaoRps.Numero = "32";
    nfse.Emitir("12", TmodoEnvio::meLoteAssincrono, false);
  }
  bool Salvo(const std::string& trecho) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file() && e.path().filename().string().find(trecho) != std::string::npos) return true;
    return false;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(AssessorPublicoNaPrefeitura, TheBatchGoesWithTheCompetenceOfItsFirstRps) {
  for (const bool imobiliario : {false, true}) {
    SCOPED_TRACE(imobiliario ? "with the property code" : "with the municipal registration");
    Preparar();
    const size_t antes = cidade.Mensagens(kCaminhoAssessor).size();
    const size_t pedidosAntes = Operacoes().size();
    if (imobiliario) nfse.Configuracoes().Geral().Emitente.CodigoImobiliario = "77&8";
    Oferecer([](const std::string& msg) -> std::string {
      if (msg.find("<NOTAS>") != std::string::npos) return "  20240517001 ";
      return "<NFSE>" + NotaDaCidade("701") + "</NFSE>";
    }, imobiliario ? "77&amp;8" : "4455");
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Protocolo, "20240517001");
    const auto mensagens = cidade.Mensagens(kCaminhoAssessor);
    ASSERT_GT(mensagens.size(), antes);
    const std::string inscricao = imobiliario ? "77&amp;8" : "4455";
    EXPECT_EQ(mensagens[antes].rfind("<NFSE><IDENTIFICACAO><MESCOMP>05</MESCOMP><ANOCOMP>2024</ANOCOMP><INSCRICAO>" +
                                     inscricao + "</INSCRICAO><VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS><NOTA><LOTE>12"
                                                 "</LOTE><SEQUENCIA>31</SEQUENCIA>",
                                 0),
              0u)
        << mensagens[antes];
    EXPECT_NE(mensagens[antes].find("<SEQUENCIA>32</SEQUENCIA><DATAEMISSAO>02/06/2024</DATAEMISSAO>"), std::string::npos);
    EXPECT_NE(mensagens[antes].find("</NOTA></NOTAS></NFSE>"), std::string::npos);
    // The send, then the batch query the send's protocol asks for: one action, only the number differs.
    const auto ops = Operacoes();
    ASSERT_GT(ops.size(), pedidosAntes);
    EXPECT_EQ(ops[pedidosAntes], "1");
    for (const auto& p : cidade.Pedidos(kCaminhoAssessor))
      EXPECT_TRUE(p.soapAction && p.soapAction->find("nfseaction/ANFSE.Execute") != std::string::npos);
  }
  // The digest stands for the password: the copies saved with the notes show it masked.
  const std::string digesto = orvo::testing::ResumoPeloOpenssl(rtl::Utf8ToCp1252(kSenhaAssessor),
                                                               orvo::testing::AlgoritmoResumo::MD5,
                                                               orvo::testing::FormaResumo::Hex);
  int envelopes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path())) {
    if (!e.is_regular_file()) continue;
    const std::string texto = orvo::testing::ReadFileBytes(e.path());
    EXPECT_EQ(texto.find(digesto), std::string::npos) << e.path();
    if (texto.find("<nfse:Senha>********</nfse:Senha>") != std::string::npos) ++envelopes;
  }
  EXPECT_GT(envelopes, 0);
}

TEST_F(AssessorPublicoNaPrefeitura, TheSendsReplies) {
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"two inconsistencies",
       "<NFSE><INCONSISTENCIA><ERRO>Aliquota invalida</ERRO></INCONSISTENCIA><INCONSISTENCIA><ERRO>CNPJ invalido"
       "</ERRO></INCONSISTENCIA></NFSE>",
       {{"", "Aliquota invalida"}, {"", "CNPJ invalido"}}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer([resposta](const std::string&) { return resposta; });
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
  }
}

TEST_F(AssessorPublicoNaPrefeitura, TheQueriesReplies) {
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"inconsistencies and no note",
       "<NFSE><INCONSISTENCIA><ERRO>Lote inexistente</ERRO></INCONSISTENCIA></NFSE>",
       {{"", "Lote inexistente"}, {"X203", "Não foi retornado nenhuma NFSe."}}},
      {"no NFSE", "nada", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"a date that is no date", "<NFSE>" + kNotaComDataInvalida + "</NFSE>", {}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer([resposta](const std::string&) { return resposta; });
    nfse.ConsultarLoteRps("", "12");
    const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps();
    if (c.erros.empty()) {
      ASSERT_EQ(r.Erros.Count(), 1) << c.nome;
      EXPECT_EQ(ErrosDaResposta(r)[0].first, "X999") << c.nome;
      const std::string texto = ErrosDaResposta(r)[0].second;
      EXPECT_EQ(texto.rfind("Resposta do serviço ilegível: ", 0), 0u) << texto;
      // The conversion error follows: the date that could not be read.
      EXPECT_NE(texto.find("31/02/2024"), std::string::npos) << texto;
    } else {
      EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    }
    EXPECT_FALSE(r.Sucesso) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(cidade.Mensagens(kCaminhoAssessor).at(0),
            "<NFSE><IDENTIFICACAO><INSCRICAO>4455</INSCRICAO><LOTE>12</LOTE></IDENTIFICACAO></NFSE>");
}

TEST_F(AssessorPublicoNaPrefeitura, TheNotesOfAQueryAreStoredAndSaved) {
  Preparar();
  Oferecer([](const std::string&) { return "<NFSE>" + NotaDaCidade("701") + NotaDaCidade("702") + "</NFSE>"; });
  nfse.NotasFiscais().Clear();
  nfse.WebService().ConsultaNFSe().InfConsultaNFSe.NumeroLote = "12";
  nfse.WebService().ConsultaNFSe().InfConsultaNFSe.NumeroIniNFSe = "701";
  nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorNumero;
  nfse.ConsultarNFSe();
  const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "701");
  EXPECT_EQ(nfse.NotasFiscais().Items(1)->NFSe().Numero, "702");
  EXPECT_TRUE(Salvo("701"));
  EXPECT_EQ(Operacoes(), std::vector<std::string>{"4"});
  EXPECT_EQ(cidade.Mensagens(kCaminhoAssessor).at(0),
            "<NFSE><IDENTIFICACAO><INSCRICAO>4455</INSCRICAO><LOTE>12</LOTE><SEQUENCIA>701</SEQUENCIA>"
            "</IDENTIFICACAO></NFSE>");
}

TEST_F(AssessorPublicoNaPrefeitura, TheCancellation) {
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"the note asked for, cancelled",
       "<NFSE><NOTA><COD>701</COD><LOTE>12</LOTE><SEQUENCIA>31</SEQUENCIA><DATACANCEL>20/05/2024</DATACANCEL>"
       "<HORACANCEL>10:00:00</HORACANCEL></NOTA></NFSE>",
       {}},
      {"refused", "<NFSE><INCONSISTENCIA><ERRO>Nota ja cancelada</ERRO></INCONSISTENCIA></NFSE>",
       {{"", "Nota ja cancelada"}}},
      {"no answer of the city", "", {{"X209", "Retorno do Cancelamento não encontrado."}}},
      {"an answer without the city's list", "<ok/>", {{"X209", "Retorno do Cancelamento não encontrado."}}},
      {"an HTML page", "<html><body><p>Servico indisponivel</p></body></html>",
       {{"X209", "Retorno do Cancelamento não encontrado."}}},
      {"an answer without a refusal nor the note",
       "<NFSE></NFSE>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e do lote 12, sequência 31 "
                 "com a sua data de cancelamento (DATACANCEL)."}}},
      {"another note, cancelled",
       "<NFSE><NOTA><COD>702</COD><LOTE>12</LOTE><SEQUENCIA>32</SEQUENCIA><DATACANCEL>20/05/2024</DATACANCEL>"
       "</NOTA></NFSE>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e do lote 12, sequência 31 "
                 "com a sua data de cancelamento (DATACANCEL)."}}},
      {"the note asked for, not cancelled",
       "<NFSE><NOTA><COD>701</COD><LOTE>12</LOTE><SEQUENCIA>31</SEQUENCIA></NOTA></NFSE>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e do lote 12, sequência 31 "
                 "com a sua data de cancelamento (DATACANCEL)."}}},
      {"the note asked for, its date unreadable",
       "<NFSE><NOTA><COD>701</COD><LOTE>12</LOTE><SEQUENCIA>31</SEQUENCIA><DATACANCEL>31/02/2024</DATACANCEL>"
       "</NOTA></NFSE>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A data de cancelamento da NFS-e do lote 12, "
                 "sequência 31 não se lê: DATACANCEL \"31/02/2024\", HORACANCEL \"\"."}}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer([resposta](const std::string&) { return resposta; });
    TInfCancelamento inf;
    inf.NumeroRps = 31;
    inf.NumeroLote = "12";
    inf.MotCancelamento = "Erro <de> digitacao & valor";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
    EXPECT_EQ(r.SucessoCanc, c.erros.empty()) << c.nome;
    if (c.erros.empty()) {
      EXPECT_EQ(r.DataCanc, rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0)) << c.nome;
    }
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(cidade.Mensagens(kCaminhoAssessor).at(0),
            "<NFSE><IDENTIFICACAO><INSCRICAO>4455</INSCRICAO><LOTE>12</LOTE><SEQUENCIA>31</SEQUENCIA>"
            "<OBSERVACAO>Erro &lt;de&gt; digitacao &amp; valor</OBSERVACAO></IDENTIFICACAO></NFSE>");
  EXPECT_EQ(Operacoes().at(0), "2");
}

// The first missing value is reported and nothing is sent.
TEST_F(AssessorPublicoNaPrefeitura, IncompleteRequestsSendNothing) {
  Preparar();
  const struct {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  } cancelamentos[] = {
      {[](TInfCancelamento& i) { i.NumeroRps = 0; }, {{"X102", "Número do RPS/DPS não informado."}}},
      {[](TInfCancelamento& i) { i.NumeroLote.clear(); }, {{"X111", "Número do Lote não informado."}}},
      {[](TInfCancelamento& i) { i.MotCancelamento.clear(); }, {{"X110", "Motivo do Cancelamento não informado."}}},
  };
  for (const auto& c : cancelamentos) {
    TInfCancelamento inf;
    inf.NumeroRps = 31;
    inf.NumeroLote = "12";
    inf.MotCancelamento = "Erro";
    c.ajustar(inf);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaLoteRps()), (Mensagens{{"X111", "Número do Lote não informado."}}));
  const struct {
    const char* lote;
    const char* numero;
    Mensagens erros;
  } consultas[] = {{"", "701", {{"X111", "Número do Lote não informado."}}},
                   {"12", "", {{"X108", "Número da NFSe não informado."}}}};
  for (const auto& c : consultas) {
    nfse.WebService().ConsultaNFSe().InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorNumero;
    nfse.WebService().ConsultaNFSe().InfConsultaNFSe.NumeroLote = c.lote;
    nfse.WebService().ConsultaNFSe().InfConsultaNFSe.NumeroIniNFSe = c.numero;
    nfse.ConsultarNFSe();
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace assessorpublico
}  // namespace
}  // namespace orvo::nfse::teste
