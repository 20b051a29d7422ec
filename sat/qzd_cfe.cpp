#include "sat/qzd_cfe.h"

#include "dfe/exceptions.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "sat/qzd_cfe_r.h"
#include "sat/qzd_cfe_w.h"

namespace orvo::sat {

// ---- Tide ------------------------------------------------------------------------------

TDateTime Tide::dEmi() const { return rtl::DateOf(FDataHoraEmissao); }
void Tide::SetdEmi(TDateTime Value) { FDataHoraEmissao = rtl::DateOf(Value) + rtl::TimeOf(FDataHoraEmissao); }
TDateTime Tide::hEmi() const { return rtl::TimeOf(FDataHoraEmissao); }
void Tide::SethEmi(TDateTime Value) { FDataHoraEmissao = rtl::DateOf(FDataHoraEmissao) + rtl::TimeOf(Value); }

// ---- TMPCollection ---------------------------------------------------------------------

void TMPCollection::Clear() {
  TCFeCollection<TMPCollectionItem>::Clear();
  vTroco = Currency();
}

// ---- TCFe ------------------------------------------------------------------------------

void TCFe::Clear() {
  infCFe = TInfCFe();
  ide = Tide();
  Emit = TEmit();
  ClearSessao();
}

void TCFe::ClearSessao() {
  FXMLOriginal.clear();
  NomeArquivo.clear();

  ide.cNF = 0;
  ide.nCFe = 0;
  ide.SetdEmi(0);
  ide.SethEmi(0);
  ide.cDV = 0;
  ide.assinaturaQRCODE.clear();

  Dest = TDest();
  Entrega = TEntrega();
  Det.Clear();
  Total = TTotal();
  Pagto.Clear();
  InfAdic.infCpl.clear();
  InfAdic.obsFisco.Clear();
  obsFisco.Clear();
  signature.Clear();
  signature.UsarSha256();
}

std::string TCFe::GerarXML(bool ApenasTagsAplicacao) {
  TCFeW writer(*this);
  writer.Gerador.Opcoes.RetirarAcentos = RetirarAcentos;
  writer.Gerador.Opcoes.RetirarEspacos = RetirarEspacos;
  writer.Gerador.Opcoes.IdentarXML = IdentarXML;
  writer.Gerador.Opcoes.TamanhoIdentacao = TamanhoIdentacao;
  writer.Opcoes.AjustarTagNro = AjustarTagNro;
  writer.GerarXml(ApenasTagsAplicacao);
  // The text is UTF-8 already: the declaration goes in front, the bytes stay. The writer's
  // text begins with its root element, so it has no declaration of its own to take out.
  const std::string& texto = writer.Gerador.ArquivoFormatoXML;
  FXMLOriginal.clear();
  FXMLOriginal.reserve(foundation::kDeclaracaoXmlUtf8.size() + texto.size());
  FXMLOriginal.append(foundation::kDeclaracaoXmlUtf8).append(texto);
  return FXMLOriginal;
}

std::string TCFe::AsXMLString() {
  if (!FXMLOriginal.empty()) return FXMLOriginal;
  return GerarXML(false);
}

void TCFe::SetXMLString(std::string_view AValue) {
  TCFeR reader(*this);
  // A document that declares UTF-8 is read without its declaration; other bytes that are
  // not UTF-8 are taken as Windows-1252, so the reader always works on UTF-8 text.
  reader.Leitor.Arquivo = rtl::InputToUtf8(foundation::DecodificarXmlUtf8(AValue));
  reader.LerXml();
  FXMLOriginal.assign(AValue);
}

bool TCFe::LoadFromFile(const std::string& AFileName) {
  // UTF-8 bytes pass through as they are; a byte-order mark is not part of the document.
  const std::string texto = foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(AFileName));
  SetXMLString(texto);
  NomeArquivo = AFileName;
  return true;
}

bool TCFe::SaveToFile(const std::string& AFileName) {
  foundation::SobrescreverArquivo(AFileName, AsXMLString(), false);
  NomeArquivo = AFileName;
  return true;
}


}  // namespace orvo::sat
