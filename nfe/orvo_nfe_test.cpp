// nfe/orvo_nfe_test.cpp — the NF-e component: status, the printer link, the schema and service
// look-ups, the NFC-e QR-code texts checked against digests and signatures made by the openssl
// program, and the contingency data key against keys worked by hand.
#include "nfe/orvo_nfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dfe/exceptions.h"
#include "nfe/danfe_nfe_base.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WithTimeZone;

// A printer that records what it was asked to print.
class DANFeDeTeste : public foundation::TOrvoComponent, public TOrvoDANFeNFeBase {
 public:
  explicit DANFeDeTeste(std::string classe = "TOrvoNFeDANFeRL") : FClasse(std::move(classe)) {}
  foundation::TOrvoComponent& ComponenteDoDANFe() override { return *this; }
  std::string ClassName() const override { return FClasse; }
  std::string ArquivoPDF() const override { return Arquivo; }
  int IndexImpressaoIndividual() const override { return Indice; }
  void SetIndexImpressaoIndividual(int AValue) override { Indice = AValue; }
  void ImprimirDANFE(const TNFe* NFE) override { Registrar("DANFE", NFE); }
  void ImprimirDANFECancelado(const TNFe* NFE) override { Registrar("Cancelado", NFE); }
  void ImprimirDANFEResumido(const TNFe* NFE) override { Registrar("Resumido", NFE); }
  void ImprimirDANFEPDF(const TNFe* NFE) override { Registrar("PDF " + std::to_string(Indice), NFE); }
  void ImprimirDANFEPDF(std::string& AStream, const TNFe* NFE) override {
    AStream = "%PDF";
    Registrar("PDF stream", NFE);
  }
  void ImprimirDANFEResumidoPDF(const TNFe* NFE) override { Registrar("Resumido PDF", NFE); }
  void ImprimirDANFEResumidoPDF(std::string& AStream, const TNFe* NFE) override {
    AStream = "%PDF";
    Registrar("Resumido PDF stream", NFE);
  }
  void ImprimirEVENTO(const TNFe* NFE) override { Registrar("EVENTO", NFE); }
  void ImprimirEVENTOPDF(const TNFe* NFE) override { Registrar("EVENTO PDF", NFE); }
  void ImprimirINUTILIZACAO(const TNFe* NFE) override { Registrar("INUTILIZACAO", NFE); }
  void ImprimirINUTILIZACAOPDF(const TNFe* NFE) override { Registrar("INUTILIZACAO PDF", NFE); }

  std::vector<std::string> Impressoes;
  std::string Arquivo;
  int Indice = 0;

 private:
  void Registrar(const std::string& o_que, const TNFe* NFE) {
    Impressoes.push_back(o_que + (NFE ? " de uma nota" : " da lista"));
  }
  std::string FClasse;
};

TEST(TOrvoNFe, StatusChangesAreToldOnce) {
  TOrvoNFe nfe;
  int avisos = 0;
  nfe.OnStatusChange = [&](dfe::TOrvoDFe& quem) {
    EXPECT_EQ(&quem, &nfe);
    ++avisos;
  };
  nfe.SetStatus(TStatusOrvoNFe::stIdle);
  nfe.SetStatus(TStatusOrvoNFe::stNFeEmail);
  nfe.SetStatus(TStatusOrvoNFe::stNFeEmail);
  nfe.SetStatus(TStatusOrvoNFe::stIdle);
  EXPECT_EQ(avisos, 2);
  EXPECT_EQ(nfe.Status(), TStatusOrvoNFe::stIdle);
}

TEST(TOrvoNFe, MailWithoutTheMailComponentFailsAndLeavesTheStatusIdle) {
  TOrvoNFe nfe;
  std::vector<TStatusOrvoNFe> vistos;
  nfe.OnStatusChange = [&](dfe::TOrvoDFe&) { vistos.push_back(nfe.Status()); };
  EXPECT_EQ(ExceptionMessage([&] { nfe.EnviarEmail("a@b.c", "assunto", nullptr); }),
            "Componente OrvoMail não associado");
  EXPECT_EQ(vistos, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeEmail, TStatusOrvoNFe::stIdle}));
}

TEST(TOrvoNFe, ModelNameAndStatusCodeSets) {
  TOrvoNFe nfe;
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFe");
  nfe.Configuracoes().Geral().SetModeloDF(TqzdModeloDF::moNFCe);
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
  EXPECT_EQ(nfe.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");

  struct {
    int cStat;
    bool confirmada, cancelada;
  } casos[] = {{100, true, false}, {150, true, false}, {101, false, true}, {135, false, true},
               {151, false, true}, {155, false, true}, {110, false, false}, {0, false, false}};
  for (const auto& c : casos) {
    EXPECT_EQ(TOrvoNFe::CstatConfirmada(c.cStat), c.confirmada) << c.cStat;
    EXPECT_EQ(TOrvoNFe::CstatProcessado(c.cStat), c.confirmada) << c.cStat;
    EXPECT_EQ(TOrvoNFe::CstatCancelada(c.cStat), c.cancelada) << c.cStat;
  }
}

TEST(TOrvoNFe, EhAutorizacao) {
  struct {
    TqzdVersaoDF versao;
    TqzdModeloDF modelo;
    int uf;
    bool esperado;
  } casos[] = {
      {TqzdVersaoDF::ve200, TqzdModeloDF::moNFe, 35, false}, {TqzdVersaoDF::ve300, TqzdModeloDF::moNFCe, 35, false},
      {TqzdVersaoDF::ve310, TqzdModeloDF::moNFe, 13, true},  {TqzdVersaoDF::ve310, TqzdModeloDF::moNFCe, 13, false},
      {TqzdVersaoDF::ve310, TqzdModeloDF::moNFCe, 35, true}, {TqzdVersaoDF::ve400, TqzdModeloDF::moNFCe, 13, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TOrvoNFe::EhAutorizacao(c.versao, c.modelo, c.uf), c.esperado)
        << static_cast<int>(c.versao) << " " << static_cast<int>(c.modelo) << " " << c.uf;
}

TEST(TOrvoNFe, IdentificaSchema) {
  struct {
    const char* xml;
    TSchemaNFe esperado;
  } casos[] = {
      {"<NFe><infNFe Id=\"x\"><tpEvento>110111</tpEvento></infNFe></NFe>", TSchemaNFe::schNfe},
      {"<cancNFe><infCanc/></cancNFe>", TSchemaNFe::schcancNFe},
      {"<inutNFe><infInut/></inutNFe>", TSchemaNFe::schInutNFe},
      {"<evento><infEvento><tpEvento> 110111 </tpEvento></infEvento></evento>", TSchemaNFe::schEnvEventoCancNFe},
      {"<evento><infEvento><tpEvento>210200</tpEvento></infEvento></evento>", TSchemaNFe::schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>210240</tpEvento></infEvento></evento>", TSchemaNFe::schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>110140</tpEvento></infEvento></evento>", TSchemaNFe::schEnvEPEC},
      {"<evento><infEvento><tpEvento>110110</tpEvento></infEvento></evento>", TSchemaNFe::schEnvCCe},
      {"<outro/>", TSchemaNFe::schNfe},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoNFe::IdentificaSchema(c.xml), c.esperado) << c.xml;
}

TEST(TOrvoNFe, SchemaFilesAreFoundWhateverTheirCase) {
  TempDir dir;
  orvo::testing::WriteFileBytes(dir / "NFE_V4.00.XSD", "<xs:schema/>");
  orvo::testing::WriteFileBytes(dir / "e110140NFCe_v1.00.xsd", "<xs:schema/>");
  TOrvoNFe nfe;
  nfe.Configuracoes().Arquivos().SetPathSchemas(dir.path().string());
  const std::string pasta = dir.path().string() + "/";
  // The exact version and, from 4.10, the highest version not above it.
  EXPECT_EQ(nfe.GerarNomeArqSchema(TLayOut::LayNfeAutorizacao, 4.00), pasta + "NFE_V4.00.XSD");
  EXPECT_EQ(nfe.GerarNomeArqSchema(TLayOut::LayNfeAutorizacao, 4.10), pasta + "NFE_V4.00.XSD");
  EXPECT_EQ(nfe.GerarNomeArqSchema(TLayOut::LayNfeAutorizacao, 3.10), "");
  EXPECT_EQ(nfe.GerarNomeArqSchema(TLayOut::LayNFeURLQRCode, 4.00), "");

  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 0), "");
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 1), pasta + "e110110_v1.00.xsd");
  nfe.Configuracoes().Geral().SetModeloDF(TqzdModeloDF::moNFCe);
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvEPEC, 1), pasta + "e110140NFCe_v1.00.xsd");
}

TEST(TOrvoNFe, ServiceLookUpByEmissionForm) {
  struct {
    dfe::TOrvoTipoEmissao forma;
    const char* url;
  } casos[] = {
      {dfe::TOrvoTipoEmissao::teNormal, "https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeAutorizacao4"},
      {dfe::TOrvoTipoEmissao::teSVCAN, "https://hom.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx"},
      {dfe::TOrvoTipoEmissao::teSVCRS,
       "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
  };
  for (const auto& c : casos) {
    TOrvoNFe nfe;
    // The version is refined by the service's schema file.
    nfe.Configuracoes().Arquivos().SetPathSchemas(
        (orvo::testing::SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    nfe.Configuracoes().WebServices().SetUF("MG");
    nfe.Configuracoes().Geral().FormaEmissao = c.forma;
    double versao = 0;
    std::string url = "anterior", servico = "anterior", acao = "anterior";
    nfe.LerServicoDeParams(TLayOut::LayNfeAutorizacao, versao, url, servico, acao);
    EXPECT_EQ(url, c.url) << static_cast<int>(c.forma);
    EXPECT_DOUBLE_EQ(versao, 4.0);
    EXPECT_EQ(nfe.LerVersaoDeParams(TLayOut::LayNfeAutorizacao), "4.00");
  }
}

// ---- Printer link --------------------------------------------------------------------------------

TEST(TOrvoNFe, PrintingWithoutAPrinter) {
  TOrvoNFe nfe;
  NotaFiscal& nota = *nfe.NotasFiscais().Add();
  EXPECT_EQ(ExceptionMessage([&] { nota.Imprimir(); }), "Componente DANFe não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nota.ImprimirPDF(); }), "Componente DANFe não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nfe.NotasFiscais().Imprimir(); }), "Componente DANFE não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nfe.NotasFiscais().ImprimirResumidoPDF(); }), "Componente DANFE não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nfe.ImprimirEvento(); }), "Componente DANFE não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nfe.ImprimirInutilizacaoPDF(); }), "Componente DANFE não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nota.EnviarEmail("a@b.c", "NF-e"); }), "Componente OrvoMail não associado");
  nfe.Configuracoes().Geral().SetModeloDF(TqzdModeloDF::moNFCe);
  EXPECT_EQ(ExceptionMessage([&] { nota.Imprimir(); }), "Componente DANFCe não associado.");
}

TEST(TOrvoNFe, PrinterLinkBackLinkAndRemoval) {
  TOrvoNFe nfe;
  auto primeiro = std::make_unique<DANFeDeTeste>();
  primeiro->TipoDANFE = dfe::TOrvoTipoImpressao::tiNFCe;
  nfe.SetDANFE(primeiro.get());
  EXPECT_EQ(primeiro->OrvoNFe(), &nfe);
  // New documents take the printer's print type.
  EXPECT_EQ(nfe.NotasFiscais().Add()->NFe().Ide.tpImp, dfe::TOrvoTipoImpressao::tiNFCe);

  DANFeDeTeste segundo;
  nfe.SetDANFE(&segundo);
  EXPECT_EQ(primeiro->OrvoNFe(), nullptr);
  EXPECT_EQ(segundo.OrvoNFe(), &nfe);
  // The first printer is no longer tied: its going leaves the link alone.
  primeiro.reset();
  EXPECT_EQ(nfe.DANFE(), &segundo);

  {
    DANFeDeTeste terceiro;
    nfe.SetDANFE(&terceiro);
  }
  EXPECT_EQ(nfe.DANFE(), nullptr);
}

TEST(TOrvoNFe, ComponentGoingClearsThePrinterBackLink) {
  DANFeDeTeste danfe;
  {
    TOrvoNFe nfe;
    nfe.SetDANFE(&danfe);
  }
  EXPECT_EQ(danfe.OrvoNFe(), nullptr);
}

TEST(TOrvoNFe, PrintCallsReachThePrinter) {
  struct {
    const char* classe;
    const char* pdf_da_segunda;
  } casos[] = {{"TOrvoNFeDANFeRL", "PDF 1 de uma nota"}, {"TOrvoNFeDANFEFR", "PDF 2 de uma nota"},
               {"TOrvoNFeDANFCEFR", "PDF 2 de uma nota"}};
  for (const auto& c : casos) {
    TOrvoNFe nfe;
    DANFeDeTeste danfe(c.classe);
    nfe.SetDANFE(&danfe);
    nfe.NotasFiscais().Add();
    NotaFiscal& segunda = *nfe.NotasFiscais().Add();
    segunda.Imprimir();
    segunda.ImprimirPDF();
    std::string pdf;
    EXPECT_TRUE(segunda.ImprimirPDF(pdf));
    EXPECT_EQ(pdf, "%PDF");
    nfe.NotasFiscais().ImprimirCancelado();
    nfe.ImprimirEventoPDF();
    EXPECT_EQ(danfe.Impressoes, (std::vector<std::string>{"DANFE de uma nota", c.pdf_da_segunda,
                                                           "PDF stream de uma nota", "Cancelado da lista",
                                                           "EVENTO PDF da lista"}))
        << c.classe;
  }
}

// ---- NFC-e QR code --------------------------------------------------------------------------------

constexpr const char* kCSC = "CSCDETESTE123";
constexpr const char* kDigest = "ZGlnZXN0ZGFub3Rh";  // Base64 of "digestdanota"
// Keys of state 35, model 65: issued online (35th digit 1) and offline (9).
constexpr const char* kChaveOnline = "35240511222333000181650010000001001123456780";
constexpr const char* kChaveOffline = "35240511222333000181650010000001009123456785";

std::string Hexa(const std::string& bytes, bool minusculas) {
  static const char* maiusculas = "0123456789ABCDEF";
  static const char* minusc = "0123456789abcdef";
  const char* d = minusculas ? minusc : maiusculas;
  std::string r;
  for (unsigned char b : bytes) {
    r += d[b >> 4];
    r += d[b & 15];
  }
  return r;
}

// The SHA-1 digest by the openssl program, upper case.
std::string Sha1(const std::string& bytes) {
  TempDir dir;
  orvo::testing::WriteFileBytes(dir / "dados", bytes);
  std::string saida = orvo::testing::CommandOutput("openssl dgst -sha1 -r " + (dir / "dados").string());
  std::string hexa = saida.substr(0, 40);
  for (char& ch : hexa) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return hexa;
}

class QRCodeNFCe : public ::testing::Test {
 protected:
  void SetUp() override {
    orvo::testing::WriteFileBytes(dir / "servicos.ini",
                                  "[NFCe_SP_H]\r\n"
                                  "URL-QRCode=https://qr.sp.example/qrcode\r\n"
                                  "URL-ConsultaNFCe=https://sp.example/consulta\r\n"
                                  "[NFCe_PR_H]\r\n"
                                  "URL-QRCode=https://qr.pr.example/nfce?tipo=qr\r\n"
                                  "[NFCe_RJ_H]\r\n"
                                  "URL-QRCode=https://qr.rj.example/qrcode?p=\r\n");
    TConfiguracoesNFe& conf = nfe.Configuracoes();
    conf.Arquivos().SetIniServicos((dir / "servicos.ini").string());
    conf.Geral().SetCSC(kCSC);
    conf.Geral().SetIdCSC("1");
    nfe.OnGerarLog = [this](const std::string& linha, bool&) { log += linha + "\n"; };
  }

  // An NFC-e of 20.00 with 3.60 of ICMS to a consumer known by CPF, its key and digest set.
  static TNFe Documento(const std::string& chave, double versao = 4.00) {
    TNFe doc;
    PreencherNFeDeTeste(doc);
    doc.Ide.modelo = 65;
    doc.Ide.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
    doc.infNFe.Versao = versao;
    doc.infNFe.ID = "NFe" + chave;
    doc.signature.DigestValue = kDigest;
    doc.Total.ICMSTot.vNF = rtl::Currency(20);
    doc.Total.ICMSTot.vICMS = rtl::Currency(3.6);
    return doc;
  }

  TempDir dir;
  TOrvoNFe nfe;
  std::string log;
};

TEST_F(QRCodeNFCe, AjustarVersaoQRCode) {
  struct {
    TqzdVersaoQrCode configurada;
    TqzdVersaoDF layout;
    TqzdVersaoQrCode esperada;
  } casos[] = {
      {TqzdVersaoQrCode::veqr000, TqzdVersaoDF::ve400, TqzdVersaoQrCode::veqr100},
      {TqzdVersaoQrCode::veqr100, TqzdVersaoDF::ve400, TqzdVersaoQrCode::veqr100},
      {TqzdVersaoQrCode::veqr200, TqzdVersaoDF::ve400, TqzdVersaoQrCode::veqr200},
      {TqzdVersaoQrCode::veqr300, TqzdVersaoDF::ve400, TqzdVersaoQrCode::veqr300},
      {TqzdVersaoQrCode::veqr300, TqzdVersaoDF::ve310, TqzdVersaoQrCode::veqr000},
      {TqzdVersaoQrCode::veqr200, TqzdVersaoDF::ve200, TqzdVersaoQrCode::veqr000},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TOrvoNFe::AjustarVersaoQRCode(c.configurada, c.layout), c.esperada)
        << static_cast<int>(c.configurada) << " " << static_cast<int>(c.layout);
}

TEST_F(QRCodeNFCe, ConsultationPage) {
  EXPECT_EQ(nfe.GetURLConsultaNFCe(35, dfe::TOrvoTipoAmbiente::taHomologacao, 4.00), "https://sp.example/consulta");
  EXPECT_EQ(nfe.GetURLConsultaNFCe(35, dfe::TOrvoTipoAmbiente::taHomologacao, 3.10), "https://sp.example/consulta");
}

// Version 1: the parameters joined by "&", the issue time and digest in hexadecimal (lower case
// for states 35, 41 and 50), the token id in six digits, the hash over parameters, token id and
// CSC. The issue time carries the zone offset of the time-zone setting (here the host's).
TEST_F(QRCodeNFCe, Version1Texts) {
  nfe.Configuracoes().Geral().VersaoQRCode = TqzdVersaoQrCode::veqr100;
  const std::map<std::string, std::string> fusos = {{"America/Sao_Paulo", "-03:00"}, {"America/Manaus", "-04:00"}};
  for (const auto& [zona, fuso] : fusos) {
    WithTimeZone(zona.c_str(), [&] {
      struct {
        int cUF;
        const char* chave;
        const char* url;
        bool minusculas;
      } casos[] = {
          {41, "41240511222333000181650010000001001123456780", "https://qr.pr.example/nfce?tipo=qr&", true},
          {33, "33240511222333000181650010000001001123456780", "https://qr.rj.example/qrcode?p=&", false},
          {35, kChaveOnline, "https://qr.sp.example/qrcode?", true},
      };
      for (const auto& c : casos) {
        const std::string parametros =
            std::string("chNFe=") + c.chave + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=" +
            Hexa("2024-05-06T10:20:30" + fuso, c.minusculas) + "&vNF=20.00&vICMS=3.60&digVal=" +
            Hexa(kDigest, c.minusculas) + "&cIdToken=";
        const std::string esperado =
            c.url + parametros + "000001&cHashQRCode=" + Sha1(parametros + "000001" + kCSC);
        EXPECT_EQ(nfe.GetURLQRCode(c.cUF, dfe::TOrvoTipoAmbiente::taHomologacao, c.chave, " 12345678909 ",
                                   rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0), rtl::Currency(20),
                                   rtl::Currency(3.6), kDigest, 4.00),
                  esperado)
            << zona << " " << c.cUF;
      }
    });
  }
}

TEST_F(QRCodeNFCe, Version2Texts) {
  struct {
    const char* nome;
    int cUF;
    const char* chave;
    const char* inicio;
    std::string parametros;
  } casos[] = {
      {"online", 35, kChaveOnline, "https://qr.sp.example/qrcode?p=", std::string(kChaveOnline) + "|2|2|"},
      {"offline: day, value and digest", 35, kChaveOffline, "https://qr.sp.example/qrcode?p=",
       std::string(kChaveOffline) + "|2|2|06|20.00|" + Hexa(kDigest, true) + "|"},
      {"offline upper-case digest", 33, kChaveOffline, "https://qr.rj.example/qrcode?p=",
       std::string(kChaveOffline) + "|2|2|06|20.00|" + Hexa(kDigest, false) + "|"},
  };
  for (const auto& c : casos) {
    const std::string esperado = c.inicio + c.parametros + "1|" + Sha1(c.parametros + "1" + kCSC);
    EXPECT_EQ(nfe.GetURLQRCode(c.cUF, dfe::TOrvoTipoAmbiente::taHomologacao, c.chave, "",
                               rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0), rtl::Currency(20), rtl::Currency(3.6),
                               kDigest, 4.00),
              esperado)
        << c.nome;
  }
  EXPECT_EQ(log, "");
}

TEST_F(QRCodeNFCe, DocumentTextsByConfiguredAndLayoutVersion) {
  struct {
    const char* nome;
    TqzdVersaoQrCode configurada;
    double layout;
    std::string esperado_inicio;
  } casos[] = {
      {"3.00 online: address, key, version and environment only", TqzdVersaoQrCode::veqr300, 4.00,
       std::string("https://qr.sp.example/qrcode?p=") + kChaveOnline + "|3|2"},
      {"2.00", TqzdVersaoQrCode::veqr200, 4.00,
       std::string("https://qr.sp.example/qrcode?p=") + kChaveOnline + "|2|2|1|"},
      {"3.00 configured on a 3.10 NFC-e gives the first version", TqzdVersaoQrCode::veqr300, 3.10,
       std::string("https://qr.sp.example/qrcode?chNFe=") + kChaveOnline + "&nVersao=100&tpAmb=2&cDest=12345678909"},
  };
  for (const auto& c : casos) {
    nfe.Configuracoes().Geral().VersaoQRCode = c.configurada;
    const std::string texto = nfe.GetURLQRCode(Documento(kChaveOnline, c.layout));
    EXPECT_EQ(texto.substr(0, c.esperado_inicio.size()), c.esperado_inicio) << c.nome << ": " << texto;
    if (c.configurada == TqzdVersaoQrCode::veqr300 && c.layout >= 4) {
      EXPECT_EQ(texto, c.esperado_inicio) << c.nome;
    }
  }
}

// Offline in version 3: day, value, the kind and number of the buyer's document, and the RSA
// signature (SHA-1) of the whole text made with the company certificate.
TEST_F(QRCodeNFCe, Version3OfflineIsSignedWithTheCertificate) {
  teste::PrepararAssinaturaDeTeste(nfe.SSL());
  nfe.Configuracoes().Geral().VersaoQRCode = TqzdVersaoQrCode::veqr300;
  struct {
    const char* nome;
    const char* cnpjcpf;
    const char* estrangeiro;
    std::string dados;
  } casos[] = {
      {"CPF", "123.456.789-09", "", std::string(kChaveOffline) + "|3|2|06|20.00|2|12345678909"},
      {"CNPJ", "11222333000181", "", std::string(kChaveOffline) + "|3|2|06|20.00|1|11222333000181"},
      {"foreign id", "", " AB1234 ", std::string(kChaveOffline) + "|3|2|06|20.00|3|AB1234"},
  };
  // The certificate's public key, by the openssl program.
  const std::string pfx = (orvo::testing::TestPkiDir() / "company.pfx").string();
  const std::string chave_publica = (dir / "publica.pem").string();
  ASSERT_EQ(orvo::testing::RunCommand("openssl pkcs12 -in " + pfx + " -nokeys -passin pass:1234 | openssl x509 -pubkey -noout > " +
                                      chave_publica)
                .status,
            0);
  for (const auto& c : casos) {
    TNFe doc = Documento(kChaveOffline);
    doc.Dest.CNPJCPF = c.cnpjcpf;
    doc.Dest.idEstrangeiro = c.estrangeiro;
    const std::string texto = nfe.GetURLQRCode(doc);
    const std::string inicio = "https://qr.sp.example/qrcode?p=" + c.dados + "|";
    ASSERT_EQ(texto.substr(0, inicio.size()), inicio) << c.nome << ": " << texto;
    orvo::testing::WriteFileBytes(dir / "dados", c.dados);
    orvo::testing::WriteFileBytes(dir / "assinatura.b64", texto.substr(inicio.size()));
    const auto r = orvo::testing::RunCommand(
        "openssl base64 -d -A -in " + (dir / "assinatura.b64").string() + " -out " + (dir / "assinatura").string() +
            " && openssl dgst -sha1 -verify " + chave_publica + " -signature " + (dir / "assinatura").string() + " " +
            (dir / "dados").string(),
        true);
    EXPECT_EQ(r.status, 0) << c.nome << ": " << r.output;
  }
}

// Without the taxpayer's code the hash uses one made of the key's CNPJ root, the year of issue
// and part of the token id; the log says the code is missing and shows neither code.
TEST_F(QRCodeNFCe, MissingCscIsReplacedAndTold) {
  nfe.Configuracoes().Geral().SetCSC("");
  nfe.Configuracoes().Geral().SetIdCSC("123456");
  struct {
    TqzdVersaoQrCode versao;
    std::string token, substituto;
  } casos[] = {
      {TqzdVersaoQrCode::veqr100, "123456", "11222333" "2024" "3456"},
      {TqzdVersaoQrCode::veqr200, "123456", "11222333" "2024" "3456"},
  };
  for (const auto& c : casos) {
    log.clear();
    nfe.Configuracoes().Geral().VersaoQRCode = c.versao;
    const std::string texto = nfe.GetURLQRCode(Documento(kChaveOnline));
    const std::string hash = texto.substr(texto.size() - 40);
    const size_t fim = texto.size() - 40 - (c.versao == TqzdVersaoQrCode::veqr100 ? 13 : 1);
    const size_t inicio = c.versao == TqzdVersaoQrCode::veqr100 ? texto.find("chNFe=") : texto.find("?p=") + 3;
    const std::string parametros_e_token = texto.substr(inicio, fim - inicio);
    EXPECT_EQ(parametros_e_token.substr(parametros_e_token.size() - c.token.size()), c.token);
    EXPECT_EQ(hash, Sha1(parametros_e_token + c.substituto)) << texto;
    EXPECT_NE(log.find("CSC da NFC-e não configurado"), std::string::npos) << log;
    EXPECT_EQ(log.find("123456"), std::string::npos) << log;
    EXPECT_EQ(log.find(c.substituto), std::string::npos) << log;
  }
}

// ---- Contingency data key -----------------------------------------------------------------------------

TEST(TOrvoNFe, ContingencyDataKey) {
  struct {
    const char* nome;
    TTipoNFe tpNF;
    dfe::TOrvoTipoEmissao tpEmis;
    const char* UF;
    const char* cnpjcpf;
    double vNF, vICMS, vST;
    int dia;
    const char* esperada;
  } casos[] = {
      {"outgoing: the recipient's city", TTipoNFe::tnSaida, dfe::TOrvoTipoEmissao::teContingencia, "SP",
       "11222333000181", 1234.56, 10, 0, 6, "352112223330001810000000012345612067"},
      {"incoming: the issuer's city, a CPF padded", TTipoNFe::tnEntrada, dfe::TOrvoTipoEmissao::teNormal, "SP",
       " 12345678909 ", 20, 3.6, 0, 6, "410000123456789090000000000200012066"},
      {"SVC-RS, no ICMS but ST", TTipoNFe::tnSaida, dfe::TOrvoTipoEmissao::teSVCRS, "SP", "11222333000181", 20, 0, 5,
       6, "357112223330001810000000000200021065"},
      {"foreign buyer", TTipoNFe::tnSaida, dfe::TOrvoTipoEmissao::teFSDA, "EX", "11222333000181", 20, 0, 0, 31,
       "995000000000000000000000000200022311"},
      {"half a cent rounds to the even 0; a longer text is cut", TTipoNFe::tnSaida, dfe::TOrvoTipoEmissao::teSVCAN,
       "SP", "112223330001819", 0.005, 0, 0, 6, "356112223330001810000000000000022060"},
      {"one and a half cents round to 2", TTipoNFe::tnSaida, dfe::TOrvoTipoEmissao::teSVCAN, "SP", "11222333000181",
       0.015, 0, 0, 6, "356112223330001810000000000000222069"},
      {"two and a half cents round to 2", TTipoNFe::tnSaida, dfe::TOrvoTipoEmissao::teSVCAN, "SP", "11222333000181",
       0.025, 0, 0, 6, "356112223330001810000000000000222069"},
  };
  TOrvoNFe nfe;
  for (const auto& c : casos) {
    TNFe doc;
    doc.Ide.tpNF = c.tpNF;
    doc.Ide.tpEmis = c.tpEmis;
    doc.Ide.dEmi = rtl::EncodeDateTime(2024, 5, c.dia, 23, 59, 0, 0);
    doc.Emit.EnderEmit.cMun = 4106902;
    doc.Dest.EnderDest.cMun = 3550308;
    doc.Dest.EnderDest.UF = c.UF;
    doc.Dest.CNPJCPF = c.cnpjcpf;
    doc.Total.ICMSTot.vNF = rtl::Currency(c.vNF);
    doc.Total.ICMSTot.vICMS = rtl::Currency(c.vICMS);
    doc.Total.ICMSTot.vST = rtl::Currency(c.vST);
    EXPECT_EQ(nfe.GerarChaveContingencia(doc), c.esperada) << c.nome;
  }
}

TEST(TOrvoNFe, ContingencyCheckDigit) {
  struct {
    const char* chave;
    int digito;
  } casos[] = {
      {"35211222333000181000000001234561206", 7},
      {"35611222333000181000000000000002206", 0},  // remainder 0 or 1 gives 0
      {"3521122233300018100000000123456120", 0},   // fewer than 35 digits
      {"352112223330001810000000012345612069", 7},  // only the first 35 count
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoNFe::CalcularDigitoChaveContingencia(c.chave), c.digito) << c.chave;
}

}  // namespace
}  // namespace orvo::nfe
