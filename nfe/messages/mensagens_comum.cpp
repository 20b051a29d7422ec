#include "nfe/messages/mensagens_comum.h"

#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe::mensagens {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;

std::string TextoEscapado(std::string_view texto) { return foundation::TraduzirEntidadesXml(texto); }

std::string AberturaDaRaiz(std::string_view tag, std::string_view versao) {
  std::string s = "<";
  s.append(tag).append(" xmlns=\"").append(kNamespaceNFe).append("\" versao=\"");
  s.append(TextoEscapado(versao)).append("\">");
  return s;
}

std::string Elemento(std::string_view tag, std::string_view texto) {
  std::string s = "<";
  s.append(tag).append(">").append(TextoEscapado(texto)).append("</").append(tag).append(">");
  return s;
}

const TOrvoXmlNode* Filho(const TOrvoXmlNode* pai, std::string_view tag) {
  return pai ? pai->Childrens().FindAnyNs(tag) : nullptr;
}

std::string Texto(const TOrvoXmlNode* pai, std::string_view tag) {
  return rtl::VarToStr(dfe::ConteudoTipadoDoNo(Filho(pai, tag), tcStr));
}

int Inteiro(const TOrvoXmlNode* pai, std::string_view tag) {
  return static_cast<int>(rtl::VarToInt64(dfe::ConteudoTipadoDoNo(Filho(pai, tag), tcInt)));
}

rtl::TDateTime DataHora(const TOrvoXmlNode* pai, std::string_view tag) {
  return rtl::VarToDateTime(dfe::ConteudoTipadoDoNo(Filho(pai, tag), tcDatHor));
}

dfe::TOrvoTipoAmbiente Ambiente(const TOrvoXmlNode* pai) {
  bool ok = false;
  return dfe::CodigoParaTipoAmbiente(ok, Texto(pai, "tpAmb"));
}

std::string Atributo(const TOrvoXmlNode* no, std::string_view nome) {
  return dfe::ConteudoDoAtributo(no->Attributes().GetItem(nome));
}

bool LerResposta(std::string_view xml, const std::function<bool(const TOrvoXmlNode*)>& ler) {
  if (xml.empty()) return false;
  try {
    // The reply's UTF-8 bytes go to the parser as they are.
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(xml);
    return ler(documento.Root());
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo::nfe::mensagens
