// dfe/eventos_salvos.h — what the processed events kept for a document say of it: whether one of
// them registers an event (a cancellation, a closing) for the document's key, looked for in the
// folders the file settings keep the events in.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/date_time.h"

namespace orvo::dfe {

// The kind of processed event file looked for: its name's ending ("-procEventoCTe.xml"), the
// authority's answer element ("retEventoCTe") and the key's field in it ("chCTe").
struct TArquivoDeEvento {
  std::string_view Sufixo;
  std::string_view Resposta;
  std::string_view CampoChave;
};

struct TEventoSalvo {
  // A kept file registers the event for the key.
  bool Registrado = false;
  // The kept files named for the key's event that do not read, each "<file>: <cause>".
  std::vector<std::string> Ilegiveis;
};

// The folders an event of a document may have been kept in: `pasta` of each day from the day
// before `desde` (the document's authorisation, else its issue; none known: today) to the day
// after today, each folder once, in that order. Looked at without making any folder.
std::vector<std::string> PastasDosEventos(rtl::TDateTime desde, const std::function<std::string(rtl::TDateTime)>& pasta);

// The processed events kept in `pastas` for the 44-digit key `chave` under the names the
// components give them ("<tpEvento><key><sequence><Sufixo>"): whether one is the authority's
// registration of event `tpEvento` with one of the statuses `situacoes` for that key. A file under
// that name whose answer is another key's, another event's or not registered marks nothing; one
// that does not read marks nothing and is listed.
TEventoSalvo EventoSalvo(const std::vector<std::string>& pastas, std::string_view chave, const TArquivoDeEvento& tipo,
                         std::string_view tpEvento, const std::vector<std::string_view>& situacoes);

// The same for the document whose infXXX Id is `id`, authorised (else issued) at `desde`: in the
// folders `pasta` gives for its issuer (the key's CNPJ or CPF, under which a component keeps the
// document's events) on each day PastasDosEventos runs through.
TEventoSalvo EventoSalvoDoDocumento(std::string_view id, rtl::TDateTime desde,
                                    const std::function<std::string(const std::string&, rtl::TDateTime)>& pasta,
                                    const TArquivoDeEvento& tipo, std::string_view tpEvento,
                                    const std::vector<std::string_view>& situacoes);

// A registered cancellation (110111, status 135 or 155) among them.
TEventoSalvo CancelamentoSalvo(const std::vector<std::string>& pastas, std::string_view chave,
                               const TArquivoDeEvento& tipo);
TEventoSalvo CancelamentoSalvoDoDocumento(std::string_view id, rtl::TDateTime desde,
                                          const std::function<std::string(const std::string&, rtl::TDateTime)>& pasta,
                                          const TArquivoDeEvento& tipo);

}  // namespace orvo::dfe
