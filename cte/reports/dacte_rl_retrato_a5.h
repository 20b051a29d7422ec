// cte/reports/dacte_rl_retrato_a5.h — the compact DACTE on a sheet of A5 laid 210 mm wide and
// 148 mm high: the documents of origin two to a row, paged four rows at a time.
#pragma once
#include <array>
#include <string>

#include "cte/reports/dacte_rl.h"

namespace orvo::cte {

class TfrmDACTeRLRetratoA5 : public TfrmDACTeRL {
 public:
  TfrmDACTeRLRetratoA5();

  // Document rows printed on the current page.
  int Linhas = 0;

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
  void Escalar(double) override {}
};

}  // namespace orvo::cte
