#include "receipts/formulario_comprovante.h"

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

}  // namespace orvo::receipts
