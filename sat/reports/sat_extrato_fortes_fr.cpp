// sat/reports/sat_extrato_fortes_fr.cpp
#include "sat/reports/sat_extrato_fortes_fr.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/barcode/barcode.h"
#include "platform/report/bitmap.h"
#include "platform/report/graphics.h"
#include "platform/rtl/utf8_text.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"

namespace orvo::sat {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Element;
using report::Label;
using report::Memo;
using reports::DesenharQRCodeEmBitmap;
using reports::Empilhar;
using reports::TDFeReportFortes;
using rtl::Currency;

namespace {

// The form's texts are sized in pixels of the screen (96 to the inch); fonts take points.
constexpr double Px(double px) { return px * 72.0 / 96.0; }

// Elements that span their band: their width follows the roll.
constexpr int kTagLinha = 1;

constexpr double kLarguraNumItem = 22;
constexpr double kLarguraTotalItem = 58;
constexpr double kAlturaBarras = 26;
constexpr double kAlturaPainelQR = 135;
constexpr double kEspacoAntesQR = 9;
constexpr double kEspacoLinha = 10;
constexpr double kEspacoBloco = 6;
constexpr int kFonteMinima = 6;
// The item lines are set in a fixed-pitch face, so that a count of characters is a width.
const char* const kFonteItens = "Courier New";

const char* const kNaoIdentificado = "CONSUMIDOR NÃO IDENTIFICADO";
const char* const kNotaTributosItens = "* Valor Aproximado dos Tributos dos Itens";
const char* const kLinhaTeste = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>";

double AlturaDaLinha(double px) { return std::ceil(px * 1.3) + 1; }

Label& Rotulo(report::Container& c, const std::string& nome, const std::string& texto, double px, bool negrito = false,
              Alignment alinhamento = Alignment::Left, int tag = kTagLinha) {
  Label& l = c.Add<Label>(nome);
  l.Caption = texto;
  l.Height = AlturaDaLinha(px);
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

report::Shape& Tracejado(report::Container& c, const std::string& nome, report::PenStyle estilo = report::PenStyle::Dot) {
  auto& s = c.Add<report::Shape>(nome);
  s.ShapeKind = report::Shape::Kind::HorizontalLine;
  s.PenStyle = estilo;
  s.Height = 2;
  s.Tag = kTagLinha;
  return s;
}

// A caption on the left and its value on the right edge of the same row.
void Linha(Band& b, const std::string& titulo, const std::string& nomeValor, double topo, double px,
           bool negrito = false) {
  Rotulo(b, nomeValor + "_Titulo", titulo, px, negrito).Top = topo;
  Rotulo(b, nomeValor, "", px, negrito, Alignment::Right).Top = topo;
}

std::string Dinheiro(const Currency& valor, const char* mascara = ",0.00") {
  return foundation::FormatarNumeroBrasil(valor.ToDouble(), mascara);
}

std::string DataHora(rtl::TDateTime dataHora) { return foundation::DataHoraParaTexto(dataHora, "DD/MM/YYYY - hh:nn:ss"); }

std::string Serie(int serie) { return foundation::FormatarNumeroBrasil(serie, "000,000,000"); }

// The 44 digits of a key held with its prefix ("CFe3524...").
std::string Chave44(const std::string& id) { return foundation::FiltrarDigitos(id); }

// A buyer's CPF or CNPJ with its mask; the punctuation a point of sale may have typed is dropped first.
std::string DocumentoMascarado(const std::string& documento) {
  std::string limpo;
  for (char c : rtl::Trim(documento))
    if (std::isalnum(static_cast<unsigned char>(c))) limpo += c;
  return foundation::MascararCNPJouCPF(limpo);
}

// The file's bytes as they are (a picture); throws EInvalidGraphic when it cannot be read.
std::string BytesDoArquivo(const std::string& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  if (!entrada.good() && !entrada.eof()) throw report::EInvalidGraphic("Arquivo de imagem ilegível: " + arquivo);
  return bytes;
}

std::string ComQuebras(const std::string& texto) { return foundation::SubstituirTextoRapido(texto, ";", "\n"); }

}  // namespace

// ---- Item lines -----------------------------------------------------------------------------------

int LarguraEmCaracteres(const report::Font& AFonte, double ALargura) {
  const double asterisco = report::TextWidth(AFonte, "*");
  if (asterisco <= 0) return 0;
  // Guessed from one character, then confirmed on the whole run (kerning and rounding).
  int n = std::max(0, static_cast<int>(ALargura / asterisco) + 1);
  while (n > 0 && report::TextWidth(AFonte, std::string(n, '*')) >= ALargura) --n;
  while (report::TextWidth(AFonte, std::string(n + 1, '*')) < ALargura) ++n;
  return n;
}

std::string LinhaItemUmaLinha(const std::string& ACodigo, const std::string& AXProd, const std::string& AAposDescricao,
                              int AColunas) {
  const std::string modelo = ACodigo + " [DesProd] " + AAposDescricao;
  const int livre = std::max(0, AColunas - foundation::TamanhoDoTexto(modelo));
  const std::string descricao =
      foundation::CompletarADireita(foundation::PrimeirosCaracteres(rtl::Trim(AXProd), livre), livre);
  return foundation::SubstituirTextoRapido(modelo, "[DesProd]", descricao);
}

bool DescricaoCabeEmUmaLinha(const std::string& ACodigo, const std::string& AXProd, const std::string& AAposDescricao,
                             int AColunas) {
  const std::string modelo = ACodigo + " [DesProd] " + AAposDescricao;
  const int livre = AColunas - foundation::TamanhoDoTexto(modelo);
  return foundation::TamanhoDoTexto(rtl::Trim(AXProd)) <= livre;
}

// ---- Design ------------------------------------------------------------------------------------

TOrvoSATExtratoFortesFr::TOrvoSATExtratoFortesFr(TOrvoSATExtratoFortes& AOwner) : OrvoSATExtrato(AOwner) {
  RLPDFFilter1.DocumentInfo.Creator = "Projeto Orvo";
  CriarVenda();
  CriarCancelamento();
}

void TOrvoSATExtratoFortesFr::CriarCliche(Band& banda, const std::string& s) {
  banda.AutoSize = true;
  auto& pLogo = banda.Add<report::Panel>("pLogo" + s);
  pLogo.Add<report::Image>("imgLogo" + s);
  auto& pCliche = banda.Add<report::Panel>("pCliche" + s);
  Memorando(pCliche, "lNomeFantasia" + s, 16, true, Alignment::Center, 0);
  Memorando(pCliche, "lRazaoSocial" + s, 9, false, Alignment::Center, 0);
  Memorando(pCliche, "lEndereco" + s, 9, false, Alignment::Center, 0);
  Memorando(banda, "lEmitCNPJ_IE_IM" + s, 11, false, Alignment::Center);
}

void TOrvoSATExtratoFortesFr::CriarBlocoChave(Band& banda, const std::string& s) {
  Rotulo(banda, "lTitSAT" + s, "SAT N°: ", 9, true, Alignment::Right, 0);
  Rotulo(banda, "lNumSAT" + s, "", 9, true, Alignment::Left, 0);
  Rotulo(banda, "lDataHora" + s, "", 9, false, Alignment::Center);
  Memorando(banda, "lChaveAcesso" + s, 9, true, Alignment::Center);
  reports::CodigoDeBarrasDaChave(banda, "imgBarras1" + s, 0, 0, 0, kAlturaBarras);
  reports::CodigoDeBarrasDaChave(banda, "imgBarras2" + s, 0, 0, 0, kAlturaBarras);
  banda.Add<report::Barcode>("imgQRCode" + s).Symbology = barcode::Symbology::QRCode;
  Memorando(banda, "lTitConsumidorLat" + s, 9, true, Alignment::Left, 0).Lines = "Consumidor";
  Memorando(banda, "lConsumidorLat" + s, 9, false, Alignment::Left, 0);
  Memorando(banda, "lSerieLat" + s, 9, false, Alignment::Left, 0);
  Memorando(banda, "lMsgAppLat" + s, 7, false, Alignment::Left, 0);
  Memorando(banda, "lNotaTributosLat" + s, 7, false, Alignment::Left, 0).Lines = kNotaTributosItens;
}

void TOrvoSATExtratoFortesFr::CriarFimDoRodape(Band& banda, const std::string& s) {
  Tracejado(banda, "lLinhaRodape" + s, report::PenStyle::Solid);
  Memorando(banda, "lMsgApp" + s, 9, false, Alignment::Center);
  Memorando(banda, "lSistema" + s, 8, false, Alignment::Center).Font.Italic = true;
  Memorando(banda, "lSite" + s, 8, false, Alignment::Center).Font.Italic = true;
  Tracejado(banda, "lPontilhadoFinal" + s);
}

void TOrvoSATExtratoFortesFr::CriarVenda() {
  rlVenda.Name = "rlVenda";
  reports::PapelSemLimiteDeAltura(rlVenda.PageSetup, 80, 297);
  rlVenda.BeforePrint = [this](report::Report& r, bool& p) { rlVendaBeforePrint(r, p); };
  rlVenda.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  auto banda = [this](report::BandList& lista, BandType tipo, const char* nome, double altura) -> Band* {
    Band* b = &lista.AddBand(tipo, nome, altura);
    FBandas.push_back(b);
    return b;
  };
  auto condicao = [](Band* b, std::function<bool()> f) {
    b->BeforePrint = [f = std::move(f)](Band&, bool& p) { p = f(); };
  };

  // Header: letterhead, number, test notice, buyer, legend.
  report::SubDetail& cabecalho = rlVenda.AddSubDetail("rlbsCabecalho");
  cabecalho.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  Band* cliche = banda(cabecalho, BandType::Detail, "rlbDadosCliche", 0);
  CriarCliche(*cliche, "");
  cliche->BeforePrint = [this](Band& b, bool&) { PreencherCliche(b, ""); };

  Band* numero = banda(cabecalho, BandType::Detail, "rlbNumExtrato", 0);
  numero->AutoSize = true;
  Memorando(*numero, "lNumeroExtrato", 9, true, Alignment::Center);

  Band* teste = banda(cabecalho, BandType::Detail, "rlbTeste", 0);
  teste->AutoSize = true;
  Memorando(*teste, "lTeste", 9, true, Alignment::Center).Lines =
      std::string("= T E S T E =\n") + kLinhaTeste + "\n" + kLinhaTeste + "\n" + kLinhaTeste;
  condicao(teste, [this] { return CFe().ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao; });

  Band* consumidor = banda(cabecalho, BandType::Detail, "rlbConsumidor", 0);
  consumidor->AutoSize = true;
  Tracejado(*consumidor, "lPontilhadoConsumidor1");
  Memorando(*consumidor, "lCPF_CNPJ", 9);
  Memorando(*consumidor, "lNomeConsumidor", 9);
  Tracejado(*consumidor, "lPontilhadoConsumidor2");
  consumidor->BeforePrint = [this](Band&, bool& p) {
    p = PreencherConsumidor("");
    if (!p) return;
    const double fim = Empilhar({Controle("lCPF_CNPJ"), Controle("lNomeConsumidor")}, 4);
    Controle("lPontilhadoConsumidor2")->Top = fim + 1;
  };

  Band* legenda = banda(cabecalho, BandType::Detail, "rlbLegenda", AlturaDaLinha(9) + 4);
  Memorando(*legenda, "lLegenda", 9).Lines = "#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$";
  Tracejado(*legenda, "lPontilhadoLegenda").Top = AlturaDaLinha(9);
  condicao(legenda, [this] { return !fResumido; });

  // Items: one record an item with its adjustment lines, then the totals.
  rlsbDetItem = &rlVenda.AddSubDetail("rlsbDetItem");
  rlsbDetItem->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    fNumItem = RecNo - 1;
    Eof = RecNo > CFe().Det.Count();
  };
  Band* item = rlbDetItem = banda(*rlsbDetItem, BandType::Detail, "rlbDetItem", 0);
  item->AutoSize = true;
  Rotulo(*item, "lNumItem", "", 9, false, Alignment::Left, 0).Font.Name = kFonteItens;
  Memorando(*item, "mLinhaItem", 9, false, Alignment::Left, 0).Font.Name = kFonteItens;
  Rotulo(*item, "lTotalItem", "", 9, false, Alignment::Right, 0).Font.Name = kFonteItens;
  item->BeforePrint = [this](Band& b, bool& p) { rlbDetItemBeforePrint(b, p); };

  struct Ajuste {
    const char* banda;
    const char* titulo;
    const char* valor;
    const char* mascara;
    Currency TProd::*campo;
  };
  for (const Ajuste& a : {Ajuste{"rlbDescItem", "desconto sobre item", "lDescItem", "-,0.00", &TProd::vDesc},
                          Ajuste{"rlbAcresItem", "acréscimo sobre item", "lAcresItem", "+,0.00", &TProd::vOutro},
                          Ajuste{"rlbRatDescSubTot", "rateio de desconto sobre subtotal", "lRatDescSubTot", "-,0.00",
                                 &TProd::vRatDesc},
                          Ajuste{"rlbRatAcresSubTot", "rateio de acréscimo sobre subtotal", "lRatAcresSubTot",
                                 "+,0.00", &TProd::vRatAcr}}) {
    Band* b = banda(*rlsbDetItem, BandType::Detail, a.banda, AlturaDaLinha(9));
    Linha(*b, a.titulo, a.valor, 0, 9);
    b->BeforePrint = [this, a](Band&, bool& p) {
      const Currency valor = CFe().Det[fNumItem]->Prod.*a.campo;
      p = !fResumido && OrvoSATExtrato.ImprimeDescAcrescItem && valor > Currency();
      if (p) L(a.valor).Caption = Dinheiro(valor, a.mascara);
    };
  }
  Band* deducao = banda(*rlsbDetItem, BandType::Detail, "rlbDeducISSQN", 2 * AlturaDaLinha(9));
  Linha(*deducao, "Dedução para ISSQN", "lDeducISSQN", 0, 9);
  Linha(*deducao, "Base de cálculo ISSQN", "lBaseCalcISSQN", AlturaDaLinha(9), 9);
  deducao->BeforePrint = [this](Band&, bool& p) {
    const TISSQN& issqn = CFe().Det[fNumItem]->Imposto.ISSQN;
    // The deduction is part of the service's taxable base: it prints whatever the adjustment option.
    p = !fResumido && issqn.vDeducISSQN > Currency();
    if (!p) return;
    L("lDeducISSQN").Caption = Dinheiro(issqn.vDeducISSQN, "-,0.00");
    L("lBaseCalcISSQN").Caption = Dinheiro(issqn.vBC);
  };
  Band* gap = banda(*rlsbDetItem, BandType::Detail, "rlbGapDescAcres", 6);
  gap->BeforePrint = [this](Band& b, bool& p) { rlbGapDescAcresBeforePrint(b, p); };

  Band* gapTotal = banda(*rlsbDetItem, BandType::Summary, "rlbGapTotItens", 7);
  condicao(gapTotal, [this] { return !fResumido; });
  Band* bruto = banda(*rlsbDetItem, BandType::Summary, "rlbTotalBruto", AlturaDaLinha(11));
  Linha(*bruto, "Total Bruto de Itens", "lTotalBruto", 0, 11);
  bruto->BeforePrint = [this](Band&, bool& p) {
    const TTotal& t = CFe().Total;
    p = t.ICMSTot.vOutro - t.ICMSTot.vDesc != Currency() || t.DescAcrEntr.vDescSubtot != Currency() ||
        t.DescAcrEntr.vAcresSubtot != Currency();
    L("lTotalBruto").Caption = Dinheiro(t.ICMSTot.vProd);
  };
  Band* subDescAcres = banda(*rlsbDetItem, BandType::Summary, "rlbSubDescAcresItem", AlturaDaLinha(11));
  Linha(*subDescAcres, "Total de descontos / acréscimos sobre item", "lDescAcresItem", 0, 11);
  subDescAcres->BeforePrint = [this](Band&, bool& p) {
    const TICMSTot& t = CFe().Total.ICMSTot;
    const Currency diferenca = t.vOutro - t.vDesc;
    p = diferenca != Currency();
    if (p)
      L("lDescAcresItem").Caption =
          diferenca < Currency() ? Dinheiro(-diferenca, "-,0.00") : Dinheiro(diferenca, "+,0.00");
  };
  Band* descontos = banda(*rlsbDetItem, BandType::Summary, "rlbDescontos", AlturaDaLinha(11));
  Linha(*descontos, "Desconto sobre subtotal", "lDescSubtot", 0, 11);
  descontos->BeforePrint = [this](Band&, bool& p) {
    const Currency v = CFe().Total.DescAcrEntr.vDescSubtot;
    p = v > Currency();
    L("lDescSubtot").Caption = Dinheiro(v, "-,0.00");
  };
  Band* acrescimos = banda(*rlsbDetItem, BandType::Summary, "rlbAcrescimos", AlturaDaLinha(11));
  Linha(*acrescimos, "Acréscimo sobre subtotal", "lAcresSubtot", 0, 11);
  acrescimos->BeforePrint = [this](Band&, bool& p) {
    const Currency v = CFe().Total.DescAcrEntr.vAcresSubtot;
    p = v > Currency();
    L("lAcresSubtot").Caption = Dinheiro(v, "+,0.00");
  };
  Band* total = banda(*rlsbDetItem, BandType::Summary, "rlbTotal", AlturaDaLinha(13));
  Linha(*total, "TOTAL R$", "lTotal", 0, 13, true);
  total->BeforePrint = [this](Band&, bool&) { L("lTotal").Caption = Dinheiro(CFe().Total.vCFe); };

  // Payments, then the change.
  report::SubDetail& pagamentos = rlVenda.AddSubDetail("rlsbPagamentos");
  pagamentos.OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    fNumPagto = RecNo - 1;
    Eof = RecNo > CFe().Pagto.Count();
  };
  banda(pagamentos, BandType::Header, "rlbGapPagamentos", kEspacoBloco);
  Band* pagamento = banda(pagamentos, BandType::Detail, "rlbPagamento", AlturaDaLinha(11));
  Linha(*pagamento, "", "lValorPagamento", 0, 11);
  pagamento->BeforePrint = [this](Band&, bool&) {
    const TMPCollectionItem& mp = *CFe().Pagto[fNumPagto];
    L("lValorPagamento_Titulo").Caption = dfe::MeioPagamentoParaDescricao(mp.cMP);
    L("lValorPagamento").Caption = Dinheiro(mp.vMP);
  };
  Band* troco = banda(pagamentos, BandType::Summary, "rlbTroco", AlturaDaLinha(13));
  Linha(*troco, "Troco R$", "lTroco", 0, 13, true);
  troco->BeforePrint = [this](Band&, bool& p) {
    const Currency v = CFe().Pagto.vTroco;
    p = v > Currency();
    L("lTroco").Caption = Dinheiro(v);
  };

  // Fiscal observations.
  report::SubDetail& obsFisco = rlVenda.AddSubDetail("rlsbObsFisco");
  obsFisco.OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    fNumObs = RecNo - 1;
    Eof = RecNo > static_cast<int>(fObsFisco.size());
  };
  banda(obsFisco, BandType::Header, "rlbGapObsFisco", kEspacoBloco);
  Band* obs = banda(obsFisco, BandType::Detail, "rlbObsFisco", 0);
  obs->AutoSize = true;
  Memorando(*obs, "lObsFisco", 9);
  obs->BeforePrint = [this](Band&, bool&) {
    M("lObsFisco").Lines = fObsFisco[static_cast<size_t>(fNumObs)];
    Empilhar({Controle("lObsFisco")});
  };

  // Delivery address, taxpayer observations, footer.
  Band* entrega = banda(rlVenda, BandType::Summary, "rlDadosEntrega", 0);
  entrega->AutoSize = true;
  Memorando(*entrega, "lEnderecoEntrega", 9);
  entrega->BeforePrint = [this](Band&, bool& p) {
    const TEntrega& e = CFe().Entrega;
    const std::string lgr = rtl::Trim(e.xLgr), nro = rtl::Trim(e.nro), cpl = rtl::Trim(e.xCpl),
                      bairro = rtl::Trim(e.xBairro), mun = rtl::Trim(e.xMun);
    p = !(lgr + nro + cpl + bairro + mun).empty();
    if (!p) return;
    std::string texto = "ENDEREÇO DE ENTREGA: " + lgr;
    if (!nro.empty()) texto += ", " + nro;
    if (!cpl.empty()) texto += " " + cpl;
    if (!bairro.empty()) texto += " " + bairro;
    if (!mun.empty()) texto += " " + mun + "-" + rtl::Trim(e.UF);
    M("lEnderecoEntrega").Lines = texto;
    Empilhar({Controle("lEnderecoEntrega")}, kEspacoBloco);
  };

  Band* contrib = banda(rlVenda, BandType::Summary, "rlObsContrib", 0);
  contrib->AutoSize = true;
  Memorando(*contrib, "lTitObsContrib", 9, true).Lines = "OBSERVAÇÕES DO CONTRIBUINTE";
  Memorando(*contrib, "lObsContrib", 9);
  Memorando(*contrib, "lTitLei12741", 9, false, Alignment::Left, 0).Lines =
      "Valor aproximado dos Tributos deste Cupom\n(Conforme Lei Fed. 12.741/2012)";
  Rotulo(*contrib, "lValLei12741", "", 9, false, Alignment::Right, 0);
  Memorando(*contrib, "lNotaTributos", 9).Lines = kNotaTributosItens;
  contrib->BeforePrint = [this](Band& b, bool& p) { rlObsContribBeforePrint(b, p); };

  Band* rodape = banda(rlVenda, BandType::Summary, "rlbRodape", 0);
  rodape->AutoSize = true;
  CriarBlocoChave(*rodape, "");
  CriarFimDoRodape(*rodape, "");
  rodape->BeforePrint = [this](Band& b, bool& p) { rlbRodapeBeforePrint(b, p); };
}

void TOrvoSATExtratoFortesFr::CriarCancelamento() {
  rlCancelamento.Name = "rlCancelamento";
  rlCancelamento.PageSetup = rlVenda.PageSetup;
  rlCancelamento.BeforePrint = [this](report::Report& r, bool& p) { rlCancelamentoBeforePrint(r, p); };
  rlCancelamento.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  auto banda = [this](BandType tipo, const char* nome) -> Band* {
    Band* b = &rlCancelamento.AddBand(tipo, nome, 0);
    b->AutoSize = true;
    FBandas.push_back(b);
    return b;
  };

  Band* cabecalho = banda(BandType::Detail, "rlbCabecalhoCan");
  CriarCliche(*cabecalho, "Can");
  Memorando(*cabecalho, "lNumeroExtratoCan", 9, true, Alignment::Center);
  Memorando(*cabecalho, "lCancelamentoCan", 11, true, Alignment::Center).Lines = "CANCELAMENTO";
  cabecalho->BeforePrint = [this](Band& b, bool&) {
    const double fim = PreencherCliche(b, "Can");
    Empilhar({Controle("lNumeroExtratoCan"), Controle("lCancelamentoCan")}, fim);
  };

  Band* teste = banda(BandType::Detail, "rlbTesteCan");
  Memorando(*teste, "lTesteCan", 9, true, Alignment::Center).Lines =
      std::string("= T E S T E =\n") + kLinhaTeste + "\n" + kLinhaTeste + "\n" + kLinhaTeste;
  teste->BeforePrint = [this](Band&, bool& p) {
    p = CFe().ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao;
    Empilhar({Controle("lTesteCan")});
  };

  Band* dados = banda(BandType::Detail, "rlbDadosCupomCancelado");
  Tracejado(*dados, "lPontilhadoCancelado");
  Memorando(*dados, "lTitCancelado", 9, true, Alignment::Center).Lines = "DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO";
  Memorando(*dados, "lCPF_CNPJCan", 9);
  Rotulo(*dados, "lTitTotalCan", "TOTAL R$   ", 9, true, Alignment::Right, 0);
  Rotulo(*dados, "lTotalCan", "", 9, true, Alignment::Left, 0);
  dados->BeforePrint = [this](Band& b, bool&) {
    Memo& consumidor = M("lCPF_CNPJCan");
    consumidor.Visible = PreencherConsumidor("Can");
    double fim = Empilhar({Controle("lTitCancelado"), &consumidor}, 4);
    const double meio = std::trunc(b.Width() / 2);
    Label& titulo = L("lTitTotalCan");
    Label& total = L("lTotalCan");
    titulo.Left = 0, titulo.Width = meio;
    total.Left = meio, total.Width = b.Width() - meio;
    titulo.Top = total.Top = fim;
    total.Caption = Dinheiro(CFe().Total.vCFe);
  };

  Band* rodape = banda(BandType::Summary, "rlbCanRodape");
  CriarBlocoChave(*rodape, "CanV");
  Tracejado(*rodape, "lPontilhadoDadosCanc");
  Memorando(*rodape, "lTitDadosCanc", 8, true, Alignment::Center).Lines =
      "DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO";
  CriarBlocoChave(*rodape, "Can");
  CriarFimDoRodape(*rodape, "Can");
  rodape->BeforePrint = [this](Band& b, bool& p) { rlbCanRodapeBeforePrint(b, p); };
}

// ---- Look-ups ----------------------------------------------------------------------------------

Element* TOrvoSATExtratoFortesFr::Controle(const std::string& nome) const {
  for (Band* b : FBandas) {
    if (Element* e = b->Find(nome)) return e;
    for (const auto& filho : b->Controls())
      if (auto* painel = dynamic_cast<report::Panel*>(filho.get()))
        if (Element* e = painel->Find(nome)) return e;
  }
  return nullptr;
}

std::string TOrvoSATExtratoFortesFr::Texto(const std::string& nome) const {
  return reports::TextoDoElemento(Controle(nome));
}

Label& TOrvoSATExtratoFortesFr::L(const std::string& nome) const { return *static_cast<Label*>(Controle(nome)); }
Memo& TOrvoSATExtratoFortesFr::M(const std::string& nome) const { return *static_cast<Memo*>(Controle(nome)); }

const TCFe& TOrvoSATExtratoFortesFr::CFe() const { return *OrvoSATExtrato.CFe; }
const canc::TCFeCanc& TOrvoSATExtratoFortesFr::CFeCanc() const { return *OrvoSATExtrato.CFeCanc; }

void TOrvoSATExtratoFortesFr::AjustarLarguras(report::Report& relatorio) {
  for (Band* b : FBandas) {
    if (&b->Owner() != &relatorio) continue;
    const double largura = b->Width();
    for (const auto& e : b->Controls())
      if (e->Tag == kTagLinha) {
        e->Left = 0;
        e->Width = largura;
      }
  }
}

// ---- Shared blocks -------------------------------------------------------------------------------

double TOrvoSATExtratoFortesFr::PreencherCliche(Band& banda, const std::string& s) {
  TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  const TEmit& emit = CFe().Emit;
  auto& pLogo = *static_cast<report::Panel*>(Controle("pLogo" + s));
  auto& pCliche = *static_cast<report::Panel*>(Controle("pCliche" + s));
  auto& img = *static_cast<report::Image*>(Controle("imgLogo" + s));
  const double largura = banda.Width();

  // The logo: the file the settings name when it holds a readable picture, else the picture
  // already held. A damaged or oversized picture leaves the receipt without it.
  img.Clear();
  if (d.LogoVisible) {
    std::error_code ec;
    if (!rtl::Trim(d.Logo).empty() && std::filesystem::is_regular_file(d.Logo, ec)) {
      try {
        std::string bytes = BytesDoArquivo(d.Logo);
        img.LoadFromBytes(bytes);
        d.PictureLogo = std::move(bytes);
      } catch (const report::EInvalidGraphic&) {
        img.Clear();
      }
    }
    if (!img.Picture && !d.PictureLogo.empty()) {
      try {
        img.LoadFromBytes(d.PictureLogo);
      } catch (const report::EInvalidGraphic&) {
        img.Clear();
      }
    }
  }
  pLogo.Visible = img.Picture != nullptr;
  img.Stretch = d.LogoStretch;
  img.Scaled = !d.LogoStretch;
  img.Center = d.LogoCenter;
  img.AutoSize = false;
  img.Left = img.Top = 0;
  img.Width = d.LogoWidth;
  img.Height = d.LogoHeigth;
  if (pLogo.Visible && d.LogoAutoSize && !d.LogoStretch) {
    // The picture's own size, within the logo's box.
    img.AutoSize = true;
    img.AdjustSize();
    img.AutoSize = false;
    if (img.Width > d.LogoWidth || img.Height > d.LogoHeigth) {
      img.Width = d.LogoWidth;
      img.Height = d.LogoHeigth;
    }
  }
  pLogo.Left = pLogo.Top = 0;
  pCliche.Left = pCliche.Top = 0;
  pCliche.Width = largura;
  if (pLogo.Visible && d.ImprimeLogoLateral) {
    pLogo.Width = d.LogoWidth;
    pLogo.Height = d.LogoHeigth;
    img.Left = d.LogoCenter ? (pLogo.Width - img.Width) / 2 : 0;
    img.Top = d.LogoCenter ? (pLogo.Height - img.Height) / 2 : 0;
    pCliche.Left = pLogo.Width;
    pCliche.Width = std::max(0.0, largura - pLogo.Width);
  } else if (pLogo.Visible) {
    pLogo.Width = largura;
    pLogo.Height = d.LogoHeigth;
    img.Left = (largura - img.Width) / 2;
    pCliche.Top = pLogo.Height;
  }

  Memo& fantasia = M("lNomeFantasia" + s);
  fantasia.Lines = rtl::Trim(emit.xFant);
  fantasia.Visible = !fantasia.Lines.empty();
  M("lRazaoSocial" + s).Lines = emit.xNome;
  const TenderEmit& e = emit.EnderEmit;
  std::string endereco = e.xLgr;
  if (!e.nro.empty()) endereco += ", " + e.nro;
  if (!e.xCpl.empty()) endereco += " - " + e.xCpl;
  std::string local = e.xBairro;
  if (!e.xMun.empty()) local += (local.empty() ? "" : " - ") + e.xMun;
  if (e.CEP != 0) {
    const std::string cep = foundation::InteiroComZeros(e.CEP, 8);
    local += (local.empty() ? "" : " - ") + cep.substr(0, 5) + "-" + cep.substr(5);
  }
  M("lEndereco" + s).Lines = endereco + "\n" + local;
  for (const char* nome : {"lNomeFantasia", "lRazaoSocial", "lEndereco"}) {
    Memo& m = M(nome + s);
    m.Left = 0;
    m.Width = pCliche.Width;
  }
  pCliche.Height = Empilhar({&fantasia, Controle("lRazaoSocial" + s), Controle("lEndereco" + s)});
  const double fimCliche = std::max(pLogo.Visible ? pLogo.Bottom() : 0.0, pCliche.Bottom());

  Memo& cnpj = M("lEmitCNPJ_IE_IM" + s);
  std::string texto = "CNPJ:" + emit.CNPJ;
  if (!emit.IE.empty()) texto += " IE:" + emit.IE;
  if (!emit.IM.empty()) texto += " IM:" + emit.IM;
  cnpj.Lines = texto;
  cnpj.Font.Size = Px(11);
  TDFeReportFortes::DiminuirFonteSeNecessario(cnpj, kFonteMinima);
  return Empilhar({&cnpj}, fimCliche + 2);
}

bool TOrvoSATExtratoFortesFr::PreencherConsumidor(const std::string& s) {
  TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  const TDest& dest = CFe().Dest;
  const bool documento = !rtl::Trim(dest.CNPJCPF).empty();
  if (d.ImprimeQRCodeLateral || (!documento && !d.ImprimeCPFNaoInformado)) return false;
  M("lCPF_CNPJ" + s).Lines =
      "CPF/CNPJ Consumidor: " + (documento ? DocumentoMascarado(dest.CNPJCPF) : std::string(kNaoIdentificado));
  if (Memo* nome = dynamic_cast<Memo*>(Controle("lNomeConsumidor" + s))) {
    nome->Lines = "Razão Social/Nome: " + dest.xNome;
    nome->Visible = !rtl::Trim(dest.xNome).empty();
  }
  return true;
}

std::string TOrvoSATExtratoFortesFr::TextoConsumidorLateral() const {
  const TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  const TDest& dest = CFe().Dest;
  const std::string nome = rtl::Trim(dest.xNome);
  if (!rtl::Trim(dest.CNPJCPF).empty())
    return DocumentoMascarado(dest.CNPJCPF) + (nome.empty() ? std::string() : " - " + nome);
  if (!nome.empty()) return nome;
  return d.ImprimeCPFNaoInformado ? kNaoIdentificado : "";
}

double TOrvoSATExtratoFortesFr::PreencherBlocoChave(Band& banda, const std::string& s, const DadosDaChave& dados,
                                                    double topo) {
  const TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  const double largura = banda.Width();
  const double meio = std::trunc(largura / 2);
  const bool lateral = d.ImprimeQRCodeLateral;
  double y = topo;

  // Serial and time above the key when they do not stand beside the QR code.
  Label& titSAT = L("lTitSAT" + s);
  Label& numSAT = L("lNumSAT" + s);
  Label& dataHora = L("lDataHora" + s);
  titSAT.Visible = numSAT.Visible = dataHora.Visible = !lateral;
  if (!lateral) {
    titSAT.Left = 0, titSAT.Width = meio - 16, titSAT.Top = y;
    numSAT.Left = meio - 16, numSAT.Width = largura - numSAT.Left, numSAT.Top = y;
    numSAT.Caption = Serie(dados.Serie);
    y += titSAT.Height;
    dataHora.Top = y;
    dataHora.Caption = DataHora(dados.DataHora);
    y += dataHora.Height;
  }

  Memo& chave = M("lChaveAcesso" + s);
  chave.Lines = dfe::FormatarChaveEmBlocos(dados.Chave);
  y = Empilhar({&chave}, y);
  for (const auto& [nome, parte] : {std::pair{"imgBarras1", 0}, std::pair{"imgBarras2", 1}}) {
    auto& barras = *static_cast<report::Barcode*>(Controle(nome + s));
    barras.Caption = dados.Chave.size() >= 44 ? dados.Chave.substr(static_cast<size_t>(parte) * 22, 22) : "";
    barras.Visible = !barras.Caption.empty();
    barras.Left = 0, barras.Width = largura, barras.Top = y + 2, barras.Height = kAlturaBarras;
    if (barras.Visible) y = barras.Bottom();
  }
  y += kEspacoAntesQR;

  // The QR panel: the code on the left part, and beside it, when lateral, the texts.
  double alturaPainel = kAlturaPainelQR;
  const double larguraQR = lateral ? largura - meio : largura;
  Memo& titConsumidor = M("lTitConsumidorLat" + s);
  Memo& consumidor = M("lConsumidorLat" + s);
  Memo& serie = M("lSerieLat" + s);
  Memo& msgApp = M("lMsgAppLat" + s);
  Memo& nota = M("lNotaTributosLat" + s);
  const std::string textoConsumidor = dados.Consumidor ? TextoConsumidorLateral() : "";
  titConsumidor.Visible = consumidor.Visible = lateral && !textoConsumidor.empty();
  serie.Visible = lateral;
  msgApp.Visible = lateral && dados.MsgApp && !d.MsgAppQRCode.empty();
  nota.Visible = lateral && dados.NotaTributos;
  if (lateral) {
    for (Memo* m : {&titConsumidor, &consumidor, &serie, &msgApp, &nota}) {
      m->Left = larguraQR;
      m->Width = meio;
    }
    consumidor.Lines = textoConsumidor;
    serie.Lines = "N° Série SAT " + Serie(dados.Serie) + "\n" + DataHora(dados.DataHora);
    msgApp.Lines = d.MsgAppQRCode;
    const double fimAcima = Empilhar({&titConsumidor, &consumidor, &serie}, y) - y;
    const double alturaAbaixo = Empilhar({&msgApp, &nota}, 0);
    alturaPainel = std::max(alturaPainel, fimAcima + alturaAbaixo + 2);
    Empilhar({&msgApp, &nota}, y + alturaPainel - alturaAbaixo);
  }
  auto& qr = *static_cast<report::Barcode*>(Controle("imgQRCode" + s));
  qr.Visible = d.ImprimeQRCode && !dados.ConteudoQR.empty();
  DesenharQRCodeEmBitmap(qr, dados.ConteudoQR, 0, y, larguraQR, kAlturaPainelQR);
  return y + alturaPainel;
}

double TOrvoSATExtratoFortesFr::PreencherFimDoRodape(Band& banda, const std::string& s, double topo) {
  const TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  (void)banda;
  Element* linha = Controle("lLinhaRodape" + s);
  linha->Top = topo + kEspacoLinha / 2 - 1;
  Memo& msgApp = M("lMsgApp" + s);
  msgApp.Lines = d.MsgAppQRCode;
  msgApp.Visible = !d.ImprimeQRCodeLateral && !d.MsgAppQRCode.empty();
  // The footer texts are the receipt's own; a blank one is not printed.
  Memo& sistema = M("lSistema" + s);
  sistema.Lines = d.Sistema;
  sistema.Visible = !rtl::Trim(d.Sistema).empty();
  Memo& site = M("lSite" + s);
  site.Lines = d.Site;
  site.Visible = !rtl::Trim(d.Site).empty();
  const double fim = Empilhar({&msgApp, &sistema, &site}, topo + kEspacoLinha);
  Element* pontilhado = Controle("lPontilhadoFinal" + s);
  pontilhado->Top = fim + std::max(0, d.EspacoFinal);
  return pontilhado->Bottom();
}

// ---- Sale receipt --------------------------------------------------------------------------------

void TOrvoSATExtratoFortesFr::rlVendaBeforePrint(report::Report&, bool&) {
  const TCFe& cfe = CFe();
  fNumItem = fNumPagto = fNumObs = 0;
  fObsFisco.clear();
  if (cfe.Emit.cRegTrib == dfe::TRegTrib::RTSimplesNacional)
    fObsFisco.emplace_back("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
  // A CF-e of data version 0.07 or older keeps them inside its additional information.
  for (const auto* lista : {&cfe.InfAdic.obsFisco, &cfe.obsFisco})
    for (int i = 0; i < lista->Count(); ++i) fObsFisco.push_back((*lista)[i]->xCampo + "-" + (*lista)[i]->xTexto);
  AjustarLarguras(rlVenda);

  const std::string numero = cfe.ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao
                                 ? "000000"
                                 : foundation::InteiroComZeros(cfe.ide.nCFe, 6);
  Memo& numeroExtrato = M("lNumeroExtrato");
  numeroExtrato.Lines = "EXTRATO N° " + numero + " do CUPOM FISCAL ELETRÔNICO - SAT";
  TDFeReportFortes::DiminuirFonteSeNecessario(numeroExtrato, kFonteMinima);

  // The legend keeps to one line on a narrow roll.
  TDFeReportFortes::DiminuirFonteSeNecessario(M("lLegenda"), kFonteMinima);

  // The item columns: number on the left, value on the right, the text between.
  const double largura = rlbDetItem->Width();
  Label& num = L("lNumItem");
  Memo& linha = M("mLinhaItem");
  Label& total = L("lTotalItem");
  num.Left = 0, num.Width = kLarguraNumItem;
  total.Width = kLarguraTotalItem, total.Left = largura - kLarguraTotalItem;
  linha.Left = kLarguraNumItem, linha.Width = std::max(0.0, largura - kLarguraNumItem - kLarguraTotalItem);
  // Every item line has the same font and width: measured once for the receipt.
  FColunasItem = LarguraEmCaracteres(linha.Font, linha.Width);

  Memo& lei = M("lTitLei12741");
  Label& valorLei = L("lValLei12741");
  valorLei.Width = 70, valorLei.Left = rlbDetItem->Width() - valorLei.Width;
  lei.Left = 0, lei.Width = valorLei.Left;
}

void TOrvoSATExtratoFortesFr::rlbDetItemBeforePrint(Band&, bool& PrintIt) {
  PrintIt = !fResumido;
  if (!PrintIt) return;
  TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  const TDetCollectionItem& det = *CFe().Det[fNumItem];
  const TProd& prod = det.Prod;
  Label& num = L("lNumItem");
  Memo& linha = M("mLinhaItem");
  Label& total = L("lTotalItem");
  num.Caption = foundation::InteiroComZeros(det.nItem, 3);
  total.Caption = Dinheiro(prod.vProd);

  const std::string codigo =
      !rtl::Trim(prod.cEAN).empty() && d.ImprimeCodigoEan ? rtl::Trim(prod.cEAN) : rtl::Trim(prod.cProd);
  const std::string valorUnitario = prod.EhCombustivel ? foundation::FormatarNumeroBrasil(prod.vUnCom, ",0.000")
                                                       : d.FormatarValorUnitario(prod.vUnCom);
  const std::string quantidade = d.FormatarQuantidade(prod.qCom, false);
  const std::string unidade = rtl::Trim(prod.uCom);
  const std::string tributos =
      det.Imposto.vItem12741 > Currency() ? " (" + Dinheiro(det.Imposto.vItem12741) + ") " : std::string();
  const int colunas = FColunasItem;
  const std::string aposDescricao = quantidade + " " + unidade + " X " + valorUnitario + tributos;
  if (d.ImprimeEmUmaLinha && DescricaoCabeEmUmaLinha(codigo, prod.xProd, aposDescricao, colunas)) {
    linha.Lines = LinhaItemUmaLinha(codigo, prod.xProd, aposDescricao, colunas);
  } else {
    std::string primeira = codigo + " " + rtl::Trim(prod.xProd);
    if (!d.ImprimeEmUmaLinha && !det.infAdProd.empty()) primeira += "-" + ComQuebras(det.infAdProd);
    const std::string valores = quantidade + "|" + unidade + " X " + valorUnitario + "|" + tributos + "||";
    linha.Lines =
        primeira + "\n" + foundation::JustificarNosSeparadores(foundation::PrimeirosCaracteres(valores, colunas), colunas);
  }
  num.Top = 0;
  linha.Top = 0;
  linha.AdjustSize();
  total.Top = std::max(0.0, linha.Bottom() - total.Height);
}

void TOrvoSATExtratoFortesFr::rlbGapDescAcresBeforePrint(Band&, bool& PrintIt) {
  const TCFe& cfe = CFe();
  const TDetCollectionItem& det = *cfe.Det[fNumItem];
  const TProd& p = det.Prod;
  const Currency zero;
  const bool ajustes = p.vDesc > zero || p.vOutro > zero || p.vRatDesc > zero || p.vRatAcr > zero;
  PrintIt = !fResumido && fNumItem < cfe.Det.Count() - 1 &&
            ((OrvoSATExtrato.ImprimeDescAcrescItem && ajustes) || det.Imposto.ISSQN.vDeducISSQN > zero);
}

void TOrvoSATExtratoFortesFr::rlObsContribBeforePrint(Band&, bool& PrintIt) {
  const TOrvoSATExtratoFortes& d = OrvoSATExtrato;
  const TCFe& cfe = CFe();
  const bool tributos = cfe.Total.vCFeLei12741 > Currency();
  PrintIt = !cfe.InfAdic.infCpl.empty() || (d.ImprimeMsgOlhoNoImposto && tributos);
  if (!PrintIt) return;
  Memo& obs = M("lObsContrib");
  obs.Lines = ComQuebras(cfe.InfAdic.infCpl);
  obs.Visible = !cfe.InfAdic.infCpl.empty();
  Memo& lei = M("lTitLei12741");
  Label& valor = L("lValLei12741");
  lei.Visible = valor.Visible = tributos;
  valor.Caption = Dinheiro(cfe.Total.vCFeLei12741);
  Memo& nota = M("lNotaTributos");
  nota.Visible = !fResumido && !d.ImprimeQRCodeLateral;
  double y = Empilhar({Controle("lTitObsContrib"), &obs}, kEspacoBloco);
  if (tributos) {
    y = Empilhar({&lei}, y);
    valor.Top = lei.Bottom() - valor.Height;
  }
  Empilhar({&nota}, y);
}

void TOrvoSATExtratoFortesFr::rlbRodapeBeforePrint(Band& Sender, bool&) {
  const TCFe& cfe = CFe();
  DadosDaChave dados;
  dados.Chave = Chave44(cfe.infCFe.ID);
  dados.Serie = cfe.ide.nserieSAT;
  dados.DataHora = cfe.ide.dEmi() + cfe.ide.hEmi();
  dados.ConteudoQR = TOrvoSATExtratoClass::CalcularConteudoQRCode(dados.Chave, dados.DataHora, cfe.Total.vCFe.ToDouble(),
                                                                  cfe.Dest.CNPJCPF, cfe.ide.assinaturaQRCODE);
  dados.Consumidor = dados.MsgApp = dados.NotaTributos = true;
  PreencherFimDoRodape(Sender, "", PreencherBlocoChave(Sender, "", dados, 2));
}

// ---- Cancellation receipt --------------------------------------------------------------------------

void TOrvoSATExtratoFortesFr::rlCancelamentoBeforePrint(report::Report&, bool&) {
  const TCFe& cfe = CFe();
  AjustarLarguras(rlCancelamento);
  const std::string numero = cfe.ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao
                                 ? "000000"
                                 : std::to_string(CFeCanc().ide.nCFe);
  Memo& numeroExtrato = M("lNumeroExtratoCan");
  numeroExtrato.Lines = "EXTRATO N° " + numero + " do CUPOM FISCAL ELETRÔNICO - SAT";
  TDFeReportFortes::DiminuirFonteSeNecessario(numeroExtrato, kFonteMinima);
}

void TOrvoSATExtratoFortesFr::rlbCanRodapeBeforePrint(Band& Sender, bool&) {
  const TCFe& cfe = CFe();
  const canc::TCFeCanc& can = CFeCanc();
  DadosDaChave venda;
  venda.Chave = Chave44(cfe.infCFe.ID);
  venda.Serie = cfe.ide.nserieSAT;
  venda.DataHora = cfe.ide.dEmi() + cfe.ide.hEmi();
  venda.ConteudoQR = TOrvoSATExtratoClass::CalcularConteudoQRCode(venda.Chave, venda.DataHora, cfe.Total.vCFe.ToDouble(),
                                                                  cfe.Dest.CNPJCPF, cfe.ide.assinaturaQRCODE);
  venda.Consumidor = venda.MsgApp = true;
  double y = PreencherBlocoChave(Sender, "CanV", venda, 2);

  Element* pontilhado = Controle("lPontilhadoDadosCanc");
  pontilhado->Top = y + 2;
  y = Empilhar({Controle("lTitDadosCanc")}, pontilhado->Bottom() + 2);

  DadosDaChave cancelamento;
  cancelamento.Chave = Chave44(can.infCFe.ID);
  cancelamento.Serie = can.ide.nserieSAT;
  cancelamento.DataHora = can.ide.dEmi() + can.ide.hEmi();
  cancelamento.ConteudoQR = TOrvoSATExtratoClass::CalcularConteudoQRCode(
      cancelamento.Chave, cancelamento.DataHora, can.Total.vCFe.ToDouble(), can.Dest.CNPJCPF, can.ide.assinaturaQRCODE);
  y = PreencherBlocoChave(Sender, "Can", cancelamento, y + 2);
  PreencherFimDoRodape(Sender, "Can", y);
}

}  // namespace orvo::sat
