// monitor/core/controles_configuracao.h — the monitor's settings: the working copy of the
// configuration file "Vestrel_DFe.ini". Every field is named after the configuration field
// it stands for; the file is read into them and written from them, and the intake, the
// handlers and the monthly archive read them, never the file.
//
// Sections held here: `VestrelNFe` (intake, TCP, logs, configuration lock), the document
// keys of `Geral`, `WebService`, `Proxy`, the security-code keys of `NFCe`,
// `AjustarValores`, `Certificado` and `Arquivos`. Keys of other sections already in the
// file are kept as they are when the file is saved.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// The configuration file's name in the program folder, and its older name, whose content
// is carried over once when the current file does not exist yet.
inline constexpr const char* kArquivoConfiguracao = "Vestrel_DFe.ini";
inline constexpr const char* kArquivoConfiguracaoAntigo = "Pelmora.ini";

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

  // ---- Reading, one block at a time, in the order a load runs them --------------------------
  // The lock: `HashSenha` (scrambled), else the older plain `Senha`; a lock in force ticks
  // cbSenha and shows kSenhaOculta.
  void LerTrava(const orvo::rtl::TMemIniFile& ini);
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

  // ---- Writing ------------------------------------------------------------------------------
  // A new password typed into a ticked lock becomes the lock's hash.
  void AtualizarHashSenha();
  // Every key of the sections held here, section by section.
  void Gravar(orvo::rtl::TMemIniFile& ini) const;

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
};

// CRC-16/ARC of the text's ANSI bytes: the hash the configuration lock keeps.
int32_t HashDaSenha(std::string_view senha);

// A waiting or interval field as milliseconds: an integer below 1000 counts seconds, any
// other integer milliseconds. rtl::EConvertError when the text is not an integer.
int32_t MilissegundosDoCampo(std::string_view campo);

// The integer of a field, Delphi-style; rtl::EConvertError ("'x' is not a valid integer
// value") when the text is not one.
int32_t InteiroDoCampo(std::string_view campo);

}  // namespace orvo::monitor
