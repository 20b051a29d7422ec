// dfe/conversores_evento.cpp — the event types of the CT-e, MDF-e and BP-e families, not-mapped
// first; the codes are those of the shared event-code table.
#include "dfe/conversores_evento.h"

#include "dfe/qzd_conversao.h"

namespace orvo::dfe {

namespace {

using enum TOrvoTipoEvento;

constexpr TOrvoTipoEvento kEventosCTe[] = {
    teNaoMapeado,     teCCe,             teCancelamento,       teEPEC,
    teMultiModal,     teGTV,             teComprEntrega,       teCancComprEntrega,
    tePrestDesacordo, teMDFeAutorizado2, teMDFeCancelado2,     teCancPrestDesacordo,
    teInsucessoEntregaCTe, teCancInsucessoEntregaCTe, teRegistroPassagemMDFe,
    teVinculoPgto,    teCancVinculoPgto,
};

constexpr TOrvoTipoEvento kEventosMDFe[] = {
    teNaoMapeado,        teCancelamento,         teEncerramento,     teInclusaoCondutor,
    teInclusaoDFe,       tePagamentoOperacao,    teEncerramentoFisco, teRegistroPassagemBRId,
    teConfirmaServMDFe,  teAlteracaoPagtoServMDFe,
};

// No embarkation, seat change and excess baggage share their codes with MDF-e events.
constexpr TOrvoTipoEvento kEventosBPe[] = {
    teNaoMapeado, teCancelamento, teNaoEmbarque, teAlteracaoPoltrona, teExcessoBagagem,
};

}  // namespace

TOrvoTipoEvento TextoParaTipoEventoCTe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosCTe);
}

TOrvoTipoEvento TextoParaTipoEventoMDFe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosMDFe);
}

TOrvoTipoEvento TextoParaTipoEventoBPe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosBPe);
}

}  // namespace orvo::dfe
