#include "tef/paygo_redes.h"

#include <filesystem>
#include <stdexcept>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::tef {

void TOrvoTEFPayGoRede::Clear() {
  CNPJ.clear();
  NomeTrad.clear();
  NomePGWeb.clear();
  Codigo = 0;
  CodSATCFe = 0;
}

TOrvoTEFPayGoTabelaRedes::TOrvoTEFPayGoTabelaRedes(const std::string& AFileName, const std::string& AResourceName)
    : FFileName(AFileName.empty() ? foundation::PastaDoPrograma() + "RedesPayGo.txt" : AFileName),
      FResourceName(AResourceName.empty() ? "RedesPayGo" : AResourceName) {}

void TOrvoTEFPayGoTabelaRedes::SetFileName(const std::string& AFileName) {
  std::lock_guard trava(FTrava);
  if (AFileName == FFileName) return;
  std::error_code erro;
  if (!AFileName.empty() && !std::filesystem::exists(AFileName, erro))
    throw foundation::EOrvoException("Arquivo: " + AFileName + " não encontrado");
  FFileName = AFileName;
  FCarregada = false;
}

void TOrvoTEFPayGoTabelaRedes::Load() {
  std::lock_guard trava(FTrava);
  FItens.clear();
  FCarregada = false;
  std::error_code erro;
  if (!FFileName.empty() && std::filesystem::is_regular_file(FFileName, erro)) {
    LerLinhas(foundation::LerArquivoInteiro(FFileName));
  } else {
    // The built-in text is the file of that name among the program's data.
    const auto texto = resources::FindResource(FResourceName + ".txt");
    if (!texto) throw foundation::EOrvoException("Recurso não encontrado: " + FResourceName);
    LerLinhas(std::string(*texto));
  }
  FCarregada = true;
}

void TOrvoTEFPayGoTabelaRedes::LerLinhas(const std::string& texto) {
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (!linha.empty() && linha[0] == '#') continue;
    const std::vector<std::string> campos = foundation::SepararEmVetor(linha, U'|');
    if (campos.size() < 4) continue;
    auto rede = std::make_unique<TOrvoTEFPayGoRede>();
    if (!rtl::TryStrToInt(rtl::Trim(campos[0]), rede->Codigo)) continue;
    rede->NomeTrad = rtl::Trim(campos[1]);
    rede->NomePGWeb = rtl::Trim(campos[2]);
    if (!rtl::TryStrToInt(rtl::Trim(campos[3]), rede->CodSATCFe)) rede->CodSATCFe = 999;
    if (campos.size() > 4) rede->CNPJ = campos[4];
    FItens.push_back(std::move(rede));
  }
}

void TOrvoTEFPayGoTabelaRedes::CarregarSeNecessario() {
  if (!FCarregada) Load();
}

const TOrvoTEFPayGoRede* TOrvoTEFPayGoTabelaRedes::Find(int32_t ACodigo) {
  std::lock_guard trava(FTrava);
  CarregarSeNecessario();
  for (const auto& r : FItens)
    if (r->Codigo == ACodigo) return r.get();
  return nullptr;
}

const TOrvoTEFPayGoRede* TOrvoTEFPayGoTabelaRedes::FindPGWeb(const std::string& ANomePGWeb) {
  std::lock_guard trava(FTrava);
  CarregarSeNecessario();
  const std::string nome = rtl::Utf8UpperCase(rtl::Trim(ANomePGWeb));
  for (const auto& r : FItens)
    if (rtl::Utf8UpperCase(r->NomePGWeb) == nome) return r.get();
  return nullptr;
}

int TOrvoTEFPayGoTabelaRedes::Add(std::unique_ptr<TOrvoTEFPayGoRede> Obj) {
  std::lock_guard trava(FTrava);
  FItens.push_back(std::move(Obj));
  return static_cast<int>(FItens.size()) - 1;
}

TOrvoTEFPayGoRede& TOrvoTEFPayGoTabelaRedes::Objects(int Index) {
  std::lock_guard trava(FTrava);
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Índice fora da lista: " + std::to_string(Index));
  return *FItens[static_cast<size_t>(Index)];
}

void TOrvoTEFPayGoTabelaRedes::SetObject(int Index, std::unique_ptr<TOrvoTEFPayGoRede> Item) {
  std::lock_guard trava(FTrava);
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Índice fora da lista: " + std::to_string(Index));
  FItens[static_cast<size_t>(Index)] = std::move(Item);
}

TOrvoTEFPayGoTabelaRedes& TabelaRedesPayGo() {
  // Built on first use, after the program folder is known; the rows load on the first lookup.
  static TOrvoTEFPayGoTabelaRedes tabela;
  return tabela;
}

}  // namespace orvo::tef
