// boleto/bancos/banco_qitech.h — QI Tech SCD (bank 329), whose slips and files are Bradesco's under
// its own number and name; its reason texts are Bradesco's with the bank's name in place of
// Bradesco's.
#pragma once
#include <string>

#include "boleto/bancos/banco_bradesco.h"

namespace orvo::boleto {

class TOrvoBancoQITechSCD : public TOrvoBancoBradesco {
 public:
  explicit TOrvoBancoQITechSCD(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  using TOrvoBancoBradesco::CodMotivoRejeicaoToDescricao;
  // Bradesco's text, "Bradesco Expresso" and then "Bradesco" replaced by "QI Tech", in any case.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
};

}  // namespace orvo::boleto
