// cte/codes/qzte_conversao_cte.h — the coded fields of the CT-e family (CT-e, CT-e OS, GTV-e
// and simplified CT-e), with the converters between each value and the code the layout and
// the INI form write, the captions the DACTE prints, and the tables that tie the family to its
// services, schemas, layout versions, models and event types.
//
// Every code table is one list of rows read through dfe/tabela_codigos.h. Three forms:
// - <Name>ParaTexto / TextoPara<Name>(ok, text): a value gives the code of its row (empty when
//   no row holds it); a code is matched ignoring letter case, the last matching row wins with
//   ok true, and a code no row holds gives the table's first value with ok false. They never
//   raise. <Name>ParaDescricao gives the printed caption the same way.
// - <Name>ParaStr / StrPara<Name>: a value gives the code of its row; a code is compared
//   exactly (letter case and blanks count) with the rows in value order, the first equal one
//   wins, and a code no row holds raises foundation::EOrvoConversaoEnumeradoException (an
//   EOrvoException) "Valor string inválido para <type>: <code>".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::cte {

// The shared enumerations the CT-e model uses.
using dfe::TCSTIBSCBS;
using dfe::TCSTIcms;
using dfe::TindIEDest;
using dfe::TIndicador;
using dfe::TIndicadorEx;
using dfe::TModal;
using dfe::TOrvoProcessoEmissao;
using dfe::TOrvoTipoAmbiente;
using dfe::TOrvoTipoEmissao;
using dfe::TOrvoTipoEvento;
using dfe::TOrvoTipoImpressao;
using dfe::TTipoCarroceria;
using dfe::TTipoNavegacao;
using dfe::TTipoRodado;
using dfe::TtpEnteGov;
using dfe::TtpOperGov;
using dfe::TtpProp;
using dfe::TUnidCarga;
using dfe::TUnidMed;
using dfe::TUnidTransp;

// ---- Enumerations --------------------------------------------------------------------

// Model of a paper invoice carried.
enum class TqzteModeloNF : std::uint8_t { moNF011AAvulsa, moNFProdutor };
// Paper size of the DACTE.
enum class TqzdTamanhoPapel : std::uint8_t { tpA4, tpA4_2vias, tpA5 };
// State of the CT-e component.
enum class TStatusOrvoCTe : std::uint8_t {
  stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta,
  stCTeCancelamento, stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe,
  stCTeEvento, stCTeDistDFeInt, stCTeEnvioWebService
};
enum class TVersaoCTe : std::uint8_t { ve200, ve300, ve400 };
// The document model: the simplified CT-e has the CT-e's model code 57 and a root of its own.
enum class TModeloCTe : std::uint8_t { moCTe, moGTVe, moCTeOS, moCTeSimp };
// The web services of the family.
enum class TLayOutCTe : std::uint8_t {
  LayCTeRecepcao, LayCTeRetRecepcao, LayCTeCancelamento, LayCTeInutilizacao, LayCTeConsulta,
  LayCTeStatusServico, LayCTeCadastro, LayCTeEvento, LayCTeEventoAN, LayCTeDistDFeInt,
  LayCTeRecepcaoOS, LayCTeRecepcaoSinc, LayCTeRecepcaoGTVe, LayCTeURLQRCode, LayURLConsultaCTe,
  LayCTeRecepcaoSimp
};
// The schema files of the family; the file name is the value name without "sch".
enum class TSchemaCTe : std::uint8_t {
  schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schCTeSimp,
  schconsReciCTe, schconsSitCTe, schconsStatServCTe, schconsCad, schcteModalAereo,
  schcteModalAquaviario, schcteModalDutoviario, schcteModalFerroviario, schcteModalRodoviario,
  schcteMultiModal, schevEPECCTe, schevCancCTe, schevRegMultimodal, schevCCeCTe, schdistDFeInt,
  schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV, schevCECTe, schevCancCECTe,
  schevCancPrestDesacordo, schevIECTe, schevCancIECTe, schevVincPgto, schevCancVincPgto
};

enum class TqzteFormaPagamento : std::uint8_t { fpPago, fpAPagar, fpOutros };
enum class TqzteTipoCTe : std::uint8_t {
  tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe, tcCTeSimp, tcSubstCTeSimpl
};
// No service type has the code "5".
enum class TqzteTipoServico : std::uint8_t {
  tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas,
  tsTranspValores, tsExcessoBagagem, tsGTV
};
enum class TqzteTomador : std::uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
// Who is responsible for the insurance.
enum class TqzteRspSeg : std::uint8_t {
  rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico
};
// Reason of a failed delivery.
enum class TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };

enum class TqzteRetira : std::uint8_t { rtSim, rtNao };
enum class TqzteLotacao : std::uint8_t { ltNao, ltSim };
enum class TqzteDirecao : std::uint8_t { drNorte, drLeste, drSul, drOeste };
enum class TqzteTipoTrafego : std::uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
enum class TqzteTipoDataPeriodo : std::uint8_t {
  tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado
};
enum class TqzteTipoHorarioIntervalo : std::uint8_t {
  thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
enum class TqzteTipoDocumento : std::uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
enum class TqzteTipoDocumentoAnterior : std::uint8_t {
  daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA, daTIF,
  daBL, daOutros
};
enum class TqzteTipoPropriedade : std::uint8_t { tpProprio, tpTerceiro };
enum class TqzteTrafegoMutuo : std::uint8_t { tmOrigem, tmDestino };
enum class TqzdindNegociavel : std::uint8_t { inNaoNegociavel, inNegociavel };
enum class TqzteTipoVeiculo : std::uint8_t { tvTracao, tvReboque };
// Kind of valuables carried (GTV-e).
enum class TEspecie : std::uint8_t { teNumerario, teCheque, teMoeda, teOutros };
// Unit of dangerous goods.
enum class TpUniMed : std::uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
enum class TtpFretamento : std::uint8_t { tfNenhum, tfEventual, tpContinuo };
// Component of a referenced GTV-e.
enum class TtpComp : std::uint8_t { tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros };
enum class TtpNumerario : std::uint8_t { tnNacional, tnEstrangeiro };
// Tax regime of the issuer.
enum class TCRT : std::uint8_t {
  crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI
};
enum class TtpPrest : std::uint8_t { tpTotal, tpParcial };
enum class TclassDuto : std::uint8_t { tcdNenhum, tcdGasoduto, tcdMineroduto, tcdOleoduto };
enum class TtpContratacao : std::uint8_t { tcNenhum, tcPontaPonto, tcCapacidadeEntrada, tcCapacidadeSaida };
// Handling information of air cargo.
enum class TpInfManu : std::uint8_t {
  imCEEAV, imAPCDEA, imSAC, imAPDENR, imAPQI, imGSR, imNR, imAPCC, imAAGA, imPI965, imPI966,
  imPI967, imPI968, imPI969, imPI970, imOUTRO
};

// ---- Value to code and code to value -------------------------------------------------

std::string ModeloNFCTeParaTexto(TqzteModeloNF valor);
TqzteModeloNF TextoParaModeloNFCTe(bool& ok, std::string_view texto);
std::string FormaPagamentoCTeParaTexto(TqzteFormaPagamento valor);
TqzteFormaPagamento TextoParaFormaPagamentoCTe(bool& ok, std::string_view texto);
std::string TipoCTeParaTexto(TqzteTipoCTe valor);
TqzteTipoCTe TextoParaTipoCTe(bool& ok, std::string_view texto);
std::string TipoServicoCTeParaTexto(TqzteTipoServico valor);
TqzteTipoServico TextoParaTipoServicoCTe(bool& ok, std::string_view texto);
std::string RetiraCTeParaTexto(TqzteRetira valor);
TqzteRetira TextoParaRetiraCTe(bool& ok, std::string_view texto);
std::string TomadorCTeParaTexto(TqzteTomador valor);
TqzteTomador TextoParaTomadorCTe(bool& ok, std::string_view texto);
std::string LotacaoCTeParaTexto(TqzteLotacao valor);
TqzteLotacao TextoParaLotacaoCTe(bool& ok, std::string_view texto);
std::string DirecaoCTeParaTexto(TqzteDirecao valor);
TqzteDirecao TextoParaDirecaoCTe(bool& ok, std::string_view texto);
std::string TipoTrafegoCTeParaTexto(TqzteTipoTrafego valor);
TqzteTipoTrafego TextoParaTipoTrafegoCTe(bool& ok, std::string_view texto);
std::string TipoDataPeriodoCTeParaTexto(TqzteTipoDataPeriodo valor);
TqzteTipoDataPeriodo TextoParaTipoDataPeriodoCTe(bool& ok, std::string_view texto);
std::string TipoHorarioIntervaloCTeParaTexto(TqzteTipoHorarioIntervalo valor);
TqzteTipoHorarioIntervalo TextoParaTipoHorarioIntervaloCTe(bool& ok, std::string_view texto);
std::string TipoDocumentoCTeParaTexto(TqzteTipoDocumento valor);
TqzteTipoDocumento TextoParaTipoDocumentoCTe(bool& ok, std::string_view texto);
std::string TipoDocumentoAnteriorCTeParaTexto(TqzteTipoDocumentoAnterior valor);
TqzteTipoDocumentoAnterior TextoParaTipoDocumentoAnteriorCTe(bool& ok, std::string_view texto);
std::string TipoPropriedadeCTeParaTexto(TqzteTipoPropriedade valor);
TqzteTipoPropriedade TextoParaTipoPropriedadeCTe(bool& ok, std::string_view texto);
std::string TrafegoMutuoCTeParaTexto(TqzteTrafegoMutuo valor);
TqzteTrafegoMutuo TextoParaTrafegoMutuoCTe(bool& ok, std::string_view texto);
std::string IndNegociavelCTeParaTexto(TqzdindNegociavel valor);
TqzdindNegociavel TextoParaIndNegociavelCTe(bool& ok, std::string_view texto);
std::string TipoVeiculoCTeParaTexto(TqzteTipoVeiculo valor);
TqzteTipoVeiculo TextoParaTipoVeiculoCTe(bool& ok, std::string_view texto);
// moCTeSimp writes "57" as moCTe does; "57" reads as moCTe.
std::string ModeloCTeParaTexto(TModeloCTe valor);
TModeloCTe TextoParaModeloCTe(bool& ok, std::string_view texto);
std::string EspecieCTeParaTexto(TEspecie valor);
TEspecie TextoParaEspecieCTe(bool& ok, std::string_view texto);
std::string RespSeguroCTeParaTexto(TqzteRspSeg valor);
TqzteRspSeg TextoParaRespSeguroCTe(bool& ok, std::string_view texto);
// The handling code has two tables: the one-digit one of layout 2.00, which knows only part
// of the values, and the two-digit one of the later layouts and of the INI form.
std::string InfManuCTeParaTexto(TpInfManu valor);                       // one digit
std::string InfManuCTeParaTextoDoisDigitos(TpInfManu valor);            // two digits
TpInfManu TextoParaInfManuCTe(bool& ok, std::string_view texto);        // two digits
TpInfManu TextoCurtoParaInfManuCTe(bool& ok, std::string_view texto);   // one digit
std::string UniMedCTeParaTexto(TpUniMed valor);
TpUniMed TextoParaUniMedCTe(bool& ok, std::string_view texto);
std::string TipoFretamentoCTeParaTexto(TtpFretamento valor);
TtpFretamento TextoParaTipoFretamentoCTe(bool& ok, std::string_view texto);
std::string ComponenteGTVeParaTexto(TtpComp valor);
TtpComp TextoParaComponenteGTVe(bool& ok, std::string_view texto);
std::string TipoNumerarioCTeParaTexto(TtpNumerario valor);
TtpNumerario TextoParaTipoNumerarioCTe(bool& ok, std::string_view texto);
std::string CRTCTeParaTexto(TCRT valor);
TCRT TextoParaCRTCTe(bool& ok, std::string_view texto);
std::string MotivoInsucessoCTeParaTexto(TtpMotivo valor);
TtpMotivo TextoParaMotivoInsucessoCTe(bool& ok, std::string_view texto);
std::string TipoPrestacaoCTeParaTexto(TtpPrest valor);
TtpPrest TextoParaTipoPrestacaoCTe(bool& ok, std::string_view texto);
std::string VersaoCTeParaTexto(TVersaoCTe valor);
TVersaoCTe TextoParaVersaoCTe(bool& ok, std::string_view texto);

// ---- Captions printed on the DACTE ---------------------------------------------------

std::string TipoCTeParaDescricao(TqzteTipoCTe valor);
std::string FormaPagamentoCTeParaDescricao(TqzteFormaPagamento valor);
std::string TipoServicoCTeParaDescricao(TqzteTipoServico valor);
std::string TomadorCTeParaDescricao(TqzteTomador valor);
std::string RespSeguroCTeParaDescricao(TqzteRspSeg valor);
std::string MotivoInsucessoCTeParaDescricao(TtpMotivo valor);

// ---- Exact pairs that raise on an unknown code ---------------------------------------

std::string ModeloNFCTeParaStr(TqzteModeloNF valor);
TqzteModeloNF StrParaModeloNFCTe(std::string_view texto);
std::string ClassDutoParaStr(TclassDuto valor);
TclassDuto StrParaClassDuto(std::string_view texto);
std::string TipoContratacaoParaStr(TtpContratacao valor);
TtpContratacao StrParaTipoContratacao(std::string_view texto);

// ---- Services, schemas, versions, models and events ----------------------------------

// The service name of a web service; empty for the two QR-code and query addresses.
std::string LayOutCTeParaServico(TLayOutCTe valor);
TLayOutCTe ServicoParaLayOutCTe(bool& ok, std::string_view texto);
// The schema a web service's message is checked against; schErro when it has none.
TSchemaCTe LayOutCTeParaSchema(TLayOutCTe valor);
// The schema's file name without version: the value name without "sch".
std::string SchemaCTeParaTexto(TSchemaCTe valor);

// 2, 3 and 4 (compared exactly) give their version with ok true; any other number gives ve200
// with ok false.
TVersaoCTe NumeroParaVersaoCTe(bool& ok, double numero);
double VersaoCTeParaNumero(TVersaoCTe valor);
// The versaoModal attribute of the transport-mode group: the layout version's text ("2.00"
// for any version but 3.00 and 4.00), whatever the mode; empty for a mode outside TModal.
std::string VersaoModalCTeParaTexto(TVersaoCTe versao, TModal modal);
// The root element of the model, by which the service list is looked up.
std::string ModeloCTeParaRaiz(TModeloCTe valor);

// The event type of a CT-e event code (letter case ignored), with ok true; any other code
// gives teNaoMapeado with ok false. The fiscal core registers this same converter under "CTe"
// in the shared event registry (dfe::RegistrarConversoresDeEvento).
TOrvoTipoEvento TextoParaTipoEventoCTe(bool& ok, std::string_view texto);

}  // namespace orvo::cte
