// dfe/internal/conversao_tabelas.h — the code tables of the shared fiscal enumerations.
// Private to the conversion units: each enumeration has ONE table, from which both directions
// (value to code, code to value) and its descriptions are read, so they can never disagree.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::dfe::tabelas {

// ---- Tables --------------------------------------------------------------------------

inline constexpr auto kTipoImpressao = TabelaCompacta([] { return TabelaDeCodigos<TOrvoTipoImpressao>("TOrvoTipoImpressao", {
    {TOrvoTipoImpressao::tiSemGeracao, "0"},
    {TOrvoTipoImpressao::tiRetrato, "1"},
    {TOrvoTipoImpressao::tiPaisagem, "2"},
    {TOrvoTipoImpressao::tiSimplificado, "3"},
    {TOrvoTipoImpressao::tiNFCe, "4"},
    {TOrvoTipoImpressao::tiMsgEletronica, "5"},
}); });
static_assert(kTipoImpressao.EmOrdem());

inline constexpr auto kTipoAmbiente = TabelaCompacta([] { return TabelaDeCodigos<TOrvoTipoAmbiente>("TOrvoTipoAmbiente", {
    {TOrvoTipoAmbiente::taProducao, "1"},
    {TOrvoTipoAmbiente::taHomologacao, "2"},
}); });
static_assert(kTipoAmbiente.EmOrdem());

inline constexpr auto kTipoEmissao = TabelaCompacta([] { return TabelaDeCodigos<TOrvoTipoEmissao>("TOrvoTipoEmissao", {
    {TOrvoTipoEmissao::teNormal, "1"},
    {TOrvoTipoEmissao::teContingencia, "2"},
    {TOrvoTipoEmissao::teSCAN, "3"},
    {TOrvoTipoEmissao::teDPEC, "4"},
    {TOrvoTipoEmissao::teFSDA, "5"},
    {TOrvoTipoEmissao::teSVCAN, "6"},
    {TOrvoTipoEmissao::teSVCRS, "7"},
    {TOrvoTipoEmissao::teSVCSP, "8"},
    {TOrvoTipoEmissao::teOffLine, "9"},
}); });
static_assert(kTipoEmissao.EmOrdem());

inline constexpr auto kProcessoEmissao = TabelaCompacta([] { return TabelaDeCodigos<TOrvoProcessoEmissao>("TOrvoProcessoEmissao", {
    {TOrvoProcessoEmissao::peAplicativoContribuinte, "0"},
    {TOrvoProcessoEmissao::peAvulsaFisco, "1"},
    {TOrvoProcessoEmissao::peAvulsaContribuinte, "2"},
    {TOrvoProcessoEmissao::peContribuinteAplicativoFisco, "3"},
    {TOrvoProcessoEmissao::peProvedorAssinaturaAutorizacao, "4"},
}); });
static_assert(kProcessoEmissao.EmOrdem());

inline constexpr auto kModal = TabelaCompacta([] { return TabelaDeCodigos<TModal>("TModal", {
    {TModal::mdRodoviario, "01", "RODOVIÁRIO"},
    {TModal::mdAereo, "02", "AÉREO"},
    {TModal::mdAquaviario, "03", "AQUAVIÁRIO"},
    {TModal::mdFerroviario, "04", "FERROVIÁRIO"},
    {TModal::mdDutoviario, "05", "DUTOVIÁRIO"},
    {TModal::mdMultimodal, "06", "MULTIMODAL"},
}); });
static_assert(kModal.EmOrdem());

inline constexpr auto kIndicador = TabelaCompacta([] { return TabelaDeCodigos<TIndicador>("TIndicador", {
    {TIndicador::tiSim, "1"},
    {TIndicador::tiNao, "0"},
}); });
static_assert(kIndicador.EmOrdem());

inline constexpr auto kIndicadorEx = TabelaCompacta([] { return TabelaDeCodigos<TIndicadorEx>("TIndicadorEx", {
    {TIndicadorEx::tieNenhum, ""},
    {TIndicadorEx::tieSim, "1"},
    {TIndicadorEx::tieNao, "0"},
}); });
static_assert(kIndicadorEx.EmOrdem());

inline constexpr auto kTipoNFe = TabelaCompacta([] { return TabelaDeCodigos<TTipoNFe>("TTipoNFe", {
    {TTipoNFe::tnEntrada, "0"},
    {TTipoNFe::tnSaida, "1"},
}); });
static_assert(kTipoNFe.EmOrdem());

inline constexpr auto kOrigemMercadoria = TabelaCompacta([] { return TabelaDeCodigos<TOrigemMercadoria>("TOrigemMercadoria", {
    {TOrigemMercadoria::oeNacional, "0"},
    {TOrigemMercadoria::oeEstrangeiraImportacaoDireta, "1"},
    {TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil, "2"},
    {TOrigemMercadoria::oeNacionalConteudoImportacaoSuperior40, "3"},
    {TOrigemMercadoria::oeNacionalProcessosBasicos, "4"},
    {TOrigemMercadoria::oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {TOrigemMercadoria::oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {TOrigemMercadoria::oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {TOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70, "8"},
    {TOrigemMercadoria::oeReservadoParaUsoFuturo, "9"},
    {TOrigemMercadoria::oeVazio, ""},
}); });
static_assert(kOrigemMercadoria.EmOrdem());

inline constexpr auto kCSOSNIcms = TabelaCompacta([] { return TabelaDeCodigos<TCSOSNIcms>("TCSOSNIcms", {
    {TCSOSNIcms::csosnVazio, ""},
    {TCSOSNIcms::csosn101, "101"},
    {TCSOSNIcms::csosn102, "102"},
    {TCSOSNIcms::csosn103, "103"},
    {TCSOSNIcms::csosn201, "201"},
    {TCSOSNIcms::csosn202, "202"},
    {TCSOSNIcms::csosn203, "203"},
    {TCSOSNIcms::csosn300, "300"},
    {TCSOSNIcms::csosn400, "400"},
    {TCSOSNIcms::csosn500, "500"},
    {TCSOSNIcms::csosn900, "900"},
}); });
static_assert(kCSOSNIcms.EmOrdem());

inline constexpr auto kCSTPis = TabelaCompacta([] { return TabelaDeCodigos<TCSTPis>("TCSTPis", {
    {TCSTPis::pis01, "01"}, {TCSTPis::pis02, "02"}, {TCSTPis::pis03, "03"}, {TCSTPis::pis04, "04"},
    {TCSTPis::pis05, "05"}, {TCSTPis::pis06, "06"}, {TCSTPis::pis07, "07"}, {TCSTPis::pis08, "08"},
    {TCSTPis::pis09, "09"}, {TCSTPis::pis49, "49"}, {TCSTPis::pis50, "50"}, {TCSTPis::pis51, "51"},
    {TCSTPis::pis52, "52"}, {TCSTPis::pis53, "53"}, {TCSTPis::pis54, "54"}, {TCSTPis::pis55, "55"},
    {TCSTPis::pis56, "56"}, {TCSTPis::pis60, "60"}, {TCSTPis::pis61, "61"}, {TCSTPis::pis62, "62"},
    {TCSTPis::pis63, "63"}, {TCSTPis::pis64, "64"}, {TCSTPis::pis65, "65"}, {TCSTPis::pis66, "66"},
    {TCSTPis::pis67, "67"}, {TCSTPis::pis70, "70"}, {TCSTPis::pis71, "71"}, {TCSTPis::pis72, "72"},
    {TCSTPis::pis73, "73"}, {TCSTPis::pis74, "74"}, {TCSTPis::pis75, "75"}, {TCSTPis::pis98, "98"},
    {TCSTPis::pis99, "99"},
}); });
static_assert(kCSTPis.EmOrdem());

inline constexpr auto kCSTCofins = TabelaCompacta([] { return TabelaDeCodigos<TCSTCofins>("TCSTCofins", {
    {TCSTCofins::cof01, "01"}, {TCSTCofins::cof02, "02"}, {TCSTCofins::cof03, "03"},
    {TCSTCofins::cof04, "04"}, {TCSTCofins::cof05, "05"}, {TCSTCofins::cof06, "06"},
    {TCSTCofins::cof07, "07"}, {TCSTCofins::cof08, "08"}, {TCSTCofins::cof09, "09"},
    {TCSTCofins::cof49, "49"}, {TCSTCofins::cof50, "50"}, {TCSTCofins::cof51, "51"},
    {TCSTCofins::cof52, "52"}, {TCSTCofins::cof53, "53"}, {TCSTCofins::cof54, "54"},
    {TCSTCofins::cof55, "55"}, {TCSTCofins::cof56, "56"}, {TCSTCofins::cof60, "60"},
    {TCSTCofins::cof61, "61"}, {TCSTCofins::cof62, "62"}, {TCSTCofins::cof63, "63"},
    {TCSTCofins::cof64, "64"}, {TCSTCofins::cof65, "65"}, {TCSTCofins::cof66, "66"},
    {TCSTCofins::cof67, "67"}, {TCSTCofins::cof70, "70"}, {TCSTCofins::cof71, "71"},
    {TCSTCofins::cof72, "72"}, {TCSTCofins::cof73, "73"}, {TCSTCofins::cof74, "74"},
    {TCSTCofins::cof75, "75"}, {TCSTCofins::cof98, "98"}, {TCSTCofins::cof99, "99"},
}); });
static_assert(kCSTCofins.EmOrdem());

inline constexpr auto kTipoRodado = TabelaCompacta([] { return TabelaDeCodigos<TTipoRodado>("TTipoRodado", {
    {TTipoRodado::trNaoAplicavel, "00"},
    {TTipoRodado::trTruck, "01"},
    {TTipoRodado::trToco, "02"},
    {TTipoRodado::trCavaloMecanico, "03"},
    {TTipoRodado::trVAN, "04"},
    {TTipoRodado::trUtilitario, "05"},
    {TTipoRodado::trOutros, "06"},
}); });
static_assert(kTipoRodado.EmOrdem());

inline constexpr auto kTipoCarroceria = TabelaCompacta([] { return TabelaDeCodigos<TTipoCarroceria>("TTipoCarroceria", {
    {TTipoCarroceria::tcNaoAplicavel, "00"},
    {TTipoCarroceria::tcAberta, "01"},
    {TTipoCarroceria::tcFechada, "02"},
    {TTipoCarroceria::tcGraneleira, "03"},
    {TTipoCarroceria::tcPortaContainer, "04"},
    {TTipoCarroceria::tcSider, "05"},
}); });
static_assert(kTipoCarroceria.EmOrdem());

inline constexpr auto kTpIntegra = TabelaCompacta([] { return TabelaDeCodigos<TtpIntegra>("TtpIntegra", {
    {TtpIntegra::tiNaoInformado, ""},
    {TtpIntegra::tiPagIntegrado, "1"},
    {TtpIntegra::tiPagNaoIntegrado, "2"},
}); });
static_assert(kTpIntegra.EmOrdem());

inline constexpr auto kUnidTransp = TabelaCompacta([] { return TabelaDeCodigos<TUnidTransp>("TUnidTransp", {
    {TUnidTransp::utRodoTracao, "1"},
    {TUnidTransp::utRodoReboque, "2"},
    {TUnidTransp::utNavio, "3"},
    {TUnidTransp::utBalsa, "4"},
    {TUnidTransp::utAeronave, "5"},
    {TUnidTransp::utVagao, "6"},
    {TUnidTransp::utOutros, "7"},
}); });
static_assert(kUnidTransp.EmOrdem());

inline constexpr auto kUnidCarga = TabelaCompacta([] { return TabelaDeCodigos<TUnidCarga>("TUnidCarga", {
    {TUnidCarga::ucContainer, "1"},
    {TUnidCarga::ucULD, "2"},
    {TUnidCarga::ucPallet, "3"},
    {TUnidCarga::ucOutros, "4"},
}); });
static_assert(kUnidCarga.EmOrdem());

inline constexpr auto kTpProp = TabelaCompacta([] { return TabelaDeCodigos<TtpProp>("TtpProp", {
    {TtpProp::tpTACAgregado, "0"},
    {TtpProp::tpTACIndependente, "1"},
    {TtpProp::tpOutros, "2"},
}); });
static_assert(kTpProp.EmOrdem());

// The description of a unit is its printed abbreviation.
inline constexpr auto kUnidMed = TabelaCompacta([] { return TabelaDeCodigos<TUnidMed>("TUnidMed", {
    {TUnidMed::uM3, "00", "M3"},
    {TUnidMed::uKG, "01", "KG"},
    {TUnidMed::uTON, "02", "TON"},
    {TUnidMed::uUNIDADE, "03", "UND"},
    {TUnidMed::uLITROS, "04", "LT"},
    {TUnidMed::uMMBTU, "05", "MMBTU"},
}); });
static_assert(kUnidMed.EmOrdem());

inline constexpr auto kTipoNavegacao = TabelaCompacta([] { return TabelaDeCodigos<TTipoNavegacao>("TTipoNavegacao", {
    {TTipoNavegacao::tnInterior, "0"},
    {TTipoNavegacao::tnCabotagem, "1"},
}); });
static_assert(kTipoNavegacao.EmOrdem());

inline constexpr auto kIndIEDest = TabelaCompacta([] { return TabelaDeCodigos<TindIEDest>("TindIEDest", {
    {TindIEDest::inContribuinte, "1"},
    {TindIEDest::inIsento, "2"},
    {TindIEDest::inNaoContribuinte, "9"},
}); });
static_assert(kIndIEDest.EmOrdem());

inline constexpr auto kRegTribISSQN = TabelaCompacta([] { return TabelaDeCodigos<TRegTribISSQN>("TRegTribISSQN", {
    {TRegTribISSQN::RTISSMicroempresaMunicipal, "1"},
    {TRegTribISSQN::RTISSEstimativa, "2"},
    {TRegTribISSQN::RTISSSociedadeProfissionais, "3"},
    {TRegTribISSQN::RTISSCooperativa, "4"},
    {TRegTribISSQN::RTISSMEI, "5"},
    {TRegTribISSQN::RTISSMEEPP, "6"},
    {TRegTribISSQN::RTISSNenhum, "0"},
}); });
static_assert(kRegTribISSQN.EmOrdem());

inline constexpr auto kIndIncentivo = TabelaCompacta([] { return TabelaDeCodigos<TindIncentivo>("TindIncentivo", {
    {TindIncentivo::iiSim, "1"},
    {TindIncentivo::iiNao, "2"},
}); });
static_assert(kIndIncentivo.EmOrdem());

inline constexpr auto kTpEnteGov = TabelaCompacta([] { return TabelaDeCodigos<TtpEnteGov>("TtpEnteGov", {
    {TtpEnteGov::tcgNenhum, ""},
    {TtpEnteGov::tcgUniao, "1"},
    {TtpEnteGov::tcgEstados, "2"},
    {TtpEnteGov::tcgDistritoFederal, "3"},
    {TtpEnteGov::tcgMunicipios, "4"},
    {TtpEnteGov::tcConsorcioPublico, "5"},
    {TtpEnteGov::tcComiteGestorIBS, "6"},
}); });
static_assert(kTpEnteGov.EmOrdem());

inline constexpr auto kTpOperGov = TabelaCompacta([] { return TabelaDeCodigos<TtpOperGov>("TtpOperGov", {
    {TtpOperGov::togNenhum, ""},
    {TtpOperGov::togFornecimento, "1"},
    {TtpOperGov::togRecebimentoPag, "2"},
    {TtpOperGov::togFornecimentoPagRealizado, "3"},
    {TtpOperGov::togRecebimentoPagFornecPosterior, "4"},
}); });
static_assert(kTpOperGov.EmOrdem());

inline constexpr auto kCSTIBSCBS = TabelaCompacta([] { return TabelaDeCodigos<TCSTIBSCBS>("TCSTIBSCBS", {
    {TCSTIBSCBS::cstNenhum, ""}, {TCSTIBSCBS::cst000, "000"}, {TCSTIBSCBS::cst010, "010"},
    {TCSTIBSCBS::cst011, "011"}, {TCSTIBSCBS::cst200, "200"}, {TCSTIBSCBS::cst220, "220"},
    {TCSTIBSCBS::cst221, "221"}, {TCSTIBSCBS::cst222, "222"}, {TCSTIBSCBS::cst400, "400"},
    {TCSTIBSCBS::cst410, "410"}, {TCSTIBSCBS::cst510, "510"}, {TCSTIBSCBS::cst515, "515"},
    {TCSTIBSCBS::cst550, "550"}, {TCSTIBSCBS::cst620, "620"}, {TCSTIBSCBS::cst800, "800"},
    {TCSTIBSCBS::cst810, "810"}, {TCSTIBSCBS::cst811, "811"}, {TCSTIBSCBS::cst820, "820"},
    {TCSTIBSCBS::cst830, "830"},
}); });
static_assert(kCSTIBSCBS.EmOrdem());

inline constexpr auto kCCredPres = TabelaCompacta([] { return TabelaDeCodigos<TcCredPres>("TcCredPres", {
    {TcCredPres::cpNenhum, ""},
    {TcCredPres::cp01, "01"},
    {TcCredPres::cp02, "02"},
    {TcCredPres::cp03, "03"},
    {TcCredPres::cp04, "04"},
    {TcCredPres::cp05, "05"},
    {TcCredPres::cp06, "06"},
    {TcCredPres::cp07, "07"},
    {TcCredPres::cp08, "08"},
    {TcCredPres::cp09, "09"},
    {TcCredPres::cp10, "10"},
    {TcCredPres::cp11, "11"},
    {TcCredPres::cp12, "12"},
    {TcCredPres::cp13, "13"},
}); });
static_assert(kCCredPres.EmOrdem());

inline constexpr auto kIndAceitacao = TabelaCompacta([] { return TabelaDeCodigos<TIndAceitacao>("TIndAceitacao", {
    {TIndAceitacao::iaNaoAceite, "0"},
    {TIndAceitacao::iaAceite, "1"},
}); });
static_assert(kIndAceitacao.EmOrdem());

inline constexpr auto kIndRatISSQN = TabelaCompacta([] { return TabelaDeCodigos<TindRatISSQN>("TindRatISSQN", {
    {TindRatISSQN::irSim, "S"},
    {TindRatISSQN::irNao, "N"},
}); });
static_assert(kIndRatISSQN.EmOrdem());

inline constexpr auto kIndRegra = TabelaCompacta([] { return TabelaDeCodigos<TindRegra>("TindRegra", {
    {TindRegra::irArredondamento, "A"},
    {TindRegra::irTruncamento, "T"},
}); });
static_assert(kIndRegra.EmOrdem());

inline constexpr auto kSituacaoDFe = TabelaCompacta([] { return TabelaDeCodigos<TSituacaoDFe>("TSituacaoDFe", {
    {TSituacaoDFe::snAutorizado, "1"},
    {TSituacaoDFe::snDenegado, "2"},
    {TSituacaoDFe::snCancelado, "3"},
    {TSituacaoDFe::snEncerrado, "4"},
}); });
static_assert(kSituacaoDFe.EmOrdem());

inline constexpr auto kCodigoMP = TabelaCompacta([] { return TabelaDeCodigos<TCodigoMP>("TCodigoMP", {
    {TCodigoMP::mpDinheiro, "01", "Dinheiro"},
    {TCodigoMP::mpCheque, "02", "Cheque"},
    {TCodigoMP::mpCartaodeCredito, "03", "Cartão de Crédito"},
    {TCodigoMP::mpCartaodeDebito, "04", "Cartão de Débito"},
    {TCodigoMP::mpCreditoLoja, "05", "Crédito Loja"},
    {TCodigoMP::mpValeAlimentacao, "10", "Vale Alimentação"},
    {TCodigoMP::mpValeRefeicao, "11", "Vale Refeição"},
    {TCodigoMP::mpValePresente, "12", "Vale Presente"},
    {TCodigoMP::mpValeCombustivel, "13", "Vale Combustível"},
    {TCodigoMP::mpBoletoBancario, "15", "Boleto Bancário"},
    {TCodigoMP::mpDepositoBancario, "16", "Depósito Bancário"},
    {TCodigoMP::mpPagamentoInstantaneo, "17", "Pagamento Instantâneo (PIX)"},
    {TCodigoMP::mpTransfBancario, "18", "Transferência Bancária"},
    {TCodigoMP::mpProgramaFidelidade, "19", "Programa de Fidelidade"},
    {TCodigoMP::mpSemPagamento, "90", "Sem Pagamento"},
    {TCodigoMP::mpOutros, "99", "Outros"},
}); });
static_assert(kCodigoMP.EmOrdem());

// The regime codes: "3" (normal regime, older code) reads as the normal regime too, and is the
// code the normal regime is written with.
inline constexpr auto kRegTrib = TabelaCompacta([] { return TabelaDeCodigos<TRegTrib>("TRegTrib", {
    {TRegTrib::RTRegimeNormal, "0"},
    {TRegTrib::RTSimplesNacional, "1"},
    {TRegTrib::RTRegimeNormal, "3"},
}); });

// A CST of ICMS has a code to write and a code to read: the sharing (Part) and passing-on
// (Rep) situations and the tax due to another state write their plain code but read from a
// code of their own. The older conversions and the descriptions know only the situations
// marked as such (the first 25 and the sharing one of CST 20). The rows below are the one list;
// the code tables of each direction are made from it.
struct TEntradaCSTIcms {
  TCSTIcms valor;
  std::string_view tag;
  std::string_view texto;
  std::string_view descricao;
  bool antiga;
};

inline constexpr std::array<TEntradaCSTIcms, 34> kCSTIcmsLinhas{{
    {TCSTIcms::cstVazio, "", "", "VAZIO", true},
    {TCSTIcms::cst00, "00", "00", "00 - TRIBUTAÇÃO NORMAL DO ICMS", true},
    {TCSTIcms::cst10, "10", "10", "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
     true},
    {TCSTIcms::cst20, "20", "20", "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS", true},
    {TCSTIcms::cst30, "30", "30",
     "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", true},
    {TCSTIcms::cst40, "40", "40", "40 - ICMS ISENÇÃO", true},
    {TCSTIcms::cst41, "41", "41", "41 - ICMS NÃO TRIBUTADO", true},
    {TCSTIcms::cst45, "45", "45", "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO", true},
    {TCSTIcms::cst50, "50", "50", "50 - ICMS SUSPENSÃO", true},
    {TCSTIcms::cst51, "51", "51", "51 - ICMS DIFERIDO", true},
    {TCSTIcms::cst60, "60", "60", "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA", true},
    {TCSTIcms::cst70, "70", "70",
     "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", true},
    {TCSTIcms::cst80, "80", "80",
     "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST", true},
    {TCSTIcms::cst81, "81", "81", "81 - ICMS DEVIDO À OUTRA UF", true},
    {TCSTIcms::cst90, "90", "90", "90 - ICMS OUTROS", true},
    {TCSTIcms::cstICMSOutraUF, "90", "91",
     "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE", true},
    {TCSTIcms::cstICMSSN, "SN", "SN", "90 - SIMPLES NACIONAL", true},
    {TCSTIcms::cstPart10, "10", "10part",
     "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA", true},
    {TCSTIcms::cstPart90, "90", "90part", "90 - OUTROS - PARTILHA", true},
    {TCSTIcms::cstRep41, "41", "41rep", "41 - NÃO TRIBUTADO - REPASSE", true},
    {TCSTIcms::cstRep60, "60", "60rep",
     "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE", true},
    {TCSTIcms::cst02, "02", "02", "02 - Tributação monofásica própria sobre combustíveis", true},
    {TCSTIcms::cst15, "15", "15",
     "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis",
     true},
    {TCSTIcms::cst53, "53", "53",
     "53 - Tributação monofásica sobre combustíveis com recolhimento diferido", true},
    {TCSTIcms::cst61, "61", "61",
     "61 - Tributação monofásica sobre combustíveis cobrada anteriormente", true},
    {TCSTIcms::cst01, "01", "01", "", false},
    {TCSTIcms::cst12, "12", "12", "", false},
    {TCSTIcms::cst13, "13", "13", "", false},
    {TCSTIcms::cst14, "14", "14", "", false},
    {TCSTIcms::cst21, "21", "21", "", false},
    {TCSTIcms::cst72, "72", "72", "", false},
    {TCSTIcms::cst73, "73", "73", "", false},
    {TCSTIcms::cst74, "74", "74", "", false},
    {TCSTIcms::cstPart20, "20", "20part", "20 - COM REDUÇÃO DE BASE DE CÁLCULO - PARTILHA", true},
}};

// The code table of the CST rows with the chosen code column and their descriptions.
template <std::string_view TEntradaCSTIcms::*Coluna>
constexpr auto TabelaCSTIcms() {
  TLinhaCodigo<TCSTIcms> linhas[kCSTIcmsLinhas.size()]{};
  for (std::size_t i = 0; i < kCSTIcmsLinhas.size(); ++i)
    linhas[i] = {kCSTIcmsLinhas[i].valor, kCSTIcmsLinhas[i].*Coluna, kCSTIcmsLinhas[i].descricao};
  return TabelaDeCodigos<TCSTIcms>("TCSTIcms", linhas);
}

// Read with the own codes ("91", "10part"...); written with the plain codes.
inline constexpr auto kCSTIcms = TabelaCompacta([] { return TabelaCSTIcms<&TEntradaCSTIcms::texto>(); });
inline constexpr auto kCSTIcmsTag = TabelaCompacta([] { return TabelaCSTIcms<&TEntradaCSTIcms::tag>(); });
static_assert(kCSTIcms.EmOrdem() && kCSTIcmsTag.EmOrdem());

// The older tables: only the situations marked as known to the older conversions.
constexpr bool CSTIcmsAntigo(TCSTIcms valor) { return kCSTIcmsLinhas[detail::Ordinal(valor)].antiga; }
inline constexpr auto kCSTIcmsAntiga = TabelaCompacta([] { return kCSTIcms.Expandida().Selecao<26>(CSTIcmsAntigo); });
inline constexpr auto kCSTIcmsTagAntiga = TabelaCompacta([] { return kCSTIcmsTag.Expandida().Selecao<26>(CSTIcmsAntigo); });

// The event codes (tpEvento) in value order, with the name that stands for an event type in
// words (folder names of downloaded events); an empty name where the type has none.
inline constexpr auto kTipoEvento = TabelaCompacta([] { return TabelaDeCodigos<TOrvoTipoEvento>("TOrvoTipoEvento", {
    {TOrvoTipoEvento::teNaoMapeado, "-99999", "NaoMapeado"},
    {TOrvoTipoEvento::teCCe, "110110", "CCe"},
    {TOrvoTipoEvento::teCancelamento, "110111", "Cancelamento"},
    {TOrvoTipoEvento::teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
    {TOrvoTipoEvento::teManifDestCiencia, "210210", "ManifDestCiencia"},
    {TOrvoTipoEvento::teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
    {TOrvoTipoEvento::teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
    {TOrvoTipoEvento::teEncerramento, "110112", "Encerramento"},
    {TOrvoTipoEvento::teEPEC, "110113", "EPEC"},
    {TOrvoTipoEvento::teInclusaoCondutor, "110114", "InclusaoCondutor"},
    {TOrvoTipoEvento::teMultiModal, "110160", "MultiModal"},
    {TOrvoTipoEvento::teRegistroPassagem, "310620", "RegistroPassagem"},
    {TOrvoTipoEvento::teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
    {TOrvoTipoEvento::teEPECNFe, "110140", "EPECNFe"},
    {TOrvoTipoEvento::teRegistroCTe, "610600", "RegistroCTe"},
    {TOrvoTipoEvento::teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
    {TOrvoTipoEvento::teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
    {TOrvoTipoEvento::teCTeCancelado, "610601", "CTeCancelado"},
    {TOrvoTipoEvento::teMDFeCancelado, "610611", "MDFeCancelado"},
    {TOrvoTipoEvento::teVistoriaSuframa, "990900", "VistoriaSuframa"},
    {TOrvoTipoEvento::tePedProrrog1, "111500", "PedProrrog1"},
    {TOrvoTipoEvento::tePedProrrog2, "111501", "PedProrrog2"},
    {TOrvoTipoEvento::teCanPedProrrog1, "111502", "CanPedProrrog1"},
    {TOrvoTipoEvento::teCanPedProrrog2, "111503", "CanPedProrrog2"},
    {TOrvoTipoEvento::teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
    {TOrvoTipoEvento::teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
    {TOrvoTipoEvento::teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
    {TOrvoTipoEvento::teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
    {TOrvoTipoEvento::teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
    {TOrvoTipoEvento::teConfInternalizacao, "990910", "ConfInternalizacao"},
    {TOrvoTipoEvento::teCTeAutorizado, "000000", "CTeAutorizado"},
    {TOrvoTipoEvento::teMDFeAutorizado, "610610", "MDFeAutorizado"},
    {TOrvoTipoEvento::tePrestDesacordo, "610110", "PrestDesacordo"},
    {TOrvoTipoEvento::teGTV, "110170", "GTV"},
    {TOrvoTipoEvento::teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
    {TOrvoTipoEvento::teNaoEmbarque, "110115", "NaoEmbarque"},
    {TOrvoTipoEvento::teMDFeCancelado2, "310611", "MDFeCancelado2"},
    {TOrvoTipoEvento::teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
    {TOrvoTipoEvento::teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
    {TOrvoTipoEvento::teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
    {TOrvoTipoEvento::teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
    {TOrvoTipoEvento::teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
    {TOrvoTipoEvento::teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
    {TOrvoTipoEvento::teAutCteComplementar, "240130", "AutCteComplementar"},
    {TOrvoTipoEvento::teCancCteComplementar, "240131", "CancCteComplementar"},
    {TOrvoTipoEvento::teCTeSubstituicao, "240140", "CTeSubstituicao"},
    {TOrvoTipoEvento::teCTeAnulacao, "240150", "CTeAnulacao"},
    {TOrvoTipoEvento::teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
    {TOrvoTipoEvento::teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
    {TOrvoTipoEvento::teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
    {TOrvoTipoEvento::teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
    {TOrvoTipoEvento::teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
    {TOrvoTipoEvento::teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
    {TOrvoTipoEvento::teCancSubst, "110112", "CancelamentoPorSubstituicao"},
    {TOrvoTipoEvento::teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
    {TOrvoTipoEvento::teComprEntrega, "110180", ""},
    {TOrvoTipoEvento::teCancComprEntrega, "110181", ""},
    {TOrvoTipoEvento::teInclusaoDFe, "110115", ""},
    {TOrvoTipoEvento::teAutorizadoSubstituicao, "240140", ""},
    {TOrvoTipoEvento::teAutorizadoAjuste, "240150", ""},
    {TOrvoTipoEvento::teLiberacaoPrazoCancelado, "240170", ""},
    {TOrvoTipoEvento::tePagamentoOperacao, "110116", ""},
    {TOrvoTipoEvento::teExcessoBagagem, "110117", "ExcessoBagagem"},
    {TOrvoTipoEvento::teEncerramentoFisco, "310112", "EncerramentoFisco"},
    {TOrvoTipoEvento::teComprEntregaNFe, "110130", "ComprEntregaNFe"},
    {TOrvoTipoEvento::teCancComprEntregaNFe, "110131", "CancComprEntregaNFe"},
    {TOrvoTipoEvento::teAtorInteressadoNFe, "110150", "AtorInteressadoNFe"},
    {TOrvoTipoEvento::teComprEntregaCTe, "610130", "ComprEntregaCTe"},
    {TOrvoTipoEvento::teCancComprEntregaCTe, "610131", "CancComprEntregaCTe"},
    {TOrvoTipoEvento::teConfirmaServMDFe, "110117", ""},
    {TOrvoTipoEvento::teAlteracaoPagtoServMDFe, "110118", ""},
    {TOrvoTipoEvento::teCancPrestDesacordo, "610111", "CancPrestDesacordo"},
    {TOrvoTipoEvento::teInsucessoEntregaCTe, "110190", "InsucessoEntregaCTe"},
    {TOrvoTipoEvento::teCancInsucessoEntregaCTe, "110191", "CancInsucessoEntregaCTe"},
    {TOrvoTipoEvento::teInsucessoEntregaNFe, "110192", ""},
    {TOrvoTipoEvento::teCancInsucessoEntregaNFe, "110193", ""},
    {TOrvoTipoEvento::teConcFinanceira, "110750", "ConcFinanceira"},
    {TOrvoTipoEvento::teCancConcFinanceira, "110751", "CancConcFinanceira"},
    {TOrvoTipoEvento::teRegistroPassagemMDFe, "510630", "RegistroPassagemMDFe"},
    {TOrvoTipoEvento::teCancGenerico, "110001", "CancGenerico"},
    {TOrvoTipoEvento::tePagIntegLibCredPresAdq, "112110", "PagIntegLibCredPresAdq"},
    {TOrvoTipoEvento::teImporALCZFM, "112120", "ImporALCZFM"},
    {TOrvoTipoEvento::tePerecPerdaRouboFurtoTranspContratFornec, "112130",
     "PerecPerdaRouboFurtoTranspContratFornec"},
    {TOrvoTipoEvento::teFornecNaoRealizPagAntec, "112140", "FornecNaoRealizPagAntec"},
    {TOrvoTipoEvento::teSolicApropCredPres, "211110", "SolicApropCredPres"},
    {TOrvoTipoEvento::teDestItemConsPessoal, "211120", "DestItemConsPessoal"},
    {TOrvoTipoEvento::tePerecPerdaRouboFurtoTranspContratAqu, "211124",
     "PerecPerdaRouboFurtoTranspContratAqu"},
    {TOrvoTipoEvento::teAceiteDebitoApuracaoNotaCredito, "211128",
     "AceiteDebitoApuracaoNotaCredito"},
    {TOrvoTipoEvento::teImobilizacaoItem, "211130", "ImobilizacaoItem"},
    {TOrvoTipoEvento::teSolicApropCredCombustivel, "211140", "SolicApropCredCombustivel"},
    {TOrvoTipoEvento::teSolicApropCredBensServicos, "211150", "SolicApropCredBensServicos"},
    {TOrvoTipoEvento::teManifPedTransfCredIBSSucessao, "212110", "ManifPedTransfCredIBSSucessao"},
    {TOrvoTipoEvento::teManifPedTransfCredCBSSucessao, "212120", "ManifPedTransfCredCBSSucessao"},
    {TOrvoTipoEvento::teAtualizacaoDataPrevisaoEntrega, "112150", "AtualizacaoDataPrevisaoEntrega"},
    {TOrvoTipoEvento::teVinculoPgto, "110300", "VinculoPagamento"},
    {TOrvoTipoEvento::teCancVinculoPgto, "110301", "CancVinculoPgto"},
}); });
static_assert(kTipoEvento.EmOrdem());

// The federative units: abbreviation and IBGE state code.
struct TEntradaUF {
  std::string_view sigla;
  int codigo;
};

inline constexpr std::array<TEntradaUF, 27> kUFs{{
    {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
    {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
    {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
    {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
}};

// The value names of TSchemaDFe, in value order: distribution replies name schemas by them.
inline constexpr std::array<std::string_view, 16> kNomesSchemaDFe{
    "schresNFe",  "schresEvento",     "schprocNFe",        "schprocEventoNFe",
    "schresCTe",  "schprocCTe",       "schprocCTeOS",      "schprocEventoCTe",
    "schresMDFe", "schprocMDFe",      "schprocEventoMDFe", "schresBPe",
    "schprocBPe", "schprocEventoBPe", "schprocGTVe",       "schprocCTeSimp",
};

}  // namespace orvo::dfe::tabelas
