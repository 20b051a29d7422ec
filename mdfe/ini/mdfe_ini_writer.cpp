// mdfe/ini/mdfe_ini_writer.cpp — TMDFeIniWriter: a TMDFe written as the INI text form, sections
// in the order of their first write and keys in the order written.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_math.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/mdfe_exceptions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {

namespace {

int Capacidade(int largura) {
  int n = 1;
  for (int i = 0; i < largura; ++i) n *= 10;
  return n - 1;
}

std::string Nome(std::string_view prefixo, std::initializer_list<int> pais, int numero, int largura = 3) {
  std::string nome(prefixo);
  for (int p : pais) nome += foundation::InteiroComZeros(p, 3);
  return nome + foundation::InteiroComZeros(numero, largura);
}

// A list longer than its group can number would repeat section names and lose elements: the
// document is refused instead.
void ConferirCapacidade(int quantidade, int largura, std::string_view grupo) {
  const int maximo = Capacidade(largura);
  if (quantidade > maximo)
    throw EOrvoMDFeException("MDFe Inconsistente para gerar INI. Grupo " + std::string(grupo) + " com mais de " +
                             std::to_string(maximo) + " ocorrências.");
}

// The sections in the order of their first write; a key written again keeps its place and
// takes the new value.
class TextoIni {
 public:
  void Escrever(const std::string& secao, std::string_view chave, std::string valor) {
    Secao* s = nullptr;
    for (Secao& existente : FSecoes)
      if (rtl::SameText(existente.nome, secao)) s = &existente;
    if (!s) s = &FSecoes.emplace_back(Secao{secao, {}});
    for (auto& [k, v] : s->chaves)
      if (rtl::SameText(k, chave)) {
        v = std::move(valor);
        return;
      }
    s->chaves.emplace_back(std::string(chave), std::move(valor));
  }

  std::string Texto() const {
    std::string t;
    for (const Secao& s : FSecoes) {
      t += "[" + s.nome + "]\r\n";
      for (const auto& [k, v] : s.chaves) t += k + "=" + v + "\r\n";
    }
    for (size_t p = t.find("\r\n\r\n"); p != std::string::npos; p = t.find("\r\n\r\n", p)) t.erase(p, 2);
    return t;
  }

 private:
  struct Secao {
    std::string nome;
    std::vector<std::pair<std::string, std::string>> chaves;
  };
  std::vector<Secao> FSecoes;
};

class Escrita {
 public:
  explicit Escrita(const TMDFe& m) : m(m) {}

  std::string Gerar();

 private:
  void S(const std::string& sec, std::string_view chave, std::string valor) { ini.Escrever(sec, chave, std::move(valor)); }
  void I(const std::string& sec, std::string_view chave, int64_t valor) { S(sec, chave, std::to_string(valor)); }
  void D(const std::string& sec, std::string_view chave, double valor) {
    S(sec, chave, rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()));
  }
  void Data(const std::string& sec, std::string_view chave, TDateTime valor) {
    S(sec, chave, rtl::DateToStr(valor, rtl::BrazilianFormatSettings()));
  }

  void GerarIde();
  void GerarRodo();
  void GerarAereo();
  void GerarAquav();
  void GerarFerrov();
  void GerarDescarga();
  void GerarUnidades(int d, int c, const TinfUnidTranspCTeCollection& unidades);
  void GerarPeri(int d, int c, const TPeriCTeCollection& peri);
  void GerarFechamento();

  const TMDFe& m;
  TextoIni ini;
};

std::string Escrita::Gerar() {
  S("infMDFe", "ID", m.infMDFe.Id);
  D("infMDFe", "versao", m.infMDFe.versao);
  GerarIde();
  switch (m.Ide.modal) {
    case TModalMDFe::moRodoviario: GerarRodo(); break;
    case TModalMDFe::moAereo: GerarAereo(); break;
    case TModalMDFe::moAquaviario: GerarAquav(); break;
    case TModalMDFe::moFerroviario: GerarFerrov(); break;
  }
  GerarDescarga();
  GerarFechamento();
  return ini.Texto();
}

void Escrita::GerarIde() {
  const TIde& ide = m.Ide;
  const std::string s = "ide";
  I(s, "cUF", ide.cUF);
  S(s, "tpEmit", TipoEmitenteMDFeParaTexto(ide.tpEmit));
  S(s, "mod", ide.modelo);
  I(s, "serie", ide.serie);
  I(s, "nMDF", ide.nMDF);
  I(s, "cMDF", ide.cMDF);
  S(s, "modal", ModalMDFeParaTexto(ide.modal));
  Data(s, "dhEmi", ide.dhEmi);
  S(s, "tpEmis", dfe::TipoEmissaoParaCodigo(ide.tpEmis));
  S(s, "procEmi", dfe::ProcessoEmissaoParaCodigo(ide.procEmi));
  S(s, "verProc", ide.verProc);
  S(s, "UFIni", ide.UFIni);
  S(s, "UFFim", ide.UFFim);
  Data(s, "dhIniViagem", ide.dhIniViagem);
  S(s, "tpTransp", TransportadorMDFeParaTexto(ide.tpTransp));
  S(s, "indCanalVerde", dfe::IndicadorParaCodigo(ide.indCanalVerde));
  S(s, "indCarregaPosterior", dfe::IndicadorParaCodigo(ide.indCarregaPosterior));

  ConferirCapacidade(ide.infMunCarrega.Count(), 3, "CARR");
  for (int i = 0; i < ide.infMunCarrega.Count(); ++i) {
    const std::string sec = Nome("CARR", {}, i + 1);
    I(sec, "cMunCarrega", ide.infMunCarrega[i]->cMunCarrega);
    S(sec, "xMunCarrega", ide.infMunCarrega[i]->xMunCarrega);
  }
  ConferirCapacidade(ide.infPercurso.Count(), 3, "PERC");
  for (int i = 0; i < ide.infPercurso.Count(); ++i) S(Nome("PERC", {}, i + 1), "UFPer", ide.infPercurso[i]->UFPer);

  const Temit& e = m.emit;
  const std::string em = "emit";
  S(em, "CNPJ", e.CNPJCPF);
  S(em, "IE", e.IE);
  S(em, "xNome", e.xNome);
  S(em, "xFant", e.xFant);
  S(em, "xLgr", e.enderEmit.xLgr);
  S(em, "nro", e.enderEmit.nro);
  S(em, "xCpl", e.enderEmit.xCpl);
  S(em, "xBairro", e.enderEmit.xBairro);
  I(em, "cMun", e.enderEmit.cMun);
  S(em, "xMun", e.enderEmit.xMun);
  I(em, "CEP", e.enderEmit.CEP);
  S(em, "UF", e.enderEmit.UF);
  S(em, "fone", e.enderEmit.fone);
  S(em, "email", e.enderEmit.email);
}

void Escrita::GerarRodo() {
  const Trodo& rodo = m.rodo;
  const TinfANTT& antt = rodo.infANTT;
  S("Rodo", "codAgPorto", rodo.codAgPorto);
  S("infANTT", "RNTRC", antt.RNTRC);
  ConferirCapacidade(antt.infCIOT.Count(), 3, "infCIOT");
  for (int i = 0; i < antt.infCIOT.Count(); ++i) {
    const std::string sec = Nome("infCIOT", {}, i + 1);
    S(sec, "CIOT", antt.infCIOT[i]->CIOT);
    S(sec, "CNPJCPF", antt.infCIOT[i]->CNPJCPF);
  }
  S("valePed", "categCombVeic", CategCombVeicParaTexto(antt.valePed.categCombVeic));
  ConferirCapacidade(antt.valePed.disp.Count(), 3, "disp");
  for (int i = 0; i < antt.valePed.disp.Count(); ++i) {
    const TdispCollectionItem& d = *antt.valePed.disp[i];
    const std::string sec = Nome("disp", {}, i + 1);
    S(sec, "CNPJForn", d.CNPJForn);
    S(sec, "CNPJPg", d.CNPJPg);
    S(sec, "nCompra", d.nCompra);
    D(sec, "vValePed", d.vValePed);
    S(sec, "tpValePed", TpValePedParaTexto(d.tpValePed));
  }
  ConferirCapacidade(antt.infContratante.Count(), 3, "infContratante");
  for (int i = 0; i < antt.infContratante.Count(); ++i) {
    const TinfContratanteCollectionItem& c = *antt.infContratante[i];
    const std::string sec = Nome("infContratante", {}, i + 1);
    S(sec, "CNPJCPF", c.CNPJCPF);
    S(sec, "idEstrangeiro", c.idEstrangeiro);
    S(sec, "xNome", c.xNome);
    if (!c.infContrato.NroContrato.empty() && c.infContrato.vContratoGlobal != 0) {
      S(sec, "NroContrato", c.infContrato.NroContrato);
      D(sec, "vContratoGlobal", c.infContrato.vContratoGlobal);
    }
  }
  ConferirCapacidade(antt.infPag.Count(), 3, "infPag");
  for (int p = 1; p <= antt.infPag.Count(); ++p) {
    const TinfPagCollectionItem& pag = *antt.infPag[p - 1];
    const std::string sec = Nome("infPag", {}, p);
    S(sec, "xNome", pag.xNome);
    S(sec, "idEstrangeiro", pag.idEstrangeiro);
    S(sec, "CNPJCPF", pag.CNPJCPF);
    D(sec, "vContrato", pag.vContrato);
    S(sec, "indAltoDesemp", IndAltoDesempParaTexto(pag.indAltoDesemp));
    S(sec, "indPag", IndPagParaTexto(pag.indPag));
    D(sec, "vAdiant", pag.vAdiant);
    S(sec, "indAntecipaAdiant", dfe::IndicadorParaCodigo(pag.indAntecipaAdiant));
    S(sec, "tpAntecip", TpAntecipParaTexto(pag.tpAntecip));
    ConferirCapacidade(pag.Comp.Count(), 3, "Comp");
    for (int i = 0; i < pag.Comp.Count(); ++i) {
      const std::string comp = Nome("Comp", {p}, i + 1);
      S(comp, "tpComp", CompParaTexto(pag.Comp[i]->tpComp));
      D(comp, "vComp", pag.Comp[i]->vComp);
      S(comp, "xComp", pag.Comp[i]->xComp);
    }
    if (pag.indPag == TIndPag::ipPrazo) {
      ConferirCapacidade(pag.infPrazo.Count(), 3, "infPrazo");
      for (int i = 0; i < pag.infPrazo.Count(); ++i) {
        const std::string prazo = Nome("infPrazo", {p}, i + 1);
        I(prazo, "nParcela", pag.infPrazo[i]->nParcela);
        Data(prazo, "dVenc", pag.infPrazo[i]->dVenc);
        D(prazo, "vParcela", pag.infPrazo[i]->vParcela);
      }
    }
    const std::string banc = Nome("infBanc", {}, p);
    S(banc, "PIX", pag.infBanc.PIX);
    S(banc, "CNPJIPEF", pag.infBanc.CNPJIPEF);
    S(banc, "codBanco", pag.infBanc.codBanco);
    S(banc, "codAgencia", pag.infBanc.codAgencia);
  }

  const TveicTracao& v = rodo.veicTracao;
  if (!v.placa.empty()) {
    const std::string s = "veicTracao";
    S(s, "cInt", v.cInt);
    S(s, "placa", v.placa);
    S(s, "RENAVAM", v.RENAVAM);
    I(s, "tara", v.tara);
    I(s, "capKG", v.capKG);
    I(s, "capM3", v.capM3);
    S(s, "tpRod", dfe::TipoRodadoParaCodigo(v.tpRod));
    S(s, "tpCar", dfe::TipoCarroceriaParaCodigo(v.tpCar));
    S(s, "UF", v.UF);
    S(s, "CNPJCPF", v.prop.CNPJCPF);
    S(s, "RNTRC", v.prop.RNTRC);
    S(s, "xNome", v.prop.xNome);
    S(s, "IE", v.prop.IE);
    S(s, "UFProp", v.prop.UF);
    S(s, "tpProp", dfe::TpPropParaCodigo(v.prop.tpProp));
    ConferirCapacidade(v.condutor.Count(), 3, "moto");
    for (int i = 0; i < v.condutor.Count(); ++i) {
      const std::string sec = Nome("moto", {}, i + 1);
      S(sec, "CPF", v.condutor[i]->CPF);
      S(sec, "xNome", v.condutor[i]->xNome);
    }
  }
  ConferirCapacidade(rodo.veicReboque.Count(), 2, "reboque");
  for (int i = 0; i < rodo.veicReboque.Count(); ++i) {
    const TveicReboqueCollectionItem& r = *rodo.veicReboque[i];
    const std::string sec = Nome("reboque", {}, i + 1, 2);
    S(sec, "cInt", r.cInt);
    S(sec, "placa", r.placa);
    S(sec, "RENAVAM", r.RENAVAM);
    I(sec, "tara", r.tara);
    I(sec, "capKG", r.capKG);
    I(sec, "capM3", r.capM3);
    S(sec, "tpCar", dfe::TipoCarroceriaParaCodigo(r.tpCar));
    S(sec, "UF", r.UF);
    S(sec, "CNPJCPF", r.prop.CNPJCPF);
    S(sec, "RNTRC", r.prop.RNTRC);
    S(sec, "xNome", r.prop.xNome);
    S(sec, "IE", r.prop.IE);
    S(sec, "UFProp", r.prop.UF);
    S(sec, "tpProp", dfe::TpPropParaCodigo(r.prop.tpProp));
  }
  ConferirCapacidade(rodo.lacRodo.Count(), 3, "lacRodo");
  for (int i = 0; i < rodo.lacRodo.Count(); ++i) S(Nome("lacRodo", {}, i + 1), "nLacre", rodo.lacRodo[i]->nLacre);
}

void Escrita::GerarAereo() {
  const Taereo& a = m.aereo;
  S("aereo", "nac", a.nac);
  S("aereo", "matr", a.matr);
  S("aereo", "nVoo", a.nVoo);
  S("aereo", "cAerEmb", a.cAerEmb);
  S("aereo", "cAerDes", a.cAerDes);
  Data("aereo", "dVoo", a.dVoo);
}

void Escrita::GerarAquav() {
  const Taquav& a = m.aquav;
  const std::string s = "aquav";
  S(s, "CNPJAgeNav", a.CNPJAgeNav);
  S(s, "irin", a.irin);
  S(s, "tpEmb", a.tpEmb);
  S(s, "cEmbar", a.cEmbar);
  S(s, "xEmbar", a.xEmbar);
  S(s, "nViag", a.nViagem);
  S(s, "cPrtEmb", a.cPrtEmb);
  S(s, "cPrtDest", a.cPrtDest);
  S(s, "prtTrans", a.prtTrans);
  S(s, "tpNav", dfe::TipoNavegacaoParaCodigo(a.tpNav));
  S(s, "MMSI", a.MMSI);
  ConferirCapacidade(a.infTermCarreg.Count(), 1, "infTermCarreg");
  for (int i = 0; i < a.infTermCarreg.Count(); ++i) {
    const std::string sec = Nome("infTermCarreg", {}, i + 1, 1);
    S(sec, "cTermCarreg", a.infTermCarreg[i]->cTermCarreg);
    S(sec, "xTermCarreg", a.infTermCarreg[i]->xTermCarreg);
  }
  ConferirCapacidade(a.infTermDescarreg.Count(), 1, "infTermDescarreg");
  for (int i = 0; i < a.infTermDescarreg.Count(); ++i) {
    const std::string sec = Nome("infTermDescarreg", {}, i + 1, 1);
    S(sec, "cTermDescarreg", a.infTermDescarreg[i]->cTermDescarreg);
    S(sec, "xTermDescarreg", a.infTermDescarreg[i]->xTermDescarreg);
  }
  ConferirCapacidade(a.infEmbComb.Count(), 2, "infEmbComb");
  for (int i = 0; i < a.infEmbComb.Count(); ++i) {
    const std::string sec = Nome("infEmbComb", {}, i + 1, 2);
    S(sec, "cEmbComb", a.infEmbComb[i]->cEmbComb);
    S(sec, "xBalsa", a.infEmbComb[i]->xBalsa);
  }
  ConferirCapacidade(a.infUnidCargaVazia.Count(), 3, "infUnidCargaVazia");
  for (int i = 0; i < a.infUnidCargaVazia.Count(); ++i) {
    const std::string sec = Nome("infUnidCargaVazia", {}, i + 1);
    S(sec, "idUnidCargaVazia", a.infUnidCargaVazia[i]->idUnidCargaVazia);
    S(sec, "tpUnidCargaVazia", dfe::UnidCargaParaCodigo(a.infUnidCargaVazia[i]->tpUnidCargaVazia));
  }
  ConferirCapacidade(a.infUnidTranspVazia.Count(), 3, "infUnidTranspVazia");
  for (int i = 0; i < a.infUnidTranspVazia.Count(); ++i) {
    const std::string sec = Nome("infUnidTranspVazia", {}, i + 1);
    S(sec, "idUnidTranspVazia", a.infUnidTranspVazia[i]->idUnidTranspVazia);
    S(sec, "tpUnidTranspVazia", dfe::UnidTranspParaCodigo(a.infUnidTranspVazia[i]->tpUnidTranspVazia));
  }
}

void Escrita::GerarFerrov() {
  const Tferrov& f = m.ferrov;
  S("ferrov", "xPref", f.xPref);
  Data("ferrov", "dhTrem", f.dhTrem);
  S("ferrov", "xOri", f.xOri);
  S("ferrov", "xDest", f.xDest);
  I("ferrov", "qVag", f.qVag);
  ConferirCapacidade(f.vag.Count(), 3, "vag");
  for (int i = 0; i < f.vag.Count(); ++i) {
    const TvagCollectionItem& v = *f.vag[i];
    const std::string sec = Nome("vag", {}, i + 1);
    S(sec, "serie", v.serie);
    I(sec, "nVag", v.nVag);
    I(sec, "nSeq", v.nSeq);
    D(sec, "TU", v.TU);
    D(sec, "pesoBC", v.pesoBC);
    D(sec, "pesoR", v.pesoR);
    S(sec, "tpVag", v.tpVag);
  }
}

// A document carried beyond number 999 has no name for its nested groups: one that needs them
// is refused rather than written over the groups of document c / 10.
void ConferirAninhados(int c, bool temAninhados) {
  if (c > 999 && temAninhados)
    throw EOrvoMDFeException(
        "MDFe Inconsistente para gerar INI. Documento " + std::to_string(c) +
        " do município com unidades, produtos perigosos ou entrega parcial: só os 999 primeiros podem tê-los.");
}

void Escrita::GerarPeri(int d, int c, const TPeriCTeCollection& peri) {
  ConferirCapacidade(peri.Count(), 3, "peri");
  for (int n = 0; n < peri.Count(); ++n) {
    const TPeriCollectionItem& p = *peri[n];
    const std::string sec = Nome("peri", {d, c}, n + 1);
    S(sec, "nONU", p.nONU);
    S(sec, "xNomeAE", p.xNomeAE);
    S(sec, "xClaRisco", p.xClaRisco);
    S(sec, "grEmb", p.grEmb);
    S(sec, "qTotProd", p.qTotProd);
    S(sec, "qVolTipo", p.qVolTipo);
  }
}

void Escrita::GerarUnidades(int d, int c, const TinfUnidTranspCTeCollection& unidades) {
  ConferirCapacidade(unidades.Count(), 3, "infUnidTransp");
  for (int u = 1; u <= unidades.Count(); ++u) {
    const TinfUnidTranspCollectionItem& ut = *unidades[u - 1];
    const std::string sec = Nome("infUnidTransp", {d, c}, u);
    S(sec, "idUnidTransp", ut.idUnidTransp);
    D(sec, "qtdRat", ut.qtdRat);
    S(sec, "tpUnidTransp", dfe::UnidTranspParaCodigo(ut.tpUnidTransp));
    ConferirCapacidade(ut.lacUnidTransp.Count(), 3, "lacUnidTransp");
    for (int n = 0; n < ut.lacUnidTransp.Count(); ++n)
      S(Nome("lacUnidTransp", {d, c, u}, n + 1), "nLacre", ut.lacUnidTransp[n]->nLacre);
    ConferirCapacidade(ut.infUnidCarga.Count(), 3, "infUnidCarga");
    for (int k = 1; k <= ut.infUnidCarga.Count(); ++k) {
      const TinfUnidCargaCollectionItem& uc = *ut.infUnidCarga[k - 1];
      const std::string carga = Nome("infUnidCarga", {d, c, u}, k);
      S(carga, "idUnidCarga", uc.idUnidCarga);
      D(carga, "qtdRat", uc.qtdRat);
      S(carga, "tpUnidCarga", dfe::UnidCargaParaCodigo(uc.tpUnidCarga));
      ConferirCapacidade(uc.lacUnidCarga.Count(), 3, "lacUnidCarga");
      for (int n = 0; n < uc.lacUnidCarga.Count(); ++n)
        S(Nome("lacUnidCarga", {d, c, u, k}, n + 1), "nLacre", uc.lacUnidCarga[n]->nLacre);
    }
  }
}

std::string NomeDocumento(std::string_view prefixo, int d, int c) {
  return Nome(prefixo, {d}, c, c > 999 ? 5 : 3);
}

void Escrita::GerarDescarga() {
  const TinfMunDescargaCollection& municipios = m.infDoc.infMunDescarga;
  ConferirCapacidade(municipios.Count(), 3, "DESC");
  for (int d = 1; d <= municipios.Count(); ++d) {
    const TinfMunDescargaCollectionItem& mun = *municipios[d - 1];
    const std::string sec = Nome("DESC", {}, d);
    I(sec, "cMunDescarga", mun.cMunDescarga);
    S(sec, "xMunDescarga", mun.xMunDescarga);

    ConferirCapacidade(mun.infCTe.Count(), 5, "infCTe");
    for (int c = 1; c <= mun.infCTe.Count(); ++c) {
      const TinfCTeCollectionItem& cte = *mun.infCTe[c - 1];
      const bool parcial = cte.infEntregaParcial.qtdTotal != 0 || cte.infEntregaParcial.qtdParcial != 0;
      ConferirAninhados(c, cte.peri.Count() || cte.infNFePrestParcial.Count() || cte.infUnidTransp.Count() || parcial);
      const std::string doc = NomeDocumento("infCTe", d, c);
      S(doc, "chCTe", cte.chCTe);
      S(doc, "SegCodBarra", cte.SegCodBarra);
      S(doc, "indReentrega", cte.indReentrega);
      S(doc, "indPrestacaoParcial", dfe::IndicadorExParaCodigo(cte.indPrestacaoParcial));
      if (c > 999) continue;
      GerarPeri(d, c, cte.peri);
      ConferirCapacidade(cte.infNFePrestParcial.Count(), 3, "infNFePrestParcial");
      for (int n = 0; n < cte.infNFePrestParcial.Count(); ++n)
        S(Nome("infNFePrestParcial", {d, c}, n + 1), "chNFe", cte.infNFePrestParcial[n]->chNFe);
      const std::string entrega = Nome("infEntregaParcial", {d}, c);
      D(entrega, "qtdTotal", cte.infEntregaParcial.qtdTotal);
      D(entrega, "qtdParcial", cte.infEntregaParcial.qtdParcial);
      GerarUnidades(d, c, cte.infUnidTransp);
    }
    ConferirCapacidade(mun.infNFe.Count(), 5, "infNFe");
    for (int c = 1; c <= mun.infNFe.Count(); ++c) {
      const TinfNFeCollectionItem& nfe = *mun.infNFe[c - 1];
      ConferirAninhados(c, nfe.peri.Count() || nfe.infUnidTransp.Count());
      const std::string doc = NomeDocumento("infNFe", d, c);
      S(doc, "chNFe", nfe.chNFe);
      S(doc, "SegCodBarra", nfe.SegCodBarra);
      S(doc, "indReentrega", nfe.indReentrega);
      if (c > 999) continue;
      GerarPeri(d, c, nfe.peri);
      GerarUnidades(d, c, nfe.infUnidTransp);
    }
    ConferirCapacidade(mun.infMDFeTransp.Count(), 5, "infMDFeTransp");
    for (int c = 1; c <= mun.infMDFeTransp.Count(); ++c) {
      const TinfMDFeTranspCollectionItem& t = *mun.infMDFeTransp[c - 1];
      ConferirAninhados(c, t.peri.Count() || t.infUnidTransp.Count());
      const std::string doc = NomeDocumento("infMDFeTransp", d, c);
      S(doc, "chMDFe", t.chMDFe);
      S(doc, "indReentrega", t.indReentrega);
      if (c > 999) continue;
      GerarPeri(d, c, t.peri);
      GerarUnidades(d, c, t.infUnidTransp);
    }
  }
}

void Escrita::GerarFechamento() {
  ConferirCapacidade(m.seg.Count(), 3, "seg");
  for (int i = 1; i <= m.seg.Count(); ++i) {
    const TSegCollectionItem& seg = *m.seg[i - 1];
    const std::string sec = Nome("seg", {}, i);
    S(sec, "respSeg", RspSegMDFeParaTexto(seg.respSeg));
    S(sec, "CNPJCPF", seg.CNPJCPF);
    S(sec, "xSeg", seg.xSeg);
    S(sec, "CNPJ", seg.CNPJ);
    S(sec, "nApol", seg.nApol);
    ConferirCapacidade(seg.aver.Count(), 3, "aver");
    for (int n = 0; n < seg.aver.Count(); ++n) S(Nome("aver", {i}, n + 1), "nAver", seg.aver[n]->nAver);
  }

  const TprodPred& p = m.prodPred;
  S("prodPred", "tpCarga", CargaParaTexto(p.tpCarga));
  S("prodPred", "xProd", p.xProd);
  S("prodPred", "cEAN", p.cEAN);
  S("prodPred", "NCM", p.NCM);
  for (const auto& [sec, l] : {std::pair<const char*, const TinfLocal*>{"infLocalCarrega", &p.infLocalCarrega},
                               {"infLocalDescarrega", &p.infLocalDescarrega}}) {
    I(sec, "CEP", l->CEP);
    D(sec, "latitude", l->latitude);
    D(sec, "longitude", l->longitude);
  }

  const Ttot& t = m.tot;
  I("tot", "qCTe", t.qCTe);
  I("tot", "qNFe", t.qNFe);
  I("tot", "qMDFe", t.qMDFe);
  D("tot", "vCarga", t.vCarga);
  D("tot", "qCarga", t.qCarga);
  S("tot", "cUnid", dfe::UnidMedParaCodigo(t.cUnid));

  ConferirCapacidade(m.lacres.Count(), 3, "lacres");
  for (int i = 0; i < m.lacres.Count(); ++i) S(Nome("lacres", {}, i + 1), "nLacre", m.lacres[i]->nLacre);
  ConferirCapacidade(m.autXML.Count(), 2, "autXML");
  for (int i = 0; i < m.autXML.Count(); ++i) S(Nome("autXML", {}, i + 1, 2), "CNPJCPF", m.autXML[i]->CNPJCPF);

  S("infAdic", "infAdFisco", m.infAdic.infAdFisco);
  S("infAdic", "infCpl", m.infAdic.infCpl);
  S("infRespTec", "CNPJ", m.infRespTec.CNPJ);
  S("infRespTec", "xContato", m.infRespTec.xContato);
  S("infRespTec", "email", m.infRespTec.email);
  S("infRespTec", "fone", m.infRespTec.fone);

  const dfe::TProcDFe& proc = m.procMDFe;
  S("procMDFe", "tpAmb", dfe::TipoAmbienteParaTexto(proc.tpAmb));
  S("procMDFe", "verAplic", proc.verAplic);
  S("procMDFe", "chMDFe", proc.chDFe);
  std::string recebido = rtl::DateToStr(proc.dhRecbto, rtl::BrazilianFormatSettings());
  if (rtl::TimeOf(proc.dhRecbto) != 0) recebido += " " + rtl::TimeToStr(proc.dhRecbto, rtl::BrazilianFormatSettings());
  S("procMDFe", "dhRecbto", recebido);
  S("procMDFe", "nProt", proc.nProt);
  S("procMDFe", "digVal", proc.digVal);
  I("procMDFe", "cStat", proc.cStat);
  S("procMDFe", "xMotivo", proc.xMotivo);
}

}  // namespace

std::string TMDFeIniWriter::GravarIni() {
  const std::string& id = MDFe->infMDFe.Id;
  const std::string chave = id.rfind("MDFe", 0) == 0 ? id.substr(4) : id;
  if (!dfe::ChaveAcessoValida(chave)) throw EOrvoMDFeException("MDFe Inconsistente para gerar INI. Chave Inválida.");
  return Escrita(*MDFe).Gerar();
}

}  // namespace orvo::mdfe
