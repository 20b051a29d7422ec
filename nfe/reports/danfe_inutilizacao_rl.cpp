// nfe/reports/danfe_inutilizacao_rl.cpp
#include "nfe/reports/danfe_inutilizacao_rl.h"

#include <algorithm>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::reports {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using report::Shape;

namespace {

constexpr double kLargura = 742;
const EstiloDaGrade kEstilo{5, 0, 10, 0};

}  // namespace

// ---- Base form -------------------------------------------------------------------------------

TfrmNFeDAInutRL::TfrmNFeDAInutRL() { RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFDANFe; }

TfrmNFeDAInutRL::~TfrmNFeDAInutRL() = default;

std::unique_ptr<TfrmNFeDAInutRL> TfrmNFeDAInutRL::CriarPara(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe,
                                                            const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrmNFeDAInutRL> form = std::make_unique<TfrmNFeDAInutRLRetrato>();
  form->fpDANFe = &aDANFe;
  form->fpInutNFe = &AInutNFe;
  form->fpNFe = ANFe;
  if (const double fator = FatorDeEscala(aDANFe)) form->Escalar(fator);
  return form;
}

// With a document: "Inutilização - Nota fiscal nº 000.000.000" (always formatted) and the
// document's keywords without its total.
report::DocumentInfo TfrmNFeDAInutRL::Informacoes(const nfe::TNFe* ANFe) {
  return TfrlDANFeRL::InformacoesDoDocumento(ANFe, "Inutilização", true, false);
}

void TfrmNFeDAInutRL::Imprimir(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrmNFeDAInutRL> form = CriarPara(aDANFe, AInutNFe, ANFe);
  ImprimirRelatorio(form->RLNFeInut, aDANFe, Informacoes(ANFe));
}

void TfrmNFeDAInutRL::SalvarPDF(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe, const std::string& AFile,
                                const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrmNFeDAInutRL> form = CriarPara(aDANFe, AInutNFe, ANFe);
  form->AfinarMolduras();
  SalvarRelatorioPDF(form->RLNFeInut, form->RLPDFFilter1, aDANFe, AFile, Informacoes(ANFe));
}

void TfrmNFeDAInutRL::SalvarPDF(TOrvoNFeDANFeRL& aDANFe, const nfe::TinutNFe& AInutNFe, std::string& AStream,
                                const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrmNFeDAInutRL> form = CriarPara(aDANFe, AInutNFe, ANFe);
  form->AfinarMolduras();
  SalvarRelatorioPDF(form->RLNFeInut, form->RLPDFFilter1, aDANFe, AStream, Informacoes(ANFe));
}

// ---- Portrait form ---------------------------------------------------------------------------

TfrmNFeDAInutRLRetrato::TfrmNFeDAInutRLRetrato() : FBandas(RLNFeInut) {
  RLNFeInut.Title = "Inutilização - Retrato";
  RLNFeInut.PageSetup.PaperSize = report::PaperSize::A4;
  CriarBandas();
  RLNFeInut.BeforePrint = [this](report::Report&, bool&) {
    AjustarLayout();
    PreencherDados();
  };
}

void TfrmNFeDAInutRLRetrato::CriarBandas() {
  // Each band framed as wide as its boxes, whatever room the margins leave beside them.
  rlb_01_Titulo = &FBandas.Nova(BandType::Title, "rlb_01_Titulo", 76);
  Moldura(*rlb_01_Titulo, "rliTitulo", 0, 0, kLargura, 76);
  rlb_02_Emitente = &FBandas.Nova(BandType::Title, "rlb_02_Emitente", 112);
  Moldura(*rlb_02_Emitente, "rliEmitente", 0, 0, kLargura, 112);
  rlb_02_Emitente->Visible = false;
  rlb_03_Inutilizacao = &FBandas.Nova(BandType::Title, "rlb_03_Inutilizacao", 150);
  Shape& molduraInutilizacao = Moldura(*rlb_03_Inutilizacao, "rliInutilizacao", 0, 0, kLargura, 150);
  rlb_03_Inutilizacao->AutoExpand = true;
  // The frame holds the justification, however many lines it takes.
  rlb_03_Inutilizacao->BeforePrint = [this, &molduraInutilizacao](Band& banda, bool&) {
    const Memo& just = FBandas.M("rllJustificativa");
    const double fim = just.Top + std::max(just.Height, report::TextHeight(just.Font, just.Lines, just.Width)) + 4;
    molduraInutilizacao.Height = std::max(150.0, fim);
    banda.Height = molduraInutilizacao.Height;
  };
  rlb_07_Rodape = &FBandas.Nova(BandType::Footer, "rlb_07_Rodape", 20);

  Band& t = *rlb_01_Titulo;
  Rotulo(t, "rllLinha1", "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", 0, 8, kLargura, 22, 0, 12, true, Alignment::Center);
  Rotulo(t, "rllLinha2", "Não possui valor fiscal, simples representação do fato indicado abaixo.", 0, 36, kLargura,
         14, 0, 8, false, Alignment::Center);
  Rotulo(t, "rllLinha3", "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 0, 54, kLargura, 14, 0, 8, false,
         Alignment::Center);

  Band& e = *rlb_02_Emitente;
  Rotulo(e, "rllTituloEmitente", "EMITENTE", 4, 4, 300, 14, 0, 8, true);
  GradeDeCampos(e, 20, kLargura, 30,
                {{{"NOME / RAZÃO SOCIAL", "rllRazaoEmitente", 0, 520}, {"CNPJ", "rllCNPJEmitente", 520, 222}},
                 {{"ENDEREÇO", "rllEnderecoEmitente", 0, 400},
                  {"BAIRRO", "rllBairroEmitente", 400, 220},
                  {"CEP", "rllCEPEmitente", 620, 122}},
                 {{"MUNICÍPIO", "rllMunEmitente", 0, 400},
                  {"FONE / FAX", "rllFoneEmitente", 400, 160},
                  {"INSCRIÇÃO ESTADUAL", "rllInscEstEmitente", 560, 182}}},
                kEstilo);

  Band& i = *rlb_03_Inutilizacao;
  Rotulo(i, "rllTituloEvento", "INUTILIZAÇÃO DE NUMERAÇÃO", 4, 4, 400, 14, 0, 8, true);
  const double fim = GradeDeCampos(i, 20, kLargura, 30,
                                   {{{"ORGÃO", "rllOrgao", 0, 100},
                                     {"AMBIENTE", "rllTipoAmbiente", 100, 300},
                                     {"MODELO", "rllModelo", 400, 110},
                                     {"SÉRIE", "rllSerie", 510, 110},
                                     {"ANO", "rllAno", 620, 122}},
                                    {{"NÚMERAÇÃO INUTILIZADA", "rllNumeracao", 0, 250},
                                     {"Nº PROTOCOLO", "rllProtocolo", 250, 250},
                                     {"STATUS", "rllStatus", 500, 242}}},
                                   kEstilo);
  FBandas.L("rllTipoAmbiente").Font.Bold = true;
  FBandas.L("rllProtocolo_Titulo").Name = "rllDescricao";
  Rotulo(i, "rllJustificativa_Titulo", "JUSTIFICATIVA", 3, fim + 2, 300, 10, 0, 5);
  Memo& just = Memorando(i, "rllJustificativa", 3, fim + 13, kLargura - 6, 16, 0, 10);
  just.AutoSize = true;

  Band& r = *rlb_07_Rodape;
  Rotulo(r, "rllDataHoraImpressao", "DATA E HORA DA IMPRESSÃO: ", 0, 4, 371, 12, 0, 5);
  Rotulo(r, "rllblSistema", "", 371, 4, 371, 12, 0, 5, false, Alignment::Right);
}

void TfrmNFeDAInutRLRetrato::Escalar(double fator) { FBandas.Escalar(fator); }

void TfrmNFeDAInutRLRetrato::AfinarMolduras() {
  for (Band* b : FBandas.Bandas())
    for (const auto& e : b->Controls())
      if (auto* s = dynamic_cast<report::Shape*>(e.get()); s && s->ShapeKind == report::Shape::Kind::Rectangle)
        s->PenWidth = 1;
}

void TfrmNFeDAInutRLRetrato::AjustarLayout() {
  TDFeReportFortes::AjustarMargem(RLNFeInut, *fpDANFe);
  FBandas.AplicarFonte(fpDANFe->Fonte());
}

void TfrmNFeDAInutRLRetrato::PreencherDados() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  RLNFeInut.Title = "Inutilização";

  if (fpNFe) {
    const nfe::TEmit& emit = fpNFe->Emit;
    const auto& e = emit.EnderEmit;
    FBandas.L("rllRazaoEmitente").Caption = emit.xNome;
    FBandas.L("rllCNPJEmitente").Caption = foundation::MascararCNPJouCPF(emit.CNPJCPF);
    FBandas.L("rllEnderecoEmitente").Caption = e.xLgr + ", " + e.nro + (e.xCpl.empty() ? "" : " " + e.xCpl);
    FBandas.L("rllBairroEmitente").Caption = e.xBairro;
    FBandas.L("rllCEPEmitente").Caption = foundation::MascararCEPSeHouver(e.CEP);
    FBandas.L("rllMunEmitente").Caption = e.xMun;
    FBandas.L("rllFoneEmitente").Caption = foundation::MascararTelefone(e.fone);
    FBandas.L("rllInscEstEmitente").Caption = emit.IE;
  }

  const nfe::TRetInutNFe& ret = fpInutNFe->RetInutNFe;
  FBandas.L("rllOrgao").Caption = std::to_string(ret.cUF);
  FBandas.L("rllTipoAmbiente").Caption =
      ret.tpAmb == dfe::TOrvoTipoAmbiente::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  FBandas.L("rllAno").Caption = std::to_string(ret.ano);
  FBandas.L("rllModelo").Caption = std::to_string(ret.Modelo);
  FBandas.L("rllSerie").Caption = std::to_string(ret.Serie);
  FBandas.L("rllNumeracao").Caption = std::to_string(ret.nNFIni) + " a " + std::to_string(ret.nNFFin);
  FBandas.L("rllStatus").Caption = std::to_string(ret.cStat) + " - " + ret.xMotivo;
  // An answer without a receipt time shows none (not the zero date, 30/12/1899).
  FBandas.L("rllProtocolo").Caption =
      ret.nProt + " " + (ret.dhRecbto == 0 ? "" : foundation::DataHoraParaTexto(ret.dhRecbto, "DD/MM/YYYY hh:nn:ss"));
  FBandas.M("rllJustificativa").Lines =
      foundation::SubstituirTextoRapido(ret.xJust, danfe.CaractereQuebraDeLinha(), "\r\n");

  FBandas.L("rllDataHoraImpressao").Caption =
      "DATA E HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now(), "DD/MM/YYYY hh:nn:ss");
  // The system's text, the user after it, or the default text when both are empty.
  std::string rodape = rtl::Trim(danfe.Sistema);
  if (!danfe.Usuario.empty()) rodape = rodape.empty() ? danfe.Usuario : rodape + " - " + danfe.Usuario;
  if (rodape.empty()) rodape = RodapePadrao;
  FBandas.L("rllblSistema").Caption = rodape;
}

}  // namespace orvo::reports
