// boleto/ws/ws_sicoob_v3.cpp — the Sicoob version 3 writer and reader, and the pieces both
// Sicoob versions share.
#include "boleto/ws/ws_sicoob_v3.h"
#include "foundation/net/http_client.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kRespostaSemConteudoSicoob = "A requisição foi processada com êxito e não está retornando conteúdo.";
constexpr const char* kOrdemListaSicoob = "Para sicoob seguir a ordem para o processo de consulta em lista";

std::string DataV3Sicoob(rtl::TDateTime data) { return foundation::DataParaTexto(data, "yyyy-mm-dd"); }

std::string AparadoSicoob(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

bool StatusSucessoSicoob(int status) { return status >= 200 && status <= 299; }

Currency MoedaSicoob(const TOrvoJSONObject& json, std::string_view nome) {
  return Currency::DeEscalado(json.GetAsCurrency(nome));
}

void RejeitarSicoob(TOrvoBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem) {
  TOrvoBoletoRejeicao* rejeicao = r.CriarRejeicaoLista();
  rejeicao->Codigo = codigo;
  rejeicao->Mensagem = mensagem;
}

// A bank error the reply does not explain (an empty body, or no message in it) still is an
// error: its status and the body as it came.
void RejeitarStatusSicoob(TOrvoBoletoRetornoWS& r, int status, const std::string& resposta) {
  RejeitarSicoob(r, std::to_string(status),
                 resposta.empty() ? "HTTP_Code=" + std::to_string(status) + " sem conteúdo na resposta" : resposta);
}

}  // namespace

// ---- Shared pieces --------------------------------------------------------------------------

TEnderecoSicoob& EnderecoSicoob() {
  static TEnderecoSicoob endereco;
  return endereco;
}

std::string URLTokenSicoob() {
  return EnderecoSicoob().URLAutenticacao + "/auth/realms/cooperado/protocol/openid-connect/token";
}

std::string ChaveTituloSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo* ATitulo) {
  if (ATitulo == nullptr) return "";
  return foundation::RemoverZerosIniciais(foundation::FiltrarDigitos(ATitulo->NossoNumero()) +
                                          ABoleto.Banco().CalcularDigitoVerificador(*ATitulo));
}

bool TemNossoNumeroSicoob(TOrvoTitulo& ATitulo) {
  return foundation::FiltrarDigitos(ATitulo.NossoNumero()).find_first_not_of('0') != std::string::npos;
}

std::string NossoNumeroImpressoSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo) {
  return foundation::FiltrarDigitos(ABoleto.Banco().MontarCampoNossoNumero(ATitulo));
}

int32_t InteiroSicoob(const std::string& ATexto, int32_t APadrao, std::string_view ACampo) {
  const std::string texto = rtl::Trim(ATexto);
  if (texto.empty()) return APadrao;
  int32_t valor = 0;
  if (!foundation::ContemSoDigitos(texto) || !rtl::TryStrToInt(texto, valor))
    throw EOrvoBoleto("Sicoob: " + std::string(ACampo) + " \"" + ATexto + "\" não é um número");
  return valor;
}

double ValorAposRealSicoob(const std::string& ATexto, std::string_view ACampo) {
  size_t i = ATexto.find("R$");
  if (i == std::string::npos) return 0;
  try {
    return foundation::ConverterTextoEmFloat(rtl::Trim(ATexto.substr(i + 2)));
  } catch (const std::exception&) {
    throw foundation::EOrvoInformacaoInvalida(std::string(ACampo), ATexto);
  }
}

std::string SeuNumeroSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo) {
  if (!ATitulo.NumeroDocumento.empty()) return ATitulo.NumeroDocumento;
  if (!ATitulo.SeuNumero.empty()) return ATitulo.SeuNumero;
  return NossoNumeroImpressoSicoob(ABoleto, ATitulo);
}

std::string IdentificacaoEmpresaSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo) {
  if (!ATitulo.SeuNumero.empty()) return ATitulo.SeuNumero;
  return NossoNumeroImpressoSicoob(ABoleto, ATitulo);
}

void AdicionarDescontosSeguintesSicoob(TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData) {
  if (ATitulo.DataDesconto2 > 0) {
    AJSON.AddPair("dataSegundoDesconto", AData(ATitulo.DataDesconto2), true);
    AJSON.AddPairGeneralNumber("valorSegundoDesconto", ATitulo.ValorDesconto2.ToDouble());
  }
  if (ATitulo.DataDesconto3 > 0) {
    AJSON.AddPair("dataTerceiroDesconto", AData(ATitulo.DataDesconto3), true);
    AJSON.AddPairGeneralNumber("valorTerceiroDesconto", ATitulo.ValorDesconto3.ToDouble());
  }
}

void AdicionarDescontosSicoob(TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData) {
  switch (ATitulo.TipoDesconto) {
    case tdNaoConcederDesconto:
      AJSON.AddPair("tipoDesconto", int32_t{0}, true);
      return;
    case tdCancelamentoDesconto:
      break;
    default:
      AJSON.AddPair("tipoDesconto", static_cast<int32_t>(ATitulo.TipoDesconto), true);
      AJSON.AddPair("dataPrimeiroDesconto", AData(ATitulo.DataDesconto), true);
      AJSON.AddPairGeneralNumber("valorPrimeiroDesconto", ATitulo.ValorDesconto.ToDouble());
      break;
  }
  AdicionarDescontosSeguintesSicoob(AJSON, ATitulo, AData);
}

void AdicionarJurosSicoob(TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData) {
  if (ATitulo.CodigoMora().empty())
    ATitulo.SetCodigoMora(ATitulo.CodigoMoraJuros == cjValorDia     ? "1"
                          : ATitulo.CodigoMoraJuros == cjTaxaMensal ? "2"
                                                                    : "3");
  int32_t codigo = InteiroSicoob(ATitulo.CodigoMora(), 0, "CodigoMora");
  if (codigo == 0 || codigo == 3) {
    AJSON.AddPair("tipoJurosMora", int32_t{3}, true);
    AJSON.AddPairGeneralNumber("valorJurosMora", 0);
  } else if (codigo == 1 || codigo == 2) {
    AJSON.AddPair("tipoJurosMora", codigo, true);
    AJSON.AddPair("dataJurosMora", AData(ATitulo.DataMoraJuros), true);
    AJSON.AddPairGeneralNumber("valorJurosMora", ATitulo.ValorMoraJuros);
  }
}

void AdicionarMultaSicoob(TOrvoJSONObject& AJSON, TOrvoTitulo& ATitulo, const TDataSicoob& AData) {
  if (ATitulo.PercentualMulta > 0) {
    AJSON.AddPair("tipoMulta", int32_t{ATitulo.MultaValorFixo ? 1 : 2}, true);
    AJSON.AddPair("dataMulta", AData(ATitulo.DataMulta > 0 ? ATitulo.DataMulta : ATitulo.DataMoraJuros), true);
    AJSON.AddPairGeneralNumber("valorMulta", ATitulo.PercentualMulta);
  } else {
    AJSON.AddPair("tipoMulta", int32_t{0}, true);
    AJSON.AddPairGeneralNumber("valorMulta", 0);
  }
}

std::string CorpoInclusaoSicoob(TOrvoBoleto& ABoleto, TOrvoTitulo& ATitulo, bool AVersao2, const TDataSicoob& AData) {
  TOrvoTitulo& t = ATitulo;
  TOrvoCedente& cedente = ABoleto.Cedente();
  TOrvoJSONObject json;
  json.AddPair(AVersao2 ? "numeroContrato" : "numeroCliente", InteiroSicoob(cedente.CodigoCedente, 0, "CodigoCedente"), true);
  json.AddPair(AVersao2 ? "modalidade" : "codigoModalidade", InteiroSicoob(cedente.Modalidade, 1, "Modalidade"), true);
  // The account and its digit as one number: one that is no number is refused naming it.
  const std::string conta = rtl::Trim(cedente.Conta()) + rtl::Trim(cedente.ContaDigito);
  int64_t numero_conta = 0;
  if (!foundation::ContemSoDigitos(conta) || !rtl::TryStrToInt64(conta, numero_conta))
    throw EOrvoBoleto("Sicoob: Conta \"" + conta + "\" não é um número");
  json.AddPair("numeroContaCorrente", numero_conta, true);
  json.AddPair(AVersao2 ? "especieDocumento" : "codigoEspecieDocumento", t.EspecieDoc, true);
  json.AddPair("dataEmissao", AData(t.DataDocumento), true);
  // A title without a nosso número (or of zeros) has the bank number the slip.
  if (TemNossoNumeroSicoob(t)) {
    int64_t nosso = 0;
    if (!rtl::TryStrToInt64(NossoNumeroImpressoSicoob(ABoleto, t), nosso)) nosso = 0;
    json.AddPair("nossoNumero", nosso, true);
  }
  json.AddPair("seuNumero", SeuNumeroSicoob(ABoleto, t), true);
  json.AddPair("identificacaoBoletoEmpresa", IdentificacaoEmpresaSicoob(ABoleto, t), true);
  int32_t emissao = cedente.ResponEmissao == tbBancoEmite ? 1 : 2;
  json.AddPair("identificacaoEmissaoBoleto", emissao, true);
  json.AddPair("identificacaoDistribuicaoBoleto", emissao, true);
  json.AddPairGeneralNumber("valor", t.ValorDocumento().ToDouble());
  json.AddPair("dataVencimento", AData(t.Vencimento()), true);
  if (t.DataLimitePagto != 0) json.AddPair("dataLimitePagamento", AData(t.DataLimitePagto), true);
  json.AddPair("numeroParcela", t.Parcela > 0 ? t.Parcela : 1, true);
  json.AddPair("aceite", t.Aceite == atSim);
  if (t.DataProtesto() > 0) {
    json.AddPair("codigoProtesto", int32_t{t.TipoDiasProtesto() == diUteis ? 2 : 1}, true);
    json.AddPair("numeroDiasProtesto", foundation::TruncarCorrigido(t.DataProtesto() - t.Vencimento()), true);
  }
  if (t.DiasDeNegativacao() > 0) {
    json.AddPair("codigoNegativacao", int32_t{2}, true);
    json.AddPair("numeroDiasNegativacao", t.DiasDeNegativacao(), true);
  }
  AdicionarDescontosSicoob(json, t, AData);
  if (AVersao2 ? t.ValorAbatimento != Currency() : t.ValorAbatimento > Currency())
    json.AddPairGeneralNumber("valorAbatimento", t.ValorAbatimento.ToDouble());
  AdicionarJurosSicoob(json, t, AData);
  AdicionarMultaSicoob(json, t, AData);

  TOrvoSacado& sacado = t.Sacado();
  auto pagador = std::make_unique<TOrvoJSONObject>();
  pagador->AddPair("numeroCpfCnpj", foundation::AlfanumericoMaiusculo(sacado.CNPJCPF), true);
  pagador->AddPair("nome", sacado.NomeSacado, true);
  pagador->AddPair("endereco", sacado.Logradouro + " " + sacado.Numero, true);
  pagador->AddPair("bairro", sacado.Bairro, true);
  pagador->AddPair("cidade", sacado.Cidade, true);
  pagador->AddPair("cep", foundation::FiltrarDigitos(sacado.CEP), true);
  pagador->AddPair("uf", sacado.UF, true);
  if (!sacado.Email.empty()) {
    if (AVersao2)
      pagador->AddPair("email", std::vector<std::string>{sacado.Email});
    else
      pagador->AddPair("email", sacado.Email, true);
  }
  json.AddPair("pagador", std::move(pagador));

  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  if (!avalista.CNPJCPF.empty()) {
    auto final = std::make_unique<TOrvoJSONObject>();
    final->AddPair("nome", avalista.NomeAvalista, true);
    final->AddPair("numeroCpfCnpj", foundation::AlfanumericoMaiusculo(avalista.CNPJCPF), true);
    json.AddPair("beneficiarioFinal", std::move(final));
  }
  if (!t.Instrucao1.empty()) {
    std::vector<std::string> mensagens;
    for (const std::string* m : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3, &t.Instrucao4, &t.Instrucao5})
      if (!m->empty()) mensagens.push_back(*m);
    if (AVersao2) {
      auto instrucao = std::make_unique<TOrvoJSONObject>();
      instrucao->AddPair("tipoInstrucao", int32_t{1}, true);
      instrucao->AddPair("mensagens", mensagens);
      json.AddPair("mensagensInstrucao", std::move(instrucao));
    } else {
      json.AddPair("mensagensInstrucao", mensagens);
    }
  }
  json.AddPair("gerarPdf", false);
  json.AddPair("codigoCadastrarPIX", int32_t{cedente.CedenteWS().IndicadorPix ? 1 : 0}, true);
  int32_t contrato = InteiroSicoob(cedente.CodigoTransmissao, 0, "CodigoTransmissao");
  if (contrato > 0 && !AVersao2) json.AddPair("numeroContratoCobranca", contrato, true);
  return json.ToJSON();
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoWSicoobREST::TBoletoWSicoobREST(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  if (FOAuth) {
    if (FOAuth->Ambiente() == tawsProducao) FOAuth->URL().URLProducao = URLTokenSicoob();
    else if (FOAuth->Ambiente() == tawsHomologacao) FOAuth->URL().URLHomologacao = URLTokenSicoob();
    FOAuth->Payload = true;
  }
}

void TBoletoWSicoobREST::Authorization() {
  if (FDFeSSL.Ambiente != tawsProducao)
    FPAuthorization = "Authorization: Bearer " + EnderecoSicoob().TokenSandBox;
  else
    FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth();
}

std::string TBoletoWSicoobREST::ObterTokenOAuth() {
  if (FOAuth) FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoWSicoobREST::MontarParametrosOAuth() {
  const TOrvoCedenteWS& credenciais = FBoleto.Cedente().CedenteWS();
  FParamsOAuth = "client_id=" + foundation::CodificarElementoDeUrl(credenciais.ClientID) +
                 "&scope=" + foundation::CodificarElementoDeUrl(credenciais.Scope) + "&grant_type=client_credentials";
  // The token request carries the client id in its Basic header with an empty secret.
  FOAuth->ExigirClientSecret = false;
}

void TBoletoWSicoobREST::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoWSicoobREST::GerarHeader() {
  ClearHeaderParams();
  DefinirTipoConteudo();
  FPKeyUser.clear();
  const std::string& clientId = FBoleto.Cedente().CedenteWS().ClientID;
  if (!clientId.empty()) AddHeaderParam("client_id", clientId);
}

std::string TBoletoW_Sicoob_V3::CaminhoInstrucao() {
  switch (FTitulo->OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: return "/baixar";
    case toRemessaProtestar:
    case toRemessaSustarProtesto: return "/protestos";
    case toRemessaExcluirNegativacaoSerasaBaixar:
    case toRemessaPedidoNegativacao:
    case toRemessaExcluirNegativacaoBaixar: return "/negativacoes";
    default: return "";
  }
}

void TBoletoW_Sicoob_V3::DefinirURL() {
  const TEnderecoSicoob& endereco = EnderecoSicoob();
  switch (FDFeSSL.Ambiente) {
    case tawsProducao: FPURL->URLProducao = endereco.URLProducao + "/cobranca-bancaria/v3"; break;
    case tawsHomologacao:
      FPURL->URLHomologacao = endereco.URLSandBox + "/sicoob/sandbox/cobranca-bancaria/v3";
      break;
    case tawsSandBox: break;
  }
  TOperacao operacao = FDFeSSL.Operacao;
  // A write-off, an instruction or a query without a nosso número would address another slip
  // (or none): refused before any request.
  if ((operacao == tpAltera || operacao == tpBaixa || operacao == tpConsultaDetalhe) &&
      (FTitulo == nullptr || !TemNossoNumeroSicoob(*FTitulo)))
    throw EOrvoBoletoWSException(NomeClasse() + "Não foi informado o Nosso Número em Titulo.NossoNumero");
  std::string chave = ChaveTituloSicoob(FBoleto, FTitulo);
  std::string cliente;
  if (operacao == tpConsulta || operacao == tpConsultaDetalhe)
    cliente = foundation::FiltrarDigitos(FBoleto.Cedente().CodigoCedente);
  switch (operacao) {
    case tpInclui: FPURL->SetPathURI("/boletos"); break;
    case tpAltera: FPURL->SetPathURI("/boletos/" + chave + CaminhoInstrucao()); break;
    case tpBaixa: FPURL->SetPathURI("/boletos/" + chave + "/baixar"); break;
    case tpConsulta: {
      const TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
      int32_t protocolo = filtro.NumeroProtocolo;
      int32_t arquivo = InteiroSicoob(filtro.Identificador, 0, "Identificador");
      if (protocolo == 0 && arquivo == 0)
        FPURL->SetPathURI("/boletos/movimentacoes");
      else if (protocolo > 0 && arquivo == 0)
        FPURL->SetPathURI("/boletos/movimentacoes?numeroCliente=" + cliente +
                          "&codigoSolicitacao=" + std::to_string(protocolo));
      else if (protocolo > 0 && arquivo > 0)
        FPURL->SetPathURI("/boletos/movimentacoes/download?numeroCliente=" + cliente + "&codigoSolicitacao=" +
                          std::to_string(protocolo) + "&idArquivo=" + std::to_string(arquivo));
      else
        throw EOrvoBoletoWSException(kOrdemListaSicoob);
      break;
    }
    case tpConsultaDetalhe:
      FPURL->SetPathURI("/boletos?numeroCliente=" + cliente + "&codigoModalidade=1&nossoNumero=" + chave);
      break;
    default: FPURL->SetPathURI(""); break;
  }
}

std::unique_ptr<TOrvoJSONObject> TBoletoW_Sicoob_V3::Identificacao() {
  auto json = std::make_unique<TOrvoJSONObject>();
  const TOrvoCedente& cedente = FBoleto.Cedente();
  json->AddPair("numeroCliente", InteiroSicoob(cedente.CodigoCedente, 0, "CodigoCedente"), true);
  json->AddPair("codigoModalidade", InteiroSicoob(cedente.Modalidade, 1, "Modalidade"), true);
  return json;
}

void TBoletoW_Sicoob_V3::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  TOperacao operacao = FDFeSSL.Operacao;
  switch (operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      GerarInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      GerarInstrucao();
      break;
    case tpBaixa:
      FMetodoHTTP = htPOST;
      GerarBaixa();
      break;
    case tpConsulta: GerarListaMovimento(); break;
    case tpConsultaDetalhe: FMetodoHTTP = htGET; break;
    default:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
}

void TBoletoW_Sicoob_V3::GerarInclusao() {
  if (FTitulo == nullptr) return;
  FPDadosMsg = CorpoInclusaoSicoob(FBoleto, *FTitulo, false, DataV3Sicoob);
}

void TBoletoW_Sicoob_V3::GerarInstrucao() {
  if (FTitulo == nullptr) return;
  TOrvoTitulo& t = *FTitulo;
  std::unique_ptr<TOrvoJSONObject> json = Identificacao();
  switch (t.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar:
    case toRemessaProtestar:
    case toRemessaPedidoNegativacao: FMetodoHTTP = htPOST; break;
    case toRemessaExcluirNegativacaoSerasaBaixar: FMetodoHTTP = htDELETE; break;
    case toRemessaConcederAbatimento:
    case toRemessaCancelarAbatimento:
    case toRemessaAlterarValorAbatimento: {
      auto abatimento = std::make_unique<TOrvoJSONObject>();
      abatimento->AddPairGeneralNumber("valorAbatimento", t.ValorAbatimento.ToDouble());
      json->AddPair("abatimento", std::move(abatimento));
      break;
    }
    case toRemessaConcederDesconto:
    case toRemessaAlterarDesconto: {
      auto desconto = std::make_unique<TOrvoJSONObject>();
      if (t.DataDesconto > 0) {
        if (t.TipoDesconto == tdValorFixoAteDataInformada || t.TipoDesconto == tdPercentualAteDataInformada) {
          desconto->AddPair("tipoDesconto", static_cast<int32_t>(t.TipoDesconto), true);
          desconto->AddPair("dataPrimeiroDesconto", DataV3Sicoob(t.DataDesconto), true);
          desconto->AddPairGeneralNumber("valorPrimeiroDesconto", t.ValorDesconto.ToDouble());
        }
      } else {
        desconto->AddPair("tipoDesconto", int32_t{0}, true);
      }
      AdicionarDescontosSeguintesSicoob(*desconto, t, DataV3Sicoob);
      json->AddPair("desconto", std::move(desconto));
      break;
    }
    case toRemessaAlterarVencimento:
      if (t.Vencimento() != 0) {
        auto prorrogacao = std::make_unique<TOrvoJSONObject>();
        prorrogacao->AddPair("dataVencimento", DataV3Sicoob(t.Vencimento()), true);
        json->AddPair("prorrogacaoVencimento", std::move(prorrogacao));
      }
      break;
    case toRemessaAlterarSeuNumero: {
      auto seu = std::make_unique<TOrvoJSONObject>();
      seu->AddPair("seuNumero", SeuNumeroSicoob(FBoleto, t), true);
      seu->AddPair("identificacaoBoletoEmpresa", IdentificacaoEmpresaSicoob(FBoleto, t), true);
      json->AddPair("seuNumero", std::move(seu));
      break;
    }
    case toRemessaCobrarJurosMora:
    case toRemessaAlterarJurosMora: {
      auto juros = std::make_unique<TOrvoJSONObject>();
      AdicionarJurosSicoob(*juros, t, DataV3Sicoob);
      json->AddPair("jurosMora", std::move(juros));
      break;
    }
    case toRemessaAlterarMulta: {
      auto multa = std::make_unique<TOrvoJSONObject>();
      AdicionarMultaSicoob(*multa, t, DataV3Sicoob);
      json->AddPair("multa", std::move(multa));
      break;
    }
    default: break;  // toRemessaSustarProtesto, toRemessaExcluirNegativacaoBaixar and the rest: PATCH
  }
  FPDadosMsg = json->ToJSON();
}

void TBoletoW_Sicoob_V3::GerarBaixa() {
  if (FTitulo == nullptr) return;
  FMetodoHTTP = htPOST;
  FPDadosMsg = Identificacao()->ToJSON();
}

void TBoletoW_Sicoob_V3::GerarListaMovimento() {
  const TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  if (filtro.NumeroProtocolo != 0) {
    FMetodoHTTP = htGET;
    return;
  }
  FMetodoHTTP = htPOST;
  TOrvoJSONObject json;
  json.AddPair("numeroCliente", InteiroSicoob(FBoleto.Cedente().CodigoCedente, 0, "CodigoCedente"), true);
  int32_t tipo = 0;
  switch (filtro.indicadorSituacao) {
    case isbAberto:
      tipo = filtro.boletoVencido == ibvNao ? 3 : filtro.boletoVencido == ibvSim ? 4 : 1;
      break;
    case isbBaixado: tipo = 5; break;
    case isbCancelado: tipo = 6; break;
    case isbNenhum: break;
  }
  if (tipo != 0) json.AddPair("tipoMovimento", tipo, true);
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  json.AddPair("dataInicial", DataV3Sicoob(f.dataMovimento().DataInicio), true);
  json.AddPair("dataFinal", DataV3Sicoob(f.dataMovimento().DataFinal), true);
  FPDadosMsg = json.ToJSON();
}

std::string TBoletoWSicoobREST::GerarRemessa() {
  CarregarCertificado();
  return TBoletoWSREST::GerarRemessa();
}

bool TBoletoWSicoobREST::Enviar() {
  CarregarCertificado();
  return TBoletoWSREST::Enviar();
}

bool TBoletoW_Sicoob_V3::Enviar() {
  // The bank limits the request rate: a pause of a second after every second title.
  FQuantidadeMaximoEnvioIntervalo = 2;
  FIntervaloEnvio = 1000;
  return TBoletoWSicoobREST::Enviar();
}

// ---- Reader ---------------------------------------------------------------------------------

void LerMultaRetornoSicoob(TOrvoJSONObject& res, TOrvoBoletoTituloRet& tr) {
  switch (res.GetAsInteger("tipoMulta")) {
    case 1:
      tr.CodigoMulta = cmValorFixo;
      tr.PercentualMulta = res.GetAsFloat("valorMulta");
      tr.MultaValorFixo = true;
      tr.DataMulta = DataIsoDaResposta(res.GetAsString("dataMulta"), "dataMulta");
      break;
    case 2:
      tr.CodigoMulta = cmPercentual;
      tr.PercentualMulta = res.GetAsFloat("valorMulta");
      tr.MultaValorFixo = false;
      tr.DataMulta = DataIsoDaResposta(res.GetAsString("dataMulta"), "dataMulta");
      break;
    case 3:
      tr.CodigoMulta = cmIsento;
      tr.PercentualMulta = 0;
      break;
    default: break;
  }
  tr.ValorMulta = Currency(tr.PercentualMulta);
}

void LerJurosRetornoSicoob(TOrvoJSONObject& res, TOrvoBoletoTituloRet& tr) {
  switch (res.GetAsInteger("tipoJurosMora")) {
    case 1:
    case 2:
      tr.CodigoMoraJuros = res.GetAsInteger("tipoJurosMora") == 1 ? cjValorDia : cjTaxaMensal;
      tr.ValorMoraJuros = MoedaSicoob(res, "valorJurosMora");
      tr.DataMoraJuros = DataIsoDaResposta(res.GetAsString("dataJurosMora"), "dataJurosMora");
      break;
    case 3:
      tr.CodigoMoraJuros = cjIsento;
      tr.ValorMoraJuros = MoedaSicoob(res, "valorJurosMora");
      break;
    default: break;
  }
}

void LerPagadorRetornoSicoob(TOrvoJSONObject& res, TOrvoBoletoTituloRet& tr) {
  if (!res.IsJSONObject("pagador")) return;
  TOrvoJSONObject* p = res.GetAsJSONObject("pagador");
  TOrvoBoletoSacadoRet& s = tr.Sacado();
  s.NomeSacado = p->GetAsString("nome");
  s.Cidade = p->GetAsString("cidade");
  s.UF = p->GetAsString("uf");
  s.Bairro = p->GetAsString("bairro");
  s.CEP = p->GetAsString("cep");
  s.Numero = p->GetAsString("numero");
  s.Logradouro = p->GetAsString("endereco");
  s.CNPJCPF = p->GetAsString("numeroCpfCnpj");
}

namespace {

// The history of a settled or written-off slip: the collection fee (type 4) and the payment
// (type 6), the amount after "R$".
void LerHistoricoSicoob(TOrvoJSONObject& res, TOrvoBoletoTituloRet& tr) {
  TOrvoJSONArray* historico = res.GetAsJSONArray("listaHistorico");
  for (int i = 0; i < historico->Count(); ++i) {
    TOrvoJSONObject* h = historico->GetItemAsJSONObject(i);
    std::string descricao = h->GetAsString("descricaoHistorico");
    switch (h->GetAsInteger("tipoHistorico")) {
      case 4: tr.ValorDespesaCobranca = Currency(ValorAposRealSicoob(descricao, "descricaoHistorico")); break;
      case 6:
        tr.DataBaixa = DataIsoDaResposta(h->GetAsString("dataHistorico"), "dataHistorico");
        tr.ValorPago = Currency(ValorAposRealSicoob(descricao, "descricaoHistorico"));
        break;
      default: break;
    }
  }
}

TOrvoJSONObject& ResultadoSicoob(TOrvoJSONObject& json) {
  TOrvoJSONObject* res = json.GetAsJSONObject("resultado");
  if (res == nullptr) throw EOrvoBoletoWSException("resultado ausente na resposta");
  return *res;
}

void LerInclusaoSicoobV3(TOrvoJSONObject& json, TOrvoBoletoRetornoWS& r, TOrvoTitulo* titulo) {
  TOrvoJSONObject& res = ResultadoSicoob(json);
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  id.CodBarras = res.GetAsString("codigoBarras");
  id.LinhaDig = res.GetAsString("linhaDigitavel");
  id.NossoNum = res.GetAsString("nossoNumero");
  id.URLPDF = res.GetAsString("pdfBoleto");
  tr.CodBarras = id.CodBarras;
  tr.LinhaDig = id.LinhaDig;
  tr.NossoNumero = id.NossoNum;
  if (id.NossoNum.empty() && titulo) id.NossoNum = titulo->NossoNumero();
  tr.Contrato = res.GetAsString("numeroCliente");
  tr.EMV = res.GetAsString("qrCode");
  tr.UrlPix = tr.EMV;
  tr.Vencimento = DataIsoDaResposta(res.GetAsString("dataVencimento"), "dataVencimento");
  tr.NossoNumero = res.GetAsString("nossoNumero");
  tr.EspecieDoc = res.GetAsString("codigoEspecieDocumento");
  tr.DataDocumento = DataIsoDaResposta(res.GetAsString("dataEmissao"), "dataEmissao");
  tr.ValorDocumento = MoedaSicoob(res, "valor");
  tr.ValorDesconto = MoedaSicoob(res, "valorPrimeiroDesconto");
  tr.NumeroDocumento = res.GetAsString("seuNumero");
  tr.SeuNumero = rtl::Trim(res.GetAsString("identificacaoBoletoEmpresa"));
}

void LerDetalheSicoobV3(TOrvoJSONObject& json, TOrvoBoletoRetornoWS& r, TOrvoTitulo* titulo) {
  TOrvoJSONObject& res = ResultadoSicoob(json);
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  id.CodBarras = res.GetAsString("codigoBarras");
  id.LinhaDig = res.GetAsString("linhaDigitavel");
  id.NossoNum = res.GetAsString("nossoNumero");
  r.indicadorContinuidade = false;
  tr.NossoNumero = id.NossoNum;
  tr.Vencimento = DataIsoDaResposta(res.GetAsString("dataVencimento"), "dataVencimento");
  tr.ValorDocumento = MoedaSicoob(res, "valor");
  tr.EspecieDoc = res.GetAsString("codigoEspecieDocumento");
  tr.Contrato = res.GetAsString("numeroCliente");
  if (id.NossoNum.empty() && titulo) id.NossoNum = titulo->NossoNumero();
  LerMultaRetornoSicoob(res, tr);
  LerJurosRetornoSicoob(res, tr);
  tr.ValorAbatimento = MoedaSicoob(res, "valorAbatimento");
  tr.ValorDesconto = MoedaSicoob(res, "valorPrimeiroDesconto");
  tr.DataDesconto = DataIsoDaResposta(res.GetAsString("dataPrimeiroDesconto"), "dataPrimeiroDesconto");
  tr.ValorDesconto2 = MoedaSicoob(res, "valorSegundoDesconto");
  tr.DataDesconto2 = DataIsoDaResposta(res.GetAsString("dataSegundoDesconto"), "dataSegundoDesconto");
  tr.ValorDesconto3 = MoedaSicoob(res, "valorTerceiroDesconto");
  tr.DataDesconto3 = DataIsoDaResposta(res.GetAsString("dataTerceiroDesconto"), "dataTerceiroDesconto");
  tr.CodBarras = id.CodBarras;
  tr.LinhaDig = id.LinhaDig;
  tr.NumeroDocumento = res.GetAsString("seuNumero");
  tr.SeuNumero = rtl::Trim(res.GetAsString("identificacaoBoletoEmpresa"));
  tr.DataRegistro = DataIsoDaResposta(res.GetAsString("dataEmissao"), "dataEmissao");
  tr.Vencimento = DataIsoDaResposta(res.GetAsString("dataVencimento"), "dataVencimento");
  tr.EstadoTituloCobranca = res.GetAsString("situacaoBoleto");
  std::string estado = rtl::Utf8UpperCase(tr.EstadoTituloCobranca);
  if (estado == "EM ABERTO") tr.CodigoEstadoTituloCobranca = "1";
  else if (estado == "BAIXADO" || estado == "CANCELADO") tr.CodigoEstadoTituloCobranca = "7";
  else if (estado == "LIQUIDADO") tr.CodigoEstadoTituloCobranca = "6";
  tr.UrlPix = res.GetAsString("qrCode");
  tr.EMV = tr.UrlPix;
  LerPagadorRetornoSicoob(res, tr);
  if (estado == "LIQUIDADO" || estado == "BAIXADO") LerHistoricoSicoob(res, tr);
}

// One movement of the list's file into a reply.
void LerMovimentoSicoob(TOrvoJSONObject& m, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& tr = r.DadosRet().TituloRet();
  r.Header().Operacao = tpConsulta;
  r.Header().SetContaCorrente(m.GetAsString("numeroContaCorrente"));
  id.CodBarras = m.GetAsString("codigoBarras");
  tr.CodBarras = id.CodBarras;
  r.indicadorContinuidade = false;
  tr.Vencimento = DataIsoDaResposta(m.GetAsString("dataVencimentoTitulo"), "dataVencimentoTitulo");
  tr.DataRegistro = DataIsoDaResposta(m.GetAsString("dataInicioMovimento"), "dataInicioMovimento");
  tr.ValorDocumento = MoedaSicoob(m, "valorTitulo");
  tr.ValorPago = MoedaSicoob(m, "valorLiquido");
  tr.ValorMoraJuros = MoedaSicoob(m, "valorMora");
  tr.ValorOutrasDespesas = MoedaSicoob(m, "valorTarifaMovimento");
  tr.ValorDesconto = MoedaSicoob(m, "valorDesconto");
  tr.ValorAbatimento = MoedaSicoob(m, "valorAbatimento");
  tr.SeuNumero = m.GetAsString("seuNumero");
  id.NossoNum = m.GetAsString("numeroTitulo");
  tr.NossoNumero = id.NossoNum;
  tr.DataMovimento = DataIsoDaResposta(m.GetAsString("dataLiquidacao"), "dataLiquidacao");
  tr.DataBaixa = tr.DataMovimento;
  tr.DataCredito = DataIsoDaResposta(m.GetAsString("dataPrevisaoCredito"), "dataPrevisaoCredito");
  tr.EMV = m.GetAsString("qrCode");
  std::string sigla = m.GetAsString("siglaMovimento");
  if (sigla == "LIQUI") {
    tr.EstadoTituloCobranca = "LIQUIDADO";
    tr.CodigoEstadoTituloCobranca = m.GetAsString("tipoOpFinanceira");
  } else if (sigla == "ENTR") {
    tr.EstadoTituloCobranca = "EM ABERTO";
  } else if (sigla == "PROR") {
    tr.EstadoTituloCobranca = "PRORROGADO";
  } else if (sigla == "AVENC") {
    tr.EstadoTituloCobranca = "A VENCER";
  } else if (sigla == "VENC") {
    tr.EstadoTituloCobranca = "VENCIDO";
  } else if (sigla == "BAIX") {
    tr.EstadoTituloCobranca = "BAIXADO";
    tr.CodigoEstadoTituloCobranca = m.GetAsString("tipoOpFinanceira");
  }
}

}  // namespace

bool TRetornoEnvio_Sicoob_V3::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOrvoBoletoRetornoWS& r = ARetornoWS;
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  r.HTTPResultCode = FHTTPResultCode;
  r.JSONEnvio = FEnvWS;
  if (FOrvoTitulo) r.DadosRet().IDBoleto().NossoNum = FOrvoTitulo->NossoNumero();
  r.Header().Operacao = operacao;
  if (FHTTPResultCode == 204 && operacao == tpConsultaDetalhe) {
    TOrvoBoletoRejeicao* rejeicao = r.CriarRejeicaoLista();
    rejeicao->Codigo = "400";
    rejeicao->Ocorrencia = "204";
    rejeicao->Mensagem = kRespostaSemConteudoSicoob;
  }
  if (AparadoSicoob(FRetWS).empty()) {
    if (!StatusSucessoSicoob(FHTTPResultCode) && r.ListaRejeicao().Count() == 0)
      RejeitarStatusSicoob(r, FHTTPResultCode, "");
    return r.ListaRejeicao().Count() == 0;
  }
  try {
    std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
    r.JSON = json->ToJSON();
    if (json->IsJSONArray("mensagens")) {
      TOrvoJSONArray* mensagens = json->GetAsJSONArray("mensagens");
      for (int i = 0; i < mensagens->Count(); ++i) {
        TOrvoJSONObject* m = mensagens->GetItemAsJSONObject(i);
        RejeitarSicoob(r, m->GetAsString("codigo"), m->GetAsString("mensagem"));
      }
    }
    // The slip is read from a success only: an error status without a message is reported below.
    if (r.ListaRejeicao().Count() == 0 && StatusSucessoSicoob(FHTTPResultCode)) {
      if (operacao == tpInclui) LerInclusaoSicoobV3(*json, r, FOrvoTitulo);
      else if (operacao == tpConsultaDetalhe) LerDetalheSicoobV3(*json, r, FOrvoTitulo);
    }
  } catch (const std::exception&) {
    RejeitarSicoob(r, "", FRetWS);
    return false;
  }
  if (!StatusSucessoSicoob(FHTTPResultCode) && r.ListaRejeicao().Count() == 0)
    RejeitarStatusSicoob(r, FHTTPResultCode, FRetWS);
  return r.ListaRejeicao().Count() == 0;
}

bool TRetornoEnvio_Sicoob_V3::LerListaRetorno() {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  r->Header().Operacao = operacao;
  if (FOrvoTitulo) r->DadosRet().IDBoleto().NossoNum = FOrvoTitulo->NossoNumero();
  if (AparadoSicoob(FRetWS).empty()) {
    if (StatusSucessoSicoob(FHTTPResultCode)) return true;
    RejeitarStatusSicoob(*r, FHTTPResultCode, "");
    return false;
  }
  // A reply that is no JSON raises to the caller.
  std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(FRetWS);
  try {
    if (FHTTPResultCode >= 400) {
      if (!json->GetAsString("mensagems").empty())
        RejeitarSicoob(*r, json->GetAsString("codigo"), json->GetAsString("mensagem"));
      if (json->IsJSONArray("mensagens")) {
        TOrvoJSONArray* mensagens = json->GetAsJSONArray("mensagens");
        for (int i = 0; i < mensagens->Count(); ++i) {
          TOrvoJSONObject* m = mensagens->GetItemAsJSONObject(i);
          RejeitarSicoob(*r, m->GetAsString("codigo"), m->GetAsString("mensagem"));
        }
      }
    }
    if (!StatusSucessoSicoob(FHTTPResultCode) && r->ListaRejeicao().Count() == 0)
      RejeitarStatusSicoob(*r, FHTTPResultCode, FRetWS);
    if (r->ListaRejeicao().Count() > 0) return false;
    TOrvoJSONObject& res = ResultadoSicoob(*json);
    r->MsgRetorno = res.GetAsString("mensagem");
    if (res.ValueExists("quantidadeArquivo"))
      r->MsgRetorno += "-Quantidade de arquivos :" + std::to_string(res.GetAsInteger("quantidadeArquivo"));
    if (operacao != tpConsulta) return true;

    const TOrvoBoletoWSFiltroConsulta& filtro = FOrvoBoleto.Configuracoes().WebService().Filtro();
    int32_t protocolo = filtro.NumeroProtocolo;
    int32_t arquivo = InteiroSicoob(filtro.Identificador, 0, "Identificador");
    // Replies after the first are new ones, with the same status and request.
    auto resposta = [&](int k) {
      if (k == 0) return r;
      TOrvoBoletoRetornoWS* nova = FOrvoBoleto.CriarRetornoWebNaLista();
      nova->HTTPResultCode = FHTTPResultCode;
      nova->JSONEnvio = FEnvWS;
      nova->Header().Operacao = operacao;
      return nova;
    };
    if (protocolo == 0 && arquivo == 0) {
      r->DadosRet().TituloRet().NossoNumeroCorrespondente = res.GetAsString("codigoSolicitacao");
    } else if (protocolo > 0 && arquivo == 0) {
      if (res.IsJSONArray("idArquivos")) {
        TOrvoJSONArray* ids = res.GetAsJSONArray("idArquivos");
        for (int k = 0; k < ids->Count(); ++k) resposta(k)->DadosRet().TituloRet().NossoNumeroCorrespondente = ids->Items(k);
      }
    } else if (protocolo > 0 && arquivo > 0) {
      std::string conteudo = res.GetAsString("arquivo");
      if (!conteudo.empty()) {
        std::string texto = foundation::Utf8ParaTexto(foundation::LerTextoDescomprimido(foundation::DecodeBase64(conteudo)));
        std::unique_ptr<TOrvoJSONArray> movimentos = TOrvoJSONArray::Parse(texto);
        for (int k = 0; k < movimentos->Count(); ++k) LerMovimentoSicoob(*movimentos->GetItemAsJSONObject(k), *resposta(k));
      }
    }
  } catch (const std::exception&) {
    // Whatever was read stays; the reply that could not be read is kept as the bank sent it.
    RejeitarSicoob(*r, "", FRetWS);
    return false;
  }
  return true;
}

TRespostaEsperadaREST RespostaEsperadaSicoob(TOperacao AOperacao, TRespostaEsperadaREST APadrao,
                                             const char* ALugarIncluido) {
  // The slip is registered and asked for by its nosso número: a reply with another is another
  // title's. The slip read is the reply's "resultado"; the one registered is where
  // `ALugarIncluido` says.
  if (AOperacao == tpConsultaDetalhe)
    return {ChavesEmREST({"resultado"}, {"nossoNumero", "linhaDigitavel", "codigoBarras", "situacaoBoleto"}), false,
            "resultado.nossoNumero"};
  if (AOperacao == tpInclui) {
    APadrao.Chaves = ChavesEmREST({ALugarIncluido}, {"nossoNumero", "linhaDigitavel", "codigoBarras"});
    APadrao.ChaveNossoNumero = std::string(ALugarIncluido) + ".nossoNumero";
  }
  return APadrao;
}

TRespostaEsperadaREST TRetornoEnvio_Sicoob_V3::RespostaEsperada(TOperacao AOperacao) const {
  return RespostaEsperadaSicoob(AOperacao, TRetornoEnvioREST::RespostaEsperada(AOperacao), "resultado");
}

}  // namespace orvo::boleto
