// monitor/core/controles_configuracao.h — the monitor's settings: the working copy of the
// configuration file "Vestrel_DFe.ini". Every field is named after the configuration field
// it stands for; the file is read into them and written from them, and the intake, the
// handlers and the monthly archive read them, never the file.
//
// Sections held here: `VestrelNFe` (intake, TCP, logs, configuration lock), `Geral`,
// `WebService`, `Proxy`, `NFCe`, `AjustarValores`, `Certificado`, `Arquivos`, `DANFE`, `ECF`,
// `Email`, `NFSe` and `SAT`. Keys of other sections already in the file are kept as they are
// when the file is saved.
#pragma once
#include <cstdint>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base.h"
#include "foundation/modelos_ecf.h"

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// The configuration file's name in the program folder, and its older name, whose content
// is carried over once when the current file does not exist yet.
inline constexpr const char* kArquivoConfiguracao = "Vestrel_DFe.ini";
inline constexpr const char* kArquivoConfiguracaoAntigo = "Pelmora.ini";
// The SAT library the settings name when they name none: the file name the system looks up in its
// library folders (the Windows path the settings once carried would never load here).
inline constexpr const char* kNomeDLLPadraoSAT = "libsat.so";

// The key that scrambles the configuration lock, the proxy password and the e-mail
// password in the file. Files written with one key cannot be read with another, so this
// default stays as it is; an install may set its own (see ChaveEmbaralhamento).
inline constexpr const char* kChaveEmbaralhamentoPadrao = "q7Vr!mZ";

// Shown in the lock's password field in place of the password, which the file never holds.
inline constexpr const char* kSenhaOculta = "DOMCWEFZ";

// Items of the choices whose stored value is the selected item's index.
inline constexpr int kItensFormaEmissao = 9;  // "Normal" ... "OffLine"
inline constexpr int kItensAmbiente = 2;      // "Produção", "Homologação"
inline constexpr int kItensSSLLib = 6;        // libNone ... libCustom
inline constexpr int kItensCryptLib = 5;      // cryNone ... cryCNGCrypt
inline constexpr int kItensHttpLib = 5;       // httpNone ... httpIndy
inline constexpr int kItensXmlSignLib = 5;    // xsNone ... xsLibXml2
inline constexpr int kItensDoisValores = 2;   // the choices of two items ("Retrato", "Paisagem"...)
inline constexpr int kItensDecimaisQtd = 3;   // "2", "3", "4"
// One item for each fiscal-printer model of the component, in their order (ecfNenhum ... ecfECFVirtual).
#define ORVO_ITEM_MODELO_ECF(modelo) +1
inline constexpr int kItensModeloECF = 0 ORVO_MODELOS_ECF(ORVO_ITEM_MODELO_ECF);
#undef ORVO_ITEM_MODELO_ECF

// Placeholders of values an install sets for itself: the software-house CNPJ of the SAT, and
// the user and password the NFS-e providers that ask for them receive. No real value is built in.
inline constexpr const char* kCnpjSoftwareHousePadrao = "00000000000000";
inline constexpr const char* kUsuarioWebServiceNFSePadrao = "00000000000";
inline constexpr const char* kSenhaWebServiceNFSePadrao = "0000";

// The web-service timing the NF-e, CT-e and MDF-e components receive from a load; a value
// is absent when its field is empty, and the components then keep their own.
struct TTemposWebService {
  std::optional<int32_t> AguardarConsultaRet;  // milliseconds before the first receipt query
  std::optional<int32_t> Tentativas;           // receipt queries after the first wait
  std::optional<int32_t> IntervaloTentativas;  // milliseconds between receipt queries
  bool operator==(const TTemposWebService&) const = default;
};

struct TControlesConfiguracao {
  // ---- Scrambling key -------------------------------------------------------------------
  // Not stored in the file: the program entry sets it (ORVO_CHAVE_CONFIGURACAO).
  std::string ChaveEmbaralhamento = kChaveEmbaralhamentoPadrao;

  // ---- Configuration lock (`VestrelNFe`) --------------------------------------------------
  int32_t fsHashSenha = -1;   // CRC-16/ARC of the password's ANSI bytes; below 1: no lock
  bool cbSenha = false;       // "Proteger Configuraçoes"
  std::string edSenha;        // a new password, or kSenhaOculta for the one in force

  // ---- Intake, TCP and logs (`VestrelNFe`) -------------------------------------------------
  std::string edPortaTCP = "3436";  // shown only: the TCP server keeps its own port
  int32_t sedConexoesTCP = 1;
  int32_t sedIntervalo = 50;        // period of the command timer, milliseconds
  int32_t sedLogLinhas = 0;         // lines the command log keeps; 0 keeps all
  std::string edLogComp = "LOG_COMP.TXT";
  bool cbLogComp = false;           // component log on
  int32_t sedLogLinhasComp = 0;
  bool rbTCP = false;               // commands on the TCP connection
  bool rbTXT = true;                // commands in files (the only mode after a load)
  bool cbMonitorarPasta = false;
  std::string edEntTXT = "ENTNFE.TXT";
  std::string edSaiTXT = "SAINFE.TXT";
  bool cbLog = true;                // command log on
  std::string edLogArq = "LOG.TXT";
  bool cbUmaInstancia = false;      // "Permite executar apenas um DFe"
  bool cbModoXML = false;           // "Receber e Enviar Respostas em XML"
  bool cbModoEmissao = false;       // ignore the emission form a command gives

  // ---- Documents (`Geral`) -----------------------------------------------------------------
  int32_t rgFormaEmissao = 0;       // emission form code minus 1
  bool ckSalvar = true;             // save web-service exchanges
  std::string edtPathLogs;          // folder of the saved exchanges; default set by the load

  // ---- Web services (`WebService`) ---------------------------------------------------------
  std::string cbUF = "SP";          // one of the 27 state abbreviations, or empty
  int32_t rgTipoAmb = 0;            // 0 production, 1 homologation
  std::string cbVersaoWS = "2.00";  // "2.00", "3.00", "3.10", "4.00", or empty
  bool cbxAjustarAut = false;
  bool ckbDescReforma = false;
  std::string edtAguardar = "0";    // seconds (below 1000) or milliseconds
  std::string edtTentativas = "5";
  std::string edtIntervalo = "0";   // seconds (below 1000) or milliseconds
  // The time a web service may take to answer one request, in milliseconds ("Timeout" of
  // `WebService`; every component that calls a tax service takes it).
  std::string edtTimeoutWS = "5000";
  TTemposWebService TemposWebService;  // the three fields above as the components take them
  // Trust and service list of the tax services: a PEM file of further trusted roots (the
  // ICP-Brasil ones; empty: the system store alone), the check of the servers' certificates,
  // and a service-list file that replaces the built-in one (empty: the built-in list, or the
  // list file beside the program when there is one).
  std::string edtArquivoCA;
  bool ckbVerificarServidor = true;
  std::string edtIniServicos;

  // ---- Proxy (`Proxy`) ------------------------------------------------------------------------
  std::string edtProxyHost;
  std::string edtProxyPorta;
  std::string edtProxyUser;
  std::string edtProxySenha;        // scrambled in the file

  // ---- NFC-e security code and item defaults (`NFCe`) ---------------------------------------
  std::string edtIdToken;
  std::string edtToken;             // the security code itself: scrambled in the file
  std::string edtNCMPadrao;
  std::string edtUNPadrao;

  // ---- `AjustarValores` ----------------------------------------------------------------------
  bool cbxForcarAjuste = false;

  // ---- Certificate and security libraries (`Certificado`) -----------------------------------
  int32_t cbSSLLib = 0;
  int32_t cbCryptLib = 0;
  int32_t cbHttpLib = 0;
  int32_t cbXmlSignLib = 0;
  std::string edtCaminho;           // PFX file
  std::string edtSenha;             // certificate password (plain in the file)
  std::string edtNumSerie;
  std::string edtPastaCertificados;  // folder of certificate files (store back ends)
  std::string edtModuloPKCS11;       // PKCS#11 module of the tokens (store back ends)

  // ---- Folders (`Arquivos`) -------------------------------------------------------------------
  bool cbxSalvarArqs = false;
  bool cbxPastaMensal = false;
  bool cbxAdicionaLiteral = false;
  bool cbxSatMesaAno = false;
  bool cbxEmissaoPathNFe = false;
  bool cbxSalvaCCeCancelamentoPathEvento = false;
  bool cbxSepararPorCNPJ = false;
  bool cbxSepararporModelo = false;
  bool cbxSalvarNFesProcessadas = true;
  std::string edtPathNFe, edtPathCan, edtPathInu, edtPathDPEC, edtPathCCe, edtPathEvento, edtPathPDF,
      edtPathSAT;

  // ---- Printers, logos, store receipts, cash drawer, scale and labels (`Geral`) -------------
  // The two printer choices hold an installed printer's name, or nothing (empty).
  int32_t rgTipoDanfe = 0;              // "Retrato", "Paisagem"
  std::string edtLogoMarca;
  std::string edtLogoCpe;
  std::string edtLogoCpeCarne;
  std::string edtIBPT;
  bool ckbEmpCpe = true;
  bool ckbLogoCpe = false;
  bool ckbLogoCpeCarne = false;
  bool ckbNaoJuros = false;
  bool ckbLogoCpeTroca = false;
  bool cbMaiorEsp = false;
  bool ckbLayoutVd = false;
  bool ckbLogoCpeRecibo = false;
  bool ckbLogoCpeCond = false;
  std::string edtPortaGaveta;
  std::string cbxImpressora;             // SAT receipt and store receipts
  std::string cbxImpressora2;            // DANFE and DANFSe
  std::string cbfImpressoraETQ = "0";    // labels
  std::string edtPortaBalanca;
  std::string cmbModeloImp;              // "<Padrão>", "Simplificado", "Resumido"
  bool ckbReceb20Col = false;

  // ---- DANFE and reports (`DANFE`) -------------------------------------------------------------
  int32_t rgModeloDanfe = 0;             // "Normal", "PDF"
  std::string edtSiteEmpresa;
  std::string edtEmailEmpresa;
  std::string edtFaxEmpresa;
  bool cbxImpDescPorc = false;
  bool cbxMostrarPreview = false;
  std::string edtNumCopia = "1";
  std::string edtNumCopia2 = "1";
  std::string edtProdPag = "0";
  std::string edtEspBorda = "1";
  std::string edtFonteRazao = "12";
  std::string edtFonteCampos = "10";
  // Margins in centimetres, written with the decimal comma.
  std::string edtMargemInf = "0,8";
  std::string edtMargemSup = "0,8";
  std::string edtMargemDir = "0,51";
  std::string edtMargemEsq = "0,6";
  int32_t rgCasasDecimaisQtd = 2;        // "2", "3", "4" decimals of quantities
  int32_t spedtDecimaisVUnit = 2;        // decimals of unit values
  bool cbxExibeResumo = false;
  bool cbxImprimirTributos = false;
  bool cbxImpValLiq = false;
  bool cbxFormCont = false;              // "Não mostrar parcelas"
  bool cbxMostraStatus = true;
  bool cbxExpandirLogo = false;
  bool cbxListarPrazo = true;
  bool cbxTextFormas = true;
  int32_t rgTipoFonte = 0;               // "Times", "Courier"
  int32_t rgLocalCanhoto = 0;            // "Cabeçalho", "Rodapé"

  // ---- NFC-e receipt printing (`NFCe`) ---------------------------------------------------------
  int32_t rgModeloDANFeNFCE = 0;         // "Fortes", "ESC-POS"
  int32_t rgModoImpressaoEvento = 0;     // "A4", "Bobina"
  // Printer brand and port of the ESC-POS receipt: their pick lists have no items, so a load
  // leaves both without a selection whatever the file holds.
  int32_t cbMarcaImpressoraESCPOS = -1;
  std::string cbPortaESCPOS;
  std::string cbVelocidadeESCPOS = "9600";
  int32_t sedLinhasEntreCupom = 7;
  bool cbxImprimirItem1LinhaESCPOS = true;
  bool cbxImprimirDescAcresItemESCPOS = true;

  // ---- Fiscal printer (`ECF`) ---------------------------------------------------------------
  int32_t cbxModelo = 0;                 // index of the model; -1: none
  // Index among the serial ports found; -1: none. A saved index beyond the ports found at this
  // start (the printer unplugged) is kept as read, so a save writes it back unchanged.
  int32_t cbxPorta = 0;
  std::string cbxPortaTexto;             // the selected port's name, empty without one found
  std::string seTimeOut = "10";          // seconds
  // The Bematech maker's library, which writes the fiscal memory files: its file (in the
  // program's library folder, or a path), the two keys it signs the files with (scrambled in the
  // file) and the shop's data its Sintegra and SPED files carry.
  std::string edtArquivoBemafi32 = "libbemafi32.so";
  std::string edtChaveK1;
  std::string edtChaveK2;
  std::string edtEcfRazaoSocial, edtEcfEndereco, edtEcfNumero, edtEcfComplemento, edtEcfBairro, edtEcfCidade, edtEcfCEP,
      edtEcfTelefone, edtEcfFax, edtEcfContato, edtEcfCodigoMunicipio;

  // ---- E-mail (`Email`) -----------------------------------------------------------------------
  std::string edtSmtpHost;
  std::string edtSmtpPort;
  std::string edtSmtpUser;
  std::string edtSmtpPass;               // scrambled in the file
  std::string edtEmailAssunto;
  bool cbEmailSSL = false;
  bool cbEmailTLS = false;
  bool ckbEmailFiscal = false;
  int32_t rgEmailTipoEnvio = 0;
  std::string edtEmailCopia1;            // copy
  std::string edtEmailCopia2;            // blind copy
  std::string edtEmailArquivar;          // read, never saved
  std::vector<std::string> mmEmailMsg;   // the message's lines
  // Trust of the mail server's certificate: a PEM file of further trusted roots (empty: the
  // system store alone) and the check of the server's certificate and name (switching it
  // off is logged at each mail).
  std::string edtEmailArquivoCA;
  bool ckbEmailVerificarServidor = true;

  // ---- NFS-e (`NFSe`) -------------------------------------------------------------------------
  std::string cbCidades;                 // "Americana/3501608/SP"
  std::string edtCodCidade;
  std::string edtEmitUF;                 // shown only: the state of the chosen city
  bool ckSalvarNfse = true;
  bool UsarPadraoNac = false;            // the multi-provider component instead of the older one
  bool ckbRetirarAcentosNFSe = true;     // the older component writes texts without accents
  bool ckbReformaNFSe = false;
  bool ckbRetComp = false;
  std::string edtPathLogsNfse;
  std::string edtSchemas;
  int32_t rdoAmbiente = 0;               // "Produção", "Homologação"
  int32_t MetodoEnvio = 0;               // "Sincrono", "Assincrono"
  std::string edtNFSeTimeOut = "10";     // seconds
  std::string edtPrefeiLogo;
  std::string edtIniCfg;
  std::string edtIniProv;
  std::string edtPrestLogo;
  std::string edtPrefeitura;
  // The issuer's user and password of the providers that ask for them (the password scrambled
  // in the file).
  std::string edtNFSeWSUsuario = kUsuarioWebServiceNFSePadrao;
  std::string edtNFSeWSSenha = kSenhaWebServiceNFSePadrao;
  // The issuer's access key, authorisation key and secret phrase of the providers that ask for
  // them ("WSChaveAcesso", "WSChaveAutoriz", "WSFraseSecr"): scrambled in the file behind the
  // mark "crypt:", so that a key typed into the file by hand is read as it stands and scrambled at
  // the next save.
  std::string edtNFSeWSChaveAcesso;
  std::string edtNFSeWSChaveAutoriz;
  std::string edtNFSeWSFraseSecr;
  // The city hall's CNPJ ("CNPJPrefeitura"), which some providers' queries carry (WebFisco's query
  // by RPS, that brings the note after the send).
  std::string edtNFSeCNPJPrefeitura;

  // ---- SAT (`SAT`) ----------------------------------------------------------------------------
  std::string edNomeDLL = kNomeDLLPadraoSAT;
  std::string edtCodigoAtivacao;
  std::string seNumeroCaixa = "1";
  int32_t cbxAmbiente = 0;               // "Homologacao", "Producao"
  std::string sfeVersaoEnt = "0,06";
  std::string sePagCod = "0";            // code page of the SAT's texts
  std::string edtSwHAssinatura;
  std::string edtCnpjSw = kCnpjSoftwareHousePadrao;
  bool ckTef = false;
  bool ckTefSeparado = false;
  bool ckbArredondar = true;
  bool ckEmulador = false;
  int32_t TipoDllSat = 0;                // "stdcall", "cdecl"

  // ---- Reading, one block at a time, in the order a load runs them --------------------------
  // The lock: `HashSenha` (scrambled), else the older plain `Senha`; a lock in force ticks
  // cbSenha and shows kSenhaOculta.
  void LerTrava(const orvo::rtl::TMemIniFile& ini);
  // Why the lock's `HashSenha` does not read as an integer once unscrambled (a lock never taken
  // off by a damaged value): "[VestrelNFe] HashSenha="…": não é um número inteiro (a senha das
  // configurações)"; empty when it reads, is blank or is absent.
  std::string ErroDaTrava(const orvo::rtl::TMemIniFile& ini) const;
  // `VestrelNFe`, then the values every load forces: file mode, the standard file names,
  // the command log on, the single-instance, XML and emission-form options off.
  void LerMonitor(const orvo::rtl::TMemIniFile& ini);
  // The document keys of `Geral`; `pasta_programa` ends with "/".
  void LerGeral(const orvo::rtl::TMemIniFile& ini, const std::string& pasta_programa);
  // `WebService`, the security-code keys of `NFCe`, `AjustarValores` and `Proxy`. A waiting,
  // retry or interval field that is not an integer raises rtl::EConvertError, and the
  // fields after it are not read.
  void LerWebService(const orvo::rtl::TMemIniFile& ini);
  // `Arquivos`, then the fixed folder settings: every path field shows `pasta_documentos`
  // and cbxSalvarNFesProcessadas is ticked, whatever the file holds.
  void LerArquivos(const orvo::rtl::TMemIniFile& ini, const std::string& pasta_documentos);
  // `Certificado`.
  void LerCertificado(const orvo::rtl::TMemIniFile& ini);
  // The printer, scale, label-printer and receipt-layout keys of `Geral`. A printer choice keeps
  // the name the settings give (blanks around it dropped; none when the key is absent): the print
  // service is not asked here, so a load never waits for it. Each print asks the service for the
  // queue when it goes (off the command intake for a terminal's command), and a name the service
  // does not have prints on its default queue.
  void LerImpressoras(const orvo::rtl::TMemIniFile& ini);
  // The print type, logos and store-receipt options of `Geral`.
  void LerLogos(const orvo::rtl::TMemIniFile& ini);
  // `ECF`; `portas` are the serial ports found, null when they were not looked for (no fiscal
  // printer model): the port's index is then kept as read, with no port name.
  void LerECF(const orvo::rtl::TMemIniFile& ini, const std::vector<std::string>* portas);
  // The cash-drawer port and the last two store-receipt logo options of `Geral`.
  void LerGaveta(const orvo::rtl::TMemIniFile& ini);
  // `DANFE` and the receipt-printing keys of `NFCe`.
  void LerDANFE(const orvo::rtl::TMemIniFile& ini);
  // `Email`: the password unscrambled, TLS by default as SSL, the message from its hexadecimal
  // form (complete digit pairs up to the first character that is not one).
  void LerEmail(const orvo::rtl::TMemIniFile& ini);
  // `NFSe`.
  void LerNFSe(const orvo::rtl::TMemIniFile& ini);
  // `SAT`.
  void LerSAT(const orvo::rtl::TMemIniFile& ini);

  // ---- Writing ------------------------------------------------------------------------------
  // A new password typed into a ticked lock becomes the lock's hash.
  void AtualizarHashSenha();
  // Every key of the sections held here, section by section, into the INI object in memory (the
  // file is written by whoever holds it, once the whole is known to read). A field that does not
  // convert to its key's kind (an ECF or NFS-e time-out, the SAT code page, the TCP port) leaves its
  // key as it was and adds its error, in the file's terms ("[ECF] Timeout="x": não é um número
  // inteiro"), to `ilegiveis`; every other key is written all the same.
  void Gravar(orvo::rtl::TMemIniFile& ini, std::vector<std::string>& ilegiveis) const;

  bool operator==(const TControlesConfiguracao&) const = default;

  // ---- NF-e INI form (`Contador`, `IniNFe`), read and written with `WebService` ----------------
  // The accountant's document, added to the parties allowed to download the XML when the
  // option is ticked and the document is not blank.
  bool ckbEnviarCNPJContador = false;  // "Enviar CNPJ do contador na NFe"
  std::string edtContabilista;         // "CNPJ/CPF ou ID do Contabilista"
  // The application name a form without `verProc` gets, and the technical contact every
  // document read from the form carries.
  std::string edtVerProc = "Vestrel DFe Monitor";
  std::string edtRespTecCNPJ = "12345678000195";
  std::string edtRespTecContato = "Vestrel Sistemas";
  std::string edtRespTecEmail = "suporte@vestrel.com.br";
  std::string edtRespTecFone = "1130000000";
  // The issuer whose items of ICMS CST 51 get the fixed benefit code by their CFOP; empty:
  // no issuer does.
  std::string edtCNPJBeneficio;

  // ---- Monthly fiscal archive (`Contador`, `Empresa`, `Agendador`) ------------------------------
  std::string edtContabilNome;   // "Nome do Escritório"
  std::string edtContabilResp;   // "Pessoa Responsável"
  std::string edtContabilMail1;  // "Email (1) "
  std::string edtContabilMail2;  // "Email (2) "
  std::string edtEmpresaCnpj;    // "CNPJ da Empresa"
  std::string edtEmpresaRazao;   // "Razão Social"
  std::string edtEmpresFant;     // "Nome Fantasia"
  std::string edtIdentificador;  // "Identificador do Envio"
  std::string cbfDiaNfp = "01";  // "Enviar a partir do dia", "01" to "10"
  bool ckbEnviarNFP = false;     // "Habilitar envio automático"
  // The archive service, the host of the images of the archive's e-mail, and the operator's
  // own mail account the archive uses with ckbEmailFiscal (its password scrambled in the file).
  std::string edtUrlArquivosNFP = "https://arquivos.vestrel.com.br";
  std::string edtUrlImagensNFP = "https://www.vestrel.com.br";
  std::string edtSmtpFiscalHost = "smtp.vestrel.com.br";
  std::string edtSmtpFiscalUser = "fiscal@vestrel.com.br";
  std::string edtSmtpFiscalPass;
  // Reads the archive's keys of `Contador`, `Empresa` and `Agendador`.
  void LerArquivoFiscal(const orvo::rtl::TMemIniFile& ini);
};

// The numeric keys of "Vestrel_DFe.ini" that the monitor reads: whole numbers, switches ("0" off,
// "1" on, as the save writes them) and decimals written with the program's separator ("0,8"). A key
// that is absent or blank takes its default (files of older versions lack keys); one that is there
// and does not read as its kind, or an index or number outside what it may hold, is an error naming
// the section, the key and the text, never its default in silence.
// DecimalLivre: a decimal written with either separator ("0.08" or "0,08"), as the SAT layout
// version is read.
enum class TTipoValorConfiguracao { Inteiro, Logico, Decimal, DecimalLivre };
struct TChaveNumericaConfiguracao {
  std::string_view secao;
  std::string_view chave;
  TTipoValorConfiguracao tipo;
  // The whole numbers the key may hold (an index of a choice: -1, nothing selected, to its last
  // item); outside them the value is refused, "fora de <minimo> a <maximo>".
  int32_t minimo = INT32_MIN;
  int32_t maximo = INT32_MAX;
  // A blank value keeps what the component holds (the web services' waits and attempts) instead of
  // standing for an absent key.
  bool vazio_mantem = false;
};
const std::vector<TChaveNumericaConfiguracao>& ChavesNumericasDaConfiguracao();
// Why the key's value does not read as its kind ("[DANFE] Copias=\"abc\": não é um número
// inteiro", "[WebService] Ambiente=\"2\": fora de -1 a 1"); empty when it reads, is blank or is
// absent.
std::string ErroDoValorDaConfiguracao(const orvo::rtl::TMemIniFile& ini, const TChaveNumericaConfiguracao& chave);
// Every value of the settings that does not read: the keys above, then the numbers of section NFSe
// (ConferirNumerosNFSe), in the file's terms. Empty when the whole file reads.
std::vector<std::string> ErrosDaConfiguracao(const orvo::rtl::TMemIniFile& ini);

// Settings that do not read: nothing of them is taken. what() names each value and says that the
// settings in force did not change; Motivos() is the list of values alone.
class EConfiguracaoIlegivel : public orvo::foundation::EOrvoException {
 public:
  explicit EConfiguracaoIlegivel(const std::vector<std::string>& motivos);
  // A save refused: "Configuração não gravada (Vestrel_DFe.ini): <motivos>. A configuração em vigor
  // não mudou." (nothing of it reached the file).
  static EConfiguracaoIlegivel NaGravacao(const std::vector<std::string>& motivos);
  const std::string& Motivos() const { return FMotivos; }
  // "Configuração não lida (Vestrel_DFe.ini): <motivos>. <consequencia>"
  static std::string Mensagem(const std::string& motivos, std::string_view consequencia);

 private:
  EConfiguracaoIlegivel(const std::string& mensagem, const std::string& motivos);
  std::string FMotivos;
};

// A switch of the settings read where it is used: `padrao` when absent or blank; a value that is
// no integer raises the error of ErroDoValorDaConfiguracao.
bool LogicoDaConfiguracao(const orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                          bool padrao);
int32_t InteiroDaConfiguracao(const orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                              int32_t padrao);

// CRC-16/ARC of the text's ANSI bytes: the hash the configuration lock keeps.
int32_t HashDaSenha(std::string_view senha);

// A waiting or interval field of [secao] chave as milliseconds: an integer below 1000 counts
// seconds, any other integer milliseconds. A text that is no integer is refused as
// InteiroDoCampoDaChave refuses it.
int32_t MilissegundosDoCampo(std::string_view campo, std::string_view secao, std::string_view chave);

// The web services' time limit of the settings, in milliseconds: 1000 to 600000; a text that is
// no number or a limit outside that range raises an error naming the key.
int32_t TempoLimiteWebService(const TControlesConfiguracao& controles);

// The whole number of a field the save writes under [secao] chave: a text that is no whole number
// is refused naming the key ("[ECF] Timeout="x": não é um número inteiro"), never written as 0.
int32_t InteiroDoCampoDaChave(std::string_view campo, std::string_view secao, std::string_view chave);

// The copies a print takes from the settings' [DANFE] field `campo` (key `chave`: "Copias",
// "Copias2"): blank prints one; a text that is no whole number is refused naming the key, never
// printed once in its place.
int32_t CopiasDaConfiguracao(std::string_view campo, std::string_view chave);
// The copies of a print command: its parameter (named `nome`, "3 (cópias)") when given, a text
// that is no whole number refused naming it; else the settings' [DANFE] Copias.
int32_t CopiasDoComando(std::string_view parametro, std::string_view nome, const TControlesConfiguracao& controles);
// The numbers of section NFSe that the file holds, read as the NFS-e commands take them: an error
// naming the section and key (EOrvoException) for a value that is no integer or is impossible —
// CodMunicipio of up to 7 digits (the IBGE code; empty is no municipality), Ambiente and
// MetodoEnvio 0 or 1, Timeout an integer, UsarPadraoNac 0 or 1 — never the default in its place.
void ConferirNumerosNFSe(const orvo::rtl::TMemIniFile& ini);

// The decimal number of a field written with the program's decimal separator (","), blanks
// around it allowed; rtl::EConvertError ("'x' is not a valid floating point value") otherwise.
double DecimalDoCampo(std::string_view campo);
// The settings keep the printed forms' margins in centimetres ("0,8"), the printing components
// take millimetres: the value of the field of [DANFE] `chave` ("Margem", "MargemSup", "MargemDir",
// "MargemEsq") in millimetres. A text that is no number is refused naming the key
// ("[DANFE] Margem="abc": não é um número").
double MargemEmMilimetros(std::string_view campo, std::string_view chave);

}  // namespace orvo::monitor
