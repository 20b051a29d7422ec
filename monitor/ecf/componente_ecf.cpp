// monitor/ecf/componente_ecf.cpp — the main window's fiscal printer.
#include "monitor/ecf/componente_ecf.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/ecf_class.h"
#include "ecf/modelos_ecf.h"
#include "monitor/core/acoes_teste.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {
namespace {

bool NomeDePortaMapeavel(const std::string& nome) {
  for (const char* prefixo : {"COM", "LPT"}) {
    int32_t numero = 0;
    if (nome.rfind(prefixo, 0) == 0 && nome.size() > 3 && rtl::TryStrToInt(nome.substr(3), numero) && numero > 0 &&
        nome.substr(3).find_first_not_of("0123456789") == std::string::npos)
      return true;
  }
  return false;
}

// Gives the printer's device the map; a printer open on a path its port no longer stands for is
// closed, to be opened on the new one.
void TrocarMapaPortas(ecf::TOrvoECF& ecf, std::map<std::string, std::string> mapa) {
  devices::TOrvoDevice& device = ecf.Device();
  const std::string caminho = device.CaminhoDaPorta();
  device.MapaPortas = std::move(mapa);
  if (ecf.Ativo() && device.CaminhoDaPorta() != caminho) ecf.Desativar();
}

// Tells through `avisar` each pair of the settings' map left out and each mapped path that does
// not exist.
void AvisarDoMapaPortas(const std::map<std::string, std::string>& mapa, const std::vector<std::string>& recusados,
                        const std::function<void(const std::string&)>& avisar) {
  for (const std::string& par : recusados)
    avisar("[ECF] MapaPortas: \"" + par + "\" ignorado (use COMn=/dev/... ou LPTn=/dev/...)");
  std::error_code ec;
  for (const auto& [nome, caminho] : mapa)
    if (!std::filesystem::exists(caminho, ec))
      avisar("[ECF] MapaPortas: a porta " + nome + " está mapeada para " + caminho +
             ", que não existe; ela não aparece entre as portas");
}

}  // namespace

std::map<std::string, std::string> LerMapaPortasECF(const std::string& texto, std::vector<std::string>* recusados) {
  std::map<std::string, std::string> mapa;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    size_t fim = texto.find(';', inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string par = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    const size_t igual = par.find('=');
    const std::string nome = igual == std::string::npos ? std::string() : rtl::Utf8UpperCase(rtl::Trim(par.substr(0, igual)));
    const std::string caminho = igual == std::string::npos ? std::string() : rtl::Trim(par.substr(igual + 1));
    if (igual == std::string::npos || !NomeDePortaMapeavel(nome) || caminho.rfind("/dev/", 0) != 0 ||
        caminho.find("/../") != std::string::npos) {
      if (recusados && !rtl::Trim(par).empty()) recusados->push_back(rtl::Trim(par));
      continue;
    }
    mapa[nome] = caminho;
  }
  return mapa;
}

TComponenteECF::TComponenteECF(std::map<std::string, std::string> mapa_portas, const std::string& pasta_dados)
    : FMapaPortas(mapa_portas) {
  FPartes.AoCriar([this, mapa = std::move(mapa_portas), pasta_dados](TPartes& p) {
    p.ECF.Device().MapaPortas = mapa;
    if (!pasta_dados.empty()) p.Virtual.SetPastaDados(pasta_dados);
    p.Virtual.SetECF(&p.ECF);
    // The low-paper notice goes to the window's handler, when it attaches one.
    p.ECF.SetOnMsgPoucoPapel([this] {
      if (OnMsgPoucoPapel) OnMsgPoucoPapel();
    });
  });
}

std::optional<std::map<std::string, std::string>> TComponenteECF::TomarMapaPendente() {
  std::lock_guard<std::mutex> trava(FTravaMapa);
  std::optional<std::map<std::string, std::string>> mapa;
  mapa.swap(FMapaPendente);
  return mapa;
}

void TComponenteECF::Ativar() {
  ecf::TOrvoECF& ecf = ECF();
  if (auto mapa = TomarMapaPendente()) TrocarMapaPortas(ecf, std::move(*mapa));
  ecf.Ativar();
}

void TComponenteECF::AplicarMapaPendente() {
  if (auto mapa = TomarMapaPendente())
    FPartes.Aplicar([mapa = std::move(*mapa)](TPartes& p) { TrocarMapaPortas(p.ECF, mapa); });
}

void TComponenteECF::SetMapaPortas(std::map<std::string, std::string> mapa, bool livre) {
  FMapaPortas = mapa;
  if (!livre) {
    std::lock_guard<std::mutex> trava(FTravaMapa);
    FMapaPendente = std::move(mapa);
    return;
  }
  {
    std::lock_guard<std::mutex> trava(FTravaMapa);
    FMapaPendente.reset();
  }
  FPartes.Aplicar([mapa = std::move(mapa)](TPartes& p) { TrocarMapaPortas(p.ECF, mapa); });
}

void TComponenteECF::SetModelo(int32_t modelo) {
  // The makers' drivers are registered when a model is first chosen: a monitor whose settings
  // name no fiscal printer never builds their registry, nor the printer.
  const ecf::TOrvoECFModelo escolhido = ecf::ModeloECFDoIndice(modelo);
  if (escolhido == ecf::ecfNenhum) {
    FPartes.Aplicar([](TPartes& p) { p.ECF.SetModelo(ecf::ecfNenhum); });
    return;
  }
  ecf::RegistrarModelosECF();
  ECF().SetModelo(escolhido);
  AplicarBibliotecaBematech();
}

void TComponenteECF::SetBibliotecaBematech(const TBibliotecaBematech& ajustes) {
  FBematech = ajustes;
  // A printer not made yet has no model, so no Bematech driver: a model chosen later takes them.
  if (FPartes.Criado()) AplicarBibliotecaBematech();
}

void TComponenteECF::AplicarBibliotecaBematech() {
  auto* bematech = dynamic_cast<ecf::TOrvoECFBematech*>(&ECF().ECF());
  if (bematech == nullptr) return;
  const TBibliotecaBematech& b = FBematech;
  if (!b.Arquivo.empty()) bematech->ArquivoBemafi32 = b.Arquivo;
  bematech->ChaveK1 = b.ChaveK1;
  bematech->ChaveK2 = b.ChaveK2;
  bematech->Empresa = {b.RazaoSocial, b.Endereco, b.Numero, b.Complemento, b.Bairro, b.Cidade,
                       b.CEP,         b.Telefone, b.Fax,    b.Contato,     b.CodigoMunicipio};
}

TOrvoECFEstado TComponenteECF::Estado() {
  // The window's states carry the same names as the printer's.
  static const std::pair<const char*, TOrvoECFEstado> kEstados[] = {
      {"estNaoInicializada", TOrvoECFEstado::estNaoInicializada}, {"estDesconhecido", TOrvoECFEstado::estDesconhecido},
      {"estLivre", TOrvoECFEstado::estLivre},                     {"estVenda", TOrvoECFEstado::estVenda},
      {"estPagamento", TOrvoECFEstado::estPagamento},             {"estRelatorio", TOrvoECFEstado::estRelatorio},
      {"estBloqueada", TOrvoECFEstado::estBloqueada},             {"estRequerZ", TOrvoECFEstado::estRequerZ},
      {"estRequerX", TOrvoECFEstado::estRequerX},                 {"estNaoFiscal", TOrvoECFEstado::estNaoFiscal}};
  const std::string nome = ecf::NomeEstadoECF(ECF().Estado());
  for (const auto& [texto, estado] : kEstados)
    if (nome == texto) return estado;
  return TOrvoECFEstado::estDesconhecido;
}

std::string TComponenteECF::IndiceDaImpressora(const std::string& indice) {
  const std::string procurado = rtl::Trim(indice);
  auto numero = [](const std::string& texto, int32_t& n) {
    return !texto.empty() && texto.find_first_not_of("0123456789") == std::string::npos && rtl::TryStrToInt(texto, n);
  };
  int32_t n = 0;
  if (!numero(procurado, n)) return indice;
  auto& formas = ECF().FormasPagamento();
  for (auto* forma : formas)
    if (rtl::Trim(forma->Indice) == procurado) return forma->Indice;
  for (auto* forma : formas) {
    int32_t outro = 0;
    if (numero(rtl::Trim(forma->Indice), outro) && outro == n) return forma->Indice;
  }
  return indice;
}

bool TComponenteECF::TemFormaPagamento(const std::string& CodFormaPagto) {
  const std::string indice = IndiceDaImpressora(CodFormaPagto);
  for (auto* forma : ECF().FormasPagamento())
    if (forma->Indice == indice) return true;
  return false;
}

void RegistrarComponenteECF(TfrmOrvoNfeMonitor& monitor) {
  // The map comes with the first load of the settings, before anything opens the printer.
  auto componente = std::make_unique<TComponenteECF>(std::map<std::string, std::string>{}, PastaDoPrograma());
  TComponenteECF* ecf = componente.get();
  // The port choice: the serial ports that open, up to "COM64", through the map in force, looked
  // for when first needed and again after the map changes. The search has a device of its own: a
  // device thread may be working the printer's.
  monitor.AcharPortasSeriais = [ecf] {
    devices::TOrvoDevice busca;
    busca.MapaPortas = ecf->MapaPortas();
    rtl::TStringList portas;
    busca.AcharPortasSeriais(portas, 64);
    std::vector<std::string> nomes;
    for (int i = 0; i < portas.Count(); ++i) nomes.push_back(portas[i]);
    return nomes;
  };
  // Each load of the settings takes the map it reads; the first one and a changed one are told,
  // on the pane and in the log. A map given while a device action runs is taken the moment the
  // action is over (then the printer is not worked by another thread), before the loop serves
  // anything else; the printer's next opening takes it too, whichever comes first.
  monitor.TomarMapaPortas = [ecf, &monitor, lido = false](const rtl::TMemIniFile& ini) mutable {
    std::vector<std::string> recusados;
    std::map<std::string, std::string> mapa = LerMapaPortasECF(ini.ReadString("ECF", kChaveMapaPortasECF, ""), &recusados);
    const bool primeiro = !std::exchange(lido, true);
    const bool mudou = mapa != ecf->MapaPortas();
    if (primeiro || mudou)
      AvisarDoMapaPortas(mapa, recusados, [&monitor](const std::string& aviso) { monitor.RegistrarAviso(aviso); });
    if (!mudou) return false;
    const bool livre = !monitor.EsperaDispositivo.Ocupado();
    ecf->SetMapaPortas(std::move(mapa), livre);
    if (!livre) monitor.EsperaDispositivo.AoTerminar([ecf] { ecf->AplicarMapaPendente(); });
    return true;
  };
  monitor.OrvoECF1 = std::move(componente);
  monitor.OrvoGAV1 = std::make_unique<TComponenteGaveta>();
  AdicionarAcoesTesteECF(monitor);
}

void AdicionarAcoesTesteECF(TfrmOrvoNfeMonitor& monitor) {
  struct Botao {
    const char* id;
    const char* legenda;
    void (IECF::*operacao)();
    const char* resposta;
  };
  static const Botao kBotoes[] = {{"btnLeituraX", "Leitura X", &IECF::LeituraX, "OK: Leitura X"},
                                  {"btnReducaoZ", "Redução Z", &IECF::ReducaoZ, "OK: Redução Z"},
                                  {"Button3", "Cancela Ultimo Cupom", &IECF::CancelaCupom, "OK: Cupom Cancelado"}};
  for (const Botao& botao : kBotoes) {
    monitor.Acoes.push_back(
        {botao.id, "pSATECF", botao.legenda, {}, [&botao](TfrmOrvoNfeMonitor& m, const std::vector<std::string>&) {
           m.mCmd.Clear();
           m.mResp.Clear();
           if (!m.OrvoECF1) throw std::runtime_error("Impressora fiscal não disponível.");
           IECF& ecf = *m.OrvoECF1;
           // Made here, on the main loop, before the device thread works it.
           ecf.Construir();
           ITEF* tef = m.OrvoTEFD1.get();
           const int32_t modelo = m.Controles.cbxModelo;
           const std::string porta = m.Controles.cbxPortaTexto;
           const int32_t tempo = InteiroDoCampoDaChave(m.Controles.seTimeOut, "ECF", "Timeout");
           const bool cancelamento = botao.operacao == &IECF::CancelaCupom;
           std::string cartao;
           // The printer is worked off the main loop: commands and the console go on meanwhile.
           // A failure leaves the printer as it left it, for the operator to see its state.
           {
             TPainelDaAcao painel(m);
             m.EsperaDispositivo.Executar(m.Loop(), [&] {
               ecf.SetModelo(modelo);
               ecf.SetPorta(porta);
               ecf.SetTimeOut(tempo);
               ecf.SetIntervaloAposComando(100);
               ecf.SetPaginaDeCodigo(0);
               ecf.Ativar();
               // The coupon first, the card after: the card's cancellation prints a voucher, after
               // which the coupon is no longer the printer's last document and could never be
               // cancelled. A coupon the printer does not cancel leaves the card as it is.
               (ecf.*botao.operacao)();
               if (cancelamento && tef) cartao = tef->CancelarCartaoDoUltimoCupom();
               ecf.Desativar();
             });
           }
           m.mResp.Add(botao.resposta + (cartao.empty() ? std::string() : " (" + cartao + ")"));
           m.SetStatusBar1("");
           return TResultadoAcao{};
         }});
  }
}

}  // namespace orvo::monitor
