// mdfe/mdfe_validar_regras_test.cpp — the rejection rules checked before an MDF-e is sent: a
// manifest that passes them all, one change per rule that makes exactly that rule fail, the
// heading and order of several findings, and manifests that unload nowhere.
#include "mdfe/mdfe_validar_regras.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mdfe/model/mdfe_classes.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "mdfe/xml/mdfe_xml_writer.h"

namespace orvo::mdfe {
namespace {

// A road manifest of an issuer of its own cargo in Paraná, keyed, free of findings.
TMDFe ManifestoAprovado() {
  TMDFe m;
  testes::PreencherMDFe(m);
  m.Ide.tpTransp = TTransportadorMDFe::ttNenhum;
  TMDFeXmlWriter(m).GerarXml();  // the key
  return m;
}

TMDFeValidarRegras Regras(const TMDFe& m) {
  TMDFeValidarRegras regras(&m);
  regras.UF = "PR";
  regras.CodigoUF = 41;
  regras.Ambiente = TOrvoTipoAmbiente::taHomologacao;
  return regras;
}

void DescargaCom(TMDFe& m, bool cte, bool nfe) {
  TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
  mun.cMunDescarga = 4314902;
  if (cte) mun.infCTe.New()->chCTe = testes::Chave(57, 1);
  if (nfe) mun.infNFe.New()->chNFe = testes::Chave(55, 2);
}

void AnoDaChave(TMDFe& m, const char* ano) { m.infMDFe.Id.replace(6, 2, ano); }

TEST(TMDFeValidarRegras, EachRuleFailsOnItsOwn) {
  using Ajuste = std::function<void(TMDFe&, TMDFeValidarRegras&)>;
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    std::string achado;  // empty: passes
  } casos[] = {
      {"approved", [](TMDFe&, TMDFeValidarRegras&) {}, ""},
      {"247 issuer's state", [](TMDFe& m, auto&) { m.emit.enderEmit.UF = "SC"; },
       "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service"},
      {"252 environment", [](TMDFe& m, auto&) { m.Ide.tpAmb = TOrvoTipoAmbiente::taProducao; },
       "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service"},
      {"666 key of 2011", [](TMDFe& m, auto&) { AnoDaChave(m, "11"); },
       "666-Rejeição: Ano da chave de acesso é inferior a 2012"},
      {"666 key of 2012", [](TMDFe& m, auto&) { AnoDaChave(m, "12"); }, ""},
      {"540 globalised carrier with CT-e",
       [](TMDFe& m, auto&) {
         m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCTeGlobalizado;
         m.Ide.UFFim = "PR";
         DescargaCom(m, true, false);
       },
       "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador Serviço "
       "de Transporte que emitirá CTe Globalizado"},
      {"541 globalised carrier PR to SC", [](TMDFe& m, auto&) {
         m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCTeGlobalizado;
         m.Ide.UFFim = "SC";
       },
       "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior"},
      {"541 globalised carrier abroad", [](TMDFe& m, auto&) {
         m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCTeGlobalizado;
         m.Ide.UFIni = m.Ide.UFFim = "EX";
       },
       "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior"},
      {"541 globalised carrier PR to PR", [](TMDFe& m, auto&) {
         m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCTeGlobalizado;
         m.Ide.UFFim = "PR";
       },
       ""},
      {"638 carrier with NF-e",
       [](TMDFe& m, auto&) {
         m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
         DescargaCom(m, false, true);
       },
       "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte"},
      {"639 own cargo with CT-e", [](TMDFe& m, auto&) { DescargaCom(m, true, false); },
       "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente "
       "Transporte de Carga Própria"},
      {"226 municipality of another state", [](TMDFe& m, auto&) { m.emit.enderEmit.cMun = 3550308; },
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
      {"458 own cargo with a carrier type", [](TMDFe& m, auto&) { m.Ide.tpTransp = TTransportadorMDFe::ttETC; },
       "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido"},
      {"458 vehicle owned by the issuer",
       [](TMDFe& m, auto&) {
         m.Ide.tpTransp = TTransportadorMDFe::ttTAC;
         m.rodo.veicTracao.prop.CNPJCPF = m.emit.CNPJCPF;
       },
       "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido"},
      {"458 vehicle of a third party",
       [](TMDFe& m, auto&) {
         m.Ide.tpTransp = TTransportadorMDFe::ttTAC;
         m.rodo.veicTracao.prop.CNPJCPF = "11222333000181";
       },
       ""},
      {"458 not in layout 1.00",
       [](TMDFe& m, TMDFeValidarRegras& r) {
         m.Ide.tpTransp = TTransportadorMDFe::ttETC;
         r.VersaoDF = TVersaoMDFe::ve100;
       },
       ""},
      {"897 code equal to the number", [](TMDFe& m, auto&) { m.Ide.cMDF = m.Ide.nMDF; },
       "897-Rejeição: Código numérico em formato inválido "},
      {"897 trivial code", [](TMDFe& m, auto&) { m.Ide.cMDF = 12345678; },
       "897-Rejeição: Código numérico em formato inválido "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TMDFe m = ManifestoAprovado();
    TMDFeValidarRegras regras = Regras(m);
    c.ajuste(m, regras);
    EXPECT_EQ(regras.Validar(0), c.achado.empty());
    EXPECT_EQ(regras.Erros, c.achado.empty()
                                ? std::string()
                                : "Erro(s) nas Regras de negócios do Manifesto: 408\r\n" + c.achado + "\r\n");
  }
}

TEST(TMDFeValidarRegras, FindingsFollowTheRulesOrderUnderOneHeading) {
  TMDFe m = ManifestoAprovado();
  m.emit.enderEmit.cMun = 3550308;
  m.Ide.tpAmb = TOrvoTipoAmbiente::taProducao;
  TMDFeValidarRegras regras = Regras(m);
  EXPECT_FALSE(regras.Validar(0));
  EXPECT_EQ(regras.Erros,
            "Erro(s) nas Regras de negócios do Manifesto: 408\r\n"
            "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service\r\n"
            "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora\r\n");
  // A second run starts afresh.
  m.emit.enderEmit.cMun = 4108403;
  m.Ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  EXPECT_TRUE(regras.Validar(0));
  EXPECT_EQ(regras.Erros, "");
}

// A manifest that unloads nowhere carries nothing there: the rules about what it carries pass
// for every issuer type, and none of them raises.
TEST(TMDFeValidarRegras, AManifestWithoutUnloadingMunicipalitiesRunsEveryRule) {
  for (TTpEmitenteMDFe tipo : {TTpEmitenteMDFe::teTransportadora, TTpEmitenteMDFe::teTranspCargaPropria,
                               TTpEmitenteMDFe::teTranspCTeGlobalizado}) {
    TMDFe m = ManifestoAprovado();
    m.Ide.tpEmit = tipo;
    m.Ide.UFFim = "PR";
    ASSERT_EQ(m.infDoc.infMunDescarga.Count(), 0);
    TMDFeValidarRegras regras = Regras(m);
    EXPECT_TRUE(regras.Validar(0)) << regras.Erros;
  }
}

}  // namespace
}  // namespace orvo::mdfe
