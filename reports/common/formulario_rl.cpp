// reports/common/formulario_rl.cpp
#include "reports/common/formulario_rl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/barcode/barcode.h"
#include "platform/report/graphics.h"
#include "platform/report/output.h"

namespace orvo::reports {

using report::Band;
using report::Element;
using report::Label;
using report::Memo;
using report::Shape;

namespace {

// A label or memo on the band: its place and size, its tag and its font's size and weight.
template <class Texto>
Texto& NovoTexto(report::Container& banda, const std::string& nome, double esquerda, double topo, double largura, double altura,
                 int tag, double tamanho, bool negrito) {
  Texto& t = banda.Add<Texto>(nome);
  t.Left = esquerda;
  t.Top = topo;
  t.Width = largura;
  t.Height = altura;
  t.Tag = tag;
  t.Font.Size = tamanho;
  t.Font.Bold = negrito;
  return t;
}

}  // namespace

Label& Rotulo(report::Container& banda, const std::string& nome, const std::string& texto, double esquerda, double topo,
              double largura, double altura, int tag, double tamanho, bool negrito, report::Alignment alinhamento) {
  Label& l = NovoTexto<Label>(banda, nome, esquerda, topo, largura, altura, tag, tamanho, negrito);
  l.Caption = texto;
  l.Alignment = alinhamento;
  return l;
}

Memo& Memorando(report::Container& banda, const std::string& nome, double esquerda, double topo, double largura, double altura,
                int tag, double tamanho, bool negrito) {
  return NovoTexto<Memo>(banda, nome, esquerda, topo, largura, altura, tag, tamanho, negrito);
}

Shape& Moldura(report::Container& banda, const std::string& nome, double esquerda, double topo, double largura, double altura) {
  Shape& s = banda.Add<Shape>(nome);
  s.Left = esquerda;
  s.Top = topo;
  s.Width = largura;
  s.Height = altura;
  return s;
}

Shape& Linha(report::Container& banda, const std::string& nome, Shape::Kind tipo, double esquerda, double topo, double comprimento) {
  Shape& s = banda.Add<Shape>(nome);
  s.ShapeKind = tipo;
  s.Left = esquerda;
  s.Top = topo;
  if (tipo == Shape::Kind::HorizontalLine)
    s.Width = comprimento;
  else
    s.Height = comprimento;
  return s;
}

report::Font* FonteDe(Element& e) {
  // Texts only: a bar code keeps its own font.
  return dynamic_cast<report::Barcode*>(&e) != nullptr ? nullptr : FonteDoElemento(e);
}

report::Barcode& CodigoDeBarrasDaChave(Band& banda, const std::string& nome, double esquerda, double topo,
                                       double largura, double altura) {
  report::Barcode& barras = banda.Add<report::Barcode>(nome);
  barras.Symbology = barcode::Symbology::Code128C;
  barras.Left = esquerda, barras.Top = topo, barras.Width = largura, barras.Height = altura;
  barras.ModuleWidth = 1;
  barras.Alignment = report::Alignment::Center;
  return barras;
}

void DesenharQRCodeEmBitmap(report::Barcode& AQRCode, const std::string& ATexto, double AEsquerda, double ATopo,
                            double ALargura, double AAltura) {
  AQRCode.Symbology = barcode::Symbology::QRCode;
  AQRCode.Caption = ATexto;
  AQRCode.Left = AEsquerda, AQRCode.Top = ATopo, AQRCode.Width = ALargura, AQRCode.Height = AAltura;
  const barcode::Symbol simbolo = barcode::Encode(barcode::Symbology::QRCode, ATexto);
  if (simbolo.Empty() || ALargura <= 0 || AAltura <= 0) return;
  // The engine draws the modules without a quiet zone, as large as the box allows: the box is
  // made one module smaller on every side than the area.
  const double modulos = std::max<double>(simbolo.Columns, simbolo.TotalHeight());
  const double modulo = std::min(ALargura, AAltura) / (modulos + 2);
  const double lado = modulo * modulos;
  AQRCode.Left = AEsquerda + (ALargura - lado) / 2;
  AQRCode.Top = ATopo + (AAltura - lado) / 2;
  AQRCode.Width = AQRCode.Height = lado;
}

double Empilhar(std::initializer_list<report::Element*> elementos, double topo) {
  for (report::Element* e : elementos) {
    if (!e->Visible) continue;
    e->Top = topo;
    e->AdjustSize();
    topo = e->Bottom();
  }
  return topo;
}

int LarguraDoRoloMM(int larguraPixels) {
  return static_cast<int>(std::lround(larguraPixels / (report::kUnitsPerInch / 25.4)));
}

void PaginaDoRolo(report::PageSetup& pagina, int larguraPixels, const dfe::TOrvoDFeReport& AConfig, bool continuo) {
  pagina.PaperSize = report::PaperSize::Custom;
  pagina.PaperWidth = LarguraDoRoloMM(larguraPixels);
  pagina.LeftMargin = AConfig.MargemEsquerda;
  pagina.RightMargin = AConfig.MargemDireita;
  pagina.TopMargin = AConfig.MargemSuperior;
  pagina.BottomMargin = AConfig.MargemInferior;
  pagina.UnlimitedHeight = continuo;
}

void PapelSemLimiteDeAltura(report::PageSetup& pagina, double largura, double altura) {
  pagina.PaperSize = report::PaperSize::Custom;
  pagina.PaperWidth = largura;
  pagina.PaperHeight = altura;
  pagina.UnlimitedHeight = true;
}

void PapelA4(report::PageSetup& pagina, double margem) {
  pagina.PaperSize = report::PaperSize::A4;
  pagina.LeftMargin = pagina.RightMargin = margem;
  pagina.TopMargin = pagina.BottomMargin = margem;
}

double FatorDeEscala(const dfe::TOrvoDFeReport& AConfig) {
  if (!AConfig.AlterarEscalaPadrao || AConfig.NovaEscala <= 0 || AConfig.NovaEscala == 96) return 0;
  return AConfig.NovaEscala / report::kUnitsPerInch;
}

TFonte::TFonte(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) { Name = "Fonte"; }

void ImprimirRelatorio(TRLReport& relatorio, const dfe::TOrvoDFeReport& AConfig, report::DocumentInfo info) {
  ImprimirRelatorios({&relatorio}, AConfig, std::move(info));
}

void ImprimirRelatorios(const std::vector<TRLReport*>& relatorios, const dfe::TOrvoDFeReport& AConfig,
                        report::DocumentInfo info) {
  if (relatorios.empty()) return;
  TRLReport& primeiro = *relatorios.front();
  TDFeReportFortes::AjustarReport(primeiro, AConfig);
  const report::Document documento =
      report::PrepareReports(std::vector<report::Report*>(relatorios.begin(), relatorios.end()));
  if (info.Title.empty()) info.Title = primeiro.Title;
  TDFeReportFortes::ImprimirOuMostrar(documento, info, AConfig, primeiro.Title);
}

void SalvarRelatorioPDF(TRLReport& relatorio, TRLPDFFilter& filtro, const dfe::TOrvoDFeReport& AConfig,
                        const std::string& AFile, const report::DocumentInfo& info) {
  TDFeReportFortes::AjustarReport(relatorio, AConfig);
  TDFeReportFortes::AjustarFiltroPDF(filtro, AConfig, AFile);
  filtro.DocumentInfo = info;
  relatorio.Prepare().SavePdf(filtro.FileName, filtro.DocumentInfo);
}

void SalvarRelatorioPDF(TRLReport& relatorio, TRLPDFFilter& filtro, const dfe::TOrvoDFeReport& AConfig,
                        std::string& AStream, const report::DocumentInfo& info) {
  SalvarRelatoriosPDF({&relatorio}, filtro, AConfig, AStream, info);
}

void SalvarRelatoriosPDF(const std::vector<TRLReport*>& relatorios, TRLPDFFilter& filtro,
                         const dfe::TOrvoDFeReport& AConfig, std::string& AStream, const report::DocumentInfo& info) {
  if (relatorios.empty()) return;
  TDFeReportFortes::AjustarReport(*relatorios.front(), AConfig);
  TDFeReportFortes::AjustarFiltroStream(filtro, AConfig);
  filtro.DocumentInfo = info;
  AStream += report::PrepareReports(std::vector<report::Report*>(relatorios.begin(), relatorios.end()))
                 .ToPdf(filtro.DocumentInfo);
}

double GradeDeCampos(Band& banda, double topo, double largura, double altura,
                     const std::vector<std::vector<DefCampo>>& linhas, const EstiloDaGrade& estilo) {
  const double total = altura * static_cast<double>(linhas.size());
  Moldura(banda, banda.Name + "Moldura", 0, topo, largura, total);
  for (size_t k = 0; k < linhas.size(); ++k) {
    const double y = topo + altura * static_cast<double>(k);
    if (k > 0) Linha(banda, "", Shape::Kind::HorizontalLine, 0, y, largura);
    for (size_t i = 0; i < linhas[k].size(); ++i) {
      const DefCampo& d = linhas[k][i];
      if (i > 0) Linha(banda, "", Shape::Kind::VerticalLine, d.esquerda, y, altura);
      Rotulo(banda, std::string(d.nomeValor) + "_Titulo", d.titulo, d.esquerda + 3, y + 1, d.largura - 6,
             altura / 2 - 1, estilo.tagTitulo, estilo.tamanhoTitulo);
      Rotulo(banda, d.nomeValor, "", d.esquerda + 3, y + altura / 2 - 2, d.largura - 6, altura / 2, estilo.tagValor,
             estilo.tamanhoValor, estilo.valorNegrito, d.alinhamento);
    }
  }
  return topo + total;
}

Band& BandasDoFormulario::Nova(report::BandType tipo, const std::string& nome, double altura) {
  Band& b = FRelatorio->AddBand(tipo, nome, altura);
  FBandas.push_back(&b);
  return b;
}

Band& BandasDoFormulario::NovaEm(report::SubDetail& sub, report::BandType tipo, const std::string& nome,
                                 double altura) {
  Band& b = sub.AddBand(tipo, nome, altura);
  FBandas.push_back(&b);
  return b;
}

Element* BandasDoFormulario::Controle(const std::string& nome) const {
  for (Band* b : FBandas)
    if (Element* e = b->Find(nome)) return e;
  for (report::Panel* p : FPaineis) {
    if (p->Name == nome) return p;
    if (Element* e = p->Find(nome)) return e;
  }
  return nullptr;
}

std::string BandasDoFormulario::Texto(const std::string& nome) const { return TextoDoElemento(Controle(nome)); }

Label& BandasDoFormulario::L(const std::string& nome) const { return *static_cast<Label*>(Controle(nome)); }
Memo& BandasDoFormulario::M(const std::string& nome) const { return *static_cast<Memo*>(Controle(nome)); }

void BandasDoFormulario::Familia(const std::string& nome) {
  for (Band* b : FBandas)
    for (const auto& e : b->Controls())
      if (report::Font* f = FonteDe(*e)) f->Name = nome;
}

namespace {

void EscalarControles(const report::Container& c, double fator) {
  for (const auto& e : c.Controls()) {
    e->Left *= fator, e->Top *= fator, e->Width *= fator, e->Height *= fator;
    if (report::Font* f = FonteDe(*e)) f->Size *= fator;
    if (auto* painel = dynamic_cast<report::Panel*>(e.get())) EscalarControles(*painel, fator);
  }
}

}  // namespace

void BandasDoFormulario::Escalar(double fator) {
  for (Band* b : FBandas) {
    b->Height *= fator;
    EscalarControles(*b, fator);
  }
  for (report::Panel* p : FPaineis) {
    p->Left *= fator, p->Top *= fator, p->Width *= fator, p->Height *= fator;
    EscalarControles(*p, fator);
  }
}

const char* FamiliaDaFonte(const TFonte& fonte) {
  switch (fonte.Nome) {
    case TNomeFonte::nfCourierNew: return "Courier New";
    case TNomeFonte::nfArial: return "Arial";
    default: return "Times New Roman";
  }
}

void BandasDoFormulario::AplicarFonte(const TFonte& fonte, int negritoNaTag) {
  const bool courier = fonte.Nome == TNomeFonte::nfCourierNew;
  const char* familia = FamiliaDaFonte(fonte);
  for (Band* b : FBandas)
    for (const auto& e : b->Controls()) {
      report::Font* f = FonteDe(*e);
      if (!f) continue;
      f->Name = familia;
      if (courier) f->Size = std::max(1.0, f->Size - 1);
      if (negritoNaTag != 0 && e->Tag == negritoNaTag) {
        f->Bold = fonte.Negrito;
        if (!fonte.Negrito) f->Italic = f->Underline = false;
      }
    }
}

}  // namespace orvo::reports
