#include "dfe/dfe_report.h"

#include <algorithm>
#include <cmath>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

TCasasDecimais::TCasasDecimais(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {
  Name = "CasasDecimais";
}

void TCasasDecimais::SetqCom(int AValue) { FqCom = std::clamp(AValue, 0, 4); }
void TCasasDecimais::SetvUnCom(int AValue) { FvUnCom = std::clamp(AValue, 0, 10); }
void TCasasDecimais::SetAliquota(int AValue) { FAliquota = std::clamp(AValue, 0, 4); }

TExpandeLogoMarcaConfig::TExpandeLogoMarcaConfig(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner) {
  Name = "ExpandeLogoMarcaConfig";
}

TOrvoDFeReport::TOrvoDFeReport(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner),
      FCasasDecimais(std::make_unique<TCasasDecimais>(this)),
      FExpandeLogoMarcaConfig(std::make_unique<TExpandeLogoMarcaConfig>(this)) {}

TOrvoDFeReport::~TOrvoDFeReport() = default;

void TOrvoDFeReport::SetNumCopias(int AValue) {
  if (AValue >= 0) FNumCopias = AValue;
}

std::string TOrvoDFeReport::PastaDoProgramaDoRelatorio() const {
  const std::string pasta = rtl::Trim(PastaPrograma);
  return pasta.empty() ? foundation::PastaDoPrograma() : foundation::PastaComBarra(pasta);
}

std::string TOrvoDFeReport::PathPDF() {
  std::string pasta = rtl::Trim(FPathPDF);
  if (pasta.empty()) pasta = foundation::PastaComBarra(PastaDoProgramaDoRelatorio() + "pdf");
  if (UsaSeparadorPathPDF) pasta = foundation::PastaComBarra(MontarPastaPDF(pasta));
  return pasta;
}

void TOrvoDFeReport::SetPathPDF(const std::string& AValue) {
  if (AValue == FPathPDF) return;
  std::string pasta = rtl::Trim(AValue);
  std::string dir, nome, extensao;
  foundation::SepararCaminhoDoArquivo(pasta, dir, nome, extensao);
  if (!extensao.empty()) {
    SetNomeDocumento(nome + extensao);
    pasta = dir;
  }
  if (!pasta.empty()) FPathPDF = foundation::PastaComBarra(pasta);
}

void TOrvoDFeReport::SetNomeDocumento(const std::string& AValue) {
  if (AValue == FNomeDocumento) return;
  std::string nomeCompleto = rtl::Trim(AValue);
  std::string dir, nome, extensao;
  foundation::SepararCaminhoDoArquivo(nomeCompleto, dir, nome, extensao);
  if (!dir.empty()) FPathPDF = foundation::PastaComBarra(dir);
  std::string arquivo = nome + extensao;
  if (arquivo.empty()) return;
  if (extensao.empty()) arquivo += ".pdf";
  FNomeDocumento = arquivo;
}

std::string TOrvoDFeReport::MontarPastaPDF(const std::string& APasta) { return APasta; }

std::string TOrvoDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) {
  double inteira = 0;
  const bool temFracao = std::modf(dValor, &inteira) > 0;
  if (!temFracao && !dForcarDecimais) return rtl::FloatToStr(dValor);
  const TCasasDecimais& casas = CasasDecimais();
  const std::string mascara = casas.Formato == TDetFormato::tdetMascara
                                  ? casas.MaskqCom
                                  : foundation::MontarMascaraDecimal(casas.qCom(), true);
  return foundation::FormatarNumeroBrasil(dValor, mascara);
}

std::string TOrvoDFeReport::FormatarValorUnitario(double dValor) {
  const TCasasDecimais& casas = CasasDecimais();
  const std::string mascara = casas.Formato == TDetFormato::tdetMascara
                                  ? casas.MaskvUnCom
                                  : foundation::MontarMascaraDecimal(casas.vUnCom(), true);
  return foundation::FormatarNumeroBrasil(dValor, mascara);
}

std::string TOrvoDFeReport::FormatarAliquota(double dValor) {
  const TCasasDecimais& casas = CasasDecimais();
  const std::string mascara = casas.Formato == TDetFormato::tdetMascara
                                  ? casas.MaskAliquota
                                  : foundation::MontarMascaraDecimal(casas.Aliquota(), true);
  return foundation::FormatarNumeroBrasil(dValor, mascara);
}

}  // namespace orvo::dfe
