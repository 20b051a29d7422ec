// monitor/ecf/componente_ecf.h — the main window's fiscal printer: the fiscal printer component
// behind the window's interface (the configuration sets its model, port and time-out; the test
// page and the card-payment events activate it and read its state and totals).
//
// The virtual printer (model 17 of the settings) keeps its fiscal memory, "orvoecf001.ini", in
// the program folder.
//
// The setting "[ECF] MapaPortas" of the configuration file, read at start and at every load of
// the settings, names the device path of a "COMn" or "LPTn" port
// ("COM1=/dev/ttyUSB0;COM2=/dev/pts/7"): the port choice lists the mapped ports that open, and the
// printer opens the mapped path. A printer open when the map changes takes it at its next opening.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ecf/gaveta/gaveta.h"
#include "ecf/orvo_ecf.h"
#include "ecf/virtual/orvo_ecf_virtual.h"
#include "monitor/core/componente_adiado.h"
#include "monitor/core/componentes_monitor.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

inline constexpr const char* kChaveMapaPortasECF = "MapaPortas";

// The port map of the setting's text: pairs "COMn=/dev/…" or "LPTn=/dev/…" separated by ";";
// names are taken in upper case; a pair of another form (a name that is no COM or LPT port, a
// path outside /dev) is left out, and added to `recusados` when given.
std::map<std::string, std::string> LerMapaPortasECF(const std::string& texto,
                                                    std::vector<std::string>* recusados = nullptr);

// The printer and its virtual printer are made the first time a command, the console or a model of
// the settings needs them: a shop without a fiscal printer never makes either. Until then the
// settings given (the port, the time-out...) are kept in order and given to the printer the moment
// it is made, so it then holds what it would hold had it been made at the start; a model other
// than none makes it at once, and a printer never made is not active.
class TComponenteECF final : public IECF {
 public:
  // The virtual printer keeps its state file in `pasta_dados` (the program folder).
  explicit TComponenteECF(std::map<std::string, std::string> mapa_portas = {}, const std::string& pasta_dados = "");
  void Construir() override { FPartes.Obter(); }
  bool Criado() const { return FPartes.Criado(); }
  void SetModelo(int32_t modelo) override;
  void SetBibliotecaBematech(const TBibliotecaBematech& ajustes) override;
  void SetPorta(const std::string& porta) override {
    FPartes.Aplicar([porta](TPartes& p) { p.ECF.SetPorta(porta); });
  }
  void SetTimeOut(int32_t segundos) override {
    FPartes.Aplicar([segundos](TPartes& p) { p.ECF.SetTimeOut(segundos); });
  }
  void SetIntervaloAposComando(int32_t milissegundos) override {
    FPartes.Aplicar([milissegundos](TPartes& p) { p.ECF.SetIntervaloAposComando(milissegundos); });
  }
  void SetPaginaDeCodigo(int32_t pagina) override {
    FPartes.Aplicar([pagina](TPartes& p) { p.ECF.SetPaginaDeCodigo(static_cast<uint16_t>(pagina)); });
  }
  bool Ativo() const override { return FPartes.Criado() && FPartes->ECF.Ativo(); }
  // Opens the printer; a port map given while a device action worked it is taken first.
  void Ativar() override;
  // The port map in force: the last one given.
  const std::map<std::string, std::string>& MapaPortas() const { return FMapaPortas; }
  // Another port map, on the main loop. `livre`: no device action works the printer, which takes
  // the map at once; otherwise the map waits for the action's end (AplicarMapaPendente) or the
  // printer's next opening, whichever comes first. Either way a printer open on a path its port
  // no longer stands for is closed before it is used again, so no frame goes to the old path.
  void SetMapaPortas(std::map<std::string, std::string> mapa, bool livre);
  // On the main loop once no device action works the printer: a map that waits is taken now.
  void AplicarMapaPendente();
  void Desativar() override { ECF().Desativar(); }
  void LeituraX() override { ECF().LeituraX(); }
  void ReducaoZ() override { ECF().ReducaoZ(); }
  double Subtotal() override { return ECF().Subtotal(); }
  double TotalPago() override { return ECF().TotalPago(); }
  TOrvoECFEstado Estado() override;
  // Coupon operations the component runs itself go through it (its log label, checks, events and
  // lock); the others reach the printer's driver directly.
  void AbreCupom() override { ECF().AbreCupom(); }
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
                 const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                 int32_t CodDepartamento) override {
    ECF().VendeItem(Codigo, Descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo, Unidade,
                    TipoDescontoAcrescimo, DescontoAcrescimo, CodDepartamento);
  }
  void SubtotalizaCupom(double DescontoAcrescimo) override { ECF().SubtotalizaCupom(DescontoAcrescimo); }
  // The payment method is found by the printer's own index format: "2" names the method "02"
  // of a printer that numbers them with two digits, and "02" the method "2" of one that does not.
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor) override {
    ECF().EfetuaPagamento(IndiceDaImpressora(CodFormaPagto), Valor);
  }
  void FechaCupom() override { ECF().FechaCupom(); }
  void CancelaCupom() override { ECF().CancelaCupom(); }
  bool TemFormaPagamento(const std::string& CodFormaPagto) override;
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, double Valor) override {
    ECF().ECF().AbreCupomVinculado(COO, IndiceDaImpressora(CodFormaPagto), "", Valor);
  }
  void LinhaCupomVinculado(const std::string& Linha) override { ECF().ECF().LinhaCupomVinculado(Linha); }
  void AbreRelatorioGerencial() override { ECF().ECF().AbreRelatorioGerencial(); }
  void LinhaRelatorioGerencial(const std::string& Linha) override { ECF().ECF().LinhaRelatorioGerencial(Linha); }
  void FechaRelatorio() override { ECF().FechaRelatorio(); }
  void PulaLinhas() override { ECF().PulaLinhas(); }

  // The printer and the virtual printer, made now when they were not yet.
  ecf::TOrvoECF& ECF() { return FPartes->ECF; }
  ecf::TOrvoECFVirtual& ECFVirtual() { return FPartes->Virtual; }
  // The printer's index of the payment method a number names: the index as the printer writes
  // it when one of its methods has the same number; the text as given otherwise.
  std::string IndiceDaImpressora(const std::string& indice);

 private:
  struct TPartes {
    // Made before the printer and gone after it: the printer unlinks itself when it goes.
    ecf::TOrvoECFVirtual Virtual;
    ecf::TOrvoECF ECF;
  };
  // The library settings given to the driver when it is the Bematech one.
  void AplicarBibliotecaBematech();
  std::optional<std::map<std::string, std::string>> TomarMapaPendente();
  TBibliotecaBematech FBematech;
  TComponenteAdiado<TPartes> FPartes;
  std::map<std::string, std::string> FMapaPortas;
  // A map given while a device thread worked the printer, for its next opening.
  std::mutex FTravaMapa;
  std::optional<std::map<std::string, std::string>> FMapaPendente;
};

// The window's cash drawer: the drawer component, its port given by the configuration.
class TComponenteGaveta : public IGaveta {
 public:
  void SetPorta(const std::string& porta) override { FGaveta.SetPorta(porta); }
  ecf::TOrvoGAV& Gaveta() { return FGaveta; }

 private:
  ecf::TOrvoGAV FGaveta;
};

// Installs the window's fiscal printer: reads the port map of the configuration file in the
// program folder (a pair left out and a mapped path that does not exist are told on the answer
// pane, so that a port missing from the choice is explained; a load of the settings that changes
// the map tells them again and has the ports looked for again), fills the window's port choice with the serial ports that open (the mapped
// ones first), fills the model registry and adds the console's fiscal printer actions.
void RegistrarComponenteECF(TfrmOrvoNfeMonitor& monitor);

// The console's fiscal printer buttons of the "S@T / ECF" page: "Leitura X", "Redução Z" and
// "Cancela Ultimo Cupom". Each takes the page's model, port and time-out (100 ms after each
// command, code page 0), activates the printer, runs, answers "OK: …" in the answer pane (the
// status cleared) and deactivates it; a failure leaves the printer active and reaches the page
// with its message. The printer is worked off the main loop, one action at a time. Cancelling a
// receipt whose card payment was confirmed cancels the card first, or refuses.
void AdicionarAcoesTesteECF(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
