// boleto/bancos/banco_c6_tabelas.cpp — C6 Bank: the occurrence codes of the return, the remittance
// instruction codes and the texts of the reasons, by occurrence type and in the general list.
#include <string>

#include "boleto/bancos/banco_c6.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_c6.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_c6;

constexpr TGrupoMotivosC6 kGruposMotivosC6[] = {
    {toRetornoAlegacaoDoSacado, kMotivosAlegacaoDoSacadoC6},
    {toRetornoAlteracaoDadosRejeitados, kMotivosAlteracaoDadosRejeitadosC6},
    {toRetornoBaixadoViaArquivo, kMotivosBaixadoViaArquivoC6},
    {toRetornoBaixaPorProtesto, kMotivosBaixaPorProtestoC6},
    {toRetornoBaixaSimples, kMotivosBaixaSimplesC6},
    {toRetornoCustasEdital, kMotivosCustasEditalC6},
    {toRetornoCustasProtesto, kMotivosCustasProtestoC6},
    {toRetornoCustasSustacaoJudicial, kMotivosCustasSustacaoJudicialC6},
    {toRetornoDespesasProtesto, kMotivosDespesasProtestoC6},
    {toRetornoDespesasSustacaoProtesto, kMotivosDespesasSustacaoProtestoC6},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, kMotivosInstrucaoProtestoRejeitadaSustadaOuPendenteC6},
    {toRetornoLiquidado, kMotivosLiquidadoC6},
    {toRetornoLiquidadoEmCartorio, kMotivosLiquidadoEmCartorioC6},
    {toRetornoLiquidadoParcialmente, kMotivosLiquidadoParcialmenteC6},
    {toRetornoRegistroRecusado, kMotivosRegistroRecusadoC6},
    {toRetornoTarifaExtratoPosicao, kMotivosTarifaExtratoPosicaoC6},
    {toRetornoTituloSustadoJudicialmente, kMotivosTituloSustadoJudicialmenteC6},
};

}  // namespace

std::optional<TLinhaOcorrencia> LinhaOcorrenciaC6(int CodOcorrencia) {
  return LinhaDoCodigoOcorrencia(kOcorrenciasC6, CodOcorrencia);
}

std::string CodigoOcorrenciaC6(TOrvoTipoOcorrencia TipoOcorrencia) {
  return std::string(kOcorrenciasC6.Codigo(TipoOcorrencia));
}

std::span<const TGrupoMotivosC6> GruposMotivosC6() { return kGruposMotivosC6; }
TListaMotivos MotivosGeraisC6() { return kMotivosGeraisC6; }

const char* TextoMotivoC6(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const TGrupoMotivosC6& g : kGruposMotivosC6) {
    if (g.tipo != TipoOcorrencia) continue;
    for (const TMotivoBanco& m : g.motivos)
      if (m.codigo == CodMotivo) return m.texto;
    break;
  }
  for (const TMotivoBanco& m : kMotivosGeraisC6)
    if (m.codigo == CodMotivo) return m.texto;
  return nullptr;
}

std::string TOrvoBancoC6::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  // A code that is not digits is named as the file gives it, never as the code 0000.
  const std::string digitos = rtl::Trim(CodMotivo);
  if (digitos.empty() || foundation::FiltrarDigitos(digitos) != digitos || digitos.size() > 9)
    return foundation::TextoNativo(CodMotivo + " - Outros Motivos");
  const int codigo = InteiroOuZero(digitos);
  if (const char* texto = TextoMotivoC6(TipoOcorrencia, codigo)) return foundation::TextoNativo(texto);
  return foundation::InteiroComZeros(codigo, 4) + " - Outros Motivos";
}

TOrvoTipoOcorrencia TOrvoBancoC6::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasC6, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoC6::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = kOcorrenciasC6.Codigo(TipoOcorrencia);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoC6::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasC6, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

TOrvoTipoOcorrencia TOrvoBancoC6::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaC6, CodOcorrencia);
}

std::string TOrvoBancoC6::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaC6, TipoOcorrencia);
}

}  // namespace orvo::boleto
