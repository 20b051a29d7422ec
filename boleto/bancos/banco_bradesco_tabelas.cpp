// boleto/bancos/banco_bradesco_tabelas.cpp — Bradesco: the occurrence codes of the return files
// (a CNAB 240 table, a CNAB 400 table and the codes both share: the same code may mean different
// things in the two layouts), their descriptions, the remittance instruction codes and the texts
// of the reasons that come with an occurrence.
#include <string>

#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/codigos_familia_bradesco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_bradesco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_bradesco;

// The reasons of each occurrence: one group of texts for one or more values.
struct GrupoMotivos {
  TOrvoTipoOcorrencia tipos[3];
  int quantos_tipos;
  TListaTextos motivos;
  std::size_t quantos_motivos;
};

constexpr GrupoMotivos grupo_bradesco(std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                      TListaTextos motivos) {
  GrupoMotivos g{{}, 0, motivos, motivos.size()};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoMotivos kGruposMotivos[] = {
    grupo_bradesco({toRetornoAbatimentoCancelado, toRetornoAbatimentoConcedido, toRetornoVencimentoAlterado}, kSoP8),
    grupo_bradesco({toRetornoAlteracaoOutrosDadosRejeitada}, kOutrosDadosRejeitados),
    grupo_bradesco({toRetornoBaixadoInstAgencia}, kBaixadoInstAgencia),
    grupo_bradesco({toRetornoBaixadoViaArquivo}, kBaixadoViaArquivo),
    grupo_bradesco({toRetornoBaixaRejeitada}, kBaixaRejeitada),
    grupo_bradesco({toRetornoComandoRecusado}, kComandoRecusado),
    grupo_bradesco({toRetornoDebitoTarifas}, kDebitoTarifas),
    grupo_bradesco({toRetornoDesagendamentoDebitoAutomatico}, kDesagendamento),
    grupo_bradesco({toRetornoEntradaRejeitaCEPIrregular}, kCepIrregular),
    grupo_bradesco({toRetornoLiquidado}, kLiquidado),
    grupo_bradesco({toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoEmCartorio}, kLiquidadoAposBaixa),
    grupo_bradesco({toRetornoOcorrenciasDoSacado}, kOcorrenciasDoSacado),
    grupo_bradesco({toRetornoRegistroConfirmado}, kRegistroConfirmado),
    grupo_bradesco({toRetornoRegistroRecusado}, kRegistroRecusado),
};

bool so_digitos_bradesco(std::string_view texto) {
  if (texto.empty()) return false;
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoBradesco::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDoCodigoOcorrencia(kOcorrencias240, kOcorrenciasComuns, CodOcorrencia)
                                        : TipoDoCodigoOcorrencia(kOcorrencias400, kOcorrenciasComuns, CodOcorrencia);
}

std::string TOrvoBancoBradesco::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoDoTipoOcorrencia(kOcorrencias240, kOcorrenciasComuns, TipoOcorrencia)
                                        : CodigoDoTipoOcorrencia(kOcorrencias400, kOcorrenciasComuns, TipoOcorrencia);
}

std::string TOrvoBancoBradesco::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? DescricaoDoCodigoOcorrencia(kOcorrencias240, kOcorrenciasComuns, codigo)
                                        : DescricaoDoCodigoOcorrencia(kOcorrencias400, kOcorrenciasComuns, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoBradesco::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(familia_bradesco::kMovimentosLidos, CodOcorrencia);
}

std::string TOrvoBancoBradesco::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, TipoOcorrencia);
}

std::string TOrvoBancoBradesco::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                             const std::string& CodMotivo) {
  // A numeric code matches the rows of its number ("5" and "05" alike); a letter code only the
  // letter rows.
  const bool numerico = so_digitos_bradesco(CodMotivo);
  const int numero = numerico ? InteiroOuZero(CodMotivo) : -1;
  for (const GrupoMotivos& g : kGruposMotivos) {
    bool do_grupo = false;
    for (int i = 0; i < g.quantos_tipos; ++i) do_grupo = do_grupo || g.tipos[i] == TipoOcorrencia;
    if (!do_grupo) continue;
    for (std::size_t i = 0; i < g.quantos_motivos; ++i) {
      const TTextoDoCodigo& m = g.motivos[i];
      const bool linha_numerica = so_digitos_bradesco(m.codigo);
      if (numerico ? (linha_numerica && InteiroOuZero(m.codigo) == numero) : (!linha_numerica && CodMotivo == m.codigo))
        return foundation::TextoNativo(m.texto);
    }
    break;
  }
  return foundation::TextoNativo(CodMotivo + " - Outros Motivos");
}

}  // namespace orvo::boleto
