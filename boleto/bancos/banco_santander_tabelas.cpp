// boleto/bancos/banco_santander_tabelas.cpp — Santander: the occurrence codes of the return files
// (a table of each layout tried before the table both share), the remittance movement codes and
// the reasons that come with an occurrence. The component's LayoutRemessa chooses the layout.
#include <string>

#include "boleto/bancos/banco_santander.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_santander.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_santander;

// The movements CNAB 400 does not have: written there as an entry.
bool SoNoCnab240Santander(TOrvoTipoOcorrencia tipo) {
  return tipo == toRemessaConcederDesconto || tipo == toRemessaCancelarDesconto || tipo == toRemessaAlterarOutrosDados;
}

// The reasons of a refused entry or command in CNAB 240 (the bank's texts as it writes them).
constexpr const char* kRejeicoesSantander240[] = {
    nullptr,
    "Codigo do banco invalido",
    "Codigo do registro detalhe invalido",
    "Codigo do segmento invalido",
    "Codigo do movimento nao permitido para carteira",
    "Codigo do movimento invalido",
    "Tipo/numero de inscricao do beneficiário invalidos",
    "Agencia/Conta/DV invalidos",
    "Nosso numero invalido",
    "Nosso numero duplicado",
    "Carteira invalida",
    "Forma de cadastramento do titulo invalida",
    "Tipo de documento invalido",
    "Identificacao da emissao do boleto invalida",
    "Identificacao da distribuicao do boleto invalida",
    "Caracteristicas da cobranca incompativeis",
    "Data de vencimento invalida",
    "Data de vencimento anterior a data de emissao",
    "Vencimento fora do prazo de operacao",
    "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias",
    "Valor do titulo invalido",
    "Especie do titulo invalida",
    "Especie nao permitida para a carteira",
    "Aceite invalido",
    "Data de emissao invalida",
    "Data de emissao posterior a data de entrada",
    "Codigo de juros de mora invalido",
    "Valor/Taxa de juros de mora invalido",
    "Codigo do desconto invalido",
    "Valor do desconto maior ou igual ao valor do titulo ",
    "Desconto a conceder nao confere",
    "Concessao de desconto - ja existe desconto anterior",
    "Valor do IOF invalido",
    "Valor do abatimento invalido",
    "Valor do abatimento maior ou igual ao valor do titulo",
    "Abatimento a conceder nao confere",
    "Concessao de abatimento - ja existe abatimento anterior",
    "Codigo para protesto invalido",
    "Prazo para protesto invalido",
    "Pedido de protesto nao permitido para o titulo",
    "Titulo com ordem de protesto emitida",
    "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto",
    "Codigo para baixa/devolucao invalido",
    "Prazo para baixa/devolucao invalido",
    "Codigo da moeda invalido",
    "Nome do pagador nao informado",
    "Tipo/numero de inscricao do pagador invalidos",
    "Endereco do pagador nao informado",
    "CEP invalido",
    "CEP sem praca de cobranca /nao localizado",
    "CEP referente a um Banco Correspondente",
    "CEP incompativel com a unidade da federacao",
    "Unidade da federacao invalida",
    "Tipo/numero de inscricao do sacador/avalista invalidos",
    "Sacador/Avalista nao informado",
    "Nosso numero no Banco Correspondente nao informado",
    "Codigo do Banco Correspondente nao informado",
    "Codigo da multa invalido",
    "Data da multa invalida",
    "Valor/Percentual da multa invalido",
    "Movimento para titulo nao cadastrado",
    "Alteracao da agencia cobradora/dv invalida",
    "Tipo de impressao invalido",
    "Entrada para titulo ja cadastrado",
    "Numero da linha invalido",
    "A espécie de título não permite a instrução",
};

constexpr const char* kCanaisLiquidacaoSantander[] = {
    nullptr,
    "01-Por saldo",
    "02-Por conta",
    "03-No próprio banco",
    "04-Compensação eletrônica",
    "05-Compensação convencional",
    "06-Arquivo magnético",
    "07-Após feriado local",
    "08-Em cartório",
    "09-Pagamento Parcial",
};

const char* TextoDoMotivoSantander(TListaMotivos lista, int codigo) {
  for (const TMotivoBanco& m : lista)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

template <std::size_t N>
const char* TextoDaPosicaoSantander(const char* const (&lista)[N], int codigo) {
  return codigo > 0 && static_cast<std::size_t>(codigo) < N ? lista[codigo] : nullptr;
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoSantander::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kTiposSantander240, kOcorrenciasSantander, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kTiposSantander400, kOcorrenciasSantander, CodOcorrencia);
}

std::string TOrvoBancoSantander::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kTiposSantander240, kOcorrenciasSantander, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kTiposSantander400, kOcorrenciasSantander, TipoOcorrencia);
}

std::string TOrvoBancoSantander::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kDescricoesSantander240, kOcorrenciasSantander, codigo)
             : DescricaoDoCodigoOcorrencia(kDescricoesSantander400, kOcorrenciasSantander, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoSantander::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaSantander, CodOcorrencia);
}

std::string TOrvoBancoSantander::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  if (Boleto().LayoutRemessa == c400 && SoNoCnab240Santander(TipoOcorrencia)) return "01";
  return CodigoRemessaOuRegistrar(kRemessaSantander, TipoOcorrencia);
}

std::string TOrvoBancoSantander::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (Boleto().LayoutRemessa == c400) {
    if (const char* texto = TextoDoMotivoSantander(kMotivosSantander400, CodMotivo)) return foundation::TextoNativo(texto);
    return foundation::InteiroComZeros(CodMotivo, 3) + " - Outros Motivos";
  }
  switch (TipoOcorrencia) {
    case toRetornoComandoRecusado:
    case toRetornoRegistroRecusado: {
      const char* texto = TextoDaPosicaoSantander(kRejeicoesSantander240, CodMotivo);
      if (!texto) texto = TextoDoMotivoSantander(kRejeicoesSantander240Altas, CodMotivo);
      return texto ? foundation::TextoNativo(texto) : std::string();
    }
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro: {
      const char* texto = TextoDaPosicaoSantander(kCanaisLiquidacaoSantander, CodMotivo);
      return texto ? foundation::TextoNativo(texto) : std::string();
    }
    default: return foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
  }
}

}  // namespace orvo::boleto
