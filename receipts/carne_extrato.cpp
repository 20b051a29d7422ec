#include "receipts/carne_extrato.h"

#include <algorithm>
#include <initializer_list>

#include "platform/report/graphics.h"
#include "receipts/arquivo_comprovante.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

std::string SecaoDaFatura(int n) {
  return TArquivoComprovante::NomeDaSecao("Fatura", n, TNumeracaoSecao::ZerosCompat);
}

report::Label& LabelDe(const report::Band& banda, const char* nome) {
  return dynamic_cast<report::Label&>(*banda.Find(nome));
}

// The term of acknowledgement of the debt, three lines, with the contract's amount.
std::string TermoDeDivida(const std::string& valor_total) {
  return "Reconheco a divida acima como titulo executivo no seus vencimentos no valor de R$ " + valor_total +
         ".\nEm caso de nao pagamento havera o vencimento antecipado das demais parcelas, em eventual atraso, "
         "pagarei multa de 2% e juros de 0,263% a.d. \nAutorizo a cobranca e inclusao de meu nome no SCPC e "
         "Protesto.";
}

}  // namespace

TfrmCarneExtrato::TfrmCarneExtrato(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  reports::TRLReport& r = Modelo40ColA;
  PapelDoComprovante(r, "Modelo40ColA", "Carnê de pagamento", 84, 800, {4, 5, 8, 5});
  const double w = r.PrintableWidth();

  rlbLogo = CriarBlocoLogo(r, "rlbLogo");

  // The store: the name grows downwards when it is long; the lines under it follow it.
  rlbEmpresa = &r.AddBand(report::BandType::Header, "rlbEmpresa", 0);
  rlbEmpresa->AutoSize = true;
  report::Memo& nome = reports::Memorando(*rlbEmpresa, "rlmEmpNome", 0, 0, w, 14, 0, 9, true);
  nome.Alignment = Alignment::Center;
  nome.AutoSize = true;
  for (const char* linha : {"rllEmpEnder", "rllEmpCidade", "rllCNPJ", "rllEmpFone"})
    reports::Rotulo(*rlbEmpresa, linha, "", 0, 0, w, 13, 0, 9, std::string_view(linha) == "rllEmpFone",
                    Alignment::Center);
  rlbEmpresa->BeforePrint = [this](report::Band&, bool&) { rlbEmpresaBeforePrint(); };

  rlbTopo = &r.AddBand(report::BandType::Header, "rlbTopo", 112);
  report::Label& titulo = reports::Rotulo(*rlbTopo, "rllTitulo", "", 0, 2, w, 18, 0, 10, true, Alignment::Center);
  titulo.Color = report::clWhite;
  titulo.Layout = report::VerticalAlignment::Center;
  titulo.Borders.SetAll(true);
  CampoAoLado(*rlbTopo, "rllSerNum", "CONTROLE", 0, 24, 66, 70, 8);
  CampoAoLado(*rlbTopo, "rllData", "DATA", 136, 24, 34, w - 170, 8);
  reports::Rotulo(*rlbTopo, "rllCliente", "", 0, 40, w, 14, 0, 8, true);
  const char* campos[][2] = {
      {"rllCpfCnpj", "CPF/CNPJ"}, {"rllEndereco", "ENDEREÇO"}, {"rllBairro", "BAIRRO"}, {"rllCidade", "CIDADE"}};
  for (int i = 0; i < 4; ++i) CampoAoLado(*rlbTopo, campos[i][0], campos[i][1], 0, 56 + 13.0 * i, 62, w - 62, 7);
  // The address in a paragraph over its one-line field: a long one wraps, and the rows under it
  // and the band move down by the lines it adds.
  report::Label& campoEndereco = LabelDe(*rlbTopo, "rllEndereco");
  campoEndereco.Visible = false;
  report::Memo& endereco = reports::Memorando(*rlbTopo, "rlmEndereco", campoEndereco.Left, campoEndereco.Top,
                                              campoEndereco.Width, campoEndereco.Height, 0, 7);
  endereco.Font = campoEndereco.Font;
  rlbTopo->BeforePrint = [this, &endereco, altura = rlbTopo->Height](report::Band& banda, bool&) {
    rlbTopoBeforePrint();
    const double linha = LabelDe(banda, "rllEndereco").Height;
    endereco.Lines = LabelDe(banda, "rllEndereco").Caption;
    endereco.Height = std::max(linha, report::TextHeight(endereco.Font, endereco.Lines, endereco.Width));
    const double acrescimo = endereco.Height - linha;
    for (int i = 2; i < 4; ++i)
      for (const std::string& nome : {std::string(i == 2 ? "rllBairro" : "rllCidade"),
                                      std::string(i == 2 ? "rllBairroTitulo" : "rllCidadeTitulo")})
        if (report::Element* e = banda.Find(nome)) e->Top = 56 + 13.0 * i + acrescimo;
    banda.Height = altura + acrescimo;
  };

  RLBand4 = &r.AddBand(report::BandType::Detail, "RLBand4", 37);
  auto& barras = RLBand4->Add<TCodigoDeBarrasComprovante>("RLBarcode1");
  barras.Top = 2;
  barras.Width = w;
  barras.Height = 33;
  RLBand4->BeforePrint = [this, &barras](report::Band&, bool&) {
    barras.Caption = TArquivoComprovante(Arquivo()).LerTexto("compra", "Rastreio");
  };
  // One record a product section. The record is counted here, as the loop asks for it, so the
  // loop ends after the last product section.
  r.OnDataRecord = [this](int, bool& Eof, report::RecordAction& Action) {
    Eof = fEOF < fSeqProd;
    Action = report::RecordAction::UseIt;
    if (!Eof) ++fSeqProd;
  };

  // The instalments: column captions, then one framed box each, as many as there are.
  rlbParcelas = &r.AddBand(report::BandType::Summary, "rlbParcelas", 0);
  rlbParcelas->AutoSize = true;
  struct {
    const char* titulo;
    double esquerda, largura;
    Alignment alinhamento;
  } colunas[] = {{"Parcela", 0, 60, Alignment::Center},
                 {"Vencimento", 60, 80, Alignment::Center},
                 {"Valor", 140, 66, Alignment::Right},
                 {"Juros", 206, w - 210, Alignment::Right}};
  for (const auto& c : colunas)
    reports::Rotulo(*rlbParcelas, std::string("rll") + c.titulo + "Titulo", c.titulo, c.esquerda, 2, c.largura, 13, 0,
                    8, true, c.alinhamento);
  for (int i = 0; i < kVagasDeParcela; ++i) {
    const double y = 17 + 20.0 * i;
    const std::string n = std::to_string(i + 1);
    TVagaParcela& vaga = Parcelas[static_cast<size_t>(i)];
    vaga.Moldura = &reports::Moldura(*rlbParcelas, "rlsParcela" + n, 0, y, w, 19);
    report::Label* rotulos[] = {nullptr, nullptr, nullptr, nullptr};
    for (int c = 0; c < 4; ++c)
      rotulos[c] = &reports::Rotulo(*rlbParcelas, std::string("rll") + colunas[c].titulo + n, "", colunas[c].esquerda,
                                    y + 2, colunas[c].largura, 15, 0, 10, true, colunas[c].alinhamento);
    vaga.Parcela = rotulos[0];
    vaga.Vencimento = rotulos[1];
    vaga.Valor = rotulos[2];
    vaga.Juros = rotulos[3];
  }
  rlbParcelas->BeforePrint = [this](report::Band&, bool&) { rlbParcelasBeforePrint(); };

  // The term of debt, two signature lines and the client's name under the second.
  rlbTermo = &r.AddBand(report::BandType::Summary, "rlbTermo", 0);
  rlbTermo->AutoSize = true;
  report::Memo& termo = reports::Memorando(*rlbTermo, "rlmTermo", 0, 6, w, 14, 0, 8, true);
  termo.Alignment = Alignment::Center;
  termo.AutoSize = true;
  reports::Linha(*rlbTermo, "rlsAssinatura1", report::Shape::Kind::HorizontalLine, 20, 0, w - 40);
  reports::Linha(*rlbTermo, "rlsAssinatura2", report::Shape::Kind::HorizontalLine, 20, 0, w - 40);
  reports::Rotulo(*rlbTermo, "rllNomeAssinatura", "", 0, 0, w, 13, 0, 8, false, Alignment::Center);
  rlbTermo->BeforePrint = [this](report::Band& b, bool&) {
    // The signatures follow the term, however many lines it took.
    auto& texto = dynamic_cast<report::Memo&>(*b.Find("rlmTermo"));
    texto.AdjustSize();
    const double fim = texto.Bottom();
    b.Find("rlsAssinatura1")->Top = fim + 36;
    b.Find("rlsAssinatura2")->Top = fim + 76;
    b.Find("rllNomeAssinatura")->Top = fim + 78;
  };
  RegistrarModelo(r);
}

std::string TfrmCarneExtrato::Arquivo() const { return FAmbiente.Arquivo(kArquivoComprovante); }

void TfrmCarneExtrato::FormCreate() {
  fEOF = TArquivoComprovante(Arquivo()).ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat);
  fSeqProd = 1;
  bNaoJuros = Configuracao().Logico("Geral", "bNaoJuros", false);
  // Last: a logo that cannot be read ends the creation here.
  AplicarCabecalho(LerConfiguracaoCabecalho(Configuracao(), "LogoCpeCarne", "bLogoCpeCarne"), FAmbiente, {rlbEmpresa},
                   {rlbLogo});
}

void TfrmCarneExtrato::rlbEmpresaBeforePrint() {
  const TArquivoComprovante ini(Arquivo());
  auto& nome = dynamic_cast<report::Memo&>(*rlbEmpresa->Find("rlmEmpNome"));
  nome.Lines = ini.LerTexto("empresa", "nome");
  nome.AdjustSize();
  const std::string cnpj = ini.LerTexto("empresa", "cnpj");
  LabelDe(*rlbEmpresa, "rllEmpEnder").Caption = ini.LerTexto("empresa", "ender");
  LabelDe(*rlbEmpresa, "rllEmpCidade").Caption = ini.LerTexto("empresa", "cidade");
  LabelDe(*rlbEmpresa, "rllCNPJ").Caption = "CNPJ: " + cnpj;
  LabelDe(*rlbEmpresa, "rllCNPJ").Visible = !cnpj.empty();
  LabelDe(*rlbEmpresa, "rllEmpFone").Caption = ini.LerTexto("empresa", "fone");
  // The lines under the name, one after another; a hidden line takes no room.
  double y = nome.Bottom();
  for (const char* linha : {"rllEmpEnder", "rllEmpCidade", "rllCNPJ", "rllEmpFone"}) {
    report::Label& l = LabelDe(*rlbEmpresa, linha);
    l.Top = y;
    if (l.Visible) y += l.Height;
  }
}

void TfrmCarneExtrato::rlbTopoBeforePrint() {
  const TArquivoComprovante ini(Arquivo());
  const bool contrato = ini.LerInteiro("compra", "Contrato", 0) == 1;
  const report::Band& t = *rlbTopo;
  LabelDe(t, "rllTitulo").Caption = contrato ? "Comprovante de Débito" : "CARNÊ DE PAGAMENTO";
  LabelDe(t, "rllSerNum").Caption = ini.LerTexto("compra", "SerNum");
  LabelDe(t, "rllData").Caption = ini.LerTexto("compra", "Data") + " " + ini.LerTexto("compra", "Hora");
  LabelDe(t, "rllCliente").Caption = CodigoENomeDoCliente(ini);
  LabelDe(t, "rllCpfCnpj").Caption = ini.LerTexto("cliente", "CpfCnpj");
  LabelDe(t, "rllEndereco").Caption = ini.LerTexto("cliente", "Ender");
  LabelDe(t, "rllBairro").Caption = ini.LerTexto("cliente", "Bairro");
  LabelDe(t, "rllCidade").Caption = ini.LerTexto("cliente", "Cidade");
  LabelDe(*rlbTermo, "rllNomeAssinatura").Caption = ini.LerTexto("cliente", "Nome");
  dynamic_cast<report::Memo&>(*rlbTermo->Find("rlmTermo")).Lines =
      TermoDeDivida(ini.LerTexto("compra", "ValorTotal", "0,00"));
  rlbTermo->Visible = contrato;
}

void TfrmCarneExtrato::rlbParcelasBeforePrint() {
  const TArquivoComprovante ini(Arquivo());
  for (TVagaParcela& vaga : Parcelas)
    for (report::Element* e : std::initializer_list<report::Element*>{vaga.Moldura, vaga.Parcela, vaga.Vencimento,
                                                                      vaga.Valor, vaga.Juros})
      e->Visible = false;
  const bool contrato = ini.LerInteiro("compra", "Contrato", 0) == 1;
  rlbParcelas->Find("rllJurosTitulo")->Visible = !contrato;
  const int parcelas = ini.ContarLista("Fatura", "Parcela", TNumeracaoSecao::ZerosCompat);
  for (int n = 1; n <= parcelas && n <= kVagasDeParcela; ++n) {
    const std::string secao = SecaoDaFatura(n);
    TVagaParcela& vaga = Parcelas[static_cast<size_t>(n - 1)];
    vaga.Parcela->Caption = ini.LerTexto(secao, "Parcela");
    vaga.Vencimento->Caption = ini.LerTexto(secao, "Vencimento");
    const std::string valor = ini.LerTexto(secao, "Valor", "0,00");
    // A first instalment of nothing is the down payment.
    vaga.Valor->Caption = n == 1 && valor == "0,00" ? "ENTRADA" : valor;
    vaga.Juros->Caption = ini.LerTexto(secao, "Juros");
    vaga.Moldura->Visible = vaga.Parcela->Visible = vaga.Vencimento->Visible = vaga.Valor->Visible = true;
    vaga.Juros->Visible = !bNaoJuros;
  }
}

}  // namespace orvo::receipts
