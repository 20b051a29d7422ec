#include "receipts/ordem_servico.h"

#include <algorithm>

#include "receipts/arquivo_comprovante.h"
#include "receipts/condicional.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

constexpr double kLinha = 13;          // a line of 8.25 pt text
constexpr double kLinhaSaida = 15;     // the exit date line
constexpr double kTopoCliente = 80;    // the customer line, first under the exit date line
constexpr double kAlturaTopo = 228;

// Moves the band's elements that start below `y` by `delta` units and stretches the frames
// that cross `y`, so a line that grows or goes away keeps the block together.
void AbrirEspaco(report::Band& banda, double y, double delta) {
  for (const auto& e : banda.Controls()) {
    if (e->Top > y) {
      e->Top += delta;
    } else if (auto* moldura = dynamic_cast<report::Shape*>(e.get());
               moldura != nullptr && moldura->ShapeKind == report::Shape::Kind::Rectangle && e->Bottom() > y) {
      e->Height += delta;
    }
  }
}

}  // namespace

TfrmOS::TfrmOS(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  reports::TRLReport& r = Modelo40ColA;
  r.Name = "Modelo40ColA";
  PrepararRolo(r, "Ordem de Serviço",
               {.PaperWidth = 84, .PaperHeight = 900, .LeftMargin = 1, .TopMargin = 1, .RightMargin = 5, .BottomMargin = 5});
  const double largura = r.PrintableWidth();

  rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  TEstiloBlocoEmpresa estilo = EstiloEmpresaPadrao();
  estilo.Linhas = 4;
  estilo.Altura = 72;
  estilo.Fontes[0] = FonteArial(11.25, true);
  rlbEmpresa = CriarBlocoEmpresa(r, "rlbEmpresa", Arquivo(), estilo);
  MontarTopo(largura);
  MontarQuadros(largura);
  MontarItens(largura);
  MontarResumo(largura);
  LigarLacoDeRegistros(r);
  RegistrarModelo(r);
}

std::string TfrmOS::Arquivo() const { return FAmbiente.Arquivo(kArquivoComprovante); }

void TfrmOS::MontarTopo(double largura) {
  rlbTopo = &Modelo40ColA.AddBand(report::BandType::Header, "rlbTopo", kAlturaTopo);
  report::Band& b = *rlbTopo;
  b.AutoExpand = true;
  const double valor_x = 76, valor_w = largura - 80;
  FTitulo = &TextoNaBanda(b, 4, 2, largura - 8, 9.75, true, Alignment::Center);

  MolduraNaBanda(b, 0, 20, largura, 155);
  TextoNaBanda(b, 4, 22, 72, 18, false, Alignment::Left, "OS N#");  // the "#" whole, clear of the number
  auto& numero = TextoNaBanda(b, 76, 22, valor_w, 18, true);
  numero.Font.Name = "Arial Black";
  FCampos.push_back({&numero, "compra", "SerNum"});
  TextoNaBanda(b, 4, 50, 106, 9.75, true, Alignment::Left, "DATA ENTRADA");
  FCampos.push_back({&TextoNaBanda(b, 112, 50, 80, 9.75, true), "compra", "Data"});
  FCampos.push_back({&TextoNaBanda(b, 196, 50, largura - 200, 9.75, true), "compra", "Hora"});
  FSaida = {&TextoNaBanda(b, 4, 65, 106, 9.75, true, Alignment::Left, "DATA SAIDA"),
            &TextoNaBanda(b, 112, 65, 80, 9.75, true), &TextoNaBanda(b, 196, 65, largura - 200, 9.75, true)};
  FCampos.push_back({FSaida[1], "compra", "DataSaida"});
  FCampos.push_back({FSaida[2], "compra", "HoraSaida"});
  // The customer line is filled on its own: code and name joined.
  FCliente = &TextoNaBanda(b, 4, kTopoCliente, largura - 8, 9, true);

  double y = 95;
  const struct {
    const char* rotulo;
    const char* secao;
    const char* chave;
    const char* chave2;
  } linhas[] = {
      {"CPF/CNPJ", "cliente", "CpfCnpj", nullptr}, {"ENDEREÇO", "cliente", "Ender", nullptr},
      {"BAIRRO", "cliente", "Bairro", nullptr},     {"CIDADE", "cliente", "Cidade", nullptr},
      {"TELEFONE", "cliente", "Fone1", "Cel1"},     {"ATENDENTE", "compra", "Vendedor", nullptr},
  };
  for (const auto& l : linhas) {
    TextoNaBanda(b, 4, y, valor_x - 6, 8.25, true, Alignment::Left, l.rotulo);
    if (std::string_view(l.chave) == "Ender") {
      FEndereco = &b.Add<report::Memo>("rlmEndereco");
      FEndereco->Left = valor_x;
      FEndereco->Top = y;
      FEndereco->Width = valor_w;
      FEndereco->Height = kLinha;
      FEndereco->AutoSize = true;
      FEndereco->Font = FonteArial(8.25, false);
    } else if (l.chave2 == nullptr) {
      FCampos.push_back({&TextoNaBanda(b, valor_x, y, valor_w, 8.25, false), l.secao, l.chave});
    } else {
      FCampos.push_back({&TextoNaBanda(b, valor_x, y, 100, 8.25, false), l.secao, l.chave});
      FCampos.push_back({&TextoNaBanda(b, valor_x + 104, y, valor_w - 104, 8.25, false), l.secao, l.chave2});
    }
    y += kLinha;
  }
  TextoNaBanda(b, 4, 178, largura - 8, 9.75, true, Alignment::Center, "Dados do Objeto");
  MolduraNaBanda(b, 0, 195, largura, 30);
  TextoNaBanda(b, 4, 197, valor_x - 6, 8.25, true, Alignment::Left, "CODIGO");
  FCampos.push_back({&TextoNaBanda(b, valor_x, 197, valor_w, 8.25, false), "objeto", "codigo"});
  TextoNaBanda(b, 4, 210, valor_x - 6, 8.25, true, Alignment::Left, "NOME");
  FCampos.push_back({&TextoNaBanda(b, valor_x, 210, valor_w, 8.25, false), "objeto", "nome"});

  for (const auto& e : b.Controls()) FDesenhoTopo.push_back({e.get(), {e->Top, e->Height}});
  b.BeforePrint = [this](report::Band&, bool&) { TopoBeforePrint(); };
}

void TfrmOS::TopoBeforePrint() {
  report::Band& b = *rlbTopo;
  for (const auto& [elemento, desenho] : FDesenhoTopo) {
    elemento->Top = desenho.first;
    elemento->Height = desenho.second;
  }
  double altura = kAlturaTopo;
  const TArquivoComprovante ini(Arquivo());
  FTitulo->Caption = FReciboDeSaida ? "RECIBO DE SAIDA" : "RECIBO DE ENTRADA";
  for (const TCampo& c : FCampos) c.rotulo->Caption = ini.LerTexto(c.secao, c.chave);
  FCliente->Caption = CodigoENomeDoCliente(ini);
  FEndereco->Clear();
  FEndereco->AddLine(ini.LerTexto("cliente", "Ender"));

  if (!FSaida[0]->Visible) {
    AbrirEspaco(b, kTopoCliente - 1, -kLinhaSaida);
    altura -= kLinhaSaida;
  }
  FEndereco->AdjustSize();
  const double cresce = std::max(0.0, FEndereco->Height - kLinha);
  if (cresce > 0) {
    AbrirEspaco(b, FEndereco->Top + 1, cresce);
    altura += cresce;
  }
  b.Height = altura;
}

void TfrmOS::MontarQuadros(double largura) {
  // The checklist: each accessory or test followed by an empty square to tick by hand.
  RLBand6 = &Modelo40ColA.AddBand(report::BandType::Header, "RLBand6", 114);
  const struct {
    const char* nome;
    double x, largura_nome;
  } itens[2][3] = {{{"CAPA", 2, 60}, {"CARREGADOR", 82, 84}, {"CONTA GOOGLE", 184, 92}},
                   {{"CHIP", 2, 60}, {"MOLHADO", 82, 84}, {"LIGA:", 184, 92}}};
  for (int linha = 0; linha < 2; ++linha)
    for (const auto& item : itens[linha]) {
      const double y = 4 + linha * 16;
      TextoNaBanda(*RLBand6, item.x, y, item.largura_nome, 8.25, true, Alignment::Left, item.nome);
      MolduraNaBanda(*RLBand6, item.x + item.largura_nome + 2, y + 1, 9, 9);
    }
  TextoNaBanda(*RLBand6, 4, 36, largura - 8, 9.75, true, Alignment::Center, "Check List - Funciona / Testado");
  MolduraNaBanda(*RLBand6, 0, 54, largura, 56);
  for (int i = 0; i < 4; ++i) TextoNaBanda(*RLBand6, 4, 56 + i * kLinha, 20, 8.25, true, Alignment::Left, ".");

  // The problem description and the technical report: a title and four lines in a frame.
  auto quadro = [this, largura](const char* nome, const char* titulo, std::array<report::Label*, 4>& linhas) {
    report::Band& b = Modelo40ColA.AddBand(report::BandType::Header, nome, 76);
    MolduraNaBanda(b, 0, 0, largura, 74);
    TextoNaBanda(b, 4, 2, largura - 8, 9.75, true, Alignment::Center, titulo);
    for (size_t i = 0; i < linhas.size(); ++i)
      linhas[i] = &TextoNaBanda(b, 4, 20 + static_cast<double>(i) * kLinha, largura - 8, 8.25, true);
    return &b;
  };
  rlbObs = quadro("rlbObs", "Descrição do Problema", FObs);
  rlbLaudo = quadro("rlbLaudo", "Laudo / Serviço realizado", FLaudo);
  for (report::Band* b : {RLBand6, rlbObs, rlbLaudo})
    b->BeforePrint = [this](report::Band&, bool&) { PreencherTotais(); };
}

void TfrmOS::MontarItens(double largura) {
  rlbProdutos = &Modelo40ColA.AddBand(report::BandType::Detail, "rlbProdutos", 2 + 2 * kLinha);
  report::Band& b = *rlbProdutos;
  b.AutoExpand = true;
  FItem.Codigo = &TextoNaBanda(b, 4, 1, 60, 8.25, false);
  FItem.Descricao = &b.Add<report::Memo>("rlmDescricao");
  FItem.Descricao->Left = 66;
  FItem.Descricao->Top = 1;
  FItem.Descricao->Width = largura - 70;
  FItem.Descricao->Height = kLinha;
  FItem.Descricao->AutoSize = true;
  FItem.Descricao->Font = FonteArial(8.25, false);
  FItem.QtdTot = &TextoNaBanda(b, 2, 0, 44, 8.25, false, Alignment::Right);
  FItem.Menos = &TextoNaBanda(b, 47, 0, 8, 6.75, false, Alignment::Center, "-");
  FItem.QtdDesc = &TextoNaBanda(b, 56, 0, 40, 8.25, false, Alignment::Right);
  FItem.Igual = &TextoNaBanda(b, 97, 0, 8, 6.75, false, Alignment::Center, "=");
  FItem.Qtd = &TextoNaBanda(b, 106, 0, 54, 8.25, false, Alignment::Right);
  FItem.Preco = &TextoNaBanda(b, 162, 0, 60, 8.25, false, Alignment::Right);
  FItem.Total = &TextoNaBanda(b, 224, 0, largura - 228, 8.25, false, Alignment::Right);
  b.BeforePrint = [this](report::Band&, bool& PrintIt) { ProdutosBeforePrint(PrintIt); };
}

void TfrmOS::ProdutosBeforePrint(bool& PrintIt) {
  const TArquivoComprovante ini(Arquivo());
  const std::string secao = SecaoDoItemDaBanda(ini, fSeqProd, fEOF, PrintIt);
  if (secao.empty()) return;
  FItem.Codigo->Caption = ini.LerTexto(secao, "Codigo");
  FItem.Descricao->Clear();
  FItem.Descricao->AddLine(ini.LerTexto(secao, "Descricao"));
  FItem.Descricao->AdjustSize();
  // The quantities go under the description however many lines it wraps to.
  const double y = FItem.Descricao->Top + std::max(kLinha, FItem.Descricao->Height);
  for (report::Label* l : {FItem.QtdTot, FItem.Menos, FItem.QtdDesc, FItem.Igual, FItem.Qtd, FItem.Preco, FItem.Total})
    l->Top = y;
  const bool quebra = ini.LerBruto(secao, "DescQtd", "0") == "1";
  for (report::Label* l : {FItem.QtdTot, FItem.Menos, FItem.QtdDesc, FItem.Igual}) l->Visible = quebra;
  if (quebra) {
    FItem.QtdTot->Caption = ini.LerTexto(secao, "QtdTot", "0,00");
    FItem.QtdDesc->Caption = ini.LerTexto(secao, "QtdDesc", "0,00");
  }
  FItem.Qtd->Caption = ini.LerTexto(secao, "Qtd", "0,00");
  FItem.Preco->Caption = ini.LerTexto(secao, "Preco", "0,00");
  FItem.Total->Caption = ini.LerTexto(secao, "Total", "0,00");
  ++fSeqProd;
}

void TfrmOS::MontarResumo(double largura) {
  rlbTotais = &Modelo40ColA.AddBand(report::BandType::Summary, "rlbTotais", 88);
  MolduraNaBanda(*rlbTotais, 0, 0, largura, 86);
  const char* rotulos[] = {"Subtotal   ( = )", "Desconto ( - )", "Troca       ( - )",
                           "TOTAL      ( = )", "Pago        ( - )", "Troco       ( - )"};
  for (size_t i = 0; i < FTotais.size(); ++i) {
    const double y = 3 + static_cast<double>(i) * kLinha + (i >= 4 ? 4 : 0);
    TextoNaBanda(*rlbTotais, 60, y, 120, 8.25, true, Alignment::Left, rotulos[i]);
    FTotais[i] = &TextoNaBanda(*rlbTotais, 182, y, largura - 186, 8.25, true, Alignment::Right);
  }
  auto& regua = rlbTotais->Add<report::Shape>("rlsTotal");
  regua.ShapeKind = report::Shape::Kind::HorizontalLine;
  regua.Left = 60;
  regua.Top = 3 + 4 * kLinha + 1;
  regua.Width = largura - 64;
  regua.Height = 1;
  rlbTotais->BeforePrint = [this](report::Band&, bool&) { PreencherTotais(); };

  // The warranty terms: three centred lines, wrapped where the roll is narrower.
  rlbTermo = &Modelo40ColA.AddBand(report::BandType::Summary, "rlbTermo", 40);
  rlbTermo->AutoExpand = true;
  auto& moldura = MolduraNaBanda(*rlbTermo, 0, 0, largura, 38);
  auto& termo = rlbTermo->Add<report::Memo>("rlmTermo");
  termo.Left = 4;
  termo.Top = 3;
  termo.Width = largura - 8;
  termo.Height = 32;
  termo.AutoSize = true;
  termo.Alignment = Alignment::Center;
  termo.Font = FonteArial(9, true);
  termo.Lines =
      "Garantia de 90 dias sobre os serviços e peças. A garantia não cobre mal uso. \n"
      "Guarde essa OS, ela é sua garantia do serviço.\n"
      "Não nos responsabilizamos por acessórios (capa, chip, cartão etc).";
  rlbTermo->BeforePrint = [&moldura, &termo](report::Band&, bool&) {
    termo.AdjustSize();
    moldura.Height = termo.Bottom() + 3;
  };

  // The signatures of the customer and of the technician.
  RlbAss = &Modelo40ColA.AddBand(report::BandType::Summary, "RlbAss", 88);
  MolduraNaBanda(*RlbAss, 0, 0, largura, 86);
  const char* assinaturas[] = {"Assinatura do Cliente", "Assinatura do Tecnico"};
  for (int i = 0; i < 2; ++i) {
    auto& linha = RlbAss->Add<report::Shape>();
    linha.ShapeKind = report::Shape::Kind::HorizontalLine;
    linha.Left = 30;
    linha.Top = 28 + i * 40;
    linha.Width = largura - 60;
    linha.Height = 1;
    TextoNaBanda(*RlbAss, 30, 31 + i * 40, largura - 60, 6.75, true, Alignment::Center, assinaturas[i]);
  }

  RLBand5 = &CriarRodapeFornecedor(Modelo40ColA, "RLBand5");
  RLBand5->BandType = report::BandType::Footer;
}

void TfrmOS::PreencherTotais() {
  const TArquivoComprovante ini(Arquivo());
  // The exit receipt prints the totals: its subtotal and total must be there. The entry
  // receipt (equipment left for service) has none yet.
  const std::string subtotal = ini.LerNumeroFormatado("compra", "SubTotal", FReciboDeSaida);
  const std::string desconto = ini.LerNumeroFormatado("compra", "Desconto");
  const std::string total = ini.LerNumeroFormatado("compra", "Total", FReciboDeSaida);
  FTotais[0]->Caption = subtotal;
  FTotais[1]->Caption = desconto;
  FTotais[2]->Caption = ini.LerTexto("compra", "Abatimento", "0,00");
  FTotais[3]->Caption = total;
  FTotais[4]->Caption = ini.LerTexto("compra", "Pago", "0,00");
  FTotais[5]->Caption = ini.LerTexto("compra", "Troco", "0,00");
}

void TfrmOS::FormCreate() {
  const TArquivoComprovante ini(Arquivo());
  fEOF = ContarItens(ini);
  for (size_t i = 0; i < FObs.size(); ++i) {
    FObs[i]->Caption = ini.LerTexto("compra", "obs" + std::to_string(i + 1));
    FLaudo[i]->Caption = ini.LerTexto("compra", "laudo" + std::to_string(i + 1));
  }
  RlbAss->Visible = true;
  FReciboDeSaida = ini.LerTexto("compra", "tipo") == "S";
  for (report::Label* l : FSaida) l->Visible = FReciboDeSaida;
  rlbObs->Visible = true;
  for (report::Band* b : {rlbTotais, rlbLaudo, rlbTermo}) b->Visible = FReciboDeSaida;
  fSeqProd = 1;
  // Last: a logo that cannot be read ends the creation here, the logo block hidden.
  AplicarCabecalho(TConfiguracaoCabecalho::Ler(Configuracao()), FAmbiente, {rlbEmpresa.Banda}, {rlbLogo});
}

}  // namespace orvo::receipts
