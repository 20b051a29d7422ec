// nfe/events/nfe_env_evento_formas_test.cpp — the XML, INI and JSON forms of an event request.
#include <gtest/gtest.h>

#include "dfe/xml/xml_base.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/events/nfe_evento_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfe {
namespace {

using namespace teste;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::WithTimeZone;

std::string Primeiro(const std::string& xml, const std::string& tag) {
  const std::vector<std::string> achados = Elementos(xml, tag);
  return achados.empty() ? std::string() : achados[0];
}

// ---- XML ----------------------------------------------------------------------------------

// A request written, read back and written again gives the same event, item numbers included.
TEST(TEventoNFeXml, WrittenReadAndWrittenAgainGivesTheSameEvent) {
  std::vector<std::pair<TOrvoTipoEvento, int>> casos;
  for (TOrvoTipoEvento tipo : TiposComDetalhe()) casos.emplace_back(tipo, 55);
  casos.emplace_back(teEPECNFe, 65);
  for (auto [tipo, modelo] : casos) {
    TEventoNFe original;
    original.Versao = "1.00";
    PreencherEvento(original.Evento.New()->InfEvento, tipo, modelo);
    original.GerarXml();

    TEventoNFe copia;
    copia.Versao = "1.00";
    EXPECT_TRUE(copia.LerXMLFromString(original.XmlEnvio)) << original.XmlEnvio;
    ASSERT_EQ(copia.Evento.Count(), 1);
    EXPECT_EQ(copia.Evento.Items(0)->XML, original.XmlEnvio);
    copia.GerarXml();
    EXPECT_EQ(Primeiro(copia.XmlEnvio, "infEvento"), Primeiro(original.XmlEnvio, "infEvento"))
        << original.Evento.Items(0)->InfEvento.TipoEvento() << " modelo " << modelo;
  }
}

// The date-times of an event read from XML (dhEvento and those of the detail) keep the offset
// they were written with, whatever zone the host is set to; an event made here is stamped with
// the host's zone (the default time-zone setting).
TEST(TEventoNFeXml, DateTimesKeepTheirOffsetWhateverTheHostZone) {
  struct Zona {
    const char* tz;
    const char* fusoDoSistema;
  };
  const Zona zonas[] = {{"America/Sao_Paulo", "-03:00"}, {"UTC", "+00:00"}, {"America/Manaus", "-04:00"}};
  const std::string fusosLidos[] = {"-03:00", "-04:00", "-05:00", "+00:00"};
  // Every type, written where the state and the host agree on -03:00; the offsets of the text
  // are then changed to the one under test.
  std::vector<std::string> escritos;
  WithTimeZone("America/Sao_Paulo", [&] {
    for (TOrvoTipoEvento tipo : TiposComDetalhe()) {
      TEventoNFe original;
      original.Versao = "1.00";
      PreencherEvento(original.Evento.New()->InfEvento, tipo);
      original.GerarXml();
      escritos.push_back(original.XmlEnvio);
    }
  });
  for (const Zona& zona : zonas) {
    WithTimeZone(zona.tz, [&] {
      for (const std::string& fuso : fusosLidos) {
        for (std::string xml : escritos) {
          for (size_t p = xml.find("-03:00<"); p != std::string::npos; p = xml.find("-03:00<", p + 1))
            xml.replace(p, 6, fuso);
          const std::string esperado = Primeiro(xml, "infEvento");
          SCOPED_TRACE(std::string(zona.tz) + " " + fuso + " " + esperado);
          TEventoNFe copia;
          copia.Versao = "1.00";
          ASSERT_TRUE(copia.LerXMLFromString(xml));
          copia.GerarXml();
          EXPECT_EQ(Primeiro(copia.XmlEnvio, "infEvento"), esperado);
        }
      }
      SCOPED_TRACE(std::string(zona.tz) + " evento novo");
      for (TOrvoTipoEvento tipo : {teEPECNFe, teComprEntregaNFe, teInsucessoEntregaNFe}) {
        TEventoNFe novo;
        novo.Versao = "1.00";
        PreencherEvento(novo.Evento.New()->InfEvento, tipo);
        novo.GerarXml();
        const std::string f = zona.fusoDoSistema;
        EXPECT_NE(novo.XmlEnvio.find("<dhEvento>2025-03-07T14:05:09" + f + "</dhEvento>"), std::string::npos)
            << novo.XmlEnvio;
        EXPECT_NE(novo.XmlEnvio.find("2025-03-06T10:00:00" + f + "</"), std::string::npos) << novo.XmlEnvio;
      }
    });
  }
}

TEST(TEventoNFeXml, ProcessedEventAndRepeatedReads) {
  TEventoNFe original;
  original.Versao = "1.00";
  TInfEvento& e = original.Evento.New()->InfEvento;
  PreencherEvento(e, teCancelamento);
  e.SetcOrgao(0);
  original.GerarXml();
  // Without cOrgao the event takes the state of its key.
  std::string evento = Primeiro(original.XmlEnvio, "evento");
  evento.erase(evento.find("<cOrgao>"), std::string("<cOrgao>35</cOrgao>").size());
  const std::string proc = "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" + evento +
                           "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat>"
                           "<nProt>135250000000009</nProt><chNFePend>" +
                           Chave() + "</chNFePend></infEvento></retEvento></procEventoNFe>";
  TEventoNFe lote;
  lote.idLote = 7;
  lote.Versao = "9.99";
  EXPECT_TRUE(lote.LerXMLFromString(proc));
  EXPECT_TRUE(lote.LerXMLFromString(proc));
  ASSERT_EQ(lote.Evento.Count(), 2);
  const TInfEventoCollectionItem& item = *lote.Evento.Items(1);
  EXPECT_EQ(item.InfEvento.cOrgao(), 35);
  EXPECT_EQ(item.InfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_EQ(item.RetInfEvento.nProt, "135250000000009");
  EXPECT_EQ(item.RetInfEvento.chNFePend.Count(), 0);
  EXPECT_EQ(item.signature.URI, "");
  EXPECT_EQ(lote.idLote, 7);
  EXPECT_EQ(lote.Versao, "9.99");

  EXPECT_FALSE(lote.LerXMLFromString("<evento>"));
  EXPECT_EQ(lote.Evento.Count(), 3);
  EXPECT_EQ(lote.Evento.Items(2)->XML, "<evento>");

  // From a file, whose lines are joined again.
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "evento.xml", "\xEF\xBB\xBF" + evento);
  EXPECT_TRUE(lote.LerXML((dir / "evento.xml").string()));
  ASSERT_EQ(lote.Evento.Count(), 4);
  EXPECT_EQ(lote.Evento.Items(3)->InfEvento.detEvento.nProt, "135250000012345");
  EXPECT_THROW(lote.LerXML((dir / "nao-existe.xml").string()), rtl::EFOpenError);
}

// The signed requests of another system read without error, and re-signing their content with
// their key gives their signature bytes; the writer gives back the same signed content, its
// dhEvento with the offset it was read with, whatever zone the host is set to.
TEST(TEventoNFeXml, SignedRequestsOfAnotherSystem) {
  const auto pasta = SharedDataDir() / "signing-vectors" / "nfephp-testcert";
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("nfephp");
  const std::string pfx = ReadFileBytes(pasta / "novo_test_certificate.pfx");
  for (const char* zona : {"America/Sao_Paulo", "UTC", "America/Manaus"}) {
    SCOPED_TRACE(zona);
    WithTimeZone(zona, [&] {
      int lidos = 0;
      for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
        if (entrada.path().extension() != ".xml") continue;
        ++lidos;
        const std::string nome = entrada.path().filename().string();
        const std::string envEvento = Primeiro(ReadFileBytes(entrada.path()), "envEvento");
        TEventoNFe lote;
        ASSERT_TRUE(lote.LerXMLFromString(envEvento)) << nome;
        ASSERT_EQ(lote.Evento.Count(), 1);
        // The signature lies inside evento, below the root, where the reader does not look.
        EXPECT_EQ(lote.Evento.Items(0)->signature.URI, "") << nome;
        dfe::TOrvoXmlDocument arquivo;
        arquivo.LoadFromXml(envEvento);
        dfe::TSignature lida;
        dfe::LerAssinaturaXml(arquivo.Root()->Childrens().FindAnyNs("evento")->Childrens().FindAnyNs("Signature"),
                              lida);
        EXPECT_EQ(lida.URI, "#" + lote.Evento.Items(0)->InfEvento.id) << nome;

        // The event's own content, its signature taken away, signed again.
        std::string evento = Primeiro(envEvento, "evento");
        evento.erase(evento.find("<Signature"), evento.find("</Signature>") + 12 - evento.find("<Signature"));
        ssl.SetDadosPFX(pfx);
        dfe::TOrvoXmlDocument assinado;
        assinado.LoadFromXml(ssl.Assinar(evento, "evento", "infEvento"));
        dfe::TSignature nova;
        dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nova);
        EXPECT_EQ(nova.DigestValue, lida.DigestValue) << nome;
        EXPECT_EQ(nova.SignatureValue, lida.SignatureValue) << nome;
        EXPECT_EQ(nova.X509Certificate, lida.X509Certificate) << nome;

        // The extension request writes its quantities with decimals the other system leaves out;
        // every other request is written back byte for byte, signature included.
        if (lote.Evento.Items(0)->InfEvento.tpEvento == tePedProrrog1) continue;
        lote.Versao = "1.00";
        lote.GerarXml();
        EXPECT_EQ(Primeiro(lote.XmlEnvio, "infEvento"), Primeiro(envEvento, "infEvento")) << nome;
        ssl.SetDadosPFX(pfx);
        assinado.LoadFromXml(ssl.Assinar(Primeiro(lote.XmlEnvio, "evento"), "evento", "infEvento"));
        dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nova);
        EXPECT_EQ(nova.SignatureValue, lida.SignatureValue) << nome;
      }
      EXPECT_EQ(lidos, 5);
    });
  }
}

// ---- INI ----------------------------------------------------------------------------------

TEST(TEventoNFeIni, SectionsDefaultsAndTheCorrectionLetterFlag) {
  const std::string chave = Chave();
  const std::string ini = "[CCE]\nidLote=15\n"
                          "[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110111\nxCorrecao=Corrigir o endereco\n"
                          "dhEvento=07/03/2025 14:05:09\ncOrgao=35\n"
                          "[EVENTO001]\nchNFe=outra\n"
                          "[EVENTO003]\nchNFe=" + chave + "\n";
  TEventoNFe lote;
  lote.Versao = "1.00";
  PreencherEvento(lote.Evento.New()->InfEvento, teCancelamento);
  ASSERT_TRUE(lote.LerFromIni(ini, true));
  EXPECT_EQ(lote.idLote, 15);
  EXPECT_EQ(lote.Versao, "1.00");
  ASSERT_EQ(lote.Evento.Count(), 1);  // the first of two equal sections; the gap ends the list
  const TInfEvento& e = lote.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.chNFe, chave);
  EXPECT_EQ(e.tpEvento, teCCe);
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.versaoEvento, "1.00");
  EXPECT_EQ(e.detEvento.verAplic, "1.0");
  EXPECT_EQ(e.detEvento.xCorrecao, "Corrigir o endereco");
  EXPECT_EQ(e.detEvento.xCondUso(), kCondicoesDeUsoCCe);

  // Without the flag the type is read, and a code outside the table is no type at all.
  ASSERT_TRUE(lote.LerFromIni(ini, false));
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.tpEvento, teCancelamento);
  ASSERT_TRUE(lote.LerFromIni("[EVENTO]\nidLote=\n[EVENTO001]\nchNFe=" + chave + "\ntpEvento=999\n", false));
  EXPECT_EQ(lote.idLote, 0);
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.tpEvento, teNaoMapeado);
  ASSERT_TRUE(lote.LerFromIni("[EVENTO001]\nchNFe=\ntpEvento=110111\n", false));
  EXPECT_EQ(lote.Evento.Count(), 0);
}

TEST(TEventoNFeIni, ItemsAndDecimalCommas) {
  const std::string chave = Chave();
  const std::string ini =
      "[EVENTO001]\nchNFe=" + chave + "\ntpEvento=111500\nnProt=135250000012345\nnSeqEvento=2\n"
      "[itemPedido001]\nnumItem=3\nqtdeItem=2,5\n[itemPedido002]\nnumItem=4\nqtdeItem=FIM\n"
      "[EVENTO002]\nchNFe=" + chave + "\ntpEvento=110192\ndhTentativaEntrega=06/03/2025 10:00:00\n"
      "latGPS=-23,5\n"
      "[EVENTO003]\nchNFe=" + chave + "\ntpEvento=110192\ncOrgaoAutor=35\n"
      "[EVENTO004]\nchNFe=" + chave + "\ntpEvento=110140\ntpNF=0\nvNF=1.500,50\nvICMS=270,09\n"
      "[DEST]\nDestUF=SP\nDestCNPJCPF=11144477735\n"
      "[EVENTO005]\nchNFe=" + chave + "\ntpEvento=211110\n"
      "[gCredPres001]\nnItem=5\nvBC=100,5\n[gCBS001]\ncCredPres=01\npCredPres=1,5\nvCredPres=1,51\n"
      "[gCredPres002]\nnItem=FIM\n"
      "[EVENTO006]\nchNFe=" + chave + "\ntpEvento=112120\n"
      "[gConsumo001]\nnItem=4\nvIBS=10,5\nvCBS=20,25\n[gControleEstoque001]\nqtde=3,125\nunidade=UN\n"
      "[EVENTO007]\nchNFe=" + chave + "\ntpEvento=212110\nindAceitacao=1\n";
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromIni(ini, false));
  ASSERT_EQ(lote.Evento.Count(), 7);

  const TDetEvento& pedido = lote.Evento.Items(0)->InfEvento.detEvento;
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.nSeqEvento, 2);
  ASSERT_EQ(pedido.itemPedido.Count(), 1);
  EXPECT_EQ(pedido.itemPedido.Items(0)->numItem, 3);
  EXPECT_EQ(pedido.itemPedido.Items(0)->qtdeItem, rtl::Currency(2.5));

  // Failed deliveries take the national organ unless the section names one.
  const TDetEvento& insucesso = lote.Evento.Items(1)->InfEvento.detEvento;
  EXPECT_EQ(insucesso.cOrgaoAutor, 92);
  EXPECT_EQ(insucesso.nTentativa, 1);
  EXPECT_EQ(insucesso.tpMotivo, TtpMotivo::tmNaoEncontrado);
  EXPECT_DOUBLE_EQ(insucesso.latGPS, -23.5);
  EXPECT_EQ(lote.Evento.Items(2)->InfEvento.detEvento.cOrgaoAutor, 35);

  const TDetEvento& epec = lote.Evento.Items(3)->InfEvento.detEvento;
  EXPECT_EQ(epec.tpNF, TTipoNFe::tnEntrada);
  EXPECT_EQ(epec.vNF, rtl::Currency(1500.5));
  EXPECT_EQ(epec.vICMS, rtl::Currency(270.09));
  EXPECT_EQ(epec.dest.CNPJCPF, "11144477735");
  EXPECT_EQ(epec.tpAutor, TqzdTipoAutor::taEmpresaEmitente);

  const TgCredPresCollection& credito = lote.Evento.Items(4)->InfEvento.detEvento.gCredPres;
  ASSERT_EQ(credito.Count(), 1);
  EXPECT_EQ(credito.Items(0)->nItem, 5);
  EXPECT_DOUBLE_EQ(credito.Items(0)->vBC, 100.5);
  EXPECT_EQ(credito.Items(0)->gIBS.cCredPres, TcCredPres::cpNenhum);
  EXPECT_EQ(credito.Items(0)->gCBS.cCredPres, TcCredPres::cp01);
  EXPECT_DOUBLE_EQ(credito.Items(0)->gCBS.vCredPres, 1.51);

  const TDetEvento& zfm = lote.Evento.Items(5)->InfEvento.detEvento;
  ASSERT_EQ(zfm.gConsumoZFM.Count(), 1);
  EXPECT_EQ(zfm.gConsumo.Count(), 0);
  EXPECT_EQ(zfm.gConsumoZFM.Items(0)->nItem, 4);
  EXPECT_DOUBLE_EQ(zfm.gConsumoZFM.Items(0)->gControleEstoque.qtde, 3.125);
  EXPECT_EQ(zfm.gConsumoZFM.Items(0)->gControleEstoque.unidade, "UN");

  const TDetEvento& sucessao = lote.Evento.Items(6)->InfEvento.detEvento;
  EXPECT_EQ(sucessao.tpAutor, TqzdTipoAutor::taEmpresaSucessora);
  EXPECT_EQ(sucessao.indAceitacao, dfe::TIndAceitacao::iaAceite);
}

TEST(TEventoNFeIni, BadInputRaisesAndKeepsWhatWasRead) {
  const std::string chave = Chave();
  struct {
    std::string ini;
    std::string mensagem;
    int eventos;
  } casos[] = {
      {"<EVENTO001 chNFe=\"1\"/>", "String INI informada não é válida.", 0},
      {"/tmp/nao-existe.ini", "Arquivo: /tmp/nao-existe.ini não encontrado.", 0},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110111\n[EVENTO002]\nchNFe=" + chave +
           "\ntpEvento=212120\n",
       "Valor string inválido para TIndAceitacao: ", 2},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=211110\n[gCredPres001]\nnItem=1\n[gIBS001]\ncCredPres=14\n",
       "Valor string inválido para TcCredPres: 14", 1},
      // A value that does not read is refused naming its section and key, never a default.
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=111500\n[itemPedido001]\nqtdeItem=2x\n",
       "[itemPedido001] qtdeItem=\"2x\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=111500\n[itemPedido001]\nnumItem=três\nqtdeItem=1\n",
       "[itemPedido001] numItem=\"três\": não é um número inteiro", 1},
      {"[EVENTO]\nidLote=abc\n", "[EVENTO] idLote=\"abc\": não é um número inteiro", 0},
      {"[CCE]\nidLote=1.5\n", "[CCE] idLote=\"1.5\": não é um número inteiro", 0},
      {"[EVENTO]\nidLote=+-5\n", "[EVENTO] idLote=\"+-5\": não é um número inteiro", 0},  // one sign only
      {"[EVENTO]\nidLote=0x1F\n", "[EVENTO] idLote=\"0x1F\": não é um número inteiro", 0},
      {"[EVENTO001]\nchNFe=" + chave + "\ncOrgao=SP\n", "[EVENTO001] cOrgao=\"SP\": não é um número inteiro", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ncOrgao=$23\n", "[EVENTO001] cOrgao=\"$23\": não é um número inteiro", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\nnSeqEvento=2o\n", "[EVENTO001] nSeqEvento=\"2o\": não é um número inteiro", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ndhEvento=ontem\n", "[EVENTO001] dhEvento=\"ontem\": não é uma data válida", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110140\nvNF=abc\n", "[EVENTO001] vNF=\"abc\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110192\nnTentativa=x\n",
       "[EVENTO001] nTentativa=\"x\": não é um número inteiro", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110192\nlatGPS=-23,5S\n",
       "[EVENTO001] latGPS=\"-23,5S\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=211110\n[gCredPres001]\nnItem=1\nvBC=cem\n",
       "[gCredPres001] vBC=\"cem\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=211110\n[gCredPres001]\nnItem=um\n",
       "[gCredPres001] nItem=\"um\": não é um número inteiro", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=112120\n[gConsumo001]\nnItem=1\nvIBS=1O\n",
       "[gConsumo001] vIBS=\"1O\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=112120\n[gConsumo001]\nnItem=1\n[gControleEstoque001]\nqtde=3 UN\n",
       "[gControleEstoque001] qtde=\"3 UN\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110750\n[detPag001]\nvPag=10,0x\n",
       "[detPag001] vPag=\"10,0x\": não é um número", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110750\n[detPag001]\nvPag=10\ndPag=32/01/2025\n",
       "[detPag001] dPag=\"32/01/2025\": não é uma data válida", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=112150\ndPrevEntrega=amanhã\n",
       "[EVENTO001] dPrevEntrega=\"amanhã\": não é uma data válida", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=cancelamento\n",
       "[EVENTO001] tpEvento=\"cancelamento\": não é um código da tabela", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110140\ntpAutor=7\n",
       "[EVENTO001] tpAutor=\"7\": não é um código da tabela", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110140\ntpNF=S\n", "[EVENTO001] tpNF=\"S\": não é um código da tabela", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110192\ntpMotivo=9\n",
       "[EVENTO001] tpMotivo=\"9\": não é um código da tabela", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110750\n[detPag001]\nvPag=10\ntPag=zz\n",
       "[detPag001] tPag=\"zz\": não é um código da tabela", 1},
      {"[EVENTO001]\nchNFe=" + chave + "\ntpEvento=110750\n[detPag001]\nvPag=10\ntBand=xx\n",
       "[detPag001] tBand=\"xx\": não é um código da tabela", 1},
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    EXPECT_EQ(ExceptionMessage([&] { lote.LerFromIni(c.ini, false); }), c.mensagem) << c.ini;
    EXPECT_EQ(lote.Evento.Count(), c.eventos) << c.ini;
  }
}

// ---- JSON ---------------------------------------------------------------------------------

TEST(TEventoNFeJson, ErrorTexts) {
  struct {
    const char* json;
    const char* mensagem;
  } casos[] = {
      {"envEvento", "String JSON informada não é válida"},
      {"{\"envEvento\": }", "Objeto JSON incorreto ou inválido"},
      {"[1, 2]", "Objeto JSON incorreto ou inválido"},
      {"{\"outro\": {}}", "Objeto JSON incorreto. Chave \"envEvento\" não encontrada"},
      {"{\"envEvento\": {\"idLote\": 3}}", "Objeto JSON incorreto. Chave \"evento\" não encontrada"},
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    lote.Evento.New();
    EXPECT_EQ(ExceptionMessage([&] { lote.LerFromJSON(c.json); }), c.mensagem) << c.json;
    EXPECT_EQ(lote.Evento.Count(), 1) << c.json;
  }
}

TEST(TEventoNFeJson, EventsOfTheArray) {
  const std::string chave = Chave();
  const std::string json =
      "{\"envEvento\": {\"idLote\": \"15\", \"evento\": ["
      "{\"versao\": \"1.00\", \"infEvento\": {\"cOrgao\": 35, \"CNPJ\": \"11222333000181\", \"chNFe\": \"" + chave +
      "\", \"dhEvento\": \"2025-03-07T14:05:09-03:00\", \"tpEvento\": \"110140\", \"versaoEvento\": \"  \","
      "\"detEvento\": {\"versao\": \"1.00\", \"cOrgaoAutor\": 35, \"tpAutor\": \"1\", \"verAplic\": \"1\","
      "\"dhEmi\": \"2025-03-06T10:00:00-03:00\", \"tpNF\": \"1\", \"IE\": \"110042490114\","
      "\"dest\": {\"UF\": \"SP\", \"CNPJCPF\": \"11144477735\", \"vNF\": 100.5, \"vICMS\": 18, \"vST\": 2}}}},"
      "{\"versao\": \"1.00\"},"
      "{\"versao\": \"\", \"infEvento\": {\"chNFe\": \"" + chave + "\", \"tpEvento\": \"211120\", \"nSeqEvento\": 3,"
      "\"detEvento\": {\"tpAutor\": \"2\", \"gConsumo\": [{\"nItem\": 7, \"vIBS\": 1.5, "
      "\"DFeReferenciado\": {\"nItem\": 2, \"chaveAcesso\": \"" + chave + "\"}},"
      "{\"nItem\": 8, \"gControleEstoque\": {\"qConsumo\": 2, \"uConsumo\": \"UN\"},"
      "\"DFeReferenciado\": {\"nItem\": 3, \"chaveAcesso\": \"" + chave + "\"}}]}}}]}}";
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromJSON(json));
  EXPECT_EQ(lote.idLote, 15);
  EXPECT_EQ(lote.Versao, "");  // the last element's
  ASSERT_EQ(lote.Evento.Count(), 2);

  const TInfEvento& epec = lote.Evento.Items(0)->InfEvento;
  EXPECT_EQ(epec.tpEvento, teEPECNFe);
  EXPECT_EQ(epec.nSeqEvento, 1);
  EXPECT_EQ(epec.versaoEvento, "1.00");
  EXPECT_EQ(epec.dhEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(epec.detEvento.versao, "1.00");
  EXPECT_EQ(epec.detEvento.vNF, rtl::Currency(100.5));
  EXPECT_EQ(epec.detEvento.vICMS, rtl::Currency(18));
  EXPECT_EQ(epec.detEvento.vST, rtl::Currency(2));
  EXPECT_EQ(epec.detEvento.dest.CNPJCPF, "11144477735");

  const TInfEvento& consumo = lote.Evento.Items(1)->InfEvento;
  EXPECT_EQ(consumo.nSeqEvento, 3);
  EXPECT_EQ(consumo.detEvento.tpAutor, TqzdTipoAutor::taEmpresaDestinataria);
  ASSERT_EQ(consumo.detEvento.gConsumo.Count(), 2);
  // The referenced document is read only along with the stock control.
  const TgConsumoCollectionItem& sem = *consumo.detEvento.gConsumo.Items(0);
  EXPECT_EQ(sem.nItem, 7);
  EXPECT_DOUBLE_EQ(sem.vIBS, 1.5);
  EXPECT_EQ(sem.DFeReferenciado.chaveAcesso, "");
  const TgConsumoCollectionItem& com = *consumo.detEvento.gConsumo.Items(1);
  EXPECT_EQ(com.gControleEstoque.uConsumo, "UN");
  EXPECT_EQ(com.DFeReferenciado.nItem, 3);

  // The EPEC totals of the detail itself leave those of dest aside.
  const std::string direto =
      "{\"envEvento\": {\"evento\": [{\"versao\": \"1.00\", \"infEvento\": {\"chNFe\": \"" + chave +
      "\", \"tpEvento\": \"110140\", \"detEvento\": {\"vNF\": 100.5, \"dest\": {\"vNF\": 1, \"vICMS\": 1, "
      "\"vST\": 2}}}}]}}";
  ASSERT_TRUE(lote.LerFromJSON(direto));
  EXPECT_EQ(lote.Versao, "1.00");
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.detEvento.vNF, rtl::Currency(100.5));
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.detEvento.vST, rtl::Currency());
}

TEST(TEventoNFeJson, RaisingConversions) {
  const auto json = [](const std::string& tpEvento, const std::string& detalhe) {
    return "{\"envEvento\": {\"evento\": [{\"infEvento\": {\"chNFe\": \"" + Chave() + "\", \"tpEvento\": \"" +
           tpEvento + "\", \"detEvento\": {" + detalhe + "}}}]}}";
  };
  struct {
    std::string json;
    std::string mensagem;
  } casos[] = {
      {json("211128", "\"tpAutor\": \"2\""), "Valor string inválido para TIndAceitacao: "},
      {json("211110", "\"gCredPres\": [{\"nItem\": 1, \"gIBS\": {\"cCredPres\": \"1\"}}]"),
       "Valor string inválido para TcCredPres: 1"},
      {json("110750", "\"detPag\": [{\"indPag\": \"7\"}]"), "Valor string inválido para TqzdIndicadorPagamento: 7"},
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    EXPECT_EQ(ExceptionMessage([&] { lote.LerFromJSON(c.json); }), c.mensagem) << c.json;
    EXPECT_EQ(lote.Evento.Count(), 1);
  }
}

// The batch number, the sequence and the event type are read as written or refused naming the
// member: never batch 0, sequence 1 or the table's first event in place of a text that is none.
TEST(TEventoNFeJson, NumbersAndTheTypeThatAreNoneAreRefused) {
  const auto json = [](const std::string& lote, const std::string& infEvento) {
    return "{\"envEvento\": {" + lote + "\"evento\": [{\"infEvento\": {\"chNFe\": \"" + Chave() + "\", " + infEvento +
           "}}]}}";
  };
  struct {
    std::string json;
    const char* mensagem;
  } casos[] = {
      {json("\"idLote\": \"1S\", ", "\"tpEvento\": \"110111\""), "Campo idLote com conteúdo inválido: \"1S\""},
      {json("", "\"tpEvento\": \"110111\", \"nSeqEvento\": \"dois\""),
       "Campo nSeqEvento com conteúdo inválido: \"dois\""},
      {json("", "\"tpEvento\": \"110111\", \"nSeqEvento\": \"2.5\""), "Campo nSeqEvento com conteúdo inválido: \"2.5\""},
      {json("", "\"tpEvento\": \"cancelamento\""), "Campo tpEvento com conteúdo inválido: \"cancelamento\""},
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    EXPECT_EQ(ExceptionMessage([&] { lote.LerFromJSON(c.json); }), c.mensagem) << c.json;
  }

  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromJSON(json("\"idLote\": \" \", ", "\"tpEvento\": \"999999\", \"nSeqEvento\": \"\"")));
  EXPECT_EQ(lote.idLote, 0);
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.tpEvento, teNaoMapeado);
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.nSeqEvento, 1);
  ASSERT_TRUE(lote.LerFromJSON(json("\"idLote\": 42, ", "\"tpEvento\": \" 110111 \", \"nSeqEvento\": 3")));
  EXPECT_EQ(lote.idLote, 42);
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(lote.Evento.Items(0)->InfEvento.nSeqEvento, 3);
}

}  // namespace
}  // namespace orvo::nfe
