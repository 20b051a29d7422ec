#include "nfe/events/nfe_evento_class.h"

#include "dfe/textos_evento.h"

namespace orvo::nfe {

namespace {

using enum TOrvoTipoEvento;

// The NF-e's own event texts; the types every family writes alike are dfe's
// (dfe/textos_evento.h).
constexpr dfe::TTextoEvento kTextosEventoNFe[] = {
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {tePedProrrog1, "Pedido de Prorrogacao"},
    {tePedProrrog2, "Pedido de Prorrogacao"},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao"},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao"},
    {teEventoFiscoPP1, "Evento Fisco"},
    {teEventoFiscoPP2, "Evento Fisco"},
    {teEventoFiscoCPP1, "Evento Fisco"},
    {teEventoFiscoCPP2, "Evento Fisco"},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teCancSubst, "Cancelamento por substituicao"},
    {teComprEntrega, "Comprovante de Entrega do CT-e"},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e"},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e"},
    {teAtorInteressadoNFe, "Ator interessado na NF-e"},
    {teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e"},
    {teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e"},
    {teConcFinanceira, "ECONF"},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira"},
    {teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento"},
    {tePagIntegLibCredPresAdq,
     "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente"},
    {teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção"},
    {tePerecPerdaRouboFurtoTranspContratFornec,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor"},
    {teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado"},
    {teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido"},
    {teDestItemConsPessoal, "Destinação de item para consumo pessoal"},
    {tePerecPerdaRouboFurtoTranspContratAqu,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente"},
    {teAceiteDebitoApuracaoNotaCredito, "Aceite de débito na apuração por emissão de nota de crédito"},
    {teImobilizacaoItem, "Imobilização de Item"},
    {teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível"},
    {teSolicApropCredBensServicos,
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do "
     "adquirente"},
    {teManifPedTransfCredIBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão"},
    {teManifPedTransfCredCBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão"},
    {teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega"},
};
constexpr dfe::TTextosEvento kTextosEvento(kTextosEventoNFe);

}  // namespace

void TDetEvento::SetxCondUso(std::string_view valor) {
  FxCondUso = valor.empty() ? std::string(kCondicoesDeUsoCCe) : std::string(valor);
}

int TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  return detail::TextoParaInteiroOuZero(std::string_view(chNFe).substr(0, 2));
}

std::string TInfEvento::DescEvento() const { return kTextosEvento.Descricao(tpEvento); }

std::string TInfEvento::TipoEvento() const { return kTextosEvento.Codigo(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TOrvoTipoEvento TipoEvento) {
  return kTextosEvento.Titulo(TipoEvento);
}

}  // namespace orvo::nfe
