// boleto/ws/ws_c6.cpp — the C6 slip API writer and reader.
#include "boleto/ws/ws_c6.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/documents/validador.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/net/http_client.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kC6SemID = "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente";

std::string C6Data(rtl::TDateTime data) { return foundation::DataParaTexto(data, "YYYY-MM-DD"); }

// Whole days between the date and the due date, whichever comes first.
int C6Prazo(rtl::TDateTime data, rtl::TDateTime vencimento) {
  return std::abs(static_cast<int>(rtl::DateOf(data) - rtl::DateOf(vencimento)));
}

void C6Numero(TOrvoJSONObject& json, const char* nome, double valor) { json.AddPairGeneralNumber(nome, valor); }

// The first `n` characters, trimmed.
std::string C6Cortado(const std::string& texto, int n) { return rtl::Trim(rtl::Utf8Copy(texto, 1, n)); }

// A reply date: year in characters 1-4, month in 6-7, day in 9-10; 0 when they form none.
rtl::TDateTime C6DataRetorno(const std::string& texto) {
  if (texto.size() < 10) return 0;
  int32_t ano = 0, mes = 0, dia = 0;
  if (!rtl::TryStrToInt(texto.substr(0, 4), ano) || !rtl::TryStrToInt(texto.substr(5, 2), mes) ||
      !rtl::TryStrToInt(texto.substr(8, 2), dia))
    return 0;
  rtl::TDateTime data = 0;
  if (ano < 1 || mes < 1 || dia < 1 || !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes),
                                                           static_cast<uint16_t>(dia), data))
    return 0;
  return data;
}

rtl::Currency C6Valor(TOrvoJSONObject& json, const char* nome) {
  return rtl::Currency::DeEscalado(json.GetAsCurrency(nome));
}

}  // namespace

TEnderecoC6& EnderecoC6() {
  static TEnderecoC6 endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_C6::TBoletoW_C6(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  if (FOAuth->Ambiente() == tawsProducao)
    FOAuth->URL().URLProducao = EnderecoC6().URLProducao + "/v1/auth";
  else if (FOAuth->Ambiente() == tawsHomologacao)
    FOAuth->URL().URLHomologacao = EnderecoC6().URLHomologacao + "/v1/auth";
  FOAuth->Payload = true;
}

std::string TBoletoW_C6::ObterTokenOAuth() {
  FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_C6::MontarParametrosOAuth() {
  FParamsOAuth = "client_id=" + foundation::CodificarElementoDeUrl(FOAuth->ClientID()) +
                 "&client_secret=" + foundation::CodificarElementoDeUrl(FOAuth->ClientSecret()) +
                 "&grant_type=client_credentials";
}

void TBoletoW_C6::Authorization() {
  std::string token = ObterTokenOAuth();
  FPAuthorization = "Authorization: Bearer " + token;
}

void TBoletoW_C6::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_C6::GerarHeader() {
  ClearHeaderParams();
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser.clear();
  AddHeaderParam("partner-software-name", EnderecoC6().NomeSoftwareParceiro);
}

std::string TBoletoW_C6::ID() const { return FTitulo ? FTitulo->NossoNumeroCorrespondente : ""; }

void TBoletoW_C6::DefinirURL() {
  switch (FDFeSSL.Ambiente) {
    case tawsProducao: FPURL->URLProducao = EnderecoC6().URLProducao + "/v1/bank_slips"; break;
    case tawsHomologacao: FPURL->URLHomologacao = EnderecoC6().URLHomologacao + "/v1/bank_slips"; break;
    case tawsSandBox: break;
  }
  // The bank's identifier goes into the path percent-encoded: it cannot reach another resource.
  std::string id = foundation::CodificarElementoDeUrl(ID());
  switch (FDFeSSL.Operacao) {
    case tpInclui: FPURL->SetPathURI("/"); break;
    case tpAltera:
    case tpConsultaDetalhe: FPURL->SetPathURI("/" + id); break;
    case tpBaixa:
    case tpCancelar: FPURL->SetPathURI("/" + id + "/cancel"); break;
    default: FPURL->SetPathURI(""); break;
  }
}

void TBoletoW_C6::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  TOperacao operacao = FDFeSSL.Operacao;
  switch (operacao) {
    case tpAltera:
    case tpBaixa:
    case tpCancelar:
    case tpConsultaDetalhe:
      // Without the bank's identifier the request would reach the collection itself.
      if (rtl::Trim(ID()).empty()) throw EOrvoBoletoWSException(kC6SemID);
      break;
    default: break;
  }
  TOrvoJSONObject json;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      RequisicaoInclusao(json);
      FPDadosMsg = json.ToJSON();
      break;
    case tpAltera:
      FMetodoHTTP = htPUT;
      RequisicaoAlteracao(json);
      FPDadosMsg = json.ToJSON();
      break;
    case tpBaixa:
    case tpCancelar: FMetodoHTTP = htPUT; break;
    case tpConsultaDetalhe: FMetodoHTTP = htGET; break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
}

void TBoletoW_C6::ValidarInclusao(TOrvoTitulo& ATitulo) {
  const std::string& seuNumero = ATitulo.SeuNumero;
  if (seuNumero.empty() || seuNumero.size() > 10 || !foundation::ContemSoLetrasEDigitos(seuNumero))
    throw EOrvoBoletoWSException("Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!");
  if (ATitulo.NossoNumero().empty()) ATitulo.SetNossoNumero("0");
  std::string nossoNumero = ATitulo.NossoNumero();
  int tamanho = FBoleto.Banco().TamanhoMaximoNossoNum();
  bool zeros = static_cast<int>(nossoNumero.size()) == tamanho &&
               nossoNumero.find_first_not_of('0') == std::string::npos;
  if (nossoNumero != "0" && !zeros)
    throw EOrvoBoletoWSException("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
  if (ATitulo.Carteira() != "15")
    throw EOrvoBoletoWSException(
        "Campo Carteira é inválido obrigatóriamente deve ser informado valor 15. Não previsto outra carteira na API!");
  std::string documento = foundation::AlfanumericoMaiusculo(ATitulo.Sacado().CNPJCPF);
  if (documento.size() == 11 && !foundation::ErroDoCPF(documento).empty())
    throw EOrvoBoletoWSException("Campo CNPJCPF (CPF) do Pagador é inválido!");
  if (documento.size() == 14 && !foundation::ErroDoCNPJ(documento).empty())
    throw EOrvoBoletoWSException("Campo CNPJCPF (CNPJ) do Pagador é inválido!");
  std::string email = rtl::Utf8Copy(ATitulo.Sacado().Email, 1, 200);
  if (!email.empty() && !foundation::ErroDosEmails(email).empty())
    throw EOrvoBoletoWSException("Campo Email do Pagador é inválido!");
}

bool TBoletoW_C6::TemDesconto() const {
  return FTitulo->ValorDesconto > 0 || FTitulo->ValorDesconto2 > 0 || FTitulo->ValorDesconto3 > 0;
}

std::unique_ptr<TOrvoJSONObject> TBoletoW_C6::GerarJuros() {
  TOrvoTitulo& t = *FTitulo;
  auto juros = std::make_unique<TOrvoJSONObject>();
  bool taxa = t.CodigoMoraJuros == cjTaxaMensal || t.CodigoMoraJuros == cjTaxaDiaria;
  juros->AddPair("type", taxa ? "P" : "V", true);
  // The API takes the interest per month.
  double valor = 0;
  switch (t.CodigoMoraJuros) {
    case cjValorDia:
    case cjTaxaMensal: valor = t.ValorMoraJuros; break;
    case cjValorMensal: valor = t.ValorMoraJuros / 30; break;
    case cjTaxaDiaria: valor = foundation::ArredondarNBR5891(t.ValorMoraJuros * 30, 2); break;
    case cjIsento: valor = 0; break;
  }
  C6Numero(*juros, "value", valor);
  juros->AddPair("dead_line", t.DataMoraJuros > 0 ? C6Prazo(t.DataMoraJuros, t.Vencimento()) : 1, true);
  return juros;
}

std::unique_ptr<TOrvoJSONObject> TBoletoW_C6::GerarMulta() {
  TOrvoTitulo& t = *FTitulo;
  auto multa = std::make_unique<TOrvoJSONObject>();
  multa->AddPair("type", t.MultaValorFixo ? "V" : "P", true);
  C6Numero(*multa, "value", t.PercentualMulta);
  multa->AddPair("dead_line", t.DataMulta > 0 ? C6Prazo(t.DataMulta, t.Vencimento()) : 1, true);
  return multa;
}

std::unique_ptr<TOrvoJSONObject> TBoletoW_C6::GerarDesconto() {
  TOrvoTitulo& t = *FTitulo;
  auto desconto = std::make_unique<TOrvoJSONObject>();
  desconto->AddPair("discount_type", t.CodigoDesconto == cdValorFixo ? "V" : "P", true);
  auto faixa = [&](const char* nome, rtl::Currency valor, rtl::TDateTime data) {
    if (!(valor > 0)) return;
    auto f = std::make_unique<TOrvoJSONObject>();
    C6Numero(*f, "value", valor.ToDouble());
    f->AddPair("dead_line", C6Prazo(data, t.Vencimento()), true);
    desconto->AddPair(nome, std::move(f));
  };
  faixa("first", t.ValorDesconto, t.DataDesconto);
  faixa("second", t.ValorDesconto2, t.DataDesconto2);
  faixa("third", t.ValorDesconto3, t.DataDesconto3);
  return desconto;
}

void TBoletoW_C6::RequisicaoInclusao(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  ValidarInclusao(t);
  AJson.AddPair("external_reference_id", t.SeuNumero, true);
  C6Numero(AJson, "amount", t.ValorDocumento().ToDouble());
  AJson.AddPair("due_date", C6Data(t.Vencimento()), true);
  if (!rtl::Trim(t.Mensagem().Text()).empty()) {
    auto instrucoes = std::make_unique<TOrvoJSONArray>();
    for (int i = 0; i < t.Mensagem().Count() && i < 4; ++i)
      instrucoes->AddElement(C6Cortado(t.Mensagem()[i], 80));
    AJson.AddPair("instructions", std::move(instrucoes), true);
  }
  if (TemDesconto()) AJson.AddPair("discount", GerarDesconto());
  if (t.ValorMoraJuros > 0) AJson.AddPair("interest", GerarJuros());
  if (t.PercentualMulta > 0) AJson.AddPair("fine", GerarMulta());
  TOrvoSacado& s = t.Sacado();
  auto pagador = std::make_unique<TOrvoJSONObject>();
  pagador->AddPair("name", C6Cortado(s.NomeSacado, 33), true);
  pagador->AddPair("tax_id", foundation::AlfanumericoMaiusculo(s.CNPJCPF), true);
  auto endereco = std::make_unique<TOrvoJSONObject>();
  endereco->AddPair("street", C6Cortado(s.Logradouro, 40), true);
  int64_t numero = 0;
  if (!rtl::TryStrToInt64(s.Numero, numero)) numero = 0;
  endereco->AddPair("number", numero, true);
  endereco->AddPair("complement", C6Cortado(s.Complemento, 24), true);
  endereco->AddPair("city", C6Cortado(s.Cidade, 40), true);
  endereco->AddPair("state", rtl::Utf8UpperCase(rtl::Trim(s.UF)), true);
  endereco->AddPair("zip_code", foundation::FiltrarDigitos(s.CEP).substr(0, 8), true);
  pagador->AddPair("address", std::move(endereco));
  std::string email = rtl::Utf8Copy(s.Email, 1, 200);
  if (!email.empty()) pagador->AddPair("email", email);
  AJson.AddPair("payer", std::move(pagador));
}

void TBoletoW_C6::RequisicaoAlteracao(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  switch (t.OcorrenciaOriginal().Tipo) {
    case toRemessaAlterarVencimento: AJson.AddPair("due_date", C6Data(t.Vencimento()), true); break;
    case toRemessaAlterarValorTitulo: C6Numero(AJson, "amount", t.ValorDocumento().ToDouble()); break;
    case toRemessaAlterarJurosMora:
      if (t.ValorMoraJuros > 0) AJson.AddPair("interest", GerarJuros());
      break;
    case toRemessaAlterarMulta:
      if (t.PercentualMulta > 0) AJson.AddPair("fine", GerarMulta());
      break;
    case toRemessaAlterarDesconto:
      if (TemDesconto()) AJson.AddPair("discount", GerarDesconto());
      break;
    default: break;
  }
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_C6::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  std::string texto = rtl::Trim(FRetWS);
  if (texto.empty()) {
    // A registration or a reading answered without text brought no slip.
    bool esperaDados = operacao == tpInclui || operacao == tpConsultaDetalhe;
    if (!esperaDados || FHTTPResultCode < 200 || FHTTPResultCode > 207) return true;
    TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
    r->Codigo = std::to_string(FHTTPResultCode);
    r->Mensagem = "Retorno vazio do banco";
    return false;
  }
  std::unique_ptr<TOrvoJSONObject> objeto = TOrvoJSONObject::Parse(texto);
  try {
    ARetornoWS.JSON = objeto->ToJSON();
    if (FHTTPResultCode > 399) {
      TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
      if (objeto->ValueExists("status")) {
        r->Codigo = objeto->GetAsString("status");
        r->Versao = "Correlation_id:" + objeto->GetAsString("correlation_id");
        r->Mensagem = objeto->GetAsString("title");
        r->Campo = objeto->GetAsString("type");
        r->Ocorrencia = objeto->GetAsString("detail");
      } else {
        // An error in another form is still an error: never read as a slip.
        r->Codigo = std::to_string(FHTTPResultCode);
        r->Mensagem = ARetornoWS.JSON;
      }
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    if (operacao != tpInclui && operacao != tpAltera && operacao != tpConsultaDetalhe) return true;

    TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& t = ARetornoWS.DadosRet().TituloRet();
    id.CodBarras = foundation::FiltrarDigitos(objeto->GetAsString("bar_code"));
    id.LinhaDig = foundation::FiltrarDigitos(objeto->GetAsString("digitable_line"));
    id.NossoNum = objeto->GetAsString("our_number");
    id.IDBoleto = objeto->GetAsString("id");
    t.NossoNumeroCorrespondente = objeto->GetAsString("id");
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.NossoNumero = id.NossoNum;
    std::string carteira = objeto->GetAsString("billing_scheme");
    t.Carteira = carteira;
    t.Vencimento = C6DataRetorno(objeto->GetAsString("due_date"));
    t.ResponsavelPelaEmissao = carteira == "3" ? tbBancoEmite : tbCliEmite;
    t.SeuNumero.clear();
    if (operacao == tpInclui) return true;

    t.ValorDocumento = C6Valor(*objeto, "amount");
    t.ValorAtual = objeto->GetAsFloat("amount");
    if (objeto->IsJSONArray("payments")) {
      TOrvoJSONArray* pagamentos = objeto->GetAsJSONArray("payments");
      if (pagamentos->Count() > 0) {
        TOrvoJSONObject* pagamento = pagamentos->GetItemAsJSONObject(0);
        rtl::TDateTime data = C6DataRetorno(pagamento->GetAsString("date"));
        t.DataCredito = data;
        t.DataBaixa = data;
        t.DataMovimento = data;
        t.ValorPago = C6Valor(*pagamento, "amount");
        t.ValorRecebido = C6Valor(*pagamento, "amount");
      }
    }
    t.DataRegistro = C6DataRetorno(objeto->GetAsString("emission_date"));
    t.EstadoTituloCobranca = objeto->GetAsString("status");
    if (objeto->IsJSONObject("interest")) {
      TOrvoJSONObject* juros = objeto->GetAsJSONObject("interest");
      std::string tipo = juros->GetAsString("type");
      if (tipo == "P" || tipo == "V") {
        t.CodigoMoraJuros = tipo == "P" ? cjTaxaMensal : cjValorMensal;
        // A rate such as 1.5 % a month is read as the decimal it is.
        t.ValorMoraJuros = C6Valor(*juros, "value");
        t.DataMoraJuros = t.Vencimento + juros->GetAsInteger("dead_line");
      } else {
        t.CodigoMoraJuros = cjIsento;
        t.ValorMoraJuros = 0;
      }
    }
    if (objeto->IsJSONObject("fine")) {
      TOrvoJSONObject* multa = objeto->GetAsJSONObject("fine");
      std::string tipo = multa->GetAsString("type");
      if (tipo == "P" || tipo == "V") {
        t.PercentualMulta = multa->GetAsFloat("value");
        t.MultaValorFixo = tipo == "V";
        if (tipo == "V") t.ValorMulta = rtl::Currency(t.PercentualMulta);
        t.DataMulta = t.Vencimento + multa->GetAsInteger("dead_line");
      } else {
        t.PercentualMulta = 0;
        t.ValorMulta = 0;
        t.MultaValorFixo = false;
      }
    }
    if (objeto->IsJSONObject("discount")) {
      TOrvoJSONObject* desconto = objeto->GetAsJSONObject("discount");
      TOrvoJSONObject* primeiro = desconto->IsJSONObject("first") ? desconto->GetAsJSONObject("first") : nullptr;
      t.CodigoDesconto = primeiro && primeiro->GetAsString("discount_type") == "V" ? cdValorFixo : cdPercentual;
      if (primeiro) {
        t.ValorDesconto = C6Valor(*primeiro, "value");
        t.DataDesconto = t.Vencimento + primeiro->GetAsInteger("dead_line");
      }
      if (desconto->IsJSONObject("second")) {
        TOrvoJSONObject* segundo = desconto->GetAsJSONObject("second");
        t.ValorDesconto2 = C6Valor(*segundo, "value");
        t.DataDesconto2 = t.Vencimento + segundo->GetAsInteger("dead_line");
      }
      if (desconto->IsJSONObject("third")) {
        TOrvoJSONObject* terceiro = desconto->GetAsJSONObject("third");
        t.ValorDesconto3 = C6Valor(*terceiro, "value");
        t.DataDesconto3 = t.Vencimento + terceiro->GetAsInteger("dead_line");
      }
    }
    if (objeto->IsJSONObject("payer")) {
      TOrvoJSONObject* pagador = objeto->GetAsJSONObject("payer");
      TOrvoBoletoSacadoRet& s = t.Sacado();
      s.NomeSacado = pagador->GetAsString("name");
      TOrvoJSONObject* endereco = pagador->IsJSONObject("address") ? pagador->GetAsJSONObject("address") : nullptr;
      s.Bairro.clear();
      if (endereco) {
        s.Cidade = endereco->GetAsString("city");
        s.UF = endereco->GetAsString("state");
        s.CEP = endereco->GetAsString("zip_code");
        s.Numero = std::to_string(endereco->GetAsInt64("number"));
        s.Logradouro = endereco->GetAsString("street");
      }
      s.CNPJCPF = pagador->GetAsString("tax_id");
      s.Email = pagador->GetAsString("email");
    }
    return true;
  } catch (const std::exception& e) {
    // A reply the reader could not read through is a failure the caller sees, with its cause.
    TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
    r->Codigo = std::to_string(FHTTPResultCode);
    r->Mensagem = "Retorno inválido do banco: " + std::string(e.what());
    return false;
  }
}

std::string TRetornoEnvio_C6::LinhaDigitavelExplodeInfo(const std::string& ALinhaDigitavel,
                                                       TLinhaDigitavelInfo AInfo) {
  // A cut or overlong line has its pieces elsewhere: it is refused, never read as blanks or 0.
  const std::string l = foundation::FiltrarDigitos(ALinhaDigitavel);
  if (l.size() != 47)
    throw EOrvoBoletoWSException("Linha digitável com " + std::to_string(l.size()) + " dígitos, esperados 47: \"" +
                                 ALinhaDigitavel + "\"");
  auto trecho = [&](size_t de, size_t ate) { return l.substr(de - 1, ate - de + 1); };
  switch (AInfo) {
    case TLDNossoNumero: return trecho(18, 20) + trecho(22, 28);
    case TLDCodigoCarteira: return trecho(29, 30);
    case TLDIdentificacaoLayout: return trecho(31, 31);
    case TLDCodigoCedente: return trecho(5, 9) + trecho(11, 17);
    case TLDFatorVencimento: return trecho(34, 37);
    case TLDValorDocumento: return rtl::FloatToStr(static_cast<double>(std::stoll(trecho(38, 47))) / 100);
  }
  return "";
}

TRespostaEsperadaREST TRetornoEnvio_C6::RespostaEsperada(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {{"id", "our_number", "digitable_line", "bar_code"}};
  if (AOperacao == tpConsultaDetalhe) return {{"id", "our_number", "digitable_line", "bar_code", "status"}};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

std::vector<TIdentificadorREST> TRetornoEnvio_C6::IdentificadoresEnviados(TOperacao AOperacao,
                                                                         const TOrvoTitulo& ATitulo) const {
  // A change and a reading address the slip by the bank's id and answer with the slip.
  if (AOperacao == tpAltera || AOperacao == tpConsultaDetalhe) return {{"id", ATitulo.NossoNumeroCorrespondente}};
  return {};
}

}  // namespace orvo::boleto
