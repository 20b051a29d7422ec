// boleto/ws/ws_sicoob_v2.cpp — the Sicoob version 2 writer and reader.
#include "boleto/ws/ws_sicoob_v2.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/ocorrencias.h"
#include "boleto/retorno_ws.h"
#include "boleto/ws/ws_sicoob_v3.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

std::string AparadoSicoobV2(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

std::string FusoSicoobV2(int minutos) {
  int total = std::abs(minutos) % (24 * 60);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%c%02d:%02d", minutos < 0 ? '-' : '+', total / 60, total % 60);
  return texto;
}

void RejeitarSicoobV2(TOrvoBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem) {
  TOrvoBoletoRejeicao* rejeicao = r.CriarRejeicaoLista();
  rejeicao->Codigo = codigo;
  rejeicao->Mensagem = mensagem;
}

// Rule S of the instructions: SeuNumero, else the document number (both trimmed), else the
// printed nosso número.
std::string SeuNumeroInstrucaoSicoobV2(TOrvoBoleto& boleto, TOrvoTitulo& t) {
  std::string seu = rtl::Trim(t.SeuNumero);
  if (!seu.empty()) return seu;
  std::string documento = rtl::Trim(t.NumeroDocumento);
  if (!documento.empty()) return documento;
  return NossoNumeroImpressoSicoob(boleto, t);
}

// The three members that name the slip in every instruction and write-off.
std::unique_ptr<TOrvoJSONObject> IdentificacaoSicoobV2(TOrvoBoleto& boleto, TOrvoTitulo& t) {
  auto json = std::make_unique<TOrvoJSONObject>();
  json->AddPair("numeroContrato", InteiroSicoob(boleto.Cedente().CodigoCedente, 0, "CodigoCedente"), true);
  json->AddPair("modalidade", InteiroSicoob(boleto.Cedente().Modalidade, 1, "Modalidade"), true);
  int64_t nosso = 0;
  if (!rtl::TryStrToInt64(NossoNumeroImpressoSicoob(boleto, t), nosso)) nosso = 0;
  json->AddPair("nossoNumero", nosso, true);
  return json;
}

// The path and method of an instruction; an empty path for one the bank has no call for.
struct TInstrucaoSicoobV2 {
  const char* caminho;
  TMetodoHTTP metodo;
};

TInstrucaoSicoobV2 InstrucaoSicoobV2(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return {"/boletos/baixa", htPATCH};
    case toRemessaConcederDesconto:
    case toRemessaAlterarDesconto: return {"/boletos/descontos", htPATCH};
    case toRemessaAlterarVencimento: return {"/boletos/prorrogacoes/data-vencimento", htPATCH};
    case toRemessaProtestar: return {"/boletos/protestos", htPOST};
    case toRemessaSustarProtesto: return {"/boletos/protestos", htDELETE};
    case toRemessaAlterarSeuNumero: return {"/boletos/seu-numero", htPATCH};
    case toRemessaCobrarJurosMora:
    case toRemessaAlterarJurosMora: return {"/boletos/encargos/juros-mora", htPATCH};
    case toRemessaAlterarMulta: return {"/boletos/encargos/multas", htPATCH};
    case toRemessaAlterarValorAbatimento: return {"/boletos/abatimentos", htPATCH};
    case toRemessaAlterarEspecieTitulo: return {"/boletos/especie-documento", htPATCH};
    case toRemessaExcluirNegativacaoSerasaBaixar: return {"/boletos/negativacoes", htDELETE};
    case toRemessaPedidoNegativacao: return {"/boletos/negativacoes", htPOST};
    case toRemessaExcluirNegativacaoBaixar: return {"/boletos/negativacoes", htPATCH};
    default: return {"", htPATCH};
  }
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

std::string TBoletoW_Sicoob::Data(rtl::TDateTime AData) const {
  const TDestinoLogWS& relogio = FBoletoWS.DestinoLog();
  std::string fuso = relogio.Deslocamento ? FusoSicoobV2(relogio.Deslocamento(AData)) : foundation::FusoHorarioDoSistema();
  return foundation::DataHoraIsoComZ(fuso, false, AData);
}

void TBoletoW_Sicoob::DefinirURL() {
  const TEnderecoSicoob& endereco = EnderecoSicoob();
  switch (FDFeSSL.Ambiente) {
    case tawsProducao: FPURL->URLProducao = endereco.URLProducao + "/cobranca-bancaria/v2"; break;
    case tawsHomologacao:
      FPURL->URLHomologacao = endereco.URLSandBox + "/sicoob/sandbox/cobranca-bancaria/v2";
      break;
    case tawsSandBox: break;
  }
  TOperacao operacao = FDFeSSL.Operacao;
  // A write-off, an instruction or a query without a nosso número would address another slip
  // (or none): refused before any request.
  if ((operacao == tpAltera || operacao == tpBaixa || operacao == tpConsultaDetalhe) &&
      (FTitulo == nullptr || !TemNossoNumeroSicoob(*FTitulo)))
    throw EOrvoBoletoWSException(NomeClasse() + "Não foi informado o Nosso Número em Titulo.NossoNumero");
  switch (operacao) {
    case tpInclui: FPURL->SetPathURI("/boletos"); break;
    case tpBaixa: FPURL->SetPathURI("/boletos/baixa"); break;
    case tpConsultaDetalhe:
      FPURL->SetPathURI("/boletos?numeroContrato=" + foundation::FiltrarDigitos(FBoleto.Cedente().CodigoCedente) +
                        "&modalidade=1&nossoNumero=" + ChaveTituloSicoob(FBoleto, FTitulo));
      break;
    case tpAltera: {
      TOrvoTipoOcorrencia tipo = FTitulo->OcorrenciaOriginal().Tipo;
      TInstrucaoSicoobV2 instrucao = InstrucaoSicoobV2(tipo);
      // An instruction the bank has no call for would go to the API's root: refused instead.
      if (*instrucao.caminho == '\0')
        throw EOrvoBoletoWSException(NomeClasse() + "Operação " + NomeTipoOcorrencia(tipo) +
                                     " nao Implementado para este Banco");
      FPURL->SetPathURI(instrucao.caminho);
      break;
    }
    default: FPURL->SetPathURI(""); break;
  }
}

void TBoletoW_Sicoob::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  TOperacao operacao = FDFeSSL.Operacao;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      GerarInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      GerarInstrucao();
      break;
    case tpBaixa:
      FMetodoHTTP = htPATCH;
      GerarBaixa();
      break;
    case tpConsultaDetalhe: FMetodoHTTP = htGET; break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
}

void TBoletoW_Sicoob::GerarInclusao() {
  if (FTitulo == nullptr) return;
  FPDadosMsg = "[" + CorpoInclusaoSicoob(FBoleto, *FTitulo, true, [this](rtl::TDateTime d) { return Data(d); }) + "]";
}

void TBoletoW_Sicoob::GerarInstrucao() {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  TDataSicoob data = [this](rtl::TDateTime d) { return Data(d); };
  std::unique_ptr<TOrvoJSONObject> json = IdentificacaoSicoobV2(FBoleto, t);
  TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
  FMetodoHTTP = InstrucaoSicoobV2(tipo).metodo;
  switch (tipo) {
    case toRemessaBaixar:
    case toRemessaAlterarSeuNumero: json->AddPair("seuNumero", SeuNumeroInstrucaoSicoobV2(FBoleto, t), true); break;
    case toRemessaConcederDesconto:
    case toRemessaAlterarDesconto: AdicionarDescontosSicoob(*json, t, data); break;
    case toRemessaAlterarVencimento:
      if (t.Vencimento() != 0) json->AddPair("dataVencimento", Data(t.Vencimento()), true);
      break;
    case toRemessaCobrarJurosMora:
    case toRemessaAlterarJurosMora: AdicionarJurosSicoob(*json, t, data); break;
    case toRemessaAlterarMulta: AdicionarMultaSicoob(*json, t, data); break;
    case toRemessaAlterarValorAbatimento:
      if (t.ValorAbatimento != Currency()) json->AddPairGeneralNumber("valorAbatimento", t.ValorAbatimento.ToDouble());
      break;
    case toRemessaAlterarEspecieTitulo:
      if (!t.EspecieDoc.empty()) json->AddPair("especieDocumento", t.EspecieDoc, true);
      break;
    default: break;  // protest and negativation calls carry the slip's identification alone
  }
  FPDadosMsg = "[" + json->ToJSON() + "]";
}

void TBoletoW_Sicoob::GerarBaixa() {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  std::unique_ptr<TOrvoJSONObject> json = IdentificacaoSicoobV2(FBoleto, t);
  std::string seu = !t.SeuNumero.empty()          ? t.SeuNumero
                    : !t.NumeroDocumento.empty() ? t.NumeroDocumento
                                                 : NossoNumeroImpressoSicoob(FBoleto, t);
  json->AddPair("seuNumero", seu, true);
  FPDadosMsg = "[" + json->ToJSON() + "]";
}

// ---- Reader ---------------------------------------------------------------------------------

namespace {

TOrvoJSONObject& ResultadoObjetoSicoobV2(TOrvoJSONObject& json) {
  TOrvoJSONObject* res = json.GetAsJSONObject("resultado");
  if (res == nullptr) throw EOrvoBoletoWSException("resultado ausente na resposta");
  return *res;
}

void LerInclusaoSicoobV2(TOrvoJSONObject& json, TOrvoBoletoRetornoWS& r) {
  if (!json.IsJSONArray("resultado")) throw EOrvoBoletoWSException("resultado ausente na resposta");
  TOrvoJSONArray* resultado = json.GetAsJSONArray("resultado");
  if (resultado->Count() == 0) throw EOrvoBoletoWSException("resultado vazio na resposta");
  TOrvoJSONObject* item = resultado->GetItemAsJSONObject(0);
  TOrvoJSONObject* boleto = item->GetAsJSONObject("boleto");
  if (boleto == nullptr) throw EOrvoBoletoWSException("boleto ausente na resposta");
  TOrvoJSONObject& b = *boleto;
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  id.CodBarras = b.GetAsString("codigoBarras");
  id.LinhaDig = b.GetAsString("linhaDigitavel");
  id.NossoNum = b.GetAsString("nossoNumero");
  id.URLPDF = b.GetAsString("pdfBoleto");
  tr.CodBarras = id.CodBarras;
  tr.LinhaDig = id.LinhaDig;
  tr.NossoNumero = id.NossoNum;
  tr.Contrato = b.GetAsString("numeroContrato");
  tr.EMV = b.GetAsString("qrCode");
  tr.UrlPix = tr.EMV;
  tr.Vencimento = DataIsoDaResposta(b.GetAsString("dataVencimento"), "dataVencimento");
  tr.NossoNumero = b.GetAsString("nossoNumero");
  tr.EspecieDoc = b.GetAsString("especieDocumento");
  tr.DataDocumento = DataIsoDaResposta(b.GetAsString("dataEmissao"), "dataEmissao");
  tr.ValorDocumento = Currency::DeEscalado(b.GetAsCurrency("valor"));
  tr.ValorDesconto = Currency::DeEscalado(b.GetAsCurrency("valorPrimeiroDesconto"));
  tr.NumeroDocumento = b.GetAsString("seuNumero");
  tr.SeuNumero = rtl::Trim(b.GetAsString("identificacaoBoletoEmpresa"));
}

void LerDetalheSicoobV2(TOrvoJSONObject& json, TOrvoBoletoRetornoWS& r) {
  TOrvoJSONObject& res = ResultadoObjetoSicoobV2(json);
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  r.Header().SetContaCorrente(res.GetAsString("numeroContaCorrente"));
  id.CodBarras = res.GetAsString("codigoBarras");
  id.LinhaDig = res.GetAsString("linhaDigitavel");
  id.NossoNum = res.GetAsString("nossoNumero");
  r.indicadorContinuidade = false;
  tr.NossoNumero = id.NossoNum;
  tr.Vencimento = DataIsoDaResposta(res.GetAsString("dataVencimento"), "dataVencimento");
  tr.ValorDocumento = Currency::DeEscalado(res.GetAsCurrency("valor"));
  tr.EspecieDoc = res.GetAsString("especieDocumento");
  tr.Contrato = res.GetAsString("numeroContrato");
  LerMultaRetornoSicoob(res, tr);
  LerJurosRetornoSicoob(res, tr);
  tr.CodBarras = id.CodBarras;
  tr.LinhaDig = id.LinhaDig;
  tr.NumeroDocumento = res.GetAsString("seuNumero");
  tr.SeuNumero = rtl::Trim(res.GetAsString("identificacaoBoletoEmpresa"));
  tr.DataRegistro = DataIsoDaResposta(res.GetAsString("dataEmissao"), "dataEmissao");
  tr.Vencimento = DataIsoDaResposta(res.GetAsString("dataVencimento"), "dataVencimento");
  tr.EstadoTituloCobranca = res.GetAsString("situacaoBoleto");
  std::string estado = rtl::Utf8UpperCase(tr.EstadoTituloCobranca);
  if (estado == "EM ABERTO") tr.CodigoEstadoTituloCobranca = "1";
  else if (estado == "BAIXADO" || estado == "CANCELADO") tr.CodigoEstadoTituloCobranca = "7";
  else if (estado == rtl::Utf8UpperCase("Liquidado")) tr.CodigoEstadoTituloCobranca = "6";
  tr.UrlPix = res.GetAsString("qrCode");
  tr.EMV = tr.UrlPix;
  LerPagadorRetornoSicoob(res, tr);
  // The bank's history is read for the state as it writes it; only the payment counts here.
  if (tr.EstadoTituloCobranca != "Liquidado") return;
  TOrvoJSONArray* historico = res.GetAsJSONArray("listaHistorico");
  for (int i = 0; i < historico->Count(); ++i) {
    TOrvoJSONObject* h = historico->GetItemAsJSONObject(i);
    if (h->GetAsInteger("tipoHistorico") != 6) continue;
    tr.DataBaixa = DataIsoDaResposta(h->GetAsString("dataHistorico"), "dataHistorico");
    tr.ValorPago = Currency(ValorAposRealSicoob(h->GetAsString("descricaoHistorico"), "descricaoHistorico"));
  }
}

}  // namespace

bool TRetornoEnvio_Sicoob::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOrvoBoletoRetornoWS& r = ARetornoWS;
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  r.HTTPResultCode = FHTTPResultCode;
  r.JSONEnvio = FEnvWS;
  r.Header().Operacao = operacao;
  bool sucesso = FHTTPResultCode >= 200 && FHTTPResultCode <= 299;
  if (FHTTPResultCode == 204 && operacao == tpConsultaDetalhe) {
    TOrvoBoletoRejeicao* rejeicao = r.CriarRejeicaoLista();
    rejeicao->Codigo = "400";
    rejeicao->Ocorrencia = "204";
    rejeicao->Mensagem = "A requisição foi processada com êxito e não está retornando conteúdo.";
  }
  if (AparadoSicoobV2(FRetWS).empty()) {
    // A bank error without a body still is an error.
    if (!sucesso && r.ListaRejeicao().Count() == 0)
      RejeitarSicoobV2(r, std::to_string(FHTTPResultCode),
                       "HTTP_Code=" + std::to_string(FHTTPResultCode) + " sem conteúdo na resposta");
    return r.ListaRejeicao().Count() == 0;
  }
  try {
    std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
    r.JSON = json->ToJSON();
    if (json->IsJSONArray("resultado")) {
      TOrvoJSONArray* resultado = json->GetAsJSONArray("resultado");
      for (int i = 0; i < resultado->Count(); ++i) {
        TOrvoJSONObject* item = resultado->GetItemAsJSONObject(i);
        TOrvoJSONObject* status = item->GetAsJSONObject("status");
        if (status && status->GetAsInteger("codigo") > 299)
          RejeitarSicoobV2(r, status->GetAsString("codigo"), status->GetAsString("mensagem"));
      }
    }
    if (json->ValueExists("httpCode")) {
      std::string mensagem = json->GetAsString("httpMessage") + ". " + json->GetAsString("moreInformation");
      RejeitarSicoobV2(r, json->GetAsString("httpCode"), mensagem);
      r.MsgRetorno = mensagem;
    }
    if (json->IsJSONObject("resultado")) {
      TOrvoJSONObject* resultado = json->GetAsJSONObject("resultado");
      if (resultado->IsJSONArray("mensagens")) {
        TOrvoJSONArray* mensagens = resultado->GetAsJSONArray("mensagens");
        for (int i = 0; i < mensagens->Count(); ++i) {
          TOrvoJSONObject* m = mensagens->GetItemAsJSONObject(i);
          RejeitarSicoobV2(r, m->GetAsString("codigo"), m->GetAsString("mensagem"));
        }
      }
    }
    // The slip is read from a success only: an error status without a message is reported below.
    if (r.ListaRejeicao().Count() == 0 && sucesso) {
      if (operacao == tpInclui) LerInclusaoSicoobV2(*json, r);
      else if (operacao == tpConsultaDetalhe) LerDetalheSicoobV2(*json, r);
    }
  } catch (const std::exception&) {
    // A reply that cannot be read is no success: it is kept as the bank sent it.
    RejeitarSicoobV2(r, "", FRetWS);
    return false;
  }
  if (!sucesso && r.ListaRejeicao().Count() == 0) RejeitarSicoobV2(r, std::to_string(FHTTPResultCode), FRetWS);
  return r.ListaRejeicao().Count() == 0;
}

bool TRetornoEnvio_Sicoob::LerListaRetorno() {
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  r->Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  return false;
}

TRespostaEsperadaREST TRetornoEnvio_Sicoob::RespostaEsperada(TOperacao AOperacao) const {
  // (the registered slip is the "boleto" of the reply's "resultado")
  return RespostaEsperadaSicoob(AOperacao, TRetornoEnvioREST::RespostaEsperada(AOperacao),
                                "resultado.boleto");
}

}  // namespace orvo::boleto
