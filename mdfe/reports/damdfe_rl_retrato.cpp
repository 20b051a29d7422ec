// mdfe/reports/damdfe_rl_retrato.cpp
#include "mdfe/reports/damdfe_rl_retrato.h"

#include <algorithm>
#include <functional>

#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/model/mdfe_conversao.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using report::Shape;
using reports::DefCampo;
using reports::EstiloDaGrade;
using reports::Linha;
using reports::Memorando;
using reports::Rotulo;
using reports::TDFeReportFortes;

namespace {

constexpr double kLargura = 740;
constexpr double kMeio = 370;    // the left half ends here
constexpr double kDireita = 378;  // the right half starts here
// Lines of one municipality's list that one item band prints at most: a band never breaks over
// two pages, and this many lines fit below page 1's headers.
constexpr size_t kLinhasPorBanda = 24;
// The font of the document list: fixed pitch, so that the entries of the two columns line up.
constexpr const char* kFonteFixa = "Courier New";
constexpr const char* kEnderecoConsulta = "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta";

const EstiloDaGrade kEstiloCaixas{6, 0, 9, 0, true};
// The status messages of the observation footer: their design places, one under the other.
constexpr double kTopoMensagem1 = 36;
constexpr double kTopoMensagem2 = 74;
constexpr double kAlturaMensagem = 34;
// The observation box: its height and font as designed, and the smallest font a long text
// shrinks to.
constexpr double kAlturaObservacao = 114;
constexpr double kFonteObservacao = 8;
constexpr double kMenorFonteObservacao = 5;
// A message that has to lie behind the observation's text is drawn in this grey, so that both read.
constexpr report::TColor kCorDaMensagemAtras = report::clSilver;

Memo& Lista(report::Container& banda, const std::string& nome, double esquerda, double topo, double largura,
            double tamanho) {
  Memo& m = Memorando(banda, nome, esquerda, topo, largura, 12, 0, tamanho);
  m.AutoSize = true;
  return m;
}

// The caption over a column of a list.
Label& Coluna(report::Container& banda, const std::string& texto, double esquerda, double topo, double largura) {
  return Rotulo(banda, "", texto, esquerda, topo, largura, 12, 0, 7, true);
}

// Memos side by side as the columns of a list: emptied, then one line each per item (`celulas`
// gives the item's texts, column by column).
void PreencherColunas(const std::vector<Memo*>& colunas, int itens,
                      const std::function<std::vector<std::string>(int)>& celulas) {
  for (Memo* coluna : colunas) coluna->Clear();
  for (int i = 0; i < itens; ++i) {
    const std::vector<std::string> linha = celulas(i);
    for (size_t c = 0; c < colunas.size(); ++c) colunas[c]->AddLine(linha[c]);
  }
}

// The plate as printed ("ABC-1234 - SP").
std::string Placa(const std::string& placa, const std::string& uf) {
  return foundation::MascararPlaca(rtl::Utf8UpperCase(rtl::Trim(placa))) + " - " + uf;
}

}  // namespace

TfrlDAMDFeRLRetrato::TfrlDAMDFeRLRetrato() : FBandas(RLMDFe) {
  RLMDFe.Name = "RLMDFe";
  RLMDFe.Title = "Manifesto - Retrato";
  reports::PapelA4(RLMDFe.PageSetup, 6);
  CriarBandas();
  RLMDFe.BeforePrint = [this](report::Report&, bool&) { RLMDFeBeforePrint(); };
  // One MDF-e: one record.
  RLMDFe.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  subItens->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    Eof = RecNo > static_cast<int>(FTrechos.size());
    if (Eof) return;
    FTrechoAtual = static_cast<size_t>(RecNo - 1);
    FNumItem = FTrechos[FTrechoAtual].municipio;
  };
  rlb_1_DadosManifesto->BeforePrint = [this](Band&, bool&) { rlb_1_DadosManifestoBeforePrint(); };
  rlb_2_Rodo->BeforePrint = [this](Band&, bool&) { rlb_2_RodoBeforePrint(); };
  rlb_4_Aquav->BeforePrint = [this](Band&, bool&) { rlb_4_AquavBeforePrint(); };
  rlbItens->BeforePrint = [this](Band&, bool&) { rlbItensBeforePrint(); };
  rlbItens->AfterPrint = [this](Band&) { rlbItensAfterPrint(); };
  rlb_6_Observacao->BeforePrint = [this](Band&, bool&) { rlb_6_ObservacaoBeforePrint(); };
}

void TfrlDAMDFeRLRetrato::CriarBandas() {
  CriarCabecalho();
  CriarQuantidadesEChave();
  CriarRodoviario();
  // Air and rail MDF-e print no modal section: their bands never show.
  rlb_3_Aereo = &FBandas.Nova(BandType::Header, "rlb_3_Aereo", 0);
  rlb_3_Aereo->Visible = false;
  CriarAquaviario();
  rlb_5_Ferrov = &FBandas.Nova(BandType::Header, "rlb_5_Ferrov", 0);
  rlb_5_Ferrov->Visible = false;
  CriarDocumentos();
  CriarObservacao();
}

void TfrlDAMDFeRLRetrato::CriarCabecalho() {
  Band& b = *(rlb_1_DadosManifesto = &FBandas.Nova(BandType::Header, "rlb_1_DadosManifesto", 187));
  report::Image& logo = b.Add<report::Image>("rliLogo");
  logo.Left = 4, logo.Top = 4, logo.Width = 121, logo.Height = 87;
  logo.Center = true;
  logo.Scaled = true;
  Memorando(b, "rlmEmitente", 130, 4, 436, 16, 0, 10, true);
  Memorando(b, "rlmDadosEmitente", 130, 22, 436, 88, 0, 8);
  Rotulo(b, "rllTituloDAMDFE", "DAMDFE", 4, 112, 560, 18, 0, 12, true);
  Rotulo(b, "rllSubtituloDAMDFE", "Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais", 4, 132, 560, 14,
         0, 8);
  // The QR code in its 162 x 136 area, square, with white around it for the readers.
  report::Barcode& qr = b.Add<report::Barcode>("imgQRCode");
  qr.Symbology = barcode::Symbology::QRCode;
  qr.Left = 591, qr.Top = 8, qr.Width = 128, qr.Height = 128;
  reports::GradeDeCampos(b, 150, kLargura, 34,
                         {{{"MODELO", "rllModelo", 0, 60, Alignment::Center},
                           {"SÉRIE", "rllSerie", 60, 60, Alignment::Center},
                           {"NÚMERO", "rllNumMDFe", 120, 130, Alignment::Center},
                           {"FOLHA", "rllFolhaGrade", 250, 70, Alignment::Center},
                           {"DATA E HORA DE EMISSÃO", "rllEmissao", 320, 180, Alignment::Center},
                           {"UF Carrega", "rllUFCarrega", 500, 120, Alignment::Center},
                           {"UF Descar.", "rllUFDescarrega", 620, 120, Alignment::Center}}},
                         kEstiloCaixas);
  // The page of pages in the place of the grid's value.
  Label& grade = FBandas.L("rllFolhaGrade");
  grade.Visible = false;
  report::SystemInfo& folha = b.Add<report::SystemInfo>("rlsFolha");
  folha.Info = report::SystemInfo::Kind::PageOfPages;
  folha.Left = grade.Left, folha.Top = grade.Top, folha.Width = grade.Width, folha.Height = grade.Height;
  folha.Font = grade.Font;
  folha.Alignment = Alignment::Center;
}

void TfrlDAMDFeRLRetrato::CriarQuantidadesEChave() {
  Band& b = *(rlb_2 = &FBandas.Nova(BandType::Header, "rlb_2", 128));
  Rotulo(b, "rllModal", "", 0, 4, kMeio, 16, 0, 10, true, Alignment::Center);
  reports::GradeDeCampos(b, 22, kMeio, 32,
                         {{{"QTDE CT-e", "rllqCTe", 0, 100, Alignment::Center},
                           {"QTDE NF-e", "rllqNFeMDFe", 100, 100, Alignment::Center},
                           {"PESO TOTAL (Kg)", "rllPesoTotal", 200, 170, Alignment::Center}}},
                         kEstiloCaixas);
  FBandas.L("rllqNFeMDFe_Titulo").Name = "lblQTDENFeMDFe";
  FBandas.L("rllPesoTotal_Titulo").Name = "rlLabel12";
  Rotulo(b, "rllTituloProtocolo", "Protocolo de autorização de uso", 0, 60, kMeio, 12, 0, 7, true);
  // The black panel behind the protocol of a contingency emission not yet authorised.
  RLPanel_Contingencia = &b.Add<report::Panel>("RLPanel_Contingencia");
  RLPanel_Contingencia->Left = 0, RLPanel_Contingencia->Top = 74;
  RLPanel_Contingencia->Width = kMeio, RLPanel_Contingencia->Height = 50;
  RLPanel_Contingencia->Color = report::clBlack;
  RLPanel_Contingencia->Visible = false;
  Memo& protocolo = Memorando(b, "rllProtocolo", 4, 76, kMeio - 8, 46, 0, 8, true);
  protocolo.Alignment = Alignment::Center;

  Rotulo(b, "rllTituloControle", "Controle do Fisco", kDireita, 4, kLargura - kDireita, 12, 0, 7, true);
  reports::CodigoDeBarrasDaChave(b, "RLBarcode1", kDireita, 18, kLargura - kDireita, 54);
  Rotulo(b, "rllTituloChave", "Chave de acesso", kDireita, 76, kLargura - kDireita, 12, 0, 7, true);
  Rotulo(b, "rllChave", "", kDireita, 88, kLargura - kDireita, 14, 0, 9, true, Alignment::Center);
  Rotulo(b, "rllTituloConsulta", "Consulte em:", kDireita, 108, 62, 12, 0, 7, true);
  Rotulo(b, "rllConsulta", kEnderecoConsulta, kDireita + 62, 108, kLargura - kDireita - 62, 12, 0, 7);
}

void TfrlDAMDFeRLRetrato::CriarRodoviario() {
  Band& b = *(rlb_2_Rodo = &FBandas.Nova(BandType::Header, "rlb_2_Rodo", 208));
  b.AutoExpand = true;
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 1, kLargura);
  Rotulo(b, "rllTituloVeiculo", "Veículo", 0, 4, kMeio, 14, 0, 9, true);
  Coluna(b, "Placa", 0, 20, 175);
  Coluna(b, "RNTRC", 180, 20, 185);
  Lista(b, "rlmPlaca", 0, 32, 175, 8);
  Lista(b, "rlmRNTRC", 180, 32, 185, 8);
  Rotulo(b, "rllTituloCondutor", "Condutor", 0, 104, kMeio, 14, 0, 9, true);
  Coluna(b, "CPF", 0, 120, 105);
  Coluna(b, "Nome", 110, 120, 255);
  Lista(b, "rlmCPF", 0, 132, 105, 8);
  Lista(b, "rlmCondutor", 110, 132, 255, 8);

  Rotulo(b, "rllTituloValePedagio", "Vale Pedágio", kDireita, 4, kLargura - kDireita, 14, 0, 9, true);
  Coluna(b, "Responsável CNPJ", kDireita, 20, 120);
  Coluna(b, "Fornecedor CNPJ", 500, 20, 120);
  Coluna(b, "N. Comprovante", 622, 20, 118);
  Lista(b, "rlmRespCNPJ", kDireita, 32, 120, 7);
  Lista(b, "rlmFornCNPJ", 500, 32, 120, 7);
  Lista(b, "rlmNumComprovante", 622, 32, 118, 7);
  Rotulo(b, "rllTituloSeguro", "Responsável pelo Seguro - ", kDireita, 104, 150, 14, 0, 8, true);
  Memorando(b, "rlmRespSeguro", 530, 104, kLargura - 530, 14, 0, 8, true);
  Coluna(b, "Nome da Seguradora", kDireita, 120, 180);
  Coluna(b, "Número da Apólice", 560, 120, 180);
  Lista(b, "rlmNomeSeguradora", kDireita, 132, 180, 7);
  Lista(b, "rlmNumApolice", 560, 132, 180, 7);
}

void TfrlDAMDFeRLRetrato::CriarAquaviario() {
  Band& b = *(rlb_4_Aquav = &FBandas.Nova(BandType::Header, "rlb_4_Aquav", 121));
  b.AutoExpand = true;
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 1, kLargura);
  Coluna(b, "Código da Embarcação", 0, 4, 180);
  Rotulo(b, "rllCodEmbar", "", 0, 16, 180, 14, 0, 9);
  Coluna(b, "Nome da Embarcação", 185, 4, kLargura - 185);
  Rotulo(b, "rllNomeEmbar", "", 185, 16, kLargura - 185, 14, 0, 9);
  Coluna(b, "Código", 0, 36, 95);
  Coluna(b, "Nome do Terminal de Carregamento", 100, 36, 265);
  Coluna(b, "Código", kDireita, 36, 95);
  Coluna(b, "Nome do Terminal de Descarregamento", 478, 36, kLargura - 478);
  Lista(b, "rlmCodCarreg", 0, 50, 95, 8);
  Lista(b, "rlmNomeTermCarreg", 100, 50, 265, 8);
  Lista(b, "rlmCodDescarreg", kDireita, 50, 95, 8);
  Lista(b, "rlmNomeTermDescarreg", 478, 50, kLargura - 478, 8);
}

void TfrlDAMDFeRLRetrato::CriarDocumentos() {
  Band& t = *(rlb_7_Documentos_Titulos = &FBandas.Nova(BandType::Header, "rlb_7_Documentos_Titulos", 46));
  Linha(t, "", Shape::Kind::HorizontalLine, 0, 1, kLargura);
  Rotulo(t, "rllTituloDocumentos", "Relação dos Documentos Fiscais Eletrônicos", 0, 6, kLargura, 16, 0, 10, true,
         Alignment::Center);
  Coluna(t, "Tp. Doc.", 0, 28, 68);
  Coluna(t, "CNPJ/CPF Emitente", 70, 28, 128);
  Coluna(t, "Série/Nro. Documento", 200, 28, 165);
  Coluna(t, "Tp Doc.", kMeio, 28, 68);
  Coluna(t, "CNPJ/CPF Emitente", kMeio + 70, 28, 128);
  Coluna(t, "Série/Nro. Documento", kMeio + 200, 28, kLargura - kMeio - 200);
  Linha(t, "", Shape::Kind::HorizontalLine, 0, 44, kLargura);

  subItens = &RLMDFe.AddSubDetail("subItens");
  Band& i = *(rlbItens = &FBandas.NovaEm(*subItens, BandType::Detail, "rlbItens", 14));
  Rotulo(i, "rlbMunicipio", "", 0, 1, kLargura, 13, 0, 8, true);
  Memo& chave1 = Memorando(i, "rlmChave1", 0, 14, kLargura, 10, 0, 6);
  chave1.Font.Name = kFonteFixa;
  Memo& chave2 = Memorando(i, "rlmChave2", kMeio, 14, kLargura - kMeio, 10, 0, 6);
  chave2.Font.Name = kFonteFixa;
}

void TfrlDAMDFeRLRetrato::CriarObservacao() {
  // Laid out as a summary; the report's set-up makes it the page footer of page 1.
  Band& b = *(rlb_6_Observacao = &FBandas.Nova(BandType::Summary, "rlb_6_Observacao", 152));
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 1, kLargura);
  Rotulo(b, "rllTituloObservacao", "Observação", 0, 4, kLargura, 12, 0, 8, true);
  // The messages come before the observation, so that its text is drawn over them where they
  // meet. The first keeps to one line: its font shrinks until the text fits the width.
  Memo& msg1 = Memorando(b, "rllMsg1", 0, kTopoMensagem1, kLargura, kAlturaMensagem, 0, 20, true);
  msg1.Alignment = Alignment::Center;
  msg1.Visible = false;
  Memo& msg2 = Memorando(b, "rllMsg2", 0, kTopoMensagem2, kLargura, kAlturaMensagem, 0, 20, true);
  msg2.Alignment = Alignment::Center;
  msg2.AutoSize = true;
  msg2.Visible = false;
  Memo& obs = Memorando(b, "rlmObservacao", 0, 18, kLargura, kAlturaObservacao, 0, kFonteObservacao);
  obs.IntegralHeight = true;
  Rotulo(b, "rllDataHoraImpressao", "", 0, 138, 440, 12, 0, 7);
  Rotulo(b, "rllSistema", "", 440, 138, kLargura - 440, 12, 0, 7, false, Alignment::Right);
}

void TfrlDAMDFeRLRetrato::Escalar(double fator) { FBandas.Escalar(fator); }

// ---- Preparation ---------------------------------------------------------------------------

std::vector<std::string> TfrlDAMDFeRLRetrato::LinhasDosDocumentos(const TMDFe& AMDFe, int AMunicipio) {
  const TinfMunDescargaCollectionItem& m = *AMDFe.infDoc.infMunDescarga[AMunicipio];
  std::vector<std::string> entradas;
  for (int i = 0; i < m.infCTe.Count(); ++i)
    entradas.push_back("CT-e          " + dfe::FormatarChaveEmBlocos(m.infCTe[i]->chCTe));
  for (int i = 0; i < m.infCT.Count(); ++i)
    entradas.push_back("CT            " + foundation::MascararCNPJouCPF(AMDFe.emit.CNPJCPF) + " - " +
                       std::to_string(m.infCT[i]->serie) + "-" + m.infCT[i]->nCT);
  for (int i = 0; i < m.infNFe.Count(); ++i)
    entradas.push_back("NF-e          " + dfe::FormatarChaveEmBlocos(m.infNFe[i]->chNFe));
  for (int i = 0; i < m.infNF.Count(); ++i)
    entradas.push_back("NF            " + foundation::MascararCNPJouCPF(m.infNF[i]->CNPJ) + " - " +
                       std::to_string(m.infNF[i]->serie) + "-" + std::to_string(m.infNF[i]->nNF));
  for (int i = 0; i < m.infMDFeTransp.Count(); ++i)
    entradas.push_back("MDF-e         " + dfe::FormatarChaveEmBlocos(m.infMDFeTransp[i]->chMDFe));
  // Even entries on the left, odd ones on the right: the two columns fill row by row.
  std::vector<std::string> linhas;
  for (size_t i = 0; i < entradas.size(); i += 2)
    linhas.push_back(entradas[i] + "         " + (i + 1 < entradas.size() ? entradas[i + 1] : std::string()));
  return linhas;
}

void TfrlDAMDFeRLRetrato::RLMDFeBeforePrint() {
  TOrvoMDFeDAMDFeRL& damdfe = *fpDAMDFe;
  const TMDFe& mdfe = *fpMDFe;
  // Named by its key, as its PDF is: every manifest has a preview of its own.
  RLMDFe.Title = foundation::FiltrarDigitos(mdfe.infMDFe.Id) + "-mdfe";
  TDFeReportFortes::AjustarMargem(RLMDFe, damdfe);

  for (Band* b : {rlb_1_DadosManifesto, rlb_2_Rodo, rlb_2, rlb_7_Documentos_Titulos, rlb_6_Observacao})
    b->Borders.SetAll(false);
  rlb_6_Observacao->BandType = BandType::Footer;
  rlb_6_Observacao->Visible = true;
  rlbItens->AutoExpand = true;
  rlbItens->Borders.SetAll(false);

  // The list of documents only when the printer asks for it.
  const bool relacao = damdfe.ImprimeDadosExtras.Contains(TDadosExtrasMDFe::deRelacaoDFe);
  rlb_7_Documentos_Titulos->Visible = relacao;
  subItens->Visible = relacao;

  Label& municipio = FBandas.L("rlbMunicipio");
  municipio.Visible = damdfe.ExibirMunicipioDescarregamento;
  Memo& chave1 = FBandas.M("rlmChave1");
  chave1.Clear();
  chave1.Left = 0;
  chave1.Width = kLargura;
  chave1.AutoSize = true;
  FBandas.M("rlmChave2").Visible = false;

  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  qr.Caption = rtl::Trim(mdfe.infMDFeSupl.qrCodMDFe);
  qr.Visible = !qr.Caption.empty();

  // Each municipality's list, in parts that fit a page.
  FLinhas.clear();
  FTrechos.clear();
  for (int m = 0; m < mdfe.infDoc.infMunDescarga.Count(); ++m) {
    FLinhas.push_back(LinhasDosDocumentos(mdfe, m));
    const size_t total = FLinhas.back().size();
    size_t inicio = 0;
    do {
      const size_t fim = std::min(total, inicio + kLinhasPorBanda);
      FTrechos.push_back({m, inicio, fim});
      inicio = fim;
    } while (inicio < total);
  }
  FTrechoAtual = 0;
  FNumItem = 0;
}

void TfrlDAMDFeRLRetrato::rlb_1_DadosManifestoBeforePrint() {
  TOrvoMDFeDAMDFeRL& damdfe = *fpDAMDFe;
  const TMDFe& mdfe = *fpMDFe;
  const bool primeiraPagina = RLMDFe.PageNumber() == 1;
  // The quantities, the key and the vehicles print on page 1 only; the modal bands show for
  // their own mode.
  rlb_2->Visible = primeiraPagina;
  rlb_2_Rodo->Visible = primeiraPagina && mdfe.Ide.modal == TModalMDFe::moRodoviario;
  rlb_2_Rodo->Height = rlb_2_Rodo->Visible ? 208 : 0;
  rlb_4_Aquav->Visible = mdfe.Ide.modal == TModalMDFe::moAquaviario;
  rlb_4_Aquav->Height = rlb_4_Aquav->Visible ? 121 : 0;
  rlb_3_Aereo->Height = mdfe.Ide.modal == TModalMDFe::moAereo ? 54 : 0;
  rlb_5_Ferrov->Height = mdfe.Ide.modal == TModalMDFe::moFerroviario ? 60 : 0;

  // The issuer: its logo, or its name and data.
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  Memo& emitente = FBandas.M("rlmEmitente");
  Memo& dados = FBandas.M("rlmDadosEmitente");
  if (!TDFeReportFortes::CarregarLogo(logo, damdfe.Logo)) {
    dados.Left = emitente.Left;
    dados.Width = emitente.Width;
  }
  if (damdfe.ExpandeLogoMarca) {
    logo.Left = 2, logo.Top = 3, logo.Width = 317, logo.Height = 163;
    TDFeReportFortes::AjustarLogo(logo, damdfe.ExpandeLogoMarcaConfig());
    emitente.Visible = dados.Visible = false;
  } else {
    emitente.Visible = dados.Visible = true;
    emitente.Lines = mdfe.emit.xNome;
    // A long name keeps to its one line.
    emitente.Font.Size = 10;
    TDFeReportFortes::DiminuirFonteSeNecessario(emitente, 6);
    const TenderEmit& e = mdfe.emit.enderEmit;
    dados.Clear();
    dados.AddLine(e.xLgr + (e.xBairro.empty() ? "" : ", " + e.xBairro) + (e.nro == "0" ? "" : ", " + e.nro));
    if (!e.xCpl.empty()) dados.AddLine(e.xCpl);
    dados.AddLine(e.xMun + " - " + e.UF + (e.CEP > 0 ? "   CEP: " + foundation::MascararCEPNumerico(e.CEP) : std::string()));
    dados.AddLine(std::string(foundation::FiltrarDigitos(mdfe.emit.CNPJCPF).size() < 12 ? "CPF: " : "CNPJ: ") +
                  foundation::MascararCNPJouCPF(mdfe.emit.CNPJCPF) + "   IE: " + mdfe.emit.IE);
    dados.AddLine("TEL.: " + foundation::MascararTelefone(e.fone));
    dados.AddLine(damdfe.Site + "  " + damdfe.Email);
  }

  // The access key: its barcode and its digits in blocks.
  const std::string chave = rtl::Utf8Copy(mdfe.infMDFe.Id, 5, 44);
  static_cast<report::Barcode*>(Controle("RLBarcode1"))->Caption = chave;
  FBandas.L("rllChave").Caption = dfe::FormatarChaveEmBlocos(chave);

  // The protocol, or the notice of a contingency emission still to be authorised.
  Memo& protocolo = FBandas.M("rllProtocolo");
  protocolo.Clear();
  protocolo.Font.Size = 8;
  protocolo.Font.Bold = true;
  protocolo.Color = report::clWhite;
  protocolo.Font.Color = report::clBlack;
  RLPanel_Contingencia->Visible = false;
  const dfe::TProcDFe& proc = mdfe.procMDFe;
  const std::string recebimento =
      proc.nProt + "   " + (proc.dhRecbto == 0 ? std::string() : rtl::DateTimeToStr(proc.dhRecbto));
  if (mdfe.Ide.tpEmis != TOrvoTipoEmissao::teNormal) {
    if (!proc.nProt.empty()) {
      protocolo.Lines = recebimento;
    } else {
      RLPanel_Contingencia->Visible = true;
      protocolo.Color = report::clBlack;
      protocolo.Font.Color = report::clSilver;
      protocolo.Lines = "EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (" +
                        foundation::DataHoraParaTexto(mdfe.Ide.dhEmi, "dd/mm/yyyy hh:nn") + ")";
    }
  } else {
    protocolo.Lines = damdfe.Protocolo.empty() ? recebimento : damdfe.Protocolo;
  }

  // The document's boxes.
  FBandas.L("rllModelo").Caption = mdfe.Ide.modelo;
  FBandas.L("rllSerie").Caption = foundation::NumeroComZeros(mdfe.Ide.serie, 3);
  FBandas.L("rllNumMDFe").Caption = dfe::MascararNumeroNF(std::to_string(mdfe.Ide.nMDF));
  FBandas.L("rllEmissao").Caption = foundation::DataHoraParaTexto(mdfe.Ide.dhEmi, "DD/MM/YYYY hh:nn:ss");
  FBandas.L("rllUFCarrega").Caption = mdfe.Ide.UFIni;
  FBandas.L("rllUFDescarrega").Caption = mdfe.Ide.UFFim;

  const char* modal = "";
  switch (mdfe.Ide.modal) {
    case TModalMDFe::moRodoviario: modal = "MODAL RODOVIÁRIO DE CARGA"; break;
    case TModalMDFe::moAereo: modal = "MODAL AÉREO DE CARGA"; break;
    case TModalMDFe::moAquaviario: modal = "MODAL AQUAVIÁRIO DE CARGA"; break;
    case TModalMDFe::moFerroviario: modal = "MODAL FERROVIÁRIO DE CARGA"; break;
  }
  FBandas.L("rllModal").Caption = modal;

  // The quantities and the weight.
  const Ttot& tot = mdfe.tot;
  FBandas.L("rllqCTe").Caption = foundation::FormatarNumeroBrasil(tot.qCTe, "#0");
  const bool manifestos = tot.qMDFe > 0;
  FBandas.L("lblQTDENFeMDFe").Caption = manifestos ? "QTDE MDF-e" : "QTDE NF-e";
  FBandas.L("rllqNFeMDFe").Caption = foundation::FormatarNumeroBrasil(manifestos ? tot.qMDFe : tot.qNFe, "#0");
  FBandas.L("rlLabel12").Caption = tot.cUnid == TUnidMed::uTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)";
  FBandas.L("rllPesoTotal").Caption = foundation::FormatarNumeroBrasil(tot.qCarga, ",#0.0000");
}

void TfrlDAMDFeRLRetrato::rlb_2_RodoBeforePrint() {
  const TMDFe& mdfe = *fpMDFe;
  const Trodo& rodo = mdfe.rodo;
  // The RNTRC of a vehicle: its owner's, else the carrier's of the layout's place.
  auto rntrc = [&](const Tprop& prop) {
    if (!prop.RNTRC.empty()) return prop.RNTRC;
    return mdfe.infMDFe.versao >= 3 ? rodo.infANTT.RNTRC : rodo.RNTRC;
  };
  // The tractor, then each trailer.
  PreencherColunas({&FBandas.M("rlmPlaca"), &FBandas.M("rlmRNTRC")}, 1 + rodo.veicReboque.Count(), [&](int i) {
    if (i == 0)
      return std::vector<std::string>{Placa(rodo.veicTracao.placa, rodo.veicTracao.UF), rntrc(rodo.veicTracao.prop)};
    const TveicReboqueCollectionItem& reboque = *rodo.veicReboque[i - 1];
    return std::vector<std::string>{Placa(reboque.placa, reboque.UF), rntrc(reboque.prop)};
  });

  const TcondutorCollection& condutores = rodo.veicTracao.condutor;
  PreencherColunas({&FBandas.M("rlmCPF"), &FBandas.M("rlmCondutor")}, condutores.Count(), [&](int i) {
    return std::vector<std::string>{foundation::MascararCPF(condutores[i]->CPF), condutores[i]->xNome};
  });

  const TdispCollection& vales = rodo.valePed.disp.Count() > 0 ? rodo.valePed.disp : rodo.infANTT.valePed.disp;
  PreencherColunas({&FBandas.M("rlmRespCNPJ"), &FBandas.M("rlmFornCNPJ"), &FBandas.M("rlmNumComprovante")},
                   vales.Count(), [&](int i) {
                     return std::vector<std::string>{foundation::MascararCNPJ(vales[i]->CNPJPg),
                                                     foundation::MascararCNPJ(vales[i]->CNPJForn), vales[i]->nCompra};
                   });

  Memo& respSeguro = FBandas.M("rlmRespSeguro");
  respSeguro.Clear();
  PreencherColunas({&FBandas.M("rlmNomeSeguradora"), &FBandas.M("rlmNumApolice")}, mdfe.seg.Count(), [&](int i) {
    return std::vector<std::string>{mdfe.seg[i]->xSeg, mdfe.seg[i]->nApol};
  });
  if (mdfe.seg.Count() > 0) respSeguro.Lines = RspSegMDFeParaDescricao(mdfe.seg[0]->respSeg);
}

void TfrlDAMDFeRLRetrato::rlb_4_AquavBeforePrint() {
  const Taquav& aquav = fpMDFe->aquav;
  FBandas.L("rllCodEmbar").Caption = aquav.cEmbar;
  FBandas.L("rllNomeEmbar").Caption = aquav.xEmbar;
  PreencherColunas({&FBandas.M("rlmCodCarreg"), &FBandas.M("rlmNomeTermCarreg")}, aquav.infTermCarreg.Count(),
                   [&](int i) {
                     return std::vector<std::string>{aquav.infTermCarreg[i]->cTermCarreg,
                                                     aquav.infTermCarreg[i]->xTermCarreg};
                   });
  PreencherColunas({&FBandas.M("rlmCodDescarreg"), &FBandas.M("rlmNomeTermDescarreg")},
                   aquav.infTermDescarreg.Count(), [&](int i) {
                     return std::vector<std::string>{aquav.infTermDescarreg[i]->cTermDescarreg,
                                                     aquav.infTermDescarreg[i]->xTermDescarreg};
                   });
}

void TfrlDAMDFeRLRetrato::rlbItensBeforePrint() {
  const Trecho& trecho = FTrechos[FTrechoAtual];
  const std::vector<std::string>& linhas = FLinhas[static_cast<size_t>(trecho.municipio)];
  Memo& chave1 = FBandas.M("rlmChave1");
  Label& municipio = FBandas.L("rlbMunicipio");
  chave1.Clear();
  // The caption heads the municipality's first part; its other parts go on without it.
  const bool legenda = fpDAMDFe->ExibirMunicipioDescarregamento && trecho.inicio == 0;
  municipio.Visible = legenda;
  chave1.Top = legenda ? 14 : 0;
  if (legenda)
    municipio.Caption =
        "Município de Descarregamento: " + fpMDFe->infDoc.infMunDescarga[FNumItem]->xMunDescarga + " ";
  for (size_t i = trecho.inicio; i < trecho.fim; ++i) chave1.AddLine(linhas[i]);
  // One blank line closes the municipality.
  if (trecho.fim == linhas.size()) chave1.AddLine(" ");
}

void TfrlDAMDFeRLRetrato::rlbItensAfterPrint() {
  // The observation footer stays on page 1 only, when the list runs over several pages.
  rlb_6_Observacao->Visible = RLMDFe.PageNumber() == 1;
  FBandas.M("rlmChave1").Clear();
}

namespace {

// The messages, centred across the band as designed, move down under the observation's last line
// together, as far as the printing date leaves room for the last one shown. An observation too
// long for that keeps them at the lowest place there is, drawn in grey behind its text.
void PosicionarMensagens(const Memo& obs, Memo& msg1, Memo& msg2, double fim_da_banda) {
  const double fim_do_texto =
      obs.Lines.empty() ? obs.Top : obs.Top + std::min(report::TextHeight(obs.Font, obs.Lines, obs.Width), obs.Height);
  const double primeira = msg1.Visible ? kTopoMensagem1 : kTopoMensagem2;
  const double ultima = msg2.Visible ? kTopoMensagem2 : kTopoMensagem1;
  const double descida = std::max(0.0, fim_do_texto + 2 - primeira);
  const double maxima = std::max(0.0, fim_da_banda - (ultima + kAlturaMensagem));
  const bool atras = descida > maxima;
  for (Memo* m : {&msg1, &msg2}) m->Font.Color = atras ? kCorDaMensagemAtras : report::clBlack;
  msg1.Top = kTopoMensagem1 + std::min(descida, maxima);
  msg2.Top = kTopoMensagem2 + std::min(descida, maxima);
}

}  // namespace

void TfrlDAMDFeRLRetrato::PreencherObservacao(const std::string& texto) {
  Memo& obs = FBandas.M("rlmObservacao");
  const double ate_a_data = FBandas.L("rllDataHoraImpressao").Top - obs.Top;
  obs.Lines = texto;
  // Each manifest starts from the box as designed: the one before may have changed it. A text
  // longer than the box shows at its size prints in a smaller font, half a point at a time down
  // to the floor; then the box takes the room left down to the printing date and the font starts
  // again from its size.
  for (const double altura : {kAlturaObservacao, std::max(kAlturaObservacao, ate_a_data)}) {
    obs.Height = altura;
    obs.Font.Size = kFonteObservacao;
    if (report::ShrinkFontToHeight(obs.Font, obs.Lines, obs.Width, obs.Height, kMenorFonteObservacao)) return;
  }
  // Even so the text does not fit: the manifest is not printed with part of its observation left
  // out.
  const report::LinesInBox linhas = report::CountLinesInBox(obs.Font, obs.Lines, obs.Width, obs.Height);
  throw EOrvoMDFeObservacaoDemais("Observação demais para o MDF-e " + foundation::FiltrarDigitos(fpMDFe->infMDFe.Id) +
                                  ": " + std::to_string(linhas.printed) + " linhas impressas, e cabem " +
                                  std::to_string(linhas.room) + " na caixa de observação.");
}

void TfrlDAMDFeRLRetrato::rlb_6_ObservacaoBeforePrint() {
  TOrvoMDFeDAMDFeRL& damdfe = *fpDAMDFe;
  const TMDFe& mdfe = *fpMDFe;
  std::string observacao = foundation::SubstituirTextoRapido(mdfe.infAdic.infCpl, "&lt;BR&gt;", "\n", true, true);
  observacao = foundation::SubstituirTextoRapido(observacao, damdfe.CaractereQuebraDeLinha(), "\n");
  PreencherObservacao(observacao);

  Memo& msg1 = FBandas.M("rllMsg1");
  Memo& msg2 = FBandas.M("rllMsg2");
  msg1.Clear();
  msg1.Font.Size = 20;
  msg2.Clear();
  const int cStat = mdfe.procMDFe.cStat;
  if (cStat < 1) {
    msg1.Lines = "MDF-E NÃO ENVIADO PARA SEFAZ";
  } else {
    if (mdfe.Ide.tpAmb == TOrvoTipoAmbiente::taHomologacao) msg1.Lines = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
    // The last rule that applies wins.
    if (cStat == 101) msg2.Lines = "MDF-e CANCELADO";
    if (cStat == 100 && damdfe.Encerrado) msg2.Lines = "MDF-e ENCERRADO";
    if (cStat == 110) msg2.Lines = "MDF-e DENEGADO";
    if (cStat != 100 && cStat != 101 && cStat != 110) msg2.Lines = mdfe.procMDFe.xMotivo;
  }
  // Printed as cancelled, or a file that carries the registered cancellation of this manifest:
  // the mark wins whatever else applies.
  if (mdfe.CanceladoNoArquivo || damdfe.Cancelada) msg2.Lines = "MDF-e CANCELADO";
  msg1.Visible = !msg1.Lines.empty();
  msg2.Visible = !msg2.Lines.empty();
  PosicionarMensagens(FBandas.M("rlmObservacao"), msg1, msg2, FBandas.L("rllDataHoraImpressao").Top);
  TDFeReportFortes::DiminuirFonteSeNecessario(msg1, 8);
  // The second message grows with its text down to the printing date, its font shrinking
  // when a long reason needs more lines than there is room for.
  msg2.Font.Size = 20;
  const double espaco = FBandas.L("rllDataHoraImpressao").Top - msg2.Top;
  while (msg2.Font.Size > 8 && report::TextHeight(msg2.Font, msg2.Lines, msg2.Width) > espaco) msg2.Font.Size -= 1;

  FBandas.L("rllDataHoraImpressao").Caption =
      "DATA / HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now(), "DD/MM/YYYY hh:nn:ss") +
      (damdfe.Usuario.empty() ? "" : " - " + damdfe.Usuario);
  FBandas.L("rllSistema").Caption = damdfe.Sistema;
}

}  // namespace orvo::mdfe
