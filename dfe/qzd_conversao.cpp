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

std::string TipoImpressaoParaCodigo(TOrvoTipoImpressao valor) {
  return kTipoImpressao.Codigo(valor);
}
TOrvoTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view codigo) {
  return kTipoImpressao.Valor(ok, codigo);
}
std::string TipoEmissaoParaCodigo(TOrvoTipoEmissao valor) {
  return kTipoEmissao.Codigo(valor);
}
TOrvoTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view codigo) {
  return kTipoEmissao.Valor(ok, codigo);
}
std::string TipoAmbienteParaCodigo(TOrvoTipoAmbiente valor) {
  return kTipoAmbiente.Codigo(valor);
}
TOrvoTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view codigo) {
  return kTipoAmbiente.Valor(ok, codigo);
}
std::string ProcessoEmissaoParaCodigo(TOrvoProcessoEmissao valor) {
  return kProcessoEmissao.Codigo(valor);
}
TOrvoProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view codigo) {
  return kProcessoEmissao.Valor(ok, codigo);
}
std::string OrigemMercadoriaParaCodigo(TOrigemMercadoria valor) {
  return kOrigemMercadoria.Codigo(valor);
}
TOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view codigo) {
  return kOrigemMercadoria.Valor(ok, codigo);
}
std::string CSOSNIcmsParaCodigo(TCSOSNIcms valor) { return kCSOSNIcms.Codigo(valor); }
TCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view codigo) {
  return kCSOSNIcms.Valor(ok, codigo);
}
std::string CSTPisParaCodigo(TCSTPis valor) { return kCSTPis.Codigo(valor); }
TCSTPis CodigoParaCSTPis(bool& ok, std::string_view codigo) {
  return kCSTPis.Valor(ok, codigo);
}
std::string CSTCofinsParaCodigo(TCSTCofins valor) { return kCSTCofins.Codigo(valor); }
TCSTCofins CodigoParaCSTCofins(bool& ok, std::string_view codigo) {
  return kCSTCofins.Valor(ok, codigo);
}
std::string TipoRodadoParaCodigo(TTipoRodado valor) { return kTipoRodado.Codigo(valor); }
TTipoRodado CodigoParaTipoRodado(bool& ok, std::string_view codigo) {
  return kTipoRodado.Valor(ok, codigo);
}
std::string TipoCarroceriaParaCodigo(TTipoCarroceria valor) {
  return kTipoCarroceria.Codigo(valor);
}
TTipoCarroceria CodigoParaTipoCarroceria(bool& ok, std::string_view codigo) {
  return kTipoCarroceria.Valor(ok, codigo);
}
std::string RegTribParaCodigo(TRegTrib valor) { return kRegTrib.Codigo(valor); }
TRegTrib CodigoParaRegTrib(bool& ok, std::string_view codigo) {
  return kRegTrib.Valor(ok, codigo);
}
std::string IndRatISSQNParaCodigo(TindRatISSQN valor) { return kIndRatISSQN.Codigo(valor); }
TindRatISSQN CodigoParaIndRatISSQN(bool& ok, std::string_view codigo) {
  return kIndRatISSQN.Valor(ok, codigo);
}
std::string IndRegraParaCodigo(TindRegra valor) { return kIndRegra.Codigo(valor); }
TindRegra CodigoParaIndRegra(bool& ok, std::string_view codigo) {
  return kIndRegra.Valor(ok, codigo);
}
std::string MeioPagamentoParaCodigo(TCodigoMP valor) { return kCodigoMP.Codigo(valor); }
TCodigoMP CodigoParaMeioPagamento(bool& ok, std::string_view codigo) {
  return kCodigoMP.Valor(ok, codigo);
}
std::string UnidTranspParaCodigo(TUnidTransp valor) { return kUnidTransp.Codigo(valor); }
TUnidTransp CodigoParaUnidTransp(bool& ok, std::string_view codigo) {
  return kUnidTransp.Valor(ok, codigo);
}
std::string UnidCargaParaCodigo(TUnidCarga valor) { return kUnidCarga.Codigo(valor); }
TUnidCarga CodigoParaUnidCarga(bool& ok, std::string_view codigo) {
  return kUnidCarga.Valor(ok, codigo);
}
std::string IndIEDestParaCodigo(TindIEDest valor) { return kIndIEDest.Codigo(valor); }
TindIEDest CodigoParaIndIEDest(bool& ok, std::string_view codigo) {
  return kIndIEDest.Valor(ok, codigo);
}
std::string IndIncentivoParaCodigo(TindIncentivo valor) {
  return kIndIncentivo.Codigo(valor);
}
TindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view codigo) {
  return kIndIncentivo.Valor(ok, codigo);
}
std::string TpPropParaCodigo(TtpProp valor) { return kTpProp.Codigo(valor); }
TtpProp CodigoParaTpProp(bool& ok, std::string_view codigo) {
  return kTpProp.Valor(ok, codigo);
}
std::string UnidMedParaCodigo(TUnidMed valor) { return kUnidMed.Codigo(valor); }
TUnidMed CodigoParaUnidMed(bool& ok, std::string_view codigo) {
  return kUnidMed.Valor(ok, codigo);
}
std::string SituacaoDFeParaCodigo(TSituacaoDFe valor) { return kSituacaoDFe.Codigo(valor); }
TSituacaoDFe CodigoParaSituacaoDFe(bool& ok, std::string_view codigo) {
  return kSituacaoDFe.Valor(ok, codigo);
}
std::string ModalParaCodigo(TModal valor) { return kModal.Codigo(valor); }
TModal CodigoParaModal(bool& ok, std::string_view codigo) {
  return kModal.Valor(ok, codigo);
}
std::string TipoNavegacaoParaCodigo(TTipoNavegacao valor) {
  return kTipoNavegacao.Codigo(valor);
}
TTipoNavegacao CodigoParaTipoNavegacao(bool& ok, std::string_view codigo) {
  return kTipoNavegacao.Valor(ok, codigo);
}
std::string TpIntegraParaCodigo(TtpIntegra valor) { return kTpIntegra.Codigo(valor); }
TtpIntegra CodigoParaTpIntegra(bool& ok, std::string_view codigo) {
  return kTpIntegra.Valor(ok, codigo);
}
std::string IndicadorParaCodigo(TIndicador valor) { return kIndicador.Codigo(valor); }
TIndicador CodigoParaIndicador(bool& ok, std::string_view codigo) {
  return kIndicador.Valor(ok, codigo);
}
std::string IndicadorExParaCodigo(TIndicadorEx valor) { return kIndicadorEx.Codigo(valor); }
TIndicadorEx CodigoParaIndicadorEx(bool& ok, std::string_view codigo) {
  return kIndicadorEx.Valor(ok, codigo);
}
std::string TipoNFeParaCodigo(TTipoNFe valor) { return kTipoNFe.Codigo(valor); }
TTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view codigo) {
  return kTipoNFe.Valor(ok, codigo);
}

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
