#include "sat/qzd_cfe_canc.h"

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "sat/qzd_cfe_canc_r.h"
#include "sat/qzd_cfe_canc_w.h"

namespace orvo::sat::canc {

void TCFeCanc::Clear() {
  // The emission date-time of the cancellation stays.
  infCFe.versao = Currency();
  infCFe.ID.clear();
  infCFe.chCanc.clear();
  ide = Tide();
  Emit = TEmit();
  ClearSessao();
}

void TCFeCanc::ClearSessao() {
  FXMLOriginal.clear();
  NomeArquivo.clear();
  ide.cNF = 0;
  ide.nCFe = 0;
  ide.SetdEmi(0);
  ide.SethEmi(0);
  ide.cDV = 0;
  ide.assinaturaQRCODE.clear();
  Dest = TDest();
  Total.vCFe = Currency();
  InfAdic.obsFisco.Clear();
  signature.Clear();
  signature.UsarSha256();
}

std::string TCFeCanc::GerarXML(bool ApenasTagsAplicacao) {
  TCFeCancW writer(*this);
  writer.Gerador.Opcoes.RetirarAcentos = RetirarAcentos;
  writer.Gerador.Opcoes.RetirarEspacos = RetirarEspacos;
  writer.Gerador.Opcoes.IdentarXML = IdentarXML;
  writer.Gerador.Opcoes.TamanhoIdentacao = TamanhoIdentacao;
  writer.GerarXml(ApenasTagsAplicacao);
  // The text declares UTF-8 and is UTF-8: an accented text kept by the options reaches the
  // device as written.
  FXMLOriginal = writer.Gerador.ArquivoFormatoXML;
  return FXMLOriginal;
}

std::string TCFeCanc::AsXMLString() {
  if (!FXMLOriginal.empty()) return FXMLOriginal;
  return GerarXML(false);
}

void TCFeCanc::SetXMLString(std::string_view AValue) {
  TCFeCancR reader(*this);
  // The declaration stays in the text; bytes that are not UTF-8 are taken as Windows-1252.
  reader.Leitor.Arquivo = rtl::InputToUtf8(AValue);
  reader.LerXml();
  FXMLOriginal.assign(AValue);
}

bool TCFeCanc::LoadFromFile(const std::string& AFileName) {
  const std::string texto = foundation::RemoverBomUtf8(foundation::LerArquivoInteiro(AFileName));
  SetXMLString(texto);
  NomeArquivo = AFileName;
  return true;
}

bool TCFeCanc::SaveToFile(const std::string& AFileName) {
  foundation::SobrescreverArquivo(AFileName, AsXMLString(), false);
  NomeArquivo = AFileName;
  return true;
}

}  // namespace orvo::sat::canc
