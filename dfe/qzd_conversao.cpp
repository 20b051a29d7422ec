// dfe/qzd_conversao.cpp — the older conversions, descriptions, state codes, schema names and
// the event-converter registry.
#include "dfe/qzd_conversao.h"

#include <cstddef>
#include <mutex>
#include <stdexcept>

#include "dfe/conversores_evento.h"
#include "dfe/evento_nfe.h"
#include "dfe/internal/conversao_tabelas.h"

namespace orvo::dfe {

using namespace tabelas;

namespace {

char MaiusculaAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool MesmoTextoAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (MaiusculaAscii(a[i]) != MaiusculaAscii(b[i])) return false;
  return true;
}

}  // namespace

// The converters of the enumerations, each a line over its table: the code, the lenient reading.
ORVO_CONVERSAO_LENIENTE(kTipoImpressao, TipoImpressaoParaCodigo, CodigoParaTipoImpressao)
ORVO_CONVERSAO_LENIENTE(kTipoEmissao, TipoEmissaoParaCodigo, CodigoParaTipoEmissao)
ORVO_CONVERSAO_LENIENTE(kTipoAmbiente, TipoAmbienteParaCodigo, CodigoParaTipoAmbiente)
ORVO_CONVERSAO_LENIENTE(kProcessoEmissao, ProcessoEmissaoParaCodigo, CodigoParaProcessoEmissao)
ORVO_CONVERSAO_LENIENTE(kOrigemMercadoria, OrigemMercadoriaParaCodigo, CodigoParaOrigemMercadoria)
ORVO_CONVERSAO_LENIENTE(kCSOSNIcms, CSOSNIcmsParaCodigo, CodigoParaCSOSNIcms)
ORVO_CONVERSAO_LENIENTE(kCSTPis, CSTPisParaCodigo, CodigoParaCSTPis)
ORVO_CONVERSAO_LENIENTE(kCSTCofins, CSTCofinsParaCodigo, CodigoParaCSTCofins)
ORVO_CONVERSAO_LENIENTE(kTipoRodado, TipoRodadoParaCodigo, CodigoParaTipoRodado)
ORVO_CONVERSAO_LENIENTE(kTipoCarroceria, TipoCarroceriaParaCodigo, CodigoParaTipoCarroceria)
ORVO_CONVERSAO_LENIENTE(kRegTrib, RegTribParaCodigo, CodigoParaRegTrib)
ORVO_CONVERSAO_LENIENTE(kIndRatISSQN, IndRatISSQNParaCodigo, CodigoParaIndRatISSQN)
ORVO_CONVERSAO_LENIENTE(kIndRegra, IndRegraParaCodigo, CodigoParaIndRegra)
ORVO_CONVERSAO_LENIENTE(kCodigoMP, MeioPagamentoParaCodigo, CodigoParaMeioPagamento)
ORVO_CONVERSAO_LENIENTE(kUnidTransp, UnidTranspParaCodigo, CodigoParaUnidTransp)
ORVO_CONVERSAO_LENIENTE(kUnidCarga, UnidCargaParaCodigo, CodigoParaUnidCarga)
ORVO_CONVERSAO_LENIENTE(kIndIEDest, IndIEDestParaCodigo, CodigoParaIndIEDest)
ORVO_CONVERSAO_LENIENTE(kIndIncentivo, IndIncentivoParaCodigo, CodigoParaIndIncentivo)
ORVO_CONVERSAO_LENIENTE(kTpProp, TpPropParaCodigo, CodigoParaTpProp)
ORVO_CONVERSAO_LENIENTE(kUnidMed, UnidMedParaCodigo, CodigoParaUnidMed)
ORVO_CONVERSAO_LENIENTE(kSituacaoDFe, SituacaoDFeParaCodigo, CodigoParaSituacaoDFe)
ORVO_CONVERSAO_LENIENTE(kModal, ModalParaCodigo, CodigoParaModal)
ORVO_CONVERSAO_LENIENTE(kTipoNavegacao, TipoNavegacaoParaCodigo, CodigoParaTipoNavegacao)
ORVO_CONVERSAO_LENIENTE(kTpIntegra, TpIntegraParaCodigo, CodigoParaTpIntegra)
ORVO_CONVERSAO_LENIENTE(kIndicador, IndicadorParaCodigo, CodigoParaIndicador)
ORVO_CONVERSAO_LENIENTE(kIndicadorEx, IndicadorExParaCodigo, CodigoParaIndicadorEx)
ORVO_CONVERSAO_LENIENTE(kTipoNFe, TipoNFeParaCodigo, CodigoParaTipoNFe)

std::string CSTIcmsParaCodigo(TCSTIcms valor) {
  return kCSTIcmsTagAntiga.Codigo(valor);
}
TCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view codigo) {
  return kCSTIcmsAntiga.Valor(ok, codigo);
}
std::string CSTIcmsParaDescricao(TCSTIcms valor) {
  return kCSTIcmsAntiga.Descricao(valor);
}

// The older regime table begins with "0" (no regime), so an unknown code gives that regime.
std::string RegTribISSQNParaCodigo(TRegTribISSQN valor) {
  return kRegTribISSQN.Codigo(valor);
}
TRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view codigo) {
  const TRegTribISSQN valor = kRegTribISSQN.Valor(ok, codigo);
  return ok ? valor : TRegTribISSQN::RTISSNenhum;
}

std::string MeioPagamentoParaDescricao(TCodigoMP valor) {
  return kCodigoMP.Descricao(valor);
}
std::string UnidMedParaSigla(TUnidMed valor) {
  return kUnidMed.Descricao(valor);
}
std::string ModalParaDescricao(TModal valor) {
  return kModal.Descricao(valor);
}

std::string SiglaUFPorCodigo(int codigo) {
  for (const auto& uf : kUFs)
    if (uf.codigo == codigo) return std::string(uf.sigla);
  return "";
}

int CodigoUFPorSigla(std::string_view sigla) {
  for (const auto& uf : kUFs)
    if (uf.sigla == sigla) return uf.codigo;
  return -1;
}

TSchemaDFe TextoParaSchemaDFe(std::string_view texto) {
  std::string nome(texto.substr(0, texto.find('_')));
  if (!nome.starts_with("sch")) nome.insert(0, "sch");
  for (std::size_t i = 0; i < kNomesSchemaDFe.size(); ++i)
    if (MesmoTextoAscii(nome, kNomesSchemaDFe[i])) return static_cast<TSchemaDFe>(i);
  throw std::runtime_error("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

// ---- Event types ---------------------------------------------------------------------

std::string TipoEventoParaCodigo(TOrvoTipoEvento valor) {
  return kTipoEvento.Codigo(valor);
}

std::string TipoEventoParaNome(TOrvoTipoEvento valor) {
  return kTipoEvento.Descricao(valor);
}

TOrvoTipoEvento ProcurarTipoEventoPorCodigo(bool& ok, std::string_view codigo,
                                            std::span<const TOrvoTipoEvento> tipos) {
  const auto codigo_de = [&](std::size_t i) {
    const std::size_t ordinal = detail::Ordinal(tipos[i]);
    return ordinal < kTipoEvento.Linhas().size() ? kTipoEvento.Linhas()[ordinal].codigo : std::string_view();
  };
  const auto posicao = detail::PosicaoDoCodigo(codigo, tipos.size(), codigo_de, true);
  return detail::ValorNaPosicao(ok, posicao, tipos.size(), [&](std::size_t i) { return tipos[i]; });
}

namespace {

// The process-wide registry of event converters, one per family, in registration order.
TRegistroConversoresTpEvento& Registro() {
  static TRegistroConversoresTpEvento registro("conversores de evento",
                                               foundation::TNomeDeDriver::ndSemCaixaAscii);
  return registro;
}

std::once_flag g_conversores_registrados;

}  // namespace

void RegistrarConversoresDeEvento() {
  std::call_once(g_conversores_registrados, [] {
    TRegistroConversoresTpEvento& registro = Registro();
    registro.RegistrarSeAusente("NFe", TextoParaTipoEventoNFe);
    registro.RegistrarSeAusente("CTe", TextoParaTipoEventoCTe);
    registro.RegistrarSeAusente("MDFe", TextoParaTipoEventoMDFe);
    registro.RegistrarSeAusente("BPe", TextoParaTipoEventoBPe);
  });
}

const TRegistroConversoresTpEvento& RegistroConversoresTpEvento() {
  RegistrarConversoresDeEvento();
  return Registro();
}

void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe) {
  RegistrarConversoresDeEvento();
  Registro().RegistrarSeAusente(nomeDFe, conversor);
}

TOrvoTipoEvento CodigoParaTpEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe) {
  ok = false;
  const auto conversor = RegistroConversoresTpEvento().Procurar(nomeDFe);
  return conversor && *conversor ? (*conversor)(ok, codigo) : TOrvoTipoEvento::teNaoMapeado;
}

}  // namespace orvo::dfe
