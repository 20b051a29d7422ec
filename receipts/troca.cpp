#include "receipts/troca.h"

#include "receipts/arquivo_comprovante.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

report::Label& LabelDe(const report::Band& banda, const char* nome) {
  return dynamic_cast<report::Label&>(*banda.Find(nome));
}

void PaginaDoVale(reports::TRLReport& r, const char* nome, const char* titulo) {
  PapelDoComprovante(r, nome, titulo, 80, 400, {1, 5, 8, 5});
}

}  // namespace

double MontarTopoDoVale(report::Band& banda, const std::string& titulo, double largura) {
  reports::Linha(banda, "rlsTopo", report::Shape::Kind::HorizontalLine, 0, 1, largura).PenWidth = 3;
  TarjaDeTitulo(banda, "rllTitulo", titulo, 0, 5, largura, 20, 11);
  const double coluna = largura / 3;
  const char* campos[][2] = {{"rllSerie", "SÉRIE"}, {"rllNumero", "NºVENDA"}, {"rllEmissao", "EMISSÃO"}};
  report::Label* valor = nullptr;
  for (int i = 0; i < 3; ++i)
    valor = &CampoComTitulo(banda, campos[i][0], campos[i][1], coluna * i, 28, coluna, 9, 11, Alignment::Center);
  valor->Font.Bold = true;
  valor->Font.Underline = true;
  return valor->Bottom();
}

void PreencherTopoDoVale(const report::Band& banda, const TArquivoComprovante& ini, const char* secao) {
  LabelDe(banda, "rllSerie").Caption = ini.LerTexto(secao, "Serie");
  LabelDe(banda, "rllNumero").Caption = ini.LerTexto(secao, "Numero");
  LabelDe(banda, "rllEmissao").Caption = ini.LerTexto(secao, "Emissao");
}

TfrmTroca::TfrmTroca(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  MontarVale();
  MontarTicket();
  RegistrarModelo(Modelo40ColA);
  RegistrarModelo(ModeloTicket);
}

void TfrmTroca::MontarVale() {
  reports::TRLReport& r = Modelo40ColA;
  PaginaDoVale(r, "Modelo40ColA", "Vale troca");
  const double w = r.PrintableWidth();
  rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  TEstiloBlocoEmpresa estilo = EstiloEmpresaPadrao();
  estilo.Linhas = 4;
  estilo.Altura = 68;
  rlbEmpresa = CriarBlocoEmpresa(r, "rlbEmpresa", FAmbiente.Arquivo(kArquivoTroca), estilo);

  rlbTopo = &r.AddBand(report::BandType::Header, "rlbTopo", 0);
  rlbTopo->AutoExpand = true;
  const double y = MontarTopoDoVale(*rlbTopo, "VALE TROCA", w) + 4;
  report::Label& mensagem = reports::Rotulo(*rlbTopo, "rllMensagem", "", 0, y, w, 16, 0, 10, true, Alignment::Center);
  mensagem.Font.Underline = true;
  auto& barras = rlbTopo->Add<TCodigoDeBarrasComprovante>("RLBarcode1");
  barras.Top = mensagem.Bottom() + 4;
  barras.Width = w;
  barras.Height = 85;
  barras.ShowText = true;
  barras.Font.Size = 9;
  rlbTopo->Height = barras.Bottom() + 4;
  rlbTopo->BeforePrint = [this](report::Band&, bool&) { rlbTopoBeforePrint(); };
}

void TfrmTroca::MontarTicket() {
  reports::TRLReport& r = ModeloTicket;
  PaginaDoVale(r, "ModeloTicket", "Ticket de produção");
  const double w = r.PrintableWidth();

  rlbTicket = &r.AddBand(report::BandType::Header, "rlbTicket", 0);
  rlbTicket->AutoExpand = true;
  report::Shape& moldura = reports::Moldura(*rlbTicket, "rlsMoldura", 0, 0, w, 0);
  moldura.PenWidth = 2;
  TarjaDeTitulo(*rlbTicket, "rllEvento", "", 3, 3, w - 6, 22, 11);
  reports::Rotulo(*rlbTicket, "rllPO", "PO#", 6, 28, 24, 13, 0, 8, true);
  reports::Rotulo(*rlbTicket, "rllSerieNumero", "", 30, 28, 110, 13, 0, 8);
  reports::Rotulo(*rlbTicket, "rllDataHora", "", 140, 28, w - 146, 13, 0, 8, false, Alignment::Right);
  report::Memo& producao = reports::Memorando(*rlbTicket, "rlmProducao", 6, 44, w - 12, 20, 0, 12, true);
  producao.Alignment = Alignment::Center;
  producao.AutoSize = true;
  auto& barras = rlbTicket->Add<TCodigoDeBarrasComprovante>("RLBarcode2");
  barras.Left = 6;
  barras.Width = w - 12;
  barras.Height = 84;
  barras.ShowText = true;
  barras.Font.Size = 18;
  barras.Font.Bold = true;
  rlbTicket->BeforePrint = [this](report::Band&, bool&) { rlbTicketBeforePrint(); };

  rlbTicket2 = &r.AddBand(report::BandType::Header, "rlbTicket2", 0);
  rlbTicket2->AutoSize = true;
  report::Memo& mensagem = reports::Memorando(*rlbTicket2, "rlmMensagem", 0, 2, w, 10, 0, 6, true);
  mensagem.Font.Italic = true;
  mensagem.AutoSize = true;

  rlbRodapeTicket = &r.AddBand(report::BandType::Header, "rlbRodapeTicket", 14);
  reports::Rotulo(*rlbRodapeTicket, "rllFornecedor", kRodapeFornecedorProduto, 0, 2, w, 10, 0, 6, true,
                  Alignment::Center);
}

void TfrmTroca::FormCreate() {
  // Last: a logo that cannot be read ends the creation here.
  AplicarCabecalho(LerConfiguracaoCabecalho(Configuracao(), "LogoCpe", "bLogoCpeTroca"), FAmbiente, {rlbEmpresa.Banda},
                   {rlbLogo});
}

void TfrmTroca::rlbTopoBeforePrint() {
  const TArquivoComprovante ini(FAmbiente.Arquivo(kArquivoTroca));
  PreencherTopoDoVale(*rlbTopo, ini, "troca");
  LabelDe(*rlbTopo, "rllMensagem").Caption = ini.LerTexto("troca", "Mensagem");
  dynamic_cast<report::Barcode&>(*rlbTopo->Find("RLBarcode1")).Caption = ini.LerTexto("troca", "Rastreio");
}

void TfrmTroca::rlbTicketBeforePrint() {
  const TArquivoComprovante ini(FAmbiente.Arquivo(kArquivoTicket));
  report::Band& t = *rlbTicket;
  LabelDe(t, "rllEvento").Caption = ini.LerTexto("ticket", "Evento");
  LabelDe(t, "rllSerieNumero").Caption = ini.LerTexto("ticket", "Serie") + " " + ini.LerTexto("ticket", "Numero");
  LabelDe(t, "rllDataHora").Caption = ini.LerTexto("ticket", "Data") + " " + ini.LerTexto("ticket", "Hora");
  auto& producao = dynamic_cast<report::Memo&>(*t.Find("rlmProducao"));
  producao.Lines = ini.LerTexto("ticket", "Producao");
  // The barcode and the frame follow the product's text, however many lines it takes.
  producao.AdjustSize();
  report::Element& barras = *t.Find("RLBarcode2");
  dynamic_cast<report::Barcode&>(barras).Caption = ini.LerTexto("ticket", "Codigo");
  barras.Top = producao.Bottom() + 4;
  t.Find("rlsMoldura")->Height = barras.Bottom() + 4;
  t.Height = barras.Bottom() + 6;

  const std::string mensagem = ini.LerTexto("ticket", "Mensagem");
  rlbTicket2->Visible = !mensagem.empty();
  dynamic_cast<report::Memo&>(*rlbTicket2->Find("rlmMensagem")).Lines = mensagem;
}

}  // namespace orvo::receipts
