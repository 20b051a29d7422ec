// mdfe/reports/mdfe_da_evento_rl.cpp
#include "mdfe/reports/mdfe_da_evento_rl.h"

#include <algorithm>
#include <tuple>

#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "mdfe/messages/mdfe_evento_class.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/reports/damdfe_rl.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using reports::DefCampo;
using reports::EstiloDaGrade;
using reports::Memorando;
using reports::Rotulo;
using reports::TDFeReportFortes;

namespace {

constexpr double kLarguraEvento = 740;
const EstiloDaGrade kEstiloEvento{6, 0, 9, 0, true};

// The three title lines of each event type the printout knows.
struct Titulo {
  TOrvoTipoEvento tipo;
  const char* linha1;
  const char* linha2;
  const char* linha3;
  const char* evento;  // the heading of the event's data
};
const Titulo kTitulos[] = {
    {TOrvoTipoEvento::teCancelamento, "CANCELAMENTO",
     "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "CANCELAMENTO"},
    {TOrvoTipoEvento::teEncerramento, "ENCERRAMENTO",
     "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "ENCERRAMENTO"},
    {TOrvoTipoEvento::teInclusaoCondutor, "INCLUSÃO DE CONDUTOR",
     "Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE CONDUTOR NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE CONDUTOR"},
    {TOrvoTipoEvento::teInclusaoDFe, "INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS",
     "Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE DF-e"},
    {TOrvoTipoEvento::tePagamentoOperacao, "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
     "Não possui valor fiscal, simples representação do Pagamento da Operação de Transporte indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DO PAGAMENTO DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
     "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"},
    {TOrvoTipoEvento::teConfirmaServMDFe, "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE",
     "Não possui valor fiscal, simples representação da Confirmação do Serviço de Transp. indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE NO SITE DA SEFAZ AUTORIZADORA.",
     "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE"},
    {TOrvoTipoEvento::teAlteracaoPagtoServMDFe, "CANCELAMENTO DO PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
     "Não possui valor fiscal, simples representação do Cancelamento do Pag. da Operação de Transp. indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DO CANCELAMENTO DO PAG. DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
     "CANCELAMENTO DO PAG. DA OPERAÇÃO DE TRANSP."},
};
// The form's own captions, which any other type keeps.
const Titulo kTituloDoFormulario{TOrvoTipoEvento::teNaoMapeado, "CANCELAMENTO",
                                 "Não possui valor fiscal, simples representação do Cancelamento indicada abaixo.",
                                 "CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.",
                                 "CANCELAMENTO"};

// The titles of the event's type; none for a type the printout does not know.
const Titulo* TituloDoTipo(TOrvoTipoEvento tipo) {
  for (const Titulo& t : kTitulos)
    if (t.tipo == tipo) return &t;
  return nullptr;
}

// The frame around a band, as wide as its boxes (the band itself may be wider: the page's width
// between the margins).
report::Shape& Moldura(Band& banda) {
  return reports::Moldura(banda, banda.Name + "_Moldura", 0, 0, kLarguraEvento, banda.Height);
}

Label& Cabecalho(Band& banda, const std::string& nome, const std::string& texto) {
  return Rotulo(banda, nome, texto, 4, 2, kLarguraEvento - 8, 14, 0, 9, true);
}

}  // namespace

// ---- Base form -------------------------------------------------------------------------------

TfrmMDFeDAEventoRL::TfrmMDFeDAEventoRL() { RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFMDFe; }

TfrmMDFeDAEventoRL::~TfrmMDFeDAEventoRL() = default;

std::unique_ptr<TfrmMDFeDAEventoRL> TfrmMDFeDAEventoRL::CriarPara(TOrvoMDFeDAMDFeRL& ADAMDFe,
                                                                 const TInfEventoCollectionItem& AEventoMDFe,
                                                                 const TMDFe* AMDFe) {
  std::unique_ptr<TfrmMDFeDAEventoRL> form = std::make_unique<TfrmMDFeDAEventoRLRetrato>();
  form->fpDAMDFe = &ADAMDFe;
  form->fpEventoMDFe = &AEventoMDFe;
  form->fpMDFe = AMDFe;
  if (const double fator = reports::FatorDeEscala(ADAMDFe)) form->Escalar(fator);
  return form;
}

report::DocumentInfo TfrmMDFeDAEventoRL::AjustarInfoPDF(const TInfEventoCollectionItem& AEventoMDFe) {
  const TRetInfEvento& ret = AEventoMDFe.RetInfEvento;
  report::DocumentInfo info;
  info.Creator = kCriadorPDFMDFe;
  info.Title = "DAMDFe EVENTO - MDFe " + ret.chMDFe;
  info.Keywords = "Número: " + foundation::FormatarNumeroBrasil(ret.nSeqEvento, "000,000,000") +
                  "; Data de emissão: " + foundation::DataParaTexto(ret.dhRegEvento, "DD/MM/YYYY") +
                  "; CNPJ: " + AEventoMDFe.InfEvento.CNPJCPF;
  return info;
}

void TfrmMDFeDAEventoRL::Imprimir(TOrvoMDFeDAMDFeRL& ADAMDFe, const TInfEventoCollectionItem& AEventoMDFe,
                                  const TMDFe* AMDFe) {
  std::unique_ptr<TfrmMDFeDAEventoRL> form = CriarPara(ADAMDFe, AEventoMDFe, AMDFe);
  report::DocumentInfo info;
  info.Creator = kCriadorPDFMDFe;
  reports::ImprimirRelatorio(form->RLMDFeEvento, ADAMDFe, info);
}

void TfrmMDFeDAEventoRL::SalvarPDF(TOrvoMDFeDAMDFeRL& ADAMDFe, const TInfEventoCollectionItem& AEventoMDFe,
                                   const TMDFe* AMDFe, const std::string& AFile) {
  std::unique_ptr<TfrmMDFeDAEventoRL> form = CriarPara(ADAMDFe, AEventoMDFe, AMDFe);
  reports::SalvarRelatorioPDF(form->RLMDFeEvento, form->RLPDFFilter1, ADAMDFe, AFile, AjustarInfoPDF(AEventoMDFe));
}

void TfrmMDFeDAEventoRL::SalvarPDF(
    TOrvoMDFeDAMDFeRL& ADAMDFe, const std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>>& AEventos,
    std::string& AStream) {
  if (AEventos.empty()) return;
  std::vector<std::unique_ptr<TfrmMDFeDAEventoRL>> forms;
  std::vector<reports::TRLReport*> relatorios;
  for (const auto& [evento, mdfe] : AEventos) {
    forms.push_back(CriarPara(ADAMDFe, *evento, mdfe));
    relatorios.push_back(&forms.back()->RLMDFeEvento);
  }
  // The document information of the first event.
  reports::SalvarRelatoriosPDF(relatorios, forms.front()->RLPDFFilter1, ADAMDFe, AStream,
                               AjustarInfoPDF(*AEventos.front().first));
}

// ---- Portrait form: design ------------------------------------------------------------------

TfrmMDFeDAEventoRLRetrato::TfrmMDFeDAEventoRLRetrato() : FBandas(RLMDFeEvento) {
  RLMDFeEvento.Name = "RLMDFeEvento";
  RLMDFeEvento.Title = "Evento - Retrato";
  reports::PapelA4(RLMDFeEvento.PageSetup, 6);
  CriarBandas();
  RLMDFeEvento.BeforePrint = [this](report::Report&, bool&) { rlEventoBeforePrint(); };
  rlb_01_Titulo->BeforePrint = [this](Band&, bool&) { rlb_01_TituloBeforePrint(); };
  rlb_02_Documento->BeforePrint = [this](Band&, bool& PrintIt) { rlb_02_DocumentoBeforePrint(PrintIt); };
  rlb_03_Emitente->BeforePrint = [this](Band&, bool& PrintIt) { rlb_03_EmitenteBeforePrint(PrintIt); };
  rlb_05_Evento->BeforePrint = [this](Band&, bool&) { rlb_05_EventoBeforePrint(); };
  rlb_06_Descricao->BeforePrint = [this](Band&, bool& PrintIt) { rlb_06_DescricaoBeforePrint(PrintIt); };
  rlb_10_Sistema->BeforePrint = [this](Band&, bool&) { rlb_10_SistemaBeforePrint(); };
  // The document rows come from a data source without data: none prints.
  subItens->OnDataRecord = [](int, bool& Eof, report::RecordAction&) { Eof = true; };
  rlb_09_Itens->BeforePrint = [](Band& banda, bool&) { banda.Visible = true; };
}

void TfrmMDFeDAEventoRLRetrato::CriarBandas() {
  Band& t = *(rlb_01_Titulo = &FBandas.Nova(BandType::Title, "rlb_01_Titulo", 73));
  Moldura(t);
  Rotulo(t, "rllLinha1", kTituloDoFormulario.linha1, 4, 8, kLarguraEvento - 8, 18, 0, 12, true, Alignment::Center);
  // Lines 2 and 3 keep to one line each: their font shrinks until the text fits the width.
  for (auto [nome, texto, topo] : {std::tuple{"rllLinha2", kTituloDoFormulario.linha2, 32.0},
                                   std::tuple{"rllLinha3", kTituloDoFormulario.linha3, 50.0}}) {
    Memo& linha = Memorando(t, nome, 4, topo, kLarguraEvento - 8, 16, 0, 10);
    linha.Lines = texto;
    linha.Alignment = Alignment::Center;
  }

  Band& d = *(rlb_02_Documento = &FBandas.Nova(BandType::ColumnHeader, "rlb_02_Documento", 90));
  Moldura(d);
  Cabecalho(d, "rllTituloDocumento", "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e");
  reports::GradeDeCampos(d, 18, kLarguraEvento, 32,
                         {{{"MODELO", "rllModelo", 0, 90, Alignment::Center},
                           {"SÉRIE", "rllSerie", 90, 90, Alignment::Center},
                           {"NÚMERO", "rllNumMDFe", 180, 160, Alignment::Center},
                           {"DATA E HORA DE EMISSÃO", "rllEmissao", 340, 400, Alignment::Center}}},
                         kEstiloEvento);
  Rotulo(d, "rllTituloChave", "Chave de acesso", 4, 54, 290, 12, 0, 7, true);
  Rotulo(d, "rllChave", "", 4, 68, 292, 16, 0, 8);
  // The key as an Interleaved 2 of 5 bar code, sized to its content in the right half.
  report::Barcode& barras = d.Add<report::Barcode>("rlbCodigoBarras");
  barras.Symbology = barcode::Symbology::Interleaved2of5;
  barras.Left = 300, barras.Top = 52, barras.Width = kLarguraEvento - 304, barras.Height = 34;
  barras.ModuleWidth = 1;
  barras.Alignment = Alignment::Center;

  Band& e = *(rlb_03_Emitente = &FBandas.Nova(BandType::ColumnHeader, "rlb_03_Emitente", 120));
  Moldura(e);
  Cabecalho(e, "rllTituloEmitente", "EMITENTE");
  reports::GradeDeCampos(e, 18, kLarguraEvento, 32,
                         {{{"NOME / RAZÃO SOCIAL", "rllRazaoSocial", 0, 520},
                           {"CNPJ", "rllCNPJ", 520, 220, Alignment::Center}},
                          {{"ENDEREÇO", "rllEndereco", 0, 400},
                           {"BAIRRO", "rllBairro", 400, 220},
                           {"CEP", "rllCEP", 620, 120, Alignment::Center}},
                          {{"MUNICÍPIO", "rllMunicipio", 0, 300},
                           {"FONE / FAX", "rllFone", 300, 180, Alignment::Center},
                           {"INSCRIÇÃO ESTADUAL", "rllInscEstadual", 480, 260, Alignment::Center}}},
                         kEstiloEvento);

  rlb_04_Tomador = &FBandas.Nova(BandType::ColumnHeader, "rlb_04_Tomador", 120);
  Cabecalho(*rlb_04_Tomador, "rllTituloTomador", "TOMADOR DO SERVIÇO");
  rlb_04_Tomador->Visible = false;  // an MDF-e event has no service taker

  Band& v = *(rlb_05_Evento = &FBandas.Nova(BandType::ColumnHeader, "rlb_05_Evento", 120));
  Moldura(v);
  Cabecalho(v, "rllTituloEvento", kTituloDoFormulario.evento);
  reports::GradeDeCampos(v, 18, kLarguraEvento, 32,
                         {{{"ORGÃO", "rllOrgao", 0, 100, Alignment::Center},
                           {"AMBIENTE", "rllAmbiente", 100, 320},
                           {"DATA E HORA DE EMISSÃO DO EVENTO", "rllEmissaoEvento", 420, 320, Alignment::Center}},
                          {{"EVENTO", "rllTipoEvento", 0, 100, Alignment::Center},
                           {"DESCRIÇÃO DO EVENTO", "rllDescricaoEvento", 100, 460},
                           {"SEQUÊNCIA DO EVENTO", "rllSequenciaEvento", 560, 180, Alignment::Center}},
                          {{"STATUS", "rllStatus", 0, 420},
                           {"Nº PROTOCOLO", "rllProtocolo", 420, 320, Alignment::Center}}},
                         kEstiloEvento);

  Band& s = *(rlb_06_Descricao = &FBandas.Nova(BandType::ColumnHeader, "rlb_06_Descricao", 112));
  Moldura(s);
  s.AutoExpand = true;
  Cabecalho(s, "rllTituloDescricao", "DESCRIÇÃO");
  Memo& descricao = Memorando(s, "rlmDescricao", 4, 18, kLarguraEvento - 8, 12, 0, 8);
  descricao.Font.Name = "Courier New";
  descricao.AutoSize = true;
  Label& teste = Rotulo(s, "rllMsgTeste", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 4, 70, kLarguraEvento - 8, 30, 0,
                        20, true, Alignment::Center);
  teste.Visible = false;

  rlb_07_Correcao = &FBandas.Nova(BandType::ColumnHeader, "rlb_07_Correcao", 40);
  Cabecalho(*rlb_07_Correcao, "rllTituloCorrecao", "CORREÇÃO");
  for (auto [texto, esquerda] : {std::pair{"ITEM", 4.0}, {"GRUPO", 80.0}, {"CAMPO", 300.0}, {"VALOR", 520.0}})
    Rotulo(*rlb_07_Correcao, "", texto, esquerda, 20, 200, 12, 0, 7, true);
  rlb_07_Correcao->Visible = false;  // an MDF-e event corrects nothing

  subItens = &RLMDFeEvento.AddSubDetail("subItens");
  Band& i = *(rlb_09_Itens = &FBandas.NovaEm(*subItens, BandType::Detail, "rlb_09_Itens", 13));
  for (auto [nome, esquerda, largura] :
       {std::tuple{"TIPO_1", 4.0, 60.0}, {"CNPJCPF_1", 66.0, 110.0}, {"DOCUMENTO_1", 178.0, 190.0},
        {"TIPO_2", 374.0, 60.0}, {"CNPJCPF_2", 436.0, 110.0}, {"DOCUMENTO_2", 548.0, 188.0}})
    Rotulo(i, nome, "", esquerda, 0, largura, 12, 0, 7);

  Band& r = *(rlb_10_Sistema = &FBandas.Nova(BandType::ColumnFooter, "rlb_10_Sistema", 19));
  Rotulo(r, "rllDataHoraImpressao", "", 0, 4, 440, 12, 0, 7);
  Rotulo(r, "rllblSistema", "", 440, 4, kLarguraEvento - 440, 12, 0, 7, false, Alignment::Right);
  rlb_08_HeaderItens = &FBandas.Nova(BandType::ColumnFooter, "rlb_08_HeaderItens", 16);
}

void TfrmMDFeDAEventoRLRetrato::Escalar(double fator) { FBandas.Escalar(fator); }

// ---- Portrait form: preparation -------------------------------------------------------------

void TfrmMDFeDAEventoRLRetrato::rlEventoBeforePrint() {
  RLMDFeEvento.Title = "Evento: " + foundation::FormatarNumeroBrasil(fpEventoMDFe->InfEvento.nSeqEvento, "000,000,000");
  // A preview is a file named by the report's title: each event's preview is named as its PDF
  // is, so that the previews of several events stand side by side instead of replacing each
  // other.
  if (fpDAMDFe->MostraPreview)
    RLMDFeEvento.Title = foundation::FiltrarDigitos(fpEventoMDFe->InfEvento.Id) + "-procEventoMDFe";
  TDFeReportFortes::AjustarMargem(RLMDFeEvento, *fpDAMDFe);
}

void TfrmMDFeDAEventoRLRetrato::rlb_01_TituloBeforePrint() {
  const Titulo* t = TituloDoTipo(fpEventoMDFe->InfEvento.tpEvento);
  if (!t) t = &kTituloDoFormulario;
  FBandas.L("rllLinha1").Caption = t->linha1;
  for (auto [nome, texto] : {std::pair{"rllLinha2", t->linha2}, std::pair{"rllLinha3", t->linha3}}) {
    Memo& linha = FBandas.M(nome);
    linha.Lines = texto;
    linha.Font.Size = 10;
    TDFeReportFortes::DiminuirFonteSeNecessario(linha, 6);
  }
}

void TfrmMDFeDAEventoRLRetrato::rlb_02_DocumentoBeforePrint(bool& PrintIt) {
  PrintIt = fpMDFe != nullptr;
  if (!PrintIt) return;
  const TMDFe& mdfe = *fpMDFe;
  FBandas.L("rllModelo").Caption = mdfe.Ide.modelo;
  FBandas.L("rllSerie").Caption = std::to_string(mdfe.Ide.serie);
  FBandas.L("rllNumMDFe").Caption = foundation::FormatarNumeroBrasil(mdfe.Ide.nMDF, "000,000,000");
  FBandas.L("rllEmissao").Caption = foundation::DataHoraParaTexto(mdfe.Ide.dhEmi, "DD/MM/YYYY hh:nn:ss");
  const std::string chave = rtl::Utf8Copy(mdfe.infMDFe.Id, 5, 44);
  FBandas.L("rllChave").Caption = dfe::FormatarChaveEmBlocos(chave);
  static_cast<report::Barcode*>(Controle("rlbCodigoBarras"))->Caption = chave;
}

void TfrmMDFeDAEventoRLRetrato::rlb_03_EmitenteBeforePrint(bool& PrintIt) {
  PrintIt = fpMDFe != nullptr;
  if (!PrintIt) return;
  const Temit& emit = fpMDFe->emit;
  const TenderEmit& e = emit.enderEmit;
  FBandas.L("rllRazaoSocial").Caption = emit.xNome;
  FBandas.L("rllCNPJ").Caption = foundation::MascararCNPJouCPF(emit.CNPJCPF);
  FBandas.L("rllEndereco").Caption = e.xLgr + ", " + e.nro;
  FBandas.L("rllBairro").Caption = e.xBairro;
  FBandas.L("rllCEP").Caption = foundation::MascararCEPSeHouver(e.CEP);
  FBandas.L("rllMunicipio").Caption = e.xMun + " - " + e.UF;
  FBandas.L("rllFone").Caption = foundation::MascararTelefone(e.fone);
  FBandas.L("rllInscEstadual").Caption = emit.IE;
}

void TfrmMDFeDAEventoRLRetrato::rlb_05_EventoBeforePrint() {
  const TInfEvento& evento = fpEventoMDFe->InfEvento;
  const TRetInfEvento& ret = fpEventoMDFe->RetInfEvento;
  const Titulo* t = TituloDoTipo(evento.tpEvento);
  FBandas.L("rllTituloEvento").Caption = (t ? t : &kTituloDoFormulario)->evento;
  FBandas.L("rllOrgao").Caption = std::to_string(evento.cOrgao());
  FBandas.L("rllAmbiente").Caption =
      evento.tpAmb == TOrvoTipoAmbiente::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  FBandas.L("rllEmissaoEvento").Caption = foundation::DataHoraParaTexto(evento.dhEvento);
  FBandas.L("rllTipoEvento").Caption = evento.TipoEvento();
  FBandas.L("rllDescricaoEvento").Caption = evento.DescEvento();
  FBandas.L("rllSequenciaEvento").Caption = std::to_string(evento.nSeqEvento);
  FBandas.L("rllStatus").Caption = reports::StatusDaResposta(ret.cStat, ret.xMotivo);
  FBandas.L("rllProtocolo").Caption = reports::ProtocoloDaResposta(ret.nProt, ret.dhRegEvento);
}

void TfrmMDFeDAEventoRLRetrato::rlb_06_DescricaoBeforePrint(bool& PrintIt) {
  const TInfEvento& evento = fpEventoMDFe->InfEvento;
  const TDetEvento& det = evento.detEvento;
  const bool conhecido = TituloDoTipo(evento.tpEvento) != nullptr;
  const bool homologacao = evento.tpAmb == TOrvoTipoAmbiente::taHomologacao;
  PrintIt = conhecido || homologacao;
  if (!PrintIt) return;
  FBandas.L("rllMsgTeste").Visible = homologacao;
  Memo& descricao = FBandas.M("rlmDescricao");
  descricao.Visible = conhecido;
  descricao.Clear();
  // The blanks inside the captions line the colons up in the fixed-pitch font.
  switch (evento.tpEvento) {
    case TOrvoTipoEvento::teCancelamento:
      descricao.AddLine("Protocolo do MDFe Cancelado: " + det.nProt);
      descricao.AddLine("Motivo do Cancelamento     : " + det.xJust);
      break;
    case TOrvoTipoEvento::teEncerramento:
      descricao.AddLine("Protocolo do MDFe Encerrado: " + det.nProt);
      descricao.AddLine("Data do Encerramento       : " + rtl::DateToStr(det.dtEnc));
      descricao.AddLine("Código da UF               : " + std::to_string(det.cUF));
      descricao.AddLine("Código do Município        : " + std::to_string(det.cMun));
      break;
    case TOrvoTipoEvento::teInclusaoCondutor:
      descricao.AddLine("Dados do Motorista");
      descricao.AddLine("CPF : " + det.CPF);
      descricao.AddLine("Nome: " + det.xNome);
      break;
    case TOrvoTipoEvento::teInclusaoDFe:
      descricao.AddLine("Chaves das NF-e - Local de Carregamento: " + det.xMunCarrega);
      for (int i = 0; i < det.infDoc.Count(); ++i)
        descricao.AddLine(det.infDoc[i]->chNFe + " - " + det.infDoc[i]->xMunDescarga);
      break;
    case TOrvoTipoEvento::tePagamentoOperacao: descricao.AddLine("Protocolo do MDFe Pago: " + det.nProt); break;
    case TOrvoTipoEvento::teConfirmaServMDFe:
      descricao.AddLine("Protocolo de Confirmação do Serviço: " + det.nProt);
      break;
    case TOrvoTipoEvento::teAlteracaoPagtoServMDFe:
      descricao.AddLine("Protocolo de Alteração do MDFe Pago: " + det.nProt);
      break;
    default: break;
  }
  // The test notice goes below the description.
  Label& teste = FBandas.L("rllMsgTeste");
  const double fim = descricao.Visible
                         ? descricao.Top + report::TextHeight(descricao.Font, descricao.Lines, descricao.Width)
                         : descricao.Top;
  teste.Top = std::max(40.0, fim + 6);
  // The band and its frame grow with the description.
  const double altura = std::max(112.0, (teste.Visible ? teste.Bottom() : fim) + 6);
  rlb_06_Descricao->Height = altura;
  Controle("rlb_06_Descricao_Moldura")->Height = altura;
}

void TfrmMDFeDAEventoRLRetrato::rlb_10_SistemaBeforePrint() {
  FBandas.L("rllDataHoraImpressao").Caption =
      "DATA E HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now(), "DD/MM/YYYY hh:nn:ss");
  FBandas.L("rllblSistema").Caption = fpDAMDFe->Sistema + " - " + fpDAMDFe->Usuario;
}

}  // namespace orvo::mdfe
