// nfe/reports/danfe_rl_paisagem.cpp
#include "nfe/reports/danfe_rl_paisagem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::reports {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Element;
using report::Label;
using report::Memo;
using report::Panel;
using report::Shape;

namespace {

constexpr double kLarguraBanda = 998;
constexpr double kAlturaMolduraEmitente = 117;
constexpr double kTopoBlocoNatureza = 116;
constexpr double kLarguraTitulo = 32;  // the frame of a box's turned title; captions start 3 right of it
constexpr double kLarguraCanhoto = 57;
constexpr double kLarguraDivisao = 16;
constexpr double kAlturaPaineis = 741;  // the page's height between the margins
constexpr double kTopoDadosCanhoto = 140;  // the stub's texts under the "NF-e" block
constexpr report::TColor kCinza = 0xDDDDDD;
constexpr double kDivisoriaTotalProdutos = 790;
constexpr double kDivisoriaTributos = 638;
constexpr int kSlotsParcelas = 15;
constexpr int kParcelasPorLinha = 5;
constexpr double kLarguraColunaParcelas = (kLarguraBanda - kLarguraTitulo) / kParcelasPorLinha;
constexpr double kLarguraPainelItens = 363;
constexpr double kLarguraPainelItens1 = 634;
constexpr double kAlturaCabecalhoItens = 35;
// The item texts keep their own font: Arial 8 units high.
constexpr double kTamanhoFonteItens = 6;

// Tags of the kinds of text, which the font settings follow.
constexpr int kTagCanhoto = 1;
constexpr int kTagEndereco = 3;
constexpr int kTagRazaoSocial = 4;
constexpr int kTagTitulo = 10;
constexpr int kTagInformacoes = 20;
constexpr int kTagTituloItens = 30;
constexpr int kTagValor = 70;
constexpr int kTagValorLocal = 703;
constexpr int kTagItens = 705;

double UnidadesEmMm(double unidades) { return unidades * 25.4 / report::kUnitsPerInch; }

// A text turned to run up the page, centred along its box and across it.
Label& Girado(report::Container& c, const std::string& nome, const std::string& texto, double esquerda, double topo,
              double largura, double altura, int tag, double tamanho, bool negrito,
              Alignment alinhamento = Alignment::Center) {
  Label& l = Rotulo(c, nome, texto, esquerda, topo, largura, altura, tag, tamanho, negrito, alinhamento);
  l.Angle = 90;
  l.Layout = report::VerticalAlignment::Center;
  l.Clipped = false;
  return l;
}

Memo& MemorandoNaFonte(report::Container& c, const std::string& nome, double esquerda, double topo, double largura,
                       double altura, int tag, const char* fonte, double tamanho) {
  Memo& m = Memorando(c, nome, esquerda, topo, largura, altura, tag, tamanho);
  m.Font.Name = fonte;
  return m;
}

}  // namespace

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem() : TfrlDANFeRLRetrato(SemDesenho{}) {
  RLNFe.Title = "Danfe Paisagem";
  PapelA4(RLNFe.PageSetup, 7);
  RLNFe.PageSetup.Orientation = report::Orientation::Landscape;
  CriarBandas();

  RLNFe.BeforePrint = [this](report::Report&, bool&) {
    PrepararRelatorio();
    RLNFe.Title = foundation::FiltrarDigitos(fpNFe->infNFe.ID);
  };
  subItens->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction& Action) {
    FNumItem = RecNo - 1;
    Eof = RecNo > fpNFe->Det.Count();
    Action = report::RecordAction::UseIt;
  };
  rlbEmitente->BeforePrint = [this](Band& b, bool& imprimir) { RegrasDaPaginaPaisagem(b, imprimir); };
  rlbCabecalhoItens->BeforePrint = [this](Band&, bool&) { pnlCabecalho1->Left = pnlCabecalho->Right() + 1; };
  rlbDadosAdicionais->BeforePrint = [this](Band& b, bool& imprimir) { rlbDadosAdicionaisBeforePrint(b, imprimir); };
  rlbItens->BeforePrint = [this](Band& b, bool& imprimir) { rlbItensBeforePrint(b, imprimir); };
  rlbItens->AfterPrint = [this](Band& b) { rlbItensAfterPrint(b); };
  RLBandInfAd->BeforePrint = [this](Band& b, bool&) {
    DimensionarInfAd(b);
    // The frame keeps the width it had beside the stub; without the stub it takes the stub's
    // room as well.
    Element& barra = *Controle("RLDInfAdcBarra");
    if (pnlCanhoto->Visible) {
      fTamanhoBandInf = static_cast<int>(barra.Width);
    } else {
      barra.Width = pnlCanhoto->Width + pnlDivisao->Width + fTamanhoBandInf;
      Controle("RLDrawFinal")->Left = barra.Width - 1;
    }
  };
}

// ---- Design --------------------------------------------------------------------------------------

void TfrlDANFeRLPaisagem::CriarBandas() {
  auto banda = [this](BandType tipo, const char* nome, double altura) { return &FBandas.Nova(tipo, nome, altura); };
  rlbEmitente = banda(BandType::Header, "rlbEmitente", 182);
  rlbDestinatario = banda(BandType::Title, "rlbDestinatario", 94);
  rlbRetirada = banda(BandType::Title, "rlbQuandoRetirada", 66);
  rlbEntrega = banda(BandType::Title, "rlbQuandoEntrega", 66);
  rlbFaturaReal = banda(BandType::Title, "RLBFaturaReal", 36);
  rlbFatura = banda(BandType::Title, "rlbFatura", 28);
  rlbPagamentoReal = banda(BandType::Title, "rlbPagamentoReal", 28);
  rlbImposto = banda(BandType::Title, "rlbImposto", 63);
  rlbTransp = banda(BandType::Title, "rlbTransp", 93);
  rlbCanceladaDenegada = banda(BandType::ColumnHeader, "rlbCanceladaDenegada", 30);
  rlbAvisoContingencia = banda(BandType::ColumnHeader, "rlbAvisoContingencia", 36);
  rlbCabecalhoItens = banda(BandType::ColumnHeader, "rlbCabecalhoItens", kAlturaCabecalhoItens);
  subItens = &RLNFe.AddSubDetail("subItens");
  rlbItens = &FBandas.NovaEm(*subItens, BandType::Detail, "rlbItens", 11);
  RLBandInfAd = &FBandas.NovaEm(*subItens, BandType::Detail, "RLBandInfAd", 14);
  RLBandInfAd->Visible = false;
  rlbContinuacaoInformacoesComplementares = banda(BandType::Summary, "rlbContinuacaoInformacoesComplementares", 41);
  rlbContinuacaoInformacoesComplementares->AutoExpand = true;
  rlbContinuacaoInformacoesComplementares->Visible = false;
  rlbISSQN = banda(BandType::Footer, "rlbISSQN", 34);
  rlbISSQN->Visible = false;
  rlbDadosAdicionais = banda(BandType::Footer, "rlbDadosAdicionais", 120);
  rlbDadosAdicionais->AlignToBottom = true;
  rlbFaturaReal->Visible = rlbFatura->Visible = rlbPagamentoReal->Visible = false;

  CriarCanhoto();
  CriarEmitente();

  const Alignment C = Alignment::Center;
  const Alignment D = Alignment::Right;
  FCaixaDestinatario = CriarCaixaGirada(*rlbDestinatario, {"DESTINATÁRIO", "/ REMETENTE"}, kTagValor,
                                        {{{"NOME / RAZÃO SOCIAL", "rllDestNome", 32, 528},
                                          {"CNPJ / CPF", "rllDestCNPJ", 560, 200, C},
                                          {"DATA DA EMISSÃO", "rllEmissao", 760, 238, C}},
                                         {{"ENDEREÇO", "rllDestEndereco", 32, 438},
                                          {"BAIRRO / DISTRITO", "rllDestBairro", 470, 190},
                                          {"CEP", "rllDestCEP", 660, 100, C},
                                          {"DATA DA SAÍDA / ENTRADA", "rllSaida", 760, 238, C}},
                                         {{"MUNICÍPIO", "rllDestCidade", 32, 368},
                                          {"TELEFONE / FAX", "rllDestFone", 400, 160, C},
                                          {"UF", "rllDestUF", 560, 60, C},
                                          {"INSCRIÇÃO ESTADUAL", "rllDestIE", 620, 140, C},
                                          {"HORA DA SAÍDA / ENTRADA", "rllHoraSaida", 760, 238, C}}});
  FCaixaDestinatario.moldura->Name = "quadroDestinatarioExterno";
  for (auto [b, titulo, prefixo] : {std::tuple{rlbRetirada, "DE RETIRADA", std::string("rllRetirada")},
                                    std::tuple{rlbEntrega, "DE ENTREGA", std::string("rllEntrega")}}) {
    Caixa& caixa = b == rlbRetirada ? FCaixaRetirada : FCaixaEntrega;
    const std::string n[] = {prefixo + "Nome",     prefixo + "CNPJ",   prefixo + "IE",
                             prefixo + "Fone",     prefixo + "Endereco", prefixo + "Bairro",
                             prefixo + "CEP",      prefixo + "Cidade", prefixo + "UF"};
    caixa = CriarCaixaGirada(*b, {"INFORMAÇÕES", titulo}, kTagValorLocal,
                             {{{"NOME / RAZÃO SOCIAL", n[0].c_str(), 32, 528},
                               {"CNPJ / CPF", n[1].c_str(), 560, 160, C},
                               {"INSCRIÇÃO ESTADUAL", n[2].c_str(), 720, 140, C},
                               {"TELEFONE / FAX", n[3].c_str(), 860, 138, C}},
                              {{"ENDEREÇO", n[4].c_str(), 32, 448},
                               {"BAIRRO / DISTRITO", n[5].c_str(), 480, 220},
                               {"CEP", n[6].c_str(), 700, 100, C},
                               {"MUNICÍPIO", n[7].c_str(), 800, 150},
                               {"UF", n[8].c_str(), 950, 48, C}}});
    Dispor(caixa, 1, 30);
    AjustarTitulo(*b, caixa.moldura->Top, caixa.moldura->Height);
    b->Height = 66;
  }

  // The invoice: one row of payment kind, number and values on a grey caption strip.
  FCaixaFatura = CriarCaixaGirada(*rlbFaturaReal, {"FATURA"}, kTagValor,
                                  {{{"PAGAMENTO", "rllFaturaTipo", 32, 229},
                                    {"NÚMERO", "rllFaturaNumero", 261, 175},
                                    {"VALOR ORIGINAL", "rllFaturaValorOriginal", 436, 102, D},
                                    {"VALOR DESCONTO", "rllFaturaValorDesconto", 538, 111, D},
                                    {"VALOR LÍQUIDO", "rllFaturaValorLiquido", 649, 349, D}}});
  FCaixaFatura.moldura->Name = "RLDrawFaturareal";
  Shape& faixa = Moldura(*rlbFaturaReal, "rliFaturaTitulos", kLarguraTitulo, 0, kLarguraBanda - kLarguraTitulo, 10);
  faixa.Color = kCinza;
  faixa.PenStyle = report::PenStyle::Clear;
  rlbFaturaReal->SendToBack(faixa);
  Linha(*rlbFaturaReal, "rliFaturaLinhaTitulos", Shape::Kind::HorizontalLine, kLarguraTitulo, 10,
        kLarguraBanda - kLarguraTitulo);

  CriarGradeParcelas(*rlbFatura,
                     {{"Nº DUPLICATA", "rllFatNum", 3, 70}, {"VENC.", "rllFatData", 75, 55},
                      {"VALOR", "rllFatValor", 132, 58, D}},
                     1, kSlotsParcelas);
  CriarGradeParcelas(*rlbPagamentoReal,
                     {{"DESCRIÇÃO", "RLPagDescricao", 3, 120}, {"VALOR", "RLPagValor", 125, 65, D}}, 0,
                     kSlotsParcelas);

  // Row 1 as designed with the approximate-taxes column; the tax step places its columns.
  FCaixaImposto = CriarCaixaGirada(*rlbImposto, {"CÁLCULO", "DO IMPOSTO"}, kTagValor,
                                   {{{"BASE DE CÁLCULO DO ICMS", "rllBaseICMS", 32, 150, D},
                                     {"VALOR DO ICMS", "rllValorICMS", 182, 152, D},
                                     {"BASE CÁLC. ICMS SUBSTITUIÇÃO", "rllBaseICMSST", 334, 152, D},
                                     {"VALOR DO ICMS SUBSTITUIÇÃO", "rllValorICMSST", 486, 152, D},
                                     {"VALOR APROXIMADO DOS TRIBUTOS", "rllTotalTributos", 638, 152, D},
                                     {"VALOR TOTAL DOS PRODUTOS", "rllTotalProdutos", kDivisoriaTotalProdutos, 208, D}},
                                    {{"VALOR DO FRETE", "rllValorFrete", 32, 158, D},
                                     {"VALOR DO SEGURO", "rllValorSeguro", 190, 160, D},
                                     {"DESCONTO", "rllDescontos", 350, 160, D},
                                     {"OUTRAS DESPESAS ACESSÓRIAS", "rllAcessorias", 510, 160, D},
                                     {"VALOR DO IPI", "rllValorIPI", 670, 120, D},
                                     {"VALOR TOTAL DA NOTA", "rllTotalNF", kDivisoriaTotalProdutos, 208, D}}});
  Linha(*rlbImposto, "rliDivImposto0", Shape::Kind::VerticalLine, kLarguraTitulo, 0, 0);
  Shape& filler = rlbImposto->Add<Shape>("rliTotalNF");
  filler.Color = kCinza;
  filler.PenStyle = report::PenStyle::Clear;
  rlbImposto->SendToBack(filler);

  FCaixaTransp = CriarCaixaGirada(*rlbTransp, {"TRANSPORTADOR", "VOL. TRANSP."}, kTagValor,
                                  {{{"RAZÃO SOCIAL", "rllTransNome", 32, 328},
                                    {"FRETE POR CONTA", "rllTransModFrete", 360, 140},
                                    {"CÓDIGO ANTT", "rllTransCodigoANTT", 500, 120},
                                    {"PLACA DO VEÍCULO", "rllTransPlaca", 620, 120},
                                    {"UF", "rllTransUFPlaca", 740, 50},
                                    {"CNPJ / CPF", "rllTransCNPJ", 790, 208}},
                                   {{"ENDEREÇO", "rllTransEndereco", 32, 468},
                                    {"MUNICÍPIO", "rllTransCidade", 500, 240},
                                    {"UF", "rllTransUF", 740, 50},
                                    {"INSCRIÇÃO ESTADUAL", "rllTransIE", 790, 208}},
                                   {{"QUANTIDADE", "rllTransQTDE", 32, 128, D},
                                    {"ESPÉCIE", "rllTransEspecie", 160, 170},
                                    {"MARCA", "rllTransMarca", 330, 170},
                                    {"NUMERAÇÃO", "rllTransNumeracao", 500, 160},
                                    {"PESO BRUTO (Kg)", "rllTransPesoBruto", 660, 170, D},
                                    {"PESO LÍQUIDO (Kg)", "rllTransPesoLiq", 830, 168, D}}});
  Linha(*rlbTransp, "rliTransp6", Shape::Kind::VerticalLine, kLarguraTitulo, 0, 0);

  CriarFaixasDeStatus(kLarguraBanda);

  CriarCabecalhoItens();
  CriarLinhaItem();
  CriarContinuacao(kLarguraBanda, kLarguraBanda - 8);
  FCaixaISSQN = CriarCaixaGirada(*rlbISSQN, {"ISSQN"}, kTagValor,
                                 {{{"INSCRIÇÃO MUNICIPAL", "rllISSQNInscricao", 32, 242},
                                   {"VALOR TOTAL DOS SERVIÇOS", "rllISSQNValorServicos", 274, 242, D},
                                   {"BASE DE CÁLCULO DO ISSQN", "rllISSQNBaseCalculo", 516, 241, D},
                                   {"VALOR DO ISSQN", "rllISSQNValor", 757, 241, D}}});
  Dispor(FCaixaISSQN, 1, 30);
  AjustarTitulo(*rlbISSQN, FCaixaISSQN.moldura->Top, FCaixaISSQN.moldura->Height);
  CriarDadosAdicionais();

  rliMarcaDagua1 = &RLNFe.Background().Add<report::Image>("rliMarcaDagua1");
  rliMarcaDagua1->Width = 327;
  rliMarcaDagua1->Height = 234;
  rliMarcaDagua1->Left = (RLNFe.PageWidth() - 327) / 2;
  rliMarcaDagua1->Top = 300;
  rliMarcaDagua1->Center = true;
  rliMarcaDagua1->Scaled = true;
}

// The stub down the page edge, its texts running up: "NF-e", number and series at the top under
// a line; below, the sentence and the summary, a line along the strip, and the signature and
// date boxes split by a short line.
void TfrlDANFeRLPaisagem::CriarCanhoto() {
  pnlCanhoto = &RLNFe.Foreground().Add<Panel>("pnlCanhoto");
  pnlCanhoto->Width = kLarguraCanhoto;
  pnlCanhoto->Height = kAlturaPaineis;
  pnlDivisao = &RLNFe.Foreground().Add<Panel>("pnlDivisao");
  pnlDivisao->Width = kLarguraDivisao;
  pnlDivisao->Height = kAlturaPaineis;
  FBandas.Painel(*pnlCanhoto);
  FBandas.Painel(*pnlDivisao);

  Panel& p = *pnlCanhoto;
  const double H = kAlturaPaineis;
  const double T = kTopoDadosCanhoto;
  Moldura(p, "rliCanhoto", 0, 0, kLarguraCanhoto, H);
  Linha(p, "rliCanhoto3", Shape::Kind::HorizontalLine, 0, T, kLarguraCanhoto);
  Girado(p, "rllNFe", "NF-e", 3, 0, 18, T, kTagCanhoto, 12, true);
  Girado(p, "rllNumNF0", "", 21, 0, 15, T, kTagCanhoto, 9, true);
  Girado(p, "rllSERIE0", "", 37, 0, 15, T, kTagCanhoto, 9, true);
  Girado(p, "rllRecebemosDe",
         "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", 2, T + 2, 11,
         H - T - 4, kTagCanhoto, 6, false, Alignment::Left);
  Girado(p, "rllResumo", "", 13, T + 2, 11, H - T - 4, kTagCanhoto, 6, false, Alignment::Left);
  Linha(p, "rliCanhoto1", Shape::Kind::VerticalLine, 25, T, H - T);
  Linha(p, "rliCanhoto2", Shape::Kind::HorizontalLine, 25, H - 120, kLarguraCanhoto - 25);
  Girado(p, "rllDataRecebimento", "DATA DE RECEBIMENTO", 28, H - 118, 8, 116, kTagTitulo, 5, false, Alignment::Left);
  Girado(p, "rllIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 28, T + 2, 8, H - T - 124, kTagTitulo, 5,
         false, Alignment::Left);

  Linha(*pnlDivisao, "rliDivisao", Shape::Kind::VerticalLine, kLarguraDivisao / 2, 0, H).PenStyle =
      report::PenStyle::Dot;
}

void TfrlDANFeRLPaisagem::CriarEmitente() {
  Band& b = *rlbEmitente;
  Moldura(b, "rliEmitente", 0, 0, 455, kAlturaMolduraEmitente);
  Rotulo(b, "rllIdentificacaoEmitente", "IDENTIFICAÇAO DO EMITENTE", 0, 3, 455, 9, 0, 6, false, Alignment::Center);
  Memo& nome = b.Add<Memo>("rlmEmitente");
  nome.Left = 8, nome.Top = 16, nome.Width = 440, nome.Height = 24, nome.Tag = kTagRazaoSocial;
  nome.Font.Bold = true;
  nome.Alignment = Alignment::Center;
  report::Image& logo = b.Add<report::Image>("rliLogo");
  logo.Left = 8, logo.Top = 44, logo.Width = 90, logo.Height = 68;
  logo.Center = true;
  logo.Scaled = true;
  Memo& endereco = b.Add<Memo>("rlmEndereco");
  endereco.Left = 104, endereco.Top = 40, endereco.Width = 344, endereco.Height = 62, endereco.Tag = kTagEndereco;
  endereco.Font.Bold = true;

  CriarTituloDANFe(b, 458, "FL. ");
  const double chave = 611, larguraChave = kLarguraBanda - chave;
  CriarQuadroChave(b, chave, larguraChave, kTagValor);
  Rotulo(b, "rllDadosVariaveis1a", "Consulta de autenticidade no portal nacional da NF-e", chave, 84, larguraChave,
         10, 0, 7, true, Alignment::Center);
  Rotulo(b, "rllDadosVariaveis1b", "www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora", chave, 98,
         larguraChave, 10, 0, 7, true, Alignment::Center);
  report::Barcode& fs = b.Add<report::Barcode>("rlbCodigoBarrasFS");
  fs.Symbology = barcode::Symbology::Code128C;
  fs.Left = chave + (larguraChave - 144) / 2, fs.Top = 81, fs.Width = 144, fs.Height = 33;
  fs.Visible = false;

  // The nature-of-operation block under the three boxes: its frame, and the first row's frame.
  Shape& linha1 = Moldura(b, "rliNatOpe1", 0, kTopoBlocoNatureza, kLarguraBanda, 30);
  FCaixaCabecalho = CriarCaixaGirada(b, {}, kTagValor,
                                     {{{"NATUREZA DE OPERAÇÃO", "rllNatOperacao", 0, 611},
                                       {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllDadosVariaveis3", 611, 387,
                                        Alignment::Center}},
                                      {{"INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual", 0, 333},
                                       {"INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscrEstSubst", 333, 333},
                                       {"CNPJ", "rllCNPJ", 666, 332}}});
  FCaixaCabecalho.moldura->Name = "rliNatOpe";
  FCaixaCabecalho.campos[0][1].titulo->Name = "rllDadosVariaveis3_Descricao";
  b.SendToBack(linha1);
  Dispor(FCaixaCabecalho, kTopoBlocoNatureza, 30);
}

// Column header of the items: the title across the top, a border with a grey strip, and two
// panels holding the captions and dividers: code, EAN and description at the left, the values
// at the right. The item lines follow the two panels.
void TfrlDANFeRLPaisagem::CriarCabecalhoItens() {
  Band& b = *rlbCabecalhoItens;
  Rotulo(b, "rllTituloItens", "DADOS DO PRODUTO / SERVIÇOS", 0, 1, kLarguraBanda, 10, kTagTituloItens, 7, true);
  Shape& faixa = Moldura(b, "rliCabecalhoItensFaixa", 0, 12, kLarguraBanda, 23);
  faixa.Color = kCinza;
  faixa.PenStyle = report::PenStyle::Clear;
  Moldura(b, "rliCabecalhoItens", 0, 12, kLarguraBanda, 23);
  pnlCabecalho = &b.Add<Panel>("pnlCabecalho");
  pnlCabecalho->Left = 0, pnlCabecalho->Top = 12, pnlCabecalho->Width = kLarguraPainelItens, pnlCabecalho->Height = 23;
  pnlCabecalho1 = &b.Add<Panel>("pnlCabecalho1");
  pnlCabecalho1->Left = kLarguraPainelItens + 1, pnlCabecalho1->Top = 12, pnlCabecalho1->Width = kLarguraPainelItens1,
  pnlCabecalho1->Height = 23;

  auto legenda = [](Panel& p, const char* nome, const char* texto, double esquerda, double topo, double largura) {
    return &Rotulo(p, nome, texto, esquerda, topo, largura, 8, kTagTitulo, 5, false, Alignment::Center);
  };
  Panel& e = *pnlCabecalho;
  Memo& codigo = MemorandoNaFonte(e, "rlmCabCodigo", 1, 3, 52, 14, kTagTitulo, "Arial", 5);
  codigo.Lines = "CÓDIGO DO PROD. / SERV.";
  codigo.Alignment = Alignment::Center;
  legenda(e, "rllCabEAN", "EAN", 57, 8, 70);
  Memo& descricao = MemorandoNaFonte(e, "rlmCabDescricao", 130, 3, 230, 14, kTagTitulo, "Arial", 5);
  descricao.Lines = "DESCRIÇÃO DO PRODUTO / SERVIÇO";
  descricao.Alignment = Alignment::Center;
  Linha(e, "rlsProd", Shape::Kind::VerticalLine, 55, 0, 23);
  Linha(e, "rlsEAN", Shape::Kind::VerticalLine, 127, 0, 23);
  Linha(e, "rlsDivProd2", Shape::Kind::VerticalLine, kLarguraPainelItens - 1, 0, 23);

  Panel& d = *pnlCabecalho1;
  legenda(d, "rllCabNCM", "NCM / SH", 0, 8, 42);
  legenda(d, "rllCabCST1", "CST", 48, 2, 22);
  legenda(d, "rllCabCST2", "", 48, 10, 22);
  legenda(d, "rllCabCFOP", "CFOP", 72, 8, 22);
  legenda(d, "rllCabUnidade", "UNID.", 97, 8, 25);
  legenda(d, "rllCabQuantidade", "QUANTIDADE", 128, 8, 51);
  legenda(d, "rllCabValorUnitario1", "VALOR", 182, 2, 62);
  legenda(d, "rllCabValorUnitario2", "UNITÁRIO", 182, 10, 62);
  legenda(d, "rllCabValorTotal1", "VALOR", 247, 2, 43);
  legenda(d, "rllCabValorTotal2", "TOTAL", 247, 10, 43);
  legenda(d, "rllCabDesconto1", "VALOR", 295, 2, 53);
  legenda(d, "rllCabDesconto2", "DESCONTO", 295, 10, 53);
  legenda(d, "rllCabBaseICMS1", "BASE", 351, 2, 56);
  legenda(d, "rllCabBaseICMS2", "CÁLC. ICMS", 351, 10, 56);
  legenda(d, "rllCabValorICMS1", "VALOR", 409, 2, 38);
  legenda(d, "rllCabValorICMS2", "I.C.M.S.", 409, 10, 38);
  legenda(d, "rllCabBaseICMSST1", "BASE CALC", 449, 2, 50);
  legenda(d, "rllCabBaseICMSST2", "ICMS S.T.", 449, 10, 50);
  legenda(d, "rllCabValorICMSST1", "VALOR", 501, 2, 40);
  legenda(d, "rllCabValorICMSST2", "ICMS S.T.", 501, 10, 40);
  legenda(d, "rllCabValorIPI1", "VALOR", 543, 2, 38);
  legenda(d, "rllCabValorIPI2", "I.P.I.", 543, 10, 38);
  legenda(d, "rllCabAliquotas", "ALÍQUOTAS", 582, 2, 50);
  legenda(d, "rllCabAliqICMS", "ICMS", 582, 10, 24);
  legenda(d, "rllCabAliqIPI", "IPI", 608, 10, 24);
  Linha(d, "rlsLinhaAliquotas", Shape::Kind::HorizontalLine, 581, 10, kLarguraPainelItens1 - 581);
  const struct {
    const char* nome;
    double esquerda;
  } divisorias[] = {{"rlsCST", 46},         {"rlsCFOP", 71},          {"rlsUnidade", 95},
                    {"rlsQuantidade", 125}, {"rlsValorUnitario", 180}, {"rlsValorTotal", 244},
                    {"rlsDesconto", 292},   {"rlsBaseICMS", 349},     {"rlsValorICMS", 408},
                    {"rlsBaseICMSST", 448}, {"rlsValorICMSST", 500},  {"rlsValorIPI", 542},
                    {"rlsAliqICMS", 581}};
  for (const auto& div : divisorias) Linha(d, div.nome, Shape::Kind::VerticalLine, div.esquerda, 0, 23);
  Linha(d, "rlsAliqIPI", Shape::Kind::VerticalLine, 607, 10, 13);

  // The memo that measures how much of the additional information fits lives here, hidden.
  Memo& medida = b.Add<Memo>("rlmDadosAdicionaisAuxiliar");
  medida.Tag = kTagInformacoes;
  medida.Visible = false;
}

// One item line: two panels following the header's, each with a shading label behind it, the
// cells at the top of the line and the dividers that run the line's full height; under it the
// band of the item's extra information.
void TfrlDANFeRLPaisagem::CriarLinhaItem() {
  Band& b = *rlbItens;
  CelulasItem& c = FItem;
  pnlItens = &b.Add<Panel>("pnlItens");
  pnlItens->Width = kLarguraPainelItens;
  pnlItens1 = &b.Add<Panel>("pnlItens1");
  pnlItens1->Left = kLarguraPainelItens + 1;
  pnlItens1->Width = kLarguraPainelItens1;
  Panel& e = *pnlItens;
  Panel& d = *pnlItens1;
  c.FundoItem = &e.Add<Label>("FundoItem");
  c.FundoItem->Width = kLarguraPainelItens;
  c.FundoItem->Visible = false;
  FundoItem1 = &d.Add<Label>("FundoItem1");
  FundoItem1->Width = kLarguraPainelItens1;
  FundoItem1->Visible = false;
  auto celula = [](Panel& p, const char* nome, double esquerda, double largura, Alignment alinhamento) {
    return &Rotulo(p, nome, "", esquerda, 0, largura, 10, kTagItens, kTamanhoFonteItens, false, alinhamento);
  };
  auto celulaMemo = [](Panel& p, const char* nome, double esquerda, double largura, Alignment alinhamento) {
    // Sized to its text by the line handler.
    Memo* m = &MemorandoNaFonte(p, nome, esquerda, 0, largura, 10, kTagItens, "Arial", kTamanhoFonteItens);
    m->Alignment = alinhamento;
    return m;
  };
  const Alignment D = Alignment::Right;
  c.txtCodigo = celulaMemo(e, "txtCodigo", 1, 52, Alignment::Left);
  txtEAN = celula(e, "txtEAN", 58, 70, Alignment::Left);
  c.rlmDescricao = celulaMemo(e, "rlmDescricao", 132, 206, Alignment::Left);
  c.txtNCM = celula(d, "txtNCM", 0, 44, Alignment::Center);
  c.txtCST = celula(d, "txtCST", 48, 22, Alignment::Center);
  c.txtCFOP = celula(d, "txtCFOP", 72, 22, Alignment::Center);
  c.txtUnidade = celulaMemo(d, "txtUnidade", 97, 25, Alignment::Left);
  c.txtQuantidade = celulaMemo(d, "txtQuantidade", 128, 51, D);
  c.txtValorUnitario = celulaMemo(d, "txtValorUnitario", 182, 62, D);
  c.txtValorTotal = celula(d, "txtValorTotal", 247, 43, D);
  c.txtValorDesconto = celula(d, "txtValorDesconto", 295, 53, D);
  c.txtBaseICMS = celula(d, "txtBaseICMS", 351, 56, D);
  c.txtValorICMS = celula(d, "txtValorICMS", 409, 38, D);
  txtBaseICMSST = celula(d, "txtBaseICMSST", 449, 50, D);
  txtValorICMSST = celula(d, "txtValorICMSST", 501, 40, D);
  c.txtValorIPI = celula(d, "txtValorIPI", 543, 38, D);
  c.txtAliqICMS = celula(d, "txtAliqICMS", 582, 24, D);
  c.txtAliqIPI = celula(d, "txtAliqIPI", 608, 24, D);
  const struct {
    Panel* painel;
    const char* nome;
    double esquerda;
  } linhas[] = {{&e, "LinhaItem", 0},           {&e, "LinhaDescricao", 55},      {&e, "LinhaEAN", 130},
                {&e, "LinhaNCM", kLarguraPainelItens - 1},
                {&d, "LinhaCST", 46},           {&d, "LinhaCFOP", 71},           {&d, "LinhaUnidade", 95},
                {&d, "LinhaQuantidade", 125},   {&d, "LinhaValorUnitario", 180}, {&d, "LinhaValorTotal", 244},
                {&d, "LinhaDesconto", 292},     {&d, "LinhaBaseICMS", 349},      {&d, "LinhaValorICMS", 408},
                {&d, "LinhaBaseICMSST", 448},   {&d, "LinhaValorICMSST", 500},   {&d, "LinhaValorIPI", 542},
                {&d, "LinhaAliqICMS", 581},     {&d, "LinhaAliqIPI", 607},
                {&d, "LinhaFinal", kLarguraPainelItens1 - 1}};
  for (const auto& l : linhas)
    c.linhas.push_back(&Linha(*l.painel, l.nome, Shape::Kind::VerticalLine, l.esquerda, 0, 11));
  c.LinhaFimItens = &Linha(b, "LinhaFimItens", Shape::Kind::HorizontalLine, 0, 11, kLarguraBanda);

  Band& inf = *RLBandInfAd;
  c.RLMemoInfAd = &MemorandoNaFonte(inf, "RLMemoInfAd", 3, 1, kLarguraBanda - 6, 12, kTagItens, "Arial",
                                    kTamanhoFonteItens);
  c.RLMemoInfAd->AutoSize = true;
  c.linhasInfAd = {&Linha(inf, "RLDrawInicio", Shape::Kind::VerticalLine, 0, 0, 14),
                   &Linha(inf, "RLDrawFinal", Shape::Kind::VerticalLine, kLarguraBanda - 1, 0, 14)};
  c.LinhaFimInfAd = &Linha(inf, "RLDInfAdcBarra", Shape::Kind::HorizontalLine, 0, 14, kLarguraBanda);
}

// A box of slots five to a row (duplicates, payments): the captions of each column on a grey
// strip, the slots named prefix + number from `primeiro`, slot i (counted from 0) in column
// i mod 5 and row i div 5.
void TfrlDANFeRLPaisagem::CriarGradeParcelas(Band& b, const std::vector<DefCampo>& colunas, int primeiro,
                                             int quantidade) {
  TituloGirado& titulo = Titulo(b);
  titulo.moldura = &Moldura(b, b.Name + "MolduraTitulo", 0, 0, kLarguraTitulo, 27);
  const char* texto = &b == rlbFatura ? "DUPLICATA" : "PAGAMENTO";
  titulo.linhas.push_back(&Girado(b, b.Name + "Titulo", texto, 2, 0, kLarguraTitulo - 4, 28, 0, 6, true));
  Shape& faixa = Moldura(b, b.Name + "Faixa", kLarguraTitulo, 0, kLarguraBanda - kLarguraTitulo, 11);
  faixa.Color = kCinza;
  faixa.PenStyle = report::PenStyle::Clear;
  Moldura(b, b.Name + "Moldura", 0, 0, kLarguraBanda, 27);
  for (int coluna = 0; coluna < kParcelasPorLinha; ++coluna) {
    const double esquerda = std::floor(kLarguraTitulo + coluna * kLarguraColunaParcelas);
    if (coluna > 0)
      Linha(b, b.Name + "Divisoria" + std::to_string(coluna), Shape::Kind::VerticalLine, esquerda, 0, 27);
    for (const DefCampo& d : colunas)
      Rotulo(b, "", d.titulo, esquerda + d.esquerda, 2, d.largura, 8, kTagTitulo, 5, false, d.alinhamento);
  }
  for (int i = 0; i < quantidade; ++i) {
    const double esquerda = std::floor(kLarguraTitulo + (i % kParcelasPorLinha) * kLarguraColunaParcelas);
    const double topo = 13 + 12 * (i / kParcelasPorLinha);
    for (const DefCampo& d : colunas)
      Rotulo(b, d.nomeValor + std::to_string(primeiro + i), "", esquerda + d.esquerda, topo, d.largura, 12, kTagValor,
             8, false, d.alinhamento);
  }
}

// Additional information at the foot of the first page: the information memo, the area reserved
// to the tax authority, the homologation mark and, under the frame, the print and developer lines.
void TfrlDANFeRLPaisagem::CriarDadosAdicionais() {
  Band& b = *rlbDadosAdicionais;
  TituloGirado& titulo = Titulo(b);
  titulo.moldura = &Moldura(b, "rliDadosAdicionaisTitulo", 0, 0, kLarguraTitulo, 106);
  titulo.linhas = {&Girado(b, "rllDadosAdicionais", "DADOS", 2, 1, 14, 103, 0, 6, true),
                   &Girado(b, "rllDadosAdicionais2", "ADICIONAIS", 16, 1, 14, 103, 0, 6, true)};
  Moldura(b, "rliDadosAdicionais", 0, 0, kLarguraBanda, 106);
  Linha(b, "rliDadosAdicionais1", Shape::Kind::VerticalLine, 723, 0, 106);
  Rotulo(b, "rllInformacoesComplementares", "INFORMAÇÕES COMPLEMENTARES", 35, 1, 300, 8, kTagTitulo, 5);
  Rotulo(b, "rllReservadoFisco", "RESERVADO AO FISCO", 726, 1, 200, 8, kTagTitulo, 5);
  Memo& infCpl = MemorandoNaFonte(b, "rlmDadosAdicionais", 35, 11, 683, 92, kTagInformacoes, "Times New Roman", 8);
  MemorandoNaFonte(b, "rlmDadosFisco", 726, 11, 262, 92, kTagInformacoes, "Times New Roman", 8);
  Label& homologacao = Rotulo(b, "rllHomologacao", "", 0, 45, kLarguraBanda, 20, 0, 12, true, Alignment::Center);
  homologacao.Font.Color = report::clGray;
  homologacao.Visible = false;
  Rotulo(b, "rllUsuario", "", 0, 107, 500, 10, 0, 6).Visible = false;
  Rotulo(b, "rllSistema", "", 498, 107, 500, 10, 0, 6, false, Alignment::Right).Visible = false;

  Memo& medida = M("rlmDadosAdicionaisAuxiliar");
  medida.Width = infCpl.Width;
  medida.Font = infCpl.Font;
  medida.AutoSize = true;
}

void TfrlDANFeRLPaisagem::EncaixarTitulosGirados() {
  for (auto& [banda, titulo] : FTitulos) {
    if (titulo.tamanhos.size() != titulo.linhas.size()) {
      titulo.tamanhos.clear();
      for (const Label* l : titulo.linhas) titulo.tamanhos.push_back(l->Font.Size);
    }
    for (size_t i = 0; i < titulo.linhas.size(); ++i) {
      Label& l = *titulo.linhas[i];
      l.Font.Size = titulo.tamanhos[i];
      report::ShrinkFontToFit(l.Font, l.Caption, l.Height - 2, 1);
    }
  }
}

TfrlDANFeRLPaisagem::TituloGirado& TfrlDANFeRLPaisagem::Titulo(Band& banda) {
  for (auto& [b, titulo] : FTitulos)
    if (b == &banda) return titulo;
  return FTitulos.emplace_back(&banda, TituloGirado{}).second;
}

// Rows of fields like the portrait's boxes, with the box title turned in a frame at the left
// (no title: a block of the header).
TfrlDANFeRLRetrato::Caixa TfrlDANFeRLPaisagem::CriarCaixaGirada(Band& banda, std::initializer_list<const char*> titulo,
                                                                int tagValor,
                                                                const std::vector<std::vector<DefCampo>>& linhas) {
  Caixa c;
  c.banda = &banda;
  const double inicio = titulo.size() > 0 ? kLarguraTitulo : 0;
  if (titulo.size() > 0) {
    TituloGirado& t = Titulo(banda);
    t.moldura = &Moldura(banda, banda.Name + "MolduraTitulo", 0, 0, kLarguraTitulo, 0);
    const double largura = (kLarguraTitulo - 4) / static_cast<double>(titulo.size());
    double esquerda = 2;
    for (const char* texto : titulo) {
      const std::string nome = banda.Name + (t.linhas.empty() ? "Titulo" : "Titulo2");
      t.linhas.push_back(&Girado(banda, nome, texto, esquerda, 0, largura, 10, 0, 6, true));
      esquerda += largura;
    }
  }
  c.moldura = &Moldura(banda, banda.Name + "Moldura", 0, 0, kLarguraBanda, 0);
  for (size_t k = 1; k < linhas.size(); ++k)
    c.linhas.push_back(&Linha(banda, banda.Name + "Linha" + std::to_string(k), Shape::Kind::HorizontalLine, inicio,
                              0, kLarguraBanda - inicio));
  for (const auto& linha : linhas) {
    std::vector<Campo> campos;
    for (size_t i = 0; i < linha.size(); ++i) {
      const DefCampo& d = linha[i];
      Campo campo;
      if (i > 0) campo.divisoria = &Linha(banda, "", Shape::Kind::VerticalLine, d.esquerda, 0, 0);
      campo.titulo = &Rotulo(banda, std::string(d.nomeValor) + "_Titulo", d.titulo, d.esquerda + 3, 0,
                             d.largura - 5, 8, kTagTitulo, 5);
      campo.valor = &Rotulo(banda, d.nomeValor, "", d.esquerda + 3, 0, d.largura - 6, 12, tagValor, 8, false,
                            d.alinhamento);
      campos.push_back(campo);
    }
    c.campos.push_back(std::move(campos));
  }
  Dispor(c, 0, 30);
  return c;
}

void TfrlDANFeRLPaisagem::AjustarTitulo(Band& banda, double topo, double altura) {
  TituloGirado& t = Titulo(banda);
  t.moldura->Top = topo;
  t.moldura->Height = altura;
  for (Label* l : t.linhas) {
    l->AutoSize = false;
    l->Top = topo + 1;
    l->Height = altura - 3;
  }
}

// ---- Preparation ------------------------------------------------------------------------------------

void TfrlDANFeRLPaisagem::PrepararRelatorio() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  TDFeReportFortes::AjustarMargem(RLNFe, danfe);
  rlbCanceladaDenegada->Visible = false;
  FItem.alturas.clear();
  FCanhotoSai = false;
  CarregarLogoEMarcaDagua();
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));

  // The stub's summary and its line along the strip, 25 from its edge with the summary, 15
  // without; the signature and date captions right of the line.
  PreencherResumoEMarcas();
  const double linhaCanhoto = danfe.ExibeResumoCanhoto ? 25 : 15;
  Element& linha1 = *Controle("rliCanhoto1");
  Element& linha2 = *Controle("rliCanhoto2");
  linha1.Left = linhaCanhoto;
  linha2.Left = linhaCanhoto;
  linha2.Width = Controle("rliCanhoto")->Right() - linhaCanhoto;
  L("rllDataRecebimento").Left = linhaCanhoto + 3;
  L("rllIdentificacao").Left = linhaCanhoto + 3;
  PosicionarPaineis();

  // The watermark in the middle of the item lines' width.
  const double esquerdaBandas = report::MmToUnits(RLNFe.PageSetup.LeftMargin);
  rliMarcaDagua1->Left = std::trunc(esquerdaBandas + std::trunc(rlbItens->Width() / 2) -
                                    std::trunc(rliMarcaDagua1->Width / 2));

  PreencherStatus();
  AjustarColunasItens();
  OcultarPartesPreImpressas();

  if (danfe.ExpandeLogoMarca) {
    M("rlmEmitente").Visible = false;
    M("rlmEndereco").Visible = false;
    logo.Width = 450;
    TDFeReportFortes::AjustarLogo(logo, danfe.ExpandeLogoMarcaConfig());
  }

  AjustarFontes();
  AjustarAlturaLinhas();
  CarregarDadosAdicionais();
  PreencherIdentificacao();
  PreencherEmitente();
  PreencherDestinatario();
  PreencherRetirada();
  PreencherEntrega();
  PreencherImpostos();
  PreencherISSQN();
  PreencherTransporte();
  PreencherFatura();
  PreencherDuplicatas();
  PreencherPagamentos();
  AjustarCabecalhoItens();
  DividirDadosAdicionais();

  AjustarMolduraContinuacao();
  fpQuantItens = nota.Det.Count();
  if (danfe.ExpandirDadosAdicionaisAuto) {
    ExpandirDadosAdicionais(2);
    const Element& moldura = *Controle("rliDadosAdicionais");
    TituloGirado& titulo = Titulo(*rlbDadosAdicionais);
    titulo.moldura->Top = moldura.Top;
    titulo.moldura->Height = moldura.Height;
    L("rllDadosAdicionais2").Caption = "ADIC.";
    for (Label* l : titulo.linhas) {
      l->Top = moldura.Top + 2;
      l->Height = moldura.Height - 4;
      l->Alignment = Alignment::Center;
    }
  }
  EncaixarTitulosGirados();
}

void TfrlDANFeRLPaisagem::PosicionarPaineis() {
  report::PageSetup& pagina = RLNFe.PageSetup;
  const double largura = pnlCanhoto->Width + pnlDivisao->Width;
  const double topo = report::MmToUnits(pagina.TopMargin);
  const double altura = RLNFe.PageHeight() - topo - report::MmToUnits(pagina.BottomMargin);
  pnlCanhoto->Top = pnlDivisao->Top = topo;
  // The strips run the page's height between the margins; the stub's lower boxes keep their
  // place at its foot.
  const double mais = altura - pnlCanhoto->Height;
  pnlCanhoto->Height = pnlDivisao->Height = altura;
  for (const char* nome : {"rliCanhoto", "rliCanhoto1", "rllRecebemosDe", "rllResumo",
                           "rllIdentificacao", "rliDivisao"})
    Controle(nome)->Height += mais;
  for (const char* nome : {"rliCanhoto2", "rllDataRecebimento"}) Controle(nome)->Top += mais;
  pnlCanhoto->Visible = pnlDivisao->Visible = true;
  if (fpDANFe->PosCanhoto == dfe::TPosRecibo::prRodape) {
    // At the right edge: the cutting line, then the stub.
    pnlDivisao->Left = RLNFe.PageWidth() - report::MmToUnits(pagina.RightMargin) - largura;
    pnlCanhoto->Left = pnlDivisao->Right();
    pagina.RightMargin += UnidadesEmMm(largura);
  } else {
    pnlCanhoto->Left = report::MmToUnits(pagina.LeftMargin);
    pnlDivisao->Left = pnlCanhoto->Right();
    pagina.LeftMargin += UnidadesEmMm(largura);
  }
}

void TfrlDANFeRLPaisagem::OcultarCanhoto() {
  const double w = pnlCanhoto->Width + pnlDivisao->Width;
  pnlCanhoto->Visible = pnlDivisao->Visible = false;
  report::PageSetup& pagina = RLNFe.PageSetup;
  if (fpDANFe->PosCanhoto == dfe::TPosRecibo::prRodape)
    pagina.RightMargin -= UnidadesEmMm(w);
  else
    pagina.LeftMargin -= UnidadesEmMm(w);
  for (const char* nome : {"rliChave", "rliChave2", "rliChave3", "rliNatOpe", "rliNatOpe1", "rliContinuacao1",
                           "rliContinuacao2", "rliCabecalhoItens", "rliCabecalhoItensFaixa", "pnlCabecalho",
                           "rlmCabDescricao", "pnlItens", "rlmDescricao", "FundoItem", "LinhaFimItens"})
    Controle(nome)->Width += w;
  // The key's barcode, the status word, the key under the barcode and the portal lines stay in
  // the middle of the wider key frame.
  const double metade = std::floor(w / 2);
  for (const char* nome : {"rllDadosVariaveis1a", "rllDadosVariaveis1b", "rlbCodigoBarras", "rllXmotivo", "rllChave"})
    Controle(nome)->Left += metade;
  for (const char* nome : {"rliContinuacao4", "rlsDivProd2", "LinhaNCM", "pnlCabecalho1", "pnlItens1"})
    Controle(nome)->Left += w;
}

void TfrlDANFeRLPaisagem::RegrasDaPaginaPaisagem(Band& banda, bool& imprimir) {
  if (RLNFe.PageNumber() >= 2 && FCanhotoSai && pnlCanhoto->Visible) OcultarCanhoto();
  RegrasDaPagina(banda, imprimir);
  if (RLNFe.PageNumber() >= 2) {
    rlbCabecalhoItens->Height = kAlturaCabecalhoItens;
    rlbCabecalhoItens->AutoExpand = false;
  }
}

void TfrlDANFeRLPaisagem::rlbDadosAdicionaisBeforePrint(Band& banda, bool& imprimir) {
  PosicionarMarcaDagua(banda, imprimir);
  // The stub prints on this page; from the next one on its room goes to the document.
  if (RLNFe.PageNumber() == 1) FCanhotoSai = true;
}

void TfrlDANFeRLPaisagem::AjustarFontes() {
  const TFonte& fonte = fpDANFe->Fonte();
  M("rlmEmitente").Font.Size = fonte.TamanhoFonteRazaoSocial;
  const bool courier = fonte.Nome == TNomeFonte::nfCourierNew;
  const char* familia = FamiliaDaFonte(fonte);
  const double tamanhoValores = fonte.TamanhoFonteDemaisCampos + 1;
  // The family reaches the controls inside a control (the captions of the item header's panels,
  // the item's extra information); Courier New one point smaller for the plain texts.
  auto familiaDosFilhos = [&](const report::Container& recipiente) {
    for (const auto& filho : recipiente.Controls())
      if (report::Font* f = FonteDe(*filho)) {
        f->Name = familia;
        if (courier && filho->Tag == 0) f->Size = std::max(1.0, f->Size - 1);
      }
  };
  auto aplicar = [&](Element& e, bool naDuplicata) {
    if (const auto* recipiente = dynamic_cast<const report::Container*>(&e)) familiaDosFilhos(*recipiente);
    report::Font* f = FonteDe(e);
    if (!f) return;
    const bool valor = e.Tag == kTagEndereco || e.Tag == kTagValor;
    if (valor || (naDuplicata && f->Size > tamanhoValores)) {
      f->Bold = fonte.Negrito;
      f->Size = tamanhoValores;
    }
    if (e.Tag == kTagInformacoes) f->Size = fonte.TamanhoFonteInformacoesComplementares;
    if (courier) {
      f->Name = familia;
      if (e.Tag == 0 || e.Tag == kTagEndereco) f->Size = std::max(1.0, f->Size - 1);
    } else {
      if (e.Tag != kTagInformacoes) f->Name = familia;
      if (e.Tag == kTagEndereco) f->Size = std::max(1.0, f->Size - 1);
    }
    if (valor)
      if (auto* l = dynamic_cast<Label*>(&e)) {
        // Sized again to the new font with its left edge kept; a left-justified value is
        // narrower in a PDF.
        const double largura = l->Width;
        l->Height = report::TextHeight(l->Font, "Ág", 0);
        l->Width = l->Alignment == Alignment::Left ? largura - fpAuxDiferencaPDF : largura;
      }
  };
  for (Band* b : FBandas.Bandas()) {
    // The item bands' controls take the family only; the cells inside the line's panels
    // keep their own font.
    if (b == rlbItens || b == RLBandInfAd) {
      familiaDosFilhos(*b);
      continue;
    }
    for (const auto& e : b->Controls()) aplicar(*e, b == rlbFatura);
  }
  for (Panel* p : FBandas.Paineis())
    for (const auto& e : p->Controls()) aplicar(*e, false);
  if (courier) {
    Label& numero = L("rllNumNF1");
    numero.Font.Size = std::max(1.0, numero.Font.Size - 2);
    numero.Top += 1;
  }
  M("rlmEndereco").Font.Size = fonte.TamanhoFonteEndereco > 0 ? fonte.TamanhoFonteEndereco : 7;
}

void TfrlDANFeRLPaisagem::AjustarAlturaLinhas() {
  const double linha = fpDANFe->AltLinhaComun;
  Dispor(FCaixaCabecalho, FCaixaCabecalho.moldura->Top, linha);
  Element& linha1 = *Controle("rliNatOpe1");
  linha1.Top = FCaixaCabecalho.moldura->Top;
  linha1.Height = linha + 1;
  rlbEmitente->Height = FCaixaCabecalho.moldura->Height + kAlturaMolduraEmitente + 2;

  FCaixaDestinatario.folgaMoldura = 1;
  for (Caixa* caixa : {&FCaixaDestinatario, &FCaixaImposto, &FCaixaTransp, &FCaixaFatura}) {
    Dispor(*caixa, 0, linha);
    AjustarTitulo(*caixa->banda, caixa->moldura->Top, caixa->moldura->Height);
  }
  Element& filler = *Controle("rliTotalNF");
  const Campo& total = FCaixaImposto.campos[1].back();
  filler.Left = total.divisoria->Left;
  filler.Top = FCaixaImposto.moldura->Top + linha;
  filler.Width = kLarguraBanda - filler.Left;
  filler.Height = linha - 1;
  // The dividers beside the turned titles run down their frames.
  for (const auto& [nome, caixa] :
       {std::pair{"rliDivImposto0", &FCaixaImposto}, std::pair{"rliTransp6", &FCaixaTransp}}) {
    Controle(nome)->Top = caixa->moldura->Top;
    Controle(nome)->Height = caixa->moldura->Height;
  }

  // Invoice: L + 4 high; a line under the captions with the grey strip above it; the values
  // rest on the row's bottom but never rise above 1 under that line.
  Shape& fatura = *FCaixaFatura.moldura;
  fatura.Height = linha + 4;
  rlbFaturaReal->Height = fatura.Bottom() + 2;
  AjustarTitulo(*rlbFaturaReal, fatura.Top, fatura.Height);
  Element& linhaTitulos = *Controle("rliFaturaLinhaTitulos");
  linhaTitulos.Top = fatura.Top + 10;
  Element& faixa = *Controle("rliFaturaTitulos");
  faixa.Top = fatura.Top;
  faixa.Height = linhaTitulos.Top - fatura.Top;
  for (Campo& campo : FCaixaFatura.campos[0]) {
    if (campo.divisoria) campo.divisoria->Height = fatura.Height;
    campo.valor->Top = std::max(fatura.Top + linha - campo.valor->Height, linhaTitulos.Top + 1);
  }

  // The pickup and delivery values in the recipient's value font.
  const report::Font& fonte = L("rllDestNome").Font;
  for (Caixa* caixa : {&FCaixaRetirada, &FCaixaEntrega})
    for (auto& linha : caixa->campos)
      for (Campo& campo : linha) campo.valor->Font = fonte;
}

// ---- Identification, issuer, totals ---------------------------------------------------------------

void TfrlDANFeRLPaisagem::PreencherIdentificacao() {
  TfrlDANFeRLRetrato::PreencherIdentificacao();
  L("rllSERIE0").Caption = "SÉRIE " + std::to_string(fpNFe->Ide.serie);
  L("rllSERIE1").Caption = L("rllSERIE0").Caption;
}

void TfrlDANFeRLPaisagem::PreencherEmitente() {
  PreencherFraseEInscricoes();
  PreencherEnderecoPadrao(" CEP:");
}

void TfrlDANFeRLPaisagem::PreencherImpostos() {
  TfrlDANFeRLRetrato::PreencherImpostos();
  // Row 1 from the divider before the products' total, right to left; the ICMS base takes what
  // is left after the turned title.
  std::vector<Campo>& linha = FCaixaImposto.campos[0];
  Campo& tributos = linha[4];
  const bool comTributos = tributos.valor->Visible;
  const double largura = comTributos ? 152 : 190;
  auto colocar = [](Campo& campo, double esquerda, double largura) {
    campo.divisoria->Left = esquerda;
    campo.titulo->Left = esquerda + 3;
    campo.valor->Left = esquerda + 7;
    campo.valor->Width = largura - 10;
  };
  double divisoria = kDivisoriaTotalProdutos;
  if (comTributos) {
    colocar(tributos, kDivisoriaTributos, divisoria - kDivisoriaTributos);
    divisoria = kDivisoriaTributos;
  }
  for (int k = 3; k >= 1; --k) {
    divisoria -= largura;
    colocar(linha[static_cast<size_t>(k)], divisoria, largura);
  }
  const double inicio = Controle("rliDivImposto0")->Left;
  linha[0].titulo->Left = inicio + 3;
  linha[0].valor->Left = linha[0].titulo->Left + 4;
  linha[0].valor->Width = divisoria - inicio - 10;
}

void TfrlDANFeRLPaisagem::PreencherTransporte() {
  TfrlDANFeRLRetrato::PreencherTransporte();
  if (rtl::Trim(fpNFe->Transp.Transporta.CNPJCPF).empty()) L("rllTransCNPJ").Caption.clear();
  // The turned title and the divider beside it run down the whole frame, further volumes too.
  const Shape& moldura = *FCaixaTransp.moldura;
  Element& divisoria = *Controle("rliTransp6");
  divisoria.Top = moldura.Top;
  divisoria.Height = moldura.Height;
  AjustarTitulo(*rlbTransp, moldura.Top, moldura.Height);
}

void TfrlDANFeRLPaisagem::PreencherFatura() {
  TfrlDANFeRLRetrato::PreencherFatura();
  const nfe::TNFe& nota = *fpNFe;
  if (nota.infNFe.Versao < 4 && nota.Ide.indPag == nfe::TqzdIndicadorPagamento::ipVista)
    L("rllFaturaTipo").Caption = "PAGAMENTO À VISTA";
}

// Frame of n slots: 27 high for one row and 12 more for each further row, the band 1 higher;
// the column dividers take the frame's top and height; the turned title in the band's middle.
void TfrlDANFeRLPaisagem::AjustarGradeParcelas(Band& b, int quantidade) {
  const int linhas = std::max(1, (quantidade + kParcelasPorLinha - 1) / kParcelasPorLinha);
  Element& moldura = *b.Find(b.Name + "Moldura");
  moldura.Height = 27 + 12 * (linhas - 1);
  b.Height = moldura.Height + 1;
  for (int coluna = 1; coluna < kParcelasPorLinha; ++coluna) {
    Element& divisoria = *b.Find(b.Name + "Divisoria" + std::to_string(coluna));
    divisoria.Top = moldura.Top;
    divisoria.Height = moldura.Height;
  }
  TituloGirado& titulo = Titulo(b);
  titulo.moldura->Top = moldura.Top;
  titulo.moldura->Height = moldura.Height;
  for (Label* l : titulo.linhas) {
    l->Top = 0;
    l->Height = b.Height;
  }
}

void TfrlDANFeRLPaisagem::PreencherDuplicatas() {
  const nfe::TNFe& nota = *fpNFe;
  Band& b = *rlbFatura;
  b.Visible = nota.Cobr.Dup.Count() > 0 && fpDANFe->ExibeCampoDuplicata;
  if (nota.Cobr.Dup.Count() == 0) return;
  const int n = PreencherSlotsDuplicatas(kSlotsParcelas);  // no more than 15 are printed
  // A single row has room for the short title only.
  L("rlbFaturaTitulo").Caption = n < 6 ? "DUPL" : "DUPLICATA";
  AjustarGradeParcelas(b, n);
}

void TfrlDANFeRLPaisagem::PreencherPagamentos() {
  const nfe::TNFe& nota = *fpNFe;
  Band& b = *rlbPagamentoReal;
  b.Visible = fpDANFe->ExibeCampoDePagamento == nfe::TqzdInformacoesDePagamento::eipQuadro && nota.pag.Count() > 0;
  if (!b.Visible) return;
  AjustarGradeParcelas(b, PreencherSlotsPagamentos(kSlotsParcelas));
}

// ---- Item lines ------------------------------------------------------------------------------------

void TfrlDANFeRLPaisagem::AjustarColunasItens() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const double larguraCodigo = danfe.LarguraCodProd;
  Memo& cabCodigo = M("rlmCabCodigo");
  Memo& cabDescricao = M("rlmCabDescricao");
  Element& divisoria = *Controle("rlsProd");
  Element& linhaDescricao = *Controle("LinhaDescricao");
  cabCodigo.Width = larguraCodigo;
  FItem.txtCodigo->Width = larguraCodigo;
  divisoria.Left = larguraCodigo + 2;
  linhaDescricao.Left = divisoria.Left;

  // The EAN column between code and description, or its room to the description.
  const bool ean = danfe.ExibeEAN();
  Label& cabEAN = L("rllCabEAN");
  Element& divisoriaEAN = *Controle("rlsEAN");
  Element& linhaEAN = *Controle("LinhaEAN");
  for (Element* e : {static_cast<Element*>(&cabEAN), static_cast<Element*>(txtEAN), &divisoriaEAN, &linhaEAN})
    e->Visible = ean;
  const double direitaCabecalho = Controle("rlsDivProd2")->Left;
  const double linhaNCM = Controle("LinhaNCM")->Left;
  double inicioCabecalho = divisoria.Left, inicioLinha = linhaDescricao.Left;
  if (ean) {
    cabEAN.Left = divisoria.Left + 2;
    txtEAN->Left = linhaDescricao.Left + 2;
    divisoriaEAN.Left = cabEAN.Right() + 2;
    linhaEAN.Left = txtEAN->Right() + 2;
    inicioCabecalho = divisoriaEAN.Left;
    inicioLinha = linhaEAN.Left;
  }
  cabDescricao.Left = inicioCabecalho + 2;
  cabDescricao.Width = direitaCabecalho - 3 - cabDescricao.Left;
  FItem.rlmDescricao->Left = inicioLinha + 2;
  FItem.rlmDescricao->Width = linhaNCM - inicioLinha - 24;

  cabCodigo.Top = 3;
  cabCodigo.Height = cabCodigo.Width <= 90 ? 14 : 7;
  cabCodigo.Lines = cabCodigo.Width < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO";
  const bool duasLinhas = cabDescricao.Width <= 128;
  cabDescricao.Top = duasLinhas ? 3 : 8;
  cabDescricao.Height = duasLinhas ? 14 : 7;
  cabDescricao.Lines = cabDescricao.Width < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO";

  int largura = 0, esquerda = 0;
  AjustarColunaDesconto(largura, esquerda);

  // The line is as high as the font's line, or the spacing asked for when that is larger.
  const double base = danfe.Fonte().Nome == TNomeFonte::nfCourierNew ? 10 : 11;
  FAlturaLinhaItem = base + 2 < danfe.EspacoEntreProdutos ? danfe.EspacoEntreProdutos : base;
  AjustarAlturaItem(FAlturaLinhaItem);
}

void TfrlDANFeRLPaisagem::AjustarColunaDesconto(int& ALarguraCampo, int& AEsquerda) {
  AjustarColunaDescontoCom({51, 180, 182, 62, 244, 247, 43, 10, 8, "rlsValorUnitario", "rlsValorTotal", "rlsDesconto"},
                           ALarguraCampo, AEsquerda);
}

void TfrlDANFeRLPaisagem::AjustarCabecalhoItens() {
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const nfe::TqzdCRT crt = fpNFe->Emit.CRT;
  const bool simples = crt == nfe::TqzdCRT::crtSimplesNacional || crt == nfe::TqzdCRT::crtMEI;
  Label& cst1 = L("rllCabCST1");
  Label& cst2 = L("rllCabCST2");
  cst1.Caption = simples ? "CSOSN" : "CST";
  cst2.Caption = simples ? "/ CST" : "";
  cst1.Font.Size = cst2.Font.Size = simples ? 4 : 5;
  // The discount as a percentage of the item's gross value never goes with the net total: the
  // component keeps the net total off from then on.
  if (danfe.ImprimeDescPorPercentual) {
    L("rllCabDesconto1").Caption = "PERC.(%)";
    danfe.ImprimeTotalLiquido = false;
  } else {
    L("rllCabDesconto1").Caption = "VALOR";
  }
  if (danfe.ImprimeTotalLiquido) {
    L("rllCabValorTotal2").Caption = "DESCONTO";
    L("rllCabDesconto2").Caption = "LÍQUIDO";
  }
}

void TfrlDANFeRLPaisagem::rlbItensBeforePrint(Band&, bool&) {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const nfe::TDetCollectionItem& det = *nota.Det[FNumItem];
  const nfe::TProd& prod = det.Prod;
  const nfe::TICMS& icms = det.Imposto.ICMS;
  CelulasItem& c = FItem;

  c.txtCodigo->Lines = prod.cProd;
  txtEAN->Caption = prod.cEAN;
  c.rlmDescricao->Lines = danfe.ManterXProd(nota, FNumItem);
  c.RLMemoInfAd->Lines =
      foundation::SubstituirTextoRapido(rtl::Trim(det.infAdProd), danfe.CaractereQuebraDeLinha(), "\n");
  RLBandInfAd->Visible = !c.RLMemoInfAd->Lines.empty() &&
                         danfe.ExibeInforAdicProduto == nfe::TinfAdcProd::infSeparadamente;
  c.txtNCM->Caption = prod.NCM;
  c.txtCST->Caption = dfe::OrigemMercadoriaParaCodigo(icms.orig) + danfe.ManterCst(nota.Emit.CRT, icms.CSOSN, icms.CST);
  c.txtCFOP->Caption = prod.CFOP;
  PreencherUnidadeQuantidadeValor(prod);
  auto dinheiro = [](double v) { return foundation::FormatarNumeroBrasil(v); };
  // The discount (or its percentage); with the net total the total column carries it and the
  // next column the value net of it.
  const double desconto = danfe.ManterVDesc(prod.vDesc, prod.vUnCom, prod.qCom.ToDouble());
  if (danfe.ImprimeTotalLiquido) {
    c.txtValorTotal->Caption = dinheiro(desconto);
    c.txtValorDesconto->Caption = danfe.ManterVprod(prod.vProd.ToDouble(), desconto);
  } else {
    c.txtValorTotal->Caption = dinheiro(prod.vProd.ToDouble());
    c.txtValorDesconto->Caption = dinheiro(desconto);
  }
  c.txtBaseICMS->Caption = dinheiro(icms.vBC.ToDouble());
  c.txtValorICMS->Caption = dinheiro(icms.vICMS.ToDouble());
  txtBaseICMSST->Caption = dinheiro(icms.vBCST.ToDouble());
  txtValorICMSST->Caption = dinheiro(icms.vICMSST.ToDouble());
  c.txtValorIPI->Caption = dinheiro(det.Imposto.IPI.vIPI.ToDouble());
  c.txtAliqICMS->Caption = dinheiro(icms.pICMS.ToDouble());
  c.txtAliqIPI->Caption = dinheiro(det.Imposto.IPI.pIPI.ToDouble());
  // The cells sit at the top of the line: it grows only for a cell of more than one line.
  CrescerLinhaItem({c.txtCodigo, c.rlmDescricao, c.txtUnidade, c.txtQuantidade, c.txtValorUnitario}, 0);
}

void TfrlDANFeRLPaisagem::rlbItensAfterPrint(Band&) {
  Label& fundo = *FItem.FundoItem;
  fundo.Color = FundoItem1->Color = fpCorDestaqueProdutos;
  fundo.Visible = !fundo.Visible && fpDANFe->AlternaCoresProdutos;
  FundoItem1->Visible = fundo.Visible;
}

void TfrlDANFeRLPaisagem::AjustarAlturaItem(double altura) {
  TfrlDANFeRLRetrato::AjustarAlturaItem(altura);
  pnlItens->Height = pnlItens1->Height = altura;
  FundoItem1->Height = altura;
}

}  // namespace orvo::reports
