#include "dfe/xml/leitura_de_resposta.h"

#include <exception>

#include "dfe/qzd_conversao.h"

namespace orvo::dfe::resposta {

using enum TOrvoTipoCampo;

bool LerSemExcecao(const std::function<bool()>& ler) {
  try {
    return ler();
  } catch (const std::exception&) {
    return false;
  }
}

bool LerResposta(std::string_view xml, const std::function<bool(const TOrvoXmlNode*)>& ler) {
  if (xml.empty()) return false;
  return LerSemExcecao([&] {
    // The reply's UTF-8 bytes go to the parser as they are.
    TOrvoXmlDocument documento;
    documento.LoadFromXml(xml);
    return ler(documento.Root());
  });
}

const TOrvoXmlNode* Filho(const TOrvoXmlNode* pai, std::string_view tag) {
  return pai ? pai->Childrens().FindAnyNs(tag) : nullptr;
}

rtl::Variant Conteudo(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo) {
  return ConteudoTipadoDoNo(Filho(pai, tag), tipo);
}

std::string Texto(const TOrvoXmlNode* pai, std::string_view tag) { return rtl::VarToStr(Conteudo(pai, tag, tcStr)); }

int32_t Inteiro(const TOrvoXmlNode* pai, std::string_view tag) {
  return static_cast<int32_t>(rtl::VarToInt64(Conteudo(pai, tag, tcInt)));
}

double Decimal(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDouble(Conteudo(pai, tag, tipo));
}

rtl::TDateTime DataHora(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDateTime(Conteudo(pai, tag, tipo));
}

TOrvoTipoAmbiente Ambiente(const TOrvoXmlNode* pai) {
  bool ok = false;
  return CodigoParaTipoAmbiente(ok, Texto(pai, "tpAmb"));
}

std::string Atributo(const TOrvoXmlNode* no, std::string_view nome) {
  return no ? ConteudoDoAtributo(no->Attributes().GetItem(nome)) : std::string();
}

std::string Texto(TLeitor& leitor, std::string_view tag) { return rtl::VarToStr(leitor.rCampo(tcStr, tag)); }

int32_t Inteiro(TLeitor& leitor, std::string_view tag) {
  return static_cast<int32_t>(rtl::VarToInt64(leitor.rCampo(tcInt, tag)));
}

double Decimal(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDouble(leitor.rCampo(tipo, tag));
}

rtl::TDateTime DataHora(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo) {
  return rtl::VarToDateTime(leitor.rCampo(tipo, tag));
}

TOrvoTipoAmbiente Ambiente(TLeitor& leitor) {
  bool ok = false;
  return CodigoParaTipoAmbiente(ok, Texto(leitor, "tpAmb"));
}

}  // namespace orvo::dfe::resposta
