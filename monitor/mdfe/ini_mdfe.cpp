// monitor/mdfe/ini_mdfe.cpp — the MDFE handler's INI form: the reading in the form's fixed order
// (identification, loading cities and route, issuer, road, air, waterway and rail modes,
// unloading cities with their documents, totals, seals, authorised readers, additional data)
// and the writing of the keys the form gives back.
#include "monitor/mdfe/ini_mdfe.h"

#include <string_view>

#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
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

// A code through its table; a code the table does not list gives the table's fallback value.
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
    return ini.ReadInteger(secao, chave, padrao);
  }
  double D(const std::string& secao, const char* chave) const {
    return foundation::TextoParaFloatOuPadrao(S(secao, chave), 0);
  }
  // "0" (the default) or an empty text is no date.
  orvo::rtl::TDateTime Data(const std::string& secao, const char* chave) const {
    return foundation::TextoParaDataHora(S(secao, chave, "0"));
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

  const TMemIniFile& ini;
  TMDFe& m;
  TOrvoMDFe& componente;
};

void Leitura::Ler() {
  LerIde();
  LerEmit();
  if (!S("Rodo", "RNTRC").empty()) LerRodo();
  if (I("aereo", "nac") != 0) LerAereo();
  if (!S("aquav", "CNPJAgeNav").empty()) LerAquav();
  if (!S("ferrov", "xPref").empty()) LerFerrov();
  LerDescarga();
  LerTotais();
  Lista("lacres", 3, "nLacre", false, [&](const std::string& s) { m.lacres.New()->nLacre = S(s, "nLacre"); });
  Lista("autXML", 2, "CNPJCPF", true, [&](const std::string& s) { m.autXML.New()->CNPJCPF = S(s, "CNPJCPF"); });
  m.infAdic.infCpl = S("infAdic", "infCpl");
  m.infAdic.infAdFisco = S("infAdic", "infAdFisco");
}

void Leitura::LerIde() {
  TIde& ide = m.Ide;
  ide.tpEmit = Codigo(TextoParaTipoEmitenteMDFe, S("ide", "tpEmit", "1"));
  ide.modelo = S("ide", "mod", "58");
  ide.serie = I("ide", "serie", 1);
  ide.nMDF = I("ide", "nMDF");
  ide.cMDF = I("ide", "cMDF");
  ide.modal = TModalMDFe::moRodoviario;
  ide.dhEmi = orvo::rtl::Now();
  ide.tpEmis = Codigo(orvo::dfe::CodigoParaTipoEmissao,
                      std::to_string(componente.Configuracoes().Geral().FormaEmissaoCodigo()));
  ide.procEmi = Codigo(orvo::dfe::CodigoParaProcessoEmissao, S("ide", "procEmi", "0"));
  ide.verProc = S("ide", "verProc", "OrvoMDFe");
  ide.UFIni = S("ide", "UFIni");
  ide.UFFim = S("ide", "UFFim");
  Lista("CARR", 3, "xMunCarrega", true, [&](const std::string& s) {
    TinfMunCarregaCollectionItem& mun = *ide.infMunCarrega.New();
    mun.cMunCarrega = I(s, "cMunCarrega");
    mun.xMunCarrega = S(s, "xMunCarrega");
  });
  Lista("PERC", 3, "UFPer", true, [&](const std::string& s) { ide.infPercurso.New()->UFPer = S(s, "UFPer"); });
  ide.dhIniViagem = Data("ide", "dhIniViagem");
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
  prop.tpProp = Codigo(orvo::dfe::CodigoParaTpProp, S(secao, "tpProp", "0"));
}

void Leitura::LerRodo() {
  Trodo& rodo = m.rodo;
  rodo.infANTT.RNTRC = S("Rodo", "RNTRC");
  rodo.CIOT = S("Rodo", "CIOT");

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
  veic.tpRod = Codigo(orvo::dfe::CodigoParaTipoRodado, S(tracao, "tpRod", "01"));
  veic.tpCar = Codigo(orvo::dfe::CodigoParaTipoCarroceria, S(tracao, "tpCar", "00"));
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
    reboque.tpCar = Codigo(orvo::dfe::CodigoParaTipoCarroceria, S(s, "tpCar", "00"));
    reboque.UF = S(s, "UF");
  });
  // The toll vouchers in the place of the layout the component writes (3.00: infANTT).
  Lista("valePed", 3, "CNPJForn", false, [&](const std::string& s) {
    TdispCollectionItem& disp = *rodo.infANTT.valePed.disp.New();
    disp.CNPJForn = S(s, "CNPJForn");
    disp.CNPJPg = S(s, "CNPJPg");
    disp.nCompra = S(s, "nCompra");
  });
  rodo.codAgPorto = S("Rodo", "codAgPorto");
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
  Lista("infEmbComb", 2, "cEmbComb", false,
        [&](const std::string& s) { aquav.infEmbComb.New()->cEmbComb = S(s, "cEmbComb"); });
  Lista("infUnidCargaVazia", 3, "idUnidCargaVazia", false, [&](const std::string& s) {
    TinfUnidCargaVaziaCollectionItem& u = *aquav.infUnidCargaVazia.New();
    u.idUnidCargaVazia = S(s, "idUnidCargaVazia");
    u.tpUnidCargaVazia = Codigo(orvo::dfe::CodigoParaUnidCarga, S(s, "tpUnidCargaVazia", "1"));
  });
}

void Leitura::LerFerrov() {
  Tferrov& ferrov = m.ferrov;
  ferrov.xPref = S("ferrov", "xPref");
  ferrov.dhTrem = Data("ferrov", "dhTrem");
  ferrov.xOri = S("ferrov", "xOri");
  ferrov.xDest = S("ferrov", "xDest");
  ferrov.qVag = I("ferrov", "qVag");
  Lista("vag", 3, "serie", false, [&](const std::string& s) {
    TvagCollectionItem& vag = *ferrov.vag.New();
    vag.serie = S(s, "serie");
    vag.nVag = I(s, "nVag");
    vag.nSeq = I(s, "nSeq");
    vag.TU = D(s, "TU");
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
    });
    Lista("infNFe" + sufixo, 3, "chNFe", false, [&](const std::string& d) {
      TinfNFeCollectionItem& nfe = *mun.infNFe.New();
      nfe.chNFe = S(d, "chNFe");
      nfe.SegCodBarra = S(d, "SegCodBarra");
    });
    Lista("infMDFeTransp" + sufixo, 3, "chMDFe", false,
          [&](const std::string& d) { mun.infMDFeTransp.New()->chMDFe = S(d, "chMDFe"); });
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
  tot.cUnid = Codigo(orvo::dfe::CodigoParaUnidMed, S("tot", "cUnid", "01"));
}

// ---- Writing -----------------------------------------------------------------------------

class Escrita {
 public:
  explicit Escrita(const TMDFe& mdfe) : m(mdfe) {}

  std::string Texto();

 private:
  void S(const std::string& secao, const char* chave, const std::string& valor) { ini.WriteString(secao, chave, valor); }
  void I(const std::string& secao, const char* chave, int32_t valor) { ini.WriteInteger(secao, chave, valor); }
  static std::string Data(orvo::rtl::TDateTime data) {
    return orvo::rtl::DateToStr(data, orvo::rtl::BrazilianFormatSettings());
  }
  static std::string Decimal(double valor) { return orvo::rtl::FloatToStr(valor, orvo::rtl::BrazilianFormatSettings()); }

  void EscreverIde();
  void EscreverEmit();
  void EscreverDescarga();

  const TMDFe& m;
  TMemIniFile ini;
};

std::string Escrita::Texto() {
  EscreverIde();
  EscreverEmit();
  S("Rodo", "RNTRC", m.rodo.RNTRC);
  S("Rodo", "CIOT", m.rodo.CIOT);
  EscreverDescarga();
  const std::string tot = "tot";
  I(tot, "qCTe", m.tot.qCTe);
  I(tot, "qNFe", m.tot.qNFe);
  I(tot, "qMDFe", m.tot.qMDFe);
  S(tot, "vCarga", Decimal(m.tot.vCarga));
  S(tot, "cUnid", orvo::dfe::UnidMedParaCodigo(m.tot.cUnid));
  S(tot, "qCarga", Decimal(m.tot.qCarga));
  int i = 0;
  for (const TlacresCollectionItem* lacre : m.lacres) S(SecaoNumerada("lacres", ++i, 3), "nLacre", lacre->nLacre);
  // Numbered in three digits, where the reading looks for two: the readers do not come back.
  i = 0;
  for (const TautXMLCollectionItem* aut : m.autXML) S(SecaoNumerada("autXML", ++i, 3), "CNPJCPF", aut->CNPJCPF);
  S("infAdic", "infAdFisco", m.infAdic.infAdFisco);
  S("infAdic", "infCpl", m.infAdic.infCpl);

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
  S(s, "tpEmit", "1");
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
  S(s, "dhIniViagem", Data(ide.dhIniViagem));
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
    }
    i = 0;
    for (const TinfNFeCollectionItem* nfe : mun->infNFe) {
      const std::string s = SecaoNumerada("infNFe" + sufixo, ++i, 3);
      S(s, "chNFe", nfe->chNFe);
      S(s, "SegCodBarra", nfe->SegCodBarra);
    }
    i = 0;
    for (const TinfMDFeTranspCollectionItem* transp : mun->infMDFeTransp)
      S(SecaoNumerada("infMDFeTransp" + sufixo, ++i, 3), "chMDFe", transp->chMDFe);
  }
}

}  // namespace

void LerMDFeIni(const std::string& texto, TOrvoMDFe& componente) {
  TMemIniFile ini;
  CarregarFormulario(texto, ini);
  TManifestos& manifestos = componente.Manifestos();
  manifestos.Clear();
  Leitura(ini, manifestos.Add()->MDFe(), componente).Ler();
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
