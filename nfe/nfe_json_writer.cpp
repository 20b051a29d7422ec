// The document model written as the JSON form of an NF-e or NFC-e, one routine per group.
#include "nfe/nfe_json_writer.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "foundation/json.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;
using Obj = TOrvoJSONObject;
using Arr = TOrvoJSONArray;
using ObjPtr = std::unique_ptr<Obj>;
using ArrPtr = std::unique_ptr<Arr>;

// ---- Values ------------------------------------------------------------------------------

// Whether a text still has a character above code 32 once trimmed.
bool NaoBranco(std::string_view s) { return !rtl::Trim(s).empty(); }

void Texto(Obj& o, std::string_view nome, std::string_view valor) { o.AddPair(nome, valor, true); }
void Inteiro(Obj& o, std::string_view nome, int valor) { o.AddPair(nome, static_cast<int32_t>(valor), true); }
// An amount, quantity or rate held with four decimals, written as the value it stands for.
void Valor(Obj& o, std::string_view nome, Currency valor) {
  o.AddPairGeneralNumber(nome, static_cast<double>(valor.Escalado()) / Currency::Escala);
}
void Real(Obj& o, std::string_view nome, double valor) { o.AddPairGeneralNumber(nome, valor); }
void Data(Obj& o, std::string_view nome, TDateTime valor) { o.AddPairISODate(nome, valor, true); }
void DataHora(Obj& o, std::string_view nome, TDateTime valor) { o.AddPairISODateTime(nome, valor, true); }

bool Positivo(Currency c) { return c.Escalado() > 0; }
bool NaoZero(Currency c) { return c.Escalado() != 0; }

// A party's document number: CNPJ for 14 characters, CPF for 11, neither otherwise.
void CNPJCPF(Obj& o, const std::string& numero) {
  if (numero.size() == 14)
    Texto(o, "CNPJ", numero);
  else if (numero.size() == 11)
    Texto(o, "CPF", numero);
}

// Pick-up and delivery places: CNPJ also for the empty number.
void CNPJCPFLocal(Obj& o, const std::string& numero) {
  if (numero.empty() || numero.size() == 14)
    Texto(o, "CNPJ", numero);
  else if (numero.size() == 11)
    Texto(o, "CPF", numero);
}

void Grupo(Obj& pai, std::string_view nome, ObjPtr filho) { pai.AddPair(nome, std::move(filho)); }
// Arrays are added only with elements, except where the caller asks for the empty array.
void Lista(Obj& pai, std::string_view nome, ArrPtr lista, bool vazia = false) {
  pai.AddPair(nome, std::move(lista), vazia);
}

ObjPtr Novo() { return std::make_unique<Obj>(); }
ArrPtr NovaLista() { return std::make_unique<Arr>(); }

// ---- The writer --------------------------------------------------------------------------

class Escritor {
 public:
  explicit Escritor(const TNFe& nfe) : NFe(nfe) {}

  std::string Gerar() {
    auto raiz = Novo();
    auto nfe = Novo();
    auto inf = Novo();
    Texto(*inf, "Id", NFe.infNFe.ID);
    Texto(*inf, "versao", rtl::FloatToStr(NFe.infNFe.Versao));
    EscreverInfNFe(*inf);
    Grupo(*nfe, "infNFe", std::move(inf));
    if (NaoBranco(NFe.infNFeSupl.qrCode)) {
      auto supl = Novo();
      Texto(*supl, "qrCode", NFe.infNFeSupl.qrCode);
      Texto(*supl, "urlChave", NFe.infNFeSupl.urlChave);
      Grupo(*nfe, "infNFeSupl", std::move(supl));
    }
    Grupo(*raiz, "NFe", std::move(nfe));
    return raiz->ToJSON();
  }

 private:
  const TNFe& NFe;

  void EscreverInfNFe(Obj& inf) {
    Grupo(inf, "ide", Ide());
    Grupo(inf, "emit", Emit());
    if (NaoBranco(NFe.Avulsa.CNPJ)) Grupo(inf, "avulsa", Avulsa());
    if (NaoBranco(NFe.Dest.xNome)) Grupo(inf, "dest", Dest());
    if (NaoBranco(NFe.Retirada.xLgr)) Grupo(inf, "retirada", Local(NFe.Retirada));
    if (NaoBranco(NFe.Entrega.xLgr)) Grupo(inf, "entrega", Local(NFe.Entrega));
    if (NFe.autXML.Count() > 0) {
      auto lista = NovaLista();
      for (const TautXMLCollectionItem* aut : NFe.autXML) {
        auto el = Novo();
        CNPJCPF(*el, aut->CNPJCPF);
        lista->AddElementJSON(std::move(el));
      }
      Lista(inf, "autXML", std::move(lista));
    }
    if (NFe.Det.Count() > 0) {
      auto lista = NovaLista();
      for (const TDetCollectionItem* item : NFe.Det) lista->AddElementJSON(Det(*item));
      Lista(inf, "det", std::move(lista));
    }
    Grupo(inf, "total", Total());
    Grupo(inf, "transp", Transp());
    EscreverCobr(inf);
    if (NFe.pag.Count() > 0) Grupo(inf, "pag", Pag());
    if (NaoBranco(NFe.infIntermed.CNPJ)) {
      auto o = Novo();
      Texto(*o, "CNPJ", NFe.infIntermed.CNPJ);
      Texto(*o, "idCadIntTran", NFe.infIntermed.idCadIntTran);
      Grupo(inf, "infIntermed", std::move(o));
    }
    const TInfAdic& adic = NFe.InfAdic;
    if (NaoBranco(adic.infAdFisco) || NaoBranco(adic.infCpl) || adic.obsCont.Count() > 0 ||
        adic.obsFisco.Count() > 0 || adic.procRef.Count() > 0)
      Grupo(inf, "infAdic", InfAdic());
    if (NaoBranco(NFe.exporta.UFembarq)) {
      auto o = Novo();
      Texto(*o, "UFEmbarq", NFe.exporta.UFembarq);
      Texto(*o, "xLocEmbarq", NFe.exporta.xLocEmbarq);
      Grupo(inf, "exporta", std::move(o));
    }
    if (NaoBranco(NFe.compra.xNEmp) || NaoBranco(NFe.compra.xPed) || NaoBranco(NFe.compra.xCont)) {
      auto o = Novo();
      Texto(*o, "xNEmp", NFe.compra.xNEmp);
      Texto(*o, "xPed", NFe.compra.xPed);
      Texto(*o, "xCont", NFe.compra.xCont);
      Grupo(inf, "compra", std::move(o));
    }
    if (NaoBranco(NFe.cana.safra)) Grupo(inf, "cana", Cana());
    if (NaoBranco(NFe.infRespTec.CNPJ)) {
      const TinfRespTec& r = NFe.infRespTec;
      auto o = Novo();
      Texto(*o, "CNPJ", r.CNPJ);
      Texto(*o, "xContato", r.xContato);
      Texto(*o, "email", r.email);
      Texto(*o, "fone", r.fone);
      Inteiro(*o, "idCSRT", r.idCSRT);
      Texto(*o, "hashCSRT", r.hashCSRT);
      Grupo(inf, "infRespTec", std::move(o));
    }
    const Tagropecuario& agro = NFe.agropecuario;
    if (agro.defensivo.Count() > 0 || NaoBranco(agro.guiaTransito.nGuia)) Grupo(inf, "agropecuario", Agropecuario());
  }

  // ---- Identification ---------------------------------------------------------------------

  ObjPtr Ide() {
    const TIde& ide = NFe.Ide;
    auto o = Novo();
    Inteiro(*o, "cUF", ide.cUF);
    Inteiro(*o, "cNF", ide.cNF);
    Texto(*o, "natOp", ide.natOp);
    Texto(*o, "indPag", IndicadorPagamentoToText(ide.indPag));
    Inteiro(*o, "mod", ide.modelo);
    Inteiro(*o, "serie", ide.serie);
    Inteiro(*o, "nNF", ide.nNF);
    DataHora(*o, "dhEmi", ide.dEmi);
    DataHora(*o, "dhSaiEnt", ide.dSaiEnt);
    Texto(*o, "tpNF", dfe::TipoNFeParaTexto(ide.tpNF));
    Texto(*o, "idDest", IdDestToText(ide.idDest));
    Inteiro(*o, "cMunFG", ide.cMunFG);
    Inteiro(*o, "cMunFGIBS", ide.cMunFGIBS);
    Texto(*o, "tpImp", dfe::TipoImpressaoParaTexto(ide.tpImp));
    Texto(*o, "tpEmis", dfe::TipoEmissaoParaCodigo(ide.tpEmis));
    Inteiro(*o, "cDV", ide.cDV);
    Texto(*o, "tpAmb", dfe::TipoAmbienteParaCodigo(ide.tpAmb));
    Texto(*o, "finNFe", FinNFeToText(ide.finNFe));
    Texto(*o, "tpNFDebito", TpNFDebitoToText(ide.tpNFDebito));
    Texto(*o, "tpNFCredito", TpNFCreditoToText(ide.tpNFCredito));
    Texto(*o, "indFinal", IndFinalToText(ide.indFinal));
    Texto(*o, "indPres", IndPresToText(ide.indPres));
    Texto(*o, "indIntermed", IndIntermedToText(ide.indIntermed));
    Texto(*o, "procEmi", dfe::ProcessoEmissaoParaTexto(ide.procEmi));
    Texto(*o, "verProc", ide.verProc);
    DataHora(*o, "dhCont", ide.dhCont);
    Texto(*o, "xJust", ide.xJust);
    if (ide.NFref.Count() > 0) {
      auto lista = NovaLista();
      for (const TNFrefCollectionItem* ref : ide.NFref)
        if (ObjPtr el = NFref(*ref)) lista->AddElementJSON(std::move(el));
      Lista(*o, "NFref", std::move(lista), true);  // written also when no entry gave an element
    }
    if (ide.gCompraGov.tpEnteGov != TtpEnteGov::tcgNenhum) {
      auto g = Novo();
      Texto(*g, "tpEnteGov", dfe::TpEnteGovParaTexto(ide.gCompraGov.tpEnteGov));
      Real(*g, "pRedutor", ide.gCompraGov.pRedutor);
      Texto(*g, "tpOperGov", dfe::TpOperGovParaTexto(ide.gCompraGov.tpOperGov));
      Grupo(*o, "gCompraGov", std::move(g));
    }
    if (ide.gPagAntecipado.Count() > 0) {
      std::vector<std::string> chaves;
      for (const TgPagAntecipadoCollectionItem* p : ide.gPagAntecipado) chaves.push_back(p->refNFe);
      o->AddPair("gPagAntecipado", chaves);
    }
    return o;
  }

  // One referenced document: the first kind that is filled; none when no kind is.
  ObjPtr NFref(const TNFrefCollectionItem& ref) {
    auto el = Novo();
    if (NaoBranco(ref.refNFe)) {
      Texto(*el, "refNFe", ref.refNFe);
    } else if (NaoBranco(ref.refNFeSig)) {
      Texto(*el, "refNFeSig", ref.refNFeSig);
    } else if (NaoBranco(ref.refCTe)) {
      Texto(*el, "refCTe", ref.refCTe);
    } else if (ref.RefNF.nNF > 0 && ref.RefNF.cUF > 0) {
      auto g = Novo();
      Texto(*g, "AAMM", ref.RefNF.AAMM);
      Texto(*g, "CNPJ", ref.RefNF.CNPJ);
      Inteiro(*g, "cUF", ref.RefNF.cUF);
      Inteiro(*g, "modelo", ref.RefNF.modelo);
      Inteiro(*g, "nNF", ref.RefNF.nNF);
      Inteiro(*g, "serie", ref.RefNF.serie);
      Grupo(*el, "refNF", std::move(g));
    } else if (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF > 0) {
      auto g = Novo();
      Inteiro(*g, "nNF", ref.RefNFP.nNF);
      Texto(*g, "modelo", ref.RefNFP.modelo);
      Inteiro(*g, "cUF", ref.RefNFP.cUF);
      Texto(*g, "AAMM", ref.RefNFP.AAMM);
      Texto(*g, "CNPJCPF", ref.RefNFP.CNPJCPF);
      Texto(*g, "IE", ref.RefNFP.IE);
      Inteiro(*g, "serie", ref.RefNFP.serie);
      Grupo(*el, "refNFP", std::move(g));
    } else if (NaoBranco(ref.RefECF.nECF)) {
      auto g = Novo();
      Texto(*g, "modelo", ModRefECFToText(ref.RefECF.modelo));
      Texto(*g, "nCOO", ref.RefECF.nCOO);
      Texto(*g, "nECF", ref.RefECF.nECF);
      Grupo(*el, "refECF", std::move(g));
    } else {
      return nullptr;
    }
    return el;
  }

  // ---- Parties ----------------------------------------------------------------------------

  ObjPtr Emit() {
    const TEmit& e = NFe.Emit;
    auto o = Novo();
    CNPJCPF(*o, e.CNPJCPF);
    Texto(*o, "xNome", e.xNome);
    Texto(*o, "xFant", e.xFant);
    Texto(*o, "IE", e.IE);
    Texto(*o, "IEST", e.IEST);
    Texto(*o, "IM", e.IM);
    Texto(*o, "CNAE", e.CNAE);
    Texto(*o, "CRT", CRTNFeToText(e.CRT));
    Grupo(*o, "enderEmit", Endereco(e.EnderEmit));
    return o;
  }

  static ObjPtr Endereco(const TEndereco& e) {
    auto o = Novo();
    Texto(*o, "xLgr", e.xLgr);
    Texto(*o, "nro", e.nro);
    Texto(*o, "xCpl", e.xCpl);
    Texto(*o, "xBairro", e.xBairro);
    Inteiro(*o, "cMun", e.cMun);
    Texto(*o, "xMun", e.xMun);
    Texto(*o, "UF", e.UF);
    Inteiro(*o, "CEP", e.CEP);
    Inteiro(*o, "cPais", e.cPais);
    Texto(*o, "xPais", e.xPais);
    Texto(*o, "fone", e.fone);
    return o;
  }

  ObjPtr Avulsa() {
    const TAvulsa& a = NFe.Avulsa;
    auto o = Novo();
    Texto(*o, "CNPJ", a.CNPJ);
    Texto(*o, "xOrgao", a.xOrgao);
    Texto(*o, "matr", a.matr);
    Texto(*o, "xAgente", a.xAgente);
    Texto(*o, "fone", a.fone);
    Texto(*o, "UF", a.UF);
    Texto(*o, "nDAR", a.nDAR);
    Data(*o, "dEmi", a.dEmi);
    Valor(*o, "vDAR", a.vDAR);
    Texto(*o, "repEmi", a.repEmi);
    Data(*o, "dPag", a.dPag);
    return o;
  }

  ObjPtr Dest() {
    const TDest& d = NFe.Dest;
    auto o = Novo();
    CNPJCPF(*o, d.CNPJCPF);
    Texto(*o, "idEstrangeiro", d.idEstrangeiro);
    Texto(*o, "xNome", d.xNome);
    Texto(*o, "indIEDest", dfe::IndIEDestParaTexto(d.indIEDest));
    Texto(*o, "IE", d.IE);
    Texto(*o, "ISUF", d.ISUF);
    Texto(*o, "IM", d.IM);
    Texto(*o, "email", d.Email);
    Grupo(*o, "enderDest", Endereco(d.EnderDest));
    return o;
  }

  static ObjPtr Local(const TLocal& l) {
    auto o = Novo();
    CNPJCPFLocal(*o, l.CNPJCPF);
    Texto(*o, "xNome", l.xNome);
    Texto(*o, "xLgr", l.xLgr);
    Texto(*o, "nro", l.nro);
    Texto(*o, "xCpl", l.xCpl);
    Texto(*o, "xBairro", l.xBairro);
    Inteiro(*o, "cMun", l.cMun);
    Texto(*o, "xMun", l.xMun);
    Texto(*o, "UF", l.UF);
    Inteiro(*o, "CEP", l.CEP);
    Inteiro(*o, "cPais", l.cPais);
    Texto(*o, "xPais", l.xPais);
    Texto(*o, "fone", l.fone);
    Texto(*o, "email", l.Email);
    Texto(*o, "IE", l.IE);
    return o;
  }

  // ---- Items ------------------------------------------------------------------------------

  ObjPtr Det(const TDetCollectionItem& item) {
    auto o = Novo();
    Inteiro(*o, "nItem", item.Prod.nItem);
    Grupo(*o, "prod", Prod(item.Prod));
    Grupo(*o, "imposto", Imposto(item.Imposto));
    Texto(*o, "infAdProd", item.infAdProd);
    if (Positivo(item.pDevol)) {
      auto devol = Novo();
      Valor(*devol, "pDevol", item.pDevol);
      if (Positivo(item.vIPIDevol)) {
        auto ipi = Novo();
        Valor(*ipi, "vIPIDevol", item.vIPIDevol);
        Grupo(*devol, "IPI", std::move(ipi));
      }
      Grupo(*o, "impostoDevol", std::move(devol));
    }
    if (!item.obsCont.xCampo.empty() || !item.obsFisco.xCampo.empty()) {
      auto obs = Novo();
      if (NaoBranco(item.obsCont.xCampo)) Grupo(*obs, "obsCont", ObsItem(item.obsCont));
      if (NaoBranco(item.obsFisco.xCampo)) Grupo(*obs, "obsFisco", ObsItem(item.obsFisco));
      Grupo(*o, "obsItem", std::move(obs));
    }
    if (Positivo(item.vItem)) Valor(*o, "vItem", item.vItem);
    if (NaoBranco(item.DFeReferenciado.chaveAcesso)) {
      auto ref = Novo();
      Texto(*ref, "chaveAcesso", item.DFeReferenciado.chaveAcesso);
      Inteiro(*ref, "nItem", item.DFeReferenciado.nItem);
      Grupo(*o, "DFeReferenciado", std::move(ref));
    }
    return o;
  }

  static ObjPtr ObsItem(const TobsItem& obs) {
    auto o = Novo();
    Texto(*o, "xCampo", obs.xCampo);
    Texto(*o, "xTexto", obs.xTexto);
    return o;
  }

  ObjPtr Prod(const TProd& p) {
    auto o = Novo();
    Texto(*o, "cProd", p.cProd);
    Texto(*o, "cEAN", p.cEAN);
    Texto(*o, "cBarra", p.cBarra);
    Texto(*o, "xProd", p.xProd);
    Texto(*o, "NCM", p.NCM);
    Texto(*o, "CEST", p.CEST);
    if (p.indEscala != TqzdIndEscala::ieNenhum) Texto(*o, "indEscala", IndEscalaToText(p.indEscala));
    Texto(*o, "CNPJFab", p.CNPJFab);
    Texto(*o, "cBenef", p.cBenef);
    Texto(*o, "EXTIPI", p.EXTIPI);
    Texto(*o, "CFOP", p.CFOP);
    Texto(*o, "uCom", p.uCom);
    Valor(*o, "qCom", p.qCom);
    Real(*o, "vUnCom", p.vUnCom);
    Valor(*o, "vProd", p.vProd);
    Texto(*o, "cEANTrib", p.cEANTrib);
    Texto(*o, "cBarraTrib", p.cBarraTrib);
    Texto(*o, "uTrib", p.uTrib);
    Valor(*o, "qTrib", p.qTrib);
    Real(*o, "vUnTrib", p.vUnTrib);
    Valor(*o, "vFrete", p.vFrete);
    Valor(*o, "vSeg", p.vSeg);
    Valor(*o, "vDesc", p.vDesc);
    Valor(*o, "vOutro", p.vOutro);
    Texto(*o, "indTot", IndTotToText(p.IndTot));
    Texto(*o, "xPed", p.xPed);
    Texto(*o, "nItemPed", p.nItemPed);
    Texto(*o, "nRECOPI", p.nRECOPI);
    Texto(*o, "nFCI", p.nFCI);
    Texto(*o, "indBemMovelUsado", dfe::IndicadorExParaTexto(p.indBemMovelUsado));

    if (p.CredPresumido.Count() > 0) {
      auto lista = NovaLista();
      for (const TCredPresumidoCollectionItem* c : p.CredPresumido) {
        auto el = Novo();
        Texto(*el, "cCredPresumido", c->cCredPresumido);
        Real(*el, "pCredPresumido", c->pCredPresumido);
        Real(*el, "vCredPresumido", c->vCredPresumido);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "gCred", std::move(lista));
    }
    if (p.NVE.Count() > 0) {
      auto lista = NovaLista();
      for (const TNVECollectionItem* n : p.NVE) {
        auto el = Novo();
        Texto(*el, "NVE", n->NVE);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "NVE", std::move(lista));
    }
    if (p.DI.Count() > 0) {
      auto lista = NovaLista();
      for (const TDICollectionItem* di : p.DI) lista->AddElementJSON(DI(*di));
      Lista(*o, "DI", std::move(lista));
    }
    if (p.detExport.Count() > 0) {
      auto lista = NovaLista();
      for (const TdetExportCollectionItem* d : p.detExport) {
        auto el = Novo();
        Texto(*el, "nDraw", d->nDraw);
        if (!d->nRE.empty() || !d->chNFe.empty() || Positivo(d->qExport)) {
          auto ind = Novo();
          Texto(*ind, "nRE", d->nRE);
          Texto(*ind, "chNFe", d->chNFe);
          Valor(*ind, "qExport", d->qExport);
          Grupo(*el, "exportInd", std::move(ind));
        }
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "detExport", std::move(lista));
    }
    if (p.rastro.Count() > 0) {
      auto lista = NovaLista();
      for (const TRastroCollectionItem* r : p.rastro) {
        auto el = Novo();
        Texto(*el, "nLote", r->nLote);
        Valor(*el, "qLote", r->qLote);
        Data(*el, "dFab", r->dFab);
        Data(*el, "dVal", r->dVal);
        Texto(*el, "cAgreg", r->cAgreg);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "rastro", std::move(lista));
    }
    if (NaoBranco(p.veicProd.chassi)) Grupo(*o, "veicProd", VeicProd(p.veicProd));
    if (p.med.Count() > 0) {  // the form carries one medicine: the first
      const TMedCollectionItem& m = *p.med[0];
      auto med = Novo();
      Texto(*med, "cProdANVISA", m.cProdANVISA);
      Texto(*med, "xMotivoIsencao", m.xMotivoIsencao);
      Texto(*med, "nLote", m.nLote);
      Valor(*med, "qLote", m.qLote);
      Data(*med, "dFab", m.dFab);
      Data(*med, "dVal", m.dVal);
      Valor(*med, "vPMC", m.vPMC);
      Grupo(*o, "med", std::move(med));
    }
    if (p.arma.Count() > 0) {
      auto lista = NovaLista();
      for (const TArmaCollectionItem* a : p.arma) {
        auto el = Novo();
        Texto(*el, "tpArma", TpArmaToText(a->tpArma));
        Texto(*el, "nSerie", a->nSerie);
        Texto(*el, "nCano", a->nCano);
        Texto(*el, "descr", a->descr);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "arma", std::move(lista));
    }
    if (p.comb.cProdANP != 0) Grupo(*o, "comb", Comb(p.comb));
    return o;
  }

  static ObjPtr DI(const TDICollectionItem& di) {
    auto o = Novo();
    Texto(*o, "nDI", di.nDi);
    Data(*o, "dDI", di.dDi);
    Texto(*o, "xLocDesemb", di.xLocDesemb);
    Texto(*o, "UFDesemb", di.UFDesemb);
    Data(*o, "dDesemb", di.dDesemb);
    Texto(*o, "tpViaTransp", TpViaTranspToText(di.tpViaTransp));
    Valor(*o, "vAFRMM", di.vAFRMM);
    Texto(*o, "tpIntermedio", TpIntermedioToText(di.tpIntermedio));
    CNPJCPF(*o, di.CNPJ);
    Texto(*o, "UFTerceiro", di.UFTerceiro);
    Texto(*o, "cExportador", di.cExportador);
    if (di.adi.Count() > 0) {
      auto lista = NovaLista();
      for (const TAdiCollectionItem* a : di.adi) {
        auto el = Novo();
        Inteiro(*el, "nAdicao", a->nAdicao);
        Inteiro(*el, "nSeqAdic", a->nSeqAdi);
        Texto(*el, "cFabricante", a->cFabricante);
        Valor(*el, "vDescDI", a->vDescDI);
        Texto(*el, "nDraw", a->nDraw);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "adi", std::move(lista));
    }
    return o;
  }

  static ObjPtr VeicProd(const TveicProd& v) {
    auto o = Novo();
    Texto(*o, "tpOp", TpOPToText(v.tpOP));
    Texto(*o, "chassi", v.chassi);
    Texto(*o, "cCor", v.cCor);
    Texto(*o, "xCor", v.xCor);
    Texto(*o, "pot", v.pot);
    Texto(*o, "cilin", v.Cilin);
    Texto(*o, "pesoL", v.pesoL);
    Texto(*o, "pesoB", v.pesoB);
    Texto(*o, "nSerie", v.nSerie);
    Texto(*o, "tpComb", v.tpComb);
    Texto(*o, "nMotor", v.nMotor);
    Texto(*o, "CMT", v.CMT);
    Texto(*o, "dist", v.dist);
    Inteiro(*o, "anoMod", v.anoMod);
    Inteiro(*o, "anoFab", v.anoFab);
    Texto(*o, "tpPint", v.tpPint);
    Inteiro(*o, "tpVeic", v.tpVeic);
    Inteiro(*o, "espVeic", v.espVeic);
    Texto(*o, "VIN", v.VIN);
    Texto(*o, "condVeic", CondVeicToText(v.condVeic));
    Texto(*o, "cMod", v.cMod);
    Texto(*o, "cCorDENATRAN", v.cCorDENATRAN);
    Inteiro(*o, "lota", v.lota);
    Inteiro(*o, "tpRest", v.tpRest);
    return o;
  }

  // The consumption state goes as comb.UFCons and, with ICMSCons, again inside it.
  static ObjPtr Comb(const TComb& c) {
    auto o = Novo();
    Inteiro(*o, "cProdANP", c.cProdANP);
    Valor(*o, "qMixGN", c.pMixGN);
    Texto(*o, "descANP", c.descANP);
    Valor(*o, "pGLP", c.pGLP);
    Valor(*o, "pGNn", c.pGNn);
    Valor(*o, "pGNi", c.pGNi);
    Valor(*o, "vPart", c.vPart);
    Texto(*o, "CODIF", c.CODIF);
    Valor(*o, "qTemp", c.qTemp);
    Texto(*o, "UFCons", c.UFcons);
    Valor(*o, "pBio", c.pBio);
    if (NaoZero(c.CIDE.qBCProd)) {
      auto g = Novo();
      Valor(*g, "qBCProd", c.CIDE.qBCProd);
      Valor(*g, "vAliqProd", c.CIDE.vAliqProd);
      Valor(*g, "vCIDE", c.CIDE.vCIDE);
      Grupo(*o, "CIDE", std::move(g));
    }
    if (c.encerrante.nBico != 0) {
      auto g = Novo();
      Inteiro(*g, "nBico", c.encerrante.nBico);
      Inteiro(*g, "nBomba", c.encerrante.nBomba);
      Inteiro(*g, "nTanque", c.encerrante.nTanque);
      Valor(*g, "vEncIni", c.encerrante.vEncIni);
      Valor(*g, "vEncFin", c.encerrante.vEncFin);
      Grupo(*o, "encerrante", std::move(g));
    }
    if (c.origComb.Count() > 0) {
      auto lista = NovaLista();
      for (const TorigCombCollectionItem* orig : c.origComb) {
        auto el = Novo();
        Texto(*el, "indImport", IndImportToText(orig->indImport));
        Inteiro(*el, "cUFOrig", orig->cUFOrig);
        Valor(*el, "pOrig", orig->pOrig);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "origComb", std::move(lista));
    }
    if (NaoZero(c.ICMS.vBCICMS)) {
      auto g = Novo();
      Valor(*g, "vBCICMS", c.ICMS.vBCICMS);
      Valor(*g, "vICMS", c.ICMS.vICMS);
      Valor(*g, "vBCICMSST", c.ICMS.vBCICMSST);
      Valor(*g, "vICMSST", c.ICMS.vICMSST);
      Grupo(*o, "ICMSComb", std::move(g));
    }
    if (NaoZero(c.ICMSInter.vBCICMSSTDest)) {
      auto g = Novo();
      Valor(*g, "vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest);
      Valor(*g, "vICMSSTDest", c.ICMSInter.vICMSSTDest);
      Grupo(*o, "ICMSInter", std::move(g));
    }
    if (NaoZero(c.ICMSCons.vBCICMSSTCons)) {
      auto g = Novo();
      Valor(*g, "vBCICMSSTCons", c.ICMSCons.vBCICMSSTCons);
      Valor(*g, "vICMSSTCons", c.ICMSCons.vICMSSTCons);
      Texto(*g, "UFCons", c.ICMSCons.UFcons);
      Grupo(*o, "ICMSCons", std::move(g));
    }
    return o;
  }

  // ---- Item taxes -------------------------------------------------------------------------

  ObjPtr Imposto(const TImposto& imp) {
    auto o = Novo();
    Valor(*o, "vTotTrib", imp.vTotTrib);
    if (imp.ICMS.CST != TCSTIcms::cstVazio || imp.ICMS.CSOSN != TCSOSNIcms::csosnVazio) {
      auto icms = Novo();
      std::string nome;
      ObjPtr g = ICMS(imp.ICMS, nome);
      Grupo(*icms, nome, std::move(g));
      Grupo(*o, "ICMS", std::move(icms));
    }
    if (NaoZero(imp.ICMSUFDest.vBCUFDest)) {
      const TICMSUFDest& d = imp.ICMSUFDest;
      auto g = Novo();
      Valor(*g, "vBCUFDest", d.vBCUFDest);
      Valor(*g, "vBCFCPUFDest", d.vBCFCPUFDest);
      Valor(*g, "pFCPUFDest", d.pFCPUFDest);
      Valor(*g, "pICMSUFDest", d.pICMSUFDest);
      Valor(*g, "pICMSInter", d.pICMSInter);
      Valor(*g, "pICMSInterPart", d.pICMSInterPart);
      Valor(*g, "vFCPUFDest", d.vFCPUFDest);
      Valor(*g, "vICMSUFDest", d.vICMSUFDest);
      Valor(*g, "vICMSUFRemet", d.vICMSUFRemet);
      Grupo(*o, "ICMSUFDest", std::move(g));
    }
    Grupo(*o, "IPI", IPI(imp.IPI));
    if (NaoZero(imp.II.vBc)) {
      auto g = Novo();
      Valor(*g, "vBC", imp.II.vBc);
      Valor(*g, "vDespAdu", imp.II.vDespAdu);
      Valor(*g, "vII", imp.II.vII);
      Valor(*g, "vIOF", imp.II.vIOF);
      Grupo(*o, "II", std::move(g));
    }
    Grupo(*o, "PIS", PIS(imp.PIS));
    if (NaoZero(imp.PISST.vBc) || NaoZero(imp.PISST.qBCProd)) {
      const TPISST& st = imp.PISST;
      auto g = Novo();
      if (Positivo(st.vBc + st.pPis)) {
        Valor(*g, "vBC", st.vBc);
        Valor(*g, "pPIS", st.pPis);
      } else {
        Valor(*g, "qBCProd", st.qBCProd);
        Valor(*g, "vAliqProd", st.vAliqProd);
      }
      Valor(*g, "vPIS", st.vPIS);
      if (st.indSomaPISST != TIndSomaPISST::ispNenhum) Texto(*g, "indSomaPISST", IndSomaPISSTToText(st.indSomaPISST));
      Grupo(*o, "PISST", std::move(g));
    }
    Grupo(*o, "COFINS", COFINS(imp.COFINS));
    if (NaoZero(imp.COFINSST.vBC) || NaoZero(imp.COFINSST.qBCProd)) {
      const TCOFINSST& st = imp.COFINSST;
      auto g = Novo();
      if (Positivo(st.vBC + st.pCOFINS)) {
        Valor(*g, "vBC", st.vBC);
        Valor(*g, "pCOFINS", st.pCOFINS);
      } else {
        Valor(*g, "qBCProd", st.qBCProd);
        Valor(*g, "vAliqProd", st.vAliqProd);
      }
      Valor(*g, "vCOFINS", st.vCOFINS);
      if (st.indSomaCOFINSST != TIndSomaCOFINSST::iscNenhum)
        Texto(*g, "indSomaCOFINSST", IndSomaCOFINSSTToText(st.indSomaCOFINSST));
      Grupo(*o, "COFINSST", std::move(g));
    }
    if (NaoZero(imp.ISSQN.vBC)) Grupo(*o, "ISSQN", ISSQN(imp.ISSQN));
    if (imp.ISel.vBCIS != 0) {
      const TgIS& is = imp.ISel;
      auto g = Novo();
      Texto(*g, "CSTIS", is.CSTIS);
      Texto(*g, "cClassTribIS", is.cClassTribIS);
      Real(*g, "vBCIS", is.vBCIS);
      Real(*g, "pIS", is.pIS);
      Real(*g, "pISEspec", is.pISEspec);
      Texto(*g, "uTrib", is.uTrib);
      Real(*g, "qTrib", is.qTrib);
      Real(*g, "vIS", is.vIS);
      Grupo(*o, "IS", std::move(g));
    }
    if (imp.IBSCBS.CST != TCSTIBSCBS::cstNenhum) Grupo(*o, "IBSCBS", IBSCBS(imp.IBSCBS));
    return o;
  }

  // The ST block and the FCP variants, each in the order of the layout.
  static void BlocoST(Obj& g, const TICMS& i) {
    Texto(g, "modBCST", ModBCSTToText(i.modBCST));
    Valor(g, "pMVAST", i.pMVAST);
    Valor(g, "pRedBCST", i.pRedBCST);
    Valor(g, "vBCST", i.vBCST);
    Valor(g, "pICMSST", i.pICMSST);
    Valor(g, "vICMSST", i.vICMSST);
  }
  static void FCP(Obj& g, const TICMS& i) {
    Valor(g, "vBCFCP", i.vBCFCP);
    Valor(g, "pFCP", i.pFCP);
    Valor(g, "vFCP", i.vFCP);
  }
  static void FCPST(Obj& g, const TICMS& i) {
    Valor(g, "vBCFCPST", i.vBCFCPST);
    Valor(g, "pFCPST", i.pFCPST);
    Valor(g, "vFCPST", i.vFCPST);
  }
  static void FCPSTRetido(Obj& g, const TICMS& i) {
    Valor(g, "vBCFCPSTRet", i.vBCFCPSTRet);
    Valor(g, "pFCPSTRet", i.pFCPSTRet);
    Valor(g, "vFCPSTRet", i.vFCPSTRet);
  }
  static void Desoneracao(Obj& g, const TICMS& i) {
    Valor(g, "vICMSDeson", i.vICMSDeson);
    Texto(g, "motDesICMS", MotDesICMSToText(i.motDesICMS));
    Texto(g, "indDeduzDeson", dfe::IndicadorExParaTexto(i.indDeduzDeson));
  }
  static void DesoneracaoST(Obj& g, const TICMS& i) {
    Valor(g, "vICMSSTDeson", i.vICMSSTDeson);
    Texto(g, "motDesICMSST", MotDesICMSToText(i.motDesICMSST));
  }
  static void Efetivo(Obj& g, const TICMS& i) {
    Valor(g, "pRedBCEfet", i.pRedBCEfet);
    Valor(g, "vBCEfet", i.vBCEfet);
    Valor(g, "pICMSEfet", i.pICMSEfet);
    Valor(g, "vICMSEfet", i.vICMSEfet);
  }
  static void STRetido(Obj& g, const TICMS& i) {
    Valor(g, "vBCSTRet", i.vBCSTRet);
    Valor(g, "pST", i.pST);
    Valor(g, "vICMSSubstituto", i.vICMSSubstituto);
    Valor(g, "vICMSSTRet", i.vICMSSTRet);
  }
  static bool AlgumFCPST(const TICMS& i) {
    return Positivo(i.vBCFCPST) || Positivo(i.pFCPST) || Positivo(i.vFCPST);
  }
  static bool AlgumFCPSTRetido(const TICMS& i) {
    return Positivo(i.vBCFCPSTRet) || Positivo(i.pFCPSTRet) || Positivo(i.vFCPSTRet);
  }
  static bool AlgumSTRetido(const TICMS& i) {
    return Positivo(i.vBCSTRet) || Positivo(i.pST) || Positivo(i.vICMSSubstituto) || Positivo(i.vICMSSTRet);
  }
  static bool AlgumEfetivo(const TICMS& i) {
    return Positivo(i.pRedBCEfet) || Positivo(i.vBCEfet) || Positivo(i.pICMSEfet) || Positivo(i.vICMSEfet);
  }
  static void BaseEAliquota(Obj& g, const TICMS& i, bool reducao) {
    Texto(g, "modBC", ModBCToText(i.modBC));
    if (reducao) Valor(g, "pRedBC", i.pRedBC);
    Valor(g, "vBC", i.vBC);
    Valor(g, "pICMS", i.pICMS);
    Valor(g, "vICMS", i.vICMS);
  }

  // The ICMS group of the item and its name: by the monophasic CST whatever the regime, by the
  // CST under the regimes with CST, by the CSOSN under the Simples regimes; a situation without
  // a group of its own gives the empty name.
  ObjPtr ICMS(const TICMS& i, std::string& nome) {
    auto g = Novo();
    Texto(*g, "orig", dfe::OrigemMercadoriaParaTexto(i.orig));
    const bool monofasico = i.CST == TCSTIcms::cst02 || i.CST == TCSTIcms::cst15 || i.CST == TCSTIcms::cst53 ||
                            i.CST == TCSTIcms::cst61;
    const TqzdCRT crt = NFe.Emit.CRT;
    if (monofasico || crt == TqzdCRT::crtSimplesExcessoReceita || crt == TqzdCRT::crtRegimeNormal) {
      Texto(*g, "CST", dfe::CSTIcmsParaTag(i.CST));
      nome = GrupoPorCST(*g, i);
    } else {
      Texto(*g, "CSOSN", dfe::CSOSNIcmsParaTexto(i.CSOSN));
      nome = GrupoPorCSOSN(*g, i);
    }
    return g;
  }

  static std::string GrupoPorCST(Obj& g, const TICMS& i) {
    switch (i.CST) {
      case TCSTIcms::cst00:
        BaseEAliquota(g, i, false);
        if (Positivo(i.pFCP)) {
          Valor(g, "pFCP", i.pFCP);
          Valor(g, "vFCP", i.vFCP);
        }
        return "ICMS00";
      case TCSTIcms::cst10:
        BaseEAliquota(g, i, false);
        if (Positivo(i.vBCFCP)) FCP(g, i);
        BlocoST(g, i);
        if (Positivo(i.vBCFCPST)) FCPST(g, i);
        DesoneracaoST(g, i);
        return "ICMS10";
      case TCSTIcms::cst20:
        BaseEAliquota(g, i, true);
        if (Positivo(i.vBCFCP)) FCP(g, i);
        if (Positivo(i.vICMSDeson)) Desoneracao(g, i);
        return "ICMS20";
      case TCSTIcms::cst30:
        BlocoST(g, i);
        if (Positivo(i.vBCFCPST)) FCPST(g, i);
        if (Positivo(i.vICMSDeson)) Desoneracao(g, i);
        return "ICMS30";
      case TCSTIcms::cst40:
      case TCSTIcms::cst41:
      case TCSTIcms::cst50:
        Desoneracao(g, i);
        return "ICMS40";
      case TCSTIcms::cst51:
        Texto(g, "modBC", ModBCToText(i.modBC));
        Valor(g, "pRedBC", i.pRedBC);
        Texto(g, "cBenefRBC", i.cBenefRBC);
        Valor(g, "vBC", i.vBC);
        Valor(g, "pICMS", i.pICMS);
        Valor(g, "vICMSOp", i.vICMSOp);
        Valor(g, "pDif", i.pDif);
        Valor(g, "vICMSDif", i.vICMSDif);
        Valor(g, "vICMS", i.vICMS);
        if (Positivo(i.vBCFCP)) FCP(g, i);
        if (Positivo(i.pFCPDif)) {
          Valor(g, "pFCPDif", i.pFCPDif);
          Valor(g, "vFCPDif", i.vFCPDif);
          Valor(g, "vFCPEfet", i.vFCPEfet);
        }
        return "ICMS51";
      case TCSTIcms::cst60:
        if (Positivo(i.vBCSTRet)) STRetido(g, i);
        if (Positivo(i.vBCFCPSTRet)) FCPSTRetido(g, i);
        if (Positivo(i.pRedBCEfet)) Efetivo(g, i);
        return "ICMS60";
      case TCSTIcms::cst70:
        BaseEAliquota(g, i, true);
        if (Positivo(i.vBCFCP)) FCP(g, i);
        BlocoST(g, i);
        if (Positivo(i.vBCFCPST)) FCPST(g, i);
        if (Positivo(i.vICMSDeson)) Desoneracao(g, i);
        if (Positivo(i.vICMSSTDeson)) DesoneracaoST(g, i);
        return "ICMS70";
      case TCSTIcms::cst90:
        if (Positivo(i.vBC)) {
          BaseEAliquota(g, i, true);
          if (Positivo(i.vBCFCP)) FCP(g, i);
        }
        if (Positivo(i.vBCST)) {
          BlocoST(g, i);
          if (Positivo(i.vFCPST)) FCPST(g, i);
        }
        if (Positivo(i.vICMSDeson)) Desoneracao(g, i);
        if (Positivo(i.vICMSSTDeson)) DesoneracaoST(g, i);
        return "ICMS90";
      case TCSTIcms::cstPart10:
      case TCSTIcms::cstPart90:
        Texto(g, "modBC", ModBCToText(i.modBC));
        Valor(g, "vBC", i.vBC);
        Valor(g, "pRedBC", i.pRedBC);
        Valor(g, "pICMS", i.pICMS);
        Valor(g, "vICMS", i.vICMS);
        BlocoST(g, i);
        Valor(g, "pBCOp", i.pBCOp);
        Texto(g, "UFST", i.UFST);
        return "ICMSPart";
      case TCSTIcms::cstRep41:
      case TCSTIcms::cstRep60:
        STRetido(g, i);
        if (AlgumFCPSTRetido(i)) FCPSTRetido(g, i);
        Valor(g, "vBCSTDest", i.vBCSTDest);
        Valor(g, "vICMSSTDest", i.vICMSSTDest);
        if (AlgumEfetivo(i)) Efetivo(g, i);
        return "ICMSST";
      case TCSTIcms::cst02:
        Valor(g, "qBCMono", i.qBCMono);
        Valor(g, "adRemICMS", i.adRemICMS);
        Valor(g, "vICMSMono", i.vICMSMono);
        return "ICMS02";
      case TCSTIcms::cst15:
        Valor(g, "qBCMono", i.qBCMono);
        Valor(g, "adRemICMS", i.adRemICMS);
        Valor(g, "vICMSMono", i.vICMSMono);
        Valor(g, "qBCMonoReten", i.qBCMonoReten);
        Valor(g, "adRemICMSReten", i.adRemICMSReten);
        Valor(g, "vICMSMonoReten", i.vICMSMonoReten);
        if (Positivo(i.pRedAdRem)) {
          Valor(g, "pRedAdRem", i.pRedAdRem);
          Texto(g, "motRedAdRem", MotRedAdRemToText(i.motRedAdRem));
        }
        return "ICMS15";
      case TCSTIcms::cst53:
        Valor(g, "qBCMono", i.qBCMono);
        Valor(g, "adRemICMS", i.adRemICMS);
        Valor(g, "vICMSMonoOp", i.vICMSMonoOp);
        Valor(g, "pDif", i.pDif);
        Valor(g, "vICMSMonoDif", i.vICMSMonoDif);
        Valor(g, "vICMSMono", i.vICMSMono);
        return "ICMS53";
      case TCSTIcms::cst61:
        Valor(g, "qBCMonoRet", i.qBCMonoRet);
        Valor(g, "adRemICMSRet", i.adRemICMSRet);
        Valor(g, "vICMSMonoRet", i.vICMSMonoRet);
        return "ICMS61";
      default:
        return "";
    }
  }

  static std::string GrupoPorCSOSN(Obj& g, const TICMS& i) {
    switch (i.CSOSN) {
      case TCSOSNIcms::csosn101:
        Valor(g, "pCredSN", i.pCredSN);
        Valor(g, "vCredICMSSN", i.vCredICMSSN);
        return "ICMSSN101";
      case TCSOSNIcms::csosn102:
      case TCSOSNIcms::csosn103:
      case TCSOSNIcms::csosn300:
      case TCSOSNIcms::csosn400:
        return "ICMSSN102";
      case TCSOSNIcms::csosn201:
        BlocoST(g, i);
        if (AlgumFCPST(i)) FCPST(g, i);
        Valor(g, "pCredSN", i.pCredSN);
        Valor(g, "vCredICMSSN", i.vCredICMSSN);
        return "ICMSSN201";
      case TCSOSNIcms::csosn202:
      case TCSOSNIcms::csosn203:
        BlocoST(g, i);
        if (AlgumFCPST(i)) FCPST(g, i);
        return "ICMSSN202";
      case TCSOSNIcms::csosn500:
        if (AlgumSTRetido(i)) STRetido(g, i);
        if (AlgumFCPSTRetido(i)) FCPSTRetido(g, i);
        if (AlgumEfetivo(i)) Efetivo(g, i);
        return "ICMSSN500";
      case TCSOSNIcms::csosn900:
        if (Positivo(i.vBC) || Positivo(i.vICMS)) {
          Texto(g, "modBC", ModBCToText(i.modBC));
          Valor(g, "vBC", i.vBC);
          Valor(g, "pRedBC", i.pRedBC);
          Valor(g, "pICMS", i.pICMS);
          Valor(g, "vICMS", i.vICMS);
        }
        if (Positivo(i.vBCST) || Positivo(i.vICMSST)) BlocoST(g, i);
        if (AlgumFCPST(i)) FCPST(g, i);
        if (Positivo(i.pCredSN)) {
          Valor(g, "pCredSN", i.pCredSN);
          Valor(g, "vCredICMSSN", i.vCredICMSSN);
        }
        return "ICMSSN900";
      default:
        return "";
    }
  }

  static ObjPtr IPI(const TIPI& ipi) {
    auto o = Novo();
    Texto(*o, "CNPJProd", ipi.CNPJProd);
    Texto(*o, "cSelo", ipi.cSelo);
    Inteiro(*o, "qSelo", ipi.qSelo);
    Texto(*o, "cEnq", ipi.cEnq);
    switch (ipi.CST) {
      case TqzdCstIpi::ipi00:
      case TqzdCstIpi::ipi49:
      case TqzdCstIpi::ipi50:
      case TqzdCstIpi::ipi99: {
        auto g = Novo();
        Texto(*g, "CST", CSTIPIToText(ipi.CST));
        if (Positivo(ipi.qUnid + ipi.vUnid)) {
          Valor(*g, "qUnid", ipi.qUnid);
          Valor(*g, "vUnid", ipi.vUnid);
        } else {
          Valor(*g, "vBC", ipi.vBC);
          Valor(*g, "pIPI", ipi.pIPI);
        }
        Valor(*g, "vIPI", ipi.vIPI);
        Grupo(*o, "IPITrib", std::move(g));
        break;
      }
      default: {
        auto g = Novo();
        Texto(*g, "CST", CSTIPIToText(ipi.CST));
        Grupo(*o, "IPINT", std::move(g));
        break;
      }
    }
    return o;
  }

  // PIS and COFINS share the choice of their sub-group by the CST; the "other" situations
  // write the base and rate when the base is positive and the quantity, rate per unit and
  // value when the value is positive (CST 50 of PIS always writes base, rate and value).
  static ObjPtr PIS(const TPIS& pis) {
    auto o = Novo();
    auto g = Novo();
    Texto(*g, "CST", dfe::CSTPisParaTexto(pis.CST));
    const char* nome = "PISOutr";
    switch (pis.CST) {
      case TCSTPis::pis01:
      case TCSTPis::pis02:
        nome = "PISAliq";
        Valor(*g, "vBC", pis.vBC);
        Valor(*g, "pPIS", pis.pPIS);
        Valor(*g, "vPIS", pis.vPIS);
        break;
      case TCSTPis::pis03:
        nome = "PISQtde";
        Valor(*g, "qBCProd", pis.qBCProd);
        Valor(*g, "vAliqProd", pis.vAliqProd);
        Valor(*g, "vPIS", pis.vPIS);
        break;
      case TCSTPis::pis04:
      case TCSTPis::pis05:
      case TCSTPis::pis06:
      case TCSTPis::pis07:
      case TCSTPis::pis08:
      case TCSTPis::pis09:
        nome = "PISNT";
        break;
      case TCSTPis::pis50:
        Valor(*g, "vBC", pis.vBC);
        Valor(*g, "pPIS", pis.pPIS);
        Valor(*g, "vPIS", pis.vPIS);
        break;
      default:
        if (Positivo(pis.vBC)) {
          Valor(*g, "vBC", pis.vBC);
          Valor(*g, "pPIS", pis.pPIS);
        }
        if (Positivo(pis.vPIS)) {
          Valor(*g, "qBCProd", pis.qBCProd);
          Valor(*g, "vAliqProd", pis.vAliqProd);
          Valor(*g, "vPIS", pis.vPIS);
        }
        break;
    }
    Grupo(*o, nome, std::move(g));
    return o;
  }

  static ObjPtr COFINS(const TCOFINS& cofins) {
    auto o = Novo();
    auto g = Novo();
    Texto(*g, "CST", dfe::CSTCofinsParaTexto(cofins.CST));
    const char* nome = "COFINSOutr";
    switch (cofins.CST) {
      case TCSTCofins::cof01:
      case TCSTCofins::cof02:
        nome = "COFINSAliq";
        Valor(*g, "vBC", cofins.vBC);
        Valor(*g, "pCOFINS", cofins.pCOFINS);
        Valor(*g, "vCOFINS", cofins.vCOFINS);
        break;
      case TCSTCofins::cof03:
        nome = "COFINSQtde";
        Valor(*g, "qBCProd", cofins.qBCProd);
        Valor(*g, "vAliqProd", cofins.vAliqProd);
        Valor(*g, "vCOFINS", cofins.vCOFINS);
        break;
      case TCSTCofins::cof04:
      case TCSTCofins::cof05:
      case TCSTCofins::cof06:
      case TCSTCofins::cof07:
      case TCSTCofins::cof08:
      case TCSTCofins::cof09:
        nome = "COFINSNT";
        break;
      default:
        if (Positivo(cofins.vBC)) {
          Valor(*g, "vBC", cofins.vBC);
          Valor(*g, "pCOFINS", cofins.pCOFINS);
        }
        if (Positivo(cofins.vCOFINS)) {
          Valor(*g, "qBCProd", cofins.qBCProd);
          Valor(*g, "vAliqProd", cofins.vAliqProd);
          Valor(*g, "vCOFINS", cofins.vCOFINS);
        }
        break;
    }
    Grupo(*o, nome, std::move(g));
    return o;
  }

  static ObjPtr ISSQN(const TISSQN& iss) {
    auto o = Novo();
    Valor(*o, "vBC", iss.vBC);
    Valor(*o, "vAliq", iss.vAliq);
    Valor(*o, "vISSQN", iss.vISSQN);
    Inteiro(*o, "cMunFG", iss.cMunFG);
    Texto(*o, "cListServ", iss.cListServ);
    Texto(*o, "cSitTrib", CSitTribISSQNToText(iss.cSitTrib));
    Valor(*o, "vDeducao", iss.vDeducao);
    Valor(*o, "vOutro", iss.vOutro);
    Valor(*o, "vDescIncond", iss.vDescIncond);
    Valor(*o, "vDescCond", iss.vDescCond);
    Valor(*o, "vISSRet", iss.vISSRet);
    Texto(*o, "indISS", IndISSToText(iss.indISS));
    Texto(*o, "cServico", iss.cServico);
    Inteiro(*o, "cMun", iss.cMun);
    Inteiro(*o, "cPais", iss.cPais);
    Texto(*o, "nProcesso", iss.nProcesso);
    Texto(*o, "indIncentivo", dfe::IndIncentivoParaTexto(iss.indIncentivo));
    return o;
  }

  ObjPtr IBSCBS(const TIBSCBS& t) {
    auto o = Novo();
    Texto(*o, "CST", dfe::CSTIBSCBSParaTexto(t.CST));
    Texto(*o, "cClassTrib", t.cClassTrib);
    const bool nfe55 = NFe.Ide.modelo == 55;
    switch (t.CST) {
      case TCSTIBSCBS::cst000:
      case TCSTIBSCBS::cst200:
      case TCSTIBSCBS::cst220:
      case TCSTIBSCBS::cst510:
        if (t.gIBSCBS.vBC != 0) Grupo(*o, "gIBSCBS", GIBSCBS(t.gIBSCBS));
        break;
      case TCSTIBSCBS::cst550:
        if (nfe55 && t.gIBSCBS.vBC != 0) Grupo(*o, "gIBSCBS", GIBSCBS(t.gIBSCBS));
        break;
      case TCSTIBSCBS::cst620:
        if (ObjPtr mono = GIBSCBSMono(t.gIBSCBSMono)) Grupo(*o, "gIBSCBSMono", std::move(mono));
        break;
      case TCSTIBSCBS::cst800:
        if (nfe55 && (t.gTransfCred.vIBS != 0 || t.gTransfCred.vCBS != 0)) {
          auto g = Novo();
          Real(*g, "vIBS", t.gTransfCred.vIBS);
          Real(*g, "vCBS", t.gTransfCred.vCBS);
          Grupo(*o, "gTransfCred", std::move(g));
        }
        break;
      case TCSTIBSCBS::cst810:
        if (nfe55 && t.gCredPresIBSZFM.tpCredPresIBSZFM != TTpCredPresIBSZFM::tcpNenhum &&
            t.gCredPresIBSZFM.vCredPresIBSZFM != 0) {
          auto g = Novo();
          Texto(*g, "tpCredPresIBSZFM", TpCredPresIBSZFMToText(t.gCredPresIBSZFM.tpCredPresIBSZFM));
          Real(*g, "vCredPresIBSZFM", t.gCredPresIBSZFM.vCredPresIBSZFM);
          Grupo(*o, "gCredPresIBSZFM", std::move(g));
        }
        break;
      default:
        break;
    }
    return o;
  }

  // Deferral, returned tax and reduced rate, between the rate and the value of each tax.
  static void DifDevRed(Obj& o, const TgDif& dif, const TgDevTrib& dev, const TgRed& red) {
    if (dif.pDif != 0) {
      auto g = Novo();
      Real(*g, "pDif", dif.pDif);
      Real(*g, "vDif", dif.vDif);
      Grupo(o, "gDif", std::move(g));
    }
    if (dev.vDevTrib != 0) {
      auto g = Novo();
      Real(*g, "vDevTrib", dev.vDevTrib);
      Grupo(o, "gDevTrib", std::move(g));
    }
    if (red.pRedAliq != 0) {
      auto g = Novo();
      Real(*g, "pRedAliq", red.pRedAliq);
      Real(*g, "pAliqEfet", red.pAliqEfet);
      Grupo(o, "gRed", std::move(g));
    }
  }

  static ObjPtr GIBSCBS(const TgIBSCBS& t) {
    auto o = Novo();
    Real(*o, "vBC", t.vBC);
    Real(*o, "vIBS", t.vIBS);
    if (t.gIBSUF.pIBSUF != 0) {
      auto g = Novo();
      Real(*g, "pIBSUF", t.gIBSUF.pIBSUF);
      DifDevRed(*g, t.gIBSUF.gDif, t.gIBSUF.gDevTrib, t.gIBSUF.gRed);
      Real(*g, "vIBSUF", t.gIBSUF.vIBSUF);
      Grupo(*o, "gIBSUF", std::move(g));
    }
    if (t.gIBSMun.pIBSMun != 0) {
      auto g = Novo();
      Real(*g, "pIBSMun", t.gIBSMun.pIBSMun);
      DifDevRed(*g, t.gIBSMun.gDif, t.gIBSMun.gDevTrib, t.gIBSMun.gRed);
      Real(*g, "vIBSMun", t.gIBSMun.vIBSMun);
      Grupo(*o, "gIBSMun", std::move(g));
    }
    if (t.gCBS.pCBS != 0) {
      auto g = Novo();
      Real(*g, "pCBS", t.gCBS.pCBS);
      DifDevRed(*g, t.gCBS.gDif, t.gCBS.gDevTrib, t.gCBS.gRed);
      Real(*g, "vCBS", t.gCBS.vCBS);
      Grupo(*o, "gCBS", std::move(g));
    }
    const TgTribRegular& r = t.gTribRegular;
    if (r.CSTReg != TCSTIBSCBS::cstNenhum) {
      auto g = Novo();
      Texto(*g, "CSTReg", dfe::CSTIBSCBSParaTexto(r.CSTReg));
      Texto(*g, "cClassTribReg", r.cClassTribReg);
      Real(*g, "pAliqEfetRegIBSUF", r.pAliqEfetRegIBSUF);
      Real(*g, "vTribRegIBSUF", r.vTribRegIBSUF);
      Real(*g, "pAliqEfetRegIBSMun", r.pAliqEfetRegIBSMun);
      Real(*g, "vTribRegIBSMun", r.vTribRegIBSMun);
      Real(*g, "pAliqEfetRegCBS", r.pAliqEfetRegCBS);
      Real(*g, "vTribRegCBS", r.vTribRegCBS);
      Grupo(*o, "gTribRegular", std::move(g));
    }
    const TgTribCompraGov& c = t.gTribCompraGov;
    if (c.pAliqIBSUF != 0) {
      auto g = Novo();
      Real(*g, "pAliqIBSUF", c.pAliqIBSUF);
      Real(*g, "vTribIBSUF", c.vTribIBSUF);
      Real(*g, "pAliqIBSMun", c.pAliqIBSMun);
      Real(*g, "vTribIBSMun", c.vTribIBSMun);
      Real(*g, "pAliqCBS", c.pAliqCBS);
      Real(*g, "vTribCBS", c.vTribCBS);
      Grupo(*o, "gTribCompraGov", std::move(g));
    }
    return o;
  }

  // None when neither a total nor a sub-group has a positive value.
  static ObjPtr GIBSCBSMono(const TgIBSCBSMono& m) {
    auto o = Novo();
    const TgMonoPadrao& p = m.gMonoPadrao;
    const bool padrao = p.adRemIBS > 0 || p.adRemCBS > 0 || p.vIBSMono > 0 || p.vCBSMono > 0;
    const TgMonoReten& rt = m.gMonoReten;
    const bool reten = rt.adRemIBSReten > 0 || rt.vIBSMonoReten > 0 || rt.adRemCBSReten > 0 || rt.vCBSMonoReten > 0;
    const TgMonoRet& r = m.gMonoRet;
    const bool ret = r.adRemIBSRet > 0 || r.vIBSMonoRet > 0 || r.adRemCBSRet > 0 || r.vCBSMonoRet > 0;
    const TgMonoDif& d = m.gMonoDif;
    const bool dif = d.pDifIBS > 0 || d.vIBSMonoDif > 0 || d.pDifCBS > 0 || d.vCBSMonoDif > 0;
    if (!(padrao || reten || ret || dif || m.vTotIBSMonoItem > 0 || m.vTotCBSMonoItem > 0)) return nullptr;
    if (padrao) {
      auto g = Novo();
      Real(*g, "qBCMono", p.qBCMono);
      Real(*g, "adRemIBS", p.adRemIBS);
      Real(*g, "adRemCBS", p.adRemCBS);
      Real(*g, "vIBSMono", p.vIBSMono);
      Real(*g, "vCBSMono", p.vCBSMono);
      Grupo(*o, "gMonoPadrao", std::move(g));
    }
    if (reten) {
      auto g = Novo();
      Real(*g, "qBCMonoReten", rt.qBCMonoReten);
      Real(*g, "adRemIBSReten", rt.adRemIBSReten);
      Real(*g, "vIBSMonoReten", rt.vIBSMonoReten);
      Real(*g, "adRemCBSReten", rt.adRemCBSReten);
      Real(*g, "vCBSMonoReten", rt.vCBSMonoReten);
      Grupo(*o, "gMonoReten", std::move(g));
    }
    if (ret) {
      auto g = Novo();
      Real(*g, "qBCMonoRet", r.qBCMonoRet);
      Real(*g, "adRemIBSRet", r.adRemIBSRet);
      Real(*g, "vIBSMonoRet", r.vIBSMonoRet);
      Real(*g, "adRemCBSRet", r.adRemCBSRet);
      Real(*g, "vCBSMonoRet", r.vCBSMonoRet);
      Grupo(*o, "gMonoRet", std::move(g));
    }
    if (dif) {
      auto g = Novo();
      Real(*g, "pDifIBS", d.pDifIBS);
      Real(*g, "vIBSMonoDif", d.vIBSMonoDif);
      Real(*g, "pDifCBS", d.pDifCBS);
      Real(*g, "vCBSMonoDif", d.vCBSMonoDif);
      Grupo(*o, "gMonoDif", std::move(g));
    }
    Real(*o, "vTotIBSMonoItem", m.vTotIBSMonoItem);
    Real(*o, "vTotCBSMonoItem", m.vTotCBSMonoItem);
    return o;
  }

  // ---- Totals -----------------------------------------------------------------------------

  ObjPtr Total() {
    const TTotal& t = NFe.Total;
    auto o = Novo();
    if (NaoZero(t.ICMSTot.vNF)) Grupo(*o, "ICMSTot", ICMSTot(t.ICMSTot));
    if (NaoZero(t.ISSQNtot.vServ)) {
      const TISSQNtot& s = t.ISSQNtot;
      auto g = Novo();
      Valor(*g, "vServ", s.vServ);
      Valor(*g, "vBC", s.vBC);
      Valor(*g, "vISS", s.vISS);
      Valor(*g, "vPIS", s.vPIS);
      Valor(*g, "vCOFINS", s.vCOFINS);
      Data(*g, "dCompet", s.dCompet);
      Valor(*g, "vDeducao", s.vDeducao);
      Valor(*g, "vOutro", s.vOutro);
      Valor(*g, "vDescIncond", s.vDescIncond);
      Valor(*g, "vDescCond", s.vDescCond);
      Valor(*g, "vISSRet", s.vISSRet);
      if (s.cRegTrib != TRegTribISSQN::RTISSNenhum) Texto(*g, "cRegTrib", dfe::RegTribISSQNParaTexto(s.cRegTrib));
      Grupo(*o, "ISSQNtot", std::move(g));
    }
    if (NaoZero(t.retTrib.vRetPIS)) {
      const TretTrib& r = t.retTrib;
      auto g = Novo();
      Valor(*g, "vRetPIS", r.vRetPIS);
      Valor(*g, "vRetCOFINS", r.vRetCOFINS);
      Valor(*g, "vRetCSLL", r.vRetCSLL);
      Valor(*g, "vBCIRRF", r.vBCIRRF);
      Valor(*g, "vIRRF", r.vIRRF);
      Valor(*g, "vBCRetPrev", r.vBCRetPrev);
      Valor(*g, "vRetPrev", r.vRetPrev);
      Grupo(*o, "retTrib", std::move(g));
    }
    if (t.ISTot.vIS != 0) {
      auto g = Novo();
      Real(*g, "vIS", t.ISTot.vIS);
      Grupo(*o, "ISTot", std::move(g));
    }
    if (t.IBSCBSTot.vBCIBSCBS != 0) Grupo(*o, "IBSCBSTot", IBSCBSTot(t.IBSCBSTot));
    Real(*o, "vNFTot", t.vNFTot);
    return o;
  }

  static ObjPtr ICMSTot(const TICMSTot& t) {
    auto o = Novo();
    Valor(*o, "vBC", t.vBC);
    Valor(*o, "vICMS", t.vICMS);
    Valor(*o, "vICMSDeson", t.vICMSDeson);
    Valor(*o, "vFCPUFDest", t.vFCPUFDest);
    Valor(*o, "vICMSUFDest", t.vICMSUFDest);
    Valor(*o, "vICMSUFRemet", t.vICMSUFRemet);
    Valor(*o, "vFCP", t.vFCP);
    Valor(*o, "vBCST", t.vBCST);
    Valor(*o, "vST", t.vST);
    Valor(*o, "vFCPST", t.vFCPST);
    Valor(*o, "vFCPSTRet", t.vFCPSTRet);
    Valor(*o, "qBCMono", t.qBCMono);
    Valor(*o, "vICMSMono", t.vICMSMono);
    Valor(*o, "qBCMonoReten", t.qBCMonoReten);
    Valor(*o, "vICMSMonoReten", t.vICMSMonoReten);
    Valor(*o, "qBCMonoRet", t.qBCMonoRet);
    Valor(*o, "vICMSMonoRet", t.vICMSMonoRet);
    Valor(*o, "vProd", t.vProd);
    Valor(*o, "vFrete", t.vFrete);
    Valor(*o, "vSeg", t.vSeg);
    Valor(*o, "vDesc", t.vDesc);
    Valor(*o, "vII", t.vII);
    Valor(*o, "vIPI", t.vIPI);
    Valor(*o, "vIPIDevol", t.vIPIDevol);
    Valor(*o, "vPIS", t.vPIS);
    Valor(*o, "vCOFINS", t.vCOFINS);
    Valor(*o, "vOutro", t.vOutro);
    Valor(*o, "vNF", t.vNF);
    Valor(*o, "vTotTrib", t.vTotTrib);
    return o;
  }

  static ObjPtr IBSCBSTot(const TIBSCBSTot& t) {
    auto o = Novo();
    Real(*o, "vBCIBSCBS", t.vBCIBSCBS);
    if (t.gIBS.vIBS != 0) {
      auto ibs = Novo();
      if (t.gIBS.gIBSUFTot.vIBSUF != 0) {
        auto g = Novo();
        Real(*g, "vDif", t.gIBS.gIBSUFTot.vDif);
        Real(*g, "vDevTrib", t.gIBS.gIBSUFTot.vDevTrib);
        Real(*g, "vIBSUF", t.gIBS.gIBSUFTot.vIBSUF);
        Grupo(*ibs, "gIBSUFTot", std::move(g));
      }
      if (t.gIBS.gIBSMunTot.vIBSMun != 0) {
        auto g = Novo();
        Real(*g, "vDif", t.gIBS.gIBSMunTot.vDif);
        Real(*g, "vDevTrib", t.gIBS.gIBSMunTot.vDevTrib);
        Real(*g, "vIBSMun", t.gIBS.gIBSMunTot.vIBSMun);
        Grupo(*ibs, "gIBSMunTot", std::move(g));
      }
      Real(*ibs, "vIBS", t.gIBS.vIBS);
      Real(*ibs, "vCredPres", t.gIBS.vCredPres);
      Real(*ibs, "vCredPresCondSus", t.gIBS.vCredPresCondSus);
      Grupo(*o, "gIBS", std::move(ibs));
    }
    if (t.gCBS.vCBS != 0) {
      auto g = Novo();
      Real(*g, "vDif", t.gCBS.vDif);
      Real(*g, "vDevTrib", t.gCBS.vDevTrib);
      Real(*g, "vCBS", t.gCBS.vCBS);
      Real(*g, "vCredPres", t.gCBS.vCredPres);
      Real(*g, "vCredPresCondSus", t.gCBS.vCredPresCondSus);
      Grupo(*o, "gCBS", std::move(g));
    }
    if (t.gMono.vIBSMono != 0 || t.gMono.vCBSMono != 0) {
      auto g = Novo();
      Real(*g, "vIBSMono", t.gMono.vIBSMono);
      Real(*g, "vCBSMono", t.gMono.vCBSMono);
      Real(*g, "vIBSMonoReten", t.gMono.vIBSMonoReten);
      Real(*g, "vCBSMonoReten", t.gMono.vCBSMonoReten);
      Real(*g, "vIBSMonoRet", t.gMono.vIBSMonoRet);
      Real(*g, "vCBSMonoRet", t.gMono.vCBSMonoRet);
      Grupo(*o, "gMono", std::move(g));
    }
    return o;
  }

  // ---- Transport, billing and payment ------------------------------------------------------

  static ObjPtr Veiculo(const TVeiculo& v) {
    auto o = Novo();
    Texto(*o, "placa", v.placa);
    Texto(*o, "UF", v.UF);
    Texto(*o, "RNTC", v.RNTC);
    return o;
  }

  ObjPtr Transp() {
    const TTransp& t = NFe.Transp;
    auto o = Novo();
    Texto(*o, "modFrete", ModFreteToText(t.modFrete));
    if (NaoBranco(t.Transporta.CNPJCPF) || NaoBranco(t.Transporta.xNome)) {
      auto g = Novo();
      CNPJCPF(*g, t.Transporta.CNPJCPF);
      Texto(*g, "xNome", t.Transporta.xNome);
      Texto(*g, "IE", t.Transporta.IE);
      Texto(*g, "xEnder", t.Transporta.xEnder);
      Texto(*g, "xMun", t.Transporta.xMun);
      Texto(*g, "UF", t.Transporta.UF);
      Grupo(*o, "transporta", std::move(g));
    }
    if (NaoZero(t.retTransp.vServ)) {
      auto g = Novo();
      Valor(*g, "vServ", t.retTransp.vServ);
      Valor(*g, "vBCRet", t.retTransp.vBCRet);
      Valor(*g, "pICMSRet", t.retTransp.pICMSRet);
      Valor(*g, "vICMSRet", t.retTransp.vICMSRet);
      Texto(*g, "CFOP", t.retTransp.CFOP);
      Inteiro(*g, "cMunFG", t.retTransp.cMunFG);
      Grupo(*o, "retTransp", std::move(g));
    }
    if (NaoBranco(t.veicTransp.placa)) Grupo(*o, "veicTransp", Veiculo(t.veicTransp));
    if (t.Reboque.Count() > 0) {
      auto lista = NovaLista();
      for (const TReboqueCollectionItem* r : t.Reboque) lista->AddElementJSON(Veiculo(*r));
      Lista(*o, "reboque", std::move(lista));
    }
    Texto(*o, "vagao", t.vagao);
    Texto(*o, "balsa", t.balsa);
    if (t.Vol.Count() > 0) {
      auto lista = NovaLista();
      for (const TVolCollectionItem* v : t.Vol) {
        auto el = Novo();
        Inteiro(*el, "qVol", v->qVol);
        Texto(*el, "esp", v->esp);
        Texto(*el, "marca", v->marca);
        Texto(*el, "nVol", v->nVol);
        Valor(*el, "pesoL", v->pesoL);
        Valor(*el, "pesoB", v->pesoB);
        if (v->Lacres.Count() > 0) {
          auto lacres = NovaLista();
          for (const auto* l : v->Lacres) {
            auto lacre = Novo();
            Texto(*lacre, "nLacre", l->nLacre);
            lacres->AddElementJSON(std::move(lacre));
          }
          Lista(*el, "lacres", std::move(lacres));
        }
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "vol", std::move(lista));
    }
    return o;
  }

  // The invoice is written whenever it has a number, with or without a discount and
  // instalments, so that no invoice is lost.
  void EscreverCobr(Obj& inf) {
    const TCobr& c = NFe.Cobr;
    const bool fatura = NaoBranco(c.Fat.nFat);
    if (!fatura && c.Dup.Count() == 0) return;
    auto o = Novo();
    if (fatura) {
      auto g = Novo();
      Texto(*g, "nFat", c.Fat.nFat);
      Valor(*g, "vOrig", c.Fat.vOrig);
      Valor(*g, "vDesc", c.Fat.vDesc);
      Valor(*g, "vLiq", c.Fat.vLiq);
      Grupo(*o, "fat", std::move(g));
    }
    if (c.Dup.Count() > 0) {
      auto lista = NovaLista();
      for (const TDupCollectionItem* d : c.Dup) {
        auto el = Novo();
        Texto(*el, "nDup", d->nDup);
        Data(*el, "dVenc", d->dVenc);
        Valor(*el, "vDup", d->vDup);
        lista->AddElementJSON(std::move(el));
      }
      Lista(*o, "dup", std::move(lista));
    }
    Grupo(inf, "cobr", std::move(o));
  }

  ObjPtr Pag() {
    auto o = Novo();
    Valor(*o, "vTroco", NFe.pag.vTroco);
    auto lista = NovaLista();
    for (const TpagCollectionItem* p : NFe.pag) {
      auto el = Novo();
      Texto(*el, "indPag", IndicadorPagamentoToText(p->indPag));
      Texto(*el, "tPag", TPagToText(p->tPag));
      if (NaoBranco(p->xPag)) Texto(*el, "xPag", p->xPag);
      Valor(*el, "vPag", p->vPag);
      if (p->dPag > 0) DataHora(*el, "dPag", p->dPag);
      Texto(*el, "CNPJPag", p->CNPJPag);
      Texto(*el, "UFPag", p->UFPag);
      if (p->tpIntegra != dfe::TtpIntegra::tiNaoInformado) {
        auto card = Novo();
        Texto(*card, "tpIntegra", dfe::TpIntegraParaTexto(p->tpIntegra));
        Texto(*card, "CNPJ", p->CNPJ);
        Texto(*card, "tBand", TBandToText(p->tBand));
        Texto(*card, "cAut", p->cAut);
        Texto(*card, "CNPJReceb", p->CNPJReceb);
        Texto(*card, "idTermPag", p->idTermPag);
        Grupo(*el, "card", std::move(card));
      }
      lista->AddElementJSON(std::move(el));
    }
    Lista(*o, "detPag", std::move(lista));
    return o;
  }

  // ---- Closing groups ---------------------------------------------------------------------

  ObjPtr InfAdic() {
    const TInfAdic& a = NFe.InfAdic;
    auto o = Novo();
    Texto(*o, "infAdFisco", a.infAdFisco);
    Texto(*o, "infCpl", a.infCpl);
    auto observacoes = [&](std::string_view nome, const auto& lista) {
      if (lista.Count() == 0) return;
      auto arr = NovaLista();
      for (const auto* obs : lista) {
        auto el = Novo();
        Texto(*el, "xCampo", obs->xCampo);
        Texto(*el, "xTexto", obs->xTexto);
        arr->AddElementJSON(std::move(el));
      }
      Lista(*o, nome, std::move(arr));
    };
    observacoes("obsCont", a.obsCont);
    observacoes("obsFisco", a.obsFisco);
    if (a.procRef.Count() > 0) {
      auto arr = NovaLista();
      for (const TprocRefCollectionItem* p : a.procRef) {
        auto el = Novo();
        Texto(*el, "nProc", p->nProc);
        Texto(*el, "indProc", IndProcToText(p->indProc));
        Texto(*el, "tpAto", TpAtoToText(p->tpAto));
        arr->AddElementJSON(std::move(el));
      }
      Lista(*o, "procRef", std::move(arr));
    }
    return o;
  }

  ObjPtr Cana() {
    const Tcana& c = NFe.cana;
    auto o = Novo();
    Texto(*o, "safra", c.safra);
    Texto(*o, "ref", c.ref);
    Real(*o, "qTotMes", c.qTotMes);
    Real(*o, "qTotAnt", c.qTotAnt);
    Real(*o, "qTotGer", c.qTotGer);
    Valor(*o, "vFor", c.vFor);
    Valor(*o, "vTotDed", c.vTotDed);
    Valor(*o, "vLiqFor", c.vLiqFor);
    if (c.fordia.Count() > 0) {
      auto arr = NovaLista();
      for (const TForDiaCollectionItem* d : c.fordia) {
        auto el = Novo();
        Inteiro(*el, "dia", d->dia);
        Valor(*el, "qtde", d->qtde);
        arr->AddElementJSON(std::move(el));
      }
      Lista(*o, "forDia", std::move(arr));
    }
    if (c.deduc.Count() > 0) {
      auto arr = NovaLista();
      for (const TDeducCollectionItem* d : c.deduc) {
        auto el = Novo();
        Texto(*el, "xDed", d->xDed);
        Valor(*el, "vDed", d->vDed);
        arr->AddElementJSON(std::move(el));
      }
      Lista(*o, "deduc", std::move(arr));
    }
    return o;
  }

  ObjPtr Agropecuario() {
    const Tagropecuario& a = NFe.agropecuario;
    auto o = Novo();
    if (a.defensivo.Count() > 0) {
      auto arr = NovaLista();
      for (const TdefensivoCollectionItem* d : a.defensivo) {
        auto el = Novo();
        Texto(*el, "nReceituario", d->nReceituario);
        Texto(*el, "CPFRespTec", d->CPFRespTec);
        arr->AddElementJSON(std::move(el));
      }
      Lista(*o, "defensivo", std::move(arr));
    }
    if (NaoBranco(a.guiaTransito.nGuia)) {
      auto g = Novo();
      Texto(*g, "UFGuia", a.guiaTransito.UFGuia);
      Texto(*g, "tpGuia", TpGuiaToText(a.guiaTransito.tpGuia));
      Texto(*g, "serieGuia", a.guiaTransito.serieGuia);
      Texto(*g, "nGuia", a.guiaTransito.nGuia);
      Grupo(*o, "guiaTransito", std::move(g));
    }
    return o;
  }
};

}  // namespace

TNFeJSONWriter::TNFeJSONWriter(TNFe* AOwner) : NFe(AOwner) {}

std::string TNFeJSONWriter::GerarJSON() const {
  Escritor escritor(*NFe);
  return escritor.Gerar();
}

}  // namespace orvo::nfe
