// monitor/sat/comando_sat.cpp — the SAT commands, the SAT part of the main window and the
// adapters that put the SAT component and the CF-e receipt behind the window's interfaces.
#include "monitor/sat/comando_sat.h"

#include <exception>
#include <memory>
#include <string>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/pasta_unidade_c.h"
#include "monitor/core/util_unit.h"
#include "monitor/sat/acoes_teste_sat.h"
#include "monitor/sat/configurar_sat.h"
#include "monitor/sat/venda_ini.h"
#include "platform/report/output.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "platform/rtl/utf8_text.h"
#include "sat/qzd_cfe.h"
#include "sat/sat.h"
#include "sat/sat_extrato_class.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::Trim;

constexpr const char* kCRLF = "\r\n";

// The SAT component behind the window's interface: what it asks for and the lines it logs go to
// the handlers the window attaches to the interface (read when asked, so handlers attached after
// this adapter are the ones called).
class TSATDoMonitor : public ISAT {
 public:
  explicit TSATDoMonitor(orvo::sat::TOrvoSATExtratoClass* extrato) {
    Componente.AoCriar([this, extrato](orvo::sat::TOrvoSAT& sat) {
      sat.OnGetcodigoDeAtivacao = [this](std::string& chave) {
        if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(chave);
      };
      sat.OnGetsignAC = [this](std::string& chave) {
        if (OnGetsignAC) OnGetsignAC(chave);
      };
      sat.OnGravarLog = [this](const std::string& linha, bool& tratado) {
        if (OnGravarLog) OnGravarLog(linha, tratado);
      };
      sat.SetExtrato(extrato);
    });
  }
  TComponenteAdiado<orvo::sat::TOrvoSAT> Componente;
};

// The CF-e receipt behind the window's interface: the logo, the preview switch and the printer a
// configuration load gives it.
class TExtratoSATDoMonitor : public IExtratoSAT {
 public:
  explicit TExtratoSATDoMonitor(std::unique_ptr<orvo::sat::TOrvoSATExtratoClass> componente)
      : Componente(std::move(componente)) {}
  void CarregarLogo(const std::string& arquivo) override { Componente->PictureLogo = orvo::rtl::LoadFileBytes(arquivo); }
  void SetMostraPreview(bool mostrar) override { Componente->MostraPreview = mostrar; }
  void SetImpressora(const std::string& impressora) override { Componente->Impressora = impressora; }
  orvo::dfe::TCasasDecimais& CasasDecimais() override { return Componente->CasasDecimais(); }
  std::unique_ptr<orvo::sat::TOrvoSATExtratoClass> Componente;
};

// The "[Retorno]" block: success, session, code and message, lines joined by CR LF without a
// final one.
std::string Retorno(bool sucesso, int32_t sessao, const std::string& codigo, const std::string& mensagem) {
  return std::string("[Retorno]") + kCRLF + "Sucesso=" + (sucesso ? "1" : "0") + kCRLF +
         "Sessao=" + std::to_string(sessao) + kCRLF + "Codigo=" + codigo + kCRLF + "Mensagem=" + mensagem;
}

}  // namespace

TMonitorSAT::TMonitorSAT(TfrmOrvoNfeMonitor& monitor, TComponenteAdiado<orvo::sat::TOrvoSAT>& sat,
                         orvo::sat::TOrvoSATExtratoClass& extrato,
                         std::function<void(const std::string& arquivo)> definir_logo)
    : OrvoSAT1(sat),
      OrvoSATExtratoFortes1(extrato),
      DefinirLogo(std::move(definir_logo)),
      ApagarArquivoComEspera(orvo::foundation::ApagarArquivoComEspera),
      FMonitor(monitor) {
  // The exchange's lines (time-outs, approved transactions) go to the answer pane and, with the
  // command log on, to the command log.
  TEF.Config.Log = [this](const std::string& linha) { FMonitor.RegistrarAviso(linha); };
}

void TMonitorSAT::ConfigurarSAT(const std::string& arquivo_venda) {
  FMonitor.mResp.Clear();
  mVendaEnviar.clear();
  const std::string pasta = PastaDoPrograma();
  {
    const orvo::rtl::TMemIniFile config(pasta + kArquivoConfiguracao);
    TEF.Config.PastaRaiz = PastaDaUnidadeC(config);
    TEF.Config.TempoLimiteResposta = InteiroDaConfiguracao(config, "SAT", "TEFTempoLimite", 180);
  }
  orvo::monitor::ConfigurarSAT(*OrvoSAT1, pasta, arquivo_venda, FMonitor.Controles.TipoDllSat);
}

void TMonitorSAT::CarregarCFeDoIni(const std::string& arquivo_venda) {
  TEF.ApagarArquivosTEF();
  const std::unique_ptr<orvo::rtl::TMemIniFile> ini = AbrirIniDaVenda(PastaDoPrograma(), arquivo_venda);
  orvo::sat::TCFe& cfe = OrvoSAT1->CFe();
  OrvoSAT1->InicializaCFe();
  ModoImpressao = ini->ReadString("ide", "ModoImp", "I");
  LerCFeDoIni(*ini, cfe, FMonitor.Controles.ckbArredondar);
  // The sale data as the writer makes them: UTF-8 with their declaration, sent as they are.
  mVendaEnviar = cfe.GerarXML(true);
  TEF.TEFImpresso = false;
  ModoImpressao = orvo::rtl::Utf8UpperCase(Trim(ModoImpressao));
  TEF.ExecutarPagamentosTEF(*ini, cfe.ide.nCFe,
                            {FMonitor.Controles.ckTef, FMonitor.Controles.ckTefSeparado, FMonitor.Controles.cbxImpressora});
}

std::string TMonitorSAT::PagamentosSemCFe(bool ACFeDesconhecido) const {
  if (TEF.PagamentosAprovados.empty()) return "";
  // A sale the library did not answer may have its CF-e: the cards are not said to be without one.
  std::string texto = ACFeDesconhecido ? " - Pagamento com cartao aprovado pelo TEF, CF-e em estado desconhecido:"
                                       : " - Pagamento com cartao aprovado pelo TEF sem CF-e emitido:";
  bool primeiro = true;
  for (const TPagamentoTEFAprovado& p : TEF.PagamentosAprovados) {
    texto += (primeiro ? " " : "; ") + p.Valor + " (forma " + p.Codigo + ", documento " + p.Documento + ")";
    primeiro = false;
  }
  return texto;
}

// After the device accepted the sale the CF-e exists: a receipt that cannot be printed is told
// after the sale's answer, never as a failed sale (the point-of-sale program would sell again).
// The receipt goes to the print service after the command, off the intake, its failure told the
// same way.
std::string TMonitorSAT::ImprimirVenda(const std::string& arquivo_venda) {
  const orvo::rtl::TTrabalhosAdiados::TGrupo grupo(FalhaDoExtrato);
  try {
    TControlesConfiguracao& c = FMonitor.Controles;
    const std::string logo = Trim(c.edtLogoCpe);
    if (!logo.empty()) {
      if (DefinirLogo)
        DefinirLogo(logo);
      else
        OrvoSATExtratoFortes1.Logo = logo;
    }
    const std::unique_ptr<orvo::rtl::TMemIniFile> ini = AbrirIniDaVenda(PastaDoPrograma(), arquivo_venda);
    ModoImpressao = ini->ReadString("ide", "ModoImp", "I");
    if (Trim(ModoImpressao) == "V") return "";
    int32_t copias = 1;
    if (TEF.TEFImpresso && c.ckTefSeparado) {
      // The card voucher went on its own: the manager's response is done with.
      orvo::foundation::ApagarArquivoComEspera(TEF.ArquivoRespostaTEF(), 1000);
    } else if (TEF.TEFImpresso) {
      copias = 2;
    } else {
      // A copies setting that is no number fails the print, never prints one in its place.
      copias = CopiasDaConfiguracao(c.edtNumCopia, "Copias");
      if (copias == 0) c.edtNumCopia = "1";
      if (copias < 1) copias = 1;
    }
    // The copies as one print job.
    OrvoSATExtratoFortes1.SetNumCopias(copias);
    OrvoSAT1->ImprimirExtrato();
  } catch (const std::exception& e) {
    return FalhaDoExtrato(e.what());
  }
  return "";
}

std::string TMonitorSAT::FalhaDoExtrato(const std::string& falha) {
  return std::string(kCRLF) + "Erro ao imprimir o extrato do CF-e: " + falha;
}

std::string TMonitorSAT::CriarEnviarCFe(const std::string& arquivo_venda) {
  // A sale file that is missing, empty, out of the program folder or holds a number that is none
  // is refused before the device is called: the command's error, never a sale without items.
  {
    CaminhoDaVenda(PastaDoPrograma(), arquivo_venda);
    const std::unique_ptr<orvo::rtl::TMemIniFile> ini = AbrirIniDaVenda(PastaDoPrograma(), arquivo_venda);
    orvo::sat::TCFe conferencia;
    LerCFeDoIni(*ini, conferencia, FMonitor.Controles.ckbArredondar);
  }
  // What the card payments of an earlier sale left is not this sale's, even when this one fails
  // before its payments.
  TEF.PagamentosAprovados.clear();
  TEF.FalhasDosComprovantes.clear();
  // Nor is the device's last reply: a sale that fails before the device answers it names no
  // session (0), never the earlier sale's.
  OrvoSAT1->Resposta().Clear();
  try {
    ConfigurarSAT(arquivo_venda);
    CarregarCFeDoIni(arquivo_venda);
    OrvoSAT1->EnviarDadosVenda(mVendaEnviar);
    const orvo::sat::TOrvoSATResposta& r = OrvoSAT1->Resposta();
    if (r.codigoDeRetorno == 6000) {
      // What the device returned is shown as received; the sale as built, before it is sent, never
      // is (an earlier sale's reply says nothing of it).
      FMonitor.LoadXML(OrvoSAT1->CFe().AsXMLString(), "mRecebido");
      const std::string falha_do_extrato = ImprimirVenda(arquivo_venda);
      return Retorno(true, r.numeroSessao, std::to_string(r.codigoDeRetorno), r.mensagemRetorno) + kCRLF +
             "NumeroCFe=" + std::to_string(OrvoSAT1->CFe().ide.nCFe) + kCRLF + "ChaveCFe=" + OrvoSAT1->CFe().infCFe.ID +
             TEF.FalhasDosComprovantes + falha_do_extrato;
    }
    return Retorno(false, r.numeroSessao, std::to_string(r.codigoDeRetorno), r.mensagemRetorno + PagamentosSemCFe()) +
           TEF.FalhasDosComprovantes;
  } catch (const orvo::sat::EOrvoSATSemResposta& e) {
    return Retorno(false, OrvoSAT1->Resposta().numeroSessao, "99999", e.what() + PagamentosSemCFe(true)) +
           TEF.FalhasDosComprovantes;
  } catch (const std::exception& e) {
    return Retorno(false, OrvoSAT1->Resposta().numeroSessao, "99999", e.what() + PagamentosSemCFe()) +
           TEF.FalhasDosComprovantes;
  }
}

void TMonitorSAT::CarregarCFeDoArquivo(const std::string& arquivo) {
  orvo::sat::TCFe& cfe = OrvoSAT1->CFe();
  // The reader completes the model it is given with what a file holds: the file's CF-e is read
  // into an empty one, or a file of no CF-e would print or cancel the sale before it.
  cfe.Clear();
  cfe.LoadFromFile(arquivo);
  const std::string texto = Trim(cfe.XMLOriginal());
  if (texto.empty()) {
    cfe.Clear();
    throw orvo::foundation::EOrvoException("Arquivo " + arquivo + " vazio: não traz CF-e");
  }
  // A cancellation's file is no sale: it has no CF-e to print or cancel (its receipt is printed
  // when the device accepts the cancellation).
  if (texto.find("<CFeCanc") != std::string::npos) {
    cfe.Clear();
    throw orvo::foundation::EOrvoException(
        "Arquivo " + arquivo +
        " é o cancelamento de um CF-e (CFeCanc), não uma venda: o extrato do cancelamento é impresso pelo "
        "SAT.cancelar quando o SAT aceita o cancelamento");
  }
  if (texto.find("<CFe") != std::string::npos && !texto.ends_with("</CFe>")) {
    cfe.Clear();
    throw orvo::foundation::EOrvoException("Arquivo " + arquivo + " incompleto: o CF-e não termina em </CFe>");
  }
  if (!orvo::foundation::ContemSoDigitos(cfe.infCFe.ID)) {
    cfe.Clear();
    throw orvo::foundation::EOrvoException("CF-e sem chave de acesso no arquivo " + arquivo);
  }
}

std::string TMonitorSAT::CancelarCFe(const std::string& arquivo) {
  std::string falha_do_extrato;
  try {
    ConfigurarSAT("");
    // A cancellation of an earlier command is not this one's.
    OrvoSAT1->CFeCanc().Clear();
    // Without a file nothing is cancelled: the answer says so, never the message of the device's
    // last command, which may be another sale's.
    const std::string nome = Trim(arquivo);
    if (nome.empty()) return "Erro:Arquivo do CF-e não informado";
    CarregarCFeDoArquivo(nome);
    OrvoSAT1->CFe2CFeCanc();
    mCancelamentoEnviar = OrvoSAT1->CFeCanc().GerarXML(true);
    OrvoSAT1->CancelarUltimaVenda(Trim(OrvoSAT1->CFeCanc().infCFe.chCanc), mCancelamentoEnviar);
    if (OrvoSAT1->Resposta().codigoDeRetorno == 7000) {
      FMonitor.LoadXML(OrvoSAT1->CFeCanc().AsXMLString(), "mRecebido");
      // The sale is cancelled: a receipt that cannot be printed does not undo that, its failure
      // is told after the cancellation's answer. It goes to the print service after the
      // command, off the intake.
      const auto falha = [](const std::string& motivo) {
        return std::string(kCRLF) + "Erro ao imprimir o extrato do cancelamento: " + motivo;
      };
      const orvo::rtl::TTrabalhosAdiados::TGrupo grupo(falha);
      try {
        OrvoSATExtratoFortes1.SetNumCopias(1);
        OrvoSAT1->ImprimirExtratoCancelamento();
      } catch (const std::exception& e) {
        falha_do_extrato = falha(e.what());
      }
    }
    const std::string id = Trim(OrvoSAT1->CFeCanc().infCFe.ID);
    if (!id.empty()) return "OK CFe: " + id + falha_do_extrato;
    return "Erro: " + OrvoSAT1->Resposta().mensagemRetorno;
  } catch (const std::exception& e) {
    return std::string("Erro:") + e.what();
  }
}

std::string TMonitorSAT::ImprimirCFe(const std::string& arquivo) {
  // The receipt goes to the print service after the command, off the intake; a print that fails
  // answers as a failure here does.
  if (orvo::rtl::TTrabalhosAdiados* adiados = orvo::rtl::TTrabalhosAdiados::DaThread())
    adiados->Aceitar([](const std::string& falha) { return "Erro:" + falha; });
  try {
    // Without a file nothing is printed: that is no "OK CFe" a point-of-sale program would take
    // for the receipt in the customer's hand.
    const std::string nome = Trim(arquivo);
    if (nome.empty()) return "Erro:Arquivo do CF-e não informado";
    CarregarCFeDoArquivo(nome);
    OrvoSATExtratoFortes1.SetNumCopias(1);
    OrvoSAT1->ImprimirExtrato();
    return "OK CFe";
  } catch (const std::exception& e) {
    return std::string("Erro:") + e.what();
  }
}

void TMonitorSAT::ProcessarComandoSAT(TOrvoNFeCTeCmd& cmd) {
  PrepararResposta(FMonitor, ApagarArquivoComEspera);
  const std::string& metodo = cmd.Metodo();
  if (metodo == "criarenviar")
    cmd.SetResposta(CriarEnviarCFe(cmd.Params(0)));
  else if (metodo == "cancelar")
    cmd.SetResposta(CancelarCFe(cmd.Params(0)));
  else if (metodo == "imprimir")
    cmd.SetResposta(ImprimirCFe(cmd.Params(0)));
  else if (metodo == "aberto")
    cmd.SetResposta("OK CFe");
  else
    throw orvo::foundation::EOrvoException("Comando inválido (" + cmd.Comando() + ")");
}

void ProcessarComandoSAT(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TMonitorSAT* parte = monitor.Parte<TMonitorSAT>();
  if (parte == nullptr) throw orvo::foundation::EOrvoException("Componente SAT não registrado");
  parte->ProcessarComandoSAT(cmd);
}

void RegistrarComandoSAT(TfrmOrvoNfeMonitor& monitor, TExtratoCFe extrato) {
  auto recibo = std::make_unique<TExtratoSATDoMonitor>(std::move(extrato.Componente));
  auto sat = std::make_unique<TSATDoMonitor>(recibo->Componente.get());
  monitor.AdicionarParte(
      std::make_unique<TMonitorSAT>(monitor, sat->Componente, *recibo->Componente, std::move(extrato.DefinirLogo)));
  monitor.OrvoSAT1 = std::move(sat);
  monitor.OrvoSATExtratoFortes1 = std::move(recibo);
  // The console's test actions of the SAT component.
  AdicionarAcoesTesteSAT(monitor);
  monitor.RegistrarExecutor("SAT", [&monitor](TOrvoNFeCTeCmd& cmd) { ProcessarComandoSAT(cmd, monitor); });
}

}  // namespace orvo::monitor
