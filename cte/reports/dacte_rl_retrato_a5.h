// cte/reports/dacte_rl_retrato_a5.h — the compact DACTE on a sheet of A5 laid 210 mm wide and
// 148 mm high: the receipt stub (the air one for an air CT-e), the header with the access key's
// barcode and its own page label, the parties, cargo, values and observations on page 1, the
// documents of origin two to a row, paged four rows at a time, the air or waterway data under
// them, and the stub at the foot when the printer places it there.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "cte/reports/dacte_rl.h"
#include "platform/report/report.h"
#include "reports/common/formulario_rl.h"

namespace orvo::cte {

struct TEndereco;

class TfrmDACTeRLRetratoA5 : public TfrmDACTeRL {
 public:
  TfrmDACTeRLRetratoA5();

  // ---- Bands, in printing order ------------------------------------------------------------------
  report::Band* rlb_01_Recibo = nullptr;
  report::Band* rlb_01_Recibo_Aereo = nullptr;
  report::Band* rlb_02_Cabecalho = nullptr;
  report::Band* rlb_03_DadosDACTe = nullptr;
  report::Band* rlb_03_DadosRedespachoExpedidor = nullptr;
  report::Band* rlb_04_DadosNotaFiscal = nullptr;
  report::Band* rlb_05_Complemento = nullptr;
  report::Band* rlb_06_ValorPrestacao = nullptr;
  report::Band* rlb_09_Obs = nullptr;
  report::Band* rlb_07_HeaderItens = nullptr;
  report::Band* rlb_08_Itens = nullptr;
  report::Band* rlb_11_ModRodLot104 = nullptr;
  report::Band* rlb_12_ModAereo = nullptr;
  report::Band* rlb_13_ModAquaviario = nullptr;
  report::Band* rlb_14_ModFerroviario = nullptr;
  report::Band* rlb_15_ModDutoviario = nullptr;
  report::Band* rlb_18_Recibo = nullptr;
  report::Band* rlb_17_Sistema = nullptr;

  // The control of that name on one of the bands (nullptr when there is none), and the text of
  // a label or memo.
  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // Document rows printed on the current page.
  int Linhas = 0;

  // ---- Handlers ----------------------------------------------------------------------------------
  // Once before page 1: the documents of origin, the modal band's height, the bands this kind of
  // CT-e and the stub's place switch on, and the title.
  void RLCTeBeforePrint();
  void rlb_01_ReciboBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_01_Recibo_AereoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_02_CabecalhoBeforePrint(report::Band& Sender, bool& PrintIt);
  // The route, sender and recipient; fills the dispatcher and receiver band and the cargo band.
  void rlb_03_DadosDACTeBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_03_DadosRedespachoExpedidorBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_04_DadosNotaFiscalBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_06_ValorPrestacaoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_09_ObsBeforePrint(report::Band& Sender, bool& PrintIt);
  // One row of documents; each side's CNPJ/CPF column is wide enough for a key when the side
  // has no document text.
  void rlb_08_ItensBeforePrint(report::Band& Sender, bool& PrintIt);
  // After the fourth row of a page, with rows left, the next row starts a new page.
  void rlb_08_ItensAfterPrint(report::Band& Sender);
  void rlb_12_ModAereoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_13_ModAquaviarioBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_18_ReciboBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb_17_SistemaBeforePrint(report::Band& Sender, bool& PrintIt);

  // The documents of origin into cdsDocumentos, two to a row: notes, NF-e, other documents, then
  // each issuer's earlier paper documents followed by its earlier electronic CT-e.
  void CarregarDocumentosOriginarios();

  // The protocol box of the header: its caption (as designed "N° PROTOCOLO") and its value.
  struct TProtocolo {
    std::string Descricao = "N° PROTOCOLO";
    std::string Protocolo;
  };
  // By the emission form: the authorisation, cancellation or denial protocol with its receipt
  // time; for a contingency CT-e without one of those the contingency data key, as text only; for
  // DPEC the registration caption with no value.
  TProtocolo DadosDoProtocolo() const;

  // The observations: xObs, then one line per ObsCont item ("xCampo: xTexto"), then the
  // contingency or DPEC sentence; "&lt;BR&gt;" and the printer's line-break character break lines.
  std::string TextoObservacoes() const;
  // What is reserved to the tax authority: one line per ObsFisco item, broken the same way.
  std::string TextoObservacoesFisco() const;
  // The large message over the observations; empty when none prints (an authorised CT-e in
  // production).
  std::string MensagemAviso() const;

  // The five quantity columns of the cargo: "PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO
  // AFERIDO (Kg)", "CUBAGEM (M3)" and "QTDE. VOLUMES (Unid)", one line per infQ item (tonnes as
  // kilograms; a count, litres or MMBTU on two lines, the measure and then the value with its unit).
  std::array<std::string, 5> QuantidadesDaCarga() const;

  // The tax row: "SITUAÇÃO TRIBUTÁRIA", "BASE DE CÁLCULO", "ALÍQ. ICMS", "VALOR ICMS",
  // "% RED.BC.CALC." and "ICMS ST".
  struct TImposto {
    std::string Situacao, BaseCalculo, Aliquota, Valor, ReducaoBC, ICMSST;
  };
  TImposto DadosDoImposto() const;

  // The service value: the first twelve components, component i in column (i mod 3), names and
  // values one a line; "VALOR TOTAL DO SERVIÇO" and "VALOR A RECEBER".
  struct TValores {
    std::array<std::string, 3> Nomes, Valores;
    std::string Total, Receber;
  };
  TValores ValoresDaPrestacao() const;
  // "VALOR TOTAL DA MERCADORIA": the cargo's value, infCarga.vCarga.
  std::string ValorDaMercadoria() const;
  // The report's title: "CT-e: " and the masked number.
  std::string TituloDoRelatorio() const;
  // The page label "FOLHA": page and page count, two digits each.
  static std::string TextoDaFolha(int pagina, int paginas);
  // The issuer's data under its name, then the printer's Site when given.
  std::string DadosDoEmitente() const;

 protected:
  void Escalar(double fator) override;
  // The form laid out once at its final margins: its page count for the page label.
  void ContarPaginas() override;

 private:
  void CriarCanhoto(report::Band& b, const std::string& sufixo);
  void CriarCanhotoAereo();
  void CriarCabecalho();
  void CriarPartes();
  // A party's block: its caption, and the values named "rll" + prefix + field.
  void CriarBlocoParte(report::Band& b, const std::string& prefixo, const std::string& titulo, double esquerda,
                       double topo);
  void CriarCarga();
  void CriarValores();
  void CriarObservacoes();
  void CriarDocumentos();
  void CriarModais();
  void CriarRodape();
  void PreencherCanhoto(const std::string& sufixo, const std::string& numero);
  void PreencherEmitente();
  void PreencherParte(const std::string& prefixo, const std::string& xNome, const TEndereco& ender,
                      const std::string& CNPJCPF, const std::string& IE, const std::string& fone);
  // The band's design height at the form's scale.
  double Altura(double altura) const { return altura * FEscala; }
  report::Label& L(const std::string& nome) const { return FBandas.L(nome); }
  report::Memo& M(const std::string& nome) const { return FBandas.M(nome); }

  reports::BandasDoFormulario FBandas;
  double FEscala = 1;
  // The tax row's controls with their design tops, and the dividers of the quantities above it.
  std::vector<std::pair<report::Element*, double>> FLinhaDoImposto;
  std::vector<report::Shape*> FDivisoriasDaCarga;
  // The documents' row being printed, and the page of the last row printed.
  size_t FLinhaAtual = 0;
  int FPaginaDaLinha = 0;
};

}  // namespace orvo::cte
