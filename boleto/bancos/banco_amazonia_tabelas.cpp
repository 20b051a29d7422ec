// boleto/bancos/banco_amazonia_tabelas.cpp — Banco da Amazônia: the occurrence codes of its CNAB 240
// and CNAB 400 returns (a table per layout tried before the table both share), their texts, and the
// texts of the reasons by group of occurrences.
#include <string>

#include "boleto/bancos/banco_amazonia.h"
#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_amazonia.h"
#include "boleto/boleto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_amazonia;

std::string texto_amazonia(TListaMotivos lista, int codigo) {
  for (const TMotivoBanco& t : lista)
    if (t.codigo == codigo) return t.texto;
  return {};
}

}  // namespace

std::string TOrvoBancoAmazonia::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasAmazonia240, kOcorrenciasAmazoniaComum, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasAmazonia400, kOcorrenciasAmazoniaComum, TipoOcorrencia);
}

TOrvoTipoOcorrencia TOrvoBancoAmazonia::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrenciasAmazonia240, kOcorrenciasAmazoniaComum, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrenciasAmazonia400, kOcorrenciasAmazoniaComum, CodOcorrencia);
}

std::string TOrvoBancoAmazonia::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  const bool cnab240 = Boleto().LayoutRemessa == c240;
  std::optional<TLinhaOcorrencia> linha = cnab240 ? LinhaDoCodigoOcorrencia(kOcorrenciasAmazonia240, codigo)
                                        : LinhaDoCodigoOcorrencia(kOcorrenciasAmazonia400, codigo);
  if (linha && !linha->descricao.empty()) return foundation::TextoNativo(linha->descricao);
  return cnab240 ? texto_amazonia(kTextosAmazonia240, codigo) : texto_amazonia(kTextosAmazonia400, codigo);
}

std::string TOrvoBancoAmazonia::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada:
    case toRetornoDebitoEmConta:
      if (CodMotivo == 15)
        return Boleto().LayoutRemessa == c240 ? "15-Título Excluído" : "15-Protestado";
      return texto_amazonia(kMotivosBaixa, CodMotivo);
    case toRetornoComandoRecusado: return texto_amazonia(kMotivosRecusa, CodMotivo);
    case toRetornoDebitoTarifas: return MotivoTarifaCnab240(CodMotivo);
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoTituloPagoEmCheque: return texto_amazonia(kMotivosLiquidacao, CodMotivo);
    case toRetornoRegistroConfirmado: return texto_amazonia(kMotivosConfirmacao, CodMotivo);
    case toRetornoTipoCobrancaAlterado: return texto_amazonia(kMotivosTipoCobranca, CodMotivo);
    default: return {};
  }
}

}  // namespace orvo::boleto
