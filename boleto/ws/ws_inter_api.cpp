// boleto/ws/ws_inter_api.cpp — Banco Inter's charge API (versions 2 and 3): request writer and
// reply reader.
#include "boleto/ws/ws_inter_api.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/json.h"
#include "foundation/net/http_client.h"
#include "foundation/util_filesio.h"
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

constexpr const char* kCaminhoTokenInter = "/oauth/v2/token";

std::string DataInter(rtl::TDateTime data) { return data > 0 ? rtl::FormatDateTime("yyyy-mm-dd", data) : ""; }

int64_t DiasInter(double diferenca) { return static_cast<int64_t>(std::trunc(diferenca)); }

std::string TipoPessoaInter(const std::string& documento) { return documento.size() == 11 ? "FISICA" : "JURIDICA"; }

// The words of one version of the list query.
struct VocabularioInter {
  const char* tamanhoPagina;
  const char* pagina;
  const char* liquidados[3];
  const char* cancelados[3];
  const char* vencimento[4];
  const char* emissao[3];
};

constexpr VocabularioInter kVersao2Inter = {
    "itensPorPagina", "paginaAtual", {"SITUACAO", "PAGO,CANCELADO", "DATASITUACAO"},
    {"EMISSAO", "CANCELADO", "DATASITUACAO"}, {"VENCIMENTO", "VENCIDO", "EMABERTO,VENCIDO", "DATAVENCIMENTO"},
    {"EMISSAO", "EMABERTO,VENCIDO", "DATASITUACAO"}};
constexpr VocabularioInter kVersao3Inter = {
    "paginacao.itensPorPagina", "paginacao.paginaAtual", {"PAGAMENTO", "RECEBIDO", "DATA_VENCIMENTO"},
    {"EMISSAO", "CANCELADO", "DATA_VENCIMENTO"}, {"VENCIMENTO", "ATRASADO", "A_RECEBER", "DATA_VENCIMENTO"},
    {"EMISSAO", "A_RECEBER", "DATA_VENCIMENTO"}};

void FiltroInter(std::vector<std::string>& itens, const char* filtro, const char* situacao, const TOrvoDataPeriodo& p,
                 const char* ordem) {
  itens.push_back(std::string("filtrarDataPor=") + filtro);
  itens.push_back(std::string("situacao=") + situacao);
  itens.push_back("dataInicial=" + DataInter(p.DataInicio));
  itens.push_back("dataFinal=" + DataInter(p.DataFinal));
  itens.push_back(std::string("ordenarPor=") + ordem);
}

std::unique_ptr<TOrvoJSONObject> GerarDescontoInter(TOrvoTitulo& t) {
  auto desconto = std::make_unique<TOrvoJSONObject>();
  double dias = static_cast<double>(DiasInter(t.Vencimento() - t.DataDesconto));
  if (t.TipoDesconto == tdValorFixoAteDataInformada) {
    desconto->AddPair("codigo", "VALORFIXODATAINFORMADA", true);
    desconto->AddPairGeneralNumber("valor", t.ValorDesconto.ToDouble());
    desconto->AddPairGeneralNumber("quantidadeDias", dias);
  } else if (t.TipoDesconto == tdPercentualAteDataInformada) {
    desconto->AddPair("codigo", "PERCENTUALDATAINFORMADA", true);
    desconto->AddPairGeneralNumber("taxa", t.ValorDesconto.ToDouble());
    desconto->AddPairGeneralNumber("quantidadeDias", dias);
  }
  return desconto;
}

std::unique_ptr<TOrvoJSONObject> GerarJurosInter(TOrvoTitulo& t, bool pix) {
  if (t.CodigoMora().empty()) {
    switch (t.CodigoMoraJuros) {
      case cjValorDia: t.SetCodigoMora("1"); break;
      case cjTaxaMensal: t.SetCodigoMora("2"); break;
      case cjIsento: t.SetCodigoMora("3"); break;
      default: break;
    }
  }
  int32_t codigo = 3;
  if (!rtl::TryStrToInt(t.CodigoMora(), codigo)) codigo = 3;
  const double valor = t.ValorMoraJuros;
  auto mora = std::make_unique<TOrvoJSONObject>();
  if (pix) {
    if (codigo == 1) mora->AddPair("codigo", "VALORDIA", true).AddPairGeneralNumber("valor", valor);
    else if (codigo == 2) mora->AddPair("codigo", "TAXAMENSAL", true).AddPairGeneralNumber("taxa", valor);
  } else if (codigo == 1) {
    mora->AddPair("codigoMora", "VALORDIA", true).AddPair("data", DataInter(t.DataMoraJuros), true);
    mora->AddPairGeneralNumber("valor", valor).AddPairGeneralNumber("taxa", 0);
  } else if (codigo == 2) {
    mora->AddPair("codigoMora", "TAXAMENSAL", true).AddPair("data", DataInter(t.DataMoraJuros), true);
    mora->AddPairGeneralNumber("taxa", valor).AddPairGeneralNumber("valor", 0);
  } else if (codigo == 3) {
    mora->AddPair("codigoMora", "ISENTO", true).AddPairGeneralNumber("taxa", 0).AddPairGeneralNumber("valor", 0);
  }
  return mora;
}

std::unique_ptr<TOrvoJSONObject> GerarMultaInter(TOrvoTitulo& t, bool pix) {
  const double percentual = t.PercentualMulta;
  const int tipo = percentual > 0 ? (t.MultaValorFixo ? 1 : 2) : 3;
  auto multa = std::make_unique<TOrvoJSONObject>();
  if (pix) {
    if (tipo == 1) multa->AddPair("codigo", "VALORFIXO", true).AddPairGeneralNumber("valor", percentual);
    else if (tipo == 2) multa->AddPair("codigo", "PERCENTUAL", true).AddPairGeneralNumber("taxa", percentual);
  } else if (tipo == 1) {
    multa->AddPair("codigoMulta", "VALORFIXO", true).AddPair("data", DataInter(t.DataMulta), true);
    multa->AddPairGeneralNumber("valor", percentual).AddPairGeneralNumber("taxa", 0);
  } else if (tipo == 2) {
    multa->AddPair("codigoMulta", "PERCENTUAL", true).AddPair("data", DataInter(t.DataMulta), true);
    multa->AddPairGeneralNumber("taxa", percentual).AddPairGeneralNumber("valor", 0);
  } else {
    multa->AddPair("codigoMulta", "NAOTEMMULTA", true).AddPairGeneralNumber("valor", 0).AddPairGeneralNumber("taxa", 0);
  }
  return multa;
}

std::unique_ptr<TOrvoJSONObject> GerarPagadorInter(TOrvoTitulo& t) {
  TOrvoSacado& s = t.Sacado();
  std::string documento = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  std::string fone = foundation::FiltrarDigitos(s.Fone);
  if (fone.empty()) fone = "0";
  auto pagador = std::make_unique<TOrvoJSONObject>();
  pagador->AddPair("cpfCnpj", documento, true)
      .AddPair("tipoPessoa", TipoPessoaInter(documento), true)
      .AddPair("nome", s.NomeSacado, true)
      .AddPair("endereco", s.Logradouro, true)
      .AddPair("numero", s.Numero, true)
      .AddPair("complemento", s.Complemento, true)
      .AddPair("bairro", s.Bairro, true)
      .AddPair("cep", foundation::FiltrarDigitos(s.CEP), true)
      .AddPair("cidade", s.Cidade, true)
      .AddPair("uf", s.UF, true);
  if (fone.size() < 10) {
    pagador->AddPair("telefone", fone, true);
  } else {
    pagador->AddPair("ddd", fone.substr(0, 2), true).AddPair("telefone", fone.substr(2), true);
  }
  pagador->AddPair("email", s.Email, true);
  return pagador;
}

std::unique_ptr<TOrvoJSONObject> GerarBeneficiarioFinalInter(TOrvoTitulo& t) {
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  std::string documento = foundation::AlfanumericoMaiusculo(a.CNPJCPF);
  auto beneficiario = std::make_unique<TOrvoJSONObject>();
  beneficiario->AddPair("nome", a.NomeAvalista, true)
      .AddPair("cpfCnpj", documento, true)
      .AddPair("tipoPessoa", TipoPessoaInter(documento), true)
      .AddPair("cep", a.CEP, true)
      .AddPair("endereco", a.Logradouro, true)
      .AddPair("bairro", a.Bairro, true)
      .AddPair("cidade", a.Cidade, true)
      .AddPair("uf", a.UF, true);
  return beneficiario;
}

}  // namespace

TEnderecoInterAPI& EnderecoInterAPI() {
  static TEnderecoInterAPI endereco;
  return endereco;
}

rtl::TDateTime DataISOParaDataInter(const std::string& ATexto) {
  if (ATexto.size() < 10) return 0;
  int32_t ano = 0, mes = 0, dia = 0;
  if (!rtl::TryStrToInt(ATexto.substr(0, 4), ano) || !rtl::TryStrToInt(ATexto.substr(5, 2), mes) ||
      !rtl::TryStrToInt(ATexto.substr(8, 2), dia) || ano <= 0 || mes <= 0 || dia <= 0)
    return 0;
  rtl::TDateTime data = 0;
  if (!rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), data))
    return 0;
  return data;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_Inter_API::TBoletoW_Inter_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept.clear();
  const TEnderecoInterAPI& e = EnderecoInterAPI();
  switch (FOAuth->Ambiente()) {
    case tawsProducao: FOAuth->URL().URLProducao = e.HostProducao + kCaminhoTokenInter; break;
    case tawsHomologacao: FOAuth->URL().URLHomologacao = e.HostSandBox + kCaminhoTokenInter; break;
    case tawsSandBox: break;
  }
}

bool TBoletoW_Inter_API::ComPix() const { return FBoleto.Cedente().CedenteWS().IndicadorPix; }

void TBoletoW_Inter_API::OperacaoRecusada() const {
  throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                               " nao Implementado para este Banco");
}

void TBoletoW_Inter_API::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

std::string TBoletoW_Inter_API::ObterTokenOAuth() {
  FOAuth->Payload = true;
  return TBoletoWSREST::ObterTokenOAuth();
}

void TBoletoW_Inter_API::MontarParametrosOAuth() {
  FParamsOAuth = "client_id=" + foundation::CodificarElementoDeUrl(FOAuth->ClientID()) +
                 "&client_secret=" + foundation::CodificarElementoDeUrl(FOAuth->ClientSecret()) +
                 "&scope=" + foundation::CodificarElementoDeUrl(FBoleto.Cedente().CedenteWS().Scope) +
                 "&grant_type=client_credentials";
}

void TBoletoW_Inter_API::GerarHeader() {
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser.clear();
}

std::string TBoletoW_Inter_API::DefinirParametrosConsulta() {
  TOrvoBoletoWSFiltroConsulta& f = FDFeSSL.Filtro();
  const VocabularioInter& v = ComPix() ? kVersao3Inter : kVersao2Inter;
  std::vector<std::string> itens{std::string(v.tamanhoPagina) + "=1000"};
  if (f.indiceContinuidade > 0) itens.push_back(std::string(v.pagina) + "=" + foundation::JSONGeneralNumberText(f.indiceContinuidade));
  switch (f.indicadorSituacao) {
    case isbAberto:
      if (f.dataVencimento().DataInicio > 0)
        FiltroInter(itens, v.vencimento[0], f.boletoVencido == ibvSim ? v.vencimento[1] : v.vencimento[2],
                    f.dataVencimento(), v.vencimento[3]);
      if (f.dataRegistro().DataInicio > 0)
        FiltroInter(itens, v.emissao[0], v.emissao[1], f.dataRegistro(), v.emissao[2]);
      break;
    case isbBaixado: FiltroInter(itens, v.liquidados[0], v.liquidados[1], f.dataMovimento(), v.liquidados[2]); break;
    case isbCancelado: FiltroInter(itens, v.cancelados[0], v.cancelados[1], f.dataMovimento(), v.cancelados[2]); break;
    case isbNenhum: break;
  }
  std::string consulta;
  for (const std::string& item : itens) consulta += (consulta.empty() ? "" : "&") + item;
  return consulta;
}

void TBoletoW_Inter_API::DefinirURL() {
  const TEnderecoInterAPI& e = EnderecoInterAPI();
  const bool pix = ComPix();
  if (pix) {
    FPURL->URLProducao = e.HostProducao + "/cobranca/v3";
    FPURL->URLHomologacao = e.HostSandBox + "/cobranca/v3";
  } else {
    FPURL->URLProducao = e.HostProducao + "/cobranca/v2";
    FPURL->URLHomologacao = e.HostProducao + "/cobranca/v2";
  }
  std::string nn, codigo;
  if (FTitulo) {
    nn = foundation::CodificarElementoDeUrl(foundation::CompletarAEsquerda(FTitulo->NossoNumero(), 11, U'0'));
    codigo = FTitulo->NossoNumeroCorrespondente;
  }
  const TOperacao operacao = FDFeSSL.Operacao;
  if (pix && rtl::Trim(codigo).empty() && (operacao == tpConsultaDetalhe || operacao == tpBaixa))
    throw EOrvoBoleto(
        "Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
        "NossoNumeroCorrespondente := \"183e982a-34e5-4bc0-9643-def5432a\"");
  codigo = foundation::CodificarElementoDeUrl(codigo);
  const std::string recurso = pix ? "/cobrancas" : "/boletos";
  switch (operacao) {
    case tpInclui: FPURL->SetPathURI(recurso); break;
    case tpAltera: FPURL->SetPathURI("/comandoInstrucao"); break;
    case tpBaixa: FPURL->SetPathURI(recurso + "/" + (pix ? codigo : nn) + "/cancelar"); break;
    case tpConsulta: FPURL->SetPathURI(recurso + "?" + DefinirParametrosConsulta()); break;
    case tpConsultaDetalhe: FPURL->SetPathURI(recurso + "/" + (pix ? codigo : nn)); break;
    default: FPURL->SetPathURI(""); break;
  }
}

void TBoletoW_Inter_API::GerarDados() {
  DefinirURL();
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      RequisicaoInclusao();
      break;
    case tpAltera:
      FMetodoHTTP = htPATCH;
      RequisicaoAlteracao();
      break;
    case tpBaixa:
      FMetodoHTTP = htPOST;
      RequisicaoCancelamento();
      break;
    case tpConsulta:
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      FPDadosMsg.clear();
      break;
    default: OperacaoRecusada();
  }
}

void TBoletoW_Inter_API::RequisicaoInclusao() {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  const bool pix = ComPix();
  TOrvoJSONObject corpo;
  corpo.AddPair("seuNumero", t.SeuNumero, true);
  corpo.AddPairGeneralNumber("valorNominal", t.ValorDocumento().ToDouble());
  corpo.AddPair("dataVencimento", DataInter(t.Vencimento()), true);
  // Without a payment limit the slip is payable on its due date only: no days after it.
  corpo.AddPairGeneralNumber(
      "numDiasAgenda",
      t.DataLimitePagto > 0 ? static_cast<double>(std::llabs(DiasInter(t.DataLimitePagto - t.Vencimento()))) : 0);
  if (t.DataDesconto > 0) corpo.AddPair("desconto", GerarDescontoInter(t));
  if (t.ValorMoraJuros > 0) corpo.AddPair("mora", GerarJurosInter(t, pix));
  if (t.DataMulta > 0) corpo.AddPair("multa", GerarMultaInter(t, pix));
  corpo.AddPair("pagador", GerarPagadorInter(t));
  if (!t.Sacado().SacadoAvalista().CNPJCPF.empty()) corpo.AddPair("beneficiarioFinal", GerarBeneficiarioFinalInter(t));
  FPDadosMsg = corpo.ToJSON();
}

void TBoletoW_Inter_API::RequisicaoAlteracao() {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  TOrvoJSONObject corpo;
  const TOrvoTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo;
  if (ComPix() && tipo == toRemessaAlterarVencimento && t.Vencimento() > 0)
    corpo.AddPair("dataVencimento", DataInter(t.Vencimento()), true);
  else if (ComPix() && tipo == toRemessaAlteracaoValorNominal && t.ValorDocumento() > rtl::Currency())
    corpo.AddPair("valorNominal", foundation::JSONGeneralNumberText(t.ValorDocumento().ToDouble()), true);
  // An empty instruction would change nothing at the bank and still read as accepted.
  if (corpo.Count() == 0) OperacaoRecusada();
  FPDadosMsg = corpo.ToJSON();
}

void TBoletoW_Inter_API::RequisicaoCancelamento() {
  TOrvoJSONObject corpo;
  corpo.AddPair("motivoCancelamento", FTitulo && ComPix() ? "Solicitado Pela Empresa" : "PAGODIRETOAOCLIENTE", true);
  FPDadosMsg = corpo.ToJSON();
}

bool TBoletoW_Inter_API::Enviar() {
  // A reply that is not JSON (an error page of a proxy, a cut body) is never a success.
  const auto enviar = [this] {
    bool aceito = TBoletoWSREST::Enviar();
    if (!FRetornoWS.empty() && !foundation::PareceJson(FRetornoWS)) aceito = false;
    return aceito;
  };
  bool resultado = enviar();
  if (ComPix() && FDFeSSL.Operacao == tpInclui && FTitulo) {
    auto resposta = TOrvoJSONObject::Parse(FRetornoWS);
    std::string codigo = resposta->GetAsString("codigoSolicitacao");
    if (!codigo.empty()) {
      FTitulo->NossoNumeroCorrespondente = codigo;
      rtl::ScopeExit volta([this]() noexcept { FDFeSSL.Operacao = tpInclui; });
      FDFeSSL.Operacao = tpConsultaDetalhe;
      GerarDados();
      resultado = enviar();
    }
  }
  return resultado;
}

// ---- Reader ---------------------------------------------------------------------------------

namespace {

rtl::TDateTime DataLidaInter(const TOrvoJSONObject& o, std::string_view nome) {
  return DataISOParaDataInter(o.GetAsString(nome));
}

rtl::Currency MoedaInter(const TOrvoJSONObject& o, std::string_view nome) {
  return rtl::Currency::DeEscalado(o.GetAsCurrency(nome));
}

void RejeicaoCodigoInter(TOrvoJSONObject& o, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
  rej->Codigo = o.GetAsString("codigo");
  rej->Versao = o.GetAsString("parametro");
  rej->Mensagem = o.GetAsString("mensagem");
}

void RejeicoesViolacoesInter(TOrvoJSONObject& o, TOrvoBoletoRetornoWS& r) {
  TOrvoJSONArray* violacoes = o.GetAsJSONArray("violacoes");
  for (int i = 0; i < violacoes->Count(); ++i) {
    TOrvoJSONObject& v = *violacoes->GetItemAsJSONObject(i);
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = v.GetAsString("codigo");
    rej->Versao = v.GetAsString("parametro");
    rej->Mensagem = v.GetAsString("razao") + " de " + v.GetAsString("propriedade") + " Valor :" + v.GetAsString("valor");
  }
}

// The bank's error as its shape gives it: its code, its violations, or a problem title/detail.
void RejeicoesDoErroInter(TOrvoJSONObject& o, TOrvoBoletoRetornoWS& r) {
  if (!o.GetAsString("codigo").empty()) {
    RejeicaoCodigoInter(o, r);
  } else if (o.IsJSONArray("violacoes")) {
    RejeicoesViolacoesInter(o, r);
  } else if (!o.GetAsString("title").empty() || !o.GetAsString("detail").empty()) {
    TOrvoBoletoRejeicao* rej = r.CriarRejeicaoLista();
    rej->Codigo = o.GetAsString("title");
    rej->Mensagem = o.GetAsString("detail") + " Data e Hora: " + o.GetAsString("timestamp");
  }
}

void LerIdBoletoInter(TOrvoJSONObject& o, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
  id.CodBarras = o.GetAsString("codigoBarras");
  id.LinhaDig = o.GetAsString("linhaDigitavel");
  id.NossoNum = o.GetAsString("nossoNumero");
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  t.NossoNumero = id.NossoNum;
}

void LerMoraInter(TOrvoJSONObject& m, TOrvoBoletoTituloRet& t, bool comData) {
  std::string codigo = m.GetAsString("codigo");
  if (codigo == "TAXAMENSAL") {
    t.CodigoMoraJuros = cjTaxaMensal;
    t.ValorMoraJuros = MoedaInter(m, "taxa");
    if (comData) t.DataMoraJuros = DataLidaInter(m, "data");
  } else if (codigo == "VALORDIA") {
    t.CodigoMoraJuros = cjValorDia;
    t.ValorMoraJuros = MoedaInter(m, "valor");
    if (comData) t.DataMoraJuros = DataLidaInter(m, "data");
  } else {
    t.CodigoMoraJuros = cjIsento;
    t.ValorMoraJuros = rtl::Currency();
  }
}

// Version 2 names the rate "taxa"; the version-3 charge gives both kinds as "valor".
void LerMultaInter(TOrvoJSONObject& f, TOrvoBoletoTituloRet& t, bool versao3) {
  std::string codigo = f.GetAsString("codigo");
  if (codigo == "PERCENTUAL") {
    t.PercentualMulta = f.GetAsFloat(versao3 ? "valor" : "taxa");
    t.MultaValorFixo = false;
    if (!versao3) t.DataMulta = DataLidaInter(f, "data");
  } else if (codigo == "VALORFIXO") {
    t.PercentualMulta = f.GetAsFloat("valor");
    t.MultaValorFixo = true;
    t.ValorMulta = MoedaInter(f, "valor");
    if (!versao3) t.DataMulta = DataLidaInter(f, "data");
  } else {
    t.PercentualMulta = 0;
    t.ValorMulta = rtl::Currency();
    t.MultaValorFixo = false;
  }
}

void LerDescontoInter(TOrvoJSONObject& d, TOrvoBoletoTituloRet& t, bool versao3) {
  std::string codigo = d.GetAsString("codigo");
  if (codigo == "VALORFIXODATAINFORMADA") {
    t.ValorDesconto = MoedaInter(d, versao3 ? "taxa" : "valor");
    t.CodigoDesconto = cdValorFixo;
    if (!versao3) t.DataDesconto = DataLidaInter(d, "data");
  } else if (codigo == "PERCENTUALDATAINFORMADA") {
    t.ValorDesconto = MoedaInter(d, "taxa");
    t.CodigoDesconto = cdPercentual;
    if (!versao3) t.DataDesconto = DataLidaInter(d, "data");
  } else {
    t.ValorDesconto = rtl::Currency();
    t.CodigoDesconto = cdSemDesconto;
  }
}

void LerPagadorInter(TOrvoJSONObject& p, TOrvoBoletoSacadoRet& s, const char* logradouro) {
  s.NomeSacado = p.GetAsString("nome");
  s.Cidade = p.GetAsString("cidade");
  s.UF = p.GetAsString("uf");
  s.Bairro = p.GetAsString("bairro");
  s.CEP = p.GetAsString("cep");
  s.Numero = p.GetAsString("numero");
  s.Logradouro = p.GetAsString(logradouro);
  s.CNPJCPF = p.GetAsString("cpfCnpj");
}

void LerDetalheV2Inter(TOrvoJSONObject& o, TOrvoBoletoRetornoWS& r) {
  TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
  LerIdBoletoInter(o, r);
  r.indicadorContinuidade = false;
  t.Vencimento = DataLidaInter(o, "dataVencimento");
  t.ValorDocumento = MoedaInter(o, "valorNominal");
  t.ValorAtual = o.GetAsFloat("valorNominal");
  const char* recebido = o.ValueExists("valorTotalRecebimento") ? "valorTotalRecebimento" : "valorTotalRecebido";
  t.ValorPago = MoedaInter(o, recebido);
  t.ValorRecebido = t.ValorPago;
  t.SeuNumero = o.GetAsString("seuNumero");
  t.DataRegistro = DataLidaInter(o, "dataEmissao");
  t.EstadoTituloCobranca = o.GetAsString("situacao");
  t.DataMovimento = DataLidaInter(o, "dataHoraSituacao");
  t.DataCredito = t.DataMovimento;
  std::string situacao = rtl::Utf8UpperCase(t.EstadoTituloCobranca);
  if (situacao == "RECEBIDO" || situacao == "PAGO" || situacao == "CANCELADO") t.DataBaixa = t.DataMovimento;
  if (TOrvoJSONObject* m = o.GetAsJSONObject("mora")) LerMoraInter(*m, t, true);
  if (TOrvoJSONObject* f = o.GetAsJSONObject("multa")) LerMultaInter(*f, t, false);
  if (TOrvoJSONObject* d = o.GetAsJSONObject("desconto1")) LerDescontoInter(*d, t, false);
  if (TOrvoJSONObject* p = o.GetAsJSONObject("pagador")) LerPagadorInter(*p, t.Sacado(), "logradouro");
}

void LerRetornoPixInter(TOrvoJSONObject& o, TOrvoBoletoRetornoWS& r, TOrvoTitulo* titulo, int status) {
  if (status == 400 || status == 415) RejeicoesViolacoesInter(o, r);
  else if (status == 404 && !o.GetAsString("codigo").empty()) RejeicaoCodigoInter(o, r);
  if (r.ListaRejeicao().Count() > 0) return;
  const TOperacao operacao = r.Header().Operacao;
  TOrvoBoletoIDBoleto& id = r.DadosRet().IDBoleto();
  TOrvoBoletoTituloRet& t = r.DadosRet().TituloRet();
  std::string codigo = o.GetAsString("codigoSolicitacao");
  if (operacao == tpInclui && !codigo.empty()) {
    if (titulo) titulo->NossoNumeroCorrespondente = codigo;
    id.IDBoleto = codigo;
    return;
  }
  if (operacao != tpInclui && operacao != tpConsultaDetalhe) return;
  if (TOrvoJSONObject* b = o.GetAsJSONObject("boleto")) {
    id.CodBarras = b->GetAsString("codigoBarras");
    id.LinhaDig = b->GetAsString("linhaDigitavel");
    id.NossoNum = b->GetAsString("nossoNumero");
    r.indicadorContinuidade = false;
    if (!id.IDBoleto.empty()) t.NossoNumeroCorrespondente = id.IDBoleto;
  }
  if (TOrvoJSONObject* p = o.GetAsJSONObject("pix")) {
    t.TxId = p->GetAsString("txid");
    t.EMV = p->GetAsString("pixCopiaECola");
    t.NossoNumero = id.NossoNum;
  }
  TOrvoJSONObject* c = o.GetAsJSONObject("cobranca");
  if (c) {
    t.NossoNumeroCorrespondente = c->GetAsString("codigoSolicitacao");
    t.SeuNumero = c->GetAsString("seuNumero");
    t.Vencimento = DataLidaInter(*c, "dataVencimento");
    t.DataDocumento = DataLidaInter(*c, "dataEmissao");
    t.ValorDocumento = MoedaInter(*c, "valorNominal");
    t.ValorAtual = c->GetAsFloat("valorNominal");
    t.ValorPago = MoedaInter(*c, "valorTotalRecebido");
    t.ValorRecebido = t.ValorPago;
  }
  if (TOrvoJSONObject* m = o.GetAsJSONObject("mora")) LerMoraInter(*m, t, false);
  if (TOrvoJSONObject* f = o.GetAsJSONObject("multa")) LerMultaInter(*f, t, true);
  if (TOrvoJSONObject* d = o.GetAsJSONObject("descontos")) LerDescontoInter(*d, t, true);
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  if (c) {
    t.SeuNumero = c->GetAsString("seuNumero");
    t.DataRegistro = DataLidaInter(*c, "dataEmissao");
    t.DataDocumento = t.DataRegistro;
    t.Vencimento = DataLidaInter(*c, "dataVencimento");
    t.DataMovimento = DataLidaInter(*c, "dataSituacao");
    t.DataCredito = t.DataMovimento;
    if (TOrvoJSONObject* p = c->GetAsJSONObject("pagador")) LerPagadorInter(*p, t.Sacado(), "endereco");
    t.EstadoTituloCobranca = c->GetAsString("situacao");
    const std::string& s = t.EstadoTituloCobranca;
    if (s == "CANCELADO" || s == "EXPIRADO" || s == "PAGO" || s == "MARCADO_RECEBIDO" || s == "RECEBIDO")
      t.DataBaixa = DataLidaInter(*c, "dataSituacao");
  }
}

void ContinuidadeInter(TOrvoJSONObject& o, const char* membro, TOrvoBoletoRetornoWS& r, double indice) {
  if (!o.ValueExists(membro)) return;
  if (o.GetAsBoolean(membro)) {
    r.indicadorContinuidade = false;
    r.proximoIndice = 0;
  } else {
    r.indicadorContinuidade = true;
    r.proximoIndice = static_cast<int>(std::trunc(indice)) + 1;
  }
}

}  // namespace

bool TRetornoEnvio_Inter_API::ComPix() const {
  return FOrvoBoleto.Cedente().CedenteWS().IndicadorPix;
}

bool TRetornoEnvio_Inter_API::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  if (FRetWS.empty()) return true;
  auto o = TOrvoJSONObject::Parse(FRetWS);
  try {
    ARetornoWS.JSON = o->ToJSON();
    if (FHTTPResultCode >= 400) RejeicoesDoErroInter(*o, ARetornoWS);
    if (ARetornoWS.ListaRejeicao().Count() == 0) {
      const TOperacao operacao = ARetornoWS.Header().Operacao;
      if (ComPix()) LerRetornoPixInter(*o, ARetornoWS, FOrvoTitulo, FHTTPResultCode);
      else if (operacao == tpInclui) {
        LerIdBoletoInter(*o, ARetornoWS);
        ARetornoWS.DadosRet().TituloRet().SeuNumero = o->GetAsString("seuNumero");
      } else if (operacao == tpConsultaDetalhe) {
        LerDetalheV2Inter(*o, ARetornoWS);
      }
    }
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
  return true;
}

bool TRetornoEnvio_Inter_API::LerListaRetorno() {
  if (FRetWS.empty()) return true;
  if (ComPix()) return LerListaRetornoPix();
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  try {
    auto o = TOrvoJSONObject::Parse(FRetWS);
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !o->GetAsString("codigo").empty())
      RejeicaoCodigoInter(*o, *r);
    // Any other refusal keeps the bank's account of it, and is never read as a page.
    if (FHTTPResultCode >= 400 && r->ListaRejeicao().Count() == 0) RejeicoesDoErroInter(*o, *r);
    r->JSON = o->ToJSON();
    if (r->ListaRejeicao().Count() > 0 || FHTTPResultCode >= 400) return true;
    ContinuidadeInter(*o, "last", *r, FOrvoBoleto.Configuracoes().WebService().Filtro().indiceContinuidade);
    TOrvoJSONArray* conteudo = o->GetAsJSONArray("content");
    for (int i = 0; i < conteudo->Count(); ++i) {
      TOrvoJSONObject& x = *conteudo->GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS* item = i == 0 ? r : FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoBoletoTituloRet& t = item->DadosRet().TituloRet();
      LerIdBoletoInter(x, *item);
      t.Vencimento = DataLidaInter(x, "dataVencimento");
      t.ValorDocumento = MoedaInter(x, "valorNominal");
      t.ValorAtual = x.GetAsFloat("valorNominal");
      t.ValorPago = MoedaInter(x, "valorTotalRecebimento");
      if (TOrvoJSONObject* m = x.GetAsJSONObject("mora")) LerMoraInter(*m, t, true);
      if (TOrvoJSONObject* f = x.GetAsJSONObject("multa")) LerMultaInter(*f, t, false);
      if (TOrvoJSONObject* d = x.GetAsJSONObject("desconto1")) LerDescontoInter(*d, t, false);
      t.SeuNumero = x.GetAsString("seuNumero");
      t.DataRegistro = DataLidaInter(x, "dataEmissao");
      t.EstadoTituloCobranca = x.GetAsString("situacao");
      t.DataMovimento = DataLidaInter(x, "dataHoraSituacao");
      t.DataCredito = t.DataMovimento;
      if (TOrvoJSONObject* p = x.GetAsJSONObject("pagador")) LerPagadorInter(*p, t.Sacado(), "logradouro");
      std::string situacao = rtl::Utf8UpperCase(t.EstadoTituloCobranca);
      if (situacao == "CANCELADO" || situacao == "EXPIRADO" || situacao == "PAGO") {
        if (t.EstadoTituloCobranca == "PAGO") {
          t.ValorRecebido = MoedaInter(x, "valorTotalRecebimento");
          t.ValorPago = t.ValorRecebido;
        }
        t.DataBaixa = t.DataMovimento;
      }
    }
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
  return true;
}

bool TRetornoEnvio_Inter_API::LerListaRetornoPix() {
  TOrvoBoletoRetornoWS* r = FOrvoBoleto.CriarRetornoWebNaLista();
  r->HTTPResultCode = FHTTPResultCode;
  r->JSONEnvio = FEnvWS;
  auto o = TOrvoJSONObject::Parse(FRetWS);
  try {
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !o->GetAsString("codigo").empty())
      RejeicaoCodigoInter(*o, *r);
    // Any other refusal keeps the bank's account of it, and is never read as a page.
    if (FHTTPResultCode >= 400 && r->ListaRejeicao().Count() == 0) RejeicoesDoErroInter(*o, *r);
    r->JSON = o->ToJSON();
    if (r->ListaRejeicao().Count() > 0 || FHTTPResultCode >= 400) return true;
    ContinuidadeInter(*o, "ultimaPagina", *r, FOrvoBoleto.Configuracoes().WebService().Filtro().indiceContinuidade);
    TOrvoJSONArray* cobrancas = o->GetAsJSONArray("cobrancas");
    for (int i = 0; i < cobrancas->Count(); ++i) {
      TOrvoJSONObject& e = *cobrancas->GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS* item = i == 0 ? r : FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoBoletoTituloRet& t = item->DadosRet().TituloRet();
      if (TOrvoJSONObject* c = e.GetAsJSONObject("cobranca")) {
        t.NossoNumeroCorrespondente = c->GetAsString("codigoSolicitacao");
        t.ValorDocumento = MoedaInter(*c, "valorNominal");
        t.ValorAtual = c->GetAsFloat("valorNominal");
        t.ValorPago = MoedaInter(*c, "valorTotalRecebido");
        t.Vencimento = DataLidaInter(*c, "dataVencimento");
        t.SeuNumero = c->GetAsString("seuNumero");
        t.DataRegistro = DataLidaInter(*c, "dataEmissao");
        t.EstadoTituloCobranca = c->GetAsString("situacao");
        t.DataMovimento = DataLidaInter(*c, "dataSituacao");
        t.DataCredito = t.DataMovimento;
        const std::string& s = t.EstadoTituloCobranca;
        if (s == "CANCELADO" || s == "EXPIRADO" || s == "PAGO" || s == "RECEBIDO") {
          if (s == "PAGO" || s == "RECEBIDO") {
            t.CodigoEstadoTituloCobranca = c->GetAsString("origemRecebimento");
            t.ValorPago = MoedaInter(*c, "valorTotalRecebido");
            t.ValorRecebido = t.ValorPago;
          }
          t.DataBaixa = DataLidaInter(*c, "dataSituacao");
        }
        if (TOrvoJSONObject* p = c->GetAsJSONObject("pagador")) {
          t.Sacado().NomeSacado = p->GetAsString("nome");
          t.Sacado().CNPJCPF = p->GetAsString("cpfCnpj");
        }
      }
      if (TOrvoJSONObject* b = e.GetAsJSONObject("boleto")) LerIdBoletoInter(*b, *item);
      if (TOrvoJSONObject* p = e.GetAsJSONObject("pix")) {
        t.EMV = p->GetAsString("pixCopiaECola");
        t.TxId = p->GetAsString("txid");
      }
    }
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
  return true;
}

TRespostaEsperadaREST TRetornoEnvio_Inter_API::RespostaEsperada(TOperacao AOperacao) const {
  // Version 2 answers with the slip, version 3 with the charge's request code.
  // (version 3's registration is answered by the request code, then by the new charge's detail)
  if (AOperacao == tpInclui)
    return {ComPix() ? std::vector<std::string>{"codigoSolicitacao|cobranca.codigoSolicitacao"}
                     : std::vector<std::string>{"nossoNumero", "linhaDigitavel", "codigoBarras"}};
  // Version 2 asks for the slip by the title's nosso número and gives it back; version 3 asks
  // by the charge's request code, and answers with the charge ("cobranca") and its slip ("boleto").
  if (AOperacao == tpConsultaDetalhe) {
    if (ComPix()) {
      std::vector<std::string> chaves = ChavesEmREST({"cobranca"}, {"codigoSolicitacao", "situacao"});
      for (std::string& c : ChavesEmREST({"boleto"}, {"nossoNumero", "linhaDigitavel", "codigoBarras"}))
        chaves.push_back(std::move(c));
      return {chaves};
    }
    return {{"nossoNumero", "linhaDigitavel", "codigoBarras", "situacao"}, false, "nossoNumero"};
  }
  // A cancel is accepted (202) or done (204) with no body.
  if (AOperacao == tpBaixa || AOperacao == tpCancelar) return {{}, true};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

std::vector<TIdentificadorREST> TRetornoEnvio_Inter_API::IdentificadoresEnviados(TOperacao AOperacao,
                                                                                const TOrvoTitulo& ATitulo) const {
  // Version 3 reads the charge by its request code (a registration too, once the bank gave the
  // code) and answers with it: a registration at the top of its reply, the charge read in its
  // "cobranca".
  if (ComPix() && AOperacao == tpInclui)
    return {{"codigoSolicitacao|cobranca.codigoSolicitacao", ATitulo.NossoNumeroCorrespondente}};
  if (ComPix() && AOperacao == tpConsultaDetalhe)
    return {{"cobranca.codigoSolicitacao", ATitulo.NossoNumeroCorrespondente}};
  return {};
}

}  // namespace orvo::boleto
