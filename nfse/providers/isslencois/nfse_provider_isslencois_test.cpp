// ISSLencois: the "Nota" as the writer writes it and as the reader reads it back (RPS and NFS-e
// forms), and the provider against an ISSLencois city on the loopback service (SOAP 1.2, the action
// in the content type, the plain TLS port): the send of one note and the cancellation as the city
// reads them, the replies it gives, the checks that send nothing, the password only on the wire.
#include "nfse/providers/isslencois/nfse_provider_isslencois.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace isslencois {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kSenha = "s&nha<7>";
const std::string kSenhaEscapada = "s&amp;nha&lt;7&gt;";

std::string Caminho(const std::string& chave) { return "/isslencois/" + chave; }

// A note of a company in Lençóis Paulista (3526803) to a company taker.
void PreencherNotaLencois(TNFSe& n) {
  n.Numero = "31";
  n.IdentificacaoRps.Numero = "31";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4455";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
  n.Tomador.RazaoSocial = "Cliente A & B";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Complemento = "Sala 2";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3526803";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.Servico.CodigoMunicipio = "3526803";
  n.Servico.Discriminacao = "Suporte tecnico";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.ValorDeducoes = 100;
  n.Servico.Valores.Aliquota = 2.5;
  n.Servico.Valores.ValorPis = 9.75;
  n.Servico.Valores.ValorCofins = 45;
  n.Servico.Valores.ValorIr = 22.5;
  n.Servico.Valores.ValorInss = 0;
  n.Servico.Valores.ValorCsll = 15;
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteISSLencois : public ::testing::Test {
 protected:
  LeiauteISSLencois() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proISSLencois, TVersaoNFSe::ve100);
  }
  // The note's document without its declaration; the writer's alerts in `alertas`.
  std::string Nota(TNFSe& n) { return DocumentoDoEscritor(nfse, n, &alertas); }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }

  TOrvoNFSeX nfse;
  std::string alertas;
};

TEST_F(LeiauteISSLencois, TheNoteInItsOrderWithRatesOfSixDecimals) {
  TNFSe n;
  PreencherNotaLencois(n);
  EXPECT_EQ(Nota(n),
            "<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4455</InscricaoMunicipal>"
            "<PASNF><Numero>31</Numero><Data>2026-12-14</Data></PASNF>"
            "<Tomador><CPF_CNPJ>12345678000195</CPF_CNPJ><Nome>Cliente A &amp; B</Nome><Endereco>"
            "<Logradouro>Rua das Flores</Logradouro><Numero>10</Numero><Complemento>Sala 2</Complemento>"
            "<Bairro>Centro</Bairro><Municipio>3526803</Municipio></Endereco>"
            "<Email>cliente@exemplo.com.br</Email><Particular>0</Particular></Tomador>"
            "<CidadeExecucao>3526803</CidadeExecucao><Descricao>Suporte tecnico</Descricao>"
            "<ValorTotal>1500.00</ValorTotal><ValorDeducao>100.00</ValorDeducao><Aliquota>2.500000</Aliquota>"
            "<ValorPIS>9.75</ValorPIS><ValorCOFINS>45.00</ValorCOFINS><RetencaoIRRF>22.50</RetencaoIRRF>"
            "<RetencaoINSS>0.00</RetencaoINSS><RetencaoPIS>9.75</RetencaoPIS><RetencaoCOFINS>45.00</RetencaoCOFINS>"
            "<RetencaoCSLL>15.00</RetencaoCSLL><EnviarEmail>1</EnviarEmail><TributacaoISS>0</TributacaoISS></Nota>");
  EXPECT_EQ(n.InfID.ID, "31A");
}

// The taker and withholding groups as each case of the note makes them.
TEST_F(LeiauteISSLencois, TheTakerAndTheWithholdingGroups) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"a taker abroad has no document",
       [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; },
       {"<Tomador><Nome>Cliente A &amp; B</Nome>"},
       {"<CPF_CNPJ>"}},
      {"a taker with nothing to say is an empty group",
       [](TNFSe& n) { n.Tomador = TDadosTomador{}; },
       {"<Tomador></Tomador>"},
       {"<CPF_CNPJ>", "<Particular>"}},
      {"a person issuing the note is Particular 1, whatever the taker",
       [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.CpfCnpj = "123.456.789-09"; },
       {"<Particular>1</Particular>"},
       {}},
      {"no municipality of incidence: no withholding group",
       [](TNFSe&) {},
       {},
       {"<RecolhimentoFora>"}},
      {"taxed elsewhere, withheld by the issuer",
       [](TNFSe& n) {
         n.Servico.MunicipioIncidencia = 3550308;
         n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtPrestador;
       },
       {"<TributacaoISS>0</TributacaoISS><RecolhimentoFora><Aliquota>2.500000</Aliquota><Obrigacao>0</Obrigacao>"
        "</RecolhimentoFora></Nota>"},
       {}},
      {"taxed elsewhere, withheld by the taker",
       [](TNFSe& n) {
         n.Servico.MunicipioIncidencia = 3550308;
         n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
       },
       {"<Obrigacao>1</Obrigacao>"},
       {}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaLencois(n);
    c.ajustar(n);
    const std::string nota = Nota(n);
    for (const char* p : c.presentes) EXPECT_NE(nota.find(p), std::string::npos) << c.nome << "\n" << nota;
    for (const char* a : c.ausentes) EXPECT_EQ(nota.find(a), std::string::npos) << c.nome << "\n" << nota;
  }
}

TEST_F(LeiauteISSLencois, TheRpsReadsBack) {
  TNFSe n;
  PreencherNotaLencois(n);
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
  const TNFSe lida = Ler(Nota(n));
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.Numero, "31");
  EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(lida.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "4455");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente A & B");
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3526803");
  EXPECT_EQ(lida.Tomador.Endereco.Complemento, "Sala 2");
  EXPECT_EQ(lida.Tomador.Contato.Email, "cliente@exemplo.com.br");
  EXPECT_EQ(lida.Servico.Descricao, "Suporte tecnico");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1500);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorPis, 9.75);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorCsll, 15);
  EXPECT_EQ(lida.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtTomador);
}

// An NFS-e as the city returns it, with the parts each case changes.
std::string NfseLencois(const std::string& situacao, const std::string& tipoPessoa, const std::string& cidadeTomador,
                        const std::string& extra) {
  return "<Nota><Situacao>" + situacao +
         "</Situacao><Numero>701</Numero><EmissaoData>2026-12-14</EmissaoData><CodigoValidacao>LC701X</CodigoValidacao>"
         "<Prestador><Inscricao>11222333000181</Inscricao><InscricaoMunicipal>4455</InscricaoMunicipal>"
         "<RazaoSocial>Loja de Teste Ltda</RazaoSocial><SuperSimples>0</SuperSimples><Endereco>"
         "<Logradouro>Rua A</Logradouro><CidadeIBGE>3526803</CidadeIBGE><Cidade>Lencois Paulista</Cidade>"
         "<Estado>SP</Estado></Endereco><Atividade><Codigo>0107</Codigo><Descricao>Suporte</Descricao>"
         "<CidadeExecucao>3526803</CidadeExecucao></Atividade></Prestador>"
         "<PAS><Numero>31</Numero><DataGeracao>2026-12-14</DataGeracao>"
         "<DataProcessamento>2026-12-14T10:11:12</DataProcessamento></PAS>"
         "<Descricao>Linha 1;Linha 2</Descricao><Tomador><Inscricao>12345678000195</Inscricao><Nome>Cliente</Nome>"
         "<Endereco><CidadeIBGE>" + cidadeTomador + "</CidadeIBGE><TipoPessoa>" + tipoPessoa +
         "</TipoPessoa></Endereco></Tomador><BaseDeCalculo>1400.00</BaseDeCalculo><ValorISS>35.00</ValorISS>"
         "<ValorTotal>1500.00</ValorTotal><ValorDeducao>100.00</ValorDeducao><Aliquota>2.500000</Aliquota>"
         "<RetencaoIRRF>22.50</RetencaoIRRF><RetencaoPIS>9.75</RetencaoPIS><RetencaoCOFINS>45.00</RetencaoCOFINS>"
         "<RetencaoCSLL>15.00</RetencaoCSLL>" + extra + "</Nota>";
}

TEST_F(LeiauteISSLencois, TheNfseReadsBackAsEachCaseSays) {
  struct Caso {
    const char* situacao;
    const char* tipoPessoa;
    const char* cidadeTomador;
    std::string extra;
    TStatusNFSe status;
    TTipoPessoa tipo;
    std::string informacoes;
    bool cancelamento;
  };
  const Caso casos[] = {
      {"0", "1", "3526803", "", TStatusNFSe::snCancelado, TTipoPessoa::tpPJdoMunicipio, "", false},
      {"1", "1", "3550308",
       "<Cancelamento><DataCancelamento>2026-12-15</DataCancelamento><MotivoCodigo>2</MotivoCodigo></Cancelamento>",
       TStatusNFSe::snNormal, TTipoPessoa::tpPJforaMunicipio, "", true},
      {"", "2", "3526803", "<Informacoes><Informacao>A</Informacao><Informacao>B</Informacao></Informacoes>",
       TStatusNFSe::snNormal, TTipoPessoa::tpPF, "A\r\nB", false},
  };
  for (const Caso& c : casos) {
    const TNFSe n = Ler(NfseLencois(c.situacao, c.tipoPessoa, c.cidadeTomador, c.extra));
    SCOPED_TRACE(std::string("Situacao \"") + c.situacao + "\", TipoPessoa " + c.tipoPessoa);
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.SituacaoNfse, c.status);
    EXPECT_EQ(n.StatusRps, c.status == TStatusNFSe::snCancelado ? TStatusRPS::srCancelado : TStatusRPS::srNormal);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, c.tipo);
    EXPECT_EQ(n.InformacoesComplementares, c.informacoes);
    EXPECT_EQ(n.NfseCancelamento.Sucesso, c.cancelamento);
    EXPECT_EQ(n.NfseCancelamento.DataHora, c.cancelamento ? rtl::EncodeDate(2026, 12, 15) : 0);
    EXPECT_EQ(n.Numero, "701");
    EXPECT_EQ(n.CodigoVerificacao, "LC701X");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
    EXPECT_EQ(n.dhRecebimento, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0));
    EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 3526803);
    EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
    EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 92.25);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1500 - 92.25);
    EXPECT_EQ(n.NomeArq, "701-nfse.xml");
  }
}

// A municipality code that is no whole number stops the reading naming it, where it read as
// municipality 0; an empty one is none.
TEST_F(LeiauteISSLencois, AMunicipalityThatIsNoNumberStopsTheReading) {
  TNFSe rps;
  PreencherNotaLencois(rps);
  const std::string notaRps = Nota(rps);
  const std::string nfseLida = NfseLencois("1", "1", "3526803", "");
  const auto trocar = [](std::string texto, const std::string& de, const std::string& para) {
    return texto.replace(texto.find(de), de.size(), para);
  };
  const struct {
    std::string xml;
    const char* erro;
  } casos[] = {
      {trocar(notaRps, "<Municipio>3526803</Municipio>", "<Municipio>35268O3</Municipio>"),
       "Campo <Endereco/Municipio> com conteúdo inválido: \"35268O3\""},
      {trocar(nfseLida, "<CidadeIBGE>3526803</CidadeIBGE><Cidade>", "<CidadeIBGE>SP</CidadeIBGE><Cidade>"),
       "Campo <Endereco/CidadeIBGE> com conteúdo inválido: \"SP\""},
      {trocar(notaRps, "<Municipio>3526803</Municipio>", "<Municipio></Municipio>"), ""},
      {trocar(nfseLida, "<CidadeIBGE>3526803</CidadeIBGE><Cidade>", "<CidadeIBGE></CidadeIBGE><Cidade>"), ""},
  };
  for (const auto& c : casos) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerXML(c.xml, n, tipo, tratado); }), c.erro)
        << c.xml;
    if (*c.erro == 0) {
      EXPECT_EQ(n.Servico.MunicipioIncidencia, 0) << c.xml;
    }
  }
}

TEST_F(LeiauteISSLencois, EmptyOrRootlessTextsAreRefused) {
  TNFSe n;
  TtpXML tipo{};
  std::string tratado;
  EXPECT_THROW(
      {
        try {
          nfse.Provider()->LerXML("", n, tipo, tratado);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Arquivo xml não carregado.");
          throw;
        }
      },
      std::exception);
}

// ---- The provider and its city -------------------------------------------------------------------

class ISSLencoisNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar() {
    TabelaMunicipal t;
    t.provedor = "ISSLencois";
    t.codigoIBGE = "3526803";
    t.nome = "Lencois Paulista";
    for (const char* chave : {"GerarNFSe", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.InscMun = "4455";
    nfse.Configuracoes().Geral().Emitente.WSSenha = kSenha;
    nfse.Configuracoes().WebServices().Salvar = true;  // the envelopes too
    // No schema of ISSLencois is published: the documents are pinned by the tests instead.
    Provedor().ConfigSchemas().Validar = false;
  }
  TOrvoNFSeProviderISSLencois& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderISSLencois*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no ISSLencois provider");
    return *p;
  }
  // The operation as the city reads it: SOAP 1.2, "apl2:<op>" bound on the envelope, the document
  // escaped in "apl2:xml", the answer escaped in "<op>Result".
  void Oferecer(const std::string& chave, const std::string& operacao, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "apl2:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kISSLencoisNameSpace;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.elementoResposta = operacao + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kISSLencoisNameSpace + "\"";
    op.elementoResultado = operacao + "Result";
    op.versaoSoap = 12;
    // The city takes only the password it gave the issuer.
    op.conferencias = {orvo::testing::ExigirValor(orvo::testing::DoElemento("validacao"), kSenha, "password")};
    cidade.Oferecer(op, {std::move(resposta)});
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaLencois(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  }
  TInfCancelamento Cancelamento(const std::string& motivo = "Erro de digitação <&>") {
    TInfCancelamento inf;
    inf.NumeroNFSe = "701";
    inf.NumeroRps = 31;
    inf.DataEmissaoNFSe = rtl::EncodeDate(2026, 12, 14);
    inf.MotCancelamento = motivo;
    inf.CodCancelamento = "2";
    inf.CodVerificacao = "LC701X";
    return inf;
  }
  std::vector<std::string> Salvos(const std::string& trecho) { return ArquivosSalvos(pasta.path(), trecho); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(ISSLencoisNaPrefeitura, TheProvidersSettings) {
  Preparar();
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.Identificador, "");
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meUnitario);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerLogin);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarUnitario);
  EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteSincrono);
  EXPECT_EQ(Provedor().ConfigMsgDados().XmlRps.xmlns, kISSLencoisNsGeracao);
  EXPECT_EQ(Provedor().ConfigMsgDados().CancelarNFSe.xmlns, kISSLencoisNsCancelamento);
  EXPECT_EQ(Provedor().ConfigSchemas().GerarNFSe, kISSLencoisNsGeracao);
  EXPECT_EQ(Provedor().ConfigSchemas().CancelarNFSe, kISSLencoisNsCancelamento);
}

// One note: the action in the content type, the registration, the password on the wire only, the
// "Nota" escaped in "apl2:xml"; the city's NFS-e read into the note (its namespace declaration
// dropped from its tag alone: a description quoting it keeps it), its link kept, the file saved.
TEST_F(ISSLencoisNaPrefeitura, OneNoteIsIssuedAndSaved) {
  Preparar();
  const std::string descricao = "Conforme xmlns=\"NotaFiscal-Geracao.xsd\"";
  Oferecer("GerarNFSe", "GerarNotaFiscal", [descricao](const std::string&) {
    std::string nota = NfseLencois("1", "1", "3526803", "");
    nota.replace(0, 6, "<Nota xmlns=\"NotaFiscal-Geracao.xsd\">");
    nota.replace(nota.find("Linha 1;Linha 2"), 15, descricao);
    return "<Retorno><url>https://lencois.test/nfse/701</url>" + nota + "</Retorno>";
  });
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "701");
  EXPECT_EQ(r.CodigoVerificacao, "LC701X");
  EXPECT_EQ(r.NumeroRps, "31");
  EXPECT_EQ(r.Link, "https://lencois.test/nfse/701");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "701");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Link, "https://lencois.test/nfse/701");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Servico.Discriminacao, descricao);
  EXPECT_FALSE(Salvos("701-nfse.xml").empty());

  const auto pedidos = cidade.Pedidos(Caminho("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].contentType,
            std::string("application/soap+xml;action=\"") + kISSLencoisNameSpace + "GerarNotaFiscal\"");
  EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find("<apl2:GerarNotaFiscal><apl2:inscricaoMunicipal>4455</apl2:inscricaoMunicipal>"
                       "<apl2:validacao>" + kSenhaEscapada + "</apl2:validacao><apl2:xml>&lt;Nota xmlns="),
            std::string::npos)
      << corpo;
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><Versao>1.1</Versao>", 0), 0u) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Nome>Cliente A &amp; B</Nome>"), std::string::npos) << mensagens[0];

  // The saved copies of the request show the password masked.
  const auto envelopes = Salvos("-soap");
  ASSERT_FALSE(envelopes.empty());
  int pedidosSalvos = 0;
  for (const std::string& e : envelopes) {
    EXPECT_EQ(e.find("nha&lt;7"), std::string::npos);
    EXPECT_EQ(e.find("s&nha"), std::string::npos);
    if (e.find("<apl2:GerarNotaFiscal>") == std::string::npos) continue;
    ++pedidosSalvos;
    EXPECT_NE(e.find("<apl2:validacao>********</apl2:validacao>"), std::string::npos) << e.substr(0, 300);
  }
  EXPECT_EQ(pedidosSalvos, 1);
}

// A reply that returns the note of another RPS: it is kept as a note of its own, never written
// over the RPS sent, and no file is saved under a note's name.
TEST_F(ISSLencoisNaPrefeitura, TheNoteOfAnotherRpsNeverTakesTheRpsSent) {
  Preparar();
  Oferecer("GerarNFSe", "GerarNotaFiscal", [](const std::string&) {
    std::string nota = NfseLencois("1", "1", "3526803", "");
    nota.replace(nota.find("<PAS><Numero>31</Numero>"), 24, "<PAS><Numero>9999</Numero>");
    return "<Retorno><url>u</url>" + nota + "</Retorno>";
  });
  Emitir();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "31");
  EXPECT_FALSE(NotaEmitida(nfse.NotasFiscais().Items(0)->NFSe()));
  EXPECT_EQ(nfse.NotaEmitidaDoRpsEnviado(), nullptr);
  EXPECT_EQ(nfse.NotaEmitidaDeOutroRps(), "a NFS-e 701 do RPS 9999, tipo 1");
  EXPECT_TRUE(Salvos("701-nfse.xml").empty());
}

// A send with another password is refused by the city, and no note comes of it.
TEST_F(ISSLencoisNaPrefeitura, AWrongPasswordIsRefused) {
  Preparar();
  Oferecer("GerarNFSe", "GerarNotaFiscal", [](const std::string&) {
    return "<Retorno><url>u</url>" + NfseLencois("1", "1", "3526803", "") + "</Retorno>";
  });
  nfse.Configuracoes().Geral().Emitente.WSSenha = "outra";
  Emitir();
  EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{Caminho("GerarNFSe") + ": password refused"});
}

// The replies of the send that are no issued note.
TEST_F(ISSLencoisNaPrefeitura, RepliesWithoutANoteAreFailures) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"no Retorno", "<Outro/>", {{"X201", "WebService retornou um XML vazio."}}},
      {"Retorno without Nota", "<Retorno><url>u</url></Retorno>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"one empty error", "<Erros><Erro/></Erros>", {{"", ""}}},
      {"the city's error",
       "<Erros><Erro><Codigo>E12</Codigo><Descricao>Senha invalida</Descricao><AvisoTecnico>x</AvisoTecnico></Erro>"
       "</Erros>",
       {{"E12", "Senha invalida"}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("GerarNFSe", "GerarNotaFiscal", [resposta](const std::string&) { return resposta; });
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
  }
}

TEST_F(ISSLencoisNaPrefeitura, TheCancellationAsTheCityReadsIt) {
  Preparar();
  Oferecer("CancelarNFSe", "CancelarNotaFiscal", [](const std::string&) {
    return "<Retorno><url>u</url><Nota><Numero>701</Numero><CodigoValidacao>LC701X</CodigoValidacao><Cancelamento>"
           "<PAS><DataGeracao>2026-12-15</DataGeracao><DataProcessamento>2026-12-15T08:09:10</DataProcessamento>"
           "</PAS></Cancelamento></Nota></Retorno>";
  });
  TInfCancelamento inf = Cancelamento();
  nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.RetCancelamento().Situacao, "Nota Cancelada");
  EXPECT_EQ(r.RetCancelamento().MsgCanc, "NFS-e Cancelada com Sucesso");
  EXPECT_EQ(r.RetCancelamento().DataHora, rtl::EncodeDateTime(2026, 12, 15, 8, 9, 10, 0));
  EXPECT_EQ(r.DataCanc, rtl::EncodeDate(2026, 12, 15));
  EXPECT_EQ(r.NumeroNota, "701");

  const auto pedidos = cidade.Pedidos(Caminho("CancelarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].acaoNoConteudo, std::string(kISSLencoisNameSpace) + "CancelarNotaFiscal");
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find("<apl2:CancelarNotaFiscal><apl2:inscricao>4455</apl2:inscricao><apl2:validacao>"),
            std::string::npos)
      << corpo;
  const auto mensagens = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  // The reason holding "<" and "&" reaches the city as it was given (its accents go, as for every
  // provider).
  EXPECT_EQ(mensagens[0],
            "<Nota xmlns=\"NotaFiscal-Cancelamento.xsd\"><Versao>1.1</Versao><InscricaoMunicipal>4455"
            "</InscricaoMunicipal><PASNF><Numero>31</Numero><Data>2026-12-14</Data></PASNF><NotaNumero>701</NotaNumero>"
            "<CodigoValidacao>LC701X</CodigoValidacao><DescricaoCancelamento>Erro de digitacao &lt;&amp;&gt;"
            "</DescricaoCancelamento><CodigoCancelamento>2</CodigoCancelamento></Nota>");
}

TEST_F(ISSLencoisNaPrefeitura, CancellationRepliesWithoutTheConfirmation) {
  struct Caso {
    const char* nome;
    std::string nota;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"no Cancelamento", "<Nota><Numero>701</Numero></Nota>", {{"X209", "Retorno do Cancelamento não encontrado."}}},
      {"Cancelamento without PAS", "<Nota><Numero>701</Numero><Cancelamento/></Nota>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 701 com o processamento do "
                 "cancelamento (Cancelamento/PAS)."}}},
      {"another note cancelled",
       "<Nota><Numero>777</Numero><Cancelamento><PAS><DataGeracao>2026-12-15</DataGeracao></PAS></Cancelamento></Nota>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 701 com o processamento do "
                 "cancelamento: a resposta é da NFS-e 777."}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    const std::string nota = c.nota;
    Oferecer("CancelarNFSe", "CancelarNotaFiscal", [nota](const std::string&) { return "<Retorno>" + nota + "</Retorno>"; });
    TInfCancelamento inf = Cancelamento();
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
    EXPECT_EQ(r.DataCanc, 0) << c.nome;
    EXPECT_EQ(r.RetCancelamento().Situacao, "") << c.nome;
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0) << c.nome;
  }
}

// The first missing value of the cancellation is reported and nothing is sent.
TEST_F(ISSLencoisNaPrefeitura, AnIncompleteCancellationSendsNothing) {
  struct Caso {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.NumeroRps = 0; }, {{"X102", "Número do RPS/DPS não informado. - PAS"}}},
      {[](TInfCancelamento& i) { i.DataEmissaoNFSe = 0; }, {{"X122", "Data Emissão da NFSe não informada."}}},
      {[](TInfCancelamento& i) { i.MotCancelamento.clear(); }, {{"X110", "Motivo do Cancelamento não informado."}}},
      {[](TInfCancelamento& i) { i.CodCancelamento.clear(); }, {{"X109", "Código de Cancelamento não informado."}}},
      {[](TInfCancelamento& i) { i.CodVerificacao.clear(); },
       {{"X117", "Código de Verificação/Validação não informado."}}},
  };
  Preparar();
  for (const Caso& c : casos) {
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace isslencois
}  // namespace
}  // namespace orvo::nfse::teste
