// nfse_legacy/leitura/pnfs_nfse_r_infisc_test.cpp — the Infisc NFS-e readers: the version
// chosen by the provider, date and time joined, the code tables, items per "det" with "serv",
// the withholding's place of incidence by version, carrier, instalments and free text.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

bool InfiscLer(TNFSe& nota, TnfseProvedor provedor, const std::string& xml, std::string* versao = nullptr) {
  TNFSeR leitor(nota);
  leitor.Provedor = provedor;
  leitor.Leitor.Arquivo = xml;
  const bool lido = leitor.LerXml();
  if (versao) *versao = leitor.VersaoXML;
  return lido;
}

bool InfiscValido(const std::string& xsd, const std::string& xml) {
  const std::string schema = (testing::SharedDataDir() / "schemas" / "nfse-providers" / "Infisc" / xsd).string();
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

// A version 1.0 note: one service, ISS withheld by the taker.
const std::string kInfiscNota10 =
    "<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>123456789</cNFS-e><natOp>Prestacao de servicos</natOp>"
    "<mod>98</mod><serie>S</serie><nNFS-e>1501</nNFS-e><dEmi>2021-08-09</dEmi><hEmi>07:06</hEmi>"
    "<tpNF>1</tpNF><cMunFG>4314902</cMunFG><tpEmis>N</tpEmis><anulada>S</anulada></Id><emit>"
    "<CNPJ>11222333000181</CNPJ><xNome>Clinica Sul</xNome><xFant>Sul</xFant><IM>4455</IM><end>"
    "<xLgr>Rua Um</xLgr><nro>5</nro><xCpl>sala 3</xCpl><xBairro>Centro</xBairro><cMun>4314902</cMun>"
    "<xMun>Porto Alegre</xMun><UF>RS</UF><CEP>90000000</CEP><fone>5133334444</fone></end></emit><TomS>"
    "<CPF>12345678909</CPF><xNome>Ana Lima</xNome><ender><xLgr>Rua Dois</xLgr><nro>9</nro>"
    "<xBairro>Praia</xBairro><cMun>4305108</cMun><xMun>Caxias do Sul</xMun><UF>RS</UF><CEP>95000000</CEP>"
    "</ender><xEmail>ana@exemplo.com.br</xEmail><IM>778</IM></TomS><det><nItem>1</nItem><serv>"
    "<cServ>0107</cServ><xServ>Suporte</xServ><qTrib>2.00</qTrib><vUnit>50.125</vUnit>"
    "<vServ>100.25</vServ><vDesc>0.25</vDesc><vBCISS>100.00</vBCISS><pISS>5.00</pISS><vISS>5.00</vISS>"
    "<vRetINSS>11.00</vRetINSS><vRetIRF>1.50</vRetIRF><vRetLei10833-COFINS>3.00</vRetLei10833-COFINS>"
    "<vRetLei10833-CSLL>1.00</vRetLei10833-CSLL><vRetLei10833-PIS-PASEP>0.65</vRetLei10833-PIS-PASEP>"
    "</serv></det><total><vServ>100.25</vServ><vDesc>0.25</vDesc><vtLiq>82.60</vtLiq><ISS>"
    "<vBCISS>100.00</vBCISS><vISS>5.00</vISS><vSTISS>12.50</vSTISS></ISS></total><infAdic>x</infAdic>"
    "<Observacoes><xinf>Obs um</xinf></Observacoes></infNFSe></NFS-e>";

// A version 1.1 note: three services (taxation places 0000000, 4106902, 4314902; the second with
// substitution ISS), ISS withheld, carrier, two instalments and two free-text pieces.
const std::string kInfiscNota11 =
    "<NFS-e><infNFSe versao=\"1.1\"><Id><cNFS-e>123456789</cNFS-e><mod>98</mod><serie>S</serie>"
    "<nNFS-e>1501</nNFS-e><dEmi>2021-08-09</dEmi><hEmi>07:06</hEmi><tpNF>1</tpNF>"
    "<refNF>431490211222333000181980000000015011234</refNF><tpEmis>N</tpEmis><cancelada>S</cancelada>"
    "<motCanc>2</motCanc></Id><prest><CNPJ>11222333000181</CNPJ><xNome>Clinica Sul</xNome>"
    "<xFant>Sul</xFant><IM>4455</IM><xEmail>sul@exemplo.com.br</xEmail><end><xLgr>Rua Um</xLgr>"
    "<nro>5</nro><xCpl>sala 3</xCpl><xBairro>Centro</xBairro><cMun>4314902</cMun>"
    "<xMun>Porto Alegre</xMun><UF>RS</UF><CEP>90000000</CEP><cPais>1058</cPais><xPais>Brasil</xPais>"
    "</end><fone>5133334444</fone><IE>0961234567</IE><regimeTrib>3</regimeTrib></prest><TomS>"
    "<CNPJ>99888777000166</CNPJ><xNome>Loja Norte</xNome><ender><xLgr>Rua Dois</xLgr><nro>9</nro>"
    "<xBairro>Praia</xBairro><cMun>4305108</cMun><xMun>Caxias do Sul</xMun><UF>RS</UF><CEP>95000000</CEP>"
    "<cPais>1058</cPais><xPais>Brasil</xPais></ender><xEmail>norte@exemplo.com.br</xEmail><IE>123</IE>"
    "<IM>778</IM><fone>5499998888</fone></TomS><transportadora><xNomeTrans>Leva Tudo</xNomeTrans>"
    "<xCpfCnpjTrans>55444333000122</xCpfCnpjTrans><xInscEstTrans>777</xInscEstTrans>"
    "<xPlacaTrans>ABC1234</xPlacaTrans><xEndTrans>Rua Tres</xEndTrans><cMunTrans>4314902</cMunTrans>"
    "<xMunTrans>Porto Alegre</xMunTrans><xUfTrans>RS</xUfTrans><cPaisTrans>1058</cPaisTrans>"
    "<xPaisTrans>Brasil</xPaisTrans><vTipoFreteTrans>1</vTipoFreteTrans></transportadora><det>"
    "<nItem>1</nItem><serv><cServ>0107</cServ><cLCServ>0107</cLCServ><xServ>Suporte</xServ>"
    "<localTributacao>0000000</localTributacao><uTrib>UN</uTrib><qTrib>1.00</qTrib><vUnit>100.00</vUnit>"
    "<vServ>100.00</vServ><vBCISS>100.00</vBCISS><pISS>5.00</pISS><vISS>5.00</vISS><vRetIR>1.50</vRetIR>"
    "</serv></det><det><nItem>2</nItem><serv><cServ>1401</cServ><cLCServ>0107</cLCServ>"
    "<xServ>Conserto</xServ><localTributacao>4106902</localTributacao><uTrib>UN</uTrib>"
    "<qTrib>1.00</qTrib><vUnit>100.00</vUnit><vServ>100.00</vServ><vBCISS>100.00</vBCISS>"
    "<pISS>5.00</pISS><vISS>5.00</vISS><vRetIR>1.50</vRetIR></serv><ISSST><vBCST>100.00</vBCST>"
    "<pISSST>2.00</pISSST><vISSST>2.00</vISSST></ISSST></det><det><nItem>3</nItem><serv>"
    "<cServ>1701</cServ><cLCServ>0107</cLCServ><xServ>Consultoria</xServ>"
    "<localTributacao>4314902</localTributacao><uTrib>UN</uTrib><qTrib>1.00</qTrib><vUnit>100.00</vUnit>"
    "<vServ>100.00</vServ><vBCISS>100.00</vBCISS><pISS>5.00</pISS><vISS>5.00</vISS><vRetIR>1.50</vRetIR>"
    "</serv></det><total><vServ>300.00</vServ><vDesc>1.00</vDesc><vtNF>300.00</vtNF><vtLiq>270.00</vtLiq>"
    "<Ret><vRetIR>4.50</vRetIR><vRetPISPASEP>1.95</vRetPISPASEP><vRetCOFINS>9.00</vRetCOFINS>"
    "<vRetCSLL>3.00</vRetCSLL><vRetINSS>33.00</vRetINSS></Ret><ISS><vBCISS>300.00</vBCISS>"
    "<vISS>15.00</vISS><vSTISS>15.00</vSTISS></ISS></total><faturas><fat><nItem>1</nItem><nFat>1</nFat>"
    "<dVenc>2021-09-09</dVenc><vFat>150.00</vFat></fat><fat><nItem>2</nItem><nFat>2</nFat>"
    "<dVenc>2021-10-09</dVenc><vFat>150.00</vFat></fat></faturas><infAdicLT>4314902</infAdicLT>"
    "<infAdic>x</infAdic><infAdic>y</infAdic></infNFSe></NFS-e>";

// The text with its first `de` replaced by `para`.
std::string InfiscTroca(std::string texto, const std::string& de, const std::string& para) {
  const size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

TEST(LeitorInfisc, Version10ReadsTheNote) {
  ASSERT_TRUE(InfiscValido("NFSe-Infisc-v1.xsd", kInfiscNota10));
  TNFSe nota;
  std::string versao;
  ASSERT_TRUE(InfiscLer(nota, proInfisc, kInfiscNota10, &versao));
  EXPECT_EQ(versao, "1");
  EXPECT_EQ(nota.CodigoVerificacao, "123456789");
  EXPECT_EQ(nota.InfID.ID, "123456789");
  EXPECT_EQ(nota.SeriePrestacao, "S");
  EXPECT_EQ(nota.Numero, "1501");
  EXPECT_EQ(nota.Competencia, "2021-08-09");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2021, 8, 9, 7, 6, 0, 0));
  EXPECT_EQ(nota.Servico.CodigoMunicipio, "4314902");
  EXPECT_EQ(nota.Status, srCancelado);
  EXPECT_EQ(nota.Cancelada, snNao);

  EXPECT_EQ(nota.Prestador.Cnpj, "11222333000181");
  const TDadosPrestador& p = nota.PrestadorServico;
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(p.RazaoSocial, "Clinica Sul");
  EXPECT_EQ(p.NomeFantasia, "Sul");
  EXPECT_EQ(p.Endereco.Endereco, "Rua Um");
  EXPECT_EQ(p.Endereco.Complemento, "sala 3");
  EXPECT_EQ(p.Endereco.CodigoMunicipio, "4314902");
  EXPECT_EQ(p.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(4314902));
  EXPECT_FALSE(p.Endereco.xMunicipio.empty());
  EXPECT_EQ(p.Endereco.CEP, "90000000");
  EXPECT_EQ(p.Contato.Telefone, "5133334444");
  const TDadosTomador& t = nota.Tomador;
  EXPECT_EQ(t.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(t.RazaoSocial, "Ana Lima");
  EXPECT_EQ(t.IdentificacaoTomador.InscricaoMunicipal, "778");
  EXPECT_EQ(t.Endereco.CodigoMunicipio, "4305108");

  ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
  const TItemServicoCollectionItem& item = *nota.Servico.ItemServico[0];
  EXPECT_EQ(item.Codigo, "0107");
  EXPECT_TRUE(item.CodServ.empty());
  EXPECT_EQ(item.Descricao, "Suporte");
  EXPECT_EQ(item.Discriminacao, "0107 - Suporte");
  EXPECT_EQ(item.Quantidade, Currency(2));
  EXPECT_EQ(item.ValorUnitario, Currency(50.125));
  EXPECT_EQ(item.ValorServicos, Currency(100.25));
  EXPECT_EQ(item.ValorTotal, Currency(0));
  EXPECT_EQ(item.DescontoIncondicionado, Currency(0.25));
  EXPECT_DOUBLE_EQ(item.Aliquota, 5);
  EXPECT_EQ(item.ValorIr, Currency(1.50));
  EXPECT_EQ(item.ValorPis, Currency(0.65));
  EXPECT_EQ(item.ValorCofins, Currency(3.00));
  EXPECT_EQ(item.ValorCsll, Currency(1.00));
  EXPECT_EQ(item.ValorInss, Currency(11.00));
  EXPECT_TRUE(nota.Servico.ItemListaServico.empty());

  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(100.25));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(82.60));
  EXPECT_EQ(v.BaseCalculo, Currency(100.00));
  EXPECT_EQ(v.ValorIss, Currency(5.00));
  // Withheld: the taker's municipality is where the tax is due.
  EXPECT_EQ(v.ValorIssRetido, Currency(12.50));
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(nota.Servico.MunicipioIncidencia, 4305108);
  EXPECT_EQ(nota.OutrasInformacoes, "Obs um");
  // The taker's e-mail beside the address, where the published layout puts it.
  EXPECT_EQ(nota.Tomador.Contato.Email, "ana@exemplo.com.br");
  TNFSe dentro;
  ASSERT_TRUE(InfiscLer(dentro, proInfisc,
                        InfiscTroca(InfiscTroca(kInfiscNota10, "<xEmail>ana@exemplo.com.br</xEmail>", ""),
                                    "<CEP>95000000</CEP>", "<CEP>95000000</CEP><xEmail>b@exemplo.com.br</xEmail>")));
  EXPECT_EQ(dentro.Tomador.Contato.Email, "b@exemplo.com.br");

  // Not withheld: the flag stays and the incidence is the place of the fact.
  TNFSe semRetencao;
  ASSERT_TRUE(InfiscLer(semRetencao, proInfisc, InfiscTroca(kInfiscNota10, "<vSTISS>12.50</vSTISS>", "<vSTISS>0</vSTISS>")));
  EXPECT_EQ(semRetencao.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(semRetencao.Servico.MunicipioIncidencia, 4314902);
}

// The service block the DANFSe prints: the items' descriptions as the note's description and
// their one ISS rate as the note's (the total ISS over its base where the taxed items differ), in
// both versions; a description or rate of the note's own is kept.
TEST(LeitorInfisc, TheNoteTakesTheDescriptionAndRateOfItsItems) {
  const struct {
    const char* caso;
    TnfseProvedor provedor;
    std::string xml;
    const char* descricao;
    double aliquota;
  } casos[] = {
      {"1.0, one item", proInfisc, kInfiscNota10, "Suporte", 5},
      {"1.1, three items of one rate", proInfiscv11, kInfiscNota11, "Suporte;Conserto;Consultoria", 5},
      {"1.1, rates that differ", proInfiscv11,
       InfiscTroca(InfiscTroca(kInfiscNota11, "<pISS>5.00</pISS><vISS>5.00</vISS><vRetIR>1.50</vRetIR></serv></det><total>",
                               "<pISS>2.00</pISS><vISS>2.00</vISS><vRetIR>1.50</vRetIR></serv></det><total>"),
                   "<vISS>15.00</vISS>", "<vISS>12.00</vISS>"),
       "Suporte;Conserto;Consultoria", 4},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe nota;
    ASSERT_TRUE(InfiscLer(nota, c.provedor, c.xml));
    EXPECT_EQ(nota.Servico.Discriminacao, c.descricao);
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.Aliquota, c.aliquota);
  }
  TNFSe propria;
  propria.Servico.Discriminacao = "Do chamador";
  propria.Servico.Valores.Aliquota = 3;
  ASSERT_TRUE(InfiscLer(propria, proInfisc, kInfiscNota10));
  EXPECT_EQ(propria.Servico.Discriminacao, "Do chamador");
  EXPECT_DOUBLE_EQ(propria.Servico.Valores.Aliquota, 3);
}

// Version 1.0 reads the municipality codes as the numbers they are: the place where the note was
// issued is its place of incidence (the taker's when the ISS is withheld); a code that is no
// number stops the reading naming its tag, never a municipality 0 in its place.
TEST(LeitorInfisc, Version10MunicipalityCodesAreNumbers) {
  TNFSe sem;
  ASSERT_TRUE(InfiscLer(sem, proInfisc, InfiscTroca(InfiscTroca(kInfiscNota10, "<vSTISS>12.50</vSTISS>", ""),
                                                       "<cMunFG>4314902</cMunFG>", "<cMunFG>4305108</cMunFG>")));
  EXPECT_EQ(sem.Servico.MunicipioIncidencia, 4305108);
  TNFSe vazio;
  ASSERT_TRUE(InfiscLer(vazio, proInfisc, InfiscTroca(InfiscTroca(kInfiscNota10, "<vSTISS>12.50</vSTISS>", ""),
                                                         "<cMunFG>4314902</cMunFG>", "")));
  EXPECT_EQ(vazio.Servico.MunicipioIncidencia, 0);

  const struct {
    const char* de;
    const char* para;
    const char* mensagem;
  } casos[] = {
      {"<cMunFG>4314902</cMunFG>", "<cMunFG>43149O2</cMunFG>",
       "Tag <cMunFG> com conteúdo inválido: '43149O2' não é um número inteiro"},
      {"<cMunFG>4314902</cMunFG>", "<cMunFG>Porto Alegre</cMunFG>",
       "Tag <cMunFG> com conteúdo inválido: 'Porto Alegre' não é um número inteiro"},
      {"<cMun>4305108</cMun>", "<cMun>4305-108</cMun>", "Tag <cMun> com conteúdo inválido: '4305-108' não é um número inteiro"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    EXPECT_EQ(testing::ExceptionMessage([&] { InfiscLer(n, proInfisc, InfiscTroca(kInfiscNota10, c.de, c.para)); }),
              c.mensagem)
        << c.para;
  }
}

TEST(LeitorInfisc, VersionComesFromTheProvider) {
  const std::string texto =
      "<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>77</cNFS-e><nNFS-e>9</nNFS-e><dEmi>2021-08-09</dEmi>"
      "<hEmi>07:06</hEmi><cMunFG>4314902</cMunFG></Id></infNFSe></NFS-e>";
  TNFSe v10;
  std::string versao;
  ASSERT_TRUE(InfiscLer(v10, proInfisc, texto, &versao));
  EXPECT_EQ(versao, "1");
  EXPECT_EQ(v10.Servico.CodigoMunicipio, "4314902");
  TNFSe v11;
  ASSERT_TRUE(InfiscLer(v11, proInfiscv11, texto, &versao));
  EXPECT_EQ(versao, "1.1");
  EXPECT_EQ(v11.Numero, "9");
  EXPECT_TRUE(v11.Servico.CodigoMunicipio.empty());  // "cMunFG" is no tag of 1.1

  // Recognised by "<infNFSe " with its blank alone; without it and without "<NFS-e>", not read.
  TNFSe soInf;
  ASSERT_TRUE(InfiscLer(soInf, proInfisc, "<Notas><infNFSe versao=\"1.00\"><Id><nNFS-e>9</nNFS-e><dEmi>2021-08-09</dEmi>"
                                          "<hEmi>07:06</hEmi></Id></infNFSe></Notas>"));
  EXPECT_EQ(soInf.Numero, "9");
  TNFSe semMarca;
  semMarca.Numero = "antes";
  EXPECT_FALSE(InfiscLer(semMarca, proInfisc, "<Notas><infNFSe><Id><nNFS-e>9</nNFS-e></Id></infNFSe></Notas>"));
  EXPECT_EQ(semMarca.Numero, "antes");
}

// "natOp" is a description: a nature code or one of the table's descriptions gives the nature; a
// description of its own names none and the note keeps its nature (never the table's first code).
TEST(LeitorInfisc, TheOperationsDescriptionGivesANatureOnlyWhenItNamesOne) {
  const struct {
    const char* natOp;
    TnfseNaturezaOperacao esperada;
  } casos[] = {
      {"Prestacao de servicos", no1}, {"", no1},          {"2", no2},
      {"Isenção", no3},               {"3 - Isenção", no3}, {"imune", no4},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.natOp);
    TNFSe nota;
    ASSERT_TRUE(InfiscLer(nota, proInfisc,
                          InfiscTroca(kInfiscNota10, "<natOp>Prestacao de servicos</natOp>",
                                      std::string("<natOp>") + c.natOp + "</natOp>")));
    EXPECT_EQ(nota.NaturezaOperacao, c.esperada);
  }
}

TEST(LeitorInfisc, IssueDateAndTimeJoined) {
  TNFSe nota;
  ASSERT_TRUE(InfiscLer(nota, proInfisc, InfiscTroca(kInfiscNota10, "<hEmi>07:06</hEmi>", "<hEmi>07:06:05</hEmi>")));
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2021, 8, 9, 7, 6, 0, 0));
  EXPECT_EQ(nota.Competencia, "2021-08-09");

  for (const char* errado : {"<hEmi>25:00</hEmi>", "<hEmi>7h06</hEmi>", "", "<hEmi></hEmi>"}) {
    TNFSe n;
    EXPECT_THROW(InfiscLer(n, proInfisc, InfiscTroca(kInfiscNota10, "<hEmi>07:06</hEmi>", errado)), rtl::EConvertError)
        << errado;
    TNFSe n11;
    EXPECT_THROW(InfiscLer(n11, proInfiscv11, InfiscTroca(kInfiscNota11, "<hEmi>07:06</hEmi>", errado)),
                 rtl::EConvertError)
        << errado;
  }
  for (const char* errado : {"<dEmi>2021-13-09</dEmi>", "<dEmi>09/08/2021</dEmi>"}) {
    TNFSe n;
    EXPECT_THROW(InfiscLer(n, proInfisc, InfiscTroca(kInfiscNota10, "<dEmi>2021-08-09</dEmi>", errado)), rtl::EConvertError)
        << errado;
  }
}

TEST(LeitorInfisc, CodeTables) {
  struct Anulada {
    const char* tag;
    TnfseStatusRPS status;
  };
  for (const Anulada& caso : {Anulada{"<anulada>s</anulada>", srCancelado}, Anulada{"<anulada>N</anulada>", srNormal},
                              Anulada{"<anulada>X</anulada>", srNormal}, Anulada{"", srNormal}}) {
    TNFSe nota;
    ASSERT_TRUE(InfiscLer(nota, proInfisc, InfiscTroca(kInfiscNota10, "<anulada>S</anulada>", caso.tag)));
    EXPECT_EQ(nota.Status, caso.status) << caso.tag;
  }

  // Version 1.1: "anulada" and "ambienteEmi" beside the cancellation flag.
  TNFSe anulada;
  anulada.Producao = snSim;
  ASSERT_TRUE(InfiscLer(anulada, proInfiscv11,
                        InfiscTroca(kInfiscNota11, "<cancelada>S</cancelada>",
                                    "<anulada>S</anulada><ambienteEmi>2</ambienteEmi>")));
  EXPECT_EQ(anulada.Status, srCancelado);
  EXPECT_EQ(anulada.Cancelada, snNao);
  EXPECT_EQ(anulada.Producao, snNao);
  TNFSe semAmbiente;
  ASSERT_TRUE(InfiscLer(semAmbiente, proInfiscv11, kInfiscNota11));
  EXPECT_EQ(semAmbiente.Producao, snSim);

  // The normal regime ("3") is no special regime and names no profit: it is read as none, and as
  // not opting for the Simples Nacional, which "1" is; "2" says nothing of the option.
  struct Regime {
    const char* texto;  // "" leaves the element out
    TnfseRegimeEspecialTributacao regime;
    TnfseSimNao optante;  // `antes`: what the note held before
  };
  for (const TnfseSimNao antes : {snSim, snNao}) {
    for (const Regime& caso : {Regime{"1", retSimplesNacional, snSim}, Regime{"2", retMicroempresarioEmpresaPP, antes},
                               Regime{"3", retNenhum, snNao}, Regime{"4", retCooperativa, antes},
                               Regime{"", retCooperativa, antes}}) {
      SCOPED_TRACE(std::string(caso.texto) + (antes == snSim ? " (optante antes)" : " (não optante antes)"));
      TNFSe nota;
      nota.RegimeEspecialTributacao = retCooperativa;
      nota.OptanteSimplesNacional = antes;
      const std::string regime = *caso.texto ? std::string("<regimeTrib>") + caso.texto + "</regimeTrib>" : std::string();
      ASSERT_TRUE(InfiscLer(nota, proInfiscv11, InfiscTroca(kInfiscNota11, "<regimeTrib>3</regimeTrib>", regime)));
      EXPECT_EQ(nota.RegimeEspecialTributacao, caso.regime);
      EXPECT_EQ(nota.OptanteSimplesNacional, caso.optante);
    }
  }
}

TEST(LeitorInfisc, Version11ReadsTheNote) {
  ASSERT_TRUE(InfiscValido("nfse-parobe-v1-1.xsd", kInfiscNota11));
  TNFSe nota;
  nota.OutrasInformacoes = "antes";
  std::string versao;
  ASSERT_TRUE(InfiscLer(nota, proInfiscv11, kInfiscNota11, &versao));
  EXPECT_EQ(versao, "1.1");
  EXPECT_EQ(nota.Numero, "1501");
  EXPECT_EQ(nota.ModeloNFSe, "98");
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.MotivoCancelamento, "2");
  EXPECT_EQ(nota.ChaveNFSe, "431490211222333000181980000000015011234");
  EXPECT_EQ(nota.Servico.CodigoMunicipio, "4314902");

  EXPECT_EQ(nota.Prestador.InscricaoEstadual, "0961234567");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.InscricaoEstadual, "0961234567");
  EXPECT_EQ(nota.PrestadorServico.Contato.Email, "sul@exemplo.com.br");
  EXPECT_EQ(nota.PrestadorServico.Contato.Telefone, "5133334444");
  EXPECT_EQ(nota.PrestadorServico.Endereco.CodigoPais, 1058);
  EXPECT_EQ(nota.PrestadorServico.Endereco.xPais, "Brasil");
  EXPECT_EQ(nota.RegimeEspecialTributacao, retNenhum);
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  EXPECT_EQ(nota.Tomador.IdentificacaoTomador.InscricaoEstadual, "123");
  EXPECT_EQ(nota.Tomador.Contato.Email, "norte@exemplo.com.br");
  EXPECT_EQ(nota.Tomador.Contato.Telefone, "5499998888");
  EXPECT_EQ(nota.Tomador.Endereco.xMunicipio, CodigoIBGEParaCidadeNFSe(4305108));

  // The first service naming a place other than 0 sets the incidence; withholding keeps it.
  EXPECT_EQ(nota.Servico.MunicipioIncidencia, 4106902);
  EXPECT_EQ(nota.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(nota.Servico.Valores.ValorIssRetido, Currency(15.00));

  ASSERT_EQ(nota.Servico.ItemServico.Count(), 3);
  const TItemServicoCollectionItem& primeiro = *nota.Servico.ItemServico[0];
  EXPECT_EQ(primeiro.CodServ, "0107");
  EXPECT_EQ(primeiro.CodLCServ, "0107");
  EXPECT_TRUE(primeiro.Codigo.empty());
  EXPECT_EQ(primeiro.Discriminacao, "0107 - Suporte");
  EXPECT_EQ(primeiro.ValorTotal, Currency(100.00));
  EXPECT_EQ(primeiro.ValorIr, Currency(1.50));
  EXPECT_EQ(primeiro.AlicotaISSST, Currency(0));
  EXPECT_EQ(nota.Servico.ItemServico[1]->AlicotaISSST, Currency(2.00));
  EXPECT_EQ(nota.Servico.ItemServico[1]->ValorISSST, Currency(2.00));
  EXPECT_EQ(nota.Servico.ItemServico[2]->Discriminacao, "1701 - Consultoria");

  const TValores& v = nota.Servico.Valores;
  EXPECT_EQ(v.ValorServicos, Currency(300.00));
  EXPECT_EQ(v.ValorLiquidoNfse, Currency(270.00));
  EXPECT_EQ(v.BaseCalculo, Currency(300.00));
  EXPECT_EQ(v.ValorIr, Currency(4.50));
  EXPECT_EQ(v.ValorPis, Currency(1.95));
  EXPECT_EQ(v.ValorCofins, Currency(9.00));
  EXPECT_EQ(v.ValorCsll, Currency(3.00));
  EXPECT_EQ(v.ValorInss, Currency(33.00));

  const TDadosTransportadora& tr = nota.Transportadora;
  EXPECT_EQ(tr.xNomeTrans, "Leva Tudo");
  EXPECT_EQ(tr.xCpfCnpjTrans, "55444333000122");
  EXPECT_EQ(tr.xPlacaTrans, "ABC1234");
  EXPECT_EQ(tr.cMunTrans, 4314902);
  EXPECT_EQ(tr.xUFTrans, "RS");
  EXPECT_EQ(tr.cPaisTrans, 1058);
  EXPECT_EQ(tr.vTipoFreteTrans, tfTomador);

  ASSERT_EQ(nota.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[1]->Parcela, 2);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[1]->DataVencimento, EncodeDate(2021, 10, 9));
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas[1]->Valor, Currency(150.00));

  EXPECT_EQ(nota.OutrasInformacoes, "xy");
}

TEST(LeitorInfisc, Version11ItemsExpensesAndFreeText) {
  // A "det" without "serv" adds no item, and its substitution ISS goes nowhere.
  std::string texto = InfiscTroca(kInfiscNota11, "<cServ>1401</cServ>", "<cServX>1401</cServX>");
  texto = InfiscTroca(texto, "<serv><cServX>", "<outro><cServX>");
  texto = InfiscTroca(texto, "</serv><ISSST>", "</outro><ISSST>");
  TNFSe nota;
  ASSERT_TRUE(InfiscLer(nota, proInfiscv11, texto));
  ASSERT_EQ(nota.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(nota.Servico.ItemServico[0]->CodServ, "0107");
  EXPECT_EQ(nota.Servico.ItemServico[1]->CodServ, "1701");
  EXPECT_EQ(nota.Servico.ItemServico[1]->AlicotaISSST, Currency(0));
  EXPECT_EQ(nota.Servico.MunicipioIncidencia, 4314902);

  // Decimals as written: three of them stay.
  TNFSe decimais;
  ASSERT_TRUE(InfiscLer(decimais, proInfiscv11, InfiscTroca(kInfiscNota11, "<vServ>100.00</vServ>", "<vServ>10.125</vServ>")));
  EXPECT_EQ(decimais.Servico.ItemServico[0]->ValorTotal, Currency(10.125));
  EXPECT_EQ(decimais.Servico.ItemServico[0]->ValorServicos, Currency(10.125));

  // Expenses, each appended; no free text empties the field.
  const std::string despesas =
      "<despesas><nItemDesp>1</nItemDesp><xDesp>Frete</xDesp><dDesp>2021-08-08</dDesp><vDesp>12.00</vDesp></despesas>"
      "<despesas><nItemDesp>2</nItemDesp><xDesp>Taxa</xDesp><dDesp>2021-08-07</dDesp><vDesp>3.00</vDesp></despesas>";
  std::string comDespesas = InfiscTroca(kInfiscNota11, "<total>", despesas + "<total>");
  comDespesas = InfiscTroca(comDespesas, "<vtLiq>270.00</vtLiq>", "<vtLiq>270.00</vtLiq><vtDespesas>15.00</vtDespesas>");
  comDespesas = InfiscTroca(comDespesas, "<infAdic>x</infAdic><infAdic>y</infAdic>", "");
  TNFSe comGastos;
  comGastos.OutrasInformacoes = "antes";
  ASSERT_TRUE(InfiscLer(comGastos, proInfiscv11, comDespesas));
  ASSERT_EQ(comGastos.Despesa.Count(), 2);
  EXPECT_EQ(comGastos.Despesa[0]->xDesp, "Frete");
  EXPECT_EQ(comGastos.Despesa[0]->dDesp, EncodeDate(2021, 8, 8));
  EXPECT_EQ(comGastos.Despesa[1]->vDesp, Currency(3.00));
  EXPECT_EQ(comGastos.Servico.Valores.ValorDespesasNaoTributaveis, Currency(15.00));
  EXPECT_TRUE(comGastos.OutrasInformacoes.empty());

  // The form the RPS is written in: one group holding each expense.
  const std::string agrupadas =
      "<despesas><despesa><nItemDesp>1</nItemDesp><xDesp>Frete</xDesp><dDesp>2021-08-08</dDesp>"
      "<vDesp>12.00</vDesp></despesa><despesa><nItemDesp>2</nItemDesp><xDesp>Taxa</xDesp>"
      "<dDesp>2021-08-07</dDesp><vDesp>3.00</vDesp></despesa></despesas>";
  TNFSe emUmGrupo;
  ASSERT_TRUE(InfiscLer(emUmGrupo, proInfiscv11, InfiscTroca(kInfiscNota11, "<total>", agrupadas + "<total>")));
  ASSERT_EQ(emUmGrupo.Despesa.Count(), 2);
  EXPECT_EQ(emUmGrupo.Despesa[0]->xDesp, "Frete");
  EXPECT_EQ(emUmGrupo.Despesa[1]->xDesp, "Taxa");
  EXPECT_EQ(emUmGrupo.Despesa[1]->dDesp, EncodeDate(2021, 8, 7));
  EXPECT_EQ(emUmGrupo.Despesa[1]->vDesp, Currency(3.00));
}

TEST(LeitorInfisc, Version11OptionalCodesAndBadNumbers) {
  // The layout leaves the place of taxation and the carrier's codes optional: a note without
  // them reads, with 0 where they would be.
  std::string texto = kInfiscNota11;
  for (const char* tag : {"<localTributacao>0000000</localTributacao>", "<localTributacao>4106902</localTributacao>",
                          "<localTributacao>4314902</localTributacao>", "<cMunTrans>4314902</cMunTrans>",
                          "<cPaisTrans>1058</cPaisTrans>", "<vTipoFreteTrans>1</vTipoFreteTrans>"}) {
    texto = InfiscTroca(texto, tag, "");
  }
  ASSERT_TRUE(InfiscValido("nfse-parobe-v1-1.xsd", texto));
  TNFSe nota;
  ASSERT_TRUE(InfiscLer(nota, proInfiscv11, texto));
  EXPECT_EQ(nota.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(nota.Servico.MunicipioIncidencia, 0);
  EXPECT_EQ(nota.Transportadora.cMunTrans, 0);
  EXPECT_EQ(nota.Transportadora.vTipoFreteTrans, tfPrestador);

  // A code that is there but is no number, or a freight payer outside the list, does not read.
  for (const auto& [de, para] : {std::pair{"<localTributacao>0000000</localTributacao>", "<localTributacao>x</localTributacao>"},
                                 std::pair{"<cMunTrans>4314902</cMunTrans>", "<cMunTrans>43A</cMunTrans>"},
                                 std::pair{"<vTipoFreteTrans>1</vTipoFreteTrans>", "<vTipoFreteTrans>7</vTipoFreteTrans>"},
                                 std::pair{"<nFat>2</nFat>", "<nFat></nFat>"}}) {
    TNFSe n;
    EXPECT_THROW(InfiscLer(n, proInfiscv11, InfiscTroca(kInfiscNota11, de, para)), rtl::EConvertError) << para;
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
