#include "dfe/xml/qzd_signature.h"

#include "dfe/xml/xml_base.h"
#include "foundation/util_strings.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe::qzd {

namespace {

std::string ComAlgoritmo(std::string_view elemento, std::string_view algoritmo) {
  std::string texto(elemento);
  texto.append(" Algorithm=\"").append(algoritmo).append("\"/");
  return texto;
}

}  // namespace

void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
}

void TSignature::Assign(const TSignature& Source) {
  if (&Source == this) return;
  URI = Source.URI;
  DigestValue = Source.DigestValue;
  SignatureValue = Source.SignatureValue;
  X509Certificate = Source.X509Certificate;
  SignatureMethod = Source.SignatureMethod;
  DigestMethod = Source.DigestMethod;
}

void TSignature::LerAlgoritmos(TLeitor& Leitor) {
  const std::string assinatura = rtl::VarToStr(Leitor.rAtributo("SignatureMethod Algorithm"));
  const std::string resumo = rtl::VarToStr(Leitor.rAtributo("DigestMethod Algorithm"));
  if (!assinatura.empty()) SignatureMethod = assinatura;
  if (!resumo.empty()) DigestMethod = resumo;
}

void TSignature::UsarSha256() {
  SignatureMethod = kRsaSha256;
  DigestMethod = kSha256;
}

bool TSignature::GerarXML() {
  using enum TOrvoTipoCampo;
  TGerador& g = Gerador;
  g.ArquivoFormatoXML.clear();
  g.ListaDeAlertas.Clear();
  g.Opcoes.FNivelIdentacao = 0;
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  // The empty elements open no level: each of these tags steps back the level its
  // predecessor opened, so an indented signature keeps its shape.
  g.IgnorarTagIdentacao = "|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR/|"
                          "/Transforms|/Reference|";

  g.wGrupo("Signature xmlns=\"" + std::string(kXmlDsigNamespace) + "\"", "XS01");
  g.wGrupo("SignedInfo", "XS02");
  g.wGrupo(ComAlgoritmo("CanonicalizationMethod", kC14N), "XS03");
  g.wGrupo(ComAlgoritmo("SignatureMethod", SignatureMethod), "XS05");
  g.wGrupo("Reference URI=\"" + URI + "\"", "XS07");
  g.wGrupo("Transforms", "XS10");
  g.wGrupo(ComAlgoritmo("Transform", kEnvelopedSignature), "XS12");
  g.wGrupo(ComAlgoritmo("Transform", kC14N), "XS12");
  g.wGrupo("/Transforms");
  g.wGrupo(ComAlgoritmo("DigestMethod", DigestMethod), "XS15");
  // The values are base64 text, written as held; an empty one is reported.
  g.wCampo(tcStr, "XS17", "DigestValue", 1, 999, 1, DigestValue, "Digest Value", false);
  g.wGrupo("/Reference");
  g.wGrupo("/SignedInfo");
  g.wCampo(tcStr, "XS18", "SignatureValue", 1, 999, 1, SignatureValue, "Signature Value", false);
  g.wGrupo("KeyInfo", "XS19");
  g.wGrupo("X509Data", "XS20");
  g.wCampo(tcStr, "XS21", "X509Certificate", 1, 999, 1, X509Certificate, "X509 Certificate", false);
  g.wGrupo("/X509Data");
  g.wGrupo("/KeyInfo");
  g.wGrupo("/Signature");
  return g.ListaDeAlertas.Count() == 0;
}

void TSignature::GerarEm(TGerador& Destino, TOrvoTagAssinatura Opcao, std::string_view Id) {
  if (!GerarGrupoAssinatura(Opcao, *this)) return;
  URI = Id.empty() ? std::string() : "#" + std::string(Id);
  Gerador.Opcoes.IdentarXML = Destino.Opcoes.IdentarXML;
  GerarXML();
  Destino.wTexto(Gerador.ArquivoFormatoXML);
}

}  // namespace orvo::dfe::qzd
