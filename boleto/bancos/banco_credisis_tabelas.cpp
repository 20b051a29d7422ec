// boleto/bancos/banco_credisis_tabelas.cpp — CrediSIS: the occurrence codes of the return files of
// each layout (the table follows the remittance layout chosen), their descriptions, and the texts
// of the reasons that come with an occurrence (groups of each layout, then groups both share).
#include <string>

#include "boleto/bancos/banco_credisis.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_credisis.h"
#include "boleto/boleto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_credisis;

// ---- reasons ----------------------------------------------------------------------------------

enum class LayoutMotivoCredisis { c400, c240, Ambos };

struct GrupoMotivosCredisis {
  LayoutMotivoCredisis layout;
  TOrvoTipoOcorrencia tipos[5];
  int quantos_tipos;
  TListaMotivos motivos;
  std::size_t quantos;
};

constexpr GrupoMotivosCredisis grupo_credisis(LayoutMotivoCredisis layout, std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                              TListaMotivos motivos) {
  GrupoMotivosCredisis g{layout, {}, 0, motivos, motivos.size()};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

// The groups of the layout come before the shared ones: a code both list takes the layout's text.
const GrupoMotivosCredisis kGruposMotivosCredisis[] = {
    grupo_credisis(LayoutMotivoCredisis::c400, {toRetornoComandoRecusado}, kComandoRecusado400Credisis),
    grupo_credisis(LayoutMotivoCredisis::c400,
                   {toRetornoLiquidado, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoPorConta,
                    toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro},
                   kLiquidacao400Credisis),
    grupo_credisis(LayoutMotivoCredisis::c400, {toRetornoTipoCobrancaAlterado, toRetornoTituloPagoEmCheque},
                   kTipoCobranca400Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240,
                   {toRetornoBaixaAutomatica, toRetornoLiquidado, toRetornoLiquidadoSemRegistro}, kLiquidacao240Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240, {toRetornoDebitoTarifas}, kTarifas240Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240, {toRetornoRegistroRecusado}, kRegistroRecusado240Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240,
                   {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta}, kExcluido240Credisis),
    grupo_credisis(LayoutMotivoCredisis::Ambos,
                   {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta}, kBaixaCredisis),
    grupo_credisis(LayoutMotivoCredisis::Ambos, {toRetornoRegistroConfirmado}, kRegistroConfirmadoCredisis),
};

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoCredisis::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrencias240Credisis, kOcorrencias240Credisis, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrencias400Credisis, kOcorrencias400Credisis, CodOcorrencia);
}

std::string TOrvoBancoCredisis::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrencias240Credisis, kOcorrencias240Credisis, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrencias400Credisis, kOcorrencias400Credisis, TipoOcorrencia);
}

std::string TOrvoBancoCredisis::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrencias240Credisis, kOcorrencias240Credisis, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrencias400Credisis, kOcorrencias400Credisis, codigo);
}

std::string TOrvoBancoCredisis::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  const LayoutMotivoCredisis layout =
      Boleto().LayoutRemessa == c240 ? LayoutMotivoCredisis::c240 : LayoutMotivoCredisis::c400;
  for (const GrupoMotivosCredisis& g : kGruposMotivosCredisis) {
    if (g.layout != layout && g.layout != LayoutMotivoCredisis::Ambos) continue;
    bool do_grupo = false;
    for (int i = 0; i < g.quantos_tipos; ++i) do_grupo = do_grupo || g.tipos[i] == TipoOcorrencia;
    if (!do_grupo) continue;
    for (std::size_t i = 0; i < g.quantos; ++i)
      if (g.motivos[i].codigo == CodMotivo) return foundation::TextoNativo(g.motivos[i].texto);
  }
  return {};
}

}  // namespace orvo::boleto
