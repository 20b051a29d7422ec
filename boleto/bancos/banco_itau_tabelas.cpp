// boleto/bancos/banco_itau_tabelas.cpp — Itaú: the occurrence codes of the return files (a CNAB
// 400 table and a CNAB 240 table tried before the codes both share: 07 is a partial settlement
// in CNAB 400 and unknown in CNAB 240), their descriptions, the remittance instruction codes, the
// reasons that come with an occurrence and the liquidation channels.
#include <string>

#include "boleto/bancos/banco_itau.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_itau.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_itau;

// Texts of codes no return code reaches (they are described, never read).
// ---- reasons ----------------------------------------------------------------------------------

struct GrupoItau {
  TOrvoTipoOcorrencia tipos[2];
  int quantos_tipos;
  TListaMotivos motivos;
  std::size_t quantos_motivos;
};

constexpr GrupoItau grupo_itau(std::initializer_list<TOrvoTipoOcorrencia> tipos, TListaMotivos motivos) {
  GrupoItau g{{}, 0, motivos, motivos.size()};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoItau kGruposItau[] = {
    grupo_itau({toRetornoAlegacaoDoSacado}, kAlegacaoDoSacado),
    grupo_itau({toRetornoAlteracaoDadosRejeitados}, kAlteracaoDadosRejeitados),
    grupo_itau({toRetornoBaixaRejeitada}, kBaixaRejeitada),
    grupo_itau({toRetornoChequeDevolvido}, kChequeDevolvido),
    grupo_itau({toRetornoCobrancaContratual}, kCobrancaContratual),
    grupo_itau({toRetornoEntradaRejeitadaCarne, toRetornoRegistroRecusado}, kEntradaRejeitada),
    grupo_itau({toRetornoInstrucaoCancelada}, kInstrucaoCancelada),
    grupo_itau({toRetornoInstrucaoNegativacaoExpressaRejeitada}, kNegativacaoExpressaRejeitada),
    grupo_itau({toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, kProtestoRejeitado),
    grupo_itau({toRetornoInstrucaoRejeitada}, kInstrucaoRejeitada),
    grupo_itau({toRetornoNegativacaoExpressaInformacional}, kNegativacaoInformacional),
    grupo_itau({toRetornoRegistroConfirmado}, kRegistroConfirmado),
};

struct LiquidacaoItau {
  const char* codigo;
  const char* descricao;
};
constexpr LiquidacaoItau kLiquidacaoItau[] = {
    {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
    {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
    {"AO", "ACERTO ONLINE"},
    {"BC", "BANCOS CORRESPONDENTES"},
    {"BF", "ITAÚ BANKFONE"},
    {"BL", "ITAÚ BANKLINE"},
    {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
    {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
    {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
    {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
    {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
    {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
    {"B6", "OUTROS BANCOS – TELEFONE"},
    {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
    {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
    {"CI", "CORRESPONDENTE ITAÚ"},
    {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
    {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
    {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
    {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
    {"EA", "TERMINAL DE CAIXA"},
    {"Q0", "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
    {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
    {"ST", "PAGAMENTO VIA SELTEC"},
};

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoItau::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDoCodigoOcorrencia(kOcorrenciasItau240, kOcorrenciasItauComuns, CodOcorrencia)
                                        : TipoDoCodigoOcorrencia(kOcorrenciasItau400, kOcorrenciasItauComuns, CodOcorrencia);
}

std::string TOrvoBancoItau::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasItau240, kOcorrenciasItauComuns, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasItau400, kOcorrenciasItauComuns, TipoOcorrencia);
}

std::string TOrvoBancoItau::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  std::string texto = Boleto().LayoutRemessa == c240
                          ? DescricaoDoCodigoOcorrencia(kOcorrenciasItau240, kOcorrenciasItauComuns, codigo)
                          : DescricaoDoCodigoOcorrencia(kOcorrenciasItau400, kOcorrenciasItauComuns, codigo);
  for (const TMotivoBanco& t : kTextosSemOcorrencia)
    if (texto.empty() && t.codigo == codigo) texto = foundation::TextoNativo(t.texto);
  return texto;
}

TOrvoTipoOcorrencia TOrvoBancoItau::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaItau, CodOcorrencia);
}

std::string TOrvoBancoItau::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kCodRemessaItau240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kCodRemessaItau400, TipoOcorrencia);
}

std::string TOrvoBancoItau::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const GrupoItau& g : kGruposItau) {
    bool do_grupo = false;
    for (int i = 0; i < g.quantos_tipos; ++i) do_grupo = do_grupo || g.tipos[i] == TipoOcorrencia;
    if (!do_grupo) continue;
    for (std::size_t i = 0; i < g.quantos_motivos; ++i)
      if (g.motivos[i].codigo == CodMotivo) return foundation::TextoNativo(g.motivos[i].texto);
    break;
  }
  return foundation::TextoNativo(foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos");
}

std::string TOrvoBancoItau::CodigoLiquidacao_Descricao(const std::string& CodLiquidacao) {
  for (const auto& linha : kLiquidacaoItau)
    if (rtl::Utf8UpperCase(rtl::Trim(CodLiquidacao)) == linha.codigo) return linha.descricao;
  return {};
}

}  // namespace orvo::boleto
