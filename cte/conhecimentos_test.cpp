// cte/conhecimentos_test.cpp — the CT-e document list: every model from its INI form signed,
// checked by xmlsec1 and validated (transport mode first, then the document); the failures of
// validation, signing and the signature check; the business rules; documents of other systems
// loaded; names, saving and the e-mail with the XML and the PDF.
#include "cte/conhecimentos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cte/cte_exceptions.h"
#include "cte/dacte_cte_class.h"
#include "cte/ini/cte_ini_test_textos.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/xml/cte_xml_writer.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/xml/xml_document.h"
#include "foundation/net/mail.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace textos_de_teste;
using testing::SharedDataDir;
using testing::TempDir;

constexpr const char* kEmpresa = "11222333000181";  // the test PKI's company

// The form's text issued by the test company (the certificate's CNPJ).
std::string DaEmpresa(std::string texto) {
  return foundation::SubstituirTextoRapido(texto, "\nCNPJ=31626841000132", std::string("\nCNPJ=") + kEmpresa);
}

std::string TextoNormal() {
  return Ide(57, 0) + kEmit + kRemDest + kValoresEImpostos + kConteudoRodoviario + "[infNFe001]\nchave=" +
         Chave(55, 781) + "\n";
}

std::string Amostra(const char* nome) {
  const auto arquivo = SharedDataDir() / "samples/cte/sped-da" / nome;
  const std::string texto = testing::ReadFileBytes(arquivo);
  EXPECT_FALSE(texto.empty()) << "amostra não encontrada: " << arquivo;
  return texto;
}

class ListaDeConhecimentos : public ::testing::Test {
 protected:
  void SetUp() override {
    TConfiguracoesCTe& conf = cte.Configuracoes();
    conf.Arquivos().SetPathSchemas((SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00").string());
    conf.Arquivos().PathCTe = dir.path().string();
    conf.Arquivos().SetPathSalvar(dir.path().string());
    conf.Arquivos().Salvar = false;
    conf.Geral().ExibirErroSchema = true;
    conf.WebServices().SetUF("RN");
    conf.WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
    dfe::teste::PrepararAssinaturaDeTeste(cte.SSL());
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  void TearDown() override { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema); }

  Conhecimento& Carregar(const std::string& texto) {
    EXPECT_TRUE(cte.Conhecimentos().LoadFromIni(DaEmpresa(texto)));
    return *cte.Conhecimentos()[cte.Conhecimentos().Count() - 1];
  }
  std::string Falha(const std::function<void()>& operacao) {
    try {
      operacao();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "sem exceção";
  }

  TOrvoCTe cte;
  TempDir dir;
};

// Every model: loaded from its form, signed, valid against its transport mode and its schema,
// accepted by xmlsec1; the QR code follows the signature, and writing again keeps the signature
// valid. The component's model follows the document loaded.
TEST_F(ListaDeConhecimentos, EveryModelIsSignedAndValid) {
  const struct {
    const char* nome;
    std::string texto;
    TModeloCTe modelo;
    const char* raiz;
  } casos[] = {
      {"CT-e", TextoNormal(), TModeloCTe::moCTe, "CTe"},
      {"CT-e simplificado", TextoSimplificado(), TModeloCTe::moCTeSimp, "CTeSimp"},
      {"GTV-e", TextoGTVe(), TModeloCTe::moGTVe, "GTVe"},
      {"CT-e OS", Ide(67, 0) + kEmit + kTomador + kValoresEImpostos + kCTeOSPassageiros, TModeloCTe::moCTeOS, "CTeOS"},
  };
  for (const auto& c : casos) {
    cte.Conhecimentos().Clear();
    Conhecimento& doc = Carregar(c.texto);
    EXPECT_EQ(cte.Configuracoes().Geral().ModeloDF(), c.modelo) << c.nome;
    doc.Assinar();
    EXPECT_NO_THROW(doc.Validar()) << c.nome << ": " << doc.ErroValidacaoCompleto();
    EXPECT_TRUE(doc.VerificarAssinatura()) << c.nome << ": " << doc.ErroValidacao();
    const std::string& xml = doc.XMLAssinado();
    EXPECT_EQ(xml, doc.XMLOriginal());
    const size_t assinatura = xml.find("<Signature");
    const size_t qr = xml.find("<qrCodCTe>");
    ASSERT_NE(qr, std::string::npos) << c.nome;
    EXPECT_LT(qr, assinatura) << c.nome;  // infCTeSupl stands between infCte and Signature
    EXPECT_NE(doc.CTe().infCTeSupl.qrCodCTe.find("chCTe=" + doc.NumID() + "&tpAmb=2"), std::string::npos);
    testing::WriteFileBytes(dir / "cte.xml", xml);
    const auto xmlsec = dfe::teste::VerificarAssinaturaComXmlsec(dir / "cte.xml", kNamespaceCTe, "infCte");
    EXPECT_EQ(xmlsec.status, 0) << c.nome << "\n" << xmlsec.output;
    // Written again, with the signature from the model: still the same valid signature.
    doc.GerarXML();
    EXPECT_EQ(doc.XMLAssinado(), xml) << c.nome;
    EXPECT_TRUE(doc.VerificarAssinatura()) << c.nome;
    EXPECT_EQ(doc.CTe().ide.verProc, "1.0.0") << c.nome;
  }
}

TEST_F(ListaDeConhecimentos, FailuresOfValidationSigningAndTheSignature) {
  // A broken road group fails the transport mode first, with the validator's text.
  Conhecimento& quebrado = Carregar(TextoNormal());
  quebrado.CTe().infCTeNorm.rodo.RNTRC = "ABC";
  quebrado.Assinar();
  const std::string erro = Falha([&] { quebrado.Validar(); });
  EXPECT_TRUE(erro.starts_with("Falha na validação do Modal do Conhecimento: 781\r\n")) << erro;
  EXPECT_NE(erro.find("RNTRC"), std::string::npos) << erro;
  cte.Configuracoes().Geral().ExibirErroSchema = false;
  EXPECT_EQ(Falha([&] { quebrado.Validar(); }), quebrado.ErroValidacao());

  // An issuer of another root than the certificate's: nothing is signed.
  ASSERT_TRUE(cte.Conhecimentos().LoadFromIni(TextoNormal()));
  Conhecimento& outro = *cte.Conhecimentos()[1];
  EXPECT_EQ(Falha([&] { outro.Assinar(); }), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  outro.SetXMLAssinado("");
  EXPECT_EQ(outro.XMLOriginal().find("<Signature"), std::string::npos);

  // An altered value after signing breaks the signature.
  Conhecimento& alterado = Carregar(TextoNormal());
  alterado.Assinar();
  std::string texto = alterado.XMLAssinado();
  const size_t p = texto.find("<vTPrest>");
  ASSERT_NE(p, std::string::npos);
  texto.replace(p, std::string("<vTPrest>1500.00").size(), "<vTPrest>1600.00");
  alterado.SetXMLAssinado(texto);
  EXPECT_FALSE(alterado.VerificarAssinatura());
  EXPECT_TRUE(alterado.ErroValidacao().starts_with("Falha na validação da assinatura do Conhecimento: 781\r\n"))
      << alterado.ErroValidacao();
}

// One failing case per rule, the passing document, and the findings text.
TEST_F(ListaDeConhecimentos, BusinessRules) {
  Conhecimento& doc = Carregar(TextoNormal());
  std::string erros;
  EXPECT_TRUE(cte.Conhecimentos().ValidarRegrasdeNegocios(erros)) << erros;
  EXPECT_EQ(doc.ErroRegrasdeNegocios(), "");
  const std::string idOriginal = doc.CTe().infCTe.Id;
  // A wrong check digit alone passes the key rule.
  doc.CTe().infCTe.Id.back() = doc.CTe().infCTe.Id.back() == '9' ? '0' : '9';
  EXPECT_TRUE(doc.ValidarRegrasdeNegocios()) << doc.ErroRegrasdeNegocios();
  doc.CTe().infCTe.Id = idOriginal;

  const struct {
    const char* codigo;
    std::function<void(Conhecimento&, TConfiguracoesCTe&)> alterar;
  } casos[] = {
      {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes",
       [](Conhecimento& d, TConfiguracoesCTe&) { d.CTe().ide.nCT = 782; }},
      {"897-Rejeição: Código numérico em formato inválido ",
       [](Conhecimento& d, TConfiguracoesCTe&) {
         d.CTe().ide.cCT = 12345678;
         d.GerarXML();
       }},
      {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
       "ambiente do Web Service)",
       [](Conhecimento&, TConfiguracoesCTe& c) { c.WebServices().Ambiente = TOrvoTipoAmbiente::taProducao; }},
      {"503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)",
       [](Conhecimento& d, TConfiguracoesCTe&) {
         d.CTe().ide.serie = 890;
         d.GerarXML();
       }},
      {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora",
       [](Conhecimento&, TConfiguracoesCTe& c) { c.WebServices().SetUF("SP"); }},
  };
  for (const auto& c : casos) {
    cte.Conhecimentos().Clear();
    cte.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
    cte.Configuracoes().WebServices().SetUF("RN");
    Conhecimento& d = Carregar(TextoNormal());
    c.alterar(d, cte.Configuracoes());
    EXPECT_FALSE(d.ValidarRegrasdeNegocios()) << c.codigo;
    EXPECT_EQ(d.ErroRegrasdeNegocios(),
              "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(d.CTe().ide.nCT) + "\r\n" +
                  c.codigo + "\r\n")
        << c.codigo;
  }
  // A series of 889 passes.
  cte.Conhecimentos().Clear();
  cte.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
  cte.Configuracoes().WebServices().SetUF("RN");
  Conhecimento& limite = Carregar(TextoNormal());
  limite.CTe().ide.serie = 889;
  limite.GerarXML();
  EXPECT_TRUE(limite.ValidarRegrasdeNegocios()) << limite.ErroRegrasdeNegocios();
}

// Documents of other systems: each processed CT-e one document with its key, its signed text and
// its file; two CT-e give two; the kind is decided once for the whole text.
TEST_F(ListaDeConhecimentos, LoadingDocumentsOfOtherSystems) {
  TConhecimentos& lista = cte.Conhecimentos();
  for (const char* nome : {"24210231626841000132570010000007811746401259.xml", "cte_hom_com_prot.xml",
                           "cte_hom_prot_canc.xml", "41200679549135000160570260000000141828508111-procCancCTe.xml"}) {
    lista.Clear();
    const auto arquivo = SharedDataDir() / "samples/cte/sped-da" / nome;
    ASSERT_TRUE(lista.LoadFromFile(arquivo.string())) << nome;
    ASSERT_EQ(lista.Count(), 1) << nome;
    EXPECT_EQ(lista[0]->NumID().size(), 44u) << nome;
    EXPECT_FALSE(lista[0]->XMLAssinado().empty()) << nome;
    EXPECT_EQ(lista[0]->NomeArq(), arquivo.string()) << nome;
  }
  EXPECT_EQ(lista[0]->NumID(), "41200679549135000160570260000000141828508111");

  const std::string semProtocolo = Amostra("cte_hom_sem_prot.xml");
  const std::string corpo = semProtocolo.substr(semProtocolo.find("<CTe"));
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromString(semProtocolo + "\n" + corpo));
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista[1]->NumID(), "41191022545265000108570260000000091993403666");

  // A CT-e OS then a CT-e: only the CT-e OS.
  lista.Clear();
  ASSERT_TRUE(cte.Conhecimentos().LoadFromIni(
      DaEmpresa(Ide(67, 0) + kEmit + kTomador + kValoresEImpostos + kCTeOSPassageiros)));
  const std::string os = lista[0]->XMLOriginal();
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromString(os + corpo));
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista[0]->CTe().ide.modelo, 67);

  // No closing tag: false on an empty list, true on a filled one; nothing added.
  lista.Clear();
  EXPECT_FALSE(lista.LoadFromString("<CTe><infCte>"));
  EXPECT_EQ(lista.Count(), 0);
  ASSERT_TRUE(lista.LoadFromString("ruído antes " + corpo));
  EXPECT_TRUE(lista.LoadFromString("<CTe><infCte>"));
  EXPECT_EQ(lista.Count(), 1);
  std::istringstream stream(corpo);
  EXPECT_TRUE(lista.LoadFromStream(stream, true));
  EXPECT_EQ(lista.Count(), 2);
}

TEST_F(ListaDeConhecimentos, NamesAndSaving) {
  Conhecimento& doc = Carregar(TextoNormal());
  const std::string nome = doc.NumID() + "-cte.xml";
  const std::string completo = doc.CalcularNomeArquivoCompleto();
  EXPECT_TRUE(completo.ends_with("/" + nome)) << completo;
  EXPECT_TRUE(completo.starts_with(foundation::PastaComBarra(dir.path().string()))) << completo;
  ASSERT_TRUE(cte.Conhecimentos().GravarXML());
  EXPECT_EQ(doc.NomeArq(), completo);
  EXPECT_EQ(testing::ReadFileBytes(completo), doc.XMLOriginal());
  // A new key moves the file name to the new default name in the same folder.
  doc.CTe().ide.nCT = 900;
  doc.GerarXML();
  EXPECT_EQ(doc.NomeArq(), foundation::PastaComBarra(std::filesystem::path(completo).parent_path().string()) +
                               doc.NumID() + "-cte.xml");
  EXPECT_EQ(doc.CalcularNomeArquivoCompleto("/tmp/x/y.xml", "/outra"), "/tmp/x/y.xml");
  Conhecimento& vazio = *cte.Conhecimentos().Add();
  EXPECT_EQ(Falha([&] { vazio.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  std::string bytes;
  ASSERT_TRUE(doc.GravarStream(bytes));
  EXPECT_EQ(bytes, doc.XMLOriginal());
  std::string erros;
  cte.Conhecimentos().Clear();
  EXPECT_FALSE(cte.Conhecimentos().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhum CTe carregado");
}

// A printer stand-in that writes a small PDF where the real one would.
class DACTEDeTeste : public TOrvoCTeDACTEClass {
 public:
  void ImprimirDACTePDF(const TCTe* ACTe) override {
    ArquivoPDF = PathPDF() + foundation::FiltrarDigitos(ACTe->infCTe.Id) + "-cte.pdf";
    std::filesystem::create_directories(PathPDF());
    testing::WriteFileBytes(ArquivoPDF, "%PDF-1.4\n%%EOF\n");
  }
};

TEST_F(ListaDeConhecimentos, MailCarriesTheXmlAndThePdf) {
  Conhecimento& doc = Carregar(TextoNormal());
  EXPECT_EQ(Falha([&] { doc.EnviarEmail("cliente@orvo.test", "CT-e"); }), "Componente OrvoMail não associado");

  DACTEDeTeste dacte;
  dacte.SetPathPDF((dir / "pdf").string());
  cte.SetDACTE(&dacte);
  foundation::TOrvoMail mail;
  mail.From = "transportadora@orvo.test";
  mail.TimeOut = 5000;
  cte.SetMAIL(&mail);
  const std::string pdf = (dir / "pdf" / (doc.NumID() + "-cte.pdf")).string();
  {
    testing::SmtpTestServer smtp;
    mail.SetHost("127.0.0.1");
    mail.SetPort(std::to_string(smtp.port()));
    doc.EnviarEmail("cliente@orvo.test", "CT-e", nullptr, true, nullptr, nullptr, nullptr, false);
    const auto recebidas = smtp.Messages();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_NE(recebidas[0].data.find(doc.NumID() + "-cte.xml"), std::string::npos);
    EXPECT_NE(recebidas[0].data.find(doc.NumID() + "-cte.pdf"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pdf));  // not kept
    EXPECT_EQ(cte.Status(), TStatusOrvoCTe::stCTeIdle);
  }
  // A refusing server: the PDF goes all the same; kept when asked.
  testing::SmtpServerOptions recusa;
  recusa.refuse_rcpt = {{"cliente@orvo.test", "550 5.1.1 <cliente@orvo.test>: Recipient address rejected"}};
  testing::SmtpTestServer smtp(recusa);
  mail.SetPort(std::to_string(smtp.port()));
  EXPECT_NE(Falha([&] { doc.EnviarEmail("cliente@orvo.test", "CT-e", nullptr, true, nullptr, nullptr, nullptr, false); }),
            "sem exceção");
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(cte.Status(), TStatusOrvoCTe::stCTeIdle);
  cte.SetMAIL(nullptr);
  cte.SetDACTE(nullptr);
}

}  // namespace
}  // namespace orvo::cte
