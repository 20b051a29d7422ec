// mdfe/orvo_mdfe_test.cpp — the MDF-e component: its built-in service list against the addresses
// the tax service publishes, entry by entry; the model, schema and status-code rules; the QR-code
// and query addresses; the two-way link with a DAMDFE printer; and e-mailing a manifest.
#include "mdfe/orvo_mdfe.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "foundation/net/mail.h"
#include "foundation/util_filesio.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_test_support.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/smtp_server.h"

namespace orvo::mdfe::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// ---- The built-in service list -------------------------------------------------------------------

struct Publicado {
  std::string url;
  double versao = 0;
};

// The list's key of a published service.
std::string ChaveDaLista(const std::string& servico) {
  if (servico == "MDFeRecepcaoEvento") return "RecepcaoEvento";
  if (servico == "MDFeConsulta") return "MDFeConsultaProtocolo";
  if (servico == "MDFeDistribuicaoDFe") return "MDFeDistDFeInt";
  return servico;
}

std::string Texto(xmlNode* no) {
  xmlChar* v = xmlNodeGetContent(no);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return rtl::Trim(s);
}

// The published services of the one authority, by environment ("P"/"H") and list key.
std::map<std::string, std::map<std::string, Publicado>> LerPublicados(const fs::path& arquivo) {
  std::map<std::string, std::map<std::string, Publicado>> publicados;
  xmlDoc* doc = xmlReadFile(arquivo.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  if (!doc) return publicados;
  for (xmlNode* uf = xmlDocGetRootElement(doc)->children; uf; uf = uf->next)
    for (xmlNode* amb = uf->children; amb; amb = amb->next) {
      if (amb->type != XML_ELEMENT_NODE || xmlStrEqual(amb->name, BAD_CAST "sigla")) continue;
      const std::string tp = xmlStrEqual(amb->name, BAD_CAST "producao") ? "P" : "H";
      for (xmlNode* s = amb->children; s; s = s->next) {
        if (s->type != XML_ELEMENT_NODE) continue;
        xmlChar* v = xmlGetProp(s, BAD_CAST "version");
        publicados[tp][ChaveDaLista(reinterpret_cast<const char*>(s->name))] = {Texto(s),
                                                                                std::stod(reinterpret_cast<char*>(v))};
        xmlFree(v);
      }
    }
  xmlFreeDoc(doc);
  return publicados;
}

TOrvoTipoAmbiente Ambiente(const std::string& tp) {
  return tp == "P" ? TOrvoTipoAmbiente::taProducao : TOrvoTipoAmbiente::taHomologacao;
}

// Web addresses of the tax service's IIS compare without regard to letter case.
std::string Maiusculo(const std::string& s) { return rtl::Utf8UpperCase(s); }

class ListaDeServicosMDFe : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path pasta = orvo::testing::SharedDataDir() / "endpoints" / "mdfe";
    publicados = LerPublicados(pasta / "wsmdfe_3.00.xml");
    autorizadores = nlohmann::json::parse(ReadFileBytes(pasta / "autorizadores_mdfe.json")).at("58");
    portal = nlohmann::json::parse(ReadFileBytes(pasta / "portal_scraped_servers_mdfe.json")).at("SVRS");
    mdfe.Configuracoes().Arquivos().SetPathSchemas(PastaDeSchemas().string());
    mdfe.Configuracoes().Arquivos().SetIniServicos((dir / "nao-existe.ini").string());
    mdfe.Configuracoes().WebServices().LerParams();
    lista.SetStrings(mdfe.Configuracoes().WebServices().Params);
  }

  orvo::testing::TempDir dir;
  TOrvoMDFe mdfe;
  rtl::TMemIniFile lista;
  std::map<std::string, std::map<std::string, Publicado>> publicados;
  nlohmann::json autorizadores, portal;
};

TEST_F(ListaDeServicosMDFe, EveryStateFindsEveryPublishedServiceOfItsAuthority) {
  ASSERT_EQ(publicados.size(), 2u);
  int estados = 0;
  for (const auto& [uf, autorizador] : autorizadores.items()) {
    if (uf == "AN") continue;  // the national environment issues no MDF-e of its own
    ASSERT_EQ(autorizador.get<std::string>(), "RS") << uf;  // the one authority, SVRS
    ++estados;
    for (const std::string tp : {"P", "H"}) {
      const std::string onde = "MDFe_" + uf + "_" + tp;
      for (const auto& [servico, p] : publicados.at(tp)) {
        double versao = p.versao;
        std::string url;
        try {
          mdfe.LerServicoDeParams("MDFe", uf, Ambiente(tp), servico, versao, url);
        } catch (const std::exception& e) {
          ADD_FAILURE() << onde << " " << servico << ": " << e.what();
          continue;
        }
        EXPECT_EQ(Maiusculo(url), Maiusculo(p.url)) << onde << " " << servico;
        EXPECT_EQ(versao, p.versao) << onde << " " << servico;
      }
      // The portal's list agrees, and gives the QR-code page.
      for (const auto& [servico, url] : portal.at(tp == "P" ? "prod_endpoints" : "dev_endpoints").items()) {
        if (servico == "QR Code") {
          EXPECT_EQ(mdfe.LerURLDeParams("MDFe", uf, Ambiente(tp), "URL-QRCode", 0), url.get<std::string>()) << onde;
          continue;
        }
        double versao = 3;
        std::string endereco;
        mdfe.LerServicoDeParams("MDFe", uf, Ambiente(tp), ChaveDaLista(servico), versao, endereco);
        EXPECT_EQ(Maiusculo(endereco), Maiusculo(url.get<std::string>())) << onde << " " << servico;
      }
    }
  }
  EXPECT_EQ(estados, 27);
}

TEST_F(ListaDeServicosMDFe, EveryKeyOfTheListIsAPublishedAddress) {
  rtl::TStringList secoes;
  lista.ReadSections(secoes);
  EXPECT_EQ(secoes.Count(), 27 * 2 + 2);
  for (const std::string& secao : secoes) {
    rtl::TStringList chaves;
    lista.ReadSection(secao, chaves);
    if (secao != "MDFe_SVRS_P" && secao != "MDFe_SVRS_H") {
      // A state's section only sends its look-ups to the authority.
      ASSERT_EQ(chaves.Count(), 1) << secao;
      EXPECT_EQ(lista.ReadString(secao, "Usar", ""), "MDFe_SVRS_" + secao.substr(secao.size() - 1)) << secao;
      EXPECT_TRUE(autorizadores.contains(secao.substr(5, 2))) << secao;
      continue;
    }
    const std::string tp = secao.substr(secao.size() - 1);
    const auto& servicos = publicados.at(tp);
    for (const std::string& chave : chaves) {
      const std::string valor = lista.ReadString(secao, chave, "");
      if (chave == "URL-QRCode") {
        EXPECT_EQ(valor, portal.at(tp == "P" ? "prod_endpoints" : "dev_endpoints").at("QR Code")) << secao;
        continue;
      }
      if (chave == "URL-ConsultaMDFe") {
        // The query page lives on the portal's host, as the QR-code page does.
        EXPECT_EQ(valor, "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta") << secao;
        continue;
      }
      const size_t sep = chave.rfind('_');
      ASSERT_NE(sep, std::string::npos) << secao << " " << chave;
      const std::string servico = chave.substr(0, sep);
      // The layout 1.00 went to the same addresses the service publishes for its later one.
      auto it = servicos.find(servico);
      ASSERT_NE(it, servicos.end()) << secao << " " << chave;
      EXPECT_EQ(Maiusculo(valor), Maiusculo(it->second.url)) << secao << " " << chave;
    }
  }
}

// ---- Model, schemas and status codes ------------------------------------------------------------

TEST(TOrvoMDFe, ModelSchemasAndStatusCodes) {
  TOrvoMDFe mdfe;
  EXPECT_EQ(mdfe.GetNomeModeloDFe(), "MDFe");
  EXPECT_EQ(mdfe.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/mdfe");
  EXPECT_EQ(mdfe.SchemaDoServico("MDFeRecepcao"), "MDFe");
  EXPECT_EQ(mdfe.SchemaDoServico("MDFeConsultaProtocolo"), "consSitMDFe");
  EXPECT_EQ(mdfe.SchemaDoServico("NfeAutorizacao"), "Erro");
  EXPECT_EQ(mdfe.GerarChaveContingencia(TMDFe()), "");

  for (int c : {100, 101, 110, 132, 135, 150, 151, 155, 301, 302, 999}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(TOrvoMDFe::cStatConfirmado(c), c == 100 || c == 150);
    EXPECT_EQ(TOrvoMDFe::cStatProcessado(c), c == 100 || c == 110 || c == 150 || c == 301 || c == 302);
    EXPECT_EQ(TOrvoMDFe::cStatCancelado(c), c == 101 || c == 151 || c == 155);
  }

  struct {
    const char* xml;
    TSchemaMDFe schema, modal;
  } casos[] = {
      {"<MDFe><infMDFe Id=\"x\"><infModal versaoModal=\"3.00\"><rodo><aereo></aereo></rodo></infModal>",
       TSchemaMDFe::schMDFe, TSchemaMDFe::schmdfeModalRodoviario},
      {"<infModal versaoModal=\"3.00\"><aereo><nac>1</nac></aereo></infModal>", TSchemaMDFe::schMDFe,
       TSchemaMDFe::schmdfeModalAereo},
      {"<infModal><aquav/></infModal><aquav></aquav>", TSchemaMDFe::schMDFe, TSchemaMDFe::schErro},
      {"<infModal> <ferrov>\n</ferrov> </infModal>", TSchemaMDFe::schMDFe, TSchemaMDFe::schmdfeModalFerroviario},
      {"<eventoMDFe><infEvento><tpEvento>110111</tpEvento></infEvento>", TSchemaMDFe::schevCancMDFe,
       TSchemaMDFe::schErro},
      {"<infEvento><tpEvento> 110112 </tpEvento>", TSchemaMDFe::schevEncMDFe, TSchemaMDFe::schErro},
      {"<infEvento><tpEvento>110114</tpEvento>", TSchemaMDFe::schevIncCondutorMDFe, TSchemaMDFe::schErro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(TOrvoMDFe::IdentificaSchema(c.xml), c.schema);
    EXPECT_EQ(TOrvoMDFe::IdentificaSchemaModal(c.xml), c.modal);
    EXPECT_EQ(TOrvoMDFe::IdentificaSchemaEvento(c.xml), TSchemaMDFe::schErro);
  }
}

TEST(TOrvoMDFe, SchemaFileNames) {
  TOrvoMDFe mdfe;
  const std::string pasta = PastaDeSchemas().string();
  mdfe.Configuracoes().Arquivos().SetPathSchemas(pasta);
  const std::string evento = mdfe.GerarNomeArqSchemaEvento(TSchemaMDFe::schevCancMDFe, 3);
  EXPECT_EQ(fs::path(evento).filename(), "evCancMDFe_v3.00.xsd");
  EXPECT_TRUE(fs::is_regular_file(evento)) << evento;
  EXPECT_EQ(mdfe.GerarNomeArqSchemaEvento(TSchemaMDFe::schevEncMDFe, 0), "");
  const std::string modal = mdfe.GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 3);
  EXPECT_EQ(fs::path(modal).filename(), "mdfeModalRodoviario_v3.00.xsd");
  EXPECT_TRUE(fs::is_regular_file(modal));
  EXPECT_EQ(mdfe.GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 0), "");
  // "MDFe" finds the manifest's schema, whatever the letter case of its file.
  const std::string manifesto = mdfe.GerarNomeArqSchema(TLayOutMDFe::LayMDFeRecepcao, 3);
  EXPECT_EQ(fs::path(manifesto).filename(), "mdfe_v3.00.xsd");
  EXPECT_EQ(fs::path(mdfe.GerarNomeArqSchema(TLayOutMDFe::LayMDFeConsulta, 3)).filename(), "consSitMDFe_v3.00.xsd");
}

TEST(TOrvoMDFe, ServiceVersionAndQueryPage) {
  orvo::testing::TempDir dir;
  TOrvoMDFe mdfe;
  mdfe.Configuracoes().Arquivos().SetPathSchemas(PastaDeSchemas().string());
  mdfe.Configuracoes().Arquivos().SetIniServicos((dir / "nao-existe.ini").string());
  mdfe.Configuracoes().WebServices().SetUF("MT");
  EXPECT_EQ(mdfe.LerVersaoDeParams(TLayOutMDFe::LayMDFeStatusServico), "3.00");
  double versao = 0;
  std::string url;
  mdfe.LerServicoDeParams(TLayOutMDFe::LayMDFeRecepcaoSinc, versao, url);
  EXPECT_EQ(url, "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx");
  EXPECT_EQ(versao, 3);
  EXPECT_EQ(mdfe.GetURLConsulta(51, TOrvoTipoAmbiente::taProducao, 3),
            "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta");
}

TEST(TOrvoMDFe, AQRCodeAddressThatAlreadyAsksGetsNoSecondQuestionMark) {
  orvo::testing::TempDir dir;
  TOrvoMDFe mdfe;
  WriteFileBytes(dir / "servicos.ini",
                 "[MDFe_PR_H]\r\nUsar=MDFe_SVRS_H\r\n[MDFe_SVRS_H]\r\nURL-QRCode=https://qr.test/mdfe?origem=1&\r\n");
  mdfe.Configuracoes().Arquivos().SetIniServicos((dir / "servicos.ini").string());
  mdfe.Configuracoes().Arquivos().SetPathSchemas(PastaDeSchemas().string());
  TMDFe m;
  m.Ide.cUF = 41;
  m.Ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  m.infMDFe.Id = "MDFe" + Chave();
  EXPECT_EQ(mdfe.GetURLQRCode(m), "https://qr.test/mdfe?origem=1&chMDFe=" + Chave() + "&tpAmb=2");
}

// ---- The DAMDFE printer -----------------------------------------------------------------------------

TEST(TOrvoMDFe, PrinterLinkRunsBothWays) {
  TOrvoMDFe mdfe;
  auto primeira = std::make_unique<TOrvoMDFeDAMDFeClass>();
  TOrvoMDFeDAMDFeClass segunda;

  mdfe.SetDAMDFE(primeira.get());
  EXPECT_EQ(primeira->OrvoMDFe(), &mdfe);
  // A second printer takes the place of the first, which lets go.
  segunda.SetOrvoMDFe(&mdfe);
  EXPECT_EQ(mdfe.DAMDFE(), &segunda);
  EXPECT_EQ(primeira->OrvoMDFe(), nullptr);
  // Linked from the component's side again, and then the printer goes.
  mdfe.SetDAMDFE(primeira.get());
  EXPECT_EQ(segunda.OrvoMDFe(), nullptr);
  primeira.reset();
  EXPECT_EQ(mdfe.DAMDFE(), nullptr);

  segunda.SetOrvoMDFe(&mdfe);
  segunda.SetOrvoMDFe(nullptr);
  EXPECT_EQ(mdfe.DAMDFE(), nullptr);

  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { segunda.SetOrvoMDFe(&outro); }), "DAMDFe deve ser do tipo TOrvoMDFe");
  EXPECT_EQ(segunda.OrvoMDFe(), nullptr);

  {
    TOrvoMDFe passageiro;
    segunda.SetOrvoMDFe(&passageiro);
    EXPECT_EQ(segunda.CaractereQuebraDeLinha(), "|");
    passageiro.Configuracoes().WebServices().QuebradeLinha = ";";
    EXPECT_EQ(segunda.CaractereQuebraDeLinha(), ";");
  }
  EXPECT_EQ(segunda.OrvoMDFe(), nullptr);  // the component went
}

TEST(TOrvoMDFe, TheAbstractPrinterNamesWhatItCannotPrint) {
  TOrvoMDFeDAMDFeClass damdfe;
  std::string fluxo;
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirDAMDFe(); }), "ImprimirDAMDFe");
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirDAMDFePDF(); }), "ImprimirDAMDFePDF");
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirDAMDFePDF(fluxo); }), "ImprimirDAMDFePDF");
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirEVENTO(); }), "ImprimirEVENTO");
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirEVENTOPDF(); }), "ImprimirEVENTOPDF");
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirEVENTOPDF(fluxo); }), "ImprimirEVENTOPDF");
  EXPECT_EQ(damdfe.ImprimeDadosExtras,
            TConjuntoDadosExtrasMDFe({TDadosExtrasMDFe::deValorTotal, TDadosExtrasMDFe::deRelacaoDFe}));
  EXPECT_EQ(damdfe.TipoDAMDFe, dfe::TOrvoTipoImpressao::tiSemGeracao);
}

TEST_F(ComponenteMDFe, WithoutAPrinterNothingPrints) {
  TManifesto& m = NovoManifesto();
  std::string fluxo;
  const char* kSem = "Componente DAMDFE não associado.";
  EXPECT_EQ(ExceptionMessage([&] { m.Imprimir(); }), kSem);
  EXPECT_EQ(ExceptionMessage([&] { m.ImprimirPDF(); }), kSem);
  EXPECT_EQ(ExceptionMessage([&] { m.ImprimirPDF(fluxo); }), kSem);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Manifestos().Imprimir(); }), kSem);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.Manifestos().ImprimirPDF(); }), kSem);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.ImprimirEvento(); }), kSem);
  EXPECT_EQ(ExceptionMessage([&] { mdfe.ImprimirEventoPDF(); }), kSem);

  ImpressoraDeTeste impressora;
  mdfe.SetDAMDFE(&impressora);
  m.Imprimir();
  EXPECT_EQ(impressora.impressos, 1);
  mdfe.SetDAMDFE(nullptr);
}

TEST_F(ComponenteMDFe, ThePrintersPdfFolderFollowsTheFirstManifest) {
  ImpressoraDeTeste impressora;
  impressora.SetOrvoMDFe(&mdfe);
  EXPECT_EQ(impressora.MontarPastaPDF("/pdf/"), "/pdf/");  // no manifest yet
  TManifesto& m = NovoManifesto();
  mdfe.Configuracoes().Arquivos().SepararPorCNPJ = true;
  mdfe.Configuracoes().Arquivos().SepararPorModelo = true;
  mdfe.Configuracoes().Arquivos().EmissaoPathMDFe = true;
  const std::string pasta = foundation::PastaComBarra(impressora.MontarPastaPDF((dir / "pdf").string()));
  EXPECT_EQ(pasta, foundation::PastaComBarra((dir / "pdf" / kCNPJEmpresa / "MDFe").string()));
  (void)m;
}

// ---- E-mail -------------------------------------------------------------------------------------------

class EmailDoManifesto : public ComponenteMDFe {
 protected:
  void SetUp() override {
    ComponenteMDFe::SetUp();
    mail.SetHost("127.0.0.1");
    mail.SetPort(std::to_string(smtp.port()));
    mail.From = "transportadora@orvo.test";
    mail.TimeOut = 5000;
    impressora.SetPathPDF((dir / "pdf").string());
  }
  void TearDown() override {
    mdfe.SetDAMDFE(nullptr);
    mdfe.SetMAIL(nullptr);
  }
  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  ImpressoraDeTeste impressora;
};

TEST_F(EmailDoManifesto, TheManifestAndItsPrintAreMailed) {
  TManifesto& m = NovoManifesto();
  m.Assinar();
  EXPECT_EQ(ExceptionMessage([&] { m.EnviarEmail("cliente@orvo.test", "MDF-e"); }),
            "Componente OrvoMail não associado");
  mdfe.SetMAIL(&mail);
  mdfe.SetDAMDFE(&impressora);
  std::vector<TStatusOrvoMDFe> situacoes;
  mdfe.OnStatusChange = [&](dfe::TOrvoDFe&) { situacoes.push_back(mdfe.Status()); };

  const fs::path pdf = dir / "pdf" / (m.NumID() + "-mdfe.pdf");
  for (bool manter : {false, true}) {
    SCOPED_TRACE(manter);
    rtl::TStringList mensagem;
    mensagem.Add("Segue o manifesto.");
    m.EnviarEmail("cliente@orvo.test", "MDF-e", &mensagem, true, nullptr, nullptr, nullptr, manter);
    EXPECT_EQ(fs::exists(pdf), manter);
  }
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 2u);
  EXPECT_NE(recebidas[0].data.find(m.NumID() + "-mdfe.xml"), std::string::npos);
  EXPECT_NE(recebidas[0].data.find(m.NumID() + "-mdfe.pdf"), std::string::npos);
  EXPECT_EQ(situacoes, (std::vector<TStatusOrvoMDFe>{TStatusOrvoMDFe::stMDFeEmail, TStatusOrvoMDFe::stMDFeIdle,
                                                     TStatusOrvoMDFe::stMDFeEmail, TStatusOrvoMDFe::stMDFeIdle}));
}

}  // namespace
}  // namespace orvo::mdfe::teste
