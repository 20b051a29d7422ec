// The INI reader on any configuration text, with a write-back round trip: the text the
// reader writes back reads as the same content, key by key.
#include <cstdlib>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace {

std::string Conteudo(const orvo::rtl::TMemIniFile& ini) {
  orvo::rtl::TStringList secoes, chaves;
  ini.ReadSections(secoes);
  std::string out;
  for (const std::string& secao : secoes) {
    out += "[" + secao + "]\n";
    ini.ReadSection(secao, chaves);
    for (const std::string& chave : chaves) out += chave + "=" + ini.ReadString(secao, chave, "") + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvo::rtl::TTextEncoding coding;
  const std::string texto =
      orvo::rtl::DecodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size), coding);
  orvo::rtl::TStringList linhas, escritas, reescritas;
  linhas.SetText(texto);
  orvo::rtl::TMemIniFile ini;
  ini.SetStrings(linhas);
  ini.GetStrings(escritas);
  orvo::rtl::TMemIniFile relida;
  relida.SetStrings(escritas);
  if (Conteudo(ini) != Conteudo(relida)) std::abort();
  relida.GetStrings(reescritas);
  if (escritas.Text() != reescritas.Text()) std::abort();
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "[VestrelNFe]\r\nIntervalo=50\r\n",
      "; comment\r\n[OrvoNFeMonitor]\r\nUma_Instancia=1\r\n",
      "[Certificado]\r\nSenha=crypt:abc\r\nNumeroSerie=\r\n\r\n[Email]\r\nPorta=587\r\n",
      "\xEF\xBB\xBF[A]\nchave = valor com espa\xC3\xA7o\n",
      "[A]\r\nx=1\r\n[A]\r\ny=2\r\nlinha sem igual\r\n",
      "\xFF\xFE[\0A\0]\0",
  };
}
