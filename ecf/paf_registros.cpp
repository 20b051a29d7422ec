// ecf/paf_registros.cpp — the PAF data records.
#include "ecf/paf_registros.h"

#include <algorithm>

#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

std::string DigitosDoDocumento(const std::string& valor) {
  return rtl::Trim(foundation::PrimeirosCaracteres(foundation::FiltrarDigitos(valor), 14));
}

[[noreturn]] void CampoInvalido(const char* ACampo, const std::string& ATexto) {
  throw EOrvoECFRegistroInvalido(std::string("Campo ") + ACampo + " com conteúdo inválido: \"" + rtl::Trim(ATexto) +
                                 "\"");
}

// A counter of the register: its digits, never a default (a counter read as 0 would start again).
int32_t ContadorDoRegistro(const char* ACampo, const std::string& texto) {
  int32_t n = 0;
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || !rtl::TryStrToInt(t, n))
    CampoInvalido(ACampo, texto);
  return n;
}

}  // namespace

void TOrvoECFEmpresa::SetCNPJ(const std::string& AValue) { FCNPJ = DigitosDoDocumento(AValue); }
void TOrvoECFEmpresa::SetIE(const std::string& AValue) { FIE = AValue == "ISENTO" ? AValue : DigitosDoDocumento(AValue); }
void TOrvoECFEmpresa::SetIM(const std::string& AValue) { FIM = DigitosDoDocumento(AValue); }

void TOrvoECFArquivo::SetNome(const std::string& AValue) { FNome = rtl::Trim(foundation::PrimeirosCaracteres(AValue, 40)); }
void TOrvoECFArquivo::SetMD5(const std::string& AValue) {
  FMD5 = rtl::Utf8UpperCase(rtl::Trim(foundation::PrimeirosCaracteres(AValue, 32)));
}

int TOrvoECFArquivos::Add(const std::string& Nome) {
  auto* arquivo = new TOrvoECFArquivo();
  arquivo->SetNome(Nome);
  return Add(arquivo);
}

void TOrvoECFInfoPaf::SetVersao(const std::string& AValue) {
  FVersao = rtl::Trim(foundation::PrimeirosCaracteres(AValue, 10));
}

void TOrvoAACECF::SetValorGT(double AValue) { FValorGT = ArredondarCentavos(AValue); }

std::string TOrvoAACECF::LinhaDados() const {
  return NumeroSerie + "|" + std::to_string(CRO) + "|" + rtl::FloatToStr(FValorGT, rtl::BrazilianFormatSettings()) +
         "|" + foundation::DataHoraCompacta(DtHrAtualizado) + "|" + std::to_string(CNI);
}

void TOrvoAACECF::SetLinhaDados(const std::string& AValue) {
  const std::vector<std::string> partes = DividirNasBarras(AValue);
  if (partes.size() < 4) throw EOrvoECFRegistroInvalido("Registro do ECF incompleto: \"" + AValue + "\"");
  // Read whole before anything is kept: a line that does not read changes nothing.
  const int32_t cro = ContadorDoRegistro("CRO", partes[1]);
  double gt = 0;
  try {
    gt = foundation::ConverterTextoEmFloat(rtl::Trim(partes[2]));
  } catch (const std::exception&) {
    CampoInvalido("GT", partes[2]);
  }
  const std::string dataHora = rtl::Trim(partes[3]);
  const rtl::TDateTime atualizado = foundation::TextoCompactoParaDataHora(dataHora);
  // The zero date is written as 30/12/1899 00:00:00.
  if (atualizado == 0 && !dataHora.empty() && dataHora != "18991230000000") CampoInvalido("DtHrAtualizado", partes[3]);
  // A register written before the CNI was kept has four parts.
  const int32_t cni = partes.size() > 4 ? ContadorDoRegistro("CNI", partes[4]) : 0;
  NumeroSerie = partes[0];
  CRO = cro;
  SetValorGT(gt);
  DtHrAtualizado = atualizado;
  CNI = cni;
}

void TOrvoECFDAV::Assign(const TOrvoECFDAV& ADAV) {
  Numero = ADAV.Numero;
  Titulo = ADAV.Titulo;
  Valor = ADAV.Valor;
  DtEmissao = ADAV.DtEmissao;
  COO_Dav = ADAV.COO_Dav;
  COO_Cupom = ADAV.COO_Cupom;
}

void TOrvoECFDAVs::Ordenar() {
  auto chave = [](const TOrvoECFDAV* dav) { return foundation::DataCompacta(dav->DtEmissao) + rtl::Trim(dav->Numero); };
  std::sort(FItens.begin(), FItens.end(),
            [&](const TOrvoECFDAV* a, const TOrvoECFDAV* b) { return chave(a) < chave(b); });
}

double TOrvoECFDAVs::ValorTotalAcumulado() const {
  double total = 0;
  for (const TOrvoECFDAV* dav : FItens) total += dav->Valor;
  return total;
}

}  // namespace orvo::ecf
