// The Giss writer's and reader's own groups: "comExt", "trib", "IBSCBS", the completed foreign
// address and the ISO country codes written (each written RPS checked against Giss's schemas
// with the tax-reform groups), and the same groups read back from an NFS-e.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace giss_grupos {

const std::string kTiposGiss = "http://www.giss.com.br/tipos-v2_04.xsd";
const std::filesystem::path kEsquemasComReforma =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Giss" / "alt-sped-nfse-giss";

class GruposGiss : public ::testing::Test {
 protected:
  // A Giss component of the version, signing with the test certificate, validating against the
  // schemas with the tax-reform groups.
  TOrvoNFSeProviderGiss204& Provedor(TVersaoNFSe versao = TVersaoNFSe::ve204) {
    auto& c = nfse.Configuracoes();
    dfe::teste::PrepararAssinaturaDeTeste(c);
    c.Arquivos().SetPathSchemas(kEsquemasComReforma.string() + "/");
    c.Arquivos().Salvar = false;
    c.Geral().MontarPathSchema = false;
    c.Geral().Emitente.CNPJ = "11222333000181";
    c.Geral().Emitente.InscMun = "123456";
    nfse.SetProvedor(TnfseProvedor::proGiss, versao);
    return dynamic_cast<TOrvoNFSeProviderGiss204&>(*nfse.Provider());
  }
  // The RPS of the note as the Giss writer writes it.
  std::string Rps(TNFSe& nota, TVersaoNFSe versao = TVersaoNFSe::ve204) {
    std::string xml, alertas;
    Provedor(versao).GerarXml(nota, xml, alertas);
    return xml;
  }
  // The schema's verdict on the note sent alone: empty when valid.
  std::string Validar(const std::function<void(TNFSe&)>& ajuste) {
    TOrvoNFSeProviderGiss204& p = Provedor();
    nfse.NotasFiscais().Clear();
    TNFSe& nota = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(nota);
    ajuste(nota);
    TNFSeEmiteResponse r;
    r.NumeroLote = "1";
    r.ModoEnvio = TmodoEnvio::meUnitario;
    r.MaxRps = 1;
    p.MontarPedidoEmissao(r);
    p.ConferirSchema(r, TMetodo::tmGerar);
    return r.Erros.Count() ? r.Erros[0]->Descricao : "";
  }

  TOrvoNFSeX nfse;
};

// ---- Writer ---------------------------------------------------------------------------------------

// Each rule of the groups Giss adds, on a filled note: what the RPS holds and lacks, and the
// schemas accept it.
TEST_F(GruposGiss, TheWritersGroups) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> tem, naoTem;
  };
  const auto estrangeiro = [](TNFSe& n) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj.clear();
    t.IdentificacaoTomador.InscricaoMunicipal.clear();
    t.IdentificacaoTomador.Nif = "998877-X";
    t.Endereco.Endereco = "5th Avenue 10";
    t.Endereco.CodigoMunicipio = "9999999";
    t.Endereco.UF = "EX";
    t.Endereco.xMunicipio = "New York";
    t.Endereco.CEP = "10001";
    t.Endereco.CodigoPais = 2496;  // United States
  };
  const Caso casos[] = {
      {"Giss's order and names",
       [](TNFSe&) {},
       {"<CodigoNbs>115021000</CodigoNbs><Discriminacao>Suporte tecnico;Dezembro</Discriminacao><CodigoMunicipio>"
        "3550308</CodigoMunicipio><CodigoPais>0076</CodigoPais><ExigibilidadeISS>1</ExigibilidadeISS>",
        "<TomadorServico>"},
       {"<comExt>", "<trib>", "<IBSCBS>", "<Tomador>"}},
      {"piscofins with CST 06 at zero",
       [](TNFSe& n) { n.Servico.Valores.tribFed.CST = TCST::cst06; },
       {"<trib><tribFed><piscofins><CST>06</CST><pAliqPis>0.00</pAliqPis><pAliqCofins>0.00</pAliqCofins>"},
       {"<vBCPisCofins>", "<vPis>", "<vCofins>"}},
      {"piscofins with CST 01 and no values",
       [](TNFSe& n) { n.Servico.Valores.tribFed.CST = TCST::cst01; },
       {"<piscofins><CST>01</CST></piscofins>"},
       {"<pAliqPis>"}},
      {"piscofins with values",
       [](TNFSe& n) {
         TtribFed& t = n.Servico.Valores.tribFed;
         t.CST = TCST::cst01;
         t.vBCPisCofins = 1000;
         t.pAliqPis = 0.65;
         t.vPis = 6.5;
       },
       {"<piscofins><CST>01</CST><vBCPisCofins>1000.00</vBCPisCofins><pAliqPis>0.65</pAliqPis><vPis>6.50</vPis>"},
       {"<pAliqCofins>", "<vCofins>"}},
      {"foreign trade without an amount in the currency",
       [](TNFSe& n) {
         n.Servico.comExt.tpMoeda = 220;
         n.Servico.comExt.nDI = "123";
       },
       {},
       {"<comExt>"}},
      {"foreign trade",
       [](TNFSe& n) {
         TComExterior& c = n.Servico.comExt;
         c.mdPrestacao = TmdPrestacao::mpTransfronteirico;
         c.vincPrest = TvincPrest::vpSemVinculo;
         c.tpMoeda = 220;
         c.vServMoeda = 180.5;
         c.mecAFComexP = TmecAFComexP::mapsNenhum;
         c.mecAFComexT = TmecAFComexT::matsNenhum;
         c.movTempBens = TMovTempBens::mtNao;
         c.mdic = 0;
       },
       {"<tpMoeda>220</tpMoeda><vServMoeda>180.50</vServMoeda>", "</NumeroProcesso><comExt>",
        "<mdic>0</mdic></comExt></Servico>"},
       {"<nDI>"}},
      {"only an IBS/CBS tax situation",
       [](TNFSe& n) {
         n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
         n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
         n.IBSCBS.cIndOp = "100301";
       },
       {"<trib><tribFed></tribFed><totTrib><pTotTribSN>0.00</pTotTribSN></totTrib></trib><IBSCBS>",
        "<cLocalidadeIncid>3550308</cLocalidadeIncid><pRedutor>0.00</pRedutor></valores></IBSCBS></Valores>"},
       {"<piscofins>", "<vBC>", "<pTotTrib>"}},
      {"approximate taxes by percentage",
       [](TNFSe& n) {
         n.Servico.Valores.tribFed.CST = TCST::cst01;
         n.Servico.Valores.totTrib.pTotTribFed = 4.5;
       },
       {"<totTrib><pTotTrib><pTotTribFed>4.50</pTotTribFed><pTotTribEst>0.00</pTotTribEst><pTotTribMun>0.00"
        "</pTotTribMun></pTotTrib></totTrib>"},
       {"<pTotTribSN>"}},
      {"a foreign taker", estrangeiro,
       {"<NifTomador>998877-X</NifTomador>",
        "<EnderecoExterior><CodigoPais>0840</CodigoPais><EnderecoCompletoExterior>5th Avenue 10"
        "</EnderecoCompletoExterior><cEndPost>10001</cEndPost><xCidade>New York</xCidade><xEstProvReg>EX"
        "</xEstProvReg></EnderecoExterior>"},
       {"<Endereco><Endereco>"}},
      {"a country without a row", [](TNFSe& n) { n.Servico.CodigoPais = 9998; }, {}, {"<CodigoPais>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    c.ajuste(nota);
    const std::string rps = Rps(nota);
    for (const std::string& t : c.tem) EXPECT_NE(rps.find(t), std::string::npos) << t << "\n" << rps;
    for (const std::string& t : c.naoTem) EXPECT_EQ(rps.find(t), std::string::npos) << t << "\n" << rps;
    EXPECT_EQ(Validar(c.ajuste), "");
  }
}

// A municipality configured with 2.01 still gets Giss's provider, without the 2.04 taker's NIF and
// foreign address.
TEST_F(GruposGiss, Version201HasNoForeignTakerGroups) {
  TNFSe nota;
  PreencherNotaAbrasf2(nota);
  nota.Tomador.IdentificacaoTomador.Nif = "998877-X";
  nota.Tomador.Endereco.UF = "EX";
  nota.Tomador.Endereco.CodigoPais = 2496;
  const std::string rps = Rps(nota, TVersaoNFSe::ve201);
  EXPECT_EQ(rps.find("<NifTomador>"), std::string::npos) << rps;
  EXPECT_EQ(rps.find("<EnderecoExterior>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<TomadorServico>"), std::string::npos) << rps;
}

// ---- Reader ------------------------------------------------------------------------------------------------

// The groups of an NFS-e's "Valores" read into the note.
TEST_F(GruposGiss, TheReadersGroups) {
  struct Caso {
    const char* nome;
    std::string valores;  // what follows "ValorServicos" in the declaration's "Valores"
    std::function<void(const TNFSe&)> conferir;
  };
  const auto tribMun = [](const std::string& retencao) {
    return "<ns4:trib><ns4:tribMun><ns4:tribISSQN>1</ns4:tribISSQN><ns4:tpRetISSQN>" + retencao +
           "</ns4:tpRetISSQN></ns4:tribMun></ns4:trib>";
  };
  const Caso casos[] = {
      {"ISS retained by the taker", tribMun("2"),
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 20);
         EXPECT_EQ(n.Servico.Valores.tribMun.tpRetISSQN, TtpRetISSQN::trRetidoPeloTomador);
       }},
      {"ISS not retained", tribMun("1"),
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0);
       }},
      {"approximate taxes without an indicator",
       "<ns4:trib><ns4:totTrib><ns4:pTotTribSN>6.00</ns4:pTotTribSN></ns4:totTrib></ns4:trib>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indSim);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.totTrib.pTotTribSN, 6);
       }},
      {"approximate taxes not informed",
       "<ns4:trib><ns4:totTrib><ns4:indTotTrib>0</ns4:indTotTrib></ns4:totTrib></ns4:trib>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indNao); }},
      {"retained federal taxes",
       "<ns4:trib><ns4:tribFed><ns4:piscofins><ns4:CST>01</ns4:CST><ns4:vPis>6.50</ns4:vPis>"
       "<ns4:vCofins>30.00</ns4:vCofins></ns4:piscofins><ns4:vRetIRRF>3.00</ns4:vRetIRRF></ns4:tribFed></ns4:trib>",
       [](const TNFSe& n) {
         const TValores& v = n.Servico.Valores;
         EXPECT_EQ(v.tribFed.CST, TCST::cst01);
         EXPECT_DOUBLE_EQ(v.ValorIr, 3);
         EXPECT_DOUBLE_EQ(v.ValorPis, 6.5);
         EXPECT_DOUBLE_EQ(v.ValorCofins, 30);
       }},
      {"no retention keeps the declared value",
       "<ns4:ValorIr>5.00</ns4:ValorIr><ns4:trib><ns4:tribFed><ns4:vRetIRRF>0</ns4:vRetIRRF></ns4:tribFed></ns4:trib>",
       [](const TNFSe& n) { EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIr, 5); }},
      {"the IBS/CBS group",
       "<ns4:IBSCBS><ns4:finNFSe>0</ns4:finNFSe><ns4:indFinal>0</ns4:indFinal><ns4:cIndOp>100301</ns4:cIndOp>"
       "<ns4:indDest>0</ns4:indDest><ns4:valores><ns4:trib><ns4:gIBSCBS><ns4:CST>000</ns4:CST><ns4:cClassTrib>000001"
       "</ns4:cClassTrib></ns4:gIBSCBS></ns4:trib></ns4:valores></ns4:IBSCBS>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.IBSCBS.cIndOp, "100301");
         EXPECT_EQ(n.IBSCBS.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst000);
       }},
  };
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string("urn:x"); }, kTiposGiss};
  TOrvoNFSeProviderGiss204& p = Provedor();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string nfseXml = respostas.CompNfse("601", "42", "11222333000181", c.valores);
    nfseXml.replace(0, std::string("<ns4:CompNfse>").size(), "<ns4:CompNfse xmlns:ns4=\"" + kTiposGiss + "\">");
    TNFSe nota;
    TtpXML tipo{};
    std::string tratado;
    ASSERT_TRUE(p.LerXML(nfseXml, nota, tipo, tratado));
    EXPECT_EQ(nota.Numero, "601");
    c.conferir(nota);
  }
}

// An RPS written and read back: the ISO country code back to BACEN, the federal taxation whole.
TEST_F(GruposGiss, AnRpsReadBack) {
  TNFSe nota;
  PreencherNotaAbrasf2(nota);
  nota.Servico.Valores.tribFed.CST = TCST::cst06;
  nota.Servico.comExt.vServMoeda = 10;
  nota.Servico.comExt.tpMoeda = 220;
  const std::string rps = Rps(nota);
  ASSERT_NE(rps.find("<CodigoPais>0076</CodigoPais>"), std::string::npos);
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(Provedor().LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.CodigoPais, 1058);
  EXPECT_EQ(lida.Servico.Valores.tribFed.CST, TCST::cst06);
}

// The INI form: the foreign-trade, federal-tax and total-tax sections read into the note.
TEST_F(GruposGiss, TheIniSectionsAreRead) {
  TNFSe nota;
  ASSERT_TRUE(Provedor().LerIni("[IdentificacaoRps]\nNumero=42\nSerie=A\nTipo=1\n"
                                "[ComercioExterior]\nmdPrestacao=1\ntpMoeda=220\nvServMoeda=180,5\n"
                                "[tribFederal]\nCST=06\npAliqPis=0,65\nvRetIRRF=3\n"
                                "[totTrib]\nindTotTrib=0\npTotTribSN=6\n",
                                nota));
  EXPECT_EQ(nota.Servico.comExt.tpMoeda, 220);
  EXPECT_DOUBLE_EQ(nota.Servico.comExt.vServMoeda, 180.5);
  EXPECT_EQ(nota.Servico.Valores.tribFed.CST, TCST::cst06);
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.tribFed.pAliqPis, 0.65);
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.tribFed.vRetIRRF, 3);
  EXPECT_EQ(nota.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indNao);
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.totTrib.pTotTribSN, 6);
}

}  // namespace giss_grupos
}  // namespace
}  // namespace orvo::nfse::teste
