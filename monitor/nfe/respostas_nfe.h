// monitor/nfe/respostas_nfe.h — the answers of the NF-e operations that talk to the tax
// services: key=value lines under bracketed section names, each line ended by CR LF unless
// a shape says otherwise. Dates, times and amounts are written in the Brazilian format
// whatever the process's locale: "05/03/2024 14:07:09", a midnight value as the date alone,
// no date as "30/12/1899", amounts with a comma, no grouping and at most four decimals.
//
// Each builder takes the reply its service client read and, in a plain struct, what only the
// client itself holds (its message, the receipt number, the key and protocol it queried, the
// file it saved).
#pragma once
#include <string>

#include "dfe/xml/dfe_comum_ret_cons_cad.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "dfe/xml/dfe_comum_ret_envio.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "nfe/messages/nfe_ret_inut.h"
#include "nfe/model/nfe_classes.h"

namespace orvo::monitor {

// The situation-query client: its message, the key it queried and the protocol number found.
struct TClienteConsulta {
  std::string Msg;
  std::string NFeChave;
  std::string Protocolo;
};

// The send client: its message and the receipt number of the batch.
struct TClienteEnvio {
  std::string Msg;
  std::string Recibo;
};

// The receipt-query client: its message and the receipt number it queried.
struct TClienteRecibo {
  std::string Msg;
  std::string Recibo;
};

// The voiding client: its message and the protocol number of the voiding.
struct TClienteInutilizacao {
  std::string Msg;
  std::string Protocolo;
};

// "[STATUS]" (Msg runs straight into the header).
std::string RespostaStatusServico(const std::string& Msg, const orvo::dfe::TRetConsStatServ& ret);
// "[CONSULTA]".
std::string RespostaConsulta(const TClienteConsulta& cliente, const orvo::nfe::TRetConsSitNFe& ret);
// After "[CONSULTA]", one "[EVENTO<nnn>]" (from 001) per event the situation reply holds as
// registered for the document (a correction letter, a cancellation...), in the reply's order, with
// the keys of an event's registration ("tpAmb=" to "dhRegEvento=", then "nProt="); nothing when
// the reply holds none.
std::string SecoesEventosDaConsulta(const orvo::nfe::TRetEventoNFeCollection& eventos);
// "[ENVIO]", short form.
std::string RespostaEnvio(const TClienteEnvio& cliente, const orvo::dfe::TretEnvDFe& ret);
// "[ENVIO]", long form: the short form, then "ChNFe=" the first document's key and "Msg=".
std::string RespostaEnvioCompleta(const TClienteEnvio& cliente, const orvo::dfe::TretEnvDFe& ret,
                                  const std::string& chave_primeira_nfe);
// "[ENVIO]" of a document the service refused as a duplicate, from the situation query of
// the earlier attempt; ends with "Msg=" and no line break.
std::string RespostaEnvioDuplicada(const TClienteConsulta& cliente, const orvo::nfe::TRetConsSitNFe& ret);
// "[RETORNO]" of the polling after a send (appended to the send answer), the polling's message
// its last key, "Msg=": a line of its own after the send's keys would be no key of either section.
std::string RespostaRetornoLote(const std::string& Msg, orvo::dfe::TRetConsReciDFe& ret);
// "[RETORNO]" of the receipt query, with the first protocol's key, number and reason (empty
// values while the reply has no protocol yet).
std::string RespostaRetornoRecibo(const TClienteRecibo& cliente, orvo::dfe::TRetConsReciDFe& ret);
// "[NFE" + numero + "]" from a protocol of a receipt reply; CUF= is the reply's state.
std::string SecaoNFeProtocolo(int numero, const orvo::dfe::TProtDFeCollectionItem& prot, int cUF);
// "[NFE" + nNF + "]" from a loaded document's processing data, its protocol and digest included.
std::string SecaoNFeProcessada(const orvo::nfe::TNFe& nfe);
// The command text, "[NSUS]" with the last and the largest NSU, then "[NFEnnn]" (the list
// position in three digits) for each item with a summary key.
std::string RespostaDistribuicao(const std::string& comando, orvo::dfe::TRetDistDFeInt& ret);
// The command text, then "[NFEnnn]" with "Arquivo=" NomeArq for every item.
std::string RespostaDownload(const std::string& comando, const std::string& NomeArq, orvo::dfe::TRetDistDFeInt& ret);
// "[INUTILIZACAO]".
std::string RespostaInutilizacao(const TClienteInutilizacao& cliente, const orvo::nfe::TRetInutNFe& ret);
// The batch's reason, "[CANCELAMENTO]" and the first event result (only the header when the
// reply holds no result).
std::string RespostaCancelamento(const orvo::nfe::TRetEventoNFe& ret);
// An empty line, the batch lines, then "[EVENTOnnn]" per result after an empty line; the
// file of a result under the program folder is named relative to it.
std::string RespostaLoteEvento(const orvo::nfe::TRetEventoNFe& ret);
// The first event result's lines, no header, no line break after "nProt=" (empty when the
// reply holds no result).
std::string RespostaManifestacao(const orvo::nfe::TRetEventoNFe& ret);
// Msg, then the taxpayer registry lines, no header.
std::string RespostaConsultaCadastro(const std::string& Msg, const orvo::dfe::TRetConsCad& ret);

}  // namespace orvo::monitor
