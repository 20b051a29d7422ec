// boleto/reports/boleto_relatorio.cpp — the print routine, the value rules shared by the layouts
// and the standard slip (payer's receipt over the compensation form, with the delivery receipt
// or the PIX band of its variants).
#include "boleto/reports/boleto_relatorio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "boleto/reports/boleto_formulario.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/barcode/barcode.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "platform/report/bitmap.h"
#include "platform/report/elements.h"
#include "platform/report/graphics.h"
#include "platform/report/output.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

using report::Alignment;
using report::Band;
using report::Shape;

// ---------------------------------------------------------------------------------------------
// The print routine.

namespace {

// A simple HTML page of the slips: each page as its picture (96 dpi, embedded), with its texts laid
// over it in place, invisible, so that the page can be searched and its texts copied.
std::string PaginasEmHtml(const report::Document& documento, const std::string& titulo) {
  auto escapar = [](const std::string& t) { return foundation::TraduzirEntidadesXml(t); };
  std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapar(titulo) +
                     "</title>\n<style>.pagina{position:relative;margin:0 auto 16px;border:1px solid #ccc}"
                     ".pagina img{display:block}.t{position:absolute;color:transparent;white-space:pre;"
                     "overflow:hidden}</style></head>\n<body>\n";
  char estilo[160];
  for (int p = 0; p < documento.PageCount(); ++p) {
    const double w = documento.PageWidth(p), h = documento.PageHeight(p);
    std::snprintf(estilo, sizeof estilo, "width:%.0fpx;height:%.0fpx", w, h);
    html += "<div class=\"pagina\" style=\"" + std::string(estilo) + "\"><img alt=\"Página " + std::to_string(p + 1) +
            "\" style=\"" + estilo + "\" src=\"data:image/png;base64," +
            foundation::EncodeBase64(documento.PageToPng(p, 96)) + "\">\n";
    for (const report::TextRun& t : documento.TextRuns(p)) {
      std::snprintf(estilo, sizeof estilo, "left:%.1fpx;top:%.1fpx;width:%.1fpx;height:%.1fpx", t.Box.Left, t.Box.Top,
                    t.Box.Right - t.Box.Left, t.Box.Bottom - t.Box.Top);
      html += "<span class=\"t\" style=\"" + std::string(estilo) + "\">" + escapar(t.Text) + "</span>\n";
    }
    html += "</div>\n";
  }
  return html + "</body></html>\n";
}

}  // namespace

void TOrvoBoletoFCFortes::Imprimir() {
  TOrvoBoletoFCClass::Imprimir();
  ImprimirRelatorio(nullptr);
}

void TOrvoBoletoFCFortes::Imprimir(std::string* AStream) {
  TOrvoBoletoFCClass::Imprimir(AStream);
  if (Filtro != fiPDF) throw std::runtime_error("Impressão por Stream apenas para o Filtro PDF.");
  ImprimirRelatorio(AStream);
}

void TOrvoBoletoFCFortes::ImprimirRelatorio(std::string* AStream) {
  TOrvoBoletoFCFortesFr form(*this);
  switch (LayOut) {
    case lCarne: form.BoletoCarne(); break;
    case lReciboTopo: form.BoletoReciboTopo(); break;
    case lFaturaDetal: form.LayoutFaturaDetal(); break;
    case lTermica80mm: form.LayoutTermica(); break;
    case lPrestaServicos: form.LayoutServicos(); break;
    case lCarneA5: form.LayoutCarneA5(); break;
    default: form.LayoutBoleto(); break;
  }
  if (const double fator = AlterarEscalaPadrao && NovaEscala > 0 ? NovaEscala / 96.0 : 0) form.Bandas().Escalar(fator);
  const report::Document documento = form.Relatorio().Prepare();
  report::DocumentInfo info;
  info.Title = TituloRelatorio();
  if (Filtro == fiHTML) {
    foundation::SobrescreverArquivo(NomeArquivo(), PaginasEmHtml(documento, info.Title), true);
    return;
  }
  if (Filtro == fiJPG) {
    // One picture a page, a pixel a report unit, on white.
    const std::string base = std::filesystem::path(NomeArquivo()).replace_extension().string();
    for (int i = 0; i < documento.PageCount(); ++i) {
      const auto pagina = report::Bitmap::FromBytes(documento.PageToPng(i, 96));
      foundation::SobrescreverArquivo(base + foundation::InteiroComZeros(i + 1, 3) + ".jpeg", pagina->ToJpeg(100), true);
    }
    return;
  }
  if (Filtro == fiPDF) {
    if (AStream != nullptr) {
      *AStream += documento.ToPdf(info);
    } else {
      const std::filesystem::path arquivo(NomeArquivo());
      if (arquivo.has_parent_path()) std::filesystem::create_directories(arquivo.parent_path());
      documento.SavePdf(arquivo, info);
    }
    return;
  }
  if (MostrarPreview) {
    if (!TituloPreview.empty()) info.Title = TituloPreview;
    report::SavePreview(documento, info, std::filesystem::path(NomeArquivo()).stem().string());
    return;
  }
  // The slip's own printer and copies, never those an earlier print chose: no printer named, or one
  // no queue has, is the print service's default one, a count of 0 one copy.
  report::SelectPrinterOrDefault(PrinterName);
  info.Title = "boleto " + OrvoBoleto()->Banco().Nome();
  report::PrintOnCurrentPrinter(documento, info, NumCopias());
}

void TOrvoBoletoFCFortesFr::NovaPaginaPorTitulo() {
  if (fIndice > 0) fRelatorio.NewPage();
}

void AplicarMargens(report::PageSetup& p, TOrvoBoletoFCClass& fc, double esquerda, double topo, double direita,
                    double inferior, bool doComponente) {
  p.LeftMargin = doComponente && fc.MargemEsquerda > 0 ? fc.MargemEsquerda : esquerda;
  p.TopMargin = doComponente && fc.MargemSuperior > 0 ? fc.MargemSuperior : topo;
  p.RightMargin = doComponente && fc.MargemDireita > 0 ? fc.MargemDireita : direita;
  p.BottomMargin = doComponente && fc.MargemInferior > 0 ? fc.MargemInferior : inferior;
}

// ---------------------------------------------------------------------------------------------
// The form and its record loop.

TOrvoBoletoFCFortesFr::TOrvoBoletoFCFortesFr(TOrvoBoletoFCFortes& ABoletoFC) : fBoletoFC(ABoletoFC), fBandas(fRelatorio) {
  fRelatorio.Name = "LayoutBoleto";
  fRelatorio.OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    const bool individual = fBoletoFC.IndiceImprimirIndividual >= 0;
    Eof = RecNo > Boleto().ListadeBoletos().Count() || (individual && RecNo > 1);
    if (!Eof) fIndice = RecNo - 1;
  };
  fRelatorio.BeforePrint = [this](report::Report&, bool&) { fIndice = 0; };
}

TOrvoTitulo& TOrvoBoletoFCFortesFr::Titulo() const {
  const int i = fBoletoFC.IndiceImprimirIndividual >= 0 ? fBoletoFC.IndiceImprimirIndividual : fIndice;
  return *Boleto().ListadeBoletos().GetObject(i);
}

// ---------------------------------------------------------------------------------------------
// Shared value rules.

std::string TOrvoBoletoFCFortesFr::NumeroBanco() const {
  const int digito = Boleto().Banco().Digito();
  return foundation::InteiroComZeros(Boleto().Banco().Numero(), 3) + "-" + (digito < 10 ? std::to_string(digito) : "X");
}

std::string TOrvoBoletoFCFortesFr::LinhaCedente() const {
  const TOrvoCedente& c = Boleto().Cedente();
  return c.Nome + " - " + (c.TipoInscricao == TOrvoPessoaCedente::pFisica ? "CPF: " : "CNPJ: ") + c.CNPJCPF();
}

std::string TOrvoBoletoFCFortesFr::Data(TDateTime d) { return foundation::DataParaTexto(d, "dd/mm/yyyy"); }
std::string TOrvoBoletoFCFortesFr::DataOuVazio(TDateTime d) { return d == 0 ? std::string() : Data(d); }
std::string TOrvoBoletoFCFortesFr::DataProcessamento(TDateTime d) { return Data(d == 0 ? rtl::Date() : d); }
std::string TOrvoBoletoFCFortesFr::Dinheiro(double v) { return foundation::FormatarNumeroBrasil(v, ",0.00"); }
std::string TOrvoBoletoFCFortesFr::DinheiroOuVazio(double v) { return v > 0 ? Dinheiro(v) : std::string(); }

std::string TOrvoBoletoFCFortesFr::Moeda() const {
  const std::string& e = Titulo().EspecieMod;
  return rtl::Trim(e).empty() ? std::string("R$") : e;
}

std::string TOrvoBoletoFCFortesFr::DocumentoSacado() const { return foundation::MascararCNPJouCPF(Titulo().Sacado().CNPJCPF); }

std::string TOrvoBoletoFCFortesFr::Endereco(std::initializer_list<ParteEndereco> partes) {
  std::string r;
  for (const ParteEndereco& p : partes) {
    const std::string texto = rtl::Trim(std::string(p.texto));
    if (texto.empty()) continue;
    if (!r.empty()) r += p.separador;
    r += std::string(p.rotulo) + texto;
  }
  return r;
}

std::string TOrvoBoletoFCFortesFr::EnderecoSacadoLongo() const {
  const TOrvoSacado& s = Titulo().Sacado();
  return Endereco({{"", s.Logradouro}, {" ", s.Numero}, {" ", s.Complemento}, {" - ", s.Bairro}, {", ", s.Cidade},
                   {" / ", s.UF}, {" - ", s.CEP}});
}

std::string TOrvoBoletoFCFortesFr::EnderecoSacadoComCEP() const {
  const TOrvoSacado& s = Titulo().Sacado();
  return Endereco({{"", s.Logradouro}, {" ", s.Numero}, {" ", s.Complemento}, {"  ", s.CEP, "CEP: "},
                   {", ", s.Bairro}, {", ", s.Cidade}, {" ", s.UF}});
}

std::string TOrvoBoletoFCFortesFr::EnderecoCedenteComCEP() const {
  const TOrvoCedente& c = Boleto().Cedente();
  return Endereco({{"", c.Logradouro}, {" ", c.NumeroRes}, {" ", c.Complemento}, {"  ", c.CEP, "CEP: "},
                   {",  ", c.Bairro}, {", ", c.Cidade}, {" ", c.UF}});
}

std::string TOrvoBoletoFCFortesFr::EnderecoCedenteComFone() const {
  const TOrvoCedente& c = Boleto().Cedente();
  // The CEP as it is written ("01310-100"), and no "Fone:" without a telephone.
  const std::string digitos_cep = foundation::FiltrarDigitos(c.CEP);
  const std::string cep = digitos_cep.size() == 8 ? digitos_cep.substr(0, 5) + "-" + digitos_cep.substr(5) : c.CEP;
  return Endereco({{"", c.Logradouro}, {", ", c.NumeroRes}, {" ", c.Complemento}, {" ", c.Bairro}, {", ", c.Cidade},
                   {"/", c.UF}, {" ", cep}, {" ", c.Telefone, "Fone: "}});
}

namespace {
std::string TextoDoTipo(TOrvoPessoa p) {
  switch (p) {
    case pFisica: return "CPF: ";
    case pJuridica: return "CNPJ: ";
    default: return "DOC.: ";
  }
}
}  // namespace

std::string TOrvoBoletoFCFortesFr::BeneficiarioFinal() const {
  TOrvoSacadoAvalista& a = Titulo().Sacado().SacadoAvalista();
  if (a.NomeAvalista.empty()) return {};
  return a.NomeAvalista + " - " + TextoDoTipo(a.Pessoa) + " " + foundation::MascararCNPJouCPF(a.CNPJCPF);
}

std::string TOrvoBoletoFCFortesFr::EnderecoBeneficiarioFinal() const {
  TOrvoSacadoAvalista& a = Titulo().Sacado().SacadoAvalista();
  if (a.NomeAvalista.empty()) return {};
  return Endereco({{"", a.Logradouro}, {" ", a.Numero}, {" ", a.Complemento}, {" - ", a.Bairro}, {", ", a.Cidade},
                   {" / ", a.UF}, {" - ", a.CEP}});
}

std::string TOrvoBoletoFCFortesFr::Instrucoes() const {
  TOrvoTitulo& t = Titulo();
  rtl::TStringList linhas;
  linhas.AddStrings(t.Mensagem());
  Boleto().AdicionarMensagensPadroes(t, linhas);
  std::string r;
  for (int i = 0; i < linhas.Count(); ++i) r += (i ? "\n" : "") + linhas[i];
  return r;
}

std::string TOrvoBoletoFCFortesFr::Orientacoes() const {
  const rtl::TStringList& o = Boleto().Banco().OrientacoesBanco();
  std::string r;
  for (int i = 0; i < o.Count(); ++i) r += (i ? "\n" : "") + o[i];
  return r;
}

std::string TOrvoBoletoFCFortesFr::CodigoBarras() const {
  const std::string barras = Boleto().Banco().MontarCodigoBarras(Titulo());
  if (barras.size() != 44 || !barcode::IsEvenDigitRun(barras))
    throw EOrvoBoleto("Código de barras inválido para o boleto " + Titulo().NumeroDocumento + ": \"" + barras + "\"");
  return barras;
}

std::string TOrvoBoletoFCFortesFr::LinhaDigitavel(const std::string& barras) const {
  return Boleto().Banco().MontarLinhaDigitavel(barras, &Titulo());
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers.

report::Label& TOrvoBoletoFCFortesFr::Campo(Band& b, const std::string& nome, const std::string& titulo, double x,
                                            double y, double w, double h, Alignment al, double tamanho, bool negrito) {
  reports::Moldura(b, nome + "_Moldura", x, y, w, h);
  reports::Rotulo(b, nome + "_Titulo", titulo, x + 2, y + 1, w - 4, 10, 0, 6);
  return reports::Rotulo(b, nome, "", x + 3, y + 11, w - 6, h - 12, 0, tamanho, negrito, al);
}

report::Image& TOrvoBoletoFCFortesFr::Logo(Band& b, const std::string& nome, double x, double y, double w, double h) {
  report::Image& i = b.Add<report::Image>(nome);
  i.Left = x, i.Top = y, i.Width = w, i.Height = h;
  i.Scaled = true;
  return i;
}

report::Barcode& TOrvoBoletoFCFortesFr::Barras(Band& b, const std::string& nome, double x, double y, double w, double h) {
  report::Barcode& c = b.Add<report::Barcode>(nome);
  c.Symbology = barcode::Symbology::Interleaved2of5;
  c.Left = x, c.Top = y, c.Width = w, c.Height = h;
  return c;
}

report::Barcode& TOrvoBoletoFCFortesFr::QRCode(Band& b, const std::string& nome) {
  report::Barcode& c = b.Add<report::Barcode>(nome);
  c.Symbology = barcode::Symbology::QRCode;
  return c;
}

void TOrvoBoletoFCFortesFr::Texto(Band& b, const std::string& nome, const std::string& texto) const {
  report::Element* e = b.Find(nome);
  if (auto* l = dynamic_cast<report::Label*>(e)) l->Caption = texto;
  else if (auto* m = dynamic_cast<report::Memo*>(e)) m->Lines = texto;
}

void TOrvoBoletoFCFortesFr::PreencherInstrucoes(Band& b, const std::string& texto) const {
  auto* m = dynamic_cast<report::Memo*>(b.Find("Instrucoes"));
  if (m == nullptr) return;
  constexpr double kMenorTamanho = 5;
  // Without the bank's orientations under them the instructions take their room too (the bank is
  // the print's, so every slip of it has the same box).
  if (const auto* o = dynamic_cast<const report::Memo*>(b.Find("Orientacoes")); o != nullptr && o->Lines.empty())
    m->Height = std::max(m->Height, o->Bottom() - m->Top);
  // Each slip starts from the box's own size (as the print scaled it, kept in hundredths in its Tag
  // at the first slip): the one before may have lowered it.
  if (m->Tag == 0) m->Tag = static_cast<int>(m->Font.Size * 100 + 0.5);
  m->Font.Size = m->Tag / 100.0;
  m->Lines = texto;
  if (report::ShrinkFontToHeight(m->Font, m->Lines, m->Width, m->Height, kMenorTamanho)) return;
  const report::LinesInBox linhas = report::CountLinesInBox(m->Font, m->Lines, m->Width, m->Height);
  throw EOrvoBoleto("Instruções demais para o boleto " + Titulo().NumeroDocumento + ": " +
                    std::to_string(linhas.printed) + " linhas impressas, e cabem " + std::to_string(linhas.room) +
                    " na caixa de instruções.");
}

void TOrvoBoletoFCFortesFr::CarregarLogo(Band& b, const std::string& nome) const {
  auto* i = dynamic_cast<report::Image*>(b.Find(nome));
  if (i == nullptr) return;
  i->Clear();
  if (fLogoProcurado && !fBoletoFC.OnObterLogo) {
    i->Picture = fLogo;
    return;
  }
  fBoletoFC.CarregaLogo(*i, Boleto().Banco().Numero());
  fLogo = i->Picture;
  fLogoProcurado = true;
}

void TOrvoBoletoFCFortesFr::PreencherCodigo(Band& b, const std::string& barras, const std::string& linha) const {
  if (auto* c = dynamic_cast<report::Barcode*>(b.Find("CodigoBarras"))) c->Caption = barras;
  Texto(b, "LinhaDigitavel", linha);
}

void TOrvoBoletoFCFortesFr::PreencherQRCode(Band& b, const std::string& nome, double x, double y, double w,
                                            double h) const {
  auto* qr = dynamic_cast<report::Barcode*>(b.Find(nome));
  if (qr == nullptr) return;
  const std::string emv = rtl::Trim(Titulo().QrCode().emv);
  qr->Visible = !emv.empty();
  if (qr->Visible) {
    reports::DesenharQRCodeEmBitmap(*qr, emv, x, y, w, h);
    qr->BringToFront();
  }
}

// ---------------------------------------------------------------------------------------------
// The standard slip.


void TOrvoBoletoFCFortesFr::FichaPadrao(Band& b, bool recibo, double x0, double y0, double largura) {
  // The right column keeps its width; the left area is laid out for 560 units and scaled to fit.
  const double wd = largura >= 700 ? 200 : 150;
  const double L = largura - wd, R = x0 + L;
  auto X = [&](double v) { return x0 + v * L / 560; };
  auto W = [&](double v) { return v * L / 560; };
  // Head: logo, bank number, and the receipt's caption or the typed line.
  CabecalhoDoBanco(b, "", x0, y0);
  if (recibo)
    reports::Rotulo(b, "Cabecalho", "Recibo do Pagador", x0 + 220, y0 + 8, largura - 220, 20, 0, 11, true, Alignment::Right);
  else
    reports::Rotulo(b, "LinhaDigitavel", "", x0 + 220, y0 + 8, largura - 220, 20, 0, largura >= 700 ? 11 : 9, true,
                    Alignment::Right);
  double y = y0 + 30;
  Campo(b, "LocalPagamento", "Local de Pagamento", x0, y, L, kLinha);
  Campo(b, "Vencimento", "Vencimento", R, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  Campo(b, "Cedente", "Beneficiário", x0, y, L, kLinha);
  Campo(b, "AgenciaCodigo", "Agência / Código Beneficiário", R, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(b, "DataDocumento", "Data do Documento", X(0), y, W(100), kLinha);
  Campo(b, "NumeroDocumento", recibo ? "Numero do Documento" : "Número do Documento", X(100), y, W(140), kLinha);
  Campo(b, "EspecieDoc", recibo ? "Especie Doc." : "Espécie Doc.", X(240), y, W(70), kLinha);
  Campo(b, "Aceite", "Aceite", X(310), y, W(50), kLinha);
  Campo(b, "DataProcessamento", "Data do Processamento", X(360), y, W(200), kLinha);
  Campo(b, "NossoNumero", "Nosso Número", R, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(b, "UsoBanco", "Uso do Banco", X(0), y, W(90), kLinha);
  // The CIP box of the banks that print one, inside the bank's own box.
  Campo(b, "CIP", "CIP", X(62), y, W(28), kLinha);
  Campo(b, "Carteira", "Carteira", X(90), y, W(80), kLinha);
  Campo(b, "Moeda", recibo ? "Especie" : "Espécie Moeda", X(170), y, W(90), kLinha);
  Campo(b, "Quantidade", "Quantidade", X(260), y, W(120), kLinha);
  Campo(b, "Valor", "Valor", X(380), y, W(180), kLinha);
  Campo(b, "ValorDocumento", "( = ) Valor do Documento", R, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  // Instructions beside the deductions and additions.
  reports::Moldura(b, "Instrucoes_Moldura", x0, y, L, kLinha * 5);
  reports::Rotulo(b, "Instrucoes_Titulo", "Instruções (Texto de responsabilidade do beneficiário.)", x0 + 2, y + 1, L - 4,
                  10, 0, 6);
  reports::Memorando(b, "Instrucoes", x0 + 3, y + 12, L - 6, 72, 0, 7);
  reports::Linha(b, "LinhaOrientacoes", Shape::Kind::HorizontalLine, x0, y + 86, L);
  reports::Memorando(b, "Orientacoes", x0 + 3, y + 88, L - 6, 40, 0, 7);
  const char* deducoes[] = {"( - ) Desconto", recibo ? "( - ) Outras Deduções / Abatimento" : "( - ) Outras Deduções",
                            "( + ) Mora / Multa / Juros", "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
  for (int i = 0; i < 5; ++i)
    Campo(b, "Deducao" + std::to_string(i), deducoes[i], R, y + kLinha * i, wd, kLinha, Alignment::Right);
  y += kLinha * 5;
  // The payer and the final beneficiary.
  reports::Moldura(b, "Sacado_Moldura", x0, y, largura, 62);
  reports::Rotulo(b, "Sacado_Titulo", recibo ? "Pagador:" : "Pagador", x0 + 2, y + 2, 50, 10, 0, 6);
  reports::Rotulo(b, "Sacado", "", x0 + 55, y + 1, L - 120, 12, 0, 8, true);
  reports::Rotulo(b, "CPFCNPJ_Titulo", "CPF / CNPJ", R - 60, y + 2, 60, 10, 0, 6);
  reports::Rotulo(b, "CPFCNPJ", "", R, y + 1, wd - 5, 12, 0, largura >= 700 ? 8 : 7);
  reports::Rotulo(b, "EnderecoSacado", "", x0 + 55, y + 14, largura - 60, 12, 0, 7);
  reports::Rotulo(b, "Avalista_Titulo", "Beneficiário Final:", x0 + 2, y + 28, 80, 10, 0, 6);
  reports::Rotulo(b, "Avalista", "", x0 + 85, y + 27, largura - 90, 12, 0, 7);
  reports::Rotulo(b, "EnderecoAvalista", "", x0 + 85, y + 39, largura - 90, 11, 0, 7);
  reports::Rotulo(b, "CodigoBaixa_Titulo", "Código de Baixa", x0 + 2, y + 50, 80, 10, 0, 6);
  y += 62;
  if (recibo) {
    reports::Rotulo(b, "Autenticacao", "Autenticação Mecânica", R, y + 2, wd, 10, 0, 6, false, Alignment::Right);
    reports::Memorando(b, "EnderecoCedente", x0, y + 2, L - 10, 22, 0, 7);
    reports::Rotulo(b, "SoftwareHouse", "", x0, y + 24, L, 10, 0, 5);
    reports::Linha(b, "Corte", Shape::Kind::HorizontalLine, x0, y + 38, largura).PenStyle = report::PenStyle::Dash;
  } else {
    reports::Rotulo(b, "Autenticacao", "Autenticação Mecânica - Ficha de Compensação", x0 + largura - 320, y + 2, 320, 10,
                    0, 6, false, Alignment::Right);
    Barras(b, "CodigoBarras", x0 + 5, y + 14, 432, 50);
    QRCode(b, "QRCode");
    reports::Rotulo(b, "SoftwareHouse", "", x0, y + 68, L, 10, 0, 5);
  }
}

void TOrvoBoletoFCFortesFr::PreencherFichaPadrao(Band& b, bool recibo) {
  TOrvoTitulo& t = Titulo();
  TOrvoBanco& banco = Boleto().Banco();
  CarregarLogo(b, "Logo");
  Texto(b, "NumeroBanco", NumeroBanco());
  Texto(b, "LocalPagamento", t.LocalPagamento);
  Texto(b, "Vencimento", DataOuVazio(t.Vencimento()));
  Texto(b, "Cedente", LinhaCedente());
  Texto(b, "AgenciaCodigo", banco.MontarCampoCodigoCedente(t));
  Texto(b, "DataDocumento", Data(t.DataDocumento));
  Texto(b, "NumeroDocumento", t.NumeroDocumento);
  Texto(b, "EspecieDoc", t.EspecieDoc);
  Texto(b, "Aceite", fBoletoFC.Aceite(t));
  Texto(b, "DataProcessamento", DataProcessamento(t.DataProcessamento));
  Texto(b, "NossoNumero", banco.MontarCampoNossoNumero(t));
  Texto(b, "UsoBanco", t.UsoBanco);
  const bool cip = banco.TipoCobranca() == cobBradesco || banco.TipoCobranca() == cobBradescoSICOOB;
  for (const char* nome : {"CIP", "CIP_Titulo", "CIP_Moldura"})
    if (report::Element* e = b.Find(nome)) e->Visible = cip;
  // Beside the CIP box the bank's own box ends where that box begins ("Uso do Banco" written over
  // "CIP" otherwise).
  if (const report::Element* caixa = b.Find("CIP_Moldura"); cip && caixa != nullptr)
    for (const char* nome : {"UsoBanco_Titulo", "UsoBanco"})
      if (report::Element* e = b.Find(nome)) e->Width = std::max(caixa->Left - e->Left - 2, 0.0);
  Texto(b, "CIP", banco.CIP);
  Texto(b, "Carteira", banco.MontarCampoCarteira(t));
  Texto(b, "Moeda", Moeda());
  Texto(b, "ValorDocumento", DinheiroOuVazio(t.ValorDocumento().ToDouble()));
  Texto(b, "Sacado", t.Sacado().NomeSacado);
  Texto(b, "EnderecoSacado", EnderecoSacadoLongo());
  Texto(b, "CPFCNPJ", DocumentoSacado());
  Texto(b, "Avalista", BeneficiarioFinal());
  Texto(b, "EnderecoAvalista", EnderecoBeneficiarioFinal());
  const std::string orientacoes = Orientacoes();
  Texto(b, "Orientacoes", orientacoes);
  if (report::Element* l = b.Find("LinhaOrientacoes")) l->Visible = !orientacoes.empty();
  PreencherInstrucoes(b, Instrucoes());
  Texto(b, "SoftwareHouse", fBoletoFC.SoftwareHouse);
  if (recibo) {
    Texto(b, "EnderecoCedente", EnderecoCedenteComFone());
  } else {
    const std::string barras = CodigoBarras();
    PreencherCodigo(b, barras, LinhaDigitavel(barras));
    if (fBoletoFC.LayOut == lPadraoPIX)
      b.Find("QRCode")->Visible = false;
    else
      if (const report::Element* barras = b.Find("CodigoBarras"))
        PreencherQRCode(b, "QRCode", b.Find("Sacado_Moldura")->Right() - 100, barras->Top + 1, 100, 100);
  }
}

namespace {
const char* const kMotivosNaoEntrega[] = {"[   ] Mudou-se",    "[   ] Recusado",     "[   ] Desconhecido",
                                          "[   ] Ausente",     "[   ] Não procurado", "[   ] Falecido",
                                          "[   ] Não existe nº. indicado", "[   ] Endereço insuficiente",
                                          "[   ] Outros (anotar no verso)"};
}  // namespace

void TOrvoBoletoFCFortesFr::CabecalhoDoBanco(Band& b, const std::string& prefixo, double x0, double y0) {
  Logo(b, prefixo + "Logo", x0, y0 + 2, 140, 26);
  reports::Rotulo(b, prefixo + "NumeroBanco", "", x0 + 145, y0 + 6, 70, 22, 0, 14, true, Alignment::Center);
  reports::Linha(b, "", Shape::Kind::VerticalLine, x0 + 143, y0 + 2, 28);
  reports::Linha(b, "", Shape::Kind::VerticalLine, x0 + 217, y0 + 2, 28);
}

void TOrvoBoletoFCFortesFr::CaixaDeDuasLinhas(Band& b, const std::string& nome, const std::string& linha2,
                                              const std::string& titulo, double x, double y, double w) {
  reports::Moldura(b, nome + "_Moldura", x, y, w, kLinha);
  reports::Rotulo(b, nome + "_Titulo", titulo, x + 2, y + 1, 100, 10, 0, 6);
  reports::Rotulo(b, nome, "", x + 3, y + 9, w - 6, 9, 0, 6);
  reports::Rotulo(b, linha2, "", x + 3, y + 17, w - 6, 9, 0, 6);
}

void TOrvoBoletoFCFortesFr::CaixasDoEntregador(Band& b, double y, const char* recebemos, const char* caracteristicas,
                                               const char* tituloMotivo) {
  const double h = 70;
  reports::Moldura(b, "Recebimento_Moldura", 0, y, 330, h);
  reports::Rotulo(b, "Recebemos", recebemos, 4, y + 3, 320, 11, 0, 7);
  reports::Rotulo(b, "Caracteristicas", caracteristicas, 4, y + 14, 320, 11, 0, 7);
  reports::Rotulo(b, "Data_Titulo", "Data", 4, y + 30, 80, 10, 0, 6);
  reports::Linha(b, "", Shape::Kind::HorizontalLine, 4, y + 58, 90);
  reports::Rotulo(b, "Assinatura_Titulo", "Assinatura", 110, y + 30, 120, 10, 0, 6);
  reports::Linha(b, "", Shape::Kind::HorizontalLine, 110, y + 58, 210);
  reports::Moldura(b, "Motivo_Moldura", 330, y, kLargura - 330, h);
  reports::Rotulo(b, "Motivo_Titulo", tituloMotivo, 334, y + 2, kLargura - 338, 10, 0, 6);
  for (int i = 0; i < 9; ++i)
    reports::Rotulo(b, "Motivo" + std::to_string(i), kMotivosNaoEntrega[i], 336 + (i % 3) * 141, y + 14 + (i / 3) * 18,
                    139, 12, 0, 7);
}

void TOrvoBoletoFCFortesFr::ComprovanteEntrega(Band& b, bool segundo) {
  const double wd = kLargura - kDireita;
  CabecalhoDoBanco(b, "");
  reports::Rotulo(b, "Cabecalho", "Comprovante de Entrega", 220, 8, 200, 20, 0, 10, true);
  if (segundo)
    reports::Rotulo(b, "LinhaDigitavel", "", 420, 10, kLargura - 420, 18, 0, 9, true, Alignment::Right);
  else
    Logo(b, "LogoEmpresa", kLargura - 140, 0, 140, 28).Center = true;
  double y = 30;
  if (!segundo) {
    Campo(b, "LocalPagamento", "Local de Pagamento", 0, y, kDireita, kLinha);
    Campo(b, "Vencimento", "Vencimento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
    y += kLinha;
    Campo(b, "Cedente", "Beneficiário", 0, y, kDireita, kLinha);
  } else {
    reports::Moldura(b, "Cedente_Moldura", 0, y, kDireita, kLinha * 2);
    reports::Rotulo(b, "Cedente_Titulo", "Beneficiário", 2, y + 1, 100, 10, 0, 6);
    reports::Memorando(b, "Cedente", 3, y + 11, kDireita - 6, kLinha * 2 - 12, 0, 7);
    Campo(b, "Vencimento", "Vencimento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
    y += kLinha;
  }
  Campo(b, "AgenciaCodigo", "Agencia / Codigo Beneficiário", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(b, "DataDocumento", "Data do Documento", 0, y, 110, kLinha);
  Campo(b, "NumeroDocumento", "Número do Documento", 110, y, 170, kLinha);
  Campo(b, "Especie", "Espécie", 280, y, 80, kLinha);
  Campo(b, "DataProcessamento", "Data do Processamento", 360, y, kDireita - 360, kLinha);
  Campo(b, "NossoNumero", "Nosso Número", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(b, "Desconto", "( - ) Desconto / Abatimento", 0, y, 140, kLinha);
  Campo(b, "Mora", "( + ) Mora / Multa / Juros", 140, y, 140, kLinha);
  Campo(b, "Acrescimos", "( + ) Outros Acrescimos", 280, y, 140, kLinha);
  Campo(b, "ValorCobrado", "( = ) Valor Cobrado", 420, y, kDireita - 420, kLinha);
  Campo(b, "ValorDocumento", "Valor do Documento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  reports::Moldura(b, "Sacado_Moldura", 0, y, kLargura, 38);
  reports::Rotulo(b, "Sacado_Titulo", "Pagador", 2, y + 1, 60, 10, 0, 6);
  reports::Memorando(b, "Sacado", 3, y + 11, kLargura - 6, 26, 0, 7);
  y += 38;
  // The courier's part: who received it, or why it was not delivered.
  const double h = 70;
  CaixasDoEntregador(b, y, "Recebemos o Titulo ", "com as características acima",
                     "Motivo de nao entrega. (Para uso da empresa entregadora)");
  reports::Linha(b, "Corte", Shape::Kind::HorizontalLine, 0, y + h + 12, kLargura).PenStyle = report::PenStyle::Dash;
}

void TOrvoBoletoFCFortesFr::PreencherComprovanteEntrega(Band& b, bool segundo) {
  TOrvoTitulo& t = Titulo();
  TOrvoBanco& banco = Boleto().Banco();
  const TOrvoCedente& c = Boleto().Cedente();
  CarregarLogo(b, "Logo");
  Texto(b, "NumeroBanco", NumeroBanco());
  Texto(b, "AgenciaCodigo", banco.MontarCampoCodigoCedente(t));
  Texto(b, "NumeroDocumento", t.NumeroDocumento);
  Texto(b, "DataProcessamento", DataProcessamento(t.DataProcessamento));
  Texto(b, "NossoNumero", banco.MontarCampoNossoNumero(t));
  Texto(b, "Especie", "R$");
  Texto(b, "ValorDocumento", Dinheiro(t.ValorDocumento().ToDouble()));
  if (segundo) {
    Texto(b, "LinhaDigitavel", LinhaDigitavel(CodigoBarras()));
    Texto(b, "Vencimento", DataOuVazio(t.Vencimento()));
    Texto(b, "Cedente", LinhaCedente() + "\n" +
                            Endereco({{"", c.Logradouro}, {" ", c.NumeroRes}, {" - ", c.Complemento}, {" ", c.Bairro},
                                      {", ", c.Cidade}, {" / ", c.UF}, {" - ", c.CEP}}));
    Texto(b, "DataDocumento", Data(t.DataDocumento));
    const std::string doc = DocumentoSacado();
    Texto(b, "Sacado", t.Sacado().NomeSacado + " - " + (rtl::Utf8Length(doc) <= 11 ? "CPF: " : "CNPJ: ") + doc + "\n" +
                           EnderecoSacadoLongo());
  } else {
    // The courier's receipt prints the due date as it stands, a zero date included.
    Texto(b, "Vencimento", Data(t.Vencimento()));
    Texto(b, "LocalPagamento", t.LocalPagamento);
    Texto(b, "Cedente", LinhaCedente());
    Texto(b, "Sacado", t.Sacado().NomeSacado);
    if (auto* logo = dynamic_cast<report::Image*>(b.Find("LogoEmpresa"))) {
      logo->Clear();
      if (!t.ArquivoLogoEmp.empty() && std::filesystem::exists(t.ArquivoLogoEmp)) logo->LoadFromFile(t.ArquivoLogoEmp);
    }
  }
}

void TOrvoBoletoFCFortesFr::BandaPix(Band& b) {
  reports::Moldura(b, "Pix_Moldura", 0, 0, kLargura, 170);
  reports::Rotulo(b, "Pix_Titulo", "Pague esta cobrança com PIX", 8, 6, 400, 18, 0, 12, true);
  reports::Rotulo(b, "PixCedente", "", 8, 30, 560, 14, 0, 9, true);
  reports::Rotulo(b, "PixCNPJ", "", 8, 46, 560, 12, 0, 8);
  reports::Rotulo(b, "PixEndereco", "", 8, 60, 560, 12, 0, 7);
  reports::Rotulo(b, "PixValor_Titulo", "Valor do Documento", 8, 78, 200, 10, 0, 6);
  reports::Rotulo(b, "PixValor", "", 8, 88, 200, 16, 0, 11, true);
  reports::Memorando(b, "PixCopiaCola", 8, 110, 570, 54, 0, 6);
  QRCode(b, "PixQRCode");
}

void TOrvoBoletoFCFortesFr::PreencherBandaPix(Band& b) {
  TOrvoTitulo& t = Titulo();
  const TOrvoCedente& c = Boleto().Cedente();
  Texto(b, "PixCedente", rtl::Utf8UpperCase(c.Nome));
  Texto(b, "PixCNPJ", c.CNPJCPF());
  Texto(b, "PixEndereco", EnderecoCedenteComCEP());
  Texto(b, "PixValor", "R$ " + Dinheiro(t.ValorDocumento().ToDouble()));
  Texto(b, "PixCopiaCola", t.QrCode().emv);
  b.Find("PixCopiaCola")->Visible = !t.QrCode().emv.empty();
  PreencherQRCode(b, "PixQRCode", kLargura - 164, 4, 160, 160);
}

void TOrvoBoletoFCFortesFr::LayoutBoleto() {
  fRelatorio.Name = "LayoutBoleto";
  AplicarMargens(fRelatorio.PageSetup, fBoletoFC, 4, 5, 3, 5);
  const TOrvoBolLayOut layout = fBoletoFC.LayOut;
  // Every slip starts a page of its own: the first band a title prints asks for it.
  auto primeira = [this] { NovaPaginaPorTitulo(); };
  Band& entrega2 = fBandas.Nova(report::BandType::Detail, "rlbndComprovanteEntrega2", 258);
  // The bands of the other layouts are there, hidden, and never print: only those shown are
  // drawn up.
  entrega2.Visible = layout == lPadraoEntrega2;
  if (entrega2.Visible) ComprovanteEntrega(entrega2, true);
  entrega2.BeforePrint = [this, primeira](Band& b, bool&) {
    primeira();
    PreencherComprovanteEntrega(b, true);
  };
  Band& pix = fBandas.Nova(report::BandType::Detail, "RLBandPix", 180);
  pix.Visible = layout == lPadraoPIX;
  if (pix.Visible) BandaPix(pix);
  pix.BeforePrint = [this, primeira](Band& b, bool&) {
    primeira();
    PreencherBandaPix(b);
  };
  Band& entrega = fBandas.Nova(report::BandType::Detail, "RLBand4", 258);
  entrega.Visible = layout == lPadraoEntrega;
  if (entrega.Visible) ComprovanteEntrega(entrega, false);
  entrega.BeforePrint = [this, primeira](Band& b, bool&) {
    primeira();
    PreencherComprovanteEntrega(b, false);
  };
  const bool recibosAntes = layout == lPadraoEntrega2 || layout == lPadraoPIX || layout == lPadraoEntrega;
  Band& recibo = fBandas.Nova(report::BandType::Detail, "RLBand1", 372);
  FichaPadrao(recibo, true);
  recibo.BeforePrint = [this, primeira, recibosAntes](Band& b, bool&) {
    if (!recibosAntes) primeira();
    PreencherFichaPadrao(b, true);
  };
  Band& ficha = fBandas.Nova(report::BandType::Detail, "RLBand2", kAlturaFicha);
  FichaPadrao(ficha, false);
  ficha.BeforePrint = [this](Band& b, bool&) { PreencherFichaPadrao(b, false); };
}

}  // namespace orvo::boleto
