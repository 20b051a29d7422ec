// Tests of the national NFS-e layout: DPS documents of every shape signed, checked by xmlsec1 and
// validated against the national schemas; the DPS id and the issue date-time; the conditions that
// leave elements out; the NFS-e document and its access key; and reading DPS and NFS-e back,
// including a DPS made by another system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::SharedDataDir;
namespace fs = std::filesystem;

constexpr const char* kNs = "http://www.sped.fazenda.gov.br/nfse";
constexpr const char* kMunicipiosDoPais =
    "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n[1200401]\r\nNome=Rio Branco\r\nUF=AC\r\n"
    "[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\n";
// The national six-digit service codes of these notes and their descriptions.
constexpr const char* kServicosNacionais = "[010101]\r\nDescricao=Analise e desenvolvimento de sistemas\r\n";

// The national provider as the writer and reader see it: its identifier attribute, its line
// break "\n" (backslash and n), its namespace and its special-regime codes.
class TProvedorNacionalDeTeste : public TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  void ConfigurarProvedor() override {
    TProvedorDeTeste::ConfigurarProvedor();
    ConfigGeral().Identificador = "Id";
    ConfigGeral().QuebradeLinha = "\\n";
    ConfigMsgDados().LoteRps.xmlns = kNs;
  }
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override {
    using enum TnfseRegimeEspecialTributacao;
    switch (t) {
      case retNenhum: return "0";
      case retCooperativa: return "1";
      case retEstimativa: return "2";
      case retMicroempresaMunicipal: return "3";
      case retNotarioRegistrador: return "4";
      case retISSQNAutonomos: return "5";
      case retSociedadeProfissionais: return "6";
      case retOutros: return "9";
      default: return "";
    }
  }
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
    for (int i = 0; i < 24; ++i) {
      const auto valor = static_cast<TnfseRegimeEspecialTributacao>(i);
      const std::string codigo = RegimeEspecialTributacaoToStr(valor);
      if (!codigo.empty() && codigo == s) {
        ok = true;
        return valor;
      }
    }
    ok = false;
    return TnfseRegimeEspecialTributacao::retNenhum;
  }
};


// A complete DPS of a CNPJ issuer in São Paulo: taker, intermediary, values and taxes.
class NotaNacional : public ::testing::Test {
 protected:
  NotaNacional() : provedor(TOrvoNFSeXProvider::Criar<TProvedorNacionalDeTeste>(&componente)) {
    municipios.SetText(kMunicipiosDoPais);
  }
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    modoFuso = foundation::ObterTimeZoneConf().ModoDeteccao();
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
    PreencherNota(nota);
  }
  void TearDown() override {
    rtl::SetLocalClock(relogio);
    foundation::ObterTimeZoneConf().SetModoDeteccao(modoFuso);
  }

  template <class T = TNFSeW_PadraoNacional>
  std::unique_ptr<T> Escritor(TNFSe& n, TVersaoNFSe versao = TVersaoNFSe::ve101) {
    auto escritor = TNFSeWClass::Criar<T>(*provedor);
    escritor->NFSe = &n;
    escritor->IniParams = &municipios;
    escritor->VersaoNFSe = versao;
    escritor->CodMunEmit = 3550308;
    escritor->Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    escritor->ParamsTabW.SetText(kServicosNacionais);
    return escritor;
  }
  // The DPS of the note and the writer's alerts.
  std::string Dps(TNFSe& n, std::string* alertas = nullptr, TVersaoNFSe versao = TVersaoNFSe::ve101) {
    auto escritor = Escritor(n, versao);
    escritor->GerarXml();
    if (alertas) *alertas = escritor->ListaDeAlertas.Text();
    return escritor->Document().Xml();
  }
  std::string Nfse(TNFSe& n, TVersaoNFSe versao = TVersaoNFSe::ve101, bool idVazio = false) {
    auto escritor = Escritor<TEscritorNFSe>(n, versao);
    escritor->IDNFSeVazio = idVazio;
    escritor->GerarXml();
    return escritor->Document().Xml();
  }
  void Ler(const std::string& xml, TNFSe& destino) {
    TNFSeR_PadraoNacional leitor(*provedor);
    leitor.NFSe = &destino;
    leitor.IniParams = &municipios;
    leitor.Arquivo = xml;
    leitor.LerXml();
  }
  std::string Assinar(const std::string& xml, const char* doc, const char* inf, const char* pfx = "company.pfx") {
    dfe::TDFeSSL ssl;
    dfe::teste::PrepararAssinaturaDeTeste(ssl);
    ssl.SetArquivoPFX((orvo::testing::TestPkiDir() / pfx).string());
    return ssl.Assinar(xml, doc, inf, "", "", "", "Id");
  }
  // The schema's verdict: empty when valid, else its message.
  static std::string Validar(const std::string& xml, const char* pasta, const char* schema) {
    dfe::TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
    std::string msg;
    const fs::path caminho = SharedDataDir() / "schemas" / "nfse-nacional" / pasta / schema;
    return ssl.Validar(xml, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
  }

  TempDir pasta;
  TOrvoNFSeX componente;
  std::shared_ptr<TProvedorNacionalDeTeste> provedor;
  rtl::TMemIniFile municipios;
  TNFSe nota;
  rtl::TLocalClock relogio;
  foundation::TTimeZoneModoDeteccao modoFuso = foundation::tzSistema;
};

std::string TrechoDoXml(const std::string& xml, const std::string& tag) {
  const size_t inicio = xml.find("<" + tag + ">");
  if (inicio == std::string::npos) return {};
  const size_t fim = xml.find("</" + tag + ">", inicio);
  return xml.substr(inicio + tag.size() + 2, fim - inicio - tag.size() - 2);
}

bool TemElemento(const std::string& xml, const std::string& tag) {
  return xml.find("<" + tag + ">") != std::string::npos || xml.find("<" + tag + " ") != std::string::npos;
}

// ---- DPS documents signed and valid -----------------------------------------------------------

TEST_F(NotaNacional, EveryShapeOfDpsIsSignedVerifiedAndValidWithoutAlerts) {
  struct Caso {
    const char* nome;
    const char* pfx;
    void (*ajustar)(TNFSe&);
  };
  const Caso casos[] = {
      {"CNPJ issuer with taker and intermediary", "company.pfx", [](TNFSe&) {}},
      {"CPF issuer with a foreign taker", "person.pfx",
       [](TNFSe& n) {
         n.Prestador.IdentificacaoPrestador.CpfCnpj = "11144477735";
         n.Intermediario = TDadosIntermediario();
         n.Tomador.IdentificacaoTomador = TIdentificacao();
         n.Tomador.IdentificacaoTomador.Nif = "DE123456789";
         n.Tomador.Endereco = TEndereco();
         n.Tomador.Endereco.CodigoPais = 1600;  // China
         n.Tomador.Endereco.CEP = "100000";
         n.Tomador.Endereco.xMunicipio = "Beijing";
         n.Tomador.Endereco.UF = "Beijing";
         n.Tomador.Endereco.Endereco = "Chang An Avenue";
         n.Tomador.Endereco.Numero = "1";
         n.Tomador.Endereco.Bairro = "Dongcheng";
         n.Servico.comExt.tpMoeda = 220;
         n.Servico.comExt.vServMoeda = 180.5;
         n.Servico.comExt.mdPrestacao = TmdPrestacao{};
         n.Servico.comExt.mdic = 0;
       }},
      {"construction site", "company.pfx",
       [](TNFSe& n) {
         n.ConstrucaoCivil.inscImobFisc = "INSC-77";
         n.ConstrucaoCivil.Endereco.CEP = "01002000";
         n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
         n.ConstrucaoCivil.Endereco.Numero = "99";
         n.ConstrucaoCivil.Endereco.Bairro = "Se";
       }},
      {"event", "company.pfx",
       [](TNFSe& n) {
         n.Servico.Evento.xNome = "Feira de Tecnologia";
         n.Servico.Evento.dtIni = rtl::EncodeDate(2026, 12, 1);
         n.Servico.Evento.dtFim = rtl::EncodeDate(2026, 12, 3);
         n.Servico.Evento.Endereco.CEP = "04094050";
         n.Servico.Evento.Endereco.Endereco = "Avenida Pedro Alvares Cabral";
         n.Servico.Evento.Endereco.Numero = "s/n";
         n.Servico.Evento.Endereco.Bairro = "Ibirapuera";
       }},
      {"deductions by document", "company.pfx",
       [](TNFSe& n) {
         auto& d = *n.Servico.Valores.DocDeducao.New();
         d.chNFe = std::string(44, '3');
         d.tpDedRed = TtpDedRed::drMateriais;
         d.dtEmiDoc = rtl::EncodeDate(2026, 11, 30);
         d.vDedutivelRedutivel = 300;
         d.vDeducaoReducao = 200;
         d.fornec.Identificacao.CpfCnpj = "11444777000161";
         d.fornec.RazaoSocial = "Casa de Materiais";
         d.fornec.Endereco.CodigoMunicipio = "3550308";
         d.fornec.Endereco.CEP = "01002000";
         d.fornec.Endereco.Endereco = "Rua do Comercio";
         d.fornec.Endereco.Numero = "5";
         d.fornec.Endereco.Bairro = "Centro";
         auto& outro = *n.Servico.Valores.DocDeducao.New();
         outro.nDoc = "REC-9";
         outro.tpDedRed = TtpDedRed::drOutrasDeducoes;
         outro.xDescOutDed = "Recibo de aluguel";
         outro.dtEmiDoc = rtl::EncodeDate(2026, 11, 2);
         outro.vDedutivelRedutivel = 50;
         outro.vDeducaoReducao = 50;
       }},
      {"full IBS/CBS group", "company.pfx",
       [](TNFSe& n) {
         TIBSCBSDPS& g = n.IBSCBS;
         g.cIndOp = "030101";
         g.indDest = TindDest::idTomadorAdquirenteIguais;
         g.dest.CNPJCPF = "11444777000161";
         g.dest.xNome = "Destinatario Final SA";
         g.dest.ender.endNac.cMun = 3550308;
         g.dest.ender.endNac.CEP = "01310100";
         g.dest.ender.xLgr = "Avenida Paulista";
         g.dest.ender.nro = "2000";
         g.dest.ender.xBairro = "Bela Vista";
         g.imovel.cCIB = "12345678";
         g.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst200;
         g.valores.trib.gIBSCBS.cClassTrib = "200001";
         g.valores.trib.gIBSCBS.gDif.pDifUF = 1;
         g.valores.trib.gIBSCBS.gDif.pDifMun = 1;
         g.valores.trib.gIBSCBS.gDif.pDifCBS = 1;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    PreencherNota(n);
    c.ajustar(n);
    std::string alertas;
    const std::string xml = Dps(n, &alertas);
    EXPECT_EQ(alertas, "") << xml;
    const std::string assinado = Assinar(xml, "DPS", "infDPS", c.pfx);
    EXPECT_EQ(Validar(assinado, "v1.01-libxml2", "DPS_v1.01.xsd"), "") << assinado;
    const fs::path arquivo = pasta / "dps.xml";
    std::ofstream(arquivo, std::ios::binary) << assinado;
    const auto verificado = dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNs, "infDPS");
    EXPECT_EQ(verificado.status, 0) << verificado.output;
  }
}

TEST_F(NotaNacional, ADpsOfTheFirstLayoutVersionIsValidAgainstItsSchema) {
  nota.Servico.Locacao.extensao = "12";
  nota.Servico.Locacao.nPostes = 3;
  std::string alertas;
  const std::string xml = Dps(nota, &alertas, TVersaoNFSe::ve100);
  EXPECT_EQ(alertas, "");
  EXPECT_NE(xml.find("versao=\"1.00\""), std::string::npos);
  EXPECT_TRUE(TemElemento(xml, "lsadppu"));
  EXPECT_NE(xml.find("<pAliq>2.00</pAliq><tpRetISSQN>1</tpRetISSQN></tribMun>"), std::string::npos) << xml;
  const std::string assinado = Assinar(xml, "DPS", "infDPS");
  EXPECT_EQ(Validar(assinado, "v1.00", "DPS_v1.00.xsd"), "") << assinado;
}

// ---- Id and issue date-time -----------------------------------------------------------------

TEST_F(NotaNacional, TheDpsIdHasItsFiveFixedWidthParts) {
  struct Caso {
    const char* documento;
    const char* serie;
    const char* numero;
    const char* id;
    const char* serieEscrita;
  };
  const Caso casos[] = {
      {"11222333000181", "1", "123", "3550308" "2" "11222333000181" "00001" "000000000000123", "1"},
      {"111.444.777-35", "1", "123", "3550308" "1" "00011144477735" "00001" "000000000000123", "1"},
      {"11222333000181", "A1", "7", "3550308" "2" "11222333000181" "000A1" "000000000000007", "0"},
      {"11222333000181", "12", "123456789012345", "3550308" "2" "11222333000181" "00012" "123456789012345", "12"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.documento + std::string("/") + c.serie);
    TNFSe n;
    PreencherNota(n);
    n.Prestador.IdentificacaoPrestador.CpfCnpj = c.documento;
    n.IdentificacaoRps.Serie = c.serie;
    n.IdentificacaoRps.Numero = c.numero;
    const std::string xml = Dps(n);
    EXPECT_EQ(std::string(c.id).size(), 42u);
    EXPECT_EQ(n.InfID.ID, "DPS" + std::string(c.id));
    EXPECT_NE(xml.find("<infDPS Id=\"DPS" + std::string(c.id) + "\">"), std::string::npos) << xml;
    EXPECT_EQ(TrechoDoXml(xml, "serie"), c.serieEscrita);
  }
}

TEST_F(NotaNacional, TheIssueTimeCarriesTheZoneOfTheProvidersStateWhateverTheHostsZone) {
  struct Caso {
    const char* uf;
    double emissaoRps;
    const char* esperado;
  };
  const double emissao = rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
  const Caso casos[] = {
      {"SP", emissao, "2026-12-14T09:30:00-03:00"},
      {"AC", emissao, "2026-12-14T09:30:00-05:00"},
      {"AM", emissao, "2026-12-14T09:30:00-04:00"},
      {"SP", 0, "2026-12-13T08:00:00-03:00"},  // no RPS date: the note's issue date
  };
  for (const char* zona : {"UTC", "America/Sao_Paulo", "Asia/Tokyo"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(zona) + " " + c.uf);
        TNFSe n;
        PreencherNota(n);
        n.Prestador.Endereco.UF = c.uf;
        n.DataEmissaoRps = c.emissaoRps;
        n.DataEmissao = rtl::EncodeDateTime(2026, 12, 13, 8, 0, 0, 0);
        const std::string dh = TrechoDoXml(Dps(n), "dhEmi");
        EXPECT_EQ(dh, c.esperado);
        EXPECT_EQ(dh.size(), 25u);
      }
    });
  }
}

// ---- Conditions that leave elements out ---------------------------------------------------

TEST_F(NotaNacional, ElementsPresentOrAbsentByTheirConditions) {
  struct Caso {
    const char* regra;
    void (*ajustar)(TNFSe&);
    const char* trecho;   // a text the DPS must hold
    const char* ausente;  // a text the DPS must not hold
  };
  const Caso casos[] = {
      {"an issuing provider has no name or address in prest", [](TNFSe&) {}, "<prest><CNPJ>", "<prest><CNPJ>11222333000181</CNPJ><IM>12345</IM><xNome>"},
      {"a taker issuing writes the provider's name and address",
       [](TNFSe& n) { n.tpEmit = TtpEmit::teTomador; },
       "<xNome>Oficina de Sistemas Ltda</xNome><end><endNac><cMun>3550308</cMun><CEP>01001000</CEP></endNac>", nullptr},
      {"a provider address without CEP has no endNac",
       [](TNFSe& n) {
         n.tpEmit = TtpEmit::teTomador;
         n.Prestador.Endereco.CEP.clear();
       },
       "<end><xLgr>Rua das Flores</xLgr><nro>10</nro><xBairro>Centro</xBairro></end>", nullptr},
      {"no taker without its name",
       [](TNFSe& n) { n.Tomador.RazaoSocial.clear(); }, nullptr, "<toma>"},
      {"no regApTribSN for a MEI",
       [](TNFSe& n) {
         n.OptanteSN = TOptanteSN::osnOptanteMEI;
         n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
       },
       "<regTrib><opSimpNac>2</opSimpNac><regEspTrib>0</regEspTrib></regTrib>", "<regApTribSN>"},
      {"regApTribSN for an ME/EPP",
       [](TNFSe& n) {
         n.OptanteSN = TOptanteSN::osnOptanteMEEPP;
         n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
       },
       "<opSimpNac>3</opSimpNac><regApTribSN>2</regApTribSN>", nullptr},
      {"no comExt without a currency", [](TNFSe&) {}, nullptr, "<comExt>"},
      {"a currency code written with three digits",
       [](TNFSe& n) {
         n.Servico.comExt.tpMoeda = 1;
         n.Servico.comExt.vServMoeda = 10;
       },
       "<tpMoeda>001</tpMoeda>", nullptr},
      {"no lsadppu in the 1.01 layout",
       [](TNFSe& n) { n.Servico.Locacao.extensao = "12"; }, nullptr, "<lsadppu>"},
      {"a property code in eight digits",
       [](TNFSe& n) { n.ConstrucaoCivil.Cib = 1234; }, "<obra><cCIB>00001234</cCIB></obra>", nullptr},
      {"a site abroad has endExt without country",
       [](TNFSe& n) {
         n.ConstrucaoCivil.Endereco.CodigoPais = 1600;
         n.ConstrucaoCivil.Endereco.CEP = "100000";
         n.ConstrucaoCivil.Endereco.xMunicipio = "Beijing";
         n.ConstrucaoCivil.Endereco.UF = "Beijing";
         n.ConstrucaoCivil.Endereco.Endereco = "Rua";
       },
       "<end><endExt><cEndPost>100000</cEndPost><xCidade>Beijing</xCidade>", "<cPais>"},
      {"a site in Brazil has its CEP directly",
       [](TNFSe& n) {
         n.ConstrucaoCivil.Endereco.CodigoPais = 1058;
         n.ConstrucaoCivil.Endereco.CEP = "01002000";
       },
       "<obra><end><CEP>01002000</CEP>", nullptr},
      {"an event with its activity id has no address",
       [](TNFSe& n) {
         n.Servico.Evento.xNome = "Feira";
         n.Servico.Evento.idAtvEvt = "EVT-1";
         n.Servico.Evento.Endereco.CEP = "04094050";
       },
       "<idAtvEvt>EVT-1</idAtvEvt></atvEvento>", "<CEP>04094050</CEP>"},
      {"only pDR when both deduction forms are set",
       [](TNFSe& n) {
         n.Servico.Valores.AliquotaDeducoes = 10;
         n.Servico.Valores.ValorDeducoes = 100;
       },
       "<vDedRed><pDR>10.00</pDR></vDedRed>", "<vDR>"},
      {"chNFSe over chNFe",
       [](TNFSe& n) {
         auto& d = *n.Servico.Valores.DocDeducao.New();
         d.chNFSe = std::string(50, '5');
         d.chNFe = std::string(44, '4');
       },
       "<docDedRed><chNFSe>", "<chNFe>"},
      {"CST 08 writes only the situation",
       [](TNFSe& n) { n.Servico.Valores.tribFed.CST = TCST::cst08; },
       "<piscofins><CST>08</CST></piscofins>", "<vBCPisCofins>"},
      {"a MEI not informing totals writes only indTotTrib 0 and no tribFed",
       [](TNFSe& n) {
         n.OptanteSN = TOptanteSN::osnOptanteMEI;
         n.Servico.Valores.totTrib.indTotTrib = TindTotTrib::indNao;
       },
       "<totTrib><indTotTrib>0</indTotTrib></totTrib>", "<tribFed>"},
      {"zero percentages write the three amounts, zeros included",
       [](TNFSe& n) { n.Servico.Valores.totTrib = TtotTrib(); },
       "<vTotTrib><vTotTribFed>0.00</vTotTribFed><vTotTribEst>0.00</vTotTribEst><vTotTribMun>0.00</vTotTribMun></vTotTrib>",
       nullptr},
      {"an ME/EPP with its Simples percentage",
       [](TNFSe& n) {
         n.OptanteSN = TOptanteSN::osnOptanteMEEPP;
         n.Servico.Valores.totTrib.pTotTribSN = 4.5;
       },
       "<totTrib><pTotTribSN>4.50</pTotTribSN></totTrib>", nullptr},
      {"IBSCBS for a tax situation alone",
       [](TNFSe& n) { n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000; }, "<IBSCBS>", nullptr},
      {"no IBSCBS for an empty group", [](TNFSe&) {}, nullptr, "<IBSCBS>"},
      {"no subst without the replaced key", [](TNFSe&) {}, nullptr, "<subst>"},
      {"the description's line breaks become backslash n",
       [](TNFSe&) {}, "<xDescServ>Desenvolvimento de sistema\\nParcela 1</xDescServ>", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.regra);
    TNFSe n;
    PreencherNota(n);
    c.ajustar(n);
    const std::string xml = Dps(n);
    if (c.trecho) {
      EXPECT_NE(xml.find(c.trecho), std::string::npos) << xml;
    }
    if (c.ausente) {
      EXPECT_EQ(xml.find(c.ausente), std::string::npos) << xml;
    }
  }
}

TEST_F(NotaNacional, OccurrenceLimitsAreAlertsAndEveryItemIsWritten) {
  for (int i = 0; i < 100; ++i) nota.Servico.infoCompl.gItemPed.New()->xItemPed = "item " + std::to_string(i);
  for (int i = 0; i < 1001; ++i) {
    auto& d = *nota.Servico.Valores.DocDeducao.New();
    d.nDoc = std::to_string(i);
    d.dtEmiDoc = rtl::EncodeDate(2026, 1, 1);
  }
  std::string alertas;
  const std::string xml = Dps(nota, &alertas);
  EXPECT_NE(alertas.find("xItemPed"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 99"), std::string::npos);
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 1000"), std::string::npos);
  EXPECT_NE(xml.find("<xItemPed>item 99</xItemPed>"), std::string::npos);
  EXPECT_NE(xml.find("<nDoc>1000</nDoc>"), std::string::npos);
}

// ---- The NFS-e document -----------------------------------------------------------------------

// Modulo 11 over the digits from right to left with weights 2 to 9, 0 for a remainder below 2.
char DigitoIndependente(const std::string& digitos) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

TEST_F(NotaNacional, TheAccessKeyHasItsPartsAndAnIndependentlyCheckedDigit) {
  struct Caso {
    const char* numero;
    const char* nDFSe;
    const char* documento;
    const char* sequencia;
  };
  const Caso casos[] = {
      {"123", "", "11222333000181", "000000123"},
      {"123", "4567", "11222333000181", "000004567"},
      {"ABC", "", "11144477735", "000000001"},  // a number that is not numeric: sequence 1
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    TNFSe n;
    PreencherNota(n);
    n.IdentificacaoRps.Numero = c.numero;
    n.infNFSe.nDFSe = c.nDFSe;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = c.documento;
    auto escritor = Escritor(n);
    const std::string chave = escritor->ComporChaveNFSe();
    ASSERT_EQ(chave.size(), 50u);
    const std::string documento = std::string(c.documento).size() == 11 ? "1000" + std::string(c.documento)
                                                                           : "2" + std::string(c.documento);
    EXPECT_EQ(chave.substr(0, 49), "3550308" "1" + documento + std::string(13 - std::string(c.numero).size(), '0') +
                                       c.numero + "2612" + c.sequencia);
    EXPECT_EQ(chave[49], DigitoIndependente(chave.substr(0, 49)));
  }
}

TEST_F(NotaNacional, AWrittenNfseIsValidAndPlacesItsOtherInformationByVersion) {
  nota.OutrasInformacoes = "Pedido 77";
  nota.Servico.Valores.BaseCalculo = 950;
  nota.Servico.Valores.Aliquota = 2;
  nota.Servico.Valores.ValorIss = 19;
  nota.Servico.Valores.ValorLiquidoNfse = 935;
  nota.infNFSe.dhProc = rtl::EncodeDateTime(2026, 12, 14, 9, 31, 0, 0);
  const std::string xml = Nfse(nota);
  const std::string assinado = Assinar(xml, "NFSe", "infNFSe");
  EXPECT_EQ(Validar(assinado, "v1.01-libxml2", "NFSe_v1.01.xsd"), "") << assinado;
  EXPECT_NE(xml.find("<infNFSe Id=\"NFS" + Escritor(nota)->ComporChaveNFSe() + "\">"), std::string::npos);
  // In 1.01 between the issuer and the values, where the national schema has it.
  EXPECT_NE(xml.find("</emit><xOutInf>Pedido 77</xOutInf><valores>"), std::string::npos) << xml;

  const std::string v100 = Nfse(nota, TVersaoNFSe::ve100);
  EXPECT_NE(v100.find("<vLiq>935.00</vLiq><xOutInf>Pedido 77</xOutInf></valores>"), std::string::npos) << v100;
  const std::string v100Assinado = Assinar(v100, "NFSe", "infNFSe");
  EXPECT_EQ(Validar(v100Assinado, "v1.00", "NFSe_v1.00.xsd"), "") << v100Assinado;
  const std::string v200 = Nfse(nota, TVersaoNFSe::ve200);
  EXPECT_EQ(v200.find("xOutInf"), std::string::npos);

  EXPECT_NE(Nfse(nota, TVersaoNFSe::ve101, true).find("<infNFSe Id=\"\">"), std::string::npos);
  // The embedded declaration's id left empty when the provider asks for it.
  auto escritor = Escritor<TEscritorNFSe>(nota);
  escritor->IDDPSVazio = true;
  escritor->GerarXml();
  EXPECT_NE(escritor->Document().Xml().find("<infDPS Id=\"\">"), std::string::npos);
  EXPECT_EQ(nota.InfID.ID, "");
}

// The description of the national tax code: a table keyed by the six-digit code answers for it;
// the built-in service table, keyed by the service list's four-digit item, answers for the item;
// the NFS-e is valid either way.
TEST_F(NotaNacional, TheNationalTaxCodesDescriptionComesFromTheTableInUse) {
  const struct {
    const char* tabela;
    const char* codigo;
    const char* descricao;
  } casos[] = {
      {kServicosNacionais, "010101", "<xTribNac>Analise e desenvolvimento de sistemas</xTribNac>"},
      {"", "010701", "<xTribNac>Suporte tecnico em informatica, inclusive instalacao, configuracao e manutencao de "
                     "programas de computacao e bancos de dados.</xTribNac>"},
      {"", "010102", "<xTribNac>Analise e desenvolvimento de sistemas.</xTribNac>"},
  };
  for (const auto& c : casos) {
    nota.Servico.ItemListaServico = c.codigo;
    nota.infNFSe.dhProc = rtl::EncodeDateTime(2026, 12, 14, 9, 31, 0, 0);
    auto escritor = Escritor<TEscritorNFSe>(nota);
    escritor->ParamsTabW.SetText(c.tabela);
    escritor->GerarXml();
    const std::string xml = escritor->Document().Xml();
    EXPECT_NE(xml.find(c.descricao), std::string::npos) << c.codigo << "\n" << xml;
    EXPECT_EQ(Validar(Assinar(xml, "NFSe", "infNFSe"), "v1.01-libxml2", "NFSe_v1.01.xsd"), "") << c.codigo;
  }
}

TEST_F(NotaNacional, NfseValuesAndTheIncidenceStoredForTheTaxReformGroup) {
  nota.Servico.Valores.tribMun.tpBM = TtpBM::tbIsencao;
  nota.Servico.Valores.tribMun.pRedBCBM = 10;
  nota.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  std::string xml = Nfse(nota);
  EXPECT_NE(xml.find("<tpBM>1</tpBM>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<vCalcBM>"), std::string::npos);
  EXPECT_NE(xml.find("<cLocIncid>3550308</cLocIncid><xLocIncid>Sao Paulo</xLocIncid>"), std::string::npos);
  EXPECT_EQ(nota.infNFSe.IBSCBS.cLocalidadeIncid, 3550308);
  EXPECT_EQ(nota.infNFSe.IBSCBS.xLocalidadeIncid, "Sao Paulo");

  nota.Servico.Valores.tribMun.tpBM = TtpBM::tbReducaoBCperc;
  xml = Nfse(nota);
  EXPECT_NE(xml.find("<tpBM>2</tpBM><vCalcBM>10.00</vCalcBM>"), std::string::npos) << xml;
  // The provider issuing: its data in emit, its address with state and CEP.
  EXPECT_NE(xml.find("<emit><CNPJ>11222333000181</CNPJ><IM>12345</IM><xNome>Oficina de Sistemas Ltda</xNome>"
                     "<xFant>Oficina</xFant><enderNac><xLgr>Rua das Flores</xLgr><nro>10</nro><xBairro>Centro</xBairro>"
                     "<cMun>3550308</cMun><UF>SP</UF><CEP>01001000</CEP></enderNac>"),
            std::string::npos)
      << xml;
}

// ---- Reading ----------------------------------------------------------------------------------

TEST_F(NotaNacional, AWrittenDpsReadsBackFieldByField) {
  nota.IdentificacaoRps.Serie = "7";
  nota.tpEmit = TtpEmit::teTomador;
  nota.cMotivoEmisTI = TcMotivoEmisTI::meObrigadoEmitir;
  nota.OptanteSN = TOptanteSN::osnOptanteMEEPP;
  nota.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalforaSN;
  nota.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
  nota.Servico.Valores.totTrib.pTotTribSN = 0;
  nota.Servico.Valores.totTrib.pTotTribFed = 4;
  nota.ConstrucaoCivil.Cib = 1234;
  nota.Servico.infoCompl.xPed = "PED-1";
  nota.Servico.infoCompl.gItemPed.New()->xItemPed = "linha 1";
  auto& d = *nota.Servico.Valores.DocDeducao.New();
  d.chNFSe = std::string(50, '5');
  d.tpDedRed = TtpDedRed::drServicos;
  d.dtEmiDoc = rtl::EncodeDate(2026, 10, 1);
  d.vDedutivelRedutivel = 10;
  d.vDeducaoReducao = 5;
  const std::string xml = Dps(nota);

  TNFSe lida;
  Ler(xml, lida);
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.InfID.ID, nota.InfID.ID.substr(3));
  EXPECT_EQ(lida.InfID.ID.size(), 42u);
  EXPECT_EQ(lida.DataEmissaoRps, nota.DataEmissaoRps);
  EXPECT_EQ(lida.Competencia, nota.Competencia);
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "7");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(lida.verAplic, nota.verAplic);
  EXPECT_EQ(lida.tpEmit, nota.tpEmit);
  EXPECT_EQ(lida.cMotivoEmisTI, nota.cMotivoEmisTI);
  EXPECT_EQ(lida.cLocEmi, "3550308");
  EXPECT_EQ(lida.Producao, TnfseSimNao::snNao);  // homologation
  EXPECT_EQ(lida.OptanteSN, nota.OptanteSN);
  EXPECT_EQ(lida.RegimeApuracaoSN, nota.RegimeApuracaoSN);
  EXPECT_EQ(lida.RegimeEspecialTributacao, nota.RegimeEspecialTributacao);

  const TDadosPrestador& p = lida.Prestador;
  EXPECT_EQ(p.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(p.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  EXPECT_EQ(p.RazaoSocial, nota.Prestador.RazaoSocial);
  EXPECT_EQ(p.Endereco.Endereco, nota.Prestador.Endereco.Endereco);
  EXPECT_EQ(p.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(p.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(p.Endereco.UF, "SP");
  EXPECT_EQ(p.Endereco.CEP, nota.Prestador.Endereco.CEP);
  EXPECT_EQ(p.Contato.Email, nota.Prestador.Contato.Email);

  for (auto [lido, original] : {std::pair{&lida.Tomador.IdentificacaoTomador, &nota.Tomador.IdentificacaoTomador},
                                std::pair{&lida.Intermediario.Identificacao, &nota.Intermediario.Identificacao}}) {
    EXPECT_EQ(lido->CpfCnpj, original->CpfCnpj);
  }
  EXPECT_EQ(lida.Tomador.RazaoSocial, nota.Tomador.RazaoSocial);
  EXPECT_EQ(lida.Tomador.Endereco.Complemento, "Sala 5");
  EXPECT_EQ(lida.Tomador.Endereco.CEP, nota.Tomador.Endereco.CEP);
  EXPECT_EQ(lida.Tomador.Contato.Email, nota.Tomador.Contato.Email);
  EXPECT_EQ(lida.Intermediario.RazaoSocial, nota.Intermediario.RazaoSocial);
  EXPECT_EQ(lida.Intermediario.Endereco.Bairro, "Consolacao");

  const TDadosServico& s = lida.Servico;
  EXPECT_EQ(s.CodigoMunicipio, "3550308");
  EXPECT_EQ(s.MunicipioPrestacaoServico, "Sao Paulo/SP");
  EXPECT_EQ(s.ItemListaServico, "010101");
  EXPECT_EQ(s.Discriminacao, "Desenvolvimento de sistema\r\nParcela 1");
  EXPECT_EQ(lida.ConstrucaoCivil.Cib, 1234);
  EXPECT_EQ(s.infoCompl.xPed, "PED-1");
  ASSERT_EQ(s.infoCompl.gItemPed.Count(), 1);
  EXPECT_EQ(s.infoCompl.gItemPed.Items(0)->xItemPed, "linha 1");

  const TValores& v = s.Valores;
  const TValores& o = nota.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, o.ValorServicos);
  EXPECT_DOUBLE_EQ(v.DescontoIncondicionado, o.DescontoIncondicionado);
  ASSERT_EQ(v.DocDeducao.Count(), 1);
  EXPECT_EQ(v.DocDeducao.Items(0)->chNFSe, d.chNFSe);
  EXPECT_EQ(v.DocDeducao.Items(0)->tpDedRed, TtpDedRed::drServicos);
  EXPECT_EQ(v.DocDeducao.Items(0)->dtEmiDoc, d.dtEmiDoc);
  EXPECT_DOUBLE_EQ(v.DocDeducao.Items(0)->vDeducaoReducao, 5);
  EXPECT_EQ(v.tribMun.tribISSQN, o.tribMun.tribISSQN);
  EXPECT_EQ(v.tribMun.tpRetISSQN, o.tribMun.tpRetISSQN);
  EXPECT_DOUBLE_EQ(v.tribMun.pAliq, 2);
  EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_EQ(v.tribFed.CST, TCST::cst01);
  EXPECT_DOUBLE_EQ(v.tribFed.vBCPisCofins, 950);
  EXPECT_DOUBLE_EQ(v.tribFed.pAliqPis, 0.65);
  EXPECT_DOUBLE_EQ(v.ValorPis, 6.18);
  EXPECT_DOUBLE_EQ(v.ValorCofins, 28.5);
  EXPECT_DOUBLE_EQ(v.ValorIr, 15);
  EXPECT_EQ(v.tribFed.tpRetPisCofins, o.tribFed.tpRetPisCofins);
  EXPECT_DOUBLE_EQ(v.totTrib.pTotTribFed, 4);
  EXPECT_EQ(v.totTrib.indTotTrib, TindTotTrib::indSim);  // not written: read as "1"
}

// A line break of the description, written as the writer's line-break text or as a real one,
// reads back as a line break.
TEST_F(NotaNacional, ALineBreakOfTheDescriptionReadsBackAsOne) {
  for (const char* descricao : {"Linha 1;Linha 2", "Linha 1\r\nLinha 2", "Linha 1\nLinha 2"}) {
    SCOPED_TRACE(descricao);
    nota.Servico.Discriminacao = descricao;
    TNFSe lida;
    Ler(Dps(nota), lida);
    EXPECT_EQ(lida.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  }
}

TEST_F(NotaNacional, ADpsOfAnotherSystemReadsWithoutError) {
  std::ifstream arquivo(SharedDataDir() / "samples" / "nfse" / "nfse-php" / "dps_example.xml", std::ios::binary);
  ASSERT_TRUE(arquivo) << "dps_example.xml not found under " << SharedDataDir();
  const std::string xml((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  TNFSe lida;
  Ler(xml, lida);
  EXPECT_EQ(lida.InfID.ID, "150548624482769200011100900000000000000031");
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "44827692000111");
  EXPECT_EQ(lida.OptanteSN, TOptanteSN::osnOptanteMEEPP);
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "98216457200");
  EXPECT_EQ(lida.Tomador.Endereco.Endereco, "VICINAL DA ROXA");
  EXPECT_EQ(lida.Servico.ItemListaServico, "060401");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 120);
  EXPECT_EQ(lida.Servico.Valores.tribFed.CST, TCST::cst08);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.totTrib.pTotTribSN, 2);
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDateTime(2025, 12, 4, 20, 2, 57, 0));

  // Written again in the 1.00 layout: the same declaration, valid against its schema.
  auto escritor = Escritor(lida, TVersaoNFSe::ve100);
  escritor->CodMunEmit = 1505486;
  lida.Prestador.Endereco.UF = "PA";
  escritor->GerarXml();
  const std::string escrito = escritor->Document().Xml();
  EXPECT_EQ(Validar(escrito, "v1.00", "DPS_v1.00.xsd"), "") << escrito;
  for (const char* tag : {"dhEmi", "serie", "nDPS", "cLocEmi", "cTribNac", "xDescServ", "vServ", "pTotTribSN"}) {
    EXPECT_EQ(TrechoDoXml(escrito, tag), TrechoDoXml(xml, tag)) << tag;
  }
  EXPECT_EQ(lida.InfID.ID, "DPS150548624482769200011100900000000000000031");
}

// A DPS read from XML, written in the INI form, read from that text and written again is the same
// declaration: the service with its description, codes, place and value, the taker or none, and
// the issue time with the offset it was read with, on hosts in São Paulo and in UTC whose own zone
// the monitor takes.
TEST_F(NotaNacional, ADpsGoesThroughTheIniFormUnchanged) {
  std::ifstream arquivo(SharedDataDir() / "samples" / "nfse" / "nfse-php" / "dps_example.xml", std::ios::binary);
  ASSERT_TRUE(arquivo) << "dps_example.xml not found under " << SharedDataDir();
  const std::string exemplo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  std::string semTomador = exemplo;
  semTomador.erase(semTomador.find("<toma>"), semTomador.find("</toma>") + 7 - semTomador.find("<toma>"));
  // A description of one line: its line breaks come back otherwise whatever the form.
  nota.Servico.Discriminacao = "Desenvolvimento de sistema";
  const std::string propria = Dps(nota);
  foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema);
  struct Caso {
    const char* nome;
    const std::string& xml;
  } casos[] = {{"another system's DPS", exemplo}, {"without a taker", semTomador}, {"the monitor's own", propria}};
  for (const char* zona : {"America/Sao_Paulo", "UTC"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(zona) + ": " + c.nome);
        TNFSe lida;
        Ler(c.xml, lida);
        // The name the component's reading gives a note without a taker adds no taker.
        if (lida.Tomador.RazaoSocial.empty()) lida.Tomador.RazaoSocial = kTomadorNaoIdentificado;
        const std::string ini = Escritor(lida)->GerarIni();
        TNFSe deIni;
        TNFSeR_PadraoNacional leitor(*provedor);
        leitor.NFSe = &deIni;
        leitor.IniParams = &municipios;
        leitor.Arquivo = ini;
        ASSERT_TRUE(leitor.LerIni());
        const std::string escrito = Dps(lida);
        EXPECT_EQ(Dps(deIni), escrito) << ini;
        EXPECT_EQ(TrechoDoXml(escrito, "dhEmi"), TrechoDoXml(c.xml, "dhEmi"));
        EXPECT_EQ(TemElemento(escrito, "toma"), TemElemento(c.xml, "toma"));
        for (const char* tag : {"cLocPrestacao", "cTribNac", "xDescServ", "vServ"})
          EXPECT_EQ(TrechoDoXml(escrito, tag), TrechoDoXml(c.xml, tag)) << tag;
      }
    });
  }
}

// Another system's DPS written again keeps its description as it carried it: a line break as the
// layout's mark or as a real one (the schema allows it there), and a character that is the
// writing options' line-break marker as the character it is. The complementary information, which
// allows no real break, gives each of its breaks back as the mark. The declaration stays valid; a
// description changed after reading is written as the note holds it; through the INI form no line
// break cuts a text short.
TEST_F(NotaNacional, ADpsWrittenAgainKeepsItsTextsAsRead) {
  std::ifstream arquivo(SharedDataDir() / "samples" / "nfse" / "nfse-php" / "dps_example.xml", std::ios::binary);
  ASSERT_TRUE(arquivo) << "dps_example.xml not found under " << SharedDataDir();
  const std::string exemplo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  const struct {
    const char* forma;
    const char* lida;      // between the two lines in the document
    const char* modelo;    // what the note holds there
    const char* infCompl;  // the complementary information's, written again
  } casos[] = {
      {"the layout's mark", "\\n", "\r\n", "\\n"},
      {"a line feed", "\n", "\n", "\\n"},
      {"CR LF as references", "&#13;&#10;", "\r\n", "\\n"},
      {"the writing options' marker", ";", ";", ";"},
  };
  const auto escrever = [&](TNFSe& n) {
    n.Prestador.Endereco.UF = "PA";
    auto escritor = Escritor(n, TVersaoNFSe::ve100);
    escritor->CodMunEmit = 1505486;
    escritor->GerarXml();
    return escritor->Document().Xml();
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma);
    std::string xml = exemplo;
    const std::string descricao = "PAGAMENTO DE MENSALIDADE";
    xml.replace(xml.find(descricao), descricao.size(), std::string("PAGAMENTO") + c.lida + "DE MENSALIDADE");
    xml.insert(xml.find("</serv>"),
               std::string("<infoCompl><xInfComp>Pedido 12") + c.lida + "Entrega parcial</xInfComp></infoCompl>");
    TNFSe lida;
    Ler(xml, lida);
    EXPECT_EQ(lida.Servico.Discriminacao, std::string("PAGAMENTO") + c.modelo + "DE MENSALIDADE");
    const std::string escrito = escrever(lida);
    EXPECT_EQ(Validar(escrito, "v1.00", "DPS_v1.00.xsd"), "") << escrito;
    EXPECT_EQ(TrechoDoXml(escrito, "xInfComp"), std::string("Pedido 12") + c.infCompl + "Entrega parcial");
    // Read again, the document gives the description's text character for character (a real break
    // may come as its character reference).
    TNFSe relida;
    Ler(escrito, relida);
    EXPECT_EQ(relida.Servico.DiscriminacaoLida, lida.Servico.DiscriminacaoLida) << escrito;
    EXPECT_EQ(relida.Servico.Discriminacao, lida.Servico.Discriminacao);
    EXPECT_EQ(relida.Servico.infoCompl.xInfComp, foundation::TrocarQuebrasDeLinha(lida.Servico.infoCompl.xInfComp, "\r\n"));

    TNFSe mudada = lida;
    mudada.Servico.Discriminacao = "Mensalidade\r\nde dezembro";
    EXPECT_EQ(TrechoDoXml(escrever(mudada), "xDescServ"), "Mensalidade\\nde dezembro");

    TNFSe deIni;
    TNFSeR_PadraoNacional leitor(*provedor);
    leitor.NFSe = &deIni;
    leitor.IniParams = &municipios;
    leitor.Arquivo = Escritor(lida)->GerarIni();
    ASSERT_TRUE(leitor.LerIni());
    EXPECT_EQ(deIni.Servico.Discriminacao, foundation::TrocarQuebrasDeLinha(lida.Servico.Discriminacao, "\r\n"))
        << leitor.Arquivo;
  }
}

TEST_F(NotaNacional, NfseReadBackDerivesItsValues) {
  nota.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  nota.Servico.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador;
  nota.Servico.Valores.ValorIss = 30;
  nota.Servico.Valores.ValorLiquidoNfse = 870;
  nota.infNFSe.valores.vTotalRet = 80;
  const std::string xml = Nfse(nota);

  TNFSe lida;
  Ler(xml, lida);
  EXPECT_EQ(lida.tpXML, TtpXML::txmlNFSe);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIssRetido, 30);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.RetencoesFederais, 50);
  EXPECT_EQ(lida.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorLiquidoNfse, 870);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorTotalNotaFiscal, 950);
  EXPECT_EQ(lida.Numero, "123");
  EXPECT_EQ(lida.infNFSe.ID, Escritor(nota)->ComporChaveNFSe());
  EXPECT_EQ(lida.CodigoVerificacao, lida.infNFSe.ID);
  EXPECT_EQ(lida.infNFSe.xLocEmi, "Sao Paulo");
  EXPECT_EQ(lida.infNFSe.UFLocEmi, "SP");
  EXPECT_EQ(lida.infNFSe.cStat, 100);

  // Without "vLiq" the net amount is computed: services less withholdings and discounts.
  std::string semLiquido = xml;
  const size_t inicio = semLiquido.find("<vLiq>");
  semLiquido.erase(inicio, semLiquido.find("</vLiq>") + 7 - inicio);
  TNFSe calculada;
  Ler(semLiquido, calculada);
  // 1000 - federal 80 (the total withheld) - ISS 30 - discount 50
  EXPECT_DOUBLE_EQ(calculada.Servico.Valores.ValorLiquidoNfse, 840);
}

TEST_F(NotaNacional, TheIssuerOfAnNfseWinsOverTheEmbeddedProvider) {
  std::string xml = Nfse(nota);
  // The embedded DPS declares another provider document and a foreign address.
  const size_t prest = xml.find("<prest><CNPJ>");
  xml.replace(prest + 13, 14, "11444777000161");
  xml.replace(xml.find("<regTrib>", prest), 0,
              "<end><endExt><cPais>US</cPais><cEndPost>10001</cEndPost><xCidade>New York</xCidade>"
              "<xEstProvReg>NY</xEstProvReg></endExt><xLgr>Fifth</xLgr><nro>1</nro><xBairro>Midtown</xBairro></end>");
  TNFSe lida;
  Ler(xml, lida);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Prestador.Endereco.xMunicipio, "Sao Paulo");
  EXPECT_EQ(lida.Prestador.Endereco.UF, "SP");
  EXPECT_EQ(lida.Prestador.Endereco.Endereco, "Rua das Flores");
  EXPECT_EQ(lida.Prestador.Endereco.CEP, "01001000");
}

TEST_F(NotaNacional, ReaderCodesSubstitutionAndErrors) {
  // A substitute DPS: the replaced NFS-e's number and key.
  const std::string chave = Escritor(nota)->ComporChaveNFSe();
  nota.subst.chSubstda = chave;
  nota.subst.cMotivo = TcMotivo::cmOutros;
  nota.subst.xMotivo = "Erro no valor do servico";
  TNFSe lida;
  Ler(Dps(nota), lida);
  EXPECT_EQ(lida.NfseSubstituida, chave.substr(23, 13));
  EXPECT_EQ(lida.OutrasInformacoes, "\r\nChave da NFSe Substituida: " + chave);
  EXPECT_EQ(lida.subst.cMotivo, TcMotivo::cmOutros);

  TNFSe outra;
  PreencherNota(outra);
  const std::string base = Dps(outra);
  struct Caso {
    const char* de;
    const char* para;
    const char* erro;
  };
  const Caso casos[] = {
      {"<tpEmit>1</tpEmit>", "<tpEmit>1</tpEmit><cMotivoEmisTI>7</cMotivoEmisTI>",
       "Valor string inválido para TcMotivoEmisTI: 7"},
      // A number, date or code whose text is none of its type or table is refused naming it.
      {"<tpEmit>1</tpEmit>", "<tpEmit>9</tpEmit>", "Campo <infDPS/tpEmit> com conteúdo inválido: \"9\""},
      {"<tpAmb>2</tpAmb>", "<tpAmb>3</tpAmb>", "Campo <infDPS/tpAmb> com conteúdo inválido: \"3\""},
      {"<dCompet>", "<dCompet>x", "Campo <infDPS/dCompet> com conteúdo inválido: \"x"},
      {"<vServ>", "<vServ>1O", "Campo <vServPrest/vServ> com conteúdo inválido: \"1O"},
      {"<opSimpNac>", "<opSimpNac>7", "Campo <regTrib/opSimpNac> com conteúdo inválido: \"7"},
      {"<tribISSQN>", "<tribISSQN>x", "Campo <tribMun/tribISSQN> com conteúdo inválido: \"x"},
      // A municipality code that is none, where it named no municipality.
      {"<cLocPrestacao>", "<cLocPrestacao>x", "Campo <locPrest/cLocPrestacao> com conteúdo inválido: \"x"},
      {"<cMun>", "<cMun>x", "Campo <endNac/cMun> com conteúdo inválido: \"x"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.para);
    std::string xml = base;
    const size_t p = xml.find(c.de);
    ASSERT_NE(p, std::string::npos);
    xml.replace(p, std::string(c.de).size(), c.para);
    TNFSe n;
    EXPECT_EQ(ExceptionMessage([&] { Ler(xml, n); }).substr(0, std::string(c.erro).size()), c.erro);
  }
  TNFSe vazia;
  EXPECT_EQ(ExceptionMessage([&] { Ler("", vazia); }), "Arquivo xml não carregado.");
}

TEST_F(NotaNacional, ATollRoadGroupOfAReturnedDocumentIsRead) {
  std::string xml = Dps(nota);
  xml.replace(xml.find("</cServ>") + 8, 0,
              "<explRod><categVeic>01</categVeic><nEixos>2</nEixos><rodagem>1</rodagem><sentido>N</sentido>"
              "<placa>ABC1D23</placa><codAcessoPed>77</codAcessoPed><codContrato>C-1</codContrato></explRod>");
  TNFSe lida;
  Ler(xml, lida);
  EXPECT_EQ(lida.Servico.ExplRod.rodagem, Trodagem::trSimples);
  EXPECT_EQ(lida.Servico.ExplRod.nEixos, 2);
  EXPECT_EQ(lida.Servico.ExplRod.placa, "ABC1D23");
}

TEST_F(NotaNacional, ADeclarationMentioningAnNfseInItsTextIsStillReadAsTheDeclaration) {
  nota.Servico.Discriminacao = "Servico referente a NFSe anterior";
  TNFSe lida;
  Ler(Dps(nota), lida);
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(lida.Servico.Discriminacao, "Servico referente a NFSe anterior");
}

}  // namespace
}  // namespace orvo::nfse::teste

// ---- The INI form in the national keys --------------------------------------------------------

namespace orvo::nfse::teste {
namespace {

// A DPS in the national INI form: provider, taker, service, values, taxes and a tax-reform group.
constexpr const char* kIniDps =
    "[IdentificacaoRps]\r\nNumero=321\r\nSerie=2\r\nDataEmissao=14/12/2026 09:30:00\r\nCompetencia=14/12/2026\r\n"
    "verAplic=PDV-2.0\r\ntpEmit=1\r\n"
    "[Prestador]\r\nCNPJ=11222333000181\r\nInscricaoMunicipal=12345\r\nRazaoSocial=Oficina de Sistemas Ltda\r\n"
    "CodigoMunicipio=3550308\r\nCEP=01001000\r\nUF=SP\r\nLogradouro=Rua das Flores\r\nNumero=10\r\nBairro=Centro\r\n"
    "Telefone=1133334444\r\nopSimpNac=3\r\nRegimeApuracaoSN=1\r\nRegime=0\r\n"
    "[Tomador]\r\nCNPJCPF=11144477735\r\nRazaoSocial=Maria da Silva\r\nCodigoMunicipio=3550308\r\nCEP=01310100\r\n"
    "Logradouro=Avenida Paulista\r\nNumero=1000\r\nComplemento=Sala 5\r\nBairro=Bela Vista\r\nEmail=maria@exemplo.com.br\r\n"
    "[Servico]\r\nCodigoMunicipio=3550308\r\nItemListaServico=010101\r\nDiscriminacao=Manutencao mensal\r\n"
    "CodigoNBS=115021000\r\n"
    "[InformacoesComplementares]\r\nxPed=PED-9\r\n"
    "[gItemPed01]\r\nxItemPed=linha 1\r\n[gItemPed02]\r\nxItemPed=linha 2\r\n"
    "[Valores]\r\nValorServicos=1500,00\r\nDescontoIncondicionado=100,00\r\n"
    "[tribMun]\r\ntribISSQN=1\r\ntpRetISSQN=1\r\npAliq=2\r\n"
    "[tribFederal]\r\nCST=01\r\nvBCPisCofins=1400\r\npAliqPis=0,65\r\npAliqCofins=3\r\nvPis=9,10\r\nvCofins=42\r\n"
    "tpRetPisCofins=2\r\n"
    "[totTrib]\r\npTotTribSN=6,5\r\n"
    "[IBSCBSDPS]\r\nfinNFSe=0\r\nindFinal=0\r\ncIndOp=030101\r\nindDest=0\r\n"
    "[gIBSCBS]\r\nCST=000\r\ncClassTrib=000001\r\n";

TEST_F(NotaNacional, ADpsReadFromItsIniFormIsWrittenSignedAndValid) {
  TNFSeR_PadraoNacional leitor(*provedor);
  TNFSe lida;
  leitor.NFSe = &lida;
  leitor.IniParams = &municipios;
  leitor.Arquivo = kIniDps;
  ASSERT_TRUE(leitor.LerIni());
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "321");
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0));
  EXPECT_EQ(lida.DataEmissao, lida.DataEmissaoRps);
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.OptanteSN, TOptanteSN::osnOptanteMEEPP);
  EXPECT_EQ(lida.Servico.infoCompl.gItemPed.Count(), 2);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.tribFed.pAliqPis, 0.65);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.totTrib.pTotTribSN, 6.5);
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst000);

  std::string alertas;
  const std::string xml = Dps(lida, &alertas);
  EXPECT_EQ(alertas, "");
  EXPECT_NE(xml.find("<pTotTribSN>6.50</pTotTribSN>"), std::string::npos) << xml;
  const std::string assinado = Assinar(xml, "DPS", "infDPS");
  EXPECT_EQ(Validar(assinado, "v1.01-libxml2", "DPS_v1.01.xsd"), "") << assinado;
  const fs::path arquivo = pasta / "dps-ini.xml";
  std::ofstream(arquivo, std::ios::binary) << assinado;
  EXPECT_EQ(dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNs, "infDPS").status, 0);
}

TEST_F(NotaNacional, IniKeysDefaultsAndCodesOfTheNationalForm) {
  struct Caso {
    const char* regra;
    const char* ini;
    void (*conferir)(const TNFSe&);
  };
  const Caso casos[] = {
      {"no TipoXML: the DPS form", "[IdentificacaoRps]\r\nNumero=5\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.tpXML, TtpXML::txmlRPS); }},
      {"TipoXML RPS: the DPS form", "[IdentificacaoNFSe]\r\nTipoXML=RPS\r\nnNFSe=9\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.Numero, "");  // the identification of an NFS-e is not read
       }},
      {"TipoXML in other letters: the DPS form", "[IdentificacaoNFSe]\r\nTipoXML=nfse\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.tpXML, TtpXML::txmlRPS); }},
      {"TipoXML NFSE: the NFS-e form", "[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\nnNFSe=9\r\nId=NFS123\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "9");
         EXPECT_EQ(n.CodigoVerificacao, "NFS123");
       }},
      {"missing numbers and version take their defaults", "[IdentificacaoRps]\r\ntpEmit=2\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.IdentificacaoRps.Numero, "0");
         EXPECT_EQ(n.IdentificacaoRps.Serie, "0");
         EXPECT_EQ(n.verAplic, "OrvoNFSeX-1.00");
         EXPECT_EQ(n.tpEmit, TtpEmit::teTomador);
       }},
      {"the RPS date when the issue date is empty", "[IdentificacaoRps]\r\nDataEmissao=\r\nDataEmissaoRPS=01/12/2026\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 1));
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 1));
       }},
      {"a provider with CNPJ only", "[Prestador]\r\nCNPJ=11222333000181\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181"); }},
      {"CNPJCPF wins over CNPJ", "[Prestador]\r\nCNPJ=11222333000181\r\nCNPJCPF=11144477735\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11144477735"); }},
      {"no opSimpNac reads code 2", "[Prestador]\r\nCNPJ=1\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.OptanteSN, TOptanteSN::osnOptanteMEI); }},
      {"Regime 3 is the municipal micro-enterprise", "[Prestador]\r\nRegime=3\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);
       }},
      {"RegimeEspTrib wins over Regime", "[Prestador]\r\nRegime=3\r\nRegimeEspTrib=6\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retSociedadeProfissionais);
       }},
      {"an empty RegimeApuracaoSN leaves the regime", "[Prestador]\r\nRegimeApuracaoSN=\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalpeloSN); }},
      {"an event without dates takes now", "[Evento]\r\nxNome=Feira\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Evento.dtIni, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0));
         EXPECT_EQ(n.Servico.Evento.dtFim, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0));
       }},
      {"a known road code", "[Rodoviaria]\r\nrodagem=1\r\nnEixos=3\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.ExplRod.rodagem, Trodagem::trSimples);
         EXPECT_EQ(n.Servico.ExplRod.nEixos, 3);
       }},
      {"the lease defaults", "[LocacaoSubLocacao]\r\nextensao=12\r\n",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Locacao.extensao, "12");
         bool ok = false;
         EXPECT_EQ(n.Servico.Locacao.categ, StrParacateg(ok, "1"));
       }},
      {"the items of an order stop at the first missing position",
       "[gItemPed01]\r\nxItemPed=a\r\n[gItemPed03]\r\nxItemPed=c\r\n",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.infoCompl.gItemPed.Count(), 1); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.regra);
    TNFSeR_PadraoNacional leitor(*provedor);
    TNFSe n;
    leitor.NFSe = &n;
    leitor.IniParams = &municipios;
    leitor.Arquivo = c.ini;
    leitor.LerIni();
    c.conferir(n);
  }

  TNFSeR_PadraoNacional leitor(*provedor);
  TNFSe n;
  leitor.NFSe = &n;
  leitor.Arquivo = "[IdentificacaoRps]\r\ncMotivoEmisTI=9\r\n";
  EXPECT_EQ(ExceptionMessage([&] { leitor.LerIni(); }), "Valor string inválido para TcMotivoEmisTI: 9");
  // A road code or a number that is none stops the reading naming its key, never its first value or 0.
  for (const auto& [ini, mensagem] : std::vector<std::pair<std::string, std::string>>{
           {"[Rodoviaria]\r\nrodagem=7\r\n", "[Rodoviaria] rodagem=\"7\": não é um código aceito"},
           {"[Rodoviaria]\r\nnEixos=3x\r\n", "[Rodoviaria] nEixos=\"3x\": não é um número inteiro"},
           // The issuer's municipality is a code of the municipality table, never one of no name.
           {"[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\n[Emitente]\r\nCodigoMunicipio=Sao Paulo\r\n", "[Emitente] CodigoMunicipio=\"Sao Paulo\": não é um número inteiro"},
           {"[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\n[Emitente]\r\nCodigoMunicipio=0x3550308\r\n", "[Emitente] CodigoMunicipio=\"0x3550308\": não é um número inteiro"},
           {"[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\n[Emitente]\r\nCodigoMunicipio=3550309\r\n", "[Emitente] CodigoMunicipio=\"3550309\": não é um código da tabela"},
           {"[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\n[Emitente]\r\nCodigoMunicipio=0\r\n", "[Emitente] CodigoMunicipio=\"0\": não é um código da tabela"}}) {
    TNFSeR_PadraoNacional outro(*provedor);
    TNFSe m;
    outro.NFSe = &m;
    outro.IniParams = &municipios;
    outro.Arquivo = ini;
    EXPECT_EQ(ExceptionMessage([&] { outro.LerIni(); }), mensagem) << ini;
  }
}

TEST_F(NotaNacional, TheNfseIniFormKeepsItsValuesAndDerivesTheWithholdings) {
  struct Caso {
    const char* retencao;
    double federais;
    double issRetido;
  };
  // ISS withheld by the taker / not withheld / no municipal taxation given: every ISS withheld
  const Caso casos[] = {{"2", 50, 30}, {"1", 80, 0}, {nullptr, 50, 30}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.retencao ? c.retencao : "none");
    const std::string ini = std::string(
                                "[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\nId=35503081211222333000181000000000012326120000001234\r\n"
                                "nNFSe=123\r\ncLocIncid=3550308\r\nxLocIncid=Sao Paulo\r\ncStat=100\r\n"
                                "[Emitente]\r\nCNPJ=11222333000181\r\nRazaoSocial=Oficina\r\nCodigoMunicipio=3550308\r\nUF=SP\r\n"
                                "[ValoresNFSe]\r\nvBC=900\r\npAliqAplic=2\r\nvISSQN=30\r\nvTotalRet=80\r\nvLiq=870\r\n"
                                "[Valores]\r\nValorServicos=1000\r\nDescontoIncondicionado=50\r\n") +
                            (c.retencao ? std::string("[tribMun]\r\ntpRetISSQN=") + c.retencao + "\r\n" : "");
    TNFSeR_PadraoNacional leitor(*provedor);
    TNFSe n;
    leitor.NFSe = &n;
    leitor.IniParams = &municipios;
    leitor.Arquivo = ini;
    leitor.LerIni();
    EXPECT_EQ(leitor.FpTipoXML, "NFSE");
    const TValores& v = n.Servico.Valores;
    EXPECT_DOUBLE_EQ(v.BaseCalculo, 900);  // the base given, not services less deductions
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 870);
    EXPECT_DOUBLE_EQ(v.ValorIssRetido, c.issRetido);
    EXPECT_DOUBLE_EQ(v.RetencoesFederais, c.federais);
    EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 950);
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Sao Paulo");
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 3550308);
    EXPECT_EQ(n.Numero, "123");
  }
  // A blank municipality names none.
  TNFSeR_PadraoNacional leitor(*provedor);
  TNFSe n;
  leitor.NFSe = &n;
  leitor.IniParams = &municipios;
  leitor.Arquivo = "[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\n[Emitente]\r\nCNPJ=11222333000181\r\nCodigoMunicipio= \r\n";
  leitor.LerIni();
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "");
  EXPECT_EQ(n.infNFSe.emit.Identificacao.CpfCnpj, "11222333000181");
}

TEST_F(NotaNacional, DeductionDocumentsReadFromTheNationalSectionsOrFromTheWritersOwn) {
  // The national sections.
  TNFSeR_PadraoNacional leitor(*provedor);
  TNFSe n;
  leitor.NFSe = &n;
  leitor.Arquivo =
      "[DocumentosDeducoes001]\r\nchNFe=33333333333333333333333333333333333333333333\r\ntpDedRed=2\r\n"
      "dtEmiDoc=30/11/2026\r\nvDedutivelRedutivel=300\r\nvDeducaoReducao=200\r\n"
      "[DocumentosDeducoesFornecedor001]\r\nCNPJCPF=11444777000161\r\nRazaoSocial=Casa de Materiais\r\n"
      "[DocumentosDeducoes002]\r\nnDoc=REC-9\r\ntpDedRed=99\r\n";
  leitor.LerIni();
  ASSERT_EQ(n.Servico.Valores.DocDeducao.Count(), 2);
  const auto& d = *n.Servico.Valores.DocDeducao.Items(0);
  EXPECT_EQ(d.tpDedRed, TtpDedRed::drMateriais);
  EXPECT_EQ(d.dtEmiDoc, rtl::EncodeDate(2026, 11, 30));
  EXPECT_DOUBLE_EQ(d.vDeducaoReducao, 200);
  EXPECT_EQ(d.fornec.Identificacao.CpfCnpj, "11444777000161");
  EXPECT_EQ(d.fornec.RazaoSocial, "Casa de Materiais");
  EXPECT_EQ(n.Servico.Valores.DocDeducao.Items(1)->tpDedRed, TtpDedRed::drOutrasDeducoes);
  EXPECT_EQ(n.Servico.Valores.DocDeducao.Items(1)->dtEmiDoc, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0));

  // A note written by the INI writer keeps its deductions and suppliers when read nationally.
  auto& doc = *nota.Servico.Valores.DocDeducao.New();
  doc.chNFSe = std::string(50, '5');
  doc.tpDedRed = TtpDedRed::drServicos;
  doc.dtEmiDoc = rtl::EncodeDate(2026, 10, 1);
  doc.vDedutivelRedutivel = 10;
  doc.vDeducaoReducao = 5;
  doc.fornec.Identificacao.CpfCnpj = "11444777000161";
  doc.fornec.RazaoSocial = "Fornecedor";
  const std::string ini = Escritor(nota)->GerarIni();
  TNFSe lida;
  TNFSeR_PadraoNacional outro(*provedor);
  outro.NFSe = &lida;
  outro.Arquivo = ini;
  outro.LerIni();
  ASSERT_EQ(lida.Servico.Valores.DocDeducao.Count(), 1) << ini;
  const auto& l = *lida.Servico.Valores.DocDeducao.Items(0);
  EXPECT_EQ(l.chNFSe, doc.chNFSe);
  EXPECT_EQ(l.tpDedRed, TtpDedRed::drServicos);
  EXPECT_DOUBLE_EQ(l.vDeducaoReducao, 5);
  EXPECT_EQ(l.fornec.Identificacao.CpfCnpj, "11444777000161");
  EXPECT_EQ(l.fornec.RazaoSocial, "Fornecedor");
}

}  // namespace
}  // namespace orvo::nfse::teste
