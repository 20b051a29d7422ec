// cte/model/proc_cte.cpp
#include "cte/model/proc_cte.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

namespace {

constexpr const char* kNameSpaceCTe = "http://www.portalfiscal.inf.br/cte";
constexpr const char* kArquivoNaoEncontrado = "Arquivo não encontrado";
constexpr const char* kNenhumValor = "Nenhum valor informado";

using foundation::TrechoEntreMarcas;

bool ArquivoExiste(const std::string& caminho) {
  std::error_code ec;
  return !caminho.empty() && std::filesystem::is_regular_file(caminho, ec);
}

// The file's bytes as text (valid UTF-8 kept, else read as Windows-1252), unchanged otherwise:
// the signed document must keep its bytes. Nothing when the file is missing.
std::optional<std::string> LerArquivo(const std::string& caminho) {
  if (!ArquivoExiste(caminho)) return std::nullopt;
  return rtl::InputToUtf8(rtl::LoadFileBytes(caminho));
}

// The access key in a CT-e text: what follows Id="CTe up to the next double quote.
std::string ChaveDoCTe(std::string_view documento) { return TrechoEntreMarcas(documento, "Id=\"CTe", "\""); }

std::string Elemento(std::string_view tag, std::string_view conteudo) {
  std::string s;
  s.reserve(tag.size() * 2 + conteudo.size() + 5);
  s.append("<").append(tag).append(">").append(conteudo).append("</").append(tag).append(">");
  return s;
}

// A field value as element content: the markup characters escaped, so a text such as
// "Autorizado & arquivado" keeps the file well formed.
std::string Conteudo(std::string_view valor) { return foundation::TraduzirEntidadesXml(valor); }

// The protocol form: protCTe, infProt (with its Id when one is known), the eight fields in the
// layout's order and infFisco. The tax office's message goes only when its text is not empty:
// the layout's xMsg needs at least one character.
struct TCamposProtocolo {
  std::string Id, tpAmb, verAplic, chCTe, dhRecbto, nProt, digVal, cStat, xMotivo, cMsg, xMsg;
};

std::string MontarProtocolo(std::string_view versao, const TCamposProtocolo& c) {
  std::string s = "<protCTe versao=\"" + Conteudo(versao) + "\">";
  s += c.Id.empty() ? std::string("<infProt>") : "<infProt Id=\"" + c.Id + "\">";
  s += Elemento("tpAmb", c.tpAmb);
  s += Elemento("verAplic", c.verAplic);
  s += Elemento("chCTe", c.chCTe);
  s += Elemento("dhRecbto", c.dhRecbto);
  s += Elemento("nProt", c.nProt);
  s += Elemento("digVal", c.digVal);
  s += Elemento("cStat", c.cStat);
  s += Elemento("xMotivo", c.xMotivo);
  s += "</infProt>";
  if (!rtl::Trim(c.xMsg).empty()) s += "<infFisco>" + Elemento("cMsg", c.cMsg) + Elemento("xMsg", c.xMsg) + "</infFisco>";
  return s + "</protCTe>";
}

// The protocol built from the object's fields, every text escaped.
std::string ProtocoloDosCampos(const TProcCTe& p) {
  TCamposProtocolo c;
  c.Id = Conteudo(p.Id);
  c.tpAmb = dfe::TipoAmbienteParaCodigo(p.tpAmb);
  c.verAplic = Conteudo(p.verAplic);
  c.chCTe = Conteudo(p.chCTe);
  // A protocol read from XML keeps the zone it carried; one set here is written without zone.
  c.dhRecbto = foundation::DataHoraIsoComSufixo(p.dhRecbtoFuso, p.dhRecbto);
  c.nProt = Conteudo(p.nProt);
  c.digVal = Conteudo(p.digVal);
  c.cStat = std::to_string(p.cStat);
  c.xMotivo = Conteudo(p.xMotivo);
  c.cMsg = std::to_string(p.cMsg);
  c.xMsg = Conteudo(p.xMsg);
  return MontarProtocolo(p.Versao, c);
}

// The protCTe group of a receipt reply whose key is the document's. Every other group adds an
// alert; the matching one clears them all and is taken whole, as the reply has it.
std::string ProtocoloDoRecibo(TProcCTe& p, dfe::TGerador& gerador) {
  dfe::TLeitor leitor;
  if (!ArquivoExiste(p.PathRetConsReciCTe) || !leitor.CarregarArquivo(p.PathRetConsReciCTe)) {
    gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", kArquivoNaoEncontrado);
    return "";
  }
  const std::string chave = rtl::Trim(p.chCTe);
  for (int i = 1;; ++i) {
    const std::string grupo = leitor.rExtrai(1, "protCTe", "", i);
    if (grupo.empty()) break;
    // Only the document's own protocol: a protocol number set before the call never takes
    // another document's group.
    if (!chave.empty() && rtl::Trim(dfe::resposta::Texto(leitor, "chCTe")) == chave) {
      const std::string nProt = dfe::resposta::Texto(leitor, "nProt");
      if (!rtl::Trim(nProt).empty()) {
        p.nProt = nProt;
        gerador.ListaDeAlertas.Clear();
        return grupo;
      }
    }
    gerador.wAlerta("XR01", "PROTOCOLO/CTe", "Numero do protocolo", kNenhumValor);
  }
  return "";
}

// The protocol rebuilt from a status reply: from its cancellation group when the document is
// cancelled (status 101) and the reply has one, from its authorisation group otherwise. The
// element texts are copied as the reply holds them (already in XML form).
std::string ProtocoloDaSituacao(const TProcCTe& p, dfe::TGerador& gerador) {
  std::optional<std::string> lido = LerArquivo(p.PathRetConsSitCTe);
  if (!lido) {
    gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", kArquivoNaoEncontrado);
    return "";
  }
  const std::string& r = *lido;
  const auto de = [](std::string_view texto, std::string_view tag) {
    return TrechoEntreMarcas(texto, "<" + std::string(tag) + ">", "</" + std::string(tag) + ">");
  };
  std::string g;
  if (rtl::Trim(de(r, "cStat")) == "101") g = TrechoEntreMarcas(r, "<infCanc", "</infCanc>");
  if (g.empty()) g = TrechoEntreMarcas(r, "<infProt", "</infProt>");

  TCamposProtocolo c;
  c.Id = TrechoEntreMarcas(g, "Id=\"", "\">");
  c.tpAmb = de(g, "tpAmb");
  c.verAplic = de(g, "verAplic");
  c.chCTe = de(g, "chCTe");
  c.dhRecbto = de(g, "dhRecbto");
  c.nProt = de(g, "nProt");
  c.digVal = de(g, "digVal");
  c.cStat = de(g, "cStat");
  c.xMotivo = de(g, "xMotivo");
  c.cMsg = de(g, "cMsg");
  c.xMsg = de(g, "xMsg");
  return MontarProtocolo(p.Versao, c);
}

// File mode: the document from PathCTe and its protocol from the reply named (or from the
// fields when no reply is named).
void ReunirDosArquivos(TProcCTe& p, dfe::TGerador& gerador) {
  std::string documento;
  if (auto lido = LerArquivo(p.PathCTe))
    documento = std::move(*lido);
  else
    gerador.wAlerta("XR04", "CTe", "CTe", kArquivoNaoEncontrado);
  p.chCTe = ChaveDoCTe(documento);
  if (rtl::Trim(p.chCTe).empty()) gerador.wAlerta("XR01", "ID/CTe", "Numero da chave do CTe", kNenhumValor);

  const bool porRecibo = !p.PathRetConsReciCTe.empty();
  const bool porSituacao = !p.PathRetConsSitCTe.empty();
  std::string protocolo;
  if (!porRecibo && !porSituacao) {
    if (!p.chCTe.empty() || !p.nProt.empty())
      protocolo = ProtocoloDosCampos(p);
    else
      gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", kArquivoNaoEncontrado);
  } else if (porRecibo && !porSituacao) {
    protocolo = ProtocoloDoRecibo(p, gerador);
  } else if (porSituacao && !porRecibo) {
    protocolo = ProtocoloDaSituacao(p, gerador);
  }
  p.XML_CTe = std::move(documento);
  p.XML_prot = std::move(protocolo);
}

// The model number in the key (positions 21-22); 57 when they are not a number.
int ModeloDoCTe(std::string_view chave) {
  const std::string modelo = dfe::ModeloDaChave(chave);
  int numero = 0;
  const char* fim = modelo.data() + modelo.size();
  const auto r = std::from_chars(modelo.data(), fim, numero);
  return modelo.empty() || r.ec != std::errc() || r.ptr != fim ? 57 : numero;
}

}  // namespace

TProcCTe::TProcCTe() : FGerador(std::make_unique<dfe::TGerador>()) {}
TProcCTe::~TProcCTe() = default;

dfe::TGerador& TProcCTe::Gerador() { return *FGerador; }
const dfe::TGerador& TProcCTe::Gerador() const { return *FGerador; }

bool TProcCTe::GerarXML() {
  dfe::TGerador& gerador = Gerador();
  gerador.ListaDeAlertas.Clear();
  gerador.ArquivoFormatoXML.clear();
  if (XML_CTe.empty() && XML_prot.empty()) ReunirDosArquivos(*this, gerador);
  if (gerador.ListaDeAlertas.Count() > 0 || XML_CTe.empty() || XML_prot.empty()) return false;

  chCTe = ChaveDoCTe(XML_CTe);
  const char* raiz;
  const char* elemento;
  switch (ModeloDoCTe(chCTe)) {
    case 64: raiz = "GTVeProc", elemento = "GTVe"; break;
    case 67: raiz = "cteOSProc", elemento = "CTeOS"; break;
    default:
      if (XML_CTe.find("<CTe xmlns") != std::string::npos)
        raiz = "cteProc", elemento = "CTe";
      else
        raiz = "cteSimpProc", elemento = "CTeSimp";
  }
  // The model's document element, from its namespaced start tag to its end tag; a declaration,
  // an enclosing processed root or anything after the element stays out. Without the whole
  // element there is no document to frame.
  const std::string documento = TrechoEntreMarcas(XML_CTe, std::string("<") + elemento + " xmlns",
                                                  std::string("</") + elemento + ">", true);
  if (documento.empty()) return false;

  std::string s;
  s.reserve(documento.size() + XML_prot.size() + 160);
  s.append(foundation::kDeclaracaoXmlUtf8);
  s.append("<").append(raiz).append(" versao=\"").append(Conteudo(Versao)).append("\" xmlns=\"");
  s.append(kNameSpaceCTe).append("\">");
  s.append(documento).append(XML_prot);
  s.append("</").append(raiz).append(">");
  gerador.wTexto(s);
  return true;
}

}  // namespace orvo::cte
