// boleto/ws/ws_cora.cpp — Cora's invoice API writer and reader.
#include "boleto/ws/ws_cora.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/crypto/openssl_utils.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using JsonCora = nlohmann::ordered_json;

constexpr const char* kIdCoraAusente = "Id da fatura não informado na propriedade Nosso Número Correspondente";

std::string DataCora(rtl::TDateTime AData) { return rtl::FormatDateTime("yyyy-mm-dd", AData); }

// An amount in cents, exact from the fixed-point value.
int64_t CentavosCora(rtl::Currency AValor) { return AValor.Escalado() / 100; }

std::string TextoCora(const JsonCora& AObjeto, const char* ANome) {
  if (!AObjeto.is_object()) return "";
  auto it = AObjeto.find(ANome);
  return it == AObjeto.end() ? std::string() : foundation::TOrvoJSONValueAs::String(&*it);
}

const JsonCora& ObjetoCora(const JsonCora& AObjeto, const char* ANome) {
  static const JsonCora kVazio = JsonCora::object();
  if (!AObjeto.is_object()) return kVazio;
  auto it = AObjeto.find(ANome);
  return it == AObjeto.end() || !it->is_object() ? kVazio : *it;
}

double NumeroCora(const JsonCora& AObjeto, const char* ANome) {
  if (!AObjeto.is_object()) return 0;
  auto it = AObjeto.find(ANome);
  return it == AObjeto.end() ? 0 : foundation::TOrvoJSONValueAs::Float(&*it);
}

// A member in cents as an amount.
rtl::Currency CentavosParaValorCora(const JsonCora& AObjeto, const char* ANome) {
  if (!AObjeto.is_object()) return rtl::Currency();
  auto it = AObjeto.find(ANome);
  if (it == AObjeto.end()) return rtl::Currency();
  return rtl::Currency::DeEscalado(foundation::TOrvoJSONValueAs::Currency(&*it) / 100);
}

// Year, month and day of a date or date-time text in that order; the zero date when they make
// no date.
rtl::TDateTime LerDataCora(const std::string& ATexto) {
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
  if (ano < 1 || mes < 1 || dia < 1 ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    return 0;
  return data;
}

}  // namespace

TEnderecoCora& EnderecoCora() {
  static TEnderecoCora endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Cora::TBoletoW_Cora(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  if (FOAuth) {
    FOAuth->URL().URLProducao = EnderecoCora().URLProducao + "/token";
    FOAuth->URL().URLHomologacao = EnderecoCora().URLHomologacao + "/token";
    FOAuth->URL().URLSandBox.clear();
    FOAuth->Payload = true;
  }
}

std::string TBoletoW_Cora::GerarRemessa() {
  CarregarCertificado();
  return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Cora::Enviar() {
  CarregarCertificado();
  return TBoletoWSREST::Enviar();
}

void TBoletoW_Cora::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_Cora::ObterTokenOAuth() {
  if (FOAuth) {
    FOAuth->Payload = true;
    FOAuth->AuthorizationType = atNoAuth;
  }
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Cora::MontarParametrosOAuth() {
  CarregarCertificado();
  FParamsOAuth = "client_id=" + foundation::CodificarElementoDeUrl(FBoleto.Cedente().CedenteWS().ClientID) +
                 "&grant_type=client_credentials";
  if (FOAuth) FOAuth->ExigirClientSecret = false;
}

void TBoletoW_Cora::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_Cora::GerarHeader() {
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser.clear();
  // Each registration carries a key of its own: a repeated request is not a second invoice.
  if (FDFeSSL.Operacao == tpInclui) FPIdentificador = "Idempotency-Key: " + foundation::NovoUUIDv4();
  else FPIdentificador.clear();
}

void TBoletoW_Cora::DefinirURL() {
  FPURL->URLProducao = EnderecoCora().URLProducao + "/v2";
  FPURL->URLHomologacao = EnderecoCora().URLHomologacao + "/v2";
  FPURL->URLSandBox.clear();
  std::string id = FTitulo ? rtl::Trim(FTitulo->NossoNumeroCorrespondente) : std::string();
  std::string caminho;
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      caminho = "/invoices";
      break;
    case tpBaixa:
    case tpCancelar:
    case tpConsultaDetalhe:
      // Without the invoice id the request would go to the bare API base.
      if (id.empty()) throw EOrvoBoletoWSException(kIdCoraAusente);
      caminho = "/invoices/" + foundation::CodificarElementoDeUrl(id);
      break;
    case tpConsulta:
      caminho = "/invoices?" + MontarParametrosConsulta();
      break;
    default:
      break;
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_Cora::GerarDados() {
  TOperacao operacao = FDFeSSL.Operacao;
  if (operacao != tpInclui && operacao != tpBaixa && operacao != tpCancelar && operacao != tpConsulta &&
      operacao != tpConsultaDetalhe)
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                 " nao Implementado para este Banco");
  DefinirURL();
  FPDadosMsg.clear();
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoInclusao();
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

std::string TBoletoW_Cora::MontarParametrosConsulta() {
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  std::vector<std::string> partes;
  auto exigir = [&](TOrvoDataPeriodo& p, const char* situacao, const char* campo) {
    if (p.DataInicio <= 0 || p.DataFinal <= 0)
      throw EOrvoBoletoWSException(std::string("Para consulta ") + situacao + ", utilizar no filtro:\r\n" + campo +
                                   ".DataInicio e " + campo + ".DataFinal");
    partes.push_back("start=" + DataCora(p.DataInicio));
    partes.push_back("end=" + DataCora(p.DataFinal));
  };
  switch (f.indicadorSituacao) {
    case isbNenhum:
      exigir(f.dataVencimento(), "isbNenhum", "dataVencimento");
      break;
    case isbAberto:
      exigir(f.dataVencimento(), "isbAberto", "dataVencimento");
      partes.push_back("state=OPEN");
      break;
    case isbBaixado:
      exigir(f.dataMovimento(), "isbBaixado", "dataMovimento");
      partes.push_back("state=PAID");
      break;
    case isbCancelado:
      exigir(f.dataVencimento(), "isbCancelado", "dataVencimento");
      partes.push_back("state=CANCELLED");
      break;
  }
  partes.push_back("perPage=100");
  partes.push_back(f.indiceContinuidade > 0
                       ? "page=" + std::to_string(static_cast<int64_t>(std::trunc(f.indiceContinuidade)))
                       : std::string("page=1"));
  std::string texto;
  for (const std::string& p : partes) texto += (texto.empty() ? "" : "&") + p;
  return texto;
}

std::string TBoletoW_Cora::RequisicaoInclusao() {
  if (!FTitulo) return "";
  TOrvoTitulo& t = *FTitulo;
  std::string nn = t.NossoNumero();
  int maximo = FBoleto.Banco().TamanhoMaximoNossoNum();
  if (nn != "0" && nn != std::string(static_cast<size_t>(maximo > 0 ? maximo : 0), '0'))
    throw EOrvoBoleto("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
  TOrvoSacado& s = t.Sacado();
  JsonCora j = JsonCora::object();
  std::string codigo = rtl::Trim(t.SeuNumero);
  if (!codigo.empty()) j["code"] = codigo;

  std::string documento = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  JsonCora cliente = JsonCora::object();
  cliente["name"] = s.NomeSacado;
  cliente["email"] = s.Email;
  cliente["document"] = {{"identity", documento}, {"type", documento.size() == 11 ? "CPF" : "CNPJ"}};
  JsonCora endereco = JsonCora::object();
  endereco["street"] = s.Logradouro;
  endereco["number"] = s.Numero;
  endereco["complement"] = s.Complemento;
  endereco["district"] = s.Bairro;
  endereco["zip_code"] = foundation::FiltrarLetrasEDigitos(s.CEP);
  endereco["city"] = s.Cidade;
  endereco["state"] = s.UF;
  cliente["address"] = std::move(endereco);
  j["customer"] = std::move(cliente);

  JsonCora condicoes = JsonCora::object();
  condicoes["due_date"] = DataCora(t.Vencimento());
  if (t.ValorMoraJuros > 0) {
    if (t.CodigoMora().empty()) {
      switch (t.CodigoMoraJuros) {
        case cjValorDia: t.SetCodigoMora("1"); break;
        case cjTaxaMensal: t.SetCodigoMora("2"); break;
        case cjIsento: t.SetCodigoMora("3"); break;
        default: break;
      }
    }
    int codigoMora = 3;
    const std::string& cm = t.CodigoMora();
    if (!cm.empty() && foundation::ContemSoDigitos(cm) && cm.size() < 9) codigoMora = std::stoi(cm);
    JsonCora juros = JsonCora::object();
    if (codigoMora == 1 || codigoMora == 2) juros["rate"] = t.ValorMoraJuros;
    condicoes["interest"] = std::move(juros);
  }
  if (t.DataMulta > 0) {
    JsonCora multa = JsonCora::object();
    if (t.PercentualMulta > 0 && t.MultaValorFixo) {
      multa["date"] = DataCora(t.DataMulta);
      multa["amount"] = CentavosCora(rtl::Currency(t.PercentualMulta));
    } else if (t.PercentualMulta > 0) {
      multa["date"] = DataCora(t.DataMulta);
      multa["rate"] = t.PercentualMulta;
    }
    condicoes["fine"] = std::move(multa);
  }
  if (t.DataDesconto > 0) {
    JsonCora desconto = JsonCora::object();
    desconto["data"] = DataCora(t.DataDesconto);
    if (t.TipoDesconto == tdValorFixoAteDataInformada) {
      desconto["type"] = "FIXED";
      desconto["value"] = CentavosCora(t.ValorDesconto);
    } else if (t.TipoDesconto == tdPercentualAteDataInformada) {
      desconto["type"] = "PERCENT";
      desconto["value"] = t.ValorDesconto.ToDouble();
    }
    condicoes["discount"] = std::move(desconto);
  }
  j["payment_terms"] = std::move(condicoes);

  std::string descricao;
  for (int i = 0; i < t.Detalhamento().Count(); ++i) descricao += t.Detalhamento()[i] + "\r\n";
  JsonCora servico = JsonCora::object();
  servico["name"] = t.NumeroDocumento;
  servico["description"] = descricao;
  servico["amount"] = CentavosCora(t.ValorDocumento());
  j["services"] = JsonCora::array({std::move(servico)});
  JsonCora formas = JsonCora::array({"BANK_SLIP"});
  if (FBoleto.Cedente().CedenteWS().IndicadorPix) formas.push_back("PIX");
  j["payment_forms"] = std::move(formas);
  return j.dump();
}

// ---- Reader ---------------------------------------------------------------------------------

std::string TRetornoEnvio_Cora::CodigoEstado(const std::string& AStatus) {
  std::string s = rtl::Utf8UpperCase(AStatus);
  if (s == "OPEN") return "01";
  if (s == "PAID") return "06";
  if (s == "CANCELLED") return "09";
  return "99";
}

std::string TRetornoEnvio_Cora::NossoNumeroDoRetorno(const std::string& AOurNumber, int M) {
  std::string numero = rtl::Trim(AOurNumber);
  if (M <= 0 || static_cast<int>(numero.size()) <= M) return numero;
  return numero.substr(numero.size() - static_cast<size_t>(M));
}

bool TRetornoEnvio_Cora::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  if (FRetWS.empty()) return true;
  try {
    JsonCora j = JsonCora::parse(FRetWS);
    ARetornoWS.JSON = j.dump();
    int status = FHTTPResultCode;
    if (status == 400 || status == 415) {
      if (j.is_object() && j.contains("errors") && j["errors"].is_array())
        for (const JsonCora& e : j["errors"]) {
          TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
          r->Codigo = TextoCora(e, "code");
          r->Mensagem = TextoCora(e, "message");
        }
    } else if (status == 404 || (status == 422 && operacao == tpCancelar)) {
      if (j.is_object() && j.contains("errors") && !j["errors"].is_null() &&
          !(j["errors"].is_string() && j["errors"].get<std::string>().empty())) {
        TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
        r->Codigo = TextoCora(j, "code");
        r->Mensagem = TextoCora(j, "message");
      }
    }
    if (ARetornoWS.JSON == "{}" && operacao == tpConsultaDetalhe) {
      TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
      r->Codigo = "404";
      r->Mensagem = "Nenhum registro encontrado";
    }
    // Any other refusal still is one: its body is no invoice to read.
    if (ARetornoWS.ListaRejeicao().Count() == 0 && (status < 200 || status >= 300)) {
      TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
      r->Codigo = std::to_string(status);
      r->Mensagem = FRetWS;
      return false;
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    if (!j.is_object()) return false;

    TOrvoBoletoIDBoleto& ID = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& T = ARetornoWS.DadosRet().TituloRet();
    const JsonCora& B = ObjetoCora(ObjetoCora(j, "payment_options"), "bank_slip");
    std::string numero =
        NossoNumeroDoRetorno(TextoCora(B, "our_number"), FOrvoBoleto.Banco().TamanhoMaximoNossoNum());
    if (operacao == tpInclui) {
      ID.CodBarras = TextoCora(B, "barcode");
      ID.LinhaDig = TextoCora(B, "digitable");
      ID.NossoNum = numero;
      ID.URLPDF = TextoCora(B, "url");
      ID.IDBoleto = TextoCora(j, "id");
      T.NossoNumeroCorrespondente = ID.IDBoleto;
      T.CodBarras = ID.CodBarras;
      T.LinhaDig = ID.LinhaDig;
      T.NossoNumero = ID.NossoNum;
      T.SeuNumero = TextoCora(j, "code");
      T.EMV = TextoCora(ObjetoCora(j, "pix"), "emv");
    } else if (operacao == tpConsultaDetalhe) {
      ID.CodBarras = TextoCora(B, "barcode");
      ID.LinhaDig = TextoCora(B, "digitable");
      ID.URLPDF = TextoCora(B, "url");
      ID.NossoNum = numero;
      T.NossoNumeroCorrespondente = TextoCora(j, "id");
      ARetornoWS.indicadorContinuidade = false;
      T.NossoNumero = ID.NossoNum;
      T.Vencimento = LerDataCora(TextoCora(ObjetoCora(j, "payment_terms"), "due_date"));
      T.ValorDocumento = CentavosParaValorCora(j, "total_amount");
      T.ValorAtual = T.ValorDocumento.ToDouble();
      T.ValorPago = CentavosParaValorCora(j, "total_paid");
      const JsonCora& juros = ObjetoCora(j, "interest");
      if (NumeroCora(juros, "rate") > 0) {
        T.CodigoMoraJuros = cjValorDia;
        T.ValorMoraJuros = NumeroCora(juros, "rate");
      } else {
        T.CodigoMoraJuros = cjIsento;
        T.ValorMoraJuros = 0;
      }
      const JsonCora& multa = ObjetoCora(j, "fine");
      if (NumeroCora(multa, "rate") > 0) {
        T.PercentualMulta = NumeroCora(multa, "rate");
        T.MultaValorFixo = false;
        T.DataMulta = LerDataCora(TextoCora(multa, "date"));
      } else if (NumeroCora(multa, "amount") > 0) {
        T.PercentualMulta = NumeroCora(multa, "amount");
        T.MultaValorFixo = true;
        T.ValorMulta = NumeroCora(multa, "amount");
        T.DataMulta = LerDataCora(TextoCora(multa, "date"));
      } else {
        T.PercentualMulta = 0;
        T.ValorMulta = 0;
        T.MultaValorFixo = false;
      }
      const JsonCora& desconto = ObjetoCora(j, "discount");
      std::string tipo = TextoCora(desconto, "type");
      if (tipo == "FIXED") {
        T.ValorDesconto = CentavosParaValorCora(desconto, "value");
        T.CodigoDesconto = cdValorFixo;
        T.DataDesconto = LerDataCora(TextoCora(desconto, "data"));
      } else if (tipo == "PERCENT") {
        T.ValorDesconto = NumeroCora(desconto, "value");
        T.CodigoDesconto = cdPercentual;
        T.DataDesconto = LerDataCora(TextoCora(desconto, "data"));
      } else {
        T.ValorDesconto = 0;
        T.CodigoDesconto = cdSemDesconto;
      }
      T.CodBarras = ID.CodBarras;
      T.LinhaDig = ID.LinhaDig;
      T.SeuNumero = TextoCora(j, "code");
      T.DataRegistro = LerDataCora(TextoCora(j, "created_at"));
      T.EstadoTituloCobranca = TextoCora(j, "status");
      T.CodigoEstadoTituloCobranca = CodigoEstado(T.EstadoTituloCobranca);
      T.DataMovimento = LerDataCora(TextoCora(j, "occurrence_date"));
      T.DataCredito = T.DataMovimento;
      const JsonCora& c = ObjetoCora(j, "customer");
      const JsonCora& e = ObjetoCora(c, "address");
      TOrvoBoletoSacadoRet& S = T.Sacado();
      S.NomeSacado = TextoCora(c, "name");
      S.Cidade = TextoCora(e, "city");
      S.UF = TextoCora(e, "state");
      S.Bairro = TextoCora(e, "district");
      S.CEP = TextoCora(e, "zip_code");
      S.Numero = TextoCora(e, "number");
      S.Logradouro = TextoCora(e, "street");
      S.CNPJCPF = TextoCora(ObjetoCora(c, "document"), "identity");
      if (T.EstadoTituloCobranca == "CANCELLED" || T.EstadoTituloCobranca == "PAID") T.DataBaixa = T.DataMovimento;
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Cora::LerListaRetorno() {
  TOrvoBoletoRetornoWS& primeiro = *FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro.HTTPResultCode = FHTTPResultCode;
  primeiro.JSONEnvio = FEnvWS;
  if (FRetWS.empty()) return true;
  try {
    JsonCora j = JsonCora::parse(FRetWS);
    primeiro.JSON = j.dump();
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !TextoCora(j, "message").empty()) {
      TOrvoBoletoRejeicao* r = primeiro.CriarRejeicaoLista();
      r->Codigo = TextoCora(j, "codigo");
      r->Versao = TextoCora(j, "parametro");
      r->Mensagem = TextoCora(j, "message");
    }
    if (primeiro.ListaRejeicao().Count() > 0) return true;
    if (!j.is_object()) return false;
    auto ultima = j.find("last");
    if (ultima != j.end() && foundation::TOrvoJSONValueAs::Boolean(&*ultima)) {
      primeiro.indicadorContinuidade = false;
      primeiro.proximoIndice = 0;
    } else {
      primeiro.indicadorContinuidade = true;
      primeiro.proximoIndice =
          static_cast<int>(std::trunc(FOrvoBoleto.Configuracoes().WebService().Filtro().indiceContinuidade)) + 1;
    }
    auto itens = j.find("items");
    if (itens != j.end() && itens->is_array()) {
      bool usarPrimeiro = true;
      for (const JsonCora& E : *itens) {
        TOrvoBoletoRetornoWS& R = usarPrimeiro ? primeiro : *FOrvoBoleto.CriarRetornoWebNaLista();
        usarPrimeiro = false;
        TOrvoBoletoTituloRet& T = R.DadosRet().TituloRet();
        T.NossoNumeroCorrespondente = TextoCora(E, "id");
        T.EstadoTituloCobranca = TextoCora(E, "status");
        T.CodigoEstadoTituloCobranca = CodigoEstado(T.EstadoTituloCobranca);
        T.DataRegistro = LerDataCora(TextoCora(E, "created_at"));
        T.DataDocumento = T.DataRegistro;
        T.DataMovimento = LerDataCora(TextoCora(E, "paid_at"));
        T.DataCredito = T.DataMovimento;
        T.ValorDocumento = CentavosParaValorCora(E, "total_amount");
        T.Vencimento = LerDataCora(TextoCora(E, "due_date"));
        T.ValorPago = CentavosParaValorCora(E, "total_paid");
        T.ValorRecebido = T.ValorPago;
        T.ValorMulta = CentavosParaValorCora(E, "fine_paid");
        T.ValorMoraJuros = CentavosParaValorCora(E, "interest_paid");
        T.ValorDesconto = CentavosParaValorCora(E, "discount_paid");
        T.Sacado().NomeSacado = TextoCora(E, "customer_name");
        T.Sacado().CNPJCPF = TextoCora(E, "customer_document");
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Cora::RespostaEsperada(TOperacao AOperacao) const {
  // The slip's typed line and bar code are in the invoice's "payment_options.bank_slip".
  const std::vector<std::string> boleto = ChavesEmREST({"payment_options.bank_slip"}, {"digitable", "barcode"});
  if (AOperacao == tpInclui) return {{"id", boleto[0], boleto[1]}};
  if (AOperacao == tpConsultaDetalhe) return {{"id", boleto[0], boleto[1], "status"}};
  // The invoice is cancelled with a success status and no body.
  if (AOperacao == tpBaixa || AOperacao == tpCancelar) return {{}, true};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

std::vector<TIdentificadorREST> TRetornoEnvio_Cora::IdentificadoresEnviados(TOperacao AOperacao,
                                                                           const TOrvoTitulo& ATitulo) const {
  // The invoice comes back with the code it was created with; a reading addresses it by its id.
  if (AOperacao == tpInclui) return {{"code", ATitulo.SeuNumero}};
  if (AOperacao == tpConsultaDetalhe) return {{"id", ATitulo.NossoNumeroCorrespondente}};
  return {};
}

}  // namespace orvo::boleto
