// boleto/ws/ws_kobana.cpp — the Kobana integrator's records, its account and existence calls,
// and its REST writer and reader.
#include "boleto/ws/ws_kobana.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using JsonKobana = nlohmann::ordered_json;

// An unset date is sent as the empty text: "1899-12-30" would be recorded as a real date.
std::string DataKobana(rtl::TDateTime AData) {
  return AData > 0 ? rtl::FormatDateTime("yyyy-mm-dd", AData) : std::string();
}

std::string TextoStatusKobana(int AStatus) { return std::to_string(AStatus); }

bool StatusOkKobana(int AStatus) { return AStatus >= 200 && AStatus <= 299; }

// One call outside the common exchange: the headers replaced by the bearer line of the account
// call (header name in lower case, as the integrator documents it), the reply as it came.
std::string ChamarKobana(foundation::THTTPSend& AHTTP, TOrvoBoleto& ABoleto, const std::string& AMetodo,
                         const std::string& AURL, const std::string& ACorpo) {
  AHTTP.Headers.Clear();
  AHTTP.Headers.Add("authorization: Bearer " + ABoleto.Cedente().CedenteWS().ClientSecret);
  AHTTP.MimeType = "application/json";
  AHTTP.Document = ACorpo;
  AHTTP.OutputStream.clear();
  AHTTP.HTTPMethod(AMetodo, AURL);
  return rtl::Trim(DescomprimirRespostaWS(AHTTP.OutputStream));
}

// A failed call stops the request: an error reply read as an account would register the slip
// under account 0.
void ExigirStatusKobana(const foundation::THTTPSend& AHTTP, const std::string& AOperacao) {
  if (StatusOkKobana(AHTTP.ResultCode)) return;
  std::string causa = AHTTP.ResultCode != 0 ? "HTTP_Code=" + TextoStatusKobana(AHTTP.ResultCode) + " " + AHTTP.ResultString
                                            : "LastError=" + std::to_string(AHTTP.LastError) + " " + AHTTP.LastErrorDesc;
  throw EOrvoBoletoWSException(AOperacao + ": " + rtl::Trim(causa));
}

constexpr std::array<std::string_view, 45> kEspeciesKobana = {
    "CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE", "NCI", "NCR", "NP",  "NPR", "TM",  "TS",
    "NS",  "RC",  "FAT", "ND",  "AP",  "ME",  "PC",  "NF",  "DD",  "CPR", "CTR", "CSG", "EC",  "CPS", "WR",
    "DP",  "CSR", "CAR", "ARE", "CC",  "BDP", "NPD", "DAE", "DAM", "DAU", "CCB", "FI",  "RD",  "DRI", "ECI"};

int32_t InteiroKobana(const std::string& ATexto) {
  std::string t = rtl::Trim(ATexto);
  if (t.empty() || t.size() > 10) return 0;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return 0;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int32_t>(v);
}

// The nosso número the list is filtered by: its digits without leading zeros, none when it
// has no digits or is the placeholder of eight zeros.
std::string NossoNumeroFiltroKobana(TOrvoTitulo& ATitulo) {
  std::string digitos = foundation::FiltrarDigitos(ATitulo.NossoNumero());
  if (digitos.empty() || digitos == "00000000") return "";
  return foundation::RemoverZerosIniciais(digitos);
}

const char* kIdNaoEncontradoKobana = "Não foi possível encontrar o ID do boleto";

std::string JuntarLinhasKobana(const rtl::TStringList& ALinhas) {
  std::string texto;
  for (int i = 0; i < ALinhas.Count(); ++i) {
    if (i > 0) texto += "\r\n";
    texto += ALinhas[i];
  }
  return texto;
}

rtl::Currency MoedaKobana(const foundation::TOrvoJSONObject& AObjeto, std::string_view ANome) {
  return rtl::Currency::DeEscalado(AObjeto.GetAsCurrency(ANome));
}

}  // namespace

TEnderecoKobana& EnderecoKobana() {
  static TEnderecoKobana endereco;
  return endereco;
}

std::string TipoDocumentoKobana(const std::string& AEspecieDoc) {
  std::string especie = rtl::Utf8UpperCase(AEspecieDoc);
  for (size_t i = 0; i < kEspeciesKobana.size(); ++i)
    if (especie == kEspeciesKobana[i]) {
      std::string codigo = std::to_string(i + 1);
      return codigo.size() < 2 ? "0" + codigo : codigo;
    }
  return "99";
}

rtl::TDateTime DataISOParaData(const std::string& ATexto) {
  if (ATexto.size() < 10) return 0;
  auto numero = [&](size_t inicio, size_t tamanho) {
    int v = 0;
    for (size_t i = inicio; i < inicio + tamanho; ++i) {
      if (ATexto[i] < '0' || ATexto[i] > '9') return -1;
      v = v * 10 + (ATexto[i] - '0');
    }
    return v;
  };
  int ano = numero(0, 4), mes = numero(5, 2), dia = numero(8, 2);
  rtl::TDateTime data = 0;
  if (ano < 1 || mes < 1 || dia < 1) return 0;
  if (!rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    return 0;
  return data;
}

// ---- Records --------------------------------------------------------------------------------

std::string TBankBillet::ToJsonString() const {
  JsonKobana j = JsonKobana::object();
  j["bank_billet_account_id"] = bank_billet_account_id;
  j["amount"] = amount.ToDouble();
  j["expire_at"] = DataKobana(expire_at);
  j["customer_person_name"] = customer_person_name;
  j["customer_cnpj_cpf"] = customer_cnpj_cpf;
  j["customer_state"] = customer_state;
  j["customer_city_name"] = customer_city_name;
  j["customer_zipcode"] = customer_zipcode;
  j["customer_address"] = customer_address;
  j["customer_address_complement"] = customer_address_complement;
  j["customer_address_number"] = customer_address_number;
  j["customer_email"] = customer_email;
  j["customer_email_cc"] = customer_email_cc;
  j["customer_neighborhood"] = customer_neighborhood;
  j["interest_type"] = interest_type;
  j["interest_days_type"] = interest_days_type;
  j["fine_type"] = fine_type;
  j["discount_type"] = discount_type;
  j["charge_type"] = charge_type;
  j["dispatch_type"] = dispatch_type;
  j["document_type"] = document_type;
  j["acceptance"] = acceptance;
  j["our_number"] = our_number;
  j["prevent_registration"] = prevent_registration;
  j["ignore_email"] = ignore_email;
  j["ignore_sms"] = ignore_sms;
  j["ignore_whatsapp"] = ignore_whatsapp;
  j["pix_txid"] = pix_txid;
  j["prevent_pix"] = prevent_pix;
  j["instructions_mode"] = instructions_mode;
  j["interest_Percentage"] = interest_Percentage;
  j["instructions"] = instructions;
  j["document_date"] = DataKobana(document_date);
  j["document_number"] = document_number;
  return j.dump();
}

std::unique_ptr<TBankBilletRetJSONList> TBankBilletRetJSONList::FromJsonString(const std::string& AJsonString) {
  auto lista = std::make_unique<TBankBilletRetJSONList>();
  std::unique_ptr<foundation::TOrvoJSONArray> array = foundation::TOrvoJSONArray::Parse(AJsonString);
  for (int i = 0; i < array->Count(); ++i) {
    foundation::TOrvoJSONObject& o = *array->GetItemAsJSONObject(i);
    auto r = std::make_unique<TBankBilletRetJSON>();
    auto texto = [&](const char* nome) { return o.GetAsString(nome); };
    auto data = [&](const char* nome) { return DataISOParaData(o.GetAsString(nome)); };
    r->FId = o.GetAsInteger("id");
    r->FCustomer_mobile_local_code = o.GetAsInteger("customer_mobile_local_code");
    r->FCustomer_mobile_number = o.GetAsInteger("customer_mobile_number");
    r->FFine_type = o.GetAsInteger("fine_type");
    r->FDays_for_fine = o.GetAsInteger("days_for_fine");
    r->FInterest_type = o.GetAsInteger("interest_type");
    r->FDays_for_interest = o.GetAsInteger("days_for_interest");
    r->FDiscount_type = o.GetAsInteger("discount_type");
    r->FDays_for_revoke = o.GetAsInteger("days_for_revoke");
    r->FPayment_count = o.GetAsInteger("payment_count");
    r->FBank_billet_account_id = o.GetAsInteger("bank_billet_account_id");
    r->FUid = texto("uid");
    r->FDescription = texto("description");
    r->fstatus = texto("status");
    r->FRegistration_status = texto("registration_status");
    r->FCustomer_person_name = texto("customer_person_name");
    r->FCustomer_cnpj_cpf = texto("customer_cnpj_cpf");
    r->FCustomer_address = texto("customer_address");
    r->FCustomer_state = texto("customer_state");
    r->FCustomer_neighborhood = texto("customer_neighborhood");
    r->FCustomer_zipcode = texto("customer_zipcode");
    r->FCustomer_address_number = texto("customer_address_number");
    r->FCustomer_address_complement = texto("customer_address_complement");
    r->FCustomer_phone_number = texto("customer_phone_number");
    r->FCustomer_email = texto("customer_email");
    r->FCustomer_email_cc = texto("customer_email_cc");
    r->FCustomer_nickname = texto("customer_nickname");
    r->FCustomer_notes = texto("customer_notes");
    r->FCustomer_city_name = texto("customer_city_name");
    r->FUrl = texto("url");
    r->fmeta = texto("meta");
    r->FNotes = texto("notes");
    r->FBeneficiary_name = texto("beneficiary_name");
    r->FBeneficiary_cnpj_cpf = texto("beneficiary_cnpj_cpf");
    r->FBeneficiary_address = texto("beneficiary_address");
    r->FBeneficiary_assignor_code = texto("beneficiary_assignor_code");
    r->FGuarantor_name = texto("guarantor_name");
    r->FGuarantor_cnpj_cpf = texto("guarantor_cnpj_cpf");
    r->FPayment_place = texto("payment_place");
    r->FInstructions = texto("instructions");
    r->FDocument_type = texto("document_type");
    r->FDocument_number = texto("document_number");
    r->FAcceptance = texto("acceptance");
    r->FProcessed_our_number = texto("processed_our_number");
    r->fprocessed_our_number_raw = texto("processed_our_number_raw");
    r->FBank_contract_slug = texto("bank_contract_slug");
    r->FAgency_number = texto("agency_number");
    r->FAgency_digit = texto("agency_digit");
    r->FAccount_number = texto("account_number");
    r->FAccount_digit = texto("account_digit");
    r->FLine = texto("line");
    r->FBarcode = texto("barcode");
    r->FExpire_at = data("expire_at");
    r->FPaid_at = data("paid_at");
    r->FDiscount_limit_date = data("discount_limit_date");
    r->FDocument_date = data("document_date");
    r->FCustomer_ignore_email = o.GetAsBoolean("customer_ignore_email");
    r->FCustomer_ignore_sms = o.GetAsBoolean("customer_ignore_sms");
    r->FCreated_via_api = o.GetAsBoolean("created_via_api");
    r->FPaid_amount = MoedaKobana(o, "paid_amount");
    r->FAmount = MoedaKobana(o, "amount");
    r->FFine_for_delay = MoedaKobana(o, "fine_for_delay");
    r->FFine_percentage = MoedaKobana(o, "fine_percentage");
    r->FFine_value = MoedaKobana(o, "fine_value");
    r->FLate_payment_interest = MoedaKobana(o, "late_payment_interest");
    r->FInterest_daily_value = MoedaKobana(o, "interest_daily_value");
    r->FInterest_daily_percentage = MoedaKobana(o, "interest_daily_percentage");
    r->FInterest_monthly_percentage = MoedaKobana(o, "interest_monthly_percentage");
    r->FDiscount_value = MoedaKobana(o, "discount_value");
    r->FDiscount_percentage = MoedaKobana(o, "discount_percentage");
    lista->AddItem(std::move(r));
  }
  return lista;
}

std::string TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(TOrvoBoleto& AOrvoBoleto) {
  TOrvoCedente& c = AOrvoBoleto.Cedente();
  JsonKobana p = JsonKobana::object();
  p["Banco"] = AOrvoBoleto.Banco().BancoClass().Numero();
  p["Nome"] = c.Nome;
  p["FantasiaCedente"] = c.FantasiaCedente;
  p["CodigoCedente"] = c.CodigoCedente;
  p["CodigoTransmissao"] = c.CodigoTransmissao;
  p["Agencia"] = c.Agencia();
  p["AgenciaDigito"] = c.AgenciaDigito;
  p["Conta"] = c.Conta();
  p["ContaDigito"] = c.ContaDigito;
  p["Modalidade"] = c.Modalidade;
  p["Convenio"] = c.Convenio;
  p["TipoDocumento"] = c.TipoDocumento;
  p["TipoCarteira"] = static_cast<int>(c.TipoCarteira);
  p["ResponEmissao"] = static_cast<int>(c.ResponEmissao);
  p["CaracTitulo"] = static_cast<int>(c.CaracTitulo);
  p["CNPJCPF"] = c.CNPJCPF();
  p["TipoInscricao"] = static_cast<int>(c.TipoInscricao);
  p["Logradouro"] = c.Logradouro;
  p["NumeroRes"] = c.NumeroRes;
  p["Complemento"] = c.Complemento;
  p["Bairro"] = c.Bairro;
  p["Cidade"] = c.Cidade;
  p["UF"] = c.UF;
  p["CEP"] = c.CEP;
  p["Telefone"] = c.Telefone;
  p["DigitoVerificadorAgenciaConta"] = c.DigitoVerificadorAgenciaConta;
  p["IdentDistribuicao"] = static_cast<int>(c.IdentDistribuicao);
  p["Operacao"] = c.Operacao;
  if (!c.PIX().Chave.empty()) {
    JsonKobana pix = JsonKobana::object();
    pix["TipoChavePIX"] = static_cast<int>(c.PIX().TipoChavePIX);
    pix["Chave"] = c.PIX().Chave;
    p["PIX"] = std::move(pix);
  }
  JsonKobana raiz = JsonKobana::object();
  raiz["payload"] = std::move(p);
  return raiz.dump();
}

namespace {

// A reply of the integrator's that is no JSON of the shape the call answers with: the call's
// failure with the reply as it came (an HTML page without its tags, cut), never the parser's text.
[[noreturn]] void RespostaIlegivelKobana(const std::string& AOperacao, const std::string& ARetorno,
                                         const std::string& ACausa) {
  const std::string texto = TextoRespostaWS(ARetorno);
  throw EOrvoBoletoWSException(AOperacao + ": retorno inválido da integradora (" + ACausa + ")" +
                               (texto.empty() ? std::string() : ": " + texto));
}

}  // namespace

void TSerializadorParametrosEnvioERetornoBankBilletJSON::Desserializar(const std::string& ARetorno,
                                                                       TRetornoCarteira& ARetornoCarteira) {
  const std::string operacao = "Conta da integradora não obtida";
  const JsonKobana json = JsonKobana::parse(ARetorno, nullptr, false);
  if (json.is_discarded() || !json.is_object()) RespostaIlegivelKobana(operacao, ARetorno, "não é um objeto JSON");
  if (!json.contains("data") || !json["data"].is_object())
    throw EOrvoBoletoWSException(operacao + ": resposta sem o objeto \"data\"");
  // The account is what every later call is made for: without its id (or with one of another
  // kind) no call is made, never one for account 0.
  // An id beyond the account number's range is refused too: cut to the largest it would be another.
  const JsonKobana& dados = json["data"];
  const auto id = dados.find("bank_billet_account_id");
  if (id == dados.end() || !id->is_number_integer() ||
      (id->is_number_unsigned() ? id->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                : id->get<int64_t>() < INT32_MIN || id->get<int64_t>() > INT32_MAX))
    RespostaIlegivelKobana(operacao, ARetorno, "sem o número inteiro \"bank_billet_account_id\"");
  ARetornoCarteira.FIDCarteira = static_cast<int32_t>(id->get<int64_t>());
  const auto uid = dados.find("account_uid");
  ARetornoCarteira.FUIDConta = foundation::TOrvoJSONValueAs::String(uid == dados.end() ? nullptr : &*uid);
}

void TSerializadorParametrosEnvioERetornoBankBilletJSON::DesserializarConsulta(const std::string& ARetorno,
                                                                               TConsultaBoleto& AConsulta) {
  // Only a list tells whether the slip exists: an empty reply, a page or an object is no answer,
  // and taking it for "not found" would register the slip a second time.
  const JsonKobana json = JsonKobana::parse(ARetorno, nullptr, false);
  if (json.is_discarded() || !json.is_array())
    RespostaIlegivelKobana("Consulta do boleto na integradora falhou", ARetorno, "não é uma lista JSON");
  AConsulta.FEncontrouBoleto = !json.empty();
}

TRetornoCarteira::TRetornoCarteira(TOrvoBoleto& AOrvoBoleto, const std::string& AURL,
                                   foundation::THTTPSend& AHTTPSend)
    : FURL(AURL) {
  // The payload travels as UTF-8 JSON, as every other request body does.
  std::string corpo = TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(AOrvoBoleto);
  std::string resposta =
      ChamarKobana(AHTTPSend, AOrvoBoleto, "POST", FURL + "/v2/orvo/accounts/find_or_create", corpo);
  ExigirStatusKobana(AHTTPSend, "Conta da integradora não obtida");
  TSerializadorParametrosEnvioERetornoBankBilletJSON::Desserializar(resposta, *this);
}

TConsultaBoleto::TConsultaBoleto(TOrvoBoleto& AOrvoBoleto, const std::string& AURL, TOrvoTitulo& ATitulo,
                                 foundation::THTTPSend& AHTTPSend)
    : FURL(AURL) {
  std::string numero =
      foundation::FiltrarLetrasEDigitos(rtl::Trim(AOrvoBoleto.Banco().MontarCampoNossoNumero(ATitulo)));
  std::string url = FURL + "/v1/bank_billets?bank_billet_account_id=" +
                    foundation::CodificarElementoDeUrl(AOrvoBoleto.Cedente().CedenteWS().KeyUser) +
                    "&processed_our_number_raw=" + numero;
  std::string resposta = ChamarKobana(AHTTPSend, AOrvoBoleto, "GET", url, "");
  ExigirStatusKobana(AHTTPSend, "Consulta do boleto na integradora falhou");
  TSerializadorParametrosEnvioERetornoBankBilletJSON::DesserializarConsulta(resposta, *this);
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Kobana::TBoletoW_Kobana(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  DefinirTipoConteudo();
  FPAccept = "application/json";
}

void TBoletoW_Kobana::Authorization() {
  FPAuthorization = "Authorization: Bearer " + FBoleto.Cedente().CedenteWS().ClientSecret;
}

void TBoletoW_Kobana::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_Kobana::GerarHeader() {
  ClearHeaderParams();
  const std::string& uid = FBoleto.Cedente().CedenteWS().ClientID;
  if (!uid.empty()) AddHeaderParam("X_ACCOUNT_UID", uid);
  DefinirTipoConteudo();
}

void TBoletoW_Kobana::ArmazenarHost() {
  FPURL->URLProducao = EnderecoKobana().URLProducao;
  FPURL->URLHomologacao = EnderecoKobana().URLHomologacao;
  FPURL->URLSandBox.clear();
  FPURL->SetPathURI("");
}

foundation::THTTPSend& TBoletoW_Kobana::ClienteHTTP() {
  FHTTPSend->Clear();
  FHTTPSend->Timeout = FDFeSSL.TimeOut;
  FHTTPSend->ProxyHost = FBoletoWS.ProxyHost;
  FHTTPSend->ProxyPort = FBoletoWS.ProxyPort;
  FHTTPSend->ProxyUser = FBoletoWS.ProxyUser;
  FHTTPSend->ProxyPass = FBoletoWS.ProxyPass;
  CarregarCertificado();
  return *FHTTPSend;
}

void TBoletoW_Kobana::RecusarNaoSuportado() {
  TOperacao operacao = FDFeSSL.Operacao;
  bool suportada = operacao == tpInclui || operacao == tpBaixa || operacao == tpConsulta ||
                   operacao == tpConsultaDetalhe;
  if (operacao == tpAltera) {
    // Any other occurrence would go out as a PUT to the bare host.
    TOrvoTipoOcorrencia tipo = FTitulo ? FTitulo->OcorrenciaOriginal().Tipo : toRemessaRegistrar;
    suportada = FTitulo && (tipo == toRemessaOutrasAlteracoes || tipo == toRemessaBaixaporPagtoDiretoCedente);
  }
  if (!suportada)
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                 " nao Implementado para este Banco");
  // The slip is found by its nosso número; without one the first slip of the account (or of the
  // payer) would be altered or written off.
  if ((operacao == tpAltera || operacao == tpBaixa || operacao == tpConsultaDetalhe) &&
      (FTitulo == nullptr || NossoNumeroFiltroKobana(*FTitulo).empty()))
    throw EOrvoBoletoWSException(kIdNaoEncontradoKobana);
}

void TBoletoW_Kobana::AtualizarCarteira() {
  ArmazenarHost();
  std::string host = FPURL->GetURL();
  TRetornoCarteira carteira(FBoleto, host, ClienteHTTP());
  TOrvoCedenteWS& ws = FBoleto.Cedente().CedenteWS();
  ws.KeyUser = std::to_string(carteira.IDCarteira());
  ws.ClientID = carteira.UIDConta();
}

std::string TBoletoW_Kobana::GerarRemessa() {
  // A failure of the calls below is told by its own message, not by the code the previous
  // title's reply left in the reader.
  if (TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco()) leitor->Clear();
  RecusarNaoSuportado();
  AtualizarCarteira();
  return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Kobana::BoletoJaRegistrado() {
  ArmazenarHost();
  std::string host = FPURL->GetURL();
  TConsultaBoleto consulta(FBoleto, host, *FTitulo, ClienteHTTP());
  return consulta.EncontrouBoleto();
}

bool TBoletoW_Kobana::Enviar() {
  if (FDFeSSL.Operacao == tpInclui && FTitulo && BoletoJaRegistrado()) {
    // Not sent: the reader gets an empty reply, not the previous title's.
    FRetornoWS.clear();
    if (TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco()) {
      leitor->Clear();
      leitor->FHTTPResultCode = 0;
    }
    return false;
  }
  return TBoletoWSREST::Enviar();
}

int32_t TBoletoW_Kobana::ObterIdBoleto() {
  std::string dados = FPDadosMsg;
  TMetodoHTTP metodo = FMetodoHTTP;
  TOperacao operacao = FDFeSSL.Operacao;
  struct Restaurar {
    TBoletoW_Kobana& w;
    std::string dados;
    TMetodoHTTP metodo;
    TOperacao operacao;
    ~Restaurar() {
      w.FRetornoWS.clear();
      w.FDFeSSL.Operacao = operacao;
      w.FPDadosMsg = dados;
      w.FMetodoHTTP = metodo;
    }
  } restaurar{*this, dados, metodo, operacao};
  FPDadosMsg.clear();
  FMetodoHTTP = htGET;
  FDFeSSL.Operacao = tpConsulta;
  TBoletoWSREST::Enviar();
  int status = FHTTPSend->ResultCode;
  if (!StatusOkKobana(status))
    throw EOrvoBoletoWSException(std::string(kIdNaoEncontradoKobana) + ": HTTP_Code=" + TextoStatusKobana(status));
  JsonKobana lista = JsonKobana::parse(FRetornoWS, nullptr, false);
  // No slip of that number (an empty list), or one without id: nothing to address. The list
  // came back well, so the failure is told by its own message rather than by the status 200.
  if (!lista.is_array() || lista.empty() || !lista[0].is_object() || !lista[0].contains("id") ||
      lista[0]["id"].is_null()) {
    if (TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco()) leitor->Clear();
    throw EOrvoBoletoWSException(kIdNaoEncontradoKobana);
  }
  return foundation::TOrvoJSONValueAs::Integer(&lista[0]["id"]);
}

std::string TBoletoW_Kobana::DefinirParametrosConsulta() {
  std::vector<std::string> partes;
  if (FTitulo) {
    std::string numero = NossoNumeroFiltroKobana(*FTitulo);
    if (!numero.empty()) partes.push_back("our_number=" + numero);
    const std::string& documento = FTitulo->Sacado().CNPJCPF;
    if (!foundation::FiltrarLetrasEDigitos(documento).empty())
      partes.push_back("cnpj_cpf=" + foundation::CodificarElementoDeUrl(documento));
  } else {
    partes.push_back("updated_from=" + rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), -1)));
  }
  const std::string& conta = FBoleto.Cedente().CedenteWS().KeyUser;
  if (InteiroKobana(conta) != 0) partes.push_back("bank_billet_account_id=" + foundation::CodificarElementoDeUrl(conta));
  partes.push_back("per_page=50");
  std::string texto;
  for (const std::string& p : partes) texto += (texto.empty() ? "" : "&") + p;
  return texto;
}

void TBoletoW_Kobana::DefinirURL() {
  TOperacao operacao = FDFeSSL.Operacao;
  int32_t id = 0;
  if (operacao == tpAltera || operacao == tpBaixa || operacao == tpConsultaDetalhe) id = ObterIdBoleto();
  ArmazenarHost();
  std::string caminho;
  switch (operacao) {
    case tpInclui:
      caminho = "/v1/bank_billets";
      break;
    case tpAltera: {
      TOrvoTipoOcorrencia tipo = FTitulo ? FTitulo->OcorrenciaOriginal().Tipo : toRemessaRegistrar;
      if (tipo == toRemessaOutrasAlteracoes) caminho = "/v1/bank_billets/" + std::to_string(id);
      else if (tipo == toRemessaBaixaporPagtoDiretoCedente)
        caminho = "/v1/bank_billets/" + std::to_string(id) + "/pay";
      break;
    }
    case tpBaixa:
      caminho = "/v1/bank_billets/" + std::to_string(id) + "/cancel";
      break;
    case tpConsulta:
      caminho = "/v1/bank_billets?" + DefinirParametrosConsulta();
      FMetodoHTTP = htGET;
      break;
    case tpConsultaDetalhe:
      caminho = "/v1/bank_billets/" + std::to_string(id);
      FMetodoHTTP = htGET;
      break;
    default:
      break;
  }
  FPURL->SetPathURI(caminho);
}

TBankBillet TBoletoW_Kobana::MontarBankBillet() {
  TBankBillet b;
  TOrvoTitulo& t = *FTitulo;
  TOrvoSacado& s = t.Sacado();
  TOrvoCedente& c = FBoleto.Cedente();
  b.bank_billet_account_id = InteiroKobana(c.CedenteWS().KeyUser);
  b.amount = t.ValorDocumento();
  b.expire_at = t.Vencimento();
  b.interest_type = 0;
  b.interest_days_type = t.TipoDiasNegativacao() == diUteis ? 1 : 0;
  b.fine_type = t.PercentualMulta > 0 ? 2 : 0;
  b.discount_type = 0;
  switch (t.CaracTitulo) {
    case tcVinculada: b.charge_type = 2; break;
    case tcCaucionada: b.charge_type = 3; break;
    case tcDescontada: b.charge_type = 4; break;
    case tcVendor: b.charge_type = 5; break;
    default: b.charge_type = 1; break;
  }
  b.dispatch_type = t.CarteiraEnvio == tceBanco ? 2 : t.CarteiraEnvio == tceBancoEmail ? 3 : 1;
  b.document_type = TipoDocumentoKobana(t.EspecieDoc);
  b.acceptance = t.Aceite == atSim ? "A" : "N";
  b.our_number = t.NossoNumero();
  b.prevent_registration = FBoleto.Homologacao;
  b.pix_txid = c.CedenteWS().IndicadorPix ? c.PIX().Chave : "";
  b.instructions_mode = 1;
  b.interest_Percentage = 0;
  b.instructions = JuntarLinhasKobana(t.Mensagem());
  b.document_date = t.DataDocumento;
  b.document_number = t.NumeroDocumento;
  b.customer_person_name = s.NomeSacado;
  b.customer_cnpj_cpf = s.CNPJCPF;
  b.customer_state = s.UF;
  b.customer_city_name = s.Cidade;
  b.customer_zipcode = s.CEP;
  b.customer_address = s.Logradouro;
  b.customer_address_complement = s.Complemento;
  b.customer_address_number = s.Numero;
  b.customer_neighborhood = s.Bairro;
  b.customer_email = s.Email;
  b.customer_email_cc = s.Email;
  return b;
}

std::string TBoletoW_Kobana::RequisicaoAlteracao() {
  TOrvoTitulo& t = *FTitulo;
  JsonKobana j = JsonKobana::object();
  TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
  if (tipo == toRemessaOutrasAlteracoes) {
    if (t.ValorDocumento() > rtl::Currency()) j["amount"] = t.ValorDocumento().ToDouble();
    if (t.Vencimento() > 0) j["expire_at"] = rtl::FormatDateTime("yyyy-mm-dd", t.Vencimento());
    if (t.DiasDeProtesto() > 0) j["days_for_sue"] = t.DiasDeProtesto();
    j["instructions"] = t.Instrucao1 + "\r\n" + t.Instrucao2 + "\r\n" + t.Instrucao3 + "\r\n" + t.Instrucao4 + "\r\n" +
                        t.Instrucao5 + "\r\n";
    if (t.ValorAbatimento > rtl::Currency()) j["reduction_amount"] = t.ValorAbatimento.ToDouble();
  } else if (tipo == toRemessaBaixaporPagtoDiretoCedente) {
    if (t.ValorPago > rtl::Currency()) j["paid_amount"] = t.ValorPago.ToDouble();
    if (t.DataCredito > 0) j["paid_at"] = rtl::FormatDateTime("yyyy-mm-dd", t.DataCredito);
  }
  return j.dump();
}

void TBoletoW_Kobana::GerarDados() {
  FPDadosMsg.clear();
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      if (FTitulo) FPDadosMsg = MontarBankBillet().ToJsonString();
      break;
    case tpAltera:
      FMetodoHTTP = htPUT;
      if (FTitulo) FPDadosMsg = RequisicaoAlteracao();
      break;
    case tpBaixa:
      FMetodoHTTP = htPUT;
      break;
    case tpConsulta:
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                                   " nao Implementado para este Banco");
  }
}

// ---- Reader ---------------------------------------------------------------------------------

namespace {

void LerSacadoKobana(TOrvoBoletoSacadoRet& S, const std::function<std::string(const char*)>& texto) {
  S.NomeSacado = texto("customer_person_name");
  S.Cidade = texto("customer_city_name");
  S.UF = texto("customer_state");
  S.Bairro = texto("customer_neighborhood");
  S.CEP = texto("customer_zipcode");
  S.Numero = texto("customer_address_number");
  S.Complemento = texto("customer_address_complement");
  S.Logradouro = texto("customer_address");
  S.CNPJCPF = texto("customer_cnpj_cpf");
}

}  // namespace

bool TRetornoEnvio_Kobana::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  bool resultado = true;
  if (FHTTPResultCode == 204 && operacao == tpConsultaDetalhe) {
    FHTTPResultCode = 400;
    TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
    r->Codigo = "400";
    r->Ocorrencia = "204";
    r->Mensagem = "A requisição foi processada com êxito e não está retornando conteúdo.";
    resultado = false;
  }
  if (FRetWS.empty()) return resultado;
  try {
    int status = FHTTPResultCode;
    if (status >= 300) {
      TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
      // What the bank sent stands in the rejection when its body is not the error form expected
      // (an HTML page of a gateway, an error without "errors").
      r->Codigo = TextoStatusKobana(status);
      r->Mensagem = "JSON: " + FRetWS;
      JsonKobana j = JsonKobana::parse(FRetWS, nullptr, false);
      auto membro = [](const JsonKobana& objeto, const char* nome) {
        auto it = objeto.find(nome);
        return it == objeto.end() ? std::string() : foundation::TOrvoJSONValueAs::String(&*it);
      };
      if (status >= 400 && status <= 404) {
        if (j.is_object() && j.contains("errors") && j["errors"].is_array() && !j["errors"].empty() &&
            j["errors"][0].is_object()) {
          const JsonKobana& e = j["errors"][0];
          r->Codigo = membro(e, "code");
          r->Ocorrencia = membro(e, "title");
          r->Mensagem = membro(e, "detail");
        }
      } else if (status == 500) {
        if (j.is_object() && j.contains("error")) r->Mensagem = membro(j, "error");
      } else {
        r->Ocorrencia = "Retorno mensagem de erro não tratado.";
      }
      return false;
    }
    std::unique_ptr<foundation::TOrvoJSONObject> o = foundation::TOrvoJSONObject::Parse(FRetWS);
    ARetornoWS.JSON = o->ToJSON();
    TOrvoBoletoIDBoleto& ID = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& T = ARetornoWS.DadosRet().TituloRet();
    auto texto = [&](const char* nome) { return o->GetAsString(nome); };
    auto data = [&](const char* nome) { return DataISOParaData(o->GetAsString(nome)); };
    if (operacao == tpInclui) {
      ID.CodBarras = texto("barcode");
      ID.LinhaDig = texto("line");
      ID.NossoNum = texto("processed_our_number");
      T.CodBarras = ID.CodBarras;
      T.LinhaDig = ID.LinhaDig;
      T.NossoNumero = ID.NossoNum;
      T.Vencimento = data("expire_at");
      T.EspecieDoc = texto("document_type_label");
      T.DataDocumento = data("document_date");
      T.ValorDocumento = MoedaKobana(*o, "amount");
      T.ValorDesconto = MoedaKobana(*o, "discount_value");
      T.NumeroDocumento = texto("document_number");
      T.SeuNumero = rtl::Trim(texto("document_number"));
    } else if (operacao == tpConsultaDetalhe) {
      ID.IDBoleto = std::to_string(o->GetAsInteger("id"));
      ID.CodBarras = texto("barcode");
      ID.LinhaDig = texto("line");
      ID.NossoNum = texto("processed_our_number");
      ARetornoWS.indicadorContinuidade = false;
      T.NossoNumero = ID.NossoNum;
      T.Vencimento = data("expire_at");
      T.ValorDocumento = MoedaKobana(*o, "amount");
      T.EspecieDoc = texto("document_type_label");
      T.Contrato = std::to_string(o->GetAsInteger("bank_billet_account_id"));
      switch (o->GetAsInteger("fine_type")) {
        case 0:
          T.CodigoMulta = cmIsento;
          break;
        case 1:
          T.CodigoMulta = cmPercentual;
          T.PercentualMulta = o->GetAsFloat("fine_percentage");
          T.MultaValorFixo = false;
          break;
        case 2:
          T.CodigoMulta = cmValorFixo;
          T.ValorMulta = MoedaKobana(*o, "fine_value");
          T.MultaValorFixo = true;
          break;
        default:
          break;
      }
      T.CodBarras = ID.CodBarras;
      T.LinhaDig = ID.LinhaDig;
      T.NumeroDocumento = rtl::Trim(texto("document_number"));
      T.SeuNumero = T.NumeroDocumento;
      T.DataRegistro = data("created_at");
      T.DataCredito = data("paid_at");
      T.EstadoTituloCobranca = texto("status");
      std::string situacao = rtl::Utf8UpperCase(T.EstadoTituloCobranca);
      if (situacao == "OPENED") T.CodigoEstadoTituloCobranca = "1";
      else if (situacao == "VERIFICAR" || situacao == "CANCELED") T.CodigoEstadoTituloCobranca = "7";
      else if (situacao == "PAID") T.CodigoEstadoTituloCobranca = "6";
      T.ValorPago = MoedaKobana(*o, "paid_amount");
      LerSacadoKobana(T.Sacado(), texto);
    }
    return resultado;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Kobana::LerListaRetorno() {
  if (FRetWS.empty()) return true;
  try {
    std::unique_ptr<TBankBilletRetJSONList> lista = TBankBilletRetJSONList::FromJsonString(FRetWS);
    for (const std::unique_ptr<TBankBilletRetJSON>& b : lista->FList) {
      TOrvoBoletoRetornoWS& R = *FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoBoletoIDBoleto& ID = R.DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& T = R.DadosRet().TituloRet();
      ID.IDBoleto = std::to_string(b->FId);
      ID.CodBarras = b->FBarcode;
      ID.LinhaDig = b->FLine;
      ID.NossoNum = b->FProcessed_our_number;
      R.indicadorContinuidade = false;
      T.CodBarras = ID.CodBarras;
      T.LinhaDig = ID.LinhaDig;
      T.NossoNumero = ID.NossoNum;
      T.ValorDocumento = b->FAmount;
      T.ValorAtual = b->FAmount.ToDouble();
      T.ValorPago = b->FPaid_amount;
      T.NumeroDocumento = b->FDocument_number;
      T.SeuNumero = rtl::Trim(b->FDocument_number);
      T.Vencimento = b->FExpire_at;
      TOrvoBoletoSacadoRet& S = T.Sacado();
      S.NomeSacado = b->FCustomer_person_name;
      S.Cidade = b->FCustomer_city_name;
      S.UF = b->FCustomer_state;
      S.Bairro = b->FCustomer_neighborhood;
      S.CEP = b->FCustomer_zipcode;
      S.Numero = b->FCustomer_address_number;
      S.Complemento = b->FCustomer_address_complement;
      S.Logradouro = b->FCustomer_address;
      S.CNPJCPF = b->FCustomer_cnpj_cpf;
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Kobana::RespostaEsperada(TOperacao AOperacao) const {
  // The slip is sent with the title's nosso número: a reply with another is another title's.
  if (AOperacao == tpInclui)
    return {{"id", "our_number", "processed_our_number", "line", "barcode"}, false, "processed_our_number"};
  if (AOperacao == tpConsultaDetalhe)
    return {{"id", "our_number", "processed_our_number", "line", "barcode", "status"}, false, "processed_our_number"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
