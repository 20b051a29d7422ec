// mdfe/manifestos_test.cpp — the MDF-e document list: every transport mode from the INI form to
// a signed manifest that passes the schemas and xmlsec1, the QR code (signed in contingency),
// the validation and signature-check failures, splitting texts into manifests, the documents of
// other systems, and file naming.
#include "mdfe/manifestos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "dfe/dfe_util.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

const std::string kQRCode = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode";

// A signed manifest's MDFe element, without the declaration in front.
std::string ElementoMDFe(const std::string& xml) {
  const size_t inicio = xml.find("<MDFe");
  return xml.substr(inicio, xml.find("</MDFe>") + 7 - inicio);
}

// The value of a query parameter of an address.
std::string Parametro(const std::string& url, const std::string& nome) {
  const size_t p = url.find("&" + nome + "=") != std::string::npos ? url.find("&" + nome + "=")
                                                                   : url.find("?" + nome + "=");
  if (p == std::string::npos) return "";
  const size_t inicio = p + nome.size() + 2;
  const size_t fim = url.find('&', inicio);
  return url.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

TEST_F(ComponenteMDFe, EveryModeGoesFromTheIniFormToASignedValidManifest) {
  for (Modo modo : kModos) {
    SCOPED_TRACE(NomeDoModo(modo));
    mdfe.Manifestos().Clear();
    ASSERT_TRUE(mdfe.Manifestos().LoadFromIni(IniDoManifesto(modo)));
    TManifesto& m = *mdfe.Manifestos().Items(0);
    m.Assinar();
    EXPECT_EQ(ExceptionMessage([&] { m.Validar(); }), "") << m.ErroValidacaoCompleto();
    EXPECT_TRUE(m.VerificarAssinatura()) << m.ErroValidacao();

    const std::string chave = m.NumID();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(m.MDFe().infMDFeSupl.qrCodMDFe, kQRCode + "?chMDFe=" + chave + "&tpAmb=2");
    // The QR code and the signature both went into the text, which is, byte for byte, the whole
    // document the writer makes of the signed model.
    EXPECT_NE(m.XMLOriginal().find("chMDFe=" + chave), std::string::npos);
    EXPECT_EQ(m.XMLOriginal(), m.XMLAssinado());
    const std::string assinado = m.XMLAssinado();
    EXPECT_EQ(m.GerarXML(), assinado);

    ASSERT_TRUE(m.GravarXML("", dir.path().string()));
    EXPECT_EQ(m.NomeArq(), (dir / (chave + "-mdfe.xml")).string());
    const auto xmlsec = VerificarComXmlsec(m.NomeArq(), "infMDFe");
    EXPECT_EQ(xmlsec.status, 0) << xmlsec.output;
  }
}

TEST_F(ComponenteMDFe, ContingencyQRCodeCarriesTheCertificatesSignatureOfTheKey) {
  TManifesto& m = NovoManifesto();
  m.MDFe().Ide.tpEmis = TOrvoTipoEmissao::teContingencia;
  m.Assinar();
  EXPECT_EQ(ExceptionMessage([&] { m.Validar(); }), "") << m.ErroValidacaoCompleto();
  const std::string& qr = m.MDFe().infMDFeSupl.qrCodMDFe;
  EXPECT_EQ(qr.rfind(kQRCode + "?chMDFe=" + m.NumID() + "&tpAmb=2&sign=", 0), 0u) << qr;
  const std::string assinado = m.XMLAssinado();
  EXPECT_EQ(m.GerarXML(), assinado);  // the whole writer's document of the signed model

  WriteFileBytes(dir / "chave.txt", m.NumID());
  WriteFileBytes(dir / "assinatura.bin", foundation::DecodeBase64(Parametro(qr, "sign")));
  const fs::path publica = dir / "publica.pem";
  ASSERT_EQ(RunCommand("openssl x509 -pubkey -noout -in " + (TestPkiDir() / "company.pem").string() + " > " +
                       publica.string())
                .status,
            0);
  const auto verificacao = RunCommand("openssl dgst -sha1 -verify " + publica.string() + " -signature " +
                                          (dir / "assinatura.bin").string() + " " + (dir / "chave.txt").string(),
                                      true);
  EXPECT_EQ(verificacao.status, 0) << verificacao.output;
}

TEST_F(ComponenteMDFe, ABrokenRoadGroupFailsTheModeBeforeTheManifest) {
  TManifesto& m = NovoManifesto();
  m.MDFe().rodo.veicTracao.placa = "PLACA INVALIDA";
  m.MDFe().Ide.UFIni = "XX";  // would break the manifest's own schema too
  m.Assinar();
  mdfe.Configuracoes().Geral().ExibirErroSchema = false;
  const std::string erro = ExceptionMessage([&] { m.Validar(); });
  EXPECT_EQ(erro.rfind("Falha na validação do Modal do Manifesto: 408\r\n", 0), 0u) << erro;
  EXPECT_EQ(erro, m.ErroValidacao());
  EXPECT_NE(m.ErroValidacaoCompleto().find("placa"), std::string::npos) << m.ErroValidacaoCompleto();

  // Only the manifest broken: its own message, with the validator's text when asked for.
  m.MDFe().rodo.veicTracao.placa = "AAA1A11";
  m.Assinar();
  mdfe.Configuracoes().Geral().ExibirErroSchema = true;
  const std::string completo = ExceptionMessage([&] { m.Validar(); });
  EXPECT_EQ(completo.rfind("Falha na validação dos dados do Manifesto: 408\r\n", 0), 0u) << completo;
  EXPECT_EQ(completo, m.ErroValidacaoCompleto());
  EXPECT_NE(completo.find("UFIni"), std::string::npos);
}

TEST_F(ComponenteMDFe, TextWithoutTheManifestFailsValidation) {
  TManifesto& m = *mdfe.Manifestos().Add();
  m.SetXMLOriginal("<outro>nada</outro>");
  EXPECT_EQ(ExceptionMessage([&] { m.Validar(); }).rfind("Falha na validação dos dados do Manifesto: ", 0), 0u);
  EXPECT_NE(m.ErroValidacaoCompleto().find("MDFe não encontrada no XML"), std::string::npos);
}

TEST_F(ComponenteMDFe, AnIssuerOfAnotherCompanyIsRefusedBeforeSigning) {
  TManifesto& m = NovoManifesto();
  m.MDFe().emit.CNPJCPF = "22545265000108";
  EXPECT_EQ(ExceptionMessage([&] { m.Assinar(); }), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  EXPECT_EQ(m.XMLOriginal(), "");
  EXPECT_EQ(m.MDFe().signature.DigestValue, "");
}

TEST_F(ComponenteMDFe, AnAlteredValueBreaksTheSignature) {
  TManifesto& m = NovoManifesto();
  m.Assinar();
  std::string alterado = m.XMLAssinado();
  const size_t p = alterado.find("<nMDF>408</nMDF>");
  ASSERT_NE(p, std::string::npos);
  alterado.replace(p, 16, "<nMDF>409</nMDF>");
  m.LerXML(alterado);
  EXPECT_FALSE(m.VerificarAssinatura());
  EXPECT_EQ(m.ErroValidacao().rfind("Falha na validação da assinatura do Manifesto: 409\r\n", 0), 0u)
      << m.ErroValidacao();

  std::string erros;
  EXPECT_FALSE(mdfe.Manifestos().VerificarAssinatura(erros));
  EXPECT_EQ(erros, m.ErroValidacao() + "\r\n");
  mdfe.Manifestos().Clear();
  EXPECT_FALSE(mdfe.Manifestos().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhum MDFe carregado");
}

TEST_F(ComponenteMDFe, SignedFileIsSavedUnlessOnlyProcessedOnesAre) {
  mdfe.Configuracoes().Arquivos().Salvar = true;
  for (bool apenasProcessados : {false, true}) {
    SCOPED_TRACE(apenasProcessados);
    mdfe.Configuracoes().Arquivos().SalvarApenasMDFeProcessados = apenasProcessados;
    fs::remove_all(dir / "MDFe");
    TManifesto& m = NovoManifesto();
    m.Assinar();
    const fs::path arquivo = m.CalcularNomeArquivoCompleto();
    EXPECT_EQ(fs::exists(arquivo), !apenasProcessados) << arquivo;
    if (!apenasProcessados) {
      EXPECT_EQ(ReadFileBytes(arquivo), m.XMLAssinado());
    }
    EXPECT_EQ(m.NomeArq(), "");  // the save after signing names nothing
  }
}

TEST_F(ComponenteMDFe, XmlOriginalDecidesTheSignedText) {
  TManifesto& m = NovoManifesto();
  m.Assinar();
  const std::string assinado = m.XMLAssinado();
  m.SetXMLOriginal("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe/>");
  // Reading the signed text of an unsigned manifest signs it first.
  EXPECT_EQ(m.XMLAssinado().find("<Signature"), assinado.find("<Signature"));
  m.SetXMLOriginal(assinado);
  EXPECT_EQ(m.XMLAssinado(), assinado);
}

TEST_F(ComponenteMDFe, TheStreamHoldsTheManifestsUtf8Bytes) {
  mdfe.Configuracoes().Geral().RetirarAcentos = false;
  TManifesto& m = NovoManifesto();
  m.MDFe().emit.xNome = "TRANSPORTES SÃO JOSÉ LTDA";
  std::string fluxo = "restos de antes";
  ASSERT_TRUE(m.GravarStream(fluxo));
  EXPECT_EQ(fluxo, m.XMLOriginal());
  EXPECT_NE(fluxo.find("TRANSPORTES S\xC3\x83O JOS\xC3\x89 LTDA"), std::string::npos);
}

// ---- Loading ------------------------------------------------------------------------------------

class CarregarManifestos : public ComponenteMDFe {
 protected:
  // Two signed manifests of numbers 408 and 409.
  void SetUp() override {
    ComponenteMDFe::SetUp();
    for (int n : {408, 409}) {
      TManifesto& m = NovoManifesto();
      m.MDFe().Ide.nMDF = n;
      m.Assinar();
      elementos.push_back(ElementoMDFe(m.XMLAssinado()));
      chaves.push_back(m.NumID());
    }
    mdfe.Manifestos().Clear();
  }
  std::string Processado(const std::string& elemento, const std::string& chave) {
    return "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" + elemento +
           "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS202110</verAplic><chMDFe>" + chave +
           "</chMDFe><dhRecbto>2021-10-09T13:50:00-03:00</dhRecbto><nProt>941210000012345</nProt>"
           "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt>"
           "</protMDFe></mdfeProc>";
  }
  std::vector<std::string> elementos, chaves;
};

TEST_F(CarregarManifestos, SplittingTexts) {
  struct Caso {
    const char* nome;
    std::string texto;
    std::vector<std::string> chaves;
  } casos[] = {
      {"back to back", elementos[0] + elementos[1], chaves},
      {"a line break between", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + elementos[0] + "\r\n" + elementos[1], chaves},
      {"processed", Processado(elementos[1], chaves[1]), {chaves[1]}},
      {"no manifest", "<MDFe><infMDFe/>", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    mdfe.Manifestos().Clear();
    EXPECT_EQ(mdfe.Manifestos().LoadFromString(c.texto), !c.chaves.empty());
    ASSERT_EQ(mdfe.Manifestos().Count(), static_cast<int>(c.chaves.size()));
    for (size_t i = 0; i < c.chaves.size(); ++i) EXPECT_EQ(mdfe.Manifestos().Items(i)->NumID(), c.chaves[i]);
  }
  const TManifesto& processado = *[&] {
    mdfe.Manifestos().Clear();
    mdfe.Manifestos().LoadFromString(Processado(elementos[1], chaves[1]));
    return mdfe.Manifestos().Items(0);
  }();
  EXPECT_EQ(processado.MDFe().procMDFe.nProt, "941210000012345");
  EXPECT_TRUE(processado.Confirmado());
  EXPECT_EQ(processado.Msg(), "Autorizado o uso do MDF-e");
  // Text without a manifest adds nothing and answers whether the list held one.
  EXPECT_TRUE(mdfe.Manifestos().LoadFromString("<nada/>"));
  EXPECT_EQ(mdfe.Manifestos().Count(), 1);
}

TEST_F(CarregarManifestos, FilesAndStreams) {
  mdfe.Manifestos().LoadFromString(elementos[0]);
  const fs::path arquivo = dir / "dois.xml";
  WriteFileBytes(arquivo, "\xEF\xBB\xBF" + elementos[0] + "\n" + elementos[1]);
  ASSERT_TRUE(mdfe.Manifestos().LoadFromFile(arquivo.string()));
  ASSERT_EQ(mdfe.Manifestos().Count(), 3);
  EXPECT_EQ(mdfe.Manifestos().Items(0)->NomeArq(), "");
  EXPECT_EQ(mdfe.Manifestos().Items(1)->NomeArq(), arquivo.string());
  EXPECT_EQ(mdfe.Manifestos().Items(2)->NomeArq(), arquivo.string());

  std::istringstream fluxo(elementos[1]);
  fluxo.ignore(10);  // read from the stream's start whatever its position
  ASSERT_TRUE(mdfe.Manifestos().LoadFromStream(fluxo));
  EXPECT_EQ(mdfe.Manifestos().Items(3)->NumID(), chaves[1]);
}

TEST_F(ComponenteMDFe, DocumentsOfOtherSystemsLoadAndAreSavedUnderTheirKeys) {
  const fs::path pasta = orvo::testing::SharedDataDir() / "samples" / "mdfe" / "sped-da";
  int lidos = 0;
  for (const auto& entrada : fs::directory_iterator(pasta)) {
    SCOPED_TRACE(entrada.path().filename().string());
    const std::string texto = ReadFileBytes(entrada.path());
    const std::string chave = foundation::FiltrarDigitos(dfe::LerURIDoElemento(texto, "infMDFe"));
    if (chave.size() != 44) continue;  // not a whole manifest
    mdfe.Manifestos().Clear();
    ASSERT_TRUE(mdfe.Manifestos().LoadFromFile(entrada.path().string()));
    ASSERT_EQ(mdfe.Manifestos().Count(), 1);
    TManifesto& m = *mdfe.Manifestos().Items(0);
    EXPECT_EQ(m.NumID(), chave);
    EXPECT_EQ(m.NomeArq(), entrada.path().string());
    // Saved under its key and read back: the same manifest.
    ASSERT_TRUE(m.GravarXML("", dir.path().string()));
    EXPECT_EQ(m.NomeArq(), (dir / (chave + "-mdfe.xml")).string());
    const std::string salvo = m.NomeArq();
    mdfe.Manifestos().Clear();
    ASSERT_TRUE(mdfe.Manifestos().LoadFromFile(salvo));
    EXPECT_EQ(mdfe.Manifestos().Items(0)->NumID(), chave);
    ++lidos;
  }
  EXPECT_GE(lidos, 7);
}

// ---- Names ----------------------------------------------------------------------------------------

TEST_F(ComponenteMDFe, FileNames) {
  TManifesto& m = NovoManifesto();
  m.GerarXML();
  const std::string chave = m.NumID();
  const std::string pasta = foundation::PastaComBarra(
      mdfe.Configuracoes().Arquivos().GetPathMDFe(rtl::Now(), m.MDFe().emit.CNPJCPF, m.MDFe().emit.IE));
  EXPECT_EQ(m.CalcularNomeArquivoCompleto(), pasta + chave + "-mdfe.xml");
  EXPECT_EQ(m.CalcularNomeArquivoCompleto("/outra/pasta/nome.xml", "/ignorada"), "/outra/pasta/nome.xml");
  EXPECT_EQ(m.CalcularNomeArquivoCompleto("", "/uma/pasta"), "/uma/pasta/" + chave + "-mdfe.xml");
  EXPECT_EQ(m.CalcularNomeArquivoCompleto("meu.xml", "/uma/pasta/"), "/uma/pasta/meu.xml");

  // The list saves each manifest under the name part it is given, in its folder part.
  ASSERT_TRUE(mdfe.Manifestos().GravarXML((dir / "lista" / "").string()));
  EXPECT_TRUE(fs::is_regular_file(dir / "lista" / (chave + "-mdfe.xml")));

  TManifesto& semId = *mdfe.Manifestos().Add();
  semId.SetXMLOriginal("<MDFe/>");
  EXPECT_EQ(ExceptionMessage([&] { semId.GravarXML(); }), "ID Inválido. Impossível Salvar XML");
}

TEST_F(ComponenteMDFe, TheNameFollowsANewKeyInItsFolder) {
  TManifesto& m = NovoManifesto();
  ASSERT_TRUE(m.GravarXML("", (dir / "guardados").string()));
  m.MDFe().Ide.nMDF = 999;
  m.GerarXML();
  EXPECT_NE(m.NumID().find("000000999"), std::string::npos);
  EXPECT_EQ(m.NomeArq(), (dir / "guardados" / (m.NumID() + "-mdfe.xml")).string());
}

TEST_F(ComponenteMDFe, AnIniFormThatFailsLeavesNoManifest) {
  EXPECT_NE(ExceptionMessage([&] { mdfe.Manifestos().LoadFromIni("nao-existe.ini"); }), "");
  EXPECT_EQ(mdfe.Manifestos().Count(), 0);
  ASSERT_TRUE(mdfe.Manifestos().LoadFromIni(IniDoManifesto(Modo::Aereo)));
  EXPECT_EQ(mdfe.Manifestos().GerarIni(), mdfe.Manifestos().Items(0)->GerarMDFeIni());
  EXPECT_NE(mdfe.Manifestos().GerarIni().find("[aereo]"), std::string::npos);
}

TEST(TManifestos, NewManifestsFollowTheConfigurationAndTheOwnerMustBeTheComponent) {
  TOrvoMDFe mdfe;
  mdfe.Configuracoes().Geral().SetVersaoDF(TVersaoMDFe::ve100);
  mdfe.Configuracoes().Geral().FormaEmissao = TOrvoTipoEmissao::teContingencia;
  mdfe.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taProducao;
  const TMDFe& m = mdfe.Manifestos().Add()->MDFe();
  EXPECT_EQ(m.Ide.verProc, "OrvoMDFe");
  EXPECT_EQ(m.Ide.modelo, "58");
  EXPECT_EQ(m.infMDFe.versao, 1.0);
  EXPECT_EQ(m.Ide.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(m.Ide.tpEmis, TOrvoTipoEmissao::teContingencia);

  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { TManifestos lista(&outro); }), "AOwner deve ser do tipo TOrvoMDFe");
}

}  // namespace
}  // namespace orvo::mdfe::teste
