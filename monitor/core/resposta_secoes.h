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
  // "chave=valor" and a line break.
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

// The number of a numbered section ("NFE001", "EVENTO012"): three digits at least.
std::string NumeroSecao(int numero);

// A date and time as the answers write it: the program's short date and long time.
std::string DataHoraDaResposta(orvo::rtl::TDateTime valor);
// The environment as its code ("1" production, "2" homologation).
std::string AmbienteDaResposta(orvo::dfe::TOrvoTipoAmbiente ambiente);

// The status service's answer every family gives: the message, then "[STATUS]" with its ten
// keys (the message runs straight into the header). The reply holds verAplic, tpAmb, cStat,
// xMotivo, cUF, dhRecbto, dhRetorno and xObs; the mean time comes apart, as each family names it.
template <class TRetorno>
std::string RespostaStatusServico(const std::string& Msg, const TRetorno& ret, int64_t tMed) {
  return TRespostaSecoes(Msg)
      .Linha("[STATUS]")
      .Campo("Versao", ret.verAplic)
      .Campo("TpAmb", AmbienteDaResposta(ret.tpAmb))
      .Campo("VerAplic", ret.verAplic)
      .Campo("CStat", ret.cStat)
      .Campo("XMotivo", ret.xMotivo)
      .Campo("CUF", ret.cUF)
      .Campo("DhRecbto", DataHoraDaResposta(ret.dhRecbto))
      .Campo("TMed", tMed)
      .Campo("DhRetorno", DataHoraDaResposta(ret.dhRetorno))
      .Campo("XObs", ret.xObs)
      .Fim();
}

}  // namespace orvo::monitor
