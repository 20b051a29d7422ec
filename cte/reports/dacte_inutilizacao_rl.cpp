// cte/reports/dacte_inutilizacao_rl.cpp
#include "cte/reports/dacte_inutilizacao_rl.h"

#include <algorithm>

#include "cte/messages/cte_inut.h"
#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl.h"
#include "cte/reports/dacte_rl_class.h"
#include "foundation/util_math.h"
#include "platform/report/graphics.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Memo;
using report::Shape;
using reports::Moldura;
using reports::Rotulo;

namespace {

constexpr double kLarguraInut = 741;

// A caption (7 px) over its value (13 px, Times New Roman) in a cell of the voiding band.
void CampoInut(Band& b, const std::string& nome, const std::string& legenda, double esquerda, double topo,
               double largura) {
  Rotulo(b, nome + "_Titulo", legenda, esquerda + 3, topo + 1, largura - 6, 9, 0, 7 * 0.75);
  Rotulo(b, nome, "", esquerda + 3, topo + 11, largura - 6, 17, 0, 13 * 0.75).Font.Name = "Times New Roman";
}

}  // namespace

// ---- Base form -------------------------------------------------------------------------------

TfrmCTeDAInutRL::TfrmCTeDAInutRL() {
  reports::PapelA4(RLCTeInut.PageSetup, 7);
  RLPDFFilter1.DisplayName = "Documento  PDF";
  RLPDFFilter1.DocumentInfo.Creator = "Projeto Orvo (Componente CT-e)";
}

TfrmCTeDAInutRL::~TfrmCTeDAInutRL() = default;

std::unique_ptr<TfrmCTeDAInutRL> TfrmCTeDAInutRL::CriarPara(TOrvoCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe,
                                                            const TCTe* ACTe) {
  std::unique_ptr<TfrmCTeDAInutRL> form = std::make_unique<TfrmCTeDAInutRLRetrato>();
  form->fpDACTe = &ADACTe;
  form->fpInutCTe = &AInutCTe;
  if (const double fator = reports::FatorDeEscala(ADACTe)) form->Escalar(fator);
  reports::TDFeReportFortes::AjustarMargem(form->RLCTeInut, ADACTe);
  if (ACTe) form->fpCTe = ACTe;
  return form;
}

void TfrmCTeDAInutRL::Imprimir(TOrvoCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe, const TCTe* ACTe) {
  std::unique_ptr<TfrmCTeDAInutRL> form = CriarPara(ADACTe, AInutCTe, ACTe);
  report::DocumentInfo info = form->RLPDFFilter1.DocumentInfo;
  reports::ImprimirRelatorio(form->RLCTeInut, ADACTe, info);
}

void TfrmCTeDAInutRL::SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe, const std::string& AFile,
                                const TCTe* ACTe) {
  std::unique_ptr<TfrmCTeDAInutRL> form = CriarPara(ADACTe, AInutCTe, ACTe);
  form->AfinarMolduras();
  report::DocumentInfo info = form->RLPDFFilter1.DocumentInfo;
  if (ACTe) {
    const report::DocumentInfo doCTe = InformacoesDoCTe(*ACTe);
    info.Title = "Inutilização - Conhecimento nº " + foundation::FormatarNumeroBrasil(ACTe->ide.nCT, "000,000,000");
    info.Keywords = doCTe.Keywords;
  }
  reports::SalvarRelatorioPDF(form->RLCTeInut, form->RLPDFFilter1, ADACTe, AFile, info);
}

// ---- Portrait form ---------------------------------------------------------------------------

TfrmCTeDAInutRLRetrato::TfrmCTeDAInutRLRetrato() : FBandas(RLCTeInut) {
  RLCTeInut.Title = "Inutilização - Retrato";
  CriarBandas();
  FBandas.Familia("Arial");
  for (const char* nome : {"rllOrgao", "rllTipoAmbiente", "rllAno", "rllModelo", "rllSerie", "rllNumeracao",
                           "rllStatus", "rllProtocolo", "rllJustificativa"})
    if (report::Font* f = reports::FonteDe(*FBandas.Controle(nome))) f->Name = "Times New Roman";
  RLCTeInut.BeforePrint = [this](report::Report&, bool&) {
    RLCTeInut.Title = "Inutilização";
    PreencherDados();
  };
}

void TfrmCTeDAInutRLRetrato::Escalar(double fator) { FBandas.Escalar(fator); }

void TfrmCTeDAInutRLRetrato::AfinarMolduras() {
  for (Band* b : FBandas.Bandas())
    for (const auto& e : b->Controls())
      if (auto* s = dynamic_cast<Shape*>(e.get()); s && s->ShapeKind == Shape::Kind::Rectangle) s->PenWidth = 1;
}

void TfrmCTeDAInutRLRetrato::CriarBandas() {
  rlb_01_Titulo = &FBandas.Nova(BandType::Title, "rlb_01_Titulo", 76);
  rlb_03_Inutilizacao = &FBandas.Nova(BandType::Title, "rlb_03_Inutilizacao", 170);
  rlb_07_Rodape = &FBandas.Nova(BandType::Footer, "rlb_07_Rodape", 20);

  Band& t = *rlb_01_Titulo;
  Moldura(t, "rliTitulo", 0, 0, kLarguraInut, 73);
  Rotulo(t, "rllLinha1", "INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", 0, 8, kLarguraInut, 22, 0, 16 * 0.75, true,
         Alignment::Center);
  Rotulo(t, "rllLinha2", "Não possui valor fiscal, simples representação do fato indicado abaixo.", 0, 34,
         kLarguraInut, 16, 0, 13 * 0.75, false, Alignment::Center);
  Rotulo(t, "rllLinha3", "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 0, 52, kLarguraInut, 16, 0,
         13 * 0.75, false, Alignment::Center);

  Band& b = *rlb_03_Inutilizacao;
  b.AutoExpand = true;
  Shape& moldura = Moldura(b, "rliInutilizacao", 0, 0, kLarguraInut, 167);
  Rotulo(b, "rllTituloInutilizacao", "INUTILIZAÇÃO DE NUMERAÇÃO", 4, 3, 400, 14, 0, 11 * 0.75, true);
  for (double y : {19.0, 50.0, 81.0, 112.0})
    reports::Linha(b, "", Shape::Kind::HorizontalLine, 0, y, kLarguraInut);
  for (double x : {100.0, 430.0}) reports::Linha(b, "", Shape::Kind::VerticalLine, x, 19, 31);
  CampoInut(b, "rllOrgao", "ORGÃO", 0, 20, 100);
  CampoInut(b, "rllTipoAmbiente", "AMBIENTE", 100, 20, 330);
  CampoInut(b, "rllAno", "ANO", 430, 20, 311);
  for (double x : {100.0, 200.0}) reports::Linha(b, "", Shape::Kind::VerticalLine, x, 50, 31);
  CampoInut(b, "rllModelo", "MODELO", 0, 51, 100);
  CampoInut(b, "rllSerie", "SÉRIE", 100, 51, 100);
  CampoInut(b, "rllNumeracao", "NÚMERAÇÃO INUTILIZADA", 200, 51, 541);
  reports::Linha(b, "", Shape::Kind::VerticalLine, 430, 81, 31);
  CampoInut(b, "rllStatus", "STATUS", 0, 82, 430);
  CampoInut(b, "rllProtocolo", "Nº PROTOCOLO", 430, 82, 311);
  Rotulo(b, "rllTituloJustificativa", "JUSTIFICATIVA", 3, 113, 400, 9, 0, 7 * 0.75);
  Memo& just = reports::Memorando(b, "rllJustificativa", 3, 124, kLarguraInut - 6, 40, 0, 13 * 0.75);
  just.AutoSize = true;
  // The frame holds the justification, however many lines it takes.
  b.BeforePrint = [&moldura, &just](Band& banda, bool&) {
    const double fim = just.Top + std::max(just.Height, report::TextHeight(just.Font, just.Lines, just.Width)) + 4;
    moldura.Height = std::max(167.0, fim);
    banda.Height = moldura.Height + 3;
  };

  Band& r = *rlb_07_Rodape;
  reports::Linha(r, "", Shape::Kind::HorizontalLine, 0, 1, kLarguraInut);
  Rotulo(r, "rllDataHoraImpressao", "DATA E HORA DA IMPRESSÃO: ", 0, 4, 300, 12, 0, 6);
  Rotulo(r, "rllblSistema", "", 300, 4, kLarguraInut - 300, 12, 0, 6, false, Alignment::Right);
}

void TfrmCTeDAInutRLRetrato::PreencherDados() {
  const TinutCTe& inut = *fpInutCTe;
  const TRetInutCTe& ret = inut.RetInutCTe;
  FBandas.L("rllOrgao").Caption = std::to_string(ret.cUF);
  report::Label& ambiente = FBandas.L("rllTipoAmbiente");
  ambiente.Caption = inut.tpAmb == TOrvoTipoAmbiente::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  ambiente.Font.Bold = inut.tpAmb == TOrvoTipoAmbiente::taHomologacao;
  FBandas.L("rllAno").Caption = std::to_string(ret.ano);
  FBandas.L("rllModelo").Caption = std::to_string(ret.Modelo);
  FBandas.L("rllSerie").Caption = std::to_string(ret.Serie);
  FBandas.L("rllNumeracao").Caption = std::to_string(ret.nCTIni) + " a " + std::to_string(ret.nCTFin);
  FBandas.L("rllStatus").Caption = std::to_string(ret.cStat) + " - " + ret.xMotivo;
  FBandas.L("rllProtocolo").Caption = ret.nProt + " " + rtl::DateTimeToStr(ret.dhRecbto);
  FBandas.M("rllJustificativa").Lines = ret.xJust;
  // Neither system nor user: the project's own line; otherwise both, whichever is empty.
  const std::string& sistema = fpDACTe->Sistema;
  const std::string& usuario = fpDACTe->Usuario;
  FBandas.L("rllblSistema").Caption =
      sistema.empty() && usuario.empty() ? std::string(reports::kRodapeInutilizacaoPadrao) : sistema + " - " + usuario;
}

}  // namespace orvo::cte
