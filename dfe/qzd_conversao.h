// dfe/qzd_conversao.h — the older conversions of the shared fiscal enumerations (they never
// raise: a code that fits no value gives the table's first value with `ok` false), printable
// descriptions, state codes, distribution schema names, and the event types with the
// per-family event converters.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "foundation/registro_drivers.h"

namespace orvo::dfe {

// Value to code: the code of the last table entry holding the value, empty when none.
// Code to value: the code is compared ignoring letter case; the last matching entry gives the
// value with ok true; without a match ok is false and the table's first value is returned.
std::string TipoImpressaoParaCodigo(TOrvoTipoImpressao valor);
TOrvoTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view codigo);
std::string TipoEmissaoParaCodigo(TOrvoTipoEmissao valor);
TOrvoTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view codigo);
std::string TipoAmbienteParaCodigo(TOrvoTipoAmbiente valor);
TOrvoTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view codigo);
std::string ProcessoEmissaoParaCodigo(TOrvoProcessoEmissao valor);
TOrvoProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view codigo);
std::string OrigemMercadoriaParaCodigo(TOrigemMercadoria valor);
TOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view codigo);
std::string CSOSNIcmsParaCodigo(TCSOSNIcms valor);
TCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view codigo);
// The older CST table knows the situations up to cst61 and cstPart20; the others give an
// empty code and an empty description. It writes the plain codes and reads the own codes
// ("91", "SN", "10part"...), like CSTIcmsParaTag and TextoParaCSTIcms.
std::string CSTIcmsParaCodigo(TCSTIcms valor);
TCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view codigo);
std::string CSTIcmsParaDescricao(TCSTIcms valor);
std::string CSTPisParaCodigo(TCSTPis valor);
TCSTPis CodigoParaCSTPis(bool& ok, std::string_view codigo);
std::string CSTCofinsParaCodigo(TCSTCofins valor);
TCSTCofins CodigoParaCSTCofins(bool& ok, std::string_view codigo);
std::string TipoRodadoParaCodigo(TTipoRodado valor);
TTipoRodado CodigoParaTipoRodado(bool& ok, std::string_view codigo);
std::string TipoCarroceriaParaCodigo(TTipoCarroceria valor);
TTipoCarroceria CodigoParaTipoCarroceria(bool& ok, std::string_view codigo);
// "0" and "3" both read as the normal regime, which is written "3".
std::string RegTribParaCodigo(TRegTrib valor);
TRegTrib CodigoParaRegTrib(bool& ok, std::string_view codigo);
// An unknown code gives RTISSNenhum, the regime of code "0".
std::string RegTribISSQNParaCodigo(TRegTribISSQN valor);
TRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view codigo);
std::string IndRatISSQNParaCodigo(TindRatISSQN valor);
TindRatISSQN CodigoParaIndRatISSQN(bool& ok, std::string_view codigo);
std::string IndRegraParaCodigo(TindRegra valor);
TindRegra CodigoParaIndRegra(bool& ok, std::string_view codigo);
std::string MeioPagamentoParaCodigo(TCodigoMP valor);
TCodigoMP CodigoParaMeioPagamento(bool& ok, std::string_view codigo);
std::string MeioPagamentoParaDescricao(TCodigoMP valor);
std::string UnidTranspParaCodigo(TUnidTransp valor);
TUnidTransp CodigoParaUnidTransp(bool& ok, std::string_view codigo);
std::string UnidCargaParaCodigo(TUnidCarga valor);
TUnidCarga CodigoParaUnidCarga(bool& ok, std::string_view codigo);
std::string IndIEDestParaCodigo(TindIEDest valor);
TindIEDest CodigoParaIndIEDest(bool& ok, std::string_view codigo);
std::string IndIncentivoParaCodigo(TindIncentivo valor);
TindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view codigo);
std::string TpPropParaCodigo(TtpProp valor);
TtpProp CodigoParaTpProp(bool& ok, std::string_view codigo);
std::string UnidMedParaCodigo(TUnidMed valor);
TUnidMed CodigoParaUnidMed(bool& ok, std::string_view codigo);
std::string UnidMedParaSigla(TUnidMed valor);
std::string SituacaoDFeParaCodigo(TSituacaoDFe valor);
TSituacaoDFe CodigoParaSituacaoDFe(bool& ok, std::string_view codigo);
std::string ModalParaCodigo(TModal valor);
TModal CodigoParaModal(bool& ok, std::string_view codigo);
std::string ModalParaDescricao(TModal valor);
std::string TipoNavegacaoParaCodigo(TTipoNavegacao valor);
TTipoNavegacao CodigoParaTipoNavegacao(bool& ok, std::string_view codigo);
std::string TpIntegraParaCodigo(TtpIntegra valor);
TtpIntegra CodigoParaTpIntegra(bool& ok, std::string_view codigo);
std::string IndicadorParaCodigo(TIndicador valor);
TIndicador CodigoParaIndicador(bool& ok, std::string_view codigo);
std::string IndicadorExParaCodigo(TIndicadorEx valor);
TIndicadorEx CodigoParaIndicadorEx(bool& ok, std::string_view codigo);
std::string TipoNFeParaCodigo(TTipoNFe valor);
TTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view codigo);

// The abbreviation of the state with this IBGE code; empty when no state has it.
std::string SiglaUFPorCodigo(int codigo);
// The IBGE code of the state with this abbreviation (letter case counts); -1 when none.
int CodigoUFPorSigla(std::string_view sigla);

// The schema of a document in a distribution reply, from its schema file name ("resNFe_v1.01.xsd")
// or schema name ("resNFe", "schresNFe"), ignoring ASCII letter case. Raises a
// std::runtime_error "\"<name>\" não é um valor TSchemaDFe válido." for any other.
TSchemaDFe TextoParaSchemaDFe(std::string_view texto);

// ---- Event types ---------------------------------------------------------------------

// The six-digit event code of an event type; "-99999" for teNaoMapeado.
std::string TipoEventoParaCodigo(TOrvoTipoEvento valor);
// The event type in words, used as the folder name of downloaded events; empty when the type
// has no name.
std::string TipoEventoParaNome(TOrvoTipoEvento valor);

// A family's event converter: the event type of a code, ok telling whether the family knows it.
using TStrToTpEvento = TOrvoTipoEvento (*)(bool& ok, std::string_view s);

// One entry of the event-converter registry.
struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod;
  std::string NomeDFe;  // the family name, in upper case
};

// The event-converter registry: family name (ASCII letter case ignored, kept in upper case) to
// converter, in registration order.
using TRegistroConversoresTpEvento = foundation::TRegistroDeDrivers<TStrToTpEvento>;

// Registers the converters of the families whose event types the fiscal core knows, in this
// order: "NFe", "CTe", "MDFe", "BPe". The monitor calls it at start-up; it runs once per
// process, and every operation below calls it first, so a program that never calls it reads
// events the same way.
void RegistrarConversoresDeEvento();

// The registry, with the converters of RegistrarConversoresDeEvento in it.
const TRegistroConversoresTpEvento& RegistroConversoresTpEvento();

// Adds a family's converter under its name (ASCII letter case ignored). The first
// registration of a name stays in force; a later one changes nothing.
void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe);

// The event type that the family's registered converter gives for the code; teNaoMapeado with
// ok false for a code the family does not know and for a family nobody registered.
TOrvoTipoEvento CodigoParaTpEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe);

// What a family's converter does: the event type, among the family's, whose code is the given
// one (letter case ignored, the last match wins), with ok true; else the first of the family's
// types with ok false. Families list teNaoMapeado first, whose code "-99999" reads back to it.
TOrvoTipoEvento ProcurarTipoEventoPorCodigo(bool& ok, std::string_view codigo,
                                            std::span<const TOrvoTipoEvento> tipos);

}  // namespace orvo::dfe
