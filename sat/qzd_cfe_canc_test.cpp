#include "sat/qzd_cfe_canc.h"

#include <string>

#include <gtest/gtest.h>

#include "dfe/xml/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "sat/cfe_teste_xml.h"
#include "sat/qzd_cfe_canc_r.h"
#include "sat/qzd_cfe_canc_w.h"
#include "tests/support/test_support.h"

using namespace orvo::sat;
using orvo::rtl::Currency;
using orvo::rtl::EncodeDate;
using orvo::rtl::EncodeTime;
using orvo::sat::teste::XmlBemFormado;

namespace {

constexpr const char* kChaveVenda = "CFe35240511222333000181590009000040190000127";
constexpr const char* kChaveCancelamento = "CFe35240511222333000181590009000040190000138";

void PreencherPedido(TCFeCanc& canc, double versao) {
  canc.infCFe.versao = versao;
  canc.infCFe.chCanc = kChaveVenda;
  canc.ide.CNPJ = "16716114000172";
  canc.ide.signAC = std::string(344, 'S');
  canc.ide.numeroCaixa = 12;
  canc.Dest.CNPJCPF = "111.444.777-35";
}

void PreencherCompleto(TCFeCanc& canc) {
  PreencherPedido(canc, 0.08);
  canc.infCFe.ID = kChaveCancelamento;
  canc.infCFe.SetdEmi(EncodeDate(2024, 5, 3));
  canc.infCFe.SethEmi(EncodeTime(15, 1, 2, 0));
  canc.ide.cUF = 35;
  canc.ide.cNF = 4321;
  canc.ide.modelo = 59;
  canc.ide.nserieSAT = 900004019;
  canc.ide.nCFe = 13;
  canc.ide.SetdEmi(EncodeDate(2024, 5, 3));
  canc.ide.SethEmi(EncodeTime(14, 30, 15, 0));
  canc.ide.cDV = 8;
  canc.ide.assinaturaQRCODE = std::string(441, 'Q');
  canc.Emit.CNPJ = "11222333000181";
  canc.Emit.xNome = "Mercado Exemplo";
  canc.Emit.xFant = "Exemplo";
  canc.Emit.EnderEmit.xLgr = "Rua das Flores";
  canc.Emit.EnderEmit.nro = "7";
  canc.Emit.EnderEmit.xBairro = "Centro";
  canc.Emit.EnderEmit.xMun = "São Paulo";
  canc.Emit.EnderEmit.CEP = 1310100;
  canc.Emit.IE = "111.111.111.111";
  canc.Emit.IM = "123";
  canc.Total.vCFe = 196.39;
  auto* obs = canc.InfAdic.obsFisco.New();
  obs->xCampo = " xCampo1 ";
  obs->xTexto = "xTexto1";
  canc.signature.DigestValue = "RElHRVNU";
  canc.signature.SignatureValue = "U0lHTkFUVVJF";
  canc.signature.X509Certificate = "Q0VSVA==";
}

}  // namespace

// The request to the device: only the key of the sale, the software house, the till and
// empty issuer and total; the buyer only in the layouts before 0.07.
TEST(TCFeCancW, PedidoDeCancelamento) {
  const std::string inicio = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"") +
                             kChaveVenda + "\"><ide><CNPJ>16716114000172</CNPJ><signAC>" + std::string(344, 'S') +
                             "</signAC><numeroCaixa>012</numeroCaixa></ide><emit></emit>";
  struct Caso {
    double versao;
    std::string esperado;
  } casos[] = {
      {0.08, inicio + "<dest></dest><total></total></infCFe></CFeCanc>"},
      {0.07, inicio + "<dest></dest><total></total></infCFe></CFeCanc>"},
      {0.06, inicio + "<dest><CPF>11144477735</CPF></dest><total></total></infCFe></CFeCanc>"},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherPedido(canc, c.versao);
    TCFeCancW w(canc);
    EXPECT_TRUE(w.GerarXml(true)) << c.versao;
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML, c.esperado) << c.versao;
    EXPECT_TRUE(XmlBemFormado(c.esperado));
    EXPECT_EQ(canc.GerarXML(true), c.esperado) << c.versao;
    EXPECT_EQ(canc.XMLOriginal(), c.esperado);
  }
}

// The request keeps an observation list as an empty infAdic.
TEST(TCFeCancW, PedidoComObservacaoDeixaInfAdicVazio) {
  TCFeCanc canc;
  PreencherPedido(canc, 0.08);
  canc.InfAdic.obsFisco.New()->xCampo = "x";
  const std::string xml = canc.GerarXML(true);
  EXPECT_NE(xml.find("<total></total><infAdic></infAdic></infCFe>"), std::string::npos) << xml;
}

TEST(TCFeCancW, DocumentoCompleto) {
  TCFeCanc canc;
  PreencherCompleto(canc);
  TCFeCancW w(canc);
  w.GerarXml(false);
  const std::string& xml = w.Gerador.ArquivoFormatoXML;
  ASSERT_TRUE(XmlBemFormado(xml));
  const std::string partes[] = {
      std::string("<CFeCanc><infCFe versao=\"0.08\"  Id=\"") + kChaveCancelamento + "\"  chCanc=\"" + kChaveVenda +
          "\"><dEmi>20240503</dEmi><hEmi>150102</hEmi><ide><cUF>35</cUF><cNF>004321</cNF><mod>59</mod>",
      "<nserieSAT>900004019</nserieSAT><nCFe>000013</nCFe><dEmi>20240503</dEmi><hEmi>143015</hEmi><cDV>8</cDV>",
      "<assinaturaQRCODE>" + std::string(441, 'Q') + "</assinaturaQRCODE><numeroCaixa>012</numeroCaixa></ide>",
      "<emit><CNPJ>11222333000181</CNPJ><xNome>Mercado Exemplo</xNome><xFant>Exemplo</xFant><enderEmit>",
      "<nro>007</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun><CEP>01310100</CEP></enderEmit>",
      "<IE>111111111111</IE><IM>123</IM></emit><dest><CPF>11144477735</CPF></dest><total><vCFe>196.39</vCFe></total>",
      "<infAdic><obsFisco xCampo=\"xCampo1\"><xTexto>xTexto1</xTexto></obsFisco></infAdic></infCFe><Signature",
      "<Reference URI=\"#CFe35240511222333000181590009000040190000138\">",
      "</Signature></CFeCanc>",
  };
  for (const std::string& parte : partes) EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml;
  EXPECT_EQ(w.ObterNomeArquivo(), "35240511222333000181590009000040190000138-can-cfe.xml");
}

// Sizes of the cancellation's own fields: the 441 characters of the QR code signature and
// the 344 of the application's signature.
TEST(TCFeCancW, TamanhosProprios) {
  struct Caso {
    const char* nome;
    int qrcode;
    int signAC;
    const char* alerta;  // empty: no alert about these fields
  } casos[] = {
      {"exatos", 441, 344, ""},
      {"qrcode da venda", 344, 344, "assinaturaQRCODE"},
      {"signAC curto", 441, 10, "signAC"},
  };
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherCompleto(canc);
    canc.ide.assinaturaQRCODE = std::string(c.qrcode, 'Q');
    canc.ide.signAC = std::string(c.signAC, 'S');
    TCFeCancW w(canc);
    w.GerarXml(false);
    std::string alertas;
    for (const std::string& a : w.Gerador.ListaDeAlertas) alertas += a + "\n";
    for (const char* campo : {"assinaturaQRCODE", "signAC"}) {
      const bool esperado = std::string(c.alerta) == campo;
      EXPECT_EQ(alertas.find("/" + std::string(campo) + "(") != std::string::npos, esperado)
          << c.nome << " " << campo << "\n" << alertas;
    }
  }
}

// The document declares UTF-8 and holds UTF-8: an accent kept by the options is not
// corrupted; with accents removed (the default) the bytes are plain ASCII.
TEST(TCFeCanc, GerarXMLEmUTF8) {
  struct Caso {
    bool retirarAcentos;
    const char* xMun;
  } casos[] = {{true, "Sao Paulo"}, {false, "São Paulo"}};
  for (const Caso& c : casos) {
    TCFeCanc canc;
    PreencherCompleto(canc);
    canc.RetirarAcentos = c.retirarAcentos;
    const std::string xml = canc.GerarXML(false);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc>", 0), 0u);
    orvo::dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    const auto* mun = doc.Root()->Childrens().FindAnyNs("infCFe")->Childrens().FindAnyNs("emit")
                          ->Childrens().FindAnyNs("enderEmit")->Childrens().FindAnyNs("xMun");
    ASSERT_NE(mun, nullptr);
    EXPECT_EQ(mun->Content(), c.xMun);
  }
}

// Written and read back, the full document gives every field again.
TEST(TCFeCancR, IdaEVolta) {
  for (bool identar : {false, true}) {
    TCFeCanc original;
    PreencherCompleto(original);
    original.IdentarXML = identar;
    const std::string xml = original.GerarXML(false);

    TCFeCanc lido;
    lido.IdentarXML = identar;
    lido.SetXMLString(xml);
    EXPECT_EQ(lido.XMLOriginal(), xml);
    EXPECT_EQ(lido.infCFe.ID, "35240511222333000181590009000040190000138");
    EXPECT_EQ(lido.infCFe.chCanc, kChaveVenda);
    EXPECT_EQ(lido.infCFe.versao, Currency(0.08));
    EXPECT_DOUBLE_EQ(lido.infCFe.dEmi(), EncodeDate(2024, 5, 3));
    EXPECT_NEAR(lido.infCFe.hEmi(), EncodeTime(15, 1, 2, 0), 1e-9);
    EXPECT_NEAR(lido.ide.hEmi(), EncodeTime(14, 30, 15, 0), 1e-9);
    EXPECT_EQ(lido.ide.cNF, 4321);
    EXPECT_EQ(lido.ide.nCFe, 13);
    EXPECT_EQ(lido.ide.cDV, 8);
    EXPECT_EQ(lido.ide.assinaturaQRCODE, std::string(441, 'Q'));
    EXPECT_EQ(lido.Emit.EnderEmit.nro, "007");
    EXPECT_EQ(lido.Emit.EnderEmit.CEP, 1310100);
    EXPECT_EQ(lido.Emit.IE, "111111111111");
    EXPECT_EQ(lido.Dest.CNPJCPF, "11144477735");
    EXPECT_EQ(lido.Total.vCFe, Currency(196.39));
    ASSERT_EQ(lido.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(lido.InfAdic.obsFisco[0]->xCampo, "xCampo1");
    EXPECT_EQ(lido.signature.SignatureValue, "U0lHTkFUVVJF");
    // Written again from what was read: the same bytes (the key is held without its prefix,
    // so the Id comes back as the 44 digits).
    lido.infCFe.ID = kChaveCancelamento;
    EXPECT_EQ(lido.GerarXML(false), xml) << identar;
  }
}

// A cancellation as the device returns it: infCFe carries its own date and time before
// those of ide; the key of the cancelled sale keeps its prefix.
TEST(TCFeCancR, CFeCancDoAparelho) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe Id=\"CFe35240511222333000181590009000040190000138\" "
      "chCanc=\"CFe35240511222333000181590009000040190000127\" versao=\"0.08\"><dEmi>20240504</dEmi>"
      "<hEmi>090807</hEmi><ide><cUF>35</cUF><dEmi>20240503</dEmi><hEmi>143015</hEmi><signAC>S</signAC></ide>"
      "<emit><CPF>11144477735</CPF><xNome>Ana</xNome></emit><dest><CNPJ></CNPJ><CPF>11144477735</CPF></dest>"
      "<total><vCFe>1.5</vCFe></total></infCFe></CFeCanc>";
  TCFeCanc canc;
  PreencherCompleto(canc);  // everything earlier is cleared
  canc.SetXMLString(xml);
  EXPECT_EQ(canc.infCFe.ID, "35240511222333000181590009000040190000138");
  EXPECT_EQ(canc.infCFe.chCanc, "CFe35240511222333000181590009000040190000127");
  EXPECT_DOUBLE_EQ(canc.infCFe.dEmi(), EncodeDate(2024, 5, 4));
  EXPECT_NEAR(canc.infCFe.hEmi(), EncodeTime(9, 8, 7, 0), 1e-9);
  EXPECT_DOUBLE_EQ(canc.ide.dEmi(), EncodeDate(2024, 5, 3));
  EXPECT_NEAR(canc.ide.hEmi(), EncodeTime(14, 30, 15, 0), 1e-9);
  EXPECT_EQ(canc.ide.cNF, 0);
  EXPECT_EQ(canc.ide.assinaturaQRCODE, "");
  EXPECT_EQ(canc.Emit.CNPJ, "11144477735");
  EXPECT_EQ(canc.Emit.xFant, "");
  EXPECT_EQ(canc.Emit.EnderEmit.xLgr, "");
  EXPECT_EQ(canc.Dest.CNPJCPF, "11144477735");
  EXPECT_EQ(canc.Total.vCFe, Currency(1.5));
  EXPECT_EQ(canc.InfAdic.obsFisco.Count(), 0);
  EXPECT_EQ(canc.signature.DigestValue, "");

  // The total has the layout's one form of a decimal: a comma is none.
  std::string comVirgula = xml;
  comVirgula.replace(comVirgula.find("<vCFe>1.5<"), 10, "<vCFe>1,5<");
  TCFeCanc virgula;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { virgula.SetXMLString(comVirgula); }),
            "Campo <total/vCFe> com conteúdo inválido: \"1,5\"");
}

// Cut texts and a text without the document give an emptied model, never an error.
TEST(TCFeCancR, TextoQuebrado) {
  TCFeCanc origem;
  PreencherCompleto(origem);
  const std::string xml = origem.GerarXML(false);
  for (size_t n = 0; n < xml.size(); n += 29) {
    TCFeCanc canc;
    PreencherCompleto(canc);
    EXPECT_NO_THROW(canc.SetXMLString(xml.substr(0, n))) << n;
  }

  TCFeCanc canc;
  PreencherCompleto(canc);
  canc.SetXMLString("<outro/>");
  EXPECT_EQ(canc.infCFe.chCanc, "");
  EXPECT_EQ(canc.Emit.xNome, "");
  EXPECT_EQ(canc.Total.vCFe, Currency());
}

// A date, time, number, amount or version that is none of its kind stops the reading naming the
// field, never a missing date or a 0 in its place.
TEST(TCFeCancR, ValorQueNaoEhDoSeuTipo) {
  struct {
    const char* infCFe;  // what stands inside infCFe
    const char* mensagem;
  } casos[] = {
      {"<dEmi>2024xx04</dEmi>", "Campo <infCFe/dEmi> com conteúdo inválido: \"2024xx04\""},
      {"<dEmi>20241304</dEmi>", "Campo <infCFe/dEmi> com conteúdo inválido: \"20241304\""},
      {"<dEmi>99</dEmi>", "Campo <infCFe/dEmi> com conteúdo inválido: \"99\""},
      {"<hEmi>253015</hEmi>", "Campo <infCFe/hEmi> com conteúdo inválido: \"253015\""},
      {"<dEmi>20240504</dEmi><ide><dEmi>2024-05-04</dEmi></ide>", "Campo <ide/dEmi> com conteúdo inválido: \"2024-05-04\""},
      {"<ide><nCFe>12a</nCFe></ide>", "Campo <ide/nCFe> com conteúdo inválido: \"12a\""},
      {"<ide><numeroCaixa>um</numeroCaixa></ide>", "Campo <ide/numeroCaixa> com conteúdo inválido: \"um\""},
      {"<total><vCFe>19,6x</vCFe></total>", "Campo <total/vCFe> com conteúdo inválido: \"19,6x\""},
  };
  for (const auto& c : casos) {
    TCFeCanc canc;
    const std::string xml = std::string("<CFeCanc><infCFe chCanc=\"C\">") + c.infCFe + "</infCFe></CFeCanc>";
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { canc.SetXMLString(xml); }), c.mensagem) << c.infCFe;
  }
  TCFeCanc canc;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { canc.SetXMLString("<CFeCanc><infCFe versao=\"0,0x\"></infCFe></CFeCanc>"); }),
            "Campo <infCFe/versao> com conteúdo inválido: \"0,0x\"");

  // Blank fields read as their empty value; well-formed ones as written.
  canc.SetXMLString("<CFeCanc><infCFe versao=\"\" chCanc=\"C\"><dEmi></dEmi><hEmi>101500</hEmi><ide><nCFe> 12 </nCFe>"
                    "<numeroCaixa></numeroCaixa></ide><total><vCFe>19.60</vCFe></total></infCFe></CFeCanc>");
  EXPECT_EQ(canc.infCFe.versao, Currency());
  EXPECT_EQ(canc.infCFe.dEmi(), 0);
  EXPECT_NEAR(canc.infCFe.hEmi(), orvo::rtl::EncodeTime(10, 15, 0, 0), 1e-9);
  EXPECT_EQ(canc.ide.nCFe, 12);
  EXPECT_EQ(canc.ide.numeroCaixa, 0);
  EXPECT_EQ(canc.Total.vCFe, Currency(19.6));
}

// Clear empties the document but keeps the cancellation's emission date-time; ClearSessao
// keeps the issuer and the versions.
TEST(TCFeCanc, ClearEClearSessao) {
  TCFeCanc canc;
  PreencherCompleto(canc);
  canc.GerarXML(false);
  canc.ClearSessao();
  EXPECT_EQ(canc.XMLOriginal(), "");
  EXPECT_EQ(canc.ide.cNF, 0);
  EXPECT_EQ(canc.ide.dEmi(), 0);
  EXPECT_EQ(canc.ide.CNPJ, "16716114000172");
  EXPECT_EQ(canc.Emit.xNome, "Mercado Exemplo");
  EXPECT_EQ(canc.Dest.CNPJCPF, "");
  EXPECT_EQ(canc.Total.vCFe, Currency());
  EXPECT_EQ(canc.InfAdic.obsFisco.Count(), 0);
  EXPECT_EQ(canc.signature.DigestValue, "");
  EXPECT_EQ(canc.infCFe.chCanc, kChaveVenda);

  canc.Clear();
  EXPECT_EQ(canc.infCFe.versao, Currency());
  EXPECT_EQ(canc.infCFe.chCanc, "");
  EXPECT_EQ(canc.ide.CNPJ, "");
  EXPECT_EQ(canc.Emit.EnderEmit.CEP, 0);
  EXPECT_DOUBLE_EQ(canc.infCFe.dEmi(), EncodeDate(2024, 5, 3));
}

TEST(TLoteCFeCancCollection, NovoComOsPadroes) {
  TLoteCFeCancCollection lote;
  TCFeCanc* canc = lote.New();
  ASSERT_EQ(lote.Count(), 1);
  EXPECT_EQ(lote.Items(0), canc);
  EXPECT_TRUE(canc->RetirarAcentos);
  EXPECT_TRUE(canc->RetirarEspacos);
  EXPECT_FALSE(canc->IdentarXML);
  EXPECT_EQ(canc->TamanhoIdentacao, 3);
  EXPECT_THROW(lote.Items(1), orvo::rtl::EListError);
}
