// The JSON form of an NF-e or NFC-e read into the document model, one routine per group.
#include "nfe/nfe_json_reader.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_da_leitura.h"
#include "foundation/json.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using dfe::CodigoParaCSOSNIcms;
using dfe::CodigoParaCSTCofins;
using dfe::CodigoParaCSTIcms;
using dfe::CodigoParaCSTPis;
using dfe::CodigoParaIndicadorEx;
using dfe::CodigoParaIndIEDest;
using dfe::CodigoParaIndIncentivo;
using dfe::CodigoParaOrigemMercadoria;
using dfe::CodigoParaProcessoEmissao;
using dfe::CodigoParaRegTribISSQN;
using dfe::CodigoParaTipoAmbiente;
using dfe::CodigoParaTipoEmissao;
using dfe::CodigoParaTipoImpressao;
using dfe::CodigoParaTipoNFe;
using dfe::CodigoParaTpIntegra;
using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;
using Obj = TOrvoJSONObject;

// ---- Values ------------------------------------------------------------------------------

// A plain value (text, number, code, date) must not hold a group: an object or an array there
// raises the JSON library's type error, asked for the other kind of group so that the
// library's own message names what the member holds.
void SomenteValor(Obj& o, std::string_view nome) {
  if (o.IsJSONObject(nome)) (void)o.GetAsJSONArray(nome);
  if (o.IsJSONArray(nome)) (void)o.GetAsJSONObject(nome);
}

std::string Texto(Obj& o, std::string_view nome) {
  SomenteValor(o, nome);
  return o.GetAsString(nome);
}

int Inteiro(Obj& o, std::string_view nome) {
  SomenteValor(o, nome);
  return o.GetAsInteger(nome);
}

// A decimal number with "." as separator, an optional sign and exponent, blanks around it.
bool NumeroComPonto(std::string_view texto) {
  const std::string t = rtl::Trim(texto);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digitos = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digitos;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digitos;
  }
  if (digitos == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expoente = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expoente;
    if (expoente == 0) return false;
  }
  return i == t.size();
}

// Amounts and reals: a JSON number, or a string holding one with "." as decimal separator;
// any other string is not a number (the JSON wrapper would read it as 0, hiding a wrong value
// such as "10,5").
void ExigirNumero(Obj& o, std::string_view nome) {
  SomenteValor(o, nome);
  if (!o.ValueExists(nome)) return;
  const std::string texto = o.GetAsString(nome);
  if (!NumeroComPonto(texto)) throw rtl::EConvertError("'" + texto + "' is not a valid floating point value");
}

Currency Valor(Obj& o, std::string_view nome) {
  ExigirNumero(o, nome);
  return Currency::DeEscalado(o.GetAsCurrency(nome));
}

double Real(Obj& o, std::string_view nome) {
  ExigirNumero(o, nome);
  return o.GetAsFloat(nome);
}

TDateTime Data(Obj& o, std::string_view nome) {
  SomenteValor(o, nome);
  return o.GetAsISODate(nome);
}

TDateTime DataHora(Obj& o, std::string_view nome) {
  SomenteValor(o, nome);
  return o.GetAsISODateTime(nome);
}

// The CNPJ/CPF choice: CNPJ when present (even empty), else CPF when present, else unchanged.
void CNPJCPF(Obj& o, std::string& campo) {
  if (o.ValueExists("CNPJ"))
    campo = Texto(o, "CNPJ");
  else if (o.ValueExists("CPF"))
    campo = Texto(o, "CPF");
}

// ---- Groups and lists --------------------------------------------------------------------

// The member as a group; none when missing or null; another kind raises the type error.
Obj* Grupo(Obj& o, std::string_view nome) { return o.GetAsJSONObject(nome); }

// True when element `i` of the array is null (the wrapper refuses it as an object just as it
// refuses a string, so the array's text tells them apart; only reached on that refusal).
bool ElementoNulo(TOrvoJSONArray& lista, int i) {
  if (!lista.Items(i).empty()) return false;
  const auto arvore = nlohmann::ordered_json::parse(lista.ToJSON());
  return arvore.at(static_cast<std::size_t>(i)).is_null();
}

// Calls `ler` with each element of the member array as an object, in array order; a null
// element is an object without members; any other kind raises the type error.
template <class F>
void ParaCadaElemento(Obj& o, std::string_view nome, F&& ler) {
  if (!o.ValueExists(nome)) {
    SomenteValor(o, nome);
    return;
  }
  TOrvoJSONArray& lista = *o.GetAsJSONArray(nome);
  for (int i = 0; i < lista.Count(); ++i) {
    Obj* elemento = nullptr;
    std::unique_ptr<Obj> vazio;
    try {
      elemento = lista.GetItemAsJSONObject(i);
    } catch (const nlohmann::json::type_error&) {
      if (!ElementoNulo(lista, i)) throw;
      vazio = std::make_unique<Obj>();
      elemento = vazio.get();
    }
    ler(*elemento);
  }
}

// ---- The reader --------------------------------------------------------------------------

class Leitor {
 public:
  explicit Leitor(TNFe& nfe) : NFe(nfe) {}

  void LerInfNFe(Obj& inf) {
    // The identifier is "NFe" and the access key; the model keeps the key. A key given without
    // the prefix (as this form writes a document that was itself read from this form) is kept
    // whole instead of losing its first three digits.
    const std::string id = Texto(inf, "Id");
    NFe.infNFe.ID = rtl::Utf8Copy(id, id.rfind("NFe", 0) == 0 ? 4 : 1, 44);
    // A blank version is the current layout's; one that is no number ("," or "." decimals) is
    // refused naming the member.
    const std::string versao = rtl::Trim(Texto(inf, "versao"));
    const double lida = foundation::TextoParaFloatOuPadrao(versao, 0);
    if (!dfe::DecimalDoTextoValido(versao, lida))
      throw foundation::EOrvoException("Campo versao com conteúdo inválido: \"" + versao + "\"");
    NFe.infNFe.Versao = versao.empty() ? 4.00 : lida;
    LerIde(Grupo(inf, "ide"));
    LerEmit(Grupo(inf, "emit"));
    LerAvulsa(Grupo(inf, "avulsa"));
    LerDest(Grupo(inf, "dest"));
    LerLocal(Grupo(inf, "retirada"), NFe.Retirada);
    LerLocal(Grupo(inf, "entrega"), NFe.Entrega);
    LerAutXML(inf);
    ParaCadaElemento(inf, "det", [&](Obj& el) { LerDet(el); });
    LerTotal(Grupo(inf, "total"));
    LerTransp(Grupo(inf, "transp"));
    LerCobr(Grupo(inf, "cobr"));
    LerPag(Grupo(inf, "pag"));
    LerInfIntermed(Grupo(inf, "infIntermed"));
    LerInfAdic(Grupo(inf, "infAdic"));
    LerExporta(Grupo(inf, "exporta"));
    LerCompra(Grupo(inf, "compra"));
    LerCana(Grupo(inf, "cana"));
    LerInfRespTec(Grupo(inf, "infRespTec"));
    LerAgropecuario(Grupo(inf, "agropecuario"));
  }

  void LerInfNFeSupl(Obj* o) {
    if (!o) return;
    NFe.infNFeSupl.qrCode = Texto(*o, "qrCode");
    NFe.infNFeSupl.urlChave = Texto(*o, "urlChave");
  }

 private:
  TNFe& NFe;
  bool ok = false;  // the lenient converters' flag; a miss already gives the table's first value

  // ---- Identification -------------------------------------------------------------------

  void LerIde(Obj* o) {
    if (!o) return;
    TIde& ide = NFe.Ide;
    ide.cUF = Inteiro(*o, "cUF");
    ide.cNF = Inteiro(*o, "cNF");
    if (ide.cNF == 0) ide.cNF = -2;  // the access key is then built with a numeric code of zero
    ide.natOp = Texto(*o, "natOp");
    ide.indPag = TextToIndicadorPagamento(Texto(*o, "indPag"));
    ide.modelo = Inteiro(*o, "mod");
    ide.serie = Inteiro(*o, "serie");
    ide.nNF = Inteiro(*o, "nNF");
    ide.dEmi = DataHora(*o, "dhEmi");
    ide.dSaiEnt = DataHora(*o, "dhSaiEnt");
    ide.tpNF = CodigoParaTipoNFe(ok, Texto(*o, "tpNF"));
    ide.idDest = TextToIdDest(ok, Texto(*o, "idDest"));
    ide.cMunFG = Inteiro(*o, "cMunFG");
    ide.cMunFGIBS = Inteiro(*o, "cMunFGIBS");
    ide.tpImp = CodigoParaTipoImpressao(ok, Texto(*o, "tpImp"));
    ide.tpEmis = CodigoParaTipoEmissao(ok, Texto(*o, "tpEmis"));
    ide.cDV = Inteiro(*o, "cDV");
    ide.tpAmb = CodigoParaTipoAmbiente(ok, Texto(*o, "tpAmb"));
    ide.finNFe = TextToFinNFe(ok, Texto(*o, "finNFe"));
    ide.tpNFDebito = TextToTpNFDebito(Texto(*o, "tpNFDebito"));
    ide.tpNFCredito = TextToTpNFCredito(Texto(*o, "tpNFCredito"));
    ide.indFinal = TextToIndFinal(ok, Texto(*o, "indFinal"));
    ide.indPres = TextToIndPres(ok, Texto(*o, "indPres"));
    ide.indIntermed = TextToIndIntermed(ok, Texto(*o, "indIntermed"));
    ide.procEmi = CodigoParaProcessoEmissao(ok, Texto(*o, "procEmi"));
    ide.verProc = Texto(*o, "verProc");
    ide.dhCont = DataHora(*o, "dhCont");
    ide.xJust = Texto(*o, "xJust");
    LerNFref(*o);
    LerGCompraGov(Grupo(*o, "gCompraGov"));
    LerGPagAntecipado(*o);
  }

  // Each element holds one kind of reference, tried in order; the first that applies ends it.
  void LerNFref(Obj& ide) {
    NFe.Ide.NFref.Clear();
    ParaCadaElemento(ide, "NFref", [&](Obj& el) {
      TNFrefCollectionItem& ref = *NFe.Ide.NFref.New();
      ref.refNFe = Texto(el, "refNFe");
      if (!rtl::Trim(ref.refNFe).empty()) return;
      ref.refNFeSig = Texto(el, "refNFeSig");
      if (!rtl::Trim(ref.refNFeSig).empty()) return;
      ref.refCTe = Texto(el, "refCTe");
      if (!rtl::Trim(ref.refCTe).empty()) return;
      if (Obj* nf = Grupo(el, "refNF")) {
        ref.RefNF.AAMM = Texto(*nf, "AAMM");
        ref.RefNF.CNPJ = Texto(*nf, "CNPJ");
        ref.RefNF.cUF = Inteiro(*nf, "cUF");
        ref.RefNF.modelo = Inteiro(*nf, "modelo");
        ref.RefNF.nNF = Inteiro(*nf, "nNF");
        ref.RefNF.serie = Inteiro(*nf, "serie");
        return;
      }
      if (Obj* nfp = Grupo(el, "refNFP")) {
        ref.RefNFP.nNF = Inteiro(*nfp, "nNF");
        ref.RefNFP.modelo = Texto(*nfp, "modelo");
        ref.RefNFP.cUF = Inteiro(*nfp, "cUF");
        ref.RefNFP.AAMM = Texto(*nfp, "AAMM");
        ref.RefNFP.CNPJCPF = Texto(*nfp, "CNPJCPF");
        ref.RefNFP.IE = Texto(*nfp, "IE");
        ref.RefNFP.serie = Inteiro(*nfp, "serie");
        return;
      }
      if (Obj* ecf = Grupo(el, "refECF")) {
        ref.RefECF.modelo = TextToModRefECF(ok, Texto(*ecf, "modelo"));
        ref.RefECF.nCOO = Texto(*ecf, "nCOO");
        ref.RefECF.nECF = Texto(*ecf, "nECF");
      }
    });
  }

  void LerGCompraGov(Obj* o) {
    if (!o) return;
    TgCompraGov& g = NFe.Ide.gCompraGov;
    g.tpEnteGov = dfe::TextoParaTpEnteGov(Texto(*o, "tpEnteGov"));
    g.pRedutor = Real(*o, "pRedutor");
    g.tpOperGov = dfe::TextoParaTpOperGov(Texto(*o, "tpOperGov"));
  }

  // A list of access keys, appended: a string or number element gives its text, a null one an
  // empty key; a group element raises the type error.
  void LerGPagAntecipado(Obj& ide) {
    if (!ide.ValueExists("gPagAntecipado")) {
      SomenteValor(ide, "gPagAntecipado");
      return;
    }
    TOrvoJSONArray& lista = *ide.GetAsJSONArray("gPagAntecipado");
    if (lista.Count() == 0) return;
    const auto arvore = nlohmann::ordered_json::parse(lista.ToJSON());
    for (int i = 0; i < lista.Count(); ++i) {
      const auto& elemento = arvore.at(static_cast<std::size_t>(i));
      if (elemento.is_object()) (void)lista.GetItemAsJSONArray(i);
      if (elemento.is_array()) (void)lista.GetItemAsJSONObject(i);
      NFe.Ide.gPagAntecipado.New()->refNFe = lista.Items(i);
    }
  }

  // ---- Parties ----------------------------------------------------------------------------

  void LerEmit(Obj* o) {
    if (!o) return;
    TEmit& emit = NFe.Emit;
    CNPJCPF(*o, emit.CNPJCPF);
    emit.xNome = Texto(*o, "xNome");
    emit.xFant = Texto(*o, "xFant");
    emit.IE = Texto(*o, "IE");
    emit.IEST = Texto(*o, "IEST");
    emit.IM = Texto(*o, "IM");
    emit.CNAE = Texto(*o, "CNAE");
    emit.CRT = TextToCRTNFe(ok, Texto(*o, "CRT"));
    LerEndereco(Grupo(*o, "enderEmit"), emit.EnderEmit);
  }

  // Issuer's and recipient's address: a country left 0 or empty is Brazil.
  void LerEndereco(Obj* o, TEndereco& e) {
    if (!o) return;
    e.xLgr = Texto(*o, "xLgr");
    e.nro = Texto(*o, "nro");
    e.xCpl = Texto(*o, "xCpl");
    e.xBairro = Texto(*o, "xBairro");
    e.cMun = Inteiro(*o, "cMun");
    e.xMun = Texto(*o, "xMun");
    e.UF = Texto(*o, "UF");
    e.CEP = Inteiro(*o, "CEP");
    e.cPais = Inteiro(*o, "cPais");
    if (e.cPais == 0) e.cPais = 1058;
    e.xPais = Texto(*o, "xPais");
    if (e.xPais.empty()) e.xPais = "BRASIL";
    e.fone = Texto(*o, "fone");
  }

  void LerAvulsa(Obj* o) {
    if (!o) return;
    TAvulsa& a = NFe.Avulsa;
    a.CNPJ = Texto(*o, "CNPJ");
    a.xOrgao = Texto(*o, "xOrgao");
    a.matr = Texto(*o, "matr");
    a.xAgente = Texto(*o, "xAgente");
    a.fone = Texto(*o, "fone");
    a.UF = Texto(*o, "UF");
    a.nDAR = Texto(*o, "nDAR");
    a.dEmi = Data(*o, "dEmi");
    a.vDAR = Valor(*o, "vDAR");
    a.repEmi = Texto(*o, "repEmi");
    a.dPag = Data(*o, "dPag");
  }

  void LerDest(Obj* o) {
    TDest& dest = NFe.Dest;
    if (!o) {  // no recipient: not a taxpayer
      dest.indIEDest = TindIEDest::inNaoContribuinte;
      return;
    }
    CNPJCPF(*o, dest.CNPJCPF);
    dest.idEstrangeiro = Texto(*o, "idEstrangeiro");
    dest.xNome = Texto(*o, "xNome");
    dest.indIEDest = CodigoParaIndIEDest(ok, Texto(*o, "indIEDest"));
    dest.IE = Texto(*o, "IE");
    dest.ISUF = Texto(*o, "ISUF");
    dest.IM = Texto(*o, "IM");
    dest.Email = Texto(*o, "email");
    LerEndereco(Grupo(*o, "enderDest"), dest.EnderDest);
  }

  // Pick-up and delivery places; no default country.
  void LerLocal(Obj* o, TLocal& l) {
    if (!o) return;
    CNPJCPF(*o, l.CNPJCPF);
    l.xNome = Texto(*o, "xNome");
    l.xLgr = Texto(*o, "xLgr");
    l.nro = Texto(*o, "nro");
    l.xCpl = Texto(*o, "xCpl");
    l.xBairro = Texto(*o, "xBairro");
    l.cMun = Inteiro(*o, "cMun");
    l.xMun = Texto(*o, "xMun");
    l.UF = Texto(*o, "UF");
    l.CEP = Inteiro(*o, "CEP");
    l.cPais = Inteiro(*o, "cPais");
    l.xPais = Texto(*o, "xPais");
    l.fone = Texto(*o, "fone");
    l.Email = Texto(*o, "email");
    l.IE = Texto(*o, "IE");
  }

  void LerAutXML(Obj& inf) {
    NFe.autXML.Clear();
    ParaCadaElemento(inf, "autXML", [&](Obj& el) { CNPJCPF(el, NFe.autXML.New()->CNPJCPF); });
  }

  // ---- Items ------------------------------------------------------------------------------

  void LerDet(Obj& el) {
    TDetCollectionItem& item = *NFe.Det.New();
    item.Prod.nItem = Inteiro(el, "nItem");
    item.infAdProd = Texto(el, "infAdProd");
    LerProd(Grupo(el, "prod"), item.Prod);
    LerImposto(Grupo(el, "imposto"), item.Imposto);
    if (Obj* devol = Grupo(el, "impostoDevol")) {
      item.pDevol = Valor(*devol, "pDevol");
      if (Obj* ipi = Grupo(*devol, "IPI")) item.vIPIDevol = Valor(*ipi, "vIPIDevol");
    }
    if (Obj* obs = Grupo(el, "obsItem")) {
      LerObsItem(Grupo(*obs, "obsCont"), item.obsCont);
      LerObsItem(Grupo(*obs, "obsFisco"), item.obsFisco);
    }
    item.vItem = Valor(el, "vItem");
    if (Obj* ref = Grupo(el, "DFeReferenciado")) {
      item.DFeReferenciado.chaveAcesso = Texto(*ref, "chaveAcesso");
      item.DFeReferenciado.nItem = Inteiro(*ref, "nItem");
    }
  }

  void LerObsItem(Obj* o, TobsItem& obs) {
    if (!o) return;
    obs.xCampo = Texto(*o, "xCampo");
    obs.xTexto = Texto(*o, "xTexto");
  }

  void LerProd(Obj* o, TProd& p) {
    if (!o) return;
    p.cProd = Texto(*o, "cProd");
    p.cEAN = Texto(*o, "cEAN");
    p.cBarra = Texto(*o, "cBarra");
    p.xProd = Texto(*o, "xProd");
    p.NCM = Texto(*o, "NCM");
    p.CEST = Texto(*o, "CEST");
    p.indEscala = TextToIndEscala(ok, Texto(*o, "indEscala"));
    p.CNPJFab = Texto(*o, "CNPJFab");
    p.cBenef = Texto(*o, "cBenef");
    p.EXTIPI = Texto(*o, "EXTIPI");
    p.CFOP = Texto(*o, "CFOP");
    p.uCom = Texto(*o, "uCom");
    p.qCom = Valor(*o, "qCom");
    p.vUnCom = Real(*o, "vUnCom");
    p.vProd = Valor(*o, "vProd");
    p.cEANTrib = Texto(*o, "cEANTrib");
    p.cBarraTrib = Texto(*o, "cBarraTrib");
    p.uTrib = Texto(*o, "uTrib");
    p.qTrib = Valor(*o, "qTrib");
    p.vUnTrib = Real(*o, "vUnTrib");
    p.vFrete = Valor(*o, "vFrete");
    p.vSeg = Valor(*o, "vSeg");
    p.vDesc = Valor(*o, "vDesc");
    p.vOutro = Valor(*o, "vOutro");
    p.IndTot = TextToIndTot(ok, Texto(*o, "indTot"));
    p.xPed = Texto(*o, "xPed");
    p.nItemPed = Texto(*o, "nItemPed");
    p.nRECOPI = Texto(*o, "nRECOPI");
    p.nFCI = Texto(*o, "nFCI");
    p.indBemMovelUsado = CodigoParaIndicadorEx(ok, Texto(*o, "indBemMovelUsado"));

    p.CredPresumido.Clear();
    ParaCadaElemento(*o, "gCred", [&](Obj& el) {
      TCredPresumidoCollectionItem& c = *p.CredPresumido.New();
      c.cCredPresumido = Texto(el, "cCredPresumido");
      c.pCredPresumido = Real(el, "pCredPresumido");
      c.vCredPresumido = Real(el, "vCredPresumido");
    });
    p.NVE.Clear();
    ParaCadaElemento(*o, "NVE", [&](Obj& el) { p.NVE.New()->NVE = Texto(el, "NVE"); });
    LerDI(*o, p);
    p.detExport.Clear();
    ParaCadaElemento(*o, "detExport", [&](Obj& el) {
      TdetExportCollectionItem& d = *p.detExport.New();
      d.nDraw = Texto(el, "nDraw");
      if (Obj* ind = Grupo(el, "exportInd")) {
        d.nRE = Texto(*ind, "nRE");
        d.chNFe = Texto(*ind, "chNFe");
        d.qExport = Valor(*ind, "qExport");
      }
    });
    p.rastro.Clear();
    ParaCadaElemento(*o, "rastro", [&](Obj& el) {
      TRastroCollectionItem& r = *p.rastro.New();
      r.nLote = Texto(el, "nLote");
      r.qLote = Valor(el, "qLote");
      r.dFab = Data(el, "dFab");
      r.dVal = Data(el, "dVal");
      r.cAgreg = Texto(el, "cAgreg");
    });
    LerVeicProd(Grupo(*o, "veicProd"), p.veicProd);
    if (Obj* med = Grupo(*o, "med")) {  // one medicine, appended
      TMedCollectionItem& m = *p.med.New();
      m.cProdANVISA = Texto(*med, "cProdANVISA");
      m.xMotivoIsencao = Texto(*med, "xMotivoIsencao");
      m.nLote = Texto(*med, "nLote");
      m.qLote = Valor(*med, "qLote");
      m.dFab = Data(*med, "dFab");
      m.dVal = Data(*med, "dVal");
      m.vPMC = Valor(*med, "vPMC");
    }
    p.arma.Clear();
    ParaCadaElemento(*o, "arma", [&](Obj& el) {
      TArmaCollectionItem& a = *p.arma.New();
      a.tpArma = TextToTpArma(ok, Texto(el, "tpArma"));
      a.nSerie = Texto(el, "nSerie");
      a.nCano = Texto(el, "nCano");
      a.descr = Texto(el, "descr");
    });
    LerComb(Grupo(*o, "comb"), p.comb);
  }

  void LerDI(Obj& prod, TProd& p) {
    p.DI.Clear();
    ParaCadaElemento(prod, "DI", [&](Obj& el) {
      TDICollectionItem& di = *p.DI.New();
      di.nDi = Texto(el, "nDI");
      di.dDi = Data(el, "dDI");
      di.xLocDesemb = Texto(el, "xLocDesemb");
      di.UFDesemb = Texto(el, "UFDesemb");
      di.dDesemb = Data(el, "dDesemb");
      di.tpViaTransp = TextToTpViaTransp(ok, Texto(el, "tpViaTransp"));
      di.vAFRMM = Valor(el, "vAFRMM");
      di.tpIntermedio = TextToTpIntermedio(ok, Texto(el, "tpIntermedio"));
      CNPJCPF(el, di.CNPJ);
      di.UFTerceiro = Texto(el, "UFTerceiro");
      di.cExportador = Texto(el, "cExportador");
      di.adi.Clear();
      ParaCadaElemento(el, "adi", [&](Obj& a) {
        TAdiCollectionItem& adi = *di.adi.New();
        adi.nAdicao = Inteiro(a, "nAdicao");
        adi.nSeqAdi = Inteiro(a, "nSeqAdic");
        adi.cFabricante = Texto(a, "cFabricante");
        adi.vDescDI = Valor(a, "vDescDI");
        adi.nDraw = Texto(a, "nDraw");
      });
    });
  }

  void LerVeicProd(Obj* o, TveicProd& v) {
    if (!o) return;
    v.tpOP = TextToTpOP(ok, Texto(*o, "tpOp"));
    v.chassi = Texto(*o, "chassi");
    v.cCor = Texto(*o, "cCor");
    v.xCor = Texto(*o, "xCor");
    v.pot = Texto(*o, "pot");
    v.Cilin = Texto(*o, "cilin");
    v.pesoL = Texto(*o, "pesoL");
    v.pesoB = Texto(*o, "pesoB");
    v.nSerie = Texto(*o, "nSerie");
    v.tpComb = Texto(*o, "tpComb");
    v.nMotor = Texto(*o, "nMotor");
    v.CMT = Texto(*o, "CMT");
    v.dist = Texto(*o, "dist");
    v.anoMod = Inteiro(*o, "anoMod");
    v.anoFab = Inteiro(*o, "anoFab");
    v.tpPint = Texto(*o, "tpPint");
    v.tpVeic = Inteiro(*o, "tpVeic");
    v.espVeic = Inteiro(*o, "espVeic");
    v.VIN = Texto(*o, "VIN");
    v.condVeic = TextToCondVeic(ok, Texto(*o, "condVeic"));
    v.cMod = Texto(*o, "cMod");
    v.cCorDENATRAN = Texto(*o, "cCorDENATRAN");
    v.lota = Inteiro(*o, "lota");
    v.tpRest = Inteiro(*o, "tpRest");
  }

  void LerComb(Obj* o, TComb& c) {
    if (!o) return;
    c.cProdANP = Inteiro(*o, "cProdANP");
    c.pMixGN = Valor(*o, "qMixGN");
    c.descANP = Texto(*o, "descANP");
    c.pGLP = Valor(*o, "pGLP");
    c.pGNn = Valor(*o, "pGNn");
    c.pGNi = Valor(*o, "pGNi");
    c.vPart = Valor(*o, "vPart");
    c.CODIF = Texto(*o, "CODIF");
    c.qTemp = Valor(*o, "qTemp");
    c.UFcons = Texto(*o, "UFCons");           // the state of consumption of the fuel
    c.ICMSCons.UFcons = Texto(*o, "UFcons");  // the state of the ICMSCons group, unless it says otherwise
    c.pBio = Valor(*o, "pBio");
    if (Obj* cide = Grupo(*o, "CIDE")) {
      c.CIDE.qBCProd = Valor(*cide, "qBCProd");
      c.CIDE.vAliqProd = Valor(*cide, "vAliqProd");
      c.CIDE.vCIDE = Valor(*cide, "vCIDE");
    }
    if (Obj* enc = Grupo(*o, "encerrante")) {
      c.encerrante.nBico = Inteiro(*enc, "nBico");
      c.encerrante.nBomba = Inteiro(*enc, "nBomba");
      c.encerrante.nTanque = Inteiro(*enc, "nTanque");
      c.encerrante.vEncIni = Valor(*enc, "vEncIni");
      c.encerrante.vEncFin = Valor(*enc, "vEncFin");
    }
    c.origComb.Clear();
    ParaCadaElemento(*o, "origComb", [&](Obj& el) {
      TorigCombCollectionItem& orig = *c.origComb.New();
      orig.indImport = TextToIndImport(ok, Texto(el, "indImport"));
      orig.cUFOrig = Inteiro(el, "cUFOrig");
      orig.pOrig = Valor(el, "pOrig");
    });
    if (Obj* icms = Grupo(*o, "ICMSComb")) {
      c.ICMS.vBCICMS = Valor(*icms, "vBCICMS");
      c.ICMS.vICMS = Valor(*icms, "vICMS");
      c.ICMS.vBCICMSST = Valor(*icms, "vBCICMSST");
      c.ICMS.vICMSST = Valor(*icms, "vICMSST");
    }
    if (Obj* inter = Grupo(*o, "ICMSInter")) {
      c.ICMSInter.vBCICMSSTDest = Valor(*inter, "vBCICMSSTDest");
      c.ICMSInter.vICMSSTDest = Valor(*inter, "vICMSSTDest");
    }
    if (Obj* cons = Grupo(*o, "ICMSCons")) {
      c.ICMSCons.vBCICMSSTCons = Valor(*cons, "vBCICMSSTCons");
      c.ICMSCons.vICMSSTCons = Valor(*cons, "vICMSSTCons");
      c.ICMSCons.UFcons = Texto(*cons, "UFCons");
    }
  }

  // ---- Item taxes -------------------------------------------------------------------------

  void LerImposto(Obj* o, TImposto& imp) {
    if (!o) return;
    imp.vTotTrib = Valor(*o, "vTotTrib");
    LerICMS(Grupo(*o, "ICMS"), imp.ICMS);
    LerICMSUFDest(Grupo(*o, "ICMSUFDest"), imp.ICMSUFDest);
    LerIPI(Grupo(*o, "IPI"), imp.IPI);
    if (Obj* ii = Grupo(*o, "II")) {
      imp.II.vBc = Valor(*ii, "vBC");
      imp.II.vDespAdu = Valor(*ii, "vDespAdu");
      imp.II.vII = Valor(*ii, "vII");
      imp.II.vIOF = Valor(*ii, "vIOF");
    }
    LerPIS(Grupo(*o, "PIS"), imp.PIS);
    if (Obj* st = Grupo(*o, "PISST")) {
      imp.PISST.vBc = Valor(*st, "vBC");
      imp.PISST.pPis = Valor(*st, "pPIS");
      imp.PISST.qBCProd = Valor(*st, "qBCProd");
      imp.PISST.vAliqProd = Valor(*st, "vAliqProd");
      imp.PISST.vPIS = Valor(*st, "vPIS");
      imp.PISST.indSomaPISST = TextToIndSomaPISST(ok, Texto(*st, "indSomaPISST"));
    }
    LerCOFINS(Grupo(*o, "COFINS"), imp.COFINS);
    if (Obj* st = Grupo(*o, "COFINSST")) {
      imp.COFINSST.vBC = Valor(*st, "vBC");
      imp.COFINSST.pCOFINS = Valor(*st, "pCOFINS");
      imp.COFINSST.qBCProd = Valor(*st, "qBCProd");
      imp.COFINSST.vAliqProd = Valor(*st, "vAliqProd");
      imp.COFINSST.vCOFINS = Valor(*st, "vCOFINS");
      imp.COFINSST.indSomaCOFINSST = TextToIndSomaCOFINSST(ok, Texto(*st, "indSomaCOFINSST"));
    }
    LerISSQN(Grupo(*o, "ISSQN"), imp.ISSQN);
    LerIS(Grupo(*o, "IS"), imp.ISel);
    LerIBSCBS(Grupo(*o, "IBSCBS"), imp.IBSCBS);
  }

  // Every ICMS group present is read with the same member list, in this order, each
  // overwriting the fields: CST and CSOSN say what the item's ICMS is, not the group's name.
  void LerICMS(Obj* o, TICMS& icms) {
    if (!o) return;
    static constexpr const char* kGrupos[] = {
        "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",    "ICMS40",
        "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",    "ICMSSN101",
        "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart",  "ICMSST"};
    for (const char* nome : kGrupos)
      if (Obj* g = Grupo(*o, nome)) LerGrupoICMS(*g, icms);
    // The partition (ICMSPart) and repass (ICMSST) groups carry the plain CST codes.
    if (o->ValueExists("ICMSPart")) {
      if (icms.CST == TCSTIcms::cst10) icms.CST = TCSTIcms::cstPart10;
      if (icms.CST == TCSTIcms::cst90) icms.CST = TCSTIcms::cstPart90;
    } else if (o->ValueExists("ICMSST")) {
      if (icms.CST == TCSTIcms::cst41) icms.CST = TCSTIcms::cstRep41;
      if (icms.CST == TCSTIcms::cst60) icms.CST = TCSTIcms::cstRep60;
    }
  }

  void LerGrupoICMS(Obj& g, TICMS& i) {
    i.orig = CodigoParaOrigemMercadoria(ok, Texto(g, "orig"));
    i.CST = CodigoParaCSTIcms(ok, Texto(g, "CST"));
    i.CSOSN = CodigoParaCSOSNIcms(ok, Texto(g, "CSOSN"));
    i.modBC = TextToModBC(ok, Texto(g, "modBC"));
    i.pRedBC = Valor(g, "pRedBC");
    i.vBC = Valor(g, "vBC");
    i.pICMS = Valor(g, "pICMS");
    i.vICMSOp = Valor(g, "vICMSOp");
    i.pDif = Valor(g, "pDif");
    i.vICMSDif = Valor(g, "vICMSDif");
    i.vICMS = Valor(g, "vICMS");
    i.vBCFCP = Valor(g, "vBCFCP");
    i.pFCP = Valor(g, "pFCP");
    i.vFCP = Valor(g, "vFCP");
    i.modBCST = TextToModBCST(ok, Texto(g, "modBCST"));
    i.pMVAST = Valor(g, "pMVAST");
    i.pRedBCST = Valor(g, "pRedBCST");
    i.vBCST = Valor(g, "vBCST");
    i.pICMSST = Valor(g, "pICMSST");
    i.vICMSST = Valor(g, "vICMSST");
    i.vBCFCPST = Valor(g, "vBCFCPST");
    i.pFCPST = Valor(g, "pFCPST");
    i.vFCPST = Valor(g, "vFCPST");
    i.UFST = Texto(g, "UFST");
    i.pBCOp = Valor(g, "pBCOp");
    i.vBCSTRet = Valor(g, "vBCSTRet");
    i.vICMSSTRet = Valor(g, "vICMSSTRet");
    i.vICMSDeson = Valor(g, "vICMSDeson");
    i.vBCFCPSTRet = Valor(g, "vBCFCPSTRet");
    i.pFCPSTRet = Valor(g, "pFCPSTRet");
    i.vFCPSTRet = Valor(g, "vFCPSTRet");
    i.pST = Valor(g, "pST");
    i.motDesICMS = TextToMotDesICMS(ok, Texto(g, "motDesICMS"));
    i.pCredSN = Valor(g, "pCredSN");
    i.vCredICMSSN = Valor(g, "vCredICMSSN");
    i.vBCSTDest = Valor(g, "vBCSTDest");
    i.vICMSSTDest = Valor(g, "vICMSSTDest");
    i.pRedBCEfet = Valor(g, "pRedBCEfet");
    i.vBCEfet = Valor(g, "vBCEfet");
    i.pICMSEfet = Valor(g, "pICMSEfet");
    i.vICMSEfet = Valor(g, "vICMSEfet");
    i.vICMSSubstituto = Valor(g, "vICMSSubstituto");
    i.vICMSSTDeson = Valor(g, "vICMSSTDeson");
    i.motDesICMSST = TextToMotDesICMS(ok, Texto(g, "motDesICMSST"));
    i.pFCPDif = Valor(g, "pFCPDif");
    i.vFCPDif = Valor(g, "vFCPDif");
    i.vFCPEfet = Valor(g, "vFCPEfet");
    i.adRemICMS = Valor(g, "adRemICMS");
    i.vICMSMono = Valor(g, "vICMSMono");
    i.adRemICMSReten = Valor(g, "adRemICMSReten");
    i.vICMSMonoReten = Valor(g, "vICMSMonoReten");
    i.vICMSMonoDif = Valor(g, "vICMSMonoDif");
    i.adRemICMSRet = Valor(g, "adRemICMSRet");
    i.vICMSMonoRet = Valor(g, "vICMSMonoRet");
    i.qBCMono = Valor(g, "qBCMono");
    i.qBCMonoReten = Valor(g, "qBCMonoReten");
    i.pRedAdRem = Valor(g, "pRedAdRem");
    // The reason of the reduced ad rem rate only goes with a reduction.
    if (i.pRedAdRem != Currency()) i.motRedAdRem = TextToMotRedAdRem(ok, Texto(g, "motRedAdRem"));
    i.qBCMonoRet = Valor(g, "qBCMonoRet");
    i.vICMSMonoOp = Valor(g, "vICMSMonoOp");
    i.indDeduzDeson = CodigoParaIndicadorEx(ok, Texto(g, "indDeduzDeson"));
    i.cBenefRBC = Texto(g, "cBenefRBC");
  }

  void LerICMSUFDest(Obj* o, TICMSUFDest& d) {
    if (!o) return;
    d.vBCUFDest = Valor(*o, "vBCUFDest");
    d.vBCFCPUFDest = Valor(*o, "vBCFCPUFDest");
    d.pFCPUFDest = Valor(*o, "pFCPUFDest");
    d.pICMSUFDest = Valor(*o, "pICMSUFDest");
    d.pICMSInter = Valor(*o, "pICMSInter");
    d.pICMSInterPart = Valor(*o, "pICMSInterPart");
    d.vFCPUFDest = Valor(*o, "vFCPUFDest");
    d.vICMSUFDest = Valor(*o, "vICMSUFDest");
    d.vICMSUFRemet = Valor(*o, "vICMSUFRemet");
  }

  void LerIPI(Obj* o, TIPI& ipi) {
    if (!o) return;
    ipi.CNPJProd = Texto(*o, "CNPJProd");
    ipi.cSelo = Texto(*o, "cSelo");
    ipi.qSelo = Inteiro(*o, "qSelo");
    ipi.cEnq = Texto(*o, "cEnq");
    // Without a taxed or non-taxed group: outside the IPI, by the direction of the document.
    ipi.CST = NFe.Ide.tpNF == TTipoNFe::tnEntrada ? TqzdCstIpi::ipi53 : TqzdCstIpi::ipi03;
    if (Obj* trib = Grupo(*o, "IPITrib")) {
      ipi.CST = TextToCSTIPI(ok, Texto(*trib, "CST"));
      ipi.vBC = Valor(*trib, "vBC");
      ipi.qUnid = Valor(*trib, "qUnid");
      ipi.vUnid = Valor(*trib, "vUnid");
      ipi.pIPI = Valor(*trib, "pIPI");
      ipi.vIPI = Valor(*trib, "vIPI");
    } else if (Obj* nt = Grupo(*o, "IPINT")) {
      ipi.CST = TextToCSTIPI(ok, Texto(*nt, "CST"));
    }
  }

  // The four PIS groups are read in order, a later one overwriting what an earlier one set.
  void LerPIS(Obj* o, TPIS& pis) {
    if (!o) return;
    if (Obj* g = Grupo(*o, "PISAliq")) {
      pis.CST = CodigoParaCSTPis(ok, Texto(*g, "CST"));
      pis.vBC = Valor(*g, "vBC");
      pis.pPIS = Valor(*g, "pPIS");
      pis.vPIS = Valor(*g, "vPIS");
    }
    if (Obj* g = Grupo(*o, "PISQtde")) {
      pis.CST = CodigoParaCSTPis(ok, Texto(*g, "CST"));
      pis.qBCProd = Valor(*g, "qBCProd");
      pis.vAliqProd = Valor(*g, "vAliqProd");
      pis.vPIS = Valor(*g, "vPIS");
    }
    if (Obj* g = Grupo(*o, "PISNT")) pis.CST = CodigoParaCSTPis(ok, Texto(*g, "CST"));
    if (Obj* g = Grupo(*o, "PISOutr")) {
      pis.CST = CodigoParaCSTPis(ok, Texto(*g, "CST"));
      pis.vBC = Valor(*g, "vBC");
      pis.pPIS = Valor(*g, "pPIS");
      pis.qBCProd = Valor(*g, "qBCProd");
      pis.vAliqProd = Valor(*g, "vAliqProd");
      pis.vPIS = Valor(*g, "vPIS");
    }
  }

  void LerCOFINS(Obj* o, TCOFINS& cofins) {
    if (!o) return;
    if (Obj* g = Grupo(*o, "COFINSAliq")) {
      cofins.CST = CodigoParaCSTCofins(ok, Texto(*g, "CST"));
      cofins.vBC = Valor(*g, "vBC");
      cofins.pCOFINS = Valor(*g, "pCOFINS");
      cofins.vCOFINS = Valor(*g, "vCOFINS");
    }
    if (Obj* g = Grupo(*o, "COFINSQtde")) {
      cofins.CST = CodigoParaCSTCofins(ok, Texto(*g, "CST"));
      cofins.qBCProd = Valor(*g, "qBCProd");
      cofins.vAliqProd = Valor(*g, "vAliqProd");
      cofins.vCOFINS = Valor(*g, "vCOFINS");
    }
    if (Obj* g = Grupo(*o, "COFINSNT")) cofins.CST = CodigoParaCSTCofins(ok, Texto(*g, "CST"));
    if (Obj* g = Grupo(*o, "COFINSOutr")) {
      cofins.CST = CodigoParaCSTCofins(ok, Texto(*g, "CST"));
      cofins.vBC = Valor(*g, "vBC");
      cofins.pCOFINS = Valor(*g, "pCOFINS");
      cofins.qBCProd = Valor(*g, "qBCProd");
      cofins.vAliqProd = Valor(*g, "vAliqProd");
      cofins.vCOFINS = Valor(*g, "vCOFINS");
    }
  }

  void LerISSQN(Obj* o, TISSQN& iss) {
    if (!o) return;
    iss.vBC = Valor(*o, "vBC");
    iss.vAliq = Valor(*o, "vAliq");
    iss.vISSQN = Valor(*o, "vISSQN");
    iss.cMunFG = Inteiro(*o, "cMunFG");
    iss.cListServ = Texto(*o, "cListServ");
    iss.cSitTrib = TextToCSitTribISSQN(ok, Texto(*o, "cSitTrib"));
    iss.vDeducao = Valor(*o, "vDeducao");
    iss.vOutro = Valor(*o, "vOutro");
    iss.vDescIncond = Valor(*o, "vDescIncond");
    iss.vDescCond = Valor(*o, "vDescCond");
    iss.vISSRet = Valor(*o, "vISSRet");
    iss.indISS = TextToIndISS(ok, Texto(*o, "indISS"));
    iss.cServico = Texto(*o, "cServico");
    iss.cMun = Inteiro(*o, "cMun");
    iss.cPais = Inteiro(*o, "cPais");
    iss.nProcesso = Texto(*o, "nProcesso");
    iss.indIncentivo = CodigoParaIndIncentivo(ok, Texto(*o, "indIncentivo"));
  }

  void LerIS(Obj* o, TgIS& is) {
    if (!o) return;
    is.CSTIS = Texto(*o, "CSTIS");
    is.cClassTribIS = Texto(*o, "cClassTribIS");
    is.vBCIS = Real(*o, "vBCIS");
    is.pIS = Real(*o, "pIS");
    is.pISEspec = Real(*o, "pISEspec");
    is.uTrib = Texto(*o, "uTrib");
    is.qTrib = Real(*o, "qTrib");
    is.vIS = Real(*o, "vIS");
  }

  void LerIBSCBS(Obj* o, TIBSCBS& t) {
    if (!o) return;
    t.CST = dfe::TextoParaCSTIBSCBS(Texto(*o, "CST"));
    t.cClassTrib = Texto(*o, "cClassTrib");
    if (Obj* g = Grupo(*o, "gIBSCBS")) LerGIBSCBS(*g, t.gIBSCBS);
    if (Obj* g = Grupo(*o, "gIBSCBSMono")) LerGIBSCBSMono(*g, t.gIBSCBSMono);
    if (Obj* g = Grupo(*o, "gTransfCred")) {
      t.gTransfCred.vIBS = Real(*g, "vIBS");
      t.gTransfCred.vCBS = Real(*g, "vCBS");
    }
    if (Obj* g = Grupo(*o, "gCredPresIBSZFM")) {
      t.gCredPresIBSZFM.tpCredPresIBSZFM = TextToTpCredPresIBSZFM(Texto(*g, "tpCredPresIBSZFM"));
      t.gCredPresIBSZFM.vCredPresIBSZFM = Real(*g, "vCredPresIBSZFM");
    }
  }

  // The deferral, returned-tax and reduction groups shared by the state IBS, municipal IBS and CBS.
  void LerDifDevRed(Obj& o, TgDif& dif, TgDevTrib& dev, TgRed& red) {
    if (Obj* g = Grupo(o, "gDif")) {
      dif.pDif = Real(*g, "pDif");
      dif.vDif = Real(*g, "vDif");
    }
    if (Obj* g = Grupo(o, "gDevTrib")) dev.vDevTrib = Real(*g, "vDevTrib");
    if (Obj* g = Grupo(o, "gRed")) {
      red.pRedAliq = Real(*g, "pRedAliq");
      red.pAliqEfet = Real(*g, "pAliqEfet");
    }
  }

  void LerGIBSCBS(Obj& o, TgIBSCBS& g) {
    g.vBC = Real(o, "vBC");
    g.vIBS = Real(o, "vIBS");
    if (Obj* uf = Grupo(o, "gIBSUF")) {
      g.gIBSUF.pIBSUF = Real(*uf, "pIBSUF");
      LerDifDevRed(*uf, g.gIBSUF.gDif, g.gIBSUF.gDevTrib, g.gIBSUF.gRed);
      g.gIBSUF.vIBSUF = Real(*uf, "vIBSUF");
    }
    if (Obj* mun = Grupo(o, "gIBSMun")) {
      g.gIBSMun.pIBSMun = Real(*mun, "pIBSMun");
      LerDifDevRed(*mun, g.gIBSMun.gDif, g.gIBSMun.gDevTrib, g.gIBSMun.gRed);
      g.gIBSMun.vIBSMun = Real(*mun, "vIBSMun");
    }
    if (Obj* cbs = Grupo(o, "gCBS")) {
      g.gCBS.pCBS = Real(*cbs, "pCBS");
      LerDifDevRed(*cbs, g.gCBS.gDif, g.gCBS.gDevTrib, g.gCBS.gRed);
      g.gCBS.vCBS = Real(*cbs, "vCBS");
    }
    if (Obj* reg = Grupo(o, "gTribRegular")) {
      TgTribRegular& r = g.gTribRegular;
      r.CSTReg = dfe::TextoParaCSTIBSCBS(Texto(*reg, "CSTReg"));
      r.cClassTribReg = Texto(*reg, "cClassTribReg");
      r.pAliqEfetRegIBSUF = Real(*reg, "pAliqEfetRegIBSUF");
      r.vTribRegIBSUF = Real(*reg, "vTribRegIBSUF");
      r.pAliqEfetRegIBSMun = Real(*reg, "pAliqEfetRegIBSMun");
      r.vTribRegIBSMun = Real(*reg, "vTribRegIBSMun");
      r.pAliqEfetRegCBS = Real(*reg, "pAliqEfetRegCBS");
      r.vTribRegCBS = Real(*reg, "vTribRegCBS");
    }
    if (Obj* gov = Grupo(o, "gTribCompraGov")) {
      TgTribCompraGov& c = g.gTribCompraGov;
      c.pAliqIBSUF = Real(*gov, "pAliqIBSUF");
      c.vTribIBSUF = Real(*gov, "vTribIBSUF");
      c.pAliqIBSMun = Real(*gov, "pAliqIBSMun");
      c.vTribIBSMun = Real(*gov, "vTribIBSMun");
      c.pAliqCBS = Real(*gov, "pAliqCBS");
      c.vTribCBS = Real(*gov, "vTribCBS");
    }
  }

  void LerGIBSCBSMono(Obj& o, TgIBSCBSMono& m) {
    if (Obj* g = Grupo(o, "gMonoPadrao")) {
      m.gMonoPadrao.qBCMono = Real(*g, "qBCMono");
      m.gMonoPadrao.adRemIBS = Real(*g, "adRemIBS");
      m.gMonoPadrao.adRemCBS = Real(*g, "adRemCBS");
      m.gMonoPadrao.vIBSMono = Real(*g, "vIBSMono");
      m.gMonoPadrao.vCBSMono = Real(*g, "vCBSMono");
    }
    if (Obj* g = Grupo(o, "gMonoReten")) {
      m.gMonoReten.qBCMonoReten = Real(*g, "qBCMonoReten");
      m.gMonoReten.adRemIBSReten = Real(*g, "adRemIBSReten");
      m.gMonoReten.vIBSMonoReten = Real(*g, "vIBSMonoReten");
      m.gMonoReten.adRemCBSReten = Real(*g, "adRemCBSReten");
      m.gMonoReten.vCBSMonoReten = Real(*g, "vCBSMonoReten");
    }
    if (Obj* g = Grupo(o, "gMonoRet")) {
      m.gMonoRet.qBCMonoRet = Real(*g, "qBCMonoRet");
      m.gMonoRet.adRemIBSRet = Real(*g, "adRemIBSRet");
      m.gMonoRet.vIBSMonoRet = Real(*g, "vIBSMonoRet");
      m.gMonoRet.adRemCBSRet = Real(*g, "adRemCBSRet");
      m.gMonoRet.vCBSMonoRet = Real(*g, "vCBSMonoRet");
    }
    if (Obj* g = Grupo(o, "gMonoDif")) {
      m.gMonoDif.pDifIBS = Real(*g, "pDifIBS");
      m.gMonoDif.vIBSMonoDif = Real(*g, "vIBSMonoDif");
      m.gMonoDif.pDifCBS = Real(*g, "pDifCBS");
      m.gMonoDif.vCBSMonoDif = Real(*g, "vCBSMonoDif");
    }
    m.vTotIBSMonoItem = Real(o, "vTotIBSMonoItem");
    m.vTotCBSMonoItem = Real(o, "vTotCBSMonoItem");
  }

  // ---- Totals -----------------------------------------------------------------------------

  void LerTotal(Obj* o) {
    if (!o) return;
    TTotal& t = NFe.Total;
    if (Obj* g = Grupo(*o, "ICMSTot")) LerICMSTot(*g, t.ICMSTot);
    if (Obj* g = Grupo(*o, "ISSQNtot")) {
      TISSQNtot& s = t.ISSQNtot;
      s.vServ = Valor(*g, "vServ");
      s.vBC = Valor(*g, "vBC");
      s.vISS = Valor(*g, "vISS");
      s.vPIS = Valor(*g, "vPIS");
      s.vCOFINS = Valor(*g, "vCOFINS");
      s.dCompet = Data(*g, "dCompet");
      s.vDeducao = Valor(*g, "vDeducao");
      s.vOutro = Valor(*g, "vOutro");
      s.vDescIncond = Valor(*g, "vDescIncond");
      s.vDescCond = Valor(*g, "vDescCond");
      s.vISSRet = Valor(*g, "vISSRet");
      s.cRegTrib = CodigoParaRegTribISSQN(ok, Texto(*g, "cRegTrib"));
    }
    if (Obj* g = Grupo(*o, "retTrib")) {
      TretTrib& r = t.retTrib;
      r.vRetPIS = Valor(*g, "vRetPIS");
      r.vRetCOFINS = Valor(*g, "vRetCOFINS");
      r.vRetCSLL = Valor(*g, "vRetCSLL");
      r.vBCIRRF = Valor(*g, "vBCIRRF");
      r.vIRRF = Valor(*g, "vIRRF");
      r.vBCRetPrev = Valor(*g, "vBCRetPrev");
      r.vRetPrev = Valor(*g, "vRetPrev");
    }
    if (Obj* g = Grupo(*o, "ISTot")) t.ISTot.vIS = Real(*g, "vIS");
    if (Obj* g = Grupo(*o, "IBSCBSTot")) LerIBSCBSTot(*g, t.IBSCBSTot);
    t.vNFTot = Real(*o, "vNFTot");
  }

  void LerICMSTot(Obj& g, TICMSTot& t) {
    t.vBC = Valor(g, "vBC");
    t.vICMS = Valor(g, "vICMS");
    t.vICMSDeson = Valor(g, "vICMSDeson");
    t.vFCPUFDest = Valor(g, "vFCPUFDest");
    t.vICMSUFDest = Valor(g, "vICMSUFDest");
    t.vICMSUFRemet = Valor(g, "vICMSUFRemet");
    t.vFCP = Valor(g, "vFCP");
    t.vBCST = Valor(g, "vBCST");
    t.vST = Valor(g, "vST");
    t.vFCPST = Valor(g, "vFCPST");
    t.vFCPSTRet = Valor(g, "vFCPSTRet");
    t.qBCMono = Valor(g, "qBCMono");
    t.vICMSMono = Valor(g, "vICMSMono");
    t.qBCMonoReten = Valor(g, "qBCMonoReten");
    t.vICMSMonoReten = Valor(g, "vICMSMonoReten");
    t.qBCMonoRet = Valor(g, "qBCMonoRet");
    t.vICMSMonoRet = Valor(g, "vICMSMonoRet");
    t.vProd = Valor(g, "vProd");
    t.vFrete = Valor(g, "vFrete");
    t.vSeg = Valor(g, "vSeg");
    t.vDesc = Valor(g, "vDesc");
    t.vII = Valor(g, "vII");
    t.vIPI = Valor(g, "vIPI");
    t.vIPIDevol = Valor(g, "vIPIDevol");
    t.vPIS = Valor(g, "vPIS");
    t.vCOFINS = Valor(g, "vCOFINS");
    t.vOutro = Valor(g, "vOutro");
    t.vNF = Valor(g, "vNF");
    t.vTotTrib = Valor(g, "vTotTrib");
  }

  void LerIBSCBSTot(Obj& g, TIBSCBSTot& t) {
    t.vBCIBSCBS = Real(g, "vBCIBSCBS");
    if (Obj* ibs = Grupo(g, "gIBS")) {
      if (Obj* uf = Grupo(*ibs, "gIBSUFTot")) {
        t.gIBS.gIBSUFTot.vDif = Real(*uf, "vDif");
        t.gIBS.gIBSUFTot.vDevTrib = Real(*uf, "vDevTrib");
        t.gIBS.gIBSUFTot.vIBSUF = Real(*uf, "vIBSUF");
      }
      if (Obj* mun = Grupo(*ibs, "gIBSMunTot")) {
        t.gIBS.gIBSMunTot.vDif = Real(*mun, "vDif");
        t.gIBS.gIBSMunTot.vDevTrib = Real(*mun, "vDevTrib");
        t.gIBS.gIBSMunTot.vIBSMun = Real(*mun, "vIBSMun");
      }
      t.gIBS.vIBS = Real(*ibs, "vIBS");
      t.gIBS.vCredPres = Real(*ibs, "vCredPres");
      t.gIBS.vCredPresCondSus = Real(*ibs, "vCredPresCondSus");
    }
    if (Obj* cbs = Grupo(g, "gCBS")) {
      t.gCBS.vDif = Real(*cbs, "vDif");
      t.gCBS.vDevTrib = Real(*cbs, "vDevTrib");
      t.gCBS.vCBS = Real(*cbs, "vCBS");
      t.gCBS.vCredPres = Real(*cbs, "vCredPres");
      t.gCBS.vCredPresCondSus = Real(*cbs, "vCredPresCondSus");
    }
    if (Obj* mono = Grupo(g, "gMono")) {
      t.gMono.vIBSMono = Real(*mono, "vIBSMono");
      t.gMono.vCBSMono = Real(*mono, "vCBSMono");
      t.gMono.vIBSMonoReten = Real(*mono, "vIBSMonoReten");
      t.gMono.vCBSMonoReten = Real(*mono, "vCBSMonoReten");
      t.gMono.vIBSMonoRet = Real(*mono, "vIBSMonoRet");
      t.gMono.vCBSMonoRet = Real(*mono, "vCBSMonoRet");
    }
  }

  // ---- Transport, billing and payment ------------------------------------------------------

  void LerTransp(Obj* o) {
    if (!o) return;
    TTransp& t = NFe.Transp;
    t.modFrete = TextToModFrete(ok, Texto(*o, "modFrete"));
    t.vagao = Texto(*o, "vagao");
    t.balsa = Texto(*o, "balsa");
    if (Obj* g = Grupo(*o, "transporta")) {
      CNPJCPF(*g, t.Transporta.CNPJCPF);
      t.Transporta.xNome = Texto(*g, "xNome");
      t.Transporta.IE = Texto(*g, "IE");
      t.Transporta.xEnder = Texto(*g, "xEnder");
      t.Transporta.xMun = Texto(*g, "xMun");
      t.Transporta.UF = Texto(*g, "UF");
    }
    if (Obj* g = Grupo(*o, "retTransp")) {
      t.retTransp.vServ = Valor(*g, "vServ");
      t.retTransp.vBCRet = Valor(*g, "vBCRet");
      t.retTransp.pICMSRet = Valor(*g, "pICMSRet");
      t.retTransp.vICMSRet = Valor(*g, "vICMSRet");
      t.retTransp.CFOP = Texto(*g, "CFOP");
      t.retTransp.cMunFG = Inteiro(*g, "cMunFG");
    }
    if (Obj* g = Grupo(*o, "veicTransp")) LerVeiculo(*g, t.veicTransp);
    t.Reboque.Clear();
    ParaCadaElemento(*o, "reboque", [&](Obj& el) { LerVeiculo(el, *t.Reboque.New()); });
    t.Vol.Clear();
    ParaCadaElemento(*o, "vol", [&](Obj& el) {
      TVolCollectionItem& v = *t.Vol.New();
      v.qVol = Inteiro(el, "qVol");
      v.esp = Texto(el, "esp");
      v.marca = Texto(el, "marca");
      v.nVol = Texto(el, "nVol");
      v.pesoL = Valor(el, "pesoL");
      v.pesoB = Valor(el, "pesoB");
      v.Lacres.Clear();
      ParaCadaElemento(el, "lacres", [&](Obj& l) { v.Lacres.New()->nLacre = Texto(l, "nLacre"); });
    });
  }

  void LerVeiculo(Obj& o, TVeiculo& v) {
    v.placa = Texto(o, "placa");
    v.UF = Texto(o, "UF");
    v.RNTC = Texto(o, "RNTC");
  }

  void LerCobr(Obj* o) {
    if (!o) return;
    if (Obj* fat = Grupo(*o, "fat")) {
      NFe.Cobr.Fat.nFat = Texto(*fat, "nFat");
      NFe.Cobr.Fat.vOrig = Valor(*fat, "vOrig");
      NFe.Cobr.Fat.vDesc = Valor(*fat, "vDesc");
      NFe.Cobr.Fat.vLiq = Valor(*fat, "vLiq");
    }
    NFe.Cobr.Dup.Clear();
    ParaCadaElemento(*o, "dup", [&](Obj& el) {
      TDupCollectionItem& d = *NFe.Cobr.Dup.New();
      d.nDup = Texto(el, "nDup");
      d.dVenc = Data(el, "dVenc");
      d.vDup = Valor(el, "vDup");
    });
  }

  void LerPag(Obj* o) {
    if (!o) return;
    NFe.pag.Clear();
    NFe.pag.vTroco = Valor(*o, "vTroco");
    ParaCadaElemento(*o, "detPag", [&](Obj& el) {
      TpagCollectionItem& p = *NFe.pag.New();
      p.indPag = TextToIndicadorPagamento(Texto(el, "indPag"));
      p.tPag = TextToTPag(ok, Texto(el, "tPag"));
      p.xPag = Texto(el, "xPag");
      p.vPag = Valor(el, "vPag");
      p.dPag = DataHora(el, "dPag");
      p.CNPJPag = Texto(el, "CNPJPag");
      p.UFPag = Texto(el, "UFPag");
      if (Obj* card = Grupo(el, "card")) {
        p.tpIntegra = CodigoParaTpIntegra(ok, Texto(*card, "tpIntegra"));
        p.CNPJ = Texto(*card, "CNPJ");
        p.tBand = TextToTBand(ok, Texto(*card, "tBand"));
        p.cAut = Texto(*card, "cAut");
        p.CNPJReceb = Texto(*card, "CNPJReceb");
        p.idTermPag = Texto(*card, "idTermPag");
      }
    });
  }

  // ---- Closing groups ---------------------------------------------------------------------

  void LerInfIntermed(Obj* o) {
    if (!o) return;
    NFe.infIntermed.CNPJ = Texto(*o, "CNPJ");
    NFe.infIntermed.idCadIntTran = Texto(*o, "idCadIntTran");
  }

  void LerInfAdic(Obj* o) {
    if (!o) return;
    TInfAdic& a = NFe.InfAdic;
    a.infAdFisco = Texto(*o, "infAdFisco");
    a.infCpl = Texto(*o, "infCpl");
    ParaCadaElemento(*o, "obsCont", [&](Obj& el) {
      TobsContCollectionItem& obs = *a.obsCont.New();
      obs.xCampo = Texto(el, "xCampo");
      obs.xTexto = Texto(el, "xTexto");
    });
    ParaCadaElemento(*o, "obsFisco", [&](Obj& el) {
      TobsFiscoCollectionItem& obs = *a.obsFisco.New();
      obs.xCampo = Texto(el, "xCampo");
      obs.xTexto = Texto(el, "xTexto");
    });
    a.procRef.Clear();
    ParaCadaElemento(*o, "procRef", [&](Obj& el) {
      TprocRefCollectionItem& p = *a.procRef.New();
      p.nProc = Texto(el, "nProc");
      p.indProc = TextToIndProc(ok, Texto(el, "indProc"));
      p.tpAto = TextToTpAto(ok, Texto(el, "tpAto"));
    });
  }

  // The export place in the older layout's names.
  void LerExporta(Obj* o) {
    if (!o) return;
    NFe.exporta.UFembarq = Texto(*o, "UFEmbarq");
    NFe.exporta.xLocEmbarq = Texto(*o, "xLocEmbarq");
  }

  void LerCompra(Obj* o) {
    if (!o) return;
    NFe.compra.xNEmp = Texto(*o, "xNEmp");
    NFe.compra.xPed = Texto(*o, "xPed");
    NFe.compra.xCont = Texto(*o, "xCont");
  }

  void LerCana(Obj* o) {
    if (!o) return;
    Tcana& c = NFe.cana;
    c.safra = Texto(*o, "safra");
    c.ref = Texto(*o, "ref");
    c.qTotMes = Real(*o, "qTotMes");
    c.qTotAnt = Real(*o, "qTotAnt");
    c.qTotGer = Real(*o, "qTotGer");
    c.vFor = Valor(*o, "vFor");
    c.vTotDed = Valor(*o, "vTotDed");
    c.vLiqFor = Valor(*o, "vLiqFor");
    c.fordia.Clear();
    ParaCadaElemento(*o, "forDia", [&](Obj& el) {
      TForDiaCollectionItem& d = *c.fordia.New();
      d.dia = Inteiro(el, "dia");
      d.qtde = Valor(el, "qtde");
    });
    c.deduc.Clear();
    ParaCadaElemento(*o, "deduc", [&](Obj& el) {
      TDeducCollectionItem& d = *c.deduc.New();
      d.xDed = Texto(el, "xDed");
      d.vDed = Valor(el, "vDed");
    });
  }

  void LerInfRespTec(Obj* o) {
    if (!o) return;
    TinfRespTec& r = NFe.infRespTec;
    r.CNPJ = Texto(*o, "CNPJ");
    r.xContato = Texto(*o, "xContato");
    r.email = Texto(*o, "email");
    r.fone = Texto(*o, "fone");
    r.idCSRT = Inteiro(*o, "idCSRT");
    r.hashCSRT = Texto(*o, "hashCSRT");
  }

  void LerAgropecuario(Obj* o) {
    if (!o) return;
    Tagropecuario& a = NFe.agropecuario;
    ParaCadaElemento(*o, "defensivo", [&](Obj& el) {
      TdefensivoCollectionItem& d = *a.defensivo.New();
      d.nReceituario = Texto(el, "nReceituario");
      d.CPFRespTec = Texto(el, "CPFRespTec");
    });
    if (Obj* g = Grupo(*o, "guiaTransito")) {
      a.guiaTransito.UFGuia = Texto(*g, "UFGuia");
      a.guiaTransito.tpGuia = TextToTpGuia(Texto(*g, "tpGuia"));
      a.guiaTransito.serieGuia = Texto(*g, "serieGuia");
      a.guiaTransito.nGuia = Texto(*g, "nGuia");
    }
  }
};

}  // namespace

TNFeJSONReader::TNFeJSONReader(TNFe* AOwner) : NFe(AOwner) {}

bool TNFeJSONReader::LerJSON(const std::string& AData) {
  const std::string texto = foundation::LerConteudoOuArquivo(AData);
  if (!foundation::PareceJson(texto)) throw std::runtime_error("String JSON informada não é válida");
  // Invalid JSON and a top-level array raise the JSON library's own errors.
  const std::unique_ptr<TOrvoJSONObject> json = TOrvoJSONObject::Parse(texto);
  if (!json) throw std::runtime_error("Objeto JSON incorreto ou inválido");
  TOrvoJSONObject* nfe = json->GetAsJSONObject("NFe");
  if (!nfe) throw std::runtime_error("Objeto JSON incorreto. Chave \"NFe\" não encontrada");
  TOrvoJSONObject* infNFe = nfe->GetAsJSONObject("infNFe");
  if (!infNFe) throw std::runtime_error("Objeto JSON incorreto. Chave \"infNFe\" não encontrada");
  Leitor leitor(*NFe);
  leitor.LerInfNFe(*infNFe);
  leitor.LerInfNFeSupl(nfe->GetAsJSONObject("infNFeSupl"));
  return true;
}

}  // namespace orvo::nfe
