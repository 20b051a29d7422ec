// receipts/condicional.h — the conditional sale receipt ("CPE.condicional"): goods handed to a
// customer on approval, printed on the 40-column roll from "COMPROVANTE.INI" with the store,
// the customer, the return deadline, the goods with their quantities and prices, the totals,
// an observation and the statement of responsibility the customer signs.
//
// Its layout is the skeleton of the receipts that follow a conditional sale: the settlement
// and return receipts (acerto_condicional.h) and the stock transfer (transferencia.h) are the
// same form with the differences their TLayoutCondicional names. The header follows the
// settings `LogoCpe`, `bEmpCpe` and `bLogoCpeCond`; an empty `LogoCpe` keeps the built-in
// picture, a `LogoCpe` that matches no file leaves the logo empty.
//
// Every band reads the file again when it prints. An item the file no longer has when its band
// prints (the file changed after the items were counted) ends the list there.
#pragma once
#include <string>
#include <vector>

#include "platform/report/elements.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

// The statement of responsibility of the conditional sale and the stock transfer.
inline constexpr const char* kTermoResponsabilidade =
    "         Fico ciente da total responsabilidade pela(s) mercadoria(s) relacionada(s) acima, me "
    "responsabilizando civil e criminalmente pela mesma.";
// The built-in logo picture of these receipts (a resource name).
inline constexpr const char* kLogoCondicional = "comprovantes/logo_condicional.png";

// A line of the totals frame: the caption and the key of section `compra` shown unchanged, or,
// without a key, the sum of the item quantities.
struct TTotalCondicional {
  const char* rotulo;
  const char* chave;  // nullptr: the quantity sum
  const char* padrao;
};

// How a receipt of the skeleton differs from the conditional sale receipt.
struct TLayoutCondicional {
  enum class TLogo { TamanhoDaFigura, Esticada219x146 };

  const char* titulo = "CONDICIONAL";
  // The last line of the document block, bold, with `compra`/`Prazo`; nullptr: the short block
  // of the transfer (control number from `Numero`, date and receiver only).
  const char* rotulo_prazo = "PRAZO DEVOLUÇÃO";
  const char* titulo_itens = "PRODUTOS DO CONDICIONAL";
  TLogo logo = TLogo::TamanhoDaFigura;
  bool sequencia = true;          // the item number ("Sq.") before the code
  bool cabecalho_grupos = false;  // a heading above the first returned item and the first to invoice
  bool duas_bandas = false;       // code and description in one band, quantities in a second
  std::vector<TTotalCondicional> totais = {{"Total Produtos", "Total", "0,00"}, {"Quantidade Peças", nullptr, ""}};
  bool observacao = true;                        // the observation paragraph `compra`/`obs`
  const char* termo = kTermoResponsabilidade;    // nullptr: the frame with the signature only
  const char* assinatura = "Assinatura do Cliente";
};

// The form of the skeleton; each receipt gives its class name and layout.
class TfrmBaseCondicional : public TfrmComprovante {
 public:
  reports::TRLReport Modelo40ColA;
  report::Band* rlbLogo = nullptr;
  report::Image* imgLogo = nullptr;
  TBlocoEmpresa rlbEmpresa;
  report::Band* rlbTopo = nullptr;
  report::Band* rlbProdutos = nullptr;
  report::Band* rlbProdutos2 = nullptr;  // the quantities band of the two-band layout
  report::Band* rlbTotais = nullptr;
  report::Band* rlbObs = nullptr;  // nullptr without the observation
  report::Band* rlbTermo = nullptr;
  report::Band* rlbFinal = nullptr;
  report::Label* rllCabecalhoGrupo = nullptr;  // "PRODUTOS DEVOLVIDOS" / "PRODUTOS A FATURAR"
  report::Memo* rlmTermo = nullptr;

  double fQtdProd = 0;  // the quantities of all items, summed at creation
  int fSeqProd2 = 1;    // the next item of the quantities band
  bool fCabDev = true;  // the heading of the returned goods is still to print
  bool fCabFat = true;  // the heading of the goods to invoice is still to print

 protected:
  TfrmBaseCondicional(TAmbienteComprovante ambiente, TLayoutCondicional layout);
  void FormCreate() override;

 private:
  std::string Arquivo() const;
  // The header settings of `Geral`: the logo picture, then which of the two bands print. A
  // picture that cannot be read raises report::EInvalidGraphic before the bands are switched.
  void AplicarConfiguracao(const TConfiguracaoComprovante& configuracao);
  void MontarTopo(double largura);
  void MontarItens(double largura);
  void MontarResumo(double largura);
  void ProdutosBeforePrint(bool& PrintIt);

  TLayoutCondicional FLayout;
  struct TLinhaItem {
    report::Label* Sequencia = nullptr;
    report::Label* Codigo = nullptr;
    report::Memo* Descricao = nullptr;  // wraps a long description, pushing the values line down
    report::Memo* DescricaoParagrafo = nullptr;
    report::Label* Qtd = nullptr;
    report::Label* Vezes = nullptr;  // "x"
    report::Label* Preco = nullptr;
    report::Label* Igual = nullptr;  // "="
    report::Label* Total = nullptr;
  } FItem;
};

class TfrmCondicional : public TfrmBaseCondicional {
 public:
  explicit TfrmCondicional(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmCondicional"; }
};

// ---- Pieces the receipts of the skeleton and the service order share ----------------------

// A text of a band: Arial in the given size, placed in units of the band.
report::Label& TextoNaBanda(report::Band& banda, double x, double y, double largura, double tamanho, bool negrito,
                            report::Alignment alinhamento = report::Alignment::Left, std::string texto = {});
// A drawn frame around the given box of a band.
report::Shape& MolduraNaBanda(report::Band& banda, double x, double y, double largura, double altura);
// Sets the report up for a receipt roll of the given paper and margins (millimetres): the
// receipt is as long as its bands, never cut into pages.
void PrepararRolo(reports::TRLReport& relatorio, std::string titulo, report::PageSetup pagina);
// The items of the file and the sum of their quantities ("," or "." as decimal separator; a
// quantity that is no number counts 0).
int ContarItens(const TArquivoComprovante& ini, double* soma_quantidades = nullptr);

}  // namespace orvo::receipts
