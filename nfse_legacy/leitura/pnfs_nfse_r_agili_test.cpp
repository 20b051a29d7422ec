// nfse_legacy/leitura/pnfs_nfse_r_agili_test.cpp — the Agili layout readers, versions 1 and 2:
// items and their values, Agili's code tables, the situation codes and the taker block. The
// texts are written by hand from the layout's tags: Agili's stored schema does not compile in
// libxml2, so no schema check is made here.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

bool LerAgili(TNFSe& nota, TnfseProvedor provedor, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

std::string ItensAgili(const char* item1, const char* item2) {
  return std::string("<ListaServico><DadosServico><Discriminacao>Primeiro</Discriminacao><CodigoCnae>111</CodigoCnae>"
                     "<ItemLei116>") + item1 +
         "</ItemLei116><Quantidade>2</Quantidade><ValorServico>50.00</ValorServico></DadosServico>"
         "<DadosServico><Discriminacao>Segundo</Discriminacao><CodigoCnae>222</CodigoCnae><ItemLei116>" + item2 +
         "</ItemLei116><Quantidade>1</Quantidade><ValorServico>40.00</ValorServico></DadosServico></ListaServico>";
}

std::string RpsAgili(const std::string& codigos, const std::string& retencao = "") {
  return "<GerarNfseEnvio><Rps><InfDeclaracaoPrestacaoServico><Producao>1</Producao><Rps><IdentificacaoRps>"
         "<Numero>00012</Numero><Serie>A</Serie><Tipo>-4</Tipo></IdentificacaoRps><DataEmissao>2022-08-01"
         "</DataEmissao></Rps><IdentificacaoPrestador><ChaveDigital>K1</ChaveDigital><Cnpj>11222333000181</Cnpj>"
         "<InscricaoMunicipal>99</InscricaoMunicipal></IdentificacaoPrestador><DadosTomador><IdentificacaoTomador>"
         "<CpfCnpj><Cnpj>99888777000166</Cnpj></CpfCnpj><InscricaoMunicipal>55</InscricaoMunicipal>"
         "</IdentificacaoTomador><RazaoSocial>Cliente</RazaoSocial><Logradouro>Rua A</Logradouro><Numero>7</Numero>"
         "<CodigoMunicipioIBGE>431490</CodigoMunicipioIBGE><Uf>RS</Uf><Contato><Email>c@x.com</Email></Contato>"
         "</DadosTomador>" + codigos +
         "<OptanteSimplesNacional>0</OptanteSimplesNacional>" + ItensAgili("9.01", "25") +
         "<ValorServicos>90.00</ValorServicos><ValorISSQNCalculado>1.800</ValorISSQNCalculado>"
         "<ValorIss>1.800</ValorIss>" + retencao + "</InfDeclaracaoPrestacaoServico></Rps></GerarNfseEnvio>";
}

TEST(TNFSeRAgili, RpsItemsCodesAndTaker) {
  TNFSe v1;
  ASSERT_TRUE(LerAgili(v1, proAgili, RpsAgili("<ResponsavelISSQN><Codigo>-3</Codigo></ResponsavelISSQN>"
                                              "<RegimeEspecialTributacao><Codigo>-4</Codigo>"
                                              "</RegimeEspecialTributacao>")));
  ASSERT_EQ(v1.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(v1.Servico.ItemServico[0]->Descricao, "Primeiro");
  EXPECT_EQ(v1.Servico.ItemServico[0]->CodLCServ, "09.01");
  EXPECT_EQ(v1.Servico.ItemServico[1]->CodLCServ, "25.01");
  EXPECT_EQ(v1.Servico.CodigoCnae, "222");
  EXPECT_EQ(v1.Servico.ItemListaServico, "25.01");
  EXPECT_EQ(v1.Servico.ResponsavelRetencao, rtPrestador);
  EXPECT_EQ(v1.RegimeEspecialTributacao, retCooperativa);
  EXPECT_EQ(v1.OptanteSimplesNacional, snNao);
  // No retention text: counted as retained.
  EXPECT_EQ(v1.Servico.Valores.ValorIssRetido, 1.8);
  EXPECT_EQ(v1.IdentificacaoRps.Numero, "00012");
  EXPECT_EQ(v1.IdentificacaoRps.Tipo, trNFConjugada);
  EXPECT_EQ(v1.InfID.ID, "00012A");
  EXPECT_EQ(v1.DataEmissao, rtl::EncodeDate(2022, 8, 1));
  EXPECT_EQ(v1.Prestador.ChaveAcesso, "K1");
  EXPECT_EQ(v1.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(v1.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  EXPECT_EQ(v1.Tomador.IdentificacaoTomador.InscricaoMunicipal, "55");
  EXPECT_EQ(v1.Tomador.Endereco.CodigoMunicipio, "4301490");
  EXPECT_EQ(v1.Tomador.Contato.Email, "c@x.com");

  // Version 2 codes the RPS type as ABRASF does.
  TNFSe v2;
  ASSERT_TRUE(LerAgili(v2, proAgiliv2,
                       std::regex_replace(RpsAgili("", "<IssRetido>0</IssRetido>"), std::regex("<Tipo>-4</Tipo>"),
                                          "<Tipo>2</Tipo>")));
  ASSERT_EQ(v2.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(v2.Servico.CodigoCnae, "");
  EXPECT_EQ(v2.Servico.Valores.ValorIssRetido, 0.0);
  EXPECT_EQ(v2.IdentificacaoRps.Tipo, trNFConjugada);

  TNFSe tomador;
  ASSERT_TRUE(LerAgili(tomador, proAgili, RpsAgili("<ResponsavelISSQN><Codigo>-1</Codigo></ResponsavelISSQN>")));
  EXPECT_EQ(tomador.Servico.ResponsavelRetencao, ptTomador);
}

// Agili 1.00's codes read with the meaning its writer gives them: the intermediary withholds at
// "-2", the fixed ISS is "-8". A code its tables lack, the ones its schema admits without a meaning
// (the regime "-3", the exigibility "-9") among them, stops the reading naming its field, never
// another code's meaning in its place; an empty one is the table's first.
TEST(TNFSeRAgili, Version1CodesReadAsTheirMeaningOrAreRefused) {
  const struct {
    const char* codigos;
    std::function<void(const TNFSe&)> conferir;
  } lidos[] = {
      {"<ResponsavelISSQN><Codigo>-2</Codigo></ResponsavelISSQN>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ResponsavelRetencao, rtIntermediario); }},
      {"<ExigibilidadeISSQN><Codigo>-8</Codigo></ExigibilidadeISSQN>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ExigibilidadeISS, exiISSFixo); }},
      {"<ExigibilidadeISSQN><Codigo>-7</Codigo></ExigibilidadeISSQN>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.ExigibilidadeISS, exiSuspensaProcessoAdministrativo); }},
      {"<RegimeEspecialTributacao><Codigo></Codigo></RegimeEspecialTributacao>",
       [](const TNFSe& n) { EXPECT_EQ(n.RegimeEspecialTributacao, retNenhum); }},
  };
  for (const auto& c : lidos) {
    TNFSe n;
    ASSERT_TRUE(LerAgili(n, proAgili, RpsAgili(c.codigos))) << c.codigos;
    c.conferir(n);
  }
  const struct {
    std::string rps;
    const char* erro;
  } recusados[] = {
      {RpsAgili("<RegimeEspecialTributacao><Codigo>-3</Codigo></RegimeEspecialTributacao>"),
       "Campo <RegimeEspecialTributacao/Codigo> com conteúdo inválido: \"-3\""},
      {RpsAgili("<ExigibilidadeISSQN><Codigo>-9</Codigo></ExigibilidadeISSQN>"),
       "Campo <ExigibilidadeISSQN/Codigo> com conteúdo inválido: \"-9\""},
      {RpsAgili("<ResponsavelISSQN><Codigo>-9</Codigo></ResponsavelISSQN>"),
       "Campo <ResponsavelISSQN/Codigo> com conteúdo inválido: \"-9\""},
      {std::regex_replace(RpsAgili(""), std::regex("<Tipo>-4</Tipo>"), "<Tipo>-3</Tipo>"),
       "Campo <IdentificacaoRps/Tipo> com conteúdo inválido: \"-3\""},
      {std::regex_replace(RpsAgili(""), std::regex("<OptanteSimplesNacional>0<"), "<OptanteSimplesNacional>2<"),
       "Campo <InfDeclaracaoPrestacaoServico/OptanteSimplesNacional> com conteúdo inválido: \"2\""},
      {RpsAgili("", "<ISSQNRetido>S</ISSQNRetido>"),
       "Campo <InfDeclaracaoPrestacaoServico/ISSQNRetido> com conteúdo inválido: \"S\""},
  };
  for (const auto& c : recusados) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerAgili(n, proAgili, c.rps); }), c.erro) << c.rps;
  }
}

// Version 2's RPS type is one of ABRASF's codes: an empty one is an ordinary RPS; any other text,
// version 1's codes among them, is refused naming the field, never read as an ordinary RPS.
TEST(TNFSeRAgili, Version2RpsTypeIsAnAbrasfCodeOrIsRefused) {
  const auto comTipo = [](const std::string& tipo) {
    return std::regex_replace(RpsAgili("", "<IssRetido>0</IssRetido>"), std::regex("<Tipo>-4</Tipo>"),
                              "<Tipo>" + tipo + "</Tipo>");
  };
  const struct {
    const char* tipo;
    TnfseTipoRPS esperado;
  } lidos[] = {{"1", trRPS}, {"3", trCupom}, {"", trRPS}};
  for (const auto& c : lidos) {
    TNFSe n;
    n.IdentificacaoRps.Tipo = trCupom;
    ASSERT_TRUE(LerAgili(n, proAgiliv2, comTipo(c.tipo))) << c.tipo;
    EXPECT_EQ(n.IdentificacaoRps.Tipo, c.esperado) << c.tipo;
  }
  for (const char* tipo : {"-4", "9", "R"}) {
    TNFSe n;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerAgili(n, proAgiliv2, comTipo(tipo)); }),
              std::string("Campo <IdentificacaoRps/Tipo> com conteúdo inválido: \"") + tipo + "\"")
        << tipo;
  }
}

TEST(TNFSeRAgili, RpsWithoutDeclarationStopsAfterTheItems) {
  TNFSe nota;
  ASSERT_TRUE(LerAgili(nota, proAgili, "<GerarNfseEnvio><Rps>" + ItensAgili("7.02", "") + "</Rps></GerarNfseEnvio>"));
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.ItemServico[0]->CodLCServ, "07.02");
  EXPECT_EQ(nota.Servico.ItemServico[1]->CodLCServ, "");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "");
  EXPECT_EQ(nota.Producao, snSim);
}

std::string NfseAgili(const std::string& valorServicos, const std::string& situacao, const std::string& emissao,
                      const std::string& ufTomador = "") {
  return "<ConsultarNfseResposta><Nfse><Numero>15</Numero><CodigoAutenticidade>AB12</CodigoAutenticidade>" + emissao +
         "</Nfse>" + situacao +
         "<DadosPrestador><RazaoSocial>Prestadora</RazaoSocial><CodigoMunicipioIBGE>4205407</CodigoMunicipioIBGE>"
         "<Uf>SC</Uf></DadosPrestador><IdentificacaoPrestador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
         "<InscricaoMunicipal>99</InscricaoMunicipal></IdentificacaoPrestador><DeclaracaoPrestacaoServico>"
         "<ValorServicos>" + valorServicos + "</ValorServicos>" + ItensAgili("9.01", "25") +
         "<ValorPis>1.00</ValorPis><AliquotaISSQN>2.000</AliquotaISSQN><ValorISSQNCalculado>1.80"
         "</ValorISSQNCalculado><ISSQNRetido>0</ISSQNRetido><Rps><IdentificacaoRps><Numero>77</Numero><Serie>B"
         "</Serie></IdentificacaoRps><DataEmissao>2019-03-04</DataEmissao></Rps><DadosTomador><RazaoSocial>Cliente"
         "</RazaoSocial><CodigoMunicipioIBGE>420540</CodigoMunicipioIBGE>" + ufTomador +
         "</DadosTomador></DeclaracaoPrestacaoServico></ConsultarNfseResposta>";
}

TEST(TNFSeRAgili, NfseItemValuesFollowTheDeclaredTotal) {
  const std::string situacao = "<SituacaoNfse><Codigo>1</Codigo></SituacaoNfse>";
  const std::string emissao = "<DataEmissao>2019-03-05T10:00:00</DataEmissao>";
  TNFSe totais;
  ASSERT_TRUE(LerAgili(totais, proAgili, NfseAgili("90.00", situacao, emissao)));
  ASSERT_EQ(totais.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(totais.Servico.ItemServico[0]->ValorUnitario, 25.0);
  EXPECT_EQ(totais.Servico.ItemServico[0]->ValorTotal, 50.0);
  EXPECT_EQ(totais.Servico.ItemServico[1]->ValorUnitario, 40.0);
  EXPECT_EQ(totais.Servico.ItemServico[0]->CodLCServ, "9.01");
  EXPECT_DOUBLE_EQ(totais.Servico.ItemServico[0]->Aliquota, 2.0);

  TNFSe unitarios;
  ASSERT_TRUE(LerAgili(unitarios, proAgili, NfseAgili("140.00", situacao, emissao)));
  EXPECT_EQ(unitarios.Servico.ItemServico[0]->ValorUnitario, 50.0);
  EXPECT_EQ(unitarios.Servico.ItemServico[0]->ValorTotal, 100.0);
  EXPECT_EQ(unitarios.Servico.ItemServico[1]->ValorTotal, 40.0);
  // Computed values: no net value given, base of services less discounts.
  EXPECT_EQ(unitarios.Servico.Valores.ValorLiquidoNfse, 139.0);
  EXPECT_EQ(unitarios.Servico.Valores.BaseCalculo, 140.0);
  EXPECT_EQ(unitarios.Competencia, "03/2019");
  EXPECT_EQ(unitarios.Numero, "15");
  EXPECT_EQ(unitarios.CodigoVerificacao, "AB12");
  // The service is described by its items only: the note's description is theirs, one a line.
  EXPECT_EQ(unitarios.Servico.Discriminacao, "Primeiro\nSegundo");
}

// Version 2's note gives the exigibility in the general codes, as its RPS: "3" is the exemption,
// never Agili 1.00's table read as its first code; a code none of them has stops the reading.
TEST(TNFSeRAgili, Version2NoteReadsTheExigibilityInTheGeneralCodes) {
  const std::string nfse = NfseAgili("90.00", "<SituacaoNfse><Codigo>-8</Codigo></SituacaoNfse>",
                                     "<DataEmissao>2019-03-05T10:00:00</DataEmissao>");
  const auto comExigibilidade = [&nfse](const char* codigo) {
    return std::regex_replace(nfse, std::regex("</DeclaracaoPrestacaoServico>"),
                              std::string("<ExigibilidadeIss>") + codigo + "</ExigibilidadeIss>$&");
  };
  TNFSe isenta;
  ASSERT_TRUE(LerAgili(isenta, proAgiliv2, comExigibilidade("3")));
  EXPECT_EQ(isenta.Servico.ExigibilidadeISS, exiIsencao);
  TNFSe nota;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerAgili(nota, proAgiliv2, comExigibilidade("-3")); }),
            "Campo <DeclaracaoPrestacaoServico/ExigibilidadeIss> com conteúdo inválido: \"-3\"");
}

TEST(TNFSeRAgili, NfseSituationProviderAndTaker) {
  const std::string emissao = "<DataEmissao>2019-03-05T10:00:00</DataEmissao>";
  TNFSe cancelada;
  ASSERT_TRUE(LerAgili(cancelada, proAgili,
                       NfseAgili("90.00", "<SituacaoNfse><Codigo>-2</Codigo><MotivoCancelamento>Erro de valor"
                                          "</MotivoCancelamento></SituacaoNfse>", emissao)));
  EXPECT_EQ(cancelada.Cancelada, snSim);
  EXPECT_EQ(cancelada.MotivoCancelamento, "Erro de valor");
  EXPECT_EQ(cancelada.Situacao, "-2");
  EXPECT_EQ(cancelada.PrestadorServico.IdentificacaoPrestador.ChaveAcesso, std::string(32, '*'));
  EXPECT_EQ(cancelada.Prestador.ChaveAcesso, std::string(32, '*'));
  EXPECT_EQ(cancelada.Prestador.Cnpj, "12345678909");
  EXPECT_EQ(cancelada.Tomador.Endereco.CodigoMunicipio, "4200540");
  EXPECT_EQ(cancelada.Tomador.Endereco.UF, "SC");
  EXPECT_EQ(cancelada.IdentificacaoRps.Numero, "77");
  EXPECT_EQ(cancelada.InfID.ID, "77B");

  TNFSe outra;
  ASSERT_TRUE(LerAgili(outra, proAgili,
                       NfseAgili("90.00", "<SituacaoNfse><Codigo>4</Codigo></SituacaoNfse>", "", "<Uf>PR</Uf>")));
  EXPECT_EQ(outra.Situacao, "4");
  EXPECT_EQ(outra.Cancelada, snNao);
  EXPECT_EQ(outra.Competencia, "12/1899");
  EXPECT_EQ(outra.Tomador.Endereco.UF, "PR");

  TNFSe semCodigo;
  EXPECT_THROW(LerAgili(semCodigo, proAgili, NfseAgili("90.00", "<SituacaoNfse><Codigo></Codigo></SituacaoNfse>",
                                                       emissao)),
               rtl::EConvertError);
  EXPECT_EQ(semCodigo.Numero, "15");
}

}  // namespace
}  // namespace orvo::nfse_legacy
