// cte/orvo_cte_test.cpp — the CT-e component: the built-in service list checked entry by entry
// against the published addresses, the authorizer of each emission form, the schema names, the
// QR-code text with its contingency signature, the contingency data key, and the DACTE link.
#include "cte/orvo_cte.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "cte/cte_exceptions.h"
#include "cte/dacte_cte_class.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/model/cte_classes.h"
#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/date_time.h"
#include "foundation/net/mail.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using dfe::TOrvoTipoAmbiente;
using dfe::TOrvoTipoEmissao;
using testing::SharedDataDir;

std::string PastaDeSchemas() { return (SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00").string(); }

// The published addresses: (model, authorizer, "P" or "H", element) → address.
using Enderecos = std::map<std::tuple<std::string, std::string, std::string, std::string>, std::string>;
const Enderecos& EnderecosPublicados() {
  static const Enderecos enderecos = [] {
    Enderecos e;
    for (const char* modelo : {"57", "64", "67"}) {
      const auto arquivo = SharedDataDir() / "endpoints/cte" / (std::string("wscte_4.00_mod") + modelo + ".xml");
      dfe::TOrvoXmlDocument doc;
      doc.LoadFromXml(testing::ReadFileBytes(arquivo));
      for (const dfe::TOrvoXmlNode* uf : doc.Root()->Childrens().FindAll("UF")) {
        const std::string sigla = uf->Childrens().Find("sigla")->Content();
        for (auto [tag, amb] : {std::pair{"homologacao", "H"}, std::pair{"producao", "P"}})
          for (const dfe::TOrvoXmlNode* s : uf->Childrens().Find(tag)->Childrens())
            if (s->NodeType() == dfe::TOrvoXmlNodeType::ntElement)
              e[{modelo, sigla, amb, s->LocalName()}] = rtl::Trim(s->Content());
      }
    }
    return e;
  }();
  return enderecos;
}

class ComponenteCTe : public ::testing::Test {
 protected:
  void SetUp() override { cte.Configuracoes().Arquivos().SetPathSchemas(PastaDeSchemas()); }

  std::string Endereco(const std::string& modelo, const std::string& autorizador, TOrvoTipoAmbiente amb,
                       const std::string& servico) {
    double versao = servico.starts_with("URL-") ? 0 : servico == "CTeDistribuicaoDFe" ? 1 : 4;
    std::string url;
    cte.dfe::TOrvoDFe::LerServicoDeParams(modelo, autorizador, amb, servico, versao, url);
    return url;
  }

  TOrvoCTe cte;
};

// Every address of the list is the published one: the own sections of each authorizer, the
// states sent to SVRS or SP, the contingency authorizers (the servers of SVRS and SVSP), the
// national environment and the sections of the other models.
TEST_F(ComponenteCTe, ServiceListMatchesThePublishedAddresses) {
  const Enderecos& pub = EnderecosPublicados();
  ASSERT_FALSE(pub.empty());
  const auto publicado = [&](const std::string& modelo, const std::string& sigla, const char* amb,
                             const std::string& elemento) {
    const auto it = pub.find({modelo, sigla, amb, elemento});
    // A published address with a dot missing before its extension is listed with the dot.
    return it == pub.end() ? std::string() : foundation::SubstituirTextoRapido(it->second, "V4asmx", "V4.asmx");
  };
  const struct {
    const char* servico;
    const char* modelo;
    const char* elemento;
  } chaves[] = {
      {"CTeRecepcaoSinc", "57", "CteRecepcao"},        {"CTeRecepcaoSimp", "57", "CteRecepcaoSimp"},
      {"CTeRecepcaoGTVe", "64", "CteRecepcao"},        {"CTeRecepcaoOS", "67", "CteRecepcao"},
      {"CTeConsultaProtocolo", "57", "CteConsultaProtocolo"}, {"CTeStatusServico", "57", "CteStatusServico"},
      {"RecepcaoEvento", "57", "CteRecepcaoEvento"},   {"URL-QRCode", "57", "QRCode"},
  };
  const struct {
    const char* secao;
    const char* publicada;
  } autorizadores[] = {
      {"MG", "MG"},     {"MS", "MS"},     {"MT", "MT"},       {"PR", "PR"},       {"SP", "SP"},
      {"SVRS", "SVRS"}, {"RS", "RS"},     {"SVC-RS", "SVRS"}, {"SVC-SP", "SVSP"}, {"BA", "SVRS"},
      {"AC", "SVRS"},   {"TO", "SVRS"},   {"PE", "SP"},       {"AP", "SP"},       {"RR", "SP"},
  };
  int conferidos = 0;
  for (const auto& a : autorizadores)
    for (auto [amb, letra] : {std::pair{TOrvoTipoAmbiente::taProducao, "P"}, std::pair{TOrvoTipoAmbiente::taHomologacao, "H"}})
      for (const auto& c : chaves) {
        const std::string esperado = publicado(c.modelo, a.publicada, letra, c.elemento);
        if (esperado.empty()) continue;  // not published: the key is empty and the look-up fails
        const std::string caso = std::string(a.secao) + "_" + letra + " " + c.servico;
        EXPECT_EQ(Endereco("CTe", a.secao, amb, c.servico), esperado) << caso;
        // The other models' sections lead to the same addresses.
        const bool qrProprio =
            std::string(c.servico) == "URL-QRCode" && std::string(a.secao) == "MG" && std::string(letra) == "H";
        for (const char* modelo : {"CTeOS", "GTVe", "CTeSimp"}) {
          if (!qrProprio) {
            EXPECT_EQ(Endereco(modelo, a.secao, amb, c.servico), esperado) << modelo << " " << caso;
          }
        }
        ++conferidos;
      }
  EXPECT_GT(conferidos, 200);
  for (auto [amb, letra] : {std::pair{TOrvoTipoAmbiente::taProducao, "P"}, std::pair{TOrvoTipoAmbiente::taHomologacao, "H"}})
    EXPECT_EQ(Endereco("CTe", "AN", amb, "CTeDistribuicaoDFe"), publicado("57", "AN", letra, "CTeDistribuicaoDFe"));
  // The MG homologation sections of the other models hold the QR address of their model.
  EXPECT_EQ(Endereco("CTeOS", "MG", TOrvoTipoAmbiente::taHomologacao, "URL-QRCode"), publicado("67", "MG", "H", "QRCode"));
  EXPECT_EQ(Endereco("GTVe", "MG", TOrvoTipoAmbiente::taHomologacao, "URL-QRCode"), publicado("64", "MG", "H", "QRCode"));
}

// The status address through the component: the state (redirected for BA and PE), the
// contingency authorizers, EPEC by state code; SVC-AN has no section.
TEST_F(ComponenteCTe, StatusAddressByEmissionForm) {
  TConfiguracoesCTe& conf = cte.Configuracoes();
  const Enderecos& pub = EnderecosPublicados();
  const auto status = [&](const char* sigla, const char* amb) {
    return pub.at({"57", sigla, amb, "CteStatusServico"});
  };
  const struct {
    const char* uf;
    TOrvoTipoEmissao forma;
    const char* publicado;
  } casos[] = {
      {"BA", TOrvoTipoEmissao::teNormal, "SVRS"}, {"PE", TOrvoTipoEmissao::teNormal, "SP"},
      {"RS", TOrvoTipoEmissao::teNormal, "RS"},   {"MG", TOrvoTipoEmissao::teSVCRS, "SVRS"},
      {"MG", TOrvoTipoEmissao::teSVCSP, "SVSP"},  {"SP", TOrvoTipoEmissao::teDPEC, "SVRS"},
      {"BA", TOrvoTipoEmissao::teDPEC, "SVSP"},
  };
  for (const auto& c : casos)
    for (auto [amb, letra] : {std::pair{TOrvoTipoAmbiente::taProducao, "P"}, std::pair{TOrvoTipoAmbiente::taHomologacao, "H"}}) {
      conf.WebServices().SetUF(c.uf);
      conf.WebServices().Ambiente = amb;
      conf.Geral().FormaEmissao = c.forma;
      double versao = 0;
      std::string url;
      cte.LerServicoDeParams(TLayOutCTe::LayCTeStatusServico, versao, url);
      EXPECT_EQ(url, status(c.publicado, letra)) << c.uf << " " << letra;
      EXPECT_EQ(versao, 4.0);
      EXPECT_EQ(cte.LerVersaoDeParams(TLayOutCTe::LayCTeStatusServico), "4.00");
    }
  const auto falha = [&](const char* uf, TOrvoTipoEmissao forma) {
    conf.WebServices().SetUF(uf);
    conf.Geral().FormaEmissao = forma;
    double versao = 0;
    std::string url;
    try {
      cte.LerServicoDeParams(TLayOutCTe::LayCTeStatusServico, versao, url);
    } catch (const dfe::EOrvoDFeException& e) {
      return std::string(e.what());
    }
    return std::string("sem exceção");
  };
  EXPECT_EQ(falha("MG", TOrvoTipoEmissao::teSVCAN), "Sessão \"CTe_SVC-AN_H\", não encontrada no arquivo \"OrvoCTeServicos\"");
  conf.WebServices().SetUF("SP");
  conf.Geral().FormaEmissao = TOrvoTipoEmissao::teDPEC;
  EXPECT_EQ(cte.SiglaAutorizador(), "SVC-RS");
  conf.WebServices().SetUF("AM");
  EXPECT_EQ(cte.SiglaAutorizador(), "SVC-SP");
}

TEST_F(ComponenteCTe, SchemaNamesReachTheFiles) {
  TConfiguracoesCTe& conf = cte.Configuracoes();
  const struct {
    TLayOutCTe layout;
    const char* arquivo;
  } casos[] = {
      {TLayOutCTe::LayCTeRecepcaoOS, "cteOS_v4.00.xsd"}, {TLayOutCTe::LayCTeRecepcaoGTVe, "GTVe_v4.00.xsd"},
      {TLayOutCTe::LayCTeRecepcaoSimp, "cteSimp_v4.00.xsd"}, {TLayOutCTe::LayCTeRecepcao, "cte_v4.00.xsd"},
      {TLayOutCTe::LayCTeEvento, "eventoCTe_v4.00.xsd"},    {TLayOutCTe::LayCTeConsulta, "consSitCTe_v4.00.xsd"},
  };
  for (const auto& c : casos) {
    const std::string arquivo = cte.GerarNomeArqSchema(c.layout, 4.0);
    EXPECT_EQ(std::filesystem::path(arquivo).filename(), c.arquivo) << arquivo;
    EXPECT_TRUE(std::filesystem::is_regular_file(arquivo)) << arquivo;
  }
  EXPECT_EQ(cte.SchemaDoServico("CTeRecepcaoOS"), "CTeOS");
  EXPECT_EQ(cte.SchemaDoServico("Outro"), "");
  EXPECT_TRUE(std::filesystem::is_regular_file(
      cte.GerarNomeArqSchemaModal("<infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>", 4)));
  EXPECT_TRUE(std::filesystem::is_regular_file(cte.GerarNomeArqSchemaEvento(TSchemaCTe::schevCCeCTe, 4)));
  EXPECT_EQ(cte.GerarNomeArqSchemaEvento(TSchemaCTe::schevCCeCTe, 0), "");

  const struct {
    std::string xml;
    TModeloCTe modelo;
    TSchemaCTe schema;
  } textos[] = {
      {"<CTeOS><infCte Id=\"1\">", TModeloCTe::moCTeOS, TSchemaCTe::schCTeOS},
      {"<CTe><infCte Id=\"1\">", TModeloCTe::moCTe, TSchemaCTe::schCTe},
      {"<inutCTe><infInut>", TModeloCTe::moCTe, TSchemaCTe::schInutCTe},
      {"<eventoCTe><infEvento><tpEvento> 110111 </tpEvento>", TModeloCTe::moCTe, TSchemaCTe::schEventoCTe},
      {"<eventoCTe><infEvento><tpEvento>110300</tpEvento>", TModeloCTe::moCTe, TSchemaCTe::schErro},
      {"<eventoCTe><infEvento><tpEvento>110190</tpEvento>", TModeloCTe::moCTe, TSchemaCTe::schErro},
      {"<outro/>", TModeloCTe::moCTe, TSchemaCTe::schErro},
  };
  for (const auto& t : textos) {
    conf.Geral().SetModeloDF(t.modelo);
    EXPECT_EQ(cte.IdentificaSchema(t.xml), t.schema) << t.xml;
  }
  EXPECT_EQ(TOrvoCTe::IdentificaSchemaModal("<infModal><aquav><x/></aquav></infModal>"),
            TSchemaCTe::schcteModalAquaviario);
  EXPECT_EQ(TOrvoCTe::IdentificaSchemaModal("<infModal><rodoOS></rodoOS></infModal>"),
            TSchemaCTe::schcteModalRodoviarioOS);
  EXPECT_EQ(TOrvoCTe::IdentificaSchemaModal("<ide/>"), TSchemaCTe::schErro);
  EXPECT_EQ(cte.GetNomeModeloDFe(), "CTe");
  conf.Geral().SetModeloDF(TModeloCTe::moGTVe);
  EXPECT_EQ(cte.GetNomeModeloDFe(), "GTVe");
}

// The QR text: a "?" only when missing; the signature only for EPEC and FS-DA, over the key's 44
// digits with the certificate's key (checked by openssl with the certificate's public key).
TEST_F(ComponenteCTe, QrCodeTextAndItsContingencySignature) {
  dfe::teste::PrepararAssinaturaDeTeste(cte.SSL());
  const std::string chave = dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), "11222333000181", 1, 9, 4,
                                                     12345678, 57);
  const std::string base = Endereco("CTe", "SP", TOrvoTipoAmbiente::taHomologacao, "URL-QRCode");
  ASSERT_EQ(base.find('?'), std::string::npos);
  EXPECT_EQ(cte.GetURLQRCode(35, TOrvoTipoAmbiente::taHomologacao, TOrvoTipoEmissao::teNormal, "CTe" + chave),
            base + "?chCTe=" + chave + "&tpAmb=2");
  testing::TempDir dir;
  const std::string certificado = (dir / "cert.pem").string();
  testing::RunCommand("openssl pkcs12 -in " + (testing::TestPkiDir() / "company.pfx").string() +
                      " -passin pass:1234 -nokeys -clcerts -out " + certificado);
  testing::RunCommand("openssl x509 -in " + certificado + " -pubkey -noout -out " + (dir / "pub.pem").string());
  for (TOrvoTipoEmissao forma : {TOrvoTipoEmissao::teDPEC, TOrvoTipoEmissao::teFSDA}) {
    const std::string texto = cte.GetURLQRCode(35, TOrvoTipoAmbiente::taProducao, forma, chave);
    const std::string prefixo = "chCTe=" + chave + "&tpAmb=1&sign=";
    const size_t p = texto.find(prefixo);
    ASSERT_NE(p, std::string::npos) << texto;
    testing::WriteFileBytes(dir / "chave.txt", chave);
    testing::WriteFileBytes(dir / "sign.bin", foundation::DecodeBase64(texto.substr(p + prefixo.size())));
    const auto verificacao = testing::RunCommand("openssl dgst -sha1 -verify " + (dir / "pub.pem").string() +
                                                     " -signature " + (dir / "sign.bin").string() + " " +
                                                     (dir / "chave.txt").string(),
                                                 true);
    EXPECT_EQ(verificacao.status, 0) << verificacao.output;
  }
  // An address that already asks parameters gets no second "?".
  testing::WriteFileBytes(dir / "servicos.ini", "[CTe_SP_H]\nURL-QRCode=https://qr.test/cte?v=1&\n");
  cte.Configuracoes().Arquivos().SetIniServicos((dir / "servicos.ini").string());
  cte.Configuracoes().WebServices().Params.Clear();
  cte.CarregarIniParams(false);
  EXPECT_EQ(cte.GetURLQRCode(35, TOrvoTipoAmbiente::taHomologacao, TOrvoTipoEmissao::teNormal, chave),
            "https://qr.test/cte?v=1&chCTe=" + chave + "&tpAmb=2");
}

// The contingency data key, worked by hand for a CT-e OS taker, a toma4 taker with a CPF and a
// taker abroad.
TEST_F(ComponenteCTe, ContingencyDataKey) {
  TCTe os;
  os.ide.modelo = 67;
  os.ide.tpEmis = TOrvoTipoEmissao::teFSDA;
  os.ide.dhEmi = rtl::EncodeDateTime(2025, 3, 7, 10, 0, 0, 0);
  os.toma.CNPJCPF = "11222333000181";
  os.toma.enderToma.cMun = 3550308;
  os.toma.enderToma.UF = "SP";
  os.vPrest.vTPrest = 1500.255;  // a half cent goes to the even cent: 1500.26
  os.imp.ICMS.ICMS00.vICMS = 180;
  // 35 5 11222333000181 00000000150026 1 2 07: weighted sum 257, remainder 4, digit 7.
  EXPECT_EQ(cte.GerarChaveContingencia(os), "355112223330001810000000015002612077");

  TCTe cpf;
  cpf.ide.modelo = 57;
  cpf.ide.tpEmis = TOrvoTipoEmissao::teDPEC;
  cpf.ide.dhEmi = rtl::EncodeDate(2025, 3, 28);
  cpf.ide.toma4.CNPJCPF = "11144477735";
  cpf.ide.toma4.enderToma.cMun = 4106902;
  cpf.ide.toma4.enderToma.UF = "PR";
  cpf.vPrest.vTPrest = 99.9;
  cpf.imp.ICMS.ICMSOutraUF.vICMSOutraUF = 5;
  // 41 2 00011144477735 00000000009990 2 1 28: weighted sum 528, remainder 0, digit 0.
  EXPECT_EQ(cte.GerarChaveContingencia(cpf), "412000111444777350000000000999021280");

  TCTe exterior;
  exterior.ide.modelo = 57;
  exterior.ide.toma03.Toma = TqzteTomador::tmDestinatario;
  exterior.dest.CNPJCPF = "11222333000181";
  exterior.dest.enderDest.UF = "EX";
  exterior.dest.enderDest.cMun = 9999999;
  exterior.vPrest.vTPrest = 10;
  exterior.ide.dhEmi = rtl::EncodeDate(2025, 3, 1);
  const std::string chave = cte.GerarChaveContingencia(exterior);
  EXPECT_EQ(chave.substr(0, 17), "99000000000000000") << chave;
  EXPECT_EQ(chave.size(), 36u);
  EXPECT_EQ(chave.back() - '0', dfe::DigitoChaveContingencia(chave.substr(0, 35)));
}

// A printer stand-in that writes nothing.
class DACTEDeTeste : public TOrvoCTeDACTEClass {};

TEST_F(ComponenteCTe, DacteLinkBothWaysAndPrintingWithoutIt) {
  const auto semDacte = [&](auto operacao) {
    try {
      operacao();
    } catch (const EOrvoCTeException& e) {
      return std::string(e.what());
    }
    return std::string("sem exceção");
  };
  EXPECT_EQ(semDacte([&] { cte.ImprimirEvento(); }), "Componente DACTE não associado.");
  EXPECT_EQ(semDacte([&] { cte.ImprimirInutilizacaoPDF(); }), "Componente DACTE não associado.");
  {
    DACTEDeTeste dacte;
    cte.SetDACTE(&dacte);
    EXPECT_EQ(dacte.OrvoCTE(), &cte);
    EXPECT_EQ(dacte.CaractereQuebraDeLinha(), "|");
    // The base prints nothing: each operation raises its name.
    try {
      cte.ImprimirInutilizacao();
      ADD_FAILURE() << "sem exceção";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "ImprimirINUTILIZACAO");
    }
    DACTEDeTeste outro;
    outro.SetOrvoCTE(&cte);
    EXPECT_EQ(cte.DACTE(), &outro);
    EXPECT_EQ(dacte.OrvoCTE(), nullptr);
  }
  // Both printers went: the component was told.
  EXPECT_EQ(cte.DACTE(), nullptr);
  auto componente = std::make_unique<TOrvoCTe>();
  DACTEDeTeste dacte;
  dacte.SetOrvoCTE(componente.get());
  componente.reset();
  EXPECT_EQ(dacte.OrvoCTE(), nullptr);
}

// A printer stand-in whose event PDF is a small file of its own.
class DACTEDeEventos : public TOrvoCTeDACTEClass {
 public:
  explicit DACTEDeEventos(std::filesystem::path arquivo) : FArquivo(std::move(arquivo)) {}
  void ImprimirEVENTOPDF(const TCTe*) override {
    testing::WriteFileBytes(FArquivo, "%PDF-1.4\n%%EOF\n");
    ArquivoPDF = FArquivo.string();
  }

 private:
  std::filesystem::path FArquivo;
};

// The event message's XML goes to a stream (written first when not yet) and, with the event's
// print, by e-mail under the digits of its Id.
TEST_F(ComponenteCTe, EventMailCarriesTheEventAndItsPrint) {
  TInfEvento& evento = cte.EventoCTe().Evento.New()->InfEvento;
  evento.tpEvento = dfe::TOrvoTipoEvento::teCancelamento;
  evento.chCTe = dfe::MontarChaveDeAcesso(35, rtl::EncodeDate(2025, 3, 1), "11222333000181", 1, 9, 1, 12345678, 57);
  evento.nSeqEvento = 1;
  cte.EventoCTe().Versao = "4.00";
  std::string xml;
  ASSERT_TRUE(cte.GravarStream(xml));
  EXPECT_TRUE(xml.starts_with("<eventoCTe")) << xml;
  EXPECT_EQ(xml, cte.EventoCTe().XmlEnvio);

  testing::TempDir dir;
  testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(smtp.port()));
  mail.From = "transportadora@orvo.test";
  mail.TimeOut = 5000;
  cte.SetMAIL(&mail);
  DACTEDeEventos dacte(dir / "evento.pdf");
  cte.SetDACTE(&dacte);
  cte.EnviarEmailEvento("cliente@orvo.test", "Cancelamento", nullptr);
  cte.SetDACTE(nullptr);
  cte.SetMAIL(nullptr);
  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_NE(recebidas[0].data.find("110111" + evento.chCTe + "001-procEventoCTe.xml"), std::string::npos);
  EXPECT_NE(recebidas[0].data.find("evento.pdf"), std::string::npos);
  EXPECT_EQ(cte.Status(), TStatusOrvoCTe::stCTeIdle);
}

}  // namespace
}  // namespace orvo::cte
