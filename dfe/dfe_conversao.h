// dfe/dfe_conversao.h — the enumerations every fiscal-document family shares and their
// conversions to and from the codes the XML layouts write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "dfe/tabela_codigos.h"

namespace orvo::dfe {

// ---- Document processing -------------------------------------------------------------

enum class TOrvoTipoImpressao : std::uint8_t {
  tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};

enum class TOrvoTipoAmbiente : std::uint8_t { taProducao, taHomologacao };

enum class TOrvoTipoEmissao : std::uint8_t {
  teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};

enum class TOrvoProcessoEmissao : std::uint8_t {
  peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco,
  peProvedorAssinaturaAutorizacao
};

// The events that can be registered against a fiscal document, shared by every family.
// Some event codes stand for different events in different families (see qzd_conversao.h).
enum class TOrvoTipoEvento : std::uint8_t {
  teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
  teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
  teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
  teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
  teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
  teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
  teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
  tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
  teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
  teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
  teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
  teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed,
  teAutorizadoSubcontratacao, teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona,
  teComprEntrega, teCancComprEntrega, teInclusaoDFe, teAutorizadoSubstituicao,
  teAutorizadoAjuste, teLiberacaoPrazoCancelado, tePagamentoOperacao, teExcessoBagagem,
  teEncerramentoFisco, teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe,
  teComprEntregaCTe, teCancComprEntregaCTe, teConfirmaServMDFe, teAlteracaoPagtoServMDFe,
  teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe,
  teInsucessoEntregaNFe, teCancInsucessoEntregaNFe, teConcFinanceira, teCancConcFinanceira,
  teRegistroPassagemMDFe, teCancGenerico, tePagIntegLibCredPresAdq, teImporALCZFM,
  tePerecPerdaRouboFurtoTranspContratFornec, teFornecNaoRealizPagAntec, teSolicApropCredPres,
  teDestItemConsPessoal, tePerecPerdaRouboFurtoTranspContratAqu,
  teAceiteDebitoApuracaoNotaCredito, teImobilizacaoItem, teSolicApropCredCombustivel,
  teSolicApropCredBensServicos, teManifPedTransfCredIBSSucessao,
  teManifPedTransfCredCBSSucessao, teAtualizacaoDataPrevisaoEntrega, teVinculoPgto,
  teCancVinculoPgto
};

enum class TTipoNFe : std::uint8_t { tnEntrada, tnSaida };

enum class TSituacaoDFe : std::uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };

// The schemas of the documents a distribution reply carries.
enum class TSchemaDFe : std::uint8_t {
  schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
  schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
  schprocEventoBPe, schprocGTVe, schprocCTeSimp
};

enum class TOrvoTagAssinatura : std::uint8_t {
  taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada
};

// Whether a writer writes the document's signature group under the option: always, never, only
// when the document holds all three values of a signature (digest, signature, certificate), or
// only when it holds none of them. Every family's writers decide it here.
template <class TAssinatura>
bool GerarGrupoAssinatura(TOrvoTagAssinatura Opcao, const TAssinatura& Sig) {
  const bool algum = !Sig.DigestValue.empty() || !Sig.SignatureValue.empty() || !Sig.X509Certificate.empty();
  const bool todos = !Sig.DigestValue.empty() && !Sig.SignatureValue.empty() && !Sig.X509Certificate.empty();
  switch (Opcao) {
    case TOrvoTagAssinatura::taSempre: return true;
    case TOrvoTagAssinatura::taNunca: return false;
    case TOrvoTagAssinatura::taSomenteSeAssinada: return todos;
    case TOrvoTagAssinatura::taSomenteParaNaoAssinada: return !algum;
  }
  return false;
}

// The field kinds by which the XML writers and readers format and read a field's content.
enum class TOrvoTipoCampo : std::uint8_t {
  tcStr, tcInt, tcInt64, tcDat, tcDatHor, tcEsp, tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6,
  tcDe7, tcDe8, tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBool, tcStrOrig,
  tcNumStr, tcDatUSA, tcBoolStr, tcDatBol
};

enum class TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };
enum class TIndicador : std::uint8_t { tiSim, tiNao };
enum class TIndicadorEx : std::uint8_t { tieNenhum, tieSim, tieNao };
enum class TIndAceitacao : std::uint8_t { iaNaoAceite, iaAceite };

// ---- Taxes ---------------------------------------------------------------------------

enum class TOrigemMercadoria : std::uint8_t {
  oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo, oeVazio
};

enum class TCSTIcms : std::uint8_t {
  cstVazio, cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80,
  cst81, cst90, cstICMSOutraUF, cstICMSSN, cstPart10, cstPart90, cstRep41, cstRep60, cst02,
  cst15, cst53, cst61, cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74, cstPart20
};

enum class TCSOSNIcms : std::uint8_t {
  csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
  csosn500, csosn900
};

enum class TCSTPis : std::uint8_t {
  pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
  pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
  pis71, pis72, pis73, pis74, pis75, pis98, pis99
};

enum class TCSTCofins : std::uint8_t {
  cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
  cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
  cof71, cof72, cof73, cof74, cof75, cof98, cof99
};

enum class TindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };

enum class TRegTribISSQN : std::uint8_t {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
  RTISSMEI, RTISSMEEPP, RTISSNenhum
};

enum class TindIncentivo : std::uint8_t { iiSim, iiNao };
enum class TRegTrib : std::uint8_t { RTRegimeNormal, RTSimplesNacional };
enum class TindRatISSQN : std::uint8_t { irSim, irNao };
enum class TindRegra : std::uint8_t { irArredondamento, irTruncamento };

enum class TtpEnteGov : std::uint8_t {
  tcgNenhum, tcgUniao, tcgEstados, tcgDistritoFederal, tcgMunicipios, tcConsorcioPublico,
  tcComiteGestorIBS
};

enum class TtpOperGov : std::uint8_t {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoPagRealizado,
  togRecebimentoPagFornecPosterior
};

enum class TCSTIBSCBS : std::uint8_t {
  cstNenhum, cst000, cst010, cst011, cst200, cst220, cst221, cst222, cst400, cst410, cst510,
  cst515, cst550, cst620, cst800, cst810, cst811, cst820, cst830
};

enum class TcCredPres : std::uint8_t {
  cpNenhum, cp01, cp02, cp03, cp04, cp05, cp06, cp07, cp08, cp09, cp10, cp11, cp12, cp13
};

// ---- Transport -----------------------------------------------------------------------

enum class TModal : std::uint8_t {
  mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal
};

enum class TTipoRodado : std::uint8_t {
  trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros
};

enum class TTipoCarroceria : std::uint8_t {
  tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider
};

enum class TUnidTransp : std::uint8_t {
  utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros
};

enum class TUnidCarga : std::uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
enum class TtpProp : std::uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
enum class TUnidMed : std::uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
enum class TTipoNavegacao : std::uint8_t { tnInterior, tnCabotagem };

// ---- Payment -------------------------------------------------------------------------

enum class TCodigoMP : std::uint8_t {
  mpDinheiro, mpCheque, mpCartaodeCredito, mpCartaodeDebito, mpCreditoLoja, mpValeAlimentacao,
  mpValeRefeicao, mpValePresente, mpValeCombustivel, mpBoletoBancario, mpDepositoBancario,
  mpPagamentoInstantaneo, mpTransfBancario, mpProgramaFidelidade, mpSemPagamento, mpOutros
};

enum class TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

// ---- Fixed conversions ---------------------------------------------------------------
// XxxParaTexto gives the layout code of a value. TextoParaXxx gives the value of a code,
// compared exactly (letter case counts, nothing trimmed), and raises
// EOrvoConversaoEnumeradoException "Valor string inválido para <type>: <text>" otherwise.

std::string TipoImpressaoParaTexto(TOrvoTipoImpressao valor);
TOrvoTipoImpressao TextoParaTipoImpressao(std::string_view texto);
std::string TipoAmbienteParaTexto(TOrvoTipoAmbiente valor);
TOrvoTipoAmbiente TextoParaTipoAmbiente(std::string_view texto);
TOrvoTipoEmissao TextoParaTipoEmissao(std::string_view texto);
std::string ProcessoEmissaoParaTexto(TOrvoProcessoEmissao valor);
TOrvoProcessoEmissao TextoParaProcessoEmissao(std::string_view texto);
std::string ModalParaTexto(TModal valor);
TModal TextoParaModal(std::string_view texto);
std::string IndicadorParaTexto(TIndicador valor);
TIndicador TextoParaIndicador(std::string_view texto);
std::string IndicadorExParaTexto(TIndicadorEx valor);
TIndicadorEx TextoParaIndicadorEx(std::string_view texto);
std::string TipoNFeParaTexto(TTipoNFe valor);
std::string OrigemMercadoriaParaTexto(TOrigemMercadoria valor);
std::string CSOSNIcmsParaTexto(TCSOSNIcms valor);
// The number that names the XML group of a Simples Nacional situation ("ICMSSN" + it).
std::string CSOSNIcmsParaGrupo(TCSOSNIcms valor);
std::string CSTPisParaTexto(TCSTPis valor);
std::string CSTCofinsParaTexto(TCSTCofins valor);
// The code written for a CST: sharing and passing-on situations write their plain code.
std::string CSTIcmsParaTag(TCSTIcms valor);
// A CST by its own code, the one TextoParaCSTIcms reads ("10part", "41rep", "91"...), so that
// a text form keeps the sharing and passing-on situations apart.
std::string CSTIcmsParaTexto(TCSTIcms valor);
// Reads a CST; the sharing and passing-on situations have codes of their own ("10part",
// "41rep", "91" for the tax due to another state...).
TCSTIcms TextoParaCSTIcms(std::string_view texto);
std::string TipoRodadoParaTexto(TTipoRodado valor);
TTipoRodado TextoParaTipoRodado(std::string_view texto);
std::string TipoCarroceriaParaTexto(TTipoCarroceria valor);
TTipoCarroceria TextoParaTipoCarroceria(std::string_view texto);
std::string TpIntegraParaTexto(TtpIntegra valor);
std::string UnidTranspParaTexto(TUnidTransp valor);
TUnidTransp TextoParaUnidTransp(std::string_view texto);
std::string UnidCargaParaTexto(TUnidCarga valor);
TUnidCarga TextoParaUnidCarga(std::string_view texto);
std::string TpPropParaTexto(TtpProp valor);
TtpProp TextoParaTpProp(std::string_view texto);
std::string UnidMedParaTexto(TUnidMed valor);
TUnidMed TextoParaUnidMed(std::string_view texto);
std::string TipoNavegacaoParaTexto(TTipoNavegacao valor);
TTipoNavegacao TextoParaTipoNavegacao(std::string_view texto);
std::string IndIEDestParaTexto(TindIEDest valor);
TindIEDest TextoParaIndIEDest(std::string_view texto);
std::string RegTribISSQNParaTexto(TRegTribISSQN valor);
std::string IndIncentivoParaTexto(TindIncentivo valor);
std::string TpEnteGovParaTexto(TtpEnteGov valor);
TtpEnteGov TextoParaTpEnteGov(std::string_view texto);
std::string TpOperGovParaTexto(TtpOperGov valor);
TtpOperGov TextoParaTpOperGov(std::string_view texto);
std::string CSTIBSCBSParaTexto(TCSTIBSCBS valor);
TCSTIBSCBS TextoParaCSTIBSCBS(std::string_view texto);
std::string CCredPresParaTexto(TcCredPres valor);
TcCredPres TextoParaCCredPres(std::string_view texto);
std::string IndAceitacaoParaTexto(TIndAceitacao valor);
TIndAceitacao TextoParaIndAceitacao(std::string_view texto);
// The six-digit event code (tpEvento) of an event type; "-99999" for teNaoMapeado.
std::string TipoEventoParaTexto(TOrvoTipoEvento valor);

// ---- Generic look-ups over a table that another module builds --------------------------
// A table is a list of codes and a parallel list of values: entry i pairs code i with value
// i. A value may occur in several entries and a code may be empty. Codes are compared
// ignoring letter case, accented letters included. Only the entries both lists hold count.
// They search as the lenient reading of dfe/tabela_codigos.h does, in which this program
// writes its own code tables.

namespace detail {
template <class Codigos, class Valores>
std::size_t EntradasDeAmbas(const Codigos& codigos, const Valores& valores) {
  return std::size(codigos) < std::size(valores) ? std::size(codigos) : std::size(valores);
}

template <class Codigos, class Valores>
auto ValorPorCodigo(bool& ok, std::string_view texto, const Codigos& codigos,
                    const Valores& valores, bool ultima) {
  const std::size_t n = EntradasDeAmbas(codigos, valores);
  auto codigo = [&](std::size_t i) { return std::string_view(std::data(codigos)[i]); };
  auto valor = [&](std::size_t i) { return std::data(valores)[i]; };
  return ValorNaPosicao(ok, PosicaoDoCodigo(texto, n, codigo, ultima), n, valor);
}

template <class E, class Codigos, class Valores>
std::string CodigoPorValor(E procurado, const Codigos& codigos, const Valores& valores) {
  const std::size_t n = EntradasDeAmbas(codigos, valores);
  const auto posicao = PosicaoDoUltimoValor(procurado, n, [&](std::size_t i) { return std::data(valores)[i]; });
  return posicao < 0 ? std::string() : std::string(std::string_view(std::data(codigos)[posicao]));
}
}  // namespace detail

// The value of the first code equal to the text, with ok true; else the first entry's value
// with ok false.
template <class Codigos, class Valores>
auto BuscarEnumeradoPorTexto(bool& ok, std::string_view texto, const Codigos& codigos,
                             const Valores& valores) {
  return detail::ValorPorCodigo(ok, texto, codigos, valores, false);
}

// The code of the last entry holding the value; empty when none holds it.
template <class E, class Codigos, class Valores>
std::string BuscarTextoPorEnumerado(E valor, const Codigos& codigos, const Valores& valores) {
  return detail::CodigoPorValor(valor, codigos, valores);
}

// As BuscarEnumeradoPorTexto, but the last equal code wins.
template <class Codigos, class Valores>
auto ProcurarEnumeradoPorCodigo(bool& ok, std::string_view texto, const Codigos& codigos,
                                const Valores& valores) {
  return detail::ValorPorCodigo(ok, texto, codigos, valores, true);
}

// The code of the last entry holding the value; empty when none holds it.
template <class E, class Codigos, class Valores>
std::string ProcurarCodigoPorEnumerado(E valor, const Codigos& codigos, const Valores& valores) {
  return detail::CodigoPorValor(valor, codigos, valores);
}

}  // namespace orvo::dfe
