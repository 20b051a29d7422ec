// mdfe/xml/mdfe_xml_writer_test.cpp — the frame of the MDF-e writer: the access key, the root
// and protocol, ide and emit field by field (also against documents other systems wrote), the
// QR-code supplement, the signature and its independent check, and the writer's alerts.
#include "mdfe/xml/mdfe_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "mdfe/xml/mdfe_xml_writer_test_util.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe {
namespace {

using dfe::TOrvoXmlDocument;
using dfe::TOrvoXmlNode;
using namespace testes;

class MDFeXmlWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { PreencherMDFe(mdfe); }
  ZonaDosEstados zona;
  TMDFe mdfe;
  TMDFeXmlWriter writer{mdfe};
};

// ---- Key, root and protocol -------------------------------------------------------------------

TEST_F(MDFeXmlWriterTest, TheKeyAndWhatItFixesInTheDocument) {
  Escrita e(writer);
  EXPECT_EQ(Alertas(writer), "");
  const std::string chave = "41211022545265000108580260000004081908511405";
  EXPECT_EQ(mdfe.infMDFe.Id, "MDFe" + chave);
  EXPECT_EQ(mdfe.Ide.cDV, 5);
  EXPECT_EQ(mdfe.Ide.cMDF, 90851140);
  EXPECT_TRUE(dfe::ChaveAcessoValida(chave));
  EXPECT_EQ(e.No("infMDFe")->Attributes().GetItem("Id")->Content(), "MDFe" + chave);
  EXPECT_EQ(e.No("infMDFe")->Attributes().GetItem("versao")->Content(), "3.00");
  EXPECT_EQ(e.Texto("infMDFe/ide/cDV"), "5");
  EXPECT_EQ(writer.ObterNomeArquivo(), chave + "-MDFe.xml");
  EXPECT_EQ(writer.VersaoDF, TVersaoMDFe::ve300);
}

// A document without a numeric code gets a random one from the cryptographic source (replaced
// here); trivial codes and the document's own number are drawn again.
TEST_F(MDFeXmlWriterTest, AMissingNumericCodeIsDrawnAndWrittenBack) {
  std::vector<int64_t> sorteios = {11111111, 408, 12345678, 73025118};
  size_t proximo = 0;
  const dfe::TSorteioNumerico anterior =
      dfe::DefinirSorteioNumerico([&](int64_t) { return sorteios[std::min(proximo++, sorteios.size() - 1)]; });
  mdfe.Ide.cMDF = 0;
  Escrita e(writer);
  dfe::DefinirSorteioNumerico(anterior);

  EXPECT_EQ(mdfe.Ide.cMDF, 73025118);
  EXPECT_TRUE(dfe::CodigoNumericoAceito(mdfe.Ide.cMDF, mdfe.Ide.nMDF));
  EXPECT_EQ(e.Texto("infMDFe/ide/cMDF"), "73025118");
  EXPECT_EQ(mdfe.infMDFe.Id.substr(39, 8), "73025118");
  EXPECT_EQ(mdfe.Ide.cDV, mdfe.infMDFe.Id.back() - '0');
  EXPECT_EQ(e.Texto("infMDFe/ide/cDV"), mdfe.infMDFe.Id.substr(47));
  EXPECT_TRUE(dfe::ChaveAcessoValida(mdfe.infMDFe.Id));

  // A second write keeps the code the first one drew.
  Escrita segunda(writer);
  EXPECT_EQ(segunda.Texto("infMDFe/ide/cMDF"), "73025118");
}

TEST_F(MDFeXmlWriterTest, AModelThatIsNotANumberStopsTheWriter) {
  mdfe.Ide.modelo = "5B";
  EXPECT_THROW(writer.GerarXml(), rtl::EConvertError);
}

TEST_F(MDFeXmlWriterTest, WithoutAProtocolTheRootIsTheDocument) {
  Escrita e(writer);
  EXPECT_EQ(e.doc.Root()->LocalName(), "MDFe");
  EXPECT_EQ(e.xml.rfind("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe41", 0), 0u) << e.xml;
  EXPECT_EQ(e.Filhos(""), "infMDFe");
  EXPECT_EQ(e.Filhos("infMDFe"), "ide emit infModal infDoc tot");
  EXPECT_EQ(e.No("infMDFe/infModal")->Attributes().GetItem("versaoModal")->Content(), "3.00");
}

TEST_F(MDFeXmlWriterTest, AnAuthorisedDocumentGoesWithItsProtocol) {
  dfe::TProcDFe& p = mdfe.procMDFe;
  p.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  p.verAplic = "RS20210927100444";
  p.chDFe = "41211022545265000108580260000004081908511405";
  p.dhRecbto = rtl::EncodeDateTime(2021, 10, 9, 13, 42, 31, 0);
  p.nProt = "941210000016541";
  p.digVal = "tGvhYQhX3ZiB2wFhQCPqk/n0wZY=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do MDF-e";
  Escrita e(writer);
  EXPECT_EQ(e.xml.rfind("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe", 0), 0u)
      << e.xml;
  EXPECT_EQ(e.Filhos(""), "MDFe protMDFe");
  EXPECT_EQ(e.No("protMDFe")->Attributes().GetItem("versao")->Content(), "3.00");
  EXPECT_EQ(e.Filhos("protMDFe"), "infProt");
  EXPECT_EQ(e.Filhos("protMDFe/infProt"), "tpAmb verAplic chMDFe dhRecbto nProt digVal cStat xMotivo");
  const struct {
    const char* campo;
    const char* valor;
  } campos[] = {
      {"tpAmb", "2"},
      {"verAplic", "RS20210927100444"},
      {"chMDFe", "41211022545265000108580260000004081908511405"},
      {"dhRecbto", "2021-10-09T13:42:31-03:00"},
      {"nProt", "941210000016541"},
      {"digVal", "tGvhYQhX3ZiB2wFhQCPqk/n0wZY="},
      {"cStat", "100"},
      {"xMotivo", "Autorizado o uso do MDF-e"},
  };
  for (const auto& c : campos) EXPECT_EQ(e.Texto(std::string("protMDFe/infProt/") + c.campo), c.valor) << c.campo;
  EXPECT_EQ(e.No("protMDFe/infProt")->Attributes().Count(), 0);
}

// ---- Identification -------------------------------------------------------------------------

TEST_F(MDFeXmlWriterTest, IdentificationFieldByField) {
  mdfe.Ide.dhIniViagem = rtl::EncodeDateTime(2021, 10, 10, 6, 0, 0, 0);
  mdfe.Ide.indCanalVerde = TIndicador::tiSim;
  mdfe.Ide.indCarregaPosterior = TIndicador::tiSim;
  Escrita e(writer);
  EXPECT_EQ(Alertas(writer), "");
  EXPECT_EQ(e.Filhos("infMDFe/ide"),
            "cUF tpAmb tpEmit tpTransp mod serie nMDF cMDF cDV modal dhEmi tpEmis procEmi verProc UFIni UFFim "
            "infMunCarrega infPercurso dhIniViagem indCanalVerde indCarregaPosterior");
  const struct {
    const char* campo;
    const char* valor;
  } campos[] = {
      {"cUF", "41"},
      {"tpAmb", "2"},
      {"tpEmit", "2"},
      {"tpTransp", "1"},
      {"mod", "58"},
      {"serie", "26"},
      {"nMDF", "408"},
      {"cMDF", "90851140"},
      {"cDV", "5"},
      {"modal", "1"},
      {"dhEmi", "2021-10-09T13:42:27-03:00"},
      {"tpEmis", "1"},
      {"procEmi", "0"},
      {"verProc", "4.7.2"},
      {"UFIni", "PR"},
      {"UFFim", "RS"},
      {"infMunCarrega/cMunCarrega", "4108403"},
      {"infMunCarrega/xMunCarrega", "Francisco Beltrao"},
      {"infPercurso/UFPer", "SC"},
      {"dhIniViagem", "2021-10-10T06:00:00-03:00"},
      {"indCanalVerde", "1"},
      {"indCarregaPosterior", "1"},
  };
  for (const auto& c : campos) EXPECT_EQ(e.Texto(std::string("infMDFe/ide/") + c.campo), c.valor) << c.campo;
}

// What the layout version and the defaults of the model leave out.
TEST_F(MDFeXmlWriterTest, VersionAndDefaultsDecideWhichIdentificationFieldsAreWritten) {
  const struct Caso {
    const char* nome;
    double versao;
    TTransportadorMDFe tpTransp;
    TIndicador indicadores;
    bool viagem;
    const char* filhos;
    const char* dhEmi;
    const char* versaoModal;
  } casos[] = {
      {"3.00 com os padrões do modelo", 3.00, TTransportadorMDFe::ttNenhum, TIndicador::tiNao, false,
       "cUF tpAmb tpEmit mod serie nMDF cMDF cDV modal dhEmi tpEmis procEmi verProc UFIni UFFim infMunCarrega "
       "infPercurso",
       "2021-10-09T13:42:27-03:00", "3.00"},
      {"1.00 preenchido", 1.00, TTransportadorMDFe::ttTAC, TIndicador::tiSim, true,
       "cUF tpAmb tpEmit mod serie nMDF cMDF cDV modal dhEmi tpEmis procEmi verProc UFIni UFFim infMunCarrega "
       "infPercurso dhIniViagem",
       "2021-10-09T13:42:27", "1.00"},
      // A later version takes the 1.00 variants, but keeps what came with 3.00 and stayed.
      {"4.00 preenchido", 4.00, TTransportadorMDFe::ttTAC, TIndicador::tiSim, true,
       "cUF tpAmb tpEmit mod serie nMDF cMDF cDV modal dhEmi tpEmis procEmi verProc UFIni UFFim infMunCarrega "
       "infPercurso dhIniViagem indCanalVerde indCarregaPosterior",
       "2021-10-09T13:42:27", "1.00"},
  };
  for (const Caso& c : casos) {
    mdfe.infMDFe.versao = c.versao;
    mdfe.Ide.tpTransp = c.tpTransp;
    mdfe.Ide.indCanalVerde = c.indicadores;
    mdfe.Ide.indCarregaPosterior = c.indicadores;
    mdfe.Ide.dhIniViagem = c.viagem ? rtl::EncodeDateTime(2021, 10, 10, 6, 0, 0, 0) : 0;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infMDFe/ide"), c.filhos) << c.nome;
    EXPECT_EQ(e.Texto("infMDFe/ide/dhEmi"), c.dhEmi) << c.nome;
    EXPECT_EQ(e.No("infMDFe/infModal")->Attributes().GetItem("versaoModal")->Content(), c.versaoModal) << c.nome;
    if (c.viagem) {
      EXPECT_EQ(e.Texto("infMDFe/ide/dhIniViagem").size(), std::string(c.dhEmi).size()) << c.nome;
    }
    EXPECT_EQ(Alertas(writer), "") << c.nome;
  }
}

// The issue date-time carries the offset of the issuing state as the time-zone setting gives it,
// whatever the host's zone; the time itself is written as entered.
TEST_F(MDFeXmlWriterTest, IssueDateTimeCarriesTheStatesOffset) {
  const struct {
    int cUF;
    const char* UF;
    const char* dhEmi;
  } casos[] = {
      {13, "AM", "2024-05-06T10:20:30-04:00"},
      {35, "SP", "2024-05-06T10:20:30-03:00"},
      {12, "AC", "2024-05-06T10:20:30-05:00"},
  };
  mdfe.Ide.dhEmi = rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0);
  for (const char* zonaDoHost : {"America/Sao_Paulo", "UTC", "Asia/Tokyo", "America/Manaus"}) {
    testing::WithTimeZone(zonaDoHost, [&] {
      for (const auto& c : casos) {
        mdfe.Ide.cUF = c.cUF;
        Escrita e(writer);
        EXPECT_EQ(e.Texto("infMDFe/ide/dhEmi"), c.dhEmi) << c.UF << " " << zonaDoHost;
        // The key's year and month are those of the same clock.
        EXPECT_EQ(mdfe.infMDFe.Id.substr(6, 4), "2405") << c.UF << " " << zonaDoHost;
      }
    });
  }
}

// With the setting on the host's zone, the offset is the host's.
TEST_F(MDFeXmlWriterTest, IssueDateTimeWithTheHostsZone) {
  foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema);
  mdfe.Ide.cUF = 35;
  mdfe.Ide.dhEmi = rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0);
  const struct {
    const char* zona;
    const char* dhEmi;
  } casos[] = {
      {"America/Manaus", "2024-05-06T10:20:30-04:00"},
      {"America/Sao_Paulo", "2024-05-06T10:20:30-03:00"},
      {"America/Rio_Branco", "2024-05-06T10:20:30-05:00"},
  };
  for (const auto& c : casos) {
    testing::WithTimeZone(c.zona, [&] {
      Escrita e(writer);
      EXPECT_EQ(e.Texto("infMDFe/ide/dhEmi"), c.dhEmi) << c.zona;
    });
  }
}

// ---- Issuer ---------------------------------------------------------------------------------

TEST_F(MDFeXmlWriterTest, IssuerFieldByField) {
  mdfe.emit.enderEmit.xCpl = "SALA 2";
  mdfe.emit.enderEmit.email = "mdfe@exemplo.com.br";
  Escrita e(writer);
  EXPECT_EQ(Alertas(writer), "");
  EXPECT_EQ(e.Filhos("infMDFe/emit"), "CNPJ IE xNome xFant enderEmit");
  EXPECT_EQ(e.Filhos("infMDFe/emit/enderEmit"), "xLgr nro xCpl xBairro cMun xMun CEP UF fone email");
  const struct {
    const char* campo;
    const char* valor;
  } campos[] = {
      {"CNPJ", "22545265000108"},
      {"IE", "9069531021"},
      {"xNome", "EMPRESA DEMONSTRACAO LTDA"},
      {"xFant", "FABRICA DE SOFTWARE MATRIZ"},
      {"enderEmit/xLgr", "AVENIDA JULIO ASSIS CAVALHEIRO"},
      {"enderEmit/nro", "1"},
      {"enderEmit/xCpl", "SALA 2"},
      {"enderEmit/xBairro", "CENTRO"},
      {"enderEmit/cMun", "4108403"},
      {"enderEmit/xMun", "Francisco Beltrao"},
      {"enderEmit/CEP", "85601000"},
      {"enderEmit/UF", "PR"},
      {"enderEmit/fone", "4635230686"},
      {"enderEmit/email", "mdfe@exemplo.com.br"},
  };
  for (const auto& c : campos) EXPECT_EQ(e.Texto(std::string("infMDFe/emit/") + c.campo), c.valor) << c.campo;

  writer.Opcoes().AjustarTagNro = true;
  Escrita ajustado(writer);
  EXPECT_EQ(ajustado.Texto("infMDFe/emit/enderEmit/nro"), "001");
}

TEST_F(MDFeXmlWriterTest, AnIssuerWithElevenDigitsIsAPerson) {
  const struct {
    const char* documento;
    const char* campo;
    const char* valor;
  } casos[] = {
      {"123.456.789-09", "CPF", "12345678909"},
      {"22545265000108", "CNPJ", "22545265000108"},
  };
  for (const auto& c : casos) {
    mdfe.emit.CNPJCPF = c.documento;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infMDFe/emit"), std::string(c.campo) + " IE xNome xFant enderEmit") << c.documento;
    EXPECT_EQ(e.Texto(std::string("infMDFe/emit/") + c.campo), c.valor) << c.documento;
    EXPECT_EQ(Alertas(writer), "") << c.documento;
  }
}

// ---- Alerts ---------------------------------------------------------------------------------

TEST_F(MDFeXmlWriterTest, ListsOverTheirMaximumAreWrittenWholeWithOneAlert) {
  for (int i = 1; i < 51; ++i) {
    TinfMunCarregaCollectionItem& mun = *mdfe.Ide.infMunCarrega.New();
    mun.cMunCarrega = 4108403;
    mun.xMunCarrega = "Municipio " + std::to_string(i);
  }
  for (int i = 1; i < 26; ++i) mdfe.Ide.infPercurso.New()->UFPer = "SC";
  Escrita e(writer);
  EXPECT_EQ(e.No("infMDFe/ide")->Childrens().FindAll("infMunCarrega").size(), 51u);
  EXPECT_EQ(e.No("infMDFe/ide")->Childrens().FindAll("infPercurso").size(), 26u);
  EXPECT_EQ(Alertas(writer),
            "TAG:<infMunCarrega> ID:#20/infMunCarrega() - Número de ocorrências maior que o máximo permitido - Máximo 50.\n"
            "TAG:<infPercurso> ID:#24/infPercurso() - Número de ocorrências maior que o máximo permitido - Máximo 25.\n");
}

TEST_F(MDFeXmlWriterTest, ChecksOfTheIdentificationAndIssuer) {
  const struct Caso {
    const char* nome;
    void (*preparar)(TMDFe&, TMDFeXmlWriter&);
    const char* trecho;  // the alert expected
    int vezes;
  } casos[] = {
      {"estado inválido", [](TMDFe& m, TMDFeXmlWriter&) { m.Ide.cUF = 10; },
       "ID:#5/cUF(Código IBGE da UF) - Conteúdo inválido", 1},
      {"UF de início inválida", [](TMDFe& m, TMDFeXmlWriter&) { m.Ide.UFIni = "XX"; },
       "ID:#018/UFIni(Sigla da UF) - Conteúdo inválido", 1},
      {"UF de fim inválida", [](TMDFe& m, TMDFeXmlWriter&) { m.Ide.UFFim = "ZZ"; },
       "ID:#019/UFFim(Sigla da UF) - Conteúdo inválido", 1},
      {"município do emitente inválido", [](TMDFe& m, TMDFeXmlWriter&) { m.emit.enderEmit.cMun = 4108404; },
       "ID:#29/cMun(Código IBGE do município) - Conteúdo inválido", 1},
      {"UF do emitente inválida", [](TMDFe& m, TMDFeXmlWriter&) { m.emit.enderEmit.UF = "PY"; },
       "ID:#32/UF(Sigla da UF) - Conteúdo inválido", 1},
      {"CNPJ inválido", [](TMDFe& m, TMDFeXmlWriter&) { m.emit.CNPJCPF = "22545265000109"; },
       "ID:#26/CNPJ(CNPJ) - Conteúdo inválido", 1},
      // The field's own alert and the registration check's.
      {"IE vazia com verificação",
       [](TMDFe& m, TMDFeXmlWriter& w) {
         m.emit.IE.clear();
         w.Opcoes().ValidarInscricoes = true;
       },
       "ID:#26/IE(Inscrição Estadual) - Nenhum valor informado", 2},
      {"IE vazia sem verificação", [](TMDFe& m, TMDFeXmlWriter&) { m.emit.IE.clear(); },
       "ID:#26/IE(Inscrição Estadual) - Nenhum valor informado", 1},
      {"IE inválida com verificação",
       [](TMDFe& m, TMDFeXmlWriter& w) {
         m.emit.IE = "9069531022";
         w.Opcoes().ValidarInscricoes = true;
       },
       "ID:#26/IE(Inscrição Estadual) - Conteúdo inválido", 1},
      {"nome vazio", [](TMDFe& m, TMDFeXmlWriter&) { m.emit.xNome.clear(); },
       "ID:#22/xNome(Razão social ou Nome) - Nenhum valor informado", 1},
  };
  for (const Caso& c : casos) {
    TMDFe outro;
    PreencherMDFe(outro);
    TMDFeXmlWriter w(outro);
    c.preparar(outro, w);
    Escrita e(w);
    EXPECT_EQ(ContarAlertas(w, c.trecho), c.vezes) << c.nome << "\n" << Alertas(w);
    EXPECT_EQ(static_cast<int>(w.ListaDeAlertas.Count()), c.vezes) << c.nome << "\n" << Alertas(w);
  }
  // The registration is checked only where the layout wants it, with the issuer's state.
  writer.Opcoes().ValidarInscricoes = true;
  Escrita e(writer);
  EXPECT_EQ(Alertas(writer), "");
}

// Only checking: the groups are built, no field is, and the findings are the same.
TEST_F(MDFeXmlWriterTest, OnlyCheckingWritesNoFieldsButCollectsTheAlerts) {
  writer.Opcoes().SomenteValidar = true;
  mdfe.emit.xNome.clear();
  mdfe.infMDFeSupl.qrCodMDFe = "curto";
  for (int i = 0; i < 50; ++i) mdfe.Ide.infMunCarrega.New()->cMunCarrega = 4108403;
  Escrita e(writer);
  EXPECT_EQ(e.Filhos(""), "infMDFe infMDFeSupl");
  EXPECT_EQ(e.Filhos("infMDFe"), "ide emit infModal infDoc tot");
  std::string municipios = "infMunCarrega";
  for (int i = 1; i < 51; ++i) municipios += " infMunCarrega";
  municipios += " infPercurso";
  EXPECT_EQ(e.Filhos("infMDFe/ide"), municipios);
  EXPECT_EQ(e.Filhos("infMDFe/ide/infMunCarrega"), "");
  EXPECT_EQ(e.Filhos("infMDFe/emit"), "enderEmit");
  EXPECT_EQ(e.Filhos("infMDFe/emit/enderEmit"), "");
  EXPECT_EQ(e.Filhos("infMDFeSupl"), "");
  EXPECT_EQ(ContarAlertas(writer, "ID:#22/xNome(Razão social ou Nome) - Nenhum valor informado"), 1);
  EXPECT_EQ(ContarAlertas(writer, "ID:#22/xMunCarrega(Nome do Município de Carregamento) - Nenhum valor informado"),
            50);
  EXPECT_EQ(
      ContarAlertas(writer, "ID:#20/infMunCarrega() - Número de ocorrências maior que o máximo permitido - Máximo 50"),
      1);
  EXPECT_EQ(ContarAlertas(writer, "ID:#318/qrCodMDFe(Texto do QR-Code para consulta) - Tamanho menor"), 1);
}

// ---- Documents other systems wrote ---------------------------------------------------------

// The text of the child (or "" when absent).
std::string Filho(const TOrvoXmlNode* no, const char* nome) {
  const TOrvoXmlNode* filho = no ? no->Childrens().FindAnyNs(nome) : nullptr;
  return filho ? filho->Content() : "";
}

int Inteiro(const TOrvoXmlNode* no, const char* nome) {
  const std::string texto = Filho(no, nome);
  return texto.empty() ? 0 : std::stoi(texto);
}

// "2021-10-09T13:42:27-03:00" as the date-time written, its offset left aside.
TDateTime DataHoraDoTexto(const std::string& texto) {
  int a = 0, m = 0, d = 0, h = 0, n = 0, seg = 0;
  EXPECT_EQ(std::sscanf(texto.c_str(), "%d-%d-%dT%d:%d:%d", &a, &m, &d, &h, &n, &seg), 6) << texto;
  return rtl::EncodeDateTime(a, m, d, h, n, seg, 0);
}

// The identification and issuer of a sample, put into a document.
void LerIdeEmit(const TOrvoXmlNode* infMDFe, TMDFe& mdfe) {
  bool ok = false;
  mdfe.infMDFe.versao = std::stod(infMDFe->Attributes().GetItem("versao")->Content());
  const TOrvoXmlNode* ide = infMDFe->Childrens().FindAnyNs("ide");
  TIde& i = mdfe.Ide;
  i.cUF = Inteiro(ide, "cUF");
  i.tpAmb = dfe::CodigoParaTipoAmbiente(ok, Filho(ide, "tpAmb"));
  i.tpEmit = TextoParaTipoEmitenteMDFe(ok, Filho(ide, "tpEmit"));
  i.tpTransp = TextoParaTransportadorMDFe(ok, Filho(ide, "tpTransp"));
  i.modelo = Filho(ide, "mod");
  i.serie = Inteiro(ide, "serie");
  i.nMDF = Inteiro(ide, "nMDF");
  i.cMDF = Inteiro(ide, "cMDF");
  i.modal = TextoParaModalMDFe(ok, Filho(ide, "modal"));
  i.dhEmi = DataHoraDoTexto(Filho(ide, "dhEmi"));
  i.tpEmis = dfe::CodigoParaTipoEmissao(ok, Filho(ide, "tpEmis"));
  i.procEmi = dfe::CodigoParaProcessoEmissao(ok, Filho(ide, "procEmi"));
  i.verProc = Filho(ide, "verProc");
  i.UFIni = Filho(ide, "UFIni");
  i.UFFim = Filho(ide, "UFFim");
  for (const TOrvoXmlNode* mun : ide->Childrens().FindAllAnyNs("infMunCarrega")) {
    TinfMunCarregaCollectionItem& item = *i.infMunCarrega.New();
    item.cMunCarrega = Inteiro(mun, "cMunCarrega");
    item.xMunCarrega = Filho(mun, "xMunCarrega");
  }
  for (const TOrvoXmlNode* uf : ide->Childrens().FindAllAnyNs("infPercurso"))
    i.infPercurso.New()->UFPer = Filho(uf, "UFPer");
  const std::string viagem = Filho(ide, "dhIniViagem");
  if (!viagem.empty()) i.dhIniViagem = DataHoraDoTexto(viagem);
  if (Filho(ide, "indCanalVerde") == "1") i.indCanalVerde = TIndicador::tiSim;
  if (Filho(ide, "indCarregaPosterior") == "1") i.indCarregaPosterior = TIndicador::tiSim;

  const TOrvoXmlNode* emit = infMDFe->Childrens().FindAnyNs("emit");
  mdfe.emit.CNPJCPF = Filho(emit, "CNPJ") + Filho(emit, "CPF");
  mdfe.emit.IE = Filho(emit, "IE");
  mdfe.emit.xNome = Filho(emit, "xNome");
  mdfe.emit.xFant = Filho(emit, "xFant");
  const TOrvoXmlNode* ender = emit->Childrens().FindAnyNs("enderEmit");
  TenderEmit& e = mdfe.emit.enderEmit;
  e.xLgr = Filho(ender, "xLgr");
  e.nro = Filho(ender, "nro");
  e.xCpl = Filho(ender, "xCpl");
  e.xBairro = Filho(ender, "xBairro");
  e.cMun = Inteiro(ender, "cMun");
  e.xMun = Filho(ender, "xMun");
  e.CEP = Inteiro(ender, "CEP");
  e.UF = Filho(ender, "UF");
  e.fone = Filho(ender, "fone");
  e.email = Filho(ender, "email");
}

// The totals as the sample wrote them, and the traction vehicle's plate, so that the groups the
// writer always writes hold no finding of their own.
void LerTotEPlaca(const TOrvoXmlNode* infMDFe, TMDFe& mdfe) {
  const TOrvoXmlNode* modal = infMDFe->Childrens().FindAnyNs("infModal");
  const TOrvoXmlNode* rodo = modal ? modal->Childrens().FindAnyNs("rodo") : nullptr;
  const TOrvoXmlNode* veic = rodo ? rodo->Childrens().FindAnyNs("veicTracao") : nullptr;
  mdfe.rodo.veicTracao.placa = Filho(veic, "placa");
  mdfe.rodo.veicTracao.tara = Inteiro(veic, "tara");
  const TOrvoXmlNode* tot = infMDFe->Childrens().FindAnyNs("tot");
  Ttot& t = mdfe.tot;
  t.qCTe = Inteiro(tot, "qCTe");
  t.qCT = Inteiro(tot, "qCT");
  t.qNFe = Inteiro(tot, "qNFe");
  t.qNF = Inteiro(tot, "qNF");
  t.qMDFe = Inteiro(tot, "qMDFe");
  t.vCarga = std::stod(Filho(tot, "vCarga"));
  bool ok = false;
  t.cUnid = dfe::CodigoParaUnidMed(ok, Filho(tot, "cUnid"));
  EXPECT_TRUE(ok);
  t.qCarga = std::stod(Filho(tot, "qCarga"));
}

// Documents other systems wrote for the same values: the identification, the issuer and the
// totals come out element for element, the key included. (The samples whose offsets disagree with the
// issuing state's zone are left out.)
TEST(MDFeXmlWriterAmostras, IdentificationAndIssuerAsOtherSystemsWroteThem) {
  ZonaDosEstados zona;
  const char* amostras[] = {
      "41200879549135000160580260000004061987672979-mdfe.xml",
      "41200879549135000160580260000004071215501196-mdfe.xml",
      "41211022545265000108580260000004081908511405.xml",
      "43240186933033000100580010000045181240181540-rep.xml",
      "mdfe.xml",  // layout 1.00
  };
  for (const char* nome : amostras) {
    SCOPED_TRACE(nome);
    TOrvoXmlDocument amostra;
    amostra.LoadFromXml(testing::ReadFileBytes(testing::SharedDataDir() / "samples/mdfe/sped-da" / nome));
    const TOrvoXmlNode* raiz = amostra.Root();
    if (raiz->LocalName() == "mdfeProc") raiz = raiz->Childrens().FindAnyNs("MDFe");
    const TOrvoXmlNode* infMDFe = raiz->Childrens().FindAnyNs("infMDFe");
    ASSERT_NE(infMDFe, nullptr);

    TMDFe mdfe;
    LerIdeEmit(infMDFe, mdfe);
    LerTotEPlaca(infMDFe, mdfe);
    TMDFeXmlWriter writer(mdfe);
    writer.Opcoes().RetirarAcentos = false;  // the names keep their accents, as in the samples
    writer.Opcoes().ValidarInscricoes = true;
    Escrita e(writer);
    EXPECT_EQ(Alertas(writer), "");
    EXPECT_EQ(mdfe.infMDFe.Id, infMDFe->Attributes().GetItem("Id")->Content());
    // The 1.00 sample counts its paper CT before its CT-e; the writer keeps the one order of
    // the layout (qCTe, qCT, qNFe, qNF, qMDFe), so its totals are compared at 3.00 only.
    const bool ve300 = mdfe.infMDFe.versao == 3.00;
    for (const char* grupo : {"ide", "emit", "tot"}) {
      if (!ve300 && std::string(grupo) == "tot") continue;
      std::string esperado, escrito;
      Listar(infMDFe->Childrens().FindAnyNs(grupo), grupo, esperado);
      Listar(e.No(std::string("infMDFe/") + grupo), grupo, escrito);
      EXPECT_EQ(escrito, esperado);
    }
    EXPECT_EQ(e.No("infMDFe/infModal")->Attributes().GetItem("versaoModal")->Content(),
              infMDFe->Childrens().FindAnyNs("infModal")->Attributes().GetItem("versaoModal")->Content());
  }
}

// ---- The groups as other systems wrote them -------------------------------------------------

// The children of a node with this local name.
std::vector<const TOrvoXmlNode*> Filhos(const TOrvoXmlNode* no, const char* nome) {
  std::vector<const TOrvoXmlNode*> r;
  if (!no) return r;
  for (const TOrvoXmlNode* filho : no->Childrens()) {
    if (filho->NodeType() == dfe::TOrvoXmlNodeType::ntElement && filho->LocalName() == nome) r.push_back(filho);
  }
  return r;
}

const TOrvoXmlNode* Grupo(const TOrvoXmlNode* no, const char* nome) {
  return no ? no->Childrens().FindAnyNs(nome) : nullptr;
}

double Numero(const TOrvoXmlNode* no, const char* nome) {
  const std::string texto = Filho(no, nome);
  return texto.empty() ? 0 : std::stod(texto);
}

void LerProp(const TOrvoXmlNode* no, Tprop& prop) {
  if (!no) return;
  prop.CNPJCPF = Filho(no, "CNPJ") + Filho(no, "CPF");
  prop.RNTRC = Filho(no, "RNTRC");
  prop.xNome = Filho(no, "xNome");
  prop.IE = Filho(no, "IE");
  prop.UF = Filho(no, "UF");
  bool ok = false;
  prop.tpProp = dfe::CodigoParaTpProp(ok, Filho(no, "tpProp"));
}

// The road group, the documents, insurance, product, totals, seals and additional information
// of a sample, filled into the model by hand (the fields the samples use).
void LerGrupos(const TOrvoXmlNode* infMDFe, TMDFe& mdfe) {
  bool ok = false;
  const TOrvoXmlNode* rodo = Grupo(Grupo(infMDFe, "infModal"), "rodo");
  const TOrvoXmlNode* antt = Grupo(rodo, "infANTT");
  mdfe.rodo.infANTT.RNTRC = Filho(antt, "RNTRC");
  for (const TOrvoXmlNode* no : Filhos(antt, "infCIOT")) {
    TinfCIOTCollectionItem& c = *mdfe.rodo.infANTT.infCIOT.New();
    c.CIOT = Filho(no, "CIOT");
    c.CNPJCPF = Filho(no, "CNPJ") + Filho(no, "CPF");
  }
  for (const TOrvoXmlNode* no : Filhos(Grupo(antt, "valePed"), "disp")) {
    TdispCollectionItem& d = *mdfe.rodo.infANTT.valePed.disp.New();
    d.CNPJForn = Filho(no, "CNPJForn");
    d.CNPJPg = Filho(no, "CNPJPg") + Filho(no, "CPFPg");
    d.nCompra = Filho(no, "nCompra");
    d.vValePed = Numero(no, "vValePed");
    d.tpValePed = TextoParaTpValePed(ok, Filho(no, "tpValePed"));
  }
  for (const TOrvoXmlNode* no : Filhos(antt, "infContratante")) {
    TinfContratanteCollectionItem& c = *mdfe.rodo.infANTT.infContratante.New();
    c.xNome = Filho(no, "xNome");
    c.CNPJCPF = Filho(no, "CNPJ") + Filho(no, "CPF");
  }
  const TOrvoXmlNode* tracao = Grupo(rodo, "veicTracao");
  TveicTracao& veic = mdfe.rodo.veicTracao;
  veic.cInt = Filho(tracao, "cInt");
  veic.placa = Filho(tracao, "placa");
  veic.RENAVAM = Filho(tracao, "RENAVAM");
  veic.tara = Inteiro(tracao, "tara");
  veic.capKG = Inteiro(tracao, "capKG");
  veic.capM3 = Inteiro(tracao, "capM3");
  LerProp(Grupo(tracao, "prop"), veic.prop);
  for (const TOrvoXmlNode* no : Filhos(tracao, "condutor")) {
    TcondutorCollectionItem& c = *veic.condutor.New();
    c.xNome = Filho(no, "xNome");
    c.CPF = Filho(no, "CPF");
  }
  veic.tpRod = dfe::CodigoParaTipoRodado(ok, Filho(tracao, "tpRod"));
  veic.tpCar = dfe::CodigoParaTipoCarroceria(ok, Filho(tracao, "tpCar"));
  veic.UF = Filho(tracao, "UF");
  for (const TOrvoXmlNode* no : Filhos(rodo, "veicReboque")) {
    TveicReboqueCollectionItem& r = *mdfe.rodo.veicReboque.New();
    r.cInt = Filho(no, "cInt");
    r.placa = Filho(no, "placa");
    r.RENAVAM = Filho(no, "RENAVAM");
    r.tara = Inteiro(no, "tara");
    r.capKG = Inteiro(no, "capKG");
    r.capM3 = Inteiro(no, "capM3");
    LerProp(Grupo(no, "prop"), r.prop);
    r.tpCar = dfe::CodigoParaTipoCarroceria(ok, Filho(no, "tpCar"));
    r.UF = Filho(no, "UF");
  }
  for (const TOrvoXmlNode* no : Filhos(Grupo(infMDFe, "infDoc"), "infMunDescarga")) {
    TinfMunDescargaCollectionItem& mun = *mdfe.infDoc.infMunDescarga.New();
    mun.cMunDescarga = Inteiro(no, "cMunDescarga");
    mun.xMunDescarga = Filho(no, "xMunDescarga");
    for (const TOrvoXmlNode* cte : Filhos(no, "infCTe")) mun.infCTe.New()->chCTe = Filho(cte, "chCTe");
    for (const TOrvoXmlNode* nfe : Filhos(no, "infNFe")) mun.infNFe.New()->chNFe = Filho(nfe, "chNFe");
  }
  for (const TOrvoXmlNode* no : Filhos(infMDFe, "seg")) {
    TSegCollectionItem& s = *mdfe.seg.New();
    const TOrvoXmlNode* resp = Grupo(no, "infResp");
    s.respSeg = TextoParaRspSegMDFe(ok, Filho(resp, "respSeg"));
    s.CNPJCPF = Filho(resp, "CNPJ") + Filho(resp, "CPF");
    s.xSeg = Filho(Grupo(no, "infSeg"), "xSeg");
    s.CNPJ = Filho(Grupo(no, "infSeg"), "CNPJ");
    s.nApol = Filho(no, "nApol");
    for (const TOrvoXmlNode* aver : Filhos(no, "nAver")) s.aver.New()->nAver = aver->Content();
  }
  const TOrvoXmlNode* prod = Grupo(infMDFe, "prodPred");
  mdfe.prodPred.tpCarga = TextoParaCarga(ok, Filho(prod, "tpCarga"));
  mdfe.prodPred.xProd = Filho(prod, "xProd");
  mdfe.prodPred.cEAN = Filho(prod, "cEAN");
  mdfe.prodPred.NCM = Filho(prod, "NCM");
  const TOrvoXmlNode* lotacao = Grupo(prod, "infLotacao");
  mdfe.prodPred.infLocalCarrega.CEP = Inteiro(Grupo(lotacao, "infLocalCarrega"), "CEP");
  mdfe.prodPred.infLocalDescarrega.CEP = Inteiro(Grupo(lotacao, "infLocalDescarrega"), "CEP");
  for (const TOrvoXmlNode* no : Filhos(infMDFe, "lacres")) mdfe.lacres.New()->nLacre = Filho(no, "nLacre");
  mdfe.infAdic.infAdFisco = Filho(Grupo(infMDFe, "infAdic"), "infAdFisco");
  mdfe.infAdic.infCpl = Filho(Grupo(infMDFe, "infAdic"), "infCpl");
}

// The lines of `escrito` missing from `esperado` ("+") and those of `esperado` missing from
// `escrito` ("-"), in order (longest common subsequence).
std::string Diferencas(const std::string& esperado, const std::string& escrito) {
  const auto linhas = [](const std::string& s) {
    std::vector<std::string> r;
    for (size_t i = 0, j; i < s.size(); i = j + 1) {
      j = s.find('\n', i);
      r.push_back(s.substr(i, j - i));
    }
    return r;
  };
  const std::vector<std::string> a = linhas(esperado), b = linhas(escrito);
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
  std::string r;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
    } else if (j < b.size() && (i == a.size() || t[i][j + 1] >= t[i + 1][j])) {
      r += "+" + b[j++] + "\n";
    } else {
      r += "-" + a[i++] + "\n";
    }
  }
  return r;
}

// The groups after emit, filled from documents other systems wrote, come out as they wrote
// them, except where a sample breaks the layout:
// - an owner type "-1" is no code of the layout: the model reads it as the first value, "0";
// - a trailer without capacity in kilograms gets the required capKG "0"; its empty optional
//   RENAVAM and UF are left out; an owner without state gets the required, empty UF (with its
//   alerts);
// - seals longer than 20 characters are written as they are, with the size alert;
// - one sample lists several keys, and NF-e keys, inside a single infCTe of an issuer of its own
//   cargo: its documents are not compared.
TEST(MDFeXmlWriterAmostras, TheGroupsAsOtherSystemsWroteThem) {
  ZonaDosEstados zona;
  const char* const todos[] = {"infModal", "infDoc", "seg", "prodPred", "tot", "lacres", "autXML", "infAdic"};
  const char* const semDocumentos[] = {"infModal", "seg", "prodPred", "tot", "lacres", "autXML", "infAdic"};
  const struct {
    const char* nome;
    std::span<const char* const> grupos;
    const char* diferencas;
    int alertas;
  } amostras[] = {
      {"41200879549135000160580260000004061987672979-mdfe.xml", todos, "", 1},
      {"41200879549135000160580260000004071215501196-mdfe.xml", todos, "", 1},
      {"41211022545265000108580260000004081908511405.xml", semDocumentos,
       "+infModal/rodo/veicTracao/prop/tpProp=0\n"
       "-infModal/rodo/veicTracao/prop/tpProp=-1\n"
       "+infModal/rodo/veicReboque/prop/UF=\n"
       "+infModal/rodo/veicReboque/prop/tpProp=0\n"
       "-infModal/rodo/veicReboque/prop/tpProp=-1\n"
       "+infModal/rodo/veicReboque/capKG=0\n"
       "+infModal/rodo/veicReboque/prop/UF=\n"
       "+infModal/rodo/veicReboque/prop/tpProp=0\n"
       "-infModal/rodo/veicReboque/prop/tpProp=-1\n"
       "-infModal/rodo/veicReboque/RENAVAM=\n"
       "+infModal/rodo/veicReboque/capKG=0\n"
       "-infModal/rodo/veicReboque/UF=\n",
       7},
      {"43240186933033000100580010000045181240181540-rep.xml", todos, "", 0},
  };
  for (const auto& c : amostras) {
    SCOPED_TRACE(c.nome);
    TOrvoXmlDocument amostra;
    amostra.LoadFromXml(testing::ReadFileBytes(testing::SharedDataDir() / "samples/mdfe/sped-da" / c.nome));
    const TOrvoXmlNode* raiz = amostra.Root();
    if (raiz->LocalName() == "mdfeProc") raiz = raiz->Childrens().FindAnyNs("MDFe");
    const TOrvoXmlNode* infMDFe = raiz->Childrens().FindAnyNs("infMDFe");
    ASSERT_NE(infMDFe, nullptr);

    TMDFe mdfe;
    LerIdeEmit(infMDFe, mdfe);
    LerTotEPlaca(infMDFe, mdfe);
    LerGrupos(infMDFe, mdfe);
    TMDFeXmlWriter writer(mdfe);
    writer.Opcoes().RetirarAcentos = false;
    Escrita e(writer);
    std::string esperado, escrito;
    for (const char* grupo : c.grupos) {
      for (const TOrvoXmlNode* no : Filhos(infMDFe, grupo)) Listar(no, grupo, esperado);
      for (const TOrvoXmlNode* no : Filhos(e.No("infMDFe"), grupo)) Listar(no, grupo, escrito);
    }
    EXPECT_EQ(Diferencas(esperado, escrito), c.diferencas);
    EXPECT_EQ(writer.ListaDeAlertas.Count(), c.alertas) << Alertas(writer);
  }
}

// ---- Municipality completion ---------------------------------------------------------------

// The issuer's city code from its name, or its name and state from the code, through the shared
// municipality table; what is written changes, the document does not.
TEST_F(MDFeXmlWriterTest, MunicipalityCompletionChangesWhatIsWrittenNotTheDocument) {
  testing::TempDir pasta;
  testing::GravarCacheIBGE(pasta / "OrvoIBGE.txt");
  const struct Caso {
    const char* nome;
    bool normatizar;
    int cMun;
    const char* xMun;
    const char* UF;
    const char* cMunEscrito;
    const char* xMunEscrito;
    const char* UFEscrito;
  } casos[] = {
      {"código pelo nome", true, 0, "São Paulo", "SP", "3550308", "Sao Paulo", "SP"},
      {"código pelo nome sem acento e com espaços", true, 0, " SAO PAULO ", "SP", "3550308", "SAO PAULO", "SP"},
      {"nome e UF pelo código", true, 4108403, "", "", "4108403", "Francisco Beltrao", "PR"},
      {"nome desconhecido", true, 0, "Cidade Que Nao Existe", "SP", "0000000", "Cidade Que Nao Existe", "SP"},
      {"código desconhecido", true, 3550399, "", "SP", "3550399", "", ""},
      {"exterior pelo nome", true, 0, "EXTERIOR", "EX", "0000000", "EXTERIOR", "EX"},
      {"exterior pelo código", true, 9999999, "", "EX", "9999999", "", "EX"},
      {"ambos informados", true, 4108403, "Outro Nome", "PR", "4108403", "Outro Nome", "PR"},
      {"sem normatizar", false, 0, "São Paulo", "SP", "0000000", "Sao Paulo", "SP"},
  };
  writer.Opcoes().PathArquivoMunicipios = pasta.path().string();
  for (const Caso& c : casos) {
    writer.Opcoes().NormatizarMunicipios = c.normatizar;
    TenderEmit& ender = mdfe.emit.enderEmit;
    ender.cMun = c.cMun;
    ender.xMun = c.xMun;
    ender.UF = c.UF;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infMDFe/emit/enderEmit/cMun"), c.cMunEscrito) << c.nome;
    EXPECT_EQ(e.Texto("infMDFe/emit/enderEmit/xMun"), c.xMunEscrito) << c.nome;
    EXPECT_EQ(e.Texto("infMDFe/emit/enderEmit/UF"), c.UFEscrito) << c.nome;
    EXPECT_EQ(ender.cMun, c.cMun) << c.nome;
    EXPECT_EQ(ender.xMun, c.xMun) << c.nome;
    EXPECT_EQ(ender.UF, c.UF) << c.nome;
  }
}

// ---- QR-code supplement and signature -------------------------------------------------------

TEST_F(MDFeXmlWriterTest, TheQRTextIsKeptInACDataSection) {
  const std::string qr =
      "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=41211022545265000108580260000004081908511405&tpAmb=2";
  mdfe.infMDFeSupl.qrCodMDFe = qr;
  Escrita e(writer);
  EXPECT_EQ(e.Filhos(""), "infMDFe infMDFeSupl");
  EXPECT_NE(e.xml.find("<infMDFeSupl><qrCodMDFe><![CDATA[" + qr + "]]></qrCodMDFe></infMDFeSupl>"), std::string::npos)
      << e.xml;
  EXPECT_EQ(e.Texto("infMDFeSupl/qrCodMDFe"), qr);
  EXPECT_EQ(Alertas(writer), "");

  // 37 characters make 49 with the section's markers: one short of the minimum, written anyway.
  mdfe.infMDFeSupl.qrCodMDFe = "https://exemplo.gov.br/q?chMDFe=1&x=2";
  ASSERT_EQ(mdfe.infMDFeSupl.qrCodMDFe.size(), 37u);
  Escrita curto(writer);
  EXPECT_EQ(curto.Texto("infMDFeSupl/qrCodMDFe"), mdfe.infMDFeSupl.qrCodMDFe);
  EXPECT_EQ(
      ContarAlertas(writer, "ID:#318/qrCodMDFe(Texto do QR-Code para consulta) - Tamanho menor que o mínimo permitido"),
      1)
      << Alertas(writer);
  EXPECT_EQ(writer.ListaDeAlertas.Count(), 1);

  mdfe.infMDFeSupl.qrCodMDFe.clear();
  Escrita vazio(writer);
  EXPECT_EQ(vazio.Filhos(""), "infMDFe");
}

TEST_F(MDFeXmlWriterTest, TheSignatureOptionDecidesWhetherTheSignatureIsWritten) {
  const struct {
    TOrvoTagAssinatura opcao;
    bool assinado;
    bool escrita;
  } casos[] = {
      {TOrvoTagAssinatura::taSomenteSeAssinada, false, false},
      {TOrvoTagAssinatura::taSomenteSeAssinada, true, true},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, false, true},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, true, false},
      {TOrvoTagAssinatura::taSempre, false, true},
      {TOrvoTagAssinatura::taSempre, true, true},
      {TOrvoTagAssinatura::taNunca, true, false},
  };
  mdfe.infMDFeSupl.qrCodMDFe = std::string(60, 'q');
  for (const auto& c : casos) {
    const int caso = static_cast<int>(&c - casos);
    mdfe.signature = {};
    if (c.assinado) {
      mdfe.signature.DigestValue = "ZGlnZXN0";
      mdfe.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
      mdfe.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
    }
    writer.Opcoes().GerarTagAssinatura = c.opcao;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos(""), c.escrita ? "infMDFe infMDFeSupl Signature" : "infMDFe infMDFeSupl") << caso;
    EXPECT_EQ(mdfe.signature.URI, c.escrita ? "#MDFe41211022545265000108580260000004081908511405" : "") << caso;
    if (c.escrita) {
      EXPECT_NE(e.xml.find("<Reference URI=\"#MDFe41211022545265000108580260000004081908511405\">"), std::string::npos)
          << caso;
      EXPECT_EQ(e.Texto("Signature/SignatureValue"), mdfe.signature.SignatureValue) << caso;
    }
  }
  // A half-filled signature is neither signed nor unsigned.
  mdfe.signature = {};
  mdfe.signature.DigestValue = "ZGlnZXN0";
  for (TOrvoTagAssinatura opcao :
       {TOrvoTagAssinatura::taSomenteSeAssinada, TOrvoTagAssinatura::taSomenteParaNaoAssinada}) {
    writer.Opcoes().GerarTagAssinatura = opcao;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos(""), "infMDFe infMDFeSupl");
  }
}

// The document signs what the writer made, takes the signature's values into the model and
// writes again: the final document carries a signature that xmlsec1 accepts, before the
// protocol when there is one.
class AssinaturaMDFe : public MDFeXmlWriterTest {
 protected:
  void SetUp() override {
    MDFeXmlWriterTest::SetUp();
    dfe::teste::PrepararAssinaturaDeTeste(ssl);
  }

  testing::CommandResult Verificar(const std::string& xml) {
    const std::filesystem::path arquivo = dir / "mdfe.xml";
    testing::WriteFileBytes(arquivo, xml);
    return dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNamespaceMDFe, "infMDFe");
  }

  dfe::TDFeSSL ssl;
  testing::TempDir dir;
};

TEST_F(AssinaturaMDFe, TheRewrittenDocumentCarriesAValidSignature) {
  for (const bool autorizado : {false, true}) {
    TMDFe doc;
    PreencherMDFe(doc);
    doc.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=&tpAmb=2";
    if (autorizado) {
      doc.procMDFe.nProt = "941210000016541";
      doc.procMDFe.cStat = 100;
    }
    TMDFeXmlWriter w(doc);
    w.GerarXml();
    TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(w.Document().Xml(), "MDFe", "infMDFe"));
    TOrvoXmlNode* mdfeAssinado =
        assinado.Root()->LocalName() == "MDFe" ? assinado.Root() : assinado.Root()->Childrens().FindAnyNs("MDFe");
    ASSERT_NE(mdfeAssinado, nullptr) << autorizado;
    dfe::LerAssinaturaXml(mdfeAssinado->Childrens().FindAnyNs("Signature"), doc.signature);
    ASSERT_FALSE(doc.signature.SignatureValue.empty()) << autorizado;

    Escrita final(w);
    const TOrvoXmlNode* mdfeFinal = autorizado ? final.No("MDFe") : final.doc.Root();
    EXPECT_EQ(Escrita::NomesDosFilhos(mdfeFinal), "infMDFe infMDFeSupl Signature") << autorizado;
    EXPECT_EQ(final.Filhos(""), autorizado ? "MDFe protMDFe" : "infMDFe infMDFeSupl Signature");
    EXPECT_EQ(doc.signature.URI, "#" + doc.infMDFe.Id);
    // The serialised document ends with a line break; the signed element holds none.
    const std::string semFinal = final.xml.substr(0, final.xml.find_last_not_of('\n') + 1);
    EXPECT_EQ(semFinal.find_first_of("\r\n"), std::string::npos);
    const testing::CommandResult r = Verificar(final.xml);
    EXPECT_EQ(r.status, 0) << autorizado << "\n" << r.output << "\n" << final.xml;

    // The check is real: a changed field breaks it.
    std::string alterado = final.xml;
    const size_t nome = alterado.find("EMPRESA DEMONSTRACAO");
    ASSERT_NE(nome, std::string::npos);
    alterado.replace(nome, 7, "EMPRESX");
    EXPECT_NE(Verificar(alterado).status, 0) << autorizado;
  }
}

// What this writer writes is checked against the official schema, near the document's minimum: a
// later loading to one unloading municipality, the traction vehicle and the totals.
TEST_F(AssinaturaMDFe, WhatTheWriterWritesPassesTheSchema) {
  const std::filesystem::path pacote = testing::SharedDataDir() / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03";
  const struct {
    const char* nome;
    bool autorizado;
    const char* esquema;
  } casos[] = {
      {"MDF-e", false, "mdfe_v3.00.xsd"},
      {"MDF-e autorizado", true, "procMDFe_v3.00.xsd"},
  };
  for (const auto& c : casos) {
    TMDFe doc;
    PreencherMDFe(doc);
    doc.Ide.dhIniViagem = rtl::EncodeDateTime(2021, 10, 10, 6, 0, 0, 0);
    doc.Ide.indCanalVerde = TIndicador::tiSim;
    doc.Ide.indCarregaPosterior = TIndicador::tiSim;
    doc.emit.enderEmit.xCpl = "SALA 2";
    doc.emit.enderEmit.email = "mdfe@exemplo.com.br";
    if (c.autorizado) {
      dfe::TProcDFe& p = doc.procMDFe;
      p.tpAmb = TOrvoTipoAmbiente::taHomologacao;
      p.verAplic = "RS20210927100444";
      p.chDFe = "41211022545265000108580260000004081908511405";
      p.dhRecbto = rtl::EncodeDateTime(2021, 10, 9, 13, 42, 31, 0);
      p.nProt = "941210000016541";
      p.digVal = "tGvhYQhX3ZiB2wFhQCPqk/n0wZY=";
      p.cStat = 100;
      p.xMotivo = "Autorizado o uso do MDF-e";
    }
    TinfMunDescargaCollectionItem& mun = *doc.infDoc.infMunDescarga.New();
    mun.cMunDescarga = 4314902;
    mun.xMunDescarga = "Porto Alegre";
    doc.tot.qNFe = 1;
    TMDFeXmlWriter w(doc);
    w.GerarXml();
    doc.infMDFeSupl.qrCodMDFe =
        "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + doc.infMDFe.Id.substr(4) + "&tpAmb=2";
    w.GerarXml();
    EXPECT_EQ(Alertas(w), "") << c.nome;

    const std::string assinado = ssl.Assinar(w.Document().Xml(), "MDFe", "infMDFe");
    std::string msg;
    EXPECT_TRUE(ssl.Validar(assinado, (pacote / c.esquema).string(), msg)) << c.nome << ": " << msg << "\n" << assinado;
    const testing::CommandResult r = Verificar(assinado);
    EXPECT_EQ(r.status, 0) << c.nome << "\n" << r.output;
  }
}

}  // namespace
}  // namespace orvo::mdfe
