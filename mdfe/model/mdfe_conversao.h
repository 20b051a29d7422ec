// mdfe/model/mdfe_conversao.h — the coded fields of the MDF-e layout and the converters between
// each value and the code the layout writes, the printed text of the insurance responsible, and
// the tables that tie the MDF-e family to its services, schemas, layout versions and event types.
//
// Every code table is one list of rows read through dfe/tabela_codigos.h. None of these
// converters raises: <Name>ParaTexto gives the code of the last row holding the value (empty
// when none does); TextoPara<Name>(ok, text) matches the code ignoring letter case, the last
// matching row wins with ok true, and a code no row holds gives the table's first value with ok
// false. The caller decides what an unknown code means.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::mdfe {

// The shared enumerations the MDF-e model and its messages use.
using dfe::TIndicador;
using dfe::TIndicadorEx;
using dfe::TOrvoProcessoEmissao;
using dfe::TOrvoTipoAmbiente;
using dfe::TOrvoTipoEmissao;
using dfe::TOrvoTipoEvento;
using dfe::TTipoCarroceria;
using dfe::TTipoNavegacao;
using dfe::TTipoRodado;
using dfe::TtpProp;
using dfe::TUnidCarga;
using dfe::TUnidMed;
using dfe::TUnidTransp;

// What the MDF-e component is doing (no codes).
enum class TStatusOrvoMDFe : std::uint8_t {
  stMDFeIdle, stMDFeStatusServico, stMDFeRecepcao, stMDFeRetRecepcao, stMDFeConsulta, stMDFeRecibo,
  stMDFeEmail, stMDFeEvento, stMDFeDistDFeInt, stMDFeEnvioWebService
};

enum class TVersaoMDFe : std::uint8_t { ve100, ve300 };

enum class TSchemaMDFe : std::uint8_t {
  schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe,
  schmdfeModalAereo, schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario,
  schevCancMDFe, schevEncMDFe, schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc,
  schevInclusaoDFeMDFe, schevPagtoOperMDFe, schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};

enum class TLayOutMDFe : std::uint8_t {
  LayMDFeRecepcao, LayMDFeRetRecepcao, LayMDFeConsulta, LayMDFeStatusServico, LayMDFeEvento,
  LayMDFeConsNaoEnc, LayMDFeDistDFeInt, LayMDFeRecepcaoSinc, LayMDFeURLQRCode, LayURLConsultaMDFe
};

enum class TTpEmitenteMDFe : std::uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum class TModalMDFe : std::uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum class TTransportadorMDFe : std::uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum class TRspSegMDFe : std::uint8_t { rsEmitente, rsTomadorServico };
enum class TCarga : std::uint8_t {
  tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral, tcNeogranel,
  tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaCargaFrigorificada, tcPerigosaConteinerizada,
  tcPerigosaCargaGeral, tcGranelPressurizada
};
enum class TIndPag : std::uint8_t { ipVista, ipPrazo };
enum class TComp : std::uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcFrete, tcOutros };
enum class TtpValePed : std::uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao, tvpLeituraPlaca };
enum class TcategCombVeic : std::uint8_t {
  tcNenhum, tcVeicCom2Eixos, tcVeicCom3Eixos, tcVeicCom4Eixos, tcVeicCom5Eixos, tcVeicCom6Eixos,
  tcVeicCom7Eixos, tcVeicCom8Eixos, tcVeicCom9Eixos, tcVeicCom10Eixos, tcVeicComAcima10Eixos
};
enum class TtpAntecip : std::uint8_t {
  taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao
};

// ---- Event types -------------------------------------------------------------------------

// The event type of an MDF-e event code; teNaoMapeado with ok false for a code the family does
// not know (the codes of other families included). The fiscal core registers this converter
// under "MDFe" when the program starts (dfe::RegistrarConversoresDeEvento).
TOrvoTipoEvento TextoParaTipoEventoMDFe(bool& ok, std::string_view texto);

// ---- Document fields ---------------------------------------------------------------------

std::string TipoEmitenteMDFeParaTexto(TTpEmitenteMDFe valor);
TTpEmitenteMDFe TextoParaTipoEmitenteMDFe(bool& ok, std::string_view texto);
std::string ModalMDFeParaTexto(TModalMDFe valor);
TModalMDFe TextoParaModalMDFe(bool& ok, std::string_view texto);
std::string TransportadorMDFeParaTexto(TTransportadorMDFe valor);
TTransportadorMDFe TextoParaTransportadorMDFe(bool& ok, std::string_view texto);
std::string RspSegMDFeParaTexto(TRspSegMDFe valor);
TRspSegMDFe TextoParaRspSegMDFe(bool& ok, std::string_view texto);
// The insurance responsible as the DAMDFE prints it ("EMITENTE", "TOMADOR SERVICO").
std::string RspSegMDFeParaDescricao(TRspSegMDFe valor);
std::string CargaParaTexto(TCarga valor);
TCarga TextoParaCarga(bool& ok, std::string_view texto);
std::string IndPagParaTexto(TIndPag valor);
TIndPag TextoParaIndPag(bool& ok, std::string_view texto);
std::string CompParaTexto(TComp valor);
TComp TextoParaComp(bool& ok, std::string_view texto);
// The high-performance indicator: "1" for tiSim, nothing written for tiNao.
std::string IndAltoDesempParaTexto(TIndicador valor);
TIndicador TextoParaIndAltoDesemp(bool& ok, std::string_view texto);
std::string TpValePedParaTexto(TtpValePed valor);
TtpValePed TextoParaTpValePed(bool& ok, std::string_view texto);
std::string CategCombVeicParaTexto(TcategCombVeic valor);
TcategCombVeic TextoParaCategCombVeic(bool& ok, std::string_view texto);
std::string TpAntecipParaTexto(TtpAntecip valor);
TtpAntecip TextoParaTpAntecip(bool& ok, std::string_view texto);

// ---- Layout versions ---------------------------------------------------------------------

// "1.00" or "3.00"; empty for any other value.
std::string VersaoMDFeParaTexto(TVersaoMDFe valor);
// Exactly 1 gives ve100 and exactly 3 ve300, with ok true; any other number ve100 with ok false.
TVersaoMDFe NumeroParaVersaoMDFe(bool& ok, double numero);
// 1.0 or 3.0; 0 for any other value.
double VersaoMDFeParaNumero(TVersaoMDFe valor);
// The versaoModal of the mode group: the layout's own version, the same for every mode.
std::string VersaoModalMDFeParaTexto(TVersaoMDFe versao, TModalMDFe modal);

// ---- Services and schemas ----------------------------------------------------------------

// The service name of the built-in service list; the two URL layouts have none.
std::string LayOutMDFeParaServico(TLayOutMDFe valor);
TLayOutMDFe ServicoParaLayOutMDFe(bool& ok, std::string_view texto);
// The schema a service's message is checked against; schErro for the URL layouts.
TSchemaMDFe LayOutMDFeParaSchema(TLayOutMDFe valor);
// The schema's name without "sch" ("MDFe", "consReciMDFe", "Erro"): the stem of its file name.
std::string SchemaMDFeParaTexto(TSchemaMDFe valor);

}  // namespace orvo::mdfe
