#include "receipts/condicional.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/report/bitmap.h"
#include "platform/report/graphics.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/string_list.h"
#include "resources/resources.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

constexpr double kLinha = 11;  // a line of 6.75 pt text

// The built-in logo, decoded once for the whole program.
std::shared_ptr<const report::Bitmap> LogoEmbutido() {
  static const std::shared_ptr<const report::Bitmap> figura = [] {
    const auto bytes = resources::FindResource(kLogoCondicional);
    return bytes ? report::Bitmap::FromBytes(*bytes) : nullptr;
  }();
  return figura;
}

// The file a logo mask names: the name itself when it is a file, else the first entry that
// matches it (names compared without regard to case, as the mask test compares them).
std::string ArquivoDaMascara(const std::string& mascara) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(mascara, ec)) return mascara;
  rtl::TStringList lista;
  foundation::ListarArquivosDaMascara(mascara, lista, true, foundation::OrdenacaoArquivos::PorNome);
  return lista.Count() > 0 ? lista[0] : mascara;
}

}  // namespace

// ---- Shared pieces ------------------------------------------------------------------------

report::Label& TextoNaBanda(report::Band& banda, double x, double y, double largura, double tamanho, bool negrito,
                            Alignment alinhamento, std::string texto) {
  auto& l = banda.Add<report::Label>();
  l.Left = x;
  l.Top = y;
  l.Width = largura;
  l.Height = tamanho * 96 / 72 + 2;
  l.Font = FonteArial(tamanho, negrito);
  l.Alignment = alinhamento;
  l.Caption = std::move(texto);
  return l;
}

report::Shape& MolduraNaBanda(report::Band& banda, double x, double y, double largura, double altura) {
  auto& s = banda.Add<report::Shape>();
  s.Left = x;
  s.Top = y;
  s.Width = largura;
  s.Height = altura;
  s.SendToBack();
  return s;
}

void PrepararRolo(reports::TRLReport& relatorio, std::string titulo, report::PageSetup pagina) {
  relatorio.Title = std::move(titulo);
  relatorio.PageSetup = pagina;
  relatorio.PageSetup.PaperSize = report::PaperSize::Custom;
  relatorio.PageSetup.UnlimitedHeight = true;
}

// An item's quantity, with "," or "." as its decimal separator; 0 when absent or blank. One that
// is no number stops the receipt naming the item, never a total that leaves it out.
double QuantidadeDoItem(const TArquivoComprovante& ini, const std::string& secao) {
  const std::string texto = ini.LerTexto(secao, "Qtd", "0,00");
  if (texto.empty()) return 0;
  const double quantidade = foundation::TextoParaFloatOuPadraoCompat(texto, std::nan(""));
  if (std::isnan(quantidade))
    throw foundation::EOrvoException("[" + secao + "] Qtd=\"" + texto + "\": não é um número");
  return quantidade;
}

int ContarItens(const TArquivoComprovante& ini, double* soma_quantidades) {
  const int n = ini.ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat);
  if (soma_quantidades != nullptr) {
    *soma_quantidades = 0;
    for (int i = 1; i <= n; ++i)
      *soma_quantidades += QuantidadeDoItem(ini, TArquivoComprovante::NomeDaSecao("Prod", i, TNumeracaoSecao::ZerosCompat));
  }
  return n;
}

// ---- The skeleton ---------------------------------------------------------------------------

TfrmBaseCondicional::TfrmBaseCondicional(TAmbienteComprovante ambiente, TLayoutCondicional layout)
    : TfrmComprovante(std::move(ambiente)), FLayout(std::move(layout)) {
  reports::TRLReport& r = Modelo40ColA;
  r.Name = "Modelo40ColA";
  PrepararRolo(r, "Comprovante",
               {.PaperWidth = 84, .PaperHeight = 1800, .LeftMargin = 2, .TopMargin = 5, .RightMargin = 8, .BottomMargin = 5});
  const double largura = r.PrintableWidth();

  rlbLogo = &r.AddBand(report::BandType::Header, "rlbLogo", 100);
  imgLogo = &rlbLogo->Add<report::Image>("imgLogo");
  imgLogo->Left = 24;
  imgLogo->Width = 219;
  if (FLayout.logo == TLayoutCondicional::TLogo::TamanhoDaFigura) {
    imgLogo->Height = 100;
    imgLogo->AutoSize = true;
    rlbLogo->AutoSize = true;
  } else {
    imgLogo->Height = 146;
    imgLogo->Stretch = true;
    rlbLogo->Height = 146;
  }
  imgLogo->Picture = LogoEmbutido();
  // The settings as they stand when the receipt prints, checked whole again: a switch saved
  // unreadable since the form was made ends the print before anything of it is sent.
  rlbLogo->BeforePrint = [this](report::Band&, bool&) { AplicarConfiguracao(TConfiguracaoComprovante::Ler(FAmbiente)); };

  TEstiloBlocoEmpresa estilo = EstiloEmpresaPadrao();
  estilo.Linhas = 4;
  estilo.Altura = 68;
  rlbEmpresa = CriarBlocoEmpresa(r, "rlbEmpresa", Arquivo(), estilo);

  MontarTopo(largura);
  MontarItens(largura);
  MontarResumo(largura);
  LigarLacoDeRegistros(r);
  RegistrarModelo(r);
}

std::string TfrmBaseCondicional::Arquivo() const { return FAmbiente.Arquivo(kArquivoComprovante); }

void TfrmBaseCondicional::MontarTopo(double largura) {
  rlbTopo = &Modelo40ColA.AddBand(report::BandType::Header, "rlbTopo", 0);
  report::Band& b = *rlbTopo;
  const double valor_x = 64, valor_w = largura - 68;
  auto& titulo = TextoNaBanda(b, 4, 2, largura - 8, 9, true, Alignment::Center, FLayout.titulo);
  titulo.Color = report::clWhite;

  // Line 2: control number, date and time.
  TextoNaBanda(b, 4, 18, 40, 6.75, true, Alignment::Left, "Controle");
  auto& controle = TextoNaBanda(b, 46, 18, 90, 6.75, false);
  TextoNaBanda(b, 140, 18, 24, 6.75, true, Alignment::Left, "Data");
  auto& data = TextoNaBanda(b, 166, 18, 50, 6.75, false);
  auto& hora = TextoNaBanda(b, 218, 18, largura - 222, 6.75, false);
  // Line 3: the customer, or the receiver of the transfer.
  auto& cliente = TextoNaBanda(b, 4, 29, largura - 8, 8.25, true);
  double y = 43;

  struct TCampo {
    report::Label* rotulo;
    const char* secao;
    const char* chave;
  };
  std::vector<TCampo> campos;
  const bool completo = FLayout.rotulo_prazo != nullptr;
  if (completo) {
    const struct {
      const char* rotulo;
      const char* chave;
      const char* chave2;
      const char* secao;
    } linhas[] = {
        {"CPF/CNPJ", "CpfCnpj", nullptr, "cliente"}, {"Endereço", "Ender", nullptr, "cliente"},
        {"Bairro", "Bairro", nullptr, "cliente"},     {"Cidade", "Cidade", nullptr, "cliente"},
        {"Telefones", "Fone1", "Cel1", "cliente"},    {"Vendedor", "Vendedor", nullptr, "compra"},
    };
    for (const auto& l : linhas) {
      TextoNaBanda(b, 4, y, valor_x - 6, 6.75, true, Alignment::Left, l.rotulo);
      if (l.chave2 == nullptr) {
        campos.push_back({&TextoNaBanda(b, valor_x, y, valor_w, 6.75, false), l.secao, l.chave});
      } else {
        campos.push_back({&TextoNaBanda(b, valor_x, y, 100, 6.75, false), l.secao, l.chave});
        campos.push_back({&TextoNaBanda(b, valor_x + 104, y, valor_w - 104, 6.75, false), l.secao, l.chave2});
      }
      y += kLinha;
    }
    TextoNaBanda(b, 4, y, 134, 9, true, Alignment::Left, FLayout.rotulo_prazo);
    campos.push_back({&TextoNaBanda(b, 140, y, largura - 144, 9, true), "compra", "Prazo"});
    y += 16;
  }
  MolduraNaBanda(b, 0, 0, largura, y + 2);

  // The item block's heading.
  y += 4;
  auto& titulo_itens = TextoNaBanda(b, 40, y + 2, largura - 80, 6.75, true, Alignment::Center, FLayout.titulo_itens);
  titulo_itens.Color = report::clWhite;
  const double colunas = y + 15;
  if (FLayout.sequencia) TextoNaBanda(b, 4, colunas, 18, 6.75, true, Alignment::Left, "Sq.");
  const double codigo_x = FLayout.sequencia ? 24 : 4;
  TextoNaBanda(b, codigo_x, colunas, 60, 6.75, true, Alignment::Left, "Código");
  TextoNaBanda(b, codigo_x + 62, colunas, largura - codigo_x - 66, 6.75, true, Alignment::Left, "Descrição");
  TextoNaBanda(b, 70, colunas + kLinha, 80, 6.75, true, Alignment::Right, "Qtd.");
  TextoNaBanda(b, 164, colunas + kLinha, 51, 6.75, true, Alignment::Right, "Preço");
  TextoNaBanda(b, 229, colunas + kLinha, largura - 233, 6.75, true, Alignment::Right, "Total");
  const double fim = colunas + 2 * kLinha + 2;
  MolduraNaBanda(b, 0, y, largura, fim - y);
  b.Height = fim + 2;

  // The address in a paragraph over its one-line field: a long one wraps, the rows and frames
  // under it move down and the frame around it grows by the lines it adds.
  report::Memo* endereco = nullptr;
  struct TPosicao {
    report::Element* elemento;
    double topo, altura;
  };
  std::vector<TPosicao> desenho;
  for (const TCampo& c : campos)
    if (std::string_view(c.chave) == "Ender") {
      endereco = &b.Add<report::Memo>("rlmEndereco");
      endereco->Left = c.rotulo->Left, endereco->Top = c.rotulo->Top;
      endereco->Width = c.rotulo->Width, endereco->Height = c.rotulo->Height;
      endereco->Font = c.rotulo->Font;
      c.rotulo->Visible = false;
    }
  for (const auto& e : b.Controls()) desenho.push_back({e.get(), e->Top, e->Height});
  const double linha = endereco != nullptr ? endereco->Height : 0;
  b.BeforePrint = [this, &controle, &data, &hora, &cliente, campos, completo, endereco, desenho, linha,
                   altura = b.Height](report::Band& banda, bool&) {
    const TArquivoComprovante ini(Arquivo());
    controle.Caption = ini.LerTexto("compra", completo ? "SerNum" : "Numero");
    data.Caption = ini.LerTexto("compra", "Data");
    hora.Caption = ini.LerTexto("compra", "Hora");
    cliente.Caption = CodigoENomeDoCliente(ini);
    for (const TCampo& c : campos) c.rotulo->Caption = ini.LerTexto(c.secao, c.chave);
    if (endereco == nullptr) return;
    endereco->Lines = ini.LerTexto("cliente", "Ender");
    const double necessaria = std::max(linha, report::TextHeight(endereco->Font, endereco->Lines, endereco->Width));
    const double acrescimo = necessaria - linha;
    const double topo = endereco->Top;
    for (const TPosicao& p : desenho) {
      p.elemento->Top = p.topo;
      p.elemento->Height = p.altura;
      if (p.elemento == endereco) continue;
      if (p.topo > topo + 0.5)
        p.elemento->Top = p.topo + acrescimo;
      else if (p.topo + p.altura > topo + linha)
        p.elemento->Height = p.altura + acrescimo;
    }
    endereco->Height = necessaria;
    banda.Height = altura + acrescimo;
  };
}

void TfrmBaseCondicional::MontarItens(double largura) {
  // The quantities line: quantity x price = total, the values right-aligned.
  auto linha_valores = [this, largura](report::Band& b, double y) {
    FItem.Qtd = &TextoNaBanda(b, 70, y, 80, 6.75, false, Alignment::Right);
    FItem.Vezes = &TextoNaBanda(b, 152, y, 10, 6.75, false, Alignment::Center, "x");
    FItem.Preco = &TextoNaBanda(b, 164, y, 51, 6.75, false, Alignment::Right);
    FItem.Igual = &TextoNaBanda(b, 217, y, 10, 6.75, false, Alignment::Center, "=");
    FItem.Total = &TextoNaBanda(b, 229, y, largura - 233, 6.75, false, Alignment::Right);
  };
  auto valores = [this](const TArquivoComprovante& ini, const std::string& secao) {
    FItem.Qtd->Caption = ini.LerTexto(secao, "Qtd", "0,00");
    FItem.Preco->Caption = ini.LerTexto(secao, "Preco", "0,00");
    FItem.Total->Caption = ini.LerTexto(secao, "Total", "0,00");
  };

  if (FLayout.duas_bandas) {
    report::Band& b = Modelo40ColA.AddBand(report::BandType::Detail, "rlbProdutos", 2 + kLinha);
    b.AutoExpand = true;
    rlbProdutos = &b;
    FItem.Codigo = &TextoNaBanda(b, 4, 1, 60, 6.75, false);
    auto& descricao = b.Add<report::Memo>("rlmDescricao");
    descricao.Left = 66;
    descricao.Top = 1;
    descricao.Width = largura - 70;
    descricao.Height = kLinha;
    descricao.AutoSize = true;
    descricao.Font = FonteArial(6.75, false);
    FItem.DescricaoParagrafo = &descricao;
    b.BeforePrint = [this](report::Band&, bool& PrintIt) {
      const TArquivoComprovante ini(Arquivo());
      const std::string secao = SecaoDoItemDaBanda(ini, fSeqProd, fEOF, PrintIt);
      if (secao.empty()) return;
      FItem.Codigo->Caption = ini.LerTexto(secao, "Codigo");
      FItem.DescricaoParagrafo->Clear();
      FItem.DescricaoParagrafo->AddLine(ini.LerTexto(secao, "Descricao"));
      ++fSeqProd;
    };
    report::Band& b2 = Modelo40ColA.AddBand(report::BandType::Detail, "rlbProdutos2", 2 + kLinha);
    b2.AutoExpand = true;
    rlbProdutos2 = &b2;
    linha_valores(b2, 1);
    b2.BeforePrint = [this, valores](report::Band&, bool& PrintIt) {
      const TArquivoComprovante ini(Arquivo());
      const std::string secao = SecaoDoItemDaBanda(ini, fSeqProd2, fEOF, PrintIt);
      if (secao.empty()) return;
      valores(ini, secao);
      ++fSeqProd2;
    };
    return;
  }

  report::Band& b = Modelo40ColA.AddBand(report::BandType::Detail, "rlbProdutos", 2 + 2 * kLinha);
  b.AutoExpand = true;
  rlbProdutos = &b;
  if (FLayout.cabecalho_grupos) {
    rllCabecalhoGrupo = &TextoNaBanda(b, 40, 1, largura - 80, 6.75, true, Alignment::Center);
    rllCabecalhoGrupo->Color = report::clWhite;
    rllCabecalhoGrupo->Borders.Bottom = true;  // the rule under the heading
    rllCabecalhoGrupo->Visible = false;
  }
  const double codigo_x = FLayout.sequencia ? 24 : 4;
  if (FLayout.sequencia) FItem.Sequencia = &TextoNaBanda(b, 4, 1, 18, 6.75, false);
  FItem.Codigo = &TextoNaBanda(b, codigo_x, 1, 60, 6.75, false);
  FItem.Descricao = &b.Add<report::Memo>("rlmDescricao");
  FItem.Descricao->Left = codigo_x + 62;
  FItem.Descricao->Top = 1;
  FItem.Descricao->Width = largura - codigo_x - 66;
  FItem.Descricao->Height = kLinha;
  FItem.Descricao->Font = FonteArial(6.75, false);
  linha_valores(b, 1 + kLinha);
  b.BeforePrint = [this, valores](report::Band&, bool& PrintIt) {
    const TArquivoComprovante ini(Arquivo());
    const std::string secao = SecaoDoItemDaBanda(ini, fSeqProd, fEOF, PrintIt);
    if (secao.empty()) return;
    double topo = 1;
    if (rllCabecalhoGrupo != nullptr) {
      rllCabecalhoGrupo->Visible = false;
      const bool devolvido = ini.LerTexto(secao, "tipo") == "D";
      bool& pendente = devolvido ? fCabDev : fCabFat;
      if (pendente) {
        rllCabecalhoGrupo->Caption = devolvido ? "PRODUTOS DEVOLVIDOS" : "PRODUTOS A FATURAR";
        rllCabecalhoGrupo->Visible = true;
        pendente = false;
        topo += 14;
      }
    }
    for (report::Label* l : {FItem.Sequencia, FItem.Codigo})
      if (l != nullptr) l->Top = topo;
    if (FItem.Sequencia != nullptr) FItem.Sequencia->Caption = foundation::InteiroComZerosCompat(fSeqProd, 3);
    FItem.Codigo->Caption = ini.LerTexto(secao, "Codigo");
    // A long description wraps inside its column; the values line follows its last line.
    report::Memo& descricao = *FItem.Descricao;
    descricao.Lines = ini.LerTexto(secao, "Descricao");
    descricao.Top = topo;
    descricao.Height = std::max(kLinha, report::TextHeight(descricao.Font, descricao.Lines, descricao.Width));
    const double valores_topo = std::max(topo + kLinha, descricao.Bottom());
    for (report::Label* l : {FItem.Qtd, FItem.Vezes, FItem.Preco, FItem.Igual, FItem.Total}) l->Top = valores_topo;
    valores(ini, secao);
    ++fSeqProd;
  };
}

void TfrmBaseCondicional::MontarResumo(double largura) {
  // Totals: the captions and values right-aligned and bold, in a frame.
  const double altura_totais = 6 + static_cast<double>(FLayout.totais.size()) * 12;
  rlbTotais = &Modelo40ColA.AddBand(report::BandType::Summary, "rlbTotais", altura_totais + 2);
  MolduraNaBanda(*rlbTotais, 0, 0, largura, altura_totais);
  std::vector<report::Label*> valores;
  for (size_t i = 0; i < FLayout.totais.size(); ++i) {
    const double y = 3 + static_cast<double>(i) * 12;
    TextoNaBanda(*rlbTotais, 40, y, 150, 6.75, true, Alignment::Right, FLayout.totais[i].rotulo);
    valores.push_back(&TextoNaBanda(*rlbTotais, 194, y, largura - 198, 6.75, true, Alignment::Right));
  }
  rlbTotais->BeforePrint = [this, valores](report::Band&, bool&) {
    const TArquivoComprovante ini(Arquivo());
    for (size_t i = 0; i < valores.size(); ++i) {
      const TTotalCondicional& t = FLayout.totais[i];
      valores[i]->Caption = t.chave != nullptr ? ini.LerTexto("compra", t.chave, t.padrao) : rtl::FloatToStr(fQtdProd);
    }
  };

  if (FLayout.observacao) {
    rlbObs = &Modelo40ColA.AddBand(report::BandType::Summary, "rlbObs", 16);
    rlbObs->AutoExpand = true;
    auto& obs = rlbObs->Add<report::Memo>("rlmObs");
    obs.Left = 4;
    obs.Top = 2;
    obs.Width = largura - 8;
    obs.Height = 12;
    obs.AutoSize = true;
    obs.Alignment = Alignment::Justify;
    obs.Font = FonteArial(8.25, false);
    rlbObs->BeforePrint = [this, &obs](report::Band&, bool&) {
      obs.Clear();
      obs.AddLine(TArquivoComprovante(Arquivo()).LerTexto("compra", "obs"));
    };
  }

  // The statement (when there is one), the signature line and its caption, in a frame.
  double y = 8;
  rlbTermo = &Modelo40ColA.AddBand(report::BandType::Summary, "rlbTermo", 0);
  if (FLayout.termo != nullptr) {
    rlmTermo = &rlbTermo->Add<report::Memo>("rlmTermo");
    rlmTermo->Left = 6;
    rlmTermo->Top = 4;
    rlmTermo->Width = largura - 12;
    rlmTermo->Height = 44;
    rlmTermo->Alignment = Alignment::Justify;
    rlmTermo->Font = FonteArial(8.25, false);
    y = 50;
  }
  auto& linha = rlbTermo->Add<report::Shape>("rlsAssinatura");
  linha.ShapeKind = report::Shape::Kind::HorizontalLine;
  linha.Left = 30;
  linha.Top = y + 24;
  linha.Width = largura - 60;
  linha.Height = 1;
  TextoNaBanda(*rlbTermo, 30, y + 27, largura - 60, 6.75, true, Alignment::Center, FLayout.assinatura);
  MolduraNaBanda(*rlbTermo, 0, 0, largura, y + 42);
  rlbTermo->Height = y + 44;

  rlbFinal = &CriarRodapeFornecedor(Modelo40ColA, "rlbFinal");
}

void TfrmBaseCondicional::AplicarConfiguracao(const TConfiguracaoComprovante& configuracao) {
  // The logo block has its own switch here.
  const TConfiguracaoCabecalho c = LerConfiguracaoCabecalho(configuracao, "LogoCpe", "bLogoCpeCond");
  if (!c.LogoCpe.empty()) {
    const std::string mascara = FAmbiente.Arquivo(c.LogoCpe);
    if (foundation::ExisteArquivoNaMascaraCompat(mascara))
      imgLogo->Picture = report::Bitmap::FromFile(ArquivoDaMascara(mascara));
    else
      imgLogo->Clear();
  }
  rlbEmpresa.Banda->Visible = c.bEmpCpe;
  rlbLogo->Visible = c.bLogoCpe;
}

void TfrmBaseCondicional::FormCreate() {
  const TArquivoComprovante ini(Arquivo());
  fEOF = ContarItens(ini, &fQtdProd);
  if (rlmTermo != nullptr) rlmTermo->Lines = FLayout.termo;
  fSeqProd = 1;
  fSeqProd2 = 1;
  fCabDev = true;
  fCabFat = true;
  // Last: a logo that cannot be read ends the creation here, the bands as designed.
  AplicarConfiguracao(Configuracao());
}

TfrmCondicional::TfrmCondicional(TAmbienteComprovante ambiente)
    : TfrmBaseCondicional(std::move(ambiente), TLayoutCondicional{}) {}

}  // namespace orvo::receipts
