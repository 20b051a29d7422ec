#include "dfe/qzd_auxiliar.h"

#include <memory>

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

std::string FiltrarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos,
                            std::string_view QuebraLinha, bool TrocarQuebras) {
  return foundation::PrepararTextoParaXml(RetirarEspacos, Texto, RetirarAcentos, QuebraLinha, TrocarQuebras);
}

std::string SiglaUFDoCodigoIBGE(int codigo) { return foundation::CodigoParaSiglaUF(codigo); }

bool ConferirCodigoUF(int codigo) { return CodigoUFValido(codigo); }
bool ConferirAnoMes(std::string_view anoMes) { return AnoMesValido(anoMes); }
bool ConferirCNPJ(std::string_view cnpj) { return CNPJValido(cnpj); }
bool ConferirCPF(std::string_view cpf) { return CPFValido(cpf); }
bool ConferirSoDigitos(std::string_view texto) { return foundation::ContemSoDigitos(texto); }

// The older units check the digits of the text, so a key written in blocks passes.
bool ConferirChaveAcesso(std::string_view chave) {
  const std::string digitos = foundation::FiltrarDigitos(chave);
  return digitos.size() == 44 && ChaveAcessoValida(digitos);
}

bool CalcularDigitoChaveAcesso(std::string_view chave, int& digito) {
  const std::string digitos = foundation::FiltrarDigitos(chave);
  if (digitos.size() != 43) {
    digito = 0;
    return false;
  }
  return CalcularDigitoDaChave(digitos, digito);
}

int ExtrairModeloChave(std::string_view chave) {
  const std::string m = ModeloDaChave(foundation::FiltrarDigitos(chave));
  return m.size() == 2 ? (m[0] - '0') * 10 + (m[1] - '0') : 0;
}

int64_t ExtrairSerieChave(std::string_view chave) { return SerieDaChave(foundation::FiltrarDigitos(chave)); }

int ExtrairTipoEmissaoChave(std::string_view chave) { return TipoEmissaoDaChave(foundation::FiltrarDigitos(chave)); }

std::string ExtrairCNPJCPFChave(std::string_view chave) { return CNPJCPFDaChave(foundation::FiltrarDigitos(chave)); }

std::string InteiroEmCasasFixas(int64_t valor, int n) {
  if (n <= 0) return {};
  const std::string s = std::string(static_cast<size_t>(n), '0') + std::to_string(valor);
  return s.substr(s.size() - static_cast<size_t>(n));
}

int PosicaoAPartirDe(std::string_view SubStr, std::string_view S, int Offset) {
  return rtl::Utf8PosEx(SubStr, S, Offset < 1 ? 1 : Offset);
}

std::string FusoHorarioDoSistemaComDoisPontos() { return foundation::FusoHorarioDoSistema(); }

TTimeZoneConf& TimeZoneConfCompartilhado() {
  static const std::unique_ptr<TTimeZoneConf> instancia = std::make_unique<TTimeZoneConf>();
  return *instancia;
}

}  // namespace orvo::dfe
