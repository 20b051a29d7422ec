// The query of NFS-e by period, number, taker or intermediary against the loopback stand-in:
// Nota Carioca's published reply merged into the list, each request checked by the ABRASF 1.00
// schema there, and the group rules of São Paulo and Governa.
#include "nfse_legacy/servicos/pnfs_servico_consultas_nfse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

const fs::path& EsquemasConsNfse() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
  return pasta;
}

const char* kCidadesConsNfse = "[3304557]\nProvedor=RJ\nNome=Rio de Janeiro\nUF=RJ\n";

const char* kEnvelopeConsNfse =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:ConsultarNfseRequest><nfseCabecMsg><![CDATA[%CabMsg%]]>"
    "</nfseCabecMsg><nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:ConsultarNfseRequest>"
    "</soapenv:Body></soapenv:Envelope>";

class ConsNfseSemTroca : public TNFSeConsultarNFSe {
 public:
  using TNFSeConsultarNFSe::TNFSeConsultarNFSe;
  std::string Mensagem() {
    PrepararServico();
    DefinirDadosMsg();
    return FPDadosMsg;
  }
};

class ConsultaNfseNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string(kCidadesServicos) + kCidadesConsNfse);
    provedor.SoapActionLinhas = "ConsNFSe=http://nfse.abrasf.org.br/ConsultarNfse\n";
    provedor.Secoes = std::string("[ConsNFSe]\nTexto1=") + kEnvelopeConsNfse + "\n";
  }
  void NotaCarioca() {
    nfse.Configuracoes().Arquivos().SetPathSchemas((EsquemasConsNfse() / "abrasf-1.00").string());
    provedor.VersaoXML = "1.00";
    provedor.VersaoDados = provedor.VersaoAtrib = "1.00";
    provedor.NameSpaceXML = "http://www.abrasf.org.br/ABRASF/arquivos/";
    provedor.SchemasLinhas = "ServicoConNfse=nfse.xsd\n";
    provedor.RetornoNFSe =
        "<CompNfse xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">%DadosNFSe%</CompNfse>";
    Municipio(3304557, "RJ");
    const std::string resposta = foundation::LerArquivoInteiro(
        (EsquemasConsNfse() / "ISSRio" / "exemplos-nota-carioca" / "ConsultaNfseResposta.xml").string());
    sefaz.ReplyScripted("/nfse", {[resposta](const RecordedRequest&) { return resposta; }});
    sefaz.CheckRequests("/nfse",
                        {sefaz.SchemaCheck("ConsultarNfseEnvio", EsquemasConsNfse() / "abrasf-1.00" / "nfse.xsd")});
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }

  TNFSeConsultarNFSe servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(ConsultaNfseNFSe, EachCriterionReachesAValidRequestAndTheNfseAreMerged) {
  struct Caso {
    const char* nome;
    rtl::TDateTime inicial, final_;
    std::string numero, tomador;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {"period", rtl::EncodeDate(2009, 12, 1), rtl::EncodeDate(2009, 12, 31), "", "",
       "<PeriodoEmissao><DataInicial>2009-12-01</DataInicial><DataFinal>2009-12-31</DataFinal></PeriodoEmissao>"},
      {"number", 0, 0, "20", "", "<NumeroNfse>20</NumeroNfse>"},
      {"formatted taker", rtl::EncodeDate(2009, 12, 1), rtl::EncodeDate(2009, 12, 31), "", "00.112.233/0001-44",
       "<Cnpj>00112233000144</Cnpj>"},
  };
  Geral().Salvar = true;
  NotaCarioca();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    servico.DataInicial = c.inicial;
    servico.DataFinal = c.final_;
    servico.NumeroNFSe = c.numero;
    servico.CNPJTomador = c.tomador;
    ASSERT_EQ(Executar(), "");
    EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    EXPECT_NE(sefaz.Requests()[0].body.find(c.esperado), std::string::npos) << sefaz.Requests()[0].body;
    EXPECT_TRUE(resultado);
    ASSERT_GE(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "20");
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().CodigoVerificacao, "AWA5-PGCP");
  }
  // The saved files carry the two dates of the last run.
  EXPECT_TRUE(fs::exists(fs::path(nfse.Configuracoes().Arquivos().PathSalvar()) / "2009120120091231-con-nfse.xml"));
}

TEST_F(ConsultaNfseNFSe, GroupRulesOfSaoPauloAndGoverna) {
  provedor.SchemasLinhas = "ServicoConNfse=nfse.xsd\n";
  // São Paulo takes its period form only with both dates.
  for (const bool duas : {false, true}) {
    SCOPED_TRACE(duas);
    provedor.VersaoXML = "1.00";
    Municipio(3550308, "SP");
    ConsNfseSemTroca s{&nfse, nfse.NotasFiscais()};
    s.DataInicial = rtl::EncodeDate(2026, 12, 1);
    s.DataFinal = duas ? rtl::EncodeDate(2026, 12, 17) : 0;
    ExceptionMessage([&] { s.Mensagem(); });
    EXPECT_EQ(s.TagGrupo() == "PedidoConsultaNFePeriodo", duas) << s.TagGrupo();
  }
  // Governa's group gets the fourth prefix, also when the provider file gives none.
  provedor.Prefixo3 = "p3:";
  provedor.Prefixo4 = "p4:";
  for (const char* grupo : {"", "ConsultarNfseEnvio"}) {
    SCOPED_TRACE(grupo);
    provedor.Secoes = std::string("[ConsNFSe]\nTexto1=") + kEnvelopeConsNfse + "\nTagGrupo=" + grupo + "\n";
    Municipio(4108304, "Governa");
    ConsNfseSemTroca s{&nfse, nfse.NotasFiscais()};
    ExceptionMessage([&] { s.Mensagem(); });
    EXPECT_EQ(s.TagGrupo(), std::string("p4:") + grupo);
  }
}

// São Paulo asks by period in its own form, signed, in its city-hall namespace: the company, its
// registration, the two dates and the page in the header, checked against the provider's schema.
// One date alone keeps the configured query by number.
TEST_F(ConsultaNfseNFSe, SaoPaulosPeriodQueryFollowsItsSchema) {
  provedor.NameSpaceXML = "http://www.prefeitura.sp.gov.br/nfe";
  provedor.VersaoXML = "1.00";
  provedor.VersaoDados = provedor.VersaoAtrib = "1";
  provedor.AssinarLinhas = "ConsNFSe=1\n";
  provedor.Secoes = std::string("[ConsNFSe]\nTexto1=") + kEnvelopeConsNfse +
                    "\nTagGrupo=PedidoConsultaNFe\nDocElemento=PedidoConsultaNFe\n";
  Emitente().InscMun = "12345678";
  Municipio(3550308, "SP");
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) {
                        return std::string("<RetornoConsulta xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">"
                                           "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>"
                                           "</RetornoConsulta>");
                      }});
  struct Caso {
    const char* nome;
    rtl::TDateTime final_;
    std::string grupo, contem, ausente;
  };
  const std::vector<Caso> casos = {
      {"both dates", rtl::EncodeDate(2026, 12, 17), "PedidoConsultaNFePeriodo",
       "<Cabecalho xmlns=\"\" Versao=\"1\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente>"
       "<CPFCNPJ><CNPJ>11222333000181</CNPJ></CPFCNPJ><Inscricao>12345678</Inscricao><dtInicio>2026-12-01"
       "</dtInicio><dtFim>2026-12-17</dtFim><NumeroPagina>2</NumeroPagina></Cabecalho>",
       "<Detalhe"},
      {"one date", 0, "PedidoConsultaNFe", "<ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>4321</NumeroNFe>",
       "dtInicio"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    std::vector<orvo::testing::TaxServiceStandIn::RequestCheck> verificacoes;
    verificacoes.push_back(sefaz.SchemaCheck(c.grupo, EsquemasConsNfse() / "ISSSaoPaulo" / (c.grupo + "_v01.xsd")));
    sefaz.CheckRequests("/nfse", verificacoes);
    servico.DataInicial = rtl::EncodeDate(2026, 12, 1);
    servico.DataFinal = c.final_;
    servico.NumeroNFSe = "4321";
    servico.Pagina = 2;
    ASSERT_EQ(Executar(), "");
    EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const std::string pedido = orvo::testing::TaxServiceStandIn::Payload(sefaz.Requests()[0], c.grupo);
    EXPECT_EQ(pedido.rfind("<" + c.grupo + " xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">", 0), 0u) << pedido;
    EXPECT_NE(pedido.find(c.contem), std::string::npos) << pedido;
    EXPECT_EQ(pedido.find(c.ausente), std::string::npos) << pedido;
  }
}

TEST_F(ConsultaNfseNFSe, WithoutATemplateEveryProviderRefuses) {
  provedor.Secoes.clear();
  for (const auto& [municipio, nome] : {std::pair<int, const char*>{5103403, "Abacov2"}, {4202404, "IPM"}}) {
    SCOPED_TRACE(nome);
    Municipio(municipio, nome);
    servico.NumeroNFSe = "1";
    EXPECT_EQ(Executar(), "A funcionalidade [Consultar NFSe] não foi disponibilizada pelo provedor: " + std::string(nome));
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
  }
  EXPECT_TRUE(sefaz.Requests().empty());
}

}  // namespace
}  // namespace orvo::nfse_legacy
