// mdfe/messages/mdfe_evento_class.h — an MDF-e event in memory: the identification of the event
// (TInfEvento), its details (TDetEvento, one class for every event type, each type using its
// own fields), the authority's reply to it (TRetInfEvento) and the list element that joins them
// with the event's signature.
//
// Every group is a plain value owned by its parent and every list an owning TMDFeCollection
// whose copy is deep; a new object has every number 0, every text empty, every date-time 0 and
// every enumeration at its first value, except the defaults noted on the fields.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/xml/xml_base.h"
#include "foundation/base.h"
#include "mdfe/model/mdfe_classes.h"

namespace orvo::mdfe {

// Raised by the event operations.
class EventoException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// A document of a DF-e inclusion.
struct TInfDocCollectionItem {
  int32_t cMunDescarga = 0;  // IBGE code of the unloading municipality
  std::string xMunDescarga;
  std::string chNFe;  // key of the NF-e included
};
using TInfDocCollection = TMDFeCollection<TInfDocCollectionItem>;

// The trips of a payment of the transport operation.
struct TInfViagens {
  int32_t qtdViagens = 0;
  int32_t nroViagem = 0;
};

// The detEvento data of every MDF-e event type.
struct TDetEvento {
  std::string descEvento;  // as read; the writer uses TInfEvento::DescEvento
  std::string nProt;       // authorisation protocol of the MDF-e
  TDateTime dtEnc = 0;     // closing date
  int32_t cUF = 0;         // closing state
  int32_t cMun = 0;        // closing municipality
  std::string xJust;
  std::string xNome;  // the driver included
  std::string CPF;
  int32_t cMunCarrega = 0;  // loading municipality of a DF-e inclusion
  std::string xMunCarrega;
  TInfDocCollection infDoc;
  TInfViagens infViagens;
  TinfPagCollection infPag;
  TIndicador indEncPorTerceiro = TIndicador::tiNao;  // closing by a third party
};

// The infEvento data of one event.
class TInfEvento {
 public:
  std::string Id;  // rebuilt by the writer
  // The stored code, or when it is 0 the state code at the start of the access key (0 when
  // the key does not begin with two digits).
  int32_t cOrgao() const;
  void SetcOrgao(int32_t valor) { FcOrgao = valor; }
  TOrvoTipoAmbiente tpAmb{};
  std::string CNPJCPF;  // the author; empty: the writer takes the issuer's from the key
  std::string chMDFe;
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
  std::string chMDFe;
  TOrvoTipoEvento tpEvento{};
  std::string xEvento;
  int32_t nSeqEvento = 0;
  std::string CNPJDest;  // carried along; the reply reader leaves it
  std::string emailDest;
  TDateTime dhRegEvento = 0;
  std::string nProt;
  std::string XML;          // the reply's infEvento element as received (UTF-8 bytes)
  std::string NomeArquivo;  // where the event service saved the processed event
};

// One event to send.
struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;  // the event's XML text, when known
};
using TInfEventoCollection = TMDFeCollection<TInfEventoCollectionItem>;

}  // namespace orvo::mdfe
