// ISSCambe: the declaration as the writer writes it, the NFS-e mirror as the reader reads it, and
// the provider against an ISSCambe city on the loopback service (SOAP 1.1, the plain TLS port): the
// login in the SOAP header, the send of one note, the range queries, the replies and the checks
// that send nothing.
#include "nfse/providers/isscambe/nfse_provider_isscambe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace isscambe {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kUsuario = "loja<1>";
const std::string kSenha = "s&nha\"9";

std::string Caminho(const std::string& chave) { return "/isscambe/" + chave; }

// A note of a company in Cambé (4103701) to a company taker of the city.
void PreencherNotaCambe(TNFSe& n) {
  n.IdentificacaoRps.Numero = "12";
  n.DataEmissao = rtl::EncodeDate(2026, 12, 14);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente A & B";
  n.Tomador.Endereco.Endereco = "Rua Pernambuco";
  n.Tomador.Endereco.Numero = "100";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CEP = "86181-000";
  n.Tomador.Endereco.CodigoMunicipio = "4103701";
  n.Tomador.Endereco.UF = "PR";
  n.Tomador.Contato.Email = "cliente@exemplo.com.br";
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snSim;
  n.SituacaoTrib = TSituacaoTrib::tsImune;
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoMunicipio = "4103701";
  n.Servico.Discriminacao = "Linha 1\r\nLinha 2";
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.ValorServicos = 500;
  n.Servico.Valores.BaseCalculo = 500;
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteISSCambe : public ::testing::Test {
 protected:
  LeiauteISSCambe() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proISSCambe, TVersaoNFSe::ve100);
  }
  std::string Declaracao(TNFSe& n) { return DocumentoDoEscritor(nfse, n); }
  TNFSe Ler(const std::string& xml) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    EXPECT_TRUE(nfse.Provider()->LerXML(xml, n, tipo, tratado));
    return n;
  }
  TOrvoNFSeX nfse;
};

TEST_F(LeiauteISSCambe, TheDeclarationInItsOrder) {
  TNFSe n;
  PreencherNotaCambe(n);
  EXPECT_EQ(Declaracao(n),
            "<declaracaoPrestacaoServico><RPS><RPSNumero>12</RPSNumero><RPSDataEmissao>2026-12-14</RPSDataEmissao>"
            "</RPS><dadosPrestador><prestadorCMC>123456</prestadorCMC></dadosPrestador><dadosTomador>"
            "<tipoTomador>1</tipoTomador><tomadorCPFCNPJ>12345678000195</tomadorCPFCNPJ>"
            "<tomadorRazaoSocial>Cliente A &amp; B</tomadorRazaoSocial><tomadorLogradouro>Rua Pernambuco"
            "</tomadorLogradouro><tomadorNumero>100</tomadorNumero><tomadorBairro>Centro</tomadorBairro>"
            "<tomadorCEP>86181000</tomadorCEP><tomadorMunicipio>4103701</tomadorMunicipio><tomadorUF>PR</tomadorUF>"
            "<tomadorEmail>cliente@exemplo.com.br</tomadorEmail></dadosTomador><demaisDados>"
            "<servicoISS>0107</servicoISS><incentivoFiscal>false</incentivoFiscal>"
            "<optanteSimplesNacional>false</optanteSimplesNacional><aliquota>2.0000</aliquota>"
            "<ISSDevido>5</ISSDevido><municipioPrestacao>4103701</municipioPrestacao>"
            "<servicoValor>500.00</servicoValor><valorBaseCalculo>500.00</valorBaseCalculo>"
            "<tipoDeducao>1</tipoDeducao><valorDeducao>0.00</valorDeducao><valorIR>0.00</valorIR>"
            "<valorPIS>0.00</valorPIS><valorCOFINS>0.00</valorCOFINS><valorCSLL>0.00</valorCSLL>"
            "<valorINSS>0.00</valorINSS><servicoDiscriminacao>Linha 1;Linha 2</servicoDiscriminacao>"
            "</demaisDados></declaracaoPrestacaoServico>");
}

TEST_F(LeiauteISSCambe, WhatEachCaseLeavesOut) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes, ausentes;
  };
  const Caso casos[] = {
      {"no RPS number: no RPS group", [](TNFSe& n) { n.IdentificacaoRps.Numero.clear(); },
       {"<declaracaoPrestacaoServico><dadosPrestador>"}, {"<RPS>"}},
      {"an empty taker: only its kind", [](TNFSe& n) {
         n.Tomador = TDadosTomador{};
         n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPFNaoIdentificada;
       },
       {"<dadosTomador><tipoTomador>4</tipoTomador></dadosTomador>"}, {}},
      {"a person abroad", [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJforaPais;
         n.Tomador.Endereco.CodigoPais = 1600;
       },
       {"<tipoTomador>5</tipoTomador>", "<tomadorPais>1600</tomadorPais>"}, {}},
      {"exempt is 5 too, a simple-national issuer", [](TNFSe& n) {
         n.SituacaoTrib = TSituacaoTrib::tsIsenta;
         n.OptanteSimplesNacional = TnfseSimNao::snSim;
       },
       {"<ISSDevido>5</ISSDevido>", "<optanteSimplesNacional>true</optanteSimplesNacional>",
        "<incentivoFiscal>false</incentivoFiscal>"},
       {}},
      {"not taxed", [](TNFSe& n) { n.SituacaoTrib = TSituacaoTrib::tsNaoTributada; }, {"<ISSDevido>6</ISSDevido>"}, {}},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaCambe(n);
    c.ajustar(n);
    const std::string d = Declaracao(n);
    for (const char* p : c.presentes) EXPECT_NE(d.find(p), std::string::npos) << c.nome << "\n" << d;
    for (const char* a : c.ausentes) EXPECT_EQ(d.find(a), std::string::npos) << c.nome << "\n" << d;
  }
}

// The mirror the city returns, with the parts each case changes.
std::string EspelhoCambe(const std::string& status, const std::string& demaisDados) {
  return "<GeracaoNFSeResponse><ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe>"
         "<numero>345</numero><codigoVerificacao>CV345</codigoVerificacao>"
         "<linkImpressao>https://cambe.test/nfse?n=345&amp;c=CV345&amp;amp;x</linkImpressao>"
         "<dataEmissao>2026-12-14T10:11:12</dataEmissao><anoCompetencia>2026</anoCompetencia>"
         "<mesCompetencia>5</mesCompetencia><statusNFSe>" + status + "</statusNFSe></identificacaoNFSe>"
         "<dadosNFSe><dadosPrestador><prestadorCMC>123456</prestadorCMC><prestadorCNPJ>11222333000181</prestadorCNPJ>"
         "<prestadorMunicipio>4103701</prestadorMunicipio></dadosPrestador><dadosTomador><tipoTomador>3</tipoTomador>"
         "<tomadorCPFCNPJ>12345678909</tomadorCPFCNPJ><tomadorMunicipio>4113700</tomadorMunicipio></dadosTomador>"
         "</dadosNFSe>" + demaisDados + "</NFSe></EspelhoXML></DadosNFSe></ListaDadosNFSeInfo></GeracaoNFSeResponse>";
}

const std::string kDemaisDadosCambe =
    "<demaisDados><optanteSimplesNacional>true</optanteSimplesNacional><servicoISS>0107</servicoISS>"
    "<servicoDiscriminacao>Linha 1;Linha 2</servicoDiscriminacao><servicoValor>500.00</servicoValor>"
    "<valorBaseCalculo>500.00</valorBaseCalculo><aliquota>0.05</aliquota><valorISS>25.00</valorISS>"
    "<valorPIS>3.25</valorPIS><valorIR>7.50</valorIR><ISSRetido>false</ISSRetido>"
    "<municipioPrestacao>4103701</municipioPrestacao><municipioIncidencia>4103701</municipioIncidencia>"
    "<ISSDevido>1</ISSDevido></demaisDados>";

TEST_F(LeiauteISSCambe, TheMirrorAsEachCaseSays) {
  struct Caso {
    const char* status;
    std::string demaisDados;
    TStatusNFSe situacao;
    const char* municipioServico;
    double aliquota;
  };
  const Caso casos[] = {
      {"CANCELADA", kDemaisDadosCambe, TStatusNFSe::snCancelado, "4103701", 5},
      {"cancelada", kDemaisDadosCambe, TStatusNFSe::snNormal, "4103701", 5},
      {"NORMAL", "", TStatusNFSe::snNormal, "4113700", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.status);
    const TNFSe n = Ler(EspelhoCambe(c.status, c.demaisDados));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.SituacaoNfse, c.situacao);
    EXPECT_EQ(n.Servico.CodigoMunicipio, c.municipioServico);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, c.aliquota);
    EXPECT_EQ(n.Numero, "345");
    EXPECT_EQ(n.CodigoVerificacao, "CV345");
    // Decoded once, by the reader: the link's own "&amp;" stays.
    EXPECT_EQ(n.Link, "https://cambe.test/nfse?n=345&c=CV345&amp;x");
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0));
    EXPECT_EQ(n.Competencia, rtl::EncodeDate(2026, 5, 1));
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);
  }
  const TNFSe n = Ler(EspelhoCambe("NORMAL", kDemaisDadosCambe));
  EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 10.75);
  EXPECT_EQ(n.SituacaoTrib, TSituacaoTrib::tsTributadaNoPrestador);
  EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 4103701);
}

// The competence month and the municipalities are whole numbers: one that is none stops the
// reading naming it, where it read as 0 (a competence in month "00", no municipality); an empty
// municipality is none.
TEST_F(LeiauteISSCambe, AMonthOrMunicipalityThatIsNoNumberStopsTheReading) {
  const auto trocar = [](std::string texto, const std::string& de, const std::string& para) {
    return texto.replace(texto.find(de), de.size(), para);
  };
  const std::string espelho = EspelhoCambe("NORMAL", kDemaisDadosCambe);
  const struct {
    std::string de, para;
    const char* erro;
  } casos[] = {
      {"<mesCompetencia>5</mesCompetencia>", "<mesCompetencia>maio</mesCompetencia>",
       "Campo <identificacaoNFSe/mesCompetencia> com conteúdo inválido: \"maio\""},
      {"<municipioIncidencia>4103701</municipioIncidencia>", "<municipioIncidencia>Cambe</municipioIncidencia>",
       "Campo <demaisDados/municipioIncidencia> com conteúdo inválido: \"Cambe\""},
      {"<prestadorMunicipio>4103701</prestadorMunicipio>", "<prestadorMunicipio>41037O1</prestadorMunicipio>",
       "Campo <dadosPrestador/prestadorMunicipio> com conteúdo inválido: \"41037O1\""},
      {"<tomadorMunicipio>4113700</tomadorMunicipio>", "<tomadorMunicipio>4113.700</tomadorMunicipio>",
       "Campo <dadosTomador/tomadorMunicipio> com conteúdo inválido: \"4113.700\""},
      {"<municipioIncidencia>4103701</municipioIncidencia>", "<municipioIncidencia></municipioIncidencia>", ""},
  };
  for (const auto& c : casos) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    const std::string xml = trocar(espelho, c.de, c.para);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse.Provider()->LerXML(xml, n, tipo, tratado); }), c.erro)
        << c.para;
    if (*c.erro == 0) {
      EXPECT_EQ(n.Servico.MunicipioIncidencia, 0) << c.para;
    }
  }
}

// ---- The provider and its city -------------------------------------------------------------------

class ISSCambeNaPrefeitura : public ::testing::Test {
 protected:
  ISSCambeNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "ISSCambe";
    t.codigoIBGE = "4103701";
    t.nome = "Cambe";
    t.uf = "PR";
    for (const char* chave : {"GerarNFSe", "ConsultarNFSePorFaixa"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSUser = kUsuario;
    nfse.Configuracoes().Geral().Emitente.WSSenha = kSenha;
    nfse.Configuracoes().WebServices().Salvar = true;
  }
  // The operation as the city reads it: the body element in the message namespace holding the
  // message, the answer right inside "<op>Response".
  void Oferecer(const std::string& chave, const std::string& elemento, const std::string& resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
    op.nameSpace = kISSCambeNsMensagens;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.elementoResposta = "Resposta";
    op.elementoResultado = "";
    // The city takes only the login it gave the issuer, from the header's authentication block.
    op.conferencias = {orvo::testing::ExigirValor(orvo::testing::DoElemento("username"), kUsuario, "username"),
                       orvo::testing::ExigirValor(orvo::testing::DoElemento("password"), kSenha, "password")};
    cidade.Oferecer(op, {[resposta](const std::string&) { return resposta; }}, Carga::Inline);
  }
  // The SOAP header of the last request to the path.
  std::string Cabecalho(const std::string& chave) {
    std::string h;
    for (const RecordedRequest& r : cidade.Servico.Requests())
      if (r.Path() == Caminho(chave)) h = orvo::testing::ConteudoDoHeaderSoap(r.body);
    return h;
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaCambe(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  }
  std::vector<std::string> Salvos(const std::string& trecho) {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file() && e.path().filename().string().find(trecho) != std::string::npos)
        r.push_back(orvo::testing::ReadFileBytes(e.path()));
    return r;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

const std::string kCabecalhoEsperado =
    std::string("<auth:authentication xmlns:auth=\"") + kISSCambeNsSeguranca +
    "\"><auth:username>loja&lt;1&gt;</auth:username><auth:password>s&amp;nha&quot;9</auth:password>"
    "<auth:CNPJ>11222333000181</auth:CNPJ></auth:authentication>";

// A note sent with another password is refused by the city.
TEST_F(ISSCambeNaPrefeitura, AWrongPasswordIsRefused) {
  Oferecer("GerarNFSe", "GeracaoNFSeRequest", "<Outro/>");
  nfse.Configuracoes().Geral().Emitente.WSSenha = "outra";
  Emitir();
  EXPECT_FALSE(nfse.WebService().Emite().Sucesso);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{Caminho("GerarNFSe") + ": password refused"});
}

// One note: the login in the header, the declaration in "GeracaoNFSeRequest"; the mirror stored.
TEST_F(ISSCambeNaPrefeitura, OneNoteIsIssuedAndItsMirrorStored) {
  std::string espelho = EspelhoCambe("NORMAL", kDemaisDadosCambe);
  espelho = espelho.substr(std::string("<GeracaoNFSeResponse>").size());
  espelho.resize(espelho.size() - std::string("</GeracaoNFSeResponse>").size());
  Oferecer("GerarNFSe", "GeracaoNFSeRequest", espelho);
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "345");
  EXPECT_EQ(r.Link, "https://cambe.test/nfse?n=345&c=CV345&amp;x");
  ASSERT_GE(nfse.NotasFiscais().Count(), 1);
  bool guardada = false;
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i)
    guardada = guardada || nfse.NotasFiscais().Items(i)->NFSe().Numero == "345";
  EXPECT_TRUE(guardada);

  EXPECT_EQ(Cabecalho("GerarNFSe"), kCabecalhoEsperado);
  const auto pedidos = cidade.Pedidos(Caminho("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or("(none)"), "");
  const std::string corpo = cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find(std::string("<soapenv:Body><GeracaoNFSeRequest xmlns=\"") + kISSCambeNsMensagens +
                       "\"><declaracaoPrestacaoServico><RPS>"),
            std::string::npos)
      << corpo;
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<servicoDiscriminacao>Linha 1;Linha 2</servicoDiscriminacao>"), std::string::npos);

  // The saved copies show the password masked.
  int pedidosSalvos = 0;
  for (const std::string& e : Salvos("-soap")) {
    EXPECT_EQ(e.find("s&amp;nha"), std::string::npos);
    if (e.find("<auth:authentication") == std::string::npos) continue;
    ++pedidosSalvos;
    EXPECT_NE(e.find("<auth:password>********</auth:password>"), std::string::npos);
  }
  EXPECT_EQ(pedidosSalvos, 1);
}

TEST_F(ISSCambeNaPrefeitura, RepliesWithoutAnNfse) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"nothing at all", "<Outro/>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"an empty message is skipped",
       "<ListaMensagemRetorno><MensagemRetorno><Codigo>1</Codigo><Mensagem/></MensagemRetorno></ListaMensagemRetorno>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"the city's refusal",
       "<ListaMensagemRetorno><MensagemRetorno><Codigo>E7</Codigo><Mensagem>CMC invalido</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno>",
       {{"E7", "CMC invalido"}}},
  };
  for (const Caso& c : casos) {
    Oferecer("GerarNFSe", "GeracaoNFSeRequest", c.resposta);
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    EXPECT_FALSE(r.Sucesso) << c.nome;
  }
}

TEST_F(ISSCambeNaPrefeitura, TheRangeQueries) {
  const std::string prestador = "<dadosPrestador><prestadorCMC>123456</prestadorCMC></dadosPrestador>";
  struct Caso {
    const char* nome;
    std::function<void(TOrvoNFSeX&)> consultar;
    Mensagens erros;
    std::string mensagem;  // empty: nothing sent
  };
  const Caso casos[] = {
      {"no first number", [](TOrvoNFSeX& x) { x.ConsultarNFSePorFaixa("", ""); },
       {{"X105", "Número Inicial da NFSe não informado."}}, ""},
      {"no last number", [](TOrvoNFSeX& x) { x.ConsultarNFSePorFaixa("10", ""); },
       {{"X106", "Número Final da NFSe não informado."}}, ""},
      {"by number", [](TOrvoNFSeX& x) { x.ConsultarNFSePorFaixa("10", "20"); }, {},
       "<servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>10</numeroInicial><numeroFinal>20"
       "</numeroFinal><tipoFaixa>1</tipoFaixa></faixaNumero>" + prestador},
      {"a period with one date",
       [](TOrvoNFSeX& x) { x.ConsultarNFSePorPeriodo(rtl::EncodeDate(2026, 12, 1), 0); }, {},
       "<servicosTomados>2</servicosTomados>" + prestador},
      {"a period",
       [](TOrvoNFSeX& x) { x.ConsultarNFSePorPeriodo(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 31)); },
       {},
       "<servicosTomados>2</servicosTomados><faixaData><dataInicial>2026-12-01</dataInicial><dataFinal>2026-12-31"
       "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData>" + prestador},
  };
  std::string espelho = EspelhoCambe("NORMAL", kDemaisDadosCambe);
  espelho = espelho.substr(std::string("<GeracaoNFSeResponse>").size());
  espelho.resize(espelho.size() - std::string("</GeracaoNFSeResponse>").size());
  Oferecer("ConsultarNFSePorFaixa", "ConsultarNFSeRequest", espelho);
  for (const Caso& c : casos) {
    const size_t antes = cidade.Mensagens(Caminho("ConsultarNFSePorFaixa")).size();
    c.consultar(nfse);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.nome;
    const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSePorFaixa"));
    if (c.mensagem.empty()) {
      EXPECT_EQ(mensagens.size(), antes) << c.nome;
      continue;
    }
    ASSERT_EQ(mensagens.size(), antes + 1) << c.nome;
    EXPECT_EQ(mensagens.back(), c.mensagem) << c.nome;
    EXPECT_EQ(r.NumeroNota, "345") << c.nome;
    EXPECT_EQ(Cabecalho("ConsultarNFSePorFaixa"), kCabecalhoEsperado) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A range query that returns two NFS-e keeps both, each in its own note with its own mirror.
TEST_F(ISSCambeNaPrefeitura, ARangeReplyWithSeveralNotesKeepsEach) {
  const std::string espelho = EspelhoCambe("NORMAL", kDemaisDadosCambe);
  const size_t inicio = espelho.find("<DadosNFSe>");
  const size_t fim = espelho.find("</ListaDadosNFSeInfo>");
  const std::string dados345 = espelho.substr(inicio, fim - inicio);
  const std::string dados346 = std::regex_replace(dados345, std::regex("345"), "346");
  Oferecer("ConsultarNFSePorFaixa", "ConsultarNFSeRequest",
           "<ListaDadosNFSeInfo>" + dados345 + dados346 + "</ListaDadosNFSeInfo>");
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorFaixa("345", "346");
  const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
    const std::string numero = i == 0 ? "345" : "346";
    EXPECT_EQ(nota.NFSe().Numero, numero);
    EXPECT_EQ(nota.NFSe().CodigoVerificacao, "CV" + numero);
    const std::string xml = nota.XmlNfse();
    EXPECT_NE(xml.find("<numero>" + numero + "</numero>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find(i == 0 ? "<numero>346" : "<numero>345"), std::string::npos) << xml;
  }
}

}  // namespace isscambe
}  // namespace
}  // namespace orvo::nfse::teste
