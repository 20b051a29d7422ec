// platform/report/report_bench.cpp — laying out and writing the PDF of typical forms in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/report/document.h"
#include "platform/report/report.h"

namespace orvo::report {
namespace {

Label& AddLabel(Container& c, const std::string& text, double left, double top, double width, double size = 7,
                Alignment align = Alignment::Left) {
  Label& l = c.Add<Label>();
  l.Caption = text;
  l.Left = left;
  l.Top = top;
  l.Width = width;
  l.Height = size * 1.6;
  l.Font.Size = size;
  l.Alignment = align;
  return l;
}

Shape& AddFrame(Container& c, double left, double top, double width, double height) {
  Shape& s = c.Add<Shape>();
  s.Left = left;
  s.Top = top;
  s.Width = width;
  s.Height = height;
  return s;
}

// An A4 document form: issuer header with the access-key bar code on every page, recipient and
// tax boxes on the first page, 100 item lines of 15 columns, additional information at the
// bottom of the first page.
struct DocumentForm {
  Report report;
  int item = 0;
  Label* cells[15] = {};

  DocumentForm() {
    report.PageSetup.LeftMargin = report.PageSetup.RightMargin = 7;
    report.PageSetup.TopMargin = report.PageSetup.BottomMargin = 7;
    Band& header = report.AddBand(BandType::Header, "emitente", 182);
    AddFrame(header, 0, 0, 273, 117);
    AddLabel(header, "IDENTIFICAÇÃO DO EMITENTE", 4, 2, 260, 6);
    Memo& issuer = header.Add<Memo>();
    issuer.Lines = "EMPRESA DE TESTE LTDA\nRua das Flores, 123 - Centro - CEP 01001-000 - São Paulo - SP\nTEL: (11) 3333-4444";
    issuer.Left = 8;
    issuer.Top = 18;
    issuer.Width = 258;
    issuer.Height = 90;
    issuer.Font.Size = 8;
    AddLabel(header, "DANFE", 276, 4, 150, 12, Alignment::Center).Font.Bold = true;
    AddLabel(header, "Nº 000.001.234", 276, 70, 150, 9, Alignment::Center);
    SystemInfo& page = header.Add<SystemInfo>();
    page.Info = SystemInfo::Kind::PageOfPages;
    page.Caption = "fl. ";
    page.Left = 276;
    page.Top = 100;
    page.Width = 150;
    page.Height = 12;
    AddFrame(header, 429, 0, 311, 117);
    Barcode& key = header.Add<Barcode>();
    key.Symbology = barcode::Symbology::Code128C;
    key.Caption = "35240112345678000190550010000012341000012348";
    key.Left = 435;
    key.Top = 5;
    key.Width = 298;
    key.Height = 40;
    AddLabel(header, "3524 0112 3456 7800 0190 5500 1000 0012 3410 0001 2348", 435, 55, 298, 8);
    for (int i = 0; i < 5; ++i) AddLabel(header, "CAMPO", 2 + i * 148, 120, 140, 6);
    for (int i = 0; i < 5; ++i) AddLabel(header, "Valor do campo", 2 + i * 148, 135, 140, 8);

    Band& dest = report.AddBand(BandType::Title, "destinatario", 108);
    for (int row = 0; row < 3; ++row) {
      AddFrame(dest, 0, 10 + row * 32, 742, 32);
      for (int col = 0; col < 5; ++col) {
        AddLabel(dest, "CAPTION", 2 + col * 148, 12 + row * 32, 140, 6);
        AddLabel(dest, "Conteúdo do destinatário", 2 + col * 148, 24 + row * 32, 140, 8);
      }
    }
    Band& taxes = report.AddBand(BandType::Title, "impostos", 79);
    for (int i = 0; i < 12; ++i) {
      AddLabel(taxes, "BASE DE CÁLCULO", 2 + (i % 6) * 123, 4 + (i / 6) * 36, 120, 6);
      AddLabel(taxes, "1.234,56", 2 + (i % 6) * 123, 18 + (i / 6) * 36, 116, 8, Alignment::Right);
    }

    Band& columns = report.AddBand(BandType::ColumnHeader, "cabecalho", 31);
    Shape& strip = AddFrame(columns, 0, 12, 742, 19);
    strip.Color = 0xDDDDDD;
    for (int i = 0; i < 15; ++i) AddLabel(columns, "COLUNA", 3 + i * 49, 16, 46, 6, Alignment::Center);

    SubDetail& items = report.AddSubDetail("itens");
    items.OnDataRecord = [this](int rec, bool& eof, RecordAction&) {
      item = rec - 1;
      eof = rec > 100;
    };
    Band& line = items.AddBand(BandType::Detail, "item", 12);
    line.AutoExpand = true;
    for (int i = 0; i < 15; ++i) {
      cells[i] = &AddLabel(line, "", 3 + i * 49, 1, 46, 7, i < 2 ? Alignment::Left : Alignment::Right);
      Shape& div = line.Add<Shape>();
      div.ShapeKind = Shape::Kind::VerticalLine;
      div.Left = i * 49;
      div.Width = 1;
      div.Height = 12;
    }
    line.BeforePrint = [this](Band&, bool&) {
      char text[32];
      for (int i = 0; i < 15; ++i) {
        std::snprintf(text, sizeof text, i == 1 ? "PRODUTO %03d" : "%d,%02d", item * 7 + i, i);
        cells[i]->Caption = text;
      }
    };

    Band& info = report.AddBand(BandType::Footer, "dados_adicionais", 169);
    info.BeforePrint = [](Band& b, bool& print) { print = b.Owner().PageNumber() == 1; };
    AddFrame(info, 0, 10, 742, 140);
    Memo& extra = info.Add<Memo>();
    extra.Left = 4;
    extra.Top = 24;
    extra.Width = 458;
    extra.Height = 120;
    extra.Font.Name = "Times New Roman";
    extra.Font.Size = 7;
    for (int i = 0; i < 12; ++i) extra.AddLine("Informações complementares de interesse do contribuinte, linha de texto.");
  }
};

void BM_DocumentFormToPdf(benchmark::State& state) {
  DocumentForm form;
  int pages = 0;
  for (auto _ : state) {
    Document doc = form.report.Prepare();
    pages = doc.PageCount();
    benchmark::DoNotOptimize(doc.ToPdf({"Danfe", "NF-e", "Orvo Monitor", "", ""}));
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_DocumentFormToPdf)->Unit(benchmark::kMillisecond);

// An 80 mm roll receipt: letterhead, 30 item lines, totals and the QR code.
void BM_RollReceiptToPdf(benchmark::State& state) {
  Report report;
  report.PageSetup.PaperSize = PaperSize::Custom;
  report.PageSetup.PaperWidth = 80;
  report.PageSetup.UnlimitedHeight = true;
  report.PageSetup.LeftMargin = report.PageSetup.RightMargin = 2;
  Band& head = report.AddBand(BandType::Title, "cabecalho", 70);
  AddLabel(head, "LOJA DE TESTE", 0, 0, 280, 12, Alignment::Center).Font.Bold = true;
  AddLabel(head, "CNPJ: 12.345.678/0001-90 EMPRESA DE TESTE LTDA", 0, 20, 280, 7, Alignment::Center);
  AddLabel(head, "Rua das Flores, 123 - Centro - São Paulo - SP", 0, 34, 280, 7, Alignment::Center);
  AddLabel(head, "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA", 0, 50, 280, 6, Alignment::Center);
  int line_no = 0;
  Band& line = report.AddBand(BandType::Detail, "item", 24);
  Memo& desc = line.Add<Memo>();
  desc.Width = 280;
  desc.AutoSize = true;
  desc.Font.Size = 7;
  Label& total = AddLabel(line, "", 180, 12, 100, 7, Alignment::Right);
  line.AutoExpand = true;
  line.BeforePrint = [&](Band&, bool&) {
    desc.Lines = "00" + std::to_string(line_no) + " 7891234567895 PRODUTO DE TESTE NÚMERO " + std::to_string(line_no);
    total.Caption = std::to_string(line_no) + ",90";
  };
  report.OnDataRecord = [&](int rec, bool& eof, RecordAction&) {
    line_no = rec;
    eof = rec > 30;
  };
  Band& closing = report.AddBand(BandType::Summary, "qrcode", 180);
  AddLabel(closing, "VALOR TOTAL R$ 465,00", 0, 0, 280, 9, Alignment::Right).Font.Bold = true;
  Barcode& qr = closing.Add<Barcode>();
  qr.Symbology = barcode::Symbology::QRCode;
  qr.Caption = "https://www.fazenda.sp.gov.br/nfce/qrcode?p=35240112345678000190650010000012341000012348|2|1|1|ABCDEF";
  qr.Left = 70;
  qr.Top = 30;
  qr.Width = 137;
  qr.Height = 137;
  for (auto _ : state) benchmark::DoNotOptimize(report.Prepare().ToPdf({"NFC-e", "", "Orvo Monitor", "", ""}));
}
BENCHMARK(BM_RollReceiptToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::report
