#include "nfe/events/nfe_evento_class.h"

#include <array>

#include "dfe/qzd_conversao.h"

namespace orvo::nfe {

namespace {

using enum TOrvoTipoEvento;

// The descEvento text and the display title of each event type that has them; a title left
// empty is the description itself.
struct TextosDoEvento {
  TOrvoTipoEvento tipo;
  std::string_view descricao;
  std::string_view titulo;
};

constexpr std::array kTextosDoEvento{
    TextosDoEvento{teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    TextosDoEvento{teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    TextosDoEvento{teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    TextosDoEvento{teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    TextosDoEvento{teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    TextosDoEvento{teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    TextosDoEvento{teEncerramento, "Encerramento", "ENCERRAMENTO"},
    TextosDoEvento{teEPEC, "EPEC", "EPEC"},
    TextosDoEvento{teEPECNFe, "EPEC", "EPEC"},
    TextosDoEvento{teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    TextosDoEvento{teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    TextosDoEvento{teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    TextosDoEvento{teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    TextosDoEvento{teRegistroCTe, "CT-e Autorizado para NF-e", ""},
    TextosDoEvento{teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", ""},
    TextosDoEvento{teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", ""},
    TextosDoEvento{teCTeCancelado, "CT-e Cancelado", ""},
    TextosDoEvento{teMDFeCancelado, "MDF-e Cancelado", ""},
    TextosDoEvento{teMDFeCancelado2, "MDF-e Cancelado", ""},
    TextosDoEvento{teVistoriaSuframa, "Vistoria SUFRAMA", ""},
    TextosDoEvento{tePedProrrog1, "Pedido de Prorrogacao", ""},
    TextosDoEvento{tePedProrrog2, "Pedido de Prorrogacao", ""},
    TextosDoEvento{teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", ""},
    TextosDoEvento{teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", ""},
    TextosDoEvento{teEventoFiscoPP1, "Evento Fisco", ""},
    TextosDoEvento{teEventoFiscoPP2, "Evento Fisco", ""},
    TextosDoEvento{teEventoFiscoCPP1, "Evento Fisco", ""},
    TextosDoEvento{teEventoFiscoCPP2, "Evento Fisco", ""},
    TextosDoEvento{teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    TextosDoEvento{teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", ""},
    TextosDoEvento{teCTeAutorizado, "CT-e Autorizado", ""},
    TextosDoEvento{teMDFeAutorizado, "MDF-e Autorizado", ""},
    TextosDoEvento{teMDFeAutorizado2, "MDF-e Autorizado", ""},
    TextosDoEvento{teCancSubst, "Cancelamento por substituicao", ""},
    TextosDoEvento{teComprEntrega, "Comprovante de Entrega do CT-e", ""},
    TextosDoEvento{teComprEntregaNFe, "Comprovante de Entrega da NF-e", ""},
    TextosDoEvento{teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", ""},
    TextosDoEvento{teAtorInteressadoNFe, "Ator interessado na NF-e", ""},
    TextosDoEvento{teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", ""},
    TextosDoEvento{teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", ""},
    TextosDoEvento{teConcFinanceira, "ECONF", ""},
    TextosDoEvento{teCancConcFinanceira, "Cancelamento Conciliação Financeira", ""},
    TextosDoEvento{teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento"},
    TextosDoEvento{tePagIntegLibCredPresAdq,
                   "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente", ""},
    TextosDoEvento{teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção", ""},
    TextosDoEvento{tePerecPerdaRouboFurtoTranspContratFornec,
                   "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", ""},
    TextosDoEvento{teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado", ""},
    TextosDoEvento{teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido", ""},
    TextosDoEvento{teDestItemConsPessoal, "Destinação de item para consumo pessoal", ""},
    TextosDoEvento{tePerecPerdaRouboFurtoTranspContratAqu,
                   "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", ""},
    TextosDoEvento{teAceiteDebitoApuracaoNotaCredito, "Aceite de débito na apuração por emissão de nota de crédito",
                   ""},
    TextosDoEvento{teImobilizacaoItem, "Imobilização de Item", ""},
    TextosDoEvento{teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível", ""},
    TextosDoEvento{teSolicApropCredBensServicos,
                   "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do "
                   "adquirente",
                   ""},
    TextosDoEvento{teManifPedTransfCredIBSSucessao,
                   "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", ""},
    TextosDoEvento{teManifPedTransfCredCBSSucessao,
                   "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", ""},
    TextosDoEvento{teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega", ""},
};

const TextosDoEvento* TextosDe(TOrvoTipoEvento tipo) {
  for (const auto& textos : kTextosDoEvento)
    if (textos.tipo == tipo) return &textos;
  return nullptr;
}

}  // namespace

void TDetEvento::SetxCondUso(std::string_view valor) {
  FxCondUso = valor.empty() ? std::string(kCondicoesDeUsoCCe) : std::string(valor);
}

int TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  return detail::TextoParaInteiroOuZero(std::string_view(chNFe).substr(0, 2));
}

std::string TInfEvento::DescEvento() const {
  const TextosDoEvento* textos = TextosDe(tpEvento);
  return textos ? std::string(textos->descricao) : std::string();
}

std::string TInfEvento::TipoEvento() const {
  try {
    return dfe::TipoEventoParaCodigo(tpEvento);
  } catch (const std::exception&) {
    return {};
  }
}

std::string TInfEvento::DescricaoTipoEvento(TOrvoTipoEvento TipoEvento) {
  const TextosDoEvento* textos = TextosDe(TipoEvento);
  if (!textos) return "Não Definido";
  return std::string(textos->titulo.empty() ? textos->descricao : textos->titulo);
}

}  // namespace orvo::nfe
