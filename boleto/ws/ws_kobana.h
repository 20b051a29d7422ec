// boleto/ws/ws_kobana.h — slips registered through the Kobana integrator instead of the bank's
// own API, whatever the bank: the slip record sent at registration, the slip of a list reply,
// the account call (find or create of the integrator account of the beneficiary) made before
// every request, the existence query of one title, and the writer and reader of the
// integrator's REST API (register, alter, write off, detail and list).
//
// Authentication is a fixed bearer token, the beneficiary's ClientSecret; no token request.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boleto/ws_rest.h"
#include "foundation/net/http_client.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

class TOrvoBoleto;
class TOrvoTitulo;

// The integrator's hosts, settings with their defaults (no sandbox host: that environment is
// refused by the address record).
struct TEnderecoKobana {
  std::string URLProducao = "https://api.kobana.com.br";
  std::string URLHomologacao = "https://api-sandbox.kobana.com.br";
};
TEnderecoKobana& EnderecoKobana();

// ---- Records exchanged with the integrator ---------------------------------------------------

// The slip sent at registration; every member is written, also when empty, zero or false.
struct TBankBillet {
  int32_t bank_billet_account_id = 0;
  rtl::Currency amount;
  rtl::TDateTime expire_at = 0;
  std::string customer_person_name, customer_cnpj_cpf, customer_state, customer_city_name, customer_zipcode,
      customer_address, customer_address_complement, customer_address_number, customer_email, customer_email_cc,
      customer_neighborhood;
  int32_t interest_type = 0, interest_days_type = 0, fine_type = 0, discount_type = 0, charge_type = 0,
          dispatch_type = 0;
  std::string document_type, acceptance, our_number;
  bool prevent_registration = false, ignore_email = false, ignore_sms = false, ignore_whatsapp = false;
  std::string pix_txid;
  bool prevent_pix = false;
  int32_t instructions_mode = 0;
  double interest_Percentage = 0;
  std::string instructions;
  rtl::TDateTime document_date = 0;
  std::string document_number;

  // The JSON object, members in declaration order; dates "YYYY-MM-DD" (an unset date as the
  // empty text), amounts as numbers.
  std::string ToJsonString() const;
};

// Element types of two array fields of the list record; nothing creates them.
struct TFormat {
  std::string FDefault, FPng, FPdf, FBoleto_hibrido, FBoleto_pix, FBarcode, FEnvelope, FLetter, FLine, FRecibo;
};
struct TRemittance {
  int32_t FId = 0;
  std::string FUid, FOur_code, FOccurrence;
  int32_t FRemittance_id = 0, FBank_billet_id = 0, FBank_billet_account_id = 0;
  rtl::TDateTime FProcessed_at = 0;
  std::string FOccurrence_detail;
  rtl::TDateTime FCreated_at = 0;
};

// One slip of a list reply. The list parser fills the first block; the second block is
// declared by the integrator's slip object and left as it starts.
struct TBankBilletRetJSON {
  int32_t FId = 0, FCustomer_mobile_local_code = 0, FCustomer_mobile_number = 0, FFine_type = 0, FDays_for_fine = 0,
          FInterest_type = 0, FDays_for_interest = 0, FDiscount_type = 0, FDays_for_revoke = 0, FPayment_count = 0,
          FBank_billet_account_id = 0;
  std::string FUid, FDescription, fstatus, FRegistration_status, FCustomer_person_name, FCustomer_cnpj_cpf,
      FCustomer_address, FCustomer_state, FCustomer_neighborhood, FCustomer_zipcode, FCustomer_address_number,
      FCustomer_address_complement, FCustomer_phone_number, FCustomer_email, FCustomer_email_cc, FCustomer_nickname,
      FCustomer_notes, FCustomer_city_name, FUrl, fmeta, FNotes, FBeneficiary_name, FBeneficiary_cnpj_cpf,
      FBeneficiary_address, FBeneficiary_assignor_code, FGuarantor_name, FGuarantor_cnpj_cpf, FPayment_place,
      FInstructions, FDocument_type, FDocument_number, FAcceptance, FProcessed_our_number,
      fprocessed_our_number_raw, FBank_contract_slug, FAgency_number, FAgency_digit, FAccount_number, FAccount_digit,
      FLine, FBarcode;
  rtl::TDateTime FExpire_at = 0, FPaid_at = 0, FDiscount_limit_date = 0, FDocument_date = 0;
  bool FCustomer_ignore_email = false, FCustomer_ignore_sms = false, FCreated_via_api = false;
  rtl::Currency FPaid_amount, FAmount, FFine_for_delay, FFine_percentage, FFine_value, FLate_payment_interest,
      FInterest_daily_value, FInterest_daily_percentage, FInterest_monthly_percentage, FDiscount_value,
      FDiscount_percentage;

  std::vector<TFormat> FFormat;
  std::string FExtra1, FExtra1_digit, FExtra2, FExtra2_digit, FOur_number;
  int32_t FCustomer_subscription_id = 0, FInstallment_total = 0, FInstallment_number = 0, FInstallment_id = 0;
  std::string FCarne_url;
  int32_t FBank_billet_layout_id = 0;
  rtl::TDateTime FCreated_at = 0, FUpdated_at = 0;
  std::vector<std::string> FTags;
  std::string FTag_list, FDocument_type_label, FAddons;
  bool FIgnore_email = false, FIgnore_sms = false, FIgnore_whatsapp = false;
  std::string FSue_code, FRevoke_code, FFirst_instruction, FSecond_instruction, FGuarantor_address_number,
      FGuarantor_neighborhood, FGuarantor_phone_number, FGuarantor_city_name, FGuarantor_state, FGuarantor_zipcode,
      FGuarantor_address, FGuarantor_address_complement;
  rtl::TDateTime FRegistered_at = 0;
  bool FPrevent_registration = false;
  int32_t FCustomer_id = 0;
  std::string FControl_number, FDivergent_payment_type, FDivergent_payment_value_type;
  rtl::Currency FDivergent_payment_maximum_value, FDivergent_payment_minimum_value,
      FDivergent_payment_maximum_percentage, FDivergent_payment_minimum_percentage;
  int32_t FDivergent_payment_limit = 0, FDays_for_discount = 0, FDays_for_second_discount = 0;
  rtl::Currency FSecond_discount_percentage, FSecond_discount_value;
  int32_t FDays_for_third_discount = 0;
  rtl::Currency FThird_discount_percentage, FThird_discount_value;
  int32_t FDays_for_sue = 0, FDays_for_negativation = 0;
  rtl::Currency FInterest_percentage, FInterest_value;
  int32_t FInterest_days_type = 0;
  std::string FCustomer_contact_person, FCustom_attachment_name;
  bool FSplit_payment = false;
  int32_t FDispatch_type = 0, FCharge_type = 0;
  std::string FCustom_data;
  rtl::TDateTime FIssued_at = 0;
  std::string FShorten_url;
  bool FPix_enabled = false;
  std::string FPix_qrcode;
  bool FPassword_protected_mode = false;
  rtl::TDateTime FRevoked_at = 0;
  std::string FRecipient_account, FPix_txid, FCancel_type, FCancellation_reason;
  bool FPrevent_pix = false;
  rtl::Currency FReduction_amount;
  int32_t FInstructions_mode = 0;
  std::string FImport_id, FReduction_type;
  rtl::Currency FReduction_percentage;
  std::string FUrl_hash;
  std::vector<std::string> FBank_billet_discharges, FBank_billet_payments, FBank_billet_registrations,
      FBank_billet_split_accounts, FPix;
  std::vector<TRemittance> FBank_billet_remittances;
};

// The slips of a list reply, owned by the list.
class TBankBilletRetJSONList {
 public:
  // The text parsed as a JSON array, one record per element in order; a text that is not a JSON
  // array raises the JSON reader's error.
  static std::unique_ptr<TBankBilletRetJSONList> FromJsonString(const std::string& AJsonString);
  void AddItem(std::unique_ptr<TBankBilletRetJSON> AItem) { FList.push_back(std::move(AItem)); }
  std::vector<std::unique_ptr<TBankBilletRetJSON>> FList;
};

// The integrator account of the beneficiary (found, or created at the first call). The call is
// made at construction on the HTTP client given, which carries the component's time-out, proxy
// and TLS settings; a status outside 200..299 or a reply without its "data" object raises
// EOrvoBoletoWSException.
class TRetornoCarteira {
 public:
  TRetornoCarteira(TOrvoBoleto& AOrvoBoleto, const std::string& AURL, foundation::THTTPSend& AHTTPSend);
  const std::string& UIDConta() const { return FUIDConta; }
  int32_t IDCarteira() const { return FIDCarteira; }
  int32_t CodBanco() const { return FCodBanco; }

  std::string FUIDConta;
  int32_t FIDCarteira = 0;
  int32_t FCodBanco = 0;
  std::string FURL;
};

// Whether the integrator already holds the title's slip; the query is made at construction,
// with the same failures as the account call.
class TConsultaBoleto {
 public:
  TConsultaBoleto(TOrvoBoleto& AOrvoBoleto, const std::string& AURL, TOrvoTitulo& ATitulo,
                  foundation::THTTPSend& AHTTPSend);
  bool EncontrouBoleto() const { return FEncontrouBoleto; }

  bool FEncontrouBoleto = false;
  std::string FURL;
};

class TSerializadorParametrosEnvioERetornoBankBilletJSON {
 public:
  // {"payload": {...}}: the beneficiary and the bank number, PIX only with a key.
  static std::string Serializar(TOrvoBoleto& AOrvoBoleto);
  // The account reply ({"data": {"bank_billet_account_id", "account_uid"}}) into the result;
  // a reply without its "data" object raises EOrvoBoletoWSException.
  static void Desserializar(const std::string& ARetorno, TRetornoCarteira& ARetornoCarteira);
  // Found when the JSON array of the reply has an element.
  static void DesserializarConsulta(const std::string& ARetorno, TConsultaBoleto& AConsulta);
};

// ---- Writer and reader ------------------------------------------------------------------------

class TBoletoW_Kobana : public TBoletoWSREST {
 public:
  explicit TBoletoW_Kobana(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Kobana"; }
  // Refuses what cannot be sent, runs the account call, then headers and body.
  std::string GerarRemessa() override;
  // A registration whose slip the integrator already holds is not sent: false, and an empty
  // reply for the reader.
  bool Enviar() override;

  // The integrator's slip made from the current title.
  TBankBillet MontarBankBillet();
  // The list query's parameters (by the title's number and payer, or slips changed since
  // yesterday), the account and "per_page=50" last.
  std::string DefinirParametrosConsulta();

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;

 private:
  void AtualizarCarteira();
  bool BoletoJaRegistrado();
  int32_t ObterIdBoleto();
  std::string RequisicaoAlteracao();
  void ArmazenarHost();
  void RecusarNaoSuportado();
  // The writer's HTTP client prepared for a call outside the common exchange.
  foundation::THTTPSend& ClienteHTTP();
};

class TRetornoEnvio_Kobana : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Kobana"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The two-digit code of a species ("CH" 01, "DM" 02 ... "ECI" 45), "99" for any other.
std::string TipoDocumentoKobana(const std::string& AEspecieDoc);
// Characters 1-4, 6-7 and 9-10 of the text as year, month and day; 0 when they make no date.
rtl::TDateTime DataISOParaData(const std::string& ATexto);

}  // namespace orvo::boleto
