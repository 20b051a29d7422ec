// reports/danfe_rl_retrato.cpp
#include "reports/danfe_rl_retrato.h"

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

// Tags of the kinds of text, which the font settings follow.
constexpr int kTagRecebemos = 1;
constexpr int kTagRazaoSocial = 4;
constexpr int kTagTitulo = 10;
constexpr int kTagInformacoes = 20;
constexpr int kTagTituloCaixa = 30;
constexpr int kTagValor = 703;
constexpr int kTagPortal = 704;

Label& Rotulo(Band& banda, const std::string& nome, const std::string& texto, double esquerda, double topo,
              double largura, double altura, int tag, double tamanho, bool negrito = false,
              Alignment alinhamento = Alignment::Left) {
  Label& l = banda.Add<Label>(nome);
  l.Caption = texto;
  l.Left = esquerda;
  l.Top = topo;
  l.Width = largura;
  l.Height = altura;
  l.Tag = tag;
  l.Font.Size = tamanho;
  l.Font.Bold = negrito;
  l.Alignment = alinhamento;
  return l;
}

Shape& Moldura(Band& banda, const std::string& nome, double esquerda, double topo, double largura, double altura) {
  Shape& s = banda.Add<Shape>(nome);
  s.Left = esquerda;
  s.Top = topo;
  s.Width = largura;
  s.Height = altura;
  return s;
}

Shape& Linha(Band& banda, const std::string& nome, Shape::Kind tipo, double esquerda, double topo, double comprimento) {
  Shape& s = banda.Add<Shape>(nome);
  s.ShapeKind = tipo;
  s.Left = esquerda;
  s.Top = topo;
  if (tipo == Shape::Kind::HorizontalLine)
    s.Width = comprimento;
  else
    s.Height = comprimento;
  return s;
}

report::Font* FonteDe(Element& e) {
  if (auto* l = dynamic_cast<Label*>(&e)) return &l->Font;
  if (auto* m = dynamic_cast<Memo*>(&e)) return &m->Font;
  return nullptr;
}

// The address's number part: ", " and the number, nothing for the number "0".
std::string ParteNumero(const std::string& nro) { return nro == "0" ? std::string() : ", " + nro; }

bool TemHora(rtl::TDateTime data) { return data - std::floor(data) > 1e-9; }

}  // namespace

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(dfe::TPosRecibo APosCanhoto) {
  RLNFe.Title = "Danfe Retrato";
  RLNFe.PageSetup.PaperSize = report::PaperSize::A4;
  RLNFe.PageSetup.LeftMargin = RLNFe.PageSetup.RightMargin = 7;
  RLNFe.PageSetup.TopMargin = RLNFe.PageSetup.BottomMargin = 7;
  CriarBandas(APosCanhoto);

  RLNFe.BeforePrint = [this](report::Report&, bool&) {
    PrepararRelatorio();
    RLNFe.Title = foundation::FiltrarDigitos(fpNFe->infNFe.ID);
    if (fpDANFe->TamanhoLogoHeight == 0 && fpDANFe->TamanhoLogoWidth == 0 && fpDANFe->LogoemCima) {
      report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
      logo.Left = 8, logo.Top = 16, logo.Width = 258, logo.Height = 42;
      Memo& nome = M("rlmEmitente");
      nome.Left = 8, nome.Top = 58, nome.Width = 255, nome.Height = 28;
      Memo& endereco = M("rlmEndereco");
      endereco.Left = 8, endereco.Top = 80, endereco.Width = 255, endereco.Height = 25;
    }
  };
  RLNFe.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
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
}

// ---- Design --------------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::CriarBandas(dfe::TPosRecibo APosCanhoto) {
  auto banda = [this](BandType tipo, const char* nome, double altura) -> Band* {
    Band* b = &RLNFe.AddBand(tipo, nome, altura);
    FBandas.push_back(b);
    return b;
  };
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
  rlbItens = &subItens->AddBand(BandType::Detail, "rlbItens", 12);
  RLBandInfAd = &subItens->AddBand(BandType::Detail, "RLBandInfAd", 14);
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
  FCaixaImposto = CriarCaixa(*rlbImposto, "CÁLCULO DO IMPOSTO", 11,
                             {{{"BASE DE CÁLCULO DO ICMS", "rllBaseICMS", 0, 124, D},
                               {"VALOR DO ICMS", "rllValorICMS", 124, 124, D},
                               {"BASE CÁLC. ICMS SUBST.", "rllBaseICMSST", 248, 124, D},
                               {"VALOR DO ICMS SUBST.", "rllValorICMSST", 372, 124, D},
                               {"VALOR APROX. DOS TRIBUTOS", "rllTotalTributos", 496, 123, D},
                               {"VALOR TOTAL DOS PRODUTOS", "rllTotalProdutos", 619, 123, D}},
                              {{"VALOR DO FRETE", "rllValorFrete", 0, 124, D},
                               {"VALOR DO SEGURO", "rllValorSeguro", 124, 124, D},
                               {"DESCONTO", "rllDescontos", 248, 124, D},
                               {"OUTRAS DESP. ACESS.", "rllAcessorias", 372, 124, D},
                               {"VALOR DO IPI", "rllValorIPI", 496, 123, D},
                               {"VALOR TOTAL DA NOTA", "rllTotalNF", 619, 123, D}}});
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

  // Status band of a cancelled or denied document: white letters on grey across the page.
  Shape& fundo = Moldura(*rlbCanceladaDenegada, "rliCanceladaDenegada", 0, 2, kLarguraBanda, 26);
  fundo.Color = report::clGray;
  fundo.PenStyle = report::PenStyle::Clear;
  Label& cancelada = Rotulo(*rlbCanceladaDenegada, "rllCanceladaDenegada", "", 0, 5, kLarguraBanda, 20, 0, 14, true,
                            Alignment::Center);
  cancelada.Font.Color = report::clWhite;
  rlbCanceladaDenegada->Visible = false;

  Label& aviso = Rotulo(*rlbAvisoContingencia, "rllAvisoContingencia", "", 0, 2, kLarguraBanda, 16, 0, 10, true,
                        Alignment::Center);
  aviso.Color = report::clGray;
  aviso.Font.Color = report::clWhite;
  aviso.Layout = report::VerticalAlignment::Center;
  Rotulo(*rlbAvisoContingencia, "rllContingencia", "", 0, 21, kLarguraBanda, 12, 0, 7, false, Alignment::Center);
  rlbAvisoContingencia->Visible = false;

  Rotulo(*rlbCabecalhoItens, "rllTituloItens", "DADOS DO PRODUTO / SERVIÇOS", 0, 2, kLarguraBanda, 11,
         kTagTituloCaixa, 7, true);

  // Additional information (its texts are laid in by the totals part) and the homologation mark.
  Rotulo(*rlbDadosAdicionais, "rllDadosAdicionais", "DADOS ADICIONAIS", 0, 0, 200, 11, kTagTituloCaixa, 7, true);
  Moldura(*rlbDadosAdicionais, "rliDadosAdicionais", 0, 11, kLarguraBanda, 145);
  Linha(*rlbDadosAdicionais, "rliDadosAdicionais1", Shape::Kind::VerticalLine, 495, 11, 145);
  Rotulo(*rlbDadosAdicionais, "rllInformacoesComplementares", "INFORMAÇÕES COMPLEMENTARES", 3, 12, 300, 8,
         kTagTitulo, 5);
  Rotulo(*rlbDadosAdicionais, "rllReservadoFisco", "RESERVADO AO FISCO", 498, 12, 200, 8, kTagTitulo, 5);
  Memo& infCpl = rlbDadosAdicionais->Add<Memo>("rlmDadosAdicionais");
  infCpl.Left = 3, infCpl.Top = 22, infCpl.Width = 489, infCpl.Height = 130, infCpl.Tag = kTagInformacoes;
  infCpl.Font.Size = 8;
  Label& homologacao = Rotulo(*rlbDadosAdicionais, "rllHomologacao", "", 0, 60, kLarguraBanda, 20, 0, 12, true,
                              Alignment::Center);
  homologacao.Font.Color = report::clRed;
  homologacao.Visible = false;

  rliMarcaDagua1 = &RLNFe.Background().Add<report::Image>("rliMarcaDagua1");
  rliMarcaDagua1->Width = 327;
  rliMarcaDagua1->Height = 234;
  rliMarcaDagua1->Left = (RLNFe.PageWidth() - 327) / 2;
  rliMarcaDagua1->Top = 300;
  rliMarcaDagua1->Center = true;
  rliMarcaDagua1->Scaled = true;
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
  Memo& frase = b.Add<Memo>("rlmRecebemosDeBarra");
  frase.Left = 4, frase.Top = 2, frase.Width = 440, frase.Height = 20, frase.Tag = kTagInformacoes;
  frase.Font.Name = "Courier New";
  frase.Font.Size = 6;
  Memo& resumo = b.Add<Memo>("rlmResumoBarra");
  resumo.Left = 4, resumo.Top = 17, resumo.Width = 440, resumo.Height = 12, resumo.Tag = kTagInformacoes;
  resumo.Font.Name = "Courier New";
  resumo.Font.Size = 6;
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

  Rotulo(b, "rllDANFE", "DANFE", 276, 2, 150, 18, 0, 14, true, Alignment::Center);
  Rotulo(b, "rllDocumento1", "DOCUMENTO AUXILIAR DA", 276, 20, 150, 9, 0, 6, false, Alignment::Center);
  Rotulo(b, "rllDocumento2", "NOTA FISCAL ELETRÔNICA", 276, 29, 150, 9, 0, 6, false, Alignment::Center);
  Rotulo(b, "rllTipoEntrada", "0 - ENTRADA", 286, 44, 90, 10, 0, 7);
  Rotulo(b, "rllTipoSaida", "1 - SAÍDA", 286, 56, 90, 10, 0, 7);
  Moldura(b, "rliTipoEntrada", 390, 43, 25, 25);
  Rotulo(b, "rllEntradaSaida", "", 390, 46, 25, 18, 0, 12, true, Alignment::Center);
  Rotulo(b, "rllNumNF1", "", 276, 72, 150, 13, 0, 10, true, Alignment::Center);
  Rotulo(b, "rllSERIE1", "", 276, 86, 150, 12, 0, 9, true, Alignment::Center);
  auto& folha = b.Add<report::SystemInfo>("rliFolha");
  folha.Info = report::SystemInfo::Kind::PageOfPages;
  folha.Caption = "fl. ";
  folha.Left = 276, folha.Top = 99, folha.Width = 150, folha.Height = 12;
  folha.Font.Size = 9;
  folha.Font.Bold = true;
  folha.Alignment = Alignment::Center;

  Moldura(b, "rliChave", 429, 0, 313, kAlturaMolduraEmitente);
  Linha(b, "rliChave2", Shape::Kind::HorizontalLine, 429, 48, 313);
  Linha(b, "rliChave3", Shape::Kind::HorizontalLine, 429, 78, 313);
  Label& motivo = Rotulo(b, "rllXmotivo", "", 435, 5, 298, 40, 0, 14, true, Alignment::Center);
  motivo.Font.Color = report::clRed;
  motivo.Layout = report::VerticalAlignment::Center;
  report::Barcode& barra = b.Add<report::Barcode>("rlbCodigoBarras");
  barra.Symbology = barcode::Symbology::Code128C;
  barra.Left = 435, barra.Top = 5, barra.Width = 298, barra.Height = 40;
  // Whole-unit modules centred in the area leave the quiet zone readers need beside the frame.
  barra.ModuleWidth = 1;
  barra.Alignment = Alignment::Center;
  Rotulo(b, "rllChaveAcesso", "CHAVE DE ACESSO", 432, 50, 200, 8, kTagTitulo, 5);
  Label& chave = Rotulo(b, "rllChave", "", 432, 60, 300, 14, kTagValor, 9, true);
  chave.AutoSize = true;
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

// ---- Look-ups ---------------------------------------------------------------------------------------

Element* TfrlDANFeRLRetrato::Controle(const std::string& nome) const {
  for (Band* b : FBandas)
    if (Element* e = b->Find(nome)) return e;
  if (Element* e = rlbItens->Find(nome)) return e;
  return RLBandInfAd->Find(nome);
}

std::string TfrlDANFeRLRetrato::Texto(const std::string& nome) const {
  Element* e = Controle(nome);
  if (auto* l = dynamic_cast<Label*>(e)) return l->Caption;
  if (auto* m = dynamic_cast<Memo*>(e)) return m->Lines;
  return {};
}

Label& TfrlDANFeRLRetrato::L(const std::string& nome) const { return *static_cast<Label*>(Controle(nome)); }
Memo& TfrlDANFeRLRetrato::M(const std::string& nome) const { return *static_cast<Memo*>(Controle(nome)); }

void TfrlDANFeRLRetrato::Escalar(double fator) {
  auto escalar = [fator](Band& b) {
    b.Height *= fator;
    for (const auto& e : b.Controls()) {
      e->Left *= fator, e->Top *= fator, e->Width *= fator, e->Height *= fator;
      if (report::Font* f = FonteDe(*e)) f->Size *= fator;
    }
  };
  for (Band* b : FBandas) escalar(*b);
  escalar(*rlbItens);
  escalar(*RLBandInfAd);
}

// ---- Preparation ------------------------------------------------------------------------------------

void TfrlDANFeRLRetrato::PrepararRelatorio() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  TDFeReportFortes::AjustarMargem(RLNFe, danfe);
  rlbCanceladaDenegada->Visible = false;
  rlbItens->Height = danfe.EspacoEntreProdutos >= 13 ? danfe.EspacoEntreProdutos : 12;

  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  if (!TDFeReportFortes::CarregarLogo(logo, danfe.Logo)) {
    M("rlmEndereco").Left = M("rlmEmitente").Left;
    M("rlmEndereco").Width = M("rlmEmitente").Width;
  }
  std::error_code ec;
  if (!danfe.MarcadAgua.empty() && std::filesystem::is_regular_file(danfe.MarcadAgua, ec))
    rliMarcaDagua1->LoadFromFile(danfe.MarcadAgua);

  // Stub summary and the homologation mark.
  Label& resumo = L("rllResumo");
  const double linhaCanhoto = danfe.ExibeResumoCanhoto ? 25 : 15;
  resumo.Visible = danfe.ExibeResumoCanhoto;
  if (danfe.ExibeResumoCanhoto)
    resumo.Caption = !danfe.TextoResumoCanhoto.empty()
                         ? danfe.TextoResumoCanhoto
                         : "EMISSÃO: " + foundation::DataParaTexto(nota.Ide.dEmi, "DD/MM/YYYY") + "  -  " +
                               "DEST. / REM.: " + nota.Dest.xNome + "  -  " + "VALOR TOTAL: R$ " +
                               foundation::FormatarNumeroBrasil(nota.Total.ICMSTot.vNF.ToDouble());
  Shape& canhoto = *static_cast<Shape*>(Controle("rliCanhoto"));
  Shape& linha1 = *static_cast<Shape*>(Controle("rliCanhoto1"));
  Shape& divisor = *static_cast<Shape*>(Controle("rliCanhoto2"));
  linha1.Top = linhaCanhoto;
  divisor.Top = linhaCanhoto;
  divisor.Height = canhoto.Bottom() - linhaCanhoto;
  L("rllDataRecebimento").Top = linhaCanhoto + 3;
  L("rllIdentificacao").Top = linhaCanhoto + 3;
  Label& homologacao = L("rllHomologacao");
  homologacao.Visible = nota.Ide.tpAmb == dfe::TOrvoTipoAmbiente::taHomologacao;
  if (homologacao.Visible) homologacao.Caption = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";

  PreencherStatus();

  // Pre-printed paper already carries the fixed parts of the page.
  if (danfe.FormularioContinuo)
    for (const char* nome : {"rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe",
                             "rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rliDivisao", "rliTipoEntrada",
                             "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada", "rllTipoSaida",
                             "rllIdentificacaoEmitente", "rliLogo", "rlmEmitente", "rlmEndereco", "rliEmitente",
                             "rllChaveAcesso", "rliChave", "rliChave2", "rliChave3"})
      Controle(nome)->Visible = false;

  if (danfe.TamanhoLogoHeight == 0 && danfe.TamanhoLogoWidth == 0 && danfe.ExpandeLogoMarca) {
    M("rlmEmitente").Visible = false;
    M("rlmEndereco").Visible = false;
    logo.Left = 2, logo.Top = 14, logo.Width = 268, logo.Height = 101;
    TDFeReportFortes::AjustarLogo(logo, danfe.ExpandeLogoMarcaConfig());
  }

  AjustarFontes();
  AjustarAlturaLinhas();
  PreencherIdentificacao();
  PreencherEmitente();
  PreencherDestinatario();
  PreencherEntrega();
  PreencherRetirada();
  PosicionarCanhoto();
  fpQuantItens = nota.Det.Count();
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
  if (fpDANFe->Cancelada) {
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
  const char* familia = courier ? "Courier New" : fonte.Nome == TNomeFonte::nfArial ? "Arial" : "Times New Roman";
  for (Band* b : FBandas) {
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
          l->Height = report::TextHeight(l->Font, "Ág", 0);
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
  Label& portal3 = L("rllDadosVariaveis1c");
  portal1.Visible = portal2.Visible = portal3.Visible = false;
  const std::string protocoloAutorizacao =
      nota.procNFe.nProt + " " +
      (nota.procNFe.dhRecbto == 0 ? "" : foundation::DataHoraParaTexto(nota.procNFe.dhRecbto, "DD/MM/YYYY hh:nn:ss"));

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
      portal1.Visible = portal2.Visible = portal3.Visible = nota.procNFe.cStat > 0;
      protocolo.Caption = !danfe.Protocolo.empty() ? danfe.Protocolo : protocoloAutorizacao;
      break;
    case TOrvoTipoEmissao::teOffLine: break;
  }
  if (nota.Ide.dhCont > 0 && !nota.Ide.xJust.empty())
    L("rllContingencia").Caption = "Data / Hora da entrada em contingência: " +
                                   foundation::DataHoraParaTexto(nota.Ide.dhCont) +
                                   " Motivo contingência: " + nota.Ide.xJust;
}

void TfrlDANFeRLRetrato::PreencherEmitente() {
  const nfe::TNFe& nota = *fpNFe;
  TOrvoNFeDANFeRL& danfe = *fpDANFe;
  const auto& e = nota.Emit.EnderEmit;
  if (FRecebemoDe.empty()) FRecebemoDe = L("rllRecebemosDe").Caption;
  std::string frase = FRecebemoDe;
  if (const size_t at = frase.find("%s"); at != std::string::npos) frase.replace(at, 2, nota.Emit.xNome);
  L("rllRecebemosDe").Caption = frase;
  L("rllInscricaoEstadual").Caption = nota.Emit.IE;
  L("rllInscrEstSubst").Caption = nota.Emit.IEST;
  L("rllCNPJ").Caption = foundation::MascararCNPJouCPF(nota.Emit.CNPJCPF);
  Memo& nome = M("rlmEmitente");
  Memo& endereco = M("rlmEndereco");
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  const Shape& moldura = *static_cast<Shape*>(Controle("rliEmitente"));
  endereco.Clear();
  if (danfe.TamanhoLogoHeight == 0 && danfe.TamanhoLogoWidth == 0) {
    nome.AutoSize = endereco.AutoSize = false;
    nome.Lines = danfe.ManterNomeImpresso(nota.Emit.xNome, nota.Emit.xFant);
    endereco.Top = nome.Bottom();
    const std::string complemento = rtl::Trim(e.xCpl);
    endereco.AddLine(rtl::Trim(e.xLgr) + ParteNumero(e.nro) + " " + (complemento.empty() ? "" : complemento) + " - " +
                     rtl::Trim(e.xBairro) + " - CEP:" + foundation::MascararCEPNumerico(e.CEP) + " - " + e.xMun +
                     " - " + e.UF);
    endereco.AddLine("TEL: " + foundation::MascararTelefone(e.fone));
    if (!danfe.Site.empty()) endereco.AddLine(danfe.Site);
    if (!danfe.Email.empty()) endereco.AddLine(danfe.Email);
    endereco.Height = moldura.Height - endereco.Top - 15;
  } else {
    nome.AutoSize = endereco.AutoSize = true;
    nome.Lines = nota.Emit.xNome;
    endereco.AddLine(e.xLgr + ParteNumero(e.nro) + " " + e.xCpl + " - " + e.xBairro + " - " + e.xMun + " - " + e.UF +
                     " - " + foundation::MascararCEP(std::to_string(e.CEP)) + " - " +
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
  L("rllDestCEP").Caption = foundation::MascararCEPNumerico(e.CEP);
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
  L(p + "CEP").Caption = foundation::MascararCEPNumerico(local.CEP);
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
  if (fpDANFe->PosCanhoto == dfe::TPosRecibo::prRodape && RLNFe.PageNumber() == 1)
    rodape += rlbDivisaoRecibo->Height + (rlbReciboHeader->Visible ? rlbReciboHeader->Height : rlbReciboHeaderBarra->Height);
  const double topoDados = RLNFe.PageHeight() - report::MmToUnits(RLNFe.PageSetup.BottomMargin) - rodape;
  const double topoItens = rlbCabecalhoItens->PrintedTop();
  rliMarcaDagua1->Top = std::trunc(topoItens + std::trunc((topoDados - topoItens) / 2) - std::trunc(rliMarcaDagua1->Height / 2));
}

}  // namespace orvo::reports
