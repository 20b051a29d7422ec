// reports/danfe_rl_retrato.h — the portrait DANFE on A4 pages: the receipt stub, the header with
// the issuer, the DANFE title, number, series and pages, the access key with its barcode, the
// status of the document and the protocol, the recipient and the pickup and delivery places,
// the page rules of the pages after the first and the watermark. The item cells and the
// totals, transport and additional-information texts are laid into the bands kept for them.
#pragma once
#include <string>
#include <vector>

#include "platform/report/report.h"
#include "reports/danfe_rl.h"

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
  report::Element* Controle(const std::string& nome) const;
  // The caption of a label or the lines of a memo of that name; empty when there is none.
  std::string Texto(const std::string& nome) const;

  int FNumItem = 0;
  std::string FRecebemoDe;

  // ---- Steps of the preparation ----------------------------------------------------------------
  void PrepararRelatorio();
  void AjustarFontes();
  void AjustarAlturaLinhas();
  void PreencherIdentificacao();
  void PreencherEmitente();
  void PreencherDestinatario();
  void PreencherEntrega();
  void PreencherRetirada();
  void PosicionarCanhoto();

 private:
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
  struct DefCampo {
    const char* titulo;
    const char* nomeValor;
    double esquerda;
    double largura;
    report::Alignment alinhamento = report::Alignment::Left;
  };

  void CriarBandas(dfe::TPosRecibo APosCanhoto);
  void CriarCanhoto();
  void CriarCanhotoBarra();
  void CriarEmitente();
  void CriarLocal(report::Band& banda, const char* titulo, const char* prefixo, Caixa& caixa);
  Caixa CriarCaixa(report::Band& banda, const char* titulo, double topo,
                   const std::vector<std::vector<DefCampo>>& linhas);
  static void Dispor(Caixa& caixa, double topo, double L);
  void PreencherStatus();
  void PreencherLocal(const nfe::TNFe& nota, bool entrega);
  void RegrasDaPagina(report::Band& banda, bool& imprimir);
  void PosicionarMarcaDagua(report::Band& banda, bool& imprimir);
  report::Label& L(const std::string& nome) const;
  report::Memo& M(const std::string& nome) const;

  std::vector<report::Band*> FBandas;  // every band but the item lines
  Caixa FCaixaCabecalho, FCaixaDestinatario, FCaixaRetirada, FCaixaEntrega, FCaixaImposto, FCaixaTransp;
};

}  // namespace orvo::reports
