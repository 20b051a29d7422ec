// boleto/ws/ws_sicredi_v2.cpp — the Sicredi partner API writer and reader.
#include "boleto/ws/ws_sicredi_v2.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

// An amount written as its decimal value (exact for every amount of four decimals).
void ValorSicrediV2(TOrvoJSONObject& o, std::string_view nome, Currency valor) {
  o.AddPairGeneralNumber(nome, static_cast<double>(valor.Escalado()) / Currency::Escala);
}

std::string DataEnvioSicrediV2(TDateTime data) { return rtl::FormatDateTime("yyyy-mm-dd", data); }

// A discount counts when it is dated after 1 January 2000, has a value, and the title gives no
// discount per day of early payment instead.
bool DescontoAtivoSicrediV2(TOrvoTitulo& t, TDateTime data, Currency valor) {
  return data > rtl::EncodeDate(2000, 1, 1) && valor > Currency() && t.ValorDescontoAntDia == Currency();
}

std::string TipoDescontoSicrediV2(TOrvoTipoDesconto tipo) {
  return tipo == tdPercentualAteDataInformada || tipo == tdPercentualSobreValorNominalDiaCorrido ||
                 tipo == tdPercentualSobreValorNominalDiaUtil
             ? "PERCENTUAL"
             : "VALOR";
}

std::string TipoPessoaSicrediV2(const std::string& documento) {
  return documento.size() == 11 ? "PESSOA_FISICA" : "PESSOA_JURIDICA";
}

std::string OperacaoNaoImplementadaSicrediV2(const std::string& classe, const std::string& operacao) {
  return classe + "Operação " + operacao + " nao Implementado para este Banco";
}

std::unique_ptr<TOrvoJSONObject> PagadorSicrediV2(TOrvoSacado& s) {
  auto o = std::make_unique<TOrvoJSONObject>();
  std::string documento = foundation::FiltrarLetrasEDigitos(s.CNPJCPF);
  o->AddPair("tipoPessoa", TipoPessoaSicrediV2(documento), true);
  o->AddPair("documento", documento, true);
  o->AddPair("nome", foundation::PrimeirosCaracteres(s.NomeSacado, 40), true);
  o->AddPair("endereco", EnderecoPagadorSicrediV2(s.Logradouro, s.Numero), true);
  o->AddPair("cidade", foundation::PrimeirosCaracteres(s.Cidade, 25), true);
  o->AddPair("uf", foundation::PrimeirosCaracteres(s.UF, 2), true);
  o->AddPair("cep", foundation::PrimeirosCaracteres(foundation::FiltrarDigitos(s.CEP), 8), true);
  if (!s.Fone.empty()) o->AddPair("telefone", foundation::PrimeirosCaracteres(s.Fone, 11));
  if (!s.Email.empty()) o->AddPair("email", foundation::PrimeirosCaracteres(s.Email, 40));
  return o;
}

std::unique_ptr<TOrvoJSONObject> BeneficiarioFinalSicrediV2(TOrvoSacadoAvalista& a) {
  auto o = std::make_unique<TOrvoJSONObject>();
  std::string documento = foundation::FiltrarLetrasEDigitos(a.CNPJCPF);
  o->AddPair("tipoPessoa", TipoPessoaSicrediV2(documento), true);
  o->AddPair("documento", documento, true);
  o->AddPair("nome", a.NomeAvalista, true);
  // Each of these only when given (the adder leaves an empty text out).
  o->AddPair("logradouro", a.Logradouro);
  o->AddPair("complemento", a.Complemento);
  o->AddPair("numeroEndereco", a.Numero);
  o->AddPair("cidade", a.Cidade);
  o->AddPair("uf", a.UF);
  o->AddPair("cep", foundation::FiltrarDigitos(a.CEP));
  o->AddPair("telefone", a.Fone);
  o->AddPair("email", a.Email);
  return o;
}

// The first `maximo` lines, each cut to 80 characters (and trimmed when asked).
std::vector<std::string> LinhasSicrediV2(const rtl::TStringList& linhas, int maximo, bool aparar) {
  std::vector<std::string> saida;
  for (int i = 0; i < linhas.Count() && i < maximo; ++i)
    saida.push_back(foundation::PrimeirosCaracteres(aparar ? rtl::Trim(linhas[i]) : linhas[i], 80));
  return saida;
}

// ---- Reading ----

Currency MoedaSicrediV2(const TOrvoJSONObject& o, std::string_view nome) {
  return Currency::DeEscalado(o.GetAsCurrency(nome));
}

std::string NossoNumeroCorrespondenteLidoSicrediV2(TOrvoBoleto& boleto, const std::string& nn) {
  return NossoNumeroCorrespondenteSicrediV2(nn, boleto.LerNossoNumeroCompleto);
}

// A reply without a body: not found and unavailable as the API means them; any other error
// status (a failed connection included) with the transport's diagnostic, so that the failure
// shows in the reply with its cause.
void RejeitarSemCorpoSicrediV2(TOrvoBoletoRetornoWS& r, int status, const std::string& diagnostico) {
  if (status == 404) {
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = "404";
    rej->Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
  } else if (status == 503) {
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = "503";
    rej->Versao = "ERRO INTERNO SICREDI";
    rej->Mensagem =
        "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.";
    rej->Ocorrencia = "ERRO INTERNO nos servidores do Sicredi.";
  } else if (status < 200 || status > 299) {
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = std::to_string(status);
    rej->Mensagem = diagnostico;
  }
}

// A reply that is no JSON object (an HTML error page, a cut text) is a rejection, never a
// silent success.
void RejeitarIlegivelSicrediV2(TOrvoBoletoRetornoWS& r, int status) {
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = std::to_string(status);
  rej->Mensagem = "Resposta do Webservices não é um JSON Válido";
}

// The "erros" array of an error reply: one rejection per element.
void RejeicoesDaListaSicrediV2(TOrvoBoletoRetornoWS& r, TOrvoJSONObject& json) {
  if (!json.IsJSONArray("erros")) return;
  TOrvoJSONArray* erros = json.GetAsJSONArray("erros");
  for (int i = 0; i < erros->Count(); ++i) {
    TOrvoJSONObject* e = erros->GetItemAsJSONObject(i);
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = e->GetAsString("status");
    rej->Mensagem = e->GetAsString("message");
  }
}

// The state code of a slip by its state text (upper-cased), the later rules over the earlier.
void EstadoSicrediV2(TOrvoBoletoTituloRet& tr, TOrvoJSONObject& json) {
  const std::string& estado = tr.EstadoTituloCobranca;
  if (estado.find("EM CARTEIRA") != std::string::npos || estado.find("VENCIDO") != std::string::npos)
    tr.CodigoEstadoTituloCobranca = "1";
  if (estado.find("BAIXADO POR SOLICITACAO") != std::string::npos) {
    tr.CodigoEstadoTituloCobranca = "7";
    std::string baixa = json.GetAsString("dataBaixa");
    tr.DataBaixa = DataSicrediV2(baixa);
    tr.HoraBaixa = HoraSicrediV2(baixa);
  }
  if (estado.find("LIQUIDADO") != std::string::npos) tr.CodigoEstadoTituloCobranca = "6";
}

// The whole slip of a change or one-slip query reply.
void LerBoletoSicrediV2(TOrvoBoleto& boleto, TOrvoBoletoRetornoWS& r, TOrvoJSONObject& json) {
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  tr.CodBarras = json.GetAsString("codigoBarras");
  tr.LinhaDig = json.GetAsString("linhaDigitavel");
  tr.Carteira = json.GetAsString("carteira");
  tr.SeuNumero = json.GetAsString("seuNumero");
  tr.NossoNumero = json.GetAsString("nossoNumero");
  id.CodBarras = tr.CodBarras;
  id.LinhaDig = tr.LinhaDig;
  id.NossoNum = tr.NossoNumero;
  tr.NossoNumeroCorrespondente = NossoNumeroCorrespondenteLidoSicrediV2(boleto, tr.NossoNumero);
  if (TOrvoJSONObject* pagador = json.GetAsJSONObject("pagador")) {
    tr.Sacado().NomeSacado = pagador->GetAsString("nome");
    tr.Sacado().CNPJCPF = pagador->GetAsString("documento");
  }
  tr.DataRegistro = DataSicrediV2(json.GetAsString("dataEmissao"));
  tr.Vencimento = DataSicrediV2(json.GetAsString("dataVencimento"));
  std::string pagamento = json.GetAsString("dataPagamento");
  tr.DataBaixa = DataSicrediV2(pagamento);
  tr.HoraBaixa = HoraSicrediV2(pagamento);
  tr.ValorDocumento = MoedaSicrediV2(json, "valorNominal");
  tr.EstadoTituloCobranca = rtl::Utf8UpperCase(json.GetAsString("situacao"));
  EstadoSicrediV2(tr, json);
  tr.PercentualMulta = json.GetAsFloat("valorMulta");
  tr.ValorAbatimento = MoedaSicrediV2(json, "abatimento");
  tr.ValorMoraJuros = MoedaSicrediV2(json, "juros");
  tr.DiasDeProtesto = json.GetAsInteger("diasProtesto");
  tr.TxId = json.GetAsString("txId");
  tr.EMV = json.GetAsString("codigoQrCode");
  if (json.IsJSONArray("descontos")) {
    TOrvoJSONArray* descontos = json.GetAsJSONArray("descontos");
    Currency* valores[] = {&tr.ValorDesconto, &tr.ValorDesconto2, &tr.ValorDesconto3};
    TDateTime* datas[] = {&tr.DataDesconto, &tr.DataDesconto2, &tr.DataDesconto3};
    for (int i = 0; i < descontos->Count() && i < 3; ++i) {
      TOrvoJSONObject* d = descontos->GetItemAsJSONObject(i);
      *valores[i] = MoedaSicrediV2(*d, "valorDesconto");
      *datas[i] = DataSicrediV2(d->GetAsString("dataLimite"));
    }
  }
  if (tr.CodigoEstadoTituloCobranca == "6") {
    if (TOrvoJSONObject* liquidacao = json.GetAsJSONObject("dadosLiquidacao")) {
      tr.ValorPago = MoedaSicrediV2(*liquidacao, "valor");
      tr.ValorMoraJuros = MoedaSicrediV2(*liquidacao, "juros");
      tr.ValorAbatimento = MoedaSicrediV2(*liquidacao, "abatimento");
      std::string data = liquidacao->GetAsString("data");
      tr.DataBaixa = DataSicrediV2(data);
      tr.HoraBaixa = HoraSicrediV2(data);
      tr.ValorDesconto = MoedaSicrediV2(*liquidacao, "desconto");
      tr.ValorMulta = MoedaSicrediV2(*liquidacao, "multa");
    }
  }
  std::string previsao = json.GetAsString("dataPrevisaoPagamento");
  if (!previsao.empty()) tr.DataCredito = DataSicrediV2(previsao);
}

// One slip of the day query.
void LerLiquidadoSicrediV2(TOrvoBoleto& boleto, TOrvoBoletoRetornoWS& r, TOrvoJSONObject& item) {
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  id.CodBarras.clear();
  id.LinhaDig.clear();
  id.NossoNum = item.GetAsString("nossoNumero");
  tr.CodBarras = id.CodBarras;
  tr.LinhaDig = id.LinhaDig;
  tr.NossoNumero = id.NossoNum;
  tr.NossoNumeroCorrespondente = NossoNumeroCorrespondenteLidoSicrediV2(boleto, tr.NossoNumero);
  std::string pagamento = item.GetAsString("dataPagamento");
  tr.DataBaixa = DataSicrediV2(pagamento);
  tr.HoraBaixa = HoraSicrediV2(pagamento);
  tr.DataCredito = tr.DataBaixa;
  tr.SeuNumero = item.GetAsString("seuNumero");
  tr.ValorAtual = item.GetAsFloat("valor");
  tr.ValorDocumento = MoedaSicrediV2(item, "valor");
  tr.ValorRecebido = MoedaSicrediV2(item, "valorLiquidado");
  tr.ValorPago = tr.ValorRecebido;
  tr.ValorMoraJuros = MoedaSicrediV2(item, "jurosLiquido");
  tr.ValorDesconto = MoedaSicrediV2(item, "descontoLiquido");
  tr.ValorOutrosCreditos = MoedaSicrediV2(item, "multaLiquida");
  tr.ValorAbatimento = MoedaSicrediV2(item, "abatimentoLiquido");
  std::string liquidacao = item.GetAsString("tipoLiquidacao");
  tr.Mensagem().SetText(liquidacao);
  std::string tipo = rtl::Utf8UpperCase(liquidacao);
  if (tipo == "REDE") {
    tr.EstadoTituloCobranca = "Liquidado via rede sicredi";
    tr.CodigoEstadoTituloCobranca = "06";
  } else if (tipo == "COMPE") {
    tr.EstadoTituloCobranca = "Liquidado via compesacao";
    tr.CodigoEstadoTituloCobranca = "06";
  } else if (tipo == "PIX") {
    tr.EstadoTituloCobranca = "Liquidado via pix";
    tr.CodigoEstadoTituloCobranca = "PX";
  } else {
    tr.EstadoTituloCobranca = tipo;
    tr.CodigoEstadoTituloCobranca = "99";
  }
}

}  // namespace

TEnderecoSicrediV2& EnderecoSicrediV2() {
  static TEnderecoSicrediV2 endereco;
  return endereco;
}

std::string EspecieSicrediV2(const std::string& AEspecieDoc) {
  static const std::pair<const char*, const char*> kEspeciesSicrediV2[] = {
      {"DMI", "DUPLICATA_MERCANTIL_INDICACAO"},
      {"DR", "DUPLICATA_RURAL"},
      {"NP", "NOTA_PROMISSORIA"},
      {"NR", "NOTA_PROMISSORIA_RURAL"},
      {"NS", "NOTA_SEGUROS"},
      {"RC", "RECIBO"},
      {"LC", "LETRA_CAMBIO"},
      {"ND", "NOTA_DEBITO"},
      {"DSI", "DUPLICATA_SERVICO_INDICACAO"},
      {"OS", "OUTROS"},
      {"O", "BOLETO_PROPOSTA"},
      {"P", "CARTAO_CREDITO"}};
  for (const auto& [sigla, nome] : kEspeciesSicrediV2)
    if (AEspecieDoc == sigla) return nome;
  return "DUPLICATA_MERCANTIL_INDICACAO";
}

std::string EnderecoPagadorSicrediV2(const std::string& ALogradouro, const std::string& ANumero) {
  std::string rua = rtl::Trim(ALogradouro);
  std::string numero = rtl::Trim(ANumero);
  int tamanhoNumero = foundation::TamanhoDoTexto(numero);
  if (foundation::TamanhoDoTexto(rua) + 1 + tamanhoNumero > 40)
    rua = foundation::PrimeirosCaracteres(rua, 39 - tamanhoNumero);
  return rua + "," + numero;
}

std::string NossoNumeroCorrespondenteSicrediV2(const std::string& ANossoNumero, bool ACompleto) {
  if (ANossoNumero.size() != 9) return "";
  return foundation::RemoverZerosIniciais(ANossoNumero.substr(3, ACompleto ? 6 : 5));
}

TDateTime DataSicrediV2(const std::string& ATexto) {
  if (ATexto.size() < 10) return 0;
  auto numero = [&](size_t inicio, size_t tamanho, int& valor) {
    valor = 0;
    for (size_t i = inicio; i < inicio + tamanho; ++i) {
      if (ATexto[i] < '0' || ATexto[i] > '9') return false;
      valor = valor * 10 + (ATexto[i] - '0');
    }
    return true;
  };
  int ano = 0, mes = 0, dia = 0;
  if (!numero(0, 4, ano) || !numero(5, 2, mes) || !numero(8, 2, dia)) return 0;
  TDateTime data = 0;
  if (!rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    return 0;
  return data;
}

std::string HoraSicrediV2(const std::string& ATexto) {
  // A date alone carries no time: nothing is reported rather than a bare "::".
  if (ATexto.size() < 19) return "";
  return ATexto.substr(11, 2) + ":" + ATexto.substr(14, 2) + ":" + ATexto.substr(17, 2);
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Sicredi_APIV2::TBoletoW_Sicredi_APIV2(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  const std::string& host = EnderecoSicrediV2().Host;
  FOAuth->URL().URLProducao = host + "/auth/openapi/token";
  FOAuth->URL().URLHomologacao = host + "/sb/auth/openapi/token";
  FOAuth->Payload = true;
}

void TBoletoW_Sicredi_APIV2::DefinirTipoConteudo() {
  FPContentType =
      FDFeSSL.Operacao == tpConsulta ? "application/x-www-form-urlencoded" : "application/json; charset=utf-8";
}

void TBoletoW_Sicredi_APIV2::GerarHeader() {
  ClearHeaderParams();
  DefinirTipoConteudo();
  TOrvoCedente& cedente = FBoleto.Cedente();
  FPKeyUser = "x-api-key: " + cedente.CedenteWS().KeyUser;
  if (foundation::TamanhoDoTexto(cedente.AgenciaDigito) != 2)
    throw foundation::EOrvoException("Agência necessidade de dois digitos!");
  AddHeaderParam("posto", cedente.AgenciaDigito);
  AddHeaderParam("cooperativa", foundation::FiltrarDigitos(cedente.Agencia()));
  if (FDFeSSL.Operacao == tpAltera || FDFeSSL.Operacao == tpBaixa)
    AddHeaderParam("codigoBeneficiario", cedente.CodigoCedente);
}

std::string TBoletoW_Sicredi_APIV2::ObterTokenOAuth() {
  FOAuth->ClearHeaderParams();
  FOAuth->SetContentType("application/x-www-form-urlencoded");
  FOAuth->Payload = true;
  FOAuth->AuthorizationType = atNoAuth;
  FOAuth->AddHeaderParam("context", "COBRANCA").AddHeaderParam("x-api-key", FBoleto.Cedente().CedenteWS().KeyUser);
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Sicredi_APIV2::MontarParametrosOAuth() {
  CarregarCertificado();
  const TOrvoCedenteWS& credenciais = FBoleto.Cedente().CedenteWS();
  // A form body: each value percent-encoded, so a secret holding "&", "+" or "=" reaches the
  // token service as typed.
  FParamsOAuth = "username=" + foundation::CodificarElementoDeUrl(credenciais.ClientID) +
                 "&password=" + foundation::CodificarElementoDeUrl(credenciais.ClientSecret) +
                 "&scope=" + foundation::CodificarElementoDeUrl(credenciais.Scope) + "&grant_type=password";
}

void TBoletoW_Sicredi_APIV2::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_Sicredi_APIV2::NossoNumeroSicrediV2() {
  if (FTitulo == nullptr) return "";
  return foundation::FiltrarDigitos(FBoleto.Banco().MontarCampoNossoNumero(*FTitulo));
}

std::string TBoletoW_Sicredi_APIV2::CaminhoAlteracaoSicrediV2() {
  TOrvoOcorrencia& ocorrencia = FTitulo->OcorrenciaOriginal();
  switch (ocorrencia.Tipo) {
    case TOrvoTipoOcorrencia::toRemessaConcederAbatimento: return "/conceder-abatimento";
    case TOrvoTipoOcorrencia::toRemessaAlterarVencimento: return "/data-vencimento";
    case TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados:
      switch (ocorrencia.ComplementoOutrosDados) {
        case TCompDesconto: return "/desconto";
        case TCompJurosDia: return "/juros";
        case TCompDataLimiteDesconto: return "/data-desconto";
        default:
          throw EOrvoBoletoWSException(
              NomeClasse() + " Não Implementado DefinirURL/Operação/tpAltera para ocorrência 31 - Complemento - " +
              std::to_string(static_cast<int>(ocorrencia.ComplementoOutrosDados)));
      }
    default:
      throw EOrvoBoletoWSException(NomeClasse() + " Não Implementado DefinirURL/Operação/tpAltera para ocorrência " +
                                   std::to_string(static_cast<int>(ocorrencia.Tipo)));
  }
}

std::string TBoletoW_Sicredi_APIV2::CorpoAlteracaoSicrediV2() {
  TOrvoTitulo& t = *FTitulo;
  TOrvoOcorrencia& ocorrencia = t.OcorrenciaOriginal();
  TOrvoJSONObject json;
  switch (ocorrencia.Tipo) {
    case TOrvoTipoOcorrencia::toRemessaConcederAbatimento:
      ValorSicrediV2(json, "valorAbatimento", t.ValorAbatimento);
      break;
    case TOrvoTipoOcorrencia::toRemessaAlterarVencimento:
      json.AddPair("dataVencimento", DataEnvioSicrediV2(t.Vencimento()), true);
      break;
    case TOrvoTipoOcorrencia::toRemessaAlterarOutrosDados:
      switch (ocorrencia.ComplementoOutrosDados) {
        case TCompDesconto: {
          bool algum = false;
          const std::pair<const char*, std::pair<TDateTime, Currency>> descontos[] = {
              {"valorDesconto1", {t.DataDesconto, t.ValorDesconto}},
              {"valorDesconto2", {t.DataDesconto2, t.ValorDesconto2}},
              {"valorDesconto3", {t.DataDesconto3, t.ValorDesconto3}}};
          for (const auto& [nome, desconto] : descontos)
            if (DescontoAtivoSicrediV2(t, desconto.first, desconto.second)) {
              ValorSicrediV2(json, nome, desconto.second);
              algum = true;
            }
          if (!algum)
            throw EOrvoBoletoWSException(NomeClasse() +
                                         "Para requisições de alteração de desconto é necessário informar ao menos "
                                         "um dos campo de desconto!");
          break;
        }
        case TCompJurosDia:
          json.AddPairGeneralNumber("valorOuPercentual", t.ValorMoraJuros);
          break;
        case TCompDataLimiteDesconto: {
          bool algum = false;
          const std::pair<const char*, std::pair<TDateTime, Currency>> datas[] = {
              {"data1", {t.DataDesconto, t.ValorDesconto}},
              {"data2", {t.DataDesconto2, t.ValorDesconto2}},
              {"data3", {t.DataDesconto3, t.ValorDesconto3}}};
          for (const auto& [nome, desconto] : datas)
            if (DescontoAtivoSicrediV2(t, desconto.first, desconto.second)) {
              json.AddPair(nome, DataEnvioSicrediV2(desconto.first), true);
              algum = true;
            }
          if (!algum)
            throw EOrvoBoletoWSException(NomeClasse() +
                                         " Para requisições de alteração de data desconto é necessário informar ao "
                                         "menos um dos campo de data desconto!");
          break;
        }
        default:
          throw EOrvoBoletoWSException(OperacaoNaoImplementadaSicrediV2(
              NomeClasse(), "  RequisicaoAltera/Operação/tpAltera para ocorrência 31 - Complemento - " +
                                std::to_string(static_cast<int>(ocorrencia.ComplementoOutrosDados))));
      }
      break;
    default:
      throw EOrvoBoletoWSException(OperacaoNaoImplementadaSicrediV2(
          NomeClasse(), " RequisicaoAltera/Operação/tpAltera para ocorrência " +
                            std::to_string(static_cast<int>(ocorrencia.Tipo))));
  }
  return json.ToJSON();
}

std::string TBoletoW_Sicredi_APIV2::CorpoInclusaoSicrediV2() {
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedente& cedente = FBoleto.Cedente();
  TOrvoJSONObject json;
  json.AddPair("tipoCobranca", cedente.CedenteWS().IndicadorPix ? "HIBRIDO" : "NORMAL");
  json.AddPair("codigoBeneficiario", cedente.CodigoCedente, true);
  json.AddPair("especieDocumento", EspecieSicrediV2(t.EspecieDoc), true);
  json.AddPair("nossoNumero", NossoNumeroSicrediV2(), true);
  json.AddPair("seuNumero", t.SeuNumero, true);
  json.AddPair("dataVencimento", DataEnvioSicrediV2(t.Vencimento()), true);
  if (t.DataProtesto() > 0)
    json.AddPair("diasProtestoAuto", static_cast<int64_t>(std::trunc(t.DataProtesto() - t.Vencimento())), true);
  if (t.DiasDeNegativacao() > 0) json.AddPair("diasNegativacaoAuto", static_cast<int32_t>(t.DiasDeNegativacao()));
  ValorSicrediV2(json, "valor", t.ValorDocumento());
  // The type of every discount is the first discount's.
  const std::string tipoDesconto = TipoDescontoSicrediV2(t.TipoDesconto);
  const std::pair<int, std::pair<TDateTime, Currency>> descontos[] = {{1, {t.DataDesconto, t.ValorDesconto}},
                                                                      {2, {t.DataDesconto2, t.ValorDesconto2}},
                                                                      {3, {t.DataDesconto3, t.ValorDesconto3}}};
  for (const auto& [n, desconto] : descontos) {
    if (!DescontoAtivoSicrediV2(t, desconto.first, desconto.second)) continue;
    json.AddPair("tipoDesconto", tipoDesconto, true);
    ValorSicrediV2(json, "valorDesconto" + std::to_string(n), desconto.second);
    json.AddPair("dataDesconto" + std::to_string(n), DataEnvioSicrediV2(desconto.first), true);
  }
  if (t.ValorDescontoAntDia > Currency()) ValorSicrediV2(json, "descontoAtencipado", t.ValorDescontoAntDia);
  if (t.ValorMoraJuros > 0) {
    json.AddPair("tipoJuros", t.CodigoMora() == "B" ? "PERCENTUAL" : "VALOR");
    json.AddPairGeneralNumber("juros", t.ValorMoraJuros);
  }
  if (t.PercentualMulta > 0) json.AddPairGeneralNumber("multa", t.PercentualMulta);
  json.AddPair("pagador", PagadorSicrediV2(t.Sacado()));
  if (!t.Sacado().SacadoAvalista().CNPJCPF.empty())
    json.AddPair("beneficiarioFinal", BeneficiarioFinalSicrediV2(t.Sacado().SacadoAvalista()));
  if (!rtl::Trim(t.Mensagem().Text()).empty()) json.AddPair("mensagens", LinhasSicrediV2(t.Mensagem(), 4, true));
  if (!t.Informativo().Text().empty()) json.AddPair("informativos", LinhasSicrediV2(t.Informativo(), 5, false));
  return json.ToJSON();
}

std::string TBoletoW_Sicredi_APIV2::ParametrosConsultaSicrediV2() {
  TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  if (filtro.indicadorSituacao != isbBaixado)
    throw EOrvoBoletoWSException(NomeClasse() + " Informar somente situação baixados. ");
  const std::string& codigo = FBoleto.Cedente().CodigoCedente;
  if (codigo.empty()) throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o codigoCedente. ");
  std::string parametros = "codigoBeneficiario=" + foundation::CodificarElementoDeUrl(codigo) +
                           "&dia=" + rtl::FormatDateTime("dd/mm/yyyy", filtro.dataMovimento().DataInicio);
  if (filtro.indiceContinuidade > 0)
    parametros += "&pagina=" + std::to_string(static_cast<int64_t>(filtro.indiceContinuidade));
  return parametros;
}

std::string TBoletoW_Sicredi_APIV2::ParametrosDetalheSicrediV2() {
  const std::string& codigo = FBoleto.Cedente().CodigoCedente;
  if (codigo.empty()) throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o codigoCedente. ");
  return "codigoBeneficiario=" + foundation::CodificarElementoDeUrl(codigo) +
         "&nossoNumero=" + foundation::CodificarElementoDeUrl(NossoNumeroSicrediV2());
}

void TBoletoW_Sicredi_APIV2::DefinirURL() {
  const std::string& host = EnderecoSicrediV2().Host;
  FPURL->URLProducao = host + "/cobranca/boleto/v1";
  FPURL->URLHomologacao = host + "/sb/cobranca/boleto/v1";
  const std::string boleto = "/boletos/" + foundation::CodificarElementoDeUrl(NossoNumeroSicrediV2());
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPURL->SetPathURI("/boletos");
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      FPURL->SetPathURI(boleto + (FTitulo ? CaminhoAlteracaoSicrediV2() : ""));
      break;
    case tpBaixa:
      FMetodoHTTP = htPATCH;
      FPURL->SetPathURI(boleto + "/baixa");
      break;
    case tpConsulta:
      FMetodoHTTP = htGET;
      FPURL->SetPathURI("/boletos/liquidados/dia?" + ParametrosConsultaSicrediV2());
      break;
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      FPURL->SetPathURI("/boletos?" + ParametrosDetalheSicrediV2());
      break;
    default:
      break;
  }
}

void TBoletoW_Sicredi_APIV2::GerarDados() {
  FPDadosMsg.clear();
  // Every check runs here, while the request is built: nothing (not even the token request)
  // goes out for a request the API would refuse.
  TOperacao operacao = FDFeSSL.Operacao;
  // A slip still without its number would put an empty id into the path or the query.
  if ((operacao == tpAltera || operacao == tpBaixa || operacao == tpConsultaDetalhe) && NossoNumeroSicrediV2().empty())
    throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o nossoNumero. ");
  switch (operacao) {
    case tpInclui:
      if (FTitulo) FPDadosMsg = CorpoInclusaoSicrediV2();
      break;
    case tpAltera:
      if (FTitulo) FPDadosMsg = CorpoAlteracaoSicrediV2();
      break;
    case tpBaixa:
      FPDadosMsg = "{}";
      break;
    case tpConsulta:
      ParametrosConsultaSicrediV2();
      break;
    case tpConsultaDetalhe:
      ParametrosDetalheSicrediV2();
      break;
    default:
      throw EOrvoBoletoWSException(
          OperacaoNaoImplementadaSicrediV2(NomeClasse(), OperacaoBoletoToTexto(operacao)));
  }
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_Sicredi_APIV2::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.Header().Operacao = operacao;
  if (FRetWS.empty()) {
    RejeitarSemCorpoSicrediV2(ARetornoWS, FHTTPResultCode, FMsg);
    return true;
  }
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(FRetWS);
  } catch (const std::exception&) {
    RejeitarIlegivelSicrediV2(ARetornoWS, FHTTPResultCode);
    return false;
  }
  try {
    ARetornoWS.JSON = json->ToJSON();
    if (FHTTPResultCode >= 400) {
      if (!json->GetAsString("error").empty()) {
        TOrvoBoletoRejeicao* rej = ARetornoWS.CriarRejeicaoLista();
        rej->Codigo = json->GetAsString("status");
        rej->Versao = json->GetAsString("error");
        rej->Mensagem = json->GetAsString("message");
      }
      RejeicoesDaListaSicrediV2(ARetornoWS, *json);
    }
    TOrvoBoletoTituloRet& tr = ARetornoWS.DadosRet().TituloRet();
    TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
    if (operacao == tpAltera || operacao == tpConsultaDetalhe) {
      LerBoletoSicrediV2(FOrvoBoleto, ARetornoWS, *json);
    } else if (operacao == tpBaixa) {
      tr.CodigoEstadoTituloCobranca = json->GetAsString("statusComando");
      id.IDBoleto = json->GetAsString("transactionId");
      tr.EstadoTituloCobranca = json->GetAsString("tipoMensagem");
    }
    if (ARetornoWS.ListaRejeicao().Count() == 0) {
      if (operacao == tpInclui) {
        id.CodBarras = json->GetAsString("codigoBarras");
        id.LinhaDig = json->GetAsString("linhaDigitavel");
        id.NossoNum = json->GetAsString("nossoNumero");
        tr.UrlPix.clear();
        tr.TxId = json->GetAsString("txid");
        tr.EMV = json->GetAsString("qrCode");
        tr.CodBarras = id.CodBarras;
        tr.LinhaDig = id.LinhaDig;
        tr.NossoNumero = id.NossoNum;
        tr.NossoNumeroCorrespondente = NossoNumeroCorrespondenteLidoSicrediV2(FOrvoBoleto, tr.NossoNumero);
      } else if (operacao == tpBaixa) {
        tr.NossoNumero = json->GetAsString("nossoNumero");
        std::string movimento = json->GetAsString("dataMovimento");
        tr.DataBaixa = DataSicrediV2(movimento);
        tr.HoraBaixa = HoraSicrediV2(movimento);
      } else if (operacao == tpAltera) {
        tr.NossoNumero = json->GetAsString("nossoNumero");
        tr.DataMovimento = DataSicrediV2(json->GetAsString("dataMovimento"));
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Sicredi_APIV2::LerListaRetorno() {
  TOrvoBoletoRetornoWS& primeiro = *FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro.HTTPResultCode = FHTTPResultCode;
  primeiro.JSONEnvio = FEnvWS;
  if (FRetWS.empty()) {
    RejeitarSemCorpoSicrediV2(primeiro, FHTTPResultCode, FMsg);
    return true;
  }
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(FRetWS);
  } catch (const std::exception&) {
    RejeitarIlegivelSicrediV2(primeiro, FHTTPResultCode);
    return false;
  }
  try {
    primeiro.JSON = json->ToJSON();
    if (FHTTPResultCode >= 400) {
      if (!json->GetAsString("error").empty()) {
        TOrvoBoletoRejeicao* rej = primeiro.CriarRejeicaoLista();
        rej->Codigo = json->GetAsString("code");
        rej->Versao = json->GetAsString("error");
        rej->Mensagem = json->GetAsString("message");
      }
      RejeicoesDaListaSicrediV2(primeiro, *json);
    }
    if (primeiro.ListaRejeicao().Count() == 0) {
      primeiro.indicadorContinuidade = json->GetAsBoolean("hasNext");
      if (json->IsJSONArray("items")) {
        TOrvoJSONArray* itens = json->GetAsJSONArray("items");
        for (int i = 0; i < itens->Count(); ++i) {
          TOrvoBoletoRetornoWS& r = i == 0 ? primeiro : *FOrvoBoleto.CriarRetornoWebNaLista();
          LerLiquidadoSicrediV2(FOrvoBoleto, r, *itens->GetItemAsJSONObject(i));
        }
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Sicredi_APIV2::RespostaEsperada(TOperacao AOperacao) const {
  // The title's nosso número, when it has one, is sent and asked for: a reply with another is
  // another title's.
  if (AOperacao == tpInclui) return {{"nossoNumero", "linhaDigitavel", "codigoBarras", "txid"}, false, "nossoNumero"};
  if (AOperacao == tpConsultaDetalhe)
    return {{"nossoNumero", "linhaDigitavel", "codigoBarras", "situacao"}, false, "nossoNumero"};
  // A change and a write-off answer with the title they were done to.
  if (AOperacao == tpAltera || AOperacao == tpBaixa) return {{"nossoNumero"}, false, "nossoNumero"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
