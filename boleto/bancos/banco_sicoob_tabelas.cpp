// boleto/bancos/banco_sicoob_tabelas.cpp — Sicoob: the occurrence codes of the return files, the
// remittance movement codes read back, and the reasons of an occurrence (rejections, settlement
// and write-off channels, fees). Both layouts share them.
#include <string>

#include "boleto/bancos/banco_sicoob.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_sicoob.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_sicoob;

std::string TextoDoGrupoSicoob(TListaMotivos grupo, int codigo) {
  for (const TMotivoBanco& m : grupo)
    if (m.codigo == codigo) return foundation::TextoNativo(m.texto);
  return foundation::InteiroComZeros(codigo, 2) + " - Outros Motivos";
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoSicoob::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kLeituraSicoob, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoSicoob::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kEscritaSicoob, kEscritaSicoob, TipoOcorrencia);
}

std::string TOrvoBancoSicoob::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kEscritaSicoob, kEscritaSicoob, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoSicoob::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaSicoob, CodOcorrencia);
}

std::string TOrvoBancoSicoob::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: return TextoDoGrupoSicoob(kRejeicoesSicoob, CodMotivo);
    case toRetornoBaixaPorProtesto:
    case toRetornoBaixaSimples:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoTransferenciaCarteira: return TextoDoGrupoSicoob(kLiquidacoesSicoob, CodMotivo);
    case toRetornoDebitoTarifas: return TextoDoGrupoSicoob(kTarifasSicoob, CodMotivo);
    default: return {};
  }
}

}  // namespace orvo::boleto
