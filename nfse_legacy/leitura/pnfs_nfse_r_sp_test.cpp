// nfse_legacy/leitura/pnfs_nfse_r_sp_test.cpp — the SP layout readers (São Paulo and Blumenau):
// RPS and NFS-e texts checked against São Paulo's schemas first, the rate scale by provider, the
// withholding and status codes, the keys and the computed net value.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasSP() { return testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSSaoPaulo"; }

std::string ErrosEsquemaSP(const std::string& xml, const char* esquema) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, EsquemasSP() / esquema);
}

std::string ErrosEsquemaBlumenau(const std::string& xml, const char* esquema) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, testing::SharedDataDir() / "schemas" / "nfse-providers" / "_other" / "BLUMENAU_SC" /
                                       esquema);
}

constexpr const char* kAssinaturaSP =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
    "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"\"><Transforms><Transform "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms><DigestMethod "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AA==</DigestValue></Reference>"
    "</SignedInfo><SignatureValue>AA==</SignatureValue><KeyInfo><X509Data><X509Certificate>AA==</X509Certificate>"
    "</X509Data></KeyInfo></Signature>";

// A batch of one RPS; `rps` is the whole "RPS" element or what stands in its place.
std::string LoteSP(const std::string& rps) {
  return "<PedidoEnvioLoteRPS xmlns=\"http://www.prefeitura.sp.gov.br/nfe\"><Cabecalho xmlns=\"\" Versao=\"1\">"
         "<CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente><dtInicio>2022-08-01</dtInicio>"
         "<dtFim>2022-08-01</dtFim><QtdRPS>1</QtdRPS><ValorTotalServicos>800.00</ValorTotalServicos></Cabecalho>" +
         rps + kAssinaturaSP + "</PedidoEnvioLoteRPS>";
}

std::string RpsSP(const std::string& status, const std::string& issRetido, const std::string& tomador) {
  return "<RPS xmlns=\"\"><Assinatura>AA==</Assinatura><ChaveRPS><InscricaoPrestador>39616924</InscricaoPrestador>"
         "<SerieRPS>Z</SerieRPS><NumeroRPS>000777</NumeroRPS></ChaveRPS><TipoRPS>RPS</TipoRPS>"
         "<DataEmissao>2022-08-01</DataEmissao><StatusRPS>" + status +
         "</StatusRPS><TributacaoRPS>F</TributacaoRPS><ValorServicos>800.00</ValorServicos>"
         "<ValorDeducoes>0</ValorDeducoes><ValorPIS>5.20</ValorPIS><CodigoServico>2658</CodigoServico>"
         "<AliquotaServicos>0.02</AliquotaServicos><ISSRetido>" + issRetido + "</ISSRetido>" + tomador +
         "<RazaoSocialTomador>Cliente SA</RazaoSocialTomador><EnderecoTomador><Logradouro>Rua A</Logradouro>"
         "<NumeroEndereco>10</NumeroEndereco><Cidade>3550308</Cidade><UF>SP</UF><CEP>01001000</CEP>"
         "</EnderecoTomador><EmailTomador>c@x.com</EmailTomador><Discriminacao>Suporte</Discriminacao></RPS>";
}

const std::string kTomadorCnpjSP = "<CPFCNPJTomador><CNPJ>99888777000166</CNPJ></CPFCNPJTomador>";

bool LerSP(TNFSe& nota, TnfseProvedor provedor, const std::string& xml) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  return leitor.LerXml();
}

TEST(TNFSeRSP, RpsReadsTheFlatElements) {
  const std::string xml = LoteSP(RpsSP("C", "true", kTomadorCnpjSP));
  ASSERT_EQ(ErrosEsquemaSP(xml, "PedidoEnvioLoteRPS_v01.xsd"), "");
  TNFSe sp;
  ASSERT_TRUE(LerSP(sp, proSP, xml));
  EXPECT_EQ(sp.DataEmissaoRps, rtl::EncodeDate(2022, 8, 1));
  EXPECT_EQ(sp.Status, srCancelado);
  EXPECT_EQ(sp.TipoTributacaoRPS, ttTribforaMun);
  EXPECT_DOUBLE_EQ(sp.Servico.Valores.Aliquota, 2.0);
  EXPECT_EQ(sp.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(sp.Servico.Valores.ValorServicos, 800.0);
  EXPECT_EQ(sp.Servico.Valores.ValorPis, 5.2);
  EXPECT_EQ(sp.Servico.CodigoTributacaoMunicipio, "2658");
  EXPECT_EQ(sp.Servico.Discriminacao, "Suporte");
  EXPECT_EQ(sp.OutrasInformacoes, "Suporte");
  EXPECT_EQ(sp.Tomador.RazaoSocial, "Cliente SA");
  EXPECT_EQ(sp.Tomador.Contato.Email, "c@x.com");
  EXPECT_EQ(sp.Tomador.Endereco.Endereco, "Rua A");
  EXPECT_EQ(sp.Tomador.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(sp.Tomador.Endereco.xMunicipio, "");  // the RPS looks up no city name
  EXPECT_EQ(sp.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  EXPECT_EQ(sp.Prestador.InscricaoMunicipal, "39616924");
  EXPECT_EQ(sp.IdentificacaoRps.Numero, "000777");
  EXPECT_EQ(sp.IdentificacaoRps.Serie, "Z");
  EXPECT_EQ(sp.InfID.ID, "000777");

  // Blumenau's batch: the same layout under its own namespace and a nine-character registration.
  std::string xmlBlu = xml;
  xmlBlu.replace(xmlBlu.find("http://www.prefeitura.sp.gov.br/nfe"), 35, "http://nfse.blumenau.sc.gov.br");
  xmlBlu.replace(xmlBlu.find("39616924"), 8, "039616924");
  // Its schema's e-mail pattern carries literal "^" and "$", which no address matches: the
  // optional e-mail is left out.
  const std::string email = "<EmailTomador>c@x.com</EmailTomador>";
  xmlBlu.erase(xmlBlu.find(email), email.size());
  ASSERT_EQ(ErrosEsquemaBlumenau(xmlBlu, "PedidoEnvioLoteRPS_v01.xsd"), "");
  TNFSe blu;
  ASSERT_TRUE(LerSP(blu, proNotaBlu, xmlBlu));
  EXPECT_DOUBLE_EQ(blu.Servico.Valores.Aliquota, 0.02);
  EXPECT_EQ(blu.Prestador.InscricaoMunicipal, "039616924");
  EXPECT_EQ(blu.Servico.Valores.IssRetido, stRetencao);
}

TEST(TNFSeRSP, RpsCodes) {
  struct Caso {
    const char* status;
    const char* issRetido;
    TnfseStatusRPS esperadoStatus;
    TnfseSituacaoTributaria esperadoIss;
  } casos[] = {
      {"c", "TRUE", srCancelado, stRetencao},
      {"N", "S", srNormal, stNormal},
      {"N", "false", srNormal, stNormal},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.status) + " " + caso.issRetido);
    TNFSe nota;
    ASSERT_TRUE(LerSP(nota, proSP, LoteSP(RpsSP(caso.status, caso.issRetido, kTomadorCnpjSP))));
    EXPECT_EQ(nota.Status, caso.esperadoStatus);
    EXPECT_EQ(nota.Servico.Valores.IssRetido, caso.esperadoIss);
  }
  // Both documents in the taker's group: the CNPJ is taken; only a CPF: the CPF.
  TNFSe ambos, cpf;
  LerSP(ambos, proSP,
        LoteSP(RpsSP("N", "false", "<CPFCNPJTomador><CPF>12345678909</CPF><CNPJ>99888777000166</CNPJ></CPFCNPJTomador>")));
  EXPECT_EQ(ambos.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  LerSP(cpf, proSP, LoteSP(RpsSP("N", "false", "<CPFCNPJTomador><CPF>12345678909</CPF></CPFCNPJTomador>")));
  EXPECT_EQ(cpf.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
}

TEST(TNFSeRSP, RpsWithoutItsGroupStillReadsTheKeyAndTheTaker) {
  TNFSe nota;
  ASSERT_TRUE(LerSP(nota, proSP,
                    "<PedidoEnvioRPS><RPSX><ChaveRPS><InscricaoPrestador>5</InscricaoPrestador><SerieRPS>A</SerieRPS>"
                    "<NumeroRPS>12</NumeroRPS></ChaveRPS>" + kTomadorCnpjSP + "</RPSX></PedidoEnvioRPS>"));
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(nota.InfID.ID, "12");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  EXPECT_EQ(nota.Servico.Valores.ValorServicos, 0.0);
}

std::string ConsultaSP(const std::string& issRetido, const std::string& extra = "") {
  return "<RetornoConsulta xmlns=\"http://www.prefeitura.sp.gov.br/nfe\"><Cabecalho xmlns=\"\" Versao=\"1\">"
         "<Sucesso>true</Sucesso></Cabecalho><NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>39616924"
         "</InscricaoPrestador><NumeroNFe>15</NumeroNFe><CodigoVerificacao>ABCD1234</CodigoVerificacao></ChaveNFe>"
         "<DataEmissaoNFe>2022-08-02T10:11:12</DataEmissaoNFe><ChaveRPS><InscricaoPrestador>39616924"
         "</InscricaoPrestador><SerieRPS>Z</SerieRPS><NumeroRPS>000777</NumeroRPS></ChaveRPS><TipoRPS>RPS</TipoRPS>"
         "<DataEmissaoRPS>2022-08-01</DataEmissaoRPS><CPFCNPJPrestador><CNPJ>11222333000181</CNPJ>"
         "</CPFCNPJPrestador><RazaoSocialPrestador>Prestadora</RazaoSocialPrestador><EnderecoPrestador>"
         "<TipoLogradouro>R</TipoLogradouro><Logradouro>Rua B</Logradouro><NumeroEndereco>1</NumeroEndereco>"
         "<Cidade>3550308</Cidade><UF>SP</UF></EnderecoPrestador><StatusNFe>N</StatusNFe>"
         "<TributacaoNFe>T</TributacaoNFe><OpcaoSimples>0</OpcaoSimples><ValorServicos>800.00</ValorServicos>"
         "<ValorPIS>5.20</ValorPIS><ValorCOFINS>24.00</ValorCOFINS><CodigoServico>2658</CodigoServico>"
         "<AliquotaServicos>0.02</AliquotaServicos><ValorISS>16.00</ValorISS><ValorCredito>0</ValorCredito>"
         "<ISSRetido>" + issRetido + "</ISSRetido>" + extra +
         "<RazaoSocialTomador>Cliente SA</RazaoSocialTomador><EnderecoTomador><Logradouro>Rua A</Logradouro>"
         "<ComplementoEndereco>Sala 2</ComplementoEndereco><Cidade>3550308</Cidade></EnderecoTomador>"
         "<Discriminacao>Suporte</Discriminacao></NFe></RetornoConsulta>";
}

// The schema's city is a whole number (tpCidade): a name or any other text stops the reading
// naming it, in the RPS's taker and in both addresses of the NFS-e.
TEST(TNFSeRSP, ACityThatIsNoNumberIsRefused) {
  const struct {
    std::string xml;
    std::string de;
    const char* erro;
  } casos[] = {
      {LoteSP(RpsSP("N", "false", kTomadorCnpjSP)), "<Cidade>3550308</Cidade><UF>SP</UF><CEP>",
       "Campo <EnderecoTomador/Cidade> com conteúdo inválido: \"Sao Paulo\""},
      {ConsultaSP("false"), "<Cidade>3550308</Cidade><UF>SP</UF></EnderecoPrestador>",
       "Campo <EnderecoPrestador/Cidade> com conteúdo inválido: \"Sao Paulo\""},
      {ConsultaSP("false"), "<Cidade>3550308</Cidade></EnderecoTomador>",
       "Campo <EnderecoTomador/Cidade> com conteúdo inválido: \"Sao Paulo\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.de);
    std::string xml = c.xml;
    const size_t p = xml.find(c.de);
    ASSERT_NE(p, std::string::npos);
    xml.replace(p + 8, 7, "Sao Paulo");
    TNFSe nota;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerSP(nota, proSP, xml); }), c.erro);
  }
}

TEST(TNFSeRSP, NfseReadsKeysValuesAndAddresses) {
  const std::string xml = ConsultaSP("false", kTomadorCnpjSP);
  ASSERT_EQ(ErrosEsquemaSP(xml, "RetornoConsulta_v01.xsd"), "");
  TNFSe nota;
  ASSERT_TRUE(LerSP(nota, proSP, xml));
  EXPECT_EQ(nota.Numero, "15");
  EXPECT_EQ(nota.CodigoVerificacao, "ABCD1234");
  EXPECT_EQ(nota.DataEmissao, rtl::EncodeDateTime(2022, 8, 2, 10, 11, 12, 0));
  EXPECT_EQ(nota.DataEmissaoRps, rtl::EncodeDate(2022, 8, 1));
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.OptanteSimplesNacional, snNao);
  EXPECT_EQ(nota.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(nota.Servico.Valores.ValorLiquidoNfse, 770.8);
  EXPECT_EQ(nota.ValoresNfse.ValorLiquidoNfse, 800.0);
  EXPECT_EQ(nota.ValoresNfse.BaseCalculo, 800.0);
  EXPECT_DOUBLE_EQ(nota.ValoresNfse.Aliquota, 2.0);
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.Aliquota, 2.0);
  EXPECT_EQ(nota.ValoresNfse.ValorIss, 16.0);
  EXPECT_EQ(nota.InfID.ID, "000777Z");
  EXPECT_EQ(nota.IdentificacaoRps.Serie, "Z");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "39616924");
  EXPECT_EQ(nota.PrestadorServico.Endereco.TipoLogradouro, "R");
  EXPECT_EQ(nota.PrestadorServico.Endereco.xMunicipio, "Sao Paulo/SP");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  EXPECT_EQ(nota.Tomador.Endereco.Complemento, "Sala 2");
  EXPECT_EQ(nota.Tomador.RazaoSocial, "Cliente SA");

  TNFSe blu;
  ASSERT_TRUE(LerSP(blu, proNotaBlu, xml));
  EXPECT_DOUBLE_EQ(blu.ValoresNfse.Aliquota, 0.02);
  EXPECT_DOUBLE_EQ(blu.Servico.Valores.Aliquota, 0.02);

  TNFSe retido;
  ASSERT_TRUE(LerSP(retido, proSP, ConsultaSP("S")));
  EXPECT_EQ(retido.Servico.Valores.IssRetido, stRetencao);
}

TEST(TNFSeRSP, NfseWithoutItsGroupIsRefusedUntouched) {
  TNFSe nota;
  nota.Numero = "antes";
  TNFSeR leitor(nota);
  leitor.Provedor = proSP;
  leitor.Leitor.Arquivo = "<Notas><Outra>1</Outra></Notas>";
  EXPECT_FALSE(leitor.LerXml());
  EXPECT_EQ(nota.Numero, "antes");
  EXPECT_EQ(nota.dhRecebimento, 0);
}

}  // namespace
}  // namespace orvo::nfse_legacy
