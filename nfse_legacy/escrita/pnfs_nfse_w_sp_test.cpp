// The SP layout RPS writer (São Paulo and Blumenau): whole amounts without decimals, the rate as a
// fraction or a percentage, the taker's document by its digit count, the municipality of the
// service, the RPS against both cities' stored batch schemas, the note list's RSA signature
// checked with openssl, and the RPS read back by the layout's reader.
#include "nfse_legacy/escrita/pnfs_nfse_w_sp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;

::testing::AssertionResult SpContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note with the values the SP schema takes.
void PreencherNotaSP(TNFSe& n) {
  n.Assinatura = "QUJD";
  n.Prestador.InscricaoMunicipal = "12345678";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Numero = "4102";
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 5, 10, 20, 30, 0);
  n.Status = srNormal;
  n.TipoTributacaoRPS = ttTribnoMun;

  TDadosServico& s = n.Servico;
  s.Valores.ValorServicos = 980.40;
  s.Valores.ValorCofins = 12.5;
  s.Valores.ValorIr = 15;
  s.Valores.Aliquota = 3;
  s.Valores.IssRetido = stNormal;
  s.ItemListaServico = "07.02";
  s.Discriminacao = "Manutencao de sistemas";
  s.ValorCargaTributaria = 135.5;
  s.PercentualCargaTributaria = 14;
  s.FonteCargaTributaria = "IBPT";
  s.MunicipioIncidencia = 3550308;

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "11.444.777/0001-61";
  t.IdentificacaoTomador.InscricaoMunicipal = "8765432-1";
  t.RazaoSocial = "Cliente Exemplo SA";
  t.Endereco.TipoLogradouro = "R";
  t.Endereco.Endereco = "das Flores";
  t.Endereco.Numero = "100";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.UF = "SP";
  t.Endereco.CEP = "01001-000";
  t.Contato.Email = "cliente@example.com";
}

struct TEscritaSP {
  TNFSe nota;
  TNFSeW facade{&nota};

  explicit TEscritaSP(TnfseProvedor provedor = proSP) {
    PreencherNotaSP(nota);
    facade.SetLayOutXML(loSP);
    Escritor().Provedor = provedor;
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

TEST(TNFSeW_SP, FullNoteMatchesTheGoldenAndValidates) {
  TEscritaSP e;
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_sp.xml"));
  EXPECT_EQ(teste::ValidarRpsSP(e.Xml(), proSP), "");
  EXPECT_EQ(e.nota.InfID.ID, "4102");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "4102.xml");
  EXPECT_EQ(e.Escritor().ClassName(), "TNFSeW_SP");
  // Whole amounts lose their decimals only while the writer runs.
  EXPECT_FALSE(e.Escritor().Gerador.Opcoes.SuprimirDecimais);

  e.Escritor().URL = "http://sp/nfe";
  e.Escritor().ServicoEnviar = "envio.xsd";
  e.Gerar();
  EXPECT_EQ(e.Escritor().Atributo, " xmlns=\"http://sp/nfe/envio.xsd\"");
  EXPECT_EQ(e.Xml().rfind("<RPS><Assinatura>", 0), 0u);
}

TEST(TNFSeW_SP, BlumenauNoteValidatesAgainstItsSchema) {
  TEscritaSP e(proNotaBlu);
  e.nota.Servico.ValorCargaTributaria = 0;
  e.nota.Servico.PercentualCargaTributaria = 0;
  e.nota.Servico.FonteCargaTributaria.clear();
  e.nota.TipoTributacaoRPS = ttTribforaMun;  // no municipality of the service for Blumenau
  // The stored schema's e-mail pattern is anchored with "^" and "$", which XML Schema reads as
  // characters, so no address passes it: the optional e-mail is left out here.
  e.nota.Tomador.Contato.Email.clear();
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_TRUE(SpContem(e.Xml(), "<AliquotaServicos>3.00</AliquotaServicos>"));
  EXPECT_TRUE(SpContem(e.Xml(), "<Discriminacao>Manutencao de sistemas</Discriminacao></RPS>"));
  EXPECT_EQ(teste::ValidarRpsSP(e.Xml(), proNotaBlu), "");
}

TEST(TNFSeW_SP, AmountsWholeWithoutDecimalsOptionalZerosLeftOut) {
  struct Caso {
    double servicos, deducoes, pis;
    const char* trecho;
  };
  for (const Caso& c : {Caso{980, 0, 0,
                             "<ValorServicos>980</ValorServicos><ValorDeducoes>0</ValorDeducoes><ValorCOFINS>"},
                        Caso{980.40, 0, 0, "<ValorServicos>980.40</ValorServicos><ValorDeducoes>0</ValorDeducoes>"},
                        Caso{1500.5, 10.25, 1, "<ValorServicos>1500.50</ValorServicos><ValorDeducoes>10.25"
                                               "</ValorDeducoes><ValorPIS>1</ValorPIS><ValorCOFINS>12.50<"},
                        Caso{0, 0, 0.5, "<ValorServicos>0</ValorServicos><ValorDeducoes>0</ValorDeducoes>"
                                        "<ValorPIS>0.50</ValorPIS>"}}) {
    SCOPED_TRACE(c.trecho);
    TEscritaSP e;
    e.nota.Servico.Valores.ValorServicos = c.servicos;
    e.nota.Servico.Valores.ValorDeducoes = c.deducoes;
    e.nota.Servico.Valores.ValorPis = c.pis;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(SpContem(xml, c.trecho));
    EXPECT_EQ(xml.find("<ValorINSS>"), std::string::npos);
    EXPECT_EQ(xml.find("<ValorCSLL>"), std::string::npos);
    EXPECT_EQ(teste::ValidarRpsSP(xml, proSP), "");
  }
  // Another writer of the same generator options writes its decimals again afterwards.
  TEscritaSP e;
  e.Gerar();
  EXPECT_FALSE(e.Escritor().Gerador.Opcoes.SuprimirDecimais);
}

TEST(TNFSeW_SP, RateAsFractionForSaoPauloAndPercentageForBlumenau) {
  struct Caso {
    TnfseProvedor provedor;
    double aliquota;
    const char* texto;
  };
  for (const Caso& c : {Caso{proSP, 3, "0.03"}, Caso{proNotaBlu, 3, "3.00"}, Caso{proSP, 2.5, "0.025"},
                        Caso{proNotaBlu, 2.5, "2.50"}, Caso{proSP, 5, "0.05"}, Caso{proNotaBlu, 5, "5.00"},
                        Caso{proSP, 0, "0"}, Caso{proNotaBlu, 0, "0"}, Caso{proSP, -1, "0"},
                        Caso{proNotaBlu, 2.12345, "2.1235"}}) {
    SCOPED_TRACE(std::to_string(c.provedor) + " " + std::to_string(c.aliquota));
    TEscritaSP e(c.provedor);
    e.nota.Servico.Valores.Aliquota = c.aliquota;
    EXPECT_TRUE(SpContem(e.Gerar(), std::string("<AliquotaServicos>") + c.texto + "</AliquotaServicos>"));
  }
}

TEST(TNFSeW_SP, TakerDocumentByItsDigitCount) {
  struct Caso {
    const char* documento;
    const char* trecho;
  };
  for (const Caso& c : {Caso{"123.456.789-09", "<CPFCNPJTomador><CPF>12345678909</CPF></CPFCNPJTomador>"},
                        Caso{"11.444.777/0001-61", "<CPFCNPJTomador><CNPJ>11444777000161</CNPJ></CPFCNPJTomador>"},
                        Caso{"", "<ISSRetido>false</ISSRetido><InscricaoMunicipalTomador>"}}) {
    SCOPED_TRACE(c.documento);
    TEscritaSP e;
    e.nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    const std::string xml = e.Gerar();
    EXPECT_TRUE(SpContem(xml, c.trecho));
    EXPECT_EQ(teste::ValidarRpsSP(xml, proSP), "");
  }
  // No document and no address: no document group, an empty address group, no empty optional.
  TEscritaSP e;
  e.nota.Tomador = TDadosTomador();
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.find("CPFCNPJTomador"), std::string::npos);
  EXPECT_TRUE(SpContem(xml, "<ISSRetido>false</ISSRetido><EnderecoTomador></EnderecoTomador><Discriminacao>"));
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(teste::ValidarRpsSP(xml, proSP), "");
}

TEST(TNFSeW_SP, IntermediaryOnlyWithItsDocument) {
  TEscritaSP e;
  TIdentificacaoIntermediarioServico& i = e.nota.IntermediarioServico;
  i.CpfCnpj = "11.222.333/0001-81";
  i.InscricaoMunicipal = "1122334-4";
  i.IssRetido = stRetencao;
  i.EMail = "inter@example.com";
  const std::string xml = e.Gerar();
  EXPECT_TRUE(SpContem(xml,
                       "</EmailTomador><CPFCNPJIntermediario><CNPJ>11222333000181</CNPJ></CPFCNPJIntermediario>"
                       "<InscricaoMunicipalIntermediario>11223344</InscricaoMunicipalIntermediario>"
                       "<ISSRetidoIntermediario>true</ISSRetidoIntermediario>"
                       "<EmailIntermediario>inter@example.com</EmailIntermediario><Discriminacao>"));
  EXPECT_EQ(teste::ValidarRpsSP(xml, proSP), "");

  TEscritaSP sem;
  sem.nota.IntermediarioServico.InscricaoMunicipal = "1122334-4";
  EXPECT_EQ(sem.Gerar().find("Intermediario"), std::string::npos);
}

TEST(TNFSeW_SP, MunicipalityOfTheServiceOnlyForSaoPauloOutsideItsOwnTaxations) {
  struct Caso {
    TnfseProvedor provedor;
    TnfseTTributacaoRPS tributacao;
    int incidencia;
    const char* esperado;  // empty: not written
  };
  for (const Caso& c : {Caso{proSP, ttTribforaMun, 3304557, "<MunicipioPrestacao>3304557</MunicipioPrestacao>"},
                        Caso{proSP, ttTribforaMunIsento, 0, "<MunicipioPrestacao>0</MunicipioPrestacao>"},
                        Caso{proSP, ttExpServicos, 3304557, "<MunicipioPrestacao>3304557</MunicipioPrestacao>"},
                        Caso{proSP, ttTribnoMun, 3304557, ""}, Caso{proSP, ttTribnoMunIsento, 3304557, ""},
                        Caso{proNotaBlu, ttTribforaMun, 3304557, ""}}) {
    SCOPED_TRACE(std::to_string(c.provedor) + " " + std::to_string(c.tributacao));
    TEscritaSP e(c.provedor);
    e.nota.TipoTributacaoRPS = c.tributacao;
    e.nota.Servico.MunicipioIncidencia = c.incidencia;
    e.nota.ConstrucaoCivil.nMatri = "998877";
    e.nota.ConstrucaoCivil.nNumeroEncapsulamento = "5544";
    const std::string xml = e.Gerar();
    if (*c.esperado) {
      // Between the work's registration and its encapsulation number, as the schema orders them.
      EXPECT_TRUE(SpContem(xml, std::string("<MatriculaObra>998877</MatriculaObra>") + c.esperado +
                                    "<NumeroEncapsulamento>5544</NumeroEncapsulamento></RPS>"));
      if (c.incidencia != 0) {
        EXPECT_EQ(teste::ValidarRpsSP(xml, proSP), "");
      }
    } else {
      EXPECT_EQ(xml.find("MunicipioPrestacao"), std::string::npos);
    }
  }
}

TEST(TNFSeW_SP, MissingValuesAreEmptyElementsWithAlerts) {
  struct Caso {
    const char* caso;
    void (*ajustar)(TNFSe&);
    const char* trecho;
    const char* alerta;
  };
  const std::vector<Caso> casos = {
      {"only the RPS date",
       [](TNFSe& n) {
         n.DataEmissaoRps = n.DataEmissao;
         n.DataEmissao = 0;
       },
       "<TipoRPS>RPS</TipoRPS><DataEmissao/><StatusRPS>", "TAG:<RPS> ID:/DataEmissao() - Nenhum valor informado.\r\n"},
      {"no RPS type", [](TNFSe& n) { n.IdentificacaoRps.Tipo = trNone; },
       "</ChaveRPS><TipoRPS/><DataEmissao>", "TAG:<RPS> ID:/TipoRPS() - Nenhum valor informado.\r\n"},
      {"generated without signing", [](TNFSe& n) { n.Assinatura.clear(); }, "<RPS><Assinatura/><ChaveRPS>",
       "TAG:<RPS> ID:/Assinatura() - Nenhum valor informado.\r\n"},
      {"substitution", [](TNFSe& n) { n.Servico.Valores.IssRetido = stSubstituicao; },
       "<ISSRetido/><CPFCNPJTomador>", "TAG:<RPS> ID:/ISSRetido() - Nenhum valor informado.\r\n"},
      {"conjugated and cancelled",
       [](TNFSe& n) {
         n.IdentificacaoRps.Tipo = trNFConjugada;
         n.Status = srCancelado;
       },
       "<TipoRPS>RPS-M</TipoRPS><DataEmissao>2024-03-05</DataEmissao><StatusRPS>C</StatusRPS>", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    TEscritaSP e;
    c.ajustar(e.nota);
    EXPECT_EQ(e.facade.GerarXml(), *c.alerta == 0);
    EXPECT_TRUE(SpContem(e.Xml(), c.trecho));
    EXPECT_TRUE(SpContem(e.Xml(), "</RPS>"));
    EXPECT_EQ(e.Alertas(), c.alerta);
  }
}

// Each provider set of the writer has a case with a provider of the set.
TEST(TNFSeW_SP, EveryProviderSetHasACase) {
  struct Caso {
    std::string_view conjunto;
    TnfseProvedor provedor;
    const char* trecho;
  };
  const std::vector<Caso> casos = {
      {"kAliquotaEmFracao", proSP, "<AliquotaServicos>0.03</AliquotaServicos>"},
      {"kMunicipioPrestacao", proSP, "<MunicipioPrestacao>3550308</MunicipioPrestacao>"},
  };
  std::set<std::string_view> cobertos;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.conjunto));
    TEscritaSP dentro(c.provedor), fora(proNotaBlu);
    dentro.nota.TipoTributacaoRPS = fora.nota.TipoTributacaoRPS = ttTribforaMun;
    EXPECT_TRUE(SpContem(dentro.Gerar(), c.trecho));
    EXPECT_EQ(fora.Gerar().find(c.trecho), std::string::npos);
    for (const sp::TConjuntoNomeado& n : sp::kConjuntos) {
      if (n.Nome == c.conjunto && n.Conjunto->Contem(c.provedor)) cobertos.insert(n.Nome);
    }
  }
  for (const sp::TConjuntoNomeado& n : sp::kConjuntos) EXPECT_TRUE(cobertos.count(n.Nome)) << n.Nome << " has no case";
}

// A registration of fewer than eight digits goes out as the signature signs it, zero-padded to
// eight (the schema's pattern), and reads back so.
TEST(TNFSeW_SP, AShortRegistrationIsWrittenPaddedAsTheSignatureSignsIt) {
  TEscritaSP e;
  e.nota.Prestador.InscricaoMunicipal = "1234567";
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_TRUE(SpContem(e.Xml(), "<InscricaoPrestador>01234567</InscricaoPrestador>")) << e.Xml();
  EXPECT_EQ(TextoAssinaturaRpsSP(e.nota).substr(0, 8), "01234567");
  EXPECT_EQ(teste::ValidarRpsSP(e.Xml(), proSP), "");
  TNFSe lida;
  TNFSeR leitor(lida);
  leitor.Provedor = proSP;
  leitor.Leitor.Arquivo = e.Xml();
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(lida.Prestador.InscricaoMunicipal, "01234567");
}

TEST(TNFSeW_SP, WrittenRpsReadsBack) {
  for (const TnfseProvedor provedor : {proSP, proNotaBlu}) {
    SCOPED_TRACE(provedor);
    TEscritaSP e(provedor);
    e.nota.IdentificacaoRps.Tipo = trNFConjugada;
    const std::string xml = e.Gerar();
    TNFSe lida;
    TNFSeR leitor(lida);
    leitor.Provedor = provedor;
    leitor.Leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "4102");
    EXPECT_EQ(lida.IdentificacaoRps.Serie, "A");
    EXPECT_EQ(lida.Prestador.InscricaoMunicipal, "12345678");
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, Currency(980.40));
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 3);
    EXPECT_EQ(lida.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "11444777000161");
    EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3550308");
    EXPECT_EQ(lida.Tomador.Endereco.CEP, "01001000");
    EXPECT_EQ(lida.TipoTributacaoRPS, ttTribnoMun);
    // The RPS type and date the writer wrote, back in the fields it writes them from.
    EXPECT_EQ(lida.IdentificacaoRps.Tipo, trNFConjugada);
    EXPECT_EQ(lida.DataEmissao, rtl::DateOf(e.nota.DataEmissao));
    TNFSeW outra{&lida};
    outra.SetLayOutXML(loSP);
    outra.NFSeWClass().Provedor = provedor;
    outra.GerarXml();
    for (const char* trecho : {"<TipoRPS>RPS-M</TipoRPS>", "<DataEmissao>"})
      EXPECT_NE(outra.NFSeWClass().Gerador.ArquivoFormatoXML.find(trecho), std::string::npos) << trecho;
  }
}

// The whole road of a São Paulo note: the note list signs the note's text with the company's
// key, the writer carries that signature, the RPS validates and the signature verifies with
// openssl against the company's certificate over the Windows-1252 bytes of the text.
TEST(TNFSeW_SP, NoteListSignatureIsCarriedAndVerifies) {
  orvo::testing::TempDir dir;
  TOrvoNFSe nfse;
  TConfiguracoesNFSe& conf = nfse.Configuracoes();
  conf.Geral().PathIniCidades = dir.path().string();
  conf.Geral().PathIniProvedor = dir.path().string();
  conf.Arquivos().SetIniServicos((dir / "sem-lista.ini").string());
  conf.Arquivos().PathRPS = (dir / "rps").string();
  conf.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  conf.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  conf.Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
  conf.Certificados().SetSenha("1234");
  orvo::testing::WriteFileBytes(dir / "Cidades.ini",
                                "[3550308]\nProvedor=SP\nNome=Sao Paulo\nUF=SP\nNomeURL_H=h\nNomeURL_P=p\n");
  orvo::testing::WriteFileBytes(dir / "SP.ini", "");
  conf.Geral().SetCodigoMunicipio(3550308);

  NotaFiscal& nota = nfse.NotasFiscais().Add();
  PreencherNotaSP(nota.NFSe());
  nota.NFSe().Assinatura.clear();
  nfse.NotasFiscais().Assinar(false);
  const std::string assinatura = nota.NFSe().Assinatura;
  ASSERT_FALSE(assinatura.empty());

  const std::string rps = foundation::TirarPrologoXml(nota.XMLOriginal());
  EXPECT_TRUE(SpContem(rps, "<RPS><Assinatura>" + assinatura + "</Assinatura><ChaveRPS>"));
  EXPECT_EQ(teste::ValidarRpsSP(rps, proSP), "");

  const fs::path dados = dir / "dados.txt", b64 = dir / "assinatura.b64", chave = dir / "pub.pem";
  orvo::testing::WriteFileBytes(dados, rtl::Utf8ToCp1252(TextoAssinaturaRpsSP(nota.NFSe())));
  orvo::testing::WriteFileBytes(b64, assinatura + "\n");
  ASSERT_EQ(orvo::testing::RunCommand("openssl x509 -in " + (orvo::testing::TestPkiDir() / "company.pem").string() +
                                      " -pubkey -noout > " + chave.string())
                .status,
            0);
  ASSERT_EQ(orvo::testing::RunCommand("openssl base64 -d -A -in " + b64.string() + " -out " +
                                      (dir / "sig.bin").string())
                .status,
            0);
  const auto r = orvo::testing::RunCommand("openssl dgst -sha1 -verify " + chave.string() + " -signature " +
                                               (dir / "sig.bin").string() + " " + dados.string(),
                                           true);
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace orvo::nfse_legacy
