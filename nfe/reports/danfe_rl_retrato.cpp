// nfe/reports/danfe_rl_retrato.cpp
#include "nfe/reports/danfe_rl_retrato.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/orvo_nfe.h"
#include "platform/report/bitmap.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::reports {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Element;
using report::Label;
using report::Memo;
using report::Shape;
using dfe::TOrvoTipoEmissao;

namespace {

constexpr double kLarguraBanda = 742;
constexpr double kAlturaMolduraEmitente = 117;
constexpr report::TColor kCinza = 0xDDDDDD;
constexpr double kDivisoriaTotalProdutos = 573;
constexpr int kSlotsDuplicatas = 60;
constexpr int kSlotsPagamentos = 16;
constexpr int kParcelasPorLinha = 4;
constexpr double kLarguraColunaParcelas = 185;
// The item texts keep their own font: Arial 8 units high.
constexpr double kTamanhoFonteItens = 6;

// Tags of the kinds of text, which the font settings follow.
constexpr int kTagRecebemos = 1;
constexpr int kTagRazaoSocial = 4;
constexpr int kTagTitulo = 10;
constexpr int kTagInformacoes = 20;
constexpr int kTagTituloCaixa = 30;
constexpr int kTagValor = 703;
constexpr int kTagPortal = 704;
constexpr int kTagItens = 705;

// A memo made in a font of its own; the font settings keep that font for the items and, unless
// they choose Courier New, for the additional information.
Memo& MemorandoNaFonte(Band& banda, const std::string& nome, double esquerda, double topo, double largura,
                       double altura, int tag, const char* fonte, double tamanho) {
  Memo& m = Memorando(banda, nome, esquerda, topo, largura, altura, tag, tamanho);
  m.Font.Name = fonte;
  return m;
}

// The address's number part: ", " and the number, nothing for the number "0".
std::string ParteNumero(const std::string& nro) { return nro == "0" ? std::string() : ", " + nro; }

bool TemHora(rtl::TDateTime data) { return data - std::floor(data) > 1e-9; }

}  // namespace

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(dfe::TPosRecibo APosCanhoto) : FBandas(RLNFe) {
  RLNFe.Title = "Danfe Retrato";
  PapelA4(RLNFe.PageSetup, 7);
  CriarBandas(APosCanhoto);

  RLNFe.BeforePrint = [this](report::Report&, bool&) {
    // The logo above the name: placed before the issuer is filled, which fits the name and the
    // address under it.
    if (fpDANFe->TamanhoLogoHeight == 0 && fpDANFe->TamanhoLogoWidth == 0 && fpDANFe->LogoemCima) {
      report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
      logo.Left = 8, logo.Top = 16, logo.Width = 258, logo.Height = 42;
      Memo& nome = M("rlmEmitente");
      nome.Left = 8, nome.Top = 58, nome.Width = 255, nome.Height = 28;
      Memo& endereco = M("rlmEndereco");
      endereco.Left = 8, endereco.Top = 80, endereco.Width = 255, endereco.Height = 25;
    }
    PrepararRelatorio();
    RLNFe.Title = foundation::FiltrarDigitos(fpNFe->infNFe.ID);
  };
  subItens->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction& Action) {
    FNumItem = RecNo - 1;
    Eof = RecNo > fpNFe->Det.Count();
    Action = report::RecordAction::UseIt;
  };
  auto somentePrimeiraPagina = [this](Band&, bool& imprimir) { imprimir = RLNFe.PageNumber() == 1; };
  rlbReciboHeader->BeforePrint = somentePrimeiraPagina;
  rlbReciboHeaderBarra->BeforePrint = somentePrimeiraPagina;
  rlbDivisaoRecibo->BeforePrint = somentePrimeiraPagina;
  rlbEmitente->BeforePrint = [this](Band& b, bool& imprimir) { RegrasDaPagina(b, imprimir); };
  rlbDadosAdicionais->BeforePrint = [this](Band& b, bool& imprimir) { PosicionarMarcaDagua(b, imprimir); };
  rlbItens->BeforePrint = [this](Band& b, bool& imprimir) { rlbItensBeforePrint(b, imprimir); };
  // The extra information grows with its text; its outer lines and bottom line follow.
  RLBandInfAd->BeforePrint = [this](Band& b, bool&) { DimensionarInfAd(b); };
}

void TfrlDANFeRLRetrato::DimensionarInfAd(Band& b) {
  FItem.RLMemoInfAd->AdjustSize();
  b.Height = std::max(14.0, std::ceil(FItem.RLMemoInfAd->Bottom() + 1));
  for (Shape* linha : FItem.linhasInfAd) linha->Height = b.Height;
  FItem.LinhaFimInfAd->Top = b.Height;
}

// ---- Design --------------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::CriarBandas(dfe::TPosRecibo APosCanhoto) {
  auto banda = [this](BandType tipo, const char* nome, double altura) { return &FBandas.Nova(tipo, nome, altura); };
  const bool rodape = APosCanhoto == dfe::TPosRecibo::prRodape;
  auto criarCanhotos = [&]() {
    if (rodape) rlbDivisaoRecibo = banda(BandType::Header, "rlbDivisaoRecibo", 16);
    rlbReciboHeader = banda(BandType::Header, "rlbReciboHeader", 57);
    rlbReciboHeader->AutoExpand = true;
    rlbReciboHeaderBarra = banda(BandType::Header, "rlbReciboHeaderBarra", 88);
    if (!rodape) rlbDivisaoRecibo = banda(BandType::Header, "rlbDivisaoRecibo", 16);
  };
  if (!rodape) criarCanhotos();
  rlbEmitente = banda(BandType::Header, "rlbEmitente", 182);
  rlbDestinatario = banda(BandType::Title, "rlbDestinatario", 108);
  rlbRetirada = banda(BandType::Title, "rlbRetirada", 112);
  rlbEntrega = banda(BandType::Title, "rlbEntrega", 112);
  rlbFaturaReal = banda(BandType::Title, "rlbFaturaReal", 46);
  rlbFatura = banda(BandType::Title, "rlbFatura", 230);
  rlbPagamentoReal = banda(BandType::Title, "rlbPagamentoReal", 88);
  rlbImposto = banda(BandType::Title, "rlbImposto", 79);
  rlbTransp = banda(BandType::Title, "rlbTransp", 110);
  rlbCanceladaDenegada = banda(BandType::ColumnHeader, "rlbCanceladaDenegada", 30);
  rlbAvisoContingencia = banda(BandType::ColumnHeader, "rlbAvisoContingencia", 36);
  rlbCabecalhoItens = banda(BandType::ColumnHeader, "rlbCabecalhoItens", 31);
  rlbCabecalhoItens->AutoExpand = true;
  subItens = &RLNFe.AddSubDetail("subItens");
  rlbItens = &FBandas.NovaEm(*subItens, BandType::Detail, "rlbItens", 12);
  RLBandInfAd = &FBandas.NovaEm(*subItens, BandType::Detail, "RLBandInfAd", 14);
  RLBandInfAd->Visible = false;
  rlbContinuacaoInformacoesComplementares = banda(BandType::Summary, "rlbContinuacaoInformacoesComplementares", 41);
  rlbContinuacaoInformacoesComplementares->AutoExpand = true;
  rlbContinuacaoInformacoesComplementares->Visible = false;
  rlbISSQN = banda(BandType::Footer, "rlbISSQN", 52);
  rlbISSQN->Visible = false;
  rlbDadosAdicionais = banda(BandType::Footer, "rlbDadosAdicionais", 169);
  rlbDadosAdicionais->AlignToBottom = true;
  if (rodape) criarCanhotos();

  // The boxes the totals, invoice and payment parts fill are shown by them.
  rlbFaturaReal->Visible = rlbFatura->Visible = rlbPagamentoReal->Visible = false;

  CriarCanhoto();
  CriarCanhotoBarra();
  Linha(*rlbDivisaoRecibo, "rliDivisao", Shape::Kind::HorizontalLine, 0, 8, kLarguraBanda).PenStyle =
      report::PenStyle::Dot;
  CriarEmitente();

  FCaixaDestinatario = CriarCaixa(*rlbDestinatario, "DESTINATÁRIO / REMETENTE", 11,
                                  {{{"NOME / RAZÃO SOCIAL", "rllDestNome", 0, 440},
                                    {"CNPJ / CPF", "rllDestCNPJ", 440, 180, Alignment::Center},
                                    {"DATA DA EMISSÃO", "rllEmissao", 620, 122, Alignment::Center}},
                                   {{"ENDEREÇO", "rllDestEndereco", 0, 360},
                                    {"BAIRRO / DISTRITO", "rllDestBairro", 360, 180},
                                    {"CEP", "rllDestCEP", 540, 80, Alignment::Center},
                                    {"DATA DA SAÍDA / ENTRADA", "rllSaida", 620, 122, Alignment::Center}},
                                   {{"MUNICÍPIO", "rllDestCidade", 0, 300},
                                    {"TELEFONE / FAX", "rllDestFone", 300, 140, Alignment::Center},
                                    {"UF", "rllDestUF", 440, 40, Alignment::Center},
                                    {"INSCRIÇÃO ESTADUAL", "rllDestIE", 480, 140, Alignment::Center},
                                    {"HORA DA SAÍDA / ENTRADA", "rllHoraSaida", 620, 122, Alignment::Center}}});
  FCaixaDestinatario.folgaMoldura = 2;
  CriarLocal(*rlbRetirada, "INFORMAÇÕES DO LOCAL DE RETIRADA", "rllRetirada", FCaixaRetirada);
  CriarLocal(*rlbEntrega, "INFORMAÇÕES DO LOCAL DE ENTREGA", "rllEntrega", FCaixaEntrega);

  const Alignment D = Alignment::Right;
  CriarFatura();
  CriarGradeParcelas(*rlbFatura, "DUPLICATAS",
                     {{"Nº DUPLICATA", "rllFatNum", 3, 54}, {"VENC.", "rllFatData", 59, 58},
                      {"VALOR", "rllFatValor", 119, 63, D}},
                     1, kSlotsDuplicatas);
  CriarGradeParcelas(*rlbPagamentoReal, "PAGAMENTO",
                     {{"DESCRIÇÃO", "RLPagDescricao", 3, 110}, {"VALOR", "RLPagValor", 115, 67, D}}, 0,
                     kSlotsPagamentos);
  // Row 1 as designed with the approximate-taxes column; the tax step places its columns.
  FCaixaImposto = CriarCaixa(*rlbImposto, "CÁLCULO DO IMPOSTO", 11,
                             {{{"BASE DE CÁLCULO DO ICMS", "rllBaseICMS", 0, 112, D},
                               {"VALOR DO ICMS", "rllValorICMS", 112, 116, D},
                               {"BASE CÁLC. ICMS SUBST.", "rllBaseICMSST", 228, 116, D},
                               {"VALOR DO ICMS SUBST.", "rllValorICMSST", 344, 116, D},
                               {"VALOR APROX. DOS TRIBUTOS", "rllTotalTributos", 460, 113, D},
                               {"VALOR TOTAL DOS PRODUTOS", "rllTotalProdutos", kDivisoriaTotalProdutos, 169, D}},
                              {{"VALOR DO FRETE", "rllValorFrete", 0, 112, D},
                               {"VALOR DO SEGURO", "rllValorSeguro", 112, 116, D},
                               {"DESCONTO", "rllDescontos", 228, 116, D},
                               {"OUTRAS DESP. ACESS.", "rllAcessorias", 344, 116, D},
                               {"VALOR DO IPI", "rllValorIPI", 460, 113, D},
                               {"VALOR TOTAL DA NOTA", "rllTotalNF", kDivisoriaTotalProdutos, 169, D}}});
  Shape& filler = rlbImposto->Add<Shape>("rliTotalNF");
  filler.Color = kCinza;
  filler.PenStyle = report::PenStyle::Clear;
  rlbImposto->SendToBack(filler);
  FCaixaTransp = CriarCaixa(*rlbTransp, "TRANSPORTADOR / VOLUMES TRANSPORTADOS", 11,
                            {{{"RAZÃO SOCIAL", "rllTransNome", 0, 250},
                              {"FRETE POR CONTA", "rllTransModFrete", 250, 120},
                              {"CÓDIGO ANTT", "rllTransCodigoANTT", 370, 90},
                              {"PLACA DO VEÍCULO", "rllTransPlaca", 460, 90},
                              {"UF", "rllTransUFPlaca", 550, 40},
                              {"CNPJ / CPF", "rllTransCNPJ", 590, 152}},
                             {{"ENDEREÇO", "rllTransEndereco", 0, 370},
                              {"MUNICÍPIO", "rllTransCidade", 370, 180},
                              {"UF", "rllTransUF", 550, 40},
                              {"INSCRIÇÃO ESTADUAL", "rllTransIE", 590, 152}},
                             {{"QUANTIDADE", "rllTransQTDE", 0, 110, D},
                              {"ESPÉCIE", "rllTransEspecie", 110, 140},
                              {"MARCA", "rllTransMarca", 250, 120},
                              {"NUMERAÇÃO", "rllTransNumeracao", 370, 120},
                              {"PESO BRUTO (Kg)", "rllTransPesoBruto", 490, 126, D},
                              {"PESO LÍQUIDO (Kg)", "rllTransPesoLiq", 616, 126, D}}});

  CriarFaixasDeStatus(kLarguraBanda);

  Rotulo(*rlbCabecalhoItens, "rllTituloItens", "DADOS DO PRODUTO / SERVIÇOS", 0, 2, kLarguraBanda, 11,
         kTagTituloCaixa, 7, true);

  CriarCabecalhoItens();
  CriarLinhaItem();
  CriarContinuacao(kLarguraBanda, 673);
  CriarISSQN();
  CriarDadosAdicionais();

  rliMarcaDagua1 = &RLNFe.Background().Add<report::Image>("rliMarcaDagua1");
  rliMarcaDagua1->Width = 327;
  rliMarcaDagua1->Height = 234;
  rliMarcaDagua1->Left = (RLNFe.PageWidth() - 327) / 2;
  rliMarcaDagua1->Top = 300;
  rliMarcaDagua1->Center = true;
  rliMarcaDagua1->Scaled = true;
}

// Status band of a cancelled or denied document: white letters on grey across the page; the
// contingency notice the same way, with the contingency's time and reason under it.
void TfrlDANFeRLRetrato::CriarFaixasDeStatus(double largura) {
  Shape& fundo = Moldura(*rlbCanceladaDenegada, "rliCanceladaDenegada", 0, 2, largura, 26);
  fundo.Color = report::clGray;
  fundo.PenStyle = report::PenStyle::Clear;
  Label& cancelada =
      Rotulo(*rlbCanceladaDenegada, "rllCanceladaDenegada", "", 0, 5, largura, 20, 0, 14, true, Alignment::Center);
  cancelada.Font.Color = report::clWhite;
  rlbCanceladaDenegada->Visible = false;

  Label& aviso =
      Rotulo(*rlbAvisoContingencia, "rllAvisoContingencia", "", 0, 2, largura, 16, 0, 10, true, Alignment::Center);
  aviso.Color = report::clGray;
  aviso.Font.Color = report::clWhite;
  aviso.Layout = report::VerticalAlignment::Center;
  Rotulo(*rlbAvisoContingencia, "rllContingencia", "", 0, 21, largura, 12, 0, 7, false, Alignment::Center);
  rlbAvisoContingencia->Visible = false;
}

void TfrlDANFeRLRetrato::CriarCanhoto() {
  Band& b = *rlbReciboHeader;
  Moldura(b, "rliCanhoto", 0, 0, kLarguraBanda, 55);
  Rotulo(b, "rllRecebemosDe",
         "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", 4, 2, 594, 10,
         kTagRecebemos, 6);
  Rotulo(b, "rllResumo", "", 4, 12, 594, 10, 0, 6);
  Linha(b, "rliCanhoto1", Shape::Kind::HorizontalLine, 0, 25, 602);
  Linha(b, "rliCanhoto2", Shape::Kind::VerticalLine, 120, 25, 30);
  Linha(b, "rliCanhoto3", Shape::Kind::VerticalLine, 602, 0, 55);
  Rotulo(b, "rllDataRecebimento", "DATA DE RECEBIMENTO", 4, 28, 114, 8, kTagTitulo, 5);
  Rotulo(b, "rllIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 124, 28, 400, 8, kTagTitulo, 5);
  Rotulo(b, "rllNFe", "NF-e", 602, 3, 140, 16, 0, 12, true, Alignment::Center);
  Rotulo(b, "rllNumNF0", "", 602, 21, 140, 14, 0, 9, true, Alignment::Center);
  Rotulo(b, "rllSERIE0", "", 602, 36, 140, 14, 0, 9, true, Alignment::Center);
  // The hidden memo that measures the additional information lives here.
  Memo& medida = b.Add<Memo>("rlmDadosAdicionaisAuxiliar");
  medida.Tag = kTagInformacoes;
  medida.Visible = false;
}

void TfrlDANFeRLRetrato::CriarCanhotoBarra() {
  Band& b = *rlbReciboHeaderBarra;
  Moldura(b, "rliCanhotoBarra", 0, 0, kLarguraBanda, 86);
  MemorandoNaFonte(b, "rlmRecebemosDeBarra", 4, 2, 440, 20, kTagInformacoes, "Courier New", 6);
  MemorandoNaFonte(b, "rlmResumoBarra", 4, 17, 440, 12, kTagInformacoes, "Courier New", 6);
  Linha(b, "rliCanhotoBarra1", Shape::Kind::HorizontalLine, 0, 40, kLarguraBanda);
  Linha(b, "rliCanhotoBarra2", Shape::Kind::VerticalLine, 120, 40, 46);
  Linha(b, "rliCanhotoBarra3", Shape::Kind::VerticalLine, 451, 0, 86);
  Rotulo(b, "rllDataRecebimentoBarra", "DATA DE RECEBIMENTO", 4, 43, 114, 8, kTagTitulo, 5);
  Rotulo(b, "rllIdentificacaoBarra", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 124, 43, 300, 8, kTagTitulo, 5);
  Rotulo(b, "rllNFeBarra", "NF-e", 450, 3, 40, 14, 0, 10, true);
  Rotulo(b, "rllNumNFBarra", "", 490, 3, 110, 14, 0, 10, true);
  Rotulo(b, "rllSERIEBarra", "", 600, 3, 140, 14, 0, 10, true);
  report::Barcode& barra = b.Add<report::Barcode>("rlbCodigoBarrasCanhoto");
  barra.Symbology = barcode::Symbology::Code128C;
  barra.Left = 454, barra.Top = 43, barra.Width = 280, barra.Height = 30;
}

void TfrlDANFeRLRetrato::CriarEmitente() {
  Band& b = *rlbEmitente;
  Moldura(b, "rliEmitente", 0, 0, 273, kAlturaMolduraEmitente);
  Rotulo(b, "rllIdentificacaoEmitente", "IDENTIFICAÇAO DO EMITENTE", 0, 3, 273, 9, 0, 6, false, Alignment::Center);
  Memo& nome = b.Add<Memo>("rlmEmitente");
  nome.Left = 8, nome.Top = 18, nome.Width = 258, nome.Height = 24, nome.Tag = kTagRazaoSocial;
  nome.Font.Bold = true;
  nome.Alignment = Alignment::Center;
  report::Image& logo = b.Add<report::Image>("rliLogo");
  logo.Left = 8, logo.Top = 48, logo.Width = 67, logo.Height = 63;
  logo.Center = true;
  logo.Scaled = true;
  Memo& endereco = b.Add<Memo>("rlmEndereco");
  endereco.Left = 81, endereco.Top = 43, endereco.Width = 185, endereco.Height = 59, endereco.Tag = kTagValor;
  endereco.Font.Bold = true;

  CriarTituloDANFe(b, 276, "fl. ");
  CriarQuadroChave(b, 429, 313, kTagValor);
  Rotulo(b, "rllDadosVariaveis1a", "Consulta de autenticidade no portal nacional da NF-e", 429, 81, 313, 10,
         kTagPortal, 7, true, Alignment::Center);
  Rotulo(b, "rllDadosVariaveis1b", "www.nfe.fazenda.gov.br/portal", 429, 92, 313, 10, kTagPortal, 7, true,
         Alignment::Center);
  Rotulo(b, "rllDadosVariaveis1c", "ou no site da Sefaz Autorizadora", 429, 103, 313, 10, kTagPortal, 7, true,
         Alignment::Center);
  report::Barcode& fs = b.Add<report::Barcode>("rlbCodigoBarrasFS");
  fs.Symbology = barcode::Symbology::Code128C;
  fs.Left = 512, fs.Top = 81, fs.Width = 144, fs.Height = 33;
  fs.Visible = false;

  FCaixaCabecalho = CriarCaixa(b, nullptr, 116,
                               {{{"NATUREZA DE OPERAÇÃO", "rllNatOperacao", 0, 429},
                                 {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllDadosVariaveis3", 429, 313, Alignment::Center}},
                                {{"INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual", 0, 247},
                                 {"INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscrEstSubst", 247, 246},
                                 {"CNPJ / CPF", "rllCNPJ", 493, 249}}});
  FCaixaCabecalho.moldura->Name = "RLDraw6";
  FCaixaCabecalho.campos[0][1].titulo->Name = "rllDadosVariaveis3_Descricao";
}

// The middle column of the header from `esquerda`, 150 wide: the DANFE title, the entry/exit
// box, number, series and the page label (its text before the page numbers).
void TfrlDANFeRLRetrato::CriarTituloDANFe(Band& b, double esquerda, const char* textoFolha) {
  Rotulo(b, "rllDANFE", "DANFE", esquerda, 2, 150, 18, 0, 14, true, Alignment::Center);
  Rotulo(b, "rllDocumento1", "DOCUMENTO AUXILIAR DA", esquerda, 20, 150, 9, 0, 6, false, Alignment::Center);
  Rotulo(b, "rllDocumento2", "NOTA FISCAL ELETRÔNICA", esquerda, 29, 150, 9, 0, 6, false, Alignment::Center);
  Rotulo(b, "rllTipoEntrada", "0 - ENTRADA", esquerda + 10, 44, 90, 10, 0, 7);
  Rotulo(b, "rllTipoSaida", "1 - SAÍDA", esquerda + 10, 56, 90, 10, 0, 7);
  Moldura(b, "rliTipoEntrada", esquerda + 114, 43, 25, 25);
  Rotulo(b, "rllEntradaSaida", "", esquerda + 114, 46, 25, 18, 0, 12, true, Alignment::Center);
  Rotulo(b, "rllNumNF1", "", esquerda, 72, 150, 13, 0, 10, true, Alignment::Center);
  Rotulo(b, "rllSERIE1", "", esquerda, 86, 150, 12, 0, 9, true, Alignment::Center);
  auto& folha = b.Add<report::SystemInfo>("rliFolha");
  folha.Info = report::SystemInfo::Kind::PageOfPages;
  folha.Caption = textoFolha;
  folha.Left = esquerda, folha.Top = 99, folha.Width = 150, folha.Height = 12;
  folha.Font.Size = 9;
  folha.Font.Bold = true;
  folha.Alignment = Alignment::Center;
}

// The access-key frame from `esquerda`: the barcode with the status word in its place, the
// caption and the key in blocks under it, split by two lines.
void TfrlDANFeRLRetrato::CriarQuadroChave(Band& b, double esquerda, double largura, int tagChave) {
  Moldura(b, "rliChave", esquerda, 0, largura, kAlturaMolduraEmitente);
  Linha(b, "rliChave2", Shape::Kind::HorizontalLine, esquerda, 48, largura);
  Linha(b, "rliChave3", Shape::Kind::HorizontalLine, esquerda, 78, largura);
  Label& motivo = Rotulo(b, "rllXmotivo", "", esquerda + 6, 5, largura - 15, 40, 0, 14, true, Alignment::Center);
  motivo.Font.Color = report::clRed;
  motivo.Layout = report::VerticalAlignment::Center;
  CodigoDeBarrasDaChave(b, "rlbCodigoBarras", esquerda + 6, 5, largura - 15, 40);
  Rotulo(b, "rllChaveAcesso", "CHAVE DE ACESSO", esquerda + 3, 50, 200, 8, kTagTitulo, 5);
  Label& chave = Rotulo(b, "rllChave", "", esquerda + 3, 60, 300, 14, tagChave, 9, true);
  chave.AutoSize = true;
}

// Column header of the items: the title above a grey frame holding the captions, one or two
// stacked a column, and the dividers the item lines follow.
void TfrlDANFeRLRetrato::CriarCabecalhoItens() {
  Band& b = *rlbCabecalhoItens;
  Shape& moldura = Moldura(b, "rliCabecalhoItens", 0, 12, kLarguraBanda, 19);
  moldura.Color = kCinza;
  auto legenda = [&](const char* nome, const char* texto, double esquerda, double topo, double largura) -> Label& {
    return Rotulo(b, nome, texto, esquerda, topo, largura, 8, kTagTitulo, 5, false, Alignment::Center);
  };
  auto legendaMemo = [&](const char* nome, const char* texto, double esquerda, double largura) {
    Memo& m = MemorandoNaFonte(b, nome, esquerda, 14, largura, 14, kTagTitulo, "Arial", 5);
    m.Lines = texto;
    m.Alignment = Alignment::Center;
  };
  legendaMemo("rlmCabCodigo", "CÓDIGO DO PROD. / SERV.", 3, 52);
  legendaMemo("rlmCabDescricao", "DESCRIÇÃO DO PRODUTO / SERVIÇO", 58, 181);
  legenda("rllCabNCM", "NCM / SH", 244, 18, 38);
  legenda("rllCabCST1", "CST", 284, 13, 22);
  legenda("rllCabCST2", "CST", 284, 21, 22);
  legenda("rllCabCFOP", "CFOP", 308, 18, 22);
  legenda("rllCabUnidade", "UNID.", 331, 18, 27);
  legenda("rllCabQuantidade", "QUANT.", 359, 18, 46);
  legenda("rllCabValorUnitario1", "VALOR", 405, 13, 50);
  legenda("rllCabValorUnitario2", "UNITÁRIO", 405, 21, 50);
  legenda("rllCabValorTotal1", "VALOR", 455, 13, 52);
  legenda("rllCabValorTotal2", "TOTAL", 455, 21, 52);
  legenda("rllCabDesconto1", "VALOR", 509, 13, 44);
  legenda("rllCabDesconto2", "DESCONTO", 509, 21, 44);
  legenda("rllCabBaseICMS1", "BASE", 556, 13, 52);
  legenda("rllCabBaseICMS2", "CÁLC. ICMS", 556, 21, 52);
  legenda("rllCabValorICMS1", "VALOR", 611, 13, 38);
  legenda("rllCabValorICMS2", "I.C.M.S.", 611, 21, 38);
  legenda("rllCabValorIPI1", "VALOR", 652, 13, 38);
  legenda("rllCabValorIPI2", "I.P.I.", 652, 21, 38);
  legenda("rllCabAliquotas", "ALÍQUOTAS", 692, 13, 46);
  legenda("rllCabAliqICMS", "ICMS", 692, 21, 22);
  legenda("rllCabAliqIPI", "IPI", 716, 21, 22);
  Linha(b, "rlsLinhaAliquotas", Shape::Kind::HorizontalLine, 691, 20, kLarguraBanda - 691);
  const double divisorias[] = {56, 242, 283, 307, 330, 358, 404, 455, 508, 554, 609, 650, 691};
  for (size_t k = 0; k < std::size(divisorias); ++k)
    Linha(b, k == 0 ? std::string("rlsDivProd") : "rlsDivProd" + std::to_string(k + 1), Shape::Kind::VerticalLine,
          divisorias[k], 12, 19);
  Linha(b, "rlsDivProd14", Shape::Kind::VerticalLine, 715, 20, 11);
}

// One item line: a shading label behind it, the cells, and the dividers that run the line's
// full height; under it the band of the item's extra information.
void TfrlDANFeRLRetrato::CriarLinhaItem() {
  Band& b = *rlbItens;
  CelulasItem& c = FItem;
  c.FundoItem = &b.Add<Label>("FundoItem");
  c.FundoItem->Width = kLarguraBanda;
  c.FundoItem->Height = 12;
  c.FundoItem->Visible = false;
  auto celula = [&](const char* nome, double esquerda, double largura, Alignment alinhamento) -> Label& {
    Label& l = Rotulo(b, nome, "", esquerda, 1, largura, 10, kTagItens, kTamanhoFonteItens, false, alinhamento);
    return l;
  };
  auto celulaMemo = [&](const char* nome, double esquerda, double largura, Alignment alinhamento) -> Memo& {
    // Sized to its text by the line handler, which measures each distinct text once.
    Memo& m = MemorandoNaFonte(b, nome, esquerda, 1, largura, 11, kTagItens, "Arial", kTamanhoFonteItens);
    m.Alignment = alinhamento;
    return m;
  };
  c.txtCodigo = &celulaMemo("txtCodigo", 3, 52, Alignment::Left);
  c.rlmDescricao = &celulaMemo("rlmDescricao", 58, 162, Alignment::Left);
  c.txtNCM = &celula("txtNCM", 244, 38, Alignment::Center);
  c.txtNCM->AutoSize = true;
  c.txtCST = &celula("txtCST", 284, 22, Alignment::Center);
  c.txtCFOP = &celula("txtCFOP", 308, 22, Alignment::Left);
  c.txtUnidade = &celulaMemo("txtUnidade", 331, 27, Alignment::Left);
  // A second (taxable) line shows in full: these two grow like the other memos.
  c.txtQuantidade = &celulaMemo("txtQuantidade", 359, 46, Alignment::Right);
  c.txtValorUnitario = &celulaMemo("txtValorUnitario", 405, 50, Alignment::Right);
  c.txtValorTotal = &celula("txtValorTotal", 455, 52, Alignment::Right);
  c.txtValorDesconto = &celula("txtValorDesconto", 509, 44, Alignment::Right);
  c.txtBaseICMS = &celula("txtBaseICMS", 556, 52, Alignment::Right);
  c.txtValorICMS = &celula("txtValorICMS", 611, 38, Alignment::Right);
  c.txtValorIPI = &celula("txtValorIPI", 652, 38, Alignment::Right);
  c.txtAliqICMS = &celula("txtAliqICMS", 692, 22, Alignment::Right);
  c.txtAliqIPI = &celula("txtAliqIPI", 716, 22, Alignment::Right);
  const struct {
    const char* nome;
    double esquerda;
  } linhas[] = {{"LinhaItem", 0},          {"LinhaDescricao", 56},       {"LinhaNCM", 242},
                {"LinhaCST", 283},         {"LinhaCFOP", 307},           {"LinhaUnidade", 330},
                {"LinhaQuantidade", 358},  {"LinhaValorUnitario", 404},  {"LinhaValorTotal", 455},
                {"LinhaDesconto", 508},    {"LinhaBaseICMS", 554},       {"LinhaValorICMS", 609},
                {"LinhaValorIPI", 650},    {"LinhaAliqICMS", 691},       {"LinhaAliqIPI", 715},
                {"LinhaFinal", kLarguraBanda}};
  for (const auto& l : linhas) c.linhas.push_back(&Linha(b, l.nome, Shape::Kind::VerticalLine, l.esquerda, 0, 12));
  c.LinhaFimItens = &Linha(b, "LinhaFimItens", Shape::Kind::HorizontalLine, 0, 12, kLarguraBanda);

  Band& inf = *RLBandInfAd;
  c.RLMemoInfAd = &MemorandoNaFonte(inf, "RLMemoInfAd", 3, 1, 736, 12, kTagItens, "Arial", kTamanhoFonteItens);
  c.RLMemoInfAd->AutoSize = true;
  c.linhasInfAd = {&Linha(inf, "LinhaInfAdEsquerda", Shape::Kind::VerticalLine, 0, 0, 14),
                   &Linha(inf, "LinhaInfAdDireita", Shape::Kind::VerticalLine, kLarguraBanda, 0, 14)};
  c.LinhaFimInfAd = &Linha(inf, "LinhaFimInfAd", Shape::Kind::HorizontalLine, 0, 14, kLarguraBanda);
}

// The invoice: one row of payment kind, number and values on a grey caption strip.
void TfrlDANFeRLRetrato::CriarFatura() {
  const Alignment D = Alignment::Right;
  FCaixaFatura = CriarCaixa(*rlbFaturaReal, "FATURA", 11,
                            {{{"PAGAMENTO", "rllFaturaTipo", 0, 261},
                              {"NÚMERO", "rllFaturaNumero", 261, 175},
                              {"VALOR ORIGINAL", "rllFaturaValorOriginal", 436, 102, D},
                              {"VALOR DESCONTO", "rllFaturaValorDesconto", 538, 111, D},
                              {"VALOR LÍQUIDO", "rllFaturaValorLiquido", 649, 93, D}}});
  FCaixaFatura.moldura->Name = "RLDraw12";
  Shape& faixa = Moldura(*rlbFaturaReal, "rliFaturaTitulos", 0, 11, kLarguraBanda, 10);
  faixa.Color = kCinza;
  faixa.PenStyle = report::PenStyle::Clear;
  rlbFaturaReal->SendToBack(faixa);
  Linha(*rlbFaturaReal, "rliFaturaLinhaTitulos", Shape::Kind::HorizontalLine, 0, 21, kLarguraBanda);
}

// A box of slots four to a row (duplicates, payments): the captions of each of the four
// columns on a grey strip, the slots named prefix + number from `primeiro`, slot i (counted
// from 0) in column i mod 4 and row i div 4.
void TfrlDANFeRLRetrato::CriarGradeParcelas(Band& b, const char* titulo, const std::vector<DefCampo>& colunas,
                                            int primeiro, int quantidade) {
  constexpr double kTopoMoldura = 15;
  Rotulo(b, b.Name + "Titulo", titulo, 0, 2, 400, 10, kTagTituloCaixa, 7, true);
  Shape& faixa = Moldura(b, b.Name + "Faixa", 0, kTopoMoldura, kLarguraBanda, 12);
  faixa.Color = kCinza;
  faixa.PenStyle = report::PenStyle::Clear;
  Moldura(b, b.Name + "Moldura", 0, kTopoMoldura, kLarguraBanda, 27);
  for (int coluna = 0; coluna < kParcelasPorLinha; ++coluna) {
    const double esquerda = coluna * kLarguraColunaParcelas;
    if (coluna > 0)
      Linha(b, b.Name + "Divisoria" + std::to_string(coluna), Shape::Kind::VerticalLine, esquerda, kTopoMoldura, 27);
    for (const DefCampo& d : colunas)
      Rotulo(b, "", d.titulo, esquerda + d.esquerda, kTopoMoldura + 2, d.largura, 8, kTagTitulo, 5, false,
             d.alinhamento);
  }
  for (int i = 0; i < quantidade; ++i) {
    const double esquerda = (i % kParcelasPorLinha) * kLarguraColunaParcelas;
    const double topo = kTopoMoldura + 13 + 13 * (i / kParcelasPorLinha);
    for (const DefCampo& d : colunas)
      Rotulo(b, d.nomeValor + std::to_string(primeiro + i), "", esquerda + d.esquerda, topo, d.largura, 12, kTagValor,
             8, false, d.alinhamento);
  }
}

// Frame of n slots: 27 high for one row and 13 more for each further row, the band 17 higher;
// the column dividers take the frame's top and height.
void TfrlDANFeRLRetrato::AjustarGradeParcelas(Band& b, int quantidade) {
  const int linhas = (quantidade + kParcelasPorLinha - 1) / kParcelasPorLinha;
  Element& moldura = *b.Find(b.Name + "Moldura");
  moldura.Height = 27 + 13 * (linhas - 1);
  b.Height = moldura.Height + 17;
  for (int coluna = 1; coluna < kParcelasPorLinha; ++coluna) {
    Element& divisoria = *b.Find(b.Name + "Divisoria" + std::to_string(coluna));
    divisoria.Top = moldura.Top;
    divisoria.Height = moldura.Height;
  }
}

void TfrlDANFeRLRetrato::CriarISSQN() {
  const Alignment D = Alignment::Right;
  CriarCaixa(*rlbISSQN, "CÁLCULO DO ISSQN", 11,
             {{{"INSCRIÇÃO MUNICIPAL", "rllISSQNInscricao", 0, 185},
               {"VALOR TOTAL DOS SERVIÇOS", "rllISSQNValorServicos", 185, 185, D},
               {"BASE DE CÁLCULO DO ISSQN", "rllISSQNBaseCalculo", 370, 186, D},
               {"VALOR DO ISSQN", "rllISSQNValor", 556, 186, D}}});
}

// Additional information at the foot of the first page: the information memo, the area reserved
// to the tax authority, the homologation mark and, under the frame, the print and developer lines.
void TfrlDANFeRLRetrato::CriarDadosAdicionais() {
  Band& b = *rlbDadosAdicionais;
  Rotulo(b, "rllDadosAdicionais", "DADOS ADICIONAIS", 0, 0, 200, 11, kTagTituloCaixa, 7, true);
  Moldura(b, "rliDadosAdicionais", 0, 11, kLarguraBanda, 145);
  Linha(b, "rliDadosAdicionais1", Shape::Kind::VerticalLine, 464, 11, 145);
  Rotulo(b, "rllInformacoesComplementares", "INFORMAÇÕES COMPLEMENTARES", 3, 12, 300, 8, kTagTitulo, 5);
  Rotulo(b, "rllReservadoFisco", "RESERVADO AO FISCO", 467, 12, 200, 8, kTagTitulo, 5);
  Memo& infCpl = MemorandoNaFonte(b, "rlmDadosAdicionais", 3, 22, 458, 120, kTagInformacoes, "Times New Roman", 8);
  MemorandoNaFonte(b, "rlmDadosFisco", 467, 22, 272, 120, kTagInformacoes, "Times New Roman", 8);
  Label& homologacao = Rotulo(b, "rllHomologacao", "", 0, 60, kLarguraBanda, 20, 0, 12, true, Alignment::Center);
  homologacao.Font.Color = report::clGray;
  homologacao.Visible = false;
  Rotulo(b, "rllUsuario", "", 0, 157, 400, 10, 0, 6).Visible = false;
  Rotulo(b, "rllSistema", "", 342, 157, 400, 10, 0, 6, false, Alignment::Right).Visible = false;

  // The memo that measures how much of the information fits lives, hidden, in the stub band.
  Memo& medida = M("rlmDadosAdicionaisAuxiliar");
  medida.Width = infCpl.Width;
  medida.Font = infCpl.Font;
  medida.AutoSize = true;
}

// What does not fit the footer box continues after the items, in a frame of four lines.
void TfrlDANFeRLRetrato::CriarContinuacao(double largura, double larguraMemo) {
  Band& b = *rlbContinuacaoInformacoesComplementares;
  Rotulo(b, "rllContinuacao", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", 0, 2, largura, 11, kTagTituloCaixa, 7,
         true);
  Linha(b, "rliContinuacao1", Shape::Kind::HorizontalLine, 0, 14, largura);
  MemorandoNaFonte(b, "rlmContinuacaoDadosAdicionais", 3, 16, larguraMemo, 20, kTagInformacoes, "Times New Roman", 8)
      .AutoSize = true;
  Linha(b, "rliContinuacao2", Shape::Kind::HorizontalLine, 0, 38, largura);
  Linha(b, "rliContinuacao3", Shape::Kind::VerticalLine, 0, 14, 24);
  Linha(b, "rliContinuacao4", Shape::Kind::VerticalLine, largura, 14, 24);
  b.BeforePrint = [this](Band& banda, bool& imprimir) {
    rlbContinuacaoInformacoesComplementaresBeforePrint(banda, imprimir);
  };
}

void TfrlDANFeRLRetrato::CriarLocal(Band& banda, const char* titulo, const char* prefixo, Caixa& caixa) {
  const std::string p = prefixo;
  std::vector<std::string> nomes = {p + "Nome",   p + "CNPJ",   p + "IE",  p + "Endereco", p + "Bairro",
                                    p + "CEP",    p + "Cidade", p + "UF",  p + "Fone"};
  caixa = CriarCaixa(banda, titulo, 11,
                     {{{"NOME / RAZÃO SOCIAL", nomes[0].c_str(), 0, 440},
                       {"CNPJ / CPF", nomes[1].c_str(), 440, 160, Alignment::Center},
                       {"INSCRIÇÃO ESTADUAL", nomes[2].c_str(), 600, 142, Alignment::Center}},
                      {{"ENDEREÇO", nomes[3].c_str(), 0, 440},
                       {"BAIRRO / DISTRITO", nomes[4].c_str(), 440, 200},
                       {"CEP", nomes[5].c_str(), 640, 102, Alignment::Center}},
                      {{"MUNICÍPIO", nomes[6].c_str(), 0, 440},
                       {"UF", nomes[7].c_str(), 440, 60, Alignment::Center},
                       {"TELEFONE / FAX", nomes[8].c_str(), 500, 242, Alignment::Center}}});
  Dispor(caixa, 11, 30);
}

TfrlDANFeRLRetrato::Caixa TfrlDANFeRLRetrato::CriarCaixa(Band& banda, const char* titulo, double topo,
                                                         const std::vector<std::vector<DefCampo>>& linhas) {
  Caixa c;
  c.banda = &banda;
  if (titulo) c.titulo = &Rotulo(banda, banda.Name + "Titulo", titulo, 0, 0, 400, 10, kTagTituloCaixa, 7, true);
  c.moldura = &Moldura(banda, banda.Name + "Moldura", 0, topo, kLarguraBanda, 0);
  for (size_t k = 1; k < linhas.size(); ++k)
    c.linhas.push_back(&Linha(banda, banda.Name + "Linha" + std::to_string(k), Shape::Kind::HorizontalLine, 0, 0,
                              kLarguraBanda));
  for (const auto& linha : linhas) {
    std::vector<Campo> campos;
    for (size_t i = 0; i < linha.size(); ++i) {
      const DefCampo& d = linha[i];
      Campo campo;
      if (i > 0) campo.divisoria = &Linha(banda, "", Shape::Kind::VerticalLine, d.esquerda, 0, 0);
      campo.titulo = &Rotulo(banda, std::string(d.nomeValor) + "_Titulo", d.titulo, d.esquerda + 2, 0,
                             d.largura - 4, 8, kTagTitulo, 5);
      campo.valor = &Rotulo(banda, d.nomeValor, "", d.esquerda + 3, 0, d.largura - 6, 12, kTagValor, 8, false,
                            d.alinhamento);
      campos.push_back(campo);
    }
    c.campos.push_back(std::move(campos));
  }
  Dispor(c, topo, 30);
  return c;
}

// Rows of L units from the box top: captions 1 below the row's top, values resting on the row's
// bottom line, dividers one row high; the band ends 2 below the frame.
void TfrlDANFeRLRetrato::Dispor(Caixa& c, double topo, double L) {
  const double linhas = static_cast<double>(c.campos.size());
  c.moldura->Top = topo;
  c.moldura->Height = linhas * L + c.folgaMoldura;
  for (size_t k = 0; k < c.campos.size(); ++k) {
    const double topoLinha = topo + static_cast<double>(k) * L;
    if (k > 0) c.linhas[k - 1]->Top = topoLinha;
    for (Campo& campo : c.campos[k]) {
      campo.titulo->Top = topoLinha + 1;
      campo.valor->Top = topoLinha + L - campo.valor->Height;
      if (campo.divisoria) {
        campo.divisoria->Top = topoLinha;
        campo.divisoria->Height = L;
      }
    }
  }
  c.banda->Height = c.moldura->Top + c.moldura->Height + 2;
}

// ---- Scaling ---------------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::Escalar(double fator) { FBandas.Escalar(fator); }

// ---- Preparation ------------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::PrepararRelatorio() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  TDFeReportFortes::AjustarMargem(RLNFe, danfe);
  rlbCanceladaDenegada->Visible = false;
  FAlturaLinhaItem = danfe.EspacoEntreProdutos >= 13 ? danfe.EspacoEntreProdutos : 12;
  FItem.alturas.clear();
  AjustarAlturaItem(FAlturaLinhaItem);

  CarregarLogoEMarcaDagua();
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));

  // Stub summary and the homologation mark.
  PreencherResumoEMarcas();
  const double linhaCanhoto = danfe.ExibeResumoCanhoto ? 25 : 15;
  Shape& canhoto = *static_cast<Shape*>(Controle("rliCanhoto"));
  Shape& linha1 = *static_cast<Shape*>(Controle("rliCanhoto1"));
  Shape& divisor = *static_cast<Shape*>(Controle("rliCanhoto2"));
  linha1.Top = linhaCanhoto;
  divisor.Top = linhaCanhoto;
  divisor.Height = canhoto.Bottom() - linhaCanhoto;
  L("rllDataRecebimento").Top = linhaCanhoto + 3;
  L("rllIdentificacao").Top = linhaCanhoto + 3;

  PreencherStatus();
  AjustarColunasItens();
  OcultarPartesPreImpressas();

  if (danfe.TamanhoLogoHeight == 0 && danfe.TamanhoLogoWidth == 0 && danfe.ExpandeLogoMarca) {
    M("rlmEmitente").Visible = false;
    M("rlmEndereco").Visible = false;
    logo.Left = 2, logo.Top = 14, logo.Width = 268, logo.Height = 101;
    TDFeReportFortes::AjustarLogo(logo, danfe.ExpandeLogoMarcaConfig());
  }

  AjustarFontes();
  AjustarAlturaLinhas();
  CarregarDadosAdicionais();
  PreencherIdentificacao();
  PreencherEmitente();
  PreencherDestinatario();
  PreencherImpostos();
  PreencherISSQN();
  PreencherTransporte();
  PreencherEntrega();
  PreencherRetirada();
  PreencherFatura();
  PreencherDuplicatas();
  PreencherPagamentos();
  AjustarCabecalhoItens();
  DividirDadosAdicionais();
  PosicionarCanhoto();

  AjustarMolduraContinuacao();
  fpQuantItens = nota.Det.Count();
  if (danfe.ExpandirDadosAdicionaisAuto) ExpandirDadosAdicionais(10);
}

void TfrlDANFeRLRetrato::CarregarLogoEMarcaDagua() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  if (!TDFeReportFortes::CarregarLogo(logo, danfe.Logo)) {
    M("rlmEndereco").Left = M("rlmEmitente").Left;
    M("rlmEndereco").Width = M("rlmEmitente").Width;
  }
  std::error_code ec;
  if (!danfe.MarcadAgua.empty() && std::filesystem::is_regular_file(danfe.MarcadAgua, ec))
    rliMarcaDagua1->LoadFromFile(danfe.MarcadAgua);
}

void TfrlDANFeRLRetrato::PreencherResumoEMarcas() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  Label& resumo = L("rllResumo");
  resumo.Visible = danfe.ExibeResumoCanhoto;
  if (danfe.ExibeResumoCanhoto)
    resumo.Caption = !danfe.TextoResumoCanhoto.empty()
                         ? danfe.TextoResumoCanhoto
                         : "EMISSÃO: " + foundation::DataParaTexto(nota.Ide.dEmi, "DD/MM/YYYY") + "  -  " +
                               "DEST. / REM.: " + nota.Dest.xNome + "  -  " + "VALOR TOTAL: R$ " +
                               foundation::FormatarNumeroBrasil(nota.Total.ICMSTot.vNF.ToDouble());
  Label& homologacao = L("rllHomologacao");
  homologacao.Visible = nota.Ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao;
  if (homologacao.Visible) homologacao.Caption = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";

  // Print line and developer line under the additional information.
  Label& usuario = L("rllUsuario");
  usuario.Visible = !danfe.Usuario.empty();
  if (usuario.Visible)
    usuario.Caption = "DATA / HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now(), "DD/MM/YYYY hh:nn:ss") +
                      " - " + danfe.Usuario;
  Label& sistema = L("rllSistema");
  sistema.Visible = !danfe.Sistema.empty();
  sistema.Caption = danfe.Sistema;
}

// Pre-printed paper already carries the fixed parts of the page.
void TfrlDANFeRLRetrato::OcultarPartesPreImpressas() {
  if (!fpDANFe->FormularioContinuo) return;
  for (const char* nome : {"rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe",
                           "rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rliDivisao", "rliTipoEntrada",
                           "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada", "rllTipoSaida",
                           "rllIdentificacaoEmitente", "rliLogo", "rlmEmitente", "rlmEndereco", "rliEmitente",
                           "rllChaveAcesso", "rliChave", "rliChave2", "rliChave3"})
    Controle(nome)->Visible = false;
}

// The continuation's frame: the bottom line 2 under its memo, the side lines down to it.
void TfrlDANFeRLRetrato::AjustarMolduraContinuacao() {
  if (!rlbContinuacaoInformacoesComplementares->Visible) return;
  Memo& continuacao = M("rlmContinuacaoDadosAdicionais");
  continuacao.AdjustSize();
  Element& topo = *Controle("rliContinuacao1");
  Element& base = *Controle("rliContinuacao2");
  base.Top = continuacao.Bottom() + 2;
  for (const char* lado : {"rliContinuacao3", "rliContinuacao4"}) {
    Element& linha = *Controle(lado);
    linha.Top = topo.Top;
    linha.Height = base.Top - topo.Top;
  }
}

// Expanded additional information: the footer grows to the whole text.
void TfrlDANFeRLRetrato::ExpandirDadosAdicionais(double folga) {
  Memo& infCpl = M("rlmDadosAdicionais");
  infCpl.AutoSize = true;
  infCpl.AdjustSize();
  Element& moldura = *Controle("rliDadosAdicionais");
  moldura.Height = infCpl.Bottom() - L("rllInformacoesComplementares").Top + folga;
  Controle("rliDadosAdicionais1")->Height = moldura.Height;
  L("rllUsuario").Top = L("rllSistema").Top = moldura.Bottom() + 1;
  rlbDadosAdicionais->AutoExpand = true;
}

void TfrlDANFeRLRetrato::PreencherStatus() {
  const nfe::TNFe& nota = *fpNFe;
  Label& motivo = L("rllXmotivo");
  Label& descricao = L("rllDadosVariaveis3_Descricao");
  Label& protocolo = L("rllDadosVariaveis3");
  Label& faixa = L("rllCanceladaDenegada");
  motivo.Visible = true;
  descricao.Visible = true;
  auto mostrarFaixa = [&](const char* texto) {
    motivo.Caption = texto;
    faixa.Caption = texto;
    rlbCanceladaDenegada->Visible = true;
  };
  // Printed as cancelled, or a file that carries the registered cancellation of this note.
  if (fpDANFe->Cancelada || nota.procNFe.CanceladaNoArquivo) {
    mostrarFaixa("NF-e CANCELADA");
    return;
  }
  const int cStat = nota.procNFe.cStat;
  if (cStat <= 0) {
    if (nota.Ide.tpEmis == TOrvoTipoEmissao::teNormal || nota.Ide.tpEmis == TOrvoTipoEmissao::teSCAN) {
      motivo.Caption = "NF-E NÃO ENVIADA PARA SEFAZ";
      descricao.Visible = false;
      protocolo.Visible = false;
      Label& homologacao = L("rllHomologacao");
      homologacao.Caption = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
      homologacao.Visible = true;
    }
    return;
  }
  switch (cStat) {
    case 100:
    case 150: motivo.Visible = false; break;
    case 101:
    case 135:
    case 151:
    case 155: mostrarFaixa("NF-e CANCELADA"); break;
    case 110:
    case 205:
    case 301:
    case 302: mostrarFaixa("NF-e DENEGADA"); break;
    default:
      motivo.Caption = nota.procNFe.xMotivo;
      descricao.Visible = false;
      protocolo.Visible = false;
  }
}

void TfrlDANFeRLRetrato::AjustarFontes() {
  const TFonte& fonte = fpDANFe->Fonte();
  M("rlmEmitente").Font.Size = fonte.TamanhoFonteRazaoSocial;
  const bool courier = fonte.Nome == TNomeFonte::nfCourierNew;
  const char* familia = FamiliaDaFonte(fonte);
  // The values share a handful of fonts: each line height is measured once.
  std::vector<std::pair<report::Font, double>> alturas;
  auto alturaDaLinha = [&alturas](const report::Font& f) {
    for (const auto& [medida, altura] : alturas)
      if (medida.Name == f.Name && medida.Size == f.Size && medida.Bold == f.Bold && medida.Italic == f.Italic)
        return altura;
    return alturas.emplace_back(f, report::TextHeight(f, "Ág", 0)).second;
  };
  for (Band* b : FBandas.Bandas()) {
    // The item texts keep their own font.
    if (b == rlbItens || b == RLBandInfAd) continue;
    for (const auto& e : b->Controls()) {
      report::Font* f = FonteDe(*e);
      if (!f) continue;
      if (e->Tag == kTagValor) {
        f->Bold = fonte.Negrito;
        f->Size = fonte.TamanhoFonteDemaisCampos;
      }
      if (e->Tag == kTagInformacoes) f->Size = fonte.TamanhoFonteInformacoesComplementares;
      if (courier) {
        f->Name = familia;
        if (e->Tag == 0 || e->Tag == kTagValor || e->Tag == kTagPortal) f->Size = std::max(1.0, f->Size - 1);
      } else if (e->Tag != kTagInformacoes) {
        f->Name = familia;
      }
      if (e->Tag == kTagValor)
        if (auto* l = dynamic_cast<Label*>(e.get())) {
          // Sized again to the new font with its left edge kept; a left-justified value is
          // narrower in a PDF.
          const double largura = l->Width;
          l->Height = alturaDaLinha(l->Font);
          l->Width = l->Alignment == Alignment::Left ? largura - fpAuxDiferencaPDF : largura;
        }
    }
  }
  if (courier) {
    Label& numero = L("rllNumNF1");
    numero.Font.Size = std::max(1.0, numero.Font.Size - 3);
    numero.Top += 1;
    Label& chave = L("rllChave");
    chave.Font.Size = std::max(1.0, chave.Font.Size - 1);
  }
  M("rlmEndereco").Font.Size = fonte.TamanhoFonteEndereco > 0 ? fonte.TamanhoFonteEndereco : 7;
}

void TfrlDANFeRLRetrato::AjustarAlturaLinhas() {
  const double L = fpDANFe->AltLinhaComun;
  Dispor(FCaixaCabecalho, FCaixaCabecalho.moldura->Top, L);
  rlbEmitente->Height = FCaixaCabecalho.moldura->Height + kAlturaMolduraEmitente + 2;
  Dispor(FCaixaDestinatario, FCaixaDestinatario.titulo->Bottom() + 1, L);
  Dispor(FCaixaImposto, FCaixaImposto.titulo->Bottom() + 1, L);
  Shape& filler = *static_cast<Shape*>(Controle("rliTotalNF"));
  const Campo& total = FCaixaImposto.campos[1].back();
  filler.Left = total.divisoria->Left;
  filler.Top = FCaixaImposto.moldura->Top + L;
  filler.Width = kLarguraBanda - filler.Left;
  filler.Height = L - 1;
  Dispor(FCaixaTransp, FCaixaTransp.titulo->Bottom() + 1, L);

  // Invoice: a line under the captions with the grey strip above it; the values rest on the
  // row's bottom but never rise above 1 under that line.
  Dispor(FCaixaFatura, FCaixaFatura.titulo->Bottom() + 1, L);
  const double topoFatura = FCaixaFatura.moldura->Top;
  Element& linhaTitulos = *Controle("rliFaturaLinhaTitulos");
  linhaTitulos.Top = topoFatura + 10;
  Element& faixa = *Controle("rliFaturaTitulos");
  faixa.Top = topoFatura;
  faixa.Height = linhaTitulos.Top - topoFatura;
  for (Campo& campo : FCaixaFatura.campos[0]) campo.valor->Top = std::max(campo.valor->Top, linhaTitulos.Top + 1);
}

void TfrlDANFeRLRetrato::PreencherIdentificacao() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  Label& chave = L("rllChave");
  const Shape& moldura = *static_cast<Shape*>(Controle("rliChave"));
  chave.Caption = dfe::FormatarChaveEmBlocos(nota.infNFe.ID);
  chave.AdjustSize();
  // Lowered one point at a time until the key fits its frame, never below 1 point.
  while (chave.Left + chave.Width - moldura.Left + 10 > moldura.Width && chave.Font.Size > 1) {
    chave.Font.Size = std::max(1.0, chave.Font.Size - 1);
    chave.AdjustSize();
  }
  auto& barras = *static_cast<report::Barcode*>(Controle("rlbCodigoBarras"));
  barras.Caption = foundation::FiltrarDigitos(nota.infNFe.ID);

  const std::string numero = danfe.FormatarNumeroDocumento ? dfe::MascararNumeroNF(std::to_string(nota.Ide.nNF))
                                                           : std::to_string(nota.Ide.nNF);
  L("rllNumNF0").Caption = "Nº " + numero;
  L("rllNumNF1").Caption = L("rllNumNF0").Caption;
  L("rllSERIE0").Caption = "SÉRIE " + foundation::CompletarAEsquerda(std::to_string(nota.Ide.serie), 3, U'0');
  L("rllSERIE1").Caption = L("rllSERIE0").Caption;
  L("rllNatOperacao").Caption = nota.Ide.natOp;
  L("rllEntradaSaida").Caption = dfe::TipoNFeParaCodigo(nota.Ide.tpNF);

  L("rllEmissao").Caption = foundation::DataParaTexto(nota.Ide.dEmi, "DD/MM/YYYY");
  L("rllSaida").Caption = nota.Ide.dSaiEnt == 0 ? "" : foundation::DataParaTexto(nota.Ide.dSaiEnt, "DD/MM/YYYY");
  const std::string formatoHora = rtl::FormatSettings().LongTimeFormat;
  if (std::abs(nota.infNFe.Versao - 2.00) < 1e-9)
    L("rllHoraSaida").Caption = nota.Ide.hSaiEnt == 0 ? "" : rtl::FormatDateTime(formatoHora, nota.Ide.hSaiEnt);
  else
    L("rllHoraSaida").Caption = TemHora(nota.Ide.dSaiEnt) ? rtl::FormatDateTime(formatoHora, nota.Ide.dSaiEnt) : "";

  Label& descricao = L("rllDadosVariaveis3_Descricao");
  Label& protocolo = L("rllDadosVariaveis3");
  descricao.Caption = "PROTOCOLO DE AUTORIZAÇÃO DE USO";

  const TOrvoTipoEmissao tpEmis = nota.Ide.tpEmis;
  auto& fs = *static_cast<report::Barcode*>(Controle("rlbCodigoBarrasFS"));
  fs.Visible = tpEmis == TOrvoTipoEmissao::teContingencia || tpEmis == TOrvoTipoEmissao::teFSDA;
  rlbAvisoContingencia->Visible = tpEmis != TOrvoTipoEmissao::teNormal;
  Label& aviso = L("rllAvisoContingencia");
  aviso.Caption = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  Label& portal1 = L("rllDadosVariaveis1a");
  Label& portal2 = L("rllDadosVariaveis1b");
  // A layout may carry the portal lines in two labels.
  Element* portal3 = Controle("rllDadosVariaveis1c");
  portal1.Visible = portal2.Visible = false;
  if (portal3) portal3->Visible = false;
  const std::string protocoloAutorizacao =
      nota.procNFe.nProt + " " +
      (nota.procNFe.dhRecbto == 0 ? "" : foundation::DataHoraParaTexto(AutorizacaoNoFusoDaEmissao(nota), "DD/MM/YYYY hh:nn:ss"));

  switch (tpEmis) {
    case TOrvoTipoEmissao::teContingencia:
    case TOrvoTipoEmissao::teFSDA: {
      descricao.Caption = "DADOS DA NF-E";
      std::string dados;
      if (nfe::TOrvoNFe* componente = danfe.NFeVinculada()) {
        dados = componente->GerarChaveContingencia(nota);
      } else {
        nfe::TOrvoNFe avulso;
        dados = avulso.GerarChaveContingencia(nota);
      }
      fs.Caption = dados;
      protocolo.Caption = dfe::FormatarChaveEmBlocos(dados);
      break;
    }
    case TOrvoTipoEmissao::teDPEC:
      portal1.Visible = portal2.Visible = true;
      rlbAvisoContingencia->Visible = nota.procNFe.nProt.empty();
      if (rlbAvisoContingencia->Visible) {
        aviso.Caption = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
        descricao.Caption = "NÚMERO DE REGISTRO DO EPEC";
        if (!danfe.Protocolo.empty()) protocolo.Caption = danfe.Protocolo;
      } else {
        protocolo.Caption = protocoloAutorizacao;
      }
      break;
    case TOrvoTipoEmissao::teNormal:
    case TOrvoTipoEmissao::teSCAN:
    case TOrvoTipoEmissao::teSVCAN:
    case TOrvoTipoEmissao::teSVCRS:
    case TOrvoTipoEmissao::teSVCSP:
      portal1.Visible = portal2.Visible = nota.procNFe.cStat > 0;
      if (portal3) portal3->Visible = portal1.Visible;
      protocolo.Caption = !danfe.Protocolo.empty() ? danfe.Protocolo : protocoloAutorizacao;
      break;
    case TOrvoTipoEmissao::teOffLine: break;
  }
  if (nota.Ide.dhCont > 0 && !nota.Ide.xJust.empty())
    L("rllContingencia").Caption = "Data / Hora da entrada em contingência: " +
                                   foundation::DataHoraParaTexto(nota.Ide.dhCont) +
                                   " Motivo contingência: " + nota.Ide.xJust;
}

void TfrlDANFeRLRetrato::PreencherFraseEInscricoes() {
  const nfe::TNFe& nota = *fpNFe;
  if (FRecebemoDe.empty()) FRecebemoDe = L("rllRecebemosDe").Caption;
  std::string frase = FRecebemoDe;
  if (const size_t at = frase.find("%s"); at != std::string::npos) frase.replace(at, 2, nota.Emit.xNome);
  Label& recebemos = L("rllRecebemosDe");
  recebemos.Caption = frase;
  // The stub's one line holds an issuer name of any length up to the field's 60 characters.
  // A turned stub (the landscape form's) runs along its height.
  const double comprimento = recebemos.Angle == 90 || recebemos.Angle == 270 ? recebemos.Height : recebemos.Width;
  report::ShrinkFontToFit(recebemos.Font, frase, comprimento - 2, 5);
  L("rllInscricaoEstadual").Caption = nota.Emit.IE;
  L("rllInscrEstSubst").Caption = nota.Emit.IEST;
  L("rllCNPJ").Caption = foundation::MascararCNPJouCPF(nota.Emit.CNPJCPF);
}

void TfrlDANFeRLRetrato::PreencherEnderecoPadrao(const char* antesDoCep) {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const auto& e = nota.Emit.EnderEmit;
  Memo& nome = M("rlmEmitente");
  Memo& endereco = M("rlmEndereco");
  const Shape& moldura = *static_cast<Shape*>(Controle("rliEmitente"));
  const report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  endereco.Clear();
  nome.AutoSize = endereco.AutoSize = false;
  nome.Lines = danfe.ManterNomeImpresso(nota.Emit.xNome, nota.Emit.xFant);
  // Without a picture the room of a logo above the name is free: the name moves up into it.
  if (!logo.Picture && logo.Visible && logo.Bottom() <= nome.Top + 0.5) nome.Top = std::min(nome.Top, logo.Top);
  // The name as tall as its lines (a long one takes two), the address under it.
  nome.Height = std::max(nome.Height, report::TextHeight(nome.Font, nome.Lines, nome.Width));
  endereco.Top = nome.Bottom();
  const std::string complemento = rtl::Trim(e.xCpl);
  endereco.AddLine(rtl::Trim(e.xLgr) + ParteNumero(e.nro) + " " + (complemento.empty() ? "" : complemento) + " - " +
                   rtl::Trim(e.xBairro) + (e.CEP > 0 ? antesDoCep + foundation::MascararCEPNumerico(e.CEP) : std::string()) + " - " + e.xMun +
                   " - " + e.UF);
  endereco.AddLine("TEL: " + foundation::MascararTelefone(e.fone));
  if (!danfe.Site.empty()) endereco.AddLine(danfe.Site);
  if (!danfe.Email.empty()) endereco.AddLine(danfe.Email);
  // The address, the "TEL:" line and the site and e-mail fill the frame down to its bottom; when
  // they need more room their font is lowered until every line shows.
  endereco.Height = moldura.Top + moldura.Height - endereco.Top - 2;
  report::ShrinkFontToHeight(endereco.Font, endereco.Lines, endereco.Width, endereco.Height, 5);
}

void TfrlDANFeRLRetrato::PreencherEmitente() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const auto& e = nota.Emit.EnderEmit;
  PreencherFraseEInscricoes();
  Memo& nome = M("rlmEmitente");
  Memo& endereco = M("rlmEndereco");
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  const Shape& moldura = *static_cast<Shape*>(Controle("rliEmitente"));
  if (danfe.TamanhoLogoHeight == 0 && danfe.TamanhoLogoWidth == 0) {
    PreencherEnderecoPadrao(" - CEP:");
  } else {
    endereco.Clear();
    nome.AutoSize = endereco.AutoSize = true;
    nome.Lines = nota.Emit.xNome;
    endereco.AddLine(e.xLgr + ParteNumero(e.nro) + " " + e.xCpl + " - " + e.xBairro + " - " + e.xMun + " - " + e.UF +
                     (e.CEP > 0 ? " - " + foundation::MascararCEPNumerico(e.CEP) : std::string()) + " - " +
                     foundation::MascararTelefone(e.fone) + " " + danfe.Site + " " + danfe.Email);
    logo.Left = 4, logo.Top = 3, logo.Width = danfe.TamanhoLogoWidth, logo.Height = danfe.TamanhoLogoHeight;
    nome.Top = 3;
    nome.Left = logo.Right() + 2;
    nome.Width = moldura.Width - logo.Width - 8;
    endereco.Font.Size = danfe.Fonte().TamanhoFonteEndereco;
    nome.AdjustSize();
    endereco.Top = logo.Width == 0 ? nome.Bottom() + 1 : logo.Bottom() + 1;
    if (danfe.LogoemCima) {
      logo.Stretch = true, logo.Center = false, logo.Scaled = false;
      logo.Left = moldura.Width / 2 - std::floor(logo.Width / 2);
      logo.Top += danfe.RecuoLogo;
      nome.Lines = rtl::Trim(nome.Lines);
      nome.Left = moldura.Left + 2;
      nome.Width = moldura.Width - 4;
      nome.Top = logo.Bottom() + 3;
      nome.AdjustSize();
      endereco.Alignment = Alignment::Center;
      endereco.Left = nome.Left;
      endereco.Width = nome.Width;
      endereco.Top = nome.Bottom() + 5;
    } else {
      nome.Left = 4, nome.Top = 12;
      nome.Width = moldura.Width - 4;
      nome.AdjustSize();
      logo.Stretch = true, logo.Center = false, logo.Scaled = false;
      logo.Left = 4;
      logo.Top = nome.Bottom() + danfe.RecuoLogo + 5;
      nome.Top += danfe.RecuoEmpresa;
      endereco.Left = logo.Right() + 5;
      endereco.Top = nome.Bottom() + 5;
      endereco.Width = moldura.Right() - 4 - endereco.Left;
      nome.Lines = rtl::Trim(nome.Lines);
    }
    if (danfe.RecuoEmpresa != 0) nome.Top += danfe.RecuoEmpresa;
    if (danfe.RecuoEndereco != 0) endereco.Top += danfe.RecuoEndereco;
  }
}

void TfrlDANFeRLRetrato::PreencherDestinatario() {
  const nfe::TNFe& nota = *fpNFe;
  const auto& d = nota.Dest;
  const auto& e = d.EnderDest;
  L("rllDestCNPJ").Caption = !d.idEstrangeiro.empty() ? d.idEstrangeiro : foundation::MascararCNPJouCPF(d.CNPJCPF);
  L("rllDestIE").Caption = d.IE;
  L("rllDestNome").Caption = d.xNome;
  L("rllDestEndereco").Caption = e.xLgr + ParteNumero(e.nro) + (e.xCpl.empty() ? "" : " " + e.xCpl);
  L("rllDestBairro").Caption = e.xBairro;
  L("rllDestCidade").Caption = e.xMun;
  L("rllDestUF").Caption = e.UF;
  L("rllDestCEP").Caption = foundation::MascararCEPSeHouver(e.CEP);
  L("rllDestFone").Caption = foundation::MascararTelefone(e.fone);
}

void TfrlDANFeRLRetrato::PreencherLocal(const nfe::TNFe& nota, bool entrega) {
  const nfe::TLocal& local = entrega ? static_cast<const nfe::TLocal&>(nota.Entrega)
                                     : static_cast<const nfe::TLocal&>(nota.Retirada);
  Band& banda = entrega ? *rlbEntrega : *rlbRetirada;
  const std::string p = entrega ? "rllEntrega" : "rllRetirada";
  banda.Visible = !local.xLgr.empty();
  if (!banda.Visible) return;
  L(p + "Nome").Caption = local.xNome;
  L(p + "CNPJ").Caption = foundation::MascararCNPJouCPF(local.CNPJCPF);
  L(p + "IE").Caption = local.IE;
  L(p + "Endereco").Caption = local.xLgr + ParteNumero(local.nro) + (local.xCpl.empty() ? "" : " - " + local.xCpl);
  L(p + "Bairro").Caption = local.xBairro;
  L(p + "Cidade").Caption = local.xMun;
  L(p + "UF").Caption = local.UF;
  L(p + "CEP").Caption = foundation::MascararCEPSeHouver(local.CEP);
  L(p + "Fone").Caption = foundation::MascararTelefone(local.fone);
}

void TfrlDANFeRLRetrato::PreencherEntrega() { PreencherLocal(*fpNFe, true); }
void TfrlDANFeRLRetrato::PreencherRetirada() { PreencherLocal(*fpNFe, false); }

void TfrlDANFeRLRetrato::PosicionarCanhoto() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  if (danfe.PosCanhotoLayout == dfe::TPosReciboLayout::prlPadrao) {
    rlbReciboHeaderBarra->Visible = false;
    rlbReciboHeader->Visible = true;
  } else {
    rlbReciboHeader->Visible = false;
    rlbReciboHeaderBarra->Visible = true;
    Band& b = *rlbReciboHeaderBarra;
    b.Height = danfe.ExibeResumoCanhoto ? 85 : 65;
    Shape& moldura = *static_cast<Shape*>(Controle("rliCanhotoBarra"));
    moldura.Height = b.Height;
    Memo& frase = M("rlmRecebemosDeBarra");
    const Label& recebemos = L("rllRecebemosDe");
    frase.Font.Name = recebemos.Font.Name;
    frase.Font.Size = recebemos.Font.Size;
    frase.Lines = recebemos.Caption;
    frase.Top = moldura.Top + 1;
    auto& barra = *static_cast<report::Barcode*>(Controle("rlbCodigoBarrasCanhoto"));
    const auto& principal = *static_cast<report::Barcode*>(Controle("rlbCodigoBarras"));
    barra.Caption = principal.Caption;
    barra.Height = principal.Height;
    Memo& resumo = M("rlmResumoBarra");
    Shape& linha = *static_cast<Shape*>(Controle("rliCanhotoBarra1"));
    double topoTitulo;
    if (danfe.ExibeResumoCanhoto) {
      const Label& r = L("rllResumo");
      resumo.Visible = true;
      resumo.Font.Name = r.Font.Name;
      resumo.Font.Size = r.Font.Size;
      resumo.Lines = r.Caption;
      resumo.Top = frase.Top + 15;
      linha.Top = resumo.Top + 20;
      topoTitulo = std::floor(linha.Top / 2) - 5;
    } else {
      resumo.Visible = false;
      linha.Top = 17 + 10;  // 10 below the summary's design place
      topoTitulo = moldura.Top + 1;
    }
    L("rllDataRecebimentoBarra").Top = linha.Top + 1;
    L("rllIdentificacaoBarra").Top = linha.Top + 1;
    barra.Top = linha.Top + 3;
    barra.Left = 454;
    linha.Left = moldura.Left;
    linha.Width = moldura.Width;
    Shape& divisor = *static_cast<Shape*>(Controle("rliCanhotoBarra2"));
    divisor.Top = linha.Top;
    divisor.Height = moldura.Bottom() - divisor.Top;
    Label& nfe = L("rllNFeBarra");
    nfe.Left = 450, nfe.Top = topoTitulo;
    Label& numero = L("rllNumNFBarra");
    numero.Font = L("rllNFe").Font;
    numero.Font.Bold = true;
    numero.Alignment = Alignment::Left;
    numero.Caption = L("rllNumNF0").Caption;
    numero.Left = 490, numero.Top = topoTitulo;
    Label& serie = L("rllSERIEBarra");
    serie.Font = L("rllNFe").Font;
    serie.Alignment = Alignment::Left;
    serie.Caption = L("rllSERIE0").Caption;
    serie.Left = 600, serie.Top = topoTitulo;
    Shape& direita = *static_cast<Shape*>(Controle("rliCanhotoBarra3"));
    direita.Left = nfe.Left - 3;
    direita.Height = moldura.Bottom() - direita.Top;
    // The barcode cannot reach beyond the frame.
    barra.Height = std::min(barra.Height, moldura.Bottom() - barra.Top - 2);
  }
  const bool rodape = danfe.PosCanhoto == dfe::TPosRecibo::prRodape;
  const BandType tipo = rodape ? BandType::Footer : BandType::Header;
  rlbReciboHeader->BandType = rlbReciboHeaderBarra->BandType = rlbDivisaoRecibo->BandType = tipo;
}

// ---- Item lines ------------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::AjustarColunasItens() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const double larguraCodigo = danfe.LarguraCodProd;
  Memo& cabCodigo = M("rlmCabCodigo");
  Memo& cabDescricao = M("rlmCabDescricao");
  Element& divisoria = *Controle("rlsDivProd");
  Element& linhaDescricao = *Controle("LinhaDescricao");
  cabCodigo.Width = larguraCodigo;
  FItem.txtCodigo->Width = larguraCodigo;
  divisoria.Left = larguraCodigo + 2;
  linhaDescricao.Left = divisoria.Left;  // the line's divider follows the header's
  cabDescricao.Left = divisoria.Left + 2;
  cabDescricao.Width = Controle("rlsDivProd2")->Left - 3 - cabDescricao.Left;
  FItem.rlmDescricao->Left = linhaDescricao.Left + 2;
  FItem.rlmDescricao->Width = Controle("LinhaNCM")->Left - linhaDescricao.Left - 24;

  // Two caption lines in a narrow column, one in a wide one; a short caption where the full
  // one does not fit.
  auto linhas = [](Memo& m, double ateDuasLinhas) {
    const bool duas = m.Width <= ateDuasLinhas;
    m.Top = duas ? 14 : 18;
    m.Height = duas ? 14 : 7;
  };
  linhas(cabCodigo, 90);
  cabCodigo.Lines = cabCodigo.Width < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO";
  linhas(cabDescricao, 128);
  cabDescricao.Lines = cabDescricao.Width < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO";

  int largura = 0, esquerda = 0;
  AjustarColunaDesconto(largura, esquerda);
}

void TfrlDANFeRLRetrato::AjustarColunaDesconto(int& ALarguraCampo, int& AEsquerda) {
  AjustarColunaDescontoCom({45, 404, 405, 50, 455, 455, 52, 21, 18, "rlsDivProd7", "rlsDivProd8", "rlsDivProd9"},
                           ALarguraCampo, AEsquerda);
}

void TfrlDANFeRLRetrato::AjustarColunaDescontoCom(const GeometriaDesconto& g, int& ALarguraCampo, int& AEsquerda) {
  const nfe::TNFe& nota = *fpNFe;
  const bool desconto = fpDANFe->ManterColunaDesconto(nota.Total.ICMSTot.vDesc.ToDouble());
  for (Element* e : {Controle("rllCabDesconto1"), Controle("rllCabDesconto2"), Controle("LinhaDesconto"),
                     Controle(g.divisoriaDesconto), static_cast<Element*>(FItem.txtValorDesconto)})
    e->Visible = desconto;

  Label& cabQuantidade = L("rllCabQuantidade");
  Label& cabUnitario1 = L("rllCabValorUnitario1");
  Label& cabUnitario2 = L("rllCabValorUnitario2");
  Label& cabTotal1 = L("rllCabValorTotal1");
  Label& cabTotal2 = L("rllCabValorTotal2");
  Memo& quantidade = *FItem.txtQuantidade;
  Memo& unitario = *FItem.txtValorUnitario;
  Label& total = *FItem.txtValorTotal;
  Element* divisoriasUnitario[] = {Controle(g.divisoriaUnitario), Controle("LinhaValorUnitario")};
  Element* divisoriasTotal[] = {Controle(g.divisoriaTotal), Controle("LinhaValorTotal")};
  auto coluna = [](double esquerda, double largura, std::initializer_list<Element*> elementos) {
    for (Element* e : elementos) e->Left = esquerda, e->Width = largura;
  };
  double divisoriaUnitario, esquerdaUnitario, larguraUnitario, divisoriaTotal, esquerdaTotal, larguraTotal;
  double larguraQuantidade;
  if (desconto) {
    larguraQuantidade = g.quantidade;
    divisoriaUnitario = g.divUnitario, esquerdaUnitario = g.esqUnitario, larguraUnitario = g.largUnitario;
    divisoriaTotal = g.divTotal, esquerdaTotal = g.esqTotal, larguraTotal = g.largTotal;
  } else {
    // Quantity, unit value and total share the room up to the discount column's right edge.
    const double direita = FItem.txtValorDesconto->Right();
    larguraQuantidade = std::trunc((direita - quantidade.Left - 12) / 3);
    divisoriaUnitario = quantidade.Left + larguraQuantidade + 2;
    esquerdaUnitario = quantidade.Left + larguraQuantidade + 4;
    larguraUnitario = larguraQuantidade;
    divisoriaTotal = esquerdaUnitario + larguraUnitario + 2;
    esquerdaTotal = esquerdaUnitario + larguraUnitario + 4;
    larguraTotal = direita - esquerdaTotal;
  }
  cabQuantidade.Width = quantidade.Width = larguraQuantidade;
  for (Element* e : divisoriasUnitario) e->Left = divisoriaUnitario;
  coluna(esquerdaUnitario, larguraUnitario, {&cabUnitario1, &cabUnitario2, &unitario});
  for (Element* e : divisoriasTotal) e->Left = divisoriaTotal;
  coluna(esquerdaTotal, larguraTotal, {&cabTotal1, &cabTotal2, &total});
  ALarguraCampo = static_cast<int>(larguraQuantidade);
  AEsquerda = static_cast<int>(esquerdaTotal + larguraTotal);

  cabQuantidade.Caption = cabQuantidade.Width < 48 ? "QUANT." : "QUANTIDADE";
  cabUnitario1.Visible = cabUnitario2.Width < 62;
  cabUnitario2.Caption = cabUnitario1.Visible ? "UNITÁRIO" : "VALOR UNITÁRIO";
  cabUnitario2.Top = cabUnitario1.Visible ? g.topoDuasLinhas : g.topoUmaLinha;
  cabTotal1.Visible = cabTotal2.Width < 53;
  cabTotal2.Caption = cabTotal1.Visible ? "TOTAL" : "VALOR TOTAL";
  cabTotal2.Top = cabTotal1.Visible ? g.topoDuasLinhas : g.topoUmaLinha;
}

void TfrlDANFeRLRetrato::AjustarCabecalhoItens() {
  const nfe::TqzdCRT crt = fpNFe->Emit.CRT;
  const bool simples = crt == nfe::TqzdCRT::crtSimplesNacional || crt == nfe::TqzdCRT::crtMEI;
  L("rllCabCST1").Caption = simples ? "CSOSN" : "CST";
  L("rllCabCST2").Caption = simples ? "/ CST" : "";
  L("rllCabDesconto1").Caption = "DESCONTO";
  L("rllCabDesconto2").Caption = "";
}

void TfrlDANFeRLRetrato::rlbItensBeforePrint(Band&, bool&) {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const int i = FNumItem;
  const nfe::TDetCollectionItem& det = *nota.Det[i];
  const nfe::TProd& prod = det.Prod;
  const nfe::TICMS& icms = det.Imposto.ICMS;
  CelulasItem& c = FItem;

  c.txtCodigo->Lines = danfe.ManterCodigo(prod.cEAN, prod.cProd);
  c.rlmDescricao->Lines = danfe.ManterXProd(nota, i);
  c.RLMemoInfAd->Lines =
      foundation::SubstituirTextoRapido(rtl::Trim(det.infAdProd), danfe.CaractereQuebraDeLinha(), "\n");
  RLBandInfAd->Visible = !c.RLMemoInfAd->Lines.empty() &&
                         danfe.ExibeInforAdicProduto == nfe::TinfAdcProd::infSeparadamente;
  c.txtNCM->Caption = prod.NCM;
  // A service item has no CST.
  c.txtCST->Caption = !det.Imposto.ISSQN.cListServ.empty()
                          ? std::string()
                          : dfe::OrigemMercadoriaParaCodigo(icms.orig) +
                                danfe.ManterCst(nota.Emit.CRT, icms.CSOSN, icms.CST);
  c.txtCFOP->Caption = prod.CFOP;
  PreencherUnidadeQuantidadeValor(prod);
  auto dinheiro = [](rtl::Currency v) { return foundation::FormatarNumeroBrasil(v.ToDouble()); };
  c.txtValorTotal->Caption = dinheiro(prod.vProd);
  c.txtValorDesconto->Caption = dinheiro(prod.vDesc);
  c.txtBaseICMS->Caption = dinheiro(icms.vBC);
  c.txtValorICMS->Caption = dinheiro(icms.vICMS);
  c.txtValorIPI->Caption = dinheiro(det.Imposto.IPI.vIPI);
  c.txtAliqICMS->Caption = dinheiro(icms.pICMS);
  c.txtAliqIPI->Caption = dinheiro(det.Imposto.IPI.pIPI);

  // (The NCM label is one line of the same font: it never sets the height.)
  CrescerLinhaItem({c.txtCodigo, c.rlmDescricao, c.txtUnidade, c.txtQuantidade, c.txtValorUnitario});
  // Every second line shaded with the form's light grey.
  c.FundoItem->Visible = danfe.AlternaCoresProdutos && i % 2 == 1;
  c.FundoItem->Color = fpCorDestaqueProdutos;
}

void TfrlDANFeRLRetrato::PreencherUnidadeQuantidadeValor(const nfe::TProd& prod) {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  CelulasItem& c = FItem;
  const bool tributavel = danfe.ImprimeValor == nfe::TImprimirUnidQtdeValor::iuTributavel;
  if (danfe.ImprimeValor == nfe::TImprimirUnidQtdeValor::iuComercialETributavel && prod.uCom != prod.uTrib) {
    c.txtUnidade->Lines = danfe.ManterUnidades(prod.uCom, prod.uTrib);
    c.txtQuantidade->Lines = danfe.ManterQuantidades(prod.qCom.ToDouble(), prod.qTrib.ToDouble());
    c.txtValorUnitario->Lines = danfe.ManterValoresUnitarios(prod.vUnCom, prod.vUnTrib);
  } else {
    c.txtUnidade->Lines = tributavel ? prod.uTrib : prod.uCom;
    c.txtQuantidade->Lines = danfe.FormatarQuantidade((tributavel ? prod.qTrib : prod.qCom).ToDouble(), true);
    c.txtValorUnitario->Lines = danfe.FormatarValorUnitario(tributavel ? prod.vUnTrib : prod.vUnCom);
  }
}

// The memos take the height of their wrapped text; the line is as tall as its tallest cell.
void TfrlDANFeRLRetrato::CrescerLinhaItem(std::initializer_list<Memo*> memos, double folga) {
  double altura = FAlturaLinhaItem;
  for (Memo* m : memos) {
    m->Height = AlturaDaCelula(*m);
    altura = std::max(altura, std::ceil(m->Bottom() + folga));
  }
  AjustarAlturaItem(altura);
}

// The height of a cell's wrapped text. A text of Latin letters without line breaks that could not
// reach the cell's edge even in the widest letters (1.1 em each) is one line; any other text is laid
// out once and its height kept for the next item with the same text.
double TfrlDANFeRLRetrato::AlturaDaCelula(const Memo& m) {
  const double em = m.Font.Size * report::kUnitsPerInch / 72;
  size_t letras = 0;
  bool latino = true;
  for (const char ch : m.Lines) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20) {
      latino = false;  // a line break or a tab
      break;
    }
    if (c < 0x80 || c == 0xC2 || c == 0xC3) {
      ++letras;  // ASCII, or the first byte of a Latin-1 letter
    } else if ((c & 0xC0) != 0x80) {
      latino = false;  // beyond Latin-1
      break;
    }
  }
  if (latino && static_cast<double>(letras) * 1.1 * em < m.Width) {
    auto [linha, nova] = FItem.alturas.try_emplace(std::string("\n") + m.Font.Name + std::to_string(m.Font.Size), 0.0);
    if (nova) linha->second = report::TextHeight(m.Font, "X", 0);
    return linha->second;
  }
  auto [medida, nova] = FItem.alturas.try_emplace(m.Name + '\n' + m.Lines, 0.0);
  if (nova) medida->second = report::TextHeight(m.Font, m.Lines, m.Width);
  return medida->second;
}

void TfrlDANFeRLRetrato::AjustarAlturaItem(double altura) {
  rlbItens->Height = altura;
  FItem.FundoItem->Height = altura;
  for (Shape* linha : FItem.linhas) linha->Height = altura;
  FItem.LinhaFimItens->Top = altura;
}

// ---- Invoice, duplicates, payments ------------------------------------------------------------------

void TfrlDANFeRLRetrato::PreencherFatura() {
  const nfe::TNFe& nota = *fpNFe;
  const bool exibir = fpDANFe->ExibeCampoFatura;
  const nfe::TFat& fat = nota.Cobr.Fat;
  Label& tipo = L("rllFaturaTipo");
  rlbFaturaReal->Visible = exibir;
  if (nota.infNFe.Versao >= 4) {
    L("rllFaturaTipo_Titulo").Caption = "";
    tipo.Caption = "DADOS DA FATURA";
    rlbFaturaReal->Visible = !fat.nFat.empty() && exibir;
  } else {
    switch (nota.Ide.indPag) {
      case nfe::TqzdIndicadorPagamento::ipVista: tipo.Caption = "PAGAMENTO A VISTA"; break;
      case nfe::TqzdIndicadorPagamento::ipPrazo: tipo.Caption = "PAGAMENTO A PRAZO"; break;
      case nfe::TqzdIndicadorPagamento::ipOutras:
        tipo.Caption = "OUTROS";
        rlbFaturaReal->Visible = !fat.nFat.empty() && exibir;
        break;
      case nfe::TqzdIndicadorPagamento::ipNenhum: break;
    }
  }
  const struct {
    const char* nome;
    const char* titulo;
    double esquerda;
  } colunas[] = {{"rllFaturaNumero", "NÚMERO", 264},
                 {"rllFaturaValorOriginal", "VALOR ORIGINAL", 439},
                 {"rllFaturaValorDesconto", "VALOR DESCONTO", 541},
                 {"rllFaturaValorLiquido", "VALOR LÍQUIDO", 652}};
  const std::string valores[] = {fat.nFat, foundation::FormatarNumeroBrasil(fat.vOrig.ToDouble()),
                                 foundation::FormatarNumeroBrasil(fat.vDesc.ToDouble()),
                                 foundation::FormatarNumeroBrasil(fat.vLiq.ToDouble())};
  for (size_t k = 0; k < std::size(colunas); ++k) {
    Label& titulo = L(std::string(colunas[k].nome) + "_Titulo");
    Label& valor = L(colunas[k].nome);
    if (fat.nFat.empty()) {
      titulo.Caption.clear();
      valor.Caption.clear();
      continue;
    }
    titulo.Caption = colunas[k].titulo;
    titulo.Left = colunas[k].esquerda;
    // The value stays under its caption, its right edge where it was.
    const double direita = valor.Right();
    valor.Left = titulo.Left;
    valor.Width = direita - valor.Left;
    valor.Caption = valores[k];
  }
}

void TfrlDANFeRLRetrato::PreencherDuplicatas() {
  const nfe::TNFe& nota = *fpNFe;
  Band& b = *rlbFatura;
  b.Visible = nota.Cobr.Dup.Count() > 0 && fpDANFe->ExibeCampoDuplicata;
  if (!b.Visible) return;
  auto rotulo = [&b](const char* prefixo, int k) -> Label& {
    return *static_cast<Label*>(b.Find(prefixo + std::to_string(k)));
  };
  rotulo("rllFatNum", 1).AutoSize = true;
  AjustarGradeParcelas(b, PreencherSlotsDuplicatas(kSlotsDuplicatas));  // no more than 60 are printed
}

int TfrlDANFeRLRetrato::PreencherSlotsDuplicatas(int slots) {
  const nfe::TNFe& nota = *fpNFe;
  Band& b = *rlbFatura;
  auto rotulo = [&b](const char* prefixo, int k) -> Label& {
    return *static_cast<Label*>(b.Find(prefixo + std::to_string(k)));
  };
  for (int k = 1; k <= slots; ++k)
    for (const char* prefixo : {"rllFatNum", "rllFatData", "rllFatValor"}) rotulo(prefixo, k).Caption.clear();
  const int n = std::min(nota.Cobr.Dup.Count(), slots);
  for (int k = 1; k <= n; ++k) {
    const nfe::TDupCollectionItem& dup = *nota.Cobr.Dup[k - 1];
    rotulo("rllFatNum", k).Caption = dup.nDup;
    rotulo("rllFatData", k).Caption = foundation::DataParaTexto(dup.dVenc, "DD/MM/YYYY");
    rotulo("rllFatValor", k).Caption = foundation::FormatarNumeroBrasil(dup.vDup.ToDouble());
  }
  return n;
}

void TfrlDANFeRLRetrato::PreencherPagamentos() {
  const nfe::TNFe& nota = *fpNFe;
  Band& b = *rlbPagamentoReal;
  b.Visible = fpDANFe->ExibeCampoDePagamento == nfe::TqzdInformacoesDePagamento::eipQuadro && nota.pag.Count() > 0;
  if (!b.Visible) return;
  AjustarGradeParcelas(b, PreencherSlotsPagamentos(kSlotsPagamentos));
}

int TfrlDANFeRLRetrato::PreencherSlotsPagamentos(int slots) {
  const nfe::TNFe& nota = *fpNFe;
  Band& b = *rlbPagamentoReal;
  auto rotulo = [&b](const char* prefixo, int k) -> Label& {
    return *static_cast<Label*>(b.Find(prefixo + std::to_string(k)));
  };
  for (int k = 0; k < slots; ++k)
    for (const char* prefixo : {"RLPagDescricao", "RLPagValor"}) rotulo(prefixo, k).Caption.clear();
  const int n = std::min(nota.pag.Count(), slots);
  for (int k = 0; k < n; ++k) {
    const nfe::TpagCollectionItem& pag = *nota.pag[k];
    rotulo("RLPagDescricao", k).Caption = nfe::TPagToDescription(pag.tPag, pag.xPag);
    rotulo("RLPagValor", k).Caption = foundation::FormatarNumeroBrasil(pag.vPag.ToDouble());
  }
  return n;
}

// ---- Tax totals, ISSQN, transport -------------------------------------------------------------------

void TfrlDANFeRLRetrato::PreencherImpostos() {
  const nfe::TICMSTot& t = fpNFe->Total.ICMSTot;
  const std::pair<const char*, rtl::Currency> valores[] = {
      {"rllBaseICMS", t.vBC},       {"rllValorICMS", t.vICMS},  {"rllBaseICMSST", t.vBCST},
      {"rllValorICMSST", t.vST},    {"rllTotalProdutos", t.vProd}, {"rllValorFrete", t.vFrete},
      {"rllValorSeguro", t.vSeg},   {"rllDescontos", t.vDesc},  {"rllAcessorias", t.vOutro},
      {"rllValorIPI", t.vIPI},      {"rllTotalNF", t.vNF}};
  for (const auto& [nome, valor] : valores) L(nome).Caption = foundation::FormatarNumeroBrasil(valor.ToDouble());

  // Row 1 is placed right to left from the divider before the products' total; without the
  // approximate taxes the four ICMS columns share its room.
  std::vector<Campo>& linha = FCaixaImposto.campos[0];
  Campo& tributos = linha[4];
  const bool comTributos = t.vTotTrib.ToDouble() > 0 && fpDANFe->ImprimeTributos == nfe::TqzdTributos::trbNormal;
  tributos.titulo->Visible = tributos.valor->Visible = tributos.divisoria->Visible = comTributos;
  tributos.valor->Caption = comTributos ? foundation::FormatarNumeroBrasil(t.vTotTrib.ToDouble()) : "";
  const double largura = comTributos ? 116 : 144;
  double divisoria = kDivisoriaTotalProdutos;
  auto colocar = [](Campo& campo, double esquerda, double largura) {
    if (campo.divisoria) campo.divisoria->Left = esquerda;
    campo.titulo->Left = esquerda + 3;
    campo.valor->Left = esquerda + 7;
    campo.valor->Width = largura - 10;
  };
  if (comTributos) {
    colocar(tributos, 460, divisoria - 460);
    divisoria = 460;
  }
  for (int k = 3; k >= 1; --k) {
    divisoria -= largura;
    colocar(linha[static_cast<size_t>(k)], divisoria, largura);
  }
  colocar(linha[0], 0, divisoria);
}

void TfrlDANFeRLRetrato::PreencherISSQN() {
  const nfe::TNFe& nota = *fpNFe;
  const nfe::TISSQNtot& iss = nota.Total.ISSQNtot;
  rlbISSQN->Visible = fpDANFe->ExibeDadosISSQN || ((iss.vServ + iss.vBC + iss.vISS).ToDouble() > 0 && !nota.Emit.IM.empty());
  if (!rlbISSQN->Visible) return;
  L("rllISSQNInscricao").Caption = nota.Emit.IM;
  L("rllISSQNValorServicos").Caption = foundation::FormatarNumeroBrasil(iss.vServ.ToDouble());
  L("rllISSQNBaseCalculo").Caption = foundation::FormatarNumeroBrasil(iss.vBC.ToDouble());
  L("rllISSQNValor").Caption = foundation::FormatarNumeroBrasil(iss.vISS.ToDouble());
}

void TfrlDANFeRLRetrato::PreencherTransporte() {
  const nfe::TNFe& nota = *fpNFe;
  const nfe::TTransp& t = nota.Transp;
  bool ok = false;
  L("rllTransModFrete").Caption =
      nfe::ModFreteToDescription(t.modFrete, nfe::FloatToVersaoDFNFe(ok, nota.infNFe.Versao));
  L("rllTransCNPJ").Caption = foundation::MascararCNPJouCPF(t.Transporta.CNPJCPF);
  L("rllTransNome").Caption = t.Transporta.xNome;
  L("rllTransIE").Caption = t.Transporta.IE;
  L("rllTransEndereco").Caption = t.Transporta.xEnder;
  L("rllTransCidade").Caption = t.Transporta.xMun;
  L("rllTransUF").Caption = t.Transporta.UF;
  L("rllTransCodigoANTT").Caption = t.veicTransp.RNTC;
  L("rllTransPlaca").Caption = t.veicTransp.placa;
  L("rllTransUFPlaca").Caption = t.veicTransp.UF;

  std::vector<Campo>& volumes = FCaixaTransp.campos[2];
  if (t.Vol.Count() == 0) {
    for (Campo& campo : volumes) campo.valor->Caption.clear();
    return;
  }
  LinhaDeVolume(*t.Vol[0], "");
  // Each further volume on a row of new labels, one label height under the one before.
  for (int j = 1; j < t.Vol.Count(); ++j) {
    const std::string sufixo = std::to_string(j);
    for (Campo& campo : volumes) {
      const Label& modelo = *campo.valor;
      const std::string nome = modelo.Name + sufixo;
      auto* rotulo = dynamic_cast<Label*>(rlbTransp->Find(nome));
      if (!rotulo) rotulo = static_cast<Label*>(&rlbTransp->Insert(modelo.Clone()));
      rotulo->Name = nome;
      rotulo->Alignment = modelo.Alignment;
      rotulo->AutoSize = modelo.AutoSize;
      rotulo->Font = modelo.Font;
      rotulo->Tag = modelo.Tag;
      rotulo->Height = modelo.Height;
      rotulo->Width = modelo.Width;
      rotulo->Left = modelo.Left;
      rotulo->Top = modelo.Top + j * modelo.Height;
    }
    LinhaDeVolume(*t.Vol[j], sufixo);
  }
  // The frame grows by a label height for each further volume; the third row's dividers reach
  // its bottom.
  Shape& moldura = *FCaixaTransp.moldura;
  moldura.Height += (t.Vol.Count() - 1) * volumes[0].valor->Height;
  for (Campo& campo : volumes)
    if (campo.divisoria) campo.divisoria->Height = moldura.Bottom() - campo.divisoria->Top;
  rlbTransp->Height = moldura.Bottom() + 2;
}

// One volume's quantity, kind, brand, numbering and weights into the third row's labels (or
// the further row named with `sufixo`); a zero quantity or weight prints nothing.
void TfrlDANFeRLRetrato::LinhaDeVolume(const nfe::TVolCollectionItem& volume, const std::string& sufixo) {
  const std::vector<Campo>& volumes = FCaixaTransp.campos[2];
  auto rotulo = [&](size_t k) -> Label& { return *static_cast<Label*>(rlbTransp->Find(volumes[k].valor->Name + sufixo)); };
  const std::string mascaraPeso = foundation::MontarMascaraDecimal(3, true);
  auto peso = [&](rtl::Currency p) {
    return p.ToDouble() > 0 ? foundation::FormatarNumeroBrasil(p.ToDouble(), mascaraPeso) : std::string();
  };
  rotulo(0).Caption = volume.qVol > 0 ? std::to_string(volume.qVol) : "";
  rotulo(1).Caption = volume.esp;
  rotulo(2).Caption = volume.marca;
  rotulo(3).Caption = volume.nVol;
  rotulo(4).Caption = peso(volume.pesoB);
  rotulo(5).Caption = peso(volume.pesoL);
}

// ---- Additional information -------------------------------------------------------------------------

void TfrlDANFeRLRetrato::CarregarDadosAdicionais() {
  M("rlmDadosAdicionaisAuxiliar").Lines = fpDANFe->ManterInformacoesDadosAdicionais(*fpNFe);
}

// The height of a text in the information memo's width and font; a line break at its very end
// adds no line.
double TfrlDANFeRLRetrato::AlturaDoTexto(const std::string& texto) const {
  std::string_view v = texto;
  if (!v.empty() && v.back() == '\n') v.remove_suffix(1);
  if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
  const Memo& medida = M("rlmDadosAdicionaisAuxiliar");
  return report::TextHeight(medida.Font, v, medida.Width);
}

void TfrlDANFeRLRetrato::DividirDadosAdicionais() {
  Memo& rodape = M("rlmDadosAdicionais");
  Memo& medida = M("rlmDadosAdicionaisAuxiliar");
  const std::string texto = medida.Lines;
  if (fpDANFe->ExpandirDadosAdicionaisAuto || rodape.Height >= AlturaDoTexto(texto)) {
    rlbContinuacaoInformacoesComplementares->Visible = false;
  } else {
    rlbContinuacaoInformacoesComplementares->Visible = true;
    // The cut falls on the last blank, CR or LF whose preceding text still fits the footer
    // box. The text's height grows with its length, so the break is found by halving.
    std::vector<size_t> quebras;
    for (size_t k = 0; k < texto.size(); ++k)
      if (texto[k] == ' ' || texto[k] == '\r' || texto[k] == '\n') quebras.push_back(k);
    size_t cabem = 0, naoCabem = quebras.size();  // quebras[0, cabem) fit, quebras[naoCabem, ...) do not
    while (cabem < naoCabem) {
      const size_t meio = cabem + (naoCabem - cabem) / 2;
      if (rodape.Height >= AlturaDoTexto(texto.substr(0, quebras[meio])))
        cabem = meio + 1;
      else
        naoCabem = meio;
    }
    // Without a break that fits, the footer box stays empty and the whole text continues.
    const size_t corte = cabem == 0 ? 0 : quebras[cabem - 1];
    medida.Lines = texto.substr(0, corte);
    M("rlmContinuacaoDadosAdicionais").Lines = cabem == 0 ? texto : texto.substr(corte + 1);
  }
  rodape.Lines = medida.Lines;
  Memo& fisco = M("rlmDadosFisco");
  fisco.Clear();
  fisco.Lines = fpNFe->procNFe.xMsg;
}

void TfrlDANFeRLRetrato::rlbContinuacaoInformacoesComplementaresBeforePrint(Band&, bool&) {
  if (!fpDANFe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && RLNFe.PageNumber() == 1) RLNFe.NewPage();
}

// ---- Page rules -----------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::RegrasDaPagina(Band& banda, bool&) {
  if (Element* barras = banda.Find("rlbCodigoBarras")) barras->BringToFront();
  if (RLNFe.PageNumber() < 2) return;
  rlbISSQN->Visible = false;
  rlbDadosAdicionais->Visible = false;
  rlbCabecalhoItens->Visible = fpNFe->Det.Count() > 0;
  if (rlbCabecalhoItens->Visible) L("rllTituloItens").Caption = "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
  rliMarcaDagua1->Top = 300;
}

// The watermark centred between the item header and the additional information.
void TfrlDANFeRLRetrato::PosicionarMarcaDagua(Band& banda, bool&) {
  double rodape = banda.Height;
  if (fpDANFe->PosCanhoto == dfe::TPosRecibo::prRodape && RLNFe.PageNumber() == 1 && rlbDivisaoRecibo)
    rodape += rlbDivisaoRecibo->Height + (rlbReciboHeader->Visible ? rlbReciboHeader->Height : rlbReciboHeaderBarra->Height);
  const double topoDados = RLNFe.PageHeight() - report::MmToUnits(RLNFe.PageSetup.BottomMargin) - rodape;
  const double topoItens = rlbCabecalhoItens->PrintedTop();
  rliMarcaDagua1->Top = std::trunc(topoItens + std::trunc((topoDados - topoItens) / 2) - std::trunc(rliMarcaDagua1->Height / 2));
  // The homologation mark stays inside the complementary information's column, off the area
  // reserved to the tax authority, its font lowered until it fits that width.
  Label& homologacao = L("rllHomologacao");
  const Memo& informacoes = M("rlmDadosAdicionais");
  homologacao.Left = informacoes.Left;
  homologacao.Width = informacoes.Width;
  report::ShrinkFontToFit(homologacao.Font, homologacao.Caption, homologacao.Width - 4, 1);
}

}  // namespace orvo::reports
