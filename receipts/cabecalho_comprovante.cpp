#include "receipts/cabecalho_comprovante.h"

#include <algorithm>
#include <filesystem>

#include "platform/report/bitmap.h"
#include "receipts/arquivo_comprovante.h"

namespace orvo::receipts {
namespace {

report::Font Arial(double tamanho, bool negrito) { return FonteArial(tamanho, negrito); }

}  // namespace

report::Font FonteArial(double tamanho, bool negrito) {
  report::Font fonte;
  fonte.Name = "Arial";
  fonte.Size = tamanho;
  fonte.Bold = negrito;
  return fonte;
}

TConfiguracaoCabecalho TConfiguracaoCabecalho::Ler(const TConfiguracaoComprovante& configuracao) {
  return LerConfiguracaoCabecalho(configuracao, "LogoCpe", "bLogoCpe");
}

TConfiguracaoCabecalho LerConfiguracaoCabecalho(const TConfiguracaoComprovante& configuracao,
                                                std::string_view chave_logo, std::string_view chave_mostrar_logo) {
  TConfiguracaoCabecalho c;
  c.bEmpCpe = configuracao.Logico("Geral", "bEmpCpe", true);
  c.LogoCpe = configuracao.Texto("Geral", chave_logo);
  c.bLogoCpe = configuracao.Logico("Geral", chave_mostrar_logo, false);
  return c;
}

TEstiloBlocoEmpresa EstiloEmpresaPadrao() {
  TEstiloBlocoEmpresa e;
  e.Fontes = {Arial(9, true), Arial(9, false), Arial(9, false), Arial(9, true), Arial(9, true)};
  return e;
}

TEstiloBlocoEmpresa EstiloEmpresa20Col() {
  TEstiloBlocoEmpresa e;
  e.Fontes = {Arial(9.75, true), Arial(8.25, true), Arial(8.25, true), Arial(8.25, true), Arial(8.25, true)};
  return e;
}

TBlocoEmpresa CriarBlocoEmpresa(report::Report& relatorio, std::string nome, const std::string& arquivo,
                                const TEstiloBlocoEmpresa& estilo) {
  TBlocoEmpresa bloco;
  bloco.Banda = &relatorio.AddBand(report::BandType::Header, std::move(nome), estilo.Altura);
  const double altura_linha = estilo.Altura / estilo.Linhas;
  for (int i = 0; i < estilo.Linhas && i < 5; ++i) {
    auto& linha = bloco.Banda->Add<report::Label>();
    linha.Top = i * altura_linha;
    linha.Width = relatorio.PrintableWidth();
    linha.Height = altura_linha;
    linha.Font = estilo.Fontes[static_cast<size_t>(i)];
    linha.Alignment = report::Alignment::Center;
    bloco.Linhas[static_cast<size_t>(i)] = &linha;
  }
  // The store's lines are read when the block prints, from the file as it stands then.
  // A line longer than the roll is wide (a long store name) has its font lowered until it fits,
  // as the other forms do, down to 5 points.
  bloco.Banda->BeforePrint = [linhas = bloco.Linhas, fontes = estilo.Fontes, arquivo](report::Band&, bool&) {
    const TArquivoComprovante ini(arquivo);
    static constexpr const char* kChaves[] = {"nome", "ender", "cidade", "fone", "cnpj"};
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i] != nullptr) {
        report::Label& linha = *linhas[i];
        linha.Caption = ini.LerTexto("empresa", kChaves[i]);
        linha.Font.Size = fontes[i].Size;
        report::ShrinkFontToFit(linha.Font, linha.Caption, linha.Width - 2, 5);
      }
  };
  return bloco;
}

TBlocoLogo CriarBlocoLogo(report::Report& relatorio, std::string nome) {
  TBlocoLogo bloco;
  bloco.Banda = &relatorio.AddBand(report::BandType::Header, std::move(nome), 125);
  bloco.Banda->Visible = false;
  bloco.Imagem = &bloco.Banda->Add<report::Image>();
  bloco.Imagem->Width = 244;
  bloco.Imagem->Height = 113;
  bloco.Imagem->Left = std::max(0.0, (relatorio.PrintableWidth() - bloco.Imagem->Width) / 2);
  bloco.Imagem->Top = 6;
  bloco.Imagem->Stretch = true;
  bloco.Imagem->Color = report::clWhite;  // opaque
  return bloco;
}

void CarregarLogoDoArquivo(report::Image& imagem, const TAmbienteComprovante& ambiente, const TArquivoComprovante& ini) {
  const std::string logo = ini.LerBruto("empresa", "Logo", "");
  if (logo.empty())
    imagem.Clear();
  else
    imagem.LoadFromFile(ambiente.PastaPrograma + logo);
}

report::Band& CriarRodapeFornecedor(report::Report& relatorio, std::string nome) {
  report::Band& banda = relatorio.AddBand(report::BandType::Summary, std::move(nome), 24);
  const char* linhas[] = {kRodapeFornecedorProduto, kRodapeFornecedorContato};
  for (int i = 0; i < 2; ++i) {
    auto& linha = banda.Add<report::Label>();
    linha.Caption = linhas[i];
    linha.Top = 2 + i * 10;
    linha.Width = relatorio.PrintableWidth();
    linha.Height = 10;
    linha.Font = Arial(6, true);
    linha.Alignment = report::Alignment::Center;
  }
  return banda;
}

void AplicarCabecalho(const TConfiguracaoCabecalho& configuracao, const TAmbienteComprovante& ambiente,
                      const std::vector<report::Band*>& empresas, const std::vector<TBlocoLogo>& logos) {
  for (report::Band* banda : empresas) banda->Visible = configuracao.bEmpCpe;
  if (!configuracao.LogoCpe.empty()) {
    const std::string arquivo = ambiente.Arquivo(configuracao.LogoCpe);
    std::error_code ec;
    // A damaged or oversized picture raises EInvalidGraphic here, and the blocks stay hidden.
    if (std::filesystem::is_regular_file(arquivo, ec)) {
      const auto figura = report::Bitmap::FromFile(arquivo);  // decoded once, shown by every block
      for (const TBlocoLogo& logo : logos) logo.Imagem->Picture = figura;
    }
  }
  for (const TBlocoLogo& logo : logos) logo.Banda->Visible = configuracao.bLogoCpe;
}

}  // namespace orvo::receipts
