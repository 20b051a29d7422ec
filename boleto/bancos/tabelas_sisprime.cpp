// boleto/bancos/tabelas_sisprime.cpp — reading and writing the codes of Sisprime's language: the
// layout's occurrence column, the remittance codes read back, and the reason texts, a bank's own
// rows before the language's, and those before the Bradesco family's lists they complete.
#include "boleto/bancos/tabelas_sisprime.h"

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using TLinhasSisprime = dfe::TLinhasDeCodigos<TOrvoTipoOcorrencia>;

// The rows the language adds to the family's lists, one list per occurrence value.
const TLinhasSisprime kGruposMotivosSisprime[] = {
    kMotivosComandoRecusadoSisprime.Linhas(),
    kMotivosDebitoTarifasSisprime.Linhas(),
};

// The Bradesco family's lists the language's rows complete, by the occurrence they come with.
struct TMotivosDaFamiliaSisprime {
  TOrvoTipoOcorrencia tipo;
  TListaMotivos motivos;
};
constexpr TMotivosDaFamiliaSisprime kFamiliaSisprime[] = {
    {toRetornoAlteracaoOutrosDadosRejeitada, familia_bradesco::kOutrosDadosRejeitados},
    {toRetornoBaixadoInstAgencia, familia_bradesco::kBaixadoInstAgencia},
    {toRetornoBaixadoViaArquivo, familia_bradesco::kBaixadoViaArquivo},
    {toRetornoBaixaRejeitada, familia_bradesco::kBaixaRejeitada},
    {toRetornoDesagendamentoDebitoAutomatico, familia_bradesco::kDesagendamento},
    {toRetornoEntradaRejeitaCEPIrregular, familia_bradesco::kCepIrregular},
    {toRetornoLiquidado, familia_bradesco::kLiquidado},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, familia_bradesco::kPagoDinheiroOuCheque},
    {toRetornoLiquidadoEmCartorio, familia_bradesco::kPagoDinheiroOuCheque},
    {toRetornoOcorrenciasDoSacado, familia_bradesco::kOcorrenciasDoSacado},
    {toRetornoComandoRecusado, familia_bradesco::kComandoRecusado},
    {toRetornoDebitoTarifas, familia_bradesco::kDebitoTarifas},
    {toRetornoRegistroConfirmado, familia_bradesco::kRegistroConfirmado},
    {toRetornoRegistroRecusado, familia_bradesco::kRegistroRecusado},
};

// The text of a reason in one list, or none when the list has no row of that value and code.
std::optional<TLinhaOcorrencia> motivo_na_lista_sisprime(TLinhasSisprime linhas, TOrvoTipoOcorrencia tipo, int codigo) {
  for (const TLinhaOcorrencia linha : linhas)
    if (linha.valor == tipo && InteiroOuZero(linha.codigo) == codigo) return linha;
  return std::nullopt;
}

TLinhasSisprime proprios_do_banco_sisprime(TBancoTabelasSisprime banco) {
  switch (banco) {
    case TBancoTabelasSisprime::MoneyPlus: return kMotivosPropriosMoneyPlus.Linhas();
    case TBancoTabelasSisprime::Sulcredi: return kMotivosPropriosSulcredi.Linhas();
    case TBancoTabelasSisprime::BocomBBM: return kMotivosPropriosBocomBBM.Linhas();
    case TBancoTabelasSisprime::Sisprime: break;
  }
  return kMotivosPropriosSisprime.Linhas();
}

// The row of a code in the layout's column, or none.
std::optional<TLinhaOcorrencia> linha_da_ocorrencia_sisprime(TOrvoLayoutRemessa layout, int codigo) {
  return layout == c240 ? LinhaDoCodigoOcorrencia(kOcorrencias240Sisprime, codigo)
                        : LinhaDoCodigoOcorrencia(kOcorrencias400Sisprime, codigo);
}

}  // namespace

TTabelasSisprime::TTabelasSisprime(TBancoTabelasSisprime ABanco) : FProprios(proprios_do_banco_sisprime(ABanco)) {}

TOrvoTipoOcorrencia TTabelasSisprime::CodOcorrenciaToTipo(TOrvoLayoutRemessa ALayout, int CodOcorrencia) const {
  std::optional<TLinhaOcorrencia> linha = linha_da_ocorrencia_sisprime(ALayout, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TTabelasSisprime::TipoOcorrenciaToCod(TOrvoLayoutRemessa ALayout, TOrvoTipoOcorrencia TipoOcorrencia) const {
  const std::string codigo = ALayout == c240 ? kOcorrencias240Sisprime.Codigo(TipoOcorrencia)
                                             : kOcorrencias400Sisprime.Codigo(TipoOcorrencia);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TTabelasSisprime::TipoOcorrenciaToDescricao(TOrvoLayoutRemessa ALayout,
                                                         TOrvoTipoOcorrencia TipoOcorrencia) const {
  std::optional<TLinhaOcorrencia> linha = linha_da_ocorrencia_sisprime(ALayout, InteiroOuZero(TipoOcorrenciaToCod(ALayout, TipoOcorrencia)));
  return linha ? foundation::TextoNativo(std::string(linha->descricao)) : std::string();
}

TOrvoTipoOcorrencia TTabelasSisprime::CodOcorrenciaToTipoRemessa(int CodOcorrencia) const {
  return TipoRemessaOuRegistrar(kMovimentosLidosSisprime, CodOcorrencia);
}

std::string TTabelasSisprime::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) const {
  std::optional<TLinhaOcorrencia> linha = motivo_na_lista_sisprime(FProprios, TipoOcorrencia, CodMotivo);
  for (const TLinhasSisprime& grupo : kGruposMotivosSisprime) {
    if (linha) break;
    linha = motivo_na_lista_sisprime(grupo, TipoOcorrencia, CodMotivo);
  }
  if (linha) return foundation::TextoNativo(std::string(linha->descricao));
  for (const TMotivosDaFamiliaSisprime& familia : kFamiliaSisprime)
    if (familia.tipo == TipoOcorrencia)
      if (const char* texto = MotivoDaFamilia({}, familia.motivos, CodMotivo)) return foundation::TextoNativo(texto);
  // The code's first two digits: a reason of three digits the list lacks is named by them.
  return foundation::TextoNativo(foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos");
}

}  // namespace orvo::boleto
