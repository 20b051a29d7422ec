// monitor/console/regras_console.cpp — the input rules of the configuration pages.
#include "monitor/console/regras_console.h"

#include <cctype>

#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

std::string MargemDigitada(std::string_view texto) {
  std::string out;
  for (char ch : texto) {
    if (std::isdigit(static_cast<unsigned char>(ch)) || ch == ',')
      out += ch;
    else if (ch == '.')
      out += ',';
  }
  return out;
}

void AplicarModoComando(TControlesConfiguracao& c) {
  if (c.rbTXT) {
    if (c.edEntTXT.empty()) c.edEntTXT = "COMANDO.TXT";
    if (c.edSaiTXT.empty()) c.edSaiTXT = "RETORNO.TXT";
  } else if (c.rbTCP) {
    if (c.edPortaTCP.empty()) c.edPortaTCP = "3434";
    if (c.sedConexoesTCP < 1) c.sedConexoesTCP = 1;
  }
}

void DesmarcarSenha(TControlesConfiguracao& c) {
  c.cbSenha = false;
  c.fsHashSenha = -1;
  c.edSenha.clear();
}

void AplicarLogComandos(TControlesConfiguracao& c) {
  if (c.cbLog && c.edLogArq.empty()) c.edLogArq = "LOG.TXT";
}

void AplicarCidade(TControlesConfiguracao& c) {
  const std::string entrada = orvo::rtl::Trim(c.cbCidades);
  const long l = static_cast<long>(entrada.size());
  // Positions counted from the end of the entry (the UF and the code are plain ASCII there);
  // a position before the first character counts from the first, as the field's copy does.
  auto copiar = [&entrada](long posicao, size_t quantos) {
    return entrada.substr(static_cast<size_t>(posicao < 1 ? 0 : posicao - 1), quantos);
  };
  c.edtEmitUF = copiar(l - 1, 2);
  c.edtCodCidade = copiar(l - 9, 7);
}

std::set<std::string> ControlesDesabilitados(const TControlesConfiguracao& c) {
  std::set<std::string> fora;
  if (!c.rbTXT) fora.insert({"edEntTXT", "edSaiTXT", "cbMonitorarPasta"});
  if (!c.cbSenha) fora.insert("edSenha");
  if (!c.cbLog) fora.insert({"edLogArq", "sedLogLinhas"});
  if (c.cbxAjustarAut) fora.insert("edtAguardar");
  // Saving in separate folders drives every folder option; the emission-date option also
  // needs the monthly folders.
  if (!c.cbxSalvarArqs)
    fora.insert({"cbxPastaMensal", "cbxAdicionaLiteral", "cbxEmissaoPathNFe", "cbxSalvaCCeCancelamentoPathEvento",
                 "cbxSepararPorCNPJ", "cbxSepararporModelo", "cbxSalvarNFesProcessadas", "edtPathNFe", "edtPathCan",
                 "edtPathInu", "edtPathDPEC", "edtPathCCe", "edtPathEvento"});
  if (!c.cbxPastaMensal) fora.insert("cbxEmissaoPathNFe");
  return fora;
}

}  // namespace orvo::monitor
