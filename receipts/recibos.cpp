#include "receipts/recibos.h"

#include <vector>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

constexpr const char* kTituloRecibo = "COMPROVANTE DE PAGAMENTO";
constexpr const char* kTituloDoTrabalho = "Comprovante de pagamento";  // of the print job

std::string SecaoDoTitulo(int n) { return TArquivoComprovante::NomeDaSecao("Titulo", n, TNumeracaoSecao::CasasFixas); }

// A value of the file into the label of that name on the band.
void Preencher(const report::Band& banda, const char* nome, const std::string& valor) {
  if (auto* rotulo = dynamic_cast<report::Label*>(banda.Find(nome))) rotulo->Caption = valor;
}

// The store's four lines (name, address, city, phone) in the given style.
TEstiloBlocoEmpresa QuatroLinhas(TEstiloBlocoEmpresa estilo, double altura) {
  estilo.Linhas = 4;
  estilo.Altura = altura;
  return estilo;
}

// The client lines of section `cliente`: the code and name, and its CPF or CNPJ.
struct TChaveCampo {
  const char* rotulo;
  const char* secao;
  const char* chave;
};
constexpr TChaveCampo kCamposCliente[] = {
    {"rllCpfCnpj", "cliente", "CpfCnpj"}, {"rllEndereco", "cliente", "Ender"},
    {"rllBairro", "cliente", "Bairro"},   {"rllCidade", "cliente", "Cidade"},
};

}  // namespace

int ClassificarFormaDePagamento(const std::string& forma) {
  if (forma == "DEPOSITO / PIX") return 6;
  if (forma == "VALE ALIMENTACAO") return 7;
  for (size_t i = 0; i < kFormasDePagamento.size(); ++i)
    if (forma == kFormasDePagamento[i]) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// One paid title.

TfrmRecibos::TfrmRecibos(TAmbienteComprovante ambiente)
    : TfrmComprovante(std::move(ambiente)), FArquivo(FAmbiente.Arquivo(kArquivoRecibo)) {
  reports::TRLReport& r = Modelo40ColA;
  PapelDoComprovante(r, "Modelo40ColA", kTituloDoTrabalho, 85, 400, {2, 0, 2, 0});
  const double w = r.PrintableWidth();

  rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  rlbLogo.Banda->BeforePrint = [this](report::Band&, bool&) {
    CarregarLogoDoArquivo(*rlbLogo.Imagem, FAmbiente, TArquivoComprovante(FArquivo));
  };
  rlbEmpresa = CriarBlocoEmpresa(r, "rlbEmpresa", FArquivo, QuatroLinhas(EstiloEmpresaPadrao(), 68));

  report::Band& topo = r.AddBand(report::BandType::Header, "rlbTopo", 226);
  rlbTopo = &topo;
  report::Shape& moldura = reports::Moldura(topo, "rlsMoldura", 0, 0, w, 226);
  moldura.PenWidth = 3;
  TarjaDeTitulo(topo, "rllTitulo", kTituloRecibo, 3, 3, w - 6, 18, 9);
  reports::Rotulo(topo, "rllCliente", "", 6, 25, w - 12, 14, 0, 8, true);
  const char* legendas[] = {"CPF/CNPJ", "Endereço", "Bairro", "Cidade"};
  for (size_t i = 0; i < std::size(kCamposCliente); ++i)
    CampoAoLado(topo, kCamposCliente[i].rotulo, legendas[i], 6, 41 + 12.0 * static_cast<double>(i), 60, w - 72, 7);

  struct {
    const char* nome;
    const char* titulo;
    double esquerda, largura, topo;
    bool negrito;
  } campos[] = {
      {"rllDocto", "Documento", 6, 80, 93, false},     {"rllParcela", "Parcela", 86, 70, 93, false},
      {"rllTdc", "Tdc.", 156, 50, 93, false},          {"rllVencimento", "Vencimento", 206, w - 212, 93, false},
      {"rllValor", "Valor", 6, 80, 125, true},         {"rllAcresc", "Acrésc.", 86, 70, 125, false},
      {"rllDesc", "Desc.", 156, 50, 125, false},       {"rllPago", "Pago", 206, w - 212, 125, true},
      {"rllOperador", "Operador", 6, 50, 189, false},  {"rllData", "Data", 56, 108, 189, false},
      {"rllTerminal", "Terminal", 164, 46, 189, false}, {"rllOrdem", "Ordem Pagamento", 212, w - 218, 189, false},
  };
  for (const auto& c : campos)
    CampoComTitulo(topo, c.nome, c.titulo, c.esquerda, c.topo, c.largura, 7, 8).Font.Bold = c.negrito;
  CampoComTitulo(topo, "rllForma", "Forma de Pagamento", 6, 157, w - 12, 7, 8, Alignment::Center).Font.Bold = true;
  topo.BeforePrint = [this](report::Band&, bool&) { rlbTopoBeforePrint(); };
  RegistrarModelo(r);
}

void TfrmRecibos::FormCreate() {
  AplicarCabecalho(LerConfiguracaoCabecalho(Configuracao(), "LogoCpe", "bLogoCpeRecibo"), FAmbiente, {rlbEmpresa.Banda},
                   {rlbLogo});
}

void TfrmRecibos::rlbTopoBeforePrint() {
  const TArquivoComprovante ini(FArquivo);
  // The box loads the logo as well, so a logo that cannot be read ends the print even when
  // the logo block is not shown.
  CarregarLogoDoArquivo(*rlbLogo.Imagem, FAmbiente, ini);
  const report::Band& b = *rlbTopo;
  Preencher(b, "rllCliente", CodigoENomeDoCliente(ini));
  for (const TChaveCampo& c : kCamposCliente) Preencher(b, c.rotulo, ini.LerTexto(c.secao, c.chave));
  const TChaveCampo titulo[] = {
      {"rllDocto", "titulo", "Docto"},     {"rllParcela", "titulo", "Parcela"},   {"rllTdc", "titulo", "Tdc"},
      {"rllVencimento", "titulo", "Vencimento"}, {"rllValor", "titulo", "Valor"}, {"rllAcresc", "titulo", "Acresc"},
      {"rllDesc", "titulo", "Desc"},       {"rllPago", "titulo", "Pago"},         {"rllForma", "titulo", "Forma"},
      {"rllOperador", "titulo", "Operador"}, {"rllTerminal", "titulo", "Terminal"}, {"rllOrdem", "titulo", "Ordem"},
  };
  for (const TChaveCampo& c : titulo) Preencher(b, c.rotulo, ini.LerTexto(c.secao, c.chave));
  Preencher(b, "rllData", ini.LerTexto("titulo", "Data") + " " + ini.LerTexto("titulo", "Hora"));
}

// ---------------------------------------------------------------------------------------------
// Many paid titles.

TfrmRecibosUnico::TfrmRecibosUnico(TAmbienteComprovante ambiente)
    : TfrmComprovante(std::move(ambiente)), FArquivo(FAmbiente.Arquivo(kArquivoRecibo)) {
  Montar(Modelo40ColA, false);
  Montar(Modelo20ColA, true);
  RegistrarModelo(Modelo40ColA.Relatorio);
  RegistrarModelo(Modelo20ColA.Relatorio);
}

void TfrmRecibosUnico::Montar(TModelo& m, bool vinte_colunas) {
  reports::TRLReport& r = m.Relatorio;
  PapelDoComprovante(r, vinte_colunas ? "Modelo20ColA" : "Modelo40ColA", kTituloDoTrabalho, 80, 1800, {1, 5, 8, 5});
  // The 20-column model lays its fields out in two thirds of the width.
  const double w = vinte_colunas ? 180 : r.PrintableWidth();
  const double titulo = vinte_colunas ? 6 : 7, valor = vinte_colunas ? 7 : 8;

  m.rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  m.rlbEmpresa = CriarBlocoEmpresa(r, vinte_colunas ? "rlbEmpresa20" : "rlbEmpresa", FArquivo,
                                   vinte_colunas ? QuatroLinhas(EstiloEmpresa20Col(), 60) : QuatroLinhas(EstiloEmpresaPadrao(), 68));
  for (report::Label* linha : m.rlbEmpresa.Linhas)
    if (linha != nullptr) linha->Width = w;

  report::Band& topo = r.AddBand(report::BandType::Header, vinte_colunas ? "rlbTopo20" : "rlbTopo", 54);
  m.rlbTopo = &topo;
  reports::Rotulo(topo, "rllTitulo", kTituloRecibo, 0, 2, w, 18, 0, vinte_colunas ? 8 : 10, true, Alignment::Center);
  reports::Rotulo(topo, "rllCliente", "", 0, 22, w, 14, 0, valor, true);
  CampoAoLado(topo, "rllCpfCnpj", "CPF/CNPJ", 0, 38, 50, w - 50, titulo);
  reports::Linha(topo, "rlsTopo", report::Shape::Kind::HorizontalLine, 0, 53, w);
  topo.BeforePrint = [this, &m](report::Band&, bool&) { rlbTopoBeforePrint(m); };

  // One title: 40 columns in two rows, 20 columns in three.
  struct TCampo {
    const char* nome;
    const char* titulo;
    double esquerda, largura;
    int linha;
    bool negrito;
  };
  const std::vector<TCampo> campos =
      vinte_colunas ? std::vector<TCampo>{{"rllDocto", "Documento", 0, 70, 0, false},
                                          {"rllParcela", "Parcela", 70, 60, 0, false},
                                          {"rllTdc", "Tdc.", 130, 50, 0, false},
                                          {"rllVencimento", "Vencimento", 0, 90, 1, false},
                                          {"rllValor", "Valor", 90, 90, 1, true},
                                          {"rllAcresc", "Acrésc.", 0, 60, 2, false},
                                          {"rllDesc", "Desc.", 60, 60, 2, false},
                                          {"rllPago", "Pago", 120, 60, 2, true}}
                    : std::vector<TCampo>{{"rllDocto", "Documento", 0, 70, 0, false},
                                          {"rllParcela", "Parcela", 70, 60, 0, false},
                                          {"rllTdc", "Tdc.", 130, 40, 0, false},
                                          {"rllVencimento", "Vencimento", 170, w - 170, 0, false},
                                          {"rllValor", "Valor", 0, 70, 1, true},
                                          {"rllAcresc", "Acrésc.", 70, 60, 1, false},
                                          {"rllDesc", "Desc.", 130, 40, 1, false},
                                          {"rllPago", "Pago", 170, w - 170, 1, true}};
  const double linha = 27;
  const int linhas = vinte_colunas ? 3 : 2;
  report::Band& parcelas =
      r.AddBand(report::BandType::Detail, vinte_colunas ? "rlbParcelas20" : "rlbParcelas", linha * linhas + 4);
  m.rlbParcelas = &parcelas;
  for (const TCampo& c : campos)
    CampoComTitulo(parcelas, c.nome, c.titulo, c.esquerda, 1 + linha * c.linha, c.largura, titulo, valor).Font.Bold =
        c.negrito;
  reports::Linha(parcelas, "rlsParcela", report::Shape::Kind::HorizontalLine, 0, linha * linhas + 2, w);
  parcelas.BeforePrint = [this, &m](report::Band&, bool& PrintIt) { rlbParcelasBeforePrint(m, PrintIt); };
  LigarLacoDeRegistros(r);

  // The totals by payment kind: one place a line, the kind's name right-aligned.
  report::Band& formas = r.AddBand(report::BandType::Summary, vinte_colunas ? "rlbFormas20" : "RLFormas", 0);
  formas.AutoSize = true;
  m.RLFormas = &formas;
  const double divisa = w * 0.6;
  for (int i = 0; i < kVagasDeForma; ++i) {
    const double y = 2 + 13.0 * i;
    const auto k = static_cast<size_t>(i);
    m.FormaNome[k] = &reports::Rotulo(formas, "rllForma" + std::to_string(i + 1), "", 0, y, divisa - 4, 13, 0, valor,
                                      true, Alignment::Right);
    m.FormaValor[k] = &reports::Rotulo(formas, "rllValorForma" + std::to_string(i + 1), "", divisa, y, w - divisa, 13,
                                       0, valor, false, Alignment::Right);
  }
  formas.BeforePrint = [this, &m](report::Band&, bool& PrintIt) { RLFormasBeforePrint(m, PrintIt); };

  // The totals of the file and the closing block, right-aligned.
  report::Band& totais = r.AddBand(report::BandType::Summary, vinte_colunas ? "rlbTotais20" : "rlbTotais", 118);
  m.rlbTotais = &totais;
  const double coluna = vinte_colunas ? 80 : 150;
  struct {
    const char* nome;
    const char* titulo;
    double topo;
    bool negrito;
  } linhas_totais[] = {
      {"rllTAcres", "Acréscimos ", 2, false},   {"rllTDesc", "Descontos", 15, false},
      {"rllTHaver", "Haver (crédito)", 28, false}, {"rllTPago", "Total Pago", 41, true},
      {"rllOperador", "Operador", 62, false},   {"rllData", "Data", 75, false},
      {"rllTerminal", "Terminal", 88, false},   {"rllOrdem", vinte_colunas ? "Ordem" : "Ordem Pagamento", 101, false},
  };
  for (const auto& l : linhas_totais) {
    reports::Rotulo(totais, std::string(l.nome) + "Titulo", l.titulo, 0, l.topo, coluna - 4, 13, 0, titulo, true,
                    Alignment::Right);
    reports::Rotulo(totais, l.nome, "", coluna, l.topo, w - coluna, 13, 0, valor, l.negrito, Alignment::Right);
  }
  reports::Linha(totais, "rlsTotais", report::Shape::Kind::HorizontalLine, 0, 58, w);
}

void TfrmRecibosUnico::FormCreate() {
  fEOF = TArquivoComprovante(FArquivo).ContarLista("Titulo", "Docto", TNumeracaoSecao::CasasFixas);
  fSeqProd = 1;
  Totais.fill(0);
  // Last: a logo that cannot be read ends the creation here.
  AplicarCabecalho(LerConfiguracaoCabecalho(Configuracao(), "LogoCpe", "bLogoCpeRecibo"), FAmbiente,
                   {Modelo40ColA.rlbEmpresa.Banda, Modelo20ColA.rlbEmpresa.Banda},
                   {Modelo40ColA.rlbLogo, Modelo20ColA.rlbLogo});
}

void TfrmRecibosUnico::rlbTopoBeforePrint(TModelo& m) {
  const TArquivoComprovante ini(FArquivo);
  Preencher(*m.rlbTopo, "rllCliente", CodigoENomeDoCliente(ini));
  Preencher(*m.rlbTopo, "rllCpfCnpj", ini.LerTexto("cliente", "CpfCnpj"));
  const report::Band& t = *m.rlbTotais;
  Preencher(t, "rllTAcres", ini.LerTexto("titulo", "TAcres"));
  Preencher(t, "rllTDesc", ini.LerTexto("titulo", "TDesc"));
  Preencher(t, "rllTHaver", ini.LerTexto("titulo", "THaver"));
  Preencher(t, "rllTPago", ini.LerTexto("titulo", "TPago"));
  Preencher(t, "rllOperador", ini.LerTexto("titulo", "Operador"));
  Preencher(t, "rllData", ini.LerTexto("titulo", "Data") + " " + ini.LerTexto("titulo", "Hora"));
  Preencher(t, "rllTerminal", ini.LerTexto("titulo", "Terminal"));
  Preencher(t, "rllOrdem", ini.LerTexto("titulo", "Ordem"));
  // Some stores list their titles by date rather than by instalment.
  const bool por_data = rtl::Utf8UpperCase(ini.LerTexto("empresa", "nome")).find("VKD") != std::string::npos;
  Preencher(*m.rlbParcelas, "rllParcelaTitulo", por_data ? "Data" : "Parcela");
  for (int i = 0; i < kVagasDeForma; ++i) {
    m.FormaNome[static_cast<size_t>(i)]->Visible = false;
    m.FormaValor[static_cast<size_t>(i)]->Visible = false;
  }
}

void TfrmRecibosUnico::rlbParcelasBeforePrint(TModelo& m, bool& PrintIt) {
  const TArquivoComprovante ini(FArquivo);
  const std::string secao = SecaoDoTitulo(fSeqProd);
  if (ini.LerTexto(secao, "Docto", "FIM") == "FIM") {
    // A title counted but read as the end now (" FIM", or a file changed meanwhile): the list
    // ends here instead of printing the same band for ever.
    PrintIt = false;
    fEOF = fSeqProd - 1;
    return;
  }
  for (const char* chave : {"Docto", "Parcela", "Tdc", "Vencimento", "Valor", "Acresc", "Desc", "Pago"})
    Preencher(*m.rlbParcelas, ("rll" + std::string(chave)).c_str(), ini.LerTexto(secao, chave));
  const int forma = ClassificarFormaDePagamento(ini.LerTexto(secao, "Forma"));
  // The amount counts only under a known kind; there it must be a number.
  if (forma >= 0) {
    const std::string pago = ini.LerTexto(secao, "Pago");
    try {
      Totais[static_cast<size_t>(forma)] += foundation::ConverterTextoEmFloatEstrito(pago);
    } catch (const rtl::EConvertError&) {
      foundation::ErroDecimalDoIni(secao, "Pago", pago);
    }
  }
  ++fSeqProd;
}

void TfrmRecibosUnico::SetarForma(TModelo& m, int vaga, const std::string& forma, double valor) {
  if (vaga < 1 || vaga > kVagasDeForma) return;
  const auto k = static_cast<size_t>(vaga - 1);
  m.FormaNome[k]->Caption = forma;
  m.FormaValor[k]->Caption = rtl::FloatToStr(valor);
  m.FormaNome[k]->Visible = true;
  m.FormaValor[k]->Visible = true;
}

void TfrmRecibosUnico::RLFormasBeforePrint(TModelo& m, bool& PrintIt) {
  int vaga = 0;
  for (size_t i = 0; i < Totais.size(); ++i)
    if (Totais[i] > 0) SetarForma(m, ++vaga, kFormasDePagamento[i], Totais[i]);
  PrintIt = vaga > 0;
}

}  // namespace orvo::receipts
