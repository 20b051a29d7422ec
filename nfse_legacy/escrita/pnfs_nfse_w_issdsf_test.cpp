// The DSF, CTA and Siat RPS writers: the signature text and its SHA-1 (checked with sha1sum over
// the Windows-1252 bytes), TOM codes, split phones, deductions and items, the three variants
// against DSF's stored batch schema, and the RPS read back by the layout's reader.
#include "nfse_legacy/escrita/pnfs_nfse_w_issdsf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

::testing::AssertionResult DsfContem(const std::string& xml, const std::string& parte) {
  if (xml.find(parte) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << parte << "\" not in " << xml;
}

// A note with every value the layout writes filled so that the DSF schema takes it.
void PreencherNotaDSF(TNFSe& n) {
  n.Prestador.InscricaoMunicipal = "123456";
  n.PrestadorServico.RazaoSocial = "Prestadora Exemplo Ltda";
  n.PrestadorServico.Contato.Telefone = "(19) 3232-1010";
  n.IdentificacaoRps.Numero = "77";
  n.DataEmissaoRps = rtl::EncodeDateTime(2024, 3, 5, 10, 20, 30, 0);
  n.Status = srNormal;

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.InscricaoMunicipal = "654321";
  t.IdentificacaoTomador.CpfCnpj = "11.444.777/0001-61";
  t.IdentificacaoTomador.DocTomadorEstrangeiro = "P123456";
  t.RazaoSocial = "Cliente Exemplo SA";
  t.Endereco.TipoLogradouro = "Rua";
  t.Endereco.Endereco = "das Flores";
  t.Endereco.Numero = "100";
  t.Endereco.Complemento = "Sala 2";
  t.Endereco.TipoBairro = "Bairro";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3550308";
  t.Endereco.CEP = "01001-000";
  t.Contato.Email = "cliente@example.com";
  t.Contato.Telefone = "(11) 3333-4444";

  TDadosServico& s = n.Servico;
  s.CodigoCnae = "620150100";
  s.ItemListaServico = "9.05";
  s.CodigoMunicipio = "3550308";
  s.Operacao = toSemDeducao;
  s.Tributacao = ttTributavel;
  TValores& v = s.Valores;
  v.ValorServicos = 1000;
  v.ValorDeducoes = 50;
  v.Aliquota = 5;
  v.IssRetido = stNormal;
  v.ValorPis = 6.5;
  v.ValorCofins = 30;
  v.ValorIr = 15;
  v.AliquotaPis = 0.65;
  v.AliquotaCofins = 3;
  v.AliquotaIr = 1.5;
  n.OutrasInformacoes = "Servico de manutencao";

  TDeducaoCollectionItem* d = s.Deducao.New();
  d->DeducaoPor = dpValor;
  d->TipoDeducao = tdMateriais;
  d->CpfCnpjReferencia = "11.222.333/0001-81";
  d->NumeroNFReferencia = "555";
  d->ValorTotalReferencia = 200;
  d->ValorDeduzir = 50;
  TItemServicoCollectionItem* i = s.ItemServico.New();
  i->Descricao = "Manutencao mensal";
  i->Quantidade = 2;
  i->ValorUnitario = 500;
  i->ValorTotal = 1000;
  i->Tributavel = snSim;
}

// A note, its facade and the layout's writer as the note list sets them up.
struct TEscritaDSF {
  TNFSe nota;
  TNFSeW facade{&nota};

  explicit TEscritaDSF(TnfseProvedor provedor = proIssDSF, TLayOutXML layout = loISSDSF) {
    PreencherNotaDSF(nota);
    facade.SetLayOutXML(layout);
    Escritor().Provedor = provedor;
    Escritor().Identificador = "Id";
  }
  TNFSeWClass& Escritor() { return facade.NFSeWClass(); }
  TNFSeW_ISSDSF& Dsf() { return dynamic_cast<TNFSeW_ISSDSF&>(Escritor()); }
  const std::string& Xml() { return Escritor().Gerador.ArquivoFormatoXML; }
  std::string Alertas() { return Escritor().Gerador.ListaDeAlertas.Text(); }
  std::string Gerar() {
    facade.GerarXml();
    return Xml();
  }
};

// sha1sum's digest of the bytes.
std::string DsfSha1sum(const std::string& bytes) {
  orvo::testing::TempDir dir;
  const std::filesystem::path arquivo = dir / "texto.bin";
  orvo::testing::WriteFileBytes(arquivo, bytes);
  const auto r = orvo::testing::RunCommand("sha1sum " + arquivo.string());
  return r.output.substr(0, 40);
}

TEST(TNFSeW_ISSDSF, FullNoteMatchesTheGoldenAndValidates) {
  TEscritaDSF e;
  EXPECT_TRUE(e.facade.GerarXml()) << e.Alertas();
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(e.Xml(), teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_issdsf.xml"));
  EXPECT_EQ(teste::ValidarRpsDSF(e.Xml()), "");
  EXPECT_EQ(e.nota.InfID.ID, "77");
  EXPECT_EQ(e.Escritor().ObterNomeArquivo(), "77.xml");
  EXPECT_EQ(e.Dsf().Situacao, "N");
  EXPECT_EQ(e.Dsf().TipoRecolhimento, "A");
  EXPECT_EQ(e.Escritor().ClassName(), "TNFSeW_ISSDSF");

  // The namespace attribute is built (and not written); no element carries the prefix.
  e.Escritor().URL = "http://dsf/ws";
  e.Escritor().ServicoEnviar = "lote.xsd";
  e.Escritor().Prefixo4 = "ns1:";
  e.Gerar();
  EXPECT_EQ(e.Escritor().DefTipos, "/lote.xsd");
  EXPECT_EQ(e.Escritor().Atributo, " xmlns:ns1=\"http://dsf/ws/lote.xsd\"");
  EXPECT_EQ(e.Xml().rfind("<RPS Id=\"rps:77\"><Assinatura>", 0), 0u);
}

struct TCasoAssinaturaDSF {
  const char* caso;
  void (*ajustar)(TNFSe&);
  const char* texto;
};

void DsfAssinaturaDoExemplo(TNFSe& n) {
  n.Prestador.InscricaoMunicipal = "987";
  n.IdentificacaoRps.Serie = "Z";
  n.IdentificacaoRps.Numero = "5";
  n.DataEmissaoRps = rtl::EncodeDateTime(2023, 11, 2, 14, 0, 0, 0);
  n.Servico.Tributacao = ttTributavel;
  n.Status = srCancelado;
  n.Servico.Valores.IssRetido = stRetencao;
  n.Servico.Valores.ValorServicos = 250.75;
  n.Servico.Valores.ValorDeducoes = 10;
  n.Servico.CodigoCnae = "6201501";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "00.112.233/0001-44";
}

TEST(TNFSeW_ISSDSF, SignatureTextAndItsSha1) {
  const std::vector<TCasoAssinaturaDSF> casos = {
      {"example", [](TNFSe&) {},
       "00000000987Z    00000000000520231102T CS000000000024075000000000001000000620150100112233000144"},
      {"series of seven cut to five", [](TNFSe& n) { n.IdentificacaoRps.Serie = "ABCDEFG"; },
       "00000000987ABCDE00000000000520231102T CS000000000024075000000000001000000620150100112233000144"},
      {"deductions above services lose the sign",
       [](TNFSe& n) {
         n.Servico.Valores.ValorServicos = 10;
         n.Servico.Valores.ValorDeducoes = 25;
       },
       "00000000987Z    00000000000520231102T CS000000000001500000000000002500000620150100112233000144"},
      {"half cent rounds up, normal, not withheld",
       [](TNFSe& n) {
         n.Status = srNormal;
         n.Servico.Valores.IssRetido = stNormal;
         n.Servico.Valores.ValorServicos = 0.125;
         n.Servico.Valores.ValorDeducoes = 0;
       },
       "00000000987Z    00000000000520231102T NN000000000000013000000000000000000620150100112233000144"},
      {"substitution has no ISS letter", [](TNFSe& n) { n.Servico.Valores.IssRetido = stSubstituicao; },
       "00000000987Z    00000000000520231102T C000000000024075000000000001000000620150100112233000144"},
      {"no series: the NF the RPS carries", [](TNFSe& n) { n.IdentificacaoRps.Serie.clear(); },
       "00000000987NF   00000000000520231102T CS000000000024075000000000001000000620150100112233000144"},
      {"long registration, number and documents cut",
       [](TNFSe& n) {
         n.Prestador.InscricaoMunicipal = "123456789012";
         n.IdentificacaoRps.Numero = "1234567890123";
         n.Servico.CodigoCnae = "12345678901";
       },
       "12345678901Z    12345678901220231102T CS000000000024075000000000001000123456789000112233000144"},
  };
  for (const TCasoAssinaturaDSF& c : casos) {
    SCOPED_TRACE(c.caso);
    TNFSe n;
    DsfAssinaturaDoExemplo(n);
    c.ajustar(n);
    EXPECT_EQ(TextoAssinaturaRpsDSF(n), c.texto);
    EXPECT_EQ(AssinaturaRpsDSF(n), DsfSha1sum(c.texto));
  }
  TNFSe n;
  DsfAssinaturaDoExemplo(n);
  EXPECT_EQ(TextoAssinaturaRpsDSF(n).size(), 94u);
  EXPECT_EQ(AssinaturaRpsDSF(n), "fd1b30f23f5b656b494a9ec3b02658d57c2ec701");

  // A series with an accent is digested in its Windows-1252 byte, not its two UTF-8 bytes.
  n.IdentificacaoRps.Serie = "AÇ";
  const std::string texto = TextoAssinaturaRpsDSF(n);
  EXPECT_EQ(texto.substr(11, 6), "AÇ   ");
  EXPECT_EQ(AssinaturaRpsDSF(n), DsfSha1sum(rtl::Utf8ToCp1252(texto)));
  EXPECT_NE(AssinaturaRpsDSF(n), DsfSha1sum(texto));

  // The writer puts the digest in Assinatura and "C" in the situation of a cancelled note.
  TEscritaDSF e;
  DsfAssinaturaDoExemplo(e.nota);
  const std::string xml = e.Gerar();
  EXPECT_TRUE(DsfContem(xml, "<Assinatura>fd1b30f23f5b656b494a9ec3b02658d57c2ec701</Assinatura>"));
  EXPECT_TRUE(DsfContem(xml, "<SituacaoRPS>C</SituacaoRPS>"));
  EXPECT_EQ(e.Dsf().Situacao, "C");
  EXPECT_EQ(e.Dsf().TipoRecolhimento, "R");
}

TEST(TNFSeW_ISSDSF, PhonesSplitIntoAreaCodeAndNumber) {
  struct Caso {
    const char* telefone;
    const char* ddd;
    const char* numero;
    bool alerta;  // the number is longer than the element takes
  };
  for (const Caso& c : {Caso{"(21) 2233-4455", "21", "22334455", false}, Caso{"021 2233 4455", "21", "22334455", false},
                        Caso{"21 98877 6655", "21", "988776655", true}, Caso{"2233-4455", "", "22334455", false},
                        Caso{"", "", "", false}}) {
    SCOPED_TRACE(c.telefone);
    std::string ddd = "x", numero = "x";
    SepararTelefoneDSF(c.telefone, ddd, numero);
    EXPECT_EQ(ddd, c.ddd);
    EXPECT_EQ(numero, c.numero);

    TEscritaDSF e;
    e.nota.Tomador.Contato.Telefone = c.telefone;
    e.nota.PrestadorServico.Contato.Telefone = c.telefone;
    const std::string xml = e.Gerar();
    const std::string dddXml = *c.ddd ? std::string("<DDDTomador>") + c.ddd + "</DDDTomador>" : "<DDDTomador/>";
    const std::string numXml =
        *c.numero ? std::string("<TelefoneTomador>") + c.numero + "</TelefoneTomador>" : "<TelefoneTomador/>";
    EXPECT_TRUE(DsfContem(xml, dddXml + numXml));
    EXPECT_EQ(DsfContem(e.Alertas(), "TelefoneTomador() - Tamanho maior que o máximo permitido [988776655]"),
              c.alerta);
    EXPECT_EQ(DsfContem(e.Alertas(), "TelefonePrestador() - Tamanho maior que o máximo permitido"), c.alerta);
  }
}

// The same note under DSF, CTA and Siat: each differs from DSF's golden only where the layout
// says, and every variant validates.
TEST(TNFSeW_ISSDSF, DsfCtaAndSiatDifferOnlyWhereTheLayoutSays) {
  const std::string dsf = teste::LerArquivoDeTeste("nfse_legacy/escrita/testdata/rps_issdsf.xml");
  const std::string doc = "<DocTomadorEstrangeiro>P123456</DocTomadorEstrangeiro>";
  const std::string atividade = "<CodigoAtividade>620150100</CodigoAtividade>";

  TEscritaDSF cta(proCTA);
  std::string esperado = dsf;
  esperado.erase(esperado.find(doc), doc.size());
  esperado.insert(esperado.find(atividade) + atividade.size(), "<CodigoServico>0905</CodigoServico>");
  EXPECT_EQ(cta.Gerar(), esperado);
  EXPECT_EQ(cta.Alertas(), "");
  EXPECT_EQ(teste::ValidarRpsDSF(cta.Xml()), "");

  TEscritaDSF siat(proSiat, loSiat);
  EXPECT_EQ(siat.Escritor().ClassName(), "TNFSeW_Siat");
  esperado = dsf;
  const std::string unitario = "<ValorUnitario>500.00</ValorUnitario>";
  esperado.replace(esperado.find(unitario), unitario.size(), "<ValorUnitario>500.0000</ValorUnitario>");
  EXPECT_EQ(siat.Gerar(), esperado);
  EXPECT_EQ(siat.Alertas(), "");
  EXPECT_EQ(teste::ValidarRpsDSF(siat.Xml()), "");
  EXPECT_EQ(siat.Dsf().Situacao, "N");

  // Siat writes the foreign document and no service code whatever its provider is called.
  TEscritaDSF siatCta(proCTA, loSiat);
  const std::string xml = siatCta.Gerar();
  EXPECT_TRUE(DsfContem(xml, doc));
  EXPECT_EQ(xml.find("CodigoServico"), std::string::npos);

  // The provider's name: DSF falls back to the registration's name, Siat does not.
  TEscritaDSF semNome;
  semNome.nota.PrestadorServico.RazaoSocial.clear();
  semNome.nota.Prestador.RazaoSocial = "Nome Cadastrado";
  EXPECT_TRUE(DsfContem(semNome.Gerar(), "<RazaoSocialPrestador>Nome Cadastrado</RazaoSocialPrestador>"));
  TEscritaDSF siatSemNome(proSiat, loSiat);
  siatSemNome.nota.PrestadorServico.RazaoSocial.clear();
  siatSemNome.nota.Prestador.RazaoSocial = "Nome Cadastrado";
  EXPECT_TRUE(DsfContem(siatSemNome.Gerar(), "<RazaoSocialPrestador/>"));
  EXPECT_TRUE(DsfContem(siatSemNome.Alertas(), "RazaoSocialPrestador() - Nenhum valor informado"));
}

TEST(TNFSeW_ISSDSF, CtaServiceCodeIsTheItemDigitsInFour) {
  for (const auto& [item, esperado] : std::vector<std::pair<const char*, const char*>>{
           {"9.05", "<CodigoServico>0905</CodigoServico>"},
           {"7.02", "<CodigoServico>0702</CodigoServico>"},
           {"14.01", "<CodigoServico>1401</CodigoServico>"},
           {"", "<CodigoServico>0000</CodigoServico>"}}) {
    SCOPED_TRACE(item);
    TEscritaDSF e(proCTA);
    e.nota.Servico.ItemListaServico = item;
    EXPECT_TRUE(DsfContem(e.Gerar(), esperado));
  }
}

// Each provider set of the writers has a case with a provider of the set.
struct TCasoConjuntoDSF {
  std::string_view conjunto;
  TnfseProvedor provedor;
  const char* trecho;
};

const std::vector<TCasoConjuntoDSF>& CasosConjuntosDSF() {
  static const std::vector<TCasoConjuntoDSF> casos = {
      {"kDocTomadorEstrangeiro", proIssDSF, "<DocTomadorEstrangeiro>P123456</DocTomadorEstrangeiro>"},
      {"kCodigoServico", proCTA, "<CodigoServico>0905</CodigoServico>"},
  };
  return casos;
}

TEST(TNFSeW_ISSDSF, EveryProviderSetRule) {
  std::set<std::string_view> cobertos;
  for (const TCasoConjuntoDSF& c : CasosConjuntosDSF()) {
    SCOPED_TRACE(std::string(c.conjunto));
    TEscritaDSF dentro(c.provedor);
    EXPECT_TRUE(DsfContem(dentro.Gerar(), c.trecho));
    // A DSF-layout provider outside the set leaves it out.
    TEscritaDSF fora(c.provedor == proIssDSF ? proCTA : proIssDSF);
    EXPECT_EQ(fora.Gerar().find(c.trecho), std::string::npos);
    for (const issdsf::TConjuntoNomeado& n : issdsf::kConjuntos) {
      if (n.Nome == c.conjunto && n.Conjunto->Contem(c.provedor)) cobertos.insert(n.Nome);
    }
  }
  for (const issdsf::TConjuntoNomeado& n : issdsf::kConjuntos) {
    EXPECT_TRUE(cobertos.count(n.Nome)) << n.Nome << " has no case";
  }
}

TEST(TNFSeW_ISSDSF, CancelledNoteAlwaysWritesItsReason) {
  TEscritaDSF normal;
  EXPECT_EQ(normal.Gerar().find("MotCancelamento"), std::string::npos);

  TEscritaDSF cancelada;
  cancelada.nota.Status = srCancelado;
  std::string xml = cancelada.Gerar();
  EXPECT_TRUE(DsfContem(xml, "<TelefoneTomador>33334444</TelefoneTomador><MotCancelamento/><Deducoes>"));
  EXPECT_EQ(cancelada.Alertas(), "TAG:<RPS Id=\"rps:77\"> ID:/MotCancelamento() - Nenhum valor informado.\r\n");
  EXPECT_EQ(teste::ValidarRpsDSF(xml), "");

  cancelada.nota.MotivoCancelamento = "Emitida em duplicidade";
  xml = cancelada.Gerar();
  EXPECT_TRUE(DsfContem(xml, "<MotCancelamento>Emitida em duplicidade</MotCancelamento>"));
  EXPECT_TRUE(DsfContem(xml, "<SituacaoRPS>C</SituacaoRPS>"));
  EXPECT_EQ(cancelada.Alertas(), "");
}

TEST(TNFSeW_ISSDSF, ReplacedRpsInTheSchemaOrder) {
  TEscritaDSF e;
  e.nota.RpsSubstituido.Numero = "12";
  std::string xml = e.Gerar();
  EXPECT_TRUE(DsfContem(xml,
                        "<SituacaoRPS>N</SituacaoRPS><SerieRPSSubstituido>NF</SerieRPSSubstituido>"
                        "<NumeroRPSSubstituido>12</NumeroRPSSubstituido><NumeroNFSeSubstituida>12"
                        "</NumeroNFSeSubstituida><SeriePrestacao>99</SeriePrestacao>"));
  EXPECT_EQ(e.Alertas(), "");
  EXPECT_EQ(teste::ValidarRpsDSF(xml), "");

  // A longer number is written whole, with a size alert for each element.
  TEscritaDSF longo;
  longo.nota.RpsSubstituido.Numero = "123";
  longo.nota.SeriePrestacao = "7";
  xml = longo.Gerar();
  EXPECT_TRUE(DsfContem(xml, "<NumeroRPSSubstituido>123</NumeroRPSSubstituido><NumeroNFSeSubstituida>123<"));
  EXPECT_TRUE(DsfContem(xml, "<SeriePrestacao>7</SeriePrestacao>"));
  EXPECT_EQ(longo.Alertas(),
            "TAG:<RPS Id=\"rps:77\"> ID:/NumeroRPSSubstituido() - Tamanho maior que o máximo permitido [123].\r\n"
            "TAG:<RPS Id=\"rps:77\"> ID:/NumeroNFSeSubstituida() - Tamanho maior que o máximo permitido [123].\r\n");
}

TEST(TNFSeW_ISSDSF, EmptyListsLeaveTheirGroupsOut) {
  TEscritaDSF e;
  e.nota.Servico.Deducao.Clear();
  e.nota.Servico.ItemServico.Clear();
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.find("Deducoes"), std::string::npos);
  EXPECT_EQ(xml.find("Itens"), std::string::npos);
  EXPECT_TRUE(DsfContem(xml, "<TelefoneTomador>33334444</TelefoneTomador></RPS>"));
  EXPECT_EQ(e.Alertas(), "");

  // A deduction without its kind: an empty required element and its alert.
  TEscritaDSF d;
  d.nota.Servico.Deducao.GetItem(0)->DeducaoPor = dpNenhum;
  d.nota.Servico.Deducao.GetItem(0)->TipoDeducao = tdNenhum;
  EXPECT_TRUE(DsfContem(d.Gerar(), "<Deducao><DeducaoPor/><TipoDeducao/><CPFCNPJReferencia>"));
  EXPECT_EQ(d.Alertas(),
            "TAG:<RPS Id=\"rps:77\"><Deducoes><Deducao> ID:/DeducaoPor() - Nenhum valor informado.\r\n");
}

// A municipality code that is empty (a foreign taker has no city) or no number becomes an empty
// element with its alert; the rest of the RPS is written.
TEST(TNFSeW_ISSDSF, MunicipalityCodeWithoutNumberIsAnAlertNotAStop) {
  struct Caso {
    const char* tomador;
    const char* servico;
    const char* xml;
    const char* alertas;
  };
  const std::string tag = "TAG:<RPS Id=\"rps:77\"> ID:/";
  const std::vector<Caso> casos = {
      {"", "3550308", "<CidadeTomador/><CidadeTomadorDescricao/><CEPTomador>",
       "CidadeTomador() - Nenhum valor informado.|CidadeTomadorDescricao() - Nenhum valor informado."},
      {"abc", "3550308", "<CidadeTomador/><CidadeTomadorDescricao/><CEPTomador>",
       "CidadeTomador() - Nenhum valor informado.|CidadeTomador() - Conteúdo inválido [abc].|"
       "CidadeTomadorDescricao() - Nenhum valor informado."},
      {"3550308", "", "<MunicipioPrestacao/><MunicipioPrestacaoDescricao/><Operacao>",
       "MunicipioPrestacao() - Nenhum valor informado.|MunicipioPrestacaoDescricao() - Nenhum valor informado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tomador) + "/" + c.servico);
    TEscritaDSF e;
    e.nota.Tomador.Endereco.CodigoMunicipio = c.tomador;
    e.nota.Servico.CodigoMunicipio = c.servico;
    bool ok = true;
    EXPECT_NO_THROW(ok = e.facade.GerarXml());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(DsfContem(e.Xml(), c.xml));
    EXPECT_TRUE(DsfContem(e.Xml(), "</Itens></RPS>"));
    std::string esperado;
    std::string alertas = c.alertas;
    for (size_t p = 0; p != std::string::npos;) {
      const size_t fim = alertas.find('|', p);
      esperado += tag + alertas.substr(p, fim == std::string::npos ? fim : fim - p) + "\r\n";
      p = fim == std::string::npos ? fim : fim + 1;
    }
    EXPECT_EQ(e.Alertas(), esperado);
  }

  // A foreign taker without city but with the city typed keeps the typed name.
  TEscritaDSF e;
  e.nota.Tomador.Endereco.CodigoMunicipio.clear();
  e.nota.Tomador.Endereco.xMunicipio = "Lisboa";
  EXPECT_TRUE(DsfContem(e.Gerar(), "<CidadeTomador/><CidadeTomadorDescricao>Lisboa</CidadeTomadorDescricao>"));
}

TEST(TNFSeW_ISSDSF, IdentifierAttribute) {
  TEscritaDSF e;
  e.Escritor().Identificador.clear();
  EXPECT_EQ(e.Gerar().rfind("<RPS><Assinatura>", 0), 0u);
  // The RPS number is caller text: in the attribute it is escaped.
  e.Escritor().Identificador = "Id";
  e.nota.IdentificacaoRps.Numero = "7\"8";
  const std::string xml = e.Gerar();
  EXPECT_EQ(xml.rfind("<RPS Id=\"rps:7&quot;8\"><Assinatura>", 0), 0u);
  EXPECT_EQ(teste::XmlMalFormado(xml), "");
}

// The RPS written is read back by the layout's reader.
TEST(TNFSeW_ISSDSF, WrittenRpsReadsBack) {
  for (const auto& [provedor, layout] :
       std::vector<std::pair<TnfseProvedor, TLayOutXML>>{
           {proIssDSF, loISSDSF}, {proCTA, loISSDSF}, {proSiat, loSiat}}) {
    SCOPED_TRACE(provedor);
    TEscritaDSF e(provedor, layout);
    const std::string xml = e.Gerar();
    TNFSe lida;
    TNFSeR leitor(lida);
    leitor.Provedor = provedor;
    leitor.Leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "77");
    EXPECT_EQ(lida.IdentificacaoRps.Serie, "NF");
    EXPECT_EQ(lida.DataEmissaoRps, e.nota.DataEmissaoRps);
    EXPECT_EQ(lida.Prestador.InscricaoMunicipal, "123456");
    // The provider's name from the RPS itself, read without its batch's header.
    EXPECT_FALSE(e.nota.PrestadorServico.RazaoSocial.empty());
    EXPECT_EQ(lida.PrestadorServico.RazaoSocial, e.nota.PrestadorServico.RazaoSocial);
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "11444777000161");
    EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente Exemplo SA");
    EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3550308");
    EXPECT_EQ(lida.Servico.CodigoMunicipio, "3550308");
    EXPECT_EQ(lida.Tomador.Contato.Telefone, "1133334444");
    EXPECT_EQ(lida.PrestadorServico.Contato.Telefone, "1932321010");
    EXPECT_EQ(lida.Servico.Valores.Aliquota, 5);
    EXPECT_EQ(lida.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(lida.Servico.Tributacao, ttTributavel);
    EXPECT_EQ(lida.Servico.Valores.ValorPis, Currency(6.5));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(lida.Servico.ItemServico.GetItem(0)->ValorUnitario, Currency(500));
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, Currency(1000));
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
