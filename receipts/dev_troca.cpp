#include "receipts/dev_troca.h"

#include "receipts/arquivo_comprovante.h"

namespace orvo::receipts {
namespace {

report::Label& Linha(report::Band& banda, double top, double largura, double tamanho, bool negrito,
                     report::Alignment alinhamento = report::Alignment::Left) {
  auto& l = banda.Add<report::Label>();
  l.Top = top;
  l.Width = largura;
  l.Height = tamanho + 6;
  l.Font.Name = "Arial";
  l.Font.Size = tamanho;
  l.Font.Bold = negrito;
  l.Alignment = alinhamento;
  return l;
}

}  // namespace

TfrmDevTroca::TfrmDevTroca(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  reports::TRLReport& r = Modelo40ColA;
  r.Name = "Modelo40ColA";
  r.Title = "Devolução / Troca";
  r.PageSetup.PaperSize = report::PaperSize::Custom;
  r.PageSetup.PaperWidth = 80;
  r.PageSetup.UnlimitedHeight = true;
  r.PageSetup.LeftMargin = 1;
  r.PageSetup.TopMargin = 5;
  r.PageSetup.BottomMargin = 5;
  r.PageSetup.RightMargin = 7;
  const double largura = r.PrintableWidth();
  const std::string arquivo = Arquivo();

  rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  rlbEmpresa = CriarBlocoEmpresa(r, "rlbEmpresa", arquivo, EstiloEmpresaPadrao());

  report::Band& documento = r.AddBand(report::BandType::Header, "rlbDocumento", 78);
  Linha(documento, 4, largura, 10, true, report::Alignment::Center).Caption = "DEVOLUÇÃO / TROCA";
  report::Label& controle = Linha(documento, 24, largura, 8, false);
  report::Label& cliente = Linha(documento, 40, largura, 8, false);
  report::Label& vendedor = Linha(documento, 56, largura, 8, false);
  documento.BeforePrint = [&controle, &cliente, &vendedor, arquivo](report::Band&, bool&) {
    const TArquivoComprovante ini(arquivo);
    controle.Caption = "Controle: " + ini.LerTexto("compra", "SerNum") + "  " + ini.LerTexto("compra", "Data") + " " +
                       ini.LerTexto("compra", "Hora");
    cliente.Caption = "Cliente: " + ini.LerTexto("cliente", "Codigo") + "-" + ini.LerTexto("cliente", "Nome");
    vendedor.Caption = "Vendedor: " + ini.LerTexto("compra", "Vendedor");
  };

  report::Band& item = r.AddBand(report::BandType::Detail, "rlbItem", 30);
  report::Label& descricao = Linha(item, 0, largura, 7, false);
  report::Label& valores = Linha(item, 14, largura, 7, false, report::Alignment::Right);
  item.BeforePrint = [this, &descricao, &valores, arquivo](report::Band&, bool& PrintIt) {
    const TArquivoComprovante ini(arquivo);
    const std::string secao = TArquivoComprovante::NomeDaSecao("Prod", fSeqProd, TNumeracaoSecao::ZerosCompat);
    if (ini.LerBruto(secao, "Codigo", "FIM") == "FIM") {
      // The file lost items after they were counted: the list ends here.
      PrintIt = false;
      fEOF = fSeqProd - 1;
      return;
    }
    descricao.Caption = ini.LerTexto(secao, "Codigo") + " " + ini.LerTexto(secao, "Descricao");
    valores.Caption = ini.LerTexto(secao, "Qtd", "0,00") + " x " + ini.LerTexto(secao, "Preco", "0,00") + " = " +
                      ini.LerTexto(secao, "Total", "0,00");
    ++fSeqProd;
  };
  LigarLacoDeRegistros(r);

  report::Band& total = r.AddBand(report::BandType::Summary, "rlbTotal", 22);
  report::Label& valor_total = Linha(total, 4, largura, 9, true, report::Alignment::Right);
  total.BeforePrint = [&valor_total, arquivo](report::Band&, bool&) {
    valor_total.Caption = "Total: " + TArquivoComprovante(arquivo).LerTexto("compra", "Total", "0,00");
  };
  CriarRodapeFornecedor(r, "rlbRodape");
  RegistrarModelo(r);
}

std::string TfrmDevTroca::Arquivo() const { return FAmbiente.Arquivo(kArquivoComprovante); }

void TfrmDevTroca::FormCreate() {
  fEOF = TArquivoComprovante(Arquivo()).ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat);
  fSeqProd = 1;
  // Last: a logo that cannot be read ends the creation here.
  AplicarCabecalho(TConfiguracaoCabecalho::Ler(Configuracao()), FAmbiente, {rlbEmpresa.Banda}, {rlbLogo});
}

}  // namespace orvo::receipts
