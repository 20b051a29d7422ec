// boleto/bancos/tabelas_sisprime.h — the code language Sisprime's files speak, which other banks'
// files speak too (BMP Money Plus whole, Sulcredi and Bocom BBM in part): the return occurrences
// of each remittance layout, the instruction codes of a remittance read back, and the texts of the
// reasons that come with an occurrence.
//
// The banks differ only in a few reason texts; those are rows of each bank's own list, looked up
// before the lists all of them share, so a bank is told apart by its rows and never by a test in
// the code.
#pragma once
#include <span>
#include <string>

#include "boleto/bancos/codigos_familia_bradesco.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/bancos/textos/tabelas_sisprime.h"
#include "boleto/boleto_conversao.h"
#include "boleto/ocorrencias.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::boleto {

// The tables of the language, written from bancos/textos/tabelas_sisprime.txt: the return
// occurrences of a CNAB 400 and of a CNAB 240 file; the reasons the banks share besides the
// Bradesco family's lists (the command refused, the fees); each bank's own wording.
using textos::tabelas_sisprime::kOcorrencias400Sisprime;
using textos::tabelas_sisprime::kOcorrencias240Sisprime;
using textos::tabelas_sisprime::kMotivosComandoRecusadoSisprime;
using textos::tabelas_sisprime::kMotivosDebitoTarifasSisprime;
using textos::tabelas_sisprime::kMotivosPropriosSisprime;
using textos::tabelas_sisprime::kMotivosPropriosMoneyPlus;
using textos::tabelas_sisprime::kMotivosPropriosSulcredi;
using textos::tabelas_sisprime::kMotivosPropriosBocomBBM;

// The banks whose files speak this language.
enum class TBancoTabelasSisprime { Sisprime, MoneyPlus, Sulcredi, BocomBBM };

// The value an instruction code of a remittance reads as (register for a code not listed): the
// Bradesco family's.
inline constexpr const auto& kMovimentosLidosSisprime = familia_bradesco::kMovimentosLidos;

// The tables of one bank of the language. Occurrences are read and written in the column of the
// remittance layout given (a CNAB 400 return is always read under c400); reasons and the
// remittance codes read back do not depend on it.
class TTabelasSisprime {
 public:
  explicit TTabelasSisprime(TBancoTabelasSisprime ABanco);

  // The value of a return occurrence code; toRetornoOutrasOcorrencias for a code the layout's
  // column does not give a value.
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(TOrvoLayoutRemessa ALayout, int CodOcorrencia) const;
  // The code of a value in the layout's column ("02" for a value the column does not hold).
  std::string TipoOcorrenciaToCod(TOrvoLayoutRemessa ALayout, TOrvoTipoOcorrencia TipoOcorrencia) const;
  // The text of the code TipoOcorrenciaToCod gives, in the layout's column; empty without one.
  std::string TipoOcorrenciaToDescricao(TOrvoLayoutRemessa ALayout, TOrvoTipoOcorrencia TipoOcorrencia) const;
  // The value of a remittance instruction code (toRemessaRegistrar for a code not listed).
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) const;
  // The text of a reason that came with an occurrence of the value given; a reason not listed is
  // its code in two digits (a longer code keeps its first two) and " - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) const;

 private:
  dfe::TLinhasDeCodigos<TOrvoTipoOcorrencia> FProprios;
};

}  // namespace orvo::boleto
