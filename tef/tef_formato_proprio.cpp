#include "tef/tef_formato_proprio.h"

#include <cmath>
#include <filesystem>

#include "foundation/util_bytes.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

namespace fs = std::filesystem;
using O = TOrvoTEFDOperacaoMensagem;
using E = TOrvoTEFDOperacaoECF;

void MapearRespostaDeFormatoProprio(TOrvoTEFDResp& r, bool AComParcelas) {
  r.ValorTotal = 0;
  r.ImagemComprovante1aVia.Clear();
  r.ImagemComprovante2aVia.Clear();
  TOrvoTEFArquivo& c = r.Conteudo();
  for (int i = 0; i < c.Count(); ++i) {
    TOrvoTEFLinha& linha = c.Linha(i);
    const foundation::TOrvoInformacao& info = linha.Informacao();
    const std::string texto = info.AsBinary();
    switch (linha.Identificacao()) {
      case 100: r.ModalidadePagto = texto; break;
      case 101: r.ModalidadePagtoExtenso = texto; break;
      case 102: r.ModalidadePagtoDescrita = texto; break;
      case 105:
        r.DataHoraTransacaoComprovante = info.LerDataHoraSQL();
        r.DataHoraTransacaoHost = r.DataHoraTransacaoComprovante;
        break;
      case 120: r.Autenticacao = texto; break;
      case 121: r.ImagemComprovante1aVia.SetText(texto); break;
      case 122: r.ImagemComprovante2aVia.SetText(texto); break;
      case 130:
        r.Saque = info.LerValor();
        r.ValorTotal += r.Saque;
        break;
      case 131: r.Instituicao = texto; break;
      case 133: r.CodigoAutorizacaoTransacao = info.AsString(); break;
      case 134: r.NSU = info.AsString(); break;
      case 501: r.TipoPessoa = info.LerInteiro() != 0 ? 'F' : 'J'; break;
      case 502: r.DocumentoPessoa = texto; break;
      case 505:
        if (AComParcelas) r.QtdParcelas = info.LerInteiro();
        else r.ProcessarTipoInterno(linha);
        break;
      case 506:
        if (AComParcelas) r.DataPreDatado = info.LerData();
        else r.ProcessarTipoInterno(linha);
        break;
      case 527: r.DataVencimento = info.LerData(); break;
      case 613:
        r.CMC7 = texto;
        r.Cheque = Trecho(texto, 21, 6);
        break;
      case 626: r.Banco = texto; break;
      case 627: r.Agencia = texto; break;
      case 628: r.AgenciaDC = texto; break;
      case 629: r.Conta = texto; break;
      case 630: r.ContaDC = texto; break;
      default: r.ProcessarTipoInterno(linha); break;
    }
  }
  for (const std::string& l : r.ImagemComprovante1aVia) r.ImagemComprovante2aVia.Add(l);
  r.Parcelas.clear();
  for (int i = 1; i <= r.QtdParcelas; ++i) {
    TOrvoTEFRespParcela p;
    p.Vencimento = c.LeInformacao(141, i).LerData();
    p.Valor = c.LeInformacao(142, i).LerValor();
    r.Parcelas.push_back(p);
  }
}

void TOrvoTEFDClassFormatoProprio::ExigirLivre() const {
  if (AguardandoResposta()) throw EOrvoTEFDErro("Requisição anterior não concluida");
}

bool TOrvoTEFDClassFormatoProprio::TrocarPedido(const std::function<bool()>& ATroca) {
  bool ok = false;
  try {
    ok = ATroca();
  } catch (...) {
    ApagarNaFalha(ArqReq());
    throw;
  }
  // The exchange's outcome is in hand: a stop now keeps the file but does not replace it.
  ApagarNaFalha(ArqReq());
  return ok;
}

bool TOrvoTEFDClassFormatoProprio::AguardarArquivo(const std::string& AArquivo) {
  const rtl::TDateTime prazo =
      Owner().TempoLimiteResposta > 0
          ? rtl::IncMilliSecond(Owner().Troca.Agora(), int64_t(Owner().TempoLimiteResposta) * 1000)
          : 0;
  const bool recebido = Aguardar("", prazo, false, [&] { return Owner().Troca.Existe(AArquivo); });
  if (!recebido)
    GravaLog(Name() + " Aguardando: " + AArquivo + (FInterrompido ? ", espera interrompida" : ", tempo limite de resposta esgotado (" +
                                                                        std::to_string(Owner().TempoLimiteResposta) +
                                                                        " s)") +
             ": requisição tomada como não efetuada");
  return recebido;
}

void TOrvoTEFDClassFormatoProprio::ImprimirLinhas(const rtl::TStringList& ALinhas, bool AMensagem) {
  std::string backup;
  CopiarResposta(backup);
  // Nothing to print is no reason to ask the operator again and again.
  if (ALinhas.Count() == 0) {
    GravaLog(Name() + " ImprimirLinhas: comprovante sem linhas, nada a imprimir");
    return;
  }
  TOrvoTEFD& tef = Owner();
  if (AMensagem) tef.BloquearMouseTeclado(true);
  bool impresso = false;
  for (int tentativa = 1; !impresso; ++tentativa) {
    bool mostrou = false;
    try {
      if (tentativa > 1) {
        const char estado = tef.EstadoECF();
        if (estado == 'C') tef.ComandarECF(E::opeFechaVinculado);
        else if (estado == 'G' || estado == 'R') tef.ComandarECF(E::opeFechaGerencial);
        else if (estado == 'P' || estado == 'V') tef.ComandarECF(E::opeCancelaCupom);
        if (tef.EstadoECF() != 'L') throw EOrvoTEFDECF("ECF não está LIVRE");
      }
      const rtl::TDateTime inicio = tef.Troca.Agora();
      if (AMensagem) {
        tef.DoExibeMsg(O::opmExibirMsgOperador, "IMPRIMINDO...");
        mostrou = true;
      }
      tef.ComandarECF(E::opeAbreGerencial);
      tef.ECFImprimeVia(TOrvoTEFDTipoRelatorio::trGerencial, 1, ALinhas);
      tef.ComandarECF(E::opeFechaGerencial);
      impresso = true;
      if (mostrou) {
        tef.AguardarTempoMinimoDeExibicao(inicio);
        tef.DoExibeMsg(O::opmRemoverMsgOperador, "");
      }
    } catch (const EOrvoTEFDECF& e) {
      GravaLog(Name() + " ImprimirLinhas: " + e.what());
      if (mostrou) tef.DoExibeMsg(O::opmRemoverMsgOperador, "");
      if (tentativa >= kTentativasDeImpressao) {
        if (AMensagem) tef.BloquearMouseTeclado(false);
        throw EOrvoTEFDECF("Impressão de Relatório Falhou");
      }
      if (tef.DoExibeMsg(O::opmYesNo, kPerguntaImpressoraNaoResponde) != kMrYes) break;
    }
  }
  if (AMensagem) tef.BloquearMouseTeclado(false);
  // A receipt printed needs no backup.
  std::error_code erro;
  if (impresso && !backup.empty()) fs::remove(backup, erro);
}

void TOrvoTEFDClassFormatoProprio::MontarRespostaDeVenda(const TOrvoTEFArquivo* ALinhas, const std::string& AHora,
                                                         const rtl::TStringList& AComprovante,
                                                         const std::string& AHeader, double AValor, bool AImprimindo) {
  TOrvoTEFDResp& r = Resp();
  TOrvoTEFArquivo& c = r.Conteudo();
  if (ALinhas)
    c.AssignConteudo(*ALinhas);
  else
    c.Clear();
  std::string comprovante;
  for (int i = 0; i < AComprovante.Count(); ++i) comprovante += (i ? "\r\n" : "") + AComprovante[i];
  c.GravaInformacao(134, 0, AHora);
  c.GravaInformacao(102, 0, "T.E.F.");
  c.GravaInformacao(121, 0, foundation::EscaparBytes(comprovante));
  c.GravaInformacao(899, 100, AHeader);
  c.GravaInformacao(899, 101, std::to_string(IDSeq()));
  c.GravaInformacao(899, 102, r.IndiceFPG_ECF());
  // Cents, an exact half away from zero.
  c.GravaInformacao(899, 103, std::to_string(static_cast<int64_t>(std::round(AValor * 100))));
  c.GravaInformacao(899, 104, AHeader);
  if (AImprimindo) c.GravaInformacao(899, 130, "IMPRIMINDO...");
  r.TipoGP = Tipo();
}

bool TOrvoTEFDClassFormatoProprio::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
  return RegistrarPagamentoPendente(IndiceFPG_ECF, Valor, kPerguntaImpressoraNaoResponde, FViaReduzidaNoPagamento);
}

void TOrvoTEFDClassFormatoProprio::ConfirmarEReimprimirTransacoesPendentes() {
  const std::vector<std::string> arquivos = ArquivosDeBackup();
  std::string nsus;
  for (const std::string& arquivo : arquivos) {
    for (int tentativa = 1;; ++tentativa) {
      std::error_code erro;
      if (!fs::exists(arquivo, erro)) break;
      try {
        // Read by the pending record's class, which knows the manager's lines.
        auto r = CriarResposta(Tipo());
        r->LeArquivo(arquivo);
        CNF(r->Rede, r->NSU, r->Finalizacao, r->DocumentoVinculado);
        if (!r->NSU.empty()) nsus += "\r\nNSU: " + r->NSU;
        ApagarEConferir(arquivo);
        break;
      } catch (const std::exception& e) {
        GravaLog(Name() + " Transação pendente não resolvida: " + arquivo + " - " + e.what());
        // Kept for the next start rather than tried for ever.
        if (tentativa >= Owner().TentativasPendentes) break;
      }
    }
  }
  if (!arquivos.empty()) Owner().DoExibeMsg(O::opmOK, "Transação TEF efetuada.\r\nFavor Re-Imprimir Ultimo Cupom " + nsus);
}

}  // namespace orvo::tef
