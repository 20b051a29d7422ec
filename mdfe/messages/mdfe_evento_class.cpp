#include "mdfe/messages/mdfe_evento_class.h"

#include <string_view>

#include "dfe/textos_evento.h"
#include "platform/rtl/integer_text.h"

namespace orvo::mdfe {

namespace {

using enum TOrvoTipoEvento;

// The MDF-e's own event texts; the types every family writes alike are dfe's
// (dfe/textos_evento.h).
constexpr dfe::TTextoEvento kTextosEventoMDFe[] = {
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO MDF-e"},
    {teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e"},
    {tePagamentoOperacao, "Pagamento Operacao MDF-e"},
    {teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO"},
    {teConfirmaServMDFe, "Confirmacao Servico Transporte"},
    {teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe"},
};
constexpr dfe::TTextosEvento kTextosEvento(kTextosEventoMDFe);

}  // namespace

int32_t TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  int32_t uf = 0;
  return rtl::TryStrToInt(std::string_view(chMDFe).substr(0, 2), uf) ? uf : 0;
}

std::string TInfEvento::DescEvento() const { return kTextosEvento.Descricao(tpEvento); }

std::string TInfEvento::TipoEvento() const { return kTextosEvento.Codigo(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TOrvoTipoEvento TipoEvento) {
  return kTextosEvento.Titulo(TipoEvento);
}

}  // namespace orvo::mdfe
