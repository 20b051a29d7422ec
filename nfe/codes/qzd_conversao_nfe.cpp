// nfe/codes/qzd_conversao_nfe.cpp — the code tables of the NF-e fields, their printed
// labels, and the service, schema and event-type tables of the family.
#include "nfe/codes/qzd_conversao_nfe.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <span>

#include "dfe/evento_nfe.h"
#include "dfe/qzd_conversao.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::nfe {

namespace {

// The "no code" value of the enumerations that allow it.
template <class E>
constexpr E Ausente() {
  return static_cast<E>(kAusente);
}

// ---- Identification and references ---------------------------------------------------

constexpr auto kFinNFe = dfe::TabelaCompacta([] {
  using enum TqzdFinalidadeNFe;
  return dfe::TabelaDeCodigos<TqzdFinalidadeNFe>("TqzdFinalidadeNFe", {
      {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}, {fnCredito, "5"},
      {fnDebito, "6"},
  });
});

constexpr auto kIdDest = dfe::TabelaCompacta([] {
  using enum TqzdDestinoOperacao;
  return dfe::TabelaDeCodigos<TqzdDestinoOperacao>("TqzdDestinoOperacao", {
      {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"},
  });
});

constexpr auto kIndFinal = dfe::TabelaCompacta([] {
  using enum TqzdConsumidorFinal;
  return dfe::TabelaDeCodigos<TqzdConsumidorFinal>("TqzdConsumidorFinal", {
      {cfNao, "0"}, {cfConsumidorFinal, "1"},
  });
});

constexpr auto kIndPres = dfe::TabelaCompacta([] {
  using enum TqzdPresencaComprador;
  return dfe::TabelaDeCodigos<TqzdPresencaComprador>("TqzdPresencaComprador", {
      {pcNao, "0"}, {pcPresencial, "1"}, {pcInternet, "2"}, {pcTeleatendimento, "3"},
      {pcEntregaDomicilio, "4"}, {pcPresencialForaEstabelecimento, "5"}, {pcOutros, "9"},
  });
});

constexpr auto kIndIntermed = dfe::TabelaCompacta([] {
  using enum TindIntermed;
  return dfe::TabelaDeCodigos<TindIntermed>("TindIntermed", {
      {iiSemOperacao, ""}, {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"},
  });
});

// One table serves both forms of the payment indicator.
constexpr auto kIndPag = dfe::TabelaCompacta([] {
  using enum TqzdIndicadorPagamento;
  return dfe::TabelaDeCodigos<TqzdIndicadorPagamento>("TqzdIndicadorPagamento", {
      {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""},
  });
});

constexpr auto kTpNFDebito = dfe::TabelaCompacta([] {
  using enum TtpNFDebito;
  return dfe::TabelaDeCodigos<TtpNFDebito>("TtpNFDebito", {
      {tdNenhum, ""}, {tdTransferenciaCreditoCooperativa, "01"}, {tdAnulacao, "02"},
      {tdDebitosNaoProcessadas, "03"}, {tdMultaJuros, "04"}, {tdTransferenciaCreditoSucessao, "05"},
      {tdPagamentoAntecipado, "06"}, {tdPerdaEmEstoque, "07"}, {tdDesenquadramentodoSN, "08"},
  });
});

constexpr auto kTpNFCredito = dfe::TabelaCompacta([] {
  using enum TtpNFCredito;
  return dfe::TabelaDeCodigos<TtpNFCredito>("TtpNFCredito", {
      {tcNenhum, ""}, {tcMultaJuros, "01"}, {tcApropriacaoCreditoPresumido, "02"},
      {tcRetorno, "03"}, {tcReducaoValores, "04"}, {tcTransferenciaCreditoSucessao, "05"},
      {tcRetornoRecusaParcial, "06"},
  });
});

// The strict forms write by ordinal: their rows are in value order.
static_assert(kIndPag.EmOrdem() && kTpNFDebito.EmOrdem() && kTpNFCredito.EmOrdem());

constexpr auto kModRefECF = dfe::TabelaCompacta([] {
  using enum TqzdECFModRef;
  return dfe::TabelaDeCodigos<TqzdECFModRef>("TqzdECFModRef", {
      {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"},
  });
});

// ---- Issuer --------------------------------------------------------------------------

// The empty code comes first: an absent CRT reads as the normal regime, which is also the
// value of an unknown code.
constexpr auto kCRT = dfe::TabelaCompacta([] {
  using enum TqzdCRT;
  return dfe::TabelaDeCodigos<TqzdCRT>("TqzdCRT", {
      {crtRegimeNormal, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"},
      {crtRegimeNormal, "3"}, {crtMEI, "4"},
  });
});

// ---- Items and products --------------------------------------------------------------

constexpr auto kIndTot = dfe::TabelaCompacta([] {
  using enum TqzdIndicadorTotal;
  return dfe::TabelaDeCodigos<TqzdIndicadorTotal>("TqzdIndicadorTotal", {
      {itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"},
  });
});

constexpr auto kIndEscala = dfe::TabelaCompacta([] {
  using enum TqzdIndEscala;
  return dfe::TabelaDeCodigos<TqzdIndEscala>("TqzdIndEscala", {
      {ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""},
  });
});

constexpr auto kTpCredPresIBSZFM = dfe::TabelaCompacta([] {
  using enum TTpCredPresIBSZFM;
  return dfe::TabelaDeCodigos<TTpCredPresIBSZFM>("TTpCredPresIBSZFM", {
      {tcpNenhum, ""}, {tcpSemCredito, "0"}, {tcpBensConsumoFinal, "1"}, {tcpBensCapital, "2"},
      {tcpBensIntermediarios, "3"}, {tcpBensInformaticaOutros, "4"},
  });
});

constexpr auto kTpViaTransp = dfe::TabelaCompacta([] {
  using enum TqzdTipoViaTransp;
  return dfe::TabelaDeCodigos<TqzdTipoViaTransp>("TqzdTipoViaTransp", {
      {tvMaritima, "1"}, {tvFluvial, "2"}, {tvLacustre, "3"}, {tvAerea, "4"}, {tvPostal, "5"},
      {tvFerroviaria, "6"}, {tvRodoviaria, "7"}, {tvConduto, "8"}, {tvMeiosProprios, "9"},
      {tvEntradaSaidaFicta, "10"}, {tvCourier, "11"}, {tvEmMaos, "12"}, {tvPorReboque, "13"},
  });
});

constexpr auto kTpIntermedio = dfe::TabelaCompacta([] {
  using enum TqzdTipoIntermedio;
  return dfe::TabelaDeCodigos<TqzdTipoIntermedio>("TqzdTipoIntermedio", {
      {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"},
  });
});

constexpr auto kTpOP = dfe::TabelaCompacta([] {
  using enum TqzdTipoOperacao;
  return dfe::TabelaDeCodigos<TqzdTipoOperacao>("TqzdTipoOperacao", {
      {toVendaConcessionaria, "1", "1-VENDA CONCESSIONÁRIA"},
      {toFaturamentoDireto, "2", "2-FAT. DIRETO CONS. FINAL"},
      {toVendaDireta, "3", "3-VENDA DIRETA"},
      {toOutros, "0", "0-OUTROS"},
  });
});

constexpr auto kCondVeic = dfe::TabelaCompacta([] {
  using enum TqzdCondicaoVeiculo;
  return dfe::TabelaDeCodigos<TqzdCondicaoVeiculo>("TqzdCondicaoVeiculo", {
      {cvAcabado, "1", "1-ACABADO"},
      {cvInacabado, "2", "2-INACABADO"},
      {cvSemiAcabado, "3", "3-SEMI-ACABADO"},
  });
});

constexpr auto kTpArma = dfe::TabelaCompacta([] {
  using enum TqzdTipoArma;
  return dfe::TabelaDeCodigos<TqzdTipoArma>("TqzdTipoArma", {
      {taUsoPermitido, "0", "0-USO PERMITIDO"},
      {taUsoRestrito, "1", "1-USO RESTRITO"},
  });
});

constexpr auto kIndImport = dfe::TabelaCompacta([] {
  using enum TindImport;
  return dfe::TabelaDeCodigos<TindImport>("TindImport", {{iiNacional, "0"}, {iiImportado, "1"}});
});

constexpr auto kTpGuia = dfe::TabelaCompacta([] {
  using enum TtpGuia;
  return dfe::TabelaDeCodigos<TtpGuia>("TtpGuia", {
      {tpgNenhum, ""}, {tpgGTA, "1"}, {tpgTTA, "2"}, {tpgDTA, "3"}, {tpgATV, "4"}, {tpgPTV, "5"},
      {tpgGTV, "6"}, {tpgGuiaFlorestal, "7"},
  });
});

static_assert(kTpCredPresIBSZFM.EmOrdem() && kTpGuia.EmOrdem());

// ---- Item taxes ----------------------------------------------------------------------

constexpr auto kModBC = dfe::TabelaCompacta([] {
  using enum TqzdDeterminacaoBaseIcms;
  return dfe::TabelaDeCodigos<TqzdDeterminacaoBaseIcms>("TqzdDeterminacaoBaseIcms", {
      {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"},
      {dbiValorOperacao, "3"}, {dbiNenhum, ""},
  });
});

constexpr auto kModBCST = dfe::TabelaCompacta([] {
  using enum TqzdDeterminacaoBaseIcmsST;
  return dfe::TabelaDeCodigos<TqzdDeterminacaoBaseIcmsST>("TqzdDeterminacaoBaseIcmsST", {
      {dbisPrecoTabelado, "0"}, {dbisListaNegativa, "1"}, {dbisListaPositiva, "2"},
      {dbisListaNeutra, "3"}, {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"},
      {dbisValordaOperacao, "6"}, {Ausente<TqzdDeterminacaoBaseIcmsST>(), ""},
  });
});

constexpr auto kMotRedAdRem = dfe::TabelaCompacta([] {
  using enum TmotRedAdRem;
  return dfe::TabelaDeCodigos<TmotRedAdRem>("TmotRedAdRem", {
      {motTranspColetivo, "1"}, {motOutros, "9"},
  });
});

constexpr auto kIndSomaPISST = dfe::TabelaCompacta([] {
  using enum TIndSomaPISST;
  return dfe::TabelaDeCodigos<TIndSomaPISST>("TIndSomaPISST", {
      {ispNenhum, ""}, {ispPISSTNaoCompoe, "0"}, {ispPISSTCompoe, "1"},
  });
});

constexpr auto kIndSomaCOFINSST = dfe::TabelaCompacta([] {
  using enum TIndSomaCOFINSST;
  return dfe::TabelaDeCodigos<TIndSomaCOFINSST>("TIndSomaCOFINSST", {
      {iscNenhum, ""}, {iscCOFINSSTNaoCompoe, "0"}, {iscCOFINSSTCompoe, "1"},
  });
});

constexpr auto kCSitTribISSQN = dfe::TabelaCompacta([] {
  using enum TqzdISSQNcSitTrib;
  return dfe::TabelaDeCodigos<TqzdISSQNcSitTrib>("TqzdISSQNcSitTrib", {
      {ISSQNcSitTribVazio, ""}, {ISSQNcSitTribNORMAL, "N"}, {ISSQNcSitTribRETIDA, "R"},
      {ISSQNcSitTribSUBSTITUTA, "S"}, {ISSQNcSitTribISENTA, "I"},
  });
});

constexpr auto kIndISS = dfe::TabelaCompacta([] {
  using enum TqzdindISS;
  return dfe::TabelaDeCodigos<TqzdindISS>("TqzdindISS", {
      {iiExigivel, "1"}, {iiNaoIncidencia, "2"}, {iiIsencao, "3"}, {iiExportacao, "4"},
      {iiImunidade, "5"}, {iiExigSuspDecisaoJudicial, "6"}, {iiExigSuspProcessoAdm, "7"},
  });
});

constexpr auto kMotDesICMS = dfe::TabelaCompacta([] {
  using enum TqzdMotivoDesoneracaoICMS;
  return dfe::TabelaDeCodigos<TqzdMotivoDesoneracaoICMS>("TqzdMotivoDesoneracaoICMS", {
      {mdiTaxi, "1"}, {mdiDeficienteFisico, "2"}, {mdiProdutorAgropecuario, "3"},
      {mdiFrotistaLocadora, "4"}, {mdiDiplomaticoConsular, "5"}, {mdiAmazoniaLivreComercio, "6"},
      {mdiSuframa, "7"}, {mdiVendaOrgaosPublicos, "8"}, {mdiOutros, "9"},
      {mdiDeficienteCondutor, "10"}, {mdiDeficienteNaoCondutor, "11"}, {mdiOrgaoFomento, "12"},
      {mdiOlimpiadaRio2016, "16"}, {mdiSolicitadoFisco, "90"},
      {Ausente<TqzdMotivoDesoneracaoICMS>(), ""},
  });
});

constexpr auto kCSTIPI = dfe::TabelaCompacta([] {
  using enum TqzdCstIpi;
  return dfe::TabelaDeCodigos<TqzdCstIpi>("TqzdCstIpi", {
      {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"},
      {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"},
      {ipi54, "54"}, {ipi55, "55"},
  });
});

// ---- Transport, payment and additional information -----------------------------------

constexpr auto kModFrete = dfe::TabelaCompacta([] {
  using enum TqzdModalidadeFrete;
  return dfe::TabelaDeCodigos<TqzdModalidadeFrete>("TqzdModalidadeFrete", {
      {mfContaEmitente, "0", "0 - REMETENTE"},
      {mfContaDestinatario, "1", "1 - DESTINATARIO"},
      {mfContaTerceiros, "2", "2 - TERCEIROS"},
      {mfProprioRemetente, "3", "3 - PROP/REMT"},
      {mfProprioDestinatario, "4", "4 - PROP/DEST"},
      {mfSemFrete, "9", "9 - SEM FRETE"},
  });
});

constexpr auto kIndProc = dfe::TabelaCompacta([] {
  using enum TqzdIndicadorProcesso;
  return dfe::TabelaDeCodigos<TqzdIndicadorProcesso>("TqzdIndicadorProcesso", {
      {ipSEFAZ, "0", "SEFAZ"},
      {ipJusticaFederal, "1", "JUSTIÇA FEDERAL"},
      {ipJusticaEstadual, "2", "JUSTIÇA ESTADUAL"},
      {ipSecexRFB, "3", "SECEX / RFB"},
      {ipCONFAZ, "4", "CONFAZ"},
      {ipOutros, "9", "OUTROS"},
  });
});

constexpr auto kTpAto = dfe::TabelaCompacta([] {
  using enum TtpAto;
  return dfe::TabelaDeCodigos<TtpAto>("TtpAto", {
      {taNenhum, ""}, {taTermoAcordo, "08"}, {taRegimeEspecial, "10"},
      {taAutorizacaoEspecifica, "12"}, {taAjusteSNIEF, "14"}, {taConvenioICMS, "15"},
  });
});

constexpr auto kTPag = dfe::TabelaCompacta([] {
  using enum TqzdFormaPagamento;
  return dfe::TabelaDeCodigos<TqzdFormaPagamento>("TqzdFormaPagamento", {
      {fpDinheiro, "01", "Dinheiro"},
      {fpCheque, "02", "Cheque"},
      {fpCartaoCredito, "03", "Cartão de Crédito"},
      {fpCartaoDebito, "04", "Cartão de Débito"},
      {fpCreditoLoja, "05", "Cartão da Loja (Private Label)"},
      {fpValeAlimentacao, "10", "Vale Alimentação"},
      {fpValeRefeicao, "11", "Vale Refeição"},
      {fpValePresente, "12", "Vale Presente"},
      {fpValeCombustivel, "13", "Vale Combustível"},
      {fpDuplicataMercantil, "14", "Duplicata Mercantil"},
      {fpBoletoBancario, "15", "Boleto Bancário"},
      {fpDepositoBancario, "16", "Deposito Bancário"},
      {fpPagamentoInstantaneo, "17", "PIX - Dinâmico"},
      {fpTransfBancario, "18", "Transferência Bancária"},
      {fpProgramaFidelidade, "19", "Programa Fidelidade"},
      {fpSemPagamento, "90", "Sem Pagamento"},
      {fpRegimeEspecial, "98", "Regime Especial NFF"},
      {fpOutro, "99", "Outro"},
      {fpPagamentoInstantaneoEstatico, "20", "PIX - Estático"},
      {fpCreditoEmLojaPorDevolucao, "21", "Crédito em Loja"},
      {fpFalhaHardware, "22", "Falha de hardware do sistema emissor"},
      {fpPagamentoPosterior, "91", "Pagamento Posterior"},
      {fpPagInstantaneoPIXAutomatico, "23", "PIX - Automatico"},
      {fpTEFBookTransfer, "24", "TEF - Book Transfer"},
  });
});

constexpr auto kTBand = dfe::TabelaCompacta([] {
  using enum TqzdBandeiraCartao;
  return dfe::TabelaDeCodigos<TqzdBandeiraCartao>("TqzdBandeiraCartao", {
      {bcVisa, "01", "Visa"},
      {bcMasterCard, "02", "MasterCard"},
      {bcAmericanExpress, "03", "AmericanExpress"},
      {bcSorocred, "04", "Sorocred"},
      {bcDinersClub, "05", "Diners Club"},
      {bcElo, "06", "Elo"},
      {bcHipercard, "07", "Hipercard"},
      {bcAura, "08", "Aura"},
      {bcCabal, "09", "Cabal"},
      {bcAlelo, "10", "Alelo"},
      {bcBanesCard, "11", "BanesCard"},
      {bcCalCard, "12", "CalCard"},
      {bcCredz, "13", "Credz"},
      {bcDiscover, "14", "Discover"},
      {bcGoodCard, "15", "GoodCard"},
      {bcGreenCard, "16", "GreenCard"},
      {bcHiper, "17", "Hiper"},
      {bcJcB, "18", "JcB"},
      {bcMais, "19", "Mais"},
      {bcMaxVan, "20", "MaxVan"},
      {bcPolicard, "21", "Policard"},
      {bcRedeCompras, "22", "RedeCompras"},
      {bcSodexo, "23", "Sodexo"},
      {bcValeCard, "24", "ValeCard"},
      {bcVerocheque, "25", "Verocheque"},
      {bcVR, "26", "VR"},
      {bcTicket, "27", "Ticket"},
      {bcOutros, "99", "Outros"},
      {Ausente<TqzdBandeiraCartao>(), ""},
  });
});

// ---- Events and the CSC administration message ---------------------------------------

constexpr auto kTpAutor = dfe::TabelaCompacta([] {
  using enum TqzdTipoAutor;
  return dfe::TabelaDeCodigos<TqzdTipoAutor>("TqzdTipoAutor", {
      {taEmpresaEmitente, "1"}, {taEmpresaDestinataria, "2"}, {taEmpresa, "3"}, {taFisco, "5"},
      {taRFB, "6"}, {taOutros, "9"}, {taEmpresaSucessora, "8"},
  });
});

constexpr auto kTpAutorizacao = dfe::TabelaCompacta([] {
  using enum TAutorizacao;
  return dfe::TabelaDeCodigos<TAutorizacao>("TAutorizacao", {
      {taNaoPermite, "0"}, {taPermite, "1"}, {taNaoInformar, ""},
  });
});

constexpr auto kTpMotivo = dfe::TabelaCompacta([] {
  using enum TtpMotivo;
  return dfe::TabelaDeCodigos<TtpMotivo>("TtpMotivo", {
      {tmNaoEncontrado, "1"}, {tmRecusa, "2"}, {tmInexistente, "3"}, {tmOutro, "4"},
  });
});

constexpr auto kIndOp = dfe::TabelaCompacta([] {
  using enum TqzdIndOperacao;
  return dfe::TabelaDeCodigos<TqzdIndOperacao>("TqzdIndOperacao", {
      {ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"},
  });
});

// ---- Document model and layout version -----------------------------------------------

constexpr auto kModeloDF = dfe::TabelaCompacta([] {
  using enum TqzdModeloDF;
  return dfe::TabelaDeCodigos<TqzdModeloDF>("TqzdModeloDF", {{moNFe, "55"}, {moNFCe, "65"}});
});

constexpr auto kVersaoDF = dfe::TabelaCompacta([] {
  using enum TqzdVersaoDF;
  return dfe::TabelaDeCodigos<TqzdVersaoDF>("TqzdVersaoDF", {
      {ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"},
  });
});

constexpr std::array<double, 4> kVersaoDFNumero{2.0, 3.0, 3.1, 4.0};

constexpr auto kVersaoQrCode = dfe::TabelaCompacta([] {
  using enum TqzdVersaoQrCode;
  return dfe::TabelaDeCodigos<TqzdVersaoQrCode>("TqzdVersaoQrCode", {
      {veqr000, "0"}, {veqr100, "1"}, {veqr200, "2"}, {veqr300, "3"},
  });
});

}  // namespace

// ---- Converters of the field codes ---------------------------------------------------

ORVO_CONVERSAO_LENIENTE(kFinNFe, FinNFeToText, TextToFinNFe)
ORVO_CONVERSAO_LENIENTE(kIdDest, IdDestToText, TextToIdDest)
ORVO_CONVERSAO_LENIENTE(kIndFinal, IndFinalToText, TextToIndFinal)
ORVO_CONVERSAO_LENIENTE(kIndPres, IndPresToText, TextToIndPres)
ORVO_CONVERSAO_LENIENTE(kIndIntermed, IndIntermedToText, TextToIndIntermed)
ORVO_CONVERSAO_LENIENTE(kIndPag, IndPagToText, TextToIndPag)
ORVO_CONVERSAO_ESTRITA(kIndPag, IndicadorPagamentoToText, TextToIndicadorPagamento)
ORVO_CONVERSAO_ESTRITA(kTpNFDebito, TpNFDebitoToText, TextToTpNFDebito)
ORVO_CONVERSAO_ESTRITA(kTpNFCredito, TpNFCreditoToText, TextToTpNFCredito)
ORVO_CONVERSAO_LENIENTE(kModRefECF, ModRefECFToText, TextToModRefECF)

ORVO_CONVERSAO_LENIENTE(kCRT, CRTNFeToText, TextToCRTNFe)

ORVO_CONVERSAO_LENIENTE(kIndTot, IndTotToText, TextToIndTot)
ORVO_CONVERSAO_LENIENTE(kIndEscala, IndEscalaToText, TextToIndEscala)
ORVO_CONVERSAO_ESTRITA(kTpCredPresIBSZFM, TpCredPresIBSZFMToText, TextToTpCredPresIBSZFM)
ORVO_CONVERSAO_LENIENTE(kTpViaTransp, TpViaTranspToText, TextToTpViaTransp)
ORVO_CONVERSAO_LENIENTE(kTpIntermedio, TpIntermedioToText, TextToTpIntermedio)
ORVO_CONVERSAO_LENIENTE(kTpOP, TpOPToText, TextToTpOP)
ORVO_CONVERSAO_LENIENTE(kCondVeic, CondVeicToText, TextToCondVeic)
ORVO_CONVERSAO_LENIENTE(kTpArma, TpArmaToText, TextToTpArma)
ORVO_CONVERSAO_LENIENTE(kIndImport, IndImportToText, TextToIndImport)
ORVO_CONVERSAO_ESTRITA(kTpGuia, TpGuiaToText, TextToTpGuia)

ORVO_CONVERSAO_LENIENTE(kModBC, ModBCToText, TextToModBC)
ORVO_CONVERSAO_LENIENTE(kModBCST, ModBCSTToText, TextToModBCST)
ORVO_CONVERSAO_LENIENTE(kMotRedAdRem, MotRedAdRemToText, TextToMotRedAdRem)
ORVO_CONVERSAO_LENIENTE(kIndSomaPISST, IndSomaPISSTToText, TextToIndSomaPISST)
ORVO_CONVERSAO_LENIENTE(kIndSomaCOFINSST, IndSomaCOFINSSTToText, TextToIndSomaCOFINSST)
ORVO_CONVERSAO_LENIENTE(kCSitTribISSQN, CSitTribISSQNToText, TextToCSitTribISSQN)
ORVO_CONVERSAO_LENIENTE(kIndISS, IndISSToText, TextToIndISS)
ORVO_CONVERSAO_LENIENTE(kMotDesICMS, MotDesICMSToText, TextToMotDesICMS)
ORVO_CONVERSAO_LENIENTE(kCSTIPI, CSTIPIToText, TextToCSTIPI)

ORVO_CONVERSAO_LENIENTE(kModFrete, ModFreteToText, TextToModFrete)
ORVO_CONVERSAO_LENIENTE(kIndProc, IndProcToText, TextToIndProc)
ORVO_CONVERSAO_LENIENTE(kTpAto, TpAtoToText, TextToTpAto)
ORVO_CONVERSAO_LENIENTE(kTPag, TPagToText, TextToTPag)
ORVO_CONVERSAO_LENIENTE(kTBand, TBandToText, TextToTBand)

ORVO_CONVERSAO_LENIENTE(kTpAutor, TpAutorToText, TextToTpAutor)
ORVO_CONVERSAO_LENIENTE(kTpAutorizacao, TpAutorizacaoToText, TextToTpAutorizacao)
ORVO_CONVERSAO_LENIENTE(kTpMotivo, TpMotivoToText, TextToTpMotivo)
ORVO_CONVERSAO_LENIENTE(kIndOp, IndOpToText, TextToIndOp)

ORVO_CONVERSAO_LENIENTE(kModeloDF, ModeloDFNFeToText, TextToModeloDFNFe)
std::string ModeloDFNFeToName(TqzdModeloDF valor) {
  return valor == TqzdModeloDF::moNFCe ? "NFCe" : "NFe";
}
ORVO_CONVERSAO_LENIENTE(kVersaoDF, VersaoDFNFeToText, TextToVersaoDFNFe)
double VersaoDFNFeToFloat(TqzdVersaoDF valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kVersaoDFNumero.size() ? kVersaoDFNumero[i] : 0;
}
TqzdVersaoDF FloatToVersaoDFNFe(bool& ok, double versao) {
  ok = true;
  if (versao < 3) return TqzdVersaoDF::ve200;
  if (versao < 3.1) return TqzdVersaoDF::ve300;
  if (versao < 4) return TqzdVersaoDF::ve310;
  if (versao >= 4) return TqzdVersaoDF::ve400;
  ok = false;  // not a number: no comparison holds
  return TqzdVersaoDF::ve310;
}
std::string VersaoQrCodeNFeToText(TqzdVersaoQrCode valor) { return kVersaoQrCode.Codigo(valor); }
double VersaoQrCodeNFeToFloat(TqzdVersaoQrCode valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i <= static_cast<std::size_t>(TqzdVersaoQrCode::veqr300) ? static_cast<double>(i) : 0;
}

// ---- Printed labels ------------------------------------------------------------------

namespace {

// The freight wording up to layout 3.10 (from 4.00 on, the descriptions of the freight table).
constexpr std::array<std::string_view, 6> kModFreteAte310{
    "0 - EMITENTE", "1 - DEST/REM", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"};

// A label of a traffic-department code.
struct TRotulo {
  int numero;
  std::string_view texto;
};

constexpr TRotulo kTpRest[] = {{0, "0-NÃO HÁ"},
                               {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                               {2, "2-RESERVA DE DOMICÍLIO"},
                               {3, "3-RESERVA DE DOMÍNIO"},
                               {4, "4-PENHOR DE VEÍCULOS"},
                               {9, "9-OUTRAS"}};

constexpr TRotulo kEspVeic[] = {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"},    {3, "03-MISTO"},
                                {4, "04-CORRIDA"},    {5, "05-TRAÇÃO"},   {6, "06-ESPECIAL"},
                                {7, "07-COLEÇÃO"}};

constexpr TRotulo kTpVeic[] = {
    {1, "01-BICICLETA"},          {2, "02-CICLOMOTOR"},       {3, "03-MOTONETA"},
    {4, "04-MOTOCICLETA"},        {5, "05-TRICICLO"},         {6, "06-AUTOMÓVEL"},
    {7, "07-MICROONIBUS"},        {8, "08-ONIBUS"},           {9, "09-BONDE"},
    {10, "10-REBOQUE"},           {11, "11-SEMI-REBOQUE"},    {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"},         {14, "14-CAMINHÃO"},        {15, "15-CARROÇA"},
    {16, "16-CARRO DE MÃO"},      {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"},
    {19, "19-TRATOR DE ESTEIRAS"}, {20, "20-TRATOR MISTO"},   {21, "21-QUADRICICLO"},
    {22, "22-CHASSI/PLATAFORMA"}, {23, "23-CAMINHONETE"},     {24, "24-SIDE-CAR"},
    {25, "25-UTILITÁRIO"},        {26, "26-MOTOR-CASA"}};

constexpr TRotulo kCCorDENATRAN[] = {
    {1, "01-AMARELO"},  {2, "02-AZUL"},    {3, "03-BEGE"},    {4, "04-BRANCA"},
    {5, "05-CINZA"},    {6, "06-DOURADA"}, {7, "07-GRENÁ"},   {8, "08-LARANJA"},
    {9, "09-MARROM"},   {10, "10-PRATA"},  {11, "11-PRETA"},  {12, "12-ROSA"},
    {13, "13-ROXA"},    {14, "14-VERDE"},  {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};

constexpr TRotulo kTpComb[] = {
    {1, "01-ÁLCOOL"},
    {2, "02-GASOLINA"},
    {3, "03-DIESEL"},
    {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"},
    {6, "06-ELETRICO/F INTERNA"},
    {7, "07-ELETRICO/F EXTERNA"},
    {8, "08-GASOLINA/GNC"},
    {9, "09-ÁLCOOL/GNC"},
    {10, "10-DIESEL / GNC"},
    {11, "11-VIDE CAMPO OBSERVAÇÃO"},
    {12, "12-ÁLCOOL/GNV"},
    {13, "13-GASOLINA/GNV"},
    {14, "14-DIESEL/GNV"},
    {15, "15-GÁS NATURAL VEICULAR"},
    {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"},
    {18, "18-GASOLINA/ELÉTRICO"},
    {19, "19-GASOLINA/ÁLCOOL/ELÉTRICO"},
    {20, "20-GÁS/NATURAL/LIQUEFEITO"},
    {21, "21-DIESEL/ELÉTRICO"},
    {22, "22-HÍBRIDO"},
    {23, "23-HÍBRIDO PLUG-IN"},
    {24, "24-ELÉTRICO"},
    {25, "25-CÉLULA COMBUSTÍVEL"},
    {26, "26-HÍBRIDO/GÁS NATURAL VEICULAR"},
    {27, "27-ETANOL/ELÉTRICO"}};

// The label of the number; without one, `semRotulo` followed by the fixed word.
std::string Rotulo(std::span<const TRotulo> rotulos, int numero, std::string_view semRotulo,
                   std::string_view palavra) {
  for (const auto& r : rotulos)
    if (r.numero == numero) return std::string(r.texto);
  return std::string(semRotulo) + std::string(palavra);
}

constexpr std::string_view kNaoDefinido = "NÃO DEFINIDO";
constexpr std::string_view kNaoDefinida = "NÃO DEFINIDA";

}  // namespace

std::string TPagToDescription(TqzdFormaPagamento tPag, std::string_view xPag) {
  if (tPag == TqzdFormaPagamento::fpOutro && !xPag.empty()) return std::string(xPag);
  return kTPag.Descricao(tPag);
}
std::string TBandToDescription(TqzdBandeiraCartao valor) { return kTBand.Descricao(valor); }
std::string IndProcToDescription(TqzdIndicadorProcesso valor) {
  return kIndProc.Descricao(valor);
}
std::string ModFreteToDescription(TqzdModalidadeFrete valor, TqzdVersaoDF versao) {
  if (versao == TqzdVersaoDF::ve400) return kModFrete.Descricao(valor);
  const auto i = static_cast<std::size_t>(valor);
  return i < kModFreteAte310.size() ? std::string(kModFreteAte310[i]) : std::string();
}
std::string TpOPToDescription(TqzdTipoOperacao valor) { return kTpOP.Descricao(valor); }
std::string CondVeicToDescription(TqzdCondicaoVeiculo valor) {
  return kCondVeic.Descricao(valor);
}
std::string TpArmaToDescription(TqzdTipoArma valor) { return kTpArma.Descricao(valor); }
std::string VINToDescription(std::string_view valor) {
  if (valor == "R") return "R-REMARCADO";
  if (valor == "N") return "N-NORMAL";
  return std::string(kNaoDefinida);
}
std::string TpRestToDescription(int valor) {
  return Rotulo(kTpRest, valor, std::to_string(valor), kNaoDefinido);
}
std::string EspVeicToDescription(int valor) {
  return Rotulo(kEspVeic, valor, std::to_string(valor), kNaoDefinida);
}
std::string TpVeicToDescription(int valor) {
  return Rotulo(kTpVeic, valor, std::to_string(valor), kNaoDefinido);
}
std::string CCorDENATRANToDescription(std::string_view valor) {
  return Rotulo(kCCorDENATRAN, detail::TextoParaInteiroOuZero(valor), valor, kNaoDefinida);
}
std::string TpCombToDescription(std::string_view valor) {
  return Rotulo(kTpComb, detail::TextoParaInteiroOuZero(valor), valor, kNaoDefinido);
}

// ---- Services, schemas and event types -----------------------------------------------

namespace {

// The first 17 layouts have a service name; three of them share the event service.
constexpr auto kLayOut = dfe::TabelaCompacta([] {
  using enum TLayOut;
  return dfe::TabelaDeCodigos<TLayOut>("TLayOut", {
      {LayNfeRecepcao, "NfeRecepcao"}, {LayNfeRetRecepcao, "NfeRetRecepcao"},
      {LayNfeCancelamento, "NfeCancelamento"}, {LayNfeInutilizacao, "NfeInutilizacao"},
      {LayNfeConsulta, "NfeConsultaProtocolo"}, {LayNfeStatusServico, "NfeStatusServico"},
      {LayNfeCadastro, "NfeConsultaCadastro"}, {LayNFeCCe, "RecepcaoEvento"},
      {LayNFeEvento, "RecepcaoEvento"}, {LayNFeEventoAN, "RecepcaoEvento"},
      {LayNFeConsNFeDest, "NfeConsultaDest"}, {LayNFeDownloadNFe, "NfeDownloadNF"},
      {LayNfeAutorizacao, "NfeAutorizacao"}, {LayNfeRetAutorizacao, "NfeRetAutorizacao"},
      {LayAdministrarCSCNFCe, "AdministrarCSCNFCe"}, {LayDistDFeInt, "NFeDistribuicaoDFe"},
      {LayNFCeEPEC, "EventoEPEC"},
  });
});

// The schema of each layout, in layout order.
constexpr auto kLayOutSchema = [] {
  using enum TSchemaNFe;
  return std::array<TSchemaNFe, 20>{
      schNfe,         schconsReciNFe, schcancNFe,     schInutNFe,    schconsSitNFe,
      schconsStatServ, schconsCad,    schenvEvento,   schenvEvento,  schenvEvento,
      schconsNFeDest, schdownloadNFe, schNfe,         schretEnviNFe, schadmCscNFCe,
      schdistDFeInt,  scheventoEPEC,  schErro,        schErro,       schErro};
}();

// The names of the schema values, in value order.
constexpr std::array<std::string_view, 50> kNomesSchema{
    "schErro",
    "schNfe",
    "schcancNFe",
    "schInutNFe",
    "schEnvCCe",
    "schEnvEventoCancNFe",
    "schEnvConfRecebto",
    "schEnvEPEC",
    "schconsReciNFe",
    "schconsSitNFe",
    "schconsStatServ",
    "schconsCad",
    "schenvEvento",
    "schconsNFeDest",
    "schdownloadNFe",
    "schretEnviNFe",
    "schadmCscNFCe",
    "schdistDFeInt",
    "scheventoEPEC",
    "schCancSubst",
    "schPedProrrog1",
    "schPedProrrog2",
    "schCanPedProrrog1",
    "schCanPedProrrog2",
    "schManifDestConfirmacao",
    "schManifDestCiencia",
    "schManifDestDesconhecimento",
    "schManifDestOperNaoRealizada",
    "schCompEntrega",
    "schCancCompEntrega",
    "schAtorInteressadoNFe",
    "schInsucessoEntregaNFe",
    "schCancInsucessoEntregaNFe",
    "schConcFinanceira",
    "schCancConcFinanceira",
    "schCancGenerico",
    "schPagIntegLibCredPresAdq",
    "schImporALCZFM",
    "schPerecPerdaRouboFurtoTranspContratFornec",
    "schFornecNaoRealizPagAntec",
    "schSolicApropCredPres",
    "schDestItemConsPessoal",
    "schPerecPerdaRouboFurtoTranspContratAqu",
    "schAceiteDebitoApuracaoNotaCredito",
    "schImobilizacaoItem",
    "schSolicApropCredCombustivel",
    "schSolicApropCredBensServicos",
    "schManifPedTransfCredIBSSucessao",
    "schManifPedTransfCredCBSSucessao",
    "schAtualizacaoDataPrevisaoEntrega"};
static_assert(kNomesSchema.size() ==
              static_cast<std::size_t>(TSchemaNFe::schAtualizacaoDataPrevisaoEntrega) + 1);

constexpr auto kSchemaEvento = dfe::TabelaCompacta([] {
  using enum TSchemaNFe;
  return dfe::TabelaDeCodigos<TSchemaNFe>("TSchemaNFe", {
      {schCancGenerico, "e110001"}, {schEnvCCe, "e110110"}, {schcancNFe, "e110111"},
      {schCancSubst, "e110112"}, {schEnvEPEC, "e110140"}, {schPedProrrog1, "e111500"},
      {schPedProrrog2, "e111501"}, {schCanPedProrrog1, "e111502"}, {schCanPedProrrog2, "e111503"},
      {schManifDestConfirmacao, "e210200"}, {schManifDestCiencia, "e210210"},
      {schManifDestDesconhecimento, "e210220"}, {schManifDestOperNaoRealizada, "e210240"},
      {schCompEntrega, "e110130"}, {schCancCompEntrega, "e110131"},
      {schAtorInteressadoNFe, "e110150"}, {schInsucessoEntregaNFe, "e110192"},
      {schCancInsucessoEntregaNFe, "e110193"}, {schConcFinanceira, "e110750"},
      {schCancConcFinanceira, "e110751"}, {schPagIntegLibCredPresAdq, "e112110"},
      {schImporALCZFM, "e112120"}, {schPerecPerdaRouboFurtoTranspContratFornec, "e112130"},
      {schFornecNaoRealizPagAntec, "e112140"}, {schSolicApropCredPres, "e211110"},
      {schDestItemConsPessoal, "e211120"}, {schPerecPerdaRouboFurtoTranspContratAqu, "e211124"},
      {schAceiteDebitoApuracaoNotaCredito, "e211128"}, {schImobilizacaoItem, "e211130"},
      {schSolicApropCredCombustivel, "e211140"}, {schSolicApropCredBensServicos, "e211150"},
      {schManifPedTransfCredIBSSucessao, "e212110"}, {schManifPedTransfCredCBSSucessao, "e212120"},
      {schAtualizacaoDataPrevisaoEntrega, "e112150"},
  });
});

}  // namespace

ORVO_CONVERSAO_LENIENTE(kLayOut, LayOutNFeToText, TextToLayOutNFe)
TSchemaNFe LayOutNFeToSchemaNFe(TLayOut valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kLayOutSchema.size() ? kLayOutSchema[i] : TSchemaNFe::schErro;
}
std::string SchemaNFeToText(TSchemaNFe valor) {
  const auto i = static_cast<std::size_t>(valor);
  std::string nome = i < kNomesSchema.size() ? std::string(kNomesSchema[i]) : std::string();
  return nome.empty() ? nome : nome.substr(3);  // without "sch"
}
std::string SchemaEventoNFeToText(TSchemaNFe valor) { return kSchemaEvento.Codigo(valor); }

// The NF-e event codes are those of the shared event table; the fiscal core holds the list and
// registers it under "NFe" (dfe::RegistrarConversoresDeEvento).
TOrvoTipoEvento TextToTpEventoNFe(bool& ok, std::string_view texto) {
  return dfe::TextoParaTipoEventoNFe(ok, texto);
}

namespace detail {
int TextoParaInteiroOuZero(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) ++i;
  if (i < texto.size() && texto[i] == '+') ++i;
  int numero = 0;
  const char* fim = texto.data() + texto.size();
  const auto [resto, erro] = std::from_chars(texto.data() + i, fim, numero);
  return erro == std::errc() && resto == fim ? numero : 0;
}
}  // namespace detail

}  // namespace orvo::nfe
