// boleto/ws/ws_santander_api.cpp — Santander's slip-management REST API: request writer and
// reply reader.
#include "boleto/ws/ws_santander_api.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kCaminhoSantanderAPI = "/collection_bill_management/v2";
constexpr const char* kCaminhoTokenSantander = "/auth/oauth/v2/token";

// Two decimals with a point, rounded half away from zero from the amount's four decimals.
std::string DecimalSantander(rtl::Currency valor) {
  int64_t escalado = valor.Escalado();
  bool negativo = escalado < 0;
  uint64_t absoluto = negativo ? static_cast<uint64_t>(-(escalado + 1)) + 1 : static_cast<uint64_t>(escalado);
  uint64_t centavos = (absoluto + 50) / 100;
  std::string texto = std::to_string(centavos / 100) + "." + (centavos % 100 < 10 ? "0" : "") +
                      std::to_string(centavos % 100);
  return negativo && centavos > 0 ? "-" + texto : texto;
}

std::string DataSantander(rtl::TDateTime data) { return rtl::FormatDateTime("yyyy-mm-dd", data); }

// The whole days of a date difference, truncated towards zero.
int64_t DiasSantander(double diferenca) { return static_cast<int64_t>(std::trunc(diferenca)); }

std::string TiposDocumentoSantander(const std::string& documento) { return documento.size() > 11 ? "CNPJ" : "CPF"; }

std::string EspecieSantander(const std::string& especie) {
  std::string e = rtl::Utf8UpperCase(especie);
  if (e == "DM") return "DUPLICATA_MERCANTIL";
  if (e == "NP") return "NOTA_PROMISSORIA";
  if (e == "NS" || e == "DS") return "DUPLICATA_SERVICO";
  if (e == "REC" || e == "RC") return "RECIBO";
  if (e == "NR") return "NOTA_PROMISSORIA_RURAL";
  if (e == "AP") return "APOLICE_SEGURO";
  if (e == "BCC") return "BOLETO_CARTAO_CREDITO";
  if (e == "BDA") return "BOLETO_DEPOSITO_APORTE";
  if (e == "CH") return "CHEQUE";
  if (e == "ND") return "NOTA_PROMISSORIA_DIRETA";
  return "OUTROS";
}

std::string TipoDescontoParaTextoSantander(TOrvoTipoDesconto tipo) {
  switch (tipo) {
    case tdNaoConcederDesconto: return "ISENTO";
    case tdValorFixoAteDataInformada: return "VALOR_DATA_FIXA";
    case tdValorAntecipacaoDiaCorrido: return "VALOR_DIA_CORRIDO";
    case tdValorAntecipacaoDiaUtil: return "VALOR_DIA_UTIL";
    default: throw EOrvoBoleto("Modalidade de desconto não permitida");
  }
}

std::string ValorDoDescontoSantander(TOrvoTipoDesconto tipo, rtl::Currency valor) {
  return tipo != tdNaoConcederDesconto ? DecimalSantander(valor) : "0.00";
}

// The "discount" object. `isento`: the occurrence withdraws the discount (zeros, "ISENTO").
std::unique_ptr<TOrvoJSONObject> GerarDescontoSantander(TOrvoTitulo& t, bool isento) {
  auto desconto = std::make_unique<TOrvoJSONObject>();
  std::string valor1, valor2, valor3;
  if (t.DataDesconto > 0) {
    std::string tipo;
    if (isento) {
      valor1 = valor2 = valor3 = "0.00";
      tipo = "ISENTO";
    } else {
      valor1 = ValorDoDescontoSantander(t.TipoDesconto, t.ValorDesconto);
      valor2 = ValorDoDescontoSantander(t.TipoDesconto2, t.ValorDesconto2);
      valor3 = ValorDoDescontoSantander(t.TipoDesconto3, t.ValorDesconto3);
      tipo = TipoDescontoParaTextoSantander(t.TipoDesconto);
    }
    desconto->AddPair("type", tipo, true);
    auto um = std::make_unique<TOrvoJSONObject>();
    um->AddPair("value", valor1, true).AddPair("limitDate", DataSantander(t.DataDesconto), true);
    desconto->AddPair("discountOne", std::move(um));
  }
  if (t.DataDesconto2 > 0) {
    auto dois = std::make_unique<TOrvoJSONObject>();
    dois->AddPair("value", valor2, true).AddPair("limitDate", DataSantander(t.DataDesconto2), true);
    desconto->AddPair("discountTwo", std::move(dois));
  }
  if (t.DataDesconto3 > 0) {
    auto tres = std::make_unique<TOrvoJSONObject>();
    tres->AddPair("value", valor3, true).AddPair("limitDate", DataSantander(t.DataDesconto3), true);
    desconto->AddPair("discountThree", std::move(tres));
  }
  return desconto;
}

void GerarPagadorSantander(TOrvoTitulo& t, TOrvoJSONObject& corpo) {
  TOrvoSacado& s = t.Sacado();
  std::string documento = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  std::string cep = foundation::CompletarAEsquerda(foundation::FiltrarDigitos(s.CEP), 8, U'0');
  auto pagador = std::make_unique<TOrvoJSONObject>();
  pagador->AddPair("name", foundation::PrimeirosCaracteres(s.NomeSacado, 40), true)
      .AddPair("documentType", TiposDocumentoSantander(documento), true)
      .AddPair("documentNumber", documento, true)
      .AddPair("address", rtl::Trim(foundation::PrimeirosCaracteres(s.Logradouro + " " + s.Numero, 40)), true)
      .AddPair("neighborhood", foundation::PrimeirosCaracteres(s.Bairro, 30), true)
      .AddPair("city", foundation::PrimeirosCaracteres(s.Cidade, 20), true)
      .AddPair("state", s.UF, true)
      .AddPair("zipCode", cep.substr(0, 5) + "-" + cep.substr(5, 3), true);
  corpo.AddPair("payer", std::move(pagador));
}

void GerarBeneficiarioFinalSantander(TOrvoTitulo& t, TOrvoJSONObject& corpo) {
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  std::string documento = foundation::AlfanumericoMaiusculo(a.CNPJCPF);
  if (documento.empty()) return;
  auto beneficiario = std::make_unique<TOrvoJSONObject>();
  beneficiario->AddPair("name", a.NomeAvalista, true)
      .AddPair("documentType", TiposDocumentoSantander(documento), true)
      .AddPair("documentNumber", documento, true);
  corpo.AddPair("beneficiary", std::move(beneficiario));
}

void GerarMultaSantander(TOrvoTitulo& t, TOrvoJSONObject& corpo) {
  if (t.PercentualMulta > 0) {
    if (t.MultaValorFixo) throw EOrvoBoleto("Permitido multa apenas como percentual!");
    corpo.AddPair("finePercentage", DecimalSantander(t.PercentualMulta), true);
    std::string dias = "0";
    if (t.DataMulta > 0) dias = std::to_string(std::llabs(DiasSantander(t.Vencimento() - t.DataMulta)));
    corpo.AddPair("fineQuantityDays", dias, true);
  } else {
    corpo.AddPair("finePercentage", "0.00", true).AddPair("fineQuantityDays", "0", true);
  }
}

void GerarJurosSantander(TOrvoTitulo& t, TOrvoJSONObject& corpo) {
  if (t.CodigoMoraJuros != cjTaxaMensal && t.CodigoMoraJuros != cjIsento)
    throw EOrvoBoleto("Permitido apenas taxa mensal de juros");
  corpo.AddPair("interestPercentage", DecimalSantander(t.ValorMoraJuros), true);
}

void GerarBaixaSantander(TOrvoTitulo& t, TOrvoJSONObject& corpo) {
  if (t.DataBaixa > 0 && t.DataBaixa > t.Vencimento())
    corpo.AddPair("writeOffQuantityDays", std::to_string(DiasSantander(t.DataBaixa - t.Vencimento())), true);
}

void GerarProtestoSantander(TOrvoTitulo& t, TOrvoJSONObject& corpo) {
  if (t.DiasDeProtesto() != 0) {
    corpo.AddPair("protestType", t.TipoDiasProtesto() == diUteis ? "DIAS_UTEIS" : "DIAS_CORRIDOS", true);
    corpo.AddPair("protestQuantityDays", std::to_string(t.DiasDeProtesto()), true);
  } else {
    corpo.AddPair("protestType", "SEM_PROTESTO", true);
  }
  GerarBaixaSantander(t, corpo);
}

void GerarChavePixSantander(const TOrvoBoletoChavePIX& pix, TOrvoJSONObject& corpo) {
  std::string tipo;
  switch (pix.TipoChavePIX) {
    case tchEmail: tipo = "EMAIL"; break;
    case tchCPF: tipo = "CPF"; break;
    case tchCNPJ: tipo = "CNPJ"; break;
    case tchCelular: tipo = "CELULAR"; break;
    case tchAleatoria: tipo = "EVP"; break;
    case tchNenhuma: break;
  }
  auto chave = std::make_unique<TOrvoJSONObject>();
  chave->AddPair("type", tipo, true).AddPair("dictKey", pix.Chave, true);
  corpo.AddPair("key", std::move(chave));
}

std::string SeuNumeroSantander(const TOrvoTitulo& t) { return t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero; }

}  // namespace

TEnderecoSantanderAPI& EnderecoSantanderAPI() {
  static TEnderecoSantanderAPI endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Santander_API::TBoletoW_Santander_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept.clear();
  const TEnderecoSantanderAPI& e = EnderecoSantanderAPI();
  switch (FOAuth->Ambiente()) {
    case tawsProducao: FOAuth->URL().URLProducao = e.HostProducao + kCaminhoTokenSantander; break;
    case tawsHomologacao: FOAuth->URL().URLHomologacao = e.HostProducao + kCaminhoTokenSantander; break;
    case tawsSandBox: FOAuth->URL().URLSandBox = e.HostSandBox + kCaminhoTokenSantander; break;
  }
  FOAuth->Payload = true;
}

rtl::TDateTime TBoletoW_Santander_API::Hoje() const {
  const auto& agora = FBoletoWS.DestinoLog().Agora;
  return std::trunc(agora ? agora() : rtl::Now());
}

void TBoletoW_Santander_API::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_Santander_API::ObterTokenOAuth() {
  FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Santander_API::MontarParametrosOAuth() {
  FParamsOAuth = "grant_type=client_credentials&client_id=" + foundation::CodificarElementoDeUrl(FOAuth->ClientID()) +
                 "&client_secret=" + foundation::CodificarElementoDeUrl(FOAuth->ClientSecret());
}

void TBoletoW_Santander_API::GerarHeader() {
  ClearHeaderParams();
  AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
  DefinirTipoConteudo();
  FPIdentificador = "X-Application-Key: " + FBoleto.Cedente().CedenteWS().ClientID;
}

std::string TBoletoW_Santander_API::MontarNsuCodigo() {
  std::string nsu = FTitulo ? FTitulo->NossoNumero() : "";
  return FDFeSSL.Ambiente == tawsHomologacao ? "TST" + nsu : nsu;
}

std::string TBoletoW_Santander_API::MontarAmbiente() const {
  return FDFeSSL.Ambiente == tawsHomologacao ? "TESTE" : "PRODUCAO";
}

std::string TBoletoW_Santander_API::DefinirParametrosConsulta() {
  TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  TOrvoCedente& cedente = FBoleto.Cedente();
  std::string nn = FTitulo ? FTitulo->NossoNumero() : "";
  if (FDFeSSL.Ambiente == tawsSandBox)
    nn = foundation::CompletarAEsquerda(foundation::RemoverZerosIniciais(nn), 8, U'0');
  std::string convenio = foundation::CodificarElementoDeUrl(cedente.Convenio);
  nn = foundation::CodificarElementoDeUrl(nn);
  switch (FDFeSSL.Operacao) {
    case tpConsulta: {
      std::vector<std::string> itens{"?_limit=1000"};
      if (filtro.indiceContinuidade > 0)
        itens.push_back("_offset=" + std::to_string(static_cast<int64_t>(filtro.indiceContinuidade * 1000)));
      if (filtro.indicadorSituacao != isbBaixado)
        throw EOrvoBoletoWSException(NomeClasse() + "Consulta e Lista apenas para situação isbBaixado(Liquidados)");
      if (filtro.dataMovimento().DataInicio <= 0 || filtro.dataMovimento().DataFinal <= 0)
        throw EOrvoBoletoWSException(NomeClasse() + "Informe a data inicial e final do MOVIMENTO");
      itens.push_back("paymentDateInitial=" + DataSantander(filtro.dataMovimento().DataInicio));
      itens.push_back("paymentDateFinal=" + DataSantander(filtro.dataMovimento().DataFinal));
      itens.push_back("status=LIQUIDADO");
      std::string consulta;
      for (const std::string& item : itens) consulta += (consulta.empty() ? "" : "&") + item;
      return consulta;
    }
    case tpConsultaDetalhe:
      if (cedente.CedenteWS().IndicadorPix)
        return "/" + convenio + "." + foundation::RemoverZerosIniciais(nn) + "?" +
               (FDFeSSL.Ambiente == tawsSandBox ? "tipoConsulta=bankslips" : "tipoConsulta=bankslip");
      if (filtro.indicadorSituacao == isbBaixado) return "/" + convenio + "." + nn + "?tipoConsulta=settlement";
      return "?beneficiaryCode=" + convenio + "&bankNumber=" + nn;
    default: return "";
  }
}

void TBoletoW_Santander_API::DefinirURL() {
  const TEnderecoSantanderAPI& e = EnderecoSantanderAPI();
  switch (FDFeSSL.Ambiente) {
    case tawsProducao: FPURL->URLProducao = e.HostProducao + kCaminhoSantanderAPI; break;
    case tawsHomologacao: FPURL->URLHomologacao = e.HostProducao + kCaminhoSantanderAPI; break;
    case tawsSandBox: FPURL->URLSandBox = e.HostSandBox + kCaminhoSantanderAPI; break;
  }
  std::string workspace = "/workspaces/" + foundation::CodificarElementoDeUrl(FBoleto.Cedente().CedenteWS().KeyUser);
  switch (FDFeSSL.Operacao) {
    case tpInclui:
    case tpAltera:
    case tpBaixa: FPURL->SetPathURI(workspace + "/bank_slips"); break;
    case tpConsulta: FPURL->SetPathURI(workspace + "/bank_slips" + DefinirParametrosConsulta()); break;
    case tpConsultaDetalhe: FPURL->SetPathURI("/bills" + DefinirParametrosConsulta()); break;
    default: FPURL->SetPathURI(""); break;
  }
}

void TBoletoW_Santander_API::GerarDados() {
  TOperacao operacao = FDFeSSL.Operacao;
  if (FTitulo) {
    switch (operacao) {
      case tpInclui:
        FMetodoHTTP = htPOST;
        RequisicaoInclusao();
        break;
      case tpAltera:
        FMetodoHTTP = htPATCH;
        RequisicaoAlteracao();
        break;
      case tpBaixa:
        FMetodoHTTP = htPATCH;
        RequisicaoBaixa();
        break;
      case tpConsultaDetalhe:
        FMetodoHTTP = htGET;
        FPDadosMsg.clear();
        break;
      default:
        throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                     " nao Implementado para este Banco");
    }
  } else if (operacao == tpConsulta) {
    FMetodoHTTP = htGET;
    FPDadosMsg.clear();
    // The filter is checked now, so that a refused query sends nothing (not even the token
    // request that comes before the address is built).
    DefinirParametrosConsulta();
  }
}

void TBoletoW_Santander_API::RequisicaoInclusao() {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedente& cedente = FBoleto.Cedente();
  TOrvoJSONObject corpo;
  corpo.AddPair("nsuCode", MontarNsuCodigo(), true)
      .AddPair("environment", MontarAmbiente(), true)
      .AddPair("nsuDate", DataSantander(Hoje()), true)
      .AddPair("covenantCode", cedente.Convenio, true)
      .AddPair("bankNumber", t.NossoNumero(), true)
      .AddPair("clientNumber", SeuNumeroSantander(t), true)
      .AddPair("dueDate", DataSantander(t.Vencimento()), true)
      .AddPair("issueDate", DataSantander(Hoje()), true)
      .AddPair("nominalValue", DecimalSantander(t.ValorDocumento()), true);
  GerarBaixaSantander(t, corpo);
  GerarPagadorSantander(t, corpo);
  GerarBeneficiarioFinalSantander(t, corpo);
  corpo.AddPair("documentKind", EspecieSantander(t.EspecieDoc), true);
  if (t.ValorDesconto > rtl::Currency()) corpo.AddPair("discount", GerarDescontoSantander(t, false));
  GerarMultaSantander(t, corpo);
  GerarJurosSantander(t, corpo);
  if (t.ValorAbatimento > rtl::Currency()) corpo.AddPair("deductionValue", DecimalSantander(t.ValorAbatimento), true);
  GerarProtestoSantander(t, corpo);
  corpo.AddPair("paymentType", "REGISTRO", true);
  if (cedente.PIX().TipoChavePIX != tchNenhuma) GerarChavePixSantander(cedente.PIX(), corpo);
  if (!t.QrCode().txId.empty()) corpo.AddPair("txId", t.QrCode().txId, true);
  if (t.Mensagem().Count() > 0) {
    std::vector<std::string> linhas;
    for (int i = 0; i < t.Mensagem().Count(); ++i) linhas.push_back(t.Mensagem()[i]);
    corpo.AddPair("messages", linhas);
  }
  FPDadosMsg = corpo.ToJSON();
}

void TBoletoW_Santander_API::RequisicaoAlteracao() {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  TOrvoJSONObject corpo;
  corpo.AddPair("covenantCode", FBoleto.Cedente().Convenio, true).AddPair("bankNumber", t.NossoNumero(), true);
  TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
  switch (tipo) {
    case toRemessaConcederAbatimento:
      corpo.AddPair("deductionValue", DecimalSantander(t.ValorAbatimento), true);
      break;
    case toRemessaCancelarAbatimento: corpo.AddPair("deductionValue", "0.00", true); break;
    case toRemessaConcederDesconto:
    case toRemessaAlterarDesconto:
    case toRemessaNaoConcederDesconto:
      corpo.AddPair("discount", GerarDescontoSantander(t, tipo == toRemessaNaoConcederDesconto));
      break;
    case toRemessaAlterarVencimento: corpo.AddPair("dueDate", DataSantander(t.Vencimento()), true); break;
    case toRemessaProtestar: corpo.AddPair("operation", "PROTESTAR", true); break;
    case toRemessaSustarProtesto: corpo.AddPair("operation", "BAIXAR", true); break;
    case toRemessaCancelarInstrucaoProtesto: corpo.AddPair("operation", "CANCELAR_PROTESTO", true); break;
    case toRemessaDispensarJuros: corpo.AddPair("interestPercentage", "0.00", true); break;
    case toRemessaAlterarSeuNumero: corpo.AddPair("clientNumber", SeuNumeroSantander(t), true); break;
    case toRemessaAlterarNumeroDiasProtesto:
      corpo.AddPair("protestQuantityDays", std::to_string(t.DiasDeProtesto()), true);
      break;
    case toRemessaAlterarMulta:
      if (t.PercentualMulta > 0) {
        if (t.MultaValorFixo) throw EOrvoBoleto("Permitido multa apenas como percentual!");
        corpo.AddPair("finePercentage", DecimalSantander(t.PercentualMulta), true);
        corpo.AddPair("FineDate", t.DataMulta > 0 ? DataSantander(t.DataMulta) : "", true);
      }
      break;
    case toRemessaDispensarMulta: corpo.AddPair("finePercentage", "0.00", true); break;
    default: break;
  }
  FPDadosMsg = corpo.ToJSON();
}

void TBoletoW_Santander_API::RequisicaoBaixa() {
  if (!FTitulo) return;
  TOrvoJSONObject corpo;
  corpo.AddPair("covenantCode", FBoleto.Cedente().Convenio, true)
      .AddPair("bankNumber", FTitulo->NossoNumero(), true)
      .AddPair("operation", "BAIXAR", true);
  FPDadosMsg = corpo.ToJSON();
}

bool TBoletoW_Santander_API::Enviar() {
  TOrvoCedenteWS& credenciais = FBoleto.Cedente().CedenteWS();
  TOrvoBoletoWSFiltroConsulta& filtro = FDFeSSL.Filtro();
  const TOperacao operacao = FDFeSSL.Operacao;
  // A reply that is not JSON (an error page of a proxy, a cut body) is never a success.
  // Such a reply is kept as it came, for the rejection to quote it.
  std::string bruto;
  const auto enviar = [this, &bruto](std::string& json) {
    bool aceito = TBoletoWSREST::Enviar();
    if (foundation::PareceJson(FRetornoWS)) {
      json = FRetornoWS;
    } else if (!FRetornoWS.empty()) {
      aceito = false;
      if (bruto.empty()) bruto = FRetornoWS;
    }
    return aceito;
  };
  std::string r1, r2, r3;
  bool resultado = enviar(r1);
  if (credenciais.IndicadorPix && operacao == tpConsultaDetalhe) {
    credenciais.IndicadorPix = false;
    filtro.indicadorSituacao = isbNenhum;
    rtl::ScopeExit volta([&]() noexcept { credenciais.IndicadorPix = true; });
    std::string resposta;
    enviar(resposta);
    if (!resposta.empty()) r2 = (r1.empty() ? "" : ",") + resposta;
  }
  // Only a detail query is asked again in its settlement form: repeating a registration, an
  // alteration or a write-off would send the instruction to the bank twice.
  std::string maiusculas = rtl::Utf8UpperCase(r1);
  if (operacao == tpConsultaDetalhe &&
      (maiusculas.find("LIQUIDADO") != std::string::npos || maiusculas.find("BAIXADO") != std::string::npos)) {
    const bool pix = credenciais.IndicadorPix;
    credenciais.IndicadorPix = false;
    filtro.indicadorSituacao = isbBaixado;
    rtl::ScopeExit volta([&]() noexcept {
      credenciais.IndicadorPix = pix;
      filtro.indicadorSituacao = isbNenhum;
    });
    std::string resposta;
    resultado = enviar(resposta);
    if (!resposta.empty()) r3 = (r1.empty() && r2.empty() ? "" : ",") + resposta;
  }
  if (!bruto.empty()) FRetornoWS = bruto;
  else if (operacao == tpConsulta || (r1.empty() && r2.empty() && r3.empty())) FRetornoWS = r1;
  else FRetornoWS = "[ " + r1 + r2 + r3 + "  ]";
  return resultado && bruto.empty();
}

// ---- Reader ---------------------------------------------------------------------------------

std::string CodigoEstadoTituloSantander(const std::string& AStatus) {
  std::string s = rtl::Utf8UpperCase(AStatus);
  if (s == "ATIVO") return "02";
  if (s == "LIQUIDADO") return "06";
  if (s == "BAIXADO") return "09";
  return "99";
}

namespace {

// "yyyy-mm-dd"; 0 when the member is absent or empty, any other text that is no date stops the
// reading naming the member.
rtl::TDateTime DataLidaSantander(const TOrvoJSONObject& o, std::string_view nome) {
  const std::string texto = o.GetAsString(nome);
  if (rtl::TrimView(texto).empty()) return 0;
  try {
    return foundation::TextoParaDataHora(texto, "yyyy-mm-dd");
  } catch (const std::exception&) {
    throw foundation::EOrvoInformacaoInvalida(std::string(nome), texto);
  }
}

rtl::Currency MoedaSantander(const TOrvoJSONObject& o, std::string_view nome) {
  return rtl::Currency::DeEscalado(o.GetAsCurrency(nome));
}

struct LinhaErroVazioSantander {
  int status;
  const char* mensagem;
  const char* ocorrencia;
};

constexpr LinhaErroVazioSantander kErrosVaziosSantander[] = {
    {401, "Não autorizado/Autenticado", "401 - Não autorizado/Autenticado"},
    {403, "Não Autorizado", "403 - Não Autorizado"},
    {404, "Informação não encontrada", "404 - Informação não encontrada"},
    {406, "O recurso de destino não possui uma representação atual que seria aceitável",
     "406 - O recurso de destino não possui uma representação atual que seria aceitável"},
    {500, "Erro de Servidor, Aplicação está fora", "500 - Erro de Servidor, Aplicação está fora"},
    {501, "Erro de Servidor, Aplicação está fora",
     "501 - O servidor não oferece suporte à funcionalidade necessária para atender à solicitação"},
};

std::string CodigoDeBarrasSantander(const TOrvoJSONObject& o) {
  return o.ValueExists("barCode") ? o.GetAsString("barCode") : o.GetAsString("barcode");
}

void LerRegistroSantander(TOrvoJSONObject& e0, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
  id.CodBarras = CodigoDeBarrasSantander(e0);
  t.CodBarras = id.CodBarras;
  id.LinhaDig = e0.GetAsString("digitableLine");
  t.LinhaDig = id.LinhaDig;
  id.NossoNum = e0.GetAsString("bankNumber");
  t.NossoNumero = id.NossoNum;
  t.Vencimento = DataLidaSantander(e0, "dueDate");
  t.SeuNumero = e0.GetAsString("clientNumber");
  t.DataProcessamento = DataLidaSantander(e0, "entryDate");
  t.DataDocumento = DataLidaSantander(e0, "issueDate");
  // The bank writes the amount as a text with a point; a comma is read too. An amount that is no
  // number stops the reading, never read as 0.
  if (const std::string valor = e0.GetAsString("nominalValue"); !rtl::TrimView(valor).empty()) {
    try {
      t.ValorDocumento = foundation::ConverterTextoEmFloat(valor);
    } catch (const std::exception&) {
      throw foundation::EOrvoInformacaoInvalida("nominalValue", valor);
    }
  }
  t.EMV = e0.GetAsString("qrCodePix");
  t.UrlPix = e0.GetAsString("qrCodeUrl");
  t.TxId = e0.GetAsString("txId");
  if (TOrvoJSONObject* p = e0.GetAsJSONObject("payer")) {
    TOrvoBoletoSacadoRet& s = t.Sacado();
    s.CNPJCPF = p->GetAsString("documentNumber");
    s.NomeSacado = p->GetAsString("name");
    s.Logradouro = p->GetAsString("address");
    s.Bairro = p->GetAsString("neighborhood");
    s.Cidade = p->GetAsString("city");
    s.UF = p->GetAsString("state");
    s.CEP = p->GetAsString("zipCode");
  }
  if (TOrvoJSONObject* b = e0.GetAsJSONObject("beneficiary")) {
    t.SacadoAvalista().CNPJCPF = b->GetAsString("documentNumber");
    t.SacadoAvalista().NomeAvalista = b->GetAsString("name");
  }
}

void LerDetalheSantander(TOrvoJSONArray& a, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
  const int c = a.Count();
  TOrvoJSONObject& e0 = *a.GetItemAsJSONObject(0);
  t.NossoNumero = e0.GetAsString("bankNumber");
  t.SeuNumero = e0.GetAsString("clientNumber");
  t.Vencimento = DataLidaSantander(e0, "dueDate");
  t.DataDocumento = DataLidaSantander(e0, "issueDate");
  t.ValorDocumento = MoedaSantander(e0, "nominalValue");
  t.EstadoTituloCobranca = e0.GetAsString("status");
  t.CodigoEstadoTituloCobranca = CodigoEstadoTituloSantander(t.EstadoTituloCobranca);

  const bool formaBoleto = e0.ValueExists("bankSlipData");
  if (formaBoleto) {
    if (TOrvoJSONObject* b = e0.GetAsJSONObject("bankSlipData")) {
      t.DataProcessamento = DataLidaSantander(*b, "processingDate");
      t.DataRegistro = DataLidaSantander(*b, "entryDate");
      t.DiasDeProtesto = b->GetAsInteger("protestQuantityDays");
      t.QtdeParcelas = b->GetAsInteger("parcelsQuantity");
      t.QtdePagamentoParcial = b->GetAsInteger("paidParcelsQuantity");
      t.ValorRecebido = MoedaSantander(*b, "amountReceived");
      t.ValorMoraJuros = MoedaSantander(*b, "interestPercentage");
      t.LinhaDig = b->GetAsString("digitableLine");
      t.CodBarras = CodigoDeBarrasSantander(*b);
    }
    if (TOrvoJSONObject* p = e0.GetAsJSONObject("payerData")) {
      TOrvoBoletoSacadoRet& s = t.Sacado();
      s.CNPJCPF = p->GetAsString("payerDocumentNumber");
      s.NomeSacado = p->GetAsString("payerName");
      s.Logradouro = p->GetAsString("payerAddress");
      s.Bairro = p->GetAsString("payerNeighborhood");
      s.Cidade = p->GetAsString("payerCounty");
      s.UF = p->GetAsString("payerStateAbbreviation");
      s.CEP = p->GetAsString("payerZipCode");
    }
    if (TOrvoJSONObject* q = e0.GetAsJSONObject("qrCodeData")) t.EMV = q->GetAsString("qrCode");
  }

  const int l = formaBoleto && c >= 2 ? 1 : 0;
  TOrvoJSONObject* al = a.GetItemAsJSONObject(l);
  TOrvoJSONArray* conteudo = al->GetAsJSONArray("_content");
  TOrvoJSONObject& j = conteudo->Count() > 0 ? *conteudo->GetItemAsJSONObject(0) : *al;
  if (l == 0) {
    t.NossoNumero = j.GetAsString("bankNumber");
    t.SeuNumero = j.GetAsString("clientNumber");
    if (t.Vencimento == 0) t.Vencimento = DataLidaSantander(j, "dueDate");
    if (t.DataDocumento == 0) t.DataDocumento = DataLidaSantander(j, "issueDate");
    if (t.ValorDocumento == rtl::Currency()) t.ValorDocumento = MoedaSantander(j, "nominalValue");
    if (rtl::Trim(t.EstadoTituloCobranca).empty()) {
      t.EstadoTituloCobranca = j.GetAsString("status");
      t.CodigoEstadoTituloCobranca = CodigoEstadoTituloSantander(t.EstadoTituloCobranca);
    }
    if (t.ValorDesconto == rtl::Currency()) t.ValorDesconto = MoedaSantander(j, "discountValue");
    if (t.ValorPago == rtl::Currency()) t.ValorPago = MoedaSantander(j, "paidValue");
    if (t.ValorMoraJuros == rtl::Currency()) t.ValorMoraJuros = MoedaSantander(j, "interestValue");
    if (t.ValorAbatimento == rtl::Currency()) t.ValorAbatimento = MoedaSantander(j, "deductionValue");
  }

  const int s = formaBoleto ? (c >= 3 ? 2 : 1) : (c >= 2 ? 1 : 0);
  TOrvoJSONObject* as = a.GetItemAsJSONObject(s);
  TOrvoJSONArray* liquidacao = as->GetAsJSONArray("settlementData");
  if (liquidacao->Count() > 0) {
    TOrvoJSONObject& lt = *liquidacao->GetItemAsJSONObject(0);
    if (t.DataCredito == 0) t.DataCredito = DataLidaSantander(lt, "settlementCreditDate");
    if (t.DataMovimento == 0) t.DataMovimento = DataLidaSantander(lt, "settlementDate");
    if (t.DataBaixa == 0) t.DataBaixa = DataLidaSantander(lt, "settlementDate");
    t.ValorPago = MoedaSantander(lt, "settlementCreditedValue");
    if (t.CodigoEstadoTituloCobranca.empty())
      t.CodigoEstadoTituloCobranca = CodigoEstadoTituloSantander(lt.GetAsString("status"));
    if (t.EstadoTituloCobranca.empty()) t.EstadoTituloCobranca = lt.GetAsString("status");
    t.ValorTarifa = lt.GetAsFloat("settlementDutyValue");
    t.ValorDesconto = MoedaSantander(lt, "discountValue");
    t.ValorMoraJuros = MoedaSantander(lt, "interestValue");
    t.ValorAbatimento = MoedaSantander(lt, "deductionValue");
  }
  TOrvoJSONArray* baixa = as->GetAsJSONArray("writeOffData");
  if (baixa->Count() > 0) {
    TOrvoJSONObject& w = *baixa->GetItemAsJSONObject(0);
    if (t.DataBaixa == 0) t.DataBaixa = DataLidaSantander(w, "writeOffDate");
    if (t.ValorPago == rtl::Currency()) t.ValorPago = MoedaSantander(w, "writeOffValue");
    if (t.EstadoTituloCobranca == "BAIXADO" && w.GetAsString("writeOffDescription") == "BAIXA DE PAGAMENTO VIA PIX")
      t.EstadoTituloCobranca = "LIQUIDADO";
    if (t.CodigoEstadoTituloCobranca.empty())
      t.CodigoEstadoTituloCobranca = CodigoEstadoTituloSantander(t.EstadoTituloCobranca);
  }
}

}  // namespace

std::string TRetornoEnvio_Santander_API::RespostaDoBanco() const {
  const std::string_view r = FRetWS;
  if (r.size() >= 5 && r.substr(0, 2) == "[ " && r.substr(r.size() - 3) == "  ]") return std::string(r.substr(2, r.size() - 5));
  return FRetWS;
}

bool TRetornoEnvio_Santander_API::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  const TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.Header().Operacao = operacao;
  // The writer joins the JSON replies into an array: an array without any is a reply without
  // a body, read like the empty text.
  std::unique_ptr<TOrvoJSONArray> a;
  if (!FRetWS.empty()) a = TOrvoJSONArray::Parse(FRetWS);
  if (!a || a->Count() == 0) {
    bool conhecido = false;
    for (const LinhaErroVazioSantander& linha : kErrosVaziosSantander)
      if (linha.status == FHTTPResultCode) {
        TOrvoBoletoRejeicao* rej = ARetornoWS.CriarRejeicaoLista();
        rej->Codigo = std::to_string(linha.status);
        rej->Mensagem = linha.mensagem;
        rej->Ocorrencia = linha.ocorrencia;
        conhecido = true;
      }
    // Any other failure status without a readable body keeps the transport's account of it.
    if (!conhecido && (FHTTPResultCode < 200 || FHTTPResultCode > 207)) {
      TOrvoBoletoRejeicao* rej = ARetornoWS.CriarRejeicaoLista();
      rej->Codigo = std::to_string(FHTTPResultCode);
      rej->Mensagem = FMsg;
    }
    if (a) ARetornoWS.JSON = a->ToJSON();
    return true;
  }
  ARetornoWS.JSON = a->ToJSON();
  try {
    if (FHTTPResultCode >= 300) {
      TOrvoJSONObject& e0 = *a->GetItemAsJSONObject(0);
      TOrvoJSONArray* erros = e0.GetAsJSONArray("_errors");
      if (erros->Count() > 0) {
        ARetornoWS.CodRetorno = e0.GetAsString("_errorCode");
        ARetornoWS.MsgRetorno = e0.GetAsString("_message");
        for (int i = 0; i < erros->Count(); ++i) {
          TOrvoJSONObject& erro = *erros->GetItemAsJSONObject(i);
          TOrvoBoletoRejeicao* rej = ARetornoWS.CriarRejeicaoLista();
          rej->Codigo = erro.GetAsString("_code");
          rej->Campo = erro.GetAsString("_field");
          rej->Mensagem = erro.GetAsString("_message");
        }
      }
    } else if (operacao == tpInclui && (FHTTPResultCode == 200 || FHTTPResultCode == 201)) {
      LerRegistroSantander(*a->GetItemAsJSONObject(0), ARetornoWS);
    } else if (FHTTPResultCode == 200 && operacao == tpConsultaDetalhe) {
      LerDetalheSantander(*a, ARetornoWS);
    }
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
  return true;
}

bool TRetornoEnvio_Santander_API::LerListaRetorno() {
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  if (FRetWS.empty()) {
    TOrvoBoletoRejeicao* rej = nullptr;
    if (FHTTPResultCode == 400) {
      rej = r->CriarRejeicaoLista();
      rej->Codigo = "400";
      rej->Mensagem = FMsg;
    } else if (FHTTPResultCode == 404) {
      rej = r->CriarRejeicaoLista();
      rej->Codigo = "404";
      rej->Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
    } else if (FHTTPResultCode == 503) {
      rej = r->CriarRejeicaoLista();
      rej->Codigo = "503";
      rej->Mensagem =
          "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais "
          "tarde.";
    } else if (FHTTPResultCode < 200 || FHTTPResultCode > 207) {
      // Any other failure without a readable body keeps the transport's account of it.
      rej = r->CriarRejeicaoLista();
      rej->Codigo = std::to_string(FHTTPResultCode);
      rej->Mensagem = FMsg;
    }
    return true;
  }
  try {
    auto o = TOrvoJSONObject::Parse(FRetWS);
    r->JSON = o->ToJSON();
    const int status = FHTTPResultCode;
    if (status == 400 || status == 410) {
      if (o->IsJSONArray("_errors")) {
        TOrvoJSONArray* erros = o->GetAsJSONArray("_errors");
        for (int i = 0; i < erros->Count(); ++i) {
          TOrvoJSONObject& erro = *erros->GetItemAsJSONObject(i);
          TOrvoBoletoRejeicao* rej = r->CriarRejeicaoLista();
          rej->Codigo = erro.GetAsString("_code");
          rej->Versao = erro.GetAsString("_field");
          rej->Mensagem = erro.GetAsString("_message");
          rej->Ocorrencia = erro.GetAsString("_field");
        }
      }
    } else if (status == 401 || status == 403 || status == 406 || status == 500) {
      const char* membro = status == 401   ? "Unauthorized"
                           : status == 403 ? "Forbidden"
                           : status == 406 ? "Not Acceptable"
                                           : "Internal Server Error";
      TOrvoBoletoRejeicao* rej = r->CriarRejeicaoLista();
      rej->Codigo = std::to_string(status);
      rej->Mensagem = o->GetAsString(membro);
    }
    if (r->ListaRejeicao().Count() > 0) return true;
    TOrvoJSONObject* p = o->GetAsJSONObject("_pageable");
    int64_t offset = p ? p->GetAsInt64("_offset") : 0;
    int64_t elementos = p ? p->GetAsInt64("_pageElements") : 0;
    int64_t total = p ? p->GetAsInt64("_totalElements") : 0;
    if (offset + elementos < total) {
      r->indicadorContinuidade = true;
      r->proximoIndice = static_cast<int>(std::trunc(FOrvoBoleto.Configuracoes().WebService().Filtro().indiceContinuidade)) + 1;
    } else {
      r->indicadorContinuidade = false;
      r->proximoIndice = 0;
    }
    TOrvoJSONArray* conteudo = o->GetAsJSONArray("_content");
    for (int i = 0; i < conteudo->Count(); ++i) {
      TOrvoJSONObject& x = *conteudo->GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS* item = i == 0 ? r : FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoBoletoIDBoleto& id = item->DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& t = item->DadosRet().TituloRet();
      id.CodBarras.clear();
      id.LinhaDig.clear();
      id.NossoNum = x.GetAsString("bankNumber");
      t.NossoNumero = id.NossoNum;
      t.Contrato = x.GetAsString("covenantCode");
      t.CodigoEstadoTituloCobranca = CodigoEstadoTituloSantander(x.GetAsString("status"));
      t.EstadoTituloCobranca = x.GetAsString("status") + " - " + x.GetAsString("statusComplement");
      id.CodBarras = x.GetAsString("barcode");
      t.CodBarras = id.CodBarras;
      id.LinhaDig = x.GetAsString("digitableLine");
      t.LinhaDig = id.LinhaDig;
      t.SeuNumero = x.GetAsString("clientNumber");
      t.Vencimento = DataLidaSantander(x, "dueDate");
      t.DataDocumento = DataLidaSantander(x, "issueDate");
      t.DataRegistro = t.DataDocumento;
      t.ValorAtual = x.GetAsFloat("nominalValue");
      t.ValorDocumento = MoedaSantander(x, "nominalValue");
      TOrvoJSONObject* pagamento = x.GetAsJSONObject("payment");
      TOrvoJSONObject vazio;
      TOrvoJSONObject& pg = pagamento ? *pagamento : vazio;
      t.DataBaixa = DataLidaSantander(pg, "date");
      t.DataMovimento = t.DataBaixa;
      t.DataProcessamento = t.DataBaixa;
      t.DataCredito = t.DataBaixa;
      t.ValorRecebido = MoedaSantander(pg, "paidValue");
      t.ValorPago = t.ValorRecebido;
      t.ValorMulta = MoedaSantander(pg, "fineValue");
      t.ValorMoraJuros = MoedaSantander(pg, "interestValue");
      t.ValorAbatimento = MoedaSantander(pg, "deductionValue");
      t.ValorDesconto = MoedaSantander(pg, "rebateValue");
      t.ValorIOF = MoedaSantander(pg, "iofValue");
      // A slip not paid yet has no paying bank.
      const std::string banco = pg.GetAsString("bankCode");
      // A code that is no number is no bank: the reply is refused naming it, never read as 0.
      int liquidado = 0;
      if (!banco.empty() && (!foundation::ContemSoDigitos(banco) || !rtl::TryStrToInt(banco, liquidado)))
        throw EOrvoBoleto("Campo bankCode com conteúdo inválido: \"" + banco + "\"");
      t.LiquidadoBanco = liquidado;
      if (TOrvoJSONObject* pagador = x.GetAsJSONObject("payer")) {
        t.Sacado().NomeSacado = pagador->GetAsString("name");
        t.Sacado().CNPJCPF = pagador->GetAsString("documentNumber");
      }
    }
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
  return true;
}

TRespostaEsperadaREST TRetornoEnvio_Santander_API::RespostaEsperada(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {{"bankNumber", "digitableLine", "barcode"}, false, "bankNumber"};
  // A detail lists the slip, its content in the items' "_content".
  if (AOperacao == tpConsultaDetalhe)
    return {ChavesEmREST({"", "_content"}, {"bankNumber", "digitableLine", "barcode", "status"}), false,
            "bankNumber|_content.bankNumber"};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

}  // namespace orvo::boleto
