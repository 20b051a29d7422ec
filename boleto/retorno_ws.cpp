// boleto/retorno_ws.cpp — the bank web-service reply model, its code texts and the bar-pattern
// decoder.
#include "boleto/retorno_ws.h"

#include <array>
#include <stdexcept>

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

// ---- Reply model -------------------------------------------------------------------------------

void TOrvoBoletoHeader::SetAgencia(const std::string& Valor) {
  if (!Valor.empty() && Valor != FAgencia) FAgencia = Valor;
}

void TOrvoBoletoHeader::SetContaCorrente(const std::string& Valor) {
  if (!Valor.empty() && Valor != FContaCorrente) FContaCorrente = Valor;
}

void TOrvoBoletoHeader::Assign(const TOrvoBoletoHeader& Source) {
  Versao = Source.Versao;
  Autenticacao = Source.Autenticacao;
  Usuario_Servico = Source.Usuario_Servico;
  Usuario = Source.Usuario;
  Operacao = Source.Operacao;
  Indice = Source.Indice;
  Sistema_Origem = Source.Sistema_Origem;
  SetAgencia(Source.Agencia());
  SetContaCorrente(Source.ContaCorrente());
  Id_Origem = Source.Id_Origem;
  Data_Hora = Source.Data_Hora;
  Id_Processo = Source.Id_Processo;
  CNPJCPF_Beneficiario = Source.CNPJCPF_Beneficiario;
}

TOrvoBoletoTituloRet::TOrvoBoletoTituloRet()
    : FMensagem(std::make_unique<rtl::TStringList>()),
      FInformativo(std::make_unique<rtl::TStringList>()),
      FInstrucoes(std::make_unique<rtl::TStringList>()),
      FSacado(std::make_unique<TOrvoBoletoSacadoRet>()),
      FSacadoAvalista(std::make_unique<TOrvoBoletoSacadoAvalistaRet>()) {}

TOrvoBoletoTituloRet::~TOrvoBoletoTituloRet() = default;

void TOrvoBoletoTituloRet::Assign(const TOrvoBoletoTituloRet& Source) {
  if (&Source == this) return;
  static_cast<TOrvoBoletoTituloRetValores&>(*this) = Source;
  FMensagem->SetText(Source.Mensagem().Text());
  FInformativo->SetText(Source.Informativo().Text());
  FInstrucoes->SetText(Source.Instrucoes().Text());
  FSacado->Assign(Source.Sacado());
  FSacadoAvalista->Assign(Source.SacadoAvalista());
}

TOrvoBoletoDadosRet::TOrvoBoletoDadosRet()
    : FControleNegocial(std::make_unique<TOrvoBoletoControleNegocial>()),
      FComprovante(std::make_unique<TOrvoBoletoComprovante>()),
      FIDBoleto(std::make_unique<TOrvoBoletoIDBoleto>()),
      FTituloRet(std::make_unique<TOrvoBoletoTituloRet>()) {}

TOrvoBoletoDadosRet::~TOrvoBoletoDadosRet() = default;

void TOrvoBoletoDadosRet::Assign(const TOrvoBoletoDadosRet& Source) {
  if (&Source == this) return;
  Excecao = Source.Excecao;
  FControleNegocial->Assign(*Source.FControleNegocial);
  FComprovante->Assign(*Source.FComprovante);
  FIDBoleto->Assign(*Source.FIDBoleto);
  FTituloRet->Assign(*Source.FTituloRet);
}

TOrvoBoletoRetornoWS::TOrvoBoletoRetornoWS()
    : FHeader(std::make_unique<TOrvoBoletoHeader>()),
      FDadosRet(std::make_unique<TOrvoBoletoDadosRet>()),
      FListaRejeicao(std::make_unique<TOrvoBoletoListaRejeicao>()) {}

TOrvoBoletoRetornoWS::~TOrvoBoletoRetornoWS() = default;

void TOrvoBoletoRetornoWS::Assign(const TOrvoBoletoRetornoWS& Source) {
  if (&Source == this) return;
  CodRetorno = Source.CodRetorno;
  OriRetorno = Source.OriRetorno;
  MsgRetorno = Source.MsgRetorno;
  HTTPResultCode = Source.HTTPResultCode;
  JSON = Source.JSON;
  indicadorContinuidade = Source.indicadorContinuidade;
  proximoIndice = Source.proximoIndice;
  FHeader->Assign(*Source.FHeader);
  FDadosRet->Assign(*Source.FDadosRet);
  for (int i = 0; i < Source.FListaRejeicao->Count(); ++i)
    CriarRejeicaoLista()->Assign(*Source.FListaRejeicao->GetObject(i));
}

void TOrvoBoletoRetornoWS::Limpar() {
  CodRetorno.clear();
  OriRetorno.clear();
  MsgRetorno.clear();
  HTTPResultCode = 0;
  JSON.clear();
  JSONEnvio.clear();
  indicadorContinuidade = false;
  proximoIndice = 0;
  // In place: whoever holds a part of the reply keeps a valid one.
  *FHeader = TOrvoBoletoHeader();
  TOrvoBoletoDadosRet& d = *FDadosRet;
  d.ControleNegocial() = TOrvoBoletoControleNegocial();
  d.Comprovante() = TOrvoBoletoComprovante();
  d.Excecao.clear();
  d.IDBoleto() = TOrvoBoletoIDBoleto();
  TOrvoBoletoTituloRet& t = d.TituloRet();
  static_cast<TOrvoBoletoTituloRetValores&>(t) = TOrvoBoletoTituloRetValores();
  t.Mensagem().Clear();
  t.Informativo().Clear();
  t.Instrucoes().Clear();
  t.Sacado() = TOrvoBoletoSacadoRet();
  t.SacadoAvalista() = TOrvoBoletoSacadoAvalistaRet();
  FListaRejeicao->Clear();
}

TOrvoBoletoRejeicao* TOrvoBoletoRetornoWS::CriarRejeicaoLista() {
  return FListaRejeicao->Criar();
}

// ---- Code texts --------------------------------------------------------------------------------

namespace {

constexpr auto kOperacao = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOperacao>("TOperacao", {
    {tpInclui, "INCLUI_BOLETO"},
    {tpAltera, "ALTERA_BOLETO"},
    {tpBaixa, "BAIXA_BOLETO"},
    {tpConsulta, "CONSULTA_BOLETO"},
    {tpTicket, "GERA_TICKET"},
    {tpConsultaDetalhe, "CONSULTA_BOLETO_DETALHE"},
    {tpPIXCriar, "PIX_CRIAR"},
    {tpPIXCancelar, "PIX_CANCELAR"},
    {tpPIXConsultar, "PIX_CONSULTAR"},
    {tpCancelar, "CANCELAR_BOLETO"},
}); });

constexpr auto kCodigoJuros = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoCodigoJuros>("TOrvoCodigoJuros", {
    {cjValorDia, "VALOR_POR_DIA"},
    {cjTaxaMensal, "TAXA_MENSAL"},
    {cjIsento, "ISENTO"},
    {cjValorMensal, "VALOR_MENSAL"},
    {cjTaxaDiaria, "TAXA_DIARIA"},
}); });

constexpr auto kCodigoNegativacao = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoCodigoNegativacao>("TOrvoCodigoNegativacao", {
    {cnNenhum, "NENHUM"},
    {cnProtestarCorrido, "PROTESTAR"},
    {cnProtestarUteis, "PROTESTAR_UTEIS"},
    {cnNaoProtestar, "DEVOLVER"},
    {cnNegativar, "NEGATIVAR"},
    {cnNaoNegativar, "NAO_NEGATIVAR"},
    {cnCancelamento, "CANCELAMENTO"},
    {cnNegativarUteis, "NEGATIVAR_UTEIS"},
}); });

constexpr auto kTipoPagamento = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TTipo_Pagamento>("TTipo_Pagamento", {
    {tpAceita_Qualquer_Valor, "ACEITA_QUALQUER_VALOR"},
    {tpAceita_Valores_entre_Minimo_Maximo, "ACEITA_VALORES_ENTRE_MINIMO_MAXIMO"},
    {tpNao_Aceita_Valor_Divergente, "NAO_ACEITA_VALOR_DIVERGENTE"},
    {tpSomente_Valor_Minimo, "SOMENTE_VALOR_MINIMO"},
}); });

constexpr auto kAceite = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoAceiteTitulo>("TOrvoAceiteTitulo", {
    {atSim, "S"},
    {atNao, "N"},
}); });

constexpr auto kMetodoHTTP = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TMetodoHTTP>("TMetodoHTTP", {
    {htPOST, "POST"},
    {htGET, "GET"},
    {htPATCH, "PATCH"},
    {htPUT, "PUT"},
    {htDELETE, "DELETE"},
}); });

constexpr auto kAmbienteWS = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TTipoAmbienteWS>("TTipoAmbienteWS", {
    {tawsProducao, "Produção"},
    {tawsHomologacao, "Homologação"},
    {tawsSandBox, "SandBox"},
}); });

}  // namespace

ORVO_CONVERSAO_LENIENTE(kOperacao, OperacaoBoletoToTexto, TextoToOperacaoBoleto)
ORVO_CONVERSAO_LENIENTE(kCodigoJuros, CodigoJurosBoletoToTexto, TextoToCodigoJurosBoleto)
TOrvoCodigoNegativacao TextoToCodigoNegativacaoBoleto(bool& ok, std::string_view texto) {
  return kCodigoNegativacao.Valor(ok, texto);
}
ORVO_CONVERSAO_LENIENTE(kTipoPagamento, TipoPagamentoBoletoToTexto, TextoToTipoPagamentoBoleto)
ORVO_CONVERSAO_LENIENTE(kAceite, AceiteBoletoToTexto, TextoToAceiteBoleto)
std::string MetodoHTTPBoletoToTexto(TMetodoHTTP valor) { return kMetodoHTTP.Codigo(valor); }
std::string AmbienteWSBoletoToTexto(TTipoAmbienteWS valor) { return kAmbienteWS.Codigo(valor); }

// ---- Interleaved 2 of 5 ------------------------------------------------------------------------

namespace {

// The five elements of each digit, N narrow and W wide.
constexpr std::array<std::string_view, 10> kElementosITF = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                                            "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

// The digit pair of a block: the letters are the bars of the first digit, each upper-case when
// the matching space of the second digit is wide. -1 when the block is no pair.
int par_do_bloco(std::string_view bloco) {
  int barras = -1, espacos = -1;
  char padraoBarras[6] = {}, padraoEspacos[6] = {};
  for (int i = 0; i < 5; ++i) {
    const char c = bloco[static_cast<std::size_t>(i)];
    if (c == 'N' || c == 'W') padraoEspacos[i] = 'W';
    else if (c == 'n' || c == 'w') padraoEspacos[i] = 'N';
    else return -1;
    padraoBarras[i] = (c == 'W' || c == 'w') ? 'W' : 'N';
  }
  for (int d = 0; d < 10; ++d) {
    if (kElementosITF[static_cast<std::size_t>(d)] == std::string_view(padraoBarras, 5)) barras = d;
    if (kElementosITF[static_cast<std::size_t>(d)] == std::string_view(padraoEspacos, 5)) espacos = d;
  }
  return (barras < 0 || espacos < 0) ? -1 : barras * 10 + espacos;
}

}  // namespace

rtl::TDateTime DataIsoDaResposta(const std::string& ATexto, std::string_view ACampo) {
  if (rtl::TrimView(ATexto).empty()) return 0;
  const auto digitos = [](std::string_view t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::string_view t = ATexto;
  rtl::TDateTime data = 0;
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !digitos(t.substr(0, 4)) || !digitos(t.substr(5, 2)) ||
      !digitos(t.substr(8, 2)) ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(std::stoi(ATexto.substr(0, 4))),
                          static_cast<uint16_t>(std::stoi(ATexto.substr(5, 2))),
                          static_cast<uint16_t>(std::stoi(ATexto.substr(8, 2))), data))
    throw foundation::EOrvoInformacaoInvalida(std::string(ACampo), ATexto);
  return data;
}

std::string BarrasITF25ToDigitos(std::string_view barras) {
  std::string padrao;
  padrao.reserve(barras.size());
  for (char c : barras)
    if (c != '<' && c != '>') padrao += c;
  std::string digitos;
  const std::size_t blocos = padrao.size() / 5;
  for (std::size_t b = 0; b < blocos; ++b) {
    const std::string_view bloco = std::string_view(padrao).substr(b * 5, 5);
    const int par = par_do_bloco(bloco);
    if (par < 0)
      throw std::runtime_error("Bloco inválido encontrado: \"" + std::string(bloco) + "\" na posição " +
                               std::to_string(b + 1));
    digitos += static_cast<char>('0' + par / 10);
    digitos += static_cast<char>('0' + par % 10);
  }
  return digitos;
}

}  // namespace orvo::boleto
