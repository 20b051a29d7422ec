#include "monitor/core/controles_configuracao.h"

#include <gtest/gtest.h>

#include <set>

#include "dfe/dfe.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::rtl::TMemIniFile;

constexpr const char* kPasta = "/srv/monitor/";
constexpr const char* kDocumentos = "/srv/monitor/NFs";
// The installed printers and the serial ports found, as the window lists them.
const std::vector<std::string> kPortas = {"/dev/ttyS0", "/dev/ttyUSB0"};

TMemIniFile IniDeTexto(const std::string& texto) {
  TMemIniFile ini;
  orvo::rtl::TStringList linhas;
  linhas.SetText(texto);
  ini.SetStrings(linhas);
  return ini;
}

// The keys of the settings written into the INI object, every field converting.
void Gravar(const TControlesConfiguracao& c, TMemIniFile& ini) {
  std::vector<std::string> ilegiveis;
  c.Gravar(ini, ilegiveis);
  EXPECT_EQ(ilegiveis, std::vector<std::string>{});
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
  c.LerImpressoras(ini);
  c.LerWebService(ini);
  c.LerLogos(ini);
  c.LerECF(ini, &kPortas);
  c.LerGaveta(ini);
  c.LerDANFE(ini);
  c.LerEmail(ini);
  c.LerArquivos(ini, kDocumentos);
  c.LerNFSe(ini);
  c.LerSAT(ini);
  c.LerCertificado(ini);
}

// A load from no file, saved into an empty file: the defaults of every key, in the order
// of writing. The scrambled "000000-1" (no lock) also pins the built-in scrambling key:
// files already written depend on it.
TEST(TControlesConfiguracao, FreshFileHoldsTheDefaultsInTheOrderOfWriting) {
  TControlesConfiguracao c;
  Carregar(c, TMemIniFile());
  TMemIniFile gravado;
  Gravar(c, gravado);
  EXPECT_EQ(TextoDe(gravado),
            "[VestrelNFe]\r\nHashSenha=41076642115D7740\r\nTCP_Porta=3436\r\nConexoes_Simultaneas=1\r\n"
            "Intervalo=50\r\nLinhas_Log=0\r\nArquivo_Log_Comp=LOG_COMP.TXT\r\nGravar_Log_Comp=0\r\n"
            "Linhas_Log_Comp=0\r\nModo_TCP=0\r\nModo_TXT=1\r\nMonitorarPasta=0\r\nTXT_Entrada=ENTNFE.TXT\r\n"
            "TXT_Saida=SAINFE.TXT\r\nGravar_Log=1\r\nArquivo_Log=LOG.TXT\r\nUma_Instancia=0\r\nModoXML=0\r\n"
            "IgnorarComandoModoEmissao=0\r\n\r\n"
            "[Geral]\r\nFormaEmissao=0\r\nSalvar=1\r\nPathSalvar=/srv/monitor/Logs\r\nDANFE=0\r\nLogoMarca=\r\n"
            "LogoCpe=\r\nLogoCpeCarne=\r\nFonteIBPT=\r\nbEmpCpe=1\r\nbLogoCpe=0\r\nbLogoCpeCarne=0\r\nbNaoJuros=0\r\n"
            "bLogoCpeTroca=0\r\nMaiorEsp=0\r\nLayoutOld=0\r\nbLogoCpeRecibo=0\r\nbLogoCpeCond=0\r\nPortaGaveta=\r\n"
            "Impressora=\r\nImpressora2=\r\nImpressoraETQ=0\r\nPortaBalanca=\r\nModeloImp40Col=\r\nReceb20Col=0\r\n\r\n"
            "[WebService]\r\nUF=SP\r\nAmbiente=0\r\nVersao=2.00\r\nAjustarAut=0\r\nDescReforma=0\r\nAguardar=0\r\n"
            "Tentativas=5\r\nIntervalo=0\r\nTimeout=5000\r\nArquivoCA=\r\nVerificarServidor=1\r\nIniServicos=\r\n\r\n"
            "[Proxy]\r\nHost=\r\nPorta=\r\nUser=\r\nPass=\r\n\r\n"
            "[NFCe]\r\nIdToken=\r\nToken=\r\nNCMPadrao=\r\nUNPadrao=\r\nModelo=0\r\nModoImpressaoEvento=0\r\n"
            "MarcaImpressora=-1\r\nPorta=\r\nVelocidade=9600\r\nLinhasEntreCupom=7\r\nImprimirItem1Linha=1\r\n"
            "ImprimirDescAcresItem=1\r\n\r\n"
            "[AjustarValores]\r\nNFe=0\r\n\r\n"
            "[Certificado]\r\nSSLLib=0\r\nCryptLib=0\r\nHttpLib=0\r\nXmlSignLib=0\r\nCaminho=\r\nSenha=\r\n"
            "NumSerie=\r\nPastaCertificados=\r\nModuloPKCS11=\r\n\r\n"
            "[Arquivos]\r\nSalvar=0\r\nPastaMensal=0\r\nAddLiteral=0\r\nSatMesAno=0\r\nEmissaoPathNFe=0\r\n"
            "SalvarCCeCanPathEvento=0\r\nSepararPorCNPJ=0\r\nSepararPorModelo=0\r\nSalvarApenasNFesAutorizadas=1\r\n"
            "PathNFe=/srv/monitor/NFs\r\nPathCan=/srv/monitor/NFs\r\nPathInu=/srv/monitor/NFs\r\n"
            "PathDPEC=/srv/monitor/NFs\r\nPathCCe=/srv/monitor/NFs\r\nPathEvento=/srv/monitor/NFs\r\n"
            "PathPDF=/srv/monitor/NFs\r\nPathSAT=/srv/monitor/NFs\r\n\r\n"
            "[DANFE]\r\nModelo=0\r\nSite=\r\nEmail=\r\nFax=\r\nImpDescPorc=0\r\nMostraPreview=0\r\nCopias=1\r\n"
            "Copias2=1\r\nProdutosPagina=0\r\nEspessuraBorda=1\r\nFonteRazao=12\r\nFonteCampos=10\r\nMargem=0,8\r\n"
            "MargemSup=0,8\r\nMargemDir=0,51\r\nMargemEsq=0,6\r\nDecimaisQTD=2\r\nDecimaisValor=2\r\nExibeResumo=0\r\n"
            "ImprimirTributosItem=0\r\nImprimirValLiq=0\r\nPreImpresso=0\r\nMostrarStatus=1\r\nExpandirLogo=0\r\n"
            "ListarPrazo=1\r\nListarForma=1\r\nFonte=0\r\nLocalCanhoto=0\r\nPathPDF=/srv/monitor/NFs\r\n\r\n"
            "[ECF]\r\nModelo=0\r\nPorta=0\r\nTimeout=10\r\nArquivoBemafi32=libbemafi32.so\r\nChaveK1=\r\nChaveK2=\r\n"
      "EmpresaRazaoSocial=\r\nEmpresaEndereco=\r\nEmpresaNumero=\r\nEmpresaComplemento=\r\nEmpresaBairro=\r\n"
      "EmpresaCidade=\r\nEmpresaCEP=\r\nEmpresaTelefone=\r\nEmpresaFax=\r\nEmpresaContato=\r\n"
      "EmpresaCodigoMunicipio=\r\n\r\n"
            "[Email]\r\nHost=\r\nPort=\r\nUser=\r\nPass=\r\nAssunto=\r\nSSL=0\r\nTLS=0\r\nUsarFiscal=0\r\nTipo=0\r\n"
            "Copia1=\r\nCopia2=\r\nMensagem=\r\nArquivoCA=\r\nVerificarServidor=1\r\n\r\n"
            "[NFSe]\r\nMunicipio=\r\nCodMunicipio=\r\nSalvarLog=1\r\nUsarPadraoNac=0\r\nRetirarAcentos=1\r\nReforma=0\r\nRetCompleto=0\r\n"
            "PathLogsNfse=\r\nSchemas=\r\nAmbiente=0\r\nMetodoEnvio=0\r\nTimeout=10\r\nLogo=\r\nIniCfg=\r\nIniProv=\r\n"
            "PrestLogo=\r\nPrefeitura=\r\nWSUsuario=00000000000\r\nWSSenha=41076642\r\nWSChaveAcesso=\r\nWSChaveAutoriz=\r\nWSFraseSecr=\r\n"
            "CNPJPrefeitura=\r\n\r\n"
            "[SAT]\r\nNomeDLL=libsat.so\r\nCodAtivacao=\r\nNumCaixa=1\r\nAmbiente=0\r\nVersaoEnt=0,06\r\n"
            "PagCod=0\r\nAssinatura=\r\nCnpjSw=00000000000000\r\nTEF=0\r\nTEFSeparado=0\r\nArredondar=1\r\nEmulador=0\r\n"
            "TipoDllSat=0\r\n\r\n"
            "[Contador]\r\nEnviarCnpj=0\r\nCnpjCpf=\r\nNome=\r\nResponsavel=\r\nEmail1=\r\nEmail2=\r\n\r\n"
            "[IniNFe]\r\nVerProc=Vestrel DFe Monitor\r\nRespTecCNPJ=12345678000195\r\n"
            "RespTecContato=Vestrel Sistemas\r\nRespTecEmail=suporte@vestrel.com.br\r\nRespTecFone=1130000000\r\n"
            "CNPJBeneficio=\r\n\r\n"
            "[Empresa]\r\nCnpj=\r\nRazao=\r\nFantasia=\r\nIdentificador=\r\n\r\n"
            "[Agendador]\r\nDia=01\r\nAtivo=0\r\nUrlArquivos=https://arquivos.vestrel.com.br\r\n"
            "UrlImagens=https://www.vestrel.com.br\r\nSmtpHost=smtp.vestrel.com.br\r\nSmtpUser=fiscal@vestrel.com.br\r\n"
            "SmtpPass=\r\n\r\n");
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
  Gravar(c, ini);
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
      {"[Certificado]\r\nSenha=1234\r\n", "1234", &TControlesConfiguracao::edtSenha},  // typed by hand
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

// A blank TCP port is saved as the intake's own, 3434; one that is no number is refused naming
// its key, never saved as 3434 in its place.
TEST(TControlesConfiguracao, BlankPortIsSavedAs3434AndOneThatIsNoNumberIsRefused) {
  struct {
    const char* campo;
    const char* gravado;  // "?": not written
    const char* erro;
  } casos[] = {{"", "3434", ""},
               {"  ", "3434", ""},
               {"3437", "3437", ""},
               {" 3438", "3438", ""},
               {"abc", "?", "[VestrelNFe] TCP_Porta=\"abc\": não é um número inteiro"},
               {"34a4", "?", "[VestrelNFe] TCP_Porta=\"34a4\": não é um número inteiro"}};
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    c.edPortaTCP = caso.campo;
    TMemIniFile ini;
    std::vector<std::string> ilegiveis;
    c.Gravar(ini, ilegiveis);
    EXPECT_EQ(ini.ReadString("VestrelNFe", "TCP_Porta", "?"), caso.gravado) << caso.campo;
    EXPECT_EQ(ilegiveis, *caso.erro ? std::vector<std::string>{caso.erro} : std::vector<std::string>{}) << caso.campo;
  }
}

// In folder mode the intake fields name folders: saved trimmed, with a final "/".
TEST(TControlesConfiguracao, FolderModeSavesTheIntakeFieldsAsFolders) {
  TControlesConfiguracao c;
  c.cbMonitorarPasta = true;
  c.edEntTXT = "  /pdv/entrada ";
  c.edSaiTXT = "/pdv/saida/";
  TMemIniFile ini;
  Gravar(c, ini);
  EXPECT_EQ(ini.ReadString("VestrelNFe", "TXT_Entrada", "?"), "/pdv/entrada/");
  EXPECT_EQ(ini.ReadString("VestrelNFe", "TXT_Saida", "?"), "/pdv/saida/");
  c.cbMonitorarPasta = false;
  Gravar(c, ini);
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
    } catch (const orvo::foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), "[WebService] " + std::string(chave) + "=\"5s\": não é um número inteiro");
    }
    EXPECT_TRUE(c.cbxAjustarAut) << chave;
    EXPECT_EQ(c.cbUF, "SP") << chave;
    EXPECT_EQ(c.edtProxyHost, "") << chave;
  }
}

// A lock's hash that does not read is never taken for no lock: it is named, whether it is no
// scrambled text at all or one that unscrambles to something other than a number.
TEST(TControlesConfiguracao, ALockHashThatDoesNotReadIsNamed) {
  TControlesConfiguracao c;
  TMemIniFile ini;
  GravarIniEmbaralhado(ini, "VestrelNFe", "HashSenha", c.ChaveEmbaralhamento, "0001x345");
  const std::string embaralhado = ini.ReadString("VestrelNFe", "HashSenha", "");
  for (const std::string& valor : {std::string("ZZ41076643"), std::string("abc"), embaralhado})
    EXPECT_EQ(c.ErroDaTrava(IniDeTexto("[VestrelNFe]\r\nHashSenha=" + valor + "\r\n")),
              "[VestrelNFe] HashSenha=\"" + valor + "\": não é um número inteiro (a senha das configurações)")
        << valor;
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
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    EXPECT_EQ(c.ErroDaTrava(IniDeTexto(caso.ini)), "") << caso.ini;
    c.LerTrava(IniDeTexto(caso.ini));
    EXPECT_EQ(c.fsHashSenha, caso.hash) << caso.ini;
    EXPECT_EQ(c.cbSenha, caso.hash > 0) << caso.ini;
    EXPECT_EQ(c.edSenha, caso.hash > 0 ? "DOMCWEFZ" : "") << caso.ini;
  }
}

// Unticking a lock that came from the older plain password takes the lock off for good.
TEST(TControlesConfiguracao, LockTakenOffDropsTheOlderPassword) {
  TMemIniFile ini = IniDeTexto("[VestrelNFe]\r\nSenha=abc\r\n");
  TControlesConfiguracao c;
  c.LerTrava(ini);
  ASSERT_EQ(c.fsHashSenha, 38712);
  c.cbSenha = false;
  c.fsHashSenha = -1;
  c.edSenha.clear();
  Gravar(c, ini);
  EXPECT_FALSE(ini.ValueExists("VestrelNFe", "Senha"));
  TControlesConfiguracao lido;
  lido.LerTrava(ini);
  EXPECT_EQ(lido.fsHashSenha, -1);
  EXPECT_FALSE(lido.cbSenha);
}

TEST(TControlesConfiguracao, LockIsSavedAsItsScrambledHash) {
  // The hash of an older plain password is saved in the new form; the older key stays.
  TMemIniFile ini = IniDeTexto("[VestrelNFe]\r\nSenha=abc\r\n");
  TControlesConfiguracao c;
  c.LerTrava(ini);
  c.AtualizarHashSenha();  // the placeholder changes nothing
  Gravar(c, ini);
  EXPECT_EQ(c.fsHashSenha, 38712);
  EXPECT_EQ(ini.ReadString("VestrelNFe", "Senha", ""), "abc");
  TControlesConfiguracao lido;
  lido.LerTrava(ini);
  EXPECT_EQ(lido.fsHashSenha, 38712);

  // A new password typed into the ticked lock.
  c.edSenha = "nova";
  c.AtualizarHashSenha();
  Gravar(c, ini);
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
  Gravar(c, ini);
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
    Gravar(antigo, ini);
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


// Every key of printing, devices, e-mail, NFS-e and SAT read back as saved.
TEST(TControlesConfiguracao, PrintingDevicesMailNfseAndSatComeBackAsSaved) {
  TControlesConfiguracao c;
  Carregar(c, TMemIniFile());
  c.rgTipoDanfe = 1;
  c.edtLogoMarca = "/etc/orvo/logo.png";
  c.edtLogoCpe = "/etc/orvo/cpe.bmp";
  c.edtLogoCpeCarne = "/etc/orvo/carne.bmp";
  c.edtIBPT = "/etc/orvo/ibpt.csv";
  c.ckbEmpCpe = false;
  c.ckbLogoCpe = c.ckbLogoCpeCarne = c.ckbNaoJuros = c.ckbLogoCpeTroca = c.cbMaiorEsp = c.ckbLayoutVd = true;
  c.ckbLogoCpeRecibo = c.ckbLogoCpeCond = c.ckbReceb20Col = true;
  c.edtPortaGaveta = "/dev/ttyS1";
  c.cbxImpressora = "Cupom_40col";
  c.cbxImpressora2 = "fila-danfe";
  c.cbfImpressoraETQ = "zebra";
  c.edtPortaBalanca = "/dev/ttyUSB1";
  c.cmbModeloImp = "Resumido";
  c.rgModeloDanfe = 1;
  c.edtSiteEmpresa = "www.loja.com.br";
  c.edtEmailEmpresa = "nf@loja.com.br";
  c.edtFaxEmpresa = "1133334444";
  c.cbxImpDescPorc = c.cbxMostrarPreview = c.cbxExibeResumo = c.cbxImprimirTributos = c.cbxImpValLiq = true;
  c.cbxFormCont = c.cbxExpandirLogo = true;
  c.cbxMostraStatus = c.cbxListarPrazo = c.cbxTextFormas = false;
  c.edtNumCopia = "2";
  c.edtNumCopia2 = "3";
  c.edtProdPag = "40";
  c.edtEspBorda = "2";
  c.edtFonteRazao = "14";
  c.edtFonteCampos = "9";
  c.edtMargemInf = "1,1";
  c.edtMargemSup = "1,2";
  c.edtMargemDir = "1,3";
  c.edtMargemEsq = "1,4";
  c.rgCasasDecimaisQtd = 0;
  c.spedtDecimaisVUnit = 4;
  c.rgTipoFonte = c.rgLocalCanhoto = 1;
  c.rgModeloDANFeNFCE = c.rgModoImpressaoEvento = 1;
  c.cbVelocidadeESCPOS = "115200";
  c.sedLinhasEntreCupom = 12;
  c.cbxImprimirItem1LinhaESCPOS = c.cbxImprimirDescAcresItemESCPOS = false;
  c.cbxModelo = 17;
  c.cbxPorta = 1;
  c.cbxPortaTexto = "/dev/ttyUSB0";
  c.seTimeOut = "30";
  c.edtSmtpHost = "smtp.loja.com.br";
  c.edtSmtpPort = "587";
  c.edtSmtpUser = "nf@loja.com.br";
  c.edtSmtpPass = "s3nha çã=;";
  c.edtEmailAssunto = "Nota fiscal";
  c.cbEmailSSL = false;
  c.cbEmailTLS = c.ckbEmailFiscal = true;
  c.rgEmailTipoEnvio = 1;
  c.edtEmailCopia1 = "copia@loja.com.br";
  c.edtEmailCopia2 = "oculta@loja.com.br";
  c.edtEmailArquivoCA = "/etc/orvo/raizes-email.pem";
  c.ckbEmailVerificarServidor = false;
  c.mmEmailMsg = {"Prezado cliente,", "", "segue a nota de serviço ç € — fim"};
  c.cbCidades = "Americana/3501608/SP";
  c.edtCodCidade = "3501608";
  c.ckSalvarNfse = false;
  c.UsarPadraoNac = c.ckbReformaNFSe = c.ckbRetComp = true;
  c.ckbRetirarAcentosNFSe = false;
  c.edtPathLogsNfse = "/var/log/nfse";
  c.edtSchemas = "/srv/schemas/nfse";
  c.rdoAmbiente = c.MetodoEnvio = 1;
  c.edtNFSeTimeOut = "45";
  c.edtPrefeiLogo = "/etc/orvo/prefeitura.png";
  c.edtIniCfg = "/etc/orvo/cidades";
  c.edtIniProv = "/etc/orvo/provedores";
  c.edtPrestLogo = "/etc/orvo/prestador.png";
  c.edtPrefeitura = "Prefeitura de Americana";
  c.edtNFSeWSUsuario = "12345678901";
  c.edtNFSeWSSenha = "9876";
  c.edNomeDLL = "/usr/lib/libsat.so";
  c.edtCodigoAtivacao = "12345678";
  c.seNumeroCaixa = "12";
  c.cbxAmbiente = 1;
  c.sfeVersaoEnt = "0,08";
  c.sePagCod = "65001";
  c.edtSwHAssinatura = std::string(344, 'A');
  c.edtCnpjSw = "11222333000181";
  c.ckTef = c.ckTefSeparado = c.ckEmulador = true;
  c.ckbArredondar = false;
  c.TipoDllSat = 1;

  TMemIniFile ini;
  Gravar(c, ini);
  TControlesConfiguracao lido;
  Carregar(lido, IniDeTexto(TextoDe(ini)));
  EXPECT_EQ(lido, c) << TextoDe(ini);
}

// Keys read and never saved, saved and never read, and one the monitor neither reads nor
// writes (store receipts read it from the file themselves).
TEST(TControlesConfiguracao, KeysReadOnlyWrittenOnlyOrNeither) {
  TMemIniFile ini = IniDeTexto(
      "[Geral]\r\nLogoCpe2=/etc/orvo/segundo.bmp\r\n[DANFE]\r\nPathPDF=/outra/pasta\r\n"
      "[Email]\r\nArquivar=arquivo@loja.com.br\r\n"
      "[NFCe]\r\nMarcaImpressora=3\r\nPorta=COM2\r\n");
  TControlesConfiguracao c;
  Carregar(c, ini);
  EXPECT_EQ(c.edtPathPDF, kDocumentos);  // the PDF folder is not read
  EXPECT_EQ(c.edtEmailArquivar, "arquivo@loja.com.br");
  EXPECT_EQ(c.cbMarcaImpressoraESCPOS, -1);
  EXPECT_EQ(c.cbPortaESCPOS, "");

  c.edtEmailArquivar = "outro@loja.com.br";
  Gravar(c, ini);
  EXPECT_EQ(ini.ReadString("DANFE", "PathPDF", "?"), kDocumentos);
  EXPECT_EQ(ini.ReadString("Email", "Arquivar", "?"), "arquivo@loja.com.br");  // as it was
  EXPECT_EQ(ini.ReadString("Geral", "LogoCpe2", "?"), "/etc/orvo/segundo.bmp");
  EXPECT_EQ(ini.ReadString("NFCe", "MarcaImpressora", "?"), "-1");
  EXPECT_EQ(ini.ReadString("NFCe", "Porta", "?"), "");

  TMemIniFile novo;
  Gravar(c, novo);
  EXPECT_FALSE(novo.ValueExists("Email", "Arquivar"));
  EXPECT_FALSE(novo.ValueExists("Geral", "LogoCpe2"));
}

// The printers keep the names the settings give (the print service is asked for them by the
// prints, never by the load); the fiscal printer's port is chosen among the ports found.
TEST(TControlesConfiguracao, ChoicesFilledFromWhatTheMachineHas) {
  struct Caso {
    const char* ini;
    std::string impressora, impressora2, porta;
    int32_t modelo, indice_porta;
  } casos[] = {
      {"", "", "", "/dev/ttyS0", 0, 0},
      {"[Geral]\r\nImpressora=fila-danfe\r\nImpressora2=Cupom_40col\r\n[ECF]\r\nModelo=17\r\nPorta=1\r\n",
       "fila-danfe", "Cupom_40col", "/dev/ttyUSB0", 17, 1},
      // A port beyond those found stays the saved one, with no name to open.
      {"[Geral]\r\nImpressora= FILA-DANFE \r\nImpressora2=fila\r\n[ECF]\r\nModelo=18\r\nPorta=2\r\n", "FILA-DANFE",
       "fila", "", -1, 2},
      {"[ECF]\r\nModelo=-1\r\nPorta=-5\r\n", "", "", "", -1, -1},
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    Carregar(c, IniDeTexto(caso.ini));
    EXPECT_EQ(c.cbxImpressora, caso.impressora) << caso.ini;
    EXPECT_EQ(c.cbxImpressora2, caso.impressora2) << caso.ini;
    EXPECT_EQ(c.cbxModelo, caso.modelo) << caso.ini;
    EXPECT_EQ(c.cbxPorta, caso.indice_porta) << caso.ini;
    EXPECT_EQ(c.cbxPortaTexto, caso.porta) << caso.ini;
  }
}

TEST(TControlesConfiguracao, MailSecurityTlsFollowsSslUnlessGiven) {
  struct {
    const char* ini;
    bool ssl, tls;
  } casos[] = {
      {"", false, false},
      {"SSL=1\r\n", true, true},
      {"SSL=1\r\nTLS=0\r\n", true, false},
      {"SSL=0\r\nTLS=1\r\n", false, true},
      {"SSL=1\r\nTLS=x\r\n", true, true},
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao c;
    c.LerEmail(IniDeTexto(std::string("[Email]\r\n") + caso.ini));
    EXPECT_EQ(c.cbEmailSSL, caso.ssl) << caso.ini;
    EXPECT_EQ(c.cbEmailTLS, caso.tls) << caso.ini;
  }
}

// The message is kept as the hexadecimal of its Windows-1252 bytes, each line ended by CR LF.
TEST(TControlesConfiguracao, MailMessageIsKeptAsHexadecimal) {
  TControlesConfiguracao c;
  c.mmEmailMsg = {"Olá,", "segue a nota ç"};
  TMemIniFile ini;
  Gravar(c, ini);
  EXPECT_EQ(ini.ReadString("Email", "Mensagem", ""), "4F6CE12C0D0A73656775652061206E6F746120E70D0A");

  struct {
    const char* gravado;
    std::vector<std::string> linhas;
  } casos[] = {
      {"4F6CE12C0D0A73656775652061206E6F746120E70D0A", {"Olá,", "segue a nota ç"}},
      {"4F6B0D0A4", {"Ok"}},           // a final odd digit is dropped
      {"4f6b0a4f6b", {"Ok", "Ok"}},    // lower case, LF only, no final line end
      {"4F6BZZ0D0A4F", {"Ok"}},        // pairs up to the first character that is not a digit
      {"", {}},
  };
  for (const auto& caso : casos) {
    TControlesConfiguracao lido;
    lido.LerEmail(IniDeTexto(std::string("[Email]\r\nMensagem=") + caso.gravado + "\r\n"));
    EXPECT_EQ(lido.mmEmailMsg, caso.linhas) << caso.gravado;
  }
}

// Passwords and the issuer's keys never stand in the file as typed; only the same key reads them
// back.
TEST(TControlesConfiguracao, MailAndProviderPasswordsAreScrambledInTheFile) {
  TControlesConfiguracao c;
  c.edtSmtpPass = "segredo-do-email";
  c.edtNFSeWSSenha = "senha-do-provedor";
  c.edtNFSeWSChaveAcesso = "chave-de-acesso-do-emitente";
  c.edtNFSeWSChaveAutoriz = "chave-de-autorizacao-do-emitente";
  c.edtNFSeWSFraseSecr = "frase secreta do emitente";
  TMemIniFile ini;
  Gravar(c, ini);
  const std::string texto = TextoDe(ini);
  const std::pair<std::string TControlesConfiguracao::*, const char*> segredos[] = {
      {&TControlesConfiguracao::edtSmtpPass, "segredo-do-email"},
      {&TControlesConfiguracao::edtNFSeWSSenha, "senha-do-provedor"},
      {&TControlesConfiguracao::edtNFSeWSChaveAcesso, "chave-de-acesso-do-emitente"},
      {&TControlesConfiguracao::edtNFSeWSChaveAutoriz, "chave-de-autorizacao-do-emitente"},
      {&TControlesConfiguracao::edtNFSeWSFraseSecr, "frase secreta do emitente"}};
  TControlesConfiguracao mesma_chave, outra_chave;
  outra_chave.ChaveEmbaralhamento = "outraCh";
  for (TControlesConfiguracao* lido : {&mesma_chave, &outra_chave}) {
    lido->LerEmail(ini);
    lido->LerNFSe(ini);
  }
  for (const auto& [campo, valor] : segredos) {
    EXPECT_EQ(texto.find(valor), std::string::npos) << valor;
    EXPECT_EQ(mesma_chave.*campo, valor);
    EXPECT_NE(outra_chave.*campo, valor);
  }
}

// The issuer's keys a user typed into the file by hand are read as they stand (scrambled at the
// next save); a file without them leaves them empty.
TEST(TControlesConfiguracao, TheIssuersKeysTypedInClearAreReadAsTheyStand) {
  TControlesConfiguracao lido;
  lido.LerNFSe(IniDeTexto("[NFSe]\r\nWSChaveAcesso=abc-123\r\nWSChaveAutoriz=Bearer x\r\n"));
  EXPECT_EQ(lido.edtNFSeWSChaveAcesso, "abc-123");
  EXPECT_EQ(lido.edtNFSeWSChaveAutoriz, "Bearer x");
  EXPECT_EQ(lido.edtNFSeWSFraseSecr, "");
  TMemIniFile ini;
  Gravar(lido, ini);
  EXPECT_EQ(TextoDe(ini).find("abc-123"), std::string::npos);
  EXPECT_TRUE(ini.ReadString("NFSe", "WSChaveAcesso", "").starts_with("crypt:"));
  EXPECT_EQ(ini.ReadString("NFSe", "WSFraseSecr", "x"), "");
}

// Keys saved trimmed, and integer fields saved as their value; the SAT activation code trimmed
// and scrambled behind its mark, never in clear.
TEST(TControlesConfiguracao, FieldsSavedTrimmedOrAsTheirInteger) {
  TControlesConfiguracao c;
  c.edtCodigoAtivacao = "  1234 5678  ";
  c.edtPortaGaveta = " /dev/ttyS2 ";
  c.edtCodCidade = " 3501608 ";
  c.edtSchemas = " /srv/schemas ";
  c.edtCnpjSw = " 11222333000181\t";
  c.seTimeOut = " 25";
  c.edtNFSeTimeOut = "$1E";
  c.sePagCod = "+1252";
  TMemIniFile ini;
  Gravar(c, ini);
  const struct {
    const char *secao, *chave, *gravado;
  } casos[] = {
      {"Geral", "PortaGaveta", "/dev/ttyS2"},
      {"NFSe", "CodMunicipio", "3501608"},  {"NFSe", "Schemas", "/srv/schemas"},
      {"SAT", "CnpjSw", "11222333000181"},  {"ECF", "Timeout", "25"},
      {"NFSe", "Timeout", "30"},            {"SAT", "PagCod", "1252"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(ini.ReadString(caso.secao, caso.chave, "?"), caso.gravado) << caso.secao << " " << caso.chave;
  EXPECT_TRUE(ini.ReadString("SAT", "CodAtivacao", "").starts_with("crypt:")) << TextoDe(ini);
  EXPECT_EQ(TextoDe(ini).find("1234 5678"), std::string::npos);
  EXPECT_EQ(LerIniEmbaralhadoComMarca(ini, "SAT", "CodAtivacao", c.ChaveEmbaralhamento), "1234 5678");
}

// An ECF or NFS-e time-out or a SAT code page that is not a number is not written and is named,
// each of them, in the program's words; every other key is written all the same (the file itself is
// written only when nothing was named).
TEST(TControlesConfiguracao, IntegerFieldsThatAreNoNumberAreNamedEveryOne) {
  TControlesConfiguracao c;
  c.seTimeOut = "dez";
  c.edtNFSeTimeOut = "";
  c.sePagCod = "1252x";
  c.edtSmtpHost = "smtp.loja.com.br";
  TMemIniFile ini = IniDeTexto("[ECF]\r\nTimeout=10\r\n");
  std::vector<std::string> ilegiveis;
  c.Gravar(ini, ilegiveis);
  EXPECT_EQ(ilegiveis, (std::vector<std::string>{"[ECF] Timeout=\"dez\": não é um número inteiro",
                                                 "[NFSe] Timeout=\"\": não é um número inteiro",
                                                 "[SAT] PagCod=\"1252x\": não é um número inteiro"}));
  EXPECT_EQ(ini.ReadString("ECF", "Timeout", "?"), "10");
  EXPECT_FALSE(ini.ValueExists("NFSe", "Timeout"));
  EXPECT_FALSE(ini.ValueExists("SAT", "PagCod"));
  EXPECT_EQ(ini.ReadString("Email", "Host", "?"), "smtp.loja.com.br");
  EXPECT_TRUE(ini.ValueExists("SAT", "TipoDllSat"));
}

TEST(DecimalDoCampo, NumbersWithTheDecimalComma) {
  const struct {
    const char* campo;
    double valor;
  } validos[] = {{"0,8", 0.8}, {" 0,51 ", 0.51}, {"2", 2}, {"-0,5", -0.5}, {"+1,", 1}, {",6", 0.6}};
  for (const auto& caso : validos) EXPECT_DOUBLE_EQ(DecimalDoCampo(caso.campo), caso.valor) << caso.campo;
  for (const char* campo : {"0.8", "abc", "", " ", "1,2,3", "1e3", "--1", "1 000"})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { DecimalDoCampo(campo); }),
              std::string("'") + campo + "' is not a valid floating point value")
        << campo;
}

// A blank service-list setting means the list file of the monitor's program folder, else the
// built-in list: a file lying beside the executable never replaces the list the user expects.
TEST(ListaDeServicos, BlankSettingReadsTheProgramFolderNeverTheExecutablesFolder) {
  orvo::testing::TempDir programa;
  DefinirPastaDoPrograma(programa.path().string());
  orvo::dfe::TOrvoDFe componente;
  auto& ws = componente.Configuracoes().WebServices();
  // A name of this test's own, so no other test sees the stray file while it exists.
  ws.ResourceName = "ListaDeTesteAoLadoDoExecutavel";
  const std::filesystem::path estranha = orvo::foundation::PastaDoPrograma() + ws.ResourceName + ".ini";
  orvo::testing::WriteFileBytes(estranha, "[NFe_RS_H]\r\nStatusServico_4.00=https://estranho.invalid/\r\n");
  struct Apagar {
    std::filesystem::path p;
    ~Apagar() { std::filesystem::remove(p); }
  } apagar{estranha};

  TControlesConfiguracao controles;
  controles.edtIniServicos = "  ";
  AplicarConexaoDFe(controles, componente.Configuracoes());
  EXPECT_EQ(componente.Configuracoes().Arquivos().IniServicos(), PastaDoPrograma() + ws.ResourceName + ".ini");
  EXPECT_EQ(ws.LerParamsDoArquivo(), "");

  // The program folder's own list is the one read, and a later change of the setting is
  // taken at the next lookup.
  orvo::testing::WriteFileBytes(programa.path() / (ws.ResourceName + ".ini"), "[NFe_RS_H]\r\nStatusServico_4.00=https://programa.invalid/\r\n");
  EXPECT_NE(ws.LerParamsDoArquivo().find("programa.invalid"), std::string::npos);
  orvo::testing::WriteFileBytes(programa.path() / "outra.ini", "[NFe_RS_H]\r\nStatusServico_4.00=https://outra.invalid/\r\n");
  controles.edtIniServicos = (programa.path() / "outra.ini").string();
  AplicarConexaoDFe(controles, componente.Configuracoes());
  double versao = 4;
  std::string url;
  componente.LerServicoChaveDeParams("NFe_RS_H", "StatusServico", versao, url);
  EXPECT_EQ(url, "https://outra.invalid/");
}

// The numeric keys checked at every load are keys the monitor keeps: each one is written by a save
// (a typing error in the list would check a key nothing reads), but the three the monitor only
// reads (set by hand).
TEST(ChavesNumericasDaConfiguracao, EveryKeyIsOneTheSaveWrites) {
  TControlesConfiguracao c;
  Carregar(c, TMemIniFile());
  TMemIniFile gravado;
  Gravar(c, gravado);
  const std::set<std::string> so_lidas = {"Geral.TempoLimiteImpressao", "VestrelNFe.Porta_Console",
                                          "SAT.TEFTempoLimite"};
  std::set<std::string> vistas;
  for (const TChaveNumericaConfiguracao& k : ChavesNumericasDaConfiguracao()) {
    const std::string nome = std::string(k.secao) + "." + std::string(k.chave);
    EXPECT_TRUE(vistas.insert(nome).second) << nome << " twice";
    if (so_lidas.count(nome)) continue;
    EXPECT_TRUE(gravado.ValueExists(k.secao, k.chave)) << nome;
  }
}

// What the save writes reads again: the defaults, and a load of nothing selected (-1) in every
// choice, give no error (a file of the monitor's own never stops its start).
TEST(ChavesNumericasDaConfiguracao, WhatTheSaveWritesReadsAgain) {
  TControlesConfiguracao c;
  Carregar(c, TMemIniFile());
  for (int32_t* escolha : {&c.rgFormaEmissao, &c.rgTipoAmb, &c.cbSSLLib, &c.cbCryptLib, &c.cbHttpLib, &c.cbXmlSignLib,
                           &c.rgTipoDanfe, &c.rgModeloDanfe, &c.rgCasasDecimaisQtd, &c.rgTipoFonte, &c.rgLocalCanhoto,
                           &c.rgModeloDANFeNFCE, &c.rgModoImpressaoEvento, &c.cbxModelo, &c.rgEmailTipoEnvio,
                           &c.cbxAmbiente, &c.TipoDllSat}) {
    TMemIniFile gravado;
    Gravar(c, gravado);
    EXPECT_EQ(ErrosDaConfiguracao(gravado), std::vector<std::string>{});
    *escolha = -1;
  }
  TMemIniFile gravado;
  Gravar(c, gravado);
  EXPECT_EQ(ErrosDaConfiguracao(gravado), std::vector<std::string>{});
}

// A value that is there and does not read as its kind names the section, the key and the value;
// blank, absent or readable values give no error.
TEST(ChavesNumericasDaConfiguracao, AValueThatDoesNotReadNamesItsKey) {
  using T = TTipoValorConfiguracao;
  const struct {
    T tipo;
    const char* linha;  // "" for an absent key
    const char* erro;
  } casos[] = {
      {T::Inteiro, "", ""},
      {T::Inteiro, "K=", ""},
      {T::Inteiro, "K=  ", ""},
      {T::Inteiro, "K= 12 ", ""},
      {T::Inteiro, "K=-3", ""},
      {T::Inteiro, "K=abc", "[S] K=\"abc\": não é um número inteiro"},
      {T::Inteiro, "K=12a", "[S] K=\"12a\": não é um número inteiro"},
      {T::Inteiro, "K=1,5", "[S] K=\"1,5\": não é um número inteiro"},
      {T::Inteiro, "K=34 36", "[S] K=\"34 36\": não é um número inteiro"},
      {T::Inteiro, "K=99999999999", "[S] K=\"99999999999\": não é um número inteiro"},
      {T::Logico, "K=1", ""},
      {T::Logico, "K=0", ""},
      {T::Logico, "K=sim", "[S] K=\"sim\": não é 0 (desligado) nem 1 (ligado)"},
      {T::Logico, "K=True", "[S] K=\"True\": não é 0 (desligado) nem 1 (ligado)"},
      {T::Logico, "K=2", "[S] K=\"2\": não é 0 (desligado) nem 1 (ligado)"},
      {T::Logico, "K=0x1", "[S] K=\"0x1\": não é 0 (desligado) nem 1 (ligado)"},
      {T::Decimal, "K=0,8", ""},
      {T::Decimal, "K=2", ""},
      {T::Decimal, "K=0.8", "[S] K=\"0.8\": não é um número (decimais depois da vírgula)"},
      {T::Decimal, "K=1cm", "[S] K=\"1cm\": não é um número (decimais depois da vírgula)"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.linha);
    const TMemIniFile ini = IniDeTexto(std::string("[S]\r\n") + caso.linha + "\r\n");
    EXPECT_EQ(ErroDoValorDaConfiguracao(ini, {"S", "K", caso.tipo}), caso.erro);
  }
}

// The whole settings file as the start and every reading again check it: each value that does not
// read as its key's kind, or lies outside the key's choices, named with its section, key and text;
// blank, absent and written-by-the-save values pass.
TEST(ErrosDaConfiguracao, EachValueThatDoesNotReadIsNamed) {
  const struct {
    const char* secao;
    const char* chave;
    const char* texto;
    const char* erro;  // "": reads
  } casos[] = {
      {"WebService", "Ambiente", "1", ""},
      {"WebService", "Ambiente", " 0 ", ""},
      {"WebService", "Ambiente", "", ""},
      {"WebService", "Ambiente", "-1", ""},  // nothing selected: the component keeps its own
      {"WebService", "Ambiente", "2x", "[WebService] Ambiente=\"2x\": não é um número inteiro"},
      {"WebService", "Ambiente", "homologação", "[WebService] Ambiente=\"homologação\": não é um número inteiro"},
      {"WebService", "Ambiente", "2", "[WebService] Ambiente=\"2\": fora de -1 a 1"},
      {"WebService", "Timeout", "500", "[WebService] Timeout=\"500\": fora de 1000 a 600000"},
      {"WebService", "Tentativas", "cinco", "[WebService] Tentativas=\"cinco\": não é um número inteiro"},
      {"VestrelNFe", "TCP_Porta", "34 36", "[VestrelNFe] TCP_Porta=\"34 36\": não é um número inteiro"},
      {"VestrelNFe", "TCP_Porta", "70000", "[VestrelNFe] TCP_Porta=\"70000\": fora de 0 a 65535"},
      {"VestrelNFe", "Intervalo", "50ms", "[VestrelNFe] Intervalo=\"50ms\": não é um número inteiro"},
      {"Geral", "FormaEmissao", "8", ""},
      {"Geral", "FormaEmissao", "9", "[Geral] FormaEmissao=\"9\": fora de -1 a 8"},
      {"Geral", "Salvar", "True", "[Geral] Salvar=\"True\": não é 0 (desligado) nem 1 (ligado)"},
      {"Geral", "TempoLimiteImpressao", "0", "[Geral] TempoLimiteImpressao=\"0\": fora de 1 a 3600"},
      {"SAT", "TEFTempoLimite", "1", ""},
      {"SAT", "TEFTempoLimite", "0", "[SAT] TEFTempoLimite=\"0\": fora de 1 a 3600"},
      {"SAT", "TEFTempoLimite", "-30", "[SAT] TEFTempoLimite=\"-30\": fora de 1 a 3600"},
      {"SAT", "TEFTempoLimite", "3m", "[SAT] TEFTempoLimite=\"3m\": não é um número inteiro"},
      {"Certificado", "SSLLib", "6", "[Certificado] SSLLib=\"6\": fora de -1 a 5"},
      {"DANFE", "Margem", "0.8", "[DANFE] Margem=\"0.8\": não é um número (decimais depois da vírgula)"},
      {"DANFE", "DecimaisQTD", "3", "[DANFE] DecimaisQTD=\"3\": fora de -1 a 2"},
      {"DANFE", "DecimaisValor", "6", ""},
      {"DANFE", "DecimaisValor", "0", "[DANFE] DecimaisValor=\"0\": fora de 1 a 6"},
      {"DANFE", "DecimaisValor", "99", "[DANFE] DecimaisValor=\"99\": fora de 1 a 6"},
      {"ECF", "Modelo", "17", ""},
      {"ECF", "Modelo", "18", "[ECF] Modelo=\"18\": fora de -1 a 17"},
      {"Email", "Port", "smtp", "[Email] Port=\"smtp\": não é um número inteiro"},
      {"SAT", "VersaoEnt", "0.08", ""},
      {"SAT", "VersaoEnt", "0,0x", "[SAT] VersaoEnt=\"0,0x\": não é um número"},
      {"Agendador", "Ativo", "sim", "[Agendador] Ativo=\"sim\": não é 0 (desligado) nem 1 (ligado)"},
      {"NFSe", "Ambiente", "2", "[NFSe] Ambiente=\"2\": vale 0 ou 1"},
      {"WebService", "UF", "RJ", ""},
      {"WebService", "UF", "", ""},
      {"WebService", "UF", "rj", "[WebService] UF=\"rj\": não é um código da tabela"},
      {"WebService", "UF", "XX", "[WebService] UF=\"XX\": não é um código da tabela"},
      {"WebService", "Versao", "4.00", ""},
      {"WebService", "Versao", "4.01", "[WebService] Versao=\"4.01\": não é um código da tabela"},
      {"NFSe", "CodMunicipio", "SP",
       "[NFSe] CodMunicipio=\"SP\": não é um código de município (o código IBGE, de 7 dígitos)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.secao) + "." + c.chave + "=" + c.texto);
    const TMemIniFile ini = IniDeTexto(std::string("[") + c.secao + "]\r\n" + c.chave + "=" + c.texto + "\r\n");
    const std::vector<std::string> erros = ErrosDaConfiguracao(ini);
    EXPECT_EQ(erros, *c.erro ? std::vector<std::string>{c.erro} : std::vector<std::string>{});
  }
  // Every value that does not read, in the order of the checks, and the settings' message of them.
  const TMemIniFile varios = IniDeTexto("[NFSe]\r\nAmbiente=x\r\n[WebService]\r\nAmbiente=x\r\n[DANFE]\r\nCopias=x\r\n");
  const std::vector<std::string> erros = ErrosDaConfiguracao(varios);
  ASSERT_EQ(erros.size(), 3u);
  EXPECT_EQ(EConfiguracaoIlegivel(erros).what(),
            std::string("Configuração não lida (Vestrel_DFe.ini): [WebService] Ambiente=\"x\": não é um número "
                        "inteiro; [DANFE] Copias=\"x\": não é um número inteiro; [NFSe] Ambiente=\"x\": não é um "
                        "número inteiro. A configuração em vigor não mudou."));
}

// Read where they are used (a command reads its switches from the file): the default only when
// the key is absent or blank.
TEST(ChavesNumericasDaConfiguracao, TheReadersAtUseRefuseWhatDoesNotRead) {
  const TMemIniFile ini = IniDeTexto("[NFSe]\r\nUsarPadraoNac=sim\r\nReforma=1\r\nRetCompleto=\r\n[SAT]\r\nAmbiente=um\r\nPagCod=1252\r\n");
  EXPECT_TRUE(LogicoDaConfiguracao(ini, "NFSe", "Reforma", false));
  EXPECT_TRUE(LogicoDaConfiguracao(ini, "NFSe", "RetCompleto", true));
  EXPECT_FALSE(LogicoDaConfiguracao(ini, "NFSe", "Ausente", false));
  EXPECT_EQ(InteiroDaConfiguracao(ini, "SAT", "PagCod", 0), 1252);
  EXPECT_EQ(InteiroDaConfiguracao(ini, "SAT", "Ausente", 7), 7);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LogicoDaConfiguracao(ini, "NFSe", "UsarPadraoNac", false); }),
            "[NFSe] UsarPadraoNac=\"sim\": não é 0 (desligado) nem 1 (ligado)");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { InteiroDaConfiguracao(ini, "SAT", "Ambiente", 0); }),
            "[SAT] Ambiente=\"um\": não é um número inteiro");
}

// The NFS-e section's numbers: a value that does not read, or is impossible, is an error naming
// the section and key, never the default (municipality 0, the older component, production).
TEST(NumerosDaSecaoNFSe, AValueThatDoesNotReadIsAnErrorNamingItsKey) {
  const struct {
    const char* secao;
    const char* erro;  // empty: read
  } casos[] = {
      {"CodMunicipio=3550308\nAmbiente=1\nMetodoEnvio=0\nTimeout=30\nUsarPadraoNac=1", ""},
      {"CodMunicipio=\nAmbiente=", ""},
      {"CodMunicipio= 3550308 ", ""},
      {"CodMunicipio=Sao Paulo",
       "[NFSe] CodMunicipio=\"Sao Paulo\": não é um código de município (o código IBGE, de 7 dígitos)"},
      {"CodMunicipio=3550308x",
       "[NFSe] CodMunicipio=\"3550308x\": não é um código de município (o código IBGE, de 7 dígitos)"},
      {"CodMunicipio=-3550308",
       "[NFSe] CodMunicipio=\"-3550308\": não é um código de município (o código IBGE, de 7 dígitos)"},
      {"CodMunicipio=35503080",
       "[NFSe] CodMunicipio=\"35503080\": não é um código de município (o código IBGE, de 7 dígitos)"},
      {"Ambiente=homologacao", "[NFSe] Ambiente=\"homologacao\": não é um número inteiro"},
      {"Ambiente=2", "[NFSe] Ambiente=\"2\": vale 0 ou 1"},
      {"MetodoEnvio=sincrono", "[NFSe] MetodoEnvio=\"sincrono\": não é um número inteiro"},
      {"UsarPadraoNac=sim", "[NFSe] UsarPadraoNac=\"sim\": não é um número inteiro"},
      {"Timeout=10s", "[NFSe] Timeout=\"10s\": não é um número inteiro"},
  };
  for (const auto& c : casos) {
    const TMemIniFile ini = IniDeTexto(std::string("[NFSe]\n") + c.secao + "\n");
    std::string erro;
    try {
      ConferirNumerosNFSe(ini);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.erro) << c.secao;
  }
}



}  // namespace
}  // namespace orvo::monitor
