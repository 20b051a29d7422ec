// boleto/ws/ws_asaas.cpp — Asaas's payments API writer and reader.
#include "boleto/ws/ws_asaas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using JsonAsaas = nlohmann::ordered_json;

constexpr const char* kIdAsaasAusente = "Id Asaas não informado na propriedade Nosso Número Correspondente";

std::string DataAsaas(rtl::TDateTime AData) { return rtl::FormatDateTime("yyyy-mm-dd", AData); }

int DiasEntreAsaas(rtl::TDateTime A, rtl::TDateTime B) {
  return std::abs(static_cast<int>(std::floor(B)) - static_cast<int>(std::floor(A)));
}

std::string TextoAsaas(const JsonAsaas& AObjeto, const char* ANome) {
  auto it = AObjeto.find(ANome);
  return it == AObjeto.end() ? std::string() : foundation::TOrvoJSONValueAs::String(&*it);
}

rtl::Currency MoedaAsaas(const JsonAsaas& AObjeto, const char* ANome) {
  auto it = AObjeto.find(ANome);
  return rtl::Currency::DeEscalado(it == AObjeto.end() ? 0 : foundation::TOrvoJSONValueAs::Currency(&*it));
}

// "YYYY-MM-DD": an empty text or "0" is no date; anything else that is not a date is an error.
rtl::TDateTime DataRespostaAsaas(const JsonAsaas& AObjeto, const char* ANome) {
  std::string texto = rtl::Trim(TextoAsaas(AObjeto, ANome));
  if (texto.empty() || texto == "0") return 0;
  rtl::TDateTime data = 0;
  auto digitos = [&](size_t i, size_t n) {
    int v = 0;
    for (size_t k = i; k < i + n; ++k) {
      if (texto[k] < '0' || texto[k] > '9') throw EOrvoBoletoWSRetAsaasException("Data inválida: " + texto);
      v = v * 10 + (texto[k] - '0');
    }
    return v;
  };
  if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-') throw EOrvoBoletoWSRetAsaasException("Data inválida: " + texto);
  int ano = digitos(0, 4), mes = digitos(5, 2), dia = digitos(8, 2);
  if (mes < 1 || dia < 1 ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    throw EOrvoBoletoWSRetAsaasException("Data inválida: " + texto);
  return data;
}

// The members of a payment from "billingType" on, in the API's order.
void MembrosPagamentoAsaas(TOrvoTitulo& t, JsonAsaas& j) {
  j["billingType"] = "BOLETO";
  j["value"] = t.ValorDocumento().ToDouble();
  j["dueDate"] = DataAsaas(t.Vencimento());
  j["description"] = foundation::PrimeirosCaracteres(rtl::Trim(t.Mensagem().Text()), 500);
  j["daysAfterDueDateToRegistrationCancellation"] = DiasEntreAsaas(t.Vencimento(), t.DataBaixa);
  j["externalReference"] = rtl::Trim(t.SeuNumero);
  if (t.TipoDesconto != tdNaoConcederDesconto) {
    JsonAsaas d = JsonAsaas::object();
    d["value"] = t.ValorDesconto.ToDouble();
    d["dueDateLimitDays"] = DiasEntreAsaas(t.Vencimento(), t.DataDesconto);
    if (t.TipoDesconto == tdValorFixoAteDataInformada) d["type"] = "FIXED";
    else if (t.TipoDesconto == tdPercentualAteDataInformada) d["type"] = "PERCENTAGE";
    else throw EOrvoBoletoWSAsaasException("Tipo de Desconto não permitido");
    j["discount"] = std::move(d);
  }
  if (t.PercentualMulta > 0) {
    JsonAsaas m = JsonAsaas::object();
    m["value"] = t.PercentualMulta;
    m["type"] = t.MultaValorFixo ? "FIXED" : "PERCENTAGE";
    j["fine"] = std::move(m);
  }
  if (t.ValorMoraJuros > 0) {
    JsonAsaas m = JsonAsaas::object();
    m["value"] = t.ValorMoraJuros;
    j["interest"] = std::move(m);
  }
}

std::string StatusAsaas(int AStatus) { return std::to_string(AStatus); }

// The payment fields of one payment object; a payment without its "fine", "interest" or
// "discount" object is an error.
void LerPagamentoAsaas(const JsonAsaas& P, TOrvoBoletoIDBoleto& ID, TOrvoBoletoTituloRet& T) {
  T.DataDocumento = DataRespostaAsaas(P, "dateCreated");
  T.CodigoCliente = TextoAsaas(P, "customer");
  ID.NossoNum = TextoAsaas(P, "nossoNumero");
  T.NossoNumero = ID.NossoNum;
  ID.URLPDF = TextoAsaas(P, "bankSlipUrl");
  T.URL = ID.URLPDF;
  T.SeuNumero = TextoAsaas(P, "externalReference");
  T.Vencimento = DataRespostaAsaas(P, "dueDate");
  T.ValorDocumento = MoedaAsaas(P, "originalValue");
  if (T.ValorDocumento == rtl::Currency()) T.ValorDocumento = MoedaAsaas(P, "value");
  T.ValorAtual = MoedaAsaas(P, "value").ToDouble();
  T.ValorPago = MoedaAsaas(P, "value");
  T.ValorRecebido = MoedaAsaas(P, "netValue");
  const JsonAsaas& multa = P.at("fine");
  const JsonAsaas& juros = P.at("interest");
  const JsonAsaas& desconto = P.at("discount");
  if (!multa.is_object() || !juros.is_object() || !desconto.is_object())
    throw EOrvoBoletoWSRetAsaasException("Pagamento sem multa, juros ou desconto");
  if (MoedaAsaas(multa, "value") > rtl::Currency()) {
    T.ValorMulta = MoedaAsaas(multa, "value");
  } else {
    T.PercentualMulta = 0;
    T.ValorMulta = 0;
  }
  if (MoedaAsaas(juros, "value") > rtl::Currency()) {
    T.ValorMoraJuros = MoedaAsaas(juros, "value");
    T.CodigoMoraJuros = cjValorDia;
  } else {
    T.ValorMoraJuros = 0;
    T.CodigoMoraJuros = cjIsento;
  }
  T.ValorDesconto = MoedaAsaas(desconto, "value");
  std::string tipo = TextoAsaas(desconto, "type");
  if (tipo == "FIXED") {
    T.CodigoDesconto = cdValorFixo;
  } else if (tipo == "PERCENTAGE") {
    T.CodigoDesconto = cdPercentual;
  } else {
    T.ValorDesconto = 0;
    T.CodigoDesconto = cdSemDesconto;
  }
  auto excluido = P.find("deleted");
  bool deletado = excluido != P.end() && foundation::TOrvoJSONValueAs::Boolean(&*excluido);
  T.EstadoTituloCobranca = deletado ? "REFUNDED" : TextoAsaas(P, "status");
  T.CodigoEstadoTituloCobranca = TRetornoEnvio_Asaas::RetornaCodigoOcorrencia(T.EstadoTituloCobranca);
  T.DataCredito = DataRespostaAsaas(P, "clientPaymentDate");
}

}  // namespace

TEnderecoAsaas& EnderecoAsaas() {
  static TEnderecoAsaas endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Asaas::TBoletoW_Asaas(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  if (FOAuth) {
    FOAuth->AuthorizationType = atApiKey;
    FOAuth->ExigirClientSecret = false;
  }
}

void TBoletoW_Asaas::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_Asaas::GerarHeader() {
  DefinirTipoConteudo();
  FPKeyUser = "access_token: " + FBoleto.Cedente().CedenteWS().KeyUser;
}

// The key line goes out twice (as the authorization line and as the key line).
void TBoletoW_Asaas::Authorization() { FPAuthorization = FPKeyUser; }

std::string TBoletoW_Asaas::GerarRemessa() { return TBoletoWSREST::GerarRemessa(); }

bool TBoletoW_Asaas::Enviar() {
  GerarHeader();
  return TBoletoWSREST::Enviar();
}

std::string TBoletoW_Asaas::BaseAPI() {
  FPURL->URLProducao = EnderecoAsaas().URLProducao + "/v3";
  FPURL->URLHomologacao = EnderecoAsaas().URLSandBox + "/v3";
  FPURL->URLSandBox = EnderecoAsaas().URLSandBox + "/v3";
  FPURL->SetPathURI("");
  return FPURL->GetURL();
}

void TBoletoW_Asaas::DefinirURL() {
  TOperacao operacao = FDFeSSL.Operacao;
  std::string id = FTitulo ? FTitulo->NossoNumeroCorrespondente : std::string();
  BaseAPI();
  bool precisaId = operacao == tpBaixa || operacao == tpCancelar || operacao == tpConsultaDetalhe ||
                   operacao == tpPIXConsultar;
  if (precisaId && rtl::Trim(id).empty()) throw EOrvoBoletoWSAsaasException(kIdAsaasAusente);
  std::string caminhoId = "/payments/" + foundation::CodificarElementoDeUrl(rtl::Trim(id));
  std::string caminho;
  switch (operacao) {
    case tpInclui:
      caminho = "/payments";
      break;
    case tpBaixa:
    case tpCancelar:
    case tpConsultaDetalhe:
      caminho = caminhoId;
      break;
    case tpConsulta:
      caminho = "/payments" + DefinirParametrosConsulta();
      break;
    case tpPIXConsultar:
      caminho = caminhoId + "/billingInfo";
      break;
    default:
      // An alteration (or anything else) has no resource of its own here: it would go out as a
      // PUT to the bare API base.
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_Asaas::GerarDados() {
  TOperacao operacao = FDFeSSL.Operacao;
  if (operacao == tpPIXCriar || operacao == tpPIXCancelar || operacao == tpTicket)
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                 " nao Implementado para este Banco");
  DefinirURL();
  FPDadosMsg.clear();
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPUT;
      FPDadosMsg = RequisicaoAlteracao();
      break;
    case tpBaixa:
    case tpCancelar:
      FMetodoHTTP = htDELETE;
      break;
    default:
      FMetodoHTTP = htGET;
      break;
  }
}

std::string TBoletoW_Asaas::RequisicaoInclusao() {
  if (!FTitulo) return "";
  TOrvoTitulo& t = *FTitulo;
  if (t.NossoNumero().empty()) t.SetNossoNumero("0");
  std::string nn = t.NossoNumero();
  int maximo = FBoleto.Banco().TamanhoMaximoNossoNum();
  if (nn != "0" && nn != std::string(static_cast<size_t>(std::max(maximo, 0)), '0'))
    throw EOrvoBoleto("Campo NossoNumero é inválido obrigatoriamente deve ser informado valor 0!");
  if (t.DataBaixa <= 0) t.DataBaixa = rtl::IncMonth(t.Vencimento(), 1);
  // A discount the API cannot take is refused before the customer is looked up or created.
  if (t.TipoDesconto != tdNaoConcederDesconto && t.TipoDesconto != tdValorFixoAteDataInformada &&
      t.TipoDesconto != tdPercentualAteDataInformada)
    throw EOrvoBoletoWSAsaasException("Tipo de Desconto não permitido");
  std::string cliente = ObterIdCliente();
  JsonAsaas j = JsonAsaas::object();
  j["customer"] = cliente;
  MembrosPagamentoAsaas(t, j);
  return j.dump();
}

std::string TBoletoW_Asaas::RequisicaoAlteracao() {
  if (!FTitulo) return "";
  TOrvoTitulo& t = *FTitulo;
  if (t.NossoNumeroCorrespondente.empty()) t.NossoNumeroCorrespondente = "0";
  if (t.NossoNumeroCorrespondente == "0") throw EOrvoBoleto(kIdAsaasAusente);
  if (t.DataBaixa <= 0) t.DataBaixa = rtl::IncMonth(t.Vencimento(), 1);
  JsonAsaas j = JsonAsaas::object();
  j["id"] = t.NossoNumeroCorrespondente;
  MembrosPagamentoAsaas(t, j);
  return j.dump();
}

std::string TBoletoW_Asaas::ObterIdCliente() {
  TOrvoSacado& s = FTitulo->Sacado();
  std::string url = BaseAPI() + "/customers";
  foundation::THTTPSend& http = *FHTTPSend;
  auto preparar = [&] {
    http.Clear();
    http.Timeout = FDFeSSL.TimeOut;
    http.ProxyHost = FBoletoWS.ProxyHost;
    http.ProxyPort = FBoletoWS.ProxyPort;
    http.ProxyUser = FBoletoWS.ProxyUser;
    http.ProxyPass = FBoletoWS.ProxyPass;
    CarregarCertificado();
    http.Headers.Add(FPKeyUser);
    http.MimeType = FPContentType;
  };
  preparar();
  std::string consulta = url + "?cpfCnpj=" + foundation::CodificarElementoDeUrl(s.CNPJCPF);
  FBoletoWS.DoLog("Comando Enviar: " + NomeClasse(), logSimples);
  FBoletoWS.DoLog("Comando Enviar: " + consulta, logSimples);
  http.HTTPMethod("GET", consulta);
  std::string id;
  if (http.ResultCode != 200 || http.OutputStream.empty()) {
    // The lookup failed: a new customer now could duplicate one the API already holds; the
    // registration goes out without a customer and the API's refusal tells why.
    FBoletoWS.DoLog("Retorno Envio: HTTP_Code=" + std::to_string(http.ResultCode) + " " + http.OutputStream,
                    logSimples);
    return id;
  }
  std::string resposta = rtl::Trim(DescomprimirRespostaWS(http.OutputStream));
  FBoletoWS.DoLog("Retorno Envio: " + resposta, logSimples);
  JsonAsaas achados = JsonAsaas::parse(resposta, nullptr, false);
  if (!achados.is_object()) return id;
  auto dados = achados.find("data");
  if (dados != achados.end() && dados->is_array() && !dados->empty() && (*dados)[0].is_object())
    id = TextoAsaas((*dados)[0], "id");
  if (!id.empty()) return id;

  preparar();
  JsonAsaas novo = JsonAsaas::object();
  novo["name"] = s.NomeSacado;
  novo["cpfCnpj"] = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  novo["email"] = s.Email;
  novo["phone"] = s.Fone;
  novo["address"] = s.Logradouro;
  novo["addressNumber"] = s.Numero;
  novo["complement"] = s.Complemento;
  novo["province"] = s.Bairro;
  novo["postalCode"] = foundation::FiltrarDigitos(s.CEP);
  http.Document = novo.dump();
  FBoletoWS.DoLog("Comando Enviar: " + http.Document, logSimples);
  http.HTTPMethod("POST", url);
  if (http.ResultCode == 200 && !http.OutputStream.empty()) {
    std::string criado = rtl::Trim(DescomprimirRespostaWS(http.OutputStream));
    FBoletoWS.DoLog("Retorno Envio: " + criado, logSimples);
    JsonAsaas c = JsonAsaas::parse(criado, nullptr, false);
    if (c.is_object()) id = TextoAsaas(c, "id");
  }
  http.OutputStream.clear();
  return id;
}

std::string TBoletoW_Asaas::DefinirParametrosConsulta() {
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  std::string texto = "?billingType=BOLETO";
  if (f.indiceContinuidade > 0)
    texto += "&offset=" + std::to_string(static_cast<int64_t>(std::trunc(f.indiceContinuidade)));
  texto += "&limit=100";
  auto faixa = [&](const char* nome, TOrvoDataPeriodo& p) {
    if (p.DataInicio <= 0) return;
    texto += std::string("&") + nome + "%5Bge%5D=" + DataAsaas(p.DataInicio);
    texto += std::string("&") + nome + "%5Ble%5D=" + DataAsaas(p.DataFinal);
  };
  faixa("dueDate", f.dataVencimento());
  faixa("paymentDate", f.dataMovimento());
  faixa("dateCreated", f.dataRegistro());
  return texto;
}

// ---- Reader ---------------------------------------------------------------------------------

std::string TRetornoEnvio_Asaas::RetornaCodigoOcorrencia(const std::string& ASituacao) {
  std::string s = rtl::Utf8UpperCase(ASituacao);
  if (s == "PENDING" || s == "OVERDUE") return "02";
  if (s == "CONFIRMED") return "06";
  if (s == "REFUNDED") return "09";
  return "99";
}

bool TRetornoEnvio_Asaas::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  if (FRetWS.empty()) return true;
  JsonAsaas j = JsonAsaas::parse(FRetWS);
  if (!j.is_object()) throw EOrvoBoletoWSRetAsaasException("Resposta não é um objeto JSON: " + FRetWS);
  try {
    ARetornoWS.JSON = j.dump();
    if (FHTTPResultCode >= 400) {
      auto erros = j.find("errors");
      if (erros != j.end() && erros->is_array())
        for (const JsonAsaas& e : *erros) {
          TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
          r->Codigo = TextoAsaas(e, "code");
          if (e.contains("message")) r->Mensagem = TextoAsaas(e, "message");
          else if (e.contains("description")) r->Mensagem = TextoAsaas(e, "description");
        }
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    TOrvoBoletoIDBoleto& ID = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& T = ARetornoWS.DadosRet().TituloRet();
    switch (operacao) {
      case tpInclui:
      case tpAltera: {
        T.SeuNumero = TextoAsaas(j, "externalReference");
        ID.IDBoleto = TextoAsaas(j, "id");
        T.NossoNumeroCorrespondente = ID.IDBoleto;
        T.DataDocumento = DataRespostaAsaas(j, "dateCreated");
        T.CodigoCliente = TextoAsaas(j, "customer");
        T.ValorDocumento = MoedaAsaas(j, "value");
        T.Mensagem().SetText(TextoAsaas(j, "description"));
        T.Vencimento = DataRespostaAsaas(j, "dueDate");
        ID.NossoNum = TextoAsaas(j, "nossoNumero");
        ID.URLPDF = TextoAsaas(j, "bankSlipUrl");
        T.URL = ID.URLPDF;
        T.NossoNumero = ID.NossoNum;
        ID.CodBarras = FOrvoBoleto.Banco().MontarCodigoBarras(*FOrvoTitulo);
        T.CodBarras = ID.CodBarras;
        ID.LinhaDig = FOrvoBoleto.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(ID.CodBarras);
        T.LinhaDig = ID.LinhaDig;
        break;
      }
      case tpBaixa:
      case tpCancelar: {
        auto excluido = j.find("deleted");
        bool deletado = excluido != j.end() && foundation::TOrvoJSONValueAs::Boolean(&*excluido);
        ARetornoWS.DadosRet().ControleNegocial().Retorno = deletado ? "-1" : "0";
        ARetornoWS.DadosRet().ControleNegocial().CodRetorno = StatusAsaas(FHTTPResultCode);
        ID.IDBoleto = TextoAsaas(j, "id");
        T.NossoNumeroCorrespondente = ID.IDBoleto;
        // The bank's word that the payment was not deleted is no write-off.
        if (!deletado)
          RejeitarPelaResposta(ARetornoWS, "Cobrança não excluída pelo banco (deleted " +
                                               (excluido == j.end() ? std::string("ausente") : excluido->dump()) + ")");
        break;
      }
      case tpConsultaDetalhe:
        ID.IDBoleto = TextoAsaas(j, "id");
        T.NossoNumeroCorrespondente = ID.IDBoleto;
        LerPagamentoAsaas(j, ID, T);
        break;
      case tpPIXConsultar: {
        auto pix = j.find("pix");
        if (pix != j.end() && pix->is_object()) {
          T.UrlPix = TextoAsaas(*pix, "payload");
          T.EMV = T.UrlPix;
        }
        auto slip = j.find("bankSlip");
        if (slip != j.end() && slip->is_object()) {
          if (slip->contains("nossoNumero")) T.NossoNumero = ID.NossoNum = TextoAsaas(*slip, "nossoNumero");
          if (slip->contains("barCode")) T.CodBarras = ID.CodBarras = TextoAsaas(*slip, "barCode");
          if (slip->contains("identificationField")) T.LinhaDig = ID.LinhaDig = TextoAsaas(*slip, "identificationField");
          if (slip->contains("bankSlipUrl")) T.URL = ID.URLPDF = TextoAsaas(*slip, "bankSlipUrl");
        }
        break;
      }
      default:
        throw EOrvoBoletoWSRetAsaasException("TipoOperacao não mapeada para " + NomeClasse());
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Asaas::LerListaRetorno() {
  TOrvoBoletoRetornoWS& primeiro = *FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro.HTTPResultCode = FHTTPResultCode;
  primeiro.JSONEnvio = FEnvWS;
  primeiro.Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  if (FRetWS.empty()) return true;
  try {
    JsonAsaas j = JsonAsaas::parse(FRetWS);
    if (!j.is_object()) throw EOrvoBoletoWSRetAsaasException("Resposta não é um objeto JSON");
    primeiro.JSON = j.dump();
    if (FHTTPResultCode >= 400) {
      std::string mensagem = TextoAsaas(j, "message");
      if (mensagem.empty()) mensagem = TextoAsaas(j, "description");
      if (!mensagem.empty()) {
        TOrvoBoletoRejeicao* r = primeiro.CriarRejeicaoLista();
        r->Codigo = TextoAsaas(j, "codigo");
        r->Versao = TextoAsaas(j, "parametro");
        r->Mensagem = mensagem;
      }
    }
    if (primeiro.ListaRejeicao().Count() > 0) return true;
    auto mais = j.find("hasMore");
    if (mais != j.end() && foundation::TOrvoJSONValueAs::Boolean(&*mais)) {
      primeiro.indicadorContinuidade = true;
      // The next page starts where this one ends: the offset given plus the page size.
      auto offset = j.find("offset");
      auto limit = j.find("limit");
      primeiro.proximoIndice = (offset == j.end() ? 0 : foundation::TOrvoJSONValueAs::Integer(&*offset)) +
                               (limit == j.end() ? 0 : foundation::TOrvoJSONValueAs::Integer(&*limit));
    } else {
      primeiro.indicadorContinuidade = false;
      primeiro.proximoIndice = 0;
    }
    auto dados = j.find("data");
    if (dados != j.end() && dados->is_array()) {
      bool usarPrimeiro = true;
      for (const JsonAsaas& p : *dados) {
        TOrvoBoletoRetornoWS& R = usarPrimeiro ? primeiro : *FOrvoBoleto.CriarRetornoWebNaLista();
        usarPrimeiro = false;
        TOrvoBoletoIDBoleto& ID = R.DadosRet().IDBoleto();
        TOrvoBoletoTituloRet& T = R.DadosRet().TituloRet();
        ID.IDBoleto = TextoAsaas(p, "id");
        T.NossoNumeroCorrespondente = ID.IDBoleto;
        T.DataRegistro = DataRespostaAsaas(p, "dateCreated");
        LerPagamentoAsaas(p, ID, T);
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Asaas::RespostaEsperada(TOperacao AOperacao) const {
  switch (AOperacao) {
    case tpInclui:
    case tpAltera: return {{"id", "nossoNumero"}};
    case tpConsultaDetalhe: return {{"id", "status"}};
    case tpBaixa:
    case tpCancelar: return {{"deleted"}};
    // (the PIX data in the reply's "pix", the slip's in its "bankSlip")
    case tpPIXConsultar: {
      std::vector<std::string> chaves{"pix.payload"};
      for (std::string& c : ChavesEmREST({"bankSlip"}, {"identificationField", "barCode", "nossoNumero"}))
        chaves.push_back(std::move(c));
      return {chaves};
    }
    default: return TRetornoEnvioREST::RespostaEsperada(AOperacao);
  }
}

std::vector<TIdentificadorREST> TRetornoEnvio_Asaas::IdentificadoresEnviados(TOperacao AOperacao,
                                                                            const TOrvoTitulo& ATitulo) const {
  switch (AOperacao) {
    // The charge comes back with the external reference it was created with.
    case tpInclui: return {{"externalReference", ATitulo.SeuNumero}};
    // A reading and a removal address the charge by its id and answer with it.
    case tpConsultaDetalhe:
    case tpBaixa:
    case tpCancelar: return {{"id", ATitulo.NossoNumeroCorrespondente}};
    default: return {};
  }
}

}  // namespace orvo::boleto
