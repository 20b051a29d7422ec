// mdfe/ini/mdfe_ini_reader.cpp — TMDFeIniReader: the INI text form read into a TMDFe, in the
// order of the form (identification, issuer, transport mode, unloading municipalities with the
// documents they carry, insurance, product, totals and the closing groups).
#include <string>
#include <string_view>

#include "dfe/qzd_conversao.h"
#include "dfe/valores_do_ini.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "mdfe/ini/mdfe_ini.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"

namespace orvo::mdfe {

namespace {

using rtl::TMemIniFile;

// The largest number a group's width can name: 9, 99, 999 or 99999.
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

class Leitura {
 public:
  Leitura(TMemIniFile& ini, TMDFeIniReader& leitor) : ini(ini), leitor(leitor), m(*leitor.MDFe) {}

  void Ler();

 private:
  std::string S(const std::string& sec, const char* chave, const std::string& padrao = std::string()) const {
    return ini.ReadString(sec, chave, padrao);
  }
  int32_t I(const std::string& sec, const char* chave, int32_t padrao = 0) const {
    return foundation::InteiroDoFormularioIni(ini, sec, chave, padrao);
  }
  // A value that is no value of its kind (or a code its table lacks) raises the form's error
  // naming the section and the key; absent or blank gives the default.
  double D(const std::string& sec, const char* chave) const { return foundation::DecimalDoFormularioIni(ini, sec, chave, 0); }
  // A date of the form, day first; "0" or blank is no date.
  TDateTime Data(const std::string& sec, const char* chave) const {
    const std::string valor = ini.ReadString(sec, chave, "0");
    if (dfe::ValorEmBranco(valor)) return 0;
    try {
      return foundation::TextoParaDataHora(valor, "DD/MM/YYYY");
    } catch (const rtl::EConvertError&) {
      foundation::ErroDataDoIni(sec, chave, valor);
    }
  }
  // A code of a layout table; `padrao` when the key is absent.
  template <class F>
  auto C(F conversao, const std::string& sec, const char* chave, const std::string& padrao) const {
    return dfe::CodigoDoIni(conversao, ini, sec, chave, padrao);
  }
  // The usual loop test: the key read with the default "FIM" ends the group at "FIM" (and, when
  // asked, at an empty value).
  bool Fim(const std::string& sec, const char* chave, bool vazioTermina = false) const {
    const std::string v = ini.ReadString(sec, chave, "FIM");
    return v == "FIM" || (vazioTermina && v.empty());
  }
  // The test of a hirer and of a payment: the foreign id, else the CNPJ or CPF.
  bool FimContratante(const std::string& sec) const {
    const std::string id = ini.ReadString(sec, "idEstrangeiro", "FIM");
    return ini.ReadString(sec, "CNPJCPF", id) == "FIM";
  }

  void LerIde();
  void LerEmit();
  void LerRodo();
  void LerInfPag();
  void LerVeiculos();
  void LerAereo();
  void LerAquav();
  void LerFerrov();
  void LerDescarga();
  void LerUnidades(int d, int c, TinfUnidTranspCTeCollection& unidades);
  void LerPeri(int d, int c, TPeriCTeCollection& peri);
  void LerFechamento();

  TMemIniFile& ini;
  TMDFeIniReader& leitor;
  TMDFe& m;
};

void Leitura::Ler() {
  m.infMDFe.versao = ini.ValueExists("infMDFe", "versao")
                         ? D("infMDFe", "versao")
                         : foundation::TextoParaFloatOuPadrao(VersaoMDFeParaTexto(leitor.VersaoDF), 0);
  LerIde();
  LerEmit();
  m.Ide.cUF = I("ide", "cUF", foundation::SiglaUFParaCodigo(m.emit.enderEmit.UF));
  switch (m.Ide.modal) {
    case TModalMDFe::moRodoviario: LerRodo(); break;
    case TModalMDFe::moAereo: LerAereo(); break;
    case TModalMDFe::moAquaviario: LerAquav(); break;
    case TModalMDFe::moFerroviario: LerFerrov(); break;
  }
  LerDescarga();
  LerFechamento();
}

void Leitura::LerIde() {
  TIde& ide = m.Ide;
  const std::string s = "ide";
  ide.tpEmit = C(TextoParaTipoEmitenteMDFe, s, "tpEmit", "1");
  ide.modelo = S(s, "mod", "58");
  ide.serie = I(s, "serie", 1);
  ide.nMDF = I(s, "nMDF");
  ide.cMDF = I(s, "cMDF");
  ide.modal = C(TextoParaModalMDFe, s, "modal", "1");
  ide.dhEmi = Data(s, "dhEmi");
  ide.tpEmis = C(dfe::CodigoParaTipoEmissao, s, "tpEmis", std::to_string(leitor.tpEmis));
  ide.procEmi = C(dfe::CodigoParaProcessoEmissao, s, "procEmi", "0");
  ide.verProc = S(s, "verProc", "OrvoMDFe");
  ide.UFIni = S(s, "UFIni");
  ide.UFFim = S(s, "UFFim");
  ide.tpTransp = C(TextoParaTransportadorMDFe, s, "tpTransp", "1");
  ide.dhIniViagem = Data(s, "dhIniViagem");
  ide.indCanalVerde = C(dfe::CodigoParaIndicador, s, "indCanalVerde", "0");
  ide.indCarregaPosterior = C(dfe::CodigoParaIndicador, s, "indCarregaPosterior", "0");

  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("CARR", {}, i);
    if (Fim(sec, "xMunCarrega", true)) break;
    TinfMunCarregaCollectionItem& mun = *ide.infMunCarrega.New();
    mun.cMunCarrega = I(sec, "cMunCarrega");
    mun.xMunCarrega = S(sec, "xMunCarrega");
  }
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("PERC", {}, i);
    if (Fim(sec, "UFPer", true)) break;
    ide.infPercurso.New()->UFPer = S(sec, "UFPer");
  }
}

void Leitura::LerEmit() {
  Temit& e = m.emit;
  const std::string s = "emit";
  e.CNPJCPF = S(s, "CNPJCPF", S(s, "CNPJ"));
  e.IE = S(s, "IE");
  e.xNome = S(s, "xNome");
  e.xFant = S(s, "xFant");
  e.enderEmit.xLgr = S(s, "xLgr");
  e.enderEmit.nro = S(s, "nro");
  e.enderEmit.xCpl = S(s, "xCpl");
  e.enderEmit.xBairro = S(s, "xBairro");
  e.enderEmit.cMun = I(s, "cMun");
  e.enderEmit.xMun = S(s, "xMun");
  e.enderEmit.CEP = I(s, "CEP");
  e.enderEmit.UF = S(s, "UF");
  e.enderEmit.fone = S(s, "fone");
  e.enderEmit.email = S(s, "email");
}

void Leitura::LerRodo() {
  Trodo& rodo = m.rodo;
  TinfANTT& antt = rodo.infANTT;
  rodo.codAgPorto = S("Rodo", "codAgPorto");
  antt.RNTRC = S("infANTT", "RNTRC");
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("infCIOT", {}, i);
    if (Fim(sec, "CNPJCPF")) break;
    TinfCIOTCollectionItem& c = *antt.infCIOT.New();
    c.CIOT = S(sec, "CIOT");
    c.CNPJCPF = S(sec, "CNPJCPF");
  }
  antt.valePed.categCombVeic = C(TextoParaCategCombVeic, "valePed", "categCombVeic", "");
  for (int i = 1; i <= Capacidade(3); ++i) {
    std::string sec = Nome("disp", {}, i);
    if (!ini.SectionExists(sec)) sec = Nome("valePed", {}, i);
    if (Fim(sec, "CNPJForn")) break;
    TdispCollectionItem& d = *antt.valePed.disp.New();
    d.CNPJForn = S(sec, "CNPJForn");
    d.CNPJPg = S(sec, "CNPJPg");
    d.nCompra = S(sec, "nCompra");
    d.vValePed = D(sec, "vValePed");
    d.tpValePed = C(TextoParaTpValePed, sec, "tpValePed", "");
  }
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("infContratante", {}, i);
    if (FimContratante(sec)) break;
    TinfContratanteCollectionItem& c = *antt.infContratante.New();
    c.CNPJCPF = S(sec, "CNPJCPF");
    c.idEstrangeiro = S(sec, "idEstrangeiro");
    c.xNome = S(sec, "xNome");
    c.infContrato.NroContrato = S(sec, "NroContrato");
    c.infContrato.vContratoGlobal = D(sec, "vContratoGlobal");
  }
  LerInfPag();
  LerVeiculos();
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("lacRodo", {}, i);
    if (Fim(sec, "nLacre")) break;
    rodo.lacRodo.New()->nLacre = S(sec, "nLacre");
  }
}

void Leitura::LerInfPag() {
  if (!ini.SectionExists("infPag001")) return;
  for (int p = 1; p <= Capacidade(3); ++p) {
    const std::string sec = Nome("infPag", {}, p);
    if (FimContratante(sec)) break;
    TinfPagCollectionItem& pag = *m.rodo.infANTT.infPag.New();
    pag.xNome = S(sec, "xNome");
    pag.idEstrangeiro = S(sec, "idEstrangeiro");
    if (pag.idEstrangeiro.empty()) pag.CNPJCPF = S(sec, "CNPJCPF");
    pag.vContrato = D(sec, "vContrato");
    pag.indAltoDesemp = C(TextoParaIndAltoDesemp, sec, "indAltoDesemp", "");
    pag.indPag = C(TextoParaIndPag, sec, "indPag", "0");
    pag.vAdiant = D(sec, "vAdiant");
    pag.indAntecipaAdiant = C(dfe::CodigoParaIndicador, sec, "indAntecipaAdiant", "0");
    pag.tpAntecip = C(TextoParaTpAntecip, sec, "tpAntecip", "");

    for (int i = 1; i <= Capacidade(3); ++i) {
      const std::string comp = Nome("Comp", {p}, i);
      if (Fim(comp, "vComp")) break;
      TCompCollectionItem& c = *pag.Comp.New();
      c.tpComp = C(TextoParaComp, comp, "tpComp", "01");
      c.vComp = D(comp, "vComp");
      c.xComp = S(comp, "xComp");
    }
    if (pag.indPag == TIndPag::ipPrazo) {
      for (int i = 1; i <= Capacidade(3); ++i) {
        const std::string prazo = Nome("infPrazo", {p}, i);
        if (Fim(prazo, "vParcela")) break;
        TInfPrazoCollectionItem& pr = *pag.infPrazo.New();
        pr.nParcela = I(prazo, "nParcela", 1);
        pr.dVenc = Data(prazo, "dVenc");
        pr.vParcela = D(prazo, "vParcela");
      }
    }
    const std::string banc = Nome("infBanc", {}, p);
    if (ini.SectionExists(banc)) {
      pag.infBanc.PIX = S(banc, "PIX");
      if (pag.infBanc.PIX.empty()) {
        pag.infBanc.CNPJIPEF = S(banc, "CNPJIPEF");
        if (pag.infBanc.CNPJIPEF.empty()) {
          pag.infBanc.codBanco = S(banc, "codBanco");
          pag.infBanc.codAgencia = S(banc, "codAgencia");
        }
      }
    }
  }
}

void Leitura::LerVeiculos() {
  TveicTracao& v = m.rodo.veicTracao;
  const std::string s = "veicTracao";
  if (!S(s, "placa").empty()) {
    v.cInt = S(s, "cInt");
    v.placa = S(s, "placa");
    v.RENAVAM = S(s, "RENAVAM");
    v.tara = I(s, "tara");
    v.capKG = I(s, "capKG");
    v.capM3 = I(s, "capM3");
    v.tpRod = C(dfe::CodigoParaTipoRodado, s, "tpRod", "01");
    v.tpCar = C(dfe::CodigoParaTipoCarroceria, s, "tpCar", "00");
    v.UF = S(s, "UF");
  }
  if (!S(s, "CNPJCPF").empty()) {
    v.prop.CNPJCPF = S(s, "CNPJCPF");
    v.prop.RNTRC = S(s, "RNTRC");
    v.prop.xNome = S(s, "xNome");
    v.prop.IE = S(s, "IE", "ISENTO");
    v.prop.UF = S(s, "UFProp");
    v.prop.tpProp = C(dfe::CodigoParaTpProp, s, "tpProp", "0");
  }
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("moto", {}, i);
    if (Fim(sec, "xNome")) break;
    TcondutorCollectionItem& c = *v.condutor.New();
    c.CPF = S(sec, "CPF");
    c.xNome = S(sec, "xNome");
  }
  for (int i = 1; i <= Capacidade(2); ++i) {
    const std::string sec = Nome("reboque", {}, i, 2);
    if (Fim(sec, "placa")) break;
    TveicReboqueCollectionItem& r = *m.rodo.veicReboque.New();
    r.cInt = S(sec, "cInt");
    r.placa = S(sec, "placa");
    r.RENAVAM = S(sec, "RENAVAM");
    r.tara = I(sec, "tara");
    r.capKG = I(sec, "capKG");
    r.capM3 = I(sec, "capM3");
    r.tpCar = C(dfe::CodigoParaTipoCarroceria, sec, "tpCar", "00");
    r.UF = S(sec, "UF");
    if (!S(sec, "CNPJCPF").empty()) {
      r.prop.CNPJCPF = S(sec, "CNPJCPF");
      r.prop.RNTRC = S(sec, "RNTRC");
      r.prop.xNome = S(sec, "xNome");
      r.prop.IE = S(sec, "IE");
      r.prop.UF = S(sec, "UFProp");
      r.prop.tpProp = C(dfe::CodigoParaTpProp, sec, "tpProp", "0");
    }
  }
}

void Leitura::LerAereo() {
  const std::string s = "aereo";
  const std::string nac = S(s, "nac");
  if (nac.empty()) return;
  m.aereo.nac = nac;
  m.aereo.matr = S(s, "matr");
  m.aereo.nVoo = S(s, "nVoo");
  m.aereo.cAerEmb = S(s, "cAerEmb");
  m.aereo.cAerDes = S(s, "cAerDes");
  m.aereo.dVoo = Data(s, "dVoo");
}

void Leitura::LerAquav() {
  const std::string s = "aquav";
  Taquav& a = m.aquav;
  const std::string cnpj = S(s, "CNPJAgeNav");
  const std::string irin = S(s, "irin");
  if (cnpj.empty() && irin.empty()) return;
  a.CNPJAgeNav = cnpj;
  a.irin = irin;
  a.tpEmb = S(s, "tpEmb");
  a.cEmbar = S(s, "cEmbar");
  a.xEmbar = S(s, "xEmbar");
  a.nViagem = S(s, "nViag");
  a.cPrtEmb = S(s, "cPrtEmb");
  a.cPrtDest = S(s, "cPrtDest");
  a.prtTrans = S(s, "prtTrans");
  a.tpNav = C(dfe::CodigoParaTipoNavegacao, s, "tpNav", "0");
  a.MMSI = S(s, "MMSI");
  for (int i = 1; i <= Capacidade(1); ++i) {
    const std::string sec = Nome("infTermCarreg", {}, i, 1);
    if (Fim(sec, "cTermCarreg")) break;
    TinfTermCarregCollectionItem& t = *a.infTermCarreg.New();
    t.cTermCarreg = S(sec, "cTermCarreg");
    t.xTermCarreg = S(sec, "xTermCarreg");
  }
  for (int i = 1; i <= Capacidade(1); ++i) {
    const std::string sec = Nome("infTermDescarreg", {}, i, 1);
    if (Fim(sec, "cTermDescarreg")) break;
    TinfTermDescarregCollectionItem& t = *a.infTermDescarreg.New();
    t.cTermDescarreg = S(sec, "cTermDescarreg");
    t.xTermDescarreg = S(sec, "xTermDescarreg");
  }
  for (int i = 1; i <= Capacidade(2); ++i) {
    const std::string sec = Nome("infEmbComb", {}, i, 2);
    if (Fim(sec, "cEmbComb")) break;
    TinfEmbCombCollectionItem& e = *a.infEmbComb.New();
    e.cEmbComb = S(sec, "cEmbComb");
    e.xBalsa = S(sec, "xBalsa");
  }
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("infUnidCargaVazia", {}, i);
    if (Fim(sec, "idUnidCargaVazia")) break;
    TinfUnidCargaVaziaCollectionItem& u = *a.infUnidCargaVazia.New();
    u.idUnidCargaVazia = S(sec, "idUnidCargaVazia");
    u.tpUnidCargaVazia = C(dfe::CodigoParaUnidCarga, sec, "tpUnidCargaVazia", "1");
  }
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("infUnidTranspVazia", {}, i);
    if (Fim(sec, "idUnidTranspVazia")) break;
    TinfUnidTranspVaziaCollectionItem& u = *a.infUnidTranspVazia.New();
    u.idUnidTranspVazia = S(sec, "idUnidTranspVazia");
    u.tpUnidTranspVazia = C(dfe::CodigoParaUnidTransp, sec, "tpUnidTranspVazia", "1");
  }
}

void Leitura::LerFerrov() {
  const std::string s = "ferrov";
  Tferrov& f = m.ferrov;
  const std::string pref = S(s, "xPref");
  if (pref.empty()) return;
  f.xPref = pref;
  f.dhTrem = Data(s, "dhTrem");
  f.xOri = S(s, "xOri");
  f.xDest = S(s, "xDest");
  f.qVag = I(s, "qVag");
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("vag", {}, i);
    if (Fim(sec, "serie")) break;
    TvagCollectionItem& v = *f.vag.New();
    v.serie = S(sec, "serie");
    v.nVag = I(sec, "nVag");
    v.nSeq = I(sec, "nSeq");
    v.TU = D(sec, "TU");
    v.pesoBC = D(sec, "pesoBC");
    v.pesoR = D(sec, "pesoR");
    v.tpVag = S(sec, "tpVag");
  }
}

// The nested groups of a document carried name it by three digits; a document numbered beyond
// 999 has none.
void Leitura::LerPeri(int d, int c, TPeriCTeCollection& peri) {
  if (c > Capacidade(3)) return;
  for (int n = 1; n <= Capacidade(3); ++n) {
    const std::string sec = Nome("peri", {d, c}, n);
    if (Fim(sec, "nONU")) break;
    TPeriCollectionItem& p = *peri.New();
    p.nONU = S(sec, "nONU");
    p.xNomeAE = S(sec, "xNomeAE");
    p.xClaRisco = S(sec, "xClaRisco");
    p.grEmb = S(sec, "grEmb");
    p.qTotProd = S(sec, "qTotProd");
    p.qVolTipo = S(sec, "qVolTipo");
  }
}

void Leitura::LerUnidades(int d, int c, TinfUnidTranspCTeCollection& unidades) {
  if (c > Capacidade(3)) return;
  for (int u = 1; u <= Capacidade(3); ++u) {
    const std::string sec = Nome("infUnidTransp", {d, c}, u);
    if (Fim(sec, "idUnidTransp")) break;
    TinfUnidTranspCollectionItem& ut = *unidades.New();
    ut.idUnidTransp = S(sec, "idUnidTransp");
    ut.qtdRat = D(sec, "qtdRat");
    ut.tpUnidTransp = C(dfe::CodigoParaUnidTransp, sec, "tpUnidTransp", "1");
    for (int n = 1; n <= Capacidade(3); ++n) {
      const std::string lac = Nome("lacUnidTransp", {d, c, u}, n);
      if (Fim(lac, "nLacre")) break;
      ut.lacUnidTransp.New()->nLacre = S(lac, "nLacre");
    }
    for (int k = 1; k <= Capacidade(3); ++k) {
      const std::string carga = Nome("infUnidCarga", {d, c, u}, k);
      if (Fim(carga, "idUnidCarga")) break;
      TinfUnidCargaCollectionItem& uc = *ut.infUnidCarga.New();
      uc.idUnidCarga = S(carga, "idUnidCarga");
      uc.qtdRat = D(carga, "qtdRat");
      uc.tpUnidCarga = C(dfe::CodigoParaUnidCarga, carga, "tpUnidCarga", "1");
      for (int n = 1; n <= Capacidade(3); ++n) {
        const std::string lac = Nome("lacUnidCarga", {d, c, u, k}, n);
        if (Fim(lac, "nLacre")) break;
        uc.lacUnidCarga.New()->nLacre = S(lac, "nLacre");
      }
    }
  }
}

// The own number of a document carried: three digits up to 999, five from 1000 on.
std::string NomeDocumento(std::string_view prefixo, int d, int c) {
  return Nome(prefixo, {d}, c, c > 999 ? 5 : 3);
}

void Leitura::LerDescarga() {
  for (int d = 1; d <= Capacidade(3); ++d) {
    const std::string sec = Nome("DESC", {}, d);
    if (Fim(sec, "xMunDescarga", true)) break;
    TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = I(sec, "cMunDescarga");
    mun.xMunDescarga = S(sec, "xMunDescarga");

    for (int c = 1; c <= Capacidade(5); ++c) {
      const std::string doc = NomeDocumento("infCTe", d, c);
      if (Fim(doc, "chCTe")) break;
      TinfCTeCollectionItem& cte = *mun.infCTe.New();
      cte.chCTe = S(doc, "chCTe");
      cte.SegCodBarra = S(doc, "SegCodBarra");
      cte.indReentrega = S(doc, "indReentrega");
      cte.indPrestacaoParcial = C(dfe::CodigoParaIndicadorEx, doc, "indPrestacaoParcial", "");
      LerPeri(d, c, cte.peri);
      if (c <= Capacidade(3)) {
        for (int n = 1; n <= Capacidade(3); ++n) {
          const std::string nfe = Nome("infNFePrestParcial", {d, c}, n);
          if (Fim(nfe, "chNFe")) break;
          cte.infNFePrestParcial.New()->chNFe = S(nfe, "chNFe");
        }
        const std::string parcial = Nome("infEntregaParcial", {d}, c);
        if (ini.SectionExists(parcial)) {
          cte.infEntregaParcial.qtdTotal = D(parcial, "qtdTotal");
          cte.infEntregaParcial.qtdParcial = D(parcial, "qtdParcial");
        }
      }
      LerUnidades(d, c, cte.infUnidTransp);
    }
    for (int c = 1; c <= Capacidade(5); ++c) {
      const std::string doc = NomeDocumento("infNFe", d, c);
      if (Fim(doc, "chNFe")) break;
      TinfNFeCollectionItem& nfe = *mun.infNFe.New();
      nfe.chNFe = S(doc, "chNFe");
      nfe.SegCodBarra = S(doc, "SegCodBarra");
      nfe.indReentrega = S(doc, "indReentrega");
      LerPeri(d, c, nfe.peri);
      LerUnidades(d, c, nfe.infUnidTransp);
    }
    for (int c = 1; c <= Capacidade(5); ++c) {
      const std::string doc = NomeDocumento("infMDFeTransp", d, c);
      if (Fim(doc, "chMDFe")) break;
      TinfMDFeTranspCollectionItem& t = *mun.infMDFeTransp.New();
      t.chMDFe = S(doc, "chMDFe");
      t.indReentrega = S(doc, "indReentrega");
      LerPeri(d, c, t.peri);
      LerUnidades(d, c, t.infUnidTransp);
    }
  }
}

void Leitura::LerFechamento() {
  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("seg", {}, i);
    const std::string xSeg = S(sec, "xSeg");
    const std::string nApol = S(sec, "nApol");
    if (xSeg.empty() && nApol.empty() && !ini.SectionExists(Nome("aver", {i}, 1))) break;
    TSegCollectionItem& seg = *m.seg.New();
    seg.respSeg = C(TextoParaRspSegMDFe, sec, "respSeg", "1");
    seg.CNPJCPF = S(sec, "CNPJCPF");
    seg.xSeg = xSeg;
    seg.CNPJ = S(sec, "CNPJ");
    seg.nApol = nApol;
    for (int n = 1; n <= Capacidade(3); ++n) {
      const std::string aver = Nome("aver", {i}, n);
      if (Fim(aver, "nAver")) break;
      seg.aver.New()->nAver = S(aver, "nAver");
    }
  }

  if (ini.SectionExists("prodPred")) {
    TprodPred& p = m.prodPred;
    p.tpCarga = C(TextoParaCarga, "prodPred", "tpCarga", "01");
    p.xProd = S("prodPred", "xProd");
    p.cEAN = S("prodPred", "cEAN");
    p.NCM = S("prodPred", "NCM");
    auto local = [this](const std::string& sec, TinfLocal& l) {
      if (!ini.SectionExists(sec)) return;
      l.CEP = I(sec, "CEP");
      l.latitude = D(sec, "latitude");
      l.longitude = D(sec, "longitude");
    };
    local("infLocalCarrega", p.infLocalCarrega);
    local("infLocalDescarrega", p.infLocalDescarrega);
  }

  Ttot& t = m.tot;
  t.qCTe = I("tot", "qCTe");
  t.qCT = I("tot", "qCT");
  t.qNFe = I("tot", "qNFe");
  t.qNF = I("tot", "qNF");
  t.qMDFe = I("tot", "qMDFe");
  t.vCarga = D("tot", "vCarga");
  t.cUnid = C(dfe::CodigoParaUnidMed, "tot", "cUnid", "01");
  t.qCarga = D("tot", "qCarga");

  for (int i = 1; i <= Capacidade(3); ++i) {
    const std::string sec = Nome("lacres", {}, i);
    if (Fim(sec, "nLacre")) break;
    m.lacres.New()->nLacre = S(sec, "nLacre");
  }
  for (int i = 1; i <= Capacidade(2); ++i) {
    const std::string digitos = foundation::FiltrarDigitos(S(Nome("autXML", {}, i, 2), "CNPJCPF"));
    if (digitos.empty()) break;
    m.autXML.New()->CNPJCPF = digitos;
  }

  m.infAdic.infAdFisco = S("infAdic", "infAdFisco");
  m.infAdic.infCpl = S("infAdic", "infCpl");
  if (ini.SectionExists("infRespTec")) {
    TinfRespTec& r = m.infRespTec;
    r.CNPJ = S("infRespTec", "CNPJ");
    r.xContato = S("infRespTec", "xContato");
    r.email = S("infRespTec", "email");
    r.fone = S("infRespTec", "fone");
  }
}

}  // namespace

bool TMDFeIniReader::LerIni(const std::string& AIniString) {
  TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniString, ini);
  Leitura(ini, *this).Ler();
  return true;
}

}  // namespace orvo::mdfe
