// The fiscal component base: look-ups in the built-in NF-e service list, redirects, version
// fall-back, schema files, saving documents and the log-then-raise channel.
#include "dfe/dfe.h"

#include <gtest/gtest.h>

#include "dfe/dfe_integrador.h"
#include "dfe/exceptions.h"
#include "foundation/net/mail.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

const char* kNS = "http://www.portalfiscal.inf.br/nfe/wsdl/";

class ComponenteNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    dfe.Configuracoes().WebServices().ResourceName = "ORVONFESERVICOS";
    dfe.Configuracoes().Arquivos().SetIniServicos((dir / "nao-existe.ini").string());
  }
  // A service list of its own, from INI lines.
  void UsarLista(const std::string& texto) {
    WriteFileBytes(dir / "lista.ini", texto);
    dfe.Configuracoes().LerParams((dir / "lista.ini").string());
    dfe.CarregarIniParams(false);
  }
  std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const EOrvoDFeException& e) {
      return e.what();
    }
    return "(nada)";
  }
  TempDir dir;
  TOrvoDFe dfe;
};

TEST_F(ComponenteNFe, EndpointsOfTheBuiltInList) {
  struct {
    const char* modelo;
    const char* uf;
    TOrvoTipoAmbiente amb;
    const char* servico;
    double versao;
    const char* url;
    double versao_achada;
    const char* ns;
    const char* acao;
  } casos[] = {
      {"NFe", "AC", TOrvoTipoAmbiente::taProducao, "NFeAutorizacao", 4.0,
       "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx", 4.0, "NFeAutorizacao4",
       "NFeAutorizacao4/nfeAutorizacaoLote"},
      {"NFe", "SP", TOrvoTipoAmbiente::taHomologacao, "NfeStatusServico", 4.0,
       "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx", 4.0, "NFeStatusServico4",
       "NFeStatusServico4/nfeStatusServicoNF"},
      {"NFe", "MA", TOrvoTipoAmbiente::taProducao, "NfeStatusServico", 4.0,
       "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx", 4.0,
       "NFeStatusServico4", "NFeStatusServico4/nfeStatusServicoNF"},
      // The event service exists only at 1.00: a request for 4.00 falls back to it.
      {"NFe", "PR", TOrvoTipoAmbiente::taProducao, "RecepcaoEvento", 4.0,
       "https://nfe.sefa.pr.gov.br/nfe/NFeRecepcaoEvento4", 1.0, "NFeRecepcaoEvento4",
       "NFeRecepcaoEvento4/nfeRecepcaoEvento"},
      {"NFe", "SVC-AN", TOrvoTipoAmbiente::taHomologacao, "NfeInutilizacao", 4.0,
       "https://hom.sefazvirtual.fazenda.gov.br/NFeInutilizacao4/NFeInutilizacao4.asmx", 4.0, "NFeInutilizacao4",
       "NFeInutilizacao4/nfeInutilizacaoNF"},
      {"NFCe", "RJ", TOrvoTipoAmbiente::taProducao, "NfeAutorizacao", 4.0,
       "https://nfce.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx", 4.0, "NFeAutorizacao4",
       "NFeAutorizacao4/nfeAutorizacaoLote"},
  };
  for (const auto& c : casos) {
    double versao = c.versao;
    std::string url, ns, acao;
    dfe.LerServicoDeParams(c.modelo, c.uf, c.amb, c.servico, versao, url, ns, acao);
    EXPECT_EQ(url, c.url) << c.modelo << " " << c.uf << " " << c.servico;
    EXPECT_EQ(versao, c.versao_achada) << c.uf << " " << c.servico;
    EXPECT_EQ(ns, std::string(kNS) + c.ns) << c.uf << " " << c.servico;
    EXPECT_EQ(acao, std::string(kNS) + c.acao) << c.uf << " " << c.servico;
  }
}

TEST_F(ComponenteNFe, NfceAddressesOfEachState) {
  EXPECT_EQ(dfe.LerURLDeParams("NFCe", "SP", TOrvoTipoAmbiente::taProducao, "URL-QRCode", 2),
            "https://www.nfce.fazenda.sp.gov.br/qrcode");
  EXPECT_EQ(dfe.LerURLDeParams("NFCe", "RS", TOrvoTipoAmbiente::taHomologacao, "URL-ConsultaNFCe", 3),
            "www.sefaz.rs.gov.br/nfce/consulta");
  EXPECT_EQ(dfe.LerVersaoDeParams("NFCe", "SP", TOrvoTipoAmbiente::taProducao, "URL-QRCode", 2), 2);
}

TEST_F(ComponenteNFe, LookUpErrors) {
  UsarLista(
      "[NFe_AA_P]\nUsar=NFe_BB_P\n[NFe_BB_P]\nUsar=NFe_AA_P\n"
      "[NFe_CC_P]\nUsar=NFe_ZZ_P\n"
      "[NFe_DD_P]\nOutro_4.00=x\n"
      "[NFe_EE_P]\nNfeConsultaCadastro_2.0=https://cad\nServ_3.10=https://s310\n");
  const auto P = TOrvoTipoAmbiente::taProducao;
  double v = 4;
  std::string url;
  // The messages name the list the addresses were looked for in: the file read.
  const std::string lista = "\"" + (dir / "lista.ini").string() + "\"";
  EXPECT_EQ(Erro([&] { dfe.LerServicoDeParams("NFe", "AA", P, "Serv", v, url); }),
            "Redirecionamento circular detectado: Sessão \"NFe_AA_P\" no arquivo " + lista);
  EXPECT_EQ(Erro([&] { dfe.LerServicoDeParams("NFe", "CC", P, "Serv", v, url); }),
            "Sessão \"NFe_ZZ_P\", não encontrada no arquivo " + lista);
  EXPECT_EQ(Erro([&] { dfe.LerServicoDeParams("NFe", "DD", P, "Serv", v, url); }),
            "URL para o serviço \"Serv\" não encontrada na sessão \"NFe_DD_P\" no arquivo " + lista);
  EXPECT_EQ(Erro([&] { dfe.LerServicoDeParams("", "DD", P, "Serv", v, url); }), "ModeloDFe não pode ser vazio");
  EXPECT_EQ(Erro([&] { dfe.LerServicoDeParams("NFe", "", P, "Serv", v, url); }), "UF não pode ser vazia");
  // A version written with one decimal is found by the scan.
  v = 2;
  dfe.LerServicoChaveDeParams("NFe_EE_P", "NfeConsultaCadastro", v, url);
  EXPECT_EQ(url, "https://cad");
  EXPECT_EQ(v, 2);
  // Asking for 3.00 where only 3.10 exists: the key without version, empty here.
  v = 3;
  dfe.LerServicoChaveDeParams("NFe_EE_P", "Serv", v, url);
  EXPECT_EQ(url, "");
  EXPECT_EQ(v, 0);
  v = 4.5;
  dfe.LerServicoChaveDeParams("NFe_EE_P", "Serv", v, url);
  EXPECT_EQ(url, "https://s310");
  EXPECT_DOUBLE_EQ(v, 3.1);
}

TEST_F(ComponenteNFe, SchemaFiles) {
  std::filesystem::create_directories(dir / "schemas");
  for (const char* nome : {"nfe_v3.10.xsd", "nfe_v4.00.xsd", "consStatServ_v4.00.xsd"})
    WriteFileBytes(dir / "schemas" / nome, "<xs:schema/>");
  dfe.Configuracoes().Arquivos().SetPathSchemas((dir / "schemas").string());
  const std::string pasta = dfe.Configuracoes().Arquivos().PathSchemas();
  double v = 4.5;
  std::string arquivo;
  dfe.LocalizarSchema("nfe", v, arquivo);
  EXPECT_EQ(arquivo, pasta + "nfe_v4.00.xsd");
  EXPECT_EQ(v, 4);
  v = 4;
  dfe.LocalizarSchema("CONSSTATSERV", v, arquivo);
  EXPECT_EQ(arquivo, pasta + "consStatServ_v4.00.xsd");
  v = 3;
  dfe.LocalizarSchema("nfe", v, arquivo);
  EXPECT_EQ(arquivo, "");
  EXPECT_EQ(v, 0);
  EXPECT_EQ(dfe.VersaoDoNomeSchema("nfe_v4.00.xsd"), "4.00");
  EXPECT_EQ(dfe.VersaoSchemaParaTexto(0), "");

  // A name in other letters is one of the versions too.
  std::filesystem::create_directories(dir / "maiusculas");
  WriteFileBytes(dir / "maiusculas" / "NFE_V4.00.XSD", "<xs:schema/>");
  dfe.Configuracoes().Arquivos().SetPathSchemas((dir / "maiusculas").string());
  for (double pedida : {4.0, 4.1}) {
    v = pedida;
    dfe.LocalizarSchema("nfe", v, arquivo);
    EXPECT_EQ(arquivo, (dir / "maiusculas").string() + "/NFE_V4.00.XSD") << pedida;
    EXPECT_EQ(v, 4) << pedida;
  }

  dfe.Configuracoes().Arquivos().SetPathSchemas((dir / "vazia").string());
  EXPECT_EQ(Erro([&] { dfe.LocalizarSchema("nfe", v, arquivo); }),
            "Nenhum arquivo de Schema encontrado na pasta: \r\n" + (dir / "vazia").string() + "/");
}

TEST_F(ComponenteNFe, GravarSavesUtf8IntoThePathSalvar) {
  dfe.Configuracoes().Arquivos().SetPathSalvar((dir / "docs").string());
  EXPECT_TRUE(dfe.Gravar("a.xml", "<a>ç<-><-></a>"));
  EXPECT_EQ(ReadFileBytes(dir / "docs" / "a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>");
  EXPECT_TRUE(dfe.Gravar("b.xml", "<b/>", (dir / "outra").string(), false));
  EXPECT_EQ(ReadFileBytes(dir / "outra" / "b.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>");
  EXPECT_EQ(Erro([&] { dfe.Gravar((dir / "").string(), "<c/>"); }), "Nome de arquivo não informado");
  // A handler that deals with the error lets the caller go on.
  std::vector<std::string> log;
  dfe.OnGerarLog = [&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  EXPECT_FALSE(dfe.Gravar((dir / "").string(), "<c/>"));
  EXPECT_EQ(log, std::vector<std::string>{"ERRO: Nome de arquivo não informado"});
}

// A file holding the authority's decision on its document stays as it is: a later attempt at the
// same document goes beside it, and only a decided document replaces it. Another document, or a
// reply of the authority (no document in it), is no record of this one.
TEST_F(ComponenteNFe, GravarNeverReplacesADecidedDocument) {
  const std::string chave = "24210231626841000132570010000007811746401259";
  const std::string outra = "24210231626841000132570010000007821746401254";
  const auto processado = [](int cStat, const std::string& ch) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc><CTe><infCte Id=\"CTe" + ch +
           "\"/></CTe><protCTe><infProt Id=\"CTe943\"><chCTe>" + ch + "</chCTe><nProt>135</nProt><cStat>" +
           std::to_string(cStat) + "</cStat></infProt></protCTe></cteProc>";
  };
  const std::string tentativa = "<CTe><infCte Id=\"CTe" + chave + "\"><ide><nCT>781</nCT></ide></infCte></CTe>";
  const std::string retorno = "<retCTe><protCTe><infProt><chCTe>" + chave +
                              "</chCTe><cStat>100</cStat></infProt></protCTe></retCTe>";
  const struct {
    const char* caso;
    std::string existente;  // empty: no file there
    std::string novo;
    bool desviado;  // written beside it, as "-tentativa"
  } casos[] = {
      {"no file yet", "", tentativa, false},
      {"a signed attempt before", "<?xml version=\"1.0\"?>" + tentativa, tentativa, false},
      {"a rejected protocol", processado(204, chave), tentativa, false},
      {"an authorised document", processado(100, chave), tentativa, true},
      {"authorised late", processado(150, chave), tentativa, true},
      {"a cancelled document", processado(101, chave), tentativa, true},
      {"a denied document", processado(302, chave), tentativa, true},
      {"an authorised document over an authorised one", processado(100, chave), processado(135, chave), false},
      {"another document's record", processado(100, outra), tentativa, false},
      {"a reply over the record", processado(100, chave), retorno, true},
      {"a reply over a reply", retorno, retorno, false},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::filesystem::path pasta = dir / ("caso" + std::to_string(++n));
    std::filesystem::create_directories(pasta);
    const std::filesystem::path alvo = pasta / "1-cte.xml";
    if (!c.existente.empty()) WriteFileBytes(alvo, c.existente);
    EXPECT_EQ(dfe::DestinoDoDocumento(alvo.string(), c.novo),
              (c.desviado ? pasta / "1-cte-tentativa.xml" : alvo).string());
    EXPECT_TRUE(dfe.Gravar(alvo.string(), c.novo));
    if (c.desviado) {
      EXPECT_EQ(ReadFileBytes(alvo), c.existente);
      EXPECT_NE(ReadFileBytes(pasta / "1-cte-tentativa.xml").find(c.novo), std::string::npos);
    } else {
      EXPECT_NE(ReadFileBytes(alvo).find(c.novo), std::string::npos);
    }
  }
  // Another attempt goes over the first (an attempt is no record), and a decided one under that
  // name moves the next attempt on.
  const std::filesystem::path alvo = dir / "caso4" / "1-cte.xml";
  EXPECT_TRUE(dfe.Gravar(alvo.string(), tentativa + "<!-- 2 -->"));
  EXPECT_NE(ReadFileBytes(dir / "caso4" / "1-cte-tentativa.xml").find("<!-- 2 -->"), std::string::npos);
  WriteFileBytes(dir / "caso4" / "1-cte-tentativa.xml", processado(100, chave));
  EXPECT_EQ(dfe::DestinoDoDocumento(alvo.string(), tentativa), (dir / "caso4" / "1-cte-tentativa2.xml").string());
}

// The key of the document a text holds, by its kind's Id; the protocol's and the events' Ids are
// no document's.
TEST(ChaveDoDocumento, TheDocumentsIdGivesTheKey) {
  const std::string chave = "35240511222333000181550010000000011000000014";
  const struct {
    std::string texto, chave;
  } casos[] = {
      {"<NFe><infNFe versao=\"4.00\" Id=\"NFe" + chave + "\">", chave},
      {"<CTe><infCte Id=\"CTe" + chave + "\" versao=\"4.00\">", chave},
      {"<MDFe><infMDFe Id=\"MDFe" + chave + "\">", chave},
      {"<protNFe><infProt Id=\"ID135240000000001\"><chNFe>" + chave + "</chNFe></infProt></protNFe>", ""},
      {"<evento><infEvento Id=\"ID110111" + chave + "01\">", ""},
      {"<infNFe Id=\"NFe" + chave.substr(0, 43) + "\">", ""},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(dfe::ChaveDoDocumento(c.texto), c.chave) << c.texto;
}

TEST_F(ComponenteNFe, GerarExceptionLogsBeforeRaising) {
  std::vector<std::string> log;
  bool tratar = false;
  dfe.OnGerarLog = [&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = tratar;
  };
  std::runtime_error causa("disco cheio");
  EXPECT_EQ(Erro([&] { dfe.GerarException("Erro ao salvar.", &causa); }), "Erro ao salvar.\r\ndisco cheio");
  tratar = true;
  dfe.GerarException("", &causa);
  EXPECT_EQ(log, (std::vector<std::string>{"ERRO: Erro ao salvar.\r\ndisco cheio", "ERRO: disco cheio"}));
}

TEST_F(ComponenteNFe, EnviarEmailNeedsTheMailComponent) {
  EXPECT_EQ(Erro([&] { dfe.EnviarEmail("a@b.test", "assunto", nullptr); }), "Componente OrvoMail não associado");
}

// The e-mail and integrator links are not owned: a linked component that goes clears its
// link, so sending never reaches a freed component; a fiscal component that goes first
// leaves nothing behind in the linked one (the sanitizer run catches either fault).
TEST_F(ComponenteNFe, LinkedComponentsThatGoClearTheirLinks) {
  struct Ligacao {
    const char* nome;
    std::function<std::unique_ptr<foundation::TOrvoComponent>()> criar;
    std::function<void(TOrvoDFe&, foundation::TOrvoComponent*)> ligar;
    std::function<const foundation::TOrvoComponent*(const TOrvoDFe&)> ligado;
  } ligacoes[] = {
      {"MAIL", [] { return std::make_unique<foundation::TOrvoMail>(); },
       [](TOrvoDFe& d, foundation::TOrvoComponent* c) { d.SetMAIL(static_cast<foundation::TOrvoMail*>(c)); },
       [](const TOrvoDFe& d) -> const foundation::TOrvoComponent* { return d.MAIL(); }},
      {"Integrador", [] { return std::make_unique<TOrvoIntegrador>(); },
       [](TOrvoDFe& d, foundation::TOrvoComponent* c) { d.SetIntegrador(static_cast<TOrvoIntegrador*>(c)); },
       [](const TOrvoDFe& d) -> const foundation::TOrvoComponent* { return d.Integrador(); }},
  };
  for (const auto& l : ligacoes) {
    // The linked component goes first.
    auto primeiro = l.criar();
    auto segundo = l.criar();
    l.ligar(dfe, primeiro.get());
    l.ligar(dfe, segundo.get());  // re-linked: the first one no longer concerns the link
    primeiro.reset();
    EXPECT_EQ(l.ligado(dfe), segundo.get()) << l.nome;
    segundo.reset();
    EXPECT_EQ(l.ligado(dfe), nullptr) << l.nome;

    // The fiscal component goes first; the linked one then goes without touching it.
    auto outro = std::make_unique<TOrvoDFe>();
    auto ligado = l.criar();
    l.ligar(*outro, ligado.get());
    outro.reset();
    ligado.reset();
  }
  // With its mail component gone, sending says so instead of using it.
  auto mail = std::make_unique<foundation::TOrvoMail>();
  dfe.SetMAIL(mail.get());
  mail.reset();
  EXPECT_EQ(Erro([&] { dfe.EnviarEmail("a@b.test", "assunto", nullptr); }), "Componente OrvoMail não associado");
}

}  // namespace
}  // namespace orvo::dfe
