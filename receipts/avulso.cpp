#include "receipts/avulso.h"

#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/cabecalho_comprovante.h"

namespace orvo::receipts {
namespace {

constexpr const char* kFim = "FIM";

std::string SecaoDaLinha(int n) { return TArquivoComprovante::NomeDaSecao("Linha", n, TNumeracaoSecao::CasasFixas); }

// The text without any two-character mark "*<letter>" of that letter, in either case.
std::string SemMarca(const std::string& texto, char letra) {
  std::string saida;
  saida.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '*' && i + 1 < texto.size() && (texto[i + 1] | 0x20) == (letra | 0x20)) {
      ++i;
      continue;
    }
    saida += texto[i];
  }
  return saida;
}

report::Font Fonte(const char* nome, double tamanho, bool negrito) {
  report::Font f;
  f.Name = nome;
  f.Size = tamanho;
  f.Bold = negrito;
  return f;
}

}  // namespace

TfrmAvulsos::TfrmAvulsos(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  Modelo40ColA.Relatorio.Name = "Modelo40ColA";
  Modelo20ColA.Relatorio.Name = "Modelo20ColA";
  Montar(Modelo40ColA, false);
  Montar(Modelo20ColA, true);
  RegistrarModelo(Modelo40ColA.Relatorio);
  RegistrarModelo(Modelo20ColA.Relatorio);
}

void TfrmAvulsos::Montar(TModelo& m, bool vinte_colunas) {
  reports::TRLReport& r = m.Relatorio;
  r.Title = "Comprovante";
  r.PageSetup.PaperSize = report::PaperSize::Custom;
  r.PageSetup.PaperWidth = 80;
  r.PageSetup.PaperHeight = 5000;
  // A roll: the receipt is as long as its lines, never cut into pages.
  r.PageSetup.UnlimitedHeight = true;
  r.PageSetup.LeftMargin = 1;
  r.PageSetup.TopMargin = 5;
  r.PageSetup.BottomMargin = 5;
  r.PageSetup.RightMargin = vinte_colunas ? 3 : 7;

  m.Logo = &r.AddBand(report::BandType::Header, "rlbLogo", 38);

  TEstiloBlocoEmpresa estilo;
  const double tamanho = vinte_colunas ? 7 : 9;
  estilo.Linhas = 4;
  estilo.Altura = vinte_colunas ? 52 : 68;
  estilo.Fontes = {Fonte("Arial", tamanho, true), Fonte("Arial", tamanho, false), Fonte("Arial", tamanho, false),
                   Fonte("Arial", tamanho, true), Fonte("Arial", tamanho, false)};
  m.Empresa = CriarBlocoEmpresa(r, "rlbEmpresa", FAmbiente.Arquivo(kArquivoAvulso), estilo).Banda;

  // The heading rule. The heading (`cabecalho`) has no room in it and never shows.
  m.Cabecalho = &r.AddBand(report::BandType::Header, "rlbCabecalho", 3);
  auto& regua = m.Cabecalho->Add<report::Shape>();
  regua.Width = r.PrintableWidth();
  regua.Height = 3;
  regua.Color = report::clBlack;
  regua.PenStyle = report::PenStyle::Clear;

  const double altura = vinte_colunas ? 8 : 12;
  m.Linha = &r.AddBand(report::BandType::Detail, "rlbLinha", altura);
  m.Linha->AutoExpand = true;
  m.Texto = &m.Linha->Add<report::Label>("rllLinha");
  m.Texto->Width = report::MmToUnits(vinte_colunas ? 51 : 71);
  m.Texto->Height = altura;
  m.Texto->Font = Fonte("Courier", vinte_colunas ? 4 : 7, true);
  m.Separador = &m.Linha->Add<report::Shape>("rlsSeparador");
  m.Separador->Top = (altura - 3) / 2;
  m.Separador->Width = m.Texto->Width;
  m.Separador->Height = 3;
  m.Separador->Color = report::clBlack;
  m.Separador->PenStyle = report::PenStyle::Clear;
  m.Separador->Visible = false;

  LigarLacoDeRegistros(r);
  m.Linha->BeforePrint = [this, &m](report::Band&, bool& PrintIt) { LinhaBeforePrint(m, PrintIt); };
}

void TfrmAvulsos::FormCreate() {
  const TArquivoComprovante ini(FAmbiente.Arquivo(kArquivoAvulso));
  int n = 0;
  while (n < kUltimaSecaoNumerada && ini.LerBruto(SecaoDaLinha(n + 1), "Linha", kFim) != kFim) ++n;
  fEOF = n;
  fSeqProd = 1;
  const TConfiguracaoCabecalho configuracao = TConfiguracaoCabecalho::Ler(Configuracao());
  Modelo40ColA.Empresa->Visible = configuracao.bEmpCpe;
  Modelo40ColA.Logo->Visible = configuracao.bLogoCpe;
}

void TfrmAvulsos::LinhaBeforePrint(TModelo& m, bool& PrintIt) {
  const TArquivoComprovante ini(FAmbiente.Arquivo(kArquivoAvulso));
  const std::string linha = ini.LerBruto(SecaoDaLinha(fSeqProd), "Linha", kFim);
  if (linha == kFim) {
    // The file lost lines after it was counted: the list ends here instead of printing the
    // same line for ever.
    PrintIt = false;
    fEOF = fSeqProd - 1;
    return;
  }
  report::Label& texto = *m.Texto;
  texto.Caption = linha;
  if (linha.starts_with("----") || linha.starts_with("====")) {
    texto.Visible = false;
    // The receipt's first line prints an empty band.
    m.Separador->Visible = fSeqProd > 1;
  } else {
    if (linha.starts_with("| ")) {
      texto.Caption = "# EXTRATO #";
      texto.Alignment = report::Alignment::Center;
    } else if (linha.starts_with("*C")) {
      texto.Caption = rtl::Trim(SemMarca(linha, 'C'));
      texto.Alignment = report::Alignment::Center;
      texto.Font.Name = "Courier New";
    } else if (linha.starts_with("*B")) {
      texto.Caption = rtl::Trim(SemMarca(linha, 'B'));
      texto.Alignment = report::Alignment::Left;
      texto.Font.Bold = true;
    } else {
      texto.Alignment = report::Alignment::Left;
    }
    texto.Visible = true;
    m.Separador->Visible = false;
  }
  ++fSeqProd;
}

}  // namespace orvo::receipts
