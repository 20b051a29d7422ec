#include "receipts/formulario_comprovante.h"

#include "platform/barcode/barcode.h"

namespace orvo::receipts {

std::string TAmbienteComprovante::Arquivo(std::string_view nome) const {
  if (nome.find('/') != std::string_view::npos) return std::string(nome);
  return PastaPrograma + std::string(nome);
}

TfrmComprovante::TfrmComprovante(TAmbienteComprovante ambiente) : FAmbiente(std::move(ambiente)) {}

TfrmComprovante::~TfrmComprovante() = default;

reports::TRLReport* TfrmComprovante::Modelo(std::string_view nome) const {
  for (reports::TRLReport* modelo : FModelos)
    if (modelo->Name == nome) return modelo;
  return nullptr;
}

void TfrmComprovante::RegistrarModelo(reports::TRLReport& modelo) { FModelos.push_back(&modelo); }

void TfrmComprovante::LigarLacoDeRegistros(reports::TRLReport& modelo) {
  modelo.OnDataRecord = [this](int, bool& Eof, report::RecordAction& Action) {
    Eof = fEOF < fSeqProd;
    Action = report::RecordAction::UseIt;
  };
}

void TfrmComprovante::Criar() {
  try {
    FormCreate();
  } catch (const std::exception& e) {
    if (FAmbiente.TratarExcecao) FAmbiente.TratarExcecao(e);
  }
}

report::Label& CampoComTitulo(report::Band& banda, const std::string& nome, const std::string& titulo,
                              double esquerda, double topo, double largura, double tamanho_titulo,
                              double tamanho_valor, report::Alignment alinhamento) {
  auto& legenda = banda.Add<report::Label>(nome + "Titulo");
  legenda.Caption = titulo;
  legenda.Left = esquerda;
  legenda.Top = topo;
  legenda.Width = largura;
  legenda.Height = tamanho_titulo + 5;
  legenda.Font.Size = tamanho_titulo;
  legenda.Font.Bold = true;
  legenda.Alignment = alinhamento;
  auto& valor = banda.Add<report::Label>(nome);
  valor.Left = esquerda;
  valor.Top = legenda.Bottom();
  valor.Width = largura;
  valor.Height = tamanho_valor + 7;
  valor.Font.Size = tamanho_valor;
  valor.Alignment = alinhamento;
  return valor;
}

report::Label& CampoAoLado(report::Band& banda, const std::string& nome, const std::string& titulo, double esquerda,
                           double topo, double largura_titulo, double largura_valor, double tamanho) {
  auto& legenda = banda.Add<report::Label>(nome + "Titulo");
  legenda.Caption = titulo;
  legenda.Left = esquerda;
  legenda.Top = topo;
  legenda.Width = largura_titulo;
  legenda.Height = tamanho + 5;
  legenda.Font.Size = tamanho;
  legenda.Font.Bold = true;
  auto& valor = banda.Add<report::Label>(nome);
  valor.Left = legenda.Right();
  valor.Top = topo;
  valor.Width = largura_valor;
  valor.Height = legenda.Height;
  valor.Font.Size = tamanho;
  return valor;
}

report::Label& TarjaDeTitulo(report::Band& banda, const std::string& nome, const std::string& titulo, double esquerda,
                             double topo, double largura, double altura, double tamanho) {
  auto& tarja = banda.Add<report::Label>(nome);
  tarja.Caption = titulo;
  tarja.Left = esquerda;
  tarja.Top = topo;
  tarja.Width = largura;
  tarja.Height = altura;
  tarja.Color = report::clBlack;
  tarja.Font.Size = tamanho;
  tarja.Font.Bold = true;
  tarja.Font.Color = report::clWhite;
  tarja.Alignment = report::Alignment::Center;
  tarja.Layout = report::VerticalAlignment::Center;
  return tarja;
}

TCodigoDeBarrasComprovante::TCodigoDeBarrasComprovante() {
  Symbology = barcode::Symbology::Code128;
  Alignment = report::Alignment::Center;
}

void TCodigoDeBarrasComprovante::AdjustSize() {
  const barcode::Symbol simbolo = barcode::Encode(Symbology, Caption);
  ModuleWidth = simbolo.Empty() ? 0 : Width / (simbolo.Columns + 20);
  report::Barcode::AdjustSize();
}

}  // namespace orvo::receipts
