// The IPM RPS as the writer writes it: the two versions against their golden documents, the
// groups left out or added by the note and the Params, the taker's kinds, the lines' fallbacks
// and the list limits.
#include <gtest/gtest.h>

#include <regex>

#include "foundation/util_xmlhtml.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ipm/nfse_ipm_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ipm_leiaute {

class LeiauteIpm : public ::testing::Test {
 protected:
  // The document of the note (without its declaration); the writer's alerts in `alertas`.
  std::string Rps(TNFSe& nota, bool versao101 = false,
                  dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                  const std::string& params = "") {
    nfse.Configuracoes().WebServices().Ambiente = ambiente;
    provedor = TOrvoNFSeXProvider::Criar<TProvedorLeiauteIpm>(&nfse);
    provedor->Versao101 = versao101;
    provedor->ConfigGeral().Params.SetAsString(params);
    std::string xml;
    alertas.clear();
    provedor->GerarXml(nota, xml, alertas);
    std::string rps = foundation::TirarPrologoXml(xml);
    while (!rps.empty() && (rps.back() == '\n' || rps.back() == '\r')) rps.pop_back();
    return rps;
  }
  static std::string Golden(const std::string& nome) {
    std::string texto = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "nfse/providers/ipm/testdata" / nome);
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
    return texto;
  }

  static int Contar(const std::string& texto, const std::string& parte) {
    int n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
    return n;
  }

  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorLeiauteIpm> provedor = TOrvoNFSeXProvider::Criar<TProvedorLeiauteIpm>(&nfse);
  TNFSe nota;
  std::string alertas;
};

// Version 1.00 in homologation: the test prefix and flag, comma decimals, dates "DD/MM/YYYY",
// the cities as TOM codes, a line without rate or description taking the note's.
TEST_F(LeiauteIpm, AFilledNoteInHomologationGivesTheGoldenDocument) {
  PreencherNotaIpm(nota);
  const std::string rps = Rps(nota);
  EXPECT_EQ(rps, Golden("rps_ipm_100_homologacao.xml"));
  // Only the four phone elements the layout always leaves empty.
  EXPECT_EQ(Contar(alertas, "Nenhum valor informado"), 4) << alertas;
  for (const char* tag : {"ddd_fone_residencial", "fone_residencial", "ddd_fax", "fone_fax"})
    EXPECT_NE(alertas.find(std::string("/") + tag + "()"), std::string::npos) << tag;
  EXPECT_EQ(nota.InfID.ID, "17");
  // The first line, without rate and description, takes the note's.
  const std::string primeira = foundation::ConteudoDaTagXml(rps, "lista");
  EXPECT_NE(primeira.find("<descritivo>;;Suporte tecnico</descritivo><aliquota_item_lista_servico>3,0000<"),
            std::string::npos)
      << primeira;
  EXPECT_NE(rps.find("<valor_ir>7,25</valor_ir>"), std::string::npos);
  const std::string prestador = foundation::ConteudoDaTagXml(rps, "prestador");
  const std::string tomador = foundation::ConteudoDaTagXml(rps, "tomador");
  EXPECT_EQ(CodigoTOMParaIBGENFSeX(foundation::ConteudoDaTagXml(prestador, "cidade")), kIbgeArapongas);
  EXPECT_EQ(CodigoTOMParaIBGENFSeX(foundation::ConteudoDaTagXml(tomador, "cidade")), kIbgeCampoLargo);
}

// Version 1.01 in production asked for the activity code: the root's identifier, no test prefix
// or flag, the code in each line, the payment terms last.
TEST_F(LeiauteIpm, Version101InProductionWithTheActivityCode) {
  PreencherNotaIpm(nota);
  nota.CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpAPrazo;
  nota.CondicaoPagamento.QtdParcela = 2;
  for (const auto& [numero, dia] : {std::pair{"1", 10}, std::pair{"2", 20}}) {
    TParcelasCollectionItem* p = nota.CondicaoPagamento.Parcelas.New();
    p->Parcela = numero;
    p->Valor = 750;
    p->DataVencimento = rtl::EncodeDate(2027, 1, static_cast<uint16_t>(dia));
  }
  const std::string rps =
      Rps(nota, true, dfe::TOrvoTipoAmbiente::taProducao, "GerarTag:codigo_atividade");
  EXPECT_EQ(rps, Golden("rps_ipm_101_producao.xml"));
  EXPECT_EQ(rps.rfind("<nfse Id=\"17\"><identificador>nfse_17.1</identificador><rps>", 0), 0u) << rps;
  EXPECT_EQ(rps.find("nfse_teste"), std::string::npos);
  EXPECT_EQ(Contar(rps, "<codigo_atividade>6201501</codigo_atividade>"), 2);
  EXPECT_EQ(FilhosDoGrupoIpm(rps, "nfse").back(), "forma_pagamento");

  // Without the Param the activity code stays out of 1.01 too, and 1.00 never writes it.
  EXPECT_EQ(Rps(nota, true, dfe::TOrvoTipoAmbiente::taProducao).find("codigo_atividade"), std::string::npos);
  EXPECT_EQ(Rps(nota, false, dfe::TOrvoTipoAmbiente::taProducao, "GerarTag:codigo_atividade").find("codigo_atividade"),
            std::string::npos);
}

TEST_F(LeiauteIpm, TheRpsGroupByNumberAndParam) {
  const struct {
    const char* numero;
    const char* params;
    std::vector<std::string> raiz;
  } casos[] = {
      {"0", "", {"identificador", "nfse_teste", "nf", "prestador", "tomador", "itens"}},
      {"abc", "", {"identificador", "nfse_teste", "nf", "prestador", "tomador", "itens"}},
      {"", "", {"identificador", "nfse_teste", "nf", "prestador", "tomador", "itens"}},
      {"17", "", {"identificador", "nfse_teste", "rps", "nf", "prestador", "tomador", "itens"}},
      {"17", "NaoGerarGrupoRps:", {"nfse_teste", "nf", "prestador", "tomador", "itens"}},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaIpm(n, c.numero);
    const std::string rps = Rps(n, false, dfe::TOrvoTipoAmbiente::taHomologacao, c.params);
    EXPECT_EQ(FilhosDoGrupoIpm(rps, "nfse"), c.raiz) << c.numero << " " << c.params;
    if (FilhosDoGrupoIpm(rps, "nfse").at(2) == "rps") {
      EXPECT_NE(rps.find("<data_emissao_recibo_provisorio>14/12/2026</data_emissao_recibo_provisorio>"
                         "<hora_emissao_recibo_provisorio>09:30:05</hora_emissao_recibo_provisorio>"),
                std::string::npos);
    }
  }
}

TEST_F(LeiauteIpm, ACancelledNoteWritesItsNumberAndStateFirst) {
  for (const bool versao101 : {false, true}) {
    TNFSe n;
    PreencherNotaIpm(n);
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    n.Numero = "321";
    const std::string rps = Rps(n, versao101);
    EXPECT_NE(rps.find("<nf><numero>321</numero><situacao>C</situacao><data_fato_gerador>"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("forma_pagamento"), std::string::npos);
    // A normal note in 1.01 writes its payment terms; in 1.00 never.
    n.SituacaoNfse = TStatusNFSe::snNormal;
    EXPECT_EQ(Rps(n, versao101).find("<forma_pagamento><tipo_pagamento>1</tipo_pagamento></forma_pagamento>") !=
                  std::string::npos,
              versao101);
  }
}

TEST_F(LeiauteIpm, TheTakersKindAndItsElements) {
  const std::vector<std::string> nacional = {
      "endereco_informado", "tipo", "cpfcnpj", "ie", "nome_razao_social", "sobrenome_nome_fantasia", "logradouro",
      "email", "numero_residencia", "complemento", "ponto_referencia", "bairro", "cidade", "cep",
      "ddd_fone_comercial", "fone_comercial", "ddd_fone_residencial", "fone_residencial", "ddd_fax", "fone_fax"};
  std::vector<std::string> estrangeiro = nacional;
  estrangeiro.insert(estrangeiro.begin() + 2, {"identificador", "estado", "pais"});
  const struct {
    TTipoPessoa tipo;
    const char* documento;
    const char* exterior;
    const char* esperado;
    const std::vector<std::string>& elementos;
  } casos[] = {
      {TTipoPessoa::tpPF, "11144477735", "", "<tipo>F</tipo>", nacional},
      {TTipoPessoa::tpPFNaoIdentificada, "111.444.777-35", "", "<tipo>F</tipo>", nacional},
      // A PF holding 14 digits is a company.
      {TTipoPessoa::tpPF, "12345678000195", "", "<tipo>J</tipo>", nacional},
      {TTipoPessoa::tpPJdoMunicipio, "12345678000195", "", "<tipo>J</tipo>", nacional},
      {TTipoPessoa::tpPF, "", " P1234567 ",
       "<tipo>E</tipo><identificador>P1234567</identificador><estado>Buenos Aires</estado><pais>Argentina</pais>",
       estrangeiro},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaIpm(n);
    n.Tomador.IdentificacaoTomador.Tipo = c.tipo;
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    n.Tomador.IdentificacaoTomador.DocEstrangeiro = c.exterior;
    n.Tomador.Endereco.EnderecoInformado = TnfseSimNaoOpc::snoSim;
    if (*c.exterior) {
      n.Tomador.Endereco.UF = "Buenos Aires";
      n.Tomador.Endereco.xPais = "Argentina";
      n.Tomador.Endereco.xMunicipio = "La Plata";
    }
    const std::string tomador = foundation::ConteudoDaTagXml(Rps(n), "tomador", true);
    EXPECT_EQ(FilhosDoGrupoIpm(tomador, "tomador"), c.elementos) << tomador;
    EXPECT_NE(tomador.find(std::string("<endereco_informado>1</endereco_informado>") + c.esperado), std::string::npos)
        << tomador;
    const std::string cidade = *c.exterior ? "La Plata" : kTomCampoLargo;
    EXPECT_NE(tomador.find("<cidade>" + cidade + "</cidade>"), std::string::npos) << tomador;
  }
}

TEST_F(LeiauteIpm, PisCofinsOnlyWhenNotWithheld) {
  for (const TnfseSimNao retido : {TnfseSimNao::snNao, TnfseSimNao::snSim}) {
    TNFSe n;
    PreencherNotaIpm(n);
    TValores& v = n.Servico.Valores;
    // The writer takes the withholding and the rate from the last line.
    n.Servico.ItemServico.Items(1)->RetidoPIS = retido;
    n.Servico.ItemServico.Items(1)->AliqRetPIS = 0.65;
    v.CSTPis = TCSTPis::cstPis01;
    v.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
    v.BaseCalculo = 1500;
    v.ValorPis = 9.75;
    const std::string rps = Rps(n);
    const std::string grupo =
        "<pis_cofins><cst>01</cst><tipo_retencao>1</tipo_retencao><base_calculo>1500,00</base_calculo>"
        "<aliquota_pis>0,65</aliquota_pis></pis_cofins><valor_pis>9,75</valor_pis>";
    EXPECT_EQ(rps.find(grupo) != std::string::npos, retido == TnfseSimNao::snNao) << rps;
    EXPECT_NE(rps.find("<valor_pis>9,75</valor_pis>"), std::string::npos);
  }
}

TEST_F(LeiauteIpm, WithheldIssByTaxSituation) {
  const struct {
    int situacao;
    double retido;
    const char* esperado;
  } casos[] = {
      {2, 0, nullptr},
      {3, 0, "<valor_issrf>0,00</valor_issrf>"},
      {4, 0, "<valor_issrf>0,00</valor_issrf>"},
      {2, 12.5, "<valor_issrf>12,50</valor_issrf>"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaIpm(n);
    n.Servico.ItemServico.Clear();
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->ItemListaServico = "107";
    item->SituacaoTributaria = c.situacao;
    item->ValorISSRetido = c.retido;
    const std::string lista = foundation::ConteudoDaTagXml(Rps(n), "lista");
    if (c.esperado) {
      const std::string situacao = "<situacao_tributaria>" + std::to_string(c.situacao) + "</situacao_tributaria>";
      EXPECT_NE(lista.find(situacao + c.esperado),
                std::string::npos)
          << lista;
    } else {
      EXPECT_EQ(lista.find("valor_issrf"), std::string::npos) << lista;
    }
  }
}

// Every entry of a list longer than ten is written, with one alert naming the list.
TEST_F(LeiauteIpm, ListsLongerThanTenAreWrittenWithAnAlert) {
  const struct {
    const char* tag;
    void (*encher)(TNFSe&);
  } casos[] = {
      {"lista",
       [](TNFSe& n) {
         for (int i = n.Servico.ItemServico.Count(); i < 11; ++i) n.Servico.ItemServico.New()->ItemListaServico = "107";
       }},
      {"linha",
       [](TNFSe& n) {
         for (int i = 0; i < 11; ++i) n.Genericos.New()->Titulo = "T" + std::to_string(i);
       }},
      {"parcela",
       [](TNFSe& n) {
         n.CondicaoPagamento.QtdParcela = 11;
         for (int i = 0; i < 11; ++i) n.CondicaoPagamento.Parcelas.New()->Parcela = std::to_string(i + 1);
       }},
  };
  for (const auto& c : casos) {
    TNFSe n;
    PreencherNotaIpm(n);
    c.encher(n);
    const std::string rps = Rps(n, true);
    EXPECT_EQ(Contar(rps, std::string("<") + c.tag + ">"), 11) << c.tag;
    EXPECT_EQ(Contar(alertas, "Número de ocorrências maior que o máximo permitido - Máximo 10"), 1) << alertas;
    EXPECT_NE(alertas.find(std::string("/") + c.tag + "("), std::string::npos) << alertas;
  }
}

// The line-break text of the note's texts becomes IPM's own (";") in the description and in the
// observation alike, which the city shows as line breaks and the reader turns back into them.
TEST_F(LeiauteIpm, ALineBreakOfTheTextsGoesAsIpmsOwn) {
  PreencherNotaIpm(nota);
  nota.OutrasInformacoes = "Pedido 9|Entrega em 10 dias";
  const std::string rps = Rps(nota);
  EXPECT_EQ(foundation::ConteudoDaTagXml(foundation::ConteudoDaTagXml(rps, "nf"), "observacao"),
            "Pedido 9;Entrega em 10 dias")
      << rps;
}

// The tax-reform group of the DPS comes after the lines, without the recipient and its
// indicator; the result group closes "nf" when the taxation has its situation and class.
TEST_F(LeiauteIpm, TheTaxReformGroups) {
  PreencherNotaIpm(nota);
  EXPECT_EQ(Rps(nota).find("IBSCBS"), std::string::npos);

  nota.IBSCBS.dest.xNome = "Destinatario";
  nota.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  std::string rps = Rps(nota);
  std::vector<std::string> raiz = FilhosDoGrupoIpm(rps, "nfse");
  EXPECT_EQ(raiz.back(), "IBSCBS");
  const std::string dps = foundation::ConteudoDaTagXml(rps.substr(rps.find("</itens>")), "IBSCBS");
  EXPECT_EQ(dps.find("<dest>"), std::string::npos) << dps;
  EXPECT_EQ(dps.find("indDest"), std::string::npos) << dps;
  EXPECT_EQ(FilhosDoGrupoIpm(rps, "nf").back(), "observacao");

  nota.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  nota.infNFSe.IBSCBS.valores.vBC = 1500;
  nota.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 13.5;
  rps = Rps(nota);
  EXPECT_EQ(FilhosDoGrupoIpm(rps, "nf").back(), "IBSCBS");
  const std::string nf = foundation::ConteudoDaTagXml(rps, "nf");
  EXPECT_NE(nf.find("<valores><vBC>1500,00</vBC><uf><pIBSUF>0,00</pIBSUF>"), std::string::npos) << nf;
  EXPECT_NE(nf.find("<gCBS><gCBSCredPres><pCredPresCBS>0,00</pCredPresCBS><vCredPresCBS>0,00</vCredPresCBS>"
                    "</gCBSCredPres><vDifCBS>0,00</vDifCBS><vCBS>13,50</vCBS></gCBS>"),
            std::string::npos)
      << nf;
}

// Every city of IPM's own list: its TOM code in the built-in table, both ways.
TEST(CidadesIpm, TheTomCodesOfIpmsCityListRoundTrip) {
  const std::string lista = orvo::testing::ReadFileBytes(
      orvo::testing::SharedDataDir() / "nfse-municipios/raw/sped-nfse/sped-nfse-ipm__municipios_ipm.json");
  static const std::regex cidade("\"(\\d{7})\":\\s*\\{[^}]*?\"tom\":\\s*\"(\\d+)\"");
  const auto fim = std::sregex_iterator();
  auto it = std::sregex_iterator(lista.begin(), lista.end(), cidade);
  ASSERT_NE(it, fim);
  for (; it != fim; ++it) {
    const std::string ibge = (*it)[1].str(), tom = (*it)[2].str();
    EXPECT_EQ(CodigoIBGEParaTOMNFSeX(std::stoi(ibge)), tom) << ibge;
    EXPECT_EQ(CodigoTOMParaIBGENFSeX(tom), ibge) << tom;
  }
}

}  // namespace ipm_leiaute
}  // namespace
}  // namespace orvo::nfse::teste
