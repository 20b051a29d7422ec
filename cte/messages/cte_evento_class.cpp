#include "cte/messages/cte_evento_class.h"

#include <array>
#include <string_view>

#include "platform/rtl/integer_text.h"

namespace orvo::cte {

namespace {

using enum TOrvoTipoEvento;

// The descEvento text and the printed name of each event type that has them; a name left
// empty is the description itself.
struct TextosDoEvento {
  TOrvoTipoEvento tipo;
  std::string_view descricao;
  std::string_view titulo;
};

constexpr std::array kTextosDoEvento{
    TextosDoEvento{teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    TextosDoEvento{teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    TextosDoEvento{teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    TextosDoEvento{teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    TextosDoEvento{teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    TextosDoEvento{teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    TextosDoEvento{teEncerramento, "Encerramento", "ENCERRAMENTO"},
    TextosDoEvento{teEPEC, "EPEC", ""},
    TextosDoEvento{teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    TextosDoEvento{teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    TextosDoEvento{teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    TextosDoEvento{teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    TextosDoEvento{teEPECNFe, "EPEC", ""},
    TextosDoEvento{teRegistroCTe, "CT-e Autorizado para NF-e", ""},
    TextosDoEvento{teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", ""},
    TextosDoEvento{teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", ""},
    TextosDoEvento{teCTeCancelado, "CT-e Cancelado", ""},
    TextosDoEvento{teMDFeCancelado, "MDF-e Cancelado", ""},
    TextosDoEvento{teMDFeCancelado2, "MDF-e Cancelado", ""},
    TextosDoEvento{teVistoriaSuframa, "Vistoria SUFRAMA", ""},
    TextosDoEvento{teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", ""},
    TextosDoEvento{teCTeAutorizado, "CT-e Autorizado", ""},
    TextosDoEvento{teMDFeAutorizado, "MDF-e Autorizado", ""},
    TextosDoEvento{teMDFeAutorizado2, "MDF-e Autorizado", ""},
    TextosDoEvento{tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    TextosDoEvento{teGTV, "Informacoes da GTV", "Informações da GTV"},
    TextosDoEvento{teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    TextosDoEvento{teCancCteComplementar, "Cancelado CTe Complementar", ""},
    TextosDoEvento{teCTeSubstituicao, "CTe de Substituicao", ""},
    TextosDoEvento{teCTeAnulacao, "CTe de Anulacao", ""},
    TextosDoEvento{teLiberacaoEPEC, "Liberacao de EPEC", ""},
    TextosDoEvento{teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", ""},
    TextosDoEvento{teAutorizadoRedespacho, "Autorizado Redespacho", ""},
    TextosDoEvento{teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", ""},
    TextosDoEvento{teAutorizadoSubcontratacao, "Autorizado Subcontratacao", ""},
    TextosDoEvento{teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", ""},
    TextosDoEvento{teComprEntrega, "Comprovante de Entrega do CT-e", ""},
    TextosDoEvento{teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", ""},
    TextosDoEvento{teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", ""},
    TextosDoEvento{teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", ""},
    TextosDoEvento{teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", ""},
    TextosDoEvento{teVinculoPgto, "Vinculacao do Pagamento", ""},
    TextosDoEvento{teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", ""},
};

const TextosDoEvento* TextosDe(TOrvoTipoEvento tipo) {
  for (const auto& textos : kTextosDoEvento)
    if (textos.tipo == tipo) return &textos;
  return nullptr;
}

}  // namespace

int32_t TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  int32_t uf = 0;
  return rtl::TryStrToInt(std::string_view(chCTe).substr(0, 2), uf) ? uf : 0;
}

std::string TInfEvento::DescEvento() const {
  const TextosDoEvento* textos = TextosDe(tpEvento);
  return textos ? std::string(textos->descricao) : std::string();
}

std::string TInfEvento::TipoEvento() const {
  try {
    return dfe::TipoEventoParaTexto(tpEvento);
  } catch (const std::exception&) {
    return {};
  }
}

std::string TInfEvento::DescricaoTipoEvento(TOrvoTipoEvento TipoEvento) {
  const TextosDoEvento* textos = TextosDe(TipoEvento);
  if (!textos) return "Não Definido";
  return std::string(textos->titulo.empty() ? textos->descricao : textos->titulo);
}

}  // namespace orvo::cte
