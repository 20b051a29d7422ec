// boleto/ws/ws_cresol.cpp — the Cresol slip API writer and reader.
#include "boleto/ws/ws_cresol.h"
#include "foundation/net/http_client.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kCresolSemID = "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente";
constexpr const char* kCresolTamanhoPagina = "10";

std::string CresolData(rtl::TDateTime data) { return foundation::DataParaTexto(data, "YYYY-MM-DD"); }

void CresolNumero(TOrvoJSONObject& json, const char* nome, double valor) { json.AddPairGeneralNumber(nome, valor); }

int64_t CresolInteiro(const std::string& texto, int64_t padrao) {
  int64_t valor = 0;
  return rtl::TryStrToInt64(texto, valor) ? valor : padrao;
}

// A reply date: empty gives 0; otherwise year in characters 1-4, month in 6-7 and day in 9-10,
// and a text that forms no date makes the reading fail.
rtl::TDateTime CresolDataRetorno(const std::string& texto) {
  std::string aparado = rtl::Trim(texto);
  if (aparado.empty()) return 0;
  int32_t ano = 0, mes = 0, dia = 0;
  rtl::TDateTime data = 0;
  bool ok = aparado.size() >= 10 && rtl::TryStrToInt(aparado.substr(0, 4), ano) &&
            rtl::TryStrToInt(aparado.substr(5, 2), mes) && rtl::TryStrToInt(aparado.substr(8, 2), dia) && ano > 0 &&
            mes > 0 && dia > 0 &&
            rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data);
  if (!ok) throw EOrvoBoletoWSException("Data inválida no retorno: " + aparado);
  return data;
}

rtl::Currency CresolValor(TOrvoJSONObject& json, const char* nome) {
  return rtl::Currency::DeEscalado(json.GetAsCurrency(nome));
}

// "NumeroDocumento", or the digits of "nossoNumero" when it has none.
std::string CresolSeuNumero(TOrvoJSONObject& json) {
  std::string documento = json.GetAsString("NumeroDocumento");
  return documento.empty() ? foundation::FiltrarDigitos(json.GetAsString("nossoNumero")) : documento;
}

// The fields of one slip, in a detail reply and in every list element.
void CresolLerTitulo(TOrvoJSONObject& x, TOrvoBoletoRetornoWS& ret, bool detalhe) {
  TOrvoBoletoIDBoleto& id = ret.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
  id.IDBoleto = x.GetAsString("id");
  id.CodBarras = x.GetAsString("codigoBarras");
  id.LinhaDig = x.GetAsString("linhaDigitavel");
  id.NossoNum = x.GetAsString("nossoNumero");
  if (detalhe) ret.indicadorContinuidade = false;
  t.NossoNumero = id.NossoNum;
  t.Vencimento = CresolDataRetorno(x.GetAsString("dtVencimento"));
  t.ValorDocumento = CresolValor(x, "valorNominal");
  t.PercentualMulta = x.GetAsString("cdTipoMulta") != "ISENTO" ? x.GetAsFloat("valorMulta") : 0;
  std::string tipoJuros = x.GetAsString("cdTipoJuros");
  if (tipoJuros == "ISENTO") {
    t.CodigoMoraJuros = cjIsento;
    t.ValorMoraJuros = 0;
  } else {
    t.CodigoMoraJuros = tipoJuros == "VALOR_FIXO" ? cjValorDia : cjTaxaMensal;
    t.ValorMoraJuros = CresolValor(x, "valorJuros");
  }
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  t.SeuNumero = CresolSeuNumero(x);
  t.DataRegistro = CresolDataRetorno(x.GetAsString("dtDocumento"));
  t.Vencimento = CresolDataRetorno(x.GetAsString("dtVencimento"));
  t.EstadoTituloCobranca = x.GetAsString("status");
  std::string estado = rtl::Utf8UpperCase(t.EstadoTituloCobranca);
  if (estado.find("EM_ABERTO") != std::string::npos) t.CodigoEstadoTituloCobranca = "1";
  if (estado.find("BAIXADO_MANUALMENTE") != std::string::npos) t.CodigoEstadoTituloCobranca = "7";
  if (estado.find("LIQUIDADO") != std::string::npos) t.CodigoEstadoTituloCobranca = "6";
  TOrvoBoletoSacadoRet& s = t.Sacado();
  s.NomeSacado = x.GetAsString("pagadorNome");
  s.Cidade = x.GetAsString("pagadorCidade");
  s.UF = x.GetAsString("pagadorUf");
  s.Bairro = x.GetAsString("pagadorBairro");
  s.CEP = x.GetAsString("pagadorCep");
  s.Numero = x.GetAsString("pagadorEnderecoNumero");
  s.Logradouro = x.GetAsString("pagadorEndereco");
  s.CNPJCPF = x.GetAsString("docPagador");
  if (t.CodigoEstadoTituloCobranca == "6") {
    // The settlement is the last credit occurrence.
    if (x.IsJSONArray("ocorrencias")) {
      TOrvoJSONArray* ocorrencias = x.GetAsJSONArray("ocorrencias");
      for (int i = 0; i < ocorrencias->Count(); ++i) {
        TOrvoJSONObject* o = ocorrencias->GetItemAsJSONObject(i);
        if (o->GetAsString("tipo") != "C") continue;
        t.DataMovimento = CresolDataRetorno(o->GetAsString("dtOcorrencia"));
        t.DataBaixa = t.DataMovimento;
        t.DataCredito = CresolDataRetorno(o->GetAsString("dtCredito"));
        t.ValorPago = CresolValor(*o, "valor");
      }
    }
  } else {
    t.DataCredito = 0;
    t.ValorPago = 0;
    t.DataMovimento = CresolDataRetorno(x.GetAsString("dtDocumento"));
  }
}

// A reply the reader could not read is a failure the caller sees, with its cause.
void CresolFalhaDeLeitura(TOrvoBoletoRetornoWS& ret, int status, const std::string& causa) {
  TOrvoBoletoRejeicao* r = ret.CriarRejeicaoLista();
  r->Codigo = std::to_string(status);
  r->Mensagem = "Retorno inválido do banco: " + causa;
}

}  // namespace

TEnderecoCresol& EnderecoCresol() {
  static TEnderecoCresol endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Cresol::TBoletoW_Cresol(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  const std::string caminhoToken = "/auth/realms/cresol/protocol/openid-connect/token";
  if (FOAuth->Ambiente() == tawsProducao)
    FOAuth->URL().URLProducao = EnderecoCresol().URLAutenticacaoProducao + caminhoToken;
  else if (FOAuth->Ambiente() == tawsHomologacao)
    FOAuth->URL().URLHomologacao = EnderecoCresol().URLAutenticacaoHomologacao + caminhoToken;
  FOAuth->Payload = true;
}

std::string TBoletoW_Cresol::ObterTokenOAuth() {
  FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Cresol::MontarParametrosOAuth() {
  const TOrvoCedenteWS& credenciais = FBoleto.Cedente().CedenteWS();
  FParamsOAuth = "client_id=" + foundation::CodificarElementoDeUrl(EnderecoCresol().ClienteOAuth) +
                 "&scope=" + foundation::CodificarElementoDeUrl(credenciais.Scope) +
                 "&client_secret=" + foundation::CodificarElementoDeUrl(EnderecoCresol().SegredoClienteOAuth) +
                 "&username=" + foundation::CodificarElementoDeUrl(credenciais.ClientID) +
                 "&password=" + foundation::CodificarElementoDeUrl(credenciais.ClientSecret) + "&grant_type=password";
}

void TBoletoW_Cresol::Authorization() {
  FPKeyUser = FBoleto.Cedente().CedenteWS().KeyUser;
  std::string token = ObterTokenOAuth();
  FPAuthorization = "Authorization: Bearer " + token;
}

void TBoletoW_Cresol::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_Cresol::GerarHeader() {
  ValidarOperacao();
  ClearHeaderParams();
  DefinirTipoConteudo();
  Authorization();
}

std::string TBoletoW_Cresol::ID() const {
  return FTitulo ? foundation::FiltrarDigitos(FTitulo->NossoNumeroCorrespondente) : "";
}

void TBoletoW_Cresol::OperacaoNaoImplementada() const {
  throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                               " nao Implementado para este Banco");
}

void TBoletoW_Cresol::ValidarOperacao() const {
  switch (FDFeSSL.Operacao) {
    case tpInclui:
    case tpConsulta: return;
    case tpAltera:
      // Only the due date changes; any other instruction would go to the API's root.
      if (FTitulo && FTitulo->OcorrenciaOriginal().Tipo != toRemessaAlterarVencimento) OperacaoNaoImplementada();
      break;
    case tpBaixa:
    case tpConsultaDetalhe: break;
    default: OperacaoNaoImplementada();
  }
  // Without the slip's id the request would reach the collection itself.
  if (rtl::Trim(ID()).empty()) throw EOrvoBoletoWSException(kCresolSemID);
}

void TBoletoW_Cresol::DefinirURL() {
  switch (FDFeSSL.Ambiente) {
    case tawsProducao: FPURL->URLProducao = EnderecoCresol().URLProducao + "/"; break;
    case tawsHomologacao: FPURL->URLHomologacao = EnderecoCresol().URLHomologacao + "/"; break;
    case tawsSandBox: break;
  }
  std::string id = ID();
  std::string caminho;
  switch (FDFeSSL.Operacao) {
    case tpInclui: caminho = "titulos/"; break;
    case tpAltera:
      if (FTitulo && FTitulo->OcorrenciaOriginal().Tipo == toRemessaAlterarVencimento) caminho = "titulos/" + id;
      break;
    case tpBaixa: caminho = "titulos/" + id + "/operacao/baixar"; break;
    case tpConsulta: caminho = "titulos?" + ParametrosConsulta(); break;
    case tpConsultaDetalhe:
      if (rtl::Trim(id).empty()) throw EOrvoBoletoWSException(kCresolSemID);
      caminho = "titulos/" + id;
      break;
    default: break;
  }
  FPURL->SetPathURI(caminho);
}

std::string TBoletoW_Cresol::ParametrosConsulta() const {
  TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  std::string q = "page=" + std::to_string(static_cast<int64_t>(filtro.indiceContinuidade)) +
                  "&size=" + kCresolTamanhoPagina;
  switch (filtro.indicadorSituacao) {
    case isbAberto: q += "&status=EM_ABERTO"; break;
    case isbBaixado: q += "&status=LIQUIDADO"; break;
    case isbCancelado: q += "&status=BAIXADO_MANUALMENTE"; break;
    case isbNenhum: break;
  }
  if (filtro.dataVencimento().DataInicio > 0)
    q += "&dt_vencimento_ini=" + CresolData(filtro.dataVencimento().DataInicio) +
         "&dt_vencimento_fim=" + CresolData(filtro.dataVencimento().DataFinal);
  if (filtro.dataMovimento().DataInicio > 0)
    q += "&dt_processamento_ini=" + CresolData(filtro.dataMovimento().DataInicio) +
         "&dt_processamento_fim=" + CresolData(filtro.dataMovimento().DataFinal);
  return q;
}

void TBoletoW_Cresol::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPUT;
      FPDadosMsg = RequisicaoAlteracao();
      break;
    case tpBaixa: FMetodoHTTP = htPUT; break;
    case tpConsulta:
    case tpConsultaDetalhe: FMetodoHTTP = htGET; break;
    default: OperacaoNaoImplementada();
  }
}

std::string TBoletoW_Cresol::RequisicaoInclusao() {
  if (!FTitulo) return "";
  TOrvoTitulo& t = *FTitulo;
  TOrvoSacado& s = t.Sacado();
  std::string documento = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  TOrvoJSONObject json;
  json.AddPair("idEmissao", 2, true);
  json.AddPair("idEspecie", CresolInteiro(t.EspecieDoc, 2), true);
  json.AddPair("tipoPagador", documento.size() == 11 ? "0" : "1", true);
  json.AddPair("docPagador", documento, true);
  json.AddPair("pagadorNome", rtl::Utf8Copy(s.NomeSacado, 1, 50), true);
  json.AddPair("pagadorEndereco", s.Logradouro, true);
  json.AddPair("pagadorEnderecoNumero", s.Numero, true);
  json.AddPair("pagadorBairro", s.Bairro, true);
  // The CEP as its number, whether written with the hyphen or not.
  json.AddPair("pagadorCep", CresolInteiro(foundation::FiltrarDigitos(s.CEP), 0), true);
  json.AddPair("pagadorCidade", s.Cidade, true);
  json.AddPair("pagadorUf", s.UF, true);
  json.AddPair("numeroDocumento", t.NumeroDocumento, true);
  json.AddPair("dtVencimento", CresolData(t.Vencimento()), true);
  json.AddPair("dtDocumento", CresolData(t.DataDocumento), true);
  CresolNumero(json, "valorNominal", t.ValorDocumento().ToDouble());
  std::string nossoNumero = t.NossoNumero();
  if (!nossoNumero.empty()) json.AddPair("nossoNumero", nossoNumero, true);
  if (t.ValorDesconto > 0) CresolNumero(json, "valorDesconto", t.ValorDesconto.ToDouble());

  std::string codigoMora = t.CodigoMora();
  if (codigoMora.empty()) {
    codigoMora = t.CodigoMoraJuros == cjValorDia ? "1" : t.CodigoMoraJuros == cjTaxaMensal ? "2" : "3";
    // The title keeps the code when its bank's layout takes it; the request needs it either way.
    if (FBoleto.Banco().CodigosMoraAceitos().find(codigoMora) != std::string::npos) t.SetCodigoMora(codigoMora);
  }
  switch (CresolInteiro(codigoMora, 0)) {
    case 0:
    case 3:
      json.AddPair("cdTipoJuros", "ISENTO", true);
      CresolNumero(json, "valorJuros", 0);
      break;
    case 1:
      json.AddPair("cdTipoJuros", "VALOR_FIXO", true);
      CresolNumero(json, "valorJuros", t.ValorMoraJuros);
      break;
    case 2:
      json.AddPair("cdTipoJuros", "VALOR_PERCENTUAL", true);
      CresolNumero(json, "valorJuros", t.ValorMoraJuros);
      break;
    default: break;
  }
  if (t.PercentualMulta > 0) {
    json.AddPair("cdTipoMulta", t.MultaValorFixo ? "VALOR_FIXO" : "VALOR_PERCENTUAL", true);
    CresolNumero(json, "valorMulta", t.PercentualMulta);
  } else {
    json.AddPair("cdTipoMulta", "ISENTO", true);
    CresolNumero(json, "valorMulta", 0);
  }
  if (t.DiasDeNegativacao() > 0) json.AddPair("nrDiasNegativacaoSerasa", t.DiasDeNegativacao(), true);
  if (t.DiasDeProtesto() > 0) json.AddPair("nrProtestoDias", t.DiasDeProtesto(), true);
  return "[" + json.ToJSON() + "]";
}

std::string TBoletoW_Cresol::RequisicaoAlteracao() {
  TOrvoJSONObject json;
  if (FTitulo && FTitulo->Vencimento() > 0) json.AddPair("dtVencimento", CresolData(FTitulo->Vencimento()), true);
  return json.ToJSON();
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_Cresol::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  std::string texto = rtl::Trim(FRetWS);
  if (texto.empty()) {
    bool esperaDados = operacao == tpInclui || operacao == tpConsultaDetalhe;
    if (!esperaDados || FHTTPResultCode < 200 || FHTTPResultCode > 207) return true;
    TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
    r->Codigo = std::to_string(FHTTPResultCode);
    r->Mensagem = "Retorno vazio do banco";
    return false;
  }
  try {
    if (texto.front() == '[') {
      std::unique_ptr<TOrvoJSONArray> lista = TOrvoJSONArray::Parse(texto);
      if (lista->Count() > 1) throw EOrvoBoletoWSException("Retorno com mais de um título.");
      if (lista->Count() == 0) throw EOrvoBoletoWSException("Retorno sem título.");
      ARetornoWS.JSON = lista->GetItemAsJSONObject(0)->ToJSON();
    } else {
      ARetornoWS.JSON = texto;
    }
    std::unique_ptr<TOrvoJSONObject> objeto = TOrvoJSONObject::Parse(ARetornoWS.JSON);
    if (FHTTPResultCode != 200) {
      TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
      r->Codigo = objeto->GetAsString("code");
      r->Mensagem = objeto->GetAsString("message");
      return true;
    }
    if (operacao == tpInclui) {
      TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& t = ARetornoWS.DadosRet().TituloRet();
      id.IDBoleto = objeto->GetAsString("id");
      id.CodBarras = objeto->GetAsString("codigoBarras");
      id.LinhaDig = objeto->GetAsString("linhaDigitavel");
      id.NossoNum = objeto->GetAsString("nossoNumero");
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.NossoNumero = id.NossoNum;
      t.Vencimento = CresolDataRetorno(objeto->GetAsString("dtVencimento"));
      t.NossoNumero = objeto->GetAsString("nossoNumero");
      t.SeuNumero = CresolSeuNumero(*objeto);
      t.EspecieDoc = objeto->GetAsString("idEspecie");
      t.DataDocumento = CresolDataRetorno(objeto->GetAsString("dtDocumento"));
      t.ValorDocumento = CresolValor(*objeto, "valorNominal");
      t.ValorDesconto = CresolValor(*objeto, "valorDesconto");
      t.NossoNumeroCorrespondente = id.IDBoleto;
    } else if (operacao == tpConsultaDetalhe && !objeto->GetAsString("id").empty()) {
      CresolLerTitulo(*objeto, ARetornoWS, true);
    }
    return true;
  } catch (const std::exception& e) {
    CresolFalhaDeLeitura(ARetornoWS, FHTTPResultCode, e.what());
    return false;
  }
}

bool TRetornoEnvio_Cresol::LerListaRetorno() {
  TOrvoBoletoRetornoWS* p = FOrvoBoleto.CriarRetornoWebNaLista();
  p->HTTPResultCode = FHTTPResultCode;
  std::string texto = rtl::Trim(FRetWS);
  if (texto.empty()) {
    if (FHTTPResultCode < 200 || FHTTPResultCode > 207) return true;
    TOrvoBoletoRejeicao* r = p->CriarRejeicaoLista();
    r->Codigo = std::to_string(FHTTPResultCode);
    r->Mensagem = "Retorno vazio do banco";
    return false;
  }
  try {
    std::unique_ptr<TOrvoJSONObject> objeto = TOrvoJSONObject::Parse(texto);
    switch (FHTTPResultCode) {
      case 200: {
        if (objeto->ValueExists("last")) p->indicadorContinuidade = !objeto->GetAsBoolean("last");
        if (p->indicadorContinuidade && objeto->ValueExists("number"))
          p->proximoIndice = objeto->GetAsInteger("number") + 1;
        TOrvoJSONArray* conteudo = objeto->GetAsJSONArray("content");
        if (conteudo->Count() == 0) {
          TOrvoBoletoRejeicao* r = p->CriarRejeicaoLista();
          r->Codigo = "00";
          r->Mensagem = "Lista de retorno vazia!";
        }
        for (int i = 0; i < conteudo->Count(); ++i) {
          TOrvoJSONObject* x = conteudo->GetItemAsJSONObject(i);
          TOrvoBoletoRetornoWS& ret = i == 0 ? *p : *FOrvoBoleto.CriarRetornoWebNaLista();
          ret.HTTPResultCode = FHTTPResultCode;
          CresolLerTitulo(*x, ret, false);
          ret.DadosRet().TituloRet().NossoNumeroCorrespondente = x->GetAsString("id");
        }
        break;
      }
      case 207:
      case 400:
      case 406:
      case 500: {
        TOrvoBoletoRejeicao* r = p->CriarRejeicaoLista();
        r->Codigo = objeto->GetAsString("code");
        r->Mensagem = objeto->GetAsString("message");
        break;
      }
      default: break;
    }
    return true;
  } catch (const std::exception& e) {
    CresolFalhaDeLeitura(*p, FHTTPResultCode, e.what());
    return false;
  }
}

TRespostaEsperadaREST TRetornoEnvio_Cresol::RespostaEsperada(TOperacao AOperacao) const {
  // The title's nosso número, when it has one, is sent: a reply with another is another title's.
  if (AOperacao == tpInclui) return {{"id", "nossoNumero", "linhaDigitavel", "codigoBarras"}, false, "nossoNumero"};
  if (AOperacao == tpConsultaDetalhe)
    return {{"id", "nossoNumero", "linhaDigitavel", "codigoBarras", "status"}, false, "nossoNumero"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
