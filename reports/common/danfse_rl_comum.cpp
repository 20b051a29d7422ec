// reports/common/danfse_rl_comum.cpp
#include "reports/common/danfse_rl_comum.h"

#include <algorithm>
#include <cstdint>

#include "foundation/documents/mascaras.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "platform/report/graphics.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::reports {

std::string NumeroOnzeDigitos(const std::string& ANumero) {
  int64_t numero = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(ANumero), numero)) numero = 0;
  return rtl::FormatFloat("00000000000", static_cast<double>(numero));
}

std::string EnderecoComCEP(const std::string& ARua, const std::string& ANumero, const std::string& ABairro,
                           const std::string& ACEP) {
  return rtl::Trim(ARua) + ", " + rtl::Trim(ANumero) + " - " + rtl::Trim(ABairro) +
         " - CEP: " + foundation::MascararCEP(ACEP);
}

std::string EnderecoAlternativoComCEP(const std::string& AEndereco, const std::string& ACEP) {
  return rtl::Trim(AEndereco) + " - CEP: " + foundation::MascararCEP(ACEP);
}

std::string ResumoDoCanhoto(const std::string& AEmissao, const std::string& ATomador, const std::string& ATotal) {
  return "Emissão:" + AEmissao + "-Tomador:" + ATomador + "-Total:" + ATotal;
}

report::Band& NovoCanhoto(BandasDoFormulario& bandas, double L) {
  using report::Alignment;
  using report::Shape;
  report::Band& b = bandas.Nova(report::BandType::Summary, "rlbCanhoto", 76);
  b.Borders.SetAll(true);
  Rotulo(b, "rllRecebemos", "Recebi(emos) de", 4, 4, 80, 12, 0, 7);
  Rotulo(b, "rllPrestNomeEnt", "", 84, 4, 520, 12, 0, 7, true);
  Rotulo(b, "rllServicosConstantes", "os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado.", 4,
         16, 600, 12, 0, 7);
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 30, 610);
  Rotulo(b, "", "DATA", 4, 32, 150, 10, 0, 6, true);
  Rotulo(b, "", "_______ / _______ / __________", 4, 44, 150, 12, 0, 7);
  Linha(b, "", Shape::Kind::VerticalLine, 160, 30, 30);
  Rotulo(b, "", "Identificação e Assinatura do Recebedor", 164, 32, 440, 10, 0, 6, true);
  Linha(b, "", Shape::Kind::HorizontalLine, 0, 60, 610);
  Rotulo(b, "rllResumoCanhotoRPS", "", 4, 62, 600, 12, 0, 7);
  Linha(b, "", Shape::Kind::VerticalLine, 610, 0, 76);
  Rotulo(b, "", "Número da Nota", 614, 14, L - 618, 12, 0, 7, true, Alignment::Center);
  Rotulo(b, "rllNumNF0Ent", "", 614, 32, L - 618, 16, 0, 10, true, Alignment::Center);
  return b;
}

report::DocumentInfo InfoPDFDaNFSe(const std::string& ANumero, rtl::TDateTime ADataEmissao, const std::string& ATomador,
                                   const std::string& ACpfCnpjTomador, double AValorServicos) {
  report::DocumentInfo info;
  info.Creator = kCriadorPDFNFSe;
  info.Title = "NFSe - " + ANumero;
  info.Keywords = "Número:" + ANumero + "; Data de emissão: " + foundation::DataParaTexto(ADataEmissao) +
                  "; Tomador: " + ATomador + "; CNPJ: " + ACpfCnpjTomador +
                  "; Valor total: " + foundation::FormatarNumeroBrasil(AValorServicos);
  return info;
}

void CodigoNaCaixa(report::Memo& caixa, const std::string& codigo, double tamanho) {
  report::Font& f = caixa.Font;
  f.Size = tamanho;
  caixa.Lines = codigo;
  if (report::TextWidth(f, codigo) <= caixa.Width) return;
  size_t meio = (codigo.size() + 1) / 2;
  while (meio > 0 && (static_cast<unsigned char>(codigo[meio]) & 0xC0) == 0x80) --meio;  // not inside a character
  const std::string primeira = codigo.substr(0, meio), segunda = codigo.substr(meio);
  caixa.Lines = primeira + "\n" + segunda;
  const std::string& maior = report::TextWidth(f, primeira) >= report::TextWidth(f, segunda) ? primeira : segunda;
  while (f.Size > 1 &&
         (report::TextWidth(f, maior) > caixa.Width || report::TextHeight(f, caixa.Lines, 0) > caixa.Height))
    f.Size = std::max(f.Size - 0.5, 1.0);
}

}  // namespace orvo::reports
