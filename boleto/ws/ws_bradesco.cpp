// boleto/ws/ws_bradesco.cpp — the Bradesco slip API writer and reader.
#include "boleto/ws/ws_bradesco.h"
#include "foundation/net/http_client.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "boleto/ws_jwt.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kTokenCertificadoBradesco = "/auth/server-mtls/v2/token";
constexpr const char* kGrantJWTBradesco = "urn:ietf:params:oauth:grant-type:jwt-bearer";
constexpr const char* kFormularioBradesco = "application/x-www-form-urlencoded";

std::string CortarBradesco(const std::string& texto, int n) { return rtl::Utf8Copy(texto, 1, n); }

std::string SemAcentoBradesco(const std::string& texto, int n) {
  return rtl::Utf8Copy(foundation::RemoverAcentuacao(texto), 1, n);
}

std::string DigitosBradesco(const std::string& texto) { return foundation::FiltrarDigitos(texto); }

std::string DataBradesco(rtl::TDateTime data) { return rtl::FormatDateTime("dd.mm.yyyy", data); }

// Whole days between two dates, without sign. A date that is not set gives no term: counting
// from the zero date would send some 45,000 days.
int DiasEntreBradesco(rtl::TDateTime a, rtl::TDateTime b) {
  if (a <= 0 || b <= 0) return 0;
  return static_cast<int>(std::trunc(std::fabs(a - b) + 1e-7));
}

// The cents of an amount as a JSON number (1234 for 12.34), exact from the fixed-point value.
void CentavosBradesco(TOrvoJSONObject& json, const char* nome, rtl::Currency valor) {
  json.AddPairGeneralNumber(nome, static_cast<double>(valor.Escalado()) / 100.0);
}

void TextoBradesco(TOrvoJSONObject& json, const char* nome, const std::string& valor) {
  json.AddPair(nome, valor, true);
}

void InteiroBradesco(TOrvoJSONObject& json, const char* nome, int64_t valor) { json.AddPair(nome, valor, true); }

int InteiroOuZeroBradesco(const std::string& texto) {
  std::string t = rtl::Trim(texto);
  if (t.empty() || t.size() > 9) return 0;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return 0;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return 0;
  return std::atoi(t.c_str());
}

bool ComecaSemCasoBradesco(const std::string& texto, const std::string& prefixo) {
  if (prefixo.empty() || texto.size() < prefixo.size()) return false;
  for (size_t i = 0; i < prefixo.size(); ++i) {
    char a = texto[i], b = prefixo[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// The beneficiary's document split as the bank wants it: number, branch and control.
struct DocumentoBradesco {
  std::string numero, filial, controle;
};

DocumentoBradesco DocumentoBeneficiarioBradesco(TOrvoCedente& cedente) {
  std::string doc = foundation::AlfanumericoMaiusculo(cedente.CNPJCPF());
  if (cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica)
    return {rtl::Utf8Copy(doc, 1, 8), rtl::Utf8Copy(doc, 9, 4), rtl::Utf8Copy(doc, 13, 2)};
  return {rtl::Utf8Copy(doc, 1, 9), "0", rtl::Utf8Copy(doc, 10, 2)};
}

std::unique_ptr<TOrvoJSONObject> ObjetoCpfCnpjBradesco(const DocumentoBradesco& d) {
  auto json = std::make_unique<TOrvoJSONObject>();
  TextoBradesco(*json, "cpfCnpj", d.numero);
  TextoBradesco(*json, "filial", d.filial);
  TextoBradesco(*json, "controle", d.controle);
  return json;
}

// The title's own reference: document number, else its own number, else the nosso número.
std::string ReferenciaBradesco(TOrvoTitulo& t) {
  std::string r;
  if (!t.NumeroDocumento.empty()) r = t.NumeroDocumento;
  else if (!t.SeuNumero.empty()) r = t.SeuNumero;
  else r = DigitosBradesco(t.NossoNumero());
  return rtl::Trim(r);
}

std::string PessoaBradesco(TOrvoPessoa p) { return p == pJuridica ? "2" : "1"; }

std::string PreencherSeVazio(const std::string& texto) { return rtl::Trim(texto).empty() ? "0" : texto; }

// RAII: the headers built while it lives sign the body.
struct AssinaturaBradesco {
  bool& flag;
  explicit AssinaturaBradesco(bool& f) : flag(f) { flag = true; }
  ~AssinaturaBradesco() { flag = false; }
};

}  // namespace

TEnderecoBradesco& EnderecoBradesco() {
  static TEnderecoBradesco endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Bradesco::TBoletoW_Bradesco(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "*/*";
  FOAuth->Payload = true;
  FOAuth->SetContentType(kFormularioBradesco);
  FOAuth->AuthorizationType = atJWT;
}

bool TBoletoW_Bradesco::ModoCertificado() const { return FDFeSSL.UseCertificateHTTP; }

bool TBoletoW_Bradesco::IndicadorPix() { return FBoleto.Cedente().CedenteWS().IndicadorPix; }

std::string TBoletoW_Bradesco::GerarRemessa() {
  CarregarCertificado();
  return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Bradesco::Enviar() {
  CarregarCertificado();
  return TBoletoWSREST::Enviar();
}

void TBoletoW_Bradesco::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

void TBoletoW_Bradesco::DefinirTipoConteudo() {
  FPContentType = FOAuth->Token().empty() ? kFormularioBradesco : "application/json";
}

int64_t TBoletoW_Bradesco::UnixAgora() const {
  const TDestinoLogWS& relogio = FBoletoWS.DestinoLog();
  rtl::TDateTime local = relogio.Agora ? relogio.Agora() : rtl::Now();
  int deslocamento = relogio.Deslocamento ? relogio.Deslocamento(local) : DeslocamentoLocalMinutos(local);
  return rtl::DateTimeToUnix(rtl::IncMinute(local, -deslocamento), true);
}

// FUnixTime as the local date-time with its offset: 2025-01-31T14:05:09-03:00.
std::string TBoletoW_Bradesco::CarimboDeTempo() const {
  const TDestinoLogWS& relogio = FBoletoWS.DestinoLog();
  rtl::TDateTime utc = rtl::UnixToDateTime(FUnixTime, true);
  int deslocamento = 0;
  if (relogio.Deslocamento) {
    deslocamento = relogio.Deslocamento(utc);
  } else {
    deslocamento = DeslocamentoLocalMinutos(utc);
  }
  rtl::TDateTime local = rtl::IncMinute(utc, deslocamento);
  int absoluto = std::abs(deslocamento);
  char fuso[24];
  std::snprintf(fuso, sizeof fuso, "%c%02d:%02d", deslocamento < 0 ? '-' : '+', absoluto / 60, absoluto % 60);
  return foundation::DataHoraIsoComSufixo(fuso, local);
}

void TBoletoW_Bradesco::DefinirURL() {
  const TEnderecoBradesco& e = EnderecoBradesco();
  bool certificado = ModoCertificado();
  bool pix = IndicadorPix();
  FPURL->URLProducao = e.URLProducao;
  FPURL->URLHomologacao = certificado ? e.URLSandBox : e.URLHomologacao;
  FPURL->URLSandBox.clear();
  std::string caminho;
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      caminho = !certificado ? "/v1/boleto-hibrido/registrar-boleto"
                : pix        ? "/boleto-hibrido/cobranca-registro/v1/gerarBoleto"
                             : "/boleto/cobranca-registro/v1/cobranca";
      break;
    case tpAltera: {
      TOrvoTipoOcorrencia tipo = FTitulo ? FTitulo->OcorrenciaOriginal().Tipo : toRemessaRegistrar;
      if (FTitulo && tipo == toRemessaBaixar)
        caminho = certificado ? "/boleto/cobranca-baixa/v1/baixar" : "/v1/boleto/titulo-baixar";
      else if (FTitulo && tipo == toRemessaAlterarVencimento)
        caminho = certificado ? "/boleto/cobranca-altera/v1/alterar" : "/v1/boleto/alterar-titulo";
      else
        throw EOrvoBoleto("Tipo de ocorrência não suportado para alteração.");
      break;
    }
    case tpBaixa:
      caminho = certificado ? "/boleto/cobranca-baixa/v1/baixar" : "/v1/boleto/titulo-baixar";
      break;
    case tpConsulta:
      if (!certificado || !pix)
        throw EOrvoBoleto("TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv.");
      caminho = "/boleto-hibrido/cobranca-lista/v1/listar";
      break;
    case tpConsultaDetalhe:
      caminho = !certificado ? "/v1/boleto/titulo-consultar"
                : pix        ? "/boleto-hibrido/cobranca-consulta-titulo/v1/consultar"
                             : "/boleto/cobranca-consulta/v1/consultar";
      break;
    default:
      break;  // refused by GerarDados
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_Bradesco::MontarParametrosOAuth() {
  CarregarCertificado();
  FParamsOAuth = "grant_type=client_credentials&client_id=" +
                 foundation::CodificarElementoDeUrl(FBoleto.Cedente().CedenteWS().ClientID) +
                 "&client_secret=" + foundation::CodificarElementoDeUrl(FBoleto.Cedente().CedenteWS().ClientSecret);
}

std::string TBoletoW_Bradesco::ObterTokenOAuth() {
  FOAuth->Payload = true;
  const TEnderecoBradesco& e = EnderecoBradesco();
  TOrvoBoletoWebServiceURL& url = FOAuth->URL();
  if (ModoCertificado()) {
    url.URLProducao = e.URLProducao + kTokenCertificadoBradesco;
    url.URLHomologacao = e.URLSandBox + kTokenCertificadoBradesco;
    url.URLSandBox.clear();
    FOAuth->AuthorizationType = atBearer;
    FOAuth->ClearHeaderParams();
    return TBoletoWSREST::ObterTokenOAuth();
  }

  FUnixTime = UnixAgora();
  std::string versao = "1.1";
  if (FOAuth->Ambiente() == tawsProducao) {
    url.URLProducao = e.URLProducao + "/auth/server/v" + versao + "/token";
  } else if (FOAuth->Ambiente() == tawsHomologacao) {
    if (IndicadorPix()) versao = "1.2";
    url.URLHomologacao = e.URLHomologacao + "/auth/server/v" + versao + "/token";
  }
  std::string aud = url.GetURL();  // the sandbox has no token address: refused here
  FOAuth->AuthorizationType = atJWT;
  FOAuth->SetGrantType(kGrantJWTBradesco);
  TOrvoJSONObject claims;
  TextoBradesco(claims, "aud", aud);
  TextoBradesco(claims, "sub", rtl::Trim(FBoleto.Cedente().CedenteWS().ClientID));
  InteiroBradesco(claims, "iat", FUnixTime - 3600);
  InteiroBradesco(claims, "exp", FUnixTime + 3600);
  InteiroBradesco(claims, "jti", FUnixTime * 1000);
  TextoBradesco(claims, "ver", versao);
  FOAuth->ParamsOAuth = claims.ToJSON();
  FOAuth->ClearHeaderParams()
      .AddHeaderParam("Accept-Encoding", "gzip, deflate, br")
      .AddHeaderParam("Accept-Charset", "UTF-8")
      .AddHeaderParam("Accept", "*/*");
  if (!FOAuth->GerarToken())
    throw EOrvoBoletoWSException(NomeClasse() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao());
  return FOAuth->Token();
}

std::string TBoletoW_Bradesco::MontarTextoAssinatura(const std::string& AToken, const std::string& ANonce,
                                                     const std::string& ACarimbo) const {
  std::string url = FPURL->GetURL();
  const std::string& host =
      FDFeSSL.Ambiente == tawsProducao ? EnderecoBradesco().URLProducao : EnderecoBradesco().URLHomologacao;
  if (ComecaSemCasoBradesco(url, host)) url.erase(0, host.size());
  const std::string linhas[] = {MetodoHTTPBoletoToTexto(FMetodoHTTP), url, "", FPDadosMsg, AToken, ANonce, ACarimbo,
                                "SHA256"};
  std::string texto;
  for (const std::string& linha : linhas) {
    if (!texto.empty() || &linha != &linhas[0]) texto += '\n';
    texto += rtl::Trim(linha);
  }
  return texto;
}

void TBoletoW_Bradesco::GerarHeader() {
  if (ModoCertificado()) {
    ClearHeaderParams();
    AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
    DefinirTipoConteudo();
    return;
  }
  // The token is asked for by the call that signs, once the body stands: an operation or an
  // occurrence the bank does not serve is refused before any request.
  if (FAssinarCorpo && FOAuth->Token().empty()) ObterTokenOAuth();
  std::string carimbo = CarimboDeTempo();
  ClearHeaderParams();
  DefinirTipoConteudo();
  FPKeyUser.clear();
  if (!FAssinarCorpo || FPDadosMsg.empty()) return;
  std::string nonce = std::to_string(FUnixTime * 1000);
  std::string texto = MontarTextoAssinatura(FOAuth->Token(), nonce, carimbo);
  // The key is read for this request only and never goes into a message or the log.
  std::string assinatura = TOrvoJWTAuth(foundation::LerArquivoInteiro(FDFeSSL.ArquivoKEY)).Signature(texto);
  AddHeaderParam("X-Brad-Signature", assinatura);
  AddHeaderParam("X-Brad-Nonce", nonce);
  AddHeaderParam("X-Brad-Timestamp", carimbo);
  AddHeaderParam("X-Brad-Algorithm", "SHA256");
  AddHeaderParam("acess-token", FBoleto.Cedente().CedenteWS().ClientID);
  AddHeaderParam("cpf-cnpj", foundation::AlfanumericoMaiusculo(FBoleto.Cedente().CNPJCPF()));
}

void TBoletoW_Bradesco::GerarDados() {
  DefinirURL();
  TOperacao operacao = FDFeSSL.Operacao;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPDadosMsg = IndicadorPix() ? RequisicaoInclusaoHibrida() : RequisicaoInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      FPDadosMsg = RequisicaoAltera();
      break;
    case tpBaixa:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoBaixa();
      break;
    case tpConsulta:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoConsulta();
      break;
    case tpConsultaDetalhe:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoConsultaDetalhe();
      break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
  AssinaturaBradesco assinar(FAssinarCorpo);
  GerarHeader();
}

std::string TBoletoW_Bradesco::AgenciaContaFormatada(int ALargura) {
  const std::string& agencia = FBoleto.Cedente().Agencia();
  std::string conta = foundation::RemoverZerosIniciais(FBoleto.Cedente().Conta());
  int zeros = ALargura - rtl::Utf8Length(agencia) - rtl::Utf8Length(conta);
  return agencia + (zeros > 0 ? std::string(static_cast<size_t>(zeros), '0') : "") + conta;
}

int TBoletoW_Bradesco::EspecieDocumento() {
  static const std::pair<const char*, int> kEspecies[] = {
      {"CH", 1},   {"DM", 2},   {"DMI", 3},  {"DS", 4},  {"DSI", 5},  {"DR", 6},   {"LC", 7},  {"NCC", 8},
      {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14},  {"TS", 15}, {"NS", 16},
      {"RC", 17},  {"FAT", 18}, {"ND", 19},  {"AP", 20}, {"ME", 21},  {"PC", 22},  {"DD", 23}, {"CCB", 24},
      {"FI", 25},  {"RD", 26},  {"DRI", 27}, {"EC", 28}, {"ECI", 29}, {"CC", 31},  {"BDP", 32}, {"OUT", 99}};
  if (FTitulo == nullptr) return 0;
  std::string especie = rtl::Utf8UpperCase(FTitulo->EspecieDoc);
  for (const auto& [sigla, numero] : kEspecies)
    if (especie == sigla) return numero;
  return InteiroOuZeroBradesco(FTitulo->EspecieDoc);
}

// ---- Member builders ------------------------------------------------------------------------

void TBoletoW_Bradesco::GerarJuros(TOrvoJSONObject& AJson, bool AHibrido) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  if (t.CodigoMora().empty())
    t.SetCodigoMora(t.CodigoMoraJuros == cjValorDia ? "1" : t.CodigoMoraJuros == cjTaxaMensal ? "2" : "3");
  int k = InteiroOuZeroBradesco(t.CodigoMora());
  int dias = t.ValorMoraJuros > 0 ? DiasEntreBradesco(t.DataMoraJuros, t.Vencimento()) : 0;
  const char* taxa = AHibrido ? "ptxJuroVcto" : "percentualJuros";
  const char* valor = AHibrido ? "vdiaJuroMora" : "vlJurosc";
  const char* prazo = AHibrido ? "qdiaInicJuro" : "qtdeDiasJuros";
  switch (k) {
    case 1:
      AJson.AddPairGeneralNumber(valor, t.ValorMoraJuros * 100);
      InteiroBradesco(AJson, prazo, dias);
      InteiroBradesco(AJson, taxa, 0);
      break;
    case 2:
      AJson.AddPairGeneralNumber(taxa, t.ValorMoraJuros * 100);
      InteiroBradesco(AJson, prazo, dias);
      InteiroBradesco(AJson, valor, 0);
      break;
    case 0:
    case 3:
      InteiroBradesco(AJson, taxa, 0);
      InteiroBradesco(AJson, valor, 0);
      InteiroBradesco(AJson, prazo, 0);
      break;
    default:
      break;
  }
}

void TBoletoW_Bradesco::GerarMulta(TOrvoJSONObject& AJson, bool AHibrido) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  const char* percentual = AHibrido ? "pmultaAplicVcto" : "percentualMulta";
  const char* valor = AHibrido ? "vmultaAtrsoPgto" : "vlMulta";
  const char* prazo = AHibrido ? "qdiaInicMulta" : "qtdeDiasMulta";
  rtl::TDateTime inicio = t.DataMulta > 0 ? t.DataMulta : t.DataMoraJuros;
  if (t.PercentualMulta > 0 && t.MultaValorFixo) {
    InteiroBradesco(AJson, percentual, 0);
    AJson.AddPairGeneralNumber(valor, t.PercentualMulta * 100);
    InteiroBradesco(AJson, prazo, DiasEntreBradesco(inicio, t.Vencimento()));
  } else if (t.PercentualMulta > 0) {
    AJson.AddPairGeneralNumber(percentual, t.PercentualMulta);
    InteiroBradesco(AJson, valor, 0);
    InteiroBradesco(AJson, prazo, DiasEntreBradesco(inicio, t.Vencimento()));
  } else {
    InteiroBradesco(AJson, percentual, 0);
    InteiroBradesco(AJson, valor, 0);
    InteiroBradesco(AJson, prazo, 0);
  }
}

// Each slot with its own type, value and date (a slot without a date runs to the due date).
void TBoletoW_Bradesco::GerarDescontos(TOrvoJSONObject& AJson, bool AHibrido) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  struct Faixa {
    TOrvoTipoDesconto tipo;
    rtl::Currency valor;
    rtl::TDateTime data;
  } faixas[] = {{t.TipoDesconto, t.ValorDesconto, t.DataDesconto},
                {t.TipoDesconto2, t.ValorDesconto2, t.DataDesconto2},
                {t.TipoDesconto3, t.ValorDesconto3, t.DataDesconto3}};
  for (int i = 1; i <= 3; ++i) {
    const Faixa& f = faixas[i - 1];
    std::string n = std::to_string(i);
    std::string percentual = AHibrido ? "pdescBonifPgto0" + n : "percentualDesconto" + n;
    std::string valor = AHibrido ? "vdescBonifPgto0" + n : "vlDesconto" + n;
    std::string data = AHibrido ? "dlimDescBonif" + n : "dataLimiteDesconto" + n;
    if (f.tipo != tdNaoConcederDesconto && f.valor > rtl::Currency(0.0)) {
      if (f.tipo == tdValorFixoAteDataInformada) {
        AJson.AddPair(percentual, int32_t{0}, true);
        AJson.AddPairGeneralNumber(valor, f.valor.ToDouble());
      } else {
        AJson.AddPairGeneralNumber(percentual, f.valor.ToDouble());
        AJson.AddPair(valor, int32_t{0}, true);
      }
      AJson.AddPair(data, DataBradesco(f.data > 0 ? f.data : t.Vencimento()), true);
    } else {
      AJson.AddPair(percentual, int32_t{0}, true);
      AJson.AddPair(valor, int32_t{0}, true);
      AJson.AddPair(data, std::string(), true);
    }
  }
}

void TBoletoW_Bradesco::GerarProtesto(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  int codigo = 0, dias = 0;
  if (t.DataProtesto() > 0) {
    dias = DiasEntreBradesco(t.DataProtesto(), t.Vencimento());
    codigo = t.TipoDiasProtesto() == diUteis ? 2 : 1;
    if (dias > 0 && dias < 5) throw EOrvoBoleto("Erro quantidade de dias para protesto. (mínimo de 5 dias).");
  }
  InteiroBradesco(AJson, "ctpoProteTitlo", codigo);
  InteiroBradesco(AJson, "ctpoPrzProte", dias);
}

void TBoletoW_Bradesco::GerarNegativacao(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  int codigo = 0, dias = 0;
  if (t.DataNegativacao() > 0) {
    if (t.TipoDiasNegativacao() == diUteis) {
      dias = foundation::ContarDiasUteis(t.Vencimento(), t.DataNegativacao());
      codigo = 3;
    } else {
      dias = DiasEntreBradesco(t.DataNegativacao(), t.Vencimento());
      codigo = 4;
    }
    if (dias < 5) throw EOrvoBoleto("Erro quantidade de dias para negativação. (mínimo de 5 dias).");
  }
  InteiroBradesco(AJson, "codNegativacao", codigo);
  InteiroBradesco(AJson, "diasNegativacao", dias);
}

void TBoletoW_Bradesco::GerarProtestoAutomatico(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  std::string tipo = "00";
  int prazo = 0;
  switch (t.CodigoNegativacao) {
    case cnProtestarCorrido:
      if (t.DataProtesto() <= 0) throw EOrvoBoleto("Data de protesto não foi informada");
      tipo = "01";
      prazo = DiasEntreBradesco(t.DataProtesto(), t.Vencimento());
      break;
    case cnProtestarUteis:
      if (t.DataProtesto() <= 0) throw EOrvoBoleto("Data de protesto não foi informada");
      tipo = "02";
      prazo = foundation::ContarDiasUteis(t.Vencimento(), t.DataProtesto());
      break;
    case cnNegativar:
      if (t.DataNegativacao() <= 0) throw EOrvoBoleto("Data de negativação não foi informada");
      tipo = "03";
      prazo = DiasEntreBradesco(t.DataNegativacao(), t.Vencimento());
      break;
    case cnNegativarUteis:
      throw EOrvoBoleto("Negativar não permite dias uteis");
    default:
      break;
  }
  if (tipo == "00") return;
  TextoBradesco(AJson, "tpProtestoAutomaticoNegativacao", tipo);
  TextoBradesco(AJson, "prazoProtestoAutomaticoNegativacao", std::to_string(prazo));
}

void TBoletoW_Bradesco::GerarSacadorAvalista(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  const TOrvoSacadoAvalista& a = FTitulo->Sacado().SacadoAvalista();
  TextoBradesco(AJson, "nomeSacadorAvalista", SemAcentoBradesco(a.NomeAvalista, 40));
  TextoBradesco(AJson, "logradouroSacadorAvalista",
                CortarBradesco(foundation::RemoverAcentuacao(a.Logradouro) + " " + a.Numero, 40));
  TextoBradesco(AJson, "cepSacadorAvalista", rtl::Utf8Copy(a.CEP, 1, 5));
  TextoBradesco(AJson, "complementoCepSacadorAvalista", rtl::Utf8Copy(a.CEP, 6, 8));
  TextoBradesco(AJson, "bairroSacadorAvalista", SemAcentoBradesco(a.Bairro, 40));
  TextoBradesco(AJson, "municipioSacadorAvalista", SemAcentoBradesco(a.Cidade, 40));
  TextoBradesco(AJson, "ufSacadorAvalista", SemAcentoBradesco(a.UF, 2));
  TextoBradesco(AJson, "cdIndCpfcnpjSacadorAvalista", PessoaBradesco(a.Pessoa));
  TextoBradesco(AJson, "nuCpfcnpjSacadorAvalista", CortarBradesco(foundation::AlfanumericoMaiusculo(a.CNPJCPF), 14));
  TextoBradesco(AJson, "endEletronicoSacadorAvalista", CortarBradesco(a.Email, 70));
}

void TBoletoW_Bradesco::GerarSacadorAvalistaHibrido(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  const TOrvoSacadoAvalista& a = FTitulo->Sacado().SacadoAvalista();
  bool certificado = ModoCertificado();
  auto talvezZero = [certificado](const std::string& texto) { return certificado ? PreencherSeVazio(texto) : texto; };
  std::string fone = DigitosBradesco(a.Fone);
  TextoBradesco(AJson, "isacdrAvalsTitlo", SemAcentoBradesco(a.NomeAvalista, 40));
  TextoBradesco(AJson, "nroCpfCnpjSacdr", talvezZero(CortarBradesco(foundation::AlfanumericoMaiusculo(a.CNPJCPF), 14)));
  TextoBradesco(AJson, "ccepSacdrTitlo", talvezZero(rtl::Utf8Copy(a.CEP, 1, 5)));
  TextoBradesco(AJson, "ccomplCepSacdr", talvezZero(rtl::Utf8Copy(a.CEP, 6, 8)));
  TextoBradesco(AJson, "elogdrSacdrAvals", SemAcentoBradesco(a.Logradouro, 10));
  TextoBradesco(AJson, "enroLogdrSacdr", talvezZero(a.Numero));
  TextoBradesco(AJson, "ecomplLogdrSacdr", SemAcentoBradesco(a.Complemento, 15));
  TextoBradesco(AJson, "ebairoLogdrSacdr", SemAcentoBradesco(a.Bairro, 40));
  TextoBradesco(AJson, "imunSacdrAvals", SemAcentoBradesco(a.Cidade, 40));
  TextoBradesco(AJson, "csglUfSacdr", SemAcentoBradesco(a.UF, 2));
  TextoBradesco(AJson, "indCpfCnpjSacdr", a.Pessoa == pFisica ? "1" : a.Pessoa == pJuridica ? "2" : "0");
  TextoBradesco(AJson, "renderEletrSacdr", CortarBradesco(a.Email, 70));
  TextoBradesco(AJson, "cdddFoneSacdr", talvezZero(CortarBradesco(fone, 3)));
  TextoBradesco(AJson, "cfoneSacdrTitlo", talvezZero(CortarBradesco(fone, 11)));
}

void TBoletoW_Bradesco::GerarVencimento(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr || FTitulo->Vencimento() <= 0) return;
  TextoBradesco(AJson, "dataVencimento", DataBradesco(FTitulo->Vencimento()));
}

// ---- Bodies ---------------------------------------------------------------------------------

std::string TBoletoW_Bradesco::RequisicaoInclusao() {
  if (FTitulo == nullptr) return "";
  TOrvoTitulo& t = *FTitulo;
  TOrvoSacado& s = t.Sacado();
  DocumentoBradesco d = DocumentoBeneficiarioBradesco(FBoleto.Cedente());
  std::string r = ReferenciaBradesco(t);
  std::string cep = DigitosBradesco(s.CEP);
  TOrvoJSONObject json;
  TextoBradesco(json, "nuCPFCNPJ", d.numero);
  TextoBradesco(json, "filialCPFCNPJ", d.filial);
  TextoBradesco(json, "ctrlCPFCNPJ", d.controle);
  TextoBradesco(json, "idProduto", t.Carteira());
  TextoBradesco(json, "nuNegociacao", AgenciaContaFormatada(18));
  TextoBradesco(json, "nuTitulo", DigitosBradesco(t.NossoNumero()));
  TextoBradesco(json, "nuCliente", r);
  TextoBradesco(json, "dtEmissaoTitulo", DataBradesco(t.DataDocumento));
  TextoBradesco(json, "dtVencimentoTitulo", DataBradesco(t.Vencimento()));
  InteiroBradesco(json, "tpVencimento", 0);
  CentavosBradesco(json, "vlNominalTitulo", t.ValorDocumento());
  InteiroBradesco(json, "cdEspecieTitulo", EspecieDocumento());
  TextoBradesco(json, "controleParticipante", r);
  GerarJuros(json, false);
  GerarMulta(json, false);
  if (ModoCertificado()) GerarProtestoAutomatico(json);
  GerarDescontos(json, false);
  CentavosBradesco(json, "vlAbatimento", t.ValorAbatimento);
  CentavosBradesco(json, "vlIOF", t.ValorIOF);
  TextoBradesco(json, "nomePagador", SemAcentoBradesco(s.NomeSacado, 70));
  // The number goes in its own member: in the street too, the bank would print it twice.
  TextoBradesco(json, "logradouroPagador", CortarBradesco(foundation::RemoverAcentuacao(s.Logradouro), 40));
  TextoBradesco(json, "nuLogradouroPagador", s.Numero);
  TextoBradesco(json, "cepPagador", rtl::Utf8Copy(cep, 1, 5));
  TextoBradesco(json, "complementoCepPagador", rtl::Utf8Copy(cep, 6, 1000));
  TextoBradesco(json, "bairroPagador", SemAcentoBradesco(s.Bairro, 40));
  TextoBradesco(json, "municipioPagador", SemAcentoBradesco(s.Cidade, 30));
  TextoBradesco(json, "ufPagador", SemAcentoBradesco(s.UF, 2));
  TextoBradesco(json, "cdIndCpfcnpjPagador", PessoaBradesco(s.Pessoa));
  TextoBradesco(json, "nuCpfcnpjPagador", foundation::AlfanumericoMaiusculo(s.CNPJCPF));
  GerarSacadorAvalista(json);
  return json.ToJSON();
}

std::string TBoletoW_Bradesco::RequisicaoInclusaoHibrida() {
  if (FTitulo == nullptr) return "";
  TOrvoTitulo& t = *FTitulo;
  TOrvoSacado& s = t.Sacado();
  bool certificado = ModoCertificado();
  DocumentoBradesco d = DocumentoBeneficiarioBradesco(FBoleto.Cedente());
  std::string cep = DigitosBradesco(s.CEP);
  std::string fone = DigitosBradesco(s.Fone);
  TOrvoJSONObject json;
  InteiroBradesco(json, "registrarTitulo", 1);
  TextoBradesco(json, "codUsuario", "APISERVIC");
  TextoBradesco(json, "nroCpfCnpjBenef", d.numero);
  TextoBradesco(json, "filCpfCnpjBenef", d.filial);
  TextoBradesco(json, "digCpfCnpjBenef", d.controle);
  InteiroBradesco(json, "qtdDecurPrz", DiasEntreBradesco(t.DataLimitePagto, t.Vencimento()));
  InteiroBradesco(json, "tipoAcesso", 2);
  InteiroBradesco(json, "cpssoaJuridContr", 0);
  InteiroBradesco(json, "ctpoContrNegoc", 0);
  InteiroBradesco(json, "nseqContrNegoc", 0);
  TextoBradesco(json, "cidtfdProdCobr", foundation::RemoverZerosIniciais(t.Carteira()));
  TextoBradesco(json, "cnegocCobr", AgenciaContaFormatada(18));
  InteiroBradesco(json, "codigoBanco", 237);
  TextoBradesco(json, "filler", "");
  InteiroBradesco(json, "eNseqContrNegoc", 0);
  InteiroBradesco(json, "tipoRegistro", 1);
  InteiroBradesco(json, "cprodtServcOper", 0);
  TextoBradesco(json, "ctitloCobrCdent", DigitosBradesco(t.NossoNumero()));
  TextoBradesco(json, "ctitloCliCdent", ReferenciaBradesco(t));
  TextoBradesco(json, "demisTitloCobr", DataBradesco(t.DataDocumento));
  TextoBradesco(json, "dvctoTitloCobr", DataBradesco(t.Vencimento()));
  InteiroBradesco(json, "cidtfdTpoVcto", 0);
  TextoBradesco(json, "cindcdEconmMoeda", "00006");
  CentavosBradesco(json, "vnmnalTitloCobr", t.ValorDocumento());
  InteiroBradesco(json, "qmoedaNegocTitlo", 0);
  InteiroBradesco(json, "cespceTitloCobr", EspecieDocumento());
  TextoBradesco(json, "cindcdAceitSacdo", "N");
  InteiroBradesco(json, "ctpoProteTitlo", 0);
  InteiroBradesco(json, "ctpoPrzProte", 0);
  InteiroBradesco(json, "ctpoProteDecurs", 0);
  InteiroBradesco(json, "ctpoPrzDecurs", 0);
  InteiroBradesco(json, "cctrlPartcTitlo", 0);
  if (certificado) TextoBradesco(json, "cformaEmisPplta", "02");
  else InteiroBradesco(json, "cformaEmisPplta", 2);
  TextoBradesco(json, "cindcdPgtoParcial", "N");
  InteiroBradesco(json, "qtdePgtoParcial", 0);
  TextoBradesco(json, "filler1", "");
  if (certificado) {
    GerarNegativacao(json);
    GerarProtesto(json);
  }
  GerarJuros(json, true);
  GerarMulta(json, true);
  GerarDescontos(json, true);
  TextoBradesco(json, "ctpoPrzCobr", "00");
  if (certificado) {
    TextoBradesco(json, "pdescBonifPgto", "");
    TextoBradesco(json, "vdescBonifPgto", "");
  } else {
    InteiroBradesco(json, "pdescBonifPgto", 0);
    InteiroBradesco(json, "vdescBonifPgto", 0);
  }
  TextoBradesco(json, "dlimBonifPgto", "");
  InteiroBradesco(json, "vabtmtTitloCobr", 0);
  InteiroBradesco(json, "viofPgtoTitlo", 0);
  TextoBradesco(json, "filler2", "");
  TextoBradesco(json, "isacdoTitloCobr", SemAcentoBradesco(s.NomeSacado, 70));
  TextoBradesco(json, "elogdrSacdoTitlo", SemAcentoBradesco(s.Logradouro, 40));
  TextoBradesco(json, "enroLogdrSacdo", s.Numero);
  TextoBradesco(json, "ecomplLogdrSacdo", SemAcentoBradesco(s.Complemento, 15));
  TextoBradesco(json, "ccepSacdoTitlo", rtl::Utf8Copy(cep, 1, 5));
  TextoBradesco(json, "ccomplCepSacdo", rtl::Utf8Copy(cep, 6, 1000));
  TextoBradesco(json, "ebairoLogdrSacdo", SemAcentoBradesco(s.Bairro, 40));
  TextoBradesco(json, "imunSacdoTitlo", SemAcentoBradesco(s.Cidade, 30));
  TextoBradesco(json, "csglUfSacdo", SemAcentoBradesco(s.UF, 2));
  TextoBradesco(json, "indCpfCnpjSacdo", PessoaBradesco(s.Pessoa));
  TextoBradesco(json, "nroCpfCnpjSacdo", foundation::AlfanumericoMaiusculo(s.CNPJCPF));
  TextoBradesco(json, "renderEletrSacdo", CortarBradesco(s.Email, 70));
  TextoBradesco(json, "cdddFoneSacdo", CortarBradesco(fone, 3));
  TextoBradesco(json, "cfoneSacdoTitlo", CortarBradesco(fone, 11));
  for (const char* nome : {"bancoDeb", "agenciaDeb", "agenciaDebDv", "contaDeb", "bancoCentProt", "agenciaDvCentPr"})
    InteiroBradesco(json, nome, 0);
  GerarSacadorAvalistaHibrido(json);
  if (certificado) InteiroBradesco(json, "filler3", 0);
  else TextoBradesco(json, "filler3", "");
  InteiroBradesco(json, "fase", 1);
  TextoBradesco(json, "cindcdCobrMisto", "S");
  for (const char* nome : {"ialiasAdsaoCta", "iconcPgtoSpi", "caliasAdsaoCta", "ilinkGeracQrcd", "wqrcdPdraoMercd",
                           "validadeAposVencimento", "filler4"})
    TextoBradesco(json, nome, "");
  if (certificado) TextoBradesco(json, "idLoc", "");
  return json.ToJSON();
}

std::string TBoletoW_Bradesco::RequisicaoAltera() {
  if (FTitulo == nullptr) return "";
  TOrvoTitulo& t = *FTitulo;
  std::string nossoNumero = DigitosBradesco(FBoleto.Banco().MontarCampoNossoNumero(t));
  TOrvoJSONObject json;
  TextoBradesco(json, "numeroContrato", FBoleto.Cedente().CodigoCedente);
  TextoBradesco(json, "modalidade", FBoleto.Cedente().Modalidade);
  TextoBradesco(json, "nossoNumero", nossoNumero);
  switch (t.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar:
      TextoBradesco(json, "seuNumero", !t.SeuNumero.empty()         ? t.SeuNumero
                                       : !t.NumeroDocumento.empty() ? t.NumeroDocumento
                                                                    : nossoNumero);
      break;
    case toRemessaAlterarVencimento:
      GerarVencimento(json);
      break;
    default:
      break;
  }
  return "[" + json.ToJSON() + "]";
}

std::string TBoletoW_Bradesco::RequisicaoBaixa() {
  if (FTitulo == nullptr) return "";
  TOrvoJSONObject json;
  json.AddPair("cpfCnpj", ObjetoCpfCnpjBradesco(DocumentoBeneficiarioBradesco(FBoleto.Cedente())));
  TextoBradesco(json, "produto", foundation::RemoverZerosIniciais(FTitulo->Carteira()));
  TextoBradesco(json, "negociacao", AgenciaContaFormatada(11));
  TextoBradesco(json, "nossoNumero", DigitosBradesco(FTitulo->NossoNumero()));
  TextoBradesco(json, "sequencia", "0");
  TextoBradesco(json, "codigoBaixa", "57");
  return json.ToJSON();
}

// The list query names no title: it is built also for the list request that goes without one.
std::string TBoletoW_Bradesco::RequisicaoConsulta() {
  TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  TOrvoJSONObject json;
  json.AddPair("cpfCnpj", ObjetoCpfCnpjBradesco(DocumentoBeneficiarioBradesco(FBoleto.Cedente())));
  TextoBradesco(json, "produto", FTitulo ? foundation::RemoverZerosIniciais(FTitulo->Carteira()) : "");
  TextoBradesco(json, "negociacao", AgenciaContaFormatada(11));
  InteiroBradesco(json, "dataMovimentoDe", 0);
  InteiroBradesco(json, "dataMovimentoAte", 0);
  TextoBradesco(json, "dataPagamentoDe", rtl::FormatDateTime("ddmmyyyy", filtro.dataMovimento().DataInicio));
  TextoBradesco(json, "dataPagamentoAte", rtl::FormatDateTime("ddmmyyyy", filtro.dataMovimento().DataFinal));
  InteiroBradesco(json, "origemPagamento", 0);
  InteiroBradesco(json, "valorTituloDe", 0);
  InteiroBradesco(json, "valorTituloAte", 0);
  InteiroBradesco(json, "paginaAnterior", 0);
  return json.ToJSON();
}

std::string TBoletoW_Bradesco::RequisicaoConsultaDetalhe() {
  if (FTitulo == nullptr) return "";
  TOrvoTitulo& t = *FTitulo;
  DocumentoBradesco d = DocumentoBeneficiarioBradesco(FBoleto.Cedente());
  std::string produto = foundation::RemoverZerosIniciais(t.Carteira());
  std::string nossoNumero = DigitosBradesco(t.NossoNumero());
  TOrvoJSONObject json;
  if (IndicadorPix() && ModoCertificado()) {
    TextoBradesco(json, "contaProduto", AgenciaContaFormatada(11));
    TextoBradesco(json, "controleCpfCnpjUsuario", d.controle);
    TextoBradesco(json, "cpfCnpjUsuario", d.numero);
    TextoBradesco(json, "filialCnpjUsuario", d.filial);
    TextoBradesco(json, "idProduto", produto);
    TextoBradesco(json, "nomePersonalizado", "");
    TextoBradesco(json, "nossoNumero", nossoNumero);
    TextoBradesco(json, "seqTitulo", "0");
    InteiroBradesco(json, "status", 0);
  } else {
    json.AddPair("cpfCnpj", ObjetoCpfCnpjBradesco(d));
    TextoBradesco(json, "produto", produto);
    TextoBradesco(json, "negociacao", AgenciaContaFormatada(11));
    TextoBradesco(json, "nossoNumero", nossoNumero);
    TextoBradesco(json, "sequencia", "0");
    InteiroBradesco(json, "status", 0);
  }
  return json.ToJSON();
}

// ---- Reader ---------------------------------------------------------------------------------

std::string DescricaoCodigoStatusBradesco(int ACodigo) {
  static const char* const kAteTrintaECinco[] = {
      "A VENCER / VENCIDO",
      "COM PAGAMENTO VINCULADO",
      "COM PAGTO VINCULADO E INSTRUCAO AGENDADA",
      "COM INSTRUCAO DE PROTESTO",
      "COM INSTR. DE PROTESTO E PAGTO VINCULADO",
      "EM PODER DO CARTORIO",
      "COM INSTR. E PEDIDO SUSTACAO - SEM BAIXA",
      "COM INSTR. E PEDIDO SUSTACAO - COM BAIXA",
      "EM CARTORIO E PEDIDO SUSTACAO - S/ BAIXA",
      "EM CARTORIO E PEDIDO SUSTACAO - C/ BAIXA",
      "COM BAIXA SOLICITADA",
      "COM EXECUCAO SOLICITADA",
      "PAGO NO DIA",
      "EM CARTORIO COM PAGAMENTO VINCULADO",
      "INSTR. PED. SUST. - S/ BAIXA - PGTO VINC",
      "INSTR. PED. SUST. - C/ BAIXA - PGTO VINC",
      "CARTORIO PED. SUST.-S/ BAIXA - PGTO VINC",
      "CARTORIO PED. SUST.-C/ BAIXA - PGTO VINC",
      "SUSTADO SEM REMESSA AO CARTORIO",
      "SUSTADO RETIRADO DE CARTORIO",
      "SUSTADO JUDICIALMENTE",
      "PENDENTE NO DISTRIBUIDOR",
      "TITULO COM IRREGULARIDADE",
      "AGUARDANDO APONTAMENTO DE IRREGULARIDADE",
      "AGUARDANDO SOLICIT. DE SUSTACAO C/ BAIXA",
      "AGUARDANDO SOLICIT. DE SUSTACAO S/BAIXA",
      "SOLIC. SUSTACAO C/ENVIO CARTOR. C/BAIXA",
      "SOLIC. SUSTACAO C/ENVIO CARTOR. S/BAIXA",
      "EM CARTORIO COM EDITAL",
      "COM PAGAMENTO RETIDO",
      "COM INSTR NEGATIVACAO",
      "EM PROC NEGATIVACAO",
      "NEGATIVADO",
      "EXCL NEG S/BAIXA",
      "EXCL NEG C/BAIXA"};
  static const char* const kDeCinquentaEUm[] = {"POR ACERTO (QUANDO PAGAMENTO ocorrer VIA QR CODE)",
                                                "BAIXA POR REGISTRO DUPLICADO",
                                                "POR DECURSO DE PRAZO",
                                                "POR MEDIDA JUDICIAL",
                                                "POR REMESSA (CEB)",
                                                "COBRADO - POR RASTREAMENTO",
                                                "CONFORME SEU PEDIDO",
                                                "PROTESTADO",
                                                "DEVOLVIDO",
                                                "ENTREGUE FRANCO DE PAGAMENTO",
                                                "PAGO",
                                                "PAGO EM CARTORIO",
                                                "SUSTADO RETIRADO DE CARTORIO",
                                                "SUSTADO SEM REMESSA A CARTORIO",
                                                "TRANSFERIDO PARA DESCONTO",
                                                "CREDITO EXDD",
                                                "CREDITO EXDD - PAGO EM CARTORIO",
                                                "COBRADO - POR BAIXA MANUAL",
                                                "COBRADO-POR BAIXA MANUAL-PAGO EM CARTORIO",
                                                "TRANSFERENCIA RECEBIVEIS",
                                                "DEVOLUCAO TRANSF RECEBIVEIS",
                                                "TRANSF. FUNDOS RECEB./COBRANCA",
                                                "DEV. FUNDOS RECEB./COBRANCA"};
  if (ACodigo >= 1 && ACodigo <= 35) return kAteTrintaECinco[ACodigo - 1];
  if (ACodigo >= 51 && ACodigo <= 73) return kDeCinquentaEUm[ACodigo - 51];
  if (ACodigo == 98) return "POR REGISTRO DUPLICADO";
  if (ACodigo == 99) return "COM REATIVACAO SOLICITADA";
  return "CÓDIGO DESCONHECIDO";
}

std::string DescricaoCodigoBaixaBradesco(int ACodigo) {
  if (ACodigo == 69) return "COBRADO - POR BAIXA MANUAL - PAGO EM CARTORIO";
  if ((ACodigo >= 51 && ACodigo <= 64) || (ACodigo >= 66 && ACodigo <= 68)) return DescricaoCodigoStatusBradesco(ACodigo);
  return "CÓDIGO DESCONHECIDO";
}

std::string DescricaoFormaCreditoBradesco(int ACodigo) {
  static const char* const kFormas[] = {"DISP VARIOS CHEQUES E DINHEIRO",
                                        "DISP CHEQUE BRADESCO E DINHEIRO",
                                        "DISP MEIO ELETRONICO",
                                        "DISP VARIOS CHEQUES BRADESCO/ORGANIZACAO",
                                        "DISP CHEQUE OUTRO BANCO",
                                        "DISP OUTRO BANCO",
                                        "INDISP MEIO ELETRONICO",
                                        "INDISP VRS CHEQUES BRADESCO/ORGANIZACAO",
                                        "INDISP CHEQUE OUTRO BANCO",
                                        "INDISP OUTRO BANCO"};
  if (ACodigo >= 1 && ACodigo <= 10) return kFormas[ACodigo - 1];
  return "CÓDIGO INVÁLIDO";
}

namespace {

rtl::Currency CentavosParaReais(const TOrvoJSONObject& json, const char* nome) {
  return rtl::Currency::DeEscalado(json.GetAsInt64(nome) * 100);
}

rtl::Currency DinheiroBradesco(const TOrvoJSONObject& json, const char* nome) {
  return rtl::Currency::DeEscalado(json.GetAsCurrency(nome));
}

// The nosso número in a bar code of 44 digits: its free field holds the agency (4), the
// portfolio (2), the number (11), the account (7) and a zero. None for a bar code of another size.
std::string NossoNumeroDasBarrasBradesco(const std::string& ABarras) {
  return ABarras.size() == 44 ? ABarras.substr(25, 11) : std::string();
}

}  // namespace

bool TRetornoEnvio_Bradesco::ModoCertificado() const {
  return FOrvoBoleto.Configuracoes().WebService().UseCertificateHTTP;
}

// Certificate replies give day, month and year ("31012025", "31.01.2025"); signed replies
// "2025-01-31". Anything that is not a date gives no date.
rtl::TDateTime TRetornoEnvio_Bradesco::LerData(const std::string& ATexto) const {
  std::string dia, mes, ano;
  if (ModoCertificado()) {
    std::string d = foundation::FiltrarDigitos(ATexto);
    dia = d.substr(0, std::min<size_t>(2, d.size()));
    mes = d.size() > 2 ? d.substr(2, 2) : "";
    ano = d.size() > 4 ? d.substr(4, 4) : "";
  } else {
    ano = rtl::Utf8Copy(ATexto, 1, 4);
    mes = rtl::Utf8Copy(ATexto, 6, 2);
    dia = rtl::Utf8Copy(ATexto, 9, 2);
  }
  auto numero = [](const std::string& s, int& v) {
    if (s.empty()) return false;
    v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return true;
  };
  int d = 0, m = 0, a = 0;
  if (!numero(dia, d) || !numero(mes, m) || !numero(ano, a)) return 0;
  rtl::TDateTime data = 0;
  if (d < 1 || m < 1 || a < 1 || !rtl::TryEncodeDate(static_cast<uint16_t>(a), static_cast<uint16_t>(m),
                                                     static_cast<uint16_t>(d), data))
    return 0;
  return data;
}

bool TRetornoEnvio_Bradesco::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  TOrvoBoletoTituloRet& ret = ARetornoWS.DadosRet().TituloRet();
  if (FOrvoTitulo) ret.NossoNumero = FOrvoTitulo->NossoNumero();
  if (FRetWS.empty()) return true;
  try {
    std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
    ARetornoWS.JSON = json->ToJSON();
    bool certificado = ModoCertificado();
    int status = FHTTPResultCode;
    if (status == 207 || status == 400 || status == 406 || status == 500) {
      TOrvoJSONArray* detalhes = json->IsJSONArray("details") ? json->GetAsJSONArray("details") : nullptr;
      if (detalhes == nullptr || detalhes->Count() == 0) {
        TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
        r->Codigo = json->GetAsString("code");
        r->Mensagem = json->GetAsString("message");
      } else {
        for (int i = 0; i < detalhes->Count(); ++i) {
          TOrvoJSONObject* item = detalhes->GetItemAsJSONObject(i);
          TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
          r->Codigo = item->GetAsString("name");
          r->Mensagem = item->GetAsString("value");
        }
      }
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;

    TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
    auto lerValores = [&](TOrvoJSONObject& o) {
      ret.ValorAbatimento = CentavosParaReais(o, "valAbat");
      ret.DataMulta = LerData(o.GetAsString("dataMulta"));
      ret.ValorMulta = CentavosParaReais(o, "valMulta");
      ret.DataMoraJuros = LerData(o.GetAsString("dataPerm"));
      ret.ValorMoraJuros = CentavosParaReais(o, "valPerm");
      ret.DataDesconto = LerData(o.GetAsString("dataDesc1"));
      ret.DataDesconto2 = LerData(o.GetAsString("dataDesc2"));
      ret.DataDesconto3 = LerData(o.GetAsString("dataDesc3"));
      ret.ValorDesconto = CentavosParaReais(o, "valDesc1");
      ret.ValorDesconto2 = CentavosParaReais(o, "valDesc2");
      ret.ValorDesconto3 = CentavosParaReais(o, "valDesc3");
    };
    if (operacao == tpInclui) {
      ret.NossoNumero = json->GetAsString("ctitloCobrCdent");
      ret.CodBarras = BarrasITF25ToDigitos(json->GetAsString("codBarras10"));
      ret.LinhaDig = foundation::FiltrarDigitos(json->GetAsString("linhaDig10"));
      ret.EstadoTituloCobranca = json->GetAsString("codStatus10");
      ret.CodigoEstadoTituloCobranca = ret.EstadoTituloCobranca;
      ret.SeuNumero = json->GetAsString("snumero10");
      ret.DataRegistro = LerData(json->GetAsString("dataReg10"));
      ret.DataProcessamento = LerData(json->GetAsString("dataImpressao10"));
      ret.DataDocumento = LerData(json->GetAsString("dataEmis10"));
      ret.ValorDocumento = certificado ? CentavosParaReais(*json, "valMoeda10") : DinheiroBradesco(*json, "valMoeda10");
      ret.Vencimento = LerData(json->GetAsString("dataVencto10"));
      ret.TxId = json->GetAsString("iconcPgtoSpi");
      ret.EMV = json->GetAsString("wqrcdPdraoMercd");
    } else if (operacao == tpConsultaDetalhe &&
               FOrvoBoleto.Cedente().CedenteWS().IndicadorPix && certificado) {
      TOrvoJSONObject& o = *json;
      ret.EstadoTituloCobranca = DescricaoCodigoStatusBradesco(o.GetAsInteger("codStatus"));
      ret.CodigoEstadoTituloCobranca = o.GetAsString("codStatus");
      TOrvoBoletoSacadoRet& s = ret.Sacado();
      s.NomeSacado = o.GetAsString("nomeSacado");
      s.Logradouro = o.GetAsString("endSacado");
      s.Bairro = o.GetAsString("baiSacado");
      s.CNPJCPF = o.GetAsString("cnpjSacado");
      s.Cidade = o.GetAsString("cidSacado");
      s.UF = o.GetAsString("ufSacado");
      s.CEP = o.GetAsString("cepSacado") + o.GetAsString("cepcSacado");
      ret.SeuNumero = o.GetAsString("snumero");
      ret.DataRegistro = LerData(o.GetAsString("dataReg"));
      ret.DataProcessamento = LerData(o.GetAsString("dataEmis"));
      ret.DataDocumento = ret.DataProcessamento;
      ret.Vencimento = o.GetAsDateTimeBr("dataVencto");
      rtl::TDateTime pagamento = LerData(o.GetAsString("dtPagto"));
      ret.DataMovimento = pagamento;
      ret.DataBaixa = pagamento;
      ret.DataCredito = pagamento;
      ret.ValorDocumento = CentavosParaReais(o, "valorMoedaBol");
      ret.ValorPago = DinheiroBradesco(o, "vlrPagto");
      lerValores(o);
      ret.CodBarras = BarrasITF25ToDigitos(o.GetAsString("codBarras"));
      ret.NossoNumero = NossoNumeroDasBarrasBradesco(ret.CodBarras);
      ret.LinhaDig = foundation::FiltrarDigitos(o.GetAsString("linhaDig"));
      ret.EMV = o.GetAsString("semvQrcode");
    } else if (operacao == tpConsultaDetalhe) {
      TOrvoJSONObject* titulo = json->GetAsJSONObject("titulo");
      if (titulo == nullptr) throw EOrvoBoletoWSException("titulo ausente");
      TOrvoJSONObject& o = *titulo;
      ret.EstadoTituloCobranca = DescricaoCodigoStatusBradesco(o.GetAsInteger("codStatus"));
      ret.CodigoEstadoTituloCobranca = o.GetAsString("codStatus");
      if (TOrvoJSONObject* sacado = o.GetAsJSONObject("sacado")) {
        TOrvoBoletoSacadoRet& s = ret.Sacado();
        s.NomeSacado = sacado->GetAsString("nome");
        s.Logradouro = sacado->GetAsString("endereco");
        s.Bairro = sacado->GetAsString("bairro");
        s.CNPJCPF = sacado->GetAsString("cnpj");
        s.Cidade = sacado->GetAsString("cidade");
        s.UF = sacado->GetAsString("uf");
        s.CEP = sacado->GetAsString("cep") + sacado->GetAsString("cepc");
      }
      ret.SeuNumero = o.GetAsString("snumero");
      ret.DataRegistro = LerData(o.GetAsString("dataReg"));
      ret.DataProcessamento = LerData(o.GetAsString("dataEmis"));
      ret.DataDocumento = ret.DataProcessamento;
      ret.Vencimento = LerData(o.GetAsString("dataVencto"));
      ret.DataMovimento = LerData(o.GetAsString("dtPagto"));
      ret.DataBaixa = ret.DataMovimento;
      ret.CodBarras = BarrasITF25ToDigitos(json->GetAsString("codBarras"));
      ret.NossoNumero = NossoNumeroDasBarrasBradesco(ret.CodBarras);
      ret.LinhaDig = foundation::FiltrarDigitos(o.GetAsString("linhaDig"));
      ret.ValorDocumento = CentavosParaReais(o, "valMoeda");
      ret.ValorPago = DinheiroBradesco(o, "vlrPagto");
      lerValores(o);
      if (TOrvoJSONObject* baixa = o.IsJSONObject("baixa") ? o.GetAsJSONObject("baixa") : nullptr) {
        int codigo = baixa->GetAsInteger("codigo");
        if (codigo > 50) {
          ret.EstadoTituloCobranca = DescricaoCodigoBaixaBradesco(codigo);
          ret.CodigoEstadoTituloCobranca = std::to_string(codigo);
          ret.DataMovimento = LerData(baixa->GetAsString("data"));
          ret.DataBaixa = ret.DataMovimento;
        }
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Bradesco::LerListaRetorno() {
  TOrvoBoletoRetornoWS* primeiro = FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro->HTTPResultCode = FHTTPResultCode;
  primeiro->JSONEnvio = FEnvWS;
  if (FRetWS.empty()) return true;
  try {
    std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
    primeiro->JSON = json->ToJSON();
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !json->GetAsString("codigo").empty()) {
      TOrvoBoletoRejeicao* r = primeiro->CriarRejeicaoLista();
      r->Codigo = json->GetAsString("codigo");
      r->Versao = json->GetAsString("parametro");
      r->Mensagem = json->GetAsString("mensagem");
      return true;
    }
    bool maisPaginas = json->GetAsString("indMaisPagina") == "S";
    TOrvoJSONArray* titulos = json->IsJSONArray("titulos") ? json->GetAsJSONArray("titulos") : nullptr;
    int total = titulos ? titulos->Count() : 0;
    for (int i = 0; i < total; ++i) {
      TOrvoJSONObject& e = *titulos->GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS* retorno = primeiro;
      if (i > 0) {
        retorno = FOrvoBoleto.CriarRetornoWebNaLista();
        retorno->HTTPResultCode = FHTTPResultCode;
        retorno->JSONEnvio = FEnvWS;
        retorno->JSON = primeiro->JSON;
      }
      retorno->indicadorContinuidade = maisPaginas;
      TOrvoBoletoTituloRet& ret = retorno->DadosRet().TituloRet();
      retorno->DadosRet().IDBoleto().NossoNum = e.GetAsString("nossoNumero");
      ret.NossoNumero = retorno->DadosRet().IDBoleto().NossoNum;
      ret.SeuNumero = e.GetAsString("seuNumero");
      ret.Vencimento = LerData(e.GetAsString("dataVencimento"));
      ret.DataRegistro = LerData(e.GetAsString("dataMovimento"));
      ret.DataMovimento = ret.DataRegistro;
      ret.ValorDocumento = CentavosParaReais(e, "valorTitulo");
      ret.ValorPago = CentavosParaReais(e, "valorPagamento");
      ret.DataCredito = LerData(e.GetAsString("dataPagamento"));
      if (ret.ValorPago > rtl::Currency(0.0)) ret.DataBaixa = ret.DataCredito;
      ret.Sacado().NomeSacado = e.GetAsString("nomePagador");
      if (e.ValueExists("codigoFormaCredito")) {
        int forma = e.GetAsInteger("codigoFormaCredito");
        ret.CodigoEstadoTituloCobranca = std::to_string(forma);
        ret.EstadoTituloCobranca = DescricaoFormaCreditoBradesco(forma) + " - " + e.GetAsString("descricaoOrigemPagamento");
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Bradesco::RespostaEsperada(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {{"ctitloCobrCdent", "linhaDig10", "codBarras10"}, false, "ctitloCobrCdent"};
  // The title read is named by the nosso número its bar code carries, a member of the reply
  // itself; its status and typed line are the reply's own in the hybrid form (a PIX slip in
  // certificate mode), its "titulo"'s otherwise.
  if (AOperacao == tpConsultaDetalhe) {
    const bool hibrido = FOrvoBoleto.Cedente().CedenteWS().IndicadorPix && ModoCertificado();
    return {hibrido ? std::vector<std::string>{"codStatus", "linhaDig", "codBarras"}
                    : std::vector<std::string>{"titulo.codStatus", "titulo.linhaDig", "codBarras"},
            false, "codBarras", true};
  }
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
