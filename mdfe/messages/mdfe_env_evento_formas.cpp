// The other forms of an MDF-e event read into the message: a stored event in XML and the
// monitor's INI text.
#include <cstdio>

#include "dfe/dfe_conversao.h"
#include "dfe/valores_do_ini.h"
#include "dfe/xml/campos_do_grupo.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_evento_leitura.h"
#include "mdfe/messages/mdfe_ret_env_evento.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::mdfe {

namespace {

using rtl::TMemIniFile;

// A section of a numbered list: the stem and the numbers, each with `digitos` digits
// ("EVENTO001", "Comp001002").
std::string Secao(std::string_view stem, int numero, int digitos) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%0*d", digitos, numero);
  return std::string(stem) + texto;
}
std::string Secao(std::string_view stem, int numero, int subnumero, int digitos) {
  return Secao(Secao(stem, numero, digitos), subnumero, digitos);
}

// Reads one event section, with the sections every event of the text shares.
class LeitorIni {
 public:
  LeitorIni(const TMemIniFile& arquivo, std::string nomeSecao, TInfEvento& evento)
      : ini(arquivo), secao(std::move(nomeSecao)), e(evento), d(evento.detEvento) {}

  void Ler() {
    e.SetcOrgao(foundation::InteiroDoFormularioIni(ini, secao, "cOrgao", 0));
    e.CNPJCPF = Texto("CNPJCPF");
    e.dhEvento = dfe::DataHoraDoIni(ini, secao, "dhEvento");
    e.tpEvento = dfe::CodigoDoIni(TextoParaTipoEventoMDFe, ini, secao, "tpEvento", "");
    e.nSeqEvento = foundation::InteiroDoFormularioIni(ini, secao, "nSeqEvento", 1);
    d.xJust = Texto("xJust");
    d.nProt = Texto("nProt");
    d.dtEnc = dfe::DataHoraDoIni(ini, secao, "dtEnc");
    d.cUF = foundation::InteiroDoFormularioIni(ini, secao, "cUF", 0);
    d.cMun = foundation::InteiroDoFormularioIni(ini, secao, "cMun", 0);
    d.xNome = Texto("xNome");
    d.CPF = Texto("CPF");
    d.indEncPorTerceiro = dfe::CodigoDoIni(dfe::TextoParaIndicador, ini, secao, "indEncPorTerceiro", "0");
    d.cMunCarrega = foundation::InteiroDoFormularioIni(ini, secao, "cMunCarrega", 0);
    d.xMunCarrega = Texto("xMunCarrega");
    Documentos();
    if (ini.SectionExists("infViagens")) {
      d.infViagens.qtdViagens = foundation::InteiroDoFormularioIni(ini, "infViagens", "qtdViagens", 0);
      d.infViagens.nroViagem = foundation::InteiroDoFormularioIni(ini, "infViagens", "nroViagem", 0);
    }
    if (ini.SectionExists("infPag001")) Pagamentos();
  }

 private:
  std::string Texto(std::string_view chave, std::string_view padrao = "") const {
    return ini.ReadString(secao, chave, padrao);
  }
  // A decimal (absent or blank: 0); a text that is none raises the form's error naming the key.
  double Decimal(const std::string& s, std::string_view chave) const { return foundation::DecimalDoFormularioIni(ini, s, chave, 0); }

  void Documentos() {
    d.infDoc.Clear();
    for (int n = 1;; ++n) {
      const std::string s = Secao("infDoc", n, 4);
      const std::string chave = ini.ReadString(s, "chNFe", "FIM");
      if (chave.empty() || chave == "FIM") break;
      TInfDocCollectionItem* doc = d.infDoc.New();
      doc->chNFe = chave;
      doc->cMunDescarga = foundation::InteiroDoFormularioIni(ini, s, "cMunDescarga", 0);
      doc->xMunDescarga = ini.ReadString(s, "xMunDescarga", "");
    }
  }

  void Pagamentos() {
    d.infPag.Clear();
    for (int n = 1;; ++n) {
      const std::string s = Secao("infPag", n, 3);
      const std::string idEstrangeiro = ini.ReadString(s, "idEstrangeiro", "");
      const std::string documento = idEstrangeiro.empty() ? ini.ReadString(s, "CNPJCPF", "") : std::string();
      if (idEstrangeiro.empty() && documento.empty()) break;
      TinfPagCollectionItem& pag = *d.infPag.New();
      pag.idEstrangeiro = idEstrangeiro;
      pag.CNPJCPF = documento;
      pag.xNome = ini.ReadString(s, "xNome", "");
      pag.vContrato = Decimal(s, "vContrato");
      pag.indPag = dfe::CodigoDoIni(TextoParaIndPag, ini, s, "indPag", "0");
      pag.vAdiant = Decimal(s, "vAdiant");
      pag.indAntecipaAdiant = dfe::CodigoDoIni(dfe::TextoParaIndicador, ini, s, "indAntecipaAdiant", "0");
      pag.tpAntecip = dfe::CodigoDoIni(TextoParaTpAntecip, ini, s, "tpAntecip", "");
      for (int m = 1;; ++m) {
        const std::string sc = Secao("Comp", n, m, 3);
        const std::string valor = ini.ReadString(sc, "vComp", "FIM");
        if (valor == "FIM") break;
        TCompCollectionItem* comp = pag.Comp.New();
        comp->tpComp = dfe::CodigoDoIni(TextoParaComp, ini, sc, "tpComp", "01");
        comp->vComp = foundation::DecimalDoTextoDoIni(sc, "vComp", valor, 0);
        comp->xComp = ini.ReadString(sc, "xComp", "");
      }
      if (pag.indPag == TIndPag::ipPrazo) {
        for (int m = 1;; ++m) {
          const std::string sp = Secao("infPrazo", n, m, 3);
          const std::string valor = ini.ReadString(sp, "vParcela", "FIM");
          if (valor == "FIM") break;
          TInfPrazoCollectionItem* prazo = pag.infPrazo.New();
          prazo->nParcela = foundation::InteiroDoFormularioIni(ini, sp, "nParcela", 1);
          prazo->dVenc = dfe::DataHoraDoIni(ini, sp, "dVenc");
          prazo->vParcela = foundation::DecimalDoTextoDoIni(sp, "vParcela", valor, 0);
        }
      }
      const std::string sb = Secao("infBanc", n, 3);
      if (ini.SectionExists(sb)) {
        TinfBanc& b = pag.infBanc;
        b.PIX = ini.ReadString(sb, "PIX", "");
        if (b.PIX.empty()) b.CNPJIPEF = ini.ReadString(sb, "CNPJIPEF", "");
        if (b.PIX.empty() && b.CNPJIPEF.empty()) {
          b.codBanco = ini.ReadString(sb, "codBanco", "");
          b.codAgencia = ini.ReadString(sb, "codAgencia", "");
        }
      }
    }
  }

  const TMemIniFile& ini;
  std::string secao;
  TInfEvento& e;
  TDetEvento& d;
};

// Raises the reading error of the event the text carries, when one of its fields is why the
// text did not read; nothing for a text that does not parse or holds no event.
void ConferirCamposDoEvento(const std::string& xml) {
  dfe::LerTextoAnalisavel(xml, [](const dfe::TOrvoXmlNode* raiz) {
    TInfEvento lido;
    LerInfEventoMDFe(InfEventoDoDocumentoMDFe(raiz), lido);
  });
}

}  // namespace

// ---- XML form -----------------------------------------------------------------------------

bool TEventoMDFe::LerXML(const std::string& CaminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoArquivo);
  return LerXMLFromString(linhas.Text());
}

bool TEventoMDFe::LerXMLFromString(const std::string& AXML) {
  TRetEventoMDFe leitor;
  leitor.XmlRetorno = AXML;
  const bool lido = leitor.LerXml();
  // An event whose field does not read is refused naming that field, never kept half read.
  if (!lido) ConferirCamposDoEvento(AXML);
  TInfEventoCollectionItem& item = *Evento.New();
  item.XML = AXML;
  // The event, its signature and the first reply as read; a stored cOrgao of 0 becomes the
  // state of the key.
  item.InfEvento = leitor.InfEvento;
  item.InfEvento.SetcOrgao(leitor.InfEvento.cOrgao());
  item.signature.URI = leitor.signature.URI;
  item.signature.DigestValue = leitor.signature.DigestValue;
  item.signature.SignatureValue = leitor.signature.SignatureValue;
  item.signature.X509Certificate = leitor.signature.X509Certificate;
  if (leitor.retEvento.Count() > 0) item.RetInfEvento = leitor.retEvento.Items(0)->RetInfEvento;
  return lido;
}

// ---- INI form -----------------------------------------------------------------------------

bool TEventoMDFe::LerFromIni(const std::string& AIniString) {
  Evento.Clear();
  TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniString, ini);
  idLote = dfe::Inteiro64DoIni(ini, "EVENTO", "idLote", 0);
  for (int n = 1;; ++n) {
    const std::string secao = Secao("EVENTO", n, 3);
    const std::string chave = ini.ReadString(secao, "chMDFe", "FIM");
    if (chave.empty() || chave == "FIM") break;
    TInfEvento& evento = Evento.New()->InfEvento;
    evento.chMDFe = chave;
    LeitorIni(ini, secao, evento).Ler();
  }
  return true;
}

}  // namespace orvo::mdfe
