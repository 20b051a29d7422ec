// boleto/bancos/banco_cresol_scrs.cpp — Cresol SC/RS: what it writes and reads differently from
// Uniprime's files, and its species, movement and reason tables.
#include "boleto/bancos/banco_cresol_scrs.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_cresol_scrs.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_cresol_scrs;

using foundation::CompletarAEsquerda;

// ---- reasons ----------------------------------------------------------------------------------

struct GrupoMotivosCresol {
  TOrvoTipoOcorrencia tipos[6];
  int quantos_tipos;
  TListaTextos motivos;
  std::size_t quantos;
  const char* outro;  // the text after a code the group does not list
};

constexpr GrupoMotivosCresol grupo_cresol(std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                          TListaTextos motivos, const char* outro = " - Outros Motivos") {
  GrupoMotivosCresol g{{}, 0, motivos, motivos.size(), outro};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoMotivosCresol kGruposMotivosCresol[] = {
    grupo_cresol({toRetornoAbatimentoCancelado}, kAbatimentoCanceladoCresol),
    grupo_cresol({toRetornoAbatimentoConcedido}, kAbatimentoConcedidoCresol),
    grupo_cresol({toRetornoBaixadoInstAgencia}, kBaixadoInstAgenciaCresol),
    grupo_cresol({toRetornoDesagendamentoDebitoAutomatico}, kDesagendamentoCresol),
    grupo_cresol({toRetornoEntradaEmCartorio}, kEntradaEmCartorioCresol),
    grupo_cresol({toRetornoEntradaRejeitaCEPIrregular}, kCepIrregularCresol),
    grupo_cresol({toRetornoLiquidadoEmCartorio}, kLiquidadoEmCartorioCresol),
    grupo_cresol({toRetornoOcorrenciasDoSacado}, kOcorrenciasDoSacadoCresol),
    grupo_cresol({toRetornoRecebimentoInstrucaoProtestar}, kInstrucaoProtestarCresol),
    grupo_cresol({toRetornoRecebimentoInstrucaoSustarProtesto}, kSustarProtestoCresol),
    grupo_cresol({toRetornoVencimentoAlterado}, kVencimentoAlteradoCresol),
    grupo_cresol({toRetornoEntradaNegativacaoRejeitada, toRetornoExclusaoNegativacaoRejeitada}, kNegativacaoRejeitadaCresol,
                 " - Motivos não identificados"),
    grupo_cresol({toRetornoExcusaoNegativacaoOutrosMotivos}, kExclusaoNegativacaoCresol),
    grupo_cresol({toRetornoOcorrenciaInfOutrosMotivos}, kOcorrenciaInfOutrosCresol),
    grupo_cresol({toRetornoBaixadoViaArquivo, toRetornoLiquidado, toRetornoLiquidadoAposBaixaOuNaoRegistro}, kLiquidacaoCresol),
    grupo_cresol({toRetornoBaixaRejeitada}, kBaixaRejeitadaCresol),
    grupo_cresol({toRetornoDebitoTarifas}, kDebitoTarifasCresol),
    grupo_cresol({toRetornoAlteracaoDadosRejeitados, toRetornoAlteracaoOutrosDadosRejeitada, toRetornoComandoRecusado,
                  toRetornoInstrucaoRejeitada, toRetornoRegistroConfirmado, toRetornoRegistroRecusado},
                 kRegistroCresol),
};

// A code of digits reads as its number ("5" and "05" alike); any other text is no number (-1).
int numero_do_motivo_cresol(const std::string& codigo) {
  if (codigo.empty() || foundation::FiltrarDigitos(codigo) != codigo) return -1;
  return InteiroOuZero(codigo);
}

}  // namespace

TOrvoBancoCresolSCRS::TOrvoBancoCresolSCRS(TOrvoBanco& AOwner) : TOrvoBancoUniprime(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoCresolSCRS).Valores);
}

std::string TOrvoBancoCresolSCRS::AgenciaCodigoBarras() {
  // The agency's digit has a setting of its own: an agency typed with it ("1234-5") is no agency
  // number, and neither it nor its digits run together are another agency's 4 places.
  return NumeroNoCampo(NumeroDoTextoNoCampo(Boleto().Cedente().Agencia(), fpNome, "Agencia"), 4, fpNome, "Agencia");
}

std::string TOrvoBancoCresolSCRS::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return AgenciaCodigoBarras() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

void TOrvoBancoCresolSCRS::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(rtl::Trim(cedente.Convenio), 20, fpNome, "Convenio")),
       {47, 30, TLadoPreenchimento::Esquerda, U' ', cedente.Nome}, CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 15, fpNome), CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 10),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoCresolSCRS::EspecieRemessa400(TOrvoTitulo& ATitulo) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"CH", "01"}, {"DM", "02"}, {"DS", "04"},  {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"},
      {"ND", "19"}, {"WR", "26"}, {"DE", "27"}, {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return ATitulo.EspecieDoc;
}

std::string TOrvoBancoCresolSCRS::MovimentoRemessa400(TOrvoTitulo& ATitulo) {
  return CodigoRemessaOuRegistrar(kMovimentosCresol, ATitulo.OcorrenciaOriginal().Tipo);
}

TOrvoTipoOcorrencia TOrvoBancoCresolSCRS::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosLidosCresol, CodOcorrencia);
}

std::string TOrvoBancoCresolSCRS::InstrucoesRemessa400(TOrvoTitulo&, const std::string&) { return std::string(4, ' '); }

double TOrvoBancoCresolSCRS::PercentualMultaRemessa400(TOrvoTitulo& ATitulo) { return PercentualMultaDoTitulo(ATitulo); }

void TOrvoBancoCresolSCRS::AjustarRegistro1(std::vector<TCampoCnab>& ACampos, TOrvoTitulo&) {
  for (TCampoCnab& campo : ACampos)
    if (campo.Posicao == 63 || campo.Posicao == 83 || campo.Posicao == 140 || campo.Posicao == 150 ||
        campo.Posicao == 335)
      campo = CampoBrancos(campo.Posicao, campo.Largura);
}

std::vector<TCampoCnab> TOrvoBancoCresolSCRS::CamposDescontosRegistro2(TOrvoTitulo&) {
  return {CampoFixo(322, std::string(19, '0')), CampoFixo(341, std::string(19, '0')), CampoBrancos(360, 7)};
}

void TOrvoBancoCresolSCRS::LerRetorno240(rtl::TStringList& ARetorno) { TOrvoBancoClass::LerRetorno240(ARetorno); }

int TOrvoBancoCresolSCRS::PosicaoAgenciaRetorno400() { return 25; }

std::string TOrvoBancoCresolSCRS::CodigoEmpresaRetorno400() {
  return CompletarAEsquerda(foundation::FiltrarDigitos(Boleto().Cedente().Convenio), 20, U'0');
}

void TOrvoBancoCresolSCRS::AssumirCodigoEmpresaRetorno400(const std::string&) {}

std::string TOrvoBancoCresolSCRS::DescricaoMotivoRetorno400(const std::string& ALinha, int APosicao,
                                                            TOrvoTipoOcorrencia ATipo) {
  return CodMotivoRejeicaoToDescricao(ATipo, Copiar(ALinha, APosicao, 2));
}

std::string TOrvoBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return TOrvoBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// A letter code matches exactly (case counts); a code of digits matches by its number.
std::string TOrvoBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                               const std::string& CodMotivo) {
  const std::string codigo = CompletarAEsquerda(CodMotivo, 2, U'0');
  const int numero = numero_do_motivo_cresol(CodMotivo);
  const GrupoMotivosCresol* g = GrupoDoTipoOcorrencia(kGruposMotivosCresol, TipoOcorrencia);
  if (!g) return foundation::TextoNativo(codigo + " - Motivos não identificados");
  for (std::size_t i = 0; i < g->quantos; ++i) {
    const TTextoDoCodigo& m = g->motivos[i];
    const int numero_linha = numero_do_motivo_cresol(m.codigo);
    if (numero_linha >= 0 ? (numero >= 0 && numero == numero_linha) : CodMotivo == m.codigo)
      return foundation::TextoNativo(m.texto);
  }
  return foundation::TextoNativo(codigo + g->outro);
}

}  // namespace orvo::boleto
