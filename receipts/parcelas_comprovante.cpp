#include "receipts/parcelas_comprovante.h"

#include "platform/report/graphics.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::receipts {
namespace {

constexpr double kAlturaLinha = 16;

// The share of the width each column takes, its caption and how its values align.
struct TDesenhoColuna {
  double peso;
  const char* titulo;
  report::Alignment alinhamento;
};
constexpr TDesenhoColuna kColunas[] = {
    {2, "Parcela", report::Alignment::Center},
    {3, "Vencimento", report::Alignment::Center},
    {3, "Valor", report::Alignment::Right},
    {4, "Forma", report::Alignment::Center},
};

std::string SecaoDaParcela(int n) { return TArquivoComprovante::NomeDaSecao("Fatura", n, TNumeracaoSecao::ZerosCompat); }

}  // namespace

TConfiguracaoParcelas TConfiguracaoParcelas::Ler(const TConfiguracaoComprovante& configuracao) {
  TConfiguracaoParcelas c;
  c.ListarForma = configuracao.Logico("DANFE", "ListarForma", true);
  c.ListarPrazo = configuracao.Logico("DANFE", "ListarPrazo", true);
  return c;
}

TGradeParcelas CriarGradeParcelas(report::Report& relatorio, std::string nome, double largura,
                                  const std::vector<TColunaParcela>& colunas, double tamanho_fonte) {
  TGradeParcelas grade;
  grade.Banda = &relatorio.AddBand(report::BandType::Summary, std::move(nome), kAlturaLinha);
  grade.Banda->AutoSize = true;
  grade.TamanhoFonte = tamanho_fonte;
  double pesos = 0;
  for (TColunaParcela c : colunas) pesos += kColunas[static_cast<int>(c)].peso;
  double esquerda = 0;
  for (TColunaParcela c : colunas) {
    const TDesenhoColuna& d = kColunas[static_cast<int>(c)];
    const double largura_coluna = largura * d.peso / pesos;
    const auto rotulo = [&](double topo, bool negrito) -> report::Label& {
      auto& l = grade.Banda->Add<report::Label>();
      l.Left = esquerda + 2;
      l.Top = topo;
      l.Width = largura_coluna - 4;
      l.Height = kAlturaLinha;
      l.Font.Size = tamanho_fonte;
      l.Font.Bold = negrito;
      l.Alignment = d.alinhamento;
      return l;
    };
    const size_t i = static_cast<size_t>(c);
    grade.Titulos[i] = &rotulo(0, true);
    grade.Titulos[i]->Caption = d.titulo;
    for (int r = 0; r < kLinhasParcelas; ++r) {
      report::Label& celula = rotulo(kAlturaLinha * (r + 1), false);
      celula.Visible = false;
      grade.Linhas[static_cast<size_t>(r)][i] = &celula;
    }
    esquerda += largura_coluna;
  }
  return grade;
}

bool ParcelaListada(std::string_view forma, bool listar_prazo) {
  if (forma == "HAVER") return false;
  if (forma == "A PRAZO") return listar_prazo;
  return true;
}

void PreencherGradeParcelas(TGradeParcelas& grade, const TArquivoComprovante& comprovante,
                            const TConfiguracaoParcelas& configuracao, bool filtrar) {
  for (auto& linha : grade.Linhas)
    for (report::Label* celula : linha)
      if (celula != nullptr) celula->Visible = false;
  constexpr size_t kForma = static_cast<size_t>(TColunaParcela::Forma);
  if (grade.Titulos[kForma] != nullptr) grade.Titulos[kForma]->Visible = configuracao.ListarForma;

  int linha = 1;
  for (int n = 1; n <= kUltimaSecaoNumerada; ++n) {
    const std::string secao = SecaoDaParcela(n);
    if (comprovante.LerBruto(secao, "Parcela", "FIM") == "FIM") break;
    const std::string forma = comprovante.LerTexto(secao, "Forma");
    if (filtrar && !ParcelaListada(forma, configuracao.ListarPrazo)) continue;
    if (linha <= kLinhasParcelas) {
      const std::string valores[] = {comprovante.LerTexto(secao, "Parcela"), comprovante.LerTexto(secao, "Vencimento"),
                                     comprovante.LerTexto(secao, "Valor", "0,00"), forma};
      auto& celulas = grade.Linhas[static_cast<size_t>(linha - 1)];
      for (size_t c = 0; c < celulas.size(); ++c) {
        if (celulas[c] == nullptr || (c == kForma && !configuracao.ListarForma)) continue;
        celulas[c]->Caption = valores[c];
        celulas[c]->Visible = true;
        // A value wider than its column ("CARTAO CREDITO" under "Forma") has its font lowered
        // until it fits, clear of the next column.
        celulas[c]->Font.Size = grade.TamanhoFonte;
        report::ShrinkFontToFit(celulas[c]->Font, celulas[c]->Caption, celulas[c]->Width - 2, 5);
      }
    }
    ++linha;  // listed instalments past the last row are counted, not printed
  }
}

std::string FormasDasParcelas(const TArquivoComprovante& comprovante) {
  std::string formas;
  for (int n = 1; n <= kUltimaSecaoNumerada; ++n) {
    const std::string secao = SecaoDaParcela(n);
    if (comprovante.LerBruto(secao, "Parcela", "FIM") == "FIM") break;
    const std::string forma = comprovante.LerTexto(secao, "Forma");
    if (rtl::Utf8Pos(forma, formas) > 0) continue;
    if (!formas.empty()) formas += ',';
    formas += forma;
  }
  return formas;
}

}  // namespace orvo::receipts
