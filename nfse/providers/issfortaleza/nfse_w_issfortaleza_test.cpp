// The ISSFortaleza RPS writer and reader: the RPS of a note with every Fortaleza group (element by
// element, "ns4:" on each but the referenced-key group), the groups each rule writes or leaves out,
// the occurrence limits as alerts, the round trip of the written RPS, and what the reader takes
// from an NFS-e and refuses in a code.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/issfortaleza/nfse_provider_issfortaleza.h"
#include "nfse/providers/issfortaleza/nfse_w_issfortaleza_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {

class RpsFortaleza : public ::testing::Test {
 protected:
  RpsFortaleza() {
    nfse.SetProvedor(TnfseProvedor::proISSFortaleza, TVersaoNFSe::ve100);
    PreencherNotaFortaleza(nota);
  }
  TOrvoNFSeProviderISSFortaleza& Provedor() { return dynamic_cast<TOrvoNFSeProviderISSFortaleza&>(*nfse.Provider()); }
  // The RPS of the note; the writer's alerts into *alertas.
  std::string Rps(TNFSe& n, std::string* alertas = nullptr) {
    auto escritor = Provedor().InstanciarGravadorXml(n);
    escritor->GerarXml();
    if (alertas) *alertas = escritor->ListaDeAlertas.Text();
    std::string xml = escritor->Document().Xml();
    while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r')) xml.pop_back();
    return xml;
  }
  // The note read back from a document by the Fortaleza reader.
  TNFSe Ler(const std::string& xml) {
    TNFSe lida;
    auto leitor = Provedor().InstanciarLeitorXml(lida);
    leitor->Arquivo = xml;
    leitor->LerXml();
    return lida;
  }
  static bool Tem(const std::string& xml, const std::string& tag) {
    return std::regex_search(xml, std::regex("<(ns4:)?" + tag + "[ />]"));
  }
  static int Quantos(const std::string& xml, const std::string& tag) {
    const std::regex re("<ns4:" + tag + ">");
    return static_cast<int>(std::distance(std::sregex_iterator(xml.begin(), xml.end(), re), std::sregex_iterator()));
  }

  TOrvoNFSeX nfse;
  TNFSe nota;
};

// Every element under "ns4:" but the referenced-key group, in the layout's order: the NBS code
// closing the service, the site's address inside the construction group, the event right after
// it, the export, and the tax reform last; the recipient's state "CE" is no number and is left
// out, the event's is written.
TEST_F(RpsFortaleza, ANoteWithEveryGroupGivesTheGoldenRps) {
  std::string alertas;
  EXPECT_EQ(
      Rps(nota, &alertas),
      "<ns4:Rps xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\"><ns4:InfRps Id=\"Rps_7A\">"
      "<ns4:IdentificacaoRps><ns4:Numero>7</ns4:Numero><ns4:Serie>A</ns4:Serie><ns4:Tipo>1</ns4:Tipo>"
      "</ns4:IdentificacaoRps><ns4:DataEmissao>2026-12-14T10:30:00</ns4:DataEmissao>"
      "<ns4:NaturezaOperacao>1</ns4:NaturezaOperacao><ns4:OptanteSimplesNacional>2</ns4:OptanteSimplesNacional>"
      "<ns4:IncentivadorCultural>2</ns4:IncentivadorCultural><ns4:Status>1</ns4:Status>"
      "<ns4:Servico><ns4:Valores><ns4:ValorServicos>1000.00</ns4:ValorServicos><ns4:ValorPis>0.00</ns4:ValorPis>"
      "<ns4:ValorCofins>0.00</ns4:ValorCofins><ns4:ValorInss>0.00</ns4:ValorInss><ns4:ValorIr>0.00</ns4:ValorIr>"
      "<ns4:ValorCsll>0.00</ns4:ValorCsll><ns4:IssRetido>2</ns4:IssRetido><ns4:ValorIss>50.00</ns4:ValorIss>"
      "<ns4:Aliquota>0.0500</ns4:Aliquota></ns4:Valores><ns4:ItemListaServico>01.07</ns4:ItemListaServico>"
      "<ns4:Discriminacao>Obra A &amp; B</ns4:Discriminacao><ns4:CodigoMunicipio>2304400</ns4:CodigoMunicipio>"
      "<ns4:CodigoNbs>115021000</ns4:CodigoNbs></ns4:Servico>"
      "<ns4:Prestador><ns4:Cnpj>11222333000181</ns4:Cnpj><ns4:InscricaoMunicipal>12345</ns4:InscricaoMunicipal>"
      "</ns4:Prestador>"
      "<ns4:ConstrucaoCivil><ns4:CodigoObra>OB1</ns4:CodigoObra><ns4:Art>ART9</ns4:Art><ns4:Endereco>"
      "<ns4:Endereco>Rua da Obra</ns4:Endereco><ns4:Numero>5</ns4:Numero><ns4:Bairro>Meireles</ns4:Bairro>"
      "<ns4:CodigoMunicipio>2304400</ns4:CodigoMunicipio><ns4:Uf>CE</ns4:Uf><ns4:Cep>60160230</ns4:Cep>"
      "</ns4:Endereco></ns4:ConstrucaoCivil>"
      "<ns4:Eventos><ns4:NomeEvento>Feira do Livro</ns4:NomeEvento><ns4:DataInicioEvento>2026-12-20"
      "</ns4:DataInicioEvento><ns4:DataFimEvento>2026-12-22</ns4:DataFimEvento>"
      "<ns4:IdentificacaoEvento>EVT1</ns4:IdentificacaoEvento><ns4:Endereco><ns4:Endereco>Av. Beira Mar"
      "</ns4:Endereco><ns4:Numero>100</ns4:Numero><ns4:Bairro>Iracema</ns4:Bairro>"
      "<ns4:CodigoMunicipio>2304400</ns4:CodigoMunicipio><ns4:Uf>CE</ns4:Uf><ns4:Cep>60060440</ns4:Cep>"
      "</ns4:Endereco></ns4:Eventos>"
      "<ns4:Exportacao><ns4:ModoPrestacao>2</ns4:ModoPrestacao><ns4:VinculoPrestacao>1</ns4:VinculoPrestacao>"
      "<ns4:TipoMoeda>710</ns4:TipoMoeda><ns4:ValorServicoExportacao>180.50</ns4:ValorServicoExportacao>"
      "<ns4:MecanismoComexPrestador>03</ns4:MecanismoComexPrestador>"
      "<ns4:MecanismoComexTomador>04</ns4:MecanismoComexTomador>"
      "<ns4:MovimentacaoTempBens>1</ns4:MovimentacaoTempBens><ns4:NumeroDeclaracao>DI123</ns4:NumeroDeclaracao>"
      "<ns4:Mdic>1</ns4:Mdic></ns4:Exportacao>"
      "<ns4:IbsCbs><ns4:CodigoIndicadorFinalidadeNFSe>0</ns4:CodigoIndicadorFinalidadeNFSe>"
      "<ns4:CodigoIndicadorOperacaoUsoConsumoPessoal>0</ns4:CodigoIndicadorOperacaoUsoConsumoPessoal>"
      "<ns4:CodigoIndicadorOperacao>100301</ns4:CodigoIndicadorOperacao><GrupoNFSeReferenciada>"
      "<ns4:ChaveNFSeReferenciada>22222222222222222222222222222222222222222222222221</ns4:ChaveNFSeReferenciada>"
      "<ns4:ChaveNFSeReferenciada>22222222222222222222222222222222222222222222222222</ns4:ChaveNFSeReferenciada>"
      "<ns4:ChaveNFSeReferenciada>22222222222222222222222222222222222222222222222223</ns4:ChaveNFSeReferenciada>"
      "</GrupoNFSeReferenciada><ns4:IndDest>1</ns4:IndDest>"
      "<ns4:Destinatario><ns4:CpfCnpj><ns4:Cpf>12345678909</ns4:Cpf></ns4:CpfCnpj>"
      "<ns4:Nome>Maria &amp; Filhos</ns4:Nome><ns4:Endereco><ns4:Endereco>Rua B</ns4:Endereco>"
      "<ns4:Numero>20</ns4:Numero><ns4:Bairro>Centro</ns4:Bairro><ns4:CodigoMunicipio>2304400"
      "</ns4:CodigoMunicipio><ns4:Cep>60000000</ns4:Cep></ns4:Endereco><ns4:Contato>"
      "<ns4:Telefone>8532220000</ns4:Telefone><ns4:Email>maria@teste.com.br</ns4:Email></ns4:Contato>"
      "</ns4:Destinatario>"
      "<ns4:Imovel><ns4:InscImobFisc>IMB77</ns4:InscImobFisc><ns4:CodigoCIB>1234567</ns4:CodigoCIB></ns4:Imovel>"
      "<ns4:Valores><ns4:GrupoReeRepRes><ns4:Documentos><ns4:DocumentosFiscaisEletronicos>"
      "<ns4:TipoChaveDFe>2</ns4:TipoChaveDFe><ns4:ChaveDFe>23261211222333000181550010000000011000000019"
      "</ns4:ChaveDFe></ns4:DocumentosFiscaisEletronicos><ns4:Fornecedor><ns4:CpfCnpj>"
      "<ns4:Cnpj>11222333000181</ns4:Cnpj></ns4:CpfCnpj><ns4:Nome>Fornecedor Um</ns4:Nome></ns4:Fornecedor>"
      "<ns4:DataEmissaoDocumento>2026-11-03</ns4:DataEmissaoDocumento>"
      "<ns4:DataCompetenciaDocumento>2026-11-04</ns4:DataCompetenciaDocumento>"
      "<ns4:TipoReeRepRes>01</ns4:TipoReeRepRes><ns4:ValorReeRepRes>120.50</ns4:ValorReeRepRes></ns4:Documentos>"
      "<ns4:Documentos><ns4:DocumentosOutro><ns4:NumeroDocumentoOutro>REC10</ns4:NumeroDocumentoOutro>"
      "<ns4:DescDocumentoOutro>Recibo de despesa</ns4:DescDocumentoOutro></ns4:DocumentosOutro>"
      "<ns4:DataEmissaoDocumento>2026-11-10</ns4:DataEmissaoDocumento>"
      "<ns4:DataCompetenciaDocumento>2026-11-11</ns4:DataCompetenciaDocumento>"
      "<ns4:TipoReeRepRes>99</ns4:TipoReeRepRes><ns4:DescTipoReeRepRes>Outras</ns4:DescTipoReeRepRes>"
      "<ns4:ValorReeRepRes>30.00</ns4:ValorReeRepRes></ns4:Documentos></ns4:GrupoReeRepRes>"
      "<ns4:TributosIbsCbs><ns4:GrupoIbsCbs><ns4:CST>200</ns4:CST><ns4:CodigoClassTrib>200001"
      "</ns4:CodigoClassTrib><ns4:GrupoInfoTributacaoRegular><ns4:CodigoSitTribReg>000</ns4:CodigoSitTribReg>"
      "<ns4:CodigoClassTribReg>000001</ns4:CodigoClassTribReg></ns4:GrupoInfoTributacaoRegular>"
      "<ns4:GrupoDiferimento><ns4:PercentualDiferimentoIbsUf>10.00</ns4:PercentualDiferimentoIbsUf>"
      "<ns4:PercentualDiferimentoIbsMun>20.00</ns4:PercentualDiferimentoIbsMun>"
      "<ns4:PercentualDiferimentoCbs>30.00</ns4:PercentualDiferimentoCbs></ns4:GrupoDiferimento>"
      "</ns4:GrupoIbsCbs></ns4:TributosIbsCbs></ns4:Valores></ns4:IbsCbs></ns4:InfRps></ns4:Rps>");
  EXPECT_EQ(alertas, "");
}

// Which groups each rule writes: the cases change the full note and name the elements that must
// then be there and those that must not.
TEST_F(RpsFortaleza, EachGroupIsWrittenOnlyWhenItsRuleHolds) {
  const auto soCST = [](TNFSe& n) {
    n.IBSCBS = {};
    n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  };
  const struct {
    const char* caso;
    std::function<void(TNFSe&)> mudar;
    std::vector<std::string> presentes, ausentes;
  } casos[] = {
      {"only the tax situation", soCST,
       {"IbsCbs", "CodigoIndicadorFinalidadeNFSe", "CodigoIndicadorOperacaoUsoConsumoPessoal", "IndDest", "Valores",
        "TributosIbsCbs", "GrupoIbsCbs", "CST", "CodigoClassTrib"},
       {"GrupoNFSeReferenciada", "Destinatario", "Imovel", "GrupoReeRepRes", "GrupoInfoTributacaoRegular",
        "GrupoDiferimento", "<ns4:CodigoIndicadorOperacao>"}},
      {"no tax-reform data at all", [](TNFSe& n) { n.IBSCBS = {}; }, {"Exportacao"}, {"IbsCbs"}},
      {"a recipient name alone", [](TNFSe& n) {
         n.IBSCBS = {};
         n.IBSCBS.dest.xNome = "Joana";
       }, {"IbsCbs", "Destinatario", "NaoNif"}, {"Destinatario><ns4:Endereco", "Contato", "Imovel"}},
      {"a property with a street and a postal code", [](TNFSe& n) {
         n.IBSCBS.imovel.cCIB.clear();
         n.IBSCBS.imovel.ender.xLgr = "Rua C";
         n.IBSCBS.imovel.ender.CEP = "60000001";
         n.IBSCBS.imovel.ender.CodigoMunicipio = 2304400;
       }, {"Imovel", "Imovel><ns4:InscImobFisc>IMB77</ns4:InscImobFisc><ns4:Endereco"}, {"CodigoCIB"}},
      {"no currency", [](TNFSe& n) { n.Servico.comExt.tpMoeda = 0; }, {"IbsCbs"}, {"Exportacao"}},
      {"a site street without a work code", [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra.clear(); }, {"Eventos"},
       {"ConstrucaoCivil", "CodigoObra"}},
      {"a work code without a site street", [](TNFSe& n) { n.ConstrucaoCivil.Endereco.Endereco.clear(); },
       {"ConstrucaoCivil><ns4:CodigoObra>OB1</ns4:CodigoObra><ns4:Art>ART9</ns4:Art></ns4:ConstrucaoCivil"}, {}},
      {"an event without a name", [](TNFSe& n) { n.Servico.Evento.xNome.clear(); }, {"Exportacao"},
       {"Eventos", "NomeEvento"}},
      {"no NBS code", [](TNFSe& n) { n.Servico.CodigoNBS.clear(); }, {"Servico"}, {"CodigoNbs"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe n;
    PreencherNotaFortaleza(n);
    c.mudar(n);
    std::string alertas;
    const std::string xml = Rps(n, &alertas);
    for (const std::string& p : c.presentes) EXPECT_TRUE(Tem(xml, p) || xml.find(p) != std::string::npos) << p;
    for (const std::string& a : c.ausentes) EXPECT_FALSE(Tem(xml, a) || xml.find(a) != std::string::npos) << a;
  }
}

// Only the tax situation set: the empty classification is written empty with its alert.
TEST_F(RpsFortaleza, AnEmptyClassificationIsWrittenWithItsAlert) {
  TNFSe n;
  PreencherNotaFortaleza(n);
  n.IBSCBS = {};
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  std::string alertas;
  const std::string xml = Rps(n, &alertas);
  EXPECT_NE(xml.find("<ns4:IbsCbs><ns4:CodigoIndicadorFinalidadeNFSe>0</ns4:CodigoIndicadorFinalidadeNFSe>"
                     "<ns4:CodigoIndicadorOperacaoUsoConsumoPessoal>1</ns4:CodigoIndicadorOperacaoUsoConsumoPessoal>"
                     "<ns4:IndDest>0</ns4:IndDest><ns4:Valores><ns4:TributosIbsCbs><ns4:GrupoIbsCbs>"
                     "<ns4:CST>000</ns4:CST><ns4:CodigoClassTrib></ns4:CodigoClassTrib></ns4:GrupoIbsCbs>"
                     "</ns4:TributosIbsCbs></ns4:Valores></ns4:IbsCbs>"),
            std::string::npos)
      << xml;
  EXPECT_NE(alertas.find("CodigoClassTrib"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
}

// The limits are alerts: every key and every document is still written.
TEST_F(RpsFortaleza, BeyondTheLimitsEveryItemIsWrittenWithTheAlert) {
  const struct {
    const char* caso;
    int quantos;
    bool chaves;
    const char* elemento;
    const char* alerta;
  } casos[] = {
      {"99 keys", 99, true, "ChaveNFSeReferenciada", nullptr},
      {"100 keys", 100, true, "ChaveNFSeReferenciada", "ID:BB02/GrupoNFSeReferenciada(Chave da NFS-e referenciada) - "
                                                      "Número de ocorrências maior que o máximo permitido - Máximo 99"},
      {"1000 documents", 1000, false, "Documentos", nullptr},
      {"1001 documents", 1001, false, "Documentos", "Número de ocorrências maior que o máximo permitido - Máximo 1000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe n;
    PreencherNotaFortaleza(n);
    if (c.chaves) {
      n.IBSCBS.gRefNFSe.Clear();
      for (int k = 0; k < c.quantos; ++k) n.IBSCBS.gRefNFSe.New()->refNFSe = ChaveNFSeFortaleza(k);
    } else {
      n.IBSCBS.valores.gReeRepRes.documentos.Clear();
      for (int k = 0; k < c.quantos; ++k) AdicionarDocumentoFortaleza(n, 1 + k % 28, 2, TtpReeRepRes::trrr02, k);
    }
    std::string alertas;
    const std::string xml = Rps(n, &alertas);
    EXPECT_EQ(Quantos(xml, c.elemento), c.quantos);
    if (c.alerta) {
      EXPECT_NE(alertas.find(c.alerta), std::string::npos) << alertas;
    } else {
      EXPECT_EQ(alertas.find("Máximo"), std::string::npos) << alertas;
    }
  }
}

// The written RPS read back: each document keeps its own dates, type and value; the keys written
// under the types prefix are read; the groups of the recipient, the property, the event and the
// construction site come back.
TEST_F(RpsFortaleza, TheWrittenRpsReadsBackWhole) {
  const TNFSe lida = Ler(Rps(nota));
  const TIBSCBSDPS& i = lida.IBSCBS;
  ASSERT_EQ(i.valores.gReeRepRes.documentos.Count(), 2);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const TdocumentosCollectionItem& a = *nota.IBSCBS.valores.gReeRepRes.documentos.Items(k);
    const TdocumentosCollectionItem& b = *i.valores.gReeRepRes.documentos.Items(k);
    EXPECT_EQ(b.dtEmiDoc, a.dtEmiDoc);
    EXPECT_EQ(b.dtCompDoc, a.dtCompDoc);
    EXPECT_EQ(b.tpReeRepRes, a.tpReeRepRes);
    EXPECT_EQ(b.xTpReeRepRes, a.xTpReeRepRes);
    EXPECT_DOUBLE_EQ(b.vlrReeRepRes, a.vlrReeRepRes);
    EXPECT_EQ(b.dFeNacional.ChaveDFe, a.dFeNacional.ChaveDFe);
    EXPECT_EQ(b.dFeNacional.tipoChaveDFe, a.dFeNacional.tipoChaveDFe);
    EXPECT_EQ(b.docOutro.nDoc, a.docOutro.nDoc);
    EXPECT_EQ(b.fornec.CNPJCPF, a.fornec.CNPJCPF);
    EXPECT_EQ(b.fornec.xNome, a.fornec.xNome);
  }
  ASSERT_EQ(i.gRefNFSe.Count(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(i.gRefNFSe.Items(k)->refNFSe, ChaveNFSeFortaleza(k + 1));
  EXPECT_EQ(i.finNFSe, nota.IBSCBS.finNFSe);
  EXPECT_EQ(i.indDest, nota.IBSCBS.indDest);
  EXPECT_EQ(i.cIndOp, "100301");
  EXPECT_EQ(i.dest.CNPJCPF, "12345678909");
  EXPECT_EQ(i.dest.xNome, "Maria & Filhos");
  EXPECT_EQ(i.dest.ender.endNac.cMun, 2304400);
  EXPECT_EQ(i.dest.ender.endNac.CEP, "60000000");
  EXPECT_EQ(i.dest.fone, "8532220000");
  EXPECT_EQ(i.imovel.cCIB, "1234567");
  EXPECT_EQ(i.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst200);
  EXPECT_EQ(i.valores.trib.gIBSCBS.cClassTrib, "200001");
  EXPECT_EQ(i.valores.trib.gIBSCBS.gTribRegular.CSTReg, TCSTIBSCBS::cst000);
  EXPECT_DOUBLE_EQ(i.valores.trib.gIBSCBS.gDif.pDifCBS, 30);
  EXPECT_EQ(lida.Servico.CodigoNBS, "115021000");
  EXPECT_EQ(lida.Servico.Evento.xNome, "Feira do Livro");
  EXPECT_EQ(lida.Servico.Evento.dtIni, nota.Servico.Evento.dtIni);
  EXPECT_EQ(lida.Servico.Evento.Endereco.CEP, "60060440");
  EXPECT_EQ(lida.ConstrucaoCivil.CodigoObra, "OB1");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Endereco, "Rua da Obra");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.UF, "CE");
}

// An NFS-e is read without its tax-reform data; its NBS code and site address are read.
TEST_F(RpsFortaleza, AnNfseIsReadWithoutItsTaxReformData) {
  const std::string nfseXml =
      "<CompNfse><Nfse><InfNfse><Numero>88</Numero><CodigoVerificacao>CV88</CodigoVerificacao>"
      "<DataEmissao>2026-12-14T10:31:00</DataEmissao><Servico><Valores><ValorServicos>10.00</ValorServicos>"
      "</Valores><ItemListaServico>0107</ItemListaServico><Discriminacao>x</Discriminacao>"
      "<CodigoMunicipio>2304400</CodigoMunicipio><CodigoNbs>115021000</CodigoNbs></Servico>"
      "<PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj></IdentificacaoPrestador>"
      "</PrestadorServico><ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>A</Art><Endereco>"
      "<Endereco>Rua da Obra</Endereco><Cep>60160230</Cep></Endereco></ConstrucaoCivil>"
      "<IbsCbs><CodigoIndicadorFinalidadeNFSe>0</CodigoIndicadorFinalidadeNFSe><IndDest>1</IndDest>"
      "<Destinatario><NaoNif>0</NaoNif><Nome>Joana</Nome></Destinatario></IbsCbs></InfNfse></Nfse></CompNfse>";
  const TNFSe lida = Ler(nfseXml);
  EXPECT_EQ(lida.Numero, "88");
  EXPECT_EQ(lida.Servico.CodigoNBS, "115021000");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Endereco, "Rua da Obra");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.CEP, "60160230");
  EXPECT_EQ(lida.IBSCBS.dest.xNome, "");
  EXPECT_EQ(lida.IBSCBS.indDest, TindDest{});
}

// A code that is none of its table ends the reading with the table's message.
TEST_F(RpsFortaleza, ACodeOutsideItsTableEndsTheReading) {
  const struct {
    const char* de;
    const char* para;
    const char* mensagem;
  } casos[] = {
      {"<ns4:CodigoIndicadorFinalidadeNFSe>0<", "<ns4:CodigoIndicadorFinalidadeNFSe>7<",
       "Valor string inválido para TfinNFSe: 7"},
      {"<ns4:IndDest>1</ns4:IndDest>", "", "Valor string inválido para TindDest: "},
      {"<ns4:TipoReeRepRes>99<", "<ns4:TipoReeRepRes>55<", "Valor string inválido para TtpReeRepRes: 55"},
  };
  const std::string xml = Rps(nota);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    const size_t onde = xml.find(c.de);
    ASSERT_NE(onde, std::string::npos);
    std::string alterado = xml;
    alterado.replace(onde, std::string(c.de).size(), c.para);
    try {
      Ler(alterado);
      ADD_FAILURE() << "read without an error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
