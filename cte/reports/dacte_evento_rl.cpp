// cte/reports/dacte_evento_rl.cpp
#include "cte/reports/dacte_evento_rl.h"

#include <algorithm>
#include <filesystem>

#include "cte/messages/cte_evento_class.h"
#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl.h"
#include "cte/reports/dacte_rl_class.h"
#include "dfe/dfe_util.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/report/graphics.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using reports::Memorando;
using reports::Moldura;
using reports::Rotulo;

namespace {

constexpr double kLargura = 741;
constexpr double kLegenda = 6;
constexpr double kValor = 9;

// The five lines of the conditions of use of the correction letter, as the printout shows them.
constexpr const char* kCondicoesCCe[] = {
    "A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularização",
    "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde que o "
    "erro nao esteja relacionado com:",
    "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de preço, "
    "quantidade, valor da prestação;",
    "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatário;",
    "III - a data de emissão ou de saída."};

struct TituloDoEvento {
  TOrvoTipoEvento tipo;
  const char* cabecalho;  // the page's title
  const char* secao;      // the heading of the event's data
};

// The eleven event types the printout knows; any other keeps the correction letter's captions.
constexpr TituloDoEvento kTitulos[] = {
    {TOrvoTipoEvento::teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {TOrvoTipoEvento::teCancelamento, "CANCELAMENTO", "CANCELAMENTO"},
    {TOrvoTipoEvento::teEPEC, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC",
     "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA"},
    {TOrvoTipoEvento::teMultiModal, "REGISTROS DO MULTIMODAL", "REGISTROS DO MULTIMODAL"},
    {TOrvoTipoEvento::tePrestDesacordo, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "PRESTAÇÃO DE SERVIÇO EM DESACORDO"},
    {TOrvoTipoEvento::teGTV, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DA GTV"},
    {TOrvoTipoEvento::teComprEntrega, "COMPROVANTE DE ENTREGA", "COMPROVANTE DE ENTREGA"},
    {TOrvoTipoEvento::teCancComprEntrega, "CANCELAMENTO DO COMPROVANTE DE ENTREGA",
     "CANCELAMENTO DO COMPROVANTE DE ENTREGA"},
    {TOrvoTipoEvento::teCancPrestDesacordo, "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO",
     "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO"},
    {TOrvoTipoEvento::teInsucessoEntregaCTe, "INSUCESSO NA ENTREGA", "INSUCESSO NA ENTREGA"},
    {TOrvoTipoEvento::teCancInsucessoEntregaCTe, "CANCELAMENTO DO INSUCESSO NA ENTREGA",
     "CANCELAMENTO DO INSUCESSO NA ENTREGA"},
};

const TituloDoEvento* TituloDe(TOrvoTipoEvento tipo) {
  for (const TituloDoEvento& t : kTitulos)
    if (t.tipo == tipo) return &t;
  return nullptr;
}

std::string Coordenada(double valor) { return foundation::FormatarNumeroBrasil(valor, "#0.000000"); }
std::string Valor2(const Currency& valor) { return foundation::FormatarNumeroBrasil(valor.ToDouble(), "#0.00"); }

// A caption over its value inside a framed cell.
void Campo(Band& b, const std::string& nome, const std::string& legenda, double esquerda, double topo, double largura,
           Alignment alinhamento = Alignment::Left) {
  Rotulo(b, nome + "_Titulo", legenda, esquerda + 3, topo + 1, largura - 6, 9, 0, kLegenda);
  Rotulo(b, nome, "", esquerda + 3, topo + 11, largura - 6, 14, 0, kValor, false, alinhamento);
}

void Divisoes(Band& b, double topo, double altura, std::initializer_list<double> xs) {
  for (double x : xs) reports::Linha(b, "", report::Shape::Kind::VerticalLine, x, topo, altura);
}

}  // namespace

// ---- Base form -------------------------------------------------------------------------------

TfrmCTeDAEventoRL::TfrmCTeDAEventoRL() {
  RLCTeEvento.Title = "DACTe";
  reports::PapelA4(RLCTeEvento.PageSetup, 7);
  RLPDFFilter1.DisplayName = "Documento PDF";
}

TfrmCTeDAEventoRL::~TfrmCTeDAEventoRL() = default;

std::unique_ptr<TfrmCTeDAEventoRL> TfrmCTeDAEventoRL::CriarPara(TOrvoCTeDACTeRL& ADACTe,
                                                                const TInfEventoCollectionItem& AEventoCTe,
                                                                const TCTe* ACTe) {
  std::unique_ptr<TfrmCTeDAEventoRL> form = std::make_unique<TfrmCTeDAEventoRLRetrato>();
  form->fpDACTe = &ADACTe;
  form->fpEventoCTe = &AEventoCTe;
  if (ACTe) form->fpCTe = ACTe;
  if (const double fator = reports::FatorDeEscala(ADACTe)) form->Escalar(fator);
  return form;
}

// The event's own title over the CT-e's information: "CARTA DE CORREÇÃO ELETRÔNICA - Conhecimento
// nº 000.000.781", not the DACTE's.
report::DocumentInfo TfrmCTeDAEventoRL::Informacoes(const TCTe* ACTe) const {
  report::DocumentInfo info = ACTe ? InformacoesDoCTe(*ACTe) : report::DocumentInfo{};
  const TituloDoEvento* titulo = fpEventoCTe ? TituloDe(fpEventoCTe->InfEvento.tpEvento) : nullptr;
  const std::string evento = titulo ? titulo->secao : "EVENTO";
  info.Title = ACTe ? evento + " - Conhecimento nº " + foundation::FormatarNumeroBrasil(ACTe->ide.nCT, "000,000,000")
                    : evento;
  return info;
}

void TfrmCTeDAEventoRL::Imprimir(TOrvoCTeDACTeRL& ADACTe, const TInfEventoCollectionItem& AEventoCTe,
                                 const TCTe* ACTe) {
  std::unique_ptr<TfrmCTeDAEventoRL> form = CriarPara(ADACTe, AEventoCTe, ACTe);
  reports::TDFeReportFortes::AjustarMargem(form->RLCTeEvento, ADACTe);
  // A preview is named as the event's PDF is.
  if (ADACTe.MostraPreview)
    form->RLCTeEvento.Title = foundation::FiltrarDigitos(AEventoCTe.InfEvento.Id) + "-procEventoCTe";
  reports::ImprimirRelatorio(form->RLCTeEvento, ADACTe, form->Informacoes(ACTe));
}

void TfrmCTeDAEventoRL::SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TInfEventoCollectionItem& AEventoCTe,
                                  const std::string& AFile, const TCTe* ACTe) {
  std::unique_ptr<TfrmCTeDAEventoRL> form = CriarPara(ADACTe, AEventoCTe, ACTe);
  reports::TDFeReportFortes::AjustarMargem(form->RLCTeEvento, ADACTe);
  reports::SalvarRelatorioPDF(form->RLCTeEvento, form->RLPDFFilter1, ADACTe, AFile, form->Informacoes(ACTe));
}

void TfrmCTeDAEventoRL::SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const std::vector<TEventoComCTe>& AEventos,
                                  std::string& AStream) {
  if (AEventos.empty()) return;
  std::vector<std::unique_ptr<TfrmCTeDAEventoRL>> forms;
  std::vector<reports::TRLReport*> relatorios;
  for (const auto& [evento, cte] : AEventos) {
    forms.push_back(CriarPara(ADACTe, *evento, cte));
    relatorios.push_back(&forms.back()->RLCTeEvento);
  }
  // Of one event, its CT-e's information; of several, none in particular.
  const report::DocumentInfo info =
      forms.front()->Informacoes(AEventos.size() == 1 ? AEventos.front().second : nullptr);
  reports::SalvarRelatoriosPDF(relatorios, forms.front()->RLPDFFilter1, ADACTe, AStream, info);
}

// ---- Portrait form: design ------------------------------------------------------------------

TfrmCTeDAEventoRLRetrato::TfrmCTeDAEventoRLRetrato() : FBandas(RLCTeEvento) {
  RLCTeEvento.Title = "Evento -  Retrato";
  CriarBandas();
  FBandas.Familia("Arial");
  RLCTeEvento.BeforePrint = [this](report::Report&, bool&) { PreencherDados(); };
}

void TfrmCTeDAEventoRLRetrato::Escalar(double fator) { FBandas.Escalar(fator); }

void TfrmCTeDAEventoRLRetrato::CriarBandas() {
  rlb_01_Titulo = &FBandas.Nova(BandType::Header, "rlb_01_Titulo", 73);
  rlb_02_Documento = &FBandas.Nova(BandType::Title, "rlb_02_Documento", 90);
  rlb_03_Emitente = &FBandas.Nova(BandType::Title, "rlb_03_Emitente", 120);
  rlb_04_Tomador = &FBandas.Nova(BandType::Title, "rlb_04_Tomador", 120);
  rlb_05_Evento = &FBandas.Nova(BandType::Title, "rlb_05_Evento", 120);
  rlb_06_Condicoes = &FBandas.Nova(BandType::Title, "rlb_06_Condicoes", 137);
  rlb_07_Correcao = &FBandas.Nova(BandType::Title, "rlb_07_Correcao", 352);
  rlb_10_Sistema = &FBandas.Nova(BandType::Summary, "rlb_10_Sistema", 19);

  Band& t = *rlb_01_Titulo;
  Moldura(t, "rlsTitulo", 0, 0, kLargura, 70);
  Rotulo(t, "rllLinha1", "CARTA DE CORREÇÃO ELETRÔNICA", 4, 8, kLargura - 8, 20, 0, 12, true, Alignment::Center);
  Rotulo(t, "rllLinha2", "Não possui valor fiscal, simples representação do evento indicado abaixo.", 4, 32,
         kLargura - 8, 15, 0, 10, false, Alignment::Center);
  Rotulo(t, "rllLinha3", "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.", 4, 49, kLargura - 8,
         15, 0, 10, false, Alignment::Center);

  // The CT-e: model, series, number, issue, the key and its barcode.
  Band& d = *rlb_02_Documento;
  Moldura(d, "rlsDocumento", 0, 0, kLargura, 87);
  Rotulo(d, "rllTituloDocumento", "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e", 4, 3, 370, 14, 0, 9, true);
  Moldura(d, "rlsDadosDocumento", 0, 19, 376, 30);
  Divisoes(d, 19, 30, {60, 120, 220});
  Campo(d, "rllModelo", "MODELO", 0, 20, 60, Alignment::Center);
  Campo(d, "rllSerie", "SÉRIE", 60, 20, 60, Alignment::Center);
  Campo(d, "rllNumCTe", "NÚMERO", 120, 20, 100, Alignment::Center);
  Campo(d, "rllEmissao", "DATA E HORA DE EMISSÃO", 220, 20, 156, Alignment::Center);
  Moldura(d, "rlsChave", 0, 49, 376, 38);
  Rotulo(d, "rllTituloChave", "Chave de acesso", 3, 52, 370, 9, 0, kLegenda);
  Rotulo(d, "rllChave", "", 3, 64, 370, 16, 0, 10, true, Alignment::Center);
  reports::CodigoDeBarrasDaChave(d, "rlbCodigoBarras", 380, 20, 357, 48);

  CriarParte(*rlb_03_Emitente, "EMITENTE", "Emit");
  CriarParte(*rlb_04_Tomador, "TOMADOR DO SERVIÇO", "Toma");
  // The watermark, behind the taker.
  report::Image& marca = rlb_04_Tomador->Add<report::Image>("rliMarcadAgua");
  marca.Left = 200, marca.Top = 10, marca.Width = 340, marca.Height = 100;
  marca.Center = true;
  marca.Scaled = true;
  marca.Visible = false;
  rliMarcadAgua = &marca;

  // The event and the authority's answer.
  Band& e = *rlb_05_Evento;
  Moldura(e, "rlsEvento", 0, 0, kLargura, 117);
  Rotulo(e, "rllTituloEvento", "CARTA DE CORREÇÃO ELETRÔNICA", 4, 3, kLargura - 8, 14, 0, 9, true);
  const double linhas[] = {19, 51, 83};
  for (double y : linhas) reports::Linha(e, "", report::Shape::Kind::HorizontalLine, 0, y, kLargura);
  Divisoes(e, 19, 32, {80, 400});
  Campo(e, "rllOrgao", "ORGÃO", 0, 21, 80, Alignment::Center);
  Campo(e, "rllTipoAmbiente", "AMBIENTE", 80, 21, 320);
  Campo(e, "rllEmissaoEvento", "DATA E HORA DE EMISSÃO DO EVENTO", 400, 21, 341, Alignment::Center);
  Divisoes(e, 51, 32, {80, 600});
  Campo(e, "rllTipoEvento", "EVENTO", 0, 53, 80, Alignment::Center);
  Campo(e, "rllDescricaoEvento", "DESCRIÇÃO DO EVENTO", 80, 53, 520);
  Campo(e, "rllSequencia", "SEQUÊNCIA DO EVENTO", 600, 53, 141, Alignment::Center);
  Divisoes(e, 83, 34, {400});
  Campo(e, "rllStatus", "STATUS", 0, 86, 400);
  Campo(e, "rllProtocolo", "N° PROTOCOLO", 400, 86, 341, Alignment::Center);

  // Conditions of use (or the event's description) and the homologation notice.
  Band& c = *rlb_06_Condicoes;
  Moldura(c, "rlsCondicoes", 0, 0, kLargura, 134);
  Rotulo(c, "lblTitulo_06", "CONDICÕES DE USO", 4, 3, kLargura - 8, 14, 0, 9, true);
  Memorando(c, "rlmCondicoes", 4, 20, kLargura - 8, 80, 0, 7);
  Rotulo(c, "rllMsgTeste", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 4, 100, kLargura - 8, 30, 0, 20, true,
         Alignment::Center);

  // The corrections of a correction letter, one line each.
  Band& k = *rlb_07_Correcao;
  Moldura(k, "rlsCorrecao", 0, 0, kLargura, 349);
  Rotulo(k, "rllTituloCorrecao", "CORREÇÃO", 4, 3, 300, 14, 0, 9, true);
  reports::Linha(k, "", report::Shape::Kind::HorizontalLine, 0, 19, kLargura);
  Divisoes(k, 19, 330, {50, 200, 350});
  Rotulo(k, "rllItem", "ITEM", 3, 21, 44, 10, 0, 7, true, Alignment::Center);
  Rotulo(k, "rllGrupo", "GRUPO", 53, 21, 144, 10, 0, 7, true);
  Rotulo(k, "rllCampo", "CAMPO", 203, 21, 144, 10, 0, 7, true);
  Rotulo(k, "rllValor", "VALOR", 353, 21, 385, 10, 0, 7, true);
  Memorando(k, "rlmNumItemAlterado", 3, 34, 44, 312, 0, 8).IntegralHeight = true;
  Memorando(k, "rlmGrupoAlterado", 53, 34, 144, 312, 0, 8).IntegralHeight = true;
  Memorando(k, "rlmCampoAlterado", 203, 34, 144, 312, 0, 8).IntegralHeight = true;
  Memorando(k, "rlmValorAlterado", 353, 34, 385, 312, 0, 8).IntegralHeight = true;

  Band& s = *rlb_10_Sistema;
  Rotulo(s, "rllblDataHora", "DATA E HORA DA IMPRESSÃO: ", 0, 4, 360, 12, 0, 6);
  Rotulo(s, "rllblSistema", "", 360, 4, kLargura - 360, 12, 0, 6, false, Alignment::Right);
}

void TfrmCTeDAEventoRLRetrato::CriarParte(Band& b, const std::string& titulo, const std::string& prefixo) {
  const std::string p = "rll" + prefixo;
  Moldura(b, p + "Moldura", 0, 0, kLargura, 117);
  Rotulo(b, p + "TituloParte", titulo, 4, 3, 400, 14, 0, 9, true);
  for (double y : {19.0, 51.0, 83.0}) reports::Linha(b, "", report::Shape::Kind::HorizontalLine, 0, y, kLargura);
  Divisoes(b, 19, 32, {520});
  Campo(b, p + "Nome", "NOME / RAZÃO SOCIAL", 0, 21, 520);
  Campo(b, p + "CNPJ", titulo == "EMITENTE" ? "CNPJ" : "CNPJ / CPF", 520, 21, 221, Alignment::Center);
  Divisoes(b, 51, 32, {400, 620});
  Campo(b, p + "Endereco", "ENDEREÇO", 0, 53, 400);
  Campo(b, p + "Bairro", "BAIRRO", 400, 53, 220);
  Campo(b, p + "CEP", "CEP", 620, 53, 121, Alignment::Center);
  Divisoes(b, 83, 34, {360, 540});
  Campo(b, p + "Municipio", "MUNICÍPIO", 0, 86, 360);
  Campo(b, p + "Fone", "FONE / FAX", 360, 86, 180, Alignment::Center);
  Campo(b, p + "IE", "INSCRIÇÃO ESTADUAL", 540, 86, 201, Alignment::Center);
}

// ---- Portrait form: filling -----------------------------------------------------------------

void TfrmCTeDAEventoRLRetrato::PreencherParte(const std::string& prefixo, const std::string& nome,
                                              const std::string& CNPJCPF, const std::string& xLgr,
                                              const std::string& nro, const std::string& xBairro, int CEP,
                                              const std::string& xMun, const std::string& UF,
                                              const std::string& fone, const std::string& IE) {
  const std::string p = "rll" + prefixo;
  FBandas.L(p + "Nome").Caption = nome;
  FBandas.L(p + "CNPJ").Caption = foundation::MascararCNPJouCPF(CNPJCPF);
  FBandas.L(p + "Endereco").Caption = xLgr + ", " + nro;
  FBandas.L(p + "Bairro").Caption = xBairro;
  FBandas.L(p + "CEP").Caption = foundation::MascararCEPSeHouver(CEP);
  FBandas.L(p + "Municipio").Caption = xMun + " - " + UF;
  FBandas.L(p + "Fone").Caption = foundation::MascararTelefone(fone);
  FBandas.L(p + "IE").Caption = IE;
}

// The taker of a CT-e by its role (or the other party named as taker); of a CT-e OS, its own
// taker.
void TfrmCTeDAEventoRLRetrato::PreencherTomador() {
  const TCTe& c = *fpCTe;
  auto parte = [this](const std::string& nome, const std::string& doc, const TEndereco& e, const std::string& fone,
                      const std::string& ie) {
    PreencherParte("Toma", nome, doc, e.xLgr, e.nro, e.xBairro, e.CEP, e.xMun, e.UF, fone, ie);
  };
  if (c.ide.modelo == 67) {
    parte(c.toma.xNome, c.toma.CNPJCPF, c.toma.enderToma, c.toma.fone, c.toma.IE);
    return;
  }
  if (c.ide.modelo != 57) return;
  const TToma4& t4 = c.ide.toma4;
  if (!t4.xNome.empty()) {
    parte(t4.xNome, t4.CNPJCPF, t4.enderToma, t4.fone, t4.IE);
    return;
  }
  switch (c.ide.toma03.Toma) {
    case TqzteTomador::tmRemetente: parte(c.rem.xNome, c.rem.CNPJCPF, c.rem.enderReme, c.rem.fone, c.rem.IE); break;
    case TqzteTomador::tmExpedidor:
      parte(c.exped.xNome, c.exped.CNPJCPF, c.exped.enderExped, c.exped.fone, c.exped.IE);
      break;
    case TqzteTomador::tmRecebedor:
      parte(c.receb.xNome, c.receb.CNPJCPF, c.receb.enderReceb, c.receb.fone, c.receb.IE);
      break;
    case TqzteTomador::tmDestinatario:
      parte(c.dest.xNome, c.dest.CNPJCPF, c.dest.enderDest, c.dest.fone, c.dest.IE);
      break;
    default: break;
  }
}

void TfrmCTeDAEventoRLRetrato::PreencherDados() {
  const TInfEvento& evento = fpEventoCTe->InfEvento;
  const TRetInfEvento& ret = fpEventoCTe->RetInfEvento;
  const TituloDoEvento* titulo = TituloDe(evento.tpEvento);

  RLCTeEvento.Title = "Evento: " + foundation::FormatarNumeroBrasil(evento.nSeqEvento, "000,000,000");
  if (fpDACTe->MostraPreview) RLCTeEvento.Title = foundation::FiltrarDigitos(evento.Id) + "-procEventoCTe";
  FBandas.L("rllLinha1").Caption = titulo ? titulo->cabecalho : kTitulos[0].cabecalho;

  // The CT-e, its issuer and its taker only when the CT-e is at hand.
  rlb_02_Documento->Visible = rlb_03_Emitente->Visible = rlb_04_Tomador->Visible = fpCTe != nullptr;
  if (fpCTe) {
    const TCTe& c = *fpCTe;
    const std::string chave = foundation::FiltrarDigitos(c.infCTe.Id);
    FBandas.L("rllModelo").Caption = std::to_string(c.ide.modelo);
    FBandas.L("rllSerie").Caption = std::to_string(c.ide.serie);
    FBandas.L("rllNumCTe").Caption = foundation::FormatarNumeroBrasil(c.ide.nCT, "000,000,000");
    FBandas.L("rllEmissao").Caption = foundation::DataHoraParaTexto(c.ide.dhEmi);
    FBandas.L("rllChave").Caption = dfe::FormatarChaveEmBlocos(chave);
    static_cast<report::Barcode*>(Controle("rlbCodigoBarras"))->Caption = chave;
    const TEnderEmit& e = c.emit.enderEmit;
    PreencherParte("Emit", c.emit.xNome, c.emit.CNPJ, e.xLgr, e.nro, e.xBairro, e.CEP, e.xMun, e.UF, e.fone,
                   c.emit.IE);
    PreencherTomador();
  }
  // The watermark shows whether or not a CT-e is given, when its file exists.
  rliMarcadAgua->Visible = !fpDACTe->MarcadAgua.empty() && std::filesystem::exists(fpDACTe->MarcadAgua);
  if (rliMarcadAgua->Visible) rliMarcadAgua->LoadFromFile(fpDACTe->MarcadAgua);

  // The event and its reply.
  FBandas.L("rllTituloEvento").Caption = titulo ? titulo->secao : kTitulos[0].secao;
  FBandas.L("rllOrgao").Caption = std::to_string(evento.cOrgao());
  FBandas.L("rllTipoAmbiente").Caption =
      evento.tpAmb == TOrvoTipoAmbiente::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  FBandas.L("rllEmissaoEvento").Caption = foundation::DataHoraParaTexto(evento.dhEvento);
  FBandas.L("rllTipoEvento").Caption = evento.TipoEvento();
  FBandas.L("rllDescricaoEvento").Caption = evento.DescEvento();
  FBandas.L("rllSequencia").Caption = std::to_string(evento.nSeqEvento);
  FBandas.L("rllStatus").Caption = reports::StatusDaResposta(ret.cStat, ret.xMotivo);
  FBandas.L("rllProtocolo").Caption = reports::ProtocoloDaResposta(ret.nProt, ret.dhRegEvento);

  PreencherCondicoes();

  // The corrections of a correction letter; a value that wraps keeps the other columns on its
  // row.
  rlb_07_Correcao->Visible = evento.tpEvento == TOrvoTipoEvento::teCCe;
  Memo& item = FBandas.M("rlmNumItemAlterado");
  Memo& grupo = FBandas.M("rlmGrupoAlterado");
  Memo& campo = FBandas.M("rlmCampoAlterado");
  Memo& valor = FBandas.M("rlmValorAlterado");
  item.Clear(), grupo.Clear(), campo.Clear(), valor.Clear();
  const TInfCorrecaoCollection& correcoes = evento.detEvento.infCorrecao;
  const double linha = report::TextHeight(valor.Font, "0", valor.Width);
  for (int i = 0; i < correcoes.Count(); ++i) {
    const TInfCorrecaoCollectionItem& k = *correcoes.Items(i);
    const int linhas =
        std::max(1, static_cast<int>(report::TextHeight(valor.Font, k.valorAlterado, valor.Width) / linha + 0.5));
    const std::string resto(static_cast<size_t>(linhas - 1), '\n');
    item.AddLine(std::to_string(k.nroItemAlterado) + resto);
    grupo.AddLine(k.grupoAlterado + resto);
    campo.AddLine(k.campoAlterado + resto);
    valor.AddLine(k.valorAlterado);
  }

  FBandas.L("rllblDataHora").Caption = "DATA E HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now());
  FBandas.L("rllblSistema").Caption = reports::JuntarPartesPreenchidas({fpDACTe->Sistema, fpDACTe->Usuario}, " - ");
}

void TfrmCTeDAEventoRLRetrato::PreencherCondicoes() {
  const TInfEvento& evento = fpEventoCTe->InfEvento;
  const TDetEvento& det = evento.detEvento;
  const bool conhecido = TituloDe(evento.tpEvento) != nullptr;
  const bool homologacao = evento.tpAmb == TOrvoTipoAmbiente::taHomologacao;
  rlb_06_Condicoes->Visible = conhecido || homologacao;
  FBandas.L("rllMsgTeste").Visible = homologacao;
  Label& titulo = FBandas.L("lblTitulo_06");
  Memo& memo = FBandas.M("rlmCondicoes");
  memo.Visible = conhecido;
  memo.Clear();
  titulo.Caption = "CONDICÕES DE USO";
  if (!conhecido) return;
  titulo.Caption = "DESCRIÇÃO";
  switch (evento.tpEvento) {
    case TOrvoTipoEvento::teCCe:
      titulo.Caption = "CONDIÇÕES DE USO";
      for (const char* l : kCondicoesCCe) memo.AddLine(l);
      break;
    case TOrvoTipoEvento::teCancelamento:
      memo.AddLine("Protocolo do CTe Cancelado: " + det.nProt);
      memo.AddLine("Motivo do Cancelamento    : " + det.xJust);
      memo.AddLine("Chave do CTe Cancelado    : " + evento.chCTe);
      break;
    case TOrvoTipoEvento::teEPEC:
      memo.AddLine("Motivo do EPEC     : " + det.xJust);
      memo.AddLine("Valor do ICMS      : " + Valor2(det.vICMS));
      memo.AddLine("Valor da Prestação : " + Valor2(det.vTPrest));
      memo.AddLine("Valor da Carga     : " + Valor2(det.vCarga));
      memo.AddLine("UF de inicio/fim da prestação: " + det.UFIni + " / " + det.UFFim);
      break;
    case TOrvoTipoEvento::teMultiModal:
      memo.AddLine("Registro : " + det.xRegistro);
      memo.AddLine("Documento: " + det.nDoc);
      break;
    case TOrvoTipoEvento::tePrestDesacordo:
      titulo.Caption = "JUSTIFICATIVA";
      memo.AddLine(det.xOBS);
      break;
    case TOrvoTipoEvento::teGTV:
      titulo.Caption = "INFORMAÇÕES DO GTV";
      if (det.infGTV.Count() > 0) {
        memo.AddLine("Documento    : " + det.infGTV.Items(0)->nDoc);
        memo.AddLine("Identificador: " + det.infGTV.Items(0)->id);
      }
      break;
    case TOrvoTipoEvento::teComprEntrega:
      memo.AddLine("Documento: " + det.nDoc);
      memo.AddLine("Nome     : " + det.xNome);
      memo.AddLine("Latitude : " + Coordenada(det.latitude));
      memo.AddLine("Longitude: " + Coordenada(det.longitude));
      break;
    case TOrvoTipoEvento::teCancComprEntrega:
      memo.AddLine("Protocolo do Evento de Cancelamento: " + det.nProtCE);
      break;
    case TOrvoTipoEvento::teCancPrestDesacordo:
      memo.AddLine("Protocolo do Evento de Prestação Cancelado: " + det.nProt);
      break;
    case TOrvoTipoEvento::teInsucessoEntregaCTe:
      memo.AddLine("Protocolo: " + det.nProt);
      memo.AddLine("Data/Hora: " + foundation::DataHoraParaTexto(det.dhTentativaEntrega));
      memo.AddLine("Tentativa: " + std::to_string(det.nTentativa));
      memo.AddLine("Latitude : " + Coordenada(det.latitude));
      memo.AddLine("Longitude: " + Coordenada(det.longitude));
      memo.AddLine("Motivo   : " + (det.tpMotivo == TtpMotivo::tmOutro ? det.xJustMotivo
                                                                      : MotivoInsucessoCTeParaDescricao(det.tpMotivo)));
      break;
    case TOrvoTipoEvento::teCancInsucessoEntregaCTe:
      memo.AddLine("Protocolo do Evento de Cancelamento: " + det.nProt);
      break;
    default: break;
  }
}

}  // namespace orvo::cte
