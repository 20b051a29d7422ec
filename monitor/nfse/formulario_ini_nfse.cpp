// monitor/nfse/formulario_ini_nfse.cpp — the NFS-e INI forms loaded and their value kinds.
#include "monitor/nfse/formulario_ini_nfse.h"

#include "foundation/util_math.h"
#include "monitor/core/util_unit.h"

namespace orvo::monitor {

FormularioIniNFSe::FormularioIniNFSe(std::string_view Texto) { CarregarIniDoTexto(Texto, FIni); }

std::string FormularioIniNFSe::Texto(std::string_view secao, std::string_view chave, std::string_view padrao) const {
  return FIni.ReadString(secao, chave, padrao);
}

int32_t FormularioIniNFSe::Inteiro(std::string_view secao, std::string_view chave, int32_t padrao) const {
  return FIni.ReadInteger(secao, chave, padrao);
}

double FormularioIniNFSe::Decimal(std::string_view secao, std::string_view chave, double padrao) const {
  return orvo::foundation::TextoParaFloatOuPadrao(Texto(secao, chave), padrao);
}

}  // namespace orvo::monitor
