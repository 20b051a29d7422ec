// The NFS-e note list: its owner, loading one document, a file and a batch of returned NFS-e,
// the three searches and the order they leave, saving and streaming, the file names a
// municipality's numbers cannot lead out of their folder, printing and mail hand-offs, and the
// provider's savers of returned notes.
#include "nfse/nfse_notas_fiscais.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/net/mail.h"
#include "foundation/util_filesio.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_notas_test_support.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
namespace fs = std::filesystem;

// The note list works without a web service: the service fixture's component and provider.
using NotasNFSe = ServicoNFSe;

// A DANFSe that records what it was asked to print and writes a small PDF file.
class TDANFSeDeTeste : public TOrvoNFSeXDANFSeClass {
 public:
  explicit TDANFSeDeTeste(fs::path pasta) : FPasta(std::move(pasta)) {}
  std::vector<std::string> Pedidos;
  void ImprimirDANFSe(const TNFSe* NFSe) override { Pedidos.push_back("imprimir " + Numero(NFSe)); }
  void ImprimirDANFSePDF(const TNFSe* NFSe) override {
    Pedidos.push_back("pdf " + Numero(NFSe));
    const fs::path arquivo = FPasta / ("danfse" + Numero(NFSe) + ".pdf");
    std::ofstream(arquivo) << "%PDF-1.4";
    SetArquivoPDF(arquivo.string());
  }
  void ImprimirDANFSePDF(std::string& AStream, const TNFSe* NFSe) override {
    Pedidos.push_back("stream " + Numero(NFSe));
    AStream += "%PDF";
  }

 private:
  static std::string Numero(const TNFSe* n) { return n ? n->IdentificacaoRps.Numero : "todas"; }
  fs::path FPasta;
};

TEST(NotasFiscaisDono, OnlyTheNfseComponentOwnsNotesAndLists) {
  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([] { TNotaFiscal nota(nullptr); }), "AOwner deve ser do tipo TOrvoNFSeX");
  EXPECT_EQ(ExceptionMessage([&] { TNotaFiscal nota(&outro); }), "AOwner deve ser do tipo TOrvoNFSeX");
  EXPECT_EQ(ExceptionMessage([&] { TNotasFiscais lista(&outro); }), "AOwner deve ser do tipo TOrvoNFSeX");
  TOrvoNFSeX nfse;
  EXPECT_STREQ(nfse.NotasFiscais().NamePath(), "NotaFiscal");
  EXPECT_EQ(ExceptionMessage([&] { nfse.NotasFiscais().Items(0); }).empty(), false);
}

TEST(NotasFiscaisDono, EveryConversionNeedsAProvider) {
  TOrvoNFSeX nfse;
  TNotaFiscal& nota = *nfse.NotasFiscais().New();
  EXPECT_EQ(ExceptionMessage([&] { nota.GerarXML(); }), "Nenhum provedor selecionado");
  EXPECT_EQ(ExceptionMessage([&] { nota.LerXML("<a/>"); }), "Nenhum provedor selecionado");
  EXPECT_EQ(ExceptionMessage([&] { nota.GerarNFSeIni(); }), "Nenhum provedor selecionado");
  // A text that cannot be read leaves no half-filled note behind.
  EXPECT_EQ(ExceptionMessage([&] { nfse.NotasFiscais().LoadFromString(CompNfseDeTeste("1", "1")); }),
            "Nenhum provedor selecionado");
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
}

// ---- Loading ---------------------------------------------------------------------------------------

TEST_F(NotasNFSe, ADocumentLoadsByItsKindAndKeepsItsUtf8Bytes) {
  TNotasFiscais& notas = nfse.NotasFiscais();
  const std::string nfseXml = "\xEF\xBB\xBF" + CompNfseDeTeste("15", "3");
  ASSERT_TRUE(notas.LoadFromString(nfseXml));
  TNotaFiscal& nota = *notas.Items(0);
  EXPECT_EQ(nota.NFSe().Numero, "15");
  EXPECT_EQ(nota.XmlNfse().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_EQ(nota.XmlNfse().find("\xEF\xBB\xBF"), std::string::npos);
  EXPECT_TRUE(nota.XmlRps.empty());

  // An RPS goes into XmlRps; its accented text stays the same UTF-8 bytes.
  TNotaFiscal& rps = *notas.New();
  rps.NFSe().IdentificacaoRps.Numero = "4";
  rps.NFSe().Tomador.RazaoSocial = "José Ação";
  const std::string rpsXml = rps.GerarXML();
  ASSERT_TRUE(notas.LoadFromString(rpsXml, true));
  TNotaFiscal& lida = *notas.Items(2);
  EXPECT_EQ(lida.NFSe().Tomador.RazaoSocial, "José Ação");
  EXPECT_NE(lida.XmlRps.find("José Ação"), std::string::npos);
  EXPECT_TRUE(lida.XmlNfse().empty());
}

// A document that is no note (a whole batch a peer sends, a reply, a foreign root) is refused,
// naming its root, and adds nothing: never a list that says "loaded" with one empty note.
TEST_F(NotasNFSe, ADocumentWithoutANoteIsRefusedAndAddsNothing) {
  TNotasFiscais& notas = nfse.NotasFiscais();
  const struct {
    const char* nome;
    std::string texto;
    std::string raiz;
  } casos[] = {
      {"a whole batch", "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L1\">"
                        "<NumeroLote>1</NumeroLote></LoteRps></EnviarLoteRpsEnvio>",
       "EnviarLoteRpsEnvio"},
      {"a reply", "<?xml version=\"1.0\"?><!-- x --><ns2:EnviarLoteRpsResposta xmlns:ns2=\"urn:x\"><ns2:Protocolo>7"
                  "</ns2:Protocolo></ns2:EnviarLoteRpsResposta>",
       "ns2:EnviarLoteRpsResposta"},
      {"a foreign root", "<Pedido><Item>1</Item></Pedido>", "Pedido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    notas.Clear();
    EXPECT_EQ(ExceptionMessage([&] { notas.LoadFromString(c.texto); }),
              "O documento não contém uma NFS-e, RPS ou DPS (elemento raiz: " + c.raiz + ")");
    EXPECT_EQ(notas.Count(), 0);
  }
}

TEST_F(NotasNFSe, AFileRemembersItsPathByItsKind) {
  TNotasFiscais& notas = nfse.NotasFiscais();
  std::ofstream(pasta / "7-rps.xml") << "<Rps><InfRps><NumeroRps>7</NumeroRps></InfRps></Rps>";
  std::ofstream(pasta / "nota.xml") << CompNfseDeTeste("8", "7");
  ASSERT_TRUE(notas.LoadFromFile((pasta / "7-rps.xml").string()));
  ASSERT_TRUE(notas.LoadFromFile((pasta / "nota.xml").string()));
  EXPECT_EQ(notas.Items(0)->NomeArqRps, (pasta / "7-rps.xml").string());
  EXPECT_TRUE(notas.Items(0)->NomeArq.empty());
  EXPECT_EQ(notas.Items(1)->NomeArq, (pasta / "nota.xml").string());
  const std::string falta = (pasta / "falta.xml").string();
  EXPECT_EQ(ExceptionMessage([&] { notas.LoadFromFile(falta); }), "Arquivo: " + falta + " não encontrado.");
  EXPECT_EQ(ExceptionMessage([&] { notas.LoadFromLoteNfse(falta); }), "Arquivo: " + falta + " não encontrado.");
  // A whole file as one document, its XML generated again, named as the note's files are (the
  // issuer, then its identifier).
  ASSERT_TRUE(notas.LoadFromLoteNfse((pasta / "nota.xml").string()));
  EXPECT_EQ(notas.Items(2)->NomeArq, "12345678000195-8-nfse.xml");
  EXPECT_NE(notas.Items(2)->XmlRps.find("<NumeroRps>7</NumeroRps>"), std::string::npos);
  std::istringstream fluxo(CompNfseDeTeste("9", "7"));
  ASSERT_TRUE(notas.LoadFromStream(fluxo));
  EXPECT_EQ(notas.Items(3)->NFSe().Numero, "9");
}

// Municipal services often write their files in ISO-8859-1: the accents read right.
TEST_F(NotasNFSe, AFileInIso88591ReadsItsAccents) {
  std::ofstream(pasta / "latin1.xml", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CompNfse><Nfse><InfNfse><Numero>3</Numero>"
         "<Tomador>Jos\xE9 A\xE7\xE3o</Tomador></InfNfse></Nfse></CompNfse>";
  ASSERT_TRUE(nfse.NotasFiscais().LoadFromFile((pasta / "latin1.xml").string()));
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Tomador.RazaoSocial, "José Ação");
}

TEST_F(NotasNFSe, ABatchOfReturnedNotesSplitsIntoItsNotes) {
  struct Caso {
    const char* nome;
    std::string lote;
    std::vector<std::string> numeros;
  } casos[] = {
      {"list of three", "<ListaNfse>" + CompNfseDeTeste("1", "1") + CompNfseDeTeste("2", "2") +
                            CompNfseDeTeste("3", "3") + "</ListaNfse>",
       {"1", "2", "3"}},
      {"prefixes, schema declarations and line breaks",
       "<?xml version=\"1.0\"?>\r\n<ns2:ConsultarLoteRpsResposta xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n  <ns2:ListaNfse>\r\n    <ns2:CompNfse>\r\n"
       "<ns2:Nfse><ns2:InfNfse><ns2:Numero>41</ns2:Numero></ns2:InfNfse></ns2:Nfse>\r\n    </ns2:CompNfse>\r\n"
       "    <ns2:CompNfse><ns2:Nfse><ns2:InfNfse><ns2:Numero>42</ns2:Numero></ns2:InfNfse></ns2:Nfse></ns2:CompNfse>\r\n"
       "  </ns2:ListaNfse>\r\n</ns2:ConsultarLoteRpsResposta>",
       {"41", "42"}},
      {"the first known element decides", "<Lista><Nfse><InfNfse><Numero>5</Numero></InfNfse></Nfse>"
                                           "<Nfse><InfNfse><Numero>6</Numero></InfNfse></Nfse></Lista>",
       {"5", "6"}},
      {"no known element", "<Lista><Documento>1</Documento></Lista>", {}},
  };
  for (const Caso& c : casos) {
    nfse.NotasFiscais().Clear();
    EXPECT_EQ(nfse.NotasFiscais().LoadFromLoteNfseString(c.lote), !c.numeros.empty()) << c.nome;
    std::vector<std::string> numeros;
    for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) numeros.push_back(nfse.NotasFiscais().Items(i)->NFSe().Numero);
    EXPECT_EQ(numeros, c.numeros) << c.nome;
  }
  // A text's own line break stays (the parser reads a CR LF as one line feed); the breaks
  // between the tags go.
  nfse.NotasFiscais().Clear();
  ASSERT_TRUE(nfse.NotasFiscais().LoadFromLoteNfseString(
      "<ListaNfse>\r\n  <CompNfse><Nfse><InfNfse><Numero>9</Numero>\r\n<Tomador>Cliente\r\nFilial</Tomador>"
      "</InfNfse></Nfse></CompNfse>\r\n</ListaNfse>\r\n"));
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "9");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Tomador.RazaoSocial, "Cliente\nFilial");
  std::istringstream fluxo("<L>" + CompNfseDeTeste("7", "1") + "</L>");
  nfse.NotasFiscais().Clear();
  EXPECT_TRUE(nfse.NotasFiscais().LoadFromLoteNfseStream(fluxo));
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
}

TEST_F(NotasNFSe, TheIniFormIsReadThroughTheProvider) {
  EXPECT_FALSE(nfse.NotasFiscais().GerarIni().size());
  const std::string ini = "[IdentificacaoRps]\r\nNumero=12\r\nSerie=U\r\n";
  ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(ini));
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "12");
  EXPECT_NE(nfse.NotasFiscais().GerarIni().find("Numero=12"), std::string::npos);
}

// ---- Searches --------------------------------------------------------------------------------------

// Notes in the order they were given in stay so through NFS-e searches, also for a number given
// twice (the first one is found) and for a search that finds nothing.
TEST_F(NotasNFSe, TheNFSeSearchKeepsTheListsOrder) {
  NovaNota("3").NFSe().Numero = "900";
  NovaNota("1").NFSe().Numero = "100";
  NovaNota("2").NFSe().Numero = "0100";
  TNotasFiscais& notas = nfse.NotasFiscais();
  const auto ordem = [&] {
    std::string r;
    for (int i = 0; i < notas.Count(); ++i) r += notas.Items(i)->NFSe().IdentificacaoRps.Numero;
    return r;
  };
  EXPECT_EQ(notas.FindByNFSe("100")->NFSe().IdentificacaoRps.Numero, "1");
  EXPECT_EQ(notas.FindByNFSe("555"), nullptr);
  EXPECT_EQ(notas.FindByNFSe("900")->NFSe().IdentificacaoRps.Numero, "3");
  EXPECT_EQ(ordem(), "312");
}

TEST_F(NotasNFSe, SearchesFindByTheirOwnKeyAndLeaveTheListInTheirOrder) {
  NovaNota("10", "1").NFSe().Numero = "300";
  NovaNota("9", "1").NFSe().Numero = "100";
  NovaNota("abc", "01").NFSe().Numero = "x";
  TNotasFiscais& notas = nfse.NotasFiscais();
  const auto rps = [&](TNotaFiscal* n) { return n ? n->NFSe().IdentificacaoRps.Numero : std::string("nenhuma"); };
  struct Caso {
    const char* nome;
    std::function<TNotaFiscal*()> procurar;
    const char* achada;
  } casos[] = {
      {"RPS 9", [&] { return notas.FindByRps("9"); }, "9"},
      {"RPS 0 is the one that is no number", [&] { return notas.FindByRps("0"); }, "abc"},
      {"RPS 11", [&] { return notas.FindByRps("11"); }, "nenhuma"},
      {"NFS-e 300 after an RPS search", [&] { return notas.FindByNFSe("300"); }, "10"},
      {"NFS-e 0", [&] { return notas.FindByNFSe("0"); }, "abc"},
      {"RPS 10 again after an NFS-e search", [&] { return notas.FindByRps("10"); }, "10"},
      {"series 1 against 01", [&] { return notas.FindByCnpjCpfSerieRps("12345678000195", "1", "abc"); }, "abc"},
      {"series 01 against 1", [&] { return notas.FindByCnpjCpfSerieRps("12345678000195", "01", "9"); }, "9"},
      {"another CNPJ", [&] { return notas.FindByCnpjCpfSerieRps("11111111000191", "1", "9"); }, "nenhuma"},
  };
  for (const Caso& c : casos) EXPECT_EQ(rps(c.procurar()), c.achada) << c.nome;

  // The NFS-e search keeps the order it found: here the RPS search's.
  notas.FindByRps("9");
  notas.FindByNFSe("300");
  EXPECT_EQ(rps(notas.Items(0)), "abc");
  EXPECT_EQ(rps(notas.Items(1)), "9");
  EXPECT_EQ(rps(notas.Items(2)), "10");
  // A note added afterwards is found: the list is sorted again.
  NovaNota("5");
  EXPECT_EQ(rps(notas.FindByRps("5")), "5");
  notas.Clear();
  EXPECT_EQ(notas.FindByRps("5"), nullptr);
}

// ---- Saving and streaming -----------------------------------------------------------------------------

TEST_F(NotasNFSe, SavingNamesTheFileByTheGivenNameOrTheNotesIdentifier) {
  TNotaFiscal& nota = NovaNota("3");
  nota.SetXmlNfse(CompNfseDeTeste("15", "3"));
  struct Caso {
    const char* nome;
    std::string pasta;
    TtpXML tipo;
    fs::path esperado;
  } casos[] = {
      {"nota", pasta.path().string(), TtpXML::txmlNFSe, pasta / "nota.xml"},
      {"nota.txt", pasta.path().string(), TtpXML::txmlNFSe, pasta / "nota.txt"},
      {"", (pasta / "sub").string(), TtpXML::txmlNFSe, pasta / "sub" / "12345678000195-15-nfse.xml"},
      // The RPS by its own number and series, never the note's number.
      {"", (pasta / "r").string(), TtpXML::txmlRPS, pasta / "r" / "12345678000195-3-1-rps.xml"},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(nota.GravarXML(c.nome, c.pasta, c.tipo)) << c.nome;
    ASSERT_TRUE(fs::exists(c.esperado)) << c.esperado;
    const std::string conteudo = ReadFileBytes(c.esperado);
    EXPECT_EQ(conteudo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << c.esperado;
    EXPECT_NE(conteudo.find(c.tipo == TtpXML::txmlNFSe ? "<Numero>15</Numero>" : "<NumeroRps>3</NumeroRps>"),
              std::string::npos);
  }
  EXPECT_EQ(nota.NomeArq, "12345678000195-15-nfse.xml");
  EXPECT_EQ(nota.NomeArqRps, (pasta / "r" / "12345678000195-3-1-rps.xml").string());
  // Every note of the list under one folder.
  NovaNota("4").SetXmlNfse(CompNfseDeTeste("16", "4"));
  EXPECT_TRUE(nfse.NotasFiscais().GravarXML((pasta / "todas" / "").string()));
  EXPECT_TRUE(fs::exists(pasta / "todas" / "12345678000195-15-nfse.xml"));
  EXPECT_TRUE(fs::exists(pasta / "todas" / "12345678000195-16-nfse.xml"));
}

// An RPS that carries the issuer's web-service password (as some layouts' do) is saved without it,
// escaped or not; the RPS kept for sending is unchanged.
TEST_F(NotasNFSe, TheSavedRpsHoldsNoPassword) {
  nfse.Configuracoes().Geral().Emitente.WSSenha = "s3nh@<&>";
  TNotaFiscal& nota = NovaNota("3");
  const std::string rps = "<Rps><Senha>s3nh@&lt;&amp;&gt;</Senha><Obs>s3nh@ nao</Obs><pass>s3nh@&lt;&amp;&gt;</pass>"
                          "<Outra>x</Outra></Rps>";
  nota.XmlRps = rps;
  ASSERT_TRUE(nota.GravarXML("rps.xml", pasta.path().string(), TtpXML::txmlRPS));
  const std::string salvo = ReadFileBytes(pasta / "rps.xml");
  EXPECT_EQ(salvo.find("s3nh@&lt;"), std::string::npos) << salvo;
  EXPECT_NE(salvo.find("<Senha>********</Senha><Obs>s3nh@ nao</Obs><pass>********</pass><Outra>x</Outra>"),
            std::string::npos)
      << salvo;
  EXPECT_EQ(nota.XmlRps, rps);
}

// Every secret of the issuer a layout carries in its RPS (password, secret phrase, authorisation
// token, access key) is masked in the saved file, in an XML or a JSON layout, and a distinctive one
// wherever it stands; the note's data that merely equals a secret that reads like data (a city
// whose password is the municipal registration, a quantity) is saved as it is.
TEST_F(NotasNFSe, TheSavedRpsMasksEachCredentialElementAndKeepsTheData) {
  TEmitenteConfNFSe& emitente = nfse.Configuracoes().Geral().Emitente;
  emitente.WSSenha = "12345";
  emitente.WSFraseSecr = "frase & secreta";
  emitente.WSChaveAutoriz = "tk-9";
  emitente.WSChaveAcesso = "chave-abc";
  struct Caso {
    const char* rps;
    const char* salvo;
  } casos[] = {
      {"<InscricaoMunicipal>12345</InscricaoMunicipal><Senha>12345</Senha>",
       "<InscricaoMunicipal>12345</InscricaoMunicipal><Senha>********</Senha>"},
      {"<Quantidade>12345</Quantidade><pass>12345</pass>", "<Quantidade>12345</Quantidade><pass>********</pass>"},
      {"<FraseSecreta>frase &amp; secreta</FraseSecreta><Obs>frase &amp; secreta</Obs>",
       "<FraseSecreta>********</FraseSecreta><Obs>********</Obs>"},
      {"<Obs>a frase &amp; secretas</Obs>", "<Obs>a frase &amp; secretas</Obs>"},
      {"<Token>tk-9</Token>", "<Token>********</Token>"},
      {"<ChaveDigital>chave-abc</ChaveDigital><ChaveAutenticacao>chave-abc</ChaveAutenticacao>",
       "<ChaveDigital>********</ChaveDigital><ChaveAutenticacao>********</ChaveAutenticacao>"},
      {"<chave>chave-abc</chave><tokenRPS>chave-abc</tokenRPS>", "<chave>********</chave><tokenRPS>********</tokenRPS>"},
      {"<ns:Senha>12345</ns:Senha><Senha/><Senha>outra</Senha>", "<ns:Senha>********</ns:Senha><Senha/><Senha>outra</Senha>"},
  };
  TNotaFiscal& nota = NovaNota("3");
  for (const Caso& c : casos) {
    nota.XmlRps = std::string("<Rps>") + c.rps + "</Rps>";
    ASSERT_TRUE(nota.GravarXML("rps.xml", pasta.path().string(), TtpXML::txmlRPS));
    const std::string salvo = ReadFileBytes(pasta / "rps.xml");
    EXPECT_NE(salvo.find(std::string("<Rps>") + c.salvo + "</Rps>"), std::string::npos) << c.rps << "\n" << salvo;
  }
}

// Numbers a municipality returns name files: they stay in the folder they are put in.
TEST_F(NotasNFSe, ANumberCannotLeadAFileOutOfItsFolder) {
  TNotaFiscal& nota = NovaNota("../../rps", "");
  nota.SetXmlNfse(CompNfseDeTeste("../../../fora", "1"));
  nota.NFSe().Numero = "../../../fora";
  nota.NFSe().IdentificacaoRps.Numero = "../../rps";
  ASSERT_TRUE(nota.GravarXML("", (pasta / "d").string()));
  EXPECT_EQ(nota.NomeArq, "12345678000195-fora-nfse.xml");
  EXPECT_TRUE(fs::exists(pasta / "d" / "12345678000195-fora-nfse.xml"));
  nota.NFSe().Numero.clear();
  EXPECT_EQ(nota.CalcularNomeArquivoCompleto("", (pasta / "d").string()),
            (pasta / "d" / "12345678000195-rps-1-rps.xml").string());
  nota.NFSe().Numero = "../../../fora";
  nota.NFSe().CodigoVerificacao = "../ABC";
  provedor->GravarArquivoNfse(nota);
  EXPECT_EQ(fs::path(nota.NomeArq).parent_path(), fs::path(nfse.Configuracoes().Arquivos().GetPathNFSe()));
}

TEST_F(NotasNFSe, ARpsFileNeedsAnIdentifier) {
  TNotaFiscal& nota = NovaNota("", "");
  EXPECT_EQ(ExceptionMessage([&] { nota.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  // A name given needs none; without a folder the RPS folder of the configuration is used.
  EXPECT_EQ(nota.CalcularNomeArquivoCompleto("x.xml"),
            foundation::PastaComBarra(nfse.Configuracoes().Arquivos().GetPathRPS()) + "x.xml");
}

TEST_F(NotasNFSe, TheStreamCarriesTheNfseOrElseTheRps) {
  TNotaFiscal& nota = NovaNota("3");
  std::string fluxo = "antigo";
  ASSERT_TRUE(nota.GravarStream(fluxo));
  EXPECT_NE(fluxo.find("<NumeroRps>3</NumeroRps>"), std::string::npos);
  EXPECT_EQ(fluxo.find("antigo"), std::string::npos);
  EXPECT_NE(nota.XmlNfse().find("<NumeroRps>3</NumeroRps>"), std::string::npos);
  nota.SetXmlNfse(CompNfseDeTeste("15", "3"));
  nota.GravarStream(fluxo);
  EXPECT_NE(fluxo.find("<Numero>15</Numero>"), std::string::npos);
}

// ---- Printing and mail -------------------------------------------------------------------------------

TEST_F(NotasNFSe, PrintingGoesThroughTheLinkedDanfse) {
  TNotaFiscal& nota = NovaNota("3");
  std::string fluxo;
  EXPECT_EQ(ExceptionMessage([&] { nota.Imprimir(); }), "Componente DANFSE não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nota.ImprimirPDF(fluxo); }), "Componente DANFSE não associado.");
  EXPECT_EQ(ExceptionMessage([&] { nfse.NotasFiscais().ImprimirPDF(); }), "Componente DANFSE não associado.");

  TDANFSeDeTeste danfse(pasta.path());
  nfse.SetDANFSE(&danfse);
  nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proBetha;
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  nota.Imprimir();
  EXPECT_EQ(danfse.Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(danfse.Producao, TnfseSimNao::snNao);
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  nota.ImprimirPDF();
  EXPECT_EQ(danfse.Producao, TnfseSimNao::snSim);
  fluxo = "antigo";
  EXPECT_TRUE(nota.ImprimirPDF(fluxo));
  EXPECT_EQ(fluxo, "%PDF");
  // The whole list prints in the configured environment too, never in the one the last note's
  // printing left on the printer (a homologation list printed as valid notes).
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proGinfes;
  nfse.NotasFiscais().Imprimir();
  EXPECT_EQ(danfse.Producao, TnfseSimNao::snNao);
  EXPECT_EQ(danfse.Provedor, TnfseProvedor::proGinfes);
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  nfse.NotasFiscais().ImprimirPDF();
  EXPECT_EQ(danfse.Producao, TnfseSimNao::snSim);
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  nfse.NotasFiscais().ImprimirPDF();
  EXPECT_EQ(danfse.Producao, TnfseSimNao::snNao);
  EXPECT_EQ(danfse.Pedidos, (std::vector<std::string>{"imprimir 3", "pdf 3", "stream 3", "imprimir todas", "pdf todas",
                                                      "pdf todas"}));
  nfse.SetDANFSE(nullptr);
}

TEST_F(NotasNFSe, MailNeedsTheMailComponentAndRemovesItsPdfEvenWhenSendingFails) {
  TNotaFiscal& nota = NovaNota("3");
  EXPECT_EQ(ExceptionMessage([&] { nota.EnviarEmail("a@b.c", "NFS-e"); }), "Componente OrvoMail não associado");

  TDANFSeDeTeste danfse(pasta.path());
  nfse.SetDANFSE(&danfse);
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort("1");
  nfse.SetMAIL(&mail);
  try {
    nota.EnviarEmail("a@b.c", "NFS-e", nullptr, true, nullptr, nullptr, nullptr, false);
  } catch (const std::exception&) {
  }
  EXPECT_EQ(danfse.Pedidos, std::vector<std::string>{"pdf 3"});
  EXPECT_FALSE(fs::exists(pasta / "danfse3.pdf"));
  nfse.SetMAIL(nullptr);
  nfse.SetDANFSE(nullptr);
}

// ---- The provider's savers of returned notes ------------------------------------------------------------

TEST_F(NotasNFSe, AReturnedNfseIsKeptInItsNoteOrInANewOne) {
  TNotaFiscal& nota = NovaNota("3");
  EXPECT_EQ(provedor->GuardarXmlNfse(&nota, CompNfseDeTeste("15", "3")), &nota);
  EXPECT_EQ(nota.NFSe().Numero, "15");
  // Without a note, the text becomes a new note; an RPS text is kept as its NFS-e text too.
  TNotaFiscal* nova = provedor->GuardarXmlNfse(nullptr, "<Rps><InfRps><NumeroRps>8</NumeroRps></InfRps></Rps>");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nova, nfse.NotasFiscais().Items(1));
  EXPECT_NE(nova->XmlNfse().find("<NumeroRps>8</NumeroRps>"), std::string::npos);
}

TEST_F(NotasNFSe, TheNfseSaverConfirmsTheNoteAndWritesInTheNoteFormat) {
  struct Caso {
    bool salvar;
    TFormatoArq formato;
    const char* arquivo;
    bool existe;
  } casos[] = {
      {true, TFormatoArq::tfaXml, "12345678000195-15-nfse.xml", true},
      {true, TFormatoArq::tfaJson, "12345678000195-15-nfse.json", true},
      {false, TFormatoArq::tfaJson, "12345678000195-15-nfse.xml", false},
  };
  for (const Caso& c : casos) {
    fs::remove_all(pasta / "notas");
    TNotaFiscal& nota = NovaNota("3");
    nota.XmlEspelho = "<?xml version=\"1.0\"?><Espelho><Numero>15</Numero></Espelho>";
    nota.NFSe().Numero = "15";
    nota.NFSe().CodigoVerificacao = "ABC15";
    nfse.Configuracoes().Arquivos().Salvar = c.salvar;
    provedor->ConfigGeral().FormatoArqNota = c.formato;
    provedor->GravarArquivoNfse(nota);
    EXPECT_TRUE(nota.Confirmada) << c.arquivo;
    EXPECT_EQ(fs::path(nota.NomeArq).filename(), c.arquivo);
    EXPECT_EQ(fs::exists(nota.NomeArq), c.existe) << c.arquivo;
    if (c.existe) {
      EXPECT_NE(ReadFileBytes(nota.NomeArq).find("<Espelho>"), std::string::npos);
    }
    if (c.formato == TFormatoArq::tfaJson && c.existe) {
      EXPECT_EQ(ReadFileBytes(nota.NomeArq).find("<?xml"), std::string::npos);
    }
  }
}

// Notes numbered alike by two issuers (or two municipalities) are saved under names of their own,
// and a name that holds another note's file is never replaced: the note goes beside it. The same
// note saved again keeps its name.
TEST_F(NotasNFSe, ASavedNoteNeverReplacesAnotherNotesFile) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  provedor->ConfigGeral().FormatoArqNota = TFormatoArq::tfaXml;
  const auto salvar = [&](const std::string& cnpj, const std::string& verificacao) {
    TNotaFiscal& nota = NovaNota("3");
    nota.NFSe().Numero = "1";
    nota.NFSe().CodigoVerificacao = verificacao;
    nota.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = cnpj;
    nota.XmlEspelho = "<Espelho><Numero>1</Numero><CodigoVerificacao>" + verificacao + "</CodigoVerificacao></Espelho>";
    provedor->GravarArquivoNfse(nota);
    return fs::path(nota.NomeArq);
  };
  const fs::path a = salvar("11.222.333/0001-81", "AAA");
  const fs::path b = salvar("99.888.777/0001-66", "BBB");
  EXPECT_EQ(a.filename().string().rfind("11222333000181-", 0), 0u) << a;
  EXPECT_EQ(b.filename().string().rfind("99888777000166-", 0), 0u) << b;
  EXPECT_TRUE(a.string().ends_with("-1-nfse.xml")) << a;
  // Another note under the same issuer and number (another environment, say): beside it.
  const fs::path c = salvar("11.222.333/0001-81", "CCC");
  EXPECT_EQ(c.filename().string(), a.stem().string().substr(0, a.stem().string().size() - 5) + "-outra-nota-2-nfse.xml");
  EXPECT_EQ(nfse.NotasFiscais().Items(nfse.NotasFiscais().Count() - 1)->NomeArqDeOutraNota, a.string());
  // The same note again: its own file.
  EXPECT_EQ(salvar("11.222.333/0001-81", "AAA"), a);
  EXPECT_NE(ReadFileBytes(a).find("AAA"), std::string::npos);
  EXPECT_NE(ReadFileBytes(b).find("BBB"), std::string::npos);
  EXPECT_NE(ReadFileBytes(c).find("CCC"), std::string::npos);
  // A note with a key is named by the key alone.
  TNotaFiscal& chave = NovaNota("4");
  chave.NFSe().infNFSe.ID = "NFS35503081211222333000181000000000000126120000000012";
  chave.NFSe().infNFSe.nNFSe = "1";
  EXPECT_EQ(nfse.NomeArquivoNota(&chave.NFSe()), "35503081211222333000181000000000000126120000000012");
  // The short Id a municipality gives its note is no key: the issuer comes before it.
  chave.NFSe().infNFSe.ID = "1";
  EXPECT_EQ(nfse.NomeArquivoNota(&chave.NFSe()), "12345678000195-1");
}

// A note read back from its file is the same note only when what both readings name agrees: the
// number and verification code alike are not enough when the RPS or the issuer differ. Another
// note goes beside the file, which keeps its bytes; the same note again keeps its name.
TEST_F(NotasNFSe, ANoteOfAnotherRpsUnderTheSameNumberAndCodeGoesBesideTheFile) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  provedor->ConfigGeral().FormatoArqNota = TFormatoArq::tfaXml;
  const auto salvar = [&](const std::string& rps, const std::string& cnpj) {
    TNotaFiscal& nota = NovaNota(rps);
    nota.SetXmlNfse(CompNfseDeTeste("1", rps, "1", cnpj, "GINF1"));
    provedor->GravarArquivoNfse(nota);
    return &nota;
  };
  const TNotaFiscal* primeira = salvar("5001", "12345678000195");
  const std::string bytes = ReadFileBytes(primeira->NomeArq);
  EXPECT_TRUE(primeira->NomeArqDeOutraNota.empty());
  for (const auto& [rps, cnpj] : std::vector<std::pair<std::string, std::string>>{{"9998", "12345678000195"},
                                                                                   {"5001", "99888777000166"}}) {
    SCOPED_TRACE(rps + " " + cnpj);
    const TNotaFiscal* outra = salvar(rps, cnpj);
    EXPECT_NE(outra->NomeArq, primeira->NomeArq);
    EXPECT_EQ(ReadFileBytes(primeira->NomeArq), bytes);
  }
  // The RPS of the second differs: it went beside, and the answer can name the file it did not take.
  const TNotaFiscal* segunda = nfse.NotasFiscais().Items(nfse.NotasFiscais().Count() - 2);
  EXPECT_TRUE(segunda->NomeArq.ends_with("-outra-nota-2-nfse.xml")) << segunda->NomeArq;
  EXPECT_EQ(segunda->NomeArqDeOutraNota, primeira->NomeArq);
  const TNotaFiscal* denovo = salvar("5001", "12345678000195");
  EXPECT_EQ(denovo->NomeArq, primeira->NomeArq);
  EXPECT_TRUE(denovo->NomeArqDeOutraNota.empty());
}

// A note the city did not issue (an RPS it refused: no NFS-e number, or a number without its
// verification code or key) is saved under no note's name and stays unconfirmed; an RPS number
// never names an NFS-e file.
TEST_F(NotasNFSe, ANoteNotIssuedIsSavedUnderNoNotesName) {
  TRpsEnviado enviado;
  enviado.Numero = "701";
  nfse.DefinirRpsEnviados({enviado});
  nfse.Configuracoes().Arquivos().Salvar = true;
  provedor->ConfigGeral().FormatoArqNota = TFormatoArq::tfaXml;
  struct Caso {
    const char* nome;
    const char* numero;
    const char* verificacao;
    bool salva;
  } casos[] = {
      {"the RPS alone", "", "", false},
      {"a number without its verification code", "701", "", false},
      {"a verification code without a number", "", "ABC", false},
      {"a note the city issued", "701", "ABC701", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
    TNotaFiscal& nota = NovaNota("701");
    nota.NFSe().Numero = c.numero;
    nota.NFSe().CodigoVerificacao = c.verificacao;
    nota.XmlEspelho = "<Espelho><NumeroRps>701</NumeroRps></Espelho>";
    provedor->GravarArquivoNfse(nota);
    EXPECT_EQ(nota.Confirmada, c.salva);
    EXPECT_EQ(!nota.NomeArq.empty(), c.salva) << nota.NomeArq;
    std::error_code erro;
    size_t arquivos = 0;
    for (const auto& e : fs::recursive_directory_iterator(nfse.Configuracoes().Arquivos().GetPathNFSe(), erro))
      arquivos += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(arquivos, c.salva ? 1u : 0u);
  }
}

// What a returned note names of the RPS it is about, against the RPS sent: the same RPS whatever
// zeros or case a city writes, and what it does not name is not held against it; another number,
// series, type or issuer is named back.
TEST(OutroRpsDaNota, NamesTheRpsAndIssuerOfANoteAboutAnotherRps) {
  TRpsEnviado enviado;
  enviado.Numero = "5018";
  enviado.Serie = "A";
  enviado.CnpjCpf = "11222333000181";
  enviado.InscricaoMunicipal = "12345";
  struct Caso {
    const char* numero;
    const char* serie;
    TTipoRPS tipo;
    const char* cnpj;
    const char* im;
    const char* outro;
  } casos[] = {
      {"5018", "A", TTipoRPS::trRPS, "11.222.333/0001-81", "12345", ""},
      {"0005018", "a", TTipoRPS::trRPS, "", "012345", ""},
      {"", "", TTipoRPS::trRPS, "", "", ""},
      {"5018", "", TTipoRPS::trNone, "", "", ""},
      {"9999", "A", TTipoRPS::trRPS, "", "", "RPS 9999, série A, tipo 1"},
      {"5018", "B", TTipoRPS::trRPS, "", "", "RPS 5018, série B, tipo 1"},
      {"5018", "A", TTipoRPS::trNFConjugada, "", "", "RPS 5018, série A, tipo 2"},
      {"5018", "A", TTipoRPS::trRPS, "99888777000166", "", "RPS 5018, série A, tipo 1 do prestador 99888777000166"},
      {"5018", "A", TTipoRPS::trRPS, "", "999",
       "RPS 5018, série A, tipo 1 do prestador ? (inscrição municipal 999)"},
      {"50l8", "A", TTipoRPS::trRPS, "", "", "RPS 50l8, série A, tipo 1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.numero) + "/" + c.serie);
    TNFSe nota;
    nota.IdentificacaoRps.Numero = c.numero;
    nota.IdentificacaoRps.Serie = c.serie;
    nota.IdentificacaoRps.Tipo = c.tipo;
    nota.Prestador.IdentificacaoPrestador.CpfCnpj = c.cnpj;
    nota.Prestador.IdentificacaoPrestador.InscricaoMunicipal = c.im;
    EXPECT_EQ(OutroRpsDaNota(nota, enviado), c.outro);
  }
}

// The issuer a national key or a DPS id holds is the note's issuer too: another one there is
// another issuer's note, even where the note's own elements name none (a city's own API).
TEST(OutroRpsDaNota, TheIssuerInsideTheKeyOrTheDpsIdIsTheNotesToo) {
  TRpsEnviado enviado;
  enviado.Numero = "321";
  enviado.Serie = "1";
  enviado.CnpjCpf = "11222333000181";
  const std::string chave = "3139607" "1" "2" "11222333000181" "0000000000004" "2701" "000000001" "7";
  const std::string outraChave = "3139607" "1" "2" "11444777000161" "0000000000004" "2701" "000000001" "7";
  const std::string dps = "DPS" "3139607" "2" "11222333000181" "00001" "000000000000321";
  const std::string outroDps = "DPS" "3139607" "2" "11444777000161" "00001" "000000000000321";
  struct Caso {
    const char* nome;
    std::string chave, dps;
    TtpEmit emitente;
    std::string outro;
  } casos[] = {
      {"the issuer sent in both", chave, dps, TtpEmit::tePrestador, ""},
      {"another in the key", outraChave, dps, TtpEmit::tePrestador, "RPS 321, série 1, tipo 1 do prestador 11444777000161"},
      {"another in the DPS id", chave, outroDps, TtpEmit::tePrestador, "RPS 321, série 1, tipo 1 do prestador 11444777000161"},
      {"a taker's DPS holds the taker", outraChave, outroDps, TtpEmit::teTomador, ""},
      {"a short Id holds no issuer", "1", "", TtpEmit::tePrestador, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe nota;
    nota.IdentificacaoRps.Numero = "321";
    nota.IdentificacaoRps.Serie = "1";
    nota.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    nota.infNFSe.ID = c.chave;
    nota.InfID.ID = c.dps;
    nota.tpEmit = c.emitente;
    EXPECT_EQ(OutroRpsDaNota(nota, enviado), c.outro);
  }
  // A CPF is held after three zeros.
  TRpsEnviado porCpf = enviado;
  porCpf.CnpjCpf = "12345678909";
  TNFSe nota;
  nota.IdentificacaoRps.Numero = "321";
  nota.infNFSe.ID = "3139607" "1" "1" "00012345678909" "0000000000004" "2701" "000000001" "7";
  EXPECT_EQ(OutroRpsDaNota(nota, porCpf), "");
  nota.infNFSe.ID = "3139607" "1" "1" "00098765432100" "0000000000004" "2701" "000000001" "7";
  EXPECT_NE(OutroRpsDaNota(nota, porCpf).find("do prestador 98765432100"), std::string::npos);
}

// The RPS file of a note the city issued is the shop's record of what was sent for it: a later send
// of that RPS (a repeat the city refuses) is saved beside it and the note names the file it left
// alone; the RPS of a send never issued is replaced by the next send, as before. The emission marks
// the file whether the issued note is the note sent or a note the reader kept apart from it.
TEST_F(NotasNFSe, AnIssuedNotesRpsFileIsNeverReplacedByALaterSendOfThatRps) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  provedor->ConfigGeral().FormatoArqRecibo = TFormatoArq::tfaXml;
  provedor->ConfigGeral().FormatoArqNota = TFormatoArq::tfaXml;
  struct Caso {
    const char* oque;
    bool emitida;   // the city issued the first send
    bool separada;  // the reply's note kept as a note of its own, after the RPS sent
  } casos[] = {
      {"issued, the note sent filled in", true, false},
      {"issued, the reply's note kept apart", true, true},
      {"refused", false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oque);
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathRPS());
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathNFSe());
    const auto enviar = [&](const std::string& texto) -> TNotaFiscal& {
      nfse.NotasFiscais().Clear();
      TNotaFiscal& nota = NovaNota("5001");
      nfse.DefinirRpsEnviados({RpsEnviadoDaNota(nota.NFSe(), "12345678000195", "")});
      nota.XmlRps = "<Rps><Numero>5001</Numero><Discriminacao>" + texto + "</Discriminacao></Rps>";
      provedor->GravarArquivoRps(nota);
      return nota;
    };
    TNotaFiscal& primeira = enviar("primeiro envio");
    const std::string arquivo = primeira.NomeArqRps;
    ASSERT_TRUE(fs::exists(arquivo));
    if (c.emitida) {
      TNotaFiscal& emitida = c.separada ? NovaNota("5001") : primeira;
      emitida.SetXmlNfse(CompNfseDeTeste("1", "5001"));
      provedor->GravarArquivoNfse(emitida);
      ASSERT_TRUE(emitida.Confirmada);
    }
    const std::string bytes = ReadFileBytes(arquivo);

    TNotaFiscal& repetida = enviar("segundo envio");
    if (c.emitida) {
      EXPECT_EQ(ReadFileBytes(arquivo), bytes);
      EXPECT_EQ(fs::path(repetida.NomeArqRps).filename(), "12345678000195-5001-1-reenvio-2-rps.xml");
      EXPECT_EQ(repetida.NomeArqRpsDeNotaEmitida, arquivo);
      EXPECT_NE(ReadFileBytes(repetida.NomeArqRps).find("segundo envio"), std::string::npos);
      // Refused again: the beside file is taken again, the issued one still left alone.
      TNotaFiscal& terceira = enviar("terceiro envio");
      EXPECT_EQ(fs::path(terceira.NomeArqRps).filename(), "12345678000195-5001-1-reenvio-2-rps.xml");
      EXPECT_NE(ReadFileBytes(terceira.NomeArqRps).find("terceiro envio"), std::string::npos);
      EXPECT_EQ(ReadFileBytes(arquivo), bytes);
    } else {
      EXPECT_EQ(repetida.NomeArqRps, arquivo);
      EXPECT_TRUE(repetida.NomeArqRpsDeNotaEmitida.empty());
      EXPECT_NE(ReadFileBytes(arquivo).find("segundo envio"), std::string::npos);
    }
  }
  nfse.EsquecerRpsEnviados();
}

TEST_F(NotasNFSe, TheRpsSaverWritesInTheReceiptFormatOnlyWithSavingOn) {
  struct Caso {
    bool salvar;
    TFormatoArq formato;
    const char* extensao;
    bool existe;
  } casos[] = {
      {true, TFormatoArq::tfaXml, ".xml", true},
      {true, TFormatoArq::tfaTxt, ".txt", true},
      {false, TFormatoArq::tfaXml, ".xml", false},
  };
  for (const Caso& c : casos) {
    TNotaFiscal& nota = NovaNota("3");
    nota.GerarXML();
    nota.XmlRps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nota.XmlRps;
    nfse.Configuracoes().Arquivos().Salvar = c.salvar;
    provedor->ConfigGeral().FormatoArqRecibo = c.formato;
    fs::remove_all(nfse.Configuracoes().Arquivos().GetPathRPS());
    provedor->GravarArquivoRps(nota);
    if (!c.existe) {
      EXPECT_TRUE(nota.NomeArqRps.empty());
      continue;
    }
    EXPECT_EQ(fs::path(nota.NomeArqRps).filename(), std::string("12345678000195-3-1-rps") + c.extensao);
    ASSERT_TRUE(fs::exists(nota.NomeArqRps));
    EXPECT_EQ(ReadFileBytes(nota.NomeArqRps).find("<?xml") == 0, c.formato == TFormatoArq::tfaXml);
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
