// mdfe/xml/mdfe_xml_writer_grupos_test.cpp — the groups of the MDF-e writer after ide and emit:
// whole documents of each transport mode written, signed, checked by xmlsec1 and validated
// against the official schemas, and one table per rule of the groups with the text it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dfe/dfe_util.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "mdfe/xml/mdfe_xml_writer_test_util.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe {
namespace {

using namespace testes;

const char* const kCSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

class DocumentosMDFe : public ::testing::Test {
 protected:
  void SetUp() override { dfe::teste::PrepararAssinaturaDeTeste(ssl); }

  // Writes, signs, takes the signature into the model and writes again, as the document does.
  std::string EscreverAssinado(TMDFe& doc, TMDFeXmlWriter& w) {
    w.GerarXml();
    const std::string assinado = ssl.Assinar(w.Document().Xml(), "MDFe", "infMDFe");
    TOrvoXmlDocument lido;
    lido.LoadFromXml(assinado);
    dfe::LerAssinaturaXml(lido.Root()->Childrens().FindAnyNs("Signature"), doc.signature);
    w.GerarXml();
    return w.Document().Xml();
  }

  testing::CommandResult Verificar(const std::string& xml) {
    const std::filesystem::path arquivo = dir.path() / "mdfe.xml";
    testing::WriteFileBytes(arquivo, xml);
    return dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNamespaceMDFe, "infMDFe");
  }

  dfe::TDFeSSL ssl;
  testing::TempDir dir;
  ZonaDosEstados zona;
};

// Every mode written whole, signed, checked and valid against the document's and the mode's
// schema, without a single finding.
TEST_F(DocumentosMDFe, EachModeIsSignedAndValid) {
  const std::filesystem::path pacote = testing::SharedDataDir() / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03";
  const struct {
    const char* nome;
    void (*preencher)(TMDFe&);
    const char* grupoModal;
    const char* esquemaModal;
    const char* filhos;
  } casos[] = {
      {"rodoviário completo", PreencherRodoviarioCompleto, "rodo", "mdfeModalRodoviario_v3.00.xsd",
       "ide emit infModal infDoc seg prodPred tot lacres lacres autXML autXML infAdic infRespTec"},
      {"aéreo", PreencherAereo, "aereo", "mdfeModalAereo_v3.00.xsd", "ide emit infModal infDoc tot"},
      {"aquaviário", PreencherAquaviario, "aquav", "mdfeModalAquaviario_v3.00.xsd", "ide emit infModal infDoc tot"},
      {"ferroviário", PreencherFerroviario, "ferrov", "mdfeModalFerroviario_v3.00.xsd",
       "ide emit infModal infDoc tot"},
      {"carga própria", PreencherCargaPropria, "rodo", "mdfeModalRodoviario_v3.00.xsd",
       "ide emit infModal infDoc seg tot"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TMDFe doc;
    c.preencher(doc);
    TMDFeXmlWriter w(doc);
    w.IdCSRT = 1;
    w.CSRT = kCSRT;
    const std::string xml = EscreverAssinado(doc, w);
    EXPECT_EQ(Alertas(w), "");
    TOrvoXmlDocument lido;
    lido.LoadFromXml(xml);
    EXPECT_EQ(Escrita::NomesDosFilhos(lido.Root()->Childrens().FindAnyNs("infMDFe")), c.filhos);

    std::string msg;
    EXPECT_TRUE(ssl.Validar(xml, (pacote / "mdfe_v3.00.xsd").string(), msg)) << msg << "\n" << xml;
    const std::string modal = dfe::ExtrairGrupoComNamespace(xml, c.grupoModal, kNamespaceMDFe);
    ASSERT_FALSE(modal.empty());
    EXPECT_TRUE(ssl.Validar(modal, (pacote / c.esquemaModal).string(), msg)) << msg << "\n" << modal;
    const testing::CommandResult r = Verificar(xml);
    EXPECT_EQ(r.status, 0) << r.output;
  }
}

// The technical responsible's code leaves the process only as its hash, the one openssl gives.
TEST_F(DocumentosMDFe, TheCodeOfTheTechnicalResponsibleLeavesOnlyAsItsHash) {
  TMDFe doc;
  PreencherRodoviarioCompleto(doc);
  doc.infRespTec.email = "a@b";  // one finding, to see what an alert carries
  TMDFeXmlWriter w(doc);
  w.IdCSRT = 1;
  w.CSRT = kCSRT;
  Escrita e(w);
  const std::string chave = doc.infMDFe.Id.substr(4);
  testing::WriteFileBytes(dir.path() / "csrt.txt", std::string(kCSRT) + chave);
  const std::string esperado =
      testing::CommandOutput("openssl dgst -sha1 -binary " + (dir.path() / "csrt.txt").string() + " | base64");
  EXPECT_EQ(e.Texto("infMDFe/infRespTec/idCSRT"), "001");
  EXPECT_EQ(e.Texto("infMDFe/infRespTec/hashCSRT"), rtl::Trim(esperado));
  EXPECT_EQ(e.xml.find(kCSRT), std::string::npos);
  EXPECT_EQ(ContarAlertas(w, "ID:#313/email(Endereço de E-mail) - Tamanho menor que o mínimo permitido [a@b]"), 1)
      << Alertas(w);
  EXPECT_EQ(Alertas(w).find(kCSRT), std::string::npos);
  EXPECT_EQ(Escrita::NomesDosFilhos(e.No("infMDFe/infRespTec")), "CNPJ xContato email fone idCSRT hashCSRT");

  // Without both settings, neither element.
  for (const auto& [id, csrt] : {std::pair<int, const char*>{0, kCSRT}, {1, ""}}) {
    w.IdCSRT = id;
    w.CSRT = csrt;
    Escrita sem(w);
    EXPECT_EQ(Escrita::NomesDosFilhos(sem.No("infMDFe/infRespTec")), "CNPJ xContato email fone") << id;
  }
}

// ---- Field by field --------------------------------------------------------------------------

// The formats of the groups' fields: decimals, zero-filling, codes, digit filters and the
// choice between CNPJ and CPF.
TEST(GruposMDFe, FieldFormats) {
  ZonaDosEstados zona;
  TMDFe m;
  PreencherRodoviarioCompleto(m);
  m.rodo.infANTT.RNTRC = "1234-5678";
  m.rodo.veicTracao.prop.RNTRC = "12.345.678";
  m.prodPred.infLocalCarrega.CEP = 1001000;
  m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->chCTe = " CTe" + Chave(57, 100) + " ";
  TMDFeXmlWriter w(m);
  w.IdCSRT = 7;
  w.CSRT = kCSRT;
  Escrita e(w);
  EXPECT_EQ(Alertas(w), "");
  const std::string antt = "infMDFe/infModal/rodo/infANTT/";
  const std::string mun = "infMDFe/infDoc/infMunDescarga/";
  const std::string chaveCTe = Chave(57, 100);  // outlives the table that points at it
  const struct {
    std::string caminho;
    const char* texto;
  } casos[] = {
      {antt + "RNTRC", "12345678"},
      {antt + "infCIOT/CNPJ", "22545265000108"},
      {antt + "valePed/disp/vValePed", "45.30"},
      {antt + "valePed/disp/tpValePed", "01"},
      {antt + "valePed/categCombVeic", "07"},
      {antt + "infContratante/infContrato/vContratoGlobal", "15000.00"},
      {antt + "infPag/Comp/tpComp", "04"},
      {antt + "infPag/indPag", "0"},
      {"infMDFe/infModal/rodo/veicTracao/prop/CPF", "11144477735"},
      {"infMDFe/infModal/rodo/veicTracao/prop/RNTRC", "12345678"},
      {"infMDFe/infModal/rodo/veicTracao/prop/tpProp", "1"},
      {"infMDFe/infModal/rodo/veicTracao/tpRod", "01"},
      {"infMDFe/infModal/rodo/veicTracao/tpCar", "02"},
      {"infMDFe/infModal/rodo/veicReboque/prop/CNPJ", "22545265000108"},
      {"infMDFe/infModal/rodo/veicReboque/prop/IE", "9069531021"},
      {"infMDFe/infModal/rodo/lacRodo/nLacre", "LR1"},
      {mun + "cMunDescarga", "4314902"},
      {mun + "infCTe/chCTe", chaveCTe.c_str()},
      {mun + "infCTe/infUnidTransp/tpUnidTransp", "2"},
      {mun + "infCTe/infUnidTransp/infUnidCarga/tpUnidCarga", "1"},
      {mun + "infCTe/infUnidTransp/infUnidCarga/qtdRat", "1.50"},
      {mun + "infCTe/peri/qTotProd", "5000 L"},
      {"infMDFe/seg/infResp/respSeg", "2"},
      {"infMDFe/prodPred/tpCarga", "08"},
      {"infMDFe/prodPred/infLotacao/infLocalCarrega/CEP", "01001000"},
      {"infMDFe/tot/cUnid", "01"},
      {"infMDFe/autXML/CNPJ", "11222333000181"},
      {"infMDFe/infRespTec/idCSRT", "007"},
  };
  for (const auto& c : casos) EXPECT_EQ(e.Texto(c.caminho), c.texto) << c.caminho;
  EXPECT_EQ(e.Filhos("infMDFe/infModal/rodo/veicTracao"),
            "cInt placa RENAVAM tara capKG capM3 prop condutor condutor tpRod tpCar UF");
  EXPECT_EQ(e.Filhos("infMDFe/infModal/rodo/veicTracao/prop"), "CPF RNTRC xNome IE UF tpProp");
  EXPECT_EQ(e.Filhos("infMDFe/infModal/rodo"),
            "infANTT veicTracao veicReboque veicReboque veicReboque codAgPorto lacRodo lacRodo");
  EXPECT_EQ(e.Filhos("infMDFe/infModal/rodo/infANTT"),
            "RNTRC infCIOT infCIOT valePed infContratante infContratante infPag infPag");
  EXPECT_EQ(e.Filhos(mun + "infCTe"), "chCTe indReentrega infUnidTransp peri");
  EXPECT_EQ(e.Filhos(mun + "infCTe/infUnidTransp"), "tpUnidTransp idUnidTransp lacUnidTransp infUnidCarga qtdRat");
  EXPECT_EQ(e.Filhos(mun + "infCTe/peri"), "nONU xNomeAE xClaRisco grEmb qTotProd qVolTipo");
  EXPECT_EQ(e.Filhos("infMDFe/infAdic"), "infAdFisco infCpl");
}

// The alerts of every group's required fields left empty, in writing order: identifier, tag,
// description and message as the layout's tables give them.
TEST(GruposMDFe, AlertsOfEmptyRequiredFields) {
  ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*preencher)(TMDFe&);
    const char* alertas;
  } casos[] = {
      {"rodoviário e documentos de transportadora",
       [](TMDFe& m) {
         PreencherMDFe(m);
         m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
         m.rodo.veicTracao = {};
         m.rodo.veicTracao.prop.xNome = "X";
         m.rodo.veicTracao.condutor.New();
         m.rodo.veicReboque.New()->prop.RNTRC = "1";
         TinfANTT& antt = m.rodo.infANTT;
         antt.infCIOT.New();
         antt.valePed.disp.New();
         antt.infContratante.New();
         TinfPagCollectionItem& pag = *antt.infPag.New();
         pag.Comp.New();
         pag.indPag = TIndPag::ipPrazo;
         pag.infPrazo.New();
         m.rodo.lacRodo.New();
         TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
         TinfCTeCollectionItem& cte = *mun.infCTe.New();
         TinfUnidTranspCollectionItem& u = *cte.infUnidTransp.New();
         u.lacUnidTransp.New();
         u.infUnidCarga.New()->lacUnidCarga.New();
         cte.peri.New();
         cte.infNFePrestParcial.New();
         mun.infCT.New();
         m.seg.New()->aver.New();
         m.tot = {};
         m.lacres.New();
         m.autXML.New();
         m.infRespTec.CNPJ = "1";
         m.prodPred.xProd = "P";
         m.prodPred.infLocalCarrega.latitude = 1;
       },
      "TAG:<CIOT> ID:#05/CIOT(Código Identificador da Operação de Transporte) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#06/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<CNPJForn> ID:#25/CNPJForn(CNPJ da empresa fornecedora do Vale-Pedágio) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#26/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<CNPJ> ID:#26/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<dVenc> ID:#25/dVenc(Data de vencimento) - Nenhum valor informado.\n"
      "TAG:<codBanco> ID:#/codBanco(Código do Banco) - Nenhum valor informado.\n"
      "TAG:<codAgencia> ID:#/codAgencia(Código da Agência) - Nenhum valor informado.\n"
      "TAG:<placa> ID:#06/placa(Placa do Veículo) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#11/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<RNTRC> ID:#13/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Nenhum valor informado.\n"
      "TAG:<UF> ID:#16/UF(Código IBGE da UF) - Nenhum valor informado.\n"
      "TAG:<UF> ID:#16/UF(Sigla da UF) - Conteúdo inválido.\n"
      "TAG:<xNome> ID:#19/xNome(Razão social ou Nome) - Nenhum valor informado.\n"
      "TAG:<CPF> ID:#20/CPF(CPF) - Nenhum valor informado.\n"
      "TAG:<placa> ID:#06/placa(Placa do Veículo) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#11/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<xNome> ID:#14/xNome(Razão social ou Nome) - Nenhum valor informado.\n"
      "TAG:<UF> ID:#16/UF(Código IBGE da UF) - Nenhum valor informado.\n"
      "TAG:<UF> ID:#16/UF(Sigla da UF) - Conteúdo inválido.\n"
      "TAG:<nLacre> ID:#58/nLacre(Número dos Lacres) - Nenhum valor informado.\n"
      "TAG:<cMunDescarga> ID:#045/cMunDescarga(Código IBGE do município) - Conteúdo inválido.\n"
      "TAG:<xMunDescarga> ID:#046/xMunDescarga(Nome do município) - Nenhum valor informado.\n"
      "TAG:<chCTe> ID:#049/chCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido.\n"
      "TAG:<chCTe> ID:#049/chCTe(Chave de acesso do CT-e referenciado) - Nenhum valor informado.\n"
      "TAG:<idUnidTransp> ID:#053/idUnidTransp(Identificação da Unidade de Transporte) - Nenhum valor informado.\n"
      "TAG:<nLacre> ID:#055/nLacre(Número dos Lacres) - Nenhum valor informado.\n"
      "TAG:<idUnidCarga> ID:#058/idUnidCarga(Identificação da Unidade de Carga) - Nenhum valor informado.\n"
      "TAG:<nLacre> ID:#060/nLacre(Número dos Lacres) - Nenhum valor informado.\n"
      "TAG:<nONU> ID:#90/nONU(Número ONU/UN) - Nenhum valor informado.\n"
      "TAG:<qTotProd> ID:#94/qTotProd(Quantidade total por produto) - Nenhum valor informado.\n"
      "TAG:<chNFe> ID:#060/chNFe(Chave do DFe) - Nenhum valor informado.\n"
      "TAG:<nCT> ID:#052/nCT(Número do CT) - Nenhum valor informado.\n"
      "TAG:<dEmi> ID:#055/dEmi(Data de emissão) - Nenhum valor informado.\n"
      "TAG:<xSeg> ID:#130/xSeg(Nome da Seguradora) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#131/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<nLacre> ID:#060/nLacre(Número dos Lacres) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#305/CNPJ(CNPJ) - Conteúdo inválido.\n"
      "TAG:<CNPJ> ID:#311/CNPJ(CNPJ(MF)) - Conteúdo inválido.\n"
      "TAG:<xContato> ID:#312/xContato(Nome da pessoa a ser contatada) - Nenhum valor informado.\n"
      "TAG:<email> ID:#313/email(Endereço de E-mail) - Nenhum valor informado.\n"
      "TAG:<fone> ID:#314/fone(Telefone) - Nenhum valor informado.\n" },
      {"aéreo",
       [](TMDFe& m) {
         PreencherMDFe(m);
         m.Ide.modal = TModalMDFe::moAereo;
       },
      "TAG:<nac> ID:#02/nac(Marca da Nacionalidade da Aeronave) - Nenhum valor informado.\n"
      "TAG:<matr> ID:#03/matr(Marca da Matricula da Aeronave) - Nenhum valor informado.\n"
      "TAG:<nVoo> ID:#04/nVoo(Número do Vôo) - Nenhum valor informado.\n"
      "TAG:<cAerEmb> ID:#05/cAerEmb(Aeródromo de Embarque) - Nenhum valor informado.\n"
      "TAG:<cAerDes> ID:#06/cAerDes(Aeródromo de Destino) - Nenhum valor informado.\n" },
      {"aquaviário e documentos de carga própria",
       [](TMDFe& m) {
         PreencherMDFe(m);
         m.Ide.modal = TModalMDFe::moAquaviario;
         m.aquav.infTermCarreg.New();
         m.aquav.infTermDescarreg.New();
         m.aquav.infEmbComb.New();
         m.aquav.infUnidCargaVazia.New();
         m.aquav.infUnidTranspVazia.New();
         TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
         mun.cMunDescarga = 4314902;
         mun.xMunDescarga = "POA";
         mun.infMDFeTransp.New();
         mun.infNFe.New();
         mun.infNF.New();
       },
      "TAG:<irin> ID:#03/irin(Irin do navio sempre deverá ser informado) - Nenhum valor informado.\n"
      "TAG:<tpEmb> ID:#04/tpEmb(Tipo de Embarcação) - Nenhum valor informado.\n"
      "TAG:<cEmbar> ID:#05/cEmbar(Código da Embarcação) - Nenhum valor informado.\n"
      "TAG:<xEmbar> ID:#06/xEmbar(Nome da Embarcação) - Nenhum valor informado.\n"
      "TAG:<nViag> ID:#07/nViag(Número da Viagem) - Nenhum valor informado.\n"
      "TAG:<cPrtEmb> ID:#08/cPrtEmb(Código do Porto de Embarque) - Nenhum valor informado.\n"
      "TAG:<cPrtDest> ID:#09/cPrtDest(Código do Porto de Destino) - Nenhum valor informado.\n"
      "TAG:<cTermCarreg> ID:#13/cTermCarreg(Código do Terminal de Carregamento) - Nenhum valor informado.\n"
      "TAG:<xTermCarreg> ID:#14/xTermCarreg(Nome do Terminal de Carregamento) - Nenhum valor informado.\n"
      "TAG:<cTermDescarreg> ID:#16/cTermDescarreg(Código do Terminal de Descarregamento) - Nenhum valor informado.\n"
      "TAG:<xTermDescarreg> ID:#17/xTermDescarreg(Nome do Terminal de Descarregamento) - Nenhum valor informado.\n"
      "TAG:<cEmbComb> ID:#18/cEmbComb(Código da Embarcação do comboio) - Nenhum valor informado.\n"
      "TAG:<xBalsa> ID:#19/xBalsa(Identificador da Balsa) - Nenhum valor informado.\n"
      "TAG:<idUnidCargaVazia> ID:#21/idUnidCargaVazia(Identificação da Unidade de Carga) - Nenhum valor informado.\n"
      "TAG:<idUnidTranspVazia> ID:#24/idUnidTranspVazia(Identificação da Unidade de Transporte) - Nenhum valor informado.\n"
      "TAG:<chNFe> ID:#049/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n"
      "TAG:<chNFe> ID:#049/chNFe(Chave de acesso das NF-e referenciadas) - Nenhum valor informado.\n"
      "TAG:<CNPJ> ID:#061/CNPJ(CNPJ(MF)) - Nenhum valor informado.\n"
      "TAG:<UF> ID:#062/UF(Sigla da UF) - Nenhum valor informado.\n"
      "TAG:<dEmi> ID:#065/dEmi(Data de emissão) - Nenhum valor informado.\n"
      "TAG:<chMDFe> ID:#049/chMDFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n"
      "TAG:<chMDFe> ID:#049/chMDFe(Chave de acesso das NF-e referenciadas) - Nenhum valor informado.\n" },
      {"ferroviário",
       [](TMDFe& m) {
         PreencherMDFe(m);
         m.Ide.modal = TModalMDFe::moFerroviario;
         m.ferrov.vag.New();
       },
      "TAG:<xPref> ID:#03/xPref(Prefixo do Trem) - Nenhum valor informado.\n"
      "TAG:<xOri> ID:#05/xOri(Origem do Trem) - Nenhum valor informado.\n"
      "TAG:<xDest> ID:#06/xDest(Destino do Trem) - Nenhum valor informado.\n"
      "TAG:<serie> ID:#12/serie(Número de série) - Nenhum valor informado.\n" },
  };
  for (const auto& c : casos) {
    TMDFe m;
    c.preencher(m);
    TMDFeXmlWriter w(m);
    Escrita e(w);
    EXPECT_EQ(Alertas(w), c.alertas) << c.nome;
  }
}

// ---- Rules, one table each -------------------------------------------------------------------

std::string FilhosDoMunicipio(TMDFe& m) {
  TMDFeXmlWriter w(m);
  Escrita e(w);
  return Escrita::NomesDosFilhos(e.No("infMDFe/infDoc/infMunDescarga"));
}

// Which documents a municipality lists: by issuer type, later loading and mode.
TEST(GruposMDFe, TheIssuerTypeDecidesWhichDocumentListsAreWritten) {
  ZonaDosEstados zona;
  const struct {
    TTpEmitenteMDFe tpEmit;
    TIndicador posterior;
    TModalMDFe modal;
    const char* filhos;
  } casos[] = {
      {TTpEmitenteMDFe::teTransportadora, TIndicador::tiNao, TModalMDFe::moRodoviario,
       "cMunDescarga xMunDescarga infCTe infCT"},
      {TTpEmitenteMDFe::teTranspCargaPropria, TIndicador::tiNao, TModalMDFe::moRodoviario,
       "cMunDescarga xMunDescarga infNFe infNF"},
      {TTpEmitenteMDFe::teTranspCTeGlobalizado, TIndicador::tiNao, TModalMDFe::moRodoviario,
       "cMunDescarga xMunDescarga infNFe infNF"},
      {TTpEmitenteMDFe::teTransportadora, TIndicador::tiSim, TModalMDFe::moRodoviario, "cMunDescarga xMunDescarga"},
      {TTpEmitenteMDFe::teTranspCargaPropria, TIndicador::tiSim, TModalMDFe::moRodoviario,
       "cMunDescarga xMunDescarga"},
      {TTpEmitenteMDFe::teTransportadora, TIndicador::tiSim, TModalMDFe::moAquaviario,
       "cMunDescarga xMunDescarga infMDFeTransp"},
      {TTpEmitenteMDFe::teTransportadora, TIndicador::tiNao, TModalMDFe::moAquaviario,
       "cMunDescarga xMunDescarga infCTe infCT infMDFeTransp"},
  };
  for (const auto& c : casos) {
    TMDFe m;
    PreencherMDFe(m);
    m.Ide.tpEmit = c.tpEmit;
    m.Ide.indCarregaPosterior = c.posterior;
    m.Ide.modal = c.modal;
    TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = 4314902;
    mun.xMunDescarga = "Porto Alegre";
    mun.infCTe.New()->chCTe = Chave(57, 1);
    mun.infCT.New()->nCT = "1";
    mun.infNFe.New()->chNFe = Chave(55, 2);
    mun.infNF.New()->CNPJ = "22545265000108";
    mun.infMDFeTransp.New()->chMDFe = Chave(58, 3);
    EXPECT_EQ(FilhosDoMunicipio(m), c.filhos) << static_cast<int>(&c - casos);
  }
}

// A key given with its prefix is written as its digits; a wrong check digit is written and
// reported.
TEST(GruposMDFe, KeysOfTheDocumentsCarried) {
  ZonaDosEstados zona;
  const std::string valida = Chave(57, 1);
  std::string errada = valida;
  errada.back() = errada.back() == '9' ? '0' : errada.back() + 1;
  const struct {
    std::string chave;
    std::string escrita;
    int alertas;
  } casos[] = {
      {"CTe" + valida, valida, 0},
      {valida, valida, 0},
      {errada, errada, 1},
  };
  for (const auto& c : casos) {
    TMDFe m;
    PreencherMDFe(m);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
    TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = 4314902;
    mun.xMunDescarga = "Porto Alegre";
    mun.infCTe.New()->chCTe = c.chave;
    TMDFeXmlWriter w(m);
    Escrita e(w);
    EXPECT_EQ(e.Texto("infMDFe/infDoc/infMunDescarga/infCTe/chCTe"), c.escrita) << c.chave;
    EXPECT_EQ(ContarAlertas(w, "ID:#049/chCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido"), c.alertas)
        << Alertas(w);
  }
}

int Ocorrencias(const std::string& xml, const std::string& trecho) {
  int n = 0;
  for (size_t p = xml.find(trecho); p != std::string::npos; p = xml.find(trecho, p + 1)) ++n;
  return n;
}

// The payment of the freight, one rule per case (the second payment and the first hirer and
// toll device of the complete road document are changed).
TEST(GruposMDFe, Payments) {
  ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*ajustar)(TinfPagCollectionItem&, TinfContratanteCollectionItem&, TdispCollectionItem&);
    const char* trecho;
    int vezes;           // how often the text is in the document
    const char* alerta;  // an alert that must be there once, the only one
  } casos[] = {
      {"à vista com parcelas", [](auto& p, auto&, auto&) { p.indPag = TIndPag::ipVista; }, "<infPrazo>", 0, ""},
      {"a prazo", [](auto&, auto&, auto&) {},
       "<indAltoDesemp>1</indAltoDesemp><indPag>1</indPag><vAdiant>300.00</vAdiant><indAntecipaAdiant>1</"
       "indAntecipaAdiant><infPrazo><nParcela>001</nParcela><dVenc>2021-11-15</dVenc><vParcela>200.00</vParcela>",
       1, ""},
      {"parcela 7", [](auto& p, auto&, auto&) { p.infPrazo.Items(0)->nParcela = 7; },
       "<infPrazo><nParcela>007</nParcela>", 1, ""},
      {"parcela 1000", [](auto& p, auto&, auto&) { p.infPrazo.Items(0)->nParcela = 1000; },
       "<nParcela>1000</nParcela>", 1, "ID:#25/nParcela(Numero da Parcela) - Tamanho maior que o máximo permitido"},
      {"PIX e banco", [](auto& p, auto&, auto&) { p.infBanc.PIX = "chave@pix.com"; },
       "<infBanc><PIX>chave@pix.com</PIX></infBanc>", 1, ""},
      {"instituição de pagamento", [](auto& p, auto&, auto&) { p.infBanc.CNPJIPEF = "11222333000181"; },
       "<infBanc><CNPJIPEF>11222333000181</CNPJIPEF></infBanc>", 1, ""},
      {"pagador do vale de 11 dígitos", [](auto&, auto&, auto& d) { d.CNPJPg = "52998224725"; },
       "<CPFPg>52998224725</CPFPg>", 1, ""},
      {"pagador do vale de 13 caracteres", [](auto&, auto&, auto& d) { d.CNPJPg = "2254526500010"; },
       "<CPFPg>2254526500010</CPFPg>", 1,
       "ID:#26/CPFPg(CNPJ do responsável pelo pagamento do Vale-Pedágio) - Tamanho maior que o máximo permitido"},
      {"contrato de valor 0", [](auto&, auto& c, auto&) { c.infContrato.vContratoGlobal = 0; }, "<infContrato>", 1,
       ""},
      {"estrangeiro", [](auto& p, auto&, auto&) { p.idEstrangeiro = "AR30712345"; },
       "<xNome>PAGADOR</xNome><idEstrangeiro>AR30712345</idEstrangeiro><Comp>", 1, ""},
      {"sem indicadores",
       [](auto& p, auto&, auto&) {
         p.indAltoDesemp = TIndicador::tiNao;
         p.indAntecipaAdiant = TIndicador::tiNao;
       },
       "<vContrato>900.00</vContrato><indPag>1</indPag><vAdiant>300.00</vAdiant><infPrazo>", 1, ""},
      {"sem vale categoria nem tipo",
       [](auto&, auto&, auto& d) { d.tpValePed = TtpValePed::tvpNenhum; }, "<tpValePed>", 1, ""},
  };
  for (const auto& c : casos) {
    TMDFe m;
    PreencherRodoviarioCompleto(m);
    TinfPagCollectionItem& p = *m.rodo.infANTT.infPag.Items(1);
    p.xNome = "PAGADOR";
    c.ajustar(p, *m.rodo.infANTT.infContratante.Items(0), *m.rodo.infANTT.valePed.disp.Items(0));
    TMDFeXmlWriter w(m);
    Escrita e(w);
    EXPECT_EQ(Ocorrencias(e.xml, c.trecho), c.vezes) << c.nome << "\n" << e.xml;
    if (*c.alerta) {
      EXPECT_EQ(ContarAlertas(w, c.alerta), 1) << c.nome << "\n" << Alertas(w);
      EXPECT_EQ(w.ListaDeAlertas.Count(), 1) << c.nome << "\n" << Alertas(w);
    } else {
      EXPECT_EQ(Alertas(w), "") << c.nome;
    }
  }

  // A payment with nothing bancary: empty bank and agency, each reported.
  TMDFe m;
  PreencherRodoviarioCompleto(m);
  TinfBanc& banc = m.rodo.infANTT.infPag.Items(1)->infBanc;
  banc.codBanco.clear();
  banc.codAgencia.clear();
  TMDFeXmlWriter w(m);
  Escrita e(w);
  EXPECT_EQ(Ocorrencias(e.xml, "<infBanc><codBanco></codBanco><codAgencia></codAgencia></infBanc>"), 1);
  EXPECT_EQ(ContarAlertas(w, "ID:#/codBanco(Código do Banco) - Nenhum valor informado"), 1) << Alertas(w);
  EXPECT_EQ(ContarAlertas(w, "ID:#/codAgencia(Código da Agência) - Nenhum valor informado"), 1) << Alertas(w);
  EXPECT_EQ(w.ListaDeAlertas.Count(), 2);
}

// Vehicles, owners and the list limits of the road mode.
TEST(GruposMDFe, VehiclesOwnersAndLimits) {
  ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*ajustar)(TMDFe&);
    const char* trecho;
    const char* alerta;
    int quantos;  // elements of the tag written
    const char* tag;
  } casos[] = {
      {"IE ISENTO", [](TMDFe&) {}, "<IE>ISENTO</IE>", "", 1, "<IE>ISENTO</IE>"},
      {"IE isento", [](TMDFe& m) { m.rodo.veicTracao.prop.IE = "isento"; }, "<IE></IE><UF>PR</UF>",
       "ID:#15/IE(Inscrição Estadual) - Nenhum valor informado", 1, "<IE></IE>"},
      {"IE vazia", [](TMDFe& m) { m.rodo.veicTracao.prop.IE.clear(); }, "<IE></IE><UF>PR</UF>", "", 1, "<IE></IE>"},
      {"IE com pontos", [](TMDFe& m) { m.rodo.veicTracao.prop.IE = "90.695.310-21"; }, "<IE>9069531021</IE>", "", 3,
       "<IE>9069531021</IE>"},
      {"quatro reboques",
       [](TMDFe& m) {
         TveicReboqueCollectionItem& r = *m.rodo.veicReboque.New();
         r.placa = "CCC1C11";
         r.tpCar = TTipoCarroceria::tcAberta;
       },
       "<veicReboque><placa>CCC1C11</placa><tara>0</tara><capKG>0</capKG><tpCar>01</tpCar></veicReboque>",
       "ID:#15/veicReboque() - Número de ocorrências maior que o máximo permitido - Máximo 3", 4, "<veicReboque>"},
      {"onze condutores",
       [](TMDFe& m) {
         for (int i = 0; i < 9; ++i) {
           TcondutorCollectionItem& c = *m.rodo.veicTracao.condutor.New();
           c.xNome = "OUTRO";
           c.CPF = "52998224725";
         }
       },
       "<condutor><xNome>OUTRO</xNome>", "ID:#18/condutor() - Número de ocorrências maior que o máximo permitido - Máximo 10",
       11, "<condutor>"},
      {"991 lacres de uma unidade de carga",
       [](TMDFe& m) {
         Lacres(m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infUnidTransp.Items(0)->infUnidCarga.Items(0)
                    ->lacUnidCarga,
                "X", 990);
       },
       "<lacUnidCarga><nLacre>X990</nLacre></lacUnidCarga><qtdRat>1.50</qtdRat>",
       "ID:#059/lacUnidCarga() - Número de ocorrências maior que o máximo permitido - Máximo 990", 991 + 1,
       "<lacUnidCarga>"},
      {"proprietário só com IE e UF",
       [](TMDFe& m) {
         Tprop& p = m.rodo.veicTracao.prop;
         p.CNPJCPF.clear();
         p.RNTRC.clear();
         p.xNome.clear();
       },
       "<capM3>90</capM3><condutor>", "", 1, "<prop>"},
      {"reboque sem capacidade e tração sem capacidade",
       [](TMDFe& m) {
         m.rodo.veicTracao.capKG = 0;
         m.rodo.veicReboque.Items(1)->capKG = 0;
       },
       "<tara>7000</tara><capKG>0</capKG><tpCar>", "", 3, "<capKG>"},
  };
  for (const auto& c : casos) {
    TMDFe m;
    PreencherRodoviarioCompleto(m);
    c.ajustar(m);
    TMDFeXmlWriter w(m);
    Escrita e(w);
    EXPECT_NE(e.xml.find(c.trecho), std::string::npos) << c.nome << "\n" << e.xml.substr(0, 4000);
    EXPECT_EQ(Ocorrencias(e.xml, c.tag), c.quantos) << c.nome << "\n" << e.xml.substr(0, 3000);
    if (*c.alerta) {
      EXPECT_EQ(ContarAlertas(w, c.alerta), 1) << c.nome << "\n" << Alertas(w);
      EXPECT_EQ(w.ListaDeAlertas.Count(), 1) << c.nome << "\n" << Alertas(w);
    } else {
      EXPECT_EQ(Alertas(w), "") << c.nome;
    }
  }
}

// The 1.00 layout: registry and CIOT in rodo, the toll voucher after the trailers, no 3.00
// groups; a version above 3.00 still writes the wagon weights.
TEST(GruposMDFe, Layout100) {
  ZonaDosEstados zona;
  TMDFe m;
  PreencherRodoviarioCompleto(m);
  m.infMDFe.versao = 1.00;
  m.rodo.RNTRC = "1234-5678";
  m.rodo.CIOT = "123456789012";
  m.rodo.valePed.disp.New()->CNPJForn = "11222333000181";
  TMDFeXmlWriter w(m);
  Escrita e(w);
  EXPECT_EQ(e.Filhos("infMDFe"), "ide emit infModal infDoc tot lacres lacres autXML autXML infAdic");
  EXPECT_EQ(e.Filhos("infMDFe/infModal/rodo"),
            "RNTRC CIOT veicTracao veicReboque veicReboque veicReboque valePed codAgPorto");
  EXPECT_EQ(e.Texto("infMDFe/infModal/rodo/RNTRC"), "12345678");
  EXPECT_NE(e.xml.find("<valePed><disp><CNPJForn>11222333000181</CNPJForn></disp></valePed>"), std::string::npos);
  EXPECT_EQ(e.Filhos("infMDFe/infDoc/infMunDescarga/infCTe"), "chCTe infUnidTransp");

  // Toll-voucher data only in the 3.00 place: the 1.00 group is written, empty.
  m.rodo.valePed.disp.Clear();
  Escrita vazio(w);
  EXPECT_NE(vazio.xml.find("</veicReboque><valePed></valePed><codAgPorto>"), std::string::npos);

  TMDFe a;
  PreencherAquaviario(a);
  a.infMDFe.versao = 1.00;
  a.aquav.CNPJAgeNav = "22545265000108";
  TMDFeXmlWriter wa(a);
  Escrita ea(wa);
  EXPECT_EQ(ea.Filhos("infMDFe/infModal/aquav"),
            "CNPJAgeNav tpEmb cEmbar xEmbar nViag cPrtEmb cPrtDest infTermCarreg infTermDescarreg infEmbComb "
            "infUnidCargaVazia MMSI");

  for (const auto& [versao, pesos] : {std::pair{1.00, false}, {3.00, true}, {4.00, true}}) {
    TMDFe f;
    PreencherFerroviario(f);
    f.infMDFe.versao = versao;
    TMDFeXmlWriter wf(f);
    Escrita ef(wf);
    EXPECT_EQ(ef.Filhos("infMDFe/infModal/ferrov/vag"),
              pesos ? "pesoBC pesoR tpVag serie nVag nSeq TU" : "serie nVag nSeq TU")
        << versao;
    if (pesos) {
      EXPECT_EQ(ef.Texto("infMDFe/infModal/ferrov/vag/pesoBC"), "12.500") << versao;
    }
    EXPECT_EQ(ef.Texto("infMDFe/infModal/ferrov/trem/dhTrem").size(), versao == 3.00 ? 25u : 19u) << versao;
  }
}

// Details of the air, waterway and rail groups, one case each.
TEST(GruposMDFe, AirWaterwayAndRailDetails) {
  ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*preencher)(TMDFe&);
    const char* caminho;
    const char* filhos;
    const char* alerta;
  } casos[] = {
      {"trem sem data de liberação",
       [](TMDFe& m) {
         PreencherFerroviario(m);
         m.ferrov.dhTrem = 0;
       },
       "infMDFe/infModal/ferrov/trem", "xPref xOri xDest qVag", ""},
      {"trem sem data de liberação em 1.00",
       [](TMDFe& m) {
         PreencherFerroviario(m);
         m.infMDFe.versao = 1.00;
         m.ferrov.dhTrem = 0;
       },
       "infMDFe/infModal/ferrov/trem", "xPref xOri xDest qVag", ""},
      {"vagão sem sequência",
       [](TMDFe& m) {
         PreencherFerroviario(m);
         m.ferrov.vag.Items(0)->nSeq = 0;
       },
       "infMDFe/infModal/ferrov/vag", "pesoBC pesoR tpVag serie nVag TU", ""},
      {"voo sem data",
       [](TMDFe& m) {
         PreencherAereo(m);
         m.aereo.dVoo = 0;
       },
       "infMDFe/infModal/aereo", "nac matr nVoo cAerEmb cAerDes", ""},
      {"entrega parcial zerada",
       [](TMDFe& m) {
         PreencherAereo(m);
         m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infEntregaParcial = {};
         m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->indPrestacaoParcial = TIndicadorEx::tieNao;
       },
       "infMDFe/infDoc/infMunDescarga/infCTe", "chCTe infNFePrestParcial", ""},
      {"entrega parcial no rodoviário",
       [](TMDFe& m) {
         PreencherRodoviarioCompleto(m);
         m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infEntregaParcial.qtdTotal = 5;
       },
       "infMDFe/infDoc/infMunDescarga/infCTe", "chCTe indReentrega infUnidTransp peri", ""},
      {"seis terminais de carregamento",
       [](TMDFe& m) {
         PreencherAquaviario(m);
         for (int i = 0; i < 5; ++i) {
           TinfTermCarregCollectionItem& t = *m.aquav.infTermCarreg.New();
           t.cTermCarreg = "T";
           t.xTermCarreg = "TERMINAL";
         }
       },
       "infMDFe/infModal/aquav",
       "irin tpEmb cEmbar xEmbar nViag cPrtEmb cPrtDest prtTrans tpNav infTermCarreg infTermCarreg infTermCarreg "
       "infTermCarreg infTermCarreg infTermCarreg infTermDescarreg infEmbComb infUnidCargaVazia infUnidTranspVazia MMSI",
       "TAG:<infTermCarreg> ID:#12/infTermCarreg() - Número de ocorrências maior que o máximo permitido - Máximo 5.\n"},
      {"IE de proprietário conferida",
       [](TMDFe& m) {
         PreencherRodoviarioCompleto(m);
         m.rodo.veicReboque.Items(0)->prop.IE = "1234567890";
       },
       "infMDFe/infModal/rodo/veicReboque/prop", "CNPJ RNTRC xNome IE UF tpProp",
       "TAG:<IE> ID:#15/IE(Inscrição Estadual) - Conteúdo inválido.\n"},
  };
  for (const auto& c : casos) {
    TMDFe m;
    c.preencher(m);
    TMDFeXmlWriter w(m);
    w.Opcoes().ValidarInscricoes = true;
    Escrita e(w);
    EXPECT_EQ(e.Filhos(c.caminho), c.filhos) << c.nome;
    EXPECT_EQ(Alertas(w), c.alerta) << c.nome;
  }
  TMDFe m;
  PreencherAquaviario(m);
  m.aquav.tpNav = TTipoNavegacao::tnInterior;
  TMDFeXmlWriter w(m);
  Escrita e(w);
  EXPECT_EQ(e.Texto("infMDFe/infModal/aquav/tpNav"), "0");
}


// Insurance, product, totals and the closing groups.
TEST(GruposMDFe, ClosingGroups) {
  ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*preencher)(TMDFe&);
    const char* caminho;
    const char* filhos;
  } casos[] = {
      {"carga própria sem seguradora", PreencherCargaPropria, "infMDFe/seg", "infResp nApol nAver"},
      {"responsável emitente", PreencherCargaPropria, "infMDFe/seg/infResp", "respSeg"},
      {"transportadora", PreencherRodoviarioCompleto, "infMDFe/seg", "infResp infSeg nApol nAver nAver"},
      {"tomador", PreencherRodoviarioCompleto, "infMDFe/seg/infResp", "respSeg CNPJ"},
      {"contagens zeradas", PreencherMDFe, "infMDFe/tot", "vCarga cUnid qCarga"},
      {"contagem", PreencherRodoviarioCompleto, "infMDFe/tot", "qCTe vCarga cUnid qCarga"},
      {"lotação", PreencherRodoviarioCompleto, "infMDFe/prodPred/infLotacao/infLocalCarrega", "CEP"},
      {"lotação por coordenadas", PreencherRodoviarioCompleto, "infMDFe/prodPred/infLotacao/infLocalDescarrega",
       "latitude longitude"},
      {"infAdic em branco",
       [](TMDFe& m) {
         PreencherMDFe(m);
         m.infAdic.infCpl = "   ";
       },
       "infMDFe", "ide emit infModal infDoc tot"},
      {"só o local de descarga",
       [](TMDFe& m) {
         PreencherRodoviarioCompleto(m);
         m.prodPred.infLocalCarrega.CEP = 0;
       },
       "infMDFe/prodPred/infLotacao", "infLocalCarrega infLocalDescarrega"},
      {"sem descrição do produto",
       [](TMDFe& m) {
         PreencherRodoviarioCompleto(m);
         m.prodPred.xProd.clear();
       },
       "infMDFe", "ide emit infModal infDoc seg tot lacres lacres autXML autXML infAdic infRespTec"},
      {"sem lotação",
       [](TMDFe& m) {
         PreencherRodoviarioCompleto(m);
         m.prodPred.infLocalCarrega = {};
         m.prodPred.infLocalDescarrega = {};
       },
       "infMDFe/prodPred", "tpCarga xProd cEAN NCM"},
  };
  for (const auto& c : casos) {
    TMDFe m;
    c.preencher(m);
    TMDFeXmlWriter w(m);
    Escrita e(w);
    EXPECT_EQ(e.Filhos(c.caminho), c.filhos) << c.nome;
    EXPECT_EQ(Alertas(w), "") << c.nome;
  }

  TMDFe m;
  PreencherRodoviarioCompleto(m);
  for (int i = 0; i < 9; ++i) m.autXML.New()->CNPJCPF = "11222333000181";
  TMDFeXmlWriter w(m);
  Escrita e(w);
  EXPECT_EQ(e.Texto("infMDFe/tot/vCarga"), "25000.40");
  EXPECT_EQ(e.Texto("infMDFe/tot/qCarga"), "5000.1250");
  EXPECT_EQ(e.Texto("infMDFe/prodPred/infLotacao/infLocalCarrega/CEP"), "85601000");
  EXPECT_EQ(e.Texto("infMDFe/prodPred/infLotacao/infLocalDescarrega/latitude"), "-30.034647");
  EXPECT_EQ(e.Texto("infMDFe/prodPred/infLotacao/infLocalDescarrega/longitude"), "-51.217658");
  EXPECT_EQ(e.Texto("infMDFe/infDoc/infMunDescarga/infCTe/infUnidTransp/qtdRat"), "2.00");
  EXPECT_EQ(ContarAlertas(w, "ID:#304/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10"), 1)
      << Alertas(w);

  // A cargo unit's apportioned quantity 0 is written; a transport unit's is left out.
  TinfUnidTranspCollectionItem& u = *m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infUnidTransp.Items(0);
  u.qtdRat = 0;
  u.infUnidCarga.Items(0)->qtdRat = 0;
  Escrita zero(w);
  EXPECT_EQ(zero.Filhos("infMDFe/infDoc/infMunDescarga/infCTe/infUnidTransp"),
            "tpUnidTransp idUnidTransp lacUnidTransp infUnidCarga");
  EXPECT_EQ(zero.Texto("infMDFe/infDoc/infMunDescarga/infCTe/infUnidTransp/infUnidCarga/qtdRat"), "0.00");
}

}  // namespace
}  // namespace orvo::mdfe
