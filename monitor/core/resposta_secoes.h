// monitor/core/resposta_secoes.h — the answer in sections every command handler writes: a
// message, then "[Section]" blocks of key=value lines, each line ended by CR LF.
//
// The empty-line rules: Secao ends the current line and opens the section, so after a complete
// line (a key=value, a section name) one empty line separates the sections, while after a bare
// message (no line break yet) the section starts on the next line. Quebra alone ends the
// message, or leaves an empty line after a complete line. Some answers end on their last value
// without a line break: CampoFinal.
//
//   TRespostaSecoes(ret.xMotivo).Secao("ENVIO").Campo("CStat", 100).Campo("Msg", msg).Fim()
//   == "<xMotivo>\r\n[ENVIO]\r\nCStat=100\r\nMsg=<msg>\r\n"
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dfe/qzd_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::monitor {

class TRespostaSecoes {
 public:
  explicit TRespostaSecoes(std::string inicio = "") : FTexto(std::move(inicio)) {}
  // The text as it stands, no line break.
  TRespostaSecoes& Texto(std::string_view texto);
  // The text and a line break.
  TRespostaSecoes& Linha(std::string_view texto);
  // A line break alone.
  TRespostaSecoes& Quebra() { return Texto(kQuebra); }
  // A line break, then "[nome]" on its own line.
  TRespostaSecoes& Secao(std::string_view nome);
  // "chave=valor" and a line break. The value stays on the key's line: a line break inside it
  // becomes a space (those at its end go), so every line after a section's name is a key.
  TRespostaSecoes& Campo(std::string_view chave, std::string_view valor);
  TRespostaSecoes& Campo(std::string_view chave, int64_t valor) { return Campo(chave, std::to_string(valor)); }
  // "chave=valor" without a line break: the last line of the answers that end so.
  TRespostaSecoes& CampoFinal(std::string_view chave, std::string_view valor);
  // The answer built; the writer is left empty.
  std::string Fim() { return std::move(FTexto); }

  static constexpr const char* kQuebra = "\r\n";

 private:
  std::string FTexto;
};

// The print of an authorised document: the document stands authorised whatever the printer does,
// so a print that fails is told after the sending result ("Erro ao imprimir: <reason>" and a line
// break), never instead of it, and the caller does not issue the document again. Empty when the
// print went well.
std::string ImprimirAposAutorizacao(const std::function<void()>& imprimir);

// The prints of the command in hand (a command whose failure to print is its own error) go to the
// print service after it, off the command intake, when the intake collects them: the answer waits
// for them and a print that fails answers the command as that failure raised here would.
void AdiarImpressoesDoComando();

// The number of a numbered section ("NFE001", "EVENTO012"): three digits at least.
std::string NumeroSecao(int numero);

// A date and time as the answers write it: the program's short date and long time; empty for the
// zero date (a moment the reply did not carry).
std::string DataHoraDaResposta(orvo::rtl::TDateTime valor);
// The environment as its code ("1" production, "2" homologation).
std::string AmbienteDaResposta(orvo::dfe::TOrvoTipoAmbiente ambiente);

// One authority protocol of a sent document, as the send answers list them: from a receipt
// reply or from the document the synchronous authorisation answered.
struct TProtocoloResposta {
  std::string verAplic;
  orvo::dfe::TOrvoTipoAmbiente tpAmb{};
  int32_t cStat = 0;
  std::string xMotivo, chDFe;
  orvo::rtl::TDateTime dhRecbto = 0;
  std::string nProt, digVal;
};

// The protocol of a reply's protocol or a document's processing data that name the key chDFe.
template <class TOrigem>
TProtocoloResposta ProtocoloDaResposta(const TOrigem& p) {
  return {p.verAplic, p.tpAmb, p.cStat, p.xMotivo, p.chDFe, p.dhRecbto, p.nProt, p.digVal};
}

// The version (twice, as every answer carries it), environment, status and reason of a reply.
TRespostaSecoes& CamposSituacao(TRespostaSecoes& resposta, std::string_view verAplic,
                                orvo::dfe::TOrvoTipoAmbiente tpAmb, int64_t cStat, std::string_view xMotivo);
// The same from a reply that holds verAplic, tpAmb, cStat and xMotivo.
template <class TRetorno>
TRespostaSecoes& CamposSituacao(TRespostaSecoes& resposta, const TRetorno& ret) {
  return CamposSituacao(resposta, ret.verAplic, ret.tpAmb, ret.cStat, ret.xMotivo);
}

// The lines of a receipt reply's "[RETORNO]": the version twice, the environment given, the
// receipt number `nRec` before the status, then the reason and the state.
template <class TRetorno>
TRespostaSecoes& CamposRetornoRecibo(TRespostaSecoes& resposta, const TRetorno& ret,
                                     orvo::dfe::TOrvoTipoAmbiente tpAmb, std::string_view nRec) {
  return resposta.Campo("Versao", ret.verAplic)
      .Campo("TpAmb", AmbienteDaResposta(tpAmb))
      .Campo("VerAplic", ret.verAplic)
      .Campo("NRec", nRec)
      .Campo("CStat", ret.cStat)
      .Campo("XMotivo", ret.xMotivo)
      .Campo("CUF", ret.cUF);
}

// The event code of a reply as the answers print it: empty when the reply named none (or a type
// newer than the table, whose code stays in the reply's XML), never the table's code for
// an unmapped event.
inline std::string CodigoDoEventoRespondido(orvo::dfe::TOrvoTipoEvento tipo) {
  return tipo == orvo::dfe::TOrvoTipoEvento::teNaoMapeado ? std::string() : orvo::dfe::TipoEventoParaCodigo(tipo);
}

// The lines of an event result in a cancellation or closing answer, from "Versao=" to "XML=":
// the result's situation, the body as "CUF=", the document's key under the family's name
// (`nome_chave`, `chave`), the registration time as "DhRecbto=", the protocol and the event.
template <class TRetInfEvento>
TRespostaSecoes& CamposRetornoEvento(TRespostaSecoes& resposta, const TRetInfEvento& ev, std::string_view nome_chave,
                                     std::string_view chave) {
  return CamposSituacao(resposta, ev)
      .Campo("CUF", ev.cOrgao)
      .Campo(nome_chave, chave)
      .Campo("DhRecbto", DataHoraDaResposta(ev.dhRegEvento))
      .Campo("NProt", ev.nProt)
      .Campo("tpEvento", CodigoDoEventoRespondido(ev.tpEvento))
      .Campo("xEvento", ev.xEvento)
      .Campo("nSeqEvento", ev.nSeqEvento)
      .Campo("CNPJDest", ev.CNPJDest)
      .Campo("emailDest", ev.emailDest)
      .Campo("XML", ev.XML);
}

// The batch lines of an event reply, from "idLote=" (the number given) to "xMotivo=".
template <class TRetEvento>
TRespostaSecoes& CamposLoteEvento(TRespostaSecoes& resposta, int64_t idLote, const TRetEvento& ret) {
  return resposta.Campo("idLote", idLote)
      .Campo("tpAmb", AmbienteDaResposta(ret.tpAmb))
      .Campo("verAplic", ret.verAplic)
      .Campo("cOrgao", ret.cOrgao)
      .Campo("cStat", ret.cStat)
      .Campo("xMotivo", ret.xMotivo);
}

// The lines of an event result as the event answers write them, from "tpAmb=" to
// "dhRegEvento=": the document's key under the family's name (`nome_chave`, `chave`) after
// the reason. The result's id before them and its protocol after are the caller's.
template <class TRetInfEvento>
TRespostaSecoes& CamposEventoRegistrado(TRespostaSecoes& resposta, const TRetInfEvento& ev,
                                        std::string_view nome_chave, std::string_view chave) {
  return resposta.Campo("tpAmb", AmbienteDaResposta(ev.tpAmb))
      .Campo("verAplic", ev.verAplic)
      .Campo("cOrgao", ev.cOrgao)
      .Campo("cStat", ev.cStat)
      .Campo("xMotivo", ev.xMotivo)
      .Campo(nome_chave, chave)
      .Campo("tpEvento", CodigoDoEventoRespondido(ev.tpEvento))
      .Campo("xEvento", ev.xEvento)
      .Campo("nSeqEvento", ev.nSeqEvento)
      .Campo("CNPJDest", ev.CNPJDest)
      .Campo("emailDest", ev.emailDest)
      .Campo("dhRegEvento", DataHoraDaResposta(ev.dhRegEvento));
}

// The status service's answer every family gives: the message, then "[STATUS]" with its ten
// keys (the message runs straight into the header). The reply holds verAplic, tpAmb, cStat,
// xMotivo, cUF, dhRecbto, dhRetorno and xObs; the mean time comes apart, as each family names it.
template <class TRetorno>
std::string RespostaStatusServico(const std::string& Msg, const TRetorno& ret, int64_t tMed) {
  TRespostaSecoes resposta(Msg);
  return CamposSituacao(resposta.Linha("[STATUS]"), ret)
      .Campo("CUF", ret.cUF)
      .Campo("DhRecbto", DataHoraDaResposta(ret.dhRecbto))
      .Campo("TMed", tMed)
      .Campo("DhRetorno", DataHoraDaResposta(ret.dhRetorno))
      .Campo("XObs", ret.xObs)
      .Fim();
}

}  // namespace orvo::monitor
