// nfe/reports/danfe_rl_simplificado.cpp
#include "nfe/reports/danfe_rl_simplificado.h"

#include <algorithm>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::reports {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using dfe::TOrvoTipoEmissao;

namespace {

constexpr double kLargura = 264;
constexpr const char* kCRLF = "\r\n";
constexpr int kLinhasDeDuplicatas = 15;
constexpr double kTopoDaPrimeiraDuplicata = 28;
constexpr double kAlturaDaDuplicata = 14;

std::string Moeda(const rtl::Currency& valor) { return foundation::FormatarNumeroBrasil(valor.ToDouble(), ",0.00"); }

// "street, number, complement, district, city/ state": the number "0" and empty parts left out.
std::string Endereco(const nfe::TEndereco& e) {
  std::string texto = e.xLgr;
  if (e.nro != "0") texto += ", " + e.nro;
  if (!e.xCpl.empty()) texto += ", " + e.xCpl;
  if (!e.xBairro.empty()) texto += ", " + e.xBairro;
  return texto + ", " + e.xMun + "/ " + e.UF;
}

bool Contingencia(TOrvoTipoEmissao tpEmis) {
  return tpEmis == TOrvoTipoEmissao::teContingencia || tpEmis == TOrvoTipoEmissao::teFSDA;
}

}  // namespace

// ---- Shared with the label form ---------------------------------------------------------------

std::string NumeroDoDANFeSimplificado(const TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  return danfe.FormatarNumeroDocumento ? foundation::FormatarNumeroBrasil(nota.Ide.nNF, "000,000,000")
                                       : std::to_string(nota.Ide.nNF);
}

std::string LinhasDoEmitenteSimplificado(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  const nfe::TEmit& emit = nota.Emit;
  return danfe.ManterNomeImpresso(emit.xNome, emit.xFant) + kCRLF + Endereco(emit.EnderEmit) + kCRLF +
         "CNPJ: " + foundation::MascararCNPJouCPF(emit.CNPJCPF) + " IE: " + emit.IE;
}

void PreencherChaveSimplificado(const BandasDoFormulario& bandas, const TOrvoNFeDANFeRL& danfe,
                                const nfe::TNFe& nota) {
  static_cast<report::Barcode*>(bandas.Controle("RLBarcode1"))->Caption = foundation::FiltrarDigitos(nota.infNFe.ID);
  // The key in blocks of four, its font lowered until it fits the roll's width.
  Label& chave = bandas.L("rllChave");
  chave.Caption = dfe::FormatarChaveEmBlocos(nota.infNFe.ID);
  report::ShrinkFontToFit(chave.Font, chave.Caption, chave.Width, 1);
  Label& descricao = bandas.L("rllDescricao");
  if (nota.Ide.tpEmis == TOrvoTipoEmissao::teNormal || nota.Ide.tpEmis == TOrvoTipoEmissao::teSCAN) {
    switch (nota.procNFe.cStat) {
      case 100: descricao.Caption = "Protocolo de Autorização"; break;
      case 101:
      case 151:
      case 155: descricao.Caption = "Protocolo de Homologação de Cancelamento"; break;
      case 110: descricao.Caption = "Protocolo de Denegação de Uso"; break;
      default: break;
    }
  }
  bandas.L("rllProtocolo").Caption =
      !danfe.Protocolo.empty()
          ? danfe.Protocolo
          : nota.procNFe.nProt + " " +
                (nota.procNFe.dhRecbto == 0 ? ""
                                            : foundation::DataHoraParaTexto(AutorizacaoNoFusoDaEmissao(nota), "DD/MM/YYYY hh:nn:ss"));
}

void PreencherIdentificacaoSimplificado(const BandasDoFormulario& bandas, const TOrvoNFeDANFeRL& danfe,
                                        const nfe::TNFe& nota) {
  if (Contingencia(nota.Ide.tpEmis)) bandas.L("rllTipoEmissao").Caption = "CONTINGENCIA FS-DA";
  bandas.L("rllEntradaSaida").Caption = dfe::TipoNFeParaCodigo(nota.Ide.tpNF);
  bandas.L("lblNumero").Caption = "Número: " + NumeroDoDANFeSimplificado(danfe, nota) +
                                  " - Série: " + foundation::NumeroComZeros(nota.Ide.serie, 3);
  bandas.L("rllEmissao").Caption = "Emissão: " + foundation::DataHoraParaTexto(nota.Ide.dEmi, "DD/MM/YYYY hh:nn:ss");
}

void PreencherDestinatarioSimplificado(const BandasDoFormulario& bandas, const TOrvoNFeDANFeRL& danfe,
                                       const nfe::TNFe& nota) {
  const nfe::TDest& dest = nota.Dest;
  bandas.M("rlmDestinatario").Lines = dest.xNome + kCRLF + Endereco(dest.EnderDest) + kCRLF + "CPF/CNPJ: " +
                                      foundation::MascararCNPJouCPF(dest.CNPJCPF) + " IE: " + dest.IE;
  // Every message that applies replaces the one before it.
  Label& mensagem = bandas.L("rllMsgTipoEmissao");
  mensagem.Visible = false;
  auto mostrar = [&mensagem](const std::string& texto) {
    mensagem.Caption = texto;
    mensagem.Visible = true;
  };
  if (nota.Ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao) mostrar("HOMOLOGAÇÂO - SEM VALOR FISCAL");
  const int cStat = nota.procNFe.cStat;
  if (cStat > 0) {
    if (danfe.Cancelada || nota.procNFe.CanceladaNoArquivo || cStat == 101 || cStat == 151 || cStat == 155) mostrar("NF-e CANCELADA");
    if (cStat == 110) mostrar("NF-e DENEGADA");
    if (cStat != 100 && cStat != 101 && cStat != 110 && cStat != 151 && cStat != 155) mostrar(nota.procNFe.xMotivo);
  } else if (nota.procNFe.CanceladaNoArquivo) {
    // The cancellation the file carries, beside a protocol that was not this note's.
    mostrar("NF-e CANCELADA");
  }
  if (Contingencia(nota.Ide.tpEmis)) mostrar("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
}

// ---- Design -----------------------------------------------------------------------------------

TfrlDANFeRLSimplificado::TfrlDANFeRLSimplificado() : FBandas(RLNFe) {
  RLNFe.Title = "DANFE Simplificado";
  PapelSemLimiteDeAltura(RLNFe.PageSetup, 90, 500);
  CriarBandas();

  RLNFe.BeforePrint = [this](report::Report&, bool&) { RLNFeBeforePrint(); };
  subItens->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    FNumItem = RecNo - 1;
    Eof = RecNo > fpNFe->Det.Count();
  };
  rlb01_Chave->BeforePrint = [this](Band&, bool& imprimir) {
    imprimir = RLNFe.PageNumber() == 1;
    PreencherChaveSimplificado(FBandas, *fpDANFe, *fpNFe);
  };
  rlb02_Emitente->BeforePrint = [this](Band&, bool&) { rlb02_EmitenteBeforePrint(); };
  rlb03_DadosGerais->BeforePrint = [this](Band&, bool&) {
    PreencherIdentificacaoSimplificado(FBandas, *fpDANFe, *fpNFe);
  };
  rlb04_Destinatario->BeforePrint = [this](Band&, bool&) {
    PreencherDestinatarioSimplificado(FBandas, *fpDANFe, *fpNFe);
    Memo& memo = FBandas.M("rlmDestinatario");
    memo.Height = report::TextHeight(memo.Font, memo.Lines, memo.Width);
    FBandas.L("rllMsgTipoEmissao").Top = memo.Bottom() + 2;
  };
  // The regime's column caption is known before the first item prints.
  rlb05a_Cab_Itens->BeforePrint = [this](Band&, bool&) {
    const nfe::TqzdCRT crt = fpNFe->Emit.CRT;
    if (crt == nfe::TqzdCRT::crtSimplesNacional || crt == nfe::TqzdCRT::crtMEI)
      FBandas.L("rlCST").Caption = "Csosn/Cst";
  };
  rlb05b_Desc_Itens->BeforePrint = [this](Band&, bool&) { rlb05b_Desc_ItensBeforePrint(); };
  rlb06a_Totais->BeforePrint = [this](Band&, bool&) { rlb06a_TotaisBeforePrint(); };
  rlb06a_Totais_Etiqueta->BeforePrint = [this](Band&, bool&) {
    FBandas.L("rllValorTotalNotaFiscal").Caption = Moeda(fpNFe->Total.ICMSTot.vNF);
  };
  rlb06b_Tributos->BeforePrint = [this](Band&, bool&) { rlb06b_TributosBeforePrint(); };
  RLBand1->BeforePrint = [this](Band&, bool&) { RLBand1BeforePrint(); };
}

void TfrlDANFeRLSimplificado::CriarBandas() {
  const Alignment C = Alignment::Center, D = Alignment::Right;
  rlb01_Chave = &FBandas.Nova(BandType::Title, "rlb01_Chave", 118);
  rlb01_Chave->AutoExpand = true;
  Band& k = *rlb01_Chave;
  Rotulo(k, "RLLabel17", "DANFE Simplificado da NF-e", 0, 2, kLargura, 16, 0, 10, true, C);
  Rotulo(k, "RLLabel2", "CHAVE DE ACESSO", 0, 20, kLargura, 12, 0, 8, true, C);
  Rotulo(k, "rllChave", "", 0, 32, kLargura, 14, 0, 8, false, C);
  CodigoDeBarrasDaChave(k, "RLBarcode1", 0, 48, kLargura, 40);
  Rotulo(k, "rllDescricao", "Protocolo de Autorização:", 0, 90, kLargura, 12, 0, 8, true, C);
  Rotulo(k, "rllProtocolo", "", 0, 103, kLargura, 12, 0, 8, false, C);

  rlb02_Emitente = &FBandas.Nova(BandType::Title, "rlb02_Emitente", 120);
  rlb02_Emitente->AutoExpand = true;
  rlb02_Emitente->Borders.Top = true;
  report::Image& logo = rlb02_Emitente->Add<report::Image>("rliLogo");
  logo.Left = (kLargura - 88) / 2, logo.Top = 4, logo.Width = 88, logo.Height = 65;
  logo.Center = true;
  logo.Stretch = true;
  Memo& emitente = Memorando(*rlb02_Emitente, "rlmEmitente", 0, 72, kLargura, 44, 0, 8);
  emitente.Alignment = C;
  emitente.AutoSize = true;

  rlb03_DadosGerais = &FBandas.Nova(BandType::ColumnHeader, "rlb03_DadosGerais", 66);
  rlb03_DadosGerais->AutoExpand = true;
  rlb03_DadosGerais->Borders.Top = true;
  Band& g = *rlb03_DadosGerais;
  Rotulo(g, "rllTipoEmissao", "EMISSÃO NORMAL", 0, 2, kLargura, 18, 0, 12, true, C);
  Rotulo(g, "RLLabel3", "0 - ENTRADA / 1 - SAÍDA", 40, 22, 150, 12, 0, 8);
  Rotulo(g, "rllEntradaSaida", "", 190, 22, 30, 12, 0, 8, true);
  Rotulo(g, "lblNumero", "", 0, 36, kLargura, 12, 0, 8, true, C);
  Rotulo(g, "rllEmissao", "", 0, 50, kLargura, 12, 0, 8, false, C);

  rlb04_Destinatario = &FBandas.Nova(BandType::ColumnHeader, "rlb04_Destinatario", 52);
  rlb04_Destinatario->AutoExpand = true;
  rlb04_Destinatario->Borders.Top = true;
  Band& d = *rlb04_Destinatario;
  Rotulo(d, "RLLabel4", "DESTINATÁRIO", 0, 2, kLargura, 12, 0, 8, true, C);
  Memo& destinatario = Memorando(d, "rlmDestinatario", 0, 16, kLargura, 20, 0, 8);
  destinatario.Alignment = C;
  Rotulo(d, "rllMsgTipoEmissao", "HOMOLOGACAO - SEM VALOR FISCAL", 0, 38, kLargura, 12, 0, 8, true, C);

  rlb05a_Cab_Itens = &FBandas.Nova(BandType::ColumnHeader, "rlb05a_Cab_Itens", 28);
  rlb05a_Cab_Itens->AutoExpand = true;
  rlb05a_Cab_Itens->Borders.Top = true;
  Band& c = *rlb05a_Cab_Itens;
  Rotulo(c, "RLLabel5", "Item", 0, 2, 22, 11, 0, 7, true);
  Rotulo(c, "RLLabel6", "Codigo", 24, 2, 54, 11, 0, 7, true);
  Rotulo(c, "RLLabel7", "Descrição do Produto", 80, 2, 184, 11, 0, 7, true);
  Rotulo(c, "RLLabel8", "Cfop", 0, 14, 34, 11, 0, 7, true);
  Rotulo(c, "rlCST", "Cst", 34, 14, 44, 11, 0, 7, true);
  Rotulo(c, "RLLabel9", "Und", 78, 14, 26, 11, 0, 7, true);
  Rotulo(c, "RLLabel10", "Qtd", 104, 14, 50, 11, 0, 7, true, D);
  Rotulo(c, "RLLabel11", "V.Unit. (R$)", 154, 14, 55, 11, 0, 7, true, D);
  Rotulo(c, "RLLabel12", "V.Item (R$)", 209, 14, 55, 11, 0, 7, true, D);

  subItens = &RLNFe.AddSubDetail("subItens");
  rlb05b_Desc_Itens = &FBandas.NovaEm(*subItens, BandType::Detail, "rlb05b_Desc_Itens", 13);
  rlb05b_Desc_Itens->AutoExpand = true;
  Band& i1 = *rlb05b_Desc_Itens;
  Memorando(i1, "rlmProdutoItem", 0, 1, 22, 11, 0, 8);
  Memorando(i1, "rlmProdutoCodigo", 24, 1, 54, 11, 0, 8);
  Memo& descricao = Memorando(i1, "rlmProdutoDescricao", 80, 1, 184, 11, 0, 8);
  descricao.AutoSize = true;
  rlb05b_Desc_Itens_Cont = &FBandas.NovaEm(*subItens, BandType::Detail, "rlb05b_Desc_Itens_Cont", 13);
  Band& i2 = *rlb05b_Desc_Itens_Cont;
  Memorando(i2, "rlmProdutoCFOP", 0, 1, 34, 11, 0, 8);
  Memorando(i2, "rlmProdutoCST", 34, 1, 44, 11, 0, 8);
  Memorando(i2, "rlmProdutoUnidade", 78, 1, 26, 11, 0, 8);
  Memorando(i2, "rlmProdutoQTDE", 104, 1, 50, 11, 0, 8).Alignment = D;
  Memorando(i2, "rlmProdutoValor", 154, 1, 55, 11, 0, 8).Alignment = D;
  Memorando(i2, "rlmProdutoTotal", 209, 1, 55, 11, 0, 8).Alignment = D;

  rlb06a_Totais = &FBandas.Nova(BandType::Summary, "rlb06a_Totais", 46);
  rlb06a_Totais->Borders.Top = true;
  Memorando(*rlb06a_Totais, "rlmPagDesc", 0, 2, 150, 42, 0, 10, true);
  Memorando(*rlb06a_Totais, "rlmPagValor", 150, 2, 114, 42, 0, 10, true).Alignment = D;

  rlbFaturaReal = &FBandas.Nova(BandType::Summary, "rlbFaturaReal", 50);
  rlbFaturaReal->Borders.Top = true;
  Band& f = *rlbFaturaReal;
  Rotulo(f, "RLLabelFatura", "FATURA", 0, 2, kLargura, 12, 0, 8, true, C);
  Rotulo(f, "RLLabelPag", "PAGAMENTO", 0, 16, 70, 10, 0, 6, true);
  Rotulo(f, "RLLabelNUmero", "NÚMERO", 70, 16, 50, 10, 0, 6, true);
  Rotulo(f, "RLLabelValor", "Valor", 120, 16, 48, 10, 0, 6, true, D);
  Rotulo(f, "RLLabelDesconto", "Desconto", 168, 16, 48, 10, 0, 6, true, D);
  Rotulo(f, "RLLabelLIQ", "Valor Liquido", 216, 16, 48, 10, 0, 6, true, D);
  Rotulo(f, "RlbDadoPagamento", "", 0, 30, 70, 12, 0, 7);
  Rotulo(f, "RlbDadoNumero", "", 70, 30, 50, 12, 0, 7);
  Rotulo(f, "RlbDadoValorOriginal", "", 120, 30, 48, 12, 0, 7, false, D);
  Rotulo(f, "RlbDadoValorDesconto", "", 168, 30, 48, 12, 0, 7, false, D);
  Rotulo(f, "RlbDadoValorLiquido", "", 216, 30, 48, 12, 0, 7, false, D);

  // Up to fifteen duplicates, one a row; the band is as tall as the rows filled.
  rlbFatura = &FBandas.Nova(BandType::Summary, "rlbFatura",
                            kTopoDaPrimeiraDuplicata + kLinhasDeDuplicatas * kAlturaDaDuplicata + 2);
  rlbFatura->AutoExpand = true;
  rlbFatura->Borders.Top = true;
  Band& u = *rlbFatura;
  Rotulo(u, "RLLabelDuplicatas", "DUPLICATAS", 0, 2, kLargura, 12, 0, 8, true, C);
  Rotulo(u, "RLLabelNumDup", "Nº DUPLICATA", 0, 16, 100, 10, 0, 6, true);
  Rotulo(u, "RLLabelVenc", "VENC.", 100, 16, 80, 10, 0, 6, true, C);
  Rotulo(u, "RLLabelValorDup", "VALOR", 180, 16, 84, 10, 0, 6, true, D);
  for (int n = 1; n <= kLinhasDeDuplicatas; ++n) {
    const double topo = kTopoDaPrimeiraDuplicata + (n - 1) * kAlturaDaDuplicata;
    const std::string linha = std::to_string(n);
    Rotulo(u, "rllFatNum" + linha, "", 0, topo, 100, 12, 0, 7);
    Rotulo(u, "rllFatData" + linha, "", 100, topo, 80, 12, 0, 7, false, C);
    Rotulo(u, "rllFatValor" + linha, "", 180, topo, 84, 12, 0, 7, false, D);
  }

  rlb06b_Tributos = &FBandas.Nova(BandType::Summary, "rlb06b_Tributos", 16);
  rlb06b_Tributos->Borders.Top = true;
  Rotulo(*rlb06b_Tributos, "rllTributos", "", 0, 2, kLargura, 12, 0, 7, false, C);

  rlb06a_Totais_Etiqueta = &FBandas.Nova(BandType::Summary, "rlb06a_Totais_Etiqueta", 20);
  rlb06a_Totais_Etiqueta->AutoExpand = true;
  rlb06a_Totais_Etiqueta->Borders.Top = true;
  Rotulo(*rlb06a_Totais_Etiqueta, "RLLabel13", "VALOR TOTAL DA NOTA FISCAL:", 0, 3, 190, 14, 0, 9, true);
  Rotulo(*rlb06a_Totais_Etiqueta, "rllValorTotalNotaFiscal", "", 190, 3, 74, 14, 0, 9, true, D);

  RLBand1 = &FBandas.Nova(BandType::Summary, "RLBand1", 40);
  RLBand1->AutoExpand = true;
  RLBand1->Borders.Top = true;
  Memorando(*RLBand1, "rlmDadosAdicionais", 0, 2, kLargura, 36, 0, 8);

  rlb05c_Lin_Itens = &FBandas.Nova(BandType::Footer, "rlb05c_Lin_Itens", 2);
  Linha(*rlb05c_Lin_Itens, "RLDraw1", report::Shape::Kind::HorizontalLine, 0, 1, kLargura);
  FBandas.Familia("Times New Roman");
}

void TfrlDANFeRLSimplificado::Escalar(double fator) { FBandas.Escalar(fator); }

// ---- Preparation ------------------------------------------------------------------------------

void TfrlDANFeRLSimplificado::RLNFeBeforePrint() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  RLNFe.Title = "NF-e: " + NumeroDoDANFeSimplificado(danfe, nota);
  TDFeReportFortes::AjustarMargem(RLNFe, danfe);

  // The product code's width moves the description beside it.
  Memo& codigo = FBandas.M("rlmProdutoCodigo");
  Memo& descricao = FBandas.M("rlmProdutoDescricao");
  codigo.Width = danfe.LarguraCodProd;
  descricao.Left = codigo.Right() + 2;
  descricao.Width = std::max(1.0, kLargura - descricao.Left);
  FBandas.L("RLLabel7").Left = descricao.Left;
  FBandas.L("RLLabel7").Width = descricao.Width;

  const bool etiqueta = danfe.Etiqueta;
  if (etiqueta) FBandas.L("RLLabel17").Caption = "DANFE Simplificado - Etiqueta";
  rlb06a_Totais->Visible = !etiqueta;
  rlb06a_Totais_Etiqueta->Visible = etiqueta;
  rlb05a_Cab_Itens->Visible = rlb05c_Lin_Itens->Visible = subItens->Visible = !etiqueta;
  Fatura();
  Duplicatas();
  rlb06b_Tributos->Visible = !etiqueta;
}

void TfrlDANFeRLSimplificado::Fatura() {
  const nfe::TNFe& nota = *fpNFe;
  const nfe::TFat& fat = nota.Cobr.Fat;
  const bool temFatura = !fat.nFat.empty();
  rlbFaturaReal->Visible = fpDANFe->ExibeCampoFatura && !fpDANFe->Etiqueta;
  Label& pagamento = FBandas.L("RlbDadoPagamento");
  if (nota.infNFe.Versao >= 4.00 - 1e-9) {
    pagamento.Caption = "Fatura";
    if (!temFatura) rlbFaturaReal->Visible = false;
  } else {
    switch (nota.Ide.indPag) {
      case nfe::TqzdIndicadorPagamento::ipVista: pagamento.Caption = "PAGAMENTO A VISTA"; break;
      case nfe::TqzdIndicadorPagamento::ipPrazo: pagamento.Caption = "PAGAMENTO A PRAZO"; break;
      default:
        pagamento.Caption = "OUTROS";
        if (!temFatura) rlbFaturaReal->Visible = false;
    }
  }
  // The payment words and the captions of the value columns keep to their columns, apart from
  // their neighbours: their font is lowered until they fit.
  report::ShrinkFontToFit(pagamento.Font, pagamento.Caption, pagamento.Width - 2, 1);
  for (const char* nome : {"RLLabelValor", "RLLabelDesconto", "RLLabelLIQ"}) {
    Label& titulo = FBandas.L(nome);
    report::ShrinkFontToFit(titulo.Font, titulo.Caption, titulo.Width - 3, 1);
  }
  if (temFatura) {
    FBandas.L("RlbDadoNumero").Caption = fat.nFat;
    FBandas.L("RlbDadoValorOriginal").Caption = Moeda(fat.vOrig);
    FBandas.L("RlbDadoValorDesconto").Caption = Moeda(fat.vDesc);
    FBandas.L("RlbDadoValorLiquido").Caption = Moeda(fat.vLiq);
  } else {
    for (const char* nome : {"RLLabelNUmero", "RLLabelValor", "RLLabelLIQ", "RlbDadoNumero", "RlbDadoValorOriginal",
                             "RlbDadoValorDesconto", "RlbDadoValorLiquido"})
      FBandas.L(nome).Caption.clear();
  }
}

void TfrlDANFeRLSimplificado::Duplicatas() {
  const nfe::TDupCollection& duplicatas = fpNFe->Cobr.Dup;
  rlbFatura->Visible = duplicatas.Count() > 0 && !fpDANFe->Etiqueta && fpDANFe->ExibeCampoDuplicata;
  if (duplicatas.Count() == 0) return;
  const int linhas = std::min(duplicatas.Count(), kLinhasDeDuplicatas);
  // Only the rows filled print: the band ends under the last duplicate.
  for (int n = 1; n <= kLinhasDeDuplicatas; ++n)
    for (const char* prefixo : {"rllFatNum", "rllFatData", "rllFatValor"}) {
      Label& celula = FBandas.L(prefixo + std::to_string(n));
      celula.Caption.clear();
      celula.Visible = n <= linhas;
    }
  for (int n = 1; n <= linhas; ++n) {
    const nfe::TDupCollectionItem& dup = *duplicatas[n - 1];
    FBandas.L("rllFatNum" + std::to_string(n)).Caption = dup.nDup;
    FBandas.L("rllFatData" + std::to_string(n)).Caption = foundation::DataParaTexto(dup.dVenc, "DD/MM/YYYY");
    FBandas.L("rllFatValor" + std::to_string(n)).Caption = Moeda(dup.vDup);
  }
  rlbFatura->Height = kTopoDaPrimeiraDuplicata + linhas * kAlturaDaDuplicata + 2;
}

void TfrlDANFeRLSimplificado::rlb02_EmitenteBeforePrint() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  Memo& emitente = FBandas.M("rlmEmitente");
  if (danfe.ExpandeLogoMarca) {
    logo.Top = 13, logo.Left = 2, logo.Height = 108, logo.Width = 284;
    TDFeReportFortes::AjustarLogo(logo, danfe.ExpandeLogoMarcaConfig());
    rlb02_Emitente->Height = 188;
    emitente.Top = logo.Bottom() + 3;
  }
  if (!TDFeReportFortes::CarregarLogo(logo, danfe.Logo)) {
    rlb02_Emitente->Height = 80;
    emitente.Top = logo.Top;
  }
  emitente.Lines = LinhasDoEmitenteSimplificado(danfe, *fpNFe);
}

void TfrlDANFeRLSimplificado::rlb05b_Desc_ItensBeforePrint() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const nfe::TDetCollectionItem& item = *nota.Det[FNumItem];
  const nfe::TProd& prod = item.Prod;
  FBandas.M("rlmProdutoItem").Lines = foundation::NumeroComZeros(FNumItem + 1, 3);
  FBandas.M("rlmProdutoCodigo").Lines = danfe.ManterCodigo(prod.cEAN, prod.cProd);
  std::string descricao = prod.xProd;
  const std::string infAd = danfe.ManterinfAdProd(nota, FNumItem);
  if (!infAd.empty()) descricao += std::string(kCRLF) + kCRLF + " InfAd: " + infAd;
  FBandas.M("rlmProdutoDescricao").Lines = descricao;
  FBandas.M("rlmProdutoQTDE").Lines = danfe.FormatarQuantidade(prod.qCom.ToDouble(), true);
  FBandas.M("rlmProdutoCFOP").Lines = prod.CFOP;
  FBandas.M("rlmProdutoUnidade").Lines = prod.uCom;
  FBandas.M("rlmProdutoValor").Lines = danfe.FormatarValorUnitario(prod.vUnCom);
  FBandas.M("rlmProdutoTotal").Lines = Moeda(prod.vProd);
  const nfe::TICMS& icms = item.Imposto.ICMS;
  const std::string origem = dfe::OrigemMercadoriaParaCodigo(icms.orig);
  if (nota.Emit.CRT == nfe::TqzdCRT::crtSimplesNacional || nota.Emit.CRT == nfe::TqzdCRT::crtMEI) {
    FBandas.M("rlmProdutoCST").Lines = origem + dfe::CSOSNIcmsParaCodigo(icms.CSOSN);
    FBandas.L("rlCST").Caption = "Csosn/Cst";
  } else {
    FBandas.M("rlmProdutoCST").Lines = origem + dfe::CSTIcmsParaCodigo(icms.CST);
    FBandas.L("rlCST").Caption = "Cst";
  }
}

void TfrlDANFeRLSimplificado::rlb06a_TotaisBeforePrint() {
  const nfe::TNFe& nota = *fpNFe;
  FBandas.M("rlmPagDesc").Lines = std::string("Qtde Total de Itens") + kCRLF + "Desconto" + kCRLF + "Valor Total";
  FBandas.M("rlmPagValor").Lines = std::to_string(nota.Det.Count()) + kCRLF + Moeda(nota.Total.ICMSTot.vDesc) + kCRLF +
                                   Moeda(nota.Total.ICMSTot.vNF);
  // The three lines at the configured font set the band's height, so the total is never cut.
  double altura = 0;
  for (const char* nome : {"rlmPagDesc", "rlmPagValor"}) {
    const Memo& m = FBandas.M(nome);
    altura = std::max(altura, report::TextHeight(m.Font, m.Lines, m.Width));
  }
  for (const char* nome : {"rlmPagDesc", "rlmPagValor"}) FBandas.M(nome).Height = altura;
  rlb06a_Totais->Height = altura + 4;
}

void TfrlDANFeRLSimplificado::rlb06b_TributosBeforePrint() {
  const double tributos = fpNFe->Total.ICMSTot.vTotTrib.ToDouble();
  const double total = fpNFe->Total.ICMSTot.vNF.ToDouble();
  const double percentual = total == 0 ? 0 : tributos / total * 100;
  FBandas.L("rllTributos").Caption = "Valor aprox. dos tributos: " + foundation::FormatarNumeroBrasil(tributos, ",0.00") +
                                     "(" + foundation::FormatarNumeroBrasil(percentual, ",0.00") + "%)(Fonte: IBPT)";
}

void TfrlDANFeRLSimplificado::RLBand1BeforePrint() {
  Memo& memo = FBandas.M("rlmDadosAdicionais");
  memo.AutoSize = !fpDANFe->Etiqueta;
  memo.Alignment = Alignment::Left;
  memo.Lines = "Informações Adicionais:";
  const std::string infCpl = rtl::Trim(fpNFe->InfAdic.infCpl);
  if (!infCpl.empty())
    memo.AddLine(foundation::SubstituirTextoRapido(infCpl, fpDANFe->CaractereQuebraDeLinha(), kCRLF));
}

}  // namespace orvo::reports
