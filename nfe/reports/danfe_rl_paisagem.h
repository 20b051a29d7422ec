// nfe/reports/danfe_rl_paisagem.h — the landscape DANFE on A4 pages turned sideways: the portrait
// form's bands, texts and rules on a wider page, with the receipt stub and the cutting line as
// side strips down the edge of the first page (their texts running up the page), box titles
// turned along the left edge of each frame, five duplicates or payments to a row, the item
// columns with the EAN and the ICMS-ST base and value, and the item discount printed as a
// percentage or the total printed net of it. Once the first page is complete the strips are
// gone and their room goes to the header and the items of the later pages.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "nfe/reports/danfe_rl_retrato.h"

namespace orvo::reports {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
 public:
  TfrlDANFeRLPaisagem();

  // The receipt stub and the cutting line, over the page beside the bands.
  report::Panel* pnlCanhoto = nullptr;
  report::Panel* pnlDivisao = nullptr;

  // The width of the item extra-information frame while the stub shows.
  int fTamanhoBandInf = 0;

  // ---- Steps of the preparation that differ from the portrait's ----------------------------------
  void PrepararRelatorio() override;
  void AjustarFontes() override;
  void AjustarAlturaLinhas() override;
  void PreencherIdentificacao() override;
  void PreencherEmitente() override;
  void AjustarColunasItens() override;
  void AjustarColunaDesconto(int& ALarguraCampo, int& AEsquerda) override;
  void AjustarCabecalhoItens() override;
  void PreencherImpostos() override;
  void PreencherTransporte() override;
  void PreencherFatura() override;
  void PreencherDuplicatas() override;
  void PreencherPagamentos() override;

  // ---- Handlers ----------------------------------------------------------------------------------
  void rlbItensBeforePrint(report::Band& Sender, bool& PrintIt) override;
  // Shades every second line: both background labels turn on when they were off.
  void rlbItensAfterPrint(report::Band& Sender);
  // The stub goes once the first page with the additional information is complete.
  void rlbDadosAdicionaisBeforePrint(report::Band& Sender, bool& PrintIt);

 protected:
  void AjustarAlturaItem(double altura) override;

 private:
  // A box: its frame with the turned title in a frame of its own at the left edge and the
  // fields to the right of it.
  struct TituloGirado {
    report::Shape* moldura = nullptr;
    std::vector<report::Label*> linhas;  // one or two turned lines
    std::vector<double> tamanhos;        // the lines' font sizes before any was lowered to fit
  };
  // Each turned title's font lowered, when its text is longer than its frame, until it fits.
  void EncaixarTitulosGirados();
  void CriarBandas();
  void CriarCanhoto();
  void CriarEmitente();
  void CriarCabecalhoItens();
  void CriarLinhaItem();
  void CriarGradeParcelas(report::Band& banda, const std::vector<DefCampo>& colunas, int primeiro, int quantidade);
  void CriarDadosAdicionais();
  Caixa CriarCaixaGirada(report::Band& banda, std::initializer_list<const char*> titulo, int tagValor,
                         const std::vector<std::vector<DefCampo>>& linhas);
  TituloGirado& Titulo(report::Band& banda);
  // The turned title takes its frame's place: 1 below the top, 3 shorter.
  void AjustarTitulo(report::Band& banda, double topo, double altura);
  void AjustarGradeParcelas(report::Band& banda, int quantidade);
  // The stub and the cutting line at the page's left or right edge, the bands beside them.
  void PosicionarPaineis();
  // The stub's room goes to the document: wider key, nature, continuation and item frames.
  void OcultarCanhoto();
  void RegrasDaPaginaPaisagem(report::Band& banda, bool& imprimir);

  std::vector<std::pair<report::Band*, TituloGirado>> FTitulos;
  Caixa FCaixaISSQN;
  report::Label* txtEAN = nullptr;
  report::Label* txtBaseICMSST = nullptr;
  report::Label* txtValorICMSST = nullptr;
  report::Label* FundoItem1 = nullptr;
  report::Panel* pnlCabecalho = nullptr;
  report::Panel* pnlCabecalho1 = nullptr;
  report::Panel* pnlItens = nullptr;
  report::Panel* pnlItens1 = nullptr;
  bool FCanhotoSai = false;  // the stub goes from the next page on
};

}  // namespace orvo::reports
