#include "nfse_legacy/mensagens/pnfs_nfse_g.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult MsgLoteContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// The program's clock held at 2027-03-04 09:08:07 while a test runs.
class TMsgLoteRelogio {
 public:
  TMsgLoteRelogio()
      : FAnterior(rtl::SetLocalClock([] { return rtl::EncodeDateTime(2027, 3, 4, 9, 8, 7, 0); })) {}
  ~TMsgLoteRelogio() { rtl::SetLocalClock(std::move(FAnterior)); }
  TMsgLoteRelogio(const TMsgLoteRelogio&) = delete;
  TMsgLoteRelogio& operator=(const TMsgLoteRelogio&) = delete;

 private:
  rtl::TLocalClock FAnterior;
};

// A generator filled as the web-service client fills it for a batch of the test company.
void MsgLotePreencher(TNFSeG& g, TnfseProvedor provedor) {
  g.Provedor = provedor;
  g.SetCNPJ("11.222.333/0001-81");
  g.IM = "12345";
  g.NumeroLote = "1";
  g.QtdeNotas = 2;
  g.Identificador = "Id";
  g.Notas = "<Rps/><Rps/>";
}

// The RPS of a note by a layout writer, numbered `numero`.
std::string MsgLoteRps(TLayOutXML layout, TnfseProvedor provedor, const std::string& numero,
                       const std::string& url, const std::string& identificador) {
  TNFSe nota;
  if (layout == loABRASFv1) {
    teste::PreencherNotaCompleta(nota);
  } else {
    teste::PreencherNotaCompletaAbrasf2(nota);
    nota.Servico.Valores.DescontoCondicionado = 0;
    nota.IntermediarioServico = TIdentificacaoIntermediarioServico();
  }
  nota.IdentificacaoRps.Numero = numero;
  TNFSeW facade(&nota);
  facade.SetLayOutXML(layout);
  TNFSeWClass& w = facade.NFSeWClass();
  w.Provedor = provedor;
  w.URL = url;
  w.Identificador = identificador;
  facade.GerarXml();
  return w.Gerador.ArquivoFormatoXML;
}

// The schema's verdict on a message: empty when valid, else the message.
std::string MsgLoteValidar(const std::string& xml, const std::string& esquema) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / esquema;
  return ssl.Validar(xml, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

bool MsgLoteBemFormado(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "msg.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool ok = doc != nullptr;
  xmlFreeDoc(doc);
  return ok;
}

// ---- ABRASF bodies against the published schemas ---------------------------------------

TEST(TNFSeG_EnviarLote, AbrasfV1BodyWithTwoRpsValidates) {
  TNFSeG g;
  MsgLotePreencher(g, proABRASFv1);
  g.Identificador = "id";
  g.Notas = MsgLoteRps(loABRASFv1, proABRASFv1, "123", teste::kNsAbrasf1, "id") +
            MsgLoteRps(loABRASFv1, proABRASFv1, "124", teste::kNsAbrasf1, "id");
  const std::string corpo = g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(corpo.substr(0, corpo.find("<ListaRps>")),
            "<LoteRps id=\"1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
            "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>");
  EXPECT_TRUE(MsgLoteContem(corpo, "<ListaRps>" + g.Notas + "</ListaRps></LoteRps>"));
  EXPECT_FALSE(g.PossuiAlertas) << g.Gerador.ListaDeAlertas.Text();
  const std::string envio =
      std::string("<EnviarLoteRpsEnvio xmlns=\"") + teste::kNsAbrasf1 + "\">" + corpo + "</EnviarLoteRpsEnvio>";
  EXPECT_EQ(MsgLoteValidar(envio, "abrasf-1.00/nfse.xsd"), "");
}

TEST(TNFSeG_EnviarLote, AbrasfV2BodiesValidateAndWriteTheDocumentByLength) {
  // The common ABRASF 2.0x body (the provider's document straight in the batch) against 2.02.
  TNFSeG g;
  MsgLotePreencher(g, proABase);
  g.VersaoNFSe = ve200;
  g.VersaoDados = "2.02";
  g.Notas = MsgLoteRps(loABRASFv2, proABase, "123", teste::kNsAbrasf2, "Id") +
            MsgLoteRps(loABRASFv2, proABase, "124", teste::kNsAbrasf2, "Id");
  std::string corpo = g.Gera_DadosMsgEnviarLote();
  EXPECT_TRUE(MsgLoteContem(corpo, "<LoteRps Id=\"1\" versao=\"2.02\"><NumeroLote>1</NumeroLote><CpfCnpj><Cnpj>"
                                   "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"));
  std::string envio = std::string("<EnviarLoteRpsEnvio xmlns=\"") + teste::kNsAbrasf2 + "\">" + corpo +
                      "</EnviarLoteRpsEnvio>";
  EXPECT_EQ(MsgLoteValidar(envio, "abrasf-2.02/nfse v2 02.xsd"), "");

  // An 11-digit document is a CPF.
  g.SetCNPJ("123.456.789-09");
  corpo = g.Gera_DadosMsgEnviarLote();
  EXPECT_TRUE(MsgLoteContem(corpo, "<CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"));
  envio = std::string("<EnviarLoteRpsEnvio xmlns=\"") + teste::kNsAbrasf2 + "\">" + corpo + "</EnviarLoteRpsEnvio>";
  EXPECT_EQ(MsgLoteValidar(envio, "abrasf-2.02/nfse v2 02.xsd"), "");

  // The providers that name the provider in a group follow 2.04.
  TNFSeG g4;
  MsgLotePreencher(g4, proAbacov2);
  g4.VersaoNFSe = ve200;
  g4.VersaoDados = "2.04";
  g4.Notas = MsgLoteRps(loABRASFv2, proAbacov2, "123", teste::kNsAbrasf2, "Id") +
             MsgLoteRps(loABRASFv2, proAbacov2, "124", teste::kNsAbrasf2, "Id");
  corpo = g4.Gera_DadosMsgEnviarLote();
  EXPECT_TRUE(MsgLoteContem(corpo, "<LoteRps versao=\"2.04\" Id=\"1\"><NumeroLote>1</NumeroLote><Prestador>"
                                   "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"));
  envio = std::string("<EnviarLoteRpsEnvio xmlns=\"") + teste::kNsAbrasf2 + "\">" + corpo + "</EnviarLoteRpsEnvio>";
  EXPECT_EQ(MsgLoteValidar(envio, "abrasf-2.04/nfse_v2-04.xsd"), "");
}

// Two hand-written RPS of a provider's own layout, numbered 1 and 2.
std::string MsgLoteDuasRps(const std::string& arquivo) {
  const std::string rps = teste::LerArquivoDeTeste("nfse_legacy/mensagens/testdata/" + arquivo);
  std::string r;
  for (const char* numero : {"1", "2"}) {
    std::string uma = rps;
    for (size_t p = uma.find("NUMERO"); p != std::string::npos; p = uma.find("NUMERO")) uma.replace(p, 6, numero);
    r += uma;
  }
  return r;
}

std::string MsgLoteAssinatura() { return teste::LerArquivoDeTeste("nfse_legacy/mensagens/testdata/assinatura.xml"); }

TEST(TNFSeG_EnviarLote, OwnLayoutBatchesValidateAgainstTheProvidersSchemas) {
  {
    TNFSeG g;
    MsgLotePreencher(g, proIssDSF);
    g.CodMunicipio = 3509502;
    g.RazaoSocial = "Empresa";
    g.DataInicial = rtl::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0);
    g.DataFinal = g.DataInicial;
    g.ValorTotalServicos = 100;
    g.VersaoXML = "1";
    g.Notas = MsgLoteDuasRps("rps_issdsf.xml");
    const std::string envio = "<ns1:ReqEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\">" +
                              g.Gera_DadosMsgEnviarLote() + MsgLoteAssinatura() + "</ns1:ReqEnvioLoteRPS>";
    EXPECT_EQ(MsgLoteValidar(envio, "ISSDSF/ReqEnvioLoteRPS.xsd"), "") << envio;
  }
  {
    TNFSeG g;
    MsgLotePreencher(g, proSP);
    g.VersaoDados = "1";
    g.DataInicial = rtl::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0);
    g.DataFinal = g.DataInicial;
    g.ValorTotalServicos = 200;
    g.Notas = MsgLoteDuasRps("rps_sp.xml");
    const std::string envio = "<PedidoEnvioLoteRPS xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">" +
                              g.Gera_DadosMsgEnviarLote() + MsgLoteAssinatura() + "</PedidoEnvioLoteRPS>";
    EXPECT_EQ(MsgLoteValidar(envio, "ISSSaoPaulo/PedidoEnvioLoteRPS_v01.xsd"), "") << envio;
  }
  {
    TNFSeG g;
    MsgLotePreencher(g, proEquiplano);
    g.CodMunicipio = 4127106;
    g.VersaoXML = "1";
    g.Notas = MsgLoteDuasRps("rps_equiplano.xml");
    const std::string envio = "<es:enviarLoteRpsEnvio xmlns:es=\"http://www.equiplano.com.br/esnfs\">" +
                              g.Gera_DadosMsgEnviarLote() + MsgLoteAssinatura() + "</es:enviarLoteRpsEnvio>";
    EXPECT_EQ(MsgLoteValidar(envio, "Equiplano/esRecepcionarLoteRpsEnvio_v01.xsd"), "") << envio;
  }
}

// ---- Attributes and the batch Id --------------------------------------------------------

TEST(TNFSeG_EnviarLote, BatchIdByProvider) {
  TMsgLoteRelogio relogio;
  struct Caso {
    TnfseProvedor provedor;
    int32_t municipio;
    std::string lote;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {proWebISS, 0, "9", "Lote00112233000144779"},
      {proWebISSv2, 0, "9", "Lote00112233000144779"},
      {proIssDSF, 0, "9", "lote9"},
      {proSmarAPDv1, 0, "9", "lote9"},
      {proAbaco, 1302603, "9", "L9"},
      {proAbaco, 3550308, "9", "9"},
      {proSaatri, 0, "9", "Lote_9_00112233000144"},
      {ProTecnos, 0, "x", "1202700112233000144" "0000000000000001"},
      {ProTecnos, 0, "42", "1202700112233000144" "0000000000000042"},
      {proSiam, 0, "9", "Lote_9_04032027_090807"},
      {proGINFES, 0, "9", "9"},
  };
  for (const Caso& c : casos) {
    TNFSeG g;
    g.Provedor = c.provedor;
    g.CodMunicipio = c.municipio;
    g.SetCNPJ("00.112.233/0001-44");
    g.IM = "77";
    g.NumeroLote = c.lote;
    g.Gera_DadosMsgEnviarLote();
    EXPECT_EQ(g.IdLote, c.esperado) << c.provedor << " " << c.lote;
  }

  TNFSeG el;
  el.Provedor = proEL;
  el.NumeroRps = "0034";
  el.SerieRps = "C";
  el.NameSpaceDad = "xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"";
  const std::string corpo = el.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(el.IdLote, "00000000000034C");
  // Without an Id attribute name EL still writes its Id element.
  EXPECT_TRUE(MsgLoteContem(
      corpo, "<LoteRps xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Id>00000000000034C</Id>"));
}

TEST(TNFSeG_EnviarLote, VersionAttributeSpellingAndSuppression) {
  struct Caso {
    TnfseProvedor provedor;
    std::string versaoDados;
    int32_t municipio;
    std::string abertura;
  };
  const std::vector<Caso> casos = {
      {proABRASFv2, "2.02", 0, "<LoteRps Id=\"1\" versao=\"2.02\">"},
      {proTinus, "2.02", 0, "<LoteRps Id=\"lote1\">"},
      {proABRASFv2, "", 0, "<LoteRps Id=\"1\">"},
      {profintelISS, "2.00", 0, "<LoteRps Id=\"1\">"},
      {profintelISS, "2.00", 3136702, "<LoteRps Id=\"1\" versao=\"2.00\">"},
      {proGovBR, "1.00", 0, "<LoteRps>"},  // neither Id nor version
  };
  for (const Caso& c : casos) {
    TNFSeG g;
    MsgLotePreencher(g, c.provedor);
    g.VersaoDados = c.versaoDados;
    g.CodMunicipio = c.municipio;
    EXPECT_TRUE(MsgLoteContem(g.Gera_DadosMsgEnviarLote(), c.abertura)) << c.provedor;
  }

  TNFSeG nb;
  MsgLotePreencher(nb, proNotaBlu);
  nb.VersaoDados = "1";
  EXPECT_TRUE(MsgLoteContem(nb.Gera_DadosMsgEnviarLote(), "<Cabecalho Versao=\"1\" xmlns=\"\">"));
  nb.VersaoDados.clear();
  EXPECT_TRUE(MsgLoteContem(nb.Gera_DadosMsgEnviarLote(), "<Cabecalho xmlns=\"\">"));
}

TEST(TNFSeG_EnviarLote, PrefixesAndRawListWrapper) {
  TNFSeG g;
  MsgLotePreencher(g, proABRASFv2);
  g.VersaoNFSe = ve200;
  g.Prefixo3 = "ns3:";
  g.Prefixo4 = "ns4:";
  EXPECT_EQ(g.Gera_DadosMsgEnviarLote(),
            "<ns3:LoteRps Id=\"1\"><ns4:NumeroLote>1</ns4:NumeroLote><ns4:CpfCnpj><ns4:Cnpj>11222333000181"
            "</ns4:Cnpj></ns4:CpfCnpj><ns4:InscricaoMunicipal>12345</ns4:InscricaoMunicipal><ns4:QuantidadeRps>2"
            "</ns4:QuantidadeRps><ns4:ListaRps><Rps/><Rps/></ns4:ListaRps></ns3:LoteRps>");
}

TEST(TNFSeG_EnviarLote, BethaWithoutRegistrationLeavesOutTheElementAndItsPrefix) {
  TNFSeG b;
  MsgLotePreencher(b, proBetha);
  b.IM.clear();
  b.Prefixo3 = "ns3:";
  const std::string corpo = b.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(corpo, "<LoteRps Id=\"1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
                   "<QuantidadeRps>2</QuantidadeRps><ListaRps><Rps/><Rps/></ListaRps></LoteRps>");
  EXPECT_EQ(b.Prefixo3, "");
  EXPECT_FALSE(b.PossuiAlertas);

  // Another provider of the same branch writes the element empty and raises its alert.
  TNFSeG o;
  MsgLotePreencher(o, proGINFES);
  o.IM.clear();
  EXPECT_TRUE(MsgLoteContem(o.Gera_DadosMsgEnviarLote(), "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal/>"));
  EXPECT_TRUE(o.PossuiAlertas);
  EXPECT_TRUE(MsgLoteContem(o.Gerador.ListaDeAlertas.Text(), "InscricaoMunicipal"));

  // ISSNet writes the document in its group even in 1.00.
  TNFSeG i;
  MsgLotePreencher(i, proISSNet);
  EXPECT_TRUE(MsgLoteContem(i.Gera_DadosMsgEnviarLote(), "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"));
}

// ---- Own layouts ---------------------------------------------------------------------------

TEST(TNFSeG_EnviarLote, ConamBodyWithCommaAmountsAndZeroTotals) {
  TNFSeG g;
  MsgLotePreencher(g, proCONAM);
  g.UserWeb = "usuario";
  g.SenhaWeb = "segredo";
  g.DataInicial = rtl::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0);
  g.DataFinal = rtl::EncodeDateTime(2026, 3, 9, 0, 0, 0, 0);
  g.OptanteSimples = snNao;
  g.ExigibilidadeISS = exiISSFixo;
  g.ValorTotalServicos = 1234.5;
  g.Notas = "<Reg20Item/>";
  EXPECT_EQ(g.Gera_DadosMsgEnviarLote(),
            "<Sdt_processarpsin xmlns=\"NFe\"><Login><CodigoUsuario>usuario</CodigoUsuario>"
            "<CodigoContribuinte>segredo</CodigoContribuinte></Login><SDTRPS><Ano>2026</Ano><Mes>03</Mes>"
            "<CPFCNPJ>11222333000181</CPFCNPJ><DTIni>02/03/2026</DTIni><DTFin>09/03/2026</DTFin>"
            "<Versao>2.00</Versao><Reg20><Reg20Item/></Reg20><Reg90><QtdRegNormal>2</QtdRegNormal>"
            "<ValorNFS>1234,50</ValorNFS><ValorISS>0,00</ValorISS><ValorDed>0,00</ValorDed>"
            "<ValorIssRetTom>0,00</ValorIssRetTom><ValorTributos>0,00</ValorTributos><QtdReg30>0</QtdReg30>"
            "</Reg90></SDTRPS></Sdt_processarpsin>");
  // The decimal comma stays on the generator after the call.
  EXPECT_EQ(g.Gerador.Opcoes.DecimalChar, U',');

  struct Caso {
    TnfseSimNao optante;
    TnfseExigibilidadeISS exigibilidade;
    std::string tipo;
  };
  const std::vector<Caso> casos = {
      {snSim, exiISSFixo, "<TipoTrib>4</TipoTrib>"},
      {snNao, exiExigivel, "<TipoTrib>1</TipoTrib>"},
      {snNao, exiImunidade, "<TipoTrib>2</TipoTrib>"},
      {snNao, exiSuspensaProcessoAdministrativo, "<TipoTrib>3</TipoTrib>"},
      {snNao, exiExportacao, "<TipoTrib>5</TipoTrib>"},
  };
  for (const Caso& c : casos) {
    TNFSeG t;
    MsgLotePreencher(t, proCONAM);
    t.OptanteSimples = c.optante;
    t.ExigibilidadeISS = c.exigibilidade;
    t.AliquotaSN = 2.5;
    t.DataOptanteSimples = rtl::EncodeDateTime(2020, 1, 2, 0, 0, 0, 0);
    const std::string corpo = t.Gera_DadosMsgEnviarLote();
    EXPECT_TRUE(MsgLoteContem(corpo, c.tipo)) << c.exigibilidade;
    if (c.optante == snSim) {
      EXPECT_TRUE(MsgLoteContem(corpo, "<DtAdeSN>02/01/2020</DtAdeSN><AlqIssSN_IP>2,50"));
    }
  }
}

TEST(TNFSeG_EnviarLote, ConamCredentialsAreEscaped) {
  TNFSeG g;
  MsgLotePreencher(g, proCONAM);
  g.UserWeb = "ana&filhos";
  g.SenhaWeb = "a<b>&c\"'";
  const std::string corpo = g.Gera_DadosMsgEnviarLote();
  EXPECT_TRUE(MsgLoteContem(corpo, "<CodigoUsuario>ana&amp;filhos</CodigoUsuario>"));
  EXPECT_TRUE(MsgLoteContem(corpo, "<CodigoContribuinte>a&lt;b&gt;&amp;c&quot;&#39;</CodigoContribuinte>"));
  EXPECT_TRUE(MsgLoteBemFormado(corpo)) << corpo;
  // The values never reach the path of open groups the alert lines show.
  g.Gerador.wCampo(dfe::TOrvoTipoCampo::tcStr, "", "X", 1, 1, 1, "");
  EXPECT_FALSE(MsgLoteContem(g.Gerador.ListaDeAlertas.Text(), "filhos"));
}

// The inner document Assessor Público carries stays a document once its carrier is read: the
// registration inside it is escaped before the carrier escapes the whole.
TEST(TNFSeG_EnviarLote, AssessorPublicoInnerDocumentKeepsCallerTextsEscaped) {
  TNFSeG g;
  MsgLotePreencher(g, proAssessorPublico);
  g.IM = "a < b & c";
  const std::string corpo = g.Gera_DadosMsgEnviarLote();
  xmlDocPtr doc = xmlReadMemory(corpo.data(), static_cast<int>(corpo.size()), "l.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr) << corpo;
  std::string interno;
  for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n != nullptr; n = n->next) {
    if (xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>("Webxml")) != 0) continue;
    xmlChar* t = xmlNodeGetContent(n);
    interno = reinterpret_cast<const char*>(t);
    xmlFree(t);
  }
  xmlFreeDoc(doc);
  EXPECT_TRUE(MsgLoteBemFormado(interno)) << interno;
  EXPECT_TRUE(MsgLoteContem(interno, "<INSCRICAO>a &lt; b &amp; c</INSCRICAO>")) << interno;
}

TEST(TNFSeG_EnviarLote, EquiplanoEntityCode) {
  TNFSeG g;
  MsgLotePreencher(g, proEquiplano);
  g.CodMunicipio = 4127106;
  g.VersaoXML = "1";
  g.OptanteSimples = snNao;
  EXPECT_EQ(g.Gera_DadosMsgEnviarLote(),
            "<lote><nrLote>1</nrLote><qtRps>2</qtRps><nrVersaoXml>1</nrVersaoXml><prestador><nrCnpj>"
            "11222333000181</nrCnpj><nrInscricaoMunicipal>12345</nrInscricaoMunicipal>"
            "<isOptanteSimplesNacional>2</isOptanteSimplesNacional><idEntidade>260</idEntidade></prestador>"
            "<listaRps><Rps/><Rps/></listaRps></lote>");
  EXPECT_FALSE(g.PossuiAlertas) << g.Gerador.ListaDeAlertas.Text();

  TNFSeG fora;
  MsgLotePreencher(fora, proEquiplano);
  fora.CodMunicipio = 3550308;
  fora.VersaoXML = "1";
  EXPECT_TRUE(MsgLoteContem(fora.Gera_DadosMsgEnviarLote(), "<idEntidade/>"));
  EXPECT_TRUE(fora.PossuiAlertas);
  EXPECT_TRUE(MsgLoteContem(fora.Gerador.ListaDeAlertas.Text(), "idEntidade"));

  // Every municipality Equiplano publishes a code for has it, not only the first ones listed.
  for (const auto& [municipio, entidade] : {std::pair{4100806, "350"}, std::pair{4128609, "72"}, std::pair{4114906, "750"}}) {
    TNFSeG outra;
    MsgLotePreencher(outra, proEquiplano);
    outra.CodMunicipio = municipio;
    outra.VersaoXML = "1";
    EXPECT_TRUE(MsgLoteContem(outra.Gera_DadosMsgEnviarLote(), std::string("<idEntidade>") + entidade + "</idEntidade>"))
        << municipio;
  }
}

TEST(TNFSeG_EnviarLote, IssDsfHeaderWithTheTomCode) {
  TNFSeG g;
  MsgLotePreencher(g, proIssDSF);
  g.CodMunicipio = 3509502;  // Campinas, TOM 6291
  g.RazaoSocial = "Empresa";
  g.Transacao = true;
  g.DataInicial = rtl::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0);
  g.DataFinal = rtl::EncodeDateTime(2026, 3, 9, 0, 0, 0, 0);
  g.ValorTotalServicos = 100;
  g.VersaoXML = "1";
  EXPECT_EQ(g.Gera_DadosMsgEnviarLote(),
            "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
            "<RazaoSocialRemetente>Empresa</RazaoSocialRemetente><transacao>true</transacao>"
            "<dtInicio>2026-03-02</dtInicio><dtFim>2026-03-09</dtFim><QtdRPS>2</QtdRPS>"
            "<ValorTotalServicos>100.00</ValorTotalServicos><ValorTotalDeducoes>0.00</ValorTotalDeducoes>"
            "<Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho><Lote Id=\"lote1\"><Rps/><Rps/></Lote>");
}

TEST(TNFSeG_EnviarLote, SaoPauloSuppressesDecimalsOnlyWithinItsBranch) {
  TNFSeG g;
  MsgLotePreencher(g, proSP);
  g.VersaoDados = "1";
  g.DataInicial = rtl::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0);
  g.DataFinal = rtl::EncodeDateTime(2026, 3, 2, 0, 0, 0, 0);
  g.ValorTotalServicos = 100;
  g.ValorTotalDeducoes = 2.5;
  EXPECT_EQ(g.Gera_DadosMsgEnviarLote(),
            "<Cabecalho Versao=\"1\" xmlns=\"\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente>"
            "<transacao>false</transacao><dtInicio>2026-03-02</dtInicio><dtFim>2026-03-02</dtFim>"
            "<QtdRPS>2</QtdRPS><ValorTotalServicos>100</ValorTotalServicos>"
            "<ValorTotalDeducoes>2.50</ValorTotalDeducoes></Cabecalho><Rps/><Rps/>");
  EXPECT_FALSE(g.Gerador.Opcoes.SuprimirDecimais);
  // The synchronous message of SP is its batch message.
  EXPECT_EQ(g.Gera_DadosMsgEnviarSincrono(), g.Gera_DadosMsgEnviarLote());
}

TEST(TNFSeG_EnviarLote, OtherBranchesGoldenBodies) {
  TMsgLoteRelogio relogio;
  struct Caso {
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {proAgili, ve100,
       "<UnidadeGestora>99888777000166</UnidadeGestora><LoteRps><NumeroLote>1</NumeroLote>"
       "<IdentificacaoPrestador><ChaveDigital>chave</ChaveDigital><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal></IdentificacaoPrestador><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps><Versao>1.00</Versao>"},
      {proAgiliv2, ve200,
       "<LoteRps><NumeroLote>1</NumeroLote><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proInfisc, ve100,
       "<envioLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><dhTrans>2027-03-04 09:08:07</dhTrans>"
       "<Rps/><Rps/></envioLote>"},
      {proNFSeBrasil, ve100,
       "<LoteRps codMunicipio=\"3550308\" Id=\"1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proGoverna, ve100,
       "<LoteRps><CodCadBic>12345</CodCadBic><VrsArq>1</VrsArq><ChvAcs>chave</ChvAcs><Rps/><Rps/></LoteRps>"},
      {proIPM, ve100, "<Rps/><Rps/>"},
      {proISSJoinville, ve200,
       "<LoteRps Id=\"1\"><NumeroLote>1</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proAssessorPublico, ve100,
       "<Nfse.Execute xmlns=\"nfse\"><Operacao>1</Operacao><Usuario>usuario</Usuario><Senha>segredo</Senha>"
       "<Webxml>&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;&lt;MESCOMP&gt;03&lt;/MESCOMP&gt;&lt;ANOCOMP&gt;2027"
       "&lt;/ANOCOMP&gt;&lt;INSCRICAO&gt;12345&lt;/INSCRICAO&gt;&lt;VERSAO&gt;1&lt;/VERSAO&gt;"
       "&lt;/IDENTIFICACAO&gt;&lt;NOTAS&gt;&lt;Rps/&gt;&lt;Rps/&gt;&lt;/NOTAS&gt;&lt;/NFSE&gt;</Webxml>"
       "</Nfse.Execute>"},
      {proGeisWeb, ve100, "<CnpjCpf>11222333000181</CnpjCpf><NumeroLote>1</NumeroLote><Rps/><Rps/>"},
      {proSigep, ve200,
       "<credenciais><usuario>usuario</usuario><senha>segredo</senha><chavePrivada>chave</chavePrivada>"
       "</credenciais><LoteRps Id=\"1\"><NumeroLote>1</NumeroLote><CpfCnpj><Cnpj>11222333000181</Cnpj>"
       "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proElotech, ve200,
       "<IdentificacaoRequerente><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal><Senha>segredo</Senha><Homologa>false</Homologa>"
       "</IdentificacaoRequerente><LoteRps><NumeroLote>1</NumeroLote><CpfCnpj><Cnpj>11222333000181</Cnpj>"
       "</CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proSiapSistemas, ve200,
       "<LoteRps><NumeroLote>1</NumeroLote><Cnpj><Cnpj>11222333000181</Cnpj></Cnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proAdm, ve200,
       "<LoteRps Id=\"1\"><NumeroLote>1</NumeroLote><CpfCnpj><Cnpj>11.222.333/0001-81</Cnpj></CpfCnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal><Key>chave-k</Key><Auth>auth-a</Auth>"
       "<RequestId>pedido</RequestId><QuantidadeRps>2</QuantidadeRps><Resposta>1</Resposta>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
  };
  for (const Caso& c : casos) {
    TNFSeG g;
    MsgLotePreencher(g, c.provedor);
    g.VersaoNFSe = c.versao;
    g.CodMunicipio = 3550308;
    g.SetCNPJPrefeitura("99.888.777/0001-66");
    g.ChaveAcessoPrefeitura = "chave";
    g.UserWeb = "usuario";
    g.SenhaWeb = "segredo";
    g.VersaoXML = "1";
    g.Key = "chave-k";
    g.Auth = "auth-a";
    g.RequestId = "pedido";
    g.Resposta = 1;
    if (c.provedor == proAgiliv2 || c.provedor == proAgili) g.Identificador.clear();
    EXPECT_EQ(g.Gera_DadosMsgEnviarLote(), c.esperado) << c.provedor;
  }
}

TEST(TNFSeG_EnviarLote, CredentialsNeverReachTheAlertLines) {
  TNFSeG g;
  MsgLotePreencher(g, proAssessorPublico);
  g.UserWeb = "usuario-longo";
  g.SenhaWeb = "senha-muito-secreta";
  g.Gera_DadosMsgEnviarLote();
  EXPECT_TRUE(g.PossuiAlertas);
  const std::string alertas = g.Gerador.ListaDeAlertas.Text();
  EXPECT_TRUE(MsgLoteContem(alertas, "Senha"));
  EXPECT_FALSE(MsgLoteContem(alertas, "senha-muito-secreta")) << alertas;
  EXPECT_FALSE(MsgLoteContem(alertas, "usuario-longo")) << alertas;
}

// ---- Synchronous and generate messages, and the providers without them -----------------

TEST(TNFSeG_Mensagens, ProvidersWithoutTheMessageGetAnEmptyText) {
  for (int p = 0; p < kQuantidadeProvedores; ++p) {
    const auto provedor = static_cast<TnfseProvedor>(p);
    TNFSeG g;
    MsgLotePreencher(g, provedor);
    g.NumeroRps = "1";
    g.Notas = "<Rps><InfDeclaracao/><Servico></Servico></Rps>";
    const std::string lote = g.Gera_DadosMsgEnviarLote();
    EXPECT_EQ(lote.empty(), provedor == proNenhum) << p;
    const std::string sincrono = g.Gera_DadosMsgEnviarSincrono();
    if (mensagens::kSemEnviarSincrono.Contem(provedor)) {
      EXPECT_EQ(sincrono, "") << p;
    } else {
      EXPECT_EQ(sincrono, lote) << p;
    }
    const std::string gerar = g.Gera_DadosMsgGerarNFSe();
    if (mensagens::kSemGerarNFSe.Contem(provedor)) {
      EXPECT_EQ(gerar, "") << p;
    }
  }
  // The lists as given: spot rows of each.
  EXPECT_TRUE(mensagens::kSemEnviarSincrono.Contem(proABRASFv2));
  EXPECT_TRUE(mensagens::kSemEnviarSincrono.Contem(proTinus));
  EXPECT_FALSE(mensagens::kSemEnviarSincrono.Contem(proNotaBlu));
  EXPECT_FALSE(mensagens::kSemEnviarSincrono.Contem(proSP));
  EXPECT_TRUE(mensagens::kSemGerarNFSe.Contem(proGINFES));
  EXPECT_TRUE(mensagens::kSemGerarNFSe.Contem(proSiat));
  EXPECT_FALSE(mensagens::kSemGerarNFSe.Contem(proWebISS));
}

TEST(TNFSeG_Mensagens, GenerateBodiesByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {proWebISS,
       "<LoteRps Id=\"Lote11222333000181123451\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
       "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
       "<ListaRps><Rps/><Rps/></ListaRps></LoteRps>"},
      {proEL, ""},
      {proAgili, "<UnidadeGestora>99888777000166</UnidadeGestora><Rps/><Rps/>"},
      {proNotaBlu,
       "<Cabecalho xmlns=\"\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente></Cabecalho>"
       "<Rps/><Rps/>"},
      {proSigep,
       "<credenciais><usuario>u</usuario><senha>s</senha><chavePrivada>c</chavePrivada></credenciais>"
       "<Rps/><Rps/>"},
      {proABase, "<Rps/><Rps/>"},
      {proGINFES, ""},
  };
  for (const Caso& c : casos) {
    TNFSeG g;
    MsgLotePreencher(g, c.provedor);
    g.SetCNPJPrefeitura("99888777000166");
    g.UserWeb = "u";
    g.SenhaWeb = "s";
    g.ChaveAcessoPrefeitura = "c";
    EXPECT_EQ(g.Gera_DadosMsgGerarNFSe(), c.esperado) << c.provedor;
  }

  // SiapSistemas turns the first RPS into the batch element, and keeps the change in Notas.
  TNFSeG s;
  MsgLotePreencher(s, proSiapSistemas);
  s.Notas = "<Rps><InfDeclaracao>a<Servico></Servico></Rps><Rps><InfDeclaracao>b<Servico></Servico></Rps>";
  const std::string esperado =
      "<LoteRps><InfDeclaracao>a<Servico></Servico></LoteRps><Rps><InfDeclaracao>b<Servico></Servico></Rps>";
  EXPECT_EQ(s.Gera_DadosMsgGerarNFSe(), esperado);
  EXPECT_EQ(s.Notas, esperado);
}

TEST(TNFSeG_Mensagens, SecondCallStartsEmptyButKeepsPrefixOptionsAndAlerts) {
  TNFSeG g;
  MsgLotePreencher(g, proCONAM);
  g.Gera_DadosMsgEnviarLote();
  const int alertas = g.Gerador.ListaDeAlertas.Count();
  g.Provedor = proABRASFv1;
  g.Prefixo4 = "p:";
  const std::string corpo = g.Gera_DadosMsgEnviarLote();
  EXPECT_EQ(corpo.rfind("<LoteRps", 0), 0U) << corpo;  // no trace of the first body
  EXPECT_EQ(g.Gerador.Opcoes.DecimalChar, U',');       // the CONAM comma stays
  EXPECT_EQ(g.Gerador.Prefixo, "");                    // the batch closes under P3
  EXPECT_GE(g.Gerador.ListaDeAlertas.Count(), alertas);

  // Betha's emptied P3 stays empty on the next call.
  TNFSeG b;
  MsgLotePreencher(b, proBethav2);
  b.Prefixo3 = "ns3:";
  b.Gera_DadosMsgEnviarLote();
  b.Provedor = proABRASFv2;
  EXPECT_EQ(b.Gera_DadosMsgEnviarLote().rfind("<LoteRps", 0), 0U);
  EXPECT_EQ(b.Prefixo3, "");
}

TEST(TNFSeG_Mensagens, DocumentSettersKeepDigits) {
  TNFSeG g;
  g.SetCNPJ("11.222.333/0001-81");
  g.SetCNPJTomador("123.456.789-09");
  g.SetCNPJInter(" 11.444.777/0001-61 ");
  g.SetCNPJPrefeitura("abc");
  EXPECT_EQ(g.CNPJ(), "11222333000181");
  EXPECT_EQ(g.CNPJTomador(), "12345678909");
  EXPECT_EQ(g.CNPJInter(), "11444777000161");
  EXPECT_EQ(g.CNPJPrefeitura(), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
