// ecf/cheques.cpp — the cheque layouts of the banks.
#include "ecf/cheques.h"

#include <filesystem>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// The built-in layouts: bank, then ColunaValor, ColunaExtenso1, ColunaExtenso2, ColunaFavorecido,
// ColunaLocal, ColunaDia, ColunaMes, ColunaAno, LinhaValor, LinhaExtenso1, LinhaExtenso2,
// LinhaFavorecido, LinhaLocal. Only the banks whose positions are known are listed: every other bank
// prints on the layout of "000" (AchaModeloBanco falls back to it), never on positions guessed for it.
// A maker's file (ArquivoBemaFiINI) gives the layouts of the others.
constexpr const char* kModelosCheque[][2] = {
    {"000", "51,04,01,05,06,60,65,81,01,06,08,11,14"},
    {"001", "51,10,01,06,18,50,54,71,02,05,08,10,12"},
    {"104", "56,13,01,04,18,48,53,72,01,04,07,10,12"},
    {"237", "50,01,01,04,18,50,54,71,02,06,09,11,14"},
    {"341", "54,08,01,05,18,50,54,72,02,06,09,12,15"},
    {"409", "55,12,01,04,23,52,58,71,04,07,09,11,13"},
    {"422", "58,17,03,07,18,52,58,72,03,06,08,11,13"},
    {"603", "52,05,01,02,18,51,56,72,03,08,10,13,17"},
    {"756", "51,10,01,06,18,50,54,71,02,05,08,10,12"},
    {"995", "44,10,01,03,32,30,30,25,20,04,06,09,10"},
    {"996", "61,10,01,03,57,30,30,25,16,04,06,09,02"},
};

// One line "bank=13 numbers" ("|" read as ","); false when it is not one.
bool LerLinha(std::string linha, TOrvoCHQModelo& modelo) {
  for (char& c : linha)
    if (c == '|') c = ',';
  if (foundation::ContarOcorrencias(linha, "=") != 1 || foundation::ContarOcorrencias(linha, ",") != 12) return false;
  try {
    const size_t igual = linha.find('=');
    modelo.Banco = rtl::Trim(linha.substr(0, igual));
    std::string resto = rtl::Trim(linha.substr(igual + 1, 255));
    int32_t n[13];
    for (int i = 0; i < 12; ++i) {
      const size_t virgula = resto.find(',');
      n[i] = rtl::StrToInt(resto.substr(0, virgula));
      resto = rtl::Trim(resto.substr(virgula + 1));
    }
    n[12] = rtl::StrToInt(resto.substr(0, resto.find(' ')));
    modelo.ColunaValor = n[0];
    modelo.ColunaExtenso1 = n[1];
    modelo.ColunaExtenso2 = n[2];
    modelo.ColunaFavorecido = n[3];
    modelo.ColunaLocal = n[4];
    modelo.ColunaDia = n[5];
    modelo.ColunaMes = n[6];
    modelo.ColunaAno = n[7];
    modelo.LinhaValor = n[8];
    modelo.LinhaExtenso1 = n[9];
    modelo.LinhaExtenso2 = n[10];
    modelo.LinhaFavorecido = n[11];
    modelo.LinhaLocal = n[12];
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void TOrvoCHQModelos::SetArquivoBemaFiINI(const std::string& AValue) {
  if (AValue == fsArquivoBemaFiINI) return;
  if (AValue.empty() || !std::filesystem::is_regular_file(AValue))
    throw foundation::EOrvoException(rtl::Format("Arquivo %s não encontrado.", {AValue}));
  const std::string antigo = fsArquivoBemaFiINI;
  fsArquivoBemaFiINI = AValue;
  try {
    CarregaModelos();
  } catch (...) {
    fsArquivoBemaFiINI = antigo;
    throw;
  }
}

std::string ArquivoBemaFiINIDaPasta(const std::string& Pasta, const std::string& NomeNovo) {
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(Pasta.empty() ? "." : Pasta, erro))
    if (rtl::SameText(entrada.path().filename().string(), "BemaFi32.ini")) return entrada.path().string();
  return (std::filesystem::path(Pasta) / NomeNovo).string();
}

void TOrvoCHQModelos::CarregaModelos() {
  std::string motivo;
  if (!fsArquivoBemaFiINI.empty() && !std::filesystem::exists(fsArquivoBemaFiINI)) {
    motivo = "Arquivo não encontrado.";
    fsArquivoBemaFiINI.clear();
  }
  const std::string arquivo =
      fsArquivoBemaFiINI.empty() ? ArquivoBemaFiINIDaPasta(foundation::PastaDoPrograma()) : fsArquivoBemaFiINI;
  Clear();
  const bool existe = std::filesystem::exists(arquivo);
  rtl::TMemIniFile ini(existe ? arquivo : std::string());
  if (!existe)
    for (const auto& linha : kModelosCheque) ini.WriteString("Formato", linha[0], linha[1]);
  rtl::TStringList linhas;
  ini.ReadSectionValues("Formato", linhas);
  for (int i = 0; i < linhas.Count(); ++i) {
    TOrvoCHQModelo modelo;
    if (LerLinha(linhas[i], modelo)) Add(new TOrvoCHQModelo(modelo));
  }
  if (Count() == 0 && existe) {
    motivo = "Formatação do arquivo não está correta \r\nUse o mesmo formato do arquivo BemaFI32.INI da Bematech ";
    if (!fsArquivoBemaFiINI.empty()) {
      fsArquivoBemaFiINI.clear();
      try {
        CarregaModelos();
      } catch (const std::exception&) {
        // The defaults have their own complaint; the one of this file is the one told.
      }
    }
  }
  if (!motivo.empty())
    throw foundation::EOrvoException("Erro lendo arquivo: " + arquivo + "\r\n" + motivo +
                                     "\r\n(Valores padrões serão utilizados.)");
}

TOrvoCHQModelo* TOrvoCHQModelos::AchaModeloBanco(const std::string& Banco) {
  if (Count() == 0) CarregaModelos();
  // At least three digits: a longer number keeps all of its own.
  std::string banco = std::to_string(rtl::StrToInt(rtl::Trim(Banco)));
  if (banco.size() < 3) banco.insert(0, 3 - banco.size(), '0');
  for (TOrvoCHQModelo* m : *this)
    if (m->Banco == banco) return m;
  return banco != "000" ? AchaModeloBanco("000") : nullptr;
}

}  // namespace orvo::ecf
