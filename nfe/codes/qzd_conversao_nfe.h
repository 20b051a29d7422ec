// nfe/codes/qzd_conversao_nfe.h — the coded fields of the NF-e/NFC-e layout, of the NF-e
// events and of the CSC administration message, with the converters between each value and
// the code the layout writes; the printed labels of some of those fields; and the tables
// that tie the NF-e family to its services, schemas, component status and event types.
//
// Every code table is one list of rows read through dfe/tabela_codigos.h. Two forms of converter:
// - Table form, <Name>ToText / TextTo<Name>(ok, text): a value gives the code of the last
//   pair holding it (empty when none does); a code is matched ignoring letter case, the last
//   matching pair wins with ok true, and a code no pair holds gives the table's first value
//   with ok false. They never raise.
// - Indexed form (IndicadorPagamento, TpNFDebito, TpNFCredito, TpCredPresIBSZFM, TpGuia): a
//   value gives the code at its ordinal (empty for a value outside the enumeration); a code
//   is compared exactly and one outside the table raises
//   foundation::EOrvoConversaoEnumeradoException (an EOrvoException)
//   "Valor string inválido para <type>: <code>".
//
// Three enumerations (TqzdDeterminacaoBaseIcmsST, TqzdMotivoDesoneracaoICMS,
// TqzdBandeiraCartao) legally hold the ordinal 255, which stands for "no code": the empty
// text reads as 255 with ok true and 255 writes the empty text, so an absent element stays
// absent. kAusente names that value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::nfe {

// The shared enumerations the NF-e model and its messages use.
using dfe::TcCredPres;
using dfe::TCSOSNIcms;
using dfe::TCSTCofins;
using dfe::TCSTIBSCBS;
using dfe::TCSTIcms;
using dfe::TCSTPis;
using dfe::TindIEDest;
using dfe::TindIncentivo;
using dfe::TIndicadorEx;
using dfe::TOrigemMercadoria;
using dfe::TOrvoProcessoEmissao;
using dfe::TOrvoTipoAmbiente;
using dfe::TOrvoTipoEmissao;
using dfe::TOrvoTipoEvento;
using dfe::TOrvoTipoImpressao;
using dfe::TRegTribISSQN;
using dfe::TtpEnteGov;
using dfe::TtpIntegra;
using dfe::TtpOperGov;
using dfe::TTipoNFe;

// The ordinal that stands for "no code" in the enumerations that allow it.
inline constexpr std::uint8_t kAusente = 255;

// ---- Identification and references ---------------------------------------------------

enum class TqzdFinalidadeNFe : std::uint8_t {
  fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito
};
enum class TqzdDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
enum class TqzdConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
enum class TqzdPresencaComprador : std::uint8_t {
  pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
  pcPresencialForaEstabelecimento, pcOutros
};
enum class TindIntermed : std::uint8_t {
  iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador
};
enum class TqzdIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TtpNFDebito : std::uint8_t {
  tdNenhum, tdTransferenciaCreditoCooperativa, tdAnulacao, tdDebitosNaoProcessadas,
  tdMultaJuros, tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEmEstoque,
  tdDesenquadramentodoSN
};
enum class TtpNFCredito : std::uint8_t {
  tcNenhum, tcMultaJuros, tcApropriacaoCreditoPresumido, tcRetorno, tcReducaoValores,
  tcTransferenciaCreditoSucessao, tcRetornoRecusaParcial
};
enum class TqzdECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

// ---- Issuer --------------------------------------------------------------------------

enum class TqzdCRT : std::uint8_t {
  crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI
};

// ---- Items and products --------------------------------------------------------------

enum class TqzdIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum class TqzdIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum class TTpCredPresIBSZFM : std::uint8_t {
  tcpNenhum, tcpSemCredito, tcpBensConsumoFinal, tcpBensCapital, tcpBensIntermediarios,
  tcpBensInformaticaOutros
};
enum class TqzdTipoViaTransp : std::uint8_t {
  tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria,
  tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
enum class TqzdTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum class TqzdTipoOperacao : std::uint8_t {
  toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros
};
enum class TqzdCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum class TqzdTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
enum class TindImport : std::uint8_t { iiNacional, iiImportado };
enum class TtpGuia : std::uint8_t {
  tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal
};

// ---- Item taxes ----------------------------------------------------------------------

enum class TqzdDeterminacaoBaseIcms : std::uint8_t {
  dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
// May also hold kAusente.
enum class TqzdDeterminacaoBaseIcmsST : std::uint8_t {
  dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
  dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao
};
enum class TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };
enum class TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum class TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
enum class TqzdISSQNcSitTrib : std::uint8_t {
  ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum class TqzdindISS : std::uint8_t {
  iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
// May also hold kAusente.
enum class TqzdMotivoDesoneracaoICMS : std::uint8_t {
  mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
  mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
  mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
  mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
// The declared order is not the numeric order of the codes.
enum class TqzdCstIpi : std::uint8_t {
  ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54,
  ipi55
};

// ---- Transport, payment and additional information -----------------------------------

enum class TqzdModalidadeFrete : std::uint8_t {
  mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
  mfProprioDestinatario, mfSemFrete
};
enum class TqzdIndicadorProcesso : std::uint8_t {
  ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipCONFAZ, ipOutros
};
enum class TtpAto : std::uint8_t {
  taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica, taAjusteSNIEF,
  taConvenioICMS
};
// The declared order is not the numeric order of the codes.
enum class TqzdFormaPagamento : std::uint8_t {
  fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
  fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
  fpDepositoBancario, fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade,
  fpSemPagamento, fpRegimeEspecial, fpOutro, fpPagamentoInstantaneoEstatico,
  fpCreditoEmLojaPorDevolucao, fpFalhaHardware, fpPagamentoPosterior,
  fpPagInstantaneoPIXAutomatico, fpTEFBookTransfer
};
// May also hold kAusente (no brand).
enum class TqzdBandeiraCartao : std::uint8_t {
  bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura,
  bcCabal, bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard,
  bcHiper, bcJcB, bcMais, bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard,
  bcVerocheque, bcVR, bcTicket, bcOutros
};

// ---- Events and the CSC administration message ---------------------------------------

enum class TqzdTipoAutor : std::uint8_t {
  taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros,
  taEmpresaSucessora
};
enum class TAutorizacao : std::uint8_t { taNaoPermite, taPermite, taNaoInformar };
enum class TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
enum class TqzdIndOperacao : std::uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };

// ---- Document model and layout version -----------------------------------------------

enum class TqzdModeloDF : std::uint8_t { moNFe, moNFCe };
enum class TqzdVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
enum class TqzdVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200, veqr300 };

// ---- Settings of other parts, without a code table ------------------------------------

enum class TqzdPercentualTributos : std::uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum class TqzdImprimeDescAcrescItem : std::uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum class TImprimirUnidQtdeValor : std::uint8_t {
  iuComercial, iuTributavel, iuComercialETributavel
};
enum class TqzdInformacoesDePagamento : std::uint8_t { eipNunca, eipAdicionais, eipQuadro };
enum class TForcarGeracaoTag : std::uint8_t {
  fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre
};
enum class TqzdindISSRet : std::uint8_t { iirSim, iirNao };

// ---- Converters of the field codes ---------------------------------------------------

std::string FinNFeToText(TqzdFinalidadeNFe valor);
TqzdFinalidadeNFe TextToFinNFe(bool& ok, std::string_view texto);
std::string IdDestToText(TqzdDestinoOperacao valor);
TqzdDestinoOperacao TextToIdDest(bool& ok, std::string_view texto);
std::string IndFinalToText(TqzdConsumidorFinal valor);
TqzdConsumidorFinal TextToIndFinal(bool& ok, std::string_view texto);
std::string IndPresToText(TqzdPresencaComprador valor);
TqzdPresencaComprador TextToIndPres(bool& ok, std::string_view texto);
std::string IndIntermedToText(TindIntermed valor);
TindIntermed TextToIndIntermed(bool& ok, std::string_view texto);
// Both forms over one code table: the table pair (payment group of events, older text
// forms) and the indexed pair (XML, INI and JSON forms of the document).
std::string IndPagToText(TqzdIndicadorPagamento valor);
TqzdIndicadorPagamento TextToIndPag(bool& ok, std::string_view texto);
std::string IndicadorPagamentoToText(TqzdIndicadorPagamento valor);
TqzdIndicadorPagamento TextToIndicadorPagamento(std::string_view texto);
std::string TpNFDebitoToText(TtpNFDebito valor);
TtpNFDebito TextToTpNFDebito(std::string_view texto);
std::string TpNFCreditoToText(TtpNFCredito valor);
TtpNFCredito TextToTpNFCredito(std::string_view texto);
std::string ModRefECFToText(TqzdECFModRef valor);
TqzdECFModRef TextToModRefECF(bool& ok, std::string_view texto);

// crtRegimeNormal is written "3"; the empty text also reads as crtRegimeNormal, which is
// the value of a miss as well.
std::string CRTNFeToText(TqzdCRT valor);
TqzdCRT TextToCRTNFe(bool& ok, std::string_view texto);

// A miss reads as itNaoSomaTotalNFe, the first pair of the table.
std::string IndTotToText(TqzdIndicadorTotal valor);
TqzdIndicadorTotal TextToIndTot(bool& ok, std::string_view texto);
std::string IndEscalaToText(TqzdIndEscala valor);
TqzdIndEscala TextToIndEscala(bool& ok, std::string_view texto);
std::string TpCredPresIBSZFMToText(TTpCredPresIBSZFM valor);
TTpCredPresIBSZFM TextToTpCredPresIBSZFM(std::string_view texto);
std::string TpViaTranspToText(TqzdTipoViaTransp valor);
TqzdTipoViaTransp TextToTpViaTransp(bool& ok, std::string_view texto);
std::string TpIntermedioToText(TqzdTipoIntermedio valor);
TqzdTipoIntermedio TextToTpIntermedio(bool& ok, std::string_view texto);
std::string TpOPToText(TqzdTipoOperacao valor);
TqzdTipoOperacao TextToTpOP(bool& ok, std::string_view texto);
std::string CondVeicToText(TqzdCondicaoVeiculo valor);
TqzdCondicaoVeiculo TextToCondVeic(bool& ok, std::string_view texto);
std::string TpArmaToText(TqzdTipoArma valor);
TqzdTipoArma TextToTpArma(bool& ok, std::string_view texto);
std::string IndImportToText(TindImport valor);
TindImport TextToIndImport(bool& ok, std::string_view texto);
std::string TpGuiaToText(TtpGuia valor);
TtpGuia TextToTpGuia(std::string_view texto);

std::string ModBCToText(TqzdDeterminacaoBaseIcms valor);
TqzdDeterminacaoBaseIcms TextToModBC(bool& ok, std::string_view texto);
std::string ModBCSTToText(TqzdDeterminacaoBaseIcmsST valor);
TqzdDeterminacaoBaseIcmsST TextToModBCST(bool& ok, std::string_view texto);
std::string MotRedAdRemToText(TmotRedAdRem valor);
TmotRedAdRem TextToMotRedAdRem(bool& ok, std::string_view texto);
std::string IndSomaPISSTToText(TIndSomaPISST valor);
TIndSomaPISST TextToIndSomaPISST(bool& ok, std::string_view texto);
std::string IndSomaCOFINSSTToText(TIndSomaCOFINSST valor);
TIndSomaCOFINSST TextToIndSomaCOFINSST(bool& ok, std::string_view texto);
std::string CSitTribISSQNToText(TqzdISSQNcSitTrib valor);
TqzdISSQNcSitTrib TextToCSitTribISSQN(bool& ok, std::string_view texto);
std::string IndISSToText(TqzdindISS valor);
TqzdindISS TextToIndISS(bool& ok, std::string_view texto);
std::string MotDesICMSToText(TqzdMotivoDesoneracaoICMS valor);
TqzdMotivoDesoneracaoICMS TextToMotDesICMS(bool& ok, std::string_view texto);
std::string CSTIPIToText(TqzdCstIpi valor);
TqzdCstIpi TextToCSTIPI(bool& ok, std::string_view texto);

std::string ModFreteToText(TqzdModalidadeFrete valor);
TqzdModalidadeFrete TextToModFrete(bool& ok, std::string_view texto);
std::string IndProcToText(TqzdIndicadorProcesso valor);
TqzdIndicadorProcesso TextToIndProc(bool& ok, std::string_view texto);
std::string TpAtoToText(TtpAto valor);
TtpAto TextToTpAto(bool& ok, std::string_view texto);
std::string TPagToText(TqzdFormaPagamento valor);
TqzdFormaPagamento TextToTPag(bool& ok, std::string_view texto);
std::string TBandToText(TqzdBandeiraCartao valor);
TqzdBandeiraCartao TextToTBand(bool& ok, std::string_view texto);

std::string TpAutorToText(TqzdTipoAutor valor);
TqzdTipoAutor TextToTpAutor(bool& ok, std::string_view texto);
std::string TpAutorizacaoToText(TAutorizacao valor);
TAutorizacao TextToTpAutorizacao(bool& ok, std::string_view texto);
std::string TpMotivoToText(TtpMotivo valor);
TtpMotivo TextToTpMotivo(bool& ok, std::string_view texto);
std::string IndOpToText(TqzdIndOperacao valor);
TqzdIndOperacao TextToIndOp(bool& ok, std::string_view texto);

std::string ModeloDFNFeToText(TqzdModeloDF valor);
TqzdModeloDF TextToModeloDFNFe(bool& ok, std::string_view texto);
// "NFCe" for moNFCe, "NFe" for any other value.
std::string ModeloDFNFeToName(TqzdModeloDF valor);
std::string VersaoDFNFeToText(TqzdVersaoDF valor);
TqzdVersaoDF TextToVersaoDFNFe(bool& ok, std::string_view texto);
// 2.0, 3.0, 3.1, 4.0; 0 for any other value.
double VersaoDFNFeToFloat(TqzdVersaoDF valor);
// The layout version of a number such as a document's versao attribute: below 3 ve200,
// below 3.1 ve300, below 4 ve310, else ve400, with ok true; a NaN gives ve310 with ok false.
TqzdVersaoDF FloatToVersaoDFNFe(bool& ok, double versao);
std::string VersaoQrCodeNFeToText(TqzdVersaoQrCode valor);
// 0 to 3; 0 for any other value.
double VersaoQrCodeNFeToFloat(TqzdVersaoQrCode valor);

// ---- Printed labels (DANFE and NFC-e receipt) ----------------------------------------
// None raises; a value without a label gives the empty text unless told otherwise.

// The free description xPag for fpOutro when it is not empty; else the label of the means.
std::string TPagToDescription(TqzdFormaPagamento tPag, std::string_view xPag);
std::string TBandToDescription(TqzdBandeiraCartao valor);
std::string IndProcToDescription(TqzdIndicadorProcesso valor);
// The wording of the first two modes changed with layout 4.00.
std::string ModFreteToDescription(TqzdModalidadeFrete valor, TqzdVersaoDF versao);
std::string TpOPToDescription(TqzdTipoOperacao valor);
std::string CondVeicToDescription(TqzdCondicaoVeiculo valor);
std::string TpArmaToDescription(TqzdTipoArma valor);
// "R" and "N" exactly; any other text gives "NÃO DEFINIDA".
std::string VINToDescription(std::string_view valor);
// Codes of the traffic department. A number without a label gives the number (or, for the
// two that take a text, the text unchanged) directly followed by "NÃO DEFINIDO" or
// "NÃO DEFINIDA"; a text that is not a decimal integer counts as 0.
std::string TpRestToDescription(int valor);
std::string EspVeicToDescription(int valor);
std::string TpVeicToDescription(int valor);
std::string CCorDENATRANToDescription(std::string_view valor);
std::string TpCombToDescription(std::string_view valor);

// ---- Services, schemas, component status and event types ------------------------------

// The services and addresses of the NF-e family.
enum class TLayOut : std::uint8_t {
  LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
  LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN,
  LayNFeConsNFeDest, LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao,
  LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC, LayNFeURLQRCode, LayURLConsultaNFe,
  LayURLConsultaNFCe
};

// The XML schemas of the family.
enum class TSchemaNFe : std::uint8_t {
  schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
  schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento,
  schconsNFeDest, schdownloadNFe, schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC,
  schCancSubst, schPedProrrog1, schPedProrrog2, schCanPedProrrog1, schCanPedProrrog2,
  schManifDestConfirmacao, schManifDestCiencia, schManifDestDesconhecimento,
  schManifDestOperNaoRealizada, schCompEntrega, schCancCompEntrega, schAtorInteressadoNFe,
  schInsucessoEntregaNFe, schCancInsucessoEntregaNFe, schConcFinanceira, schCancConcFinanceira,
  schCancGenerico, schPagIntegLibCredPresAdq, schImporALCZFM,
  schPerecPerdaRouboFurtoTranspContratFornec, schFornecNaoRealizPagAntec, schSolicApropCredPres,
  schDestItemConsPessoal, schPerecPerdaRouboFurtoTranspContratAqu,
  schAceiteDebitoApuracaoNotaCredito, schImobilizacaoItem, schSolicApropCredCombustivel,
  schSolicApropCredBensServicos, schManifPedTransfCredIBSSucessao,
  schManifPedTransfCredCBSSucessao, schAtualizacaoDataPrevisaoEntrega
};

// The state of the NF-e component while a service runs.
enum class TStatusOrvoNFe : std::uint8_t {
  stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta,
  stNFeCancelamento, stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe,
  stNFeEvento, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};

// The service name under which the address of a service is listed; empty for the three
// page addresses (QR code and consultation pages). "RecepcaoEvento" reads as LayNFeEventoAN.
std::string LayOutNFeToText(TLayOut valor);
TLayOut TextToLayOutNFe(bool& ok, std::string_view texto);
// The schema that validates the request of the service; schErro for the page addresses.
TSchemaNFe LayOutNFeToSchemaNFe(TLayOut valor);
// The schema name: the value's name without "sch", letters as they stand ("consReciNFe").
std::string SchemaNFeToText(TSchemaNFe valor);
// The stem of an event's schema file ("e110110"); empty for a schema that is no event's.
std::string SchemaEventoNFeToText(TSchemaNFe valor);
// The event type of an NF-e event code (the converter registered under "NFe" at start).
TOrvoTipoEvento TextToTpEventoNFe(bool& ok, std::string_view texto);

namespace detail {
// A code field held as text read as a decimal integer: leading blanks and a sign allowed,
// anything else (the empty text, letters, trailing blanks, a number beyond 32 bits) gives 0.
int TextoParaInteiroOuZero(std::string_view texto);
}  // namespace detail

}  // namespace orvo::nfe
