// nfse/xml/nfse_tab_servicos.cpp — the service table and municipality look-ups of the note
// writers and readers.
#include "nfse/xml/nfse_tab_servicos.h"

#include <filesystem>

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

void CarregarTabServicos(rtl::TStringList& ALinhas, rtl::TMemIniFile& AIni, const TConfigGeral& AConfig) {
  if (ALinhas.Count() == 0) LerTextoTabServicos(AConfig.IniTabServicos, ALinhas);
  AIni.SetStrings(ALinhas);
}

std::string DescricaoDaTabServicos(std::string_view ACodigo, const rtl::TStringList& ALinhas, rtl::TMemIniFile& AIni,
                                   const TConfigGeral& AConfig) {
  const std::string digitos = foundation::FiltrarDigitos(ACodigo);
  if (AConfig.TabServicosExt) return DescricaoServicoTabServicos(digitos);
  AIni.SetStrings(ALinhas);
  return AIni.ReadString(digitos, "Descricao", "");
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
