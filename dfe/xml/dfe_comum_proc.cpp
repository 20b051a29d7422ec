#include "dfe/xml/dfe_comum_proc.h"

#include <filesystem>
#include <utility>
#include "dfe/exceptions.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

// The text between the first `inicio` and the next `fim` after it; empty when either is missing.
std::string entre(std::string_view texto, std::string_view inicio, std::string_view fim) {
  const size_t a = texto.find(inicio);
  if (a == std::string_view::npos) return {};
  const size_t b = texto.find(fim, a + inicio.size());
  if (b == std::string_view::npos) return {};
  return std::string(texto.substr(a + inicio.size(), b - a - inicio.size()));
}

// The element rebuilt from the text between its first start tag and the next end tag.
std::string elemento(std::string_view texto, const std::string& nome) {
  return "<" + nome + ">" + entre(texto, "<" + nome + ">", "</" + nome + ">") + "</" + nome + ">";
}

// The file's lines, each followed by CR LF.
std::string ler_arquivo(const std::string& caminho) {
  if (!std::filesystem::is_regular_file(caminho)) throw EOrvoDFeException("Arquivo não encontrado");
  TLeitor leitor;
  leitor.CarregarArquivo(caminho);
  return leitor.Arquivo;
}

std::string infprot_com_id(const std::string& nProt) { return "<infProt Id=\"ID" + nProt + "\">"; }

}  // namespace

TProcDFe::TProcDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupo, std::string AtagDFe)
    : FpVersao(std::move(AVersao)), FpNameSpace(std::move(ANameSpace)), FptagGrupo(std::move(AtagGrupo)),
      FptagDFe(std::move(AtagDFe)) {}

void TProcDFe::Assign(const TProcDFe& Source) {
  if (&Source == this) return;
  const std::string versao = FpVersao, ns = FpNameSpace, grupo = FptagGrupo, dfe = FptagDFe;
  *this = Source;
  FpVersao = versao;
  FpNameSpace = ns;
  FptagGrupo = grupo;
  FptagDFe = dfe;
}

std::string TProcDFe::ProtocoloDosCampos() const {
  const std::string uf = verAplic.substr(0, 2) == "SV"
                             ? std::string("SV")
                             : foundation::CodigoParaSiglaUF(std::atoi(chDFe.substr(0, 2).c_str()));
  return "<prot" + FptagDFe + " versao=\"" + FpVersao + "\">" + infprot_com_id(nProt) + "<tpAmb>" +
         TipoAmbienteParaTexto(tpAmb) + "</tpAmb><verAplic>" + verAplic + "</verAplic><ch" + FptagDFe + ">" +
         chDFe + "</ch" + FptagDFe + "><dhRecbto>" + rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", dhRecbto) +
         (dhRecbtoFuso.empty() ? foundation::TextoDoFusoHorario(uf, dhRecbto) : dhRecbtoFuso) + "</dhRecbto><nProt>" + nProt + "</nProt><digVal>" +
         digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cMsg>" + std::to_string(cMsg) + "</cMsg><xMsg>" + xMsg + "</xMsg></infProt></prot" +
         FptagDFe + ">";
}

// Takes the protocol of this document's key out of a batch-receipt reply. A reply carries
// one protocol per document of the batch, so matching on the key keeps another document's
// authorisation from being attached to this one. Any fault leaves the protocol empty.
std::string TProcDFe::ProtocoloDoRecibo() {
  using namespace resposta;
  const std::string texto = ler_arquivo(PathRetConsReciDFe);
  std::string protocolo;
  LerResposta(texto, [&](const TOrvoXmlNode* raiz) {
    const std::string tagProt = "prot" + FptagDFe, tagCh = "ch" + FptagDFe;
    for (const TOrvoXmlNode* prot : raiz->Childrens().FindAllAnyNs(tagProt)) {
      // The key and number stand in infProt in the published layouts; directly under the
      // protocol element in older replies.
      const TOrvoXmlNode* inf = Filho(prot, "infProt");
      const TOrvoXmlNode* dados = Filho(inf, tagCh) ? inf : prot;
      if (Texto(dados, tagCh) != rtl::Trim(chDFe)) continue;
      const std::string numero = Texto(dados, "nProt");
      if (!numero.empty()) nProt = numero;
      if (rtl::Trim(nProt).empty()) return false;
      std::string xml = prot->OuterXml();
      if (xml.find("infProt Id") == std::string::npos)
        xml = foundation::SubstituirTextoRapido(xml, "<infProt>", infprot_com_id(nProt));
      protocolo = std::move(xml);
      return true;
    }
    return false;
  });
  return protocolo;
}

std::string TProcDFe::ProtocoloDaSituacao() {
  const std::string texto = ler_arquivo(PathRetConsSitDFe);
  const std::string status = rtl::Trim(entre(texto, "<cStat>", "</cStat>"));
  const bool cancelado = status == "101" || status == "151" || status == "155";
  const std::string secao =
      cancelado ? entre(texto, "<infCanc", "</infCanc>") : entre(texto, "<infProt", "</infProt>");
  nProt = entre(secao, "<nProt>", "</nProt>");
  std::string xml = "<prot" + FptagDFe + " versao=\"" + FpVersao + "\">" + infprot_com_id(nProt) +
                    elemento(texto, "tpAmb") + elemento(texto, "verAplic") + elemento(texto, "ch" + FptagDFe) +
                    elemento(secao, "dhRecbto") + elemento(secao, "nProt");
  for (const char* nome : {"digVal", "cStat", "xMotivo", "cMsg", "xMsg"}) xml += elemento(texto, nome);
  return xml + "</infProt></prot" + FptagDFe + ">";
}

std::string TProcDFe::GerarXML() {
  if (XML_DFe.empty() && XML_prot.empty()) {
    nProt = foundation::FiltrarDigitos(nProt);
    const std::string documento = ler_arquivo(PathDFe);
    chDFe = entre(documento, "Id=\"" + FptagDFe, "\"");
    if (rtl::Trim(chDFe).empty()) throw EOrvoDFeException("Numero da chave da DFe:Nenhum valor informado");
    std::string protocolo;
    if (PathRetConsReciDFe.empty() && PathRetConsSitDFe.empty())
      protocolo = ProtocoloDosCampos();
    else if (PathRetConsSitDFe.empty())
      protocolo = ProtocoloDoRecibo();
    else if (PathRetConsReciDFe.empty())
      protocolo = ProtocoloDaSituacao();
    XML_DFe = documento;
    XML_prot = protocolo;
  }
  if (XML_DFe.empty() || XML_prot.empty()) return {};
  const std::string abre = "<" + FptagDFe + " xmlns", fecha = "</" + FptagDFe + ">";
  return "<" + FptagGrupo + " " + FpNameSpace + " versao=\"" + FpVersao + "\">" + abre +
         entre(XML_DFe, abre, fecha) + fecha + XML_prot + "</" + FptagGrupo + ">";
}

}  // namespace orvo::dfe
