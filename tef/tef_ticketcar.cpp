#include "tef/tef_ticketcar.h"

#include "foundation/util_bytes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

using O = TOrvoTEFDOperacaoMensagem;

void TOrvoTEFDRespTicketCar::ConteudoToProperty() { MapearRespostaDeFormatoProprio(*this, false); }

void TOrvoTEFDRespTicketCar::GravaInformacao(int Identificacao, std::string_view Informacao) {
  FConteudo.GravaInformacao(Identificacao, 0, foundation::EscaparBytes(Informacao));
}

TOrvoTEFDTicketCar::TOrvoTEFDTicketCar(TOrvoTEFD& AOwner)
    : TOrvoTEFDClassFormatoProprio(AOwner, TOrvoTEFDTipo::gpTicketCar, "TicketCar") {
  SetArqReq("C:\\TCS\\TX\\INTTCS.001");
  SetArqTemp("C:\\TCS\\TX\\INTTCS.tmp");
  SetArqResp("C:\\TCS\\RX\\INTTCS.001");
  SetArqSTS("C:\\TCS\\RX\\INTTCS.RET");
  SetGPExeName("C:\\TCS\\tcs.exe");
  FViaReduzidaNoPagamento = true;
  // The working record stays a plain one; the pending records read the manager's lines.
  auto r = std::make_unique<TOrvoTEFDResp>();
  r->TipoGP = TOrvoTEFDTipo::gpTicketCar;
  DefinirResposta(std::move(r));
}

void TOrvoTEFDTicketCar::AtivarGP() { throw EOrvoTEFDErro("TicketCar não pode ser ativado localmente"); }

bool TOrvoTEFDTicketCar::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string&, int32_t) {
  ConferirValorContraSaldo(Valor);
  Transacao("CRT", Valor);
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDTicketCar::ADM() {
  Transacao("ADM", 0);
  return true;
}

void TOrvoTEFDTicketCar::Transacao(const std::string& AHeader, double AValor) {
  ExigirLivre();
  // The host's data first: without them nothing is written.
  const bool lista = AHeader == "ADM" && AtualizaPrecos;
  if (AHeader == "CRT" && !OnObtemDadosVenda) throw EOrvoTEFDErro("Evento \"OnObtemDadosVenda\" não programado");
  if (lista && !OnObtemListaProdutos) throw EOrvoTEFDErro("Evento \"OnObtemListaProdutos\" não programado");
  ApagarEConferir(ArqTemp());
  ApagarEConferir(ArqReq());
  ApagarEConferir(ArqSTS());
  ApagarEConferir(ArqResp());
  const rtl::TDateTime agora = Owner().Troca.Agora();
  const std::string hora = rtl::FormatDateTime("hhnnss", agora);

  std::string texto;
  if (lista) {
    rtl::TStringList produtos;
    OnObtemListaProdutos(produtos);
    texto = produtos.Text();
  } else {
    uint16_t h, m, s, ms;
    rtl::DecodeTime(agora, h, m, s, ms);
    TOrvoTEFArquivo pedido;
    pedido.GravaInformacao(500, 0, AHeader);
    pedido.GravaInformacao(501, 0, std::to_string(h * 3600 + m * 60 + s));
    if (AHeader == "CRT") {
      int32_t numGNF = 0, numCOO = 0, numCNF = 0, codProduto = 0, indProdServ = 0, indISS = 0, posTotalizador = 0;
      std::string codTCS, descricao;
      double quant = 0, desconto = 0, unitario = 0;
      OnObtemDadosVenda(numGNF, numCOO, numCNF, codProduto, indProdServ, indISS, posTotalizador, codTCS, descricao,
                        quant, desconto, unitario);
      auto inteiro = [](double v) { return rtl::FormatFloat("0", v); };
      pedido.GravaInformacao(502, 0, std::to_string(NumCaixa));
      pedido.GravaInformacao(503, 0, std::to_string(numGNF));
      pedido.GravaInformacao(504, 0, std::to_string(numCOO));
      pedido.GravaInformacao(505, 0, std::to_string(NumLoja));
      pedido.GravaInformacao(506, 0, codTCS);
      pedido.GravaInformacao(507, 0, inteiro(quant * 100));
      pedido.GravaInformacao(508, 0, inteiro(desconto * 100));
      pedido.GravaInformacao(509, 0, std::to_string(codProduto));
      pedido.GravaInformacao(509, 1, descricao);
      pedido.GravaInformacao(510, 0, inteiro(AValor * 100));
      pedido.GravaInformacao(518, 0, std::to_string(indProdServ));
      pedido.GravaInformacao(519, 0, inteiro(unitario * 1000));
      pedido.GravaInformacao(520, 0, std::to_string(indISS));
      pedido.GravaInformacao(521, 0, std::to_string(numCNF));
      pedido.GravaInformacao(522, 0, std::to_string(posTotalizador));
    }
    pedido.GravaInformacao(999, 999, "0");
    texto = pedido.Conteudo().Text();
  }
  if (!Enviar(texto)) throw EOrvoTEFDErro("");

  Resp().Clear();
  rtl::TStringList comprovante;
  const int n = fConteudoResp.LeInformacao(514, 0).LerInteiro();
  for (int i = 1; i <= n; ++i) {
    const std::string linha = fConteudoResp.LeInformacao(515, i).AsString();
    comprovante.Add(linha.size() >= 2 ? linha.substr(1, linha.size() - 2) : std::string());
  }
  if (AHeader == "ADM")
    ImprimirLinhas(comprovante, false);
  else
    MontarRespostaDeVenda(&fConteudoResp, hora, comprovante, AHeader, AValor, false);
}

bool TOrvoTEFDTicketCar::Enviar(const std::string& ATexto) {
  fConteudoRet.Clear();
  fConteudoResp.Clear();
  return TrocarPedido([&] {
    Owner().Troca.GravarERenomear(ArqTemp(), ArqReq(), rtl::Utf8ToCp1252(ATexto));
    std::vector<std::string> argumentos;
    if (AtualizaPrecos) argumentos.push_back("/A");
    GravaLog(Name() + " Iniciando: " + Local(GPExeName()) + (AtualizaPrecos ? " /A" : ""));
    IniciarPrograma(Local(GPExeName()), argumentos);
    if (!AguardarArquivo(ArqSTS())) return false;
    fConteudoRet.LeArquivo(Local(ArqSTS()));
    // A return code that does not read is no success.
    if (fConteudoRet.LeInformacao(517, 0).LerInteiro() != 0) {
      Apagar(ArqSTS());
      const std::string motivo = fConteudoRet.LeInformacao(517, 1).AsString();
      GravaLog(Name() + " Recusado: " + motivo);
      fConteudoRet.Clear();
      Owner().DoExibeMsg(O::opmOK, motivo);
      return false;
    }
    if (!Owner().Troca.Existe(ArqResp())) {
      GravaLog(Name() + " Sem arquivo de resposta: " + ArqResp());
      fConteudoRet.Clear();
      return false;
    }
    fConteudoResp.LeArquivo(Local(ArqResp()));
    Apagar(ArqSTS());
    Apagar(ArqResp());
    return true;
  });
}

}  // namespace orvo::tef
