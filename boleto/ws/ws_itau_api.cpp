// boleto/ws/ws_itau_api.cpp — the Itaú slip API writer and reader.
#include "boleto/ws/ws_itau_api.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;
using JsonItau = std::unique_ptr<TOrvoJSONObject>;

constexpr std::string_view kPathCobrancaItau = "/cash_management/v2";
constexpr std::string_view kPathCobrancaSandBoxItau = "/itau-ep9-gtw-cash-management-ext-v2/v2";
constexpr std::string_view kPathPixItau = "/pix_recebimentos_conciliacoes/v2";
constexpr std::string_view kPathPixSandBoxItau = "/itau-ep9-gtw-pix-recebimentos-conciliacoes-v2-ext/v2";
constexpr std::string_view kPathConsultaItau = "/boletoscash/v2";
constexpr std::string_view kPathMovimentacaoItau = "/boletos/v3/francesas";
constexpr std::string_view kPathMovimentacaoSandBoxItau = "/itau-ep9-gtw-boletos-boletos-v3-ext-aws/v1/francesas";
constexpr std::string_view kPathTokenItau = "/api/oauth/token";
constexpr std::string_view kPathTokenSandBoxItau = "/api/jwt";
constexpr const char* kListaVaziaItau = "Lista de retorno vazia!";

JsonItau NovoJsonItau() { return std::make_unique<TOrvoJSONObject>(); }

std::string MaiusculasItau(const std::string& texto) { return rtl::Utf8UpperCase(texto); }

// A whole decimal number (an optional sign and at most 18 digits); 0 for anything else.
int64_t InteiroItau(std::string_view texto) {
  texto = rtl::TrimView(texto);
  size_t i = !texto.empty() && (texto[0] == '-' || texto[0] == '+') ? 1 : 0;
  if (i >= texto.size() || texto.size() - i > 18) return 0;
  int64_t n = 0;
  for (size_t k = i; k < texto.size(); ++k) {
    if (texto[k] < '0' || texto[k] > '9') return 0;
    n = n * 10 + (texto[k] - '0');
  }
  return texto[0] == '-' ? -n : n;
}

// Whole days from one date to the other, fractions cut off.
int DiasItau(rtl::TDateTime de, rtl::TDateTime ate) { return static_cast<int>(std::trunc(ate - de)); }

std::string DataItau(rtl::TDateTime data) { return rtl::FormatDateTime("yyyy-mm-dd", data); }

// The amount in cents, halves to even, from its exact ten-thousandths.
int64_t CentavosItau(Currency valor) {
  int64_t e = valor.Escalado();
  int64_t q = e / 100, r = e % 100;
  if (r < 0) r = -r;
  if (r > 50 || (r == 50 && (q % 2 != 0))) q += e < 0 ? -1 : 1;
  return q;
}

// Amounts in cents, 17 digits; percentages times 100000, 12 digits.
std::string Centavos17Itau(Currency valor) { return foundation::InteiroComZeros(CentavosItau(valor), 17); }
std::string Percentual12Itau(Currency valor) { return foundation::InteiroComZeros(valor.Escalado() * 10, 12); }
std::string Percentual12Itau(double valor) {
  // The product is cleaned of the float's noise before the halves-to-even rounding.
  double escalado = std::nearbyint(foundation::ArredondarSimples(valor * 100000.0, -6));
  return foundation::InteiroComZeros(static_cast<int64_t>(escalado), 12);
}

// The amount with 2 (or 5) decimals and a point, halves away from zero, from its exact
// ten-thousandths.
std::string DecimalItau(Currency valor, int casas) {
  int64_t e = valor.Escalado();
  bool negativo = e < 0;
  uint64_t a = negativo ? static_cast<uint64_t>(-(e + 1)) + 1 : static_cast<uint64_t>(e);
  uint64_t escala = casas >= 4 ? 1 : (casas == 3 ? 10 : (casas == 2 ? 100 : (casas == 1 ? 1000 : 10000)));
  uint64_t unidades = (a + escala / 2) / escala;  // in units of the last decimal kept (at most 4)
  int kept = casas >= 4 ? 4 : casas;
  uint64_t divisor = 1;
  for (int i = 0; i < kept; ++i) divisor *= 10;
  std::string frac = std::to_string(unidades % divisor);
  frac = std::string(static_cast<size_t>(kept) - std::min(frac.size(), static_cast<size_t>(kept)), '0') + frac;
  frac += std::string(static_cast<size_t>(casas - kept), '0');
  std::string texto = std::to_string(unidades / divisor);
  if (casas > 0) texto += "." + frac;
  return (negativo && unidades != 0 ? "-" : "") + texto;
}
std::string DecimalItau(double valor, int casas) {
  return foundation::FloatParaTextoComSeparador(valor, U'.', casas == 2 ? "0.00" : "0.00000");
}

std::string CodificarItau(const std::string& texto) { return foundation::CodificarElementoDeUrl(texto); }

std::string CodigoTipoDescontoItau(TOrvoTipoDesconto tipo) {
  switch (tipo) {
    case tdNaoConcederDesconto:
      return "00";
    case tdValorFixoAteDataInformada:
      return "01";
    case tdPercentualAteDataInformada:
      return "02";
    case tdValorAntecipacaoDiaCorrido:
      return "03";
    case tdValorAntecipacaoDiaUtil:
      return "91";
    case tdPercentualSobreValorNominalDiaCorrido:
    case tdPercentualSobreValorNominalDiaUtil:
      return "90";
    case tdCancelamentoDesconto:
      return "07";
  }
  return "";
}

bool DescontoEmValorItau(TOrvoTipoDesconto tipo) {
  return tipo == tdValorFixoAteDataInformada || tipo == tdValorAntecipacaoDiaCorrido ||
         tipo == tdValorAntecipacaoDiaUtil;
}

// A registration discount: its date and its amount or percentage.
void ValorDescontoItau(TOrvoJSONObject& o, TOrvoTipoDesconto tipo, Currency valor) {
  if (DescontoEmValorItau(tipo))
    o.AddPair("valor_desconto", Centavos17Itau(valor), true);
  else
    o.AddPair("percentual_desconto", Percentual12Itau(valor), true);
}

JsonItau PessoaItau(const std::string& nome, const std::string& cnpjcpf) {
  JsonItau pessoa = NovoJsonItau();
  pessoa->AddPair("nome_pessoa", nome, true);
  JsonItau tipo = NovoJsonItau();
  std::string documento = foundation::AlfanumericoMaiusculo(cnpjcpf);
  if (documento.size() > 11) {
    tipo->AddPair("codigo_tipo_pessoa", "J", true);
    tipo->AddPair("numero_cadastro_nacional_pessoa_juridica", documento, true);
  } else {
    tipo->AddPair("codigo_tipo_pessoa", "F", true);
    tipo->AddPair("numero_cadastro_pessoa_fisica", documento, true);
  }
  pessoa->AddPair("tipo_pessoa", std::move(tipo));
  return pessoa;
}

JsonItau EnderecoPessoaItau(const std::string& logradouro, const std::string& numero, const std::string& bairro,
                            const std::string& cidade, const std::string& uf, const std::string& cep) {
  JsonItau endereco = NovoJsonItau();
  endereco->AddPair("nome_logradouro", logradouro + " " + numero, true);
  endereco->AddPair("nome_bairro", bairro, true);
  endereco->AddPair("nome_cidade", cidade, true);
  endereco->AddPair("sigla_UF", uf, true);
  endereco->AddPair("numero_CEP", cep, true);
  return endereco;
}

// The last path segment of a change, by the title's occurrence.
std::string SegmentoAlteracaoItau(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaConcederAbatimento:
    case toRemessaCancelarAbatimento:
      return "abatimento";
    case toRemessaConcederDesconto:
    case toRemessaCancelarDesconto:
    case toRemessaAlterarDesconto:
    case toRemessaNaoConcederDesconto:
      return "desconto";
    case toRemessaAlterarVencimento:
      return "data_vencimento";
    case toRemessaProtestar:
    case toRemessaSustarProtesto:
    case toRemessaCancelarInstrucaoProtesto:
      return "protesto";
    case toRemessaAlterarSeuNumero:
      return "seu_numero";
    case toRemessaCobrarJurosMora:
      return "juros";
    case toRemessaAlterarValorTitulo:
    case toRemessaAlteracaoValorNominal:
      return "valor_nominal";
    case toRemessaAlterarMulta:
    case toRemessaDispensarMulta:
      return "multa";
    case toRemessaAlterarPrazoLimiteRecebimento:
      return "data_limite_pagamento";
    default:
      return "";
  }
}

}  // namespace

TEnderecoItauAPI& EnderecoItauAPI() {
  static TEnderecoItauAPI endereco;
  return endereco;
}

std::string EspecieItauAPI(const std::string& AEspecieDoc) {
  static const std::pair<const char*, const char*> kEspecies[] = {
      {"DM", "01"},  {"NP", "02"},  {"NS", "03"},  {"ME", "04"},  {"RC", "05"},  {"CT", "09"},  {"LC", "09"},
      {"DS", "08"},  {"DD", "15"},  {"EC", "16"},  {"FS", "17"},  {"PS", "17"},  {"BDP", "18"}, {"BP", "18"},
      {"CBI", "88"}, {"CC", "89"},  {"CCB", "90"}, {"CD", "91"},  {"CH", "92"},  {"CM", "93"},  {"CPS", "94"},
      {"DMI", "95"}, {"DSI", "96"}, {"RA", "97"},  {"TA", "98"}};
  std::string especie = MaiusculasItau(AEspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return "99";
}

std::string CodigoSituacaoItauAPI(const std::string& ASituacao) {
  static const std::pair<const char*, const char*> kSituacoes[] = {
      {"EM ABERTO", "01"}, {"E", "01"},  {"AGUARDANDO PAGAMENTO", "02"}, {"PAGO", "06"},
      {"PAGA", "06"},      {"L", "06"},  {"LC", "06"},
      {"BAIXA POR TER SIDO LIQUIDADO", "10"},
      {"BL", "10"},        {"PAGAMENTO DEVOLVIDO", "08"},
      {"TM", "29"},        {"BC", "32"}, {"TS", "34"},
      {"BAIXADO", "09"},   {"B", "09"},  {"BA", "09"},
      {"BAIXADA", "09"}};
  for (const auto& [texto, codigo] : kSituacoes)
    if (ASituacao == texto) return codigo;
  return "99";
}

std::string DescricaoSituacaoItauAPI(const std::string& AStatus) {
  static const std::pair<const char*, const char*> kDescricoes[] = {
      {"L", "Liquidado"},
      {"LC", "Liquidado em Cartório"},
      {"B", "Baixado"},
      {"E", "Entrada. Titulo Registrado"},
      {"EA", "Entrada por acerto.Alterado p desconto garantia"},
      {"BA", "Baixa Para Acerto"},
      {"BC", "Baixa por ter sido protestado"},
      {"BL", "Liquidado Bolecode"},
      {"TM", "Tarifa Manutenção Titulo Vencido"},
      {"TS", "Tarifa Sustação Protesto"}};
  for (const auto& [codigo, descricao] : kDescricoes)
    if (AStatus == codigo) return descricao;
  return "";
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Itau_API::TBoletoW_Itau_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept.clear();
  const TEnderecoItauAPI& e = EnderecoItauAPI();
  TOrvoBoletoWebServiceURL& token = FOAuth->URL();
  token.URLProducao = e.HostToken + std::string(kPathTokenItau);
  token.URLHomologacao = token.URLProducao;
  token.URLSandBox = e.HostTokenSandBox + std::string(kPathTokenSandBoxItau);
  FOAuth->Payload = true;
}

void TBoletoW_Itau_API::Recusar(const std::string& AMensagem) const {
  throw EOrvoBoletoWSException(NomeClasse() + AMensagem);
}

void TBoletoW_Itau_API::GerarHeader() {
  DefinirTipoConteudo();
  ClearHeaderParams();
  const std::string& id = FBoleto.Cedente().CedenteWS().ClientID;
  AddHeaderParam("x-itau-apikey", id);
  AddHeaderParam("x-itau-correlationID", id);
}

void TBoletoW_Itau_API::GerarDados() {
  TOperacao operacao = FBoleto.Configuracoes().WebService().Operacao;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      if (FTitulo) FPDadosMsg = CorpoRegistro(*FTitulo);
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      if (FTitulo) FPDadosMsg = CorpoAlteracao(*FTitulo);
      break;
    case tpBaixa:
      FMetodoHTTP = htPATCH;
      FPDadosMsg = "{}";
      break;
    case tpConsulta:
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      break;
    default:
      Recusar("Operação " + OperacaoBoletoToTexto(operacao) + " nao Implementado para este Banco");
  }
  // The beneficiary and the query filter are checked now, so that a refusal comes before any
  // request (the token's included); the URL is built again when the request goes.
  DefinirURL();
}

void TBoletoW_Itau_API::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_Itau_API::ObterTokenOAuth() {
  if (!FOAuth) return "";
  const TOrvoCedenteWS& ws = FBoleto.Cedente().CedenteWS();
  FOAuth->SetGrantType("client_credentials");
  // Form-encoded, so that a secret holding "&", "+" or "=" reaches the bank as it is.
  FOAuth->ParamsOAuth = "grant_type=client_credentials&client_id=" + CodificarItau(ws.ClientID) +
                        "&client_secret=" + CodificarItau(ws.ClientSecret);
  FOAuth->SetContentType("application/x-www-form-urlencoded");
  if (FOAuth->GerarToken()) return FOAuth->Token();
  Recusar("Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao());
}

std::string TBoletoW_Itau_API::IdBeneficiario() const {
  const TOrvoCedente& c = FBoleto.Cedente();
  std::string digito = c.DigitoVerificadorAgenciaConta.empty() ? c.ContaDigito : c.DigitoVerificadorAgenciaConta;
  return foundation::CompletarAEsquerda(c.Agencia(), 4, U'0') + foundation::CompletarAEsquerda(c.Conta(), 7, U'0') +
         foundation::CompletarAEsquerda(digito, 1, U'0');
}

void TBoletoW_Itau_API::ChecarBeneficiario() const {
  const TOrvoCedente& c = FBoleto.Cedente();
  if (c.Agencia().empty()) Recusar(" Obrigatório informar o agenciaBeneficiario. ");
  if (c.Conta().empty()) Recusar(" Obrigatório informar o contaBeneficiario. ");
  if (c.DigitoVerificadorAgenciaConta.empty() && c.ContaDigito.empty())
    Recusar(" Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. ");
}

std::string TBoletoW_Itau_API::MontarParametrosURL() {
  ChecarBeneficiario();
  TOrvoWebService& ws = FBoleto.Configuracoes().WebService();
  TOrvoBoletoWSFiltroConsulta& filtro = ws.Filtro();
  std::string id = CodificarItau(IdBeneficiario());
  std::vector<std::string> partes;
  if (ws.Operacao == tpConsulta) {
    switch (filtro.indicadorSituacao) {
      case isbNenhum:
        if (filtro.dataRegistro().DataInicio <= 0)
          throw EOrvoBoleto("Para consultas isbNenhum, utilizar filtro: \r\ndataRegistro DataInicio");
        partes = {"id_beneficiario=" + id, "data_inclusao=" + DataItau(filtro.dataRegistro().DataInicio), "view=full"};
        break;
      case isbAberto:
        throw EOrvoBoleto(
            "Desabilitado consulta titulos Abertos \r\nAPI banco não estava devolvendo corretamente a consulta.\r\n"
            "Você pode optar para utilizar a consulta antiga, use o filtro isbNenhum");
      case isbBaixado:
      case isbCancelado: {
        bool baixado = filtro.indicadorSituacao == isbBaixado;
        if (filtro.dataMovimento().DataInicio <= 0)
          throw EOrvoBoleto(std::string("Para consultas ") + (baixado ? "isbBaixado" : "isbCancelado") +
                            ", utilizar filtro: \r\ndataMovimento DataInicio");
        partes.push_back("/" + id + "/movimentacoes?data=" + DataItau(filtro.dataMovimento().DataInicio));
        if (FTitulo && !FTitulo->Carteira().empty())
          partes.push_back("numero_carteira=" + CodificarItau(FTitulo->Carteira()));
        if (!baixado) {
          partes.push_back("tipo_movimentacao=baixas");
        } else if (FBoleto.Cedente().CedenteWS().IndicadorPix) {
          partes.push_back("tipo_cobranca=bolecode");
          partes.push_back("tipo_movimentacao=baixas");
        } else {
          partes.push_back("tipo_movimentacao=liquidacoes");
        }
        break;
      }
    }
    if (filtro.indiceContinuidade > 0)
      partes.push_back("page=" + std::to_string(static_cast<int64_t>(std::trunc(filtro.indiceContinuidade))));
  } else if (ws.Operacao == tpConsultaDetalhe) {
    partes.push_back("id_beneficiario=" + id);
    if (FTitulo && !FTitulo->Carteira().empty())
      partes.push_back("codigo_carteira=" + CodificarItau(FTitulo->Carteira()));
    if (FTitulo) {
      std::string nn = FTitulo->NossoNumero();
      if (!nn.empty()) partes.push_back("nosso_numero=" + CodificarItau(nn));
    }
    partes.push_back("view=specific");
  }
  std::string resultado;
  for (const std::string& p : partes) resultado += (resultado.empty() ? "" : "&") + p;
  return resultado;
}

void TBoletoW_Itau_API::DefinirURL() {
  const TEnderecoItauAPI& e = EnderecoItauAPI();
  TOperacao operacao = FBoleto.Configuracoes().WebService().Operacao;
  auto base = [&](const std::string& host, std::string_view caminho, std::string_view caminhoSandBox) {
    FPURL->URLProducao = host + std::string(caminho);
    FPURL->URLHomologacao = FPURL->URLProducao;
    FPURL->URLSandBox = e.HostSandBox + std::string(caminhoSandBox);
  };
  base(e.HostCobranca, kPathCobrancaItau, kPathCobrancaSandBoxItau);
  // The slip identifier of a change or write-off: beneficiary, portfolio and nosso numero.
  auto idBoleto = [&] {
    std::string id = IdBeneficiario();
    if (FTitulo) id += FTitulo->Carteira() + FTitulo->NossoNumero();
    return CodificarItau(id);
  };
  switch (operacao) {
    case tpInclui:
      if (FBoleto.Cedente().CedenteWS().IndicadorPix) {
        base(e.HostPix, kPathPixItau, kPathPixSandBoxItau);
        FPURL->SetPathURI("/boletos_pix");
      } else {
        FPURL->SetPathURI("/boletos");
      }
      break;
    case tpAltera: {
      MontarParametrosURL();
      std::string segmento =
          FTitulo ? SegmentoAlteracaoItau(FTitulo->OcorrenciaOriginal().Tipo) : std::string();
      FPURL->SetPathURI("/boletos/" + idBoleto() + "/" + segmento);
      break;
    }
    case tpBaixa:
      MontarParametrosURL();
      FPURL->SetPathURI("/boletos/" + idBoleto() + "/baixa");
      break;
    case tpConsulta:
    case tpConsultaDetalhe: {
      std::string parametros = MontarParametrosURL();
      if (operacao == tpConsulta && FBoleto.Configuracoes().WebService().Filtro().indicadorSituacao != isbNenhum) {
        base(e.HostMovimentacao, kPathMovimentacaoItau, kPathMovimentacaoSandBoxItau);
        FPURL->SetPathURI(parametros);
      } else {
        base(e.HostConsulta, kPathConsultaItau, kPathCobrancaSandBoxItau);
        FPURL->SetPathURI("/boletos?" + parametros);
      }
      break;
    }
    default:
      break;
  }
}

std::string TBoletoW_Itau_API::CorpoRegistro(TOrvoTitulo& t) {
  const bool pix = FBoleto.Cedente().CedenteWS().IndicadorPix;
  const bool producao = FOAuth->Ambiente() == tawsProducao;

  JsonItau beneficiario = NovoJsonItau();
  beneficiario->AddPair("id_beneficiario", IdBeneficiario(), true);

  JsonItau dado = NovoJsonItau();
  dado->AddPair("descricao_instrumento_cobranca", pix ? "boleto_pix" : "boleto", true);
  dado->AddPair("tipo_boleto", "a vista", true);
  dado->AddPair("codigo_carteira", static_cast<int64_t>(InteiroItau(t.Carteira())), true);
  dado->AddPair("valor_total_titulo", Centavos17Itau(t.ValorDocumento()), true);
  dado->AddPair("codigo_especie", EspecieItauAPI(t.EspecieDoc), true);
  dado->AddPair("valor_abatimento", Centavos17Itau(t.ValorAbatimento), true);
  dado->AddPair("data_emissao", DataItau(t.DataDocumento), true);
  bool parcial = !(t.QtdePagamentoParcial <= 0 && t.TipoPagamento == tpNao_Aceita_Valor_Divergente);
  if (parcial && t.QtdePagamentoParcial == 0)
    Recusar("\r\nQuando TipoPagamento aceitar pagamento parcial,\r\ninformar QtdePagamentoParcial maior que zero !");
  dado->AddPair("indicador_pagamento_parcial", parcial);
  dado->AddPair("quantidade_maximo_parcial", static_cast<int32_t>(t.QtdePagamentoParcial), true);
  dado->AddPair("desconto_expresso", "False", true);

  TOrvoSacado& sacado = t.Sacado();
  JsonItau pagador = NovoJsonItau();
  pagador->AddPair("pessoa", PessoaItau(sacado.NomeSacado, sacado.CNPJCPF));
  pagador->AddPair("endereco", EnderecoPessoaItau(sacado.Logradouro, sacado.Numero, sacado.Bairro, sacado.Cidade,
                                                  sacado.UF, sacado.CEP));
  dado->AddPair("pagador", std::move(pagador));

  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  if (!avalista.NomeAvalista.empty() && avalista.CNPJCPF.size() > 10) {
    JsonItau sacador = NovoJsonItau();
    sacador->AddPair("pessoa", PessoaItau(avalista.NomeAvalista, avalista.CNPJCPF));
    sacador->AddPair("endereco", EnderecoPessoaItau(avalista.Logradouro, avalista.Numero, avalista.Bairro,
                                                    avalista.Cidade, avalista.UF, avalista.CEP));
    dado->AddPair("sacador_avalista", std::move(sacador));
  }

  std::string nossoNumero = t.NossoNumero();
  JsonItau individual = NovoJsonItau();
  individual->AddPair("numero_nosso_numero", nossoNumero, true);
  individual->AddPair("data_vencimento", DataItau(t.Vencimento()), true);
  individual->AddPair("valor_titulo", Centavos17Itau(t.ValorDocumento()), true);
  individual->AddPair("texto_uso_beneficiario", "0", true);
  individual->AddPair("texto_seu_numero", t.SeuNumero.empty() ? nossoNumero : t.SeuNumero, true);
  if (t.DataLimitePagto > 0) individual->AddPair("data_limite_pagamento", DataItau(t.DataLimitePagto), true);
  auto individuais = std::make_unique<TOrvoJSONArray>();
  individuais->AddElementJSON(std::move(individual));
  dado->AddPair("dados_individuais_boleto", std::move(individuais), true);

  JsonItau multa = NovoJsonItau();
  std::string tipoMulta = "03";
  if (t.PercentualMulta > 0 && t.DataMulta > 0) tipoMulta = t.MultaValorFixo ? "01" : "02";
  multa->AddPair("codigo_tipo_multa", tipoMulta, true);
  if (t.DataMulta > 0) {
    if (tipoMulta == "01") multa->AddPair("valor_multa", Centavos17Itau(Currency(t.PercentualMulta)), true);
    if (tipoMulta == "02") multa->AddPair("percentual_multa", Percentual12Itau(t.PercentualMulta), true);
    multa->AddPair("quantidade_dias_multa", static_cast<int32_t>(DiasItau(t.Vencimento(), t.DataMulta)), true);
  }
  dado->AddPair("multa", std::move(multa));

  if (t.ValorMoraJuros > 0) {
    if (t.CodigoMora().empty()) {
      switch (t.CodigoMoraJuros) {
        case cjValorDia:
          t.SetCodigoMora("93");
          break;
        case cjTaxaMensal:
          t.SetCodigoMora("90");
          break;
        case cjIsento:
          t.SetCodigoMora("05");
          break;
        case cjTaxaDiaria:
          t.SetCodigoMora("91");
          break;
        case cjValorMensal:
          Recusar("Não é permitido cjValorMensal na propriedade ValorMoraJuros para este Banco");
      }
    }
    const std::string& codigo = t.CodigoMora();
    JsonItau juros = NovoJsonItau();
    juros->AddPair("codigo_tipo_juros", codigo, true);
    juros->AddPair("quantidade_dias_juros", static_cast<int32_t>(DiasItau(t.Vencimento(), t.DataMoraJuros)), true);
    if (codigo == "93")
      juros->AddPair("valor_juros", Centavos17Itau(Currency(t.ValorMoraJuros)), true);
    else if (codigo == "90" || codigo == "91" || codigo == "92")
      juros->AddPair("percentual_juros", Percentual12Itau(t.ValorMoraJuros), true);
    dado->AddPair("juros", std::move(juros));
  }

  if (t.DataDesconto > 0) {
    JsonItau desconto = NovoJsonItau();
    desconto->AddPair("codigo_tipo_desconto", CodigoTipoDescontoItau(t.TipoDesconto), true);
    auto descontos = std::make_unique<TOrvoJSONArray>();
    JsonItau primeiro = NovoJsonItau();
    primeiro->AddPair("data_desconto", DataItau(t.DataDesconto), true);
    ValorDescontoItau(*primeiro, t.TipoDesconto, t.ValorDesconto);
    descontos->AddElementJSON(std::move(primeiro));
    if (t.ValorDesconto2 > Currency()) {
      JsonItau segundo = NovoJsonItau();
      if (t.DataDesconto2 > 0) {
        segundo->AddPair("data_desconto", DataItau(t.DataDesconto2), true);
        ValorDescontoItau(*segundo, t.TipoDesconto2, t.ValorDesconto2);
      }
      descontos->AddElementJSON(std::move(segundo));
    }
    desconto->AddPair("descontos", std::move(descontos), true);
    dado->AddPair("desconto", std::move(desconto));
  }

  JsonItau divergente = NovoJsonItau();
  divergente->AddPair("codigo_tipo_autorizacao", "0" + std::to_string(static_cast<int>(t.TipoPagamento) + 1), true);
  if (t.TipoPagamento != tpAceita_Valores_entre_Minimo_Maximo && t.TipoPagamento != tpSomente_Valor_Minimo)
    divergente->AddPair("codigo_tipo_recebimento",
                        t.ValorMinPagamento > Currency() && t.ValorMaxPagamento > Currency() ? "V" : "P", true);
  if (t.ValorMinPagamento > Currency())
    divergente->AddPair("valor_minimo", Centavos17Itau(t.ValorMinPagamento), true);
  else if (t.PercentualMinPagamento > Currency())
    divergente->AddPair("percentual_minimo", Percentual12Itau(t.PercentualMinPagamento), true);
  if (t.ValorMaxPagamento > Currency())
    divergente->AddPair("valor_maximo", Centavos17Itau(t.ValorMaxPagamento), true);
  else if (t.PercentualMaxPagamento > Currency())
    divergente->AddPair("percentual_maximo", Percentual12Itau(t.PercentualMaxPagamento), true);
  dado->AddPair("recebimento_divergente", std::move(divergente));

  if (!t.Instrucao1.empty()) {
    auto instrucoes = std::make_unique<TOrvoJSONArray>();
    for (const std::string* instrucao : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3}) {
      if (instrucao->empty()) continue;
      std::string texto = rtl::Trim(*instrucao);
      std::string codigo = texto.substr(0, std::min<size_t>(2, texto.size()));
      JsonItau item = NovoJsonItau();
      item->AddPair("codigo_instrucao_cobranca", codigo, true);
      int dias = 0;
      bool comDiaUtil = true, diaUtil = false, comDias = true;
      switch (InteiroItau(codigo)) {
        case 1:
          dias = DiasItau(t.Vencimento(), t.DataProtesto());
          diaUtil = t.TipoDiasProtesto() == diUteis;
          break;
        case 2:
          dias = DiasItau(t.Vencimento(), t.DataNegativacao());
          diaUtil = t.TipoDiasNegativacao() == diUteis;
          break;
        case 7:
          dias = DiasItau(t.Vencimento(), t.DataLimitePagto);
          diaUtil = t.TipoDiasProtesto() == diUteis;
          break;
        case 8:
          dias = DiasItau(t.Vencimento(), t.DataBaixa);
          comDiaUtil = false;
          break;
        default:
          comDias = false;
      }
      if (comDias && texto.size() > 2) {
        int64_t informados = InteiroItau(texto.substr(2, 2));
        if (informados != 0) dias = static_cast<int>(informados);
      }
      if (comDias && dias != 0) {
        item->AddPair("quantidade_dias_instrucao_cobranca", static_cast<int32_t>(dias), true);
        if (comDiaUtil) item->AddPair("dia_util", diaUtil);
      }
      instrucoes->AddElementJSON(std::move(item));
    }
    dado->AddPair("instrucao_cobranca", std::move(instrucoes), true);
  }

  if (t.DiasDeProtesto() > 0) {
    JsonItau protesto = NovoJsonItau();
    protesto->AddPair("protesto", "True", true);
    protesto->AddPair("quantidade_dias_protesto", static_cast<int32_t>(t.DiasDeProtesto()), true);
    dado->AddPair("protesto", std::move(protesto));
  }
  if (t.DiasDeNegativacao() > 0) {
    JsonItau negativacao = NovoJsonItau();
    negativacao->AddPair("negativacao", "True", true);
    negativacao->AddPair("quantidade_dias_negativacao", static_cast<int32_t>(t.DiasDeNegativacao()), true);
    dado->AddPair("negativacao", std::move(negativacao));
  }

  JsonItau corpo = NovoJsonItau();
  if (pix) {
    corpo->AddPair("etapa_processo_boleto", producao ? "efetivacao" : "simulacao", true);
    corpo->AddPair("beneficiario", std::move(beneficiario));
    corpo->AddPair("dado_boleto", std::move(dado));
    JsonItau qrcode = NovoJsonItau();
    qrcode->AddPair("chave", rtl::Trim(FBoleto.Cedente().PIX().Chave), true);
    corpo->AddPair("dados_qrcode", std::move(qrcode));
  } else {
    JsonItau data = NovoJsonItau();
    data->AddPair("etapa_processo_boleto", producao ? "efetivacao" : "validacao", true);
    data->AddPair("codigo_canal_operacao", "API", true);
    data->AddPair("beneficiario", std::move(beneficiario));
    data->AddPair("dado_boleto", std::move(dado));
    corpo->AddPair("data", std::move(data));
  }
  return corpo->ToJSON();
}

std::string TBoletoW_Itau_API::CorpoAlteracao(TOrvoTitulo& t) {
  JsonItau corpo = NovoJsonItau();
  TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
  auto valorDesconto = [](TOrvoJSONObject& o, TOrvoTipoDesconto td, Currency valor) {
    if (td == tdValorFixoAteDataInformada || td == tdValorAntecipacaoDiaCorrido)
      o.AddPair("valor_desconto", DecimalItau(valor, 2), true);
    else if (td == tdPercentualAteDataInformada || td == tdPercentualSobreValorNominalDiaCorrido)
      o.AddPair("percentual_desconto", DecimalItau(valor, 5), true);
  };
  auto diasEntre = [](rtl::TDateTime a, rtl::TDateTime b) { return static_cast<int32_t>(std::trunc(std::fabs(b - a))); };
  switch (tipo) {
    case toRemessaConcederAbatimento:
      if (t.ValorAbatimento > Currency()) corpo->AddPair("valor_abatimento", DecimalItau(t.ValorAbatimento, 2), true);
      break;
    case toRemessaCancelarAbatimento:
      corpo->AddPair("valor_abatimento", "0.00", true);
      break;
    case toRemessaConcederDesconto:
    case toRemessaCancelarDesconto:
    case toRemessaAlterarDesconto:
    case toRemessaNaoConcederDesconto: {
      JsonItau desconto = NovoJsonItau();
      if (tipo == toRemessaCancelarDesconto || tipo == toRemessaNaoConcederDesconto) {
        desconto->AddPair("codigo_tipo_desconto", "00", true);
      } else {
        if (!(t.ValorDesconto > Currency())) throw EOrvoBoleto("Valor do desconto é obrigatório\r\n");
        std::string codigo;
        switch (t.TipoDesconto) {
          case tdNaoConcederDesconto:
            codigo = "00";
            break;
          case tdValorFixoAteDataInformada:
            codigo = "01";
            break;
          case tdPercentualAteDataInformada:
            codigo = "02";
            break;
          case tdValorAntecipacaoDiaCorrido:
            codigo = "91";
            break;
          case tdPercentualSobreValorNominalDiaCorrido:
            codigo = "90";
            break;
          default:
            throw EOrvoBoleto("TipoDesconto não é válido para este banco\r\n");
        }
        desconto->AddPair("codigo_tipo_desconto", codigo, true);
        if (t.TipoDesconto != tdNaoConcederDesconto) {
          auto descontos = std::make_unique<TOrvoJSONArray>();
          if (t.DataDesconto > 0) {
            JsonItau d = NovoJsonItau();
            if (codigo == "01" || codigo == "02")
              d->AddPair("quantidade_dias_desconto", diasEntre(t.Vencimento(), t.DataDesconto), true);
            if (!(t.ValorDesconto > Currency())) throw EOrvoBoleto("Obrigatório informar o valor do desconto!");
            valorDesconto(*d, t.TipoDesconto, t.ValorDesconto);
            descontos->AddElementJSON(std::move(d));
          }
          if (t.DataDesconto2 > 0) {
            JsonItau d = NovoJsonItau();
            d->AddPair("quantidade_dias_desconto", diasEntre(t.Vencimento(), t.DataDesconto2), true);
            if (t.ValorDesconto2 > Currency()) valorDesconto(*d, t.TipoDesconto2, t.ValorDesconto2);
            descontos->AddElementJSON(std::move(d));
          }
          if (t.DataDesconto3 > 0) {
            JsonItau d = NovoJsonItau();
            d->AddPair("quantidade_dias_desconto", diasEntre(t.Vencimento(), t.DataDesconto3), true);
            if (t.ValorDesconto3 > Currency()) valorDesconto(*d, t.TipoDesconto3, t.ValorDesconto3);
            descontos->AddElementJSON(std::move(d));
          }
          desconto->AddPair("descontos", std::move(descontos), true);
        }
      }
      corpo->AddPair("desconto", std::move(desconto));
      break;
    }
    case toRemessaAlterarVencimento:
      corpo->AddPair("data_vencimento", DataItau(t.Vencimento()), true);
      break;
    case toRemessaProtestar:
    case toRemessaSustarProtesto:
    case toRemessaCancelarInstrucaoProtesto: {
      JsonItau protesto = NovoJsonItau();
      if (tipo == toRemessaProtestar) {
        if (t.DiasDeProtesto() < 1) throw EOrvoBoleto("DiasDeProtesto obrigatório !");
        protesto->AddPair("codigo_tipo_protesto", static_cast<int32_t>(1), true);
        protesto->AddPair("quantidade_dias_protesto", static_cast<int32_t>(t.DiasDeProtesto()), true);
      } else {
        protesto->AddPair("codigo_tipo_protesto", static_cast<int32_t>(tipo == toRemessaSustarProtesto ? 4 : 9), true);
      }
      corpo->AddPair("protesto", std::move(protesto));
      break;
    }
    case toRemessaAlterarSeuNumero:
      if (t.SeuNumero.empty())
        throw EOrvoBoleto(
            "Seu número é a identificação do boleto que poderá \r\n ter letras e números e OBRIGATÓRIAMENTE 10 "
            "posições\r\n");
      corpo->AddPair("texto_seu_numero", foundation::CompletarAEsquerda(t.SeuNumero, 10, U'0'), true);
      break;
    case toRemessaCobrarJurosMora:
      if (t.ValorMoraJuros > 0) {
        std::string codigo = t.CodigoMora();
        if (codigo.empty()) {
          if (t.CodigoMoraJuros == cjValorDia)
            codigo = "93";
          else if (t.CodigoMoraJuros == cjTaxaMensal)
            codigo = "90";
          else
            throw EOrvoBoleto("CodigoMoraJuros permitido somente \r\n cjValorDia ou cjTaxaMensal !\r\n");
        }
        JsonItau juros = NovoJsonItau();
        juros->AddPair("codigo_tipo_juros", codigo, true);
        juros->AddPair("quantidade_dias_juros", static_cast<int32_t>(DiasItau(t.Vencimento(), t.DataMoraJuros)), true);
        if (codigo == "93") juros->AddPair("valor_juros", DecimalItau(t.ValorMoraJuros, 2), true);
        if (codigo == "90") juros->AddPair("percentual_juros", DecimalItau(t.ValorMoraJuros, 5), true);
        corpo->AddPair("juros", std::move(juros));
      }
      break;
    case toRemessaAlterarMulta: {
      if (!(t.PercentualMulta > 0) || !(t.DataMulta > 0))
        throw EOrvoBoleto("A propriedade do titulo DataMulta ou PercentualMulta não foi informada ! \r\n");
      JsonItau multa = NovoJsonItau();
      multa->AddPair("codigo_tipo_multa", t.MultaValorFixo ? "01" : "02", true);
      if (t.MultaValorFixo)
        multa->AddPair("valor_multa", DecimalItau(t.PercentualMulta, 2), true);
      else
        multa->AddPair("percentual_multa", DecimalItau(t.PercentualMulta, 5), true);
      multa->AddPair("quantidade_dias_multa", static_cast<int32_t>(DiasItau(t.Vencimento(), t.DataMulta)), true);
      corpo->AddPair("multa", std::move(multa));
      break;
    }
    case toRemessaDispensarMulta: {
      JsonItau multa = NovoJsonItau();
      multa->AddPair("codigo_tipo_multa", "03", true);
      corpo->AddPair("multa", std::move(multa));
      break;
    }
    case toRemessaAlterarPrazoLimiteRecebimento:
      if (t.DataLimitePagto > 0) corpo->AddPair("data_limite_pagamento", DataItau(t.DataLimitePagto), true);
      break;
    // A change of the title's value goes to the same field as the nominal value: sending it
    // without the value would leave the bank nothing to change.
    case toRemessaAlterarValorTitulo:
    case toRemessaAlteracaoValorNominal:
      if (t.ValorDocumento() > Currency()) corpo->AddPair("valor_titulo", DecimalItau(t.ValorDocumento(), 2), true);
      break;
    default:
      break;
  }
  return corpo->ToJSON();
}

// ---- Reader ---------------------------------------------------------------------------------

namespace {

// The object member; a missing one ends the reading of the reply.
TOrvoJSONObject& ObjetoItau(TOrvoJSONObject& pai, std::string_view nome) {
  TOrvoJSONObject* o = pai.GetAsJSONObject(nome);
  if (o == nullptr) throw EOrvoBoleto("Objeto ausente na resposta: " + std::string(nome));
  return *o;
}

// A member of a reply read by `ler`: an absent or empty member is no value (0); text that `ler`
// cannot read stops the reading of the reply naming the member, never taken as 0 or as no date.
template <class Leitor>
auto LidoItau(const std::string& texto, std::string_view campo, Leitor ler) -> decltype(ler(texto)) {
  if (rtl::TrimView(texto).empty()) return 0;
  try {
    return ler(texto);
  } catch (const std::exception&) {
    throw foundation::EOrvoInformacaoInvalida(std::string(campo), texto);
  }
}

// "yyyy-mm-dd".
rtl::TDateTime DataRespostaItau(const std::string& texto, std::string_view campo) {
  return LidoItau(texto, campo, [](const std::string& t) { return foundation::TextoParaDataHora(t, "YYYY-MM-DD"); });
}

// A date written with "-" or "/" in year-month-day order.
rtl::TDateTime DataLivreItau(const std::string& texto, std::string_view campo) {
  return LidoItau(texto, campo, [](std::string t) {
    for (char& c : t)
      if (c == '-') c = '/';
    return foundation::TextoLivreParaData(t, "YYYY/MM/DD");
  });
}

// An ISO date-time.
rtl::TDateTime DataHoraItau(const std::string& texto, std::string_view campo) {
  return LidoItau(texto, campo, [](const std::string& t) { return foundation::IsoParaDataHora(t); });
}

// A decimal text of a reply, read with "." as the decimal point whatever the host's settings.
double NumeroItau(const std::string& texto, std::string_view campo) {
  return LidoItau(texto, campo, [](const std::string& t) { return foundation::ConverterTextoEmFloat(t); });
}

Currency MoedaItau(TOrvoJSONObject& o, std::string_view nome) { return Currency::DeEscalado(o.GetAsCurrency(nome)); }

void RejeitarItau(TOrvoBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem) {
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = codigo;
  rej->Mensagem = mensagem;
}

// The payer of a slip: its "pessoa" (name, document by person type) and "endereco".
void PagadorItau(TOrvoJSONObject& pagador, TOrvoBoletoSacadoRet& sacado) {
  TOrvoJSONObject& pessoa = ObjetoItau(pagador, "pessoa");
  sacado.NomeSacado = pessoa.GetAsString("nome_pessoa");
  if (sacado.NomeSacado.empty()) sacado.NomeSacado = pagador.GetAsString("nome_razao_social_pagador");
  TOrvoJSONObject& tipo = ObjetoItau(pessoa, "tipo_pessoa");
  sacado.CNPJCPF = tipo.GetAsString("codigo_tipo_pessoa") == "F"
                       ? tipo.GetAsString("numero_cadastro_pessoa_fisica")
                       : tipo.GetAsString("numero_cadastro_nacional_pessoa_juridica");
  TOrvoJSONObject& endereco = ObjetoItau(pagador, "endereco");
  sacado.Logradouro = endereco.GetAsString("nome_logradouro");
  sacado.Bairro = endereco.GetAsString("nome_bairro");
  sacado.Cidade = endereco.GetAsString("nome_cidade");
  sacado.UF = endereco.GetAsString("sigla_UF");
  sacado.CEP = endereco.GetAsString("numero_CEP");
}

// One individual slip of a detail or list reply: situation, numbers, due date and value.
void IndividualItau(TOrvoJSONObject& item, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  t.EstadoTituloCobranca = item.GetAsString("situacao_geral_boleto");
  t.CodigoEstadoTituloCobranca = CodigoSituacaoItauAPI(MaiusculasItau(t.EstadoTituloCobranca));
  t.NossoNumero = item.GetAsString("numero_nosso_numero");
  t.Vencimento = DataRespostaItau(item.GetAsString("data_vencimento"), "data_vencimento");
  t.SeuNumero = item.GetAsString("texto_seu_numero");
  t.CodBarras = item.GetAsString("codigo_barras");
  t.LinhaDig = item.GetAsString("numero_linha_digitavel");
  t.ValorDocumento = MoedaItau(item, "valor_titulo");
  id.CodBarras = t.CodBarras;
  id.LinhaDig = t.LinhaDig;
  id.NossoNum = t.NossoNumero;
}

// The write-off of a slip; a write-off because the slip was paid changes its situation.
void BaixaItau(TOrvoJSONObject& dado, TOrvoBoletoTituloRet& t, bool dataHora) {
  TOrvoJSONObject* baixa = dado.GetAsJSONObject("baixa");
  if (baixa == nullptr) return;
  std::string data = baixa->GetAsString("data_inclusao_alteracao_baixa");
  t.DataBaixa = dataHora ? DataHoraItau(data, "data_inclusao_alteracao_baixa")
                         : DataRespostaItau(data, "data_inclusao_alteracao_baixa");
  std::string motivo = baixa->GetAsString("motivo_baixa");
  t.Mensagem().SetText(motivo);
  if (MaiusculasItau(motivo) == "BAIXA POR TER SIDO LIQUIDADO") {
    t.EstadoTituloCobranca = MaiusculasItau(motivo);
    t.CodigoEstadoTituloCobranca = CodigoSituacaoItauAPI(t.EstadoTituloCobranca);
  }
}

// A reply that could not be read is no success: one rejection with the HTTP status and the
// cause (no JSON object at all, or a part of it missing).
void IlegivelItau(TOrvoBoletoRetornoWS& r, int status, const std::unique_ptr<TOrvoJSONObject>& json,
                  const std::exception& e) {
  RejeitarItau(r, std::to_string(status), json ? e.what() : "Resposta do Webservices não é um JSON Válido");
}

// "total" pages and the current "page" of a reply; false when either is no whole number.
bool PaginasItau(TOrvoJSONObject& paginacao, int64_t& total, int64_t& pagina) {
  std::string t = paginacao.GetAsString("total_pages"), p = paginacao.GetAsString("page");
  if (!foundation::ContemSoDigitos(t) || !foundation::ContemSoDigitos(p) || t.size() > 9 || p.size() > 9) return false;
  total = InteiroItau(t);
  pagina = InteiroItau(p);
  return true;
}

}  // namespace

bool TRetornoEnvio_Itau_API::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOrvoWebService& ws = FOrvoBoleto.Configuracoes().WebService();
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = ws.Operacao;
  if (FOrvoTitulo) ARetornoWS.DadosRet().IDBoleto().NossoNum = FOrvoTitulo->NossoNumero();
  if (rtl::TrimView(FRetWS).empty()) return true;
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(FRetWS);
    ARetornoWS.JSON = json->ToJSON();
    if (FHTTPResultCode > 299) {
      if (json->IsJSONObject("error")) {
        TOrvoJSONObject& erro = ObjetoItau(*json, "error");
        RejeitarItau(ARetornoWS, erro.GetAsString("codigo"), erro.GetAsString("mensagem"));
      }
      std::string codigo = json->GetAsString("codigo"), mensagem = json->GetAsString("mensagem");
      std::string codigoErro = json->GetAsString("codigo_erro"), mensagemErro = json->GetAsString("mensagem_erro");
      if (!codigo.empty() || !mensagem.empty() || !codigoErro.empty() || !mensagemErro.empty()) {
        ARetornoWS.CodRetorno = codigo;
        int64_t numero = InteiroItau(codigo);
        if (numero < 1 && InteiroItau(codigoErro) > 0) RejeitarItau(ARetornoWS, codigoErro, mensagemErro);
        if (numero >= 1) {
          ARetornoWS.MsgRetorno = mensagem;
          RejeitarItau(ARetornoWS, codigo, mensagem);
          TOrvoJSONArray& campos = *json->GetAsJSONArray("campos");
          for (int i = 0; i < campos.Count(); ++i) {
            TOrvoJSONObject& campo = *campos.GetItemAsJSONObject(i);
            TOrvoBoletoRejeicao* rej = ARetornoWS.CriarRejeicaoLista();
            rej->Codigo = campo.GetAsString("codigo");
            rej->Versao = campo.GetAsString("versao");
            rej->Mensagem = campo.GetAsString("mensagem");
            rej->Ocorrencia = campo.GetAsString("ocorrencia");
            rej->Valor = campo.GetAsString("valor");
          }
        }
      }
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;

    TOrvoBoletoTituloRet& t = ARetornoWS.DadosRet().TituloRet();
    TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
    if (ws.Operacao == tpInclui) {
      TOrvoJSONObject& boleto =
          json->ValueExists("data") ? ObjetoItau(ObjetoItau(*json, "data"), "dado_boleto") : ObjetoItau(*json, "dado_boleto");
      t.Carteira = boleto.GetAsString("codigo_carteira");
      t.ValorDocumento = NumeroItau(boleto.GetAsString("valor_total_titulo"), "valor_total_titulo") / 100;
      t.EspecieDoc = boleto.GetAsString("codigo_especie");
      t.DataDocumento = DataRespostaItau(boleto.GetAsString("data_emissao"), "data_emissao");
      t.CodigoCanalTituloCobranca = boleto.GetAsString("descricao_instrumento_cobranca");
      if (boleto.IsJSONObject("pagador")) PagadorItau(ObjetoItau(boleto, "pagador"), t.Sacado());
      if (boleto.IsJSONObject("sacador_avalista")) {
        TOrvoJSONObject& sacador = ObjetoItau(boleto, "sacador_avalista");
        t.SacadoAvalista().CNPJCPF = sacador.GetAsString("numero_cadastro_pessoa_fisica");
        t.SacadoAvalista().NomeAvalista = sacador.GetAsString("nome_pessoa");
        if (t.SacadoAvalista().NomeAvalista.empty())
          t.SacadoAvalista().NomeAvalista = sacador.GetAsString("nome_fantasia");
      }
      TOrvoJSONArray& individuais = *boleto.GetAsJSONArray("dados_individuais_boleto");
      for (int i = 0; i < individuais.Count(); ++i) {
        TOrvoJSONObject& item = *individuais.GetItemAsJSONObject(i);
        id.IDBoleto = item.GetAsString("id_boleto_individual");
        id.CodBarras = item.GetAsString("codigo_barras");
        id.LinhaDig = item.GetAsString("numero_linha_digitavel");
        id.NossoNum = item.GetAsString("numero_nosso_numero");
        if (id.NossoNum.empty() && FOrvoTitulo) id.NossoNum = FOrvoTitulo->NossoNumero();
        t.Vencimento = DataRespostaItau(item.GetAsString("data_vencimento"), "data_vencimento");
        t.NossoNumero = id.NossoNum;
        t.SeuNumero = item.GetAsString("texto_seu_numero");
        t.CodBarras = item.GetAsString("codigo_barras");
        t.LinhaDig = item.GetAsString("numero_linha_digitavel");
        t.DataProcessamento = DataRespostaItau(item.GetAsString("data_processamento"), "data_processamento");
        t.UsoBanco = item.GetAsString("uso_banco");
        t.ValorDesconto = NumeroItau(item.GetAsString("valor_desconto"), "valor_desconto");
        t.ValorDespesaCobranca = NumeroItau(item.GetAsString("valor_outra_deducao"), "valor_outra_deducao");
        t.ValorMoraJuros = NumeroItau(item.GetAsString("valor_juro_multa"), "valor_juro_multa");
        t.ValorOutrosCreditos = NumeroItau(item.GetAsString("valor_outro_acrescimo"), "valor_outro_acrescimo");
        t.ValorPago = NumeroItau(item.GetAsString("valor_total_cobrado"), "valor_total_cobrado");
        t.ValorDocumento = NumeroItau(item.GetAsString("valor_titulo"), "valor_titulo");
        t.Informativo().Add(item.GetAsString("texto_informacao_cliente_beneficiario"));
        t.Mensagem().Add(item.GetAsString("local_pagamento"));
      }
      if (json->IsJSONObject("data")) {
        TOrvoJSONObject& data = ObjetoItau(*json, "data");
        if (data.IsJSONObject("dados_qrcode")) {
          TOrvoJSONObject& qr = ObjetoItau(data, "dados_qrcode");
          t.EMV = qr.GetAsString("emv");
          t.TxId = qr.GetAsString("txid");
          t.UrlPix = qr.GetAsString("location");
          t.URL = t.UrlPix;
        }
      }
    } else if (ws.Operacao == tpConsultaDetalhe) {
      TOrvoJSONArray& lista = json->ValueExists("data") ? *json->GetAsJSONArray("data") : *json->GetAsJSONArray("dado_boleto");
      if (lista.Count() == 0) {
        RejeitarItau(ARetornoWS, "00", kListaVaziaItau);
        return true;
      }
      TOrvoJSONObject& ultimo = *lista.GetItemAsJSONObject(lista.Count() - 1);
      id.IDBoleto = ultimo.GetAsString("id_boleto");
      TOrvoJSONObject& dado = ObjetoItau(ultimo, "dado_boleto");
      t.DataRegistro = DataLivreItau(dado.GetAsString("data_emissao"), "data_emissao");
      t.DataDocumento = t.DataRegistro;
      t.ValorAbatimento = MoedaItau(dado, "valor_abatimento");
      t.CodigoCanalTituloCobranca = dado.GetAsString("descricao_instrumento_cobranca");
      if (dado.IsJSONObject("qrcode_pix")) t.EMV = ObjetoItau(dado, "qrcode_pix").GetAsString("emv");
      TOrvoJSONArray& individuais = *dado.GetAsJSONArray("dados_individuais_boleto");
      for (int i = 0; i < individuais.Count(); ++i) IndividualItau(*individuais.GetItemAsJSONObject(i), ARetornoWS);
      TOrvoJSONArray& pagamentos = *dado.GetAsJSONArray("pagamentos_cobranca");
      for (int i = 0; i < pagamentos.Count(); ++i) {
        TOrvoJSONObject& p = *pagamentos.GetItemAsJSONObject(i);
        t.DataProcessamento = DataHoraItau(p.GetAsString("data_inclusao_pagamento"), "data_inclusao_pagamento");
        t.DataCredito = t.DataProcessamento;
        t.ValorPago = NumeroItau(p.GetAsString("valor_pago_total_cobranca"), "valor_pago_total_cobranca");
        t.ValorMulta = NumeroItau(p.GetAsString("valor_pago_multa_cobranca"), "valor_pago_multa_cobranca");
        t.ValorMoraJuros = NumeroItau(p.GetAsString("valor_pago_juro_cobranca"), "valor_pago_juro_cobranca");
        t.ValorDesconto = NumeroItau(p.GetAsString("valor_pago_desconto_cobranca"), "valor_pago_desconto_cobranca");
        t.ValorAbatimento = NumeroItau(p.GetAsString("valor_pago_abatimento_cobranca"), "valor_pago_abatimento_cobranca");
        if (t.ValorPago > t.ValorDocumento) t.ValorOutrasDespesas = t.ValorPago - t.ValorDocumento;
      }
      TOrvoJSONArray& historico = *dado.GetAsJSONArray("historico");
      for (int i = 0; i < historico.Count(); ++i) {
        TOrvoJSONObject& h = *historico.GetItemAsJSONObject(i);
        if (MaiusculasItau(h.GetAsString("operacao")) == "TITULO LIQUIDADO" && t.DataCredito > 0) {
          t.DataMovimento = t.DataCredito;
          t.DataCredito = DataLivreItau(h.GetAsString("data"), "data");
        }
      }
      BaixaItau(dado, t, true);
    }
    return true;
  } catch (const std::exception& e) {
    IlegivelItau(ARetornoWS, FHTTPResultCode, json, e);
    return false;
  }
}

bool TRetornoEnvio_Itau_API::LerListaRetorno() {
  TOrvoWebService& ws = FOrvoBoleto.Configuracoes().WebService();
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  if (rtl::TrimView(FRetWS).empty()) {
    static const std::pair<int, const char*> kStatus[] = {
        {401, "Usuário não autenticado."},
        {403, "Acesso não autorizado."},
        {404, "O servidor não conseguiu encontrar o recurso solicitado."},
        {405, "Método não permitido."},
        {422, "Erro na execução da solicitação."},
        {428, "Pré-requisito necessário."},
        {500, "Erro inesperado."},
        {501, "Não implementado."}};
    for (const auto& [status, mensagem] : kStatus)
      if (FHTTPResultCode == status) RejeitarItau(*r, std::to_string(status), mensagem);
    if (FHTTPResultCode == 503) {
      TOrvoBoletoRejeicao* rej = r->CriarRejeicaoLista();
      rej->Codigo = "503";
      rej->Versao = "ERRO INTERNO ITAU";
      rej->Mensagem =
          "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais "
          "tarde.";
      rej->Ocorrencia = "ERRO INTERNO nos servidores do Banco do Itaú.";
    }
    return true;
  }
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(FRetWS);
    TOrvoBoletoWSFiltroConsulta& filtro = ws.Filtro();
    if (filtro.indicadorSituacao != isbNenhum) {
      if (FHTTPResultCode > 299) {
        TOrvoJSONArray& mensagens = *json->GetAsJSONArray("messages");
        for (int i = 0; i < mensagens.Count(); ++i) {
          TOrvoJSONObject& m = *mensagens.GetItemAsJSONObject(i);
          RejeitarItau(*r, m.GetAsString("codigo"), m.GetAsString("mensagem"));
          TOrvoJSONArray& campos = *m.GetAsJSONArray("campos");
          for (int k = 0; k < campos.Count(); ++k) {
            TOrvoJSONObject& c = *campos.GetItemAsJSONObject(k);
            RejeitarItau(*r, c.GetAsString("codigo"), c.GetAsString("mensagem"));
          }
        }
        std::string codigo = json->GetAsString("codigo");
        if (!codigo.empty()) {
          RejeitarItau(*r, codigo, json->GetAsString("mensagem"));
          r->MsgRetorno = json->GetAsString("mensagem");
          TOrvoJSONArray& campos = *json->GetAsJSONArray("campos");
          for (int k = 0; k < campos.Count(); ++k) {
            TOrvoJSONObject& c = *campos.GetItemAsJSONObject(k);
            RejeitarItau(*r, codigo,
                         "Campo: " + c.GetAsString("campo") + ", Mensagem " + c.GetAsString("mensagem") + ", Valor " +
                             c.GetAsString("valor"));
          }
        }
      }
      if (r->ListaRejeicao().Count() > 0) return true;
      if (json->IsJSONObject("pagination")) {
        int64_t total = 0, pagina = 0;
        bool continua = PaginasItau(ObjetoItau(*json, "pagination"), total, pagina) && total - pagina - 1 > 0;
        r->indicadorContinuidade = continua;
        r->proximoIndice = continua ? static_cast<int>(pagina + 1) : 0;
      }
      std::vector<std::string> aceitos;
      if (filtro.indicadorSituacao == isbBaixado)
        aceitos = {"L", "BA", "BC", "BL", "TS", "TM", "LC", "B"};
      else if (filtro.indicadorSituacao == isbCancelado && FOrvoBoleto.Cedente().CedenteWS().IndicadorPix)
        aceitos = {"L", "BL", "TM", "TS", "LC"};
      else if (filtro.indicadorSituacao == isbCancelado)
        aceitos = {"BA", "B", "BAIXADO"};
      TOrvoJSONArray& dados = *json->GetAsJSONArray("data");
      bool algum = false;
      for (int i = 0; i < dados.Count(); ++i) {
        TOrvoJSONObject& item = *dados.GetItemAsJSONObject(i);
        std::string status = MaiusculasItau(item.GetAsString("codigo_status"));
        if (!foundation::TextoEstaEm(status, aceitos)) continue;
        if (algum) r = FOrvoBoleto.CriarRetornoWebNaLista();
        algum = true;
        TOrvoBoletoTituloRet& t = r->DadosRet().TituloRet();
        TOrvoBoletoIDBoleto& id = r->DadosRet().IDBoleto();
        id.IDBoleto = item.GetAsString("nosso_numero");
        t.EstadoTituloCobranca = DescricaoSituacaoItauAPI(status);
        t.CodigoEstadoTituloCobranca = CodigoSituacaoItauAPI(status);
        t.NossoNumero = item.GetAsString("nosso_numero");
        t.SeuNumero = item.GetAsString("seu_numero");
        t.Vencimento = DataRespostaItau(item.GetAsString("data_vencimento"), "data_vencimento");
        t.CodBarras.clear();
        t.LinhaDig.clear();
        id.CodBarras.clear();
        id.LinhaDig.clear();
        id.NossoNum = t.NossoNumero;
        t.ValorDocumento = MoedaItau(item, "valor_titulo");
        t.DataProcessamento = DataRespostaItau(item.GetAsString("data_movimentacao"), "data_movimentacao");
        t.DataMovimento = t.DataProcessamento;
        t.DataCredito = t.DataProcessamento;
        t.DataDocumento = DataRespostaItau(item.GetAsString("data_inclusao_titulo_cobranca"), "data_inclusao_titulo_cobranca");
        t.DataRegistro = t.DataDocumento;
        t.UsoBanco = item.GetAsString("uso_banco");
        TOrvoJSONArray& operacoes = *item.GetAsJSONArray("operacoes_cobranca");
        for (int k = 0; k < operacoes.Count(); ++k) {
          TOrvoJSONObject& op = *operacoes.GetItemAsJSONObject(k);
          std::string descricao = MaiusculasItau(op.GetAsString("descricao"));
          Currency valor = MoedaItau(op, "valor");
          if (valor < Currency()) valor = -valor;
          if (descricao == "TARIFA DE COBRANÇA") t.ValorTarifa = valor.ToDouble();
          else if (descricao == "JUROS") t.ValorMoraJuros = valor;
          else if (descricao == "MULTA") t.ValorMulta = valor;
          else if (descricao == "DESCONTOS") t.ValorDesconto = valor;
        }
        t.ValorRecebido = MoedaItau(item, "valor_liquido_lancado");
        t.ValorPago = Currency(t.ValorTarifa) + t.ValorRecebido;
      }
      if (!algum) RejeitarItau(*r, "00", kListaVaziaItau);
      return true;
    }

    if (FHTTPResultCode > 299) {
      std::string codigo = json->GetAsString("codigo"), mensagem = json->GetAsString("mensagem");
      if (!codigo.empty() || !mensagem.empty()) {
        int64_t numero = InteiroItau(codigo);
        FCodRetorno = static_cast<int32_t>(numero);
        RejeitarItau(*r, std::to_string(numero), mensagem);
        return true;
      }
    }
    if (json->IsJSONObject("page")) {
      int64_t total = 0, pagina = 0;
      bool continua = PaginasItau(ObjetoItau(*json, "page"), total, pagina) && total - pagina > 0;
      r->indicadorContinuidade = continua;
      r->proximoIndice = continua ? static_cast<int>(pagina + 1) : 0;
    }
    TOrvoJSONArray& dados = *json->GetAsJSONArray("data");
    if (dados.Count() == 0) RejeitarItau(*r, "00", kListaVaziaItau);
    for (int i = 0; i < dados.Count(); ++i) {
      if (i > 0) r = FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoJSONObject& item = *dados.GetItemAsJSONObject(i);
      TOrvoBoletoTituloRet& t = r->DadosRet().TituloRet();
      r->DadosRet().IDBoleto().IDBoleto = item.GetAsString("id_boleto");
      TOrvoJSONObject& dado = ObjetoItau(item, "dado_boleto");
      t.DataRegistro = DataLivreItau(dado.GetAsString("data_emissao"), "data_emissao");
      TOrvoJSONArray& individuais = *dado.GetAsJSONArray("dados_individuais_boleto");
      for (int k = 0; k < individuais.Count(); ++k) {
        TOrvoJSONObject& ind = *individuais.GetItemAsJSONObject(k);
        IndividualItau(ind, *r);
        t.DataProcessamento = DataRespostaItau(ind.GetAsString("data_processamento"), "data_processamento");
        t.UsoBanco = ind.GetAsString("uso_banco");
        t.ValorDesconto = MoedaItau(ind, "valor_desconto");
        t.ValorDespesaCobranca = MoedaItau(ind, "valor_outra_deducao");
        t.ValorMoraJuros = MoedaItau(ind, "valor_juro_multa");
        t.ValorOutrosCreditos = MoedaItau(ind, "valor_outro_acrescimo");
        t.Informativo().Add(ind.GetAsString("texto_informacao_cliente_beneficiario"));
        t.Mensagem().Add(ind.GetAsString("local_pagamento"));
      }
      if (dado.IsJSONObject("pagador") && ObjetoItau(dado, "pagador").IsJSONObject("pessoa"))
        PagadorItau(ObjetoItau(dado, "pagador"), t.Sacado());
      TOrvoJSONArray& pagamentos = *dado.GetAsJSONArray("pagamentos_cobranca");
      for (int k = 0; k < pagamentos.Count(); ++k) {
        TOrvoJSONObject& p = *pagamentos.GetItemAsJSONObject(k);
        t.DataMovimento = DataRespostaItau(p.GetAsString("data_inclusao_pagamento"), "data_inclusao_pagamento");
        t.DataProcessamento = t.DataMovimento;
        t.ValorPago = MoedaItau(p, "valor_pago_total_cobranca");
      }
      if (dado.IsJSONObject("qrcode_pix")) t.EMV = ObjetoItau(dado, "qrcode_pix").GetAsString("emv");
      BaixaItau(dado, t, false);
    }
    return true;
  } catch (const std::exception& e) {
    IlegivelItau(*r, FHTTPResultCode, json, e);
    return false;
  }
}

TRespostaEsperadaREST TRetornoEnvio_Itau_API::RespostaEsperada(TOperacao AOperacao) const {
  if (AOperacao == tpInclui || AOperacao == tpConsultaDetalhe) {
    // The individual slips of the registered slip ("dado_boleto", in "data" or not), or of each
    // slip a detail lists ("data" or "dado_boleto", each with its "dado_boleto" and its id).
    TRespostaEsperadaREST r;
    if (AOperacao == tpInclui) {
      r.Chaves = ChavesEmREST({"data.dado_boleto.dados_individuais_boleto", "dado_boleto.dados_individuais_boleto"},
                              {"numero_nosso_numero", "numero_linha_digitavel", "codigo_barras", "id_boleto_individual"});
    } else {
      r.Chaves = ChavesEmREST({"data.dado_boleto.dados_individuais_boleto", "dado_boleto.dado_boleto.dados_individuais_boleto"},
                              {"numero_nosso_numero", "numero_linha_digitavel", "codigo_barras", "situacao_geral_boleto"});
      r.Chaves.push_back("data.id_boleto|dado_boleto.id_boleto");
    }
    r.ChaveNossoNumero = r.Chaves.front();
    return r;
  }
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
