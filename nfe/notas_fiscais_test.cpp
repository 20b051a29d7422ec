// nfe/notas_fiscais_test.cpp — the NF-e document list: splitting texts into documents, the
// documents of other systems loaded and saved again, signing checked by xmlsec1 and by the
// official schemas, the validation and signature-check failures, and file naming.
#include "nfe/notas_fiscais.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_validar_regras_test_support.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_exemplos_test_support.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The first group of a regular expression in the text; empty when it does not match.
std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

std::string SemEntidades(std::string s) {
  const std::pair<const char*, const char*> entidades[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [de, para] : entidades)
    for (size_t p; (p = s.find(de)) != std::string::npos;) s.replace(p, std::string(de).size(), para);
  return s;
}

// A sample file's processed wrapper (or bare document) without its declaration.
std::string SemDeclaracao(const std::string& texto) {
  const size_t fim = texto.rfind("?>", 200);
  return texto.rfind("<?xml", 0) == 0 && fim != std::string::npos ? texto.substr(fim + 2) : texto;
}

class ListaDeNotas : public ::testing::Test {
 protected:
  void SetUp() override {
    TConfiguracoesNFe& conf = nfe.Configuracoes();
    conf.Arquivos().SetPathSchemas(
        (SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    conf.Arquivos().PathNFe = dir.path().string();
    conf.Arquivos().SetPathSalvar(dir.path().string());
    conf.Arquivos().Salvar = false;
    conf.Geral().SetCSC("CSCDETESTE123");
    conf.Geral().SetIdCSC("1");
    teste::PrepararAssinaturaDeTeste(nfe.SSL());
  }

  NotaFiscal& NovaNFe() {
    NotaFiscal& nota = *nfe.NotasFiscais().Add();
    NotaCompleta(nota.NFe());
    return nota;
  }
  NotaFiscal& NovaNFCe(double versao = 4.00) {
    NotaFiscal& nota = NovaNFe();
    NFCeEmDinheiro(nota.NFe());
    nota.NFe().infNFe.Versao = versao;
    nota.NFe().infNFeSupl = TinfNFeSupl();  // signing fills it
    return nota;
  }
  std::string Pasta() const { return dir.path().string() + "/"; }

  TempDir dir;
  TOrvoNFe nfe;
};

// ---- Loading -------------------------------------------------------------------------------------

TEST_F(ListaDeNotas, SplittingTexts) {
  const std::string proc1 =
      SemDeclaracao(ReadFileBytes(SharedDataDir() / "samples/nfe/sped-nfe/nfe_layout4_com_prot.xml"));
  const std::string proc2 = SemDeclaracao(ReadFileBytes(SharedDataDir() / "samples/nfe/sped-nfe/2017protocoled.xml"));
  const std::string nfce = SemDeclaracao(ReadFileBytes(SharedDataDir() / "samples/nfe/sped-nfe/nfce.xml"));
  const std::string chave1 = Trecho(proc1, "Id=\"NFe(\\d{44})\"");
  const std::string chave2 = Trecho(proc2, "Id=\"NFe(\\d{44})\"");
  const std::string chaveNFCe = Trecho(nfce, "Id=\"NFe(\\d{44})\"");
  const std::string nfeDoProc1 = "<NFe" + Trecho(proc1, "<NFe([\\s\\S]*?</NFe>)");
  ASSERT_FALSE(chave1.empty());
  ASSERT_FALSE(chave2.empty());
  ASSERT_FALSE(chaveNFCe.empty());

  struct {
    const char* nome;
    std::string texto;
    std::vector<std::string> chaves;
    std::vector<int> cStats;
  } casos[] = {
      {"three processed documents", proc1 + "\n" + proc2 + proc1, {chave1, chave2, chave1}, {100, 100, 100}},
      {"a document and then its processed wrapper: the wrapper only", nfeDoProc1 + proc1, {chave1}, {100}},
      {"bare documents", nfce + " \r\n" + nfce, {chaveNFCe, chaveNFCe}, {0, 0}},
      {"a bare document and then another's processed file: both", nfce + proc1, {chaveNFCe, chave1}, {0, 100}},
      {"a processed file and then a bare document", proc1 + "\n" + nfce, {chave1, chaveNFCe}, {100, 0}},
      {"an event and an unknown element between documents are passed over",
       proc2 + "<procEventoNFe versao=\"1.00\"><evento><infEvento><chNFe>" + chave2 +
           "</chNFe></infEvento></evento><retEvento/></procEventoNFe><outro><NFeX/></outro>" + nfce,
       {chave2, chaveNFCe}, {100, 0}},
      {"documents inside a lot's tags", "<enviNFe><idLote>1</idLote>" + nfce + nfce + "</enviNFe>",
       {chaveNFCe, chaveNFCe}, {0, 0}},
      {"byte-order mark and declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc2, {chave2},
       {100}},
      {"no document", "<nfeProc><protNFe/></nfeProc>", {}, {}},
  };
  for (const auto& c : casos) {
    nfe.NotasFiscais().Clear();
    EXPECT_EQ(nfe.NotasFiscais().LoadFromString(c.texto), !c.chaves.empty()) << c.nome;
    std::vector<std::string> chaves;
    std::vector<int> cStats;
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
      chaves.push_back(nfe.NotasFiscais()[i]->NumID());
      cStats.push_back(nfe.NotasFiscais()[i]->cStat());
    }
    EXPECT_EQ(chaves, c.chaves) << c.nome;
    EXPECT_EQ(cStats, c.cStats) << c.nome;
  }
  // A document cut short or that does not read fails the whole load, naming it, and leaves the
  // list as it was.
  std::string nfceIlegivel = nfce;
  nfceIlegivel.replace(nfceIlegivel.find("<vProd>"), 7, "<vProd>x");
  const struct {
    const char* nome;
    std::string texto;
    std::string inicioDaMensagem;
  } falhas[] = {
      {"the last document cut", proc1 + nfce.substr(0, nfce.size() / 2),
       "Documento <NFe> sem o seu fim </NFe> no texto: arquivo incompleto"},
      {"a processed file cut", proc1.substr(0, proc1.rfind("</nfeProc>")),
       "Documento <nfeProc> sem o seu fim </nfeProc> no texto: arquivo incompleto"},
      {"the second of two does not read", proc1 + nfceIlegivel,
       "Documento 2 de 2 do texto: Campo <prod/vProd> com conteúdo inválido: \"x"},
      {"a single document that does not read", nfceIlegivel, "Campo <prod/vProd> com conteúdo inválido: \"x"},
  };
  for (const auto& f : falhas) {
    nfe.NotasFiscais().Clear();
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(proc2));
    const std::string mensagem = ExceptionMessage([&] { nfe.NotasFiscais().LoadFromString(f.texto); });
    EXPECT_EQ(mensagem.rfind(f.inicioDaMensagem, 0), 0u) << f.nome << ": " << mensagem;
    ASSERT_EQ(nfe.NotasFiscais().Count(), 1) << f.nome;
    EXPECT_EQ(nfe.NotasFiscais()[0]->NumID(), chave2) << f.nome;
  }
  // Many documents in one text, each taken once and in order.
  std::string processados, avulsos;
  std::vector<std::string> chavesProcessados, chavesAvulsos;
  for (int i = 0; i < 30; ++i) {
    processados += (i % 2 ? proc2 : proc1) + "\n";
    chavesProcessados.push_back(i % 2 ? chave2 : chave1);
    avulsos += nfce + (i % 3 ? "" : "\r\n");
    chavesAvulsos.push_back(chaveNFCe);
  }
  for (const auto& [texto, esperadas] : {std::pair{processados, chavesProcessados}, std::pair{avulsos, chavesAvulsos}}) {
    nfe.NotasFiscais().Clear();
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(texto));
    std::vector<std::string> chaves;
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) chaves.push_back(nfe.NotasFiscais()[i]->NumID());
    EXPECT_EQ(chaves, esperadas);
  }
  // The tags found wherever they fall in the text, the last one at its very end included.
  const std::string nfceAteOFim = nfce.substr(0, nfce.rfind('>') + 1);
  for (size_t deslocamento = 0; deslocamento <= 17; ++deslocamento) {
    nfe.NotasFiscais().Clear();
    const std::string branco(deslocamento, ' ');
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(branco + proc2 + branco + nfceAteOFim)) << deslocamento;
    ASSERT_EQ(nfe.NotasFiscais().Count(), 2) << deslocamento;
    EXPECT_EQ(nfe.NotasFiscais()[0]->NumID(), chave2) << deslocamento;
    EXPECT_EQ(nfe.NotasFiscais()[1]->NumID(), chaveNFCe) << deslocamento;
  }
}

// Without a declaration a file is UTF-8; with one, it is read as it says.
TEST_F(ListaDeNotas, FilesKeepTheirAccents) {
  TNFe modelo;
  PreencherNFeDeTeste(modelo);
  modelo.Det[0]->Prod.xProd = "Açúcar cristal";
  TNFeXmlWriter writer(modelo);
  writer.Opcoes().RetirarAcentos = false;
  writer.GerarXml();
  const std::string xml = writer.Document().Xml();
  ASSERT_EQ(xml.find("<?xml"), std::string::npos);
  WriteFileBytes(dir / "sem_declaracao.xml", xml);
  WriteFileBytes(dir / "com_bom.xml", "\xEF\xBB\xBF" + xml);
  // A file in Windows-1252 that says so.
  std::string latino = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + xml;
  latino.replace(latino.find("Açúcar"), std::string("Açúcar").size(), "A\xE7\xFA" "car");
  WriteFileBytes(dir / "latino.xml", latino);

  for (const char* arquivo : {"sem_declaracao.xml", "com_bom.xml", "latino.xml"}) {
    nfe.NotasFiscais().Clear();
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile((dir / arquivo).string())) << arquivo;
    const NotaFiscal& nota = *nfe.NotasFiscais()[0];
    EXPECT_EQ(nota.NFe().Det[0]->Prod.xProd, "Açúcar cristal") << arquivo;
    EXPECT_EQ(nota.XMLOriginal().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << arquivo;
  }
}

TEST_F(ListaDeNotas, LoadFromFileNamesOnlyTheDocumentsItAdded) {
  const std::string arquivo = (SharedDataDir() / "samples/nfe/sped-nfe/nfe_layout4_com_prot.xml").string();
  const std::string texto = ReadFileBytes(arquivo);
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(texto));
  std::istringstream fluxo(texto);
  fluxo.seekg(0, std::ios::end);  // read from its start whatever its position
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromStream(fluxo));
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(arquivo));
  ASSERT_EQ(nfe.NotasFiscais().Count(), 3);
  EXPECT_EQ(nfe.NotasFiscais()[0]->NomeArq(), "");
  EXPECT_EQ(nfe.NotasFiscais()[1]->NomeArq(), "");
  EXPECT_EQ(nfe.NotasFiscais()[2]->NomeArq(), arquivo);
}

// Every NF-e and NFC-e of other systems loads with its key, issuer and total as the file
// writes them, and comes back the same after being saved.
TEST_F(ListaDeNotas, SamplesOfOtherSystemsLoadAndSurviveASave) {
  const std::vector<std::string> arquivos = DocumentosDeExemplo();
  ASSERT_GE(arquivos.size(), 20u);
  for (const std::string& relativo : arquivos) {
    SCOPED_TRACE(relativo);
    const std::string caminho = (SharedDataDir() / relativo).string();
    const std::string texto = ReadFileBytes(caminho);
    const std::string chave = Trecho(texto, "<infNFe[^>]*\\bId=\"NFe(\\d{44})\"");
    const std::string vNF = Trecho(texto, "<ICMSTot>[\\s\\S]*?<vNF>([^<]*)</vNF>");
    const std::string xNome = SemEntidades(Trecho(texto, "<emit>[\\s\\S]*?<xNome>([^<]*)</xNome>"));

    TNotasFiscais& lista = nfe.NotasFiscais();
    lista.Clear();
    ASSERT_TRUE(lista.LoadFromFile(caminho));
    ASSERT_EQ(lista.Count(), 1);
    const NotaFiscal& nota = *lista[0];
    EXPECT_EQ(nota.NumID(), chave);
    EXPECT_EQ(nota.NFe().Total.ICMSTot.vNF, rtl::Currency(std::stod(vNF)));
    EXPECT_EQ(nota.NFe().Emit.xNome, xNome);

    // Each sample saved under a name of its own: some samples are the same NF-e with and without
    // its protocol, and an authorised NF-e's file never takes an unauthorised copy of it.
    const std::string destino = Pasta() + "copia-" + std::to_string(&relativo - arquivos.data()) + ".xml";
    ASSERT_TRUE(lista.GravarXML(destino));
    EXPECT_EQ(nota.NomeArq(), destino);
    TOrvoNFe outro;
    ASSERT_TRUE(outro.NotasFiscais().LoadFromFile(destino));
    const NotaFiscal& copia = *outro.NotasFiscais()[0];
    EXPECT_EQ(copia.NumID(), chave);
    EXPECT_EQ(copia.NFe().Total.ICMSTot.vNF, nota.NFe().Total.ICMSTot.vNF);
    EXPECT_EQ(copia.NFe().Emit.xNome, xNome);
    EXPECT_EQ(copia.NFe().Det.Count(), nota.NFe().Det.Count());
    EXPECT_EQ(copia.XMLOriginal(), nota.XMLOriginal());
    EXPECT_EQ(copia.NFe().procNFe.nProt, nota.NFe().procNFe.nProt);
  }
}

TEST_F(ListaDeNotas, XmlOriginalDeclaresUtf8AndKeepsTheSignedText) {
  NotaFiscal& nota = *nfe.NotasFiscais().Add();
  struct {
    const char* texto;
    const char* guardado;
    bool assinado;
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe><a>ção</a></NFe>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><a>ção</a></NFe>", false},
      {"<NFe><SIGNATURE/></NFe>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><SIGNATURE/></NFe>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><Signature/></NFe>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe><Signature/></NFe>", true},
  };
  for (const auto& c : casos) {
    nota.SetXMLAssinado("anterior");
    nota.SetXMLOriginal(c.texto);
    EXPECT_EQ(nota.XMLOriginal(), c.guardado) << c.texto;
    if (c.assinado) {
      EXPECT_EQ(nota.XMLAssinado(), c.guardado) << c.texto;
    }
  }
}

// ---- Signing and validation ----------------------------------------------------------------------

TEST_F(ListaDeNotas, NFeAndNFCeAreSignedValidAndVerified) {
  NotaFiscal& nota = NovaNFe();
  NotaFiscal& nfce = NovaNFCe();
  nfe.NotasFiscais().Assinar();
  EXPECT_NO_THROW(nfe.NotasFiscais().Validar());
  std::string erros;
  EXPECT_TRUE(nfe.NotasFiscais().VerificarAssinatura(erros)) << erros;
  EXPECT_EQ(erros, "");

  for (NotaFiscal* n : {&nota, &nfce}) {
    const std::string arquivo = (dir / (n->NumID() + ".xml")).string();
    WriteFileBytes(arquivo, n->XMLAssinado());
    const auto r = teste::VerificarAssinaturaComXmlsec(arquivo, "infNFe");
    EXPECT_EQ(r.status, 0) << n->NFe().Ide.modelo << "\n" << r.output;
    EXPECT_EQ(n->XMLOriginal(), n->XMLAssinado());
    EXPECT_EQ(n->NFe().signature.URI, "#NFe" + n->NumID());
    EXPECT_FALSE(n->NFe().signature.DigestValue.empty());
  }
  const std::string qr = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + nfce.NumID() + "|2|2|1|";
  EXPECT_EQ(nfce.NFe().infNFeSupl.qrCode.substr(0, qr.size()), qr);
  EXPECT_EQ(nfce.NFe().infNFeSupl.urlChave, "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");
  EXPECT_NE(nfce.XMLAssinado().find("<qrCode>"), std::string::npos);
  EXPECT_NE(nfce.XMLAssinado().find("<urlChave>"), std::string::npos);
  EXPECT_EQ(nota.XMLAssinado().find("<qrCode>"), std::string::npos);
}

// Signing an NFC-e writes its items once and, after the signature, only what follows infNFe
// again: the signed text is, byte for byte, the document the whole writer makes of the signed
// model (as signing made it when it wrote everything again), alerts included, whatever the form
// of emission, layout, protocol or earlier signature.
TEST_F(ListaDeNotas, SignedNFCeIsTheWholeWritersDocumentOfTheSignedModel) {
  struct {
    const char* caso;
    void (*preparar)(NotaFiscal&);
  } casos[] = {
      {"NFC-e", [](NotaFiscal&) {}},
      {"layout 3.10", [](NotaFiscal& n) { n.NFe().infNFe.Versao = 3.10; }},
      {"issued offline", [](NotaFiscal& n) { n.NFe().Ide.tpEmis = dfe::TOrvoTipoEmissao::teOffLine; }},
      {"with an alert", [](NotaFiscal& n) { n.NFe().Emit.xNome = ""; }},
      {"signed before", [](NotaFiscal& n) { n.Assinar(); }},
      {"with its protocol", [](NotaFiscal& n) { n.NFe().procNFe.nProt = "135260000000001"; }},
  };
  for (const auto& c : casos) {
    NotaFiscal& nota = NovaNFCe();
    c.preparar(nota);
    nota.Assinar();
    const std::string assinado = nota.XMLAssinado();
    const std::string alertas = nota.Alertas();
    EXPECT_EQ(nota.XMLOriginal(), assinado) << c.caso;
    EXPECT_NE(assinado.find("<qrCode>"), std::string::npos) << c.caso;
    EXPECT_EQ(nota.GerarXML(), assinado) << c.caso;
    EXPECT_EQ(nota.Alertas(), alertas) << c.caso;
    EXPECT_TRUE(nota.VerificarAssinatura()) << c.caso << ": " << nota.ErroValidacao();
  }
}

TEST_F(ListaDeNotas, NFCeOfLayout310CarriesTheQRCodeOnly) {
  NotaFiscal& nfce = NovaNFCe(3.10);
  nfce.Assinar();
  const std::string qr = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=" + nfce.NumID() +
                         "&nVersao=100&tpAmb=2&";
  EXPECT_EQ(nfce.NFe().infNFeSupl.qrCode.substr(0, qr.size()), qr);
  EXPECT_EQ(nfce.NFe().infNFeSupl.urlChave, "");
  EXPECT_NE(nfce.XMLAssinado().find("<qrCode>"), std::string::npos);
  EXPECT_EQ(nfce.XMLAssinado().find("<urlChave>"), std::string::npos);
  EXPECT_TRUE(nfce.VerificarAssinatura()) << nfce.ErroValidacao();
}

TEST_F(ListaDeNotas, CertificateOfAnotherCompanyIsRefusedBeforeSigning) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& nota = NovaNFe();
  nota.NFe().Emit.CNPJCPF = "11444777000161";
  EXPECT_ANY_THROW(nota.Assinar());
  EXPECT_EQ(nota.XMLOriginal(), "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // With a handler before signing, the check is the handler's.
  bool chamado = false;
  nfe.SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&) { chamado = true; });
  EXPECT_NO_THROW(nota.Assinar());
  EXPECT_TRUE(chamado);
}

TEST_F(ListaDeNotas, SignedFileIsSavedUnlessOnlyProcessedOnesAre) {
  struct {
    bool salvar, apenasProcessadas, gravado;
  } casos[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : casos) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    nfe.Configuracoes().Arquivos().Salvar = c.salvar;
    nfe.Configuracoes().Arquivos().SalvarApenasNFeProcessadas = c.apenasProcessadas;
    NotaFiscal& nota = NovaNFe();
    nota.Assinar();
    const std::filesystem::path arquivo = dir / (nota.NumID() + "-nfe.xml");
    EXPECT_EQ(std::filesystem::exists(arquivo), c.gravado) << c.salvar << c.apenasProcessadas;
    if (c.gravado) {
      EXPECT_EQ(ReadFileBytes(arquivo), nota.XMLAssinado());
    }
  }
}

TEST_F(ListaDeNotas, ValidationFailures) {
  for (bool completo : {true, false}) {
    nfe.Configuracoes().Geral().ExibirErroSchema = completo;
    NotaFiscal& nota = NovaNFe();
    nota.NFe().Emit.xNome = "";
    nota.GerarXML();
    ASSERT_NE(nota.Alertas(), "");
    const std::string mensagem = ExceptionMessage([&] { nota.Validar(); });
    EXPECT_EQ(nota.ErroValidacao(), "Falha na validação dos dados da nota: 321\r\n" + nota.Alertas());
    EXPECT_GT(nota.ErroValidacaoCompleto().size(), nota.ErroValidacao().size() + 2);
    EXPECT_EQ(nota.ErroValidacaoCompleto().substr(0, nota.ErroValidacao().size() + 2), nota.ErroValidacao() + "\r\n");
    EXPECT_EQ(mensagem, completo ? nota.ErroValidacaoCompleto() : nota.ErroValidacao());
  }
  EXPECT_THROW(nfe.NotasFiscais().Validar(), EOrvoNFeException);
}

TEST_F(ListaDeNotas, TextWithoutTheDocument) {
  NotaFiscal& nota = NovaNFe();
  nota.SetXMLOriginal("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><protNFe/></nfeProc>");
  EXPECT_EQ(ExceptionMessage([&] { nota.Validar(); }),
            "Falha na validação dos dados da nota: 321\r\n\r\nNFe não encontrada no XML");
  EXPECT_FALSE(nota.VerificarAssinatura());
  EXPECT_EQ(nota.ErroValidacao(), "Falha na validação da assinatura da nota: 321\r\nNFe não encontrada no XML");
}

TEST_F(ListaDeNotas, AlteredSignedTextFailsTheSignatureCheck) {
  NotaFiscal& nota = NovaNFe();
  nota.Assinar();
  ASSERT_TRUE(nota.VerificarAssinatura()) << nota.ErroValidacao();
  std::string alterado = nota.XMLAssinado();
  const size_t p = alterado.find("<vNF>20.00</vNF>");
  ASSERT_NE(p, std::string::npos);
  alterado.replace(p, 16, "<vNF>21.00</vNF>");
  nota.SetXMLOriginal(alterado);
  EXPECT_FALSE(nota.VerificarAssinatura());
  const std::string inicio = "Falha na validação da assinatura da nota: 321\r\n";
  EXPECT_EQ(nota.ErroValidacao().substr(0, inicio.size()), inicio);
  EXPECT_GT(nota.ErroValidacao().size(), inicio.size());

  std::string erros;
  EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
  EXPECT_EQ(erros, nota.ErroValidacao() + "\r\n");
}

TEST_F(ListaDeNotas, SignatureCheckOfAnEmptyList) {
  std::string erros = "anterior";
  EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhuma NFe carregada");
  nfe.Configuracoes().Geral().SetModeloDF(TqzdModeloDF::moNFCe);
  EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhuma NFCe carregada");
}

// ---- Naming and saving -------------------------------------------------------------------------------

TEST_F(ListaDeNotas, FileNames) {
  NotaFiscal& sem_chave = *nfe.NotasFiscais().Add();
  EXPECT_EQ(ExceptionMessage([&] { sem_chave.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");

  NotaFiscal& nota = NovaNFe();
  nota.GerarXML();
  const std::string chave = nota.NumID();
  ASSERT_EQ(chave.size(), 44u);
  struct {
    const char* nome;
    std::string pasta;
    std::string esperado;
  } casos[] = {
      {"", "", Pasta() + chave + "-nfe.xml"},
      {"", "/var/notas", "/var/notas/" + chave + "-nfe.xml"},
      {"nota.xml", "/var/notas/", "/var/notas/nota.xml"},
      {"/srv/outra/nota.xml", "/var/notas", "/srv/outra/nota.xml"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(nota.CalcularNomeArquivoCompleto(c.nome, c.pasta), c.esperado) << c.nome << " " << c.pasta;
}

TEST_F(ListaDeNotas, NameFollowsAChangedKeyInItsFolder) {
  NotaFiscal& nota = NovaNFe();
  nota.GerarXML();
  nota.SetNomeArq(Pasta() + "sub/minha.xml");
  nota.GerarXML();
  EXPECT_EQ(nota.NomeArq(), Pasta() + "sub/minha.xml");
  nota.NFe().Ide.nNF = 322;
  nota.GerarXML();
  EXPECT_EQ(nota.NomeArq(), Pasta() + "sub/" + nota.NumID() + "-nfe.xml");

  ASSERT_TRUE(nota.GravarXML());
  EXPECT_EQ(ReadFileBytes(nota.NomeArq()), nota.XMLOriginal());
}

TEST_F(ListaDeNotas, TxtBatchHoldsItsHeaderLine) {
  EXPECT_FALSE(nfe.NotasFiscais().GravarTXT(Pasta() + "vazio.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "vazio.txt"));
  nfe.NotasFiscais().Add();
  nfe.NotasFiscais().Add();
  ASSERT_TRUE(nfe.NotasFiscais().GravarTXT(Pasta() + "lote.txt"));
  EXPECT_EQ(ReadFileBytes(dir / "lote.txt"), "NOTA FISCAL|2\r\n");
  ASSERT_TRUE(nfe.NotasFiscais().GravarTXT());
  EXPECT_TRUE(std::filesystem::exists(dir / "NFe.TXT"));
}

TEST(TNotasFiscais, OwnerMustBeTheNFeComponent) {
  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { TNotasFiscais lista(&outro); }), "AOwner deve ser do tipo TOrvoNFe");
  EXPECT_EQ(ExceptionMessage([&] { TNotasFiscais lista(nullptr); }), "AOwner deve ser do tipo TOrvoNFe");
}

TEST(TNotasFiscais, NewDocumentsFollowTheConfiguration) {
  TOrvoNFe nfe;
  TConfiguracoesNFe& conf = nfe.Configuracoes();
  conf.Geral().SetModeloDF(TqzdModeloDF::moNFCe);
  conf.Geral().SetVersaoDF(TqzdVersaoDF::ve310);
  conf.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  conf.Geral().FormaEmissao = dfe::TOrvoTipoEmissao::teOffLine;
  const TNFe& doc = nfe.NotasFiscais().Add()->NFe();
  EXPECT_EQ(doc.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(doc.infNFe.Versao, 3.1);
  EXPECT_EQ(doc.Ide.tpAmb, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(doc.Ide.tpEmis, dfe::TOrvoTipoEmissao::teOffLine);
  EXPECT_EQ(doc.Ide.tpNF, TTipoNFe::tnSaida);
  EXPECT_EQ(doc.Ide.verProc, "OrvoNFe");
  EXPECT_EQ(doc.Emit.EnderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(doc.Dest.EnderDest.cPais, 1058);
}

// ---- Business rules and the JSON form through the list -------------------------------------------

// The rules run with the component's settings and the clock in the component's zone; a finding
// two documents share is reported once for the list.
TEST(TNotasFiscais, BusinessRulesOfTheListReportASharedFindingOnce) {
  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return RecebimentoDeTeste(); });
  struct Restaurar {
    rtl::TLocalClock relogio;
    ~Restaurar() { rtl::SetLocalClock(relogio); }
  } restaurar{anterior};

  TOrvoNFe nfe;
  TNotasFiscais& lista = nfe.NotasFiscais();
  std::string erros = "anterior";
  EXPECT_TRUE(lista.ValidarRegrasdeNegocios(erros));  // an empty list passes
  EXPECT_EQ(erros, "");

  for (int i = 0; i < 2; ++i) NFeSemErros(lista.Add()->NFe());
  EXPECT_TRUE(lista.ValidarRegrasdeNegocios(erros)) << erros;
  EXPECT_EQ(erros, "");

  // Both documents meant for production while the component sends to homologation.
  for (int i = 0; i < 2; ++i) lista[i]->NFe().Ide.tpAmb = TOrvoTipoAmbiente::taProducao;
  EXPECT_FALSE(lista.ValidarRegrasdeNegocios(erros));
  const std::string rejeicao = "252-Rejeição: Ambiente informado diverge";
  ASSERT_NE(lista[0]->ErroRegrasdeNegocios().find(rejeicao), std::string::npos) << erros;
  EXPECT_EQ(lista[0]->ErroRegrasdeNegocios(), lista[1]->ErroRegrasdeNegocios());
  EXPECT_EQ(erros, lista[0]->ErroRegrasdeNegocios() + "\r\n");

  // Another number makes another text: both are reported.
  lista[1]->NFe().Ide.nNF = 322;
  AtualizarChave(lista[1]->NFe());
  EXPECT_FALSE(lista.ValidarRegrasdeNegocios(erros));
  EXPECT_NE(erros.find(lista[0]->ErroRegrasdeNegocios()), std::string::npos);
  EXPECT_NE(erros.find(lista[1]->ErroRegrasdeNegocios()), std::string::npos);

  // The component's environment is what the document is compared with.
  nfe.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taProducao;
  EXPECT_TRUE(lista.ValidarRegrasdeNegocios(erros)) << erros;
}

TEST(TNotasFiscais, LoadFromJSONAddsADocumentOrNothing) {
  TOrvoNFe nfe;
  TNotasFiscais& lista = nfe.NotasFiscais();
  const std::string nota = R"({"NFe":{"infNFe":{"ide":{"cUF":35,"nNF":77,"serie":1,"mod":55}}}})";
  ASSERT_TRUE(lista.LoadFromJSON(nota));
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista[0]->NFe().Ide.nNF, 77);
  EXPECT_NE(lista[0]->XML().find("<nNF>77</nNF>"), std::string::npos);  // its XML is generated

  // A form that fails leaves the list as it was.
  EXPECT_THROW(lista.LoadFromJSON(R"({"outro":{}})"), std::exception);
  EXPECT_THROW(lista.LoadFromJSON(""), std::exception);
  EXPECT_EQ(lista.Count(), 1);
}

TEST(TNotasFiscais, LoadFromIniUsesTheConfigurationAndGivesTheJSONForm) {
  TOrvoNFe nfe;
  nfe.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taProducao;
  TNotasFiscais& lista = nfe.NotasFiscais();
  EXPECT_EQ(lista.GerarJSON(), "");  // an empty list has no form
  ASSERT_TRUE(lista.LoadFromIni("[Identificacao]\nnNF=88\nserie=2\n"));
  ASSERT_EQ(lista.Count(), 1);
  const TNFe& doc = lista[0]->NFe();
  EXPECT_EQ(doc.Ide.nNF, 88);
  EXPECT_EQ(doc.Ide.tpAmb, TOrvoTipoAmbiente::taProducao);  // no tpAmb in the form: the configured one
  EXPECT_NE(lista[0]->XML().find("<nNF>88</nNF>"), std::string::npos);

  // The list's JSON form is its first document's, and reads back into the same document.
  const std::string json = lista.GerarJSON();
  EXPECT_EQ(json, lista[0]->GerarJSON());
  ASSERT_TRUE(lista.LoadFromJSON(json));
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista[1]->NFe().Ide.nNF, 88);
  EXPECT_EQ(lista[1]->NFe().infNFe.ID, lista[0]->NFe().infNFe.ID);

  // A form that fails leaves the list as it was.
  EXPECT_THROW(lista.LoadFromIni("[Identificacao]\nnNF=89\n[forDia001]\ndia=1a\n"), std::exception);
  EXPECT_EQ(lista.Count(), 2);
}

// The list's INI form is its first document's; a document whose key is not valid gives none.
TEST(TNotasFiscais, GerarIniGivesTheFirstDocumentsForm) {
  TOrvoNFe nfe;
  TNotasFiscais& lista = nfe.NotasFiscais();
  EXPECT_EQ(lista.GerarIni(), "");
  NotaFiscal& nota = *lista.Add();
  EXPECT_EQ(ExceptionMessage([&] { lista.GerarIni(); }), "NFe Inconsistente para gerar INI. Chave Inválida.");
  NotaCompleta(nota.NFe());
  nota.GerarXML();
  const std::string ini = lista.GerarIni();
  EXPECT_EQ(ini, nota.GerarNFeIni());
  EXPECT_TRUE(ini.starts_with("[infNFe]\r\nID=" + nota.NFe().infNFe.ID + "\r\n")) << ini;
  // Read back through the list, it gives the same document and the same form.
  ASSERT_TRUE(lista.LoadFromIni(ini));
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista[1]->NFe().infNFe.ID, nota.NFe().infNFe.ID);
  EXPECT_EQ(lista[1]->GerarNFeIni(), ini);
}

}  // namespace
}  // namespace orvo::nfe
