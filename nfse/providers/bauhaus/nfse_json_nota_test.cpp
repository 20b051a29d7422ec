// The JSON note of the REST providers through Bauhaus's writer and reader: the RPS document as
// a JSON parser reads it back, the NFS-e and RPS forms read into the note, and the INI form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/bauhaus/nfse_bauhaus_test_support.h"
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"
#include "nfse/providers/bauhaus/nfse_r_bauhaus.h"
#include "nfse/providers/bauhaus/nfse_w_bauhaus.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace bauhaus_nota {

using json = nlohmann::ordered_json;

class NotaJsonBauhaus : public ::testing::Test {
 protected:
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "Bauhaus";
    t.codigoIBGE = CidadeBauhausDeTeste::kCodigoMunicipio;
    t.nome = "Redencao";
    t.uf = "PA";
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  IOrvoNFSeXProvider& Provedor() { return *nfse.Provider(); }
  // The writer's text parsed back.
  json Escrever(TNFSe& n) {
    auto w = TNFSeWClass::Criar<TNFSeW_Bauhaus>(Provedor());
    w->NFSe = &n;
    EXPECT_TRUE(w->GerarXml());
    return json::parse(w->ConteudoTxt());
  }
  bool Ler(const std::string& texto, TNFSe& n) {
    TtpXML tipo = TtpXML::txmlRPS;
    std::string tratado;
    return Provedor().LerXML(texto, n, tipo, tratado);
  }
  bool LerIni(const std::string& texto, TNFSe& n) {
    TNFSeR_Bauhaus r(Provedor());
    r.NFSe = &n;
    r.Arquivo = texto;
    return r.LerIni();
  }

  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
};

// The document's members in order; a non-numeric series as 0, no items as [], the other deductions
// 0 and the total the net amount; a text holding a quote and a backslash comes back intact.
TEST_F(NotaJsonBauhaus, TheRpsDocumentAsAJsonParserReadsIt) {
  TNFSe n;
  PreencherNotaBauhaus(n, "31");
  n.IdentificacaoRps.Serie = "2";
  n.Servico.ItemServico.Clear();
  n.OutrasInformacoes = "Obra \"Norte\" \\ bloco 2";
  n.Servico.Valores.ValorLiquidoNfse = 1470.5;
  const json j = Escrever(n);
  ASSERT_EQ(j.size(), 1u);
  const json& d = j.at("DadosNota");
  std::vector<std::string> chaves;
  for (auto it = d.begin(); it != d.end(); ++it) chaves.push_back(it.key());
  EXPECT_EQ(chaves, (std::vector<std::string>{"MunicipioPrestacao", "NaturezaOperacao", "IssRetido", "Observacoes",
                                               "Atividade", "Prestador", "Tomador", "Rps", "Servicos", "Valores"}));
  EXPECT_EQ(d["MunicipioPrestacao"], 1506138);
  EXPECT_EQ(d["NaturezaOperacao"], 1);
  EXPECT_EQ(d["IssRetido"], "N");
  EXPECT_EQ(d["Observacoes"], "Obra \"Norte\" \\ bloco 2");
  EXPECT_EQ(d["Atividade"], (json{{"Codigo", 107}, {"CodigoCnae", "6201501"}, {"CodigoLc116", "01.07"}}));
  EXPECT_EQ(d["Prestador"], (json{{"InscricaoMunicipal", "987654"}}));
  EXPECT_EQ(d["Tomador"]["TipoPessoa"], "J");
  EXPECT_EQ(d["Tomador"]["Endereco"]["Municipio"], 1506138);
  EXPECT_EQ(d["Tomador"]["Endereco"]["Cep"], 68550000);
  EXPECT_EQ(d["Rps"], (json{{"Numero", 31}, {"Serie", 2}, {"Tipo", 1}, {"DataEmissao", "2026-12-14"}}));
  EXPECT_EQ(d["Servicos"], json::array());
  EXPECT_EQ(d["Valores"]["ValorOutrasDeducoes"], 0);
  EXPECT_TRUE(d["Valores"]["ValorOutrasDeducoes"].is_number_integer());
  EXPECT_EQ(d["Valores"]["ValorTotalNota"], d["Valores"]["ValorLiquidoNota"]);
  EXPECT_EQ(d["Valores"]["ValorLiquidoNota"], 1470.5);
  std::vector<std::string> valores;
  for (auto it = d["Valores"].begin(); it != d["Valores"].end(); ++it) valores.push_back(it.key());
  EXPECT_EQ(valores, (std::vector<std::string>{"ValorServicos", "ValorDeducoes", "ValorOutrasDeducoes", "ValorPis",
                                                "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "OutrasRetencoes",
                                                "DescontoIncondicionado", "DescontoCondicionado", "BaseCalculo",
                                                "Aliquota", "ValorIss", "ValorLiquidoNota", "ValorTotalTributos",
                                                "ValorCredito", "ValorTotalNota"}));
}

// The taker's kind and the items; an empty note still writes every member.
TEST_F(NotaJsonBauhaus, TakerKindsItemsAndAnEmptyNote) {
  const struct {
    TTipoPessoa tipo;
    const char* esperado;
  } casos[] = {{TTipoPessoa::tpPF, "F"}, {TTipoPessoa::tpPJforaPais, "E"}, {TTipoPessoa::tpPJforaMunicipio, "J"},
               {TTipoPessoa::tpPFNaoIdentificada, "J"}};
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaBauhaus(n, "1");
    n.Tomador.IdentificacaoTomador.Tipo = c.tipo;
    EXPECT_EQ(Escrever(n)["DadosNota"]["Tomador"]["TipoPessoa"], c.esperado);
  }
  TNFSe n;
  PreencherNotaBauhaus(n, "1");
  n.Servico.ItemServico.Items(0)->Descricao = "Cabo \"A\" \\ 2";
  EXPECT_EQ(Escrever(n)["DadosNota"]["Servicos"],
            (json::array({{{"Unidade", "UN"}, {"Quantidade", 1}, {"Descricao", "Cabo \"A\" \\ 2"}, {"ValorUnitario", 1500}}})));
  TNFSe semNada;
  const json vazia = Escrever(semNada)["DadosNota"];
  EXPECT_EQ(vazia["Observacoes"], "");
  EXPECT_EQ(vazia["Rps"]["DataEmissao"], "");
  EXPECT_EQ(vazia["Tomador"]["Contato"], (json{{"Telefone", ""}, {"Email", ""}}));
  EXPECT_EQ(vazia["Valores"].size(), 18u);
}

// The reader: which routine a text takes, the cancellation, the taker's kinds, accents, totals.
TEST_F(NotaJsonBauhaus, ReadsTheNfseAndRpsForms) {
  const std::string prestador =
      R"("Prestador":{"RazaoSocial":"Empresa","Cnpj":"11.222.333/0001-81","InscricaoMunicipal":"987654",)"
      R"("Endereco":{"Municipio":"1506138"}})";
  const struct {
    const char* caso;
    std::string texto;
    std::function<void(const TNFSe&)> conferir;
  } casos[] = {
      {"DadosNfse inside a description is the NFS-e routine (no NFS-e object: false)",
       R"({"DadosNota":{"Observacoes":"ver DadosNfse"}})",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.OutrasInformacoes, "antes");
       }},
      {"cancelled with its reason",
       R"({"DadosNfse":{"NumeroNfse":"701","SituacaoNfse":"-2","Motivo":"Erro de digitação","Cancelamento":{"Data":"2026-12-15"}}})",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Numero, "701");
         EXPECT_EQ(n.Situacao, -2);
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.MotivoCancelamento, "Erro de digitacao");
       }},
      {"-2 without the cancellation object: the situation is not read",
       R"({"DadosNfse":{"NumeroNfse":"702","SituacaoNfse":"-2","Motivo":"x"}})",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Situacao, 0);
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
         EXPECT_EQ(n.MotivoCancelamento, "");
       }},
      {"taker F with 11 digits stays a person",
       "{\"DadosNfse\":{" + prestador + R"(,"Tomador":{"TipoPessoa":"F","NrDocumento":"123.456.789-09"}}})",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
         EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
       }},
      {"taker J in the provider's municipality",
       "{\"DadosNfse\":{" + prestador +
           R"(,"Tomador":{"TipoPessoa":"J","NrDocumento":"345678000195","Endereco":{"Municipio":"1506138"}}}})",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJdoMunicipio);
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "00345678000195");
         EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Redencao");
         EXPECT_EQ(n.Tomador.Endereco.UF, "PA");
       }},
      {"taker J elsewhere",
       "{\"DadosNfse\":{" + prestador + R"(,"Tomador":{"TipoPessoa":"2","Endereco":{"Municipio":"3550308"}}}})",
       [](const TNFSe& n) { EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaMunicipio); }},
      {"accents removed from every member, also escaped ones, and the line-break text",
       R"({"DadosNota":{"Observacoes":"Serviço;Manutenção","Tomador":{"RazaoSocial":"Jo\u00e3o Ara\u00fajo"},)"
       R"("Servicos":[{"Descricao":"Instalação;elétrica","Quantidade":2,"ValorUnitario":10.12346,"Unidade":"H"}]}})",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.OutrasInformacoes, "Servico\r\nManutencao");
         EXPECT_EQ(n.Tomador.RazaoSocial, "Joao Araujo");
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Instalacao\r\neletrica");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorUnitario, 10.1235);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorTotal, 20.247);
       }},
      {"totals derived, ISS retention from the object, RPS date is the note's",
       R"({"DadosNota":{"IssRetido":"S","Rps":{"Numero":"31","Serie":"1","DataEmissao":"2026-12-10"},)"
       R"("Valores":{"ValorServicos":1000,"ValorPis":10,"ValorCofins":20,"ValorDeducoes":5,"DescontoCondicionado":1,)"
       R"("DescontoIncondicionado":2,"ValorCredito":3}}})",
       [](const TNFSe& n) {
         const TValores& v = n.Servico.Valores;
         EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(v.RetencoesFederais, 30);
         EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 1000 - (30 + 5 + 1 + 2));
         EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 997);
         EXPECT_DOUBLE_EQ(n.ValorCredito, 3);
         EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
         EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 10));
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 10));
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe n;
    n.OutrasInformacoes = "antes";
    Ler(c.texto, n);
    c.conferir(n);
  }
}

TEST_F(NotaJsonBauhaus, RefusalsOfTheReader) {
  TNFSe n;
  n.Numero = "9";
  EXPECT_FALSE(Ler(R"({"Outro":{}})", n));
  EXPECT_EQ(n.Numero, "9");
  try {
    Ler("", n);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Arquivo Json não carregado.");
  }
  try {
    Ler(R"({"DadosNota":{"NaturezaOperacao":77}})", n);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TnfseNaturezaOperacao: 77");
  }
  EXPECT_ANY_THROW(Ler("{\"DadosNota\":", n));

  // A code that is none of the layout's stops the reading naming its member, where it read as
  // withheld, a person or a note in force.
  const struct {
    std::string texto;
    const char* mensagem;
  } codigos[] = {
      {R"({"DadosNota":{"IssRetido":"SIM","Valores":{"ValorServicos":10}}})", "Campo IssRetido com conteúdo inválido: \"SIM\""},
      {R"({"DadosNota":{"IssRetido":"n","Valores":{}}})", "Campo IssRetido com conteúdo inválido: \"n\""},
      {R"({"DadosNota":{"Tomador":{"TipoPessoa":"X","NrDocumento":"123"}}})", "Campo TipoPessoa com conteúdo inválido: \"X\""},
      {R"({"DadosNota":{"Tomador":{"TipoPessoa":"3"}}})", "Campo TipoPessoa com conteúdo inválido: \"3\""},
      {R"({"DadosNfse":{"SituacaoNfse":"5","Cancelamento":{}}})", "Campo SituacaoNfse com conteúdo inválido: \"5\""},
      {R"({"DadosNfse":{"SituacaoNfse":"x","Cancelamento":{}}})", "Campo SituacaoNfse com conteúdo inválido: \"x\""},
      {R"({"DadosNota":{"Tomador":{"Endereco":{"Municipio":"Redencao"}}}})", "Campo Municipio com conteúdo inválido: \"Redencao\""},
  };
  for (const auto& c : codigos) {
    TNFSe nota;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(c.texto, nota); }), c.mensagem) << c.texto;
  }

  // What the city's query and the writer give reads as such: "2" is cancelled, "1" in force, a
  // taker "E" is abroad, a note that does not say whether the ISS is withheld keeps its own.
  TNFSe cancelada;
  Ler(R"({"DadosNfse":{"SituacaoNfse":"2","Motivo":"Erro","Cancelamento":{"Data":"2026-12-15"}}})", cancelada);
  EXPECT_EQ(cancelada.SituacaoNfse, TStatusNFSe::snCancelado);
  EXPECT_EQ(cancelada.MotivoCancelamento, "Erro");
  TNFSe vigente;
  vigente.SituacaoNfse = TStatusNFSe::snCancelado;
  Ler(R"({"DadosNfse":{"SituacaoNfse":"1","Cancelamento":{}}})", vigente);
  EXPECT_EQ(vigente.SituacaoNfse, TStatusNFSe::snNormal);
  TNFSe exterior;
  Ler(R"({"DadosNota":{"Tomador":{"TipoPessoa":"E","NrDocumento":"AB-123"}}})", exterior);
  EXPECT_EQ(exterior.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJforaPais);
  EXPECT_EQ(exterior.Tomador.IdentificacaoTomador.CpfCnpj, "123");
  TNFSe semRetencao;
  semRetencao.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  Ler(R"({"DadosNota":{"Valores":{"ValorServicos":10}}})", semRetencao);
  EXPECT_EQ(semRetencao.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
}

// The INI form: "nfse" in lower case is an RPS, the items while present, no "ISSRetido" is
// retention, "DataEmissao" alone sets both dates, and the RPS form leaves the NFS-e fields alone.
TEST_F(NotaJsonBauhaus, ReadsTheIniForm) {
  const struct {
    const char* caso;
    const char* ini;
    std::function<void(const TNFSe&)> conferir;
  } casos[] = {
      {"lower-case nfse is the RPS form and leaves the NFS-e fields alone",
       "[IdentificacaoNFSe]\nTipoXML=nfse\nNumero=55\nCodigoVerificacao=ABC\nLink=http://x\n"
       "[Prestador]\nInscricaoMunicipal=987654\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.Numero, "antes");
         EXPECT_EQ(n.CodigoVerificacao, "antes");
         EXPECT_EQ(n.Link, "antes");
         EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "987654");
       }},
      {"items 001 and 003 without 002: one item",
       "[Itens001]\nDescricao=Primeiro;linha\nUnidade=H\nQuantidade=2\nValorUnitario=10,50\n"
       "[Itens003]\nDescricao=Terceiro\n",
       [](const TNFSe& n) {
         ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Primeiro\r\nlinha");
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->ValorUnitario, 10.5);
         EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0)->Quantidade, 2);
       }},
      {"no ISSRetido key is retention",
       "[Valores]\nValorServicos=100,00\nValorPis=1,00\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 99);
       }},
      {"ISSRetido 2 is normal", "[Valores]\nISSRetido=2\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal); }},
      {"only DataEmissao sets both dates",
       "[IdentificacaoRps]\nNumero=31\nDataEmissao=10/12/2026\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
         EXPECT_EQ(n.IdentificacaoRps.Serie, "0");
         EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 10));
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 10));
       }},
      {"the NFS-e form",
       "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=55\nStatusNFSe=2\nSeriePrestacao=A\n"
       "[NFSeCancelamento]\nMotivoCancelamento=Duplicada\n[Tomador]\nTipo=3\nCNPJCPF=12345678000195\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "55");
         EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         EXPECT_EQ(n.SeriePrestacao, "A");
         EXPECT_EQ(n.MotivoCancelamento, "Duplicada");
         EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPJdoMunicipio);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe n;
    n.Numero = n.CodigoVerificacao = n.Link = "antes";
    EXPECT_TRUE(LerIni(c.ini, n));
    c.conferir(n);
  }
}

// A value of the INI form that is none of its kind stops the reading naming its section, key and
// text: an amount, a date, a whole number or a code the table lacks, never a 0, no date or the
// table's first code in its place; a blank key keeps its default.
TEST_F(NotaJsonBauhaus, AnUnreadableValueOfTheIniFormIsRefused) {
  const struct {
    const char* ini;
    const char* erro;
  } casos[] = {
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nValorCredito=1,5x\n",
       "[IdentificacaoNFSe] ValorCredito=\"1,5x\": não é um número"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\nStatusNFSe=5\n", "[IdentificacaoNFSe] StatusNFSe=\"5\": não é um código da tabela"},
      {"[IdentificacaoRps]\nNumero=31\nDataEmissao=31/02/2026\n",
       "[IdentificacaoRps] DataEmissao=\"31/02/2026\": não é uma data válida"},
      {"[IdentificacaoRps]\nNumero=31\nDataEmissaoRps=ontem\n",
       "[IdentificacaoRps] DataEmissaoRps=\"ontem\": não é uma data válida"},
      {"[IdentificacaoNFSe]\nTipoXML=NFSE\n[IdentificacaoRps]\nCompetencia=13/2026\n",
       "[IdentificacaoRps] Competencia=\"13/2026\": não é uma data válida"},
      {"[Itens001]\nDescricao=Suporte\nQuantidade=2x\n", "[Itens001] Quantidade=\"2x\": não é um número"},
      {"[Itens001]\nDescricao=Suporte\nValorUnitario=dez\n", "[Itens001] ValorUnitario=\"dez\": não é um número"},
      {"[Valores]\nValorServicos=1O0\n", "[Valores] ValorServicos=\"1O0\": não é um número"},
      {"[Valores]\nAliquota=5%\n", "[Valores] Aliquota=\"5%\": não é um número"},
      {"[Valores]\nISSRetido=talvez\n", "[Valores] ISSRetido=\"talvez\": não é um código da tabela"},
      {"[Tomador]\nCodigoPais=Brasil\n", "[Tomador] CodigoPais=\"Brasil\": não é um número inteiro"},
      {"[Tomador]\nTipo=X\n", "[Tomador] Tipo=\"X\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIni(c.ini, n); }), c.erro) << c.ini;
  }
  TNFSe n;
  ASSERT_TRUE(LerIni("[IdentificacaoNFSe]\nTipoXML=NFSE\nValorCredito=\nStatusNFSe=\n[IdentificacaoRps]\n"
                     "DataEmissao= \n[Valores]\nValorServicos=\nISSRetido=\n[Tomador]\nCodigoPais=\nTipo=\n",
                     n));
  EXPECT_DOUBLE_EQ(n.ValorCredito, 0);
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_DOUBLE_EQ(n.DataEmissao, 0);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 0);
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_EQ(n.Tomador.Endereco.CodigoPais, 0);
}

}  // namespace bauhaus_nota
}  // namespace
}  // namespace orvo::nfse::teste
