// nfse/model/nfse_respostas.cpp — clearing the responses before an operation fills them.
#include "nfse/model/nfse_respostas.h"

#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// Removes and frees the items from the last to the first.
template <class Lista>
void Esvaziar(Lista& lista) {
  for (int i = lista.Count() - 1; i >= 0; --i) lista.Delete(i);
}

}  // namespace

void TNFSeWebserviceResponse::Clear() {
  Situacao.clear();
  DescSituacao.clear();
  NumeroLote.clear();
  NumeroNota.clear();
  SerieNota.clear();
  idNota.clear();
  idRps.clear();
  Link.clear();
  Protocolo.clear();
  NumeroRps.clear();
  SerieRps.clear();
  idEvento.clear();
  HtmlRetorno.clear();
  EnvelopeEnvio.clear();
  EnvelopeRetorno.clear();
  ArquivoEnvio.clear();
  ArquivoRetorno.clear();
  Sucesso = false;
  SucessoCanc = false;
  Data = 0;
  DataCanc = 0;
  tpEvento = TtpEvento::teCancelamento;
  nSeqEvento = 0;
  Esvaziar(Erros);
  Esvaziar(Alertas);
  Esvaziar(Resumos);
}

void TNFSeEmiteResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  MaxRps = 0;
  MinRps = 0;
  ModoEnvio = TmodoEnvio::meLoteAssincrono;
  CodigoVerificacao.clear();
  NomeArq.clear();
}

void TNFSeConsultaSituacaoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpEvento = TtpEvento::teNenhum;
}

void TNFSeConsultaLoteRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodigoVerificacao.clear();
}

bool TNFSeCancelamento::Cancelada() const { return DataHora > 0 && !rtl::TrimView(Motivo).empty(); }

void TNFSeConsultaNFSeporRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  TipoRps.clear();
  CodigoVerificacao.clear();
  NumNotaSubstituidora.clear();
  CNPJCPFTomador.clear();
  Cancelamento = TNFSeCancelamento{};
  InfConsultaNFSe = TInfConsultaNFSe{};
}

void TNFSeConsultaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  InfConsultaNFSe = TInfConsultaNFSe{};
  Metodo = TMetodo::tmConsultarNFSe;
}

void TNFSeConsultaLinkNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = TMetodo::tmConsultarLinkNFSe;
  FInfConsultaLinkNFSe = TInfConsultaLinkNFSe{};
}

void TNFSeCancelaNFSeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  InfCancelamento = TInfCancelamento{};
  FRetCancelamento = TRetCancelamento{};
}

void TNFSeGerarTokenResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = 0;
}

void TNFSeEnviarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Token.clear();
  DataExpiracao = 0;
}

void TNFSeConsultarEventoResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  ChaveNFSe.clear();
  tpEvento = TtpEvento::teNenhum;
  nSeqEvento = 0;
}

void TNFSeConsultarDFeResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  NSU = -1;
  ChaveNFSe.clear();
  Cnpj.clear();
}

void TNFSeConsultarParamResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  tpParamMunic = TParamMunic::pmConvenio;
  CodigoMunicipio = 0;
  CodigoServico.clear();
  NumeroBeneficio.clear();
  Competencia = 0;
  Parametros.Clear();
}

void TNFSeConsultarSeqRpsResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  CodCid.clear();
  IMPrestador.clear();
  CPFCNPJRemetente.clear();
  NroUltimoRps = 0;
}

void TNFSeObterDANFSEResponse::Clear() {
  TNFSeWebserviceResponse::Clear();
  Metodo = TMetodo::tmObterDANFSE;
  ChaveNFSe.clear();
}

}  // namespace orvo::nfse
