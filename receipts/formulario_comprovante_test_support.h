// receipts/formulario_comprovante_test_support.h — what the tests of single receipt forms
// share: a program folder in a temporary folder, forms created over it (their creation errors
// collected), receipt and configuration files written in Windows-1252, and what a prepared
// model shows: its text as poppler reads it and its barcodes as zbar decodes them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/report/report_test_support.h"
#include "platform/rtl/code_pages.h"
#include "receipts/formulario_comprovante.h"
#include "receipts/receipts_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::receipts::testing {

class FormularioFixture : public ::testing::Test {
 protected:
  template <class TForm>
  std::unique_ptr<TForm> Criar() {
    TAmbienteComprovante ambiente;
    ambiente.PastaPrograma = dir.path().string() + "/";
    ambiente.TratarExcecao = [this](const std::exception& e) { erros.push_back(e.what()); };
    return CriarFormulario<TForm>(ambiente);
  }
  // A file of the program folder, its UTF-8 text written in Windows-1252.
  void Gravar(const std::string& nome, const std::string& texto) {
    orvo::testing::WriteFileBytes(dir / nome, rtl::Utf8ToCp1252(texto));
  }
  // "Vestrel_DFe.ini" with these lines of section `Geral`.
  void Configurar(const std::string& geral) { Gravar("Vestrel_DFe.ini", "[Geral]\r\n" + geral); }
  // Prepares the model; its text as poppler lays it out.
  std::string Texto(reports::TRLReport& modelo) { return TextoDoPdf(modelo.Prepare().ToPdf({})); }
  // Prepares the model; the barcodes of its first page as zbar decodes them ("CODE-128:..." lines).
  std::string Barras(reports::TRLReport& modelo) {
    orvo::testing::WriteFileBytes(dir / "barras.pdf", modelo.Prepare().ToPdf({}));
    report::testing::RunCommand("pdftoppm -r 300 -f 1 -l 1 -png '" + (dir / "barras.pdf").string() + "' '" +
                                (dir / "barras").string() + "'");
    return report::testing::RunCommand("zbarimg --quiet '" + (dir / "barras-1.png").string() + "' 2>/dev/null").output;
  }

  orvo::testing::TempDir dir;
  std::vector<std::string> erros;
};

// Whether the text holds the fragment.
inline ::testing::AssertionResult Contem(const std::string& texto, const std::string& trecho) {
  if (texto.find(trecho) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << trecho << "\" not in:\n" << texto;
}

}  // namespace orvo::receipts::testing
