// boleto/ws/ws_bancobrasil_api.cpp — the Banco do Brasil collection API writer and reader.
#include "boleto/ws/ws_bancobrasil_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/retorno_ws.h"
#include "boleto/ws/ws_bancobrasil_soap.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kCabecalhoParceiroBB = "x-bb-portal-devx-cnpj-parceiro";

// Dates go out as the bank writes them, "DD.MM.YYYY", whatever the machine's settings; day 0
// of the date system is written as it stands (30.12.1899).
std::string DataBBAPI(TDateTime data) { return rtl::FormatDateTime("dd.mm.yyyy", data, rtl::TFormatSettings{}); }

// A reply date "dd.mm.yyyy" of the member `nome`; 0 when it is absent or empty. Any other text
// that is no date stops the reading naming the member, never read as no date.
TDateTime LerDataBBAPI(const std::string& texto, std::string_view nome) {
  // The bank writes "00.00.0000" for a date it does not have.
  if (rtl::TrimView(texto).empty() || texto.find_first_not_of("0./ ") == std::string::npos) return 0;
  const std::string t = rtl::Trim(texto);
  const bool forma = t.size() == 10 && t[2] == '.' && t[5] == '.' && foundation::ContemSoDigitos(t.substr(0, 2)) &&
                     foundation::ContemSoDigitos(t.substr(3, 2)) && foundation::ContemSoDigitos(t.substr(6, 4));
  TDateTime data = 0;
  if (!forma || !rtl::TryEncodeDate(static_cast<uint16_t>(std::stoi(t.substr(6, 4))),
                                    static_cast<uint16_t>(std::stoi(t.substr(3, 2))),
                                    static_cast<uint16_t>(std::stoi(t.substr(0, 2))), data))
    throw foundation::EOrvoInformacaoInvalida(std::string(nome), texto);
  return data;
}

// The dates of a title's payment, discounts, fine and protest, which the detail and the list of
// titles name alike.
void LerDatasDoTituloBBAPI(const TOrvoJSONObject& o, TOrvoBoletoTituloRet& t) {
  const auto data = [&](const char* nome) { return LerDataBBAPI(o.GetAsString(nome), nome); };
  t.DataBaixa = data("dataRecebimentoTitulo");
  t.DataDesconto = data("dataDescontoTitulo");
  t.DataDesconto2 = data("dataSegundoDescontoTitulo");
  t.DataDesconto3 = data("dataTerceiroDescontoTitulo");
  t.DataMulta = data("dataMultaTitulo");
  t.DataProtesto = data("dataProtestoTituloCobranca");
}

int64_t Int64BBAPI(const std::string& texto) {
  int64_t valor = 0;
  return rtl::TryStrToInt64(texto, valor) ? valor : 0;
}

// A whole number of the reply's member `nome`; 0 when it is absent or empty, any other text that
// is no number stops the reading naming the member.
int32_t InteiroRespostaBBAPI(const std::string& texto, std::string_view nome) {
  if (rtl::TrimView(texto).empty()) return 0;
  int32_t valor = 0;
  if (!foundation::ContemSoDigitos(rtl::Trim(texto)) || !rtl::TryStrToInt(rtl::Trim(texto), valor))
    throw foundation::EOrvoInformacaoInvalida(std::string(nome), texto);
  return valor;
}

// An amount of the component as the JSON number of its decimal value, from the fixed-point
// count of ten-thousandths.
void ValorBBAPI(TOrvoJSONObject& o, std::string_view nome, Currency valor) {
  o.AddPairGeneralNumber(nome, static_cast<double>(valor.Escalado()) / Currency::Escala);
}

Currency MoedaBBAPI(TOrvoJSONObject& o, std::string_view nome) { return Currency::DeEscalado(o.GetAsCurrency(nome)); }

std::string MaiusculasAsciiBBAPI(std::string texto) {
  for (char& c : texto)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return texto;
}

// The beneficiary's field of the slip: upper case, only the characters the bank accepts, at
// most 30 of them, trimmed.
std::string CampoUtilizacaoBBAPI(const std::string& documento) {
  static constexpr std::string_view kAcentuadas = "ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ";
  std::string maiusculo = rtl::Utf8UpperCase(documento);
  std::string filtrado;
  int n = rtl::Utf8Length(maiusculo);
  for (int i = 1; i <= n; ++i) {
    std::string c = rtl::Utf8Copy(maiusculo, i, 1);
    bool aceito = c.size() == 1 ? (c[0] == ' ' || c[0] == '-' || c[0] == '.' || (c[0] >= '0' && c[0] <= '9') ||
                                   (c[0] >= 'A' && c[0] <= 'Z'))
                                : kAcentuadas.find(c) != std::string_view::npos;
    if (aceito) filtrado += c;
  }
  return rtl::Trim(foundation::PrimeirosCaracteres(filtrado, 30));
}

// 1 for a CPF (11 letters and digits), else 2.
int TipoInscricaoBBAPI(const std::string& documento) {
  return foundation::FiltrarLetrasEDigitos(documento).size() == 11 ? 1 : 2;
}

std::unique_ptr<TOrvoJSONObject> NovoObjetoBBAPI() { return std::make_unique<TOrvoJSONObject>(); }

// A type code held as text ("1", "2"...): its number, 3 when it is not one.
int TipoJurosBBAPI(const std::string& codigoMora) {
  int32_t tipo = 0;
  return rtl::TryStrToInt(codigoMora, tipo) ? tipo : 3;
}

std::string PercentEncodeBBAPI(const std::string& texto) { return foundation::CodificarElementoDeUrl(texto); }

bool OperacaoComCorpoBBAPI(TOperacao operacao) {
  return operacao == tpInclui || operacao == tpAltera || operacao == tpBaixa || operacao == tpPIXCriar ||
         operacao == tpPIXCancelar;
}

}  // namespace

TEnderecoBancoBrasilAPI& EnderecoBancoBrasilAPI() {
  static TEnderecoBancoBrasilAPI endereco;
  return endereco;
}

std::string EstadoTituloBancoBrasilAPI(int ACodigo) {
  switch (ACodigo) {
    case 1: return "NORMAL";
    case 2: return "MOVIMENTO CARTORIO";
    case 3: return "EM CARTORIO";
    case 4: return "TITULO COM OCORRENCIA DE CARTORIO";
    case 5: return "PROTESTADO ELETRONICO";
    case 6: return "LIQUIDADO";
    case 7: return "BAIXADO";
    case 8: return "TITULO COM PENDENCIA DE CARTORIO";
    case 9: return "TITULO PROTESTADO MANUAL";
    case 10: return "TITULO BAIXADO/PAGO EM CARTORIO";
    case 11: return "TITULO LIQUIDADO/PROTESTADO";
    case 12: return "TITULO LIQUID/PGCRTO";
    case 13: return "TITULO PROTESTADO AGUARDANDO BAIXA";
    case 14: return "TITULO EM LIQUIDACAO";
    case 15: return "TITULO AGENDADO";
    case 16: return "TITULO CREDITADO";
    case 17: return "PAGO EM CHEQUE - AGUARD.LIQUIDACAO";
    case 18: return "PAGO PARCIALMENTE";
    case 19: return "PAGO PARCIALMENTE CREDITADO";
    case 21: return "TITULO AGENDADO COMPE";
    case 80: return "EM PROCESSAMENTO (ESTADO TRANSITÓRIO";
    default: return "";
  }
}

std::string TipoBaixaBancoBrasilAPI(int ACodigo) {
  switch (ACodigo) {
    case 1: return "BAIXADO POR SOLICITACAO";
    case 2: return "ENTREGA FRANCO PAGAMENTO";
    case 9: return "COMANDADA BANCO";
    case 10: return "COMANDADA CLIENTE - ARQUIVO";
    case 11: return "COMANDADA CLIENTE - ON-LINE";
    case 12: return "DECURSO PRAZO - CLIENTE";
    case 13: return "DECURSO PRAZO - BANCO";
    case 15: return "PROTESTADO";
    case 31: return "LIQUIDADO ANTERIORMENTE";
    case 32: return "HABILITADO EM PROCESSO";
    case 35: return "TRANSFERIDO PARA PERDAS";
    case 51: return "REGISTRADO INDEVIDAMENTE";
    case 90: return "BAIXA AUTOMATICA";
    default: return "";
  }
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_BancoBrasil_API::TBoletoW_BancoBrasil_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
  if (FOAuth) {
    const TEnderecoBancoBrasilAPI& e = EnderecoBancoBrasilAPI();
    switch (FOAuth->Ambiente()) {
      case tawsProducao: FOAuth->URL().URLProducao = e.URLOAuthProducao; break;
      case tawsHomologacao: FOAuth->URL().URLHomologacao = e.URLOAuthSandBox; break;
      case tawsSandBox: FOAuth->URL().URLSandBox = e.URLOAuthSandBox; break;
    }
    FOAuth->URL().SetPathURI("/oauth/token");
    FOAuth->Payload = true;
  }
}

void TBoletoW_BancoBrasil_API::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_BancoBrasil_API::GerarHeader() {
  DefinirTipoConteudo();
  // The application key goes in the query of this API, never in a header.
  if (FTitulo) FPKeyUser.clear();
  ClearHeaderParams();
  if (!FBoleto.KeySoftwareHouse.empty()) AddHeaderParam(kCabecalhoParceiroBB, FBoleto.KeySoftwareHouse);
}

void TBoletoW_BancoBrasil_API::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_BancoBrasil_API::NossoNumeroDoTitulo() {
  return FTitulo ? FBoleto.Banco().MontarCampoNossoNumero(*FTitulo) : "";
}

void TBoletoW_BancoBrasil_API::DefinirURL() {
  const TEnderecoBancoBrasilAPI& e = EnderecoBancoBrasilAPI();
  FPURL->URLProducao = e.URLProducao + "/cobrancas/v2";
  FPURL->URLHomologacao = e.URLHomologacao + "/cobrancas/v2";
  FPURL->URLSandBox = e.URLSandBox + "/cobrancas/v2";
  // Identifiers typed by the user are percent-encoded: digits and letters go unchanged, anything
  // else cannot change the path or the query.
  const std::string chave = "?gw-dev-app-key=" + PercentEncodeBBAPI(FBoleto.Cedente().CedenteWS().KeyUser);
  const std::string convenio = "&numeroConvenio=" + foundation::FiltrarDigitos(FBoleto.Cedente().Convenio);
  const std::string boleto = "/boletos/" + PercentEncodeBBAPI(NossoNumeroDoTitulo());
  switch (FDFeSSL.Operacao) {
    case tpInclui: FPURL->SetPathURI("/boletos" + chave); break;
    case tpAltera: FPURL->SetPathURI(boleto + chave); break;
    case tpBaixa: FPURL->SetPathURI(boleto + "/baixar" + chave); break;
    case tpConsulta: {
      std::string parametros = ParametrosDaConsulta();
      FPURL->SetPathURI("/boletos" + chave + (parametros.empty() ? "" : "&" + parametros));
      break;
    }
    case tpConsultaDetalhe: FPURL->SetPathURI(boleto + chave + convenio); break;
    case tpPIXCriar: FPURL->SetPathURI(boleto + "/gerar-pix" + chave); break;
    case tpPIXCancelar: FPURL->SetPathURI(boleto + "/cancelar-pix" + chave); break;
    case tpPIXConsultar: FPURL->SetPathURI(boleto + "/pix" + chave + convenio); break;
    case tpCancelar:
    case tpTicket: break;
  }
}

void TBoletoW_BancoBrasil_API::GerarDados() {
  FPDadosMsg.clear();
  TOperacao operacao = FDFeSSL.Operacao;
  switch (operacao) {
    case tpInclui:
    case tpAltera:
    case tpBaixa:
    case tpPIXCriar:
    case tpPIXCancelar: FMetodoHTTP = operacao == tpAltera ? htPATCH : htPOST; break;
    case tpConsulta:
      FMetodoHTTP = htGET;
      // The filter's checks run here, so that a query missing data is refused before the token
      // request; the parameters themselves are written with the address.
      ParametrosDaConsulta();
      break;
    case tpConsultaDetalhe:
    case tpPIXConsultar: FMetodoHTTP = htGET; break;
    case tpCancelar:
    case tpTicket:
      throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                   " nao Implementado para este Banco");
  }
  if (FTitulo == nullptr || !OperacaoComCorpoBBAPI(operacao)) return;
  if (operacao == tpInclui)
    FPDadosMsg = CorpoDaInclusao(*FTitulo);
  else if (operacao == tpAltera)
    FPDadosMsg = CorpoDaAlteracao(*FTitulo);
  else
    FPDadosMsg = CorpoDoConvenio();
}

std::string TBoletoW_BancoBrasil_API::CorpoDoConvenio() {
  TOrvoJSONObject o;
  o.AddPair("numeroConvenio", Int64BBAPI(foundation::FiltrarDigitos(FBoleto.Cedente().Convenio)), true);
  return o.ToJSON();
}

int TBoletoW_BancoBrasil_API::ValidarDiasDeProtesto(TOrvoTitulo& ATitulo) const {
  int dias = ATitulo.DiasDeProtesto();
  bool uteis = ATitulo.TipoDiasProtesto() == diUteis && dias >= 3 && dias <= 5;
  bool corridos = (dias >= 6 && dias <= 29) || dias == 35 || dias == 40 || dias == 45;
  if (!uteis && !corridos)
    throw EOrvoBoletoWSException(NomeClasse() + " TipoDiasProtesto ou DataProtesto inválido.\r\n" +
                                 "Para DiasUteis: deve ser entre 3 e 5.\r\n" +
                                 "Para DiasCorridos: deve ser 6..29, 35, 40 ou 45.\r\n" +
                                 EnderecoBancoBrasilAPI().URLDocumentacao);
  return dias;
}

std::string TBoletoW_BancoBrasil_API::CorpoDaInclusao(TOrvoTitulo& t) {
  TOrvoCedente& c = FBoleto.Cedente();
  TOrvoJSONObject o;
  o.AddPair("numeroConvenio", Int64BBAPI(foundation::FiltrarDigitos(c.Convenio)), true);
  // The portfolio and its variation are numbers: a text with anything else is refused before any
  // request, never sent as the number its digits make (another portfolio).
  const std::string& banco = FBoleto.Banco().Nome();
  o.AddPair("numeroCarteira", NumeroDoTextoNoCampo(t.Carteira(), banco, "Carteira"), true);
  o.AddPair("numeroVariacaoCarteira", NumeroDoTextoNoCampo(c.Modalidade, banco, "Modalidade"), true);
  o.AddPair("codigoModalidade", int32_t{c.CaracTitulo == tcVinculada ? 4 : 1}, true);
  o.AddPair("dataEmissao", DataBBAPI(t.DataDocumento), true);
  o.AddPair("dataVencimento", DataBBAPI(t.Vencimento()), true);
  ValorBBAPI(o, "valorOriginal", t.ValorDocumento());
  ValorBBAPI(o, "valorAbatimento", t.ValorAbatimento);
  o.AddPair("quantidadeDiasProtesto", int32_t{t.DataProtesto() > 0 ? ValidarDiasDeProtesto(t) : 0}, true);
  if (t.DataLimitePagto > 0) {
    o.AddPair("indicadorAceiteTituloVencido", "S", true);
    o.AddPair("numeroDiasLimiteRecebimento", static_cast<int64_t>(t.DataLimitePagto - t.Vencimento()), true);
  }
  o.AddPair("codigoAceite", t.Aceite == atSim ? "A" : "N", true);
  o.AddPair("codigoTipoTitulo", int32_t{EspecieBancoBrasilSOAP(t.EspecieDoc)}, true);
  o.AddPair("descricaoTipoTitulo", t.EspecieDoc, true);
  o.AddPair("indicadorPermissaoRecebimentoParcial", t.TipoPagamento == tpAceita_Qualquer_Valor ? "S" : "N", true);
  o.AddPair("campoUtilizacaoBeneficiario", CampoUtilizacaoBBAPI(t.NumeroDocumento), true);
  const std::string& seuNumero = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
  o.AddPair("numeroTituloBeneficiario",
            foundation::PrimeirosCaracteres(rtl::Trim(MaiusculasAsciiBBAPI(seuNumero)), 15), true);
  if (Int64BBAPI(t.NossoNumero()) > 0) o.AddPair("numeroTituloCliente", NossoNumeroDoTitulo(), true);
  o.AddPair("mensagemBloquetoOcorrencia",
            MaiusculasAsciiBBAPI(foundation::PrimeirosCaracteres(rtl::Trim(t.Mensagem().Text()), 30)), true);

  struct Desconto {
    const char* nome;
    TDateTime data;
    TOrvoTipoDesconto tipo;
    Currency valor;
  };
  for (const Desconto& d : {Desconto{"desconto", t.DataDesconto, t.TipoDesconto, t.ValorDesconto},
                            Desconto{"segundoDesconto", t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2},
                            Desconto{"terceiroDesconto", t.DataDesconto3, t.TipoDesconto3, t.ValorDesconto3}}) {
    if (d.data <= 0) continue;
    auto obj = NovoObjetoBBAPI();
    obj->AddPair("tipo", static_cast<int32_t>(d.tipo), true);
    obj->AddPair("dataExpiracao", DataBBAPI(d.data), true);
    if (d.tipo == tdValorFixoAteDataInformada) ValorBBAPI(*obj, "valor", d.valor);
    if (d.tipo == tdPercentualAteDataInformada) ValorBBAPI(*obj, "porcentagem", d.valor);
    o.AddPair(d.nome, std::move(obj));
  }

  if (t.ValorMoraJuros > 0) {
    if (t.CodigoMora().empty()) {
      switch (t.CodigoMoraJuros) {
        case cjValorDia: t.SetCodigoMora("1"); break;
        case cjTaxaMensal: t.SetCodigoMora("2"); break;
        case cjIsento: t.SetCodigoMora("3"); break;
        default: break;
      }
    }
    int tipo = TipoJurosBBAPI(t.CodigoMora());
    auto juros = NovoObjetoBBAPI();
    juros->AddPair("tipo", int32_t{tipo}, true);
    if (tipo == 1) juros->AddPair("valor", t.ValorMoraJuros, true);
    if (tipo == 2) juros->AddPair("porcentagem", t.ValorMoraJuros, true);
    o.AddPair("jurosMora", std::move(juros));
  }

  if (t.DataMulta > 0) {
    int tipo = t.PercentualMulta <= 0 ? 0 : t.MultaValorFixo ? 1 : 2;
    auto multa = NovoObjetoBBAPI();
    multa->AddPair("tipo", int32_t{tipo}, true);
    if (tipo != 0) multa->AddPair("data", DataBBAPI(t.DataMulta), true);
    if (tipo == 1) multa->AddPair("valor", t.PercentualMulta, true);
    if (tipo == 2) multa->AddPair("porcentagem", t.PercentualMulta, true);
    o.AddPair("multa", std::move(multa));
  }

  TOrvoSacado& s = t.Sacado();
  auto pagador = NovoObjetoBBAPI();
  pagador->AddPair("tipoInscricao", int32_t{TipoInscricaoBBAPI(s.CNPJCPF)}, true);
  pagador->AddPair("numeroInscricao", Int64BBAPI(foundation::FiltrarLetrasEDigitos(s.CNPJCPF)), true);
  pagador->AddPair("nome", s.NomeSacado, true);
  pagador->AddPair("endereco", s.Logradouro + " " + s.Numero, true);
  pagador->AddPair("cep", Int64BBAPI(foundation::FiltrarDigitos(s.CEP)), true);
  pagador->AddPair("cidade", s.Cidade, true);
  pagador->AddPair("bairro", s.Bairro, true);
  pagador->AddPair("uf", s.UF, true);
  o.AddPair("pagador", std::move(pagador));

  TOrvoSacadoAvalista& a = s.SacadoAvalista();
  if (!a.CNPJCPF.empty()) {
    auto avalista = NovoObjetoBBAPI();
    avalista->AddPair("tipoInscricao", int32_t{TipoInscricaoBBAPI(a.CNPJCPF)}, true);
    avalista->AddPair("numeroInscricao", Int64BBAPI(foundation::FiltrarLetrasEDigitos(a.CNPJCPF)), true);
    avalista->AddPair("nome", a.NomeAvalista, true);
    o.AddPair("beneficiarioFinal", std::move(avalista));
  }

  if (t.DiasDeNegativacao() > 0) {
    o.AddPair("quantidadeDiasNegativacao", int32_t{t.DiasDeNegativacao()}, true);
    o.AddPair("orgaoNegativador", Int64BBAPI(t.OrgaoNegativador), true);
  }
  o.AddPair("indicadorPix", c.CedenteWS().IndicadorPix ? "S" : "N", true);
  return o.ToJSON();
}

std::string TBoletoW_BancoBrasil_API::CorpoDaAlteracao(TOrvoTitulo& t) {
  TOrvoJSONObject o;
  o.AddPair("numeroConvenio", Int64BBAPI(foundation::FiltrarDigitos(FBoleto.Cedente().Convenio)), true);
  auto indicador = [&](const char* nome) { o.AddPair(nome, "S", true); };
  auto objeto = [&](const char* nome, std::unique_ptr<TOrvoJSONObject> obj) { o.AddPair(nome, std::move(obj)); };

  // The discount values of the three discounts, for granting or changing them.
  auto descontos = [&](const char* nome, const char* const (&tipos)[3], const char* const (&valores)[3],
                       const char* const (&percentuais)[3], const char* const (&datas)[3]) {
    const Currency valor[3] = {t.ValorDesconto, t.ValorDesconto2, t.ValorDesconto3};
    const TOrvoTipoDesconto tipo[3] = {t.TipoDesconto, t.TipoDesconto2, t.TipoDesconto3};
    const TDateTime data[3] = {t.DataDesconto, t.DataDesconto2, t.DataDesconto3};
    if (valor[0] == Currency() && valor[1] == Currency() && valor[2] == Currency()) return;
    auto obj = NovoObjetoBBAPI();
    for (int i = 0; i < 3; ++i) {
      if (valor[i] <= Currency()) continue;
      obj->AddPair(tipos[i], static_cast<int32_t>(tipo[i]), true);
      if (tipo[i] == tdValorFixoAteDataInformada) ValorBBAPI(*obj, valores[i], valor[i]);
      if (tipo[i] == tdPercentualAteDataInformada) ValorBBAPI(*obj, percentuais[i], valor[i]);
      obj->AddPair(datas[i], DataBBAPI(data[i]), true);
    }
    objeto(nome, std::move(obj));
  };
  static const char* const kTipos[3] = {"tipoPrimeiroDesconto", "tipoSegundoDesconto", "tipoTerceiroDesconto"};
  static const char* const kNovasDatas[3] = {"novaDataLimitePrimeiroDesconto", "novaDataLimiteSegundoDesconto",
                                             "novaDataLimiteTerceiroDesconto"};

  switch (t.OcorrenciaOriginal().Tipo) {
    case toRemessaConcederAbatimento:
      indicador("indicadorIncluirAbatimento");
      if (t.ValorAbatimento > Currency()) {
        auto obj = NovoObjetoBBAPI();
        ValorBBAPI(*obj, "valorAbatimento", t.ValorAbatimento);
        objeto("abatimento", std::move(obj));
      }
      break;
    case toRemessaCancelarAbatimento:
    case toRemessaAlterarValorAbatimento:
      indicador("indicadorAlterarAbatimento");
      if (t.ValorAbatimento > Currency()) {
        auto obj = NovoObjetoBBAPI();
        ValorBBAPI(*obj, "novoValorAbatimento", t.ValorAbatimento);
        objeto("alteracaoAbatimento", std::move(obj));
      }
      break;
    case toRemessaConcederDesconto: {
      indicador("indicadorAtribuirDesconto");
      static const char* const kValores[3] = {"valorPrimeiroDesconto", "valorSegundoDesconto", "valorTerceiroDesconto"};
      static const char* const kPercentuais[3] = {"percentualPrimeiroDesconto", "percentualSegundoDesconto",
                                                  "percentualTerceiroDesconto"};
      static const char* const kDatas[3] = {"dataPrimeiroDesconto", "dataSegundoDesconto", "dataTerceiroDesconto"};
      descontos("desconto", kTipos, kValores, kPercentuais, kDatas);
      break;
    }
    case toRemessaAlterarVencimento:
      indicador("indicadorNovaDataVencimento");
      if (t.Vencimento() > 0) {
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("novaDataVencimento", DataBBAPI(t.Vencimento()), true);
        objeto("alteracaoData", std::move(obj));
      }
      break;
    case toRemessaProtestar:
      indicador("indicadorProtestar");
      if (t.DiasDeProtesto() > 0) {
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("quantidadeDiasProtesto", int32_t{t.DiasDeProtesto()}, true);
        objeto("protesto", std::move(obj));
      }
      break;
    case toRemessaSustarProtesto: indicador("indicadorSustacaoProtesto"); break;
    case toRemessaCancelarInstrucaoProtesto: indicador("indicadorCancelarProtesto"); break;
    case toRemessaDispensarJuros: indicador("indicadorDispensarJuros"); break;
    case toRemessaAlterarNomeEnderecoSacado: {
      indicador("indicadorAlterarEnderecoPagador");
      TOrvoSacado& s = t.Sacado();
      auto obj = NovoObjetoBBAPI();
      obj->AddPair("enderecoPagador", s.Logradouro, true);
      obj->AddPair("bairroPagador", s.Bairro, true);
      obj->AddPair("cidadePagador", s.Cidade, true);
      obj->AddPair("UFPagador", s.UF, true);
      obj->AddPair("CEPPagador", s.CEP, true);
      objeto("alteracaoEndereco", std::move(obj));
      break;
    }
    case toRemessaAlterarSeuNumero:
      indicador("indicadorAlterarSeuNumero");
      if (!t.SeuNumero.empty()) {
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("codigoSeuNumero", t.SeuNumero, true);
        objeto("alteracaoSeuNumero", std::move(obj));
      }
      break;
    case toRemessaCobrarJurosMora:
      indicador("indicadorCobrarJuros");
      if (t.ValorMoraJuros > 0) {
        int tipo = TipoJurosBBAPI(t.CodigoMora());
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("tipoJuros", int32_t{tipo}, true);
        if (tipo == 1) obj->AddPair("valorJuros", t.ValorMoraJuros, true);
        if (tipo == 2) obj->AddPair("taxaJuros", t.ValorMoraJuros, true);
        objeto("juros", std::move(obj));
      }
      break;
    case toRemessaAlterarMulta:
      indicador("indicadorCobrarMulta");
      if (t.DataMulta > 0) {
        int tipo = t.PercentualMulta <= 0 ? 3 : t.MultaValorFixo ? 1 : 2;
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("tipoMulta", int32_t{tipo}, true);
        obj->AddPair("dataInicioMulta", DataBBAPI(t.DataMulta), true);
        if (tipo == 1) obj->AddPair("valorMulta", t.PercentualMulta, true);
        if (tipo == 2) obj->AddPair("taxaMulta", t.PercentualMulta, true);
        objeto("multa", std::move(obj));
      }
      break;
    case toRemessaDispensarMulta: indicador("indicadorDispensarMulta"); break;
    case toRemessaAlterarDesconto: {
      indicador("indicadorAlterarDesconto");
      static const char* const kValores[3] = {"novoValorPrimeiroDesconto", "novoValorSegundoDesconto",
                                              "novoValorTerceiroDesconto"};
      static const char* const kPercentuais[3] = {"novoPercentualPrimeiroDesconto", "novoPercentualSegundoDesconto",
                                                  "novoPercentualTerceiroDesconto"};
      descontos("alteracaoDesconto", kTipos, kValores, kPercentuais, kNovasDatas);
      break;
    }
    case toRemessaNaoConcederDesconto: {
      indicador("indicadorAlterarDataDesconto");
      const TDateTime data[3] = {t.DataDesconto, t.DataDesconto2, t.DataDesconto3};
      if (data[0] > 0 || data[1] > 0 || data[2] > 0) {
        auto obj = NovoObjetoBBAPI();
        for (int i = 0; i < 3; ++i)
          if (data[i] > 0) obj->AddPair(kNovasDatas[i], DataBBAPI(data[i]), true);
        objeto("alteracaoDataDesconto", std::move(obj));
      }
      break;
    }
    case toRemessaAlterarPrazoLimiteRecebimento: {
      indicador("indicadorAlterarPrazoBoletoVencido");
      int64_t dias = static_cast<int64_t>(t.DataLimitePagto - t.Vencimento());
      if (dias > 0) {
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("quantidadeDiasAceite", dias, true);
        objeto("alteracaoPrazo", std::move(obj));
      }
      break;
    }
    case toRemessaNegativacaoSemProtesto:
    case toRemessaExcluirNegativacaoSerasaBaixar:
    case toRemessaPedidoNegativacao:
    case toRemessaExcluirNegativacaoBaixar: {
      indicador("indicadorNegativar");
      TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
      if (tipo == toRemessaExcluirNegativacaoSerasaBaixar || tipo == toRemessaExcluirNegativacaoBaixar) {
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("tipoNegativacao", int32_t{tipo == toRemessaExcluirNegativacaoSerasaBaixar ? 4 : 3}, true);
        if (!t.OrgaoNegativador.empty()) obj->AddPair("orgaoNegativador", t.OrgaoNegativador, true);
        objeto("negativacao", std::move(obj));
      } else if (t.DiasDeNegativacao() > 0) {
        auto obj = NovoObjetoBBAPI();
        obj->AddPair("quantidadeDiasNegativacao", int32_t{t.DiasDeNegativacao()}, true);
        obj->AddPair("tipoNegativacao", int32_t{1}, true);
        if (!t.OrgaoNegativador.empty()) obj->AddPair("orgaoNegativador", Int64BBAPI(t.OrgaoNegativador), true);
        objeto("negativacao", std::move(obj));
      }
      break;
    }
    case toRemessaAlteracaoValorNominal:
      indicador("indicadorNovoValorNominal");
      if (t.ValorDocumento() != Currency()) {
        auto obj = NovoObjetoBBAPI();
        if (t.ValorDocumento() > Currency()) ValorBBAPI(*obj, "novoValorNominal", t.ValorDocumento());
        objeto("alteracaoValor", std::move(obj));
      }
      break;
    default: break;
  }
  return o.ToJSON();
}

std::string TBoletoW_BancoBrasil_API::ParametrosDaConsulta() {
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  TOrvoCedente& c = FBoleto.Cedente();
  if (f.indicadorSituacao == isbNenhum)
    throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  if (c.Agencia().empty())
    throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o agenciaBeneficiario. ");
  if (c.Conta().empty()) throw EOrvoBoletoWSException(NomeClasse() + " Obrigatório informar o contaBeneficiario. ");

  std::string q;
  auto par = [&](const std::string& nome, const std::string& valor) {
    if (!q.empty()) q += "&";
    q += nome + "=" + PercentEncodeBBAPI(valor);
  };
  par("indicadorSituacao", f.indicadorSituacao == isbBaixado ? "B" : "A");
  if (f.contaCaucao > 0) par("contaCaucao", std::to_string(f.contaCaucao));
  par("agenciaBeneficiario", foundation::RemoverZerosIniciais(foundation::FiltrarDigitos(c.Agencia())));
  par("contaBeneficiario", foundation::RemoverZerosIniciais(foundation::FiltrarDigitos(c.Conta())));
  if (f.carteira > 0) par("carteiraConvenio", std::to_string(f.carteira));
  if (f.carteiraVariacao > 0) par("variacaoCarteiraConvenio", std::to_string(f.carteiraVariacao));
  if (f.modalidadeCobranca > 0) par("modalidadeCobranca", std::to_string(f.modalidadeCobranca));
  std::string documento = foundation::AlfanumericoMaiusculo(f.cnpjCpfPagador);
  if (documento.size() == 14) {
    par("cnpjPagador", documento.substr(0, 12));
    par("digitoCNPJPagador", documento.substr(12, 2));
  } else if (documento.size() == 11) {
    par("cpfPagador", documento.substr(0, 9));
    par("digitoCPFPagador", documento.substr(9, 2));
  }
  auto periodo = [&](const char* inicio, const char* fim, TOrvoDataPeriodo& p) {
    if (p.DataInicio > 0) par(inicio, DataBBAPI(p.DataInicio));
    if (p.DataFinal > 0) par(fim, DataBBAPI(p.DataFinal));
  };
  periodo("dataInicioVencimento", "dataFimVencimento", f.dataVencimento());
  periodo("dataInicioRegistro", "dataFimRegistro", f.dataRegistro());
  periodo("dataInicioMovimento", "dataFimMovimento", f.dataMovimento());
  if (f.codigoEstadoTituloCobranca > 0) par("codigoEstadoTituloCobranca", std::to_string(f.codigoEstadoTituloCobranca));
  if (f.boletoVencido == ibvSim) par("boletoVencido", "S");
  if (f.boletoVencido == ibvNao) par("boletoVencido", "N");
  if (f.indiceContinuidade > 0) par("indice", foundation::JSONGeneralNumberText(f.indiceContinuidade));
  return q;
}

// ---- Reader ---------------------------------------------------------------------------------

namespace {

void RejeicaoBBAPI(TOrvoBoletoRetornoWS& r, const std::string& codigo, const std::string& versao,
                   const std::string& mensagem, const std::string& ocorrencia = "") {
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = codigo;
  rej->Versao = versao;
  rej->Mensagem = mensagem;
  rej->Ocorrencia = ocorrencia;
}

// The reply of an empty body: the bank's not-found and unavailable answers are named; any other
// status with nothing in it is no answer at all, and says so.
void RespostaVaziaBBAPI(TOrvoBoletoRetornoWS& r, int status, int codRetorno) {
  if (status == 404)
    RejeicaoBBAPI(r, "404", "", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
  else if (status == 503)
    RejeicaoBBAPI(r, "503", "ERRO INTERNO BB",
                  "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                  "Tente mais tarde.",
                  "ERRO INTERNO nos servidores do Banco do Brasil.");
  else
    RejeicaoBBAPI(r, std::to_string(status != 0 ? status : codRetorno), "",
                  "Resposta vazia do servidor: nenhum dado foi devolvido.");
}

// The PIX charge of a slip ("qrCode": url, txId, emv).
void LerQrCodeBBAPI(TOrvoJSONObject& o, TOrvoBoletoTituloRet& t) {
  TOrvoJSONObject* qr = o.GetAsJSONObject("qrCode");
  if (qr == nullptr) return;
  t.UrlPix = qr->GetAsString("url");
  t.TxId = qr->GetAsString("txId");
  t.EMV = qr->GetAsString("emv");
}

bool ArrayComItensBBAPI(TOrvoJSONObject& o, std::string_view nome) {
  return o.IsJSONArray(nome) && o.GetAsJSONArray(nome)->Count() > 0;
}

}  // namespace

std::string TRetornoEnvio_BancoBrasil_API::TrataNossoNumero(const std::string& ANossoNumero) {
  if (ANossoNumero.size() != 20) return "";
  return foundation::RemoverZerosIniciais(ANossoNumero.substr(10));
}

bool TRetornoEnvio_BancoBrasil_API::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  if (FOrvoTitulo) ARetornoWS.DadosRet().IDBoleto().NossoNum = FOrvoTitulo->NossoNumero();
  if (FRetWS.empty()) {
    RespostaVaziaBBAPI(ARetornoWS, FHTTPResultCode, FCodRetorno);
    return true;
  }
  auto json = TOrvoJSONObject::Parse(FRetWS);
  try {
    TOrvoJSONObject& o = *json;
    ARetornoWS.JSON = o.ToJSON();
    if (FHTTPResultCode > 399) {
      if (ArrayComItensBBAPI(o, "erros")) {
        TOrvoJSONArray& erros = *o.GetAsJSONArray("erros");
        for (int i = 0; i < erros.Count(); ++i) {
          TOrvoJSONObject& e = *erros.GetItemAsJSONObject(i);
          if (e.GetAsString("codigo").empty() && e.GetAsString("mensagem").empty() &&
              e.GetAsString("ocorrencia").empty())
            RejeicaoBBAPI(ARetornoWS, e.GetAsString("codigoMensagem"), e.GetAsString("versaoMensagem"),
                          e.GetAsString("textoMensagem"));
          else
            RejeicaoBBAPI(ARetornoWS, e.GetAsString("codigo"), e.GetAsString("versao"), e.GetAsString("mensagem"),
                          e.GetAsString("ocorrencia"));
        }
      } else if (!o.GetAsString("error").empty()) {
        RejeicaoBBAPI(ARetornoWS, o.GetAsString("statusCode"), o.GetAsString("error"), o.GetAsString("message"));
      }
      if (o.IsJSONArray("errors")) {
        TOrvoJSONArray& errors = *o.GetAsJSONArray("errors");
        std::string mensagens;
        for (int i = 0; i < errors.Count(); ++i) {
          TOrvoJSONObject& e = *errors.GetItemAsJSONObject(i);
          RejeicaoBBAPI(ARetornoWS, e.GetAsString("code"), "", e.GetAsString("message"));
          mensagens += (i ? ", " : "") + e.GetAsString("message");
        }
        ARetornoWS.MsgRetorno = mensagens;
      }
      // An error status in a shape the bank does not document is still an error: the title
      // must not look registered (or changed) because its reply named no rejection.
      if (ARetornoWS.ListaRejeicao().Count() == 0)
        RejeicaoBBAPI(ARetornoWS, std::to_string(FHTTPResultCode), "", FRetWS);
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;

    TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& t = ARetornoWS.DadosRet().TituloRet();
    switch (operacao) {
      case tpInclui: {
        id.CodBarras = o.GetAsString("codigoBarraNumerico");
        id.LinhaDig = o.GetAsString("linhaDigitavel");
        id.URL = o.GetAsString("urlImagemBoleto");
        std::string numero = o.GetAsString("numero");
        id.NossoNum = !numero.empty() ? numero : FOrvoTitulo ? FOrvoTitulo->NossoNumero() : "";
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.URL = id.URL;
        t.NossoNumero = id.NossoNum;
        t.Carteira = o.GetAsString("numeroCarteira");
        t.Modalidade = o.GetAsInteger("numeroVariacaoCarteira");
        t.CodigoCliente = std::to_string(o.GetAsInt64("codigoCliente"));
        t.Contrato = o.GetAsString("numeroContratoCobranca");
        t.NossoNumeroCorrespondente = TrataNossoNumero(numero);
        LerQrCodeBBAPI(o, t);
        break;
      }
      case tpAltera:
        t.Contrato = o.GetAsString("numeroContratoCobranca");
        ARetornoWS.DadosRet().Comprovante().Data = LerDataBBAPI(o.GetAsString("dataAtualizacao"), "dataAtualizacao");
        ARetornoWS.DadosRet().Comprovante().Hora = o.GetAsString("horarioAtualizacao");
        break;
      case tpBaixa:
        t.Contrato = o.GetAsString("numeroContratoCobranca");
        t.DataBaixa = LerDataBBAPI(o.GetAsString("dataBaixa"), "dataBaixa");
        t.HoraBaixa = o.GetAsString("horarioBaixa");
        break;
      case tpConsultaDetalhe: {
        id.CodBarras = o.GetAsString("textoCodigoBarrasTituloCobranca");
        id.LinhaDig = o.GetAsString("codigoLinhaDigitavel");
        std::string numero = o.GetAsString("id");
        id.NossoNum = numero;
        if (numero.empty() && !id.CodBarras.empty())
          id.NossoNum = "000" + (id.CodBarras.size() > 25 ? id.CodBarras.substr(25, 17) : std::string());
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.NossoNumero = id.NossoNum;
        t.NossoNumeroCorrespondente = TrataNossoNumero(numero);
        t.Carteira = o.GetAsString("numeroCarteiraCobranca");
        t.Modalidade = InteiroRespostaBBAPI(o.GetAsString("numeroVariacaoCarteiraCobranca"), "numeroVariacaoCarteiraCobranca");
        t.Contrato = o.GetAsString("numeroContratoCobranca");
        t.SeuNumero = o.GetAsString("numeroTituloCedenteCobranca");
        t.NumeroDocumento = o.GetAsString("textoCampoUtilizacaoCedente");
        t.DataRegistro = LerDataBBAPI(o.GetAsString("dataRegistroTituloCobranca"), "dataRegistroTituloCobranca");
        t.DataMovimento = t.DataRegistro;
        t.Vencimento = LerDataBBAPI(o.GetAsString("dataVencimentoTituloCobranca"), "dataVencimentoTituloCobranca");
        t.ValorDocumento = MoedaBBAPI(o, "valorOriginalTituloCobranca");
        t.CodigoEstadoTituloCobranca = o.GetAsString("codigoEstadoTituloCobranca");
        std::string estado = EstadoTituloBancoBrasilAPI(o.GetAsInteger("codigoEstadoTituloCobranca"));
        if (!estado.empty()) t.EstadoTituloCobranca = estado;
        t.CodigoCanalTituloCobranca = o.GetAsString("codigoCanalPagamento");
        t.DataDocumento = LerDataBBAPI(o.GetAsString("dataEmissaoTituloCobranca"), "dataEmissaoTituloCobranca");
        t.DataCredito = LerDataBBAPI(o.GetAsString("dataCreditoLiquidacao"), "dataCreditoLiquidacao");
        LerDatasDoTituloBBAPI(o, t);
        t.ValorAtual = o.GetAsFloat("valorAtualTituloCobranca");
        t.ValorPago = MoedaBBAPI(o, "valorPagoSacado");
        t.ValorRecebido = MoedaBBAPI(o, "valorCreditoCedente");
        t.ValorMoraJuros = MoedaBBAPI(o, "valorJuroMoraRecebido");
        t.ValorDesconto = MoedaBBAPI(o, "valorDescontoUtilizado");
        t.ValorOutrosCreditos = MoedaBBAPI(o, "valorOutroRecebido");
        t.ValorIOF = MoedaBBAPI(o, "valorImpostoSobreOprFinanceirasRecebidoTitulo");
        t.ValorAbatimento = MoedaBBAPI(o, "valorAbatimentoTotal");
        t.valorAbatimentoTituloCobranca = MoedaBBAPI(o, "valorAbatimentoTituloCobranca");
        t.PercentualMulta = o.GetAsFloat("valorMultaRecebido");
        t.MultaValorFixo = true;
        std::string baixa = TipoBaixaBancoBrasilAPI(o.GetAsInteger("codigoTipoBaixaTitulo"));
        if (!baixa.empty()) t.EstadoTituloCobranca = baixa;
        t.CodigoOcorrenciaCartorio = std::to_string(o.GetAsInteger("codigoOcorrenciaCartorio"));
        t.Sacado().NomeSacado = o.GetAsString("nomeSacadoCobranca");
        t.Sacado().Logradouro = o.GetAsString("textoEnderecoSacadoCobranca");
        t.Sacado().Bairro = o.GetAsString("nomeBairroSacadoCobranca");
        t.Sacado().Cidade = o.GetAsString("nomeMunicipioSacadoCobranca");
        break;
      }
      case tpPIXCriar:
      case tpPIXCancelar: LerQrCodeBBAPI(o, t); break;
      case tpPIXConsultar:
        id.NossoNum = o.GetAsString("id");
        t.NossoNumero = id.NossoNum;
        t.ValorDocumento = MoedaBBAPI(o, "valorOriginalTituloCobranca");
        t.DataRegistro = LerDataBBAPI(o.GetAsString("dataRegistroTituloCobranca"), "dataRegistroTituloCobranca");
        LerQrCodeBBAPI(o, t);
        break;
      default: break;
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

bool TRetornoEnvio_BancoBrasil_API::LerListaRetorno() {
  TOrvoBoletoRetornoWS* primeiro = FOrvoBoleto.CriarRetornoWebNaLista();
  primeiro->HTTPResultCode = FHTTPResultCode;
  primeiro->JSONEnvio = FEnvWS;
  if (FOrvoTitulo) primeiro->DadosRet().IDBoleto().NossoNum = FOrvoTitulo->NossoNumero();
  if (FRetWS.empty()) {
    RespostaVaziaBBAPI(*primeiro, FHTTPResultCode, FCodRetorno);
    return true;
  }
  auto json = TOrvoJSONObject::Parse(FRetWS);
  try {
    TOrvoJSONObject& o = *json;
    primeiro->JSON = o.ToJSON();
    if (o.IsJSONArray("erros")) {
      TOrvoJSONArray& erros = *o.GetAsJSONArray("erros");
      for (int i = 0; i < erros.Count(); ++i) {
        TOrvoJSONObject& e = *erros.GetItemAsJSONObject(i);
        RejeicaoBBAPI(*primeiro, e.GetAsString("codigoMensagem"), e.GetAsString("versaoMensagem"),
                      e.GetAsString("textoMensagem"), e.GetAsString("codigoRetorno"));
      }
    }
    if (!o.GetAsString("error").empty())
      RejeicaoBBAPI(*primeiro, o.GetAsString("statusCode"), o.GetAsString("error"), o.GetAsString("message"));
    if (primeiro->ListaRejeicao().Count() > 0) return true;

    bool continua = o.GetAsString("indicadorContinuidade") == "S";
    int proximo = o.GetAsInteger("proximoIndice");
    if (!o.IsJSONArray("boletos")) return true;
    TOrvoJSONArray& boletos = *o.GetAsJSONArray("boletos");
    for (int i = 0; i < boletos.Count(); ++i) {
      TOrvoJSONObject& b = *boletos.GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS& r = i == 0 ? *primeiro : *FOrvoBoleto.CriarRetornoWebNaLista();
      r.indicadorContinuidade = continua;
      r.proximoIndice = proximo;
      TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
      id.CodBarras.clear();
      id.LinhaDig.clear();
      id.URL.clear();
      id.NossoNum = b.GetAsString("numeroBoletoBB");
      if (id.NossoNum.empty() && FOrvoTitulo) id.NossoNum = FOrvoTitulo->NossoNumero();
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.URL = id.URL;
      t.NossoNumero = id.NossoNum;
      t.NossoNumeroCorrespondente = TrataNossoNumero(id.NossoNum);
      t.Vencimento = LerDataBBAPI(b.GetAsString("dataVencimento"), "dataVencimento");
      t.ValorDocumento = MoedaBBAPI(b, "valorOriginal");
      t.Carteira = foundation::FiltrarDigitos(b.GetAsString("carteiraConvenio"));
      t.Modalidade = b.GetAsInteger("variacaoCarteiraConvenio");
      t.CodigoEstadoTituloCobranca = foundation::FiltrarDigitos(b.GetAsString("codigoEstadoTituloCobranca"));
      t.EstadoTituloCobranca = b.GetAsString("estadoTituloCobranca");
      t.Contrato = b.GetAsString("contrato");
      t.DataRegistro = LerDataBBAPI(b.GetAsString("dataRegistro"), "dataRegistro");
      t.DataMovimento = LerDataBBAPI(b.GetAsString("dataMovimento"), "dataMovimento");
      t.DataCredito = LerDataBBAPI(b.GetAsString("dataCredito"), "dataCredito");
      LerDatasDoTituloBBAPI(b, t);
      t.ValorAtual = b.GetAsFloat("valorAtual");
      t.ValorPago = MoedaBBAPI(b, "valorPago");
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

TRespostaEsperadaREST TRetornoEnvio_BancoBrasil_API::RespostaEsperada(TOperacao AOperacao) const {
  switch (AOperacao) {
    case tpInclui: return {{"numero", "linhaDigitavel", "codigoBarraNumerico"}, false, "numero"};
    // The slip read is named by its id or, without one, by the bar code the number is in: the
    // reader's number is the title's or the reply is another title's.
    case tpConsultaDetalhe:
      return {{"codigoLinhaDigitavel", "textoCodigoBarrasTituloCobranca", "codigoEstadoTituloCobranca"}, false, "id",
              true};
    case tpAltera: return {{"numeroContratoCobranca", "dataAtualizacao"}};
    case tpBaixa: return {{"numeroContratoCobranca", "dataBaixa"}};
    default: return TRetornoEnvioREST::RespostaEsperada(AOperacao);
  }
}

}  // namespace orvo::boleto
