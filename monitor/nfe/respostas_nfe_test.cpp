#include "monitor/nfe/respostas_nfe.h"

#include <gtest/gtest.h>

#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::rtl::EncodeDateTime;
using orvo::testing::ReadFileBytes;

constexpr const char* kChave = "43211105730928000145650010000002401717268120";

// The element `tag` of a recorded reply (the reply inside its SOAP envelope).
std::string Elemento(const std::string& texto, const std::string& tag) {
  const size_t inicio = texto.find("<" + tag);
  const size_t fim = texto.find("</" + tag + ">");
  EXPECT_NE(inicio, std::string::npos) << tag;
  EXPECT_NE(fim, std::string::npos) << tag;
  return texto.substr(inicio, fim + tag.size() + 3 - inicio);
}

std::string Amostra(const std::string& nome) {
  return ReadFileBytes(orvo::testing::SharedDataDir() / "samples" / "nfe" / "sped-nfe" / nome);
}

// A batch-receipt reply with the recorded protocol of an authorised NFC-e.
void LerRetornoLote(orvo::dfe::TRetConsReciDFe& ret) {
  ret.Leitor.Arquivo =
      "<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>RS1</verAplic><nRec>431000000000001</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo>"
      "<cUF>43</cUF><dhRecbto>2022-01-06T17:07:34-03:00</dhRecbto>" +
      Elemento(Amostra("retEnviNFe.xml"), "protNFe") + "</retConsReciNFe>";
  EXPECT_TRUE(ret.LerXML());
}

TEST(RespostasNFe, StatusFromTheRecordedReplyInEveryZone) {
  // Dates are written as the reply gave them, whatever the host's zone.
  for (const char* zona : {"America/Sao_Paulo", "UTC", "Asia/Tokyo"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      orvo::dfe::TRetConsStatServ ret;
      ret.XmlRetorno = Elemento(Amostra("retConsStatServ.xml"), "retConsStatServ");
      ASSERT_TRUE(ret.LerXml());
      EXPECT_EQ(RespostaStatusServico("Serviço em Operação\r\n", ret),
                "Serviço em Operação\r\n[STATUS]\r\nVersao=SP_NFE_PL_008f\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL_008f\r\n"
                "CStat=107\r\nXMotivo=Serviço em Operação\r\nCUF=35\r\nDhRecbto=31/05/2015 12:24:12\r\nTMed=1\r\n"
                "DhRetorno=\r\nXObs=\r\n")
          << zona;
    });
  }
}

TEST(RespostasNFe, StatusObservationRunsIntoTheHeader) {
  orvo::dfe::TRetConsStatServ ret;
  ret.tpAmb = orvo::dfe::TOrvoTipoAmbiente::taProducao;
  ret.verAplic = "SP4";
  ret.cStat = 107;
  ret.xMotivo = "Em operação";
  ret.cUF = 35;
  ret.dhRecbto = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  ret.dhRetorno = EncodeDateTime(2024, 2, 1, 0, 0, 0, 0);
  ret.xObs = "Manutenção às 22h";
  EXPECT_EQ(RespostaStatusServico("Em operação\r\nManutenção às 22h", ret),
            "Em operação\r\nManutenção às 22h[STATUS]\r\nVersao=SP4\r\nTpAmb=1\r\nVerAplic=SP4\r\nCStat=107\r\n"
            "XMotivo=Em operação\r\nCUF=35\r\nDhRecbto=05/03/2024 14:07:09\r\nTMed=0\r\nDhRetorno=01/02/2024\r\n"
            "XObs=Manutenção às 22h\r\n");
}

TEST(RespostasNFe, QueryAndDuplicateSendFromASituationReply) {
  orvo::nfe::TRetConsSitNFe ret("4.00");
  ret.XmlRetorno =
      std::string("<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                  "<verAplic>RS2</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>43</cUF>"
                  "<dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto><chNFe>") +
      kChave + "</chNFe>" + Elemento(Amostra("retEnviNFe.xml"), "protNFe") + "</retConsSitNFe>";
  ASSERT_TRUE(ret.LerXml());
  const TClienteConsulta cliente{"Autorizado o uso da NF-e", kChave, "143220000009921"};
  const std::string linhas = std::string("Versao=RS2\r\nTpAmb=2\r\nVerAplic=RS2\r\nCStat=100\r\n"
                                         "XMotivo=Autorizado o uso da NF-e\r\nCUF=43\r\nChNFe=") +
                             kChave +
                             "\r\nDhRecbto=05/03/2024 14:07:09\r\nNProt=143220000009921\r\n"
                             "DigVal=aWpBMlDjIlWUn2ALNSdwzLi2ntE=\r\n";
  EXPECT_EQ(RespostaConsulta(cliente, ret), "Autorizado o uso da NF-e\r\n[CONSULTA]\r\n" + linhas);
  // The duplicate form ends with its message and no line break.
  EXPECT_EQ(RespostaEnvioDuplicada(cliente, ret),
            "Autorizado o uso da NF-e\r\n[ENVIO]\r\n" + linhas + "Msg=Autorizado o uso da NF-e");
}

TEST(RespostasNFe, SendShortAndLongForms) {
  orvo::dfe::TretEnvDFe async;
  async.XmlRetorno =
      "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP4</verAplic>"
      "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><infRec><nRec>351000000012345</nRec>"
      "<dhRecbto>2024-03-05T14:07:09-03:00</dhRecbto><tMed>2</tMed></infRec></retEnviNFe>";
  ASSERT_TRUE(async.LerXml());
  EXPECT_EQ(RespostaEnvio({"Lote recebido com sucesso", " 351000000012345 "}, async),
            "Lote recebido com sucesso\r\n[ENVIO]\r\nVersao=SP4\r\nTpAmb=2\r\nVerAplic=SP4\r\nCStat=103\r\n"
            "XMotivo=Lote recebido com sucesso\r\nCUF=35\r\nNRec=351000000012345\r\nDhRecbto=05/03/2024 14:07:09\r\n"
            "TMed=2\r\n");

  orvo::dfe::TretEnvDFe sincrono;
  sincrono.XmlRetorno = Amostra("retEnviNFe.xml");
  ASSERT_TRUE(sincrono.LerXml());
  EXPECT_EQ(RespostaEnvioCompleta({"Lote processado", ""}, sincrono, kChave),
            std::string("Lote processado\r\n[ENVIO]\r\nVersao=RSnfce202111190951\r\nTpAmb=2\r\n"
                        "VerAplic=RSnfce202111190951\r\nCStat=104\r\nXMotivo=Lote processado\r\nCUF=43\r\nNRec=\r\n"
                        "DhRecbto=\r\nTMed=0\r\nChNFe=") +
                kChave + "\r\nMsg=Lote processado\r\n");
}

TEST(RespostasNFe, ReceiptFormsAndTheProtocolSection) {
  orvo::dfe::TRetConsReciDFe ret("NFe");
  LerRetornoLote(ret);
  EXPECT_EQ(RespostaRetornoLote("Nota(s) não confirmadas:\r\n240->204-Rejeicao: Duplicidade de NF-e\r\n", ret),
            "[RETORNO]\r\nVersao=RS1\r\nTpAmb=2\r\nVerAplic=RS1\r\nNRec=431000000000001\r\n"
            "CStat=104\r\nXMotivo=Lote processado\r\nCUF=43\r\n"
            "Msg=Nota(s) não confirmadas: 240->204-Rejeicao: Duplicidade de NF-e\r\n");
  EXPECT_EQ(RespostaRetornoRecibo({"Lote processado", "431000000000009"}, ret),
            std::string("Lote processado\r\n[RETORNO]\r\nVersao=RS1\r\nTpAmb=2\r\nVerAplic=RS1\r\n"
                        "NRec=431000000000009\r\nCStat=104\r\nXMotivo=Lote processado\r\nCUF=43\r\nChNFe=") +
                kChave + "\r\nNProt=143220000009921\r\nMotivoNFe=Autorizado o uso da NF-e\r\n");
  ASSERT_EQ(ret.ProtDFe().Count(), 1);
  EXPECT_EQ(SecaoNFeProtocolo(240, *ret.ProtDFe().Items(0), ret.cUF),
            std::string("[NFE240]\r\nVersao=RSnfce202111190951\r\nTpAmb=2\r\nVerAplic=RSnfce202111190951\r\n"
                        "CStat=100\r\nXMotivo=Autorizado o uso da NF-e\r\nCUF=43\r\nChNFe=") +
                kChave + "\r\nDhRecbto=06/01/2022 17:07:34\r\nNProt=143220000009921\r\n"
                         "DigVal=aWpBMlDjIlWUn2ALNSdwzLi2ntE=\r\n");

  // A batch still in processing has no protocol: its status still reaches the caller.
  orvo::dfe::TRetConsReciDFe processando("NFe");
  processando.Leitor.Arquivo =
      "<retConsReciNFe versao=\"4.00\"><tpAmb>1</tpAmb><verAplic>RS1</verAplic><nRec>431000000000002</nRec>"
      "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>43</cUF></retConsReciNFe>";
  ASSERT_TRUE(processando.LerXML());
  EXPECT_EQ(RespostaRetornoRecibo({"Lote em processamento", "431000000000002"}, processando),
            "Lote em processamento\r\n[RETORNO]\r\nVersao=RS1\r\nTpAmb=1\r\nVerAplic=RS1\r\nNRec=431000000000002\r\n"
            "CStat=105\r\nXMotivo=Lote em processamento\r\nCUF=43\r\nChNFe=\r\nNProt=\r\nMotivoNFe=\r\n");
}

// The answer of a synchronous send: the document authorised carries its protocol and digest, as the
// protocol form of a receipt does (the state is the send answer's own).
TEST(RespostasNFe, ProcessedSectionCarriesTheProtocolAndDigestWithoutTheState) {
  orvo::nfe::TNFe nfe;
  nfe.Ide.nNF = 240;
  nfe.procNFe.tpAmb = orvo::dfe::TOrvoTipoAmbiente::taHomologacao;
  nfe.procNFe.verAplic = "RS1";
  nfe.procNFe.cStat = 100;
  nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
  nfe.procNFe.chNFe = kChave;
  nfe.procNFe.dhRecbto = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  nfe.procNFe.nProt = "143220000009921";
  nfe.procNFe.digVal = "aWpBMlDjIlWUn2ALNSdwzLi2ntE=";
  EXPECT_EQ(SecaoNFeProcessada(nfe), std::string("[NFE240]\r\nVersao=RS1\r\nTpAmb=2\r\nVerAplic=RS1\r\nCStat=100\r\n"
                                                 "XMotivo=Autorizado o uso da NF-e\r\nChNFe=") +
                                         kChave +
                                         "\r\nDhRecbto=05/03/2024 14:07:09\r\nNProt=143220000009921\r\n"
                                         "DigVal=aWpBMlDjIlWUn2ALNSdwzLi2ntE=\r\n");
}

TEST(RespostasNFe, VoidingFromTheRecordedReply) {
  orvo::nfe::TRetInutNFe ret;
  ret.XmlRetorno = Elemento(Amostra("response_inut_cnpj.xml"), "retInutNFe");
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(RespostaInutilizacao({"Inutilização de número homologado", ret.nProt}, ret),
            "Inutilização de número homologado\r\n[INUTILIZACAO]\r\nVersao=GO4.0\r\nTpAmb=2\r\nVerAplic=GO4.0\r\n"
            "CStat=102\r\nXMotivo=Inutilização de número homologado\r\nCUF=52\r\nDhRecbto=10/02/2025 14:31:01\r\n"
            "NProt=152250025831513\r\n");
}

// A distribution reply of three summaries, the first without a key.
class DistribuicaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ret.ultNSU = "000000000000102";
    ret.maxNSU = "000000000000250";
    struct {
      const char* nsu;
      const char* chave;
      double valor;
      orvo::rtl::TDateTime emissao;
      orvo::dfe::TTipoNFe tipo;
      orvo::dfe::TSituacaoDFe situacao;
    } itens[] = {
        {"000000000000100", "  ", 5, 0, orvo::dfe::TTipoNFe::tnSaida, orvo::dfe::TSituacaoDFe::snAutorizado},
        {"000000000000101", "35240311222333000181550010000001231123456786", 0.0001, EncodeDateTime(2024, 3, 5, 14, 7, 9, 0),
         orvo::dfe::TTipoNFe::tnEntrada, orvo::dfe::TSituacaoDFe::snCancelado},
        {"000000000000102", "35240311222333000181550010000001241123456781", 1234567.89, EncodeDateTime(2024, 2, 1, 0, 0, 0, 0),
         orvo::dfe::TTipoNFe::tnSaida, orvo::dfe::TSituacaoDFe::snDenegado},
    };
    for (const auto& i : itens) {
      orvo::dfe::TdocZipCollectionItem* item = ret.docZip().New();
      item->NSU = i.nsu;
      item->resDFe.chDFe = i.chave;
      item->resDFe.vNF = i.valor;
      item->resDFe.dhEmi = i.emissao;
      item->resDFe.tpNF = i.tipo;
      item->resDFe.cSitDFe = i.situacao;
      item->resDFe.CNPJCPF = "11222333000181";
      item->resDFe.IE = "110042490114";
      item->resDFe.xNome = "Loja Ação Ltda";
    }
  }
  orvo::dfe::TRetDistDFeInt ret{nullptr, "NFe"};
};

TEST_F(DistribuicaoTest, KeylessItemsGetNoSectionAndTheNumbersSkip) {
  EXPECT_EQ(RespostaDistribuicao("NFE.PesquisarNFe(\"000000000000099\")", ret),
            "NFE.PesquisarNFe(\"000000000000099\")\r\n[NSUS]\r\nUltimo=000000000000102\r\nMaximo=000000000000250\r\n"
            "[NFE002]\r\nNSU=000000000000101\r\ntpNF=0\r\nchNFe=35240311222333000181550010000001231123456786\r\n"
            "valNFe=0,0001\r\nCNPJCPF=11222333000181\r\nIE=110042490114\r\nxNome=Loja Ação Ltda\r\n"
            "dhEmi=05/03/2024 14:07:09\r\ncSitNFe=3\r\n"
            "[NFE003]\r\nNSU=000000000000102\r\ntpNF=1\r\nchNFe=35240311222333000181550010000001241123456781\r\n"
            "valNFe=1234567,89\r\nCNPJCPF=11222333000181\r\nIE=110042490114\r\nxNome=Loja Ação Ltda\r\n"
            "dhEmi=01/02/2024\r\ncSitNFe=2\r\n");
}

TEST_F(DistribuicaoTest, DownloadWritesEveryItemWithTheSavedFile) {
  ret.docZip().Items(0)->resDFe.vNF = 12.34;
  const std::string resposta = RespostaDownload("NFE.BaixarXML(\"x\")", "/var/nfe/Docs/x-nfe.xml", ret);
  EXPECT_EQ(resposta.substr(0, resposta.find("[NFE002]")),
            "NFE.BaixarXML(\"x\")\r\n[NFE001]\r\nNSU=000000000000100\r\ntpNF=1\r\nchNFe=  \r\nvalNFe=12,34\r\n"
            "CNPJCPF=11222333000181\r\nIE=110042490114\r\nxNome=Loja Ação Ltda\r\ndhEmi=\r\n"
            "Arquivo=/var/nfe/Docs/x-nfe.xml\r\ncSitNFe=1\r\n");
  EXPECT_NE(resposta.find("[NFE003]\r\nNSU=000000000000102\r\n"), std::string::npos);
  EXPECT_NE(resposta.find("dhEmi=01/02/2024\r\nArquivo=/var/nfe/Docs/x-nfe.xml\r\ncSitNFe=2\r\n"), std::string::npos);
}

// An event reply of two results, the first saved under the program folder.
class EventoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior = PastaDoPrograma();
    DefinirPastaDoPrograma("/opt/Vestrel/");
    ret.idLote = 9000000000001;
    ret.tpAmb = orvo::dfe::TOrvoTipoAmbiente::taHomologacao;
    ret.verAplic = "SVRS1";
    ret.cOrgao = 91;
    ret.cStat = 128;
    ret.xMotivo = "Lote de evento processado";
    for (int i = 0; i < 2; ++i) {
      orvo::nfe::TRetInfEvento& ev = ret.retEvento.New()->RetInfEvento;
      ev.Id = "ID13524000000000" + std::to_string(i + 1);
      ev.tpAmb = orvo::dfe::TOrvoTipoAmbiente::taHomologacao;
      ev.verAplic = "SVRS1";
      ev.cOrgao = 35;
      ev.cStat = i == 0 ? 135 : 573;
      ev.xMotivo = i == 0 ? "Evento registrado e vinculado a NF-e" : "Duplicidade de evento";
      ev.chNFe = kChave;
      ev.tpEvento = orvo::dfe::TOrvoTipoEvento::teCancelamento;
      ev.xEvento = "Cancelamento";
      ev.nSeqEvento = 1;
      ev.CNPJDest = "11222333000181";
      ev.emailDest = "loja@exemplo.com.br";
      ev.dhRegEvento = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
      ev.nProt = "135240000000001";
      ev.XML = "<retEvento/>";
      ev.NomeArquivo = i == 0 ? "/OPT/vestrel/Docs/202403/" + std::string(kChave) + "-procEventoNFe.xml"
                              : "/srv/outra/opt/Vestrel/x.xml";
    }
  }
  void TearDown() override { DefinirPastaDoPrograma(anterior); }

  std::string anterior;
  orvo::nfe::TRetEventoNFe ret;
};

// A file outside the program folder keeps its whole name, even when the folder's name
// appears inside it.
TEST_F(EventoTest, BatchBlocksSplitByEmptyLinesWithFilesRelativeToTheProgramFolder) {
  EXPECT_EQ(RespostaLoteEvento(ret),
            std::string("\r\nidLote=9000000000001\r\ntpAmb=2\r\nverAplic=SVRS1\r\ncOrgao=91\r\ncStat=128\r\n"
                        "xMotivo=Lote de evento processado\r\n"
                        "\r\n[EVENTO001]\r\ncStat=135\r\nxMotivo=Evento registrado e vinculado a NF-e\r\nchNFe=") +
                kChave + "\r\nxEvento=Cancelamento\r\nnSeqEvento=1\r\nArquivo=Docs/202403/" + kChave +
                "-procEventoNFe.xml\r\n"
                "\r\n[EVENTO002]\r\ncStat=573\r\nxMotivo=Duplicidade de evento\r\nchNFe=" +
                kChave + "\r\nxEvento=Cancelamento\r\nnSeqEvento=1\r\nArquivo=/srv/outra/opt/Vestrel/x.xml\r\n");
}

TEST_F(EventoTest, CancellationAndManifestationFromTheFirstResult) {
  EXPECT_EQ(RespostaCancelamento(ret),
            std::string("Lote de evento processado\r\n[CANCELAMENTO]\r\nVersao=SVRS1\r\nTpAmb=2\r\nVerAplic=SVRS1\r\n"
                        "CStat=135\r\nXMotivo=Evento registrado e vinculado a NF-e\r\nCUF=35\r\nChNFe=") +
                kChave +
                "\r\nDhRecbto=05/03/2024 14:07:09\r\nNProt=135240000000001\r\ntpEvento=110111\r\n"
                "xEvento=Cancelamento\r\nnSeqEvento=1\r\nCNPJDest=11222333000181\r\nemailDest=loja@exemplo.com.br\r\n"
                "XML=<retEvento/>\r\n");
  // No line break after the protocol number.
  EXPECT_EQ(RespostaManifestacao(ret),
            std::string("Id=ID135240000000001\r\ntpAmb=2\r\nverAplic=SVRS1\r\ncOrgao=35\r\ncStat=135\r\n"
                        "xMotivo=Evento registrado e vinculado a NF-e\r\nchNFe=") +
                kChave +
                "\r\ntpEvento=110111\r\nxEvento=Cancelamento\r\nnSeqEvento=1\r\nCNPJDest=11222333000181\r\n"
                "emailDest=loja@exemplo.com.br\r\ndhRegEvento=05/03/2024 14:07:09\r\nnProt=135240000000001");

  // A batch refused as a whole holds no result: its reason alone answers.
  orvo::nfe::TRetEventoNFe recusado;
  recusado.xMotivo = "Rejeição: Falha no Schema XML";
  EXPECT_EQ(RespostaCancelamento(recusado), "Rejeição: Falha no Schema XML\r\n[CANCELAMENTO]\r\n");
  EXPECT_EQ(RespostaManifestacao(recusado), "");
}

TEST(RespostasNFe, RegistryAnswerHasNoHeader) {
  orvo::dfe::TRetConsCad ret;
  ret.verAplic = "SP4";
  ret.cStat = 111;
  ret.xMotivo = "Consulta cadastro com uma ocorrência";
  ret.UF = "SP";
  ret.IE = "110042490114";
  ret.CNPJ = "11222333000181";
  ret.dhCons = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  ret.cUF = 35;
  EXPECT_EQ(RespostaConsultaCadastro("Consulta cadastro com uma ocorrência", ret),
            "Consulta cadastro com uma ocorrência\r\nverAplic=SP4\r\ncStat=111\r\n"
            "xMotivo=Consulta cadastro com uma ocorrência\r\nUF=SP\r\nIE=110042490114\r\nCNPJ=11222333000181\r\n"
            "CPF=\r\nDhCons=05/03/2024 14:07:09\r\ncUF=35\r\n");
}

}  // namespace
}  // namespace orvo::monitor
