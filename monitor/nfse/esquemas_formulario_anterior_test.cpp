// The older NFS-e component's batch built from the example RPS form of the local homologation
// service (the form the layout's city of the service writes, else Palmas's with the municipality
// changed), through the monitor's form reader and the component's batch builder, checked against
// the provider's published schema. A layout whose only published schema cannot judge it names why.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidade_anterior_el_test_support.h"
#include "monitor/nfse/cidade_anterior_equiplano_test_support.h"
#include "monitor/nfse/cidade_anterior_homologacao_test_support.h"
#include "monitor/nfse/cidade_sao_paulo_homologacao_test_support.h"
#include "monitor/nfse/cidade_smarapd_homologacao_test_support.h"
#include "monitor/nfse/ini_nfse_anterior.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"
#include "nfse_legacy/servicos/pnfs_web_services.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
namespace pnfs = orvo::nfse_legacy;

// A provider file of the test's own for a layout no shipped file speaks: the layout, its version
// and namespace, no signature unless asked, the batch as the message itself.
std::string EsqAntProvedor(const std::string& layout, const std::string& versao, const std::string& ns,
                           const std::string& servico, const std::string& grupo = "", const std::string& prefixo3 = "",
                           const std::string& identificador = "Id") {
  return "[Geral]\r\nVersaoSoap=1.1\r\nUseCertificado=1\r\nIdentificador=" + identificador + "\r\nPrefixo3=" +
         prefixo3 + "\r\n"
         "[NameSpace]\r\nProducao=" +
         ns + "\r\nHomologacao=" + ns +
         "\r\n[Assinar]\r\nRPS=0\r\nLote=0\r\n"
         "[XML]\r\nLayout=" +
         layout + "\r\nVersaoXML=" + versao + "\r\nVersaoDados=" + versao + "\r\nNameSpace=" + ns +
         "\r\n[Schemas]\r\nValidar=0\r\nServicoEnviar=" + servico + "\r\n[SoapAction]\r\nRecepcionar=" + ns +
         "/RecepcionarLoteRps\r\n[URL_H]\r\nRecepcaoLoteRPS=%NomeURL_H%\r\n[URL_P]\r\nRecepcaoLoteRPS=%NomeURL_P%\r\n"
         "[Recepcionar]\r\nTexto1=<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Body>%DadosMsg%</soapenv:Body></soapenv:Envelope>\r\n" +
         (grupo.empty() ? std::string() : "TagGrupo=" + grupo + "\r\n") + "[GrupoMsgRet]\r\nGrupoMsg=\r\n";
}

// One layout: the provider file of a municipality (shipped, or the test's own text), the example
// form, the published schema of its batch (under the shared provider schemas folder) and, where
// that schema cannot judge the layout, why.
struct EsqAntLeiaute {
  const char* nome;
  const char* provedor;
  const char* municipio;
  std::string arquivoProvedor;  // empty: the shipped file
  std::string formulario;
  const char* esquema;
  // The namespace the city reads a batch sent without one in; none when it carries its own.
  const char* nsLido = nullptr;
  const char* motivoSemEsquema = nullptr;
  // The element whose text is the batch, where the operation carries it as text.
  const char* emTexto = nullptr;
  // The name the provider file gives the schema, where it is not the published file's.
  const char* esquemaNome = nullptr;
  // The batch carries the form's RPS and the next one.
  bool duasRps = false;
};

void PrintTo(const EsqAntLeiaute& l, std::ostream* os) { *os << l.nome; }

// Palmas's example form (WebISS 2.02), in another municipality, with the city-hall login the
// layouts that send one ask for.
std::string EsqAntFormularioEm(const std::string& municipio) {
  const std::string formulario = std::regex_replace(std::string(CidadeAnteriorDeTeste::kFormulario),
                                                    std::regex("CodMun=1721000"), "CodMun=" + municipio);
  return std::regex_replace(formulario, std::regex("^\\[ide\\]\r\n"), "[ide]\r\nUsuarioWeb=loja\r\nSenhaWeb=s3nha1\r\n");
}

// The form with keys added at the start of a section.
std::string EsqAntCom(const std::string& formulario, const std::string& secao, const std::string& chaves) {
  const std::string cabecalho = "[" + secao + "]\r\n";
  std::string texto = formulario;
  texto.insert(texto.find(cabecalho) + cabecalho.size(), chaves);
  return texto;
}

// The provider's address, which the layouts that write one require.
constexpr const char* kEsqAntEnderecoPrestador =
    "Ender=Rua A\r\nNumero=10\r\nBairro=Centro\r\nCEP=93200000\r\nFone=5133334444\r\nEmail=nf@loja.com.br\r\n";

std::vector<EsqAntLeiaute> EsqAntLeiautes() {
  std::vector<EsqAntLeiaute> l = {
      {"WebISS 2.02", "WebISSv2", "1721000", "", CidadeAnteriorDeTeste::kFormulario, "WebISS/nfse_v2_02.xsd"},
      {"WebISS 1.00", "WebISS", "2904605", "", EsqAntFormularioEm("2904605"), "WebISS/servico_enviar_lote_rps_envio.xsd"},
      {"Ginfes", "Ginfes", "1500800", "", EsqAntFormularioEm("1500800"), "Ginfes/servico_enviar_lote_rps_envio_v03.xsd"},
      {"ISSNet 1.00", "ISSNet", "1501303", "", EsqAntFormularioEm("1501303"),
       "ISSNet/v1.00-libxml2/servico_enviar_lote_rps_envio.xsd"},
      {"Betha 1.00", "Betha", "3139607", "", EsqAntFormularioEm("3139607"), "Betha/servico_enviar_lote_rps_envio_v01.xsd"},
      {"Betha 2.02", "Bethav2", "1200203", "", EsqAntFormularioEm("1200203"), "Betha/nfse_v202.xsd"},
      {"Fiorilli 2.01", "Fiorilli", "1100023", "", EsqAntFormularioEm("1100023"), "Fiorilli/nfse_v201.xsd", nullptr,
       nullptr, nullptr, "nfse.xsd"},
      {"Publica", "Publica", "4203006", "", EsqAntFormularioEm("4203006"), "Publica/schema_nfse_v03.xsd"},
      // Elotech's items carry their CNAE: a shop of its cities gives it.
      {"Elotech 2.03", "Elotech", "4110706", "", EsqAntCom(EsqAntFormularioEm("4110706"), "ser", "CodigoCnae=6201501\r\n"),
       "EloTech/nfse_v2_03.xsd"},
      {"ABase", "ABase", "4303301", "", EsqAntFormularioEm("4303301"), "ABase/nfse.xsd"},
      {"Pronim 1.00", "Pronim", "1502400", "", EsqAntFormularioEm("1502400"), "Pronim/nfse.xsd",
       "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"},
      {"Thema", "Thema", "4311403", "", EsqAntFormularioEm("4311403"), "Thema/nfse.xsd"},
      {"Equiplano", "Equiplano", CidadeAnteriorEquiplano::kMunicipio, "", CidadeAnteriorEquiplano::kFormulario,
       "Equiplano/esRecepcionarLoteRpsEnvio_v01.xsd"},
      {"Sao Paulo 1", "SP", CidadeSaoPauloDeTeste::kMunicipio, "", CidadeSaoPauloDeTeste::kFormulario,
       "ISSSaoPaulo/PedidoEnvioLoteRPS_v01.xsd"},
      {"NotaBlu 1", "NotaBlu", CidadeNotaBluDeTeste::kMunicipio, "", CidadeNotaBluDeTeste::kFormulario,
       "_other/BLUMENAU_SC/PedidoEnvioLoteRPS_v01.xsd"},
      {"SMARAPD 1.00", "Smarapd", CidadeSmarapdDeTeste::kMunicipio, "", CidadeSmarapdDeTeste::kFormulario,
       "SmarAPD/WSEntradaNfd.xsd", nullptr,
       "SMARAPD's only published schema was inferred from one record: it lacks tppessoa, numeroendereco and "
       "fatorgerador, which the layout's record carries, types codigocidade as a byte and impostoretido as S/N"},
      // The shipped "EL.ini" and the form of the service's Barreiras city (with the e-mails EL's
      // schema asks of both parties).
      {"EL", "EL", CidadeAnteriorEL::kMunicipio, "", CidadeAnteriorEL::kFormulario, "EL/el-nfse.xsd", nullptr, nullptr,
       "arquivo"},
      {"Infisc 1.00", "Infisc", "4303905", EsqAntProvedor("Infisc", "1.00", "http://ws.pc.gif.com.br", "NFSe-Infisc-v1.xsd"),
       EsqAntCom(EsqAntFormularioEm("4303905"), "pre", kEsqAntEnderecoPrestador), "Infisc/NFSe-Infisc-v1.xsd"},
      // The same under the Simples Nacional with the ISS withheld by the taker.
      {"Infisc 1.00 (Simples, ISS retido)", "Infisc", "4303905",
       EsqAntProvedor("Infisc", "1.00", "http://ws.pc.gif.com.br", "NFSe-Infisc-v1.xsd"),
       EsqAntCom(EsqAntCom(std::regex_replace(EsqAntFormularioEm("4303905"), std::regex("SimplesNacional=2"),
                                              "SimplesNacional=1"),
                           "pre", kEsqAntEnderecoPrestador),
                 "ser", "ValorIssRetido=2,00\r\n"),
       "Infisc/NFSe-Infisc-v1.xsd"},
      {"Infisc 1.1 (Simples, ISS retido)", "Infisc-v11", "4308607",
       EsqAntProvedor("Infisc", "1.10", "http://ws.pc.gif.com.br", "nfse-parobe-v1-1.xsd"),
       EsqAntCom(EsqAntCom(std::regex_replace(EsqAntFormularioEm("4308607"), std::regex("SimplesNacional=2"),
                                              "SimplesNacional=1"),
                           "pre", kEsqAntEnderecoPrestador),
                 "ser", "ValorIssRetido=2,00\r\n"),
       "Infisc/nfse-parobe-v1-1.xsd"},
      // Infisc 1.1's published schema is Parobe's earlier revision, without the emission's
      // environment, form and global contract the layout writes for every city but Garibaldi: the
      // check takes Garibaldi's RPS.
      {"Infisc 1.1", "Infisc-v11", "4308607", EsqAntProvedor("Infisc", "1.10", "http://ws.pc.gif.com.br", "nfse-parobe-v1-1.xsd"),
       EsqAntCom(EsqAntFormularioEm("4308607"), "pre", kEsqAntEnderecoPrestador), "Infisc/nfse-parobe-v1-1.xsd"},
      // DSF's cities number their RPS in the series "NF", register providers with six digits or
      // more and ask for the activity's nine-digit code: a shop of theirs gives them so.
      {"DSF", "IssDSF", "1501402",
       EsqAntProvedor("ISSDSF", "1", "http://localhost:8080/WsNFe2/lote", "ReqEnvioLoteRPS.xsd", "ReqEnvioLoteRPS",
                      "ns1:"),
       EsqAntCom(std::regex_replace(std::regex_replace(EsqAntFormularioEm("1501402"), std::regex("Serie=A1\r\n"),
                                                       "Serie=NF\r\n"),
                                    std::regex("IM=12345\r\n"), "IM=123456\r\n"),
                 "ser", "CodigoCnae=631190000\r\n"),
       "ISSDSF/ReqEnvioLoteRPS.xsd"},
      // Agili's batch takes two RPS or more (one goes by itself as GerarNfseEnvio): the example's
      // RPS and the next one.
      {"Agili 1.00", "Agili", "5104104",
       EsqAntProvedor("Agili", "1.00", "http://www.agili.com.br/nfse_v_1.00.xsd", "nfse_v_1.00.xsd", "", "", ""),
       EsqAntFormularioEm("5104104"), "Agili/1.00-corrected/nfse_v_1.00.xsd", nullptr, nullptr, nullptr, nullptr,
       true},
      {"GeisWeb", "GeisWeb", "3548906",
       EsqAntProvedor("GeisWeb", "1.00", "http://www.geisweb.com.br/xsd/envio_lote_rps.xsd", "envio_lote_rps.xsd",
                      "EnviaLoteRps"),
       EsqAntFormularioEm("3548906"), "GeisWeb/envio_lote_rps.xsd"},
      {"SigISS", "SigIss", "3541406", EsqAntProvedor("SigIss", "1.00", "urn:sigiss_ws", "GerarNota.xsd"), EsqAntFormularioEm("3541406"),
       "SigISS/GerarNota.xsd", nullptr,
       "SigISS's published schema was generated from one message: it asks for its 45 elements, all of them, in "
       "one order, where its own note says they come in any order; the layout writes the ones the note has, and "
       "the local service's SigISS city checks them by the schema's names"},
  };
  return l;
}

class EsquemaDoFormularioAnterior : public ::testing::TestWithParam<EsqAntLeiaute> {};

// The schema's verdict on the message as the city reads it: empty when it validates.
std::string EsqAntValidar(const std::string& mensagem, const EsqAntLeiaute& l, const fs::path& pasta) {
  std::string texto = mensagem;
  if (l.nsLido != nullptr) {
    const size_t fim = texto.find_first_of(" >", texto.find('<', texto.rfind("?>") == std::string::npos
                                                                      ? 0
                                                                      : texto.find("?>") + 2) +
                                                       1);
    texto.insert(fim, std::string(" xmlns=\"") + l.nsLido + "\"");
  }
  const fs::path arquivo = pasta / "lote.xml";
  orvo::testing::WriteFileBytes(arquivo, texto);
  const fs::path esquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
  const auto r = orvo::testing::RunCommand("XML_CATALOG_FILES='" + (esquemas / "catalog.xml").string() +
                                               "' xmllint --noout --nonet --schema '" + (esquemas / l.esquema).string() +
                                               "' '" + arquivo.string() + "'",
                                           true);
  return r.status == 0 ? "" : r.output + "\nin: " + texto;
}

TEST_P(EsquemaDoFormularioAnterior, TheExampleFormsBatchValidatesAgainstThePublishedSchema) {
  const EsqAntLeiaute& l = GetParam();
  if (l.motivoSemEsquema != nullptr) GTEST_SKIP() << l.motivoSemEsquema;
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string("[") + l.municipio + "]\r\nProvedor=" + l.provedor +
                                                         "\r\nNome=Cidade\r\nUF=SP\r\nNomeURL_H=https://h.exemplo.test/"
                                                         "nfse\r\nNomeURL_P=https://p.exemplo.test/nfse\r\n");
  if (!l.arquivoProvedor.empty())
    orvo::testing::WriteFileBytes(dir / (std::string(l.provedor) + ".ini"), l.arquivoProvedor);

  pnfs::TOrvoNFSe nfse;
  pnfs::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().PathIniCidades = dir.path().string();
  c.Geral().PathIniProvedor = l.arquivoProvedor.empty() ? std::string() : dir.path().string();
  c.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  dfe::teste::PrepararAssinaturaDeTeste(c);
  // The provider's published schemas, which the component checks the batch against too (under the
  // name the provider file gives them).
  fs::path esquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / fs::path(l.esquema).parent_path();
  if (l.esquemaNome != nullptr) {
    const fs::path copia = dir / "esquemas";
    fs::create_directories(copia);
    for (const fs::directory_entry& e : fs::directory_iterator(esquemas))
      if (e.is_regular_file()) fs::copy_file(e.path(), copia / e.path().filename());
    fs::copy_file(esquemas / fs::path(l.esquema).filename(), copia / l.esquemaNome);
    esquemas = copia;
  }
  c.Arquivos().SetPathSchemas(esquemas.string());
  // The access key the layouts that send one take from the settings.
  c.Geral().Emitente.WebChaveAcesso = "0123456789abcdef0123456789abcdef";
  // The city hall's CNPJ, which Agili's batch names as its managing unit.
  c.Geral().CNPJPrefeitura = "01.234.567/0001-95";
  c.Arquivos().SetPathSalvar((dir / "salvos").string());
  c.Arquivos().PathNFSe = (dir / "notas").string();
  c.Geral().Salvar = false;
  c.WebServices().Salvar = false;
  c.Arquivos().Salvar = false;
  ASSERT_EQ(orvo::testing::ExceptionMessage([&] { c.Geral().SetCodigoMunicipio(std::stoi(l.municipio)); }), "");

  ASSERT_EQ(orvo::testing::ExceptionMessage([&] { LerIniNFSe(nfse, l.formulario, "1"); }), "");
  if (l.duasRps) {
    pnfs::TNFSe& segunda = nfse.NotasFiscais().Add().NFSe();
    segunda = nfse.NotasFiscais().Items(0).NFSe();
    segunda.IdentificacaoRps.Numero = "42";
  }
  bool gerado = false;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { gerado = nfse.GerarLote("1"); }), "");
  EXPECT_TRUE(gerado) << nfse.WebServices().GerarLoteRPS().Msg();
  std::string lote = nfse.WebServices().GerarLoteRPS().DadosMsg();
  ASSERT_FALSE(lote.empty());
  if (l.emTexto != nullptr) {
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(lote);
    const dfe::TOrvoXmlNode* texto = doc.Root() == nullptr ? nullptr : doc.Root()->Childrens().FindAnyNs(l.emTexto);
    ASSERT_NE(texto, nullptr) << lote;
    lote = texto->Content();
  }
  EXPECT_EQ(EsqAntValidar(lote, l, dir.path()), "");
}

INSTANTIATE_TEST_SUITE_P(Leiautes, EsquemaDoFormularioAnterior, ::testing::ValuesIn(EsqAntLeiautes()),
                         [](const ::testing::TestParamInfo<EsqAntLeiaute>& i) {
                           std::string nome;
                           for (const char ch : std::string(i.param.nome))
                             if (std::isalnum(static_cast<unsigned char>(ch))) nome += ch;
                           return nome;
                         });

}  // namespace
}  // namespace orvo::monitor::teste
