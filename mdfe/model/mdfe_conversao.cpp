// mdfe/model/mdfe_conversao.cpp — the code tables of the MDF-e fields, versions, services and
// schemas.
#include "mdfe/model/mdfe_conversao.h"

#include <array>
#include <cstddef>

#include "dfe/conversores_evento.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::mdfe {

namespace {

constexpr auto kTpEmitente = dfe::TabelaCompacta([] {
  using enum TTpEmitenteMDFe;
  return dfe::TabelaDeCodigos<TTpEmitenteMDFe>("TTpEmitenteMDFe", {
      {teTransportadora, "1"}, {teTranspCargaPropria, "2"}, {teTranspCTeGlobalizado, "3"},
  });
});

constexpr auto kModal = dfe::TabelaCompacta([] {
  using enum TModalMDFe;
  return dfe::TabelaDeCodigos<TModalMDFe>("TModalMDFe", {
      {moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"},
  });
});

constexpr auto kTransportador = dfe::TabelaCompacta([] {
  using enum TTransportadorMDFe;
  return dfe::TabelaDeCodigos<TTransportadorMDFe>("TTransportadorMDFe", {
      {ttNenhum, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"},
  });
});

constexpr auto kRspSeg = dfe::TabelaCompacta([] {
  using enum TRspSegMDFe;
  return dfe::TabelaDeCodigos<TRspSegMDFe>("TRspSegMDFe", {
      {rsEmitente, "1", "EMITENTE"}, {rsTomadorServico, "2", "TOMADOR SERVICO"},
  });
});

constexpr auto kCarga = dfe::TabelaCompacta([] {
  using enum TCarga;
  return dfe::TabelaDeCodigos<TCarga>("TCarga", {
      {tcGranelSolido, "01"}, {tcGranelLiquido, "02"}, {tcFrigorificada, "03"}, {tcConteinerizada, "04"},
      {tcCargaGeral, "05"}, {tcNeogranel, "06"}, {tcPerigosaGranelSolido, "07"},
      {tcPerigosaGranelLiquido, "08"}, {tcPerigosaCargaFrigorificada, "09"},
      {tcPerigosaConteinerizada, "10"}, {tcPerigosaCargaGeral, "11"}, {tcGranelPressurizada, "12"},
  });
});

constexpr auto kIndPag = dfe::TabelaCompacta([] {
  using enum TIndPag;
  return dfe::TabelaDeCodigos<TIndPag>("TIndPag", {{ipVista, "0"}, {ipPrazo, "1"}});
});

constexpr auto kComp = dfe::TabelaCompacta([] {
  using enum TComp;
  return dfe::TabelaDeCodigos<TComp>("TComp", {
      {tcValePedagio, "01"}, {tcImpostos, "02"}, {tcDespesas, "03"}, {tcFrete, "04"}, {tcOutros, "99"},
  });
});

// The high-performance indicator is written only when set.
constexpr auto kIndAltoDesemp = dfe::TabelaCompacta([] {
  using enum TIndicador;
  return dfe::TabelaDeCodigos<TIndicador>("TIndicador", {{tiSim, "1"}, {tiNao, ""}});
});

constexpr auto kTpValePed = dfe::TabelaCompacta([] {
  using enum TtpValePed;
  return dfe::TabelaDeCodigos<TtpValePed>("TtpValePed", {
      {tvpNenhum, ""}, {tvpTAG, "01"}, {tvpCupom, "02"}, {tvpCartao, "03"}, {tvpLeituraPlaca, "04"},
  });
});

// The axle categories skip the codes of the categories the toll rules no longer use.
constexpr auto kCategCombVeic = dfe::TabelaCompacta([] {
  using enum TcategCombVeic;
  return dfe::TabelaDeCodigos<TcategCombVeic>("TcategCombVeic", {
      {tcNenhum, ""}, {tcVeicCom2Eixos, "02"}, {tcVeicCom3Eixos, "04"}, {tcVeicCom4Eixos, "06"},
      {tcVeicCom5Eixos, "07"}, {tcVeicCom6Eixos, "08"}, {tcVeicCom7Eixos, "10"}, {tcVeicCom8Eixos, "11"},
      {tcVeicCom9Eixos, "12"}, {tcVeicCom10Eixos, "13"}, {tcVeicComAcima10Eixos, "14"},
  });
});

constexpr auto kTpAntecip = dfe::TabelaCompacta([] {
  using enum TtpAntecip;
  return dfe::TabelaDeCodigos<TtpAntecip>("TtpAntecip", {
      {taNenhum, ""}, {taNaoPermiteAntecipar, "0"}, {taPermiteAntecipar, "1"},
      {taPermiteAnteciparComConfirmacao, "2"},
  });
});

constexpr auto kVersao = dfe::TabelaCompacta([] {
  using enum TVersaoMDFe;
  return dfe::TabelaDeCodigos<TVersaoMDFe>("TVersaoMDFe", {{ve100, "1.00"}, {ve300, "3.00"}});
});

constexpr auto kServico = dfe::TabelaCompacta([] {
  using enum TLayOutMDFe;
  return dfe::TabelaDeCodigos<TLayOutMDFe>("TLayOutMDFe", {
      {LayMDFeRecepcao, "MDFeRecepcao"}, {LayMDFeRetRecepcao, "MDFeRetRecepcao"},
      {LayMDFeConsulta, "MDFeConsultaProtocolo"}, {LayMDFeStatusServico, "MDFeStatusServico"},
      {LayMDFeEvento, "RecepcaoEvento"}, {LayMDFeConsNaoEnc, "MDFeConsNaoEnc"},
      {LayMDFeDistDFeInt, "MDFeDistDFeInt"}, {LayMDFeRecepcaoSinc, "MDFeRecepcaoSinc"},
      {LayMDFeURLQRCode, ""}, {LayURLConsultaMDFe, ""},
  });
});

static_assert(kTpEmitente.EmOrdem() && kModal.EmOrdem() && kTransportador.EmOrdem() && kRspSeg.EmOrdem() &&
              kCarga.EmOrdem() && kIndPag.EmOrdem() && kComp.EmOrdem() && kIndAltoDesemp.EmOrdem() &&
              kTpValePed.EmOrdem() && kCategCombVeic.EmOrdem() && kTpAntecip.EmOrdem() && kVersao.EmOrdem() &&
              kServico.EmOrdem());

// The schema of each layout's message, in layout order.
constexpr std::array<TSchemaMDFe, 10> kSchemaDoLayOut = {
    TSchemaMDFe::schMDFe,          TSchemaMDFe::schconsReciMDFe,     TSchemaMDFe::schconsSitMDFe,
    TSchemaMDFe::schconsStatServMDFe, TSchemaMDFe::schEventoMDFe,    TSchemaMDFe::schconsMDFeNaoEnc,
    TSchemaMDFe::schdistDFeInt,    TSchemaMDFe::schMDFe,             TSchemaMDFe::schErro,
    TSchemaMDFe::schErro,
};

// The schema names without "sch", in value order.
constexpr std::array<std::string_view, 19> kNomeDoSchema = {
    "Erro",           "MDFe",           "EventoMDFe",        "consReciMDFe",        "consSitMDFe",
    "consStatServMDFe", "mdfeModalAereo", "mdfeModalAquaviario", "mdfeModalFerroviario",
    "mdfeModalRodoviario", "evCancMDFe", "evEncMDFe",         "evIncCondutorMDFe",   "distDFeInt",
    "consMDFeNaoEnc", "evInclusaoDFeMDFe", "evPagtoOperMDFe", "evConfirmaServMDFe",
    "evAlteracaoPagtoServMDFe",
};

template <class E, std::size_t N>
std::string Nome(const std::array<std::string_view, N>& nomes, E valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < N ? std::string(nomes[i]) : std::string();
}

}  // namespace

TOrvoTipoEvento TextoParaTipoEventoMDFe(bool& ok, std::string_view texto) {
  return dfe::TextoParaTipoEventoMDFe(ok, texto);
}

// The converters of the enumerations, each a line over its table: the code, the lenient reading.
ORVO_CONVERSAO_LENIENTE(kTpEmitente, TipoEmitenteMDFeParaTexto, TextoParaTipoEmitenteMDFe)
ORVO_CONVERSAO_LENIENTE(kModal, ModalMDFeParaTexto, TextoParaModalMDFe)
ORVO_CONVERSAO_LENIENTE(kTransportador, TransportadorMDFeParaTexto, TextoParaTransportadorMDFe)
ORVO_CONVERSAO_LENIENTE(kRspSeg, RspSegMDFeParaTexto, TextoParaRspSegMDFe)
std::string RspSegMDFeParaDescricao(TRspSegMDFe valor) { return kRspSeg.Descricao(valor); }
ORVO_CONVERSAO_LENIENTE(kCarga, CargaParaTexto, TextoParaCarga)
ORVO_CONVERSAO_LENIENTE(kIndPag, IndPagParaTexto, TextoParaIndPag)
ORVO_CONVERSAO_LENIENTE(kComp, CompParaTexto, TextoParaComp)
ORVO_CONVERSAO_LENIENTE(kIndAltoDesemp, IndAltoDesempParaTexto, TextoParaIndAltoDesemp)
ORVO_CONVERSAO_LENIENTE(kTpValePed, TpValePedParaTexto, TextoParaTpValePed)
ORVO_CONVERSAO_LENIENTE(kCategCombVeic, CategCombVeicParaTexto, TextoParaCategCombVeic)
ORVO_CONVERSAO_LENIENTE(kTpAntecip, TpAntecipParaTexto, TextoParaTpAntecip)

std::string VersaoMDFeParaTexto(TVersaoMDFe valor) { return kVersao.Codigo(valor); }

TVersaoMDFe NumeroParaVersaoMDFe(bool& ok, double numero) {
  // Compared exactly: 2.99 is no layout version.
  ok = numero == 1.0 || numero == 3.0;
  return numero == 3.0 ? TVersaoMDFe::ve300 : TVersaoMDFe::ve100;
}

double VersaoMDFeParaNumero(TVersaoMDFe valor) {
  switch (valor) {
    case TVersaoMDFe::ve100: return 1.0;
    case TVersaoMDFe::ve300: return 3.0;
  }
  return 0;
}

std::string VersaoModalMDFeParaTexto(TVersaoMDFe versao, TModalMDFe /*modal*/) {
  return VersaoMDFeParaTexto(versao);
}

ORVO_CONVERSAO_LENIENTE(kServico, LayOutMDFeParaServico, ServicoParaLayOutMDFe)

TSchemaMDFe LayOutMDFeParaSchema(TLayOutMDFe valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kSchemaDoLayOut.size() ? kSchemaDoLayOut[i] : TSchemaMDFe::schErro;
}

std::string SchemaMDFeParaTexto(TSchemaMDFe valor) { return Nome(kNomeDoSchema, valor); }

}  // namespace orvo::mdfe
