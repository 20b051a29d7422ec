// boleto/bancos/banco_banrisul_tabelas.cpp — Banrisul: the occurrence codes of the CNAB 400 and
// CNAB 240 return files (chosen by the component's layout), the remittance movement codes and the
// reasons that come with an occurrence.
#include <string>

#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_banrisul.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_banrisul;

// A numeric reason matches its row by value ("8" is "08"); a text reason ("AA") by its text.
const char* TextoDoGrupo(TListaTextos grupo, const std::string& codigo) {
  const int numero = InteiroOuZero(codigo);
  for (const TTextoDoCodigo& m : grupo) {
    const bool numerico = foundation::FiltrarDigitos(m.codigo) == m.codigo;
    if (numerico ? (numero != 0 && InteiroOuZero(m.codigo) == numero) : codigo == m.codigo) return m.texto;
  }
  return nullptr;
}

TOrvoTipoOcorrencia TipoBanrisul(const TOrvoBoleto& boleto, int codigo) {
  if (boleto.LayoutRemessa == c240) {
    if (const auto linha = LinhaDoCodigoOcorrencia(kSoLeituraBanrisul240, codigo)) return linha->valor;
    return TipoDoCodigoOcorrencia(kOcorrenciasBanrisul240, kOcorrenciasBanrisul240, codigo);
  }
  return TipoDoCodigoOcorrencia(kOcorrenciasBanrisul400, kOcorrenciasBanrisul400, codigo);
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBanrisul::CodOcorrenciaToTipo(int CodOcorrencia) { return TipoBanrisul(Boleto(), CodOcorrencia); }

std::string TOrvoBanrisul::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasBanrisul240, kOcorrenciasBanrisul240, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasBanrisul400, kOcorrenciasBanrisul400, TipoOcorrencia);
}

std::string TOrvoBanrisul::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrenciasBanrisul240, kOcorrenciasBanrisul240, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrenciasBanrisul400, kOcorrenciasBanrisul400, codigo);
}

TOrvoTipoOcorrencia TOrvoBanrisul::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaBanrisul, CodOcorrencia);
}

std::string TOrvoBanrisul::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  const char* texto = nullptr;
  switch (TipoOcorrencia) {
    case toRetornoRegistroRecusado:
    case toRetornoInstrucaoRejeitada:
    case toRetornoAlteracaoDadosRejeitados: texto = TextoDoGrupo(kRejeicoesBanrisul, CodMotivo); break;
    case toRetornoBaixado: texto = TextoDoGrupo(kBaixasBanrisul, CodMotivo); break;
    case toRetornoDebitoTarifas: texto = TextoDoGrupo(kTarifasBanrisul, CodMotivo); break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: texto = TextoDoGrupo(kLiquidacoesBanrisul, CodMotivo); break;
    case toRetornoRegistroConfirmado: texto = TextoDoGrupo(kConfirmacoesBanrisul, CodMotivo); break;
    case toRetornoTituloEmSer: texto = TextoDoGrupo(kEmSerBanrisul, CodMotivo); break;
    default: break;
  }
  if (texto) return foundation::TextoNativo(texto);
  // A code that is not digits is named as the file gives it, never as the code 00.
  if (foundation::FiltrarDigitos(CodMotivo) != CodMotivo) return foundation::TextoNativo(CodMotivo + " - Outros Motivos");
  return foundation::TextoNativo(
      rtl::Utf8Copy(foundation::InteiroComZeros(InteiroOuZero(CodMotivo), 2), 1, 2) + " - Outros Motivos");
}

}  // namespace orvo::boleto
