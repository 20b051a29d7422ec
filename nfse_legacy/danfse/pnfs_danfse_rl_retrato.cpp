// nfse_legacy/danfse/pnfs_danfse_rl_retrato.cpp
#include "nfse_legacy/danfse/pnfs_danfse_rl_retrato.h"

#include <algorithm>
#include <cmath>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/barcode/barcode.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/danfse_rl_comum.h"

namespace orvo::nfse_legacy {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using report::Panel;
using report::Shape;
using reports::Linha;
using reports::Memorando;
using reports::Rotulo;

namespace {

// The width between the margins the monitor prints the DANFSe with (1,3 mm at each side).
constexpr double kRetratoLargura = 783;
// One line of 8 pt text.
constexpr double kRetratoLinha = 13;
// The QR code of the note's address: a square at the right of its band.
constexpr double kRetratoQRLado = 90;
constexpr double kRetratoQRTopo = 3;
constexpr double kRetratoQRMargem = 13;  // from its right edge to the band's

// The line-break mark of every portrait form.
std::string& RetratoQuebradeLinha() {
  static std::string marca;
  return marca;
}

// A caption (8 pt) and its value (8 pt bold) beside it.
Label& RetratoCampo(report::Container& c, const std::string& nome, const std::string& titulo, double esquerda,
                    double topo, double larguraTitulo, double larguraValor) {
  Rotulo(c, nome + "_Titulo", titulo, esquerda, topo, larguraTitulo, kRetratoLinha, 0, 8);
  return Rotulo(c, nome, "", esquerda + larguraTitulo + 3, topo, larguraValor - 3, kRetratoLinha, 0, 8, true);
}

// A caption over its value, in a cell of that width.
Label& RetratoCelula(report::Container& c, const std::string& nome, const std::string& titulo, double esquerda,
                     double topo, double largura, Alignment alinhamento = Alignment::Left, double tamanho = 8) {
  Rotulo(c, nome + "_Titulo", titulo, esquerda + 3, topo + 2, largura - 6, kRetratoLinha, 0, 8, false, alinhamento);
  return Rotulo(c, nome, "", esquerda + 3, topo + 15, largura - 6, tamanho > 8 ? 18 : kRetratoLinha, 0, tamanho, true,
                alinhamento);
}

// A row of a values column: the caption at the left, the amount right-aligned.
Label& RetratoValor(report::Container& c, const std::string& nome, const std::string& titulo, double esquerda,
                    double topo, double largura, double tamanho = 8, bool negrito = false) {
  Rotulo(c, nome + "_Titulo", titulo, esquerda + 4, topo, largura - 100, kRetratoLinha, 0, 8);
  return Rotulo(c, nome, "", esquerda + largura - 96, topo, 92, tamanho > 8 ? 18 : kRetratoLinha, 0, tamanho, negrito,
                Alignment::Right);
}

// A caption centred over its value, centred too.
Label& RetratoCentrado(report::Container& c, const std::string& nome, const std::string& titulo, double esquerda,
                       double topo, double largura) {
  Rotulo(c, nome + "_Titulo", titulo, esquerda, topo, largura, kRetratoLinha, 0, 8, false, Alignment::Center);
  return Rotulo(c, nome, "", esquerda, topo + kRetratoLinha, largura, kRetratoLinha, 0, 8, true, Alignment::Center);
}

Panel& RetratoPainel(Band& b, const std::string& nome, double altura, bool linhaAcima = true) {
  Panel& p = b.Add<Panel>(nome);
  p.Width = kRetratoLargura;
  p.Height = altura;
  p.Borders.Top = linhaAcima;
  return p;
}

report::Image& RetratoImagem(report::Container& c, const std::string& nome, double esquerda, double topo,
                             double largura, double altura) {
  report::Image& imagem = c.Add<report::Image>(nome);
  imagem.Left = esquerda, imagem.Top = topo, imagem.Width = largura, imagem.Height = altura;
  imagem.Scaled = true;
  imagem.Center = true;
  return imagem;
}

// Left and width of every control (those inside panels too) times the factor.
void RetratoEsticar(const report::Container& c, double fator) {
  for (const auto& e : c.Controls()) {
    e->Left *= fator;
    e->Width *= fator;
    if (auto* painel = dynamic_cast<Panel*>(e.get())) RetratoEsticar(*painel, fator);
  }
}

// Every text of the controls (those inside panels too) in the family.
void RetratoFamilia(const report::Container& c, const std::string& familia) {
  for (const auto& e : c.Controls()) {
    if (report::Font* f = reports::FonteDe(*e)) f->Name = familia;
    if (auto* painel = dynamic_cast<Panel*>(e.get())) RetratoFamilia(*painel, familia);
  }
}

// The note's value, or the printer's where the note has none.
const std::string& RetratoOu(const std::string& daNota, const std::string& doDANFSe) {
  return daNota.empty() ? doDANFSe : daNota;
}

// Characters from the 1-based position, as many as there are up to `quantos`.
std::string RetratoCopia(const std::string& s, size_t inicio, size_t quantos) {
  if (inicio < 1 || inicio > s.size()) return {};
  return s.substr(inicio - 1, quantos);
}

// ASCII letters lower-cased, every byte in its place.
std::string RetratoMinusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Money with the mask ",0.00" as the program's number settings write it.
std::string RetratoDinheiro(rtl::Currency valor) { return rtl::FormatFloat(",0.00", valor.ToDouble()); }

// A date through the mask; nothing for a note without that date.
std::string RetratoData(rtl::TDateTime data, std::string_view mascara) {
  return data == 0 ? std::string() : rtl::FormatDateTime(mascara, data);
}

}  // namespace

// ---- The line-break mark and the runs ----------------------------------------------------

void TfrlDANFSeRLRetrato::QuebradeLinha(const std::string& AValue) { RetratoQuebradeLinha() = AValue; }

const std::string& TfrlDANFSeRLRetrato::QuebradeLinha() { return RetratoQuebradeLinha(); }

std::string TfrlDANFSeRLRetrato::ComQuebras(const std::string& ATexto) {
  return foundation::SubstituirTextoRapido(ATexto, QuebradeLinha(), "\n", true, true);
}

void TfrlDANFSeRLRetrato::Imprimir(TOrvoNFSeDANFSeRL& ADANFSe, const std::vector<TNFSe*>& ANotas) {
  TfrlDANFSeRL::Imprimir([] { return std::make_unique<TfrlDANFSeRLRetrato>(); }, ADANFSe, ANotas);
}

void TfrlDANFSeRLRetrato::SalvarPDF(TOrvoNFSeDANFSeRL& ADANFSe, TNFSe& ANFSe, const std::string& AFile) {
  TfrlDANFSeRL::SalvarPDF([] { return std::make_unique<TfrlDANFSeRLRetrato>(); }, ADANFSe, ANFSe, AFile);
}

std::string TfrlDANFSeRLRetrato::Competencia(const std::string& ACompetencia) {
  const std::string& c = ACompetencia;
  // A note without a competence (EL's has none) prints none, not a lone separator.
  if (c.empty()) return {};
  if (c.size() == 6) return RetratoCopia(c, 5, 2) + "/" + RetratoCopia(c, 1, 4);
  if (c.size() == 7) return c;
  if (c.size() >= 10 && (c[2] == '/' || c[2] == '-')) return RetratoCopia(c, 4, 7);
  return RetratoCopia(c, 6, 2) + "/" + RetratoCopia(c, 1, 4);
}

std::string TfrlDANFSeRLRetrato::LinkDoQRCode(const std::string& ALink, const std::string& AOutrasInformacoes) {
  const std::string link = RetratoMinusculas(ALink);
  if (const size_t p = link.find("http://"); p != std::string::npos) return ALink.substr(p);
  if (const size_t p = link.find("https://"); p != std::string::npos) return ALink.substr(p);
  if (const size_t p = RetratoMinusculas(AOutrasInformacoes).find("http://"); p != std::string::npos)
    return AOutrasInformacoes.substr(p);
  return {};
}

// ---- The bands ---------------------------------------------------------------------------

TfrlDANFSeRLRetrato::TfrlDANFSeRLRetrato() {
  RLNFSe.Name = "RLNFSe";
  RLNFSe.Title = "DANFSe";
  reports::PapelA4(RLNFSe.PageSetup, 1.3);  // the printer's margins replace these at report start
  FLargura = kRetratoLargura;
  CriarCabecalho();
  CriarPrestador();
  CriarTomador();
  CriarItens();
  CriarISSQN();
  CriarOutrasInformacoes();
  CriarCanhoto();
  for (Band* b : FBandas.Bandas()) RetratoFamilia(*b, "Times New Roman");

  // One record: the note. The sub-detail walks the items.
  RLNFSe.OnDataRecord = [](int RecNo, bool& Eof, report::RecordAction&) { Eof = RecNo > 1; };
  subItens->OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction&) {
    Eof = RecNo > fpNFSe->Servico.ItemServico.Count();
    if (!Eof) FNumItem = RecNo - 1;
  };
  RLNFSe.BeforePrint = [this](report::Report&, bool&) { RLNFSeBeforePrint(); };
  rlbCabecalho->BeforePrint = [this](Band&, bool&) { rlbCabecalhoBeforePrint(); };
  rlbPrestador->BeforePrint = [this](Band&, bool&) { rlbPrestadorBeforePrint(); };
  rlbTomador->BeforePrint = [this](Band&, bool&) { rlbTomadorBeforePrint(); };
  rlbItens->BeforePrint = [this](Band&, bool&) { rlbItensBeforePrint(); };
  rlbItensServico->BeforePrint = [this](Band&, bool&) { rlbItensServicoBeforePrint(); };
  rlbISSQN->BeforePrint = [this](Band&, bool&) { rlbISSQNBeforePrint(); };
  rbOutrasInformacoes->BeforePrint = [this](Band&, bool&) { rbOutrasInformacoesBeforePrint(); };
}

void TfrlDANFSeRLRetrato::CriarCabecalho() {
  const double L = kRetratoLargura;
  Band& b = *(rlbCabecalho = &FBandas.Nova(BandType::Header, "rlbCabecalho", 150));
  b.Borders.SetAll(true);
  RetratoImagem(b, "rliLogo", 4, 4, 120, 112);
  Memo& prefeitura = Memorando(b, "rlmPrefeitura", 130, 4, 454, 16, 0, 12, true);
  prefeitura.Alignment = Alignment::Center;
  prefeitura.AutoSize = true;
  Rotulo(b, "rllTitulo", "Nota Fiscal de Serviço Eletrônica - NFS-e", 130, 84, 454, 22, 0, 14, true, Alignment::Center);

  // The right-hand column: number, emission and the number substituted.
  Panel& direita = b.Add<Panel>("pnlNumero");
  direita.Left = 590, direita.Width = L - 590, direita.Height = 116;
  direita.Borders.Left = true;
  const double w = direita.Width;
  RetratoCelula(direita, "rllNumNF0", "Número da Nota", 0, 0, w, Alignment::Center, 12);
  Linha(direita, "", Shape::Kind::HorizontalLine, 0, 39, w);
  RetratoCelula(direita, "rllEmissao", "Data e Hora de Emissão", 0, 39, w, Alignment::Center);
  Linha(direita, "", Shape::Kind::HorizontalLine, 0, 77, w);
  RetratoCelula(direita, "rllNFSeSubstituida", "Número NFSe substituída:", 0, 77, w, Alignment::Center);

  // The bottom row of five cells.
  Panel& linha = RetratoPainel(b, "pnlLinhaInferior", 33);
  linha.Top = 116;
  const struct {
    const char* nome;
    const char* titulo;
    double esquerda, largura;
  } celulas[] = {{"rllCompetencia", "Competência:", 0, 110},
                 {"rllNumeroRps", "Número do RPS:", 110, 130},
                 {"rllMunicipioPrestacaoServico", "Município de Prestação do Serviço:", 240, 280},
                 {"rllCodVerificacao", "Código de Verificação", 520, 170},
                 {"rlsPagina", "Página", 690, L - 690}};
  for (const auto& c : celulas) {
    if (c.esquerda > 0) Linha(linha, "", Shape::Kind::VerticalLine, c.esquerda, 0, 33);
    if (std::string(c.nome) == "rlsPagina") {
      Rotulo(linha, "rlsPagina_Titulo", c.titulo, c.esquerda + 3, 2, c.largura - 6, kRetratoLinha, 0, 8, false,
             Alignment::Center);
      report::SystemInfo& pagina = linha.Add<report::SystemInfo>("rlsPagina");
      pagina.Info = report::SystemInfo::Kind::PageOfPages;
      pagina.Left = c.esquerda + 3, pagina.Top = 17, pagina.Width = c.largura - 6, pagina.Height = kRetratoLinha;
      pagina.Font.Size = 8;
      pagina.Font.Bold = true;
      pagina.Alignment = Alignment::Center;
    } else if (std::string(c.nome) == "rllCodVerificacao") {
      // The code takes the cell's whole height under its caption: one too long for a line goes on two.
      Rotulo(linha, "rllCodVerificacao_Titulo", c.titulo, c.esquerda + 3, 2, c.largura - 6, kRetratoLinha, 0, 8);
      Memorando(linha, c.nome, c.esquerda + 3, 15, c.largura - 6, 17, 0, 8, true).WordWrap = false;
    } else {
      RetratoCelula(linha, c.nome, c.titulo, c.esquerda, 0, c.largura);
    }
  }
}

void TfrlDANFSeRLRetrato::CriarPrestador() {
  const double L = kRetratoLargura;
  Band& b = *(rlbPrestador = &FBandas.Nova(BandType::Title, "rlbPrestador", 116));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloPrestador", "PRESTADOR DE SERVIÇOS", 0, 2, L, 16, 0, 10, true, Alignment::Center);
  RetratoImagem(b, "rliPrestLogo", 4, 20, 95, 93);
  const double x = 104, t = 106;  // the values of the left column line up
  RetratoCampo(b, "rllPrestNome", "Nome/Razão Social:", x, 20, t, L - x - t - 4);
  RetratoCampo(b, "rllPrestCNPJ", "CPF/CNPJ:", x, 35, t, 150);
  RetratoCampo(b, "rllPrestInscMunicipal", "Inscrição Municipal:", 380, 35, 100, L - 484);
  RetratoCampo(b, "rllPrestEndereco", "Endereço:", x, 50, t, L - x - t - 4);
  RetratoCampo(b, "rllPrestComplemento", "Complemento:", x, 65, t, 470 - x - t - 6);
  RetratoCampo(b, "rllPrestTelefone", "Telefone:", 470, 65, 52, L - 526);
  RetratoCampo(b, "rllPrestMunicipio", "Município:", x, 80, t, 560 - x - t - 6);
  RetratoCampo(b, "rllPrestUF", "UF:", 560, 80, 22, L - 586);
  RetratoCampo(b, "rllPrestEmail", "e-mail:", x, 95, t, L - x - t - 4);
}

void TfrlDANFSeRLRetrato::CriarTomador() {
  const double L = kRetratoLargura;
  Band& b = *(rlbTomador = &FBandas.Nova(BandType::Title, "rlbTomador", 114));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloTomador", "TOMADOR DE SERVIÇOS", 0, 2, L, 16, 0, 10, true, Alignment::Center);
  const double x = 4, t = 106;  // the values of the left column line up
  RetratoCampo(b, "rllTomaNome", "Nome/Razão Social:", x, 20, t, L - x - t - 4);
  RetratoCampo(b, "rllTomaCNPJ", "CPF/CNPJ:", x, 35, t, 250 - x - t - 6);
  RetratoCampo(b, "rllTomaInscMunicipal", "Inscrição Municipal:", 250, 35, 100, 160);
  RetratoCampo(b, "rllTomaInscEstadual", "Inscrição Estadual:", 520, 35, 96, L - 620);
  RetratoCampo(b, "rllTomaEndereco", "Endereço:", x, 50, t, L - x - t - 4);
  RetratoCampo(b, "rllTomaComplemento", "Complemento:", x, 65, t, 470 - x - t - 6);
  RetratoCampo(b, "rllTomaTelefone", "Telefone:", 470, 65, 52, L - 526);
  RetratoCampo(b, "rllTomaMunicipio", "Município:", x, 80, t, 560 - x - t - 6);
  RetratoCampo(b, "rllTomaUF", "UF:", 560, 80, 22, L - 586);
  RetratoCampo(b, "rllTomaEmail", "e-mail:", x, 95, t, L - x - t - 4);
}

void TfrlDANFSeRLRetrato::CriarItens() {
  const double L = kRetratoLargura;
  Band& h = *(rlbHeaderItens = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItens", 20));
  h.Borders.SetAll(true);
  Rotulo(h, "rllTituloDiscriminacao", "DISCRIMINAÇÃO DOS SERVIÇOS", 0, 2, L, 16, 0, 10, true, Alignment::Center);

  Band& d = *(rlbHeaderItensDetalhado = &FBandas.Nova(BandType::ColumnHeader, "rlbHeaderItensDetalhado", 17));
  d.Borders.SetAll(true);
  Rotulo(d, "", "Qtde", 4, 2, 62, kRetratoLinha, 0, 8, false, Alignment::Center);
  Rotulo(d, "", "Descrição", 72, 2, 480, kRetratoLinha, 0, 8);
  Rotulo(d, "", "Valor", 560, 2, 104, kRetratoLinha, 0, 8, false, Alignment::Right);
  Rotulo(d, "", "Total", 672, 2, L - 676, kRetratoLinha, 0, 8, false, Alignment::Right);

  Band& i = *(rlbItens = &FBandas.Nova(BandType::Detail, "rlbItens", 20));
  i.AutoExpand = true;
  i.Borders.SetAll(true);
  Memo& descricao = Memorando(i, "rlmDescricao", 4, 3, L - 8, kRetratoLinha, 0, 8);
  descricao.AutoSize = true;

  subItens = &RLNFSe.AddSubDetail("subItens");
  Band& s = *(rlbItensServico = &FBandas.NovaEm(*subItens, BandType::Detail, "rlbItensServico", 16));
  s.AutoExpand = true;
  s.Borders.Left = s.Borders.Right = s.Borders.Bottom = true;
  Rotulo(s, "txtQuantidade", "", 4, 2, 62, kRetratoLinha, 0, 8, false, Alignment::Center);
  Memo& item = Memorando(s, "txtServicoDescricao", 72, 2, 480, kRetratoLinha, 0, 8);
  item.AutoSize = true;
  Rotulo(s, "txtValorUnitario", "", 560, 2, 104, kRetratoLinha, 0, 8, false, Alignment::Right);
  Rotulo(s, "txtValorTotal", "", 672, 2, L - 676, kRetratoLinha, 0, 8, false, Alignment::Right);
}

void TfrlDANFSeRLRetrato::CriarISSQN() {
  const double L = kRetratoLargura;
  Band& b = *(rlbISSQN = &FBandas.Nova(BandType::Summary, "rlbISSQN", 300));
  b.Borders.SetAll(true);

  // The service codes.
  Panel& codigos = RetratoPainel(b, "pnlCodigos", 80, false);
  Rotulo(codigos, "rllCodServico_Titulo", "Código do Serviço:", 4, 2, 300, kRetratoLinha, 0, 8);
  Memorando(codigos, "rlmCodServico", 4, 15, L - 8, 2 * kRetratoLinha, 0, 8, true);
  Rotulo(codigos, "rllCodTributacaoMunicipio_Titulo", "Código de Tributação do Município:", 4, 43, 300, kRetratoLinha,
         0, 8);
  Memo& tributacao = Memorando(codigos, "rlmCodTributacaoMunicipio", 4, 56, L - 8, kRetratoLinha, 0, 8, true);
  tributacao.AutoSize = true;

  // The environment or cancellation notice.
  Panel& aviso = RetratoPainel(b, "pnlAviso", 34);
  Label& msg = Rotulo(aviso, "rllMsgTeste", "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 4, 3, L - 8, 28, 0, 20, true,
                      Alignment::Center);
  msg.Font.Color = report::clGray;

  // Three columns: the provider's values, the other information, the ISSQN due.
  Panel& v = RetratoPainel(b, "pnlValores", 124);
  const double c1 = 0, w1 = 262, c2 = 262, w2 = 260, c3 = 522, w3 = L - 522;
  Linha(v, "", Shape::Kind::VerticalLine, c2, 0, 124);
  Linha(v, "", Shape::Kind::VerticalLine, c3, 0, 124);
  Rotulo(v, "", "Detalhamento de Valores - Prestador dos Serviços", c1 + 2, 2, w1 - 4, kRetratoLinha, 0, 8, true,
         Alignment::Center);
  Rotulo(v, "", "Outras Informações", c2 + 2, 2, w2 - 4, kRetratoLinha, 0, 8, true, Alignment::Center);
  Rotulo(v, "", "Cálculo do ISSQN devido no Município", c3 + 2, 2, w3 - 4, kRetratoLinha, 0, 8, true,
         Alignment::Center);
  const double topo = 18, passo = 14;
  RetratoValor(v, "rllValorServicos1", "Valor dos Serviços", c1, topo, w1);
  RetratoValor(v, "rllDescIncondicionado1", "(-) Desconto Incondicionado", c1, topo + passo, w1);
  RetratoValor(v, "rllDescCondicionado", "(-) Desconto Condicionado", c1, topo + 2 * passo, w1);
  RetratoValor(v, "rllRetencoesFederais", "(-) Retenções Federais", c1, topo + 3 * passo, w1);
  RetratoValor(v, "rllOutrasRetencoes", "(-) Outras Retenções", c1, topo + 4 * passo, w1);
  RetratoValor(v, "rllValorIssRetido", "(-) ISS Retido", c1, topo + 5 * passo, w1);
  RetratoValor(v, "rllValorLiquido", "(=) Valor Líquido", c1, topo + 6 * passo + 2, w1, 12, true);

  Rotulo(v, "rllNaturezaOperacao_Titulo", "Natureza da Operação", c2, topo, w2, kRetratoLinha, 0, 8, false,
         Alignment::Center);
  Memo& natureza = Memorando(v, "rlmNaturezaOperacao", c2 + 4, topo + kRetratoLinha, w2 - 8, 2 * kRetratoLinha, 0, 8,
                             true);
  natureza.Alignment = Alignment::Center;
  RetratoCentrado(v, "rllRegimeEspecial", "Regime Especial de Tributação", c2, topo + 42, w2);
  RetratoCentrado(v, "rllOpcaoSimples", "Opção Simples Nacional", c2, topo + 72, w2 / 2);
  RetratoCentrado(v, "rllIncentivador", "Incentivador Cultural", c2 + w2 / 2, topo + 72, w2 / 2);

  RetratoValor(v, "rllValorServicos2", "Valor dos Serviços", c3, topo, w3);
  RetratoValor(v, "rllValorDeducoes", "(-) Deduções permitidas em Lei", c3, topo + passo, w3);
  RetratoValor(v, "rllDescIncondicionado2", "(-) Desconto Incondicionado", c3, topo + 2 * passo, w3);
  RetratoValor(v, "rllBaseCalc", "(=) Base de Cálculo", c3, topo + 3 * passo, w3);
  RetratoValor(v, "rllAliquota", "(x) Alíquota (%)", c3, topo + 4 * passo, w3);
  Rotulo(v, "rllISSReter_Titulo", "ISS a reter:", c3 + 4, topo + 5 * passo, 80, kRetratoLinha, 0, 8);
  Rotulo(v, "rllISSReter", "", c3 + 84, topo + 5 * passo, w3 - 88, kRetratoLinha, 0, 8, false, Alignment::Center);
  RetratoValor(v, "rllValorISS", "(=) Valor ISS", c3, topo + 6 * passo + 2, w3, 8, true);

  // The federal taxes in five cells.
  Panel& f = RetratoPainel(b, "pnlTributosFederais", 50);
  Rotulo(f, "rllTituloTributosFederais", "TRIBUTOS FEDERAIS", 0, 2, L, 16, 0, 10, true, Alignment::Center);
  Linha(f, "", Shape::Kind::HorizontalLine, 0, 19, L);
  const double quinto = L / 5;
  const char* federais[][2] = {{"rllValorPIS", "PIS (R$)"},
                               {"rllValorCOFINS", "COFINS (R$)"},
                               {"rllValorIR", "IR (R$)"},
                               {"rllValorINSS", "INSS (R$)"},
                               {"rllValorCSLL", "CSLL (R$)"}};
  for (int i = 0; i < 5; ++i) {
    if (i > 0) Linha(f, "", Shape::Kind::VerticalLine, i * quinto, 19, 31);
    Rotulo(f, std::string(federais[i][0]) + "_Titulo", federais[i][1], i * quinto + 4, 21, quinto - 8, kRetratoLinha,
           0, 8);
    Rotulo(f, federais[i][0], "", i * quinto + 4, 34, quinto - 8, kRetratoLinha, 0, 8, true, Alignment::Right);
  }

  // The civil construction, when the note has its codes.
  Panel& obra = RetratoPainel(b, "pnlConstrucaoCivil", 32);
  Rotulo(obra, "rllTituloConstCivil", "DETALHAMENTO ESPECIFICO DA CONSTRUÇÃO CIVIL", 4, 2, L - 8, kRetratoLinha, 0, 8,
         true);
  RetratoCampo(obra, "rllCodigoObra", "Código da Obra:", 4, 16, 80, 300);
  RetratoCampo(obra, "rllCodigoArt", "Código ART:", 400, 16, 64, L - 468);

  Panel& total = RetratoPainel(b, "pnlValorTotal", 22);
  Rotulo(total, "rllValorTotal", "", 4, 3, L - 8, 16, 0, 10, true, Alignment::Center);
}

void TfrlDANFSeRLRetrato::CriarOutrasInformacoes() {
  const double L = kRetratoLargura;
  Band& b = *(rbOutrasInformacoes = &FBandas.Nova(BandType::Summary, "rbOutrasInformacoes", 40));
  b.Borders.SetAll(true);
  Rotulo(b, "rllTituloOutrasInformacoes", "OUTRAS INFORMAÇÕES", 4, 2, 300, 16, 0, 10, true);
  Memo& dados = Memorando(b, "rlmDadosAdicionais", 4, 20, L - 8, kRetratoLinha, 0, 8);
  dados.AutoSize = true;
  report::Barcode& qr = b.Add<report::Barcode>("imgQRCode");
  qr.Symbology = barcode::Symbology::QRCode;
  qr.Visible = false;
  Rotulo(b, "rllDataHoraImpressao", "", 4, 24, 470, 10, 0, 6);
  Rotulo(b, "rllSistema", "", 480, 24, L - 484, 10, 0, 6, false, Alignment::Right);
}

void TfrlDANFSeRLRetrato::CriarCanhoto() {
  // The stub as the multi-provider portrait form draws it, its summary line bold.
  rlbCanhoto = &reports::NovoCanhoto(FBandas, kRetratoLargura);
  FBandas.L("rllResumoCanhotoRPS").Font.Bold = true;
}

// ---- Filling ---------------------------------------------------------------------------

void TfrlDANFSeRLRetrato::Escalar(double fator) {
  TfrlDANFSeRL::Escalar(fator);
  FEscala *= fator;
  FLargura *= fator;
}

void TfrlDANFSeRLRetrato::AjustarLargura() {
  const double largura = RLNFSe.PrintableWidth();
  if (largura <= 0 || FLargura <= 0 || std::abs(largura - FLargura) < 0.01) return;
  const double fator = largura / FLargura;
  for (Band* b : FBandas.Bandas()) RetratoEsticar(*b, fator);
  FLargura = largura;
}

void TfrlDANFSeRLRetrato::RLNFSeBeforePrint() {
  TOrvoNFSeDANFSeRL& danfse = *fpDANFSe;
  RLNFSe.Title = "NFS-e: " + fpNFSe->Numero;
  reports::TDFeReportFortes::AjustarMargem(RLNFSe, danfse);
  AjustarLargura();
  const bool detalhar = danfse.DetalharServico;
  rlbItens->Visible = !detalhar;
  rlbHeaderItensDetalhado->Visible = detalhar;
  subItens->Visible = detalhar;
  FNumItem = 0;
}

void TfrlDANFSeRLRetrato::rlbCabecalhoBeforePrint() {
  TOrvoNFSeDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliLogo"));
  logo.Clear();
  if (!rtl::Trim(danfse.Logo).empty()) reports::TDFeReportFortes::CarregarLogo(logo, danfse.Logo);

  Memo& prefeitura = FBandas.M("rlmPrefeitura");
  prefeitura.Lines = foundation::SubstituirTextoRapido(danfse.Prefeitura, ";", "\n");
  prefeitura.AdjustSize();
  // The title under the city hall's lines, and the bottom row under both columns.
  Label& titulo = FBandas.L("rllTitulo");
  titulo.Top = std::max(60 * FEscala, prefeitura.Bottom() + 14 * FEscala);
  Panel& numero = *static_cast<Panel*>(Controle("pnlNumero"));
  Panel& linha = *static_cast<Panel*>(Controle("pnlLinhaInferior"));
  linha.Top = std::max(numero.Bottom(), titulo.Bottom() + 6 * FEscala);
  numero.Height = linha.Top;
  rlbCabecalho->Height = linha.Bottom();

  FBandas.L("rllNumNF0").Caption = reports::NumeroOnzeDigitos(nota.Numero);
  FBandas.L("rllEmissao").Caption = RetratoData(nota.DataEmissao, "dd/mm/yyyy hh:nn");
  FBandas.L("rllNFSeSubstituida").Caption = nota.NfseSubstituida;
  FBandas.L("rllCompetencia").Caption = Competencia(nota.Competencia);
  FBandas.L("rllNumeroRps").Caption = nota.IdentificacaoRps.Numero;
  int32_t municipio = 0;
  if (!rtl::TryStrToInt(rtl::Trim(nota.Servico.CodigoMunicipio), municipio)) municipio = 0;
  FBandas.L("rllMunicipioPrestacaoServico").Caption = CodigoIBGEParaCidadeNFSe(municipio);
  Memo& codigo = FBandas.M("rllCodVerificacao");
  if (FTamanhoDoCodigo == 0) FTamanhoDoCodigo = codigo.Font.Size;  // every page's heading alike
  reports::CodigoNaCaixa(codigo, nota.CodigoVerificacao, FTamanhoDoCodigo);
}

void TfrlDANFSeRLRetrato::rlbPrestadorBeforePrint() {
  TOrvoNFSeDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  const TDadosPrestador& p = nota.PrestadorServico;
  report::Image& logo = *static_cast<report::Image*>(Controle("rliPrestLogo"));
  logo.Clear();
  if (!danfse.PrestLogo.empty()) reports::TDFeReportFortes::CarregarLogo(logo, danfse.PrestLogo);

  std::string nome = RetratoOu(p.RazaoSocial, danfse.RazaoSocial);
  if (nome.empty()) nome = RetratoOu(p.NomeFantasia, danfse.RazaoSocial);
  FBandas.L("rllPrestNome").Caption = nome;
  FBandas.L("rllPrestCNPJ").Caption =
      foundation::MascararCNPJouCPF(RetratoOu(p.IdentificacaoPrestador.Cnpj, danfse.CNPJ_Prestador));
  FBandas.L("rllPrestInscMunicipal").Caption =
      RetratoOu(p.IdentificacaoPrestador.InscricaoMunicipal, danfse.InscMunicipal);
  const TEndereco& e = p.Endereco;
  FBandas.L("rllPrestEndereco").Caption = !e.Endereco.empty()
                                              ? reports::EnderecoComCEP(e.Endereco, e.Numero, e.Bairro, e.CEP)
                                              : rtl::Trim(danfse.Endereco);
  FBandas.L("rllPrestComplemento").Caption = RetratoOu(e.Complemento, danfse.Complemento);
  FBandas.L("rllPrestTelefone").Caption = foundation::MascararTelefone(RetratoOu(p.Contato.Telefone, danfse.Fone));
  FBandas.L("rllPrestMunicipio").Caption =
      !e.xMunicipio.empty() ? e.CodigoMunicipio + " - " + e.xMunicipio : danfse.Municipio;
  FBandas.L("rllPrestUF").Caption = RetratoOu(e.UF, danfse.UF);
  FBandas.L("rllPrestEmail").Caption = RetratoOu(p.Contato.Email, danfse.EMail_Prestador);

  // The stub.
  FBandas.L("rllPrestNomeEnt").Caption = RetratoOu(p.RazaoSocial, danfse.RazaoSocial);
  FBandas.L("rllNumNF0Ent").Caption = reports::NumeroOnzeDigitos(nota.Numero);
  FBandas.L("rllResumoCanhotoRPS").Caption = reports::ResumoDoCanhoto(
      RetratoData(nota.DataEmissao, "dd/mm/yy"), nota.Tomador.RazaoSocial,
      RetratoDinheiro(nota.Servico.Valores.ValorLiquidoNfse));
}

void TfrlDANFSeRLRetrato::rlbTomadorBeforePrint() {
  TOrvoNFSeDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  const TDadosTomador& t = nota.Tomador;
  FBandas.L("rllTomaNome").Caption = t.RazaoSocial;
  const std::string& documento = t.IdentificacaoTomador.CpfCnpj;
  // A taker without a document (a consumer not identified) prints none, never "000.000.000-00".
  FBandas.L("rllTomaCNPJ").Caption = documento.empty()          ? std::string()
                                     : documento.size() > 11 ? foundation::MascararCNPJ(documento)
                                                             : foundation::MascararCPF(documento);
  FBandas.L("rllTomaInscMunicipal").Caption = RetratoOu(t.IdentificacaoTomador.InscricaoMunicipal, danfse.T_InscMunicipal);
  FBandas.L("rllTomaInscEstadual").Caption = RetratoOu(t.IdentificacaoTomador.InscricaoEstadual, danfse.T_InscEstadual);
  const TEndereco& e = t.Endereco;
  FBandas.L("rllTomaEndereco").Caption = !e.Endereco.empty()
                                             ? reports::EnderecoComCEP(e.Endereco, e.Numero, e.Bairro, e.CEP)
                                             : reports::EnderecoAlternativoComCEP(danfse.T_Endereco, e.CEP);
  FBandas.L("rllTomaComplemento").Caption = RetratoOu(e.Complemento, danfse.T_Complemento);
  FBandas.L("rllTomaTelefone").Caption = foundation::MascararTelefone(RetratoOu(t.Contato.Telefone, danfse.T_Fone));
  FBandas.L("rllTomaEmail").Caption = RetratoOu(t.Contato.Email, danfse.T_Email);
  FBandas.L("rllTomaMunicipio").Caption = e.CodigoMunicipio + " - " + e.xMunicipio;
  FBandas.L("rllTomaUF").Caption = e.UF;

  // The notice of the values band: homologation, replaced by the cancellation.
  Label& aviso = FBandas.L("rllMsgTeste");
  aviso.Caption = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  aviso.Visible = nota.Producao == snNao || danfse.Producao == snNao;
  if (nota.NfseCancelamento.DataHora != 0 || danfse.Cancelada) {
    aviso.Caption = "NFS-e CANCELADA";
    aviso.Visible = true;
  }
}

void TfrlDANFSeRLRetrato::rlbItensBeforePrint() {
  Memo& descricao = FBandas.M("rlmDescricao");
  descricao.Lines = ComQuebras(fpNFSe->Servico.Discriminacao);
  descricao.AdjustSize();
  rlbItens->Height = descricao.Bottom() + 4 * FEscala;
}

void TfrlDANFSeRLRetrato::rlbItensServicoBeforePrint() {
  TItemServicoCollectionItem& item = *fpNFSe->Servico.ItemServico[FNumItem];
  // An item without its total gets quantity times unit value, kept in the note.
  if (item.ValorTotal == rtl::Currency()) item.ValorTotal = item.Quantidade.ToDouble() * item.ValorUnitario.ToDouble();
  FBandas.L("txtQuantidade").Caption = foundation::FormatarNumeroBrasil(item.Quantidade.ToDouble());
  FBandas.M("txtServicoDescricao").Lines = ComQuebras(item.Descricao);
  FBandas.L("txtValorUnitario").Caption = foundation::FormatarNumeroBrasil(item.ValorUnitario.ToDouble());
  FBandas.L("txtValorTotal").Caption = foundation::FormatarNumeroBrasil(item.ValorTotal.ToDouble());
  Memo& descricao = FBandas.M("txtServicoDescricao");
  descricao.AdjustSize();
  rlbItensServico->Height = descricao.Bottom() + 3 * FEscala;
}

void TfrlDANFSeRLRetrato::rlbISSQNBeforePrint() {
  TOrvoNFSeDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  const TDadosServico& s = nota.Servico;
  const TValores& v = s.Valores;

  // The service codes.
  Label& codTitulo = FBandas.L("rllCodServico_Titulo");
  Memo& cod = FBandas.M("rlmCodServico");
  Label& tribTitulo = FBandas.L("rllCodTributacaoMunicipio_Titulo");
  Memo& trib = FBandas.M("rlmCodTributacaoMunicipio");
  codTitulo.Visible = tribTitulo.Visible = trib.Visible = false;
  codTitulo.Caption = "Código do Serviço:";
  cod.Clear();
  if (!s.xItemListaServico.empty()) {
    codTitulo.Visible = true;
    if (!danfse.Atividade.empty()) cod.AddLine("Atividade: " + danfse.Atividade);
    cod.AddLine(s.ItemListaServico + " - " + s.xItemListaServico);
  } else if (!danfse.Atividade.empty()) {
    codTitulo.Visible = true;
    codTitulo.Caption = "Atividade:";
    cod.AddLine(danfse.Atividade);
  }
  const double alturaCod = 2 * kRetratoLinha * FEscala;
  cod.Height = alturaCod;
  if (!s.xCodigoTributacaoMunicipio.empty()) {
    tribTitulo.Visible = trib.Visible = true;
    trib.Lines = s.xCodigoTributacaoMunicipio;
  } else {
    cod.Height = std::trunc(alturaCod * 2.5);
  }
  // A longer text than the box holds makes it taller: nothing is cut.
  cod.AutoSize = true;
  cod.AdjustSize();
  cod.AutoSize = false;
  cod.Height = std::max(cod.Height, trib.Visible ? alturaCod : std::trunc(alturaCod * 2.5));
  Panel& codigos = *static_cast<Panel*>(Controle("pnlCodigos"));
  codigos.Height = reports::Empilhar({&codTitulo, &cod, &tribTitulo, &trib}, 2 * FEscala) + 3 * FEscala;

  // Natureza, regime and options.
  const std::string natureza = NaturezaOperacaoNFSeParaDescricao(nota.NaturezaOperacao, danfse.Provedor);
  FBandas.M("rlmNaturezaOperacao").Lines = natureza;
  FBandas.L("rllNaturezaOperacao_Titulo").Visible = !natureza.empty();
  FBandas.L("rllRegimeEspecial").Caption = RegimeEspecialNFSeParaDescricao(nota.RegimeEspecialTributacao);
  FBandas.L("rllOpcaoSimples").Caption = SimNaoNFSeParaDescricao(nota.OptanteSimplesNacional);
  FBandas.L("rllIncentivador").Caption = SimNaoNFSeParaDescricao(nota.IncentivadorCultural);

  // The construction box.
  const bool obra = !nota.ConstrucaoCivil.CodigoObra.empty() || !nota.ConstrucaoCivil.Art.empty();
  Controle("pnlConstrucaoCivil")->Visible = obra;
  FBandas.L("rllCodigoObra").Caption = nota.ConstrucaoCivil.CodigoObra;
  FBandas.L("rllCodigoArt").Caption = nota.ConstrucaoCivil.Art;

  FBandas.L("rllValorTotal").Caption = "VALOR TOTAL DA NOTA = R$ " + RetratoDinheiro(v.ValorServicos);

  FBandas.L("rllValorPIS").Caption = RetratoDinheiro(v.ValorPis);
  FBandas.L("rllValorCOFINS").Caption = RetratoDinheiro(v.ValorCofins);
  FBandas.L("rllValorIR").Caption = RetratoDinheiro(v.ValorIr);
  FBandas.L("rllValorINSS").Caption = RetratoDinheiro(v.ValorInss);
  FBandas.L("rllValorCSLL").Caption = RetratoDinheiro(v.ValorCsll);

  FBandas.L("rllValorServicos1").Caption = RetratoDinheiro(v.ValorServicos);
  FBandas.L("rllDescIncondicionado1").Caption = RetratoDinheiro(v.DescontoIncondicionado);
  FBandas.L("rllDescCondicionado").Caption = RetratoDinheiro(v.DescontoCondicionado);
  FBandas.L("rllRetencoesFederais").Caption =
      RetratoDinheiro(v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll);
  FBandas.L("rllOutrasRetencoes").Caption = RetratoDinheiro(v.OutrasRetencoes);
  FBandas.L("rllValorIssRetido").Caption = RetratoDinheiro(v.ValorIssRetido);
  FBandas.L("rllValorLiquido").Caption = RetratoDinheiro(v.ValorLiquidoNfse);

  FBandas.L("rllValorServicos2").Caption = RetratoDinheiro(v.ValorServicos);
  FBandas.L("rllValorDeducoes").Caption = RetratoDinheiro(v.ValorDeducoes);
  FBandas.L("rllDescIncondicionado2").Caption = RetratoDinheiro(v.DescontoIncondicionado);
  FBandas.L("rllBaseCalc").Caption = RetratoDinheiro(v.BaseCalculo);
  FBandas.L("rllAliquota").Caption = rtl::FormatFloat(",0.00", v.Aliquota);
  FBandas.L("rllISSReter").Caption = SituacaoTributariaNFSeParaDescricao(v.IssRetido);
  FBandas.L("rllValorISS").Caption = RetratoDinheiro(v.ValorIss);

  // The blocks one under the other.
  Controle("pnlAviso")->Visible = FBandas.L("rllMsgTeste").Visible;
  rlbISSQN->Height = reports::Empilhar({Controle("pnlCodigos"), Controle("pnlAviso"), Controle("pnlValores"),
                                        Controle("pnlTributosFederais"), Controle("pnlConstrucaoCivil"),
                                        Controle("pnlValorTotal")});
}

void TfrlDANFSeRLRetrato::rbOutrasInformacoesBeforePrint() {
  TOrvoNFSeDANFSeRL& danfse = *fpDANFSe;
  const TNFSe& nota = *fpNFSe;
  Memo& dados = FBandas.M("rlmDadosAdicionais");
  const std::string& outras = RetratoOu(nota.OutrasInformacoes, danfse.OutrasInformacaoesImp);
  dados.Lines = foundation::SubstituirTextoRapido(outras, ";", "\n");

  report::Barcode& qr = *static_cast<report::Barcode*>(Controle("imgQRCode"));
  const std::string link = LinkDoQRCode(nota.Link, nota.OutrasInformacoes);
  const double largura = rbOutrasInformacoes->Width();
  const double lado = kRetratoQRLado * FEscala, topo = kRetratoQRTopo * FEscala;
  const double qrEsquerda = largura - kRetratoQRMargem * FEscala - lado;
  qr.Visible = !link.empty();
  dados.Width = (qr.Visible ? qrEsquerda - 5 * FEscala : largura - 4 * FEscala) - dados.Left;
  if (qr.Visible) reports::DesenharQRCodeEmBitmap(qr, link, qrEsquerda, topo, lado, lado);
  dados.AdjustSize();

  Label& impressao = FBandas.L("rllDataHoraImpressao");
  Label& sistema = FBandas.L("rllSistema");
  impressao.Caption = "DATA E HORA DA IMPRESSÃO: " + foundation::DataHoraParaTexto(rtl::Now(), "dd/mm/yyyy hh:nn");
  if (!danfse.Usuario.empty()) impressao.Caption += "   USUÁRIO: " + danfse.Usuario;
  sistema.Caption = danfse.Sistema.empty() ? std::string() : "Desenvolvido por " + danfse.Sistema;
  const double rodape = std::max(dados.Bottom(), qr.Visible ? topo + lado : 0.0) + 3 * FEscala;
  impressao.Top = sistema.Top = rodape;
  rbOutrasInformacoes->Height = rodape + impressao.Height + 2 * FEscala;
  rlbCanhoto->Visible = danfse.ImprimeCanhoto;
}

}  // namespace orvo::nfse_legacy
