// monitor/core/componentes_monitor.h — the components of the main window that a configuration
// load sets through a small interface each: the CT-e component's DACTE printer, the SAT
// receipt printer, the cash drawer, the scale, the fiscal printer and the two NFS-e
// components; and the events the SAT, card-payment (TEF) and fiscal-printer components raise
// to the window. Each component implements its interface; the window holds none of a component
// not built yet, and a load then passes it by.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "dfe/dfe_conversao.h"
#include "dfe/dfe_report.h"
#include "platform/rtl/string_list.h"

namespace orvo::tef {
class TOrvoTEFDResp;
}

namespace orvo::monitor {

// What a load gives the DACTE printer. Margins in centimetres, as the settings hold them.
struct TAjustesDACTe {
  orvo::dfe::TOrvoTipoImpressao TipoDACTE = orvo::dfe::TOrvoTipoImpressao::tiRetrato;
  std::string Logo;
  std::string Site;
  std::string Email;
  bool MostraPreview = false;
  std::string Impressora;
  int32_t NumCopias = 1;
  double MargemInferior = 0.8;
  double MargemSuperior = 0.8;
  double MargemDireita = 0.51;
  double MargemEsquerda = 0.6;
  std::string PathPDF;
  bool MostraStatus = true;
  bool ExpandeLogoMarca = false;
  bool operator==(const TAjustesDACTe&) const = default;
};

class IImpressoraDACTe {
 public:
  virtual ~IImpressoraDACTe() = default;
  // Links the printer to the window's CT-e component, which prints through it.
  virtual void VincularAoCTe() = 0;
  virtual void Configurar(const TAjustesDACTe& ajustes) = 0;
};

// The CF-e receipt printer.
class IExtratoSAT {
 public:
  virtual ~IExtratoSAT() = default;
  // Loads the logo picture from the file; a file that cannot be loaded raises the loader's error.
  virtual void CarregarLogo(const std::string& arquivo) = 0;
  virtual void SetMostraPreview(bool mostrar) = 0;
  // The printer queue; empty: none chosen.
  virtual void SetImpressora(const std::string& impressora) = 0;
  // The decimals of quantities and unit values the settings give every form of items.
  virtual orvo::dfe::TCasasDecimais& CasasDecimais() = 0;
};

// The cash drawer.
class IGaveta {
 public:
  virtual ~IGaveta() = default;
  virtual void SetPorta(const std::string& porta) = 0;
};

// The scale.
class IBalanca {
 public:
  virtual ~IBalanca() = default;
  virtual void SetPorta(const std::string& porta) = 0;
  virtual bool Ativo() const = 0;
  virtual void Desativar() = 0;
  // Starts the scale driver on its port; raises the device's error.
  virtual void Ativar() = 0;
};

// The fiscal printer's state.
enum class TOrvoECFEstado {
  estNaoInicializada, estDesconhecido, estLivre, estVenda, estPagamento,
  estRelatorio, estBloqueada, estRequerZ, estRequerX, estNaoFiscal,
};

// The fiscal printer.
// The settings of the Bematech maker's library (the fiscal memory files): its file, its two
// signing keys and the shop's data of its Sintegra and SPED files.
struct TBibliotecaBematech {
  std::string Arquivo;
  std::string ChaveK1, ChaveK2;
  std::string RazaoSocial, Endereco, Numero, Complemento, Bairro, Cidade, CEP, Telefone, Fax, Contato, CodigoMunicipio;
};

class IECF {
 public:
  virtual ~IECF() = default;
  // A printer made at its first use is made now, with every setting given so far: the main loop
  // makes it before a device thread works it.
  virtual void Construir() {}
  // The Bematech library's settings, kept for the Bematech driver whenever it is the model.
  virtual void SetBibliotecaBematech(const TBibliotecaBematech& /*ajustes*/) {}
  // Index into the fiscal-printer models (-1: none).
  virtual void SetModelo(int32_t modelo) = 0;
  virtual void SetPorta(const std::string& porta) = 0;
  virtual void SetTimeOut(int32_t segundos) = 0;
  virtual void SetIntervaloAposComando(int32_t milissegundos) = 0;
  virtual void SetPaginaDeCodigo(int32_t pagina) = 0;
  virtual bool Ativo() const = 0;
  // Opens the printer on its port; raises the device's error.
  virtual void Ativar() = 0;
  // The open receipt's subtotal and the amount already paid on it.
  virtual double Subtotal() = 0;
  virtual double TotalPago() = 0;
  virtual TOrvoECFEstado Estado() = 0;

  // The receipt operations a card payment and the console's card-payment test need. A printer
  // that cannot run one raises the device's error; these defaults say the operation is not
  // available on it.
  virtual void AbreCupom() { NaoDisponivel("AbreCupom"); }
  virtual void VendeItem(const std::string& /*Codigo*/, const std::string& /*Descricao*/,
                         const std::string& /*AliquotaECF*/, double /*Qtd*/, double /*ValorUnitario*/,
                         double /*ValorDescontoAcrescimo*/, const std::string& /*Unidade*/,
                         const std::string& /*TipoDescontoAcrescimo*/, const std::string& /*DescontoAcrescimo*/,
                         int32_t /*CodDepartamento*/) {
    NaoDisponivel("VendeItem");
  }
  virtual void SubtotalizaCupom(double /*DescontoAcrescimo*/) { NaoDisponivel("SubtotalizaCupom"); }
  virtual void EfetuaPagamento(const std::string& /*CodFormaPagto*/, double /*Valor*/) {
    NaoDisponivel("EfetuaPagamento");
  }
  virtual void FechaCupom() { NaoDisponivel("FechaCupom"); }
  virtual void CancelaCupom() { NaoDisponivel("CancelaCupom"); }
  // Whether the printer has the payment method a number names programmed; a printer that cannot
  // say raises the device's error.
  virtual bool TemFormaPagamento(const std::string& /*CodFormaPagto*/) {
    NaoDisponivel("TemFormaPagamento");
    return false;
  }
  // Closes the printer's port.
  virtual void Desativar() { NaoDisponivel("Desativar"); }
  // The X reading and the Z reduction (the day's closing).
  virtual void LeituraX() { NaoDisponivel("LeituraX"); }
  virtual void ReducaoZ() { NaoDisponivel("ReducaoZ"); }
  virtual void AbreCupomVinculado(const std::string& /*COO*/, const std::string& /*CodFormaPagto*/,
                                  double /*Valor*/) {
    NaoDisponivel("AbreCupomVinculado");
  }
  virtual void LinhaCupomVinculado(const std::string& /*Linha*/) { NaoDisponivel("LinhaCupomVinculado"); }
  virtual void AbreRelatorioGerencial() { NaoDisponivel("AbreRelatorioGerencial"); }
  virtual void LinhaRelatorioGerencial(const std::string& /*Linha*/) { NaoDisponivel("LinhaRelatorioGerencial"); }
  // Closes the open linked receipt or managerial report.
  virtual void FechaRelatorio() { NaoDisponivel("FechaRelatorio"); }
  virtual void PulaLinhas() { NaoDisponivel("PulaLinhas"); }

  // Low paper detected: with a handler attached the driver calls it instead of showing its
  // own message box.
  std::function<void()> OnMsgPoucoPapel;

 protected:
  [[noreturn]] static void NaoDisponivel(const std::string& operacao) {
    throw std::runtime_error("Operação " + operacao + " não disponível nesta impressora fiscal");
  }
};

// ---- SAT ------------------------------------------------------------------------------------

// The CF-e SAT component: what it asks its owner for and the log lines it hands over.
class ISAT {
 public:
  virtual ~ISAT() = default;
  // Asked each time the activation code or the software-house signature is needed; the
  // handler fills `Chave` (bytes in Windows-1252, as the device takes them).
  std::function<void(std::string& Chave)> OnGetcodigoDeAtivacao;
  std::function<void(std::string& Chave)> OnGetsignAC;
  // Every log line; `Tratado` starts false, and set it keeps the line out of the component's
  // own log file.
  std::function<void(const std::string& ALogLine, bool& Tratado)> OnGravarLog;
};

// ---- Card payment (TEF) ----------------------------------------------------------------------

// The payment managers the TEF component drives.
enum class TOrvoTEFDTipo {
  gpNenhum, gpTefDial, gpTefDisc, gpHiperTef, gpCliSiTef, gpTefGpu, gpVeSPague, gpBanese,
  gpTefAuttar, gpGoodCard, gpFoxWin, gpCliDTEF, gpPetrocard, gpCrediShop, gpTicketCar, gpConvCard,
  gpCappta, gpPayGo, gpPayGoWeb, gpCliSiTefModular, gpTefDirecao, gpTefDialScopeGetcard, gpTefElgin,
};
// What the TEF component asks of the fiscal printer.
enum class TOrvoTEFDInfoECF { ineSubTotal, ineEstadoECF, ineTotalAPagar };
// The messages it asks the window to show or remove.
enum class TOrvoTEFDOperacaoMensagem {
  opmOK, opmYesNo, opmExibirMsgOperador, opmRemoverMsgOperador, opmExibirMsgCliente, opmRemoverMsgCliente,
  opmDestaqueVia,
};
// The printer commands it asks the window to run.
enum class TOrvoTEFDOperacaoECF {
  opeAbreGerencial, opeFechaGerencial, opePulaLinhas, opeSubTotalizaCupom, opeFechaCupom, opeFechaVinculado,
  opeCancelaCupom, opeImprimePagamentos,
};
// The report a voucher copy is printed in.
enum class TOrvoTEFDTipoRelatorio { trGerencial, trVinculado };

// The TEF component: the state the fiscal-printer question looks at and the events through
// which it asks the window. An out value a handler leaves alone keeps what the component set
// before raising the event.
class ITEF {
 public:
  virtual ~ITEF() = default;
  // The current payment manager.
  virtual TOrvoTEFDTipo GPAtual() const = 0;
  // Whether the current manager has been initialised.
  virtual bool TefClassInicializado() const = 0;
  // Before the last receipt is cancelled: a card payment of it already confirmed to its manager
  // is cancelled there too (the customer would be charged for a sale that is undone). Gives what
  // was cancelled ("" when the receipt had no such payment); raises when the card could not be
  // cancelled, and the receipt must then stay.
  virtual std::string CancelarCartaoDoUltimoCupom() { return {}; }

  std::function<void(TOrvoTEFDInfoECF Operacao, std::string& RetornoECF)> OnInfoECF;
  std::function<void(TOrvoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, int32_t& AModalResult)>
      OnExibeMsg;
  // `Resp` is the current manager's reply.
  std::function<void(TOrvoTEFDOperacaoECF Operacao, orvo::tef::TOrvoTEFDResp& Resp, int32_t& RetornoECF)>
      OnComandaECF;
  std::function<void(double DescAcre, int32_t& RetornoECF)> OnComandaECFSubtotaliza;
  std::function<void(const std::string& IndiceECF, double Valor, int32_t& RetornoECF)> OnComandaECFPagamento;
  std::function<void(const std::string& COO, const std::string& IndiceECF, double Valor, int32_t& RetornoECF)>
      OnComandaECFAbreVinculado;
  std::function<void(TOrvoTEFDTipoRelatorio TipoRelatorio, int32_t Via, const orvo::rtl::TStringList& ImagemComprovante,
                     int32_t& RetornoECF)>
      OnComandaECFImprimeVia;
};

// ---- CT-e document list --------------------------------------------------------------------

// What the document e-mail reads of a CT-e of the CT-e component's list.
struct TDadosCTeEmail {
  std::string EmitCNPJ, EmitIE, EmitxNome, EmitxFant;
  std::string DestCNPJCPF, DestIE, DestxNome;
  int32_t nCT = 0;
  std::string chCTe;  // the authorisation protocol's access key
};

// The CT-e component's document list (Conhecimentos).
class IConhecimentosCTe {
 public:
  virtual ~IConhecimentosCTe() = default;
  virtual int Count() const = 0;
  // The document at the index; a range error outside the list.
  virtual TDadosCTeEmail GetItem(int Index) const = 0;
};

// ---- NFS-e --------------------------------------------------------------------------------

struct TCertificadoNFSe {
  std::string ArquivoPFX;
  std::string Senha;
  std::string NumeroSerie;
  // The trusted roots the services' servers are checked against (the tax services' setting);
  // empty: the system's.
  std::string ArquivoCA;
  bool operator==(const TCertificadoNFSe&) const = default;
};

// The folders and saving options a configuration of an NFS-e component sets together.
struct TPastasNFSe {
  std::string PathSchemas;
  std::string PathIniCidades;   // the older component's city list folder (the other leaves it)
  std::string PathIniProvedor;  // the older component's provider file folder (likewise)
  bool Salvar = true;           // the general saving of exchanges
  std::string PathSalvar;       // empty: the component's own default folder
  bool AdicionarLiteral = true;
  bool EmissaoPathNFSe = true;
  bool SepararPorCNPJ = false;
  bool SepararPorMes = true;
  bool SepararPorModelo = false;
  bool SalvarApenasNFSeProcessadas = false;  // set on the older component only
  std::string PathCan;
  std::string PathGer;
  std::string PathNFSe;
  bool operator==(const TPastasNFSe&) const = default;
};

// The texts of a DANFSe printer; the provider's logo is set on the older component's only.
struct TAjustesDANFSe {
  std::string Logo;
  std::optional<std::string> PrestLogo;
  std::string Prefeitura;
  bool operator==(const TAjustesDANFSe&) const = default;
};

// What both NFS-e components take.
class IComponenteNFSe {
 public:
  virtual ~IComponenteNFSe() = default;
  // A component made at its first use is made now (with every setting given so far); the steps
  // whose errors a settings read reports (the municipality's) then act on it directly.
  virtual void Construir() {}
  virtual void SetCertificados(const TCertificadoNFSe& certificado) = 0;
  virtual void SetSSLLib(orvo::dfe::TSSLLib valor) = 0;
  virtual void SetSSLCryptLib(orvo::dfe::TSSLCryptLib valor) = 0;
  virtual void SetSSLHttpLib(orvo::dfe::TSSLHttpLib valor) = 0;
  virtual void SetSSLXmlSignLib(orvo::dfe::TSSLXmlSignLib valor) = 0;
  virtual void SetAmbiente(orvo::dfe::TOrvoTipoAmbiente ambiente) = 0;
  // The time a provider may take to answer one request, in milliseconds.
  virtual void SetTempoLimite(int32_t /*milissegundos*/) {}
  virtual void SetPastas(const TPastasNFSe& pastas) = 0;
  // The municipality (0: none). The multi-provider component resolves the municipality's
  // provider, version and addresses here and raises its error for a code it does not know.
  virtual void SetCodigoMunicipio(int32_t codigo) = 0;
  // The PDF folder of its DANFSe printer.
  virtual void SetPathPDFDANFSe(const std::string& pasta) = 0;
  // Whether a DANFSe printer is linked to the component.
  virtual bool TemDANFSe() const = 0;
  virtual void ConfigurarDANFSe(const TAjustesDANFSe& ajustes) = 0;
};

// What the issuer authenticates with at the providers (the settings' [NFSe] keys).
struct TCredenciaisNFSe {
  std::string Usuario;
  std::string Senha;
  std::string ChaveAcesso;
  std::string ChaveAutoriz;
  std::string FraseSecr;
};

// The multi-provider component.
class IComponenteNFSeX : public IComponenteNFSe {
 public:
  // Drops the certificate its security facade holds, so the next operation loads the one set.
  virtual void DescarregarCertificado() = 0;
  // The issuer's user, password, access key, authorisation key and secret phrase for the
  // providers that authenticate with them.
  virtual void SetEmitenteWS(const TCredenciaisNFSe& credenciais) = 0;
  // The city hall's CNPJ, for the providers whose messages carry it.
  virtual void SetCNPJPrefeitura(const std::string& /*cnpj*/) {}
  // The provider's own layout.
  virtual void SetLayoutProvedor() = 0;
  // Empty when the municipality set has its provider served (or none is set); else that its
  // provider and version are not available, naming the municipality.
  virtual std::string ProvedorIndisponivel() const = 0;
};

// The older component.
class IComponenteNFSeAntigo : public IComponenteNFSe {
 public:
  // Reads the city list and the provider file for the municipality set; raises for a
  // municipality they do not know.
  virtual void SetConfigMunicipio() = 0;
  // The city hall's access key of the issuer ([NFSe] WSChaveAcesso), for the layouts whose
  // requests carry one (Agili, Giap, Governa, CTA...).
  virtual void SetChaveAcesso(const std::string& /*chave*/) {}
  // The city hall's CNPJ ([NFSe] CNPJPrefeitura), for the layouts whose requests name it (Agili's
  // managing unit, WebFisco's city hall).
  virtual void SetCNPJPrefeitura(const std::string& /*cnpj*/) {}
  // Whether the writers take the accents out of the texts ([NFSe] RetirarAcentos, on by default).
  virtual void SetRetirarAcentos(bool /*retirar*/) {}
};

}  // namespace orvo::monitor
