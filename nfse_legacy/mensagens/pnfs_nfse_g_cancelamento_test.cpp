#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult MsgCancContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

std::string MsgCancValidar(const std::string& xml, const std::string& esquema) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / esquema;
  return ssl.Validar(xml, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

// The text content of the first element of that name in a well-formed text; "<malformed>" else.
std::string MsgCancConteudo(const std::string& xml, const char* tag) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "c.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return "<malformed>";
  std::string r = "<absent>";
  std::vector<xmlNodePtr> pilha{xmlDocGetRootElement(doc)};
  while (!pilha.empty()) {
    xmlNodePtr n = pilha.back();
    pilha.pop_back();
    if (n == nullptr) continue;
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(tag)) == 0) {
      xmlChar* t = xmlNodeGetContent(n);
      r = reinterpret_cast<const char*>(t);
      xmlFree(t);
      break;
    }
    pilha.push_back(n->next);
    pilha.push_back(n->children);
  }
  xmlFreeDoc(doc);
  return r;
}

void MsgCancPreencher(TNFSeG& g, TnfseProvedor provedor, TVersaoNFSe versao = ve100) {
  g.Provedor = provedor;
  g.VersaoNFSe = versao;
  g.SetCNPJ("11.222.333/0001-81");
  g.IM = "12345";
  g.NumeroNFSe = "55";
  g.CodigoCanc = "1";
  g.MotivoCanc = "Erro de digitacao";
  g.CodMunicipio = 3550308;
  g.Identificador = "Id";
  g.IdCanc = "C55";
}

TEST(TNFSeG_Cancelamento, AbrasfRequestsValidate) {
  TNFSeG g1;
  MsgCancPreencher(g1, proGovDigital);
  g1.Identificador = "id";  // as the 1.00 schema spells it
  const std::string v1 = g1.Gera_DadosMsgCancelarNFSe();
  EXPECT_EQ(v1, "<Pedido><InfPedidoCancelamento id=\"C55\"><IdentificacaoNfse><Numero>55</Numero>"
                "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
                "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
                "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>");
  EXPECT_EQ(MsgCancValidar("<CancelarNfseEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">" + v1 +
                               "</CancelarNfseEnvio>",
                           "abrasf-1.00/nfse.xsd"),
            "");

  TNFSeG g2;
  MsgCancPreencher(g2, proABase, ve200);
  const std::string v2 = g2.Gera_DadosMsgCancelarNFSe();
  EXPECT_TRUE(MsgCancContem(v2, "<Numero>55</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"));
  const std::string ns = std::string(" xmlns=\"") + kNameSpaceAbrasfNFSe + "\"";
  EXPECT_EQ(MsgCancValidar("<CancelarNfseEnvio" + ns + ">" + v2 + "</CancelarNfseEnvio>", "abrasf-2.04/nfse_v2-04.xsd"),
            "");

  // The substitution request carries the same cancellation request; the caller adds the group
  // and the replacing RPS.
  EXPECT_EQ(g2.Gera_DadosMsgSubstituirNFSe(), v2);
  g2.SetCNPJ("123.456.789-09");
  EXPECT_TRUE(MsgCancContem(g2.Gera_DadosMsgSubstituirNFSe(), "<CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"));
}

TEST(TNFSeG_Cancelamento, ProviderRules) {
  // Bethav2 with an empty registration.
  TNFSeG b;
  MsgCancPreencher(b, proBethav2, ve200);
  b.IM.clear();
  EXPECT_FALSE(MsgCancContem(b.Gera_DadosMsgCancelarNFSe(), "InscricaoMunicipal"));

  // Fiorilli without an Id name keeps the ABRASF namespace on the inner element.
  TNFSeG f;
  MsgCancPreencher(f, proFiorilli, ve200);
  f.Identificador.clear();
  const std::string fio = f.Gera_DadosMsgCancelarNFSe();
  EXPECT_EQ(fio.substr(0, fio.find("<IdentificacaoNfse>")),
            "<Pedido><InfPedidoCancelamento  xmlns=\"http://www.abrasf.org.br/nfse.xsd\">");
  EXPECT_NE(MsgCancConteudo(fio, "Numero"), "<malformed>");

  // Sigep: credentials before the request, no municipality.
  TNFSeG s;
  MsgCancPreencher(s, proSigep, ve200);
  s.UserWeb = "usuario";
  s.SenhaWeb = "senha";
  s.ChaveAcessoPrefeitura = "chave";
  s.CodigoCanc = "01";
  const std::string sig = s.Gera_DadosMsgCancelarNFSe();
  EXPECT_EQ(sig.substr(0, sig.find("<Pedido>")),
            "<credenciais><usuario>usuario</usuario><senha>senha</senha><chavePrivada>chave</chavePrivada>"
            "</credenciais>");
  EXPECT_FALSE(MsgCancContem(sig, "CodigoMunicipio"));
  EXPECT_TRUE(MsgCancContem(sig, "<CodigoCancelamento>01</CodigoCancelamento><DescricaoCancelamento>"));

  // CONAM's note value in its shortest form with a point.
  for (const auto& [valor, texto] : std::vector<std::pair<double, std::string>>{{87.25, "87.25"}, {90, "90"},
                                                                                {150.5, "150.5"}}) {
    TNFSeG c;
    MsgCancPreencher(c, proCONAM);
    c.ValorNota = valor;
    EXPECT_TRUE(MsgCancContem(c.Gera_DadosMsgCancelarNFSe(), "<ValorNota>" + texto + "</ValorNota>")) << texto;
    EXPECT_EQ(c.Gerador.Opcoes.DecimalChar, U'.');
  }

  // SP: the transaction flag and the caller's cancellation signature.
  TNFSeG sp;
  MsgCancPreencher(sp, proSP);
  sp.AssinaturaCan = "QUJD";
  EXPECT_EQ(sp.Gera_DadosMsgCancelarNFSe(),
            "<Cabecalho xmlns=\"\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente>"
            "<transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345"
            "</InscricaoPrestador><NumeroNFe>55</NumeroNFe></ChaveNFe><AssinaturaCancelamento>QUJD"
            "</AssinaturaCancelamento></Detalhe>");

  // Agili: justification and version in 1.00 only.
  TNFSeG a1;
  MsgCancPreencher(a1, proAgili);
  a1.ChaveAcessoPrefeitura = "chave";
  EXPECT_EQ(a1.Gera_DadosMsgCancelarNFSe(),
            "<PedidoCancelamento><IdentificacaoNfse><Numero>55</Numero><IdentificacaoPrestador><ChaveDigital>chave"
            "</ChaveDigital><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345"
            "</InscricaoMunicipal></IdentificacaoPrestador></IdentificacaoNfse><CodigoCancelamento>1"
            "</CodigoCancelamento><JustificativaCancelamento>Erro de digitacao</JustificativaCancelamento>"
            "<Versao>1.00</Versao></PedidoCancelamento>");
  TNFSeG a2;
  MsgCancPreencher(a2, proAgiliv2, ve200);
  const std::string ag2 = a2.Gera_DadosMsgCancelarNFSe();
  EXPECT_FALSE(MsgCancContem(ag2, "Justificativa"));
  EXPECT_FALSE(MsgCancContem(ag2, "Versao"));
  EXPECT_FALSE(MsgCancContem(ag2, "IdentificacaoPrestador"));
}

// A reason or value holding XML characters comes out escaped in every provider that writes it
// outside the field checks, and the request stays well-formed and carries the text.
TEST(TNFSeG_Cancelamento, CallerTextsCannotBreakTheRequest) {
  const std::string texto = "a < b & c";
  struct Caso {
    TnfseProvedor provedor;
    const char* elemento;
  };
  const std::vector<Caso> casos = {
      {proSMARAPD, "motivocancelamento"}, {proSMARAPD, "numeronf"}, {proSMARAPD, "inscricaomunicipalemissor"},
      {proGiap, "numeroNota"},            {proGiap, "codigoMotivo"}, {proSigep, "senha"},
      {proSigep, "usuario"},              {proElotech, "Senha"},     {proElotech, "InscricaoMunicipal"},
      {proCONAM, "CodigoContribuinte"},
  };
  for (const Caso& c : casos) {
    TNFSeG g;
    MsgCancPreencher(g, c.provedor, ve200);
    g.MotivoCanc = texto;
    g.NumeroNFSe = texto;
    g.IM = texto;
    g.CodigoCanc = texto;
    g.UserWeb = texto;
    g.SenhaWeb = texto;
    const std::string corpo = "<r>" + g.Gera_DadosMsgCancelarNFSe() + "</r>";
    EXPECT_EQ(MsgCancConteudo(corpo, c.elemento), texto) << c.provedor << " " << c.elemento << ": " << corpo;
  }

  // Assessor Público's inner document stays a document once its carrier is read.
  TNFSeG ap;
  MsgCancPreencher(ap, proAssessorPublico);
  ap.IM = texto;
  ap.NumeroNFSe = "1";
  const std::string interno = MsgCancConteudo(ap.Gera_DadosMsgCancelarNFSe(), "Webxml");
  EXPECT_EQ(MsgCancConteudo(interno, "INSCRICAO"), texto) << interno;
}

TEST(TNFSeG_Cancelamento, SessionsOnlyForEL) {
  TNFSeG el;
  el.Provedor = proEL;
  el.SetCNPJ("11222333000181");
  el.SenhaWeb = "segredo";
  el.HashIdent = "abc123";
  EXPECT_EQ(el.Gera_DadosMsgAbrirSessao(),
            "<autenticarContribuinte><identificacaoPrestador>11222333000181</identificacaoPrestador>"
            "<senha>segredo</senha></autenticarContribuinte>");
  EXPECT_EQ(el.Gera_DadosMsgFecharSessao(),
            "<finalizarSessao><hashIdentificador>abc123</hashIdentificador></finalizarSessao>");
  for (int p = 0; p < kQuantidadeProvedores; ++p) {
    if (p == proEL) continue;
    TNFSeG g;
    g.Provedor = static_cast<TnfseProvedor>(p);
    g.SetCNPJ("11222333000181");
    EXPECT_EQ(g.Gera_DadosMsgAbrirSessao(), "") << p;
    EXPECT_EQ(g.Gera_DadosMsgFecharSessao(), "") << p;
  }
}

TEST(TNFSeG_Cancelamento, ProvidersWithoutTheRequestGetAnEmptyText) {
  for (int p = 0; p < kQuantidadeProvedores; ++p) {
    const auto provedor = static_cast<TnfseProvedor>(p);
    TNFSeG g;
    MsgCancPreencher(g, provedor);
    g.UserWeb = "123";
    g.SenhaWeb = "456";
    g.Notas = "<Item/>";
    g.NumeroRps = "1";
    const std::string canc = g.Gera_DadosMsgCancelarNFSe();
    EXPECT_EQ(canc.empty(), mensagens::kSemCancelarNFSe.Contem(provedor)) << p;
    const std::string subs = g.Gera_DadosMsgSubstituirNFSe();
    if (provedor == proNenhum) {
      EXPECT_EQ(subs, "");
    } else {
      EXPECT_EQ(subs, canc) << p;
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy

namespace orvo::nfse_legacy {
namespace {

std::string MsgCancAssinatura() {
  std::ifstream arquivo(orvo::testing::SourceDir() / "nfse_legacy/mensagens/testdata/assinatura.xml",
                        std::ios::binary);
  std::stringstream conteudo;
  conteudo << arquivo.rdbuf();
  std::string texto = conteudo.str();
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
  return texto;
}

// The own-layout query and cancellation requests, wrapped and signed as their clients do,
// against the providers' schemas.
TEST(TNFSeG_Cancelamento, OwnLayoutRequestsValidateAgainstTheProvidersSchemas) {
  const std::string dsf = "http://localhost:8080/WsNFe2/lote";
  TNFSeG d;
  MsgCancPreencher(d, proIssDSF);
  d.CodMunicipio = 3509502;
  d.VersaoXML = "1";
  d.NumeroLote = "7";
  EXPECT_EQ(MsgCancValidar("<ns1:ReqConsultaLote xmlns:ns1=\"" + dsf + "\">" + d.Gera_DadosMsgConsLote() +
                               "</ns1:ReqConsultaLote>",
                           "ISSDSF/ReqConsultaLote.xsd"),
            "");
  d.Notas = "<RPSConsulta><RPS Id=\"r1\"><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
            "<NumeroRPS>1</NumeroRPS><SeriePrestacao>99</SeriePrestacao></RPS></RPSConsulta>";
  EXPECT_EQ(MsgCancValidar("<ns1:ReqConsultaNFSeRPS xmlns:ns1=\"" + dsf + "\">" + d.Gera_DadosMsgConsNFSeRPS() +
                               "</ns1:ReqConsultaNFSeRPS>",
                           "ISSDSF/ReqConsultaNFSeRPS.xsd"),
            "");
  d.Notas = "<Nota Id=\"n1\"><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><NumeroNota>55"
            "</NumeroNota><CodigoVerificacao>ABCD1234</CodigoVerificacao><MotivoCancelamento>Erro</MotivoCancelamento>"
            "</Nota>";
  EXPECT_EQ(MsgCancValidar("<ns1:ReqCancelamentoNFSe xmlns:ns1=\"" + dsf + "\">" + d.Gera_DadosMsgCancelarNFSe() +
                               "</ns1:ReqCancelamentoNFSe>",
                           "ISSDSF/ReqCancelamentoNFSe.xsd"),
            "");

  const std::string es = "http://www.equiplano.com.br/esnfs";
  TNFSeG e;
  MsgCancPreencher(e, proEquiplano);
  e.CodMunicipio = 4127106;
  e.NumeroLote = "7";
  EXPECT_EQ(MsgCancValidar("<es:esCancelarNfseEnvio xmlns:es=\"" + es + "\">" + e.Gera_DadosMsgCancelarNFSe() +
                               MsgCancAssinatura() + "</es:esCancelarNfseEnvio>",
                           "Equiplano/esCancelarNfseEnvio_v01.xsd"),
            "");
  const std::string lote = e.Gera_DadosMsgConsLote();
  EXPECT_EQ(lote.substr(lote.find("</prestador>")), "</prestador><nrLoteRps>7</nrLoteRps>");
  EXPECT_EQ(MsgCancValidar("<es:esConsultarLoteRpsEnvio xmlns:es=\"" + es + "\">" + lote + MsgCancAssinatura() +
                               "</es:esConsultarLoteRpsEnvio>",
                           "Equiplano/esConsultarLoteRpsEnvio_v01.xsd"),
            "");
  // With the protocol the city gave the batch, both queries ask for the batch of that protocol
  // (the schema takes one of the two).
  e.Protocolo = " 9001 ";
  for (const auto& [consulta, raiz] : {std::pair{e.Gera_DadosMsgConsLote(), "esConsultarLoteRpsEnvio"},
                                       std::pair{e.Gera_DadosMsgConsSitLote(), "esConsultarSituacaoLoteRpsEnvio"}}) {
    SCOPED_TRACE(raiz);
    EXPECT_EQ(consulta.substr(consulta.find("</prestador>")), "</prestador><nrProtocolo>9001</nrProtocolo>");
    EXPECT_EQ(MsgCancValidar("<es:" + std::string(raiz) + " xmlns:es=\"" + es + "\">" + consulta + MsgCancAssinatura() +
                                 "</es:" + raiz + ">",
                             "Equiplano/" + std::string(raiz) + "_v01.xsd"),
              "");
  }

  const std::string sp = "http://www.prefeitura.sp.gov.br/nfe";
  TNFSeG s;
  MsgCancPreencher(s, proSP);
  s.VersaoDados = "1";
  s.IM = "12345678";
  s.NumeroLote = "7";
  s.AssinaturaCan = "QUJD";
  EXPECT_EQ(MsgCancValidar("<p:PedidoConsultaLote xmlns:p=\"" + sp + "\">" + s.Gera_DadosMsgConsLote() +
                               MsgCancAssinatura() + "</p:PedidoConsultaLote>",
                           "ISSSaoPaulo/PedidoConsultaLote_v01.xsd"),
            "");
  EXPECT_EQ(MsgCancValidar("<p:PedidoCancelamentoNFe xmlns:p=\"" + sp + "\">" + s.Gera_DadosMsgCancelarNFSe() +
                               MsgCancAssinatura() + "</p:PedidoCancelamentoNFe>",
                           "ISSSaoPaulo/PedidoCancelamentoNFe_v01.xsd"),
            "");
}

// WebFisco's cancellation and note query carry the city-hall login as whole numbers: one that is
// missing or no number stops the request naming the field and never its value; digits go as they
// are.
TEST(TNFSeG_Cancelamento, WebFiscoLoginThatIsNoNumberIsRefusedNeverSentAsZero) {
  struct Caso {
    const char* usuario;
    const char* senha;
    const char* erro;  // empty: the request is written
  };
  for (const Caso& c : {Caso{"123", "4567", ""}, Caso{"loja", "4567", "O acesso do WebFisco (usuario) deve ser um número"},
                        Caso{"123", "s3nha", "O acesso do WebFisco (pass) deve ser um número"},
                        Caso{"", "4567", "O acesso do WebFisco (usuario) não foi informado"},
                        Caso{"123", " ", "O acesso do WebFisco (pass) não foi informado"}}) {
    SCOPED_TRACE(std::string(c.usuario) + "/" + c.senha);
    for (const bool cancelar : {true, false}) {
      TNFSeG g;
      MsgCancPreencher(g, proWebFisco);
      g.UserWeb = c.usuario;
      g.SenhaWeb = c.senha;
      std::string xml;
      const std::string erro = orvo::testing::ExceptionMessage(
          [&] { xml = cancelar ? g.Gera_DadosMsgCancelarNFSe() : g.Gera_DadosMsgConsNFSe(); });
      EXPECT_EQ(erro, c.erro);
      if (*c.erro == 0) {
        EXPECT_EQ(MsgCancConteudo("<r>" + xml + "</r>", "usuario"), c.usuario);
        EXPECT_EQ(MsgCancConteudo("<r>" + xml + "</r>", "pass"), c.senha);
      } else {
        EXPECT_EQ(erro.find(c.senha), c.senha == std::string("4567") ? std::string::npos : erro.find(c.senha));
      }
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
