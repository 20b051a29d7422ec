// boleto/bancos/banco_uniprime_tabelas.cpp — Uniprime: the occurrence codes of the return files (a
// CNAB 400 table, a CNAB 240 table and the codes both share; the table follows the remittance
// layout chosen), the remittance movement codes, and the texts of the reasons that come with an
// occurrence. The layouts that use Uniprime's files under another number read the same tables.
#include <string>

#include "boleto/bancos/banco_uniprime.h"
#include "boleto/bancos/codigos_familia_bradesco.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_uniprime.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_uniprime;

// ---- reasons ----------------------------------------------------------------------------------

// An occurrence's reasons: the bank's own rows, then the family's list they complete.
struct GrupoMotivosUniprime {
  TOrvoTipoOcorrencia tipos[2];
  int quantos_tipos;
  TListaMotivos proprios;
  TListaMotivos familia;
};

constexpr GrupoMotivosUniprime grupo_uniprime(std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                              TListaMotivos proprios,
                                              TListaMotivos familia = {}) {
  GrupoMotivosUniprime g{{}, 0, proprios, familia};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoMotivosUniprime kGruposMotivosUniprime[] = {
    grupo_uniprime({toRetornoBaixadoInstAgencia}, familia_bradesco::kBaixadoInstAgencia),
    grupo_uniprime({toRetornoBaixadoViaArquivo}, familia_bradesco::kBaixadoViaArquivo),
    grupo_uniprime({toRetornoDesagendamentoDebitoAutomatico}, familia_bradesco::kDesagendamento),
    grupo_uniprime({toRetornoEntradaRejeitaCEPIrregular}, familia_bradesco::kCepIrregular),
    grupo_uniprime({toRetornoLiquidado}, familia_bradesco::kLiquidado),
    grupo_uniprime({toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoEmCartorio}, familia_bradesco::kPagoDinheiroOuCheque),
    grupo_uniprime({toRetornoOcorrenciasDoSacado}, familia_bradesco::kOcorrenciasDoSacado),
    grupo_uniprime({toRetornoAlteracaoOutrosDadosRejeitada}, familia_bradesco::kOutrosDadosRejeitados),
    grupo_uniprime({toRetornoBaixaRejeitada}, kBaixaRejeitadaUniprime, familia_bradesco::kBaixaRejeitada),
    grupo_uniprime({toRetornoComandoRecusado}, kComandoRecusadoUniprime, familia_bradesco::kComandoRecusado),
    grupo_uniprime({toRetornoRegistroConfirmado}, familia_bradesco::kRegistroConfirmado),
    grupo_uniprime({toRetornoRegistroRecusado}, familia_bradesco::kRegistroRecusado),
    grupo_uniprime({toRetornoDebitoTarifas}, kDebitoTarifasUniprime, familia_bradesco::kDebitoTarifas),
};

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoUniprime::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrencias240Uniprime, kOcorrenciasComunsUniprime, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrencias400Uniprime, kOcorrenciasComunsUniprime, CodOcorrencia);
}

std::string TOrvoBancoUniprime::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrencias240Uniprime, kOcorrenciasComunsUniprime, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrencias400Uniprime, kOcorrenciasComunsUniprime, TipoOcorrencia);
}

std::string TOrvoBancoUniprime::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrencias240Uniprime, kOcorrenciasComunsUniprime, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrencias400Uniprime, kOcorrenciasComunsUniprime, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoUniprime::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(familia_bradesco::kMovimentosLidos, CodOcorrencia);
}

std::string TOrvoBancoUniprime::MovimentoRemessa400(TOrvoTitulo& ATitulo) {
  return CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, ATitulo.OcorrenciaOriginal().Tipo);
}

// A code its group does not list, or of a value without a group, is shown with its number (at
// least two digits, never cut) and the general text.
std::string TOrvoBancoUniprime::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (const GrupoMotivosUniprime* g = GrupoDoTipoOcorrencia(kGruposMotivosUniprime, TipoOcorrencia))
    if (const char* texto = MotivoDaFamilia(g->proprios, g->familia, CodMotivo)) return foundation::TextoNativo(texto);
  const std::string codigo = std::to_string(CodMotivo);
  return foundation::TextoNativo((codigo.size() < 2 ? "0" + codigo : codigo) + " - Outros Motivos");
}

}  // namespace orvo::boleto
