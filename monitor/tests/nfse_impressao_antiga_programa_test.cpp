// The NFS-e printing and e-mail commands through the program, as a point-of-sale program uses
// them: "NFSE.Imprimir" writes the older component's DANFSe of an NFS-e XML file into NFs/PDF,
// completed with "c:\danfse.ini" (the file "danfse.ini" of the folder standing for the drive C:),
// the logos beside the program and the city hall caption; "NFSE.EnviarEmail" mails the XML and
// that PDF to a local SMTP server. PDFs are read back with pdftotext and pdfimages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/util_bytes.h"
#include "monitor/nfse/cidade_anterior_homologacao_test_support.h"
#include "monitor/nfse/impressao_nfse_antiga_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/report/report_test_support.h"
#include "tests/support/monitor_program.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
using orvo::testing::WriteFileBytes;

// The "danfse.ini" of the checks: two service lines, a payment line, a blank one and an
// observation line.
const char* const kDanfseIniDuasLinhas =
    "[SERVICOS]\r\nQuantidade=2\r\n[001]\r\nDescr=Revisao do forno\r\nQtd=1,5\r\nVUnit=10,00\r\n"
    "[002]\r\nDescr=Troca de resistencia\r\nQtd=2\r\nVUnit=3,25\r\n"
    "[CPG]\r\nLinha1=A vista\r\nLinha2=\r\n[OBS]\r\nLinha1=Obra 7\r\n";

// The program on the older NFS-e component as the local homologation service sets it for its
// city of that component (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=1721000`, Palmas/TO on WebISS
// 2.02, the shipped provider file); with the national standard chosen, as the service sets it
// without a municipality. The NFS-e XML files under "nfs/". The service runs from the start; the
// monitor starts with the test's own settings over the service's.
struct ProgramaNFSeAntiga {
  explicit ProgramaNFSeAntiga(const std::string& usar_padrao_nac = "0") {
    if (usar_padrao_nac == "0") local.servico.Municipio(CidadeAnteriorDeTeste::kMunicipio);
    EXPECT_FALSE(local.servico.Iniciar().empty());
    EXPECT_EQ(Ajuste("UsarPadraoNac"), usar_padrao_nac);
    fs::create_directories(monitor / "nfs");
  }
  // A key of the [NFSe] section the service wrote.
  std::string Ajuste(const std::string& chave) const {
    const std::string ini = orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini");
    const size_t secao = ini.find("[NFSe]\r\n");
    const size_t linha = ini.find("\r\n" + chave + "=", secao);
    if (secao == std::string::npos || linha == std::string::npos) return "?";
    const size_t inicio = linha + chave.size() + 3;
    return ini.substr(inicio, ini.find("\r\n", inicio) - inicio);
  }
  // The NFS-e of the provider municipality as "nfs/<name>"; its name for the command.
  std::string Xml(const std::string& municipio, const std::string& nome = "88K-nfse.xml") {
    WriteFileBytes(monitor / "nfs" / nome, NFSeDoMunicipio(municipio));
    return "nfs/" + nome;
  }
  fs::path Pdf() const { return monitor / "NFs" / "PDF" / "88K-nfse.pdf"; }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

// "danfse.ini" of the folder C gives the first note its two lines (printed as the table of
// items, quantity 1,50 times 10,00 is 15,00) in place of the XML's, and its other information
// after the XML's;
// the caption is Palmital's, the city hall logo beside the program is in the PDF. The answer is
// "OK: " alone; nothing goes to a printer.
TEST(NFSeImpressaoAntigaPrograma, ImprimirCompletesTheNoteFromDanfseIniWithCaptionAndLogo) {
  ProgramaNFSeAntiga p;
  fs::create_directories(p.monitor / "C");
  WriteFileBytes(p.monitor / "C" / "danfse.ini", kDanfseIniDuasLinhas);
  WriteFileBytes(p.monitor / "prefeitura.bmp", BmpDeTeste(7, 5));
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();
  const orvo::testing::CommandExchange troca = p.monitor.Command("NFSE.Imprimir(" + p.Xml("3535309") + ")");
  EXPECT_EQ(Texto(troca.Answer), "OK: ");
  EXPECT_TRUE(troca.Jobs.empty());
  ASSERT_TRUE(fs::exists(p.Pdf())) << Texto(troca.Log);
  const std::string texto = orvo::report::testing::PageText(p.Pdf(), 1);
  for (const char* esperado : {"Prefeitura Municipal de Palmital/SP", "Texto do XML", "A vista", "Obra 7",
                               "Revisao do forno", "1,50", "15,00", "Troca de resistencia", "6,50"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_TRUE(TemImagem(ImagensDoPDF(p.Pdf()), 7, 5)) << ImagensDoPDF(p.Pdf());
  EXPECT_EQ(p.monitor.Stop(), "");
}

// Without "danfse.ini" the note prints as the city issued it, with the XML's other information,
// under the caption of its own municipality (Joinville: not one of the three named); the file is found in the folder
// TEFPasta names, whatever the case of its name; a line that is no number is the error naming
// its section and key, and no PDF; a missing XML is the file's error.
TEST(NFSeImpressaoAntigaPrograma, WithoutDanfseIniAndItsFailures) {
  ProgramaNFSeAntiga p;
  const fs::path troca = p.monitor / "troca";
  fs::create_directories(troca);
  p.monitor.Set("SAT", "TEFPasta", troca.string());
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();

  EXPECT_EQ(p.Executar("NFSE.Imprimir(" + p.Xml("4209102") + ")"), "OK: ");
  std::string texto = orvo::report::testing::PageText(p.Pdf(), 1);
  EXPECT_NE(texto.find("Prefeitura Municipal de Joinville/SC"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Presidente Prudente"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Texto do XML"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("A vista"), std::string::npos) << texto;

  WriteFileBytes(troca / "DANFSE.INI", kDanfseIniDuasLinhas);
  fs::remove(p.Pdf());
  EXPECT_EQ(p.Executar("NFSE.Imprimir(" + p.Xml("4209102") + ")"), "OK: ");
  texto = orvo::report::testing::PageText(p.Pdf(), 1);
  EXPECT_NE(texto.find("A vista"), std::string::npos) << texto;

  for (const auto& [arquivo, erro] : std::vector<std::pair<std::string, std::string>>{
           {"[SERVICOS]\r\nQuantidade=1\r\n[001]\r\nQtd=abc\r\n", "[001] Qtd=\"abc\": não é um número"},
           {"[SERVICOS]\r\nQuantidade=1\r\n[001]\r\nVUnit=1.234,56\r\n", "[001] VUnit=\"1.234,56\": não é um número"},
           {"[SERVICOS]\r\nQuantidade=dois\r\n", "[SERVICOS] Quantidade=\"dois\": não é um número inteiro"},
       }) {
    WriteFileBytes(troca / "DANFSE.INI", arquivo);
    fs::remove(p.Pdf());
    EXPECT_EQ(p.Executar("NFSE.Imprimir(" + p.Xml("4209102") + ")"), "ERRO: c:\\danfse.ini " + erro);
    EXPECT_FALSE(fs::exists(p.Pdf())) << erro;
  }

  const std::string ausente = p.Executar("NFSE.Imprimir(nfs/nao-existe.xml)");
  EXPECT_TRUE(ausente.starts_with("ERRO: ")) << ausente;
  EXPECT_NE(ausente.find("nfs/nao-existe.xml"), std::string::npos) << ausente;
  EXPECT_EQ(p.monitor.Stop(), "");
}

// The printing works on the older component also with the multi-provider one chosen for sending
// since the start, when no configuration has reached the older one: its PDF still goes to NFs/PDF
// of the program folder (never beside the executable).
TEST(NFSeImpressaoAntigaPrograma, ImprimirWorksOnTheOlderComponentWithTheNationalStandardChosen) {
  // São Paulo on the national standard, in the multi-provider component's table the service wrote.
  ProgramaNFSeAntiga p("1");
  EXPECT_EQ(p.Ajuste("CodMunicipio"), "3550308");
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();
  EXPECT_EQ(p.Executar("NFSE.Imprimir(" + p.Xml("3504008") + ")"), "OK: ");
  ASSERT_TRUE(fs::exists(p.Pdf()));
  const std::string texto = orvo::report::testing::PageText(p.Pdf(), 1);
  EXPECT_NE(texto.find("Prefeitura Municipal de Assis/SP"), std::string::npos) << texto;
  EXPECT_EQ(p.monitor.Stop(), "");
}

// One of the message's attachments: its file name's place in the message and its bytes.
struct AnexoDoEmail {
  size_t posicao = std::string::npos;
  std::string bytes;
};
AnexoDoEmail Anexo(const std::string& data, const std::string& nome) {
  AnexoDoEmail a;
  a.posicao = data.find("filename=\"" + nome + "\"");
  if (a.posicao == std::string::npos) return a;
  const size_t inicio = data.find("\r\n\r\n", a.posicao) + 4;
  a.bytes = orvo::foundation::DecodeBase64(data.substr(inicio, data.find("\r\n--", inicio) - inicio));
  return a;
}

// "NFSE.EnviarEmail" prints the DANFSe and mails the XML, then the PDF the printing wrote (also
// when the XML's own name is not the PDF's), to the recipient, the copies given and the configured
// ones, under the default subject when none is given. A refused recipient is the server's error
// and leaves the PDF; a missing XML sends nothing.
TEST(NFSeImpressaoAntigaPrograma, EnviarEmailMailsTheXmlThenThePdfTheReportWrote) {
  orvo::testing::SmtpTestServer smtp({.starttls = true,
                                      .user = "loja@orvo.test",
                                      .password = "s3nh@-da-loja",
                                      .refuse_rcpt = {{"recusado@x.test", "550 5.1.1 <recusado@x.test>: Recipient "
                                                                          "address rejected"}}});
  ProgramaNFSeAntiga p;
  UsarServidorDeEmail(p.monitor, smtp.port(), "loja@orvo.test", "s3nh@-da-loja");
  p.monitor.Set("Email", "Copia1", "copia1@orvo.test");
  p.monitor.Set("Email", "Assunto", "Assunto padrao");
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();

  for (const std::string nome : {"88K-nfse.xml", "nota.xml"}) {
    SCOPED_TRACE(nome);
    fs::remove(p.Pdf());
    const size_t antes = smtp.Messages().size();
    const std::string xml = p.Xml("3535309", nome);
    EXPECT_EQ(p.Executar("NFSE.EnviarEmail(a@x.test," + xml + ",,,b@y.test)"), "OK: ");
    const auto mails = smtp.WaitForMessages(antes + 1);
    ASSERT_EQ(mails.size(), antes + 1);
    const std::string& env = mails.back().envelope_json;
    EXPECT_NE(env.find("\"rcpt_tos\": [\"a@x.test\", \"b@y.test\", \"copia1@orvo.test\"]"), std::string::npos)
        << env;
    const std::string& data = mails.back().data;
    EXPECT_NE(data.find("Subject: Assunto padrao\r\n"), std::string::npos) << data.substr(0, 800);
    const AnexoDoEmail anexoXml = Anexo(data, nome), anexoPdf = Anexo(data, "88K-nfse.pdf");
    ASSERT_NE(anexoXml.posicao, std::string::npos) << data.substr(0, 2000);
    ASSERT_NE(anexoPdf.posicao, std::string::npos) << data.substr(0, 2000);
    EXPECT_LT(anexoXml.posicao, anexoPdf.posicao);
    EXPECT_EQ(anexoXml.bytes, orvo::testing::ReadFileBytes(p.monitor / "nfs" / nome));
    ASSERT_TRUE(fs::exists(p.Pdf()));
    EXPECT_EQ(anexoPdf.bytes, orvo::testing::ReadFileBytes(p.Pdf()));
  }

  // A subject given is the subject.
  EXPECT_EQ(p.Executar("NFSE.EnviarEmail(a@x.test," + p.Xml("3535309") + ",,NFS-e 88)"), "OK: ");
  const auto mails = smtp.WaitForMessages(3);
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_NE(mails.back().data.find("Subject: NFS-e 88\r\n"), std::string::npos);

  fs::remove(p.Pdf());
  const std::string recusa = p.Executar("NFSE.EnviarEmail(recusado@x.test," + p.Xml("3535309") + ")");
  EXPECT_TRUE(recusa.starts_with("ERRO: SMTP ERROR: MailTo:")) << recusa;
  EXPECT_TRUE(fs::exists(p.Pdf()));

  const std::string ausente = p.Executar("NFSE.EnviarEmail(a@x.test,nfs/nao-existe.xml)");
  EXPECT_TRUE(ausente.starts_with("ERRO: ")) << ausente;
  EXPECT_NE(ausente.find("nfs/nao-existe.xml"), std::string::npos) << ausente;
  EXPECT_EQ(smtp.Messages().size(), 3u);
  EXPECT_EQ(p.monitor.Log().find("s3nh@"), std::string::npos);
  EXPECT_EQ(p.monitor.Stop(), "");
}

// What no city issued, or what the DANFSe could not read, prints nothing: an RPS batch and a note
// with an amount that is no number each answer the error naming the file and the element.
TEST(NFSeImpressaoAntigaPrograma, AnRpsBatchOrAnUnreadableNoteIsRefusedWithoutAPdf) {
  ProgramaNFSeAntiga p;
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();
  WriteFileBytes(p.monitor / "nfs" / "lote.xml",
                 "<EnviarLoteRpsEnvio><LoteRps><ListaRps><Rps><InfRps><IdentificacaoRps><Numero>109</Numero>"
                 "</IdentificacaoRps></InfRps></Rps></ListaRps></LoteRps></EnviarLoteRpsEnvio>");
  EXPECT_EQ(p.Executar("NFSE.Imprimir(nfs/lote.xml)"),
            "ERRO: Arquivo nfs/lote.xml: não traz NFS-e emitida pela prefeitura (um RPS ou lote de RPS não é uma "
            "NFS-e); nenhum DANFSe foi impresso");
  std::string nota = NFSeDoMunicipio("3535309");
  const size_t inicio = nota.find("<ValorServicos>") + 15;
  nota.replace(inicio, nota.find("</ValorServicos>") - inicio, "abc");
  WriteFileBytes(p.monitor / "nfs" / "88K-nfse.xml", nota);
  const std::string ilegivel = p.Executar("NFSE.Imprimir(nfs/88K-nfse.xml)");
  EXPECT_EQ(ilegivel,
            "ERRO: Arquivo nfs/88K-nfse.xml: o elemento <ValorServicos> traz 'abc', que não é um valor; nenhum "
            "DANFSe foi impresso");
  EXPECT_EQ(ilegivel + "\r\n", FormularioDoLeiame("nfse-anterior-danfse-valor-ilegivel")) << "the guide's answer";
  EXPECT_FALSE(fs::exists(p.monitor / "NFs" / "PDF"));
  // A note number with a letter O for a zero is no number the city gave.
  nota = NFSeDoMunicipio("3535309");
  nota.replace(nota.find("<Numero>88</Numero>"), 19, "<Numero>8O</Numero>");
  WriteFileBytes(p.monitor / "nfs" / "88K-nfse.xml", nota);
  const std::string numero = p.Executar("NFSE.Imprimir(nfs/88K-nfse.xml)");
  EXPECT_EQ(numero, "ERRO: Arquivo nfs/88K-nfse.xml: Campo <InfNfse/Numero> com conteúdo inválido: \"8O\"; nenhum "
                    "DANFSe foi impresso");
  EXPECT_EQ(numero + "\r\n", FormularioDoLeiame("nfse-anterior-danfse-numero-ilegivel")) << "the guide's answer";
  EXPECT_FALSE(fs::exists(p.monitor / "NFs" / "PDF"));
  // A note of the shop's city whose namespaces are not its layout's is another system's document.
  const std::string palmas = NFSeDoMunicipio(CidadeAnteriorDeTeste::kMunicipio);
  const size_t raiz = palmas.find("<CompNfse") + 9;
  const auto no_espaco = [&](const std::string& ns) {
    return palmas.substr(0, raiz) + " xmlns=\"" + ns + "\"" + palmas.substr(raiz);
  };
  WriteFileBytes(p.monitor / "nfs" / "88K-nfse.xml", no_espaco("urn:outro:sistema"));
  EXPECT_EQ(p.Executar("NFSE.Imprimir(nfs/88K-nfse.xml)"),
            "ERRO: Arquivo nfs/88K-nfse.xml: o espaço de nomes 'urn:outro:sistema' não é o do leiaute WebISSv2 da "
            "prefeitura; nenhum DANFSe foi impresso");
  EXPECT_FALSE(fs::exists(p.monitor / "NFs" / "PDF"));
  // In its own namespace it prints.
  WriteFileBytes(p.monitor / "nfs" / "88K-nfse.xml", no_espaco("http://www.abrasf.org.br/nfse.xsd"));
  EXPECT_EQ(p.Executar("NFSE.Imprimir(nfs/88K-nfse.xml)"), "OK: ");
  // So it does with every element under a prefix of that namespace, as other systems write it.
  fs::remove_all(p.monitor / "NFs" / "PDF");
  std::string prefixada = std::regex_replace(palmas, std::regex("<(/?)([A-Za-z])"), "<$1ns2:$2");
  const size_t raiz_prefixada = prefixada.find("<ns2:CompNfse") + 13;
  prefixada.insert(raiz_prefixada, " xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"");
  WriteFileBytes(p.monitor / "nfs" / "88K-nfse.xml", prefixada);
  EXPECT_EQ(p.Executar("NFSE.Imprimir(nfs/88K-nfse.xml)"), "OK: ") << prefixada;
  EXPECT_TRUE(fs::exists(p.Pdf()));
  EXPECT_EQ(p.monitor.Stop(), "");
}

// Another system's Thema note (a note query's reply, its NFS-e unescaped from "ns:return") prints
// from the Palmas folder with its own layout and values: its RPS date is an xs:date with its zone
// ("2016-08-12Z"), as Thema's schema types it. An amount element left empty is no amount: refused
// naming it, never printed as 0,00 beside the others.
TEST(NFSeImpressaoAntigaPrograma, AnotherSystemsThemaNotePrintsAndAnEmptyAmountIsRefused) {
  ProgramaNFSeAntiga p;
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();
  const std::string resposta = orvo::testing::ReadFileBytes(orvo::testing::SharedDataDir() / "samples" / "nfse-older" /
                                                            "thema-br-nfe-consulta-nfse-complete.xml");
  const size_t inicio = resposta.find("<ns:return>") + 11;
  std::string nota = resposta.substr(inicio, resposta.find("</ns:return>") - inicio);
  for (const auto& [de, para] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                 std::pair{"&amp;", "&"}})
    nota = std::regex_replace(nota, std::regex(de), para);
  ASSERT_NE(nota.find("<DataEmissaoRps>2016-08-12Z</DataEmissaoRps>"), std::string::npos) << nota;
  WriteFileBytes(p.monitor / "nfs" / "thema-nfse.xml", nota);
  EXPECT_EQ(p.Executar("NFSE.Imprimir(nfs/thema-nfse.xml)"), "OK: ");
  const std::string texto = TextoDoPdf(orvo::testing::ReadFileBytes(p.monitor / "NFs" / "PDF" / "201600000000003SN-nfse.pdf"));
  for (const char* dado : {"Prefeitura Municipal de Gaspar/SC", "EMPRESA EMITENTE LTDA", "BRUNO MUCELINI MERGEN",
                           "1 TESTE WEBSERVICE", "1.700,00", "1004156850"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;

  fs::remove_all(p.monitor / "NFs" / "PDF");
  std::string vazia = NFSeDoMunicipio("3535309");
  const size_t valor = vazia.find("<ValorServicos>") + 15;
  vazia.replace(valor, vazia.find("</ValorServicos>") - valor, "");
  WriteFileBytes(p.monitor / "nfs" / "88K-nfse.xml", vazia);
  EXPECT_EQ(p.Executar("NFSE.Imprimir(nfs/88K-nfse.xml)"),
            "ERRO: Arquivo nfs/88K-nfse.xml: o elemento <ValorServicos> está vazio, que não é um valor; nenhum "
            "DANFSe foi impresso");
  EXPECT_FALSE(fs::exists(p.monitor / "NFs" / "PDF"));
  EXPECT_EQ(p.monitor.Stop(), "");
}

// Without the mail settings nothing is tried: the answer names the setting that is missing.
TEST(NFSeImpressaoAntigaPrograma, EnviarEmailWithoutTheMailSettingsNamesTheMissingOne) {
  ProgramaNFSeAntiga p;
  ASSERT_TRUE(p.monitor.Start()) << p.monitor.Output();
  EXPECT_EQ(p.Executar("NFSE.EnviarEmail(a@x.test," + p.Xml("3535309") + ")"),
            "ERRO: E-mail não configurado: falta o servidor SMTP ([Email] Host)");
  EXPECT_EQ(p.monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
