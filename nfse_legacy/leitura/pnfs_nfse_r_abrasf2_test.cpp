// nfse_legacy/leitura/pnfs_nfse_r_abrasf2_test.cpp — the ABRASF 2.0x RPS and NFS-e readers:
// document shapes, the RPS identification and values, the provider rules and the values worked
// out when the document leaves them at zero.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_abrasf2.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

std::string Abrasf2Servico(const std::string& valores, const std::string& extra = "") {
  return "<Servico><Valores>" + valores + "</Valores>" + extra +
         "<ItemListaServico>01.07</ItemListaServico><CodigoCnae>6201501</CodigoCnae>"
         "<CodigoTributacaoMunicipio>107</CodigoTributacaoMunicipio><Discriminacao>Suporte</Discriminacao>"
         "<CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>3</ExigibilidadeISS>"
         "<MunicipioIncidencia>3550308</MunicipioIncidencia></Servico>";
}

const char* kAbrasf2Prestador =
    "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>1234</InscricaoMunicipal>"
    "</Prestador>";
const char* kAbrasf2Tomador =
    "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
    "<InscricaoMunicipal>55</InscricaoMunicipal></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial>"
    "<Endereco><Endereco>Rua A</Endereco><Numero>10</Numero><Bairro>Centro</Bairro>"
    "<CodigoMunicipio>3304557</CodigoMunicipio><Uf>RJ</Uf><Cep>20000000</Cep></Endereco>"
    "<Contato><Telefone>2122223333</Telefone><Email>c@x.com</Email></Contato></TomadorServico>";

std::string Abrasf2Declaracao(const std::string& servico, const std::string& extra = "",
                              const std::string& rps = "<Rps><IdentificacaoRps><Numero>000777</Numero>"
                                                       "<Serie>X</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                                                       "<DataEmissao>2022-08-01</DataEmissao><Status>1</Status></Rps>") {
  return "<InfDeclaracaoPrestacaoServico Id=\"D1\">" + rps + "<Competencia>2022-08-01</Competencia>" + servico +
         kAbrasf2Prestador + kAbrasf2Tomador + extra +
         "<RegimeEspecialTributacao>6</RegimeEspecialTributacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
         "<IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico>";
}

std::string Abrasf2Rps(const std::string& declaracao) { return "<Rps>" + declaracao + "</Rps>"; }

std::string Abrasf2Nfse(const std::string& declaracao, const std::string& valoresNfse = "",
                        const std::string& extra = "") {
  return "<Nfse versao=\"2.04\"><InfNfse Id=\"NF5\"><Numero>5</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
         "<DataEmissao>2022-08-02T09:00:00</DataEmissao>" + valoresNfse +
         "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
         "<InscricaoMunicipal>1234</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>Prestadora</RazaoSocial>"
         "<Endereco><Endereco>Av B</Endereco><Numero>1</Numero><CodigoMunicipio>3550308</CodigoMunicipio>"
         "<Uf>SP</Uf></Endereco><Contato><Telefone>1133334444</Telefone></Contato></PrestadorServico>"
         "<OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>" + extra +
         "<DeclaracaoPrestacaoServico>" + declaracao + "</DeclaracaoPrestacaoServico></InfNfse></Nfse>";
}

class LeitorAbrasf2 : public ::testing::Test {
 protected:
  bool Ler(TnfseProvedor provedor, const std::string& xml) { return Ler(nota, provedor, xml); }
  static bool Ler(TNFSe& nfse, TnfseProvedor provedor, const std::string& xml) {
    TNFSeR leitor(nfse);
    leitor.Provedor = provedor;
    leitor.Leitor.Arquivo = xml;
    return leitor.LerXml();
  }
  TNFSe nota;
};

// Every field the two readers fill, compared one by one.
void Abrasf2NotasIguais(const TNFSe& a, const TNFSe& b, const std::string& caso) {
  SCOPED_TRACE(caso);
  EXPECT_EQ(a.InfID.ID, b.InfID.ID);
  EXPECT_EQ(a.IdentificacaoRps.Numero, b.IdentificacaoRps.Numero);
  EXPECT_EQ(a.IdentificacaoRps.Serie, b.IdentificacaoRps.Serie);
  EXPECT_EQ(a.IdentificacaoRps.Tipo, b.IdentificacaoRps.Tipo);
  EXPECT_EQ(a.DataEmissao, b.DataEmissao);
  EXPECT_EQ(a.DataEmissaoRps, b.DataEmissaoRps);
  EXPECT_EQ(a.Status, b.Status);
  EXPECT_EQ(a.Competencia, b.Competencia);
  EXPECT_EQ(a.RegimeEspecialTributacao, b.RegimeEspecialTributacao);
  EXPECT_EQ(a.OptanteSimplesNacional, b.OptanteSimplesNacional);
  EXPECT_EQ(a.IncentivadorCultural, b.IncentivadorCultural);
  const TDadosServico& s = a.Servico;
  const TDadosServico& t = b.Servico;
  EXPECT_EQ(s.ItemListaServico, t.ItemListaServico);
  EXPECT_EQ(s.xItemListaServico, t.xItemListaServico);
  EXPECT_EQ(s.CodigoCnae, t.CodigoCnae);
  EXPECT_EQ(s.CodigoTributacaoMunicipio, t.CodigoTributacaoMunicipio);
  EXPECT_EQ(s.Discriminacao, t.Discriminacao);
  EXPECT_EQ(s.CodigoMunicipio, t.CodigoMunicipio);
  EXPECT_EQ(s.ExigibilidadeISS, t.ExigibilidadeISS);
  EXPECT_EQ(s.MunicipioIncidencia, t.MunicipioIncidencia);
  EXPECT_EQ(s.ResponsavelRetencao, t.ResponsavelRetencao);
  EXPECT_EQ(s.Valores.IssRetido, t.Valores.IssRetido);
  EXPECT_EQ(s.Valores.ValorServicos, t.Valores.ValorServicos);
  EXPECT_EQ(s.Valores.ValorDeducoes, t.Valores.ValorDeducoes);
  EXPECT_EQ(s.Valores.ValorPis, t.Valores.ValorPis);
  EXPECT_EQ(s.Valores.ValorCofins, t.Valores.ValorCofins);
  EXPECT_EQ(s.Valores.ValorIss, t.Valores.ValorIss);
  EXPECT_EQ(s.Valores.ValorIssRetido, t.Valores.ValorIssRetido);
  EXPECT_EQ(s.Valores.Aliquota, t.Valores.Aliquota);
  EXPECT_EQ(s.Valores.BaseCalculo, t.Valores.BaseCalculo);
  EXPECT_EQ(s.Valores.ValorLiquidoNfse, t.Valores.ValorLiquidoNfse);
  EXPECT_EQ(s.ItemServico.Count(), t.ItemServico.Count());
  EXPECT_EQ(a.Prestador.Cnpj, b.Prestador.Cnpj);
  EXPECT_EQ(a.Prestador.InscricaoMunicipal, b.Prestador.InscricaoMunicipal);
  EXPECT_EQ(a.PrestadorServico.IdentificacaoPrestador.Cnpj, b.PrestadorServico.IdentificacaoPrestador.Cnpj);
  EXPECT_EQ(a.Tomador.RazaoSocial, b.Tomador.RazaoSocial);
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.CpfCnpj, b.Tomador.IdentificacaoTomador.CpfCnpj);
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.InscricaoMunicipal, b.Tomador.IdentificacaoTomador.InscricaoMunicipal);
  EXPECT_EQ(a.Tomador.Endereco.Endereco, b.Tomador.Endereco.Endereco);
  EXPECT_EQ(a.Tomador.Endereco.CodigoMunicipio, b.Tomador.Endereco.CodigoMunicipio);
  EXPECT_EQ(a.Tomador.Endereco.xMunicipio, b.Tomador.Endereco.xMunicipio);
  EXPECT_EQ(a.Tomador.Endereco.UF, b.Tomador.Endereco.UF);
  EXPECT_EQ(a.Tomador.Contato.Email, b.Tomador.Contato.Email);
}

const std::string kAbrasf2ValoresComuns =
    "<ValorServicos>500.00</ValorServicos><ValorDeducoes>10.00</ValorDeducoes><ValorPis>3.25</ValorPis>"
    "<ValorCofins>15.00</ValorCofins><ValorIss>10.00</ValorIss><Aliquota>2</Aliquota>"
    "<DescontoIncondicionado>5.00</DescontoIncondicionado>";

// ---- RPS ----------------------------------------------------------------------------------

TEST_F(LeitorAbrasf2, RpsFields) {
  EXPECT_TRUE(Ler(proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(kAbrasf2ValoresComuns)))));
  EXPECT_EQ(nota.InfID.ID, "000777X");  // the number's digits as written, then the series
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "000777");
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 8, 1));
  EXPECT_EQ(nota.DataEmissao, EncodeDate(2022, 8, 1));
  EXPECT_EQ(nota.Competencia, "2022-08-01");
  EXPECT_EQ(nota.RegimeEspecialTributacao, retMicroempresarioEmpresaPP);
  EXPECT_EQ(nota.OptanteSimplesNacional, snNao);
  EXPECT_EQ(nota.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(nota.Servico.ExigibilidadeISS, exiIsencao);
  EXPECT_EQ(nota.Servico.MunicipioIncidencia, 3550308);
  // An absent "IssRetido" in an existing service: withheld; an absent responsible: the provider.
  EXPECT_EQ(nota.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(nota.Servico.ResponsavelRetencao, rtPrestador);
  // Net value: 500 - 5 - 3.25 - 15 = 476.75; base 500 - 10 - 5.
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, 476.75);
  EXPECT_EQ(nota.Servico.Valores.BaseCalculo, 485.0);
  EXPECT_EQ(nota.Prestador.Cnpj, "11222333000181");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua A");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "Rio De Janeiro/RJ");
  EXPECT_EQ(nota.Tomador.Contato.Telefone, "2122223333");
}

TEST_F(LeitorAbrasf2, RpsNetValueAndIdentification) {
  Ler(proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(
                       "<ValorServicos>500.00</ValorServicos><ValorCofins>15.00</ValorCofins>"))));
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, 485.0);
  EXPECT_EQ(nota.Servico.Valores.BaseCalculo, 500.0);

  // A net value in the document is kept; without "IdentificacaoRps" the identifier stays.
  TNFSe outra;
  outra.InfID.ID = "antigo";
  outra.Servico.Valores.ValorLiquidoNfse = 400;
  Ler(outra, proWebISSv2,
      Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico("<ValorServicos>500.00</ValorServicos>"), "",
                                   "<Rps><DataEmissao>2022-08-01</DataEmissao></Rps>")));
  EXPECT_EQ(outra.Servico.Valores.ValorLiquidoNfse, 400.0);
  EXPECT_EQ(outra.InfID.ID, "antigo");
}

TEST_F(LeitorAbrasf2, RpsGroupsOneLevelDeeperGiveTheSameNote) {
  // The service, the provider and the taker inside the inner "Rps" instead of directly in the
  // declaration: each is looked for one level deeper first.
  const std::string servico = Abrasf2Servico(kAbrasf2ValoresComuns, "<IssRetido>2</IssRetido>");
  const std::string identificacao =
      "<IdentificacaoRps><Numero>000777</Numero><Serie>X</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "<DataEmissao>2022-08-01</DataEmissao><Status>1</Status>";
  const std::string flags =
      "<RegimeEspecialTributacao>6</RegimeEspecialTributacao><OptanteSimplesNacional>2</OptanteSimplesNacional>"
      "<IncentivoFiscal>2</IncentivoFiscal>";
  const std::string direto = "<Rps><InfDeclaracaoPrestacaoServico><Rps>" + identificacao +
                             "</Rps><Competencia>2022-08-01</Competencia>" + servico + kAbrasf2Prestador +
                             kAbrasf2Tomador + flags + "</InfDeclaracaoPrestacaoServico></Rps>";
  const std::string aninhado = "<Rps><InfDeclaracaoPrestacaoServico><Rps>" + identificacao + servico +
                               kAbrasf2Prestador + kAbrasf2Tomador +
                               "</Rps><Competencia>2022-08-01</Competencia>" + flags +
                               "</InfDeclaracaoPrestacaoServico></Rps>";
  TNFSe a;
  TNFSe b;
  Ler(a, proWebISSv2, direto);
  Ler(b, proWebISSv2, aninhado);
  EXPECT_EQ(a.Servico.Valores.ValorServicos, 500.0);
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  Abrasf2NotasIguais(a, b, "groups directly in the declaration and inside its Rps");
}

TEST_F(LeitorAbrasf2, RpsWithoutDeclarationReadsNothingAndAnswersTrue) {
  nota.Competencia = "antes";
  EXPECT_TRUE(Ler(proWebISSv2, "<Rps><Competencia>2022-08-01</Competencia></Rps>"));
  EXPECT_EQ(nota.Competencia, "antes");
}

TEST_F(LeitorAbrasf2, RpsListOfServicesInsideTheDeclaration) {
  for (int quantos : {3, 12}) {
    std::string lista = "<ListaServicos>";
    for (int i = 1; i <= quantos; ++i) {
      lista += "<Servico><Valores><ValorServicos>" + std::to_string(i) + "0.00</ValorServicos></Valores>"
               "<IssRetido>2</IssRetido><ItemListaServico>14.01</ItemListaServico><Discriminacao>Item " +
               std::to_string(i) + "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>";
    }
    lista += "</ListaServicos><ValoresServico><ValorServicos>999.00</ValorServicos></ValoresServico>";
    TNFSe rps;
    rps.Servico.ItemServico.New();  // a list that already holds an item is appended to
    Ler(rps, proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(lista)));
    const int esperado = 1 + (quantos > 10 ? 10 : quantos);
    ASSERT_EQ(rps.Servico.ItemServico.Count(), esperado) << quantos;
    EXPECT_EQ(rps.Servico.ItemServico[1]->Descricao, "Item 1");
    EXPECT_EQ(rps.Servico.ItemServico[1]->ValorServicos, 10.0);
    EXPECT_EQ(rps.Servico.ItemServico[esperado - 1]->Descricao, "Item " + std::to_string(esperado - 1));
    EXPECT_EQ(rps.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(rps.Servico.ItemListaServico, "14.01");
    // The note's totals are the declaration's, never the first service's.
    EXPECT_EQ(rps.Servico.Valores.ValorServicos, 999.0);
  }
  // Without the totals' group the note's values are the services' sum.
  TNFSe semTotais;
  Ler(semTotais, proWebISSv2,
      Abrasf2Rps(Abrasf2Declaracao("<ListaServicos><Servico><Valores><ValorServicos>10.00</ValorServicos><ValorIss>0.30"
                                   "</ValorIss></Valores></Servico><Servico><Valores><ValorServicos>20.00</ValorServicos>"
                                   "<ValorIss>0.60</ValorIss></Valores></Servico></ListaServicos>")));
  EXPECT_EQ(semTotais.Servico.Valores.ValorServicos, 30.0);
  EXPECT_EQ(semTotais.Servico.Valores.ValorIss, 0.9);
}

TEST_F(LeitorAbrasf2, RpsFoundByTheProviderSearchReadsAsWithAGivenProvider) {
  // The search leaves a group of its own at level 1; the reading must not depend on it.
  const std::string xml = Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(kAbrasf2ValoresComuns)));
  TNFSe dado;
  Ler(dado, proWebISSv2, xml);
  testing::TempDir pasta;
  testing::WriteFileBytes(pasta / "Cidades.ini", "[3550308]\nProvedor=WebISSv2\n");
  TNFSe procurado;
  TNFSeR leitor(procurado);
  leitor.PathIniCidades = pasta.path().string();
  leitor.Leitor.Arquivo = xml;
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.Provedor, proWebISSv2);
  Abrasf2NotasIguais(dado, procurado, "provider given and found");
}

TEST_F(LeitorAbrasf2, RpsProviderRules) {
  // Exigibility tag: the schema's "ExigibilidadeISS"; ABase's own name only without it.
  Ler(proABase, Abrasf2Rps(Abrasf2Declaracao(
                    "<Servico><Exigibilidade>4</Exigibilidade><ExigibilidadeISS>2</ExigibilidadeISS></Servico>")));
  EXPECT_EQ(nota.Servico.ExigibilidadeISS, exiNaoIncidencia);
  Ler(proABase, Abrasf2Rps(Abrasf2Declaracao("<Servico><Exigibilidade>4</Exigibilidade></Servico>")));
  EXPECT_EQ(nota.Servico.ExigibilidadeISS, exiExportacao);
  Ler(proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(
                       "<Servico><Exigibilidade>4</Exigibilidade><ExigibilidadeISS>2</ExigibilidadeISS></Servico>")));
  EXPECT_EQ(nota.Servico.ExigibilidadeISS, exiNaoIncidencia);

  // Withheld ISS from "ValorIss".
  for (TnfseProvedor provedor : leitura::kAbrasf2RpsIssRetidoPeloValorIss) {
    TNFSe rps;
    Ler(rps, provedor, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(
                           "<ValorServicos>100</ValorServicos><ValorIss>12.00</ValorIss>"
                           "<ValorIssRetido>7.00</ValorIssRetido>", "<IssRetido>1</IssRetido>"))));
    EXPECT_EQ(rps.Servico.Valores.ValorIssRetido, 12.0) << provedor;
    Ler(rps, provedor, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(
                           "<ValorIss>12.00</ValorIss><ValorIssRetido>7.00</ValorIssRetido>", "<IssRetido>2</IssRetido>"))));
    EXPECT_EQ(rps.Servico.Valores.ValorIssRetido, 0.0) << provedor;
  }
  Ler(proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(
                       "<ValorIss>12.00</ValorIss><ValorIssRetido>7.00</ValorIssRetido>", "<IssRetido>2</IssRetido>"))));
  EXPECT_EQ(nota.Servico.Valores.ValorIssRetido, 7.0);

  // Competence by provider.
  struct Caso {
    TnfseProvedor provedor;
    std::string competencia;
    std::string esperada;
  };
  const Caso casos[] = {
      {proAdm, "2021-07-01", "julho/2021"},
      {proAdm, "", ""},
      {ProTecnos, "2021-07-01T10:11:12", "01/07/2021 10:11:12"},
      {proSigCorp, "2021-07-01", "01/07/2021"},
      {proSimplISSv2, "2021-07-01", "01/07/2021"},
      {proWebISSv2, "2021-07-01", "2021-07-01"},
  };
  for (const Caso& caso : casos) {
    TNFSe rps;
    Ler(rps, caso.provedor,
        "<Rps><InfDeclaracaoPrestacaoServico><Competencia>" + caso.competencia +
            "</Competencia><IncentivadorCultural>1</IncentivadorCultural><IncentivoFiscal>2</IncentivoFiscal>"
            "<NaturezaOperacao>3</NaturezaOperacao></InfDeclaracaoPrestacaoServico></Rps>");
    EXPECT_EQ(rps.Competencia, caso.esperada) << caso.provedor;
    const bool adm = caso.provedor == proAdm;
    EXPECT_EQ(rps.IncentivadorCultural, adm ? snSim : snNao) << caso.provedor;
    EXPECT_EQ(rps.NaturezaOperacao, adm ? no3 : no1) << caso.provedor;
  }

  // A competence that is no date stops the reading naming it, in the month-by-name layout as in
  // the others, never kept as written in place of the month.
  for (const char* competencia : {"abc", "2021-13-01", "2021-02-30"}) {
    TNFSe rps;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] {
                Ler(rps, proAdm,
                    std::string("<Rps><InfDeclaracaoPrestacaoServico><Competencia>") + competencia +
                        "</Competencia></InfDeclaracaoPrestacaoServico></Rps>");
              }),
              std::string("Campo <InfDeclaracaoPrestacaoServico/Competencia> com conteúdo inválido: \"") + competencia +
                  "\"")
        << competencia;
  }

  // Digifred's provider CNPJ comes from its "CpfCnpj" group.
  Ler(proDigifred, Abrasf2Rps(Abrasf2Declaracao("", "",
                                                "<Rps/><Prestador><Cnpj>999</Cnpj><CpfCnpj><Cpf>12345678909</Cpf>"
                                                "</CpfCnpj></Prestador>")));
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678909");
  EXPECT_EQ(nota.Prestador.Cnpj, "12345678909");
}

TEST_F(LeitorAbrasf2, RpsTakerAddress) {
  const auto tomador = [](const std::string& endereco) {
    return "<Rps><InfDeclaracaoPrestacaoServico><Tomador><RazaoSocial>T</RazaoSocial>" + endereco +
           "<IdentificacaoTomador><CpfCnpj><Cpf></Cpf><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoTomador>"
           "</Tomador></InfDeclaracaoPrestacaoServico></Rps>";
  };
  nota.PrestadorServico.Endereco.UF = "MG";
  Ler(proWebISSv2, tomador("<Endereco>Rua Plana</Endereco><CodigoMunicipio>43149</CodigoMunicipio>"));
  EXPECT_EQ(nota.Tomador.Endereco.Endereco, "Rua Plana");
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "4300149");
  EXPECT_EQ(nota.Tomador.Endereco.UF, "MG");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  Ler(proWebISSv2, tomador("<Cidade/><Estado>PR</Estado>"));
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "00000");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "");
  EXPECT_EQ(nota.Tomador.Endereco.UF, "PR");
  Ler(proWebISSv2, tomador("<CodigoMunicipioIBGE>3304557</CodigoMunicipioIBGE>"));
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, "Rio De Janeiro/RJ");
}

// Every ABRASF schema types an address's municipality as a number (tsCodigoMunicipioIbge, "Cidade"
// of Ginfes and ISSNet too): a text that is none, a city's name among them, stops the reading
// naming the element it came in, in both layouts' RPS and NFS-e, never a code "00000" or a
// municipality without a name in its place (GeisWeb, whose schema types the city as text, keeps a
// name: its reader's test).
TEST_F(LeitorAbrasf2, AnAddressMunicipalityThatIsNoNumberIsRefusedWhereTheSchemaTypesANumber) {
  const auto tomadorV1 = [](const std::string& endereco) {
    return "<Rps><InfRps Id=\"R1\"><DataEmissao>2022-06-30T08:15:00</DataEmissao><Tomador><RazaoSocial>T</RazaoSocial>"
           "<Endereco>" + endereco + "</Endereco></Tomador></InfRps></Rps>";
  };
  const auto tomadorV2 = [](const std::string& endereco) {
    return "<Rps><InfDeclaracaoPrestacaoServico><Tomador><RazaoSocial>T</RazaoSocial>" + endereco +
           "</Tomador></InfDeclaracaoPrestacaoServico></Rps>";
  };
  const auto prestadorV2 = [](const std::string& cidade) {
    return std::regex_replace(Abrasf2Nfse(Abrasf2Declaracao(Abrasf2Servico(kAbrasf2ValoresComuns))),
                              std::regex("<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></Endereco>"),
                              cidade + "<Uf>SP</Uf></Endereco>");
  };
  const struct {
    TnfseProvedor provedor;
    std::string xml;
    const char* erro;
  } recusados[] = {
      {proGINFES, tomadorV1("<CodigoMunicipio>Sao Paulo</CodigoMunicipio>"),
       "Campo <Tomador/CodigoMunicipio> com conteúdo inválido: \"Sao Paulo\""},
      {proISSNet, tomadorV1("<Cidade>41069O2</Cidade>"), "Campo <Tomador/Cidade> com conteúdo inválido: \"41069O2\""},
      {proWebISSv2, tomadorV2("<CodigoMunicipio>43ab</CodigoMunicipio>"),
       "Campo <Tomador/CodigoMunicipio> com conteúdo inválido: \"43ab\""},
      {proWebISSv2, tomadorV2("<CodigoMunicipioIBGE>Rio</CodigoMunicipioIBGE>"),
       "Campo <Tomador/CodigoMunicipioIBGE> com conteúdo inválido: \"Rio\""},
      {proWebISSv2, prestadorV2("<Cidade>-3550308</Cidade>"),
       "Campo <PrestadorServico/Cidade> com conteúdo inválido: \"-3550308\""},
  };
  for (const auto& c : recusados) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(n, c.provedor, c.xml); }), c.erro) << c.xml;
  }
  // The codes themselves still read, a short one completed, its name from the table.
  ASSERT_TRUE(Ler(proISSNet, tomadorV1("<Cidade>4106902</Cidade>")));
  EXPECT_EQ(nota.Tomador.Endereco.CodigoMunicipio, "4106902");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(4106902));
  ASSERT_TRUE(Ler(proWebISSv2, prestadorV2("<Cidade>3550308</Cidade>")));
  EXPECT_EQ(nota.PrestadorServico.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(nota.PrestadorServico.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(3550308));
}

// The service's municipality is the schema's number too: a text that is none stops the reading
// of the RPS and of the NFS-e naming it, where it used to be kept as written.
TEST_F(LeitorAbrasf2, AServiceMunicipalityThatIsNoNumberIsRefused) {
  const std::string servico = std::regex_replace(Abrasf2Servico(kAbrasf2ValoresComuns),
                                                 std::regex("<CodigoMunicipio>3550308<"), "<CodigoMunicipio>Sao Paulo<");
  for (const std::string& xml : {Abrasf2Rps(Abrasf2Declaracao(servico)), Abrasf2Nfse(Abrasf2Declaracao(servico))}) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(n, proWebISSv2, xml); }),
              "Campo <Servico/CodigoMunicipio> com conteúdo inválido: \"Sao Paulo\"")
        << xml;
  }
  ASSERT_TRUE(Ler(proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(kAbrasf2ValoresComuns)))));
  EXPECT_EQ(nota.Servico.CodigoMunicipio, "3550308");
}

TEST_F(LeitorAbrasf2, AMalformedDateLeavesTheReaderKeepingWhatWasRead) {
  EXPECT_THROW(Ler(proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(
                                    Abrasf2Servico(kAbrasf2ValoresComuns), "",
                                    "<Rps><IdentificacaoRps><Numero>3</Numero></IdentificacaoRps>"
                                    "<DataEmissao>2022-13-01</DataEmissao></Rps>"))),
               rtl::EConvertError);
  EXPECT_EQ(nota.Competencia, "2022-08-01");
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "");
}

// ---- NFS-e --------------------------------------------------------------------------------

TEST_F(LeitorAbrasf2, NfseShapesGiveTheSameNote) {
  const std::string servico = Abrasf2Servico(kAbrasf2ValoresComuns, "<IssRetido>2</IssRetido>");
  const std::string nfse = Abrasf2Nfse(Abrasf2Declaracao(servico));
  TNFSe nua;
  TNFSe composta;
  EXPECT_TRUE(Ler(nua, proWebISSv2, nfse));
  EXPECT_TRUE(Ler(composta, proWebISSv2, "<ConsultarNfseResposta><ListaNfse><CompNfse>" + nfse +
                                             "</CompNfse></ListaNfse></ConsultarNfseResposta>"));
  Abrasf2NotasIguais(nua, composta, "bare and in CompNfse");
  EXPECT_EQ(nua.InfID.ID, "NF5");  // the identifier of "InfNfse" stays
  EXPECT_EQ(nua.Numero, "5");
  EXPECT_EQ(nua.IdentificacaoRps.Numero, "000777");
  EXPECT_EQ(nua.DataEmissaoRps, EncodeDate(2022, 8, 1));
  EXPECT_EQ(nua.PrestadorServico.RazaoSocial, "Prestadora");
  EXPECT_EQ(nua.PrestadorServico.Endereco.xMunicipio, "Sao Paulo/SP");
  EXPECT_EQ(nua.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "1234");
  EXPECT_EQ(nua.OrgaoGerador.CodigoMunicipio, "3550308");
  EXPECT_EQ(nua.Tomador.Endereco.xMunicipio, "Rio De Janeiro/RJ");
  EXPECT_EQ(nua.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(nua.Servico.Valores.ValorLiquidoNfse, 476.75);

  // The RPS inside the NFS-e reads as the RPS alone, but for the NFS-e's own identifier.
  TNFSe rps;
  Ler(rps, proWebISSv2, Abrasf2Rps(Abrasf2Declaracao(servico)));
  rps.InfID.ID = nua.InfID.ID;
  rps.DataEmissao = nua.DataEmissao;
  Abrasf2NotasIguais(nua, rps, "the declaration of an NFS-e and of an RPS");
}

TEST_F(LeitorAbrasf2, NfseWithholdingRates) {
  struct Caso {
    TnfseProvedor provedor;
    std::string valores;
    std::string issRetido;
    double issRetidoEsperado;
    double issEsperado;
    double aliquota;
  };
  const Caso casos[] = {
      {proWebISSv2, "<ValorIss>18.00</ValorIss>", "1", 18, 0, 0},
      {proSafeWeb, "<ValorIss>18.00</ValorIss>", "1", 18, 0, 0},
      {proWebISSv2, "<ValorIss>18.00</ValorIss>", "2", 0, 18, 0},
      {proGoiania, "<ValorServicos>1000.00</ValorServicos><Aliquota>2.5</Aliquota>", "1", 25, 0, 2.5},
      {proBethav2, "<ValorIss>18.00</ValorIss>", "1", 0, 0, 0},
      {proFiorilli, "<ValorIss>18.00</ValorIss><ValorIssRetido>3</ValorIssRetido>", "1", 18, 18, 0},
      {proActconv202, "<Aliquota>0.03</Aliquota>", "2", 0, 0, 3},
      {proWebISSv2, "<AliquotaServicos>2</AliquotaServicos>", "2", 0, 0, 2},
      {proWebISSv2, "<Aliquota>4</Aliquota><AliquotaServicos>2</AliquotaServicos>", "2", 0, 0, 4},
  };
  for (const Caso& caso : casos) {
    TNFSe n;
    Ler(n, caso.provedor,
        Abrasf2Nfse(Abrasf2Declaracao(Abrasf2Servico(caso.valores, "<IssRetido>" + caso.issRetido + "</IssRetido>"))));
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, caso.issRetidoEsperado) << caso.provedor << caso.valores;
    EXPECT_EQ(n.Servico.Valores.ValorIss, caso.issEsperado) << caso.provedor << caso.valores;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, caso.aliquota) << caso.provedor << caso.valores;
  }
}

TEST_F(LeitorAbrasf2, NfseValuesAndTotals) {
  // The six providers copy the NFS-e values into the service; a later "ValoresServico" replaces
  // the taxes and the net value.
  const std::string valoresNfse =
      "<ValoresNfse><BaseCalculo>90</BaseCalculo><Aliquota>5</Aliquota><ValorIss>4.5</ValorIss>"
      "<ValorLiquidoNfse>950.00</ValorLiquidoNfse></ValoresNfse>";
  Ler(proCoplan, Abrasf2Nfse(Abrasf2Declaracao(Abrasf2Servico("<ValorServicos>100</ValorServicos>"),
                                               "<ValoresServico><ValorPis>1.11</ValorPis></ValoresServico>"),
                             valoresNfse));
  EXPECT_EQ(nota.ValoresNfse.ValorLiquidoNfse, 950.0);
  EXPECT_EQ(nota.Servico.Valores.BaseCalculo, 90.0);
  EXPECT_EQ(nota.Servico.Valores.ValorIss, 0.0);  // replaced by the totals, which have none
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, 0.0);
  EXPECT_EQ(nota.Servico.Valores.ValorPis, 1.11);
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.Aliquota, 5);

  // SystemPro: the list is cleared, each service one element, the taxes summed.
  TNFSe n;
  n.Servico.ItemServico.New();
  std::string servicos;
  for (int i = 1; i <= 2; ++i) {
    servicos += "<Servico><Valores><ValorServicos>" + std::to_string(100 * i) + "</ValorServicos><ValorPis>" +
                std::to_string(i) + ".50</ValorPis></Valores><ItemListaServico>" + std::to_string(i) +
                "</ItemListaServico><Discriminacao>S" + std::to_string(i) + "</Discriminacao></Servico>";
  }
  Ler(n, proSystemPro, Abrasf2Nfse(Abrasf2Declaracao(servicos), valoresNfse));
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico[1]->Descricao, "S2");
  EXPECT_EQ(n.Servico.ItemServico[1]->Quantidade, 1.0);
  EXPECT_EQ(n.Servico.ItemServico[1]->ValorUnitario, 200.0);
  EXPECT_EQ(n.Servico.ItemServico[1]->ValorTotal, 200.0);
  EXPECT_EQ(n.Servico.Valores.ValorPis, 4.0);
  EXPECT_EQ(n.Servico.ItemListaServico, "02.01");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, 950.0);
  EXPECT_EQ(n.InfID.ID, "D1");  // the declaration's identifier
}

TEST_F(LeitorAbrasf2, NfseDeclarationRules) {
  // SigCorp: competence "yyyym", RPS type fixed.
  Ler(proSigCorp,
      Abrasf2Nfse(Abrasf2Declaracao("", "",
                                    "<Rps><IdentificacaoRps><Numero>1</Numero><Tipo>2</Tipo></IdentificacaoRps>"
                                    "<DataEmissao>2022-08-01T10:00:00</DataEmissao></Rps>")));
  EXPECT_EQ(nota.IdentificacaoRps.Tipo, trRPS);
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDateTime(2022, 8, 1, 10, 0, 0, 0));
  TNFSe sig;
  Ler(sig, proSigCorp,
      Abrasf2Nfse("<InfDeclaracaoPrestacaoServico><Competencia>20218</Competencia><Rps><DataEmissao>01/08/2022"
                  "</DataEmissao></Rps></InfDeclaracaoPrestacaoServico>"));
  EXPECT_EQ(sig.Competencia, "2021/08");
  EXPECT_EQ(sig.DataEmissaoRps, EncodeDate(2022, 8, 1));

  // An RPS date longer than ten characters is a date-time; "Status" 2 cancels.
  Ler(proWebISSv2, Abrasf2Nfse(Abrasf2Declaracao("", "",
                                                 "<Rps><DataEmissao>2022-08-01T10:00:00</DataEmissao>"
                                                 "<Status>2</Status></Rps>")));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDateTime(2022, 8, 1, 10, 0, 0, 0));
  EXPECT_EQ(nota.Status, srCancelado);
  EXPECT_EQ(nota.Cancelada, snSim);

  // No declaration: the declaration's reads see empty texts, and an absent yes/no keeps the
  // note's value (never the table's first code, "yes").
  TNFSe sem;
  sem.Competencia = "x";
  sem.OptanteSimplesNacional = snNao;
  Ler(sem, proWebISSv2,
      "<Nfse><InfNfse><Numero>1</Numero><DataEmissao>2022-08-02T09:00:00</DataEmissao>"
      "<Servico><Valores><ValorServicos>10</ValorServicos></Valores><CodigoMunicipio>3550308</CodigoMunicipio>"
      "<MunicipioIncidencia>0</MunicipioIncidencia></Servico></InfNfse></Nfse>");
  EXPECT_EQ(sem.Competencia, "");
  EXPECT_EQ(sem.OptanteSimplesNacional, snNao);
  EXPECT_EQ(sem.Servico.MunicipioIncidencia, 3550308);

  // Joinville: the RPS number of the note itself.
  TNFSe joinville;
  Ler(joinville, proISSJoinville, "<Nfse><InfNfse><NumeroRps>44</NumeroRps><DataEmissao>2022-08-02T09:00:00"
                                  "</DataEmissao></InfNfse></Nfse>");
  EXPECT_EQ(joinville.IdentificacaoRps.Numero, "44");

  // Adm: its own yes/no texts, the responsible from the withholding.
  TNFSe adm;
  adm.Servico.Valores.IssRetido = stRetencao;
  // Its issue date is written "yyyy-mm-dd - hh:nn:ss".
  const auto formaAdm = [](std::string xml) {
    return xml.replace(xml.find("2022-08-02T09:00:00"), 19, "2022-08-02 - 09:00:00");
  };
  Ler(adm, proAdm,
      formaAdm(Abrasf2Nfse("<InfDeclaracaoPrestacaoServico><OptanteSimplesNacional>sim</OptanteSimplesNacional>"
                  "<IncentivoFiscal>1</IncentivoFiscal><Servico><IssRetido>2</IssRetido></Servico>"
                  "</InfDeclaracaoPrestacaoServico>")));
  EXPECT_EQ(adm.DataEmissao, EncodeDateTime(2022, 8, 2, 9, 0, 0, 0));
  EXPECT_EQ(adm.OptanteSimplesNacional, snSim);
  EXPECT_EQ(adm.IncentivadorCultural, snNao);
  EXPECT_EQ(adm.Servico.ResponsavelRetencao, ptTomador);
}

TEST_F(LeitorAbrasf2, NfseCentiWithholding) {
  // The responsible is read from the declaration's service, beside its own "IssRetido".
  Ler(proCenti, Abrasf2Nfse(Abrasf2Declaracao(Abrasf2Servico(
                    "<ValorServicos>100</ValorServicos>",
                    "<IssRetido>1</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"))));
  EXPECT_EQ(nota.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(nota.Servico.ResponsavelRetencao, ptTomador);
  // Without "Nfse" and "InfNfse" the whole text is searched.
  TNFSe semNivel;
  Ler(semNivel, proCenti, "<CompNfse><IssRetido>0</IssRetido></CompNfse>");
  EXPECT_EQ(semNivel.Servico.Valores.IssRetido, stNormal);
}

TEST_F(LeitorAbrasf2, AReusedReaderDoesNotTakeThePreviousDeclaration) {
  TNFSe a;
  TNFSeR leitor(a);
  leitor.Provedor = proWebISSv2;
  leitor.Leitor.Arquivo = Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(kAbrasf2ValoresComuns)));
  leitor.LerXml();
  TNFSe b;
  TNFSeR segundo(b);
  segundo.Provedor = proWebISSv2;
  segundo.Leitor = leitor.Leitor;  // the stack of the first reading
  segundo.Leitor.Arquivo = "<Rps><Numero>1</Numero></Rps>";
  EXPECT_TRUE(segundo.LerXml());
  EXPECT_EQ(b.Competencia, "");
  EXPECT_EQ(b.InfID.ID, "");
}

// ---- Documents valid under the ABRASF 2.04 schema ------------------------------------------

const char* kAbrasf2DeclaracaoValida =
    "<InfDeclaracaoPrestacaoServico Id=\"D1\"><Rps><IdentificacaoRps><Numero>777</Numero><Serie>X</Seri"
    "e><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2022-08-01</DataEmissao><Status>1</Status></Rps>"
    "<Competencia>2022-08-01</Competencia><Servico><Valores><ValorServicos>500.00</ValorServicos><Val"
    "orDeducoes>10.00</ValorDeducoes><ValorPis>3.25</ValorPis><ValorCofins>15.00</ValorCofins><ValorI"
    "ss>10.00</ValorIss><Aliquota>2.00</Aliquota><DescontoIncondicionado>5.00</DescontoIncondicionado"
    "></Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico><CodigoCnae>6201501"
    "</CodigoCnae><CodigoTributacaoMunicipio>107</CodigoTributacaoMunicipio><Discriminacao>Suporte</D"
    "iscriminacao><CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS><Mu"
    "nicipioIncidencia>3550308</MunicipioIncidencia></Servico><Prestador><CpfCnpj><Cnpj>1122233300018"
    "1</Cnpj></CpfCnpj><InscricaoMunicipal>1234</InscricaoMunicipal></Prestador><TomadorServico><Iden"
    "tificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj><InscricaoMunicipal>55</InscricaoMunic"
    "ipal></IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial><Endereco><Endereco>Rua A</Enderec"
    "o><Numero>10</Numero><Bairro>Centro</Bairro><CodigoMunicipio>3304557</CodigoMunicipio><Uf>RJ</Uf"
    "><Cep>20000000</Cep></Endereco><Contato><Telefone>2122223333</Telefone><Email>c@x.com</Email></C"
    "ontato></TomadorServico><RegimeEspecialTributacao>6</RegimeEspecialTributacao><OptanteSimplesNac"
    "ional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServ"
    "ico>";
const char* kAbrasf2InicioNfseValida =
    "<Nfse versao=\"2.04\"><InfNfse Id=\"NF5\"><Numero>5</Numero><CodigoVerificacao>CV</CodigoVerificacao"
    "><DataEmissao>2022-08-02T09:00:00</DataEmissao><ValoresNfse><BaseCalculo>485.00</BaseCalculo><Al"
    "iquota>2.00</Aliquota><ValorIss>9.70</ValorIss><ValorLiquidoNfse>476.75</ValorLiquidoNfse></Valo"
    "resNfse><PrestadorServico><RazaoSocial>Prestadora</RazaoSocial><Endereco><Endereco>Av B</Enderec"
    "o><Numero>1</Numero><Bairro>Centro</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf>"
    "<Cep>01000000</Cep></Endereco><Contato><Telefone>1133334444</Telefone></Contato></PrestadorServi"
    "co><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador><Declaracao"
    "PrestacaoServico>";

bool Abrasf2ValidoNoSchema(const std::string& xml) {
  const std::string schema =
      (testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04" / "nfse_v2-04.xsd").string();
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schema.c_str());
  xmlSchemaPtr compilado = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!compilado) return false;
  xmlSchemaValidCtxtPtr contexto = xmlSchemaNewValidCtxt(compilado);
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  const bool valido = doc && contexto && xmlSchemaValidateDoc(contexto, doc) == 0;
  xmlFreeDoc(doc);
  if (contexto) xmlSchemaFreeValidCtxt(contexto);
  xmlSchemaFree(compilado);
  return valido;
}

TEST_F(LeitorAbrasf2, SchemaValidRpsAndNfseReadAlike) {
  const std::string declaracao = kAbrasf2DeclaracaoValida;
  const std::string rps =
      "<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Rps>" + declaracao + "</Rps></GerarNfseEnvio>";
  const std::string nfse = "<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><CompNfse>" +
                           std::string(kAbrasf2InicioNfseValida) + declaracao +
                           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>";
  ASSERT_TRUE(Abrasf2ValidoNoSchema(rps));
  ASSERT_TRUE(Abrasf2ValidoNoSchema(nfse));

  TNFSe doRps;
  TNFSe daNfse;
  // A provider under no rule of its own: the NFS-e values stay apart from the service's.
  EXPECT_TRUE(Ler(doRps, proBethav2, rps));
  EXPECT_TRUE(Ler(daNfse, proBethav2, nfse));
  EXPECT_EQ(doRps.InfID.ID, "777X");
  EXPECT_EQ(doRps.Servico.Valores.ValorLiquidoNfse, 476.75);
  EXPECT_EQ(doRps.Servico.Valores.BaseCalculo, 485.0);
  EXPECT_EQ(doRps.Tomador.Endereco.xMunicipio, "Rio De Janeiro/RJ");
  EXPECT_EQ(daNfse.Numero, "5");
  EXPECT_EQ(daNfse.InfID.ID, "NF5");
  EXPECT_EQ(daNfse.ValoresNfse.ValorIss, 9.7);
  EXPECT_EQ(daNfse.PrestadorServico.Endereco.xMunicipio, "Sao Paulo/SP");
  EXPECT_EQ(daNfse.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  doRps.InfID.ID = daNfse.InfID.ID;
  doRps.DataEmissao = daNfse.DataEmissao;
  Abrasf2NotasIguais(doRps, daNfse, "schema-valid RPS and NFS-e");
}

// ---- Every provider of every rule --------------------------------------------------------

// An NFS-e around a declaration, with the issue date in the form the provider writes it.
std::string Abrasf2NfseDoProvedor(TnfseProvedor provedor, const std::string& declaracao,
                                  const std::string& valoresNfse = "") {
  std::string xml = Abrasf2Nfse(declaracao, valoresNfse);
  if (provedor == proAdm) xml.replace(xml.find("2022-08-02T09:00:00"), 19, "2022-08-02 - 09:00:00");
  // Tecnos writes its competence as a date-time.
  const size_t competencia = xml.find("<Competencia>2022-08-01<");
  if (provedor == ProTecnos && competencia != std::string::npos) xml.insert(competencia + 23, "T00:00:00");
  return xml;
}

struct TRegraAbrasf2 {
  std::string_view conjunto;
  // True when the text read for the provider shows the rule applied.
  std::function<bool(TnfseProvedor)> aplicada;
};

TNFSe Abrasf2Lido(TnfseProvedor provedor, const std::string& xml) {
  TNFSe n;
  TNFSeR leitor(n);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  leitor.LerXml();
  return n;
}

std::vector<TRegraAbrasf2> Abrasf2Regras() {
  const auto rpsComCompetencia = [](TnfseProvedor p, const std::string& competencia) {
    return Abrasf2Lido(p, "<Rps><InfDeclaracaoPrestacaoServico><Competencia>" + competencia +
                              "</Competencia></InfDeclaracaoPrestacaoServico></Rps>")
        .Competencia;
  };
  const auto nfseServico = [](TnfseProvedor p, const std::string& valores, const std::string& extra) {
    return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, Abrasf2Declaracao(Abrasf2Servico(valores, extra)))).Servico;
  };
  const std::string prestadorDeclarado =
      "<Rps/><Prestador><RazaoSocial>Declarada</RazaoSocial><Cnpj>999</Cnpj><CpfCnpj><Cpf>12345678909</Cpf>"
      "</CpfCnpj></Prestador>";
  return {
      {"kAbrasf2RpsCompetenciaDataHora",
       [=](TnfseProvedor p) { return rpsComCompetencia(p, "2021-07-01T10:11:12") == "01/07/2021 10:11:12"; }},
      {"kAbrasf2RpsCompetenciaData", [=](TnfseProvedor p) { return rpsComCompetencia(p, "2021-07-01") == "01/07/2021"; }},
      {"kAbrasf2RpsCompetenciaMesPorExtenso",
       [=](TnfseProvedor p) { return rpsComCompetencia(p, "2021-07-01") == "julho/2021"; }},
      {"kAbrasf2RpsIssRetidoPeloValorIss",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2Rps(Abrasf2Declaracao(Abrasf2Servico(
                                   "<ValorIss>12</ValorIss><ValorIssRetido>7</ValorIssRetido>",
                                   "<IssRetido>1</IssRetido>"))))
                    .Servico.Valores.ValorIssRetido == 12.0;
       }},
      {"kAbrasf2Exigibilidade",
       [](TnfseProvedor p) {
         const std::string servico = "<Servico><Exigibilidade>4</Exigibilidade></Servico>";
         return Abrasf2Lido(p, Abrasf2Rps(Abrasf2Declaracao(servico))).Servico.ExigibilidadeISS == exiExportacao &&
                Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, Abrasf2Declaracao(servico))).Servico.ExigibilidadeISS ==
                    exiExportacao;
       }},
      {"kAbrasf2RpsPrestadorPorCpfCnpj",
       [=](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2Rps(Abrasf2Declaracao("", "", prestadorDeclarado))).Prestador.Cnpj ==
                "12345678909";
       }},
      {"kAbrasf2NfseValoresNfseNoServico",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, Abrasf2Declaracao(""),
                                                     "<ValoresNfse><BaseCalculo>90</BaseCalculo></ValoresNfse>"))
                    .Servico.Valores.BaseCalculo == 90.0;
       }},
      {"kAbrasf2NfseLiquidoComoValorServicos",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(
                                   p, Abrasf2Declaracao(""),
                                   "<ValoresNfse><ValorLiquidoNfse>950</ValorLiquidoNfse></ValoresNfse>"))
                    .Servico.Valores.ValorServicos == 950.0;
       }},
      {"kAbrasf2NfseListaDeServicos",
       [](TnfseProvedor p) {
         const TNFSe n = Abrasf2Lido(
             p, Abrasf2NfseDoProvedor(p, Abrasf2Declaracao("<Servico><Discriminacao>A</Discriminacao></Servico>"
                                                           "<Servico><Discriminacao>B</Discriminacao></Servico>")));
         return n.Servico.ItemServico.Count() == 2;
       }},
      {"kAbrasf2NfseCompetenciaAnoMes",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, "<InfDeclaracaoPrestacaoServico><Competencia>20218"
                                                        "</Competencia></InfDeclaracaoPrestacaoServico>"))
                    .Competencia == "2021/08";
       }},
      {"kAbrasf2NfseSimNaoPorTexto",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, "<InfDeclaracaoPrestacaoServico><OptanteSimplesNacional>1"
                                                        "</OptanteSimplesNacional></InfDeclaracaoPrestacaoServico>"))
                    .OptanteSimplesNacional == snNao;
       }},
      {"kAbrasf2NfseDataRpsDiaMesAno",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, "<InfDeclaracaoPrestacaoServico><Rps><DataEmissao>01/08/2022"
                                                        "</DataEmissao></Rps></InfDeclaracaoPrestacaoServico>"))
                    .DataEmissaoRps == EncodeDate(2022, 8, 1);
       }},
      {"kAbrasf2NfseNumeroRpsNaNota",
       [](TnfseProvedor p) {
         return Abrasf2Lido(p, "<Nfse><InfNfse><NumeroRps>44</NumeroRps><DataEmissao>2022-08-02T09:00:00"
                               "</DataEmissao></InfNfse></Nfse>")
                    .IdentificacaoRps.Numero == "44";
       }},
      {"kAbrasf2NfseIssRetidoCenti",
       [=](TnfseProvedor p) { return nfseServico(p, "", "<IssRetido>0</IssRetido>").Valores.IssRetido == stNormal; }},
      // Centi reads its own codes from anywhere: its "0", which the service's codes lack, reads only
      // when the service's withholding is not read.
      {"kAbrasf2NfseSemRetencaoNoServico",
       [=](TnfseProvedor p) {
         const std::string retido = p == proCenti ? "0" : "3";
         return nfseServico(p, "", "<IssRetido>" + retido + "</IssRetido>").Valores.IssRetido != stSubstituicao;
       }},
      {"kAbrasf2NfseAliquotaVezesCem",
       [=](TnfseProvedor p) { return nfseServico(p, "<Aliquota>0.03</Aliquota>", "").Valores.Aliquota == 3.0; }},
      {"kAbrasf2NfseIssRetidoPeloValorIss",
       [=](TnfseProvedor p) {
         return nfseServico(p, "<ValorIss>18</ValorIss><ValorIssRetido>3</ValorIssRetido>", "<IssRetido>1</IssRetido>")
                    .Valores.ValorIssRetido == 18.0;
       }},
      {"kAbrasf2NfseIssRetidoFaltanteIgualIss",
       [=](TnfseProvedor p) {
         return nfseServico(p, "<ValorIss>18</ValorIss>", "<IssRetido>1</IssRetido>").Valores.ValorIssRetido == 18.0;
       }},
      {"kAbrasf2NfseIssRetidoFaltantePelaAliquota",
       [=](TnfseProvedor p) {
         return nfseServico(p, "<ValorServicos>1000</ValorServicos><Aliquota>2.5</Aliquota>", "<IssRetido>1</IssRetido>")
                    .Valores.ValorIssRetido == 25.0;
       }},
      {"kAbrasf2NfsePrestadorPorCpfCnpj",
       [=](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, Abrasf2Declaracao("", "", prestadorDeclarado))).Prestador.Cnpj ==
                "12345678909";
       }},
      {"kAbrasf2NfsePrestadorRazaoSocial",
       [=](TnfseProvedor p) {
         return Abrasf2Lido(p, Abrasf2NfseDoProvedor(p, Abrasf2Declaracao("", "", prestadorDeclarado)))
                    .PrestadorServico.RazaoSocial == "Declarada";
       }},
  };
}

TEST(LeitorAbrasf2Regras, EveryProviderOfEveryRuleSetAndNoOther) {
  const std::vector<TRegraAbrasf2> regras = Abrasf2Regras();
  for (const leitura::TConjuntoProvedoresAbrasf2& conjunto : leitura::kAbrasf2Conjuntos) {
    const auto regra = std::find_if(regras.begin(), regras.end(),
                                    [&](const TRegraAbrasf2& r) { return r.conjunto == conjunto.nome; });
    ASSERT_NE(regra, regras.end()) << "no case for the provider set " << conjunto.nome;
    // A text the provider does not write may not read at all: the rule is then not applied.
    const auto aplicada = [&](TnfseProvedor provedor) {
      try {
        return regra->aplicada(provedor);
      } catch (const std::exception&) {
        return false;
      }
    };
    for (TnfseProvedor provedor : conjunto.provedores) {
      EXPECT_TRUE(aplicada(provedor)) << conjunto.nome << " " << provedor;
    }
    // A provider of the family under no rule at all.
    EXPECT_FALSE(aplicada(proBethav2)) << conjunto.nome;
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
