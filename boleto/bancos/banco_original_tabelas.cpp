// boleto/bancos/banco_original_tabelas.cpp — Banco Original's occurrence and reason tables, read
// also by Industrial do Brasil and, reworded, by Sofisa through Itaú.
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "boleto/bancos/banco_original.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_original.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_original;

// The reasons of the lists given, in their order, as the bank's reason rows.
std::vector<TMotivoOriginal> lista_original(std::initializer_list<TListaTextos> listas) {
  std::vector<TMotivoOriginal> lista;
  for (TListaTextos l : listas)
    for (const TTextoDoCodigo& m : l) lista.push_back({m.codigo, m.texto});
  return lista;
}

}  // namespace

TOrvoTipoOcorrencia CodOcorrenciaToTipoOriginal(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasOriginal)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toTipoOcorrenciaNenhum;
}

std::string TipoOcorrenciaToDescricaoOriginal(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasOriginal)
    if (o.tipo == TipoOcorrencia) return std::string(o.descricao);
  return "Outras ocorrências";
}

const std::vector<TMotivoOriginal>& MotivosOriginal(TOrvoTipoOcorrencia TipoOcorrencia) {
  static const std::vector<TMotivoOriginal> baixa = lista_original({kMotivosBaixaRejeitadaOriginal});
  static const std::vector<TMotivoOriginal> instrucao =
      lista_original({kMotivosInstrucaoRejeitadaNumOriginal, kMotivosInstrucaoRejeitadaTxtOriginal});
  static const std::vector<TMotivoOriginal> entrada =
      lista_original({kMotivosRegistroRecusadoNumOriginal, kMotivosRegistroRecusadoTxtOriginal});
  static const std::vector<TMotivoOriginal> nenhum;
  switch (TipoOcorrencia) {
    case toRetornoBaixaRejeitada: return baixa;
    case toRetornoInstrucaoRejeitada: return instrucao;
    case toRetornoRegistroRecusado: return entrada;
    default: return nenhum;
  }
}

std::string CodMotivoRejeicaoToDescricaoOriginal(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  const std::vector<TMotivoOriginal>& lista = MotivosOriginal(TipoOcorrencia);
  if (lista.empty()) return {};
  // A number is its own code whatever its zeros ("4" is "04"); anything else is compared as written.
  const std::string codigo = rtl::Trim(CodMotivo);
  int32_t numero = 0;
  const bool numerico = !codigo.empty() && foundation::FiltrarDigitos(codigo) == codigo && rtl::TryStrToInt(codigo, numero);
  const std::string chave = numerico ? foundation::InteiroComZeros(numero, 2) : codigo;
  for (const TMotivoOriginal& m : lista)
    if (m.codigo == chave) return std::string(m.texto);
  return foundation::CompletarAEsquerda(numerico ? chave : CodMotivo, 2, U'0') + " - Outros motivos";
}

}  // namespace orvo::boleto
