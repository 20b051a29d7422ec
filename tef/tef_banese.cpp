#include "tef/tef_banese.h"

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

using O = TOrvoTEFDOperacaoMensagem;

// ---- The reply ----------------------------------------------------------------------------------

void TOrvoTEFDRespBanese::ConteudoToProperty() { MapearRespostaDeFormatoProprio(*this, true); }

void TOrvoTEFDRespBanese::ProcessarTipoInterno(TOrvoTEFLinha& ALinha) {
  if (ALinha.Identificacao() == 899 && ALinha.Sequencia() == 130)
    TextoEspecialOperador = ALinha.Informacao().AsString();
  else
    TOrvoTEFDResp::ProcessarTipoInterno(ALinha);
}

void TOrvoTEFDRespBanese::GravaInformacao(int Identificacao, std::string_view Informacao) {
  FConteudo.GravaInformacao(Identificacao, 0, foundation::EscaparBytes(Informacao));
}

rtl::TStringList ComprovanteBanese(std::string_view APrimeiraLinha) {
  rtl::TStringList linhas;
  for (size_t inicio = 25; inicio < APrimeiraLinha.size(); inicio += 40) linhas.Add(Trecho(APrimeiraLinha, inicio, 40));
  return linhas;
}

std::string PedidoDeVendaBanese(double AValor) {
  std::string valor = rtl::FormatFloat("0.00", AValor, rtl::BrazilianFormatSettings());
  std::erase(valor, ',');
  return "SP0001TTTTC" + foundation::CompletarAEsquerda(valor, 12, U'0');
}

// ---- The manager ----------------------------------------------------------------------------------

TOrvoTEFDBanese::TOrvoTEFDBanese(TOrvoTEFD& AOwner)
    : TOrvoTEFDClassFormatoProprio(AOwner, TOrvoTEFDTipo::gpBanese, "Banese") {
  SetArqReq("C:\\bcard\\req\\pergunta.txt");
  SetArqTemp("C:\\bcard\\req\\pergunta.tmp");
  SetArqResp("C:\\bcard\\resp\\resposta.txt");
  SetArqSTS("C:\\bcard\\resp\\status.txt");
  SetGPExeName("");
  // The working record stays a plain one; the pending records read the manager's lines.
  auto r = std::make_unique<TOrvoTEFDResp>();
  r->TipoGP = TOrvoTEFDTipo::gpBanese;
  DefinirResposta(std::move(r));
}

void TOrvoTEFDBanese::SetArqRespBkp(std::string_view AValor) { fArqRespBkp = rtl::Trim(AValor); }

void TOrvoTEFDBanese::AtivarGP() { throw EOrvoTEFDErro("CliBanese não pode ser ativado localmente"); }

bool TOrvoTEFDBanese::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string&, int32_t) {
  ConferirValorContraSaldo(Valor);
  if (!Transacao("CRT", Valor)) return false;
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDBanese::ADM() { return Transacao("ADM", 0); }

std::string TOrvoTEFDBanese::PrimeiraLinha(const std::string& AArquivo) const {
  const std::string bytes = foundation::Utf8ParaTexto(LerArquivoDoGerenciador(Local(AArquivo)));
  const size_t fim = bytes.find_first_of("\r\n");
  return bytes.substr(0, fim);
}

bool TOrvoTEFDBanese::Transacao(const std::string& AHeader, double AValor) {
  // Checked first: the files belong to the request in progress.
  ExigirLivre();
  ApagarEConferir(ArqTemp());
  ApagarEConferir(ArqReq());
  ApagarEConferir(ArqSTS());
  ApagarEConferir(ArqResp());
  const std::string hora = rtl::FormatDateTime("hhnnss", Owner().Troca.Agora());

  int escolha = -1;
  bool ok = true;
  if (AHeader == "ADM") {
    if (!OnObtemInformacao) {
      GravaLog(Name() + " ADM: evento \"OnObtemInformacao\" não programado");
      return false;
    }
    OnObtemInformacao(escolha);
    if (escolha < 0) return false;
  } else {
    ok = Enviar(Pedido::Venda, AValor);
  }
  if (AHeader == "ADM" && escolha == 2) ok = Enviar(Pedido::L, 0);
  if (AHeader == "ADM" && escolha == 3) ok = Enviar(Pedido::M, 0);
  if (!ok) return false;

  const std::string& arquivo = AHeader == "ADM" && escolha == 3 ? fArqRespMovBkp : fArqRespBkp;
  if (!Owner().Troca.Existe(arquivo)) {
    Owner().DoExibeMsg(O::opmOK, "Não existe arquivo de resposta para imprimir");
    return false;
  }
  Resp().Clear();
  const rtl::TStringList comprovante = ComprovanteBanese(PrimeiraLinha(arquivo));
  if (AHeader == "ADM" && escolha >= 1 && escolha <= 3) {
    ImprimirLinhas(comprovante, true);
  } else {
    MontarRespostaDeVenda(nullptr, hora, comprovante, AHeader, AValor, true);
  }
  return true;
}

bool TOrvoTEFDBanese::Enviar(Pedido APedido, double AValor) {
  const std::string linha = APedido == Pedido::Venda ? PedidoDeVendaBanese(AValor)
                            : APedido == Pedido::L   ? "SP0001TTTTL"
                                                     : "SP0001TTTTM";
  GravaLog(Name() + " Enviando: " + linha.substr(0, 11));
  return TrocarPedido([&] {
    Owner().Troca.GravarERenomear(ArqTemp(), ArqReq(), linha + "\r\n");
    if (!AguardarArquivo(ArqSTS())) return false;
    Apagar(ArqSTS());
    if (!AguardarArquivo(ArqResp())) return false;
    const std::string primeira = PrimeiraLinha(ArqResp());
    const std::string codigo = Trecho(primeira, 19, 2);
    if (codigo.size() < 2) {
      GravaLog(Name() + " Resposta sem código de retorno: \"" + primeira + "\"");
      Apagar(ArqResp());
      return false;
    }
    if (codigo != "00") {
      GravaLog(Name() + " Retorno: " + codigo);
      Apagar(ArqResp());
      Owner().DoExibeMsg(O::opmOK, Trecho(primeira, 25));
      return false;
    }
    // The copy for a reprint, written whole before it takes its name.
    const std::string& copia = APedido == Pedido::M ? fArqRespMovBkp : fArqRespBkp;
    Owner().Troca.GravarERenomear(copia + ".tmp", copia, foundation::Utf8ParaTexto(LerArquivoDoGerenciador(Local(ArqResp()))));
    Apagar(ArqSTS());
    Apagar(ArqResp());
    if (APedido != Pedido::M) EnviarConfirmacao();
    return true;
  });
}

void TOrvoTEFDBanese::CNF(const std::string&, const std::string&, const std::string&, const std::string&) {
  EnviarConfirmacao();
}

void TOrvoTEFDBanese::EnviarConfirmacao() {
  GravaLog(Name() + " Enviando confirmação");
  Owner().Troca.GravarERenomear(ArqTemp(), ArqReq(), "CF0000TTTT00\r\n");
  // A stop during the pauses leaves the reply and status files as they are.
  Owner().Troca.PausarOuParar(2000);
  Apagar(ArqResp());
  Owner().Troca.PausarOuParar(2000);
  Apagar(ArqSTS());
}

}  // namespace orvo::tef
