#include "cte/messages/cte_evento_class.h"

#include <string_view>

#include "dfe/textos_evento.h"
#include "platform/rtl/integer_text.h"

namespace orvo::cte {

namespace {

using enum TOrvoTipoEvento;

// The CT-e's own event texts; the types every family writes alike are dfe's
// (dfe/textos_evento.h).
constexpr dfe::TTextoEvento kTextosEventoCTe[] = {
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    {teCancCteComplementar, "Cancelado CTe Complementar"},
    {teCTeSubstituicao, "CTe de Substituicao"},
    {teCTeAnulacao, "CTe de Anulacao"},
    {teLiberacaoEPEC, "Liberacao de EPEC"},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento"},
    {teAutorizadoRedespacho, "Autorizado Redespacho"},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario"},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao"},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal"},
    {teComprEntrega, "Comprovante de Entrega do CT-e"},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e"},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo"},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e"},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e"},
    {teVinculoPgto, "Vinculacao do Pagamento"},
    {teCancVinculoPgto, "Cancelamento da vinculacao do pagamento"},
};
constexpr dfe::TTextosEvento kTextosEvento(kTextosEventoCTe);

}  // namespace

int32_t TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  int32_t uf = 0;
  return rtl::TryStrToInt(std::string_view(chCTe).substr(0, 2), uf) ? uf : 0;
}

std::string TInfEvento::DescEvento() const { return kTextosEvento.Descricao(tpEvento); }

std::string TInfEvento::TipoEvento() const { return kTextosEvento.Codigo(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TOrvoTipoEvento TipoEvento) {
  return kTextosEvento.Titulo(TipoEvento);
}

}  // namespace orvo::cte
