// WebFisco's "EnvNfe" documents as the writers write them (the element counts of both versions in
// both environments, the goldens of a filled note, the taker's location, the values that depend
// on the note) and WebFisco's RPS and NFS-e documents read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dfe/xml/xml_document.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/webfisco/nfse_webfisco_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace webfisco_leiaute {

const std::filesystem::path kPastaGoldens = orvo::testing::SourceDir() / "nfse/providers/webfisco/testdata";

// The document inside a SOAP envelope that declares the prefixes its fields use, parsed by libxml2;
// the children of "EnvNfe" by name, in order.
std::vector<std::pair<std::string, std::string>> CamposDoEnvNfe(const std::string& documento) {
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soapenv:Header/><soapenv:Body>" +
                  documento + "</soapenv:Body></soapenv:Envelope>");
  const dfe::TOrvoXmlNode* body = doc.Root()->Childrens().FindAnyNs("Body");
  const dfe::TOrvoXmlNode* env = body ? body->Childrens().FindAnyNs("EnvNfe") : nullptr;
  std::vector<std::pair<std::string, std::string>> r;
  if (!env) return r;
  for (const dfe::TOrvoXmlNode* c : env->Childrens()) r.emplace_back(c->LocalName(), c->Content());
  return r;
}

// The text of the field in the document ("<absent>" when there is none).
std::string Campo(const std::string& documento, const std::string& tag) {
  for (const auto& [nome, valor] : CamposDoEnvNfe(documento))
    if (nome == tag) return valor;
  return "<absent>";
}

class LeiauteWebFisco : public ::testing::Test {
 protected:
  // The component on the version and environment, with the credentials and the city's CNPJ.
  void Preparar(TVersaoNFSe versao, dfe::TOrvoTipoAmbiente ambiente) {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.Configuracoes().WebServices().Ambiente = ambiente;
    nfse.Configuracoes().Geral().CNPJPrefeitura = "46185736000195";
    nfse.Configuracoes().Geral().Emitente.WSUser = "loja01";
    nfse.Configuracoes().Geral().Emitente.WSSenha = "s&nha1";
    nfse.SetProvedor(TnfseProvedor::proWebFisco, versao);
  }
  std::string Documento(TNFSe& n) { return DocumentoDoEscritor(nfse, n, &alertas); }
  TOrvoNFSeProviderWebFisco& Provedor() { return dynamic_cast<TOrvoNFSeProviderWebFisco&>(*nfse.Provider()); }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }

  TOrvoNFSeX nfse;
  std::string alertas;
};

// The fixed lists: every element whatever the note holds, "usuario" and "pass" only in production.
TEST_F(LeiauteWebFisco, TheElementCountsOfBothVersionsInBothEnvironments) {
  struct Caso {
    TVersaoNFSe versao;
    dfe::TOrvoTipoAmbiente ambiente;
    size_t elementos;
  };
  const Caso casos[] = {
      {TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taProducao, 203},
      {TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taHomologacao, 201},
      {TVersaoNFSe::ve101, dfe::TOrvoTipoAmbiente::taProducao, 99},
      {TVersaoNFSe::ve101, dfe::TOrvoTipoAmbiente::taHomologacao, 97},
  };
  for (const Caso& c : casos) {
    for (const bool cheia : {false, true}) {
      Preparar(c.versao, c.ambiente);
      TNFSe n;
      if (cheia) PreencherNotaWebFisco(n);
      const std::string doc = Documento(n);
      SCOPED_TRACE(std::string(c.versao == TVersaoNFSe::ve100 ? "1.00" : "1.01") +
                   (c.ambiente == dfe::TOrvoTipoAmbiente::taProducao ? " production" : " homologation") +
                   (cheia ? ", full note" : ", empty note"));
      const auto campos = CamposDoEnvNfe(doc);
      EXPECT_EQ(campos.size(), c.elementos);
      EXPECT_EQ(doc.rfind(c.ambiente == dfe::TOrvoTipoAmbiente::taProducao ? "<EnvNfe><usuario" : "<EnvNfe><prf", 0),
                0u)
          << doc.substr(0, 80);
      if (c.ambiente == dfe::TOrvoTipoAmbiente::taHomologacao) {
        EXPECT_EQ(Campo(doc, "prf"), "00.000.000/0000-00");
      }
      EXPECT_EQ(doc.find("xmlns"), std::string::npos);
    }
  }
}

// The goldens of the filled note: 1.00 in production, 1.01 in homologation.
TEST_F(LeiauteWebFisco, TheGoldensOfAFilledNote) {
  struct Caso {
    TVersaoNFSe versao;
    dfe::TOrvoTipoAmbiente ambiente;
    const char* arquivo;
  };
  const Caso casos[] = {
      {TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taProducao, "envnfe_100_producao.xml"},
      {TVersaoNFSe::ve101, dfe::TOrvoTipoAmbiente::taHomologacao, "envnfe_101_homologacao.xml"},
  };
  for (const Caso& c : casos) {
    Preparar(c.versao, c.ambiente);
    TNFSe n;
    PreencherNotaWebFisco(n);
    const std::string doc = Documento(n);
    EXPECT_EQ(doc, orvo::testing::ReadFileBytes(kPastaGoldens / c.arquivo)) << c.arquivo;
    EXPECT_FALSE(CamposDoEnvNfe(orvo::testing::ReadFileBytes(kPastaGoldens / c.arquivo)).empty()) << c.arquivo;
  }
}

// The taker's location class and the fields it decides, in both versions.
TEST_F(LeiauteWebFisco, TheTakersLocation) {
  struct Caso {
    const char* xPais;
    const char* nif;
    TNaoNIF motivo;
    std::vector<std::pair<const char*, const char*>> campos;
  };
  const Caso casos[] = {
      {" brasil ", "", TNaoNIF::tnnNaoInformado,
       {{"localestab", "BR"}, {"cnpjcpfnif", "12.345.678/0001-95"}, {"est", "SP"}, {"nifinf", ""},
        {"nifmotivo", ""}, {"pais", ""}, {"epr", ""}}},
      {"", "", TNaoNIF::tnnNaoInformado,
       {{"localestab", "NAOINFORMADO"}, {"cnpjcpfnif", ""}, {"cid", ""}, {"est", ""}, {"nifinf", ""},
        {"nifmotivo", ""}, {"pais", ""}, {"epr", ""}}},
      {"US", " 998877 ", TNaoNIF::tnnDispensado,
       {{"localestab", "EXTERIOR"}, {"cnpjcpfnif", "998877"}, {"cid", ""}, {"est", ""}, {"nifinf", "1"},
        {"nifmotivo", ""}, {"pais", "US"}, {"epr", "SP"}}},
      {"US", "", TNaoNIF::tnnNaoExigencia,
       {{"localestab", "EXTERIOR"}, {"cnpjcpfnif", ""}, {"nifinf", "0"}, {"nifmotivo", "2"}, {"pais", "US"}}},
      {"Estados Unidos", "", TNaoNIF::tnnDispensado,
       {{"localestab", "EXTERIOR"}, {"nifinf", "0"}, {"nifmotivo", "1"}, {"pais", ""}, {"epr", "SP"}}},
  };
  for (const TVersaoNFSe versao : {TVersaoNFSe::ve100, TVersaoNFSe::ve101}) {
    Preparar(versao, dfe::TOrvoTipoAmbiente::taProducao);
    for (const Caso& c : casos) {
      TNFSe n;
      PreencherNotaWebFisco(n);
      n.Tomador.Endereco.xPais = c.xPais;
      n.Tomador.IdentificacaoTomador.Nif = c.nif;
      n.Tomador.IdentificacaoTomador.cNaoNIF = c.motivo;
      const std::string doc = Documento(n);
      for (const auto& [tag, valor] : c.campos)
        EXPECT_EQ(Campo(doc, tag), valor) << "xPais \"" << c.xPais << "\", " << tag << ", version "
                                          << (versao == TVersaoNFSe::ve100 ? "1.00" : "1.01");
    }
  }
  // The city: its name in 1.00, its code in 1.01.
  Preparar(TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taProducao);
  TNFSe n;
  PreencherNotaWebFisco(n);
  EXPECT_EQ(Campo(Documento(n), "cid"), "Barra Bonita");
  Preparar(TVersaoNFSe::ve101, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(Campo(Documento(n), "cid"), "3505302");
}

// The values of version 1.00 that depend on the note.
TEST_F(LeiauteWebFisco, Version100ValuesThatDependOnTheNote) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::pair<const char*, const char*>> campos;
  };
  const Caso casos[] = {
      {"the filled note", [](TNFSe&) {},
       {{"f1n", "1"}, {"f1d", "14/01/2027"}, {"f2v", "500.00"}, {"f3n", ""}, {"f6v", ""}, {"f7n", ""},
        {"item3", "17.01"}, {"aliq3", "3.00"}, {"val3", "200.00"}, {"item4", ""}, {"txt", "Suporte tecnico"},
        {"bpis", "0.00"}, {"apis", "0.65"}, {"bcofins", "0.00"}, {"cofins", "30.00"}, {"loc", "0000"},
        {"impfederal", ""}, {"iteser1", "01.07"}, {"alqser1", "2.00"}, {"valser1", "1000.00"}, {"valser2", "0.00"},
        {"ssrecbr", "120000.00"}, {"ssusr", "SIM"}, {"ssanexo", "III"}, {"ssdtini", "01/03/2020"},
        {"liqpag", "990.00"}, {"desci", "10.00"}, {"descoutros", ""}, {"ccib", "00000000"},
        {"infocomextmoeda_codigo", "000"}, {"sslimite", "NAO"}}},
      {"an instalment without date nor value",
       [](TNFSe& n) {
         n.CondicaoPagamento.Parcelas.Items(1)->DataVencimento = 0;
         n.CondicaoPagamento.Parcelas.Items(1)->Valor = 0;
       },
       {{"f2n", "2"}, {"f2d", ""}, {"f2v", ""}}},
      {"seven instalments: six written",
       [](TNFSe& n) {
         for (int i = 3; i <= 7; ++i) {
           TParcelasCollectionItem* p = n.CondicaoPagamento.Parcelas.New();
           p->Parcela = std::to_string(i);
           p->Valor = 10;
         }
       },
       {{"f6n", "6"}, {"f6v", "10.00"}, {"f7n", ""}, {"f7v", ""}}},
      {"no PIS/COFINS situation", [](TNFSe& n) { n.Servico.Valores.CSTPis = TCSTPis::cstPisVazio; },
       {{"sittribpiscofins", "00"}, {"bpis", ""}, {"apis", ""}, {"pis", ""}, {"bcofins", ""}, {"acofins", ""},
        {"cofins", ""}}},
      {"not optant", [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snNao; },
       {{"impfederal", "0.00"}, {"impestadual", "0.00"}, {"impmunicipal", "0.00"}, {"iteser1", ""},
        {"alqser1", "0.00"}, {"valser1", "0.00"}, {"ssrecbr", "0.00"}, {"ssusr", "NAO"}, {"ssanexo", ""},
        {"ssdtini", ""}}},
      {"taxed in another municipality", [](TNFSe& n) { n.Servico.MunicipioIncidencia = 3550308; },
       {{"loc", "3505302"}}},
      {"CIB and currencies",
       [](TNFSe& n) {
         n.ConstrucaoCivil.Cib = 123;
         n.Servico.comExt.tpMoeda = 5;
         n.Servico.comExt.mecAFComexP = TmecAFComexP::mapsACC;
       },
       {{"ccib", "00000123"}, {"infocomextmoeda_codigo", "005"}, {"infocomextmecprest", "02"}}},
      {"currency 790", [](TNFSe& n) { n.Servico.comExt.tpMoeda = 790; }, {{"infocomextmoeda_codigo", "790"}}},
  };
  Preparar(TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taProducao);
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaWebFisco(n);
    c.ajustar(n);
    const std::string doc = Documento(n);
    EXPECT_EQ(CamposDoEnvNfe(doc).size(), 203u) << c.nome;
    for (const auto& [tag, valor] : c.campos) EXPECT_EQ(Campo(doc, tag), valor) << c.nome << ": " << tag;
  }
}

// The values of version 1.01 that depend on the note.
TEST_F(LeiauteWebFisco, Version101ValuesThatDependOnTheNote) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::pair<const char*, const char*>> campos;
  };
  const Caso casos[] = {
      {"not optant: the approximate tax percentages",
       [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snNao; },
       {{"impfederal", "7.50"}, {"impestadual", "0.00"}, {"impmunicipal", "3.00"}, {"ssusr", "NAO"},
        {"ssdtini", ""}}},
      {"optant: all three zero", [](TNFSe&) {},
       {{"impfederal", "0.00"}, {"impestadual", "0.00"}, {"impmunicipal", "0.00"}, {"ssusr", "SIM"}}},
      {"PIS/COFINS over their base", [](TNFSe&) {},
       {{"bpis", "1000.00"}, {"bcofins", "1000.00"}, {"apis", "0.65"}, {"desci", "10.00"}, {"desco", ""},
        {"issret", ""}, {"item1", "01.07"}, {"val1", "400.00"}, {"txt", "Suporte tecnico"}}},
      {"no works option: no CIB",
       [](TNFSe& n) {
         n.ConstrucaoCivil.infobrasopcao = 0;
         n.ConstrucaoCivil.Cib = 123;
       },
       {{"infobrasopcao", ""}, {"ccib", ""}}},
      {"works option 2 with CIB 0", [](TNFSe& n) { n.ConstrucaoCivil.infobrasopcao = 2; },
       {{"infobrasopcao", "2"}, {"ccib", "00000000"}}},
      {"foreign trade not informed",
       [](TNFSe& n) {
         n.Servico.comExt.vincPrest = TvincPrest::vpDesconhecido;
         n.Servico.comExt.tpMoeda = 0;
         n.Servico.comExt.mdic = 2;
       },
       {{"infocomextvinculo", ""}, {"infocomextmoeda_codigo", ""}, {"compartdpsmdic", ""},
        {"infocomextvlrmoeda", ""}, {"infocomextmecprest", ""}, {"vincopemovtempbens", ""}}},
      {"foreign trade informed",
       [](TNFSe& n) {
         n.Servico.comExt.vincPrest = TvincPrest::vpSemVinculo;
         n.Servico.comExt.tpMoeda = 12;
         n.Servico.comExt.mdic = 1;
       },
       {{"infocomextvinculo", "0"}, {"infocomextmoeda_codigo", "012"}, {"compartdpsmdic", "1"}}},
      {"no service municipality", [](TNFSe& n) { n.Servico.CodigoMunicipio = " "; }, {{"loc", "0000"}}},
  };
  Preparar(TVersaoNFSe::ve101, dfe::TOrvoTipoAmbiente::taProducao);
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaWebFisco(n);
    c.ajustar(n);
    const std::string doc = Documento(n);
    EXPECT_EQ(CamposDoEnvNfe(doc).size(), 99u) << c.nome;
    for (const auto& [tag, valor] : c.campos) EXPECT_EQ(Campo(doc, tag), valor) << c.nome << ": " << tag;
  }
}

// A note without service items is written with its item fields empty and their alerts, not refused.
TEST_F(LeiauteWebFisco, ANoteWithoutServiceItemsIsWrittenWithAlerts) {
  for (const TVersaoNFSe versao : {TVersaoNFSe::ve100, TVersaoNFSe::ve101}) {
    Preparar(versao, dfe::TOrvoTipoAmbiente::taHomologacao);
    TNFSe n;
    PreencherNotaWebFisco(n);
    n.Servico.ItemServico.Clear();
    const std::string doc = Documento(n);
    EXPECT_EQ(CamposDoEnvNfe(doc).size(), versao == TVersaoNFSe::ve100 ? 201u : 97u);
    EXPECT_EQ(Campo(doc, "txt"), "");
    EXPECT_EQ(Campo(doc, "item1"), "");
    EXPECT_EQ(Campo(doc, "aliq1"), "0.00");
    EXPECT_NE(doc.find("<txt></txt>"), std::string::npos);
    EXPECT_NE(alertas.find("txt"), std::string::npos) << alertas;
    EXPECT_NE(alertas.find("item1"), std::string::npos) << alertas;
    EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
  }
}

// Filled fields carry the type attribute, empty ones do not; oversized values are written whole.
TEST_F(LeiauteWebFisco, FilledFieldsAreTypedAndOversizedOnesKeptWhole) {
  Preparar(TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taProducao);
  TNFSe n;
  PreencherNotaWebFisco(n);
  n.Tomador.Endereco.Numero = "1234567";
  const std::string doc = Documento(n);
  EXPECT_NE(doc.find("<num xsi:type=\"xsd:string\">1234567</num>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<cnpjcpfnifnome xsi:type=\"xsd:string\">Cliente A &amp; B</cnpjcpfnifnome>"),
            std::string::npos);
  EXPECT_NE(doc.find("<f3n></f3n>"), std::string::npos);
  EXPECT_NE(alertas.find("Tamanho maior que o máximo permitido"), std::string::npos) << alertas;
}

// ---- The reader ------------------------------------------------------------------------------------

std::string NfseWebFisco(const std::string& extra) {
  return "<item><okk>OK</okk><nfenumero>901</nfenumero><nfedata>2026-12-14</nfedata><nfehora>10:31:00</nfehora>"
         "<nfeautenticacao>AB12CD</nfeautenticacao><nfecontrole>77</nfecontrole>"
         "<emitentecnpj>11222333000181</emitentecnpj><nfenumerorps>123</nfenumerorps>"
         "<nfelink>https://nota.test/ver?a=1&amp;amp;b=2</nfelink><destinatariorsocial>Cliente</destinatariorsocial>"
         "<destinatariocnpj>12345678000195</destinatariocnpj><destinatarioestado>SP</destinatarioestado>"
         "<nfevaliss>20.00</nfevaliss><nfevalpis>6.50</nfevalpis><nfevalcofins>30.00</nfevalcofins>"
         "<nfedescricaoservicos>Linha 1|Linha 2</nfedescricaoservicos>" +
         extra + "</item>";
}

TEST_F(LeiauteWebFisco, TheNfseReadsBack) {
  struct Caso {
    const char* nome;
    std::string extra;
    size_t parcelas;
    double valor;
    TStatusNFSe situacao;
  };
  const Caso casos[] = {
      {"instalments 1 and 2",
       "<nfenumfatura1>1</nfenumfatura1><nfedatfatura1>2027-01-14</nfedatfatura1><nfevalfatura1>500.00</nfevalfatura1>"
       "<nfenumfatura2>2</nfenumfatura2><nfevalfatura2>500.00</nfevalfatura2><nfenumfatura3></nfenumfatura3>"
       "<nfevalor>1000.00</nfevalor><nfestatus>Nao</nfestatus>",
       2, 1000, TStatusNFSe::snNormal},
      {"no value: the taxable value", "<nfevalor>0</nfevalor><nfevaltributavel>275.40</nfevaltributavel>", 0, 275.40,
       TStatusNFSe::snNormal},
      {"cancelled", "<nfevalor></nfevalor><nfestatus>SIM</nfestatus>", 0, 0, TStatusNFSe::snCancelado},
      {"cancelled in lower case", "<nfestatus>sim</nfestatus>", 0, 0, TStatusNFSe::snCancelado},
  };
  Preparar(TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taHomologacao);
  Provedor().ConfigGeral().QuebradeLinha = "|";
  for (const Caso& c : casos) {
    const TNFSe n = Ler(NfseWebFisco(c.extra));
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(static_cast<size_t>(n.CondicaoPagamento.Parcelas.Count()), c.parcelas);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, c.valor);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, c.valor);
    EXPECT_EQ(n.SituacaoNfse, c.situacao);
    EXPECT_EQ(n.Numero, "901");
    EXPECT_EQ(n.CodigoVerificacao, "AB12CD");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "123");
    EXPECT_EQ(n.InfID.ID, "77");
    EXPECT_EQ(n.Link, "https://nota.test/ver?a=1&b=2");
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14) + rtl::EncodeTime(10, 31, 0, 0));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 36.5);
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Linha 1\r\nLinha 2");
  }
  const TNFSe n = Ler(NfseWebFisco(casos[0].extra));
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0)->DataVencimento, rtl::EncodeDate(2027, 1, 14));
  EXPECT_DOUBLE_EQ(n.CondicaoPagamento.Parcelas.Items(1)->Valor, 500);
}

// The writer's own documents read back as RPS (by their root), with their items; "epr" gives the
// taker's state abroad.
TEST_F(LeiauteWebFisco, TheWritersDocumentsReadBackAsRps) {
  for (const TVersaoNFSe versao : {TVersaoNFSe::ve100, TVersaoNFSe::ve101}) {
    Preparar(versao, dfe::TOrvoTipoAmbiente::taProducao);
    TNFSe n;
    PreencherNotaWebFisco(n);
    n.Tomador.Endereco.xPais = "US";
    n.Tomador.Endereco.UF = "Florida";
    n.Tomador.IdentificacaoTomador.Nif = "998877";
    const TNFSe lida = Ler(Documento(n));
    SCOPED_TRACE(versao == TVersaoNFSe::ve100 ? "1.00" : "1.01");
    EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
    EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2026, 12, 14));
    EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11.222.333/0001-81");
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "998877");
    EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente A & B");
    EXPECT_EQ(lida.Tomador.Endereco.UF, "Florida");
    EXPECT_EQ(lida.Tomador.Endereco.xPais, "US");
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(lida.Servico.Valores.CSTPis, TCSTPis::cstPis01);
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 20);
    const int itens = versao == TVersaoNFSe::ve100 ? 3 : 1;
    ASSERT_EQ(lida.Servico.ItemServico.Count(), itens);
    EXPECT_EQ(lida.Servico.ItemServico.Items(0)->ItemListaServico, "01.07");
    EXPECT_EQ(lida.Servico.ItemServico.Items(0)->Descricao, "Suporte tecnico");
    EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0)->ValorUnitario, 400);
    EXPECT_EQ(lida.Servico.ItemServico.Items(itens - 1)->Descricao, itens == 1 ? "Suporte tecnico" : "");
  }
  // A 1.00 taker in Brazil keeps the state of "est".
  Preparar(TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taHomologacao);
  TNFSe n;
  PreencherNotaWebFisco(n);
  const TNFSe lida = Ler(Documento(n));
  EXPECT_EQ(lida.Tomador.Endereco.UF, "SP");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2);
  EXPECT_EQ(lida.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(lida.Prestador.DataInicioAtividade, rtl::EncodeDate(2020, 3, 1));
}

// What cannot be read is refused with the layout's texts, a number that is none naming its field.
TEST_F(LeiauteWebFisco, BadInputToTheReader) {
  Preparar(TVersaoNFSe::ve100, dfe::TOrvoTipoAmbiente::taHomologacao);
  struct Caso {
    std::string texto;
    std::string erro;
  };
  const Caso casos[] = {
      {"", "Arquivo xml não carregado."},
      {"<?xml version=\"1.0\"?>", "Arquivo xml vazio."},
      {"<EnvNfe><ctr>9</ctr><val>abc</val></EnvNfe>", "Campo <EnvNfe/val> com conteúdo inválido: \"abc\""},
      {"<EnvNfe><ctr>9</ctr><ccib>x1</ccib></EnvNfe>", "Campo <EnvNfe/ccib> com conteúdo inválido: \"x1\""},
      {"<item><nfenumero>5</nfenumero><nfevalor>x</nfevalor></item>",
       "Campo <item/nfevalor> com conteúdo inválido: \"x\""},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    try {
      nfse.Provider()->LerXML(c.texto, n, tipo, tratado);
      ADD_FAILURE() << "read: " << c.texto;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
  }
  const TNFSe n = Ler("<EnvNfe><ctr>9</ctr><val></val><ccib></ccib><infocomextmodoprest>99</infocomextmodoprest>"
                      "<dataemissao>ontem</dataemissao></EnvNfe>");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "9");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 0);
  EXPECT_EQ(n.Servico.comExt.mdPrestacao, TmdPrestacao::mpDesconhecido);
  EXPECT_EQ(n.DataEmissao, 0);
}

}  // namespace webfisco_leiaute
}  // namespace
}  // namespace orvo::nfse::teste
