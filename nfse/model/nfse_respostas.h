// nfse/model/nfse_respostas.h — what each NFS-e web-service operation answered. The component
// keeps one response per operation in TWebServices; the provider pipeline clears the response of
// an operation, puts the request parameters into it, runs the operation and fills it from the
// reply (success, numbers, dates, codes, links, the request and reply texts, the service's error
// and alert messages and a summary per note). The values of a call stay readable until the same
// operation runs again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/collection.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/model/nfse_parametros.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

// An owning list of a response. Insert puts an item at a position (0 to Count), owned by the list.
template <class T>
class TNFSeRespostaCollection : public foundation::TOrvoCollection<T> {
 public:
  void Insert(int Index, std::unique_ptr<T> Item) {
    if (!Item) throw std::invalid_argument("item vazio");
    foundation::TOrvoObjectList<T>::Insert(Index, std::move(Item));
  }
};

// A message of a reply: the service's code, its text and the correction it suggests.
struct TNFSeEventoCollectionItem {
  std::string Codigo;
  std::string Descricao;
  std::string Correcao;
};
using TNFSeEventoCollection = TNFSeRespostaCollection<TNFSeEventoCollectionItem>;

// The summary of one note in a reply.
struct TNFSeResumoCollectionItem {
  std::string NumeroNota;
  std::string CodigoVerificacao;
  std::string NumeroRps;
  std::string SerieRps;
  std::string Situacao;
  std::string DescSituacao;
  std::string Link;
  std::string LinkVerificacao;
  std::string Protocolo;
  std::string SerieNota;
  rtl::TDateTime Data = 0;
  int32_t NSU = 0;
  std::string ChaveDFe;
  std::string TipoDoc;
  std::string TipoEvento;
  std::string idNota;
  std::string idRps;
  std::string NomeArq;
  int32_t nSeqEvento = 0;
  std::string idEvento;
  TtpEvento tpEvento = TtpEvento::teCancelamento;
  std::string XmlRetorno;
};
using TNFSeResumoCollection = TNFSeRespostaCollection<TNFSeResumoCollectionItem>;

// The base of every response.
class TNFSeWebserviceResponse {
 public:
  TNFSeWebserviceResponse() = default;
  virtual ~TNFSeWebserviceResponse() = default;
  TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = delete;
  TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = delete;

  // Empties what a call fills: the texts and dates of the outcome, the success flags, the event
  // and the messages and summaries. LinkVerificacao, Status, CodigoVerificacao,
  // NumNotaSubstituidora and PathNome keep their values.
  virtual void Clear();

  std::string Situacao;
  std::string DescSituacao;
  std::string NumeroLote;
  bool Sucesso = false;
  std::string NumeroNota;
  std::string SerieNota;
  rtl::TDateTime Data = 0;
  rtl::TDateTime DataCanc = 0;
  bool SucessoCanc = false;
  std::string idNota;
  std::string idRps;
  std::string Link;
  std::string LinkVerificacao;
  int32_t Status = 0;
  std::string Protocolo;
  std::string NumeroRps;
  std::string SerieRps;
  std::string CodigoVerificacao;
  std::string idEvento;
  TtpEvento tpEvento = TtpEvento::teCancelamento;
  int32_t nSeqEvento = 0;
  std::string NumNotaSubstituidora;
  std::string PathNome;
  TNFSeEventoCollection Alertas;
  TNFSeEventoCollection Erros;
  TNFSeResumoCollection Resumos;
  std::string EnvelopeEnvio;
  std::string EnvelopeRetorno;
  // The request message and the located reply message; XmlEnvio and XmlRetorno are the same two
  // values under other names.
  std::string ArquivoEnvio;
  std::string ArquivoRetorno;
  const std::string& XmlEnvio() const { return ArquivoEnvio; }
  void SetXmlEnvio(std::string_view valor) { ArquivoEnvio = valor; }
  const std::string& XmlRetorno() const { return ArquivoRetorno; }
  void SetXmlRetorno(std::string_view valor) { ArquivoRetorno = valor; }
  std::string HtmlRetorno;
};

class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  int32_t MaxRps = 0;
  int32_t MinRps = 0;
  TmodoEnvio ModoEnvio = TmodoEnvio::meAutomatico;
  std::string ChaveNotaNacional;
  std::string NomeArq;
};

class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
};

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeConsultaLoteRpsResponse() { Clear(); }
  void Clear() override;
};

// A cancellation found by a query: Cancelada when it has a date and a reason that is not blank.
struct TNFSeCancelamento {
  rtl::TDateTime DataHora = 0;
  std::string Motivo;
  bool Cancelada() const;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string TipoRps;
  TNFSeCancelamento Cancelamento;
  std::string CNPJCPFTomador;
  TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeConsultaNFSeResponse() { Clear(); }
  void Clear() override;
  TMetodo Metodo = TMetodo::tmConsultarNFSe;
  TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeConsultaLinkNFSeResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeConsultaLinkNFSeResponse() { Clear(); }
  void Clear() override;
  TMetodo Metodo = TMetodo::tmConsultarLinkNFSe;
  TInfConsultaLinkNFSe& InfConsultaLinkNFSe() { return FInfConsultaLinkNFSe; }
  const TInfConsultaLinkNFSe& InfConsultaLinkNFSe() const { return FInfConsultaLinkNFSe; }

 private:
  TInfConsultaLinkNFSe FInfConsultaLinkNFSe;
};

// A note cancelled by a cancellation request.
struct TNotasCanceladasCollectionItem {
  std::string NumeroNota;
  std::string CodigoVerficacao;
  std::string InscricaoMunicipalPrestador;
};
using TNotasCanceladasCollection = foundation::TOrvoCollection<TNotasCanceladasCollectionItem>;

// The outcome of a cancellation.
struct TRetCancelamento {
  std::string NumeroLote;
  std::string Situacao;
  rtl::TDateTime DataHora = 0;
  std::string MsgCanc;
  std::string Sucesso;
  std::string Link;
  std::string NumeroNota;
  TPedidoCancelamento Pedido;
  TNotasCanceladasCollection NotasCanceladas;
};

class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeCancelaNFSeResponse() { Clear(); }
  // The base's Clear, then a fresh InfCancelamento and RetCancelamento.
  void Clear() override;
  TInfCancelamento InfCancelamento;
  const TRetCancelamento& RetCancelamento() const { return FRetCancelamento; }
  TRetCancelamento& RetCancelamento() { return FRetCancelamento; }

 private:
  TRetCancelamento FRetCancelamento;
};

// The substitution: a cancellation with the substituting note. Clear keeps its own fields.
class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
 public:
  std::string TipoRps;
  std::string PedCanc;
  std::string NumNotaSubstituida;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string Token;
  rtl::TDateTime DataExpiracao = 0;
};

class TNFSeAbreSessaoResponse : public TNFSeWebserviceResponse {
 public:
  std::string HashIdent;
};

class TNFSeFechaSessaoResponse : public TNFSeWebserviceResponse {
 public:
  std::string HashIdent;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
 public:
  // The base's Clear, Token and DataExpiracao; InfEvento keeps what it holds.
  void Clear() override;
  std::string Token;
  rtl::TDateTime DataExpiracao = 0;
  TInfEvento InfEvento;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string ChaveNFSe;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  int32_t NSU = 0;
  std::string ChaveNFSe;
  std::string Cnpj;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  TParamMunic tpParamMunic = TParamMunic::pmAliquota;
  int32_t CodigoMunicipio = 0;
  std::string CodigoServico;
  rtl::TDateTime Competencia = 0;
  std::string NumeroBeneficio;
  rtl::TStringList Parametros;
};

class TNFSeConsultarSeqRpsResponse : public TNFSeWebserviceResponse {
 public:
  void Clear() override;
  std::string CodCid;
  std::string IMPrestador;
  std::string CPFCNPJRemetente;
  int32_t NroUltimoRps = 0;
};

class TNFSeObterDANFSEResponse : public TNFSeWebserviceResponse {
 public:
  TNFSeObterDANFSEResponse() { Clear(); }
  void Clear() override;
  TMetodo Metodo = TMetodo::tmObterDANFSE;
  std::string ChaveNFSe;
};

// What a provider's request builder hands the generic message builders.
struct TNFSeParamsResponse {
  std::string Xml;
  std::string TagEnvio;
  std::string Prefixo;
  std::string Prefixo2;
  std::string NameSpace;
  std::string NameSpace2;
  std::string IdAttr;
  std::string Versao;
  std::string Serie;
  std::string Motivo;
  std::string CodigoVerificacao;
  void Clear() { *this = TNFSeParamsResponse{}; }
};

// One response per operation of the component.
class TWebServices {
 public:
  TNFSeEmiteResponse& Gerar() { return FGerar; }
  TNFSeEmiteResponse& Emite() { return FEmite; }
  TNFSeConsultaSituacaoResponse& ConsultaSituacao() { return FConsultaSituacao; }
  TNFSeConsultaLoteRpsResponse& ConsultaLoteRps() { return FConsultaLoteRps; }
  TNFSeConsultaNFSeporRpsResponse& ConsultaNFSeporRps() { return FConsultaNFSeporRps; }
  TNFSeConsultaNFSeResponse& ConsultaNFSe() { return FConsultaNFSe; }
  TNFSeConsultaLinkNFSeResponse& ConsultaLinkNFSe() { return FConsultaLinkNFSe; }
  TNFSeCancelaNFSeResponse& CancelaNFSe() { return FCancelaNFSe; }
  TNFSeSubstituiNFSeResponse& SubstituiNFSe() { return FSubstituiNFSe; }
  TNFSeGerarTokenResponse& GerarToken() { return FGerarToken; }
  TNFSeEnviarEventoResponse& EnviarEvento() { return FEnviarEvento; }
  TNFSeConsultarEventoResponse& ConsultarEvento() { return FConsultarEvento; }
  TNFSeConsultarDFeResponse& ConsultarDFe() { return FConsultarDFe; }
  TNFSeConsultarParamResponse& ConsultarParam() { return FConsultarParam; }
  TNFSeConsultarSeqRpsResponse& ConsultarSeqRps() { return FConsultarSeqRps; }
  TNFSeObterDANFSEResponse& ObterDANFSE() { return FObterDANFSE; }

 private:
  TNFSeEmiteResponse FGerar;
  TNFSeEmiteResponse FEmite;
  TNFSeConsultaSituacaoResponse FConsultaSituacao;
  TNFSeConsultaLoteRpsResponse FConsultaLoteRps;
  TNFSeConsultaNFSeporRpsResponse FConsultaNFSeporRps;
  TNFSeConsultaNFSeResponse FConsultaNFSe;
  TNFSeConsultaLinkNFSeResponse FConsultaLinkNFSe;
  TNFSeCancelaNFSeResponse FCancelaNFSe;
  TNFSeSubstituiNFSeResponse FSubstituiNFSe;
  TNFSeGerarTokenResponse FGerarToken;
  TNFSeEnviarEventoResponse FEnviarEvento;
  TNFSeConsultarEventoResponse FConsultarEvento;
  TNFSeConsultarDFeResponse FConsultarDFe;
  TNFSeConsultarParamResponse FConsultarParam;
  TNFSeConsultarSeqRpsResponse FConsultarSeqRps;
  TNFSeObterDANFSEResponse FObterDANFSE;
};

}  // namespace orvo::nfse
