// sat/sat_class.h — the value objects of the SAT component and the device object it talks
// through: the exception of the family, the taxpayer and device settings, the folders and
// switches of the saved XML files with the rules that name them, the parsed device reply, the
// device status with its named values, and the abstract device (TOrvoSATClass) whose every
// operation fails until a driver (a SAT library, the MF-e integrator) gives it a body.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "dfe/security/dfe_ssl_base.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::sat {

class TOrvoSAT;

using rtl::TDateTime;

// Every failure of the SAT component, its device layer and its settings.
class EOrvoSATErro : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// A call into the device maker's library that did not return within its limit, or whose wait a
// stop of the program ended: the call may still be under way in the device, so what it did is
// unknown.
class EOrvoSATSemResposta : public EOrvoSATErro {
 public:
  EOrvoSATSemResposta(const std::string& AMensagem, bool AInterrompida)
      : EOrvoSATErro(AMensagem), Interrompida(AInterrompida) {}
  bool Interrompida;  // the stop ended the wait, not the limit
};

// The device answered with the reply of another session (and, when asked for the session sent,
// did not give it): this command's reply never came, so what the device did with it is unknown.
class EOrvoSATOutraSessao : public EOrvoSATSemResposta {
 public:
  explicit EOrvoSATOutraSessao(const std::string& AMensagem) : EOrvoSATSemResposta(AMensagem, false) {}
};

// What a sale or a cancellation of the session whose reply did not come may have done, and how
// the caller learns it.
std::string NotaDeVendaDesconhecida(int32_t ASessao);
std::string NotaDeCancelamentoDesconhecido(int32_t ASessao);

// The device model: no device, a SAT library called with the C or with the Windows standard
// calling convention, or the MF-e through its integrator program.
enum class TOrvoSATModelo : std::uint8_t { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Integrador_XML };

// The model's name as the registry of device models knows it ("satDinamico_cdecl"...), and back
// (exact name; an unknown one raises EOrvoConversaoEnumeradoException).
std::string ModeloSATParaNome(TOrvoSATModelo AModelo);
TOrvoSATModelo NomeParaModeloSAT(std::string_view ANome);

// A part of a file name taken from device or document data (an access key, the digits of a
// key, a CNPJ): returned unchanged when it holds no folder separator ("/" or "\"), no ".."
// and no NUL; otherwise raises EOrvoSATErro "Nome de arquivo inválido: <part>", so a returned
// document cannot place a file outside its folder.
std::string ParteDeNomeDeArquivoSegura(std::string_view AParte);

// ---- Settings --------------------------------------------------------------------------

// The taxpayer and device settings. Created only by TOrvoSAT (another owner raises
// "Dono de TOrvoSATConfig deve ser TOrvoSAT").
class TOrvoSATConfig : public foundation::TOrvoComponent {
 public:
  explicit TOrvoSATConfig(foundation::TOrvoComponent* AOwner);

  double infCFe_versaoDadosEnt = 0.07;  // 0 or less: asked to the device at initialisation
  std::string ide_CNPJ;                 // the software house
  int32_t ide_numeroCaixa = 0;
  dfe::TOrvoTipoAmbiente ide_tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string emit_CNPJ;
  std::string emit_IE;
  std::string emit_IM;
  dfe::TRegTrib emit_cRegTrib = dfe::TRegTrib::RTSimplesNacional;
  dfe::TRegTribISSQN emit_cRegTribISSQN = dfe::TRegTribISSQN::RTISSMicroempresaMunicipal;
  dfe::TindRatISSQN emit_indRatISSQN = dfe::TindRatISSQN::irSim;
  // The code page of the device's replies: 0 Windows-1252, 65001 UTF-8, 850 cp850, another
  // one through the system's converters.
  uint16_t PaginaDeCodigo = 0;
  std::string ArqSchema;  // XSD of the sale data

  // True exactly when the page is 65001. Writing true sets 65001; false sets 0 only when the
  // page was 65001.
  bool EhUTF8() const { return PaginaDeCodigo == 65001; }
  void SetEhUTF8(bool AValue);

  // The XML back end of the owner's security facade (which refuses what it does not offer)
  // used to validate the sale data.
  dfe::TSSLXmlSignLib XmlSignLib() const { return FXmlSignLib; }
  void SetXmlSignLib(dfe::TSSLXmlSignLib AValue);

  // Every default back, except PaginaDeCodigo.
  void Clear();

 private:
  TOrvoSAT& FOwner;
  dfe::TSSLXmlSignLib FXmlSignLib = dfe::xsNone;
};

// The folders, prefixes and switches of the saved XML files. Created only by TOrvoSAT (another
// owner raises "Dono de TOrvoSATConfig deve ser TOrvoSAT").
class TOrvoSATConfigArquivos : public foundation::TOrvoComponent {
 public:
  explicit TOrvoSATConfigArquivos(foundation::TOrvoComponent* AOwner);

  bool SalvarCFe = false;      // each sale CF-e returned
  bool SalvarCFeCanc = false;  // each cancellation returned
  bool SalvarEnvio = false;    // each sale, cancellation and test request sent
  bool SepararPorCNPJ = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;
  std::string PrefixoArqCFe = "AD";
  std::string PrefixoArqCFeCanc = "ADC";
  // The folder the default folders are made in, with or without its trailing "/"; empty means
  // the program's folder.
  std::string PastaPrograma;

  // A month folder; false also clears SepararPorDia.
  bool SepararPorMes() const { return FSepararPorMes; }
  void SetSepararPorMes(bool AValue);
  // A day folder inside the month; true also sets SepararPorMes.
  bool SepararPorDia() const { return FSepararPorDia; }
  void SetSepararPorDia(bool AValue);

  // The folders, kept trimmed and without a trailing separator. Read while empty, each becomes
  // the program's folder followed by "Vendas", "Cancelamentos" or "Enviado", and keeps that.
  const std::string& PastaCFeVenda();
  void SetPastaCFeVenda(std::string_view AValue);
  const std::string& PastaCFeCancelamento();
  void SetPastaCFeCancelamento(std::string_view AValue);
  const std::string& PastaEnvio();
  void SetPastaEnvio(std::string_view AValue);

  // The folder of a file: APath (PastaCFeVenda when empty), then the CNPJ (the digits of
  // ACNPJ, else of the owner's Config.emit_CNPJ), the model ("CFe"), the year, the month
  // ("YYYYMM" without the year folder) and the day, as switched on (a date of 0 is now); the
  // owner's OnCalcPath may change it. Ends with "/". Creates nothing.
  std::string CalcPath(std::string_view APath, std::string_view ACNPJ, TDateTime AData);

 private:
  const std::string& PastaOuPadrao(std::string& APasta, std::string_view ANome);

  TOrvoSAT& FOwner;
  bool FSepararPorMes = false;
  bool FSepararPorDia = false;
  std::string FPastaCFeVenda;
  std::string FPastaCFeCancelamento;
  std::string FPastaEnvio;
};

// ---- Reply and status ------------------------------------------------------------------

// Raises EOrvoSATErro "Resposta do SAT ilegível: o campo <ACampo> (<ANome>) "<ATexto>" <AMotivo>"
// for a field of a device reply (1-based) that does not read.
[[noreturn]] void CampoIlegivelDaResposta(int ACampo, std::string_view ANome, std::string_view ATexto,
                                          std::string_view AMotivo);

// A device reply, "<session>|<code>|[<alert>|]<message>|<tax code>|<tax message>|...", split
// into its fields.
class TOrvoSATResposta {
 public:
  const std::string& RetornoStr() const { return FRetornoStr; }
  // Keeps the text and parses it (every field is cleared first). A session, return code or tax
  // code that is no integer (a blank session or return code included) raises EOrvoSATErro
  // "Resposta do SAT ilegível: o campo N (nome) "…" não é um número inteiro"; the text and its
  // fields stay as received.
  void SetRetornoStr(std::string_view AValue);
  void Clear();

  rtl::TStringList RetornoLst;  // every field, empty ones included
  int32_t numeroSessao = 0;
  int32_t codigoDeRetorno = 0;  // 6000, 7000, 9000, 10000, 11003, 15000...
  int32_t codigoDeErro = 0;     // the optional four-digit alert
  std::string mensagemRetorno;
  int32_t codigoSEFAZ = 0;
  std::string mensagemSEFAZ;

 private:
  std::string FRetornoStr;
};

enum class TOrvoSATStatusLan : std::uint8_t { lanCONECTADO, lanNAO_CONECTADO };
enum class TOrvoSATNivelBateria : std::uint8_t { batALTO, batMEDIO, batBAIXO };
enum class TOrvoSATEstadoOperacao : std::uint8_t {
  opDESBLOQUEADO, opBLOQUEIO_SEFAZ, opBLOQUEIO_CONTRIBUINTE, opBLOQUEIO_AUTONOMO, opBLOQUEIO_DESATIVACAO
};

// The names the device writes: "CONECTADO"/"NAO_CONECTADO", "ALTO"/"MEDIO"/"BAIXO",
// "DESBLOQUEADO"/"BLOQUEIO_SEFAZ"/... Reading compares without regard to letter case; a name
// without an entry gives the first value, except for the LAN, where anything other than
// "CONECTADO" is lanNAO_CONECTADO.
std::string StatusLanToStr(TOrvoSATStatusLan AValue);
TOrvoSATStatusLan StrToStatusLan(std::string_view AValue);
std::string NivelBateriaToStr(TOrvoSATNivelBateria AValue);
TOrvoSATNivelBateria StrToNivelBateria(std::string_view AValue);
std::string EstadoOperacaoToStr(TOrvoSATEstadoOperacao AValue);
TOrvoSATEstadoOperacao StrToEstadoOperacao(std::string_view AValue);
// The same with `ok` telling whether the name has an entry (the value then as above).
TOrvoSATStatusLan StrToStatusLan(bool& ok, std::string_view AValue);
TOrvoSATNivelBateria StrToNivelBateria(bool& ok, std::string_view AValue);
TOrvoSATEstadoOperacao StrToEstadoOperacao(bool& ok, std::string_view AValue);

// The device's status, as its operational status query reports it.
class TOrvoSATStatus {
 public:
  std::string NSERIE;
  std::string LAN_MAC;
  TOrvoSATStatusLan STATUS_LAN = TOrvoSATStatusLan::lanCONECTADO;
  TOrvoSATNivelBateria NIVEL_BATERIA = TOrvoSATNivelBateria::batALTO;
  std::string MT_TOTAL;
  std::string MT_USADA;
  TDateTime DH_ATUAL = 0;
  std::string VER_SB;
  std::string VER_LAYOUT;
  std::string ULTIMO_CFe;
  std::string LISTA_INICIAL;
  std::string LISTA_FINAL;
  TDateTime DH_CFe = 0;
  TDateTime DH_ULTIMA = 0;
  TDateTime CERT_EMISSAO = 0;
  TDateTime CERT_VENCIMENTO = 0;
  TOrvoSATEstadoOperacao ESTADO_OPERACAO = TOrvoSATEstadoOperacao::opDESBLOQUEADO;

  // Texts empty, date-times 0, the named values their first.
  void Clear() { *this = TOrvoSATStatus(); }
};

// ---- The device ------------------------------------------------------------------------

// The device object of a SAT component: created only with a TOrvoSAT as owner ("Essa Classe
// deve ser instanciada por TOrvoSAT"); it reads NomeDLL, codigoDeAtivacao and numeroSessao
// from its owner each time it needs them. Every device operation of this class raises the
// not-implemented error naming the operation and the model; a driver overrides them. Each
// operation returns the device's reply as bytes (a null reply is empty).
//
// Libraries are bound through CarregarFuncaoBiblioteca, which keeps each library's handle by
// the name it was loaded with; DescarregarBiblioteca closes them.
class TOrvoSATClass : public foundation::TOrvoComponent {
 public:
  explicit TOrvoSATClass(foundation::TOrvoComponent* AOwner);
  ~TOrvoSATClass() override;

  // The model text: "Não Definido" here.
  std::string ModeloStr() const { return TextoDoModelo(); }

  virtual std::string TextoDoModelo() const;
  virtual void LoadDLLFunctions();
  // Closes the libraries this object loaded.
  virtual void DescarregarBiblioteca();
  // Binds one export of the owner's NomeDLL into the slot: a bound slot is left alone; a
  // name with a folder that names no file raises "Arquivo não encontrado: <NomeDLL>"; a
  // library or export that cannot be loaded clears the slot and raises "Erro ao carregar a
  // função: <export> na Biblioteca: <NomeDLL>".
  virtual void CarregarFuncaoBiblioteca(const std::string& FunctionName, void*& LibPointer);
  virtual void Inicializar();
  virtual void DesInicializar();
  virtual std::string AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs);
  virtual std::string AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF);
  virtual std::string AtualizarSoftwareSAT();
  virtual std::string BloquearSAT();
  virtual std::string CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento);
  virtual std::string ComunicarCertificadoICPBRASIL(const std::string& certificado);
  virtual std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao);
  virtual std::string ConsultarNumeroSessao(int32_t cNumeroDeSessao);
  virtual std::string ConsultarSAT();
  virtual std::string ConsultarStatusOperacional();
  virtual std::string DesbloquearSAT();
  virtual std::string EnviarDadosVenda(const std::string& dadosVenda);
  virtual std::string ExtrairLogs();
  virtual std::string TesteFimAFim(const std::string& dadosVenda);
  virtual std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                             const std::string& novoCodigo);
  virtual std::string ConsultarUltimaSessaoFiscal();

 protected:
  // Raises EOrvoSATErro: the operation is not implemented for this model.
  [[noreturn]] void ErroNaoImplementado(std::string_view NomeProcedure) const;
  // Raises EOrvoSATErro "Erro ao carregar a função: <export> na Biblioteca: <NomeDLL>", followed by
  // " (<reason>)" when the library itself did not load.
  [[noreturn]] void ErroAoCarregarFuncao(std::string_view FunctionName, const std::string& Motivo = {}) const;
  // Keeps the reference `AModulo` on the library loaded from NomeDLL (another reference on a
  // library kept already is given back), closed by DescarregarBiblioteca.
  void GuardarBiblioteca(void* AModulo);
  // The owner's NomeDLL; a name with a folder that names no file raises "Arquivo não encontrado:
  // <NomeDLL>".
  const std::string& ConferirArquivoDaBiblioteca() const;
  TOrvoSAT& Dono() const { return FOwner; }

  std::string FModeloStr = "Não Definido";

 private:
  TOrvoSAT& FOwner;
  // The libraries this object loaded, each once, by the name it was loaded with.
  std::vector<std::pair<std::string, void*>> FBibliotecas;
};

// The not-implemented text of an operation on a model.
std::string MensagemNaoImplementado(std::string_view NomeProcedure, std::string_view Modelo);

}  // namespace orvo::sat
