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
// LinhaFavorecido, LinhaLocal.
constexpr const char* kModelosCheque[][2] = {
    {"000", "51,04,01,05,06,60,65,81,01,06,08,11,14"},
    {"001", "51,10,01,06,18,50,54,71,02,05,08,10,12"},
    {"003", "53,08,01,06,18,51,55,70,01,04,07,09,12"},
    {"004", "54,09,01,03,18,52,57,71,02,05,08,10,12"},
    {"006", "56,11,01,05,15,49,53,70,01,04,07,09,11"},
    {"008", "50,13,01,03,18,51,57,72,03,06,09,11,13"},
    {"021", "55,08,01,04,18,49,53,70,01,04,07,09,12"},
    {"022", "56,09,01,05,15,50,55,71,02,05,08,10,12"},
    {"024", "50,11,01,03,18,52,56,70,01,04,07,09,11"},
    {"027", "53,05,01,06,18,50,54,70,01,04,07,09,12"},
    {"028", "54,06,01,03,18,51,56,71,02,05,08,10,12"},
    {"029", "55,07,01,04,18,52,58,72,03,06,09,11,14"},
    {"031", "57,09,01,06,18,49,54,71,02,05,08,10,13"},
    {"032", "50,10,01,03,18,50,56,72,03,06,09,11,13"},
    {"033", "51,11,01,04,18,51,55,70,01,04,07,09,12"},
    {"034", "52,12,01,05,15,52,57,71,02,05,08,10,12"},
    {"035", "53,13,01,06,18,48,54,72,03,06,09,11,14"},
    {"036", "54,05,01,03,18,49,53,70,01,04,07,09,11"},
    {"037", "55,06,01,04,18,50,55,71,02,05,08,10,13"},
    {"038", "56,07,01,05,18,51,57,72,03,06,09,11,13"},
    {"039", "57,08,01,06,18,52,56,70,01,04,07,09,12"},
    {"041", "51,10,01,04,18,49,55,72,03,06,09,11,14"},
    {"047", "57,07,01,06,18,50,56,72,03,06,09,11,14"},
    {"048", "50,08,01,03,18,51,55,70,01,04,07,09,11"},
    {"059", "53,10,01,06,18,52,58,72,03,06,09,11,14"},
    {"070", "56,12,01,05,18,48,53,71,02,05,08,10,12"},
    {"104", "56,13,01,04,18,48,53,72,01,04,07,10,12"},
    {"106", "52,12,01,05,18,49,54,71,02,05,08,10,12"},
    {"151", "57,12,01,06,18,49,54,71,02,05,08,10,13"},
    {"153", "51,05,01,04,18,51,55,70,01,04,07,09,12"},
    {"168", "50,11,01,03,18,51,55,70,01,04,07,09,11"},
    {"200", "50,07,01,03,18,48,54,72,03,06,09,11,13"},
    {"201", "51,08,01,04,18,49,53,70,01,04,07,09,12"},
    {"206", "56,13,01,05,18,49,55,72,03,06,09,11,13"},
    {"207", "57,05,01,06,18,50,54,70,01,04,07,09,12"},
    {"211", "53,09,01,06,18,49,54,71,02,05,08,10,13"},
    {"215", "57,13,01,06,18,48,54,72,03,06,09,11,14"},
    {"220", "54,09,01,03,18,48,53,71,02,05,08,10,12"},
    {"230", "56,10,01,05,18,48,54,72,03,06,09,11,13"},
    {"231", "57,11,01,06,18,49,53,70,01,04,07,09,12"},
    {"237", "50,01,01,04,18,50,54,71,02,06,09,11,14"},
    {"244", "54,06,01,03,18,52,57,71,02,05,08,10,12"},
    {"254", "56,07,01,05,18,52,58,72,03,06,09,11,13"},
    {"275", "53,10,01,06,18,48,54,72,03,06,09,11,14"},
    {"282", "52,08,01,05,18,50,54,70,01,04,07,09,11"},
    {"291", "53,08,01,06,18,49,53,70,01,04,07,09,12"},
    {"294", "56,11,01,05,18,52,56,70,01,04,07,09,11"},
    {"302", "56,10,01,05,18,50,56,72,03,06,09,11,13"},
    {"308", "54,07,01,03,18,51,57,72,03,06,09,11,13"},
    {"320", "50,10,01,03,18,48,54,72,03,06,09,11,13"},
    {"334", "56,06,01,05,18,52,57,71,02,05,08,10,12"},
    {"341", "54,08,01,05,18,50,54,72,02,06,09,12,15"},
    {"346", "52,09,01,05,18,49,54,71,02,05,08,10,12"},
    {"347", "53,10,01,06,18,50,56,72,03,06,09,11,14"},
    {"351", "57,05,01,06,18,49,53,70,01,04,07,09,12"},
    {"353", "51,07,01,04,18,51,57,72,03,06,09,11,14"},
    {"356", "54,10,01,03,18,49,55,72,03,06,09,11,13"},
    {"369", "51,05,01,04,18,52,56,70,01,04,07,09,12"},
    {"370", "52,06,01,05,18,48,53,71,02,05,08,10,12"},
    {"372", "54,08,01,03,18,50,54,70,01,04,07,09,11"},
    {"376", "50,12,01,03,18,49,54,71,02,05,08,10,12"},
    {"388", "54,06,01,03,18,51,56,71,02,05,08,10,12"},
    {"389", "55,07,01,04,18,52,58,72,03,06,09,11,14"},
    {"392", "50,10,01,03,18,50,56,72,03,06,09,11,13"},
    {"394", "52,12,01,05,18,52,57,71,02,05,08,10,12"},
    {"399", "57,08,01,06,18,52,56,70,01,04,07,09,12"},
    {"409", "55,12,01,04,23,52,58,71,04,07,09,11,13"},
    {"415", "57,06,01,06,18,48,53,71,02,05,08,10,13"},
    {"420", "54,11,01,03,18,48,52,70,01,04,07,09,11"},
    {"422", "58,17,03,07,18,52,58,72,03,06,08,11,13"},
    {"424", "50,06,01,03,18,52,57,71,02,05,08,10,12"},
    {"434", "52,07,01,05,18,52,58,72,03,06,09,11,13"},
    {"453", "55,08,01,04,18,51,55,70,01,04,07,09,12"},
    {"456", "50,11,01,03,18,49,53,70,01,04,07,09,11"},
    {"464", "50,10,01,03,18,52,58,72,03,06,09,11,13"},
    {"472", "50,09,01,03,18,50,55,71,02,05,08,10,12"},
    {"477", "55,05,01,04,18,50,54,70,01,04,07,09,12"},
    {"479", "57,07,01,06,18,52,58,72,03,06,09,11,14"},
    {"483", "53,11,01,06,18,51,55,70,01,04,07,09,12"},
    {"487", "57,06,01,06,18,50,55,71,02,05,08,10,13"},
    {"494", "56,13,01,05,18,52,58,72,03,06,09,11,13"},
    {"602", "52,13,01,05,18,50,56,72,03,06,09,11,13"},
    {"603", "52,05,01,02,18,51,56,72,03,08,10,13,17"},
    {"607", "57,09,01,06,18,50,55,71,02,05,08,10,13"},
    {"610", "52,12,01,05,18,48,53,71,02,05,08,10,12"},
    {"630", "56,05,01,05,18,48,52,70,01,04,07,09,11"},
    {"718", "56,12,01,05,18,51,56,71,02,05,08,10,12"},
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

void TOrvoCHQModelos::CarregaModelos() {
  std::string motivo;
  if (!fsArquivoBemaFiINI.empty() && !std::filesystem::exists(fsArquivoBemaFiINI)) {
    motivo = "Arquivo não encontrado.";
    fsArquivoBemaFiINI.clear();
  }
  const std::string arquivo =
      fsArquivoBemaFiINI.empty() ? foundation::PastaDoPrograma() + "BemaFi32.ini" : fsArquivoBemaFiINI;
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
