// nfse/xml/nfse_tab_servicos.cpp — the service table and municipality look-ups of the note
// writers and readers.
#include "nfse/xml/nfse_tab_servicos.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/nfse_funcoes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::nfse {

void LerTextoTabServicos(std::string_view AArquivo, rtl::TStringList& ALinhas) {
  const std::string arquivo = rtl::Trim(AArquivo);
  std::error_code erro;
  if (!arquivo.empty() && std::filesystem::is_regular_file(arquivo, erro)) {
    // A replacement file in UTF-8 is kept as it is; anything else is Windows-1252.
    ALinhas.SetText(foundation::LerArquivoInteiro(arquivo));
  } else if (const auto recurso = resources::FindResource("TabServicos")) {
    ALinhas.SetText(rtl::Cp1252ToUtf8(*recurso));
  } else {
    ALinhas.Clear();
  }
}

std::shared_ptr<const rtl::TMemIniFile> TabServicosCompartilhada(std::string_view AArquivo) {
  struct TEntrada {
    std::shared_ptr<const rtl::TMemIniFile> tabela;
    std::filesystem::file_time_type quando{};
    std::uintmax_t tamanho = 0;
  };
  static std::mutex trava;
  static std::map<std::string, TEntrada, std::less<>> tabelas;

  // The built-in table is kept under the empty name.
  std::string arquivo = rtl::Trim(AArquivo);
  std::error_code erro;
  std::filesystem::file_time_type quando{};
  std::uintmax_t tamanho = 0;
  if (arquivo.empty() || !std::filesystem::is_regular_file(arquivo, erro)) {
    arquivo.clear();
  } else {
    quando = std::filesystem::last_write_time(arquivo, erro);
    tamanho = std::filesystem::file_size(arquivo, erro);
  }
  const std::lock_guard<std::mutex> guarda(trava);
  TEntrada& entrada = tabelas[arquivo];
  if (!entrada.tabela || entrada.quando != quando || entrada.tamanho != tamanho) {
    rtl::TStringList linhas;
    LerTextoTabServicos(arquivo, linhas);
    auto tabela = std::make_shared<rtl::TMemIniFile>();
    tabela->SetStrings(linhas);
    entrada = TEntrada{std::move(tabela), quando, tamanho};
  }
  return entrada.tabela;
}

void TConsultaTabServicos::Carregar() {
  // Most documents read or written never look a description up: the table (and the look at its
  // file) waits for the first that does.
  FCompartilhada.reset();
}

std::string TConsultaTabServicos::Descricao(std::string_view ACodigo, const rtl::TStringList& ALinhas,
                                            const TConfigGeral& AConfig) {
  const std::string digitos = foundation::FiltrarDigitos(ACodigo);
  if (AConfig.TabServicosExt) return DescricaoServicoTabServicos(digitos);
  if (ALinhas.Count() > 0) {
    std::string texto = ALinhas.Text();
    if (texto != FTextoProprio) {
      FPropria.SetStrings(ALinhas);
      FTextoProprio = std::move(texto);
    }
    return FPropria.ReadString(digitos, "Descricao", "");
  }
  if (!FCompartilhada) FCompartilhada = TabServicosCompartilhada(AConfig.IniTabServicos);
  return FCompartilhada->ReadString(digitos, "Descricao", "");
}

void LerMunicipioDaTabela(const rtl::TMemIniFile* ATabela, int ACodigo, std::string& AUF, std::string& ANome) {
  AUF.clear();
  ANome.clear();
  if (!ATabela) return;
  const std::string secao = std::to_string(ACodigo);
  AUF = ATabela->ReadString(secao, "UF", "");
  ANome = ATabela->ReadString(secao, "Nome", "");
}

}  // namespace orvo::nfse
