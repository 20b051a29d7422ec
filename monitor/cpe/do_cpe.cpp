#include "monitor/cpe/do_cpe.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/inicio_comando.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/rtl/codigo_confiavel.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "platform/rtl/utf8_text.h"
#include "receipts/acerto_condicional.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/avulso.h"
#include "receipts/carne_extrato.h"
#include "receipts/carnes.h"
#include "receipts/comprovantes.h"
#include "receipts/condicional.h"
#include "receipts/dev_troca.h"
#include "receipts/ordem_servico.h"
#include "receipts/recibos.h"
#include "receipts/sorteio.h"
#include "receipts/transferencia.h"
#include "receipts/troca.h"
#include "receipts/vale_presente.h"

namespace orvo::receipts {
namespace {

enum class TAcao {
  Imprimir,           // on the receipt printer
  ImprimirDuasVezes,  // two copies, each with every item, in one print job
  GerarPDF,           // into the file named by the first parameter; no printer is chosen
  Visualizar,         // a preview in the preview folder, nothing printed
  Gaveta,             // the cash-drawer script
};

// How the model is chosen.
enum class TEscolha {
  Fixo,         // the model named in the row
  Venda,        // by the 40-column model setting
  VendaPadrao,  // the default sale model, whatever the model setting
  Receb20Col,   // Modelo20ColA with the 20-column setting, else Modelo40ColA
};

struct TMetodo {
  std::string_view metodo;
  const char* formulario;
  TEscolha escolha;
  const char* modelo;
  TAcao acao;
  const char* arquivo;  // the receipt file it prints from, in the program folder
};

// In the order they are looked up, names exactly as the parser hands them over (lower case).
// The print service reads a queue's settings with every job, so no method needs to have the
// printer's settings read again.
constexpr const char* k40A = "Modelo40ColA";
constexpr TMetodo kMetodos[] = {
    {"venda", "TfrmComprovantes", TEscolha::Venda, nullptr, TAcao::Imprimir, kArquivoComprovante},
    {"vendacompleta", "TfrmComprovantes", TEscolha::VendaPadrao, nullptr, TAcao::Imprimir, kArquivoComprovante},
    {"os", "TfrmOS", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"venda20col", "TfrmComprovantes", TEscolha::Fixo, "Modelo20Col", TAcao::Imprimir, kArquivoComprovante},
    {"devtroca", "TfrmDevTroca", TEscolha::Fixo, k40A, TAcao::Visualizar, kArquivoComprovante},
    {"contrato", "TfrmComprovantes", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"valepresente", "TfrmValePresente", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoValePresente},
    {"orcamento", "TfrmComprovantes", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"prevenda", "TfrmComprovantes", TEscolha::Fixo, "Modelo40ColB", TAcao::ImprimirDuasVezes, kArquivoComprovante},
    {"transf", "TfrmTransferencia", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"vendagas", "TfrmComprovantes", TEscolha::Fixo, "Modelo40ColGas", TAcao::Imprimir, kArquivoComprovante},
    {"gaveta", nullptr, TEscolha::Fixo, nullptr, TAcao::Gaveta, nullptr},
    {"troca", "TfrmTroca", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoTroca},
    {"sorteio", "TfrmSorteio", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoSorteio},
    {"ticket", "TfrmTroca", TEscolha::Fixo, "ModeloTicket", TAcao::Imprimir, kArquivoTicket},
    {"carne", "TfrmCarnesBelvo", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoCarne},
    {"carneextrato", "TfrmCarneExtrato", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"condicional", "TfrmCondicional", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"acerto", "TfrmAcertoCond", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"devolucao", "TfrmAcertoDev", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoComprovante},
    {"recibo", "TfrmRecibos", TEscolha::Fixo, k40A, TAcao::Imprimir, kArquivoRecibo},
    {"recibopdf", "TfrmRecibos", TEscolha::Fixo, k40A, TAcao::GerarPDF, kArquivoRecibo},
    {"recibounico", "TfrmRecibosUnico", TEscolha::Receb20Col, nullptr, TAcao::Imprimir, kArquivoRecibo},
    {"recibounicopdf", "TfrmRecibosUnico", TEscolha::Fixo, k40A, TAcao::GerarPDF, kArquivoRecibo},
    {"avulso", "TfrmAvulsos", TEscolha::Receb20Col, nullptr, TAcao::Imprimir, kArquivoAvulso},
};

// The model a row prints; empty when the sale model setting names none of the three models.
std::string EscolherModelo(const TMetodo& m, const monitor::TControlesConfiguracao& c) {
  const char* padrao = c.ckbLayoutVd ? "Modelo40ColM" : "Modelo40ColA";
  switch (m.escolha) {
    case TEscolha::Fixo:
      return m.modelo;
    case TEscolha::VendaPadrao:
      return padrao;
    case TEscolha::Receb20Col:
      return c.ckbReceb20Col ? "Modelo20ColA" : "Modelo40ColA";
    case TEscolha::Venda: {
      const std::string texto = c.cmbModeloImp.empty() ? "<Padrão>" : c.cmbModeloImp;
      if (texto == "<Padrão>") return padrao;
      if (texto == "Simplificado") return "Modelo40ColM";
      if (texto == "Resumido") return "Modelo40ColR";
      return {};
    }
  }
  return {};
}

// The receipt printer by its name, the letter case aside; no name, or one no printer has, is the
// service's default printer, never the queue another command chose (a DANFE's printer
// parameter). The installed printers are asked for only when a name needs them; a receipt handed
// to the print service after the command asks the service for the name when it goes (the service
// knows its queues without regard to letter case), never on the intake.
void SelecionarImpressora(const std::string& nome, monitor::TfrmOrvoNfeMonitor& monitor) {
  if (report::SelectPrinterOrDefault(nome) || rtl::Trim(nome).empty() || report::PrintsDeferred()) return;
  for (const std::string& fila : monitor.ImpressorasInstaladas())
    if (rtl::SameText(fila, nome)) {
      report::SelectPrinter(fila);
      return;
    }
}

// The cash-drawer script the configuration names, in the program folder unless it names a
// folder of its own.
std::string ScriptGaveta(const monitor::TfrmOrvoNfeMonitor& monitor) {
  const std::string arquivo =
      monitor.OrvoNFeMonitorINI.empty() ? monitor::PastaDoPrograma() + monitor::kArquivoConfiguracao : monitor.OrvoNFeMonitorINI;
  const rtl::TMemIniFile ini(arquivo);
  const std::string nome = rtl::Trim(ini.ReadString("Geral", "ScriptGaveta", kScriptGavetaPadrao));
  return monitor::CompletarCaminho(nome.empty() ? std::string(kScriptGavetaPadrao) : nome);
}

// The method's action. Anything it raises becomes the answer "Erro:" + message.
void Executar(const TMetodo& m, const monitor::TOrvoNFeCTeCmd& cmd, const TDoOrvoCPE& cpe,
              monitor::TfrmOrvoNfeMonitor& monitor) {
  if (m.acao == TAcao::Gaveta) {
    // The script runs on its own (the answer does not wait for the drawer); one that could not
    // start opened nothing and is no success.
    const std::string script = ScriptGaveta(monitor);
    if (!foundation::ExecutarPrograma(script, {}, false)) {
      std::error_code erro;
      std::string motivo = rtl::MotivoCodigoNaoConfiavel(script);
      if (!std::filesystem::exists(script, erro))
        motivo = "o arquivo não existe";
      else if (motivo.empty())
        motivo = "não é um programa executável";
      throw foundation::EOrvoException("O script da gaveta " + script + " não pôde ser executado: " + motivo);
    }
    return;
  }
  const std::string pdf = m.acao == TAcao::GerarPDF ? cmd.Params(0) : std::string();
  // Without a file name the receipt would go to the printer instead.
  if (m.acao == TAcao::GerarPDF && rtl::TrimView(pdf).empty())
    throw foundation::EOrvoException("Erro ao gerar PDF. Arquivo não informado");
  const std::string nome_modelo = EscolherModelo(m, monitor.Controles);
  // A sale model setting that names none of the models prints nothing: that is no success.
  if (nome_modelo.empty()) foundation::ErroCodigoDoIni("Geral", "ModeloImp40Col", monitor.Controles.cmbModeloImp);

  const auto criador = cpe.Formularios.find(std::string_view(m.formulario));
  if (criador == cpe.Formularios.end() || !criador->second)
    throw foundation::EOrvoException(std::string(m.formulario) + " não implementado em: DoOrvoCPE");
  TAmbienteComprovante ambiente;
  ambiente.PastaPrograma = monitor::PastaDoPrograma();
  // The file the point-of-sale program was to write first: without it the receipt would be
  // made of empty texts and zero amounts and answered as printed.
  if (m.arquivo != nullptr) ExigirArquivoDeComprovante(ambiente.Arquivo(m.arquivo));
  // What stops the receipt's making (a value of its file that does not read, a logo that
  // cannot be read) is the command's failure: a receipt printed without it would be answered
  // as printed with a wrong total, a block left out or no logo.
  std::optional<std::string> falha;
  ambiente.TratarExcecao = [&falha](const std::exception& e) {
    if (!falha) falha = e.what();
  };
  const std::unique_ptr<TfrmComprovante> form = criador->second(ambiente);
  if (falha) throw foundation::EOrvoException(*falha);
  reports::TRLReport* modelo = form->Modelo(nome_modelo);
  if (modelo == nullptr) throw foundation::EOrvoException(nome_modelo + " não implementado em: " + form->ClassName());
  modelo->PrintDialog = false;
  modelo->ShowProgress = false;
  report::DocumentInfo info;
  info.Title = modelo->Title;

  if (m.acao == TAcao::GerarPDF) {
    form->RLPDFFilter1.FileName = pdf;  // as given: no folder or extension added
    modelo->Prepare().SavePdf(form->RLPDFFilter1.FileName, info);
    return;
  }
  SelecionarImpressora(monitor.Controles.cbxImpressora, monitor);
  if (m.acao == TAcao::Visualizar) {
    report::SavePreview(modelo->Prepare(), info, std::string(m.metodo));
    return;
  }
  // The pre-sale's two copies (the store's and the customer's) are one job of two copies: the
  // printer gets the receipt once, and a failure never leaves one copy printed alone. Every other
  // receipt is one copy, whatever copies an earlier print (a DANFE, a CF-e receipt) asked for.
  report::PrintOnCurrentPrinter(modelo->Prepare(), info, m.acao == TAcao::ImprimirDuasVezes ? 2 : 1);
}

}  // namespace

TDoOrvoCPE::TDoOrvoCPE(monitor::TfrmOrvoNfeMonitor& monitor)
    : ApagarArquivoComEspera(foundation::ApagarArquivoComEspera), FMonitor(monitor) {
  Formularios["TfrmAvulsos"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmAvulsos>(a); };
  Formularios["TfrmDevTroca"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmDevTroca>(a); };
  Formularios["TfrmCondicional"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmCondicional>(a); };
  Formularios["TfrmAcertoCond"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmAcertoCond>(a); };
  Formularios["TfrmAcertoDev"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmAcertoDev>(a); };
  Formularios["TfrmOS"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmOS>(a); };
  Formularios["TfrmTransferencia"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmTransferencia>(a); };
  Formularios["TfrmRecibos"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmRecibos>(a); };
  Formularios["TfrmRecibosUnico"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmRecibosUnico>(a); };
  Formularios["TfrmCarneExtrato"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmCarneExtrato>(a); };
  Formularios["TfrmCarnesBelvo"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmCarnesBelvo>(a); };
  Formularios["TfrmTroca"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmTroca>(a); };
  Formularios["TfrmSorteio"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmSorteio>(a); };
  Formularios["TfrmValePresente"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmValePresente>(a); };
  Formularios["TfrmComprovantes"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmComprovantes>(a); };
}

void TDoOrvoCPE::ExecutarComandoCPE(monitor::TOrvoNFeCTeCmd& cmd) {
  // Leaves the dispatcher when the temporary answer file stays: the shell answers "ERRO: " and
  // the message.
  monitor::PrepararResposta(FMonitor, ApagarArquivoComEspera);

  const TMetodo* metodo = nullptr;
  for (const TMetodo& m : kMetodos)
    if (m.metodo == cmd.Metodo()) {
      metodo = &m;
      break;
    }
  // A receipt handed to the print service after the command is answered as a failure raised here
  // would be.
  // A method the table lacks prints nothing: the invalid command it is, never "OK!".
  if (metodo == nullptr) throw foundation::EOrvoException("Comando inválido (" + cmd.Comando() + ")");
  if (rtl::TTrabalhosAdiados* adiados = rtl::TTrabalhosAdiados::DaThread())
    adiados->Aceitar([](const std::string& falha) { return "Erro:" + falha; });
  try {
    Executar(*metodo, cmd, *this, FMonitor);
  } catch (const std::exception& e) {
    cmd.SetResposta(std::string("Erro:") + e.what());
    return;
  }
  cmd.SetResposta("OK!");
}

}  // namespace orvo::receipts

namespace orvo::receipts {

std::shared_ptr<TDoOrvoCPE> RegistrarComandoCPE(monitor::TfrmOrvoNfeMonitor& monitor) {
  auto cpe = std::make_shared<TDoOrvoCPE>(monitor);
  monitor.RegistrarExecutor("CPE", [cpe](monitor::TOrvoNFeCTeCmd& cmd) { cpe->ExecutarComandoCPE(cmd); });
  return cpe;
}

}  // namespace orvo::receipts
