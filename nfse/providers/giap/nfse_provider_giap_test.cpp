// Giap: the "notaFiscal" as the writer writes it and as the reader reads it back, and the provider
// against a Giap city on the loopback service (plain XML posts on the plain TLS port): the two
// header lines exactly, the send of two notes, the replies it gives, the query by verification
// code, the cancellation, and the checks that send nothing.
#include "nfse/providers/giap/nfse_provider_giap.h"
#include "nfse/providers/giap/nfse_provider_giap101.h"
#include "nfse/providers/intertec/nfse_provider_intertec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace giap {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// A note of RPS `rps` of a company to a company taker, with an e-mail of 20 characters.
void PreencherNotaGiap(TNFSe& n, const std::string& rps = "15") {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "456789";
  n.Servico.Endereco.Endereco = "Rua do Servico";
  n.Servico.Endereco.Numero = "5";
  n.Servico.Endereco.Bairro = "Centro";
  n.Servico.Endereco.CEP = "13000-000";
  n.Servico.Endereco.xMunicipio = "Campinas";
  n.Servico.Endereco.xPais = "Brasil";
  n.Servico.Endereco.UF = "SP";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  n.Tomador.RazaoSocial = "Cliente A & B";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Jardim";
  n.Tomador.Endereco.CEP = "13000-001";
  n.Tomador.Endereco.xMunicipio = "Campinas";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Contato.Email = "ana.lima@exemplo.com";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.Discriminacao = "Suporte tecnico";
  n.OutrasInformacoes = "Sem retencao";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.Aliquota = 3.75;
  n.Servico.Valores.ValorPis = 6.5;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
}

const char* kNotaGiap15 =
    "<notaFiscal><dadosPrestador><dataEmissao>14/12/2026</dataEmissao><im>456789</im><numeroRps>15</numeroRps>"
    "</dadosPrestador><dadosServico><bairro>Centro</bairro><cep>13000-000</cep><cidade>Campinas</cidade>"
    "<logradouro>Rua do Servico</logradouro><numero>5</numero><pais>Brasil</pais><uf>SP</uf></dadosServico>"
    "<dadosTomador><bairro>Jardim</bairro><cep>13000-001</cep><cidade>Campinas</cidade>"
    "<documento>12345678000195</documento><email>ana.lima@exemplo.com</email><logradouro>Rua das Flores</logradouro>"
    "<nomeTomador>Cliente A &amp; B</nomeTomador><numero>10</numero><pais>Brasil</pais><tipoDoc>J</tipoDoc><uf>SP</uf>"
    "</dadosTomador><detalheServico><cofins>0.00</cofins><csll>0.00</csll><deducaoMaterial>0.00</deducaoMaterial>"
    "<descontoIncondicional>0.00</descontoIncondicional><inss>0.00</inss><ir>0.00</ir><issRetido>0</issRetido>"
    "<item><aliquota>3.75</aliquota><codigo>107</codigo><descricao>Suporte tecnico</descricao><valor>1000.00</valor>"
    "</item><obs>Sem retencao</obs><pisPasep>6.50</pisPasep></detalheServico></notaFiscal>";

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteGiap : public ::testing::Test {
 protected:
  LeiauteGiap() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proGiap, TVersaoNFSe::ve100);
  }
  // The note's document without its declaration; the writer's alerts in `alertas`.
  std::string Nota(TNFSe& n) { return DocumentoDoEscritor(nfse, n, &alertas); }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }

  TOrvoNFSeX nfse;
  std::string alertas;
};

TEST_F(LeiauteGiap, TheNoteInItsOrderWithTheLongEmailWholeAndItsAlert) {
  TNFSe n;
  PreencherNotaGiap(n);
  EXPECT_EQ(Nota(n), kNotaGiap15);
  EXPECT_EQ(n.InfID.ID, "15A");
  EXPECT_NE(alertas.find("Tamanho maior que o máximo permitido"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("email"), std::string::npos) << alertas;
}

TEST_F(LeiauteGiap, TheFieldsThatDependOnTheNote) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    const char* params;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"a CPF taker is F", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; }, "",
       {"<documento>12345678909</documento>", "<tipoDoc>F</tipoDoc>"}, {"<tipoDoc>J</tipoDoc>"}},
      {"a taker without a document is J", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); }, "",
       {"<documento></documento>", "<tipoDoc>J</tipoDoc>"}, {}},
      {"Aliquota4Casas writes four decimals", [](TNFSe&) {}, "Aliquota4Casas:", {"<aliquota>3.7500</aliquota>"},
       {"<aliquota>3.75</aliquota>"}},
      {"withheld ISS is 1", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; }, "",
       {"<issRetido>1</issRetido>"}, {}},
      {"line breaks become CR LF, accents and blanks kept",
       [](TNFSe& n) { n.Servico.Discriminacao = "Manutenção  do;sistema"; }, "",
       {"<descricao>Manutenção  do&#13;&#10;sistema</descricao>"}, {}},
      {"the NFS-e fields when the note has them",
       [](TNFSe& n) {
         n.Numero = "88";
         n.CodigoVerificacao = "AB12";
         n.NumeroLote = "3";
       },
       "", {"<numeroRps>15</numeroRps><loteRps>3</loteRps><numeroNota>88</numeroNota>"
            "<codigoVerificacao>AB12</codigoVerificacao></dadosPrestador>"}, {}},
  };
  for (const Caso& c : casos) {
    nfse.Provider()->ConfigGeral().Params.Clear();
    if (*c.params) nfse.Provider()->ConfigGeral().Params.SetAsString(c.params);
    nfse.Configuracoes().WebServices().QuebradeLinha = ";";
    TNFSe n;
    PreencherNotaGiap(n);
    c.ajustar(n);
    const std::string xml = Nota(n);
    for (const char* p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << c.nome << "\n" << xml;
    for (const char* a : c.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << c.nome << "\n" << xml;
  }
}

TEST_F(LeiauteGiap, ReadingTheNfseBack) {
  std::string xml = kNotaGiap15;
  xml.replace(xml.find("</numeroRps>"), 12,
              "</numeroRps><numeroNota>88</numeroNota><codigoVerificacao>AB12</codigoVerificacao>"
              "<link>http://x/1</link>");
  xml.replace(xml.find("<cofins>"), 0, "<Aliquota>2.5</Aliquota>");
  xml.replace(xml.find("<obs>Sem retencao</obs>"), 23, "<obs>Linha 1\r\nLinha 2</obs>");
  const TNFSe n = Ler(xml);
  EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
  EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(n.Numero, "88");
  EXPECT_EQ(n.InfID.ID, "88");
  EXPECT_EQ(n.CodigoVerificacao, "AB12");
  EXPECT_EQ(n.Link, "http://x/1");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "456789");
  EXPECT_EQ(n.Servico.Endereco.xMunicipio, "Campinas");
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente A & B");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoMunicipal, "");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "0");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "");
  EXPECT_EQ(n.Tomador.Contato.Email, "ana.lima@exemplo.com");
  EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 3.75);  // the item's rate is read last
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 6.5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 37.5);
  EXPECT_EQ(n.Servico.ItemListaServico, "107");
  EXPECT_EQ(n.Servico.Discriminacao, "Suporte tecnico");
}

// The note's issue date ("DD/MM/YYYY"): empty is no date; one that is none stops the reading.
TEST_F(LeiauteGiap, AnIssueDateThatIsNoneStopsTheReading) {
  const struct {
    const char* data;
    rtl::TDateTime lida;
    const char* erro;
  } casos[] = {
      {"14/12/2026", rtl::EncodeDate(2026, 12, 14), ""},
      {"", 0, ""},
      {"32/12/2026", 0, "Campo <dadosPrestador/dataEmissao> com conteúdo inválido: \"32/12/2026\""},
      {"ontem", 0, "Campo <dadosPrestador/dataEmissao> com conteúdo inválido: \"ontem\""},
  };
  for (const auto& c : casos) {
    std::string xml = kNotaGiap15;
    xml.replace(xml.find("14/12/2026"), 10, c.data);
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerXML(xml, n, tipo, tratado); }), c.erro)
        << c.data;
    if (*c.erro == 0) {
      EXPECT_EQ(n.DataEmissao, c.lida) << c.data;
    }
  }
}

TEST_F(LeiauteGiap, AnEmptyTextIsRefused) {
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  try {
    nfse.Provider()->LerXML("", n, tipo, tratado);
    ADD_FAILURE() << "an empty text was read";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Arquivo xml não carregado.");
  }
}

// ---- The provider and its city -------------------------------------------------------------------

const std::string kChave = "KEY7";

std::string Caminho(const std::string& chave) { return "/giap/" + chave; }

// The city's check of the two header lines: each exactly as due, and no other line of the emitter.
orvo::testing::ConferenciaDoPedido CabecalhosDaGiap(const std::string& inscricao, const std::string& chave) {
  return [inscricao, chave](const RecordedRequest& r) -> std::string {
    if (r.Header("Content-Type").rfind("application/xml", 0) != 0) return "content type " + r.Header("Content-Type");
    int autorizacao = 0, token = 0;
    for (const std::string& linha : r.header_lines) {
      if (linha == "Authorization: " + inscricao + "-" + chave) {
        ++autorizacao;
      } else if (linha == "postman-token: " + chave) {
        ++token;
      } else if (linha == "SOAPAction:" || linha == "SOAPAction: ") {
        // the plain-post transport's empty action line: no action is named
      } else {
        const std::string nome = linha.substr(0, linha.find(':'));
        static const std::vector<std::string> kTransporte = {"Host", "Content-Type", "Content-Length", "Connection",
                                                             "Accept", "User-Agent", "Accept-Encoding"};
        if (std::find(kTransporte.begin(), kTransporte.end(), nome) == kTransporte.end())
          return "unexpected header line " + linha;
      }
    }
    if (autorizacao != 1 || token != 1) return "the Authorization and postman-token lines are not as due";
    return "";
  };
}

std::string NotaDevolvida(const std::string& rps, const std::string& numero, const std::string& status = "200") {
  return "<notaFiscal><statusEmissao>" + status + "</statusEmissao><numeroNota>" + numero +
         "</numeroNota><codigoVerificacao>CV" + numero + "</codigoVerificacao><link>https://giap.test/n?a=1&amp;b=" +
         numero + "</link><numeroRps>" + rps + "</numeroRps><messages>Nota emitida</messages></notaFiscal>";
}

class GiapNaPrefeitura : public ::testing::Test {
 protected:
  // The city's table at `versao`; 1.01 signs its batch, so the component gets a certificate too.
  void Preparar(const std::string& inscricao = "45.678-9", const std::string& versao = "1.00") {
    TabelaMunicipal t;
    t.provedor = provedor;
    t.versao = versao;
    t.codigoIBGE = "3509502";
    t.nome = "Campinas";
    for (const char* chave : {"Recepcionar", "ConsultarNFSeRps", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    if (versao != "1.00")
      nfse.Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    nfse.Configuracoes().Geral().Emitente.InscMun = inscricao;
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = kChave;
  }
  void Oferecer(const std::string& chave, PrefeituraDeTeste::Resposta resposta) {
    OperacaoPropria op;
    op.caminho = Caminho(chave);
    op.desempacotar = DoCorpoInteiro();
    op.conferencias = {CabecalhosDaGiap(nfse.Configuracoes().Geral().Emitente.InscMun, kChave)};
    op.contentType = "application/xml; charset=utf-8";
    cidade.OferecerProprio(op, {std::move(resposta)});
  }
  void Emitir(int notas = 2) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < notas; ++i) PreencherNotaGiap(nfse.NotasFiscais().New()->NFSe(), std::to_string(15 + i));
    nfse.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::string provedor = "Giap";
};

TEST_F(GiapNaPrefeitura, TwoNotesGoAsOneBatchWithTheTwoHeadersAndComeBackAsNfse) {
  Preparar();
  Oferecer("Recepcionar", [](const std::string&) {
    return "<?xml version=\"1.0\"?>\r\n<nfeResposta>" + NotaDevolvida("15", "88") + NotaDevolvida("16", "89") +
           "</nfeResposta>";
  });
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(1)->NumeroNota, "89");
  EXPECT_EQ(r.Resumos.Items(1)->Link, "https://giap.test/n?a=1&b=89");

  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  // Each note of the batch gets the batch's number.
  std::string primeira = kNotaGiap15;
  primeira.replace(primeira.find("</numeroRps>"), 12, "</numeroRps><loteRps>1</loteRps>");
  std::string segunda = primeira;
  segunda.replace(segunda.find("<numeroRps>15<"), 14, "<numeroRps>16<");
  EXPECT_EQ(mensagens[0], "<nfe>" + primeira + segunda + "</nfe>");

  for (int i = 0; i < 2; ++i) {
    const TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
    const std::string numero = std::to_string(88 + i);
    EXPECT_EQ(nota.NFSe().Numero, numero);
    EXPECT_EQ(nota.NFSe().CodigoVerificacao, "CV" + numero);
    EXPECT_EQ(nota.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_NE(nota.XmlNfse().find("<numeroNota>" + numero + "</numeroNota>"), std::string::npos) << nota.XmlNfse();
  }
  EXPECT_FALSE(Salvos("-nfse.xml").empty());
}

TEST_F(GiapNaPrefeitura, TheRepliesOfTheSend) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    bool sucesso;
  };
  const Caso casos[] = {
      {"status 200 with a message text is no error", "<nfeResposta>" + NotaDevolvida("15", "88") + "</nfeResposta>",
       {}, true},
      {"status 406 with two messages",
       "<nfeResposta><notaFiscal><statusEmissao>406</statusEmissao><messages><message>Campo A</message>"
       "<message>Campo B</message></messages></notaFiscal></nfeResposta>",
       {{"406", "Campo ACampo B"}}, false},
      {"plain text", "Falha interna", {{"0", "Falha interna"}}, false},
      {"plain text holding an ampersand", "Falha A & B", {{"0", "Falha A & B"}}, false},
      {"a successful reply without notaFiscal", "<nfeResposta><statusEmissao>200</statusEmissao></nfeResposta>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}, false},
  };
  Preparar();
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("Recepcionar", [resposta](const std::string&) { return resposta; });
    Emitir(1);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.sucesso) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

TEST_F(GiapNaPrefeitura, TheQueryByVerificationCode) {
  Preparar();
  Oferecer("ConsultarNFSeRps", [](const std::string&) {
    return "<nfeResposta><codVerificacao>CV&lt;88&gt;</codVerificacao><notaExiste>Cancelada</notaExiste>"
           "<dataCancelamento>15/12/2026</dataCancelamento><numeroNota>88</numeroNota><wsLink>https://l</wsLink>"
           "<dataEmissao>14/12/2026</dataEmissao></nfeResposta>";
  });
  nfse.ConsultarNFSePorRps("15", "A", "1", "CV<88>");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(r.Cancelamento.Motivo, "Nota Cancelada");
  EXPECT_EQ(r.Cancelamento.DataHora, rtl::EncodeDate(2026, 12, 15));
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.Link, "https://l");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 14));
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSeRps"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0],
            "<consulta><inscricaoMunicipal>456789</inscricaoMunicipal><codigoVerificacao>CV&lt;88&gt;"
            "</codigoVerificacao></consulta>");
}

// The query's dates: absent or empty, the reply gives none; a date that is none makes the reply
// unreadable, naming the field, never a query answered without it.
TEST_F(GiapNaPrefeitura, AQueryDateThatIsNoneMakesTheReplyUnreadable) {
  const std::string ilegivel = "Resposta do serviço ilegível: Campo <nfeResposta/";
  const struct {
    const char* nome;
    const char* cancelamento;
    const char* emissao;
    Mensagens erros;
  } casos[] = {
      {"both dates", "15/12/2026", "14/12/2026", {}},
      {"both empty", "", "", {}},
      {"a cancellation date that is none", "15/13/2026", "14/12/2026",
       {{"X999", ilegivel + "dataCancelamento> com conteúdo inválido: \"15/13/2026\""}}},
      {"an issue date that is none", "15/12/2026", "amanha",
       {{"X999", ilegivel + "dataEmissao> com conteúdo inválido: \"amanha\""}}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = std::string("<nfeResposta><codVerificacao>CV88</codVerificacao>") +
                                 "<notaExiste>Cancelada</notaExiste><dataCancelamento>" + c.cancelamento +
                                 "</dataCancelamento><numeroNota>88</numeroNota><dataEmissao>" + c.emissao +
                                 "</dataEmissao></nfeResposta>";
    Oferecer("ConsultarNFSeRps", [resposta](const std::string&) { return resposta; });
    nfse.ConsultarNFSePorRps("15", "A", "1", "CV88");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
    if (c.erros.empty()) {
      EXPECT_EQ(r.Cancelamento.DataHora, *c.cancelamento ? rtl::EncodeDate(2026, 12, 15) : 0) << c.nome;
      EXPECT_EQ(r.Data, *c.emissao ? rtl::EncodeDate(2026, 12, 14) : 0) << c.nome;
    }
  }
}

// A reply about another verification code, or one that names none, is no answer about the note
// asked for; a note the city does not find needs no code.
TEST_F(GiapNaPrefeitura, AQueryReplyAboutAnotherCodeIsNoAnswer) {
  const std::string outra = "Não foi retornado nenhuma NFSe. A resposta traz ";
  const struct {
    const char* nome;
    const char* codigo;
    const char* existe;
    Mensagens erros;
  } casos[] = {
      {"the code asked for", "CV88", "Sim", {}},
      {"another code", "CV99", "Sim", {{"X203", outra + "a nota do código de verificação CV99, não a do código CV88 pedido."}}},
      {"another code, cancelled", "CV99", "Cancelada",
       {{"X203", outra + "a nota do código de verificação CV99, não a do código CV88 pedido."}}},
      {"no code", "", "Sim", {{"X203", outra + "uma nota sem código de verificação, não a do código CV88 pedido."}}},
      {"not found", "", "Nao", {}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = std::string("<nfeResposta><codVerificacao>") + c.codigo +
                                 "</codVerificacao><notaExiste>" + c.existe +
                                 "</notaExiste><numeroNota>88</numeroNota></nfeResposta>";
    Oferecer("ConsultarNFSeRps", [resposta](const std::string&) { return resposta; });
    nfse.ConsultarNFSePorRps("15", "A", "1", "CV88");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
}

TEST_F(GiapNaPrefeitura, TheCancellation) {
  Preparar();
  Oferecer("CancelarNFSe", [](const std::string&) {
    return "<nfeResposta><NumeroLote>9</NumeroLote>" + NotaDevolvida("15", "88") + "</nfeResposta>";
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "88";
  inf.CodCancelamento = "2&3";
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroLote, "9");
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0],
            "<nfe><cancelaNota><codigoMotivo>2&amp;3</codigoMotivo><numeroNota>88</numeroNota></cancelaNota></nfe>");
}

// A reply without a refusal confirms the cancellation only when it names the note asked for.
TEST_F(GiapNaPrefeitura, OnlyTheNoteAskedForConfirmsTheCancellation) {
  const std::string naoConfirmada =
      "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 88 com o seu número (numeroNota).";
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"the note asked for", "<nfeResposta>" + NotaDevolvida("15", "88") + "</nfeResposta>", {}},
      {"another note", "<nfeResposta>" + NotaDevolvida("16", "89") + "</nfeResposta>", {{"X204", naoConfirmada}}},
      {"a note without its number",
       "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><messages>Nota cancelada</messages>"
       "</notaFiscal></nfeResposta>",
       {{"X204", naoConfirmada}}},
      {"no note", "<nfeResposta><NumeroLote>9</NumeroLote></nfeResposta>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}},
  };
  Preparar();
  for (const auto& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("CancelarNFSe", [resposta](const std::string&) { return resposta; });
    TInfCancelamento inf;
    inf.NumeroNFSe = "88";
    inf.CodCancelamento = "2";
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
}

// What stops a request before anything reaches the city.
TEST_F(GiapNaPrefeitura, RequestsRefusedBeforeAnythingIsSent) {
  struct Caso {
    const char* nome;
    std::string inscricao;
    std::function<void(TOrvoNFSeX&)> pedir;
    std::string codigo;
  };
  const Caso casos[] = {
      {"query without verification code", "45.678-9",
       [](TOrvoNFSeX& n) { n.ConsultarNFSePorRps("15", "A", "1", ""); }, "X117"},
      {"cancellation without reason code", "45.678-9",
       [](TOrvoNFSeX& n) {
         TInfCancelamento inf;
         inf.NumeroNFSe = "88";
         n.CancelarNFSe(inf);
       },
       "X109"},
      {"cancellation without number", "45.678-9",
       [](TOrvoNFSeX& n) {
         TInfCancelamento inf;
         inf.CodCancelamento = "2";
         n.CancelarNFSe(inf);
       },
       "X108"},
      {"a registration with a line break cannot make a header", "45\r\nX-Injetado: 1",
       [](TOrvoNFSeX& n) {
         n.NotasFiscais().Clear();
         PreencherNotaGiap(n.NotasFiscais().New()->NFSe());
         n.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
       },
       "X999"},
  };
  for (const Caso& c : casos) {
    Preparar(c.inscricao);
    c.pedir(nfse);
    const TNFSeWebserviceResponse* r[] = {&nfse.WebService().ConsultaNFSeporRps(), &nfse.WebService().CancelaNFSe(),
                                         &nfse.WebService().Emite()};
    bool achado = false;
    for (const auto* resposta : r)
      for (const auto& [codigo, descricao] : ErrosDaResposta(*resposta)) achado = achado || codigo == c.codigo;
    EXPECT_TRUE(achado) << c.nome;
    EXPECT_TRUE(cidade.NadaRecebido()) << c.nome;
  }
}

// Intertec is Giap under another name that also reports the status 401 as an error of its own.
class IntertecNaPrefeitura : public GiapNaPrefeitura {
 protected:
  IntertecNaPrefeitura() { provedor = "Intertec"; }
};

TEST_F(IntertecNaPrefeitura, TheStatus401AndTheOtherReplies) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"401 with a message: the status and the message",
       "<nfeResposta><notaFiscal><statusEmissao>401</statusEmissao><messages>Chave invalida</messages></notaFiscal>"
       "</nfeResposta>",
       {{"401", "Chave invalida"}, {"401", "Chave invalida"}}},
      {"401 without a message", "<nfeResposta><notaFiscal><statusEmissao>401</statusEmissao></notaFiscal></nfeResposta>",
       {{"401", ""}}},
      {"plain text", "Falha interna", {{"0", "Falha interna"}}},
      {"a note issued", "<nfeResposta>" + NotaDevolvida("15", "88") + "</nfeResposta>", {}},
  };
  Preparar();
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderIntertec*>(nfse.Provider().get()), nullptr);
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("Recepcionar", [resposta](const std::string&) { return resposta; });
    Emitir(1);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), c.erros) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  // The same note as Giap's, on the wire with the same two headers.
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens[0].rfind("<nfe><notaFiscal><dadosPrestador>", 0), 0u);
}

// ---- Giap 1.01 ------------------------------------------------------------------------------------

TEST_F(LeiauteGiap, Version101WritesTheRpsAsAbrasfAndTheNfseAsCompNfse) {
  nfse.SetProvedor(TnfseProvedor::proGiap, TVersaoNFSe::ve101);
  nfse.Configuracoes().WebServices().QuebradeLinha = ";";
  ASSERT_NE(dynamic_cast<TOrvoNFSeProviderGiap101*>(nfse.Provider().get()), nullptr);
  TNFSe n;
  PreencherNotaGiap(n);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.RazaoSocial = "Prestadora";
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  const std::string rps = Nota(n);
  EXPECT_EQ(rps.rfind("<ns4:Rps xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\"><ns4:InfRps", 0), 0u) << rps;
  EXPECT_NE(rps.find("<ns4:Discriminacao>Linha 1\\nLinha 2</ns4:Discriminacao>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<ns4:ValorIss>"), std::string::npos) << rps;  // the six tax values always written
  EXPECT_EQ(rps.find("CompNfse"), std::string::npos);

  n.tpXML = TtpXML::txmlNFSe;
  n.Numero = "88";
  n.CodigoVerificacao = "CV88";
  const std::string comp = Nota(n);
  EXPECT_EQ(comp.rfind("<ns4:CompNfse xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\"><ns4:Nfse><ns4:InfNfse>"
                       "<ns4:Numero>88</ns4:Numero><ns4:CodigoVerificacao>CV88</ns4:CodigoVerificacao>"
                       "<ns4:DataEmissao>2026-12-14T00:00:00</ns4:DataEmissao><ns4:IdentificacaoRps>",
                       0),
            0u)
      << comp;
  EXPECT_NE(comp.find("<ns4:PrestadorServico><ns4:IdentificacaoPrestador><ns4:CpfCnpj><ns4:Cnpj>11222333000181</ns4:Cnpj></ns4:CpfCnpj>"
                      "<ns4:InscricaoMunicipal>456789</ns4:InscricaoMunicipal></ns4:IdentificacaoPrestador>"
                      "<ns4:RazaoSocial>Prestadora</ns4:RazaoSocial>"),
            std::string::npos)
      << comp;
  // Read back as ABRASF 1.00.
  const TNFSe lida = Ler(comp);
  EXPECT_EQ(lida.Numero, "88");
  EXPECT_EQ(lida.CodigoVerificacao, "CV88");
}

class Giap101NaPrefeitura : public GiapNaPrefeitura {
 protected:
  void Preparar101() { Preparar("45.678-9", "1.01"); }
};

TEST_F(Giap101NaPrefeitura, TheSignedBatchAndTheRepliesOfVersion101) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"attribute messages: one error each",
       "<nfeResposta><notaFiscal><statusEmissao>406</statusEmissao><messages code=\" E1 \" message=\"Campo A\"/>"
       "<messages code=\"E2\" message=\"Campo B\"/></notaFiscal></nfeResposta>",
       {{"E1", "Campo A"}, {"E2", "Campo B"}}},
      {"child messages", "<nfeResposta><notaFiscal><statusEmissao>x</statusEmissao><messages><code/></messages>"
                         "</notaFiscal></nfeResposta>",
       {{"", ""}}},
      {"a messages text: the status as received",
       "<nfeResposta><notaFiscal><statusEmissao>406</statusEmissao><messages>Recusada</messages></notaFiscal>"
       "</nfeResposta>",
       {{"406", "Recusada"}}},
      {"plain text: an empty code", "Falha interna", {{"", "Falha interna"}}},
      {"a note issued", "<nfeResposta>" + NotaDevolvida("15", "88") + "</nfeResposta>", {}},
  };
  Preparar101();
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("Recepcionar", [resposta](const std::string&) { return resposta; });
    Emitir(1);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), c.erros) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_FALSE(mensagens.empty());
  EXPECT_NE(mensagens[0].find("<ns3:EnviarLoteRpsEnvio"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Signature"), std::string::npos) << mensagens[0];
  // The issued note became its CompNfse.
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("CompNfse"), std::string::npos);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "88");
}

TEST_F(Giap101NaPrefeitura, TheQueryReadsCodigoVerificacao) {
  Preparar101();
  Oferecer("ConsultarNFSeRps", [](const std::string&) {
    return "<nfeResposta><codigoVerificacao>CV88</codigoVerificacao><notaExiste>Sim</notaExiste>"
           "<numeroNota>88</numeroNota></nfeResposta>";
  });
  nfse.ConsultarNFSePorRps("15", "A", "1", "CV88");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.DescSituacao, "Nota Autorizada");
  EXPECT_EQ(r.CodigoVerificacao, "CV88");
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

}  // namespace giap
}  // namespace
}  // namespace orvo::nfse::teste
