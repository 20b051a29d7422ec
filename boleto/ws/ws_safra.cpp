// boleto/ws/ws_safra.cpp — the Banco Safra collection API writer and reader.
#include "boleto/ws/ws_safra.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;
using JsonSafra = std::unique_ptr<TOrvoJSONObject>;

constexpr std::string_view kPathCobrancaSafra = "/gateway/cobrancas/v1";
constexpr std::string_view kPathTokenSafra = "/gateway/v1/oauth2/token";

JsonSafra NovoJsonSafra() { return std::make_unique<TOrvoJSONObject>(); }

std::string DataSafra(rtl::TDateTime data) { return rtl::FormatDateTime("yyyy-mm-dd", data); }

std::string CodificarSafra(const std::string& texto) { return foundation::CodificarElementoDeUrl(texto); }

// The client's number of a slip as it goes, cut to its 10 characters (and as the bank gives it back).
std::string NumeroClienteSafra(const TOrvoTitulo& t) { return foundation::PrimeirosCaracteres(t.SeuNumero, 10); }

// The account as a whole number, without leading zeros ("0" when it is no number).
std::string ContaSemZerosSafra(const std::string& conta) {
  std::string c = rtl::Trim(conta);
  if (!foundation::ContemSoDigitos(c)) return "0";
  std::string semZeros = foundation::RemoverZerosIniciais(c);
  return semZeros.empty() ? "0" : semZeros;
}

void RejeitarSafra(TOrvoBoletoRetornoWS& r, const std::string& codigo, const std::string& versao,
                   const std::string& mensagem) {
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = codigo;
  rej->Versao = versao;
  rej->Mensagem = mensagem;
}

// A reply that could not be read is no success: one rejection with the HTTP status and the cause.
void IlegivelSafra(TOrvoBoletoRetornoWS& r, int status, const std::unique_ptr<TOrvoJSONObject>& json,
                   const std::exception& e) {
  RejeitarSafra(r, std::to_string(status), "", json ? e.what() : "Resposta do Webservices não é um JSON Válido");
}

Currency MoedaSafra(TOrvoJSONObject& o, std::string_view nome) { return Currency::DeEscalado(o.GetAsCurrency(nome)); }

}  // namespace

TEnderecoSafra& EnderecoSafra() {
  static TEnderecoSafra endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Safra::TBoletoW_Safra(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  const TEnderecoSafra& e = EnderecoSafra();
  FPAccept = "application/json";
  FPIdentificador = "Safra-Correlation-ID: " + e.CorrelationID;
  TOrvoBoletoWebServiceURL& token = FOAuth->URL();
  token.URLProducao = e.HostProducao + std::string(kPathTokenSafra);
  token.URLHomologacao = e.HostHomologacao + std::string(kPathTokenSafra);
}

void TBoletoW_Safra::GerarHeader() {
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser.clear();
}

void TBoletoW_Safra::GerarDados() {
  DefinirURL();
  TOperacao operacao = FBoleto.Configuracoes().WebService().Operacao;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      if (FTitulo) FPDadosMsg = CorpoRegistro(*FTitulo);
      break;
    case tpConsulta:
      FMetodoHTTP = htGET;
      break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
}

void TBoletoW_Safra::DefinirURL() {
  const TEnderecoSafra& e = EnderecoSafra();
  FPURL->URLProducao = e.HostProducao + std::string(kPathCobrancaSafra);
  FPURL->URLHomologacao = e.HostHomologacao + std::string(kPathCobrancaSafra);
  FPURL->URLSandBox.clear();
  TOperacao operacao = FBoleto.Configuracoes().WebService().Operacao;
  if (operacao == tpInclui)
    FPURL->SetPathURI("/boletos");
  else if (operacao == tpConsulta)
    FPURL->SetPathURI("/boletos?" + ParametrosConsulta());
  else
    FPURL->SetPathURI("");
}

std::string TBoletoW_Safra::ParametrosConsulta() {
  const TOrvoCedente& c = FBoleto.Cedente();
  std::string agencia = FTitulo ? CodificarSafra(c.Agencia()) : "";
  std::string conta = FTitulo ? CodificarSafra(c.Conta()) : "";
  std::string parametros = "agencia=" + agencia + "&conta=" + conta;
  if (FTitulo) {
    std::string nn = FTitulo->NossoNumero();
    if (!nn.empty()) parametros += "&numero=" + CodificarSafra(nn);
    // (the number the registration sent, cut to the bank's 10 characters)
    if (!FTitulo->SeuNumero.empty()) parametros += "&numeroCliente=" + CodificarSafra(NumeroClienteSafra(*FTitulo));
  }
  return parametros;
}

void TBoletoW_Safra::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_Safra::ObterTokenOAuth() {
  if (FOAuth) FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Safra::MontarParametrosOAuth() {
  CarregarCertificado();
  const TOrvoCedenteWS& ws = FBoleto.Cedente().CedenteWS();
  // Form-encoded, so that a user or password holding "&", "+" or "=" reaches the bank as it is.
  FParamsOAuth = "client_id=" + CodificarSafra(ws.ClientID) + "&username=" + CodificarSafra(ws.KeyUser) +
                 "&password=" + CodificarSafra(ws.ClientSecret) + "&refresh_token=&grant_type=password";
}

std::string TBoletoW_Safra::CorpoRegistro(TOrvoTitulo& t) {
  const TOrvoCedente& c = FBoleto.Cedente();
  const bool producao = FBoleto.Configuracoes().WebService().Ambiente == tawsProducao;
  const double valorDocumento = t.ValorDocumento().ToDouble();
  // A fixed fine goes as a percentage of the title's value, undefined for a title of no value.
  if (t.PercentualMulta > 0 && t.MultaValorFixo && !(t.ValorDocumento() > Currency()))
    throw EOrvoBoletoWSException(NomeClasse() +
                                 "Multa em valor fixo exige ValorDocumento maior que zero: a taxa da multa é calculada "
                                 "sobre o valor do título.");

  JsonSafra documento = NovoJsonSafra();
  std::string numero = foundation::FiltrarDigitos(FBoleto.Banco().MontarCampoNossoNumero(t));
  documento->AddPair("numero", numero.substr(0, std::min<size_t>(15, numero.size())), true);
  documento->AddPair("numeroCliente", NumeroClienteSafra(t), true);
  documento->AddPair("diasDevolucao", static_cast<int32_t>(90), true);
  documento->AddPair("especie", "01", true);
  documento->AddPair("dataVencimento", DataSafra(t.Vencimento()), true);
  documento->AddPairGeneralNumber("valor", valorDocumento);
  documento->AddPair("codigoMoeda", static_cast<int32_t>(9), true);
  documento->AddPair("quantidadeDiasProtesto", static_cast<int32_t>(t.DiasDeProtesto()), true);
  documento->AddPair("campoLivre", "", true);
  documento->AddPair("fidc", static_cast<int32_t>(0), true);
  documento->AddPair("danfe", "", true);
  documento->AddPairGeneralNumber("valorAbatimento", t.ValorAbatimento.ToDouble());

  if (t.ValorDesconto + t.ValorDesconto2 + t.ValorDesconto3 > Currency()) {
    JsonSafra desconto = NovoJsonSafra();
    struct DescontoSafra {
      rtl::TDateTime data;
      Currency valor;
      const char* chaveData;
      const char* chaveValor;
    } descontos[] = {{t.DataDesconto, t.ValorDesconto, "data", "valor"},
                     {t.DataDesconto2, t.ValorDesconto2, "data2", "valor2"},
                     {t.DataDesconto3, t.ValorDesconto3, "data3", "valor3"}};
    for (const DescontoSafra& d : descontos) {
      if (!(d.data > 0)) continue;
      desconto->AddPair(d.chaveData, DataSafra(d.data), true);
      desconto->AddPairGeneralNumber(d.chaveValor, foundation::ArredondarNBR5891(d.valor.ToDouble(), 2));
    }
    // The bank's member name ends with a blank.
    desconto->AddPair("tipoDesconto ", static_cast<int32_t>(1), true);
    documento->AddPair("desconto", std::move(desconto));
  }

  if (t.PercentualMulta + t.ValorMoraJuros > 0) {
    JsonSafra multa = NovoJsonSafra();
    if (t.PercentualMulta > 0) {
      multa->AddPair("dataMulta", DataSafra(t.DataMulta), true);
      double taxa = t.MultaValorFixo ? foundation::ArredondarNBR5891(t.PercentualMulta * 100 / valorDocumento, 2)
                                     : t.PercentualMulta;
      multa->AddPairGeneralNumber("taxaMulta", taxa);
    }
    multa->AddPair("dataJuros", DataSafra(t.DataMoraJuros), true);
    multa->AddPairGeneralNumber("taxaJuros", t.ValorMoraJuros);
    documento->AddPair("multa", std::move(multa));
  }

  const TOrvoSacado& s = t.Sacado();
  std::string cadastro = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  JsonSafra pagador = NovoJsonSafra();
  pagador->AddPair("nome", foundation::PrimeirosCaracteres(s.NomeSacado, 40), true);
  pagador->AddPair("tipoPessoa", cadastro.size() == 11 ? "F" : "J", true);
  pagador->AddPair("numeroDocumento", cadastro, true);
  pagador->AddPair("email", foundation::PrimeirosCaracteres(s.Email, 50), true);
  JsonSafra endereco = NovoJsonSafra();
  endereco->AddPair("logradouro", foundation::PrimeirosCaracteres(s.Logradouro + ", " + s.Numero + ", " + s.Complemento, 40),
                    true);
  endereco->AddPair("bairro", foundation::PrimeirosCaracteres(s.Bairro, 10), true);
  endereco->AddPair("cidade", foundation::PrimeirosCaracteres(s.Cidade, 15), true);
  endereco->AddPair("uf", s.UF, true);
  endereco->AddPair("cep", foundation::FiltrarDigitos(s.CEP), true);
  pagador->AddPair("endereco", std::move(endereco));
  documento->AddPair("pagador", std::move(pagador));

  JsonSafra mensagem = NovoJsonSafra();
  mensagem->AddPair("posicao", static_cast<int32_t>(1), true);
  mensagem->AddPair("mensagem", "", true);
  documento->AddPair("mensagem", std::move(mensagem));

  JsonSafra corpo = NovoJsonSafra();
  corpo->AddPair("agencia", c.Agencia(), true);
  corpo->AddPair("conta", ContaSemZerosSafra(c.Conta()) + (producao ? c.ContaDigito : ""), true);
  corpo->AddPair("documento", std::move(documento));
  return corpo->ToJSON();
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_Safra::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  if (rtl::TrimView(FRetWS).empty()) return true;
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(FRetWS);
    ARetornoWS.JSON = json->ToJSON();
    if (FHTTPResultCode == 400 || FHTTPResultCode == 415) {
      TOrvoJSONArray& violacoes = *json->GetAsJSONArray("violacoes");
      for (int i = 0; i < violacoes.Count(); ++i) {
        TOrvoJSONObject& v = *violacoes.GetItemAsJSONObject(i);
        RejeitarSafra(ARetornoWS, v.GetAsString("codigo"), v.GetAsString("parametro"),
                      v.GetAsString("razao") + " de " + v.GetAsString("propriedade") + " Valor :" + v.GetAsString("valor"));
      }
    } else if (FHTTPResultCode == 404) {
      if (!json->GetAsString("codigo").empty())
        RejeitarSafra(ARetornoWS, json->GetAsString("codigo"), json->GetAsString("parametro"), json->GetAsString("mensagem"));
    } else if (FHTTPResultCode == 422) {
      if (!json->GetAsString("code").empty())
        RejeitarSafra(ARetornoWS, json->GetAsString("code"), "", json->GetAsString("message"));
    }
    if (ARetornoWS.ListaRejeicao().Count() == 0 &&
        FOrvoBoleto.Configuracoes().WebService().Operacao == tpInclui && json->IsJSONObject("data")) {
      TOrvoJSONObject& data = *json->GetAsJSONObject("data");
      TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& t = ARetornoWS.DadosRet().TituloRet();
      id.CodBarras = data.GetAsString("codigoBarras");
      id.NossoNum = data.GetAsString("numero");
      t.SeuNumero = data.GetAsString("numeroCliente");
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.NossoNumero = id.NossoNum;
    }
    return true;
  } catch (const std::exception& e) {
    IlegivelSafra(ARetornoWS, FHTTPResultCode, json, e);
    return false;
  }
}

bool TRetornoEnvio_Safra::LerListaRetorno() {
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  if (rtl::TrimView(FRetWS).empty()) return true;
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(FRetWS);
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !json->GetAsString("codigo").empty())
      RejeitarSafra(*r, json->GetAsString("codigo"), json->GetAsString("parametro"), json->GetAsString("mensagem"));
    if (r->ListaRejeicao().Count() > 0) return true;
    TOrvoJSONArray& conteudo = *json->GetAsJSONArray("content");
    for (int i = 0; i < conteudo.Count(); ++i) {
      if (i > 0) r = FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoJSONObject& item = *conteudo.GetItemAsJSONObject(i);
      TOrvoBoletoIDBoleto& id = r->DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& t = r->DadosRet().TituloRet();
      id.CodBarras = item.GetAsString("codigoBarras");
      id.LinhaDig = item.GetAsString("linhaDigitavel");
      id.NossoNum = item.GetAsString("nossoNumero");
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.NossoNumero = id.NossoNum;
      r->indicadorContinuidade = false;
      t.Vencimento = DataIsoDaResposta(item.GetAsString("dataVencimento"), "dataVencimento");
      t.ValorDocumento = MoedaSafra(item, "valorNominal");
      t.ValorAtual = item.GetAsFloat("valorNominal");
      t.ValorPago = MoedaSafra(item, "valorTotalRecebimento");
      if (TOrvoJSONObject* mora = item.IsJSONObject("mora") ? item.GetAsJSONObject("mora") : nullptr)
        t.ValorMoraJuros = MoedaSafra(*mora, "valor");
      if (TOrvoJSONObject* multa = item.IsJSONObject("multa") ? item.GetAsJSONObject("multa") : nullptr)
        t.PercentualMulta = multa->GetAsFloat("taxa");
      t.SeuNumero = item.GetAsString("seuNumero");
      t.DataRegistro = DataIsoDaResposta(item.GetAsString("dataEmissao"), "dataEmissao");
      t.EstadoTituloCobranca = item.GetAsString("situacao");
      t.DataMovimento = DataIsoDaResposta(item.GetAsString("dataHoraSituacao"), "dataHoraSituacao");
      t.DataCredito = t.DataMovimento;
      if (TOrvoJSONObject* pagador = item.IsJSONObject("pagador") ? item.GetAsJSONObject("pagador") : nullptr) {
        TOrvoBoletoSacadoRet& s = t.Sacado();
        s.NomeSacado = pagador->GetAsString("nome");
        s.Cidade = pagador->GetAsString("cidade");
        s.UF = pagador->GetAsString("uf");
        s.Bairro = pagador->GetAsString("bairro");
        s.CEP = pagador->GetAsString("cep");
        s.Numero = pagador->GetAsString("numero");
        s.Logradouro = pagador->GetAsString("logradouro");
        s.CNPJCPF = pagador->GetAsString("cpfCnpj");
      }
      if (foundation::TextoEstaEm(t.EstadoTituloCobranca, {"CANCELADO", "EXPIRADO", "PAGO"})) {
        t.ValorPago = t.ValorDocumento;
        t.DataBaixa = t.DataMovimento;
      }
    }
    return true;
  } catch (const std::exception& e) {
    IlegivelSafra(*r, FHTTPResultCode, json, e);
    return false;
  }
}

TRespostaEsperadaREST TRetornoEnvio_Safra::RespostaEsperada(TOperacao AOperacao) const {
  // The slip is registered with the title's number and comes back with it, in the reply's "data".
  if (AOperacao == tpInclui)
    return {ChavesEmREST({"data"}, {"numero", "codigoBarras", "linhaDigitavel"}), false, "data.numero"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

std::vector<TIdentificadorREST> TRetornoEnvio_Safra::IdentificadoresEnviados(TOperacao AOperacao,
                                                                            const TOrvoTitulo& ATitulo) const {
  // The client's number comes back as it went.
  if (AOperacao == tpInclui) return {{"data.numeroCliente", NumeroClienteSafra(ATitulo)}};
  return {};
}

}  // namespace orvo::boleto
