// boleto/ws/ws_btgpactual.cpp — BTG Pactual's bank-slips API writer and reader.
#include "boleto/ws/ws_btgpactual.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using JsonBTG = nlohmann::ordered_json;

constexpr const char* kIdBTGAusente = "Id do boleto não informado na propriedade Nosso Número Correspondente";

std::string DataBTG(rtl::TDateTime AData) { return rtl::FormatDateTime("yyyy-mm-dd", AData); }

std::string TextoBTG(const JsonBTG& AObjeto, const char* ANome) {
  if (!AObjeto.is_object()) return "";
  auto it = AObjeto.find(ANome);
  return it == AObjeto.end() ? std::string() : foundation::TOrvoJSONValueAs::String(&*it);
}

// "yyyy-mm-dd": 0 when empty or not a date.
rtl::TDateTime DataRespostaBTG(const std::string& ATexto) {
  if (ATexto.size() < 10) return 0;
  auto numero = [&](size_t i, size_t n) {
    int v = 0;
    for (size_t k = i; k < i + n; ++k) {
      if (ATexto[k] < '0' || ATexto[k] > '9') return -1;
      v = v * 10 + (ATexto[k] - '0');
    }
    return v;
  };
  int ano = numero(0, 4), mes = numero(5, 2), dia = numero(8, 2);
  rtl::TDateTime data = 0;
  if (ATexto[4] != '-' || ATexto[7] != '-' || ano < 1 || mes < 1 || dia < 1 ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    return 0;
  return data;
}

[[noreturn]] void RecusarBTG(const std::string& AClasse, TOperacao AOperacao) {
  throw EOrvoBoletoWSException(AClasse + "Operação " + OperacaoBoletoToTexto(AOperacao) +
                               " nao Implementado para este Banco");
}

JsonBTG JurosEMultaBTG(TOrvoTitulo& t) {
  JsonBTG juros = JsonBTG::object();
  juros["value"] = t.ValorMoraJuros;
  switch (t.CodigoMoraJuros) {
    case cjValorDia:
    case cjValorMensal:
      juros["type"] = "FIXED_VALUE";
      break;
    case cjIsento:
      juros["type"] = "NOT_APPLICABLE";
      break;
    case cjTaxaMensal:
    case cjTaxaDiaria:
      juros["type"] = "PERCENTAGE";
      break;
  }
  JsonBTG j = JsonBTG::object();
  j["arrears"] = std::move(juros);
  // Without a fine the bank takes the value as the text "0.00".
  if (t.PercentualMulta > 0) j["value"] = t.PercentualMulta;
  else j["value"] = "0.00";
  j["type"] = t.MultaValorFixo ? "FIXED_VALUE" : "PERCENTAGE";
  return j;
}

JsonBTG DescontosBTG(TOrvoTitulo& t) {
  JsonBTG a = JsonBTG::array();
  auto desconto = [&](rtl::TDateTime data, rtl::Currency valor) {
    if (data <= 0) return;
    JsonBTG d = JsonBTG::object();
    d["value"] = valor.ToDouble();
    d["type"] = "FIXED_VALUE";
    d["dueDate"] = DataBTG(data);
    a.push_back(std::move(d));
  };
  desconto(t.DataDesconto, t.ValorDesconto);
  desconto(t.DataDesconto2, t.ValorDesconto2);
  desconto(t.DataDesconto3, t.ValorDesconto3);
  return a;
}

}  // namespace

TEnderecoBTGPactual& EnderecoBTGPactual() {
  static TEnderecoBTGPactual endereco;
  return endereco;
}

std::string CEPBTGPactual(const std::string& ACEP) {
  std::string d = foundation::FiltrarDigitos(ACEP);
  if (d.size() < 8) d = std::string(8 - d.size(), '0') + d;
  d = d.substr(0, 8);
  return d.substr(0, 5) + "-" + d.substr(5, 3);
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_BTGPactual::TBoletoW_BTGPactual(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept.clear();
  if (FOAuth) {
    FOAuth->URL().URLProducao = EnderecoBTGPactual().URLTokenProducao + "/oauth2/token";
    FOAuth->URL().URLHomologacao = EnderecoBTGPactual().URLTokenSandBox + "/oauth2/token";
    FOAuth->URL().URLSandBox = EnderecoBTGPactual().URLTokenSandBox + "/oauth2/token";
    FOAuth->Payload = true;
    FOAuth->ExigirClientSecret = false;
  }
}

void TBoletoW_BTGPactual::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_BTGPactual::ObterTokenOAuth() {
  if (FOAuth) FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

// The parameters are the bank's as it documents them, " HTTP/1.1" included.
void TBoletoW_BTGPactual::MontarParametrosOAuth() {
  CarregarCertificado();
  FParamsOAuth = "grant_type=authorization_code&response_type=code&client_id=" +
                 foundation::CodificarElementoDeUrl(FBoleto.Cedente().CedenteWS().ClientID) + "&prompt=login HTTP/1.1";
}

void TBoletoW_BTGPactual::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_BTGPactual::GerarHeader() {
  ClearHeaderParams();
  AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
  DefinirTipoConteudo();
}

void TBoletoW_BTGPactual::DefinirURL() {
  FPURL->URLProducao = EnderecoBTGPactual().URLProducao + "/v1/bank-slips";
  FPURL->URLHomologacao = EnderecoBTGPactual().URLSandBox + "/v1/bank-slips";
  FPURL->URLSandBox = EnderecoBTGPactual().URLSandBox + "/v1/bank-slips";
  std::string conta = "/?accountId=" + foundation::CodificarElementoDeUrl(FBoleto.Cedente().Convenio);
  std::string id = FTitulo ? rtl::Trim(FTitulo->NossoNumeroCorrespondente) : std::string();
  TOperacao operacao = FDFeSSL.Operacao;
  std::string caminho;
  switch (operacao) {
    case tpInclui:
      caminho = conta;
      break;
    case tpAltera:
    case tpBaixa:
    case tpCancelar:
      // Without the slip's id the request would address the whole collection.
      if (id.empty()) throw EOrvoBoletoWSException(kIdBTGAusente);
      caminho = "/" + foundation::CodificarElementoDeUrl(id) + conta;
      break;
    case tpConsulta:
      caminho = conta + DefinirParametrosConsulta();
      break;
    default:
      break;
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_BTGPactual::GerarDados() {
  TOperacao operacao = FDFeSSL.Operacao;
  FPDadosMsg.clear();
  if (FTitulo) {
    switch (operacao) {
      case tpInclui:
        DefinirURL();
        FMetodoHTTP = htPOST;
        FPDadosMsg = RequisicaoInclusao();
        break;
      case tpAltera:
        DefinirURL();
        FMetodoHTTP = htPUT;
        FPDadosMsg = RequisicaoAlteracao();
        break;
      case tpBaixa:
      case tpCancelar:
        DefinirURL();
        FMetodoHTTP = htDELETE;
        break;
      default:
        RecusarBTG(NomeClasse(), operacao);
    }
  } else if (operacao == tpConsulta) {
    FMetodoHTTP = htGET;
  } else {
    RecusarBTG(NomeClasse(), operacao);
  }
}

std::string TBoletoW_BTGPactual::RequisicaoInclusao() {
  TOrvoTitulo& t = *FTitulo;
  TOrvoSacado& s = t.Sacado();
  JsonBTG j = JsonBTG::object();
  j["amount"] = t.ValorDocumento().ToDouble();
  j["dueDate"] = DataBTG(t.Vencimento());
  if (t.DataLimitePagto > 0) j["overDueDate"] = DataBTG(t.DataLimitePagto);
  j["referenceNumber"] = t.SeuNumero;
  std::string descricao = rtl::Trim(t.Mensagem().Text());
  if (!descricao.empty()) j["description"] = descricao;
  JsonBTG endereco = JsonBTG::object();
  endereco["zipCode"] = CEPBTGPactual(s.CEP);
  endereco["city"] = s.Cidade;
  endereco["state"] = s.UF;
  endereco["street"] = s.Logradouro;
  endereco["number"] = s.Numero;
  JsonBTG pagador = JsonBTG::object();
  pagador["name"] = rtl::Trim(s.NomeSacado);
  pagador["taxId"] = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  pagador["address"] = std::move(endereco);
  j["payer"] = std::move(pagador);
  if (t.Parcela < 1) t.Parcela = 1;
  j["installments"] = t.Parcela;
  j["interests"] = JurosEMultaBTG(t);
  if (t.ValorDesconto > rtl::Currency() && (t.DataDesconto > 0 || t.DataDesconto2 > 0 || t.DataDesconto3 > 0))
    j["discounts"] = DescontosBTG(t);
  j["ourNumber"] = t.SeuNumero;
  j["pixInfo"] = {{"generateEmbeddedQrCode", FBoleto.Cedente().CedenteWS().IndicadorPix}};
  return j.dump();
}

std::string TBoletoW_BTGPactual::RequisicaoAlteracao() {
  TOrvoTitulo& t = *FTitulo;
  JsonBTG j = JsonBTG::object();
  j["amount"] = t.ValorDocumento().ToDouble();
  j["dueDate"] = DataBTG(t.Vencimento());
  j["interests"] = JurosEMultaBTG(t);
  j["discounts"] = DescontosBTG(t);
  return j.dump();
}

std::string TBoletoW_BTGPactual::DefinirParametrosConsulta() {
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  std::vector<std::string> partes{"limit=1000"};
  if (f.indiceContinuidade > 0) {
    double i = f.indiceContinuidade;
    partes.push_back("limit=" + (i == std::trunc(i) ? std::to_string(static_cast<int64_t>(i)) : std::to_string(i)));
  }
  if (f.indicadorSituacao == isbAberto) partes.push_back("status=CREATED");
  else if (f.indicadorSituacao == isbBaixado) partes.push_back("status=PAID");
  else if (f.indicadorSituacao == isbCancelado) partes.push_back("status=CANCELED");
  auto faixa = [&](TOrvoDataPeriodo& p, const char* inicio, const char* fim) {
    if (p.DataInicio <= 0) return;
    partes.push_back(std::string(inicio) + "=" + rtl::FormatDateTime("dd/mm/yyyy", p.DataInicio));
    partes.push_back(std::string(fim) + "=" + rtl::FormatDateTime("dd/mm/yyyy", p.DataFinal));
  };
  faixa(f.dataVencimento(), "startDueDate", "endDueDate");
  faixa(f.dataRegistro(), "startDate", "endDate");
  faixa(f.dataMovimento(), "startPaymentDate", "endPaymentDate");
  std::string texto;
  for (const std::string& p : partes) texto += "&" + p;
  return texto;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_BTGPactual::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.Header().Operacao = operacao;
  int status = FHTTPResultCode;
  if (FRetWS.empty()) {
    struct Linha {
      int status;
      const char* mensagem;
      const char* ocorrencia;
    };
    static const Linha kLinhas[] = {
        {401, "Não autorizado/Autenticado", "401 - Não autorizado/Autenticado"},
        {403, "Não Autorizado", "403 - Não Autorizado"},
        {404, "Informação não encontrada", "404 - Informação não encontrada"},
        {406, "O recurso de destino não possui uma representação atual que seria aceitável",
         "406 - O recurso de destino não possui uma representação atual que seria aceitável"},
        {500, "Erro de Servidor, Aplicação está fora", "500 - Erro de Servidor, Aplicação está fora"},
        {501, "Erro de Servidor, Aplicação está fora",
         "501 - O servidor não oferece suporte à funcionalidade necessária para atender à solicitação"},
    };
    for (const Linha& l : kLinhas)
      if (l.status == status) {
        TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
        r->Codigo = std::to_string(status);
        r->Mensagem = l.mensagem;
        r->Ocorrencia = l.ocorrencia;
      }
    return true;
  }
  JsonBTG lista = JsonBTG::parse(FRetWS);
  if (!lista.is_array()) throw EOrvoBoletoWSException("Resposta não é uma lista JSON: " + FRetWS);
  try {
    ARetornoWS.JSON = lista.dump();
    const JsonBTG& primeiro = lista.empty() ? JsonBTG::object() : lista[0];
    if (status >= 300) {
      auto erros = primeiro.is_object() ? primeiro.find("_errors") : primeiro.end();
      if (!primeiro.is_object() || erros == primeiro.end() || !erros->is_array() || erros->empty()) {
        // The refusal stays on record even when its body is not the bank's error form.
        TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
        r->Codigo = std::to_string(status);
        r->Mensagem = FRetWS;
        return false;
      }
      ARetornoWS.CodRetorno = TextoBTG(primeiro, "_errorCode");
      ARetornoWS.MsgRetorno = TextoBTG(primeiro, "_message");
      for (const JsonBTG& e : *erros) {
        TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
        r->Codigo = TextoBTG(e, "_code");
        r->Campo = TextoBTG(e, "_field");
        r->Mensagem = TextoBTG(e, "_message");
      }
    }
    if (operacao == tpInclui && status == 202) {
      TOrvoBoletoTituloRet& T = ARetornoWS.DadosRet().TituloRet();
      TOrvoBoletoIDBoleto& ID = ARetornoWS.DadosRet().IDBoleto();
      T.NossoNumero = TextoBTG(primeiro, "ourNumber") + TextoBTG(primeiro, "ourNumberDigit");
      T.SeuNumero = TextoBTG(primeiro, "bankSlipId");
      T.Vencimento = DataRespostaBTG(TextoBTG(primeiro, "dueDate"));
      T.DataDocumento = DataRespostaBTG(TextoBTG(primeiro, "createdAt"));
      auto valor = primeiro.find("amount");
      T.ValorDocumento =
          rtl::Currency::DeEscalado(valor == primeiro.end() ? 0 : foundation::TOrvoJSONValueAs::Currency(&*valor));
      T.EstadoTituloCobranca = TextoBTG(primeiro, "status");
      T.LinhaDig = TextoBTG(primeiro, "digitableLine");
      T.CodBarras = TextoBTG(primeiro, "barCode");
      std::string correlacao = TextoBTG(primeiro, "correlationId");
      if (!correlacao.empty()) T.NossoNumeroCorrespondente = correlacao;
      auto pix = primeiro.find("pixInfo");
      if (pix != primeiro.end()) T.EMV = pix->is_string() ? pix->get<std::string>() : pix->dump();
      ID.IDBoleto = T.NossoNumeroCorrespondente;
      ID.CodBarras = T.CodBarras;
      ID.LinhaDig = T.LinhaDig;
      ID.NossoNum = T.NossoNumero;
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_BTGPactual::RespostaEsperada(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {{"ourNumber", "digitableLine", "barCode", "correlationId"}};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
