#include "cte/cte_validar_regras.h"

#include "cte/model/cte_classes.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte {

namespace {

constexpr const char* kQuebraDeLinha = "\r\n";

// The Id ("CTe" and the 44 digits) holds the document's fields; the check digit is not compared.
bool ChaveConfere(const TCTe& cte) {
  const TIde& ide = cte.ide;
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(ide.dhEmi, ano, mes, dia);
  using foundation::InteiroComZeros;
  const std::string esperado = InteiroComZeros(ide.cUF, 2) + InteiroComZeros(ano % 100, 2) + InteiroComZeros(mes, 2) +
                               foundation::FiltrarDigitos(cte.emit.CNPJ) + std::string(14, '0');
  const std::string campos = esperado.substr(0, 6 + 14) + std::to_string(ide.modelo) + InteiroComZeros(ide.serie, 3) +
                             InteiroComZeros(ide.nCT, 9) + dfe::TipoEmissaoParaCodigo(ide.tpEmis) +
                             InteiroComZeros(ide.cCT, 8);
  return cte.infCTe.Id.substr(3, campos.size()) == campos;
}

}  // namespace

bool TCTeValidarRegras::Validar() {
  const TCTe& cte = *CTe;
  std::string achados;
  const auto regra = [&](bool falha, const char* mensagem) {
    if (falha) achados.append(mensagem).append(kQuebraDeLinha);
  };
  regra(!ChaveConfere(cte),
        "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes");
  regra(!dfe::CodigoNumericoAceito(cte.ide.cCT, cte.ide.nCT), "897-Rejeição: Código numérico em formato inválido ");
  regra(Ambiente != cte.ide.tpAmb,
        "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
        "ambiente do Web Service)");
  regra(cte.ide.serie > 889, "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
  regra(std::to_string(cte.emit.enderEmit.cMun).substr(0, 2) != std::to_string(CodigoUF),
        "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  Erros = achados.empty() ? std::string()
                          : "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(cte.ide.nCT) +
                                kQuebraDeLinha + achados;
  return achados.empty();
}

}  // namespace orvo::cte
