// cte/codes/qzte_conversao_cte.cpp — the code tables of the CT-e fields, their DACTE captions,
// and the service, schema, version and model tables of the family.
#include "cte/codes/qzte_conversao_cte.h"

#include <array>
#include <cstddef>

#include "dfe/conversores_evento.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::cte {

namespace {

// ---- Documents carried, identification and parties -----------------------------------

constexpr auto kModeloNF = dfe::TabelaCompacta([] {
  using enum TqzteModeloNF;
  return dfe::TabelaDeCodigos<TqzteModeloNF>("TqzteModeloNF", {{moNF011AAvulsa, "01"}, {moNFProdutor, "04"}});
});

constexpr auto kFormaPagamento = dfe::TabelaCompacta([] {
  using enum TqzteFormaPagamento;
  return dfe::TabelaDeCodigos<TqzteFormaPagamento>("TqzteFormaPagamento", {
      {fpPago, "0", "PAGO"}, {fpAPagar, "1", "A PAGAR"}, {fpOutros, "2", "OUTROS"},
  });
});

constexpr auto kTipoCTe = dfe::TabelaCompacta([] {
  using enum TqzteTipoCTe;
  return dfe::TabelaDeCodigos<TqzteTipoCTe>("TqzteTipoCTe", {
      {tcNormal, "0", "NORMAL"},
      {tcComplemento, "1", "COMPLEMENTO"},
      {tcAnulacao, "2", "ANULAÇÃO"},
      {tcSubstituto, "3", "SUBSTITUTO"},
      {tcGTVe, "4", "GTVe"},
      {tcCTeSimp, "5", "CTe Simplificado"},
      {tcSubstCTeSimpl, "6", "CTe Simplificado Substituto"},
  });
});

constexpr auto kTipoServico = dfe::TabelaCompacta([] {
  using enum TqzteTipoServico;
  return dfe::TabelaDeCodigos<TqzteTipoServico>("TqzteTipoServico", {
      {tsNormal, "0", "NORMAL"},
      {tsSubcontratacao, "1", "SUBCONTRATAÇÃO"},
      {tsRedespacho, "2", "REDESPACHO"},
      {tsIntermediario, "3", "REDESP. INTERMEDIÁRIO"},
      {tsMultimodal, "4", "VINC. A MULTIMODAL"},
      {tsTranspPessoas, "6", "TRANSP. PESSOAS"},
      {tsTranspValores, "7", "TRANSP. VALORES"},
      {tsExcessoBagagem, "8", "EXCESSO BAGAGEM"},
      {tsGTV, "9", "GTV"},
  });
});

constexpr auto kTomador = dfe::TabelaCompacta([] {
  using enum TqzteTomador;
  return dfe::TabelaDeCodigos<TqzteTomador>("TqzteTomador", {
      {tmRemetente, "0", "REMETENTE"},
      {tmExpedidor, "1", "EXPEDIDOR"},
      {tmRecebedor, "2", "RECEBEDOR"},
      {tmDestinatario, "3", "DESTINATARIO"},
      {tmOutros, "4", "OUTROS"},
  });
});

constexpr auto kRspSeg = dfe::TabelaCompacta([] {
  using enum TqzteRspSeg;
  return dfe::TabelaDeCodigos<TqzteRspSeg>("TqzteRspSeg", {
      {rsRemetente, "0", "REMETENTE"},
      {rsExpedidor, "1", "EXPEDIDOR"},
      {rsRecebedor, "2", "RECEBEDOR"},
      {rsDestinatario, "3", "DESTINATARIO"},
      {rsEmitenteCTe, "4", "EMITENTE"},
      {rsTomadorServico, "5", "TOMADOR SERVICO"},
  });
});

constexpr auto kMotivo = dfe::TabelaCompacta([] {
  using enum TtpMotivo;
  return dfe::TabelaDeCodigos<TtpMotivo>("TtpMotivo", {
      {tmNaoEncontrado, "1", "Não Encontrado"},
      {tmRecusa, "2", "Recusa"},
      {tmInexistente, "3", "Inexistente"},
      {tmOutro, "4", "Outro"},
  });
});

constexpr auto kRetira = dfe::TabelaCompacta([] {
  using enum TqzteRetira;
  return dfe::TabelaDeCodigos<TqzteRetira>("TqzteRetira", {{rtSim, "0"}, {rtNao, "1"}});
});

constexpr auto kLotacao = dfe::TabelaCompacta([] {
  using enum TqzteLotacao;
  return dfe::TabelaDeCodigos<TqzteLotacao>("TqzteLotacao", {{ltNao, "0"}, {ltSim, "1"}});
});

constexpr auto kDirecao = dfe::TabelaCompacta([] {
  using enum TqzteDirecao;
  return dfe::TabelaDeCodigos<TqzteDirecao>("TqzteDirecao", {
      {drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"},
  });
});

constexpr auto kTipoTrafego = dfe::TabelaCompacta([] {
  using enum TqzteTipoTrafego;
  return dfe::TabelaDeCodigos<TqzteTipoTrafego>("TqzteTipoTrafego", {
      {ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"},
  });
});

constexpr auto kTipoDataPeriodo = dfe::TabelaCompacta([] {
  using enum TqzteTipoDataPeriodo;
  return dfe::TabelaDeCodigos<TqzteTipoDataPeriodo>("TqzteTipoDataPeriodo", {
      {tdSemData, "0"}, {tdNaData, "1"}, {tdAteData, "2"}, {tdApartirData, "3"}, {tdNoPeriodo, "4"},
      {tdNaoInformado, "-1"},
  });
});

constexpr auto kTipoHorarioIntervalo = dfe::TabelaCompacta([] {
  using enum TqzteTipoHorarioIntervalo;
  return dfe::TabelaDeCodigos<TqzteTipoHorarioIntervalo>("TqzteTipoHorarioIntervalo", {
      {thSemHorario, "0"}, {thNoHorario, "1"}, {thAteHorario, "2"}, {thApartirHorario, "3"},
      {thNoIntervalo, "4"}, {thNaoInformado, "-1"},
  });
});

constexpr auto kTipoDocumento = dfe::TabelaCompacta([] {
  using enum TqzteTipoDocumento;
  return dfe::TabelaDeCodigos<TqzteTipoDocumento>("TqzteTipoDocumento", {
      {tdDeclaracao, "00"}, {tdDutoviario, "10"}, {tdCFeSAT, "59"}, {tdNFCe, "65"}, {tdOutros, "99"},
  });
});

constexpr auto kTipoDocumentoAnterior = dfe::TabelaCompacta([] {
  using enum TqzteTipoDocumentoAnterior;
  return dfe::TabelaDeCodigos<TqzteTipoDocumentoAnterior>("TqzteTipoDocumentoAnterior", {
      {daCTRC, "00"}, {daCTAC, "01"}, {daACT, "02"}, {daNF7, "03"}, {daNF27, "04"}, {daCAN, "05"},
      {daCTMC, "06"}, {daATRE, "07"}, {daDTA, "08"}, {daCAI, "09"}, {daCCPI, "10"}, {daCA, "11"},
      {daTIF, "12"}, {daBL, "13"}, {daOutros, "99"},
  });
});

constexpr auto kTipoPropriedade = dfe::TabelaCompacta([] {
  using enum TqzteTipoPropriedade;
  return dfe::TabelaDeCodigos<TqzteTipoPropriedade>("TqzteTipoPropriedade", {{tpProprio, "P"}, {tpTerceiro, "T"}});
});

constexpr auto kTrafegoMutuo = dfe::TabelaCompacta([] {
  using enum TqzteTrafegoMutuo;
  return dfe::TabelaDeCodigos<TqzteTrafegoMutuo>("TqzteTrafegoMutuo", {{tmOrigem, "1"}, {tmDestino, "2"}});
});

constexpr auto kIndNegociavel = dfe::TabelaCompacta([] {
  using enum TqzdindNegociavel;
  return dfe::TabelaDeCodigos<TqzdindNegociavel>("TqzdindNegociavel", {
      {inNaoNegociavel, "0"}, {inNegociavel, "1"},
  });
});

constexpr auto kTipoVeiculo = dfe::TabelaCompacta([] {
  using enum TqzteTipoVeiculo;
  return dfe::TabelaDeCodigos<TqzteTipoVeiculo>("TqzteTipoVeiculo", {{tvTracao, "0"}, {tvReboque, "1"}});
});

constexpr auto kEspecie = dfe::TabelaCompacta([] {
  using enum TEspecie;
  return dfe::TabelaDeCodigos<TEspecie>("TEspecie", {
      {teNumerario, "1"}, {teCheque, "2"}, {teMoeda, "3"}, {teOutros, "4"},
  });
});

constexpr auto kUniMed = dfe::TabelaCompacta([] {
  using enum TpUniMed;
  return dfe::TabelaDeCodigos<TpUniMed>("TpUniMed", {
      {umKG, "1"}, {umKGG, "2"}, {umLitros, "3"}, {umTI, "4"}, {umUnidades, "5"},
  });
});

constexpr auto kTipoFretamento = dfe::TabelaCompacta([] {
  using enum TtpFretamento;
  return dfe::TabelaDeCodigos<TtpFretamento>("TtpFretamento", {{tfNenhum, ""}, {tfEventual, "1"}, {tpContinuo, "2"}});
});

constexpr auto kComponenteGTVe = dfe::TabelaCompacta([] {
  using enum TtpComp;
  return dfe::TabelaDeCodigos<TtpComp>("TtpComp", {
      {tcCustodia, "1"}, {tcEmbarque, "2"}, {tcTempodeespera, "3"}, {tcMalote, "4"}, {tcAdValorem, "5"},
      {tcOutros, "6"},
  });
});

constexpr auto kTipoNumerario = dfe::TabelaCompacta([] {
  using enum TtpNumerario;
  return dfe::TabelaDeCodigos<TtpNumerario>("TtpNumerario", {{tnNacional, "1"}, {tnEstrangeiro, "2"}});
});

constexpr auto kCRT = dfe::TabelaCompacta([] {
  using enum TCRT;
  return dfe::TabelaDeCodigos<TCRT>("TCRT", {
      {crtNenhum, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"}, {crtRegimeNormal, "3"},
      {crtSimplesNacionalMEI, "4"},
  });
});

constexpr auto kTipoPrestacao = dfe::TabelaCompacta([] {
  using enum TtpPrest;
  return dfe::TabelaDeCodigos<TtpPrest>("TtpPrest", {{tpTotal, "1"}, {tpParcial, "2"}});
});

constexpr auto kClassDuto = dfe::TabelaCompacta([] {
  using enum TclassDuto;
  return dfe::TabelaDeCodigos<TclassDuto>("TclassDuto", {
      {tcdNenhum, ""}, {tcdGasoduto, "1"}, {tcdMineroduto, "2"}, {tcdOleoduto, "3"},
  });
});

constexpr auto kTipoContratacao = dfe::TabelaCompacta([] {
  using enum TtpContratacao;
  return dfe::TabelaDeCodigos<TtpContratacao>("TtpContratacao", {
      // The layout's codes of a gas-pipeline contract: 0 point to point, 1 entry capacity, 2 exit
      // capacity (counting from 1 would send every contract as the next kind, and exit capacity
      // as a code the layout refuses).
      {tcNenhum, ""}, {tcPontaPonto, "0"}, {tcCapacidadeEntrada, "1"}, {tcCapacidadeSaida, "2"},
  });
});

// The strict pairs read in value order and write by ordinal: their rows are in value order.
static_assert(kModeloNF.EmOrdem() && kClassDuto.EmOrdem() && kTipoContratacao.EmOrdem());

constexpr auto kInfManu = dfe::TabelaCompacta([] {
  using enum TpInfManu;
  return dfe::TabelaDeCodigos<TpInfManu>("TpInfManu", {
      {imCEEAV, "01"}, {imAPCDEA, "02"}, {imSAC, "03"}, {imAPDENR, "04"}, {imAPQI, "05"},
      {imGSR, "06"}, {imNR, "07"}, {imAPCC, "08"}, {imAAGA, "09"}, {imPI965, "10"},
      {imPI966, "11"}, {imPI967, "12"}, {imPI968, "13"}, {imPI969, "14"}, {imPI970, "15"},
      {imOUTRO, "99"},
  });
});

// Layout 2.00 knows the first nine handling codes and "other" only.
constexpr auto kInfManuCurto = dfe::TabelaCompacta([] {
  using enum TpInfManu;
  return dfe::TabelaDeCodigos<TpInfManu>("TpInfManu", {
      {imCEEAV, "1"}, {imAPCDEA, "2"}, {imSAC, "3"}, {imAPDENR, "4"}, {imAPQI, "5"},
      {imGSR, "6"}, {imNR, "7"}, {imAPCC, "8"}, {imAAGA, "9"}, {imOUTRO, "99"},
  });
});

// ---- Versions and models -------------------------------------------------------------

constexpr auto kVersao = dfe::TabelaCompacta([] {
  using enum TVersaoCTe;
  return dfe::TabelaDeCodigos<TVersaoCTe>("TVersaoCTe", {{ve200, "2.00"}, {ve300, "3.00"}, {ve400, "4.00"}});
});

constexpr std::array<double, 3> kVersaoNumero{2.0, 3.0, 4.0};

// Writing: the simplified CT-e has the CT-e's code.
constexpr auto kModeloParaCodigo = dfe::TabelaCompacta([] {
  using enum TModeloCTe;
  return dfe::TabelaDeCodigos<TModeloCTe>("TModeloCTe", {
      {moCTe, "57"}, {moGTVe, "64"}, {moCTeOS, "67"}, {moCTeSimp, "57"},
  });
});

// Reading: a code names the model, never the simplified layout.
constexpr auto kCodigoParaModelo = dfe::TabelaCompacta([] {
  using enum TModeloCTe;
  return dfe::TabelaDeCodigos<TModeloCTe>("TModeloCTe", {{moCTe, "57"}, {moGTVe, "64"}, {moCTeOS, "67"}});
});

// ---- Services and schemas ------------------------------------------------------------

// The two addresses (QR code, public query) have no service name.
constexpr auto kServico = dfe::TabelaCompacta([] {
  using enum TLayOutCTe;
  return dfe::TabelaDeCodigos<TLayOutCTe>("TLayOutCTe", {
      {LayCTeRecepcao, "CTeRecepcao"},
      {LayCTeRetRecepcao, "CTeRetRecepcao"},
      {LayCTeCancelamento, "CTeCancelamento"},
      {LayCTeInutilizacao, "CTeInutilizacao"},
      {LayCTeConsulta, "CTeConsultaProtocolo"},
      {LayCTeStatusServico, "CTeStatusServico"},
      {LayCTeCadastro, "CTeConsultaCadastro"},
      {LayCTeEvento, "RecepcaoEvento"},
      {LayCTeEventoAN, "RecepcaoEventoAN"},
      {LayCTeDistDFeInt, "CTeDistribuicaoDFe"},
      {LayCTeRecepcaoOS, "CTeRecepcaoOS"},
      {LayCTeRecepcaoSinc, "CTeRecepcaoSinc"},
      {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe"},
      {LayCTeRecepcaoSimp, "CTeRecepcaoSimp"},
  });
});

// The schema of each web service, in service order.
constexpr auto kSchemaDoServico = [] {
  using enum TSchemaCTe;
  return std::array<TSchemaCTe, 16>{
      schCTe,       schconsReciCTe, schcancCTe, schInutCTe,   schconsSitCTe, schconsStatServCTe,
      schconsCad,   schEventoCTe,   schEventoCTe, schdistDFeInt, schCTeOS,    schCTe,
      schGTVe,      schErro,        schErro,    schCTeSimp};
}();
static_assert(kSchemaDoServico.size() == static_cast<std::size_t>(TLayOutCTe::LayCTeRecepcaoSimp) + 1);

// The names of the schema values, in value order.
constexpr std::array<std::string_view, 33> kNomesSchema{
    "schErro",
    "schCTe",
    "schCTeOS",
    "schGTVe",
    "schcancCTe",
    "schInutCTe",
    "schEventoCTe",
    "schCTeSimp",
    "schconsReciCTe",
    "schconsSitCTe",
    "schconsStatServCTe",
    "schconsCad",
    "schcteModalAereo",
    "schcteModalAquaviario",
    "schcteModalDutoviario",
    "schcteModalFerroviario",
    "schcteModalRodoviario",
    "schcteMultiModal",
    "schevEPECCTe",
    "schevCancCTe",
    "schevRegMultimodal",
    "schevCCeCTe",
    "schdistDFeInt",
    "schcteModalRodoviarioOS",
    "schevPrestDesacordo",
    "schevGTV",
    "schevCECTe",
    "schevCancCECTe",
    "schevCancPrestDesacordo",
    "schevIECTe",
    "schevCancIECTe",
    "schevVincPgto",
    "schevCancVincPgto"};
static_assert(kNomesSchema.size() == static_cast<std::size_t>(TSchemaCTe::schevCancVincPgto) + 1);

}  // namespace

// ---- Value to code and code to value -------------------------------------------------

ORVO_CONVERSAO_LENIENTE(kModeloNF, ModeloNFCTeParaTexto, TextoParaModeloNFCTe)
ORVO_CONVERSAO_LENIENTE(kFormaPagamento, FormaPagamentoCTeParaTexto, TextoParaFormaPagamentoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoCTe, TipoCTeParaTexto, TextoParaTipoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoServico, TipoServicoCTeParaTexto, TextoParaTipoServicoCTe)
ORVO_CONVERSAO_LENIENTE(kRetira, RetiraCTeParaTexto, TextoParaRetiraCTe)
ORVO_CONVERSAO_LENIENTE(kTomador, TomadorCTeParaTexto, TextoParaTomadorCTe)
ORVO_CONVERSAO_LENIENTE(kLotacao, LotacaoCTeParaTexto, TextoParaLotacaoCTe)
ORVO_CONVERSAO_LENIENTE(kDirecao, DirecaoCTeParaTexto, TextoParaDirecaoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoTrafego, TipoTrafegoCTeParaTexto, TextoParaTipoTrafegoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoDataPeriodo, TipoDataPeriodoCTeParaTexto, TextoParaTipoDataPeriodoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoHorarioIntervalo, TipoHorarioIntervaloCTeParaTexto, TextoParaTipoHorarioIntervaloCTe)
ORVO_CONVERSAO_LENIENTE(kTipoDocumento, TipoDocumentoCTeParaTexto, TextoParaTipoDocumentoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoDocumentoAnterior, TipoDocumentoAnteriorCTeParaTexto, TextoParaTipoDocumentoAnteriorCTe)
ORVO_CONVERSAO_LENIENTE(kTipoPropriedade, TipoPropriedadeCTeParaTexto, TextoParaTipoPropriedadeCTe)
ORVO_CONVERSAO_LENIENTE(kTrafegoMutuo, TrafegoMutuoCTeParaTexto, TextoParaTrafegoMutuoCTe)
ORVO_CONVERSAO_LENIENTE(kIndNegociavel, IndNegociavelCTeParaTexto, TextoParaIndNegociavelCTe)
ORVO_CONVERSAO_LENIENTE(kTipoVeiculo, TipoVeiculoCTeParaTexto, TextoParaTipoVeiculoCTe)
std::string ModeloCTeParaTexto(TModeloCTe valor) { return kModeloParaCodigo.Codigo(valor); }
TModeloCTe TextoParaModeloCTe(bool& ok, std::string_view texto) { return kCodigoParaModelo.Valor(ok, texto); }
ORVO_CONVERSAO_LENIENTE(kEspecie, EspecieCTeParaTexto, TextoParaEspecieCTe)
ORVO_CONVERSAO_LENIENTE(kRspSeg, RespSeguroCTeParaTexto, TextoParaRespSeguroCTe)
std::string InfManuCTeParaTexto(TpInfManu valor) { return kInfManuCurto.Codigo(valor); }
ORVO_CONVERSAO_LENIENTE(kInfManu, InfManuCTeParaTextoDoisDigitos, TextoParaInfManuCTe)
TpInfManu TextoCurtoParaInfManuCTe(bool& ok, std::string_view texto) { return kInfManuCurto.Valor(ok, texto); }
ORVO_CONVERSAO_LENIENTE(kUniMed, UniMedCTeParaTexto, TextoParaUniMedCTe)
ORVO_CONVERSAO_LENIENTE(kTipoFretamento, TipoFretamentoCTeParaTexto, TextoParaTipoFretamentoCTe)
ORVO_CONVERSAO_LENIENTE(kComponenteGTVe, ComponenteGTVeParaTexto, TextoParaComponenteGTVe)
ORVO_CONVERSAO_LENIENTE(kTipoNumerario, TipoNumerarioCTeParaTexto, TextoParaTipoNumerarioCTe)
ORVO_CONVERSAO_LENIENTE(kCRT, CRTCTeParaTexto, TextoParaCRTCTe)
ORVO_CONVERSAO_LENIENTE(kMotivo, MotivoInsucessoCTeParaTexto, TextoParaMotivoInsucessoCTe)
ORVO_CONVERSAO_LENIENTE(kTipoPrestacao, TipoPrestacaoCTeParaTexto, TextoParaTipoPrestacaoCTe)
ORVO_CONVERSAO_LENIENTE(kVersao, VersaoCTeParaTexto, TextoParaVersaoCTe)

// ---- Captions printed on the DACTE ---------------------------------------------------

std::string TipoCTeParaDescricao(TqzteTipoCTe valor) { return kTipoCTe.Descricao(valor); }
std::string FormaPagamentoCTeParaDescricao(TqzteFormaPagamento valor) { return kFormaPagamento.Descricao(valor); }
std::string TipoServicoCTeParaDescricao(TqzteTipoServico valor) { return kTipoServico.Descricao(valor); }
std::string TomadorCTeParaDescricao(TqzteTomador valor) { return kTomador.Descricao(valor); }
std::string RespSeguroCTeParaDescricao(TqzteRspSeg valor) { return kRspSeg.Descricao(valor); }
std::string MotivoInsucessoCTeParaDescricao(TtpMotivo valor) { return kMotivo.Descricao(valor); }

// ---- Exact pairs that raise on an unknown code ---------------------------------------

ORVO_CONVERSAO_ESTRITA(kModeloNF, ModeloNFCTeParaStr, StrParaModeloNFCTe)
ORVO_CONVERSAO_ESTRITA(kClassDuto, ClassDutoParaStr, StrParaClassDuto)
ORVO_CONVERSAO_ESTRITA(kTipoContratacao, TipoContratacaoParaStr, StrParaTipoContratacao)

// ---- Services, schemas, versions, models and events ----------------------------------

ORVO_CONVERSAO_LENIENTE(kServico, LayOutCTeParaServico, ServicoParaLayOutCTe)

TSchemaCTe LayOutCTeParaSchema(TLayOutCTe valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kSchemaDoServico.size() ? kSchemaDoServico[i] : TSchemaCTe::schErro;
}

std::string SchemaCTeParaTexto(TSchemaCTe valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kNomesSchema.size() ? std::string(kNomesSchema[i].substr(3)) : std::string();
}

TVersaoCTe NumeroParaVersaoCTe(bool& ok, double numero) {
  for (std::size_t i = 0; i < kVersaoNumero.size(); ++i)
    if (kVersaoNumero[i] == numero) {
      ok = true;
      return static_cast<TVersaoCTe>(i);
    }
  ok = false;
  return TVersaoCTe::ve200;
}

double VersaoCTeParaNumero(TVersaoCTe valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kVersaoNumero.size() ? kVersaoNumero[i] : 0.0;
}

std::string VersaoModalCTeParaTexto(TVersaoCTe versao, TModal modal) {
  if (static_cast<std::size_t>(modal) > static_cast<std::size_t>(TModal::mdMultimodal)) return "";
  switch (versao) {
    case TVersaoCTe::ve300: return "3.00";
    case TVersaoCTe::ve400: return "4.00";
    default: return "2.00";
  }
}

std::string ModeloCTeParaRaiz(TModeloCTe valor) {
  switch (valor) {
    case TModeloCTe::moGTVe: return "GTVe";
    case TModeloCTe::moCTeOS: return "CTeOS";
    case TModeloCTe::moCTeSimp: return "CTeSimp";
    default: return "CTe";
  }
}

TOrvoTipoEvento TextoParaTipoEventoCTe(bool& ok, std::string_view texto) {
  return dfe::TextoParaTipoEventoCTe(ok, texto);
}

}  // namespace orvo::cte
