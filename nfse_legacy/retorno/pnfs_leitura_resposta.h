// nfse_legacy/retorno/pnfs_leitura_resposta.h — what every reply reader of the older NFS-e
// component shares: preparing the tag reader over a reply (clean-up, UTF-8 text, the whole reply
// as the current group), typed reads of a field as text or date, the SOAP fault messages and the
// small splits some providers' message texts need.
//
// The readers work on the reply as text with dfe::TLeitor: no parser, no entity or DTD
// processing, nothing loaded from outside; group names match with their letter case, field names
// without it, and a missing group or field reads as empty.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// Cleans the reply in Leitor.Arquivo for the provider (prefixes, then the language attribute
// unless `comLang` is false, then the default namespaces; proIssCuritiba only the namespaces),
// makes it UTF-8 text (a reply in Windows-1252 bytes is converted, so accents come out right)
// and sets the current group to the whole reply.
void PrepararLeitorRespostaNFSe(dfe::TLeitor& Leitor, TnfseProvedor Provedor, bool comLang = true);

// A field of the current group as text (entities decoded, trimmed); empty when missing.
std::string LerTextoRespostaNFSe(dfe::TLeitor& Leitor, std::string_view Tag);
// A field of the current group as a date-time of that type (tcDat, tcDatHor...); 0 when missing.
// A malformed date raises the conversion error.
rtl::TDateTime LerDataRespostaNFSe(dfe::TLeitor& Leitor, dfe::TOrvoTipoCampo Tipo, std::string_view Tag);
// Whether the group of that name was found at that level (and is now the current group).
bool ExtrairGrupoRespostaNFSe(dfe::TLeitor& Leitor, int Nivel, std::string_view Tag, int Item = 1);

// Inside a catch block: the text of the exception being handled, for a reader to say why it could
// not read a reply ("erro desconhecido na leitura" for one that carries no text).
std::string TextoDaFalhaAtualNFSe();

// The RPS type of the current group's "Tipo": "0" to "3" as the model codes them (Agili 1.00's
// "-2", "-4" and "-5"); a missing or empty one is an ordinary RPS, a type the table lacks stops
// the reading naming the field and its text.
TnfseTipoRPS TipoRPSRespostaNFSe(dfe::TLeitor& Leitor, TnfseProvedor Provedor);

// The text of a value that may hold child elements (a SOAP 1.2 "Code" holds "Value", a "Reason"
// holds "Text"): the tags taken out, the remaining text trimmed.
std::string TextoSemTagsRespostaNFSe(std::string_view Valor);

// One SOAP fault of the reply: the code (1.1 "faultcode", else 1.2 "Code"), the text (1.1
// "faultstring", else 1.2 "Reason") and the detail.
struct TFalhaSoapNFSe {
  std::string Codigo;
  std::string Mensagem;
  std::string Detalhe;
};

// Calls `adicionar` for each "Fault" group at level 1 of the reply, in order. A SOAP 1.2 fault
// (no "faultcode"/"faultstring") gives its "Code" and "Reason" texts, so its reason is never lost;
// the detail is there for the readers that report it.
template <class F>
void LerFalhasSoapNFSe(dfe::TLeitor& Leitor, F&& adicionar) {
  for (int i = 1; ExtrairGrupoRespostaNFSe(Leitor, 1, "Fault", i); ++i) {
    TFalhaSoapNFSe falha;
    falha.Codigo = LerTextoRespostaNFSe(Leitor, "faultcode");
    if (falha.Codigo.empty()) falha.Codigo = TextoSemTagsRespostaNFSe(LerTextoRespostaNFSe(Leitor, "Code"));
    falha.Mensagem = LerTextoRespostaNFSe(Leitor, "faultstring");
    if (falha.Mensagem.empty()) falha.Mensagem = TextoSemTagsRespostaNFSe(LerTextoRespostaNFSe(Leitor, "Reason"));
    falha.Detalhe = LerTextoRespostaNFSe(Leitor, "Detail");
    adicionar(falha);
  }
}

// São Paulo's key pair of an alert or error group (the current group at level 2): its "ChaveNFe"
// and "ChaveRPS" groups at level 3, each when found.
void LerChaveSPRespostaNFSe(dfe::TLeitor& Leitor, TChaveNFeRPS& Chave);
// São Paulo's batch statistics from the current group; the count element is spelled
// `TagQuantidade` ("QtdNotasProcessadas" in the receipt, "QtdeNotasProcessadas" elsewhere).
void LerInformacoesLoteSPRespostaNFSe(dfe::TLeitor& Leitor, TInformacoesLote& Lote, std::string_view TagQuantidade);

// Every element `nome` of the text, in document order, each cut out whole from its exact start
// tag ("<Alerta>", so a start tag with attributes is not seen) to the next end tag.
std::vector<std::string> ElementosRespostaNFSe(std::string_view Texto, std::string_view Nome);

// Giap's refusal of a note: its `<messages code="..." message="..."/>` elements turned into
// name=value lines; with at least two lines, the code (the value of "code", keeping the blank
// that stood before "message") and the value of "message" split at its last ":" into the text
// before it and the correction after it (no ":" gives an empty text and the whole value as the
// correction). False when there are fewer than two lines.
bool MensagemGiapRespostaNFSe(const std::string& Nota, std::string& Codigo, std::string& Mensagem,
                              std::string& Correcao);

// Infisc's reason code: when the reason holds "Error", the digits of its beginning up to its
// first blank ("45 Error in field" gives "45"); empty otherwise or when the reason has no blank.
std::string CodigoMotivoInfiscNFSe(std::string_view Motivo);

// EL's message content "E105 - Senha expirada": code the characters 1 to 4, text from the
// eighth character on (not trimmed). False when the text part is blank, which ends EL's walk.
bool DividirMensagemELNFSe(std::string_view Conteudo, std::string& Codigo, std::string& Mensagem);

// Whether a number a reply names (a batch, a protocol, an RPS, a note) is the one sent or asked
// for: as whole numbers where both are (leading zeros and blanks aside), else as written, so "A1"
// and "B1" are two.
bool MesmoNumeroRespostaNFSe(const std::string& A, const std::string& B);

// Why a reply naming the batch or protocol `Nomeado` is none of `Pedido`, the one sent or asked
// for: "A resposta é sobre o <Termo> <Nomeado>, não o <Termo> <Pedido> <Verbo>". Empty when either
// names nothing or both are the same number.
std::string OutroNumeroRespostaNFSe(const std::string& Nomeado, const std::string& Pedido, std::string_view Termo,
                                    std::string_view Verbo);

}  // namespace orvo::nfse_legacy
