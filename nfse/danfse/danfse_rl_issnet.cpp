// nfse/danfse/danfse_rl_issnet.cpp
#include "nfse/danfse/danfse_rl_issnet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "nfse/danfse/danfse_rl_campos.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "platform/report/graphics.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using namespace campos_danfse;

// The width between the margins of an A4 sheet at the form's own margins (6 mm each side).
static constexpr double kLarguraISSnet = 748;
// The provider block: where its logo stands and what its fields take beside it.
static constexpr double kLogoPrestEsquerda = 4;
static constexpr double kLogoPrestLargura = 100;
// The QR code of the note's address beside the provider's dates.
static constexpr double kQRCodeISSnetLado = 115;

TfrlXDANFSeRLISSnet::TfrlXDANFSeRLISSnet() {
  IniciarRelatorio(6);
  CriarCabecalho();
  CriarPrestador();
  CriarDadosNota();
  CriarTomador();
  CriarItens();
  CriarConstrucao();
  CriarISSQN();
  CriarOutrasInformacoes();
  CriarCanhoto();

  LigarBandas();
  rlbDadosNota->BeforePrint = [this](Band&, bool&) { rlbDadosNotaBeforePrint(); };
  rlbItens->BeforePrint = [this](Band&, bool&) { rlbItensBeforePrint(); };
  rbConstrucao->BeforePrint = [this](Band&, bool& PrintIt) { PrintIt = rbConstrucaoBeforePrint(); };
}

std::string TfrlXDANFSeRLISSnet::Moeda(double valor) {
  return foundation::FormatarNumeroBrasil(std::round(valor * 10000) / 10000, "R$ ,0.00");
}

// The sizes of the heading's three lines of the city hall.
constexpr double kTamanhosDaPrefeitura[3] = {11, 9, 9};

// ---- The bands ---------------------------------------------------------------------------

void TfrlXDANFSeRLISSnet::CriarCabecalho() {
  const double L = kLarguraISSnet;
  Band& b = *(rlbCabecalho = &FBandas.Nova(BandType::Header, "rlbCabecalho", 70));
  b.Borders.SetAll(true);
  NovaImagem(b, "rliLogo", 4, 4, 150, 62);
  Rotulo(b, "rlmPrefeitura1", "", 160, 6, 270, 18, 0, kTamanhosDaPrefeitura[0], true, Alignment::Center);
  Rotulo(b, "rlmPrefeitura2", "", 160, 26, 270, 16, 0, kTamanhosDaPrefeitura[1], true, Alignment::Center);
  Rotulo(b, "rlmPrefeitura3", "", 160, 44, 270, 16, 0, kTamanhosDaPrefeitura[2], false, Alignment::Center);
  Linha(b, "", Shape::Kind::VerticalLine, 436, 0, 70);
  Memo& titulo = Memorando(b, "rlmTitulo", 440, 14, 170, 40, 0, 11, true);
  titulo.Lines = "Nota FIscal de Serviço\nEletrônica - NFS-e";
  titulo.Alignment = Alignment::Center;
  Linha(b, "", Shape::Kind::VerticalLine, 614, 0, 70);
  Celula(b, "rllNumNF0", "Número do Documento", 614, 2, L - 614, Alignment::Center, 10);
  Linha(b, "", Shape::Kind::HorizontalLine, 614, 35, L - 614);
  Celula(b, "rllSerie", "Série do Documento", 614, 37, L - 614, Alignment::Center, 10);
}

void TfrlXDANFSeRLISSnet::CriarPrestador() {
  const double L = kLarguraISSnet;
  Band& b = *(rlbPrestador = &FBandas.Nova(BandType::Title, "rlbPrestador", 136));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloPrestador", "Dados do Prestador de Serviço", 0, 2, L, 13, 0, 9, true, Alignment::Center);
  NovaImagem(b, "rliPrestLogo", kLogoPrestEsquerda, 18, kLogoPrestLargura, 80);
  const double x = kLogoPrestEsquerda + kLogoPrestLargura + 6;
  Rotulo(b, "rllPrestNome", "", x, 20, 490 - x, 14, 0, 9, true);
  Rotulo(b, "rllPrestNomeFantasia", "", x, 35, 490 - x, 12, 0, 8);
  Memorando(b, "rlmEndPrestador", x, 49, 490 - x, 36, 0, 7);
  Rotulo(b, "rllPrestCNPJ_Titulo", "CPF/CNPJ:", x, 90, 52, 12, 0, 7, true);
  Rotulo(b, "rllPrestCNPJ", "", x + 52, 90, 140, 12, 0, 8);
  Rotulo(b, "rllPrestInscMunicipal_Titulo", "I.M.:", x, 104, 24, 12, 0, 7, true);
  Rotulo(b, "rllPrestInscMunicipal", "", x + 24, 104, 140, 12, 0, 8);
  Campo(b, "rllPrestInscEstadual", "I.E.:", 300, 104, 24, 160);

  Linha(b, "", Shape::Kind::VerticalLine, 494, 16, 120);
  Celula(b, "rllDataGeracao", "Data de Geração da NFS-e", 494, 16, 130);
  Celula(b, "rllCompetencia", "Data de Competência/Emissão", 494, 46, 130);
  // The code takes the cell's whole height under its caption: one too long for a line goes on two.
  Rotulo(b, "rllCodVerificacao_Titulo", "Cód de Autenticidade", 497, 78, 124, 10, 0, 6, true);
  Memorando(b, "rllCodVerificacao", 497, 89, 124, 17, 0, 8, true).WordWrap = false;
  Celula(b, "rllResponsavelRetencao", "Responsável pela Retenção", 494, 106, 130);
  NovoQRCode(b);
}

void TfrlXDANFSeRLISSnet::CriarDadosNota() {
  const double L = kLarguraISSnet;
  Band& b = *(rlbDadosNota = &FBandas.Nova(BandType::Title, "rlbDadosNota", 88));
  b.Borders.SetAll(true);
  const double terco = L / 3;
  Rotulo(b, "", "Identificação da Nota Fiscal Eletrônica", 0, 2, L, 13, 0, 9, true, Alignment::Center);
  Celula(b, "rllNaturezaOperacao", "Natureza da Operação", 0, 14, terco);
  Celula(b, "rllLocalServicos", "Local dos Serviços", terco, 14, terco);
  Celula(b, "rllMunicipioIncidencia", "Município Incidência", 2 * terco, 14, terco);
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 44, L);
  Rotulo(b, "", "RPS - Recibo Provisórios de Serviço", 0, 46, L, 13, 0, 9, true, Alignment::Center);
  Celula(b, "rllNumeroRps", "Número do RPS", 0, 58, terco);
  Celula(b, "rllSerieRps", "Série do RPS", terco, 58, terco);
  Celula(b, "rllDataRps", "Data de Emissão do RPS", 2 * terco, 58, terco);
}

void TfrlXDANFSeRLISSnet::CriarTomador() {
  const double L = kLarguraISSnet;
  Band& b = *(rlbTomador = &FBandas.Nova(BandType::Title, "rlbTomador", 96));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloTomador", "Dados do Tomador de Serviço", 0, 3, L, 13, 0, 9, true, Alignment::Center);
  Campo(b, "rllTomaNome", "Nome/Razão Social:", 4, 20, 90, L - 98);
  Campo(b, "rllTomaCNPJ", "CPF/CNPJ:", 4, 34, 90, 150);
  FBandas.L("rllTomaCNPJ_Titulo").Name = "lbIdentificacao";
  Campo(b, "rllTomaInscMunicipal", "I.M.:", 250, 34, 30, 160);
  Campo(b, "rllTomaInscEstadual", "I.E.:", 466, 34, 30, L - 500);
  Campo(b, "rllTomaEndereco", "Endereço:", 4, 48, 90, L - 98);
  Campo(b, "rllTomaComplemento", "Complemento:", 4, 62, 90, 250);
  Campo(b, "rllTomaCEP", "CEP:", 350, 62, 30, 100);
  Campo(b, "rllTomaMunicipio", "Município:", 4, 76, 90, 200);
  Campo(b, "rllTomaUF", "UF:", 300, 76, 20, 30);
  Campo(b, "rllTomaTelefone", "Telefone:", 356, 76, 46, 110);
  Campo(b, "rllTomaEmail", "E-mail:", 516, 76, 36, L - 556);
}

void TfrlXDANFSeRLISSnet::CriarItens() {
  const double L = kLarguraISSnet;
  Band& h = *(rlbHeaderItens = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItens", 18));
  h.Borders.SetAll(true);
  Rotulo(h, "rllTituloDiscriminacao", "Descrição dos Serviços", 0, 3, L, 13, 0, 9, true, Alignment::Center);

  Band& d = *(rlbHeaderItensDetalhado = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItensDetalhado", 16));
  d.Borders.SetAll(true);
  Rotulo(d, "", "Qtde", 4, 2, 56, 12, 0, 7, true, Alignment::Right);
  Rotulo(d, "", "Descrição", 66, 2, 470, 12, 0, 7, true);
  Rotulo(d, "", "Valor", 540, 2, 96, 12, 0, 7, true, Alignment::Right);
  Rotulo(d, "", "Total", 640, 2, L - 644, 12, 0, 7, true, Alignment::Right);

  Band& i = *(rlbItens = &FBandas.Nova(BandType::Detail, "rlbItens", 20));
  i.AutoExpand = true;
  i.Borders.SetAll(true);
  Memo& descricao = Memorando(i, "rlmDescricao", 4, 3, L - 8, 14, 0, 8);
  descricao.AutoSize = true;

  Band& s = NovaBandaDeItens(subItens, rlbItensServico);
  Rotulo(s, "txtQuantidade", "", 4, 1, 56, 12, 0, 7, false, Alignment::Right);
  Memo& item = Memorando(s, "txtServicoDescricao", 66, 1, 470, 12, 0, 7);
  item.AutoSize = true;
  Rotulo(s, "txtValorUnitario", "", 540, 1, 96, 12, 0, 7, false, Alignment::Right);
  Rotulo(s, "txtValorTotal", "", 640, 1, L - 644, 12, 0, 7, false, Alignment::Right);
}

void TfrlXDANFSeRLISSnet::CriarConstrucao() {
  const double L = kLarguraISSnet;
  Band& b = *(rbConstrucao = &FBandas.Nova(BandType::Summary, "rbConstrucao", 34));
  b.AutoExpand = true;
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloConstCivil", "Construção Civil", 4, 3, 120, 12, 0, 8, true);
  Campo(b, "rllCodigoObra", "Código da Obra:", 130, 3, 76, 220);
  Campo(b, "rllCodigoArt", "Código ART:", 440, 3, 60, L - 504);
  NovoAviso(b, "rllMsgTeste", 4, 18, L - 8);
}

void TfrlXDANFSeRLISSnet::CriarISSQN() {
  const double L = kLarguraISSnet;
  Band& b = *(rlbISSQN = &FBandas.Nova(BandType::Summary, "rlbISSQN", 146));
  b.Borders.SetAll(true);
  Rotulo(b, "", "Detalhamento dos Tributos", 0, 2, L, 13, 0, 9, true, Alignment::Center);
  const double sexto = L / 6;
  Celula(b, "rllAtividadeMunicipio", "Atividade do Município", 0, 16, 2 * sexto);
  Celula(b, "rllAliquota", "Alíquota", 2 * sexto, 16, sexto * 0.6);
  Celula(b, "rllItemLista", "Item da LC116/2003", 2.6 * sexto, 16, sexto * 0.8);
  Celula(b, "rllCodigoNBS", "Cód. NBS", 3.4 * sexto, 16, sexto * 0.8);
  Celula(b, "rllCodigoCnae", "Cód. CNAE", 4.2 * sexto, 16, sexto * 0.8);
  Celula(b, "rllISSRetido", "ISSQN Retido", 5 * sexto, 16, sexto);
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 46, L);
  const double quinto = L / 5;
  const char* valores[][2] = {{"rllValorServicos", "Valor Total dos Serviços"},
                              {"rllDescIncondicionado", "Desconto Incondicionado"},
                              {"rllValorDeducoes", "Deduções Base Cáculo"},
                              {"rllBaseCalc", "Base de Cáculo"},
                              {"rllValorISS", "Total do ISSQN"},
                              {"rllDescCondicionado", "Desconto Condicionado"},
                              {"rllValorPIS", "PIS"},
                              {"rllValorCOFINS", "COFINS"},
                              {"rllValorIR", "IRRF"},
                              {"rllValorINSS", "INSS"},
                              {"rllValorCSLL", "CSLL"},
                              {"rllOutrasRetencoes", "Outras Retenções"},
                              {"rllValorIssRetido", "Valor ISSQN Retido"},
                              {"rllValorLiquido", "Valor Líquido da Nota Fiscal"}};
  for (int i = 0; i < 14; ++i) {
    const double largura = i == 13 ? 2 * quinto : quinto;
    Celula(b, valores[i][0], valores[i][1], (i % 5) * quinto, 48 + (i / 5) * 32, largura, Alignment::Right);
  }
  for (double topo : {78.0, 110.0}) Linha(b, "", Shape::Kind::HorizontalLine, 0, topo, L);
}

void TfrlXDANFSeRLISSnet::CriarOutrasInformacoes() {
  const double L = kLarguraISSnet;
  Band& b = *(rbOutrasInformacoes = &FBandas.Nova(BandType::Summary, "rbOutrasInformacoes", 30));
  b.AutoExpand = true;
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloOutrasInformacoes", "Informações Adicionais", 4, 3, 300, 12, 0, 8, true);
  Memo& dados = Memorando(b, "rlmDadosAdicionais", 4, 16, L - 8, 12, 0, 8);
  dados.AutoSize = true;

  Band& r = *(RLBand1 = &FBandas.Nova(BandType::Summary, "RLBand1", 14));
  Rotulo(r, "rllDataHoraImpressao", "", 0, 1, 330, 12, 0, 7);
  Rotulo(r, "rllSistema", "", 330, 1, 250, 12, 0, 7);
  Rotulo(r, "rllSite", "", 580, 1, L - 580, 12, 0, 7, false, Alignment::Right);
}

void TfrlXDANFSeRLISSnet::CriarCanhoto() { rlbCanhoto = &NovoCanhoto(FBandas, kLarguraISSnet); }

// ---- Filling ---------------------------------------------------------------------------

void TfrlXDANFSeRLISSnet::RLNFSeBeforePrint() {
  FProvider = Provedor();
  IniciarNota(ConfigGeral().DetalharServico, *rlbHeaderItensDetalhado, *subItens, rlbItens);
  FItem = 0;
}

void TfrlXDANFSeRLISSnet::rlbCabecalhoBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  const bool titulos = !CarregarLogoPrincipal(logo, danfse, 7, 4, 580, 62);
  // The heading in up to three lines; a fourth part onwards stays on the third line.
  std::string partes[3];
  std::string resto = danfse.Prefeitura;
  for (int i = 0; i < 3; ++i) {
    const size_t fim = i < 2 ? resto.find(';') : std::string::npos;
    partes[i] = ComQuebras(resto.substr(0, fim));
    resto = fim == std::string::npos ? "" : resto.substr(fim + 1);
  }
  // A line too wide for its place (a city hall's name in capitals) is printed smaller, down to
  // 6 pt, instead of being cut at the place's edges.
  for (int i = 0; i < 3; ++i) {
    Label& rotulo = FBandas.L("rlmPrefeitura" + std::to_string(i + 1));
    rotulo.Caption = partes[i];
    rotulo.Visible = titulos;
    rotulo.Font.Size = kTamanhosDaPrefeitura[i];
    while (rotulo.Font.Size > 6 && report::TextWidth(rotulo.Font, rotulo.Caption) > rotulo.Width)
      rotulo.Font.Size -= 0.5;
  }
  FBandas.L("rllNumNF0").Caption = fpNFSe->Numero;
}

void TfrlXDANFSeRLISSnet::rlbPrestadorBeforePrint() {
  const TPrestadorConfig& p = fpDANFSe->Prestador();
  const TNFSe& nota = *fpNFSe;
  // The provider's logo only from a file; picture data leaves the place to the fields.
  report::Image& logo = *static_cast<report::Image*>(Controle("rliPrestLogo"));
  std::error_code erro;
  const bool arquivo = !p.Logo.empty() && std::filesystem::is_regular_file(p.Logo, erro);
  logo.Clear();
  if (arquivo) TDFeReportFortes::CarregarLogo(logo, p.Logo);
  logo.Visible = arquivo;
  Label& nome = FBandas.L("rllPrestNome");
  Label& fantasia = FBandas.L("rllPrestNomeFantasia");
  Memo& endereco = FBandas.M("rlmEndPrestador");
  Label& cnpjTitulo = FBandas.L("rllPrestCNPJ_Titulo");
  Label& cnpj = FBandas.L("rllPrestCNPJ");
  Label& imTitulo = FBandas.L("rllPrestInscMunicipal_Titulo");
  Label& im = FBandas.L("rllPrestInscMunicipal");
  if (arquivo) {
    const double x = logo.Left + logo.Width + 6;
    nome.Left = fantasia.Left = endereco.Left = cnpjTitulo.Left = imTitulo.Left = x;
    nome.Caption = rtl::Utf8Copy(p.RazaoSocial, 1, 44);
    fantasia.Caption = rtl::Utf8Copy(p.NomeFantasia, 1, 50);
  } else {
    nome.Left = logo.Left;
    fantasia.Left = logo.Left + 1;
    endereco.Left = cnpjTitulo.Left = imTitulo.Left = logo.Left + 10;
    nome.Caption = rtl::Utf8Copy(rtl::Trim(p.RazaoSocial), 1, 58);
    fantasia.Caption = rtl::Utf8Copy(rtl::Trim(p.NomeFantasia), 1, 65);
  }
  nome.Width = fantasia.Width = endereco.Width = 490 - nome.Left;
  cnpj.Left = cnpjTitulo.Left + cnpjTitulo.Width;
  im.Left = imTitulo.Left + imTitulo.Width;
  cnpj.Caption = foundation::MascararCNPJouCPF(p.CNPJ);
  im.Caption = p.InscricaoMunicipal;
  FBandas.L("rllPrestInscEstadual").Caption = p.InscricaoEstadual;

  EnderecoDoPrestador(endereco, p);

  FBandas.L("rllDataGeracao").Caption = DataBR(nota.DataEmissao, "dd/mm/yyyy hh:nn:ss");
  FBandas.L("rllCompetencia").Caption = nota.Competencia > 0 ? DataBR(nota.Competencia, "dd/mm/yyyy") : "";
  Memo& codigo = FBandas.M("rllCodVerificacao");
  if (FTamanhoDoCodigo == 0) FTamanhoDoCodigo = codigo.Font.Size;
  reports::CodigoNaCaixa(codigo, nota.CodigoVerificacao, FTamanhoDoCodigo);
  FBandas.L("rllResponsavelRetencao").Caption =
      FProvider ? FProvider->ResponsavelRetencaoDescricao(nota.Servico.ResponsavelRetencao) : "";

  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  qr.Visible = !nota.Link.empty();
  if (qr.Visible)
    reports::DesenharQRCodeEmBitmap(qr, nota.Link, kLarguraISSnet - kQRCodeISSnetLado - 4, 18, kQRCodeISSnetLado,
                                    kQRCodeISSnetLado);

  // The stub.
  PreencherCanhoto(nome.Caption);
  FBandas.L("rllResumoCanhotoRPS").Caption =
      reports::ResumoDoCanhoto(DataBR(nota.DataEmissao, "dd/mm/yy"), nota.Tomador.RazaoSocial,
                               DinheiroBR(nota.Servico.Valores.ValorLiquidoNfse));
}

void TfrlXDANFSeRLISSnet::rlbDadosNotaBeforePrint() {
  const TNFSe& nota = *fpNFSe;
  FBandas.L("rllNaturezaOperacao").Caption =
      FProvider ? FProvider->ExigibilidadeISSDescricao(nota.Servico.ExigibilidadeISS) : "";
  FBandas.L("rllNumeroRps").Caption = nota.IdentificacaoRps.Numero;
  FBandas.L("rllSerieRps").Caption = "";
  FBandas.L("rllDataRps").Caption = DataBR(nota.DataEmissaoRps, "dd/mm/yyyy");
  FBandas.L("rllLocalServicos").Caption = nota.Servico.MunicipioPrestacaoServico;
  FBandas.L("rllMunicipioIncidencia").Caption = nota.Servico.xMunicipioIncidencia;
}

void TfrlXDANFSeRLISSnet::rlbTomadorBeforePrint() {
  PreencherTomador();
  FBandas.L("rllTomaCEP").Caption = foundation::MascararCEP(fpNFSe->Tomador.Endereco.CEP);
}

void TfrlXDANFSeRLISSnet::rlbItensBeforePrint() { FBandas.M("rlmDescricao").Lines = fpNFSe->Servico.Discriminacao; }

void TfrlXDANFSeRLISSnet::rlbItensServicoBeforePrint() {
  PreencherItem(ItemComTotal(FItem));
}

bool TfrlXDANFSeRLISSnet::rbConstrucaoBeforePrint() {
  const bool obra = PreencherObra();
  Memo& aviso = FBandas.M("rllMsgTeste");
  AjustarAviso(aviso, *fpDANFSe, *fpNFSe);
  aviso.Top = obra ? 18 : 3;
  rbConstrucao->Height = aviso.Visible ? aviso.Top + 30 : 18;
  return obra || aviso.Visible;
}

void TfrlXDANFSeRLISSnet::rlbISSQNBeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TValores& v = nota.Servico.Valores;
  FBandas.L("rllAtividadeMunicipio").Caption = nota.DescricaoCodigoTributacaoMunicipio;
  FBandas.L("rllAliquota").Caption = fpDANFSe->FormatarAliquota(v.Aliquota);
  FBandas.L("rllItemLista").Caption = nota.Servico.ItemListaServico;
  FBandas.L("rllCodigoNBS").Caption = nota.Servico.CodigoNBS;
  FBandas.L("rllCodigoCnae").Caption = nota.Servico.CodigoCnae;
  FBandas.L("rllISSRetido").Caption = FProvider ? FProvider->SituacaoTributariaDescricao(v.IssRetido) : "";
  const std::pair<const char*, double> valores[] = {
      {"rllValorServicos", v.ValorServicos},   {"rllDescIncondicionado", v.DescontoIncondicionado},
      {"rllValorDeducoes", v.ValorDeducoes},   {"rllBaseCalc", v.BaseCalculo},
      {"rllValorISS", v.ValorIss},             {"rllDescCondicionado", v.DescontoCondicionado},
      {"rllValorPIS", v.ValorPis},             {"rllValorCOFINS", v.ValorCofins},
      {"rllValorIR", v.ValorIr},               {"rllValorINSS", v.ValorInss},
      {"rllValorCSLL", v.ValorCsll},           {"rllOutrasRetencoes", v.OutrasRetencoes},
      {"rllValorIssRetido", v.ValorIssRetido}, {"rllValorLiquido", v.ValorLiquidoNfse}};
  for (const auto& [nome, valor] : valores) FBandas.L(nome).Caption = Moeda(valor);
}

void TfrlXDANFSeRLISSnet::rbOutrasInformacoesBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  Memo& dados = FBandas.M("rlmDadosAdicionais");
  dados.Clear();
  AcrescentarObservacoes(dados, false);
  // The band as tall as its remarks.
  rbOutrasInformacoes->Height = std::max(30.0, reports::Empilhar({&dados}, 16) + 3);

  Label& impressao = FBandas.L("rllDataHoraImpressao");
  Label& sistema = FBandas.L("rllSistema");
  LinhaDeImpressao(impressao, sistema, danfse);
  FBandas.L("rllSite").Caption = danfse.Site;
  rlbCanhoto->Visible = danfse.ImprimeCanhoto;
}

}  // namespace orvo::nfse
