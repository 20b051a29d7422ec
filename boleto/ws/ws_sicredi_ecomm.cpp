// boleto/ws/ws_sicredi_ecomm.cpp — the Sicredi e-commerce writer and reader.
#include "boleto/ws/ws_sicredi_ecomm.h"

#include <memory>
#include <string>
#include <utility>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kCaminhoSicrediECOMM = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";

std::string BaseSicrediECOMM() { return EnderecoSicrediECOMM().Host + kCaminhoSicrediECOMM; }

// An amount written as its decimal value (exact for every amount of four decimals).
void ValorSicrediECOMM(TOrvoJSONObject& o, std::string_view nome, Currency valor) {
  o.AddPairGeneralNumber(nome, static_cast<double>(valor.Escalado()) / Currency::Escala);
}

std::string DataEnvioSicrediECOMM(TDateTime data) { return rtl::FormatDateTime("dd/mm/yyyy", data); }

std::string MaiusculasAsciiSicrediECOMM(std::string texto) {
  for (char& c : texto)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return texto;
}

std::string AparadoSicrediECOMM(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

// ---- Reading ----

Currency MoedaSicrediECOMM(const TOrvoJSONObject& o, std::string_view nome) {
  return Currency::DeEscalado(o.GetAsCurrency(nome));
}

void RejeitarSicrediECOMM(TOrvoBoletoRetornoWS& r, TOrvoJSONObject& json) {
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = json.GetAsString("codigo");
  rej->Versao = json.GetAsString("parametro");
  rej->Mensagem = json.GetAsString("mensagem");
}

// A reply without a body to a request that failed: the transport's account of it, so that the
// failure shows in the reply with its cause.
void RejeitarSemCorpoSicrediECOMM(TOrvoBoletoRetornoWS& r, int status, const std::string& diagnostico) {
  if (status >= 200 && status <= 299) return;
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = std::to_string(status);
  rej->Mensagem = diagnostico;
}

bool ObjetoJsonSicrediECOMM(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  return i != std::string::npos && texto[i] == '{';
}

// One slip of a query reply.
void LerBoletoSicrediECOMM(TOrvoBoletoRetornoWS& r, TOrvoJSONObject& item, bool lista) {
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  id.CodBarras.clear();
  id.LinhaDig.clear();
  id.NossoNum = item.GetAsString("nossoNumero");
  r.indicadorContinuidade = false;
  tr.CodBarras = id.CodBarras;
  tr.LinhaDig = id.LinhaDig;
  tr.NossoNumero = id.NossoNum;
  tr.Vencimento = DataSicrediECOMM(item.GetAsString("dataVencimento"));
  tr.ValorDocumento = MoedaSicrediECOMM(item, "valor");
  tr.ValorAtual = item.GetAsFloat("valor");
  if (lista) tr.DataRegistro = DataSicrediECOMM(item.GetAsString("dataemissao"));
  tr.EstadoTituloCobranca = item.GetAsString("situacao");
  tr.SeuNumero = item.GetAsString("seuNumero");
  if (tr.EstadoTituloCobranca == "LIQUIDADO" || tr.EstadoTituloCobranca == "BAIXADO POR SOLICITACAO") {
    tr.ValorPago = MoedaSicrediECOMM(item, "valorLiquidado");
    tr.DataCredito = DataSicrediECOMM(item.GetAsString("dataliquidacao"));
  }
}

}  // namespace

TEnderecoSicrediECOMM& EnderecoSicrediECOMM() {
  static TEnderecoSicrediECOMM endereco;
  return endereco;
}

std::string EspecieSicrediECOMM(const std::string& AEspecieDoc) {
  static const std::pair<const char*, const char*> kEspeciesSicrediECOMM[] = {
      {"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"},
      {"RC", "G"},  {"LC", "H"}, {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}};
  for (const auto& [sigla, letra] : kEspeciesSicrediECOMM)
    if (AEspecieDoc == sigla) return letra;
  return "A";
}

TDateTime DataSicrediECOMM(const std::string& ATexto) {
  std::string texto = ATexto;
  for (char& c : texto)
    if (c == '-') c = '/';
  try {
    return foundation::TextoLivreParaData(texto, "YYYY/MM/DD");
  } catch (const std::exception&) {
    return 0;
  }
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Sicredi_APIECOMM::TBoletoW_Sicredi_APIECOMM(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  // The key of this API is not an OAuth token (see ObterTokenOAuth); the token client only
  // keeps the authentication address.
  FOAuth->URL().URLProducao = BaseSicrediECOMM() + "/autenticacao";
  FOAuth->URL().URLHomologacao = FOAuth->URL().URLProducao;
  FOAuth->Payload = FDFeSSL.Ambiente != tawsProducao;
}

void TBoletoW_Sicredi_APIECOMM::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_Sicredi_APIECOMM::GerarHeader() {
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser.clear();
}

std::string TBoletoW_Sicredi_APIECOMM::ObterTokenOAuth() {
  foundation::THTTPSend& http = *FHTTPSend;
  // Whatever happens, the client leaves the key request behind.
  struct LimpezaSicrediECOMM {
    foundation::THTTPSend& h;
    ~LimpezaSicrediECOMM() { h.Clear(); }
  } limpeza{http};
  FBoletoWS.DoLog("Autenticando Token... ", logSimples);
  CarregarCertificado();
  http.Clear();
  http.Timeout = FDFeSSL.TimeOut;
  http.MimeType = FPContentType;
  http.Headers.Add("token: " + FBoleto.Cedente().CedenteWS().ClientID);
  // Always the production address: the bank keeps a single authentication service.
  std::string url = BaseSicrediECOMM() + "/autenticacao";
  FBoletoWS.DoLog("URL: [POST] " + url, logSimples);
  http.HTTPMethod("POST", url);
  int status = http.ResultCode;
  std::string corpo = AparadoSicrediECOMM(DescomprimirRespostaWS(http.OutputStream));
  auto falha = [&] {
    return EOrvoBoletoWSException(NomeClasse() + "Erro ao gerar token de Autenticação: HTTP_Code=" +
                                  std::to_string(status) + " Erro=" + (corpo.empty() ? http.LastErrorDesc : corpo));
  };
  if (!ObjetoJsonSicrediECOMM(corpo)) throw falha();
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(corpo);
  } catch (const std::exception&) {
    throw falha();
  }
  std::string codigo = json->GetAsString("codigo");
  if (!codigo.empty())
    throw EOrvoBoletoWSException(NomeClasse() + "Erro ao gerar token de Autenticação: Código: -" + codigo + "\r" +
                                 json->GetAsString("mensagem") + "\r" + "Parametro: " +
                                 json->GetAsString("parametro"));
  // A refusal without a code, or a reply without a key, is no key: the request would only go
  // out to be refused.
  std::string chave = json->GetAsString("chaveTransacao");
  if (status < 200 || status > 299 || chave.empty()) throw falha();
  return chave;
}

void TBoletoW_Sicredi_APIECOMM::Authorization() { FPAuthorization = "token: " + ObterTokenOAuth(); }

std::string TBoletoW_Sicredi_APIECOMM::NossoNumeroSicrediECOMM() {
  if (FTitulo == nullptr) return "";
  return foundation::FiltrarDigitos(FBoleto.Banco().MontarCampoNossoNumero(*FTitulo));
}

std::string TBoletoW_Sicredi_APIECOMM::ConsultaSicrediECOMM() {
  TOrvoCedente& c = FBoleto.Cedente();
  return "/consulta?agencia=" + foundation::CodificarElementoDeUrl(c.Agencia()) +
         "&posto=" + foundation::CodificarElementoDeUrl(c.AgenciaDigito) +
         "&cedente=" + foundation::CodificarElementoDeUrl(c.CodigoCedente);
}

std::string TBoletoW_Sicredi_APIECOMM::ParametrosListaSicrediECOMM() {
  TOrvoCedente& c = FBoleto.Cedente();
  if (c.Agencia().empty()) throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o agenciaBeneficiario. ");
  if (c.Conta().empty()) throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o contaBeneficiario. ");
  TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  std::string parametros;
  auto periodo = [&parametros](const char* tipo, TOrvoDataPeriodo& p) {
    if (!parametros.empty()) parametros += "&";
    parametros += std::string("tipoData=") + tipo + "&dataInicio=" + DataEnvioSicrediECOMM(p.DataInicio) +
                  "&dataFim=" + DataEnvioSicrediECOMM(p.DataFinal);
  };
  if (filtro.indicadorSituacao == isbAberto) {
    if (filtro.dataVencimento().DataInicio > 0) periodo("DATA_VENCIMENTO", filtro.dataVencimento());
    if (filtro.dataRegistro().DataInicio > 0) periodo("DATA_EMISSAO", filtro.dataRegistro());
  } else if (filtro.indicadorSituacao == isbBaixado) {
    periodo("DATA_LIQUIDACAO", filtro.dataMovimento());
  }
  return parametros;
}

std::string TBoletoW_Sicredi_APIECOMM::CorpoInclusaoSicrediECOMM() {
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedente& c = FBoleto.Cedente();
  TOrvoSacado& s = t.Sacado();
  TOrvoJSONObject json;
  json.AddPair("agencia", c.Agencia(), true);
  json.AddPair("posto", c.AgenciaDigito, true);
  json.AddPair("cedente", c.CodigoCedente, true);
  json.AddPair("especieDocumento", EspecieSicrediECOMM(t.EspecieDoc), true);
  json.AddPair("dataVencimento", DataEnvioSicrediECOMM(t.Vencimento()), true);
  ValorSicrediECOMM(json, "valor", t.ValorDocumento());
  std::string mensagem = rtl::Trim(t.Instrucao1 + " " + t.Instrucao2 + " " + t.Instrucao3);
  json.AddPair("mensagem", MaiusculasAsciiSicrediECOMM(foundation::PrimeirosCaracteres(mensagem, 165)), true);
  ValorSicrediECOMM(json, "descontoAntecipado", t.ValorAbatimento);
  json.AddPair("tipoDesconto", t.TipoDesconto == tdValorFixoAteDataInformada ? "A" : "B");
  const std::pair<TDateTime, Currency> descontos[] = {
      {t.DataDesconto, t.ValorDesconto}, {t.DataDesconto2, t.ValorDesconto2}, {t.DataDesconto3, t.ValorDesconto3}};
  for (int i = 0; i < 3; ++i) {
    if (descontos[i].first <= 0) continue;
    ValorSicrediECOMM(json, "valorDesconto" + std::to_string(i + 1), descontos[i].second);
    json.AddPair("dataDesconto" + std::to_string(i + 1), DataEnvioSicrediECOMM(descontos[i].first), true);
  }
  json.AddPair("tipoJuros", t.CodigoMora(), true);
  json.AddPairGeneralNumber("juros", t.ValorMoraJuros);
  if (t.PercentualMulta > 0) json.AddPairGeneralNumber("multas", t.PercentualMulta);
  std::string documento = foundation::FiltrarLetrasEDigitos(s.CNPJCPF);
  json.AddPair("tipoPessoa", static_cast<int32_t>(documento.size() == 11 ? 1 : 2));
  json.AddPair("cpfCnpj", documento, true);
  json.AddPair("nome", s.NomeSacado, true);
  json.AddPair("endereco", s.Logradouro + " " + s.Numero, true);
  json.AddPair("cep", foundation::FiltrarDigitos(s.CEP), true);
  json.AddPair("cidade", s.Cidade, true);
  json.AddPair("uf", s.UF, true);
  json.AddPair("telefone", s.Fone.empty() ? std::string("0") : s.Fone, true);
  json.AddPair("email", s.Email, true);
  if (!s.SacadoAvalista().CNPJCPF.empty()) json.AddPair("codigoSacadorAvalista", "000");
  if (t.DiasDeNegativacao() > 0) json.AddPair("numDiasNegativacaoAuto", static_cast<int32_t>(t.DiasDeNegativacao()));
  json.AddPair("seuNumero", t.NossoNumero(), true);
  json.AddPair("nossoNumero", NossoNumeroSicrediECOMM(), true);
  return json.ToJSON();
}

std::string TBoletoW_Sicredi_APIECOMM::CorpoInstrucaoSicrediECOMM() {
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedente& c = FBoleto.Cedente();
  TOrvoJSONObject json;
  json.AddPair("agencia", c.Agencia(), true);
  json.AddPair("posto", c.AgenciaDigito, true);
  json.AddPair("cedente", c.CodigoCedente, true);
  json.AddPair("nossoNumero", NossoNumeroSicrediECOMM(), true);
  auto comando = [&json](const char* instrucao) {
    json.AddPair("instrucaoComando", instrucao);
    json.AddPair("complementoInstrucao", true);
  };
  auto outrosDados = [&json](const char* complemento) {
    json.AddPair("instrucaoComando", "ALTERACAO_OUTROS_DADOS");
    json.AddPair("complementoInstrucao", complemento);
  };
  using enum TOrvoTipoOcorrencia;
  switch (t.OcorrenciaOriginal().Tipo) {
    case toRemessaConcederAbatimento:
      comando("CONCESSAO_ABATIMENTO");
      ValorSicrediECOMM(json, "valor1", t.ValorAbatimento);
      break;
    case toRemessaCancelarAbatimento:
      comando("CANCELAMENTO_ABATIMENTO_CONCEDIDO");
      break;
    case toRemessaConcederDesconto:
    case toRemessaAlterarDesconto:
      outrosDados("DESCONTO");
      ValorSicrediECOMM(json, "valor1", t.ValorDesconto);
      break;
    case toRemessaAlterarVencimento:
      comando("ALTERACAO_VENCIMENTO");
      json.AddPair("tipoVencimento", "DATA_ESPECIFICA");
      json.AddPair("data1", DataEnvioSicrediECOMM(t.Vencimento()), true);
      break;
    case toRemessaProtestar:
      comando("PEDIDO_PROTESTO");
      break;
    case toRemessaSustarProtesto:
      comando("SUSTAR_PROTESTO_MANTER_CARTEIRA");
      break;
    case toRemessaCancelarInstrucaoProtesto:
      comando("SUSTAR_PROTESTO_BAIXAR_TITULO");
      break;
    case toRemessaAlterarSeuNumero:
      comando("ALTERACAO_SEU_NUMERO");
      json.AddPair("seuNumero", t.SeuNumero, true);
      break;
    case toRemessaCobrarJurosMora:
      outrosDados("JUROS_DIA");
      json.AddPairGeneralNumber("valor1", t.ValorMoraJuros);
      break;
    case toRemessaNaoConcederDesconto:
      outrosDados("DATA_LIMITE_CONCESSAO_DESCONTO");
      json.AddPair("data1", rtl::FormatDateTime("dd.mm.yyyy", t.DataDesconto), true);
      break;
    case toRemessaNegativacaoSemProtesto:
      json.AddPair("indicadorNegativar", "S");
      break;
    default:
      // Name and address, fine, payment limit and the rest: the four identifying members alone.
      break;
  }
  return json.ToJSON();
}

std::string TBoletoW_Sicredi_APIECOMM::CorpoBaixaSicrediECOMM() {
  TOrvoCedente& c = FBoleto.Cedente();
  TOrvoJSONObject json;
  json.AddPair("agencia", c.Agencia(), true);
  json.AddPair("posto", c.AgenciaDigito, true);
  json.AddPair("cedente", c.CodigoCedente, true);
  json.AddPair("nossoNumero", NossoNumeroSicrediECOMM(), true);
  json.AddPair("instrucaoComando", "PEDIDO_BAIXA");
  json.AddPair("complementoInstrucao", true);
  return json.ToJSON();
}

void TBoletoW_Sicredi_APIECOMM::DefinirURL() {
  FPURL->URLProducao = BaseSicrediECOMM();
  FPURL->URLHomologacao = FPURL->URLProducao;
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPURL->SetPathURI("/emissao");
      break;
    case tpAltera:
    case tpBaixa:
      FMetodoHTTP = htPOST;
      FPURL->SetPathURI("/comandoInstrucao");
      break;
    case tpConsulta:
      FMetodoHTTP = htGET;
      FPURL->SetPathURI(ConsultaSicrediECOMM() + "&" + ParametrosListaSicrediECOMM());
      break;
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      FPURL->SetPathURI(ConsultaSicrediECOMM() +
                        "&nossoNumero=" + foundation::CodificarElementoDeUrl(NossoNumeroSicrediECOMM()));
      break;
    default:
      break;
  }
}

void TBoletoW_Sicredi_APIECOMM::GerarDados() {
  FPDadosMsg.clear();
  TOperacao operacao = FDFeSSL.Operacao;
  // Checked while the request is built, before the key is asked: a slip still without its
  // number has no id to send.
  if ((operacao == tpAltera || operacao == tpBaixa || operacao == tpConsultaDetalhe) && FTitulo &&
      NossoNumeroSicrediECOMM().empty())
    throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o nossoNumero. ");
  switch (operacao) {
    case tpInclui:
      if (FTitulo) FPDadosMsg = CorpoInclusaoSicrediECOMM();
      break;
    case tpAltera:
      if (FTitulo) FPDadosMsg = CorpoInstrucaoSicrediECOMM();
      break;
    case tpBaixa:
      if (FTitulo) FPDadosMsg = CorpoBaixaSicrediECOMM();
      break;
    case tpConsulta:
      ParametrosListaSicrediECOMM();
      break;
    case tpConsultaDetalhe:
      break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_Sicredi_APIECOMM::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  if (FRetWS.empty()) {
    RejeitarSemCorpoSicrediECOMM(ARetornoWS, FHTTPResultCode, FMsg);
    return true;
  }
  // A text that is no JSON raises out of the reader, with the bank's status and text.
  if (ObjetoJsonSicrediECOMM(FRetWS)) {
    auto json = TOrvoJSONObject::Parse(FRetWS);
    ARetornoWS.JSON = json->ToJSON();
    try {
      if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !json->GetAsString("codigo").empty())
        RejeitarSicrediECOMM(ARetornoWS, *json);
      if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
      // A query is answered with the list of slips: an object without a refusal is no answer.
      if (operacao == tpConsulta || operacao == tpConsultaDetalhe) return false;
      if (operacao == tpInclui) {
        TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
        TOrvoBoletoTituloRet& tr = ARetornoWS.DadosRet().TituloRet();
        id.CodBarras = json->GetAsString("codigoBarra");
        id.LinhaDig = json->GetAsString("linhaDigitavel");
        id.NossoNum = json->GetAsString("nossoNumero");
        tr.CodBarras = id.CodBarras;
        tr.LinhaDig = id.LinhaDig;
        tr.NossoNumero = id.NossoNum;
      }
      return true;
    } catch (const std::exception& e) {
      return LeituraFalhou(e);
    }
  }
  auto lista = TOrvoJSONArray::Parse(FRetWS);
  ARetornoWS.JSON = lista->ToJSON();
  // A registration is answered with the slip's object, not a list.
  if (operacao == tpInclui) return false;
  try {
    if ((operacao == tpConsulta || operacao == tpConsultaDetalhe) && lista->Count() > 0)
      LerBoletoSicrediECOMM(ARetornoWS, *lista->GetItemAsJSONObject(0), false);
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Sicredi_APIECOMM::LerListaRetorno() {
  TOrvoBoletoRetornoWS& primeiro = *FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro.HTTPResultCode = FHTTPResultCode;
  primeiro.JSONEnvio = FEnvWS;
  if (FRetWS.empty()) {
    RejeitarSemCorpoSicrediECOMM(primeiro, FHTTPResultCode, FMsg);
    return true;
  }
  primeiro.JSON = FRetWS;
  // A text that is no JSON raises out of the reader, with the bank's status and text.
  if (ObjetoJsonSicrediECOMM(FRetWS)) {
    auto json = TOrvoJSONObject::Parse(FRetWS);
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !json->GetAsString("codigo").empty()) {
      RejeitarSicrediECOMM(primeiro, *json);
      return true;
    }
    // An object where the list of slips belongs.
    return false;
  }
  auto lista = TOrvoJSONArray::Parse(FRetWS);
  try {
    for (int i = 0; i < lista->Count(); ++i) {
      TOrvoBoletoRetornoWS& r = i == 0 ? primeiro : *FOrvoBoleto.CriarRetornoWebNaLista();
      LerBoletoSicrediECOMM(r, *lista->GetItemAsJSONObject(i), true);
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Sicredi_APIECOMM::RespostaEsperada(TOperacao AOperacao) const {
  // The title's nosso número, when it has one, is sent and asked for: a reply with another is
  // another title's.
  if (AOperacao == tpInclui) return {{"nossoNumero", "linhaDigitavel", "codigoBarra"}, false, "nossoNumero"};
  if (AOperacao == tpConsultaDetalhe)
    return {{"nossoNumero", "linhaDigitavel", "codigoBarra", "situacao"}, false, "nossoNumero"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
