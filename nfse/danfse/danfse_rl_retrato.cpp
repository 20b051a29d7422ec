// nfse/danfse/danfse_rl_retrato.cpp
#include "nfse/danfse/danfse_rl_retrato.h"

#include "nfse/danfse/danfse_rl_campos.h"

#include <string_view>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using namespace campos_danfse;

namespace {

// The width between the margins of an A4 sheet at the form's own margins (6 and 5,1 mm).
constexpr double kLargura = 751;
constexpr double kMeio = 370;    // the left half ends here
constexpr double kDireita = 378;  // the right half starts here
}  // namespace

TfrlXDANFSeRLRetrato::TfrlXDANFSeRLRetrato() {
  IniciarRelatorio(5.1);
  CriarCabecalho();
  CriarPrestador();
  CriarTomador();
  CriarItens();
  CriarCodigosDeServico();
  CriarISSQN();
  CriarOutrasInformacoes();
  CriarCanhoto();

  LigarBandas();
  rlbItens->BeforePrint = [this](Band&, bool&) { rlbItensBeforePrint(); };
  rbCodServico->BeforePrint = [this](Band&, bool& PrintIt) { PrintIt = rbCodServicoBeforePrint(); };
}

// ---- The bands ---------------------------------------------------------------------------

void TfrlXDANFSeRLRetrato::CriarCabecalho() {
  Band& b = *(rlbCabecalho = &FBandas.Nova(BandType::Header, "rlbCabecalho", 150));
  b.Borders.SetAll(true);
  NovaImagem(b, "rliLogo", 4, 4, 110, 100);
  Memo& prefeitura = Memorando(b, "rlmPrefeitura", 118, 6, 476, 62, 0, 12, true);
  prefeitura.Alignment = Alignment::Center;
  Rotulo(b, "rllTitulo", "Nota Fiscal de Serviço Eletrônica - NFS-e", 118, 78, 476, 18, 0, 11, true, Alignment::Center);

  // The right-hand column: number, emission, substituted number and page.
  Linha(b, "", Shape::Kind::VerticalLine, 598, 0, 112);
  Celula(b, "rllNumNF0", "Número da Nota", 598, 0, kLargura - 598, Alignment::Center, 10);
  Celula(b, "rllEmissao", "Data e Hora de Emissão", 598, 28, kLargura - 598, Alignment::Center);
  Celula(b, "rllNFSeSubstituida", "Número NFSe substituída:", 598, 56, kLargura - 598, Alignment::Center);
  Rotulo(b, "rllPagina_Titulo", "Página", 601, 86, kLargura - 604, 10, 0, 6, true, Alignment::Center);
  report::SystemInfo& pagina = b.Add<report::SystemInfo>("rlsPagina");
  pagina.Info = report::SystemInfo::Kind::PageOfPages;
  pagina.Left = 601, pagina.Top = 97, pagina.Width = kLargura - 604, pagina.Height = 14;
  pagina.Font.Size = 8;
  pagina.Font.Bold = true;
  pagina.Alignment = Alignment::Center;
  for (double topo : {28.0, 56.0, 84.0}) Linha(b, "", Shape::Kind::HorizontalLine, 598, topo, kLargura - 598);

  // The bottom row of four cells.
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 112, kLargura);
  Celula(b, "rllCompetencia", "Competência:", 0, 114, 150);
  Linha(b, "", Shape::Kind::VerticalLine, 150, 112, 38);
  Celula(b, "rllNumeroRps", "Num. RPS/Ser.:", 150, 114, 170);
  Linha(b, "", Shape::Kind::VerticalLine, 320, 112, 38);
  Celula(b, "rllMunicipioPrestacaoServico", "Município de Prestação do Serviço:", 320, 114, 278);
  Linha(b, "", Shape::Kind::VerticalLine, 598, 112, 38);
  // The verification code takes the cell's whole height below its caption: a code too long for
  // one line (a city answering in the national form gives its 50-digit access key) goes on two.
  Rotulo(b, "rllCodigoChave", "", 601, 116, kLargura - 604, 10, 0, 6, true);
  Memo& codigo = Memorando(b, "rllCodVerificacao", 601, 127, kLargura - 604, 22, 0, 8, true);
  codigo.WordWrap = false;
}

void TfrlXDANFSeRLRetrato::CriarPrestador() {
  Band& b = *(rlbPrestador = &FBandas.Nova(BandType::Title, "rlbPrestador", 96));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloPrestador", "PRESTADOR DE SERVIÇOS", 0, 3, kLargura, 13, 0, 9, true, Alignment::Center);
  NovaImagem(b, "rliPrestLogo", 4, 18, 90, 74);
  Campo(b, "rllPrestNome", "Nome/Razão Social:", 100, 20, 90, kLargura - 194);
  Campo(b, "rllPrestCNPJ", "CPF/CNPJ:", 100, 34, 50, 150);
  Campo(b, "rllPrestInscMunicipal", "IM:", 320, 34, 20, 150);
  Campo(b, "rllPrestInscEstadual", "IE:", 520, 34, 20, kLargura - 544);
  Memorando(b, "rlmEndPrestador", 100, 50, kLargura - 104, 40, 0, 8);
}

void TfrlXDANFSeRLRetrato::CriarTomador() {
  Band& b = *(rlbTomador = &FBandas.Nova(BandType::Title, "rlbTomador", 96));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloTomador", "TOMADOR DE SERVIÇOS", 0, 3, kLargura, 13, 0, 9, true, Alignment::Center);
  Campo(b, "rllTomaNome", "Nome/Razão Social:", 4, 20, 90, kLargura - 98);
  Campo(b, "rllTomaCNPJ", "CPF/CNPJ:", 4, 34, 90, 150);
  FBandas.L("rllTomaCNPJ_Titulo").Name = "lbIdentificacao";
  Campo(b, "rllTomaInscMunicipal", "Inscrição Municipal:", 250, 34, 92, 120);
  Campo(b, "rllTomaInscEstadual", "Inscrição Estadual:", 466, 34, 88, kLargura - 558);
  Campo(b, "rllTomaEndereco", "Endereço:", 4, 48, 90, kLargura - 98);
  Campo(b, "rllTomaComplemento", "Complemento:", 4, 62, 90, 250);
  Campo(b, "rllTomaMunicipio", "Município:", 350, 62, 50, 270);
  Campo(b, "rllTomaUF", "UF:", 676, 62, 20, kLargura - 700);
  Campo(b, "rllTomaTelefone", "Telefone:", 4, 76, 90, 180);
  Campo(b, "rllTomaEmail", "e-mail:", 290, 76, 40, kLargura - 334);
}

void TfrlXDANFSeRLRetrato::CriarItens() {
  Band& h = *(rlbHeaderItens = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItens", 18));
  h.Borders.SetAll(true);
  Rotulo(h, "rllTituloDiscriminacao", "DISCRIMINAÇÃO DOS SERVIÇOS", 0, 3, kLargura, 13, 0, 9, true, Alignment::Center);

  Band& d = *(rlbHeaderItensDetalhado = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItensDetalhado", 16));
  d.Borders.SetAll(true);
  ColunasDosItens(d);

  Band& i = *(rlbItens = &FBandas.Nova(BandType::Detail, "rlbItens", 20));
  i.AutoExpand = true;
  i.Borders.SetAll(true);
  Memo& descricao = Memorando(i, "rlmDescricao", 4, 3, kLargura - 8, 14, 0, 8);
  descricao.AutoSize = true;

  ItemEmColunas(NovaBandaDeItens(subItens, rlbItensServico));
}

void TfrlXDANFSeRLRetrato::CriarCodigosDeServico() {
  Band& b = *(rbCodServico = &FBandas.Nova(BandType::Summary, "rbCodServico", 20));
  b.AutoExpand = true;
  b.Borders.SetAll(true);
  Memo& codigos = Memorando(b, "rlmCodServico", 4, 3, kLargura - 8, 12, 0, 8);
  codigos.AutoSize = true;
  NovoAviso(b, "rllMsgTeste", 4, 18, kLargura - 8);
}

void TfrlXDANFSeRLRetrato::CriarISSQN() {
  Band& b = *(rlbISSQN = &FBandas.Nova(BandType::Summary, "rlbISSQN", 212));
  b.Borders.SetAll(true);
  // Values of the provider (left) and the tax due in the municipality (right).
  Rotulo(b, "", "Detalhamento de Valores - Prestador dos Serviços", 0, 3, kMeio, 12, 0, 8, true, Alignment::Center);
  Rotulo(b, "", "Cálculo do ISSQN devido no Município", kDireita, 3, kLargura - kDireita, 12, 0, 8, true,
         Alignment::Center);
  Linha(b, "", Shape::Kind::VerticalLine, 374, 0, 104);
  const double topo = 17;
  const double linha = 12;
  Valor(b, "rllValorServicos1", "Valor dos Serviços", 0, topo, kMeio);
  Valor(b, "rllDescIncondicionado1", "(-) Desconto Incondicionado", 0, topo + linha, kMeio);
  Valor(b, "rllDescCondicionado", "(-) Desconto Condicionado", 0, topo + 2 * linha, kMeio);
  Valor(b, "rllRetencoesFederais", "(-) Retenções Federais", 0, topo + 3 * linha, kMeio);
  Valor(b, "rllOutrasRetencoes", "(-) Outras Retenções", 0, topo + 4 * linha, kMeio);
  Valor(b, "rllValorIssRetido", "(-) ISS Retido", 0, topo + 5 * linha, kMeio);
  Valor(b, "rllValorLiquido", "(=) Valor Líquido", 0, topo + 6 * linha, kMeio);
  Valor(b, "rllValorServicos2", "Valor dos Serviços", kDireita, topo, kLargura - kDireita);
  Valor(b, "rllValorDeducoes", "(-) Deduções permitidas em Lei", kDireita, topo + linha, kLargura - kDireita);
  Valor(b, "rllDescIncondicionado2", "(-) Desconto Incondicionado", kDireita, topo + 2 * linha, kLargura - kDireita);
  Valor(b, "rllBaseCalc", "(=) Base de Cálculo", kDireita, topo + 3 * linha, kLargura - kDireita);
  Valor(b, "rllAliquota", "(x) Alíquota (%)", kDireita, topo + 4 * linha, kLargura - kDireita);
  Valor(b, "rllISSReter", "ISS a reter:", kDireita, topo + 5 * linha, kLargura - kDireita);
  Valor(b, "rllValorISS", "(=) Valor ISS", kDireita, topo + 6 * linha, kLargura - kDireita);

  // The federal taxes in five cells.
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 104, kLargura);
  Rotulo(b, "", "TRIBUTOS FEDERAIS", 0, 106, kLargura, 12, 0, 8, true, Alignment::Center);
  const double cinco = kLargura / 5;
  const char* federais[][2] = {{"rllValorPIS", "PIS (R$)"},
                               {"rllValorCOFINS", "COFINS (R$)"},
                               {"rllValorIR", "IR (R$)"},
                               {"rllValorINSS", "INSS (R$)"},
                               {"rllValorCSLL", "CSLL (R$)"}};
  for (int i = 0; i < 5; ++i) Celula(b, federais[i][0], federais[i][1], i * cinco, 118, cinco, Alignment::Center);

  // The other information of the note.
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 148, kLargura);
  Rotulo(b, "", "Outras Informações", 0, 150, kLargura, 12, 0, 8, true, Alignment::Center);
  Campo(b, "rllRegimeEspecial", "Regime Especial de Tributação", 4, 164, 150, 212);
  Memo& natureza = Memorando(b, "rlmNaturezaOperacao", kDireita + 100, 164, kLargura - kDireita - 104, 12, 0, 8);
  natureza.WordWrap = false;
  Rotulo(b, "rlmNaturezaOperacao_Titulo", "Natureza da Operação", kDireita, 164, 100, 12, 0, 7, true);
  Campo(b, "rllOpcaoSimples", "Opção Simples Nacional", 4, 178, 150, 212);
  Campo(b, "rllIncentivador", "Incentivador Cultural", kDireita, 178, 100, kLargura - kDireita - 104);

  Rotulo(b, "rllTituloConstCivil", "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL", 4, 192, 270, 12, 0, 7, true);
  Campo(b, "rllCodigoObra", "Código da Obra:", 280, 192, 72, 150);
  Campo(b, "rllCodigoArt", "Código ART:", 510, 192, 56, kLargura - 570);

  Rotulo(b, "rllValorTotal", "", 4, 194, kLargura - 8, 16, 0, 10, true, Alignment::Right);
}

void TfrlXDANFSeRLRetrato::CriarOutrasInformacoes() {
  Band& b = *(rbOutrasInformacoes = &FBandas.Nova(BandType::Summary, "rbOutrasInformacoes", 30));
  b.AutoExpand = true;
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloOutrasInformacoes", "OUTRAS INFORMAÇÕES", 4, 3, 300, 12, 0, 8, true);
  Memo& dados = Memorando(b, "rlmDadosAdicionais", 4, 16, kLargura - 8, 12, 0, 8);
  dados.AutoSize = true;
  NovoQRCode(b);

  Band& r = *(RLBand1 = &FBandas.Nova(BandType::Summary, "RLBand1", 14));
  Rotulo(r, "rllDataHoraImpressao", "", 0, 1, 470, 12, 0, 7);
  Rotulo(r, "rllSistema", "", 470, 1, kLargura - 470, 12, 0, 7, false, Alignment::Right);
}

void TfrlXDANFSeRLRetrato::CriarCanhoto() { rlbCanhoto = &NovoCanhoto(FBandas, kLargura); }

// ---- Filling ---------------------------------------------------------------------------

std::string TfrlXDANFSeRLRetrato::NumeroOnzeDigitos(const std::string& ANumero) {
  return reports::NumeroOnzeDigitos(ANumero);
}

void TfrlXDANFSeRLRetrato::RLNFSeBeforePrint() {
  IniciarNota(ConfigGeral().DetalharServico, *rlbHeaderItensDetalhado, *subItens, rlbItens);
  FItem = 0;
}

void TfrlXDANFSeRLRetrato::rlbCabecalhoBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  PreencherPrefeitura(9, 9, 580, 130);

  FBandas.L("rllNumNF0").Caption = NumeroOnzeDigitos(nota.Numero);
  uint16_t hora = 0, minuto = 0, segundo = 0, milesimo = 0;
  rtl::DecodeTime(nota.DataEmissao, hora, minuto, segundo, milesimo);
  FBandas.L("rllEmissao").Caption = Data(nota.DataEmissao, hora != 0 ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy");
  FBandas.L("rllNFSeSubstituida").Caption = nota.NfseSubstituida;
  FBandas.L("rllCodigoChave").Caption = "Código de Verificação:";
  if (FTamanhoDoCodigo == 0) FTamanhoDoCodigo = FBandas.M("rllCodVerificacao").Font.Size;
  reports::CodigoNaCaixa(FBandas.M("rllCodVerificacao"), nota.CodigoVerificacao, FTamanhoDoCodigo);
  FBandas.L("rllCompetencia").Caption =
      nota.Competencia > 0 ? Data(nota.Competencia, danfse.DataCompetenciaCompleta ? "dd/mm/yyyy" : "mm/yyyy") : "";
  FBandas.L("rllNumeroRps").Caption =
      nota.IdentificacaoRps.Numero + (nota.IdentificacaoRps.Serie.empty() ? "" : "/" + nota.IdentificacaoRps.Serie);
  const bool localPrestacao = ConfigGeral().ImprimirLocalPrestServ;
  Label& municipio = FBandas.L("rllMunicipioPrestacaoServico");
  municipio.Caption = nota.Servico.MunicipioPrestacaoServico;
  municipio.Visible = localPrestacao;
  FBandas.L("rllMunicipioPrestacaoServico_Titulo").Visible = localPrestacao;
}

void TfrlXDANFSeRLRetrato::rlbPrestadorBeforePrint() {
  const TPrestadorConfig& p = fpDANFSe->Prestador();
  const TNFSe& nota = *fpNFSe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliPrestLogo"));
  TDFeReportFortes::CarregarLogo(logo, p.Logo);
  const std::string nome = p.RazaoSocial.empty() ? p.NomeFantasia : p.RazaoSocial;
  FBandas.L("rllPrestNome").Caption = nome;
  FBandas.L("rllPrestCNPJ").Caption = foundation::MascararCNPJouCPF(p.CNPJ);
  FBandas.L("rllPrestInscMunicipal").Caption = p.InscricaoMunicipal;
  FBandas.L("rllPrestInscEstadual").Caption = p.InscricaoEstadual;

  Memo& endereco = FBandas.M("rlmEndPrestador");
  EnderecoDoPrestador(endereco, p);

  // The stub.
  PreencherCanhoto(nome);
  FBandas.L("rllResumoCanhotoRPS").Caption = reports::ResumoDoCanhoto(
      Data(nota.DataEmissao, "dd/mm/yy"), nota.Tomador.RazaoSocial, Dinheiro(nota.Servico.Valores.ValorLiquidoNfse));
}

void TfrlXDANFSeRLRetrato::rlbTomadorBeforePrint() {
  PreencherTomador();
  // The notice of the service-code band: homologation, or a cancelled note in any environment.
  AjustarAviso(FBandas.M("rllMsgTeste"), *fpDANFSe, *fpNFSe);
}

void TfrlXDANFSeRLRetrato::rlbItensBeforePrint() { FBandas.M("rlmDescricao").Lines = fpNFSe->Servico.Discriminacao; }

void TfrlXDANFSeRLRetrato::rlbItensServicoBeforePrint() {
  const TItemServicoCollectionItem& item = *fpNFSe->Servico.ItemServico[FItem];
  PreencherItemComISS(item);
}

bool TfrlXDANFSeRLRetrato::rbCodServicoBeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TDadosServico& s = nota.Servico;
  Memo& codigos = FBandas.M("rlmCodServico");
  codigos.Clear();
  bool algumItem = false;
  for (int i = 0; i < s.ItemServico.Count() && !algumItem; ++i)
    algumItem = !rtl::Trim(s.ItemServico[i]->ItemListaServico).empty() ||
                !rtl::Trim(s.ItemServico[i]->xItemListaServico).empty();
  if (algumItem) {
    codigos.AddLine("Código Serviço:");
    // Each code once, in the order of the items.
    std::string impressos;
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
      const TItemServicoCollectionItem& item = *s.ItemServico[i];
      if (rtl::Trim(item.ItemListaServico).empty()) continue;
      if (impressos.find(item.ItemListaServico + "/") != std::string::npos) continue;
      impressos += item.ItemListaServico + "/";
      codigos.AddLine("   " + item.ItemListaServico + " - " + item.xItemListaServico);
    }
  } else if (!s.xItemListaServico.empty()) {
    codigos.AddLine("Código Serviço:");
    codigos.AddLine("   " + s.ItemListaServico + " - " + s.xItemListaServico);
  }
  if (!s.CodigoNBS.empty()) codigos.AddLine("Código NBS: " + s.CodigoNBS);
  if (!fpDANFSe->Atividade.empty()) codigos.AddLine("Atividade: " + fpDANFSe->Atividade);
  if (!s.xCodigoTributacaoMunicipio.empty())
    codigos.AddLine("Cód. Tributação Município: " + s.xCodigoTributacaoMunicipio);
  if (!s.CodigoCnae.empty()) codigos.AddLine("Código CNAE: " + s.CodigoCnae);
  codigos.Visible = !codigos.Lines.empty();
  // Printed only with a code or a notice to show.
  const double fim = reports::Empilhar({&codigos, &FBandas.M("rllMsgTeste")}, 3);
  rbCodServico->Height = fim + 3;
  return fim > 3;
}

void TfrlXDANFSeRLRetrato::rlbISSQNBeforePrint() {
  const TNFSe& nota = *fpNFSe;
  const TValores& v = nota.Servico.Valores;
  IOrvoNFSeXProvider* provedor = Provedor();
  FBandas.L("rllValorServicos1").Caption = Dinheiro(v.ValorServicos);
  FBandas.L("rllDescIncondicionado1").Caption = Dinheiro(v.DescontoIncondicionado);
  FBandas.L("rllDescCondicionado").Caption = Dinheiro(v.DescontoCondicionado);
  FBandas.L("rllRetencoesFederais").Caption = Dinheiro(v.RetencoesFederais);
  FBandas.L("rllOutrasRetencoes").Caption = Dinheiro(v.OutrasRetencoes);
  FBandas.L("rllValorIssRetido").Caption = Dinheiro(v.ValorIssRetido);
  FBandas.L("rllValorLiquido").Caption = Dinheiro(v.ValorLiquidoNfse);
  FBandas.L("rllValorServicos2").Caption = Dinheiro(v.ValorServicos);
  FBandas.L("rllValorDeducoes").Caption = Dinheiro(v.ValorDeducoes);
  FBandas.L("rllDescIncondicionado2").Caption = Dinheiro(v.DescontoIncondicionado);
  FBandas.L("rllBaseCalc").Caption = Dinheiro(v.BaseCalculo);
  FBandas.L("rllAliquota").Caption = fpDANFSe->FormatarAliquota(v.Aliquota);
  FBandas.L("rllISSReter").Caption = provedor ? provedor->SituacaoTributariaDescricao(v.IssRetido) : "";
  FBandas.L("rllValorISS").Caption = Dinheiro(v.ValorIss);
  FBandas.L("rllValorPIS").Caption = Dinheiro(v.ValorPis);
  FBandas.L("rllValorCOFINS").Caption = Dinheiro(v.ValorCofins);
  FBandas.L("rllValorIR").Caption = Dinheiro(v.ValorIr);
  FBandas.L("rllValorINSS").Caption = Dinheiro(v.ValorInss);
  FBandas.L("rllValorCSLL").Caption = Dinheiro(v.ValorCsll);

  const std::string regime = provedor ? provedor->RegimeEspecialTributacaoDescricao(nota.RegimeEspecialTributacao) : "";
  FBandas.L("rllRegimeEspecial").Caption = regime;
  FBandas.L("rllRegimeEspecial_Titulo").Visible = !regime.empty();
  const std::string natureza = provedor ? provedor->NaturezaOperacaoDescricao(nota.NaturezaOperacao) : "";
  FBandas.M("rlmNaturezaOperacao").Lines = natureza;
  FBandas.L("rlmNaturezaOperacao_Titulo").Visible = !natureza.empty();

  const bool optante = ConfigGeral().ImprimirOptanteSN;
  Label& simples = FBandas.L("rllOpcaoSimples");
  simples.Caption = nota.OptanteSN != TOptanteSN::osnNaoOptante
                        ? "Sim"
                        : (provedor ? provedor->SimNaoDescricao(nota.OptanteSimplesNacional) : "");
  simples.Visible = optante;
  FBandas.L("rllOpcaoSimples_Titulo").Visible = optante;
  FBandas.L("rllIncentivador").Caption = provedor ? provedor->SimNaoDescricao(nota.IncentivadorCultural) : "";

  const bool obra = PreencherObra();
  // The total under the construction line when it shows.
  Label& total = FBandas.L("rllValorTotal");
  total.Top = obra ? 206 : 193;
  rlbISSQN->Height = obra ? 226 : 212;
  total.Caption = v.ValorTaxaTurismo > 0
                      ? "VALOR TOTAL DA NOTA + (Taxa Turismo " + Dinheiro(v.ValorTaxaTurismo) + ")" +
                            " = R$ " + Dinheiro(v.ValorTotalNotaFiscal)
                      : "VALOR TOTAL DA NOTA = R$ " + Dinheiro(v.ValorTotalNotaFiscal);
}

void TfrlXDANFSeRLRetrato::rbOutrasInformacoesBeforePrint() {
  TOrvoNFSeXDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  Memo& dados = FBandas.M("rlmDadosAdicionais");
  dados.Clear();
  if (nota.Servico.MunicipioIncidencia != 0)
    dados.AddLine("Cod/Municipio da incidencia do ISSQN: " + std::to_string(nota.Servico.MunicipioIncidencia) +
                  " / " + nota.Servico.xMunicipioIncidencia);
  AcrescentarObservacoes(dados, false);

  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  const bool link = !nota.Link.empty();
  qr.Visible = link;
  dados.Width = link ? 610 : kLargura - 8;
  rbOutrasInformacoes->Height = link ? kQRCodeTopo + kQRCodeLado + 3 : 30;
  if (link) reports::DesenharQRCodeEmBitmap(qr, nota.Link, kQRCodeEsquerda, kQRCodeTopo, kQRCodeLado, kQRCodeLado);

  Label& impressao = FBandas.L("rllDataHoraImpressao");
  Label& sistema = FBandas.L("rllSistema");
  LinhaDeImpressao(impressao, sistema, danfse);
  RLBand1->Visible = impressao.Visible || sistema.Visible;
  rlbCanhoto->Visible = danfse.ImprimeCanhoto;
}

}  // namespace orvo::nfse
