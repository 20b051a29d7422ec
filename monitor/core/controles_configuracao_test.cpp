#include "monitor/core/controles_configuracao.h"

#include <gtest/gtest.h>

#include "foundation/util_bytes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {
namespace {

using orvo::rtl::TMemIniFile;

constexpr const char* kPasta = "/srv/monitor/";
constexpr const char* kDocumentos = "/srv/monitor/NFs";

TMemIniFile IniDeTexto(const std::string& texto) {
  TMemIniFile ini;
  orvo::rtl::TStringList linhas;
  linhas.SetText(texto);
  ini.SetStrings(linhas);
  return ini;
}

std::string TextoDe(const TMemIniFile& ini) {
  orvo::rtl::TStringList linhas;
  ini.GetStrings(linhas);
  return linhas.Text();
}

// Every block of a load, in the order the monitor runs them.
void Carregar(TControlesConfiguracao& c, const TMemIniFile& ini) {
  c.LerTrava(ini);
  c.LerMonitor(ini);
  c.LerGeral(ini, kPasta);
  c.LerWebService(ini);
  c.LerArquivos(ini, kDocumentos);
  c.LerCertificado(ini);
}

// A load from no file, saved into an empty file: the defaults of every key, in the order
// of writing. The scrambled "000000-1" (no lock) also pins the built-in scrambling key:
// files already written depend on it.
TEST(TControlesConfiguracao, FreshFileHoldsTheDefaultsInTheOrderOfWriting) {
  TControlesConfiguracao c;
  Carregar(c, TMemIniFile());
  TMemIniFile gravado;
  c.Gravar(gravado);
  EXPECT_EQ(TextoDe(gravado),
            "[VestrelNFe]\r\nHashSenha=41076642115D7740\r\nTCP_Porta=3436\r\nConexoes_Simultaneas=1\r\n"
            "Intervalo=50\r\nLinhas_Log=0\r\nArquivo_Log_Comp=LOG_COMP.TXT\r\nGravar_Log_Comp=0\r\n"
            "Linhas_Log_Comp=0\r\nModo_TCP=0\r\nModo_TXT=1\r\nMonitorarPasta=0\r\nTXT_Entrada=ENTNFE.TXT\r\n"
            "TXT_Saida=SAINFE.TXT\r\nGravar_Log=1\r\nArquivo_Log=LOG.TXT\r\nUma_Instancia=0\r\nModoXML=0\r\n"
            "IgnorarComandoModoEmissao=0\r\n\r\n"
            "[Geral]\r\nFormaEmissao=0\r\nSalvar=1\r\nPathSalvar=/srv/monitor/Logs\r\n\r\n"
            "[WebService]\r\nUF=SP\r\nAmbiente=0\r\nVersao=2.00\r\nAjustarAut=0\r\nDescReforma=0\r\nAguardar=0\r\n"
            "Tentativas=5\r\nIntervalo=0\r\nArquivoCA=\r\nVerificarServidor=1\r\nIniServicos=\r\n\r\n"
            "[Proxy]\r\nHost=\r\nPorta=\r\nUser=\r\nPass=\r\n\r\n"
            "[NFCe]\r\nIdToken=\r\nToken=\r\nNCMPadrao=\r\nUNPadrao=\r\n\r\n"
            "[AjustarValores]\r\nNFe=0\r\n\r\n"
            "[Certificado]\r\nSSLLib=0\r\nCryptLib=0\r\nHttpLib=0\r\nXmlSignLib=0\r\nCaminho=\r\nSenha=\r\n"
            "NumSerie=\r\nPastaCertificados=\r\nModuloPKCS11=\r\n\r\n"
            "[Arquivos]\r\nSalvar=0\r\nPastaMensal=0\r\nAddLiteral=0\r\nSatMesAno=0\r\nEmissaoPathNFe=0\r\n"
            "SalvarCCeCanPathEvento=0\r\nSepararPorCNPJ=0\r\nSepararPorModelo=0\r\nSalvarApenasNFesAutorizadas=1\r\n"
            "PathNFe=/srv/monitor/NFs\r\nPathCan=/srv/monitor/NFs\r\nPathInu=/srv/monitor/NFs\r\n"
            "PathDPEC=/srv/monitor/NFs\r\nPathCCe=/srv/monitor/NFs\r\nPathEvento=/srv/monitor/NFs\r\n"
            "PathPDF=/srv/monitor/NFs\r\nPathSAT=/srv/monitor/NFs\r\n\r\n"
            "[Contador]\r\nEnviarCnpj=0\r\nCnpjCpf=\r\n\r\n"
            "[IniNFe]\r\nVerProc=Vestrel DFe Monitor\r\nRespTecCNPJ=12345678000195\r\n"
            "RespTecContato=Vestrel Sistemas\r\nRespTecEmail=suporte@vestrel.com.br\r\nRespTecFone=1130000000\r\n"
            "CNPJBeneficio=\r\n\r\n");
  EXPECT_EQ(c.fsHashSenha, -1);
  EXPECT_FALSE(c.cbSenha);
  EXPECT_EQ(c.TemposWebService, (TTemposWebService{0, 5, 0}));
}

// Every key read back as saved, the fields a load forces left at their forced values.
TEST(TControlesConfiguracao, SaveThenLoadGivesEveryFieldBack) {
  TControlesConfiguracao c;
  Carregar(c, TMemIniFile());
  c.fsHashSenha = 4321;
  c.cbSenha = true;
  c.edSenha = kSenhaOculta;
  c.edPortaTCP = "4000";
  c.sedConexoesTCP = 3;
  c.sedIntervalo = 250;
  c.sedLogLinhas = 500;
  c.edLogComp = "COMP.LOG";
  c.cbLogComp = true;
  c.sedLogLinhasComp = 90;
  c.rgFormaEmissao = 8;
  c.ckSalvar = false;
  c.edtPathLogs = "/var/log/trocas";
  c.cbUF = "RS";
  c.rgTipoAmb = 1;
  c.cbVersaoWS = "4.00";
  c.cbxAjustarAut = true;
  c.ckbDescReforma = true;
  c.edtAguardar = "5";
  c.edtTentativas = "9";
  c.edtIntervalo = "2500";
  c.TemposWebService = {5000, 9, 2500};
  c.edtArquivoCA = "/etc/orvo/icp-brasil-roots.pem";
  c.ckbVerificarServidor = false;
  c.edtIniServicos = "/etc/orvo/servicos.ini";
  c.edtProxyHost = "proxy.loja.local";
  c.edtProxyPorta = "8080";
  c.edtProxyUser = "caixa";
  c.edtProxySenha = "segredo çã=;[x]";
  c.edtIdToken = "000001";
  c.edtToken = "A1B2-C3";
  c.edtNCMPadrao = "21069090";
  c.edtUNPadrao = "UN";
  c.cbxForcarAjuste = true;
  c.cbSSLLib = 5;
  c.cbCryptLib = 4;
  c.cbHttpLib = 3;
  c.cbXmlSignLib = 4;
  c.edtCaminho = "/etc/orvo/cert.pfx";
  c.edtSenha = "1234";
  c.edtNumSerie = "5A3F";
  c.edtPastaCertificados = "/etc/orvo/certificados";
  c.edtModuloPKCS11 = "/usr/lib/softhsm/libsofthsm2.so";
  c.cbxSalvarArqs = c.cbxPastaMensal = c.cbxAdicionaLiteral = c.cbxSatMesaAno = true;
  c.cbxEmissaoPathNFe = c.cbxSalvaCCeCancelamentoPathEvento = c.cbxSepararPorCNPJ = c.cbxSepararporModelo = true;
  c.ckbEnviarCNPJContador = true;
  c.edtContabilista = "12345678909";
  c.edtVerProc = "PDV 2.1";
  c.edtRespTecCNPJ = "11222333000181";
  c.edtCNPJBeneficio = "11222333000181";

  TMemIniFile ini;
  c.Gravar(ini);
  TControlesConfiguracao lido;
  Carregar(lido, IniDeTexto(TextoDe(ini)));
  EXPECT_EQ(lido, c) << TextoDe(ini);
}

// The intake always starts in file mode with the standard names, and the folder fields
// always show the documents folder, whatever the file holds.
TEST(TControlesConfiguracao, LoadForcesTheIntakeAndFolderValues) {
  const TMemIniFile ini = IniDeTexto(
      "[VestrelNFe]\r\nModo_TCP=1\r\nModo_TXT=0\r\nMonitorarPasta=1\r\nTXT_Entrada=/pdv/in/\r\nTXT_Saida=/pdv/out/\r\n"
      "Gravar_Log=0\r\nArquivo_Log=OUTRO.TXT\r\nUma_Instancia=1\r\nModoXML=1\r\nIgnorarComandoModoEmissao=1\r\n"
      "[Arquivos]\r\nSalvarApenasNFesAutorizadas=0\r\nPathNFe=/minhas/notas\r\nPathPDF=/meus/pdf\r\n");
  TControlesConfiguracao c;
  c.rbTCP = c.cbMonitorarPasta = c.cbUmaInstancia = c.cbModoXML = c.cbModoEmissao = true;
  c.rbTXT = c.cbLog = c.cbxSalvarNFesProcessadas = false;
  Carregar(c, ini);
  EXPECT_FALSE(c.rbTCP);
  EXPECT_TRUE(c.rbTXT);
  EXPECT_FALSE(c.cbMonitorarPasta);
  EXPECT_EQ(c.edEntTXT, "ENTNFE.TXT");
  EXPECT_EQ(c.edSaiTXT, "SAINFE.TXT");
  EXPECT_TRUE(c.cbLog);
  EXPECT_EQ(c.edLogArq, "LOG.TXT");
  EXPECT_FALSE(c.cbUmaInstancia);
  EXPECT_FALSE(c.cbModoXML);
  EXPECT_FALSE(c.cbModoEmissao);
  EXPECT_TRUE(c.cbxSalvarNFesProcessadas);
  EXPECT_EQ(c.edtPathNFe, kDocumentos);
  EXPECT_EQ(c.edtPathPDF, kDocumentos);
}

TEST(TControlesConfiguracao, ValuesAsTheFieldsTakeThem) {
  struct Caso {
    const char* ini;
    const char* esperado;  // the field's value after the load
    std::string TControlesConfiguracao::*campo;
  } casos[] = {
      {"", "3436", &TControlesConfiguracao::edPortaTCP},
      {"[VestrelNFe]\r\nTCP_Porta=abc\r\n", "3436", &TControlesConfiguracao::edPortaTCP},
      {"[WebService]\r\nUF=RJ\r\n", "RJ", &TControlesConfiguracao::cbUF},
      {"[WebService]\r\nUF=rj\r\n", "", &TControlesConfiguracao::cbUF},  // not in the list: no selection
      {"[WebService]\r\nUF=XX\r\n", "", &TControlesConfiguracao::cbUF},
      {"[WebService]\r\nVersao=3.10\r\n", "3.10", &TControlesConfiguracao::cbVersaoWS},
      {"[WebService]\r\nVersao=4.01\r\n", "", &TControlesConfiguracao::cbVersaoWS},
      {"[WebService]\r\nTentativas=\r\n", "", &TControlesConfiguracao::edtTentativas},
      {"", "/srv/monitor/Logs", &TControlesConfiguracao::edtPathLogs},
      {"[Certificado]\r\nSenha=1234\r\n", "1234", &TControlesConfiguracao::edtSenha},  // stored plain
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    Carregar(c, IniDeTexto(caso.ini));
    EXPECT_EQ(c.*caso.campo, caso.esperado) << caso.ini;
  }
}

TEST(TControlesConfiguracao, ChoicesOutsideTheirItems) {
  TControlesConfiguracao c;
  Carregar(c, IniDeTexto("[Geral]\r\nFormaEmissao=12\r\n[WebService]\r\nAmbiente=-7\r\n"
                         "[Certificado]\r\nSSLLib=6\r\nCryptLib=-3\r\nHttpLib=4\r\nXmlSignLib=abc\r\n"));
  EXPECT_EQ(c.rgFormaEmissao, 8);  // a radio group keeps its last item
  EXPECT_EQ(c.rgTipoAmb, -1);
  EXPECT_EQ(c.cbSSLLib, -1);       // a list selects nothing
  EXPECT_EQ(c.cbCryptLib, -1);
  EXPECT_EQ(c.cbHttpLib, 4);
  EXPECT_EQ(c.cbXmlSignLib, 0);    // not a number: the default
}

TEST(TControlesConfiguracao, ComponentLogOnlyWithAFileName) {
  struct {
    const char* ini;
    bool ligado;
  } casos[] = {
      {"[VestrelNFe]\r\nGravar_Log_Comp=1\r\nArquivo_Log_Comp=\r\n", false},
      {"[VestrelNFe]\r\nGravar_Log_Comp=1\r\n", true},
      {"[VestrelNFe]\r\nGravar_Log_Comp=2\r\nArquivo_Log_Comp=C.TXT\r\n", true},
      {"[VestrelNFe]\r\nGravar_Log_Comp=sim\r\nArquivo_Log_Comp=C.TXT\r\n", false},
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    c.LerMonitor(IniDeTexto(caso.ini));
    EXPECT_EQ(c.cbLogComp, caso.ligado) << caso.ini;
  }
}

TEST(TControlesConfiguracao, PortFieldThatIsNotANumberIsSavedAs3434) {
  struct {
    const char* campo;
    const char* gravado;
  } casos[] = {{"abc", "3434"}, {"", "3434"}, {"3437", "3437"}, {" 3438", "3438"}};
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    c.edPortaTCP = caso.campo;
    TMemIniFile ini;
    c.Gravar(ini);
    EXPECT_EQ(ini.ReadString("VestrelNFe", "TCP_Porta", "?"), caso.gravado) << caso.campo;
  }
}

// In folder mode the intake fields name folders: saved trimmed, with a final "/".
TEST(TControlesConfiguracao, FolderModeSavesTheIntakeFieldsAsFolders) {
  TControlesConfiguracao c;
  c.cbMonitorarPasta = true;
  c.edEntTXT = "  /pdv/entrada ";
  c.edSaiTXT = "/pdv/saida/";
  TMemIniFile ini;
  c.Gravar(ini);
  EXPECT_EQ(ini.ReadString("VestrelNFe", "TXT_Entrada", "?"), "/pdv/entrada/");
  EXPECT_EQ(ini.ReadString("VestrelNFe", "TXT_Saida", "?"), "/pdv/saida/");
  c.cbMonitorarPasta = false;
  c.Gravar(ini);
  EXPECT_EQ(ini.ReadString("VestrelNFe", "TXT_Entrada", "?"), "  /pdv/entrada ");
}

// Waiting and interval fields: an integer below 1000 counts seconds, any other
// milliseconds; retries are taken as they are.
TEST(TControlesConfiguracao, WebServiceTimesInSecondsOrMilliseconds) {
  struct {
    const char* ini;
    TTemposWebService tempos;
  } casos[] = {
      {"Aguardar=5\r\nTentativas=7\r\nIntervalo=2\r\n", {5000, 7, 2000}},
      {"Aguardar=1500\r\nIntervalo=1000\r\n", {1500, 5, 1000}},
      {"Aguardar=999\r\nIntervalo=0\r\n", {999000, 5, 0}},
      {"Aguardar=-2\r\nTentativas=0\r\n", {-2000, 0, 0}},
      {"Aguardar=$10\r\n", {16000, 5, 0}},
      // A field present and empty gives nothing: the components keep their own value.
      {"Aguardar=\r\nTentativas=\r\nIntervalo=\r\n", {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    c.LerWebService(IniDeTexto(std::string("[WebService]\r\n") + caso.ini));
    EXPECT_EQ(c.TemposWebService, caso.tempos) << caso.ini;
  }
}

// A time field that is not an integer ends the read there: the fields read before it keep
// their new values, the ones after it their old ones.
TEST(TControlesConfiguracao, TimeFieldThatIsNotANumberStopsTheRead) {
  for (const char* chave : {"Aguardar", "Tentativas", "Intervalo"}) {
    TControlesConfiguracao c;
    const TMemIniFile ini = IniDeTexto(std::string("[WebService]\r\nAjustarAut=1\r\nUF=RJ\r\n") + chave +
                                       "=5s\r\n[Proxy]\r\nHost=proxy\r\n");
    try {
      c.LerWebService(ini);
      ADD_FAILURE() << chave << ": no error";
    } catch (const orvo::rtl::EConvertError& e) {
      EXPECT_STREQ(e.what(), "'5s' is not a valid integer value") << chave;
    }
    EXPECT_TRUE(c.cbxAjustarAut) << chave;
    EXPECT_EQ(c.cbUF, "SP") << chave;
    EXPECT_EQ(c.edtProxyHost, "") << chave;
  }
}

// The lock: the scrambled hash, else the older plain password; a lock in force shows the
// placeholder instead of the password.
TEST(TControlesConfiguracao, LockReadsItsHashOrTheOlderPassword) {
  struct {
    const char* ini;
    int32_t hash;
  } casos[] = {
      {"", -1},
      {"[VestrelNFe]\r\nHashSenha=\r\n", -1},
      {"[VestrelNFe]\r\nHashSenha=41076643135E6E44\r\n", 12345},         // "00012345"
      {"[VestrelNFe]\r\nHashSenha=\r\nSenha=abc\r\n", 38712},              // CRC-16/ARC of "abc"
      {"[VestrelNFe]\r\nHashSenha=41076642115D7740\r\nSenha=abc\r\n", 38712},  // no lock: the older key
      {"[VestrelNFe]\r\nHashSenha=41076643135E6E44\r\nSenha=abc\r\n", 12345},  // the older key unread
      {"[VestrelNFe]\r\nHashSenha=ZZ41076643\r\n", -1},  // not hexadecimal: no lock
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    c.LerTrava(IniDeTexto(caso.ini));
    EXPECT_EQ(c.fsHashSenha, caso.hash) << caso.ini;
    EXPECT_EQ(c.cbSenha, caso.hash > 0) << caso.ini;
    EXPECT_EQ(c.edSenha, caso.hash > 0 ? "DOMCWEFZ" : "") << caso.ini;
  }
}

TEST(TControlesConfiguracao, LockIsSavedAsItsScrambledHash) {
  // The hash of an older plain password is saved in the new form; the older key stays.
  TMemIniFile ini = IniDeTexto("[VestrelNFe]\r\nSenha=abc\r\n");
  TControlesConfiguracao c;
  c.LerTrava(ini);
  c.AtualizarHashSenha();  // the placeholder changes nothing
  c.Gravar(ini);
  EXPECT_EQ(c.fsHashSenha, 38712);
  EXPECT_EQ(ini.ReadString("VestrelNFe", "Senha", ""), "abc");
  TControlesConfiguracao lido;
  lido.LerTrava(ini);
  EXPECT_EQ(lido.fsHashSenha, 38712);

  // A new password typed into the ticked lock.
  c.edSenha = "nova";
  c.AtualizarHashSenha();
  c.Gravar(ini);
  EXPECT_EQ(ini.ReadString("VestrelNFe", "HashSenha", ""), "41076641135F6A42");  // "00032203"
  // Unticked, a typed password is not taken.
  TControlesConfiguracao sem;
  sem.edSenha = "outra";
  sem.AtualizarHashSenha();
  EXPECT_EQ(sem.fsHashSenha, -1);
}

TEST(TControlesConfiguracao, PasswordHashIsTakenOverAnsiBytes) {
  EXPECT_EQ(HashDaSenha("ção"), orvo::foundation::CalcularCrc16("\xE7\xE3o"));
  EXPECT_EQ(HashDaSenha("ção"), 11193);
}

// The proxy password never stands in the file as typed, and only the same key reads it.
TEST(TControlesConfiguracao, ProxyPasswordIsScrambledInTheFile) {
  TControlesConfiguracao c;
  c.edtProxySenha = "proxy";
  TMemIniFile ini;
  c.Gravar(ini);
  EXPECT_EQ(ini.ReadString("Proxy", "Pass", ""), "0145390A58");
  EXPECT_EQ(TextoDe(ini).find("proxy"), std::string::npos);

  TControlesConfiguracao mesma_chave, outra_chave;
  outra_chave.ChaveEmbaralhamento = "outraCh";
  mesma_chave.LerWebService(ini);
  outra_chave.LerWebService(ini);
  EXPECT_EQ(mesma_chave.edtProxySenha, "proxy");
  EXPECT_NE(outra_chave.edtProxySenha, "proxy");
}

// The NFC-e security code never stands in the file as typed, and only the same key reads
// it; a code an older file holds in clear (even one that looks hexadecimal) is still read,
// and the next save scrambles it.
TEST(TControlesConfiguracao, NfceSecurityCodeIsScrambledInTheFile) {
  struct Caso {
    const char* token;
    const char* antigo;  // the line of an older file
  } casos[] = {{"A1B2C3D4E5F6", "Token=A1B2C3D4E5F6"}, {"ABC123def-ç", "Token=ABC123def-ç"}, {"", "Token="}};
  for (const auto& caso : casos) {
    TControlesConfiguracao antigo;
    antigo.LerWebService(IniDeTexto(std::string("[NFCe]\r\n") + caso.antigo + "\r\n"));
    EXPECT_EQ(antigo.edtToken, caso.token) << caso.antigo;

    TMemIniFile ini;
    antigo.Gravar(ini);
    const std::string gravado = ini.ReadString("NFCe", "Token", "");
    if (*caso.token) {
      EXPECT_EQ(gravado.rfind("crypt:", 0), 0u) << gravado;
      EXPECT_EQ(TextoDe(ini).find(caso.token), std::string::npos) << caso.token;
    } else {
      EXPECT_EQ(gravado, "");
    }
    TControlesConfiguracao mesma_chave, outra_chave;
    outra_chave.ChaveEmbaralhamento = "outraCh";
    mesma_chave.LerWebService(IniDeTexto(TextoDe(ini)));
    outra_chave.LerWebService(IniDeTexto(TextoDe(ini)));
    EXPECT_EQ(mesma_chave.edtToken, caso.token);
    if (*caso.token) {
      EXPECT_NE(outra_chave.edtToken, caso.token);
    }
  }
}

}  // namespace
}  // namespace orvo::monitor
