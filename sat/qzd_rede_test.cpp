#include "sat/qzd_rede.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dfe/xml/xml_document.h"
#include "sat/cfe_teste_xml.h"
#include "sat/qzd_rede_r.h"
#include "sat/qzd_rede_w.h"
#include "tests/support/test_support.h"

using namespace orvo::sat;
using orvo::sat::teste::XmlBemFormado;

namespace {

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string Config(const std::string& linhas) { return kDeclaracao + std::string("<config>\r\n") + linhas + "</config>\r\n"; }
std::string L(const std::string& tag, const std::string& valor) { return "   <" + tag + ">" + valor + "</" + tag + ">\r\n"; }

// Every field, one per line, so two settings compare field by field.
std::string Descrever(const TRede& r) {
  return "tipoInter=" + TipoInterfaceParaCodigo(r.tipoInter) + "\nSSID=" + r.SSID + "\nseg=" +
         SegSemFioParaCodigo(r.seg) + "\ncodigo=" + r.codigo + "\ntipoLan=" + TipoLanParaCodigo(r.tipoLan) +
         "\nlanIP=" + r.lanIP + "\nlanMask=" + r.lanMask + "\nlanGW=" + r.lanGW + "\nlanDNS1=" + r.lanDNS1 +
         "\nlanDNS2=" + r.lanDNS2 + "\nusuario=" + r.usuario + "\nsenha=" + r.senha +
         "\nproxy=" + std::to_string(r.proxy) + "\nproxy_ip=" + r.proxy_ip +
         "\nproxy_porta=" + std::to_string(r.proxy_porta) + "\nproxy_user=" + r.proxy_user +
         "\nproxy_senha=" + r.proxy_senha + "\n";
}

TRede Completa() {
  TRede r;
  r.SSID = "Loja";
  r.seg = TSegSemFio::segWPA2;
  r.codigo = "chave123";
  r.lanIP = "192.168.0.10";
  r.lanMask = "255.255.255.0";
  r.lanGW = "192.168.0.1";
  r.lanDNS1 = "8.8.8.8";
  r.lanDNS2 = "8.8.4.4";
  r.usuario = "cliente";
  r.senha = "segredo";
  r.proxy_ip = "10.0.0.1";
  r.proxy_porta = 3128;
  r.proxy_user = "caixa";
  r.proxy_senha = "px";
  return r;
}

}  // namespace

TEST(TRede, Codigos) {
  struct {
    const char* codigo;
    TTipoLan valor;
    bool ok;
  } lans[] = {{"DHCP", TTipoLan::lanDHCP, true},   {"pppoe", TTipoLan::lanPPPoE, true},
              {"IPFIX", TTipoLan::lanIPFIX, true}, {"ipfix", TTipoLan::lanIPFIX, true},
              {"xyz", TTipoLan::lanDHCP, false},   {"", TTipoLan::lanDHCP, false}};
  for (const auto& c : lans) {
    bool ok = !c.ok;
    EXPECT_EQ(CodigoParaTipoLan(ok, c.codigo), c.valor) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
  }
  struct {
    const char* codigo;
    TSegSemFio valor;
    bool ok;
  } seguranca[] = {{"", TSegSemFio::segNONE, true},           {"WEP", TSegSemFio::segWEP, true},
                   {"wpa", TSegSemFio::segWPA, true},         {"WPA2", TSegSemFio::segWPA2, true},
                   {"WpaPersonal", TSegSemFio::segWPA_PERSONAL, true},
                   {"WPAENTERPRISE", TSegSemFio::segWPA_ENTERPRISE, true}, {"WPA3", TSegSemFio::segNONE, false}};
  for (const auto& c : seguranca) {
    bool ok = !c.ok;
    EXPECT_EQ(CodigoParaSegSemFio(ok, c.codigo), c.valor) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
  }
  struct {
    const char* codigo;
    TTipoInterface valor;
    bool ok;
  } interfaces[] = {{"ETHE", TTipoInterface::infETHE, true}, {"wifi", TTipoInterface::infWIFI, true},
                    {"USB", TTipoInterface::infETHE, false}};
  for (const auto& c : interfaces) {
    bool ok = !c.ok;
    EXPECT_EQ(CodigoParaTipoInterface(ok, c.codigo), c.valor) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
  }
  // Value to code, for every value.
  EXPECT_EQ(TipoInterfaceParaCodigo(TTipoInterface::infWIFI), "WIFI");
  EXPECT_EQ(SegSemFioParaCodigo(TSegSemFio::segNONE), "");
  EXPECT_EQ(SegSemFioParaCodigo(TSegSemFio::segWPA_PERSONAL), "WPAPERSONAL");
  EXPECT_EQ(SegSemFioParaCodigo(TSegSemFio::segWPA_ENTERPRISE), "WPAENTERPRISE");
  EXPECT_EQ(TipoLanParaCodigo(TTipoLan::lanPPPoE), "PPPoE");
  EXPECT_EQ(TipoLanParaCodigo(TTipoLan::lanIPFIX), "IPFIX");
}

// The document carries the fields of the chosen interface, LAN type and proxy only.
TEST(TRedeW, CamposPorInterfaceLanEProxy) {
  struct Caso {
    const char* nome;
    TTipoInterface tipoInter;
    TTipoLan tipoLan;
    int proxy;
    std::string esperado;
  } casos[] = {
      {"cabo DHCP sem proxy", TTipoInterface::infETHE, TTipoLan::lanDHCP, 0,
       Config(L("tipoInter", "ETHE") + L("tipoLan", "DHCP") + L("proxy", "0"))},
      {"sem fio PPPoE proxy configurado", TTipoInterface::infWIFI, TTipoLan::lanPPPoE, 1,
       Config(L("tipoInter", "WIFI") + L("SSID", "Loja") + L("seg", "WPA2") + L("codigo", "chave123") +
              L("tipoLan", "PPPoE") + L("usuario", "cliente") + L("senha", "segredo") + L("proxy", "1") +
              L("proxy_ip", "10.0.0.1") + L("proxy_porta", "3128") + L("proxy_user", "caixa") +
              L("proxy_senha", "px"))},
      {"cabo IP fixo proxy transparente", TTipoInterface::infETHE, TTipoLan::lanIPFIX, 2,
       Config(L("tipoInter", "ETHE") + L("tipoLan", "IPFIX") + L("lanIP", "192.168.0.10") +
              L("lanMask", "255.255.255.0") + L("lanGW", "192.168.0.1") + L("lanDNS1", "8.8.8.8") +
              L("lanDNS2", "8.8.4.4") + L("proxy", "2") + L("proxy_ip", "10.0.0.1") + L("proxy_porta", "3128") +
              L("proxy_user", "caixa") + L("proxy_senha", "px"))},
  };
  for (const Caso& c : casos) {
    TRede r = Completa();
    r.tipoInter = c.tipoInter;
    r.tipoLan = c.tipoLan;
    r.proxy = c.proxy;
    const std::string xml = r.AsXMLString();
    EXPECT_EQ(xml, c.esperado) << c.nome;
    EXPECT_TRUE(XmlBemFormado(xml)) << c.nome;
  }
}

// Without security no seg element is written, and the text reads back as no security.
TEST(TRedeW, SemSegurancaNaoEscreveSeg) {
  TRede r;
  r.tipoInter = TTipoInterface::infWIFI;
  r.SSID = "Aberta";
  const std::string xml = r.AsXMLString();
  EXPECT_EQ(xml, Config(L("tipoInter", "WIFI") + L("SSID", "Aberta") + L("tipoLan", "DHCP") + L("proxy", "0")));
  TRede lida;
  lida.seg = TSegSemFio::segWEP;
  lida.SetXMLString(xml);
  EXPECT_EQ(lida.seg, TSegSemFio::segNONE);
  EXPECT_EQ(lida.SSID, "Aberta");
}

// Keys and passwords reach the device as typed: accents, blank runs and edge blanks kept,
// XML special characters escaped, UTF-8 under the UTF-8 declaration; a key that is too
// long is reported without showing it.
TEST(TRedeW, SenhasComoDigitadas) {
  const std::string segredos[] = {"a  b", " borda ", "São&<\"'>", "x"};
  for (const std::string& segredo : segredos) {
    TRede r;
    r.tipoInter = TTipoInterface::infWIFI;
    r.tipoLan = TTipoLan::lanPPPoE;
    r.proxy = 1;
    r.codigo = segredo;
    r.senha = segredo;
    r.proxy_senha = segredo;
    const std::string xml = r.AsXMLString();
    orvo::dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    for (const char* tag : {"codigo", "senha", "proxy_senha"}) {
      const auto* no = doc.Root()->Childrens().FindAnyNs(tag);
      ASSERT_NE(no, nullptr) << tag;
      EXPECT_EQ(no->Content(), segredo) << tag;
    }
  }

  TRede r;
  r.tipoInter = TTipoInterface::infWIFI;
  r.codigo = std::string(65, 'k');
  TRedeW w(r);
  EXPECT_FALSE(w.GerarXml());
  ASSERT_EQ(w.Gerador().ListaDeAlertas.Count(), 1);
  const std::string alerta = w.Gerador().ListaDeAlertas[0];
  EXPECT_NE(alerta.find("codigo"), std::string::npos) << alerta;
  EXPECT_NE(alerta.find("Tamanho maior que o máximo permitido"), std::string::npos) << alerta;
  EXPECT_EQ(alerta.find("kkkk"), std::string::npos) << alerta;
}

// The other texts get the generator's treatment.
TEST(TRedeW, TextosComunsTratados) {
  TRede r;
  r.tipoInter = TTipoInterface::infWIFI;
  r.SSID = "  Café   da  Loja ";
  const std::string xml = r.AsXMLString();
  EXPECT_NE(xml.find("<SSID>Cafe da Loja</SSID>"), std::string::npos) << xml;
}

// Written and read back, every field of the chosen types comes back.
TEST(TRedeR, IdaEVolta) {
  struct Caso {
    TTipoInterface tipoInter;
    TTipoLan tipoLan;
    int proxy;
  } casos[] = {
      {TTipoInterface::infWIFI, TTipoLan::lanPPPoE, 1},
      {TTipoInterface::infETHE, TTipoLan::lanIPFIX, 2},
  };
  for (const Caso& c : casos) {
    TRede r = Completa();
    r.tipoInter = c.tipoInter;
    r.tipoLan = c.tipoLan;
    r.proxy = c.proxy;
    TRede lida;
    lida.SetXMLString(r.AsXMLString());
    TRede esperada = r;
    if (c.tipoInter == TTipoInterface::infETHE) {
      esperada.SSID.clear();
      esperada.seg = TSegSemFio::segNONE;
      esperada.codigo.clear();
    }
    if (c.tipoLan != TTipoLan::lanPPPoE) esperada.usuario.clear(), esperada.senha.clear();
    if (c.tipoLan != TTipoLan::lanIPFIX) {
      esperada.lanIP.clear();
      esperada.lanMask.clear();
      esperada.lanGW.clear();
      esperada.lanDNS1.clear();
      esperada.lanDNS2.clear();
    }
    EXPECT_EQ(Descrever(lida), Descrever(esperada));
    EXPECT_EQ(lida.AsXMLString(), r.AsXMLString());
  }
}

// The reader takes every field whatever the types; the writer then leaves out what the types
// do not use.
TEST(TRedeR, LeTudoEscreveSoOQueOTipoUsa) {
  const std::string xml =
      "<config><tipoInter>ethe</tipoInter><tipoLan>DHCP</tipoLan><lanIP>10.1.1.1</lanIP><lanGW>10.1.1.254</lanGW>"
      "<SSID>rede</SSID><usuario>u</usuario><proxy>0</proxy><proxy_porta>8080</proxy_porta></config>";
  TRede r;
  r.SetXMLString(xml);
  EXPECT_EQ(r.lanIP, "10.1.1.1");
  EXPECT_EQ(r.lanGW, "10.1.1.254");
  EXPECT_EQ(r.SSID, "rede");
  EXPECT_EQ(r.usuario, "u");
  EXPECT_EQ(r.proxy_porta, 8080);
  EXPECT_EQ(r.AsXMLString(), Config(L("tipoInter", "ETHE") + L("tipoLan", "DHCP") + L("proxy", "0")));
}

// Missing elements, codes without entries and texts without a config element give the
// defaults; what an earlier reading set is cleared.
TEST(TRedeR, PadroesQuandoFalta) {
  struct Caso {
    const char* nome;
    std::string xml;
  } casos[] = {
      {"vazio", ""},
      {"sem config", "<outro><tipoInter>WIFI</tipoInter></outro>"},
      {"config vazio", "<config></config>"},
      {"cortado", "<config><tipoInter>WIFI</tipoInter><SSID>"},
  };
  const std::string padrao = Descrever(TRede());
  for (const Caso& c : casos) {
    TRede r = Completa();
    r.proxy = 2;
    r.tipoInter = TTipoInterface::infWIFI;
    EXPECT_NO_THROW(r.SetXMLString(c.xml)) << c.nome;
    EXPECT_EQ(Descrever(r), padrao) << c.nome;
  }
}

// A code the tables lack or a number that is none stops the reading naming the field, never the
// table's first value (a network without security) or 0.
TEST(TRedeR, ValorQueNaoEhDoSeuTipo) {
  const struct {
    const char* campo;
    const char* mensagem;
  } casos[] = {
      {"<tipoInter>USB</tipoInter>", "Campo <config/tipoInter> com conteúdo inválido: \"USB\""},
      {"<seg>WPA3</seg>", "Campo <config/seg> com conteúdo inválido: \"WPA3\""},
      {"<tipoLan>xyz</tipoLan>", "Campo <config/tipoLan> com conteúdo inválido: \"xyz\""},
      {"<proxy>x</proxy>", "Campo <config/proxy> com conteúdo inválido: \"x\""},
      {"<proxy_porta>80a</proxy_porta>", "Campo <config/proxy_porta> com conteúdo inválido: \"80a\""},
  };
  for (const auto& c : casos) {
    TRede r;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { r.SetXMLString(std::string("<config>") + c.campo + "</config>"); }),
              c.mensagem)
        << c.campo;
  }
}

TEST(TRede, ArquivoIdaEVolta) {
  const auto pasta = std::filesystem::path(testing::TempDir()) / "rede_arquivo";
  std::filesystem::create_directories(pasta);
  const std::string arquivo = (pasta / "rede.xml").string();
  TRede r = Completa();
  r.tipoInter = TTipoInterface::infWIFI;
  r.codigo = "Olá  mundo";
  EXPECT_TRUE(r.SaveToFile(arquivo));
  TRede lida;
  EXPECT_TRUE(lida.LoadFromFile(arquivo));
  EXPECT_EQ(lida.codigo, "Olá  mundo");
  EXPECT_EQ(lida.AsXMLString(), r.AsXMLString());
  std::filesystem::remove_all(pasta);
}
