#include "dfe/xml/dfe_comum_dist_dfe_int.h"

#include <charconv>
#include <utility>
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

std::string zeros_ate(std::string texto, size_t largura) {
  if (texto.size() < largura) texto.insert(0, largura - texto.size(), '0');
  return texto;
}

// An NSU (the field `campo`) as its 15-digit text; empty is 0, the start of the download. NSUs
// outgrow 32 bits, so they are read as 64-bit numbers: a wrapped value, like a text that is no
// number taken as 0, would restart the download from the beginning, so both are refused.
std::string nsu_15(std::string_view texto, std::string_view campo) {
  const std::string t = rtl::Trim(texto);
  if (t.empty()) return std::string(15, '0');
  int64_t valor = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (erro != std::errc() || fim != t.data() + t.size() || valor < 0 || valor > 999999999999999)
    throw EOrvoDFeException(std::string(campo) + "=\"" + std::string(texto) + "\": não é um NSU");
  return zeros_ate(std::to_string(valor), 15);
}

}  // namespace

TDistDFeInt::TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                         std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor)
    : FpVersao(std::move(AVersao)), FpNameSpace(std::move(ANameSpace)), FptagGrupoMsg(std::move(AtagGrupoMsg)),
      FptagconsChDFe(std::move(AtagconsChDFe)), FptagchDFe(std::move(AtagchDFe)), FpGerarcUFAutor(AGerarcUFAutor) {}

std::string TDistDFeInt::GerarXML() {
  std::string xml = "<distDFeInt " + FpNameSpace + " versao=\"" + FpVersao + "\"><tpAmb>" +
                    TipoAmbienteParaCodigo(tpAmb) + "</tpAmb>";
  if (FpGerarcUFAutor && cUFAutor > 0) xml += "<cUFAutor>" + std::to_string(cUFAutor) + "</cUFAutor>";
  CNPJCPF = foundation::FiltrarLetrasEDigitos(rtl::Trim(CNPJCPF));
  if (CNPJCPF.empty())
    xml += "<CPF></CPF>";
  else if (CNPJCPF.size() <= 11)
    xml += "<CPF>" + zeros_ate(CNPJCPF, 11) + "</CPF>";
  else if (CNPJCPF.size() <= 14)
    xml += "<CNPJ>" + zeros_ate(CNPJCPF, 14) + "</CNPJ>";
  else  // cut, it would name another taxpayer
    throw EOrvoDFeException("CNPJCPF=\"" + CNPJCPF + "\": não é um CNPJ nem um CPF");
  if (!NSU.empty())
    xml += "<consNSU><NSU>" + nsu_15(NSU, "NSU") + "</NSU></consNSU>";
  else if (!Chave.empty())
    xml += "<" + FptagconsChDFe + "><" + FptagchDFe + ">" + Chave + "</" + FptagchDFe + "></" + FptagconsChDFe + ">";
  else
    xml += "<distNSU><ultNSU>" + nsu_15(ultNSU, "ultNSU") + "</ultNSU></distNSU>";
  xml += "</distDFeInt>";
  if (!FptagGrupoMsg.empty()) xml = "<" + FptagGrupoMsg + ">" + xml + "</" + FptagGrupoMsg + ">";
  return xml;
}

std::string TDistDFeInt::ObterNomeArquivo() const {
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-con-dist-dfe.xml";
}

}  // namespace orvo::dfe
