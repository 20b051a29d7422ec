// monitor/core/eventos_componentes.cpp — the window's handlers of the events of the SAT,
// card-payment (TEF) and fiscal-printer components, and of the component log.
#include <exception>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "monitor/core/nfe_monitor.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

void TfrmOrvoNfeMonitor::LigarEventosDosComponentes() {
  if (OrvoSAT1) {
    OrvoSAT1->OnGetcodigoDeAtivacao = [this](std::string& chave) { OrvoSAT1GetcodigoDeAtivacao(chave); };
    OrvoSAT1->OnGetsignAC = [this](std::string& chave) { OrvoSAT1GetsignAC(chave); };
    OrvoSAT1->OnGravarLog = [this](const std::string& linha, bool& tratado) { OrvoSAT1GravarLog(linha, tratado); };
  }
  if (OrvoTEFD1) {
    ITEF& tef = *OrvoTEFD1;
    tef.OnInfoECF = [this](TOrvoTEFDInfoECF operacao, std::string& retorno) { OrvoTEFD1InfoECF(operacao, retorno); };
    tef.OnExibeMsg = [this](TOrvoTEFDOperacaoMensagem operacao, const std::string& mensagem, int32_t& resultado) {
      OrvoTEFD1ExibeMsg(operacao, mensagem, resultado);
    };
    tef.OnComandaECF = [this](TOrvoTEFDOperacaoECF operacao, orvo::tef::TOrvoTEFDResp& resp, int32_t& retorno) {
      OrvoTEFD1ComandaECF(operacao, resp, retorno);
    };
    tef.OnComandaECFSubtotaliza = [this](double desconto, int32_t& retorno) {
      OrvoTEFD1ComandaECFSubtotaliza(desconto, retorno);
    };
    tef.OnComandaECFPagamento = [this](const std::string& indice, double valor, int32_t& retorno) {
      OrvoTEFD1ComandaECFPagamento(indice, valor, retorno);
    };
    tef.OnComandaECFAbreVinculado = [this](const std::string& coo, const std::string& indice, double valor,
                                           int32_t& retorno) {
      OrvoTEFD1ComandaECFAbreVinculado(coo, indice, valor, retorno);
    };
    tef.OnComandaECFImprimeVia = [this](TOrvoTEFDTipoRelatorio tipo, int32_t via,
                                        const orvo::rtl::TStringList& imagem, int32_t& retorno) {
      OrvoTEFD1ComandaECFImprimeVia(tipo, via, imagem, retorno);
    };
  }
  if (OrvoECF1) OrvoECF1->OnMsgPoucoPapel = [this] { OrvoECF1MsgPoucoPapel(); };
}

// ---- SAT --------------------------------------------------------------------------------------

// The device takes its texts in Windows-1252.
void TfrmOrvoNfeMonitor::OrvoSAT1GetcodigoDeAtivacao(std::string& Chave) {
  Chave = orvo::rtl::Utf8ToCp1252(orvo::rtl::Trim(Controles.edtCodigoAtivacao));
}

void TfrmOrvoNfeMonitor::OrvoSAT1GetsignAC(std::string& Chave) {
  Chave = orvo::rtl::Utf8ToCp1252(orvo::rtl::Trim(Controles.edtSwHAssinatura));
}

void TfrmOrvoNfeMonitor::OrvoSAT1GravarLog(const std::string& ALogLine, bool& Tratado) {
  AdicionarAoPainel(ALogLine);
  Tratado = true;
}

// ---- TEF --------------------------------------------------------------------------------------

void TfrmOrvoNfeMonitor::OrvoTEFD1InfoECF(TOrvoTEFDInfoECF Operacao, std::string& RetornoECF) {
  try {
    // The TEF component asks again while the answer is empty: a window without a fiscal
    // printer must fail, never answer nothing.
    if (!OrvoECF1) throw orvo::foundation::EOrvoException("Impressora fiscal não disponível.");
    if (!OrvoECF1->Ativo()) OrvoECF1->Ativar();
  } catch (const std::exception&) {
    // Before its first initialisation a library manager only asks whether a receipt is
    // open: a printer that does not answer counts as not in a sale.
    const TOrvoTEFDTipo gp = OrvoTEFD1 ? OrvoTEFD1->GPAtual() : TOrvoTEFDTipo::gpNenhum;
    if (OrvoTEFD1 && !OrvoTEFD1->TefClassInicializado() && Operacao == TOrvoTEFDInfoECF::ineEstadoECF &&
        (gp == TOrvoTEFDTipo::gpCliSiTef || gp == TOrvoTEFDTipo::gpVeSPague)) {
      RetornoECF = "R";
      return;
    }
    throw;
  }
  switch (Operacao) {
    case TOrvoTEFDInfoECF::ineSubTotal:
      RetornoECF = orvo::rtl::FloatToStr(OrvoECF1->Subtotal() - OrvoECF1->TotalPago());
      break;
    case TOrvoTEFDInfoECF::ineEstadoECF:
      switch (OrvoECF1->Estado()) {
        case TOrvoECFEstado::estLivre: RetornoECF = "L"; break;
        case TOrvoECFEstado::estVenda: RetornoECF = "V"; break;
        case TOrvoECFEstado::estPagamento: RetornoECF = "P"; break;
        case TOrvoECFEstado::estRelatorio: RetornoECF = "R"; break;
        case TOrvoECFEstado::estNaoFiscal: RetornoECF = "N"; break;
        default: RetornoECF = "O"; break;
      }
      break;
    case TOrvoTEFDInfoECF::ineTotalAPagar:
      // Left as the component set it; an empty answer would be asked again for ever, and the
      // payments already made are out of the subtotal answer, so nothing more is due.
      if (RetornoECF.empty()) RetornoECF = "0";
      break;
  }
}

// The component's messages (a declined card, the manager's instructions, a payment undone) are
// kept where the operator and the support look: the answer pane and the log. The answer to a
// question stays as the component set it.
void TfrmOrvoNfeMonitor::OrvoTEFD1ExibeMsg(TOrvoTEFDOperacaoMensagem, const std::string& Mensagem, int32_t&) {
  const std::string texto = orvo::rtl::Trim(Mensagem);
  if (!texto.empty()) AvisarTEF(texto);
}

// The log line is dated when it happened: it is written later, on the loop's thread.
void TfrmOrvoNfeMonitor::AvisarTEF(const std::string& texto) {
  const std::string linha = "TEF: " + texto;
  EsperaDispositivo.NoLaco([this, linha, datada = LinhaDatadaDoLog(linha)] {
    AdicionarAoPainel(linha);
    if (LinhasDaAcao) LinhasDaAcao->push_back(linha);
    if (Controles.cbLog) GravarNoLog(datada);
  });
}

int32_t TfrmOrvoNfeMonitor::ComandarImpressoraTEF(const std::string& operacao,
                                                  const std::function<void(IECF&)>& comando) {
  try {
    if (!OrvoECF1) throw orvo::foundation::EOrvoException("Impressora fiscal não disponível.");
    if (!OrvoECF1->Ativo()) OrvoECF1->Ativar();
    comando(*OrvoECF1);
    return 1;
  } catch (const std::exception& e) {
    EsperaDispositivo.NoLaco([this, linha = LinhaDatadaDoLog("TEF: " + operacao + ": " + e.what())] { GravarNoLog(linha); });
    return 0;
  }
}

void TfrmOrvoNfeMonitor::OrvoTEFD1ComandaECF(TOrvoTEFDOperacaoECF Operacao, orvo::tef::TOrvoTEFDResp&,
                                             int32_t& RetornoECF) {
  using O = TOrvoTEFDOperacaoECF;
  switch (Operacao) {
    case O::opeAbreGerencial:
      RetornoECF = ComandarImpressoraTEF("AbreRelatorioGerencial", [](IECF& e) { e.AbreRelatorioGerencial(); });
      break;
    case O::opeFechaGerencial:
    case O::opeFechaVinculado:
      RetornoECF = ComandarImpressoraTEF("FechaRelatorio", [](IECF& e) { e.FechaRelatorio(); });
      break;
    case O::opePulaLinhas:
      RetornoECF = ComandarImpressoraTEF("PulaLinhas", [](IECF& e) { e.PulaLinhas(); });
      break;
    case O::opeSubTotalizaCupom:
      RetornoECF = ComandarImpressoraTEF("SubtotalizaCupom", [](IECF& e) { e.SubtotalizaCupom(0); });
      break;
    case O::opeFechaCupom:
      RetornoECF = ComandarImpressoraTEF("FechaCupom", [](IECF& e) { e.FechaCupom(); });
      break;
    case O::opeCancelaCupom:
      RetornoECF = ComandarImpressoraTEF("CancelaCupom", [](IECF& e) { e.CancelaCupom(); });
      break;
    case O::opeImprimePagamentos:
      // Each payment reached the printer when it was approved (OnComandaECFPagamento): there is
      // nothing left to print.
      RetornoECF = 1;
      break;
  }
}

void TfrmOrvoNfeMonitor::OrvoTEFD1ComandaECFSubtotaliza(double DescAcre, int32_t& RetornoECF) {
  RetornoECF = ComandarImpressoraTEF("SubtotalizaCupom", [&](IECF& e) { e.SubtotalizaCupom(DescAcre); });
}

void TfrmOrvoNfeMonitor::OrvoTEFD1ComandaECFPagamento(const std::string& IndiceECF, double Valor,
                                                      int32_t& RetornoECF) {
  RetornoECF = ComandarImpressoraTEF("EfetuaPagamento", [&](IECF& e) { e.EfetuaPagamento(IndiceECF, Valor); });
}

void TfrmOrvoNfeMonitor::OrvoTEFD1ComandaECFAbreVinculado(const std::string& COO, const std::string& IndiceECF,
                                                          double Valor, int32_t& RetornoECF) {
  RetornoECF =
      ComandarImpressoraTEF("AbreCupomVinculado", [&](IECF& e) { e.AbreCupomVinculado(COO, IndiceECF, Valor); });
}

void TfrmOrvoNfeMonitor::OrvoTEFD1ComandaECFImprimeVia(TOrvoTEFDTipoRelatorio TipoRelatorio, int32_t,
                                                       const orvo::rtl::TStringList& ImagemComprovante,
                                                       int32_t& RetornoECF) {
  const bool gerencial = TipoRelatorio == TOrvoTEFDTipoRelatorio::trGerencial;
  RetornoECF = ComandarImpressoraTEF(gerencial ? "LinhaRelatorioGerencial" : "LinhaCupomVinculado", [&](IECF& e) {
    for (int i = 0; i < ImagemComprovante.Count(); ++i) {
      if (gerencial) e.LinhaRelatorioGerencial(ImagemComprovante[i]);
      else e.LinhaCupomVinculado(ImagemComprovante[i]);
    }
  });
}

// ---- Fiscal printer and component log ---------------------------------------------------------------

void TfrmOrvoNfeMonitor::OrvoECF1MsgPoucoPapel() {}

void TfrmOrvoNfeMonitor::OrvoNFe1GerarLog(const std::string& ALogLine, bool& /*Tratado*/) {
  if (!Controles.cbLogComp) return;
  // The line ends with CR LF and the file write adds another.
  orvo::foundation::GravarDadosEmArquivo(ArqLogCompTXT, orvo::rtl::Utf8ToCp1252(ALogLine + "\r\n"), true, false,
                                         true);
}

void TfrmOrvoNfeMonitor::OrvoCTe1GerarLog(const std::string& ALogLine, bool& Tratado) {
  OrvoNFe1GerarLog(ALogLine, Tratado);
}

}  // namespace orvo::monitor
