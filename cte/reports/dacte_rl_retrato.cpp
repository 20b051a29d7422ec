// cte/reports/dacte_rl_retrato.cpp
#include "cte/reports/dacte_rl_retrato.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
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

constexpr const char* kDeclaracao =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
constexpr const char* kTextoAereo =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, 244, "
    "262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / Remetente "
    "aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas neste "
    "conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram devidamente "
    "informados e acondicionados para transporte Aéreo.";

// The address of the national CT-e portal the authenticity line names, as the program carries it.
std::string PortalNacionalCTe() {
  const auto recurso = resources::FindResource("dacte/portal_cte.txt");
  return recurso ? rtl::Trim(std::string(*recurso)) : std::string();
}

bool Simplificado(const TCTe& c) {
  return c.ide.tpCTe == TqzteTipoCTe::tcCTeSimp || c.ide.tpCTe == TqzteTipoCTe::tcSubstCTeSimpl;
}

std::string Numero(int nCT) { return foundation::FormatarNumeroBrasil(nCT, "000,000,000"); }

// A band that does not apply to the CT-e: off, and no room taken.
void Desligar(Band& banda) {
  banda.Visible = false;
  banda.AutoSize = false;
  banda.AutoExpand = false;
  banda.Height = 0;
}

// A caption over a field and the field's value under it.
Label& Legenda(Band& b, const std::string& nome, const std::string& texto, double esquerda, double topo,
               double largura) {
  return Rotulo(b, nome, texto, esquerda, topo, largura, 8, 0, kTitulo);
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
  for (Band* b : {rlb_03_DadosDACTe_OS, rlb_04_DadosNotaFiscal, rlb_05_Complemento, rlb_06_ProdutosPerigosos,
                  rlb_Fluxo_Carga, rlb_09_Obs, rlb_06_VeiculosNovos, rlb_10_ModRodFracionado, rlb_11_ModRodLot104,
                  rlb_12_ModAereo, rlb_13_ModAquaviario, rlb_14_ModFerroviario, rlb_15_ModDutoviario,
                  rlb_16_DadosExcEmitente, rlb_17_Sistema})
    b->BeforePrint = somentePrimeiraPagina;
  // The parties' handler also fills the values and cargo bands: it runs on page 1 whether or not
  // the band itself prints.
  rlb_03_DadosDACTe->BeforePrint = [this](Band&, bool& imprimir) {
    imprimir = RLCTe.PageNumber() == 1 && FPartesLigadas;
  };
  rlb_06_ValorPrestacao->BeforePrint = [this](Band&, bool& imprimir) {
    imprimir = RLCTe.PageNumber() == 1 && !rlb_06_ValorPrestacaoPrinted;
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
  declaracao.Lines = kDeclaracao;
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
  Memorando(b, "rlmDeclaracaoAereo", 3, 2, 735, 9, 0, 5.5).Lines = kDeclaracao;
  Memo& texto = Memorando(b, "rlmTextoAereo", 3, 12, 735, 30, 0, 5);
  texto.Lines = kTextoAereo;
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
  Linha(b, "rliCabecalho2", Shape::Kind::VerticalLine, 156, 120, 17);
  Legenda(b, "rllTituloTipoServico", "TIPO DO SERVIÇO", 159, 121, 150);
  Valor(b, "rllTipoServico", 159, 127, 150, Alignment::Left, true).Height = 10;
  Linha(b, "rliCabecalho3", Shape::Kind::HorizontalLine, 0, 137, 313);
  Legenda(b, "rllTituloTomadorServico", "TOMADOR DO SERVIÇO", 3, 138, 150);
  Valor(b, "rllTomaServico", 3, 146, 150, Alignment::Left, true);
  Linha(b, "rliCabecalho4", Shape::Kind::VerticalLine, 156, 137, 47);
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
  TituloDaBanda(*rlb_07_HeaderItens, "rlb_07", "DOCUMENTOS ORIGINÁRIOS", 81);
  TituloDaBanda(*rlb_09_Obs, "rlb_09", "OBSERVAÇÕES", 70);
  Label& aviso = Rotulo(*rlb_09_Obs, "rllMsgTeste", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 0, 20, kLargura, 26,
                        0, 18, true, Alignment::Center);
  aviso.Font.Color = report::clGray;
  aviso.Visible = false;
  Memorando(*rlb_09_Obs, "rlmObs", 3, 14, 735, 54, 0, 6);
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

  RLCTe.Title = "CT-e: " + Numero(c.ide.nCT);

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
  const TEnderEmit& e = c.emit.enderEmit;
  dados.AddLine(e.xLgr + (e.nro == "0" ? std::string() : ", " + e.nro));
  if (!e.xCpl.empty()) dados.AddLine(e.xCpl);
  if (!e.xBairro.empty()) dados.AddLine(e.xBairro);
  dados.AddLine("CEP: " + foundation::MascararCEPNumerico(e.CEP) + " - " + e.xMun + " - " + e.UF);
  dados.AddLine("CNPJ: " + foundation::MascararCNPJ(c.emit.CNPJ));
  dados.AddLine("INSCRIÇÃO ESTADUAL: " + c.emit.IE);
  dados.AddLine("TELEFONE: " + foundation::MascararTelefone(e.fone));
  if (!rtl::Trim(fpDACTe->Site).empty()) dados.AddLine("SITE: " + fpDACTe->Site);
  if (!rtl::Trim(fpDACTe->Email).empty()) dados.AddLine("E-MAIL: " + fpDACTe->Email);
}

void TfrmDACTeRLRetrato::PreencherTomadorEPagamento() {
  const TCTe& c = *fpCTe;
  Label& tituloTomador = L("rllTituloTomadorServico");
  Label& tomador = L("rllTomaServico");
  Label& tituloPagamento = L("rllTituloFormaPagamento");
  Memo& pagamento = M("rllFormaPagamento");
  if (c.infCTe.versao >= 3.00) {
    if (c.ide.modelo == 67) {
      tituloTomador.Caption = "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO";
      tituloTomador.Width = 307;
      tituloPagamento.Caption = "";
      // The rule between the two fields keeps to the lower part, under the longer caption.
      Shape& regua = S("rliCabecalho4");
      regua.Top = regua.Bottom() - 31;
      regua.Height = 31;
      tomador.Caption = foundation::FormatarNumeroBrasil(c.ide.CFOP, "0000") + " - " + c.ide.natOp;
      tomador.AutoSize = true;
      pagamento.Clear();
    } else {
      tituloTomador.Caption = "INDICADOR DO CT-E GLOBALIZADO";
      tituloPagamento.Caption = "INFORMAÇÕES DO CT-E GLOBALIZADO";
      const bool globalizado = c.ide.indGlobalizado == TIndicador::tiSim;
      tomador.Caption = globalizado ? "SIM" : "NÃO";
      pagamento.Clear();
      if (globalizado && !rtl::Trim(c.infCTeNorm.infGlobalizado.xObs).empty())
        pagamento.Lines = c.infCTeNorm.infGlobalizado.xObs;
    }
  } else {
    tomador.Caption = TomadorCTeParaDescricao(c.ide.toma4.xNome.empty() ? c.ide.toma03.Toma : c.ide.toma4.toma);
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
    M("rllSubtitulo").Lines = "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços";
  }
}

// ---- Documents of origin ---------------------------------------------------------------------------

void TfrmDACTeRLRetrato::PreencherDocumentos() { CriarDataSetDocumentos(); }

}  // namespace orvo::cte
