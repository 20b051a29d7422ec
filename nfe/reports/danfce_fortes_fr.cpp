// nfe/reports/danfce_fortes_fr.cpp
#include "nfe/reports/danfce_fortes_fr.h"

#include <algorithm>

#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/orvo_nfe.h"
#include "platform/barcode/barcode.h"
#include "platform/rtl/utf8_text.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::reports {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Element;
using report::Label;
using report::Memo;
using dfe::TOrvoTipoAmbiente;
using dfe::TOrvoTipoEmissao;
using nfe::TValorLiquido;

namespace {

// The form's texts are sized in pixels of the screen (96 to the inch); fonts take points.
constexpr double Px(double px) { return px * 72.0 / 96.0; }

// Tags: elements that span their band (their width follows the roll), and the texts of the
// item lines, which take the component's item font.
constexpr int kTagLinha = 1;
constexpr int kTagItem = 705;

constexpr double kAlturaLinha = 12;
constexpr double kAlturaQRCode = 137;
constexpr double kLarguraQRLateral = 144;
constexpr double kAlturaQRLateral = 120;
constexpr double kLarguraTotalItem = 70;
constexpr double kMedidaMinimaURL = 5;
constexpr report::TColor kCinzaContingencia = 0xD3D3D3;

const char* const kNaoEnviada = "NFC-E NÃO ENVIADA PARA SEFAZ";
const char* const kTitConsulteChave = "Consulte pela Chave de Acesso em";
const char* const kDesenhoSistemaVenda = "Projeto Orvo  ";
const char* const kDesenhoSistemaCanc = "Projeto Orvo";

Label& Rotulo(report::Container& c, const std::string& nome, const std::string& texto, double topo, double px,
              bool negrito = false, Alignment alinhamento = Alignment::Left, int tag = kTagLinha) {
  Label& l = c.Add<Label>(nome);
  l.Caption = texto;
  l.Top = topo;
  l.Height = kAlturaLinha;
  l.Tag = tag;
  l.Font.Size = Px(px);
  l.Font.Bold = negrito;
  l.Alignment = alinhamento;
  return l;
}

Memo& Memorando(report::Container& c, const std::string& nome, double px, bool negrito = false,
                Alignment alinhamento = Alignment::Left, int tag = kTagLinha) {
  Memo& m = c.Add<Memo>(nome);
  m.AutoSize = true;
  m.Tag = tag;
  m.Font.Size = Px(px);
  m.Font.Bold = negrito;
  m.Alignment = alinhamento;
  return m;
}

// A caption on the left and its value on the right edge of the same row.
Label& Linha(Band& b, const std::string& titulo, const std::string& nomeValor, double topo, double px = 9,
             bool negrito = false) {
  Rotulo(b, nomeValor + "_Titulo", titulo, topo, px, negrito);
  return Rotulo(b, nomeValor, "", topo, px, negrito, Alignment::Right);
}

// Memo lines from a text whose line breaks are CR LF, CR or LF.
std::string LinhasDeMemo(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r') {
      r += '\n';
      if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      r += texto[i];
    }
  }
  return r;
}

std::string Dinheiro(double valor, const char* mascara = ",0.00") { return foundation::FormatarNumeroBrasil(valor, mascara); }

std::string DataHora(rtl::TDateTime data) { return foundation::DataHoraParaTexto(data, "DD/MM/YYYY hh:nn:ss"); }

bool SemProtocolo(const nfe::TNFe& nota) { return rtl::Trim(nota.procNFe.nProt).empty(); }

// "CONSUMIDOR CPF: " with the CPF mask for a document of fewer than 12 characters, else
// "CONSUMIDOR CNPJ: " with the CNPJ mask.
std::string ConsumidorPorDocumento(const std::string& documento) {
  const std::string doc = rtl::Trim(documento);
  if (foundation::TamanhoDoTexto(doc) < 12) return "CONSUMIDOR CPF: " + foundation::MascararCPF(doc);
  return "CONSUMIDOR CNPJ: " + foundation::MascararCNPJ(doc);
}

// The item's quantity as the receipt's decimals format it, with as many more decimals as the
// document's own quantity has (up to its four): a receipt never rounds away part of what was sold.
std::string QuantidadeDoItem(dfe::TOrvoDFeReport& danfce, const rtl::Currency& quantidade) {
  const std::string texto = danfce.FormatarQuantidade(quantidade.ToDouble(), false);
  int64_t escalado = quantidade.Escalado() < 0 ? -quantidade.Escalado() : quantidade.Escalado();
  int casas = 4;
  while (casas > 0 && escalado % 10 == 0) {
    escalado /= 10;
    --casas;
  }
  const size_t virgula = texto.rfind(',');
  const int casasDoTexto = virgula == std::string::npos ? 0 : static_cast<int>(texto.size() - virgula - 1);
  if (casas <= casasDoTexto) return texto;
  return foundation::FormatarNumeroBrasil(quantidade.ToDouble(), foundation::MontarMascaraDecimal(casas, true));
}

}  // namespace

// ---- Fitted item lines --------------------------------------------------------------------------

std::string AjustarLinhaItem(const std::string& AAntes, const std::string& AXProd, const std::string& ADepois,
                             const report::Font& AFonte, double ALargura) {
  if (ALargura <= 40) return {};
  const double alvo = ALargura - 40;
  const std::string descricao = rtl::Trim(AXProd);
  auto linha = [&](int n) { return AAntes + foundation::CompletarADireita(descricao, n) + ADepois; };
  // Each character more in the slot widens the line. A blank is wider than a quarter unit in
  // any font of 1 point or more: past this bound no length is too narrow.
  const int limite = 10 + 4 * static_cast<int>(alvo) + 4;
  const int alem = foundation::TamanhoDoTexto(AAntes) + foundation::TamanhoDoTexto(ADepois);
  const int n = PrimeiroComprimentoQueAlcanca(
      10, limite, alvo, [&](int comprimento) { return report::TextWidth(AFonte, linha(comprimento)); }, alem);
  return linha(n);
}

// ---- Design ------------------------------------------------------------------------------------

TOrvoNFeDANFCeFortesFr::TOrvoNFeDANFCeFortesFr(TOrvoNFeDANFCeFortes& AOwner) : OrvoNFeDANFCeFortes(AOwner) {
  RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFDANFe;
  CriarVenda();
  CriarCancelamento();
  FSistemaVenda = L("lSistema").Caption;
  FSistemaCanc = L("lSistemaCanc").Caption;
}

void TOrvoNFeDANFCeFortesFr::CriarVenda() {
  rlVenda.Name = "rlVenda";
  rlVenda.Title = "DANFCe";
  rlVenda.PageSetup.PaperSize = report::PaperSize::Custom;
  rlVenda.PageSetup.PaperWidth = 80;
  rlVenda.PageSetup.UnlimitedHeight = true;
  rlVenda.BeforePrint = [this](report::Report& r, bool& p) { rlVendaBeforePrint(r, p); };
  rlVenda.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  auto banda = [this](report::BandList& lista, BandType tipo, const char* nome, double altura) -> Band* {
    Band* b = &lista.AddBand(tipo, nome, altura);
    FBandas.push_back(b);
    return b;
  };

  // Header: issuer, title, contingency notice, legend.
  rlbDadosCliche = banda(rlVenda, BandType::Detail, "rlbDadosCliche", 0);
  rlbDadosCliche->AutoSize = true;
  auto& pLogo = rlbDadosCliche->Add<report::Panel>("pLogo");
  auto& imgLogo = pLogo.Add<report::Image>("imgLogo");
  imgLogo.Center = true;
  imgLogo.Scaled = true;
  auto& pCliche = rlbDadosCliche->Add<report::Panel>("pCliche");
  Memorando(pCliche, "lNomeFantasia", 12, true, Alignment::Center, 0);
  Memorando(pCliche, "lRazaoSocial", 9, false, Alignment::Center, 0);
  Memorando(pCliche, "lEndereco", 9, false, Alignment::Center, 0);
  rlbDadosCliche->BeforePrint = [this](Band& b, bool& p) { rlbDadosClicheBeforePrint(b, p); };

  rlbMsgDANFe = banda(rlVenda, BandType::Detail, "rlbMsgDANFe", 0);
  rlbMsgDANFe->AutoSize = true;
  Memorando(*rlbMsgDANFe, "lMsgDANFe", 7, true, Alignment::Center).Lines =
      "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA";

  rlbMsgContingencia = banda(rlVenda, BandType::Detail, "rlbMsgContingencia", 0);
  rlbMsgContingencia->AutoSize = true;
  rlbMsgContingencia->Color = kCinzaContingencia;
  Memorando(*rlbMsgContingencia, "lMsgContingencia", 9, true, Alignment::Center);
  rlbMsgContingencia->BeforePrint = [this](Band& b, bool& p) { rlbMsgContingenciaBeforePrint(b, p); };

  rlbLegenda = banda(rlVenda, BandType::Detail, "rlbLegenda", 14);
  Rotulo(*rlbLegenda, "lLegendaItens", "", 1, 9, true, Alignment::Right);
  rlbLegenda->BeforePrint = [this](Band& b, bool& p) { rlbLegendaBeforePrint(b, p); };

  // Items: one record an item, with its discount, freight and other-charge lines.
  rlsbDetItem = &rlVenda.AddSubDetail("rlsbDetItem");
  rlsbDetItem->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    fNumItem = RecNo - 1;
    Eof = RecNo > NFe().Det.Count();
  };
  rlbDetItem = banda(*rlsbDetItem, BandType::Detail, "rlbDetItem", 0);
  rlbDetItem->AutoSize = true;
  Memorando(*rlbDetItem, "mLinhaItem", 9, false, Alignment::Left, kTagItem);
  Memorando(*rlbDetItem, "mLinhaTotalItem", 9, false, Alignment::Left, kTagItem);
  Label& total = Rotulo(*rlbDetItem, "lTotalItem", "", 0, 9, false, Alignment::Right, kTagItem);
  total.Width = kLarguraTotalItem;
  rlbDetItem->BeforePrint = [this](Band& b, bool& p) { rlbDetItemBeforePrint(b, p); };
  struct Ajuste {
    Band** banda;
    const char* nome;
    const char* titulo;
    const char* valor;
    const char* liquido;
    void (TOrvoNFeDANFCeFortesFr::*handler)(Band&, bool&);
  };
  for (const Ajuste& a : {Ajuste{&rlbDescItem, "rlbDescItem", "Desconto", "lDesconto", "lDescValLiq",
                                 &TOrvoNFeDANFCeFortesFr::rlbDescItemBeforePrint},
                          Ajuste{&rlbFreteItem, "rlbFreteItem", "Frete", "lFreteItem", "lFreteItemValLiq",
                                 &TOrvoNFeDANFCeFortesFr::rlbFreteItemBeforePrint},
                          Ajuste{&rlbOutroItem, "rlbOutroItem", "Acréscimo", "lOutro", "lOutroValLiq",
                                 &TOrvoNFeDANFCeFortesFr::rlbOutroItemBeforePrint}}) {
    Band* b = *a.banda = banda(*rlsbDetItem, BandType::Detail, a.nome, 24);
    Rotulo(*b, std::string(a.valor) + "_Titulo", a.titulo, 0, 9, false, Alignment::Left, kTagItem);
    Rotulo(*b, a.valor, "", 0, 9, false, Alignment::Right, kTagItem);
    Rotulo(*b, std::string(a.liquido) + "_Titulo", "Valor Líquido", 12, 9, false, Alignment::Left, kTagItem);
    Rotulo(*b, a.liquido, "", 12, 9, false, Alignment::Right, kTagItem);
    b->BeforePrint = [this, h = a.handler](Band& band, bool& p) { (this->*h)(band, p); };
  }
  rlbGap = banda(*rlsbDetItem, BandType::Summary, "rlbGap", 2);
  rlbGap->BeforePrint = [this](Band&, bool& p) { p = !Resumido; };

  // Totals once, then one record a payment, then the change.
  rlsbPagamentos = &rlVenda.AddSubDetail("rlsbPagamentos");
  rlsbPagamentos->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    fNumPagto = RecNo - 1;
    Eof = RecNo > NFe().pag.Count();
  };
  rlbTotal = banda(*rlsbPagamentos, BandType::Header, "rlbTotal", 2 * kAlturaLinha);
  Linha(*rlbTotal, "QTD. TOTAL DE ITENS", "lQtdTotalItensVal", 0);
  Linha(*rlbTotal, "VALOR TOTAL R$", "lTotal", kAlturaLinha, 9, true);
  rlbTotal->BeforePrint = [this](Band& b, bool& p) { rlbTotalBeforePrint(b, p); };
  rlbTotalDesconto = banda(*rlsbPagamentos, BandType::Header, "rlbTotalDesconto", kAlturaLinha);
  Linha(*rlbTotalDesconto, "Descontos R$", "lTotalDesconto", 0);
  rlbTotalDesconto->BeforePrint = [this](Band&, bool& p) {
    const double desconto = OrvoNFeDANFCeFortes.CalcularValorDescontoTotal(NFe());
    p = desconto > 0;
    L("lTotalDesconto").Caption = Dinheiro(desconto, "-,0.00");
  };
  rlbTotalFrete = banda(*rlsbPagamentos, BandType::Header, "rlbTotalFrete", kAlturaLinha);
  Linha(*rlbTotalFrete, "Frete R$", "lTotalFrete", 0);
  rlbTotalFrete->BeforePrint = [this](Band&, bool& p) {
    const rtl::Currency frete = NFe().Total.ICMSTot.vFrete;
    p = frete > rtl::Currency();
    L("lTotalFrete").Caption = Dinheiro(frete.ToDouble(), "+,0.00");
  };
  rlbTotalAcrescimo = banda(*rlsbPagamentos, BandType::Header, "rlbTotalAcrescimo", kAlturaLinha);
  Linha(*rlbTotalAcrescimo, "Acréscimos R$", "lTotalAcrescimo", 0);
  rlbTotalAcrescimo->BeforePrint = [this](Band&, bool& p) {
    const nfe::TICMSTot& tot = NFe().Total.ICMSTot;
    const rtl::Currency acrescimo = tot.vSeg + tot.vOutro;
    p = acrescimo > rtl::Currency();
    L("lTotalAcrescimo").Caption = Dinheiro(acrescimo.ToDouble(), "+,0.00");
  };
  rlbTotalAPagar = banda(*rlsbPagamentos, BandType::Header, "rlbTotalAPagar", kAlturaLinha);
  Linha(*rlbTotalAPagar, "VALOR A PAGAR R$", "lTotalAPagar", 0, 9, true);
  rlbTotalAPagar->BeforePrint = [this](Band&, bool& p) {
    const nfe::TICMSTot& tot = NFe().Total.ICMSTot;
    p = tot.vFrete + tot.vSeg + tot.vOutro > rtl::Currency() || tot.vDesc > rtl::Currency();
    L("lTotalAPagar").Caption = Dinheiro(tot.vNF.ToDouble());
  };
  rlbPagamentoTitulo = banda(*rlsbPagamentos, BandType::Header, "rlbPagamentoTitulo", kAlturaLinha + 2);
  Rotulo(*rlbPagamentoTitulo, "lTitFormaPagamento", "FORMA DE PAGAMENTO", 1, 9, true);
  Rotulo(*rlbPagamentoTitulo, "lTitValorPago", "Valor Pago", 1, 9, true, Alignment::Right);
  rlbPagamento = banda(*rlsbPagamentos, BandType::Detail, "rlbPagamento", kAlturaLinha);
  Rotulo(*rlbPagamento, "lMeioPagamento", "", 0, 9);
  Rotulo(*rlbPagamento, "lPagamento", "", 0, 9, false, Alignment::Right);
  rlbPagamento->BeforePrint = [this](Band& b, bool& p) { rlbPagamentoBeforePrint(b, p); };
  rlbTroco = banda(*rlsbPagamentos, BandType::Summary, "rlbTroco", kAlturaLinha);
  Linha(*rlbTroco, "Troco R$", "lTroco", 0);
  rlbTroco->BeforePrint = [this](Band& b, bool& p) { rlbTrocoBeforePrint(b, p); };

  // Closing: key, consumer, number and protocol, fiscal messages, QR code, footer.
  rlbChaveDeAcesso = banda(rlVenda, BandType::Detail, "rlbChaveDeAcesso", 0);
  rlbChaveDeAcesso->AutoSize = true;
  Memorando(*rlbChaveDeAcesso, "lTitConsulteChave", 9, true, Alignment::Center);
  Memorando(*rlbChaveDeAcesso, "lURLConsulta", 13, false, Alignment::Center);
  Memorando(*rlbChaveDeAcesso, "lChaveDeAcesso", 9, true, Alignment::Center);
  rlbConsumidor = banda(rlVenda, BandType::Detail, "rlbConsumidor", 0);
  rlbConsumidor->AutoSize = true;
  Memorando(*rlbConsumidor, "lConsumidor", 9, true, Alignment::Center);
  for (const char* nome : {"lNomeConsumidor", "lEnderecoConsumidor"}) Memorando(*rlbConsumidor, nome, 9, false, Alignment::Center);
  Memorando(*rlbConsumidor, "lNumeroSerie", 9, true, Alignment::Center);
  for (const char* nome : {"lProtocolo", "lDataAutorizacao"}) Memorando(*rlbConsumidor, nome, 9, false, Alignment::Center);
  Memorando(*rlbConsumidor, "lContingencia", 9, true, Alignment::Center);
  rlbMensagemFiscal = banda(rlVenda, BandType::Detail, "rlbMensagemFiscal", 0);
  rlbMensagemFiscal->AutoSize = true;
  Memorando(*rlbMensagemFiscal, "lCancelada", 9, true, Alignment::Center).Lines = "NFC-e CANCELADA";
  Memorando(*rlbMensagemFiscal, "lMensagemFiscal", 9, false, Alignment::Center);
  for (Band* b : {rlbChaveDeAcesso, rlbConsumidor, rlbMensagemFiscal})
    b->BeforePrint = [this](Band& band, bool& p) { rlbChaveDeAcessoBeforePrint(band, p); };

  rlbQRCode = banda(rlVenda, BandType::Detail, "rlbQRCode", kAlturaQRCode + 4);
  auto& qr = rlbQRCode->Add<report::Barcode>("imgQRCode");
  qr.Top = 2, qr.Height = kAlturaQRCode;
  qr.Symbology = barcode::Symbology::QRCode;

  rlbQRLateral = banda(rlVenda, BandType::Detail, "rlbQRLateral", kAlturaQRLateral);
  auto& qrLateral = rlbQRLateral->Add<report::Barcode>("imgQRCodeLateral");
  qrLateral.Width = kLarguraQRLateral, qrLateral.Height = kAlturaQRLateral;
  qrLateral.Symbology = barcode::Symbology::QRCode;
  for (const char* nome : {"lConsumidor1", "lNomeConsumidor1", "lEnderecoConsumidor1", "lNumeroSerie1", "lProtocolo1",
                           "lDataAutorizacao1", "lContingencia1", "lMensagemFiscal1"}) {
    const std::string n = nome;
    const bool negrito = n == "lConsumidor1" || n == "lNumeroSerie1" || n == "lContingencia1";
    Memorando(*rlbQRLateral, n, 8, negrito, Alignment::Left, 0);
  }
  rlbQRLateral->BeforePrint = [this](Band& b, bool& p) { rlbQRLateralBeforePrint(b, p); };

  rlbRodape = banda(rlVenda, BandType::Detail, "rlbRodape", 0);
  rlbRodape->AutoSize = true;
  Memorando(*rlbRodape, "lObservacoes", 9);
  Memorando(*rlbRodape, "lTitLei12741", 9, false, Alignment::Center);
  Label& sistema = Rotulo(*rlbRodape, "lSistema", kDesenhoSistemaVenda, 0, 8, true, Alignment::Right);
  sistema.Font.Italic = true;
  rlbRodape->Add<report::Panel>("pGapEspacofinalVenda").Tag = kTagLinha;
  rlbRodape->BeforePrint = [this](Band& b, bool& p) { rlbRodapeBeforePrint(b, p); };
}

void TOrvoNFeDANFCeFortesFr::CriarCancelamento() {
  rlCancelamento.Name = "rlCancelamento";
  rlCancelamento.Title = "DANFCe";
  rlCancelamento.PageSetup = rlVenda.PageSetup;
  rlCancelamento.BeforePrint = [this](report::Report& r, bool& p) { rlCancelamentoBeforePrint(r, p); };
  rlCancelamento.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  auto banda = [this](BandType tipo, const char* nome, double altura) -> Band* {
    Band* b = &rlCancelamento.AddBand(tipo, nome, altura);
    b->AutoSize = true;
    FBandas.push_back(b);
    return b;
  };

  rlbEmitenteCanc = banda(BandType::Detail, "rlbEmitenteCanc", 0);
  auto& logo = rlbEmitenteCanc->Add<report::Image>("imgLogoCanc");
  logo.Visible = false;  // the cancellation receipt carries no logo
  Memorando(*rlbEmitenteCanc, "lNomeFantasiaCanc", 15, true, Alignment::Center);
  for (const char* nome : {"lRazaoSocialCanc", "lEmitCNPJ_IE_IM_Camc", "lEnderecoCanc"})
    Memorando(*rlbEmitenteCanc, nome, 9, false, Alignment::Center);
  Memorando(*rlbEmitenteCanc, "lTitDANFCeCanc1", 9, true, Alignment::Center).Lines = "DANFE NFC-e - Documento Auxiliar";
  Memorando(*rlbEmitenteCanc, "lTitDANFCeCanc2", 9, true, Alignment::Center).Lines =
      "da Nota Fiscal Eletrônica para Consumidor Final";
  Memorando(*rlbEmitenteCanc, "lTitDANFCeCanc3", 9, true, Alignment::Center).Lines = "DOCUMENTO CANCELADO";
  rlbEmitenteCanc->BeforePrint = [this](Band&, bool&) {
    Empilhar({Controle("imgLogoCanc"), Controle("lNomeFantasiaCanc"), Controle("lRazaoSocialCanc"),
              Controle("lEmitCNPJ_IE_IM_Camc"), Controle("lEnderecoCanc"), Controle("lTitDANFCeCanc1"),
              Controle("lTitDANFCeCanc2"), Controle("lTitDANFCeCanc3")});
  };
  rlbSeparadorCanc = banda(BandType::Detail, "rlbSeparadorCanc", 0);
  rlbSeparadorCanc->AutoSize = false;
  rlbSeparadorCanc->Height = 6;
  auto& separador = rlbSeparadorCanc->Add<report::Shape>("rliSeparadorCanc");
  separador.ShapeKind = report::Shape::Kind::HorizontalLine;
  separador.Tag = kTagLinha;
  separador.Top = 3;
  rlbSeparadorCanc->BeforePrint = [this](Band&, bool& p) { p = !Resumido; };

  rlbMensagemContribuinteCanc = banda(BandType::Detail, "rlbMensagemContribuinteCanc", 0);
  Memorando(*rlbMensagemContribuinteCanc, "lTitMensagemContribuinteCanc", 9, true, Alignment::Center).Lines =
      "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE";
  Memorando(*rlbMensagemContribuinteCanc, "lObservacoesCanc", 9);
  rlbMensagemContribuinteCanc->BeforePrint = [this](Band& b, bool& p) { rlbMensagemContribuinteCancBeforePrint(b, p); };

  rlbConsumidorCanc = banda(BandType::Detail, "rlbConsumidorCanc", 0);
  Memorando(*rlbConsumidorCanc, "lTitConsumidorCanc", 9, true, Alignment::Center).Lines = "CONSUMIDOR";
  Memorando(*rlbConsumidorCanc, "lCPF_CNPJ_ID_Canc", 9, false, Alignment::Center);
  Memorando(*rlbConsumidorCanc, "lEnderecoConsumidorCanc", 9, false, Alignment::Center);
  rlbConsumidorCanc->BeforePrint = [this](Band& b, bool& p) { rlbConsumidorCancBeforePrint(b, p); };

  rlbMensagemFiscalCanc = banda(BandType::Detail, "rlbMensagemFiscalCanc", 0);
  Memorando(*rlbMensagemFiscalCanc, "lMensagemFiscalCanc", 9, true, Alignment::Center);
  for (const char* nome : {"lNumeroSerieCanc", "lEmissaoViaCanc", "lTitConsulteChaveCanc"})
    Memorando(*rlbMensagemFiscalCanc, nome, 9, false, Alignment::Center);
  Memorando(*rlbMensagemFiscalCanc, "lTitChaveAcessoCanc", 9, true, Alignment::Center).Lines = "CHAVE DE ACESSO";
  Memorando(*rlbMensagemFiscalCanc, "lChaveDeAcessoCanc", 9, false, Alignment::Center);
  Memorando(*rlbMensagemFiscalCanc, "lCanceladaCanc", 9, true, Alignment::Center);
  Memorando(*rlbMensagemFiscalCanc, "rllFisco", 9, false, Alignment::Center);
  rlbMensagemFiscalCanc->BeforePrint = [this](Band& b, bool& p) { rlbMensagemFiscalCancBeforePrint(b, p); };

  rlbRodapeCanc = banda(BandType::Detail, "rlbRodapeCanc", 0);
  Memorando(*rlbRodapeCanc, "lTitQRCodeCanc", 9, false, Alignment::Center).Lines = "Consulta via leitor de QR Code";
  auto& qr = rlbRodapeCanc->Add<report::Barcode>("imgQRCodeCanc");
  qr.Height = kAlturaQRCode;
  qr.Symbology = barcode::Symbology::QRCode;
  Memorando(*rlbRodapeCanc, "lProtocoloCanc", 9, true, Alignment::Center);
  Rotulo(*rlbRodapeCanc, "lSistemaCanc", kDesenhoSistemaCanc, 0, 8, true, Alignment::Right).Font.Italic = true;
  rlbRodapeCanc->Add<report::Panel>("pGapEspacofinalCancelamento").Tag = kTagLinha;
  rlbRodapeCanc->BeforePrint = [this](Band&, bool&) {
    lSistemaBeforePrint(L("lSistemaCanc"), FSistemaCanc);
    Element* qr = Controle("imgQRCodeCanc");
    Element* titulo = Controle("lTitQRCodeCanc");
    titulo->Top = 0;
    titulo->AdjustSize();
    // The code's area follows the title; the code is laid into it again from its design height.
    DesenharQRCodeEmBitmap(*static_cast<report::Barcode*>(qr), TextoQRCode(), 0, titulo->Bottom(),
                           rlbRodapeCanc->Width(), kAlturaQRCode);
    const double fimQR = titulo->Bottom() + kAlturaQRCode;
    Empilhar({Controle("lProtocoloCanc"), Controle("lSistemaCanc"), Controle("pGapEspacofinalCancelamento")}, fimQR);
  };
}

// ---- Look-ups ----------------------------------------------------------------------------------

Element* TOrvoNFeDANFCeFortesFr::Controle(const std::string& nome) const {
  for (Band* b : FBandas)
    if (Element* e = b->Find(nome)) return e;
  return nullptr;
}

std::string TOrvoNFeDANFCeFortesFr::Texto(const std::string& nome) const { return TextoDoElemento(Controle(nome)); }

Label& TOrvoNFeDANFCeFortesFr::L(const std::string& nome) const { return *static_cast<Label*>(Controle(nome)); }
Memo& TOrvoNFeDANFCeFortesFr::M(const std::string& nome) const { return *static_cast<Memo*>(Controle(nome)); }

const nfe::TNFe& TOrvoNFeDANFCeFortesFr::NFe() const { return *OrvoNFeDANFCeFortes.FpNFe; }

void TOrvoNFeDANFCeFortesFr::Escalar(double fator) {
  FEscala *= fator;
  auto escalar = [fator](const auto& self, report::Container& c) -> void {
    for (const auto& e : c.Controls()) {
      e->Left *= fator, e->Top *= fator, e->Width *= fator, e->Height *= fator;
      if (report::Font* f = FonteDoElemento(*e)) f->Size *= fator;
      if (auto* p = dynamic_cast<report::Panel*>(e.get())) self(self, *p);
    }
  };
  for (Band* b : FBandas) {
    b->Height *= fator;
    escalar(escalar, *b);
  }
}

// ---- Common texts ------------------------------------------------------------------------------

std::string TOrvoNFeDANFCeFortesFr::Numero() const {
  const int nNF = NFe().Ide.nNF;
  return OrvoNFeDANFCeFortes.FormatarNumeroDocumento ? foundation::InteiroComZeros(nNF, 9) : std::to_string(nNF);
}

std::string TOrvoNFeDANFCeFortesFr::Serie() const { return foundation::InteiroComZeros(NFe().Ide.serie, 3); }

std::string TOrvoNFeDANFCeFortesFr::TextoQRCode() const {
  const std::string qrCode = rtl::Trim(NFe().infNFeSupl.qrCode);
  if (!qrCode.empty()) return qrCode;
  // Built by the NF-e component; without one linked there is nothing to build it from.
  if (nfe::TOrvoNFe* componente = OrvoNFeDANFCeFortes.NFeVinculada()) return componente->GetURLQRCode(NFe());
  return {};
}

std::string TOrvoNFeDANFCeFortesFr::EnderecoConsulta() const {
  const nfe::TNFe& nota = NFe();
  if (!nota.infNFeSupl.urlChave.empty()) return nota.infNFeSupl.urlChave;
  if (nfe::TOrvoNFe* componente = OrvoNFeDANFCeFortes.NFeVinculada())
    return componente->GetURLConsultaNFCe(nota.Ide.cUF, nota.Ide.tpAmb, nota.infNFe.Versao);
  return {};
}

std::string TOrvoNFeDANFCeFortesFr::EnderecoEmitente() const {
  const nfe::TEmit& emit = NFe().Emit;
  const auto& e = emit.EnderEmit;
  std::string r = e.xLgr;
  if (!e.nro.empty()) r += ", " + e.nro;
  if (!e.xCpl.empty()) r += " " + e.xCpl;
  if (!e.xBairro.empty()) r += " " + e.xBairro;
  if (!e.xMun.empty()) r += " - " + e.xMun;
  if (!e.UF.empty()) r += " - " + e.UF;
  if (e.CEP > 0) r += " " + foundation::MascararCEPNumerico(e.CEP);
  if (!e.fone.empty()) r += " Fone: " + foundation::MascararTelefone(e.fone);
  if (!emit.IE.empty()) r += " I.E.: " + foundation::MascararInscricaoEstadual(emit.IE, e.UF);
  return r;
}

std::string TOrvoNFeDANFCeFortesFr::EnderecoConsumidor() const {
  const auto& e = NFe().Dest.EnderDest;
  return rtl::Trim(e.xLgr) + " " + rtl::Trim(e.nro) + " " + rtl::Trim(e.xCpl) + " " + rtl::Trim(e.xBairro) + " " +
         rtl::Trim(e.xMun);
}

void TOrvoNFeDANFCeFortesFr::AjustarLarguras(report::Report& relatorio) {
  for (Band* b : FBandas) {
    if (&b->Owner() != &relatorio) continue;
    const double largura = b->Width();
    for (const auto& e : b->Controls())
      if (e->Tag == kTagLinha || e->Tag == kTagItem) {
        e->Left = 0;
        e->Width = largura;
      }
  }
}

void TOrvoNFeDANFCeFortesFr::lSistemaBeforePrint(Label& ALabel, const std::string& ADesenho) {
  const std::string& sistema = OrvoNFeDANFCeFortes.Sistema;
  ALabel.Caption = sistema.empty() ? ADesenho : sistema + "        ";
}

// ---- Sale receipt --------------------------------------------------------------------------------

void TOrvoNFeDANFCeFortesFr::rlVendaBeforePrint(report::Report&, bool&) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  const nfe::TNFe& nota = NFe();
  fNumItem = 0;
  fNumPagto = 0;
  AjustarLarguras(rlVenda);
  static_cast<report::Panel*>(Controle("pGapEspacofinalVenda"))->Height = d.EspacoFinal;

  // Item lines in the component's item font.
  for (Band* b : {rlbDetItem, rlbDescItem, rlbFreteItem, rlbOutroItem})
    for (const auto& e : b->Controls())
      if (report::Font* f = FonteDoElemento(*e)) {
        *f = d.FonteLinhaItem;
        f->Size *= FEscala;
      }
  const double largura = rlbDetItem->Width();
  Memo& linhaTotal = M("mLinhaTotalItem");
  Label& totalItem = L("lTotalItem");
  totalItem.Width = kLarguraTotalItem;
  totalItem.Left = largura - totalItem.Width;
  linhaTotal.Left = 0;
  linhaTotal.Width = largura - totalItem.Width;
  linhaTotal.Visible = totalItem.Visible = !d.ImprimeEmUmaLinha();

  // Issuer.
  Memo& fantasia = M("lNomeFantasia");
  fantasia.Visible = d.ImprimeNomeFantasia;
  fantasia.Lines = nota.Emit.xFant;
  M("lRazaoSocial").Lines = "CNPJ: " + foundation::MascararCNPJ(nota.Emit.CNPJCPF) + " " + nota.Emit.xNome;
  M("lEndereco").Lines = EnderecoEmitente();
  auto& imgLogo = *static_cast<report::Image*>(Controle("imgLogo"));
  Controle("pLogo")->Visible = TDFeReportFortes::CarregarLogo(imgLogo, d.Logo);
  imgLogo.AutoSize = d.ExpandeLogoMarca;
  const Alignment alinhamento = d.ImprimeLogoLateral ? Alignment::Left : Alignment::Center;
  for (const char* nome : {"lNomeFantasia", "lRazaoSocial", "lEndereco"}) M(nome).Alignment = alinhamento;

  // QR code and the consumer block, beside each other or one under the other.
  const bool lateral = d.ImprimeQRCodeLateral;
  rlbConsumidor->Visible = rlbQRCode->Visible = !lateral;
  rlbQRLateral->Visible = lateral;
  const std::string s = lateral ? "1" : "";
  if (lateral) {
    DesenharQRCodeEmBitmap(*static_cast<report::Barcode*>(Controle("imgQRCodeLateral")), TextoQRCode(), 0, 0,
                           kLarguraQRLateral, kAlturaQRLateral);
  } else {
    DesenharQRCodeEmBitmap(*static_cast<report::Barcode*>(Controle("imgQRCode")), TextoQRCode(), 0, 2,
                           rlbQRCode->Width(), kAlturaQRCode);
  }
  Memo& consumidor = M("lConsumidor" + s);
  Memo& nome = M("lNomeConsumidor" + s);
  const nfe::TDest& dest = nota.Dest;
  if (!dest.idEstrangeiro.empty() || !dest.CNPJCPF.empty()) {
    consumidor.Lines = !dest.idEstrangeiro.empty() ? "CONSUMIDOR Id. Estrangeiro: " + dest.idEstrangeiro
                                                   : ConsumidorPorDocumento(dest.CNPJCPF);
    nome.Lines = dest.xNome;
    nome.Visible = !rtl::Trim(dest.xNome).empty();
  } else {
    consumidor.Lines = "CONSUMIDOR NÃO IDENTIFICADO";
    nome.Visible = false;
  }
  Memo& endereco = M("lEnderecoConsumidor" + s);
  endereco.Lines = EnderecoConsumidor();
  endereco.Visible = !rtl::Trim(endereco.Lines).empty();
  Memo& protocolo = M("lProtocolo" + s);
  Memo& autorizacao = M("lDataAutorizacao" + s);
  if (SemProtocolo(nota)) {
    protocolo.Clear();
    autorizacao.Clear();
    protocolo.Visible = autorizacao.Visible = false;
  } else {
    protocolo.Lines = "Protocolo de Autorização: " + nota.procNFe.nProt;
    protocolo.Visible = true;
    autorizacao.Visible = nota.procNFe.dhRecbto != 0;
    autorizacao.Lines = autorizacao.Visible ? "Data de Autorização " + DataHora(AutorizacaoNoFusoDaEmissao(nota)) : "";
  }
}

void TOrvoNFeDANFCeFortesFr::rlbDadosClicheBeforePrint(Band& Sender, bool&) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  auto& pLogo = *static_cast<report::Panel*>(Controle("pLogo"));
  auto& pCliche = *static_cast<report::Panel*>(Controle("pCliche"));
  auto& img = *static_cast<report::Image*>(Controle("imgLogo"));
  const double largura = Sender.Width();
  img.Width = d.TamanhoLogoWidth;
  img.Height = d.TamanhoLogoHeight;
  img.AdjustSize();  // the picture's own size when the image sizes itself
  pLogo.Left = pLogo.Top = 0;
  pCliche.Left = pCliche.Top = 0;
  pCliche.Width = largura;
  if (pLogo.Visible && d.ImprimeLogoLateral) {
    pLogo.Width = std::max<double>(d.TamanhoLogoWidth, img.AutoSize ? img.Width : 0);
    pLogo.Height = std::max<double>(d.TamanhoLogoHeight, img.AutoSize ? img.Height : 0);
    img.Left = (pLogo.Width - img.Width) / 2;
    img.Top = (pLogo.Height - img.Height) / 2;
    pCliche.Left = pLogo.Width;
    pCliche.Width = std::max(0.0, largura - pLogo.Width);
  } else if (pLogo.Visible) {
    pLogo.Width = largura;
    pLogo.Height = img.Height;
    img.Left = (largura - img.Width) / 2;
    img.Top = 0;
    pCliche.Top = pLogo.Height;
  }
  for (const char* nome : {"lNomeFantasia", "lRazaoSocial", "lEndereco"}) {
    Memo& m = M(nome);
    m.Left = 0;
    m.Width = pCliche.Width;
  }
  pCliche.Height = Empilhar({Controle("lNomeFantasia"), Controle("lRazaoSocial"), Controle("lEndereco")});
}

void TOrvoNFeDANFCeFortesFr::rlbMsgContingenciaBeforePrint(Band&, bool& PrintIt) {
  const nfe::TNFe& nota = NFe();
  const bool homologacao = nota.Ide.tpAmb == TOrvoTipoAmbiente::taHomologacao;
  const bool contingencia = nota.Ide.tpEmis != TOrvoTipoEmissao::teNormal;
  PrintIt = contingencia || homologacao;
  Memo& msg = M("lMsgContingencia");
  msg.Clear();
  if (homologacao) {
    msg.AddLine("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
    msg.AddLine("SEM VALOR FISCAL");
  }
  if (contingencia && SemProtocolo(nota)) {
    msg.AddLine("EMITIDA EM CONTINGÊNCIA");
    msg.AddLine("Pendente de Autorização");
  }
}

void TOrvoNFeDANFCeFortesFr::rlbLegendaBeforePrint(Band&, bool& PrintIt) {
  PrintIt = !Resumido;
  if (!PrintIt) return;
  Label& legenda = L("lLegendaItens");
  legenda.Caption = TDFeReportFortes::EspacejarTextoGrafico("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total",
                                                            static_cast<int>(legenda.Width - 10), legenda.Font);
}

void TOrvoNFeDANFCeFortesFr::rlbDetItemBeforePrint(Band&, bool& PrintIt) {
  PrintIt = !Resumido;
  if (!PrintIt) return;
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  const nfe::TNFe& nota = NFe();
  const nfe::TDetCollectionItem& det = *nota.Det[fNumItem];
  const nfe::TProd& prod = det.Prod;
  Memo& linha = M("mLinhaItem");
  Memo& linhaTotal = M("mLinhaTotalItem");
  Label& total = L("lTotalItem");
  linha.Clear();
  linhaTotal.Clear();
  total.Caption.clear();

  const std::string inicio = foundation::InteiroComZeros(prod.nItem, 3) + " " + d.ManterCodigo(prod.cEAN, prod.cProd) + " ";
  const std::string quantidade = QuantidadeDoItem(d, prod.qCom);
  const std::string unidade = rtl::Trim(prod.uCom);
  const std::string valorUnitario = d.FormatarValorUnitario(prod.vUnCom);
  const std::string valorTotal = Dinheiro(prod.vProd.ToDouble());
  auto linhaDeValores = [&]() {
    return TDFeReportFortes::EspacejarTextoGrafico("| " + quantidade + "|" + unidade + " X " + valorUnitario + "|",
                                                   static_cast<int>(linhaTotal.Width - 10), linhaTotal.Font);
  };
  if (d.ImprimeEmUmaLinha()) {
    linha.Lines = AjustarLinhaItem(inicio, prod.xProd,
                                   " " + quantidade + " " + unidade + " X " + valorUnitario + " " + valorTotal,
                                   linha.Font, linha.Width);
  } else if (d.ImprimeEmDuasLinhas()) {
    linha.Lines = AjustarLinhaItem(inicio, prod.xProd, "", linha.Font, linha.Width);
    linhaTotal.Lines = linhaDeValores();
    total.Caption = valorTotal;
  } else {
    linha.Lines = inicio + rtl::Trim(prod.xProd);
    const std::string adicional = d.ManterinfAdProd(nota, fNumItem);
    if (!rtl::Trim(adicional).empty()) linha.Lines += LinhasDeMemo(adicional);
    linhaTotal.Lines = linhaDeValores();
    total.Caption = valorTotal;
  }
  linha.Top = 0;
  linha.AdjustSize();
  linhaTotal.Top = total.Top = linha.Bottom();
}

void TOrvoNFeDANFCeFortesFr::rlbDescItemBeforePrint(Band& Sender, bool& PrintIt) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  PrintIt = !Resumido && d.ImprimeDescAcrescItem;
  if (!PrintIt) return;
  const nfe::TNFe& nota = NFe();
  const nfe::TProd& prod = nota.Det[fNumItem]->Prod;
  const double desconto = d.CalcularValorDescontoItem(nota, fNumItem);
  PrintIt = desconto > 0;
  if (!PrintIt) return;
  L("lDesconto").Caption = Dinheiro(desconto, "-,0.00");
  const bool outros = prod.vFrete + prod.vSeg + prod.vOutro > rtl::Currency();
  L("lDescValLiq").Visible = L("lDescValLiq_Titulo").Visible = !outros;
  Sender.Height = outros ? 12 : 24;
  if (!outros)
    L("lDescValLiq").Caption =
        Dinheiro(d.CalcularValorLiquidoItem(nota, fNumItem, nfe::TValorLiquidoFlag{TValorLiquido::TVLDesconto}));
}

void TOrvoNFeDANFCeFortesFr::rlbFreteItemBeforePrint(Band& Sender, bool& PrintIt) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  PrintIt = !Resumido && d.ImprimeDescAcrescItem;
  if (!PrintIt) return;
  const nfe::TNFe& nota = NFe();
  const nfe::TProd& prod = nota.Det[fNumItem]->Prod;
  PrintIt = prod.vFrete > rtl::Currency();
  if (!PrintIt) return;
  L("lFreteItem").Caption = Dinheiro(prod.vFrete.ToDouble(), "+,0.00");
  const bool outros = prod.vSeg + prod.vOutro > rtl::Currency();
  L("lFreteItemValLiq").Visible = L("lFreteItemValLiq_Titulo").Visible = !outros;
  Sender.Height = outros ? 12 : 24;
  if (!outros)
    L("lFreteItemValLiq").Caption = Dinheiro(d.CalcularValorLiquidoItem(
        nota, fNumItem, nfe::TValorLiquidoFlag{TValorLiquido::TVLFrete, TValorLiquido::TVLDesconto}));
}

void TOrvoNFeDANFCeFortesFr::rlbOutroItemBeforePrint(Band&, bool& PrintIt) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  PrintIt = !Resumido && d.ImprimeDescAcrescItem;
  if (!PrintIt) return;
  const nfe::TNFe& nota = NFe();
  const nfe::TProd& prod = nota.Det[fNumItem]->Prod;
  const rtl::Currency outros = prod.vSeg + prod.vOutro;
  PrintIt = outros > rtl::Currency();
  if (!PrintIt) return;
  L("lOutro").Caption = Dinheiro(outros.ToDouble(), "+,0.00");
  L("lOutroValLiq").Caption = Dinheiro(d.CalcularValorLiquidoItem(
      nota, fNumItem,
      nfe::TValorLiquidoFlag{TValorLiquido::TVLFrete, TValorLiquido::TVLDesconto, TValorLiquido::TVLOutros}));
}

void TOrvoNFeDANFCeFortesFr::rlbTotalBeforePrint(Band&, bool&) {
  const nfe::TNFe& nota = NFe();
  L("lQtdTotalItensVal").Caption = foundation::InteiroComZeros(nota.Det.Count(), 3);
  L("lTotal").Caption = Dinheiro((nota.Total.ICMSTot.vProd + nota.Total.ISSQNtot.vServ).ToDouble());
}

void TOrvoNFeDANFCeFortesFr::rlbPagamentoBeforePrint(Band&, bool&) {
  const nfe::TpagCollectionItem& pagamento = *NFe().pag[fNumPagto];
  L("lMeioPagamento").Caption = OrvoNFeDANFCeFortes.ManterDescricaoPagamentos(pagamento);
  L("lPagamento").Caption = Dinheiro(pagamento.vPag.ToDouble());
}

void TOrvoNFeDANFCeFortesFr::rlbTrocoBeforePrint(Band&, bool& PrintIt) {
  rtl::Currency troco = NFe().pag.vTroco;
  if (troco == rtl::Currency()) troco = OrvoNFeDANFCeFortes.vTroco;
  PrintIt = troco > rtl::Currency();
  L("lTroco").Caption = Dinheiro(troco.ToDouble());
}

// Fills the key, consumer, number and fiscal texts (for whichever of the three bands prints)
// and stacks the band's own texts.
void TOrvoNFeDANFCeFortesFr::rlbChaveDeAcessoBeforePrint(Band& Sender, bool& PrintIt) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  const nfe::TNFe& nota = NFe();
  PrintIt = true;
  const bool lateral = d.ImprimeQRCodeLateral;
  const std::string s = lateral ? "1" : "";
  const bool semProtocolo = SemProtocolo(nota);
  const std::string via = semProtocolo ? std::string(" Via ") + (d.ViaConsumidor ? "Consumidor" : "Empresa") : "";

  Memo& fiscal = M("lMensagemFiscal" + s);
  Memo& contingencia = M("lContingencia" + s);
  fiscal.Clear();
  contingencia.Clear();
  if (nota.Ide.tpAmb == TOrvoTipoAmbiente::taHomologacao) {
    fiscal.AddLine("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
    fiscal.AddLine("SEM VALOR FISCAL");
  }
  if (!nota.procNFe.xMsg.empty()) fiscal.AddLine(nota.procNFe.xMsg);
  if (nota.Ide.tpEmis != TOrvoTipoEmissao::teNormal && semProtocolo) {
    contingencia.AddLine("EMITIDA EM CONTINGÊNCIA");
    contingencia.AddLine("Pendente de Autorização");
  }
  fiscal.Visible = !rtl::Trim(fiscal.Lines).empty();
  contingencia.Visible = !rtl::Trim(contingencia.Lines).empty();

  const std::string emissao = DataHora(nota.Ide.dEmi);
  if (lateral)
    M("lNumeroSerie1").Lines = LinhasDeMemo("NFC-e nº " + Numero() + " \r\nSérie " + Serie() + " \r\n" + emissao + "\r\n" + via);
  else
    M("lNumeroSerie").Lines = "NFC-e nº " + Numero() + " Série " + Serie() + " " + emissao + via;

  M("lTitConsulteChave").Lines = kTitConsulteChave;
  Memo& url = M("lURLConsulta");
  url.Lines = EnderecoConsulta();
  url.Font.Size = Px(13) * FEscala;
  TDFeReportFortes::DiminuirFonteSeNecessario(url, static_cast<int>(kMedidaMinimaURL));
  Memo& chave = M("lChaveDeAcesso");
  chave.Lines = dfe::FormatarChaveEmBlocos(foundation::FiltrarDigitos(nota.infNFe.ID));
  chave.Font.Color = report::clBlack;
  if (nota.Ide.tpEmis == TOrvoTipoEmissao::teNormal && nota.procNFe.cStat == 0) {
    chave.Lines = kNaoEnviada;
    chave.Font.Color = report::clRed;
  }
  // Cancelled when printed as such, when the NFC-e's status says so (the query keeps it) or when
  // its file carries the registered cancellation: every print of a cancelled NFC-e carries the mark.
  M("lCancelada").Visible =
      d.Cancelada || nfe::TOrvoNFe::CstatCancelada(nota.procNFe.cStat) || nota.procNFe.CanceladaNoArquivo;

  if (&Sender == rlbChaveDeAcesso)
    Empilhar({Controle("lTitConsulteChave"), &url, &chave});
  else if (&Sender == rlbConsumidor)
    Empilhar({Controle("lConsumidor"), Controle("lNomeConsumidor"), Controle("lEnderecoConsumidor"),
              Controle("lNumeroSerie"), Controle("lProtocolo"), Controle("lDataAutorizacao"), Controle("lContingencia")});
  else
    Empilhar({Controle("lCancelada"), Controle("lMensagemFiscal")});
}

void TOrvoNFeDANFCeFortesFr::rlbQRLateralBeforePrint(Band& Sender, bool&) {
  const double esquerda = kLarguraQRLateral + 2;
  const double largura = std::max(0.0, Sender.Width() - esquerda);
  std::initializer_list<Element*> coluna = {Controle("lConsumidor1"),      Controle("lNomeConsumidor1"),
                                            Controle("lEnderecoConsumidor1"), Controle("lNumeroSerie1"),
                                            Controle("lProtocolo1"),       Controle("lDataAutorizacao1"),
                                            Controle("lMensagemFiscal1"),  Controle("lContingencia1")};
  for (Element* e : coluna) {
    e->Left = esquerda;
    e->Width = largura;
  }
  const double altura = Empilhar(coluna);
  Sender.Height = std::max(altura, Controle("imgQRCodeLateral")->Visible ? kAlturaQRLateral : 0.0);
}

void TOrvoNFeDANFCeFortesFr::rlbRodapeBeforePrint(Band&, bool&) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  const nfe::TNFe& nota = NFe();
  Memo& lei = M("lTitLei12741");
  lei.Clear();
  if (d.ImprimeTributos != nfe::TqzdTributos::trbNenhum) {
    const rtl::Currency separados = d.vTribFed + d.vTribEst + d.vTribMun;
    if (d.ImprimeTributos == nfe::TqzdTributos::trbSeparadamente && separados > rtl::Currency())
      lei.Lines = "Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + Dinheiro(separados.ToDouble()) +
                  " Federal R$ " + Dinheiro(d.vTribFed.ToDouble()) + " Estadual R$ " + Dinheiro(d.vTribEst.ToDouble()) +
                  " Municipal R$ " + Dinheiro(d.vTribMun.ToDouble());
    else if (nota.Total.ICMSTot.vTotTrib > rtl::Currency())
      lei.Lines = "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + Dinheiro(nota.Total.ICMSTot.vTotTrib.ToDouble());
  }
  lei.Visible = !lei.Lines.empty();

  Memo& obs = M("lObservacoes");
  obs.Clear();
  const std::string quebra = d.CaractereQuebraDeLinha();
  auto comQuebras = [&](const std::string& texto) {
    return LinhasDeMemo(quebra.empty() ? texto : foundation::SubstituirTextoRapido(texto, quebra, "\r"));
  };
  if (d.ImprimeInfContr)
    for (int i = 0; i < nota.InfAdic.obsCont.Count(); ++i) {
      const nfe::TobsContCollectionItem& o = *nota.InfAdic.obsCont[i];
      obs.AddLine(comQuebras(o.xCampo + ": " + o.xTexto));
    }
  if (!nota.InfAdic.infCpl.empty()) obs.AddLine(comQuebras(nota.InfAdic.infCpl));
  const nfe::TEntrega& entrega = nota.Entrega;
  if (!entrega.xLgr.empty()) {
    obs.AddLine("INFORMAÇÕES SOBRE A ENTREGA");
    if (!entrega.xNome.empty()) obs.AddLine(entrega.xNome);
    const std::string local = rtl::Trim(entrega.xLgr + " " + entrega.nro + " " + entrega.xCpl + " " + entrega.xBairro +
                                        " " + entrega.xMun + " " + entrega.UF);
    if (!local.empty()) obs.AddLine(local);
  }
  obs.Visible = !obs.Lines.empty();
  lSistemaBeforePrint(L("lSistema"), FSistemaVenda);
  Empilhar({&obs, &lei, Controle("lSistema"), Controle("pGapEspacofinalVenda")});
}

// ---- Cancellation receipt --------------------------------------------------------------------------

void TOrvoNFeDANFCeFortesFr::rlCancelamentoBeforePrint(report::Report&, bool&) {
  const nfe::TNFe& nota = NFe();
  fNumItem = 0;
  fNumPagto = 0;
  AjustarLarguras(rlCancelamento);
  static_cast<report::Panel*>(Controle("pGapEspacofinalCancelamento"))->Height = OrvoNFeDANFCeFortes.EspacoFinal;
  Memo& fantasia = M("lNomeFantasiaCanc");
  fantasia.Lines = nota.Emit.xFant;
  fantasia.Visible = !fantasia.Lines.empty();
  M("lRazaoSocialCanc").Lines = nota.Emit.xNome;
  std::string cnpj = "CNPJ:" + nota.Emit.CNPJCPF;
  if (!nota.Emit.IE.empty()) cnpj += " IE:" + nota.Emit.IE;
  if (!nota.Emit.IM.empty()) cnpj += " IM:" + nota.Emit.IM;
  M("lEmitCNPJ_IE_IM_Camc").Lines = cnpj;
  M("lEnderecoCanc").Lines = EnderecoEmitente();
  M("lProtocoloCanc").Lines = "Protocolo de Autorização: " + nota.procNFe.nProt + " " +
                              (nota.procNFe.dhRecbto == 0 ? std::string() : DataHora(AutorizacaoNoFusoDaEmissao(nota)));
}

void TOrvoNFeDANFCeFortesFr::rlbMensagemContribuinteCancBeforePrint(Band&, bool& PrintIt) {
  const std::string& infCpl = NFe().InfAdic.infCpl;
  PrintIt = !infCpl.empty();
  if (!PrintIt) return;
  const std::string quebra = OrvoNFeDANFCeFortes.CaractereQuebraDeLinha();
  M("lObservacoesCanc").Lines = LinhasDeMemo(quebra.empty() ? infCpl : foundation::SubstituirTextoRapido(infCpl, quebra, "\r"));
  Empilhar({Controle("lTitMensagemContribuinteCanc"), Controle("lObservacoesCanc")});
}

void TOrvoNFeDANFCeFortesFr::rlbConsumidorCancBeforePrint(Band&, bool&) {
  const nfe::TDest& dest = NFe().Dest;
  Memo& consumidor = M("lCPF_CNPJ_ID_Canc");
  if (!dest.idEstrangeiro.empty())
    consumidor.Lines = "CONSUMIDOR ID Estrangeiro: " + dest.idEstrangeiro + " " + dest.xNome;
  else if (!dest.CNPJCPF.empty())
    consumidor.Lines = ConsumidorPorDocumento(dest.CNPJCPF) + " " + dest.xNome;
  else
    consumidor.Lines = "CONSUMIDOR NÃO IDENTIFICADO";
  Memo& endereco = M("lEnderecoConsumidorCanc");
  endereco.Lines = EnderecoConsumidor();
  endereco.Visible = !rtl::Trim(endereco.Lines).empty();
  Empilhar({Controle("lTitConsumidorCanc"), &consumidor, &endereco});
}

void TOrvoNFeDANFCeFortesFr::rlbMensagemFiscalCancBeforePrint(Band&, bool& PrintIt) {
  TOrvoNFeDANFCeFortes& d = OrvoNFeDANFCeFortes;
  const nfe::TNFe& nota = NFe();
  PrintIt = true;
  Memo& mensagem = M("lMensagemFiscalCanc");
  if (nota.Ide.tpAmb == TOrvoTipoAmbiente::taHomologacao)
    mensagem.Lines = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  else if (nota.Ide.tpEmis != TOrvoTipoEmissao::teNormal)
    mensagem.Lines = "EMITIDA EM CONTINGÊNCIA";
  else
    mensagem.Clear();
  mensagem.Visible = !mensagem.Lines.empty();
  M("lNumeroSerieCanc").Lines = "Número " + Numero() + " - Série " + Serie();
  M("lEmissaoViaCanc").Lines = "Emissão " + DataHora(nota.Ide.dEmi) + " - Via " +
                               (d.ViaConsumidor ? "Consumidor" : "Estabelecimento");
  Memo& consulte = M("lTitConsulteChaveCanc");
  consulte.Lines = std::string(kTitConsulteChave) + " " + EnderecoConsulta();
  consulte.Font.Size = Px(9) * FEscala;
  TDFeReportFortes::DiminuirFonteSeNecessario(consulte, static_cast<int>(kMedidaMinimaURL));
  Memo& chave = M("lChaveDeAcessoCanc");
  chave.Lines = dfe::FormatarChaveEmBlocos(foundation::FiltrarDigitos(nota.infNFe.ID));
  chave.Font.Color = report::clBlack;
  if (nota.procNFe.cStat == 0) {
    chave.Lines = kNaoEnviada;
    chave.Font.Color = report::clRed;
  }
  Memo& cancelada = M("lCanceladaCanc");
  cancelada.Lines = d.Cancelada ? "NFC-e CANCELADA" : "";
  cancelada.Visible = d.Cancelada;
  Memo& fisco = M("rllFisco");
  fisco.Lines = nota.procNFe.xMsg;
  fisco.Visible = !fisco.Lines.empty();
  Empilhar({&mensagem, Controle("lNumeroSerieCanc"), Controle("lEmissaoViaCanc"), &consulte,
            Controle("lTitChaveAcessoCanc"), &chave, &cancelada, &fisco});
}

}  // namespace orvo::reports
