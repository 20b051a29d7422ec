// The note list with its real neighbours: a city list and provider files written in a temporary
// folder, the RPS writers and reader of the component, the test company's certificate through
// the security facade (signatures checked by xmlsec1 and openssl), files in temporary folders and
// a real SMTP server for the e-mail.
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/net/mail.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_class.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

constexpr int kNotasMunicipio = 3550308;

class NotasFiscaisNFSe : public ::testing::Test {
 protected:
  NotasFiscaisNFSe() {
    conf().Geral().PathIniCidades = dir.path().string();
    conf().Geral().PathIniProvedor = dir.path().string();
    conf().Arquivos().SetIniServicos((dir / "sem-lista.ini").string());
    conf().Arquivos().PathRPS = (dir / "rps").string();
    conf().Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    conf().Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    conf().Certificados().SetArquivoPFX((TestPkiDir() / "company.pfx").string());
    conf().Certificados().SetSenha("1234");
  }
  TConfiguracoesNFSe& conf() { return nfse.Configuracoes(); }
  TNotasFiscais& notas() { return nfse.NotasFiscais(); }

  // The municipality served by the provider, whose file holds `ini`.
  void UsarProvedor(const std::string& provedor, const std::string& ini) {
    WriteFileBytes(dir / "Cidades.ini", "[" + std::to_string(kNotasMunicipio) + "]\nProvedor=" + provedor +
                                            "\nNome=Sao Paulo\nUF=SP\nNomeURL_H=homcidade\nNomeURL_P=procidade\n");
    WriteFileBytes(dir / (provedor + ".ini"), ini);
    conf().Geral().SetCodigoMunicipio(kNotasMunicipio);
  }
  // An ABRASF 2.0x provider at the version, with the identifier "Id" and signing by reference.
  void UsarAbrasf2(const std::string& versao, const std::string& extra = "") {
    UsarProvedor("Abacov2", "[Geral]\nIdentificador=Id\n[XML]\nVersaoXML=" + versao +
                                "\nNameSpace=http://www.abrasf.org.br/nfse.xsd\n[Assinar]\nURI=1\n" + extra);
  }
  NotaFiscal& NovaNota() {
    NotaFiscal& n = notas().Add();
    teste::PreencherNotaCompleta(n.NFSe());
    return n;
  }
  // xmlsec1's verdict on the signed text with the test CA trusted; the Id attribute of `elemento`
  // is the reference target.
  orvo::testing::CommandResult Verificar(const std::string& assinado, const std::string& elemento) {
    const fs::path arquivo = dir / "assinado.xml";
    WriteFileBytes(arquivo, assinado);
    return RunCommand("xmlsec1 --verify --id-attr:Id " + elemento + " --trusted-pem " +
                          (TestPkiDir() / "ca.pem").string() + " " + arquivo.string(),
                      true);
  }

  TempDir dir;
  TOrvoNFSe nfse;
};

// The value of the first `atributo`="..." after `depois` in the text.
std::string NotasAtributo(const std::string& xml, const std::string& depois, const std::string& atributo) {
  const size_t p = xml.find(atributo + "=\"", xml.find(depois));
  if (p == std::string::npos) return "";
  const size_t inicio = p + atributo.size() + 2;
  return xml.substr(inicio, xml.find('"', inicio) - inicio);
}

TEST_F(NotasFiscaisNFSe, AbrasfV2RpsIsSignedInsideRpsAndVerifies) {
  UsarAbrasf2("2.00");
  NotaFiscal& n = NovaNota();
  n.Assinar(true);
  const std::string& assinado = n.XMLAssinado();
  EXPECT_EQ(assinado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_EQ(n.XMLOriginal().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // The signature is the last child of Rps and points at the declaration.
  ASSERT_NE(assinado.find("</Signature></Rps>"), std::string::npos) << assinado;
  const std::string id = NotasAtributo(assinado, "<InfDeclaracaoPrestacaoServico", "Id");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(NotasAtributo(assinado, "<Reference", "URI"), "#" + id);
  const auto ok = Verificar(assinado, "InfDeclaracaoPrestacaoServico");
  EXPECT_EQ(ok.status, 0) << ok.output;

  // A byte changed in the signed part breaks it.
  std::string alterado = assinado;
  const size_t p = alterado.find("Maria da Silva");
  ASSERT_NE(p, std::string::npos);
  alterado[p] = 'X';
  EXPECT_NE(Verificar(alterado, "InfDeclaracaoPrestacaoServico").status, 0);

  // Not signing keeps the UTF-8 text as the signed one.
  n.Assinar(false);
  EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());
  EXPECT_EQ(n.XMLAssinado().find("<Signature"), std::string::npos);
}

// Any other version text reads as 1.00, so the element signed is InfRps, which a 2.0x RPS does
// not have: the facade refuses it naming the element (never a signature over the whole RPS), and
// the error passes through with the former signed text and saved file left as they were. Any other
// failure of the facade passes through the same way.
TEST_F(NotasFiscaisNFSe, UnknownVersionSignsInfRpsAndFacadeFailuresPassThrough) {
  UsarAbrasf2("2.03");
  EXPECT_EQ(NomesAssinaturaRps(conf()).infElement, "InfRps");
  NotaFiscal& n = NovaNota();
  const std::string xml = foundation::GarantirXmlUtf8(n.GerarXML());
  ASSERT_EQ(xml.find("InfRps"), std::string::npos);
  const std::string esperada = "Erro: Falha ao localizar o elemento a assinar \"InfRps\"";
  EXPECT_EQ(ExceptionMessage([&] { nfse.SSL().Assinar(xml, "Rps", "InfRps", "", "", "", "Id"); }), esperada);

  UsarAbrasf2("2.00");
  conf().Arquivos().Salvar = true;
  n.Assinar(true);
  const std::string anterior = n.XMLAssinado();
  const std::string arquivo = n.NomeArqRps;
  ASSERT_NE(anterior.find("</Signature></Rps>"), std::string::npos) << anterior;
  ASSERT_EQ(ReadFileBytes(arquivo), anterior);

  UsarAbrasf2("2.03");
  EXPECT_EQ(ExceptionMessage([&] { n.Assinar(true); }), esperada);
  EXPECT_EQ(n.XMLAssinado(), anterior);
  EXPECT_EQ(n.NomeArqRps, arquivo);
  EXPECT_EQ(ReadFileBytes(arquivo), anterior);
  // Not signing needs no element: the unsigned text is kept as ever.
  n.Assinar(false);
  EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());

  UsarAbrasf2("2.00");
  n.Assinar(true);
  const std::string assinado = n.XMLAssinado();
  conf().Certificados().SetSenha("senha errada");
  const std::string erro = ExceptionMessage([&] { n.Assinar(true); });
  EXPECT_FALSE(erro.empty());
  EXPECT_EQ(n.XMLAssinado(), assinado);
}

TEST_F(NotasFiscaisNFSe, ElementNamesFollowTheProvider) {
  struct Caso {
    const char* provedor;
    const char* ini;
    const char* doc;
    const char* inf;
    const char* id;
  };
  const std::vector<Caso> casos = {
      {"Ginfes", "[Geral]\nPrefixo4=ns4:\nIdentificador=Id\n[XML]\nVersaoXML=1.00\n", "Rps", "ns4:InfRps", "ID"},
      {"Abacov2", "[Geral]\nIdentificador=Id\n[XML]\nVersaoXML=2.00\n[Assinar]\nURI=1\n", "Rps",
       "InfDeclaracaoPrestacaoServico", "Id"},
      {"Abacov2", "[XML]\nVersaoXML=1.10\n", "Rps", "InfDeclaracaoPrestacaoServico", "ID"},
      {"Abacov2", "[XML]\nVersaoXML=2.02\n", "Rps", "InfRps", "ID"},
      {"Tecnos", "[XML]\nVersaoXML=2.00\n", "tcDeclaracaoPrestacaoServico", "InfDeclaracaoPrestacaoServico", "ID"},
      {"Infisc-v11", "[XML]\nVersaoXML=1.10\n", "infNFSe", "InfDeclaracaoPrestacaoServico", "ID"},
      {"4R", "[XML]\nVersaoXML=2.00\n", "Rps", "Rps", "ID"},
      {"EgoverneISS", "[Geral]\nPrefixo4=rgm:\n", "Rps", "rgm:NotaFiscal", "ID"},
      {"CTA", "", "Rps", "RPS", "ID"},
      {"SP", "[Assinar]\nURI=1\n", "RPS", "RPS", ""},
      {"NotaBlu", "", "RPS", "RPS", "ID"},
      {"Smarapd", "", "tbnfd", "nfd", "ID"},
      {"IPM", "", "nfse", "nfse", "ID"},
      {"Giap", "", "nfe", "notaFiscal", "ID"},
      {"GeisWeb", "[XML]\nVersaoXML=1.00\n", "Rps", "Rps", "ID"},
  };
  for (const Caso& c : casos) {
    UsarProvedor(c.provedor, c.ini);
    const TNomesAssinaturaRps n = NomesAssinaturaRps(conf());
    EXPECT_EQ(n.docElement, c.doc) << c.provedor;
    EXPECT_EQ(n.infElement, c.inf) << c.provedor;
    EXPECT_EQ(n.IdAttr, c.id) << c.provedor;
  }
}

// The own layouts' shapes signed with the table's names: the signature lands in the right
// element and verifies.
TEST_F(NotasFiscaisNFSe, OwnLayoutShapesSignWithTheTableNames) {
  struct Caso {
    const char* provedor;
    const char* xml;
  };
  const std::vector<Caso> casos = {
      {"Smarapd", "<tbnfd><nfd><numeronfd>1</numeronfd></nfd></tbnfd>"},
      {"IPM", "<nfse><nf><valor_total>10,00</valor_total></nf></nfse>"},
      {"SP", "<RPS><Assinatura>x</Assinatura><ChaveRPS><NumeroRPS>5</NumeroRPS></ChaveRPS></RPS>"},
      {"Giap", "<nfe><notaFiscal><numero>3</numero></notaFiscal></nfe>"},
  };
  for (const Caso& c : casos) {
    UsarProvedor(c.provedor, "");
    const TNomesAssinaturaRps n = NomesAssinaturaRps(conf());
    const std::string assinado = nfse.SSL().Assinar(foundation::GarantirXmlUtf8(c.xml), n.docElement, n.infElement,
                                                    "", "", "", n.IdAttr, "");
    EXPECT_NE(assinado.find("</Signature></" + n.docElement + ">"), std::string::npos) << c.provedor << assinado;
    const auto r = Verificar(assinado, n.infElement);
    EXPECT_EQ(r.status, 0) << c.provedor << r.output;
  }
}

TEST_F(NotasFiscaisNFSe, SaoPauloSignatureTextAndItsRsaSha1) {
  UsarProvedor("SP", "");
  TNFSe n;
  n.Prestador.InscricaoMunicipal = "987";
  n.IdentificacaoRps.Serie = "B";
  n.IdentificacaoRps.Numero = "5";
  n.DataEmissao = rtl::EncodeDateTime(2023, 11, 2, 9, 30, 0, 0);
  n.TipoTributacaoRPS = ttTribforaMun;
  n.Status = srCancelado;
  n.Servico.Valores.IssRetido = stRetencao;
  n.Servico.Valores.ValorServicos = 250.75;
  n.Servico.Valores.ValorDeducoes = 10;
  n.Servico.ItemListaServico = "9.05";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "00.112.233/0001-44";
  const std::string texto = TextoAssinaturaRpsSP(n);
  EXPECT_EQ(texto, "00000987B    00000000000520231102FCS00000000002507500000000000100000905200112233000144");
  EXPECT_EQ(texto.size(), 86u);

  // The taker's and the intermediary's documents, and whole amounts.
  struct Caso {
    const char* tomador;
    const char* intermediario;
    double servicos;
    const char* fim;  // from the service amount on
  };
  const std::vector<Caso> casos = {
      {"123.456.789-09", "", 1500, "00000000015000000000000000100000905100012345678909"},
      {"", "", 0, "000000000000000000000000001000009053" "00000000000000"},
      {"", "11.444.777/0001-61", 0, "00000000000000000000000000100000905300000000000000211444777000161N"},
  };
  for (const Caso& c : casos) {
    TNFSe m = n;
    m.Tomador.IdentificacaoTomador.CpfCnpj = c.tomador;
    m.IntermediarioServico.CpfCnpj = c.intermediario;
    m.IntermediarioServico.IssRetido = stNormal;
    m.Servico.Valores.ValorServicos = c.servicos;
    const std::string t = TextoAssinaturaRpsSP(m);
    EXPECT_EQ(t.substr(36), c.fim) << c.tomador << c.intermediario;
  }
  // The list signs the SP text before each note, also when not signing the XML (whatever the
  // generation of the RPS itself then does).
  NotaFiscal& nota = notas().Add();
  nota.NFSe() = n;
  try {
    notas().Assinar(false);
  } catch (const std::exception&) {
  }
  ASSERT_FALSE(nota.NFSe().Assinatura.empty());
  const fs::path dados = dir / "dados.txt", assinatura = dir / "assinatura.b64", chave = dir / "pub.pem";
  WriteFileBytes(dados, texto);
  WriteFileBytes(assinatura, nota.NFSe().Assinatura + "\n");
  ASSERT_EQ(RunCommand("openssl x509 -in " + (TestPkiDir() / "company.pem").string() + " -pubkey -noout > " +
                       chave.string())
                .status,
            0);
  ASSERT_EQ(RunCommand("openssl base64 -d -A -in " + assinatura.string() + " -out " + (dir / "sig.bin").string())
                .status,
            0);
  const auto r = RunCommand("openssl dgst -sha1 -verify " + chave.string() + " -signature " +
                                (dir / "sig.bin").string() + " " + dados.string(),
                            true);
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(NotasFiscaisNFSe, SignatureTagRewriteOnlyForTheSha1Forms) {
  const std::string assinatura =
      "<Signature><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
      "<Reference URI=\"\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"></DigestMethod>"
      "</Reference></SignedInfo></Signature>";
  UsarProvedor("Ginfes", "");
  EXPECT_EQ(TransformarTagsAssinatura(conf(), assinatura), assinatura);
  UsarProvedor("Ginfes", "[Remover]\nTagTransform=1\n");
  EXPECT_EQ(TransformarTagsAssinatura(conf(), assinatura),
            "<Signature><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
            "<Reference URI=\"\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"></DigestMethod>"
            "</Reference></SignedInfo></Signature>");
}

// A WebFisco municipality loaded from the files the program ships: in homologation its RPS carries
// the test environment's access data of the shipped provider file, in production the provider's.
TEST_F(NotasFiscaisNFSe, WebFiscoHomologationAccessDataComeFromTheShippedProviderFile) {
  ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + "Cidades.ini"));
  ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + "WEBFISCO.ini"));
  conf().Geral().PathIniCidades = "";
  conf().Geral().PathIniProvedor = "";
  conf().Geral().SetCodigoMunicipio(3505302);  // Barra Bonita/SP
  ASSERT_EQ(conf().Geral().Provedor(), proWebFisco);
  // A shop that has no login and CNPJ of its own: the test environment's of the shipped file.
  NotaFiscal& n = NovaNota();
  n.NFSe().Prestador.Cnpj.clear();
  n.NFSe().Prestador.Usuario = 0;
  n.NFSe().Prestador.Senha.clear();
  n.NFSe().Servico.ItemServico.New()->Descricao = "Suporte";
  conf().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  const std::string tipo = " xsi:type=\"xsd:string\">";
  EXPECT_NE(n.GerarXML().find("<usuario" + tipo + "900001</usuario><pass" + tipo + "482913</pass><prf" + tipo +
                              "00.000.000/0000-00</prf><usr" + tipo + "99.999.999/0001-00</usr>"),
            std::string::npos)
      << n.XMLOriginal();
  n.NFSe().OptanteSimplesNacional = snSim;
  EXPECT_NE(n.GerarXML().find("<usuario" + tipo + "900002</usuario>"), std::string::npos) << n.XMLOriginal();
  EXPECT_EQ(n.Alertas().find("482913"), std::string::npos);
  n.NFSe().Prestador.Usuario = 123456;
  n.NFSe().Prestador.Senha = "654321";
  conf().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_NE(n.GerarXML().find("<usuario" + tipo + "123456</usuario><pass" + tipo + "654321</pass>"),
            std::string::npos)
      << n.XMLOriginal();
}

TEST_F(NotasFiscaisNFSe, GenerationTakesTheProviderSettingsOnEveryCall) {
  UsarAbrasf2("2.00");
  conf().Geral().ConfigXML.NameSpace = "http://%NomeURL_HP%.exemplo.gov.br/%Ambiente%";
  NotaFiscal& n = NovaNota();
  conf().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_NE(n.GerarXML().find("http://homcidade.exemplo.gov.br/%Ambiente%"), std::string::npos) << n.XMLOriginal();
  EXPECT_TRUE(n.XMLAssinado().empty());
  conf().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_NE(n.GerarXML().find("http://procidade.exemplo.gov.br/%Ambiente%"), std::string::npos);

  // "%Ambiente%" is the environment's folder name for the one provider that has it.
  UsarProvedor("Actconv202", "[XML]\nVersaoXML=2.00\nNameSpace=http://%NomeURL_HP%.exemplo.gov.br/%Ambiente%\n");
  EXPECT_NE(n.GerarXML().find("http://procidade.exemplo.gov.br/nfseserv\""), std::string::npos) << n.XMLOriginal();
  conf().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_NE(n.GerarXML().find("http://homcidade.exemplo.gov.br/homologacao\""), std::string::npos);

  // A change of provider changes the layout written by the same note.
  UsarProvedor("Ginfes", std::string("[XML]\nVersaoXML=1.00\nNameSpace=") + teste::kNsAbrasf1 + "\n");
  const std::string v1 = n.GerarXML();
  EXPECT_NE(v1.find("<InfRps"), std::string::npos) << v1;
  EXPECT_EQ(v1.find("InfDeclaracaoPrestacaoServico"), std::string::npos);
}

TEST_F(NotasFiscaisNFSe, SavingTheRpsFile) {
  UsarAbrasf2("2.00");
  conf().Arquivos().Salvar = true;
  NotaFiscal& n = NovaNota();
  n.Assinar(true);
  // Named by the issuer, the configured municipality, the RPS number and its series.
  const fs::path esperado = fs::path(n.CalcularPathArquivo()) / (nfse.NomeArquivoRps(&n.NFSe()) + "-rps.xml");
  EXPECT_EQ(n.NomeArqRps, esperado.string());
  EXPECT_EQ(nfse.NomeArquivoRps(&n.NFSe()) + "-rps.xml", "11222333000181-3550308-123-A1-rps.xml");
  EXPECT_EQ(nfse.NomeAnteriorDoRps(&n.NFSe()), "123A1");
  EXPECT_EQ(n.NomeArqRps.rfind((dir / "rps").string(), 0), 0u) << n.NomeArqRps;
  ASSERT_TRUE(fs::is_regular_file(esperado));
  EXPECT_EQ(ReadFileBytes(esperado), n.XMLAssinado());
  EXPECT_EQ(fs::status(esperado).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // Only processed notes are saved: the RPS is not.
  NotaFiscal& outra = NovaNota();
  outra.NFSe().IdentificacaoRps.Numero = "124";
  conf().Arquivos().SalvarApenasNFSeProcessadas = true;
  outra.Assinar(true);
  EXPECT_TRUE(outra.NomeArqRps.empty());
  EXPECT_FALSE(fs::exists(fs::path(n.CalcularPathArquivo()) / "11222333000181-3550308-124-A1-rps.xml"));

  // A note without number and series has no file name.
  conf().Arquivos().SalvarApenasNFSeProcessadas = false;
  NotaFiscal& sem = notas().Add();
  EXPECT_EQ(ExceptionMessage([&] { sem.Assinar(false); }), "ID Inválido. Impossível Salvar XML");
  EXPECT_EQ(ExceptionMessage([&] { sem.GravarXML(); }), "ID Inválido. Impossível Salvar XML");
}

TEST_F(NotasFiscaisNFSe, GravarXMLGeneratesFirstAndTheListRefusesOneFileForSeveralNotes) {
  UsarAbrasf2("2.00");
  NotaFiscal& n = NovaNota();
  ASSERT_TRUE(n.XMLOriginal().empty());
  const fs::path arquivo = dir / "saida" / "nota.xml";
  EXPECT_TRUE(notas().GravarXML(arquivo.string()));
  EXPECT_EQ(n.NomeArqRps, arquivo.string());
  EXPECT_FALSE(n.XMLOriginal().empty());
  const std::string gravado = ReadFileBytes(arquivo);
  EXPECT_EQ(gravado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(gravado.find(n.XMLOriginal()), std::string::npos);
  EXPECT_EQ(fs::status(arquivo).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  NovaNota().NFSe().IdentificacaoRps.Numero = "124";
  const std::string erro = ExceptionMessage([&] { notas().GravarXML((dir / "todas.xml").string()); });
  EXPECT_NE(erro.find((dir / "todas.xml").string()), std::string::npos) << erro;
  EXPECT_FALSE(fs::exists(dir / "todas.xml"));
  // A folder alone gives each note its own name.
  EXPECT_TRUE(notas().GravarXML((dir / "pasta").string() + "/"));
  EXPECT_TRUE(fs::is_regular_file(dir / "pasta" / "11222333000181-3550308-123-A1-rps.xml"));
  EXPECT_TRUE(fs::is_regular_file(dir / "pasta" / "11222333000181-3550308-124-A1-rps.xml"));
}

TEST_F(NotasFiscaisNFSe, ReadingAnswersWhetherTheReaderRecognisedTheDocument) {
  UsarProvedor("Ginfes", "[XML]\nVersaoXML=1.00\n");
  NotaFiscal& n = notas().Add();
  const std::string nfse_xml =
      "<CompNfse><Nfse><InfNfse><Numero>77</Numero><CodigoVerificacao>ABC</CodigoVerificacao>"
      "<DataEmissao>2026-03-15T10:20:30</DataEmissao><IdentificacaoRps><Numero>12</Numero><Serie>A</Serie>"
      "<Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  EXPECT_TRUE(n.LerXML(nfse_xml));
  EXPECT_EQ(n.NFSe().Numero, "77");
  EXPECT_EQ(n.XMLOriginal(), nfse_xml);
  EXPECT_EQ(n.XML(), nfse_xml);

  NotaFiscal& lixo = notas().Add();
  EXPECT_FALSE(lixo.LerXML("isto não é XML"));
  EXPECT_EQ(lixo.XMLOriginal(), "isto não é XML");
  EXPECT_TRUE(lixo.NFSe().Numero.empty());
}

// Written by the note list with each ABRASF 2.0x rule family's provider, then read back by
// another note: the identification, dates, values, taker and service code come back.
TEST_F(NotasFiscaisNFSe, AbrasfV2WriteThenReadGivesTheFieldsBack) {
  const std::vector<const char*> provedores = {
      "Abacov2",   // declaration with Id, competence as a date
      "Tecnos",    // enclosing declaration group, competence as date and time
      "Fiorilli",  // identifier of number and series, issue date as a date
      "4R",        // competence text or date and time
      "Goiania",   // no competence, no optant flags, no ISS-retained flag nor service item
      "Virtual",   // empty identifier, competence text of 10
      "Bethav2",   // identifier of the number
      "Saatri",    // inner Rps with Id, declaration Id of the CNPJ
      "Pronimv2",  // root without attribute
      "Giss",      // taker group
  };
  for (const char* provedor : provedores) {
    SCOPED_TRACE(provedor);
    UsarProvedor(provedor, "[Geral]\nIdentificador=Id\n[XML]\nVersaoXML=2.00\nNameSpace=http://www.abrasf.org.br/nfse.xsd\n");
    notas().Clear();
    NotaFiscal& escrita = notas().Add();
    teste::PreencherNotaCompletaAbrasf2(escrita.NFSe());
    const std::string xml = escrita.GerarXML();
    NotaFiscal& lida = notas().Add();
    ASSERT_TRUE(lida.LerXML(xml));
    const TNFSe& a = escrita.NFSe();
    const TNFSe& b = lida.NFSe();
    EXPECT_EQ(b.IdentificacaoRps.Numero, a.IdentificacaoRps.Numero) << xml;
    EXPECT_EQ(b.IdentificacaoRps.Serie, a.IdentificacaoRps.Serie);
    EXPECT_EQ(b.IdentificacaoRps.Tipo, a.IdentificacaoRps.Tipo);
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", b.DataEmissao), rtl::FormatDateTime("yyyy-mm-dd", a.DataEmissao));
    EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
    EXPECT_EQ(b.Servico.Valores.ValorDeducoes, a.Servico.Valores.ValorDeducoes);
    // Goiania's layout carries neither the ISS-retained flag nor the service item.
    const bool com_item = std::string(provedor) != "Goiania";
    if (com_item) {
      EXPECT_EQ(b.Servico.Valores.IssRetido, a.Servico.Valores.IssRetido);
    }
    EXPECT_EQ(foundation::FiltrarDigitos(b.Tomador.IdentificacaoTomador.CpfCnpj),
              foundation::FiltrarDigitos(a.Tomador.IdentificacaoTomador.CpfCnpj));
    EXPECT_EQ(b.Tomador.RazaoSocial, a.Tomador.RazaoSocial);
    // The item comes back in the provider's form ("1.07" for Tecnos): the same item number.
    if (com_item) {
      EXPECT_EQ(std::stoi(foundation::FiltrarDigitos(b.Servico.ItemListaServico)),
                std::stoi(foundation::FiltrarDigitos(a.Servico.ItemListaServico)));
    }
    EXPECT_EQ(b.Servico.CodigoMunicipio, a.Servico.CodigoMunicipio);
  }
}

// A competence the provider takes as a date but that is none stops the generation with a
// message naming it; the list keeps the note as it was.
TEST_F(NotasFiscaisNFSe, CompetenceThatIsNoDateStopsWithItsTextAndTheNoteStays) {
  UsarAbrasf2("2.00");
  NotaFiscal& n = notas().Add();
  teste::PreencherNotaCompletaAbrasf2(n.NFSe());
  notas().Assinar(true);
  const std::string assinado = n.XMLAssinado();
  n.NFSe().Competencia = "2023-09";
  try {
    notas().Assinar(true);
    ADD_FAILURE() << "a competence that is no date was written";
  } catch (const rtl::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("2023-09"), std::string::npos) << e.what();
  }
  ASSERT_EQ(notas().Count(), 1);
  EXPECT_EQ(&notas()[0], &n);
  EXPECT_EQ(n.NFSe().Competencia, "2023-09");
  EXPECT_EQ(n.XMLAssinado(), assinado);
  // Mended, it is written again.
  n.NFSe().Competencia = "01/09/2023";
  notas().Assinar(true);
  EXPECT_NE(n.XMLAssinado().find("<Competencia>2023-09-01</Competencia>"), std::string::npos) << n.XMLAssinado();
}

// The decoded body of the attachment named `nome` in a MIME message; empty when absent.
std::string NotasAnexo(const std::string& mensagem, const std::string& nome) {
  const size_t parte = mensagem.find("filename=\"" + nome + "\"");
  if (parte == std::string::npos) return "";
  const size_t inicio = mensagem.find("\r\n\r\n", parte);
  const size_t fim = mensagem.find("\r\n--", inicio);
  if (inicio == std::string::npos || fim == std::string::npos) return "";
  std::string base64;
  for (const char c : mensagem.substr(inicio + 4, fim - inicio - 4))
    if (c != '\r' && c != '\n') base64 += c;
  return foundation::DecodeBase64(base64);
}

// A DANFSe that makes a PDF file, as the report form will.
class NotasDANFSePdf : public TOrvoNFSeDANFSeClass {
 public:
  explicit NotasDANFSePdf(fs::path pdf) : FPdf(std::move(pdf)) {}
  void ImprimirDANFSePDF(TNFSe* NFSe) override {
    WriteFileBytes(FPdf, "%PDF-1.4 " + (NFSe ? NFSe->IdentificacaoRps.Numero : std::string("todas")));
    SetArquivoPDF(FPdf.string());
  }
  fs::path FPdf;
};

TEST_F(NotasFiscaisNFSe, ErrorsOfOwnerPrintingAndMail) {
  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { TNotasFiscais lista(&outro); }), "AOwner deve ser do tipo TOrvoNFSe");
  EXPECT_EQ(ExceptionMessage([&] { TNotasFiscais lista(nullptr); }), "AOwner deve ser do tipo TOrvoNFSe");

  UsarAbrasf2("2.00");
  NotaFiscal& n = NovaNota();
  for (auto imprimir : {+[](TNotasFiscais& l) { l.Imprimir(); }, +[](TNotasFiscais& l) { l.ImprimirPDF(); },
                        +[](TNotasFiscais& l) { l[0].Imprimir(); }, +[](TNotasFiscais& l) { l[0].ImprimirPDF(); }}) {
    EXPECT_EQ(ExceptionMessage([&] { imprimir(notas()); }), "Componente DANFSE não associado.");
  }
  EXPECT_TRUE(n.XMLOriginal().empty());
  EXPECT_EQ(ExceptionMessage([&] { n.EnviarEmail("a@b.test", "assunto"); }), "Componente OrvoMail não associado");
  EXPECT_TRUE(n.XMLOriginal().empty());

  // The base DANFSe prints nothing and says so, by the operation's name.
  TOrvoNFSeDANFSeClass base;
  nfse.SetDANFSE(&base);
  EXPECT_EQ(ExceptionMessage([&] { n.Imprimir(); }), "ImprimirDANFSe");
  nfse.SetDANFSE(nullptr);
  EXPECT_THROW(notas().Items(1), rtl::EListError);
  EXPECT_THROW(notas().Insert(2), rtl::EListError);
  NotaFiscal* primeira = &notas().Insert(0);
  EXPECT_EQ(primeira, &notas()[0]);
  EXPECT_EQ(&notas()[1], &n);

  // A DANFSe that goes clears the component's link.
  {
    TOrvoNFSeDANFSeClass passageiro;
    nfse.SetDANFSE(&passageiro);
  }
  EXPECT_EQ(nfse.DANFSE(), nullptr);
}

TEST_F(NotasFiscaisNFSe, MailCarriesTheNoteXmlAndOptionallyItsPdf) {
  UsarAbrasf2("2.00");
  NotaFiscal& n = NovaNota();
  n.Assinar(true);
  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(smtp.port()));
  mail.From = "prestador@orvo.test";
  mail.TimeOut = 5000;
  nfse.SetMAIL(&mail);
  NotasDANFSePdf danfse(dir / "nota.pdf");
  nfse.SetDANFSE(&danfse);

  rtl::TStringList mensagem;
  mensagem.Add("Segue a nota.");
  n.EnviarEmail("cliente@orvo.test", "Nota", &mensagem, false);
  n.EnviarEmail("cliente@orvo.test", "Nota", &mensagem, true, nullptr, nullptr, nullptr, false);
  const auto recebidas = smtp.WaitForMessages(2);
  nfse.SetDANFSE(nullptr);
  nfse.SetMAIL(nullptr);

  ASSERT_EQ(recebidas.size(), 2u);
  EXPECT_NE(recebidas[0].data.find("123A1-nfse.xml"), std::string::npos);
  EXPECT_EQ(recebidas[0].data.find("nota.pdf"), std::string::npos);
  // The attachment holds the note's XML (Base64 in the message, lines broken by the mailer).
  EXPECT_EQ(NotasAnexo(recebidas[0].data, "123A1-nfse.xml"), n.XMLOriginal());
  EXPECT_NE(recebidas[1].data.find("nota.pdf"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "nota.pdf"));  // not kept
}

// ---- Whole messages and loading ---------------------------------------------------------------

class LotesNFSe : public NotasFiscaisNFSe {
 protected:
  void UsarAbrasf1() {
    UsarProvedor("ABRASFv1", std::string("[Geral]\nIdentificador=id\n[XML]\nVersaoXML=1.00\nNameSpace=") +
                                 teste::kNsAbrasf1 + "\n[Assinar]\nURI=1\n");
  }
  // A batch of the two notes' signed RPS.
  std::string LoteDeDuasNotas(bool com_numero_lote = true) {
    std::string lista;
    for (const char* numero : {"123", "124"}) {
      NotaFiscal& n = NovaNota();
      n.NFSe().IdentificacaoRps.Numero = numero;
      n.Assinar(true);
      const std::string& x = n.XMLAssinado();
      lista += x.substr(x.find("?>") + 2);
    }
    return std::string("<EnviarLoteRpsEnvio xmlns=\"") + teste::kNsAbrasf1 + "\"><LoteRps id=\"L1\">" +
           (com_numero_lote ? "<NumeroLote>1</NumeroLote>" : "") +
           "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
           "<QuantidadeRps>2</QuantidadeRps><ListaRps>" +
           lista + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  }
  std::string Esquema(const char* pasta, const char* arquivo) {
    return (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / pasta / arquivo).string();
  }
};

TEST_F(LotesNFSe, BatchSigningKeepsTheOriginalAndSignsLoteRps) {
  UsarAbrasf1();
  const std::string lote = LoteDeDuasNotas();
  notas().XMLLoteAssinado = "anterior";
  const std::string sem = notas().AssinarLote(lote, "EnviarLoteRpsEnvio", "LoteRps", false);
  EXPECT_EQ(sem, std::string(foundation::kDeclaracaoXmlUtf8) + lote);
  EXPECT_EQ(notas().XMLLoteOriginal, sem);
  EXPECT_EQ(notas().XMLLoteAssinado, "anterior");

  const std::string assinado = notas().AssinarLote(lote, "EnviarLoteRpsEnvio", "LoteRps", true);
  EXPECT_EQ(assinado, notas().XMLLoteAssinado);
  ASSERT_NE(assinado.find("</Signature></EnviarLoteRpsEnvio>"), std::string::npos);
  WriteFileBytes(dir / "lote.xml", assinado);
  const auto r = RunCommand("xmlsec1 --verify --id-attr:id LoteRps --id-attr:id InfRps --node-xpath "
                            "\"/*[local-name()='EnviarLoteRpsEnvio']/*[local-name()='Signature']\" --trusted-pem " +
                                (TestPkiDir() / "ca.pem").string() + " " + (dir / "lote.xml").string(),
                            true);
  EXPECT_EQ(r.status, 0) << r.output;
  // The batch with its signature follows the schema.
  std::string msg;
  EXPECT_TRUE(nfse.SSL().Validar(assinado, Esquema("abrasf-1.00", "nfse.xsd"), msg)) << msg;

  // A signing failure: the new original is kept, the signed batch stays the former one.
  conf().Certificados().SetSenha("senha errada");
  const std::string outro = "<EnviarLoteRpsEnvio><LoteRps id=\"L2\"/></EnviarLoteRpsEnvio>";
  EXPECT_FALSE(ExceptionMessage([&] { notas().AssinarLote(outro, "EnviarLoteRpsEnvio", "LoteRps", true); }).empty());
  EXPECT_EQ(notas().XMLLoteOriginal, std::string(foundation::kDeclaracaoXmlUtf8) + outro);
  EXPECT_EQ(notas().XMLLoteAssinado, assinado);

  EXPECT_EQ(notas().AssinarXML("", "EnviarLoteRpsEnvio", "LoteRps", true), "");
  EXPECT_EQ(notas().AssinarXML(lote, "EnviarLoteRpsEnvio", "LoteRps", false),
            std::string(foundation::kDeclaracaoXmlUtf8) + lote);
}

TEST_F(LotesNFSe, BatchValidationTexts) {
  UsarAbrasf1();
  notas().NumeroLote = "77";
  const std::string esquema = Esquema("abrasf-1.00", "nfse.xsd");
  const std::string valido = LoteDeDuasNotas();
  EXPECT_TRUE(ExceptionMessage([&] { notas().ValidarLote(valido, esquema); }).empty());
  EXPECT_TRUE(notas().ErroValidacao().empty());

  const std::string invalido = LoteDeDuasNotas(false);
  const std::string curto = "Falha na validação dos dados do lote: 77\r\n";
  conf().Geral().ExibirErroSchema = false;
  EXPECT_EQ(ExceptionMessage([&] { notas().ValidarLote(invalido, esquema); }), curto);
  EXPECT_EQ(notas().ErroValidacao(), curto);
  EXPECT_EQ(notas().ErroValidacaoCompleto().rfind(curto + "\r\n", 0), 0u);
  EXPECT_NE(notas().ErroValidacaoCompleto().find("NumeroLote"), std::string::npos) << notas().ErroValidacaoCompleto();
  conf().Geral().ExibirErroSchema = true;
  EXPECT_EQ(ExceptionMessage([&] { notas().ValidarLote(invalido, esquema); }), notas().ErroValidacaoCompleto());

  // A missing schema file: the facade's own error.
  const std::string ausente = (dir / "nao-existe.xsd").string();
  std::string msg;
  const std::string da_fachada = ExceptionMessage([&] { nfse.SSL().Validar(valido, ausente, msg); });
  EXPECT_FALSE(da_fachada.empty());
  EXPECT_EQ(ExceptionMessage([&] { notas().ValidarLote(valido, ausente); }), da_fachada);
}

TEST_F(LotesNFSe, LoadingSplitsTheTextIntoNotes) {
  const std::string comp1 = "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse></CompNfse>";
  const std::string comp2 = "<CompNfse><Nfse><InfNfse><Numero>2</Numero></InfNfse></Nfse></CompNfse>";
  const std::string rps200 =
      "<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>9</Numero><Serie>A</Serie><Tipo>1</Tipo>"
      "</IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></Rps>";
  const std::string rps_governa = "<Rps><Numero>1</Numero></Rps><Rps><Numero>2</Numero></Rps>";
  struct Caso {
    const char* provedor;
    const char* ini;
    std::string texto;
    std::vector<std::string> documentos;
  };
  const std::vector<Caso> casos = {
      {"Ginfes", "[XML]\nVersaoXML=1.00\n", "<ListaNfse>" + comp1 + "\r\n  " + comp2 + "</ListaNfse>",
       {"<ListaNfse>" + comp1, comp2}},
      {"Ginfes", "[XML]\nVersaoXML=1.00\n", "&lt;CompNfse&gt;&lt;Nfse&gt;x&lt;/Nfse&gt;&lt;/CompNfse&gt;",
       {"<CompNfse><Nfse>x</Nfse></CompNfse>"}},
      {"Abacov2", "[XML]\nVersaoXML=2.00\n", rps200 + " " + rps200, {rps200, rps200}},
      {"Abacov2", "[XML]\nVersaoXML=2.00\n", "<Rps><Numero>1</Numero></Rps>", {}},
      {"Governa", "", "<LoteRps>" + rps_governa + "</LoteRps>", {"<LoteRps>" + rps_governa + "</LoteRps>"}},
      {"Governa", "", rps_governa, {"<Rps><Numero>1</Numero></Rps>", "<Rps><Numero>2</Numero></Rps>"}},
      {"SimplISS", "[XML]\nVersaoXML=1.00\n", "<Nfse><Numero>5</Numero></Nfse> <NfseCancelamento>c</NfseCancelamento>",
       {"<Nfse><Numero>5</Numero></Nfse><NfseCancelamento>c</NfseCancelamento>"}},
      // The order of the tags wins over their place in the text.
      {"Ginfes", "[XML]\nVersaoXML=1.00\n", "<Nfse>a</Nfse><CompNfse>b</CompNfse>", {"<Nfse>a</Nfse><CompNfse>b</CompNfse>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    UsarProvedor(c.provedor, c.ini);
    notas().Clear();
    notas().LoadFromString(c.texto);
    ASSERT_EQ(notas().Count(), static_cast<int>(c.documentos.size()));
    for (size_t i = 0; i < c.documentos.size(); ++i) EXPECT_EQ(notas()[static_cast<int>(i)].XMLOriginal(), c.documentos[i]);
  }
  // The answer is whether this text gave a document the reader recognised: a text with no
  // document is false also when the list holds notes already; a fragment no layout reads too.
  notas().Clear();
  notas().Add();
  UsarProvedor("Abacov2", "[XML]\nVersaoXML=2.00\n");
  EXPECT_FALSE(notas().LoadFromString("<Rps><Numero>1</Numero></Rps>"));
  EXPECT_EQ(notas().Count(), 1);
  notas().Clear();
  EXPECT_TRUE(notas().LoadFromString(rps200));
  UsarProvedor("Ginfes", "[XML]\nVersaoXML=1.00\n");
  EXPECT_FALSE(notas().LoadFromString("isto não é XML"));
}

// The access key Agili's and Governa's RPS carry goes to the city only: the RPS file kept shows it
// masked, also where the key holds characters XML escapes.
TEST_F(NotasFiscaisNFSe, TheRpsFileKeepsNoCredentialOfTheRps) {
  const struct {
    const char* provedor;
    const char* ini;
    const char* segredo;
  } casos[] = {
      {"Governa", "[Geral]\nPrefixo3=ts\nPrefixo4=tc\n[XML]\nVersaoXML=1.00\n", "chave&governa<0123456789abcdef>"},
      {"Agili", "[XML]\nVersaoXML=1.00\n", "chave-agili-0123456789"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.provedor);
    notas().Clear();
    UsarProvedor(c.provedor, c.ini);
    NotaFiscal& n = NovaNota();
    n.NFSe().Prestador.ChaveAcesso = c.segredo;
    const std::string escapado = foundation::TraduzirEntidadesXml(c.segredo);
    ASSERT_NE(n.GerarXML().find(escapado), std::string::npos) << n.XMLOriginal();
    const fs::path arquivo = dir / "saida" / (std::string(c.provedor) + "-rps.xml");
    ASSERT_TRUE(n.GravarXML(arquivo.filename().string(), arquivo.parent_path().string()));
    const std::string gravado = ReadFileBytes(arquivo);
    EXPECT_EQ(gravado.find(escapado), std::string::npos) << gravado;
    EXPECT_EQ(gravado.find(c.segredo), std::string::npos) << gravado;
    EXPECT_NE(gravado.find("********"), std::string::npos) << gravado;
  }
}

// WebFisco's city-hall password goes in the RPS's "pass" element, also where it comes from the
// settings or the provider file and not from the note: the RPS file kept shows that element masked,
// and only that element (a value of the RPS equal to the password stays as it is).
TEST_F(NotasFiscaisNFSe, TheWebFiscoRpsFileKeepsNoPassword) {
  conf().Geral().PathIniCidades = "";
  conf().Geral().PathIniProvedor = "";
  conf().Geral().SetCodigoMunicipio(3505302);  // Barra Bonita/SP
  ASSERT_EQ(conf().Geral().Provedor(), proWebFisco);
  conf().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  const std::string tipo = " xsi:type=\"xsd:string\">";
  const struct {
    const char* caso;
    const char* senha;  // the settings' password ("": the provider file's test one, 482913)
  } casos[] = {{"the provider file's", ""}, {"the settings'", "440022"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    notas().Clear();
    conf().Geral().Emitente.WebUser = *c.senha != 0 ? "123456" : "";
    conf().Geral().Emitente.WebSenha = c.senha;
    const std::string senha = *c.senha != 0 ? c.senha : "482913";
    NotaFiscal& n = NovaNota();
    n.NFSe().Prestador.Usuario = 0;
    n.NFSe().Prestador.Senha.clear();
    n.NFSe().Servico.ItemServico.New()->Descricao = "Pedido " + senha;
    ASSERT_NE(n.GerarXML().find("<pass" + tipo + senha + "</pass>"), std::string::npos) << n.XMLOriginal();
    const fs::path arquivo = dir / "saida" / "WebFisco-rps.xml";
    ASSERT_TRUE(n.GravarXML(arquivo.filename().string(), arquivo.parent_path().string()));
    const std::string gravado = ReadFileBytes(arquivo);
    EXPECT_NE(gravado.find("<pass" + tipo + "********</pass>"), std::string::npos) << gravado;
    EXPECT_EQ(gravado.find(senha), gravado.find("Pedido " + senha) + 7) << gravado;
    EXPECT_EQ(gravado.find(senha, gravado.find("Pedido " + senha) + 8), std::string::npos) << gravado;
  }
}

// Agili's RPS is its declaration element: one in a GerarNfseEnvio is one note, two in a batch are
// two, and the RPS the component writes ("Rps" around the declaration) split at their own ends.
TEST_F(LotesNFSe, AgiliRpsAreFoundByTheirDeclarationElement) {
  UsarProvedor("Agili", "[XML]\nVersaoXML=1.00\n");
  const auto declaracao = [](const std::string& numero) {
    return "<DeclaracaoPrestacaoServico><IdentificacaoPrestador><ChaveDigital>x</ChaveDigital>"
           "</IdentificacaoPrestador><Rps><IdentificacaoRps><Numero>" + numero +
           "</Numero><Serie>A</Serie><Tipo>-2</Tipo></IdentificacaoRps><DataEmissao>2026-12-17</DataEmissao></Rps>"
           "</DeclaracaoPrestacaoServico>";
  };
  const auto escrito = [](const std::string& numero) {
    return "<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + numero +
           "</Numero><Serie>A</Serie></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></Rps>";
  };
  const struct {
    const char* caso;
    std::string texto;
    int notas;
  } casos[] = {
      {"one RPS to generate", "<GerarNfseEnvio>" + declaracao("1") + "</GerarNfseEnvio>", 1},
      {"a batch of two", "<EnviarLoteRpsEnvio><LoteRps><ListaRps>" + declaracao("1") + declaracao("2") +
                             "</ListaRps></LoteRps></EnviarLoteRpsEnvio>",
       2},
      {"two written by the component", escrito("1") + escrito("2"), 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    notas().Clear();
    notas().LoadFromString(c.texto);
    ASSERT_EQ(notas().Count(), c.notas);
    for (int i = 0; i < c.notas; ++i)
      EXPECT_NE(notas()[i].XMLOriginal().find("<Numero>" + std::to_string(i + 1) + "</Numero>"), std::string::npos)
          << notas()[i].XMLOriginal();
  }
}

TEST_F(LotesNFSe, LoadingFilesAndStreams) {
  UsarAbrasf1();
  const std::string rps =
      "<Rps><InfRps id=\"R1\"><IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "<Servico><Discriminacao>Serviço</Discriminacao></Servico></InfRps></Rps>";
  WriteFileBytes(dir / "lote-rps.xml", rps + "\n" + rps);
  EXPECT_TRUE(notas().LoadFromFile((dir / "lote-rps.xml").string()));
  ASSERT_EQ(notas().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(notas()[i].NomeArqRps, (dir / "lote-rps.xml").string());
    EXPECT_TRUE(notas()[i].NomeArq.empty());
    EXPECT_EQ(notas()[i].XMLOriginal(), rps);
    EXPECT_EQ(notas()[i].NFSe().IdentificacaoRps.Numero, "1");
  }
  // Windows-1252 bytes and UTF-8 with its mark come back as UTF-8; another name goes to NomeArq.
  std::string cp1252 = rps;
  cp1252.replace(cp1252.find("Serviço"), std::string("Serviço").size(), "Servi\xE7o");
  WriteFileBytes(dir / "notas.xml", cp1252);
  WriteFileBytes(dir / "bom.xml", "\xEF\xBB\xBF" + rps);
  for (const char* nome : {"notas.xml", "bom.xml"}) {
    notas().Clear();
    EXPECT_TRUE(notas().LoadFromFile((dir / nome).string()));
    ASSERT_EQ(notas().Count(), 1) << nome;
    EXPECT_EQ(notas()[0].NomeArq, (dir / nome).string());
    EXPECT_TRUE(notas()[0].NomeArqRps.empty());
    EXPECT_NE(notas()[0].XMLOriginal().find("Serviço"), std::string::npos) << nome;
  }
  EXPECT_THROW(notas().LoadFromFile((dir / "nao-existe.xml").string()), rtl::EFOpenError);

  // A stream read from its start; with generation, each RPS note is written again.
  notas().Clear();
  std::istringstream fluxo(rps);
  fluxo.seekg(5);
  EXPECT_TRUE(notas().LoadFromStream(fluxo, true));
  ASSERT_EQ(notas().Count(), 1);
  EXPECT_TRUE(notas()[0].NomeArq.empty());
  EXPECT_NE(notas()[0].XMLOriginal().find("<InfRps"), std::string::npos);
  EXPECT_NE(notas()[0].XMLOriginal(), rps);  // the generated RPS replaced the text read
}

// A reader that stops (here: a municipality to look up without a city list) stops the loading:
// the notes before it and the note being read stay, the error reaches the caller.
TEST_F(LotesNFSe, AReaderErrorStopsTheLoading) {
  conf().Geral().PathIniCidades = (dir / "vazia").string();
  const std::string texto =
      "<Rps><InfRps><IdentificacaoRps><Numero>1</Numero></IdentificacaoRps></InfRps></Rps>"
      "<Rps><InfRps><IdentificacaoRps><Numero>2</Numero></IdentificacaoRps>"
      "<Servico><CodigoMunicipio>3550308</CodigoMunicipio></Servico></InfRps></Rps>"
      "<Rps><InfRps><IdentificacaoRps><Numero>3</Numero></IdentificacaoRps></InfRps></Rps>";
  const std::string erro = ExceptionMessage([&] { notas().LoadFromString(texto); });
  EXPECT_NE(erro.find("Cidades.ini"), std::string::npos) << erro;
  ASSERT_EQ(notas().Count(), 2);
  EXPECT_NE(notas()[0].XMLOriginal().find("<Numero>1</Numero>"), std::string::npos);
}

TEST_F(LotesNFSe, NotaCariocaReplyLoadsEachNfse) {
  UsarProvedor("Ginfes", "[XML]\nVersaoXML=1.00\n");
  const std::string resposta = ReadFileBytes(orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                             "ISSRio" / "exemplos-nota-carioca" / "ConsultarLoteRpsResposta.xml");
  size_t quantas = 0;
  for (size_t p = resposta.find("<CompNfse"); p != std::string::npos; p = resposta.find("<CompNfse", p + 1)) ++quantas;
  ASSERT_GT(quantas, 1u);
  EXPECT_TRUE(notas().LoadFromString(resposta));
  ASSERT_EQ(notas().Count(), static_cast<int>(quantas));
  for (int i = 0; i < notas().Count(); ++i) {
    EXPECT_FALSE(notas()[i].NFSe().Numero.empty()) << i;
    EXPECT_NE(notas()[i].XMLOriginal().find("</CompNfse>"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
