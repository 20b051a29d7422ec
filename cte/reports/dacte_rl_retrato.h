// cte/reports/dacte_rl_retrato.h — the A4 portrait DACTE (and DACTE OS): the receipt stub in its
// standard, bar and air forms with the dividing line, placed above the document or at the foot
// of page 1; the header with the issuer, the identification of the CT-e, the access key and its
// barcode, the protocol or contingency data and the QR code; the parties, values, cargo,
// documents of origin (continued over further pages), observations, modal data and footer
// bands, each printed on the pages and for the kinds of CT-e it belongs to.
#pragma once
#include <string>

#include "cte/dacte_cte_class.h"
#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl.h"
#include "platform/report/report.h"
#include "reports/common/formulario_rl.h"

namespace orvo::cte {

class TfrmDACTeRLRetrato : public TfrmDACTeRL {
 public:
  // The stub's place decides where the stub and the dividing line stand: page header bands
  // above the document (prCabecalho), page footer bands at the foot of page 1 (prRodape), or
  // as designed, the line above the stub (prEsquerda).
  explicit TfrmDACTeRLRetrato(TPosRecibo APosCanhoto = TPosRecibo::prCabecalho);

  // ---- Bands, from the top of the page ---------------------------------------------------------
  report::Band* rlb_DivisaoRecibo = nullptr;
  report::Band* rlb_01_ReciboBarra = nullptr;
  report::Band* rlb_01_Recibo = nullptr;
  report::Band* rlb_01_Recibo_Aereo = nullptr;
  report::Band* rlb_02_Cabecalho = nullptr;
  report::Band* rlb_03_DadosDACTe = nullptr;
  report::Band* rlb_03_DadosDACTe_OS = nullptr;
  report::Band* rlb_04_DadosNotaFiscal = nullptr;
  report::Band* rlb_05_Complemento = nullptr;
  report::Band* rlb_06_ProdutosPerigosos = nullptr;
  report::Band* rlb_CTeOS_PrestacaoServico = nullptr;
  report::Band* rlb_06_ValorPrestacao = nullptr;
  report::Band* rlb_07_HeaderItens = nullptr;
  report::Band* rlb_Cte_Anulado_Substituido = nullptr;
  report::Band* rlb_Fluxo_Carga = nullptr;
  report::Band* rlb_09_Obs = nullptr;
  report::Band* rlb_06_VeiculosNovos = nullptr;
  report::Band* rlb_Dados_Seguradora = nullptr;
  report::Band* rlb_10_ModRodFracionado = nullptr;
  report::Band* rlb_11_ModRodLot104 = nullptr;
  report::Band* rlb_12_ModAereo = nullptr;
  report::Band* rlb_13_ModAquaviario = nullptr;
  report::Band* rlb_14_ModFerroviario = nullptr;
  report::Band* rlb_15_ModDutoviario = nullptr;
  report::Band* rlb_16_DadosExcEmitente = nullptr;
  report::Band* rlb_17_Sistema = nullptr;

  // The control of that name on one of the bands (nullptr when there is none), and the text of
  // a label or memo.
  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // Rows of documents listed on continuation pages, and whether the documents and values bands
  // have printed, for the run of one report.
  int Linhas = 0;
  bool rlb_07_HeaderItensPrinted = false;
  bool rlb_06_ValorPrestacaoPrinted = false;

  // ---- Handlers ----------------------------------------------------------------------------------
  // Once before page 1: the documents of origin, the bands that apply to this CT-e, the title,
  // the QR code and the stub.
  void RLCTeBeforePrint();
  void rlb_01_ReciboBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_02_CabecalhoBeforePrint(report::Band& Sender, bool& PrintIt);
  // Fills the parties, and the values and cargo bands, whether or not the parties band prints.
  void rlb_03_DadosDACTeBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_03_DadosDACTe_OSBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_04_DadosNotaFiscalBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_05_ComplementoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_06_ProdutosPerigososBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_CTeOS_PrestacaoServicoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_06_ValorPrestacaoBeforePrint(report::Band& Sender, bool& PrintIt);
  // Lists the document rows this page takes: 10 on page 1, up to 59 on a continuation page.
  void rlb_07_HeaderItensBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_Cte_Anulado_SubstituidoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_Fluxo_CargaBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_09_ObsBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_06_VeiculosNovosBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_Dados_SeguradoraBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_10_ModRodFracionadoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_11_ModRodLot104BeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_12_ModAereoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_13_ModAquaviarioBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_16_DadosExcEmitenteBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_17_SistemaBeforePrint(report::Band& Sender, bool& PrintIt);
  // Whether document rows remain to be listed on a continuation page.
  bool RestamDocumentos() const { return rlb_07_HeaderItens->Visible && FLinhaAtual < cdsDocumentos.size(); }

 protected:
  void Escalar(double fator) override { FBandas.Escalar(fator); }

 private:
  void CriarBandas(TPosRecibo APosCanhoto);
  void CriarCanhoto();
  void CriarCanhotoBarra();
  void CriarCanhotoAereo();
  void CriarCabecalho();
  void CriarDemaisBandas();
  void CriarPartes();
  // A party's block: its caption, and the values named "rll" + prefix + field.
  void CriarBlocoParte(report::Band& b, const std::string& prefixo, const std::string& titulo, double esquerda,
                       double topo, double largura, bool pais, bool umaLinha);
  void CriarCarga();
  void CriarValores();
  void CriarDocumentos();
  void CriarModais();
  void CriarOutrasBandas();
  // A party's values; the taker's address on one line.
  void PreencherParte(const std::string& prefixo, const std::string& xNome, const TEndereco& ender,
                      const std::string& CNPJCPF, const std::string& IE, const std::string& fone, bool umaLinha);
  void PreencherCarga();
  void PreencherValores();
  // The receipt stub's band for the chosen layout, laid out.
  void PosicionarCanhoto();
  void AplicarChaves();
  void LayoutCanhotoBarra();
  // The rows of the documents of origin.
  void PreencherDocumentos();
  // Authorisation, denial or cancellation protocol, or the contingency data.
  void PreencherProtocolo();
  void PreencherEmitente();
  void PreencherTomadorEPagamento();
  report::Label& L(const std::string& nome) const { return FBandas.L(nome); }
  report::Memo& M(const std::string& nome) const { return FBandas.M(nome); }
  report::Shape& S(const std::string& nome) const;

  reports::BandasDoFormulario FBandas;
  // The dataset's current row while the documents band walks it.
  size_t FLinhaAtual = 0;
  // Whether the parties band prints for this CT-e (its handler runs either way).
  bool FPartesLigadas = true;
  // The record (page of documents) being laid out.
  int FRegistro = 0;
};

}  // namespace orvo::cte
