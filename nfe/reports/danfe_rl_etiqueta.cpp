// nfe/reports/danfe_rl_etiqueta.cpp
#include "nfe/reports/danfe_rl_etiqueta.h"

#include <algorithm>

#include "nfe/model/nfe_classes.h"
#include "nfe/reports/danfe_rl_simplificado.h"

namespace orvo::reports {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;

namespace {

constexpr double kLargura = 370;

// A heading in white bold letters on a black strip.
Label& Faixa(Band& banda, const std::string& nome, const std::string& texto, double esquerda, double topo,
             double largura, double tamanho) {
  Label& l = Rotulo(banda, nome, texto, esquerda, topo, largura, tamanho * 4 / 3 + 4, 0, tamanho, true,
                    Alignment::Center);
  l.Color = report::clBlack;
  l.Font.Color = report::clWhite;
  return l;
}

}  // namespace

TfrlDANFeRLEtiqueta::TfrlDANFeRLEtiqueta() : FBandas(RLNFe) {
  RLNFe.Title = "DANFE Etiqueta";
  PapelSemLimiteDeAltura(RLNFe.PageSetup, 110, 160);
  CriarBandas();

  RLNFe.BeforePrint = [this](report::Report&, bool&) {
    RLNFe.Title = "NF-e: " + NumeroDoDANFeSimplificado(*fpDANFe, *fpNFe);
    TDFeReportFortes::AjustarMargem(RLNFe, *fpDANFe);
    if (fpDANFe->Etiqueta) FBandas.L("RLLabel17").Caption = "DANFE Etiqueta";
  };
  rlb02_Emitente->BeforePrint = [this](Band&, bool&) { rlb02_EmitenteBeforePrint(); };
  rlb01_Chave->BeforePrint = [this](Band&, bool& imprimir) {
    imprimir = RLNFe.PageNumber() == 1;
    PreencherChaveSimplificado(FBandas, *fpDANFe, *fpNFe);
  };
  rlb04_Destinatario->BeforePrint = [this](Band&, bool&) {
    PreencherDestinatarioSimplificado(FBandas, *fpDANFe, *fpNFe);
  };
  // The additional information as the document has it: no trimming, no line-break marks turned.
  RLBand1->BeforePrint = [this](Band&, bool&) {
    FBandas.M("rlmDadosAdicionais").Lines = "Informações Adicionais:\r\n" + fpNFe->InfAdic.infCpl;
  };
}

void TfrlDANFeRLEtiqueta::CriarBandas() {
  const Alignment C = Alignment::Center;
  rlb02_Emitente = &FBandas.Nova(BandType::Title, "rlb02_Emitente", 150);
  rlb02_Emitente->AutoExpand = true;
  rlb02_Emitente->Borders.Top = true;
  Band& e = *rlb02_Emitente;
  report::Image& logo = e.Add<report::Image>("rliLogo");
  logo.Left = 5, logo.Top = 3;
  logo.Center = true;
  logo.Stretch = true;
  Faixa(e, "RLLabel17", "DANFE Simplificada", 150, 3, 220, 12);
  Rotulo(e, "rllTipoEmissao", "EMISSÃO NORMAL", 150, 26, 220, 14, 0, 10, true, C);
  Rotulo(e, "RLLabel3", "0 - ENTRADA / 1 - SAÍDA", 180, 42, 130, 14, 0, 8);
  Rotulo(e, "rllEntradaSaida", "", 320, 42, 30, 14, 0, 10, true);
  Rotulo(e, "lblNumero", "", 150, 58, 220, 14, 0, 10, true, C);
  Rotulo(e, "rllEmissao", "", 150, 74, 220, 14, 0, 10, false, C);
  Memo& emitente = Memorando(e, "rlmEmitente", 5, 92, 140, 40, 0, 8);
  emitente.AutoSize = true;

  rlb01_Chave = &FBandas.Nova(BandType::Title, "rlb01_Chave", 110);
  rlb01_Chave->AutoExpand = true;
  Band& k = *rlb01_Chave;
  Faixa(k, "RLLabel1", "Chave de Acesso para Consulta", 0, 2, kLargura, 9);
  Rotulo(k, "rllChave", "", 0, 20, kLargura, 16, 0, 10, true, C);
  CodigoDeBarrasDaChave(k, "RLBarcode1", 0, 38, kLargura, 40);
  Rotulo(k, "rllDescricao", "Protocolo de Autorização:", 0, 80, kLargura, 12, 0, 8, true, C);
  Rotulo(k, "rllProtocolo", "", 0, 93, kLargura, 16, 0, 10, false, C);

  rlb04_Destinatario = &FBandas.Nova(BandType::Detail, "rlb04_Destinatario", 70);
  rlb04_Destinatario->AutoExpand = true;
  rlb04_Destinatario->Borders.Top = true;
  Band& d = *rlb04_Destinatario;
  Faixa(d, "RLLabel4", "Destinatário", 0, 2, kLargura, 9);
  Rotulo(d, "rllMsgTipoEmissao", "", 0, 20, kLargura, 14, 0, 9, true, C);
  Memo& destinatario = Memorando(d, "rlmDestinatario", 0, 36, kLargura, 30, 0, 8);
  destinatario.Alignment = C;
  destinatario.AutoSize = true;

  RLBand1 = &FBandas.Nova(BandType::Detail, "RLBand1", 60);
  RLBand1->AutoExpand = true;
  RLBand1->Borders.Top = true;
  Faixa(*RLBand1, "RLLabel5", "Dados Adicionais", 0, 2, kLargura, 9);
  Memo& adicionais = Memorando(*RLBand1, "rlmDadosAdicionais", 0, 20, kLargura, 24, 0, 8);
  adicionais.AutoSize = true;
  Rotulo(*RLBand1, "RLLabel6", ".", 0, 46, 10, 12, 0, 8);

  rlb05c_Lin_Itens = &FBandas.Nova(BandType::Footer, "rlb05c_Lin_Itens", 2);
  Linha(*rlb05c_Lin_Itens, "RLDraw1", report::Shape::Kind::HorizontalLine, 0, 1, kLargura);
  FBandas.Familia("Times New Roman");
}

void TfrlDANFeRLEtiqueta::Escalar(double fator) { FBandas.Escalar(fator); }

void TfrlDANFeRLEtiqueta::rlb02_EmitenteBeforePrint() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  Memo& emitente = FBandas.M("rlmEmitente");
  // The logo's size comes from the settings only: 0 by default, which leaves no logo.
  logo.Top = 3, logo.Left = 5, logo.Width = danfe.TamanhoLogoWidth, logo.Height = danfe.TamanhoLogoHeight;
  TDFeReportFortes::AjustarLogo(logo, danfe.ExpandeLogoMarcaConfig());
  if (!TDFeReportFortes::CarregarLogo(logo, danfe.Logo)) {
    rlb02_Emitente->Height = 80;
    emitente.Top = logo.Top;
  } else {
    emitente.Top = std::max(92.0, logo.Bottom() + 3);
  }
  emitente.Lines = LinhasDoEmitenteSimplificado(danfe, *fpNFe);
  PreencherIdentificacaoSimplificado(FBandas, danfe, *fpNFe);
}

}  // namespace orvo::reports
