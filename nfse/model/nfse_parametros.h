// nfse/model/nfse_parametros.h — the parameters of the NFS-e query, the link query, the
// cancellation (also the substitution's) and the event request, which live inside their
// operation's response. The caller fills them field by field or hands LerFromIni an INI text
// (or the name of an INI file): the NFSE commands of the monitor pass their INI text this way.
//
// LerFromIni reads every key of its section; a missing key gives its default. A text that is
// neither INI nor an existing file raises "String INI informada não é válida." or "Arquivo:
// <name> não encontrado.". Codes are read ignoring letter case; an unknown code gives the
// enumeration's first value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

// Section "ConsultarNFSe". "DataInicial", "DataFinal" and "DataRecibo" are read by the general
// date parser ("0" or empty give 0); a malformed date raises its conversion error.
struct TInfConsultaNFSe {
  TtpConsulta tpConsulta = TtpConsulta::tcPorNumero;
  TtpPeriodo tpPeriodo = TtpPeriodo::tpEmissao;
  TtpRetorno tpRetorno = TtpRetorno::trXml;
  std::string NumeroIniNFSe;
  std::string NumeroFinNFSe;
  std::string SerieNFSe;
  std::string NumeroLote;
  rtl::TDateTime DataInicial = 0;
  rtl::TDateTime DataFinal = 0;
  std::string CNPJPrestador;
  std::string IMPrestador;
  std::string CNPJTomador;
  std::string IMTomador;
  std::string CNPJInter;
  std::string IMInter;
  std::string RazaoInter;
  std::string CadEconomico;
  std::string CodServ;
  std::string CodVerificacao;
  std::string ChaveNFSe;
  int32_t Pagina = 1;
  std::string NumeroRps;
  rtl::TDateTime DataRecibo = 0;

  bool LerFromIni(std::string_view AIniStr);
};

// Section "ConsultarLinkNFSe". Dates in the regional date format; one that does not read is 0.
struct TInfConsultaLinkNFSe {
  rtl::TDateTime Competencia = 0;
  rtl::TDateTime DtEmissao = 0;
  std::string NumeroNFSe;
  std::string SerieNFSe;
  int32_t NumeroRps = 0;
  std::string SerieRps;
  std::string TipoRps;
  int32_t Pagina = 0;
  std::string CnpjCpfToma;

  bool LerFromIni(std::string_view AIniStr);
};

// Section "CancelarNFSe". "ValorNFSe" takes a point or a comma; empty or invalid gives 0.
struct TInfCancelamento {
  std::string NumeroNFSe;
  std::string SerieNFSe;
  std::string ChaveNFSe;
  rtl::TDateTime DataEmissaoNFSe = 0;
  std::string CodCancelamento;
  std::string MotCancelamento;
  std::string NumeroLote;
  int32_t NumeroRps = 0;
  std::string SerieRps;
  double ValorNFSe = 0;
  std::string CodVerificacao;
  std::string email;
  std::string NumeroNFSeSubst;
  std::string SerieNFSeSubst;
  std::string CodServ;
  int32_t CodMunicipio = 0;
  std::string CNPJCPFTomador;

  bool LerFromIni(std::string_view AIniStr);
};

// The event request of the national standard.
struct TpedRegEvento {
  std::string ID;
  int32_t tpAmb = 0;
  std::string verAplic;
  rtl::TDateTime dhEvento = 0;
  std::string chNFSe;             // access key of the note
  int32_t nPedRegEvento = 0;      // request sequence number
  TtpEvento tpEvento = TtpEvento::teCancelamento;
  int32_t cMotivo = 0;            // reason code
  std::string xMotivo;            // reason
  std::string chSubstituta;       // key of the substituting note
};

// Section "Evento" fills pedRegEvento ("tpEvento" an event code such as "e101101", the
// cancellation when missing); the other fields are not read.
struct TInfEvento {
  std::string ID;  // filled by the reply's reader
  std::string verAplic;
  int32_t ambGer = 0;
  int32_t nSeqEvento = 0;
  rtl::TDateTime dhProc = 0;
  std::string nDFe;
  TpedRegEvento pedRegEvento;

  bool LerFromIni(std::string_view AIniStr);
};

}  // namespace orvo::nfse
