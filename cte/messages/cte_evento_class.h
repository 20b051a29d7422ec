// cte/messages/cte_evento_class.h — a CT-e event in memory: the identification of the event
// (TInfEvento), its details for every event type the CT-e layout knows (TDetEvento, each type
// using its own fields), the authority's reply to it (TRetInfEvento) and the list element that
// joins them with the event's signature.
//
// Every group is a plain value owned by its parent and every list an owning TCTeCollection
// whose copy is deep; a new object has every number 0, every text empty, every date-time 0 and
// every enumeration at its first value. Money values are Currency (four decimals held exactly).
#pragma once
#include <cstdint>
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/model/cte_classes.h"
#include "dfe/xml/xml_base.h"
#include "foundation/base.h"

namespace orvo::cte {

// Raised by the event operations.
class EventoException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// The fixed conditions of use of the CT-e correction letter.
inline constexpr const char* kCondicaoDeUsoCCeCTe =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao "
    "de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor "
    "do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a "
    "correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a "
    "data de emissao ou de saida.";

// One correction of a correction letter.
struct TInfCorrecaoCollectionItem {
  std::string grupoAlterado;
  std::string campoAlterado;
  std::string valorAlterado;
  int32_t nroItemAlterado = 0;
};
using TInfCorrecaoCollection = TCTeCollection<TInfCorrecaoCollectionItem>;

// A party of a GTV or the issuer of a fiscal-authority event.
struct TInfRemDest {
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
};

// One kind of valuables carried under a GTV.
struct TInfEspecieCollectionItem {
  TEspecie tpEspecie = TEspecie::teNumerario;
  Currency vEspecie;
};
using TInfEspecieCollection = TCTeCollection<TInfEspecieCollectionItem>;

// One GTV (valuables transport guide) informed by the GTV event.
struct TInfGTVCollectionItem {
  std::string nDoc;
  std::string id;
  std::string serie;
  std::string subserie;
  TDateTime dEmi = 0;
  int32_t nDV = 0;
  Currency qCarga;
  TInfEspecieCollection infEspecie;
  TInfRemDest rem;
  TInfRemDest dest;
  std::string placa;
  std::string UF;
  std::string RNTRC;
};
using TInfGTVCollection = TCTeCollection<TInfGTVCollectionItem>;

// The key of an NF-e delivered (or not) under the CT-e.
struct TInfEntregaCollectionItem {
  std::string chNFe;
};
using TInfEntregaCollection = TCTeCollection<TInfEntregaCollectionItem>;

// The MDF-e authorised for the CT-e, as the authority's events report it.
struct TMDFe {
  std::string chMDFe;
  TModal modal{};
  TDateTime dhEmi = 0;
  std::string nProt;
  TDateTime dhRecbto = 0;
};

// The payment tied to the CT-e by the payment-link event.
struct Tpgto {
  std::string tpMeioPgto;
  std::string CNPJReceb;
  std::string CNPJBasePSP;
  int32_t nPag = 0;
  std::string idTransacao;
};

// The detEvento data of every CT-e event type. Each date-time with a zone has beside it (its name
// followed by "Fuso") the zone offset ("-02:00") it carried in an event read from XML, written
// back as it was; empty for an event made here, which is stamped with the zone of the state.
class TDetEvento {
 public:
  std::string descEvento;  // as read; the writer uses TInfEvento::DescEvento
  std::string nProt;
  std::string xJust;
  std::string xOBS;  // the service-disagreement statement (element xObs)
  // EPEC
  Currency vICMS;
  Currency vICMSST;
  Currency vTPrest;
  Currency vCarga;
  TqzteTomador toma = TqzteTomador::tmRemetente;
  std::string UF;  // the EPEC taker's state; also the zone of the delivery date-times
  std::string CNPJCPF;
  std::string IE;
  TModal modal{};
  std::string UFIni;
  std::string UFFim;
  TqzteTipoCTe tpCTe = TqzteTipoCTe::tcNormal;  // the writer always writes "0"
  TDateTime dhEmi = 0;
  std::string dhEmiFuso;
  // Multimodal registration (nDoc also the delivery receipt)
  std::string xRegistro;
  std::string nDoc;
  // Correction letter
  TInfCorrecaoCollection infCorrecao;
  // The conditions of use: empty until first set; every set stores the fixed text, whatever
  // was given.
  const std::string& xCondUso() const { return FxCondUso; }
  void SetxCondUso(const std::string& /*valor*/) { FxCondUso = kCondicaoDeUsoCCeCTe; }
  // GTV
  TInfGTVCollection infGTV;
  // Delivery receipt (latitude and longitude also the delivery failure)
  TDateTime dhEntrega = 0;
  std::string dhEntregaFuso;
  std::string xNome;
  double latitude = 0;
  double longitude = 0;
  std::string hashEntrega;
  TDateTime dhHashEntrega = 0;
  std::string dhHashEntregaFuso;
  TInfEntregaCollection infEntrega;  // receipt and failure
  std::string nProtCE;               // cancellation of a receipt
  // Delivery failure
  TDateTime dhTentativaEntrega = 0;
  std::string dhTentativaEntregaFuso;
  int32_t nTentativa = 0;
  TtpMotivo tpMotivo = TtpMotivo::tmNaoEncontrado;
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  TDateTime dhHashTentativaEntrega = 0;
  std::string dhHashTentativaEntregaFuso;
  std::string nProtIE;  // cancellation of a failure
  // Read from the authority's events only
  TMDFe MDFe;
  TInfRemDest emit;
  int32_t cUFTransito = 0;
  int32_t cUnidFiscal = 0;
  std::string xUnidFiscal;
  TDateTime dhPass = 0;
  std::string CPFFunc;
  std::string xFunc;
  std::string tpTransm;
  std::string tpSentido;
  std::string placa;
  std::string chMDFe;
  std::string SegCodBarras;
  // Payment link and its cancellation
  Tpgto pgto;
  std::string nProtVincPgto;

 private:
  std::string FxCondUso;
};

// The infEvento data of one event.
class TInfEvento {
 public:
  std::string Id;  // rebuilt by the writer
  // The stored code, or when it is 0 the number formed by the first two characters of the
  // key (0 when they are not a number).
  int32_t cOrgao() const;
  void SetcOrgao(int32_t valor) { FcOrgao = valor; }
  TOrvoTipoAmbiente tpAmb{};
  std::string CNPJ;  // the author's CNPJ or CPF; empty: the writer takes the issuer's from the key
  std::string chCTe;
  TDateTime dhEvento = 0;
  // The zone offset dhEvento carried when the event was read from XML, written back as read;
  // empty for an event made here (the receiving state's zone on that date).
  std::string dhEventoFuso;
  TOrvoTipoEvento tpEvento{};
  int32_t nSeqEvento = 0;
  std::string versaoEvento;  // as read
  TDetEvento detEvento;

  // The text written into descEvento for the event's type; empty for a type without one.
  std::string DescEvento() const;
  // The six-digit code of the event's type; empty when it has none.
  std::string TipoEvento() const;
  // The printed name of the given type (not the event's own); "Não Definido" for a type
  // without one.
  static std::string DescricaoTipoEvento(TOrvoTipoEvento TipoEvento);

 private:
  int32_t FcOrgao = 0;
};

// The authority's reply to one event.
struct TRetInfEvento {
  std::string Id;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int32_t cOrgao = 0;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string chCTe;
  TOrvoTipoEvento tpEvento{};
  std::string xEvento;
  int32_t nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  TDateTime dhRegEvento = 0;
  std::string nProt;
  std::string XML;          // the reply's infEvento element as received (UTF-8 bytes)
  std::string NomeArquivo;  // where the event service saved the processed event
};

// One event with its signature and its reply.
struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;  // the event XML it was read from
};
using TInfEventoCollection = TCTeCollection<TInfEventoCollectionItem>;

}  // namespace orvo::cte
