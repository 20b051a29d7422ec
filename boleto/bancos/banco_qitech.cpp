// boleto/bancos/banco_qitech.cpp — QI Tech SCD: identity, place of payment and reason texts over
// Bradesco's layout.
#include "boleto/bancos/banco_qitech.h"

#include <cctype>
#include <string_view>

namespace orvo::boleto {

namespace {

// Every occurrence of `procurado` in `texto` replaced by `novo`, letters compared without case.
std::string substituir_sem_caixa(const std::string& texto, std::string_view procurado, std::string_view novo) {
  const auto igual = [&](std::size_t i) {
    for (std::size_t j = 0; j < procurado.size(); ++j)
      if (std::tolower(static_cast<unsigned char>(texto[i + j])) != std::tolower(static_cast<unsigned char>(procurado[j])))
        return false;
    return true;
  };
  std::string resultado;
  std::size_t i = 0;
  while (i < texto.size()) {
    if (i + procurado.size() <= texto.size() && igual(i)) {
      resultado += novo;
      i += procurado.size();
    } else {
      resultado += texto[i++];
    }
  }
  return resultado;
}

}  // namespace

TOrvoBancoQITechSCD::TOrvoBancoQITechSCD(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoQITechSCD).Valores);
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 7;
  fpCodParametroMovimento = "MX";
}

std::string TOrvoBancoQITechSCD::GetLocalPagamento() { return "Pagável preferencialmente na QI SCD"; }

std::string TOrvoBancoQITechSCD::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                              const std::string& CodMotivo) {
  const std::string bradesco = TOrvoBancoBradesco::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
  return substituir_sem_caixa(substituir_sem_caixa(bradesco, "Bradesco Expresso", "QI Tech"), "Bradesco", "QI Tech");
}

}  // namespace orvo::boleto
