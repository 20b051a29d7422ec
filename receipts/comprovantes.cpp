#include "receipts/comprovantes.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "platform/report/graphics.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {
namespace {

using report::Alignment;
using report::Band;
using report::BandType;
using report::Label;
using report::Memo;
using report::Shape;

constexpr double kLinha = 14;        // a row of text, units
constexpr double kLinhaMaior = 18;   // a row of the larger-spacing layout
constexpr double kLargura20Col = 202;

// ---- Rules some stores asked for -----------------------------------------------------------

enum class TRegraDaLoja {
  NotaDeTroca,        // the exchange-rights note under the observations
  PreVendaComPrecos,  // the pre-sale order with prices, line totals and the order total
  AnuidadeDoCartao,   // the store card's annuity as the fourth observation line
};
// Each rule by a word in a value of the receipt file, letter case aside; accents count
// ("QUENDÁRA" is not "QUENDARA").
struct TMarcaDaLoja {
  TRegraDaLoja regra;
  const char* secao;
  const char* chave;
  const char* palavra;
};
constexpr TMarcaDaLoja kMarcasDaLoja[] = {
    {TRegraDaLoja::NotaDeTroca, "empresa", "nome", "QUENDARA"},
    {TRegraDaLoja::PreVendaComPrecos, "empresa", "nome", "ZUBE"},
    {TRegraDaLoja::PreVendaComPrecos, "empresa", "nome", "TOLVE"},
    {TRegraDaLoja::AnuidadeDoCartao, "compra", "Plano", "BELVO"},
};

bool AplicaRegra(TRegraDaLoja regra, const TArquivoComprovante& ini) {
  for (const TMarcaDaLoja& m : kMarcasDaLoja)
    if (m.regra == regra && rtl::Utf8Pos(m.palavra, rtl::Utf8UpperCase(ini.LerTexto(m.secao, m.chave))) > 0) return true;
  return false;
}

std::string TituloDoDocumento(const TArquivoComprovante& ini) {
  if (ini.LerTexto("compra", "Orcamento") == "S") return "VENDA OR";
  if (ini.LerFlag("compra", "Termo", false)) return "CONTRATO DE COMPRA";
  return "DADOS DA COMPRA";
}

constexpr const char* kNotaDeTroca = "Direito de troca: Sem defeito até 30 dias após a compra, apresentar este documento.";
constexpr const char* kTextoTermo =
    "         Reconheço e pagarei a importância acima referente a aquisição do(s) produto(s) que constam neste "
    "documento. Podendo, se necessário, a Empresa fazer a emissão das relativas duplicatas.";
constexpr const char* kTextoEntrega = "Reconheço que recebi as mercadorias relacionadas acima.";
constexpr const char* kAssinaturaCliente = "Assinatura do Cliente";

// ---- Controls ------------------------------------------------------------------------------

Label& Texto(Band& b, const std::string& nome, const std::string& texto, double x, double y, double w,
             double tamanho = 8, bool negrito = false, Alignment a = Alignment::Left) {
  return reports::Rotulo(b, nome, texto, x, y, w, kLinha, 0, tamanho, negrito, a);
}

// A word-wrapping text as tall as its lines.
Memo& Bloco(Band& b, const std::string& nome, double x, double y, double w, double tamanho = 8, bool negrito = false,
            Alignment a = Alignment::Left) {
  Memo& m = reports::Memorando(b, nome, x, y, w, kLinha, 0, tamanho, negrito);
  m.AutoSize = true;
  m.Alignment = a;
  return m;
}

// A grey strip across the width with its caption centred in bold.
Label& Barra(Band& b, const std::string& nome, const std::string& texto, double y, double w, double tamanho = 8) {
  Shape& fundo = reports::Moldura(b, nome + "Fundo", 0, y, w, kLinha + 1);
  fundo.Color = report::clSilver;
  fundo.PenStyle = report::PenStyle::Clear;
  return Texto(b, nome, texto, 0, y + 1, w, tamanho, true, Alignment::Center);
}

Shape& Regua(Band& b, const std::string& nome, double x, double y, double w,
             report::PenStyle estilo = report::PenStyle::Solid) {
  Shape& s = reports::Linha(b, nome, Shape::Kind::HorizontalLine, x, y, w);
  s.PenStyle = estilo;
  return s;
}

// The label or memo of that name on the band.
Label& L(const Band& b, const std::string& nome) { return dynamic_cast<Label&>(*b.Find(nome)); }
Memo& M(const Band& b, const std::string& nome) { return dynamic_cast<Memo&>(*b.Find(nome)); }

// Values of the file into the controls of a band (trimmed; a memo takes the value as its text).
struct TCampo {
  const char* controle;
  const char* secao;  // nullptr: the item's section
  const char* chave;
  const char* padrao = "";
};
void Preencher(const Band& b, const std::string& sufixo, std::span<const TCampo> campos, const TArquivoComprovante& ini,
               const std::string& secao_itens = {}) {
  for (const TCampo& c : campos) {
    const std::string_view secao = c.secao != nullptr ? std::string_view(c.secao) : std::string_view(secao_itens);
    const std::string valor = ini.LerTexto(secao, c.chave, c.padrao);
    report::Element* e = b.Find(c.controle + sufixo);
    if (auto* l = dynamic_cast<Label*>(e)) l->Caption = valor;
    if (auto* m = dynamic_cast<Memo*>(e)) m->Lines = valor;
  }
}

// A block whose word-wrapping text grows it: what lies under the text moves down as far as
// the text grew, and the frame grows with it.
struct TBlocoCrescente {
  Memo* texto = nullptr;
  double altura_texto = 0;
  Shape* moldura = nullptr;
  double altura_moldura = 0;
  std::vector<std::pair<report::Element*, double>> abaixo;  // with its top as designed

  TBlocoCrescente() = default;
  TBlocoCrescente(const Band& b, Memo& m, Shape* frame)
      : texto(&m), altura_texto(m.Height), moldura(frame), altura_moldura(frame ? frame->Height : 0) {
    for (const auto& e : b.Controls())
      if (e.get() != &m && e.get() != frame && e->Top >= m.Top + m.Height - 0.01) abaixo.emplace_back(e.get(), e->Top);
  }
  void Ajustar() const {
    texto->AdjustSize();
    const double mais = std::max(0.0, texto->Height - altura_texto);
    for (const auto& [e, topo] : abaixo) e->Top = topo + mais;
    if (moldura != nullptr) moldura->Height = altura_moldura + mais;
  }
};

// ---- Blocks of the 40-column sale models ---------------------------------------------------

// Columns of the item's second line and their captions: gross quantity, minus, deducted
// quantity, equals, quantity, price, total.
struct TColunaItem {
  const char* valor;
  const char* titulo;
  double esquerda, largura;  // shares of the width
};
constexpr TColunaItem kColunasItem[] = {
    {"cpQtdTot", "Qtd. Bruta", 0, .19}, {"lbMenos", nullptr, .19, .05}, {"cpQtdDesc", "Impur.", .24, .16},
    {"lbIgual", nullptr, .40, .05},     {"cpQtd", "Qtd.", .45, .17},    {"cpPreco", "Preço", .62, .18},
    {"cpTotal", "Total", .80, .20},
};
const std::vector<TColunaParcela> kTodasAsColunas = {TColunaParcela::Parcela, TColunaParcela::Vencimento,
                                                     TColunaParcela::Valor, TColunaParcela::Forma};
constexpr const char* kQuebraQuantidade[] = {"cpQtdTot", "lbMenos", "cpQtdDesc", "lbIgual"};

void CriarValoresDoItem(Band& b, const std::string& s, double y, double w) {
  for (const TColunaItem& c : kColunasItem) {
    const bool sinal = c.titulo == nullptr;
    Texto(b, c.valor + s, sinal ? (c.valor == std::string("lbMenos") ? "-" : "=") : "", c.esquerda * w, y, c.largura * w,
          8, false, sinal ? Alignment::Center : Alignment::Right);
  }
}

void PreencherValoresDoItem(const Band& b, const std::string& s, const TArquivoComprovante& ini, const std::string& secao) {
  static constexpr TCampo kValores[] = {{"cpQtdTot", nullptr, "QtdTot", "0,00"}, {"cpQtdDesc", nullptr, "QtdDesc", "0,00"},
                                        {"cpQtd", nullptr, "Qtd", "0,00"},       {"cpPreco", nullptr, "Preco", "0,00"},
                                        {"cpTotal", nullptr, "Total", "0,00"}};
  Preencher(b, s, kValores, ini, secao);
  const bool quebra = ini.LerBruto(secao, "DescQtd", "0") == "1";
  for (const char* nome : kQuebraQuantidade) b.Find(nome + s)->Visible = quebra;
}

// The code, a dash and the word-wrapping description from `y`.
void CriarDescricaoDoItem(Band& b, const std::string& s, double y, double w, double tamanho = 8) {
  Label& codigo = Texto(b, "cpCodigo" + s, "", 0, y, 60, tamanho);
  codigo.AutoSize = true;
  Texto(b, "lbTraco" + s, "-", 0, y, 8, tamanho, false, Alignment::Center);
  Bloco(b, "mmDescricao" + s, 0, y, w, tamanho);
}

// Fills the code and description and sets the dash and the description after the code.
void PreencherDescricaoDoItem(const Band& b, const std::string& s, const TArquivoComprovante& ini,
                              const std::string& secao, double w) {
  Label& codigo = L(b, "cpCodigo" + s);
  codigo.Left = 0;
  codigo.Caption = ini.LerTexto(secao, "Codigo");
  codigo.AdjustSize();
  Label& traco = L(b, "lbTraco" + s);
  traco.Left = codigo.Right() + 1;
  Memo& descricao = M(b, "mmDescricao" + s);
  descricao.Left = traco.Right() + 1;
  descricao.Width = std::max(w - descricao.Left, w / 4);  // a code wider than the line keeps a column
  descricao.Lines = ini.LerTexto(secao, "Descricao");
}

constexpr TCampo kCamposTopo[] = {
    {"cpControle", "compra", "SerNum"}, {"cpData", "compra", "Data"},        {"cpHora", "compra", "Hora"},
    {"cpCpfCnpj", "cliente", "CpfCnpj"}, {"mmEndereco", "cliente", "Ender"}, {"cpBairro", "cliente", "Bairro"},
    {"cpCidade", "cliente", "Cidade"},   {"cpFone1", "cliente", "Fone1"},    {"cpCel1", "cliente", "Cel1"},
    {"cpPlano", "compra", "Plano"},      {"cpVendedor", "compra", "Vendedor"},
};

// The document block: title bar, control number, date, customer, address (growing the
// block), district, city, phones, plan, salesperson; with `itens`, the item captions.
TBlocoCrescente CriarTopo(Band& b, const std::string& s, double w, double passo, bool itens) {
  double y = 2;
  Barra(b, "rlTitulo" + s, "", y, w);
  y += kLinha + 4;
  const auto titulo = [&](const char* texto, double x, double largura) { Texto(b, "", texto, x, y, largura, 7, true); };
  const double x = 66, resto = w - x - 4;
  titulo("CONTROLE", 4, 60);
  Texto(b, "cpControle" + s, "", x, y, w / 2 - x);
  titulo("DATA", w / 2 + 4, 30);
  Texto(b, "cpData" + s, "", w / 2 + 34, y, 56);
  Texto(b, "cpHora" + s, "", w / 2 + 90, y, w / 2 - 94);
  y += passo;
  Texto(b, "cpCliente" + s, "", 4, y, w - 8, 8, true);
  y += passo;
  // A row: its caption, then its values sharing the rest of the width.
  const auto linha = [&](const char* rotulo, std::initializer_list<const char*> valores) {
    titulo(rotulo, 4, 60);
    const double largura = resto / static_cast<double>(valores.size());
    double esquerda = x;
    for (const char* valor : valores) {
      Texto(b, valor + s, "", esquerda, y, largura);
      esquerda += largura;
    }
    y += passo;
  };
  linha("CPF/CNPJ", {"cpCpfCnpj"});
  titulo("ENDEREÇO", 4, 60);
  Memo& endereco = Bloco(b, "mmEndereco" + s, x, y, resto);
  y += passo;
  linha("BAIRRO", {"cpBairro"});
  linha("CIDADE", {"cpCidade"});
  linha("TELEFONE", {"cpFone1", "cpCel1"});
  linha("PLANO", {"cpPlano"});
  linha("VENDEDOR", {"cpVendedor"});
  Shape& moldura = reports::Moldura(b, "shpMolduraTopo" + s, 0, 0, w, y + 2);
  y += 6;
  if (itens) {
    Barra(b, "lbProdutos" + s, "PRODUTOS", y, w);
    y += kLinha + 3;
    Texto(b, "", "Código", 0, y, 48, 7, true);
    Texto(b, "", "Descrição", 52, y, w - 52, 7, true);
    y += kLinha;
    for (const TColunaItem& c : kColunasItem)
      if (c.titulo != nullptr) Texto(b, "", c.titulo, c.esquerda * w, y, c.largura * w, 7, true, Alignment::Right);
    y += kLinha;
  }
  b.Height = y + 2;
  b.AutoExpand = true;
  return TBlocoCrescente(b, endereco, &moldura);
}

void PreencherTopo(const Band& b, const std::string& s, const TArquivoComprovante& ini) {
  Preencher(b, s, kCamposTopo, ini);
  L(b, "rlTitulo" + s).Caption = TituloDoDocumento(ini);
  L(b, "cpCliente" + s).Caption = CodigoENomeDoCliente(ini);
}

// The exchange-rights note of an observation block, shown for the stores that asked for it;
// the block is then taller.
void AplicarNotaDeTroca(Band& obs, const TArquivoComprovante& ini) {
  const bool nota = AplicaRegra(TRegraDaLoja::NotaDeTroca, ini);
  obs.Find("mmNotaTroca")->Visible = nota;
  obs.Height = nota ? 100 : 70;
}

struct TLinhaTotal {
  const char* titulo;
  const char* valor;
  bool negrito = false;
};
constexpr TLinhaTotal kLinhasTotal[] = {
    {"Subtotal   ( = )", "cpSubTotal"}, {"Desconto ( - )", "cpDesconto"}, {"Troca       ( - )", "cpAbatimento"},
    {"TOTAL      ( = )", "cpTotalGeral", true}, {nullptr, nullptr},       {"Pago        ( - )", "cpPago"},
    {"Troco       ( - )", "cpTroco"},
};

void CriarTotais(Band& b, const std::string& s, double w, double passo) {
  double y = 4;
  for (const TLinhaTotal& t : kLinhasTotal) {
    if (t.titulo == nullptr) {
      Regua(b, "", w - 190, y + 2, 186);
      y += 5;
      continue;
    }
    Texto(b, "", t.titulo, w - 190, y, 110, 8, t.negrito);
    Texto(b, t.valor + s, "", w - 80, y, 76, 8, t.negrito, Alignment::Right);
    y += passo;
  }
  // The tracking code's barcode and caption are in the block but never shown.
  auto& rastreio = b.Add<report::Barcode>("bcRastreio" + s);
  rastreio.Symbology = barcode::Symbology::Interleaved2of5;
  rastreio.Left = 4, rastreio.Top = 16, rastreio.Width = w - 200, rastreio.Height = 40;
  rastreio.Visible = false;
  Texto(b, "lbRastreio" + s, "Rastreio", 4, 2, w - 200, 7).Visible = false;
  reports::Moldura(b, "", 0, 0, w, y + 3);
  b.Height = y + 5;
}

// The tracking code as its Interleaved 2 of 5 barcode carries it: the symbology encodes digit
// pairs, so an odd count of digits gets a leading zero (the number it stands for is the same).
// Any other text is kept, and draws no barcode.
std::string CodigoDeRastreio(const std::string& rastreio) {
  const bool digitos =
      !rastreio.empty() && std::all_of(rastreio.begin(), rastreio.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digitos && rastreio.size() % 2 == 1 ? "0" + rastreio : rastreio;
}

void PreencherTotais(const Band& b, const std::string& s, const TArquivoComprovante& ini) {
  L(b, "cpSubTotal" + s).Caption = ini.LerNumeroFormatado("compra", "SubTotal", true);
  L(b, "cpDesconto" + s).Caption = ini.LerNumeroFormatado("compra", "Desconto");
  L(b, "cpTotalGeral" + s).Caption = ini.LerNumeroFormatado("compra", "Total", true);
  static constexpr TCampo kComoEscritos[] = {{"cpAbatimento", "compra", "Abatimento", "0,00"},
                                             {"cpPago", "compra", "Pago", "0,00"},
                                             {"cpTroco", "compra", "Troco", "0,00"}};
  Preencher(b, s, kComoEscritos, ini);
  dynamic_cast<report::Barcode&>(*b.Find("bcRastreio" + s)).Caption =
      CodigoDeRastreio(ini.LerTexto("compra", "Rastreio"));
}

// Four observation lines in a frame, and the exchange-rights note under them (hidden).
Band& CriarObs(report::Report& r, const std::string& nome, const std::string& s, double w, bool nota) {
  Band& b = r.AddBand(BandType::Summary, nome, 70);
  reports::Moldura(b, "", 0, 2, w, 4 * kLinha + 6);
  for (int i = 1; i <= 4; ++i) Texto(b, "cpObs" + std::to_string(i) + s, "", 4, 5 + (i - 1) * kLinha, w - 8);
  if (nota) {
    Memo& m = reports::Memorando(b, "mmNotaTroca", 0, 66, w, 30, 0, 7);
    m.Alignment = Alignment::Justify;
    m.Lines = kNotaDeTroca;
    m.Visible = false;
  }
  return b;
}

// A framed block of the given height; with a text, the text justified at its top.
Band& Quadro(report::Report& r, const std::string& nome, double altura, double w, const char* texto = nullptr,
             double altura_texto = 0) {
  Band& b = r.AddBand(BandType::Summary, nome, altura);
  reports::Moldura(b, "", 0, 2, w, altura - 4);
  if (texto != nullptr) {
    Memo& m = reports::Memorando(b, "", 4, 6, w - 8, altura_texto, 0, 7.5);
    m.Alignment = Alignment::Justify;
    m.Lines = texto;
  }
  return b;
}

// The customer's signature line at `y`, with its caption under it.
void LinhaDeAssinatura(Band& b, double y, double w) {
  Regua(b, "", w * 0.1, y, w * 0.8);
  Texto(b, "", kAssinaturaCliente, 0, y + 2, w, 7, false, Alignment::Center);
}

void CriarTermo(report::Report& r, const std::string& nome, const std::string& s, double w) {
  Band& b = Quadro(r, nome, 134, w, kTextoTermo, 60);
  Texto(b, "rlTaxaJuros" + s, "", 4, 70, w - 8, 8, true, Alignment::Center);
  LinhaDeAssinatura(b, 110, w);
}

void CriarAssinatura(report::Report& r, const std::string& nome, double w) {
  LinhaDeAssinatura(Quadro(r, nome, 60, w), 36, w);
}

void CriarTermoEntrega(report::Report& r, const std::string& nome, double w) {
  Band& b = Quadro(r, nome, 110, w, kTextoEntrega, 16);
  Texto(b, "", "Data do Recebimento             /           /      ", 4, 26, w - 8, 8, true, Alignment::Center);
  Texto(b, "", "Hora do Recebimento            :           :      ", 4, 42, w - 8, 8, true, Alignment::Center);
  LinhaDeAssinatura(b, 86, w);
}

// The closing blocks of a 40-column sale model: its purchase terms (one a layout), the
// signature and delivery-receipt blocks and the vendor footer.
void CriarFechamento(report::Report& r, std::initializer_list<const char*> termos, const char* assinatura,
                     const std::string& s, const char* rodape, double w) {
  for (const char* termo : termos) CriarTermo(r, std::string("rlbTermo") + termo, termo, w);
  CriarAssinatura(r, assinatura, w);
  CriarTermoEntrega(r, "rlbTermoEntrega" + s, w);
  CriarRodapeFornecedor(r, rodape);
}

void Papel(reports::TRLReport& r, const char* nome, double altura, bool sem_limite, double esquerda, double topo,
           double direita, double baixo) {
  r.Name = nome;
  r.Title = "Comprovantes";
  reports::PapelSemLimiteDeAltura(r.PageSetup, 84, altura);
  r.PageSetup.UnlimitedHeight = sem_limite;
  r.PageSetup.LeftMargin = esquerda;
  r.PageSetup.TopMargin = topo;
  r.PageSetup.RightMargin = direita;
  r.PageSetup.BottomMargin = baixo;
}

}  // namespace

// ---- The form ------------------------------------------------------------------------------

TfrmComprovantes::TfrmComprovantes(TAmbienteComprovante ambiente)
    : TfrmComprovante(std::move(ambiente)), FComprovante(FAmbiente.Arquivo(kArquivoComprovante)) {
  Papel(Modelo40ColA, "Modelo40ColA", 1500, true, 5, 3, 2, 5);
  Papel(Modelo40ColM, "Modelo40ColM", 1500, true, 4, 5, 8, 5);
  Papel(Modelo40ColR, "Modelo40ColR", 1500, true, 4, 5, 8, 5);
  // The pre-sale too ends where its content ends: a fixed 900 mm page would feed most of a metre
  // of blank roll after every order.
  Papel(Modelo40ColB, "Modelo40ColB", 900, true, 4, 5, 8, 5);
  // The fuel-station receipt too ends where its content ends.
  Papel(Modelo40ColGas, "Modelo40ColGas", 900, true, 3, 3, 5, 5);
  Papel(Modelo20Col, "Modelo20Col", 1500, true, 1, 2, 1, 2);
  MontarModeloA();
  MontarModeloM();
  MontarModeloR();
  MontarModeloB();
  MontarModeloGas();
  MontarModelo20Col();
  for (reports::TRLReport* r :
       {&Modelo40ColA, &Modelo40ColM, &Modelo40ColR, &Modelo40ColB, &Modelo40ColGas, &Modelo20Col})
    RegistrarModelo(*r);
}

void TfrmComprovantes::LigarInicio(reports::TRLReport& modelo) {
  modelo.BeforePrint = [this](report::Report&, bool&) {
    fSeqProd = 1;
    fSeqProd2 = 1;
  };
  LigarLacoDeRegistros(modelo);
}

std::string TfrmComprovantes::SecaoDoItem(int& contador, bool& PrintIt, const TArquivoComprovante& ini) {
  return SecaoDoItemDaBanda(ini, contador, fEOF, PrintIt);
}

void TfrmComprovantes::CriarTopos(reports::TRLReport& r, std::initializer_list<TDesenhoTopo> topos, const char* obs,
                                  double w, bool itens) {
  for (const TDesenhoTopo& d : topos) {
    Band& topo = r.AddBand(BandType::Header, d.nome);
    const std::string sufixo = d.sufixo, nome_obs = obs;
    const TBlocoCrescente crescente = CriarTopo(topo, sufixo, w, d.passo, itens);
    topo.BeforePrint = [this, sufixo, crescente, nome_obs](Band& b, bool&) {
      const auto ini = Comprovante();
      PreencherTopo(b, sufixo, *ini);
      crescente.Ajustar();
      // The observation block of the model prints later; its note is decided here.
      if (Band* observacoes = b.Owner().FindBand(nome_obs)) AplicarNotaDeTroca(*observacoes, *ini);
    };
  }
}

void TfrmComprovantes::CriarLinhasDoItem(reports::TRLReport& r, const char* primeira, const std::string& s1,
                                         const char* segunda, const std::string& s2, double w) {
  Band& produtos = r.AddBand(BandType::Detail, primeira, kLinha + 1);
  produtos.AutoExpand = true;
  CriarDescricaoDoItem(produtos, s1, 0, w);
  produtos.BeforePrint = [this, w, s1](Band& b, bool& PrintIt) {
    const auto ini = Comprovante();
    const std::string secao = SecaoDoItem(fSeqProd, PrintIt, *ini);
    if (secao.empty()) return;
    PreencherDescricaoDoItem(b, s1, *ini, secao, w);
    ++fSeqProd;
  };
  Band& valores = r.AddBand(BandType::Detail, segunda, kLinha + 2);
  CriarValoresDoItem(valores, s2, 0, w);
  valores.BeforePrint = [this, s2](Band& b, bool& PrintIt) {
    const auto ini = Comprovante();
    const std::string secao = SecaoDoItem(fSeqProd2, PrintIt, *ini);
    if (secao.empty()) return;
    PreencherValoresDoItem(b, s2, *ini, secao);
    ++fSeqProd2;
  };
}

void TfrmComprovantes::LigarGrade(TGradeParcelas& grade, bool filtrar) {
  grade.Banda->BeforePrint = [this, &grade, filtrar](Band&, bool&) {
    PreencherGradeParcelas(grade, *Comprovante(), TConfiguracaoParcelas::Ler(Configuracao()), filtrar);
  };
}

void TfrmComprovantes::MontarModeloA() {
  reports::TRLReport& r = Modelo40ColA;
  const double w = r.PrintableWidth();
  const std::string arquivo = FAmbiente.Arquivo(kArquivoComprovante);
  LigarInicio(r);
  FLogoA = CriarBlocoLogo(r, "rlbLogo");
  FEmpresaA = CriarBlocoEmpresa(r, "rlbEmpresa", arquivo, EstiloEmpresaPadrao()).Banda;
  FEmpresa2 = CriarBlocoEmpresa(r, "rlbEmpresa2", arquivo, EstiloEmpresaPadrao()).Banda;

  CriarTopos(r, {{"rlbTopo", "", kLinha}, {"rlbTopo2", "2", kLinhaMaior}}, "rlbObs", w, true);

  CriarLinhasDoItem(r, "rlbProdutos", "", "rlbProdutosB", "B", w);
  // The larger-spacing layout: both lines in one taller band.
  Band& produtos2 = r.AddBand(BandType::Detail, "rlbProdutos2", 2 * kLinhaMaior + 4);
  produtos2.AutoExpand = true;
  CriarDescricaoDoItem(produtos2, "2", 3, w);
  CriarValoresDoItem(produtos2, "2", 3 + kLinhaMaior, w);
  const TBlocoCrescente crescente2(produtos2, M(produtos2, "mmDescricao2"), nullptr);
  produtos2.BeforePrint = [this, w, crescente2](Band& b, bool& PrintIt) {
    const auto ini = Comprovante();
    const std::string secao = SecaoDoItem(fSeqProd, PrintIt, *ini);
    if (secao.empty()) return;
    PreencherDescricaoDoItem(b, "2", *ini, secao, w);
    PreencherValoresDoItem(b, "2", *ini, secao);
    crescente2.Ajustar();
    ++fSeqProd;
  };

  for (const auto& [nome, s, passo] : {std::tuple{"rlbTotais", "", kLinha}, std::tuple{"rlbTotais2", "2", kLinhaMaior}}) {
    Band& totais = r.AddBand(BandType::Summary, nome);
    const std::string sufixo = s;
    CriarTotais(totais, sufixo, w, passo);
    totais.BeforePrint = [this, sufixo](Band& b, bool&) { PreencherTotais(b, sufixo, *Comprovante()); };
  }
  CriarObs(r, "rlbObs", "", w, true);
  rlbParcelas = CriarGradeParcelas(r, "rlbParcelas", w, kTodasAsColunas, 8);
  LigarGrade(rlbParcelas, true);
  rlbParcelas2 = CriarGradeParcelas(r, "rlbParcelas2", w, kTodasAsColunas, 9);
  LigarGrade(rlbParcelas2, true);
  CriarFechamento(r, {"", "2"}, "RlbAss", "", "RLBand5", w);
}

void TfrmComprovantes::MontarModeloM() {
  reports::TRLReport& r = Modelo40ColM;
  const double w = r.PrintableWidth();
  LigarInicio(r);
  FLogoM = CriarBlocoLogo(r, "rlbLogoM");
  FEmpresaM = CriarBlocoEmpresa(r, "rlbEmpresaM", FAmbiente.Arquivo(kArquivoComprovante), EstiloEmpresaPadrao()).Banda;
  CriarTopos(r, {{"rlbTopoM", "M", kLinha}}, "rlbObsM", w, true);

  CriarLinhasDoItem(r, "rlbProdutosM", "M", "rlbProdutosM2", "M2", w);

  // Every instalment in the row of its number.
  rlbParcelasM = CriarGradeParcelas(r, "rlbParcelasM", w, kTodasAsColunas, 8);
  LigarGrade(rlbParcelasM, false);
  Band& totais = r.AddBand(BandType::Summary, "rlbTotaisM");
  CriarTotais(totais, "M", w, kLinha);
  totais.BeforePrint = [this](Band& b, bool&) { PreencherTotais(b, "M", *Comprovante()); };
  CriarObs(r, "rlbObsM", "M", w, true);
  CriarFechamento(r, {"M"}, "rlbAssM", "M", "RLBand23", w);
}

void TfrmComprovantes::MontarModeloR() {
  reports::TRLReport& r = Modelo40ColR;
  const double w = r.PrintableWidth();
  FLogoR = CriarBlocoLogo(r, "rlbLogoR");
  FEmpresaR = CriarBlocoEmpresa(r, "rlbEmpresaR", FAmbiente.Arquivo(kArquivoComprovante), EstiloEmpresaPadrao()).Banda;
  CriarTopos(r, {{"rlbTopoR", "R", kLinha}}, "rlbObsR", w, false);

  // The distinct payment forms of the instalments, on one line.
  Band& parcelas = r.AddBand(BandType::Summary, "rlbParcelasR", kLinha + 4);
  parcelas.AutoSize = true;
  Texto(parcelas, "rlFormasR", "", 0, 2, w, 8, true, Alignment::Center).Visible = false;
  parcelas.BeforePrint = [this](Band& b, bool&) {
    Label& formas = L(b, "rlFormasR");
    formas.Caption = FormasDasParcelas(*Comprovante());
    formas.Visible = !formas.Caption.empty();
  };
  Band& totais = r.AddBand(BandType::Summary, "rlbTotaisR", kLinha + 8);
  Texto(totais, "", "TOTAL   ( = )", w - 190, 4, 110, 8, true);
  Texto(totais, "cpTotalGeralR", "", w - 80, 4, 76, 8, true, Alignment::Right);
  reports::Moldura(totais, "", 0, 1, w, kLinha + 6);
  totais.BeforePrint = [this](Band& b, bool&) {
    const auto ini = Comprovante();
    // The three amounts are read as for the other models, so a malformed one, or an absent
    // subtotal or total, stops this receipt too.
    ini->LerNumero("compra", "SubTotal", true);
    ini->LerNumero("compra", "Desconto");
    L(b, "cpTotalGeralR").Caption = ini->LerNumeroFormatado("compra", "Total", true);
  };
  CriarObs(r, "rlbObsR", "R", w, true);
  CriarFechamento(r, {"R"}, "rlbAssR", "R", "RLBand24", w);
}

void TfrmComprovantes::MontarModeloB() {
  reports::TRLReport& r = Modelo40ColB;
  const double w = r.PrintableWidth();
  LigarInicio(r);
  const auto inicio = r.BeforePrint;
  // The order prints prices only for the stores that asked for them.
  r.BeforePrint = [this, inicio](report::Report& relatorio, bool& PrintIt) {
    inicio(relatorio, PrintIt);
    const bool precos = AplicaRegra(TRegraDaLoja::PreVendaComPrecos, *Comprovante());
    relatorio.FindBand("RLBand2")->Visible = !precos;
    relatorio.FindBand("RLBand4")->Visible = precos;
    const Band& cabecalho = *relatorio.FindBand("RLBand1");
    cabecalho.Find("lbQtdB")->Visible = precos;
    cabecalho.Find("lbPrecoB")->Visible = precos;
    L(cabecalho, "lbUltimaB").Caption = precos ? "Total" : "Qtd.";
    const Band& resumo = *relatorio.FindBand("RLBand3");
    resumo.Find("lbTotalPedido")->Visible = precos;
    resumo.Find("cpTotalPedido")->Visible = precos;
  };

  // The logo takes the picture's own size, and its block grows with it.
  FLogoB = CriarBlocoLogo(r, "rlbLogo2");
  FLogoB.Banda->Height = 106;
  FLogoB.Banda->AutoExpand = true;
  FLogoB.Imagem->Stretch = false;
  FLogoB.Imagem->AutoSize = true;
  FLogoB.Imagem->Width = 219;
  FLogoB.Imagem->Height = 100;
  FLogoB.Imagem->Left = std::max(0.0, (w - 219) / 2);
  FLogoB.Imagem->Top = 3;

  Band& cabecalho = r.AddBand(BandType::Header, "RLBand1", 146);
  double y = 0;
  for (const auto& [nome, negrito] : {std::pair{"cpEmpNomeB", true}, std::pair{"cpEmpEnderB", false},
                                      std::pair{"cpEmpCidadeB", false}, std::pair{"cpEmpFoneB", true}}) {
    Texto(cabecalho, nome, "", 0, y, w, 9, negrito, Alignment::Center);
    y += 13;
  }
  Texto(cabecalho, "cpTituloB", "", 0, y + 2, w, 10, true, Alignment::Center);
  y += 20;
  Regua(cabecalho, "", 0, y, w, report::PenStyle::Dash);
  y += 4;
  Texto(cabecalho, "", "Controle", 0, y, 50, 8);
  Texto(cabecalho, "cpNumeroB", "", 50, y, 90, 8, true);
  Texto(cabecalho, "cpDataB", "", w - 130, y, 70, 8, false, Alignment::Right);
  Texto(cabecalho, "cpHoraB", "", w - 58, y, 58, 8, false, Alignment::Right);
  y += kLinha;
  Texto(cabecalho, "cpVendedorB", "", 0, y, w);
  y += kLinha;
  Texto(cabecalho, "cpClienteB", "", 0, y, w, 8, true);
  y += kLinha + 2;
  Regua(cabecalho, "", 0, y, w, report::PenStyle::Dash);
  y += 4;
  Texto(cabecalho, "", "Código", 0, y, 48, 8, true);
  Texto(cabecalho, "", "Descrição", 50, y, 100, 8, true);
  Texto(cabecalho, "lbQtdB", "Qtd.", w - 170, y, 50, 8, true, Alignment::Right);
  Texto(cabecalho, "lbPrecoB", "Preço", w - 114, y, 56, 8, true, Alignment::Right);
  Texto(cabecalho, "lbUltimaB", "Total", w - 56, y, 56, 8, true, Alignment::Right);
  cabecalho.Height = y + kLinha + 2;
  cabecalho.BeforePrint = [this](Band& b, bool&) {
    static constexpr TCampo kCampos[] = {
        {"cpEmpNomeB", "empresa", "nome"},     {"cpEmpEnderB", "empresa", "ender"}, {"cpEmpCidadeB", "empresa", "cidade"},
        {"cpEmpFoneB", "empresa", "fone"},     {"cpTituloB", "empresa", "titulo", "PRÉ-VENDA"},
        {"cpNumeroB", "compra", "Numero"},     {"cpDataB", "compra", "Data"},       {"cpHoraB", "compra", "Hora"},
        {"cpVendedorB", "compra", "Vendedor"},
    };
    const auto ini = Comprovante();
    Preencher(b, "", kCampos, *ini);
    L(b, "cpClienteB").Caption = ini->LerTexto("cliente", "Nome") + " (" + ini->LerTexto("cliente", "Codigo") + ")";
  };

  // The item without prices on one line, or with prices on two; one handler fills both.
  Band& sem_precos = r.AddBand(BandType::Detail, "RLBand2", kLinha + 1);
  Texto(sem_precos, "cpCodigoB2", "", 0, 0, 48);
  Texto(sem_precos, "cpDescricaoB2", "", 50, 0, w - 110);
  Texto(sem_precos, "cpQtdB2", "", w - 56, 0, 56, 8, false, Alignment::Right);
  Band& com_precos = r.AddBand(BandType::Detail, "RLBand4", 2 * kLinha + 2);
  Texto(com_precos, "cpCodigoB4", "", 0, 0, 48, 8, true);
  Texto(com_precos, "cpDescricaoB4", "", 50, 0, w - 50, 8, true);
  Texto(com_precos, "cpQtdB4", "", w - 186, kLinha, 66, 8, false, Alignment::Right);
  Texto(com_precos, "", "x", w - 118, kLinha, 10, 8, false, Alignment::Center);
  Texto(com_precos, "cpPrecoB4", "", w - 106, kLinha, 48, 8, false, Alignment::Right);
  Texto(com_precos, "", "=", w - 58, kLinha, 8, 8, false, Alignment::Center);
  Texto(com_precos, "cpTotalB4", "", w - 50, kLinha, 50, 8, false, Alignment::Right);
  const auto item = [this, &sem_precos, &com_precos](Band&, bool& PrintIt) {
    const auto ini = Comprovante();
    const std::string secao = SecaoDoItem(fSeqProd, PrintIt, *ini);
    if (secao.empty()) return;
    static constexpr TCampo kCampos[] = {{"cpCodigoB", nullptr, "Codigo"},
                                         {"cpDescricaoB", nullptr, "Descricao"},
                                         {"cpQtdB", nullptr, "Qtd", "0,00"}};
    static constexpr TCampo kPrecos[] = {{"cpPrecoB", nullptr, "Preco", "0,00"}, {"cpTotalB", nullptr, "Total", "0,00"}};
    Preencher(sem_precos, "2", kCampos, *ini, secao);
    Preencher(com_precos, "4", kCampos, *ini, secao);
    Preencher(com_precos, "4", kPrecos, *ini, secao);
    ++fSeqProd;
  };
  sem_precos.BeforePrint = item;
  com_precos.BeforePrint = item;

  Band& resumo = r.AddBand(BandType::Summary, "RLBand3", 104);
  Regua(resumo, "", 0, 2, w, report::PenStyle::Dash);
  Texto(resumo, "lbTotalPedido", "Total do Pedido:", w - 200, 8, 120, 9, true, Alignment::Right);
  Texto(resumo, "cpTotalPedido", "", w - 78, 8, 78, 9, true, Alignment::Right);
  auto& barras = resumo.Add<report::Barcode>("bcRastreioB");
  barras.Symbology = barcode::Symbology::Interleaved2of5;
  barras.Left = std::max(0.0, (w - 257) / 2), barras.Top = 30, barras.Width = 257, barras.Height = 65;
  barras.ShowText = true;
  barras.Font.Size = 8;
  barras.Alignment = Alignment::Center;
  resumo.BeforePrint = [this](Band& b, bool&) {
    const auto ini = Comprovante();
    L(b, "cpTotalPedido").Caption = ini->LerTexto("compra", "Total", "0,00");
    dynamic_cast<report::Barcode&>(*b.Find("bcRastreioB")).Caption =
        CodigoDeRastreio(ini->LerTexto("compra", "Rastreio"));
  };
}

void TfrmComprovantes::MontarModeloGas() {
  reports::TRLReport& r = Modelo40ColGas;
  const double w = r.PrintableWidth();
  const std::string arquivo = FAmbiente.Arquivo(kArquivoComprovante);
  LigarInicio(r);
  // The roll has no page end to stop a runaway list: the items' loop ends with the item count
  // even should the item band not take its item.
  r.OnDataRecord = [this](int registro, bool& Eof, report::RecordAction& Action) {
    Eof = fEOF < fSeqProd || registro > fEOF;
    Action = report::RecordAction::UseIt;
  };

  // The company block, always printed: name, phone, address, city, tax id.
  TEstiloBlocoEmpresa estilo = EstiloEmpresaPadrao();
  estilo.Altura = 90;
  estilo.Fontes[0].Size = 12;
  const TBlocoEmpresa empresa = CriarBlocoEmpresa(r, "RLBand13", arquivo, estilo);
  const double linha = estilo.Altura / estilo.Linhas;
  // The lines are filled in the order name, address, city, phone, tax id; the phone goes up.
  empresa.Linhas[0]->Height = linha + 4;
  empresa.Linhas[3]->Top = linha + 4;
  empresa.Linhas[1]->Top = 2 * linha + 4;
  empresa.Linhas[2]->Top = 3 * linha + 4;
  empresa.Linhas[4]->Top = 4 * linha + 4;
  empresa.Banda->Height = estilo.Altura + 6;

  Band& cliente = r.AddBand(BandType::Header, "RLBand6");
  double y = 2;
  Texto(cliente, "cpSerNumG", "", w - 124, y, 120, 8, false, Alignment::Right);
  y += kLinha;
  Texto(cliente, "cpClienteG", "", 4, y, w - 8, 8, true);
  y += kLinha;
  Memo& endereco = Bloco(cliente, "mmEnderecoG", 4, y, w - 8, 8, true);
  y += kLinha;
  Texto(cliente, "", "BAIRRO:", 4, y, 44, 7, true);
  Texto(cliente, "cpBairroG", "", 48, y, w / 2 - 50);
  Texto(cliente, "", "CIDADE:", w / 2, y, 44, 7, true);
  Texto(cliente, "cpCidadeG", "", w / 2 + 44, y, w / 2 - 48);
  y += kLinha;
  Texto(cliente, "", "CPF/CNPJ:", 4, y, 50, 7, true);
  Texto(cliente, "cpCpfCnpjG", "", 54, y, w / 2 - 56);
  Texto(cliente, "", "FONE:", w / 2, y, 34, 7, true);
  Texto(cliente, "cpFone1G", "", w / 2 + 34, y, w / 2 - 38);
  y += kLinha;
  Shape& moldura = reports::Moldura(cliente, "", 0, 0, w, y + 2);
  y += 5;
  Barra(cliente, "lbItensG", "ITENS DA VENDA", y, w);
  y += kLinha + 3;
  Texto(cliente, "", "Descrição", 2, y, w * 0.45, 7, true);
  Texto(cliente, "", "Qtd.", w * 0.45, y, w * 0.15, 7, true, Alignment::Right);
  Texto(cliente, "", "Preço", w * 0.60, y, w * 0.20, 7, true, Alignment::Right);
  Texto(cliente, "", "Total", w * 0.80, y, w * 0.20, 7, true, Alignment::Right);
  cliente.Height = y + kLinha + 2;
  cliente.AutoExpand = true;
  const TBlocoCrescente crescente(cliente, endereco, &moldura);
  cliente.BeforePrint = [this, crescente](Band& b, bool&) {
    static constexpr TCampo kCampos[] = {{"cpSerNumG", "compra", "SerNum"},     {"mmEnderecoG", "cliente", "Ender"},
                                         {"cpBairroG", "cliente", "Bairro"},    {"cpCidadeG", "cliente", "Cidade"},
                                         {"cpCpfCnpjG", "cliente", "CpfCnpj"}, {"cpFone1G", "cliente", "Fone1"}};
    const auto ini = Comprovante();
    Preencher(b, "", kCampos, *ini);
    L(b, "cpClienteG").Caption = CodigoENomeDoCliente(*ini);
    crescente.Ajustar();
  };

  Band& item = r.AddBand(BandType::Detail, "RLBand7", kLinha + 1);
  item.AutoExpand = true;
  Bloco(item, "mmDescricaoG", 2, 0, w * 0.45 - 2);
  Texto(item, "cpQtdG", "", w * 0.45, 0, w * 0.15, 8, false, Alignment::Right);
  Texto(item, "cpPrecoG", "", w * 0.60, 0, w * 0.20, 8, false, Alignment::Right);
  Texto(item, "cpTotalG", "", w * 0.80, 0, w * 0.20, 8, false, Alignment::Right);
  item.BeforePrint = [this](Band& b, bool& PrintIt) {
    const auto ini = Comprovante();
    const std::string secao = SecaoDoItem(fSeqProd, PrintIt, *ini);
    if (secao.empty()) return;
    static constexpr TCampo kCampos[] = {{"mmDescricaoG", nullptr, "Descricao"},
                                         {"cpQtdG", nullptr, "Qtd", "0,00"},
                                         {"cpPrecoG", nullptr, "Preco", "0,00"},
                                         {"cpTotalG", nullptr, "Total", "0,00"}};
    Preencher(b, "", kCampos, *ini, secao);
    ++fSeqProd;
  };

  Band& total = r.AddBand(BandType::Summary, "RLBand9", kLinha + 8);
  Regua(total, "", 0, 2, w);
  Texto(total, "", "TOTAL      ( = )", w - 190, 5, 110, 9, true);
  Texto(total, "cpTotalGeralG", "", w - 80, 5, 78, 9, true, Alignment::Right);
  total.BeforePrint = [this](Band& b, bool&) {
    L(b, "cpTotalGeralG").Caption = Comprovante()->LerNumeroFormatado("compra", "Total", true);
  };

  Band& financeiro = r.AddBand(BandType::Summary, "RLBand10", 2 * kLinha + 6);
  Barra(financeiro, "lbFinanceiroG", "FINANCEIRO", 2, w);
  Texto(financeiro, "", "Condição:", 4, kLinha + 5, 56, 8, true);
  Texto(financeiro, "cpPlanoG", "", 60, kLinha + 5, w - 64);
  financeiro.BeforePrint = [this](Band& b, bool&) { L(b, "cpPlanoG").Caption = Comprovante()->LerTexto("compra", "Plano"); };

  RLBand11 = CriarGradeParcelas(r, "RLBand11", w,
                                {TColunaParcela::Parcela, TColunaParcela::Vencimento, TColunaParcela::Valor}, 8);
  LigarGrade(RLBand11, true);

  Band& posicao = r.AddBand(BandType::Summary, "RLBand17", 96);
  Texto(posicao, "", "ACUMULADO:", 4, 4, 90, 8, true);
  Texto(posicao, "cpAcumuladoG", "", 94, 4, 90, 8, true, Alignment::Right);
  Texto(posicao, "", "CRÉDITOS:", 4, 4 + kLinha, 90, 8, true);
  Texto(posicao, "cpCreditoG", "", 94, 4 + kLinha, 90, 8, true, Alignment::Right);
  Texto(posicao, "cpPosicaoG", "", 4, 6 + 2 * kLinha, w - 8);
  Regua(posicao, "", w * 0.1, 76, w * 0.8);
  Texto(posicao, "cpNomeAssG", "", 0, 78, w, 8, false, Alignment::Center);
  posicao.BeforePrint = [this](Band& b, bool&) {
    static constexpr TCampo kCampos[] = {{"cpAcumuladoG", "compra", "Acumulado"},
                                         {"cpCreditoG", "compra", "Credito"},
                                         {"cpNomeAssG", "cliente", "Nome"}};
    const auto ini = Comprovante();
    Preencher(b, "", kCampos, *ini);
    L(b, "cpPosicaoG").Caption = "Posição em " + ini->LerTexto("compra", "Data");
  };

  // Who sold and when, who printed and when (one reading of the clock), then the vendor's lines.
  Band& carimbos = r.AddBand(BandType::Summary, "RLBand14", 2 * kLinha + 30);
  const double colunas[] = {4, 52, 108, 170, w - 56};
  for (int i = 0; i < 2; ++i) {
    const double topo = 2 + i * kLinha;
    const std::string s = i == 0 ? "Vda" : "Emi";
    Texto(carimbos, "", i == 0 ? "Venda" : "Emissão", colunas[0], topo, 48, 7, true);
    Texto(carimbos, "", "Usu/Dt/Hr", colunas[1], topo, 56, 7);
    Texto(carimbos, "cpUsu" + s, "", colunas[2], topo, 62, 7);
    Texto(carimbos, "cpData" + s, "", colunas[3], topo, 60, 7);
    Texto(carimbos, "cpHora" + s, "", colunas[4], topo, 52, 7);
  }
  Regua(carimbos, "", 0, 2 * kLinha + 4, w);
  const char* rodape[] = {kRodapeFornecedorProduto, kRodapeFornecedorContato};
  for (int i = 0; i < 2; ++i)
    Texto(carimbos, "", rodape[i], 0, 2 * kLinha + 7 + i * 10, w, 6, true, Alignment::Center).Height = 10;
  carimbos.BeforePrint = [this](Band& b, bool&) {
    static constexpr TCampo kCampos[] = {{"cpUsuVda", "compra", "Usuvda"},
                                         {"cpDataVda", "compra", "Data"},
                                         {"cpHoraVda", "compra", "Hora"},
                                         {"cpUsuEmi", "compra", "Usuemi"}};
    Preencher(b, "", kCampos, *Comprovante());
    const rtl::TDateTime agora = rtl::Now();
    L(b, "cpDataEmi").Caption = rtl::FormatDateTime("dd/mm/yyyy", agora);
    L(b, "cpHoraEmi").Caption = rtl::FormatDateTime("hh:nn:ss", agora);
  };
}

void TfrmComprovantes::MontarModelo20Col() {
  reports::TRLReport& r = Modelo20Col;
  const double w = kLargura20Col;
  LigarInicio(r);
  const TBlocoEmpresa empresa =
      CriarBlocoEmpresa(r, "rlbEmpresa20Col", FAmbiente.Arquivo(kArquivoComprovante), EstiloEmpresa20Col());
  for (report::Label* linha : empresa.Linhas)
    if (linha != nullptr) linha->Width = w;
  FEmpresa20Col = empresa.Banda;

  Band& compra = r.AddBand(BandType::Header, "rlbCompra20Col");
  double y = 2;
  Barra(compra, "rlTitulo20", "", y, w, 7);
  y += kLinha + 3;
  Texto(compra, "", "CONTROLE", 3, y, 68, 7, true);
  Texto(compra, "cpControle20", "", 74, y, w - 77, 7);
  y += kLinha;
  Texto(compra, "", "DATA - HORA", 3, y, 68, 7, true);
  Texto(compra, "cpData20", "", 74, y, 60, 7);
  Texto(compra, "cpHora20", "", 136, y, w - 139, 7);
  y += kLinha;
  reports::Moldura(compra, "", 0, 0, w, y + 2);
  y += 4;
  Texto(compra, "", "Código", 0, y, 44, 6.5, true);
  Texto(compra, "", "Descrição", 46, y, w - 46, 6.5, true);
  y += kLinha - 2;
  Texto(compra, "", "Qtd.", 0, y, w * 0.3, 6.5, true, Alignment::Right);
  Texto(compra, "", "Preço", w * 0.3, y, w * 0.3, 6.5, true, Alignment::Right);
  Texto(compra, "", "Total", w * 0.65, y, w * 0.35, 6.5, true, Alignment::Right);
  compra.Height = y + kLinha;
  compra.BeforePrint = [this](Band& b, bool&) {
    static constexpr TCampo kCampos[] = {
        {"cpControle20", "compra", "SerNum"}, {"cpData20", "compra", "Data"}, {"cpHora20", "compra", "Hora"}};
    const auto ini = Comprovante();
    Preencher(b, "", kCampos, *ini);
    L(b, "rlTitulo20").Caption = TituloDoDocumento(*ini);
  };

  Band& produto = r.AddBand(BandType::Detail, "rlbProd20Col", 2 * kLinha);
  produto.AutoExpand = true;
  CriarDescricaoDoItem(produto, "20", 0, w, 7);
  Texto(produto, "cpQtd20", "", 0, kLinha, w * 0.3, 7, false, Alignment::Right);
  Texto(produto, "cpPreco20", "", w * 0.3, kLinha, w * 0.3, 7, false, Alignment::Right);
  Texto(produto, "", "=", w * 0.6, kLinha, w * 0.05, 7, false, Alignment::Center);
  Texto(produto, "cpTotal20", "", w * 0.65, kLinha, w * 0.35, 7, false, Alignment::Right);
  Regua(produto, "", 0, 2 * kLinha - 1, w);
  const TBlocoCrescente crescente(produto, M(produto, "mmDescricao20"), nullptr);
  produto.BeforePrint = [this, w, crescente](Band& b, bool& PrintIt) {
    const auto ini = Comprovante();
    const std::string secao = SecaoDoItem(fSeqProd, PrintIt, *ini);
    if (secao.empty()) return;
    PreencherDescricaoDoItem(b, "20", *ini, secao, w);
    static constexpr TCampo kCampos[] = {{"cpQtd20", nullptr, "Qtd", "0,00"},
                                         {"cpPreco20", nullptr, "Preco", "0,00"},
                                         {"cpTotal20", nullptr, "Total", "0,00"}};
    Preencher(b, "", kCampos, *ini, secao);
    crescente.Ajustar();
    ++fSeqProd;
  };

  Band& totais = r.AddBand(BandType::Summary, "rlbTotal20Col");
  struct {
    const char* titulo;
    const char* valor;
  } linhas[] = {{"SUBTOTAL", "cpSubTotal20"}, {"DESCONTO", "cpDesconto20"}, {"TROCA", "cpAbatimento20"},
                {"TOTAL", "cpTotalGeral20"},  {nullptr, nullptr},           {"PAGO", "cpPago20"},
                {"TROCO", "cpTroco20"}};
  y = 3;
  for (const auto& l : linhas) {
    if (l.titulo == nullptr) {
      Regua(totais, "", 0, y + 2, w);
      y += 5;
      continue;
    }
    Texto(totais, "", l.titulo, 2, y, 90, 7, true);
    Texto(totais, l.valor, "", 92, y, w - 94, 7, true, Alignment::Right);
    y += kLinha - 1;
  }
  totais.Height = y + 3;
  totais.BeforePrint = [this](Band& b, bool&) {
    const auto ini = Comprovante();
    L(b, "cpSubTotal20").Caption = ini->LerNumeroFormatado("compra", "SubTotal", true);
    L(b, "cpDesconto20").Caption = ini->LerNumeroFormatado("compra", "Desconto");
    L(b, "cpTotalGeral20").Caption = ini->LerNumeroFormatado("compra", "Total", true);
    static constexpr TCampo kComoEscritos[] = {{"cpAbatimento20", "compra", "Abatimento", "0,00"},
                                               {"cpPago20", "compra", "Pago", "0,00"},
                                               {"cpTroco20", "compra", "Troco", "0,00"}};
    Preencher(b, "", kComoEscritos, *ini);
  };
  CriarObs(r, "rlbObs20Col", "20", w, false);
  rlbParcelas20Col = CriarGradeParcelas(
      r, "rlbParcelas20Col", w, {TColunaParcela::Vencimento, TColunaParcela::Valor, TColunaParcela::Forma}, 7);
  LigarGrade(rlbParcelas20Col, true);
  CriarRodapeFornecedor(r, "RLBand22");
}

void TfrmComprovantes::FormCreate() {
  const auto ini = Comprovante();
  const TConfiguracaoComprovante& configuracao = Configuracao();
  const TConfiguracaoCabecalho cabecalho = TConfiguracaoCabecalho::Ler(Configuracao());
  const bool termo = ini->LerFlag("compra", "Termo", false);
  const auto mostrar = [](reports::TRLReport& r, std::initializer_list<const char*> nomes, bool visivel) {
    for (const char* nome : nomes) r.FindBand(nome)->Visible = visivel;
  };

  // Model A: the standard layout or the one with larger spacing. The standard second item
  // line goes with its layout: the larger item band already carries its values.
  const bool maior = configuracao.Logico("Geral", "MaiorEsp", false);
  mostrar(Modelo40ColA, {"rlbProdutos", "rlbProdutosB", "rlbTopo", "rlbTotais", "rlbParcelas"}, !maior);
  mostrar(Modelo40ColA, {"rlbProdutos2", "rlbTopo2", "rlbTotais2", "rlbParcelas2"}, maior);
  FEmpresaA->Visible = !maior && cabecalho.bEmpCpe;
  FEmpresa2->Visible = maior && cabecalho.bEmpCpe;
  mostrar(Modelo40ColA, {"rlbTermo"}, !maior && termo);
  mostrar(Modelo40ColA, {"rlbTermo2"}, maior && termo);
  // Model M: its instalment list unless the saved model is the simplified one.
  mostrar(Modelo40ColM, {"rlbProdutosM", "rlbTopoM", "rlbTotaisM"}, true);
  FEmpresaM->Visible = cabecalho.bEmpCpe;
  mostrar(Modelo40ColM, {"rlbTermoM"}, termo);
  mostrar(Modelo40ColM, {"rlbParcelasM"}, configuracao.Texto("Geral", "ModeloImp40Col") != "Simplificado");
  // Model R.
  mostrar(Modelo40ColR, {"rlbTopoR", "rlbTotaisR", "rlbParcelasR"}, true);
  FEmpresaR->Visible = cabecalho.bEmpCpe;
  mostrar(Modelo40ColR, {"rlbTermoR"}, termo);
  // The 20-column model.
  mostrar(Modelo20Col, {"rlbProd20Col", "rlbCompra20Col", "rlbTotal20Col", "rlbParcelas20Col"}, true);
  FEmpresa20Col->Visible = cabecalho.bEmpCpe;

  fEOF = ini->ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat);

  const bool assinatura = ini->LerFlag("compra", "Assinatura", false);
  const bool entrega = ini->LerFlag("compra", "Entrega", false);
  mostrar(Modelo40ColA, {"RlbAss"}, assinatura);
  mostrar(Modelo40ColM, {"rlbAssM"}, assinatura);
  mostrar(Modelo40ColR, {"rlbAssR"}, assinatura);
  mostrar(Modelo40ColA, {"rlbTermoEntrega"}, entrega);
  mostrar(Modelo40ColM, {"rlbTermoEntregaM"}, entrega);
  mostrar(Modelo40ColR, {"rlbTermoEntregaR"}, entrega);

  std::string obs[4];
  for (int i = 0; i < 4; ++i) obs[i] = ini->LerTexto("compra", "obs" + std::to_string(i + 1));
  const std::string juros = ini->LerTexto("compra", "MsgJuros");
  for (const auto& [r, banda, s] : {std::tuple{&Modelo40ColA, "rlbTermo", ""}, std::tuple{&Modelo40ColA, "rlbTermo2", "2"},
                                    std::tuple{&Modelo40ColM, "rlbTermoM", "M"}, std::tuple{&Modelo40ColR, "rlbTermoR", "R"}})
  {
    // The interest notice on one line: a long one has its font lowered until it fits the roll.
    Label& taxa = L(*r->FindBand(banda), std::string("rlTaxaJuros") + s);
    taxa.Caption = juros;
    report::ShrinkFontToFit(taxa.Font, taxa.Caption, taxa.Width - 2, 5);
  }
  if (AplicaRegra(TRegraDaLoja::AnuidadeDoCartao, *ini)) obs[3] = kAnuidadeCartao;
  const bool observacoes = std::any_of(std::begin(obs), std::end(obs), [](const std::string& o) { return !o.empty(); });
  for (const auto& [r, banda, s] : {std::tuple{&Modelo40ColA, "rlbObs", ""}, std::tuple{&Modelo40ColM, "rlbObsM", "M"},
                                    std::tuple{&Modelo40ColR, "rlbObsR", "R"}, std::tuple{&Modelo20Col, "rlbObs20Col", "20"}}) {
    Band& b = *r->FindBand(banda);
    b.Visible = observacoes;
    for (int i = 0; i < 4; ++i) L(b, "cpObs" + std::to_string(i + 1) + s).Caption = obs[i];
  }

  fSeqProd = fSeqProd2 = fSeqParc = 1;
  // Last: a logo that cannot be read ends the creation here, the logo blocks hidden.
  AplicarCabecalho(cabecalho, FAmbiente, {maior ? FEmpresa2 : FEmpresaA, FEmpresaM, FEmpresaR, FEmpresa20Col},
                   {FLogoA, FLogoB, FLogoM, FLogoR});
}

}  // namespace orvo::receipts
