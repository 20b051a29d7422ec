// boleto/bancos/motivos_familia_bradesco.h — the reason texts the return files of the Bradesco
// family's CNAB 400 layouts share (HSBC with Banco do Nordeste and Bic, Uniprime, Banco Alfa, Sicoob
// through Bradesco, Unicred RS and the banks of Sisprime's language), one list per occurrence; a
// bank states only the rows where it departs, searched before the list.
#pragma once
#include <span>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/familia_bradesco.h"

namespace orvo::boleto {

namespace familia_bradesco {

// The lists, written from bancos/textos/familia_bradesco.txt.
using namespace textos::familia_bradesco;

}  // namespace familia_bradesco

// The text of a reason: the bank's own rows first, then its family's list; none when neither
// lists the code.
inline const char* MotivoDaFamilia(TListaMotivos proprios, TListaMotivos familia,
                                   int codigo) {
  for (const auto* lista : {&proprios, &familia})
    for (const TMotivoBanco& m : *lista)
      if (m.codigo == codigo) return m.texto;
  return nullptr;
}

// The reasons a bank of the family gives with one occurrence: its own rows, searched first, then
// the family's list they complete (none: the bank's rows are the whole list).
struct TMotivosDaOcorrencia {
  TOrvoTipoOcorrencia tipo;
  TListaMotivos proprios;
  TListaMotivos familia{};
};

// The text of a reason given with an occurrence: the first list of that occurrence decides; none
// when no list is of that occurrence or its list does not give the code.
inline const char* MotivoDaOcorrencia(std::span<const TMotivosDaOcorrencia> listas, TOrvoTipoOcorrencia tipo,
                                      int codigo) {
  for (const TMotivosDaOcorrencia& l : listas)
    if (l.tipo == tipo) return MotivoDaFamilia(l.proprios, l.familia, codigo);
  return nullptr;
}

}  // namespace orvo::boleto
