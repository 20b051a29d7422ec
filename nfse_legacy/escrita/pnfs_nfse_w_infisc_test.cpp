#include "nfse_legacy/escrita/pnfs_nfse_w_infisc.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult InfiscContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

::testing::AssertionResult InfiscSem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) == std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" unexpected in " << xml;
}

// The text of an element group of the written XML, from its start tag to its end tag ("" when
// it is absent), so a check can look inside one group only.
std::string InfiscGrupo(const std::string& xml, const std::string& grupo, size_t desde = 0) {
  const size_t inicio = xml.find("<" + grupo + ">", desde);
  if (inicio == std::string::npos) return "";
  const std::string fim = "</" + grupo + ">";
  const size_t final = xml.find(fim, inicio);
  return final == std::string::npos ? "" : xml.substr(inicio, final + fim.size() - inicio);
}

constexpr const char* kInfiscEsquemaV100 = "NFSe-Infisc-v1.xsd";
constexpr const char* kInfiscEsquemaV11 = "nfse-parobe-v1-1.xsd";
constexpr const char* kInfiscChave = "430860711222333000181980010000123456789";

// A note, its facade and the Infisc writer as the note list sets them up. The issuer is in
// Garibaldi (4308607, whose 1.1 notes carry no environment codes), the taker in Curitiba, the tax
// due in Curitiba; two items whose federal retentions fit the element order of both schemas.
struct TEscritaInfisc {
  TNFSe nota;
  TNFSeW facade{&nota};

  explicit TEscritaInfisc(TVersaoNFSe versao = ve100) {
    nota.Numero = "1501";
    nota.SeriePrestacao = "S";
    nota.ModeloNFSe = "98";
    nota.ChaveNFSe = kInfiscChave;
    nota.DataEmissao = rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0);
    nota.NaturezaOperacao = no1;
    nota.RegimeEspecialTributacao = retLucroPresumido;
    nota.OptanteSimplesNacional = snNao;
    nota.OutrasInformacoes = "Pedido 77";

    nota.Prestador.Cnpj = "11222333000181";
    nota.Prestador.InscricaoMunicipal = "4455";
    nota.Prestador.InscricaoEstadual = "0961234567";
    TDadosPrestador& p = nota.PrestadorServico;
    p.RazaoSocial = "Clinica Sul Ltda";
    p.NomeFantasia = "Clinica Sul";
    p.Endereco.Endereco = "Rua Um";
    p.Endereco.Numero = "5";
    p.Endereco.Complemento = "Sala 3";
    p.Endereco.Bairro = "Centro";
    p.Endereco.CodigoMunicipio = "4308607";
    p.Endereco.UF = "RS";
    p.Endereco.CEP = "95720000";
    p.Endereco.CodigoPais = 1058;
    p.Endereco.xPais = "Brasil";
    p.Contato.Telefone = "5433334444";
    p.Contato.Email = "sul@exemplo.com.br";

    TDadosTomador& t = nota.Tomador;
    t.IdentificacaoTomador.CpfCnpj = "11444777000161";
    t.IdentificacaoTomador.InscricaoMunicipal = "778";
    t.IdentificacaoTomador.InscricaoEstadual = "123";
    t.RazaoSocial = "Loja Norte";
    t.Endereco.Endereco = "Rua Dois";
    t.Endereco.Numero = "9";
    t.Endereco.Complemento = "Fundos";
    t.Endereco.Bairro = "Praia";
    t.Endereco.CodigoMunicipio = "4106902";
    t.Endereco.UF = "PR";
    t.Endereco.CEP = "80010000";
    t.Endereco.CodigoPais = 1058;
    t.Endereco.xPais = "Brasil";
    t.Contato.Telefone = "4199998888";
    t.Contato.Email = "norte@exemplo.com.br";

    TDadosServico& s = nota.Servico;
    s.CodigoMunicipio = "4308607";
    s.MunicipioIncidencia = 4106902;
    s.ItemListaServico = "01.07";
    TItemServicoCollectionItem& i1 = *s.ItemServico.New();
    i1.CodServ = "07";
    i1.CodLCServ = "0107";
    i1.Descricao = "Suporte mensal";
    i1.Quantidade = 2;
    i1.ValorUnitario = 40;
    i1.ValorServicos = 80;
    i1.BaseCalculo = 80;
    i1.Aliquota = 5;
    i1.ValorIss = 4;
    i1.ValorIr = 1.2;
    i1.vBCRetIR = 80;
    i1.pRetIR = 1.5;
    i1.ValorCofins = 2.4;
    i1.vBCCOFINS = 80;
    i1.pRetCOFINS = 3;
    i1.ValorCsll = 0.8;
    i1.vBCCSLL = 80;
    i1.pRetCSLL = 1;
    TItemServicoCollectionItem& i2 = *s.ItemServico.New();
    i2.CodServ = "08";
    i2.CodLCServ = "0108";
    i2.Descricao = "Instalacao";
    i2.Quantidade = 1;
    i2.ValorUnitario = 20.25;
    i2.ValorServicos = 20.25;
    i2.BaseCalculo = 20.25;
    i2.Aliquota = 5;
    i2.ValorIss = 1.01;
    i2.ValorPis = 0.13;
    i2.vBCPISPASEP = 20.25;
    i2.pRetPISPASEP = 0.65;

    TValores& v = s.Valores;
    v.IssRetido = stNormal;
    v.ValorServicos = 100.25;
    v.ValorIr = 1.2;
    v.ValorPis = 0.13;
    v.ValorCofins = 2.4;
    v.ValorCsll = 0.8;
    v.ValorLiquidoNfse = 95.72;

    for (const auto& [numero, dia, valor] : {std::tuple{1, 15, 50.0}, std::tuple{2, 15, 45.72}}) {
      TParcelasCollectionItem& parcela = *nota.CondicaoPagamento.Parcelas.New();
      parcela.Parcela = numero;
      parcela.DataVencimento = rtl::EncodeDate(2026, static_cast<uint16_t>(3 + numero), static_cast<uint16_t>(dia));
      parcela.Valor = valor;
    }

    facade.SetLayOutXML(loInfisc);
    Escritor().VersaoNFSe = versao;
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  TNFSeW_Infisc& Infisc() { return dynamic_cast<TNFSeW_Infisc&>(Escritor()); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

// ---- Both layouts ---------------------------------------------------------------------------

TEST(TNFSeW_Infisc, FullNoteInLayout100MatchesTheGoldenAndTheSchema) {
  TEscritaInfisc e(ve100);
  EXPECT_TRUE(e.facade.GerarXml());
  EXPECT_EQ(e.Alertas(), "");
  const std::string golden = teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_infisc_v100.xml");
  EXPECT_EQ(e.Xml(), golden);
  EXPECT_EQ(e.nota.InfID.ID, "1501");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "1501.xml");

  EXPECT_EQ(teste::ValidarNotaInfisc(e.Xml(), kInfiscEsquemaV100), "");
}

TEST(TNFSeW_Infisc, SameNoteInLayout11MatchesItsGoldenAndTheSchema) {
  for (const TVersaoNFSe versao : {ve110, ve200}) {
    SCOPED_TRACE(static_cast<int>(versao));
    TEscritaInfisc e(versao);
    // The seven-digit place of taxation of each item exceeds the layout's size of 4: kept.
    EXPECT_FALSE(e.facade.GerarXml());
    EXPECT_EQ(e.Escritor().Gerador.ListaDeAlertas.Count(), 2);
    EXPECT_TRUE(InfiscContem(e.Alertas(), "localTributacao() - Tamanho maior que o máximo permitido [4106902]"));
    EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_infisc_v11.xml"));
    EXPECT_EQ(teste::ValidarNotaInfisc(e.Xml(), kInfiscEsquemaV11), "");
    EXPECT_EQ(e.nota.InfID.ID, "1501");
  }
}

TEST(TNFSeW_Infisc, AccessKeyWholeInRefNFAndItsCharacters31To39InTheCode) {
  struct Caso {
    std::string chave;
    const char* codigo;
  };
  for (const TVersaoNFSe versao : {ve100, ve110}) {
    for (const Caso& c : {Caso{kInfiscChave, "123456789"}, Caso{std::string(kInfiscChave).substr(0, 35), "12345"},
                          Caso{std::string(kInfiscChave).substr(0, 31), "1"},
                          Caso{std::string(kInfiscChave).substr(0, 30), ""}, Caso{"", ""}}) {
      SCOPED_TRACE(c.chave);
      TEscritaInfisc e(versao);
      e.nota.ChaveNFSe = c.chave;
      const std::string id = InfiscGrupo(e.Gerar(), "Id");
      EXPECT_TRUE(InfiscContem(id, std::string("<refNF") + (c.chave.empty() ? "/>" : ">" + c.chave + "</refNF>")));
      EXPECT_TRUE(InfiscContem(id, *c.codigo == 0 ? std::string("<Id><cNFS-e/>")
                                                  : std::string("<Id><cNFS-e>") + c.codigo + "</cNFS-e>"));
      // An empty code is an alert, never a read past the end of the key.
      EXPECT_EQ(e.Alertas().find("cNFS-e() - Nenhum valor informado") != std::string::npos, *c.codigo == 0);
    }
  }
}

// Layout 1.1's schema takes the code as a positive number: a note without a key (an RPS not yet
// converted) gets its RPS number's last nine digits; 1.00 keeps the key's characters alone.
TEST(TNFSeW_Infisc, Layout11CodeWithoutAKeyIsTheRpsNumber) {
  struct Caso {
    const char* numero;
    const char* codigo;
  };
  for (const Caso& c : {Caso{"41", "41"}, Caso{"RPS-1234567890", "234567890"}, Caso{"", ""}}) {
    SCOPED_TRACE(c.numero);
    TEscritaInfisc v11(ve110);
    v11.nota.ChaveNFSe.clear();
    v11.nota.IdentificacaoRps.Numero = c.numero;
    EXPECT_TRUE(InfiscContem(InfiscGrupo(v11.Gerar(), "Id"), *c.codigo == 0 ? std::string("<Id><cNFS-e/>")
                                                               : std::string("<Id><cNFS-e>") + c.codigo + "</cNFS-e>"));
    TEscritaInfisc v100(ve100);
    v100.nota.ChaveNFSe.clear();
    v100.nota.IdentificacaoRps.Numero = c.numero;
    EXPECT_TRUE(InfiscContem(InfiscGrupo(v100.Gerar(), "Id"), "<Id><cNFS-e/>"));
  }
}

// A company with no special regime, or one the layout has no code for, is in the normal regime
// ("3") unless it opts for the Simples Nacional ("1"): one that does not opt is never declared
// Simples Nacional to the city.
TEST(TNFSeW_Infisc, RegimeCodeForEveryRegimeInLayout11Only) {
  for (const TnfseSimNao optante : {snNao, snSim}) {
    for (int r = retNenhum; r <= retOutros; ++r) {
      const auto regime = static_cast<TnfseRegimeEspecialTributacao>(r);
      const char* esperado = optante == snSim ? "1" : "3";
      if (regime == retMicroempresarioEmpresaPP) esperado = "2";
      if (regime == retLucroReal || regime == retLucroPresumido) esperado = "3";
      if (regime == retSimplesNacional) esperado = "1";
      SCOPED_TRACE(std::to_string(r) + (optante == snSim ? " optante" : " não optante"));
      TEscritaInfisc e(ve110);
      e.nota.RegimeEspecialTributacao = regime;
      e.nota.OptanteSimplesNacional = optante;
      EXPECT_TRUE(InfiscContem(e.Gerar(), std::string("<regimeTrib>") + esperado + "</regimeTrib>"));
      // Layout 1.00's issuer has no regime code (its published schema refuses one).
      TEscritaInfisc v100(ve100);
      v100.nota.RegimeEspecialTributacao = regime;
      EXPECT_EQ(v100.Gerar().find("regimeTrib"), std::string::npos);
    }
  }
}

TEST(TNFSeW_Infisc, TakerDocumentByItsStoredLength) {
  struct Caso {
    const char* documento;
    const char* elemento;
  };
  for (const TVersaoNFSe versao : {ve100, ve110}) {
    for (const Caso& c : {Caso{"12345678909", "<TomS><CPF>12345678909</CPF>"},
                          Caso{"123.456.789-09", "<TomS><CNPJ>123.456.789-09</CNPJ>"},
                          Caso{"11444777000161", "<TomS><CNPJ>11444777000161</CNPJ>"},
                          Caso{"", "<TomS><CNPJ/>"}}) {
      SCOPED_TRACE(c.documento);
      TEscritaInfisc e(versao);
      e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
      EXPECT_TRUE(InfiscContem(e.Gerar(), c.elemento));
    }
  }
}

TEST(TNFSeW_Infisc, CarrierAndConstructionWorkOnlyWithTheirData) {
  for (const TVersaoNFSe versao : {ve100, ve110}) {
    SCOPED_TRACE(static_cast<int>(versao));
    TEscritaInfisc e(versao);
    std::string xml = e.Gerar();
    EXPECT_TRUE(InfiscSem(xml, "transportadora"));
    EXPECT_TRUE(InfiscSem(xml, "dadosDaObra"));

    // A carrier without its document is left out.
    e.nota.Transportadora.xNomeTrans = "Leva Tudo";
    EXPECT_TRUE(InfiscSem(e.Gerar(), "transportadora"));

    TDadosTransportadora& t = e.nota.Transportadora;
    t.xCpfCnpjTrans = "55444333000122";
    t.xInscEstTrans = "777";
    t.xPlacaTrans = "ABC1234";
    t.xEndTrans = "Rua Tres";
    t.cMunTrans = 4314902;
    t.xMunTrans = "Porto Alegre";
    t.xUFTrans = "RS";
    t.cPaisTrans = 1058;
    t.xPaisTrans = "Brasil";
    t.vTipoFreteTrans = tfTomador;
    TDadosConstrucaoCivil& o = e.nota.ConstrucaoCivil;
    o.LogradouroObra = "Rua da Obra";
    o.ComplementoObra = "Lote 4";
    o.NumeroObra = "120";
    o.BairroObra = "Industrial";
    o.CEPObra = "95720000";
    o.CodigoMunicipioObra = "4303905";
    o.UFObra = "RS";
    o.CodigoPaisObra = 1058;
    o.xPaisObra = "Brasil";
    o.Art = "ART55";
    e.nota.EmpreitadaGlobal = EgConstrucaoCivil;
    xml = e.Gerar();
    EXPECT_TRUE(InfiscContem(
        xml, "</TomS><dadosDaObra><xLogObra>Rua da Obra</xLogObra><xComplObra>Lote 4</xComplObra>"
             "<vNumeroObra>120</vNumeroObra><xBairroObra>Industrial</xBairroObra><xCepObra>95720000</xCepObra>"
             "<cCidadeObra>4303905</cCidadeObra><xCidadeObra>Campo Bom</xCidadeObra><xUfObra>RS</xUfObra>"
             "<cPaisObra>1058</cPaisObra><xPaisObra>Brasil</xPaisObra><numeroArt>ART55</numeroArt></dadosDaObra>"
             "<transportadora><xNomeTrans>Leva Tudo</xNomeTrans><xCpfCnpjTrans>55444333000122</xCpfCnpjTrans>"
             "<xInscEstTrans>777</xInscEstTrans><xPlacaTrans>ABC1234</xPlacaTrans><xEndTrans>Rua Tres</xEndTrans>"
             "<cMunTrans>4314902</cMunTrans><xMunTrans>Porto Alegre</xMunTrans><xUfTrans>RS</xUfTrans>"
             "<cPaisTrans>1058</cPaisTrans><xPaisTrans>Brasil</xPaisTrans><vTipoFreteTrans>1</vTipoFreteTrans>"
             "</transportadora><det>"));
    if (versao == ve110) {
      EXPECT_EQ(teste::ValidarNotaInfisc(xml, kInfiscEsquemaV11), "");
      // An issuer that writes the environment codes says the note is a construction contract.
      e.nota.PrestadorServico.Endereco.CodigoMunicipio = "4314902";
      EXPECT_TRUE(InfiscContem(e.Gerar(), "<formaEmi>2</formaEmi><empreitadaGlobal>1</empreitadaGlobal></Id>"));
    }
  }
}

TEST(TNFSeW_Infisc, DatesAndTimeIgnoreTheHostAndTheProgramSettings) {
  const std::string localAntes = std::setlocale(LC_ALL, nullptr);
  const rtl::TFormatSettings programaAntes = rtl::FormatSettings();
  // Settings a host could give: dots between hours and minutes, dashes between date parts.
  rtl::FormatSettings().TimeSeparator = '.';
  rtl::FormatSettings().DateSeparator = '-';
  rtl::FormatSettings().DecimalSeparator = '.';
  rtl::FormatSettings().ShortTimeFormat = "hh.nn";
  for (const char* local : {"de_DE.UTF-8", "en_US.UTF-8", "C.UTF-8"}) {
    // where the machine lacks the locale, setlocale leaves the one before
    std::setlocale(LC_ALL, local);
    for (const TVersaoNFSe versao : {ve100, ve110}) {
      SCOPED_TRACE(std::string(local) + "/" + std::to_string(versao));
      TEscritaInfisc e(versao);
      const std::string xml = e.Gerar();
      EXPECT_TRUE(InfiscContem(xml, "<dEmi>2026-03-15</dEmi><hEmi>10:20</hEmi>"));
      EXPECT_TRUE(InfiscContem(xml, "<dVenc>2026-04-15</dVenc>"));
      EXPECT_TRUE(InfiscContem(xml, "<vServ>100.25</vServ>"));
    }
  }
  std::setlocale(LC_ALL, localAntes.c_str());
  rtl::FormatSettings() = programaAntes;
}

TEST(TNFSeW_Infisc, PrefixOnEveryElementAndCallerTextsEscaped) {
  for (const TVersaoNFSe versao : {ve100, ve110}) {
    SCOPED_TRACE(static_cast<int>(versao));
    TEscritaInfisc e(versao);
    e.Escritor().Prefixo4 = "inf:";
    e.nota.Tomador.RazaoSocial = "Silva & Filhos <Ltda>";
    const std::string xml = e.Gerar();
    EXPECT_EQ(xml.rfind("<inf:NFS-e><inf:infNFSe versao=\"1.", 0), 0u);
    EXPECT_TRUE(InfiscContem(xml, "<inf:xNome>Silva &amp; Filhos &lt;Ltda&gt;</inf:xNome>"));
    EXPECT_TRUE(InfiscContem(xml, "</inf:infNFSe></inf:NFS-e>"));
    EXPECT_EQ(teste::XmlMalFormado(xml, "xmlns:inf=\"urn:infisc\""), "");
  }
}

TEST(TNFSeW_Infisc, SizeAlertsOfOrdinaryDataKeepTheXmlWhole) {
  for (const TVersaoNFSe versao : {ve100, ve110}) {
    SCOPED_TRACE(static_cast<int>(versao));
    TEscritaInfisc e(versao);
    e.nota.Servico.MunicipioIncidencia = 0;
    e.nota.Servico.ItemServico[0]->CodServ = "0107";
    e.nota.PrestadorServico.NomeFantasia = "";
    EXPECT_FALSE(e.facade.GerarXml());
    EXPECT_TRUE(InfiscContem(e.Xml(), "<cServ>0107</cServ>"));
    EXPECT_TRUE(InfiscContem(e.Xml(), "<xFant/>"));
    EXPECT_TRUE(InfiscContem(e.Alertas(), "cServ() - Tamanho maior que o máximo permitido [0107]"));
    EXPECT_TRUE(InfiscContem(e.Alertas(), "xFant() - Nenhum valor informado"));
    EXPECT_TRUE(InfiscContem(e.Xml(), "</infNFSe></NFS-e>"));
  }
}

// ---- Layout 1.00 --------------------------------------------------------------------------

TEST(TNFSeW_Infisc, Layout100ItemTotalsSumTheItemsWritten) {
  TEscritaInfisc e(ve100);
  e.nota.Servico.ItemServico[1]->BaseCalculo = 20.25;
  e.nota.Servico.ItemServico[1]->ValorIss = 1.01;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<ISS><vBCISS>100.25</vBCISS><vISS>5.01</vISS></ISS>"));
  EXPECT_EQ(e.Infisc().dTotBCISS, Currency(100.25));
  EXPECT_EQ(e.Infisc().dTotISS, Currency(5.01));

  // Sums of cents stay exact however many items add up.
  e.nota.Servico.ItemServico.Clear();
  for (int i = 0; i < 10; ++i) {
    TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico.New();
    item.CodServ = "07";
    item.BaseCalculo = 0.1;
    item.ValorIss = 0.01;
  }
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<ISS><vBCISS>1.00</vBCISS><vISS>0.10</vISS></ISS>"));
  EXPECT_EQ(e.Infisc().dTotBCISS, Currency(1));

  // No items: neither total, and a second run starts from zero again.
  e.nota.Servico.ItemServico.Clear();
  e.nota.Servico.Valores.ValorIssRetido = 0;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<ISS></ISS></total>"));
  EXPECT_EQ(e.Infisc().dTotBCISS, Currency());
  EXPECT_EQ(e.Infisc().dTotISS, Currency());

  // The withheld ISS goes into the totals as it is.
  e.nota.Servico.Valores.ValorIssRetido = 7.5;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<ISS><vSTISS>7.50</vSTISS></ISS>"));
}

TEST(TNFSeW_Infisc, Layout100ZeroIssOfAnItemBySimplesNacional) {
  struct Caso {
    TnfseRegimeEspecialTributacao regime;
    TnfseSimNao optante;
    bool escreve;
  };
  for (const Caso& c : {Caso{retLucroPresumido, snNao, false}, Caso{retNenhum, snNao, false},
                        Caso{retSimplesNacional, snNao, true}, Caso{retLucroReal, snSim, true}}) {
    SCOPED_TRACE(static_cast<int>(c.regime));
    TEscritaInfisc e(ve100);
    e.nota.RegimeEspecialTributacao = c.regime;
    e.nota.OptanteSimplesNacional = c.optante;
    TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico[1];
    item.BaseCalculo = 0;
    item.Aliquota = 0;
    item.ValorIss = 0;
    const std::string xml = e.Gerar();
    const std::string det = InfiscGrupo(xml, "det", xml.find("<nItem>2</nItem>") - 10);
    const std::string zeros = "<vServ>20.25</vServ><vBCISS>0.00</vBCISS><pISS>0.00</pISS><vISS>0.00</vISS>";
    if (c.escreve) {
      EXPECT_TRUE(InfiscContem(det, zeros));
    } else {
      EXPECT_TRUE(InfiscContem(det, "<vServ>20.25</vServ><xRetLei10833-PIS-PASEP>"));
    }
    // The first item, with ISS, writes it either way.
    EXPECT_TRUE(InfiscContem(InfiscGrupo(xml, "det"), "<vBCISS>80.00</vBCISS><pISS>5.00</pISS><vISS>4.00</vISS>"));
  }
}

TEST(TNFSeW_Infisc, Layout100RetentionsOnlyWhenPositive) {
  TEscritaInfisc e(ve100);
  TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico[0];
  item.ValorIr = 0;
  item.ValorInss = 8.8;
  item.ValorISSST = 2.5;
  std::string xml = e.Gerar();
  std::string det = InfiscGrupo(xml, "det");
  EXPECT_TRUE(InfiscSem(det, "RetIRF"));
  EXPECT_TRUE(InfiscContem(det, "<vISS>4.00</vISS><vRetINSS>8.80</vRetINSS><xRetLei10833-COFINS>"));
  EXPECT_TRUE(InfiscContem(det, "</serv><ISSST><vISSST>2.50</vISSST></ISSST></det>"));

  // Only the positive ones inside the totals' group; INSS last with its own name.
  TValores& v = e.nota.Servico.Valores;
  v.ValorIr = 0;
  v.ValorCofins = 0;
  v.ValorInss = 8.8;
  xml = e.Gerar();
  EXPECT_TRUE(InfiscContem(xml, "<Ret><xRetLei10833-PIS-PASEP>Retencao PIS</xRetLei10833-PIS-PASEP>"
                                "<vRetLei10833-PIS-PASEP>0.13</vRetLei10833-PIS-PASEP>"
                                "<xRetLei10833-CSLL>Retencao CSLL</xRetLei10833-CSLL>"
                                "<vRetLei10833-CSLL>0.80</vRetLei10833-CSLL><xRetINSS>Retencao INSS</xRetINSS>"
                                "<vRetINSS>8.80</vRetINSS></Ret>"));

  // All five federal retentions zero: no group at all.
  v.ValorPis = 0;
  v.ValorCsll = 0;
  v.ValorInss = 0;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<vtLiq>95.72</vtLiq><ISS>"));
}

TEST(TNFSeW_Infisc, Layout100PaymentPlaceFromTheIncidenceMunicipality) {
  struct Caso {
    int32_t codigo;
    const char* praca;  // nullptr: no element
  };
  for (const Caso& c : {Caso{4106902, "<Praca>Curitiba/PR</Praca>"}, Caso{4303905, "<Praca>Campo Bom-RS</Praca>"},
                        Caso{4308607, "<Praca>Garibaldi/RS</Praca>"}, Caso{9999999, "<Praca/>"}, Caso{0, nullptr}}) {
    SCOPED_TRACE(c.codigo);
    TEscritaInfisc e(ve100);
    e.nota.Servico.MunicipioIncidencia = c.codigo;
    const std::string tomador = InfiscGrupo(e.Gerar(), "TomS");
    if (c.praca != nullptr) {
      EXPECT_TRUE(InfiscContem(tomador, std::string("<IM>778</IM>") + c.praca + "</TomS>"));
    } else {
      EXPECT_TRUE(InfiscContem(tomador, "<IM>778</IM></TomS>"));
    }
  }
}

TEST(TNFSeW_Infisc, Layout100CityNamesWithAndWithoutState) {
  TEscritaInfisc e(ve100);
  e.nota.PrestadorServico.Endereco.CodigoMunicipio = "abc";
  const std::string xml = e.Gerar();
  // The issuer's city without state (none for a code that is no number), the taker's with it.
  EXPECT_TRUE(InfiscContem(xml, "<cMun>abc</cMun><xMun/>"));
  EXPECT_TRUE(InfiscContem(e.Alertas(), "xMun() - Nenhum valor informado"));
  EXPECT_TRUE(InfiscContem(xml, "<cMun>4106902</cMun><xMun>Curitiba/PR</xMun>"));
}

TEST(TNFSeW_Infisc, Layout100FreeTextInOneElementOfItsFirst100Characters) {
  TEscritaInfisc e(ve100);
  const std::string texto = std::string(100, 'a') + std::string(30, 'b');
  e.nota.OutrasInformacoes = texto;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<Observacoes><xinf>" + std::string(100, 'a') + "</xinf></Observacoes>"));
  EXPECT_TRUE(e.facade.GerarXml());

  // Characters, not bytes: a text of accented letters is never cut inside one.
  std::string acentos;
  for (int i = 0; i < 120; ++i) acentos += "\xC3\xA9";  // "é"
  e.nota.OutrasInformacoes = acentos;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<xinf>" + std::string(100, 'e') + "</xinf>"));

  for (const char* vazio : {"", "   "}) {
    e.nota.OutrasInformacoes = vazio;
    EXPECT_TRUE(InfiscSem(e.Gerar(), "Observacoes"));
  }
}

TEST(TNFSeW_Infisc, Layout100InstalmentsOnlyWhenThereAreAny) {
  TEscritaInfisc e(ve100);
  e.nota.CondicaoPagamento.Parcelas.Clear();
  const std::string xml = e.Gerar();
  EXPECT_TRUE(InfiscSem(xml, "cobr"));
  EXPECT_TRUE(InfiscContem(xml, "</total><Observacoes>"));
}

// ---- Layout 1.1 ---------------------------------------------------------------------------

TEST(TNFSeW_Infisc, Layout11EnvironmentCodesExceptForOneIssuerMunicipality) {
  struct Caso {
    const char* municipio;
    TnfseSimNao producao;
    const char* codigos;  // nullptr: none of the three
  };
  for (const Caso& c :
       {Caso{"4308607", snSim, nullptr}, Caso{"4308607", snNao, nullptr},
        Caso{"4314902", snSim, "<ambienteEmi>1</ambienteEmi><formaEmi>2</formaEmi><empreitadaGlobal>2</empreitadaGlobal>"},
        Caso{"4314902", snNao, "<ambienteEmi>2</ambienteEmi><formaEmi>2</formaEmi><empreitadaGlobal>2</empreitadaGlobal>"},
        Caso{"", snNao, "<ambienteEmi>2</ambienteEmi>"}}) {
    SCOPED_TRACE(std::string(c.municipio) + "/" + std::to_string(c.producao));
    TEscritaInfisc e(ve110);
    e.nota.PrestadorServico.Endereco.CodigoMunicipio = c.municipio;
    e.nota.Producao = c.producao;
    const std::string id = InfiscGrupo(e.Gerar(), "Id");
    if (c.codigos == nullptr) {
      EXPECT_TRUE(InfiscContem(id, "<canhoto>0</canhoto></Id>"));
    } else {
      EXPECT_TRUE(InfiscContem(id, std::string("<canhoto>0</canhoto>") + c.codigos));
    }
  }
}

TEST(TNFSeW_Infisc, Layout11IdentificationCodes) {
  TEscritaInfisc e(ve110);
  e.nota.Cancelada = snSim;
  e.nota.Canhoto = tcRodape;
  e.nota.TipoEmissao = teContigenciaNFSe;
  const std::string id = InfiscGrupo(e.Gerar(), "Id");
  EXPECT_TRUE(InfiscContem(id, "<tpEmis>C</tpEmis><cancelada>S</cancelada><canhoto>2</canhoto></Id>"));
  EXPECT_TRUE(InfiscSem(id, "natOp"));
  EXPECT_TRUE(InfiscSem(id, "cMunFG"));
}

TEST(TNFSeW_Infisc, Layout11IssByWithholdingSituation) {
  struct Caso {
    TnfseSituacaoTributaria retido;
    const char* item;   // what the first item carries after its values
    const char* total;  // the totals' ISS group, or "" for none
  };
  for (const Caso& c :
       {Caso{stNormal, "<vServ>80.00</vServ><vBCISS>80.00</vBCISS><pISS>5.00</pISS><vISS>4.00</vISS><vBCRetIR>",
             "<ISS><vBCISS>100.25</vBCISS><vISS>5.01</vISS></ISS>"},
        Caso{stRetencao,
             "<vServ>80.00</vServ><vBCRetIR>80.00</vBCRetIR><pRetIR>1.50</pRetIR><vRetIR>1.20</vRetIR>",
             "<ISS><vBCSTISS>100.25</vBCSTISS><vSTISS>5.01</vSTISS></ISS>"},
        Caso{stSubstituicao, "<vServ>80.00</vServ><vBCRetIR>", ""}}) {
    SCOPED_TRACE(static_cast<int>(c.retido));
    TEscritaInfisc e(ve110);
    e.nota.Servico.Valores.IssRetido = c.retido;
    e.nota.Servico.Valores.ValorIssRetido = 5.01;
    TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico[0];
    item.AlicotaISSST = 5;
    item.ValorISSST = 4;
    const std::string xml = e.Gerar();
    const std::string det = InfiscGrupo(xml, "det");
    EXPECT_TRUE(InfiscContem(det, c.item));
    if (c.retido == stRetencao) {
      EXPECT_TRUE(InfiscContem(det, "</serv><ISSST><vBCST>80.00</vBCST><pISSST>5.00</pISSST><vISSST>4.00</vISSST>"
                                    "</ISSST></det>"));
      EXPECT_EQ(teste::ValidarNotaInfisc(xml, kInfiscEsquemaV11), "");
    } else {
      EXPECT_TRUE(InfiscSem(xml, "ISSST"));
    }
    const std::string total = InfiscGrupo(xml, "total");
    if (*c.total != 0) {
      EXPECT_TRUE(InfiscContem(total, std::string(c.total) + "</total>"));
    } else {
      EXPECT_TRUE(InfiscSem(total, "<ISS>"));
    }
    // Only an ISS of the provider's own counts in the sums.
    EXPECT_EQ(e.Infisc().dTotBCISS, c.retido == stNormal ? Currency(100.25) : Currency());
  }
}

TEST(TNFSeW_Infisc, Layout11ZeroIssOfAnItemByRegime) {
  struct Caso {
    TnfseRegimeEspecialTributacao regime;
    TnfseSimNao optante;
    bool escreve;
  };
  for (const Caso& c : {Caso{retSimplesNacional, snSim, false}, Caso{retLucroPresumido, snNao, true},
                        Caso{retNenhum, snSim, true}}) {
    SCOPED_TRACE(static_cast<int>(c.regime));
    TEscritaInfisc e(ve110);
    e.nota.RegimeEspecialTributacao = c.regime;
    e.nota.OptanteSimplesNacional = c.optante;
    TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico[1];
    item.BaseCalculo = 0;
    item.Aliquota = 0;
    item.ValorIss = 0;
    const std::string xml = e.Gerar();
    const std::string det = InfiscGrupo(xml, "det", xml.find("<nItem>2</nItem>") - 10);
    EXPECT_TRUE(InfiscContem(det, c.escreve ? "<vServ>20.25</vServ><vBCISS>0.00</vBCISS><pISS>0.00</pISS>"
                                              "<vISS>0.00</vISS><vBCPISPASEP>"
                                            : "<vServ>20.25</vServ><vBCPISPASEP>"));
  }
}

TEST(TNFSeW_Infisc, Layout11RetentionsOfItemsAndTotals) {
  TEscritaInfisc e(ve110);
  TItemServicoCollectionItem& item = *e.nota.Servico.ItemServico[0];
  item.ValorInss = 8.8;
  item.vBCINSS = 80;
  item.pRetINSS = 11;
  item.vRed = 3;
  item.vDed = 2;
  item.DescontoIncondicionado = 1;
  std::string det = InfiscGrupo(e.Gerar(), "det");
  EXPECT_TRUE(InfiscContem(det, "<vServ>80.00</vServ><vDesc>1.00</vDesc><vDed>2.00</vDed><vBCISS>"));
  EXPECT_TRUE(InfiscContem(det, "<vISS>4.00</vISS><vBCINSS>80.00</vBCINSS><pRetINSS>11.00</pRetINSS>"
                                "<vRetINSS>8.80</vRetINSS><vRed>3.00</vRed><vBCRetIR>"));
  // A retention of zero leaves out its base and rate too.
  EXPECT_TRUE(InfiscSem(det, "PISPASEP"));

  // The totals: zero retentions left out, INSS always once the group is written.
  TValores& v = e.nota.Servico.Valores;
  v.ValorPis = 0;
  v.ValorCofins = 0;
  v.ValorCsll = 0;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<Ret><vRetIR>1.20</vRetIR><vRetINSS>0.00</vRetINSS></Ret>"));
  v.ValorIr = 0;
  v.ValorInss = 8.8;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<Ret><vRetINSS>8.80</vRetINSS></Ret>"));
  v.ValorInss = 0;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<vtLiq>95.72</vtLiq><vtLiqFaturas>"));
}

TEST(TNFSeW_Infisc, Layout11InstalmentsAndExpenses) {
  TEscritaInfisc e(ve110);
  std::string xml = e.Gerar();
  EXPECT_TRUE(InfiscContem(xml, "<vtLiqFaturas>95.72</vtLiqFaturas><ISS>"));
  EXPECT_TRUE(InfiscContem(xml, "</total><faturas><fat><nItem>1</nItem><nFat>1</nFat>"));

  e.nota.CondicaoPagamento.Parcelas.Clear();
  xml = e.Gerar();
  EXPECT_TRUE(InfiscSem(xml, "vtLiqFaturas"));
  EXPECT_TRUE(InfiscSem(xml, "faturas"));
  EXPECT_TRUE(InfiscContem(xml, "</total><infAdicLT>"));

  for (const auto& [numero, descricao, dia, valor] :
       {std::tuple{"1", "Deslocamento", 10, 30.0}, std::tuple{"2", "Estadia", 11, 120.5}}) {
    TDespesaCollectionItem& d = *e.nota.Despesa.New();
    d.nItemDesp = numero;
    d.xDesp = descricao;
    d.dDesp = rtl::EncodeDate(2026, 3, static_cast<uint16_t>(dia));
    d.vDesp = valor;
  }
  e.nota.Servico.Valores.ValorDespesasNaoTributaveis = 150.5;
  xml = e.Gerar();
  EXPECT_TRUE(InfiscContem(xml, "</det><despesas><despesa><nItemDesp>1</nItemDesp><xDesp>Deslocamento</xDesp>"
                                "<dDesp>2026-03-10</dDesp><vDesp>30.00</vDesp></despesa><despesa>"
                                "<nItemDesp>2</nItemDesp><xDesp>Estadia</xDesp><dDesp>2026-03-11</dDesp>"
                                "<vDesp>120.50</vDesp></despesa></despesas><total>"));
  EXPECT_TRUE(InfiscContem(xml, "<vtDespesas>150.50</vtDespesas><ISS>"));
}

TEST(TNFSeW_Infisc, Layout11FreeTextInPiecesOf250Characters) {
  // A text of distinct characters, so each piece shows where it was cut.
  std::string texto;
  for (int i = 0; texto.size() < 600; ++i) texto += static_cast<char>('a' + i % 26);
  struct Caso {
    size_t tamanho;
    std::vector<size_t> pedacos;
  };
  for (const Caso& c : {Caso{600, {250, 250, 100}}, Caso{500, {250, 250}}, Caso{260, {250, 10}},
                        Caso{250, {250}}, Caso{100, {100}}, Caso{0, {}}}) {
    SCOPED_TRACE(c.tamanho);
    TEscritaInfisc e(ve110);
    e.nota.Servico.MunicipioIncidencia = 0;
    e.nota.OutrasInformacoes = texto.substr(0, c.tamanho);
    const std::string xml = e.Gerar();
    std::string juntos;
    std::vector<size_t> pedacos;
    for (size_t p = xml.find("<infAdic>"); p != std::string::npos; p = xml.find("<infAdic>", p + 1)) {
      const size_t inicio = p + std::string("<infAdic>").size();
      const std::string pedaco = xml.substr(inicio, xml.find("</infAdic>", inicio) - inicio);
      pedacos.push_back(pedaco.size());
      juntos += pedaco;
    }
    EXPECT_EQ(pedacos, c.pedacos);
    EXPECT_EQ(juntos, e.nota.OutrasInformacoes);
    // Pieces longer than the layout's 100 characters are alerts, the pieces whole.
    size_t longos = 0;
    for (const size_t n : c.pedacos) longos += n > 100 ? 1 : 0;
    EXPECT_EQ(static_cast<size_t>(e.Escritor().Gerador.ListaDeAlertas.Count()), longos);
  }

  // Characters, not bytes: 260 accented letters give pieces of 250 and 10 letters.
  TEscritaInfisc e(ve110);
  std::string acentos;
  for (int i = 0; i < 260; ++i) acentos += "\xC3\xA7";  // "ç"
  e.nota.OutrasInformacoes = acentos;
  EXPECT_TRUE(InfiscContem(e.Gerar(), "<infAdic>" + std::string(250, 'c') + "</infAdic><infAdic>" +
                                          std::string(10, 'c') + "</infAdic></infNFSe>"));
}

TEST(TNFSeW_Infisc, Layout11PlaceOfTaxationZeroWhenUnset) {
  TEscritaInfisc e(ve110);
  e.nota.Servico.MunicipioIncidencia = 0;
  EXPECT_TRUE(e.facade.GerarXml());
  const std::string xml = e.Xml();
  size_t vezes = 0;
  for (size_t p = xml.find("<localTributacao>0</localTributacao>"); p != std::string::npos;
       p = xml.find("<localTributacao>0</localTributacao>", p + 1)) {
    ++vezes;
  }
  EXPECT_EQ(vezes, 2u);
  EXPECT_TRUE(InfiscContem(xml, "<infAdicLT>0</infAdicLT><infAdic>Pedido 77</infAdic>"));
}

// ---- Written, then read back by the Infisc reader -------------------------------------------

TEST(TNFSeW_Infisc, WrittenNotesReadBackEqual) {
  struct Caso {
    TVersaoNFSe versao;
    TnfseProvedor provedor;
  };
  for (const Caso& c : {Caso{ve100, proInfisc}, Caso{ve110, proInfiscv11}}) {
    SCOPED_TRACE(static_cast<int>(c.versao));
    TEscritaInfisc e(c.versao);
    const std::string xml = e.Gerar();
    TNFSe lida;
    TNFSeR leitor(lida);
    leitor.Provedor = c.provedor;
    leitor.Leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml());

    const TNFSe& n = e.nota;
    EXPECT_EQ(lida.Numero, n.Numero);
    EXPECT_EQ(lida.SeriePrestacao, n.SeriePrestacao);
    EXPECT_EQ(lida.ChaveNFSe, n.ChaveNFSe);
    EXPECT_EQ(lida.CodigoVerificacao, "123456789");
    // The layout keeps hours and minutes of the issue.
    EXPECT_EQ(lida.DataEmissao, rtl::EncodeDateTime(2026, 3, 15, 10, 20, 0, 0));
    EXPECT_EQ(lida.Prestador.Cnpj, n.Prestador.Cnpj);
    EXPECT_EQ(lida.PrestadorServico.RazaoSocial, n.PrestadorServico.RazaoSocial);
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, n.Tomador.IdentificacaoTomador.CpfCnpj);
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.InscricaoMunicipal, n.Tomador.IdentificacaoTomador.InscricaoMunicipal);
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(lida.Tomador.Endereco.Endereco, n.Tomador.Endereco.Endereco);
    EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, n.Tomador.Endereco.CodigoMunicipio);
    EXPECT_EQ(lida.Tomador.Endereco.CEP, n.Tomador.Endereco.CEP);
    const TValores& v = lida.Servico.Valores;
    EXPECT_EQ(v.ValorServicos, n.Servico.Valores.ValorServicos);
    EXPECT_EQ(v.ValorLiquidoNfse, n.Servico.Valores.ValorLiquidoNfse);
    EXPECT_EQ(v.BaseCalculo, Currency(100.25));
    EXPECT_EQ(v.ValorIss, Currency(5.01));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const TItemServicoCollectionItem& escrito = *n.Servico.ItemServico[i];
      const TItemServicoCollectionItem& item = *lida.Servico.ItemServico[i];
      EXPECT_EQ(c.versao == ve100 ? item.Codigo : item.CodServ, escrito.CodServ);
      EXPECT_EQ(item.Descricao,
                c.versao == ve100 ? escrito.Descricao + " (Class.: 01.07)" : escrito.Descricao);
      EXPECT_EQ(item.Quantidade, escrito.Quantidade);
      EXPECT_EQ(item.ValorUnitario, escrito.ValorUnitario);
      EXPECT_EQ(item.ValorServicos, escrito.ValorServicos);
      EXPECT_EQ(item.BaseCalculo, escrito.BaseCalculo);
      EXPECT_DOUBLE_EQ(item.Aliquota, escrito.Aliquota);
      EXPECT_EQ(item.ValorIss, escrito.ValorIss);
      EXPECT_EQ(item.ValorIr, escrito.ValorIr);
      EXPECT_EQ(item.ValorPis, escrito.ValorPis);
      EXPECT_EQ(item.ValorCofins, escrito.ValorCofins);
      EXPECT_EQ(item.ValorCsll, escrito.ValorCsll);
    }
    EXPECT_EQ(lida.Tomador.Contato.Email, n.Tomador.Contato.Email);
    // The provider's e-mail is written in layout 1.1 only.
    EXPECT_EQ(lida.PrestadorServico.Contato.Email, c.versao == ve100 ? "" : n.PrestadorServico.Contato.Email);
    EXPECT_EQ(lida.OutrasInformacoes, n.OutrasInformacoes.substr(0, c.versao == ve100 ? 100 : std::string::npos));
    EXPECT_EQ(lida.Despesa.Count(), c.versao == ve100 ? 0 : n.Despesa.Count());
    if (c.versao == ve110) {
      EXPECT_EQ(lida.Tomador.IdentificacaoTomador.InscricaoEstadual, "123");
      // "3", the normal regime, names neither profit: it reads back as no special regime, not opting
      // for the Simples Nacional.
      EXPECT_EQ(lida.RegimeEspecialTributacao, retNenhum);
      EXPECT_EQ(lida.OptanteSimplesNacional, snNao);
      EXPECT_EQ(lida.OutrasInformacoes, n.OutrasInformacoes);
      EXPECT_EQ(v.ValorIr, n.Servico.Valores.ValorIr);
      EXPECT_EQ(v.ValorPis, n.Servico.Valores.ValorPis);
      ASSERT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
      EXPECT_EQ(lida.CondicaoPagamento.Parcelas[1]->DataVencimento, rtl::EncodeDate(2026, 5, 15));
      EXPECT_EQ(lida.CondicaoPagamento.Parcelas[1]->Valor, Currency(45.72));
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
