// nfe/reports/danfe_evento_rl.cpp
#include "nfe/reports/danfe_evento_rl.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/events/nfe_evento_class.h"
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
using dfe::TOrvoTipoEvento;

namespace {

constexpr double kLargura = 742;
constexpr const char* kCRLF = "\r\n";

// Tags of the kinds of text, which the font settings follow.
constexpr int kTagTitulo = 10;
constexpr int kTagSecao = 30;
constexpr int kTagCabecalho = 40;
constexpr int kTagValor = 70;

const EstiloDaGrade kEstilo{6, kTagTitulo, 9, kTagValor, true};

}  // namespace

// ---- Base form -------------------------------------------------------------------------------

TfrlDANFeEventoRL::TfrlDANFeEventoRL() {
  RLEvento.Title = "DANFe";
  RLPDFFilter1.DocumentInfo.Creator = kCriadorPDFDANFe;
}

TfrlDANFeEventoRL::~TfrlDANFeEventoRL() = default;

std::unique_ptr<TfrlDANFeEventoRL> TfrlDANFeEventoRL::CriarPara(TOrvoNFeDANFeRL& ADANFe,
                                                                const nfe::TInfEventoCollectionItem& FEventoNFe,
                                                                const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrlDANFeEventoRL> form = std::make_unique<TfrlDANFeEventoRLRetrato>();
  form->fpDANFe = &ADANFe;
  form->fpEventoNFe = &FEventoNFe;
  form->fpNFe = ANFe;
  if (const double fator = FatorDeEscala(ADANFe)) form->Escalar(fator);
  return form;
}

// With a document: "Evento - Nota fiscal nº <number>" and the document's keywords.
report::DocumentInfo TfrlDANFeEventoRL::Informacoes(const TOrvoNFeDANFeRL& ADANFe, const nfe::TNFe* ANFe) {
  return TfrlDANFeRL::InformacoesDoDocumento(ANFe, "Evento", ADANFe.FormatarNumeroDocumento, true);
}

void TfrlDANFeEventoRL::Imprimir(TOrvoNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& FEventoNFe,
                                 const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrlDANFeEventoRL> form = CriarPara(ADANFe, FEventoNFe, ANFe);
  // A preview is named as the event's PDF is, apart from the preview of its document's DANFE
  // (named by the document's key).
  if (ADANFe.MostraPreview)
    form->RLEvento.Title = foundation::FiltrarDigitos(FEventoNFe.InfEvento.id) + "-procEventoNFe";
  ImprimirRelatorio(form->RLEvento, ADANFe, Informacoes(ADANFe, ANFe));
}

void TfrlDANFeEventoRL::SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& FEventoNFe,
                                  const std::string& AFile, const nfe::TNFe* ANFe) {
  std::unique_ptr<TfrlDANFeEventoRL> form = CriarPara(ADANFe, FEventoNFe, ANFe);
  SalvarRelatorioPDF(form->RLEvento, form->RLPDFFilter1, ADANFe, AFile, Informacoes(ADANFe, ANFe));
}

void TfrlDANFeEventoRL::SalvarPDF(TOrvoNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& FEventoNFe,
                                  std::string& AStream, const nfe::TNFe* ANFe) {
  SalvarPDF(ADANFe, {{&FEventoNFe, ANFe}}, AStream);
}

void TfrlDANFeEventoRL::SalvarPDF(
    TOrvoNFeDANFeRL& ADANFe,
    const std::vector<std::pair<const nfe::TInfEventoCollectionItem*, const nfe::TNFe*>>& AEventos,
    std::string& AStream) {
  if (AEventos.empty()) return;
  std::vector<std::unique_ptr<TfrlDANFeEventoRL>> forms;
  std::vector<TRLReport*> relatorios;
  for (const auto& [evento, nota] : AEventos) {
    forms.push_back(CriarPara(ADANFe, *evento, nota));
    relatorios.push_back(&forms.back()->RLEvento);
  }
  // Of one event, its document's information; of several, none in particular.
  const report::DocumentInfo info =
      forms.size() == 1 ? Informacoes(ADANFe, AEventos.front().second) : Informacoes(ADANFe, nullptr);
  SalvarRelatoriosPDF(relatorios, forms.front()->RLPDFFilter1, ADANFe, AStream, info);
}

// ---- Portrait form: design ------------------------------------------------------------------

TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato() : FBandas(RLEvento) {
  RLEvento.Title = "Danfe Retrato ";
  PapelA4(RLEvento.PageSetup, 7);
  CriarBandas();
  RLEvento.BeforePrint = [this](report::Report&, bool&) {
    AjustarLayout();
    PreencherDados();
  };
  rlbCondUso->BeforePrint = [this](Band&, bool&) { AjustarCondicoesDeUso(); };
  // The watermark is centred between the top of the page and the end of the reference band.
  auto marcaDagua = [this](Band& banda) {
    if (&banda != FBandaReferencia) return;
    const double fim = banda.PrintedTop() + banda.PrintedHeight();
    rliMarcaDagua1->Top = std::trunc(fim / 2) - std::trunc(rliMarcaDagua1->Height / 2);
  };
  rlbDestinatario->AfterPrint = marcaDagua;
  rlbCorrecao->AfterPrint = marcaDagua;
}

void TfrlDANFeEventoRLRetrato::CriarBandas() {
  rlbCabecalho = &FBandas.Nova(BandType::Header, "rlbCabecalho", 86);
  rlbNFe = &FBandas.Nova(BandType::Title, "rlbNFe", 128);
  rlbEvento = &FBandas.Nova(BandType::Title, "rlbEvento", 108);
  rlbJustificativa = &FBandas.Nova(BandType::Title, "rlbJustificativa", 46);
  rlbJustificativa->AutoExpand = true;
  rlbEmitente = &FBandas.Nova(BandType::Title, "rlbEmitente", 112);
  rlbDestinatario = &FBandas.Nova(BandType::Title, "rlbDestinatario", 112);
  rlbCondUso = &FBandas.Nova(BandType::Title, "rlbCondUso", 60);
  rlbCondUso->AutoExpand = true;
  rlbCorrecao = &FBandas.Nova(BandType::Summary, "rlbCorrecao", 40);
  rlbCorrecao->AutoExpand = true;
  rlbUsuario = &FBandas.Nova(BandType::Footer, "rlbUsuario", 20);

  // Header: logo, event title and the two notices.
  Band& c = *rlbCabecalho;
  Moldura(c, "rliCabecalho", 0, 0, kLargura, 82);
  report::Image& logo = c.Add<report::Image>("rliLogo");
  logo.Left = 6, logo.Top = 5, logo.Width = 76, logo.Height = 72;
  logo.Center = true;
  logo.Scaled = true;
  Rotulo(c, "rllTitulo", "NOME DO EVENTO", 8, 10, 730, 20, kTagCabecalho, 12, true, Alignment::Center);
  Rotulo(c, "rllCabecalhoLinha1", "Não possui valor fiscal. Simples representação do evento indicado abaixo.", 8, 38,
         730, 14, kTagCabecalho, 8, false, Alignment::Center);
  Rotulo(c, "rllCabecalhoLinha2", "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 8, 56, 730, 14,
         kTagCabecalho, 8, false, Alignment::Center);

  // The document: model, series, number, month and year, key and its barcode.
  Band& n = *rlbNFe;
  Rotulo(n, "rllTituloNFe", "NOTA FISCAL ELETRÔNICA", 0, 4, 400, 16, kTagSecao, 10, true);
  GradeDeCampos(n, 22, kLargura, 30,
                {{{"MODELO", "rllModeloNF", 0, 80, Alignment::Center},
                  {"SÉRIE", "rllSerieNF", 80, 80, Alignment::Center},
                  {"NÚMERO", "rllNumNF", 160, 120, Alignment::Center},
                  {"MÊS / ANO DA EMISSÃO", "rllMesAnoEmissaoNF", 280, 130, Alignment::Center},
                  {"CHAVE DE ACESSO", "rllChaveNFe", 410, 332, Alignment::Center}}},
                kEstilo);
  CodigoDeBarrasDaChave(n, "rlbCodigoBarras", 171, 60, 400, 62);

  // The event and the authority's answer.
  Band& e = *rlbEvento;
  Rotulo(e, "rllNomeEvento", "NOME DO EVENTO", 0, 4, kLargura, 16, kTagSecao, 10, true);
  GradeDeCampos(e, 22, kLargura, 28,
                {{{"ORGAO", "rllOrgao", 0, 80, Alignment::Center},
                  {"AMBIENTE", "rllAmbiente", 80, 250},
                  {"DATA / HORA DO EVENTO", "rllDataHoraEvento", 330, 160, Alignment::Center},
                  {"EVENTO", "rllEvento", 490, 80, Alignment::Center},
                  {"DESCRIÇÃO DO EVENTO", "rllDescrEvento", 570, 172}},
                 {{"SEQUÊNCIA DO EVENTO", "rllSeqEvento", 0, 120, Alignment::Center},
                  {"VERSÃO DO EVENTO", "rllVersaoEvento", 120, 110, Alignment::Center},
                  {"STATUS", "rllStatusEvento", 230, 260},
                  {"PROTOCOLO", "rllProtocoloEvento", 490, 120, Alignment::Center},
                  {"DATA / HORA DO REGISTRO", "rllDataHoraRegistro", 610, 132, Alignment::Center}}},
                kEstilo);
  e.Height = 22 + 2 * 28 + 4;

  Band& j = *rlbJustificativa;
  Rotulo(j, "rllJustificativa", "JUSTIFICATIVA", 0, 4, 400, 16, kTagSecao, 10, true);
  Memo& just = Memorando(j, "rlmJustificativa", 4, 24, kLargura - 8, 16, 0, 9);
  just.AutoSize = true;

  CriarPartes(*rlbEmitente, "EMITENTE", "rllEmit");
  CriarPartes(*rlbDestinatario, "DESTINATÁRIO / REMETENTE", "rllDest");

  // Conditions of use (or the other kinds' description block) and the correction.
  Band& u = *rlbCondUso;
  Rotulo(u, "RLLabel21", "CONDIÇÕES DE USO", 0, 4, 500, 16, kTagSecao, 10, true);
  Moldura(u, "RLDraw50", 0, 22, kLargura, 20);
  Memo& cond = Memorando(u, "rlmCondUso", 4, 24, kLargura - 8, 16, 0, 8);
  cond.IntegralHeight = true;
  Rotulo(u, "RLLabel6", "CORREÇÃO", 0, 46, 200, 16, kTagSecao, 10, true);

  // The correction in a frame as wide as the other boxes, as tall as its text.
  Shape& molduraCorrecao = Moldura(*rlbCorrecao, "rliCorrecao", 0, 0, kLargura, 40);
  Memo& correcao = Memorando(*rlbCorrecao, "rlmCorrecao", 4, 4, kLargura - 8, 16, 0, 9);
  correcao.AutoSize = true;
  correcao.IntegralHeight = true;
  rlbCorrecao->BeforePrint = [&molduraCorrecao, &correcao](Band& banda, bool&) {
    const double fim =
        correcao.Top + std::max(correcao.Height, report::TextHeight(correcao.Font, correcao.Lines, correcao.Width)) + 4;
    molduraCorrecao.Height = std::max(40.0, fim);
    banda.Height = molduraCorrecao.Height;
  };

  Band& r = *rlbUsuario;
  Rotulo(r, "rllUsuario", "DATA / HORA DA IMPRESSÃO: 00/00/0000 00:00:00 - USUARIO", 0, 4, 400, 12, 0, 5);
  Rotulo(r, "rllSistema", "DESENVOLVIDO POR: EMPRESA RRRRRRRRRRRR", 400, 4, 342, 12, 0, 5, false, Alignment::Right);

  rliMarcaDagua1 = &RLEvento.Background().Add<report::Image>("rliMarcaDagua1");
  rliMarcaDagua1->Width = 353;
  rliMarcaDagua1->Height = 245;
  rliMarcaDagua1->Top = 400;
  rliMarcaDagua1->Center = true;
  rliMarcaDagua1->Scaled = true;
}

void TfrlDANFeEventoRLRetrato::CriarPartes(Band& banda, const char* titulo, const char* prefixo) {
  const std::string p = prefixo;
  const std::string nomes[] = {p + "Nome", p + "CNPJ", p + "Endereco", p + "Bairro", p + "CEP",
                               p + "Cidade", p + "Fone", p + "UF", p + "IE"};
  Rotulo(banda, p + "Titulo", titulo, 0, 4, 400, 16, kTagSecao, 10, true);
  GradeDeCampos(banda, 22, kLargura, 28,
                {{{"NOME / RAZÃO SOCIAL", nomes[0].c_str(), 0, 520},
                  {"CNPJ / CPF", nomes[1].c_str(), 520, 222, Alignment::Center}},
                 {{"ENDEREÇO", nomes[2].c_str(), 0, 400},
                  {"BAIRRO / DISTRITO", nomes[3].c_str(), 400, 220},
                  {"CEP", nomes[4].c_str(), 620, 122, Alignment::Center}},
                 {{"MUNICÍPIO", nomes[5].c_str(), 0, 300},
                  {"FONE / FAX", nomes[6].c_str(), 300, 180, Alignment::Center},
                  {"UF", nomes[7].c_str(), 480, 60, Alignment::Center},
                  {"INSCRIÇÃO ESTADUAL", nomes[8].c_str(), 540, 202, Alignment::Center}}},
                kEstilo);
  banda.Height = 22 + 3 * 28 + 6;
}

void TfrlDANFeEventoRLRetrato::Escalar(double fator) {
  FBandas.Escalar(fator);
  rliMarcaDagua1->Width *= fator;
  rliMarcaDagua1->Height *= fator;
}

// ---- Portrait form: preparation -------------------------------------------------------------

void TfrlDANFeEventoRLRetrato::AjustarLayout() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  TDFeReportFortes::AjustarMargem(RLEvento, danfe);
  FBandas.AplicarFonte(danfe.Fonte(), kTagValor);
  rlbEmitente->Visible = rlbDestinatario->Visible = fpNFe != nullptr;

  Label& correcao = FBandas.L("RLLabel6");
  FBandaReferencia = nullptr;
  switch (fpEventoNFe->InfEvento.tpEvento) {
    case TOrvoTipoEvento::teCCe:
      rlbJustificativa->Visible = false;
      rlbCondUso->Visible = correcao.Visible = rlbCorrecao->Visible = true;
      FBandaReferencia = rlbCorrecao;
      break;
    case TOrvoTipoEvento::teCancelamento:
    case TOrvoTipoEvento::teManifDestConfirmacao:
    case TOrvoTipoEvento::teManifDestCiencia:
    case TOrvoTipoEvento::teManifDestDesconhecimento:
    case TOrvoTipoEvento::teManifDestOperNaoRealizada:
    case TOrvoTipoEvento::teCancSubst:
      rlbJustificativa->Visible = true;
      rlbCondUso->Visible = rlbCorrecao->Visible = false;
      FBandaReferencia = rlbDestinatario;
      break;
    case TOrvoTipoEvento::teEPECNFe:
      rlbJustificativa->Visible = false;
      rlbCondUso->Visible = true;
      correcao.Visible = rlbCorrecao->Visible = false;
      FBandaReferencia = rlbCorrecao;
      break;
    default: break;
  }
  rliMarcaDagua1->Left = std::trunc(RLEvento.PageWidth() / 2) - std::trunc(rliMarcaDagua1->Width / 2);
}

void TfrlDANFeEventoRLRetrato::PreencherDados() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const nfe::TInfEvento& evento = fpEventoNFe->InfEvento;
  const nfe::TDetEvento& det = evento.detEvento;
  const nfe::TRetInfEvento& ret = fpEventoNFe->RetInfEvento;
  const std::string quebra = danfe.CaractereQuebraDeLinha();

  // 1-2. Logo (it moves the header texts to its right) and watermark.
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  const bool comLogo = TDFeReportFortes::CarregarLogo(logo, danfe.Logo);
  for (const char* nome : {"rllTitulo", "rllCabecalhoLinha1", "rllCabecalhoLinha2"}) {
    Label& l = FBandas.L(nome);
    l.Left = comLogo ? 88 : 8;
    l.Width = comLogo ? 650 : 730;
  }
  std::error_code ec;
  if (!danfe.MarcadAgua.empty() && std::filesystem::is_regular_file(danfe.MarcadAgua, ec))
    rliMarcaDagua1->LoadFromFile(danfe.MarcadAgua);

  // 3. The document's identification from the access key (positions from 1).
  const std::string& chave = evento.chNFe;
  FBandas.L("rllModeloNF").Caption = rtl::Utf8Copy(chave, 21, 2);
  FBandas.L("rllSerieNF").Caption = rtl::Utf8Copy(chave, 23, 3);
  FBandas.L("rllNumNF").Caption =
      rtl::Utf8Copy(chave, 26, 3) + "." + rtl::Utf8Copy(chave, 29, 3) + "." + rtl::Utf8Copy(chave, 32, 3);
  FBandas.L("rllMesAnoEmissaoNF").Caption = rtl::Utf8Copy(chave, 5, 2) + "/" + rtl::Utf8Copy(chave, 3, 2);
  FBandas.L("rllChaveNFe").Caption = dfe::FormatarChaveEmBlocos(chave);
  static_cast<report::Barcode*>(Controle("rlbCodigoBarras"))->Caption = chave;

  // 4. The event.
  FBandas.L("rllOrgao").Caption = std::to_string(evento.cOrgao());
  FBandas.L("rllAmbiente").Caption = evento.tpAmb == dfe::TOrvoTipoAmbiente::taProducao
                                         ? "PRODUÇÃO"
                                         : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  FBandas.L("rllDataHoraEvento").Caption = foundation::DataHoraParaTexto(evento.dhEvento, "DD/MM/YYYY hh:nn:ss");
  FBandas.L("rllEvento").Caption = evento.TipoEvento();
  FBandas.L("rllDescrEvento").Caption = evento.DescEvento();
  FBandas.L("rllSeqEvento").Caption = std::to_string(evento.nSeqEvento);
  FBandas.L("rllVersaoEvento").Caption = evento.versaoEvento;

  // 5. The authority's answer.
  Label& status = FBandas.L("rllStatusEvento");
  status.Caption = std::to_string(ret.cStat) + " - " + ret.xMotivo;
  status.Visible = ret.cStat != 0;
  FBandas.L("rllProtocoloEvento").Caption = ret.nProt;
  Label& registro = FBandas.L("rllDataHoraRegistro");
  registro.Caption = foundation::DataHoraParaTexto(ret.dhRegEvento, "DD/MM/YYYY hh:nn:ss");
  registro.Visible = ret.dhRegEvento >= rtl::EncodeDate(1900, 1, 1);

  // 6. The parties, when the document is at hand.
  if (fpNFe) {
    PreencherParte("rllEmit", fpNFe->Emit.xNome, fpNFe->Emit.CNPJCPF, fpNFe->Emit.EnderEmit, fpNFe->Emit.IE);
    PreencherParte("rllDest", fpNFe->Dest.xNome, fpNFe->Dest.CNPJCPF, fpNFe->Dest.EnderDest, fpNFe->Dest.IE);
  }

  // 7. Whatever the layout decided, these start visible again; the event type below hides
  // them where it has no use for them.
  Shape& moldura = *static_cast<Shape*>(Controle("RLDraw50"));
  Label& cabecalho = FBandas.L("RLLabel21");
  Memo& condUso = FBandas.M("rlmCondUso");
  Label& rotuloCorrecao = FBandas.L("RLLabel6");
  Memo& correcao = FBandas.M("rlmCorrecao");
  moldura.Visible = cabecalho.Visible = condUso.Visible = rlbCorrecao->Visible = true;
  rotuloCorrecao.Visible = correcao.Visible = true;

  // 8. Title and the content of the event's type.
  Label& titulo = FBandas.L("rllTitulo");
  titulo.Caption = det.descEvento;
  Memo& justificativa = FBandas.M("rlmJustificativa");
  auto esconderCondicoes = [&] {
    moldura.Visible = cabecalho.Visible = condUso.Visible = rlbCorrecao->Visible = false;
    rotuloCorrecao.Visible = correcao.Visible = false;
  };
  const auto moeda = [](const rtl::Currency& v) {
    return foundation::FormatarNumeroBrasil(v.ToDouble(), "#,###,###,###,##0.00");
  };
  switch (evento.tpEvento) {
    case TOrvoTipoEvento::teCCe:
      cabecalho.Caption = "CONDIÇÕES DE USO";
      condUso.Lines = foundation::SubstituirTextoRapido(
          foundation::SubstituirTextoRapido(det.xCondUso(), quebra, kCRLF), ": I", std::string(":") + kCRLF + "I");
      correcao.Lines = foundation::SubstituirTextoRapido(det.xCorrecao, quebra, kCRLF);
      break;
    case TOrvoTipoEvento::teCancelamento:
    case TOrvoTipoEvento::teManifDestOperNaoRealizada: justificativa.Lines = det.xJust; break;
    case TOrvoTipoEvento::teCancSubst: justificativa.Lines = det.xJust + kCRLF + det.chNFeRef; break;
    case TOrvoTipoEvento::teEPECNFe:
      titulo.Caption = "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC";
      cabecalho.Caption = "DESCRIÇÃO";
      condUso.Clear();
      condUso.AddLine("Destinatário    : " + det.dest.CNPJCPF);
      condUso.AddLine("Valor da Nota   : " + moeda(det.vNF));
      condUso.AddLine("Valor do ICMS   : " + moeda(det.vICMS));
      condUso.AddLine("Valor do ICMS ST: " + moeda(det.vST));
      break;
    case TOrvoTipoEvento::teCanPedProrrog1:
    case TOrvoTipoEvento::teCanPedProrrog2:
      cabecalho.Caption = "Identificação do Pedido Cancelado";
      condUso.Lines = det.idPedidoCancelado;
      break;
    case TOrvoTipoEvento::teComprEntregaNFe:
      cabecalho.Caption = "DESCRIÇÃO";
      condUso.Clear();
      condUso.AddLine("Destinatário: " + det.xNome);
      condUso.AddLine("Data/Hora   : " + foundation::DataHoraIso(det.dhEntrega));
      condUso.AddLine("Num. Doc.   : " + det.nDoc);
      break;
    case TOrvoTipoEvento::teAtorInteressadoNFe:
      cabecalho.Caption = "ATOR";
      condUso.Clear();
      for (int i = 0; i < det.autXML.Count(); ++i) condUso.AddLine("CNPJ/CPF: " + det.autXML[i]->CNPJCPF);
      break;
    case TOrvoTipoEvento::teInsucessoEntregaNFe:
    case TOrvoTipoEvento::teCancInsucessoEntregaNFe:
      justificativa.Lines = det.xJustMotivo;
      esconderCondicoes();
      break;
    case TOrvoTipoEvento::teConcFinanceira:
    case TOrvoTipoEvento::teCancConcFinanceira: esconderCondicoes(); break;
    default: break;
  }

  // An event without its own description is named by its type.
  if (titulo.Caption.empty()) titulo.Caption = FBandas.L("rllDescrEvento").Caption;

  // 9-10. The event's name over its data, and the footer.
  FBandas.L("rllNomeEvento").Caption = titulo.Caption;
  Label& sistema = FBandas.L("rllSistema");
  sistema.Caption = danfe.Sistema;
  sistema.Visible = !danfe.Sistema.empty();
  Label& usuario = FBandas.L("rllUsuario");
  usuario.Caption = "DATA / HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now(), "DD/MM/YYYY hh:nn:ss") +
                    " - " + danfe.Usuario;
  usuario.Visible = !danfe.Usuario.empty();
}

void TfrlDANFeEventoRLRetrato::PreencherParte(const char* prefixo, const std::string& nome,
                                              const std::string& documento, const nfe::TEndereco& e,
                                              const std::string& ie) {
  const std::string p = prefixo;
  FBandas.L(p + "Nome").Caption = nome;
  FBandas.L(p + "CNPJ").Caption = foundation::MascararCNPJouCPF(documento);
  FBandas.L(p + "Endereco").Caption = e.xLgr + ", " + e.nro + (e.xCpl.empty() ? "" : " " + e.xCpl);
  FBandas.L(p + "Bairro").Caption = e.xBairro;
  FBandas.L(p + "CEP").Caption = foundation::MascararCEPSeHouver(e.CEP);
  FBandas.L(p + "Cidade").Caption = e.xMun;
  FBandas.L(p + "Fone").Caption = foundation::MascararTelefone(e.fone);
  FBandas.L(p + "UF").Caption = e.UF;
  FBandas.L(p + "IE").Caption = ie;
}

// The conditions grow with their whole lines; the frame holds them and "CORREÇÃO" follows.
void TfrlDANFeEventoRLRetrato::AjustarCondicoesDeUso() {
  Memo& cond = FBandas.M("rlmCondUso");
  Shape& moldura = *static_cast<Shape*>(Controle("RLDraw50"));
  Label& rotulo = FBandas.L("RLLabel6");
  cond.Height = std::max(16.0, report::TextHeight(cond.Font, cond.Lines, cond.Width));
  moldura.Height = cond.Height + 4;
  rotulo.Top = moldura.Bottom() + 4;
  rlbCondUso->Height = (rotulo.Visible ? rotulo.Bottom() : moldura.Bottom()) + 2;
}

}  // namespace orvo::reports
