// monitor/mdfe/ini_mdfe.cpp — the MDFE handler's INI form: the reading in the form's fixed order
// (identification, loading cities and route, issuer, road, air, waterway and rail modes,
// unloading cities with their documents, totals, seals, authorised readers, additional data)
// and the writing of the keys the form gives back.
#include "monitor/mdfe/ini_mdfe.h"

#include <string_view>
#include <utility>
#include <vector>

#include "dfe/qzd_conversao.h"
#include "dfe/valores_do_ini.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "legacy_readers/qzd_mdfe_r.h"
#include "mdfe/manifestos.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/model/mdfe_conversao.h"
#include "mdfe/orvo_mdfe.h"
#include "foundation/base.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/comandos_texto.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

namespace {

using namespace orvo::mdfe;
using orvo::rtl::TMemIniFile;

constexpr std::string_view kFim = "FIM";

// A code through its table (a code that cannot be given in the INI: the settings' form of emission).
template <class Converter>
auto Codigo(Converter converter, const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

// 10, 100 or 1000: how many names a list numbered with that many digits has.
int NomesDaLista(int digitos) {
  int n = 1;
  for (int i = 0; i < digitos; ++i) n *= 10;
  return n;
}

// The section of a list item: the index keeps only its last `digitos` digits, zeros in front
// (one digit: index 10 is "0").
std::string SecaoNumerada(const std::string& prefixo, int indice, int digitos) {
  return prefixo + foundation::InteiroComZeros(indice % NomesDaLista(digitos), digitos);
}

class Leitura {
 public:
  Leitura(const TMemIniFile& ini, TMDFe& mdfe, TOrvoMDFe& componente) : ini(ini), m(mdfe), componente(componente) {}

  void Ler();

 private:
  std::string S(const std::string& secao, const char* chave, const char* padrao = "") const {
    return ini.ReadString(secao, chave, padrao);
  }
  int32_t I(const std::string& secao, const char* chave, int32_t padrao = 0) const {
    return foundation::InteiroDoFormularioIni(ini, secao, chave, padrao);
  }
  // A value that is no value of its kind (or a code its table lacks) raises the form's error
  // naming the section and the key; absent or blank gives the default.
  double D(const std::string& secao, const char* chave) const { return orvo::foundation::DecimalDoFormularioIni(ini, secao, chave, 0); }
  // "0" (the default) or a blank text is no date.
  orvo::rtl::TDateTime Data(const std::string& secao, const char* chave) const {
    return orvo::dfe::DataHoraDoIni(ini, secao, chave);
  }
  // A date and time that may carry its zone offset ("10/12/2025 08:00:00-03:00"): the offset is
  // kept, so the XML written again shows the time as the document had it.
  orvo::rtl::TDateTime DataComFuso(const std::string& secao, const char* chave, std::string& fuso) const {
    const std::string texto = S(secao, chave, "0");
    fuso = foundation::TemFusoHorario(texto) ? foundation::FusoHorarioDoTexto(texto) : std::string();
    return orvo::dfe::DataHoraDoTextoIni(secao, chave, texto);
  }
  // A code of a layout table; `padrao` when the key is absent.
  template <class F>
  auto C(F conversao, const std::string& secao, const char* chave, const char* padrao) const {
    return orvo::dfe::CodigoDoIni(conversao, ini, secao, chave, padrao);
  }

  // A list from index 1 while its marker reads neither "FIM" (also for a missing section or
  // key) nor, where `vazio_encerra`, an empty text. It ends once every name its digits allow
  // has been read (after index 10, 100 or 1000): with all of them present the names would come
  // round again and the list would never end.
  template <class F>
  void Lista(const std::string& prefixo, int digitos, const char* marcador, bool vazio_encerra, F&& ler) const {
    const int ultimo = NomesDaLista(digitos);
    for (int i = 1; i <= ultimo; ++i) {
      const std::string secao = SecaoNumerada(prefixo, i, digitos);
      const std::string valor = S(secao, marcador, "FIM");
      if (valor == kFim || (vazio_encerra && valor.empty())) return;
      ler(secao);
    }
  }

  void LerIde();
  void LerEmit();
  void LerProprietario(const std::string& secao, Tprop& prop) const;
  void LerRodo();
  void LerAereo();
  void LerAquav();
  void LerFerrov();
  void LerDescarga();
  void LerTotais();
  void LerSeguroEProduto();

  const TMemIniFile& ini;
  TMDFe& m;
  TOrvoMDFe& componente;
};

void Leitura::Ler() {
  LerIde();
  LerEmit();
  // The road data of a carrier has its registry number; an own-cargo manifest may have none,
  // and then its vehicle or its CIOT says there is road data.
  if (!S("Rodo", "RNTRC").empty() || !S("veicTracao", "placa").empty() || !S("Rodo", "CIOT").empty() ||
      ini.SectionExists("infCIOT001"))
    LerRodo();
  if (I("aereo", "nac") != 0) LerAereo();
  if (!S("aquav", "CNPJAgeNav").empty() || !S("aquav", "irin").empty()) LerAquav();
  if (!S("ferrov", "xPref").empty()) LerFerrov();
  LerDescarga();
  LerSeguroEProduto();
  LerTotais();
  Lista("lacres", 3, "nLacre", false, [&](const std::string& s) { m.lacres.New()->nLacre = S(s, "nLacre"); });
  Lista("autXML", 2, "CNPJCPF", true, [&](const std::string& s) { m.autXML.New()->CNPJCPF = S(s, "CNPJCPF"); });
  m.infAdic.infCpl = S("infAdic", "infCpl");
  m.infAdic.infAdFisco = S("infAdic", "infAdFisco");
  if (ini.SectionExists("infRespTec")) {
    m.infRespTec.CNPJ = S("infRespTec", "CNPJ");
    m.infRespTec.xContato = S("infRespTec", "xContato");
    m.infRespTec.email = S("infRespTec", "email");
    m.infRespTec.fone = S("infRespTec", "fone");
  }
}

void Leitura::LerSeguroEProduto() {
  int i = 0;
  Lista("seg", 3, "respSeg", false, [&](const std::string& s) {
    TSegCollectionItem& seg = *m.seg.New();
    seg.respSeg = C(TextoParaRspSegMDFe, s, "respSeg", "1");
    seg.CNPJCPF = S(s, "CNPJCPF");
    seg.xSeg = S(s, "xSeg");
    seg.CNPJ = S(s, "CNPJ");
    seg.nApol = S(s, "nApol");
    Lista("aver" + SecaoNumerada("", ++i, 3), 3, "nAver", false,
          [&](const std::string& a) { seg.aver.New()->nAver = S(a, "nAver"); });
  });
  if (!ini.SectionExists("prodPred")) return;
  TprodPred& p = m.prodPred;
  p.tpCarga = C(TextoParaCarga, "prodPred", "tpCarga", "01");
  p.xProd = S("prodPred", "xProd");
  p.cEAN = S("prodPred", "cEAN");
  p.NCM = S("prodPred", "NCM");
  for (const auto& [secao, local] : {std::pair<const char*, TinfLocal*>{"infLocalCarrega", &p.infLocalCarrega},
                                     {"infLocalDescarrega", &p.infLocalDescarrega}}) {
    if (!ini.SectionExists(secao)) continue;
    local->CEP = I(secao, "CEP");
    local->latitude = D(secao, "latitude");
    local->longitude = D(secao, "longitude");
  }
}

void Leitura::LerIde() {
  TIde& ide = m.Ide;
  ide.tpEmit = C(TextoParaTipoEmitenteMDFe, "ide", "tpEmit", "1");
  ide.modelo = S("ide", "mod", "58");
  ide.serie = I("ide", "serie", 1);
  ide.nMDF = I("ide", "nMDF");
  ide.cMDF = I("ide", "cMDF");
  // Road unless the form names another mode (the text "lermdfe" writes does).
  ide.modal = C(TextoParaModalMDFe, "ide", "modal", "1");
  ide.tpTransp = C(TextoParaTransportadorMDFe, "ide", "tpTransp", "0");
  ide.indCanalVerde = C(orvo::dfe::CodigoParaIndicador, "ide", "indCanalVerde", "0");
  ide.indCarregaPosterior = C(orvo::dfe::CodigoParaIndicador, "ide", "indCarregaPosterior", "0");
  // A manifest is issued at the moment its form is read, whatever the form says; a moment given
  // that does not read is still the form's error, never passed over unseen.
  Data("ide", "dhEmi");
  ide.dhEmi = orvo::rtl::Now();
  ide.tpEmis = Codigo(orvo::dfe::CodigoParaTipoEmissao,
                      std::to_string(componente.Configuracoes().Geral().FormaEmissaoCodigo()));
  ide.procEmi = C(orvo::dfe::CodigoParaProcessoEmissao, "ide", "procEmi", "0");
  ide.verProc = S("ide", "verProc", "OrvoMDFe");
  ide.UFIni = S("ide", "UFIni");
  ide.UFFim = S("ide", "UFFim");
  Lista("CARR", 3, "xMunCarrega", true, [&](const std::string& s) {
    TinfMunCarregaCollectionItem& mun = *ide.infMunCarrega.New();
    mun.cMunCarrega = I(s, "cMunCarrega");
    mun.xMunCarrega = S(s, "xMunCarrega");
  });
  Lista("PERC", 3, "UFPer", true, [&](const std::string& s) { ide.infPercurso.New()->UFPer = S(s, "UFPer"); });
  ide.dhIniViagem = DataComFuso("ide", "dhIniViagem", ide.dhIniViagemFuso);
}

void Leitura::LerEmit() {
  Temit& emit = m.emit;
  emit.CNPJCPF = S("emit", "CNPJ");
  emit.IE = S("emit", "IE");
  emit.xNome = S("emit", "xNome");
  emit.xFant = S("emit", "xFant");
  auto& ender = emit.enderEmit;
  ender.xLgr = S("emit", "xLgr");
  ender.nro = S("emit", "nro");
  ender.xCpl = S("emit", "xCpl");
  ender.xBairro = S("emit", "xBairro");
  ender.cMun = I("emit", "cMun");
  ender.xMun = S("emit", "xMun");
  ender.CEP = I("emit", "CEP");
  ender.UF = S("emit", "UF");
  ender.fone = S("emit", "fone");
  ender.email = S("emit", "email");
  if (ender.cMun <= 0) ender.cMun = LocalizarCodigoMunicipio(ender.xMun, ender.UF);
  // Read after the issuer: its default is the issuer's state.
  m.Ide.cUF = I("ide", "cUF", CodigoDaUF(ender.UF));
}

// The owner of a vehicle, when the section names one. The owner's registry key is spelt
// "RNRTC" in this form.
void Leitura::LerProprietario(const std::string& secao, Tprop& prop) const {
  if (S(secao, "CNPJCPF").empty()) return;
  prop.CNPJCPF = S(secao, "CNPJCPF");
  prop.RNTRC = S(secao, "RNRTC");
  prop.xNome = S(secao, "xNome");
  prop.IE = S(secao, "IE");
  prop.UF = S(secao, "UFProp");
  prop.tpProp = C(orvo::dfe::CodigoParaTpProp, secao, "tpProp", "0");
}

void Leitura::LerRodo() {
  Trodo& rodo = m.rodo;
  TinfANTT& antt = rodo.infANTT;
  antt.RNTRC = S("Rodo", "RNTRC");
  rodo.CIOT = S("Rodo", "CIOT");
  // The CIOT codes with the party responsible for each. A CIOT of [Rodo] alone goes there too,
  // with the issuer as its responsible party: the 3.00 layout has no other place for it.
  Lista("infCIOT", 3, "CIOT", false, [&](const std::string& s) {
    TinfCIOTCollectionItem& ciot = *antt.infCIOT.New();
    ciot.CIOT = S(s, "CIOT");
    ciot.CNPJCPF = S(s, "CNPJCPF");
  });
  if (antt.infCIOT.Count() == 0 && !rodo.CIOT.empty()) {
    TinfCIOTCollectionItem& ciot = *antt.infCIOT.New();
    ciot.CIOT = rodo.CIOT;
    ciot.CNPJCPF = m.emit.CNPJCPF;
  }
  Lista("infContratante", 3, "CNPJCPF", false, [&](const std::string& s) {
    TinfContratanteCollectionItem& c = *antt.infContratante.New();
    c.CNPJCPF = S(s, "CNPJCPF");
    c.idEstrangeiro = S(s, "idEstrangeiro");
    c.xNome = S(s, "xNome");
    c.infContrato.NroContrato = S(s, "NroContrato");
    c.infContrato.vContratoGlobal = D(s, "vContratoGlobal");
  });

  const std::string tracao = "veicTracao";
  TveicTracao& veic = rodo.veicTracao;
  veic.cInt = S(tracao, "cInt");
  veic.placa = S(tracao, "placa");
  veic.RENAVAM = S(tracao, "RENAVAM");
  veic.tara = I(tracao, "tara");
  veic.capKG = I(tracao, "capKG");
  veic.capM3 = I(tracao, "capM3");
  LerProprietario(tracao, veic.prop);
  Lista("moto", 3, "xNome", false, [&](const std::string& s) {
    TcondutorCollectionItem& condutor = *veic.condutor.New();
    condutor.xNome = S(s, "xNome");
    condutor.CPF = S(s, "CPF");
  });
  veic.tpRod = C(orvo::dfe::CodigoParaTipoRodado, tracao, "tpRod", "01");
  veic.tpCar = C(orvo::dfe::CodigoParaTipoCarroceria, tracao, "tpCar", "00");
  veic.UF = S(tracao, "UF");

  Lista("reboque", 2, "placa", false, [&](const std::string& s) {
    TveicReboqueCollectionItem& reboque = *rodo.veicReboque.New();
    reboque.cInt = S(s, "cInt");
    reboque.placa = S(s, "placa");
    reboque.RENAVAM = S(s, "RENAVAM");
    reboque.tara = I(s, "tara");
    reboque.capKG = I(s, "capKG");
    reboque.capM3 = I(s, "capM3");
    LerProprietario(s, reboque.prop);
    reboque.tpCar = C(orvo::dfe::CodigoParaTipoCarroceria, s, "tpCar", "00");
    reboque.UF = S(s, "UF");
  });
  // The toll vouchers in the place of the layout the component writes (3.00: infANTT).
  antt.valePed.categCombVeic = C(TextoParaCategCombVeic, "valePed", "categCombVeic", "");
  Lista("valePed", 3, "CNPJForn", false, [&](const std::string& s) {
    TdispCollectionItem& disp = *antt.valePed.disp.New();
    disp.CNPJForn = S(s, "CNPJForn");
    disp.CNPJPg = S(s, "CNPJPg");
    disp.nCompra = S(s, "nCompra");
    disp.vValePed = D(s, "vValePed");
    disp.tpValePed = C(TextoParaTpValePed, s, "tpValePed", "");
  });
  rodo.codAgPorto = S("Rodo", "codAgPorto");
  Lista("lacRodo", 3, "nLacre", false, [&](const std::string& s) { rodo.lacRodo.New()->nLacre = S(s, "nLacre"); });
}

void Leitura::LerAereo() {
  Taereo& aereo = m.aereo;
  aereo.nac = S("aereo", "nac");
  aereo.matr = S("aereo", "matr");
  aereo.nVoo = S("aereo", "nVoo");
  aereo.cAerEmb = S("aereo", "cAerEmb");
  aereo.cAerDes = S("aereo", "cAerDes");
  aereo.dVoo = Data("aereo", "dVoo");
}

void Leitura::LerAquav() {
  Taquav& aquav = m.aquav;
  aquav.CNPJAgeNav = S("aquav", "CNPJAgeNav");
  aquav.irin = S("aquav", "irin");
  aquav.prtTrans = S("aquav", "prtTrans");
  aquav.tpNav = C(orvo::dfe::CodigoParaTipoNavegacao, "aquav", "tpNav", "0");
  aquav.MMSI = S("aquav", "MMSI");
  aquav.tpEmb = S("aquav", "tpEmb");
  aquav.cEmbar = S("aquav", "cEmbar");
  aquav.xEmbar = S("aquav", "xEmbar");
  aquav.nViagem = S("aquav", "nViagem");
  aquav.cPrtEmb = S("aquav", "cPrtEmb");
  aquav.cPrtDest = S("aquav", "cPrtDest");
  Lista("infTermCarreg", 1, "cTermCarreg", false, [&](const std::string& s) {
    TinfTermCarregCollectionItem& t = *aquav.infTermCarreg.New();
    t.cTermCarreg = S(s, "cTermCarreg");
    t.xTermCarreg = S(s, "xTermCarreg");
  });
  Lista("infTermDescarreg", 1, "cTermDescarreg", false, [&](const std::string& s) {
    TinfTermDescarregCollectionItem& t = *aquav.infTermDescarreg.New();
    t.cTermDescarreg = S(s, "cTermDescarreg");
    t.xTermDescarreg = S(s, "xTermDescarreg");
  });
  Lista("infEmbComb", 2, "cEmbComb", false, [&](const std::string& s) {
    TinfEmbCombCollectionItem& e = *aquav.infEmbComb.New();
    e.cEmbComb = S(s, "cEmbComb");
    e.xBalsa = S(s, "xBalsa");
  });
  Lista("infUnidCargaVazia", 3, "idUnidCargaVazia", false, [&](const std::string& s) {
    TinfUnidCargaVaziaCollectionItem& u = *aquav.infUnidCargaVazia.New();
    u.idUnidCargaVazia = S(s, "idUnidCargaVazia");
    u.tpUnidCargaVazia = C(orvo::dfe::CodigoParaUnidCarga, s, "tpUnidCargaVazia", "1");
  });
  Lista("infUnidTranspVazia", 3, "idUnidTranspVazia", false, [&](const std::string& s) {
    TinfUnidTranspVaziaCollectionItem& u = *aquav.infUnidTranspVazia.New();
    u.idUnidTranspVazia = S(s, "idUnidTranspVazia");
    u.tpUnidTranspVazia = C(orvo::dfe::CodigoParaUnidTransp, s, "tpUnidTranspVazia", "1");
  });
}

void Leitura::LerFerrov() {
  Tferrov& ferrov = m.ferrov;
  ferrov.xPref = S("ferrov", "xPref");
  ferrov.dhTrem = DataComFuso("ferrov", "dhTrem", ferrov.dhTremFuso);
  ferrov.xOri = S("ferrov", "xOri");
  ferrov.xDest = S("ferrov", "xDest");
  ferrov.qVag = I("ferrov", "qVag");
  Lista("vag", 3, "serie", false, [&](const std::string& s) {
    TvagCollectionItem& vag = *ferrov.vag.New();
    vag.serie = S(s, "serie");
    vag.nVag = I(s, "nVag");
    vag.nSeq = I(s, "nSeq");
    vag.TU = D(s, "TU");
    vag.pesoBC = D(s, "pesoBC");
    vag.pesoR = D(s, "pesoR");
    vag.tpVag = S(s, "tpVag");
  });
}

void Leitura::LerDescarga() {
  int cidade = 0;
  Lista("DESC", 3, "xMunDescarga", true, [&](const std::string& s) {
    ++cidade;
    TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = I(s, "cMunDescarga");
    mun.xMunDescarga = S(s, "xMunDescarga");
    // The documents of the city: the city's three digits, then their own.
    const std::string sufixo = SecaoNumerada("", cidade, 3);
    Lista("infCTe" + sufixo, 3, "chCTe", false, [&](const std::string& d) {
      TinfCTeCollectionItem& cte = *mun.infCTe.New();
      cte.chCTe = S(d, "chCTe");
      cte.SegCodBarra = S(d, "SegCodBarra");
      cte.indReentrega = S(d, "indReentrega");
    });
    Lista("infNFe" + sufixo, 3, "chNFe", false, [&](const std::string& d) {
      TinfNFeCollectionItem& nfe = *mun.infNFe.New();
      nfe.chNFe = S(d, "chNFe");
      nfe.SegCodBarra = S(d, "SegCodBarra");
      nfe.indReentrega = S(d, "indReentrega");
    });
    Lista("infMDFeTransp" + sufixo, 3, "chMDFe", false, [&](const std::string& d) {
      TinfMDFeTranspCollectionItem& transp = *mun.infMDFeTransp.New();
      transp.chMDFe = S(d, "chMDFe");
      transp.indReentrega = S(d, "indReentrega");
    });
  });
}

void Leitura::LerTotais() {
  Ttot& tot = m.tot;
  tot.qCTe = I("tot", "qCTe");
  tot.qCT = I("tot", "qCT");
  tot.qNFe = I("tot", "qNFe");
  tot.qNF = I("tot", "qNF");
  tot.qMDFe = I("tot", "qMDFe");
  tot.vCarga = D("tot", "vCarga");
  tot.qCarga = D("tot", "qCarga");
  tot.cUnid = C(orvo::dfe::CodigoParaUnidMed, "tot", "cUnid", "01");
}

// ---- Writing -----------------------------------------------------------------------------

// What the form cannot carry is named, never dropped silently: one alert per group and place.
class Escrita {
 public:
  explicit Escrita(const TMDFe& mdfe) : m(mdfe) {}

  std::string Texto();

 private:
  void S(const std::string& secao, const char* chave, const std::string& valor) { ini.WriteString(secao, chave, valor); }
  void I(const std::string& secao, const char* chave, int32_t valor) { ini.WriteInteger(secao, chave, valor); }
  void D(const std::string& secao, const char* chave, double valor) { S(secao, chave, Decimal(valor)); }
  // A key written only when it has a value: groups the document does not fill stay out.
  void SeHouver(const std::string& secao, const char* chave, const std::string& valor) {
    if (!valor.empty()) S(secao, chave, valor);
  }
  static std::string Data(orvo::rtl::TDateTime data) {
    return orvo::rtl::DateToStr(data, orvo::rtl::BrazilianFormatSettings());
  }
  // A date and time with the offset it was read with; a date without time of day goes out as
  // the date alone.
  static std::string DataHora(orvo::rtl::TDateTime data, const std::string& fuso) {
    if (data == 0) return Data(data);
    return foundation::DataHoraParaTexto(data, "DD/MM/YYYY hh:nn:ss") + fuso;
  }
  static std::string Decimal(double valor) { return orvo::rtl::FloatToStr(valor, orvo::rtl::BrazilianFormatSettings()); }
  void Alerta(const std::string& grupo, const std::string& onde) {
    alertas.push_back("Grupo " + grupo + (onde.empty() ? "" : " de " + onde) + " não cabe no INI e não foi escrito");
  }

  void EscreverIde();
  void EscreverEmit();
  void EscreverProprietario(const std::string& secao, const Tprop& prop);
  // What the tractor and a trailer both have: internal code, plate, registry, weights and owner.
  template <class Veiculo>
  void EscreverVeiculo(const std::string& secao, const Veiculo& v) {
    S(secao, "cInt", v.cInt);
    S(secao, "placa", v.placa);
    S(secao, "RENAVAM", v.RENAVAM);
    I(secao, "tara", v.tara);
    I(secao, "capKG", v.capKG);
    I(secao, "capM3", v.capM3);
    EscreverProprietario(secao, v.prop);
  }
  void EscreverRodo();
  void EscreverAereo();
  void EscreverAquav();
  void EscreverFerrov();
  void EscreverDescarga();
  template <class Documento>
  void AlertarGruposDoDocumento(const Documento& doc, const std::string& onde);
  void EscreverSeguroEProduto();
  void EscreverTotais();

  const TMDFe& m;
  TMemIniFile ini;
  std::vector<std::string> alertas;
};

std::string Escrita::Texto() {
  EscreverIde();
  EscreverEmit();
  EscreverRodo();
  EscreverAereo();
  EscreverAquav();
  EscreverFerrov();
  EscreverDescarga();
  EscreverSeguroEProduto();
  EscreverTotais();
  int i = 0;
  for (const TlacresCollectionItem* lacre : m.lacres) S(SecaoNumerada("lacres", ++i, 3), "nLacre", lacre->nLacre);
  // In two digits, as the reading looks for them.
  i = 0;
  for (const TautXMLCollectionItem* aut : m.autXML) S(SecaoNumerada("autXML", ++i, 2), "CNPJCPF", aut->CNPJCPF);
  S("infAdic", "infAdFisco", m.infAdic.infAdFisco);
  S("infAdic", "infCpl", m.infAdic.infCpl);
  if (!m.infRespTec.CNPJ.empty()) {
    S("infRespTec", "CNPJ", m.infRespTec.CNPJ);
    S("infRespTec", "xContato", m.infRespTec.xContato);
    S("infRespTec", "email", m.infRespTec.email);
    S("infRespTec", "fone", m.infRespTec.fone);
  }
  i = 0;
  for (const std::string& alerta : alertas) S("Alertas", ("Alerta" + foundation::InteiroComZeros(++i, 3)).c_str(), alerta);

  orvo::rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto = linhas.Text();
  // No blank line between the sections.
  for (size_t p = texto.find("\r\n\r\n"); p != std::string::npos; p = texto.find("\r\n\r\n", p))
    texto.replace(p, 4, "\r\n");
  return texto;
}

void Escrita::EscreverIde() {
  const TIde& ide = m.Ide;
  const std::string s = "ide";
  I(s, "cUF", ide.cUF);
  S(s, "tpEmit", TipoEmitenteMDFeParaTexto(ide.tpEmit));
  if (ide.tpTransp != TTransportadorMDFe::ttNenhum) S(s, "tpTransp", TransportadorMDFeParaTexto(ide.tpTransp));
  S(s, "mod", ide.modelo);
  I(s, "serie", ide.serie);
  I(s, "nMDF", ide.nMDF);
  I(s, "cMDF", ide.cMDF);
  S(s, "modal", ModalMDFeParaTexto(ide.modal));
  S(s, "dhEmi", Data(ide.dhEmi));
  S(s, "tpEmis", orvo::dfe::TipoEmissaoParaCodigo(ide.tpEmis));
  S(s, "procEmi", orvo::dfe::ProcessoEmissaoParaCodigo(ide.procEmi));
  S(s, "verProc", ide.verProc);
  S(s, "UFIni", ide.UFIni);
  S(s, "UFFim", ide.UFFim);
  S(s, "dhIniViagem", DataHora(ide.dhIniViagem, ide.dhIniViagemFuso));
  if (ide.indCanalVerde == TIndicador::tiSim) S(s, "indCanalVerde", "1");
  if (ide.indCarregaPosterior == TIndicador::tiSim) S(s, "indCarregaPosterior", "1");
  int i = 0;
  for (const TinfMunCarregaCollectionItem* mun : ide.infMunCarrega) {
    const std::string secao = SecaoNumerada("CARR", ++i, 3);
    I(secao, "cMunCarrega", mun->cMunCarrega);
    S(secao, "xMunCarrega", mun->xMunCarrega);
  }
  i = 0;
  for (const TinfPercursoCollectionItem* per : ide.infPercurso) S(SecaoNumerada("PERC", ++i, 3), "UFPer", per->UFPer);
}

void Escrita::EscreverEmit() {
  const Temit& emit = m.emit;
  const auto& ender = emit.enderEmit;
  const std::string s = "emit";
  S(s, "CNPJ", emit.CNPJCPF);
  S(s, "IE", emit.IE);
  S(s, "xNome", emit.xNome);
  S(s, "xFant", emit.xFant);
  S(s, "xLgr", ender.xLgr);
  S(s, "nro", ender.nro);
  S(s, "xCpl", ender.xCpl);
  S(s, "xBairro", ender.xBairro);
  I(s, "cMun", ender.cMun);
  S(s, "xMun", ender.xMun);
  I(s, "CEP", ender.CEP);
  S(s, "UF", ender.UF);
  S(s, "fone", ender.fone);
  S(s, "email", ender.email);
}

void Escrita::EscreverProprietario(const std::string& secao, const Tprop& prop) {
  if (prop.CNPJCPF.empty()) return;
  S(secao, "CNPJCPF", prop.CNPJCPF);
  S(secao, "RNRTC", prop.RNTRC);
  S(secao, "xNome", prop.xNome);
  S(secao, "IE", prop.IE);
  S(secao, "UFProp", prop.UF);
  S(secao, "tpProp", orvo::dfe::TpPropParaCodigo(prop.tpProp));
}

// The registry number and CIOT of either layout: the 3.00 ones stand in infANTT.
void Escrita::EscreverRodo() {
  const Trodo& rodo = m.rodo;
  const TinfANTT& antt = rodo.infANTT;
  S("Rodo", "RNTRC", rodo.RNTRC.empty() ? antt.RNTRC : rodo.RNTRC);
  S("Rodo", "CIOT", rodo.CIOT);
  SeHouver("Rodo", "codAgPorto", rodo.codAgPorto);
  int i = 0;
  for (const TinfCIOTCollectionItem* ciot : antt.infCIOT) {
    const std::string s = SecaoNumerada("infCIOT", ++i, 3);
    S(s, "CIOT", ciot->CIOT);
    S(s, "CNPJCPF", ciot->CNPJCPF);
  }
  if (antt.valePed.disp.Count() > 0) SeHouver("valePed", "categCombVeic", CategCombVeicParaTexto(antt.valePed.categCombVeic));
  i = 0;
  for (const TdispCollectionItem* disp : antt.valePed.disp) {
    const std::string s = SecaoNumerada("valePed", ++i, 3);
    S(s, "CNPJForn", disp->CNPJForn);
    S(s, "CNPJPg", disp->CNPJPg);
    S(s, "nCompra", disp->nCompra);
    if (disp->vValePed != 0) D(s, "vValePed", disp->vValePed);
    SeHouver(s, "tpValePed", TpValePedParaTexto(disp->tpValePed));
  }
  i = 0;
  for (const TinfContratanteCollectionItem* c : antt.infContratante) {
    const std::string s = SecaoNumerada("infContratante", ++i, 3);
    S(s, "CNPJCPF", c->CNPJCPF);
    SeHouver(s, "idEstrangeiro", c->idEstrangeiro);
    S(s, "xNome", c->xNome);
    if (!c->infContrato.NroContrato.empty()) {
      S(s, "NroContrato", c->infContrato.NroContrato);
      D(s, "vContratoGlobal", c->infContrato.vContratoGlobal);
    }
  }
  if (antt.infPag.Count() > 0) Alerta("infPag", "");

  const TveicTracao& veic = rodo.veicTracao;
  if (!veic.placa.empty()) {
    const std::string s = "veicTracao";
    EscreverVeiculo(s, veic);
    S(s, "tpRod", orvo::dfe::TipoRodadoParaCodigo(veic.tpRod));
    S(s, "tpCar", orvo::dfe::TipoCarroceriaParaCodigo(veic.tpCar));
    S(s, "UF", veic.UF);
  }
  i = 0;
  for (const TcondutorCollectionItem* condutor : veic.condutor) {
    const std::string s = SecaoNumerada("moto", ++i, 3);
    S(s, "xNome", condutor->xNome);
    S(s, "CPF", condutor->CPF);
  }
  i = 0;
  for (const TveicReboqueCollectionItem* reboque : rodo.veicReboque) {
    const std::string s = SecaoNumerada("reboque", ++i, 2);
    EscreverVeiculo(s, *reboque);
    S(s, "tpCar", orvo::dfe::TipoCarroceriaParaCodigo(reboque->tpCar));
    S(s, "UF", reboque->UF);
  }
  i = 0;
  for (const TlacresCollectionItem* lacre : rodo.lacRodo) S(SecaoNumerada("lacRodo", ++i, 3), "nLacre", lacre->nLacre);
}

void Escrita::EscreverAereo() {
  const Taereo& aereo = m.aereo;
  if (aereo.nac.empty()) return;
  const std::string s = "aereo";
  S(s, "nac", aereo.nac);
  S(s, "matr", aereo.matr);
  S(s, "nVoo", aereo.nVoo);
  S(s, "cAerEmb", aereo.cAerEmb);
  S(s, "cAerDes", aereo.cAerDes);
  S(s, "dVoo", Data(aereo.dVoo));
}

void Escrita::EscreverAquav() {
  const Taquav& aquav = m.aquav;
  if (aquav.CNPJAgeNav.empty() && aquav.irin.empty()) return;
  const std::string s = "aquav";
  S(s, "CNPJAgeNav", aquav.CNPJAgeNav);
  SeHouver(s, "irin", aquav.irin);
  S(s, "tpEmb", aquav.tpEmb);
  S(s, "cEmbar", aquav.cEmbar);
  S(s, "xEmbar", aquav.xEmbar);
  S(s, "nViagem", aquav.nViagem);
  S(s, "cPrtEmb", aquav.cPrtEmb);
  S(s, "cPrtDest", aquav.cPrtDest);
  SeHouver(s, "prtTrans", aquav.prtTrans);
  S(s, "tpNav", orvo::dfe::TipoNavegacaoParaCodigo(aquav.tpNav));
  SeHouver(s, "MMSI", aquav.MMSI);
  int i = 0;
  for (const TinfTermCarregCollectionItem* t : aquav.infTermCarreg) {
    const std::string secao = SecaoNumerada("infTermCarreg", ++i, 1);
    S(secao, "cTermCarreg", t->cTermCarreg);
    S(secao, "xTermCarreg", t->xTermCarreg);
  }
  i = 0;
  for (const TinfTermDescarregCollectionItem* t : aquav.infTermDescarreg) {
    const std::string secao = SecaoNumerada("infTermDescarreg", ++i, 1);
    S(secao, "cTermDescarreg", t->cTermDescarreg);
    S(secao, "xTermDescarreg", t->xTermDescarreg);
  }
  i = 0;
  for (const TinfEmbCombCollectionItem* e : aquav.infEmbComb) {
    const std::string secao = SecaoNumerada("infEmbComb", ++i, 2);
    S(secao, "cEmbComb", e->cEmbComb);
    SeHouver(secao, "xBalsa", e->xBalsa);
  }
  i = 0;
  for (const TinfUnidCargaVaziaCollectionItem* u : aquav.infUnidCargaVazia) {
    const std::string secao = SecaoNumerada("infUnidCargaVazia", ++i, 3);
    S(secao, "idUnidCargaVazia", u->idUnidCargaVazia);
    S(secao, "tpUnidCargaVazia", orvo::dfe::UnidCargaParaCodigo(u->tpUnidCargaVazia));
  }
  i = 0;
  for (const TinfUnidTranspVaziaCollectionItem* u : aquav.infUnidTranspVazia) {
    const std::string secao = SecaoNumerada("infUnidTranspVazia", ++i, 3);
    S(secao, "idUnidTranspVazia", u->idUnidTranspVazia);
    S(secao, "tpUnidTranspVazia", orvo::dfe::UnidTranspParaCodigo(u->tpUnidTranspVazia));
  }
}

void Escrita::EscreverFerrov() {
  const Tferrov& ferrov = m.ferrov;
  if (ferrov.xPref.empty()) return;
  const std::string s = "ferrov";
  S(s, "xPref", ferrov.xPref);
  S(s, "dhTrem", DataHora(ferrov.dhTrem, ferrov.dhTremFuso));
  S(s, "xOri", ferrov.xOri);
  S(s, "xDest", ferrov.xDest);
  I(s, "qVag", ferrov.qVag);
  int i = 0;
  for (const TvagCollectionItem* vag : ferrov.vag) {
    const std::string secao = SecaoNumerada("vag", ++i, 3);
    S(secao, "serie", vag->serie);
    I(secao, "nVag", vag->nVag);
    I(secao, "nSeq", vag->nSeq);
    D(secao, "TU", vag->TU);
    D(secao, "pesoBC", vag->pesoBC);
    D(secao, "pesoR", vag->pesoR);
    SeHouver(secao, "tpVag", vag->tpVag);
  }
}

// The groups of a carried document that the form has no section for.
template <class Documento>
void Escrita::AlertarGruposDoDocumento(const Documento& doc, const std::string& onde) {
  if (doc.infUnidTransp.Count() > 0) Alerta("infUnidTransp", onde);
  if constexpr (requires { doc.peri; }) {
    if (doc.peri.Count() > 0) Alerta("peri", onde);
  }
  if constexpr (requires { doc.infNFePrestParcial; }) {
    if (doc.infNFePrestParcial.Count() > 0) Alerta("infNFePrestParcial", onde);
    if (doc.infEntregaParcial.qtdTotal != 0 || doc.infEntregaParcial.qtdParcial != 0)
      Alerta("infEntregaParcial", onde);
    if (doc.indPrestacaoParcial != orvo::dfe::TIndicadorEx::tieNenhum) Alerta("indPrestacaoParcial", onde);
  }
}

void Escrita::EscreverDescarga() {
  int cidade = 0;
  for (const TinfMunDescargaCollectionItem* mun : m.infDoc.infMunDescarga) {
    const std::string secao = SecaoNumerada("DESC", ++cidade, 3);
    I(secao, "cMunDescarga", mun->cMunDescarga);
    S(secao, "xMunDescarga", mun->xMunDescarga);
    const std::string sufixo = SecaoNumerada("", cidade, 3);
    int i = 0;
    for (const TinfCTeCollectionItem* cte : mun->infCTe) {
      const std::string s = SecaoNumerada("infCTe" + sufixo, ++i, 3);
      S(s, "chCTe", cte->chCTe);
      S(s, "SegCodBarra", cte->SegCodBarra);
      SeHouver(s, "indReentrega", cte->indReentrega);
      AlertarGruposDoDocumento(*cte, s);
    }
    i = 0;
    for (const TinfNFeCollectionItem* nfe : mun->infNFe) {
      const std::string s = SecaoNumerada("infNFe" + sufixo, ++i, 3);
      S(s, "chNFe", nfe->chNFe);
      S(s, "SegCodBarra", nfe->SegCodBarra);
      SeHouver(s, "indReentrega", nfe->indReentrega);
      AlertarGruposDoDocumento(*nfe, s);
    }
    i = 0;
    for (const TinfMDFeTranspCollectionItem* transp : mun->infMDFeTransp) {
      const std::string s = SecaoNumerada("infMDFeTransp" + sufixo, ++i, 3);
      S(s, "chMDFe", transp->chMDFe);
      SeHouver(s, "indReentrega", transp->indReentrega);
      AlertarGruposDoDocumento(*transp, s);
    }
    if (mun->infCT.Count() > 0) Alerta("infCT", secao);
    if (mun->infNF.Count() > 0) Alerta("infNF", secao);
  }
}

void Escrita::EscreverSeguroEProduto() {
  int i = 0;
  for (const TSegCollectionItem* seg : m.seg) {
    const std::string s = SecaoNumerada("seg", ++i, 3);
    S(s, "respSeg", RspSegMDFeParaTexto(seg->respSeg));
    S(s, "CNPJCPF", seg->CNPJCPF);
    S(s, "xSeg", seg->xSeg);
    S(s, "CNPJ", seg->CNPJ);
    S(s, "nApol", seg->nApol);
    int n = 0;
    for (const TAverCollectionItem* aver : seg->aver)
      S(SecaoNumerada("aver" + SecaoNumerada("", i, 3), ++n, 3), "nAver", aver->nAver);
  }
  const TprodPred& p = m.prodPred;
  if (p.xProd.empty()) return;
  S("prodPred", "tpCarga", CargaParaTexto(p.tpCarga));
  S("prodPred", "xProd", p.xProd);
  S("prodPred", "cEAN", p.cEAN);
  S("prodPred", "NCM", p.NCM);
  for (const auto& [secao, local] : {std::pair<const char*, const TinfLocal*>{"infLocalCarrega", &p.infLocalCarrega},
                                     {"infLocalDescarrega", &p.infLocalDescarrega}}) {
    if (local->CEP == 0 && local->latitude == 0 && local->longitude == 0) continue;
    I(secao, "CEP", local->CEP);
    D(secao, "latitude", local->latitude);
    D(secao, "longitude", local->longitude);
  }
}

void Escrita::EscreverTotais() {
  const std::string tot = "tot";
  I(tot, "qCTe", m.tot.qCTe);
  I(tot, "qCT", m.tot.qCT);
  I(tot, "qNFe", m.tot.qNFe);
  I(tot, "qNF", m.tot.qNF);
  I(tot, "qMDFe", m.tot.qMDFe);
  D(tot, "vCarga", m.tot.vCarga);
  S(tot, "cUnid", orvo::dfe::UnidMedParaCodigo(m.tot.cUnid));
  D(tot, "qCarga", m.tot.qCarga);
}

}  // namespace

void LerMDFeIni(const std::string& texto, TOrvoMDFe& componente) {
  // Cleared first: a form refused as it loads leaves no manifest of an earlier command either.
  componente.Manifestos().Clear();
  TMemIniFile ini;
  CarregarFormulario(texto, ini);
  LerMDFeIni(ini, componente);
}

void LerMDFeIni(const TMemIniFile& ini, TOrvoMDFe& componente) {
  TManifestos& manifestos = componente.Manifestos();
  manifestos.Clear();
  try {
    Leitura(ini, manifestos.Add()->MDFe(), componente).Ler();
  } catch (...) {
    // A form refused half way leaves no half-read manifest for the next command to find.
    manifestos.Clear();
    throw;
  }
}

std::string GerarIniDoMDFe(const std::string& texto, TOrvoMDFe& componente) {
  TManifestos& manifestos = componente.Manifestos();
  manifestos.Clear();
  if (ArquivoExiste(texto)) {
    if (!manifestos.LoadFromFile(texto, false) || manifestos.Count() == 0)
      throw orvo::foundation::EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeMDFe, texto));
  } else {
    const std::string xml = ConverterEscapesHex(texto);
    TManifesto& manifesto = *manifestos.Add();
    orvo::legacy_readers::TMDFeR leitor(manifesto.MDFe());
    leitor.Leitor.Arquivo = xml;
    leitor.LerXml();
    manifesto.SetXML(xml);
    manifestos.GerarMDFe();
  }
  return Escrita(manifestos.Items(0)->MDFe()).Texto();
}

}  // namespace orvo::monitor
