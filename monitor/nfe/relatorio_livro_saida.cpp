// monitor/nfe/relatorio_livro_saida.cpp — the output books laid out band by band.
#include "monitor/nfe/relatorio_livro_saida.h"

#include <utility>

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace rpt = orvo::report;

namespace {

// One column of the detail: its title, the field it shows, its place and alignment.
struct Coluna {
  const char* titulo;
  std::string TLinhaLivro::*campo;  // null: the value column
  double esquerda, largura;
  rpt::Alignment alinhamento;
};

std::vector<Coluna> ColunasDo(TModeloLivro modelo) {
  using A = rpt::Alignment;
  if (modelo == TModeloLivro::lvSAT)
    return {{"Número", &TLinhaLivro::nNF, 0, 60, A::Right},
            {"Modelo Documento", &TLinhaLivro::natOp, 70, 150, A::Left},
            {"CNPJ/CPF", &TLinhaLivro::dest_cnpj, 225, 110, A::Left},
            {"Destinatário", &TLinhaLivro::dest_nome, 340, 210, A::Left},
            {"Valor NF.", nullptr, 555, 85, A::Right},
            {"Chave de Acesso", &TLinhaLivro::chNfe, 650, 270, A::Left},
            {"Série", &TLinhaLivro::serie, 925, 40, A::Center},
            {"Status", &TLinhaLivro::xStatus, 970, 75, A::Left}};
  return {{"Série", &TLinhaLivro::serie, 0, 35, A::Center},
          {"Número", &TLinhaLivro::nNF, 38, 55, A::Right},
          {"Natureza Operação", &TLinhaLivro::natOp, 100, 140, A::Left},
          {"CNPJ/CPF", &TLinhaLivro::dest_cnpj, 245, 105, A::Left},
          {"Destinatário", &TLinhaLivro::dest_nome, 355, 190, A::Left},
          {"UF", &TLinhaLivro::dest_uf, 550, 25, A::Left},
          {"Valor NF.", nullptr, 578, 80, A::Right},
          {"Chave de Acesso", &TLinhaLivro::chNfe, 665, 300, A::Left},
          {"Status", &TLinhaLivro::xStatus, 970, 75, A::Left}};
}

std::string Valor(double v) { return orvo::rtl::FormatFloat("R$ 0.00", v); }

rpt::Label& Rotulo(rpt::Band& banda, const std::string& texto, double esquerda, double topo, double largura,
                   double tamanho = 8, bool negrito = false, rpt::Alignment alinhamento = rpt::Alignment::Left) {
  rpt::Label& l = banda.Add<rpt::Label>();
  l.Caption = texto;
  l.Left = esquerda;
  l.Top = topo;
  l.Width = largura;
  l.Height = tamanho * 1.8;
  l.Font.Size = tamanho;
  l.Font.Bold = negrito;
  l.Alignment = alinhamento;
  return l;
}

void Linha(rpt::Band& banda, double topo) {
  rpt::Shape& s = banda.Add<rpt::Shape>();
  s.ShapeKind = rpt::Shape::Kind::HorizontalLine;
  s.Left = 0;
  s.Top = topo;
  s.Width = banda.Width();
  s.Height = 1;
}

}  // namespace

TufrmRelatorioLivro::TufrmRelatorioLivro(TModeloLivro modelo, std::string razao, std::string cnpj)
    : FModelo(modelo), FRazao(std::move(razao)), FCnpj(std::move(cnpj)) {}

std::string TufrmRelatorioLivro::NomeDaEmpresa() const {
  return "Empresa: " + orvo::rtl::Trim(FRazao) + "  Cnpj: " + orvo::rtl::Trim(FCnpj) + ".";
}

std::string TufrmRelatorioLivro::MesDeReferencia() const {
  const char* tipo = FModelo == TModeloLivro::lvNFe ? "NFe" : FModelo == TModeloLivro::lvNFCe ? "NFCe" : "SAT";
  return std::string(tipo) + "(s) referente ao mês " + sMesRefer + ".";
}

void TufrmRelatorioLivro::ExportarPDF(const std::string& arquivo) const {
  // The documents of one emission day make one group, in the query's order.
  std::vector<std::pair<size_t, size_t>> grupos;  // first row, row count
  for (size_t i = 0; i < Linhas.size(); ++i) {
    if (grupos.empty() || Linhas[i].dEmi != Linhas[grupos.back().first].dEmi)
      grupos.emplace_back(i, 0);
    ++grupos.back().second;
  }

  rpt::Report r;
  r.Name = "RLReport1";
  r.PageSetup.Orientation = rpt::Orientation::Landscape;
  const char* sufixo = FModelo == TModeloLivro::lvNFe ? "(NFe)" : FModelo == TModeloLivro::lvNFCe ? "(NFCe)" : "(SAT)";

  rpt::Band& topo = r.AddBand(rpt::BandType::Header, "rlTopo", 62);
  const double largura = topo.Width();
  Rotulo(topo, std::string("Livro Fiscal de Saída  ") + sufixo, 0, 0, largura, 14, true, rpt::Alignment::Center);
  rpt::Label& lblEmpresa = Rotulo(topo, "", 0, 28, largura - 120, 9);
  rpt::Label& lblMesReferencia = Rotulo(topo, "", 0, 44, largura - 120, 9);
  Rotulo(topo, "Página", largura - 110, 28, 40, 8);
  rpt::SystemInfo& pagina = topo.Add<rpt::SystemInfo>();
  pagina.Info = rpt::SystemInfo::Kind::PageNumber;
  pagina.Left = largura - 68, pagina.Top = 28, pagina.Width = 20, pagina.Height = 14, pagina.Font.Size = 8;
  pagina.Alignment = rpt::Alignment::Right;
  Rotulo(topo, "/", largura - 46, 28, 6, 8);
  rpt::SystemInfo& paginas = topo.Add<rpt::SystemInfo>();
  paginas.Info = rpt::SystemInfo::Kind::PageCount;
  paginas.Left = largura - 38, paginas.Top = 28, paginas.Width = 30, paginas.Height = 14, paginas.Font.Size = 8;
  topo.BeforePrint = [this, &lblEmpresa, &lblMesReferencia](rpt::Band&, bool&) {
    lblEmpresa.Caption = NomeDaEmpresa();
    lblMesReferencia.Caption = MesDeReferencia();
  };

  size_t grupo = 0, linha = 0;
  r.OnDataRecord = [&](int RecNo, bool& Eof, rpt::RecordAction&) {
    Eof = static_cast<size_t>(RecNo) > grupos.size();
    if (!Eof) grupo = static_cast<size_t>(RecNo) - 1;
  };
  rpt::SubDetail& dia = r.AddSubDetail("rlGrupoDia");
  dia.OnDataRecord = [&](int RecNo, bool& Eof, rpt::RecordAction&) {
    Eof = static_cast<size_t>(RecNo) > grupos[grupo].second;
    if (!Eof) linha = grupos[grupo].first + static_cast<size_t>(RecNo) - 1;
  };

  const std::vector<Coluna> colunas = ColunasDo(FModelo);
  rpt::Band& cabecalho = dia.AddBand(rpt::BandType::ColumnHeader, "rlCabecalhoDia", 36);
  rpt::Label& emissao = Rotulo(cabecalho, "", 0, 2, 200, 8, true);
  for (const Coluna& c : colunas) Rotulo(cabecalho, c.titulo, c.esquerda, 18, c.largura, 7, true, c.alinhamento);
  Linha(cabecalho, 34);
  cabecalho.BeforePrint = [&](rpt::Band&, bool&) {
    emissao.Caption = "Emissão: " + Linhas[grupos[grupo].first].dEmi;
  };

  rpt::Band& detalhe = dia.AddBand(rpt::BandType::Detail, "rlDetalhe", 14);
  std::vector<rpt::Label*> celulas;
  for (const Coluna& c : colunas) celulas.push_back(&Rotulo(detalhe, "", c.esquerda, 1, c.largura, 7, false, c.alinhamento));
  detalhe.BeforePrint = [&](rpt::Band&, bool&) {
    const TLinhaLivro& l = Linhas[linha];
    for (size_t i = 0; i < colunas.size(); ++i)
      celulas[i]->Caption = colunas[i].campo ? l.*(colunas[i].campo) : Valor(l.vNF);
  };

  rpt::Band& subtotal = dia.AddBand(rpt::BandType::Summary, "rlSubtotalDia", 40);
  Linha(subtotal, 1);
  Rotulo(subtotal, "Subtotal do Dia", 0, 4, 150, 8, true);
  Rotulo(subtotal, "Valor autorizado:", largura - 300, 4, 120, 8, false, rpt::Alignment::Right);
  rpt::Label& dia_autorizado = Rotulo(subtotal, "", largura - 170, 4, 120, 8, true, rpt::Alignment::Right);
  Rotulo(subtotal, "Valor cancelado:", largura - 300, 20, 120, 8, false, rpt::Alignment::Right);
  rpt::Label& dia_cancelado = Rotulo(subtotal, "", largura - 170, 20, 120, 8, true, rpt::Alignment::Right);
  subtotal.BeforePrint = [&](rpt::Band&, bool&) {
    double autorizado = 0, cancelado = 0;
    for (size_t i = grupos[grupo].first; i < grupos[grupo].first + grupos[grupo].second; ++i) {
      autorizado += Linhas[i].nNFVendas;
      cancelado += Linhas[i].nNFCancel;
    }
    dia_autorizado.Caption = Valor(autorizado);
    dia_cancelado.Caption = Valor(cancelado);
  };

  rpt::Band& total = r.AddBand(rpt::BandType::Summary, "rlTotalMes", 44);
  Linha(total, 1);
  Rotulo(total, "Total do Mês:", 0, 6, 150, 9, true);
  double autorizado = 0, cancelado = 0;
  for (const TLinhaLivro& l : Linhas) autorizado += l.nNFVendas, cancelado += l.nNFCancel;
  Rotulo(total, "Valor autorizado:", largura - 300, 6, 120, 9, false, rpt::Alignment::Right);
  Rotulo(total, Valor(autorizado), largura - 170, 6, 120, 9, true, rpt::Alignment::Right);
  Rotulo(total, "Valor cancelado:", largura - 300, 24, 120, 9, false, rpt::Alignment::Right);
  Rotulo(total, Valor(cancelado), largura - 170, 24, 120, 9, true, rpt::Alignment::Right);

  rpt::Band& rodape = r.AddBand(rpt::BandType::Footer, "rlRodape", 20);
  Linha(rodape, 1);
  Rotulo(rodape, "Gerado em: " + orvo::rtl::DateTimeToStr(orvo::rtl::Now()), 0, 4, 250, 7);
  Rotulo(rodape, "Vestrel DFe Monitor - Vestrel Sistemas", largura - 300, 4, 300, 7, false, rpt::Alignment::Right);

  rpt::DocumentInfo info;
  info.Title = "LivroNFe";
  info.Subject = "Livros Fiscais";
  info.Creator = "Vestrel DFe Monitor";
  info.Author = "Vestrel Sistemas";
  r.Prepare().SavePdf(arquivo, info);
}

}  // namespace orvo::monitor
