// boleto/ws/ws_banrisul.cpp — the Banrisul slip API writer and reader.
#include "boleto/ws/ws_banrisul.h"

#include <cstdlib>
#include <memory>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kCaminhoBanrisul = "/cobranca/v1";
constexpr const char* kTokenBanrisul = "/auth/oauth/v2/token";

// An amount with a point and that many decimals (1 or 2), rounded half away from zero from the
// fixed-point value: 1234.5 gives "1234.50".
std::string DecimalBanrisul(rtl::Currency valor, int casas) {
  const int64_t passo = casas == 1 ? 1000 : 100;
  int64_t escalado = valor.Escalado();
  bool negativo = escalado < 0;
  int64_t absoluto = negativo ? -escalado : escalado;
  int64_t unidades = (absoluto + passo / 2) / passo;
  int64_t divisor = casas == 1 ? 10 : 100;
  std::string fracao = std::to_string(unidades % divisor);
  while (static_cast<int>(fracao.size()) < casas) fracao.insert(0, "0");
  return (negativo && unidades > 0 ? "-" : "") + std::to_string(unidades / divisor) + "." + fracao;
}

std::string DataBanrisul(rtl::TDateTime data) { return rtl::FormatDateTime("yyyy-mm-dd", data); }

void TextoBanrisul(TOrvoJSONObject& json, const char* nome, const std::string& valor) { json.AddPair(nome, valor, true); }

void InteiroBanrisul(TOrvoJSONObject& json, const char* nome, int32_t valor) { json.AddPair(nome, valor, true); }

int InteiroOuBanrisul(const std::string& texto, int padrao) {
  std::string t = rtl::Trim(texto);
  if (t.empty() || t.size() > 9) return padrao;
  for (char c : t)
    if (c < '0' || c > '9') return padrao;
  return std::atoi(t.c_str());
}

rtl::Currency DinheiroBanrisul(const TOrvoJSONObject& json, const char* nome) {
  return rtl::Currency::DeEscalado(json.GetAsCurrency(nome));
}

void RejeicaoBanrisul(TOrvoBoletoRetornoWS& ret, const std::string& codigo, const std::string& mensagem,
                      const std::string& ocorrencia, const std::string& versao = "") {
  TOrvoBoletoRejeicao* r = ret.CriarRejeicaoLista();
  r->Codigo = codigo;
  r->Mensagem = mensagem;
  r->Ocorrencia = ocorrencia;
  r->Versao = versao;
}

// An empty reply: not found and unavailable are told as rejections.
void RespostaVaziaBanrisul(TOrvoBoletoRetornoWS& ret, int status) {
  if (status == 404)
    RejeicaoBanrisul(ret, "404", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.", "");
  else if (status == 503)
    RejeicaoBanrisul(ret, "503",
                     "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                     "Tente mais tarde.",
                     "ERRO INTERNO nos servidores do Banco Banrisul.", "ERRO INTERNO BB");
}

void OcorrenciasBanrisul(TOrvoJSONObject& json, const char* nomeLista, TOrvoBoletoRetornoWS& ret, bool soPreenchidas) {
  if (!json.IsJSONArray(nomeLista)) return;
  TOrvoJSONArray* lista = json.GetAsJSONArray(nomeLista);
  for (int i = 0; i < lista->Count(); ++i) {
    TOrvoJSONObject* o = lista->GetItemAsJSONObject(i);
    std::string codigo = o->GetAsString("codigo"), mensagem = o->GetAsString("mensagem"),
                complemento = o->GetAsString("complemento");
    if (soPreenchidas && codigo.empty() && mensagem.empty() && complemento.empty()) continue;
    RejeicaoBanrisul(ret, codigo, mensagem, complemento);
  }
}

}  // namespace

TEnderecoBanrisul& EnderecoBanrisul() {
  static TEnderecoBanrisul endereco;
  return endereco;
}

std::string SituacaoBanrisul(const std::string& ACodigo) {
  static const std::pair<const char*, const char*> kSituacoes[] = {
      {"A", "ATIVO"},      {"B", "BAIXADO POR PAGAMENTO"}, {"D", "BAIXADO POR DEVOLUÇÃO"}, {"L", "LIQUIDADO"},
      {"R", "REEMBOLSADO"}, {"T", "TRANSFERIDO PARA CL"},  {"P", "PROTESTADO"}};
  for (const auto& [codigo, texto] : kSituacoes)
    if (ACodigo == codigo) return texto;
  return "";
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Banrisul::TBoletoW_Banrisul(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  const TEnderecoBanrisul& e = EnderecoBanrisul();
  FOAuth->URL().URLProducao = e.URLProducao + kTokenBanrisul;
  FOAuth->URL().URLHomologacao = e.URLProducao + kTokenBanrisul;
  FOAuth->URL().URLSandBox = e.URLSandBox + kTokenBanrisul;
  FOAuth->Payload = true;
}

std::string TBoletoW_Banrisul::AmbienteBanrisul() const { return FDFeSSL.Ambiente == tawsProducao ? "P" : "T"; }

std::string TBoletoW_Banrisul::NossoNumeroBanrisul() {
  if (FTitulo == nullptr) return "";
  return foundation::FiltrarDigitos(FBoleto.Banco().MontarCampoNossoNumero(*FTitulo));
}

void TBoletoW_Banrisul::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

void TBoletoW_Banrisul::DefinirTipoConteudo() { FPContentType = "application/json"; }

std::string TBoletoW_Banrisul::ObterTokenOAuth() {
  FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Banrisul::MontarParametrosOAuth() { FParamsOAuth = "grant_type=client_credentials&scope=boletos"; }

void TBoletoW_Banrisul::GerarHeader() {
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser.clear();
  ClearHeaderParams();
  AddHeaderParam("bergs-beneficiario", rtl::Trim(FBoleto.Cedente().Convenio));
  TOperacao operacao = FDFeSSL.Operacao;
  if (operacao == tpAltera || operacao == tpBaixa) AddHeaderParam("bergs-ambiente", AmbienteBanrisul());
}

void TBoletoW_Banrisul::DefinirURL() {
  const TEnderecoBanrisul& e = EnderecoBanrisul();
  FPURL->URLProducao = e.URLProducao + kCaminhoBanrisul;
  FPURL->URLHomologacao = e.URLProducao + kCaminhoBanrisul;
  FPURL->URLSandBox = e.URLSandBox + kCaminhoBanrisul;
  std::string n = foundation::CodificarElementoDeUrl(NossoNumeroBanrisul());
  std::string caminho;
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      caminho = "/boletos";
      break;
    case tpAltera:
      if (FTitulo && FTitulo->OcorrenciaOriginal().Tipo == toRemessaAlterarVencimento)
        caminho = "/boletos/" + n + "?tipo_id=NOSSO_NUMERO&tipo_alteracao=06";
      else if (FTitulo && FTitulo->OcorrenciaOriginal().Tipo == toRemessaAlterarValorAbatimento)
        caminho = "/boletos/" + n + "?tipo_id=NOSSO_NUMERO&tipo_alteracao=04";
      break;
    case tpBaixa:
      caminho = "/boletos/" + n + "/baixar";
      break;
    case tpConsulta:
      caminho = "/boletos?" + MontarParametrosConsulta();
      break;
    case tpConsultaDetalhe:
      caminho = "/boletos/" + n;
      break;
    default:
      break;
  }
  FPURL->SetPathURI(caminho);
}

std::string TBoletoW_Banrisul::MontarParametrosConsulta() {
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  if (f.indicadorSituacao == isbNenhum)
    throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  std::string consulta = std::string("situacao_titulo=") + (f.indicadorSituacao == isbBaixado ? "B" : "A");
  auto item = [&consulta](const std::string& nome, const std::string& valor) {
    consulta += "&" + nome + "=" + foundation::CodificarElementoDeUrl(valor);
  };
  auto periodo = [&](const char* inicio, const char* fim, TOrvoDataPeriodo& p) {
    if (p.DataInicio > 0) item(inicio, rtl::FormatDateTime("dd.mm.yyyy", p.DataInicio));
    if (p.DataFinal > 0) item(fim, rtl::FormatDateTime("dd.mm.yyyy", p.DataFinal));
  };
  if (f.codigoEstadoTituloCobranca > 0) item("situacao_pagamento", std::to_string(f.codigoEstadoTituloCobranca));
  std::string pagador = foundation::AlfanumericoMaiusculo(f.cnpjCpfPagador);
  if (!pagador.empty()) item("pagador.cpf_cnpj", pagador);
  periodo("data_baixa_inicial", "data_baixa_final", f.dataMovimento());
  periodo("data_vencimento_inicial", "data_vencimento_final", f.dataVencimento());
  periodo("data_registro_inicial", "data_registro_final", f.dataRegistro());
  if (f.indiceContinuidade > 0)
    item("paginacao.pagina_atual", std::to_string(static_cast<int64_t>(f.indiceContinuidade)));
  return consulta;
}

void TBoletoW_Banrisul::GerarDados() {
  TOperacao operacao = FDFeSSL.Operacao;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      FPDadosMsg = RequisicaoInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      FPDadosMsg = RequisicaoAltera();
      break;
    case tpBaixa:
      FMetodoHTTP = htPOST;
      FPDadosMsg.clear();
      break;
    case tpConsulta:
      FMetodoHTTP = htGET;
      FPDadosMsg.clear();
      MontarParametrosConsulta();  // a list without a situation is refused before anything is sent
      break;
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      FPDadosMsg.clear();
      break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
}

std::string TBoletoW_Banrisul::RequisicaoInclusao() {
  if (FTitulo == nullptr) return "";
  TOrvoJSONObject json;
  TextoBanrisul(json, "ambiente", AmbienteBanrisul());
  auto titulo = std::make_unique<TOrvoJSONObject>();
  GerarTitulo(*titulo);
  json.AddPair("titulo", std::move(titulo));
  return json.ToJSON();
}

std::string TBoletoW_Banrisul::RequisicaoAltera() {
  if (FTitulo == nullptr) return "";
  TOrvoTitulo& t = *FTitulo;
  TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
  auto titulo = std::make_unique<TOrvoJSONObject>();
  if (tipo == toRemessaAlterarVencimento) {
    TextoBanrisul(*titulo, "data_vencimento", DataBanrisul(t.Vencimento()));
  } else if (tipo == toRemessaAlterarValorAbatimento) {
    auto abatimento = std::make_unique<TOrvoJSONObject>();
    TextoBanrisul(*abatimento, "valor", DecimalBanrisul(t.ValorAbatimento, 2));
    auto instrucoes = std::make_unique<TOrvoJSONObject>();
    instrucoes->AddPair("abatimento", std::move(abatimento));
    titulo->AddPair("instrucoes", std::move(instrucoes));
  } else {
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " +
                                 " RequisicaoAltera/Operação/tpAltera para ocorrência " +
                                 std::to_string(static_cast<int>(tipo)) + " nao Implementado para este Banco");
  }
  TOrvoJSONObject json;
  json.AddPair("titulo", std::move(titulo));
  return json.ToJSON();
}

std::string TBoletoW_Banrisul::CodigoEspecie() {
  static const char* const kEspecies[] = {"CH",  "DM", "DMI", "DS", "DSI", "DR",  "LC", "NCC", "NCE", "NCI", "NCR",
                                          "NP",  "NPR", "TM", "TS", "NS",  "RC", "FAT", "ND", "AP",  "ME",  "PC"};
  std::string especie = FTitulo ? FTitulo->EspecieDoc : "";
  for (int i = 0; i < 22; ++i)
    if (especie == kEspecies[i]) especie = std::to_string(i + 1);
  return foundation::CompletarAEsquerda(std::to_string(InteiroOuBanrisul(especie, 0)), 2, U'0');
}

void TBoletoW_Banrisul::GerarTitulo(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  // A nosso número of zeros only is left to the bank to assign.
  if (foundation::FiltrarDigitos(t.NossoNumero()).find_first_not_of('0') != std::string::npos &&
      !foundation::FiltrarDigitos(t.NossoNumero()).empty())
    TextoBanrisul(AJson, "nosso_numero", NossoNumeroBanrisul());
  TextoBanrisul(AJson, "seu_numero", t.NumeroDocumento);
  TextoBanrisul(AJson, "data_emissao", DataBanrisul(t.DataDocumento));
  TextoBanrisul(AJson, "data_vencimento", DataBanrisul(t.Vencimento()));
  TextoBanrisul(AJson, "valor_nominal", DecimalBanrisul(t.ValorDocumento(), 2));
  TextoBanrisul(AJson, "especie", CodigoEspecie());
  TextoBanrisul(AJson, "id_titulo_empresa", rtl::Utf8Copy(rtl::Trim(rtl::Utf8UpperCase(t.SeuNumero)), 1, 25));
  auto pagador = std::make_unique<TOrvoJSONObject>();
  GerarPagador(*pagador);
  AJson.AddPair("pagador", std::move(pagador));
  auto instrucoes = std::make_unique<TOrvoJSONObject>();
  GerarInstrucoes(*instrucoes);
  AJson.AddPair("instrucoes", std::move(instrucoes));
  auto parcial = std::make_unique<TOrvoJSONObject>();
  GerarPagamentoParcial(*parcial);
  AJson.AddPair("pag_parcial", std::move(parcial));
  if (FBoleto.Cedente().CedenteWS().IndicadorPix) {
    auto hibrido = std::make_unique<TOrvoJSONObject>();
    TextoBanrisul(*hibrido, "autoriza", "S");
    AJson.AddPair("hibrido", std::move(hibrido));
  }
}

void TBoletoW_Banrisul::GerarPagador(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  TOrvoSacado& s = t.Sacado();
  std::string documento = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  TextoBanrisul(AJson, "tipo_pessoa", documento.size() == 11 ? "F" : "J");
  TextoBanrisul(AJson, "cpf_cnpj", documento);
  TextoBanrisul(AJson, "nome", rtl::Utf8Copy(rtl::Trim(s.NomeSacado), 1, 40));
  TextoBanrisul(AJson, "endereco", rtl::Utf8Copy(rtl::Trim(s.Logradouro + "," + s.Numero), 1, 35));
  TextoBanrisul(AJson, "cep", foundation::FiltrarDigitos(s.CEP));
  TextoBanrisul(AJson, "cidade", rtl::Utf8Copy(rtl::Trim(s.Cidade), 1, 15));
  TextoBanrisul(AJson, "uf", s.UF);
  TextoBanrisul(AJson, "aceite", t.Aceite == atSim ? "A" : "N");
}

void TBoletoW_Banrisul::GerarInstrucoes(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  auto juros = std::make_unique<TOrvoJSONObject>();
  GerarJuros(*juros);
  AJson.AddPair("juros", std::move(juros));
  if (t.DataMulta > 0) {
    auto multa = std::make_unique<TOrvoJSONObject>();
    GerarMulta(*multa);
    AJson.AddPair("multa", std::move(multa));
  }
  if (t.DataDesconto > 0) {
    auto desconto = std::make_unique<TOrvoJSONObject>();
    GerarDesconto(*desconto);
    AJson.AddPair("desconto", std::move(desconto));
  }
  auto protesto = std::make_unique<TOrvoJSONObject>();
  GerarProtesto(*protesto);
  AJson.AddPair("protesto", std::move(protesto));
}

void TBoletoW_Banrisul::GerarJuros(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  if (t.ValorMoraJuros <= 0) {
    InteiroBanrisul(AJson, "codigo", 3);
    return;
  }
  if (t.CodigoMora().empty())
    t.SetCodigoMora(t.CodigoMoraJuros == cjValorDia ? "1" : t.CodigoMoraJuros == cjTaxaMensal ? "2" : "3");
  int codigo = InteiroOuBanrisul(t.CodigoMora(), 3);
  InteiroBanrisul(AJson, "codigo", codigo);
  TextoBanrisul(AJson, "data", DataBanrisul(t.DataMoraJuros));
  if (codigo == 1) TextoBanrisul(AJson, "valor", DecimalBanrisul(t.ValorMoraJuros, 2));
  else if (codigo == 2) TextoBanrisul(AJson, "taxa", DecimalBanrisul(t.ValorMoraJuros, 2));
}

void TBoletoW_Banrisul::GerarMulta(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  int codigo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
  InteiroBanrisul(AJson, "codigo", codigo);
  if (codigo == 0) return;
  TextoBanrisul(AJson, "data", DataBanrisul(t.DataMulta));
  if (codigo == 1) TextoBanrisul(AJson, "valor", DecimalBanrisul(t.PercentualMulta, 2));
  else TextoBanrisul(AJson, "taxa", DecimalBanrisul(t.PercentualMulta, 1));
}

void TBoletoW_Banrisul::GerarDesconto(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  InteiroBanrisul(AJson, "codigo", static_cast<int32_t>(t.TipoDesconto));
  TextoBanrisul(AJson, "data", DataBanrisul(t.DataDesconto));
  switch (t.TipoDesconto) {
    case tdValorFixoAteDataInformada:
    case tdValorAntecipacaoDiaCorrido:
      TextoBanrisul(AJson, "valor", DecimalBanrisul(t.ValorDesconto, 2));
      break;
    case tdPercentualAteDataInformada:
    case tdPercentualSobreValorNominalDiaCorrido:
      TextoBanrisul(AJson, "taxa", DecimalBanrisul(t.ValorDesconto, 2));
      break;
    default:
      break;
  }
}

void TBoletoW_Banrisul::GerarProtesto(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  if (t.DataProtesto() > 0) {
    InteiroBanrisul(AJson, "prazo", t.DiasDeProtesto());
    InteiroBanrisul(AJson, "codigo", 1);
  } else {
    InteiroBanrisul(AJson, "codigo", 3);
  }
}

// Each limit of a partial payment is written when that limit is given: the maximum by its own
// value (not the minimum's).
void TBoletoW_Banrisul::GerarPagamentoParcial(TOrvoJSONObject& AJson) {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  InteiroBanrisul(AJson, "autoriza", 1);
  InteiroBanrisul(AJson, "codigo", 3);
  if (t.TipoPagamento != tpAceita_Valores_entre_Minimo_Maximo) return;
  const rtl::Currency zero;
  InteiroBanrisul(AJson, "autoriza", 2);
  InteiroBanrisul(AJson, "codigo", 2);
  InteiroBanrisul(AJson, "tipo", t.ValorMinPagamento > zero && t.ValorMaxPagamento > zero ? 2 : 1);
  InteiroBanrisul(AJson, "quantidade", t.QtdePagamentoParcial);
  if (t.ValorMinPagamento > zero) TextoBanrisul(AJson, "valor_min", DecimalBanrisul(t.ValorMinPagamento, 2));
  else if (t.PercentualMinPagamento > zero)
    TextoBanrisul(AJson, "percentual_min", DecimalBanrisul(t.PercentualMinPagamento, 2));
  if (t.ValorMaxPagamento > zero) TextoBanrisul(AJson, "valor_max", DecimalBanrisul(t.ValorMaxPagamento, 2));
  else if (t.PercentualMaxPagamento > zero)
    TextoBanrisul(AJson, "percentual_max", DecimalBanrisul(t.PercentualMaxPagamento, 2));
}

// ---- Reader ---------------------------------------------------------------------------------

std::string TRetornoEnvio_Banrisul::TrataNossoNumero(const std::string& ANossoNumero) const {
  if (ANossoNumero.empty()) return "";
  return foundation::CompletarAEsquerda(ANossoNumero, 10, U'0');
}

bool TRetornoEnvio_Banrisul::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.Header().Operacao = operacao;
  if (FRetWS.empty()) {
    RespostaVaziaBanrisul(ARetornoWS, FHTTPResultCode);
    return true;
  }
  // A reply that is not JSON goes to the caller as the parser's error.
  std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
  ARetornoWS.JSON = json->ToJSON();
  try {
    if (FHTTPResultCode > 399) {
      OcorrenciasBanrisul(*json, "ocorrencias", ARetornoWS, true);
      bool semOcorrencias = !json->IsJSONArray("ocorrencias") || json->GetAsJSONArray("ocorrencias")->Count() == 0;
      if (semOcorrencias && !json->GetAsString("error").empty())
        RejeicaoBanrisul(ARetornoWS, json->GetAsString("statusCode"), json->GetAsString("message"), "",
                         json->GetAsString("error"));
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    if (operacao != tpInclui && operacao != tpBaixa && operacao != tpConsultaDetalhe) return true;

    TOrvoJSONObject* titulo = json->GetAsJSONObject("titulo");
    if (titulo == nullptr) throw EOrvoBoletoWSException("titulo ausente");
    TOrvoJSONObject& t = *titulo;
    TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& ret = ARetornoWS.DadosRet().TituloRet();
    id.CodBarras = t.GetAsString("codigo_barras");
    id.LinhaDig = t.GetAsString("linha_digitavel");
    id.NossoNum = TrataNossoNumero(t.GetAsString("nosso_numero"));
    ret.CodBarras = id.CodBarras;
    ret.LinhaDig = id.LinhaDig;
    ret.NossoNumero = id.NossoNum;
    std::string contrato;
    if (TOrvoJSONObject* beneficiario = t.GetAsJSONObject("beneficiario")) contrato = beneficiario->GetAsString("codigo");
    ret.Contrato = contrato;
    if (operacao == tpBaixa) return true;
    ret.NossoNumeroCorrespondente = id.NossoNum;
    if (TOrvoJSONObject* hibrido = t.IsJSONObject("hibrido") ? t.GetAsJSONObject("hibrido") : nullptr) {
      ret.UrlPix = hibrido->GetAsString("location");
      ret.TxId = hibrido->GetAsString("txid");
      ret.EMV = hibrido->GetAsString("copia_cola");
    }
    if (operacao == tpInclui) return true;

    ret.Carteira = t.GetAsString("carteira");
    ret.NumeroDocumento = t.GetAsString("seu_numero");
    ret.DataRegistro = DataIsoDaResposta(t.GetAsString("data_emissao"), "data_emissao");
    ret.Vencimento = DataIsoDaResposta(t.GetAsString("data_vencimento"), "data_vencimento");
    ret.ValorDocumento = DinheiroBanrisul(t, "valor_nominal");
    std::string situacao = t.GetAsString("situacao_banrisul");
    ret.CodigoEstadoTituloCobranca = situacao;
    ret.EstadoTituloCobranca = SituacaoBanrisul(situacao);
    if (situacao == "L") {
      ret.Contrato = contrato;
      ret.DataMovimento = DataIsoDaResposta(t.GetAsString("data_emissao"), "data_emissao");
      ret.DataDocumento = ret.DataMovimento;
      ret.Vencimento = DataIsoDaResposta(t.GetAsString("data_vencimento"), "data_vencimento");
      if (TOrvoJSONObject* op = t.IsJSONObject("operacoes") ? t.GetAsJSONObject("operacoes") : nullptr) {
        ret.DataCredito = DataIsoDaResposta(op->GetAsString("data_credito"), "data_credito");
        ret.DataBaixa = DataIsoDaResposta(op->GetAsString("data_pagamento"), "data_pagamento");
        ret.ValorAtual = op->GetAsFloat("valor_pagamento");
        ret.ValorPago = DinheiroBanrisul(*op, "valor_cobrado");
        ret.ValorRecebido = DinheiroBanrisul(*op, "valor_creditado_debitado");
        ret.ValorMoraJuros = DinheiroBanrisul(*op, "valor_juros_recebido");
        ret.ValorDesconto = DinheiroBanrisul(*op, "valor_desconto_utilizado");
      }
      if (ret.ValorDocumento > ret.ValorRecebido && ret.ValorDesconto <= rtl::Currency())
        ret.ValorDesconto = ret.ValorDocumento - ret.ValorRecebido;
    }
    if (TOrvoJSONObject* pagador = t.IsJSONObject("pagador") ? t.GetAsJSONObject("pagador") : nullptr) {
      TOrvoBoletoSacadoRet& s = ret.Sacado();
      s.CNPJCPF = pagador->GetAsString("cpf_cnpj");
      s.NomeSacado = pagador->GetAsString("nome");
      s.Logradouro = pagador->GetAsString("endereco");
      s.CEP = pagador->GetAsString("cep");
      s.Cidade = pagador->GetAsString("cidade");
      s.UF = pagador->GetAsString("uf");
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_Banrisul::LerListaRetorno() {
  TOrvoBoletoRetornoWS* primeiro = FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro->HTTPResultCode = FHTTPResultCode;
  primeiro->JSONEnvio = FEnvWS;
  if (FOrvoTitulo) primeiro->DadosRet().IDBoleto().NossoNum = FOrvoTitulo->NossoNumero();
  if (FRetWS.empty()) {
    RespostaVaziaBanrisul(*primeiro, FHTTPResultCode);
    return true;
  }
  std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
  primeiro->JSON = json->ToJSON();
  try {
    OcorrenciasBanrisul(*json, "ocorrencias", *primeiro, false);
    OcorrenciasBanrisul(*json, "erros", *primeiro, false);
    if (!json->GetAsString("error").empty())
      RejeicaoBanrisul(*primeiro, json->GetAsString("statusCode"), json->GetAsString("message"), "",
                       json->GetAsString("error"));
    if (primeiro->ListaRejeicao().Count() > 0) return true;

    TOrvoJSONArray* boletos = json->IsJSONArray("boletos") ? json->GetAsJSONArray("boletos") : nullptr;
    int total = boletos ? boletos->Count() : 0;
    const rtl::Currency zero;
    for (int i = 0; i < total; ++i) {
      TOrvoJSONObject& e = *boletos->GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS* retorno = primeiro;
      if (i > 0) {
        retorno = FOrvoBoleto.CriarRetornoWebNaLista();
        retorno->HTTPResultCode = FHTTPResultCode;
        retorno->JSONEnvio = FEnvWS;
      }
      TOrvoBoletoIDBoleto& id = retorno->DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& ret = retorno->DadosRet().TituloRet();
      id.CodBarras = e.GetAsString("codigo_barras");
      id.LinhaDig = e.GetAsString("linha_digitavel");
      id.NossoNum = e.GetAsString("nosso_numero");
      if (id.NossoNum.empty() && FOrvoTitulo) id.NossoNum = FOrvoTitulo->NossoNumero();
      ret.CodBarras = id.CodBarras;
      ret.LinhaDig = id.LinhaDig;
      ret.NossoNumero = id.NossoNum;
      ret.NossoNumeroCorrespondente = TrataNossoNumero(id.NossoNum);
      ret.SeuNumero = e.GetAsString("seu_numero");
      ret.Vencimento = DataIsoDaResposta(e.GetAsString("data_vencimento"), "data_vencimento");
      ret.ValorDocumento = DinheiroBanrisul(e, "valor_nominal");
      ret.Carteira = e.GetAsString("carteira");
      ret.DataRegistro = DataIsoDaResposta(e.GetAsString("data_registro"), "data_registro");
      std::string situacao = e.GetAsString("situacao_banrisul");
      ret.CodigoEstadoTituloCobranca = situacao;
      ret.EstadoTituloCobranca = SituacaoBanrisul(situacao);
      TOrvoJSONObject* op = e.IsJSONObject("operacoes") ? e.GetAsJSONObject("operacoes") : nullptr;
      TOrvoJSONObject vazio;
      TOrvoJSONObject& o = op ? *op : vazio;
      if (situacao == "B" || situacao == "L") {
        ret.DataMovimento = DataIsoDaResposta(o.GetAsString(situacao == "B" ? "data_baixa" : "data_pagamento"),
                                             situacao == "B" ? "data_baixa" : "data_pagamento");
        ret.DataBaixa = ret.DataMovimento;
        ret.DataCredito = DataIsoDaResposta(o.GetAsString("data_credito"), "data_credito");
        ret.ValorPago = DinheiroBanrisul(o, "valor_pagamento");
        if (ret.ValorPago <= zero) ret.ValorPago = ret.ValorDocumento;
        if (ret.ValorDocumento > ret.ValorPago && ret.ValorDesconto <= zero)
          ret.ValorDesconto = ret.ValorDocumento - ret.ValorPago;
        if (ret.ValorPago > ret.ValorDocumento && ret.ValorMoraJuros <= zero)
          ret.ValorMoraJuros = ret.ValorPago - ret.ValorDocumento;
      } else if (situacao == "D") {
        ret.DataMovimento = DataIsoDaResposta(o.GetAsString("data_baixa"), "data_baixa");
        ret.DataBaixa = ret.DataMovimento;
        ret.DataCredito = DataIsoDaResposta(o.GetAsString("data_credito"), "data_credito");
        ret.ValorPago = DinheiroBanrisul(o, "valor_pagamento");
        if (ret.ValorPago <= zero) ret.ValorPago = ret.ValorDocumento;
      } else if (situacao == "R" || situacao == "T" || situacao == "P") {
        ret.DataMovimento = rtl::Date();
      }
      if (TOrvoJSONObject* pagador = e.IsJSONObject("pagador") ? e.GetAsJSONObject("pagador") : nullptr) {
        ret.Sacado().CNPJCPF = pagador->GetAsString("cpf_cnpj");
        ret.Sacado().NomeSacado = pagador->GetAsString("nome");
      }
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_Banrisul::RespostaEsperada(TOperacao AOperacao) const {
  // The title's nosso número, when it has one, is sent and addressed: a reply with another is
  // another title's. The reply gives the slip in its "titulo".
  if (AOperacao == tpInclui)
    return {ChavesEmREST({"titulo"}, {"nosso_numero", "linha_digitavel", "codigo_barras"}), false, "titulo.nosso_numero"};
  if (AOperacao == tpBaixa) return {{"titulo.nosso_numero"}, false, "titulo.nosso_numero"};
  if (AOperacao == tpConsultaDetalhe)
    return {ChavesEmREST({"titulo"}, {"nosso_numero", "linha_digitavel", "codigo_barras", "situacao_banrisul"}), false,
            "titulo.nosso_numero"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
