// nfse_legacy/mensagens/pnfs_nfse_g.h — the body of every web-service message of the older NFS-e
// component, in the layout of the provider in use. One instance serves one service call: the
// web-service client fills the provider settings, the company data and the values of the call,
// calls one Gera_DadosMsg... operation, puts the returned text between the root element tags of
// the service and reads IdLote back. An empty result means the provider has no such message.
//
// Every operation writes through the instance's own generator: data problems become its alert
// lines (PossuiAlertas), never a stop. Dates and times come from the program's clock
// (rtl::Now) and are formatted with the Brazilian settings, whatever the host locale.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/qzd_gerador.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// The providers whose body of each operation is emptied after it is written (the provider has no
// such message).
namespace mensagens {
inline constexpr TConjuntoProvedores kSemEnviarLote{proNenhum};
inline constexpr TConjuntoProvedores kSemEnviarSincrono{
    proNenhum,      proTiplan,   proISSNet,   proWebISS,   proGINFES,      proProdemge, proAbaco,
    proBetha,       proEquiplano, proISSIntel, proGovBR,   proRecife,      proSimplISS, proThema,
    proRJ,          proPublica,  proBetim,    proFISSLex,  proGoiania,     proIssCuritiba, proBHISS,
    proNatal,       proProdata,  proAgili,    proFreire,   proSpeedGov,    proPronim,   proSalvador,
    proDBSeller,    proLexsom,   proABRASFv1, proABRASFv2, proNFSeBrasil,  proTinus};
inline constexpr TConjuntoProvedores kSemGerarNFSe{
    proNenhum,   proTiplan,   proISSNet,     proGINFES,      proIssDSF,   proProdemge, proAbaco,
    proBetha,    proEquiplano, proISSIntel,  proGovBR,       proSimplISS, proThema,    proRJ,
    proBetim,    proFISSLex,  proIssCuritiba, proNatal,      proSpeedGov, proPronim,   proActcon,
    proInfisc,   proSalvador, proDBSeller,   proLexsom,      proABRASFv1, proABRASFv2, proNFSeBrasil,
    proTinus,    proSiam,     proInfiscv11,  proDSFSJC,      proSiat};
inline constexpr TConjuntoProvedores kSemConsSitLote{
    proNenhum,    profintelISS, proSaatri,  proGoiania, proISSDigital, proISSe,     pro4R,   proGovDigital,
    proFiorilli,  proCoplan,    proProdata, proAgili,   proVirtual,    proPVH,      proFreire, proVitoria,
    ProTecnos,    proSisPMJP,   proSystemPro, proABRASFv1, proABRASFv2, proSiam,    proFriburgo};
inline constexpr TConjuntoProvedores kSemConsLote{proNenhum, proABRASFv1, proABRASFv2};
inline constexpr TConjuntoProvedores kSemConsNFSeRPS{proNenhum, proABRASFv1, proABRASFv2, proSiam};
inline constexpr TConjuntoProvedores kSemConsNFSe{proNenhum, proABRASFv1, proABRASFv2, proSiam};
inline constexpr TConjuntoProvedores kSemConsURLNFSe = kSemConsSitLote;
inline constexpr TConjuntoProvedores kSemCancelarNFSe{proNenhum, proABRASFv1, proABRASFv2, proSiam};
inline constexpr TConjuntoProvedores kSemSubstituirNFSe{proNenhum};
}  // namespace mensagens

// The namespace of the ABRASF NFS-e schema, which three providers' cancellation request carries.
inline constexpr const char* kNameSpaceAbrasfNFSe = "http://www.abrasf.org.br/nfse.xsd";

class TNFSeG {
 public:
  TNFSeG() = default;
  TNFSeG(const TNFSeG&) = delete;
  TNFSeG& operator=(const TNFSeG&) = delete;

  // The generator every operation writes with (its prefix, options and alerts are the caller's
  // to adjust before the call).
  dfe::TGerador Gerador;

  TnfseProvedor Provedor = proNenhum;
  TVersaoNFSe VersaoNFSe = ve100;
  std::string Prefixo3;       // prefix, colon included, of the message's own elements
  std::string Prefixo4;       // prefix of the elements of the type schema
  std::string Identificador;  // name of the provider's Id attribute; empty: none
  std::string NameSpaceDad;   // namespace declaration text: empty or starting with a blank
  std::string VersaoDados;    // value of the version attribute
  std::string NumeroLote;
  std::string IM;
  int QtdeNotas = 0;
  std::string Notas;  // the RPS elements, already written (and signed), inserted unchanged
  std::string Protocolo;
  std::string FraseSecreta;
  std::string RazaoSocial;
  std::string NumeroRps;
  std::string SerieRps;
  std::string TipoRps;
  rtl::TDateTime DataInicial = 0;
  rtl::TDateTime DataFinal = 0;
  std::string NumeroNFSe;
  std::string SerieNFSe;
  int Pagina = 0;
  std::string IMTomador;
  std::string IMInter;
  std::string NomeInter;
  int32_t CodMunicipio = 0;
  int32_t CodMunicipioTOM = 0;
  std::string CodigoCanc;
  std::string MotivoCanc;
  std::string CodigoTribMun;
  std::string VersaoXML;
  bool Transacao = false;
  std::string SeriePrestacao;
  rtl::Currency ValorTotalServicos;
  rtl::Currency ValorTotalDeducoes;
  std::string UserWeb;
  std::string SenhaWeb;
  std::string TipoTributacao;
  int QtdTributos = 0;
  rtl::Currency ValorNota;
  rtl::Currency AliquotaSN;
  rtl::Currency AliquotaIss;
  rtl::Currency ValorIss;
  rtl::Currency ValorIssRetido;
  rtl::Currency ValorTotalTributos;
  rtl::TDateTime DataOptanteSimples = 0;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
  TnfseSimNao OptanteSimples = snSim;
  std::string ChaveAcessoPrefeitura;
  std::string CodVerificacaoRPS;
  std::string AssinaturaCan;
  bool PossuiAlertas = false;
  std::string HashIdent;
  std::string IdLote;  // recomputed by every operation, read back by the caller
  std::string IdCanc;
  std::string Key;
  std::string Auth;
  std::string RequestId;
  int Resposta = 0;

  // The four documents keep only their digits.
  const std::string& CNPJ() const { return FCNPJ; }
  void SetCNPJ(std::string_view valor);
  const std::string& CNPJTomador() const { return FCNPJTomador; }
  void SetCNPJTomador(std::string_view valor);
  const std::string& CNPJInter() const { return FCNPJInter; }
  void SetCNPJInter(std::string_view valor);
  const std::string& CNPJPrefeitura() const { return FCNPJPrefeitura; }
  void SetCNPJPrefeitura(std::string_view valor);

  // Send batch, synchronous send and generate NFS-e.
  std::string Gera_DadosMsgEnviarLote();
  std::string Gera_DadosMsgEnviarSincrono();
  std::string Gera_DadosMsgGerarNFSe();
  // Queries: batch situation, batch, NFS-e of an RPS, NFS-e, NFS-e address.
  std::string Gera_DadosMsgConsSitLote();
  std::string Gera_DadosMsgConsLote();
  std::string Gera_DadosMsgConsNFSeRPS();
  std::string Gera_DadosMsgConsNFSe();
  std::string Gera_DadosMsgConsURLNFSe();
  // Cancellation, substitution and the session of the providers that keep one (EL).
  std::string Gera_DadosMsgCancelarNFSe();
  std::string Gera_DadosMsgSubstituirNFSe();
  std::string Gera_DadosMsgAbrirSessao();
  std::string Gera_DadosMsgFecharSessao();

 private:
  void PrepararAtributos();
  std::string CodigoEntidadeEquiplano() const;
  void GerarCNPJCPF(const std::string& documento, bool comGrupo, bool grupoCnpj);
  void GerarKeyAuth();
  // A credential field: its value never reaches an alert line.
  void GerarCampoSecreto(std::string_view id, std::string_view tag, int16_t min, int16_t max,
                         const std::string& valor, dfe::TOrvoTipoCampo tipo = dfe::TOrvoTipoCampo::tcStr,
                         std::string_view atributo = "");
  // WebFisco's login (its "usuario" and "pass", whole numbers of up to six digits): one that is
  // missing or no number is refused naming the field (its value is a secret and is not shown),
  // never sent as 0.
  void GerarAcessoWebFisco(std::string_view atributo);
  // An element holding a value as ready-made text, the value escaped, opened under the current
  // prefix and closed without it.
  void GerarElementoPronto(std::string_view tag, std::string_view valor);
  // The ABRASF provider block of the queries, and what some providers add inside it.
  struct TBlocoPrestador {
    const char* idIM = "#3";
    bool com4R = false;           // pro4R writes the document in its group
    bool semIMBethav2 = false;    // Bethav2 too leaves out an empty registration
    bool razaoTecnos = false;     // ProTecnos's company name
    bool issDigital = false;      // ISSDigital's password and secret phrase
    bool token = false;           // Asten's token
    bool keyAuth = false;         // Adm's key, token and request id
  };
  void GerarBlocoPrestador(const TBlocoPrestador& bloco, const std::string& abertura);
  void GerarDocumentoPrestador(bool com4R);
  void GerarPrestadorEquiplano();
  // The batch of a query by its protocol where one is given, else by its number.
  void GerarLoteOuProtocoloEquiplano();
  void GerarConsultaCONAM(std::string_view raiz);
  void GerarConsultaAssessorPublico();
  void GerarPeriodoNFSe();
  void GerarItensCancelamento();
  std::string AberturaCancelamento() const;
  std::string FechamentoCancelamento() const;
  void GerarCabecalhoISSDSF();
  void GerarCabecalhoSP();
  // The batch number São Paulo's queries name: the one the city gave the batch in its receipt (the
  // batch's protocol), the caller's own only when there is no protocol.
  const std::string& NumeroLoteDaCidadeSP() const { return Protocolo.empty() ? NumeroLote : Protocolo; }
  void GerarCredenciaisSigep();
  // Elotech's requester group (document, registration, password, test flag) of its messages.
  void GerarIdentificacaoRequerenteElotech();
  void GerarListaRps();
  // The operation's last steps: result, alerts, and the empty text for the providers without it.
  std::string Concluir(const TConjuntoProvedores& semMensagem);

  void GerarLoteISSDSF();
  void GerarLoteEquiplano();
  void GerarLoteAgili();
  void GerarLoteEL();
  void GerarLoteInfisc();
  void GerarLoteNFSeBrasil();
  void GerarLoteCONAM();
  void GerarLoteGoverna();
  void GerarLoteSP();
  void GerarLotePrestadorEmGrupo(bool comNameSpace, int16_t ocorrenciaIM);
  void GerarLoteAssessorPublico();
  void GerarLoteGeisWeb();
  void GerarLoteAbrasf();
  void GerarCorpoEnviarLote();

  std::string FCNPJ;
  std::string FCNPJTomador;
  std::string FCNPJInter;
  std::string FCNPJPrefeitura;

  std::string aVersao;
  std::string aIdentificador;
  std::string aIdentificadorCanc;
  std::string aNameSpace;
};

}  // namespace orvo::nfse_legacy
