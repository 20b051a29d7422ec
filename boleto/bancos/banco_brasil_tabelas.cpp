// boleto/bancos/banco_brasil_tabelas.cpp — Banco do Brasil: the occurrence codes of the return
// files both ways, their descriptions, the remittance codes, and the texts of the reasons that
// come with a return occurrence. Most tables have a CNAB 240 and a CNAB 400 form, chosen by the
// component's LayoutRemessa.
#include <span>
#include <string>
#include <utility>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_brasil.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_brasil;

template <typename K, typename V, std::size_t N>
const V* procurar_bb(const std::pair<K, V> (&tabela)[N], const K& chave) {
  for (const auto& [k, v] : tabela)
    if (k == chave) return &v;
  return nullptr;
}

using TipoPorCodigo = std::pair<int, TOrvoTipoOcorrencia>;
using CodigoPorTipo = std::pair<TOrvoTipoOcorrencia, const char*>;

constexpr TipoPorCodigo kTipo240[] = {
    {3, toRetornoRegistroRecusado},         {4, toRetornoTransferenciaCarteiraEntrada},
    {5, toRetornoTransferenciaCarteiraBaixa}, {15, toRetornoBaixadoFrancoPagamento},
    {17, toRetornoLiquidadoSemRegistro},    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {24, toRetornoRetiradoDeCartorio},      {25, toRetornoBaixaPorProtesto},
    {26, toRetornoInstrucaoRejeitada},      {27, toRetornoAlteracaoUsoCedente},
    {28, toRetornoDebitoTarifas},           {29, toRetornoOcorrenciasDoSacado},
    {30, toRetornoAlteracaoDadosRejeitados}, {50, toRetornoChequePendenteCompensacao},
    {85, toRetornoInclusaoNegativacao},     {86, toRetornoExclusaoNegativacao}};

constexpr TipoPorCodigo kTipo400[] = {
    {3, toRetornoComandoRecusado},
    {5, toRetornoLiquidadoSemRegistro},
    {7, toRetornoLiquidadoPorConta},
    {8, toRetornoLiquidadoSaldoRestante},
    {10, toRetornoBaixaSolicitada},
    {15, toRetornoLiquidadoEmCartorio},
    {16, toRetornoConfirmacaoAlteracaoJurosMora},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {20, toRetornoDebitoEmConta},
    {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado},
    {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoProtestoSustado},
    {25, toRetornoJurosDispensados},
    {28, toRetornoManutencaoTituloVencido},
    {31, toRetornoDescontoConcedido},
    {32, toRetornoDescontoCancelado},
    {33, toRetornoDescontoRetificado},
    {34, toRetornoAlterarDataDesconto},
    {35, toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, toRetornoDispensarIndexador},
    {38, toRetornoDispensarPrazoLimiteRecebimento},
    {39, toRetornoAlterarPrazoLimiteRecebimento},
    {41, toRetornoAcertoControleParticipante},
    {46, toRetornoChequePendenteCompensacao},
    {72, toRetornoTipoCobrancaAlterado},
    {85, toRetornoInclusaoNegativacao},
    {86, toRetornoExclusaoNegativacao},
    {96, toRetornoDespesasProtesto},
    {97, toRetornoDespesasSustacaoProtesto},
    {98, toRetornoDebitoCustasAntecipadas}};

constexpr TipoPorCodigo kTipoComum[] = {
    {2, toRetornoRegistroConfirmado},     {6, toRetornoLiquidado},           {9, toRetornoBaixaAutomatica},
    {11, toRetornoTituloEmSer},           {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},    {19, toRetornoRecebimentoInstrucaoProtestar},
    {23, toRetornoEntradaEmCartorio},     {44, toRetornoChequeDevolvido}};

constexpr CodigoPorTipo kCodigo240[] = {
    {toRetornoAlteracaoDadosRejeitados, "30"}, {toRetornoAlteracaoUsoCedente, "27"},
    {toRetornoBaixaAutomatica, "09"},          {toRetornoBaixadoFrancoPagamento, "15"},
    {toRetornoBaixaPorProtesto, "25"},         {toRetornoChequePendenteCompensacao, "50"},
    {toRetornoDebitoTarifas, "28"},            {toRetornoInstrucaoRejeitada, "26"},
    {toRetornoLiquidadoSemRegistro, "17"},     {toRetornoOcorrenciasDoSacado, "29"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20"}, {toRetornoRegistroRecusado, "03"},
    {toRetornoRetiradoDeCartorio, "24"},       {toRetornoTransferenciaCarteiraBaixa, "05"},
    {toRetornoTransferenciaCarteiraEntrada, "04"}, {toRetornoInclusaoNegativacao, "85"},
    {toRetornoExclusaoNegativacao, "86"}};

constexpr CodigoPorTipo kCodigo400[] = {
    {toRetornoLiquidadoSemRegistro, "05"},     {toRetornoInclusaoNegativacao, "85"},
    {toRetornoExclusaoNegativacao, "86"},      {toRetornoAcertoControleParticipante, "41"},
    {toRetornoAlterarDataDesconto, "34"},      {toRetornoAlterarPrazoLimiteRecebimento, "39"},
    {toRetornoBaixaSolicitada, "10"},          {toRetornoComandoRecusado, "03"},
    {toRetornoConfirmacaoAlteracaoJurosMora, "16"}, {toRetornoDebitoCustasAntecipadas, "98"},
    {toRetornoDebitoEmConta, "20"},            {toRetornoDescontoCancelado, "32"},
    {toRetornoDescontoConcedido, "31"},        {toRetornoDescontoRetificado, "33"},
    {toRetornoDespesasProtesto, "96"},         {toRetornoDespesasSustacaoProtesto, "97"},
    {toRetornoDispensarIndexador, "37"},       {toRetornoDispensarPrazoLimiteRecebimento, "38"},
    {toRetornoEncaminhadoACartorio, "23"},     {toRetornoEnderecoSacadoAlterado, "22"},
    {toRetornoJurosDispensados, "25"},         {toRetornoLiquidadoEmCartorio, "15"},
    {toRetornoLiquidadoPorConta, "07"},        {toRetornoLiquidadoSaldoRestante, "08"},
    {toRetornoManutencaoTituloVencido, "28"},  {toRetornoNomeSacadoAlterado, "21"},
    {toRetornoProtestoSustado, "24"},          {toRetornoRecebimentoInstrucaoAlterarJuros, "35"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "36"}, {toRetornoTipoCobrancaAlterado, "72"},
    {toRetornoTituloPagoEmCheque, "46"}};

constexpr CodigoPorTipo kCodigoComum[] = {
    {toRetornoAbatimentoCancelado, "13"}, {toRetornoAbatimentoConcedido, "12"}, {toRetornoBaixaAutomatica, "09"},
    {toRetornoChequeDevolvido, "44"},     {toRetornoEntradaEmCartorio, "23"},   {toRetornoLiquidado, "06"},
    {toRetornoRecebimentoInstrucaoProtestar, "19"}, {toRetornoTituloEmSer, "11"},
    {toRetornoVencimentoAlterado, "14"}};

constexpr std::pair<int, TOrvoTipoOcorrencia> kTipoRemessa[] = {
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaAlterarControleParticipante},
    {8, toRemessaAlterarNumeroControle},
    {9, toRemessaProtestar},
    {10, toRemessaCancelarInstrucaoProtestoBaixa},
    {11, toRemessaDispensarJuros},
    {12, toRemessaAlterarNomeEnderecoSacado},
    {31, toRemessaOutrasOcorrencias},
    {32, toRemessaCancelarDesconto},
    {40, toRemessaAlterarModalidade}};

std::string motivo_generico_bb(int codigo) { return foundation::InteiroComZeros(codigo, 2) + " - Outros Motivos"; }

std::string texto_ou_vazio_bb(TListaMotivos tabela, int codigo) {
  const char* texto = TextoDoCodigo(tabela, codigo);
  return texto ? std::string(texto) : std::string();
}

bool um_de_bb(TOrvoTipoOcorrencia tipo, std::initializer_list<TOrvoTipoOcorrencia> tipos) {
  for (TOrvoTipoOcorrencia t : tipos)
    if (t == tipo) return true;
  return false;
}

// Negativation reasons: both layouts share them. Empty when the type has no such table.
bool motivo_negativacao_bb(TOrvoTipoOcorrencia tipo, int codigo, std::string& texto) {
  if (um_de_bb(tipo, {toRetornoConfirmacaoPedidoExclNegativacao, toRetornoExclusaoNegativacao})) {
    texto = texto_ou_vazio_bb(kMotivoExclusaoNegativacao, codigo);
    return true;
  }
  if (um_de_bb(tipo, {toRetornoConfirmacaoRecebPedidoNegativacao, toRetornoInclusaoNegativacao})) {
    texto = texto_ou_vazio_bb(kMotivoInclusaoNegativacao, codigo);
    return true;
  }
  return false;
}

std::string motivo_240_bb(TOrvoTipoOcorrencia tipo, int codigo) {
  std::string texto;
  if (um_de_bb(tipo, {toRetornoBaixaAutomatica, toRetornoLiquidado, toRetornoLiquidadoSemRegistro}))
    texto = texto_ou_vazio_bb(kMotivoCanal240, codigo);
  else if (motivo_negativacao_bb(tipo, codigo, texto))
    ;
  else if (tipo == toRetornoDebitoTarifas)
    texto = texto_ou_vazio_bb(kMotivoTarifas240, codigo);
  else if (tipo == toRetornoRegistroRecusado)
    texto = texto_ou_vazio_bb(kMotivoRejeicao240, codigo);
  else
    texto = motivo_generico_bb(codigo);
  // Write-off and entry reasons override the first step for the codes they list.
  if (um_de_bb(tipo, {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta})) {
    if (const char* baixa = TextoDoCodigo(kMotivoBaixa240, codigo)) texto = baixa;
  } else if (tipo == toRetornoRegistroConfirmado) {
    if (const char* entrada = TextoDoCodigo(kMotivoEntrada240, codigo)) texto = entrada;
  }
  return texto;
}

std::string motivo_400_bb(TOrvoTipoOcorrencia tipo, int codigo) {
  std::string texto;
  if (um_de_bb(tipo, {toRetornoChequePendenteCompensacao, toRetornoLiquidado, toRetornoLiquidadoEmCartorio,
                      toRetornoLiquidadoPorConta, toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro}))
    return texto_ou_vazio_bb(kMotivoLiquidacao400, codigo);
  if (tipo == toRetornoComandoRecusado) return texto_ou_vazio_bb(kMotivoRecusa400, codigo);
  if (motivo_negativacao_bb(tipo, codigo, texto)) return texto;
  if (um_de_bb(tipo, {toRetornoTipoCobrancaAlterado, toRetornoTituloPagoEmCheque}))
    return texto_ou_vazio_bb(kMotivoTipoCobranca400, codigo);
  return motivo_generico_bb(codigo);
}

}  // namespace

std::string MotivoTarifaCnab240(int Codigo) { return texto_ou_vazio_bb(kMotivoTarifas240, Codigo); }

TOrvoTipoOcorrencia TOrvoBancoBrasil::CodOcorrenciaToTipo(int CodOcorrencia) {
  const bool cnab240 = Boleto().LayoutRemessa == c240;
  if (const TOrvoTipoOcorrencia* tipo = cnab240 ? procurar_bb(kTipo240, CodOcorrencia) : procurar_bb(kTipo400, CodOcorrencia))
    return *tipo;
  if (const TOrvoTipoOcorrencia* tipo = procurar_bb(kTipoComum, CodOcorrencia)) return *tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoBrasil::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const bool cnab240 = Boleto().LayoutRemessa == c240;
  if (const char* const* codigo = cnab240 ? procurar_bb(kCodigo240, TipoOcorrencia) : procurar_bb(kCodigo400, TipoOcorrencia))
    return *codigo;
  if (const char* const* codigo = procurar_bb(kCodigoComum, TipoOcorrencia)) return *codigo;
  return "02";
}

std::string TOrvoBancoBrasil::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? texto_ou_vazio_bb(kDescricao240, codigo)
                                        : texto_ou_vazio_bb(kDescricao400, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoBrasil::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  const TOrvoTipoOcorrencia* tipo = procurar_bb(kTipoRemessa, CodOcorrencia);
  return tipo ? *tipo : toRemessaRegistrar;
}

std::string TOrvoBancoBrasil::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return Boleto().LayoutRemessa == c240 ? motivo_240_bb(TipoOcorrencia, CodMotivo)
                                        : motivo_400_bb(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
