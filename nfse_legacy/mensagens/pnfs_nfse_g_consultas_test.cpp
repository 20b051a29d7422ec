#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

constexpr const char* kMsgConsNs1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

::testing::AssertionResult MsgConsContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

std::string MsgConsValidar(const std::string& xml, const std::string& esquema) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / esquema;
  return ssl.Validar(xml, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

std::string MsgConsEnvolver(const std::string& raiz, const std::string& ns, const std::string& corpo) {
  return "<" + raiz + " xmlns=\"" + ns + "\">" + corpo + "</" + raiz + ">";
}

void MsgConsPreencher(TNFSeG& g, TnfseProvedor provedor, TVersaoNFSe versao = ve100) {
  g.Provedor = provedor;
  g.VersaoNFSe = versao;
  g.SetCNPJ("11.222.333/0001-81");
  g.IM = "12345";
  g.NumeroLote = "7";
  g.Protocolo = "987654";
  g.NumeroRps = "123";
  g.SerieRps = "A1";
  g.TipoRps = "1";
  g.NumeroNFSe = "55";
  g.Identificador = "Id";
}

// ---- ABRASF queries against the published schemas ------------------------------------------

TEST(TNFSeG_Consultas, AbrasfV1QueriesValidate) {
  TNFSeG g;
  MsgConsPreencher(g, proGINFES);
  g.DataInicial = rtl::EncodeDateTime(2026, 3, 1, 0, 0, 0, 0);
  g.DataFinal = rtl::EncodeDateTime(2026, 3, 31, 0, 0, 0, 0);
  const std::string sit = g.Gera_DadosMsgConsSitLote();
  EXPECT_EQ(sit, "<Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
                 "<Protocolo>987654</Protocolo>");
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarSituacaoLoteRpsEnvio", kMsgConsNs1, sit), "abrasf-1.00/nfse.xsd"),
            "");
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarLoteRpsEnvio", kMsgConsNs1, g.Gera_DadosMsgConsLote()),
                           "abrasf-1.00/nfse.xsd"),
            "");
  const std::string rps = g.Gera_DadosMsgConsNFSeRPS();
  EXPECT_TRUE(MsgConsContem(rps, "<IdentificacaoRps><Numero>123</Numero><Serie>A1</Serie><Tipo>1</Tipo>"
                                 "</IdentificacaoRps><Prestador>"));
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarNfseRpsEnvio", kMsgConsNs1, rps), "abrasf-1.00/nfse.xsd"), "");
  const std::string nfse = g.Gera_DadosMsgConsNFSe();
  EXPECT_TRUE(MsgConsContem(nfse, "<NumeroNfse>55</NumeroNfse><PeriodoEmissao><DataInicial>2026-03-01</DataInicial>"
                                  "<DataFinal>2026-03-31</DataFinal></PeriodoEmissao>"));
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarNfseEnvio", kMsgConsNs1, nfse), "abrasf-1.00/nfse.xsd"), "");
}

TEST(TNFSeG_Consultas, AbrasfV2QueriesValidate) {
  TNFSeG g;
  MsgConsPreencher(g, proABase, ve200);
  const std::string lote = g.Gera_DadosMsgConsLote();
  EXPECT_EQ(lote, "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                  "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><Protocolo>987654</Protocolo>");
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarLoteRpsEnvio", kNameSpaceAbrasfNFSe, lote),
                           "abrasf-2.04/nfse_v2-04.xsd"),
            "");
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarNfseRpsEnvio", kNameSpaceAbrasfNFSe, g.Gera_DadosMsgConsNFSeRPS()),
                           "abrasf-2.04/nfse_v2-04.xsd"),
            "");
  g.SetCNPJTomador("123.456.789-09");
  // A taker without a municipal registration: the optional element is left out, as the schema asks.
  const std::string nfse = g.Gera_DadosMsgConsNFSe();
  EXPECT_TRUE(MsgConsContem(nfse, "<Tomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"));
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarNfseServicoPrestadoEnvio", kNameSpaceAbrasfNFSe,
                                           nfse + "<Pagina>1</Pagina>"),
                           "abrasf-2.04/nfse_v2-04.xsd"),
            "");
}

// ---- The NFS-e query -----------------------------------------------------------------------

TEST(TNFSeG_Consultas, NfseQueryByNumberPeriodTakerAndIntermediary) {
  const rtl::TDateTime ini = rtl::EncodeDateTime(2026, 3, 1, 0, 0, 0, 0);
  const rtl::TDateTime fim = rtl::EncodeDateTime(2026, 3, 31, 0, 0, 0, 0);
  const std::string prestador =
      "<Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>";
  const std::string spPorNumero =
      "<Cabecalho xmlns=\"\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente></Cabecalho>"
      "<Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345</InscricaoPrestador><NumeroNFe>55</NumeroNFe></ChaveNFe>"
      "</Detalhe>";
  struct Caso {
    const char* nome;
    TnfseProvedor provedor;
    std::string numero;
    rtl::TDateTime dataInicial;
    rtl::TDateTime dataFinal;
    std::string imTomador;
    std::string nomeInter;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"number only", proGINFES, "55", 0, 0, "", "", prestador + "<NumeroNfse>55</NumeroNfse>"},
      {"number and zero end", proGINFES, "55", ini, 0, "", "", prestador + "<NumeroNfse>55</NumeroNfse>"},
      {"period only", proGINFES, "", ini, fim, "", "",
       prestador + "<PeriodoEmissao><DataInicial>2026-03-01</DataInicial><DataFinal>2026-03-31</DataFinal>"
                   "</PeriodoEmissao>"},
      {"intermediary name without document", proGINFES, "55", 0, 0, "", "Agencia",
       prestador + "<NumeroNfse>55</NumeroNfse>"},
      {"taker registration alone", proGINFES, "", 0, 0, "5566", "",
       prestador + "<Tomador><CpfCnpj><Cpf/></CpfCnpj><InscricaoMunicipal>5566</InscricaoMunicipal></Tomador>"},
      {"Equiplano number wins", proEquiplano, "55", ini, fim, "", "",
       "<prestador><nrInscricaoMunicipal>12345</nrInscricaoMunicipal><cnpj>11222333000181</cnpj><idEntidade/>"
       "</prestador><nrNfse>55</nrNfse>"},
      {"Equiplano neither", proEquiplano, "", 0, 0, "", "",
       "<prestador><nrInscricaoMunicipal>12345</nrInscricaoMunicipal><cnpj>11222333000181</cnpj><idEntidade/>"
       "</prestador><periodoEmissao><dtInicial/><dtFinal/></periodoEmissao>"},
      {"São Paulo's period form", proSP, "55", ini, fim, "", "",
       "<Cabecalho xmlns=\"\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente><CPFCNPJ><CNPJ>"
       "11222333000181</CNPJ></CPFCNPJ><Inscricao>12345</Inscricao><dtInicio>2026-03-01</dtInicio><dtFim>2026-03-31"
       "</dtFim><NumeroPagina>3</NumeroPagina></Cabecalho>"},
      {"São Paulo with one date asks by number", proSP, "55", ini, 0, "", "", spPorNumero},
      {"Blumenau keeps the number form", proNotaBlu, "55", ini, fim, "", "", spPorNumero},
  };
  for (const Caso& c : casos) {
    TNFSeG g;
    MsgConsPreencher(g, c.provedor);
    g.NumeroNFSe = c.numero;
    g.DataInicial = c.dataInicial;
    g.DataFinal = c.dataFinal;
    g.IMTomador = c.imTomador;
    g.NomeInter = c.nomeInter;
    g.Pagina = 3;
    EXPECT_EQ(g.Gera_DadosMsgConsNFSe(), c.esperado) << c.nome;
  }

  // With its document the intermediary is written, under the type-schema prefix.
  TNFSeG g;
  MsgConsPreencher(g, proABase, ve200);
  g.Prefixo3 = "p3:";
  g.Prefixo4 = "p4:";
  g.NomeInter = "Agencia";
  g.SetCNPJInter("11.444.777/0001-61");
  g.IMInter = "999";
  EXPECT_TRUE(MsgConsContem(g.Gera_DadosMsgConsNFSe(),
                            "<p3:NumeroNfse>55</p3:NumeroNfse><p3:IntermediarioServico><p4:RazaoSocial>Agencia"
                            "</p4:RazaoSocial><p4:CpfCnpj><p4:Cnpj>11444777000161</p4:Cnpj></p4:CpfCnpj>"
                            "<p4:InscricaoMunicipal>999</p4:InscricaoMunicipal></p3:IntermediarioServico>"));
}

TEST(TNFSeG_Consultas, ProviderSpecificQueries) {
  // IPM batch with an empty protocol: only the three empty elements.
  TNFSeG ipm;
  MsgConsPreencher(ipm, proIPM);
  ipm.Protocolo.clear();
  EXPECT_EQ(ipm.Gera_DadosMsgConsLote(), "<nfse><pesquisa><numero/><serie/><cadastro/></pesquisa></nfse>");

  // Elotech asks for the batch by its number, naming the requester as its batch does; the request
  // passes the provider's schema.
  TNFSeG elotech;
  MsgConsPreencher(elotech, proElotech, ve200);
  elotech.SenhaWeb = "s3cret";
  elotech.Transacao = true;
  const std::string lote = elotech.Gera_DadosMsgConsLote();
  EXPECT_EQ(lote,
            "<IdentificacaoRequerente><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
            "</InscricaoMunicipal><Senha>s3cret</Senha><Homologa>true</Homologa></IdentificacaoRequerente>"
            "<NumeroLote>7</NumeroLote>");
  EXPECT_EQ(MsgConsValidar(MsgConsEnvolver("ConsultarLoteRpsEnvio",
                                           "http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd", lote),
                           "EloTech/nfse_v2_03.xsd"),
            "");

  // Agili's RPS type codes.
  struct Tipo {
    std::string codigo;
    std::string esperado;
  };
  for (const Tipo& t : std::vector<Tipo>{{"1", "<Tipo>-2</Tipo>"}, {"2", "<Tipo>-4</Tipo>"},
                                         {"3", "<Tipo>-5</Tipo>"}, {"0", "<Tipo/>"}, {"9", "<Tipo>-2</Tipo>"}}) {
    TNFSeG a;
    MsgConsPreencher(a, proAgiliv2, ve200);
    a.TipoRps = t.codigo;
    EXPECT_TRUE(MsgConsContem(a.Gera_DadosMsgConsNFSeRPS(), "<Serie>A1</Serie>" + t.esperado)) << t.codigo;
  }

  // MegaSoft identifies the RPS by its number alone.
  TNFSeG m;
  MsgConsPreencher(m, proMegaSoft, ve200);
  EXPECT_TRUE(MsgConsContem(m.Gera_DadosMsgConsNFSeRPS(), "<IdentificacaoRps><Numero>123</Numero></IdentificacaoRps>"));

  // ISSDSF: the header with the TOM code and the prepared keys.
  TNFSeG d;
  MsgConsPreencher(d, proIssDSF);
  d.CodMunicipio = 3509502;
  d.VersaoXML = "1";
  d.Notas = "<NotaConsulta/>";
  EXPECT_EQ(d.Gera_DadosMsgConsNFSeRPS(),
            "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
            "<transacao>false</transacao><Versao>1</Versao></Cabecalho><Lote Id=\"lote7\"><NotaConsulta/></Lote>");

  // Publica names its provider group by the Id attribute; without an attribute name the group
  // opens plain instead of with an attribute that has no name.
  TNFSeG pub;
  MsgConsPreencher(pub, proPublica);
  EXPECT_EQ(pub.Gera_DadosMsgConsSitLote().rfind("<Prestador Id=\"Ass_1122233300018112345\"><Cnpj>", 0), 0U);
  pub.Identificador.clear();
  EXPECT_EQ(pub.Gera_DadosMsgConsSitLote().rfind("<Prestador><Cnpj>", 0), 0U);

  // Betha and Bethav2 leave out an empty registration in the RPS and address queries.
  for (const TnfseProvedor p : {proBetha, proBethav2}) {
    TNFSeG b;
    MsgConsPreencher(b, p, ve200);
    b.IM.clear();
    EXPECT_FALSE(MsgConsContem(b.Gera_DadosMsgConsNFSeRPS(), "InscricaoMunicipal")) << p;
    EXPECT_FALSE(MsgConsContem(b.Gera_DadosMsgConsURLNFSe(), "InscricaoMunicipal")) << p;
  }
}

// São Paulo numbers the batch itself: its receipt's number (the batch's protocol) is the one its
// information and batch queries name, not the caller's; without a protocol the caller's number.
TEST(TNFSeG_Consultas, SaoPauloQueriesNameTheCitysBatchNumber) {
  for (const auto& [protocolo, esperado] : {std::pair{"987654", "987654"}, std::pair{"", "7"}}) {
    SCOPED_TRACE(protocolo);
    TNFSeG g;
    MsgConsPreencher(g, proSP);
    g.IM = "12345678";
    g.Protocolo = protocolo;
    const std::string numero = std::string("<NumeroLote>") + esperado + "</NumeroLote>";
    EXPECT_TRUE(MsgConsContem(g.Gera_DadosMsgConsSitLote(), numero + "<InscricaoPrestador>12345678</InscricaoPrestador>"));
    EXPECT_TRUE(MsgConsContem(g.Gera_DadosMsgConsLote(), numero + "</Cabecalho>"));
  }
}

// DSF too numbers the batch itself and answers its number as the protocol: the batch query names
// it; without a protocol the caller's number.
TEST(TNFSeG_Consultas, DsfBatchQueryNamesTheCitysBatchNumber) {
  for (const TnfseProvedor provedor : {proIssDSF, proSiat})
    for (const auto& [protocolo, esperado] : {std::pair{"987654", "987654"}, std::pair{"", "7"}}) {
      SCOPED_TRACE(std::to_string(provedor) + " " + protocolo);
      TNFSeG g;
      MsgConsPreencher(g, provedor);
      g.Protocolo = protocolo;
      EXPECT_TRUE(MsgConsContem(g.Gera_DadosMsgConsLote(), std::string("<NumeroLote>") + esperado + "</NumeroLote>"));
    }
}

// Infisc's batch query names the issuer and the batch the send's protocol is (its cLote), as its
// situation query does, in both layout versions; without them it would ask for no batch.
TEST(TNFSeG_Consultas, InfiscBatchQueryNamesTheIssuerAndTheBatch) {
  for (const TnfseProvedor provedor : {proInfisc, proInfiscv11}) {
    SCOPED_TRACE(static_cast<int>(provedor));
    TNFSeG g;
    MsgConsPreencher(g, provedor, provedor == proInfiscv11 ? ve110 : ve100);
    const std::string esperado = "<CNPJ>11222333000181</CNPJ><cLote>987654</cLote>";
    EXPECT_EQ(g.Gera_DadosMsgConsLote(), esperado);
    EXPECT_EQ(g.Gera_DadosMsgConsSitLote(), esperado);
    // A send that left no protocol: the missing batch is the generator's alert, never a silent query.
    TNFSeG sem;
    MsgConsPreencher(sem, provedor);
    sem.Protocolo.clear();
    sem.Gera_DadosMsgConsLote();
    EXPECT_NE(sem.Gerador.ListaDeAlertas.Text().find("cLote"), std::string::npos) << sem.Gerador.ListaDeAlertas.Text();
  }
}

TEST(TNFSeG_Consultas, ConamQueryValuesAreEscaped) {
  TNFSeG g;
  MsgConsPreencher(g, proCONAM);
  g.Protocolo = "a < b & c";
  g.UserWeb = "u&s";
  g.SenhaWeb = "p<w>";
  const std::string corpo = g.Gera_DadosMsgConsSitLote();
  EXPECT_EQ(corpo, "<Sdt_consultaprotocoloin xmlns=\"NFe\"><Protocolo>a &lt; b &amp; c</Protocolo><Login>"
                   "<CodigoUsuario>u&amp;s</CodigoUsuario><CodigoContribuinte>p&lt;w&gt;</CodigoContribuinte>"
                   "</Login></Sdt_consultaprotocoloin>");
  xmlDocPtr doc = xmlReadMemory(corpo.data(), static_cast<int>(corpo.size()), "c.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr);
  xmlChar* texto = xmlNodeGetContent(xmlDocGetRootElement(doc)->children);
  EXPECT_STREQ(reinterpret_cast<const char*>(texto), "a < b & c");
  xmlFree(texto);
  xmlFreeDoc(doc);
  EXPECT_TRUE(MsgConsContem(g.Gera_DadosMsgConsLote(), "<Sdt_consultanotasprotocoloin xmlns=\"NFe\"><Protocolo>"));
}

TEST(TNFSeG_Consultas, ProvidersWithoutTheQueryGetAnEmptyText) {
  struct Operacao {
    const char* nome;
    std::string (TNFSeG::*gerar)();
    const TConjuntoProvedores& sem;
  };
  const std::vector<Operacao> operacoes = {
      {"ConsSitLote", &TNFSeG::Gera_DadosMsgConsSitLote, mensagens::kSemConsSitLote},
      {"ConsLote", &TNFSeG::Gera_DadosMsgConsLote, mensagens::kSemConsLote},
      {"ConsNFSeRPS", &TNFSeG::Gera_DadosMsgConsNFSeRPS, mensagens::kSemConsNFSeRPS},
      {"ConsNFSe", &TNFSeG::Gera_DadosMsgConsNFSe, mensagens::kSemConsNFSe},
      {"ConsURLNFSe", &TNFSeG::Gera_DadosMsgConsURLNFSe, mensagens::kSemConsURLNFSe},
  };
  for (const Operacao& o : operacoes) {
    for (int p = 0; p < kQuantidadeProvedores; ++p) {
      const auto provedor = static_cast<TnfseProvedor>(p);
      TNFSeG g;
      MsgConsPreencher(g, provedor);
      g.UserWeb = "123";
      g.SenhaWeb = "456";
      const std::string corpo = (g.*o.gerar)();
      if (o.sem.Contem(provedor)) {
        EXPECT_EQ(corpo, "") << o.nome << " " << p;
      }
    }
  }
  EXPECT_TRUE(mensagens::kSemConsSitLote.Contem(proAgili));
  EXPECT_TRUE(mensagens::kSemConsURLNFSe.Contem(proABRASFv2));
  EXPECT_TRUE(mensagens::kSemConsSitLote.Contem(proFriburgo));
  EXPECT_FALSE(mensagens::kSemConsSitLote.Contem(proGINFES));
}

}  // namespace
}  // namespace orvo::nfse_legacy
