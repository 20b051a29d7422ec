// dfe/textos_evento.cpp — the event texts every DF-e family writes alike, and the reading of a
// family's table.
#include "dfe/textos_evento.h"

#include <exception>

namespace orvo::dfe {

namespace {

using enum TOrvoTipoEvento;

// The types the NF-e, CT-e and MDF-e all know with the same texts (each names its cancellation
// its own way, so teCancelamento is a row of each family).
constexpr TTextoEvento kTextosEventoComuns[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC"},
    {teEPECNFe, "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado"},
    {teMDFeCancelado2, "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, "CT-e Autorizado"},
    {teMDFeAutorizado, "MDF-e Autorizado"},
    {teMDFeAutorizado2, "MDF-e Autorizado"},
};

const TTextoEvento* LinhaDoTipo(std::span<const TTextoEvento> linhas, TOrvoTipoEvento tipo) {
  for (const TTextoEvento& linha : linhas)
    if (linha.tipo == tipo) return &linha;
  return nullptr;
}

}  // namespace

const TTextoEvento* TTextosEvento::Linha(TOrvoTipoEvento tipo) const {
  const TTextoEvento* linha = LinhaDoTipo(FLinhas, tipo);
  return linha ? linha : LinhaDoTipo(kTextosEventoComuns, tipo);
}

std::string TTextosEvento::Codigo(TOrvoTipoEvento tipo) const {
  try {
    return TipoEventoParaTexto(tipo);
  } catch (const std::exception&) {
    return {};
  }
}

std::string TTextosEvento::Descricao(TOrvoTipoEvento tipo) const {
  const TTextoEvento* linha = Linha(tipo);
  return linha ? std::string(linha->descricao) : std::string();
}

std::string TTextosEvento::Titulo(TOrvoTipoEvento tipo) const {
  const TTextoEvento* linha = Linha(tipo);
  if (!linha) return "Não Definido";
  return std::string(linha->titulo.empty() ? linha->descricao : linha->titulo);
}

}  // namespace orvo::dfe
