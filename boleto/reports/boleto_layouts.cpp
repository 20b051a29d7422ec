// boleto/reports/boleto_layouts.cpp — the slip layouts besides the standard one: the booklet leaf,
// the slip with a receipt on top, the detailed invoice with its back page, the 80 mm thermal
// slip, the service slip and the A5 booklet.
#include <charconv>
#include <filesystem>
#include <string>

#include "boleto/reports/boleto_formulario.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/report/elements.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

using report::Alignment;
using report::Band;
using report::Shape;

double TOrvoBoletoFCFortesFr::Coluna(Band& b, double x, double y, double largura, double altura,
                                      std::initializer_list<CaixaDaColuna> caixas, double tamanho) {
  for (const CaixaDaColuna& c : caixas) {
    Campo(b, c.nome, c.titulo, x, y, largura, altura, Alignment::Right, tamanho);
    y += altura;
  }
  return y;
}

std::string TOrvoBoletoFCFortesFr::Parcela() const { return foundation::InteiroComZeros(Titulo().Parcela, 3) + " /"; }
std::string TOrvoBoletoFCFortesFr::TotalParcelas() const { return foundation::InteiroComZeros(Titulo().TotalParcelas, 3); }

namespace {

// The company logo of the title into the image, when its file exists.
void LogoDaEmpresa(Band& b, const std::string& nome, const std::string& arquivo) {
  auto* i = dynamic_cast<report::Image*>(b.Find(nome));
  if (i == nullptr) return;
  i->Clear();
  if (!arquivo.empty() && std::filesystem::exists(arquivo)) i->LoadFromFile(arquivo);
}

std::string Juntar(const rtl::TStringList& linhas) {
  std::string r;
  for (int i = 0; i < linhas.Count(); ++i) r += (i ? "\n" : "") + linhas[i];
  return r;
}

// The number a whole text reads as; 0 when it is no number.
int InteiroOuZero(const std::string& texto) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return erro == std::errc() && fim == texto.data() + texto.size() ? valor : 0;
}

void Corte(Band& b, double y, double largura) {
  reports::Linha(b, "Corte", Shape::Kind::HorizontalLine, 0, y, largura).PenStyle = report::PenStyle::Dash;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Booklet: a stub on the left, the compensation form on the right; two leaves a sheet.

void TOrvoBoletoFCFortesFr::BoletoCarne() {
  fRelatorio.Name = "BoletoCarne";
  AplicarMargens(fRelatorio.PageSetup, fBoletoFC, 5, 2, 5, 0);
  Band& b = fBandas.Nova(report::BandType::Detail, "RLBand3", kAlturaFicha + 14);
  const double wc = 160;
  Logo(b, "CanhotoLogo", 0, 2, wc, 26).Center = true;
  reports::Rotulo(b, "Canhoto_Parcela_Titulo", "Parcela", 2, 31, 60, 10, 0, 6);
  reports::Moldura(b, "Canhoto_Parcela_Moldura", 0, 30, wc, kLinha);
  reports::Rotulo(b, "CanhotoParcela", "", 40, 41, 60, 14, 0, 9, true, Alignment::Right);
  reports::Rotulo(b, "CanhotoTotalParcelas", "", 104, 41, 50, 14, 0, 9, true);
  double y = Coluna(b, 0, 30 + kLinha, wc, kLinha,
                    {{"CanhotoVencimento", "Vencimento"},
                     {"CanhotoAgenciaCodigo", "Agência / Código Beneficiário"},
                     {"CanhotoMoeda", "Espécie"},
                     {"CanhotoQuantidade", "Quantidade"},
                     {"CanhotoValorDocumento", "( = ) Valor do Documento"},
                     {"CanhotoDesconto", "( - ) Desconto / Abatimento"},
                     {"CanhotoMora", "( + ) Mora / Multa"},
                     {"CanhotoValorCobrado", "( = ) Valor Cobrado"},
                     {"CanhotoNossoNumero", "Nosso Número"},
                     {"CanhotoNumeroDocumento", "Número Documento"},
                     {"CanhotoSacado", "Pagador"}});
  reports::Rotulo(b, "Canhoto_Recibo", "Recibo do Pagador", 0, y + 4, wc, 12, 0, 8, true);
  reports::Rotulo(b, "Canhoto_Verso", "Autenticar no Verso", 0, y + 18, wc, 10, 0, 6);
  reports::Linha(b, "", Shape::Kind::VerticalLine, wc + 7, 0, kAlturaFicha).PenStyle = report::PenStyle::Dash;
  FichaPadrao(b, false, wc + 14, 0, b.Width() - wc - 14);
  Corte(b, kAlturaFicha + 6, b.Width());
  b.BeforePrint = [this](Band& band, bool&) {
    TOrvoTitulo& t = Titulo();
    TOrvoBanco& banco = Boleto().Banco();
    PreencherFichaPadrao(band, false);
    CarregarLogo(band, "CanhotoLogo");
    Texto(band, "CanhotoParcela", Parcela());
    Texto(band, "CanhotoTotalParcelas", TotalParcelas());
    Texto(band, "Vencimento", Data(t.Vencimento()));
    Texto(band, "CanhotoVencimento", Data(t.Vencimento()));
    Texto(band, "CanhotoAgenciaCodigo", banco.MontarCampoCodigoCedente(t));
    Texto(band, "CanhotoMoeda", Moeda());
    Texto(band, "CanhotoValorDocumento", Dinheiro(t.ValorDocumento().ToDouble()));
    Texto(band, "ValorDocumento", Dinheiro(t.ValorDocumento().ToDouble()));
    Texto(band, "CanhotoNossoNumero", banco.MontarCampoNossoNumero(t));
    Texto(band, "CanhotoNumeroDocumento", t.NumeroDocumento);
    Texto(band, "CanhotoSacado", DocumentoSacado());
    const TOrvoSacado& s = t.Sacado();
    Texto(band, "EnderecoSacado", Endereco({{"", s.Logradouro}, {",", s.Numero}, {", ", s.Complemento}, {", ", s.Bairro},
                                            {", ", s.Cidade}, {"- ", s.UF}, {"- ", s.CEP}}));
    Texto(band, "CPFCNPJ", "CPF/CNPJ: " + DocumentoSacado());
    const std::string avalista = BeneficiarioFinal();
    Texto(band, "Avalista", avalista.empty() ? std::string() : avalista + " " + EnderecoBeneficiarioFinal());
    Texto(band, "EnderecoAvalista", "");
  };
}

// ---------------------------------------------------------------------------------------------
// Receipt on top: the payer's receipt with the courier's boxes, the compensation form below.

void TOrvoBoletoFCFortesFr::BoletoReciboTopo() {
  fRelatorio.Name = "BoletoReciboTopo";
  // This layout keeps its own margins.
  AplicarMargens(fRelatorio.PageSetup, fBoletoFC, 4, 5, 3, 5, false);
  Band& b = fBandas.Nova(report::BandType::Detail, "RLBand5", 230 + kAlturaFicha);
  const double wd = kLargura - kDireita;
  CabecalhoDoBanco(b, "Recibo");
  reports::Rotulo(b, "Recibo_Titulo", "Recibo do pagador", 220, 10, 130, 18, 0, 10, true);
  reports::Rotulo(b, "ReciboLinhaDigitavel", "", 350, 10, kLargura - 350, 18, 0, 9, true, Alignment::Right);
  double y = 30;
  Campo(b, "ReciboCedente", "Beneficiário", 0, y, kDireita, kLinha);
  Campo(b, "ReciboAgenciaCodigo", "Agencia / Codigo Beneficiário", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(b, "ReciboData", "Data", 0, y, 90, kLinha);
  Campo(b, "ReciboNumeroDocumento", "Número do Documento", 90, y, 150, kLinha);
  Campo(b, "ReciboEspecie", "Espécie", 240, y, 60, kLinha);
  Campo(b, "ReciboNossoNumero", "Nosso Número", 300, y, 140, kLinha);
  Campo(b, "ReciboValorDocumento", "Valor do Documento", 440, y, 120, kLinha, Alignment::Right);
  Campo(b, "ReciboVencimento", "Vencimento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  Campo(b, "ReciboSacado", "Pagador", 0, y, kLargura, kLinha);
  y += kLinha;
  CaixasDoEntregador(b, y, "Recebemos o Título / Ausente", "com as caracteristícas acima",
                     "Motivo de não entrega. (Para uso da empresa entregadora)");
  y += 70;
  Corte(b, y + 12, kLargura);
  FichaPadrao(b, false, 0, y + 24, kLargura);
  Band& espaco = fBandas.Nova(report::BandType::Detail, "RLBand9", 10);
  (void)espaco;
  b.BeforePrint = [this](Band& band, bool&) {
    NovaPaginaPorTitulo();
    TOrvoTitulo& t = Titulo();
    TOrvoBanco& banco = Boleto().Banco();
    const TOrvoCedente& c = Boleto().Cedente();
    PreencherFichaPadrao(band, false);
    const std::string barras = CodigoBarras();
    CarregarLogo(band, "ReciboLogo");
    Texto(band, "ReciboNumeroBanco", NumeroBanco());
    Texto(band, "ReciboLinhaDigitavel", LinhaDigitavel(barras));
    Texto(band, "ReciboCedente", LinhaCedente());
    Texto(band, "ReciboAgenciaCodigo", banco.MontarCampoCodigoCedente(t));
    Texto(band, "ReciboNumeroDocumento", t.NumeroDocumento);
    Texto(band, "ReciboEspecie", t.EspecieDoc);
    Texto(band, "ReciboNossoNumero", banco.MontarCampoNossoNumero(t));
    Texto(band, "ReciboValorDocumento", Dinheiro(t.ValorDocumento().ToDouble()));
    Texto(band, "ReciboVencimento", Data(t.Vencimento()));
    Texto(band, "ReciboSacado", t.Sacado().NomeSacado);
    // The form of this layout: due date and value always printed, the processing date as it
    // stands, the carteira with the BB modality, the guarantor's name as final beneficiary.
    Texto(band, "Vencimento", Data(t.Vencimento()));
    Texto(band, "ValorDocumento", Dinheiro(t.ValorDocumento().ToDouble()));
    Texto(band, "DataProcessamento", Data(t.DataProcessamento));
    std::string carteira = t.Carteira();
    if (banco.Numero() == 1 && !rtl::Trim(c.Modalidade).empty())
      carteira += "/" + std::to_string(InteiroOuZero(rtl::Trim(c.Modalidade)));
    Texto(band, "Carteira", carteira);
    const TOrvoSacado& s = t.Sacado();
    Texto(band, "EnderecoSacado", Endereco({{"", s.Logradouro}, {" ", s.Numero}, {" ", s.Complemento}, {" ", s.Bairro},
                                            {"  ", s.CEP}, {" ", s.Cidade}, {" ", s.UF}}));
    Texto(band, "Avalista", t.Sacado().Avalista());
    Texto(band, "EnderecoAvalista", "");
  };
}

// ---------------------------------------------------------------------------------------------
// Detailed invoice: the invoice head, its detail lines, the payer's receipt and the form at the
// foot of the page, and the mailing back page of the titles that ask for it.

void TOrvoBoletoFCFortesFr::LayoutFaturaDetal() {
  fRelatorio.Name = "LayoutFaturaDetal";
  AplicarMargens(fRelatorio.PageSetup, fBoletoFC, 4, 5, 3, 5);
  Band& cab = fBandas.Nova(report::BandType::Detail, "RLBandReciboPagDetal", 150);
  Logo(cab, "LogoEmpresa", 0, 0, 160, 60).Center = true;
  reports::Rotulo(cab, "FaturaCedente", "", 170, 2, 590, 17, 0, 10, true);
  reports::Rotulo(cab, "FaturaCedenteEndereco1", "", 170, 18, 590, 12, 0, 8);
  reports::Rotulo(cab, "FaturaCedenteEndereco2", "", 170, 30, 590, 12, 0, 8);
  double y = 66;
  Campo(cab, "FaturaDataDocumento", "Data do Documento", 0, y, 110, kLinha);
  Campo(cab, "FaturaNumeroDocumento", "Número do Documento", 110, y, 150, kLinha);
  Campo(cab, "FaturaCompetencia", "Competência", 260, y, 110, kLinha);
  Campo(cab, "FaturaCodigoBaixa", "Código de Baixa", 370, y, 170, kLinha);
  Campo(cab, "FaturaValor", "Valor do Documento", 540, y, 110, kLinha, Alignment::Right, 9, true);
  Campo(cab, "FaturaVencimento", "Vencimento", 650, y, 110, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  reports::Moldura(cab, "FaturaSacado_Moldura", 0, y, kLargura, 50);
  reports::Rotulo(cab, "FaturaSacado_Titulo", "Pagador", 2, y + 1, 60, 10, 0, 6);
  reports::Rotulo(cab, "FaturaSacado", "", 4, y + 11, 750, 12, 0, 9, true);
  reports::Rotulo(cab, "FaturaSacadoEndereco1", "", 4, y + 24, 750, 11, 0, 7);
  reports::Rotulo(cab, "FaturaSacadoEndereco2", "", 4, y + 35, 750, 11, 0, 7);
  cab.BeforePrint = [this](Band& band, bool&) {
    NovaPaginaPorTitulo();
    TOrvoTitulo& t = Titulo();
    const TOrvoCedente& c = Boleto().Cedente();
    const TOrvoSacado& s = t.Sacado();
    LogoDaEmpresa(band, "LogoEmpresa", t.ArquivoLogoEmp);
    Texto(band, "FaturaCedente", LinhaCedente());
    Texto(band, "FaturaCedenteEndereco1", Endereco({{"", c.Logradouro}, {" ", c.NumeroRes}, {" ", c.Complemento}}));
    Texto(band, "FaturaCedenteEndereco2",
          Endereco({{"", c.CEP, "CEP: "}, {", ", c.Bairro}, {", ", c.Cidade}, {" - ", c.UF}}));
    Texto(band, "FaturaSacado", s.NomeSacado);
    Texto(band, "FaturaSacadoEndereco1", Endereco({{"", s.Logradouro}, {" ", s.Numero}, {" ", s.Complemento}}));
    Texto(band, "FaturaSacadoEndereco2",
          Endereco({{"", s.CEP, "CEP: "}, {", ", s.Bairro}, {", ", s.Cidade}, {" - ", s.UF}}));
    Texto(band, "FaturaDataDocumento", Data(t.DataDocumento));
    Texto(band, "FaturaCompetencia", t.Competencia);
    Texto(band, "FaturaValor", "R$ " + Dinheiro(t.ValorDocumento().ToDouble()));
    Texto(band, "FaturaVencimento", Data(t.Vencimento()));
    Texto(band, "FaturaNumeroDocumento", t.NumeroDocumento);
    Texto(band, "FaturaCodigoBaixa", Boleto().Banco().MontarCampoNossoNumero(t));
  };
  Band& det = fBandas.Nova(report::BandType::Detail, "RLBandDetalhamento", 30);
  det.AutoExpand = true;
  reports::Rotulo(det, "Detalhamento_Titulo", "Detalhamento do Boleto:", 0, 2, 300, 12, 0, 8, true);
  report::Memo& linhas = reports::Memorando(det, "Detalhamento", 0, 16, kLargura, 12, 0, 8);
  linhas.AutoSize = true;
  det.BeforePrint = [this](Band& band, bool&) { Texto(band, "Detalhamento", Juntar(Titulo().Detalhamento())); };

  Band& recibo = fBandas.Nova(report::BandType::Detail, "RLBand6", 174);
  const double wd = kLargura - kDireita;
  Logo(recibo, "Logo", 0, 2, 140, 26);
  reports::Rotulo(recibo, "NumeroBanco", "", 145, 6, 70, 22, 0, 14, true, Alignment::Center);
  reports::Rotulo(recibo, "Cabecalho", "Recibo do Pagador", 220, 8, kLargura - 220, 20, 0, 11, true, Alignment::Right);
  y = 30;
  Campo(recibo, "LocalPagamento", "Local de Pagamento", 0, y, kDireita, kLinha);
  Campo(recibo, "Vencimento", "Vencimento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  CaixaDeDuasLinhas(recibo, "Cedente", "EnderecoCedente", "Beneficiário", 0, y, kDireita);
  Campo(recibo, "AgenciaCodigo", "Agencia / Codigo Beneficiário", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(recibo, "DataDocumento", "Data do Documento", 0, y, 100, kLinha);
  Campo(recibo, "NumeroDocumento", "Número do Documento", 100, y, 140, kLinha);
  Campo(recibo, "EspecieDoc", "Espécie Doc.", 240, y, 80, kLinha);
  Campo(recibo, "Carteira", "Carteira", 320, y, 80, kLinha);
  Campo(recibo, "NossoNumero", "Nosso Número", 400, y, 160, kLinha);
  Campo(recibo, "ValorDocumento", "Valor do Documento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  CaixaDeDuasLinhas(recibo, "Sacado", "EnderecoSacado", "Pagador", 0, y, kDireita);
  Campo(recibo, "Desconto", "( - ) Desconto / Abatimento", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(recibo, "Mora", "( + ) Mora / Multa / Juros", 0, y, 280, kLinha);
  Campo(recibo, "ValorCobrado", "( = ) Valor Cobrado", 280, y, 280, kLinha);
  reports::Rotulo(recibo, "Autenticacao", "Autenticação Mecânica", kDireita, y + 2, wd, 10, 0, 6, false,
                  Alignment::Right);
  Corte(recibo, y + kLinha + 8, kLargura);
  recibo.BeforePrint = [this](Band& band, bool&) {
    TOrvoTitulo& t = Titulo();
    TOrvoBanco& banco = Boleto().Banco();
    const TOrvoSacado& s = t.Sacado();
    CarregarLogo(band, "Logo");
    Texto(band, "NumeroBanco", NumeroBanco());
    Texto(band, "LocalPagamento", t.LocalPagamento);
    Texto(band, "Vencimento", DataOuVazio(t.Vencimento()));
    Texto(band, "Cedente", LinhaCedente());
    const std::string endereco = EnderecoCedenteComCEP();
    Texto(band, "EnderecoCedente", endereco);
    Texto(band, "AgenciaCodigo", banco.MontarCampoCodigoCedente(t));
    Texto(band, "DataDocumento", Data(t.DataDocumento));
    Texto(band, "NumeroDocumento", t.NumeroDocumento);
    Texto(band, "EspecieDoc", t.EspecieDoc);
    Texto(band, "NossoNumero", banco.MontarCampoNossoNumero(t));
    Texto(band, "Carteira", t.Carteira());
    Texto(band, "ValorDocumento", DinheiroOuVazio(t.ValorDocumento().ToDouble()));
    Texto(band, "Sacado", s.NomeSacado + "  " + (s.Pessoa == pJuridica ? "CNPJ: " : "CPF: ") + DocumentoSacado());
    Texto(band, "EnderecoSacado", EnderecoSacadoComCEP());
  };

  Band& ficha = fBandas.Nova(report::BandType::Detail, "RLBand8", kAlturaFicha);
  ficha.AlignToBottom = true;
  FichaPadrao(ficha, false);
  ficha.BeforePrint = [this](Band& band, bool&) {
    TOrvoTitulo& t = Titulo();
    const TOrvoCedente& c = Boleto().Cedente();
    const TOrvoSacado& s = t.Sacado();
    PreencherFichaPadrao(band, false);
    Texto(band, "Carteira", t.Carteira());
    Texto(band, "EnderecoSacado", EnderecoSacadoComCEP());
    Texto(band, "Avalista", s.Avalista());
    Texto(band, "EnderecoAvalista", Endereco({{"", c.Logradouro}, {" ", c.NumeroRes}, {" ", c.Complemento},
                                              {" ", c.CEP, "CEP: "}, {", ", c.Bairro}, {", ", c.Cidade}, {" ", c.UF}}));
  };

  // The back page: addressee and sender for the post.
  Band& verso = fBandas.Nova(report::BandType::Detail, "rlVerso", 420);
  Logo(verso, "VersoLogo1", 0, 0, 120, 50).Center = true;
  reports::Rotulo(verso, "VersoFantasia1", "", 130, 16, 300, 16, 0, 11, true);
  reports::Moldura(verso, "Destinatario_Moldura", 0, 60, kLargura, 110);
  reports::Memorando(verso, "Destinatario", 20, 72, kLargura - 40, 90, 0, 11);
  reports::Moldura(verso, "Correios_Moldura", 0, 180, kLargura, 130);
  reports::Rotulo(verso, "Correios_Titulo", "Para uso dos Correios", 4, 184, 300, 12, 0, 8, true);
  const char* correios[] = {"Mudou-se",   "Endereço insuficiente", "Desconhecido", "Não existe o nº indicado",
                            "Recusado",   "Não procurado",         "Ausente",      "Falecido",
                            "Inf. escrita pelo porteiro / síndico"};
  for (int i = 0; i < 9; ++i)
    reports::Rotulo(verso, "Correios" + std::to_string(i), std::string("[   ] ") + correios[i], 8 + (i % 2) * 250,
                    200 + (i / 2) * 16, 245, 12, 0, 8);
  reports::Rotulo(verso, "Reintegrado", "Reintegrado ao Serviço Postal em:", 520, 200, 230, 12, 0, 8);
  reports::Rotulo(verso, "ReintegradoData", "/     /", 560, 222, 100, 12, 0, 8);
  reports::Linha(verso, "", Shape::Kind::HorizontalLine, 520, 280, 230);
  reports::Rotulo(verso, "Visto", "Responsável / Visto", 520, 284, 230, 12, 0, 8);
  Logo(verso, "VersoLogo2", 0, 320, 120, 50).Center = true;
  reports::Rotulo(verso, "VersoFantasia2", "", 130, 336, 300, 16, 0, 11, true);
  reports::Rotulo(verso, "Remetente_Titulo", "Remetente", 0, 374, 100, 12, 0, 8, true);
  reports::Memorando(verso, "Remetente", 0, 388, kLargura, 30, 0, 7);
  verso.BeforePrint = [this](Band& band, bool& imprimir) {
    TOrvoTitulo& t = Titulo();
    imprimir = t.Verso;
    if (!imprimir) return;
    fRelatorio.NewPage();
    const TOrvoCedente& c = Boleto().Cedente();
    const TOrvoSacado& s = t.Sacado();
    LogoDaEmpresa(band, "VersoLogo1", t.ArquivoLogoEmp);
    LogoDaEmpresa(band, "VersoLogo2", t.ArquivoLogoEmp);
    Texto(band, "VersoFantasia1", c.FantasiaCedente);
    Texto(band, "VersoFantasia2", c.FantasiaCedente);
    Texto(band, "Destinatario", Endereco({{"", s.NomeSacado}, {"\n", s.Logradouro}, {"  ", s.Numero}, {"  ", s.Complemento},
                                          {"\n", s.Bairro}, {"\n", s.Cidade}, {" ", s.UF}, {"\n", s.CEP}}));
    Texto(band, "Remetente", Endereco({{"", c.FantasiaCedente}, {"  ", c.Telefone}}) + "\n" +
                                 Endereco({{"", c.Logradouro}, {" ", c.NumeroRes}, {" ", c.Complemento}, {", ", c.Bairro},
                                           {", ", c.Cidade}, {" ", c.UF}, {", ", c.CEP}}));
  };
}

// ---------------------------------------------------------------------------------------------
// 80 mm thermal slip: a strip 270 mm long, the receipt on the left, the form on the right.

void TOrvoBoletoFCFortesFr::LayoutTermica() {
  fRelatorio.Name = "LayoutTermica";
  report::PageSetup& p = fRelatorio.PageSetup;
  p.PaperSize = report::PaperSize::Custom;
  // The roll is 80 mm wide; the slip runs 270 mm along it, printed across.
  p.PaperWidth = 270;
  p.PaperHeight = 80;
  p.Orientation = report::Orientation::Landscape;
  AplicarMargens(p, fBoletoFC, 2, 2, 2, 0);
  Band& b = fBandas.Nova(report::BandType::Detail, "RLBand7", 290);
  const double wr = 240, x0 = wr + 12, W = 1000 - x0, wd = 170, L = W - wd, R = x0 + L;
  constexpr double h = 22;
  // The receipt.
  Logo(b, "ReciboLogo", 0, 0, 110, 20);
  reports::Rotulo(b, "ReciboNumeroBanco", "", 112, 2, 60, 18, 0, 11, true, Alignment::Center);
  reports::Rotulo(b, "Recibo_Titulo", "Recibo do Pagador", 0, 21, wr, 13, 0, 8, true);
  reports::Rotulo(b, "Canhoto_Parcela_Titulo", "Parcela", 0, 34, 40, 10, 0, 6);
  reports::Rotulo(b, "CanhotoParcela", "", 40, 33, 40, 11, 0, 7, true, Alignment::Right);
  reports::Rotulo(b, "CanhotoTotalParcelas", "", 84, 33, 40, 11, 0, 7, true);
  double y = Coluna(b, 0, 46, wr / 2, h,
                    {{"CanhotoVencimento", "Vencimento"},
                     {"CanhotoAgenciaCodigo", "Ag./Cód. Ben."},
                     {"CanhotoMoeda", "Esp."},
                     {"CanhotoValorDocumento", "(=)Valor do Doc."},
                     {"CanhotoDesconto", "(-)Desc./Abat."}},
                    7);
  Coluna(b, wr / 2, 46, wr / 2, h,
         {{"CanhotoNossoNumero", "Nosso Núm."},
          {"CanhotoNumeroDocumento", "Núm. Doc."},
          {"CanhotoQuantidade", "R$"},
          {"CanhotoMora", "(+)Mora/Multa"},
          {"CanhotoValorCobrado", "(=)Valor Cobrado"}},
         7);
  reports::Rotulo(b, "CanhotoSacado", "", 0, y + 2, wr, 10, 0, 6, true);
  reports::Rotulo(b, "CanhotoSacadoDoc", "", 0, y + 12, wr, 10, 0, 6);
  reports::Memorando(b, "CanhotoCedente", 0, y + 24, wr, 40, 0, 6);
  reports::Memorando(b, "CanhotoEnderecoCedente", 0, y + 64, wr, 20, 0, 6);
  reports::Rotulo(b, "Canhoto_Verso", "Autenticar no Verso", 0, y + 90, wr, 10, 0, 6);
  reports::Linha(b, "", Shape::Kind::VerticalLine, wr + 6, 0, 290).PenStyle = report::PenStyle::Dash;
  // The compensation form.
  Logo(b, "Logo", x0, 0, 110, 20);
  reports::Rotulo(b, "NumeroBanco", "", x0 + 112, 2, 60, 18, 0, 11, true, Alignment::Center);
  reports::Rotulo(b, "LinhaDigitavel", "", x0 + 180, 4, W - 180, 16, 0, 9, true, Alignment::Right);
  y = 22;
  Campo(b, "LocalPagamento", "Local de Pagamento", x0, y, L, h, Alignment::Left, 7);
  Campo(b, "Vencimento", "Vencimento", R, y, wd, h, Alignment::Right, 7, true);
  y += h;
  Campo(b, "Cedente", "Beneficiário", x0, y, L, h, Alignment::Left, 7);
  Campo(b, "AgenciaCodigo", "Ag./Cód. Ben.", R, y, wd, h, Alignment::Right, 7);
  y += h;
  const double c = L / 6;
  Campo(b, "DataDocumento", "Data do Documento", x0, y, c, h, Alignment::Left, 7);
  Campo(b, "NumeroDocumento", "Número do Documento", x0 + c, y, c * 1.5, h, Alignment::Left, 7);
  Campo(b, "EspecieDoc", "Espécie Doc.", x0 + c * 2.5, y, c * 0.8, h, Alignment::Left, 7);
  Campo(b, "Aceite", "Aceite", x0 + c * 3.3, y, c * 0.7, h, Alignment::Left, 7);
  Campo(b, "DataProcessamento", "Data do Processamento", x0 + c * 4, y, c * 2, h, Alignment::Left, 7);
  Campo(b, "NossoNumero", "Nosso Núm.", R, y, wd, h, Alignment::Right, 7);
  y += h;
  Campo(b, "UsoBanco", "Uso do Banco", x0, y, c, h, Alignment::Left, 7);
  Campo(b, "Carteira", "Carteira", x0 + c, y, c, h, Alignment::Left, 7);
  Campo(b, "Moeda", "Moeda", x0 + c * 2, y, c, h, Alignment::Left, 7);
  Campo(b, "Quantidade", "Quantidade", x0 + c * 3, y, c * 1.5, h, Alignment::Left, 7);
  Campo(b, "Valor", "Valor", x0 + c * 4.5, y, c * 1.5, h, Alignment::Left, 7);
  Campo(b, "ValorDocumento", "( = ) Valor do Documento", R, y, wd, h, Alignment::Right, 7, true);
  y += h;
  reports::Moldura(b, "Instrucoes_Moldura", x0, y, L, h * 4);
  reports::Rotulo(b, "Instrucoes_Titulo", "Instruções (Texto de responsabilidade do beneficiário.)", x0 + 2, y + 1, L - 4,
                  10, 0, 6);
  reports::Memorando(b, "Instrucoes", x0 + 3, y + 11, L - 6, 40, 0, 6);
  reports::Memorando(b, "Orientacoes", x0 + 3, y + 52, L - 6, h * 4 - 53, 0, 6);
  Coluna(b, R, y, wd, h,
         {{"Deducao0", "( - ) Desconto / Abatimento"},
          {"Deducao1", "( - ) Outras Deduções"},
          {"Deducao2", "( + ) Mora / Multa / Juros"},
          {"Deducao3", "( = ) Valor Cobrado"}},
         7);
  y += h * 4;
  reports::Moldura(b, "Sacado_Moldura", x0, y, W, 36);
  reports::Rotulo(b, "Sacado_Titulo", "Pagador", x0 + 2, y + 1, 40, 10, 0, 6);
  reports::Rotulo(b, "Sacado", "", x0 + 44, y + 1, L - 100, 11, 0, 7, true);
  reports::Rotulo(b, "CPFCNPJ_Titulo", "CPF / CNPJ", R - 50, y + 1, 50, 10, 0, 6);
  reports::Rotulo(b, "CPFCNPJ", "", R, y + 1, wd - 4, 11, 0, 7);
  reports::Rotulo(b, "EnderecoSacado", "", x0 + 44, y + 12, W - 48, 10, 0, 6);
  reports::Rotulo(b, "Avalista_Titulo", "Beneficiário Final:", x0 + 2, y + 24, 70, 10, 0, 6);
  reports::Rotulo(b, "Avalista", "", x0 + 74, y + 23, L - 80, 11, 0, 6);
  reports::Rotulo(b, "CodigoBaixa_Titulo", "Código de Baixa", R, y + 24, wd, 10, 0, 6);
  y += 36;
  reports::Rotulo(b, "Autenticacao", "Autent.Mecânica - Ficha de Compensação", x0 + W - 220, y + 1, 220, 10, 0, 6, false,
                  Alignment::Right);
  Barras(b, "CodigoBarras", x0 + 2, y + 12, 641, 48);
  reports::Rotulo(b, "SoftwareHouse", "", 0, 278, wr, 10, 0, 5);
  b.BeforePrint = [this](Band& band, bool&) {
    NovaPaginaPorTitulo();
    TOrvoTitulo& t = Titulo();
    TOrvoBanco& banco = Boleto().Banco();
    const TOrvoCedente& ced = Boleto().Cedente();
    PreencherFichaPadrao(band, false);
    Texto(band, "Avalista", BeneficiarioFinal());
    CarregarLogo(band, "ReciboLogo");
    Texto(band, "ReciboNumeroBanco", NumeroBanco());
    Texto(band, "CanhotoParcela", Parcela());
    Texto(band, "CanhotoTotalParcelas", TotalParcelas());
    Texto(band, "CanhotoVencimento", DataOuVazio(t.Vencimento()));
    Texto(band, "CanhotoAgenciaCodigo", banco.MontarCampoCodigoCedente(t));
    Texto(band, "CanhotoMoeda", Moeda());
    Texto(band, "CanhotoValorDocumento", DinheiroOuVazio(t.ValorDocumento().ToDouble()));
    Texto(band, "CanhotoNossoNumero", banco.MontarCampoNossoNumero(t));
    Texto(band, "CanhotoNumeroDocumento", t.NumeroDocumento);
    Texto(band, "CanhotoSacado", t.Sacado().NomeSacado);
    Texto(band, "CanhotoSacadoDoc", DocumentoSacado());
    const std::string endereco = Endereco({{"", ced.Logradouro}, {" ", ced.NumeroRes}, {" ", ced.Complemento},
                                           {" ", ced.Bairro}, {" ", ced.Cidade}, {" ", ced.UF}, {" ", ced.CEP}});
    Texto(band, "CanhotoCedente", LinhaCedente() + " " + endereco);
    Texto(band, "CanhotoEnderecoCedente", endereco);
  };
}

// ---------------------------------------------------------------------------------------------
// Service slip: the service head with the receipt and the detail lines, the form at the foot.

void TOrvoBoletoFCFortesFr::LayoutServicos() {
  fRelatorio.Name = "LayoutServicos";
  AplicarMargens(fRelatorio.PageSetup, fBoletoFC, 4, 5, 3, 5);
  Band& topo = fBandas.Nova(report::BandType::Detail, "RLBandServicosTopo", 250);
  topo.AutoExpand = true;
  const double wd = kLargura - kDireita;
  Logo(topo, "LogoEmpresa", 0, 0, 140, 40).Center = true;
  reports::Rotulo(topo, "LogoEmpresa_Titulo", "Logo da Empresa", 0, 42, 140, 10, 0, 5, false, Alignment::Center);
  Logo(topo, "Logo", 150, 10, 140, 26);
  reports::Rotulo(topo, "NumeroBanco", "", 295, 14, 70, 22, 0, 14, true, Alignment::Center);
  reports::Rotulo(topo, "Cabecalho", "Recibo do Pagador", 370, 16, kLargura - 370, 20, 0, 11, true, Alignment::Right);
  double y = 56;
  Campo(topo, "Sacado", "Pagador", 0, y, kDireita, kLinha, Alignment::Left, 7);
  Campo(topo, "Vencimento", "Vencimento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  Campo(topo, "EnderecoSacado", "", 0, y, kDireita, kLinha, Alignment::Left, 7);
  Campo(topo, "NossoNumero", "Nosso Número", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  CaixaDeDuasLinhas(topo, "Cedente", "EnderecoCedente", "Beneficiário", 0, y, kDireita);
  Campo(topo, "ValorDocumento", "Valor do Documento", kDireita, y, wd, kLinha, Alignment::Right, 9, true);
  y += kLinha;
  Campo(topo, "LocalPagamento", "Local de Pagamento", 0, y, kDireita, kLinha, Alignment::Left, 7);
  Campo(topo, "Desconto", "( - ) Desconto / Abatimento", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(topo, "DataDocumento", "Data do Documento", 0, y, 100, kLinha);
  Campo(topo, "NumeroDocumento", "Número do Documento", 100, y, 140, kLinha);
  Campo(topo, "EspecieDoc", "Espécie Doc.", 240, y, 70, kLinha);
  Campo(topo, "Carteira", "Carteira", 310, y, 70, kLinha);
  Campo(topo, "AgenciaCodigo", "Agencia / Codigo Beneficiário", 380, y, 180, kLinha);
  Campo(topo, "Mora", "( + ) Mora / Multa / Juros", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(topo, "DataProcessamento", "Data do Processamento", 0, y, 100, kLinha);
  Campo(topo, "DataDocumento2", "Data do Documento", 100, y, 100, kLinha);
  Campo(topo, "NumeroDocumento2", "Número do Documento", 200, y, 360, kLinha);
  Campo(topo, "ValorCobrado", "( = ) Valor Cobrado", kDireita, y, wd, kLinha, Alignment::Right);
  y += kLinha;
  Campo(topo, "LinhaDigitavelTopo", "Linha Digitável", 0, y, kLargura, kLinha, Alignment::Left, 9, true);
  y += kLinha;
  reports::Rotulo(topo, "Detalhamento_Titulo", "Detalhamento do Boleto:", 0, y + 4, 300, 12, 0, 8, true);
  report::Memo& det = reports::Memorando(topo, "Detalhamento", 0, y + 18, kLargura, 12, 0, 8);
  det.AutoSize = true;
  topo.BeforePrint = [this](Band& band, bool&) {
    NovaPaginaPorTitulo();
    TOrvoTitulo& t = Titulo();
    TOrvoBanco& banco = Boleto().Banco();
    const TOrvoSacado& s = t.Sacado();
    LogoDaEmpresa(band, "LogoEmpresa", t.ArquivoLogoEmp);
    CarregarLogo(band, "Logo");
    Texto(band, "NumeroBanco", NumeroBanco());
    Texto(band, "LocalPagamento", t.LocalPagamento);
    Texto(band, "Vencimento", DataOuVazio(t.Vencimento()));
    Texto(band, "Cedente", LinhaCedente());
    Texto(band, "EnderecoCedente", EnderecoCedenteComCEP());
    Texto(band, "AgenciaCodigo", banco.MontarCampoCodigoCedente(t));
    Texto(band, "DataDocumento", Data(t.DataDocumento));
    Texto(band, "DataDocumento2", Data(t.DataDocumento));
    Texto(band, "NumeroDocumento", t.NumeroDocumento);
    Texto(band, "NumeroDocumento2", t.NumeroDocumento);
    Texto(band, "EspecieDoc", t.EspecieDoc);
    Texto(band, "NossoNumero", banco.MontarCampoNossoNumero(t));
    Texto(band, "Carteira", t.Carteira());
    Texto(band, "ValorDocumento", DinheiroOuVazio(t.ValorDocumento().ToDouble()));
    Texto(band, "Desconto", DinheiroOuVazio(t.ValorDesconto.ToDouble()));
    Texto(band, "Sacado", s.NomeSacado + "  " + (s.Pessoa == pJuridica ? "CNPJ: " : "CPF: ") + DocumentoSacado());
    Texto(band, "EnderecoSacado", EnderecoSacadoComCEP());
    Texto(band, "DataProcessamento", DataProcessamento(t.DataProcessamento));
    Texto(band, "LinhaDigitavelTopo", LinhaDigitavel(CodigoBarras()));
    Texto(band, "Detalhamento", Juntar(t.Detalhamento()));
  };
  Band& ficha = fBandas.Nova(report::BandType::Detail, "RLBandTituloServicos", kAlturaFicha);
  ficha.AlignToBottom = true;
  FichaPadrao(ficha, false);
  ficha.BeforePrint = [this](Band& band, bool&) {
    TOrvoTitulo& t = Titulo();
    PreencherFichaPadrao(band, false);
    Texto(band, "Carteira", t.Carteira());
    Texto(band, "EnderecoSacado", EnderecoSacadoComCEP());
    std::string instrucoes = Instrucoes();
    for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3})
      if (!i->empty()) instrucoes += (instrucoes.empty() ? "" : "\n") + *i;
    PreencherInstrucoes(band, instrucoes);
  };
}

// ---------------------------------------------------------------------------------------------
// A5 booklet: the payer's receipt beside the compensation form on an A5 sheet across.

void TOrvoBoletoFCFortesFr::LayoutCarneA5() {
  fRelatorio.Name = "LayoutCarneA5";
  fRelatorio.PageSetup.PaperSize = report::PaperSize::A5;
  fRelatorio.PageSetup.Orientation = report::Orientation::Landscape;
  AplicarMargens(fRelatorio.PageSetup, fBoletoFC, 4, 5, 3, 5);
  Band& b = fBandas.Nova(report::BandType::Detail, "RLBandCarneA5Topo", kAlturaFicha + 30);
  const double wr = 170;
  Logo(b, "ReciboLogo", 0, 2, wr, 26).Center = true;
  reports::Rotulo(b, "Recibo_Titulo", "Recibo do Pagador", 0, 30, wr, 12, 0, 8, true);
  reports::Rotulo(b, "ReciboNumeroBanco", "", 0, 42, wr, 14, 0, 10, true);
  double y = Coluna(b, 0, 58, wr, kLinha,
                    {{"ReciboCedente", "Beneficiário"},
                     {"ReciboAgenciaCodigo", "Agência / Código Beneficiário"},
                     {"ReciboNumeroDocumento", "Numero do Documento"},
                     {"ReciboVencimento", "Vencimento"},
                     {"ReciboNossoNumero", "Nosso Número"},
                     {"ReciboValorDocumento", "Valor do Documento"},
                     {"ReciboSacado", "Pagador:"},
                     {"ReciboCPFCNPJ", "CPF / CNPJ"},
                     {"ReciboValorPago", "( = ) Valor Pago"}},
                    7);
  reports::Rotulo(b, "Recibo_Autenticacao", "Autenticação Mecânica", 0, y + 4, wr, 10, 0, 6);
  reports::Memorando(b, "ReciboLinhaDigitavel", 0, y + 18, wr, 24, 0, 6);
  reports::Linha(b, "", Shape::Kind::VerticalLine, wr + 6, 0, kAlturaFicha).PenStyle = report::PenStyle::Dash;
  FichaPadrao(b, false, wr + 12, 0, b.Width() - wr - 12);
  b.BeforePrint = [this](Band& band, bool&) {
    NovaPaginaPorTitulo();
    TOrvoTitulo& t = Titulo();
    TOrvoBanco& banco = Boleto().Banco();
    PreencherFichaPadrao(band, false);
    Texto(band, "Aceite", t.Aceite == atSim ? "S" : "N");
    CarregarLogo(band, "ReciboLogo");
    Texto(band, "ReciboNumeroBanco", NumeroBanco());
    Texto(band, "ReciboCedente", Boleto().Cedente().Nome);
    Texto(band, "ReciboAgenciaCodigo", banco.MontarCampoCodigoCedente(t));
    Texto(band, "ReciboNumeroDocumento", t.NumeroDocumento);
    Texto(band, "ReciboVencimento", DataOuVazio(t.Vencimento()));
    Texto(band, "ReciboNossoNumero", banco.MontarCampoNossoNumero(t));
    Texto(band, "ReciboValorDocumento", DinheiroOuVazio(t.ValorDocumento().ToDouble()));
    Texto(band, "ReciboSacado", t.Sacado().NomeSacado);
    Texto(band, "ReciboCPFCNPJ", DocumentoSacado());
    Texto(band, "ReciboLinhaDigitavel", LinhaDigitavel(CodigoBarras()));
  };
}

}  // namespace orvo::boleto
