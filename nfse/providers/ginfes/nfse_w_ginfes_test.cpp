// The Ginfes RPS writer and reader: the RPS of a note with every Ginfes group filled (element by
// element, "ns4:" on each), the values and the groups each rule writes or leaves out, the round
// trips of the XML and of the INI form, and the codes a document may carry that are none.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "dfe/xml/xml_serializacao.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"
#include "nfse/providers/ginfes/nfse_r_ginfes.h"
#include "nfse/providers/ginfes/nfse_w_ginfes.h"
#include "nfse/providers/ginfes/nfse_w_ginfes_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

class RpsGinfes : public ::testing::Test {
 protected:
  // The clock pinned: the INI form writes the reception time of a note without one, and a second
  // passing between two rounds would make them differ.
  RpsGinfes() : relogio(rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); })) {
    nfse.SetProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100);
    PreencherNotaGinfes(nota);
  }
  ~RpsGinfes() override { rtl::SetLocalClock(relogio); }
  TOrvoNFSeProviderGinfes& Provedor() { return dynamic_cast<TOrvoNFSeProviderGinfes&>(*nfse.Provider()); }
  // The RPS of the note with the municipality's parameters; alerts into *alertas.
  std::string Rps(TNFSe& n, const std::string& params = "", std::string* alertas = nullptr) {
    // (a new parameter text adds to the list the provider holds: the list is emptied first)
    Provedor().ConfigGeral().Params.Clear();
    Provedor().ConfigGeral().Params.SetAsString(params);
    auto escritor = Provedor().InstanciarGravadorXml(n);
    escritor->GerarXml();
    if (alertas) *alertas = escritor->ListaDeAlertas.Text();
    return escritor->Document().Xml();
  }
  // The text of the element (first of that name, any prefix); "(none)" when absent.
  static std::string Valor(const std::string& xml, const std::string& tag) {
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<ns4:" + tag + ">([^<]*)</ns4:" + tag + ">")) ? m.str(1) : "(none)";
  }
  static bool Tem(const std::string& xml, const std::string& tag) {
    return std::regex_search(xml, std::regex("<ns4:" + tag + "[ />]"));
  }
  // The note read back from the RPS by the Ginfes reader.
  TNFSe Ler(const std::string& xml) {
    TNFSe lida;
    auto leitor = Provedor().InstanciarLeitorXml(lida);
    leitor->Arquivo = xml;
    leitor->LerXml();
    return lida;
  }

  // The notes sent as one asynchronous batch (numbered 1, 2, ... in their order): each RPS of the
  // batch must be the one the note writes alone, with the same alerts.
  void LoteDeRpsComoCadaNotaSozinha(std::vector<TNFSe> notas, const std::string& lote) {
    nfse.Configuracoes().Arquivos().Salvar = false;
    for (size_t i = 0; i < notas.size(); ++i) {
      notas[i].IdentificacaoRps.Numero = std::to_string(i + 1);
      nfse.NotasFiscais().New()->NFSe() = notas[i];
    }
    TNFSeEmiteResponse r;
    r.NumeroLote = lote;
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.MinRps = 1;
    r.MaxRps = 50;
    Provedor().MontarPedidoEmissao(r);
    ASSERT_EQ(r.Erros.Count(), 0);
    for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
      TNotaFiscal& n = *nfse.NotasFiscais().Items(i);
      std::string sozinho, alertas;
      Provedor().GerarXml(n.NFSe(), sozinho, alertas);
      // As the message carries it: in UTF-8, without line breaks.
      EXPECT_EQ(n.XmlRps, foundation::TrocarQuebrasDeLinha(foundation::GarantirXmlUtf8(sozinho), "")) << "RPS " << i + 1;
      EXPECT_EQ(n.Alertas(), alertas) << "RPS " << i + 1;
    }
  }

  rtl::TLocalClock relogio;
  TOrvoNFSeX nfse;
  TNFSe nota;
};

// Every element under "ns4:", in the layout's order, each Ginfes group where it belongs.
TEST_F(RpsGinfes, ANoteWithEveryGroupGivesTheGoldenRps) {
  std::string xml = Rps(nota);
  xml = std::regex_replace(xml, std::regex("<ns4:DataEmissao>[^<]*</ns4:DataEmissao>"), "<ns4:DataEmissao/>");
  EXPECT_EQ(
      xml,
      "<ns4:Rps xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\">"
      "<ns4:InfRps Id=\"Rps_42B\"><ns4:IdentificacaoRps><ns4:Numero>42</ns4:Numero><ns4:Serie>B</ns4:Serie>"
      "<ns4:Tipo>1</ns4:Tipo></ns4:IdentificacaoRps><ns4:DataEmissao/><ns4:NaturezaOperacao>1</ns4:NaturezaOperacao>"
      "<ns4:RegimeEspecialTributacao>1</ns4:RegimeEspecialTributacao>"
      "<ns4:OptanteSimplesNacional>2</ns4:OptanteSimplesNacional><ns4:IncentivadorCultural>2</ns4:IncentivadorCultural>"
      "<ns4:Status>1</ns4:Status><ns4:Servico><ns4:Valores><ns4:ValorServicos>1000.00</ns4:ValorServicos>"
      "<ns4:ValorDeducoes>7.50</ns4:ValorDeducoes><ns4:ValorPis>6.50</ns4:ValorPis>"
      "<ns4:ValorCofins>30.00</ns4:ValorCofins><ns4:ValorInss>11.00</ns4:ValorInss><ns4:ValorIr>15.00</ns4:ValorIr>"
      "<ns4:ValorCsll>10.00</ns4:ValorCsll><ns4:IssRetido>2</ns4:IssRetido><ns4:ValorIss>20.00</ns4:ValorIss>"
      "<ns4:OutrasRetencoes>1.00</ns4:OutrasRetencoes><ns4:Aliquota>0.0200</ns4:Aliquota>"
      "<ns4:DescontoIncondicionado>5.00</ns4:DescontoIncondicionado>"
      "<ns4:DescontoCondicionado>2.00</ns4:DescontoCondicionado>"
      "<ns4:trib><ns4:tribFed><ns4:piscofins><ns4:CST>01</ns4:CST><ns4:vBCPisCofins>1000.00</ns4:vBCPisCofins>"
      "<ns4:pAliqPis>0.65</ns4:pAliqPis><ns4:pAliqCofins>3.00</ns4:pAliqCofins><ns4:vPis>6.50</ns4:vPis>"
      "<ns4:vCofins>30.00</ns4:vCofins><ns4:tpRetPisCofins>1</ns4:tpRetPisCofins></ns4:piscofins></ns4:tribFed>"
      "<ns4:totTrib><ns4:pTotTrib><ns4:pTotTribFed>13.45</ns4:pTotTribFed><ns4:pTotTribEst>0.00</ns4:pTotTribEst>"
      "<ns4:pTotTribMun>2.00</ns4:pTotTribMun></ns4:pTotTrib></ns4:totTrib></ns4:trib>"
      "<ns4:IBSCBS><ns4:finNFSe>0</ns4:finNFSe><ns4:indFinal>1</ns4:indFinal><ns4:cIndOp></ns4:cIndOp>"
      "<ns4:indDest>0</ns4:indDest><ns4:valores><ns4:trib><ns4:gIBSCBS><ns4:CST>000</ns4:CST>"
      "<ns4:cClassTrib>000001</ns4:cClassTrib></ns4:gIBSCBS></ns4:trib><ns4:cLocalidadeIncid>3516200</ns4:cLocalidadeIncid>"
      "<ns4:pRedutor>10.00</ns4:pRedutor><ns4:vBC>1000.00</ns4:vBC></ns4:valores></ns4:IBSCBS>"
      "</ns4:Valores><ns4:ItemListaServico>01.07</ns4:ItemListaServico><ns4:CodigoCnae>6201501</ns4:CodigoCnae>"
      "<ns4:CodigoTributacaoMunicipio>010700</ns4:CodigoTributacaoMunicipio>"
      "<ns4:Discriminacao>Suporte tecnico\\nDezembro</ns4:Discriminacao><ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio>"
      "<ns4:CodigoNbs>115021000</ns4:CodigoNbs><ns4:comExt><ns4:mdPrestacao>2</ns4:mdPrestacao>"
      "<ns4:vincPrest>1</ns4:vincPrest><ns4:tpMoeda>978</ns4:tpMoeda><ns4:vServMoeda>180.50</ns4:vServMoeda>"
      "<ns4:mecAFComexP>03</ns4:mecAFComexP><ns4:mecAFComexT>04</ns4:mecAFComexT><ns4:movTempBens>1</ns4:movTempBens>"
      "<ns4:nDI>DI123</ns4:nDI><ns4:nRE>RE456</ns4:nRE><ns4:mdic>1</ns4:mdic></ns4:comExt></ns4:Servico>"
      "<ns4:Prestador><ns4:Cnpj>11222333000181</ns4:Cnpj><ns4:InscricaoMunicipal>12345</ns4:InscricaoMunicipal>"
      "</ns4:Prestador><ns4:Tomador><ns4:IdentificacaoTomador><ns4:CpfCnpj><ns4:Cpf>11144477735</ns4:Cpf>"
      "</ns4:CpfCnpj><ns4:InscricaoMunicipal>998877</ns4:InscricaoMunicipal></ns4:IdentificacaoTomador>"
      "<ns4:RazaoSocial>Maria da Silva</ns4:RazaoSocial><ns4:EnderecoExterior><ns4:CodigoPais>0620</ns4:CodigoPais>"
      "<ns4:EnderecoCompletoExterior>Rua Augusta 10, Lisboa</ns4:EnderecoCompletoExterior>"
      "<ns4:cEndPost>1100-053</ns4:cEndPost><ns4:xCidade>Lisboa</ns4:xCidade><ns4:xEstProvReg>Lisboa</ns4:xEstProvReg>"
      "</ns4:EnderecoExterior><ns4:Contato><ns4:Telefone>1133334444</ns4:Telefone>"
      "<ns4:Email>maria@exemplo.com.br</ns4:Email></ns4:Contato></ns4:Tomador></ns4:InfRps></ns4:Rps>\n");
}


// The six tax values always, the rate's form by the municipality's parameters, "Aliquota" at zero
// for a Simples Nacional issuer only, decided again for every note.
TEST_F(RpsGinfes, TheValuesAndTheRate) {
  TNFSe zerada = nota;
  TValores& v = zerada.Servico.Valores;
  v.ValorPis = v.ValorCofins = v.ValorInss = v.ValorIr = v.ValorCsll = v.ValorIss = 0;
  const std::string xml = Rps(zerada);
  for (const char* tag : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "ValorIss"})
    EXPECT_EQ(Valor(xml, tag), "0.00") << tag;

  struct Caso {
    const char* params;
    double aliquota;
    TnfseSimNao simples;
    const char* escrito;
  };
  const Caso casos[] = {
      {"", 5, TnfseSimNao::snNao, "0.0500"},
      {"Aliquota2Casas:", 5, TnfseSimNao::snNao, "0.05"},
      {"NaoDividir100:", 5, TnfseSimNao::snNao, "5.0000"},
      {"", 0, TnfseSimNao::snSim, "0.0000"},
      {"", 0, TnfseSimNao::snNao, "(none)"},
  };
  for (const Caso& c : casos) {
    TNFSe n = nota;
    n.Servico.Valores.Aliquota = c.aliquota;
    n.OptanteSimplesNacional = c.simples;
    EXPECT_EQ(Valor(Rps(n, c.params), "Aliquota"), c.escrito) << c.params << " " << c.aliquota;
  }
}

// One writer for a Simples Nacional note and then a note of an issuer outside it: the second has
// no "Aliquota" at zero.
TEST_F(RpsGinfes, TheSimplesNacionalRateIsDecidedForEachNote) {
  auto escritor = Provedor().InstanciarGravadorXml(nota);
  TNFSe simples = nota, fora = nota;
  simples.Servico.Valores.Aliquota = fora.Servico.Valores.Aliquota = 0;
  simples.OptanteSimplesNacional = TnfseSimNao::snSim;
  fora.OptanteSimplesNacional = TnfseSimNao::snNao;
  escritor->NFSe = &simples;
  escritor->GerarXml();
  EXPECT_TRUE(Tem(escritor->Document().Xml(), "Aliquota"));
  escritor->NFSe = &fora;
  escritor->GerarXml();
  EXPECT_FALSE(Tem(escritor->Document().Xml(), "Aliquota"));
  EXPECT_FALSE(Tem(Rps(fora), "Aliquota"));
}

// Which groups each rule writes.
TEST_F(RpsGinfes, EachGroupOnlyWhenItsRuleSays) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::function<void(const std::string&)> confere;
  };
  const Caso casos[] = {
      {"no foreign amount", [](TNFSe& n) { n.Servico.comExt.vServMoeda = 0; },
       [](const std::string& x) { EXPECT_FALSE(Tem(x, "comExt")) << x; }},
      {"CST 04 at zero",
       [](TNFSe& n) {
         n.Servico.Valores.tribFed = {};
         n.Servico.Valores.tribFed.CST = TCST::cst04;
       },
       [](const std::string& x) {
         EXPECT_NE(x.find("<ns4:piscofins><ns4:CST>04</ns4:CST><ns4:pAliqPis>0.00</ns4:pAliqPis>"
                          "<ns4:pAliqCofins>0.00</ns4:pAliqCofins><ns4:tpRetPisCofins>"),
                   std::string::npos)
             << x;
       }},
      {"CST 01 at zero",
       [](TNFSe& n) {
         n.Servico.Valores.tribFed = {};
         n.Servico.Valores.tribFed.CST = TCST::cst01;
       },
       [](const std::string& x) {
         EXPECT_NE(x.find("<ns4:piscofins><ns4:CST>01</ns4:CST></ns4:piscofins>"), std::string::npos) << x;
       }},
      {"only the Simples percentage",
       [](TNFSe& n) {
         n.Servico.Valores.totTrib = {};
         n.Servico.Valores.totTrib.pTotTribSN = 6;
       },
       [](const std::string& x) {
         EXPECT_NE(x.find("<ns4:totTrib><ns4:pTotTribSN>6.00</ns4:pTotTribSN></ns4:totTrib>"), std::string::npos) << x;
         EXPECT_FALSE(Tem(x, "pTotTrib")) << x;
       }},
      {"no percentage", [](TNFSe& n) { n.Servico.Valores.totTrib = {}; },
       [](const std::string& x) {
         EXPECT_NE(x.find("</ns4:DescontoCondicionado><ns4:IBSCBS>"), std::string::npos) << x;
         EXPECT_FALSE(Tem(x, "tribFed")) << x;
       }},
      {"no CST", [](TNFSe& n) { n.Servico.Valores.tribFed.CST = TCST::cstVazio; },
       [](const std::string& x) {
         EXPECT_NE(x.find("</ns4:DescontoCondicionado><ns4:trib><ns4:totTrib>"), std::string::npos) << x;
         EXPECT_FALSE(Tem(x, "tribFed")) << x;
       }},
      {"abroad without street", [](TNFSe& n) { n.Tomador.Endereco.Endereco.clear(); },
       [](const std::string& x) {
         EXPECT_FALSE(Tem(x, "EnderecoExterior")) << x;
         EXPECT_FALSE(Tem(x, "Endereco")) << x;
       }},
      {"in Brazil",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoPais = 1058;
         n.Tomador.Endereco.CodigoMunicipio = "3550308";
       },
       [](const std::string& x) {
         EXPECT_TRUE(Tem(x, "Endereco")) << x;
         EXPECT_FALSE(Tem(x, "EnderecoExterior")) << x;
       }},
      {"no country given (the monitor's form)", [](TNFSe& n) { n.Tomador.Endereco.CodigoPais = 0; },
       [](const std::string& x) { EXPECT_FALSE(Tem(x, "EnderecoExterior")) << x; }},
      {"no IBS/CBS data", [](TNFSe& n) { n.IBSCBS = {}; },
       [](const std::string& x) { EXPECT_FALSE(Tem(x, "IBSCBS")) << x; }},
      {"no taker", [](TNFSe& n) { n.Tomador = {}; },
       [](const std::string& x) { EXPECT_TRUE(std::regex_search(x, std::regex("<ns4:Tomador/>|<ns4:Tomador></ns4:Tomador>"))) << x; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n = nota;
    c.ajuste(n);
    c.confere(Rps(n));
  }
}

// A note without the groups the city's v03 schema predates is valid against it.
TEST_F(RpsGinfes, ANoteWithoutTheNewGroupsValidatesAgainstTheCitysSchema) {
  TNFSe n = nota;
  n.Servico.CodigoNBS.clear();
  n.Servico.comExt = {};
  n.Servico.Valores.totTrib = {};
  n.IBSCBS = {};
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310100";
  const std::string rps = Rps(n);
  const std::string lote =
      "<EnviarLoteRpsEnvio xmlns=\"http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\" "
      "xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\"><LoteRps Id=\"L1\"><ns4:NumeroLote>1</ns4:NumeroLote>"
      "<ns4:Cnpj>11222333000181</ns4:Cnpj><ns4:InscricaoMunicipal>12345</ns4:InscricaoMunicipal>"
      "<ns4:QuantidadeRps>1</ns4:QuantidadeRps><ns4:ListaRps>" +
      std::regex_replace(rps, std::regex("<ns4:Rps[^>]*>"), "<ns4:Rps>") + "</ns4:ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  EXPECT_EQ(orvo::testing::ConferirEsquema(lote, orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                                     "Ginfes" / "servico_enviar_lote_rps_envio_v03.xsd"),
            "");
}

// What the writer wrote the reader gives back.
TEST_F(RpsGinfes, TheRpsReadBackKeepsEveryGinfesGroup) {
  const TNFSe lida = Ler(Rps(nota));
  EXPECT_EQ(lida.Servico.CodigoNBS, "115021000");
  const TComExterior& c = lida.Servico.comExt;
  EXPECT_EQ(c.mdPrestacao, nota.Servico.comExt.mdPrestacao);
  EXPECT_EQ(c.vincPrest, nota.Servico.comExt.vincPrest);
  EXPECT_EQ(c.tpMoeda, 978);
  EXPECT_DOUBLE_EQ(c.vServMoeda, 180.5);
  EXPECT_EQ(c.mecAFComexP, nota.Servico.comExt.mecAFComexP);
  EXPECT_EQ(c.mecAFComexT, nota.Servico.comExt.mecAFComexT);
  EXPECT_EQ(c.movTempBens, nota.Servico.comExt.movTempBens);
  EXPECT_EQ(c.nDI, "DI123");
  EXPECT_EQ(c.nRE, "RE456");
  EXPECT_EQ(c.mdic, 1);
  const TEndereco& e = lida.Tomador.Endereco;
  EXPECT_EQ(e.CodigoPais, 6076);
  EXPECT_EQ(e.Endereco, "Rua Augusta 10, Lisboa");
  EXPECT_EQ(e.CEP, "1100-053");
  EXPECT_EQ(e.xMunicipio, "Lisboa");
  EXPECT_EQ(e.UF, "Lisboa");
  const TtotTrib& t = lida.Servico.Valores.totTrib;
  EXPECT_DOUBLE_EQ(t.pTotTribFed, 13.45);
  EXPECT_DOUBLE_EQ(t.pTotTribEst, 0);
  EXPECT_DOUBLE_EQ(t.pTotTribMun, 2);
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst000);
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "000001");
  EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3516200);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.pRedutor, 10);
  EXPECT_DOUBLE_EQ(lida.infNFSe.IBSCBS.valores.vBC, 1000);
}

// An empty code gives its table's first member (a code outside the table stops the reading); a
// foreign amount with a point is read as it stands; the percentages beside "totTrib", as older
// documents have them, are still found.
TEST_F(RpsGinfes, TheReaderTakesCodesThroughTheirTables) {
  const std::string semModo = std::regex_replace(Rps(nota), std::regex("<ns4:mdPrestacao>2</ns4:mdPrestacao>"),
                                                 "<ns4:mdPrestacao></ns4:mdPrestacao>");
  const std::string moeda =
      std::regex_replace(semModo, std::regex("<ns4:vServMoeda>180.50</ns4:vServMoeda>"), "<ns4:vServMoeda>1234.56</ns4:vServMoeda>");
  const TNFSe lida = Ler(moeda);
  EXPECT_EQ(lida.Servico.comExt.mdPrestacao, TmdPrestacao{});
  EXPECT_DOUBLE_EQ(lida.Servico.comExt.vServMoeda, 1234.56);
  const std::string fora = std::regex_replace(
      std::regex_replace(moeda, std::regex("<ns4:totTrib><ns4:pTotTrib>"), "<ns4:pTotTrib>"),
      std::regex("</ns4:pTotTrib></ns4:totTrib>"), "</ns4:pTotTrib><ns4:totTrib><ns4:pTotTribSN>4.00</ns4:pTotTribSN></ns4:totTrib>");
  const TNFSe antiga = Ler(fora);
  EXPECT_DOUBLE_EQ(antiga.Servico.Valores.totTrib.pTotTribFed, 13.45);
  EXPECT_DOUBLE_EQ(antiga.Servico.Valores.totTrib.pTotTribSN, 4);
}

// The INI form: written, read and written again gives the same text; a section missing leaves the
// note as it was.
TEST_F(RpsGinfes, TheIniFormGoesRoundAndAMissingSectionChangesNothing) {
  auto escritor = Provedor().InstanciarGravadorXml(nota);
  const std::string ini = escritor->GerarIni();
  EXPECT_NE(ini.find("[ComercioExterior]"), std::string::npos) << ini;
  TNFSe lida;
  auto leitor = Provedor().InstanciarLeitorXml(lida);
  leitor->Arquivo = ini;
  leitor->LerIni();
  const std::string segundo = Provedor().InstanciarGravadorXml(lida)->GerarIni();
  // Ginfes's sections come back as they were written (the layout's own sections are the ABRASF
  // 1.00 reader's), and a second round changes nothing.
  EXPECT_EQ(segundo.substr(segundo.find("[tribFederal]")), ini.substr(ini.find("[tribFederal]")));
  TNFSe terceira;
  auto leitor2 = Provedor().InstanciarLeitorXml(terceira);
  leitor2->Arquivo = segundo;
  leitor2->LerIni();
  EXPECT_EQ(Provedor().InstanciarGravadorXml(terceira)->GerarIni(), segundo);

  TNFSe mantida = nota;
  auto semSecao = Provedor().InstanciarLeitorXml(mantida);
  semSecao->Arquivo = std::regex_replace(ini, std::regex("\\[ComercioExterior\\][^\\[]*"), "");
  semSecao->LerIni();
  EXPECT_EQ(mantida.Servico.comExt.nDI, "DI123");
  EXPECT_DOUBLE_EQ(mantida.Servico.comExt.vServMoeda, 180.5);
  EXPECT_EQ(mantida.Servico.comExt.mecAFComexT, nota.Servico.comExt.mecAFComexT);
}

// What the writer finds wrong are its alerts, never a refusal: a foreign taker without postal code
// gets its empty mandatory element with "Nenhum valor informado"; a currency code of four digits an
// alert of its size, and both are still written.
TEST_F(RpsGinfes, FindingsAreAlertsAndTheRpsIsStillWritten) {
  TNFSe n = nota;
  n.Tomador.Endereco.CEP.clear();
  n.Servico.comExt.tpMoeda = 9781;
  std::string alertas;
  const std::string xml = Rps(n, "", &alertas);
  EXPECT_NE(xml.find("<ns4:cEndPost></ns4:cEndPost>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ns4:tpMoeda>9781</ns4:tpMoeda>"), std::string::npos) << xml;
  EXPECT_NE(alertas.find("cEndPost"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("tpMoeda"), std::string::npos) << alertas;
}


// A batch's RPS are written by one writer, note after note: each is the RPS a writer made for it
// alone writes, with its own alerts, whatever the notes before it held (a Simples Nacional rate at
// zero, a taker abroad, a long description).
TEST_F(RpsGinfes, EachRpsOfABatchIsTheOneItsNoteWritesAlone) {
  std::vector<TNFSe> notas(4, nota);
  notas[0].OptanteSimplesNacional = TnfseSimNao::snSim;
  notas[0].Servico.Valores.Aliquota = 0;
  notas[1].OptanteSimplesNacional = TnfseSimNao::snNao;
  notas[1].Servico.Valores.Aliquota = 0;
  notas[2].Tomador.Endereco.CodigoPais = 1600;
  notas[2].Servico.Discriminacao = std::string(2100, 'x');  // longer than the layout takes: an alert
  notas[3].Tomador.Endereco.CodigoPais = 1058;
  LoteDeRpsComoCadaNotaSozinha(notas, "7");
  if (HasFatalFailure()) return;
  EXPECT_NE(nfse.NotasFiscais().Items(2)->Alertas().find("Discriminacao"), std::string::npos);
  EXPECT_TRUE(Tem(nfse.NotasFiscais().Items(0)->XmlRps, "Aliquota"));
  EXPECT_FALSE(Tem(nfse.NotasFiscais().Items(1)->XmlRps, "Aliquota"));
}


// The RPS the program writes, its groups as text, is the one the same writer makes with every
// group an element, byte for byte and alert for alert, for each group and option; a field the
// markup cannot hold has the note made as a tree.
struct CasoDeTexto {
  const char* nome;
  const char* params;
  void (*nota)(TNFSe&);
  void (*opcoes)(TNFSeW_ABRASFv1&);
  bool emTexto = true;
};

void SemIBSCBS(TNFSe& n) {
  n.IBSCBS = {};
  n.infNFSe.IBSCBS = {};
}

const CasoDeTexto kCasosDeTexto[] = {
    {"every Ginfes group, IBS/CBS among them", "", [](TNFSe&) {}, nullptr},
    {"every group but IBS/CBS", "", &SemIBSCBS, nullptr},
    {"IBS/CBS with a recipient and a property", "",
     [](TNFSe& n) {
       n.IBSCBS.dest.xNome = "Destino & Cia";
       n.IBSCBS.dest.CNPJCPF = "11444777000161";
       n.IBSCBS.imovel.cCIB = "12345678";
     },
     nullptr},
    {"IBS/CBS with referenced notes, a regular regime, deferrals and a presumed credit", "",
     [](TNFSe& n) {
       TIBSCBSDPS& g = n.IBSCBS;
       for (int i = 0; i < 100; ++i) g.gRefNFSe.New()->refNFSe = i == 3 ? "curta" : std::string(50, '1');
       g.cIndOp = "020101";
       g.tpOper = TtpOperGovNFSe{1};
       g.tpEnteGov = TtpEnteGov{2};
       g.finNFSe = TfinNFSe{1};
       TgIBSCBS& t = g.valores.trib.gIBSCBS;
       t.cCredPres = TcCredPres{1};
       t.gTribRegular.CSTReg = TCSTIBSCBS::cst000;
       t.gTribRegular.cClassTribReg = "000001";
       t.gDif = {.pDifUF = 1.5, .pDifMun = 0, .pDifCBS = 2.125};
       n.infNFSe.IBSCBS.pRedutor = 0;
       n.infNFSe.IBSCBS.valores.vBC = 0;
     },
     nullptr},
    {"IBS/CBS with reimbursement documents", "",
     [](TNFSe& n) {
       TdocumentosCollectionItem* d = n.IBSCBS.valores.gReeRepRes.documentos.New();
       d->dFeNacional.ChaveDFe = std::string(44, '3');
       d->vlrReeRepRes = 10;
     },
     nullptr},
    {"IBS/CBS groups the options leave out, and its tags renamed", "",
     [](TNFSe& n) {
       n.IBSCBS.dest.xNome = "Destino";
       n.IBSCBS.valores.trib.gIBSCBS.gDif.pDifUF = 3;
     },
     [](TNFSeW_ABRASFv1& e) {
       e.GerarDest = false;
       e.GerargDif = false;
       e.TagCST = "CSTIBS";
       e.NrOcorrcIndOp = 0;
       e.NrOcorrtpOper = 1;
     }},
    {"accents and markup characters in the texts", "",
     [](TNFSe& n) {
       SemIBSCBS(n);
       n.Servico.Discriminacao = "Manutenção & reparo > 2 \"já\" 'ok' de ações";
       n.Tomador.RazaoSocial = "João & Filhos <Ltda>";
       n.Tomador.Endereco.Endereco = "Rua São João, 5 & 7";
       n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12&34";
     },
     nullptr},
    {"accents kept", "",
     [](TNFSe& n) { n.Servico.Discriminacao = "Serviço técnico"; },
     [](TNFSeW_ABRASFv1& e) { e.Opcoes().RetirarAcentos = false; }},
    {"blanks at the ends and doubled, tabs", "",
     [](TNFSe& n) {
       n.Servico.Discriminacao = "  Suporte   tecnico\tmensal  ";
       n.Tomador.RazaoSocial = " Maria  da Silva ";
       n.IdentificacaoRps.Serie = " B ";
     },
     nullptr},
    {"line breaks and the line-break marker in the texts", "",
     [](TNFSe& n) {
       n.Servico.Discriminacao = "linha 1\nlinha 2\r\nlinha 3;linha 4";
       n.OutrasInformacoes = "a\nb";
     },
     [](TNFSeW_ABRASFv1& e) { e.NrOcorrOutrasInformacoes = 0; }},
    {"a text holding a CDATA section goes as a tree", "",
     [](TNFSe& n) { n.Servico.Discriminacao = "antes <![CDATA[x < y]]> depois"; }, nullptr, false},
    {"a text holding a byte zero goes as a tree", "",
     [](TNFSe& n) { n.Tomador.RazaoSocial = std::string("Maria\0Silva", 11); },
     [](TNFSeW_ABRASFv1& e) { e.Opcoes().RetirarAcentos = false; }, false},
    {"a byte zero taken out with the accents", "",
     [](TNFSe& n) { n.Tomador.RazaoSocial = std::string("Maria\0Silva", 11); }, nullptr},
    {"an intermediary with a CNPJ", "",
     [](TNFSe& n) {
       n.Intermediario.RazaoSocial = "Intermediadora Ltda";
       n.Intermediario.Identificacao.CpfCnpj = "11.444.777/0001-61";
       n.Intermediario.Identificacao.InscricaoMunicipal = "5555";
     },
     nullptr},
    {"an intermediary with a CPF", "",
     [](TNFSe& n) {
       SemIBSCBS(n);
       n.Intermediario.RazaoSocial = "Jose";
       n.Intermediario.Identificacao.CpfCnpj = "111.444.777-35";
     },
     nullptr},
    {"an intermediary with a name alone", "", [](TNFSe& n) { n.Intermediario.RazaoSocial = "Sem Documento"; },
     nullptr},
    {"an intermediary with a document alone", "",
     [](TNFSe& n) { n.Intermediario.Identificacao.CpfCnpj = "123"; }, nullptr},
    {"construction work, its ART missing", "",
     [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra = "OBRA-1"; }, nullptr},
    {"construction work under the model's spelling", "",
     [](TNFSe& n) {
       n.ConstrucaoCivil.CodigoObra = "OBRA-1";
       n.ConstrucaoCivil.Art = "ART-2";
     },
     [](TNFSeW_ABRASFv1& e) { e.TagConstrucaoCivil = "ContrucaoCivil"; }},
    {"a replaced RPS", "",
     [](TNFSe& n) {
       n.RpsSubstituido.Numero = "A-77";
       n.RpsSubstituido.Serie = "";
       n.RpsSubstituido.Tipo = n.IdentificacaoRps.Tipo;
     },
     nullptr},
    {"deductions and every value, with many decimals", "",
     [](TNFSe& n) {
       TValores& v = n.Servico.Valores;
       v.ValorServicos = 1234.5678;
       v.ValorDeducoes = 0.005;
       v.ValorPis = 0.1 + 0.2;
       v.ValorCofins = 3.14159;
       v.ValorInss = 1e14;
       v.ValorIr = -2.5;
       v.DescontoIncondicionado = 1.999;
       v.DescontoCondicionado = 7;
       v.Aliquota = 2.5555;
       v.ValorIssRetido = 12.345;
       n.Servico.comExt.vServMoeda = 0.1234;
       n.Servico.Valores.tribFed.pAliqPis = 0.655;
     },
     [](TNFSeW_ABRASFv1& e) {
       e.NrOcorrValorDeducoes = 1;
       e.NrOcorrDescIncond = 0;
       e.NrOcorrDescCond = 1;
       e.NrOcorrValorISSRetido_2 = 1;
       e.NrOcorrValorTotalRecebido = 0;
       e.NrOcorrBaseCalc = 1;
       e.NrOcorrValLiq = 1;
       e.NrOcorrOutrasRet = 1;
       e.NrOcorrValorISSRetido_1 = 1;
     }},
    {"values that are no plain numbers", "",
     [](TNFSe& n) {
       TValores& v = n.Servico.Valores;
       v.ValorServicos = std::numeric_limits<double>::quiet_NaN();
       v.ValorDeducoes = std::numeric_limits<double>::infinity();
       v.ValorPis = -0.0;
       v.ValorCofins = 1e300;
       v.ValorInss = 5e-324;
       v.ValorIr = 0.004999999;
       n.Servico.Valores.totTrib.pTotTribFed = 123456.789;
     },
     [](TNFSeW_ABRASFv1& e) { e.NrOcorrValorDeducoes = 1; }},
    {"integers padded, zero and negative", "",
     [](TNFSe& n) {
       n.Servico.comExt.tpMoeda = 12;
       n.Servico.comExt.mdic = -1;
       n.infNFSe.IBSCBS.cLocalidadeIncid = 0;
       n.Tomador.Endereco.CodigoPais = 1600;
     },
     nullptr},
    {"an integer over its size, a zero currency, the country of a taker abroad in Brazil", "",
     [](TNFSe& n) {
       n.Servico.comExt.tpMoeda = 0;
       n.infNFSe.IBSCBS.cLocalidadeIncid = 12345678;
       n.Tomador.Endereco.CodigoMunicipio = "9999999";
       n.Tomador.Endereco.CodigoPais = 1058;
     },
     [](TNFSeW_ABRASFv1& e) { e.NrOcorrCodigoPaisTomador = 1; }},
    {"the rate's format and its division", "Aliquota2Casas\nDividir100",
     [](TNFSe& n) { n.Servico.Valores.Aliquota = 0.05; }, [](TNFSeW_ABRASFv1& e) { e.NrOcorrAliquota = 1; }},
    {"not divided by 100", "NaoDividir100", [](TNFSe& n) { n.Servico.Valores.Aliquota = 5; },
     [](TNFSeW_ABRASFv1& e) { e.NrOcorrAliquota = 1; }},
    {"Simples Nacional, its rate zero", "",
     [](TNFSe& n) {
       n.OptanteSimplesNacional = TnfseSimNao::snSim;
       n.Servico.Valores.Aliquota = 0;
     },
     nullptr},
    {"a special regime, and the options that leave fields out", "",
     [](TNFSe& n) { n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao{1}; },
     [](TNFSeW_ABRASFv1& e) {
       e.NrOcorrNaturezaOperacao = -1;
       e.NrOcorrStatus = -1;
       e.NrOcorrItemListaServico = -1;
       e.NrOcorrRegimeEspecialTributacao = 1;
       e.NrOcorrCodigoCnae = 1;
       e.NrOcorrCodTribMun = -1;
     }},
    {"the service item unformatted, a date-only emission", "NaoFormatarItemServico",
     [](TNFSe& n) { n.Servico.ItemListaServico = "1.05"; },
     [](TNFSeW_ABRASFv1& e) { e.FormatoEmissao = TOrvoTipoCampo::tcDat; }},
    {"a taker in Brazil with address and contact", "",
     [](TNFSe& n) {
       n.Tomador.Endereco = {};
       TEndereco& e = n.Tomador.Endereco;
       e.Endereco = "Avenida Paulista";
       e.Numero = "1000";
       e.Complemento = "Sala 5";
       e.Bairro = "Bela Vista";
       e.CodigoMunicipio = "3550308";
       e.UF = "SP";
       e.CEP = "01310-100";
       e.CodigoPais = 1058;
       n.Tomador.Contato.Telefone = "(11) 3333-4444";
       n.Tomador.Contato.Email = "maria@exemplo.com.br";
     },
     [](TNFSeW_ABRASFv1& e) {
       e.NrOcorrComplTomador = 1;
       e.NrOcorrInscEstTomador = 0;
       e.NrOcorrFoneTomador = 1;
       e.NrOcorrEmailTomador = -1;
     }},
    {"a taker in Brazil whose country is always written", "",
     [](TNFSe& n) {
       TEndereco& e = n.Tomador.Endereco;
       e.CodigoPais = 0;
       e.CodigoMunicipio = "9999999";
       e.UF = "EX";
       e.CEP = "123";
     },
     [](TNFSeW_ABRASFv1& e) { e.NrOcorrCodigoPaisTomador = 0; }},
    {"a taker in Brazil, the country option on", "", [](TNFSe& n) { n.Tomador.Endereco.CodigoPais = 1058; },
     [](TNFSeW_ABRASFv1& e) { e.NrOcorrCodigoPaisTomador = 1; }},
    {"a taker abroad without a street", "", [](TNFSe& n) { n.Tomador.Endereco.Endereco.clear(); }, nullptr},
    {"a taker abroad without its postal code", "", [](TNFSe& n) { n.Tomador.Endereco.CEP.clear(); }, nullptr},
    {"a taker with a CNPJ, no registration", "",
     [](TNFSe& n) {
       n.Tomador.IdentificacaoTomador.CpfCnpj = "11444777000161";
       n.Tomador.IdentificacaoTomador.InscricaoMunicipal.clear();
       n.Tomador.IdentificacaoTomador.Nif = "NIF-1";
     },
     nullptr},
    {"a taker with a registration alone", "",
     [](TNFSe& n) {
       n.Tomador = {};
       n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "998877";
     },
     nullptr},
    {"no taker", "", [](TNFSe& n) { n.Tomador = {}; }, nullptr},
    {"no taker and no empty group", "", [](TNFSe& n) { n.Tomador = {}; },
     [](TNFSeW_ABRASFv1& e) { e.GerarTagTomadorMesmoVazia = false; }},
    {"fields over their sizes and under", "",
     [](TNFSe& n) {
       n.IdentificacaoRps.Numero = std::string(20, '9');
       n.IdentificacaoRps.Serie = "SERIE1";
       n.Tomador.RazaoSocial = std::string(200, 'a');
       n.Servico.Discriminacao = std::string(2100, 'x');
       n.Servico.CodigoNBS = "1234567890";
       n.Servico.CodigoMunicipio = "123";
       n.Servico.comExt.tpMoeda = 9781;
       n.Servico.comExt.nDI = "DI-0123456789-X";
       n.Prestador.IdentificacaoPrestador.CpfCnpj = "123";
       n.Servico.Valores.ValorServicos = 12345678901234.5;
     },
     nullptr},
    {"mandatory fields empty", "",
     [](TNFSe& n) {
       n.IdentificacaoRps.Serie.clear();
       n.Servico.Discriminacao.clear();
       n.Servico.CodigoMunicipio.clear();
       n.Prestador.IdentificacaoPrestador.CpfCnpj.clear();
       n.DataEmissao = 0;
     },
     nullptr},
    {"CST 04: the rates mandatory at zero", "",
     [](TNFSe& n) {
       TtribFed& f = n.Servico.Valores.tribFed;
       f = {};
       f.CST = TCST::cst04;
     },
     nullptr},
    {"no federal situation, the Simples Nacional percentage alone", "",
     [](TNFSe& n) {
       n.Servico.Valores.tribFed = {};
       n.Servico.Valores.totTrib = {};
       n.Servico.Valores.totTrib.pTotTribSN = 4.5;
     },
     nullptr},
    {"no approximate taxes, no foreign trade", "",
     [](TNFSe& n) {
       n.Servico.Valores.totTrib = {};
       n.Servico.comExt = {};
       n.Servico.CodigoNBS.clear();
     },
     nullptr},
    {"only checked, nothing written", "", [](TNFSe& n) { n.IdentificacaoRps.Serie.clear(); },
     [](TNFSeW_ABRASFv1& e) { e.Opcoes().SomenteValidar = true; }},
    {"the description made from the items", "",
     [](TNFSe& n) {
       TItemServicoCollectionItem* i = n.Servico.ItemServico.New();
       i->Descricao = "Item & um";
       i->Quantidade = 2;
       i->ValorUnitario = 10.5;
       i->ValorTotal = 21;
       n.Servico.Valores.ValorServicos = 0;
     },
     [](TNFSeW_ABRASFv1& e) { e.FormatoDiscriminacao = TFormatoDiscriminacao::fdConsolidado; }},
};

TEST_F(RpsGinfes, TheRpsWrittenAsTextIsTheOneItsElementsMake) {
  const TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
  // As the provider writes a note for a message (TOrvoNFSeXProvider::GerarXml).
  // With `somenteTexto`, as the provider asks: the text alone when the writer gives it.
  const auto escrever = [&](TNFSeW_Ginfes& e, TNFSe& n, void (*opcoes)(TNFSeW_ABRASFv1&), std::string& alertas,
                            bool somenteTexto = false, bool* semDocumento = nullptr) {
    e.NFSe = &n;
    e.SomenteTexto = somenteTexto;
    e.IniParams = &geral.PIniParams();
    e.FormatoDiscriminacao = geral.FormatoDiscriminacao;
    dfe::TOrvoXmlWriterOptions& o = e.Opcoes();
    o.FormatoAlerta = geral.FormatoAlerta();
    o.RetirarAcentos = geral.RetirarAcentos;
    o.RetirarEspacos = geral.RetirarEspacos;
    o.QuebraLinha = nfse.Configuracoes().WebServices().QuebradeLinha;
    e.CamposEmTexto = true;
    if (opcoes) opcoes(e);
    e.GerarXml();
    alertas = e.ListaDeAlertas.Text();
    std::string xml;
    const bool texto = e.TextoEscrito(xml);
    if (semDocumento) *semDocumento = texto;
    if (texto) return xml;
    e.Document().SaveOptions |= dfe::kSalvarQuebrasComoReferencia;
    return e.Document().Xml();
  };
  for (const CasoDeTexto& caso : kCasosDeTexto) {
    SCOPED_TRACE(caso.nome);
    Provedor().ConfigGeral().Params.Clear();
    Provedor().ConfigGeral().Params.SetAsString(caso.params);
    TNFSe paraTexto = nota;
    caso.nota(paraTexto);
    TNFSe paraElementos = paraTexto;
    auto emTexto = TNFSeWClass::Criar<TNFSeW_Ginfes>(Provedor());
    auto emElementos = TNFSeWClass::Criar<TNFSeW_GinfesEmElementos>(Provedor());
    std::string alertasTexto, alertasElementos;
    const std::string texto = escrever(*emTexto, paraTexto, caso.opcoes, alertasTexto);
    const std::string elementos = escrever(*emElementos, paraElementos, caso.opcoes, alertasElementos);
    EXPECT_EQ(emTexto->EscritaEmTexto(), caso.emTexto);
    EXPECT_FALSE(emElementos->EscritaEmTexto());
    EXPECT_EQ(texto, elementos);
    EXPECT_EQ(alertasTexto, alertasElementos);
    EXPECT_EQ(paraTexto.InfID.ID, paraElementos.InfID.ID);
    EXPECT_EQ(paraTexto.Servico.Discriminacao, paraElementos.Servico.Discriminacao);
    EXPECT_NE(texto.find("InfRps"), std::string::npos);
    // The text alone, as the provider takes it, with the document of the case before still in
    // the writer (the same writer writes the next note of a batch).
    TNFSe paraSoTexto = nota;
    caso.nota(paraSoTexto);
    std::string alertasSoTexto;
    bool semDocumento = false;
    EXPECT_EQ(escrever(*emTexto, paraSoTexto, caso.opcoes, alertasSoTexto, true, &semDocumento), elementos);
    EXPECT_EQ(alertasSoTexto, alertasElementos);
    if (&caso == &kCasosDeTexto[0] || &caso == &kCasosDeTexto[1]) {
      EXPECT_TRUE(semDocumento);
    }
    std::string nada;
    EXPECT_FALSE(emTexto->TextoEscrito(nada)) << "the text is taken once";
  }
}

// In a batch, one writer writes a note again as a tree when the markup cannot hold one of its
// fields, and the notes after it as text: each RPS is the one its note writes alone.
TEST_F(RpsGinfes, ANoteWrittenAsATreeLeavesNothingForTheNextOfTheBatch) {
  std::vector<TNFSe> notas(3, nota);
  notas[1].Servico.Discriminacao = "antes <![CDATA[x]]> depois";
  notas[1].IdentificacaoRps.Serie.clear();  // an alert of its own
  LoteDeRpsComoCadaNotaSozinha(notas, "8");
  if (HasFatalFailure()) return;
  EXPECT_NE(nfse.NotasFiscais().Items(1)->XmlRps.find("<![CDATA[x]]>"), std::string::npos);
  EXPECT_EQ(nfse.NotasFiscais().Items(2)->Alertas(), nfse.NotasFiscais().Items(0)->Alertas());
}

}  // namespace
}  // namespace orvo::nfse::teste
