// dfe/evento_nfe.cpp — the NF-e event converter.
#include "dfe/evento_nfe.h"

#include "dfe/qzd_conversao.h"

namespace orvo::dfe {

namespace {

// The NF-e events, not-mapped first; the codes are those of the shared event-code table.
constexpr TOrvoTipoEvento kEventosNFe[] = {
    TOrvoTipoEvento::teNaoMapeado,
    TOrvoTipoEvento::teCCe,
    TOrvoTipoEvento::teCancelamento,
    TOrvoTipoEvento::teCancSubst,
    TOrvoTipoEvento::teEPECNFe,
    TOrvoTipoEvento::tePedProrrog1,
    TOrvoTipoEvento::tePedProrrog2,
    TOrvoTipoEvento::teCanPedProrrog1,
    TOrvoTipoEvento::teCanPedProrrog2,
    TOrvoTipoEvento::teManifDestConfirmacao,
    TOrvoTipoEvento::teManifDestCiencia,
    TOrvoTipoEvento::teManifDestDesconhecimento,
    TOrvoTipoEvento::teManifDestOperNaoRealizada,
    TOrvoTipoEvento::teRegistroCTe,
    TOrvoTipoEvento::teMDFeAutorizadoComCTe,
    TOrvoTipoEvento::teAverbacaoExportacao,
    TOrvoTipoEvento::teVistoriaSuframa,
    TOrvoTipoEvento::teConfInternalizacao,
    TOrvoTipoEvento::teComprEntrega,
    TOrvoTipoEvento::teRegPasAutMDFeComCte,
    TOrvoTipoEvento::teRegPasNfeProMDFe,
    TOrvoTipoEvento::teCancelamentoMDFeAutComCTe,
    TOrvoTipoEvento::teMDFeAutorizado,
    TOrvoTipoEvento::teComprEntregaNFe,
    TOrvoTipoEvento::teCancComprEntregaNFe,
    TOrvoTipoEvento::teAtorInteressadoNFe,
    TOrvoTipoEvento::teComprEntregaCTe,
    TOrvoTipoEvento::teCancComprEntregaCTe,
    TOrvoTipoEvento::teCTeCancelado,
    TOrvoTipoEvento::teInsucessoEntregaNFe,
    TOrvoTipoEvento::teCancInsucessoEntregaNFe,
    TOrvoTipoEvento::teRegPasNfeProMDFeCte,
    TOrvoTipoEvento::teRegistroPassagemNFe,
    TOrvoTipoEvento::teConcFinanceira,
    TOrvoTipoEvento::teCancConcFinanceira,
    TOrvoTipoEvento::teRegistroPassagemMDFe,
    TOrvoTipoEvento::teCancGenerico,
    TOrvoTipoEvento::tePagIntegLibCredPresAdq,
    TOrvoTipoEvento::teImporALCZFM,
    TOrvoTipoEvento::tePerecPerdaRouboFurtoTranspContratFornec,
    TOrvoTipoEvento::teFornecNaoRealizPagAntec,
    TOrvoTipoEvento::teSolicApropCredPres,
    TOrvoTipoEvento::teDestItemConsPessoal,
    TOrvoTipoEvento::tePerecPerdaRouboFurtoTranspContratAqu,
    TOrvoTipoEvento::teAceiteDebitoApuracaoNotaCredito,
    TOrvoTipoEvento::teImobilizacaoItem,
    TOrvoTipoEvento::teSolicApropCredCombustivel,
    TOrvoTipoEvento::teSolicApropCredBensServicos,
    TOrvoTipoEvento::teManifPedTransfCredIBSSucessao,
    TOrvoTipoEvento::teManifPedTransfCredCBSSucessao,
    TOrvoTipoEvento::teAtualizacaoDataPrevisaoEntrega,
};

}  // namespace

TOrvoTipoEvento TextoParaTipoEventoNFe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosNFe);
}

}  // namespace orvo::dfe
