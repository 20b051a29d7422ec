// The SpeedGov RPS writer and reader on ABRASF 1.00: the DPS, IBS/CBS control and IBS/CBS groups
// after "InfRps" in their order, each rule that writes or leaves out an element, the service group
// of its own, the PIS/COFINS and tax totals, the recipient written once, the INI keys and section
// and their round trip, and the reading of the groups from an NFS-e.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "foundation/util_datetime.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/speedgov/nfse_provider_speedgov.h"
#include "nfse/providers/speedgov/nfse_r_speedgov.h"
#include "nfse/providers/speedgov/nfse_w_speedgov.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace speedgov {

// The zone of the issuing state on every document made while it lives.
class ZonaDoEstadoSpeedGov {
 public:
  ZonaDoEstadoSpeedGov() : FAnterior(foundation::ObterTimeZoneConf().ModoDeteccao()) {
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  ~ZonaDoEstadoSpeedGov() { foundation::ObterTimeZoneConf().SetModoDeteccao(FAnterior); }

 private:
  foundation::TTimeZoneModoDeteccao FAnterior;
};

// A note of the layout with SpeedGov's data: place of issue, IBS/CBS control, values and place of
// incidence, PIS situation.
void PreencherNotaSpeedGov(TNFSe& n) {
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = {};
  n.ConstrucaoCivil = {};
  n.Intermediario = {};
  n.DataEmissao = rtl::EncodeDateTime(2025, 3, 4, 10, 20, 30, 0);
  n.Competencia = rtl::EncodeDate(2025, 3, 1);
  n.Prestador.Endereco.UF = "SP";
  n.tpEmit = TtpEmit::tePrestador;
  n.verAplic = "Caixa-2.1";
  n.cLocEmi = "3550308";
  n.OptanteSN = TOptanteSN::osnNaoOptante;
  n.Servico.CodigoServicoNacional = "010701";
  n.Servico.Descricao = "Suporte";
  n.Servico.CodigoInterContr = "SUP-1";
  n.Servico.Valores.ValorTotalNotaFiscal = 993;
  n.Servico.Valores.BaseCalculo = 992.5;
  n.Servico.Valores.CSTPis = TCSTPis::cstPis01;
  n.Servico.Valores.tribFed.CST = TCST::cst01;
  n.Servico.Valores.AliquotaPis = 0.65;
  n.Servico.Valores.AliquotaCofins = 3;
  TIBSCBSDPS& g = n.IBSCBS;
  g.finNFSe = TfinNFSe::fnfsRegular;
  g.indFinal = TindFinal::ifSim;
  g.cIndOp = "100301";
  g.indDest = TindDest::idTomadorAdquirenteDestinatarioIguais;
  g.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  g.valores.trib.gIBSCBS.cClassTrib = "000001";
  g.valores.IbsEstadual = 0.1;
  g.valores.IbsMunicipal = 0.05;
  g.valores.Cbs = 0.9;
  g.valores.ValorIbsEstadual = 1.5;
  g.valores.ValorIbsMunicipal = 0.25;
  g.valores.ValorCbs = 8.93;
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
  n.infNFSe.IBSCBS.xLocalidadeIncid = "Sao Paulo";
  n.infNFSe.IBSCBS.valores.vBC = 992.5;
}

class RpsSpeedGov : public ::testing::Test {
 protected:
  RpsSpeedGov() {
    nfse.SetProvedor(TnfseProvedor::proSpeedGov, TVersaoNFSe::ve100);
    PreencherNotaSpeedGov(nota);
  }
  TOrvoNFSeProviderSpeedGov& Provedor() { return dynamic_cast<TOrvoNFSeProviderSpeedGov&>(*nfse.Provider()); }
  // The RPS of the note with the municipality's parameters.
  std::string Rps(TNFSe& n, const std::string& params = "") {
    Provedor().ConfigGeral().Params.Clear();
    Provedor().ConfigGeral().Params.SetAsString(params);
    auto escritor = Provedor().InstanciarGravadorXml(n);
    escritor->Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    escritor->GerarXml();
    return escritor->Document().Xml();
  }
  // The text of the first element of that name; "(none)" when absent.
  static std::string Valor(const std::string& xml, const std::string& tag) {
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<" + tag + ">([^<]*)</" + tag + ">")) ? m.str(1) : "(none)";
  }
  static int Vezes(const std::string& xml, const std::string& tag) {
    const std::regex r("<" + tag + "[ >/]");
    return static_cast<int>(std::distance(std::sregex_iterator(xml.begin(), xml.end(), r), std::sregex_iterator()));
  }
  // The element's whole text, from its start tag to its end tag; "(none)" when absent.
  static std::string Grupo(const std::string& xml, const std::string& tag) {
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<" + tag + ">.*?</" + tag + ">")) ? m.str(0) : "(none)";
  }
  // The note read back by the SpeedGov reader.
  void Ler(const std::string& xml, TNFSe& lida) {
    auto leitor = Provedor().InstanciarLeitorXml(lida);
    leitor->Arquivo = xml;
    leitor->LerXml();
  }

  ZonaDoEstadoSpeedGov zona;
  TOrvoNFSeX nfse;
  TNFSe nota;
};

// After the layout's groups: the DPS data, the IBS/CBS control, the IBS/CBS values with the sums
// and the place of incidence, the competence; the PIS/COFINS and totals after "Valores"; the
// service's own codes after the municipality.
TEST_F(RpsSpeedGov, TheSpeedGovGroupsComeInTheirOrder) {
  const std::string xml = Rps(nota);
  EXPECT_EQ(Grupo(xml, "DadosDPS"),
            "<DadosDPS><TpEmit>1</TpEmit><TpAmb>2</TpAmb><DhEmi>2025-03-04T10:20:30-03:00</DhEmi>"
            "<VerAplic>Caixa-2.1</VerAplic><CLocEmi>3550308</CLocEmi><CLocPrestacao>3550308</CLocPrestacao>"
            "<CTribNac>010701</CTribNac><TribIssqn>1</TribIssqn><TpRetIssqn>1</TpRetIssqn>"
            "<OpSimpNac>1</OpSimpNac><RegEspTrib>1</RegEspTrib><serie>B</serie><nDPS>42</nDPS>"
            "<dCompet>2025-03-01</dCompet></DadosDPS>");
  EXPECT_EQ(Grupo(xml, "ControleIBSCBS"),
            "<ControleIBSCBS><FinNFSe>0</FinNFSe><IndFinal>1</IndFinal><IndDest>0</IndDest><CIndOp>100301</CIndOp>"
            "<CST>000</CST><cClassTrib>000001</cClassTrib></ControleIBSCBS>");
  EXPECT_EQ(Grupo(xml, "IBSCBS"),
            "<IBSCBS><IBSCBSBaseCalculo>992.50</IBSCBSBaseCalculo><IBSUFAliquota>0.10</IBSUFAliquota>"
            "<IBSMunAliquota>0.05</IBSMunAliquota><CBSAliquota>0.90</CBSAliquota><IBSUFValor>1.50</IBSUFValor>"
            "<IBSMunValor>0.25</IBSMunValor><CBSValor>8.93</CBSValor><IBSValorTotal>1.75</IBSValorTotal>"
            "<ValorTotalComTributos>993.00</ValorTotalComTributos>"
            "<LocalidadeIncidenciaCod>3550308</LocalidadeIncidenciaCod>"
            "<LocalidadeIncidenciaNome>Sao Paulo</LocalidadeIncidenciaNome></IBSCBS>");
  EXPECT_NE(xml.find("</IBSCBS><DataCompetencia>2025-03-01</DataCompetencia></InfRps>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<DescontoCondicionado>2.00</DescontoCondicionado><CSTPisCofins>01</CSTPisCofins>"
                     "<BaseCalculoPisCofins>992.50</BaseCalculoPisCofins><TipoRetencaoPisCofins>2"
                     "</TipoRetencaoPisCofins><AliqPis>0.6500</AliqPis><AliqCofins>3.0000</AliqCofins>"
                     "<pTotTribFed>8.93</pTotTribFed><pTotTribEst>1.50</pTotTribEst><pTotTribMun>0.25</pTotTribMun>"
                     "</Valores>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<CodigoMunicipio>3550308</CodigoMunicipio><cNBS>115021000</cNBS><xDescServ>Suporte"
                     "</xDescServ><cIntContrib>SUP-1</cIntContrib></Servico>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(Vezes(xml, "InformacoesComplementares"), 0);
}

// Each rule of the groups: what a note's data makes appear or leaves out.
TEST_F(RpsSpeedGov, EachRuleWritesOrLeavesOutItsElement) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> preparar;
    std::function<void(const std::string&)> conferir;
  };
  const Caso casos[] = {
      {"an empty place of issue writes no DPS data", [](TNFSe& n) { n.cLocEmi = " "; },
       [](const std::string& x) { EXPECT_EQ(Vezes(x, "DadosDPS"), 0); }},
      {"a Simples option other than ME/EPP writes no assessment regime",
       [](TNFSe& n) { n.OptanteSN = TOptanteSN::osnOptanteMEI; },
       [](const std::string& x) {
         EXPECT_EQ(Valor(x, "OpSimpNac"), "2");
         EXPECT_EQ(Vezes(x, "RegApTribSN"), 0);
       }},
      {"the ME/EPP option writes the assessment regime",
       [](TNFSe& n) {
         n.OptanteSN = TOptanteSN::osnOptanteMEEPP;
         n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
       },
       [](const std::string& x) { EXPECT_EQ(Valor(x, "RegApTribSN"), "2"); }},
      {"a state at UTC-4 gives its own offset", [](TNFSe& n) { n.Prestador.Endereco.UF = "AM"; },
       [](const std::string& x) { EXPECT_EQ(Valor(x, "DhEmi"), "2025-03-04T10:20:30-04:00"); }},
      {"a blank operation indicator writes no IBS/CBS control", [](TNFSe& n) { n.IBSCBS.cIndOp = "  "; },
       [](const std::string& x) { EXPECT_EQ(Vezes(x, "ControleIBSCBS"), 0); }},
      {"the control writes its required codes and the operation kind by its option",
       [](TNFSe& n) {
         n.IBSCBS.valores.trib.gIBSCBS = {};
         n.IBSCBS.tpOper = TtpOperGovNFSe{1};
       },
       [](const std::string& x) {
         EXPECT_EQ(Grupo(x, "ControleIBSCBS"),
                   "<ControleIBSCBS><FinNFSe>0</FinNFSe><IndFinal>1</IndFinal><TpOper>" +
                       tpOperGovNFSeParaStr(TtpOperGovNFSe{1}) +
                       "</TpOper><IndDest>0</IndDest><CIndOp>100301</CIndOp></ControleIBSCBS>");
       }},
      {"only a place code writes the IBS/CBS group with that code",
       [](TNFSe& n) {
         n.IBSCBS.valores = {};
         n.infNFSe.IBSCBS = {};
         n.infNFSe.IBSCBS.cLocalidadeIncid = 3304557;
         n.Servico.Valores.ValorTotalNotaFiscal = 0;
       },
       [](const std::string& x) {
         EXPECT_EQ(Grupo(x, "IBSCBS"), "<IBSCBS><LocalidadeIncidenciaCod>3304557</LocalidadeIncidenciaCod></IBSCBS>");
       }},
      {"no place of incidence writes no IBS/CBS group", [](TNFSe& n) { n.infNFSe.IBSCBS = {}; },
       [](const std::string& x) { EXPECT_EQ(Vezes(x, "IBSCBS"), 0); }},
      {"a competence of zero writes no competence", [](TNFSe& n) { n.Competencia = 0; },
       [](const std::string& x) {
         EXPECT_EQ(Vezes(x, "DataCompetencia"), 0);
         EXPECT_EQ(Vezes(x, "dCompet"), 0);
       }},
      {"item 01.05 is written as held", [](TNFSe& n) { n.Servico.ItemListaServico = "01.05"; },
       [](const std::string& x) { EXPECT_EQ(Valor(x, "ItemListaServico"), "01.05"); }},
      {"item 105 is written as held", [](TNFSe& n) { n.Servico.ItemListaServico = "105"; },
       [](const std::string& x) { EXPECT_EQ(Valor(x, "ItemListaServico"), "105"); }},
      {"no PIS situation and no rate write no PIS/COFINS",
       [](TNFSe& n) {
         n.Servico.Valores.CSTPis = TCSTPis::cstPisVazio;
         n.Servico.Valores.AliquotaPis = n.Servico.Valores.AliquotaCofins = 0;
       },
       [](const std::string& x) {
         EXPECT_EQ(Vezes(x, "CSTPisCofins"), 0);
         EXPECT_EQ(Vezes(x, "BaseCalculoPisCofins"), 0);
       }},
      {"a PIS/COFINS base of its own is written", [](TNFSe& n) { n.Servico.Valores.BaseCalculoPisCofins = 500; },
       [](const std::string& x) { EXPECT_EQ(Valor(x, "BaseCalculoPisCofins"), "500.00"); }},
      {"a PIS/COFINS base equal to the ISS base gives the ISS base",
       [](TNFSe& n) { n.Servico.Valores.BaseCalculoPisCofins = 992.5; },
       [](const std::string& x) { EXPECT_EQ(Valor(x, "BaseCalculoPisCofins"), "992.50"); }},
      {"zero totals are left out",
       [](TNFSe& n) { n.IBSCBS.valores.ValorCbs = n.IBSCBS.valores.ValorIbsMunicipal = 0; },
       [](const std::string& x) {
         EXPECT_EQ(Vezes(x, "pTotTribFed"), 0);
         EXPECT_EQ(Valor(x, "pTotTribEst"), "1.50");
         EXPECT_EQ(Vezes(x, "pTotTribMun"), 0);
       }},
      {"a recipient with a name but no city or country: no address, written once",
       [](TNFSe& n) {
         n.IBSCBS.dest.CNPJCPF = "11.444.777/0001-61";
         n.IBSCBS.dest.xNome = "Filial Norte";
         n.IBSCBS.dest.email = "norte@exemplo.com.br";
         n.IBSCBS.dest.ender.xLgr = "Rua A";
       },
       [](const std::string& x) {
         EXPECT_EQ(Vezes(x, "Destinatario"), 1);
         EXPECT_EQ(Grupo(x, "Destinatario"),
                   "<Destinatario><CnpjCpf>11444777000161</CnpjCpf><Nome>Filial Norte</Nome>"
                   "<Email>norte@exemplo.com.br</Email></Destinatario>");
         EXPECT_NE(x.find("</Tomador><Destinatario>"), std::string::npos) << x;
       }},
      {"a recipient with a city: the address, zero codes as 0",
       [](TNFSe& n) {
         n.IBSCBS.dest.xNome = "Filial Sul";
         n.IBSCBS.dest.ender.DescricaoMunicipio = "Curitiba";
         n.IBSCBS.dest.ender.UF = "PR";
       },
       [](const std::string& x) {
         EXPECT_EQ(Grupo(x, "Destinatario"),
                   "<Destinatario><Nome>Filial Sul</Nome><Logradouro></Logradouro><Numero></Numero><Bairro></Bairro>"
                   "<Cidade>Curitiba</Cidade><UF>PR</UF><CEP></CEP><CodMunicipio>0</CodMunicipio>"
                   "<CodPais>0</CodPais></Destinatario>");
       }},
      {"no recipient name: no recipient", [](TNFSe& n) { n.IBSCBS.dest.CNPJCPF = "11444777000161"; },
       [](const std::string& x) { EXPECT_EQ(Vezes(x, "Destinatario"), 0); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    PreencherNotaSpeedGov(n);
    c.preparar(n);
    c.conferir(Rps(n, "FormatarItemServico:1"));
  }
}

// An NFS-e of the city with SpeedGov's groups in "InfNfse": each group read into the note.
TEST_F(RpsSpeedGov, TheReaderTakesTheGroupsOfTheNFSe) {
  const std::string nfseXml =
      "<CompNfse xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><Nfse><InfNfse Id=\"N1\">"
      "<Numero>77</Numero><CodigoVerificacao>AB12</CodigoVerificacao>"
      "<DataEmissao>2025-03-04T10:21:00</DataEmissao>"
      "<IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "<DadosDPS><TpEmit>1</TpEmit><DhEmi>2025-03-04T10:20:30-03:00</DhEmi><VerAplic>Caixa-2.1</VerAplic>"
      "<CLocEmi>3550308</CLocEmi><CTribNac>010701</CTribNac><OpSimpNac>3</OpSimpNac><RegApTribSN>2</RegApTribSN>"
      "<dCompet>2025-03-01</dCompet></DadosDPS>"
      "<Destinatario><CnpjCpf>11444777000161</CnpjCpf><Nome>Filial Norte</Nome><Cidade>Curitiba</Cidade>"
      "<CodMunicipio>4106902</CodMunicipio><CodPais></CodPais></Destinatario>"
      "<ControleIBSCBS><FinNFSe>0</FinNFSe><IndFinal>1</IndFinal><IndDest>1</IndDest><CIndOp>100301</CIndOp>"
      "<CST>000</CST></ControleIBSCBS>"
      "<IBSCBS><IBSUFValor>1.50</IBSUFValor><IBSMunValor>0.25</IBSMunValor><IBSValorTotal>9</IBSValorTotal>"
      "<LocalidadeIncidenciaCod>3550308</LocalidadeIncidenciaCod>"
      "<LocalidadeIncidenciaNome>Sao Paulo</LocalidadeIncidenciaNome></IBSCBS>"
      "</InfNfse></Nfse></CompNfse>";
  TNFSe lida;
  Ler(nfseXml, lida);
  EXPECT_EQ(lida.Numero, "77");
  EXPECT_EQ(lida.verAplic, "Caixa-2.1");
  EXPECT_EQ(lida.cLocEmi, "3550308");
  EXPECT_EQ(lida.Servico.CodigoServicoNacional, "010701");
  EXPECT_EQ(lida.OptanteSN, TOptanteSN::osnOptanteMEEPP);
  EXPECT_EQ(lida.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisSN);
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDateTime(2025, 3, 4, 10, 20, 30, 0));
  EXPECT_EQ(lida.Competencia, rtl::EncodeDate(2025, 3, 1));
  EXPECT_EQ(lida.IBSCBS.dest.xNome, "Filial Norte");
  EXPECT_EQ(lida.IBSCBS.dest.ender.DescricaoMunicipio, "Curitiba");
  EXPECT_EQ(lida.IBSCBS.dest.ender.endNac.cMun, 4106902);
  EXPECT_EQ(lida.IBSCBS.dest.ender.endExt.cPais, 0);
  EXPECT_EQ(lida.IBSCBS.indDest, TindDest::idTomadorAdquirenteIguais);
  EXPECT_EQ(lida.IBSCBS.cIndOp, "100301");
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst000);
  EXPECT_EQ(lida.IBSCBS.valores.ValorIbsEstadual, 1.5);
  EXPECT_EQ(lida.IBSCBS.valores.ValorIbsMunicipal, 0.25);
  EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  EXPECT_EQ(lida.infNFSe.IBSCBS.xLocalidadeIncid, "Sao Paulo");
  // A country code that is no number stops the reading naming it, where it read as 0.
  std::string paisRuim = nfseXml;
  paisRuim.replace(paisRuim.find("<CodPais></CodPais>"), 19, "<CodPais>x</CodPais>");
  TNFSe ruim;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(paisRuim, ruim); }),
            "Campo <Destinatario/CodPais> com conteúdo inválido: \"x\"");

  // The issue date-time is optional: without it the note reads with no RPS date (this note gives
  // none elsewhere); one that is no date-time stops the reading naming it.
  const struct {
    const char* dhEmi;
    const char* erro;
  } datas[] = {
      {"", ""},
      {"<DhEmi></DhEmi>", ""},
      {"<DhEmi>2025-13-04T10:20:30-03:00</DhEmi>", "Campo <DadosDPS/DhEmi> com conteúdo inválido: \"2025-13-04T10:20:30-03:00\""},
      {"<DhEmi>ontem</DhEmi>", "Campo <DadosDPS/DhEmi> com conteúdo inválido: \"ontem\""},
  };
  for (const auto& d : datas) {
    TNFSe n;
    const std::string xml = std::regex_replace(nfseXml, std::regex("<DhEmi>[^<]*</DhEmi>"), d.dhEmi);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Ler(xml, n); }), d.erro) << d.dhEmi;
    if (*d.erro == 0) {
      EXPECT_EQ(n.DataEmissaoRps, 0) << d.dhEmi;
      EXPECT_EQ(n.verAplic, "Caixa-2.1") << d.dhEmi;
    }
  }

  // Without the groups the tax-reform fields keep what they held.
  TNFSe outra;
  outra.cLocEmi = "4106902";
  outra.IBSCBS.cIndOp = "999999";
  outra.IBSCBS.valores.ValorCbs = 3;
  outra.infNFSe.IBSCBS.xLocalidadeIncid = "Curitiba";
  Ler(std::regex_replace(nfseXml, std::regex("<DadosDPS>.*</IBSCBS>"), ""), outra);
  EXPECT_EQ(outra.Numero, "77");
  EXPECT_EQ(outra.cLocEmi, "4106902");
  EXPECT_EQ(outra.IBSCBS.cIndOp, "999999");
  EXPECT_EQ(outra.IBSCBS.valores.ValorCbs, 3);
  EXPECT_EQ(outra.infNFSe.IBSCBS.xLocalidadeIncid, "Curitiba");

  // A purpose code outside its list is refused with the conversion's message.
  TNFSe recusada;
  EXPECT_EQ(orvo::testing::ExceptionMessage(
                [&] { Ler(std::regex_replace(nfseXml, std::regex("<FinNFSe>0"), "<FinNFSe>9"), recusada); }),
            "Valor string inválido para TfinNFSe: 9");
}

// The INI form: SpeedGov's keys written and read back; the IBS/CBS values only when one is above
// zero.
TEST_F(RpsSpeedGov, TheIniFormKeepsSpeedGovsKeys) {
  nota.Servico.Valores.tribMun.tribISSQN = TtribISSQN{2};
  nota.Servico.Valores.tpRetPisCofins = TtpRetPisCofins{1};
  nota.Servico.Valores.BaseCalculoPisCofins = 500;
  const std::string texto = Provedor().GerarIni(nota);
  EXPECT_NE(texto.find("[IBSCBSValores]\r\n"), std::string::npos) << texto;

  // SpeedGov's "Valores" keys alone leave the values the note holds.
  TNFSe lida;
  lida.Servico.Valores.ValorServicos = 1000;
  auto leitor = Provedor().InstanciarLeitorXml(lida);
  leitor->Arquivo = texto;
  leitor->LerIni();
  EXPECT_EQ(lida.cLocEmi, "3550308");
  EXPECT_EQ(lida.verAplic, "Caixa-2.1");
  EXPECT_EQ(lida.Servico.Valores.tribMun.tribISSQN, TtribISSQN{2});
  EXPECT_EQ(lida.Servico.Valores.CSTPis, TCSTPis::cstPis01);
  EXPECT_EQ(lida.Servico.Valores.tpRetPisCofins, TtpRetPisCofins{1});
  EXPECT_EQ(lida.Servico.Valores.BaseCalculoPisCofins, 500);
  EXPECT_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(lida.IBSCBS.valores.ValorCbs, 8.93);
  EXPECT_EQ(lida.IBSCBS.valores.IbsEstadual, 0.1);

  nota.IBSCBS.valores = {};
  EXPECT_EQ(Provedor().GerarIni(nota).find("IBSCBSValores"), std::string::npos);
}

}  // namespace speedgov
}  // namespace
}  // namespace orvo::nfse::teste
