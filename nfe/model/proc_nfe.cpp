// nfe/model/proc_nfe.cpp
#include "nfe/model/proc_nfe.h"

#include <filesystem>
#include <optional>

#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

constexpr const char* kNameSpaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kArquivoNaoEncontrado = "Arquivo não encontrado";
constexpr const char* kNenhumValor = "Nenhum valor informado";

using foundation::TrechoEntreMarcas;

bool ArquivoExiste(const std::string& caminho) {
  std::error_code ec;
  return !caminho.empty() && std::filesystem::is_regular_file(caminho, ec);
}

// The file's bytes as text (valid UTF-8 kept, else read as Windows-1252), unchanged
// otherwise: the signed document must keep its bytes. Nothing when it cannot be read.
std::optional<std::string> LerDocumento(const std::string& caminho) {
  if (!ArquivoExiste(caminho)) return std::nullopt;
  try {
    return rtl::InputToUtf8(rtl::LoadFileBytes(caminho));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A reply file loaded by the older reader; false when it is missing or cannot be read.
bool CarregarResposta(dfe::TLeitor& leitor, const std::string& caminho) {
  if (!ArquivoExiste(caminho)) return false;
  try {
    return leitor.CarregarArquivo(caminho);
  } catch (const std::exception&) {
    return false;
  }
}

std::string Elemento(const std::string& tag, std::string_view conteudo) {
  std::string s;
  s.reserve(tag.size() * 2 + conteudo.size() + 5);
  s.append("<").append(tag).append(">").append(conteudo).append("</").append(tag).append(">");
  return s;
}

// A field value as element content: the markup characters escaped, so a text such as
// "Autorizado & arquivado" keeps the file well formed.
std::string Conteudo(std::string_view valor) { return foundation::TraduzirEntidadesXml(valor); }

// The protocol built from the fields.
std::string ProtocoloDosCampos(const TProcNFe& p) {
  std::string uf;
  if (p.verAplic.compare(0, 2, "SV") == 0) {
    uf = "SV";
  } else {
    int32_t codigo = 0;
    if (rtl::TryStrToInt(std::string_view(p.chNFe).substr(0, 2), codigo)) uf = foundation::CodigoParaSiglaUF(codigo);
  }
  const std::string id = p.nProt.find("ID") != std::string::npos ? p.nProt : "ID" + p.nProt;
  std::string dhRecbto = foundation::DataHoraIso(p.dhRecbto);
  if (p.Versao >= "3.10") dhRecbto += foundation::TextoDoFusoHorario(uf, p.dhRecbto);

  std::string s = "<protNFe versao=\"" + Conteudo(p.Versao) + "\"><infProt Id=\"" + Conteudo(id) + "\">";
  s += Elemento("tpAmb", p.tpAmb == dfe::TOrvoTipoAmbiente::taProducao ? "1" : "2");
  s += Elemento("verAplic", Conteudo(p.verAplic));
  s += Elemento("chNFe", Conteudo(p.chNFe));
  s += Elemento("dhRecbto", dhRecbto);
  s += Elemento("nProt", Conteudo(p.nProt));
  s += Elemento("digVal", Conteudo(p.digVal));
  s += Elemento("cStat", std::to_string(p.cStat));
  s += Elemento("xMotivo", Conteudo(p.xMotivo));
  // The tax office's message goes as a pair, and only when there is one: an empty xMsg (or
  // a cMsg without it) makes the stored file fail the layout's schema.
  if (!p.xMsg.empty()) s += Elemento("cMsg", std::to_string(p.cMsg)) + Elemento("xMsg", Conteudo(p.xMsg));
  return s + "</infProt></protNFe>";
}

// The protNFe group of a batch-receipt reply whose key is the document's. Every other group
// adds an alert; the matching one clears them all.
std::string ProtocoloDoRecibo(TProcNFe& p, dfe::TGerador& gerador) {
  dfe::TLeitor leitor;
  if (!CarregarResposta(leitor, p.PathRetConsReciNFe)) {
    gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", kArquivoNaoEncontrado);
    return "";
  }
  const std::string chave = rtl::Trim(p.chNFe);
  for (int i = 1;; ++i) {
    std::string grupo = leitor.rExtrai(1, "protNFe", "", i);
    if (grupo.empty()) break;
    // Only the document's own protocol: a protocol number set before the call never takes
    // another document's group.
    if (!chave.empty() && rtl::Trim(dfe::resposta::Texto(leitor, "chNFe")) == chave) {
      p.nProt = dfe::resposta::Texto(leitor, "nProt");
      if (!rtl::Trim(p.nProt).empty()) {
        if (grupo.find("infProt Id") == std::string::npos) {
          const std::string comId = "<infProt Id=\"ID" + TrechoEntreMarcas(grupo, "<nProt>", "</nProt>") + "\">";
          grupo = foundation::SubstituirSeContem(grupo, "<infProt>", comId);
        }
        gerador.ListaDeAlertas.Clear();
        return grupo;
      }
    }
    gerador.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", kNenhumValor);
  }
  return "";
}

// The protocol rebuilt from a situation query reply: receipt time and number from the
// cancellation group when the document is cancelled, from the authorisation otherwise.
std::string ProtocoloDaSituacao(const TProcNFe& p, dfe::TGerador& gerador) {
  dfe::TLeitor leitor;
  if (!CarregarResposta(leitor, p.PathRetConsSitNFe)) {
    gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", kArquivoNaoEncontrado);
    return "";
  }
  const std::string& r = leitor.Arquivo;
  const auto de = [](std::string_view texto, const std::string& tag) {
    return TrechoEntreMarcas(texto, "<" + tag + ">", "</" + tag + ">");
  };
  // A reply about another document gives no protocol for this one.
  if (rtl::Trim(de(r, "chNFe")) != rtl::Trim(p.chNFe)) {
    gerador.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", kNenhumValor);
    return "";
  }
  const std::string status = rtl::Trim(de(r, "cStat"));
  std::string g;
  if (status == "101" || status == "151" || status == "155") g = TrechoEntreMarcas(r, "<infCanc", "</infCanc>");
  // Cancelled documents of the later layouts carry the cancellation as an event, with no
  // infCanc group: the authorisation gives the number then.
  if (g.empty()) g = TrechoEntreMarcas(r, "<infProt", "</infProt>");

  std::string s = "<protNFe versao=\"" + p.Versao + "\"><infProt Id=\"ID" + de(g, "nProt") + "\">";
  for (const char* tag : {"tpAmb", "verAplic", "chNFe"}) s += Elemento(tag, de(r, tag));
  for (const char* tag : {"dhRecbto", "nProt"}) s += Elemento(tag, de(g, tag));
  for (const char* tag : {"digVal", "cStat", "xMotivo"}) s += Elemento(tag, de(r, tag));
  // The message pair only when the reply has a message (see ProtocoloDosCampos).
  if (!rtl::Trim(de(r, "xMsg")).empty())
    for (const char* tag : {"cMsg", "xMsg"}) s += Elemento(tag, de(r, tag));
  return s + "</infProt></protNFe>";
}

// File mode: the document from PathNFe and its protocol from the reply chosen by the paths
// (or from the fields when no reply is named).
void ReunirDosArquivos(TProcNFe& p, dfe::TGerador& gerador) {
  std::string documento;
  if (auto lido = LerDocumento(p.PathNFe))
    documento = std::move(*lido);
  else
    gerador.wAlerta("XR04", "NFE", "NFE", kArquivoNaoEncontrado);
  p.chNFe = TrechoEntreMarcas(documento, "Id=\"NFe", "\"");
  if (rtl::Trim(p.chNFe).empty()) gerador.wAlerta("XR01", "ID/NFE", "Numero da chave da NFe", kNenhumValor);

  const bool porRecibo = !p.PathRetConsReciNFe.empty();
  const bool porSituacao = !p.PathRetConsSitNFe.empty();
  std::string protocolo;
  if (!porRecibo && !porSituacao) {
    if (!p.chNFe.empty() || !p.nProt.empty())
      protocolo = ProtocoloDosCampos(p);
    else
      gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", kArquivoNaoEncontrado);
  } else if (porRecibo && !porSituacao) {
    protocolo = ProtocoloDoRecibo(p, gerador);
  } else if (porSituacao && !porRecibo) {
    protocolo = ProtocoloDaSituacao(p, gerador);
  }
  p.XML_NFe = std::move(documento);
  p.XML_prot = std::move(protocolo);
}

}  // namespace

TProcNFe::GeradorProprio::GeradorProprio() : FGerador(std::make_unique<dfe::TGerador>()) {}
TProcNFe::GeradorProprio::GeradorProprio(const GeradorProprio&) : GeradorProprio() {}
TProcNFe::GeradorProprio::~GeradorProprio() = default;

TProcNFe::TProcNFe() = default;
TProcNFe::~TProcNFe() = default;

dfe::TGerador& TProcNFe::Gerador() { return *FGerador; }
const dfe::TGerador& TProcNFe::Gerador() const { return *FGerador; }

bool TProcNFe::GerarXML() {
  dfe::TGerador& gerador = Gerador();
  gerador.ListaDeAlertas.Clear();
  gerador.ArquivoFormatoXML.clear();
  if (XML_NFe.empty() && XML_prot.empty()) ReunirDosArquivos(*this, gerador);
  if (gerador.ListaDeAlertas.Count() > 0 || XML_prot.empty()) return false;

  // The first NFe element that declares its namespace; a declaration, an enclosing nfeProc
  // or anything after the element stays out.
  const std::string corpo = TrechoEntreMarcas(XML_NFe, "<NFe xmlns", "</NFe>");
  if (corpo.empty()) return false;

  // The frame's groups stay out of the path the generator puts in later alerts.
  const std::string ignorar = gerador.IgnorarTagNivel;
  gerador.IgnorarTagNivel = "|?xml|nfeProc|";
  gerador.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  gerador.wGrupo("nfeProc versao=\"" + Versao + "\" xmlns=\"" + kNameSpaceNFe + "\"");
  gerador.wTexto("<NFe xmlns" + corpo + "</NFe>");
  gerador.wTexto(XML_prot);
  gerador.wGrupo("/nfeProc");
  gerador.IgnorarTagNivel = ignorar;
  return true;
}

}  // namespace orvo::nfe
