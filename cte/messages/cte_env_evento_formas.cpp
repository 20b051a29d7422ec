// The other forms of a CT-e event read into the message: a stored event in XML and the INI
// text form.
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_leitura.h"
#include "cte/messages/cte_ret_env_evento.h"
#include "dfe/qzd_conversao.h"
#include "dfe/valores_do_ini.h"
#include "dfe/xml/campos_do_grupo.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/ini_files.h"

namespace orvo::cte {

namespace {

using enum TOrvoTipoEvento;
using rtl::TMemIniFile;

constexpr std::string_view kFim = "FIM";

// A section of a numbered list: the stem and the number with `digitos` digits ("EVENTO001").
std::string Secao(std::string_view stem, int numero, int digitos) {
  return std::string(stem) + foundation::InteiroComZeros(numero, digitos);
}

// The end of a numbered list: a missing or empty leading key, or "FIM".
bool FimDaLista(const std::string& valor) { return valor.empty() || valor == kFim; }

// Reads one event section, with the sections its type adds.
class LeitorIni {
 public:
  LeitorIni(const TMemIniFile& arquivo, std::string nomeSecao, TInfEvento& evento)
      : ini(arquivo), secao(std::move(nomeSecao)), e(evento), d(evento.detEvento) {}

  void Ler() {
    e.chCTe = Texto("chCTe");
    e.SetcOrgao(foundation::InteiroDoFormularioIni(ini, secao, "cOrgao", 0));
    e.CNPJ = Texto("CNPJ");
    e.dhEvento = DataHora(secao, "dhEvento");
    e.tpEvento = dfe::CodigoDoIni(TextoParaTipoEventoCTe, ini, secao, "tpEvento", "");
    e.nSeqEvento = foundation::InteiroDoFormularioIni(ini, secao, "nSeqEvento", 1);
    d.SetxCondUso("");
    d.xJust = Texto("xJust");
    d.nProt = Texto("nProt");
    d.nProtCE = Texto("nProtCE");
    d.nProtIE = Texto("nProtIE");
    switch (e.tpEvento) {
      case teCCe: Correcoes(); break;
      case teEPEC: Epec(); break;
      case teMultiModal:
        d.xRegistro = Texto("xRegistro");
        d.nDoc = Texto("nDoc");
        break;
      case tePrestDesacordo: d.xOBS = Texto("xObs"); break;
      case teGTV: Gtvs(); break;
      case teComprEntrega:
        d.nProt = Texto("nProt");
        d.UF = Texto("UF");
        d.dhEntrega = DataHora(secao, "dhEntrega");
        d.nDoc = Texto("nDoc");
        d.xNome = Texto("xNome");
        d.latitude = Decimal(secao, "latitude");
        d.longitude = Decimal(secao, "longitude");
        d.hashEntrega = Texto("hashEntrega");
        d.dhHashEntrega = DataHora(secao, "dhHashEntrega");
        Entregas();
        break;
      case teCancPrestDesacordo: d.nProt = Texto("nProt"); break;
      case teInsucessoEntregaCTe:
        d.nProt = Texto("nProt");
        d.dhTentativaEntrega = DataHora(secao, "dhTentativaEntrega");
        d.nTentativa = foundation::InteiroDoFormularioIni(ini, secao, "nTentativa", 0);
        d.tpMotivo = dfe::CodigoDoIni(TextoParaMotivoInsucessoCTe, ini, secao, "tpMotivo", "1");
        d.xJustMotivo = Texto("xJustMotivo");
        d.latitude = Decimal(secao, "latitude");
        d.longitude = Decimal(secao, "longitude");
        d.hashTentativaEntrega = Texto("hashTentativaEntrega");
        d.dhHashTentativaEntrega = DataHora(secao, "dhHashTentativaEntrega");
        Entregas();
        break;
      case teVinculoPgto:
        d.pgto.nPag = foundation::InteiroDoFormularioIni(ini, secao, "nPag", 0);
        d.pgto.idTransacao = Texto("idTransacao");
        d.pgto.tpMeioPgto = Texto("tpMeioPgto");
        d.pgto.CNPJReceb = Texto("CNPJReceb");
        d.pgto.CNPJBasePSP = Texto("CNPJBasePSP");
        break;
      case teCancVinculoPgto: d.nProtVincPgto = Texto("nProtVincPgto"); break;
      default: break;
    }
  }

 private:
  std::string Texto(std::string_view chave, std::string_view padrao = "") const {
    return ini.ReadString(secao, chave, padrao);
  }
  // A decimal text (absent or blank: 0); a date-time text (absent or blank: 0). A text that is
  // neither raises the form's error naming the key.
  double Decimal(const std::string& s, std::string_view chave) const { return foundation::DecimalDoFormularioIni(ini, s, chave, 0); }
  TDateTime DataHora(const std::string& s, std::string_view chave) const { return dfe::DataHoraDoIni(ini, s, chave); }

  // The corrections: the same DETEVENTO sections serve every correction letter of the text.
  void Correcoes() {
    d.infCorrecao.Clear();
    for (int k = 1;; ++k) {
      const std::string s = Secao("DETEVENTO", k, 3);
      const std::string grupo = ini.ReadString(s, "grupoAlterado", kFim);
      if (FimDaLista(grupo)) break;
      TInfCorrecaoCollectionItem* c = d.infCorrecao.New();
      c->grupoAlterado = grupo;
      c->campoAlterado = ini.ReadString(s, "campoAlterado", "");
      c->valorAlterado = ini.ReadString(s, "valorAlterado", "");
      c->nroItemAlterado = foundation::InteiroDoFormularioIni(ini, s, "nroItemAlterado", 0);
    }
  }

  void Epec() {
    d.vICMS = Decimal(secao, "vICMS");
    d.vICMSST = Decimal(secao, "vICMSST");
    d.vTPrest = Decimal(secao, "vTPrest");
    d.vCarga = Decimal(secao, "vCarga");
    d.modal = dfe::CodigoDoIni(dfe::CodigoParaModal, ini, secao, "modal", "01");
    d.UFIni = Texto("UFIni");
    d.UFFim = Texto("UFFim");
    d.dhEmi = DataHora(secao, "dhEmi");
    // The taker has one fixed section for every EPEC of the text.
    d.toma = dfe::CodigoDoIni(TextoParaTomadorCTe, ini, "TOMADOR", "toma", "1");
    d.UF = ini.ReadString("TOMADOR", "UF", "");
    d.CNPJCPF = ini.ReadString("TOMADOR", "CNPJCPF", "");
    d.IE = ini.ReadString("TOMADOR", "IE", "");
  }

  // A party of a GTV; false when its section has no document (the GTV list ends there).
  bool Parte(const std::string& s, TInfRemDest& parte) const {
    const std::string documento = ini.ReadString(s, "CNPJCPF", kFim);
    if (FimDaLista(documento)) return false;
    parte.CNPJCPF = documento;
    parte.IE = ini.ReadString(s, "IE", "");
    parte.UF = ini.ReadString(s, "UF", "");
    parte.xNome = ini.ReadString(s, "xNome", "");
    return true;
  }

  void Gtvs() {
    d.infGTV.Clear();
    for (int j = 1;; ++j) {
      const std::string s = Secao("infGTV", j, 3);
      const std::string nDoc = ini.ReadString(s, "nDoc", kFim);
      if (FimDaLista(nDoc)) break;
      TInfGTVCollectionItem& gtv = *d.infGTV.New();
      gtv.nDoc = nDoc;
      gtv.id = ini.ReadString(s, "id", "");
      gtv.serie = ini.ReadString(s, "serie", "");
      gtv.subserie = ini.ReadString(s, "subserie", "");
      gtv.dEmi = DataHora(s, "dEmi");
      gtv.nDV = foundation::InteiroDoFormularioIni(ini, s, "nDV", 0);
      gtv.qCarga = Decimal(s, "qCarga");
      gtv.placa = ini.ReadString(s, "placa", "");
      gtv.UF = ini.ReadString(s, "UF", "");
      gtv.RNTRC = ini.ReadString(s, "RNTRC", "");
      for (int k = 1;; ++k) {
        const std::string se = Secao("infEspecie", j, 3) + foundation::InteiroComZeros(k, 3);
        const std::string tipo = ini.ReadString(se, "tpEspecie", kFim);
        if (FimDaLista(tipo)) break;
        TInfEspecieCollectionItem* especie = gtv.infEspecie.New();
        especie->tpEspecie = dfe::CodigoDoTextoIni(TextoParaEspecieCTe, se, "tpEspecie", tipo);
        especie->vEspecie = Decimal(se, "vEspecie");
      }
      if (!Parte(Secao("rem", j, 3), gtv.rem) || !Parte(Secao("dest", j, 3), gtv.dest)) break;
    }
  }

  void Entregas() {
    for (int k = 1;; ++k) {
      const std::string chave = ini.ReadString(Secao("infEntrega", k, 4), "chNFe", kFim);
      if (FimDaLista(chave)) break;
      d.infEntrega.New()->chNFe = chave;
    }
  }

  const TMemIniFile& ini;
  std::string secao;
  TInfEvento& e;
  TDetEvento& d;
};

// The fields of the details a stored event gives back to the message, its date-times with the
// offsets they carried (the EPEC's tpCTe, the MDF-e, issuer and passage groups stay out).
void CopiarDetalhe(const TDetEvento& de, TDetEvento& para) {
  para = de;
  para.SetxCondUso("");
  para.tpCTe = TqzteTipoCTe::tcNormal;
  para.MDFe = TMDFe();
  para.emit = TInfRemDest();
  para.cUFTransito = para.cUnidFiscal = 0;
  para.xUnidFiscal.clear();
  para.dhPass = 0;
  for (std::string* texto : {&para.CPFFunc, &para.xFunc, &para.tpTransm, &para.tpSentido, &para.placa, &para.chMDFe,
                             &para.SegCodBarras})
    texto->clear();
}

// Raises the reading error of the event the text carries, when one of its fields is why the
// text did not read; nothing for a text that does not parse or holds no event.
void ConferirCamposDoEvento(const std::string& xml) {
  dfe::LerTextoAnalisavel(xml, [](const dfe::TOrvoXmlNode* raiz) {
    TInfEvento lido;
    LerInfEventoCTe(InfEventoDoDocumentoCTe(raiz), lido);
  });
}

}  // namespace

// ---- XML form -----------------------------------------------------------------------------

bool TEventoCTe::LerXML(const std::string& CaminhoArquivo) {
  return LerXMLFromString(foundation::LerArquivoInteiro(CaminhoArquivo));
}

bool TEventoCTe::LerXMLFromString(const std::string& AXML) {
  constexpr std::string_view kBOM = "\xEF\xBB\xBF";
  TRetEventoCTe leitor;
  leitor.XmlRetorno = AXML.starts_with(kBOM) ? AXML.substr(kBOM.size()) : AXML;
  const bool lido = leitor.LerXml();
  // An event whose field does not read is refused naming that field, never kept half read.
  if (!lido) ConferirCamposDoEvento(leitor.XmlRetorno);
  TInfEventoCollectionItem& item = *Evento.New();
  item.XML = AXML;
  TInfEvento& e = item.InfEvento;
  const TInfEvento& lida = leitor.InfEvento;
  e.Id = lida.Id;
  e.SetcOrgao(lida.cOrgao());
  e.tpAmb = lida.tpAmb;
  e.CNPJ = lida.CNPJ;
  e.chCTe = lida.chCTe;
  e.dhEvento = lida.dhEvento;
  e.dhEventoFuso = lida.dhEventoFuso;
  e.tpEvento = lida.tpEvento;
  e.nSeqEvento = lida.nSeqEvento;
  e.versaoEvento = lida.versaoEvento;
  CopiarDetalhe(lida.detEvento, e.detEvento);
  if (leitor.retEvento.Count() > 0) {
    item.RetInfEvento = leitor.retEvento.Items(0)->RetInfEvento;
    item.RetInfEvento.NomeArquivo.clear();
  }
  item.signature = leitor.signature;
  return lido;
}

// ---- INI form -----------------------------------------------------------------------------

bool TEventoCTe::LerFromIni(const std::string& AIniString, bool /*CCe*/) {
  Evento.Clear();
  TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniString, ini);
  idLote = dfe::Inteiro64DoIni(ini, "EVENTO", "idLote", 0);
  for (int n = 1;; ++n) {
    const std::string secao = Secao("EVENTO", n, 3);
    if (FimDaLista(ini.ReadString(secao, "chCTe", kFim))) break;
    LeitorIni(ini, secao, Evento.New()->InfEvento).Ler();
  }
  return true;
}

}  // namespace orvo::cte
