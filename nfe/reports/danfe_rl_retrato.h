// nfe/reports/danfe_rl_retrato.h — the portrait DANFE on A4 pages: the receipt stub, the header with
// the issuer, the DANFE title, number, series and pages, the access key with its barcode, the
// status of the document and the protocol, the recipient and the pickup and delivery places,
// the page rules of the pages after the first and the watermark; the item lines with their
// columns and shading; the invoice, duplicates, payments, tax totals, transport and ISSQN boxes;
// the additional information, cut to its footer box and continued after the items.
#pragma once
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/report/report.h"
#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::nfe {
struct TVolCollectionItem;
struct TProd;
}

namespace orvo::reports {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  // The stub's place decides the order of the bands: above the header (prCabecalho,
  // prEsquerda) or under the additional information at the foot of the page (prRodape).
  explicit TfrlDANFeRLRetrato(dfe::TPosRecibo APosCanhoto = dfe::TPosRecibo::prCabecalho);

  void Escalar(double fator) override;

  // ---- Bands ---------------------------------------------------------------------------------
  report::Band* rlbReciboHeader = nullptr;
  report::Band* rlbReciboHeaderBarra = nullptr;
  report::Band* rlbDivisaoRecibo = nullptr;
  report::Band* rlbEmitente = nullptr;
  report::Band* rlbDestinatario = nullptr;
  report::Band* rlbRetirada = nullptr;
  report::Band* rlbEntrega = nullptr;
  report::Band* rlbFaturaReal = nullptr;
  report::Band* rlbFatura = nullptr;
  report::Band* rlbPagamentoReal = nullptr;
  report::Band* rlbImposto = nullptr;
  report::Band* rlbTransp = nullptr;
  report::Band* rlbCanceladaDenegada = nullptr;
  report::Band* rlbAvisoContingencia = nullptr;
  report::Band* rlbCabecalhoItens = nullptr;
  report::SubDetail* subItens = nullptr;
  report::Band* rlbItens = nullptr;
  report::Band* RLBandInfAd = nullptr;
  report::Band* rlbContinuacaoInformacoesComplementares = nullptr;
  report::Band* rlbISSQN = nullptr;
  report::Band* rlbDadosAdicionais = nullptr;
  report::Image* rliMarcaDagua1 = nullptr;

  // The control of that name on one of the form's bands (nullptr when there is none).
  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  // The caption of a label or the lines of a memo of that name; empty when there is none.
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  int FNumItem = 0;
  std::string FRecebemoDe;

  // ---- Steps of the preparation ----------------------------------------------------------------
  virtual void PrepararRelatorio();
  virtual void AjustarFontes();
  virtual void AjustarAlturaLinhas();
  virtual void PreencherIdentificacao();
  virtual void PreencherEmitente();
  void PreencherDestinatario();
  void PreencherEntrega();
  void PreencherRetirada();
  void PosicionarCanhoto();
  // The item columns: the code and description widths and captions, then the discount column.
  virtual void AjustarColunasItens();
  // Shows or hides the discount column and shares its room out; the computed width and the
  // running left edge are handed back.
  virtual void AjustarColunaDesconto(int& ALarguraCampo, int& AEsquerda);
  virtual void AjustarCabecalhoItens();
  virtual void CarregarDadosAdicionais();
  virtual void PreencherImpostos();
  virtual void PreencherISSQN();
  virtual void PreencherTransporte();
  virtual void PreencherFatura();
  virtual void PreencherDuplicatas();
  virtual void PreencherPagamentos();
  virtual void DividirDadosAdicionais();

  // ---- Handlers ----------------------------------------------------------------------------------
  // Fills the line of item FNumItem: its cells, its extra-information band and its shading.
  virtual void rlbItensBeforePrint(report::Band& Sender, bool& PrintIt);
  // Starts the continuation on page 2 unless it may follow the items on page 1.
  virtual void rlbContinuacaoInformacoesComplementaresBeforePrint(report::Band& Sender, bool& PrintIt);

 protected:
  // For a form of another layout built on this one: it makes its own bands and controls (with
  // the same names) and sets its own handlers.
  struct SemDesenho {};
  explicit TfrlDANFeRLRetrato(SemDesenho) : FBandas(RLNFe) {}

  struct Campo {
    report::Label* titulo = nullptr;
    report::Label* valor = nullptr;
    report::Shape* divisoria = nullptr;  // at the field's left edge; none for the first field
  };
  struct Caixa {
    report::Band* banda = nullptr;
    report::Label* titulo = nullptr;  // the box title above the frame; none in the header
    report::Shape* moldura = nullptr;
    std::vector<report::Shape*> linhas;  // one between each two rows
    std::vector<std::vector<Campo>> campos;
    double folgaMoldura = 1;  // the frame is rows * L + this high
  };
  // Pieces of the preparation that a layout built on this one shares: the logo (the address
  // takes the name's room without one) and the watermark picture; the stub summary, the
  // homologation mark and the print and developer lines; the fixed parts hidden on pre-printed
  // paper; the continuation's frame; the footer grown to the whole additional information, its
  // frame `folga` below the memo's bottom.
  void CarregarLogoEMarcaDagua();
  void PreencherResumoEMarcas();
  void OcultarPartesPreImpressas();
  void AjustarMolduraContinuacao();
  void ExpandirDadosAdicionais(double folga);
  // The stub sentence with the issuer's name and the issuer's registrations.
  void PreencherFraseEInscricoes();
  // The issuer's name and its address in lines; `antesDoCep` goes before the postal code.
  void PreencherEnderecoPadrao(const char* antesDoCep);
  // Unit, quantity and unit value of an item by ImprimeValor.
  void PreencherUnidadeQuantidadeValor(const nfe::TProd& prod);
  // The line as tall as its tallest cell (never below the line height).
  // `folga` under the lowest cell.
  void CrescerLinhaItem(std::initializer_list<report::Memo*> memos, double folga = 1);
  // The item's extra information grows with its text; its outer lines and bottom line follow.
  void DimensionarInfAd(report::Band& banda);

  // The discount column's places when it shows (quantity width; unit-value and total dividers,
  // lefts and widths), the tops of the lower caption in two rows and of a caption in one, and
  // the names of the header dividers the unit value, total and discount columns start at.
  struct GeometriaDesconto {
    double quantidade, divUnitario, esqUnitario, largUnitario, divTotal, esqTotal, largTotal;
    double topoDuasLinhas, topoUmaLinha;
    const char* divisoriaUnitario;
    const char* divisoriaTotal;
    const char* divisoriaDesconto;
  };
  void AjustarColunaDescontoCom(const GeometriaDesconto& g, int& ALarguraCampo, int& AEsquerda);
  // Empties the first `slots` duplicate (payment) slots and fills as many as the document has;
  // returns how many were filled.
  int PreencherSlotsDuplicatas(int slots);
  int PreencherSlotsPagamentos(int slots);
  void CriarFaixasDeStatus(double largura);
  void CriarTituloDANFe(report::Band& b, double esquerda, const char* textoFolha);
  void CriarQuadroChave(report::Band& b, double esquerda, double largura, int tagChave);
  void CriarContinuacao(double largura, double larguraMemo);

  void CriarBandas(dfe::TPosRecibo APosCanhoto);
  void CriarCanhoto();
  void CriarCanhotoBarra();
  void CriarEmitente();
  void CriarCabecalhoItens();
  void CriarLinhaItem();
  void CriarFatura();
  void CriarGradeParcelas(report::Band& banda, const char* titulo, const std::vector<DefCampo>& colunas,
                          int primeiro, int quantidade);
  void CriarISSQN();
  void CriarDadosAdicionais();
  void AjustarGradeParcelas(report::Band& banda, int quantidade);
  void LinhaDeVolume(const nfe::TVolCollectionItem& volume, const std::string& sufixo);
  virtual void AjustarAlturaItem(double altura);
  double AlturaDaCelula(const report::Memo& memo);
  double AlturaDoTexto(const std::string& texto) const;
  void CriarLocal(report::Band& banda, const char* titulo, const char* prefixo, Caixa& caixa);
  Caixa CriarCaixa(report::Band& banda, const char* titulo, double topo,
                   const std::vector<std::vector<DefCampo>>& linhas);
  static void Dispor(Caixa& caixa, double topo, double L);
  void PreencherStatus();
  void PreencherLocal(const nfe::TNFe& nota, bool entrega);
  void RegrasDaPagina(report::Band& banda, bool& imprimir);
  void PosicionarMarcaDagua(report::Band& banda, bool& imprimir);
  report::Label& L(const std::string& nome) const { return FBandas.L(nome); }
  report::Memo& M(const std::string& nome) const { return FBandas.M(nome); }

  BandasDoFormulario FBandas;  // every band of the form, the item lines among them
  Caixa FCaixaCabecalho, FCaixaDestinatario, FCaixaRetirada, FCaixaEntrega, FCaixaImposto, FCaixaTransp,
      FCaixaFatura;

  // The cells of the item line, filled for every item.
  struct CelulasItem {
    report::Label* FundoItem = nullptr;
    report::Memo* txtCodigo = nullptr;
    report::Memo* rlmDescricao = nullptr;
    report::Label* txtNCM = nullptr;
    report::Label* txtCST = nullptr;
    report::Label* txtCFOP = nullptr;
    report::Memo* txtUnidade = nullptr;
    report::Memo* txtQuantidade = nullptr;
    report::Memo* txtValorUnitario = nullptr;
    report::Label* txtValorTotal = nullptr;
    report::Label* txtValorDesconto = nullptr;
    report::Label* txtBaseICMS = nullptr;
    report::Label* txtValorICMS = nullptr;
    report::Label* txtValorIPI = nullptr;
    report::Label* txtAliqICMS = nullptr;
    report::Label* txtAliqIPI = nullptr;
    report::Memo* RLMemoInfAd = nullptr;
    std::vector<report::Shape*> linhas;        // the dividers, full line height
    std::vector<report::Shape*> linhasInfAd;   // the outer lines beside the extra information
    report::Shape* LinhaFimItens = nullptr;
    report::Shape* LinhaFimInfAd = nullptr;
    // Heights of the texts measured in the sized memos (memo name and text), while printing.
    std::unordered_map<std::string, double> alturas;
  } FItem;
  double FAlturaLinhaItem = 12;  // the line height before its cells grow
};

}  // namespace orvo::reports
