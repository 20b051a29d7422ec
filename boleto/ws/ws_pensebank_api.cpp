// boleto/ws/ws_pensebank_api.cpp — the PenseBank slip API writer and reader.
#include "boleto/ws/ws_pensebank_api.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

// The situations of a list item whose "valor" is the amount paid.
constexpr const char* kPenseBankLiquidado = "LIQUIDADO";
constexpr const char* kPenseBankBaixadoPorSolicitacao = "BAIXADO POR SOLICITACAO";

// The whole text as an integer, `padrao` when it is none.
int64_t PenseBankInteiro(const std::string& texto, int64_t padrao) {
  int64_t valor = 0;
  return rtl::TryStrToInt64(texto, valor) ? valor : padrao;
}

// Whole days from one date to another, cut towards zero.
int PenseBankDias(rtl::TDateTime de, rtl::TDateTime ate) { return static_cast<int>(ate - de); }

// Amounts and rates are JSON numbers: the fixed-point value written as its decimal number.
void PenseBankNumero(TOrvoJSONObject& json, const char* nome, rtl::Currency valor) {
  json.AddPairGeneralNumber(nome, valor.ToDouble());
}
void PenseBankNumero(TOrvoJSONObject& json, const char* nome, double valor) { json.AddPairGeneralNumber(nome, valor); }

// The characters the bank takes in the beneficiary's free field: blank, "-", ".", digits, A-Z
// and the accented capitals À-Å, È-Ï, Ò-Ö, Ù-Ü (Ç is not among them).
const foundation::TConjuntoDeBytes& PenseBankConjuntoCampoLivre() {
  static const foundation::TConjuntoDeBytes conjunto = [] {
    foundation::TConjuntoDeBytes c;
    c.set(' ');
    c.set('-');
    c.set('.');
    for (int i = '0'; i <= '9'; ++i) c.set(i);
    for (int i = 'A'; i <= 'Z'; ++i) c.set(i);
    for (int i = 0xC0; i <= 0xC5; ++i) c.set(i);
    for (int i = 0xC8; i <= 0xCF; ++i) c.set(i);
    for (int i = 0xD2; i <= 0xD6; ++i) c.set(i);
    for (int i = 0xD9; i <= 0xDC; ++i) c.set(i);
    return c;
  }();
  return conjunto;
}

std::string PenseBankTexto(TOrvoJSONObject& json, const char* nome) { return json.GetAsString(nome); }

rtl::Currency PenseBankValor(TOrvoJSONObject& json, const char* nome) {
  return rtl::Currency::DeEscalado(json.GetAsCurrency(nome));
}

// "idboleto" read as an integer, as its decimal text ("0" when missing).
std::string PenseBankIdBoleto(TOrvoJSONObject& json) { return std::to_string(json.GetAsInt64("idboleto")); }

// The nosso número: the last 10 characters of "numeroTituloCliente".
std::string PenseBankNossoNumero(TOrvoJSONObject& json) {
  return foundation::UltimosCaracteres(json.GetAsString("numeroTituloCliente"), 10);
}

// A date in the short form; an empty or invalid text raises.
rtl::TDateTime PenseBankDataEstrita(const std::string& texto) { return foundation::TextoParaDataHora(texto, "DD/MM/YYYY"); }
// A date in the short form that may be absent: 0 for an empty member, any other text that is no
// date raises naming the member (a payment is never read as undated).
rtl::TDateTime PenseBankDataOpcional(TOrvoJSONObject& json, const char* nome) {
  const std::string texto = PenseBankTexto(json, nome);
  if (rtl::TrimView(texto).empty()) return 0;
  try {
    return foundation::TextoParaDataHora(texto, "DD/MM/YYYY");
  } catch (const std::exception&) {
    throw foundation::EOrvoInformacaoInvalida(nome, texto);
  }
}

// A reply that begins with "ERRO:" carries its JSON after the prefix.
std::string PenseBankSemPrefixoErro(const std::string& texto) {
  std::string aparado = rtl::Trim(texto);
  if (aparado.compare(0, 5, "ERRO:") == 0) return rtl::Trim(aparado.substr(5));
  return aparado;
}

void PenseBankCopiarIdentificacao(TOrvoBoletoRetornoWS& ret) {
  TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
  const TOrvoBoletoIDBoleto& id = ret.DadosRet().IDBoleto();
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  t.NossoNumero = id.NossoNum;
}

// The rejections of an error status: the "message" text, or else one per "erros" element, or
// else one per "errors" element.
void PenseBankRejeicoesDoArray(TOrvoBoletoRetornoWS& ret, TOrvoJSONObject& objeto, const char* lista,
                               const char* codigo, const char* mensagem) {
  TOrvoJSONArray* erros = objeto.GetAsJSONArray(lista);
  for (int i = 0; i < erros->Count(); ++i) {
    TOrvoJSONObject* e = erros->GetItemAsJSONObject(i);
    TOrvoBoletoRejeicao* r = ret.CriarRejeicaoLista();
    r->Codigo = e->GetAsString(codigo);
    r->Mensagem = e->GetAsString(mensagem);
  }
}

// An answer with a success status but no text carries nothing the operation asked for.
void PenseBankRetornoVazio(TOrvoBoletoRetornoWS& ret, int status) {
  TOrvoBoletoRejeicao* r = ret.CriarRejeicaoLista();
  r->Codigo = std::to_string(status);
  r->Mensagem = "Retorno vazio do banco";
}

bool PenseBankStatusDeSucesso(int status) { return status >= 200 && status <= 207; }

// A reply the reader could not read through is a failure the caller sees, with its cause.
void PenseBankFalhaDeLeitura(TOrvoBoletoRetornoWS& ret, int status, const std::string& causa) {
  TOrvoBoletoRejeicao* r = ret.CriarRejeicaoLista();
  r->Codigo = std::to_string(status);
  r->Mensagem = "Retorno inválido do banco: " + causa;
}

}  // namespace

TEnderecoPenseBank& EnderecoPenseBank() {
  static TEnderecoPenseBank endereco;
  return endereco;
}

// ---- Writer ---------------------------------------------------------------------------------

TBoletoW_PenseBank_API::TBoletoW_PenseBank_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS) {
  FPAccept = "application/json";
}

std::string TBoletoW_PenseBank_API::ObterTokenOAuth() { return FOAuth->ClientID(); }

void TBoletoW_PenseBank_API::Authorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenOAuth(); }

void TBoletoW_PenseBank_API::DefinirTipoConteudo() { FPContentType = "application/json"; }

void TBoletoW_PenseBank_API::GerarHeader() {
  DefinirTipoConteudo();
  if (FTitulo) FPKeyUser = FBoleto.Cedente().CedenteWS().KeyUser;
}

void TBoletoW_PenseBank_API::OperacaoNaoImplementada() const {
  throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(FDFeSSL.Operacao) +
                               " nao Implementado para este Banco");
}

void TBoletoW_PenseBank_API::DefinirURL() {
  switch (FDFeSSL.Ambiente) {
    case tawsProducao: FPURL->URLProducao = EnderecoPenseBank().URLProducao; break;
    case tawsHomologacao: FPURL->URLHomologacao = EnderecoPenseBank().URLHomologacao; break;
    case tawsSandBox: break;
  }
  std::string caminho;
  switch (FDFeSSL.Operacao) {
    case tpInclui: caminho = "/Boleto"; break;
    case tpAltera:
      if (FTitulo) {
        switch (FTitulo->OcorrenciaOriginal().Tipo) {
          case toRemessaAlterarVencimento: caminho = "/BoletoProrrogacao"; break;
          case toRemessaProtestar: caminho = "/BoletoProtesto"; break;
          case toRemessaNegativacaoSerasa:
          case toRemessaExcluirNegativacaoSerasaBaixar:
          case toRemessaPedidoNegativacao:
          case toRemessaExcluirNegativacaoBaixar: caminho = "/BoletoNegativacao"; break;
          default: break;
        }
      }
      break;
    case tpBaixa: caminho = "/BoletoBaixa"; break;
    case tpConsulta: caminho = "/BoletoConsulta"; break;
    case tpConsultaDetalhe: caminho = "/BoletoConsultaLista"; break;
    case tpCancelar: caminho = "/BoletoCancelamento"; break;
    default: break;
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_PenseBank_API::GerarDados() {
  FPDadosMsg.clear();
  TOrvoJSONObject json;
  switch (FDFeSSL.Operacao) {
    case tpInclui:
      FMetodoHTTP = htPOST;
      RequisicaoInclusao(json);
      break;
    case tpAltera:
      FMetodoHTTP = htPOST;
      RequisicaoAlteracao(json);
      break;
    case tpBaixa:
      FMetodoHTTP = htPOST;
      RequisicaoBaixa(json);
      break;
    case tpConsulta:
      FMetodoHTTP = htGET;
      // The list query of the whole portfolio goes without a body.
      if (!FTitulo) return;
      RequisicaoConsulta(json);
      break;
    case tpConsultaDetalhe:
      FMetodoHTTP = htGET;
      return;
    case tpCancelar:
      FMetodoHTTP = htPOST;
      RequisicaoCancelamento(json);
      break;
    default:
      OperacaoNaoImplementada();
  }
  FPDadosMsg = json.ToJSON();
}

int TBoletoW_PenseBank_API::CodigoTipoTitulo(const std::string& AEspecieDoc) {
  static const std::pair<const char*, int> kEspecies[] = {
      {"CH", 1},   {"DM", 2},   {"DMI", 3},  {"DS", 4},  {"DSI", 5},  {"DR", 6},  {"LC", 7},  {"NCC", 8},
      {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16},
      {"RC", 17},  {"FAT", 18}, {"ND", 19},  {"AP", 20}, {"ME", 21},  {"PC", 22}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (AEspecieDoc == sigla) return codigo;
  return static_cast<int>(PenseBankInteiro(AEspecieDoc, 0));
}

void TBoletoW_PenseBank_API::RequisicaoInclusao(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  TOrvoCedenteWS& credenciais = FBoleto.Cedente().CedenteWS();
  AJson.AddPair("idexterno", t.SeuNumero, true);
  AJson.AddPair("dataEmissao", foundation::DataParaTexto(t.DataDocumento, "DD/MM/YYYY"), true);
  AJson.AddPair("dataVencimento", foundation::DataParaTexto(t.Vencimento(), "DD/MM/YYYY"), true);
  PenseBankNumero(AJson, "valorOriginal", t.ValorDocumento());
  PenseBankNumero(AJson, "valorAbatimento", t.ValorAbatimento);
  if (t.DataProtesto() > 0)
    AJson.AddPair("quantidadeDiasProtesto", PenseBankDias(t.Vencimento(), t.DataProtesto()), true);
  if (t.DiasDeNegativacao() > 0) {
    AJson.AddPair("quantidadeDiasNegativacao", t.DiasDeNegativacao(), true);
    AJson.AddPair("orgaoNegativador", static_cast<int32_t>(PenseBankInteiro(t.OrgaoNegativador, 0)), true);
  }
  if (t.DataLimitePagto > 0) {
    AJson.AddPair("indicadorAceiteTituloVencido", "S", true);
    AJson.AddPair("numeroDiasLimiteRecebimento", PenseBankDias(t.Vencimento(), t.DataLimitePagto), true);
  } else {
    AJson.AddPair("indicadorAceiteTituloVencido", "N", true);
    AJson.AddPair("numeroDiasLimiteRecebimento", 0, true);
  }
  AJson.AddPair("codigoAceite", t.Aceite == atSim ? "A" : "N", true);
  AJson.AddPair("codigoTipoTitulo", CodigoTipoTitulo(t.EspecieDoc), true);
  AJson.AddPair("descricaoTipoTitulo", t.EspecieDoc, true);
  if (t.TipoPagamento == tpAceita_Qualquer_Valor) AJson.AddPair("indicadorPermissaoRecebimentoParcial", "S", true);
  std::string campoLivre =
      foundation::FiltrarPorConjunto(rtl::Utf8UpperCase(t.NumeroDocumento), PenseBankConjuntoCampoLivre());
  AJson.AddPair("campoUtilizacaoBeneficiario", rtl::Trim(rtl::Utf8Copy(campoLivre, 1, 30)), true);
  std::string numeroBeneficiario = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
  AJson.AddPair("numeroTituloBeneficiario", rtl::Utf8Copy(rtl::Trim(rtl::Utf8UpperCase(numeroBeneficiario)), 1, 15),
                true);
  AJson.AddPair("mensagemBloquetoOcorrencia",
                rtl::Utf8UpperCase(rtl::Utf8Copy(rtl::Trim(t.Mensagem().Text()), 1, 105)), true);
  if (t.DataDesconto > 0) {
    auto desconto = std::make_unique<TOrvoJSONObject>();
    GerarDesconto(*desconto);
    AJson.AddPair("desconto", std::move(desconto));
  }
  if (t.ValorMoraJuros > 0) {
    auto juros = std::make_unique<TOrvoJSONObject>();
    GerarJuros(*juros);
    AJson.AddPair("jurosMora", std::move(juros));
  }
  if (t.DataMulta > 0) {
    auto multa = std::make_unique<TOrvoJSONObject>();
    GerarMulta(*multa);
    AJson.AddPair("multa", std::move(multa));
  }
  auto pagador = std::make_unique<TOrvoJSONObject>();
  GerarPagador(*pagador);
  AJson.AddPair("pagador", std::move(pagador));
  if (!t.Sacado().SacadoAvalista().CNPJCPF.empty()) {
    auto beneficiarioFinal = std::make_unique<TOrvoJSONObject>();
    GerarBeneficiarioFinal(*beneficiarioFinal);
    AJson.AddPair("beneficiarioFinal", std::move(beneficiarioFinal));
  }
  AJson.AddPair("cnpjSh", FPKeyUser, true);
  AJson.AddPair("pix", credenciais.IndicadorPix);
  AJson.AddPair("emailGeracao", credenciais.IndicadorEmail);
  AJson.AddPair("sms", credenciais.IndicadorSMS);
  AJson.AddPair("fatura", false);
}

void TBoletoW_PenseBank_API::GerarDesconto(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  AJson.AddPair("tipo", static_cast<int32_t>(t.TipoDesconto), true);
  AJson.AddPair("dataExpiracao", foundation::DataParaTexto(t.DataDesconto, "DD.MM.YYYY"), true);
  if (t.TipoDesconto == tdValorFixoAteDataInformada) PenseBankNumero(AJson, "valor", t.ValorDesconto);
  else if (t.TipoDesconto == tdPercentualAteDataInformada) PenseBankNumero(AJson, "porcentagem", t.ValorDesconto);
}

void TBoletoW_PenseBank_API::GerarJuros(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  int64_t codigo = PenseBankInteiro(t.CodigoMora(), 3);
  AJson.AddPair("tipo", codigo, true);
  if (codigo == 1) PenseBankNumero(AJson, "valor", t.ValorMoraJuros);
  else if (codigo == 2) PenseBankNumero(AJson, "porcentagem", t.ValorMoraJuros);
}

void TBoletoW_PenseBank_API::GerarMulta(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  int tipo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 3;
  AJson.AddPair("tipo", tipo, true);
  if (tipo == 3) return;
  AJson.AddPair("data", foundation::DataParaTexto(t.DataMulta, "DD.MM.YYYY"), true);
  PenseBankNumero(AJson, tipo == 1 ? "valor" : "porcentagem", t.PercentualMulta);
}

void TBoletoW_PenseBank_API::GerarPagador(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoSacado& s = FTitulo->Sacado();
  std::string documento = foundation::AlfanumericoMaiusculo(s.CNPJCPF);
  AJson.AddPair("tipoInscricao", documento.size() == 11 ? 1 : 2, true);
  AJson.AddPair("numeroInscricao", documento, true);
  AJson.AddPair("nome", s.NomeSacado, true);
  AJson.AddPair("endereco", s.Logradouro + " " + s.Numero, true);
  // The bank takes the CEP as a number: one without digits is refused here.
  AJson.AddPair("cep", rtl::StrToInt(foundation::FiltrarDigitos(s.CEP)), true);
  AJson.AddPair("cidade", s.Cidade, true);
  AJson.AddPair("bairro", s.Bairro, true);
  AJson.AddPair("uf", s.UF, true);
  AJson.AddPair("telefone", s.Fone, true);
  AJson.AddPair("email", s.Email, true);
}

void TBoletoW_PenseBank_API::GerarBeneficiarioFinal(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoSacadoAvalista& a = FTitulo->Sacado().SacadoAvalista();
  std::string documento = foundation::AlfanumericoMaiusculo(a.CNPJCPF);
  AJson.AddPair("tipoInscricao", documento.size() == 11 ? 1 : 2, true);
  AJson.AddPair("numeroInscricao", PenseBankInteiro(documento, 0), true);
  AJson.AddPair("nome", a.NomeAvalista, true);
}

void TBoletoW_PenseBank_API::IdentificarTitulo(TOrvoJSONObject& AJson) {
  AJson.AddPair("idboleto", FTitulo->NumeroDocumento, true);
  AJson.AddPair("numeroTituloCliente", FBoleto.Banco().MontarCampoNossoNumero(*FTitulo), true);
}

void TBoletoW_PenseBank_API::AlterarVencimento(TOrvoJSONObject& AJson) {
  if (!FTitulo || FTitulo->Vencimento() <= 0) return;
  AJson.AddPair("idboleto", FTitulo->NumeroDocumento, true);
  AJson.AddPair("dataVencimento", foundation::DataParaTexto(FTitulo->Vencimento(), "DD/MM/YYYY"), true);
  AJson.AddPair("numeroTituloCliente", FBoleto.Banco().MontarCampoNossoNumero(*FTitulo), true);
}

void TBoletoW_PenseBank_API::AlterarProtesto(TOrvoJSONObject& AJson) {
  if (!FTitulo || FTitulo->DiasDeProtesto() <= 0) return;
  IdentificarTitulo(AJson);
  AJson.AddPair("quantidadeDiasProtesto", FTitulo->DiasDeProtesto(), true);
}

void TBoletoW_PenseBank_API::AlterarNegativacao(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  IdentificarTitulo(AJson);
  switch (FTitulo->OcorrenciaOriginal().Tipo) {
    case toRemessaNegativacaoSerasa:
      AJson.AddPair("quantidadeDiasNegativacao", FTitulo->DiasDeNegativacao(), true);
      AJson.AddPair("tipoNegativacao", 2, true);
      break;
    case toRemessaExcluirNegativacaoSerasaBaixar: AJson.AddPair("tipoNegativacao", 4, true); break;
    case toRemessaPedidoNegativacao:
      AJson.AddPair("quantidadeDiasNegativacao", FTitulo->DiasDeNegativacao(), true);
      AJson.AddPair("tipoNegativacao", 1, true);
      break;
    case toRemessaExcluirNegativacaoBaixar: AJson.AddPair("tipoNegativacao", 3, true); break;
    default: break;
  }
}

void TBoletoW_PenseBank_API::RequisicaoAlteracao(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  switch (FTitulo->OcorrenciaOriginal().Tipo) {
    case toRemessaAlterarVencimento: AlterarVencimento(AJson); break;
    case toRemessaProtestar: AlterarProtesto(AJson); break;
    case toRemessaNegativacaoSerasa:
    case toRemessaExcluirNegativacaoSerasaBaixar:
    case toRemessaPedidoNegativacao:
    case toRemessaExcluirNegativacaoBaixar: AlterarNegativacao(AJson); break;
    default:
      // No resource of the API takes this instruction: refused here rather than sent as an
      // empty body to the bare host.
      OperacaoNaoImplementada();
  }
}

void TBoletoW_PenseBank_API::RequisicaoBaixa(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  IdentificarTitulo(AJson);
}

void TBoletoW_PenseBank_API::RequisicaoCancelamento(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  IdentificarTitulo(AJson);
}

void TBoletoW_PenseBank_API::RequisicaoConsulta(TOrvoJSONObject& AJson) {
  if (!FTitulo) return;
  TOrvoTitulo& t = *FTitulo;
  std::string identificador = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
  std::string nossoNumero = t.NossoNumero();
  int maximo = FBoleto.Banco().CalcularTamMaximoNossoNumero(t.Carteira(), nossoNumero, FBoleto.Cedente().Convenio);
  bool completo = static_cast<int>(nossoNumero.size()) >= maximo;
  if (!identificador.empty() && (nossoNumero.empty() || nossoNumero == "0" || completo)) {
    AJson.AddPair("idexterno", identificador, true);
    return;
  }
  AJson.AddPair("idboleto", identificador, true);
  AJson.AddPair("numeroTituloCliente", FBoleto.Banco().MontarCampoNossoNumero(t), true);
}

// ---- Reader ---------------------------------------------------------------------------------

bool TRetornoEnvio_PenseBank_API::RetornoEnvio(int AIndex) {
  if (FOrvoBoleto.ListadeBoletos().Count() == 0) return LerListaRetorno();
  TOrvoTitulo* titulo = FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
  bool resultado = LerRetorno(titulo->RetornoWeb());
  titulo->QrCode();
  return resultado;
}

bool TRetornoEnvio_PenseBank_API::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = operacao;
  if (FRetWS.empty()) {
    bool esperaDados = operacao == tpInclui || operacao == tpConsulta || operacao == tpConsultaDetalhe;
    if (!esperaDados || !PenseBankStatusDeSucesso(FHTTPResultCode)) return true;
    PenseBankRetornoVazio(ARetornoWS, FHTTPResultCode);
    return false;
  }
  DefinirRetornoWS(PenseBankSemPrefixoErro(FRetWS));
  std::unique_ptr<TOrvoJSONObject> objeto = TOrvoJSONObject::Parse(FRetWS);
  ARetornoWS.MsgRetorno = FRetWS;
  try {
    ARetornoWS.JSON = objeto->ToJSON();
    if (FHTTPResultCode >= 400) {
      std::string mensagem = objeto->GetAsString("message");
      if (!mensagem.empty()) {
        TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
        r->Codigo = std::to_string(FHTTPResultCode);
        r->Mensagem = mensagem;
      } else {
        ARetornoWS.ListaRejeicao().Clear();
        PenseBankRejeicoesDoArray(ARetornoWS, *objeto, "erros", "codigo", "mensagem");
        if (ARetornoWS.ListaRejeicao().Count() == 0) {
          PenseBankRejeicoesDoArray(ARetornoWS, *objeto, "errors", "code", "message");
          int n = ARetornoWS.ListaRejeicao().Count();
          const TOrvoBoletoRejeicao* ultima = n > 0 ? ARetornoWS.ListaRejeicao().GetObject(n - 1) : nullptr;
          if (!ultima || (ultima->Codigo.empty() && ultima->Mensagem.empty())) {
            TOrvoBoletoRejeicao* r = ARetornoWS.CriarRejeicaoLista();
            r->Codigo = objeto->GetAsString("statusCode");
            r->Mensagem = objeto->GetAsString("error");
          }
        }
      }
    }
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    TOrvoBoletoIDBoleto& id = ARetornoWS.DadosRet().IDBoleto();
    TOrvoBoletoTituloRet& t = ARetornoWS.DadosRet().TituloRet();
    if (operacao == tpInclui) {
      TOrvoJSONObject* m = objeto->GetAsJSONObject("message");
      if (!m) return true;
      id.CodBarras = PenseBankTexto(*m, "codigoBarraNumerico");
      id.LinhaDig = PenseBankTexto(*m, "linhaDigitavel");
      id.NossoNum = PenseBankNossoNumero(*m);
      id.IDBoleto = PenseBankIdBoleto(*m);
      id.URL = PenseBankTexto(*m, "url_boleto");
      id.URLPDF = PenseBankTexto(*m, "url_pdf");
      t.TxId = PenseBankTexto(*m, "pixHash");
      t.EMV = PenseBankTexto(*m, "pixQrCode");
      PenseBankCopiarIdentificacao(ARetornoWS);
      t.SeuNumero = PenseBankTexto(*m, "idexterno");
    } else if (operacao == tpConsulta || operacao == tpConsultaDetalhe) {
      TOrvoJSONObject* m = objeto->GetAsJSONObject("message");
      if (!m) return true;
      id.IDBoleto = PenseBankIdBoleto(*m);
      id.CodBarras = PenseBankTexto(*m, "codigoBarraNumerico");
      id.LinhaDig = PenseBankTexto(*m, "codigoLinhaDigitavel");
      id.NossoNum = PenseBankNossoNumero(*m);
      t.NumeroDocumento = PenseBankTexto(*m, "numeroTituloBeneficiario");
      t.ValorDocumento = PenseBankValor(*m, "valorOriginalTituloCobranca");
      t.EstadoTituloCobranca = PenseBankTexto(*m, "situacaoEstadoTituloCobranca");
      t.ValorPago = PenseBankValor(*m, "valorPagoSacado");
      t.ValorMoraJuros = PenseBankValor(*m, "valorJuroMoraRecebido");
      t.CodigoMulta = cmPercentual;
      t.DataMulta = PenseBankDataOpcional(*m, "dataMultaTitulo");
      t.ValorMulta = PenseBankValor(*m, "valorMultaRecebido");
      t.PercentualMulta = m->GetAsFloat("percentualMultaTitulo");
      t.ValorDesconto = PenseBankValor(*m, "valorDescontoUtilizado");
      t.DataBaixa = PenseBankDataOpcional(*m, "dataRecebimentoTitulo");
      id.URL = PenseBankTexto(*m, "url_boleto");
      t.TxId = PenseBankTexto(*m, "pix_hash");
      t.SeuNumero = PenseBankTexto(*m, "idExterno");
      ARetornoWS.indicadorContinuidade = false;
      PenseBankCopiarIdentificacao(ARetornoWS);
      t.Vencimento = PenseBankDataEstrita(PenseBankTexto(*m, "dataVencimentoTituloCobranca"));
      t.ValorAtual = m->GetAsFloat("valorOriginalTituloCobranca");
      t.ValorDocumento = PenseBankValor(*m, "valorOriginalTituloCobranca");
    }
    return true;
  } catch (const std::exception& e) {
    PenseBankFalhaDeLeitura(ARetornoWS, FHTTPResultCode, e.what());
    return false;
  }
}

bool TRetornoEnvio_PenseBank_API::LerListaRetorno() {
  TOrvoBoletoRetornoWS* p = FOrvoBoleto.CriarRetornoWebNaLista();
  p->HTTPResultCode = FHTTPResultCode;
  p->JSONEnvio = FEnvWS;
  if (FRetWS.empty()) {
    if (FHTTPResultCode == 404) {
      TOrvoBoletoRejeicao* r = p->CriarRejeicaoLista();
      r->Codigo = "404";
      r->Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
    } else if (FHTTPResultCode == 503) {
      TOrvoBoletoRejeicao* r = p->CriarRejeicaoLista();
      r->Codigo = "503";
      r->Versao = "ERRO INTERNO BB";
      r->Mensagem =
          "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais "
          "tarde.";
      r->Ocorrencia = "ERRO INTERNO nos servidores do Banco.";
    } else if (PenseBankStatusDeSucesso(FHTTPResultCode)) {
      PenseBankRetornoVazio(*p, FHTTPResultCode);
      return false;
    }
    return true;
  }
  p->JSON = FRetWS;
  DefinirRetornoWS(PenseBankSemPrefixoErro(FRetWS));
  std::unique_ptr<TOrvoJSONObject> objeto = TOrvoJSONObject::Parse(FRetWS);
  try {
    if (FHTTPResultCode >= 400 && FHTTPResultCode != 404) {
      std::string mensagem = objeto->GetAsString("message");
      if (!mensagem.empty()) {
        TOrvoBoletoRejeicao* r = p->CriarRejeicaoLista();
        r->Codigo = std::to_string(FHTTPResultCode);
        r->Mensagem = mensagem;
      } else {
        p->ListaRejeicao().Clear();
        PenseBankRejeicoesDoArray(*p, *objeto, "erros", "codigo", "mensagem");
        if (p->ListaRejeicao().Count() == 0) PenseBankRejeicoesDoArray(*p, *objeto, "errors", "code", "message");
      }
    }
    if (p->ListaRejeicao().Count() > 0) return true;
    TOrvoJSONArray* boletos = objeto->GetAsJSONArray("boletos");
    for (int i = 0; i < boletos->Count(); ++i) {
      TOrvoJSONObject* x = boletos->GetItemAsJSONObject(i);
      TOrvoBoletoRetornoWS& ret = i == 0 ? *p : *FOrvoBoleto.CriarRetornoWebNaLista();
      TOrvoBoletoIDBoleto& id = ret.DadosRet().IDBoleto();
      TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
      id.IDBoleto = PenseBankIdBoleto(*x);
      id.CodBarras.clear();
      id.NossoNum.clear();
      id.LinhaDig = PenseBankTexto(*x, "codigoLinhaDigitavel");
      ret.indicadorContinuidade = false;
      PenseBankCopiarIdentificacao(ret);
      t.Vencimento = PenseBankDataEstrita(PenseBankTexto(*x, "dataVencimentoTituloCobranca"));
      t.ValorDocumento = PenseBankValor(*x, "valorOriginalTituloCobranca");
      t.ValorAtual = x->GetAsFloat("valorOriginalTituloCobranca");
      std::string situacao = PenseBankTexto(*x, "situacaoEstadoTituloCobranca");
      if (situacao == kPenseBankLiquidado || situacao == kPenseBankBaixadoPorSolicitacao)
        t.ValorPago = PenseBankValor(*x, "valor");
    }
    return true;
  } catch (const std::exception& e) {
    PenseBankFalhaDeLeitura(*p, FHTTPResultCode, e.what());
    return false;
  }
}

TRespostaEsperadaREST TRetornoEnvio_PenseBank_API::RespostaEsperada(TOperacao AOperacao) const {
  // The slip is the reply's "message".
  if (AOperacao == tpInclui) return {ChavesEmREST({"message"}, {"linhaDigitavel", "codigoLinhaDigitavel", "codigoBarraNumerico"})};
  // A query with a title asks for that slip, as the detail query does.
  if (AOperacao == tpConsulta || AOperacao == tpConsultaDetalhe)
    return {ChavesEmREST({"message"},
                         {"linhaDigitavel", "codigoLinhaDigitavel", "codigoBarraNumerico", "situacaoEstadoTituloCobranca"})};
  return TRetornoEnvioREST::RespostaEsperada(AOperacao);
}

bool TRetornoEnvio_PenseBank_API::RespostaEmLista(TOperacao) const { return FOrvoBoleto.ListadeBoletos().Count() == 0; }

std::vector<TIdentificadorREST> TRetornoEnvio_PenseBank_API::IdentificadoresEnviados(
    TOperacao AOperacao, const TOrvoTitulo& ATitulo) const {
  // The slip comes back, in the reply's "message", with the external id it was registered with.
  if (AOperacao == tpInclui) return {{"message.idexterno", ATitulo.SeuNumero}};
  return {};
}

}  // namespace orvo::boleto
