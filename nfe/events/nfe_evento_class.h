// nfe/events/nfe_evento_class.h — an NF-e event in memory: the identification of the event
// (TInfEvento), its type-specific details (TDetEvento, one class for every event type, each
// type using its own fields), the authority's reply to it (TRetInfEvento) and the batch item
// that joins them with the event's signature.
//
// As in the document model, every group is a plain value owned by its parent and every list
// an owning TNFeCollection whose copy is deep; a new object has every number 0, every text
// empty, every date-time 0 and every enumeration at its first value.
//
// The parties allowed to download the document (autXML) and the referenced electronic
// document of a reform item (DFeReferenciado) are the document model's own groups, which have
// the same shape.
#pragma once
#include <string>
#include <string_view>

#include "dfe/xml/xml_base.h"
#include "foundation/base.h"
#include "nfe/model/nfe_classes.h"

namespace orvo::nfe {

// Raised by the event operations.
class EventoException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// The conditions of use of the correction letter, stored when an empty text is given.
inline constexpr std::string_view kCondicoesDeUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// ---- Classic event groups -------------------------------------------------------------

// The recipient of an EPEC.
struct TDestinatario : TGrupoNFe<TDestinatario> {
  std::string UF;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string IE;
};

// An item of an extension request.
struct TitemPedidoCollectionItem : TGrupoNFe<TitemPedidoCollectionItem> {
  Currency qtdeItem;
  int numItem = 0;  // the item number in the NF-e
};
using TitemPedidoCollection = TNFeCollection<TitemPedidoCollectionItem>;

// A payment of a financial reconciliation. A new one has indPag at ipVista and tBand at the
// first brand, as every enumeration starts at its first value.
struct TdetPagCollectionItem : TGrupoNFe<TdetPagCollectionItem> {
  TqzdIndicadorPagamento indPag{};
  TqzdFormaPagamento tPag{};
  std::string xPag;
  Currency vPag;
  TDateTime dPag = 0;
  std::string CNPJPag;
  std::string UFPag;
  std::string CNPJIF;
  TqzdBandeiraCartao tBand{};
  std::string cAut;
  std::string CNPJReceb;
  std::string UFReceb;
};
using TdetPagCollection = TNFeCollection<TdetPagCollectionItem>;

// ---- Tax-reform event groups ----------------------------------------------------------

struct TgIBSgCBS : TGrupoNFe<TgIBSgCBS> {
  TcCredPres cCredPres{};
  double pCredPres = 0;
  double vCredPres = 0;
};

// A presumed-credit request item.
struct TgCredPresCollectionItem : TGrupoNFe<TgCredPresCollectionItem> {
  int nItem = 0;
  double vBC = 0;
  TgIBSgCBS gIBS;
  TgIBSgCBS gCBS;
};
using TgCredPresCollection = TNFeCollection<TgCredPresCollectionItem>;

// The stock-control pairs (quantity and unit) of the reform items.
struct TgControleEstoque : TGrupoNFe<TgControleEstoque> {
  double qConsumo = 0;
  std::string uConsumo;
};
struct TgControleEstoqueZFM : TGrupoNFe<TgControleEstoqueZFM> {
  double qtde = 0;
  std::string unidade;
};
struct TgControleEstoquePerecimento : TGrupoNFe<TgControleEstoquePerecimento> {
  double qPerecimento = 0;
  std::string uPerecimento;
};
struct TgControleEstoqueImobilizacao : TGrupoNFe<TgControleEstoqueImobilizacao> {
  double qImobilizado = 0;
  std::string uImobilizado;
};
struct TgControleEstoqueComb : TGrupoNFe<TgControleEstoqueComb> {
  double qComb = 0;
  std::string uComb;
};
struct TgControleEstoqueItemNaoFornecido : TGrupoNFe<TgControleEstoqueItemNaoFornecido> {
  double qNaoFornecida = 0;
  std::string uNaoFornecida;
};
// The supplier's perishing also tells the taxes of the lost quantity.
struct TgControleEstoquePerecimentoForn : TGrupoNFe<TgControleEstoquePerecimentoForn> {
  double qPerecimento = 0;
  std::string uPerecimento;
  double vCBS = 0;
  double vIBS = 0;
};

// A reform item with its IBS and CBS amounts and its stock-control pair.
template <class Estoque>
struct TItemReforma {
  using TEstoque = Estoque;
  int nItem = 0;
  double vIBS = 0;
  double vCBS = 0;
  Estoque gControleEstoque;
};

// An item destined to personal consumption, with the document it came in.
struct TgConsumoCollectionItem : TItemReforma<TgControleEstoque>, TGrupoNFe<TgConsumoCollectionItem> {
  TDFeReferenciado DFeReferenciado;
};
struct TgConsumoZFMCollectionItem : TItemReforma<TgControleEstoqueZFM>, TGrupoNFe<TgConsumoZFMCollectionItem> {};
struct TgPerecimentoCollectionItem : TItemReforma<TgControleEstoquePerecimento>,
                                     TGrupoNFe<TgPerecimentoCollectionItem> {};
struct TgImobilizacaoCollectionItem : TItemReforma<TgControleEstoqueImobilizacao>,
                                      TGrupoNFe<TgImobilizacaoCollectionItem> {};
struct TgConsumoCombCollectionItem : TItemReforma<TgControleEstoqueComb>, TGrupoNFe<TgConsumoCombCollectionItem> {};
struct TgPerecimentoFornCollectionItem : TItemReforma<TgControleEstoquePerecimentoForn>,
                                         TGrupoNFe<TgPerecimentoFornCollectionItem> {};
struct TgItemNaoFornecidoCollectionItem : TItemReforma<TgControleEstoqueItemNaoFornecido>,
                                          TGrupoNFe<TgItemNaoFornecidoCollectionItem> {};
using TgConsumoCollection = TNFeCollection<TgConsumoCollectionItem>;
using TgConsumoZFMCollection = TNFeCollection<TgConsumoZFMCollectionItem>;
using TgPerecimentoCollection = TNFeCollection<TgPerecimentoCollectionItem>;
using TgImobilizacaoCollection = TNFeCollection<TgImobilizacaoCollectionItem>;
using TgConsumoCombCollection = TNFeCollection<TgConsumoCombCollectionItem>;
using TgPerecimentoFornCollection = TNFeCollection<TgPerecimentoFornCollectionItem>;
using TgItemNaoFornecidoCollection = TNFeCollection<TgItemNaoFornecidoCollectionItem>;

// A credit claimed for goods and services.
struct TgCreditoCollectionItem : TGrupoNFe<TgCreditoCollectionItem> {
  int nItem = 0;
  double vCredIBS = 0;
  double vCredCBS = 0;
};
using TgCreditoCollection = TNFeCollection<TgCreditoCollectionItem>;

// ---- The event -------------------------------------------------------------------------

// The detEvento data of every event type. Each date-time with a zone has beside it (its name
// followed by "Fuso") the zone offset ("-03:00") it carried in an event read from XML, written
// back as it was; empty for an event made here, which is stamped with the zone of the
// time-zone setting.
class TDetEvento : public TGrupoNFe<TDetEvento> {
 public:
  std::string versao;      // as read; the writer uses the batch's version
  std::string descEvento;  // as read; the writer uses TInfEvento::DescEvento
  std::string xCorrecao;
  // Storing an empty text stores the correction letter's conditions of use instead.
  const std::string& xCondUso() const { return FxCondUso; }
  void SetxCondUso(std::string_view valor);
  std::string nProt;
  std::string xJust;
  int cOrgaoAutor = 0;
  TqzdTipoAutor tpAutor{};
  std::string verAplic;
  TDateTime dhEmi = 0;
  std::string dhEmiFuso;
  TTipoNFe tpNF{};
  std::string IE;
  TDestinatario dest;
  Currency vNF;
  Currency vICMS;
  Currency vST;
  TitemPedidoCollection itemPedido;
  std::string idPedidoCancelado;
  std::string chNFeRef;
  TDateTime dhEntrega = 0;
  std::string dhEntregaFuso;
  std::string nDoc;
  std::string xNome;
  double latGPS = 0;
  double longGPS = 0;
  std::string hashComprovante;
  TDateTime dhHashComprovante = 0;
  std::string dhHashComprovanteFuso;
  std::string nProtEvento;
  TautXMLCollection autXML;
  TAutorizacao tpAutorizacao{};
  TDateTime dhTentativaEntrega = 0;
  std::string dhTentativaEntregaFuso;
  int nTentativa = 0;
  TtpMotivo tpMotivo{};
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  TDateTime dhHashTentativaEntrega = 0;
  std::string dhHashTentativaEntregaFuso;
  std::string UF;  // the state whose time zone the failed-delivery dates carry
  TdetPagCollection detPag;
  std::string tpEventoAut;
  TgCredPresCollection gCredPres;
  TgConsumoCollection gConsumo;
  TgPerecimentoCollection gPerecimento;
  TgImobilizacaoCollection gImobilizacao;
  TgConsumoCombCollection gConsumoComb;
  TgCreditoCollection gCredito;
  dfe::TIndAceitacao indAceitacao{};
  TgConsumoZFMCollection gConsumoZFM;
  TgPerecimentoFornCollection gPerecimentoForn;
  TgItemNaoFornecidoCollection gItemNaoFornecido;
  TDateTime dPrevEntrega = 0;

 private:
  std::string FxCondUso;
};

// The infEvento data of one event.
class TInfEvento : public TGrupoNFe<TInfEvento> {
 public:
  std::string id;  // rebuilt by the writer
  TOrvoTipoAmbiente tpAmb{};
  std::string CNPJ;  // CNPJ or CPF of the author
  // The stored code, or when it is 0 the state code at the start of the access key (0 when
  // the key does not begin with two digits).
  int cOrgao() const;
  void SetcOrgao(int valor) { FcOrgao = valor; }
  std::string chNFe;
  TDateTime dhEvento = 0;
  // The zone offset ("-03:00") dhEvento carried in an event read from XML, written back as it
  // was; empty for an event made here, which is stamped with the zone of the time-zone setting.
  std::string dhEventoFuso;
  TOrvoTipoEvento tpEvento{};
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // The text written into descEvento for the event's type; empty for a type without one.
  std::string DescEvento() const;
  // The six-digit code of the event's type; empty when it has none.
  std::string TipoEvento() const;
  // The display title of the given type (not the event's own); "Não Definido" for a type
  // without one.
  static std::string DescricaoTipoEvento(TOrvoTipoEvento TipoEvento);

 private:
  int FcOrgao = 0;
};

struct TRetchNFePendCollectionItem : TGrupoNFe<TRetchNFePendCollectionItem> {
  std::string ChavePend;  // an EPEC key still waiting to be reconciled
};
using TRetchNFePendCollection = TNFeCollection<TRetchNFePendCollectionItem>;

// The authority's reply to one event.
struct TRetInfEvento : TGrupoNFe<TRetInfEvento> {
  std::string Id;
  std::string NomeArquivo;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  TOrvoTipoEvento tpEvento{};
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  int cOrgaoAutor = 0;
  TDateTime dhRegEvento = 0;
  std::string nProt;
  TRetchNFePendCollection chNFePend;
  std::string XML;  // the reply element as received (UTF-8 bytes)
};

// One event of a batch.
struct TInfEventoCollectionItem : TGrupoNFe<TInfEventoCollectionItem> {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;  // the event's signed XML, when known
};
using TInfEventoCollection = TNFeCollection<TInfEventoCollectionItem>;

}  // namespace orvo::nfe
