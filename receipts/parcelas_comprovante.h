// receipts/parcelas_comprovante.h — the instalment lists of the sale receipts, from the
// sections "Fatura001", "Fatura002", ... of "COMPROVANTE.INI" (the list ends at the first
// `Parcela` that reads "FIM", the raw value compared):
//   - a grid of 24 rows under its column captions, filled from the top with the instalments
//     that are listed: never a credit note (form "HAVER"), an "A PRAZO" one only when the
//     settings list them; both compared exactly, letter case included. Instalments listed past
//     the 24th row are counted and not printed;
//   - the same grid filled with every instalment, row n with instalment n;
//   - one line with the distinct payment forms.
// Every list is rebuilt from the file each time its band prints.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

inline constexpr int kLinhasParcelas = 24;

// The columns a grid may have, in this order across the band.
enum class TColunaParcela { Parcela, Vencimento, Valor, Forma };

// Section `DANFE` of "Vestrel_DFe.ini".
struct TConfiguracaoParcelas {
  bool ListarForma = true;  // the payment-form column printed
  bool ListarPrazo = true;  // instalments paid "A PRAZO" listed in the filtered grids

  // From the form's settings; a missing file or key gives the defaults.
  static TConfiguracaoParcelas Ler(const TConfiguracaoComprovante& configuracao);
};

struct TGradeParcelas {
  report::Band* Banda = nullptr;
  // By column (TColunaParcela); nullptr where the grid has no such column.
  std::array<report::Label*, 4> Titulos{};
  std::array<std::array<report::Label*, 4>, kLinhasParcelas> Linhas{};
  double TamanhoFonte = 8;  // the rows' font size before a long value lowered it
};

// A summary band as tall as what it shows: a row of column captions across `largura` and 24
// rows under it, every row label hidden until the row is filled.
TGradeParcelas CriarGradeParcelas(report::Report& relatorio, std::string nome, double largura,
                                  const std::vector<TColunaParcela>& colunas, double tamanho_fonte);

// Whether the filtered grids list an instalment of that payment form (already trimmed).
bool ParcelaListada(std::string_view forma, bool listar_prazo);

// Hides every row, shows the "Forma" caption by ListarForma, then fills the rows: with
// `filtrar`, the listed instalments from row 1 down; without, instalment n in row n. Values
// are printed trimmed and unchanged (`Valor` "0,00" when absent); the form only when
// ListarForma is on and the grid has that column.
void PreencherGradeParcelas(TGradeParcelas& grade, const TArquivoComprovante& comprovante,
                            const TConfiguracaoParcelas& configuracao, bool filtrar);

// The payment forms of the instalments, each appended after a "," unless the text so far
// already contains it (letter case counts). An empty form is never contained, so it appends a
// lone "," once the text has anything.
std::string FormasDasParcelas(const TArquivoComprovante& comprovante);

}  // namespace orvo::receipts
