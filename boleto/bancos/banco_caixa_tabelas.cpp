// boleto/bancos/banco_caixa_tabelas.cpp — Caixa Econômica Federal: the occurrence codes of the
// CNAB 400 and CNAB 240 return files (chosen by the component's layout), their descriptions, the
// remittance movement codes, the reasons that come with an occurrence and the payment channels.
#include <string>

#include "boleto/bancos/banco_caixa.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_caixa.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_caixa;

// The text of a code in a group; the group's default ("05 - Outros Motivos") or empty without one.
std::string TextoDoMotivo(TListaMotivos grupo, int codigo, bool com_padrao) {
  for (const TMotivoBanco& m : grupo)
    if (m.codigo == codigo) return foundation::TextoNativo(m.texto);
  return com_padrao ? foundation::TextoNativo(foundation::InteiroComZeros(codigo, 2) + " - Outros Motivos")
                    : std::string();
}

template <class Tabela>
TOrvoTipoOcorrencia TipoDaTabela(const Tabela& tabela, int codigo) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(tabela, codigo);
  return linha ? linha->valor : toTipoOcorrenciaNenhum;
}

template <class Tabela>
std::string CodigoDaTabela(const Tabela& tabela, TOrvoTipoOcorrencia tipo) {
  return tabela.Descricao(tipo).empty() ? std::string() : std::string(tabela.Codigo(tipo));
}

template <class Tabela>
std::string DescricaoDaTabela(const Tabela& tabela, int codigo) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(tabela, codigo);
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

}  // namespace

TOrvoTipoOcorrencia TOrvoCaixaEconomica::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDaTabela(kOcorrenciasCaixa240, CodOcorrencia)
                                        : TipoDaTabela(kOcorrenciasCaixa400, CodOcorrencia);
}

std::string TOrvoCaixaEconomica::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoDaTabela(kOcorrenciasCaixa240, TipoOcorrencia)
                                        : CodigoDaTabela(kOcorrenciasCaixa400, TipoOcorrencia);
}

std::string TOrvoCaixaEconomica::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? DescricaoDaTabela(kOcorrenciasCaixa240, codigo)
                                        : DescricaoDaTabela(kOcorrenciasCaixa400, codigo);
}

TOrvoTipoOcorrencia TOrvoCaixaEconomica::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  if (CodOcorrencia == 48) return toRemessaAlterarValorMinimo;
  return TipoRemessaOuRegistrar(kRemessaCaixa, CodOcorrencia);
}

std::string TOrvoCaixaEconomica::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaCaixa, TipoOcorrencia);
}

std::string TOrvoCaixaEconomica::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (Boleto().LayoutRemessa == c240) {
    switch (TipoOcorrencia) {
      case toRetornoAlteracaoOutrosDadosRejeitada:
      case toRetornoInstrucaoRejeitada:
      case toRetornoRegistroConfirmado:
      case toRetornoRegistroRecusado: return TextoDoMotivo(kRejeicoesCaixa240, CodMotivo, true);
      case toRetornoBaixado:
      case toRetornoLiquidado: return TextoDoMotivo(kCanaisCaixa240, CodMotivo, true);
      case toRetornoDebitoTarifas: return TextoDoMotivo(kTarifasCaixa240, CodMotivo, true);
      default: return {};
    }
  }
  switch (TipoOcorrencia) {
    case toRetornoBaixado:
    case toRetornoLiquidado: return TextoDoMotivo(kCanaisCaixa400, CodMotivo, true);
    case toRetornoRegistroRecusado: return TextoDoMotivo(kRejeicoesCaixa400, CodMotivo, false);
    case toRetornoTarifaDeManutencaoDeTitulosVencidos: return TextoDoMotivo(kTarifasCaixa400, CodMotivo, false);
    default: return {};
  }
}

std::string TOrvoCaixaEconomica::CodigoLiquidacao_Descricao(int CodLiquidacao) {
  for (const TMotivoBanco& m : kLiquidacaoCaixa)
    if (m.codigo == CodLiquidacao) return foundation::TextoNativo(m.texto);
  return {};
}

}  // namespace orvo::boleto
