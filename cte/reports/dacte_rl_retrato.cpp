// cte/reports/dacte_rl_retrato.cpp
#include "cte/reports/dacte_rl_retrato.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "cte/reports/dacte_documentos.h"
#include "cte/reports/dacte_rl_class.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::cte {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using report::Shape;
using reports::Linha;
using reports::Memorando;
using reports::Moldura;
using reports::Rotulo;

namespace {

constexpr double kLargura = 741;
// Text sizes (points) of captions, values and the small print of the stubs.
constexpr double kTitulo = 5.5;
constexpr double kValor = 7;
constexpr double kTituloBanda = 7;

// The address of the national CT-e portal the authenticity line names, as the program carries it.
std::string PortalNacionalCTe() {
  const auto recurso = resources::FindResource("dacte/portal_cte.txt");
  return recurso ? rtl::Trim(std::string(*recurso)) : std::string();
}

bool Simplificado(const TCTe& c) {
  return c.ide.tpCTe == TqzteTipoCTe::tcCTeSimp || c.ide.tpCTe == TqzteTipoCTe::tcSubstCTeSimpl;
}

std::string Numero(int nCT) { return foundation::FormatarNumeroBrasil(nCT, "000,000,000"); }

// A caption over a field and the field's value under it. The caption sits half a unit above the
// place it is given, so its cedillas and descenders stay clear of the value's capitals.
Label& Legenda(Band& b, const std::string& nome, const std::string& texto, double esquerda, double topo,
               double largura) {
  return Rotulo(b, nome, texto, esquerda, topo - 0.5, largura, 8, 0, kTitulo);
}
Label& Valor(Band& b, const std::string& nome, double esquerda, double topo, double largura,
             Alignment alinhamento = Alignment::Left, bool negrito = false) {
  return Rotulo(b, nome, "", esquerda, topo, largura, 11, 0, kValor, negrito, alinhamento);
}

// The title strip of a band: the title centred over a frame of the band's width.
void TituloDaBanda(Band& b, const std::string& nome, const std::string& titulo, double altura) {
  Moldura(b, nome + "Moldura", 0, 0, kLargura, altura);
  Rotulo(b, nome + "Titulo", titulo, 0, 1, kLargura, 10, 0, kTituloBanda, true, Alignment::Center);
  Linha(b, nome + "LinhaTitulo", Shape::Kind::HorizontalLine, 0, 12, kLargura);
}

}  // namespace

TfrmDACTeRLRetrato::TfrmDACTeRLRetrato(TPosRecibo APosCanhoto) : FBandas(RLCTe) {
  RLCTe.Title = "DACTe - Retrato";
  reports::PapelA4(RLCTe.PageSetup, 7);
  CriarBandas(APosCanhoto);

  RLCTe.BeforePrint = [this](report::Report&, bool&) { RLCTeBeforePrint(); };
  auto somentePrimeiraPagina = [this](Band&, bool& imprimir) { imprimir = RLCTe.PageNumber() == 1; };
  rlb_DivisaoRecibo->BeforePrint = somentePrimeiraPagina;
  rlb_01_ReciboBarra->BeforePrint = somentePrimeiraPagina;
  rlb_01_Recibo->BeforePrint = [this](Band& b, bool& imprimir) { rlb_01_ReciboBeforePrint(b, imprimir); };
  rlb_01_Recibo_Aereo->BeforePrint = [this](Band&, bool& imprimir) {
    const TqzteTipoCTe tipo = fpCTe->ide.tpCTe;
    imprimir = RLCTe.PageNumber() == 1 && fpCTe->ide.modal == TModal::mdAereo &&
               (tipo == TqzteTipoCTe::tcNormal || tipo == TqzteTipoCTe::tcComplemento);
  };
  rlb_02_Cabecalho->BeforePrint = [this](Band& b, bool& imprimir) { rlb_02_CabecalhoBeforePrint(b, imprimir); };
  using Handler = void (TfrmDACTeRLRetrato::*)(Band&, bool&);
  const std::pair<Band*, Handler> handlers[] = {
      {rlb_03_DadosDACTe, &TfrmDACTeRLRetrato::rlb_03_DadosDACTeBeforePrint},
      {rlb_03_DadosDACTe_OS, &TfrmDACTeRLRetrato::rlb_03_DadosDACTe_OSBeforePrint},
      {rlb_04_DadosNotaFiscal, &TfrmDACTeRLRetrato::rlb_04_DadosNotaFiscalBeforePrint},
      {rlb_05_Complemento, &TfrmDACTeRLRetrato::rlb_05_ComplementoBeforePrint},
      {rlb_06_ProdutosPerigosos, &TfrmDACTeRLRetrato::rlb_06_ProdutosPerigososBeforePrint},
      {rlb_CTeOS_PrestacaoServico, &TfrmDACTeRLRetrato::rlb_CTeOS_PrestacaoServicoBeforePrint},
      {rlb_06_ValorPrestacao, &TfrmDACTeRLRetrato::rlb_06_ValorPrestacaoBeforePrint},
      {rlb_07_HeaderItens, &TfrmDACTeRLRetrato::rlb_07_HeaderItensBeforePrint},
      {rlb_Cte_Anulado_Substituido, &TfrmDACTeRLRetrato::rlb_Cte_Anulado_SubstituidoBeforePrint},
      {rlb_Fluxo_Carga, &TfrmDACTeRLRetrato::rlb_Fluxo_CargaBeforePrint},
      {rlb_09_Obs, &TfrmDACTeRLRetrato::rlb_09_ObsBeforePrint},
      {rlb_06_VeiculosNovos, &TfrmDACTeRLRetrato::rlb_06_VeiculosNovosBeforePrint},
      {rlb_Dados_Seguradora, &TfrmDACTeRLRetrato::rlb_Dados_SeguradoraBeforePrint},
      {rlb_10_ModRodFracionado, &TfrmDACTeRLRetrato::rlb_10_ModRodFracionadoBeforePrint},
      {rlb_11_ModRodLot104, &TfrmDACTeRLRetrato::rlb_11_ModRodLot104BeforePrint},
      {rlb_12_ModAereo, &TfrmDACTeRLRetrato::rlb_12_ModAereoBeforePrint},
      {rlb_13_ModAquaviario, &TfrmDACTeRLRetrato::rlb_13_ModAquaviarioBeforePrint},
      {rlb_16_DadosExcEmitente, &TfrmDACTeRLRetrato::rlb_16_DadosExcEmitenteBeforePrint},
      {rlb_17_Sistema, &TfrmDACTeRLRetrato::rlb_17_SistemaBeforePrint},
  };
  for (const auto& [banda, handler] : handlers)
    banda->BeforePrint = [this, handler](Band& b, bool& imprimir) { (this->*handler)(b, imprimir); };
  for (Band* b : {rlb_14_ModFerroviario, rlb_15_ModDutoviario}) b->BeforePrint = somentePrimeiraPagina;
  rlb_07_HeaderItens->AfterPrint = [this](Band&) { rlb_07_HeaderItensPrinted = true; };

  // The documents that page 1 cannot take continue on further pages: one record a page while
  // rows remain, each record's empty line opening its page (whose header bands list the rows).
  RLCTe.OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    FRegistro = RecNo;
    Eof = RecNo > 1 && !RestamDocumentos();
  };
  Band& continuacao = RLCTe.AddBand(BandType::Detail, "rlbContinuacao", 0);
  continuacao.BeforePrint = [this](Band&, bool&) {
    if (FRegistro > 1) RLCTe.NewPage();
  };
  rlb_06_ValorPrestacao->AfterPrint = [this](Band&) { rlb_06_ValorPrestacaoPrinted = true; };
}

Shape& TfrmDACTeRLRetrato::S(const std::string& nome) const {
  return *static_cast<Shape*>(FBandas.Controle(nome));
}

// ---- Design --------------------------------------------------------------------------------------

void TfrmDACTeRLRetrato::CriarBandas(TPosRecibo APosCanhoto) {
  auto banda = [this](BandType tipo, const char* nome, double altura) { return &FBandas.Nova(tipo, nome, altura); };
  auto divisao = [&](BandType tipo) { rlb_DivisaoRecibo = banda(tipo, "rlb_DivisaoRecibo", 12); };
  auto canhotos = [&](BandType tipo) {
    rlb_01_ReciboBarra = banda(tipo, "rlb_01_ReciboBarra", 65);
    rlb_01_Recibo = banda(tipo, "rlb_01_Recibo", 72);
  };
  switch (APosCanhoto) {
    case TPosRecibo::prCabecalho:
      canhotos(BandType::Header);
      divisao(BandType::Header);
      break;
    case TPosRecibo::prRodape: break;
    case TPosRecibo::prEsquerda:
      divisao(BandType::Header);
      canhotos(BandType::Header);
      break;
  }
  rlb_01_Recibo_Aereo = banda(BandType::Header, "rlb_01_Recibo_Aereo", 116);
  rlb_02_Cabecalho = banda(BandType::Header, "rlb_02_Cabecalho", 184);
  rlb_03_DadosDACTe = banda(BandType::Header, "rlb_03_DadosDACTe", 202);
  rlb_03_DadosDACTe_OS = banda(BandType::Header, "rlb_03_DadosDACTe_OS", 69);
  rlb_04_DadosNotaFiscal = banda(BandType::Header, "rlb_04_DadosNotaFiscal", 90);
  rlb_05_Complemento = banda(BandType::Header, "rlb_05_Complemento", 81);
  rlb_06_ProdutosPerigosos = banda(BandType::Header, "rlb_06_ProdutosPerigosos", 83);
  rlb_CTeOS_PrestacaoServico = banda(BandType::Header, "rlb_CTeOS_PrestacaoServico", 77);
  rlb_06_ValorPrestacao = banda(BandType::Header, "rlb_06_ValorPrestacao", 117);
  rlb_07_HeaderItens = banda(BandType::Header, "rlb_07_HeaderItens", 81);
  rlb_Cte_Anulado_Substituido = banda(BandType::Header, "rlb_Cte_Anulado_Substituido", 81);
  rlb_Fluxo_Carga = banda(BandType::Header, "rlb_Fluxo_Carga", 44);
  rlb_09_Obs = banda(BandType::Header, "rlb_09_Obs", 70);
  rlb_06_VeiculosNovos = banda(BandType::Header, "rlb_06_VeiculosNovos", 63);
  rlb_Dados_Seguradora = banda(BandType::Header, "rlb_Dados_Seguradora", 44);
  rlb_10_ModRodFracionado = banda(BandType::Header, "rlb_10_ModRodFracionado", 44);
  rlb_11_ModRodLot104 = banda(BandType::Header, "rlb_11_ModRodLot104", 107);
  rlb_12_ModAereo = banda(BandType::Header, "rlb_12_ModAereo", 97);
  rlb_13_ModAquaviario = banda(BandType::Header, "rlb_13_ModAquaviario", 92);
  rlb_14_ModFerroviario = banda(BandType::Header, "rlb_14_ModFerroviario", 0);
  rlb_15_ModDutoviario = banda(BandType::Header, "rlb_15_ModDutoviario", 0);
  rlb_16_DadosExcEmitente = banda(BandType::Header, "rlb_16_DadosExcEmitente", 69);
  rlb_17_Sistema = banda(BandType::Header, "rlb_17_Sistema", 16);
  if (APosCanhoto == TPosRecibo::prRodape) {
    divisao(BandType::Footer);
    canhotos(BandType::Footer);
  }

  Linha(*rlb_DivisaoRecibo, "rliDivisao", Shape::Kind::HorizontalLine, 0, 6, kLargura).PenStyle =
      report::PenStyle::Dot;
  CriarCanhoto();
  CriarCanhotoBarra();
  CriarCanhotoAereo();
  CriarCabecalho();
  CriarDemaisBandas();
}

// Standard stub: the declaration and the fields to fill in on the left, arrival and departure in
// the middle, the CT-e's number and series on the right; the frame is open at the bottom.
void TfrmDACTeRLRetrato::CriarCanhoto() {
  Band& b = *rlb_01_Recibo;
  Linha(b, "rliCanhotoTopo", Shape::Kind::HorizontalLine, 0, 0, kLargura);
  Linha(b, "rliCanhotoEsquerda", Shape::Kind::VerticalLine, 0, 0, 72);
  Linha(b, "rliCanhotoDireita", Shape::Kind::VerticalLine, kLargura, 0, 72);
  Linha(b, "rliCanhoto1", Shape::Kind::VerticalLine, 430, 0, 72);
  Linha(b, "rliCanhoto2", Shape::Kind::VerticalLine, 600, 0, 72);
  Linha(b, "rliCanhoto3", Shape::Kind::HorizontalLine, 430, 36, 170);
  Memo& resumo = Memorando(b, "rllResumoCanhotoCTe", 3, 1, 424, 8, 0, 5);
  resumo.WordWrap = false;
  resumo.Visible = false;
  Memo& declaracao = Memorando(b, "rlmDeclaracao", 3, 9, 424, 18, 0, 5.5);
  declaracao.Lines = kDeclaracaoRecebimento;
  Rotulo(b, "rllNomeCanhoto", "NOME", 3, 30, 30, 9, 0, kTitulo);
  Linha(b, "rliNomeCanhoto", Shape::Kind::HorizontalLine, 33, 38, 390);
  Rotulo(b, "rllRGCanhoto", "RG", 3, 45, 30, 9, 0, kTitulo);
  Linha(b, "rliRGCanhoto", Shape::Kind::HorizontalLine, 33, 53, 390);
  Rotulo(b, "rllAssinaturaCanhoto", "ASSINATURA / CARIMBO", 3, 59, 95, 9, 0, kTitulo);
  Linha(b, "rliAssinaturaCanhoto", Shape::Kind::HorizontalLine, 100, 68, 323);
  Rotulo(b, "rllChegada", "CHEGADA DATA/HORA", 434, 3, 160, 9, 0, kTitulo);
  Rotulo(b, "rllChegadaBranco", "__/__/__    __:__", 434, 17, 160, 12, 0, 8, false, Alignment::Center);
  Rotulo(b, "rllSaida", "SAÍDA DATA/HORA", 434, 39, 160, 9, 0, kTitulo);
  Rotulo(b, "rllSaidaBranco", "__/__/__    __:__", 434, 53, 160, 12, 0, 8, false, Alignment::Center);
  Rotulo(b, "rllCTeCanhoto", "CT-E", 602, 4, 137, 16, 0, 11, true, Alignment::Center);
  Rotulo(b, "rllNumCanhoto", "", 602, 26, 137, 14, 0, 9, true, Alignment::Center);
  Rotulo(b, "rllSerieCanhoto", "", 602, 46, 137, 14, 0, 9, true, Alignment::Center);
}

// Bar stub: declaration and summary over a line, the receipt fields under it, the number and
// series on the right above the key's barcode. Laid out for the document when it is chosen.
void TfrmDACTeRLRetrato::CriarCanhotoBarra() {
  Band& b = *rlb_01_ReciboBarra;
  Moldura(b, "rliCanhotoBarra", 0, 0, kLargura, 65);
  Memo& declaracao = Memorando(b, "rlmDeclaracaoBarra", 3, 1, 440, 14, 0, 5);
  declaracao.Font.Name = "Courier New";
  Memo& resumo = Memorando(b, "rlmResumoBarra", 3, 15, 440, 10, 0, 5);
  resumo.Font.Name = "Courier New";
  Linha(b, "rliCanhotoBarraH", Shape::Kind::HorizontalLine, 0, 35, kLargura);
  Linha(b, "rliCanhotoBarraData", Shape::Kind::VerticalLine, 120, 35, 30);
  Linha(b, "rliCanhotoBarraV", Shape::Kind::VerticalLine, 447, 0, 65);
  Label& data = Rotulo(b, "rllDataRecebimentoBarra", "DATA DE RECEBIMENTO", 3, 36, 114, 8, 0, kTitulo);
  data.Font.Name = "Arial";
  Label& ident =
      Rotulo(b, "rllIdentificacaoBarra", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 123, 36, 320, 8, 0, kTitulo);
  ident.Font.Name = "Arial";
  Rotulo(b, "rllCTeBarra", "CT-e", 450, 1, 40, 13, 0, 9, true).Font.Name = "Arial";
  Rotulo(b, "rllNumBarra", "", 490, 1, 110, 13, 0, 9, true).Font.Name = "Arial";
  Rotulo(b, "rllSerieBarra", "", 600, 1, 138, 13, 0, 9, true).Font.Name = "Arial";
  // Between the dividing line and the frame there is no room for the key's quiet zones at whole
  // units: modules of 0.96 unit (3 dots at 300 dpi, 6 at 600) leave readers the zone they need.
  reports::CodigoDeBarrasDaChave(b, "rlbCodigoBarrasCanhoto", 450, 38, 288, 26).ModuleWidth = 0.96;
}

void TfrmDACTeRLRetrato::CriarCanhotoAereo() {
  Band& b = *rlb_01_Recibo_Aereo;
  Moldura(b, "rliCanhotoAereo", 0, 0, kLargura, 114);
  Memorando(b, "rlmDeclaracaoAereo", 3, 2, 735, 9, 0, 5.5).Lines = kDeclaracaoRecebimento;
  Memo& texto = Memorando(b, "rlmTextoAereo", 3, 12, 735, 30, 0, 5);
  texto.Lines = kTextoCanhotoAereo;
  Linha(b, "rliCanhotoAereoH", Shape::Kind::HorizontalLine, 0, 44, kLargura);
  Linha(b, "rliCanhotoAereoV", Shape::Kind::VerticalLine, 370, 44, 70);
  const struct {
    const char* prefixo;
    const char* titulo;
    double esquerda;
  } blocos[] = {{"Exped", "EXPEDIDOR / REMETENTE", 3}, {"Dest", "DESTINATÁRIO / RECEBEDOR", 374}};
  for (const auto& bl : blocos) {
    const std::string p = std::string("rllAereo") + bl.prefixo;
    Rotulo(b, p + "Titulo", bl.titulo, bl.esquerda, 46, 360, 10, 0, 6.5, true);
    Rotulo(b, p + "Nome", "NOME", bl.esquerda, 60, 40, 9, 0, kTitulo);
    Linha(b, p + "LinhaNome", Shape::Kind::HorizontalLine, bl.esquerda + 40, 68, 320);
    Rotulo(b, p + "DataHora", "DATA / HORA", bl.esquerda, 76, 50, 9, 0, kTitulo);
    Linha(b, p + "LinhaDataHora", Shape::Kind::HorizontalLine, bl.esquerda + 50, 84, 120);
    Rotulo(b, p + "RG", "RG", bl.esquerda + 180, 76, 20, 9, 0, kTitulo);
    Linha(b, p + "LinhaRG", Shape::Kind::HorizontalLine, bl.esquerda + 200, 84, 160);
    Rotulo(b, p + "Assinatura", "ASSINATURA", bl.esquerda, 95, 50, 9, 0, kTitulo);
    Linha(b, p + "LinhaAssinatura", Shape::Kind::HorizontalLine, bl.esquerda + 50, 103, 310);
  }
}

// Header: the issuer on the left, the identification of the CT-e and its key in the middle, the
// modal, SUFRAMA registration and QR code on the right; type, service, taker and payment under
// the issuer; the protocol at the foot of the middle and right columns.
void TfrmDACTeRLRetrato::CriarCabecalho() {
  Band& b = *rlb_02_Cabecalho;
  Moldura(b, "rliCabecalho", 0, 0, kLargura, 184);
  Linha(b, "rliCabecalhoEmitente", Shape::Kind::VerticalLine, 313, 0, 184);
  // Issuer.
  Memo& nome = Memorando(b, "rlmEmitente", 3, 3, 307, 26, 0, 9, true);
  nome.Alignment = Alignment::Center;
  report::Image& logo = b.Add<report::Image>("rliLogo");
  logo.Left = 3, logo.Top = 32, logo.Width = 94, logo.Height = 62;
  logo.Center = true;
  logo.Scaled = true;
  Memorando(b, "rlmDadosEmitente", 100, 30, 210, 88, 0, 6);
  Linha(b, "rliCabecalho1", Shape::Kind::HorizontalLine, 0, 120, 313);
  Legenda(b, "rllTituloTipoCte", "TIPO DO CT-E", 3, 121, 150);
  Valor(b, "rllTipoCte", 3, 127, 150, Alignment::Left, true).Height = 10;
  Legenda(b, "rllTituloTipoServico", "TIPO DO SERVIÇO", 159, 121, 150);
  Valor(b, "rllTipoServico", 159, 127, 150, Alignment::Left, true).Height = 10;
  Linha(b, "rliCabecalho3", Shape::Kind::HorizontalLine, 0, 137, 313);
  Legenda(b, "rllTituloTomadorServico", "TOMADOR DO SERVIÇO", 3, 138, 150);
  Memorando(b, "rllTomaServico", 3, 146, 150, 36, 0, kValor, true);
  // One rule splits type from service and taker from payment.
  Linha(b, "rliCabecalho4", Shape::Kind::VerticalLine, 156, 120, 64);
  Legenda(b, "rllTituloFormaPagamento", "FORMA DE PAGAMENTO", 159, 138, 150);
  Memorando(b, "rllFormaPagamento", 159, 146, 150, 36, 0, kValor, true);

  // Identification of the CT-e.
  Rotulo(b, "rllDACTe", "DACTE", 314, 2, 302, 16, 0, 12, true, Alignment::Center);
  Memo& subtitulo = Memorando(b, "rllSubtitulo", 316, 18, 298, 18, 0, 6);
  subtitulo.Lines = "Documento Auxiliar do Conhecimento de Transporte Eletrônico";
  subtitulo.Alignment = Alignment::Center;
  Linha(b, "rliCabecalho5", Shape::Kind::HorizontalLine, 313, 37, 303);
  const struct {
    const char* titulo;
    const char* valor;
    double esquerda;
    double largura;
  } caixas[] = {{"MODELO", "rllModelo", 313, 40},
                {"SÉRIE", "rllSerie", 353, 40},
                {"NÚMERO", "rllNumCte", 393, 70},
                {"FOLHA", "", 463, 45},
                {"DATA E HORA DE EMISSÃO", "rllEmissao", 508, 108}};
  for (const auto& c : caixas) {
    if (c.esquerda > 313)
      Linha(b, std::string("rliCaixa") + c.titulo, Shape::Kind::VerticalLine, c.esquerda, 37, 25);
    Legenda(b, std::string("rllTitulo") + c.titulo, c.titulo, c.esquerda + 2, 38, c.largura - 4).Alignment =
        Alignment::Center;
    if (*c.valor) Valor(b, c.valor, c.esquerda + 2, 48, c.largura - 4, Alignment::Center, true);
  }
  auto& folha = b.Add<report::SystemInfo>("rllPageNumber");
  folha.Info = report::SystemInfo::Kind::PageOfPages;
  folha.Left = 465, folha.Top = 48, folha.Width = 41, folha.Height = 11;
  folha.Font.Size = kValor;
  folha.Font.Bold = true;
  folha.Alignment = Alignment::Center;
  Linha(b, "rliCabecalho6", Shape::Kind::HorizontalLine, 313, 62, 303);
  reports::CodigoDeBarrasDaChave(b, "rlbCodigoBarras", 316, 65, 298, 26);
  Linha(b, "rliCabecalho7", Shape::Kind::HorizontalLine, 313, 94, 303);
  Legenda(b, "rllTituloChave", "Chave de acesso", 316, 95, 298);
  Valor(b, "rllChave", 316, 104, 298, Alignment::Center, true);
  Linha(b, "rliCabecalho8", Shape::Kind::HorizontalLine, 313, 119, 303);
  Rotulo(b, "rllConsulta1", "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz", 316, 125, 298,
         10, 0, 6, false, Alignment::Center);
  Rotulo(b, "rllConsulta2", "Autorizadora, ou em " + PortalNacionalCTe(), 316, 137, 298, 10, 0, 6, false,
         Alignment::Center);
  report::Barcode& contingencia = reports::CodigoDeBarrasDaChave(b, "rlbCodigoBarras2", 316, 122, 298, 28);
  contingencia.Visible = false;
  Linha(b, "rliCabecalho9", Shape::Kind::HorizontalLine, 313, 154, 428);
  Legenda(b, "rllTituloProtocolo", "N. PROTOCOLO", 316, 156, 422).Alignment = Alignment::Center;
  Valor(b, "rllProtocolo", 334, 166, 388, Alignment::Center, true);

  // Modal, SUFRAMA and QR code.
  Linha(b, "rliCabecalhoQR", Shape::Kind::VerticalLine, 616, 0, 154);
  Legenda(b, "rllTituloModal", "MODAL", 619, 2, 120);
  Valor(b, "rllModal", 619, 11, 120, Alignment::Left, true);
  Linha(b, "rliCabecalho10", Shape::Kind::HorizontalLine, 616, 26, 125);
  Legenda(b, "rllTituloSuframa", "INSC. SUFRAMA DO DESTINATÁRIO", 618, 28, 122).Font.Size = 5;
  Valor(b, "rllInscSuframa", 619, 38, 120);
  Linha(b, "rliCabecalho11", Shape::Kind::HorizontalLine, 616, 56, 125);
  report::Barcode& qr = b.Add<report::Barcode>("imgQRCode");
  qr.Symbology = barcode::Symbology::QRCode;
  qr.Left = 618, qr.Top = 58, qr.Width = 122, qr.Height = 94;
}

// The other bands with their frames and titles; their fields are filled by their own handlers.
void TfrmDACTeRLRetrato::CriarDemaisBandas() {
  CriarPartes();
  CriarCarga();
  CriarValores();
  CriarDocumentos();
  CriarModais();
  CriarOutrasBandas();
}

void TfrmDACTeRLRetrato::CriarBlocoParte(Band& b, const std::string& prefixo, const std::string& titulo,
                                         double esquerda, double topo, double largura, bool pais, bool umaLinha) {
  const std::string p = "rll" + prefixo;
  const double x = esquerda;
  const double v = x + 90;  // where the values start, after the captions
  auto campo = [&](const std::string& nome, const std::string& legenda, double xLegenda, double larguraLegenda,
                   double xValor, double larguraValor, double linha, bool negrito = false) {
    if (!legenda.empty()) Legenda(b, p + "Titulo" + nome, legenda, xLegenda, linha + 1, larguraLegenda);
    Valor(b, p + nome, xValor, linha, larguraValor, Alignment::Left, negrito).Height = 10;
  };
  Legenda(b, p + "Titulo", titulo, x + 3, topo + 2, 86);
  // The name keeps to its line: a long one is printed smaller.
  Memo& nome = Memorando(b, p + "Nome", v, topo + 1, largura - 93, 10, 0, kValor, true);
  nome.WordWrap = false;
  campo("Endereco1", "ENDEREÇO", x + 3, 86, v, largura - 93, topo + 10);
  double linha = topo + 10;
  if (!umaLinha) {
    linha += 9;
    campo("Endereco2", "", 0, 0, v, largura - 93, linha);
  }
  linha += 9;
  if (umaLinha) {
    campo("Municipio", "MUNICÍPIO", x + 3, 86, v, 222, linha);
    campo("CEP", "CEP", x + 315, 20, x + 337, 78, linha);
    campo("Pais", pais ? "PAÍS" : "PAIS", x + 420, 25, x + 447, largura - 450, linha);
    linha += 9;
    campo("CNPJCPF", "CNPJ/CPF", x + 3, 86, v, 125, linha);
    campo("IE", "INSCRIÇÃO ESTADUAL", x + 220, 85, x + 307, 110, linha);
    campo("Fone", "FONE", x + 420, 25, x + 447, largura - 450, linha);
    return;
  }
  campo("Municipio", "MUNICÍPIO", x + 3, 86, v, 170, linha);
  campo("CEP", "CEP", x + 262, 20, x + 284, largura - 287, linha);
  linha += 9;
  campo("CNPJCPF", "CNPJ/CPF", x + 3, 86, v, 110, linha);
  campo("IE", "INSCRIÇÃO ESTADUAL", x + 200, 86, x + 287, largura - 290, linha);
  linha += 9;
  campo("Pais", pais ? "PAÍS" : "PAIS", x + 3, 86, v, 110, linha);
  campo("Fone", "FONE", x + 200, 30, x + 287, largura - 290, linha);
}

// Parties: the operation and the route, sender and recipient, dispatcher and receiver, the
// taker; the watermark behind them. The route-and-taker band of the CT-e OS and simplified CT-e.
void TfrmDACTeRLRetrato::CriarPartes() {
  Band& b = *rlb_03_DadosDACTe;
  report::Image& marca = b.Add<report::Image>("rliMarcadAgua");
  marca.Width = kLargura, marca.Height = 202;
  marca.Center = marca.Scaled = true;
  marca.Visible = false;
  Moldura(b, "rliPartes", 0, 0, kLargura, 202);
  Legenda(b, "rllTituloNatOperacao", "CFOP - NATUREZA DA OPERAÇÃO", 3, 1, 300);
  Valor(b, "rllNatOperacao", 3, 8, 735).Height = 10;
  Linha(b, "rliPartes1", Shape::Kind::HorizontalLine, 0, 19, kLargura);
  Legenda(b, "rllTituloOrigem", "ORIGEM DA PRESTAÇÃO", 3, 20, 300);
  Valor(b, "rllOrigem", 3, 27, 364).Height = 10;
  Legenda(b, "rllTituloDestino", "DESTINO DA PRESTAÇÃO", 373, 20, 300);
  Valor(b, "rllDestino", 373, 27, 364).Height = 10;
  Linha(b, "rliPartes2", Shape::Kind::HorizontalLine, 0, 38, kLargura);
  Linha(b, "rliPartes3", Shape::Kind::VerticalLine, 370, 19, 141);
  Linha(b, "rliPartes4", Shape::Kind::HorizontalLine, 0, 99, kLargura);
  Linha(b, "rliPartes5", Shape::Kind::HorizontalLine, 0, 160, kLargura);
  CriarBlocoParte(b, "Rem", "REMETENTE", 0, 39, 370, true, false);
  CriarBlocoParte(b, "Dest", "DESTINATÁRIO", 370, 39, 371, false, false);
  CriarBlocoParte(b, "Exped", "EXPEDIDOR", 0, 100, 370, false, false);
  CriarBlocoParte(b, "Receb", "RECEBEDOR", 370, 100, 371, true, false);
  CriarBlocoParte(b, "Toma", "TOMADOR DO SERVIÇO", 0, 161, kLargura, true, true);

  Band& os = *rlb_03_DadosDACTe_OS;
  Moldura(os, "rliPartesOS", 0, 0, kLargura, 69);
  Legenda(os, "rllTituloInicio", "INÍCIO DA PRESTAÇÃO", 3, 1, 240);
  Valor(os, "rllInicio", 3, 8, 240).Height = 10;
  Linha(os, "rliPartesOS1", Shape::Kind::VerticalLine, 247, 0, 20);
  Legenda(os, "rllTituloTermino", "TÉRMINO DA PRESTAÇÃO", 250, 1, 240);
  Valor(os, "rllTermino", 250, 8, 244).Height = 10;
  Linha(os, "rliPartesOS2", Shape::Kind::VerticalLine, 494, 0, 20);
  Legenda(os, "rllTituloPercurso", "PERCURSO DO VEÍCULO", 497, 1, 240);
  Valor(os, "rllPercurso", 497, 8, 241).Height = 10;
  Linha(os, "rliPartesOS3", Shape::Kind::HorizontalLine, 0, 20, kLargura);
  CriarBlocoParte(os, "TomaOS", "TOMADOR DO SERVIÇO", 0, 24, kLargura, true, true);
}

// Cargo: product, other features, value; the quantities by column; the insurance (older layouts).
void TfrmDACTeRLRetrato::CriarCarga() {
  Band& b = *rlb_04_DadosNotaFiscal;
  Moldura(b, "rliCarga", 0, 0, kLargura, 90);
  Legenda(b, "rllTituloProdPred", "PRODUTO PREDOMINANTE", 3, 1, 300);
  Valor(b, "rllProdPredominante", 3, 8, 304).Height = 10;
  Linha(b, "rliCarga1", Shape::Kind::VerticalLine, 310, 0, 19);
  Legenda(b, "rllTituloOutrasCaract", "OUTRAS CARACTERÍSTICAS DA CARGA", 313, 1, 270);
  Valor(b, "rllOutrasCaracteristicas", 313, 8, 270).Height = 10;
  Linha(b, "rliCarga2", Shape::Kind::VerticalLine, 586, 0, 19);
  Legenda(b, "rllTituloVlrMerc", "VALOR TOTAL DA MERCADORIA", 589, 1, 149);
  Valor(b, "rllVlrTotalMerc", 589, 8, 149, Alignment::Right, true).Height = 10;
  Linha(b, "rliCarga3", Shape::Kind::HorizontalLine, 0, 19, kLargura);
  // Quantities in five columns; the insurance on the right in the older layouts.
  const struct {
    const char* titulo;
    const char* memo;
  } colunas[] = {{"PESO BRUTO (Kg)", "rlmQtdUnidMedida1"},
                 {"PESO BASE CÁLC. (Kg)", "rlmQtdUnidMedida2"},
                 {"PESO AFERIDO (Kg)", "rlmQtdUnidMedida3"},
                 {"CUBAGEM (M3)", "rlmQtdUnidMedida4"},
                 {"QTDE. VOLUMES (Unid)", "rlmQtdUnidMedida5"}};
  for (int i = 0; i < 5; ++i) {
    const double esquerda = 3 + i * 77;
    const std::string n = std::to_string(i + 1);
    Label& legenda = Legenda(b, "rllTituloQtd" + n, colunas[i].titulo, esquerda, 21, 74);
    legenda.Alignment = Alignment::Right;
    legenda.Font.Size = 4.5;
    Memo& m = Memorando(b, colunas[i].memo, esquerda, 30, 74, 10, 0, 6);
    m.Alignment = Alignment::Right;
    m.AutoSize = true;
    if (i > 0) Linha(b, "rliQtd" + n, Shape::Kind::VerticalLine, esquerda - 2, 19, 71);
  }
  const struct {
    const char* titulo;
    const char* memo;
    double esquerda, largura;
  } seguro[] = {{"NOME DA SEGURADORA", "rlmNomeSeguradora", 389, 120},
                {"RESPONSÁVEL", "rlmRespSeguroMerc", 512, 70},
                {"NÚMERO DA APÓLICE", "rlmNroApolice", 585, 75},
                {"NÚMERO DA AVERBAÇÃO", "rlmNroAverbacao", 663, 76}};
  for (const auto& c : seguro) {
    Legenda(b, std::string("rllTitulo") + c.memo, c.titulo, c.esquerda, 21, c.largura).Font.Size = 4.5;
    Memo& m = Memorando(b, c.memo, c.esquerda, 30, c.largura, 10, 0, 6);
    m.AutoSize = true;
    Linha(b, std::string("rli") + c.memo, Shape::Kind::VerticalLine, c.esquerda - 3, 19, 71);
  }
}

// Values: the components in three pairs of columns, the totals, the ICMS and, for the CT-e OS,
// the federal taxes.
void TfrmDACTeRLRetrato::CriarValores() {
  Band& b = *rlb_06_ValorPrestacao;
  Shape& moldura = Moldura(b, "rliValores", 0, 0, kLargura, 117);
  moldura.Name = "rliValores";
  Rotulo(b, "rllTituloComponentes", "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", 0, 1, kLargura, 10, 0,
         kTituloBanda, true, Alignment::Center);
  Linha(b, "rliValores1", Shape::Kind::HorizontalLine, 0, 12, kLargura);
  for (int p = 0; p < 3; ++p) {
    const double esquerda = p * 185;
    const std::string n = std::to_string(p + 1);
    Legenda(b, "rllTituloCompNome" + n, "NOME", esquerda + 3, 13, 110);
    Legenda(b, "rllTituloCompValor" + n, "VALOR", esquerda + 115, 13, 66).Alignment = Alignment::Right;
    Memorando(b, "rlmCompNome" + n, esquerda + 3, 21, 110, 38, 0, 6);
    Memorando(b, "rlmCompValor" + n, esquerda + 115, 21, 66, 38, 0, 6).Alignment = Alignment::Right;
    Linha(b, "rliComp" + n, Shape::Kind::VerticalLine, esquerda + 185, 12, 48);
  }
  Legenda(b, "rllTituloVlrTotServico", "VALOR TOTAL DO SERVIÇO", 558, 13, 180);
  Valor(b, "rllVlrTotServico", 558, 21, 180, Alignment::Right, true).Height = 10;
  Linha(b, "rliValores2", Shape::Kind::HorizontalLine, 555, 35, 186);
  Legenda(b, "rllTituloVlrReceber", "VALOR A RECEBER", 558, 36, 180);
  Valor(b, "rllVlrTotReceber", 558, 44, 180, Alignment::Right, true).Height = 10;
  Linha(b, "rliValores3", Shape::Kind::HorizontalLine, 0, 60, kLargura);
  Rotulo(b, "rllTituloImposto", "INFORMAÇÕES RELATIVAS AO IMPOSTO", 0, 61, kLargura, 10, 0, kTituloBanda, true,
         Alignment::Center);
  Linha(b, "rliValores4", Shape::Kind::HorizontalLine, 0, 72, kLargura);
  const struct {
    const char* titulo;
    const char* valor;
    const char* divisoria;
    double esquerda, largura;
  } colunas[] = {{"SITUAÇÃO TRIBUTÁRIA", "rllSitTrib", "", 3, 260},
                 {"BASE DE CÁLCULO", "rllBaseCalc", "rliImposto1", 270, 92},
                 {"ALÍQ. ICMS", "rllAliqICMS", "rliImposto2", 370, 67},
                 {"VALOR ICMS", "rllVlrICMS", "rliImposto3", 445, 137},
                 {"% RED.BC.CALC.", "rllRedBaseCalc", "rliImposto4", 590, 56},
                 {"ICMS ST", "rllICMS_ST", "rliImposto5", 654, 84}};
  for (const auto& c : colunas) {
    Legenda(b, std::string("rllTitulo") + c.valor, c.titulo, c.esquerda, 74, c.largura).Font.Size = 5;
    Valor(b, c.valor, c.esquerda, 84, c.largura, c.esquerda > 3 ? Alignment::Right : Alignment::Left);
    if (*c.divisoria) Linha(b, c.divisoria, Shape::Kind::VerticalLine, c.esquerda - 4, 72, 45);
  }
  // The federal taxes of the CT-e OS, at the foot of the band.
  report::Panel& federais = b.Add<report::Panel>("rlpnlTributosFederais");
  federais.Left = 0, federais.Top = 117, federais.Width = kLargura, federais.Height = 25;
  federais.Visible = false;
  Linha(federais, "rliFederais", Shape::Kind::HorizontalLine, 0, 0, kLargura);
  const struct {
    const char* titulo;
    const char* valor;
  } tributos[] = {{"VALOR DO PIS", "rllVlrPIS"},
                  {"VALOR COFINS", "rllVlrCOFINS"},
                  {"VALOR DO IMPOSTO DE RENDA", "rllVlrIR"},
                  {"VALOR DO INSS", "rllVlrINSS"},
                  {"VALOR DO CSLL", "rllVlrCSLL"}};
  for (int i = 0; i < 5; ++i) {
    const double esquerda = i * 148.2;
    Rotulo(federais, std::string("rllTitulo") + tributos[i].valor, tributos[i].titulo, esquerda + 3, 2, 142, 8, 0,
           kTitulo);
    Rotulo(federais, tributos[i].valor, "", esquerda + 3, 11, 142, 11, 0, kValor, false, Alignment::Right);
    if (i > 0) Linha(federais, std::string("rli") + tributos[i].valor, Shape::Kind::VerticalLine, esquerda, 0, 25);
  }
}

// Documents of origin: two columns of rows in a fixed-width type, so that the padded texts line up.
void TfrmDACTeRLRetrato::CriarDocumentos() {
  Band& b = *rlb_07_HeaderItens;
  TituloDaBanda(b, "rlb_07", "DOCUMENTOS ORIGINÁRIOS", 81);
  for (int coluna = 1; coluna <= 2; ++coluna) {
    const double x = coluna == 1 ? 3 : 373;
    const std::string n = std::to_string(coluna);
    Legenda(b, "rllTituloTpDoc" + n, "TP DOC.", x, 14, 120);
    Legenda(b, "rllTituloCNPJCPF" + n, "CNPJ/CPF EMITENTE", x + 132, 14, 140);
    Legenda(b, "rllTituloSerie" + n, "SÉRIE/NRO. DOCUMENTO", x + 216, 14, 140);
    Memo& m = Memorando(b, "rlmDocumentos" + n, x, 24, 365, 50, 0, 5);
    m.Font.Name = "Courier New";
    m.WordWrap = false;
  }
  Linha(b, "rliDocumentos", Shape::Kind::VerticalLine, 370, 12, 69);
}

void TfrmDACTeRLRetrato::CriarModais() {
  // Road.
  Band& r = *rlb_10_ModRodFracionado;
  TituloDaBanda(r, "rlb_10", "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA", 44);
  L("rlb_10Titulo").Name = "rllTituloRodo";
  Legenda(r, "rllTituloRNTRC", "RNTRC DA EMPRESA", 3, 14, 100);
  Valor(r, "rllRntrcEmpresa", 3, 24, 100);
  Linha(r, "rliRodo1", Shape::Kind::VerticalLine, 106, 12, 32);
  Legenda(r, "rllTituloCIOT", "CIOT", 109, 14, 100);
  Valor(r, "rllCIOT", 109, 24, 100);
  Linha(r, "rliCIOT", Shape::Kind::VerticalLine, 212, 12, 32);
  Legenda(r, "rllTituloLotacao", "LOTAÇÃO", 215, 14, 55);
  Valor(r, "rllLotacao", 215, 24, 55);
  Linha(r, "rliLotacao", Shape::Kind::VerticalLine, 273, 12, 32);
  Legenda(r, "rllTituloDtPrevEntrega", "DATA PREVISTA DE ENTREGA", 276, 14, 110);
  Valor(r, "rllDtPrevEntrega", 276, 24, 110);
  Linha(r, "rliRodo2", Shape::Kind::VerticalLine, 390, 12, 32);
  Label& msg = Legenda(r, "rllMsgModalRodoviario", "MSG MODAL RODOVIARIO", 393, 14, 345);
  msg.Visible = false;
  Memo& lei = Memorando(r, "rlmLegislacao", 393, 16, 345, 26, 0, 6.5, true);
  lei.Lines = "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR";
  lei.Alignment = Alignment::Center;
  // The CT-e OS columns, shown in place of the fields above.
  const struct {
    const char* titulo;
    const char* valor;
    double esquerda;
  } os[] = {{"TERMO AUTORIZAÇÃO DE FRETAMENTO", "rllTAF", 6},
            {"Nº DE REGISTRO ESTADUAL", "rllNroRegEstadual", 154},
            {"PLACA DO VEÍCULO", "rllPlacaOS", 301},
            {"RENAVAM DO VEÍCULO", "rllRenavamOS", 449},
            {"CNPJ/CPF", "rllCNPJCPFOS", 597}};
  for (const auto& c : os) {
    Label& legenda = Legenda(r, std::string("rllTitulo") + c.valor, c.titulo, c.esquerda, 14, 140);
    legenda.Visible = false;
    legenda.Font.Size = 5;
    Label& valor = Valor(r, c.valor, c.esquerda, 24, c.esquerda == 597 ? 70 : 140);
    valor.Visible = false;
    if (c.esquerda == 597) valor.Font.Size = 6;
  }
  for (double x : {148.0, 296.0, 444.0, 592.0})
    Linha(r, "rliOS" + std::to_string(static_cast<int>(x)), Shape::Kind::VerticalLine, x, 12, 32).Visible = false;

  // Road, full load (older layouts).
  Band& l = *rlb_11_ModRodLot104;
  Moldura(l, "rliLotacaoMoldura", 0, 0, kLargura, 107);
  Rotulo(l, "rllTituloConjunto", "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", 0, 1, 370, 10, 0, kTituloBanda, true,
         Alignment::Center);
  Rotulo(l, "rllTituloValePedagio", "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO", 370, 1, 371, 10, 0, kTituloBanda, true,
         Alignment::Center);
  Linha(l, "rliLotacao1", Shape::Kind::HorizontalLine, 0, 12, kLargura);
  Linha(l, "rliLotacao2", Shape::Kind::VerticalLine, 370, 0, 64);
  const struct {
    const char* titulo;
    const char* memo;
    double esquerda, largura;
  } colunas[] = {{"TIPO", "rlmTipo", 3, 80},
                 {"PLACA", "rlmPlaca", 85, 90},
                 {"UF", "rlmUF", 178, 30},
                 {"RNTRC", "rlmRNTRC", 212, 155},
                 {"CNPJ FORNECEDOR", "rlmCNPJForn", 373, 120},
                 {"NÚMERO COMPROVANTE", "rlmNumCompra", 496, 120},
                 {"CNPJ RESPONSÁVEL", "rlmCNPJPg", 619, 119}};
  for (const auto& c : colunas) {
    Legenda(l, std::string("rllTitulo") + c.memo, c.titulo, c.esquerda, 13, c.largura);
    Memo& m = Memorando(l, c.memo, c.esquerda, 21, c.largura, 42, 0, 6);
    m.WordWrap = false;
  }
  Linha(l, "rliLotacao3", Shape::Kind::HorizontalLine, 0, 64, kLargura);
  Legenda(l, "rllTituloNomeMotorista", "NOME DO MOTORISTA", 3, 66, 200);
  Valor(l, "rllNomeMotorista", 3, 76, 200);
  Legenda(l, "rllTituloCPFMotorista", "CPF DO MOTORISTA", 210, 66, 150);
  Valor(l, "rllCPFMotorista", 210, 76, 150);
  Legenda(l, "rllTituloLacres", "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO", 373, 66, 365);
  Memorando(l, "rllLacres", 373, 76, 365, 29, 0, kValor);

  const reports::EstiloDaGrade estilo{kTitulo, 0, kValor, 0, false};
  // Air.
  Band& a = *rlb_12_ModAereo;
  Rotulo(a, "rllTituloAereo", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", 0, 1, kLargura, 10, 0, kTituloBanda, true,
         Alignment::Center);
  reports::GradeDeCampos(a, 12, kLargura, 20,
                         {{{"CARACTERISTICAS ADICIONAIS DO SERVIÇO", "rllCaracAdServico", 0, 370},
                           {"CARACTERISTICAS ADICIONAIS DO TRANSPORTE", "rllCaracAdTransporte", 370, 371}},
                          {{"NÚMERO OPERACIONAL", "rllNumOperacional", 0, 140},
                           {"DADOS DA TARIFA", "rllDadosTarifa", 140, 230},
                           {"TRECHO", "rllTrecho", 370, 120},
                           {"CONTA CORRENTE", "rllContaCorrente", 490, 251}},
                          {{"NÚMERO DA MINUTA", "rllMinuta", 0, 140},
                           {"CL", "rllClasse", 140, 60},
                           {"CÓDIGO", "rllCodigoTarifa", 200, 80},
                           {"VALOR", "rllValorTarifa", 280, 90, Alignment::Right},
                           {"RETIRA", "rllRetira", 370, 60},
                           {"DADOS RELATIVOS A RETIRADA DA CARGA", "rllDadosRetira", 430, 311}},
                          {{"LOJA OU AGENTE EMISSOR", "rllLojaAgenteEmissor", 0, kLargura}}},
                         estilo);
  Moldura(a, "rliAereo", 0, 0, kLargura, 12);
  // Waterway.
  Band& w = *rlb_13_ModAquaviario;
  Rotulo(w, "rllTituloAquaviario", "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", 0, 1, kLargura, 10, 0, kTituloBanda, true,
         Alignment::Center);
  reports::GradeDeCampos(w, 12, kLargura, 20,
                         {{{"PORTO DE EMBARQUE", "rllPortoEmbarque", 0, 370},
                           {"PORTO DE DESTINO", "rllPortoDestino", 370, 371}},
                          {{"IDENTIFICAÇÃO DO NAVIO / REBOCADOR", "rllIndNavioRebocador", 0, 370},
                           {"VR DA B. DE CALC. AFRMM", "rllBCAFRMM", 370, 130, Alignment::Right},
                           {"VLR DO AFRMM", "rllValorAFRMM", 500, 120, Alignment::Right},
                           {"TIPO DE NAVEGAÇÃO", "rllTipoNav", 620, 121}},
                          {{"DIREÇÃO", "rllDirecao", 0, 120},
                           {"IDENTIFICAÇÃO DA(S) BALSA(S)", "rllIndBalsas", 120, 250},
                           {"IDENTIFICAÇÃO DOS CONTEINERS", "rllIndConteiners", 370, 371}}},
                         estilo);
  Moldura(w, "rliAquaviario", 0, 0, kLargura, 12);
}

namespace {

// A band of a title and columns of memos, one line per entry.
void ColunasDeMemos(Band& b, const std::string& prefixo, const std::string& titulo, double altura,
                    const std::vector<std::tuple<const char*, const char*, double, double>>& colunas) {
  TituloDaBanda(b, prefixo, titulo, altura);
  for (const auto& [legenda, memo, esquerda, largura] : colunas) {
    Legenda(b, std::string("rllTitulo") + memo, legenda, esquerda + 3, 14, largura - 6);
    Memo& m = Memorando(b, memo, esquerda + 3, 23, largura - 6, 10, 0, 6);
    m.AutoSize = true;
    if (esquerda > 0)
      Linha(b, std::string("rli") + memo, Shape::Kind::VerticalLine, esquerda, 12, altura - 12);
  }
}

}  // namespace

void TfrmDACTeRLRetrato::CriarOutrasBandas() {
  ColunasDeMemos(*rlb_05_Complemento, "rlb_05", "CT-e COMPLEMENTADO", 81,
                 {{"CHAVE DO CT-E COMPLEMENTADO", "rlmComplChave1", 0, 370},
                  {"CHAVE DO CT-E COMPLEMENTADO", "rlmComplChave2", 370, 371}});
  ColunasDeMemos(*rlb_06_ProdutosPerigosos, "rlb_06", "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS", 83,
                 {{"NRO. ONU", "rlmNumONU", 0, 70},
                  {"NOME APROPRIADO", "rlmNomeApropriado", 70, 250},
                  {"CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", "rlmClasse", 320, 160},
                  {"GRUPO DE EMBALAGEM", "rlmGrupoEmbalagem", 480, 120},
                  {"QTDE TOTAL PRODUTO", "rlmQtdeProduto", 600, 141}});
  ColunasDeMemos(*rlb_CTeOS_PrestacaoServico, "rlb_OS", "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO", 77,
                 {{"QUANTIDADE", "rlmQtdeServico", 0, kLargura}});
  Legenda(*rlb_CTeOS_PrestacaoServico, "rllTituloDescServico", "DESCRIÇÃO DOS SERVIÇOS PRESTADOS", 130, 14, 400);
  ColunasDeMemos(*rlb_Cte_Anulado_Substituido, "rlb_Anulado", "CT-e  ANULADO / SUBSTITUÍDO", 81,
                 {{"", "rlmCTeAnulado1", 0, 370}, {"", "rlmCTeAnulado2", 370, 371}});
  for (const char* m : {"rlmCTeAnulado1", "rlmCTeAnulado2"}) {
    M(m).Font.Name = "Courier New";
    L(std::string("rllTitulo") + m).Font.Name = "Courier New";
  }
  ColunasDeMemos(*rlb_Fluxo_Carga, "rlb_Fluxo", "PREVISÃO DO FLUXO DA CARGA", 44,
                 {{"SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM", "rlmFluxoOrigem", 0, 247},
                  {"SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM", "rlmFluxoPassagem", 247, 247},
                  {"SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO", "rlmFluxoDestino", 494, 247}});
  for (const char* t : {"rllTitulorlmFluxoOrigem", "rllTitulorlmFluxoPassagem", "rllTitulorlmFluxoDestino"})
    L(t).Font.Size = 4.5;
  ColunasDeMemos(*rlb_06_VeiculosNovos, "rlb_Veic", "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS", 63,
                 {{"CHASSI", "rlmChassi", 0, 150},
                  {"COR", "rlmCor", 150, 150},
                  {"MARCA/MODELO", "rlmModelo", 300, 160},
                  {"VR. UNIT. DO VEÍCULO", "rlmValorUnitario", 460, 140},
                  {"FRETE UNITARIO", "rlmValorFrete", 600, 141}});
  ColunasDeMemos(*rlb_Dados_Seguradora, "rlb_Seguro", "SEGURO DA VIAGEM", 44,
                 {{"RESPONSÁVEL", "rlmResponsavelSeguro", 0, 150},
                  {"NOME DA SEGURADORA", "rlmNomeSeguradoraOS", 150, 400},
                  {"NÚMERO DA APÓLICE", "rlmApoliceSeguro", 550, 191}});

  // Observations and their notice.
  Band& o = *rlb_09_Obs;
  TituloDaBanda(o, "rlb_09", "OBSERVAÇÕES", 70);
  Memo& obs = Memorando(o, "rlmObs", 3, 14, 735, 10, 0, 6);
  obs.AutoSize = true;
  Label& aviso = Rotulo(o, "rllMsgTeste", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 0, 22, kLargura, 30, 0, 18,
                        true, Alignment::Center);
  aviso.Font.Color = report::clGray;
  aviso.Visible = false;

  // The issuer's and the tax authority's free texts.
  Band& e = *rlb_16_DadosExcEmitente;
  Moldura(e, "rliDadosExc", 0, 0, kLargura, 69);
  Legenda(e, "rllTituloExcEmitente", "USO EXCLUSIVO DO EMISSOR DO CT-E", 3, 2, 494);
  Memorando(e, "rlmObsExcEmitente", 3, 12, 494, 10, 0, 6).AutoSize = true;
  Linha(e, "rliDadosExc1", Shape::Kind::VerticalLine, 500, 0, 69);
  Legenda(e, "rllTituloFisco", "RESERVADO AO FISCO", 503, 2, 235);
  Memorando(e, "rlmObsFisco", 503, 12, 235, 10, 0, 6).AutoSize = true;

  Label& hora = Rotulo(*rlb_17_Sistema, "rlblHoraImpressao", "", 0, 2, 420, 11, 0, 6);
  hora.Visible = false;
  Rotulo(*rlb_17_Sistema, "rllblSistema", "", 420, 2, 321, 11, 0, 6, false, Alignment::Right);
}

// ---- Report start --------------------------------------------------------------------------------

void TfrmDACTeRLRetrato::RLCTeBeforePrint() {
  const TCTe& c = *fpCTe;
  Linhas = 0;
  rlb_07_HeaderItensPrinted = rlb_06_ValorPrestacaoPrinted = false;
  FLinhaAtual = 0;
  PreencherDocumentos();

  if (c.infCTeNorm.peri.Count() == 0) Desligar(*rlb_06_ProdutosPerigosos);
  if (c.infCTeNorm.veicNovos.Count() == 0) Desligar(*rlb_06_VeiculosNovos);
  AplicarChaves();
  rlb_06_ValorPrestacao->Height = c.ide.modelo == 67 ? 144 : 117;

  for (Band* b : {rlb_10_ModRodFracionado, rlb_11_ModRodLot104, rlb_12_ModAereo, rlb_13_ModAquaviario,
                  rlb_14_ModFerroviario, rlb_15_ModDutoviario})
    b->Height = 0;
  switch (c.ide.modal) {
    case TModal::mdRodoviario:
      rlb_10_ModRodFracionado->Height = 44;
      if (c.infCTeNorm.rodo.lota == TqzteLotacao::ltSim) rlb_11_ModRodLot104->Height = 107;
      break;
    case TModal::mdAereo: rlb_12_ModAereo->Height = 97; break;
    case TModal::mdAquaviario: rlb_13_ModAquaviario->Height = 92; break;
    default: break;
  }

  // Named by its key, as its PDF is: two CT-e of one number have previews of their own.
  RLCTe.Title = foundation::FiltrarDigitos(c.infCTe.Id) + "-cte";

  // The QR code, or the key area widened into its column.
  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  if (rtl::Trim(c.infCTeSupl.qrCodCTe).empty()) {
    qr.Visible = false;
    S("rliCabecalhoQR").Height = 26;
    S("rliCabecalho7").Width = 427;
    S("rliCabecalho8").Width = 427;
    report::Element* barras = Controle("rlbCodigoBarras");
    barras->Width = 419;
    L("rllConsulta1").Width = 419;
    L("rllConsulta2").Width = 419;
    L("rllTituloChave").Width = 419;
    L("rllChave").Width = 419;
  } else {
    qr.Caption = c.infCTeSupl.qrCodCTe;
  }

  // What the bar stub copies from the header.
  L("rllSerie").Caption = std::to_string(c.ide.serie);
  L("rllNumCte").Caption = Numero(c.ide.nCT);
  static_cast<report::Barcode*>(Controle("rlbCodigoBarras"))->Caption = foundation::FiltrarDigitos(c.infCTe.Id);

  PosicionarCanhoto();
}

// The bands that do not belong to this kind of CT-e are switched off.
void TfrmDACTeRLRetrato::AplicarChaves() {
  const TCTe& c = *fpCTe;
  const TqzteTipoCTe tipo = c.ide.tpCTe;
  const bool os = c.ide.modelo == 67;
  const bool simplificado = Simplificado(c);
  auto tipoEntre = [tipo](std::initializer_list<TqzteTipoCTe> tipos) {
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
  };
  using T = TqzteTipoCTe;
  FPartesLigadas = !os && !simplificado;
  if (!os && !simplificado) Desligar(*rlb_03_DadosDACTe_OS);
  if (os || !tipoEntre({T::tcNormal, T::tcSubstituto, T::tcCTeSimp, T::tcSubstCTeSimpl}))
    Desligar(*rlb_04_DadosNotaFiscal);
  if (tipo != T::tcComplemento) Desligar(*rlb_05_Complemento);
  if (!os) Desligar(*rlb_CTeOS_PrestacaoServico);
  if (os || !tipoEntre({T::tcNormal, T::tcComplemento, T::tcSubstituto, T::tcCTeSimp, T::tcSubstCTeSimpl}))
    Desligar(*rlb_07_HeaderItens);
  if (!tipoEntre({T::tcAnulacao, T::tcSubstituto})) Desligar(*rlb_Cte_Anulado_Substituido);
  if (c.infCTe.versao < 3.00 || os || c.ide.modal != TModal::mdAereo) Desligar(*rlb_Fluxo_Carga);
  if (!os && c.ide.modal != TModal::mdMultimodal) Desligar(*rlb_Dados_Seguradora);
  if (!tipoEntre({T::tcNormal, T::tcCTeSimp}) || c.ide.modal != TModal::mdRodoviario)
    Desligar(*rlb_10_ModRodFracionado);
  // The older full-load band is switched on by the road band when the layout asks for it.
  Desligar(*rlb_11_ModRodLot104);
  if (tipo != T::tcNormal || c.ide.modal != TModal::mdAereo) Desligar(*rlb_12_ModAereo);
  if (tipo != T::tcNormal || c.ide.modal != TModal::mdAquaviario) Desligar(*rlb_13_ModAquaviario);
  Desligar(*rlb_14_ModFerroviario);
  Desligar(*rlb_15_ModDutoviario);
}

void TfrmDACTeRLRetrato::PosicionarCanhoto() {
  if (fpDACTe->PosCanhotoLayout == TPosReciboLayout::prlPadrao) {
    rlb_01_ReciboBarra->Visible = false;
  } else {
    rlb_01_Recibo->Visible = false;
    rlb_01_ReciboBarra->Height = fpDACTe->ExibeResumoCanhoto ? 85 : 65;
    LayoutCanhotoBarra();
  }
}

void TfrmDACTeRLRetrato::LayoutCanhotoBarra() {
  Band& b = *rlb_01_ReciboBarra;
  Shape& moldura = S("rliCanhotoBarra");
  moldura.Height = b.Height;
  Memo& declaracao = M("rlmDeclaracaoBarra");
  const Memo& padrao = M("rlmDeclaracao");
  declaracao.Top = moldura.Top + 1;
  declaracao.Lines = padrao.Lines;
  declaracao.Font.Name = padrao.Font.Name;
  declaracao.Font.Size = padrao.Font.Size;
  Memo& resumo = M("rlmResumoBarra");
  Shape& linha = S("rliCanhotoBarraH");
  report::Barcode& barras = *static_cast<report::Barcode*>(Controle("rlbCodigoBarrasCanhoto"));
  const report::Barcode& chave = *static_cast<report::Barcode*>(Controle("rlbCodigoBarras"));
  barras.Caption = chave.Caption;
  barras.Height = chave.Height;
  Label& cte = L("rllCTeBarra");
  double topoNumero;
  if (fpDACTe->ExibeResumoCanhoto) {
    resumo.Top = declaracao.Top + 15;
    resumo.Lines = TextoResumoCanhoto();
    resumo.WordWrap = false;
    reports::TDFeReportFortes::DiminuirFonteSeNecessario(resumo, 3);
    linha.Top = resumo.Bottom() + 20;
    topoNumero = std::trunc(linha.Top / 2) - 5;
  } else {
    resumo.Clear();
    linha.Top = resumo.Bottom() + 10;
    topoNumero = moldura.Top + 1;
  }
  L("rllDataRecebimentoBarra").Top = linha.Top + 1;
  L("rllIdentificacaoBarra").Top = linha.Top + 1;
  barras.Top = linha.Top + 3;
  linha.Left = moldura.Left;
  linha.Width = moldura.Width;
  Shape& data = S("rliCanhotoBarraData");
  data.Top = linha.Top;
  data.Height = moldura.Bottom() - linha.Top;
  Label& numero = L("rllNumBarra");
  Label& serie = L("rllSerieBarra");
  cte.Top = numero.Top = serie.Top = topoNumero;
  cte.Left = 450;
  numero.Left = 490;
  serie.Left = 600;
  numero.Caption = L("rllNumCte").Caption;
  serie.Caption = L("rllSerie").Caption;
  numero.Font = serie.Font = cte.Font;
  numero.Font.Bold = true;
  serie.Font.Bold = false;
  numero.Alignment = serie.Alignment = Alignment::Left;
  Shape& vertical = S("rliCanhotoBarraV");
  vertical.Left = cte.Left - 3;
  vertical.Height = moldura.Bottom() - vertical.Top;
  barras.Left = vertical.Left + 3;
}

// ---- Stub and header -----------------------------------------------------------------------------

void TfrmDACTeRLRetrato::rlb_01_ReciboBeforePrint(Band&, bool& PrintIt) {
  const TCTe& c = *fpCTe;
  PrintIt = RLCTe.PageNumber() == 1 && c.ide.modal != TModal::mdAereo &&
            (c.ide.tpCTe == TqzteTipoCTe::tcNormal || c.ide.tpCTe == TqzteTipoCTe::tcComplemento ||
             c.ide.tpCTe == TqzteTipoCTe::tcCTeSimp);
  if (!PrintIt) return;
  L("rllCTeCanhoto").Caption = c.ide.modelo == 67 ? "CT-E OS" : "CT-E";
  L("rllNumCanhoto").Caption = "N. " + Numero(c.ide.nCT);
  L("rllSerieCanhoto").Caption = "SÉRIE: " + std::to_string(c.ide.serie);
  // The summary is printed above the declaration when the printer asks for it.
  Memo& resumo = M("rllResumoCanhotoCTe");
  resumo.Lines = fpDACTe->ExibeResumoCanhoto ? TextoResumoCanhoto() : std::string();
  resumo.Visible = fpDACTe->ExibeResumoCanhoto;
  if (resumo.Visible) reports::TDFeReportFortes::DiminuirFonteSeNecessario(resumo, 3);
}

void TfrmDACTeRLRetrato::PreencherEmitente() {
  const TCTe& c = *fpCTe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  Memo& nome = M("rlmEmitente");
  Memo& dados = M("rlmDadosEmitente");
  if (!reports::TDFeReportFortes::CarregarLogo(logo, fpDACTe->Logo)) {
    dados.Left = nome.Left;
    dados.Width = nome.Width;
  }
  if (!fpDACTe->MarcadAgua.empty() && std::filesystem::exists(fpDACTe->MarcadAgua)) {
    if (report::Image* marca = static_cast<report::Image*>(Controle("rliMarcadAgua"))) {
      marca->Visible = true;
      marca->LoadFromFile(fpDACTe->MarcadAgua);
    }
  }
  if (fpDACTe->ExpandeLogoMarca) {
    nome.Visible = dados.Visible = false;
    logo.Top = 3, logo.Left = 2, logo.Height = 121, logo.Width = 311;
    reports::TDFeReportFortes::AjustarLogo(logo, fpDACTe->ExpandeLogoMarcaConfig());
    return;
  }
  nome.Visible = dados.Visible = true;
  nome.Lines = c.emit.xNome;
  dados.Clear();
  for (const std::string& linha : LinhasDoEmitente(c)) dados.AddLine(linha);
  if (!rtl::Trim(fpDACTe->Site).empty()) dados.AddLine("SITE: " + fpDACTe->Site);
  if (!rtl::Trim(fpDACTe->Email).empty()) dados.AddLine("E-MAIL: " + fpDACTe->Email);
}

void TfrmDACTeRLRetrato::PreencherTomadorEPagamento() {
  const TCTe& c = *fpCTe;
  Label& tituloTomador = L("rllTituloTomadorServico");
  Memo& tomador = M("rllTomaServico");
  Label& tituloPagamento = L("rllTituloFormaPagamento");
  Memo& pagamento = M("rllFormaPagamento");
  if (c.infCTe.versao >= 3.00) {
    if (c.ide.modelo == 67) {
      tituloTomador.Caption = "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO";
      tituloTomador.Width = 307;
      tituloPagamento.Caption = "";
      // The rule between the fields keeps to the type and service row, leaving the whole
      // column to the operation.
      S("rliCabecalho4").Height = 137 - 120;
      // The field takes the whole column, a long nature of operation on a second line.
      tomador.Lines = foundation::FormatarNumeroBrasil(c.ide.CFOP, "0000") + " - " + c.ide.natOp;
      tomador.Width = 307;
      pagamento.Clear();
    } else {
      tituloTomador.Caption = "INDICADOR DO CT-E GLOBALIZADO";
      tituloPagamento.Caption = "INFORMAÇÕES DO CT-E GLOBALIZADO";
      const bool globalizado = c.ide.indGlobalizado == TIndicador::tiSim;
      tomador.Lines = globalizado ? "SIM" : "NÃO";
      pagamento.Clear();
      if (globalizado && !rtl::Trim(c.infCTeNorm.infGlobalizado.xObs).empty())
        pagamento.Lines = c.infCTeNorm.infGlobalizado.xObs;
    }
  } else {
    tomador.Lines = TomadorCTeParaDescricao(c.ide.toma4.xNome.empty() ? c.ide.toma03.Toma : c.ide.toma4.toma);
    pagamento.Lines = FormaPagamentoCTeParaDescricao(c.ide.forPag);
  }
}

void TfrmDACTeRLRetrato::PreencherProtocolo() {
  const TCTe& c = *fpCTe;
  Label& consulta1 = L("rllConsulta1");
  Label& consulta2 = L("rllConsulta2");
  report::Barcode& contingencia = *static_cast<report::Barcode*>(Controle("rlbCodigoBarras2"));
  Label& titulo = L("rllTituloProtocolo");
  Label& protocolo = L("rllProtocolo");
  const int cStat = c.procCTe.cStat;
  const bool resolvido = cStat == 100 || cStat == 101 || cStat == 110;
  auto autorizacao = [&]() {
    consulta1.Visible = consulta2.Visible = true;
    contingencia.Visible = false;
    if (cStat == 100) titulo.Caption = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    if (cStat == 101) titulo.Caption = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
    if (cStat == 110) titulo.Caption = "PROTOCOLO DE DENEGAÇÃO DE USO";
    protocolo.Caption =
        c.procCTe.nProt + "   " + (c.procCTe.dhRecbto == 0 ? std::string() : rtl::DateTimeToStr(c.procCTe.dhRecbto));
  };
  auto dadosDeContingencia = [&]() {
    consulta1.Visible = consulta2.Visible = false;
    // The contingency data key is made from the CT-e alone.
    const std::string chave = fpDACTe->OrvoCTE() ? fpDACTe->OrvoCTE()->GerarChaveContingencia(c)
                                                 : TOrvoCTe().GerarChaveContingencia(c);
    contingencia.Visible = true;
    contingencia.Caption = chave;
    titulo.Caption = "DADOS DO CT-E";
    protocolo.Caption = dfe::FormatarChaveEmBlocos(chave);
  };
  switch (c.ide.tpEmis) {
    case TOrvoTipoEmissao::teNormal:
    case TOrvoTipoEmissao::teSCAN:
    case TOrvoTipoEmissao::teSVCRS:
    case TOrvoTipoEmissao::teSVCSP: autorizacao(); break;
    case TOrvoTipoEmissao::teContingencia:
    case TOrvoTipoEmissao::teFSDA:
      if (resolvido)
        autorizacao();
      else
        dadosDeContingencia();
      break;
    case TOrvoTipoEmissao::teDPEC: dadosDeContingencia(); break;
    case TOrvoTipoEmissao::teSVCAN:
    case TOrvoTipoEmissao::teOffLine: break;
  }
}

void TfrmDACTeRLRetrato::rlb_02_CabecalhoBeforePrint(Band&, bool&) {
  const TCTe& c = *fpCTe;
  PreencherEmitente();
  L("rllModal").Caption = dfe::ModalParaDescricao(c.ide.modal);
  L("rllModelo").Caption = std::to_string(c.ide.modelo);
  L("rllEmissao").Caption = foundation::DataHoraParaTexto(c.ide.dhEmi);
  L("rllChave").Caption = dfe::FormatarChaveEmBlocos(foundation::FiltrarDigitos(c.infCTe.Id));
  L("rllTipoCte").Caption = TipoCTeParaDescricao(c.ide.tpCTe);
  L("rllTipoServico").Caption = TipoServicoCTeParaDescricao(c.ide.tpServ);
  PreencherTomadorEPagamento();
  PreencherProtocolo();
  L("rllInscSuframa").Caption = c.dest.ISUF;
  if (c.ide.modelo == 67) {
    L("rllDACTe").Caption = "DACTE OS";
    Memo& subtitulo = M("rllSubtitulo");
    subtitulo.Lines = "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços";
    subtitulo.Font.Size = 5;
  }
}

// ---- Documents of origin ---------------------------------------------------------------------------


void TfrmDACTeRLRetrato::PreencherDocumentos() {
  CriarDataSetDocumentos();
  const TCTe& c = *fpCTe;
  const TInfDoc& doc = c.infCTeNorm.infDoc;
  const TDocAnt& ant = c.infCTeNorm.docAnt;
  const bool simplificado = Simplificado(c);

  // Column captions, a later rule overriding an earlier one.
  std::string emitente = "CNPJ/CPF EMITENTE";
  std::string serie = "SÉRIE/NRO. DOCUMENTO";
  if (doc.infNF.Count() > 0 || ant.emiDocAnt.Count() > 0) {
    emitente = "CNPJ/CPF EMITENTE";
    serie = "SÉRIE/NRO. DOCUMENTO";
  }
  if (!simplificado) {
    if (doc.infNFe.Count() > 0 || ant.emiDocAnt.Count() > 0 || doc.infDCe.Count() > 0) {
      emitente = "CHAVE DO DF-e";
      serie.clear();
    }
  } else if (c.det.Count() > 0 && (c.det[0]->infNFe.Count() > 0 || c.det[0]->infdocAnt.Count() > 0)) {
    emitente = "CHAVE DA NF-e";
    serie.clear();
  }
  if (doc.infOutros.Count() > 0) {
    emitente = "CNPJ/CPF EMITENTE";
    serie.clear();
  }
  for (const char* n : {"1", "2"}) {
    L(std::string("rllTituloCNPJCPF") + n).Caption = emitente;
    L(std::string("rllTituloSerie") + n).Caption = serie;
  }

  ListaDeDocumentos lista(cdsDocumentos);
  const std::string remetente = foundation::MascararCNPJouCPF(c.rem.CNPJCPF);
  for (int i = 0; i < doc.infNF.Count(); ++i)
    lista.Adicionar("NF", remetente, doc.infNF[i]->serie + "-" + doc.infNF[i]->nDoc);
  for (int i = 0; i < doc.infDCe.Count(); ++i) {
    const std::string& chave = doc.infDCe[i]->chave;
    lista.Adicionar("DC-E " + NumeroDaChave(chave), dfe::FormatarChaveEmBlocos(chave), "");
  }
  auto nfe = [&](const std::string& chave) {
    lista.Adicionar("NF-E " + NumeroDaChave(chave), dfe::FormatarChaveEmBlocos(chave), "");
  };
  if (!simplificado) {
    for (int i = 0; i < doc.infNFe.Count(); ++i) nfe(doc.infNFe[i]->chave);
  } else {
    for (int d = 0; d < c.det.Count(); ++d)
      for (int i = 0; i < c.det[d]->infNFe.Count(); ++i) nfe(c.det[d]->infNFe[i]->chave);
  }
  for (int i = 0; i < doc.infOutros.Count(); ++i) {
    const TInfOutrosCollectionItem& o = *doc.infOutros[i];
    switch (o.tpDoc) {
      case TqzteTipoDocumento::tdDeclaracao: lista.Adicionar("DECLAR", remetente, "N. Doc.: " + o.nDoc); break;
      case TqzteTipoDocumento::tdDutoviario: lista.Adicionar("DUTO", remetente, "Dutoviário Doc.: " + o.nDoc); break;
      case TqzteTipoDocumento::tdCFeSAT: lista.Adicionar("CF-e SAT ", remetente, "CF-e SAT.: " + o.nDoc); break;
      case TqzteTipoDocumento::tdNFCe: {
        const std::string chave = rtl::Trim(o.descOutros);
        lista.Adicionar((lista.Direita() ? "NFC-E " : "NFC-e ") + NumeroDaChave(chave), dfe::FormatarChaveEmBlocos(chave),
                        "");
        break;
      }
      case TqzteTipoDocumento::tdOutros:
        lista.Adicionar("Outros", remetente,
                        rtl::Utf8Copy(rtl::Trim(o.descOutros), 1, 25) + " Doc.: " + o.nDoc);
        break;
    }
  }
  AdicionarDocumentosAnteriores(lista, c);
  const TInfCTeMultimodalCollection& multimodal = c.infCTeNorm.infServVinc.infCTeMultimodal;
  for (int i = 0; i < multimodal.Count(); ++i)
    lista.Adicionar(lista.Direita() ? "CT-E" : "CTE-E", dfe::FormatarChaveEmBlocos(multimodal[i]->chCTeMultimodal),
                    "");
  FLinhaAtual = 0;
}

namespace {

// One line of the documents' list: the type in 33 characters, the issuer's CNPJ/CPF in 20 (a
// key in groups in 54), then the number.
std::string LinhaDeDocumento(const std::string& tipo, const std::string& cnpjcpf, const std::string& documento) {
  const int largura = rtl::Utf8Length(cnpjcpf) < 19 ? 20 : 54;
  return foundation::CompletarADireita(tipo, 33) + foundation::CompletarADireita(cnpjcpf, largura) + documento;
}

}  // namespace

void TfrmDACTeRLRetrato::rlb_07_HeaderItensBeforePrint(Band& b, bool& PrintIt) {
  Memo& esquerda = M("rlmDocumentos1");
  Memo& direita = M("rlmDocumentos2");
  esquerda.Clear();
  direita.Clear();
  const int pagina = RLCTe.PageNumber();
  if (pagina == 1 || !rlb_07_HeaderItensPrinted) FLinhaAtual = 0;
  if (pagina > 1 && FLinhaAtual >= cdsDocumentos.size()) {
    PrintIt = false;
    return;
  }
  // A continuation page counts its own rows.
  Linhas = 0;
  while (FLinhaAtual < cdsDocumentos.size()) {
    const TLinhaDocumentos& l = cdsDocumentos[FLinhaAtual];
    if (!l.TIPO_1.empty()) esquerda.AddLine(LinhaDeDocumento(l.TIPO_1, l.CNPJCPF_1, l.DOCUMENTO_1));
    if (!l.TIPO_2.empty()) direita.AddLine(LinhaDeDocumento(l.TIPO_2, l.CNPJCPF_2, l.DOCUMENTO_2));
    ++FLinhaAtual;
    if (pagina > 1) ++Linhas;
    if ((pagina == 1 && FLinhaAtual >= 10) || Linhas > 58) break;
  }
  auto linhas = [](const Memo& m) {
    return m.Lines.empty() ? 0 : 1 + static_cast<int>(std::count(m.Lines.begin(), m.Lines.end(), '\n'));
  };
  esquerda.Height = std::round(linhas(esquerda) * 12.0) + 10;
  direita.Height = std::round(linhas(direita) * 12.0) + 10;
  b.Height = std::max(81.0, std::max(esquerda.Bottom(), direita.Bottom()) + 2);
  S("rlb_07Moldura").Height = b.Height;
  S("rliDocumentos").Height = b.Height - 12;
}

// ---- Parties, values and cargo -----------------------------------------------------------------------

namespace {

std::string Moeda(const Currency& valor) { return foundation::FormatarNumeroBrasil(valor.ToDouble(), "#,##0.00"); }

// The lines of a memo (none for an empty memo).
int LinhasDoMemo(const Memo& m) {
  return m.Lines.empty() ? 0 : 1 + static_cast<int>(std::count(m.Lines.begin(), m.Lines.end(), '\n'));
}

}  // namespace

void TfrmDACTeRLRetrato::PreencherParte(const std::string& prefixo, const std::string& xNome, const TEndereco& e,
                                        const std::string& CNPJCPF, const std::string& IE, const std::string& fone,
                                        bool umaLinha) {
  const std::string p = "rll" + prefixo;
  Memo& nome = M(p + "Nome");
  nome.Lines = xNome;
  nome.Font.Size = kValor;
  reports::TDFeReportFortes::DiminuirFonteSeNecessario(nome, 4);
  if (umaLinha) {
    L(p + "Endereco1").Caption =
        reports::JuntarPartesPreenchidas({reports::JuntarPartesPreenchidas({e.xLgr, e.nro}, ", "), e.xCpl, e.xBairro}, " - ");
  } else {
    L(p + "Endereco1").Caption = reports::JuntarPartesPreenchidas({e.xLgr, e.nro}, ", ");
    L(p + "Endereco2").Caption = reports::JuntarPartesPreenchidas({e.xCpl, e.xBairro}, " - ");
  }
  L(p + "CEP").Caption = foundation::MascararCEPSeHouver(e.CEP);
  L(p + "Municipio").Caption = e.xMun + " - " + e.UF;
  L(p + "CNPJCPF").Caption = foundation::MascararCNPJouCPF(CNPJCPF);
  L(p + "Pais").Caption = e.xPais;
  L(p + "IE").Caption = IE;
  L(p + "Fone").Caption = foundation::MascararTelefone(fone);
}

void TfrmDACTeRLRetrato::rlb_03_DadosDACTeBeforePrint(Band&, bool& PrintIt) {
  const TCTe& c = *fpCTe;
  PrintIt = RLCTe.PageNumber() == 1 && FPartesLigadas;
  if (RLCTe.PageNumber() != 1) return;
  L("rllNatOperacao").Caption = foundation::FormatarNumeroBrasil(c.ide.CFOP, "0000") + " - " + c.ide.natOp;
  L("rllOrigem").Caption =
      c.ide.xMunIni + " - " + c.ide.UFIni + " - " + foundation::FormatarNumeroBrasil(c.ide.cMunIni, "000");
  L("rllDestino").Caption =
      c.ide.xMunFim + " - " + c.ide.UFFim + " - " + foundation::FormatarNumeroBrasil(c.ide.cMunFim, "000");
  PreencherParte("Rem", c.rem.xNome, c.rem.enderReme, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, false);
  PreencherParte("Dest", c.dest.xNome, c.dest.enderDest, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, false);
  if (!c.exped.xNome.empty())
    PreencherParte("Exped", c.exped.xNome, c.exped.enderExped, c.exped.CNPJCPF, c.exped.IE, c.exped.fone, false);
  if (!c.receb.xNome.empty())
    PreencherParte("Receb", c.receb.xNome, c.receb.enderReceb, c.receb.CNPJCPF, c.receb.IE, c.receb.fone, false);
  const TToma4& t4 = c.ide.toma4;
  if (!t4.xNome.empty()) {
    PreencherParte("Toma", t4.xNome, t4.enderToma, t4.CNPJCPF, t4.IE, t4.fone, true);
  } else {
    switch (c.ide.toma03.Toma) {
      case TqzteTomador::tmRemetente:
        PreencherParte("Toma", c.rem.xNome, c.rem.enderReme, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, true);
        break;
      case TqzteTomador::tmExpedidor:
        PreencherParte("Toma", c.exped.xNome, c.exped.enderExped, c.exped.CNPJCPF, c.exped.IE, c.exped.fone, true);
        break;
      case TqzteTomador::tmRecebedor:
        PreencherParte("Toma", c.receb.xNome, c.receb.enderReceb, c.receb.CNPJCPF, c.receb.IE, c.receb.fone, true);
        break;
      case TqzteTomador::tmDestinatario:
        PreencherParte("Toma", c.dest.xNome, c.dest.enderDest, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, true);
        break;
      case TqzteTomador::tmOutros: break;
    }
  }
  PreencherCarga();
  PreencherValores();
}

void TfrmDACTeRLRetrato::PreencherCarga() {
  const TCTe& c = *fpCTe;
  const TInfCarga& carga = Simplificado(c) ? c.infCarga : c.infCTeNorm.infCarga;
  L("rllProdPredominante").Caption = carga.proPred;
  L("rllOutrasCaracteristicas").Caption = carga.xOutCat;
  L("rllVlrTotalMerc").Caption = Moeda(carga.vCarga);
  Memo* colunas[5];
  for (int i = 0; i < 5; ++i) {
    colunas[i] = &M("rlmQtdUnidMedida" + std::to_string(i + 1));
    colunas[i]->Clear();
  }
  for (int i = 0; i < carga.infQ.Count(); ++i) {
    const TInfQCollectionItem& q = *carga.infQ[i];
    double quantidade = q.qCarga.ToDouble();
    switch (q.cUnid) {
      case dfe::TUnidMed::uM3: colunas[3]->AddLine(foundation::FormatarComMascaraPadrao(7, quantidade)); break;
      case dfe::TUnidMed::uKG:
      case dfe::TUnidMed::uTON: {
        if (q.cUnid == dfe::TUnidMed::uTON) quantidade *= 1000;
        const int coluna = ColunaDoPeso(q.tpMed);
        colunas[coluna]->AddLine(foundation::FormatarComMascaraPadrao(7, quantidade));
        break;
      }
      case dfe::TUnidMed::uUNIDADE:
      case dfe::TUnidMed::uLITROS:
      case dfe::TUnidMed::uMMBTU:
        colunas[4]->AddLine(q.tpMed + ": " + foundation::FormatarComMascaraPadrao(7, quantidade) + " " +
                            dfe::UnidMedParaSigla(q.cUnid));
        break;
    }
  }
  for (const char* m : {"rlmNomeSeguradora", "rlmRespSeguroMerc", "rlmNroApolice", "rlmNroAverbacao"}) M(m).Clear();
  if (c.infCTe.versao < 3.00)
    for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
      const TSegCollectionItem& seg = *c.infCTeNorm.seg[i];
      M("rlmNomeSeguradora").AddLine(seg.xSeg);
      M("rlmRespSeguroMerc").AddLine(RespSeguroCTeParaDescricao(seg.respSeg));
      M("rlmNroApolice").AddLine(seg.nApol);
      M("rlmNroAverbacao").AddLine(seg.nAver);
    }
  double maior = 0;
  for (Memo* m : colunas) {
    m->AdjustSize();
    maior = std::max(maior, m->Height);
  }
  rlb_04_DadosNotaFiscal->Height = maior + 40;
}

void TfrmDACTeRLRetrato::rlb_04_DadosNotaFiscalBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  if (fpCTe->infCTe.versao >= 3.00) {
    for (const char* m : {"rlmNomeSeguradora", "rlmRespSeguroMerc", "rlmNroApolice", "rlmNroAverbacao"}) {
      M(m).Visible = false;
      L(std::string("rllTitulo") + m).Visible = false;
      S(std::string("rli") + m).Visible = false;
    }
    const double separadores[] = {112, 224, 336, 448};
    const double esquerdas[] = {5, 118, 232, 341, 456};
    for (int i = 0; i < 5; ++i) {
      const std::string n = std::to_string(i + 1);
      const double largura = i < 4 ? 100 : 280;
      for (report::Element* e : {static_cast<report::Element*>(&L("rllTituloQtd" + n)),
                                 static_cast<report::Element*>(&M("rlmQtdUnidMedida" + n))}) {
        e->Left = esquerdas[i];
        e->Width = largura;
      }
      if (i > 0) S("rliQtd" + n).Left = separadores[i - 1];
    }
  }
  for (int i = 2; i <= 5; ++i) S("rliQtd" + std::to_string(i)).Height = b.Height - 19;
  for (const char* m : {"rlmNomeSeguradora", "rlmRespSeguroMerc", "rlmNroApolice", "rlmNroAverbacao"})
    S(std::string("rli") + m).Height = b.Height - 19;
  S("rliCarga").Height = b.Height;
}

void TfrmDACTeRLRetrato::PreencherValores() {
  const TCTe& c = *fpCTe;
  for (int p = 1; p <= 3; ++p) {
    M("rlmCompNome" + std::to_string(p)).Clear();
    M("rlmCompValor" + std::to_string(p)).Clear();
  }
  auto componentes = [this](const TCompCollection& lista) {
    for (int i = 0; i < lista.Count() && i < 12; ++i) {
      const std::string coluna = std::to_string(i % 3 + 1);
      M("rlmCompNome" + coluna).AddLine(lista[i]->xNome);
      M("rlmCompValor" + coluna).AddLine(Moeda(lista[i]->vComp));
    }
  };
  if (Simplificado(c)) {
    for (int d = 0; d < c.det.Count(); ++d) componentes(c.det[d]->Comp);
    L("rllVlrTotServico").Caption = Moeda(c.total.vTPrest);
    L("rllVlrTotReceber").Caption = Moeda(c.total.vTRec);
  } else {
    componentes(c.vPrest.Comp);
    L("rllVlrTotServico").Caption = Moeda(c.vPrest.vTPrest);
    L("rllVlrTotReceber").Caption = Moeda(c.vPrest.vRec);
  }
  const TICMS& icms = c.imp.ICMS;
  L("rllSitTrib").Caption = dfe::CSTIcmsParaDescricao(icms.SituTrib);
  Label& base = L("rllBaseCalc");
  Label& aliquota = L("rllAliqICMS");
  Label& valor = L("rllVlrICMS");
  Label& reducao = L("rllRedBaseCalc");
  Label& st = L("rllICMS_ST");
  auto preencher = [&](const std::string& b, const std::string& a, const std::string& v, const std::string& r,
                       const std::string& s) {
    base.Caption = b, aliquota.Caption = a, valor.Caption = v, reducao.Caption = r, st.Caption = s;
  };
  switch (icms.SituTrib) {
    case TCSTIcms::cst00:
      preencher(Moeda(icms.ICMS00.vBC), Moeda(icms.ICMS00.pICMS), Moeda(icms.ICMS00.vICMS), "", "");
      break;
    case TCSTIcms::cst20:
      preencher(Moeda(icms.ICMS20.vBC), Moeda(icms.ICMS20.pICMS), Moeda(icms.ICMS20.vICMS), Moeda(icms.ICMS20.pRedBC),
                "");
      break;
    case TCSTIcms::cst40:
    case TCSTIcms::cst41:
    case TCSTIcms::cst45:
    case TCSTIcms::cst51:
    case TCSTIcms::cstICMSSN: preencher("", "", "", "", ""); break;
    case TCSTIcms::cst60:
      if (c.infCTe.versao >= 3.00) {
        base.Caption = Moeda(icms.ICMS60.vBCSTRet);
        aliquota.Caption = Moeda(icms.ICMS60.pICMSSTRet);
        valor.Caption = Moeda(icms.ICMS60.vICMSSTRet);
        reducao.Caption = "";
      } else {
        preencher(Moeda(icms.ICMS60.vBCSTRet), Moeda(icms.ICMS60.pICMSSTRet), "", "", Moeda(icms.ICMS60.vICMSSTRet));
      }
      break;
    case TCSTIcms::cst90:
      preencher(Moeda(icms.ICMS90.vBC), Moeda(icms.ICMS90.pICMS), Moeda(icms.ICMS90.vICMS), Moeda(icms.ICMS90.pRedBC),
                "");
      break;
    case TCSTIcms::cstICMSOutraUF:
      preencher(Moeda(icms.ICMSOutraUF.vBCOutraUF), Moeda(icms.ICMSOutraUF.pICMSOutraUF),
                Moeda(icms.ICMSOutraUF.vICMSOutraUF), Moeda(icms.ICMSOutraUF.pRedBCOutraUF), "");
      break;
    default: break;
  }
  const bool os = c.ide.modelo == 67;
  Controle("rlpnlTributosFederais")->Visible = os;
  if (os) {
    const TinfTribFed& f = c.imp.infTribFed;
    L("rllVlrPIS").Caption = Moeda(f.vPIS);
    L("rllVlrCOFINS").Caption = Moeda(f.vCOFINS);
    L("rllVlrIR").Caption = Moeda(f.vIR);
    L("rllVlrINSS").Caption = Moeda(f.vINSS);
    L("rllVlrCSLL").Caption = Moeda(f.vCSLL);
  }
}

void TfrmDACTeRLRetrato::rlb_06_ValorPrestacaoBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1 && !rlb_06_ValorPrestacaoPrinted;
  if (!PrintIt) return;
  const bool antigo = fpCTe->infCTe.versao < 3.00;
  L("rllICMS_ST").Visible = L("rllTitulorllICMS_ST").Visible = S("rliImposto5").Visible = antigo;
  const double esquerda = antigo ? 590 : 654;
  L("rllRedBaseCalc").Left = L("rllTitulorllRedBaseCalc").Left = esquerda;
  L("rllRedBaseCalc").Width = L("rllTitulorllRedBaseCalc").Width = antigo ? 56 : 84;
  S("rliImposto4").Left = esquerda - 4;
  L("rllVlrICMS").Width = L("rllTitulorllVlrICMS").Width = esquerda - 8 - 445;
  S("rliValores").Height = b.Height;
}

void TfrmDACTeRLRetrato::rlb_03_DadosDACTe_OSBeforePrint(Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TCTe& c = *fpCTe;
  if (!Simplificado(c)) {
    L("rllInicio").Caption =
        c.ide.xMunIni + " - " + c.ide.UFIni + " - " + foundation::FormatarNumeroBrasil(c.ide.cMunIni, "000");
    L("rllTermino").Caption =
        c.ide.xMunFim + " - " + c.ide.UFFim + " - " + foundation::FormatarNumeroBrasil(c.ide.cMunFim, "000");
  } else {
    L("rllInicio").Caption = c.ide.UFIni;
    L("rllTermino").Caption = c.ide.UFFim;
  }
  std::string percurso;
  for (int i = 0; i < c.ide.infPercurso.Count(); ++i)
    percurso += (i > 0 ? " - " : "") + c.ide.infPercurso[i]->UFPer;
  L("rllPercurso").Caption = percurso;
  PreencherParte("TomaOS", c.toma.xNome, c.toma.enderToma, c.toma.CNPJCPF, c.toma.IE, c.toma.fone, true);
}

// ---- Cargo and documents bands ------------------------------------------------------------------------

namespace {

// The band sized to its lowest memo, its frame and column lines following.
void AjustarAltura(Band& b, std::initializer_list<Memo*> memos, double folga, double minimo) {
  double fundo = 0;
  for (Memo* m : memos) {
    m->AdjustSize();
    fundo = std::max(fundo, m->Bottom());
  }
  b.Height = std::max(minimo, std::ceil(fundo + folga));
  for (const auto& e : b.Controls())
    if (auto* s = dynamic_cast<Shape*>(e.get())) {
      if (s->ShapeKind == Shape::Kind::Rectangle) s->Height = b.Height;
      if (s->ShapeKind == Shape::Kind::VerticalLine) s->Height = b.Height - s->Top;
    }
}

}  // namespace

void TfrmDACTeRLRetrato::rlb_05_ComplementoBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TCTe& c = *fpCTe;
  Memo& m1 = M("rlmComplChave1");
  Memo& m2 = M("rlmComplChave2");
  m1.Clear();
  m2.Clear();
  if (c.infCTe.versao <= 3.00) {
    m1.AddLine(c.infCteComp.chave);
  } else {
    for (int i = 0; i < c.infCteComp10.Count(); ++i) (i % 2 == 0 ? m1 : m2).AddLine(c.infCteComp10[i]->chCTe);
  }
  AjustarAltura(b, {&m1, &m2}, 3, 81);
}

void TfrmDACTeRLRetrato::rlb_06_ProdutosPerigososBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TPeriCollection& peri = fpCTe->infCTeNorm.peri;
  Memo* memos[] = {&M("rlmNumONU"), &M("rlmNomeApropriado"), &M("rlmClasse"), &M("rlmGrupoEmbalagem"),
                   &M("rlmQtdeProduto")};
  for (Memo* m : memos) m->Clear();
  for (int i = 0; i < peri.Count(); ++i) {
    memos[0]->AddLine(peri[i]->nONU);
    memos[1]->AddLine(peri[i]->xNomeAE);
    memos[2]->AddLine(peri[i]->xClaRisco);
    memos[3]->AddLine(peri[i]->grEmb);
    memos[4]->AddLine(peri[i]->qTotProd);
  }
  AjustarAltura(b, {memos[0], memos[1], memos[2], memos[3], memos[4]}, 3, 40);
}

void TfrmDACTeRLRetrato::rlb_CTeOS_PrestacaoServicoBeforePrint(Band& b, bool&) {
  const TInfServico& servico = fpCTe->infCTeNorm.infServico;
  Memo& m = M("rlmQtdeServico");
  const double quantidade = servico.qCarga.ToDouble();
  m.Lines = "  " + (quantidade == 0 ? std::string() : foundation::FormatarComMascaraPadrao(7, quantidade)) +
            std::string(25, ' ') + servico.xDescServ;
  AjustarAltura(b, {&m}, 3, 40);
}

void TfrmDACTeRLRetrato::rlb_Cte_Anulado_SubstituidoBeforePrint(Band& b, bool&) {
  const TCTe& c = *fpCTe;
  const std::string documento = c.ide.modelo == 67 ? "CT-E OS" : "CT-E";
  auto legenda = [&](const char* sufixo) {
    return foundation::CompletarADireita("NÚMERO", 24) + "CHAVE  " + documento + sufixo;
  };
  auto linha = [](const std::string& chave) {
    return foundation::CompletarADireita(NumeroDaChave(chave), 17) + dfe::FormatarChaveEmBlocos(chave);
  };
  Label& t1 = L("rllTitulorlmCTeAnulado1");
  Label& t2 = L("rllTitulorlmCTeAnulado2");
  Memo& m1 = M("rlmCTeAnulado1");
  Memo& m2 = M("rlmCTeAnulado2");
  m1.Clear();
  m2.Clear();
  t2.Visible = m2.Visible = false;
  if (c.ide.tpCTe == TqzteTipoCTe::tcAnulacao) {
    t1.Caption = legenda("  ANUALADO");
    m1.AddLine(linha(c.infCteAnu.chCTe));
  } else {
    t1.Caption = legenda("  SUBSTITUÍDO");
    m1.AddLine(linha(c.infCTeNorm.infCteSub.chCte));
    t2.Caption = legenda("  DE ANULAÇÃO");
    t2.Visible = m2.Visible = true;
    m2.AddLine(linha(c.infCTeNorm.infCteSub.refCteAnu));
  }
  AjustarAltura(b, {&m1, &m2}, 3, 40);
}

void TfrmDACTeRLRetrato::rlb_Fluxo_CargaBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TFluxo& fluxo = fpCTe->compl_.fluxo;
  M("rlmFluxoOrigem").Lines = fluxo.xOrig;
  Memo& passagem = M("rlmFluxoPassagem");
  passagem.Clear();
  for (int i = 0; i < fluxo.pass.Count(); ++i) passagem.AddLine(fluxo.pass[i]->xPass);
  M("rlmFluxoDestino").Lines = fluxo.xDest;
  AjustarAltura(b, {&M("rlmFluxoOrigem"), &passagem, &M("rlmFluxoDestino")}, 3, 44);
}

void TfrmDACTeRLRetrato::rlb_06_VeiculosNovosBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TVeicNovosCollection& veiculos = fpCTe->infCTeNorm.veicNovos;
  Memo* memos[] = {&M("rlmChassi"), &M("rlmCor"), &M("rlmModelo"), &M("rlmValorUnitario"), &M("rlmValorFrete")};
  for (Memo* m : memos) m->Clear();
  // Values with a decimal comma, no mask and no thousands marks.
  auto valor = [](const Currency& v) { return foundation::FloatParaTextoComSeparador(v.ToDouble(), U','); };
  for (int i = 0; i < veiculos.Count(); ++i) {
    const TVeicNovosCollectionItem& v = *veiculos[i];
    memos[0]->AddLine(v.chassi);
    memos[1]->AddLine(v.cCor + " - " + v.xCor);
    memos[2]->AddLine(v.cMod);
    memos[3]->AddLine(valor(v.vUnit));
    memos[4]->AddLine(valor(v.vFrete));
  }
  memos[0]->AdjustSize();
  b.Height = memos[0]->Bottom() + 5;
  for (const auto& e : b.Controls())
    if (auto* s = dynamic_cast<Shape*>(e.get())) {
      if (s->ShapeKind == Shape::Kind::VerticalLine) s->Height = b.Height - 12 - 1;
      if (s->ShapeKind == Shape::Kind::Rectangle) s->Height = b.Height;
    }
}

void TfrmDACTeRLRetrato::rlb_Dados_SeguradoraBeforePrint(Band&, bool&) {
  const TSegCollection& seguros = fpCTe->infCTeNorm.seg;
  Memo& resp = M("rlmResponsavelSeguro");
  Memo& nome = M("rlmNomeSeguradoraOS");
  Memo& apolice = M("rlmApoliceSeguro");
  resp.Clear(), nome.Clear(), apolice.Clear();
  for (int i = 0; i < seguros.Count(); ++i) {
    static const char* const kResponsaveis[] = {"Remetente", "Expedidor", "Recebedor",
                                                "Destinatário", "Emitente", "Tomador"};
    resp.AddLine(kResponsaveis[static_cast<int>(seguros[i]->respSeg)]);
    nome.AddLine(seguros[i]->xSeg);
    apolice.AddLine(seguros[i]->nApol);
  }
}

// ---- Observations, modal data and footer --------------------------------------------------------------

void TfrmDACTeRLRetrato::rlb_09_ObsBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TCTe& c = *fpCTe;
  const int cStat = c.procCTe.cStat;
  const bool resolvido = cStat == 100 || cStat == 101 || cStat == 110;
  const TOrvoTipoEmissao tpEmis = c.ide.tpEmis;
  std::string texto = QuebrasBR(c.compl_.xObs);
  auto adicionar = [&texto](const std::string& linha) { texto += (texto.empty() ? "" : "\r\n") + linha; };
  if ((tpEmis == TOrvoTipoEmissao::teContingencia || tpEmis == TOrvoTipoEmissao::teDPEC ||
       tpEmis == TOrvoTipoEmissao::teFSDA) &&
      !resolvido)
    adicionar("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (tpEmis == TOrvoTipoEmissao::teDPEC && fpDACTe->EPECEnviado)
    adicionar("EPEC regularmente recebida pela Receita Federal do Brasil");
  Memo& obs = M("rlmObs");
  obs.Lines = ComQuebras(texto, fpDACTe->CaractereQuebraDeLinha());

  Label& aviso = L("rllMsgTeste");
  aviso.Visible = false;
  if (c.ide.tpAmb == TOrvoTipoAmbiente::taHomologacao) {
    if (LinhasDoMemo(obs) < 5)
      while (LinhasDoMemo(obs) < 6) obs.Lines += "\n";
    aviso.Caption = c.procCTe.nProt.empty() ? "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"
                                            : "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO";
    aviso.Visible = true;
  } else if (cStat < 1) {
    // A production CT-e without a status has not been authorised, with or without a protocol
    // number: never the homologation notice on a production document.
    aviso.Caption = "CT-e NÃO ENVIADO, SEM VALOR FISCAL";
    aviso.Visible = true;
  } else {
    if (cStat == 101) {
      aviso.Caption = "CT-e CANCELADO";
      aviso.Visible = true;
    }
    if (cStat == 110) {
      aviso.Caption = "CT-e DENEGADO";
      aviso.Visible = true;
    }
    if (!resolvido) {
      aviso.Caption = c.procCTe.xMotivo;
      aviso.Visible = true;
    }
  }
  // Printed as cancelled, or a file that carries the registered cancellation of this CT-e: the
  // mark wins over every other notice, in either environment.
  if (fpDACTe->Cancelada || c.procCTe.CanceladoNoArquivo) {
    aviso.Caption = "CT-e CANCELADO";
    aviso.Visible = true;
  }
  obs.AdjustSize();
  b.Height = obs.Height + 24;
  if (aviso.Visible) b.Height = std::max(b.Height, 68.0);
  S("rlb_09Moldura").Height = b.Height;
}

void TfrmDACTeRLRetrato::rlb_10_ModRodFracionadoBeforePrint(Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TCTe& c = *fpCTe;
  rlb_11_ModRodLot104->Visible = false;
  const TRodo& rodo = c.ide.tpCTe == TqzteTipoCTe::tcCTeSimp ? c.infModal.rodo : c.infCTeNorm.rodo;
  L("rllRntrcEmpresa").Caption = rodo.RNTRC;
  L("rllTituloCIOT").Visible = L("rllCIOT").Visible = S("rliCIOT").Visible = true;
  L("rllCIOT").Caption = rodo.CIOT;
  Label& titulo = L("rllTituloRodo");
  if (c.infCTe.versao >= 3.00) {
    titulo.Caption = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO";
    L("rllTituloCIOT").Caption = L("rllCIOT").Caption = "";
    L("rllTituloLotacao").Caption = L("rllLotacao").Caption = "";
    S("rliCIOT").Visible = S("rliLotacao").Visible = false;
    const rtl::TDateTime entrega = c.compl_.Entrega.comData.dProg;
    L("rllDtPrevEntrega").Caption = entrega != 0 ? foundation::DataParaTexto(entrega, "DD/MM/YYYY") : std::string();
    if (c.ide.modelo == 67) {
      // The CT-e OS's owner data: the vehicle owner's when it names a charter term or a
      // registration, else the service's own with the issuer's CNPJ.
      const TRodoOS& os = c.infCTeNorm.rodoOS;
      const TPropOS& prop = os.veic.prop;
      const bool doProprietario = !prop.TAF.empty() || !prop.NroRegEstadual.empty();
      for (const char* n : {"rllTituloRNTRC", "rllRntrcEmpresa", "rllTituloCIOT", "rllCIOT", "rllTituloLotacao",
                            "rllLotacao", "rllTituloDtPrevEntrega", "rllDtPrevEntrega", "rlmLegislacao"})
        Controle(n)->Visible = false;
      for (const char* n : {"rliRodo1", "rliCIOT", "rliLotacao", "rliRodo2"}) S(n).Visible = false;
      for (const char* n : {"rliOS148", "rliOS296", "rliOS444", "rliOS592"}) S(n).Visible = true;
      const std::pair<const char*, std::string> valores[] = {
          {"rllTAF", doProprietario ? prop.TAF : os.TAF},
          {"rllNroRegEstadual", doProprietario ? prop.NroRegEstadual : os.NroRegEstadual},
          {"rllPlacaOS", os.veic.placa},
          {"rllRenavamOS", os.veic.RENAVAM},
          {"rllCNPJCPFOS", doProprietario ? prop.CNPJCPF : c.emit.CNPJ}};
      for (const auto& [nome, valor] : valores) {
        L(nome).Caption = valor;
        L(nome).Visible = true;
        L(std::string("rllTitulo") + nome).Visible = true;
      }
    }
    return;
  }
  const bool lotacao = rodo.lota == TqzteLotacao::ltSim;
  titulo.Caption = lotacao ? "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO"
                           : "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA";
  L("rllLotacao").Caption = lotacao ? "SIM" : "NÃO";
  if (lotacao) {
    rlb_11_ModRodLot104->Visible = true;
    rlb_11_ModRodLot104->Height = 107;
  }
  const rtl::TDateTime entrega = rodo.dPrev != 0 ? rodo.dPrev : c.compl_.Entrega.comData.dProg;
  L("rllDtPrevEntrega").Caption = entrega != 0 ? foundation::DataParaTexto(entrega, "DD/MM/YYYY") : std::string();
}

void TfrmDACTeRLRetrato::rlb_11_ModRodLot104BeforePrint(Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TRodo& rodo = fpCTe->infCTeNorm.rodo;
  for (const char* m : {"rlmTipo", "rlmPlaca", "rlmUF", "rlmRNTRC", "rlmCNPJForn", "rlmNumCompra", "rlmCNPJPg"})
    M(m).Clear();
  for (int i = 0; i < rodo.veic.Count(); ++i) {
    const TVeicCollectionItem& v = *rodo.veic[i];
    M("rlmTipo").AddLine(v.tpVeic == TqzteTipoVeiculo::tvTracao ? "Tração" : "Reboque");
    M("rlmPlaca").AddLine(v.placa);
    M("rlmUF").AddLine(v.UF);
    M("rlmRNTRC").AddLine(v.Prop.RNTRC);
  }
  for (int i = 0; i < rodo.valePed.Count(); ++i) {
    M("rlmCNPJForn").AddLine(foundation::MascararCNPJ(rodo.valePed[i]->CNPJForn));
    M("rlmNumCompra").AddLine(rodo.valePed[i]->nCompra);
    M("rlmCNPJPg").AddLine(foundation::MascararCNPJ(rodo.valePed[i]->CNPJPg));
  }
  L("rllNomeMotorista").Caption = rodo.moto.Count() > 0 ? rodo.moto[0]->xNome : std::string();
  L("rllCPFMotorista").Caption = rodo.moto.Count() > 0 ? foundation::MascararCPF(rodo.moto[0]->CPF) : std::string();
  std::string lacres;
  for (int i = 0; i < rodo.lacRodo.Count(); ++i) lacres += rodo.lacRodo[i]->nLacre + "/";
  M("rllLacres").Lines = lacres;
}

void TfrmDACTeRLRetrato::rlb_12_ModAereoBeforePrint(Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  PreencherModalAereo(FBandas, *fpCTe);
  L("rllContaCorrente").Caption = fpCTe->infCTeNorm.aereo.IdT;
}

void TfrmDACTeRLRetrato::rlb_13_ModAquaviarioBeforePrint(Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TAquav& aquav = fpCTe->infCTeNorm.aquav;
  PreencherModalAquaviario(FBandas, aquav);
  std::string balsas;
  for (int i = 0; i < aquav.balsa.Count(); ++i) balsas += (i > 0 ? "/" : "") + aquav.balsa[i]->xBalsa;
  L("rllIndBalsas").Caption = balsas;
}

void TfrmDACTeRLRetrato::rlb_16_DadosExcEmitenteBeforePrint(Band& b, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  const TCTe& c = *fpCTe;
  const std::string quebra = fpDACTe->CaractereQuebraDeLinha();
  std::string emitente;
  for (int i = 0; i < c.compl_.ObsCont.Count(); ++i)
    emitente += (i > 0 ? "\r\n" : "") + QuebrasBR(c.compl_.ObsCont[i]->xCampo + ": " + c.compl_.ObsCont[i]->xTexto);
  std::string fisco;
  if (!rtl::Trim(c.imp.infAdFisco).empty()) fisco = QuebrasBR(c.imp.infAdFisco);
  for (int i = 0; i < c.compl_.ObsFisco.Count(); ++i)
    fisco += (fisco.empty() ? "" : "\r\n") +
             QuebrasBR(c.compl_.ObsFisco[i]->xCampo + ": " + c.compl_.ObsFisco[i]->xTexto);
  Memo& m1 = M("rlmObsExcEmitente");
  Memo& m2 = M("rlmObsFisco");
  m1.Lines = ComQuebras(emitente, quebra);
  m2.Lines = ComQuebras(fisco, quebra);
  m1.AdjustSize();
  m2.AdjustSize();
  Shape& regua = S("rliDadosExc1");
  if (!m1.Lines.empty() || !m2.Lines.empty()) regua.Height = std::max(m1.Height, m2.Height) + 20;
  b.Height = std::max(69.0, regua.Height);
  S("rliDadosExc").Height = b.Height;
}

void TfrmDACTeRLRetrato::rlb_17_SistemaBeforePrint(Band&, bool& PrintIt) {
  PrintIt = RLCTe.PageNumber() == 1;
  if (!PrintIt) return;
  Label& hora = L("rlblHoraImpressao");
  hora.Visible = fpDACTe->ImprimirHoraSaida;
  if (hora.Visible) {
    hora.Caption = "DATA / HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now());
    if (!fpDACTe->Usuario.empty()) hora.Caption += " - " + fpDACTe->Usuario;
  }
  Label& sistema = L("rllblSistema");
  sistema.Caption = fpDACTe->Sistema;
  sistema.Visible = !fpDACTe->Sistema.empty();
}

}  // namespace orvo::cte
